// Voices: key on/off, block fetch, pitch counter and the noise generator.
#include "devices/spu_envelope.h"
#include "devices/spu_internal.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spu {

namespace {

constexpr int PITCH_ONE = 0x1000;
constexpr uint16_t PITCH_MASK = 0x3FFF;
constexpr int NOISE_BASE_STEP = 4;
constexpr int32_t NOISE_PERIOD = 0x20000;

uint16_t reg_of(int voice, VoiceReg r) { return core.regs[voice_reg(voice, r)]; }

uint32_t block_addr_of(uint16_t reg) { return (static_cast<uint32_t>(reg) << ADDR_UNIT_SHIFT) & BLOCK_ADDR_MASK; }

void restart_voice(int voice)
{
    SpuVoice& v = core.voices[voice];
    std::memset(v.window, 0, sizeof v.window);
    v.s1 = 0;
    v.s2 = 0;
    v.block_flags = 0;
    v.pitch_counter = 0;
    v.adsr_level = 0;
    v.env_counter = 0;
    v.adsr_phase = PHASE_ATTACK;
    v.sample_index = BLOCK_SAMPLES;
    v.active = 1;
    v.cur_addr = static_cast<int>(block_addr_of(reg_of(voice, VREG_START)));
    v.repeat_addr = static_cast<int>(block_addr_of(reg_of(voice, VREG_REPEAT)));
    core.endx_latch &= ~(1u << voice);
    ++core.key_on_count;
    event_record_voice(SPU_EVENT_KEY_ON, voice, static_cast<uint32_t>(v.cur_addr));
}

// The block just played had the loop-end flag: jump to the repeat address, and
// without the repeat flag end the voice at this sample's envelope step.
void follow_loop_end(int voice)
{
    SpuVoice& v = core.voices[voice];
    const uint32_t ended_at = static_cast<uint32_t>(v.cur_addr);
    v.cur_addr = static_cast<int>(static_cast<uint32_t>(v.repeat_addr) & RAM_MASK);
    if (v.block_flags & BLOCK_REPEAT) {
        event_record_voice(SPU_EVENT_LOOP, voice, static_cast<uint32_t>(v.repeat_addr));
        return;
    }
    event_record_voice(SPU_EVENT_VOICE_END, voice, ended_at);
    v.adsr_phase = PHASE_RELEASE;
    v.adsr_level = 0;
    v.env_counter = 0;
}

// A block fetch, first half: the loop end of the block just played, then the interrupt
// check on the new block's address, which it returns.
uint32_t begin_fetch(int voice)
{
    SpuVoice& v = core.voices[voice];
    if (v.block_flags & BLOCK_LOOP_END) follow_loop_end(voice);
    const uint32_t addr = static_cast<uint32_t>(v.cur_addr) & BLOCK_ADDR_MASK;
    spu_irq_check(addr, BLOCK_BYTES);
    return addr;
}

// Second half, once the block is decoded: its flags, the next address, the repeat address.
void end_fetch(int voice, uint32_t addr)
{
    SpuVoice& v = core.voices[voice];
    v.block_flags = spu_ram[addr + 1];
    v.sample_index = 0;
    v.cur_addr = static_cast<int>((addr + BLOCK_BYTES) & RAM_MASK);
    if (v.block_flags & BLOCK_LOOP_START) {
        v.repeat_addr = static_cast<int>(addr);
        core.regs[voice_reg(voice, VREG_REPEAT)] = static_cast<uint16_t>(addr >> ADDR_UNIT_SHIFT);
    }
    if (v.block_flags & BLOCK_LOOP_END) core.endx_latch |= 1u << voice;
}

void fetch_block(int voice)
{
    const uint32_t addr = begin_fetch(voice);
    decode_block(core.voices[voice], &spu_ram[addr]);
    end_fetch(voice, addr);
}

// Two voices' fetches, their blocks decoded together.
void fetch_blocks(int voice_a, int voice_b)
{
    const uint32_t addr_a = begin_fetch(voice_a);
    const uint32_t addr_b = begin_fetch(voice_b);
    decode_block_pair(core.voices[voice_a], &spu_ram[addr_a], core.voices[voice_b], &spu_ram[addr_b]);
    end_fetch(voice_a, addr_a);
    end_fetch(voice_b, addr_b);
}

}  // namespace

