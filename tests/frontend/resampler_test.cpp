#include "frontend/frontend.h"
#include "frontend/audio_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

RabConfig program_config(double output_rate) {
    RabConfig c;
    rab_config_defaults(&c);
    c.input_rate = 44100.0;
    c.output_rate = output_rate;
    return c;
}

struct Rab {
    RabState s{};
    explicit Rab(const RabConfig& c) { EXPECT_EQ(rab_init(&s, &c), 0); }
    ~Rab() { rab_free(&s); }
    void push_constant(int frames, int16_t value) {
        std::vector<int16_t> buf(static_cast<size_t>(frames) * s.config.channels, value);
        rab_push(&s, buf.data(), frames);
    }
    std::vector<int16_t> pull(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * s.config.channels);
        EXPECT_EQ(rab_pull(&s, out.data(), frames), frames);
        return out;
    }
};

TEST(Resampler, DefaultsAndProgramRingSize) {
    RabConfig d;
    rab_config_defaults(&d);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.input_rate, 48000.0);
    EXPECT_EQ(d.taps, 32);
    EXPECT_EQ(d.phases, 512);
    EXPECT_EQ(d.deadband_ms, 1.0);
    Rab r(program_config(48000.0));
    EXPECT_EQ(r.s.ring_frames, 12382u);
    EXPECT_EQ(r.s.read_pos, 15.0);
    EXPECT_DOUBLE_EQ(r.s.ratio, 44100.0 / 48000.0);
}

TEST(Resampler, KernelRowsSumToOne) {
    Rab r(program_config(48000.0));
    for (int p : {0, 1, 255, 511}) {
        double sum = 0;
        for (int k = 0; k < 32; ++k) sum += r.s.kernel[p * 32 + k];
        EXPECT_NEAR(sum, 1.0, 1e-5) << p;
    }
}

TEST(Resampler, InitErrorsLeaveStateUntouched) {
    struct Case { int channels, taps, phases; double in, out; int err; };
    const Case cases[] = {
        {3, 32, 512, 44100, 48000, RAB_ERR_CHANNELS}, {0, 32, 512, 44100, 48000, RAB_ERR_CHANNELS},
        {2, 33, 512, 44100, 48000, RAB_ERR_TAPS},     {2, 2, 512, 44100, 48000, RAB_ERR_TAPS},
        {2, 32, 15, 44100, 48000, RAB_ERR_PHASES},    {2, 32, 512, 0, 48000, RAB_ERR_RATE},
        {2, 32, 512, 44100, -1, RAB_ERR_RATE},        {2, 32, 512, NAN, 48000, RAB_ERR_RATE},
    };
    for (const Case& k : cases) {
        RabConfig c = program_config(k.out);
        c.channels = k.channels;
        c.taps = k.taps;
        c.phases = k.phases;
        c.input_rate = k.in;
        RabState s{};
        s.half = 77;
        EXPECT_EQ(rab_init(&s, &c), k.err);
        EXPECT_EQ(s.half, 77);
    }
    RabConfig c = program_config(48000);
    EXPECT_EQ(rab_init(nullptr, &c), RAB_ERR_NULL);
    RabState s{};
    EXPECT_EQ(rab_init(&s, nullptr), RAB_ERR_NULL);
    rab_free(nullptr);
}

TEST(Resampler, SilentUntilTargetFillThenRampsIn) {
    Rab r(program_config(48000.0));
    r.push_constant(7952, 16384);
    for (int16_t v : r.pull(64)) ASSERT_EQ(v, 0);
    EXPECT_FALSE(r.s.primed);
    r.push_constant(1, 16384);
    std::vector<int16_t> out = r.pull(200);
    EXPECT_TRUE(r.s.primed);
    // 3 ms at 48 kHz: the gain reaches 1 after 144 frames.
    EXPECT_NEAR(out[0], 16384.0 / 144, 2);
    EXPECT_LT(out[2 * 100], 16384 - 1000);
    EXPECT_NEAR(out[2 * 143], 16384, 2);
    EXPECT_NEAR(out[2 * 199 + 1], 16384, 2);
}

