// Hit resolution between the two sides: the table-object step (the other side's registered objects
// on this side's main object), the main-object step (clash or hit of one side's main
// object on the other's) and the shared guard test, hit marking and knock-back direction.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

// The ten saved registers start at 0x20 and take 4 bytes each, so they end exactly at 0x48. The
// local words at 0x18 and 0x1C sit just below them, and 0x10 holds the fifth argument of a call. A
// new local or saved register needs a larger frame in both routines.
constexpr uint32_t FRAME = 0x48;
// Offsets from SP. Their addresses go to the collectors as output pointers, so the words hold a
// usable point only after a collector has returned non-zero.
constexpr int16_t X_WORD = 0x18, Y_WORD = 0x1C;  // the collector's contact point

// ENTRY_ATTRIBUTE and ENTRY_STRENGTH describe one and the same attack, the first word and the
// strength byte of its frame, so they have to be written together.
constexpr int16_t ENTRY_ATTRIBUTE = 0x34, ENTRY_STRENGTH = 0x38, ENTRY_CONTACT_X = 0x3C, ENTRY_CONTACT_Y = 0x3E,
                  ENTRY_OTHER = 0x40, ENTRY_HIT_BY = 0x58;
// Bits of the entry's contact byte, also used for the flags byte of a contact slot.
// CONTACT_ATTACKED contains CONTACT_HIT, so bit 0x01 alone does not tell attacker from victim.
// Starting from zero, a guarded victim ends with 0x01, an unguarded one with 0x05, an attacker
// with 0x03 and a clash with 0x08.
constexpr uint32_t CONTACT_HIT = 0x01, CONTACT_ATTACKED = 0x03, CONTACT_UNGUARDED = 0x04, CONTACT_CLASH = 0x08;
constexpr int16_t CONTACT_OUTCOME = 0x0A;
constexpr uint32_t OUTCOME_GUARDED = 0x0004;
// RECORD_GUARD_FRAMES is zeroed when a guard begins, not on further hits during the same guard.
// RECORD_NO_MAIN_HITS blocks main_object_hits only when the byte is exactly 1.
constexpr int16_t RECORD_GUARD_FRAMES = 0x36, RECORD_LANDED = 0x3A, RECORD_NO_MAIN_HITS = 0x12A,
                  RECORD_BOXES_SEEN = 0x2C4;
// Boxes are 10 bytes apart starting at OBJECT_BOXES, and BOX_KIND is an offset inside one box. The
// kind of box 2 is therefore at 0x74 + 20 + 8 = 0x90 from the object.
constexpr int16_t OBJECT_X = 0x10, OBJECT_FRAME = 0x3C, OBJECT_VARIANT = 0x46, OBJECT_POOL_INDEX = 0x58,
                  OBJECT_BOX_ENABLE = 0x6C, OBJECT_BOX_COUNT = 0x70, OBJECT_BOXES = 0x74, BOX_KIND = 8;
constexpr int16_t FRAME_STRENGTH = 5;
constexpr uint32_t FREEZE_VARIANT = 425;
constexpr uint32_t DIRECTION_FORWARD = 0x8000, DIRECTION_BACK = 0x2000;
constexpr int16_t GP_GAME_STATE = 0x3DC;  // 0x8007BD88
// Offset of the first pad record from the game state pointer, and the distance between records.
// Pool index 1 gives 0x24 + 0x34 = 0x58.
constexpr uint32_t PAD_RECORDS = 0x24, PAD_RECORD_SIZE = 0x34;
constexpr uint32_t VIEW_RECORD = 0x8007D058;
constexpr uint32_t LINE_SWEEP_SPEED = 19, CLASH_SOUND = 0x22;

constexpr uint32_t SET_FLAG_40 = 0x800196E8;
constexpr uint32_t PAD_VIBRATION = 0x8001CF34;
constexpr uint32_t GUARD_SOUNDS = 0x80022A4C, HIT_SOUNDS = 0x80022B0C;
constexpr uint32_t SCREEN_TINT = 0x80023958;
constexpr uint32_t ATTRIBUTE_CONDITION = 0x8002EDDC, HIT_CLASS = 0x8002EF2C;
// The address under which trigger_hit_effect is registered. PSX_CALL_NATIVE takes both this
// address and the C++ function, so the two must stay a matching pair.
constexpr uint32_t HIT_EFFECT = 0x800309EC;
constexpr uint32_t COLLECT_HITS = 0x800318F0, COLLECT_BODIES = 0x80031B14;
constexpr uint32_t STORE_DIRECTION = 0x80033444;
constexpr uint32_t LINE_SWEEP = 0x80038224, SPARKS = 0x80039BD4;
constexpr uint32_t START_FREEZE = 0x80046198, RECORD_CLASH = 0x800475DC;
constexpr uint32_t PLAY_SOUND = 0x80050C40, RANDOM = 0x8006C0FC;

constexpr int16_t OBJECT_OWNER = 0x04, OBJECT_FACING = 0x08;
constexpr uint32_t OBJECT_APPROACHING = 0x4;
// Both limits are compared with "greater than", so the bands are: 0xD200 and up is class 1, 0xA000
// to 0xD1FF is class 2, 0x9FFF and below is class 3.
constexpr int32_t FAR_DISTANCE = 0xD1FF, NEAR_DISTANCE = 0x9FFF;
constexpr int16_t RECORD_BOX = 0x13C, RECORD_APPROACHES = 0x2BB, RECORD_APPROACH_CLASS = 0x2BC;
constexpr int16_t CONTACT_FLAGS = 0x00, CONTACT_OTHER = 0x10;
// Shares the outcome halfword with OUTCOME_GUARDED. It is set after a hit and tested at the top of
// the slot loop, so it takes effect on a later pass over the table.
constexpr uint32_t OUTCOME_SPENT = 0x0001;
// When this condition yields 1, the direction comes from the two X positions. The random number is
// drawn only when the positions are equal.
constexpr uint32_t RANDOM_DIRECTION_CONDITION = 21;
// Indexed by the pool index of the object that was hit. For index 1 the button halfword is at
// 0x80088DE0 + 0x128 + 0x0A = 0x80088F12.
constexpr uint32_t INPUT_RECORDS = 0x80088DE0, INPUT_RECORD_SIZE = 0x128;
constexpr int16_t INPUT_BUTTONS = 0x0A;
constexpr uint32_t NO_GAUGE_BUTTON = 0x0008;
constexpr uint32_t CLEAR_FLAG_40 = 0x800196FC;
constexpr uint32_t BOXES_OVERLAP = 0x80026690;
constexpr uint32_t ATTRIBUTE_10000_CLEAR = 0x8002F098;
constexpr uint32_t RAISE_GAUGE = 0x800451DC;

// lbu/lhu; nop; ori; sb/sh (4 instructions each).
bool or_byte(CPUState* ctx, uint32_t base, int16_t offset, uint32_t bits)
{
    // The byte is loaded without sign extension and the merged value stays in V0. Callers must not
    // keep a live value in V0 across this helper. Its result is a constant true, which lets it
    // stand in MATCH_TRY next to or_half.
    lb(ctx, V0, base, offset, false);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) | bits);
    sb_at(ctx, V0, base, offset);
    return true;
}
bool or_half(CPUState* ctx, uint32_t base, int16_t offset, uint32_t bits)
{
    // A failed load leaves before the merge and the store, so the halfword in memory keeps its old
    // value. As in or_byte, V0 is overwritten.
    if (!lh_at(ctx, V0, base, offset, false))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) | bits);
    return sh_at(ctx, V0, base, offset);
}
// The hitting object's kind-0 boxes are disarmed: enable word AND NOT 0x2, OR 0x8 (5 instructions).
bool disarm(CPUState* ctx, uint32_t object)
{
    // Overwrites V0 and V1. An enable word of 0x3 becomes 0x1 and then 0x9. The test for both low
    // bits in main_object_hits then fails until something sets bit 0x2 again.
    if (!lw_at(ctx, V0, object, OBJECT_BOX_ENABLE))
        return false;
    // The mask drops bit 0x2 alone. Bit 0x1 is left for the clash step and the spent-object step,
    // which clear it separately.
    li(ctx, V1, 0xFFFFFFFD);
    li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
    li(ctx, V0, reg(ctx, V0) | 0x8);
    return sw_at(ctx, V0, object, OBJECT_BOX_ENABLE);
}

} // namespace

