// The input feed (a facing-relative pad word into a record's raw half) and the reset hold
// (start and select held for more than 120 calls).
#include "input.h"

namespace game_input {

using namespace rk;

// Feed: a0 = the half to write, a1 = facing, a2 = relative pad word, a3 = further bits. The half
// is rebuilt from 0: the direction toward the facing (a2 & 0x2000) is the facing itself, else
// the direction away from it (a2 & 0x8000) the mirrored facing; then a2 without 0xA000 and a3.
//@psx routine game_input::feed_input 0x8001CC78:0x78
//@psx game 0x8001CC78 game_input::feed_input
void feed_input(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FEED_INPUT)
    PSX_BLOCK(ctx, 0x8001CC78, 5) {
        INPUT_TRY(sth(ctx, ZERO, A0, IN_RAW));
        alu(ctx, A1, reg(ctx, A1) & 0xFFFF);
        alu(ctx, V0, reg(ctx, A2) & 0x2000);
        nops(ctx, 1);  // beqz
        const bool away = reg(ctx, V0) == 0;
        alu(ctx, V0, 0x2000);  // delay slot
        PSX_BRANCH(ctx, away, 0x8001CCA4, 0x8001CC8C);
    }
    PSX_RESUME(0x8001CC8C)
    PSX_BLOCK(ctx, 0x8001CC8C, 2) {
        nops(ctx, 1);  // beq
        alu(ctx, V1, 0x8000);  // delay slot
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, V0), 0x8001CC9C, 0x8001CC94);
    }
    PSX_RESUME(0x8001CC94)
    PSX_BLOCK(ctx, 0x8001CC94, 2) {
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V1), 0x8001CCCC, 0x8001CC9C);
    }
    PSX_RESUME(0x8001CC9C)
    PSX_BLOCK(ctx, 0x8001CC9C, 2) {
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, A1, A0, IN_RAW));
        PSX_GOTO(ctx, 0x8001CCCC);
    }
    PSX_RESUME(0x8001CCA4)
    PSX_BLOCK(ctx, 0x8001CCA4, 3) {
        alu(ctx, V1, reg(ctx, A2) & 0x8000);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8001CCCC, 0x8001CCB0);
    }
    PSX_RESUME(0x8001CCB0)
    PSX_BLOCK(ctx, 0x8001CCB0, 2) {
        nops(ctx, 1);  // bne
        alu(ctx, V1, 0x8000);  // delay slot
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x8001CCC0, 0x8001CCB8);
    }
    PSX_RESUME(0x8001CCB8)
    PSX_BLOCK(ctx, 0x8001CCB8, 2) {
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V1, A0, IN_RAW));
        PSX_GOTO(ctx, 0x8001CCCC);
    }
    PSX_RESUME(0x8001CCC0)
    PSX_BLOCK(ctx, 0x8001CCC0, 2) {
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V1), 0x8001CCCC, 0x8001CCC8);
    }
    PSX_RESUME(0x8001CCC8)
    PSX_BLOCK(ctx, 0x8001CCC8, 1) {
        INPUT_TRY(sth(ctx, V0, A0, IN_RAW));
        PSX_GOTO(ctx, 0x8001CCCC);
    }
    PSX_RESUME(0x8001CCCC)
    PSX_BLOCK(ctx, 0x8001CCCC, 8) {
        alu(ctx, V0, 0xFFFF0000);
        alu(ctx, V0, 0xFFFF5FFF);
        alu(ctx, A2, reg(ctx, A2) & reg(ctx, V0));
        INPUT_TRY(ldhu(ctx, V0, A0, IN_RAW));
        alu(ctx, A2, reg(ctx, A2) | reg(ctx, A3));
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, A2));
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, V0, A0, IN_RAW));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reset hold, a0 = record: +0x124 counts the calls with raw buttons exactly 0x0900 (else 0);
// read as a signed half above 120 it resets the ordering tables and answers 1. Frame 0x18 (ra).
//@psx routine game_input::reset_hold 0x8001CCF0:0x60
//@psx game 0x8001CCF0 game_input::reset_hold
//@psx game-resume 0x8001CD3C game_input::reset_hold
void reset_hold(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_HOLD)
    PSX_BLOCK(ctx, 0x8001CCF0, 6) {
        open_frame(ctx, 0x18);
        INPUT_TRY(stw(ctx, RA, SP, 0x10));
        INPUT_TRY(ldhu(ctx, V1, A0, IN_RAW));
        alu(ctx, V0, 0x0900);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8001CD1C, 0x8001CD08);
    }
    PSX_RESUME(0x8001CD08)
    PSX_BLOCK(ctx, 0x8001CD08, 5) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_RESET_HOLD));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) + 1);
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V0, A0, IN_RESET_HOLD));
        PSX_GOTO(ctx, 0x8001CD20);
    }
    PSX_RESUME(0x8001CD1C)
    PSX_BLOCK(ctx, 0x8001CD1C, 1) {
        INPUT_TRY(sth(ctx, ZERO, A0, IN_RESET_HOLD));
        PSX_GOTO(ctx, 0x8001CD20);
    }
    PSX_RESUME(0x8001CD20)
    PSX_BLOCK(ctx, 0x8001CD20, 5) {
        INPUT_TRY(ldh(ctx, V0, A0, IN_RESET_HOLD));
        nops(ctx, 1);
        alu(ctx, V0, sreg(ctx, V0) < 121 ? 1 : 0);
        nops(ctx, 1);  // bnez
        const bool short_hold = reg(ctx, V0) != 0;
        alu(ctx, V0, 0);  // delay slot
        PSX_BRANCH(ctx, short_hold, 0x8001CD40, 0x8001CD34);
    }
    PSX_RESUME(0x8001CD34)
    PSX_BLOCK(ctx, 0x8001CD34, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, 0);
        PSX_CALL(ctx, RESET_ORDERING_TABLES, 0x8001CD3C);
    }
    PSX_RESUME(0x8001CD3C)
    PSX_BLOCK(ctx, 0x8001CD3C, 1) {
        alu(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8001CD40);
    }
    PSX_RESUME(0x8001CD40)
    PSX_BLOCK(ctx, 0x8001CD40, 4) {
        INPUT_TRY(ldw(ctx, RA, SP, 0x10));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
