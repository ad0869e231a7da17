// Background layers, screen effects and the small routines beside them: routine entries,
// neighbour entries, guest words and the access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define LAYERS_TRY(access)                                                                         \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_layers {

// ---- routines of this area ----
constexpr uint32_t SIDE_CLUT_STORE = 0x80022364;
constexpr uint32_t SIDE_CLUT_FETCH = 0x8002238C;
constexpr uint32_t SIDE_CLUT_COPY_ROW = 0x800223B8;
// Entered one instruction after SIDE_CLUT_COPY_ROW, at 0x800223BC against 0x800223B8.
// SIDE_CLUT_COPY_BODY begins three instructions later still, so the three addresses are not
// interchangeable starting points.
constexpr uint32_t SIDE_CLUT_COPY_FROM = 0x800223BC;
constexpr uint32_t SIDE_CLUT_COPY_BODY = 0x800223C8;
// The next entry, SOUND_SHUTDOWN, lies 8 bytes on. That leaves room for two instructions, what a
// bare jr ra and its delay slot take.
constexpr uint32_t EMPTY_ROUTINE = 0x80022408;
constexpr uint32_t KEY_ON_LOADED_TONE = 0x80022634;
constexpr uint32_t RETRIGGER = 0x800226CC;
constexpr uint32_t KEY_OFF_AND_ON = 0x8002272C;
constexpr uint32_t SPLIT_SOUND_NUMBER = 0x800227E8;
constexpr uint32_t STEREO_WEIGHTS = 0x80022818;
constexpr uint32_t RANDOM_OUTCOME = 0x80022888;
constexpr uint32_t NO_SOUND_A = 0x80022A3C;
constexpr uint32_t NO_SOUND_B = 0x80022A44;
constexpr uint32_t PLAY_SLOT_B = 0x80022A4C;
// From here to PLAY_SLOT_B_TAIL the entries are 4 bytes apart, which is one MIPS instruction each.
// Coming in at PLAY_SLOT_B_BANK therefore skips exactly two instructions that an entry here would
// run.
constexpr uint32_t PLAY_SLOT_B_VOICE = 0x80022A9C;
constexpr uint32_t PLAY_SLOT_B_COMMON = 0x80022AA0;
constexpr uint32_t PLAY_SLOT_B_BANK = 0x80022AA4;
constexpr uint32_t PLAY_SLOT_B_TAIL = 0x80022AA8;
constexpr uint32_t PLAY_SLOT_A = 0x80022B0C;
constexpr uint32_t CLEAR_SOUND_SLOTS = 0x80022BBC;
// Reads its byte count from the first word at a0, so that word must be aligned and the first flag
// byte is at a0 + 4. The a2 a caller passes is overwritten.
constexpr uint32_t LZSS_DECODE_SIZED = 0x80022BD0;
// Here a0 points straight at the first flag byte and a2 holds the count. Both decoders share the
// same item steps: a reference with second byte 0x30 takes position bits 0x300 from the high
// nibble, and low nibble 0 gives t5 = 2, so three bytes are copied.
constexpr uint32_t LZSS_DECODE = 0x80022CC8;

constexpr uint32_t SET_CLEAR_COLOUR = 0x8002233C;
constexpr uint32_t NORMAL_SETUP = 0x80023494;
constexpr uint32_t PERSISTENT_SETUP = 0x80023568;
constexpr uint32_t MIRRORED_SETUP = 0x8002363C;
constexpr uint32_t SINGLE_SETUP = 0x8002371C;

constexpr uint32_t SAVE_EFFECT = 0x80022DCC;
constexpr uint32_t RESTORE_EFFECT = 0x80022E0C;
constexpr uint32_t CLEAR_EFFECT = 0x80022E4C;
constexpr uint32_t END_EFFECT = 0x8002386C;
constexpr uint32_t START_SOLID = 0x800238C0;
constexpr uint32_t START_PERSIST = 0x8002392C;
constexpr uint32_t START_FLASH = 0x80023958;
constexpr uint32_t START_BACKDROP_FLASH = 0x800239E8;
constexpr uint32_t START_CYCLE = 0x80023A78;
constexpr uint32_t EFFECT_COUNTER = 0x80023AAC;
constexpr uint32_t TICK_EFFECT = 0x80023AB8;
constexpr uint32_t CYCLE_STEP = 0x80023AD4;
constexpr uint32_t CYCLE_STEP_FIRST = 0x80023ADC;
constexpr uint32_t CYCLE_STEP_SECOND = 0x80023B6C;
// The nop, EFFECT_FRAME and EFFECT_FRAME_BODY are consecutive instruction addresses, so each is a
// separate way into the same run of code.
constexpr uint32_t EFFECT_FRAME_NOP = 0x80023C48;
constexpr uint32_t EFFECT_FRAME = 0x80023C4C;
constexpr uint32_t EFFECT_FRAME_BODY = 0x80023C50;
constexpr uint32_t EFFECT_BACKDROP_LAYERS = 0x80024194;
constexpr uint32_t EFFECT_BACKDROP_END = 0x800241D0;
constexpr uint32_t EFFECT_EPILOGUE = 0x80024274;

