// The mapping steps for one input record as routines of their own: facing mirror, button map,
// hold counters and the rapid-press score term.
#include "input.h"

namespace game_input {

using namespace rk;

// Mirror, a0 = record: raw left gives mapped right (+0x06 AND 0x7FFF OR 0x2000), else raw right
// gives mapped left (AND 0xDFFF OR 0x8000), else nothing.
//@psx routine game_input::mirror_one 0x8001BE48:0x50
//@psx game 0x8001BE48 game_input::mirror_one
void mirror_one(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MIRROR_ONE)
    PSX_BLOCK(ctx, 0x8001BE48, 5) {
        INPUT_TRY(ldhu(ctx, V1, A0, IN_RAW));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V1) & 0x8000);
        nops(ctx, 1);  // beqz
        const bool no_left = reg(ctx, V0) == 0;
        alu(ctx, V0, reg(ctx, V1) & 0x2000);  // delay slot
        PSX_BRANCH(ctx, no_left, 0x8001BE74, 0x8001BE5C);
    }
    PSX_RESUME(0x8001BE5C)
    PSX_BLOCK(ctx, 0x8001BE5C, 6) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_MAPPED));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0x7FFF);
        alu(ctx, V0, reg(ctx, V0) | 0x2000);
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V0, A0, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001BE90);
    }
    PSX_RESUME(0x8001BE74)
    PSX_BLOCK(ctx, 0x8001BE74, 2) {
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001BE90, 0x8001BE7C);
    }
    PSX_RESUME(0x8001BE7C)
    PSX_BLOCK(ctx, 0x8001BE7C, 5) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_MAPPED));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0xDFFF);
        alu(ctx, V0, reg(ctx, V0) | 0x8000);
        INPUT_TRY(sth(ctx, V0, A0, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001BE90);
    }
    PSX_RESUME(0x8001BE90)
    PSX_BLOCK(ctx, 0x8001BE90, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Button map, a0 = record: for raw bits 0-9 (read once) OR the map entry into +0x06, the
// default map when +0x120 (read per bit) is 1; then the splits. v1 = k (a signed 16-bit
// counter), a2 = the record's entry, t1 = the default entry.
//@psx routine game_input::map_one 0x8001BE98:0x98
//@psx game 0x8001BE98 game_input::map_one
//@psx game-resume 0x8001BEAC game_input::map_one
void map_one(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MAP_ONE)
    PSX_BLOCK(ctx, 0x8001BE98, 5) {
        INPUT_TRY(ldhu(ctx, A1, A0, IN_RAW));
        alu(ctx, V1, 0);
        alu(ctx, A2, reg(ctx, A0));
        alu(ctx, T1, DEFAULT_MAP & 0xFFFF0000);
        alu(ctx, T1, DEFAULT_MAP);
        PSX_GOTO(ctx, 0x8001BEAC);
    }
    PSX_RESUME(0x8001BEAC)
    PSX_BLOCK(ctx, 0x8001BEAC, 4) {
        alu(ctx, V0, reg(ctx, A1) >> (reg(ctx, V1) & 31));
        alu(ctx, V0, reg(ctx, V0) & 1);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001BEE8, 0x8001BEBC);
    }
    PSX_RESUME(0x8001BEBC)
    PSX_BLOCK(ctx, 0x8001BEBC, 4) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_COMPUTER));
        alu(ctx, T0, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T0), 0x8001BED4, 0x8001BECC);
    }
    PSX_RESUME(0x8001BECC)
    PSX_BLOCK(ctx, 0x8001BECC, 2) {
        nops(ctx, 1);  // j
        INPUT_TRY(ldhu(ctx, T0, T1, 0));
        PSX_GOTO(ctx, 0x8001BED8);
    }
    PSX_RESUME(0x8001BED4)
    PSX_BLOCK(ctx, 0x8001BED4, 1) {
        INPUT_TRY(ldhu(ctx, T0, A2, IN_MAP));
        PSX_GOTO(ctx, 0x8001BED8);
    }
    PSX_RESUME(0x8001BED8)
    PSX_BLOCK(ctx, 0x8001BED8, 4) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_MAPPED));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, T0));
        INPUT_TRY(sth(ctx, V0, A0, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001BEE8);
    }
    PSX_RESUME(0x8001BEE8)
    PSX_BLOCK(ctx, 0x8001BEE8, 7) {
        alu(ctx, V1, reg(ctx, V1) + 1);
        alu(ctx, V0, reg(ctx, V1) << 16);
        alu(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        alu(ctx, V0, sreg(ctx, V0) < 10 ? 1 : 0);
        alu(ctx, A2, reg(ctx, A2) + 2);
        nops(ctx, 1);  // bnez
        alu(ctx, T1, reg(ctx, T1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001BEAC, 0x8001BF04);
    }
    PSX_RESUME(0x8001BF04)
    PSX_BLOCK(ctx, 0x8001BF04, 7) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_MAPPED));
        nops(ctx, 1);
        alu(ctx, V1, reg(ctx, V0) & 0xF600);
        alu(ctx, V0, reg(ctx, V0) & 0x00FF);
        INPUT_TRY(sth(ctx, V1, A0, IN_MAPPED_HI));
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, V0, A0, IN_MAPPED_LO));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Hold counters, a0 = record: p = +0x0C, q = +0x06 read once; counter k + 1 (16 bits) when bit
// k is set in both, else 0. v1 = k (a signed 16-bit counter), a3 = counter k's address.
//@psx routine game_input::hold_one 0x8001BF30:0x78
//@psx game 0x8001BF30 game_input::hold_one
//@psx game-resume 0x8001BF40 game_input::hold_one
void hold_one(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HOLD_ONE)
    PSX_BLOCK(ctx, 0x8001BF30, 4) {
        INPUT_TRY(ldhu(ctx, A1, A0, IN_MAPPED_LATCH));
        INPUT_TRY(ldhu(ctx, A2, A0, IN_MAPPED));
        alu(ctx, V1, 0);
        alu(ctx, A3, reg(ctx, A0));
        PSX_GOTO(ctx, 0x8001BF40);
    }
    PSX_RESUME(0x8001BF40)
    PSX_BLOCK(ctx, 0x8001BF40, 5) {
        alu(ctx, V0, reg(ctx, A1) & reg(ctx, A2));
        alu(ctx, V0, reg(ctx, V0) >> (reg(ctx, V1) & 31));
        alu(ctx, V0, reg(ctx, V0) & 1);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001BF68, 0x8001BF54);
    }
    PSX_RESUME(0x8001BF54)
    PSX_BLOCK(ctx, 0x8001BF54, 5) {
        INPUT_TRY(ldhu(ctx, V0, A3, IN_HOLD));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) + 1);
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V0, A3, IN_HOLD));
        PSX_GOTO(ctx, 0x8001BF6C);
    }
    PSX_RESUME(0x8001BF68)
    PSX_BLOCK(ctx, 0x8001BF68, 1) {
        INPUT_TRY(sth(ctx, ZERO, A3, IN_HOLD));
        PSX_GOTO(ctx, 0x8001BF6C);
    }
    PSX_RESUME(0x8001BF6C)
    PSX_BLOCK(ctx, 0x8001BF6C, 6) {
        alu(ctx, V1, reg(ctx, V1) + 1);
        alu(ctx, V0, reg(ctx, V1) << 16);
        alu(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        alu(ctx, V0, sreg(ctx, V0) < 16 ? 1 : 0);
        nops(ctx, 1);  // bnez
        alu(ctx, A3, reg(ctx, A3) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001BF40, 0x8001BF84);
    }
    PSX_RESUME(0x8001BF84)
    PSX_BLOCK(ctx, 0x8001BF84, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = (15 − a0) AND 0xFF.
//@psx routine game_input::score_term 0x8001BFA8:0x10
//@psx game 0x8001BFA8 game_input::score_term
void score_term(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SCORE_TERM)
    PSX_BLOCK(ctx, 0x8001BFA8, 4) {
        alu(ctx, V0, 15);
        alu(ctx, V0, reg(ctx, V0) - reg(ctx, A0));
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
