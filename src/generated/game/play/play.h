// Play: the set-up and restart of play, the per-side and scene resource loading, and the in-play
// frame loop with its computer-side step: routine entries, neighbour entries, guest records and
// the access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

namespace game_play {

// ---- routines of this area ----
constexpr uint32_t SET_UP_PLAY = 0x80014B78;
constexpr uint32_t LOAD_SIDE = 0x8001501C;
constexpr uint32_t LOAD_SCENE = 0x8001539C;
// Just 8 bytes, two instructions, separate this entry from RESTART_PLAY.
constexpr uint32_t PLAY_HOOK = 0x800154A0;
constexpr uint32_t RESTART_PLAY = 0x800154A8;
constexpr uint32_t PLAY_FRAMES = 0x80015918;
constexpr uint32_t FRAME_LOOP = 0x80015AE8;            // loop head, first address of the second copy
// The first four targets lie 8 bytes apart, so each of the first three has room for two
// instructions before the next one begins.
constexpr uint32_t CONT_STATE_0C = 0x80015B38, CONT_STATE_15 = 0x80015B40, CONT_STATE_0B = 0x80015B48,
                   CONT_FRAME_GOES_ON = 0x80015B50, CONT_RETURN_15 = 0x80015F84,
                   CONT_RETURN_0B = 0x80015F8C, CONT_OPTIONS_APPLY = 0x80015F94, CONT_EXIT = 0x800164B8;
constexpr uint32_t FIRST_CONT_TABLE = 0x80010154, OPTION_CONT_TABLE = 0x8001019C;
// Seventeen words take 0x44 bytes, so a table of this length at 0x80010154 ends at 0x80010198, one
// word below OPTION_CONT_TABLE.
constexpr uint32_t CONT_TABLE_WORDS = 17;

// ---- neighbours: system layer, graphics, pads, sequences ----
constexpr uint32_t SEED_RANDOM = 0x8006C10C;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t OT_CLEAR = 0x800694CC;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t GAME_RECORD_ADDRESS = 0x8004C504;
// Not the READ_PADS of pause_side.h, which is 0x8001BD44. Keep the namespace in mind when moving
// code between the two headers.
constexpr uint32_t READ_PADS = 0x8004C7D0;
constexpr uint32_t INPUT_KEEP_HIGH = 0x8001C528;
constexpr uint32_t INPUT_CLEAR_EDGES = 0x8001C5D8;
constexpr uint32_t SET_BUTTONS = 0x8001CC78;
// pause_side.h calls the same address HOLD_RESET. Several neighbours have two names this way, so
// compare addresses rather than names.
constexpr uint32_t HOLD_START_SELECT = 0x8001CCF0;
constexpr uint32_t SEQUENCE_REQUEST = 0x8004A5FC;
constexpr uint32_t SEQUENCE_ARGUMENT_SET = 0x8004A624;
constexpr uint32_t SEQUENCE_ARGUMENT = 0x8004A640;
constexpr uint32_t SEQUENCE_RESULT_SET = 0x8004A64C;
constexpr uint32_t SEQUENCE_RUN = 0x8004A694;
constexpr uint32_t STREAM_STEP = 0x80012DB8;
constexpr uint32_t FLIP = 0x8001B4BC;
constexpr uint32_t PAUSE_CHECK = 0x800142BC;

// ---- neighbours: objects, view, scene, layers, records ----
constexpr uint32_t SCENE_SET_UP = 0x800255B8;
constexpr uint32_t CLAMP_TO_AREA = 0x80025B04;
constexpr uint32_t VIEW_INIT = 0x80025C5C;
constexpr uint32_t VIEW_UPDATE = 0x80025D78;
constexpr uint32_t LIVE_TAIL = 0x80026708;
// Continues the walk that LIVE_TAIL starts. redraw_frame passes the current index in a0 and takes
// the low byte of v0 as the next one, with 0xFF as the end.
constexpr uint32_t LIVE_PREV = 0x80026714;
constexpr uint32_t POOL_RESET = 0x8002684C;
constexpr uint32_t POOL_TAKE = 0x80026924;
constexpr uint32_t OBJECT_UPDATE = 0x80056E90;
constexpr uint32_t OBJECT_DRAW = 0x80020530;
constexpr uint32_t MODULE_SET_UP = 0x80058274;
constexpr uint32_t SET_LOAD_POINTER = 0x8001F860;
constexpr uint32_t SET_TABLE_AREA = 0x8001F86C;
constexpr uint32_t SET_RESIDENT_END = 0x8001F878;
constexpr uint32_t LOAD_POINTER = 0x8001F768;
constexpr uint32_t ALIGN_LOAD_POINTER = 0x8001F780;
constexpr uint32_t SCENE_FILE = 0x8001FD18;
constexpr uint32_t CLUT_RESET_0 = 0x80021848, CLUT_RESET_1 = 0x80021860, CLUT_RESET_3 = 0x80021878;
constexpr uint32_t FULL_SCREEN_QUAD = 0x80022094;
constexpr uint32_t EFFECT_COUNTER = 0x80023AB8;
constexpr uint32_t EFFECT_END = 0x8002386C;
// Same address as LAYER_STEP in pause_side.h, which redraw_frame calls whether or not the match
// HUD is up.
constexpr uint32_t EFFECT_STEP = 0x80023C4C;
constexpr uint32_t LAYER_FILE = 0x80022E7C;
constexpr uint32_t COUNTDOWN_SET = 0x8002708C;
constexpr uint32_t COUNTDOWN_STEP = 0x800270A4;
constexpr uint32_t SEQUENCE_TABLE = 0x800270F8;
constexpr uint32_t COMMAND_ATTRIBUTES = 0x80027E00;
constexpr uint32_t CAPTIONS_BUILD = 0x800288EC;
constexpr uint32_t CAPTIONS_LINK = 0x80028B50;
constexpr uint32_t REPLAY_CAPTION_LINK = 0x80029F8C;
constexpr uint32_t POPUP_CLEAR = 0x80029ACC;
constexpr uint32_t RELEASE_GROUP = 0x8002C884;
constexpr uint32_t READ_FILE = 0x8001A864;
constexpr uint32_t SIDE_FLAGS_START = 0x800195C8;
constexpr uint32_t SIDE_DOWN = 0x800197D0;
constexpr uint32_t SIDE_FORCED = 0x800197E4;
constexpr uint32_t SIDE_LOW_GAUGE = 0x8001991C;

// ---- neighbours: side set-up, match state, effects, HUD ----
constexpr uint32_t SIDE_SET_UP = 0x80013828;
constexpr uint32_t SIDE_RESET = 0x80013D70;
constexpr uint32_t SET_BYTE_BEA8 = 0x80030FC4;
constexpr uint32_t COUNTDOWN_WORD_STEP = 0x8003108C;
constexpr uint32_t COUNTDOWN_WORD_CLEAR = 0x800310E4;
constexpr uint32_t MATCH_RESET = 0x8003200C;
constexpr uint32_t SIDE_ENTRY_30 = 0x80032334;
constexpr uint32_t MATCH_UPDATE = 0x800324EC;
constexpr uint32_t SET_PUSH_BYTE = 0x8003510C;
constexpr uint32_t SIDE_SWITCH_ON = 0x8003591C;
constexpr uint32_t PUSH_APART = 0x80035D24;
constexpr uint32_t SET_BYTE_BEDA = 0x80036280, SET_BYTE_BEDC = 0x800362AC;
constexpr uint32_t SLOW_DOWN = 0x80036338, SLOW_DOWN_CANCEL = 0x800363A0;
constexpr uint32_t MARK_DOWN = 0x800363B0, MARKED_DOWN = 0x800363C8;
constexpr uint32_t SET_MATCH_FCF = 0x800369FC, MATCH_ROUND = 0x80036A48, SET_MATCH_FD0 = 0x80036A58,
                   SET_MATCH_FD1 = 0x80036A7C, SET_MATCH_FD4 = 0x80036AFC, SET_MATCH_FD5 = 0x80036B18,
                   SET_MATCH_FD6 = 0x80037334, SET_MATCH_FD8 = 0x8003735C, MATCH_HUD_UP = 0x80037368;
constexpr uint32_t BURST_BUILD = 0x8003746C, BURST_DRAW = 0x800375E4;
constexpr uint32_t PARTICLES_CLEAR = 0x80037AF4, PARTICLES_STEP = 0x80037B18;
constexpr uint32_t RINGS_STEP = 0x80037F70;
constexpr uint32_t LINE_SWEEP = 0x80038328;
constexpr uint32_t HUD_BUILD = 0x8003BE2C;
constexpr uint32_t BYTES_BF58_CLEAR = 0x8003CD10;
constexpr uint32_t FLYING_PARTS = 0x8003CD34;
constexpr uint32_t RING_RESET_0 = 0x8003D6E4, RING_RESET_1 = 0x8003D724;
constexpr uint32_t RING_DRAW_0 = 0x8003DAA4, RING_DRAW_1 = 0x8003E2B4;
constexpr uint32_t SIDE_HUD_BUILD = 0x80043044;
constexpr uint32_t GAUGES_BUILD = 0x80043A0C;
constexpr uint32_t MATCH_HUD_DRAW = 0x80043BC0;
constexpr uint32_t ROUND_TIMER_START = 0x800445B0, ROUND_TIMER_TICK = 0x80044634;
constexpr uint32_t GAUGES_DRAW = 0x80044D90;
constexpr uint32_t GAUGE_AT_TOP = 0x800452A0;
constexpr uint32_t COUNTERS_DRAW = 0x80045A8C;
constexpr uint32_t FREEZE_CLEAR = 0x80046074;
constexpr uint32_t FREEZE_RUNNING = 0x8004630C;
constexpr uint32_t FILE_NAME = 0x80046BE4;
constexpr uint32_t TINT_STEP = 0x80047610;
constexpr uint32_t POSITION_HISTORY = 0x8004785C;
constexpr uint32_t SOUND_AGE = 0x8005093C;
constexpr uint32_t SOUND_BANK_LOAD = 0x800509CC, SOUND_BANK_CLOSE = 0x80050B2C;
constexpr uint32_t OPTION_MENU = 0x800544B4;
constexpr uint32_t OPTIONS_APPLY = 0x80054BA8;
constexpr uint32_t MENU_WANTED = 0x80054D10;

// ---- neighbours: the computer opponent ----
constexpr uint32_t WEIGHTED_PICK = 0x80047C60;
constexpr uint32_t WEIGHTED_REPICK = 0x80047D4C;
constexpr uint32_t SCRIPT_START = 0x8004803C;
constexpr uint32_t SCRIPT_STEP = 0x800480C0;
constexpr uint32_t SITUATION = 0x80048234;
constexpr uint32_t COMMAND_TABLES = 0x80048AEC;
constexpr uint32_t CPU_RECORD = 0x80048B04;
constexpr uint32_t COMMAND_CHECK = 0x80048B10;
constexpr uint32_t INPUT_GENERATOR = 0x80048CE0;
constexpr uint32_t MOVE_COMMAND = 0x80049934;
constexpr uint32_t REACTION = 0x80049E20;
constexpr uint32_t CPU_RECORD_RESET = 0x80054D90;
constexpr uint32_t PER_CHARACTER = 0x80054DA8;

// ---- guest records ----
constexpr uint32_t GAME_RECORD = 0x80096298;
constexpr uint32_t SIDE_RECORD_0 = 0x8007C8B8, SIDE_RECORD_1 = 0x8007CB88, SIDE_RECORD_BYTES = 0x2D0;
// OBJECT_1 is simply the second pool entry, 0x80089030 + 0xFC = 0x8008912C, so code that indexes
// the pool with 0 or 1 reaches the same two records.
constexpr uint32_t OBJECT_0 = 0x80089030, OBJECT_1 = 0x8008912C, OBJECT_BYTES = 0xFC;
constexpr uint32_t INPUT_0 = 0x80088DE0, INPUT_1 = 0x80088F08, INPUT_BYTES = 0x128;
// The spare pair has the same spacing as the live pair: 0x8008EEB0 + 0x128 = 0x8008EFD8.
constexpr uint32_t INPUT_SPARE_0 = 0x8008EEB0, INPUT_SPARE_1 = 0x8008EFD8;
constexpr uint32_t VIEW = 0x8007D058;
constexpr uint32_t FRAME_COUNTER = 0x8007B9F4, BUFFER_INDEX = 0x8007B9F8;
// The table addresses differ by DISPLAY_BUFFER_BYTES, 0x80081130 + 0x3DE8 = 0x80084F18, so a table
// can be chosen by a test or by multiplying the buffer index.
constexpr uint32_t OT_0 = 0x80081130, OT_1 = 0x80084F18, DISPLAY_BUFFER_BYTES = 0x3DE8;
constexpr uint32_t BACKGROUND_QUAD_0 = 0x80081090, BACKGROUND_QUAD_BYTES = 0x18;
// QUAD_LINK_HALF is the half that redraw_frame tests, under the name BACKGROUND_FLAG, before it
// links the background quad; zero leaves the quad out.
constexpr uint32_t GAUGE_HALF = 0x8007BD8C, SOUND_KIND_HALF = 0x8007BD8E, QUAD_LINK_HALF = 0x8007BDB0;
constexpr uint32_t REPLAY_COUNT = 0x8007BDB8, REPLAY_STOP = 0x8007BD84, REPLAY_TABLE = 0x8007D090;
constexpr uint32_t REPLAY_LAST = 2700, REPLAY_HELD = 2699;
constexpr uint32_t BYTE_B9BE = 0x8007B9BE;
// The names run against the address order: START_SCRIPTS_11 comes first, START_SCRIPTS_10 follows
// 0x10 bytes later, and SIDE_FILE_TARGETS 0x10 bytes after that. Reading past 16 bytes from either
// one enters the next table.
constexpr uint32_t START_SCRIPTS_10 = 0x800727AC, START_SCRIPTS_11 = 0x8007279C;
constexpr uint32_t SIDE_FILE_TARGETS = 0x800727BC;
constexpr uint32_t SEQUENCE_SCRATCH = 0x801F4800;

// GameStateRecord fields.
constexpr int16_t G_MODE = 4, G_HUD_NUMBER = 0x16, G_LAYOUT = 0x18, G_SCENE = 0x19, G_SIDE0 = 0x1C,
                  G_VARIANT0 = 0x1F, G_SIDE1 = 0x50, G_VARIANT1 = 0x53, G_TIMER_MODE = 0x84,
                  G_SCENE_LOADED = 0x8A, G_PLAY_BYTE = 0x8B, G_ENDED = 0x9B;
// Stride from a side 0 field to its side 1 twin: 0x1C + 0x34 = 0x50 and 0x1F + 0x34 = 0x53. Fields
// outside the two blocks, such as G_SCENE, must not be scaled by it.
constexpr int16_t SIDE_BLOCK_BYTES = 0x34;
// SideRecord fields.
constexpr int16_t S_WORD_24 = 0x24, S_FLAGS = 0x30, S_PREV_X = 0x3C, S_PREV_Y = 0x40, S_PREV_Z = 0x44,
                  S_STEP_X = 0x48, S_STEP_Y = 0x4C, S_PUSH_X = 0x134, S_DIRECTION = 0x138,
                  S_CAPTION = 0x27F, S_COMPUTER = 0x2C0, S_OPTION_4 = 0x2C1, S_BYTE_2C3 = 0x2C3;
// GameObject fields.
constexpr int16_t O_X = 0x10, O_Y = 0x14, O_Z = 0x18, O_FACING = 8, O_KEY = 0x5A;
// CpuControlRecord fields.
constexpr int16_t R_CLASS = 0, R_ACTIVE = 1, R_TIMER = 2, R_SCRIPT = 3, R_HELD = 6, R_PRESSED = 8,
                  R_COMMAND = 0xA, R_PREVIOUS = 0xC, R_SITUATION = 0xE, R_PREV_SITUATION = 0x10,
                  R_STEP = 0x14, R_IDLE = 0x1B, R_OTHER_FLAGS = 0x44, R_QUIET = 0x48;
// Frame of the in-play loop.
constexpr uint32_t LOOP_FRAME = 0x58;
// Offsets inside the LOOP_FRAME bytes, so they hold only while that frame is open. A new slot must
// stay below 0x58 and clear of the slots already named.
constexpr int16_t F_COMPUTER = 0x18, F_OTHER_SIDE = 0x1C, F_LATCH = 0x20, F_LATCH_COUNT = 0x24,
                  F_OTHER_RECORD = 0x28, F_ATTRIBUTES = 0x2C;
// With gp at 0x8007B9AC, GP_BUFFER_INDEX reaches 0x8007B9F8, the same word as BUFFER_INDEX. A
// change to one form must be matched in the other.
constexpr int16_t GP_BUFFER_INDEX = 0x4C, GP_CAPTION_BLINK = 0x1C, GP_LOAD = 0x70, GP_TABLES = 0x74,
                  GP_RESIDENT_END = 0x78;

} // namespace game_play