constexpr uint32_t SOUND_SHUTDOWN = 0x80022410;
constexpr uint32_t SLOT_FILE_SIZE = 0x80022448;
constexpr uint32_t LOAD_BANK_HEADER = 0x8002246C;
constexpr uint32_t OPEN_LOADED_BANK = 0x8002250C;
constexpr uint32_t UPLOAD_SAMPLES = 0x80022570;
constexpr uint32_t UPLOAD_LOOP = 0x800225BC;
constexpr uint32_t UPLOAD_PIECE = 0x800225D8;
constexpr uint32_t UPLOAD_END = 0x80022604;

constexpr uint32_t WITHIN_TOLERANCE = 0x80026FBC;
// The pool stride is 252 bytes, built as (index * 64 - index) * 4. Index 3 gives 0x80089030 +
// 0x2F4 = 0x80089324. The index byte is not range-checked.
constexpr uint32_t OWNER_OBJECT = 0x80026FDC;
constexpr uint32_t SET_OBJECT_COLOUR = 0x80027000;
// a1 = 16 is the last index taken and reads the case word at 0x80010720. The compare is unsigned,
// so a negative a1 also goes to the return with 0.
constexpr uint32_t FLAG_TEST = 0x80027010;
// Lies in flag_test_body, outside flag_test, which is why flag_test leaves its own routine to
// reach it. It returns a2, so a2 must be cleared before any jump here.
constexpr uint32_t FLAG_TEST_RETURN = 0x80027084;
constexpr uint32_t SET_STEP_PAUSE = 0x8002708C;
constexpr uint32_t STEP_PAUSE = 0x80027098;
// Shares one gp-relative word with SET_STEP_PAUSE and STEP_PAUSE. A pause of 3 is stored and
// returned as 2, while 0 or a negative value is returned unchanged.
constexpr uint32_t TICK_STEP_PAUSE = 0x800270A4;
// The whole low half must match, so 0xC000 passes but 0xC001, with one extra bit, does not.
constexpr uint32_t IS_DIAGONAL = 0x800270C4;
constexpr uint32_t PARSE_SEQUENCES = 0x800270F8;
constexpr uint32_t PARSE_SEQUENCES_BODY = 0x8002714C;
// match_sequences tests its steps in its own blocks and calls none of the entries from here to
// LOOK_AHEAD_END, so a change behind these addresses does not reach it.
constexpr uint32_t EVAL_HOLD = 0x800273A0;
constexpr uint32_t EVAL_EXACT = 0x80027408;
constexpr uint32_t EVAL_ANY_HELD = 0x800274B8;
constexpr uint32_t EVAL_ANY_NEW = 0x80027570;
constexpr uint32_t LOAD_STEP = 0x80027628;
constexpr uint32_t LOOK_AHEAD = 0x80027668;
constexpr uint32_t LOOK_AHEAD_TEST = 0x800276E0;
constexpr uint32_t LOOK_AHEAD_END = 0x80027790;
constexpr uint32_t SEQUENCE_ENTRIES = 0x80027E00;
constexpr uint32_t HELD_WORD = 0x80027E1C;
constexpr uint32_t SIDE_FLAG_QUERY = 0x80027E28;
constexpr uint32_t RESTART_ENTRY = 0x80027EC4;
constexpr uint32_t CHANGE_GAUGE = 0x80027F34;
constexpr uint32_t STEP_TRAIL = 0x80027F64;
constexpr uint32_t DRAW_GAUGES = 0x80027FA8;
constexpr uint32_t START_COUNTDOWN = 0x800282AC;
constexpr uint32_t TICK_COUNTDOWN = 0x80028558;
constexpr uint32_t DIGIT_U = 0x800285DC;
constexpr uint32_t DRAW_COUNTDOWN = 0x80028600;
constexpr uint32_t SET_COUNTDOWN = 0x800288DC;
constexpr uint32_t BUILD_CAPTIONS = 0x800288EC;
constexpr uint32_t LINK_CAPTIONS = 0x80028B50;
constexpr uint32_t BUILD_INDICATORS = 0x80028CAC;
constexpr uint32_t INDICATOR_STEP = 0x800290C8;
constexpr uint32_t INDICATOR_BAR = 0x800293F4;
constexpr uint32_t INDICATOR_BAR_LINK = 0x80029400;
constexpr uint32_t SEQUENCE_TABLE = 0x80027EA8;

