// MDEC block decoding: run-length words with dequantisation in zig-zag order, and the
// two-pass 8x8 inverse transform in fixed point (vectorised, plain and DC-only forms).
#include "devices/mdec_internal.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace mdec {

namespace {

// Where the k-th coefficient lands in a block held transposed (entry r*8+c holding
// row c, column r): the JPEG zig-zag order with rows and columns exchanged.
constexpr uint8_t k_zigzag_to_linear[64] = {
    0,  8,  1,  2,  9,  16, 24, 17, 10, 3,  4,  11, 18, 25, 32, 40, 33, 26, 19, 12, 5,  6,
    13, 20, 27, 34, 41, 48, 56, 49, 42, 35, 28, 21, 14, 7,  15, 22, 29, 36, 43, 50, 57, 58,
    51, 44, 37, 30, 23, 31, 38, 45, 52, 59, 60, 53, 46, 39, 47, 54, 61, 62, 55, 63,
};

// Swaps quotient and remainder of each entry at compile time, turning the transposed positions
// into natural ones. For k = 1 the table has 8, which becomes 1: row 0, column 1.
struct ZigzagNatural {
    uint8_t v[64];
    constexpr ZigzagNatural() : v()
    {
        for (int k = 0; k < 64; ++k)
            v[k] = uint8_t((k_zigzag_to_linear[k] % 8) * 8 + k_zigzag_to_linear[k] / 8);
    }
};
constexpr ZigzagNatural k_natural;

constexpr int32_t COEF_MIN = -16384;
constexpr int32_t COEF_MAX = 16383;
constexpr uint32_t RUN_SHIFT = 10;
constexpr uint32_t VALUE_BITS = 10;
constexpr int32_t ROUND = 0x4000;
constexpr int PASS_SHIFT = 15;
constexpr int32_t SAMPLE_MIN = -128;
constexpr int32_t SAMPLE_MAX = 127;

// Moves the field's top bit into the sign bit and shifts back: with 10 bits, 0x3FF gives -1 and
// 0x200 gives -512.
int32_t sext(uint32_t v, int bits) { return int32_t(v << (32 - bits)) >> (32 - bits); }

// The coefficient a value word gives with multiplier m (0: the value doubled up to x32).
int16_t dequantise(int32_t c, int32_t m, bool dc)
{
    int32_t value;
    if (m == 0) {
        value = c * 32;
    } else {
        value = dc ? c * m * 16 : ((c * m) >> 3) * 16;
        // Draws the result 8 towards zero after scaling. For AC with c = 5 and m = 16: 80 >> 3 is
        // 10, times 16 is 160, less 8 is 152; c = -5 gives -152.
        value += c > 0 ? -8 : c < 0 ? 8 : 0;
    }
    // Clamping comes before the narrowing, so a large product saturates instead of wrapping to the
    // other sign.
    return int16_t(std::clamp(value, COEF_MIN, COEF_MAX));
}

// Wraps rather than saturates: 32768 becomes -32768. PackTrunc16 must do the same, or the two
// transforms would differ.
int16_t trunc16(int32_t v) { return int16_t(uint16_t(uint32_t(v))); }

int16_t final_sample(int32_t sum)
{
    // Added as unsigned so that an overflow wraps, as the vector addition does.
    int32_t r = int32_t(uint32_t(sum) + ROUND) >> PASS_SHIFT;
    // The 9-bit wrap comes before the clamp, so 200 gives 127, but 300 wraps to -212 and gives
    // -128.
    return int16_t(std::clamp(sext(uint32_t(r), 9), SAMPLE_MIN, SAMPLE_MAX));
}

// ---- vectorised transform ----

// w[y][j]: the pair (S[2j][y], S[2j+1][y]) in every 32-bit lane.
struct Weights {
    __m128i w[8][4];
};

void prepare_weights(const int16_t scale[64], Weights& out)
{
    for (int y = 0; y < 8; ++y)
        for (int j = 0; j < 4; ++j) {
            // Going through uint16_t stops a negative even weight from spreading its sign over the
            // odd weight in the upper half.
            uint32_t lo = uint16_t(scale[(2 * j) * 8 + y]);
            uint32_t hi = uint16_t(scale[(2 * j + 1) * 8 + y]);
            out.w[y][j] = _mm_set1_epi32(int32_t(lo | hi << 16));
        }
}

// Three rounds of interleaving, with 16, 32 and 64-bit units, leave the old column i in r[i].
void transpose8(__m128i r[8])
{
    __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4);
    r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5);
    r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6);
    r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7);
    r[7] = _mm_unpackhi_epi64(b3, b7);
}

