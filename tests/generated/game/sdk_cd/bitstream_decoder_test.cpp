// The bitstream decoder over small synthetic tables: a handful of short codes (one entry
// resolving three codes), an escape, one long code, and DC codes of both tables; frames are
// written bit by bit.
#include "cd_rig.h"
#include "generated/game/sdk_cd/movie_library.h"

#include <string>

namespace {

using namespace cd_rig;

constexpr uint32_t DECODE = 0x8007210C;
constexpr uint32_t TABLES = 0x80150000, FRAME = 0x80140000, OUT = 0x80170000;
constexpr uint32_t STATE = 0x8007AB70, FRAME_END = 0x8007AB94;
constexpr uint32_t LUMA_DC = 0, CHROMA_DC = 0x400, SHORT = 0x800, LONG = 0x10800;
constexpr uint16_t EOB = 0xFE00, A = 0x0401, B = 0x0002, C = 0x0C05, L = 0x0803;
constexpr uint32_t SR_BIT_17 = 0x00020000;

class DecoderTest : public CdLibraryTest {
protected:
    std::string bits;

    void SetUp() override
    {
        CdLibraryTest::SetUp();
        for (uint32_t i = 0; i < DECODE_TABLE_BYTES; i += 4)
            poke(TABLES + i, 0);
        // Short codes: 10 end of block, 110 A, 1110 B, 01 escape; 11011010 = A A EOB in one
        // entry, 0001 = an end of block whose entry has a second word; 0010 = C.
        short_code("10", EOB << 16 | 2);
        short_code("110", A << 16 | 3);
        short_code("1110", B << 16 | 4);
        short_code("01", 0x7C1F << 16 | 2);
        short_code("0010", C << 16 | 4);
        short_code("11011010", A << 16 | 8, static_cast<uint32_t>(EOB) << 16 | A);
        short_code("0001", EOB << 16 | 4, B);
        // Long: eight zeros, then 101010101.
        long_code("101010101", L << 16 | 9);
        // DC: luminance 00 size 0, 01 size 1, 100 size 3; chrominance 00 size 0, 01 size 8.
        dc(LUMA_DC, "00", 0);
        dc(LUMA_DC, "01", 1);
        dc(LUMA_DC, "100", 3);
        dc(CHROMA_DC, "00", 0);
        dc(CHROMA_DC, "01", 8);
        for (uint32_t i = 0; i < 0x400; i += 4)
            poke(OUT + i, 0xDDDDDDDD);
        poke(DECODE_LIMIT, DECODE_NO_LIMIT);
        ctx.cop0[COP0_SR] = 0;
    }

    static void fill(uint32_t table, uint32_t entry_bytes, unsigned index_bits, const std::string& code,
                     std::initializer_list<uint32_t> words)
    {
        const unsigned free_bits = index_bits - static_cast<unsigned>(code.size());
        const uint32_t base = static_cast<uint32_t>(std::stoul(code, nullptr, 2)) << free_bits;
        for (uint32_t i = 0; i < (1u << free_bits); ++i) {
            uint32_t at = TABLES + table + entry_bytes * (base + i);
            for (uint32_t w : words) {
                poke(at, w);
                at += 4;
            }
        }
    }
    static void short_code(const std::string& code, uint32_t word0, uint32_t word1 = 0)
    {
        fill(SHORT, 8, 13, code, {word0, word1});
    }
    static void long_code(const std::string& code, uint32_t word) { fill(LONG, 4, 9, code, {word}); }
    static void dc(uint32_t table, const std::string& code, uint32_t size)
    {
        fill(table, 4, 8, code, {size << 16 | static_cast<uint32_t>(code.size())});
    }

