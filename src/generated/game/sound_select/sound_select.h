// The game's sound service (voice table, sound-effect play, start-up, banks, fixed sounds,
// CD-audio music) and its screens: routine entries, neighbour entries, guest words and the
// small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define SOUND_TRY(access)                                                                          \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_sound {

// ---- routines of this area ----
constexpr uint32_t OPTION_PANEL_STEP = 0x8004F92C;
constexpr uint32_t SELECTION_STEP = 0x80050128;
constexpr uint32_t SELECTION_SCREEN = 0x80050554;
constexpr uint32_t BUILD_SELECTION_SCREEN = 0x8004C9AC;
constexpr uint32_t UPDATE_SELECTION_SCREEN = 0x8004ECB8;
constexpr uint32_t START_SOUND = 0x8005083C;
constexpr uint32_t AGE_VOICES = 0x8005093C;
constexpr uint32_t EMPTY_SOUND_STEP = 0x8005098C;
constexpr uint32_t SET_OUTPUT_MODE = 0x80050994;
// The routines of sound_banks.cpp lie back to back: 0x800509CC plus its 0x160 bytes is
// RELEASE_BANK, and 0x74 more is RESET_LIBRARY_VOICES. The entry and resume labels in that file
// are written as literal addresses, so they have to agree with these constants.
constexpr uint32_t LOAD_BANK = 0x800509CC;
constexpr uint32_t RELEASE_BANK = 0x80050B2C;
constexpr uint32_t RESET_LIBRARY_VOICES = 0x80050BA0;
constexpr uint32_t NEXT_VOICE = 0x80050BC0;
constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t PLAY_1D = 0x80050D54;
constexpr uint32_t PLAY_2F = 0x80050D80;
constexpr uint32_t PLAY_10_OF_BANK = 0x80050DAC;
constexpr uint32_t PLAY_1D_AGAIN = 0x80050DD8;
constexpr uint32_t PLAY_0F_OF_BANK = 0x80050E04;
constexpr uint32_t PLAY_1F = 0x80050E30;
constexpr uint32_t PLAY_20_EVERY_60 = 0x80050E68;
constexpr uint32_t PLAY_21 = 0x80050EB8;
constexpr uint32_t SET_PAN = 0x80050EE4;
// release_bank calls this just before RESET_VOICE for each entry, with the same index in a0.
constexpr uint32_t VOICE_NOTHING = 0x80050F3C;
constexpr uint32_t RESET_VOICE = 0x80050F44;
constexpr uint32_t START_MUSIC = 0x80050F70;
constexpr uint32_t FADE_OUT_MUSIC = 0x80051008;
constexpr uint32_t SET_MUSIC_VOLUMES = 0x80051104;
constexpr uint32_t BUILD_CLOSING = 0x8005113C;
constexpr uint32_t CLOSING_STEP_ENTRY = 0x800513DC;
// One instruction (4 bytes) past CLOSING_STEP_ENTRY; the two banner step entries are spaced the
// same way.
constexpr uint32_t CLOSING_STEP = 0x800513E0;
constexpr uint32_t BUILD_BANNER = 0x80051734;
constexpr uint32_t BANNER_STEP_ENTRY = 0x800519A8;
constexpr uint32_t BANNER_STEP = 0x800519AC;
constexpr uint32_t CLEAR_HOLD = 0x80051AE8;
constexpr uint32_t HOLD = 0x80051AF4;
constexpr uint32_t FACING_TEST_A = 0x80051C60;
constexpr uint32_t FACING_TEST_B = 0x80051C9C;
constexpr uint32_t SEQUENCE_ENTRY = 0x80051CD8;
constexpr uint32_t TABLE_ENTRY = 0x80051D0C;

