// Shadow mix: a floating-point cubic rendering of the voices that replaces the
// canonical mix only while a verifier finds the two in agreement.
#include "devices/spu_internal.h"

#include "platform/platform.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace spu {

namespace {

// Renders the tapped voices a second time in floating point and lets that version replace the
// mixer's output once it has proved itself. For each tapped frame spu_shadow_process computes the
// shadow sample and passes it with the canonical one to shadow_verifier_judge, which smooths both
// levels and stores a point of history every 64 frames. A full history is analysed for correlation
// and level ratio, and the verdict drives calibration, acceptance or degradation in s_verifier.
// The mixer has to fill the taps and set their count before processing.
constexpr float FULL_SCALE = 32768.0f;
constexpr float LEVEL_SCALE = 1.0f / 32768.0f;  // 2^-15
// Tapped volumes are already halved, so 0x4000 stands for 1.0.
constexpr float HALF_VOL_SCALE = 1.0f / 16384.0f;  // 2^-14

// Verifier tuning.
constexpr float SMOOTHING = 0.0075f;
// Frames per history point.
constexpr int DECIMATION = 64;
constexpr double SILENCE_LEVEL = 0.002;
constexpr double FLAT_DEVIATION = 1e-10;
constexpr double MIN_VARIANCE = 1e-12;
// Counted in history points, so 56 points span 56 * 64 = 3584 frames.
constexpr int MAX_LAG = 56;
constexpr int LAG_STEP = 2;
constexpr double CALIBRATE_MIN_CORR = 0.7;
constexpr double PASS_MIN_CORR = 0.5;
constexpr double TIGHT_LOW = 0.85, TIGHT_HIGH = 1.15;
constexpr double LOOSE_LOW = 0.55, LOOSE_HIGH = 1.6;
constexpr double CAL_LOW = 0.2, CAL_HIGH = 5.0;
constexpr int CAL_RING = 3;
constexpr int CAL_MAX_SAMPLES = 6;
constexpr double CAL_AGREEMENT = 0.1;
constexpr float GAIN_MIN = 0.25f, GAIN_MAX = 4.0f;
constexpr int FAILS_TO_DEGRADE = 2;  // degrade when the counter goes above this
constexpr int MAX_PASSES_REQUIRED = 16;

const char* const ENV_SWITCH = "PSX_AUDIO_SHADOW";

SpuShadowFrameTap s_taps[SPU_SHADOW_MAX_FRAMES];
int s_tap_count;
// -1 means not yet resolved; spu_shadow_enabled then settles it from the environment or s_cfg.
int s_enabled = -1;
int s_cfg;
int s_env_cache = -1;
ShadowVerifier s_verifier;
SpuShadowInfo s_info;
float s_shadow_l[SPU_SHADOW_MAX_FRAMES];
float s_shadow_r[SPU_SHADOW_MAX_FRAMES];

float catmull_rom(const int16_t s[4], float d)
{
    const float p0 = s[0] / FULL_SCALE, p1 = s[1] / FULL_SCALE;
    const float p2 = s[2] / FULL_SCALE, p3 = s[3] / FULL_SCALE;
    // The curve passes through the middle samples: d = 0 gives p1 and d = 1 gives p2, while p0 and
    // p3 just shape the slope.
    return p1 + d * (0.5f * (p2 - p0) +
                     d * ((p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) + d * (1.5f * p1 - 0.5f * p0 - 1.5f * p2 + 0.5f * p3)));
}

void shadow_frame(const SpuShadowFrameTap& tap, float gain, float& out_l, float& out_r)
{
    out_l = 0.0f;
    out_r = 0.0f;
    // The mixer zeroes the taps first and sets this flag per finished frame, so a frame rendered
    // with the SPU disabled stays silent.
    if (!tap.enabled) return;
    float left = 0.0f, right = 0.0f;
    for (const SpuShadowVoiceTap& v : tap.voices) {
        if (!v.active) continue;
        const float y = catmull_rom(v.samples, v.frac) * (v.level * LEVEL_SCALE);
        left += y * v.half_vol_l * HALF_VOL_SCALE;
        right += y * v.half_vol_r * HALF_VOL_SCALE;
    }
    out_l = tap.half_main_l * HALF_VOL_SCALE * left * gain;
    out_r = tap.half_main_r * HALF_VOL_SCALE * right * gain;
}

int16_t to_pcm(float v)
{
    // Clamping comes before the cast because converting an out-of-range float to an integer is
    // undefined; 1.0 scales to 32768 and ends as 32767.
    const float scaled = std::trunc(v * FULL_SCALE);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

double pearson(const float (*a)[2], const float (*b)[2], int ch, int n, bool& valid)
{
    double ma = 0, mb = 0;
    for (int i = 0; i < n; ++i) {
        ma += a[i][ch];
        mb += b[i][ch];
    }
    ma /= n;
    mb /= n;
    double va = 0, vb = 0, cov = 0;
    for (int i = 0; i < n; ++i) {
        const double da = a[i][ch] - ma, db = b[i][ch] - mb;
        va += da * da;
        vb += db * db;
        cov += da * db;
    }
    va /= n;
    vb /= n;
    // A nearly constant series would divide by almost zero. The 0.0 returned then is a
    // placeholder, so callers must look at valid first.
    valid = va > MIN_VARIANCE && vb > MIN_VARIANCE;
    return valid ? (cov / n) / std::sqrt(va * vb) : 0.0;
}

double history_mean(const float (*h)[2])
{
    double sum = 0;
    for (int i = 0; i < SPU_SHADOW_HISTORY; ++i) sum += h[i][0] + h[i][1];
    return sum / (2.0 * SPU_SHADOW_HISTORY);
}

double canon_deviation(const ShadowVerifier& v)
{
    // Each channel is measured against its own mean, so a steady difference between left and right
    // does not count as movement.
    double dev = 0;
    for (int ch = 0; ch < 2; ++ch) {
        double mean = 0;
        for (int i = 0; i < SPU_SHADOW_HISTORY; ++i) mean += v.hist_canon[i][ch];
        mean /= SPU_SHADOW_HISTORY;
        for (int i = 0; i < SPU_SHADOW_HISTORY; ++i) dev += (v.hist_canon[i][ch] - mean) * (v.hist_canon[i][ch] - mean);
    }
    return dev / (2.0 * SPU_SHADOW_HISTORY);
}

// Best correlation over shadow lags of 0-56 points; false when no lag had variance.
bool best_correlation(const ShadowVerifier& v, double& best)
{
    constexpr int n = SPU_SHADOW_HISTORY - MAX_LAG;
    bool any = false;
    for (int k = 0; k <= MAX_LAG; k += LAG_STEP) {
        double sum = 0;
        int channels = 0;
        for (int ch = 0; ch < 2; ++ch) {
            bool valid = false;
            // The canonical window stays at point 56 while the shadow window starts k points
            // earlier; at k = 56 it begins at point 0, still inside the history.
            const double r = pearson(v.hist_canon + MAX_LAG, v.hist_shadow + MAX_LAG - k, ch, n, valid);
            if (valid) {
                sum += r;
                ++channels;
            }
        }
        if (channels == 0) continue;
        // Averages the channels that had variance, so a silent side does not pull the result down.
        const double lag_value = sum / channels;
        // best is written only when some lag was valid; otherwise the caller's value stands.
        best = any ? std::max(best, lag_value) : lag_value;
        any = true;
    }
    return any;
}

bool in_range(double x, double lo, double hi) { return x >= lo && x <= hi; }

int calibrate(ShadowVerifier& v, double t)
{
    // Keeps the latest three ratios; until three exist there is nothing to compare.
    v.cal_ratios[v.cal_count % CAL_RING] = static_cast<float>(t);
    ++v.cal_count;
    if (v.cal_count < CAL_RING) return SHADOW_UNDECIDED;
    const double w = (static_cast<double>(v.cal_ratios[0]) + v.cal_ratios[1] + v.cal_ratios[2]) / CAL_RING;
    for (float r : v.cal_ratios) {
        // One ratio more than 10% from the mean shows the level is not stable yet, so the gain is
        // left alone.
        if (std::fabs(r - w) > CAL_AGREEMENT * w) return SHADOW_UNDECIDED;
    }
    // Ratios are shadow over canon, so dividing corrects the shadow: 1.9, 2.0 and 2.1 average 2.0
    // and turn gain 1.0 into 0.5. The failures counted at the old gain are then forgotten.
    v.gain = std::clamp(static_cast<float>(v.gain / w), GAIN_MIN, GAIN_MAX);
    v.calibrated = 1;
    v.fail_counter = 0;
    return SHADOW_UNDECIDED;
}

// The decision for one analysed window; -1 when the window only calibrated.
int decide(ShadowVerifier& v, bool have_c, double c, double t)
{
    // The canonical level moved but no lag had variance on both sides, so the two cannot be
    // matched.
    if (!have_c) {
        if (in_range(t, LOOSE_LOW, LOOSE_HIGH)) v.low_corr_hint = 1;
        return SHADOW_FAIL;
    }
    if (!v.calibrated && c >= CALIBRATE_MIN_CORR) {
        // Close enough in level to pass without any gain correction.
        if (in_range(t, TIGHT_LOW, TIGHT_HIGH)) return SHADOW_PASS;
        if (t < CAL_LOW || t > CAL_HIGH) return SHADOW_FAIL;
        // After six samples without agreement calibration is given up, and the wider ratio limits
        // decide.
        if (v.cal_count < CAL_MAX_SAMPLES) {
            calibrate(v, t);
            return -1;
        }
        return in_range(t, LOOSE_LOW, LOOSE_HIGH) ? SHADOW_PASS : SHADOW_FAIL;
    }
    // Reached once calibrated, or when correlation is below 0.7. Level is tested first, so the
    // hint below marks windows where correlation alone failed.
    if (!in_range(t, LOOSE_LOW, LOOSE_HIGH)) return SHADOW_FAIL;
    if (c >= PASS_MIN_CORR) return SHADOW_PASS;
    v.low_corr_hint = 1;
    return SHADOW_FAIL;
}

void degrade(ShadowVerifier& v, double c, double t)
{
    std::snprintf(v.reason, sizeof v.reason,
                  "shadow/canon correlation %.2f, level ratio %.2f (driver variant or unsupported feature)", c, t);
    // Each degradation doubles the passes needed to return, 1, 2, 4 and so on up to 16. The gain
    // and calibration are kept.
    v.passes_required = std::min(v.passes_required * 2, MAX_PASSES_REQUIRED);
    v.accepted = 0;
    v.pass_counter = 0;
    v.fail_counter = 0;
    ++v.degradations;
}

void account(ShadowVerifier& v, int verdict, double c, double t)
{
    if (verdict == SHADOW_PASS) {
        if (v.accepted) {
            // A pass cancels one earlier failure, so scattered failures do not add up to a
            // degradation.
            v.fail_counter = std::max(v.fail_counter - 1, 0);
        } else if (++v.pass_counter >= v.passes_required) {
            v.accepted = 1;
            v.fail_counter = 0;
        }
        return;
    }
    if (!v.accepted) {
        // Before acceptance the passes must be consecutive; a failure starts the count again.
        v.pass_counter = 0;
        return;
    }
    // Without passes in between, the third failure degrades.
    if (++v.fail_counter > FAILS_TO_DEGRADE) degrade(v, c, t);
}

int analyse(ShadowVerifier& v)
{
    const double mc = history_mean(v.hist_canon);
    // The floor avoids dividing by zero when the canonical side is silent; that ratio is discarded
    // just below.
    const double t = history_mean(v.hist_shadow) / std::max(mc, 1e-30);
    if (mc < SILENCE_LEVEL) {
        v.hist_fill = 0;
        return SHADOW_UNDECIDED;
    }
    // A flat canonical level has no meaningful correlation, so c stays 1.0 and the ratio alone
    // decides.
    double c = 1.0;
    bool have_c = true;
    if (canon_deviation(v) > FLAT_DEVIATION) have_c = best_correlation(v, c);
    // Windows do not overlap: the next verdict needs a whole new history.
    v.hist_fill = 0;
    v.last_corr = static_cast<float>(c);
    v.last_ratio = static_cast<float>(t);
    const int verdict = decide(v, have_c, c, t);
    // A calibrating window counts neither as a pass nor as a failure.
    if (verdict < 0) return SHADOW_UNDECIDED;
    account(v, verdict, c, t);
    return verdict;
}

void publish_info()
{
    // The enabled flag and reason are not refreshed here; they are set on reset and on
    // degradation.
    s_info.accepted = s_verifier.accepted;
    s_info.degradations = s_verifier.degradations;
    s_info.last_corr = s_verifier.last_corr;
    s_info.last_ratio = s_verifier.last_ratio;
    s_info.gain = s_verifier.gain;
}

}  // namespace

SpuShadowFrameTap* shadow_tap(int frame) { return frame < SPU_SHADOW_MAX_FRAMES ? &s_taps[frame] : nullptr; }

void shadow_set_tap_count(int frames) { s_tap_count = frames; }

}  // namespace spu

