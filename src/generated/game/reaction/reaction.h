// The side reaction step and the round judgement with the routines around them: match bytes,
// side-entry accessors, per-side flag bytes, push-apart and slow-down. Routine entries,
// neighbour entries, guest records and the small access forms.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define REACTION_TRY(access)                                                                       \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_reaction {

// ---- the match state area ----
constexpr uint32_t MATCH_STATE = 0x80091270;  // side entries first, match bytes at the end
constexpr uint32_t SIDE_ENTRY_SIZE = 0xAC;
constexpr uint32_t MATCH_HIGH = 0x80090000;   // lui of the match bytes' stores
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8;
constexpr uint32_t SIDE_RECORD_SIZE = 0x2D0;
constexpr uint32_t OBJECTS = 0x80089030;
constexpr uint32_t OBJECT_SIZE = 0xFC;
constexpr uint32_t INPUT_RECORDS = 0x80088DE0;
constexpr uint32_t INPUT_RECORD_SIZE = 0x128;

constexpr uint32_t entry_of(uint32_t side) { return MATCH_STATE + SIDE_ENTRY_SIZE * side; }
constexpr uint32_t record_of(uint32_t side) { return SIDE_RECORDS + SIDE_RECORD_SIZE * side; }
constexpr uint32_t object_of(uint32_t side) { return OBJECTS + OBJECT_SIZE * side; }
constexpr uint32_t input_of(uint32_t side) { return INPUT_RECORDS + INPUT_RECORD_SIZE * side; }

// SideEntry fields.
constexpr int16_t ENTRY_REACTION = 0x3A, ENTRY_FLAGS = 0x4A, ENTRY_SEQUENCE = 0x4C;
constexpr int16_t ENTRY_SELECTION = 0x00, ENTRY_READY = 0x02, ENTRY_OUTGOING = 0x04, ENTRY_INCOMING = 0x18,
                  ENTRY_LATCHED = 0x50, ENTRY_OBJECT_SLOTS = 0x5C;
constexpr uint32_t ENTRY_SLOT_COUNT = 20;

// The match bytes (offsets from MATCH_HIGH).
constexpr int16_t ROUND_NUMBER = 0x1FCC, ROUND_LIMIT = 0x1FCD, DRAW_COUNT = 0x1FCE,
                  SPECIAL_FINISH = 0x1FCF, PERFECT_ROUND = 0x1FD0, ROUND_WINNER = 0x1FD1,
                  MATCH_WINNER = 0x1FD2, ROUND_DECIDED = 0x1FD3, KO_HANDLED = 0x1FD4,
                  TIMEOUT_STATE = 0x1FD5, SETUP_FLAG = 0x1FD6, WINS_NEEDED = 0x1FD7,
                  HUD_VISIBLE = 0x1FD8, FIGHT_ACTIVE = 0x1FD9, BONUS_GATE = 0x1FDA,
                  TIMEOUT_COUNTED = 0x1FDB;
constexpr uint32_t match_byte(int16_t offset) { return MATCH_HIGH + static_cast<uint32_t>(offset); }
// The same bytes from the MatchState base.
constexpr int16_t from_base(int16_t offset) { return static_cast<int16_t>(match_byte(offset) - MATCH_STATE); }

