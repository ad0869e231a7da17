// MDEC colour conversion: YCrCb macroblocks to 24-bit or 15-bit pixels, and the
// monochrome byte output.
#include "devices/mdec_internal.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace mdec {

namespace {

// Chroma factors in 1/256 units: 359 is about 1.402 and 454 about 1.773. For Cr 100, r_offset
// gives (35900 + 128) >> 8 = 140.
constexpr int32_t CR_TO_R = 359;
constexpr int32_t CB_TO_G = -88;
constexpr int32_t CR_TO_G = -183;
constexpr int32_t CB_TO_B = 454;
constexpr int32_t CB_G_DROP = 31; // low bits cleared from the Cb part of G
constexpr int32_t CR_G_DROP = 7;  // and from the Cr part
constexpr int32_t ROUND8 = 128;
constexpr int32_t SAMPLE_BIAS = 128;
// Flipping the top bit turns a biased 0..255 value into its signed byte: 128 becomes 0 and 0
// becomes -128.
constexpr uint8_t SIGNED_XOR24 = 0x80;
constexpr uint16_t SIGNED_XOR15 = 0x4210; // top bit of each 5-bit component
constexpr uint16_t PIXEL_BIT15 = 0x8000;
constexpr int32_t C5_MAX = 31;

// Block numbers follow the decoding order in decode_color; Y2 to Y4 come after BLOCK_Y1.
constexpr int BLOCK_CR = 0;
constexpr int BLOCK_CB = 1;
constexpr int BLOCK_Y1 = 2;

int32_t r_offset(int32_t cr) { return (cr * CR_TO_R + ROUND8) >> 8; }
// Each product loses its low bits before the sum, which rounds negative values down. For Cr 10 and
// Cb 10, -880 becomes -896 and -1830 becomes -1832; with rounding, -2600 >> 8 gives -11.
// row_channels repeats this arithmetic, so the two must change together.
int32_t g_offset(int32_t cr, int32_t cb)
{
    return (((cb * CB_TO_G) & ~CB_G_DROP) + ((cr * CR_TO_G) & ~CR_G_DROP) + ROUND8) >> 8;
}
int32_t b_offset(int32_t cb) { return (cb * CB_TO_B + ROUND8) >> 8; }

// Low 9 bits as signed, clamped to [-128, 127], biased to 0..255.
int32_t component(int32_t v)
{
    int32_t s = int32_t(uint32_t(v) << 23) >> 23;
    return std::clamp(s, -128, 127) + SAMPLE_BIAS;
}

// Rounds to the nearest step. From 252 up the result would be 32, which needs a sixth bit, hence
// the limit.
int32_t to5(int32_t c) { return std::min((c + 4) >> 3, C5_MAX); }

void convert_mb24(const int16_t blocks[6][64], uint8_t* out)
{
    uint8_t signed_xor = g_mdec.output_signed ? SIGNED_XOR24 : 0;
    for (int row = 0; row < 16; ++row) {
        // Rows 0-7 take Y1 and Y2, rows 8-15 Y3 and Y4. Each chroma row covers two pixel rows, its
        // first four samples serving the left half and the last four the right. Row 9 uses row 1
        // of Y3 and Y4 with chroma row 4.
        const int16_t* y_half[2] = {
            &blocks[BLOCK_Y1 + (row >= 8 ? 2 : 0)][(row % 8) * 8],
            &blocks[BLOCK_Y1 + (row >= 8 ? 3 : 1)][(row % 8) * 8],
        };
        const int16_t* cr = &blocks[BLOCK_CR][(row / 2) * 8];
        const int16_t* cb = &blocks[BLOCK_CB][(row / 2) * 8];
        mdec_encode_row24_sse2(y_half[0], cb, cr, signed_xor, out);
        mdec_encode_row24_sse2(y_half[1], cb + 4, cr + 4, signed_xor, out + 24);
        out += 48;
    }
}

void convert_mb15(const int16_t blocks[6][64], uint8_t* out)
{
    // Carries two separate operations in one word: the low 15 bits are XORed into the pixel and
    // bit 15 is ORed. SIGNED_XOR15 leaves bit 15 clear, so they do not mix.
    uint16_t toggle = g_mdec.output_signed ? SIGNED_XOR15 : 0;
    toggle |= g_mdec.output_bit15 ? PIXEL_BIT15 : 0;
    for (int row = 0; row < 16; ++row) {
        const int16_t* cr = &blocks[BLOCK_CR][(row / 2) * 8];
        const int16_t* cb = &blocks[BLOCK_CB][(row / 2) * 8];
        for (int half = 0; half < 2; ++half) {
            const int16_t* y = &blocks[BLOCK_Y1 + (row >= 8 ? 2 : 0) + half][(row % 8) * 8];
            mdec_encode_row15_sse2(y, cb + 4 * half, cr + 4 * half, toggle, out);
            out += 16;
        }
    }
}

// Builds factors for _mm_madd_epi16, which multiplies neighbouring 16-bit values and adds the two
// products. Passing 0 for one factor drops that chroma component. The uint16_t casts stop a
// negative first factor from spilling its sign into the second.
__m128i pair_const(int32_t first, int32_t second)
{
    return _mm_set1_epi32(int32_t(uint32_t(uint16_t(first)) | uint32_t(uint16_t(second)) << 16));
}

// Each of four 32-bit offsets twice, as eight 16-bit values.
__m128i widen_pairs(__m128i v)
{
    __m128i p = _mm_packs_epi32(v, v);
    return _mm_unpacklo_epi16(p, p);
}

// y + offset, wrapped to 9 bits, clamped and biased to 0..255.
__m128i channel(__m128i y, __m128i offset)
{
    __m128i v = _mm_add_epi16(y, offset);
    // Shifting left then right by 7 sign-extends the low 9 bits of a 16-bit lane, matching the
    // 23-bit shifts in component.
    v = _mm_srai_epi16(_mm_slli_epi16(v, 7), 7);
    v = _mm_max_epi16(_mm_min_epi16(v, _mm_set1_epi16(127)), _mm_set1_epi16(-128));
    return _mm_add_epi16(v, _mm_set1_epi16(SAMPLE_BIAS));
}

struct Channels {
    __m128i r, g, b; // eight 16-bit values 0..255 each
};

// The three components of 8 pixels from 8 Y and 4 Cb and Cr samples (pixel j uses
// chroma sample j / 2).
Channels row_channels(const int16_t y_row[8], const int16_t cb_row[4], const int16_t cr_row[4])
{
    // Loads exactly four samples, so the right half of the last chroma row does not read past its
    // block.
    __m128i cr = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr_row));
    __m128i cb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb_row));
    // Interleaved as Cr, Cb pairs, so the first factor of pair_const applies to Cr and the second
    // to Cb.
    __m128i crcb = _mm_unpacklo_epi16(cr, cb);
    const __m128i round = _mm_set1_epi32(ROUND8);
    __m128i r = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(crcb, pair_const(CR_TO_R, 0)), round), 8);
    __m128i gb = _mm_and_si128(_mm_madd_epi16(crcb, pair_const(0, CB_TO_G)), _mm_set1_epi32(~CB_G_DROP));
    __m128i gr = _mm_and_si128(_mm_madd_epi16(crcb, pair_const(CR_TO_G, 0)), _mm_set1_epi32(~CR_G_DROP));
    __m128i g = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(gb, gr), round), 8);
    __m128i b = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(crcb, pair_const(0, CB_TO_B)), round), 8);
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y_row));
    return {channel(y, widen_pairs(r)), channel(y, widen_pairs(g)), channel(y, widen_pairs(b))};
}

