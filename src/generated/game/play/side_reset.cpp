// Side reset before play: the side's input record cleared, its SideEntry flags at their start
// values, its object restarted on a script of its character at the side's start position, the
// gauge full and the record's in-play fields cleared; the character binding is kept.
// Estimate: no instruction counts are given for these routines; each block's instructions are
// written out one by one (loads, stores and plain steps) as the layout chosen here.
#include "pause_side.h"

namespace game_pause_side {

using namespace rk;

namespace {

// Returns one side to its start state between rounds of use, as a guest routine replayed block by
// block on the emulated registers and memory. The argument picks the object, the object's byte
// +0x58 picks the SideRecord, and both addresses stay in saved registers across the helper calls.
// Control runs from input and flag clears to the script lookup, then placement by side, then
// record clears, then the script run, and last the input flags. It relies on side set-up having
// stored the character number at object +0x5C, since the script list and a table value are looked
// up from it.
constexpr uint32_t RESET_FRAME = 0x28;
// Written as a half to SideRecord +0, so 188 is the value the side restarts with.
constexpr uint32_t FULL_GAUGE = 0xBC;

} // namespace

// a0 = side (the object's pool index), a1 = half for object +0x46, a2 = script number. s4 = a0,
// s1 = a1 (later the InputRecord), s0 = a2, s2 = the object, s3 = its SideRecord.
//@psx routine game_pause_side::reset_side 0x80013D70:0x308
//@psx game 0x80013D70 game_pause_side::reset_side
//@psx game-resume 0x80013E04 game_pause_side::reset_side
//@psx game-resume 0x80013E10 game_pause_side::reset_side
//@psx game-resume 0x80013E1C game_pause_side::reset_side
//@psx game-resume 0x80013E28 game_pause_side::reset_side
//@psx game-resume 0x80013E34 game_pause_side::reset_side
//@psx game-resume 0x80013E40 game_pause_side::reset_side
//@psx game-resume 0x80013E48 game_pause_side::reset_side
//@psx game-resume 0x80013E5C game_pause_side::reset_side
//@psx game-resume 0x80013F6C game_pause_side::reset_side
//@psx game-resume 0x80013F74 game_pause_side::reset_side
//@psx game-resume 0x80013FC0 game_pause_side::reset_side
//@psx game-resume 0x80013FC8 game_pause_side::reset_side
//@psx game-resume 0x80013FD0 game_pause_side::reset_side
//@psx game-resume 0x80013FDC game_pause_side::reset_side
//@psx game-resume 0x80013FF0 game_pause_side::reset_side
//@psx game-resume 0x80014018 game_pause_side::reset_side
//@psx game-resume 0x8001404C game_pause_side::reset_side
//@psx game-resume 0x80014058 game_pause_side::reset_side
void reset_side(CPUState* ctx)
{
    // Values that must outlive a guest call are held in ctx registers or guest memory, not in C++
    // locals, because execution comes back in at a PSX_RESUME label.
    PSX_ROUTINE(ctx, RESET_SIDE)
    PSX_BLOCK(ctx, 0x80013D70, 37) {
        open_frame(ctx, RESET_FRAME);
        // Six registers of 4 bytes from offset 0x10 end exactly at 0x28, the frame size, so saving
        // one more register needs a larger frame. Half, word and register-block accesses are
        // wrapped in PAUSE_SIDE_TRY while byte accesses are not; on MIPS only the wider ones have
        // an alignment rule.
        PAUSE_SIDE_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S4, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S0, reg(ctx, A2));
        // Object address by shifts: (a0 * 64 - a0) * 4 = a0 * 252, so side 1 lies 0xFC bytes past
        // OBJECTS.
        li(ctx, V0, reg(ctx, A0) << 6);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A0));
        li(ctx, V0, reg(ctx, V0) << 2);
        la(ctx, V1, OBJECTS);
        li(ctx, S2, reg(ctx, V0) + reg(ctx, V1));
        // The record index comes from the object's own byte, not from a0, so this byte must be
        // valid before the reset is called.
        lbu_at(ctx, V0, S2, 0x58);
        steps(ctx, 1);
        // Multiplies the side byte by 720, the SideRecord stride: for 1 the steps give 4, 5, 40,
        // 45 and 720.
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V0, reg(ctx, V1) << 3);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 4);
        la(ctx, V1, SIDE_RECORDS);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        side_input_record(ctx, A0, S2);
        steps(ctx, 1);
        PSX_CALL(ctx, CLEAR_INPUT, 0x80013E04);
    }
    PSX_RESUME(0x80013E04)
    PSX_BLOCK(ctx, 0x80013E04, 3) {
        // a0 is reloaded before each flag call because the calling convention lets the callee
        // overwrite it, while s2 is preserved.
        lbu_at(ctx, A0, S2, 0x58);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, ENTRY_FLAG_3A, 0x80013E10);
    }
    PSX_RESUME(0x80013E10)
    PSX_BLOCK(ctx, 0x80013E10, 3) {
        lbu_at(ctx, A0, S2, 0x58);
        steps(ctx, 1);
        // a1 is the value handed to the flag routine. The start pattern over the four calls is 0,
        // 1, 0, 1.
        li(ctx, A1, 1);
        PSX_CALL(ctx, ENTRY_FLAG_BIT0, 0x80013E1C);
    }
    PSX_RESUME(0x80013E1C)
    PSX_BLOCK(ctx, 0x80013E1C, 3) {
        lbu_at(ctx, A0, S2, 0x58);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, ENTRY_FLAG_BIT2, 0x80013E28);
    }
    PSX_RESUME(0x80013E28)
    PSX_BLOCK(ctx, 0x80013E28, 3) {
        lbu_at(ctx, A0, S2, 0x58);
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, ENTRY_FLAG_BIT3, 0x80013E34);
    }
    PSX_RESUME(0x80013E34)
    PSX_BLOCK(ctx, 0x80013E34, 3) {
        lbu_at(ctx, A0, S2, 0x58);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, CLEAR_SIDE_BYTE, 0x80013E40);
    }
    PSX_RESUME(0x80013E40)
    PSX_BLOCK(ctx, 0x80013E40, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, CLEAR_SEQUENCE_BYTES, 0x80013E48);
    }
    PSX_RESUME(0x80013E48)
    PSX_BLOCK(ctx, 0x80013E48, 5) {
        lbu_at(ctx, V0, S2, 0x58);
        // The character number left by set-up becomes the argument of KEY_INDEX, whose result
        // selects the script list in the next block.
        PAUSE_SIDE_TRY(lhu_at(ctx, A0, S2, 0x5C));
        sb_at(ctx, V0, S2, 4);
        steps(ctx, 1);
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S2, 6));
        PSX_CALL(ctx, KEY_INDEX, 0x80013E5C);
    }
    PSX_RESUME(0x80013E5C)
    PSX_BLOCK(ctx, 0x80013E5C, 19) {
        li(ctx, V1, 0xFF);
        sb_at(ctx, V1, S2, 0x61);
        PAUSE_SIDE_TRY(sh_at(ctx, S0, S2, 0x44));
        PAUSE_SIDE_TRY(sh_at(ctx, S1, S2, 0x46));
        // Two-level lookup: v0 * 4 picks a list pointer from KEYED_LISTS, then s0 * 4 picks the
        // script in that list. Script number 3 reads the word at list + 12. Neither index is
        // range-checked here, so the caller must pass a script number that the character's list
        // holds.
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V1, hi_part(KEYED_LISTS));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        PAUSE_SIDE_TRY(lw_at(ctx, V1, V1, lo_part(KEYED_LISTS)));
        li(ctx, V0, reg(ctx, S0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        PAUSE_SIDE_TRY(lw_at(ctx, V1, V1, 0));
        li(ctx, V0, 1);
        sb_at(ctx, V0, S2, 0x4A);
        sb_at(ctx, ZERO, S2, 0x66);
        li(ctx, V0, START_Y);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x14));
        // The script's base address goes to +0x3C and base + 8 to +0x34, so both must be rewritten
        // together when the script changes.
        PAUSE_SIDE_TRY(sw_at(ctx, V1, S2, 0x3C));
        li(ctx, V1, reg(ctx, V1) + 8);
        PAUSE_SIDE_TRY(sw_at(ctx, V1, S2, 0x34));
        PSX_GOTO(ctx, 0x80013EA8);
    }
    PSX_RESUME(0x80013EA8)
    PSX_BLOCK(ctx, 0x80013EA8, 4) {
        lbu_at(ctx, V0, S2, 0x58);
        // v1 = 1 is prepared here for the comparison in the next block. Side byte 0 goes to
        // 0x80013EE8, 1 falls through to 0x80013EC0, and any other value skips placement and keeps
        // the old x, facing and +0x18 word.
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80013EE8, 0x80013EB8);
    }
    PSX_RESUME(0x80013EB8)
    PSX_BLOCK(ctx, 0x80013EB8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80013F0C, 0x80013EC0);
    }
    PSX_RESUME(0x80013EC0)
    PSX_BLOCK(ctx, 0x80013EC0, 10) {
        li(ctx, V0, FACING_1);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 8));
        // The facing is held in both the object and the record, and the two copies are set to the
        // same value.
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 0x138));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S2, 0xA));
        // Upper half first, then the full constant, as a two-instruction load; the first value is
        // overwritten at once but counts as one of the block's 10 instructions.
        li(ctx, V0, START_X_1 & 0xFFFF0000);
        li(ctx, V0, START_X_1);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x10));
        li(ctx, V0, WORD_18_1);
        steps(ctx, 1);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x18));
        PSX_GOTO(ctx, 0x80013F0C);
    }
    PSX_RESUME(0x80013EE8)
    PSX_BLOCK(ctx, 0x80013EE8, 9) {
        li(ctx, V0, FACING_0);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 8));
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 0x138));
        li(ctx, V0, START_X_0);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x10));
        li(ctx, V0, 1);
        // Object +0xA is the opposite of the side byte here: 1 for side 0, and 0 for side 1.
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 0xA));
        li(ctx, V0, WORD_18_0);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x18));
        PSX_GOTO(ctx, 0x80013F0C);
    }
    PSX_RESUME(0x80013F0C)
    PSX_BLOCK(ctx, 0x80013F0C, 4) {
        PAUSE_SIDE_TRY(lhu_at(ctx, V1, S2, 0x5C));
        // v0 = 1 is the default for record +0x2C5 and survives both branches. Character 0 and
        // NO_FLAG_2C5_CHARACTER pass through 0x80013F24, which turns it to 0; other characters
        // jump straight to the store.
        li(ctx, V0, 1);
        steps(ctx, 1);
        li(ctx, A0, NO_FLAG_2C5_CHARACTER);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80013F24, 0x80013F1C);
    }
    PSX_RESUME(0x80013F1C)
    PSX_BLOCK(ctx, 0x80013F1C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x80013F28, 0x80013F24);
    }
    PSX_RESUME(0x80013F24)
    PSX_BLOCK(ctx, 0x80013F24, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80013F28);
    }
    PSX_RESUME(0x80013F28)
    PSX_BLOCK(ctx, 0x80013F28, 17) {
        sb_at(ctx, V0, S3, 0x2C5);
        li(ctx, V0, SCALE_ONE);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 0x1E));
        li(ctx, V0, 1);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0xD0));
        li(ctx, V0, UNTINTED);
        sb_at(ctx, V0, S2, 0x5E);
        sb_at(ctx, V0, S2, 0x5F);
        sb_at(ctx, V0, S2, 0x60);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 0xE0));
        sb_at(ctx, ZERO, S2, 0x65);
        PAUSE_SIDE_TRY(lw_at(ctx, V0, S2, 0x6C));
        steps(ctx, 1);
        // Sets the low three bits and leaves the rest of the word as it was, for example 0x40
        // becomes 0x47.
        li(ctx, V0, reg(ctx, V0) | 7);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x6C));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, CLEAR_FLAG_0010, 0x80013F6C);
    }
    PSX_RESUME(0x80013F6C)
    PSX_BLOCK(ctx, 0x80013F6C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, START_FLAGS, 0x80013F74);
    }
    PSX_RESUME(0x80013F74)
    PSX_BLOCK(ctx, 0x80013F74, 19) {
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x114));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S3, 0x20));
        li(ctx, V0, FULL_GAUGE);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 0));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S3, 0x2C));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S3, 0x28));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S3, 0x2A));
        sb_at(ctx, ZERO, S3, 0x22);
        sb_at(ctx, ZERO, S3, 0x10);
        sb_at(ctx, ZERO, S3, 0x2B8);
        sb_at(ctx, ZERO, S3, 0x14F);
        sb_at(ctx, ZERO, S3, 0x113);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x7C));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x80));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x84));
        // The side byte for CLEAR_SIDE_WORDS is loaded early; the lines after it may use v0 but
        // must leave a0 alone until the call.
        lbu_at(ctx, A0, S2, 0x58);
        li(ctx, V0, 1);
        steps(ctx, 1);
        sb_at(ctx, V0, S3, 0x2BF);
        PSX_CALL(ctx, CLEAR_SIDE_WORDS, 0x80013FC0);
    }
    PSX_RESUME(0x80013FC0)
    PSX_BLOCK(ctx, 0x80013FC0, 2) {
        steps(ctx, 1);
        // Second call on the same record, after the in-play fields have been cleared and before
        // the script runs.
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, CLEAR_SEQUENCE_BYTES, 0x80013FC8);
    }
    PSX_RESUME(0x80013FC8)
    PSX_BLOCK(ctx, 0x80013FC8, 2) {
        steps(ctx, 1);
        // Must come after the stores to +0x34 and +0x3C and after the placement, so that the
        // script starts from the new pointers and position rather than those of the previous run.
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, RUN_SCRIPT, 0x80013FD0);
    }
    PSX_RESUME(0x80013FD0)
    PSX_BLOCK(ctx, 0x80013FD0, 3) {
        lbu_at(ctx, A0, S2, 0x58);
        steps(ctx, 1);
        steps(ctx, 1);
        PSX_CALL(ctx, CLEAR_SIDE_12D, 0x80013FDC);
    }
    PSX_RESUME(0x80013FDC)
    PSX_BLOCK(ctx, 0x80013FDC, 5) {
        // One loaded value serves both byte stores, at +0x12A here and at +0x2BD just before the
        // call; the load of a0 between them does not touch v0.
        li(ctx, V0, 1);
        sb_at(ctx, V0, S3, 0x12A);
        PAUSE_SIDE_TRY(lh_at(ctx, A0, S2, 0x5C));
        steps(ctx, 1);
        sb_at(ctx, V0, S3, 0x2BD);
        PSX_CALL(ctx, ROW_21_GETTER, 0x80013FF0);
    }
    PSX_RESUME(0x80013FF0)
    PSX_BLOCK(ctx, 0x80013FF0, 10) {
        // Keeps only the low byte of the getter's result before storing it as a half, so 0x1FF
        // would be stored as 0x00FF. Set-up fills the same field from its value 21.
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 0x2E));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x48));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x4C));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S3, 0x110));
        sb_at(ctx, ZERO, S3, 0xED);
        sb_at(ctx, ZERO, S3, 0xFA);
        sb_at(ctx, ZERO, S3, 0xFB);
        steps(ctx, 1);
        // This call takes the original side argument from s4, not the object's byte +0x58.
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, CLEAR_OBJECT_SLOTS, 0x80014018);
    }
    PSX_RESUME(0x80014018)
    PSX_BLOCK(ctx, 0x80014018, 13) {
        // s1 can be reused because its argument was already stored at object +0x46. A saved
        // register lets the record address survive the first flag call and serve the second.
        side_input_record(ctx, S1, S2);
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_INPUT_FLAG_1, 0x8001404C);
    }
    PSX_RESUME(0x8001404C)
    PSX_BLOCK(ctx, 0x8001404C, 3) {
        // a1 is zeroed again since the previous call may have changed it.
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_INPUT_FLAG_0, 0x80014058);
    }
    PSX_RESUME(0x80014058)
    PSX_BLOCK(ctx, 0x80014058, 8) {
        // Must mirror the save list and offset at entry. ra in particular has been overwritten by
        // the calls, so it has to be restored before the return below uses it.
        PAUSE_SIDE_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        close_frame(ctx, RESET_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_pause_side
