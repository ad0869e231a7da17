/*
 * Checks inflate_deflate, reached through the local inflate wrapper, against raw DEFLATE streams
 * from two sources. zlib_deflate compresses the buffers from samples() for round trips, wrong
 * declared sizes, truncation and bit flips. BitWriter assembles streams bit by bit for cases that
 * need an exact or malformed encoding. The decoder is given the output size in advance and must
 * fail when the stream yields more or fewer bytes. Fixed random seeds keep the inputs the same
 * from run to run.
 */
#include "mods/mods.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

using namespace CorvantisV4;

namespace {

using Bytes = std::vector<unsigned char>;

// Raw DEFLATE from zlib; `flush_at` > 0 adds a sync flush there (an empty
// non-final stored block).
Bytes zlib_deflate(const Bytes& data, int level, int strategy, size_t flush_at = 0) {
    // Negative window bits make zlib emit raw DEFLATE with a 32 KiB window and no zlib header or
    // checksum, which is the form inflate_deflate reads.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    // Both deflate calls must fit, as nothing here grows the buffer. The extra 64 bytes leave room
    // for the sync flush's empty stored block on top of the bound.
    Bytes out(deflateBound(&z, data.size()) + 64);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    z.next_in = const_cast<unsigned char*>(data.data());
    // An offset of zero, or one at or past the end, gives a single call. For the one-byte sample 1
    // / 3 is 0, so it gets no flush.
    if (flush_at > 0 && flush_at < data.size()) {
        z.avail_in = static_cast<uInt>(flush_at);
        EXPECT_EQ(deflate(&z, Z_SYNC_FLUSH), Z_OK);
        z.avail_in = static_cast<uInt>(data.size() - flush_at);
    } else {
        z.avail_in = static_cast<uInt>(data.size());
    }
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Sample inputs: incompressible, text-like, runs, and matches reaching far back.
std::vector<std::pair<std::string, Bytes>> samples() {
    std::mt19937 rng(31);
    Bytes random(70000);
    for (auto& b : random) b = static_cast<unsigned char>(rng());
    const char* words[] = {"mod ", "package ", "archive ", "entry ", "deflate ", "\n", "version ", "1.0.0 "};
    Bytes text;
    while (text.size() < 90000) {
        const char* w = words[rng() % 8];
        text.insert(text.end(), w, w + std::char_traits<char>::length(w));
    }
    // Each run is 1 to 600 copies of one of four byte values, so lengths fall on both sides of
    // 258, the longest DEFLATE match.
    Bytes runs;
    while (runs.size() < 60000) runs.insert(runs.end(), 1 + rng() % 600, static_cast<unsigned char>(rng() % 4));
    Bytes far(40000);
    for (auto& b : far) b = static_cast<unsigned char>(rng());
    far.insert(far.end(), far.begin() + 5000, far.begin() + 20000);  // distances near 32 KiB
    return {{"random", random}, {"text", text}, {"runs", runs}, {"far", far}, {"empty", {}}, {"one", {42}}};
}

// Writes DEFLATE bit fields: values least significant bit first, Huffman
// codes most significant bit first.
class BitWriter {
public:
    BitWriter& bits(uint32_t value, unsigned n) {
        for (unsigned i = 0; i < n; ++i) put((value >> i) & 1);
        return *this;
    }
    BitWriter& code(uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) put((code >> i) & 1);
        return *this;
    }
    // Makes the next put start a new byte. The unused high bits of the last byte stay zero, and a
    // writer already on a boundary adds nothing.
    BitWriter& align() {
        used_ = 0;
        return *this;
    }
    BitWriter& byte(unsigned char b) {
        align();
        bytes_.push_back(b);
        return *this;
    }
    // Fixed-code literal/length symbol.
    BitWriter& fixed(uint32_t symbol) {
        // The four ranges follow the fixed code's lengths of 8, 9, 7 and 8 bits. For example 'c'
        // is 99, so 0x30 + 99 = 0x93 in 8 bits, and 256 is seven zero bits. Symbols 286 and 287
        // can be written too, which the invalid-length cases need.
        if (symbol < 144) return code(0x30 + symbol, 8);
        if (symbol < 256) return code(0x190 + symbol - 144, 9);
        if (symbol < 280) return code(symbol - 256, 7);
        return code(0xC0 + symbol - 280, 8);
    }
    // Dynamic block header: the code-length code gives all 19 symbols 5 bits
    // (an incomplete code whose code for symbol s is s), then every length
    // is written plainly.
    BitWriter& dynamic_header(const std::vector<uint8_t>& litlen, const std::vector<uint8_t>& distance) {
        // The header stores the counts less 257 and less 1, so litlen needs at least 257 entries
        // and distance at least one, or the subtraction wraps. Counts of 258 and 32 are written as
        // 1 and 31.
        bits(static_cast<uint32_t>(litlen.size() - 257), 5).bits(static_cast<uint32_t>(distance.size() - 1), 5);
        bits(19 - 4, 4).five_bit_code_lengths();
        // A length from 0 to 15 is its own five-bit code here; 16 to 18 would be read as repeat
        // commands.
        for (uint8_t l : litlen) code(l, 5);
        for (uint8_t l : distance) code(l, 5);
        return *this;
    }
    BitWriter& five_bit_code_lengths() {
        for (int i = 0; i < 19; ++i) bits(5, 3);
        return *this;
    }
    Bytes done() const { return bytes_; }

private:
    void put(uint32_t bit) {
        // used_ counts the bits taken in the last byte. Both 0 and 8 call for a new byte, so align
        // can set it to 0 and byte can append whole bytes without the next bit landing in them.
        if (used_ == 0 || used_ == 8) {
            bytes_.push_back(0);
            used_ = 0;
        }
        bytes_.back() |= static_cast<unsigned char>(bit << used_++);
    }
    Bytes bytes_;
    unsigned used_ = 0;
};

bool inflate(const Bytes& stream, size_t expected, Bytes& out) {
    return inflate_deflate(stream.data(), stream.size(), expected, out);
}

// A literal/length code with one code each for 'a' (0), 'b' (10) and the end
// of block (110); 111 is unused.
std::vector<uint8_t> small_litlen() {
    // The lengths 1, 2 and 3 use 1/2 + 1/4 + 1/8 = 7/8 of the code space. The size of 257 is the
    // smallest a dynamic header can state.
    std::vector<uint8_t> l(257, 0);
    l['a'] = 1;
    l['b'] = 2;
    l[256] = 3;
    return l;
}

}  // namespace