TEST(Resampler, DeadbandEdges) {
    struct Case { double fill_ms; bool zero_error; };
    for (const Case& k : {Case{179.0, false}, Case{181.0, false}, Case{180.5, true}, Case{179.5, true}}) {
        RabConfig c;
        rab_config_defaults(&c);  // 48 kHz in: whole milliseconds are whole frames
        Rab r(c);
        // Place the read position so that the fill is exactly the wanted value.
        r.push_constant(10000, 0);
        r.s.read_pos = 10000 - k.fill_ms * 48;
        r.pull(1);
        EXPECT_EQ(r.s.filtered_error == 0.0, k.zero_error) << k.fill_ms;
    }
}

TEST(Resampler, AdjustmentSlewsAndSettlesAtProportionalLimit) {
    Rab r(program_config(48000.0));
    r.push_constant(12000, 0);  // far above the target
    r.pull(1024);
    EXPECT_NEAR(r.s.adjustment, 0.0075 * 1024 / 48000.0, 1e-9);  // 0.00016
    for (int i = 0; i < 200; ++i) {
        r.s.read_pos = 12000 - 270 * 44.1;  // hold the fill at 270 ms
        r.pull(1024);
        ASSERT_LE(r.s.adjustment, 0.005 + 1e-12);
    }
    EXPECT_NEAR(r.s.adjustment, 0.005, 1e-9);  // 0.02 x 0.5 limited to 0.005
    EXPECT_DOUBLE_EQ(r.s.ratio, 44100.0 / 48000.0 * 1.005);

    // Small error: settles at 0.02 x ef.
    Rab q(program_config(48000.0));
    q.push_constant(12000, 0);
    for (int i = 0; i < 400; ++i) {
        q.s.read_pos = 12000 - 198 * 44.1;
        q.pull(1024);
    }
    EXPECT_NEAR(q.s.adjustment, 0.02 * (198.0 - 180.0) / 180.0, 1e-6);
    RabStats st;
    rab_get_stats(&q.s, &st);
    EXPECT_EQ(st.adjustment, q.s.adjustment);
    EXPECT_NEAR(st.last_fill_ms, 198.0, 1e-6);
    EXPECT_EQ(st.frames_pulled, 400u * 1024);
}

TEST(Resampler, OverrunDropsOldestFrames) {
    Rab r(program_config(48000.0));
    const int64_t ring = static_cast<int64_t>(r.s.ring_frames);
    // The read position starts at 15, so the ring is full after ring - 1 + 15 frames.
    r.push_constant(static_cast<int>(ring - 1 + 15), 1);
    EXPECT_EQ(r.s.overrun_frames, 1u);
    r.push_constant(100, 1);
    EXPECT_EQ(r.s.overrun_frames, 101u);
    // Each drop happens on reaching ring - 1, leaving ring - 2 behind.
    EXPECT_NEAR(rab_fill_ms(&r.s), (ring - 2) * 1000.0 / 44100.0, 1e-9);
    RabStats st;
    rab_get_stats(&r.s, &st);
    EXPECT_EQ(st.frames_pushed, static_cast<uint64_t>(ring - 1 + 15 + 100));
    EXPECT_EQ(st.overrun_frames, 101u);
}

