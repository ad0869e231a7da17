// Voices: key on/off, block fetch, pitch counter and the noise generator.
#include "devices/spu_internal.h"

#include <cstring>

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
    std::memset(v.decoded, 0, sizeof v.decoded);
    std::memset(v.prev_tail, 0, sizeof v.prev_tail);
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

void fetch_block(int voice)
{
    SpuVoice& v = core.voices[voice];
    if (v.block_flags & BLOCK_LOOP_END) follow_loop_end(voice);

    const uint32_t addr = static_cast<uint32_t>(v.cur_addr) & BLOCK_ADDR_MASK;
    spu_irq_check(addr, BLOCK_BYTES);
    const uint8_t* block = &spu_ram[addr];
    decode_block(v, block);

    v.block_flags = block[1];
    v.sample_index = 0;
    v.cur_addr = static_cast<int>((addr + BLOCK_BYTES) & RAM_MASK);
    if (v.block_flags & BLOCK_LOOP_START) {
        v.repeat_addr = static_cast<int>(addr);
        core.regs[voice_reg(voice, VREG_REPEAT)] = static_cast<uint16_t>(addr >> ADDR_UNIT_SHIFT);
    }
    if (v.block_flags & BLOCK_LOOP_END) core.endx_latch |= 1u << voice;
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

void voice_fetch_if_needed(int voice)
{
    if (core.voices[voice].sample_index >= BLOCK_SAMPLES) fetch_block(voice);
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

void fill_shadow_tap(const SpuVoice& v, SpuShadowVoiceTap& tap)
{
    const int i = std::min(v.sample_index, BLOCK_SAMPLES - 1);
    tap.samples[0] = v.decoded[std::max(i - 1, 0)];
    tap.samples[1] = v.decoded[i];
    tap.samples[2] = v.decoded[std::min(i + 1, BLOCK_SAMPLES - 1)];
    tap.samples[3] = v.decoded[std::min(i + 2, BLOCK_SAMPLES - 1)];
    tap.frac = static_cast<float>(v.pitch_counter) * (1.0f / PITCH_ONE);
    tap.level = v.adsr_level;
    tap.active = 1;
}

int32_t voice_render_sample(int voice, bool noise, SpuShadowVoiceTap* tap)
{
    SpuVoice& v = core.voices[voice];
    voice_fetch_if_needed(voice);
    const int32_t raw = noise ? static_cast<int16_t>(core.noise_lfsr) : gauss_sample(v);
    const int32_t t = clamp16((raw * v.adsr_level) >> 15);
    if (tap) fill_shadow_tap(v, *tap);
    adsr_step(v, reg_of(voice, VREG_ADSR1), reg_of(voice, VREG_ADSR2));
    pitch_advance(v, reg_of(voice, VREG_PITCH));
    return t;
}

}  // namespace spu
