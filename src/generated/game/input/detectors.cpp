// Tap and rapid-press detectors of one input record: the rapid-press counter over the 16 mapped
// bits, the direction taps (with their four steps as routines of their own), the exchange of
// the two horizontal tap states and the window after a double tap of down. The current frame
// is the frame counter word (gp + 0x48).
#include "input.h"

namespace game_input {

using namespace rk;

namespace {

// lw rt, frame counter(gp).
bool load_now(CPUState* ctx, uint32_t rt) { return ldw(ctx, rt, GP, GP_FRAME_COUNTER); }

// now (in now_reg) − stamp word, signed, below 13: lw v0, stamp; nop; subu; slti (4 instructions).
bool within_12(CPUState* ctx, uint32_t now_reg, int16_t stamp, bool* near)
{
    if (!ldw(ctx, V0, A0, stamp))
        return false;
    nops(ctx, 1);
    alu(ctx, V0, reg(ctx, now_reg) - reg(ctx, V0));
    alu(ctx, V0, sreg(ctx, V0) < 13 ? 1 : 0);
    *near = reg(ctx, V0) != 0;
    return true;
}

// Repeat count + 1, stored; true when the new count is 1: lw; nop; addiu; sw; li t1, 1 (5).
bool count_repeat(CPUState* ctx, int16_t count, bool* first)
{
    if (!ldw(ctx, V0, A0, count))
        return false;
    nops(ctx, 1);
    alu(ctx, V0, reg(ctx, V0) + 1);
    if (!stw(ctx, V0, A0, count))
        return false;
    alu(ctx, T1, 1);
    *first = reg(ctx, V0) == 1;
    return true;
}

} // namespace

// Rapid-press counter, a0 = record. v1 = k, a1 = the count half, a2 = the score and result
// bytes, a3 = the stamp word of bit k; t0 = now.
//@psx routine game_input::count_rapid_presses 0x8001BFB8:0x130
//@psx game 0x8001BFB8 game_input::count_rapid_presses
//@psx game-resume 0x8001BFCC game_input::count_rapid_presses
void count_rapid_presses(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNT_RAPID)
    PSX_BLOCK(ctx, 0x8001BFB8, 5) {
        INPUT_TRY(load_now(ctx, T0));
        alu(ctx, V1, 0);
        alu(ctx, A1, reg(ctx, A0));
        alu(ctx, A2, reg(ctx, A0));
        alu(ctx, A3, reg(ctx, A0));
        PSX_GOTO(ctx, 0x8001BFCC);
    }
    PSX_RESUME(0x8001BFCC)
    PSX_BLOCK(ctx, 0x8001BFCC, 6) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) >> (reg(ctx, V1) & 31));
        alu(ctx, V0, reg(ctx, V0) & 1);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C04C, 0x8001BFE4);
    }
    // Newly pressed: d = now − stamp (unsigned), stamp = now.
    PSX_RESUME(0x8001BFE4)
    PSX_BLOCK(ctx, 0x8001BFE4, 6) {
        INPUT_TRY(ldw(ctx, V0, A3, IN_STAMPS));
        INPUT_TRY(stw(ctx, T0, A3, IN_STAMPS));
        alu(ctx, V0, reg(ctx, T0) - reg(ctx, V0));
        alu(ctx, T1, reg(ctx, V0) < 15 ? 1 : 0);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x8001C078, 0x8001BFFC);
    }
    // Within 14 frames: score += 15 − d (a byte), count + 1.
    PSX_RESUME(0x8001BFFC)
    PSX_BLOCK(ctx, 0x8001BFFC, 13) {
        ldbu(ctx, T1, A2, IN_SCORE);
        alu(ctx, T2, 15);
        alu(ctx, T2, reg(ctx, T2) - reg(ctx, V0));
        alu(ctx, T1, reg(ctx, T1) + reg(ctx, T2));
        stb(ctx, T1, A2, IN_SCORE);
        INPUT_TRY(ldhu(ctx, V0, A1, IN_PRESS_COUNT));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) + 1);
        INPUT_TRY(sth(ctx, V0, A1, IN_PRESS_COUNT));
        alu(ctx, V0, reg(ctx, V0) & 0xFFFF);
        alu(ctx, V0, reg(ctx, V0) < 3 ? 1 : 0);
        nops(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001C078, 0x8001C030);
    }
    // Third counted re-press: result = score | 0x80, score and count 0.
    PSX_RESUME(0x8001C030)
    PSX_BLOCK(ctx, 0x8001C030, 7) {
        ldbu(ctx, V0, A2, IN_SCORE);
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) | 0x80);
        stb(ctx, V0, A2, IN_RAPID);
        stb(ctx, ZERO, A2, IN_SCORE);
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, ZERO, A1, IN_PRESS_COUNT));
        PSX_GOTO(ctx, 0x8001C078);
    }
    // Not pressed: 16 frames or more since the last press resets the bit's series.
    PSX_RESUME(0x8001C04C)
    PSX_BLOCK(ctx, 0x8001C04C, 6) {
        INPUT_TRY(ldw(ctx, V0, A3, IN_STAMPS));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, T0) - reg(ctx, V0));
        alu(ctx, V0, reg(ctx, V0) < 16 ? 1 : 0);
        nops(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001C078, 0x8001C064);
    }
    PSX_RESUME(0x8001C064)
    PSX_BLOCK(ctx, 0x8001C064, 5) {
        ldbu(ctx, V0, A2, IN_RAPID);
        INPUT_TRY(sth(ctx, ZERO, A1, IN_PRESS_COUNT));
        stb(ctx, ZERO, A2, IN_SCORE);
        alu(ctx, V0, reg(ctx, V0) & 0x7F);
        stb(ctx, V0, A2, IN_RAPID);
        PSX_GOTO(ctx, 0x8001C078);
    }
    PSX_RESUME(0x8001C078)
    PSX_BLOCK(ctx, 0x8001C078, 6) {
        alu(ctx, V1, reg(ctx, V1) + 1);
        alu(ctx, A1, reg(ctx, A1) + 2);
        alu(ctx, A2, reg(ctx, A2) + 1);
        alu(ctx, V0, sreg(ctx, V1) < 16 ? 1 : 0);
        nops(ctx, 1);  // bnez
        alu(ctx, A3, reg(ctx, A3) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001BFCC, 0x8001C090);
    }
    PSX_RESUME(0x8001C090)
    PSX_BLOCK(ctx, 0x8001C090, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The 0x2000 step: a lone 0x2000 pressed again within 12 frames of its last lone press gives
// the code 0x2000 and clears the stamp; otherwise the stamp is renewed.
//@psx routine game_input::tap_right 0x8001C130:0x70
//@psx game 0x8001C130 game_input::tap_right
void tap_right(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TAP_RIGHT)
    PSX_BLOCK(ctx, 0x8001C130, 4) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        alu(ctx, V1, 0x2000);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001C194, 0x8001C140);
    }
    PSX_RESUME(0x8001C140)
    PSX_BLOCK(ctx, 0x8001C140, 7) {
        bool near = false;
        INPUT_TRY(load_now(ctx, V1));
        INPUT_TRY(within_12(ctx, V1, IN_RIGHT_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C18C, 0x8001C15C);
    }
    PSX_RESUME(0x8001C15C)
    PSX_BLOCK(ctx, 0x8001C15C, 7) {
        bool first = false;
        INPUT_TRY(count_repeat(ctx, IN_RIGHT_COUNT, &first));
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, !first, 0x8001C190, 0x8001C178);
    }
    PSX_RESUME(0x8001C178)
    PSX_BLOCK(ctx, 0x8001C178, 5) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_RIGHT_COUNT));
        INPUT_TRY(stw(ctx, ZERO, A0, IN_RIGHT_STAMP));
        alu(ctx, V0, 0x2000);
        nops(ctx, 1);  // j
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C194);
    }
    PSX_RESUME(0x8001C18C)
    PSX_BLOCK(ctx, 0x8001C18C, 1) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_RIGHT_COUNT));
        PSX_GOTO(ctx, 0x8001C190);
    }
    PSX_RESUME(0x8001C190)
    PSX_BLOCK(ctx, 0x8001C190, 1) {
        INPUT_TRY(stw(ctx, V1, A0, IN_RIGHT_STAMP));
        PSX_GOTO(ctx, 0x8001C194);
    }
    PSX_RESUME(0x8001C194)
    PSX_BLOCK(ctx, 0x8001C194, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The 0x8000 step, as the 0x2000 step with its own stamp, count and code.
//@psx routine game_input::tap_left 0x8001C1A0:0x70
//@psx game 0x8001C1A0 game_input::tap_left
void tap_left(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TAP_LEFT)
    PSX_BLOCK(ctx, 0x8001C1A0, 4) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        alu(ctx, V1, 0x8000);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001C204, 0x8001C1B0);
    }
    PSX_RESUME(0x8001C1B0)
    PSX_BLOCK(ctx, 0x8001C1B0, 7) {
        bool near = false;
        INPUT_TRY(load_now(ctx, V1));
        INPUT_TRY(within_12(ctx, V1, IN_LEFT_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C1FC, 0x8001C1CC);
    }
    PSX_RESUME(0x8001C1CC)
    PSX_BLOCK(ctx, 0x8001C1CC, 7) {
        bool first = false;
        INPUT_TRY(count_repeat(ctx, IN_LEFT_COUNT, &first));
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, !first, 0x8001C200, 0x8001C1E8);
    }
    PSX_RESUME(0x8001C1E8)
    PSX_BLOCK(ctx, 0x8001C1E8, 5) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_LEFT_COUNT));
        INPUT_TRY(stw(ctx, ZERO, A0, IN_LEFT_STAMP));
        alu(ctx, V0, 0x8000);
        nops(ctx, 1);  // j
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C204);
    }
    PSX_RESUME(0x8001C1FC)
    PSX_BLOCK(ctx, 0x8001C1FC, 1) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_LEFT_COUNT));
        PSX_GOTO(ctx, 0x8001C200);
    }
    PSX_RESUME(0x8001C200)
    PSX_BLOCK(ctx, 0x8001C200, 1) {
        INPUT_TRY(stw(ctx, V1, A0, IN_LEFT_STAMP));
        PSX_GOTO(ctx, 0x8001C204);
    }
    PSX_RESUME(0x8001C204)
    PSX_BLOCK(ctx, 0x8001C204, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Exchanges the states of the two horizontal steps (all four words read first).
//@psx routine game_input::swap_horizontal 0x8001C210:0x24
//@psx game 0x8001C210 game_input::swap_horizontal
void swap_horizontal(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWAP_HORIZONTAL)
    PSX_BLOCK(ctx, 0x8001C210, 9) {
        INPUT_TRY(ldw(ctx, V0, A0, IN_RIGHT_STAMP));
        INPUT_TRY(ldw(ctx, V1, A0, IN_LEFT_STAMP));
        INPUT_TRY(ldw(ctx, A1, A0, IN_RIGHT_COUNT));
        INPUT_TRY(ldw(ctx, A2, A0, IN_LEFT_COUNT));
        INPUT_TRY(stw(ctx, V1, A0, IN_RIGHT_STAMP));
        INPUT_TRY(stw(ctx, V0, A0, IN_LEFT_STAMP));
        INPUT_TRY(stw(ctx, A2, A0, IN_RIGHT_COUNT));
        nops(ctx, 1);  // jr ra
        INPUT_TRY(stw(ctx, A1, A0, IN_LEFT_COUNT));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The 0x4000 step: 0x4000 newly set (other bits allowed); a second press within 12 frames
// gives the code 0x4000; the stamp is renewed in every case.
//@psx routine game_input::tap_down 0x8001C234:0x74
//@psx game 0x8001C234 game_input::tap_down
void tap_down(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TAP_DOWN)
    PSX_BLOCK(ctx, 0x8001C234, 5) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0x4000);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C298, 0x8001C248);
    }
    PSX_RESUME(0x8001C248)
    PSX_BLOCK(ctx, 0x8001C248, 7) {
        bool near = false;
        INPUT_TRY(load_now(ctx, V1));
        INPUT_TRY(within_12(ctx, V1, IN_DOWN_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C290, 0x8001C264);
    }
    PSX_RESUME(0x8001C264)
    PSX_BLOCK(ctx, 0x8001C264, 7) {
        bool first = false;
        INPUT_TRY(count_repeat(ctx, IN_DOWN_COUNT, &first));
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, !first, 0x8001C294, 0x8001C280);
    }
    PSX_RESUME(0x8001C280)
    PSX_BLOCK(ctx, 0x8001C280, 4) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_DOWN_COUNT));
        alu(ctx, V0, 0x4000);
        nops(ctx, 1);  // j
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C294);
    }
    PSX_RESUME(0x8001C290)
    PSX_BLOCK(ctx, 0x8001C290, 1) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_DOWN_COUNT));
        PSX_GOTO(ctx, 0x8001C294);
    }
    PSX_RESUME(0x8001C294)
    PSX_BLOCK(ctx, 0x8001C294, 1) {
        INPUT_TRY(stw(ctx, V1, A0, IN_DOWN_STAMP));
        PSX_GOTO(ctx, 0x8001C298);
    }
    PSX_RESUME(0x8001C298)
    PSX_BLOCK(ctx, 0x8001C298, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The 0x1000 step: up newly set within 12 frames of the last 0x4000 press gives 2 with 0x2000
// held, else 4 with 0x8000 held, else 1.
//@psx routine game_input::up_after_down 0x8001C2A8:0x64
//@psx game 0x8001C2A8 game_input::up_after_down
void up_after_down(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UP_AFTER_DOWN)
    PSX_BLOCK(ctx, 0x8001C2A8, 5) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0x1000);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C2FC, 0x8001C2BC);
    }
    PSX_RESUME(0x8001C2BC)
    PSX_BLOCK(ctx, 0x8001C2BC, 7) {
        bool near = false;
        INPUT_TRY(load_now(ctx, V1));
        INPUT_TRY(within_12(ctx, V1, IN_DOWN_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C2FC, 0x8001C2D8);
    }
    PSX_RESUME(0x8001C2D8)
    PSX_BLOCK(ctx, 0x8001C2D8, 5) {
        INPUT_TRY(ldhu(ctx, V1, A0, IN_MAPPED_HI));
        alu(ctx, V0, 2);
        alu(ctx, T0, reg(ctx, V1) & 0x2000);
        nops(ctx, 1);  // bnez
        alu(ctx, T0, reg(ctx, V1) & 0x8000);  // delay slot; the branch tested 0x2000
        PSX_BRANCH(ctx, (reg(ctx, V1) & 0x2000) != 0, 0x8001C2F8, 0x8001C2EC);
    }
    PSX_RESUME(0x8001C2EC)
    PSX_BLOCK(ctx, 0x8001C2EC, 2) {
        nops(ctx, 1);  // bnez
        alu(ctx, V0, 4);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8001C2F8, 0x8001C2F4);
    }
    PSX_RESUME(0x8001C2F4)
    PSX_BLOCK(ctx, 0x8001C2F4, 1) {
        alu(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8001C2F8);
    }
    PSX_RESUME(0x8001C2F8)
    PSX_BLOCK(ctx, 0x8001C2F8, 1) {
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C2FC);
    }
    PSX_RESUME(0x8001C2FC)
    PSX_BLOCK(ctx, 0x8001C2FC, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Direction taps, a0 = record: +0x108 := 0, then the 0x2000, 0x8000, 0x4000 and 0x1000 steps
// inline, each reading +0x10 anew; t0 = now. A later step overwrites an earlier code.
//@psx routine game_input::detect_taps 0x8001C30C:0x1A0
//@psx game 0x8001C30C game_input::detect_taps
void detect_taps(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DETECT_TAPS)
    PSX_BLOCK(ctx, 0x8001C30C, 6) {
        INPUT_TRY(load_now(ctx, T0));
        INPUT_TRY(stw(ctx, ZERO, A0, IN_TAP_CODE));
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        alu(ctx, V1, 0x2000);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001C374, 0x8001C324);
    }
    PSX_RESUME(0x8001C324)
    PSX_BLOCK(ctx, 0x8001C324, 6) {
        bool near = false;
        INPUT_TRY(within_12(ctx, T0, IN_RIGHT_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C36C, 0x8001C33C);
    }
    PSX_RESUME(0x8001C33C)
    PSX_BLOCK(ctx, 0x8001C33C, 7) {
        bool first = false;
        INPUT_TRY(count_repeat(ctx, IN_RIGHT_COUNT, &first));
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, !first, 0x8001C370, 0x8001C358);
    }
    PSX_RESUME(0x8001C358)
    PSX_BLOCK(ctx, 0x8001C358, 5) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_RIGHT_COUNT));
        INPUT_TRY(stw(ctx, ZERO, A0, IN_RIGHT_STAMP));
        alu(ctx, V0, 0x2000);
        nops(ctx, 1);  // j
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C374);
    }
    PSX_RESUME(0x8001C36C)
    PSX_BLOCK(ctx, 0x8001C36C, 1) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_RIGHT_COUNT));
        PSX_GOTO(ctx, 0x8001C370);
    }
    PSX_RESUME(0x8001C370)
    PSX_BLOCK(ctx, 0x8001C370, 1) {
        INPUT_TRY(stw(ctx, T0, A0, IN_RIGHT_STAMP));
        PSX_GOTO(ctx, 0x8001C374);
    }
    // 0x8000 step.
    PSX_RESUME(0x8001C374)
    PSX_BLOCK(ctx, 0x8001C374, 4) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        alu(ctx, V1, 0x8000);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001C3D4, 0x8001C384);
    }
    PSX_RESUME(0x8001C384)
    PSX_BLOCK(ctx, 0x8001C384, 6) {
        bool near = false;
        INPUT_TRY(within_12(ctx, T0, IN_LEFT_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C3CC, 0x8001C39C);
    }
    PSX_RESUME(0x8001C39C)
    PSX_BLOCK(ctx, 0x8001C39C, 7) {
        bool first = false;
        INPUT_TRY(count_repeat(ctx, IN_LEFT_COUNT, &first));
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, !first, 0x8001C3D0, 0x8001C3B8);
    }
    PSX_RESUME(0x8001C3B8)
    PSX_BLOCK(ctx, 0x8001C3B8, 5) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_LEFT_COUNT));
        INPUT_TRY(stw(ctx, ZERO, A0, IN_LEFT_STAMP));
        alu(ctx, V0, 0x8000);
        nops(ctx, 1);  // j
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C3D4);
    }
    PSX_RESUME(0x8001C3CC)
    PSX_BLOCK(ctx, 0x8001C3CC, 1) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_LEFT_COUNT));
        PSX_GOTO(ctx, 0x8001C3D0);
    }
    PSX_RESUME(0x8001C3D0)
    PSX_BLOCK(ctx, 0x8001C3D0, 1) {
        INPUT_TRY(stw(ctx, T0, A0, IN_LEFT_STAMP));
        PSX_GOTO(ctx, 0x8001C3D4);
    }
    // 0x4000 step.
    PSX_RESUME(0x8001C3D4)
    PSX_BLOCK(ctx, 0x8001C3D4, 5) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0x4000);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C434, 0x8001C3E8);
    }
    PSX_RESUME(0x8001C3E8)
    PSX_BLOCK(ctx, 0x8001C3E8, 6) {
        bool near = false;
        INPUT_TRY(within_12(ctx, T0, IN_DOWN_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C42C, 0x8001C400);
    }
    PSX_RESUME(0x8001C400)
    PSX_BLOCK(ctx, 0x8001C400, 7) {
        bool first = false;
        INPUT_TRY(count_repeat(ctx, IN_DOWN_COUNT, &first));
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, !first, 0x8001C430, 0x8001C41C);
    }
    PSX_RESUME(0x8001C41C)
    PSX_BLOCK(ctx, 0x8001C41C, 4) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_DOWN_COUNT));
        alu(ctx, V0, 0x4000);
        nops(ctx, 1);  // j
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C430);
    }
    PSX_RESUME(0x8001C42C)
    PSX_BLOCK(ctx, 0x8001C42C, 1) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_DOWN_COUNT));
        PSX_GOTO(ctx, 0x8001C430);
    }
    PSX_RESUME(0x8001C430)
    PSX_BLOCK(ctx, 0x8001C430, 1) {
        INPUT_TRY(stw(ctx, T0, A0, IN_DOWN_STAMP));
        PSX_GOTO(ctx, 0x8001C434);
    }
    // 0x1000 step.
    PSX_RESUME(0x8001C434)
    PSX_BLOCK(ctx, 0x8001C434, 5) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_PRESSED_HI));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0x1000);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C484, 0x8001C448);
    }
    PSX_RESUME(0x8001C448)
    PSX_BLOCK(ctx, 0x8001C448, 6) {
        bool near = false;
        INPUT_TRY(within_12(ctx, T0, IN_DOWN_STAMP, &near));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !near, 0x8001C484, 0x8001C460);
    }
    PSX_RESUME(0x8001C460)
    PSX_BLOCK(ctx, 0x8001C460, 5) {
        INPUT_TRY(ldhu(ctx, V1, A0, IN_MAPPED_HI));
        alu(ctx, V0, 2);
        alu(ctx, T1, reg(ctx, V1) & 0x2000);
        nops(ctx, 1);  // bnez
        alu(ctx, T1, reg(ctx, V1) & 0x8000);  // delay slot; the branch tested 0x2000
        PSX_BRANCH(ctx, (reg(ctx, V1) & 0x2000) != 0, 0x8001C480, 0x8001C474);
    }
    PSX_RESUME(0x8001C474)
    PSX_BLOCK(ctx, 0x8001C474, 2) {
        nops(ctx, 1);  // bnez
        alu(ctx, V0, 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8001C480, 0x8001C47C);
    }
    PSX_RESUME(0x8001C47C)
    PSX_BLOCK(ctx, 0x8001C47C, 1) {
        alu(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8001C480);
    }
    PSX_RESUME(0x8001C480)
    PSX_BLOCK(ctx, 0x8001C480, 1) {
        INPUT_TRY(stw(ctx, V0, A0, IN_TAP_CODE));
        PSX_GOTO(ctx, 0x8001C484);
    }
    PSX_RESUME(0x8001C484)
    PSX_BLOCK(ctx, 0x8001C484, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Window after a double tap of down, a0 = record: +0x118 := 0; the code 0x4000 re-arms 20
// calls; while calls are left, a press or release of mapped 0x40 gives 1, else of 0x04 gives 2.
//@psx routine game_input::down_window 0x8001C4AC:0x74
//@psx game 0x8001C4AC game_input::down_window
void down_window(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOWN_WINDOW)
    PSX_BLOCK(ctx, 0x8001C4AC, 5) {
        INPUT_TRY(stw(ctx, ZERO, A0, IN_WINDOW_RESULT));
        INPUT_TRY(ldw(ctx, V1, A0, IN_TAP_CODE));
        alu(ctx, V0, 0x4000);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8001C4C8, 0x8001C4C0);
    }
    PSX_RESUME(0x8001C4C0)
    PSX_BLOCK(ctx, 0x8001C4C0, 2) {
        alu(ctx, V0, 20);
        INPUT_TRY(stw(ctx, V0, A0, IN_WINDOW));
        PSX_GOTO(ctx, 0x8001C4C8);
    }
    PSX_RESUME(0x8001C4C8)
    PSX_BLOCK(ctx, 0x8001C4C8, 4) {
        INPUT_TRY(ldw(ctx, V0, A0, IN_WINDOW));
        nops(ctx, 2);  // nop; beqz
        const bool closed = reg(ctx, V0) == 0;
        alu(ctx, V0, reg(ctx, V0) - 1);  // delay slot
        PSX_BRANCH(ctx, closed, 0x8001C504, 0x8001C4D8);
    }
    PSX_RESUME(0x8001C4D8)
    PSX_BLOCK(ctx, 0x8001C4D8, 8) {
        INPUT_TRY(stw(ctx, V0, A0, IN_WINDOW));
        INPUT_TRY(ldhu(ctx, A1, A0, IN_PRESSED));
        INPUT_TRY(ldhu(ctx, A2, A0, IN_RELEASED));
        alu(ctx, T0, reg(ctx, A1) | reg(ctx, A2));
        alu(ctx, V1, reg(ctx, T0) & 0x40);
        alu(ctx, T0, reg(ctx, T0) & 0x04);
        nops(ctx, 1);  // bnez
        alu(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8001C500, 0x8001C4F8);
    }
    PSX_RESUME(0x8001C4F8)
    PSX_BLOCK(ctx, 0x8001C4F8, 2) {
        nops(ctx, 1);  // beqz
        alu(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x8001C504, 0x8001C500);
    }
    PSX_RESUME(0x8001C500)
    PSX_BLOCK(ctx, 0x8001C500, 1) {
        INPUT_TRY(stw(ctx, V0, A0, IN_WINDOW_RESULT));
        PSX_GOTO(ctx, 0x8001C504);
    }
    PSX_RESUME(0x8001C504)
    PSX_BLOCK(ctx, 0x8001C504, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
