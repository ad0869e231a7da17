// The side-selection screen: the per-side step that applies one frame of a pad to the
// selection state, and the loop that runs the whole screen inside one call.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

// Bytes of stack each routine takes. The same value has to go to open_frame and close_frame, and
// the register saves below it use fixed offsets, the highest being 0x28 in the step and 0x30 in
// the screen.
constexpr uint32_t STEP_FRAME = 0x30, SCREEN_FRAME = 0x38;
constexpr uint32_t PAD_RIGHT = 0x8000, PAD_LEFT = 0x2000, PAD_UP = 0x1000, PAD_DOWN = 0x4000;
// BUTTONS_CHOOSE is the union of the three variant buttons, 0x80 | 0x20 | 0x10 = 0xB0.
// BUTTON_TOGGLE (0x40) is left out because it flips the done flag instead of setting it.
constexpr uint32_t BUTTON_OPTION = 0x04, BUTTON_COMPUTER = 0x08, BUTTONS_CHOOSE = 0xB0;
// These are compared for equality with the whole low halfword, not tested as bits, so one of them
// held together with another new button selects no variant.
constexpr uint32_t BUTTON_VARIANT_0 = 0x20, BUTTON_VARIANT_3 = 0x10, BUTTON_VARIANT_2 = 0x80, BUTTON_TOGGLE = 0x40;
// The low half covers PAD_RIGHT | PAD_LEFT and the upper half covers the four variant and toggle
// buttons. Up and down are absent because they play SOUND_CURSOR themselves.
constexpr uint32_t SOUND_TEST_MASK = 0x00F0A000; // (lo & 0xF0) << 16 | hi & 0xA000
constexpr uint32_t SOUND_CURSOR = 0x24, SOUND_CONFIRM = 0;
constexpr uint32_t ONE_PORT_MODE = 3;
constexpr uint32_t OPTION_VALUES = 5;
// Lies outside the values 0 to 3 that the buttons can pick, so it marks a side that had to give
// way to the other one.
constexpr uint32_t CLASH_VARIANT = 4;
constexpr uint32_t START_SELECTION = 4;
constexpr uint32_t FACING_WORD = 0x8000;
constexpr uint32_t HI_0x8008 = 0x80080000;
// Signed low halves to be added to HI_0x8008, as a MIPS load or store does with its 16-bit offset.
// This works only for addresses from 0x80078000 to 0x80087FFF; beyond that the cast would drop
// bits and the access would land elsewhere.
constexpr int16_t COMPUTER0_LO = static_cast<int16_t>(COMPUTER_FLAG0 - HI_0x8008);
constexpr int16_t COMPUTER1_LO = static_cast<int16_t>(COMPUTER_FLAG0 + SIDE_RECORD_BYTES - HI_0x8008);
constexpr int16_t SIDE0_WORD24_LO = static_cast<int16_t>(SIDE_RECORD0 + 0x24 - HI_0x8008);
constexpr int16_t SIDE1_WORD24_LO = static_cast<int16_t>(SIDE_RECORD0 + SIDE_RECORD_BYTES + 0x24 - HI_0x8008);

// a0 := 3, a1 := 2, a2 := sound; jal; a3 := 0x40 (5 instructions with the jal).
void sound_arguments(CPUState* ctx, uint32_t sound)
{
    li(ctx, A0, 3);
    li(ctx, A1, 2);
    li(ctx, A2, sound);
    steps(ctx, 1); // jal
    // Set after the jal because it sits in the delay slot: on MIPS that instruction still runs
    // before the callee starts, so play_sound sees all four arguments.
    li(ctx, A3, 0x40);
}

// rd := G + 0x1C + 0x34 x side (sll; addu; sll; addu; sll; addu; addiu: 7 instructions).
void side_block(CPUState* ctx, uint32_t rd, uint32_t side)
{
    // Multiplies by 0x34 with shifts and adds. For side 1: 2, then 3, 12, 13 and 52 = 0x34, so rd
    // ends at record + 0x50. V0 is scratch and S1 must already hold the record; the side register
    // is read again midway, so it can't be V0.
    li(ctx, V0, reg(ctx, side) << 1);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, side));
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, side));
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, V0, reg(ctx, S1) + reg(ctx, V0));
    li(ctx, rd, reg(ctx, V0) + REC_SIDE0);
}

// a0..a3 := the four arguments of a per-side step for input record in and side (5 with jal).
void step_arguments(CPUState* ctx, uint32_t in, uint32_t side)
{
    // Relies on the frame of selection_screen: S1 holds the record there and the two done flags
    // lie at sp+0x10. The last argument is filled in the delay slot of the jal.
    li(ctx, A0, reg(ctx, in));
    li(ctx, A1, reg(ctx, S1));
    li(ctx, A2, side);
    steps(ctx, 1); // jal
    li(ctx, A3, reg(ctx, SP) + 0x10);
}

} // namespace

