// Output rendering: voice mix, CD-audio input, capture buffers, reverb and main volume.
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
// Dry voice sums of the current call, for audio-trace tap 3.
SpuStereoFrame dry_buffer[SPU_SHADOW_MAX_FRAMES];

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
};

struct Sums {
    int32_t dry_l = 0;
    int32_t dry_r = 0;
    int32_t rev_l = 0;
    int32_t rev_r = 0;
    int32_t capture_a = 0;
    int32_t capture_b = 0;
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

void step_voice_sweeps()
{
    for (int voice = 0; voice < VOICES; ++voice) {
        for (int side = 0; side < 2; ++side) {
            const uint16_t reg = core.regs[voice_reg(voice, side ? VREG_VOL_R : VREG_VOL_L)];
            if (reg & VOL_SWEEP) sweep_step(core.sweep_voice_env[voice][side], reg);
        }
    }
}

void mix_voices(const CallSetup& cs, Sums& sums, SpuShadowFrameTap* tap)
{
    for (int voice = 0; voice < VOICES; ++voice) {
        if (!core.voices[voice].active) continue;
        const uint32_t bit = 1u << voice;
        SpuShadowVoiceTap* vtap = tap ? &tap->voices[voice] : nullptr;
        const int32_t t = voice_render_sample(voice, (cs.non & bit) != 0, vtap);
        const int32_t vl = volume_in_effect(core.regs[voice_reg(voice, VREG_VOL_L)], core.sweep_voice_env[voice][0]);
        const int32_t vr = volume_in_effect(core.regs[voice_reg(voice, VREG_VOL_R)], core.sweep_voice_env[voice][1]);
        if (vtap) {
            vtap->half_vol_l = static_cast<int16_t>(vl >> 1);
            vtap->half_vol_r = static_cast<int16_t>(vr >> 1);
        }
        if (voice == CAPTURE_VOICE_A) sums.capture_a = t;
        if (voice == CAPTURE_VOICE_B) sums.capture_b = t;
        if (t == 0) continue;
        const int32_t l = (t * vl) >> 15;
        const int32_t r = (t * vr) >> 15;
        sums.dry_l += l;
        sums.dry_r += r;
        if (cs.eon & bit) {
            sums.rev_l += l;
            sums.rev_r += r;
        }
    }
}

// Takes one CD frame (0, 0 when the ring is empty); it is consumed even when not heard.
void mix_cd(const CallSetup& cs, Sums& sums, int32_t& cd_l, int32_t& cd_r)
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
    const int32_t l = (cs.cd_vol_l * cd_l) >> 15;
    const int32_t r = (cs.cd_vol_r * cd_r) >> 15;
    sums.dry_l += l;
    sums.dry_r += r;
    if (cs.cd_reverb) {
        sums.rev_l += l;
        sums.rev_r += r;
    }
}

void capture_write(uint32_t area, int32_t value)
{
    const uint32_t addr = area + core.capture_pos;
    spu_irq_check(addr, 2);
    ram_write16(addr, static_cast<int16_t>(value));
}

void write_capture(int32_t cd_l, int32_t cd_r, const Sums& sums)
{
    capture_write(CAPTURE_CD_L, cd_l);
    capture_write(CAPTURE_CD_R, cd_r);
    capture_write(CAPTURE_VOICE1, sums.capture_a);
    capture_write(CAPTURE_VOICE3, sums.capture_b);
    core.capture_pos = (core.capture_pos + CAPTURE_STEP) & CAPTURE_POS_MASK;
}

