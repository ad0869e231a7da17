/*
 * Checks the CRC-32 and SHA-256 routines against fixed values, against zlib and against their own
 * results when the input arrives in pieces. Generated bytes from one repeatable sequence feed the
 * comparison tests, while literal strings feed the tests with known digests. Digests are turned
 * into lower-case hex so that a mismatch prints readably. The chained tests rely on the order
 * start value, updates, finish, with the CRC's finish being a plain inversion done by the caller.
 */
#include "cdrom/cdrom.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

const unsigned char* bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

std::string hex(const unsigned char* d, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[d[i] >> 4];
        s += digits[d[i] & 15];
    }
    return s;
}

std::string sha(const std::string& s)
{
    unsigned char out[32];
    psx_sha256_compute(s.data(), s.size(), out);
    return hex(out, 32);
}

std::vector<unsigned char> pattern(size_t n)
{
    std::vector<unsigned char> v(n);
    // A linear congruential generator modulo 2^32. Bits 16 to 23 are used because the low bits of
    // such a generator repeat quickly; the lowest one merely alternates.
    uint32_t x = 12345;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return v;
}

TEST(Crc32, PublishedValues)
{
    EXPECT_EQ(crc32_compute(nullptr, 0), 0u);
    EXPECT_EQ(crc32_compute(bytes("123456789"), 9), 0xCBF43926u);
    // The update works on the raw register with no inversion, so an empty update hands the value
    // back. The compute call above inverts 0xFFFFFFFF to 0 for empty input.
    EXPECT_EQ(crc32_update(0x12345678u, nullptr, 0), 0x12345678u);
}

TEST(Crc32, MatchesZlibAtEveryLength)
{
    auto data = pattern(300);
    for (size_t n = 0; n <= data.size(); ++n)
        ASSERT_EQ(crc32_compute(data.data(), n),
                  static_cast<uint32_t>(crc32(0L, data.data(), static_cast<uInt>(n))))
            << "length " << n;
}

TEST(Crc32, ChainedAtEverySplit)
{
    // Splits 0 and 37 leave one half empty, so an update of no bytes must keep the state wherever
    // it comes in the chain.
    auto data = pattern(37);
    uint32_t whole = crc32_compute(data.data(), data.size());
    for (size_t split = 0; split <= data.size(); ++split) {
        uint32_t c = crc32_update(0xFFFFFFFFu, data.data(), split);
        c = crc32_update(c, data.data() + split, data.size() - split);
        ASSERT_EQ(~c, whole) << "split " << split;
    }
}

TEST(Sha256, PublishedVectors)
{
    EXPECT_EQ(sha(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, PaddingBoundaries)
{
    // Padding adds a 0x80 byte and an 8-byte length. 55 + 1 + 8 is exactly one 64-byte block,
    // while 56 spills into a second; 119 and 120 repeat this one block later.
    struct Case {
        size_t n;
        const char* digest;
    } cases[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sha(std::string(c.n, 'a')), c.digest) << c.n << " bytes";
}

TEST(Sha256, FedInPiecesEqualsWhole)
{
    auto data = pattern(1000);
    unsigned char whole[32];
    psx_sha256_compute(data.data(), data.size(), whole);
    // Sizes around 64 leave the partial block almost full, exactly full or one byte over. 333
    // covers several blocks in one call and ends with a single byte, as 3 * 333 is 999.
    for (size_t piece : {1u, 7u, 55u, 63u, 64u, 65u, 333u}) {
        Sha256Context ctx;
        psx_sha256_init(&ctx);
        for (size_t off = 0; off < data.size(); off += piece)
            psx_sha256_update(&ctx, data.data() + off, std::min(piece, data.size() - off));
        unsigned char out[32];
        psx_sha256_final(&ctx, out);
        EXPECT_EQ(hex(out, 32), hex(whole, 32)) << "piece " << piece;
    }
}

} // namespace
