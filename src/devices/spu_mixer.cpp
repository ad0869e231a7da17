// Output rendering: voice mix, CD-audio input, capture buffers, reverb and main volume.
#include "devices/spu_envelope.h"
#include "devices/spu_internal.h"

#include "core/core.h"

#include <cstring>

namespace spu {

namespace {

// Eight seconds of CD audio at 44,100 Hz.
constexpr uint32_t CD_RING_FRAMES = 352800;
// Capture buffers: CD left, CD right, voice 1, voice 3, 1 KiB each.
constexpr uint32_t CAPTURE_CD_L = 0x000;
constexpr uint32_t CAPTURE_CD_R = 0x400;
constexpr uint32_t CAPTURE_VOICE1 = 0x800;
constexpr uint32_t CAPTURE_VOICE3 = 0xC00;
constexpr uint32_t CAPTURE_POS_MASK = 0x3FF;
constexpr uint32_t CAPTURE_STEP = 2;
constexpr int CAPTURE_VOICE_A = 1;
constexpr int CAPTURE_VOICE_B = 3;
// -0x8000 * -0x8000 is the one main-volume product that does not fit 16 bits after the shift.
constexpr int32_t MAIN_PRODUCT_MAX = 0x3FFFFFFF;
constexpr int32_t UNSIGNED_AUDIBLE = 0x7FFF;

int16_t cd_ring[CD_RING_FRAMES][2];
uint32_t cd_read_pos;
uint32_t cd_write_pos;
MixStats stats;

// A call is rendered in chunks; within a chunk each voice runs over all its
// frames before the next voice (voices only share the noise register, which is
// stepped ahead for the chunk).
constexpr int CHUNK = SPU_SHADOW_MAX_FRAMES;

// dry_* sums what is heard dry only, wet_* what is also sent to the reverb: the dry
// mix of a frame is their sum, the reverb's input the wet part.
struct ChunkBuffers {
    int32_t dry_l[CHUNK];
    int32_t dry_r[CHUNK];
    int32_t wet_l[CHUNK];
    int32_t wet_r[CHUNK];
    int32_t capture_a[CHUNK];
    int32_t capture_b[CHUNK];
    int16_t noise[CHUNK];
    SpuStereoFrame dry_tap[CHUNK];
};
ChunkBuffers buf;

struct CallSetup {
    uint16_t cnt;
    bool enabled;
    bool reverb_write;
    bool cd_enable;
    bool cd_reverb;
    int32_t cd_vol_l;
    int32_t cd_vol_r;
    uint32_t eon;
    uint32_t non;
    bool voices_live;
    bool shadow;
    bool irq_enabled;  // SPUCNT holds still during a call
};

CallSetup setup_call()
{
    CallSetup cs{};
    cs.cnt = core.regs[REG_SPUCNT];
    cs.enabled = (cs.cnt & CNT_ENABLE) != 0;
    cs.reverb_write = (cs.cnt & CNT_REVERB_MASTER) != 0;
    cs.cd_enable = (cs.cnt & CNT_CD_ENABLE) != 0;
    cs.cd_reverb = cs.cd_enable && (cs.cnt & CNT_CD_REVERB);
    cs.cd_vol_l = static_cast<int16_t>(core.regs[REG_CD_VOL_L]);
    cs.cd_vol_r = static_cast<int16_t>(core.regs[REG_CD_VOL_R]);
    cs.eon = reg_pair(REG_EON_LO);
    cs.non = reg_pair(REG_NON_LO);
    for (const SpuVoice& v : core.voices) cs.voices_live = cs.voices_live || v.active;
    cs.shadow = spu_shadow_enabled() != 0;
    cs.irq_enabled = (cs.cnt & CNT_IRQ_ENABLE) != 0;
    return cs;
}

// Main volume in effect for a side; a sweeping volume steps after the read.
int32_t main_level(int side)
{
    const uint16_t reg = core.regs[side ? REG_MAIN_VOL_R : REG_MAIN_VOL_L];
    const int32_t level = volume_in_effect(reg, core.sweep_main_env[side]);
    if (reg & VOL_SWEEP) sweep_step(core.sweep_main_env[side], reg);
    return level;
}

// The noise register as each frame's voices read it (before that frame's step).
void run_noise(const CallSetup& cs, int n) { noise_run(cs.cnt, buf.noise, n); }

VoiceMixTarget mix_target(const CallSetup& cs, int voice, SpuShadowFrameTap* taps)
{
    VoiceMixTarget out{buf.dry_l, buf.dry_r, nullptr, taps};
    if (cs.eon & (1u << voice)) {
        out.sum_l = buf.wet_l;
        out.sum_r = buf.wet_r;
    }
    if (voice == CAPTURE_VOICE_A) out.capture = buf.capture_a;
    if (voice == CAPTURE_VOICE_B) out.capture = buf.capture_b;
    return out;
}

const int16_t* noise_for(const CallSetup& cs, int voice) { return (cs.non & (1u << voice)) ? buf.noise : nullptr; }

// Voices go two at a time, so that their block decoding overlaps.
void mix_voices(const CallSetup& cs, int n, SpuShadowFrameTap* taps)
{
    static_assert(VOICES % 2 == 0, "voices pair up");
    for (int voice = 0; voice < VOICES; voice += 2) {
        const VoiceMixTarget out_a = mix_target(cs, voice, taps);
        const VoiceMixTarget out_b = mix_target(cs, voice + 1, taps);
        render_voice_pair(voice, voice + 1, n, noise_for(cs, voice), out_a, noise_for(cs, voice + 1), out_b);
    }
}

// Takes one CD frame (0, 0 when the ring is empty); it is consumed even when not heard.
void mix_cd(const CallSetup& cs, int i, int32_t& cd_l, int32_t& cd_r)
{
    cd_l = 0;
    cd_r = 0;
    if (stats.cd_frames == 0) {
        if (cs.cd_enable && stats.cd_push_frames > 0) ++stats.cd_underflow_frames;
        return;
    }
    cd_l = cd_ring[cd_read_pos][0];
    cd_r = cd_ring[cd_read_pos][1];
    cd_read_pos = (cd_read_pos + 1) % CD_RING_FRAMES;
    --stats.cd_frames;
    if (!cs.cd_enable) return;
    int32_t* sum_l = cs.cd_reverb ? buf.wet_l : buf.dry_l;
    int32_t* sum_r = cs.cd_reverb ? buf.wet_r : buf.dry_r;
    sum_l[i] += (cs.cd_vol_l * cd_l) >> 15;
    sum_r[i] += (cs.cd_vol_r * cd_r) >> 15;
}

void capture_write(bool irq_enabled, uint32_t area, int32_t value)
{
    const uint32_t addr = area + core.capture_pos;
    if (irq_enabled) irq_check_slow(addr, 2);
    ram_write16(addr, static_cast<int16_t>(value));
}

void write_capture(const CallSetup& cs, int32_t cd_l, int32_t cd_r, int i)
{
    capture_write(cs.irq_enabled, CAPTURE_CD_L, cd_l);
    capture_write(cs.irq_enabled, CAPTURE_CD_R, cd_r);
    capture_write(cs.irq_enabled, CAPTURE_VOICE1, buf.capture_a[i]);
    capture_write(cs.irq_enabled, CAPTURE_VOICE3, buf.capture_b[i]);
    core.capture_pos = (core.capture_pos + CAPTURE_STEP) & CAPTURE_POS_MASK;
}

// Reverb runs every second frame; the frame between uses the previous outputs
// and the next one the mean of previous and new. phase is the unit's phase, kept
// by the caller for the chunk.
void run_reverb_half_rate(const CallSetup& cs, uint8_t& phase, int32_t in_l, int32_t in_r, int32_t& out_l,
                          int32_t& out_r)
{
    if (phase == 0) {
        core.rev_in_hold_l = in_l;
        core.rev_in_hold_r = in_r;
        out_l = core.rev_out_l;
        out_r = core.rev_out_r;
        phase = 1;
        return;
    }
    const int32_t avg_l = clamp16((core.rev_in_hold_l + in_l) >> 1);
    const int32_t avg_r = clamp16((core.rev_in_hold_r + in_r) >> 1);
    const int32_t prev_l = core.rev_out_l;
    const int32_t prev_r = core.rev_out_r;
    reverb_step(avg_l, avg_r, cs.reverb_write);
    out_l = (prev_l + core.rev_out_l) >> 1;
    out_r = (prev_r + core.rev_out_r) >> 1;
    phase = 0;
}

int16_t apply_main(int32_t product) { return product > MAIN_PRODUCT_MAX ? INT16_MAX : static_cast<int16_t>(product >> 15); }

// A frame counts as heard, and its magnitude as a peak candidate, on this rule.
void count_frame(int32_t left_product, const SpuStereoFrame& f, uint64_t& heard, int32_t& peak)
{
    const int32_t al = f.left < 0 ? -f.left : f.left;
    const int32_t ar = f.right < 0 ? -f.right : f.right;
    const bool counted = ar > al || static_cast<uint32_t>(left_product) > static_cast<uint32_t>(UNSIGNED_AUDIBLE);
    if (!counted) return;
    ++heard;
    peak = std::max(peak, std::max(al, ar));
}

// The dry tap: every voice's output before CD audio and reverb.
void fill_dry_tap(int n)
{
    for (int i = 0; i < n; ++i)
        buf.dry_tap[i] = {clamp16(buf.dry_l[i] + buf.wet_l[i]), clamp16(buf.dry_r[i] + buf.wet_r[i])};
}

// Everything after the voices, frame by frame: main volume, CD audio, capture, reverb, output.
void finish_frames(const CallSetup& cs, int n, SpuStereoFrame* frames, SpuShadowFrameTap* taps, int32_t& call_peak)
{
    fill_dry_tap(n);
    // Fixed main volumes are read once.
    const bool main_sweeps = ((core.regs[REG_MAIN_VOL_L] | core.regs[REG_MAIN_VOL_R]) & VOL_SWEEP) != 0;
    int32_t main_l = fixed_volume(core.regs[REG_MAIN_VOL_L]);
    int32_t main_r = fixed_volume(core.regs[REG_MAIN_VOL_R]);
    uint8_t phase = core.rev_phase;
    uint64_t heard = 0;
    int32_t peak = call_peak;
    for (int i = 0; i < n; ++i) {
        if (main_sweeps) {
            main_l = main_level(0);
            main_r = main_level(1);
        }
        int32_t cd_l, cd_r;
        mix_cd(cs, i, cd_l, cd_r);
        write_capture(cs, cd_l, cd_r, i);
        int32_t rev_l, rev_r;
        run_reverb_half_rate(cs, phase, buf.wet_l[i], buf.wet_r[i], rev_l, rev_r);
        const int32_t prod_l = clamp16(buf.dry_l[i] + buf.wet_l[i] + rev_l) * main_l;
        const int32_t prod_r = clamp16(buf.dry_r[i] + buf.wet_r[i] + rev_r) * main_r;
        frames[i] = {apply_main(prod_l), apply_main(prod_r)};
        count_frame(prod_l, frames[i], heard, peak);
        if (taps) {
            taps[i].half_main_l = static_cast<int16_t>(main_l >> 1);
            taps[i].half_main_r = static_cast<int16_t>(main_r >> 1);
            taps[i].enabled = 1;
        }
    }
    core.rev_phase = phase;
    stats.nonzero_frames += heard;
    call_peak = peak;
}

void clear_chunk(int n)
{
    const size_t bytes = static_cast<size_t>(n) * sizeof(int32_t);
    std::memset(buf.dry_l, 0, bytes);
    std::memset(buf.dry_r, 0, bytes);
    std::memset(buf.wet_l, 0, bytes);
    std::memset(buf.wet_r, 0, bytes);
    std::memset(buf.capture_a, 0, bytes);
    std::memset(buf.capture_b, 0, bytes);
}

// Renders up to CHUNK frames; taps (null when the shadow mix is off) cover them.
void render_chunk(const CallSetup& cs, SpuStereoFrame* frames, int n, SpuShadowFrameTap* taps, int32_t& call_peak)
{
    if (taps) std::memset(taps, 0, sizeof(SpuShadowFrameTap) * static_cast<size_t>(n));
    if (!cs.enabled) {
        std::memset(frames, 0, sizeof(SpuStereoFrame) * static_cast<size_t>(n));
        return;
    }
    clear_chunk(n);
    run_noise(cs, n);
    if (cs.voices_live) mix_voices(cs, n, taps);
    finish_frames(cs, n, frames, taps, call_peak);
    audio_trace_pcm(AUDIO_TAP_DRY, buf.dry_tap, n);
}

}  // namespace

const MixStats& mix_stats() { return stats; }

void mixer_reset()
{
    spu_cd_audio_reset();
    stats = MixStats{};
}

}  // namespace spu