// The flush at a third of the data puts a block boundary in the middle of the output, so later
// matches may reach back into an earlier block. Level 0 yields stored blocks.
TEST(Deflate, MatchesZlibAtEveryLevelAndStrategy) {
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    for (const auto& [name, data] : samples()) {
        for (int level = 0; level <= 9; ++level) {
            for (int strategy : strategies) {
                const Bytes stream = zlib_deflate(data, level, strategy, data.size() / 3);
                Bytes out;
                ASSERT_TRUE(inflate(stream, data.size(), out)) << name << " level " << level << " strategy " << strategy;
                ASSERT_EQ(out, data) << name << " level " << level << " strategy " << strategy;
            }
        }
    }
}

TEST(Deflate, DeclaredSizeMustMatchExactly) {
    const Bytes data = samples()[1].second;
    for (int level : {0, 1, 9}) {
        // Without a flush, level 0 still needs more than one stored block, as the text is at least
        // 90000 bytes and a stored block holds at most 65535.
        const Bytes stream = zlib_deflate(data, level, Z_DEFAULT_STRATEGY);
        Bytes out;
        EXPECT_FALSE(inflate(stream, data.size() - 1, out)) << level;
        EXPECT_LE(out.size(), data.size() - 1);
        EXPECT_FALSE(inflate(stream, data.size() + 1, out)) << level;
    }
}

