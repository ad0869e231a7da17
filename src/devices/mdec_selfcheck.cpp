// Start-up checks that the vectorised transform and 24-bit row encoder give the same
// samples and bytes as their plain definitions.
#include "devices/mdec_internal.h"

#include "core/records.h"

#include <cstdio>
#include <cstring>

namespace mdec {

namespace {

// Feeds reproducible pseudo-random input to an optimised routine and its plain form, compares the
// results byte for byte and halts on the first difference. The transform check uses its own scale
// table, while the colour check sets the output format in g_mdec, which the per-pixel encoder
// follows. It also clears the live scale table, so it belongs before any decoding. Each colour row
// is tested in 24-bit form and then, with the same samples, in 15-bit form.
constexpr uint32_t TRANSFORM_BLOCKS = 512;
constexpr uint32_t DC_ONLY_BLOCKS = 8;
constexpr uint32_t TRANSFORM_SEED = 12648430;
constexpr uint32_t COLOR_SEED = 0xBADC0DEE;
constexpr uint32_t UNSIGNED_ROWS = 256;
constexpr uint32_t SIGNED_ROWS = 64;

uint32_t lcg_next(uint32_t& x)
{
    x = x * 1664525u + 1013904223u;
    return x;
}

// Stored entry at row r, column c of the transposed table is -1024 + 256 x ((c - r) mod 9),
// so S[u][x] = -1024 + 256 x ((u - x) mod 9).
void fill_check_scale(int16_t scale[64])
{
    // The remainder of a negative number is negative in C++, hence the added 9: u = 0, x = 1 gives
    // -1, then 8, and an entry of 1024.
    for (int u = 0; u < 8; ++u)
        for (int x = 0; x < 8; ++x)
            scale[u * 8 + x] = int16_t(-1024 + 256 * (((u - x) % 9 + 9) % 9));
}

void fill_check_block(uint32_t index, uint32_t& x, int16_t block[64])
{
    std::memset(block, 0, 64 * sizeof block[0]);
    if (index < DC_ONLY_BLOCKS) {
        block[0] = int16_t(100 * index);
        // The generator still advances 64 steps, so block i starts at step 64 x i whether or not
        // it is a DC-only block.
        for (int i = 0; i < 64; ++i)
            lcg_next(x);
        return;
    }
    // The upper 16 bits are used because the low bits of a generator modulo 2^32 repeat after
    // short periods. The result spans -32768 to 32767.
    for (int i = 0; i < 64; ++i)
        block[i] = int16_t(int32_t(lcg_next(x) >> 16) - 32768);
}

void transform(IdctFn fn, int16_t block[64], const int16_t scale[64])
{
    if (ac_all_zero(block))
        idct_block_dc_only(block, scale);
    else
        fn(block, scale);
}

[[noreturn]] void mismatch(const char* what, uint32_t index)
{
    char text[128];
    std::snprintf(text, sizeof text, "MDEC self-check failed: %s %u differs from its reference",
                  what, index);
    psx_fatal_halt(text);
}

int16_t color_sample(uint32_t& x) { return int16_t(int32_t(lcg_next(x) % 255) - 128); }

// The 15-bit row encoder on the same samples, against the per-pixel form.
void check_row15(uint32_t row, const int16_t y[8], const int16_t cb[4], const int16_t cr[4])
{
    // emit_rgb_pixel has no format parameters, so the shared state must be set before the plain
    // pixels are made, and must agree with the toggle given to the fast encoder.
    g_mdec.output_depth = DEPTH_15;
    g_mdec.output_bit15 = row & 1;
    uint16_t toggle = uint16_t((g_mdec.output_signed ? 0x4210 : 0) | (g_mdec.output_bit15 ? 0x8000 : 0));
    uint8_t fast[16], plain[16];
    mdec_encode_row15_sse2(y, cb, cr, toggle, fast);
    uint8_t* out = plain;
    for (int j = 0; j < 8; ++j)
        out = emit_rgb_pixel(out, y[j], cr[j / 2], cb[j / 2]);
    // The caller's next row needs the 24-bit depth again; at depth 3 the plain encoder would write
    // 2 bytes per pixel, not 3.
    g_mdec.output_depth = DEPTH_24;
    g_mdec.output_bit15 = 0;
    if (std::memcmp(plain, fast, sizeof fast) != 0)
        mismatch("15-bit row encoder on row", row);
}

} // namespace

void selfcheck_transform(IdctFn optimised)
{
    int16_t scale[64];
    fill_check_scale(scale);
    uint32_t x = TRANSFORM_SEED;
    for (uint32_t i = 0; i < TRANSFORM_BLOCKS; ++i) {
        int16_t plain[64], fast[64];
        fill_check_block(i, x, plain);
        // Both transforms work in place, so each needs its own copy of the input.
        std::memcpy(fast, plain, sizeof fast);
        transform(idct_block_reference, plain, scale);
        transform(optimised, fast, scale);
        if (std::memcmp(plain, fast, sizeof fast) != 0)
            mismatch("inverse transform of block", i);
    }
}

void selfcheck_color(Row24Fn optimised)
{
    std::memset(g_mdec.scale, 0, sizeof g_mdec.scale);
    g_mdec.output_depth = DEPTH_24;
    uint32_t x = COLOR_SEED;
    for (uint32_t row = 0; row < UNSIGNED_ROWS + SIGNED_ROWS; ++row) {
        // Rows 0 to 255 are unsigned and rows 256 to 319 signed, where the encoder gets an XOR of
        // 0x80 for each output byte.
        g_mdec.output_signed = row >= UNSIGNED_ROWS ? 1 : 0;
        int16_t y[8], cr[4], cb[4];
        for (int16_t& v : y)
            v = color_sample(x);
        for (int16_t& v : cr)
            v = color_sample(x);
        for (int16_t& v : cb)
            v = color_sample(x);
        uint8_t fast[24], plain[24];
        optimised(y, cb, cr, g_mdec.output_signed ? 0x80 : 0, fast);
        uint8_t* out = plain;
        // Two neighbouring pixels share one chroma sample: pixels 2 and 3 both use cr[1] and
        // cb[1].
        for (int j = 0; j < 8; ++j)
            out = emit_rgb_pixel(out, y[j], cr[j / 2], cb[j / 2]);
        if (std::memcmp(plain, fast, sizeof fast) != 0)
            mismatch("24-bit row encoder on row", row);
        check_row15(row, y, cb, cr);
    }
    g_mdec.output_depth = DEPTH_24;
}

} // namespace mdec
