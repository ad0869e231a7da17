// The per-frame match update: counters, round judgement, distance and its class, pads, input
// sequences, freeze countdown, guard masks, contact-slot clears, the contact, hit and reaction
// steps, proximity boxes and, while a freeze runs, the input lock and the freeze-end steps.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

// Sides 0 and 1 each own one record of a kind, the second a fixed stride after the first. The
// routine below keeps these bases in registers and repeats its per-side work with the other
// register, so a change to one side normally needs its twin changed as well.
constexpr uint32_t SR0 = SIDE_RECORDS, SR1 = SIDE_RECORDS + SIDE_RECORD_SIZE;
// Two records of 0x128 bytes from 0x80088DE0 end at 0x80089030, which is exactly OBJ0. The input
// records and the objects lie back to back, so a larger record size would run into the first
// object.
constexpr uint32_t IR0 = 0x80088DE0, IR1 = IR0 + 0x128, INPUT_RECORD_SIZE = 0x128;
// The stride of 0xFC puts the second object at 0x8008912C, close enough to the first that one
// upper address half serves for fields of both.
constexpr uint32_t OBJ0 = 0x80089030, OBJ1 = OBJ0 + 0xFC;
constexpr uint32_t SE0 = SIDE_ENTRIES, SE1 = SIDE_ENTRIES + SIDE_ENTRY_SIZE;
// Distances from a side entry to the same side's table, so that a table address can be formed from
// the entry register: SE0 + SE0_TO_OT0 is SIDE_TABLES. The subtraction is unsigned and may wrap;
// adding the entry address wraps it back to the right value.
constexpr uint32_t SE0_TO_OT0 = SIDE_TABLES - SE0, SE1_TO_OT1 = SIDE_TABLES + SIDE_TABLE_SIZE - SE1;
constexpr uint32_t DISTANCE_WORD = 0x80091FC8;
// 56 bytes of stack: nine saved registers take 0x10 to 0x33, and the word at 0x34 is left for
// Y0_SLOT.
constexpr uint32_t FRAME = 0x38;
// Last word of the frame, just above the saved registers. Saving one more register would overwrite
// it unless FRAME and this offset grow too.
constexpr int16_t Y0_SLOT = 0x34;

constexpr int16_t OBJECT_FACING = 8, OBJECT_X = 0x10;
// Byte counters in the side record that are zeroed for both sides at the start of each update,
// before the first call.
constexpr int16_t RECORD_APPROACHES = 0x2BB, RECORD_APPROACH_CLASS = 0x2BC, RECORD_BOXES_SEEN = 0x2C4;
// Three words of the side record handed to DISTANCE_CLASS in A1, A2 and A3, in this order. Each
// side passes its own three, so the same distance can give the two sides different classes.
constexpr int16_t RECORD_BOUND_UNUSED = 0x2A8, RECORD_BOUND_FAR = 0x2AC, RECORD_BOUND_NEAR = 0x2B0;
constexpr int16_t RECORD_DISTANCE_CLASS = 0x2B6;
constexpr int16_t INPUT_DIRECTION = 8, INPUT_CONDITIONS_ON = 0x123;
// Both direction bits together. The tests compare the whole halfword with this value, so 0x8000 or
// 0x4000 alone, or an extra bit such as 0xC001, does not match.
constexpr uint32_t PAD_UP_DOWN = 0xC000;
// Condition number passed in A1 to SIDE_CONDITION, with the side number 0 or 1 in A0.
constexpr uint32_t GUARD_CONDITION = 46;

// Entry addresses of the routines called through PSX_CALL. The third argument of each call is the
// address where this routine goes on, and it must have a matching PSX_RESUME label.
constexpr uint32_t ROUND_JUDGEMENT = 0x80036B24;
constexpr uint32_t SIDE_X = 0x800367C8;
constexpr uint32_t DISTANCE_ESTIMATE = 0x800217AC;
constexpr uint32_t DISTANCE_CLASS = 0x800367A0;
constexpr uint32_t READ_PADS = 0x8001BD44;
constexpr uint32_t MAP_PADS = 0x8001C7C0;
constexpr uint32_t STEP_FREEZE = 0x80046298;
constexpr uint32_t COPY_INPUT_CODE = 0x8001C720;
constexpr uint32_t CLEAR_CONTACTS = 0x800329E0;
constexpr uint32_t CONTACT_STEP = 0x80032CB4;
constexpr uint32_t TABLE_HITS = 0x80032EB0;
constexpr uint32_t SIDE_HITS = 0x800334A0;
constexpr uint32_t REACTION_STEP = 0x80033F98;
constexpr uint32_t EMPTY_STEP = 0x80035058;
constexpr uint32_t PROXIMITY_BOX = 0x800310F0;
constexpr uint32_t PROXIMITY_TEST = 0x800311B0;
constexpr uint32_t FREEZE_FLAG = 0x8004630C;
constexpr uint32_t SET_INPUT_BIT_1 = 0x8001C660;
constexpr uint32_t SET_INPUT_BIT_0 = 0x8001C598;
constexpr uint32_t FREEZE_STEPS = 0x80033D28;

// lui; addiu
void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // Two separate register writes stand for the two instructions, so a block that uses la must
    // count two steps for it. The register holds just the upper half between them.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// Input halves +0x0, +0x6, +0x8, +0xA, +0xE, +0x10, +0x12 of the record in base := 0 (7 stores).
bool clear_input_halves(CPUState* ctx, uint32_t base)
{
    // Offsets 0x2, 0x4 and 0xC are left alone. Offset 0x8 is INPUT_DIRECTION, so the guard tests
    // must have read it before this runs. The first store that fails ends the loop with false,
    // leaving the later halves as they were.
    for (int16_t offset : {0x0, 0x6, 0x8, 0xA, 0xE, 0x10, 0x12})
        if (!sh_at(ctx, ZERO, base, offset))
            return false;
    return true;
}

} // namespace

