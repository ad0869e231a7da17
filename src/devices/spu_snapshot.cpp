// SPU snapshot: registers, voices and the remaining state as a packed little-endian block.
#include "core/snapshot_stream.h"
#include "devices/spu_internal.h"

#include "platform/platform.h"

#include <cstring>

namespace spu {

namespace {

// Saves the SPU core state as a fixed-size block and restores it from one. The fields carry no
// tags or offsets, so the writing and reading functions must visit the same fields in the same
// order and widths. Values are written as they stand; range limits apply only on reading, which
// fills a local core and replaces the live one at the end. The contents of spu_ram are not
// included.
constexpr uint32_t REGS_BYTES = REG_COUNT * 2;
// Must equal what put_voice writes: 12 bytes for the active flag and addresses, 62 of samples, 8
// of position, 4 for s1 and s2, 7 for flags, level and counter, 1 for the phase and 12 for two
// sweeps. The assertion below compares constants only, so a new field means updating this by hand.
constexpr uint32_t VOICE_RECORD_BYTES = 106;
constexpr uint32_t VOICES_END = REGS_BYTES + VOICES * VOICE_RECORD_BYTES;
static_assert(VOICES_END == 3056);

// Bounds that keep a restored state inside what the SPU itself can reach.
constexpr int32_t PITCH_COUNTER_MAX = 0x3FFFF;
// Used as a mask, so out-of-range counters fold instead of saturating: 0x8001 becomes 1.
constexpr int32_t ENV_COUNTER_MASK = 0x7FFF;
constexpr int32_t NOISE_TIMER_LIMIT = 0x40000;
constexpr int32_t MIX_SUM_LIMIT = 1 << 24;
// This mask and the next also clear bit 0, keeping both positions even: 0x3FF becomes 0x3FE.
constexpr uint32_t REV_ADDR_MASK = 0x7FFFE;
constexpr uint32_t CAPTURE_POS_MASK = 0x3FE;


void put_sweep(SnapshotWriter& w, const VolumeSweep& s)
{
    w.u16(s.level);
    w.u32(s.counter);
}

VolumeSweep get_sweep(SnapshotReader& r)
{
    VolumeSweep s;
    s.level = int16_t(r.u16());
    s.counter = r.u32() & ENV_COUNTER_MASK;
    return s;
}

void put_voice(SnapshotWriter& w, int voice)
{
    SpuVoice& v = core.voices[voice];
    w.u32(v.active);
    w.u32(v.cur_addr);
    w.u32(v.repeat_addr);
    for (int i = 0; i < BLOCK_SAMPLES; ++i) w.u16(decoded(v)[i]);
    // History goes out from the last slot backwards, window[TAIL_SAMPLES - 1] first; get_voice
    // counts n the same way.
    for (int n = 1; n <= TAIL_SAMPLES; ++n) w.u16(v.window[TAIL_SAMPLES - n]);
    w.u32(v.sample_index);
    w.u32(v.pitch_counter);
    w.u16(v.s1);
    w.u16(v.s2);
    w.u8(v.block_flags);
    w.u16(v.adsr_level);
    w.u32(v.env_counter);
    w.u8(v.adsr_phase);
    put_sweep(w, core.sweep_voice_env[voice][0]);
    put_sweep(w, core.sweep_voice_env[voice][1]);
}

// Fields that index sound RAM or the block, or feed counters, are brought into range.
void get_voice(SnapshotReader& r, SpuVoice& v, VolumeSweep sweeps[2])
{
    v.active = int32_t(r.u32()) != 0;
    v.cur_addr = static_cast<int>(r.u32() & BLOCK_ADDR_MASK);
    v.repeat_addr = static_cast<int>(r.u32() & BLOCK_ADDR_MASK);
    for (int i = 0; i < BLOCK_SAMPLES; ++i) decoded(v)[i] = int16_t(r.u16());
    for (int n = 1; n <= TAIL_SAMPLES; ++n) tail(v, n) = int16_t(r.u16());
    // BLOCK_SAMPLES itself is allowed: it marks a used-up block, and the voice fetches the next
    // one before its next sample.
    v.sample_index = std::clamp(int32_t(r.u32()), 0, BLOCK_SAMPLES);
    v.pitch_counter = std::clamp(int32_t(r.u32()), 0, PITCH_COUNTER_MAX);
    v.s1 = int16_t(r.u16());
    v.s2 = int16_t(r.u16());
    v.block_flags = r.u8();
    v.adsr_level = static_cast<int16_t>(std::clamp<int32_t>(int16_t(r.u16()), 0, LEVEL_MAX));
    v.env_counter = int32_t(r.u32()) & ENV_COUNTER_MASK;
    v.adsr_phase = r.u8() & PHASE_RELEASE;
    sweeps[0] = get_sweep(r);
    sweeps[1] = get_sweep(r);
}

}  // namespace

}  // namespace spu

