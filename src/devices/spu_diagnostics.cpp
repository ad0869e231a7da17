// SPU event ring and read-only views for the debug server and reports.
#include "devices/spu_internal.h"

#include "core/records.h"
#include "platform/platform.h"

#include <cstring>

namespace spu {

namespace {

// Slot for event number n is n % SPU_EVENT_RING_SIZE. next_event writes by that mapping and
// spu_event_get reads by it, so the two must change together.
platform::LazyRing<SpuEvent, SPU_EVENT_RING_SIZE> s_events{"SPU event"};
// Number of events since the last reset, and also the number the next event gets.
uint64_t s_event_seq;

// The next record, cleared and stamped; null when the ring is off.
SpuEvent* next_event(SpuEventKind kind, uint8_t voice, uint32_t addr)
{
    SpuEvent* ring = s_events.reserve();
    if (!ring) return nullptr;
    SpuEvent& e = ring[s_event_seq % SPU_EVENT_RING_SIZE];
    // A slot is reused once the ring wraps. Clearing it keeps the register fields of an interrupt
    // event, which nobody fills, from showing an older voice event's values.
    e = SpuEvent{};
    e.seq = s_event_seq++;
    e.frame = static_cast<uint32_t>(s_frame_count);
    e.kind = kind;
    e.voice = voice;
    e.addr = addr;
    return &e;
}

uint32_t active_mask()
{
    uint32_t mask = 0;
    for (int voice = 0; voice < VOICES; ++voice) {
        if (core.voices[voice].active) mask |= 1u << voice;
    }
    return mask;
}

// Main volume as reported: the sweep level / 2, or the register's low 15 bits sign-extended.
int32_t reported_main(int reg, const VolumeSweep& sweep)
{
    const uint16_t v = core.regs[reg];
    // Halving puts the level on the fixed register's scale: a full level of 0x7FFF reads as
    // 0x3FFF.
    if (v & VOL_SWEEP) return sweep.level / 2;
    // Bit 14 is the sign here: 0x3FFF stays 16383, while 0x4000 shifts to 0x8000 and comes back as
    // -16384.
    return static_cast<int16_t>(static_cast<uint16_t>(v << 1)) >> 1;
}

// Voices whose volume register is in sweep mode, playing or not; side 0 is left, anything else
// right.
uint32_t sweep_mask(int side)
{
    uint32_t mask = 0;
    for (int voice = 0; voice < VOICES; ++voice) {
        if (core.regs[voice_reg(voice, side ? VREG_VOL_R : VREG_VOL_L)] & VOL_SWEEP) mask |= 1u << voice;
    }
    return mask;
}

}  // namespace

// The voice must be 0 to 23, since it selects the registers directly. They are copied now, so
// later register writes don't alter the record.
void event_record_voice(SpuEventKind kind, int voice, uint32_t addr)
{
    SpuEvent* e = next_event(kind, static_cast<uint8_t>(voice), addr);
    if (!e) return;
    e->pitch = core.regs[voice_reg(voice, VREG_PITCH)];
    e->adsr1 = core.regs[voice_reg(voice, VREG_ADSR1)];
    e->adsr2 = core.regs[voice_reg(voice, VREG_ADSR2)];
    e->vol_l = core.regs[voice_reg(voice, VREG_VOL_L)];
    e->vol_r = core.regs[voice_reg(voice, VREG_VOL_R)];
}

void event_record_irq(uint32_t byte_addr) { next_event(SPU_EVENT_IRQ, SPU_EVENT_NO_VOICE, byte_addr); }

}  // namespace spu

using namespace spu;

// Counts overwritten events too, so it can exceed what spu_event_get is able to return.
uint64_t spu_event_total() { return s_event_seq; }

// Copies the newest events, oldest of them first, and returns how many. On 0, out is left
// untouched.
uint32_t spu_event_get(SpuEvent* out, uint32_t count)
{
    const SpuEvent* ring = s_events.get();
    if (!out || count == 0 || !ring) return 0;
    const uint64_t held = std::min<uint64_t>(s_event_seq, SPU_EVENT_RING_SIZE);
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, held));
    // With 10 events held and a count of 4, first is 6 and events 6, 7, 8 and 9 are copied.
    const uint64_t first = s_event_seq - n;
    for (uint32_t i = 0; i < n; ++i) out[i] = ring[(first + i) % SPU_EVENT_RING_SIZE];
    return n;
}

// The old records stay in the ring but can't be read, because the held count is taken from this
// number.
void spu_event_reset() { s_event_seq = 0; }