// ---- routines of this area ----
// Match bytes.
constexpr uint32_t SET_ROUND_LIMIT = 0x800369E0;
constexpr uint32_t GET_ROUND_LIMIT = 0x800369EC;
constexpr uint32_t SET_SPECIAL_FINISH = 0x800369FC;
constexpr uint32_t IS_SPECIAL_FINISH = 0x80036A08;
constexpr uint32_t CLEAR_ROUND_NUMBER = 0x80036A20;
constexpr uint32_t NEXT_ROUND_NUMBER = 0x80036A2C;
constexpr uint32_t GET_ROUND_NUMBER = 0x80036A48;
constexpr uint32_t SET_PERFECT_ROUND = 0x80036A58;
constexpr uint32_t IS_PERFECT_ROUND = 0x80036A64;
constexpr uint32_t SET_ROUND_WINNER = 0x80036A7C;
constexpr uint32_t GET_ROUND_WINNER = 0x80036A88;
constexpr uint32_t SET_MATCH_WINNER = 0x80036A98;
constexpr uint32_t GET_MATCH_WINNER = 0x80036AA4;
constexpr uint32_t SET_DRAW_COUNT = 0x80036AB4;
constexpr uint32_t GET_DRAW_COUNT = 0x80036AC0;
constexpr uint32_t IS_LAST_ROUND = 0x80036AD0;
constexpr uint32_t SET_ROUND_DECIDED = 0x80036AF0;
constexpr uint32_t SET_KO_HANDLED = 0x80036AFC;
constexpr uint32_t GET_KO_HANDLED = 0x80036B08;
constexpr uint32_t SET_TIMEOUT_STATE = 0x80036B18;
constexpr uint32_t SET_SETUP_FLAG = 0x80037334;
constexpr uint32_t SET_WINS_NEEDED = 0x80037340;
constexpr uint32_t GET_WINS_NEEDED = 0x8003734C;
constexpr uint32_t SET_HUD_VISIBLE = 0x8003735C;
constexpr uint32_t GET_HUD_VISIBLE = 0x80037368;
constexpr uint32_t GET_FIGHT_ACTIVE = 0x800373DC;
constexpr uint32_t SET_FIGHT_ACTIVE = 0x800373EC;
constexpr uint32_t SET_BONUS_GATE = 0x800373F8;
constexpr uint32_t GET_BONUS_GATE = 0x80037404;
constexpr uint32_t GET_TIMEOUT_COUNTED = 0x8003745C;
// Side-entry ready flag and object slots.
constexpr uint32_t SET_READY_FLAG = 0x80037378;
constexpr uint32_t GET_READY_FLAG = 0x800373A8;
constexpr uint32_t CLEAR_OBJECT_SLOTS = 0x80037414;
constexpr uint32_t CLEAR_SLOTS_LOOP = 0x80037444;
constexpr uint32_t CLEAR_SLOTS_DONE = 0x80037454;
// Reaction step and its companions.
constexpr uint32_t REACTION_STEP = 0x80033F98;
constexpr uint32_t EMPTY_TABLE_STEP = 0x80035058;
constexpr uint32_t STAMP_FRAME = 0x800350CC;
// Side-entry flags, side switch and mode set.
constexpr uint32_t SET_MATCH_FLAG = 0x8003510C;
constexpr uint32_t GET_MATCH_FLAG = 0x80035118;
constexpr uint32_t SET_FLAG_8 = 0x800355A4;
constexpr uint32_t SIDE_SWITCH = 0x80035618;
constexpr uint32_t SET_CONTACT_FLAG = 0x80035780;
constexpr uint32_t SET_FLAG_4 = 0x80035824;
constexpr uint32_t STOP_MOTION = 0x80035898;
constexpr uint32_t EMPTY_FLAG_ROUTINE = 0x800358D8;
constexpr uint32_t HAS_FLAG_8 = 0x800358E0;
constexpr uint32_t HAS_SWITCH = 0x8003591C;
constexpr uint32_t HAS_CONTACT_FLAG = 0x80035958;
constexpr uint32_t HAS_FLAG_4 = 0x8003598C;
constexpr uint32_t SET_SIDE_MODE = 0x800359C8;
// Object clean-up and count.
constexpr uint32_t COUNT_TYPE_OBJECTS = 0x80035060;
constexpr uint32_t FREE_MODE_OBJECTS = 0x80035470;
constexpr uint32_t FREE_KEY_OBJECTS = 0x80035504;
// Small routines.
constexpr uint32_t FRAMES_SINCE_STAMP = 0x800350E4;
constexpr uint32_t CLEAR_RECORD_BYTES = 0x800350F8;
constexpr uint32_t ABS_DIFFERENCE = 0x80035458;
// Body extent and push-apart delay count.
constexpr uint32_t BODY_EXTENT = 0x80035BBC;
constexpr uint32_t DELAY_COUNT_STEP = 0x80035C80;
// Push-apart.
constexpr uint32_t PUSH_APART = 0x80035D24;
// Round judgement.
constexpr uint32_t ROUND_JUDGEMENT = 0x80036B24;
// Life loss.
constexpr uint32_t LIFE_LOSS = 0x80035124;
// Per-side flag bytes and slow-down.
constexpr uint32_t SET_PAIR_1 = 0x80036280;
constexpr uint32_t GET_PAIR_1 = 0x80036294;
constexpr uint32_t SET_PAIR_2 = 0x800362AC;
constexpr uint32_t GET_PAIR_2 = 0x800362C0;
constexpr uint32_t SET_PAIR_3 = 0x800362D8;
constexpr uint32_t GET_PAIR_3 = 0x800362EC;
constexpr uint32_t BOTH_RECORDS_CLEAR = 0x80036304;
constexpr uint32_t SLOW_DOWN_STEP = 0x80036338;
constexpr uint32_t SLOW_DOWN_BODY = 0x8003633C;
constexpr uint32_t START_SLOW_DOWN = 0x80036390;
constexpr uint32_t CANCEL_SLOW_DOWN = 0x800363A0;
constexpr uint32_t SET_PAIR_4 = 0x800363B0;
constexpr uint32_t GET_PAIR_4 = 0x800363C8;
constexpr uint32_t PAIR_1 = 0x8007BEDA, PAIR_2 = 0x8007BEDC, PAIR_3 = 0x8007BEDE, PAIR_4 = 0x8007BEE0;
constexpr uint32_t SLOW_FRAMES = 0x8007BEE4, SLOW_EXTRA = 0x8007BEE8;
constexpr int16_t GP_SLOW_FRAMES = 0x538, GP_SLOW_EXTRA = 0x53C;
// Side-entry record.
constexpr uint32_t SET_SELECTIONS = 0x800363E0;
constexpr uint32_t GET_SELECTION = 0x800363F4;
constexpr uint32_t SET_OUTGOING_SET = 0x800364AC;
constexpr uint32_t SET_INCOMING_SET = 0x800364CC;
constexpr uint32_t APPLY_HANDOVER_SET = 0x800364EC;
constexpr uint32_t SET_LATCHED_SEQUENCE = 0x80036514;
constexpr uint32_t EMPTY_ENTRY_ROUTINE = 0x80036788;
constexpr uint32_t GET_EDGE_DISTANCE = 0x80036790;
constexpr uint32_t EDGE_DISTANCE = 0x80091FC8;