constexpr uint32_t SET_BACKGROUND = 0x80022DB8;
constexpr uint32_t LOAD_LAYERS = 0x80022E7C;
constexpr uint32_t DRAW_LAYER = 0x800231C4;
constexpr uint32_t LAYER_ANCHOR_Y = 0x8002341C;
constexpr uint32_t DRAW_ALL_LAYERS = 0x800237EC;

// ---- neighbours (other areas) ----
constexpr uint32_t READ_FILE = 0x8001A864;
constexpr uint32_t ADVANCE_DATA = 0x8001F738;
constexpr uint32_t DATA_POINTER = 0x8001F768;
constexpr uint32_t FULL_SCREEN_GOURAUD = 0x800221E8;
constexpr uint32_t ALLOCATE_CLUT = 0x80021988;
constexpr uint32_t EMIT_MOVED_QUAD = 0x8001DE14;
constexpr uint32_t INTERPOLATE = 0x800208CC;
constexpr uint32_t TO_INTEGER = 0x800259C4;
constexpr uint32_t UPLOAD_CLUT = 0x80068158;
constexpr uint32_t FILL_DRAW_ENV = 0x800681BC;
constexpr uint32_t FILL_DISP_ENV = 0x80068270;
constexpr uint32_t DRAW_SYNC = 0x800690A8;
constexpr uint32_t LOAD_IMAGE = 0x80069354;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t GAME_STATE = 0x8004C504;
constexpr uint32_t INIT_TEXTURED_QUAD = 0x8006BEDC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t DIGIT_CELL = 0x8003D08C;
constexpr uint32_t LETTER_CELL = 0x8003D070;
constexpr uint32_t KEYED_VALUE = 0x8002CAA0;
constexpr uint32_t SET_DRAW_MODE = 0x80069F7C;
constexpr uint32_t INIT_SPRITE_8 = 0x8006BF3C;
constexpr uint32_t INIT_SPRITE = 0x8006BF7C;
constexpr uint32_t INIT_TILE = 0x8006BFBC;

// match_sequences passes a message in a0 and zero in a1, and has resume points for when the call
// returns. It keeps a3 on the stack meanwhile, because a callee may overwrite that register.
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t RANDOM_NUMBER = 0x8006C0FC;
constexpr uint32_t PLAY_EFFECT = 0x80050C40;
constexpr uint32_t BANK_SELECT = 0x8002E2C0;
constexpr uint32_t RELEASE_VOICES = 0x8005CA8C;
constexpr uint32_t KEY_ON_PROGRAM = 0x8005CACC;
constexpr uint32_t KEY_ON_TONE = 0x8005D76C;
constexpr uint32_t KEY_OFF_VOICE = 0x8005DACC;
constexpr uint32_t TAKE_FILE_SLOT = 0x8001A6A4;
constexpr uint32_t FREE_FILE_SLOT = 0x8001A6F4;
constexpr uint32_t READ_SECTORS = 0x8001A714;
constexpr uint32_t FIND_FILE_SIZE = 0x8001A81C;
constexpr uint32_t FILE_SLOT_SIZE = 0x8001AB54;
constexpr uint32_t CLOSE_SEQUENCE = 0x80059878;
constexpr uint32_t STOP_SEQUENCER = 0x800598CC;
constexpr uint32_t SPU_SHUTDOWN = 0x8005AB1C;
constexpr uint32_t CLOSE_SOUND_BANK = 0x8006138C;
constexpr uint32_t OPEN_SOUND_BANK = 0x8006178C;
constexpr uint32_t SEND_SAMPLES = 0x8006206C;
constexpr uint32_t TRANSFER_STATUS = 0x8006225C;

// ---- guest words and data ----
constexpr uint32_t SCRATCHPAD = 0x1F800000;
constexpr uint32_t SIDE_CLUT_TABLE = 0x8008F418;
constexpr uint32_t BUFFER_INDEX = 0x8007B9F8;
constexpr uint32_t BUFFER_0 = 0x800810C0;
// BUFFER_0 is 0x3DE8 bytes before this and LAYER_LIST is 0x3DE8 bytes after it. An index above 1
// with that stride would land in the layer list.
constexpr uint32_t BUFFER_1 = 0x80084EA8;
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr uint32_t LAYER_COUNT = 0x8007BD80;
constexpr uint32_t VIEW = 0x8007D058;
constexpr uint32_t VIEW_ZOOM = 0x8007D064;
constexpr uint32_t BACKDROP_QUAD_0 = 0x80081090;
// The two quads are 0x18 bytes apart, and 0x18 bytes past this one is BUFFER_0, so neither can
// grow without running into its neighbour.
constexpr uint32_t BACKDROP_QUAD_1 = 0x800810A8;
constexpr uint32_t STATE_TABLE = 0x8001057C;

