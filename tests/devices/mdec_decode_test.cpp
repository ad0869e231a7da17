// MDEC decoding: streams from the test-side encoder decoded by the device and by the
// reference decoder must give the same bytes in every output format; table uploads,
// truncated streams and the arithmetic edges of the format.
#include "mdec_reference.h"

#include "core/core.h"
#include "devices/devices.h"
#include "devices/mdec_internal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Feeds the MDEC through its data and control ports and holds the output to a second decoder,
// mdec_ref::Decoder. The fixture keeps that decoder in ref, and both sides must be given the same
// quantiser, scale and format settings before their bytes can be compared. random_tables() and
// decode() do the port traffic for those comparisons; other tests reach into mdec::g_mdec and call
// the transform, colour and self-check routines directly, where exact numbers matter.
constexpr uint32_t DATA = 0x1F801820;
constexpr uint32_t CTRL = 0x1F801824;
constexpr uint32_t CMD_DECODE = 0x20000000;
constexpr uint32_t CMD_QUANT = 0x40000000;
constexpr uint32_t CMD_SCALE = 0x60000000;

uint32_t format_bits(int depth, bool is_signed, bool bit15)
{
    return uint32_t(depth) << 27 | (is_signed ? 1u << 26 : 0) | (bit15 ? 1u << 25 : 0);
}

class MdecDecode : public ::testing::Test {
protected:
    void SetUp() override
    {
        psx_cycle_count = 5000000;
        mdec_init();
        rng.seed(1234);
    }

    void upload_quant(const uint8_t* luma, const uint8_t* chroma)
    {
        // Bit 0 says that a chroma table follows, so it must match what is sent: 16 words or 32.
        // Unlike upload_scale(), this leaves ref alone; random_tables() fills ref first and
        // uploads from there.
        mdec_write(DATA, CMD_QUANT | (chroma ? 1 : 0));
        auto send = [](const uint8_t* t) {
            for (int i = 0; i < 64; i += 4)
                mdec_write(DATA, uint32_t(t[i]) | t[i + 1] << 8 | t[i + 2] << 16 | uint32_t(t[i + 3]) << 24);
        };
        send(luma);
        if (chroma)
            send(chroma);
    }

    void upload_scale(const std::vector<uint16_t>& halves)
    {
        mdec_write(DATA, CMD_SCALE);
        for (uint32_t w : mdec_ref::to_words(halves))
            mdec_write(DATA, w);
        ref.set_scale_words(halves);
    }

    void random_tables(bool hostile_scale)
    {
        for (int i = 0; i < 64; ++i) {
            ref.luma_q[i] = uint8_t(rng() % 256);
            ref.chroma_q[i] = uint8_t(rng() % 256);
        }
        upload_quant(ref.luma_q, ref.chroma_q);
        std::vector<uint16_t> scale = mdec_ref::cosine_scale_words();
        // Random weights can drive the sums far beyond what a cosine table gives, which shows
        // whether both transforms round and wrap alike.
        if (hostile_scale)
            for (uint16_t& w : scale)
                w = uint16_t(rng());
        upload_scale(scale);
    }

    // Sends a decode command with the stream and reads every output byte back.
    std::vector<uint8_t> decode(uint32_t format, std::vector<uint16_t>& halves)
    {
        // The port takes whole words, so an odd stream gets an end code. halves is a reference so
        // that the caller hands the same padded stream to ref.
        if (halves.size() % 2)
            halves.push_back(0xFE00);
        std::vector<uint32_t> words = mdec_ref::to_words(halves);
        mdec_write(DATA, CMD_DECODE | format | uint32_t(words.size()));
        for (uint32_t w : words)
            mdec_write(DATA, w);
        std::vector<uint8_t> out;
        // Bit 31 of the status means that no output is left. It also ends the loop at once when
        // the decode gave nothing.
        while (!(mdec_read(CTRL) & 0x80000000)) {
            uint32_t w = mdec_read(DATA);
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(w >> (8 * i)));
        }
        return out;
    }

    std::vector<uint16_t> stream(int blocks, int density)
    {
        std::vector<uint16_t> halves;
        for (int i = 0; i < blocks; ++i)
            mdec_ref::encode_block(mdec_ref::random_block(rng, density), halves);
        return halves;
    }

    MdecDebugState state()
    {
        MdecDebugState s;
        mdec_debug_get_state(&s);
        return s;
    }

    std::mt19937 rng;
    mdec_ref::Decoder ref;
};