// a0 = entry E of the side that may be hit, a1 = the other side's object table: approach count and
// class, the proximity box against the objects' kind-0 boxes, and each object's hit on E's main
// object (guard, marks on both sides, slot, direction, strongest hit, gauge, effect).
//@psx routine game_match::table_object_hits 0x80032EB0:0x594
//@psx game 0x80032EB0 game_match::table_object_hits
//@psx game-resume 0x80032F04 game_match::table_object_hits
//@psx game-resume 0x80032F2C game_match::table_object_hits
//@psx game-resume 0x80032F40 game_match::table_object_hits
//@psx game-resume 0x80032F54 game_match::table_object_hits
//@psx game-resume 0x80032F68 game_match::table_object_hits
//@psx game-resume 0x80032FA4 game_match::table_object_hits
//@psx game-resume 0x80032FB4 game_match::table_object_hits
//@psx game-resume 0x80032FB8 game_match::table_object_hits
//@psx game-resume 0x80032FCC game_match::table_object_hits
//@psx game-resume 0x80032FD0 game_match::table_object_hits
//@psx game-resume 0x80032FE4 game_match::table_object_hits
//@psx game-resume 0x80032FF8 game_match::table_object_hits
//@psx game-resume 0x80033018 game_match::table_object_hits
//@psx game-resume 0x80033034 game_match::table_object_hits
//@psx game-resume 0x80033040 game_match::table_object_hits
//@psx game-resume 0x80033054 game_match::table_object_hits
//@psx game-resume 0x80033058 game_match::table_object_hits
//@psx game-resume 0x80033074 game_match::table_object_hits
//@psx game-resume 0x8003307C game_match::table_object_hits
//@psx game-resume 0x80033088 game_match::table_object_hits
//@psx game-resume 0x80033090 game_match::table_object_hits
//@psx game-resume 0x800330A4 game_match::table_object_hits
//@psx game-resume 0x800330AC game_match::table_object_hits
//@psx game-resume 0x800330B0 game_match::table_object_hits
//@psx game-resume 0x800330CC game_match::table_object_hits
//@psx game-resume 0x800330E8 game_match::table_object_hits
//@psx game-resume 0x800330F0 game_match::table_object_hits
//@psx game-resume 0x800330FC game_match::table_object_hits
//@psx game-resume 0x80033100 game_match::table_object_hits
//@psx game-resume 0x8003311C game_match::table_object_hits
//@psx game-resume 0x8003312C game_match::table_object_hits
//@psx game-resume 0x80033154 game_match::table_object_hits
//@psx game-resume 0x8003315C game_match::table_object_hits
//@psx game-resume 0x80033188 game_match::table_object_hits
//@psx game-resume 0x800331BC game_match::table_object_hits
//@psx game-resume 0x800331C4 game_match::table_object_hits
//@psx game-resume 0x800331D8 game_match::table_object_hits
//@psx game-resume 0x800331E8 game_match::table_object_hits
//@psx game-resume 0x80033200 game_match::table_object_hits
//@psx game-resume 0x80033268 game_match::table_object_hits
//@psx game-resume 0x80033274 game_match::table_object_hits
//@psx game-resume 0x8003328C game_match::table_object_hits
//@psx game-resume 0x80033294 game_match::table_object_hits
//@psx game-resume 0x8003329C game_match::table_object_hits
//@psx game-resume 0x800332A8 game_match::table_object_hits
//@psx game-resume 0x800332B0 game_match::table_object_hits
//@psx game-resume 0x800332B4 game_match::table_object_hits
//@psx game-resume 0x800332C4 game_match::table_object_hits
//@psx game-resume 0x800332CC game_match::table_object_hits
//@psx game-resume 0x800332D0 game_match::table_object_hits
//@psx game-resume 0x800332D8 game_match::table_object_hits
//@psx game-resume 0x800332E0 game_match::table_object_hits
//@psx game-resume 0x800332EC game_match::table_object_hits
//@psx game-resume 0x800332FC game_match::table_object_hits
//@psx game-resume 0x80033318 game_match::table_object_hits
//@psx game-resume 0x80033324 game_match::table_object_hits
//@psx game-resume 0x8003334C game_match::table_object_hits
//@psx game-resume 0x80033358 game_match::table_object_hits
//@psx game-resume 0x8003336C game_match::table_object_hits
//@psx game-resume 0x8003337C game_match::table_object_hits
void table_object_hits(CPUState* ctx)
{
    // One pass over the table slots. S0 is entry E, S1 the table, S2 and S3 E's main object and
    // record, S4 the slot index, S5 the slot's object and S6 its contact slot. Values needed in a
    // later block must live in these registers or in the stack frame, because a C++ local ends
    // with its block.
    PSX_ROUTINE(ctx, 0x80032EB0)
    PSX_BLOCK(ctx, 0x80032EB0, 21) {
        open_frame(ctx, FRAME);
        MATCH_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        MATCH_TRY(lw_at(ctx, S2, A0, ENTRY_OBJECT));
        MATCH_TRY(lw_at(ctx, S3, A0, ENTRY_RECORD));
        steps(ctx, 1);
        // Bit 0x01 is cleared once, before the loop, and not per slot. It therefore means that
        // some object of this pass has met the proximity box, and a later object that does not
        // overlap cannot erase it.
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 0xFE);
        sb_at(ctx, V0, S3, RECORD_FLAG_BYTE);
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x80032F04);
    }
    PSX_RESUME(0x80032F04)
    PSX_BLOCK(ctx, 0x80032F04, 10) {
        // The table starts with an array of 4-byte object pointers, and the contact slots form a
        // parallel array at TABLE_CONTACTS with the same index. S6 is computed before the null
        // test, which does no harm because an empty slot goes straight to the loop step.
        li(ctx, V0, reg(ctx, S4) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S1));
        MATCH_TRY(lw_at(ctx, S5, V0, 0));
        steps(ctx, 4);
        li(ctx, S6, reg(ctx, S1) + TABLE_CONTACTS + CONTACT_SIZE * reg(ctx, S4));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x8003336C, 0x80032F2C);
    }
    PSX_RESUME(0x80032F2C)
    PSX_BLOCK(ctx, 0x80032F2C, 5) {
        // A spent object has already landed its hit. It skips the approach count, the proximity
        // test and the hit test, so one object cannot hit again while this bit stays set.
        MATCH_TRY(lh_at(ctx, V0, S6, CONTACT_OUTCOME, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & OUTCOME_SPENT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032F54, 0x80032F40);
    }
    PSX_RESUME(0x80032F40)
    PSX_BLOCK(ctx, 0x80032F40, 5) {
        MATCH_TRY(lw_at(ctx, V0, S5, OBJECT_BOX_ENABLE));
        // Drops bit 0x1 of the enable word and leaves the others. The disarm step at the moment of
        // the hit took bit 0x2, so after this both low bits are clear.
        li(ctx, V1, 0xFFFFFFFE);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 1);
        MATCH_TRY(sw_at(ctx, V0, S5, OBJECT_BOX_ENABLE));
        PSX_GOTO(ctx, 0x8003336C);
    }
    PSX_RESUME(0x80032F54)
    PSX_BLOCK(ctx, 0x80032F54, 5) {
        // Bit 0x4 of the object's first word decides whether it counts as approaching. Without it
        // the count and class are skipped, but the proximity and hit tests below still run.
        MATCH_TRY(lw_at(ctx, V0, S5, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & OBJECT_APPROACHING);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032FD0, 0x80032F68);
    }
    PSX_RESUME(0x80032F68)
    PSX_BLOCK(ctx, 0x80032F68, 15) {
        // The count is a byte, so 255 goes to 0. It is not reset in this routine, so it keeps
        // growing over calls until it is reset elsewhere.
        lb(ctx, V0, S3, RECORD_APPROACHES, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S3, RECORD_APPROACHES);
        MATCH_TRY(lw_at(ctx, V0, S2, OBJECT_X));
        MATCH_TRY(lw_at(ctx, V1, S5, OBJECT_X));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        // Absolute value without a branch: T0 is 0 for a positive difference and all ones for a
        // negative one. For -5 the XOR gives 4, and subtracting -1 gives 5.
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, V0) >> 31));
        li(ctx, V0, reg(ctx, V0) ^ reg(ctx, T0));
        li(ctx, V0, reg(ctx, V0) - reg(ctx, T0));
        li(ctx, V1, FAR_DISTANCE);
        li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 1);
        // T1 is loaded before the branch is taken, so it already holds class 1 when a far object
        // jumps ahead. Nearer objects overwrite it with 2 or 3 on the way down.
        li(ctx, T1, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80032FB8, 0x80032FA4);
    }
    PSX_RESUME(0x80032FA4)
    PSX_BLOCK(ctx, 0x80032FA4, 4) {
        li(ctx, V1, NEAR_DISTANCE);
        li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, T1, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80032FB8, 0x80032FB4);
    }
    PSX_RESUME(0x80032FB4)
    PSX_BLOCK(ctx, 0x80032FB4, 1) {
        li(ctx, T1, 3);
        PSX_GOTO(ctx, 0x80032FB8);
    }
    PSX_RESUME(0x80032FB8)
    PSX_BLOCK(ctx, 0x80032FB8, 5) {
        // Keeps the highest class, which belongs to the nearest approaching object. With 1 stored,
        // a 3 replaces it and a following 2 is ignored. An equal class is not written again.
        lb(ctx, V0, S3, RECORD_APPROACH_CLASS, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) < reg(ctx, T1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032FD0, 0x80032FCC);
    }
    PSX_RESUME(0x80032FCC)
    PSX_BLOCK(ctx, 0x80032FCC, 1) {
        sb_at(ctx, T1, S3, RECORD_APPROACH_CLASS);
        PSX_GOTO(ctx, 0x80032FD0);
    }
    PSX_RESUME(0x80032FD0)
    PSX_BLOCK(ctx, 0x80032FD0, 5) {
        // Once an earlier object of this pass has set bit 0x01, the box scan is skipped and
        // control goes to the hit test. The boxes of such later objects are then not added to
        // RECORD_BOXES_SEEN either.
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 1);
        li(ctx, S7, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033090, 0x80032FE4);
    }
    PSX_RESUME(0x80032FE4)
    PSX_BLOCK(ctx, 0x80032FE4, 5) {
        // The count is read again on each round and compared as signed, so zero or a negative
        // count ends the scan at once.
        MATCH_TRY(lw_at(ctx, V0, S5, OBJECT_BOX_COUNT));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, S7) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 1);
        // V1 gets index * 4 here, and the next block goes on from it. Code put between the two
        // blocks must not touch V1.
        li(ctx, V1, reg(ctx, S7) << 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80033090, 0x80032FF8);
    }
    PSX_RESUME(0x80032FF8)
    PSX_BLOCK(ctx, 0x80032FF8, 8) {
        // Finishes index * 10: for box 2, 8 + 2 = 10, doubled to 20, plus the object and
        // OBJECT_BOXES. The address goes into FP so that it can be passed to the overlap test.
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S7));
        li(ctx, V1, reg(ctx, V1) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S5));
        li(ctx, FP, reg(ctx, V1) + OBJECT_BOXES);
        MATCH_TRY(lh_at(ctx, V0, FP, BOX_KIND, false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033088, 0x80033018);
    }
    PSX_RESUME(0x80033018)
    PSX_BLOCK(ctx, 0x80033018, 7) {
        // Counts the kind-0 boxes that were examined, whether or not they overlap. As the scan
        // stops at the first overlap, boxes after that one are not counted.
        lb(ctx, V0, S3, RECORD_BOXES_SEEN, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S3, RECORD_BOXES_SEEN);
        li(ctx, A0, reg(ctx, S3) + RECORD_BOX);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, FP));
        PSX_CALL(ctx, BOXES_OVERLAP, 0x80033034);
    }
    PSX_RESUME(0x80033034)
    PSX_BLOCK(ctx, 0x80033034, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        // The overlap test has to return exactly 1. Another non-zero value is treated like a miss
        // and moves on to the next box.
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033088, 0x80033040);
    }
    PSX_RESUME(0x80033040)
    PSX_BLOCK(ctx, 0x80033040, 5) {
        // Bit 0x01 is stored only if the record also has bit 0x20. Without bit 0x20 the proximity
        // flag stays clear and the next object in the table is scanned as well. The scan of this
        // object ends here in both cases.
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) & 0x20);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 0x01);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80033058, 0x80033054);
    }
    PSX_RESUME(0x80033054)
    PSX_BLOCK(ctx, 0x80033054, 1) {
        sb_at(ctx, V0, S3, RECORD_FLAG_BYTE);
        PSX_GOTO(ctx, 0x80033058);
    }
    PSX_RESUME(0x80033058)
    PSX_BLOCK(ctx, 0x80033058, 7) {
        // Copies bit 0x20 of the attacking frame's first word into bit 0x08 of the record's flag
        // byte. The flag byte must be loaded again: V0 already has bit 0x01 merged in, even when
        // the store above was skipped.
        MATCH_TRY(lw_at(ctx, V1, S5, OBJECT_FRAME));
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        MATCH_TRY(lw_at(ctx, V1, V1, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 0x20);
        steps(ctx, 1);
        li(ctx, T0, reg(ctx, V0) | 0x08);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8003307C, 0x80033074);
    }
    PSX_RESUME(0x80033074)
    PSX_BLOCK(ctx, 0x80033074, 2) {
        steps(ctx, 1);
        sb_at(ctx, T0, S3, RECORD_FLAG_BYTE);
        PSX_GOTO(ctx, 0x80033090);
    }
    PSX_RESUME(0x8003307C)
    PSX_BLOCK(ctx, 0x8003307C, 3) {
        // The clear is needed as much as the set, because bit 0x08 may still describe the frame of
        // another object that overlapped earlier.
        li(ctx, V0, reg(ctx, V0) & 0xF7);
        steps(ctx, 1);
        sb_at(ctx, V0, S3, RECORD_FLAG_BYTE);
        PSX_GOTO(ctx, 0x80033090);
    }
    PSX_RESUME(0x80033088)
    PSX_BLOCK(ctx, 0x80033088, 2) {
        steps(ctx, 1);
        li(ctx, S7, reg(ctx, S7) + 1);
        PSX_GOTO(ctx, 0x80032FE4);
    }
    PSX_RESUME(0x80033090)
    PSX_BLOCK(ctx, 0x80033090, 5) {
        // Runs whatever the proximity scan found, since being near and being hit are separate
        // results. A zero return means no contact, and the slot is left without any hit marks.
        li(ctx, A0, reg(ctx, S5));
        li(ctx, A1, reg(ctx, S2));
        li(ctx, A2, reg(ctx, SP) + X_WORD);
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, SP) + Y_WORD);
        PSX_CALL_NATIVE(ctx, COLLECT_HITS, 0x800330A4, collect_hits);
    }
    PSX_RESUME(0x800330A4)
    PSX_BLOCK(ctx, 0x800330A4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003336C, 0x800330AC);
    }
    PSX_RESUME(0x800330AC)
    PSX_BLOCK(ctx, 0x800330AC, 1) {
        MATCH_TRY(sw_at(ctx, S2, S6, CONTACT_OTHER));
        PSX_GOTO(ctx, 0x800330B0);
    }
    PSX_RESUME(0x800330B0)
    PSX_BLOCK(ctx, 0x800330B0, 7) {
        // First of three conditions for a guard: the attack's attribute word must share a bit with
        // ENTRY_GUARD. The guard value is loaded as an unsigned halfword, so attribute bits above
        // the low 16 cannot match.
        MATCH_TRY(lw_at(ctx, V0, S5, OBJECT_FRAME));
        MATCH_TRY(lh_at(ctx, V1, S0, ENTRY_GUARD, false));
        MATCH_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003315C, 0x800330CC);
    }
    PSX_RESUME(0x800330CC)
    PSX_BLOCK(ctx, 0x800330CC, 7) {
        // The other two conditions are bit 0x02 or 0x04, and bit 0x20, in the flag byte. Flags
        // 0x24 guard the hit. Flags 0x04 or 0x20 alone do not, and the hit counts as unguarded.
        MATCH_TRY(lw_at(ctx, V0, S0, ENTRY_RECORD));
        steps(ctx, 1);
        lb(ctx, V0, V0, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) & 6);
        steps(ctx, 1);
        // The comparison is saved because V1 is reloaded with the 0x20 test before the branch uses
        // it. The next block reads that new V1.
        const bool none = reg(ctx, V1) == 0;
        li(ctx, V1, reg(ctx, V0) & 0x20);
        PSX_BRANCH(ctx, none, 0x8003315C, 0x800330E8);
    }
    PSX_RESUME(0x800330E8)
    PSX_BLOCK(ctx, 0x800330E8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8003315C, 0x800330F0);
    }
    PSX_RESUME(0x800330F0)
    PSX_BLOCK(ctx, 0x800330F0, 3) {
        // Bit 0x02 tells that a guard is already running. With flags 0x24 the guard frame counter
        // restarts at zero, while with 0x26 it carries on through the new hit.
        li(ctx, V1, reg(ctx, V0) & 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80033100, 0x800330FC);
    }
    PSX_RESUME(0x800330FC)
    PSX_BLOCK(ctx, 0x800330FC, 1) {
        MATCH_TRY(sh_at(ctx, ZERO, S3, RECORD_GUARD_FRAMES));
        PSX_GOTO(ctx, 0x80033100);
    }
    PSX_RESUME(0x80033100)
    PSX_BLOCK(ctx, 0x80033100, 7) {
        // Sets bit 0x02 before the effect is triggered. trigger_hit_effect reads this bit through
        // the hit object's pool index and writes it out as the guard word. The sound call takes
        // the guarding object first and the attacking object second.
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 2);
        sb_at(ctx, V0, S3, RECORD_FLAG_BYTE);
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, GUARD_SOUNDS, 0x8003311C);
    }
    PSX_RESUME(0x8003311C)
    PSX_BLOCK(ctx, 0x8003311C, 4) {
        // The attacker's contact slot records that the blow was guarded. main_object_hits has no
        // such step, because its attacker is a main object and no contact slot is in play there.
        MATCH_TRY(or_half(ctx, S6, CONTACT_OUTCOME, OUTCOME_GUARDED));
        PSX_GOTO(ctx, 0x8003312C);
    }
    PSX_RESUME(0x8003312C)
    PSX_BLOCK(ctx, 0x8003312C, 10) {
        // Picks the pad record of the guarding side and passes the attack's strength byte with it.
        // The unguarded branch makes no such call here and goes through HIT_SOUNDS instead.
        MATCH_TRY(lw_at(ctx, V0, GP, GP_GAME_STATE));
        lb(ctx, V1, S2, OBJECT_POOL_INDEX, false);
        steps(ctx, 2);
        li(ctx, V1, reg(ctx, V1) * PAD_RECORD_SIZE);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, V0) + PAD_RECORDS);
        MATCH_TRY(lw_at(ctx, T0, S5, OBJECT_FRAME));
        steps(ctx, 1);
        lb(ctx, A1, T0, FRAME_STRENGTH, false);
        PSX_CALL(ctx, PAD_VIBRATION, 0x80033154);
    }
    PSX_RESUME(0x80033154)
    PSX_BLOCK(ctx, 0x80033154, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033188);
    }
    PSX_RESUME(0x8003315C)
    PSX_BLOCK(ctx, 0x8003315C, 11) {
        // Drops bit 0x02, so flags 0x26 become 0x24. This ends the running guard: the next guarded
        // hit will zero the frame counter again, and the effect trigger writes 0 as its guard
        // word.
        lb(ctx, V0, S3, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 0xFD);
        sb_at(ctx, V0, S3, RECORD_FLAG_BYTE);
        MATCH_TRY(or_byte(ctx, S0, ENTRY_CONTACT, CONTACT_UNGUARDED));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, HIT_SOUNDS, 0x80033188);
    }
    PSX_RESUME(0x80033188)
    PSX_BLOCK(ctx, 0x80033188, 13) {
        // Guarded and unguarded hits meet here. Both count as a hit, and the absence of
        // CONTACT_UNGUARDED is what marks the guarded one in the entry.
        MATCH_TRY(or_byte(ctx, S0, ENTRY_CONTACT, CONTACT_HIT));
        // Stores the low halves of the contact point. If several objects hit in one pass, the
        // point and ENTRY_HIT_BY come from the last of them, while strength and attribute come
        // from the strongest. These fields need not describe the same object.
        MATCH_TRY(lw_at(ctx, V0, SP, X_WORD));
        MATCH_TRY(sh_at(ctx, V0, S0, ENTRY_CONTACT_X));
        MATCH_TRY(lw_at(ctx, V0, SP, Y_WORD));
        MATCH_TRY(sh_at(ctx, V0, S0, ENTRY_CONTACT_Y));
        MATCH_TRY(sw_at(ctx, S5, S0, ENTRY_HIT_BY));
        // FP no longer serves as the box pointer and now holds the owner index. It has to survive
        // the calls below, where it selects the attacker's record and entry.
        lb(ctx, FP, S5, OBJECT_OWNER, false);
        MATCH_TRY(lw_at(ctx, A0, S5, OBJECT_FRAME));
        steps(ctx, 1);
        // A non-zero result skips the CLEAR_FLAG_40 call and nothing else. The marks below are
        // made in either case.
        li(ctx, A1, 4);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x800331BC);
    }
    PSX_RESUME(0x800331BC)
    PSX_BLOCK(ctx, 0x800331BC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033200, 0x800331C4);
    }
    PSX_RESUME(0x800331C4)
    PSX_BLOCK(ctx, 0x800331C4, 5) {
        li(ctx, V0, hi_part(OBJECTS));
        // The clear is held back while either of the first two pool objects has variant 425.
        // main_object_hits calls SET_FLAG_40 for both side records when an object of that variant
        // hits, and this keeps a table object from calling the opposite routine meanwhile.
        MATCH_TRY(lh_at(ctx, V1, V0, lo_part(OBJECTS + OBJECT_VARIANT), false));
        li(ctx, T0, FREEZE_VARIANT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, T0), 0x80033200, 0x800331D8);
    }
    PSX_RESUME(0x800331D8)
    PSX_BLOCK(ctx, 0x800331D8, 4) {
        // V0 and T0 still hold the high address part and the number 425 from the block before, so
        // those registers must not change between the two tests.
        MATCH_TRY(lh_at(ctx, V1, V0, lo_part(OBJECTS + OBJECT_SIZE + OBJECT_VARIANT), false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, T0), 0x80033200, 0x800331E8);
    }
    PSX_RESUME(0x800331E8)
    PSX_BLOCK(ctx, 0x800331E8, 6) {
        steps(ctx, 3);
        li(ctx, A0, record_of(reg(ctx, FP)));
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_FLAG_40, 0x80033200);
    }
    PSX_RESUME(0x80033200)
    PSX_BLOCK(ctx, 0x80033200, 26) {
        // The contact slot has the bits merged in, but the owner's entry byte gets a plain store
        // of 0x03. Bits that were set there before, such as 0x08 for a clash, are replaced.
        // main_object_hits merges instead.
        MATCH_TRY(or_byte(ctx, S6, CONTACT_FLAGS, CONTACT_ATTACKED));
        steps(ctx, 3);
        li(ctx, V0, entry_of(reg(ctx, FP)));
        li(ctx, V1, CONTACT_ATTACKED);
        sb_at(ctx, V1, V0, ENTRY_CONTACT);
        steps(ctx, 3);
        // T2 keeps the record address because or_half overwrites V0. The attacker's record gets
        // bit 0x0002, the same mark that main_object_hits gives for a hit by a main object.
        li(ctx, T2, record_of(reg(ctx, FP)));
        MATCH_TRY(or_half(ctx, T2, RECORD_LANDED, 0x0002));
        // Done for guarded hits too, so a guarded object loses bit 0x2 just like one that got
        // through.
        MATCH_TRY(disarm(ctx, S5));
        MATCH_TRY(lw_at(ctx, A0, S5, OBJECT_FRAME));
        steps(ctx, 1);
        li(ctx, A1, RANDOM_DIRECTION_CONDITION);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80033268);
    }
    PSX_RESUME(0x80033268)
    PSX_BLOCK(ctx, 0x80033268, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        // A result of 1 takes the direction from the positions. Another result takes the opposite
        // of the object's facing, which suits an object that may already have passed the victim.
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800332B4, 0x80033274);
    }
    PSX_RESUME(0x80033274)
    PSX_BLOCK(ctx, 0x80033274, 6) {
        // If the object's X is below the victim's, the direction is 0x8000, if above, 0x2000. For
        // 0x1000 against 0x3000 that gives 0x8000. Both comparisons are made here: the first goes
        // into a local because T0 is reused for the second, which the next block tests.
        MATCH_TRY(lw_at(ctx, V0, S5, OBJECT_X));
        MATCH_TRY(lw_at(ctx, V1, S2, OBJECT_X));
        steps(ctx, 1);
        li(ctx, T0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 1);
        const bool below = reg(ctx, T0) != 0;
        li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, below, 0x800332A8, 0x8003328C);
    }
    PSX_RESUME(0x8003328C)
    PSX_BLOCK(ctx, 0x8003328C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800332B0, 0x80033294);
    }
    PSX_RESUME(0x80033294)
    PSX_BLOCK(ctx, 0x80033294, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x8003329C);
    }
    PSX_RESUME(0x8003329C)
    PSX_BLOCK(ctx, 0x8003329C, 3) {
        // Reached only when both X values are equal. The lowest bit of the random number decides:
        // 1 gives 0x2000 and 0 gives 0x8000.
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800332B0, 0x800332A8);
    }
    PSX_RESUME(0x800332A8)
    PSX_BLOCK(ctx, 0x800332A8, 2) {
        steps(ctx, 1);
        li(ctx, A1, DIRECTION_FORWARD);
        PSX_GOTO(ctx, 0x800332D0);
    }
    PSX_RESUME(0x800332B0)
    PSX_BLOCK(ctx, 0x800332B0, 1) {
        li(ctx, A1, DIRECTION_BACK);
        PSX_GOTO(ctx, 0x800332D0);
    }
    PSX_RESUME(0x800332B4)
    PSX_BLOCK(ctx, 0x800332B4, 4) {
        // Facing 0x8000 stores 0x2000, and any other value stores 0x8000. The stored direction is
        // thus the reverse of where the object faces.
        MATCH_TRY(lh_at(ctx, V0, S5, OBJECT_FACING, false));
        li(ctx, V1, DIRECTION_FORWARD);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800332CC, 0x800332C4);
    }
    PSX_RESUME(0x800332C4)
    PSX_BLOCK(ctx, 0x800332C4, 2) {
        steps(ctx, 1);
        li(ctx, A1, DIRECTION_BACK);
        PSX_GOTO(ctx, 0x800332D0);
    }
    PSX_RESUME(0x800332CC)
    PSX_BLOCK(ctx, 0x800332CC, 1) {
        li(ctx, A1, DIRECTION_FORWARD);
        PSX_GOTO(ctx, 0x800332D0);
    }
    PSX_RESUME(0x800332D0)
    PSX_BLOCK(ctx, 0x800332D0, 2) {
        steps(ctx, 1);
        // A1 was set on one of the paths above, and each of them must load it before arriving
        // here. The pointer is to the entry's contact byte, not to the start of the entry.
        li(ctx, A0, reg(ctx, S0) + ENTRY_CONTACT);
        PSX_CALL_NATIVE(ctx, STORE_DIRECTION, 0x800332D8, store_direction);
    }
    PSX_RESUME(0x800332D8)
    PSX_BLOCK(ctx, 0x800332D8, 2) {
        steps(ctx, 1);
        // A result of 1 marks the object as spent, so the next pass turns it off at the top of the
        // loop. With another result OUTCOME_SPENT is not set here and the object is tested again,
        // although disarm has already cleared its bit 0x2.
        MATCH_TRY(lw_at(ctx, A0, S5, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_10000_CLEAR, 0x800332E0);
    }
    PSX_RESUME(0x800332E0)
    PSX_BLOCK(ctx, 0x800332E0, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800332FC, 0x800332EC);
    }
    PSX_RESUME(0x800332EC)
    PSX_BLOCK(ctx, 0x800332EC, 4) {
        MATCH_TRY(or_half(ctx, S6, CONTACT_OUTCOME, OUTCOME_SPENT));
        PSX_GOTO(ctx, 0x800332FC);
    }
    PSX_RESUME(0x800332FC)
    PSX_BLOCK(ctx, 0x800332FC, 7) {
        // Keeps the strongest attack of the pass. With 5 stored, a 3 changes nothing, an 8
        // replaces it, and another 5 also replaces it because only a strictly weaker attack is
        // skipped.
        MATCH_TRY(lw_at(ctx, T0, S5, OBJECT_FRAME));
        MATCH_TRY(lh_at(ctx, V1, S0, ENTRY_STRENGTH, true));
        lb(ctx, V0, T0, FRAME_STRENGTH, false);
        steps(ctx, 1);
        li(ctx, V1, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80033324, 0x80033318);
    }
    PSX_RESUME(0x80033318)
    PSX_BLOCK(ctx, 0x80033318, 3) {
        // T0 and V0 come from the comparison block: the frame pointer and its strength byte.
        // Writing both fields in the same branch keeps the attribute in step with the strength.
        MATCH_TRY(lw_at(ctx, V1, T0, 0));
        MATCH_TRY(sh_at(ctx, V0, S0, ENTRY_STRENGTH));
        MATCH_TRY(sw_at(ctx, V1, S0, ENTRY_ATTRIBUTE));
        PSX_GOTO(ctx, 0x80033324);
    }
    PSX_RESUME(0x80033324)
    PSX_BLOCK(ctx, 0x80033324, 10) {
        // Looks at the buttons of the side that was hit. While bit 0x0008 is set the gauge call is
        // left out, for guarded and unguarded hits alike.
        lb(ctx, V0, S2, OBJECT_POOL_INDEX, false);
        steps(ctx, 3);
        li(ctx, V0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, V0));
        MATCH_TRY(lh_at(ctx, V0, V0, INPUT_BUTTONS, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & NO_GAUGE_BUTTON);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033358, 0x8003334C);
    }
    PSX_RESUME(0x8003334C)
    PSX_BLOCK(ctx, 0x8003334C, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, RAISE_GAUGE, 0x80033358);
    }
    PSX_RESUME(0x80033358)
    PSX_BLOCK(ctx, 0x80033358, 5) {
        // Must come after the guard decision, because the trigger reads bit 0x02 of the hit side's
        // flag byte. The point is passed as signed halves in whole units, and the trigger scales
        // it by 256 for the spawner: 100 becomes 25600.
        li(ctx, A0, reg(ctx, S5));
        li(ctx, A1, reg(ctx, S2));
        MATCH_TRY(lh_at(ctx, A2, SP, X_WORD, true));
        steps(ctx, 1);
        MATCH_TRY(lh_at(ctx, A3, SP, Y_WORD, true));
        PSX_CALL_NATIVE(ctx, HIT_EFFECT, 0x8003336C, trigger_hit_effect);
    }
    PSX_RESUME(0x8003336C)
    PSX_BLOCK(ctx, 0x8003336C, 4) {
        // The common end of a slot, also for empty, spent and missing ones. S4 has to count up
        // here and nowhere else, or a skipped slot would be visited twice or not at all.
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < static_cast<int32_t>(TABLE_SLOTS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032F04, 0x8003337C);
    }
    PSX_RESUME(0x8003337C)
    PSX_BLOCK(ctx, 0x8003337C, 12) {
        // The register list and the offset 0x20 must match the save at entry exactly, since RA is
        // restored with them and the return goes through it.
        MATCH_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


// a0 = attacker's entry A, a1 = defender's entry B: box count, then a clash of the two main objects
// (sparks, line sweep, countdown, sound, flash) unless condition 4 vetoes it, else a hit of A's
// kind-0 boxes on B's kind-2 boxes (freeze start for variant 425, guard, marks, direction, effect).
//@psx routine game_match::main_object_hits 0x800334A0:0x4E8
//@psx game 0x800334A0 game_match::main_object_hits
//@psx game-resume 0x80033508 game_match::main_object_hits
//@psx game-resume 0x8003351C game_match::main_object_hits
//@psx game-resume 0x80033530 game_match::main_object_hits
//@psx game-resume 0x80033550 game_match::main_object_hits
//@psx game-resume 0x80033560 game_match::main_object_hits
//@psx game-resume 0x80033568 game_match::main_object_hits
//@psx game-resume 0x8003357C game_match::main_object_hits
//@psx game-resume 0x80033584 game_match::main_object_hits
//@psx game-resume 0x80033594 game_match::main_object_hits
//@psx game-resume 0x800335A0 game_match::main_object_hits
//@psx game-resume 0x800335B0 game_match::main_object_hits
//@psx game-resume 0x800335BC game_match::main_object_hits
//@psx game-resume 0x800335C8 game_match::main_object_hits
//@psx game-resume 0x800335D4 game_match::main_object_hits
//@psx game-resume 0x8003360C game_match::main_object_hits
//@psx game-resume 0x8003363C game_match::main_object_hits
//@psx game-resume 0x80033644 game_match::main_object_hits
//@psx game-resume 0x8003364C game_match::main_object_hits
//@psx game-resume 0x8003367C game_match::main_object_hits
//@psx game-resume 0x80033698 game_match::main_object_hits
//@psx game-resume 0x800336A0 game_match::main_object_hits
//@psx game-resume 0x800336B4 game_match::main_object_hits
//@psx game-resume 0x800336BC game_match::main_object_hits
//@psx game-resume 0x800336CC game_match::main_object_hits
//@psx game-resume 0x800336E0 game_match::main_object_hits
//@psx game-resume 0x800336E8 game_match::main_object_hits
//@psx game-resume 0x800336F0 game_match::main_object_hits
//@psx game-resume 0x800336F8 game_match::main_object_hits
//@psx game-resume 0x80033700 game_match::main_object_hits
//@psx game-resume 0x80033708 game_match::main_object_hits
//@psx game-resume 0x80033714 game_match::main_object_hits
//@psx game-resume 0x80033748 game_match::main_object_hits
//@psx game-resume 0x80033758 game_match::main_object_hits
//@psx game-resume 0x80033768 game_match::main_object_hits
//@psx game-resume 0x80033778 game_match::main_object_hits
//@psx game-resume 0x80033794 game_match::main_object_hits
//@psx game-resume 0x800337B0 game_match::main_object_hits
//@psx game-resume 0x800337B8 game_match::main_object_hits
//@psx game-resume 0x800337C4 game_match::main_object_hits
//@psx game-resume 0x800337C8 game_match::main_object_hits
//@psx game-resume 0x800337E4 game_match::main_object_hits
//@psx game-resume 0x8003380C game_match::main_object_hits
//@psx game-resume 0x80033814 game_match::main_object_hits
//@psx game-resume 0x80033840 game_match::main_object_hits
//@psx game-resume 0x80033878 game_match::main_object_hits
//@psx game-resume 0x80033890 game_match::main_object_hits
//@psx game-resume 0x80033898 game_match::main_object_hits
//@psx game-resume 0x800338A0 game_match::main_object_hits
//@psx game-resume 0x800338AC game_match::main_object_hits
//@psx game-resume 0x800338B4 game_match::main_object_hits
//@psx game-resume 0x800338B8 game_match::main_object_hits
//@psx game-resume 0x800338C0 game_match::main_object_hits
//@psx game-resume 0x800338EC game_match::main_object_hits
void main_object_hits(CPUState* ctx)
{
    // Three steps in order: count A's boxes, try a clash, then try a hit. A clash returns before
    // the hit test. S0 and S1 are entries A and B, S2 and S3 their objects, S4 and S5 their
    // records. S6 is first the box index and later A's hit class.
    PSX_ROUTINE(ctx, 0x800334A0)
    PSX_BLOCK(ctx, 0x800334A0, 26) {
        open_frame(ctx, FRAME);
        MATCH_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        MATCH_TRY(lw_at(ctx, S2, A0, ENTRY_OBJECT));
        MATCH_TRY(lw_at(ctx, S3, A1, ENTRY_OBJECT));
        MATCH_TRY(lw_at(ctx, S4, A0, ENTRY_RECORD));
        MATCH_TRY(lw_at(ctx, S5, A1, ENTRY_RECORD));
        // The record is found through the object's pool index. A value of 1 leaves before anything
        // is counted or marked, so A can neither clash nor hit in this call.
        lb(ctx, V0, S2, OBJECT_POOL_INDEX, false);
        steps(ctx, 3);
        li(ctx, V0, record_of(reg(ctx, V0)));
        lb(ctx, V0, V0, RECORD_NO_MAIN_HITS, false);
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800338EC, 0x80033508);
    }
    PSX_RESUME(0x80033508)
    PSX_BLOCK(ctx, 0x80033508, 5) {
        // Both low enable bits must be set for A's boxes to be counted. If not, only the count is
        // skipped, and the clash and hit tests below still run. Enable word 0x9, left by disarm,
        // fails here because 0x9 & 3 is 1.
        MATCH_TRY(lw_at(ctx, V0, S2, OBJECT_BOX_ENABLE));
        li(ctx, V1, 3);
        li(ctx, V0, reg(ctx, V0) & 3);
        steps(ctx, 1);
        li(ctx, S6, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033568, 0x8003351C);
    }
    PSX_RESUME(0x8003351C)
    PSX_BLOCK(ctx, 0x8003351C, 5) {
        MATCH_TRY(lw_at(ctx, V0, S2, OBJECT_BOX_COUNT));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, S6) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 1);
        // Starts the index * 10 calculation in V1, which the next block completes. The loop bound
        // is signed, so a count of zero skips the loop.
        li(ctx, V1, reg(ctx, S6) << 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80033568, 0x80033530);
    }
    PSX_RESUME(0x80033530)
    PSX_BLOCK(ctx, 0x80033530, 8) {
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S6));
        li(ctx, V1, reg(ctx, V1) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S2));
        li(ctx, V1, reg(ctx, V1) + OBJECT_BOXES);
        MATCH_TRY(lh_at(ctx, V0, V1, BOX_KIND, false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80033560, 0x80033550);
    }
    PSX_RESUME(0x80033550)
    PSX_BLOCK(ctx, 0x80033550, 4) {
        // The count goes to B's record although the boxes are A's: it tells B how many attacking
        // boxes it faces. No overlap is tested here, so kinds 0, 2, 0 add 2. The counter is a byte
        // and wraps after 255.
        lb(ctx, V0, S5, RECORD_BOXES_SEEN, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S5, RECORD_BOXES_SEEN);
        PSX_GOTO(ctx, 0x80033560);
    }
    PSX_RESUME(0x80033560)
    PSX_BLOCK(ctx, 0x80033560, 2) {
        steps(ctx, 1);
        li(ctx, S6, reg(ctx, S6) + 1);
        PSX_GOTO(ctx, 0x8003351C);
    }
    PSX_RESUME(0x80033568)
    PSX_BLOCK(ctx, 0x80033568, 5) {
        // Tries the clash first, so that two attacks meeting each other are settled before either
        // can count as a hit. A zero return goes straight to the hit test.
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, reg(ctx, S3));
        li(ctx, A2, reg(ctx, SP) + X_WORD);
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, SP) + Y_WORD);
        PSX_CALL_NATIVE(ctx, COLLECT_BODIES, 0x8003357C, collect_bodies);
    }
    PSX_RESUME(0x8003357C)
    PSX_BLOCK(ctx, 0x8003357C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800336A0, 0x80033584);
    }
    PSX_RESUME(0x80033584)
    PSX_BLOCK(ctx, 0x80033584, 4) {
        // Each entry is pointed at the other's object before the veto is checked. After a veto
        // these links stay, even if the hit test then finds nothing.
        MATCH_TRY(sw_at(ctx, S3, S0, ENTRY_OTHER));
        MATCH_TRY(sw_at(ctx, S2, S1, ENTRY_OTHER));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S2, OBJECT_FRAME));
        PSX_CALL(ctx, HIT_CLASS, 0x80033594);
    }
    PSX_RESUME(0x80033594)
    PSX_BLOCK(ctx, 0x80033594, 3) {
        // S6 has finished as the box index and now keeps A's class across the following calls. B's
        // class goes into S7 in the same way.
        li(ctx, S6, reg(ctx, V0));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S3, OBJECT_FRAME));
        PSX_CALL(ctx, HIT_CLASS, 0x800335A0);
    }
    PSX_RESUME(0x800335A0)
    PSX_BLOCK(ctx, 0x800335A0, 4) {
        li(ctx, S7, reg(ctx, V0));
        // The veto is checked on A's frame and then on B's. One result of 1 is enough to drop the
        // clash, and the pair goes on to the ordinary hit test.
        MATCH_TRY(lw_at(ctx, A0, S2, OBJECT_FRAME));
        steps(ctx, 1);
        li(ctx, A1, 4);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x800335B0);
    }
    PSX_RESUME(0x800335B0)
    PSX_BLOCK(ctx, 0x800335B0, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800336A0, 0x800335BC);
    }
    PSX_RESUME(0x800335BC)
    PSX_BLOCK(ctx, 0x800335BC, 3) {
        MATCH_TRY(lw_at(ctx, A0, S3, OBJECT_FRAME));
        steps(ctx, 1);
        li(ctx, A1, 4);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x800335C8);
    }
    PSX_RESUME(0x800335C8)
    PSX_BLOCK(ctx, 0x800335C8, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800336A0, 0x800335D4);
    }
    PSX_RESUME(0x800335D4)
    PSX_BLOCK(ctx, 0x800335D4, 14) {
        // Clears bit 0x1 on both objects, so neither side comes out of the clash with both low
        // enable bits set. Unlike disarm, it keeps bit 0x2 and does not set 0x8. The mask in V1
        // serves both updates.
        MATCH_TRY(lw_at(ctx, V0, S2, OBJECT_BOX_ENABLE));
        li(ctx, V1, 0xFFFFFFFE);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        MATCH_TRY(sw_at(ctx, V0, S2, OBJECT_BOX_ENABLE));
        MATCH_TRY(lw_at(ctx, V0, S3, OBJECT_BOX_ENABLE));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        MATCH_TRY(sw_at(ctx, V0, S3, OBJECT_BOX_ENABLE));
        // The first argument is the sum of both classes plus one: classes 1 and 2 give 4, and two
        // zeros give 1. The contact point is in whole units and is shifted by 8 to the finer
        // scale, so x = 100 becomes 25600.
        li(ctx, A0, reg(ctx, S6) + reg(ctx, S7));
        li(ctx, A0, reg(ctx, A0) + 1);
        MATCH_TRY(lw_at(ctx, A1, SP, X_WORD));
        MATCH_TRY(lw_at(ctx, A2, SP, Y_WORD));
        li(ctx, A1, reg(ctx, A1) << 8);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, A2) << 8);
        PSX_CALL(ctx, SPARKS, 0x8003360C);
    }
    PSX_RESUME(0x8003360C)
    PSX_BLOCK(ctx, 0x8003360C, 12) {
        // The line sweep takes the point relative to the two words of the view record. The shift
        // by 8 must come before the subtraction, because those words are subtracted at the finer
        // scale.
        li(ctx, T0, hi_part(VIEW_RECORD));
        li(ctx, T0, VIEW_RECORD);
        MATCH_TRY(lw_at(ctx, V0, T0, 0));
        MATCH_TRY(lw_at(ctx, V1, T0, 4));
        MATCH_TRY(lw_at(ctx, A0, SP, X_WORD));
        MATCH_TRY(lw_at(ctx, A1, SP, Y_WORD));
        li(ctx, A0, reg(ctx, A0) << 8);
        li(ctx, A1, reg(ctx, A1) << 8);
        li(ctx, A0, reg(ctx, A0) - reg(ctx, V0));
        li(ctx, A1, reg(ctx, A1) - reg(ctx, V1));
        steps(ctx, 1);
        li(ctx, A2, LINE_SWEEP_SPEED);
        PSX_CALL(ctx, LINE_SWEEP, 0x8003363C);
    }
    PSX_RESUME(0x8003363C)
    PSX_BLOCK(ctx, 0x8003363C, 2) {
        steps(ctx, 1);
        // The countdown depends on A's class alone. B's class counts only towards the spark
        // argument above.
        li(ctx, A0, reg(ctx, S6));
        PSX_CALL(ctx, SET_COUNTDOWN, 0x80033644);
    }
    PSX_RESUME(0x80033644)
    PSX_BLOCK(ctx, 0x80033644, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RECORD_CLASH, 0x8003364C);
    }
    PSX_RESUME(0x8003364C)
    PSX_BLOCK(ctx, 0x8003364C, 12) {
        // Merged with or_byte, so earlier bits stay. Both sides get the same 0x08 and neither gets
        // CONTACT_HIT, which is how a clash differs from a hit in the entries.
        MATCH_TRY(or_byte(ctx, S0, ENTRY_CONTACT, CONTACT_CLASH));
        MATCH_TRY(or_byte(ctx, S1, ENTRY_CONTACT, CONTACT_CLASH));
        li(ctx, A0, 3);
        li(ctx, A1, 2);
        steps(ctx, 1);
        li(ctx, A2, CLASH_SOUND);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003367C);
    }
    PSX_RESUME(0x8003367C)
    PSX_BLOCK(ctx, 0x8003367C, 7) {
        // The first four arguments travel in A0 to A3, and the fifth belongs at SP + 0x10. It is
        // stored before the call, below the contact point words, which it leaves intact.
        li(ctx, V0, 255);
        MATCH_TRY(sw_at(ctx, V0, SP, 0x10));
        li(ctx, A0, 2);
        li(ctx, A1, 2);
        li(ctx, A2, 255);
        steps(ctx, 1);
        li(ctx, A3, 255);
        PSX_CALL(ctx, SCREEN_TINT, 0x80033698);
    }
    PSX_RESUME(0x80033698)
    PSX_BLOCK(ctx, 0x80033698, 2) {
        steps(ctx, 2);
        // Leaves without the hit test. A clash therefore records no hit direction, strength,
        // attribute or ENTRY_HIT_BY for B.
        PSX_GOTO(ctx, 0x800338EC);
    }
    PSX_RESUME(0x800336A0)
    PSX_BLOCK(ctx, 0x800336A0, 5) {
        // Reuses the same two stack words for the contact point. Later steps read them only after
        // a non-zero return, and a zero return ends the routine with no hit marks.
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, reg(ctx, S3));
        li(ctx, A2, reg(ctx, SP) + X_WORD);
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, SP) + Y_WORD);
        PSX_CALL_NATIVE(ctx, COLLECT_HITS, 0x800336B4, collect_hits);
    }
    PSX_RESUME(0x800336B4)
    PSX_BLOCK(ctx, 0x800336B4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800338EC, 0x800336BC);
    }
    PSX_RESUME(0x800336BC)
    PSX_BLOCK(ctx, 0x800336BC, 4) {
        // Only an attacker of variant 425 goes through the list of exceptions. Other attackers
        // jump straight to marking the hit.
        MATCH_TRY(lh_at(ctx, V0, S2, OBJECT_VARIANT, false));
        li(ctx, V1, FREEZE_VARIANT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033714, 0x800336CC);
    }
    PSX_RESUME(0x800336CC)
    PSX_BLOCK(ctx, 0x800336CC, 5) {
        // B's variant stays in V0 through the chain of tests against 450, 460, 470, 490, 500 and
        // 240. A match skips START_FREEZE but not the hit. Each block loads the number for the
        // next one into V1, so the result is saved in a local first.
        MATCH_TRY(lh_at(ctx, V0, S3, OBJECT_VARIANT, false));
        steps(ctx, 1);
        li(ctx, V1, 450);
        steps(ctx, 1);
        const bool held = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, V1, 460);
        PSX_BRANCH(ctx, held, 0x80033714, 0x800336E0);
    }
    PSX_RESUME(0x800336E0)
    PSX_BLOCK(ctx, 0x800336E0, 2) {
        const bool held = reg(ctx, V0) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V1, 470);
        PSX_BRANCH(ctx, held, 0x80033714, 0x800336E8);
    }
    PSX_RESUME(0x800336E8)
    PSX_BLOCK(ctx, 0x800336E8, 2) {
        const bool held = reg(ctx, V0) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V1, 490);
        PSX_BRANCH(ctx, held, 0x80033714, 0x800336F0);
    }
    PSX_RESUME(0x800336F0)
    PSX_BLOCK(ctx, 0x800336F0, 2) {
        const bool held = reg(ctx, V0) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V1, 500);
        PSX_BRANCH(ctx, held, 0x80033714, 0x800336F8);
    }
    PSX_RESUME(0x800336F8)
    PSX_BLOCK(ctx, 0x800336F8, 2) {
        const bool held = reg(ctx, V0) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V1, 240);
        PSX_BRANCH(ctx, held, 0x80033714, 0x80033700);
    }
    PSX_RESUME(0x80033700)
    PSX_BLOCK(ctx, 0x80033700, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80033714, 0x80033708);
    }
    PSX_RESUME(0x80033708)
    PSX_BLOCK(ctx, 0x80033708, 3) {
        // The call gets the attacker's pool index, not its object pointer, and is made before the
        // contact and landed marks are set.
        lb(ctx, A0, S2, OBJECT_POOL_INDEX, false);
        steps(ctx, 2);
        PSX_CALL(ctx, START_FREEZE, 0x80033714);
    }
    PSX_RESUME(0x80033714)
    PSX_BLOCK(ctx, 0x80033714, 13) {
        // These marks on A are made before the guard test, so they mean that the attack made
        // contact and not that it got through.
        MATCH_TRY(sw_at(ctx, S3, S0, ENTRY_OTHER));
        MATCH_TRY(or_byte(ctx, S0, ENTRY_CONTACT, CONTACT_ATTACKED));
        MATCH_TRY(or_half(ctx, S4, RECORD_LANDED, 0x0002));
        // The variant is tested a second time on purpose: the flag calls and the clearing of codes
        // also happen for those victims whose variant kept START_FREEZE from being called.
        MATCH_TRY(lh_at(ctx, V0, S2, OBJECT_VARIANT, false));
        li(ctx, V1, FREEZE_VARIANT);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033778, 0x80033748);
    }
    PSX_RESUME(0x80033748)
    PSX_BLOCK(ctx, 0x80033748, 4) {
        // Takes the first side record and then the second by fixed address, so both sides are
        // covered whichever of them is the attacker.
        li(ctx, A0, hi_part(SIDE_RECORDS));
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORDS);
        steps(ctx, 1);
        PSX_CALL(ctx, SET_FLAG_40, 0x80033758);
    }
    PSX_RESUME(0x80033758)
    PSX_BLOCK(ctx, 0x80033758, 4) {
        li(ctx, A0, hi_part(SIDE_RECORDS + SIDE_RECORD_SIZE));
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORDS + SIDE_RECORD_SIZE);
        steps(ctx, 1);
        PSX_CALL(ctx, SET_FLAG_40, 0x80033768);
    }
    PSX_RESUME(0x80033768)
    PSX_BLOCK(ctx, 0x80033768, 4) {
        // Clears the current and the last code of both sides together. Clearing just one of the
        // pair would leave the other holding a value from before the hit.
        MATCH_TRY(sw_at(ctx, ZERO, S0, ENTRY_LAST_CODE));
        MATCH_TRY(sw_at(ctx, ZERO, S0, ENTRY_CODE));
        MATCH_TRY(sw_at(ctx, ZERO, S1, ENTRY_LAST_CODE));
        MATCH_TRY(sw_at(ctx, ZERO, S1, ENTRY_CODE));
        PSX_GOTO(ctx, 0x80033778);
    }
    PSX_RESUME(0x80033778)
    PSX_BLOCK(ctx, 0x80033778, 7) {
        // The same three-part guard test as in table_object_hits, with A's frame against B's
        // entry. A change to the guard rule has to be made in both routines.
        MATCH_TRY(lw_at(ctx, V0, S2, OBJECT_FRAME));
        MATCH_TRY(lh_at(ctx, V1, S1, ENTRY_GUARD, false));
        MATCH_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80033814, 0x80033794);
    }
    PSX_RESUME(0x80033794)
    PSX_BLOCK(ctx, 0x80033794, 7) {
        MATCH_TRY(lw_at(ctx, V0, S1, ENTRY_RECORD));
        steps(ctx, 1);
        lb(ctx, V0, V0, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) & 6);
        steps(ctx, 1);
        // Saved in a local because V1 takes the 0x20 test before the branch. V0 keeps the whole
        // flag byte for the check of bit 0x02 further down.
        const bool none = reg(ctx, V1) == 0;
        li(ctx, V1, reg(ctx, V0) & 0x20);
        PSX_BRANCH(ctx, none, 0x80033814, 0x800337B0);
    }
    PSX_RESUME(0x800337B0)
    PSX_BLOCK(ctx, 0x800337B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80033814, 0x800337B8);
    }
    PSX_RESUME(0x800337B8)
    PSX_BLOCK(ctx, 0x800337B8, 3) {
        li(ctx, V1, reg(ctx, V0) & 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800337C8, 0x800337C4);
    }
    PSX_RESUME(0x800337C4)
    PSX_BLOCK(ctx, 0x800337C4, 1) {
        // Restarts B's guard frame counter, and only when bit 0x02 was not yet set, so a guard
        // kept up over several hits is counted as one.
        MATCH_TRY(sh_at(ctx, ZERO, S5, RECORD_GUARD_FRAMES));
        PSX_GOTO(ctx, 0x800337C8);
    }
    PSX_RESUME(0x800337C8)
    PSX_BLOCK(ctx, 0x800337C8, 7) {
        // Loads the byte again and sets bit 0x02 in B's record. The effect trigger at the end
        // depends on it. The object that guards is the first argument of the sound call.
        lb(ctx, V0, S5, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 2);
        sb_at(ctx, V0, S5, RECORD_FLAG_BYTE);
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, GUARD_SOUNDS, 0x800337E4);
    }
    PSX_RESUME(0x800337E4)
    PSX_BLOCK(ctx, 0x800337E4, 10) {
        // B's pool index selects the pad record and A's frame gives the strength. For index 1 the
        // record is at the state pointer plus 0x24 + 0x34.
        MATCH_TRY(lw_at(ctx, V0, GP, GP_GAME_STATE));
        lb(ctx, V1, S3, OBJECT_POOL_INDEX, false);
        steps(ctx, 2);
        li(ctx, V1, reg(ctx, V1) * PAD_RECORD_SIZE);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, V0) + PAD_RECORDS);
        MATCH_TRY(lw_at(ctx, T0, S2, OBJECT_FRAME));
        steps(ctx, 1);
        lb(ctx, A1, T0, FRAME_STRENGTH, false);
        PSX_CALL(ctx, PAD_VIBRATION, 0x8003380C);
    }
    PSX_RESUME(0x8003380C)
    PSX_BLOCK(ctx, 0x8003380C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033840);
    }
    PSX_RESUME(0x80033814)
    PSX_BLOCK(ctx, 0x80033814, 11) {
        // Bit 0x02 goes off, so B's next guarded hit starts a new count. CONTACT_UNGUARDED is what
        // later tells this hit from a guarded one, since both receive CONTACT_HIT below.
        lb(ctx, V0, S5, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 0xFD);
        sb_at(ctx, V0, S5, RECORD_FLAG_BYTE);
        MATCH_TRY(or_byte(ctx, S1, ENTRY_CONTACT, CONTACT_UNGUARDED));
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, HIT_SOUNDS, 0x80033840);
    }
    PSX_RESUME(0x80033840)
    PSX_BLOCK(ctx, 0x80033840, 14) {
        MATCH_TRY(or_byte(ctx, S1, ENTRY_CONTACT, CONTACT_HIT));
        MATCH_TRY(lw_at(ctx, V0, SP, X_WORD));
        MATCH_TRY(sh_at(ctx, V0, S1, ENTRY_CONTACT_X));
        MATCH_TRY(lw_at(ctx, V0, SP, Y_WORD));
        MATCH_TRY(sh_at(ctx, V0, S1, ENTRY_CONTACT_Y));
        // ENTRY_HIT_BY receives A's object here, and in table_object_hits a table object, so a
        // reader of the field must be ready for either kind.
        MATCH_TRY(sw_at(ctx, S2, S1, ENTRY_HIT_BY));
        // Takes bit 0x2 from A after any hit, guarded or not. A further call then no longer counts
        // A's boxes until that bit is set again.
        MATCH_TRY(disarm(ctx, S2));
        PSX_GOTO(ctx, 0x80033878);
    }
    PSX_RESUME(0x80033878)
    PSX_BLOCK(ctx, 0x80033878, 6) {
        // The direction comes from the positions alone, without the facing rule that table objects
        // have. With A at 0x3000 and B at 0x1000 neither "below" test holds, the second comparison
        // in T0 is true, and B gets 0x2000.
        MATCH_TRY(lw_at(ctx, V0, S2, OBJECT_X));
        MATCH_TRY(lw_at(ctx, V1, S3, OBJECT_X));
        steps(ctx, 1);
        li(ctx, T0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 1);
        const bool below = reg(ctx, T0) != 0;
        li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, below, 0x800338AC, 0x80033890);
    }
    PSX_RESUME(0x80033890)
    PSX_BLOCK(ctx, 0x80033890, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800338B4, 0x80033898);
    }
    PSX_RESUME(0x80033898)
    PSX_BLOCK(ctx, 0x80033898, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x800338A0);
    }
    PSX_RESUME(0x800338A0)
    PSX_BLOCK(ctx, 0x800338A0, 3) {
        // Breaks the tie when both objects have the same X, with the same meaning as in
        // table_object_hits: an odd number gives 0x2000 and an even one 0x8000.
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800338B4, 0x800338AC);
    }
    PSX_RESUME(0x800338AC)
    PSX_BLOCK(ctx, 0x800338AC, 2) {
        steps(ctx, 1);
        li(ctx, A1, DIRECTION_FORWARD);
        PSX_GOTO(ctx, 0x800338B8);
    }
    PSX_RESUME(0x800338B4)
    PSX_BLOCK(ctx, 0x800338B4, 1) {
        li(ctx, A1, DIRECTION_BACK);
        PSX_GOTO(ctx, 0x800338B8);
    }
    PSX_RESUME(0x800338B8)
    PSX_BLOCK(ctx, 0x800338B8, 2) {
        steps(ctx, 1);
        // Both direction paths arrive with A1 loaded. B's entry is the one written, because the
        // direction belongs to the side that was hit.
        li(ctx, A0, reg(ctx, S1) + ENTRY_CONTACT);
        PSX_CALL_NATIVE(ctx, STORE_DIRECTION, 0x800338C0, store_direction);
    }
    PSX_RESUME(0x800338C0)
    PSX_BLOCK(ctx, 0x800338C0, 11) {
        // Strength and attribute are written without a comparison, so this hit replaces a stronger
        // one already in the entry. A table_object_hits call that follows would compare its
        // objects with the value left here.
        MATCH_TRY(lw_at(ctx, V0, S2, OBJECT_FRAME));
        steps(ctx, 1);
        // The attribute word must be read first, because the next load replaces the frame pointer
        // in V0 with the strength byte.
        MATCH_TRY(lw_at(ctx, V1, V0, 0));
        lb(ctx, V0, V0, FRAME_STRENGTH, false);
        MATCH_TRY(sw_at(ctx, V1, S1, ENTRY_ATTRIBUTE));
        MATCH_TRY(sh_at(ctx, V0, S1, ENTRY_STRENGTH));
        // Comes last, when bit 0x02 of B's record is final. The attacker is the first argument:
        // the trigger classifies its frame, and takes the guard state from the second.
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, reg(ctx, S3));
        MATCH_TRY(lh_at(ctx, A2, SP, X_WORD, true));
        steps(ctx, 1);
        MATCH_TRY(lh_at(ctx, A3, SP, Y_WORD, true));
        PSX_CALL_NATIVE(ctx, HIT_EFFECT, 0x800338EC, trigger_hit_effect);
    }
    PSX_RESUME(0x800338EC)
    PSX_BLOCK(ctx, 0x800338EC, 12) {
        // The single exit for a blocked attacker, a clash, a miss and a completed hit. Every path
        // must come through here so that the saved registers and the stack pointer are restored.
        MATCH_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
