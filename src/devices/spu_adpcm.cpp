// ADPCM block decoding and the Gaussian interpolation table.
#include "devices/spu_internal.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spu {

namespace {

// Prediction filters 0-4 (in 1/64 units); header bytes above 0x4F use none.
constexpr int32_t FILTER_F0[5] = {0, 60, 115, 98, 122};
constexpr int32_t FILTER_F1[5] = {0, 0, -52, -55, -60};
constexpr uint8_t MAX_FILTERED_HEADER = 0x4F;
constexpr int MAX_SHIFT = 12;
constexpr int HEADER_BYTES = 2;

// A clamp for values that are nearly always in range: one well-predicted branch.
inline int32_t saturate16(int32_t v)
{
    if (static_cast<uint32_t>(v - INT16_MIN) > static_cast<uint32_t>(INT16_MAX - INT16_MIN))
        v = v < 0 ? INT16_MIN : INT16_MAX;
    return v;
}

}  // namespace

// The console's interpolation table, 512 signed entries.
constexpr int16_t gauss_table[512] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5,
    5, 6, 7, 7, 8, 9, 9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 21, 22, 24, 25, 27, 28, 30,
    32, 33, 35, 37, 39, 41, 44, 46, 48, 51, 53, 56,
    58, 61, 64, 67, 70, 73, 77, 80, 84, 87, 91, 95,
    99, 103, 107, 111, 116, 120, 125, 130, 135, 140, 145, 150,
    156, 161, 167, 173, 179, 186, 192, 199, 205, 212, 219, 227,
    234, 242, 250, 257, 266, 274, 283, 291, 300, 309, 319, 328,
    338, 348, 358, 369, 379, 390, 401, 412, 424, 436, 448, 460,
    473, 485, 498, 512, 525, 539, 553, 567, 582, 597, 612, 627,
    643, 659, 675, 692, 708, 726, 743, 761, 779, 797, 816, 835,
    854, 874, 894, 914, 935, 956, 977, 999, 1020, 1043, 1066, 1089,
    1112, 1136, 1160, 1184, 1209, 1234, 1260, 1286, 1312, 1339, 1366, 1394,
    1422, 1450, 1479, 1508, 1537, 1567, 1598, 1628, 1660, 1691, 1723, 1756,
    1789, 1822, 1856, 1890, 1924, 1959, 1995, 2031, 2067, 2104, 2141, 2179,
    2217, 2256, 2295, 2334, 2374, 2415, 2456, 2497, 2539, 2582, 2624, 2668,
    2712, 2756, 2801, 2846, 2892, 2938, 2985, 3032, 3079, 3128, 3176, 3225,
    3275, 3325, 3376, 3427, 3479, 3531, 3584, 3637, 3691, 3745, 3799, 3855,
    3910, 3967, 4023, 4081, 4138, 4197, 4255, 4315, 4374, 4435, 4495, 4557,
    4619, 4681, 4744, 4807, 4871, 4935, 5000, 5065, 5131, 5197, 5264, 5332,
    5399, 5468, 5536, 5606, 5676, 5746, 5817, 5888, 5959, 6032, 6104, 6177,
    6251, 6325, 6400, 6475, 6550, 6626, 6702, 6779, 6856, 6934, 7012, 7091,
    7170, 7249, 7329, 7409, 7490, 7571, 7653, 7735, 7817, 7900, 7983, 8066,
    8150, 8234, 8319, 8404, 8489, 8575, 8661, 8748, 8834, 8922, 9009, 9097,
    9185, 9273, 9362, 9451, 9541, 9630, 9720, 9811, 9901, 9992, 10083, 10174,
    10266, 10358, 10450, 10542, 10635, 10727, 10820, 10913, 11007, 11100, 11194, 11288,
    11382, 11476, 11571, 11665, 11760, 11855, 11950, 12045, 12140, 12236, 12331, 12427,
    12522, 12618, 12714, 12809, 12905, 13001, 13097, 13193, 13289, 13385, 13481, 13577,
    13673, 13769, 13865, 13961, 14056, 14152, 14248, 14343, 14439, 14534, 14630, 14725,
    14820, 14915, 15010, 15104, 15199, 15293, 15387, 15481, 15575, 15669, 15762, 15855,
    15948, 16041, 16133, 16226, 16317, 16409, 16500, 16592, 16682, 16773, 16863, 16953,
    17042, 17131, 17220, 17308, 17396, 17484, 17571, 17658, 17744, 17830, 17916, 18001,
    18086, 18170, 18254, 18337, 18420, 18502, 18584, 18665, 18746, 18826, 18905, 18985,
    19063, 19141, 19219, 19295, 19372, 19447, 19522, 19597, 19671, 19744, 19816, 19888,
    19959, 20030, 20100, 20169, 20238, 20306, 20373, 20439, 20505, 20570, 20634, 20698,
    20760, 20822, 20884, 20944, 21004, 21063, 21121, 21178, 21235, 21290, 21345, 21399,
    21452, 21505, 21556, 21607, 21657, 21706, 21754, 21801, 21848, 21893, 21938, 21982,
    22025, 22066, 22107, 22148, 22187, 22225, 22262, 22299, 22334, 22369, 22402, 22435,
    22467, 22498, 22527, 22556, 22584, 22611, 22637, 22662, 22686, 22709, 22731, 22752,
    22772, 22791, 22809, 22826, 22842, 22857, 22872, 22885, 22897, 22908, 22918, 22927,
    22935, 22942, 22948, 22953, 22957, 22960, 22962, 22963,
};