struct FormatCase {
    int depth;
    bool is_signed;
    bool bit15;
};

const FormatCase k_formats[] = {
    {0, false, false}, {1, false, false}, {1, true, false}, {2, false, false},
    {2, true, false},  {3, false, false}, {3, true, false}, {3, true, true},
};

TEST_F(MdecDecode, MatchesTheReferenceInEveryFormat)
{
    for (bool hostile : {false, true})
        for (const FormatCase& f : k_formats)
            for (int density : {0, 10, 60}) {
                SCOPED_TRACE(testing::Message() << "depth " << f.depth << " signed " << f.is_signed
                                                << " bit15 " << f.bit15 << " density " << density
                                                << " hostile scale " << hostile);
                random_tables(hostile);
                ref.depth = f.depth;
                ref.is_signed = f.is_signed;
                ref.bit15 = f.bit15;
                int blocks = f.depth < 2 ? 7 : 6 * 3;
                std::vector<uint16_t> halves = stream(blocks, density);
                std::vector<uint8_t> got = decode(format_bits(f.depth, f.is_signed, f.bit15), halves);
                // Must follow decode(), which may have padded halves.
                std::vector<uint8_t> want = ref.decode(halves);
                ASSERT_EQ(got.size(), want.size());
                EXPECT_TRUE(got == want);
                // An odd stream is padded with an end word, which the decoder reads as a
                // further block: the reference sees the same padded stream.
                size_t unit = f.depth < 2 ? 64 : f.depth == 2 ? 768 : 512;
                EXPECT_EQ(int(state().decode_stop_reason), ref.stop_reason);
                // A unit is one 8x8 block of bytes, or a 16x16 macroblock at 3 or 2 bytes a pixel:
                // 256 * 3 = 768, 256 * 2 = 512.
                EXPECT_EQ(state().decode_macroblocks, want.size() / unit);
                // Guards against two empty outputs passing as equal.
                EXPECT_GE(want.size() / unit, f.depth < 2 ? 7u : 3u);
            }
}

TEST_F(MdecDecode, TruncatedColourMacroblockGivesNothing)
{
    random_tables(false);
    ref.depth = 2;
    for (int cut = 1; cut <= 5; ++cut) {
        SCOPED_TRACE(cut);
        std::vector<uint16_t> halves = stream(6 + cut, 20); // one macroblock and a cut one
        halves.pop_back();                                  // no end word after the last block
        // Without this step the stamp from the previous cut would also read as age 0, and the age
        // check below would prove nothing.
        psx_cycle_count += 1000;
        std::vector<uint8_t> got = decode(format_bits(2, false, false), halves);
        EXPECT_EQ(got, ref.decode(halves));
        EXPECT_EQ(got.size(), 768u);
        EXPECT_EQ(state().decode_macroblocks, 1u);
        EXPECT_EQ(int(state().decode_stop_reason), ref.stop_reason);
        EXPECT_EQ(mdec_color_age_cycles(), 0u); // stamped even when cut short
    }
}

