// The game's main routine, its start-up screen and the display frame: routine entries,
// neighbour entries, guest words and the small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define FRAME_TRY(access)                                                                          \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_frame {

// ---- routines of this area ----
constexpr uint32_t MAIN = 0x80019430;
constexpr uint32_t WRITE_START_VALUES = 0x80019224;
constexpr uint32_t STARTUP_SCREEN = 0x80015674;
constexpr uint32_t SETUP_BUFFERS = 0x8001AEDC;
constexpr uint32_t SETUP_BUFFER_LOOP = 0x8001AFE8;
constexpr uint32_t SETUP_POOL_LOOP = 0x8001B070;
constexpr uint32_t SETUP_REST = 0x8001B09C;
constexpr uint32_t RESET_DISPLAY = 0x8001B3D4;
constexpr uint32_t CLOSE_DISPLAY = 0x8001B430;
constexpr uint32_t UPLOAD_CLUT = 0x8001B460;
// Eleven instructions into UPLOAD_CLUT (0x8001B460 + 11 * 4 = 0x8001B48C). The code here relies on
// the 32-byte frame, the saved ra and the rectangle at sp+16 that the first half sets up.
constexpr uint32_t UPLOAD_CLUT_TAIL = 0x8001B48C;
constexpr uint32_t FLIP = 0x8001B4BC;

// ---- neighbours (other areas) ----
constexpr uint32_t EMPTY_START = 0x80012B28;
constexpr uint32_t STATE_MACHINE = 0x80018CEC;
constexpr uint32_t GET_RECORD = 0x8004C504;
constexpr uint32_t READ_PADS = 0x8004C7D0;
constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t FRAME_SYNC = 0x800623DC;
constexpr uint32_t IRQ_SERVICE_START = 0x800623B0;
constexpr uint32_t IRQ_SERVICE_ENTRY_0C = 0x800625EC;
constexpr uint32_t IRQ_SERVICE_ENTRY_10 = 0x800626E0;
// Takes the record in a0, x in a1, y in a2 and the width in a3; the height is a fifth argument, so
// callers must store it at sp+16 before the call.
constexpr uint32_t FILL_DRAW_ENV = 0x800681BC;
constexpr uint32_t FILL_DISP_ENV = 0x80068270;
constexpr uint32_t FLUSH_TEXT = 0x80068644;
constexpr uint32_t RESET_GPU = 0x80068D2C;
constexpr uint32_t FILL_VRAM = 0x8006922C;
constexpr uint32_t LOAD_VRAM = 0x80069354;
constexpr uint32_t CLEAR_OT = 0x800694CC;
constexpr uint32_t DRAW_OT = 0x8006969C;
constexpr uint32_t APPLY_DRAW_ENV = 0x8006970C;
constexpr uint32_t APPLY_DISP_ENV = 0x800698D8;
// With a0 = 0 the flip waits for drawing to end; with a0 = 1 it only asks, and a nonzero v0 makes
// the polling flip skip submitting the buffer.
constexpr uint32_t DRAW_SYNC = 0x800690A8;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t INIT_FLAT_QUAD = 0x8006BEBC;
constexpr uint32_t INIT_TEXTURED_QUAD = 0x8006BEDC;
constexpr uint32_t START_CD = 0x8001A654;
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t EXIT_SCREEN = 0x80019B14;
constexpr uint32_t TIMED_SCREEN = 0x80019C10;
constexpr uint32_t SIDE_NAME_COPY = 0x8001995C;
constexpr uint32_t DEBUG_TEXT_SETUP = 0x8001997C;
constexpr uint32_t DEBUG_TEXT_STREAM = 0x80019994;
constexpr uint32_t UPLOAD_FONT = 0x800682EC;
constexpr uint32_t OPEN_STREAM = 0x8006838C;
constexpr uint32_t SET_STREAM = 0x800682AC;
constexpr uint32_t PRINT_TEXT = 0x80068960;
constexpr uint32_t DISPLAY_ON = 0x80069010;
constexpr uint32_t BIOS_EXIT = 0x8006C04C;
constexpr uint32_t STRING_APPEND = 0x8006C08C;
constexpr uint32_t STRING_COPY = 0x8006C0BC;
constexpr uint32_t STRING_COMPARE = 0x8006C09C;
constexpr uint32_t MEMORY_FILL = 0x8006C0EC;
constexpr uint32_t FORMATTED_PRINT = 0x8006C13C;