// Side-entry flag bits (+0x4A).
constexpr uint32_t FLAG_CONTACT = 0x1, FLAG_SWITCH = 0x2, FLAG_4 = 0x4, FLAG_8 = 0x8;
// Attachment-mode bits of the objects a side switch or clean-up frees.
constexpr uint32_t FREED_MODES = 0x6A;
// SideRecord and GameObject fields.
constexpr int16_t RECORD_FLAGS = 0x30, RECORD_DELAY = 0x2C8;
constexpr int16_t OBJECT_MODE = 0x00, OBJECT_FACING = 0x08, OBJECT_X = 0x10, OBJECT_Y = 0x14,
                  OBJECT_SIDE = 0x58, OBJECT_KEY = 0x5A, OBJECT_TYPE = 0x5C;

// ---- guest globals (gp-relative, gp = 0x8007B9AC) ----
constexpr int16_t GP_MATCH_FLAG = 0x52C;  // 0x8007BED8
constexpr int16_t GP_FRAME_STAMP = 0x528; // 0x8007BED4
constexpr uint32_t MATCH_FLAG = 0x8007BED8;
constexpr uint32_t FRAME_COUNTER = 0x8007B9F4;
constexpr uint32_t FRAME_STAMP = 0x8007BED4;
constexpr uint32_t FREEZE_FLAG = 0x8007BFB0;
constexpr uint32_t GAME_STATE_POINTER = 0x8007BD88;
constexpr uint32_t TYPE_TABLE = 0x80072934;      // 16 bytes per object type
constexpr uint32_t MODE_1_TABLE = 0x80072A00;    // signed words
// The life loss's last-computation words.
constexpr uint32_t LAST_RAISE = 0x8007BEB8, LAST_BASE = 0x8007BEBC, LAST_CUT = 0x8007BEC0,
                   LAST_OTHER_298 = 0x8007BEC4, LAST_OWN_298 = 0x8007BEC8, LAST_COLUMN = 0x8007BECC,
                   LAST_AMOUNT = 0x8007BED0;