void key_on(uint32_t mask)
{
    for (int voice = 0; voice < VOICES; ++voice) {
        if (mask & (1u << voice)) restart_voice(voice);
    }
}

void key_off(uint32_t mask)
{
    for (int voice = 0; voice < VOICES; ++voice) {
        SpuVoice& v = core.voices[voice];
        if (!(mask & (1u << voice)) || !v.active) continue;
        v.adsr_phase = PHASE_RELEASE;
        v.env_counter = 0;
        event_record_voice(SPU_EVENT_KEY_OFF, voice, static_cast<uint32_t>(v.cur_addr));
    }
}

void pitch_advance(SpuVoice& v, uint16_t pitch_reg)
{
    v.pitch_counter += pitch_reg & PITCH_MASK;
    // Whole steps left over when the block runs out are consumed on later samples.
    while (v.pitch_counter >= PITCH_ONE && v.sample_index < BLOCK_SAMPLES) {
        v.pitch_counter -= PITCH_ONE;
        ++v.sample_index;
    }
}

void noise_step(uint16_t spucnt)
{
    core.noise_timer -= NOISE_BASE_STEP + ((spucnt >> CNT_NOISE_STEP_POS) & CNT_NOISE_STEP_MASK);
    if (core.noise_timer >= 0) return;
    const uint16_t r = core.noise_lfsr;
    const uint16_t feedback = ((r >> 15) ^ (r >> 12) ^ (r >> 11) ^ (r >> 10) ^ 1) & 1;
    core.noise_lfsr = static_cast<uint16_t>((r << 1) | feedback);
    const int32_t period = NOISE_PERIOD >> ((spucnt >> CNT_NOISE_SHIFT_POS) & CNT_NOISE_SHIFT_MASK);
    core.noise_timer += period;
    if (core.noise_timer < 0) core.noise_timer += period;
}

void noise_run(uint16_t spucnt, int16_t* out, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i] = static_cast<int16_t>(core.noise_lfsr);
        noise_step(spucnt);
    }
}

namespace {

void fill_shadow_tap(const SpuVoice& v, SpuShadowVoiceTap& tap)
{
    const int i = std::min(v.sample_index, BLOCK_SAMPLES - 1);
    const int16_t* s = decoded(v);
    tap.samples[0] = s[std::max(i - 1, 0)];
    tap.samples[1] = s[i];
    tap.samples[2] = s[std::min(i + 1, BLOCK_SAMPLES - 1)];
    tap.samples[3] = s[std::min(i + 2, BLOCK_SAMPLES - 1)];
    tap.frac = static_cast<float>(v.pitch_counter) * (1.0f / PITCH_ONE);
    tap.level = v.adsr_level;
    tap.active = 1;
}

// A volume register for the length of a render call: fixed, or a sweep stepped every frame.
struct SideVolume {
    uint16_t reg;
    bool sweeping;
    VolumeSweep& sweep;

    int32_t step_and_read()
    {
        if (!sweeping) return fixed_volume(reg);
        sweep_step(sweep, reg);
        return sweep.level;
    }
};

}  // namespace

// The ADSR step plan depends only on the phase and the level while the
// registers hold still (they do for a whole render call), so it is kept until
// either changes.
class AdsrRunner {
public:
    AdsrRunner(uint16_t adsr1, uint16_t adsr2) : adsr1_(adsr1), adsr2_(adsr2) {}