using namespace spu;

void spu_render(SpuStereoFrame* frames, int count)
{
    if (!frames || count <= 0) return;
    const CallSetup cs = setup_call();
    reverb_begin_call();
    int32_t call_peak = 0;
    for (int done = 0; done < count; done += CHUNK) {
        const int n = std::min(CHUNK, count - done);
        // Only the first chunk of a call is tapped for the shadow mix.
        SpuShadowFrameTap* taps = (cs.shadow && done == 0) ? shadow_tap(0) : nullptr;
        render_chunk(cs, frames + done, n, taps, call_peak);
    }
    stats.render_frames += static_cast<uint64_t>(count);
    stats.last_peak = call_peak;
    stats.peak = std::max(stats.peak, call_peak);

    shadow_set_tap_count(cs.shadow ? std::min(count, SPU_SHADOW_MAX_FRAMES) : 0);
    spu_shadow_process(frames, count);
    audio_trace_pcm(AUDIO_TAP_SPU_OUT, frames, count);
}

void spu_cd_audio_push(const int16_t* frames, int count)
{
    if (!frames || count <= 0) return;
    const uint32_t n_total = static_cast<uint32_t>(count);
    uint32_t n = n_total;
    const int16_t* src = frames;
    if (n > CD_RING_FRAMES) {
        stats.cd_overflow_frames += n - CD_RING_FRAMES;
        src += 2 * static_cast<size_t>(n - CD_RING_FRAMES);
        n = CD_RING_FRAMES;
    }
    if (stats.cd_frames + n > CD_RING_FRAMES) {
        const uint32_t excess = stats.cd_frames + n - CD_RING_FRAMES;
        cd_read_pos = (cd_read_pos + excess) % CD_RING_FRAMES;
        stats.cd_overflow_frames += excess;
        stats.cd_frames -= excess;
    }
    for (uint32_t i = 0; i < n; ++i) {
        cd_ring[cd_write_pos][0] = src[2 * i];
        cd_ring[cd_write_pos][1] = src[2 * i + 1];
        cd_write_pos = (cd_write_pos + 1) % CD_RING_FRAMES;
    }
    stats.cd_frames += n;
    stats.cd_push_frames += n_total;
    audio_trace_pcm(AUDIO_TAP_CD_IN, frames, count);
    audio_trace_event(AUDIO_EV_CD_PUSH, static_cast<int32_t>(psx_get_cycle_count()), stats.cd_frames);
}

// Only pushed frames are read (cd_frames counts them), so emptying the ring leaves its 1.4 MB as
// they are.
void spu_cd_audio_reset()
{
    cd_read_pos = 0;
    cd_write_pos = 0;
    stats.cd_frames = 0;
    stats.cd_push_frames = 0;
    stats.cd_overflow_frames = 0;
    stats.cd_underflow_frames = 0;
}