// Reverb runs every second frame; the frame between uses the previous outputs
// and the next one the mean of previous and new.
void run_reverb_half_rate(const CallSetup& cs, const Sums& sums, int32_t& out_l, int32_t& out_r)
{
    if (core.rev_phase == 0) {
        core.rev_in_hold_l = sums.rev_l;
        core.rev_in_hold_r = sums.rev_r;
        out_l = core.rev_out_l;
        out_r = core.rev_out_r;
        core.rev_phase = 1;
        return;
    }
    const int32_t in_l = clamp16((core.rev_in_hold_l + sums.rev_l) >> 1);
    const int32_t in_r = clamp16((core.rev_in_hold_r + sums.rev_r) >> 1);
    const int32_t prev_l = core.rev_out_l;
    const int32_t prev_r = core.rev_out_r;
    reverb_step(in_l, in_r, cs.reverb_write);
    out_l = (prev_l + core.rev_out_l) >> 1;
    out_r = (prev_r + core.rev_out_r) >> 1;
    core.rev_phase = 0;
}

int32_t main_product(int32_t mixed, int32_t level) { return mixed * level; }

int16_t apply_main(int32_t product) { return product > MAIN_PRODUCT_MAX ? INT16_MAX : static_cast<int16_t>(product >> 15); }

void count_frame(int32_t left_product, const SpuStereoFrame& f, int32_t& call_peak)
{
    const int32_t al = f.left < 0 ? -f.left : f.left;
    const int32_t ar = f.right < 0 ? -f.right : f.right;
    const bool counted = ar > al || static_cast<uint32_t>(left_product) > static_cast<uint32_t>(UNSIGNED_AUDIBLE);
    if (!counted) return;
    ++stats.nonzero_frames;
    call_peak = std::max(call_peak, std::max(al, ar));
}

SpuStereoFrame render_frame(const CallSetup& cs, SpuShadowFrameTap* tap, SpuStereoFrame& dry, int32_t& call_peak)
{
    if (tap) std::memset(tap, 0, sizeof *tap);
    if (!cs.enabled) return {0, 0};

    const int32_t main_l = main_level(0);
    const int32_t main_r = main_level(1);
    Sums sums;
    if (cs.voices_live) {
        step_voice_sweeps();
        mix_voices(cs, sums, tap);
    }
    dry = {clamp16(sums.dry_l), clamp16(sums.dry_r)};

    int32_t cd_l, cd_r;
    mix_cd(cs, sums, cd_l, cd_r);
    write_capture(cd_l, cd_r, sums);
    noise_step(cs.cnt);
    int32_t rev_l, rev_r;
    run_reverb_half_rate(cs, sums, rev_l, rev_r);

    const int32_t prod_l = main_product(clamp16(sums.dry_l + rev_l), main_l);
    const int32_t prod_r = main_product(clamp16(sums.dry_r + rev_r), main_r);
    const SpuStereoFrame out{apply_main(prod_l), apply_main(prod_r)};
    count_frame(prod_l, out, call_peak);
    if (tap) {
        tap->half_main_l = static_cast<int16_t>(main_l >> 1);
        tap->half_main_r = static_cast<int16_t>(main_r >> 1);
        tap->enabled = 1;
    }
    return out;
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
    int32_t call_peak = 0;
    int dry_fill = 0;
    for (int i = 0; i < count; ++i) {
        SpuShadowFrameTap* tap = cs.shadow ? shadow_tap(i) : nullptr;
        frames[i] = render_frame(cs, tap, dry_buffer[dry_fill], call_peak);
        if (cs.enabled && ++dry_fill == SPU_SHADOW_MAX_FRAMES) {
            audio_trace_pcm(AUDIO_TAP_DRY, dry_buffer, dry_fill);
            dry_fill = 0;
        }
    }
    if (dry_fill > 0) audio_trace_pcm(AUDIO_TAP_DRY, dry_buffer, dry_fill);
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

void spu_cd_audio_reset()
{
    std::memset(cd_ring, 0, sizeof cd_ring);
    cd_read_pos = 0;
    cd_write_pos = 0;
    stats.cd_frames = 0;
    stats.cd_push_frames = 0;
    stats.cd_overflow_frames = 0;
    stats.cd_underflow_frames = 0;
}
