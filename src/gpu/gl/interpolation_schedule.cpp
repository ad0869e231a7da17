// The interpolation schedule: output presents spread over one source frame interval.
#include "gpu/gl/gl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRateMax = 1000.0;
constexpr double kResyncIntervals = 4.0;

}  // namespace

void frame_interpolation_schedule_reset(FrameInterpolationSchedule* schedule)
{
    if (schedule)
        *schedule = FrameInterpolationSchedule{};
}

// Sets up one source interval, whose outputs frame_interpolation_schedule_next then hands out
// until it returns 0. With 60000 ticks a second, 30 Hz in and 60 Hz out, a first call at 10000
// gives the interval 10000 to 12000 and outputs at 11000 (weight 0.5) and 12000 (weight 1).
int frame_interpolation_schedule_begin(FrameInterpolationSchedule* s, uint64_t now, uint64_t frequency,
                                       double source_hz, double output_hz)
{
    if (!s)
        return 0;
    if (frequency == 0 || !std::isfinite(source_hz) || !std::isfinite(output_hz) || source_hz < 1.0 ||
        source_hz > output_hz || source_hz > kRateMax || output_hz > kRateMax) {
        frame_interpolation_schedule_reset(s);
        return 0;
    }
    const double f = static_cast<double>(frequency);
    const double src_period = f / source_hz;
    const double out_period = f / output_hz;
    if (src_period < 1.0 || out_period < 1.0) {
        frame_interpolation_schedule_reset(s);
        return 0;
    }
    const double t = static_cast<double>(now);
    const double boundary = s->next_boundary;
    // Normally the interval starts where the last one ended, so call jitter does not build up as
    // drift. A fresh schedule, or a boundary over one period ahead or four behind, restarts at
    // now.
    if (boundary <= 0.0 || boundary > t + src_period || t > boundary + kResyncIntervals * src_period) {
        s->interval_start = t;
        s->interval_end = t + src_period;
        s->next_output = t + out_period;
    } else {
        s->interval_start = boundary;
        s->interval_end = boundary + src_period;
    }
    s->next_boundary = s->interval_end;
    s->output_period = out_period;
    // Drops whole missed periods but keeps the phase: with period 20, now 1000 and next_output
    // 930, three periods are added, giving 990.
    if (t - s->next_output >= out_period)
        s->next_output += std::floor((t - s->next_output) / out_period) * out_period;
    return 1;
}

int frame_interpolation_schedule_next(FrameInterpolationSchedule* s, uint64_t now, uint64_t* when_out,
                                      float* weight_out)
{
    if (!s || s->output_period <= 0.0 || s->next_output > s->interval_end + 0.5)
        return 0;
    const double t = s->next_output;
    s->next_output += s->output_period;
    // A late output moves to now, but not past the interval's end, and its weight follows the
    // moved time.
    const double present = std::min(std::max(t, static_cast<double>(now)), s->interval_end);
    const double length = s->interval_end - s->interval_start;
    const double weight = length > 0.0 ? std::clamp((present - s->interval_start) / length, 0.0, 1.0) : 1.0;
    if (when_out)
        *when_out = static_cast<uint64_t>(present + 0.5);
    if (weight_out)
        *weight_out = static_cast<float>(weight);
    return 1;
}

uint64_t frame_interpolation_schedule_end(const FrameInterpolationSchedule* s)
{
    if (!s || s->interval_end <= 0.0)
        return 0;
    return static_cast<uint64_t>(s->interval_end + 0.5);
}
