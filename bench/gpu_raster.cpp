// Software rasteriser: one heavy synthetic frame through GP0 (3,000 shaded textured triangles of
// 16-64 pixels and 500 16 x 16 sprites over a 320 x 240 framebuffer), at scale 1 and scale 4;
// and a frame of real-world mix (many small primitives of every kind, a few large ones).
#include "gpu/gpu.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Builds a fixed pseudo-random frame as GP0 words and times how fast it can be drawn again and
// again. One route feeds the words to gpu_write_gp0; the other decodes them beforehand into
// backend calls, so that command parsing drops out of the figure. Both start with setup_frame,
// which resets the GPU, sets the scale and loads the texture, palette and drawing environment the
// primitives rely on. frame_words and decode_frame share an unmarked layout of 7 leading words, 9
// per triangle and 3 per sprite, so they must change together.
constexpr int TRIANGLES = 3000;
constexpr int SPRITES = 500;
constexpr int SCREEN_W = 320, SCREEN_H = 240;

struct Lcg {
    uint32_t state = 12345;
    uint32_t next(uint32_t range)
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat with short periods in a generator modulo 2^32. The
        // result is 0 to range - 1, so range must not be zero; at most 24 bits are left, just
        // enough for the 0x1000000 used for colours.
        return (state >> 8) % range;
    }
};

// Packs y above x, both as 16-bit two's complement: vertex(0, 480) gives 0x01E00000. The masks
// stop a negative x from spilling into y.
uint32_t vertex(int x, int y) { return static_cast<uint32_t>(y & 0xFFFF) << 16 | static_cast<uint32_t>(x & 0xFFFF); }

// A 64 x 64 4-bit texture at VRAM (512, 0) and its CLUT at (0, 480).
std::vector<uint32_t> texture_upload(Lcg& rng)
{
    // The size counts 16-bit VRAM units: 16 across hold 64 texels of 4 bits. The 512 words that
    // follow must match 16 x 64 halfwords exactly, or GP0 would take later commands as pixels.
    std::vector<uint32_t> w = {0xA0000000, vertex(512, 0), 64u << 16 | 16};
    for (int i = 0; i < 16 * 64 / 2; ++i)
        w.push_back(rng.next(0x10000) | rng.next(0x10000) << 16);
    w.insert(w.end(), {0xA0000000, vertex(0, 480), 1u << 16 | 16});
    // Adding 1 keeps the entries in 1 to 0x7FFF. An entry of 0 would be a transparent texel on
    // this GPU, and its pixel would be skipped instead of drawn.
    for (int i = 0; i < 8; ++i)
        w.push_back((rng.next(0x7FFF) + 1) | (rng.next(0x7FFF) + 1) << 16);
    return w;
}

std::vector<uint32_t> frame_words(Lcg& rng)
{
    // The CLUT attribute holds y from bit 6 and x / 16 below it, so (0, 480) becomes 0x7800,
    // placed in the upper half of a texture word.
    const uint32_t clut = (480u << 6) << 16;
    const uint32_t page = 0x0008u << 16;  // page x 8, 4-bit
    // Four environment words (inclusive drawing area 0,0 to 319,239, zero offset, texture page),
    // then a three-word black fill. setup_frame sends the first four by index and decode_frame
    // skips all seven.
    std::vector<uint32_t> w = {0xE3000000, 0xE4000000 | (SCREEN_H - 1) << 10 | (SCREEN_W - 1), 0xE5000000,
                               0xE1000008, 0x02000000, vertex(0, 0), static_cast<uint32_t>(SCREEN_H) << 16 | SCREEN_W};
    for (int i = 0; i < TRIANGLES; ++i) {
        // Right triangles with legs of 6-11 pixels: 18-60 pixels each.
        int x = static_cast<int>(rng.next(SCREEN_W - 12)), y = static_cast<int>(rng.next(SCREEN_H - 12));
        // Legs of at most 11 from x of at most 307 end at 318, and u of at most 47 reaches 58, so
        // nothing is clipped and sampling stays inside the 64-texel texture.
        int a = 6 + static_cast<int>(rng.next(6)), b = 6 + static_cast<int>(rng.next(6));
        uint32_t u = rng.next(48), v = rng.next(48);
        w.insert(w.end(), {0x34000000 | rng.next(0x1000000), vertex(x, y), clut | v << 8 | u,
                           rng.next(0x1000000), vertex(x + a, y), page | v << 8 | (u + a),
                           rng.next(0x1000000), vertex(x, y + b), clut | (v + b) << 8 | u});
    }
    for (int i = 0; i < SPRITES; ++i) {
        int x = static_cast<int>(rng.next(SCREEN_W - 16)), y = static_cast<int>(rng.next(SCREEN_H - 16));
        // A sprite word carries a CLUT but no page, so it samples the page already selected. The
        // colour 0x808080 leaves texels unchanged.
        w.insert(w.end(), {0x7C808080, vertex(x, y), clut | rng.next(48) << 8 | rng.next(48)});
    }
    return w;
}