    const envelope_detail::StepPlan& plan_for(const SpuVoice& v)
    {
        if (v.adsr_phase != phase_ || v.adsr_level != level_) {
            phase_ = v.adsr_phase;
            level_ = v.adsr_level;
            plan_ = envelope_plan(adsr_rule(phase_, adsr1_, adsr2_), level_);
        }
        return plan_;
    }

    void step(SpuVoice& v)
    {
        adsr_enter_sample(v);
        v.adsr_level = envelope_apply(plan_for(v), v.adsr_level, v.env_counter);
        adsr_leave_sample(v, adsr1_);
    }

private:
    uint16_t adsr1_;
    uint16_t adsr2_;
    int phase_ = -1;
    int32_t level_ = -1;
    envelope_detail::StepPlan plan_{};
};

namespace {

// Samples after the current one whose envelope step leaves level and phase alone: the
// counter does not carry, attack is not at full level (that sample starts the decay),
// and the step just taken already settled the decay and release checks for this level.
int steady_envelope_samples(SpuVoice& v, AdsrRunner& adsr, int limit, int32_t& increment)
{
    using namespace envelope_detail;
    if (v.adsr_phase == PHASE_ATTACK && v.adsr_level == LEVEL_MAX) return 0;
    const int counter = v.env_counter;
    if (counter < 0 || counter >= COUNTER_CARRY) return 0;
    increment = adsr.plan_for(v).increment;
    if (increment <= 0) return increment == 0 ? limit : 0;
    return std::min(limit, (COUNTER_CARRY - 1 - counter) / increment);
}

#if defined(__SSE2__)
namespace simd {

// The full 32-bit products of the low four 16-bit lanes.
inline __m128i mul16(__m128i a, __m128i b)
{
    return _mm_unpacklo_epi16(_mm_mullo_epi16(a, b), _mm_mulhi_epi16(a, b));
}

inline void add_to(int32_t* dst, __m128i v)
{
    __m128i* p = reinterpret_cast<__m128i*>(dst);
    _mm_storeu_si128(p, _mm_add_epi32(_mm_loadu_si128(p), v));
}

inline __m128i load4(const int16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// The interpolated samples of four frames from position pos on, as 16-bit lanes. Exact:
// the products pair up in 32 bits as in the scalar sum, and the result fits 16 bits
// because no row of the weights sums above 32,643 in magnitude.
inline __m128i gauss4(const int16_t* window, uint32_t pos, uint32_t pitch)
{
    __m128i s[4], g[4];
    for (int j = 0; j < 4; ++j, pos += pitch) {
        s[j] = load4(window + (pos >> 12));
        g[j] = load4(gauss_row(pos));
    }
    const __m128 a = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpacklo_epi64(s[0], s[1]), _mm_unpacklo_epi64(g[0], g[1])));
    const __m128 b = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpacklo_epi64(s[2], s[3]), _mm_unpacklo_epi64(g[2], g[3])));
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128i raw = _mm_srai_epi32(_mm_add_epi32(even, odd), 15);
    return _mm_packs_epi32(raw, raw);
}

}  // namespace simd
#endif