// ---- neighbours (other areas and other issues) ----
constexpr uint32_t MARK_RECORD = 0x800196E8;   // SideRecord a0: flag half |= 0x40
constexpr uint32_t FREE_OBJECT = 0x80026B08;
constexpr uint32_t FREEZE_RUNS = 0x8004630C;   // v0 = the freeze flag byte
constexpr uint32_t FLAG_8_SET = 0x800197BC;   // SideRecord a0: v0 = 1 when flag half bit 0x8 is set
constexpr uint32_t INT_TO_DOUBLE = 0x80058CFC;
constexpr uint32_t DOUBLE_TO_INT = 0x80058BFC;
constexpr uint32_t DOUBLE_MUL = 0x800591CC;
constexpr uint32_t LIFE_STEP = 0x8004477C;     // a0 = side, a1 = signed amount added to the life
constexpr uint32_t WAIT_BLANK = 0x800623DC;
constexpr uint32_t FLAG_1_NOT_8 = 0x80019750;      // SideRecord a0: flag half bit 0x1 set and 0x8 clear
constexpr uint32_t FLAG_2_SET = 0x80019778;        // SideRecord a0: flag half bit 0x2 set
constexpr uint32_t STATE_1_TEST = 0x8001978C;      // SideRecord a0: flag 0x2 set, 0x4 clear
constexpr uint32_t STATE_2_TEST = 0x800197A4;      // SideRecord a0: flags 0x2 and 0x4 set
constexpr uint32_t FLAG_10_SET = 0x800197D0;       // SideRecord a0: flag 0x10 set
constexpr uint32_t FLAG_100_SET = 0x80019818;      // SideRecord a0: flag 0x100 set
constexpr uint32_t UNMARK_RECORD = 0x800196FC;     // SideRecord a0: flag half &= ~0x40
constexpr uint32_t TINT = 0x80023958;              // duration, period, red, green, blue (stack)
constexpr uint32_t POPUP_DRAW = 0x80029ADC;        // side, x, y
constexpr uint32_t POPUP_TEXT = 0x80029CD0;        // text, time, side
constexpr uint32_t CLEAR_MOTION_WORDS = 0x8002BE48; // side
constexpr uint32_t MOTION_END = 0x8002C154;        // side
constexpr uint32_t MASK_STATE = 0x8002C5B4;        // side
constexpr uint32_t SIDE_CONDITION = 0x8002BD6C;    // side, condition number
constexpr uint32_t CONDITION = 0x8002EDDC;         // attribute word address, condition number
constexpr uint32_t HIT_CLASS = 0x8002EF2C;         // attribute word address: bits 6-7
constexpr uint32_t FRAME_BIT_2000 = 0x8002F064;    // attribute word address
constexpr uint32_t REACTION_MOTION = 0x80030BB4;   // side, direction, class
constexpr uint32_t SET_COUNTDOWN = 0x80031008;     // code
constexpr uint32_t SET_RECORD_COUNTDOWN = 0x80031334; // record, code
constexpr uint32_t ACCUMULATOR = 0x80031470;       // side, record, class
constexpr uint32_t CLASS_OF_22 = 0x8003161C;       // record
constexpr uint32_t HEIGHT_TEST = 0x800317C8;       // object, y
constexpr uint32_t BURST = 0x80037594;             // x, y
constexpr uint32_t PARTICLES = 0x80037968;         // side, x, y
constexpr uint32_t SMALL_EFFECT = 0x80037EE0;      // x, y
constexpr uint32_t SPARKS_RED_FIXED = 0x80038EE8;  // side
constexpr uint32_t SPARKS_BLUE_FIXED = 0x80039128; // side
constexpr uint32_t SPARKS_RED_RANDOM = 0x80039364; // side
constexpr uint32_t SPARKS_BLUE_RANDOM = 0x80039658; // side
constexpr uint32_t RING_APPEND = 0x8003EAC8;       // count, side
constexpr uint32_t GAUGE_ADD = 0x800451DC;         // record, amount
constexpr uint32_t POINTS = 0x80045DB4;            // amount: v0 = points
constexpr uint32_t FREEZE_START = 0x80046090;      // side
constexpr uint32_t RECENT_INPUT = 0x80046324;      // side, frame record
constexpr uint32_t SIDE_DOWN = 0x8001993C;         // SideRecord a0: v0 = 1 when its life is 0 or below
constexpr uint32_t DOWN_RESET = 0x80019698;        // SideRecord a0: flag half bits for the down state
constexpr uint32_t SCRIPT_START = 0x8002EAD4;      // object, variant, script
constexpr uint32_t TIMER_LEFT = 0x8004461C;        // v0 = the round-timer word
constexpr uint32_t TIMER_RUN = 0x80044628;         // a0 = run flag
constexpr uint32_t SELECT_SEQUENCE = 0x8004A5FC;   // a0 = in-play sequence
constexpr uint32_t SET_SEQUENCE_STEP = 0x8004A624; // a0 = its step    // a0 = 0: waits for the next vertical blank

