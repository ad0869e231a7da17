// 30-to-60 smoothing: a picture shown on two vblanks makes the next new picture an average.
#include "frontend/frontend.h"
#include "frontend/present_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Puts averaged pictures between those of a 30 Hz sequence, editing the caller's frame in place
// and sharing one history of the last source picture. smooth_60_present clears the history for
// ineligible or empty frames and otherwise compares the frame with it. An identical frame sets
// repeat_seen and goes out unchanged; a different one is blended only after such a repeat and only
// if scene_cut finds no cut. For A A B B the output is A, A, the average of A and B, then B.
int g_smooth_60fps = 0;

namespace {

constexpr uint64_t kHashSeed = 0x14650FB0739D0383ull;
constexpr uint64_t kHashPrime = 0x100000001B3ull;
constexpr uint32_t kHashSamples = 4096;
// A sample whose channels moved by more than this in sum counts as changed.
constexpr int kCutSampleDelta = 320;
constexpr uint64_t kCutMeanDelta = 360;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kHalfMask = 0x007F7F7Fu;

struct SmoothState {
    std::vector<uint32_t> previous;
    uint64_t hash = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool valid = false;
    bool repeat_seen = false;
    bool announced = false;
};

SmoothState g_smooth_60_state;

// The step is never 0, which would loop for ever. It rounds down, so larger pictures give at least
// 4096 samples: 320 x 240 has step 76800 / 4096 = 18 and 4267 samples.
uint32_t sample_step(uint32_t n) { return n < kHashSamples ? 1 : n / kHashSamples; }

uint64_t sampled_hash(const uint32_t* p, uint32_t n)
{
    uint64_t hash = kHashSeed;
    const uint32_t step = sample_step(n);
    for (uint32_t i = 0; i < n; i += step)
        hash = (hash ^ p[i]) * kHashPrime;
    return (n ^ hash) * kHashPrime;
}

void reset_state(SmoothState& s)
{
    if (!s.valid)
        return;
    s.previous.clear();
    s.hash = 0;
    s.width = s.height = 0;
    s.valid = s.repeat_seen = false;
}

int channel_delta(uint32_t a, uint32_t b, int shift)
{
    return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
}

bool scene_cut(const SmoothState& s, const uint32_t* p, uint32_t n)
{
    const uint32_t step = sample_step(n);
    uint64_t samples = 0, changed = 0, sum = 0;
    for (uint32_t i = 0; i < n; i += step) {
        const uint32_t a = s.previous[i], b = p[i];
        const int d = channel_delta(a, b, 16) + channel_delta(a, b, 8) + channel_delta(a, b, 0);
        ++samples;
        sum += static_cast<uint64_t>(d);
        if (d > kCutSampleDelta)
            ++changed;
    }
    // Both tests must hold: with 4096 samples, at least 3073 changed and a sum above 1474560.
    return 4 * changed > 3 * samples && sum > kCutMeanDelta * samples;
}

void store_copy(SmoothState& s, const uint32_t* p, uint32_t n)
{
    s.previous.assign(p, p + n);
}

void blend_in_place(SmoothState& s, uint32_t* p, uint32_t n)
{
    uint32_t* prev = s.previous.data();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t fresh = p[i];
        // Halving before adding keeps each channel inside its byte, and the mask drops the bit
        // shifted in from the channel above. 255 with 255 gives 254, 255 with 0 gives 127.
        p[i] = kOpaque | (((prev[i] >> 1) & kHalfMask) + ((fresh >> 1) & kHalfMask));
        // The unblended picture is kept, so its second showing still matches the history.
        prev[i] = fresh;
    }
}

}  // namespace

void smooth_60_present(uint32_t* frame, uint32_t width, uint32_t height, bool eligible)
{
    SmoothState& s = g_smooth_60_state;
    if (!eligible || !frame || !g_smooth_60fps) {
        reset_state(s);
        return;
    }
    const uint32_t n = width * height;
    if (n == 0) {
        reset_state(s);
        return;
    }
    const uint64_t hash = sampled_hash(frame, n);
    if (!s.valid || s.width != width || s.height != height) {
        store_copy(s, frame, n);
        s.hash = hash;
        s.width = width;
        s.height = height;
        s.valid = true;
        s.repeat_seen = false;
        return;
    }
    // The hash is a cheap first test; memcmp settles it, since unsampled pixels may differ.
    if (hash == s.hash && std::memcmp(frame, s.previous.data(), static_cast<size_t>(n) * sizeof(uint32_t)) == 0) {
        s.repeat_seen = true;
        return;
    }
    const bool blend = s.repeat_seen && !scene_cut(s, frame, n);
    s.repeat_seen = false;
    s.hash = hash;
    if (!blend) {
        store_copy(s, frame, n);
        return;
    }
    if (!s.announced) {
        s.announced = true;
        std::printf("corvantis: 60 FPS smoothing active (guest timing preserved)\n");
        std::fflush(stdout);
    }
    blend_in_place(s, frame, n);
}

void smooth_60_clear()
{
    SmoothState& s = g_smooth_60_state;
    s.previous.clear();
    s.hash = 0;
    s.width = s.height = 0;
    s.valid = s.repeat_seen = false;
}

void smooth_60_reset_for_tests()
{
    g_smooth_60_state = SmoothState{};
}