TEST_F(MdecDecode, StreamEdges)
{
    uint8_t q[64];
    std::memset(q, 2, sizeof q);
    upload_quant(q, nullptr);
    upload_scale(mdec_ref::cosine_scale_words());

    // A lone DC 0 with Q[0] = 2 gives zero samples: 64 bytes of 0x80, at depth 0 as at 1.
    std::vector<uint16_t> halves = {0x0000, 0xFE00};
    // Unsigned output adds 128 to each sample, so zero becomes 0x80; signed output leaves it 0x00.
    EXPECT_EQ(decode(format_bits(0, false, false), halves), std::vector<uint8_t>(64, 0x80));
    EXPECT_EQ(decode(format_bits(1, true, false), halves), std::vector<uint8_t>(64, 0x00));

    // Padding before a DC word is skipped; a run past 63 ends the block.
    halves = {0xFE00, 0xFE00, 0x0000, 0xFC05, 0xFE00, 0x0000};
    // 0xFC05 has a run of 63 in its top six bits: from index 0 it steps 63 + 1 to 64, outside the
    // block. The next 0xFE00 is then padding, and the closing 0x0000 starts a second block that
    // counts though the stream ends there.
    std::vector<uint8_t> got = decode(format_bits(1, false, false), halves);
    EXPECT_EQ(got.size(), 128u);
    EXPECT_EQ(state().decode_blocks, 2u);

    // DC 511 with Q[0] = 255 clamps to 16383 before the transform.
    std::memset(q, 255, sizeof q);
    upload_quant(q, nullptr);
    int16_t block[64] = {};
    uint16_t params[2] = {0x01FF, 0xFE00};
    std::memcpy(mdec::g_mdec.params, params, sizeof params);
    uint32_t p = 0;
    std::memset(mdec::g_mdec.scale, 0, sizeof mdec::g_mdec.scale);
    // With one weight of 2048 and a shift of 15, each pass divides by 16 and only the DC term
    // reaches block[0]: (16383 * 2048 + 16384) >> 15 = 1024, then (1024 * 2048 + 16384) >> 15 =
    // 64.
    mdec::g_mdec.scale[0] = 2048;
    mdec::decode_rle_block(block, mdec::g_mdec.luma_q, p, 2);
    EXPECT_EQ(p, 2u);
    // 16383 passes as 1024 and then 64; the unclamped 2,084,872 would overflow the sums.
    EXPECT_EQ(block[0], 64);
}

TEST_F(MdecDecode, TransformWrapsAtNineBitsBeforeClamping)
{
    // One row of weights gives a horizontal-pass value of 300, which wraps to -212.
    int16_t scale[64] = {};
    scale[0] = 0x4000; // S[0][0]
    int16_t block[64] = {};
    block[0] = 600;
    // P[0][0] = (0x4000 * 600 + 0x4000) >> 15 = 300; out[0][0] = (300 * 0x4000 + 0x4000) >> 15 = 150.
    mdec::idct_block_reference(block, scale);
    // 150 lies inside the nine-bit range of -256 to 255, so it is only clamped, to 127. Without
    // the wrap, the 300 below would also give 127 and not -128.
    EXPECT_EQ(block[0], 127);
    int16_t wrap[64] = {};
    wrap[0] = 1200; // P = 600, out = 300 -> -212 -> -128
    mdec::idct_block_reference(wrap, scale);
    EXPECT_EQ(wrap[0], -128);
    int16_t fast[64] = {};
    fast[0] = 1200;
    mdec::idct_block_sse2(fast, scale);
    EXPECT_EQ(fast[0], -128);
}

TEST_F(MdecDecode, ColourConversionEdges)
{
    mdec::g_mdec.output_depth = 2;
    mdec::g_mdec.output_signed = 0;
    uint8_t px[3];
    mdec::emit_rgb_pixel(px, 0, 0, -128);
    EXPECT_EQ(px[0], 128);
    EXPECT_EQ(px[1], 172);
    EXPECT_EQ(px[2], 0);
    mdec::emit_rgb_pixel(px, 127, 127, 0); // R = 127 + 178 = 305 wraps to -207: byte 0
    EXPECT_EQ(px[0], 0);
    mdec::g_mdec.output_signed = 1;
    mdec::emit_rgb_pixel(px, 0, 0, -128);
    EXPECT_EQ(px[0], 0x00);
    // Signed output is the same byte with the top bit flipped: 172 - 128 = 44.
    EXPECT_EQ(px[1], 172 ^ 0x80);
}