// One frame of input record a0 for side a2 of game-state record a1; a3 = the two done flags.
// s0 = input, s1 = record, s2 = side, s3 = flags, s4 = side block, s5 = last entry.
//@psx routine game_sound::selection_step 0x80050128:0x42C
//@psx game 0x80050128 game_sound::selection_step
//@psx game-resume 0x8005026C game_sound::selection_step
//@psx game-resume 0x800502BC game_sound::selection_step
//@psx game-resume 0x80050334 game_sound::selection_step
void selection_step(CPUState* ctx)
{
    // Each block carries the address of its first instruction and its instruction count, and the
    // helpers inside must add up to that count. In the entry block, side_block counts 7 of the 27.
    // Each steps call stands for instructions without an effect of their own here, such as nops
    // and jumps.
    PSX_ROUTINE(ctx, SELECTION_STEP)
    PSX_BLOCK(ctx, 0x80050128, 27) {
        open_frame(ctx, STEP_FRAME);
        // Each saved register is stored before it receives its new value, so the caller's copy can
        // be restored at the end. Word and halfword accesses are wrapped in SOUND_TRY while byte
        // accesses are not; on MIPS only the wider ones can be misaligned.
        SOUND_TRY(sw_at(ctx, S3, SP, 0x1C));
        li(ctx, S3, reg(ctx, A3));
        SOUND_TRY(sw_at(ctx, S1, SP, 0x14));
        li(ctx, S1, reg(ctx, A1));
        SOUND_TRY(sw_at(ctx, S0, SP, 0x10));
        li(ctx, S0, reg(ctx, A0));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x28));
        SOUND_TRY(sw_at(ctx, S5, SP, 0x24));
        SOUND_TRY(sw_at(ctx, S4, SP, 0x20));
        SOUND_TRY(sw_at(ctx, S2, SP, 0x18));
        li(ctx, S2, reg(ctx, A2));
        side_block(ctx, S4, S2);
        SOUND_TRY(lh_at(ctx, V0, S1, REC_COUNT));
        steps(ctx, 1); // nop
        // Index of the last entry, count - 1, which is the wrap limit for both the shared value
        // and the side's selection. With 8 entries it is 7.
        li(ctx, S5, reg(ctx, V0) - 1);
        SOUND_TRY(lhu_at(ctx, V1, S0, INPUT_NEW_HIGH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V1) & PAD_RIGHT);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800501A4, 0x80050194);
    }
    PSX_RESUME(0x80050194)
    PSX_BLOCK(ctx, 0x80050194, 4) {
        // The byte hangs off the record (S1), not the side block, so the steps of both sides move
        // the same value. It changes even when this side's done flag is set, because that flag is
        // tested further down.
        lbu_at(ctx, V0, S1, REC_SHARED);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S1, REC_SHARED);
        PSX_GOTO(ctx, 0x800501A4);
    }
    PSX_RESUME(0x800501A4)
    PSX_BLOCK(ctx, 0x800501A4, 5) {
        // Left is tested whether or not right was handled, so both bits in one frame cancel out:
        // the byte goes up by one and back down before any range check.
        SOUND_TRY(lhu_at(ctx, V1, S0, INPUT_NEW_HIGH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V1) & PAD_LEFT);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800501C8, 0x800501B8);
    }
    PSX_RESUME(0x800501B8)
    PSX_BLOCK(ctx, 0x800501B8, 4) {
        lbu_at(ctx, V0, S1, REC_SHARED);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_at(ctx, V0, S1, REC_SHARED);
        PSX_GOTO(ctx, 0x800501C8);
    }
    PSX_RESUME(0x800501C8)
    PSX_BLOCK(ctx, 0x800501C8, 5) {
        // Read as signed so that a step below 0, stored as 0xFF, counts as -1 and not as 255. With
        // a last index of 7, the value 8 exceeds it and becomes 0, while -1 passes this check and
        // is caught by the next one.
        rk::lb(ctx, V0, S1, REC_SHARED, true);
        steps(ctx, 1); // nop
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800501E0, 0x800501DC);
    }
    PSX_RESUME(0x800501DC)
    PSX_BLOCK(ctx, 0x800501DC, 1) {
        sb_at(ctx, ZERO, S1, REC_SHARED);
        PSX_GOTO(ctx, 0x800501E0);
    }
    PSX_RESUME(0x800501E0)
    PSX_BLOCK(ctx, 0x800501E0, 4) {
        // Loaded again because the block before may have just zeroed it. A negative value wraps to
        // the last index, so 0 followed by left gives 7 when there are 8 entries.
        rk::lb(ctx, V0, S1, REC_SHARED, true);
        steps(ctx, 3); // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x800501F4, 0x800501F0);
    }
    PSX_RESUME(0x800501F0)
    PSX_BLOCK(ctx, 0x800501F0, 1) {
        sb_at(ctx, S5, S1, REC_SHARED);
        PSX_GOTO(ctx, 0x800501F4);
    }
    PSX_RESUME(0x800501F4)
    PSX_BLOCK(ctx, 0x800501F4, 4) {
        // In mode 3 the option test is skipped, so the option keeps its value there.
        lbu_at(ctx, V1, S1, REC_MODE);
        li(ctx, V0, ONE_PORT_MODE);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80050230, 0x80050204);
    }
    PSX_RESUME(0x80050204)
    PSX_BLOCK(ctx, 0x80050204, 5) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_LOW));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & BUTTON_OPTION);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050230, 0x80050218);
    }
    PSX_RESUME(0x80050218)
    PSX_BLOCK(ctx, 0x80050218, 6) {
        // Advances the option modulo 5: div leaves the remainder in HI and mfhi fetches it, so 3
        // becomes 4 and 4 returns to 0. This too happens regardless of the done flag.
        rk::lb(ctx, V0, S1, REC_OPTION, true);
        li(ctx, V1, OPTION_VALUES);
        li(ctx, V0, reg(ctx, V0) + 1);
        rk::div(ctx, V0, V1);
        mfhi(ctx, V0);
        sb_at(ctx, V0, S1, REC_OPTION);
        PSX_GOTO(ctx, 0x80050230);
    }
    PSX_RESUME(0x80050230)
    PSX_BLOCK(ctx, 0x80050230, 5) {
        // The flags are one byte per side, indexed by the side number. A side whose flag is 1
        // skips up and down, which freezes its selection, but still goes through the button, clash
        // and computer handling below.
        li(ctx, V0, reg(ctx, S3) + reg(ctx, S2));
        lbu_at(ctx, V1, V0, 0);
        li(ctx, V0, 1);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800502E4, 0x80050244);
    }
    PSX_RESUME(0x80050244)
    PSX_BLOCK(ctx, 0x80050244, 5) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_HIGH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & PAD_UP);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050294, 0x80050258);
    }
    PSX_RESUME(0x80050258)
    PSX_BLOCK(ctx, 0x80050258, 5) {
        // The sound is requested before the selection changes. Everything needed after the call
        // sits in saved registers (S0 to S5), since V0, V1 and the argument registers may be
        // overwritten by the callee.
        sound_arguments(ctx, SOUND_CURSOR);
        PSX_CALL_NATIVE(ctx, PLAY_SOUND, 0x8005026C, play_sound);
    }
    PSX_RESUME(0x8005026C)
    PSX_BLOCK(ctx, 0x8005026C, 8) {
        lbu_at(ctx, V0, S4, SIDE_SELECTION);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_at(ctx, V0, S4, SIDE_SELECTION);
        // The shift pair sign-extends the stored byte. From 0 the decrement stores 0xFF, which
        // becomes -1 here and sends control on to write the last index; any result from 0 up is
        // kept as stored.
        li(ctx, V0, reg(ctx, V0) << 24);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 24));
        steps(ctx, 2); // bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x800502E4, 0x8005028C);
    }
    PSX_RESUME(0x8005028C)
    PSX_BLOCK(ctx, 0x8005028C, 2) {
        steps(ctx, 1); // j
        sb_at(ctx, S5, S4, SIDE_SELECTION);
        PSX_GOTO(ctx, 0x800502E4);
    }
    PSX_RESUME(0x80050294)
    PSX_BLOCK(ctx, 0x80050294, 5) {
        // Reached only when up was not new, so up wins if both bits are set in the same frame.
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_HIGH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & PAD_DOWN);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800502E4, 0x800502A8);
    }
    PSX_RESUME(0x800502A8)
    PSX_BLOCK(ctx, 0x800502A8, 5) {
        sound_arguments(ctx, SOUND_CURSOR);
        PSX_CALL_NATIVE(ctx, PLAY_SOUND, 0x800502BC, play_sound);
    }
    PSX_RESUME(0x800502BC)
    PSX_BLOCK(ctx, 0x800502BC, 9) {
        lbu_at(ctx, V0, S4, SIDE_SELECTION);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S4, SIDE_SELECTION);
        li(ctx, V0, reg(ctx, V0) << 24);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 24));
        // Upper wrap: with a last index of 7, going from 7 to 8 makes this 1 and the next block
        // stores 0. The byte is sign-extended first so that it compares on the same signed terms
        // as S5.
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800502E4, 0x800502E0);
    }
    PSX_RESUME(0x800502E0)
    PSX_BLOCK(ctx, 0x800502E0, 1) {
        sb_at(ctx, ZERO, S4, SIDE_SELECTION);
        PSX_GOTO(ctx, 0x800502E4);
    }
    PSX_RESUME(0x800502E4)
    PSX_BLOCK(ctx, 0x800502E4, 5) {
        // Any of the three variant buttons marks the side as done. A side already done comes
        // through here as well and simply gets 1 written again, which lets it change its variant
        // afterwards.
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_LOW));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) & BUTTONS_CHOOSE);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050304, 0x800502F8);
    }
    PSX_RESUME(0x800502F8)
    PSX_BLOCK(ctx, 0x800502F8, 3) {
        li(ctx, V1, reg(ctx, S3) + reg(ctx, S2));
        li(ctx, V0, 1);
        sb_at(ctx, V0, V1, 0);
        PSX_GOTO(ctx, 0x80050304);
    }
    PSX_RESUME(0x80050304)
    PSX_BLOCK(ctx, 0x80050304, 7) {
        // One word load fetches both halves: on this little-endian machine the halfword at
        // INPUT_NEW_HIGH ends up in the low 16 bits and the one after it in the upper 16. A single
        // test therefore covers left, right and the four buttons, and the confirm sound is
        // requested once however many of them match.
        SOUND_TRY(lw_at(ctx, V0, S0, INPUT_NEW_HIGH));
        steps(ctx, 1); // nop
        la(ctx, V1, SOUND_TEST_MASK);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050334, 0x80050320);
    }
    PSX_RESUME(0x80050320)
    PSX_BLOCK(ctx, 0x80050320, 5) {
        sound_arguments(ctx, SOUND_CONFIRM);
        PSX_CALL_NATIVE(ctx, PLAY_SOUND, 0x80050334, play_sound);
    }
    PSX_RESUME(0x80050334)
    PSX_BLOCK(ctx, 0x80050334, 4) {
        // V1 keeps the low halfword through the comparisons that follow, so those blocks must not
        // overwrite it. The match is exact: 0x20 alone picks variant 0, whereas 0x24 has already
        // set the done flag but matches nothing here and leaves the variant as it was.
        SOUND_TRY(lhu_at(ctx, V1, S0, INPUT_NEW_LOW));
        li(ctx, V0, BUTTON_VARIANT_0);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80050394, 0x80050344);
    }
    PSX_RESUME(0x80050344)
    PSX_BLOCK(ctx, 0x80050344, 3) {
        li(ctx, V0, BUTTON_VARIANT_3);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8005039C, 0x80050350);
    }
    PSX_RESUME(0x80050350)
    PSX_BLOCK(ctx, 0x80050350, 3) {
        li(ctx, V0, BUTTON_VARIANT_2);
        steps(ctx, 2); // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800503A8, 0x8005035C);
    }
    PSX_RESUME(0x8005035C)
    PSX_BLOCK(ctx, 0x8005035C, 3) {
        li(ctx, V0, BUTTON_TOGGLE);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800503B0, 0x80050368);
    }
    PSX_RESUME(0x80050368)
    PSX_BLOCK(ctx, 0x80050368, 7) {
        // The 1 in V0 serves three times: as the new variant, as the value the done flag is
        // compared with, and as the value stored when the flag was not set. The choose test
        // ignores this button, so the flag still has its value from before this step.
        li(ctx, V0, 1);
        sb_at(ctx, V0, S4, SIDE_VARIANT);
        li(ctx, V1, reg(ctx, S3) + reg(ctx, S2));
        lbu_at(ctx, A0, V1, 0);
        steps(ctx, 3); // nop; bne a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x8005038C, 0x80050384);
    }
    PSX_RESUME(0x80050384)
    PSX_BLOCK(ctx, 0x80050384, 2) {
        steps(ctx, 1); // j
        // Takes back the done state, so this side's up and down work again from its next step. In
        // the screen loop this can happen only while the other side is not done, since no steps
        // run once both flags are set.
        sb_at(ctx, ZERO, V1, 0);
        PSX_GOTO(ctx, 0x800503B0);
    }
    PSX_RESUME(0x8005038C)
    PSX_BLOCK(ctx, 0x8005038C, 2) {
        steps(ctx, 1); // j
        sb_at(ctx, V0, V1, 0);
        PSX_GOTO(ctx, 0x800503B0);
    }
    PSX_RESUME(0x80050394)
    PSX_BLOCK(ctx, 0x80050394, 2) {
        steps(ctx, 1); // j
        sb_at(ctx, ZERO, S4, SIDE_VARIANT);
        PSX_GOTO(ctx, 0x800503B0);
    }
    PSX_RESUME(0x8005039C)
    PSX_BLOCK(ctx, 0x8005039C, 3) {
        li(ctx, V0, 3);
        steps(ctx, 1); // j
        sb_at(ctx, V0, S4, SIDE_VARIANT);
        PSX_GOTO(ctx, 0x800503B0);
    }
    PSX_RESUME(0x800503A8)
    PSX_BLOCK(ctx, 0x800503A8, 2) {
        li(ctx, V0, 2);
        sb_at(ctx, V0, S4, SIDE_VARIANT);
        PSX_GOTO(ctx, 0x800503B0);
    }
    PSX_RESUME(0x800503B0)
    PSX_BLOCK(ctx, 0x800503B0, 13) {
        // Gives the number of the other side, 0 to 1 and 1 to 0. The lines after it repeat the
        // multiplication by 0x34 to put that side's block in T0: record + 0x50 when stepping side
        // 0, record + 0x1C when stepping side 1.
        li(ctx, V1, reg(ctx, S2) < 1 ? 1 : 0);
        li(ctx, V0, reg(ctx, V1) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, S1) + reg(ctx, V0));
        li(ctx, T0, reg(ctx, V0) + REC_SIDE0);
        // The clash check runs on every step, after the selection and variant are final for this
        // frame, so it also reacts when the other side has moved and this pad is idle.
        rk::lb(ctx, V1, T0, SIDE_SELECTION, true);
        rk::lb(ctx, V0, S4, SIDE_SELECTION, true);
        steps(ctx, 3); // nop; beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80050400, 0x800503E8);
    }
    PSX_RESUME(0x800503E8)
    PSX_BLOCK(ctx, 0x800503E8, 4) {
        // The selections differ, so a variant forced by an earlier clash is no longer needed and
        // falls back to 0. Variants picked with a button, 0 to 3, stay as they are.
        lbu_at(ctx, V1, S4, SIDE_VARIANT);
        li(ctx, V0, CLASH_VARIANT);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005041C, 0x800503F8);
    }
    PSX_RESUME(0x800503F8)
    PSX_BLOCK(ctx, 0x800503F8, 2) {
        steps(ctx, 1); // j
        sb_at(ctx, ZERO, S4, SIDE_VARIANT);
        PSX_GOTO(ctx, 0x8005041C);
    }
    PSX_RESUME(0x80050400)
    PSX_BLOCK(ctx, 0x80050400, 5) {
        // Same selection on both sides: only an equal variant is a clash, and then the side being
        // stepped gives way. If the other side has variant 0 and this one has just picked 0 with
        // button 0x20, this one ends up with 4.
        lbu_at(ctx, V1, T0, SIDE_VARIANT);
        lbu_at(ctx, V0, S4, SIDE_VARIANT);
        steps(ctx, 3); // nop; bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8005041C, 0x80050414);
    }
    PSX_RESUME(0x80050414)
    PSX_BLOCK(ctx, 0x80050414, 2) {
        li(ctx, V0, CLASH_VARIANT);
        sb_at(ctx, V0, S4, SIDE_VARIANT);
        PSX_GOTO(ctx, 0x8005041C);
    }
    PSX_RESUME(0x8005041C)
    PSX_BLOCK(ctx, 0x8005041C, 4) {
        // Mode 3 forces both sides' computer flags to 0 on every step, in the global side records
        // as well as in the game-state record, and jumps past the button that would toggle them.
        lbu_at(ctx, V1, S1, REC_MODE);
        li(ctx, V0, ONE_PORT_MODE);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80050444, 0x8005042C);
    }
    PSX_RESUME(0x8005042C)
    PSX_BLOCK(ctx, 0x8005042C, 6) {
        li(ctx, V0, HI_0x8008);
        sb_at(ctx, ZERO, V0, COMPUTER0_LO);
        sb_at(ctx, ZERO, V0, COMPUTER1_LO);
        sb_at(ctx, ZERO, S1, REC_SIDE0 + SIDE_COMPUTER);
        steps(ctx, 1); // j
        sb_at(ctx, ZERO, S1, REC_SIDE1 + SIDE_COMPUTER);
        PSX_GOTO(ctx, 0x80050490);
    }
    PSX_RESUME(0x80050444)
    PSX_BLOCK(ctx, 0x80050444, 5) {
        SOUND_TRY(lhu_at(ctx, V0, S0, INPUT_NEW_LOW));
        steps(ctx, 1); // nop
        // Toggles this side's computer flag independently of its done flag.
        li(ctx, V0, reg(ctx, V0) & BUTTON_COMPUTER);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050490, 0x80050458);
    }
    PSX_RESUME(0x80050458)
    PSX_BLOCK(ctx, 0x80050458, 9) {
        // The global flags are SIDE_RECORD_BYTES apart. V1 becomes the upper half plus side x
        // stride, so adding COMPUTER0_LO reaches the flag of either side; for side 1 this is the
        // same address that COMPUTER1_LO names.
        li(ctx, V0, SIDE_RECORD_BYTES);
        rk::mult(ctx, S2, V0);
        mflo(ctx, V0);
        li(ctx, V1, HI_0x8008);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        lbu_at(ctx, A0, V1, COMPUTER0_LO);
        li(ctx, V0, 1);
        steps(ctx, 2); // beq a0, v0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0x80050488, 0x8005047C);
    }
    PSX_RESUME(0x8005047C)
    PSX_BLOCK(ctx, 0x8005047C, 3) {
        // V0 still holds the 1 from the comparison. The flag exists twice, globally and in the
        // side block, and both copies must be written together here and in the clearing branch to
        // stay equal.
        sb_at(ctx, V0, V1, COMPUTER0_LO);
        steps(ctx, 1); // j
        sb_at(ctx, V0, S4, SIDE_COMPUTER);
        PSX_GOTO(ctx, 0x80050490);
    }
    PSX_RESUME(0x80050488)
    PSX_BLOCK(ctx, 0x80050488, 2) {
        sb_at(ctx, ZERO, V1, COMPUTER0_LO);
        sb_at(ctx, ZERO, S4, SIDE_COMPUTER);
        PSX_GOTO(ctx, 0x80050490);
    }
    PSX_RESUME(0x80050490)
    PSX_BLOCK(ctx, 0x80050490, 9) {
        // All paths meet here. The offsets mirror the saves at entry, and the frame is released in
        // the delay slot of the return, after the last load from it.
        SOUND_TRY(lw_at(ctx, RA, SP, 0x28));
        SOUND_TRY(lw_at(ctx, S5, SP, 0x24));
        SOUND_TRY(lw_at(ctx, S4, SP, 0x20));
        SOUND_TRY(lw_at(ctx, S3, SP, 0x1C));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x18));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x14));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The side-selection screen for game-state record a0: set-up, build, one frame a pass until the