namespace {

constexpr GaussWeights make_weights()
{
    GaussWeights g{};
    for (int k = 0; k < 256; ++k) {
        g.w[k][0] = gauss_table[255 - k];
        g.w[k][1] = gauss_table[511 - k];
        g.w[k][2] = gauss_table[256 + k];
        g.w[k][3] = gauss_table[k];
    }
    return g;
}

}  // namespace

constexpr GaussWeights gauss_weights = make_weights();

namespace {

// A block's nibbles as samples before prediction: at the top of a 32-bit word, one
// arithmetic shift sign-extends a nibble, puts it at the top of a 16-bit sample and
// applies the block's shift. data is the block's sample bytes (after its header).
inline void unpack_nibbles(const uint8_t* data, int nibble_shift, int32_t* x)
{
#if defined(__SSE2__)
    // Whole 16-byte loads would pass the end of sound RAM for its last block: the
    // 14 bytes come as 8 + 8 overlapping ones.
    const __m128i lo8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data));
    const __m128i hi8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + 6));
    const __m128i bytes = _mm_unpacklo_epi64(lo8, _mm_srli_epi64(hi8, 16));  // bytes 0-13, then 2 spare
    const __m128i low_nibbles = _mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi8(0x0F)), 4);
    const __m128i high_nibbles = _mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xF0)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i count = _mm_cvtsi32_si128(nibble_shift);
    // Each nibble at the top of a byte, in sample order, then that byte at the top of a word.
    const __m128i first16 = _mm_unpacklo_epi8(low_nibbles, high_nibbles);   // samples 0-15
    const __m128i last16 = _mm_unpackhi_epi8(low_nibbles, high_nibbles);    // samples 16-31
    const __m128i halves[4] = {_mm_unpacklo_epi8(zero, first16), _mm_unpackhi_epi8(zero, first16),
                               _mm_unpacklo_epi8(zero, last16), _mm_unpackhi_epi8(zero, last16)};
    for (int h = 0; h < 4; ++h) {
        const __m128i a = _mm_sra_epi32(_mm_unpacklo_epi16(zero, halves[h]), count);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x + 8 * h), a);
        if (h < 3) {
            const __m128i b = _mm_sra_epi32(_mm_unpackhi_epi16(zero, halves[h]), count);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(x + 8 * h + 4), b);
        }
    }
#else
    for (int b = 0; b < BLOCK_SAMPLES / 2; ++b) {
        const uint32_t byte = data[b];
        x[2 * b] = static_cast<int32_t>(byte << 28) >> nibble_shift;
        x[2 * b + 1] = static_cast<int32_t>((byte & 0xF0) << 24) >> nibble_shift;
    }