TEST(Resampler, UnderrunFadesLastFrameAndCounts) {
    Rab r(program_config(44100.0));
    r.push_constant(8000, 8000);
    r.pull(8000 - 15 - 16);  // drain all but the interpolator's look-ahead
    EXPECT_EQ(r.s.underrun_frames, 0u);
    std::vector<int16_t> out = r.pull(200);
    EXPECT_GT(r.s.underrun_frames, 150u);
    // 3 ms at 44.1 kHz: silent from frame 133 of the fade.
    size_t first_zero = 0;
    while (first_zero < 200 && out[first_zero * 2] != 0) ++first_zero;
    EXPECT_GE(first_zero, 130u);
    EXPECT_LE(first_zero, 140u);
    for (size_t i = first_zero; i < 200; ++i) ASSERT_EQ(out[i * 2 + 1], 0);
    // Frames arriving again resume without re-priming.
    r.push_constant(400, 8000);
    out = r.pull(300);
    EXPECT_NEAR(out[299 * 2], 8000, 2);
}

TEST(Resampler, MonoHoldsOneSamplePerFrame) {
    RabConfig c = program_config(48000.0);
    c.channels = 1;
    Rab r(c);
    r.push_constant(9000, -12000);
    std::vector<int16_t> out = r.pull(500);
    ASSERT_EQ(out.size(), 500u);
    EXPECT_NEAR(out[499], -12000, 2);
}

TEST(Resampler, SineKeepsFrequencyAndLevel) {
    Rab r(program_config(48000.0));
    std::vector<int16_t> in(44100 * 2);
    for (int i = 0; i < 44100; ++i) {
        const auto v = static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * 1000.0 * i / 44100)));
        in[i * 2] = in[i * 2 + 1] = v;
    }
    rab_push(&r.s, in.data(), 44100);
    r.pull(1024);  // primes and ramps in
    std::vector<int16_t> out = r.pull(4800);
    int crossings = 0, peak = 0;
    for (int i = 1; i < 4800; ++i) {
        if ((out[(i - 1) * 2] < 0) != (out[i * 2] < 0)) ++crossings;
        peak = std::max(peak, std::abs(static_cast<int>(out[i * 2])));
    }
    // 100 ms of a 1 kHz tone (the ring is above target, so it plays up to 0.5 % faster).
    EXPECT_NEAR(crossings, 200, 3);
    EXPECT_NEAR(peak, 10000, 150);
}

// The program's pattern: the device pulls 1,024 frames at a time and the emulation pushes between
// pulls. The tone goes on across every join and around the ring: a frame dropped or repeated at a
// pull's start would stretch or shrink one period by a whole frame.
TEST(Resampler, PullsAndPushesBetweenThemKeepTheToneContinuous) {
    Rab r(program_config(48000.0));
    int64_t next = 0;
    auto push_tone = [&](int frames) {
        std::vector<int16_t> in(static_cast<size_t>(frames) * 2);
        for (int i = 0; i < frames; ++i, ++next)
            in[i * 2] = in[i * 2 + 1] =
                static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * 1000.0 * next / 44100)));
        rab_push(&r.s, in.data(), frames);
    };
    push_tone(7953);  // the target fill from the read position 15 on
    r.pull(1024);     // primes and ramps in
    std::vector<int16_t> out;
    for (int pull = 0; pull < 24; ++pull) {  // past the ring's 12,382 frames
        push_tone(941);                       // 1,024 frames at 48 kHz
        const std::vector<int16_t> piece = r.pull(1024);
        out.insert(out.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(r.s.underrun_frames, 0u);
    EXPECT_EQ(r.s.overrun_frames, 0u);
    std::vector<double> crossings;
    for (size_t i = 1; i < out.size() / 2; ++i) {
        const int a = out[(i - 1) * 2], b = out[i * 2];
        if (a < 0 && b >= 0) crossings.push_back(double(i - 1) + double(-a) / double(b - a));
    }
    ASSERT_GE(crossings.size(), 500u);
    for (size_t k = 2; k < crossings.size(); ++k) {
        const double period = crossings[k] - crossings[k - 1], before = crossings[k - 1] - crossings[k - 2];
        ASSERT_NEAR(period, 48.0, 48.0 * 0.005) << "period " << k;
        ASSERT_NEAR(period, before, 0.1) << "period " << k << " ending at frame " << crossings[k];
    }
}

}  // namespace