// gp-relative words (gp = 0x8007B9AC).
constexpr int16_t GP_CYCLE_VALUES = 0x8C;
constexpr int16_t GP_CYCLE_STEPS = 0x90;
// With gp at 0x8007B9AC this offset gives 0x8007BE08.
constexpr int16_t GP_EFFECT_COUNTER = 0x45C;
constexpr int16_t GP_EFFECT_STATE = 0x460;
constexpr int16_t GP_FLASH_PERIOD = 0x464;
constexpr int16_t GP_FLASHES_LEFT = 0x468;
constexpr int16_t GP_FLASH_PHASE = 0x46C;
constexpr int16_t GP_EFFECT_COLOUR = 0x470;
constexpr int16_t GP_SAVED_COUNTER = 0x474;
constexpr int16_t GP_SAVED_STATE = 0x478;
constexpr int16_t GP_SAVED_PERIOD = 0x47C;
constexpr int16_t GP_SAVED_PHASE = 0x480;
constexpr int16_t GP_SAVED_COLOUR = 0x484;
// An odd address, so it can only be accessed as a byte. It is also the fourth byte counted from
// GP_SAVED_COLOUR (0x484), so a full word stored there would overwrite it.
constexpr int16_t GP_BACKGROUND = 0x487;

// Draw-environment fields of a display buffer.
constexpr int16_t ENV_OFFSET_X = 0x08, ENV_OFFSET_Y = 0x0A, ENV_DRAW_ON_DISPLAY = 0x17, ENV_FILL = 0x18,
                  ENV_CLEAR_RED = 0x19, ENV_SCREEN_Y = 0x66, ENV_SCREEN_H = 0x6A;

// ---- access forms ----

using rk::here;

// Adding 0x8000 rounds up when the low half is 0x8000 or more, which makes up for lo_part being
// negative there. For 0x8008F418 it gives 0x80090000, and lo_part gives -0xBE8; their sum is the
// address again.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
// Must be paired with hi_part, not with a plain upper half. flag_test adds its table index between
// the two, using this part as the load offset.
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
// Copies bit 15 into the upper half: 0xFFFE becomes 0xFFFFFFFE, while 0x7FFF stays as it is.
constexpr uint32_t sx16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// One instruction that sets rt to value (li, lui, addiu, move, an ALU result ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // The caller's value argument is worked out before this call, so li(ctx, T2, reg(ctx, T2) + 1)
    // uses the old T2. Each li stands for one instruction of the number given to PSX_BLOCK; memory
    // accesses and steps() make up the rest.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // rt holds the rounded upper half first and the full address second. For 0x80089030 that is
    // 0x80090000, then 0x80089030. A block must count two instructions for it.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// The result has to be tested, normally through LAYERS_TRY. Where several accesses are joined with
// &&, the first failure stops the later ones, so their order must stay that of the instructions.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
// With is_signed false the result is 0 to 0xFFFF. The matcher relies on this for its timers and
// compares them as unsigned halves.
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    return rk::lh(ctx, here(), rt, base, offset, is_signed);
}
// Returns nothing because a single byte has no alignment to fail.
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    rk::lb(ctx, rt, base, offset, is_signed);
}
// rt is the source here, not the target; passing ZERO clears the word, as the ring clearing in
// lzss_decode_sized does.
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
// Only the low half is stored. A matcher timer of 0 less 1 is therefore stored as 0xFFFF, even
// before the register itself is masked.
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}

// addiu sp, -size / addiu sp, size (1 instruction each).
inline void open_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
// Needs the same size as the matching open_frame. Saved registers must be loaded first, since
// their offsets count from the lowered sp.
inline void close_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// ---- routines (for native calls between them) ----
void lzss_decode_sized(CPUState* ctx);
// Arguments and results travel in guest registers, so a native caller must set a0, a1 and a2 in
// ctx beforehand.
void lzss_decode(CPUState* ctx);
void side_clut_copy_from(CPUState* ctx);
void side_clut_copy_body(CPUState* ctx);
void open_loaded_bank(CPUState* ctx);
void upload_loop(CPUState* ctx);
void upload_piece(CPUState* ctx);
void upload_end(CPUState* ctx);
void parse_sequences_body(CPUState* ctx);
void play_slot_b_voice(CPUState* ctx);
void look_ahead_test(CPUState* ctx);
void look_ahead_end(CPUState* ctx);
void indicator_bar(CPUState* ctx);
// Starts at 0x80029400, three instructions past indicator_bar, so a call here leaves those three
// out.
void indicator_bar_link(CPUState* ctx);
void play_slot_b_common(CPUState* ctx);
void play_slot_b_bank(CPUState* ctx);
void play_slot_b_tail(CPUState* ctx);

} // namespace game_layers