void spu_debug_info(SpuDebugInfo* out)
{
    if (!out) return;
    const MixStats& st = mix_stats();
    *out = SpuDebugInfo{};
    out->ctrl = core.regs[REG_SPUCNT];
    out->active_mask = active_mask();
    out->main_l = reported_main(REG_MAIN_VOL_L, core.sweep_main_env[0]);
    out->main_r = reported_main(REG_MAIN_VOL_R, core.sweep_main_env[1]);
    // CD volumes are plain signed 16-bit values with no sweep bit, so they skip reported_main.
    out->cd_l = static_cast<int16_t>(core.regs[REG_CD_VOL_L]);
    out->cd_r = static_cast<int16_t>(core.regs[REG_CD_VOL_R]);
    out->key_on_count = core.key_on_count;
    out->render_frames = st.render_frames;
    out->nonzero_frames = st.nonzero_frames;
    out->last_peak = st.last_peak;
    out->peak = st.peak;
    out->cd_frames = st.cd_frames;
    out->cd_push_frames = st.cd_push_frames;
    out->cd_overflow_frames = st.cd_overflow_frames;
    out->cd_underflow_frames = st.cd_underflow_frames;
}

void spu_get_voice_state(int voice, SpuVoiceState* out)
{
    if (!out) return;
    *out = SpuVoiceState{};
    // A voice out of range yields an all-zero state, not stale caller data.
    if (voice < 0 || voice >= VOICES) return;
    const SpuVoice& v = core.voices[voice];
    auto reg = [&](VoiceReg r) { return core.regs[voice_reg(voice, r)]; };
    out->active = v.active;
    out->vol_l = reg(VREG_VOL_L);
    out->vol_r = reg(VREG_VOL_R);
    out->pitch = reg(VREG_PITCH);
    out->adsr1 = reg(VREG_ADSR1);
    out->adsr2 = reg(VREG_ADSR2);
    // Registers count 8-byte units: 0x0200 becomes byte address 0x1000.
    out->start_addr = static_cast<uint32_t>(reg(VREG_START)) << ADDR_UNIT_SHIFT;
    out->loop_addr = static_cast<uint32_t>(reg(VREG_REPEAT)) << ADDR_UNIT_SHIFT;
    out->cur_addr = static_cast<uint32_t>(v.cur_addr);
    out->repeat_addr = static_cast<uint32_t>(v.repeat_addr);
    out->flags = v.block_flags;
    out->sample_index = v.sample_index;
    out->pitch_counter = static_cast<uint32_t>(v.pitch_counter);
    out->adsr_level = v.adsr_level;
    out->adsr_phase = v.adsr_phase;
    // Unlike reported_main, this is on the doubled scale: a fixed 0x3FFF gives 0x7FFE, a sweep its
    // current level.
    out->vol_cur_l = volume_in_effect(reg(VREG_VOL_L), core.sweep_voice_env[voice][0]);
    out->vol_cur_r = volume_in_effect(reg(VREG_VOL_R), core.sweep_voice_env[voice][1]);
}

void spu_get_global_state(SpuGlobalState* out)
{
    if (!out) return;
    *out = SpuGlobalState{};
    out->ctrl = core.regs[REG_SPUCNT];
    out->main_vol_l = core.regs[REG_MAIN_VOL_L];
    out->main_vol_r = core.regs[REG_MAIN_VOL_R];
    // Key on, key off and ENDX come from the core's latches, not from the register array.
    out->kon = core.kon_latch & VOICE_MASK;
    out->koff = core.koff_latch & VOICE_MASK;
    // The low register holds voices 0-15 and the next one voices 16-23; the mask drops the unused
    // upper bits.
    out->pmon = reg_pair(REG_PMON_LO) & VOICE_MASK;
    out->non = reg_pair(REG_NON_LO) & VOICE_MASK;
    out->eon = reg_pair(REG_EON_LO) & VOICE_MASK;
    out->endx = core.endx_latch & VOICE_MASK;
    out->active_mask = active_mask();
    out->irq_flag = core.irq_flag;
    out->irq_addr = static_cast<uint32_t>(core.regs[REG_IRQ_ADDR]) << ADDR_UNIT_SHIFT;
    out->reverb_on = (core.regs[REG_SPUCNT] & CNT_REVERB_MASTER) ? 1 : 0;
    out->reverb_mbase = static_cast<uint32_t>(core.regs[REG_REVERB_BASE]) << ADDR_UNIT_SHIFT;
    out->reverb_cur = static_cast<uint32_t>(core.rev_cur);
    out->capture_pos = core.capture_pos;
    out->noise_lfsr = core.noise_lfsr;
    out->sweep_l_mask = sweep_mask(0);
    out->sweep_r_mask = sweep_mask(1);
    // Bit 0 is left and bit 1 right, so 3 means both main volumes sweep.
    out->sweep_main = ((core.regs[REG_MAIN_VOL_L] & VOL_SWEEP) ? 1u : 0u) |
                      ((core.regs[REG_MAIN_VOL_R] & VOL_SWEEP) ? 2u : 0u);
}

// Copies straight from sound RAM without spu_irq_check, so looking at memory can't raise the SPU
// interrupt.
uint32_t spu_ram_peek(uint32_t position, uint8_t* dst, uint32_t length)
{
    if (!dst || position >= SPU_RAM_BYTES) return 0;
    // The check above keeps this subtraction from wrapping. A read of 64 bytes starting 16 before
    // the end returns 16; it doesn't continue at address 0.
    const uint32_t n = std::min(length, SPU_RAM_BYTES - position);
    std::memcpy(dst, spu_ram + position, n);
    return n;
}