// The same frame as backend calls, with the per-primitive state the primitive executor sets.
struct FrameDraw {
    // When true, only element 0 of the coordinate arrays is filled; the rest stay zero.
    bool sprite;
    int x[3], y[3], u[3], v[3];
    uint32_t c[3];
};

// Reads by position without checking opcodes, so it accepts the output of frame_words and not that
// of mix_frame_words.
std::vector<FrameDraw> decode_frame(const std::vector<uint32_t>& words)
{
    std::vector<FrameDraw> out;
    size_t i = 7;  // after the environment and the clear
    for (int t = 0; t < TRIANGLES; ++t, i += 9) {
        FrameDraw d{};
        for (int k = 0; k < 3; ++k) {
            uint32_t colour = words[i + 3 * k], pos = words[i + 3 * k + 1], tex = words[i + 3 * k + 2];
            // The first colour word has the command in its top byte, which the mask removes.
            d.c[k] = colour & 0xFFFFFF;
            d.x[k] = static_cast<int16_t>(pos & 0xFFFF);
            d.y[k] = static_cast<int16_t>(pos >> 16);
            d.u[k] = tex & 0xFF;
            d.v[k] = (tex >> 8) & 0xFF;
        }
        out.push_back(d);
    }
    // The index carries on from the triangles: sprites start at 7 + 9 * 3000 = 27007 and end at
    // 28507, the length of the list.
    for (int s = 0; s < SPRITES; ++s, i += 3) {
        FrameDraw d{};
        d.sprite = true;
        d.x[0] = static_cast<int16_t>(words[i + 1] & 0xFFFF);
        d.y[0] = static_cast<int16_t>(words[i + 1] >> 16);
        d.u[0] = words[i + 2] & 0xFF;
        d.v[0] = (words[i + 2] >> 8) & 0xFF;
        out.push_back(d);
    }
    return out;
}

// The first benchmark argument is the scale. Texture and frame draw from one generator in this
// order, so changing the texture size also changes the frame.
void setup_frame(benchmark::State& state, std::vector<uint32_t>* words)
{
    gpu_init();
    gr_set_scale(static_cast<int>(state.range(0)));
    Lcg rng;
    for (uint32_t word : texture_upload(rng))
        gpu_write_gp0(word);
    *words = frame_words(rng);
    for (int i = 0; i < 4; ++i)  // the environment words
        gpu_write_gp0((*words)[i]);
}

void report(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    gr_set_scale(1);
}

// The rasteriser alone: backend calls as the primitive executor makes them.
void BM_HeavyFrameRasteriser(benchmark::State& state)
{
    std::vector<uint32_t> words;
    setup_frame(state, &words);
    const std::vector<FrameDraw> draws = decode_frame(words);
    // The same CLUT row and page that frame_words packs into its texture words; decode_frame drops
    // them, so they must be kept equal by hand.
    const uint16_t clut_y = 480, page = 0x0008;
    for (auto _ : state) {
        gr_fill_rect(0, 0, SCREEN_W, SCREEN_H, 0);
        for (const FrameDraw& d : draws) {
            gr_set_semi_transparency(0, 0);
            if (d.sprite) {
                gr_set_color_modulation(0x80, 0x80, 0x80, 0);
                gr_draw_textured_rect(d.x[0], d.y[0], 16, 16, d.u[0], d.v[0], 0, clut_y, page);
                continue;
            }
            gr_set_precise_triangle(0, 0, 0, 0, 0, 0, 0);
            gr_set_perspective_triangle(0, 0, 0, 0);
            gr_draw_shaded_textured_triangle(d.x[0], d.y[0], d.u[0], d.v[0], d.c[0], d.x[1], d.y[1], d.u[1], d.v[1],
                                             d.c[1], d.x[2], d.y[2], d.u[2], d.v[2], d.c[2], 0, clut_y, page, 0);
        }
        benchmark::DoNotOptimize(gpu_get_vram()[0]);
    }
    report(state);
}

// Replays the whole list, including its environment and clear, so each iteration starts from a
// black screen.
void run_gp0(benchmark::State& state, const std::vector<uint32_t>& words)
{
    // Second argument: 1 records the command ring and the census as with the debug server listening.
    gpu_gp0_ring_set_enabled(state.range(1) != 0);
    gpu_ws_census_set(state.range(1) != 0 ? 1 : 0);
    for (auto _ : state) {
        for (uint32_t word : words)
            gpu_write_gp0(word);
        benchmark::DoNotOptimize(gpu_get_vram()[0]);
    }
    // These switches outlive the benchmark, so recording is turned back on whatever the argument
    // was.
    gpu_gp0_ring_set_enabled(true);
    gpu_ws_census_set(1);
    report(state);
}