using namespace spu;

uint32_t spu_snapshot_bytes() { return SPU_SNAPSHOT_BYTES; }

void spu_snapshot_write(uint8_t* buffer)
{
    if (!buffer) return;
    SnapshotWriter w(buffer, SPU_SNAPSHOT_BYTES);
    for (uint16_t r : core.regs) w.u16(r);
    for (int voice = 0; voice < VOICES; ++voice) put_voice(w, voice);
    w.u32(core.transfer_addr);
    w.u32(core.key_on_count);
    w.u32(core.endx_latch);
    w.u32(core.kon_latch);
    w.u32(core.koff_latch);
    w.u8(core.irq_flag);
    w.u16(core.noise_lfsr);
    w.u32(core.noise_timer);
    w.u32(core.rev_cur);
    w.u8(core.rev_phase);
    w.u32(core.rev_in_hold_l);
    w.u32(core.rev_in_hold_r);
    w.u32(core.rev_out_l);
    w.u32(core.rev_out_r);
    w.u32(core.capture_pos);
    put_sweep(w, core.sweep_main_env[0]);
    put_sweep(w, core.sweep_main_env[1]);
}

int spu_snapshot_read(const uint8_t* buffer, uint32_t size)
{
    // A rejected buffer returns 0 with the live core untouched.
    if (!buffer || size != SPU_SNAPSHOT_BYTES) return 0;
    SpuCore c{};
    SnapshotReader r(buffer, size);
    // Values go straight into the array, so restoring a register triggers no key-on or other write
    // effect.
    for (uint16_t& reg : c.regs) reg = r.u16();
    for (int voice = 0; voice < VOICES; ++voice) get_voice(r, c.voices[voice], c.sweep_voice_env[voice]);
    c.transfer_addr = r.u32() & RAM_MASK;
    c.key_on_count = r.u32();
    c.endx_latch = r.u32() & VOICE_MASK;
    c.kon_latch = r.u32() & VOICE_MASK;
    c.koff_latch = r.u32() & VOICE_MASK;
    c.irq_flag = r.u8() != 0;
    c.noise_lfsr = r.u16();
    // The limit is twice the longest noise period, 0x20000.
    c.noise_timer = std::clamp(int32_t(r.u32()), -NOISE_TIMER_LIMIT, NOISE_TIMER_LIMIT);
    c.rev_cur = static_cast<int32_t>(r.u32() & REV_ADDR_MASK);
    c.rev_phase = r.u8() & 1;
    c.rev_in_hold_l = std::clamp(int32_t(r.u32()), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.rev_in_hold_r = std::clamp(int32_t(r.u32()), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.rev_out_l = std::clamp(int32_t(r.u32()), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.rev_out_r = std::clamp(int32_t(r.u32()), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.capture_pos = r.u32() & CAPTURE_POS_MASK;
    c.sweep_main_env[0] = get_sweep(r);
    c.sweep_main_env[1] = get_sweep(r);
    core = c;
    return 1;
}

void spu_snapshot_part_digests(uint32_t out[3])
{
    // Static storage is shared between calls, so they must not overlap. Separate digests show
    // whether two states differ in registers, voices or the rest.
    static uint8_t buffer[SPU_SNAPSHOT_BYTES];
    spu_snapshot_write(buffer);
    out[0] = crc32_compute(buffer, REGS_BYTES);
    out[1] = crc32_compute(buffer + REGS_BYTES, VOICES_END - REGS_BYTES);
    out[2] = crc32_compute(buffer + VOICES_END, SPU_SNAPSHOT_BYTES - VOICES_END);
}
