// Test side of the MDEC: a small encoder of run-length streams and a straightforward
// reference decoder written from the format's definition, independent of the device.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace mdec_ref {

// Natural index (row * 8 + column) of the k-th coefficient: the JPEG zig-zag order.
constexpr int k_zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// One block to encode: its quantiser scale and 10-bit values in zig-zag order (k = 0 the DC).
struct Block {
    // The scale takes the upper six bits of the block's first halfword, so it must lie in 0 to 63.
    int q;
    int values[64];
};

inline void encode_block(const Block& b, std::vector<uint16_t>& out)
{
    out.push_back(uint16_t(b.q << 10 | (b.values[0] & 0x3FF)));
    int last = 0;
    for (int k = 1; k < 64; ++k) {
        if (b.values[k] == 0)
            continue;
        // The upper six bits hold the zeros skipped since the last value: values at k = 1 and k =
        // 5 give runs of 0 and 3. The largest run is 62, so a pair can't be mistaken for the end
        // mark 0xFE00, whose upper bits are 63.
        out.push_back(uint16_t((k - last - 1) << 10 | (b.values[k] & 0x3FF)));
        last = k;
    }
    // Written even after a value at k = 63, where block() stops without reading it; the next
    // block() call skips it as a leading mark.
    out.push_back(0xFE00);
}

inline Block random_block(std::mt19937& rng, int density_percent)
{
    Block b{};
    // A scale of 0 is left out, as block() would then take the path without quantisation for the
    // AC values.
    b.q = int(rng() % 63) + 1;
    b.values[0] = int(rng() % 1024) - 512;
    for (int k = 1; k < 64; ++k)
        if (int(rng() % 100) < density_percent)
            b.values[k] = int(rng() % 1024) - 512;
    return b;
}

// Words of a parameter stream: pairs of halfwords, low first; an odd count is padded.
inline std::vector<uint32_t> to_words(std::vector<uint16_t> halves)
{
    if (halves.size() % 2)
        halves.push_back(0xFE00);
    std::vector<uint32_t> words;
    // The padding above makes the count even, so halves[i + 1] stays in range. 0x0BFF and 0xFE00
    // become 0xFE000BFF.
    for (size_t i = 0; i < halves.size(); i += 2)
        words.push_back(uint32_t(halves[i]) | uint32_t(halves[i + 1]) << 16);
    return words;
}

// Scale words of a cosine table of the usual form (before the upload's shift by 3).
inline std::vector<uint16_t> cosine_scale_words()
{
    std::vector<uint16_t> w(64);
    for (int u = 0; u < 8; ++u)
        for (int x = 0; x < 8; ++x) {
            double c = u == 0 ? std::sqrt(0.5) : 1.0;
            double v = c * std::cos((2 * x + 1) * u * M_PI / 16) * 32767.0;
            // Negative entries keep their two's complement bits: u = 1, x = 7 gives -32137, stored
            // as 0x8277.
            w[u * 8 + x] = uint16_t(int16_t(std::lround(v)));
        }
    return w;
}

// Fill both quantiser tables and call set_scale_words before decode, since the arrays have no
// initial values. decode walks the stream, block turns halfwords into 64 samples and pixel joins
// luma and colour.
struct Decoder {
    uint8_t luma_q[64];
    uint8_t chroma_q[64];
    int32_t S[8][8]; // S[u][x], already shifted by 3
    int depth = 3;
    bool is_signed = false;
    bool bit15 = false;
    // Set by decode: 1 when the stream ends between macroblocks or the depth is below 2, 3 to 7
    // when it ends inside a macroblock.
    int stop_reason = 0;

    void set_scale_words(const std::vector<uint16_t>& words)
    {
        for (int i = 0; i < 64; ++i)
            S[i / 8][i % 8] = int16_t(words[i]) >> 3;
    }

    static int32_t sign10(uint32_t v) { return (v & 0x200) ? int32_t(v & 0x3FF) - 1024 : int32_t(v & 0x3FF); }
    static int32_t clamp_coef(int32_t v) { return std::min(16383, std::max(-16384, v)); }
    // Moves a value 8 towards zero, by the sign of its coefficient: 320 becomes 312 and -320
    // becomes -312.
    static int32_t round_bias(int32_t v, int32_t c) { return c > 0 ? v - 8 : c < 0 ? v + 8 : v; }
    static int32_t wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
    // A double holds any 32-bit integer exactly, so negative values round down without error: -1
    // gives -1, not 0.
    static int32_t floor_div(int32_t v) { return int32_t(std::floor(double(v) / 32768.0)); }
    static int32_t signed9(int32_t v)
    {
        int32_t low = v & 0x1FF;
        return low >= 256 ? low - 512 : low;
    }