    // The frame's header and the bitstream so far as 16-bit units (padded with zero units).
    void frame(uint32_t words, uint32_t quant, uint32_t version)
    {
        poke_half(FRAME, words);
        poke_half(FRAME + 2, 0x3800);
        poke_half(FRAME + 4, quant);
        poke_half(FRAME + 6, version);
        std::string b = bits;
        b.resize((b.size() + 15) / 16 * 16 + 64, '0');
        for (size_t i = 0; i < b.size(); i += 16)
            poke_half(FRAME + 8 + static_cast<uint32_t>(i / 8), std::stoul(b.substr(i, 16), nullptr, 2));
    }
    uint32_t decode(uint32_t frame_address, uint32_t out = OUT)
    {
        return run(DECODE, {frame_address, out, TABLES});
    }
    std::vector<uint16_t> output(size_t halfwords, uint32_t from = OUT + 4) const
    {
        std::vector<uint16_t> out;
        for (size_t i = 0; i < halfwords; ++i)
            out.push_back(static_cast<uint16_t>(peek_half(from + 2 * static_cast<uint32_t>(i))));
        return out;
    }
    static std::string binary(uint32_t value, unsigned n)
    {
        std::string s;
        for (unsigned i = n; i-- > 0;)
            s.push_back(value >> i & 1 ? '1' : '0');
        return s;
    }
};

TEST_F(DecoderTest, AFixedDcFrameDecodesCodesAndFillsToTheFrameEnd)
{
    // Block 1: DC 0x155, A, B, EOB; block 2: DC 0x3C0, the triple entry; then the end code.
    bits = binary(0x155, 10) + "110" + "1110" + "10" + binary(0x3C0, 10) + "11011010" + "0111111111";
    frame(6, 0x47, 2);
    EXPECT_EQ(decode(FRAME), 0u);
    EXPECT_EQ(peek(OUT), 0x38000006u);
    const uint16_t q = (0x47 << 10) & 0xFFFF;
    EXPECT_EQ(output(12), (std::vector<uint16_t>{static_cast<uint16_t>(q | 0x155), A, B, EOB,
                                                 static_cast<uint16_t>(q | 0x3C0), A, A, EOB, EOB, EOB, EOB,
                                                 EOB}));
    EXPECT_EQ(peek_half(OUT + 28), 0xDDDDu);
    EXPECT_EQ(peek(FRAME_END), OUT + 28);
    EXPECT_EQ(ctx.cop0[COP0_SR] & SR_BIT_17, SR_BIT_17);
    EXPECT_EQ(ctx.gpr[psx::A2], TABLES + 0x800);
}

TEST_F(DecoderTest, AnImmediateEndCodeGivesOnlyEndOfBlockHalfwords)
{
    bits = "0111111111";
    frame(3, 1, 2);
    EXPECT_EQ(decode(FRAME), 0u);
    EXPECT_EQ(output(6), std::vector<uint16_t>(6, EOB));
    EXPECT_EQ(peek_half(OUT + 16), 0xDDDDu);
}

TEST_F(DecoderTest, OutputPastTheFrameEndIsNotFilled)
{
    bits = binary(1, 10) + "1110" + "1110" + "1110" + "10" + "0111111111";
    frame(1, 0, 0);
    EXPECT_EQ(decode(FRAME), 0u);
    EXPECT_EQ(output(5), (std::vector<uint16_t>{1, B, B, B, EOB}));
    EXPECT_EQ(peek_half(OUT + 14), 0xDDDDu);
}

TEST_F(DecoderTest, PredictedDcDifferencesAndPredictors)
{
    // Cr: size 8 (the ten bits 0111111111 are a DC code here); Cb: size 0; Y1: 100 010 (-5);
    // Y2: 100 110 (+6); Y3: 01 0 (-1); Y4: 00; next macroblock Cr: 00, Cb: 00, Y1: 01 1 (+1);
    // every block ends at once; then the end code of ten 1 bits.
    const char* blocks[] = {"0111111111", "00", "100010", "100110", "010", "00", "00", "00", "011"};
    for (const char* b : blocks)
        bits += std::string(b) + "10";
    bits += "1111111111";
    frame(10, 2, 3);
    EXPECT_EQ(decode(FRAME), 0u);
    const uint16_t q = 2 << 10;
    const int predictors[] = {255, 0, -5, 1, 0, 0, 255, 0, 1};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(peek_half(OUT + 4 + 4 * static_cast<uint32_t>(i)), q | ((predictors[i] * 4) & 0x3FF)) << i;
        EXPECT_EQ(peek_half(OUT + 6 + 4 * static_cast<uint32_t>(i)), EOB) << i;
    }
    EXPECT_EQ(peek_half(OUT + 40), EOB);
    EXPECT_EQ(peek_half(OUT + 44), 0xDDDDu);
}