// ---- access forms ----

using rk::here;

// One instruction naming the registers of mask that sets rd to value (lui, addiu, an ALU
// operation ...).
inline void op(CPUState* ctx, uint32_t register_mask, uint32_t rd, uint32_t value)
{
    rk::step(ctx, register_mask);
    rk::set(ctx, rd, value);
}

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
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    return rk::lh(ctx, here(), rt, base, offset, is_signed);
}

// A branch's two instructions: the test and a nop in its delay slot.
inline void branch_nop(CPUState* ctx, uint32_t register_mask)
{
    rk::step(ctx, register_mask);
    rk::steps(ctx, 1);
}

// v1 := MatchState; v0 := MatchState + 0xAC × a0 by shifts and adds (3a0, 11a0, 43a0, 172a0):
// ten instructions.
inline void entry_address(CPUState* ctx)
{
    using namespace rk;
    const uint32_t a0 = reg(ctx, A0);
    op(ctx, mask(V1), V1, MATCH_HIGH);
    op(ctx, mask(V1), V1, MATCH_STATE);
    op(ctx, mask(V0, A0), V0, a0 + a0);
    op(ctx, mask(V0, A0), V0, reg(ctx, V0) + a0);
    op(ctx, mask(V0), V0, reg(ctx, V0) << 2);
    op(ctx, mask(V0, A0), V0, reg(ctx, V0) - a0);
    op(ctx, mask(V0), V0, reg(ctx, V0) << 2);
    op(ctx, mask(V0, A0), V0, reg(ctx, V0) - a0);
    op(ctx, mask(V0), V0, reg(ctx, V0) << 2);
    op(ctx, mask(V0, V1), V0, reg(ctx, V0) + reg(ctx, V1));
}

// Routines of this area that others in it call natively.
void side_switch(CPUState* ctx);
void get_wins_needed(CPUState* ctx);
void body_extent(CPUState* ctx);
void has_switch(CPUState* ctx);
void stamp_frame(CPUState* ctx);
void life_loss(CPUState* ctx);
void set_incoming_set(CPUState* ctx);
void start_slow_down(CPUState* ctx);
void set_round_winner(CPUState* ctx);

// Address forms from a side number in a register (shifts and adds; estimates).
constexpr uint32_t RECORD_ADDRESS_STEPS = 7;  // estimate: 0x2D0 × s by shifts, lui/addiu of the base, add
constexpr uint32_t OBJECT_ADDRESS_STEPS = 6;  // estimate: 0xFC × s by shifts, lui/addiu of the base, add
constexpr uint32_t TABLE_ADDRESS_STEPS = 5;   // estimate: 0x600 × s by shifts, lui/addiu of the base, add

inline void record_address(CPUState* ctx, uint32_t rd, uint32_t side_reg)
{
    rk::steps(ctx, RECORD_ADDRESS_STEPS - 1);
    op(ctx, rk::mask(rd, side_reg), rd, record_of(rk::reg(ctx, side_reg)));
}
inline void object_address(CPUState* ctx, uint32_t rd, uint32_t side_reg)
{
    rk::steps(ctx, OBJECT_ADDRESS_STEPS - 1);
    op(ctx, rk::mask(rd, side_reg), rd, object_of(rk::reg(ctx, side_reg)));
}

} // namespace game_reaction
