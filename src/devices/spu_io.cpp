// SPU register window: reads, writes and their side effects.
#include "devices/spu_internal.h"

#include <cstring>

namespace spu {

// Turns CPU accesses to the SPU register window into changes of the shared core state. A write is
// first stored raw in core.regs, then handed to the voice or global handler for its side effect:
// setting volumes, keying voices, moving the transfer address or checking for an interrupt. Reads
// return the stored halfword unless the value is live, such as a sweeping volume, an envelope
// level or the status word, which are built from core on the spot. spu_init clears this state and
// resets the mixer and the shadow mix.
uint8_t spu_ram[SPU_RAM_BYTES];
SpuCore core;

namespace {

// Voice registers fill the lowest indexes, so quotient and remainder by VOICE_REG_HALVES give
// voice and register.
bool is_voice_reg(int index) { return index < VOICES * VOICE_REG_HALVES; }

// Fixed volume: the level follows the register; sweep: the level is kept.
void write_volume(VolumeSweep& sweep, uint16_t value)
{
    // A sweep thus starts from whatever level was last in effect.
    if (!(value & VOL_SWEEP)) sweep.level = fixed_volume(value);
    sweep.counter = 0;
}

void write_voice_reg(int voice, int reg, uint16_t value)
{
    switch (reg) {
    case VREG_VOL_L:
        write_volume(core.sweep_voice_env[voice][0], value);
        break;
    case VREG_VOL_R:
        write_volume(core.sweep_voice_env[voice][1], value);
        break;
    case VREG_REPEAT:
        // The register counts address units; the shift makes bytes and the mask trims the result
        // to a block address.
        core.voices[voice].repeat_addr = static_cast<int>((value << ADDR_UNIT_SHIFT) & BLOCK_ADDR_MASK);
        break;
    default:
        break;
    }
}

uint32_t latch_half(uint32_t latch, uint16_t value, bool high)
{
    if (high) return (latch & 0xFFFFu) | ((static_cast<uint32_t>(value) << 16) & VOICE_MASK);
    // A low write replaces bits 0-15 and keeps the rest: latch 0x00120034 with value 0x5678
    // becomes 0x00125678.
    return (latch & ~0xFFFFu) | value;
}

uint32_t voices_of(uint16_t value, bool high)
{
    // Holds just the half being written, so a write to the high register does not key the voices
    // latched in the low one again.
    return (high ? static_cast<uint32_t>(value) << 16 : value) & VOICE_MASK;
}

// Shared by the writes that can make the transfer address and the IRQ address meet without any
// data moving: either address changing, or the IRQ being enabled.
void check_at_transfer_addr() { spu_irq_check(core.transfer_addr, 2); }

void write_global_reg(int index, uint16_t value)
{
    switch (index) {
    case REG_MAIN_VOL_L:
        write_volume(core.sweep_main_env[0], value);
        break;
    case REG_MAIN_VOL_R:
        write_volume(core.sweep_main_env[1], value);
        break;
    case REG_KON_LO:
    case REG_KON_HI: {
        const bool high = index == REG_KON_HI;
        core.kon_latch = latch_half(core.kon_latch, value, high);
        key_on(voices_of(value, high));
        break;
    }
    case REG_KOFF_LO:
    case REG_KOFF_HI: {
        const bool high = index == REG_KOFF_HI;
        core.koff_latch = latch_half(core.koff_latch, value, high);
        key_off(voices_of(value, high));
        break;
    }
    case REG_REVERB_BASE:
        // Works from core.regs, which spu_write has already updated with the new base.
        reverb_reset_position();
        break;
    case REG_IRQ_ADDR:
        check_at_transfer_addr();
        break;
    case REG_TRANSFER_ADDR:
        // The mask keeps the address inside 512 KiB and on an 8-byte boundary.
        core.transfer_addr = (static_cast<uint32_t>(value) << ADDR_UNIT_SHIFT) & 0x7FFF8;
        check_at_transfer_addr();
        break;
    case REG_FIFO:
        fifo_write(value);
        break;
    case REG_SPUCNT:
        // Clearing the enable bit also acknowledges a pending interrupt, since read_spustat
        // reports irq_flag; setting it leaves the flag alone.
        if (value & CNT_IRQ_ENABLE)
            check_at_transfer_addr();
        else
            core.irq_flag = 0;
        break;
    default:
        break;
    }
}

uint16_t read_volume(uint16_t reg, const VolumeSweep& sweep)
{
    return (reg & VOL_SWEEP) ? static_cast<uint16_t>(sweep.level) : reg;
}

uint16_t read_voice_reg(int voice, int reg)
{
    // The repeat address reads back as last written, not as the voice's current repeat_addr.
    const uint16_t raw = core.regs[voice_reg(voice, static_cast<VoiceReg>(reg))];
    switch (reg) {
    case VREG_VOL_L:
        return read_volume(raw, core.sweep_voice_env[voice][0]);
    case VREG_VOL_R:
        return read_volume(raw, core.sweep_voice_env[voice][1]);
    case VREG_ADSR_LEVEL:
        return static_cast<uint16_t>(core.voices[voice].adsr_level);
    default:
        return raw;
    }
}

uint16_t read_spustat()
{
    // Mode bits are copied from the control register at read time, so a new mode shows in the
    // status at once.
    const uint16_t cnt = core.regs[REG_SPUCNT];
    uint16_t stat = cnt & CNT_MODE_BITS;
    if (core.irq_flag) stat |= STAT_IRQ;
    if (cnt & CNT_STAT_BIT5) stat |= STAT_BIT5_COPY;
    // The mixer advances capture_pos by two bytes for each frame it finishes, so this bit changes
    // as rendering proceeds.
    if (core.capture_pos & CAPTURE_HALF_BIT) stat |= STAT_CAPTURE_HALF;
    return stat;
}

uint16_t read_global_reg(int index)
{
    switch (index) {
    case REG_MAIN_VOL_L:
        return read_volume(core.regs[index], core.sweep_main_env[0]);
    case REG_MAIN_VOL_R:
        return read_volume(core.regs[index], core.sweep_main_env[1]);
    case REG_ENDX_LO:
        // Comes from the latch, so a value written to this register is stored but does not show
        // here.
        return static_cast<uint16_t>(core.endx_latch);
    case REG_ENDX_HI:
        return static_cast<uint16_t>(core.endx_latch >> 16);
    case REG_SPUSTAT:
        return read_spustat();
    case REG_CUR_MAIN_VOL_L:
        return static_cast<uint16_t>(volume_in_effect(core.regs[REG_MAIN_VOL_L], core.sweep_main_env[0]));
    case REG_CUR_MAIN_VOL_R:
        return static_cast<uint16_t>(volume_in_effect(core.regs[REG_MAIN_VOL_R], core.sweep_main_env[1]));
    default:
        return core.regs[index];
    }
}

// 0x1F801E00 + 4v (+2): voice v's left (right) volume in effect.
uint16_t read_current_voice_volume(uint32_t address)
{
    // Four bytes per voice, two per side: offset 6 gives voice 6 / 4 = 1 and side (6 / 2) & 1 = 1,
    // the right.
    const uint32_t offset = address - IO_CURRENT_VOL_BASE;
    const int voice = static_cast<int>(offset / 4);
    const int side = static_cast<int>((offset / 2) & 1);
    const uint16_t reg = core.regs[voice_reg(voice, side ? VREG_VOL_R : VREG_VOL_L)];
    return static_cast<uint16_t>(volume_in_effect(reg, core.sweep_voice_env[voice][side]));
}

}  // namespace
}  // namespace spu