// A load or store that may fail (misaligned): the routine leaves.
#define PLAY_TRY(access)                                                                           \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_play::forms {

using rk::here;

// The carry depends on bit 15 of the address. 0x800727BC keeps 0x80070000 because its low half is
// positive, while 0x8007B9F4 rounds up to 0x80080000 and takes a negative low half.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
// The result is signed because a load or store adds its offset as a signed half: 0xB9F4 becomes
// -0x460C, which brings 0x80080000 back to 0x8007B9F4.
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// One instruction that sets rt (li, lui, addiu, move, andi, slt ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // Takes exactly one step however the value was worked out. A constant that needs two guest
    // instructions must go through la, or the block's instruction count will be short.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // Both halves go to rt, so its old value is gone after the first. The second step sets the
    // whole address directly instead of adding to what rt holds.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// False reports a misaligned address, one not divisible by 4. Put the call inside PLAY_TRY,
// otherwise the routine would carry on as if the word had been stored.
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}
// One instruction only. Where the next guest instruction is the delay slot, the caller adds nop
// itself.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
// Sign extends, so a stored 0xFFFF arrives as 0xFFFFFFFF. lhu_at gives 0x0000FFFF for the same
// half, and comparisons with negative values work only with the signed form.
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, false);
}
// The signed byte form: 0xFF becomes 0xFFFFFFFF here and 0x000000FF through lbu_at, so the choice
// matters where 0xFF marks an empty entry.
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, true);
}

