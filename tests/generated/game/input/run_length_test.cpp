/*
 * Checks the run-length decoders that expand bytes from SRC to OUT in guest memory. Two equal
 * bytes are followed by a count of further copies, and in two of the three decoders a zero byte is
 * followed by a count of further zeros. The length comes either as an argument or from a four-byte
 * header before the data. Guard bytes are laid down before each decode, so the byte after the
 * expected output shows whether the decoder stopped in time.
 */
#include "input_test.h"

#include <vector>

namespace {

using namespace input_test;

constexpr uint32_t OUT = 0x80100000;
constexpr uint32_t SRC = 0x80120000;
// Differs from the expected data bytes, so a write past the end cannot pass for a guard.
constexpr uint8_t GUARD = 0xAB;

class RunLengthTest : public InputTest {
protected:
    // Replaces only as many source bytes as it is given; longer data from an earlier case stays
    // behind them.
    void plant(const std::vector<uint8_t>& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            poke_byte(SRC + i, bytes[i]);
    }
    std::vector<uint8_t> out(uint32_t at, size_t n)
    {
        std::vector<uint8_t> v;
        for (size_t i = 0; i < n; ++i)
            v.push_back(peek_byte(at + i));
        return v;
    }
    // The output area is reused, so it has to be refilled before each decode, or bytes of the
    // previous one could satisfy the check.
    void guard(uint32_t at, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            poke_byte(at + i, GUARD);
    }
    // Headered source: the length in file order, then the data.
    static std::vector<uint8_t> with_header(std::vector<uint8_t> header, const std::vector<uint8_t>& data)
    {
        // The header is taken by value, so appending the data leaves the caller's copy as it was
        // and one header can serve several entries.
        header.insert(header.end(), data.begin(), data.end());
        return header;
    }
};

TEST_F(RunLengthTest, Examples)
{
    // In the first case 0x42 0x42 0x03 gives two copies plus three more, five in all. In the
    // second 0x00 0x05 gives one zero plus five. A finished run does not pair with what follows:
    // 0x05 0x05 0x00 gives two bytes, then 0x05 0x05 0x01 three.
    struct Case {
        std::vector<uint8_t> data, expanded;
    } cases[] = {
        {{0x41, 0x42, 0x42, 0x03, 0x43}, {0x41, 0x42, 0x42, 0x42, 0x42, 0x42, 0x43}},
        {{0x00, 0x05, 0x07}, {0, 0, 0, 0, 0, 0, 0x07}},
        {{0x05, 0x05, 0x00, 0x05, 0x05, 0x01, 0x09}, {0x05, 0x05, 0x05, 0x05, 0x05, 0x09}},
        {{0x00, 0x00, 0x08}, {0x00, 0x08}},             // zero count 0
        {{0x11, 0x11, 0x00, 0x12}, {0x11, 0x11, 0x12}},  // pair count 0
        {{0x22, 0x00, 0x02, 0x33}, {0x22, 0x00, 0x00, 0x00, 0x33}},  // a literal opens a zero run
    };
    for (const Case& c : cases) {
        const uint32_t n = static_cast<uint32_t>(c.data.size());
        // Header-less: reads while k − 4 < L, so L = n − 4 stops after the data.
        guard(OUT, 64);
        plant(c.data);
        // For three data bytes n - 4 wraps to 0xFFFFFFFF, which the decoder takes as -1.
        run(DECODE_RUNS, OUT, SRC, n - 4);
        EXPECT_EQ(out(OUT, c.expanded.size()), c.expanded);
        EXPECT_EQ(peek_byte(OUT + c.expanded.size()), GUARD);
        // The header form with L = n.
        guard(OUT, 64);
        plant(with_header({static_cast<uint8_t>(n), 0, 0, 0}, c.data));
        run(DECODE_RUNS_HEADER, OUT, SRC);
        EXPECT_EQ(out(OUT, c.expanded.size()), c.expanded);
        EXPECT_EQ(peek_byte(OUT + c.expanded.size()), GUARD);
    }
}

TEST_F(RunLengthTest, ATokenIsReadWholePastTheLength)
{
    // L stops after the first byte of the token, but the pair's count and literal are read.
    guard(OUT, 32);
    // The pair with count 2 expands to four 0x42, 0x43 follows, and 0x44 never reaches the output.
    plant(with_header({2, 0, 0, 0}, {0x42, 0x42, 0x02, 0x43, 0x44}));
    run(DECODE_RUNS_HEADER, OUT, SRC);
    EXPECT_EQ(out(OUT, 6), (std::vector<uint8_t>{0x42, 0x42, 0x42, 0x42, 0x43, GUARD}));
    // The header-less form goes on while k − 4 < L: with L = 0 it reads tokens up to 4 bytes.
    guard(OUT, 32);
    plant({0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
    run(DECODE_RUNS, OUT, SRC, 0);
    EXPECT_EQ(out(OUT, 5), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40, GUARD}));
}

TEST_F(RunLengthTest, NegativeOrShortLengthsWriteOnlyTheFirstByte)
{
    // The first byte is written before the length is looked at. After it k is 1, and 1 - 4 < -3 is
    // false, so -3 is the largest length that stops there.
    for (int32_t l : {-3, -100}) {
        guard(OUT, 8);
        plant({0x41, 0x41, 0x05, 0x00});
        run(DECODE_RUNS, OUT, SRC, static_cast<uint32_t>(l));
        EXPECT_EQ(out(OUT, 2), (std::vector<uint8_t>{0x41, GUARD})) << l;
    }
    for (std::vector<uint8_t> header : {std::vector<uint8_t>{1, 0, 0, 0}, {0, 0, 0, 0}, {0x10, 0, 0x80, 0}}) {
        for (uint32_t entry : {DECODE_RUNS_HEADER, DECODE_PAIRS_HEADER}) {
            guard(OUT, 8);
            // Had decoding gone on, 0x41 0x41 0x05 would have filled seven bytes instead of one.
            plant(with_header(header, {0x41, 0x41, 0x05, 0x00}));
            run(entry, OUT, SRC);
            EXPECT_EQ(out(OUT, 2), (std::vector<uint8_t>{0x41, GUARD})) << std::hex << entry;
        }
    }
}

TEST_F(RunLengthTest, HeaderByteOrder)
{
    // 05 01 .. ..: the low half little-endian, 261 data bytes of no pair.
    std::vector<uint8_t> data;
    // Alternating values hold neither a pair nor a zero, so both decoders copy them one to one.
    // With 300 bytes planted, the stop after 261 can only come from the header.
    for (uint32_t i = 0; i < 300; ++i)
        data.push_back(i % 2 ? 0x20 : 0x10);
    for (uint32_t entry : {DECODE_RUNS_HEADER, DECODE_PAIRS_HEADER}) {
        guard(OUT, 320);
        plant(with_header({0x05, 0x01, 0x00, 0x00}, data));
        run(entry, OUT, SRC);
        EXPECT_EQ(out(OUT, 261), std::vector<uint8_t>(data.begin(), data.begin() + 261));
        EXPECT_EQ(peek_byte(OUT + 261), GUARD);
        // Byte 2 is the top byte: 0x80 there makes the length negative.
        guard(OUT, 8);
        plant(with_header({0x10, 0x00, 0x80, 0x00}, data));
        run(entry, OUT, SRC);
        EXPECT_EQ(out(OUT, 2), (std::vector<uint8_t>{0x10, GUARD}));
    }
}

TEST_F(RunLengthTest, PairVariantHasNoZeroRule)
{
    // Zero is an ordinary value here: 0x00 0x00 0x02 is a pair with two more copies, four zeros,
    // and 0x00 0x05 stays two literals where the other decoders would write six zeros.
    struct Case {
        std::vector<uint8_t> data, expanded;
    } cases[] = {
        {{0x00, 0x00, 0x02, 0x07}, {0, 0, 0, 0, 0x07}},
        {{0x00, 0x05, 0x07}, {0x00, 0x05, 0x07}},
        {{0x41, 0x42, 0x42, 0x03, 0x43}, {0x41, 0x42, 0x42, 0x42, 0x42, 0x42, 0x43}},
        {{0x05, 0x05, 0x00, 0x05, 0x05, 0x01, 0x09}, {0x05, 0x05, 0x05, 0x05, 0x05, 0x09}},
    };
    for (const Case& c : cases) {
        guard(OUT, 32);
        plant(with_header({static_cast<uint8_t>(c.data.size()), 0, 0, 0}, c.data));
        run(DECODE_PAIRS_HEADER, OUT, SRC);
        EXPECT_EQ(out(OUT, c.expanded.size()), c.expanded);
        EXPECT_EQ(peek_byte(OUT + c.expanded.size()), GUARD);
    }
}

TEST_F(RunLengthTest, ZeroRunsWithAlignedStores)
{
    // Seven zeros after an aligned or unaligned position: the same bytes either way.
    for (uint32_t lead : {3u, 4u, 1u, 2u, 6u}) {
        for (uint8_t c : {uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4}, uint8_t{5}, uint8_t{6}, uint8_t{13}}) {
            std::vector<uint8_t> data;
            // Rising values keep the lead free of pairs and zeros, so it is copied unchanged.
            for (uint32_t i = 0; i < lead; ++i)
                data.push_back(static_cast<uint8_t>(0x10 + i));
            data.push_back(0x00);
            data.push_back(c);
            data.push_back(0x77);
            guard(OUT, 64);
            plant(data);
            run(DECODE_RUNS, OUT, SRC, static_cast<uint32_t>(data.size()) - 4);
            std::vector<uint8_t> expected(data.begin(), data.begin() + lead);
            // The zero byte itself counts, so a count of 13 gives 14 zeros; after a lead of 3 they
            // fill OUT + 3 to OUT + 16.
            expected.insert(expected.end(), c + 1u, 0);
            expected.push_back(0x77);
            expected.push_back(GUARD);
            EXPECT_EQ(out(OUT, expected.size()), expected) << lead << " " << int(c);
        }
    }
}

TEST_F(RunLengthTest, OutputAtAnOddAddress)
{
    guard(OUT, 32);
    plant({0x00, 0x09, 0x55});
    // Three data bytes need the length 3 - 4 = -1.
    run(DECODE_RUNS, OUT + 1, SRC, static_cast<uint32_t>(-1));
    // The leading guard shows that the byte before the odd start is left alone, even if zeros are
    // stored in wider units. The count 9 gives ten zeros.
    std::vector<uint8_t> expected{GUARD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, GUARD};
    EXPECT_EQ(out(OUT, expected.size()), expected);
}

} // namespace