// closing fade ends (v0 = 1, after two closing frames, the computer flags' hand-over and the CD
// fade-out) or a reset hold (v0 = 3). The done flags live at sp+0x10.
// s1 = record, s2 = port 1's input record, s3 = port 2's, s5 = running.
//@psx routine game_sound::selection_screen 0x80050554:0x2E8
//@psx game 0x80050554 game_sound::selection_screen
//@psx game-resume 0x80050588 game_sound::selection_screen
//@psx game-resume 0x80050594 game_sound::selection_screen
//@psx game-resume 0x800505AC game_sound::selection_screen
//@psx game-resume 0x800505C0 game_sound::selection_screen
//@psx game-resume 0x80050628 game_sound::selection_screen
//@psx game-resume 0x80050630 game_sound::selection_screen
//@psx game-resume 0x80050644 game_sound::selection_screen
//@psx game-resume 0x8005065C game_sound::selection_screen
//@psx game-resume 0x80050670 game_sound::selection_screen
//@psx game-resume 0x80050678 game_sound::selection_screen
//@psx game-resume 0x800506CC game_sound::selection_screen
//@psx game-resume 0x800506E8 game_sound::selection_screen
//@psx game-resume 0x80050704 game_sound::selection_screen
//@psx game-resume 0x80050718 game_sound::selection_screen
//@psx game-resume 0x80050720 game_sound::selection_screen
//@psx game-resume 0x80050728 game_sound::selection_screen
//@psx game-resume 0x80050738 game_sound::selection_screen
//@psx game-resume 0x80050748 game_sound::selection_screen
//@psx game-resume 0x80050764 game_sound::selection_screen
//@psx game-resume 0x80050774 game_sound::selection_screen
//@psx game-resume 0x8005077C game_sound::selection_screen
//@psx game-resume 0x80050784 game_sound::selection_screen
//@psx game-resume 0x8005078C game_sound::selection_screen
//@psx game-resume 0x800507E4 game_sound::selection_screen
void selection_screen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECTION_SCREEN)
    PSX_BLOCK(ctx, 0x80050554, 13) {
        open_frame(ctx, SCREEN_FRAME);
        SOUND_TRY(sw_at(ctx, S1, SP, 0x1C));
        li(ctx, S1, reg(ctx, A0));
        // A0 is moved to S1 first because the next call needs it: MEMORY_FILL gets the address
        // sp+0x10, the value 0 and the length 2, which clears one done byte per side.
        li(ctx, A0, reg(ctx, SP) + 0x10);
        li(ctx, A1, 0);
        SOUND_TRY(sw_at(ctx, RA, SP, 0x30));
        SOUND_TRY(sw_at(ctx, S5, SP, 0x2C));
        SOUND_TRY(sw_at(ctx, S4, SP, 0x28));
        SOUND_TRY(sw_at(ctx, S3, SP, 0x24));
        SOUND_TRY(sw_at(ctx, S2, SP, 0x20));
        SOUND_TRY(sw_at(ctx, S0, SP, 0x18));
        steps(ctx, 1); // jal
        li(ctx, A2, 2);
        PSX_CALL(ctx, MEMORY_FILL, 0x80050588);
    }
    PSX_RESUME(0x80050588)
    PSX_BLOCK(ctx, 0x80050588, 3) {
        // Stays 1 until the update call returns nonzero, and is tested at the bottom of the loop.
        li(ctx, S5, 1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, SETUP_DOUBLE_BUFFERS, 0x80050594);
    }
    PSX_RESUME(0x80050594)
    PSX_BLOCK(ctx, 0x80050594, 6) {
        // S2 and S3 keep the two input records for the whole routine, as saved registers that
        // survive the calls. S3 is derived from S2 by the fixed distance between the ports.
        la(ctx, S2, INPUT_PORT1);
        li(ctx, S3, reg(ctx, S2) + (INPUT_PORT2 - INPUT_PORT1));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, READ_PADS, 0x800505AC);
    }
    PSX_RESUME(0x800505AC)
    PSX_BLOCK(ctx, 0x800505AC, 5) {
        // Mapping works on the records just handed to READ_PADS, so it has to follow that call.
        // The same pair of calls is repeated in every pass of the loop.
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, FACING_WORD);
        li(ctx, A2, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, A3, FACING_WORD);
        PSX_CALL(ctx, MAP_BUTTONS, 0x800505C0);
    }
    PSX_RESUME(0x800505C0)
    PSX_BLOCK(ctx, 0x800505C0, 18) {
        li(ctx, V0, START_SELECTION);
        sb_at(ctx, V0, S1, REC_SIDE0 + SIDE_SELECTION);
        sb_at(ctx, V0, S1, REC_SIDE1 + SIDE_SELECTION);
        // The same three bytes are zeroed in both display buffers, so that the two start out
        // alike.
        la(ctx, V1, DISPLAY_BUFFER0);
        sb_at(ctx, ZERO, V1, 0x19);
        sb_at(ctx, ZERO, V1, 0x1A);
        sb_at(ctx, ZERO, V1, 0x1B);
        la(ctx, V1, DISPLAY_BUFFER1);
        sb_at(ctx, ZERO, V1, 0x19);
        sb_at(ctx, ZERO, V1, 0x1A);
        sb_at(ctx, ZERO, V1, 0x1B);
        // Applies the clash rule from selection_step to the starting state. Both selections were
        // just set to 4, so side 0 gets variant 0 and side 1 gets CLASH_VARIANT, and the two sides
        // differ from the first frame on.
        rk::lb(ctx, V1, S1, REC_SIDE0 + SIDE_SELECTION, true);
        rk::lb(ctx, V0, S1, REC_SIDE1 + SIDE_SELECTION, true);
        steps(ctx, 3); // nop; bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80050618, 0x80050608);
    }
    PSX_RESUME(0x80050608)
    PSX_BLOCK(ctx, 0x80050608, 4) {
        li(ctx, V0, CLASH_VARIANT);
        sb_at(ctx, ZERO, S1, REC_SIDE0 + SIDE_VARIANT);
        steps(ctx, 1); // j
        sb_at(ctx, V0, S1, REC_SIDE1 + SIDE_VARIANT);
        PSX_GOTO(ctx, 0x80050620);
    }
    PSX_RESUME(0x80050618)
    PSX_BLOCK(ctx, 0x80050618, 2) {
        sb_at(ctx, ZERO, S1, REC_SIDE1 + SIDE_VARIANT);
        sb_at(ctx, ZERO, S1, REC_SIDE0 + SIDE_VARIANT);
        PSX_GOTO(ctx, 0x80050620);
    }
    PSX_RESUME(0x80050620)
    PSX_BLOCK(ctx, 0x80050620, 2) {
        steps(ctx, 1); // jal
        // The record is passed on only now, with selections and variants already in place for the
        // build.
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, BUILD_SELECTION_SCREEN, 0x80050628);
    }
    PSX_RESUME(0x80050628)
    PSX_BLOCK(ctx, 0x80050628, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, INIT_CLOSING_PRIMS, 0x80050630);
    }
    PSX_RESUME(0x80050630)
    PSX_BLOCK(ctx, 0x80050630, 5) {
        // Top of the loop. The update runs before the pads are read again, so it works on what the
        // steps of the previous pass left in the record and the done flags.
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, reg(ctx, S3));
        li(ctx, A2, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A3, reg(ctx, SP) + 0x10);
        PSX_CALL(ctx, UPDATE_SELECTION_SCREEN, 0x80050644);
    }
    PSX_RESUME(0x80050644)
    PSX_BLOCK(ctx, 0x80050644, 2) {
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050650, 0x8005064C);
    }
    PSX_RESUME(0x8005064C)
    PSX_BLOCK(ctx, 0x8005064C, 1) {
        // Clearing S5 does not leave the loop at once: the rest of this pass still runs, including
        // the flip and the reset tests, so a reset hold found now still takes the reset exit.
        li(ctx, S5, 0);
        PSX_GOTO(ctx, 0x80050650);
    }
    PSX_RESUME(0x80050650)
    PSX_BLOCK(ctx, 0x80050650, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, READ_PADS, 0x8005065C);
    }
    PSX_RESUME(0x8005065C)
    PSX_BLOCK(ctx, 0x8005065C, 5) {
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, FACING_WORD);
        li(ctx, A2, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, A3, FACING_WORD);
        PSX_CALL(ctx, MAP_BUTTONS, 0x80050670);
    }
    PSX_RESUME(0x80050670)
    PSX_BLOCK(ctx, 0x80050670, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FLIP, 0x80050678);
    }
    PSX_RESUME(0x80050678)
    PSX_BLOCK(ctx, 0x80050678, 4) {
        // Two tests form one condition: when both flags are nonzero the steps are skipped, so
        // neither choice can change any more while the rest of the pass carries on.
        lbu_at(ctx, V0, SP, 0x10);
        steps(ctx, 3); // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80050698, 0x80050688);
    }
    PSX_RESUME(0x80050688)
    PSX_BLOCK(ctx, 0x80050688, 4) {
        lbu_at(ctx, V0, SP, 0x11);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80050718, 0x80050698);
    }
    PSX_RESUME(0x80050698)
    PSX_BLOCK(ctx, 0x80050698, 4) {
        // In mode 3 the first pad serves both sides in turn. It drives side 0 until that flag is
        // set, and from the next pass on it drives side 1, so one pass makes at most one step.
        lbu_at(ctx, V1, S1, REC_MODE);
        li(ctx, V0, ONE_PORT_MODE);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800506F0, 0x800506A8);
    }
    PSX_RESUME(0x800506A8)
    PSX_BLOCK(ctx, 0x800506A8, 4) {
        lbu_at(ctx, V0, SP, 0x10);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800506D4, 0x800506B8);
    }
    PSX_RESUME(0x800506B8)
    PSX_BLOCK(ctx, 0x800506B8, 5) {
        step_arguments(ctx, S2, 0);
        PSX_CALL_NATIVE(ctx, SELECTION_STEP, 0x800506CC, selection_step);
    }
    PSX_RESUME(0x800506CC)
    PSX_BLOCK(ctx, 0x800506CC, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x80050718);
    }
    PSX_RESUME(0x800506D4)
    PSX_BLOCK(ctx, 0x800506D4, 5) {
        step_arguments(ctx, S2, 1);
        PSX_CALL_NATIVE(ctx, SELECTION_STEP, 0x800506E8, selection_step);
    }
    PSX_RESUME(0x800506E8)
    PSX_BLOCK(ctx, 0x800506E8, 2) {
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x80050718);
    }
    PSX_RESUME(0x800506F0)
    PSX_BLOCK(ctx, 0x800506F0, 5) {
        // In the other modes each port drives its own side, and both steps run even if one side is
        // done, so that side can still take its choice back. The order settles ties: side 1
        // compares itself with what side 0 has just stored, so it is side 1 that gives way when
        // both arrive at the same pair in one pass.
        step_arguments(ctx, S2, 0);
        PSX_CALL_NATIVE(ctx, SELECTION_STEP, 0x80050704, selection_step);
    }
    PSX_RESUME(0x80050704)
    PSX_BLOCK(ctx, 0x80050704, 5) {
        step_arguments(ctx, S3, 1);
        PSX_CALL_NATIVE(ctx, SELECTION_STEP, 0x80050718, selection_step);
    }
    PSX_RESUME(0x80050718)
    PSX_BLOCK(ctx, 0x80050718, 2) {
        steps(ctx, 2); // jal; nop
        // Runs in every pass, whichever branch was taken above and also when no step ran.
        PSX_CALL_NATIVE(ctx, AGE_VOICES, 0x80050720, age_voices);
    }
    PSX_RESUME(0x80050720)
    PSX_BLOCK(ctx, 0x80050720, 2) {
        steps(ctx, 1); // jal
        // Either pad can trigger the reset exit. A nonzero result for port 1 leaves immediately
        // without testing port 2, and both exits bypass the closing frames and the music fade.
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, RESET_HOLD_TEST, 0x80050728);
    }
    PSX_RESUME(0x80050728)
    PSX_BLOCK(ctx, 0x80050728, 2) {
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800507EC, 0x80050730);
    }
    PSX_RESUME(0x80050730)
    PSX_BLOCK(ctx, 0x80050730, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, RESET_HOLD_TEST, 0x80050738);
    }
    PSX_RESUME(0x80050738)
    PSX_BLOCK(ctx, 0x80050738, 2) {
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800507EC, 0x80050740);
    }
    PSX_RESUME(0x80050740)
    PSX_BLOCK(ctx, 0x80050740, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_SPRITES_29, 0x80050748);
    }
    PSX_RESUME(0x80050748)
    PSX_BLOCK(ctx, 0x80050748, 5) {
        lbu_at(ctx, V0, S1, REC_PAD_TYPE);
        steps(ctx, 1); // nop
        // Only the low four bits count: the message is drawn in passes where they are all zero, so
        // 0x10 draws it and 0x41 does not.
        li(ctx, V0, reg(ctx, V0) & 0x0F);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80050764, 0x8005075C);
    }
    PSX_RESUME(0x8005075C)
    PSX_BLOCK(ctx, 0x8005075C, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, DRAW_MESSAGE, 0x80050764);
    }
    PSX_RESUME(0x80050764)
    PSX_BLOCK(ctx, 0x80050764, 2) {
        // Goes back for another pass while S5 is nonzero; otherwise the closing sequence below
        // links its primitives and flips, twice over.
        steps(ctx, 2); // bnez s5; nop
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x80050630, 0x8005076C);
    }
    PSX_RESUME(0x8005076C)
    PSX_BLOCK(ctx, 0x8005076C, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, LINK_CLOSING_PRIMS, 0x80050774);
    }
    PSX_RESUME(0x80050774)
    PSX_BLOCK(ctx, 0x80050774, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FLIP, 0x8005077C);
    }
    PSX_RESUME(0x8005077C)
    PSX_BLOCK(ctx, 0x8005077C, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, LINK_CLOSING_PRIMS, 0x80050784);
    }
    PSX_RESUME(0x80050784)
    PSX_BLOCK(ctx, 0x80050784, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, FLIP, 0x8005078C);
    }
    PSX_RESUME(0x8005078C)
    PSX_BLOCK(ctx, 0x8005078C, 5) {
        li(ctx, V0, HI_0x8008);
        lbu_at(ctx, V0, V0, COMPUTER0_LO);
        steps(ctx, 2); // nop; beqz v0
        // The condition is captured before V0 is overwritten. The load of 1 sits in the branch
        // delay slot and runs on both paths, whereas the branch itself was decided on the old V0.
        const bool off = reg(ctx, V0) == 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, off, 0x800507AC, 0x800507A0);
    }
    PSX_RESUME(0x800507A0)
    PSX_BLOCK(ctx, 0x800507A0, 3) {
        // V0 is the 1 from the delay slot. The global flag is copied to two places, a halfword in
        // the port's input record and a byte in the side block, and the other branch writes 0 to
        // the same two.
        SOUND_TRY(sh_at(ctx, V0, S2, INPUT_COMPUTER));
        steps(ctx, 1); // j
        sb_at(ctx, V0, S1, REC_SIDE0 + SIDE_COMPUTER);
        PSX_GOTO(ctx, 0x800507B4);
    }
    PSX_RESUME(0x800507AC)
    PSX_BLOCK(ctx, 0x800507AC, 2) {
        SOUND_TRY(sh_at(ctx, ZERO, S2, INPUT_COMPUTER));
        sb_at(ctx, ZERO, S1, REC_SIDE0 + SIDE_COMPUTER);
        PSX_GOTO(ctx, 0x800507B4);
    }
    PSX_RESUME(0x800507B4)
    PSX_BLOCK(ctx, 0x800507B4, 5) {
        li(ctx, V0, HI_0x8008);
        // Same hand-over for side 1, with its flag one stride further on and port 2's input record
        // as the target.
        lbu_at(ctx, V0, V0, COMPUTER1_LO);
        steps(ctx, 2); // nop; beqz v0
        const bool off = reg(ctx, V0) == 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, off, 0x800507D4, 0x800507C8);
    }
    PSX_RESUME(0x800507C8)
    PSX_BLOCK(ctx, 0x800507C8, 3) {
        SOUND_TRY(sh_at(ctx, V0, S3, INPUT_COMPUTER));
        steps(ctx, 1); // j
        sb_at(ctx, V0, S1, REC_SIDE1 + SIDE_COMPUTER);
        PSX_GOTO(ctx, 0x800507DC);
    }
    PSX_RESUME(0x800507D4)
    PSX_BLOCK(ctx, 0x800507D4, 2) {
        SOUND_TRY(sh_at(ctx, ZERO, S3, INPUT_COMPUTER));
        sb_at(ctx, ZERO, S1, REC_SIDE1 + SIDE_COMPUTER);
        PSX_GOTO(ctx, 0x800507DC);
    }
    PSX_RESUME(0x800507DC)
    PSX_BLOCK(ctx, 0x800507DC, 2) {
        // Reached only through the normal end, after both computer flags have been handed over.
        steps(ctx, 2); // jal; nop
        PSX_CALL_NATIVE(ctx, FADE_OUT_MUSIC, 0x800507E4, fade_out_music);
    }
    PSX_RESUME(0x800507E4)
    PSX_BLOCK(ctx, 0x800507E4, 2) {
        steps(ctx, 1); // j
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80050808);
    }
    PSX_RESUME(0x800507EC)
    PSX_BLOCK(ctx, 0x800507EC, 7) {
        // Reset exit: marks the record, sets the sequence position back to 0 and clears the word
        // at offset 0x24 in both global side records. The computer flags are not copied on this
        // path, and V0 is reloaded with the result afterwards because it was used for the marker.
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, REC_RESET_EXIT);
        sb_at(ctx, ZERO, S1, REC_SEQUENCE_POSITION);
        li(ctx, V1, HI_0x8008);
        SOUND_TRY(sw_at(ctx, ZERO, V1, SIDE1_WORD24_LO));
        SOUND_TRY(sw_at(ctx, ZERO, V1, SIDE0_WORD24_LO));
        li(ctx, V0, 3);
        PSX_GOTO(ctx, 0x80050808);
    }
    PSX_RESUME(0x80050808)
    PSX_BLOCK(ctx, 0x80050808, 9) {
        // Shared by both exits. V0 already holds the result, 1 or 3, so nothing here may touch it.
        // RA has to come from the stack because the calls above replaced it.
        SOUND_TRY(lw_at(ctx, RA, SP, 0x30));
        SOUND_TRY(lw_at(ctx, S5, SP, 0x2C));
        SOUND_TRY(lw_at(ctx, S4, SP, 0x28));
        SOUND_TRY(lw_at(ctx, S3, SP, 0x24));
        SOUND_TRY(lw_at(ctx, S2, SP, 0x20));
        SOUND_TRY(lw_at(ctx, S1, SP, 0x1C));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x18));
        steps(ctx, 1); // jr ra
        close_frame(ctx, SCREEN_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