#endif
}

// The fast decoders run the same recurrence as decode_samples_plain on the assumption
// that no sample saturates (checked afterwards; a block where one does takes the
// step-by-step path). A sample is then x + p, where p, the prediction, is the only
// term that waits on the previous sample: a chain of dependent steps per block. The
// chains below step one sample at a time, so that two blocks' chains can run
// interleaved and overlap.

// Filters 2-4: the next prediction is (f0 * p + f0 * x + f1 * s2 + 32) >> 6, where
// only the f0 * p term waits; f0 is split as 64 * A + B, the 64 * A * p part passing
// the shift whole.
template <int FILTER, int32_t A>
struct CarriedChain {
    static constexpr int32_t F0 = FILTER_F0[FILTER];
    static constexpr int32_t F1 = FILTER_F1[FILTER];
    static constexpr int32_t B = F0 - 64 * A;
    static constexpr int32_t MAG = B < 0 ? -B : B;
    const int32_t* xs;
    int32_t preds[BLOCK_SAMPLES];
    int32_t p;
    int32_t prev;  // sample k - 1

    void start(const int32_t* x, int32_t s1, int32_t s2)
    {
        xs = x;
        prev = s1;
        p = (s1 * F0 + s2 * F1 + 32) >> 6;
    }

    void step(int k)
    {
        preds[k] = p;
        int32_t rest = xs[k] * F0 + prev * F1 + 32;
        if constexpr (F1 != 0) prev = xs[k] + p;
        int32_t bp = p;
#if defined(__GNUC__) && defined(__x86_64__)
        // Plain one-cycle steps: a scaled or three-operand lea, which the compiler
        // prefers, takes two.
        if constexpr (MAG != 0 && (MAG & (MAG - 1)) == 0)
            asm("shll %1, %0" : "+r"(bp) : "i"(__builtin_ctz(MAG)));
        else
            bp *= MAG;
        asm("" : "+r"(bp), "+r"(rest));
#else
        bp *= MAG;
#endif
        p = A * p + ((B < 0 ? rest - bp : rest + bp) >> 6);
    }

    int32_t prediction(int k) const { return preds[k]; }
};

// Filter 1 (60/64 of the previous sample). The chain carries q = 60 * p + rest, the
// value before the shift, whose next value is 60 * (q >> 6) + rest' = h - h / 16 + rest'
// with h = q & ~63: three one-cycle steps deep, where the shift, a multiply and the add
// take four or five, and few enough instructions for two chains side by side.
struct Filter1Chain {
    static_assert(FILTER_F0[1] == 60 && FILTER_F1[1] == 0, "filter 1 is 60/64 of the previous sample");
    int32_t rests[BLOCK_SAMPLES];
    int32_t qs[BLOCK_SAMPLES];
    int32_t q;

    void start(const int32_t* x, int32_t s1, int32_t)
    {
        // Everything off the chain is done for the whole block at once.
        for (int k = 0; k < BLOCK_SAMPLES; ++k) rests[k] = x[k] * 60 + 32;
#if defined(__GNUC__)
        // The chain adds them from memory, one at a time.
        asm("" : : "r"(rests) : "memory");
#endif
        q = s1 * 60 + 32;
    }

    void step(int k)
    {
        qs[k] = q;
        int32_t high = q & ~63;
        int32_t sixteenth = high >> 4;
        high += rests[k];
#if defined(__GNUC__) && defined(__x86_64__)
        // Keeps the subtraction last, off the longer path.
        asm("" : "+r"(high), "+r"(sixteenth));
#endif
        q = high - sixteenth;
    }

    int32_t prediction(int k) const { return qs[k] >> 6; }
};

// The samples x + p, and the history; false when one is out of range (out then not valid).
template <class Chain>
bool finish_chain(const Chain& c, const int32_t* xs, int32_t& s1, int32_t& s2, int16_t* out)
{
    // In range exactly when no bit above 15 is set after the offset.
    int32_t outside = 0;
    for (int k = 0; k < BLOCK_SAMPLES; ++k) {
        const int32_t sample = xs[k] + c.prediction(k);
        outside |= sample - INT16_MIN;
        out[k] = static_cast<int16_t>(sample);
    }
    if (outside & ~0xFFFF) return false;
    s1 = out[BLOCK_SAMPLES - 1];
    s2 = out[BLOCK_SAMPLES - 2];
    return true;
}

