// Resampling audio buffer: a float ring filled at the SPU rate and drained at the
// device rate through a windowed-sinc polyphase interpolator whose ratio is nudged
// so that the ring's fill level stays near a target.
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Converts interleaved 16-bit frames from one rate to another while absorbing drift between the
// two clocks. rab_init builds the filter table and allocates the ring; rab_push appends at
// write_pos; rab_pull runs the controller once, then moves the fractional read_pos on by the ratio
// for each frame it can interpolate. Positions keep counting up and are wrapped only to index the
// ring. Push and pull both change read_pos and take no lock, so the caller has to keep them from
// overlapping.
constexpr double kPi = 3.14159265358979323846;
constexpr double kCutoffScale = 0.92;      // pass band relative to the lower Nyquist
constexpr double kSincEpsilon = 1e-9;
constexpr double kRowSumMinimum = 1e-12;
constexpr double kRingHeadroomMs = 40.0;   // beyond the target
constexpr double kGainRampSeconds = 0.003; // fade on underrun and resume
constexpr double kMinCallPeriodMs = 0.1;
constexpr double kMaxCallPeriodMs = 100.0;
constexpr float kSampleScale = 32768.0f;

// Writing the rate tests as !(x > 0.0) refuses NaN as well as zero and negatives. taps must be
// even because rab_init halves it.
int rab_validate(const RabConfig* c) {
    if (c->channels != 1 && c->channels != 2) return RAB_ERR_CHANNELS;
    if (c->taps < 4 || (c->taps & 1)) return RAB_ERR_TAPS;
    if (c->phases < 16) return RAB_ERR_PHASES;
    if (!(c->input_rate > 0.0) || !(c->output_rate > 0.0)) return RAB_ERR_RATE;
    return 0;
}

// Peaks at u = 0, where the terms give 0.42 + 0.5 + 0.08 = 1, and is zero from -1 and 1 outwards.
double blackman(double u) {
    if (!(u > -1.0 && u < 1.0)) return 0.0;
    return 0.42 - 0.5 * std::cos(kPi * (u + 1.0)) + 0.08 * std::cos(2.0 * kPi * (u + 1.0));
}

void rab_build_kernel(RabState* s) {
    const RabConfig& c = s->config;
    const double cutoff =
        c.input_rate > c.output_rate ? kCutoffScale * c.output_rate / c.input_rate : kCutoffScale;
    for (int i = 0; i < c.phases; ++i) {
        float* row = s->kernel + static_cast<size_t>(i) * c.taps;
        double sum = 0.0;
        for (int k = 0; k < c.taps; ++k) {
            // Distance from the read point to tap k. With half = 16, tap 15 is frame g itself and
            // tap 31 is g + 16, the layout rab_interpolate reads.
            const double x = (k + 1 - s->half) - static_cast<double>(i) / c.phases;
            const double w = blackman(x / s->half);
            // sin(pi x c) / (pi x) tends to c as x nears 0, so the limit replaces a division by
            // zero.
            const double sinc = std::fabs(x * cutoff) < kSincEpsilon
                                    ? cutoff
                                    : std::sin(kPi * x * cutoff) / (kPi * x);
            row[k] = static_cast<float>(w * sinc);
            sum += row[k];
        }
        // Scaling each row to a sum of 1 gives all phases the same gain for a constant signal;
        // otherwise the level would ripple as the phase moves.
        if (sum > kRowSumMinimum)
            for (int k = 0; k < c.taps; ++k) row[k] = static_cast<float>(row[k] / sum);
    }
}

