// SPU snapshot: registers, voices and the remaining state as a packed little-endian block.
#include "devices/spu_internal.h"

#include "cdrom/cdrom.h"

#include <cstring>

namespace spu {

namespace {

constexpr uint32_t REGS_BYTES = REG_COUNT * 2;
constexpr uint32_t VOICE_RECORD_BYTES = 106;
constexpr uint32_t VOICES_END = REGS_BYTES + VOICES * VOICE_RECORD_BYTES;
static_assert(VOICES_END == 3056);

// Bounds that keep a restored state inside what the SPU itself can reach.
constexpr int32_t PITCH_COUNTER_MAX = 0x3FFFF;
constexpr int32_t ENV_COUNTER_MASK = 0x7FFF;
constexpr int32_t NOISE_TIMER_LIMIT = 0x40000;
constexpr int32_t MIX_SUM_LIMIT = 1 << 24;
constexpr uint32_t REV_ADDR_MASK = 0x7FFFE;
constexpr uint32_t CAPTURE_POS_MASK = 0x3FE;

class Writer {
public:
    explicit Writer(uint8_t* p) : p_(p) {}
    template <typename T> void put(T value)
    {
        auto u = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i) *p_++ = static_cast<uint8_t>(u >> (8 * i));
    }
private:
    uint8_t* p_;
};

class Reader {
public:
    explicit Reader(const uint8_t* p) : p_(p) {}
    template <typename T> T get()
    {
        std::make_unsigned_t<T> u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(*p_++) << (8 * i);
        return static_cast<T>(u);
    }

private:
    const uint8_t* p_;
};

void put_sweep(Writer& w, const VolumeSweep& s)
{
    w.put<int16_t>(s.level);
    w.put<uint32_t>(s.counter);
}

VolumeSweep get_sweep(Reader& r)
{
    VolumeSweep s;
    s.level = r.get<int16_t>();
    s.counter = r.get<uint32_t>() & ENV_COUNTER_MASK;
    return s;
}

void put_voice(Writer& w, int voice)
{
    SpuVoice& v = core.voices[voice];
    w.put<int32_t>(v.active);
    w.put<int32_t>(v.cur_addr);
    w.put<int32_t>(v.repeat_addr);
    for (int i = 0; i < BLOCK_SAMPLES; ++i) w.put<int16_t>(decoded(v)[i]);
    for (int n = 1; n <= TAIL_SAMPLES; ++n) w.put<int16_t>(v.window[TAIL_SAMPLES - n]);
    w.put<int32_t>(v.sample_index);
    w.put<int32_t>(v.pitch_counter);
    w.put<int16_t>(v.s1);
    w.put<int16_t>(v.s2);
    w.put<uint8_t>(v.block_flags);
    w.put<int16_t>(v.adsr_level);
    w.put<int32_t>(v.env_counter);
    w.put<uint8_t>(v.adsr_phase);
    put_sweep(w, core.sweep_voice_env[voice][0]);
    put_sweep(w, core.sweep_voice_env[voice][1]);
}

// Fields that index sound RAM or the block, or feed counters, are brought into range.
void get_voice(Reader& r, SpuVoice& v, VolumeSweep sweeps[2])
{
    v.active = r.get<int32_t>() != 0;
    v.cur_addr = static_cast<int>(static_cast<uint32_t>(r.get<int32_t>()) & BLOCK_ADDR_MASK);
    v.repeat_addr = static_cast<int>(static_cast<uint32_t>(r.get<int32_t>()) & BLOCK_ADDR_MASK);
    for (int i = 0; i < BLOCK_SAMPLES; ++i) decoded(v)[i] = r.get<int16_t>();
    for (int n = 1; n <= TAIL_SAMPLES; ++n) tail(v, n) = r.get<int16_t>();
    v.sample_index = std::clamp(r.get<int32_t>(), 0, BLOCK_SAMPLES);
    v.pitch_counter = std::clamp(r.get<int32_t>(), 0, PITCH_COUNTER_MAX);
    v.s1 = r.get<int16_t>();
    v.s2 = r.get<int16_t>();
    v.block_flags = r.get<uint8_t>();
    v.adsr_level = static_cast<int16_t>(std::clamp<int32_t>(r.get<int16_t>(), 0, LEVEL_MAX));
    v.env_counter = r.get<int32_t>() & ENV_COUNTER_MASK;
    v.adsr_phase = r.get<uint8_t>() & PHASE_RELEASE;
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
    Writer w(buffer);
    for (uint16_t r : core.regs) w.put<uint16_t>(r);
    for (int voice = 0; voice < VOICES; ++voice) put_voice(w, voice);
    w.put<uint32_t>(core.transfer_addr);
    w.put<uint32_t>(core.key_on_count);
    w.put<uint32_t>(core.endx_latch);
    w.put<uint32_t>(core.kon_latch);
    w.put<uint32_t>(core.koff_latch);
    w.put<uint8_t>(core.irq_flag);
    w.put<uint16_t>(core.noise_lfsr);
    w.put<int32_t>(core.noise_timer);
    w.put<int32_t>(core.rev_cur);
    w.put<uint8_t>(core.rev_phase);
    w.put<int32_t>(core.rev_in_hold_l);
    w.put<int32_t>(core.rev_in_hold_r);
    w.put<int32_t>(core.rev_out_l);
    w.put<int32_t>(core.rev_out_r);
    w.put<uint32_t>(core.capture_pos);
    put_sweep(w, core.sweep_main_env[0]);
    put_sweep(w, core.sweep_main_env[1]);
}

int spu_snapshot_read(const uint8_t* buffer, uint32_t size)
{
    if (!buffer || size != SPU_SNAPSHOT_BYTES) return 0;
    SpuCore c{};
    Reader r(buffer);
    for (uint16_t& reg : c.regs) reg = r.get<uint16_t>();
    for (int voice = 0; voice < VOICES; ++voice) get_voice(r, c.voices[voice], c.sweep_voice_env[voice]);
    c.transfer_addr = r.get<uint32_t>() & RAM_MASK;
    c.key_on_count = r.get<uint32_t>();
    c.endx_latch = r.get<uint32_t>() & VOICE_MASK;
    c.kon_latch = r.get<uint32_t>() & VOICE_MASK;
    c.koff_latch = r.get<uint32_t>() & VOICE_MASK;
    c.irq_flag = r.get<uint8_t>() != 0;
    c.noise_lfsr = r.get<uint16_t>();
    c.noise_timer = std::clamp(r.get<int32_t>(), -NOISE_TIMER_LIMIT, NOISE_TIMER_LIMIT);
    c.rev_cur = static_cast<int32_t>(static_cast<uint32_t>(r.get<int32_t>()) & REV_ADDR_MASK);
    c.rev_phase = r.get<uint8_t>() & 1;
    c.rev_in_hold_l = std::clamp(r.get<int32_t>(), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.rev_in_hold_r = std::clamp(r.get<int32_t>(), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.rev_out_l = std::clamp(r.get<int32_t>(), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.rev_out_r = std::clamp(r.get<int32_t>(), -MIX_SUM_LIMIT, MIX_SUM_LIMIT);
    c.capture_pos = r.get<uint32_t>() & CAPTURE_POS_MASK;
    c.sweep_main_env[0] = get_sweep(r);
    c.sweep_main_env[1] = get_sweep(r);
    core = c;
    return 1;
}

void spu_snapshot_part_digests(uint32_t out[3])
{
    static uint8_t buffer[SPU_SNAPSHOT_BYTES];
    spu_snapshot_write(buffer);
    out[0] = crc32_compute(buffer, REGS_BYTES);
    out[1] = crc32_compute(buffer + REGS_BYTES, VOICES_END - REGS_BYTES);
    out[2] = crc32_compute(buffer + VOICES_END, SPU_SNAPSHOT_BYTES - VOICES_END);
}
