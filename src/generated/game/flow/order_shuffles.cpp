// The selection order list (thirteen bytes at +0x08 of the game-state record): a row of the
// selection table shuffled in entries 1..8, or a random permutation of 0..12 with the computer
// side's selection in entry 0. Random numbers from the BIOS call.
#include "flow.h"

namespace game_flow {

using namespace rk;

namespace {

constexpr uint32_t LIST_LENGTH = 13;
constexpr uint32_t ROW_EXCHANGES = 64, ROW_BOUND = 8;
constexpr uint32_t ORDER_EXCHANGES = 32, ORDER_BOUND = 9;
constexpr int16_t LOCAL_LIST = 16;
// estimate: power-of-two remainder (bgez/addiu, sra, sll, subu, addiu 1): 6 instructions
constexpr uint32_t IDX_BY_8 = 6;
// estimate: remainder by 9 through a multiply (lui/ori, mult, mfhi, sra, sra, subu, sll,
// addu, subu, addiu 1): 8 more instructions beside the multiply
constexpr uint32_t IDX_BY_9 = 8;

// idx(v, m) = v - m * trunc(v / m) + 1, into rd from rs.
void random_index(CPUState* ctx, uint32_t rd, uint32_t rs, int32_t m, uint32_t cost)
{
    steps(ctx, cost);
    const int32_t v = sreg(ctx, rs);
    set(ctx, rd, static_cast<uint32_t>(v - m * (v / m) + 1));
}

// Exchange the bytes at base + i and base + j (addu; lbu; addu; lbu; sb; sb: 6).
void exchange(CPUState* ctx, uint32_t base, int16_t offset, uint32_t i, uint32_t j)
{
    li(ctx, A1, reg(ctx, base) + reg(ctx, i));
    lbu_at(ctx, T0, A1, offset);
    li(ctx, A2, reg(ctx, base) + reg(ctx, j));
    lbu_at(ctx, T1, A2, offset);
    sb_at(ctx, T1, A1, offset);
    sb_at(ctx, T0, A2, offset);
}

} // namespace

// List := a permutation of 0..12: the human side's selection kept in entry 0 through 32
// exchanges in 1..9, then the computer side's selection brought to entry 0 (or, with no
// computer side, entry 0 exchanged with the last first draw).
//@psx routine game_flow::random_order 0x8004C510:0x1D4
//@psx game 0x8004C510 game_flow::random_order
//@psx game-resume 0x8004C534 game_flow::random_order
//@psx game-resume 0x8004C5AC game_flow::random_order
//@psx game-resume 0x8004C5B4 game_flow::random_order
//@psx game-resume 0x8004C5BC game_flow::random_order
//@psx game-resume 0x8004C648 game_flow::random_order
//@psx game-resume 0x8004C6A0 game_flow::random_order
void random_order(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RANDOM_ORDER)
    PSX_BLOCK(ctx, 0x8004C510, 9) {
        open_frame(ctx, 0x40);
        FLOW_TRY(save_regs(ctx, here(), 0x28, {S0, S1, S2, S3, RA}));
        li(ctx, S3, reg(ctx, A0));
        li(ctx, V0, 12);
        li(ctx, A0, reg(ctx, SP) + LOCAL_LIST);
        PSX_GOTO(ctx, 0x8004C534);
    }
    PSX_RESUME(0x8004C534) // w[k] := k, k from 12 down
    PSX_BLOCK(ctx, 0x8004C534, 5) {
        li(ctx, V1, reg(ctx, A0) + reg(ctx, V0));
        sb_at(ctx, V0, V1, 0);
        li(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 2); // bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x8004C534, 0x8004C548);
    }
    PSX_RESUME(0x8004C548) // side 1
    PSX_BLOCK(ctx, 0x8004C548, 6) {
        li(ctx, S1, 0);
        li(ctx, S2, 0);
        lbu_at(ctx, V0, S3, REC_COMPUTER1);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C56C, 0x8004C560);
    }
    PSX_RESUME(0x8004C560)
    PSX_BLOCK(ctx, 0x8004C560, 3) {
        lb_at(ctx, S1, S3, REC_SIDE1);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004C570);
    }
    PSX_RESUME(0x8004C56C)
    PSX_BLOCK(ctx, 0x8004C56C, 1) {
        lb_at(ctx, S2, S3, REC_SIDE1);
        PSX_GOTO(ctx, 0x8004C570);
    }
    PSX_RESUME(0x8004C570) // side 0
    PSX_BLOCK(ctx, 0x8004C570, 4) {
        lbu_at(ctx, V0, S3, REC_COMPUTER0);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C58C, 0x8004C580);
    }
    PSX_RESUME(0x8004C580)
    PSX_BLOCK(ctx, 0x8004C580, 3) {
        lb_at(ctx, S1, S3, REC_SIDE0);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004C590);
    }
    PSX_RESUME(0x8004C58C)
    PSX_BLOCK(ctx, 0x8004C58C, 1) {
        lb_at(ctx, S2, S3, REC_SIDE0);
        PSX_GOTO(ctx, 0x8004C590);
    }
    PSX_RESUME(0x8004C590) // w[0] <-> w[h]
    PSX_BLOCK(ctx, 0x8004C590, 7) {
        li(ctx, A0, reg(ctx, SP) + LOCAL_LIST);
        li(ctx, V1, reg(ctx, A0) + reg(ctx, S1));
        lbu_at(ctx, V0, V1, 0);
        lbu_at(ctx, A1, SP, LOCAL_LIST);
        sb_at(ctx, V0, SP, LOCAL_LIST);
        sb_at(ctx, A1, V1, 0);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8004C5AC);
    }
    PSX_RESUME(0x8004C5AC) // per exchange
    PSX_BLOCK(ctx, 0x8004C5AC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8004C5B4);
    }
    PSX_RESUME(0x8004C5B4)
    PSX_BLOCK(ctx, 0x8004C5B4, 2) {
        steps(ctx, 1); // jal
        li(ctx, S1, reg(ctx, V0));
        PSX_CALL(ctx, RANDOM, 0x8004C5BC);
    }
    PSX_RESUME(0x8004C5BC)
    PSX_BLOCK(ctx, 0x8004C5BC, 27) {
        random_index(ctx, S1, S1, ORDER_BOUND, IDX_BY_9);
        random_index(ctx, V0, V0, ORDER_BOUND, IDX_BY_9);
        li(ctx, A0, reg(ctx, SP) + LOCAL_LIST);
        exchange(ctx, A0, 0, S1, V0);
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(ORDER_EXCHANGES) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C5AC, 0x8004C628);
    }
    PSX_RESUME(0x8004C628)
    PSX_BLOCK(ctx, 0x8004C628, 6) {
        lbu_at(ctx, V0, S3, REC_COMPUTER0);
        lbu_at(ctx, V1, S3, REC_COMPUTER1);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004C684, 0x8004C640);
    }
    PSX_RESUME(0x8004C640)
    PSX_BLOCK(ctx, 0x8004C640, 2) {
        li(ctx, V1, 0);
        li(ctx, A0, reg(ctx, SP) + LOCAL_LIST);
        PSX_GOTO(ctx, 0x8004C648);
    }
    PSX_RESUME(0x8004C648) // search for c
    PSX_BLOCK(ctx, 0x8004C648, 5) {
        li(ctx, V0, reg(ctx, A0) + reg(ctx, V1));
        lbu_at(ctx, V0, V0, 0);
        steps(ctx, 3); // nop; beq v0, s2; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S2), 0x8004C668, 0x8004C65C);
    }
    PSX_RESUME(0x8004C65C)
    PSX_BLOCK(ctx, 0x8004C65C, 3) {
        li(ctx, V1, reg(ctx, V1) + 1);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004C648);
    }
    PSX_RESUME(0x8004C668) // w[0] <-> w[k]
    PSX_BLOCK(ctx, 0x8004C668, 7) {
        li(ctx, V1, reg(ctx, A0) + reg(ctx, V1));
        lbu_at(ctx, V0, V1, 0);
        lbu_at(ctx, A1, SP, LOCAL_LIST);
        sb_at(ctx, V0, SP, LOCAL_LIST);
        sb_at(ctx, A1, V1, 0);
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8004C69C);
    }
    PSX_RESUME(0x8004C684) // both human: w[0] <-> w[i]
    PSX_BLOCK(ctx, 0x8004C684, 6) {
        li(ctx, A0, reg(ctx, SP) + LOCAL_LIST);
        li(ctx, V1, reg(ctx, A0) + reg(ctx, S1));
        lbu_at(ctx, V0, V1, 0);
        lbu_at(ctx, A1, SP, LOCAL_LIST);
        sb_at(ctx, V0, SP, LOCAL_LIST);
        sb_at(ctx, A1, V1, 0);
        PSX_GOTO(ctx, 0x8004C69C);
    }
    PSX_RESUME(0x8004C69C)
    PSX_BLOCK(ctx, 0x8004C69C, 1) {
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x8004C6A0);
    }
    PSX_RESUME(0x8004C6A0) // list[k] := w[k]
    PSX_BLOCK(ctx, 0x8004C6A0, 8) {
        li(ctx, V0, reg(ctx, SP) + reg(ctx, V1));
        lbu_at(ctx, V0, V0, LOCAL_LIST);
        li(ctx, A0, reg(ctx, S3) + reg(ctx, V1));
        li(ctx, V1, reg(ctx, V1) + 1);
        sb_at(ctx, V0, A0, REC_LIST);
        li(ctx, V0, sreg(ctx, V1) < static_cast<int32_t>(LIST_LENGTH) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C6A0, 0x8004C6C0);
    }
    PSX_RESUME(0x8004C6C0)
    PSX_BLOCK(ctx, 0x8004C6C0, 7) {
        FLOW_TRY(lw_at(ctx, RA, SP, 0x38));
        FLOW_TRY(lw_at(ctx, S3, SP, 0x34));
        FLOW_TRY(lw_at(ctx, S2, SP, 0x30));
        FLOW_TRY(lw_at(ctx, S1, SP, 0x2C));
        FLOW_TRY(lw_at(ctx, S0, SP, 0x28));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 0x40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// List := the even bytes of row a1 of the selection table; 64 exchanges of entries 1..8.
//@psx routine game_flow::shuffle_row 0x8004C6E4:0xEC
//@psx game 0x8004C6E4 game_flow::shuffle_row
//@psx game-resume 0x8004C728 game_flow::shuffle_row
//@psx game-resume 0x8004C748 game_flow::shuffle_row
//@psx game-resume 0x8004C750 game_flow::shuffle_row
//@psx game-resume 0x8004C758 game_flow::shuffle_row
void shuffle_row(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SHUFFLE_ROW)
    PSX_BLOCK(ctx, 0x8004C6E4, 17) {
        open_frame(ctx, 40);
        FLOW_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, RA}));
        li(ctx, S3, reg(ctx, A0));
        li(ctx, V0, reg(ctx, A1) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A1));
        li(ctx, V0, reg(ctx, V0) << 1);
        la(ctx, V1, SELECTION_TABLE);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, 0);
        PSX_GOTO(ctx, 0x8004C728);
    }
    PSX_RESUME(0x8004C728) // copy the row
    PSX_BLOCK(ctx, 0x8004C728, 7) {
        lbu_at(ctx, V0, V1, 0);
        li(ctx, A1, reg(ctx, A1) + 1);
        sb_at(ctx, V0, A0, REC_LIST);
        li(ctx, V1, reg(ctx, V1) + 2);
        li(ctx, V0, sreg(ctx, A1) < static_cast<int32_t>(LIST_LENGTH) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C728, 0x8004C744);
    }
    PSX_RESUME(0x8004C744)
    PSX_BLOCK(ctx, 0x8004C744, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8004C748);
    }
    PSX_RESUME(0x8004C748) // per exchange
    PSX_BLOCK(ctx, 0x8004C748, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8004C750);
    }
    PSX_RESUME(0x8004C750)
    PSX_BLOCK(ctx, 0x8004C750, 2) {
        steps(ctx, 1); // jal
        li(ctx, S1, reg(ctx, V0));
        PSX_CALL(ctx, RANDOM, 0x8004C758);
    }
    PSX_RESUME(0x8004C758)
    PSX_BLOCK(ctx, 0x8004C758, 22) {
        random_index(ctx, S1, S1, ROW_BOUND, IDX_BY_8);
        random_index(ctx, V0, V0, ROW_BOUND, IDX_BY_8);
        exchange(ctx, S3, REC_LIST, S1, V0);
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(ROW_EXCHANGES) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004C748, 0x8004C7B0);
    }
    PSX_RESUME(0x8004C7B0)
    PSX_BLOCK(ctx, 0x8004C7B0, 7) {
        FLOW_TRY(lw_at(ctx, RA, SP, 32));
        FLOW_TRY(lw_at(ctx, S3, SP, 28));
        FLOW_TRY(lw_at(ctx, S2, SP, 24));
        FLOW_TRY(lw_at(ctx, S1, SP, 20));
        FLOW_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_flow