// ---- guest words ----
constexpr uint32_t GAME_RECORD = 0x80096298;
// These offsets assume gp = 0x8007B9AC (0x8007B9F4 - 0x48). The counter also advances when the
// polling flip drops a frame, so its parity matches the buffer index for certain only after a
// waiting flip.
constexpr int16_t GP_FRAME_COUNTER = 0x48;   // 0x8007B9F4
// Must be 0 or 1, since it is multiplied by BUFFER_BYTES to find the buffer. The flip submits the
// buffer named here before changing the index, then clears the ordering table of the newly named
// one.
constexpr int16_t GP_BUFFER_INDEX = 0x4C;    // 0x8007B9F8
constexpr int16_t GP_LAST_SYNC = 0x3F8;      // 0x8007BDA4
constexpr int16_t GP_RECORD_WORD = 0x3DC;    // 0x8007BD88
constexpr int16_t GP_VBLANK_COUNT = 0x3E4;   // 0x8007BD90
constexpr int16_t GP_START_FIVE = 0x3E8;     // 0x8007BD94
constexpr int16_t GP_START_ZERO = 0x3F0;     // 0x8007BD9C
constexpr int16_t GP_SIDE1_HALF_PTR = 0x400; // 0x8007BDAC
constexpr int16_t GP_SIDE0_HALF_PTR = 0x3FC; // 0x8007BDA8
constexpr int16_t GP_START_WORD = 0x408;     // 0x8007BDB4
constexpr int16_t GP_TIME_WORD = 0x410;      // 0x8007BDBC
constexpr int16_t GP_HIDDEN_MODE = 0x414;    // 0x8007BDC0, half

constexpr uint32_t BUFFER0 = 0x800810C0;
// Distance between the two buffers: index 1 gives 0x800810C0 + 0x3DE8 = 0x80084EA8.
constexpr uint32_t BUFFER_BYTES = 0x3DE8;
constexpr int16_t BUFFER_DISP_ENV = 0x5C;
constexpr int16_t BUFFER_OT = 0x70;
constexpr uint32_t OT_ENTRIES = 32;
constexpr uint32_t BACKGROUND_QUADS = 0x80081090;

// ---- access forms ----

using rk::here;

// Adding 0x8000 rounds up when the low half will be sign-extended as negative. For 0x8007C3B0 this
// gives 0x80080000, and lo_part gives -0x3C50, which add back to the address.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// One instruction that sets rt to value (li, lui, addiu, move ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // The caller's value expression is evaluated before this step, so li(ctx, V0, reg(ctx, V0) +
    // 1) reads the old register.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // The register briefly holds only the rounded upper half; the second step sets the full
    // address directly rather than adding lo_part.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// Here base is a register number, not an address. A false result has to reach FRAME_TRY, or the
// routine would carry on after a failed store.
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
// Returns nothing because a byte access cannot be misaligned, so callers need no FRAME_TRY.
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}
// Counts the load alone; a nop in the load's delay slot must be added by the caller through steps.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}

// Frame open: addiu sp, -size (1 instruction).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    // Must run before the saves, whose offsets are relative to the lowered sp.
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}

// Frame close: addiu sp, size (1 instruction).
inline void close_frame(CPUState* ctx, uint32_t size)
{
    // Needs the size given to open_frame and must follow the restores from sp. It fills the delay
    // slot of jr ra, so callers count that jump first.
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

} // namespace game_frame