// out[y][c] = (sum over u of S[u][y] x in[u][c] + 0x4000) >> 15, in two 32-bit halves.
template <typename Finish>
void pass(const __m128i in[8], const Weights& wt, __m128i out[8], Finish finish)
{
    __m128i lo[4], hi[4];
    for (int j = 0; j < 4; ++j) {
        // Interleaving rows 2j and 2j+1 puts each column's two inputs beside each other in the
        // order of the weight pairs, so one multiply-add yields both products already summed.
        lo[j] = _mm_unpacklo_epi16(in[2 * j], in[2 * j + 1]);
        hi[j] = _mm_unpackhi_epi16(in[2 * j], in[2 * j + 1]);
    }
    const __m128i round = _mm_set1_epi32(ROUND);
    for (int y = 0; y < 8; ++y) {
        // The sums start from the rounding constant, which saves a separate addition before the
        // shift.
        __m128i sl = round, sh = round;
        for (int j = 0; j < 4; ++j) {
            sl = _mm_add_epi32(sl, _mm_madd_epi16(lo[j], wt.w[y][j]));
            sh = _mm_add_epi32(sh, _mm_madd_epi16(hi[j], wt.w[y][j]));
        }
        out[y] = finish(_mm_srai_epi32(sl, PASS_SHIFT), _mm_srai_epi32(sh, PASS_SHIFT));
    }
}

// Low 16 bits of each 32-bit value, as signed 16-bit.
struct PackTrunc16 {
    __m128i operator()(__m128i a, __m128i b) const
    {
        // The pack saturates, so the wrap must be done first: 40000 has to become -25536, not
        // 32767.
        a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
        b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
        return _mm_packs_epi32(a, b);
    }
};

// Low 9 bits as signed, clamped to a sample.
struct PackSample {
    __m128i operator()(__m128i a, __m128i b) const
    {
        // A shift of 23 leaves the low 9 bits, sign-extended to -256..255. The pack then can't
        // saturate, and the clamp sees the same values as in final_sample.
        a = _mm_srai_epi32(_mm_slli_epi32(a, 23), 23);
        b = _mm_srai_epi32(_mm_slli_epi32(b, 23), 23);
        __m128i v = _mm_packs_epi32(a, b);
        v = _mm_min_epi16(v, _mm_set1_epi16(SAMPLE_MAX));
        return _mm_max_epi16(v, _mm_set1_epi16(SAMPLE_MIN));
    }
};

void idct_with_weights(int16_t block[64], const Weights& wt)
{
    __m128i f[8], p[8];
    for (int i = 0; i < 8; ++i)
        f[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8 * i));
    pass(f, wt, p, PackTrunc16{});
    // The horizontal pass is the vertical one on the transposed rows.
    transpose8(p);
    pass(p, wt, f, PackSample{});
    // The second pass worked on transposed rows, so its result is turned back before it is stored.
    transpose8(f);
    for (int i = 0; i < 8; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 8 * i), f[i]);
}

// The decoder's weights, rebuilt when the scale table changes.
const Weights& cached_weights(const int16_t scale[64])
{
    static Weights s_weights;
    static int16_t s_scale[64];
    static bool s_valid = false;
    // Weights are rebuilt only when the table's contents differ, so callers need not announce a
    // change. The cache is one static without a lock: blocks must be decoded on one thread at a
    // time.
    if (!s_valid || std::memcmp(s_scale, scale, sizeof s_scale) != 0) {
        std::memcpy(s_scale, scale, sizeof s_scale);
        prepare_weights(scale, s_weights);
        s_valid = true;
    }
    return s_weights;
}

} // namespace