// (c + 4) >> 3, at most 31.
__m128i five_bits(__m128i c)
{
    return _mm_min_epi16(_mm_srli_epi16(_mm_add_epi16(c, _mm_set1_epi16(4)), 3), _mm_set1_epi16(C5_MAX));
}

// Two 4-byte pixels per 64-bit lane become 6 bytes at the bottom of the lane.
__m128i squeeze_pairs(__m128i v)
{
    __m128i first = _mm_and_si128(v, _mm_set1_epi64x(0xFFFFFF));
    __m128i second = _mm_and_si128(_mm_srli_epi64(v, 8), _mm_set1_epi64x(0xFFFFFF000000));
    return _mm_or_si128(first, second);
}

} // namespace

// Scalar conversion of one pixel. Any depth other than DEPTH_15 produces 24-bit output. Returns
// the position after the 2 or 3 bytes written.
uint8_t* emit_rgb_pixel(uint8_t* out, int32_t y, int32_t cr, int32_t cb)
{
    int32_t r = component(y + r_offset(cr));
    int32_t g = component(y + g_offset(cr, cb));
    int32_t b = component(y + b_offset(cb));
    if (g_mdec.output_depth == DEPTH_15) {
        uint16_t word = uint16_t(to5(r) | to5(g) << 5 | to5(b) << 10);
        if (g_mdec.output_signed)
            word ^= SIGNED_XOR15;
        if (g_mdec.output_bit15)
            word |= PIXEL_BIT15;
        out[0] = uint8_t(word);
        out[1] = uint8_t(word >> 8);
        return out + 2;
    }
    uint8_t x = g_mdec.output_signed ? SIGNED_XOR24 : 0;
    out[0] = uint8_t(r) ^ x;
    out[1] = uint8_t(g) ^ x;
    out[2] = uint8_t(b) ^ x;
    return out + 3;
}

