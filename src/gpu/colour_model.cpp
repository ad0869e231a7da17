/*
 * Builds and serves a 32768-entry table that turns a 15-bit colour into 8-bit RGB as a chosen
 * screen would show it. color_lut_create picks between plain bit expansion and a screen model. The
 * model path decodes each channel with a power curve, converts between primaries through XYZ,
 * lifts the black level and encodes for output. That arithmetic runs once at creation, so
 * color_lut_map555 is a single lookup per pixel. The caller owns the table and releases it with
 * color_lut_destroy.
 */
#include "gpu/gpu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

constexpr int COLOUR_ENTRIES = 32768;

// Indexed by the 15-bit pixel itself: red in bits 0-4, green in 5-9, blue in 10-14. passthrough
// stays 0 from calloc unless fill_passthrough sets it.
struct ColorLut {
    uint8_t rgb[COLOUR_ENTRIES][3];
    uint8_t passthrough;
};

namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;

struct Chromaticities {
    double rx, ry, gx, gy, bx, by, wx, wy;
};

// All the colour sets here share one white point, so conversion between them keeps white neutral
// and needs no white adaptation.
constexpr Chromaticities kSrgb = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329};
constexpr Chromaticities kDisplayP3 = {0.68, 0.32, 0.265, 0.69, 0.15, 0.06, 0.3127, 0.329};

// peak_scale multiplies decoded linear light; black_level is the linear light left at black. Both
// act before the sRGB encoding.
struct ScreenModel {
    Chromaticities primaries;
    double peak_scale;
    double black_level;
};

constexpr ScreenModel kCrt = {{0.63, 0.34, 0.31, 0.595, 0.155, 0.07, 0.3127, 0.329}, 0.92, 0.004};
constexpr ScreenModel kComposite = {{0.63, 0.34, 0.31, 0.595, 0.155, 0.07, 0.3127, 0.329}, 0.90, 0.012};
constexpr ScreenModel kTrinitron = {{0.625, 0.34, 0.28, 0.595, 0.155, 0.07, 0.3127, 0.329}, 0.95, 0.002};

constexpr double BASE_EXPONENT = 2.4;
constexpr double GAMMA_RANGE = 0.4;
constexpr double COMPOSITE_DEFAULT_EXPONENT = 2.5;
constexpr double TRINITRON_EXPONENT = 2.35;

struct ScreenName {
    const char* name;
    int kind;
};
constexpr ScreenName kScreenNames[] = {
    {"raw", SCREEN_RAW}, {"crt", SCREEN_CRT}, {"composite", SCREEN_COMPOSITE}, {"trinitron", SCREEN_TRINITRON}};

// The crt model keeps 2.4 + 0.4 x amount even for the negative default (giving 2.0).
double decoding_exponent(int kind, double gamma_amount)
{
    switch (kind) {
    case SCREEN_CRT:
        // Amounts above 1 are capped, so the exponent tops out at 2.4 + 0.4 = 2.8.
        return BASE_EXPONENT + GAMMA_RANGE * std::min(gamma_amount, 1.0);
    case SCREEN_COMPOSITE:
        return gamma_amount < 0 ? COMPOSITE_DEFAULT_EXPONENT : BASE_EXPONENT + GAMMA_RANGE * std::min(gamma_amount, 1.0);
    default:
        return TRINITRON_EXPONENT;
    }
}

const ScreenModel& model_of(int kind)
{
    switch (kind) {
    case SCREEN_CRT: return kCrt;
    case SCREEN_COMPOSITE: return kComposite;
    default: return kTrinitron;
    }
}

Mat3 inverse(const Mat3& m)
{
    Mat3 adj;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // The cyclic indices give each cofactor its sign and the transposition at once, so no
            // separate sign step is needed. The matrix must be non-singular, as the determinant is
            // a divisor.
            int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            adj[r][c] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
        }
    double det = m[0][0] * adj[0][0] + m[0][1] * adj[1][0] + m[0][2] * adj[2][0];
    for (auto& row : adj)
        for (double& v : row)
            v /= det;
    return adj;
}

// Returns a x b, so applied to a colour b acts first.
Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                out[r][c] += a[r][k] * b[k][c];
    return out;
}