// One block the fast way, or two blocks with their chains interleaved.
struct FastBlock {
    const uint8_t* block;
    int32_t* s1;
    int32_t* s2;
    int16_t* out;
};

int nibble_shift_of(uint8_t header) { return 16 + std::min(header & 0x0F, MAX_SHIFT); }

template <class Chain>
bool decode_one(const FastBlock& b)
{
    int32_t xs[BLOCK_SAMPLES];
    unpack_nibbles(b.block + HEADER_BYTES, nibble_shift_of(b.block[0]), xs);
    Chain c;
    c.start(xs, *b.s1, *b.s2);
#pragma GCC unroll 28
    for (int k = 0; k < BLOCK_SAMPLES; ++k) c.step(k);
    return finish_chain(c, xs, *b.s1, *b.s2, b.out);
}

// Each result says whether that block came out whole.
template <class ChainA, class ChainB>
void decode_two(const FastBlock& a, const FastBlock& b, bool& done_a, bool& done_b)
{
    int32_t xa[BLOCK_SAMPLES];
    int32_t xb[BLOCK_SAMPLES];
    unpack_nibbles(a.block + HEADER_BYTES, nibble_shift_of(a.block[0]), xa);
    unpack_nibbles(b.block + HEADER_BYTES, nibble_shift_of(b.block[0]), xb);
    ChainA ca;
    ChainB cb;
    ca.start(xa, *a.s1, *a.s2);
    cb.start(xb, *b.s1, *b.s2);
#pragma GCC unroll 28
    for (int k = 0; k < BLOCK_SAMPLES; ++k) {
        ca.step(k);
        cb.step(k);
    }
    done_a = finish_chain(ca, xa, *a.s1, *a.s2, a.out);
    done_b = finish_chain(cb, xb, *b.s1, *b.s2, b.out);
}

// No prediction: every sample is its nibble (which cannot saturate).
void decode_unfiltered(const uint8_t* data, int nibble_shift, int32_t& s1, int32_t& s2, int16_t* out)
{
    int32_t xs[BLOCK_SAMPLES];
    unpack_nibbles(data, nibble_shift, xs);
    for (int k = 0; k < BLOCK_SAMPLES; ++k) out[k] = static_cast<int16_t>(xs[k]);
    s1 = out[BLOCK_SAMPLES - 1];
    s2 = out[BLOCK_SAMPLES - 2];
}

}  // namespace

void decode_samples_plain(const uint8_t* block, int32_t& s1, int32_t& s2, int16_t* out)
{
    const uint8_t header = block[0];
    const int filter = header >> 4;
    const bool filtered = header <= MAX_FILTERED_HEADER;
    const int32_t f0 = filtered ? FILTER_F0[filter] : 0;
    const int32_t f1 = filtered ? FILTER_F1[filter] : 0;
    const int shift = std::min(header & 0x0F, MAX_SHIFT);

    const int nibble_shift = 16 + shift;
    auto decode = [&](uint32_t nibble_at_top) {
        const int32_t scaled = static_cast<int32_t>(nibble_at_top) >> nibble_shift;
        const int32_t sample = saturate16(scaled + ((s1 * f0 + s2 * f1 + 32) >> 6));
        s2 = s1;
        s1 = sample;
        return static_cast<int16_t>(sample);
    };
    for (int b = 0; b < BLOCK_SAMPLES / 2; ++b) {
        const uint32_t byte = block[HEADER_BYTES + b];
        out[2 * b] = decode(byte << 28);
        out[2 * b + 1] = decode((byte & 0xF0) << 24);
    }
}