// ---- neighbours (other areas) ----
constexpr uint32_t READ_DISC_FILE = 0x8001A864;
// load_bank comes here with a message address in a0 and 0 in a1 when OPEN_BANK answers with
// another bank number; if the call returns, load_bank gives back 0xFFFFFFFE instead of a buffer
// address.
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t SOUND_LIBRARY_START = 0x8005A93C;
constexpr uint32_t SET_TICK_MODE = 0x8005C93C;
constexpr uint32_t SET_MAIN_VOLUME = 0x8005AFFC;
constexpr uint32_t SET_INPUT_VOLUME = 0x8005C82C;
constexpr uint32_t SET_INPUT_SWITCH = 0x8005ABBC;
constexpr uint32_t START_TICK = 0x8005B27C;
constexpr uint32_t RESET_FREE_VOICES = 0x8005CD3C;
constexpr uint32_t KEY_ON = 0x8005DC1C;
constexpr uint32_t SET_VOICE_VOLUME = 0x8005E148;
constexpr uint32_t SET_MONO = 0x8006136C;
constexpr uint32_t SET_STEREO = 0x8006137C;
constexpr uint32_t CLOSE_BANK = 0x8006138C;
// Takes the bank header in a0, the wanted bank number in a1 and the sound RAM address in a2.
// load_bank moves that address up to the next multiple of 16, even if it already is one: 0x1010
// becomes 0x1020. The low half of v0 must equal the wanted number for the load to go on.
constexpr uint32_t OPEN_BANK = 0x800617BC;
// Needs the bank opened first; a0 points past the header, at the samples in the buffer, and a1 is
// the bank number.
constexpr uint32_t UPLOAD_BANK = 0x80061EBC;
// load_bank repeats this call with a0 = 0 until the low half of v0 is 1, so the buffer stays in
// use until then.
constexpr uint32_t UPLOAD_DONE = 0x8006225C;
constexpr uint32_t FRAME_SYNC = 0x800623DC;
constexpr uint32_t CD_COMMAND = 0x800635E8;
constexpr uint32_t CD_MIX = 0x80063734;
constexpr uint32_t CD_PLAY = 0x8006628C;
constexpr uint32_t GET_RECORD = 0x8004C504;
constexpr uint32_t MEMORY_FILL = 0x8006C0EC;
constexpr uint32_t STRING_LENGTH = 0x8006C0CC;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t CREATE_OBJECT = 0x80026DA8;
constexpr uint32_t SCREEN_QUAD = 0x80022094;
constexpr uint32_t DRAIN_DISC_LOADER = 0x80013400;
constexpr uint32_t IDLE_DISC_LOADER = 0x800131CC;
constexpr uint32_t QUEUE_DISC_LOAD = 0x80012C40;
constexpr uint32_t SET_CD_MIX_RECORD = 0x80013210;
constexpr uint32_t FIND_KEY = 0x8002CAA0;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t DRAW_MODE_PACKET = 0x80069F7C;
constexpr uint32_t INIT_FLAT_RECT = 0x8006BFBC;
constexpr uint32_t INIT_FREE_SPRITE = 0x8006BF7C;
constexpr uint32_t GLYPH_8X16 = 0x8003D070;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t SETUP_DOUBLE_BUFFERS = 0x80023494;
constexpr uint32_t READ_PADS = 0x8001BD44;
constexpr uint32_t MAP_BUTTONS = 0x8001C7C0;
constexpr uint32_t INIT_CLOSING_PRIMS = 0x8002AE28;
constexpr uint32_t LINK_CLOSING_PRIMS = 0x8002AF50;
constexpr uint32_t LINK_SPRITES_29 = 0x8002B0E0;
constexpr uint32_t FLIP = 0x8001B4BC;
constexpr uint32_t RESET_HOLD_TEST = 0x8001CCF0;
constexpr uint32_t DRAW_MESSAGE = 0x80042894;
constexpr uint32_t SET_SEQUENCE_LOCK = 0x8004A5F0;
constexpr uint32_t STEP_DISC_LOADER = 0x80013574;
constexpr uint32_t COPY_VRAM = 0x80069414;
constexpr uint32_t DRAW_SYNC = 0x800690A8;
constexpr uint32_t FILL_DRAW_ENV = 0x800681BC;
constexpr uint32_t FILL_DISP_ENV = 0x80068270;
constexpr uint32_t APPLY_DISP_ENV = 0x800698D8;
constexpr uint32_t APPLY_DRAW_ENV = 0x8006970C;

