/*
 * Runs two LZSS decoders on hand-made streams in emulated memory and checks the output, the end
 * registers and the ring they keep in the scratchpad. A flag byte is used from its lowest bit up:
 * 1 takes a literal byte, 0 a two-byte reference into the ring. Output bytes also go into the ring
 * from 0x3EE on, so a reference can repeat what was just written. One decoder gets its count as an
 * argument, the other reads it from the word before the stream.
 */
#include "layers_rig.h"

#include <cstring>

namespace {

using namespace layers_rig;

constexpr uint32_t STREAM = 0x80100000, OUT = 0x80110000;

class LzssTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        std::memset(scratchpad(), 0xAA, 0x400);  // stale scratchpad contents
    }
};

TEST_F(LzssTest, DecodesTheCountedBytesOfAStream)
{
    // A reference holds the low position byte, then the upper position bits and the length less 3.
    // In EE 30 the position is 0x3EE and the length 3; in EE F1 the position 0xFEE wraps to 0x3EE
    // in the 0x400-byte ring and the length is 4.
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        uint32_t count;
        std::vector<uint8_t> out;
        uint32_t read;  // stream bytes consumed
    } cases[] = {
        {"eight literals", {0xFF, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48}, 8,
         {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48}, 9},
        {"three of them", {0xFF, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48}, 3, {0x41, 0x42, 0x43}, 4},
        {"self-overlapping reference", {0x01, 0x41, 0xEE, 0x30}, 4, {0x41, 0x41, 0x41, 0x41}, 4},
        {"reference into the cleared ring", {0x00, 0x00, 0x00}, 3, {0, 0, 0}, 3},
        {"nine literals take two flag bytes", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 11},
        {"upper position bits wrap", {0x05, 0x10, 0xEE, 0xF1, 0x33}, 6, {0x10, 0x10, 0x10, 0x10, 0x10, 0x33}, 5},
    };
    for (const Case& c : cases) {
        poke_bytes(STREAM, c.stream);
        // Known bytes after the stream replace what a longer earlier case left there.
        poke_bytes(STREAM + static_cast<uint32_t>(c.stream.size()), {0xEE, 0xEE});
        // The 0x77 fill shows a write before or after the expected output.
        poke_bytes(OUT, std::vector<uint8_t>(32, 0x77));
        run(LZSS_DECODE, STREAM, OUT + 1, c.count);  // unaligned output
        EXPECT_EQ(peek_bytes(OUT + 1, c.out.size()), c.out) << c.name;
        EXPECT_EQ(peek_byte(OUT + 1 + static_cast<uint32_t>(c.out.size())), 0x77u) << c.name;
        EXPECT_EQ(peek_byte(OUT), 0x77u) << c.name;
        EXPECT_EQ(ctx.gpr[psx::A0], STREAM + c.read) << c.name;
        EXPECT_EQ(ctx.gpr[psx::A1], OUT + 1 + c.out.size()) << c.name;
    }
}

TEST_F(LzssTest, TheRingStartsAtThreeEEWithLowBytesCleared)
{
    poke_bytes(STREAM, {0x01, 0x5A});
    run(LZSS_DECODE, STREAM, OUT, 1);
    const uint8_t* ring = scratchpad();
    EXPECT_EQ(ring[0], 0u);
    EXPECT_EQ(ring[0x3ED], 0u);
    EXPECT_EQ(ring[0x3EE], 0x5Au);
    EXPECT_EQ(ring[0x3EF], 0xAAu);  // past the cleared part, not yet written
    EXPECT_EQ(ring[0x3FF], 0xAAu);
}

TEST_F(LzssTest, TheSizedDecoderReadsItsCountAndStopsAtOrBelowZero)
{
    // Count 5: three literals, then a reference of 3 (one past the count) at position 0x3EE.
    poke(STREAM, 5);
    poke_bytes(STREAM + 4, {0x07, 0x61, 0x62, 0x63, 0xEE, 0x30});
    poke_bytes(OUT, std::vector<uint8_t>(16, 0x77));
    run(LZSS_DECODE_SIZED, STREAM, OUT);
    EXPECT_EQ(peek_bytes(OUT, 7), (std::vector<uint8_t>{0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0x77}));
    EXPECT_EQ(ctx.gpr[psx::A0], STREAM + 10);
    // The count falls from 5 to 2 over the literals and to -1 over the reference, which is written
    // whole; the loop therefore has to end on any value at or below zero.
    EXPECT_EQ(static_cast<int32_t>(ctx.gpr[psx::A2]), -1);
    // It clears the ring up to 0x3EF by words before the first item.
    std::memset(scratchpad(), 0xAA, 0x400);
    poke(STREAM, 1);
    poke_bytes(STREAM + 4, {0x01, 0x5A});
    run(LZSS_DECODE_SIZED, STREAM, OUT);
    EXPECT_EQ(peek_byte(OUT), 0x5Au);
    EXPECT_EQ(scratchpad()[0], 0u);
    EXPECT_EQ(scratchpad()[0x3EE], 0x5Au);
    // Clearing by words takes in 0x3EC-0x3EF, two bytes more than the other decoder clears; the
    // literal then overwrites 0x3EE.
    EXPECT_EQ(scratchpad()[0x3EF], 0u);
    EXPECT_EQ(scratchpad()[0x3F0], 0xAAu);
}

} // namespace