// An absolute word, half or byte through at: lui at; access (2 instructions).
inline bool sw_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // The address goes through at so that rt keeps the value being stored. at is overwritten, and
    // rt must not be at itself, or the high part of the address would be stored.
    li(ctx, rk::AT, hi_part(address));
    return sw_at(ctx, rt, rk::AT, lo_part(address));
}
inline bool sh_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    return sh_at(ctx, rt, rk::AT, lo_part(address));
}
inline void sb_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rk::AT, hi_part(address));
    sb_at(ctx, rt, rk::AT, lo_part(address));
}
// lui rt; load rt (2 instructions).
inline bool lw_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // A load needs no spare register, as rt carries the address until the loaded word replaces it.
    // at stays untouched, but the old rt is lost even when the load fails.
    li(ctx, rt, hi_part(address));
    return lw_at(ctx, rt, rt, lo_part(address));
}
inline bool lhu_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rt, hi_part(address));
    // Fails on an odd address only, whereas lw_abs needs a multiple of 4. The half is zero
    // extended; pass it through sign16 where a signed value is wanted.
    return lhu_at(ctx, rt, rt, lo_part(address));
}
inline void lbu_abs(CPUState* ctx, uint32_t rt, uint32_t address)
{
    li(ctx, rt, hi_part(address));
    lbu_at(ctx, rt, rt, lo_part(address));
}