    // Coefficients F[row][col] of one block, then its samples.
    void block(const std::vector<uint16_t>& p, size_t& pos, const uint8_t* Q, int32_t out[8][8])
    {
        int32_t F[64] = {};
        // This read has no bounds check, so callers must ensure pos < p.size(). The loop below
        // passes over padding and end marks left from the block before.
        uint16_t h = p[pos++];
        while (h == 0xFE00 && pos < p.size())
            h = p[pos++];
        int32_t q = h >> 10;
        int32_t c = sign10(h);
        F[0] = clamp_coef(Q[0] == 0 ? c * 32 : round_bias(c * Q[0] * 16, c));
        int k = 0;
        while (pos < p.size()) {
            h = p[pos++];
            if (h == 0xFE00)
                break;
            k += (h >> 10) + 1;
            // A run past the last coefficient ends the block, and its value is dropped.
            if (k > 63)
                break;
            c = sign10(h);
            int32_t m = Q[k] * q;
            // The shift comes before the multiplication, so low bits are lost: c = 5 with m = 32
            // gives 20 * 16 - 8 = 312, and c = -1 with m = 3 gives -1 * 16 + 8 = -8.
            int32_t v = m == 0 ? c * 32 : round_bias(((c * m) >> 3) * 16, c);
            F[k_zigzag[k]] = clamp_coef(v);
            if (k == 63)
                break;
        }
        int32_t P[8][8];
        for (int y = 0; y < 8; ++y)
            for (int v = 0; v < 8; ++v) {
                int64_t s = 0;
                for (int u = 0; u < 8; ++u)
                    s += int64_t(S[u][y]) * F[u * 8 + v];
                P[y][v] = int16_t(uint16_t(uint32_t(floor_div(wrap32(s + 0x4000)))));
            }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                int64_t s = 0;
                for (int v = 0; v < 8; ++v)
                    s += int64_t(P[y][v]) * S[v][x];
                int32_t r = floor_div(wrap32(s + 0x4000));
                // Wraps to nine bits before clamping: 200 gives 127, but 300 turns into -212 and
                // gives -128.
                out[y][x] = std::min(127, std::max(-128, signed9(r)));
            }
    }

    static int32_t to_byte(int32_t v) { return std::min(127, std::max(-128, signed9(v))) + 128; }

    void pixel(std::vector<uint8_t>& out, int32_t Y, int32_t cr, int32_t cb) const
    {
        int32_t R = to_byte(Y + ((cr * 359 + 128) >> 8));
        // Both products lose low bits before the sum: cb = 1 gives -96 rather than -88, cr = 1
        // gives -184 rather than -183.
        int32_t G = to_byte(Y + ((((cb * -88) & ~31) + ((cr * -183) & ~7) + 128) >> 8));
        int32_t B = to_byte(Y + ((cb * 454 + 128) >> 8));
        if (depth == 3) {
            // Rounds to five bits; 252 and above would give 32, hence the limit of 31.
            auto c5 = [](int32_t c) { return std::min((c + 4) >> 3, 31); };
            uint32_t w = uint32_t(c5(R) | c5(G) << 5 | c5(B) << 10);
            if (is_signed)
                w ^= 0x4210;
            if (bit15)
                w |= 0x8000;
            out.push_back(uint8_t(w));
            out.push_back(uint8_t(w >> 8));
            return;
        }
        uint8_t x = is_signed ? 0x80 : 0;
        out.push_back(uint8_t(R) ^ x);
        out.push_back(uint8_t(G) ^ x);
        out.push_back(uint8_t(B) ^ x);
    }

    std::vector<uint8_t> decode(const std::vector<uint16_t>& p)
    {
        std::vector<uint8_t> out;
        size_t pos = 0;
        stop_reason = 1;
        if (depth < 2) {
            int32_t b[8][8];
            while (pos < p.size()) {
                block(p, pos, luma_q, b);
                for (int i = 0; i < 64; ++i)
                    out.push_back(uint8_t(is_signed ? b[i / 8][i % 8] : b[i / 8][i % 8] + 128));
            }
            return out;
        }
        while (pos < p.size()) {
            int32_t b[6][8][8];
            for (int i = 0; i < 6; ++i) {
                block(p, pos, i < 2 ? chroma_q : luma_q, b[i]);
                // Another block() call would read past the end, and a partial macroblock yields no
                // pixels. Running out after the first block gives 3, after the fifth 7.
                if (i < 5 && pos >= p.size()) {
                    stop_reason = 3 + i;
                    return out;
                }
            }
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // Blocks 2 to 5 are the luma quarters in row order: x = 9, y = 3 takes block
                    // 3, sample [3][1], and colour sample [1][4].
                    int which = 2 + (y >= 8 ? 2 : 0) + (x >= 8 ? 1 : 0);
                    pixel(out, b[which][y % 8][x % 8], b[0][y / 2][x / 2], b[1][y / 2][x / 2]);
                }
        }
        return out;
    }
};

} // namespace mdec_ref