TEST(Deflate, TruncatedAndCorruptedStreamsFailSafely) {
    const Bytes data = samples()[1].second;
    const Bytes stream = zlib_deflate(Bytes(data.begin(), data.begin() + 3000), 6, Z_DEFAULT_STRATEGY);
    Bytes out;
    for (size_t n = 0; n < stream.size(); ++n)
        EXPECT_FALSE(inflate(Bytes(stream.begin(), stream.begin() + n), 3000, out)) << n;
    // Flipped bits must never read or write out of bounds (the sanitizers watch).
    std::mt19937 rng(7);
    // Three flips always change the stream: two on the same bit cancel, but the third remains. A
    // changed stream may still decode to other bytes, so success is allowed and only the size is
    // checked.
    for (int round = 0; round < 2000; ++round) {
        Bytes bad = stream;
        for (int flips = 0; flips < 3; ++flips) bad[rng() % bad.size()] ^= static_cast<unsigned char>(1u << (rng() % 8));
        if (inflate(bad, 3000, out)) {
            EXPECT_EQ(out.size(), 3000u);
        }
        EXPECT_LE(out.size(), 3000u);
    }
}

TEST(Deflate, HandBuiltStreams) {
    const Bytes stored_empty = {0x01, 0x00, 0x00, 0xFF, 0xFF};
    // Stored "ab" not final, then a final fixed block holding 'c'.
    const Bytes two_blocks =
        BitWriter().bits(0, 1).bits(0, 2).byte(2).byte(0).byte(0xFD).byte(0xFF).byte('a').byte('b')
            .bits(1, 1).bits(1, 2).fixed('c').fixed(256).done();
    // Symbol 285 means length 258 without extra bits, and distance symbol 0 means distance 1. The
    // match copies bytes it has just written, giving 1 + 258 = 259 times 'x'.
    const Bytes long_match = BitWriter().bits(1, 1).bits(1, 2).fixed('x').fixed(285).code(0, 5).fixed(256).done();
    std::vector<uint8_t> one_distance(1, 1);
    const Bytes incomplete_litlen = BitWriter()
                                        .bits(1, 1).bits(2, 2).dynamic_header(small_litlen(), one_distance)
                                        .code(0, 1).code(2, 2).code(0, 1).code(6, 3).done();
    // A single distance length of zero is how a block says that it uses literals only.
    std::vector<uint8_t> no_distance(1, 0);
    const Bytes literal_only = BitWriter()
                                   .bits(1, 1).bits(2, 2).dynamic_header(small_litlen(), no_distance)
                                   .code(2, 2).code(0, 1).code(6, 3).done();
    std::vector<uint8_t> no_distances(32, 0);
    std::vector<uint8_t> litlen_with_length = small_litlen();
    litlen_with_length.resize(258);
    litlen_with_length[257] = 3;  // code 111
    const Bytes literal_only_32 = BitWriter()
                                      .bits(1, 1).bits(2, 2).dynamic_header(litlen_with_length, no_distances)
                                      .code(0, 1).code(6, 3).done();
    const Bytes length_without_distances = BitWriter()
                                               .bits(1, 1).bits(2, 2).dynamic_header(litlen_with_length, no_distances)
                                               .code(0, 1).code(7, 3).code(6, 3).done();

    struct Case {
        const char* what;
        Bytes stream;
        size_t expected;
        bool ok;
        std::string output;
    };
    // The expected sizes keep a failure tied to its cause. The bad-distance cases declare 4 bytes,
    // 'x' plus a match of length 3, so the size by itself would be right.
    const Case cases[] = {
        {"final empty stored block", stored_empty, 0, true, ""},
        {"fixed block with only end of block", BitWriter().bits(1, 1).bits(1, 2).fixed(256).done(), 0, true, ""},
        {"literal beyond a zero size", BitWriter().bits(1, 1).bits(1, 2).fixed('z').fixed(256).done(), 0, false, ""},
        {"single literal", BitWriter().bits(1, 1).bits(1, 2).fixed('z').fixed(256).done(), 1, true, "z"},
        {"stored NLEN not the complement", {0x01, 0x01, 0x00, 0xFF, 0xFF, 'q'}, 1, false, ""},
        {"stored bytes past the input", {0x01, 0x03, 0x00, 0xFC, 0xFF, 'q', 'r'}, 3, false, ""},
        {"stored block longer than declared", {0x01, 0x02, 0x00, 0xFD, 0xFF, 'q', 'r'}, 1, false, ""},
        {"two blocks", two_blocks, 3, true, "abc"},
        {"two blocks one short", two_blocks, 2, false, ""},
        {"two blocks one over", two_blocks, 4, false, ""},
        {"non-final block with no successor", BitWriter().bits(0, 1).bits(1, 2).fixed('a').fixed(256).done(), 1, false,
         ""},
        {"distance 1 length 258", long_match, 259, true, std::string(259, 'x')},
        {"distance beyond the output",
         BitWriter().bits(1, 1).bits(1, 2).fixed('x').fixed(257).code(1, 5).fixed(256).done(), 4, false, ""},
        {"distance symbol 30", BitWriter().bits(1, 1).bits(1, 2).fixed('x').fixed(257).code(30, 5).done(), 4, false, ""},
        {"distance symbol 31", BitWriter().bits(1, 1).bits(1, 2).fixed('x').fixed(257).code(31, 5).done(), 4, false, ""},
        {"length symbol 286", BitWriter().bits(1, 1).bits(1, 2).fixed('x').fixed(286).done(), 4, false, ""},
        {"length symbol 287", BitWriter().bits(1, 1).bits(1, 2).fixed('x').fixed(287).done(), 4, false, ""},
        {"block type 3", BitWriter().bits(1, 1).bits(3, 2).bits(0, 16).done(), 0, false, ""},
        {"incomplete literal/length code", incomplete_litlen, 3, true, "aba"},
        {"literal-only dynamic block", literal_only, 2, true, "ba"},
        {"literal-only with 32 zero distance lengths", literal_only_32, 1, true, "a"},
        {"length symbol with no distance code", length_without_distances, 4, false, ""},
        {"over-subscribed code-length code", BitWriter().bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(0, 4)
                                                 .bits(1, 3).bits(1, 3).bits(1, 3).bits(1, 3).bits(0, 32).done(),
         0, false, ""},
        {"empty code-length code", BitWriter().bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(0, 4).bits(0, 12)
                                       .bits(0, 32).done(),
         0, false, ""},
        {"empty literal/length code",
         BitWriter().bits(1, 1).bits(2, 2).dynamic_header(std::vector<uint8_t>(257, 0), one_distance).done(), 0,
         false, ""},
        {"over-subscribed literal/length code",
         BitWriter().bits(1, 1).bits(2, 2).dynamic_header([] {
             std::vector<uint8_t> l(257, 0);
             // Three one-bit codes, where one bit can tell only two symbols apart.
             l[0] = l[1] = l[256] = 1;
             return l;
         }(), one_distance).done(), 0, false, ""},
        {"over-subscribed distance code",
         BitWriter().bits(1, 1).bits(2, 2).dynamic_header(small_litlen(), {1, 1, 1}).code(6, 3).done(), 0, false, ""},
        // Code-length symbol 16 first: nothing to repeat.
        {"repeat with no previous length",
         BitWriter().bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(19 - 4, 4).five_bit_code_lengths()
             .code(16, 5).bits(0, 2).bits(0, 32).done(),
         0, false, ""},
        // 257 + 1 lengths, then a zero run of 138 starting at 200: past the end.
        {"repeat past the last length",
         BitWriter().bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(19 - 4, 4).five_bit_code_lengths()
             .code(18, 5).bits(127, 7).code(18, 5).bits(52, 7).code(18, 5).bits(127, 7)
             .bits(0, 32).done(),
         0, false, ""},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(inflate(c.stream, c.expected, out), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.output) << c.what;
        }
        // Checked for failing cases too: a rejected stream may leave part of its output, but no
        // more than the declared size.
        EXPECT_LE(out.size(), c.expected) << c.what;
    }
}