// ---- guest words ----
constexpr uint32_t VOICE_TABLE = 0x80096580;
// Entries start 0x10 bytes into VOICE_TABLE, after the words that the TABLE_ offsets address.
constexpr uint32_t VOICE_ENTRIES = 0x80096590;
// entry_address builds this stride from shifts and an add, so a new size means changing that code
// too.
constexpr uint32_t VOICE_ENTRY_BYTES = 12;
// release_bank walks indices 0 to 23 with this bound; the entries take 24 x 12 = 0x120 bytes.
constexpr uint32_t VOICE_COUNT = 24;
constexpr int16_t ENTRY_INIT = 0, ENTRY_INDEX = 2, ENTRY_SDK_VOICE = 4, ENTRY_PAN = 6, ENTRY_AGE = 8;
// TABLE_NEXT_SPU holds where sound RAM is free after the common bank. A mode 2 load writes it, and
// modes 0 and 1 read it, so the common bank has to be loaded first. With 0x11010 stored, mode 0
// starts there and mode 1 starts halfway to 0x80000: 0x11010 + 0x6EFF0 / 2 = 0x48808, before
// rounding to 16.
constexpr int16_t TABLE_STEREO = 0, TABLE_NEXT_SPU = 4, TABLE_MAIN_VOLUME = 8;
constexpr uint32_t PAN_CENTRE = 0x40;
// The GP_ offsets count from a gp of 0x8007B9AC: adding 0x2F0 gives 0x8007BC9C.
constexpr int16_t GP_ROTATION = 0x2F0;    // 0x8007BC9C, byte
constexpr int16_t GP_CD_MIX = 0x2F4;      // 0x8007BCA0: left, right, faded_out bytes
constexpr int16_t GP_RECORD_WORD = 0x3DC; // 0x8007BD88
constexpr int16_t GP_HOLD_COUNTER = 0x6E8; // 0x8007C094, half
constexpr int16_t GP_BANNER_LENGTH = 0x6E4; // 0x8007C090, half
constexpr int16_t GP_BANNER_COUNTER = 0x6E6; // 0x8007C092, half
constexpr int16_t GP_BUFFER_INDEX = 0x4C;   // 0x8007B9F8
constexpr int16_t GP_GREY_LEVEL = 0x2F8;    // 0x8007BCA4, byte
constexpr int16_t GP_CLOSING_PHASE = 0x2F9; // 0x8007BCA5, byte
constexpr int16_t GP_RED_LEVEL = 0x2FA;     // 0x8007BCA6, byte
constexpr int16_t GP_CLOSING_COUNTER = 0x6DC; // 0x8007C088, half
// Also the distance between the two display buffers: 0x800810C0 + 0x3DE8 = 0x80084EA8.
constexpr uint32_t DISPLAY_BUFFER_BYTES = 0x3DE8;
constexpr int16_t RECORD_SOUND_VOLUME = 0x99;
constexpr uint32_t BANK_OPEN_MESSAGE = 0x80011D88;
constexpr uint32_t INPUT_PORT1 = 0x80088DE0, INPUT_PORT2 = 0x80088F08;
constexpr uint32_t DISPLAY_BUFFER0 = 0x800810C0, DISPLAY_BUFFER1 = 0x80084EA8;
constexpr uint32_t SIDE_RECORD0 = 0x8007C8B8, SIDE_RECORD_BYTES = 0x2D0;
constexpr uint32_t COMPUTER_FLAG0 = SIDE_RECORD0 + 0x2C0; // 0x8007CB78; side 1 at + 0x2D0
constexpr int16_t REC_MODE = 4, REC_SEQUENCE_POSITION = 0x16, REC_SHARED = 0x19, REC_SIDE0 = 0x1C,
                  REC_SIDE1 = 0x50, REC_PAD_TYPE = 0x25, REC_OPTION = 0x84, REC_COUNT = 0x86,
                  REC_RESET_EXIT = 0x9B;