using namespace spu;

void spu_init()
{
    std::memset(spu_ram, 0, sizeof spu_ram);
    std::memset(&core, 0, sizeof core);
    mixer_reset();
    spu_event_reset();
    // Taps left from an earlier run must not be taken for frames of the new one.
    shadow_set_tap_count(0);
    spu_shadow_reset();
}

uint32_t spu_read(uint32_t address)
{
    if (address >= IO_BASE && address <= IO_WRITABLE_END) {
        const int index = reg_index(address);
        if (is_voice_reg(index)) return read_voice_reg(index / VOICE_REG_HALVES, index % VOICE_REG_HALVES);
        return read_global_reg(index);
    }
    if (address >= IO_CURRENT_VOL_BASE && address <= IO_CURRENT_VOL_END)
        return read_current_voice_volume(address);
    return 0;
}

void spu_write(uint32_t address, uint32_t value)
{
    // Both ends are inclusive; an address outside is dropped before it is traced or stored.
    if (address < IO_BASE || address > IO_WRITABLE_END) return;
    const uint16_t v16 = static_cast<uint16_t>(value);
    audio_trace_event(AUDIO_EV_REG, static_cast<int32_t>(address), v16);
    const int index = reg_index(address);
    // The store has to come before the side effects, because handlers such as
    // reverb_reset_position read the register back from core.regs.
    core.regs[index] = v16;
    if (is_voice_reg(index))
        write_voice_reg(index / VOICE_REG_HALVES, index % VOICE_REG_HALVES, v16);
    else
        write_global_reg(index, v16);
}

uint32_t spu_ctrl_read() { return core.regs[REG_SPUCNT]; }

uint8_t* spu_get_ram() { return spu_ram; }

uint8_t* spu_get_ram_ptr() { return spu_ram; }

uint32_t spu_get_ram_bytes() { return SPU_RAM_BYTES; }