// Frames [start, start + count) of a voice whose volumes are fixed and whose envelope
// holds still: the same steps as VoiceRun::run's, with the voice's state in locals and
// the per-sample choices made once. Stops early when the block is used up; returns the
// frames done.
template <bool NOISE, bool CAPTURE>
int run_steady(SpuVoice& v, int start, int count, int pitch, int32_t vl, int32_t vr, int32_t increment,
               const int16_t* __restrict noise, const VoiceMixTarget& out)
{
    // Inside a block the pitch counter holds less than a whole step (pitch_advance took
    // them all), so index and counter are one position that grows by the pitch each frame.
    if (v.pitch_counter >= PITCH_ONE) return 0;
    constexpr int BLOCK_END = BLOCK_SAMPLES * PITCH_ONE;
    const int first = v.sample_index * PITCH_ONE + v.pitch_counter;
    // Frames that start inside the block.
    if (pitch > 0) count = std::min(count, (BLOCK_END - first + pitch - 1) / pitch);
    int32_t* __restrict sum_l = out.sum_l + start;
    int32_t* __restrict sum_r = out.sum_r + start;
    int32_t* __restrict capture = out.capture + (CAPTURE ? start : 0);
    const int16_t* __restrict noise_in = noise + (NOISE ? start : 0);
    const int16_t* __restrict window = v.window;
    const int32_t level = v.adsr_level;
    uint32_t pos = static_cast<uint32_t>(first);
    const uint32_t step = static_cast<uint32_t>(pitch);
    int k = 0;
#if defined(__SSE2__)
    // Four frames at a time; the same arithmetic, with saturating packs as the clamps.
    const __m128i level16 = _mm_set1_epi16(static_cast<int16_t>(level));
    const __m128i vl16 = _mm_set1_epi16(static_cast<int16_t>(vl));
    const __m128i vr16 = _mm_set1_epi16(static_cast<int16_t>(vr));
    for (; k + 4 <= count; k += 4, pos += 4 * step) {
        const __m128i raw16 = NOISE ? simd::load4(noise_in + k) : simd::gauss4(window, pos, step);
        const __m128i scaled = _mm_srai_epi32(simd::mul16(raw16, level16), 15);
        const __m128i t16 = _mm_packs_epi32(scaled, scaled);
        if constexpr (CAPTURE)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(capture + k),
                             _mm_srai_epi32(_mm_unpacklo_epi16(t16, t16), 16));
        const __m128i l = _mm_srai_epi32(simd::mul16(t16, vl16), 15);
        const __m128i r = _mm_srai_epi32(simd::mul16(t16, vr16), 15);
        simd::add_to(sum_l + k, l);
        simd::add_to(sum_r + k, r);
    }
#endif
    for (; k < count; ++k, pos += step) {
        int32_t raw;
        if constexpr (NOISE) {
            raw = noise_in[k];
        } else {
            const int16_t* s = window + (pos >> 12);
            const int16_t* g = gauss_row(pos);
            raw = (g[0] * s[0] + g[1] * s[1] + g[2] * s[2] + g[3] * s[3]) >> 15;
        }
        const int32_t t = clamp16((raw * level) >> 15);
        if constexpr (CAPTURE) capture[k] = t;
        sum_l[k] += (t * vl) >> 15;
        sum_r[k] += (t * vr) >> 15;
    }
    // At the block's end the whole steps left over stay in the counter.
    const int index = std::min(static_cast<int>(pos / PITCH_ONE), BLOCK_SAMPLES);
    v.sample_index = index;
    v.pitch_counter = static_cast<int>(pos) - index * PITCH_ONE;
    v.env_counter += count * increment;
    return count;
}

using SteadyRun = int (*)(SpuVoice&, int, int, int, int32_t, int32_t, int32_t, const int16_t*,
                          const VoiceMixTarget&);

// Indexed by noise * 2 + capture.
constexpr SteadyRun STEADY_RUNS[4] = {
    run_steady<false, false>,
    run_steady<false, true>,
    run_steady<true, false>,
    run_steady<true, true>,
};

}  // namespace

namespace {

// One voice's frames of a chunk. The run stops where the voice needs its next block, so
// that the block can be decoded together with another voice's.
class VoiceRun {
public:
    VoiceRun(int voice, int n, const int16_t* noise, const VoiceMixTarget& out)
        : voice_(voice),
          n_(n),
          v_(core.voices[voice]),
          left_{reg_of(voice, VREG_VOL_L), false, core.sweep_voice_env[voice][0]},
          right_{reg_of(voice, VREG_VOL_R), false, core.sweep_voice_env[voice][1]},
          adsr_(reg_of(voice, VREG_ADSR1), reg_of(voice, VREG_ADSR2)),
          pitch_(reg_of(voice, VREG_PITCH)),
          noise_(noise),
          out_(out)
    {
        left_.sweeping = (left_.reg & VOL_SWEEP) != 0;
        right_.sweeping = (right_.reg & VOL_SWEEP) != 0;
        // With fixed volumes and no taps, the frames between envelope changes and block
        // fetches take the steady run.
        steady_ = !out.taps && !left_.sweeping && !right_.sweeping;
        run_steady_frames_ = STEADY_RUNS[(noise ? 2 : 0) + (out.capture ? 1 : 0)];
    }