using namespace spu;

void spu_shadow_set_enabled(int on)
{
    s_cfg = on ? 1 : 0;
    // Forces the next query to resolve the switch again; an environment override still wins over
    // this setting.
    s_enabled = -1;
}

int spu_shadow_enabled()
{
    if (s_enabled < 0) {
        const platform::EnvOverride o = platform::env_override(s_env_cache, ENV_SWITCH, platform::SwitchRule::YesLetter);
        s_enabled = o == platform::EnvOverride::Unset ? s_cfg : (o == platform::EnvOverride::On ? 1 : 0);
    }
    return s_enabled;
}

void spu_shadow_reset()
{
    shadow_verifier_init(&s_verifier);
    s_info = SpuShadowInfo{};
    s_info.enabled = spu_shadow_enabled();
    s_info.gain = 1.0f;
}

void spu_shadow_process(SpuStereoFrame* frames, int count)
{
    if (!frames || count <= 0 || !spu_shadow_enabled()) return;
    // Frames beyond the tapped ones have no shadow and keep the canonical mix.
    const int n = std::min(s_tap_count, count);
    // Remembered so that acceptance lost inside the loop can be reported after it.
    const int was_accepted = s_verifier.accepted;
    for (int i = 0; i < n; ++i) {
        // The gain is read per frame, so a calibration made by the judge applies from the next
        // frame on.
        shadow_frame(s_taps[i], s_verifier.gain, s_shadow_l[i], s_shadow_r[i]);
        shadow_verifier_judge(&s_verifier, frames[i].left / FULL_SCALE, frames[i].right / FULL_SCALE, s_shadow_l[i],
                              s_shadow_r[i]);
    }
    if (was_accepted && !s_verifier.accepted && s_verifier.reason[0]) {
        std::fprintf(stderr, "[spu_shadow] DEGRADED: reverting to canon SPU mix \xE2\x80\x94 %s\n", s_verifier.reason);
        std::memcpy(s_info.reason, s_verifier.reason, sizeof s_info.reason);
        // Emptied so that the same degradation is not reported twice.
        s_verifier.reason[0] = '\0';
    }
    publish_info();
    if (!s_verifier.accepted) return;
    // Output is replaced after the loop because the judge needs the canonical samples. The final
    // verdict covers the whole call: acceptance won on its last frame still replaces all n frames.
    for (int i = 0; i < n; ++i) frames[i] = {to_pcm(s_shadow_l[i]), to_pcm(s_shadow_r[i])};
}