// No arguments, no result.
//@psx routine game_match::match_frame_update 0x800324EC:0x4F4
//@psx game 0x800324EC game_match::match_frame_update
//@psx game-resume 0x8003256C game_match::match_frame_update
//@psx game-resume 0x8003257C game_match::match_frame_update
//@psx game-resume 0x80032590 game_match::match_frame_update
//@psx game-resume 0x800325A0 game_match::match_frame_update
//@psx game-resume 0x800325B0 game_match::match_frame_update
//@psx game-resume 0x800325C4 game_match::match_frame_update
//@psx game-resume 0x80032600 game_match::match_frame_update
//@psx game-resume 0x80032618 game_match::match_frame_update
//@psx game-resume 0x80032628 game_match::match_frame_update
//@psx game-resume 0x80032640 game_match::match_frame_update
//@psx game-resume 0x80032648 game_match::match_frame_update
//@psx game-resume 0x80032654 game_match::match_frame_update
//@psx game-resume 0x80032658 game_match::match_frame_update
//@psx game-resume 0x80032670 game_match::match_frame_update
//@psx game-resume 0x80032678 game_match::match_frame_update
//@psx game-resume 0x80032680 game_match::match_frame_update
//@psx game-resume 0x80032684 game_match::match_frame_update
//@psx game-resume 0x8003268C game_match::match_frame_update
//@psx game-resume 0x80032698 game_match::match_frame_update
//@psx game-resume 0x800326A0 game_match::match_frame_update
//@psx game-resume 0x800326A4 game_match::match_frame_update
//@psx game-resume 0x800326AC game_match::match_frame_update
//@psx game-resume 0x800326B8 game_match::match_frame_update
//@psx game-resume 0x800326BC game_match::match_frame_update
//@psx game-resume 0x800326D4 game_match::match_frame_update
//@psx game-resume 0x800326DC game_match::match_frame_update
//@psx game-resume 0x800326E4 game_match::match_frame_update
//@psx game-resume 0x800326E8 game_match::match_frame_update
//@psx game-resume 0x800326F0 game_match::match_frame_update
//@psx game-resume 0x800326FC game_match::match_frame_update
//@psx game-resume 0x80032704 game_match::match_frame_update
//@psx game-resume 0x80032708 game_match::match_frame_update
//@psx game-resume 0x80032710 game_match::match_frame_update
//@psx game-resume 0x80032718 game_match::match_frame_update
//@psx game-resume 0x80032724 game_match::match_frame_update
//@psx game-resume 0x80032730 game_match::match_frame_update
//@psx game-resume 0x80032738 game_match::match_frame_update
//@psx game-resume 0x80032740 game_match::match_frame_update
//@psx game-resume 0x8003274C game_match::match_frame_update
//@psx game-resume 0x80032758 game_match::match_frame_update
//@psx game-resume 0x80032760 game_match::match_frame_update
//@psx game-resume 0x80032770 game_match::match_frame_update
//@psx game-resume 0x80032774 game_match::match_frame_update
//@psx game-resume 0x8003277C game_match::match_frame_update
//@psx game-resume 0x80032788 game_match::match_frame_update
//@psx game-resume 0x800327A0 game_match::match_frame_update
//@psx game-resume 0x800327A8 game_match::match_frame_update
//@psx game-resume 0x800327AC game_match::match_frame_update
//@psx game-resume 0x800327B0 game_match::match_frame_update
//@psx game-resume 0x800327C0 game_match::match_frame_update
//@psx game-resume 0x800327D8 game_match::match_frame_update
//@psx game-resume 0x800327E0 game_match::match_frame_update
//@psx game-resume 0x800327E4 game_match::match_frame_update
//@psx game-resume 0x800327E8 game_match::match_frame_update
//@psx game-resume 0x800327F8 game_match::match_frame_update
//@psx game-resume 0x800327FC game_match::match_frame_update
//@psx game-resume 0x80032804 game_match::match_frame_update
//@psx game-resume 0x80032810 game_match::match_frame_update
//@psx game-resume 0x80032828 game_match::match_frame_update
//@psx game-resume 0x80032830 game_match::match_frame_update
//@psx game-resume 0x80032834 game_match::match_frame_update
//@psx game-resume 0x80032838 game_match::match_frame_update
//@psx game-resume 0x80032848 game_match::match_frame_update
//@psx game-resume 0x80032860 game_match::match_frame_update
//@psx game-resume 0x80032868 game_match::match_frame_update
//@psx game-resume 0x8003286C game_match::match_frame_update
//@psx game-resume 0x80032870 game_match::match_frame_update
//@psx game-resume 0x8003287C game_match::match_frame_update
//@psx game-resume 0x80032888 game_match::match_frame_update
//@psx game-resume 0x80032894 game_match::match_frame_update
//@psx game-resume 0x800328A0 game_match::match_frame_update
//@psx game-resume 0x800328AC game_match::match_frame_update
//@psx game-resume 0x800328B8 game_match::match_frame_update
//@psx game-resume 0x800328C4 game_match::match_frame_update
//@psx game-resume 0x800328D0 game_match::match_frame_update
//@psx game-resume 0x800328DC game_match::match_frame_update
//@psx game-resume 0x800328E4 game_match::match_frame_update
//@psx game-resume 0x800328EC game_match::match_frame_update
//@psx game-resume 0x800328F4 game_match::match_frame_update
//@psx game-resume 0x800328FC game_match::match_frame_update
//@psx game-resume 0x80032904 game_match::match_frame_update
//@psx game-resume 0x8003290C game_match::match_frame_update
//@psx game-resume 0x80032918 game_match::match_frame_update
//@psx game-resume 0x80032924 game_match::match_frame_update
//@psx game-resume 0x8003292C game_match::match_frame_update
//@psx game-resume 0x80032938 game_match::match_frame_update
//@psx game-resume 0x80032944 game_match::match_frame_update
//@psx game-resume 0x80032950 game_match::match_frame_update
//@psx game-resume 0x8003296C game_match::match_frame_update
//@psx game-resume 0x80032978 game_match::match_frame_update
//@psx game-resume 0x80032984 game_match::match_frame_update
//@psx game-resume 0x800329A0 game_match::match_frame_update
//@psx game-resume 0x800329A8 game_match::match_frame_update
//@psx game-resume 0x800329B0 game_match::match_frame_update
void match_frame_update(CPUState* ctx)
{
    // Values that must outlive a block are held in the emulated registers or the stack slot, not
    // in C++ locals, because control leaves at each call and comes back at a resume label. S3 and
    // S4 hold the side records, S5 and S6 the input records, S7 and FP the side entries; S0 and S1
    // are scratch values that change meaning along the way.
    PSX_ROUTINE(ctx, MATCH_FRAME_UPDATE)
    PSX_BLOCK(ctx, 0x800324EC, 32) {
        // The steps in a block add up to its instruction count: here 1 for the frame, 9 saves, 9
        // for the six bases, 6 byte stores and 7 for the call make 32, and 0x800324EC + 32 * 4 is
        // 0x8003256C, the next label. Adding or dropping a step breaks that sum.
        open_frame(ctx, FRAME);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S3, S4, S5, S6, S7, FP, RA}));
        // The six bases set from here on stay unchanged until the registers are restored at the
        // end. They sit in callee-saved registers, so they are expected to survive every call in
        // between.
        la(ctx, S3, SR0);
        li(ctx, S4, reg(ctx, S3) + SIDE_RECORD_SIZE);
        la(ctx, S5, IR0);
        li(ctx, S6, reg(ctx, S5) + INPUT_RECORD_SIZE);
        la(ctx, S7, SE0);
        li(ctx, FP, reg(ctx, S7) + SIDE_ENTRY_SIZE);
        // Both sides are reset before any call is made, so whatever is counted during this update
        // starts from 0 and nothing carries over from the previous frame.
        for (int16_t counter : {RECORD_APPROACHES, RECORD_APPROACH_CLASS, RECORD_BOXES_SEEN}) {
            sb_at(ctx, ZERO, S3, counter);
            sb_at(ctx, ZERO, S4, counter);
        }
        // Arguments are side record 0, side record 1, object 0, object 1. The last half of A3 is
        // written after the jal step because it sits in the delay slot, which still executes
        // before the called routine starts.
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, reg(ctx, S4));
        la(ctx, A2, OBJ0);
        li(ctx, A3, hi_part(OBJ1));
        steps(ctx, 1);  // jal
        li(ctx, A3, OBJ1);
        PSX_CALL(ctx, ROUND_JUDGEMENT, 0x8003256C);
    }
    PSX_RESUME(0x8003256C)
    PSX_BLOCK(ctx, 0x8003256C, 4) {
        // A0 first gets the upper half of the object address and is completed in the delay slot;
        // A1 is the record of the same side.
        li(ctx, A0, hi_part(OBJ0));
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A0, OBJ0);
        PSX_CALL(ctx, SIDE_X, 0x8003257C);
    }
    PSX_RESUME(0x8003257C)
    PSX_BLOCK(ctx, 0x8003257C, 5) {
        // The x result for side 0 is moved to S0 at once, since the next call returns its own
        // result in V0.
        li(ctx, S0, reg(ctx, V0));
        li(ctx, A0, hi_part(OBJ1));
        li(ctx, A1, reg(ctx, S4));
        steps(ctx, 1);
        li(ctx, A0, OBJ1);
        PSX_CALL(ctx, SIDE_X, 0x80032590);
    }
    PSX_RESUME(0x80032590)
    PSX_BLOCK(ctx, 0x80032590, 4) {
        li(ctx, S1, reg(ctx, V0));
        li(ctx, V0, hi_part(OBJ0));
        steps(ctx, 1);
        // The object's y word is converted by WHOLE_UNITS, while the x values came from SIDE_X,
        // which also takes the side record.
        MATCH_TRY(lw_at(ctx, A0, V0, lo_part(OBJ0 + OBJECT_Y)));
        PSX_CALL(ctx, WHOLE_UNITS, 0x800325A0);
    }
    PSX_RESUME(0x800325A0)
    PSX_BLOCK(ctx, 0x800325A0, 4) {
        // The converted y of side 0 waits on the stack while the same call is made for side 1,
        // which overwrites V0. S0 and S1 are already taken by the two x values.
        MATCH_TRY(sw_at(ctx, V0, SP, Y0_SLOT));
        li(ctx, V0, hi_part(OBJ1));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, V0, lo_part(OBJ1 + OBJECT_Y)));
        PSX_CALL(ctx, WHOLE_UNITS, 0x800325B0);
    }
    PSX_RESUME(0x800325B0)
    PSX_BLOCK(ctx, 0x800325B0, 5) {
        // Argument order is x0, y0, x1, y1. This is the last use of S0 and S1 as x values; S0 is
        // given a new meaning in the next block.
        li(ctx, A0, reg(ctx, S0));
        MATCH_TRY(lw_at(ctx, A1, SP, Y0_SLOT));
        li(ctx, A2, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, V0));
        PSX_CALL(ctx, DISTANCE_ESTIMATE, 0x800325C4);
    }
    PSX_RESUME(0x800325C4)
    PSX_BLOCK(ctx, 0x800325C4, 15) {
        // The estimate is stored for use elsewhere, but the distance classes below do not use it.
        // They work from the plain horizontal difference of the two objects.
        li(ctx, V1, hi_part(DISTANCE_WORD));
        MATCH_TRY(sw_at(ctx, V0, V1, lo_part(DISTANCE_WORD)));
        li(ctx, V1, hi_part(OBJ0));
        MATCH_TRY(lw_at(ctx, T1, V1, lo_part(OBJ0 + OBJECT_X)));
        // V1 still holds the upper half taken for OBJ0. That works because 0x80089040 and
        // 0x8008913C are both within reach of the same upper half; moving OBJ1 far away would need
        // a separate load of its own.
        MATCH_TRY(lw_at(ctx, T2, V1, lo_part(OBJ1 + OBJECT_X)));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, T1) - reg(ctx, T2));
        // Absolute value without a branch: T0 is 0 for a positive difference and all ones for a
        // negative one. For -300 the XOR gives 299 and subtracting -1 gives 300; for 300 both
        // steps change nothing. The one exception is 0x80000000, which comes out unchanged.
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, V0) >> 31));
        li(ctx, V0, reg(ctx, V0) ^ reg(ctx, T0));
        li(ctx, S0, reg(ctx, V0) - reg(ctx, T0));
        // S0 now holds the horizontal distance and is kept for the second side, so the two
        // DISTANCE_CLASS calls differ just in the bounds they receive.
        MATCH_TRY(lw_at(ctx, A1, S3, RECORD_BOUND_UNUSED));
        MATCH_TRY(lw_at(ctx, A2, S3, RECORD_BOUND_FAR));
        MATCH_TRY(lw_at(ctx, A3, S3, RECORD_BOUND_NEAR));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, DISTANCE_CLASS, 0x80032600);
    }
    PSX_RESUME(0x80032600)
    PSX_BLOCK(ctx, 0x80032600, 6) {
        // The result belongs to side 0 and has to be stored before V0 is replaced by the call for
        // side 1.
        sb_at(ctx, V0, S3, RECORD_DISTANCE_CLASS);
        MATCH_TRY(lw_at(ctx, A1, S4, RECORD_BOUND_UNUSED));
        MATCH_TRY(lw_at(ctx, A2, S4, RECORD_BOUND_FAR));
        MATCH_TRY(lw_at(ctx, A3, S4, RECORD_BOUND_NEAR));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, DISTANCE_CLASS, 0x80032618);
    }
    PSX_RESUME(0x80032618)
    PSX_BLOCK(ctx, 0x80032618, 4) {
        sb_at(ctx, V0, S4, RECORD_DISTANCE_CLASS);
        // Both input records are filled in one call, and MAP_PADS then works on them with the
        // facing values. The sequence matching, the guard tests and the input copy further down
        // all come after these two steps.
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, READ_PADS, 0x80032628);
    }
    PSX_RESUME(0x80032628)
    PSX_BLOCK(ctx, 0x80032628, 6) {
        li(ctx, V0, hi_part(OBJ0));
        // Arguments alternate between record and facing: input record 0, facing of object 0, input
        // record 1, facing of object 1. The facing fields are read as halfwords, and one upper
        // half again serves both objects.
        MATCH_TRY(lh_at(ctx, A1, V0, lo_part(OBJ0 + OBJECT_FACING), false));
        MATCH_TRY(lh_at(ctx, A3, V0, lo_part(OBJ1 + OBJECT_FACING), false));
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S6));
        PSX_CALL(ctx, MAP_PADS, 0x80032640);
    }
    PSX_RESUME(0x80032640)
    PSX_BLOCK(ctx, 0x80032640, 2) {
        steps(ctx, 1);
        // Side number 0; the result is the sequence code for that side. The block at 0x800326A4
        // starts the same chain for side 1.
        li(ctx, A0, 0);
        PSX_CALL(ctx, MATCH_SEQUENCE, 0x80032648);
    }
    PSX_RESUME(0x80032648)
    PSX_BLOCK(ctx, 0x80032648, 3) {
        // The code is stored even when it is 0, so a code from the previous frame cannot linger in
        // ENTRY_CODE.
        MATCH_TRY(sw_at(ctx, V0, S7, ENTRY_CODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032658, 0x80032654);
    }
    PSX_RESUME(0x80032654)
    PSX_BLOCK(ctx, 0x80032654, 1) {
        // Reached for a non-zero code. It is recorded before the two filters below, so
        // ENTRY_LAST_CODE keeps a code that the filters then remove from ENTRY_CODE, and it stays
        // in place through frames that yield 0.
        MATCH_TRY(sw_at(ctx, V0, S7, ENTRY_LAST_CODE));
        PSX_GOTO(ctx, 0x80032658);
    }
    PSX_RESUME(0x80032658)
    PSX_BLOCK(ctx, 0x80032658, 6) {
        MATCH_TRY(lw_at(ctx, V0, S7, ENTRY_CODE));
        steps(ctx, 1);
        // S0 becomes 1 for codes 15 and 16 and 0 for the rest, with one unsigned compare. Code 16
        // gives 1, which is below 2; code 17 gives 2; code 14 wraps to 0xFFFFFFFF and code 0 to
        // 0xFFFFFFF1, so both fail.
        li(ctx, V0, reg(ctx, V0) - 15);
        li(ctx, S0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, FLAG_BIT_40, 0x80032670);
    }
    PSX_RESUME(0x80032670)
    PSX_BLOCK(ctx, 0x80032670, 2) {
        steps(ctx, 2);
        // First filter: a zero result from FLAG_BIT_40 keeps the code whatever it is.
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032684, 0x80032678);
    }
    PSX_RESUME(0x80032678)
    PSX_BLOCK(ctx, 0x80032678, 2) {
        steps(ctx, 2);
        // With the flag set, codes 15 and 16 still pass; other codes are cleared in the next
        // block.
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80032684, 0x80032680);
    }
    PSX_RESUME(0x80032680)
    PSX_BLOCK(ctx, 0x80032680, 1) {
        MATCH_TRY(sw_at(ctx, ZERO, S7, ENTRY_CODE));
        PSX_GOTO(ctx, 0x80032684);
    }
    PSX_RESUME(0x80032684)
    PSX_BLOCK(ctx, 0x80032684, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_COUNTDOWN, 0x8003268C);
    }
    PSX_RESUME(0x8003268C)
    PSX_BLOCK(ctx, 0x8003268C, 3) {
        // Second filter: a result of -1 from FREEZE_COUNTDOWN lets the code through. With another
        // result, 0 included, just codes 15 and 16 survive. S0 is still the answer worked out
        // before the FLAG_BIT_40 call.
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800326A4, 0x80032698);
    }
    PSX_RESUME(0x80032698)
    PSX_BLOCK(ctx, 0x80032698, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x800326A4, 0x800326A0);
    }
    PSX_RESUME(0x800326A0)
    PSX_BLOCK(ctx, 0x800326A0, 1) {
        // Clearing twice does no harm, so the two filters need not know of each other. A code
        // remains if it is 15 or 16, or if neither filter applies.
        MATCH_TRY(sw_at(ctx, ZERO, S7, ENTRY_CODE));
        PSX_GOTO(ctx, 0x800326A4);
    }
    PSX_RESUME(0x800326A4)
    PSX_BLOCK(ctx, 0x800326A4, 2) {
        steps(ctx, 1);
        // Side 1 goes through the same steps with FP as its entry and S4 as its record.
        li(ctx, A0, 1);
        PSX_CALL(ctx, MATCH_SEQUENCE, 0x800326AC);
    }
    PSX_RESUME(0x800326AC)
    PSX_BLOCK(ctx, 0x800326AC, 3) {
        MATCH_TRY(sw_at(ctx, V0, FP, ENTRY_CODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800326BC, 0x800326B8);
    }
    PSX_RESUME(0x800326B8)
    PSX_BLOCK(ctx, 0x800326B8, 1) {
        // As for side 0, the unfiltered code is remembered before ENTRY_CODE can be cleared.
        MATCH_TRY(sw_at(ctx, V0, FP, ENTRY_LAST_CODE));
        PSX_GOTO(ctx, 0x800326BC);
    }
    PSX_RESUME(0x800326BC)
    PSX_BLOCK(ctx, 0x800326BC, 6) {
        MATCH_TRY(lw_at(ctx, V0, FP, ENTRY_CODE));
        steps(ctx, 1);
        // S0 is worked out afresh from side 1's code; the value left from side 0 must not reach
        // the filters below.
        li(ctx, V0, reg(ctx, V0) - 15);
        li(ctx, S0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, FLAG_BIT_40, 0x800326D4);
    }
    PSX_RESUME(0x800326D4)
    PSX_BLOCK(ctx, 0x800326D4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800326E8, 0x800326DC);
    }
    PSX_RESUME(0x800326DC)
    PSX_BLOCK(ctx, 0x800326DC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x800326E8, 0x800326E4);
    }
    PSX_RESUME(0x800326E4)
    PSX_BLOCK(ctx, 0x800326E4, 1) {
        MATCH_TRY(sw_at(ctx, ZERO, FP, ENTRY_CODE));
        PSX_GOTO(ctx, 0x800326E8);
    }
    PSX_RESUME(0x800326E8)
    PSX_BLOCK(ctx, 0x800326E8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_COUNTDOWN, 0x800326F0);
    }
    PSX_RESUME(0x800326F0)
    PSX_BLOCK(ctx, 0x800326F0, 3) {
        // FREEZE_COUNTDOWN is asked again for side 1. Both sides are filtered before STEP_FREEZE
        // is called, so that step does not fall between the two tests.
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80032708, 0x800326FC);
    }
    PSX_RESUME(0x800326FC)
    PSX_BLOCK(ctx, 0x800326FC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80032708, 0x80032704);
    }
    PSX_RESUME(0x80032704)
    PSX_BLOCK(ctx, 0x80032704, 1) {
        MATCH_TRY(sw_at(ctx, ZERO, FP, ENTRY_CODE));
        PSX_GOTO(ctx, 0x80032708);
    }
    PSX_RESUME(0x80032708)
    PSX_BLOCK(ctx, 0x80032708, 2) {
        steps(ctx, 1);
        // The flag is queried anew for side 0 because V0 has been overwritten by the calls for
        // side 1.
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, FLAG_BIT_40, 0x80032710);
    }
    PSX_RESUME(0x80032710)
    PSX_BLOCK(ctx, 0x80032710, 2) {
        steps(ctx, 1);
        // The byte load below sits in the branch's delay slot and replaces V0, so the flag has to
        // be captured first. The next block then tests the loaded byte, not the flag.
        const bool skip = reg(ctx, V0) != 0;
        lb(ctx, V0, S5, INPUT_CONDITIONS_ON, false);
        PSX_BRANCH(ctx, skip, 0x80032730, 0x80032718);
    }
    PSX_RESUME(0x80032718)
    PSX_BLOCK(ctx, 0x80032718, 3) {
        steps(ctx, 3);
        // COPY_INPUT_CODE runs for a side when its flag is clear and its INPUT_CONDITIONS_ON byte
        // is non-zero; either test failing skips the copy.
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032730, 0x80032724);
    }
    PSX_RESUME(0x80032724)
    PSX_BLOCK(ctx, 0x80032724, 3) {
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, COPY_INPUT_CODE, 0x80032730);
    }
    PSX_RESUME(0x80032730)
    PSX_BLOCK(ctx, 0x80032730, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, FLAG_BIT_40, 0x80032738);
    }
    PSX_RESUME(0x80032738)
    PSX_BLOCK(ctx, 0x80032738, 2) {
        steps(ctx, 1);
        // Same order as for side 0: keep the flag result before V0 is reloaded from the input
        // record.
        const bool skip = reg(ctx, V0) != 0;
        lb(ctx, V0, S6, INPUT_CONDITIONS_ON, false);
        PSX_BRANCH(ctx, skip, 0x80032758, 0x80032740);
    }
    PSX_RESUME(0x80032740)
    PSX_BLOCK(ctx, 0x80032740, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032758, 0x8003274C);
    }
    PSX_RESUME(0x8003274C)
    PSX_BLOCK(ctx, 0x8003274C, 3) {
        li(ctx, A0, reg(ctx, S6));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S4));
        PSX_CALL(ctx, COPY_INPUT_CODE, 0x80032758);
    }
    PSX_RESUME(0x80032758)
    PSX_BLOCK(ctx, 0x80032758, 2) {
        steps(ctx, 2);
        // Comes after both sequence filters and before FREEZE_FLAG is read near the end, so the
        // filters and the input lock query the freeze on different sides of this step.
        PSX_CALL(ctx, STEP_FREEZE, 0x80032760);
    }
    PSX_RESUME(0x80032760)
    PSX_BLOCK(ctx, 0x80032760, 4) {
        // The guard mask is reset when this byte is 0. While it is non-zero the mask from earlier
        // frames stays, unless one of the two cases below writes a new one.
        lb(ctx, V0, S3, RECORD_COUNTDOWN, false);
        steps(ctx, 2);
        // Set in the branch's delay slot, so both paths reach the SIDE_CONDITION call with side
        // number 0 in A0.
        li(ctx, A0, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032774, 0x80032770);
    }
    PSX_RESUME(0x80032770)
    PSX_BLOCK(ctx, 0x80032770, 1) {
        MATCH_TRY(sh_at(ctx, ZERO, S7, ENTRY_GUARD));
        PSX_GOTO(ctx, 0x80032774);
    }
    PSX_RESUME(0x80032774)
    PSX_BLOCK(ctx, 0x80032774, 2) {
        steps(ctx, 1);
        li(ctx, A1, GUARD_CONDITION);
        PSX_CALL(ctx, SIDE_CONDITION, 0x8003277C);
    }
    PSX_RESUME(0x8003277C)
    PSX_BLOCK(ctx, 0x8003277C, 3) {
        // The result must be exactly 1; another non-zero value is treated like 0 and skips to the
        // direction test.
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800327B0, 0x80032788);
    }
    PSX_RESUME(0x80032788)
    PSX_BLOCK(ctx, 0x80032788, 6) {
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        // The bit is added by OR so the other flags in the byte are kept. It is written before
        // FLAG_BIT_1_NOT_8 is called on the same record, which therefore sees the updated byte.
        li(ctx, V0, reg(ctx, V0) | 0x04);
        sb_at(ctx, V0, S3, RECORD_FLAG_BYTE);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, FLAG_BIT_1_NOT_8, 0x800327A0);
    }
    PSX_RESUME(0x800327A0)
    PSX_BLOCK(ctx, 0x800327A0, 2) {
        steps(ctx, 1);
        // The test is taken before V0 is loaded with 0x0400 in the delay slot. A zero result goes
        // straight to the store with that mask; otherwise the next block replaces it with 0x1000.
        const bool plain = reg(ctx, V0) == 0;
        li(ctx, V0, 0x0400);
        PSX_BRANCH(ctx, plain, 0x800327AC, 0x800327A8);
    }
    PSX_RESUME(0x800327A8)
    PSX_BLOCK(ctx, 0x800327A8, 1) {
        li(ctx, V0, 0x1000);
        PSX_GOTO(ctx, 0x800327AC);
    }
    PSX_RESUME(0x800327AC)
    PSX_BLOCK(ctx, 0x800327AC, 1) {
        MATCH_TRY(sh_at(ctx, V0, S7, ENTRY_GUARD));
        PSX_GOTO(ctx, 0x800327B0);
    }
    PSX_RESUME(0x800327B0)
    PSX_BLOCK(ctx, 0x800327B0, 4) {
        // The compare is on all 32 bits, so the halfword has to arrive zero-extended: a
        // sign-extended 0xC000 would be 0xFFFFC000 and could not equal PAD_UP_DOWN.
        MATCH_TRY(lh_at(ctx, V1, S5, INPUT_DIRECTION, false));
        li(ctx, V0, PAD_UP_DOWN);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800327E8, 0x800327C0);
    }
    PSX_RESUME(0x800327C0)
    PSX_BLOCK(ctx, 0x800327C0, 6) {
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        // Second guard case, with flag 0x40 and mask 0x0800. It is tested independently of the
        // first, so both flag bits can be set in one frame.
        li(ctx, V0, reg(ctx, V0) | 0x40);
        sb_at(ctx, V0, S3, RECORD_FLAG_BYTE);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, FLAG_BIT_1_NOT_8, 0x800327D8);
    }
    PSX_RESUME(0x800327D8)
    PSX_BLOCK(ctx, 0x800327D8, 2) {
        steps(ctx, 1);
        const bool plain = reg(ctx, V0) == 0;
        li(ctx, V0, 0x0800);
        PSX_BRANCH(ctx, plain, 0x800327E4, 0x800327E0);
    }
    PSX_RESUME(0x800327E0)
    PSX_BLOCK(ctx, 0x800327E0, 1) {
        li(ctx, V0, 0x1000);
        PSX_GOTO(ctx, 0x800327E4);
    }
    PSX_RESUME(0x800327E4)
    PSX_BLOCK(ctx, 0x800327E4, 1) {
        // This store comes after the one for condition 46, so when both cases hold the mask from
        // this one wins: 0x0800 replaces 0x0400, rather than being combined with it.
        MATCH_TRY(sh_at(ctx, V0, S7, ENTRY_GUARD));
        PSX_GOTO(ctx, 0x800327E8);
    }
    PSX_RESUME(0x800327E8)
    PSX_BLOCK(ctx, 0x800327E8, 4) {
        // Side 1's guard mask follows the same rules: reset on a zero byte, then the condition,
        // then the direction, each later write replacing the earlier one.
        lb(ctx, V0, S4, RECORD_COUNTDOWN, false);
        steps(ctx, 2);
        // Side number 1 for SIDE_CONDITION, again set on both paths of the branch.
        li(ctx, A0, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800327FC, 0x800327F8);
    }
    PSX_RESUME(0x800327F8)
    PSX_BLOCK(ctx, 0x800327F8, 1) {
        MATCH_TRY(sh_at(ctx, ZERO, FP, ENTRY_GUARD));
        PSX_GOTO(ctx, 0x800327FC);
    }
    PSX_RESUME(0x800327FC)
    PSX_BLOCK(ctx, 0x800327FC, 2) {
        steps(ctx, 1);
        li(ctx, A1, GUARD_CONDITION);
        PSX_CALL(ctx, SIDE_CONDITION, 0x80032804);
    }
    PSX_RESUME(0x80032804)
    PSX_BLOCK(ctx, 0x80032804, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80032838, 0x80032810);
    }
    PSX_RESUME(0x80032810)
    PSX_BLOCK(ctx, 0x80032810, 6) {
        lb(ctx, V0, S4, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 0x04);
        sb_at(ctx, V0, S4, RECORD_FLAG_BYTE);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, FLAG_BIT_1_NOT_8, 0x80032828);
    }
    PSX_RESUME(0x80032828)
    PSX_BLOCK(ctx, 0x80032828, 2) {
        steps(ctx, 1);
        // As for side 0, the result is kept before V0 receives the default mask 0x0400.
        const bool plain = reg(ctx, V0) == 0;
        li(ctx, V0, 0x0400);
        PSX_BRANCH(ctx, plain, 0x80032834, 0x80032830);
    }
    PSX_RESUME(0x80032830)
    PSX_BLOCK(ctx, 0x80032830, 1) {
        li(ctx, V0, 0x1000);
        PSX_GOTO(ctx, 0x80032834);
    }
    PSX_RESUME(0x80032834)
    PSX_BLOCK(ctx, 0x80032834, 1) {
        MATCH_TRY(sh_at(ctx, V0, FP, ENTRY_GUARD));
        PSX_GOTO(ctx, 0x80032838);
    }
    PSX_RESUME(0x80032838)
    PSX_BLOCK(ctx, 0x80032838, 4) {
        // S6 is the input record of side 1. This is the last read of the direction here before the
        // freeze branch may zero that field.
        MATCH_TRY(lh_at(ctx, V1, S6, INPUT_DIRECTION, false));
        li(ctx, V0, PAD_UP_DOWN);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80032870, 0x80032848);
    }
    PSX_RESUME(0x80032848)
    PSX_BLOCK(ctx, 0x80032848, 6) {
        lb(ctx, V0, S4, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 0x40);
        sb_at(ctx, V0, S4, RECORD_FLAG_BYTE);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, FLAG_BIT_1_NOT_8, 0x80032860);
    }
    PSX_RESUME(0x80032860)
    PSX_BLOCK(ctx, 0x80032860, 2) {
        steps(ctx, 1);
        const bool plain = reg(ctx, V0) == 0;
        li(ctx, V0, 0x0800);
        PSX_BRANCH(ctx, plain, 0x8003286C, 0x80032868);
    }
    PSX_RESUME(0x80032868)
    PSX_BLOCK(ctx, 0x80032868, 1) {
        li(ctx, V0, 0x1000);
        PSX_GOTO(ctx, 0x8003286C);
    }
    PSX_RESUME(0x8003286C)
    PSX_BLOCK(ctx, 0x8003286C, 1) {
        MATCH_TRY(sh_at(ctx, V0, FP, ENTRY_GUARD));
        PSX_GOTO(ctx, 0x80032870);
    }
    PSX_RESUME(0x80032870)
    PSX_BLOCK(ctx, 0x80032870, 3) {
        // Four clears precede the contact and hit steps, so those start without contacts left from
        // the last frame. A1 is 1 for the contact area inside a side entry and 64 for the one
        // inside a side table.
        li(ctx, A0, reg(ctx, S7) + ENTRY_CONTACT);
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, CLEAR_CONTACTS, 0x8003287C);
    }
    PSX_RESUME(0x8003287C)
    PSX_BLOCK(ctx, 0x8003287C, 3) {
        li(ctx, A0, reg(ctx, FP) + ENTRY_CONTACT);
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, CLEAR_CONTACTS, 0x80032888);
    }
    PSX_RESUME(0x80032888)
    PSX_BLOCK(ctx, 0x80032888, 3) {
        // S7 plus the delta is the address of table 0, and TABLE_CONTACTS then selects the contact
        // area within it.
        li(ctx, A0, reg(ctx, S7) + SE0_TO_OT0 + TABLE_CONTACTS);
        steps(ctx, 1);
        li(ctx, A1, 64);
        PSX_CALL(ctx, CLEAR_CONTACTS, 0x80032894);
    }
    PSX_RESUME(0x80032894)
    PSX_BLOCK(ctx, 0x80032894, 3) {
        li(ctx, A0, reg(ctx, FP) + SE1_TO_OT1 + TABLE_CONTACTS);
        steps(ctx, 1);
        li(ctx, A1, 64);
        PSX_CALL(ctx, CLEAR_CONTACTS, 0x800328A0);
    }
    PSX_RESUME(0x800328A0)
    PSX_BLOCK(ctx, 0x800328A0, 3) {
        // The contact step takes both tables, side 0 first, and runs once, ahead of the per-side
        // hit steps.
        li(ctx, A0, reg(ctx, S7) + SE0_TO_OT0);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, FP) + SE1_TO_OT1);
        PSX_CALL(ctx, CONTACT_STEP, 0x800328AC);
    }
    PSX_RESUME(0x800328AC)
    PSX_BLOCK(ctx, 0x800328AC, 3) {
        // Each entry is paired with the opposite side's table: entry 0 with table 1 here, entry 1
        // with table 0 in the next call. Passing S7 with SE0_TO_OT0 would pair a side with its own
        // table.
        li(ctx, A0, reg(ctx, S7));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, FP) + SE1_TO_OT1);
        PSX_CALL(ctx, TABLE_HITS, 0x800328B8);
    }
    PSX_RESUME(0x800328B8)
    PSX_BLOCK(ctx, 0x800328B8, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S7) + SE0_TO_OT0);
        PSX_CALL(ctx, TABLE_HITS, 0x800328C4);
    }
    PSX_RESUME(0x800328C4)
    PSX_BLOCK(ctx, 0x800328C4, 3) {
        // Entry against entry, called once in each direction with the arguments swapped, after
        // both table passes are finished.
        li(ctx, A0, reg(ctx, S7));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, FP));
        PSX_CALL(ctx, SIDE_HITS, 0x800328D0);
    }
    PSX_RESUME(0x800328D0)
    PSX_BLOCK(ctx, 0x800328D0, 3) {
        li(ctx, A0, reg(ctx, FP));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S7));
        PSX_CALL(ctx, SIDE_HITS, 0x800328DC);
    }
    PSX_RESUME(0x800328DC)
    PSX_BLOCK(ctx, 0x800328DC, 2) {
        steps(ctx, 1);
        // Reactions start when both directions of both hit steps are done, so neither side reacts
        // before the other side's hits have been worked through.
        li(ctx, A0, reg(ctx, S7));
        PSX_CALL(ctx, REACTION_STEP, 0x800328E4);
    }
    PSX_RESUME(0x800328E4)
    PSX_BLOCK(ctx, 0x800328E4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, REACTION_STEP, 0x800328EC);
    }
    PSX_RESUME(0x800328EC)
    PSX_BLOCK(ctx, 0x800328EC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S7) + SE0_TO_OT0);
        PSX_CALL(ctx, EMPTY_STEP, 0x800328F4);
    }
    PSX_RESUME(0x800328F4)
    PSX_BLOCK(ctx, 0x800328F4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP) + SE1_TO_OT1);
        PSX_CALL(ctx, EMPTY_STEP, 0x800328FC);
    }
    PSX_RESUME(0x800328FC)
    PSX_BLOCK(ctx, 0x800328FC, 2) {
        steps(ctx, 1);
        // Both boxes are made before either test, because each PROXIMITY_TEST call names both
        // sides, first as 0 and 1, then as 1 and 0.
        li(ctx, A0, 0);
        PSX_CALL(ctx, PROXIMITY_BOX, 0x80032904);
    }
    PSX_RESUME(0x80032904)
    PSX_BLOCK(ctx, 0x80032904, 2) {
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_CALL(ctx, PROXIMITY_BOX, 0x8003290C);
    }
    PSX_RESUME(0x8003290C)
    PSX_BLOCK(ctx, 0x8003290C, 3) {
        li(ctx, A0, 0);
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, PROXIMITY_TEST, 0x80032918);
    }
    PSX_RESUME(0x80032918)
    PSX_BLOCK(ctx, 0x80032918, 3) {
        li(ctx, A0, 1);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, PROXIMITY_TEST, 0x80032924);
    }
    PSX_RESUME(0x80032924)
    PSX_BLOCK(ctx, 0x80032924, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREEZE_FLAG, 0x8003292C);
    }
    PSX_RESUME(0x8003292C)
    PSX_BLOCK(ctx, 0x8003292C, 3) {
        // The remaining work is done when FREEZE_FLAG returns exactly 1; any other value jumps to
        // the register restore with the input records left as they are.
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800329B0, 0x80032938);
    }
    PSX_RESUME(0x80032938)
    PSX_BLOCK(ctx, 0x80032938, 3) {
        // Both input bits are set with A1 = 1 before the halves are zeroed. Coming this late, the
        // lock does not affect the sequence matching or guard tests already done in this update.
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_INPUT_BIT_1, 0x80032944);
    }
    PSX_RESUME(0x80032944)
    PSX_BLOCK(ctx, 0x80032944, 3) {
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_INPUT_BIT_0, 0x80032950);
    }
    PSX_RESUME(0x80032950)
    PSX_BLOCK(ctx, 0x80032950, 7) {
        // The helper's seven stores match this block's count of 7, so adding an offset to its list
        // also means changing the block and the addresses after it.
        MATCH_TRY(clear_input_halves(ctx, S5));
        PSX_GOTO(ctx, 0x8003296C);
    }
    PSX_RESUME(0x8003296C)
    PSX_BLOCK(ctx, 0x8003296C, 3) {
        // Side 1's input is locked in the same way, whichever side caused the freeze.
        li(ctx, A0, reg(ctx, S6));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_INPUT_BIT_1, 0x80032978);
    }
    PSX_RESUME(0x80032978)
    PSX_BLOCK(ctx, 0x80032978, 3) {
        li(ctx, A0, reg(ctx, S6));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_INPUT_BIT_0, 0x80032984);
    }
    PSX_RESUME(0x80032984)
    PSX_BLOCK(ctx, 0x80032984, 7) {
        MATCH_TRY(clear_input_halves(ctx, S6));
        PSX_GOTO(ctx, 0x800329A0);
    }
    PSX_RESUME(0x800329A0)
    PSX_BLOCK(ctx, 0x800329A0, 2) {
        steps(ctx, 1);
        // Called for entry 0 and then entry 1, after both input records have been locked and
        // cleared.
        li(ctx, A0, reg(ctx, S7));
        PSX_CALL(ctx, FREEZE_STEPS, 0x800329A8);
    }
    PSX_RESUME(0x800329A8)
    PSX_BLOCK(ctx, 0x800329A8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, FP));
        PSX_CALL(ctx, FREEZE_STEPS, 0x800329B0);
    }
    PSX_RESUME(0x800329B0)
    PSX_BLOCK(ctx, 0x800329B0, 11) {
        // The register list and the start offset must match the save at the top, or callers would
        // get back wrong values. RA is restored here because the calls above overwrote it.
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        // The stack is released in the delay slot of the return, after the last load from the
        // frame.
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


} // namespace game_match