// One step of the fill-level controller; sets the ratio for the coming pull.
void rab_control(RabState* s, int count) {
    const RabConfig& c = s->config;
    const double fill = rab_fill_ms(s);
    s->last_fill_ms = fill;
    // A latch: nothing in this file clears it after rab_init, so playback after an underrun
    // resumes without waiting for the target again.
    if (!s->primed && fill >= c.target_fill_ms) s->primed = 1;

    const double period_ms = count * 1000.0 / c.output_rate;
    double h = kMinCallPeriodMs, dt = kMinCallPeriodMs / 1000.0;
    if (period_ms >= kMinCallPeriodMs) {
        h = std::min(period_ms, kMaxCallPeriodMs);
        dt = h / 1000.0;
    }
    double e = 0.0;
    if (!(fill > c.target_fill_ms - c.deadband_ms && fill < c.target_fill_ms + c.deadband_ms))
        e = (fill - c.target_fill_ms) / c.target_fill_ms;
    // One-pole smoothing weighted by the call period: with smoothing_ms = 75, a 25 ms pull moves
    // the filtered error a quarter of the way to e.
    s->filtered_error += h / (c.smoothing_ms + h) * (e - s->filtered_error);
    const double ef = s->filtered_error;

    const double a = c.max_adjust;
    const double v = c.kp * ef + s->integrator;
    // Integrates only while the output is within its limits or the error pulls it back, so the
    // integrator cannot wind up during saturation.
    if ((v >= -a && v <= a) || (v > a && ef < 0) || (v < -a && ef > 0))
        s->integrator = std::clamp(s->integrator + ef * c.ki * dt, -a, a);
    const double wanted = std::clamp(v, -a, a);
    // Limits how fast the pitch may shift: 0.75 percent per second over a 10 ms pull allows a
    // change of 0.000075.
    const double step = c.slew_percent_per_s / 100.0 * dt;
    s->adjustment += std::clamp(wanted - s->adjustment, -step, step);
    s->last_adjustment = s->adjustment;
    s->ratio = c.input_rate / c.output_rate * (1.0 + s->adjustment);
}

void rab_interpolate(RabState* s, int64_t g) {
    const RabConfig& c = s->config;
    const int ch = c.channels;
    // The fraction picks the nearest row at or below it; the min keeps rounding from selecting a
    // row past the table.
    const int phase = std::min(static_cast<int>((s->read_pos - g) * c.phases), c.phases - 1);
    const float* row = s->kernel + static_cast<size_t>(phase) * c.taps;
    const int64_t first = g - s->half + 1;
    float acc[2] = {0.0f, 0.0f};
    uint64_t idx = static_cast<uint64_t>(first + s->ring_frames) % s->ring_frames;
    for (int k = 0; k < c.taps; ++k) {
        const float* frame = s->ring + idx * ch;
        for (int j = 0; j < ch; ++j) acc[j] += row[k] * frame[j];
        if (++idx == s->ring_frames) idx = 0;
    }
    for (int j = 0; j < ch; ++j) s->last_frame[j] = acc[j];
}

int16_t to_int16(float v) {
    // Clamping comes before the cast because full scale, 1.0, becomes 32768, which int16_t cannot
    // hold.
    const float scaled = std::clamp(v * kSampleScale, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::nearbyint(scaled));
}

}  // namespace

void rab_config_defaults(RabConfig* c) {
    if (!c) return;
    *c = RabConfig{};
    c->channels = 2;
    c->input_rate = 48000.0;
    c->output_rate = 48000.0;
    c->taps = 32;
    c->phases = 512;
    c->target_fill_ms = 180.0;
    c->max_fill_ms = 280.0;
    c->kp = 0.02;
    c->ki = 0.0;
    c->max_adjust = 0.005;
    c->smoothing_ms = 75.0;
    c->slew_percent_per_s = 0.75;
    c->deadband_ms = 1.0;
}