// The whole GP0 path: command assembly, primitive execution, the command ring, then the rasteriser.
void BM_HeavyFrameGp0(benchmark::State& state)
{
    std::vector<uint32_t> words;
    setup_frame(state, &words);
    run_gp0(state, words);
}

// A frame as games draw them: 4,000 small triangles and quads (flat, shaded, textured; 2-10 pixel
// sides), 300 sprites of 8 x 8, 200 lines, and 12 large shaded textured triangles over half the screen.
std::vector<uint32_t> mix_frame_words(Lcg& rng)
{
    const uint32_t clut = (480u << 6) << 16;
    const uint32_t page = 0x0008u << 16;
    std::vector<uint32_t> w = {0xE3000000, 0xE4000000 | (SCREEN_H - 1) << 10 | (SCREEN_W - 1), 0xE5000000,
                               0xE1000008, 0x02000000, vertex(0, 0), static_cast<uint32_t>(SCREEN_H) << 16 | SCREEN_W};
    for (int i = 0; i < 12; ++i) {
        // The far corners stay on screen: x reaches 159 + 160 = 319 and y 119 + 120 = 239. Each
        // triangle covers (160 * 120 - 10 * 20) / 2 = 9,500 pixels before scaling.
        int x = static_cast<int>(rng.next(SCREEN_W / 2)), y = static_cast<int>(rng.next(SCREEN_H / 2));
        w.insert(w.end(), {0x34000000 | rng.next(0x1000000), vertex(x, y), clut, rng.next(0x1000000),
                           vertex(x + 160, y + 10), page | 63, rng.next(0x1000000), vertex(x + 20, y + 120),
                           clut | 63u << 8});
    }
    for (int i = 0; i < 4000; ++i) {
        int x = static_cast<int>(rng.next(SCREEN_W - 12)), y = static_cast<int>(rng.next(SCREEN_H - 12));
        int a = 2 + static_cast<int>(rng.next(9)), b = 2 + static_cast<int>(rng.next(9));
        uint32_t u = rng.next(48), v = rng.next(48);
        // Cycling through the kinds gives 1,000 of each and changes the primitive type at every
        // step, so the executor never sees a long run of one kind.
        switch (i % 4) {
        case 0:  // flat triangle
            w.insert(w.end(), {0x20000000 | rng.next(0x1000000), vertex(x, y), vertex(x + a, y), vertex(x, y + b)});
            break;
        case 1:  // shaded quad
            w.insert(w.end(), {0x38000000 | rng.next(0x1000000), vertex(x, y), rng.next(0x1000000), vertex(x + a, y),
                               rng.next(0x1000000), vertex(x, y + b), rng.next(0x1000000), vertex(x + a, y + b)});
            break;
        // Raw texturing ignores the command colour, hence zero. Only the first two texture words
        // carry the CLUT and page; the vertices go in Z order, as quads are split into two
        // triangles.
        case 2:  // textured quad, raw
            w.insert(w.end(), {0x2D000000, vertex(x, y), clut | v << 8 | u, vertex(x + a, y), page | v << 8 | (u + a),
                               vertex(x, y + b), (v + b) << 8 | u, vertex(x + a, y + b), (v + b) << 8 | (u + a)});
            break;
        default:  // shaded textured triangle, semi-transparent
            w.insert(w.end(), {0x36000000 | rng.next(0x1000000), vertex(x, y), clut | v << 8 | u,
                               rng.next(0x1000000), vertex(x + a, y), page | v << 8 | (u + a), rng.next(0x1000000),
                               vertex(x, y + b), (v + b) << 8 | u});
            break;
        }
    }
    for (int i = 0; i < 300; ++i) {
        int x = static_cast<int>(rng.next(SCREEN_W - 8)), y = static_cast<int>(rng.next(SCREEN_H - 8));
        w.insert(w.end(), {0x74808080, vertex(x, y), clut | rng.next(48) << 8 | rng.next(48)});
    }
    for (int i = 0; i < 200; ++i) {
        w.insert(w.end(), {0x40000000 | rng.next(0x1000000), vertex(static_cast<int>(rng.next(SCREEN_W)),
                                                                       static_cast<int>(rng.next(SCREEN_H))),
                           vertex(static_cast<int>(rng.next(SCREEN_W)), static_cast<int>(rng.next(SCREEN_H)))});
    }
    return w;
}

void BM_MixFrameGp0(benchmark::State& state)
{
    std::vector<uint32_t> words;
    // The texture and environment set here are needed; the heavy frame left in words is not used.
    setup_frame(state, &words);
    Lcg rng;
    rng.state = 777;
    run_gp0(state, mix_frame_words(rng));
}

BENCHMARK(BM_HeavyFrameRasteriser)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
// Scale 1 and 4, each with recording off and on.
BENCHMARK(BM_HeavyFrameGp0)->ArgsProduct({{1, 4}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixFrameGp0)->ArgsProduct({{1, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