// jal target; its delay slot (2 instructions, the caller sets the slot's register): the jal.
inline void jal(CPUState* ctx) { rk::steps(ctx, 1); }
// Like jal, this only counts instructions. Neither one transfers control, so a call still needs
// its own PSX_CALL once the delay slot's register has been set.
inline void nop(CPUState* ctx, uint32_t n = 1) { rk::steps(ctx, n); }

// Frame open / close: addiu sp, -size / +size (1 instruction).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    // Must run before registers are saved, because the save slots lie at positive offsets from the
    // lowered sp.
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}
inline void close_frame(CPUState* ctx, uint32_t size)
{
    // Must run after the last reload through sp and with the size given to open_frame; a different
    // size would hand the caller a shifted stack.
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

// A signed byte or half as a word.
constexpr uint32_t sign8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }
constexpr uint32_t sign16(uint32_t v)
{
    // Bits above 15 are dropped first and then refilled from bit 15: 0x12345 gives 0x2345, and
    // 0xFFFE gives 0xFFFFFFFE, which is -2 as a signed word.
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
}

} // namespace game_play::forms

namespace game_play {

void set_up_play(CPUState* ctx);
void load_side(CPUState* ctx);
void load_scene(CPUState* ctx);
void play_hook(CPUState* ctx);
void restart_play(CPUState* ctx);
void play_frames(CPUState* ctx);
// Takes an entry value besides the context, so it does not fit the one-argument form that the
// other routines declared here share.
void play_frames_body(CPUState* ctx, uint32_t entry);

} // namespace game_play