int rab_init(RabState* s, const RabConfig* c) {
    if (!s || !c) return RAB_ERR_NULL;
    if (const int err = rab_validate(c)) return err;
    *s = RabState{};
    s->config = *c;
    s->half = c->taps / 2;
    const size_t kernel_floats = static_cast<size_t>(c->phases) * c->taps;
    s->kernel = static_cast<float*>(std::calloc(kernel_floats, sizeof(float)));
    if (!s->kernel) return RAB_ERR_KERNEL_ALLOC;
    rab_build_kernel(s);
    const double span_ms = std::max(kRingHeadroomMs + c->target_fill_ms, c->max_fill_ms);
    // With the defaults the span is max(40 + 180, 280) = 280 ms, so 13440 + 32 + 2 = 13474 frames.
    s->ring_frames = static_cast<uint64_t>(std::floor(span_ms * c->input_rate / 1000.0)) +
                     static_cast<uint64_t>(c->taps) + 2;
    s->ring = static_cast<float*>(std::calloc(s->ring_frames * c->channels, sizeof(float)));
    if (!s->ring) {
        std::free(s->kernel);
        s->kernel = nullptr;
        return RAB_ERR_RING_ALLOC;
    }
    // Starts where the oldest tap falls on frame 0, so no tap index is negative. Until enough
    // frames arrive, write_pos is behind read_pos, which rab_fill_ms reports as 0.
    s->read_pos = s->half - 1;
    s->ratio = c->input_rate / c->output_rate;
    return 0;
}

void rab_free(RabState* s) {
    if (!s) return;
    std::free(s->kernel);
    std::free(s->ring);
    s->kernel = nullptr;
    s->ring = nullptr;
}

double rab_fill_ms(const RabState* s) {
    const double fill = static_cast<double>(s->write_pos) - s->read_pos;
    return std::max(0.0, fill) * 1000.0 / s->config.input_rate;
}

void rab_push(RabState* s, const int16_t* frames, int count) {
    if (count <= 0) return;
    const int ch = s->config.channels;
    const double full = static_cast<double>(s->ring_frames - 1);
    // Steps the read point by one whole frame once the ring is full, which leaves its fraction,
    // and so the filter phase, unchanged. Running it after each write keeps the distance below
    // ring_frames - 1.
    auto drop_oldest = [&] {
        if (static_cast<double>(s->write_pos) - s->read_pos >= full) {
            s->read_pos += 1.0;
            ++s->overrun_frames;
        }
    };
    drop_oldest();
    for (int i = 0; i < count; ++i) {
        float* dst = s->ring + (s->write_pos % s->ring_frames) * ch;
        for (int j = 0; j < ch; ++j) dst[j] = frames[i * ch + j] / kSampleScale;
        ++s->write_pos;
        drop_oldest();
    }
    s->frames_pushed += static_cast<uint64_t>(count);
}

int rab_pull(RabState* s, int16_t* out, int count) {
    if (count <= 0) return count;
    rab_control(s, count);
    const int ch = s->config.channels;
    const double gain_step = 1.0 / (s->config.output_rate * kGainRampSeconds);
    const int64_t write = static_cast<int64_t>(s->write_pos);
    for (int i = 0; i < count; ++i) {
        const int64_t g = static_cast<int64_t>(std::floor(s->read_pos));
        // The newest tap, g + half, must already be written and the oldest, g - half + 1, must not
        // be negative.
        if (g + s->half < write && s->primed && g - s->half >= -1) {
            rab_interpolate(s, g);
            s->read_pos += s->ratio;
            s->gain = s->gain > 1.0 ? 1.0 : std::min(1.0, s->gain + gain_step);
        } else {
            // read_pos stays put and the last frame is held while its gain falls, which avoids a
            // click; at 48000 Hz the full fade takes 144 frames.
            s->gain = std::max(0.0, s->gain - gain_step);
            if (s->primed && g + s->half >= write) ++s->underrun_frames;
        }
        for (int j = 0; j < ch; ++j)
            out[i * ch + j] = to_int16(static_cast<float>(s->last_frame[j] * s->gain));
    }
    s->frames_pulled += static_cast<uint64_t>(count);
    return count;
}

void rab_get_stats(const RabState* s, RabStats* out) {
    if (!s || !out) return;
    out->frames_pushed = s->frames_pushed;
    out->frames_pulled = s->frames_pulled;
    out->underrun_frames = s->underrun_frames;
    out->overrun_frames = s->overrun_frames;
    // This is the level measured at the start of the latest pull, not the current one.
    out->last_fill_ms = s->last_fill_ms;
    out->adjustment = s->adjustment;
}