void spu_shadow_get_info(SpuShadowInfo* out)
{
    if (out) *out = s_info;
}

const SpuShadowFrameTap* spu_shadow_tap_buffer() { return s_taps; }

int spu_shadow_tap_count() { return s_tap_count; }

void shadow_verifier_init(ShadowVerifier* v)
{
    if (!v) return;
    std::memset(v, 0, sizeof *v);
    // Zero would not do for these two: no gain would mute the shadow, and a zero pass requirement
    // would stay zero when doubled.
    v->gain = 1.0f;
    v->passes_required = 1;
}

int shadow_verifier_judge(ShadowVerifier* v, float canon_l, float canon_r, float shadow_l, float shadow_r)
{
    // Moves the level 0.75% of the way to the new magnitude: from 0 with input 0.4 it becomes
    // 0.003.
    v->level_canon_l += (std::fabs(canon_l) - v->level_canon_l) * SMOOTHING;
    v->level_canon_r += (std::fabs(canon_r) - v->level_canon_r) * SMOOTHING;
    v->level_shadow_l += (std::fabs(shadow_l) - v->level_shadow_l) * SMOOTHING;
    v->level_shadow_r += (std::fabs(shadow_r) - v->level_shadow_r) * SMOOTHING;
    v->decimation = (v->decimation + 1) % DECIMATION;
    // The levels above must follow every frame, but 63 calls in 64 stop here.
    if (v->decimation != 0) return SHADOW_UNDECIDED;
    v->hist_canon[v->hist_fill][0] = v->level_canon_l;
    v->hist_canon[v->hist_fill][1] = v->level_canon_r;
    v->hist_shadow[v->hist_fill][0] = v->level_shadow_l;
    v->hist_shadow[v->hist_fill][1] = v->level_shadow_r;
    // A verdict therefore needs SPU_SHADOW_HISTORY * 64 judged frames.
    if (++v->hist_fill < SPU_SHADOW_HISTORY) return SHADOW_UNDECIDED;
    return analyse(*v);
}