// Columns start as each primary's XYZ at Y = 1, then are scaled so that RGB (1, 1, 1) lands on the
// white point.
Mat3 rgb_to_xyz(const Chromaticities& ch)
{
    const double xs[3] = {ch.rx, ch.gx, ch.bx}, ys[3] = {ch.ry, ch.gy, ch.by};
    Mat3 p;
    for (int j = 0; j < 3; ++j) {
        p[0][j] = xs[j] / ys[j];
        p[1][j] = 1.0;
        p[2][j] = (1.0 - xs[j] - ys[j]) / ys[j];
    }
    const double white[3] = {ch.wx / ch.wy, 1.0, (1.0 - ch.wx - ch.wy) / ch.wy};
    // Must be taken before the loop below rescales p in place.
    Mat3 inv = inverse(p);
    for (int j = 0; j < 3; ++j) {
        double s = inv[j][0] * white[0] + inv[j][1] * white[1] + inv[j][2] * white[2];
        for (int i = 0; i < 3; ++i)
            p[i][j] *= s;
    }
    return p;
}

double srgb_encode(double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

// Rounds to nearest; 1.0 gives 255.5, which truncates to 255.
uint8_t to_byte(double v) { return v < 0 ? 0 : static_cast<uint8_t>(std::min(1.0, v) * 255.0 + 0.5); }

// Repeats the top bits in the low ones so the full range is reached: 31 gives 248 | 7 = 255, 16
// gives 128 | 4 = 132. Expects c in 0-31.
uint8_t expand5(unsigned c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); }

void fill_passthrough(ColorLut* lut)
{
    lut->passthrough = 1;
    for (unsigned i = 0; i < COLOUR_ENTRIES; ++i) {
        lut->rgb[i][0] = expand5(i & 31);
        lut->rgb[i][1] = expand5((i >> 5) & 31);
        lut->rgb[i][2] = expand5((i >> 10) & 31);
    }
}

void fill_model(ColorLut* lut, const ColorLutParams& params)
{
    const ScreenModel& model = model_of(params.kind);
    const Chromaticities& out_space = params.p3_output == 1 ? kDisplayP3 : kSrgb;
    // Screen RGB to XYZ first, then XYZ to output RGB.
    Mat3 m = multiply(inverse(rgb_to_xyz(out_space)), rgb_to_xyz(model.primaries));
    double exponent = decoding_exponent(params.kind, params.gamma_amount);
    for (unsigned i = 0; i < COLOUR_ENTRIES; ++i) {
        double in[3] = {(i & 31) / 31.0, ((i >> 5) & 31) / 31.0, (i >> 10) / 31.0};
        for (double& c : in)
            c = std::min(1.0, std::pow(c, exponent) * model.peak_scale);
        for (int ch = 0; ch < 3; ++ch) {
            double v = m[ch][0] * in[0] + m[ch][1] * in[1] + m[ch][2] * in[2];
            // Clamping drops colours outside the output gamut before the black lift. With the crt
            // model entry 0 becomes 0.004, which encodes to 13 rather than 0.
            v = std::clamp(v, 0.0, 1.0) * (1.0 - model.black_level) + model.black_level;
            lut->rgb[i][ch] = to_byte(srgb_encode(v));
        }
    }
}

} // namespace

// The match is exact and case-sensitive; on failure *kind is left untouched.
bool screen_kind_from_name(const char* name, int* kind)
{
    if (!name)
        return false;
    for (const ScreenName& s : kScreenNames)
        if (std::strcmp(name, s.name) == 0) {
            *kind = s.kind;
            return true;
        }
    return false;
}

ColorLut* color_lut_create(const ColorLutParams* params)
{
    auto* lut = static_cast<ColorLut*>(std::calloc(1, sizeof(ColorLut)));
    if (!lut)
        return nullptr;
    // Null parameters mean passthrough too. Kinds that model_of doesn't list take the trinitron
    // model.
    if (!params || params->kind == SCREEN_RAW)
        fill_passthrough(lut);
    else
        fill_model(lut, *params);
    return lut;
}

void color_lut_destroy(ColorLut* table) { std::free(table); }

int color_lut_is_passthrough(const ColorLut* table) { return table ? table->passthrough : 0; }

void color_lut_map555(const ColorLut* table, unsigned pixel, uint8_t* r, uint8_t* g, uint8_t* b)
{
    // The mask drops bit 15, so 0x801F and 0x001F both read entry 31. The table must not be null.
    const uint8_t* e = table->rgb[pixel & 0x7FFF];
    *r = e[0];
    *g = e[1];
    *b = e[2];
}