namespace {

// The filter a header selects; 0 for the headers without prediction.
int filter_of(uint8_t header) { return header <= MAX_FILTERED_HEADER ? header >> 4 : 0; }

template <int F>
using ChainOf = std::conditional_t<F == 1, Filter1Chain, CarriedChain<F, 0>>;

using OneDecode = bool (*)(const FastBlock&);
constexpr OneDecode ONE_DECODES[5] = {nullptr, decode_one<ChainOf<1>>, decode_one<ChainOf<2>>,
                                      decode_one<ChainOf<3>>, decode_one<ChainOf<4>>};

template <int FA, int FB>
void decode_two_of(const FastBlock& a, const FastBlock& b, bool& done_a, bool& done_b)
{
    decode_two<ChainOf<FA>, ChainOf<FB>>(a, b, done_a, done_b);
}

using TwoDecode = void (*)(const FastBlock&, const FastBlock&, bool&, bool&);
// Indexed by the two filters less one.
constexpr TwoDecode TWO_DECODES[4][4] = {
    {decode_two_of<1, 1>, decode_two_of<1, 2>, decode_two_of<1, 3>, decode_two_of<1, 4>},
    {decode_two_of<2, 1>, decode_two_of<2, 2>, decode_two_of<2, 3>, decode_two_of<2, 4>},
    {decode_two_of<3, 1>, decode_two_of<3, 2>, decode_two_of<3, 3>, decode_two_of<3, 4>},
    {decode_two_of<4, 1>, decode_two_of<4, 2>, decode_two_of<4, 3>, decode_two_of<4, 4>},
};

void shift_window(SpuVoice& v)
{
    std::copy(v.window + BLOCK_SAMPLES, v.window + BLOCK_SAMPLES + TAIL_SAMPLES, v.window);
}

}  // namespace

void decode_samples(const uint8_t* block, int32_t& s1, int32_t& s2, int16_t* out)
{
    const int filter = filter_of(block[0]);
    if (filter == 0) {
        decode_unfiltered(block + HEADER_BYTES, nibble_shift_of(block[0]), s1, s2, out);
        return;
    }
    // A block with a saturated sample takes the step-by-step path.
    if (!ONE_DECODES[filter]({block, &s1, &s2, out})) decode_samples_plain(block, s1, s2, out);
}

void decode_samples_pair(const uint8_t* block_a, int32_t& s1_a, int32_t& s2_a, int16_t* out_a,
                         const uint8_t* block_b, int32_t& s1_b, int32_t& s2_b, int16_t* out_b)
{
    const int fa = filter_of(block_a[0]);
    const int fb = filter_of(block_b[0]);
    if (fa == 0 || fb == 0) {
        decode_samples(block_a, s1_a, s2_a, out_a);
        decode_samples(block_b, s1_b, s2_b, out_b);
        return;
    }
    bool done_a = false;
    bool done_b = false;
    TWO_DECODES[fa - 1][fb - 1]({block_a, &s1_a, &s2_a, out_a}, {block_b, &s1_b, &s2_b, out_b}, done_a, done_b);
    if (!done_a) decode_samples_plain(block_a, s1_a, s2_a, out_a);
    if (!done_b) decode_samples_plain(block_b, s1_b, s2_b, out_b);
}

void decode_block(SpuVoice& v, const uint8_t* block)
{
    shift_window(v);
    int32_t s1 = v.s1;
    int32_t s2 = v.s2;
    decode_samples(block, s1, s2, decoded(v));
    v.s1 = static_cast<int16_t>(s1);
    v.s2 = static_cast<int16_t>(s2);
}

void decode_block_pair(SpuVoice& a, const uint8_t* block_a, SpuVoice& b, const uint8_t* block_b)
{
    shift_window(a);
    shift_window(b);
    int32_t s1_a = a.s1, s2_a = a.s2, s1_b = b.s1, s2_b = b.s2;
    decode_samples_pair(block_a, s1_a, s2_a, decoded(a), block_b, s1_b, s2_b, decoded(b));
    a.s1 = static_cast<int16_t>(s1_a);
    a.s2 = static_cast<int16_t>(s2_a);
    b.s1 = static_cast<int16_t>(s1_b);
    b.s2 = static_cast<int16_t>(s2_b);
}

}  // namespace spu