TEST_F(DecoderTest, EscapesLongCodesAndEndOfBlockEntriesWithASecondWord)
{
    // DC; escape 0xFE00 (stays in the block); A; long code; C; the 0001 entry (end of block,
    // its second word ignored); DC; escape 0x7C1F; EOB; end.
    bits = binary(3, 10) + "01" + binary(0xFE00, 16) + "110" + "00000000" + "101010101" + "0010" + "0001" +
           binary(4, 10) + "01" + binary(0x7C1F, 16) + "10" + "0111111111";
    frame(5, 0, 1);
    EXPECT_EQ(decode(FRAME), 0u);
    EXPECT_EQ(output(10), (std::vector<uint16_t>{3, 0xFE00, A, L, C, EOB, 4, 0x7C1F, EOB, EOB}));
}

TEST_F(DecoderTest, AChunkLimitOf4StopsAfterTheSecondDcAndAContinuationFinishes)
{
    // Six blocks of DC, two codes, EOB, spread across many units.
    for (uint32_t b = 0; b < 6; ++b)
        bits += binary(0x100 + b, 10) + "1110" + "110" + "10";
    bits += "0111111111";
    frame(12, 5, 0);
    EXPECT_EQ(decode(FRAME), 0u);
    const std::vector<uint16_t> whole = output(24);

    SetUp();
    frame(12, 5, 0);
    ASSERT_EQ(run(SET_DECODE_LIMIT, {2}), DECODE_NO_LIMIT);
    EXPECT_EQ(decode(FRAME), 1u);
    // The whole first block and the second block's DC (at +12, past the chunk end +8).
    EXPECT_EQ(output(5), std::vector<uint16_t>(whole.begin(), whole.begin() + 5));
    EXPECT_EQ(peek_half(OUT + 14), 0xDDDDu);
    EXPECT_EQ(peek(STATE + 4), OUT + 14);           // output position
    EXPECT_EQ(peek(STATE + 16), 5u << 10);          // DC scale bits
    EXPECT_EQ(peek(STATE + 20), 0u);                // block index of versions 0-2
    EXPECT_EQ(peek(STATE + 12), (10u + 9 + 10) % 16);  // bits used of the unit last loaded
    int calls = 1;
    while (run(DECODE, {0, 0x80190000, TABLES}) == 1)
        ++calls;
    EXPECT_EQ(output(24), whole);
    // Each call stops after the first DC at or past its chunk end: blocks 3, 5, then the end.
    EXPECT_EQ(calls, 3);
}

TEST_F(DecoderTest, AFreshCallAbandonsAStoppedFrameAndResetsThePredictors)
{
    bits = "0111111111" "10" "00" "10" "1111111111";
    frame(4, 0, 3);
    run(SET_DECODE_LIMIT, {1});
    ASSERT_EQ(decode(FRAME), 0u);
    run(SET_DECODE_LIMIT, {2});
    EXPECT_EQ(decode(FRAME), 1u);  // stops after the second DC (at +8)
    EXPECT_EQ(peek(STATE + 20), 3u);
    EXPECT_EQ(static_cast<int32_t>(peek(STATE + 24)), 255);
    run(SET_DECODE_LIMIT, {0});
    EXPECT_EQ(decode(FRAME), 0u);
    EXPECT_EQ(peek_half(OUT + 4), 0x3FCu);  // 255 again, not 510
}

} // namespace