TEST_F(MdecDecode, TableUploads)
{
    uint8_t luma[64];
    for (int i = 0; i < 64; ++i)
        luma[i] = uint8_t(i + 1);
    upload_quant(luma, nullptr);
    EXPECT_EQ(std::memcmp(mdec::g_mdec.luma_q, luma, 64), 0);
    EXPECT_EQ(std::memcmp(mdec::g_mdec.chroma_q, luma, 64), 0);

    std::vector<uint16_t> words(64, 0);
    words[0] = 8;
    words[1] = 16;
    words[2] = 24;
    // The stored weight is the upload shifted right by 3, which rounds down: -9 becomes -2, where
    // a division would give -1.
    words[3] = uint16_t(-9);
    upload_scale(words);
    EXPECT_EQ(mdec::g_mdec.scale[0], 1);
    EXPECT_EQ(mdec::g_mdec.scale[1], 2);
    EXPECT_EQ(mdec::g_mdec.scale[2], 3);
    EXPECT_EQ(mdec::g_mdec.scale[3], -2);
}

TEST_F(MdecDecode, NewDecodeDiscardsUnreadOutput)
{
    random_tables(false);
    std::vector<uint16_t> halves = {0x0000, 0xFE00};
    mdec_write(DATA, CMD_DECODE | 1);
    mdec_write(DATA, 0xFE000000);
    EXPECT_EQ(state().output_size, 64u);
    // Taking one word moves the read position and the output count off zero, so the zeros below
    // show that the next decode reset them.
    mdec_read(DATA);
    mdec_write(DATA, CMD_DECODE | 1);
    mdec_write(DATA, 0xFE000000);
    EXPECT_EQ(state().output_pos, 0u);
    EXPECT_EQ(state().dma_out_words, 0u);
    EXPECT_EQ(mdec_get_decode_count() >= 2, true);
}

TEST_F(MdecDecode, InitLeavesTablesForTheGuestToUpload)
{
    EXPECT_EQ(mdec::g_mdec.output_depth, 3u);
    EXPECT_EQ(mdec::g_mdec.output_signed, 0u);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(mdec::g_mdec.scale[i], 0);
        EXPECT_EQ(mdec::g_mdec.luma_q[i], 1);
    }
    EXPECT_EQ(mdec_color_age_cycles(), ~uint64_t(0));
    EXPECT_EQ(mdec_recently_active(30), 0);
}

void broken_transform(int16_t block[64], const int16_t scale[64])
{
    mdec::idct_block_reference(block, scale);
    // One flipped low bit is the smallest error a sample can have, so the self-check must compare
    // exactly.
    block[5] ^= 1;
}

void broken_row24(const int16_t y[8], const int16_t cb[4], const int16_t cr[4], uint8_t x, uint8_t* out)
{
    mdec::mdec_encode_row24_sse2(y, cb, cr, x, out);
    // Index 23 is the last byte of 8 pixels at 3 bytes each, so a comparison that stops short
    // would miss it.
    out[23] ^= 1;
}

TEST(MdecSelfCheck, MismatchEndsTheRunWithAMessage)
{
    // The genuine routines come first: these calls must return, since a mismatch would end the
    // process here.
    mdec::selfcheck_transform(mdec::idct_block_sse2);
    mdec::selfcheck_color(mdec::mdec_encode_row24_sse2);
    EXPECT_EXIT(mdec::selfcheck_transform(broken_transform), ::testing::ExitedWithCode(1),
                "MDEC self-check failed: inverse transform of block 8 differs");
    EXPECT_EXIT(mdec::selfcheck_color(broken_row24), ::testing::ExitedWithCode(1),
                "MDEC self-check failed: 24-bit row encoder on row 0 differs");
}

} // namespace