void mdec_encode_row24_sse2(const int16_t y_row[8], const int16_t cb_row[4], const int16_t cr_row[4],
                            uint8_t signed_xor, uint8_t* out)
{
    Channels c = row_channels(y_row, cb_row, cr_row);
    __m128i x = _mm_set1_epi8(char(signed_xor));
    __m128i r8 = _mm_xor_si128(_mm_packus_epi16(c.r, c.r), x);
    __m128i g8 = _mm_xor_si128(_mm_packus_epi16(c.g, c.g), x);
    __m128i b8 = _mm_xor_si128(_mm_packus_epi16(c.b, c.b), x);
    // R G B 0 per pixel, then each 64-bit lane of two pixels squeezed to 6 bytes.
    __m128i rg = _mm_unpacklo_epi8(r8, g8);
    __m128i b0 = _mm_unpacklo_epi8(b8, _mm_setzero_si128());
    alignas(16) uint8_t packed[32];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(packed), squeeze_pairs(_mm_unpacklo_epi16(rg, b0)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(packed + 16), squeeze_pairs(_mm_unpackhi_epi16(rg, b0)));
    // Copied in pieces of 6 so that exactly 24 bytes are written; storing whole vectors would
    // leave gaps and run beyond the eight pixels.
    std::memcpy(out, packed, 6);
    std::memcpy(out + 6, packed + 8, 6);
    std::memcpy(out + 12, packed + 16, 6);
    std::memcpy(out + 18, packed + 24, 6);
}

void mdec_encode_row15_sse2(const int16_t y_row[8], const int16_t cb_row[4], const int16_t cr_row[4],
                            uint16_t toggle, uint8_t* out)
{
    Channels c = row_channels(y_row, cb_row, cr_row);
    __m128i word = _mm_or_si128(_mm_or_si128(five_bits(c.r), _mm_slli_epi16(five_bits(c.g), 5)),
                                _mm_slli_epi16(five_bits(c.b), 10));
    // Splits the toggle again: signed output flips component bits, while bit 15 is set outright.
    word = _mm_xor_si128(word, _mm_set1_epi16(int16_t(toggle & ~PIXEL_BIT15)));
    word = _mm_or_si128(word, _mm_set1_epi16(int16_t(toggle & PIXEL_BIT15)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), word);
}

void convert_macroblock(const int16_t blocks[6][64], uint8_t* out)
{
    if (g_mdec.output_depth == DEPTH_15)
        convert_mb15(blocks, out);
    else
        convert_mb24(blocks, out);
}

// Unsigned output maps -128..127 to 0..255; signed output keeps the low byte as it is. There is no
// clamp, so a sample outside that range wraps.
void convert_mono(const int16_t block[64], uint8_t* out)
{
    uint8_t bias = g_mdec.output_signed ? 0 : SAMPLE_BIAS;
    for (uint32_t i = 0; i < BLOCK_SAMPLES; ++i)
        out[i] = uint8_t(block[i] + bias);
}

} // namespace mdec