bool ac_all_zero(const int16_t block[64])
{
    for (int i = 1; i < 64; ++i)
        if (block[i])
            return false;
    return true;
}

void idct_block_reference(int16_t block[64], const int16_t scale[64])
{
    int16_t p[64];
    for (int y = 0; y < 8; ++y)
        for (int v = 0; v < 8; ++v) {
            // The sum is unsigned so that overflow wraps as in the vector form; signed overflow
            // would be undefined.
            uint32_t s = ROUND;
            for (int u = 0; u < 8; ++u)
                s += uint32_t(int32_t(scale[u * 8 + y]) * block[u * 8 + v]);
            p[y * 8 + v] = trunc16(int32_t(s) >> PASS_SHIFT);
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Starts at 0, unlike the first pass, because final_sample adds the rounding constant
            // itself.
            uint32_t s = 0;
            for (int v = 0; v < 8; ++v)
                s += uint32_t(int32_t(p[y * 8 + v]) * scale[v * 8 + x]);
            block[y * 8 + x] = final_sample(int32_t(s));
        }
}

// With no AC terms the first pass fills only column 0, so each sample needs just that value and
// S[0][x]. If the S[0] weights are 23170, a DC of 200 gives 141 in the column and 100 in all
// samples, as the full transform would.
void idct_block_dc_only(int16_t block[64], const int16_t scale[64])
{
    int32_t dc = block[0];
    int16_t column[8];
    for (int y = 0; y < 8; ++y)
        column[y] = trunc16(int32_t(uint32_t(scale[y] * dc) + ROUND) >> PASS_SHIFT);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            block[y * 8 + x] = final_sample(int32_t(column[y]) * scale[x]);
}

void idct_block_sse2(int16_t block[64], const int16_t scale[64])
{
    Weights wt;
    // Weights are built on every call, so a caller with a table of its own leaves the decoder's
    // cache untouched.
    prepare_weights(scale, wt);
    idct_with_weights(block, wt);
}

void decode_rle_block(int16_t block[64], const uint8_t q[64], uint32_t& p, uint32_t end)
{
    const uint16_t* params = g_mdec.params;
    std::fill(block, block + 64, int16_t(0));
    ++g_mdec.decode_blocks;

    // The first word is read without a test, so the caller must ensure p < end. On return p stands
    // after the last word consumed, where the next block begins.
    uint16_t h = params[p++];
    while (h == RLE_END && p < end)
        h = params[p++];
    // The first word carries the scale for the AC terms in its top 6 bits and the DC value in the
    // low 10: 0x2864 is scale 10, DC 100. DC itself uses only q[0].
    uint32_t scale_q = h >> RUN_SHIFT;
    block[0] = dequantise(sext(h, VALUE_BITS), q[0], true);

    bool any_ac = false;
    uint32_t k = 0;
    while (p < end) {
        h = params[p++];
        if (h == RLE_END)
            break;
        // The top bits count the zero coefficients to skip, and the 1 steps to the coefficient
        // itself: 0x0C05 at k = 0 skips 3 and puts value 5 at k = 4.
        k += (h >> RUN_SHIFT) + 1;
        // Must come before q[k] and the position table are indexed. The word is used up, but
        // nothing is stored.
        if (k > 63)
            break;
        // q is read in zig-zag order, while the result goes to its natural position. A scale of 0
        // makes the multiplier 0, which selects the plain x32 form.
        int16_t v = dequantise(sext(h, VALUE_BITS), int32_t(q[k] * scale_q), false);
        block[k_natural.v[k]] = v;
        any_ac |= v != 0;
        // A full block ends without reading an end word; if one follows, the next call skips it as
        // padding.
        if (k == 63)
            break;
    }
    // Tracks the dequantised values, so AC words that all came to zero still take the cheap path,
    // whose result is the same.
    if (any_ac)
        idct_with_weights(block, cached_weights(g_mdec.scale));
    else
        idct_block_dc_only(block, g_mdec.scale);
}

} // namespace mdec