constexpr int16_t SIDE_SELECTION = 0, SIDE_VARIANT = 1, SIDE_COMPUTER = 2;
// The side blocks adjoin: 0x1C + 0x34 = 0x50 is REC_SIDE1, and the second block ends at 0x84,
// where REC_OPTION begins.
constexpr uint32_t SIDE_BLOCK_BYTES = 0x34;
constexpr int16_t INPUT_NEW_HIGH = 0x10, INPUT_NEW_LOW = 0x12, INPUT_COMPUTER = 0x120;

// ---- access forms ----

using rk::here;

// Rounds to the nearest 64 KB because the low half is added as a signed number. For 0x8007BC9C the
// low half counts as -0x4364, so the upper part must be 0x80080000; plain truncation would land
// 0x10000 too low.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

// One instruction that sets rt to value (li, lui, addiu, move, andi ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // The caller has already worked out value, so an expression that reads rt itself, such as a
    // shift in place, uses the old contents.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rt, hi_part(address));
    // Sets the full address rather than adding the low half; rt holds only the rounded upper part
    // between the two steps.
    li(ctx, rt, address);
}

// base is a register number, not an address. A false result means the store failed, and callers
// pass it to SOUND_TRY to leave the routine.
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
// Returns nothing, since a byte access cannot be misaligned; it needs no SOUND_TRY.
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    // The last argument selects sign extension: a stored 0xFFFF reads as -1 here and as 65535
    // through lhu_at.
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    // Zero extension matters to load_bank, which joins single bytes into the file size with shifts
    // and ORs; a sign-extended 0x90 would set all the higher bits.
    rk::lb(ctx, rt, base, offset, false);
}

// Frame open / close: addiu sp, -size / +size (1 instruction).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    // The stack grows downwards, so save offsets are taken from the lowered sp. In load_bank a
    // 0x28 frame keeps registers from 0x10 up to ra at 0x24.
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}
inline void close_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    // Saved registers must be reloaded before this, and size must match open_frame, or the caller
    // gets back a shifted sp.
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

// rd := VOICE_ENTRIES + 12 x index (sll; addu; sll; lui; addiu; addu: 6 instructions), with
// scratch for the constant.
inline void entry_address(CPUState* ctx, uint32_t rd, uint32_t index, uint32_t scratch)
{
    // For index 5 the steps give 10, 15, 60, then 0x80096590 + 0x3C = 0x800965CC. rd must differ
    // from index, which is read again after rd is overwritten, and from scratch, which would wipe
    // the offset. The index is not range-checked; valid ones are 0 to 23.
    li(ctx, rd, rk::reg(ctx, index) << 1);
    li(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, index));
    li(ctx, rd, rk::reg(ctx, rd) << 2);
    la(ctx, scratch, VOICE_ENTRIES);
    li(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, scratch));
}

// The routines other areas' code may reach natively.
void start_sound(CPUState* ctx);
void age_voices(CPUState* ctx);
void fade_out_music(CPUState* ctx);
void selection_step(CPUState* ctx);
void set_output_mode(CPUState* ctx);
void play_sound(CPUState* ctx);
// release_bank reaches this and voice_nothing through PSX_CALL_NATIVE, with the index in a0
// sign-extended from 16 bits.
void reset_voice(CPUState* ctx);
void voice_nothing(CPUState* ctx);

} // namespace game_sound