    // Renders frames until the voice needs a block (true: the caller fetches it, and the
    // next call goes on with that frame) or the chunk ends (false).
    bool run();

private:
    int voice_;
    int n_;
    SpuVoice& v_;
    SideVolume left_;
    SideVolume right_;
    AdsrRunner adsr_;
    uint16_t pitch_;
    const int16_t* noise_;
    const VoiceMixTarget& out_;
    bool steady_;
    SteadyRun run_steady_frames_;
    int i_ = 0;
    // Frame i_ stopped for its block, with its volumes already stepped.
    bool waiting_ = false;
    int32_t vl_ = 0;
    int32_t vr_ = 0;
};

bool VoiceRun::run()
{
    SpuVoice& v = v_;
    int32_t* __restrict sum_l = out_.sum_l;
    int32_t* __restrict sum_r = out_.sum_r;
    int32_t* __restrict capture = out_.capture;
    for (int i = i_; i < n_; ++i) {
        int32_t vl = vl_;
        int32_t vr = vr_;
        if (waiting_) {
            waiting_ = false;
        } else {
            vl = left_.step_and_read();
            vr = right_.step_and_read();
            if (!v.active) {
                if (!left_.sweeping && !right_.sweeping) break;
                continue;
            }
            if (v.sample_index >= BLOCK_SAMPLES) {
                i_ = i;
                vl_ = vl;
                vr_ = vr;
                waiting_ = true;
                return true;
            }
        }
        const int32_t raw = noise_ ? noise_[i] : gauss_sample(v);
        const int32_t t = clamp16((raw * v.adsr_level) >> 15);
        if (out_.taps) {
            SpuShadowVoiceTap& tap = out_.taps[i].voices[voice_];
            fill_shadow_tap(v, tap);
            tap.half_vol_l = static_cast<int16_t>(vl >> 1);
            tap.half_vol_r = static_cast<int16_t>(vr >> 1);
        }
        adsr_.step(v);
        pitch_advance(v, pitch_);
        if (capture) capture[i] = t;
        if (t != 0) {
            sum_l[i] += (t * vl) >> 15;
            sum_r[i] += (t * vr) >> 15;
        }
        if (!steady_ || !v.active || v.sample_index >= BLOCK_SAMPLES) continue;
        int32_t increment = 0;
        const int count = steady_envelope_samples(v, adsr_, n_ - i - 1, increment);
        if (count > 0)
            i += run_steady_frames_(v, i + 1, count, pitch_ & PITCH_MASK, vl, vr, increment, noise_, out_);
    }
    i_ = n_;
    return false;
}

}  // namespace

void render_voice_pair(int voice_a, int voice_b, int n, const int16_t* noise_a, const VoiceMixTarget& out_a,
                       const int16_t* noise_b, const VoiceMixTarget& out_b)
{
    VoiceRun a(voice_a, n, noise_a, out_a);
    VoiceRun b(voice_b, n, noise_b, out_b);
    bool a_waits = a.run();
    bool b_waits = b.run();
    // Each voice runs on to its next block; when both wait, both blocks decode together.
    while (a_waits || b_waits) {
        if (a_waits && b_waits) {
            fetch_blocks(voice_a, voice_b);
        } else {
            fetch_block(a_waits ? voice_a : voice_b);
        }
        if (a_waits) a_waits = a.run();
        if (b_waits) b_waits = b.run();
    }
}

}  // namespace spu
