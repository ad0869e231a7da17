// Shared helpers of the boot shell's music player. The shell runs from its RAM copy at
// 0x80030000; its routines keep their ROM names and their resume labels use the ROM form of the
// address (RAM - 0x80030000 + 0xBFC0A500), while blocks, stores and return addresses use the RAM
// addresses the code runs at.
//
// No description lists these routines' instructions: every block's PSX_BLOCK count is the
// estimate of its instructions (the words up to the next block), split into the timed loads
// and stores the block makes and plain steps for the rest (rest()).
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace music {

using namespace rk;

// Console registers.
constexpr uint32_t IO_PAGE = 0x1F800000, IO_PAGE_UNCACHED = 0xBF800000;
constexpr uint32_t VOICES = 0x1F801C00;
constexpr int16_t KON_LO = 0x1D88, KON_HI = 0x1D8A, SPUSTAT = 0x1DAE, SPUCNT = 0x1DAA;

// The page of the shell's globals and the player's variables in it.
constexpr uint32_t VAR_PAGE = 0x80040000;
constexpr int16_t LOOP_ARMED = 0x3D3C, MASTER_VOLUME = 0x3D40, TICK_INTERVAL = 0x3D44, STEREO = 0x3D48,
                  LOOP_COUNT = 0x3D4C, LOOP_ROW = 0x3D50, PATTERN_DELAY = 0x3D54, JUMP_TARGET = 0x3D58,
                  JUMP_PENDING = 0x3D5C, BREAK_ROW = 0x3D60, BREAK_PENDING = 0x3D64, ROW_CELLS = 0x3D68,
                  TEMPO = 0x3D6C, TICK = 0x3D70, SPEED = 0x3D74, ROW = 0x3D78, PATTERN = 0x3D7C,
                  ORDER_POS = 0x3D80, SONG_LENGTH = 0x3D84, CHANNEL_COUNT = 0x3D88,
                  SAVED_TIMER1_MODE = 0x4E84, MUSIC_DEADLINE = 0x4E86, ORDER_TABLE = 0x5008;
constexpr uint32_t CHANNELS = 0x80044E88, SAMPLES = 0x8004500C;

// Tables of the shell's data.
constexpr uint32_t TICK_EFFECTS = 0x8004372C, ROW_EFFECTS = 0x80043768, EXTENDED_EFFECTS = 0x8004379C,
                   PERIODS = 0x800437D4, WAVE = 0x80043C54;

// Channel record fields.
constexpr int16_t C_NOTE = 0, C_PERIOD = 2, C_PORTA_TARGET = 4, C_PORTA_SPEED = 6, C_VOLUME = 7, C_SAMPLE = 8,
                  C_VIB_POS = 9, C_TREM_POS = 10, C_VIB_CMD = 11, C_TREM_CMD = 12, C_WAVE = 13, C_OFFSET = 14;
// Sample entry fields.
constexpr int16_t S_BLOCK = 0, S_FINETUNE = 2, S_VOLUME = 3;

// Routines reached by address.
constexpr uint32_t BYTE_FILL = 0x80030C60;
constexpr uint32_t SPU_SETUP = 0x8003299C, VOICE_CLEAR = 0x80032A14, VOICE_VOLUME = 0x80032A50,
                   KEY_ON_WAIT = 0x80032A90, TEMPO_SET = 0x80032AC0, TICK_PASS = 0x80032B24,
                   SAMPLE_UPLOAD = 0x80033088, CHANNEL_COUNT_OF = 0x80033124, MODULE_START = 0x80033198,
                   START_ENTRY = 0x80033384, SOUND_STOP = 0x8003338C, ROW_TICK = 0x800333C4;
constexpr uint32_t ROW_LOOP_HEAD = 0x80033578, ROW_TICK_EXIT = 0x80033420;
constexpr uint32_t NEXT_CELL = 0x80033834, NEXT_CHANNEL = 0x80033838;
constexpr uint32_t EFFECT_C_VOLUME_WRITE = 0x8003390C, FINE_PITCH_WRITE = 0x800339AC, FINE_VOLUME_STORE = 0x80033AA4;
constexpr uint32_t ORDER_ADVANCE = 0x80033B04, DELAY_STEP = 0x80033B40;

// Amiga PAL clock and the SPU's base rate of the pitch formula.
constexpr uint32_t AMIGA_CLOCK = 7093789, SPU_RATE = 44100;

// lui base, %hi(address): leaves the upper half in base and gives the low half as the offset.
inline int16_t hi_base(CPUState* ctx, uint32_t base, uint32_t address)
{
    set(ctx, base, (address + 0x8000) & 0xFFFF0000);
    return static_cast<int16_t>(address & 0xFFFF);
}

// The block's remaining instructions that are neither loads nor stores.
inline void rest(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

// Signed division with the compiled zero-divisor check: BREAK 7 at break_pc ends the run.
inline void checked_div(CPUState* ctx, uint32_t rs, uint32_t rt, uint32_t break_pc)
{
    div(ctx, rs, rt);
    if (reg(ctx, rt) == 0)
        psx_break(ctx, BREAK_DIV_ZERO, break_pc);
}

// A volume value v as the voice-volume routine takes it: v << 8, sign-extended from 16 bits.
inline uint32_t volume_value(uint32_t v)
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(v << 8))));
}

// Panning of channel n when music_stereo is set: true = left only (bit 0 equals n >> 1).
inline bool pans_left(uint32_t n) { return (n & 1) == (n >> 1); }

} // namespace music
