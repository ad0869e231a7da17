// The side-condition evaluator and the switch of its routine table. The evaluator publishes
// the side's input and side records in the small-data area, clears the verdict, and either
// calls the routine the game's table names for the condition number (input byte +0x123
// non-zero) or answers 1 for the fixed numbers 0, 33, 37 and 47.
#include "records.h"

namespace game_records {

using namespace rk;

namespace {

// Estimate of the plain instructions of the entry block besides its five accesses: frame,
// condition copy, the two record addresses (scaled side, bases), the branch and its slot.
constexpr uint32_t EVALUATE_ENTRY_PLAIN = 21;

} // namespace

// a0 = side, a1 = condition number; v0 = the verdict. Frame 24 bytes: ra +16.
//@psx routine game_records::evaluate_condition 0x8002BD6C:0xC8
//@psx game 0x8002BD6C game_records::evaluate_condition
//@psx game-resume 0x8002BDD4 game_records::evaluate_condition
//@psx game-resume 0x8002BDDC game_records::evaluate_condition
//@psx game-resume 0x8002BDE4 game_records::evaluate_condition
//@psx game-resume 0x8002BDEC game_records::evaluate_condition
//@psx game-resume 0x8002BDF4 game_records::evaluate_condition
//@psx game-resume 0x8002BE04 game_records::evaluate_condition
//@psx game-resume 0x8002BE20 game_records::evaluate_condition
void evaluate_condition(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CONDITION_EVALUATE)
    PSX_BLOCK(ctx, 0x8002BD6C, 26) {
        steps(ctx, EVALUATE_ENTRY_PLAIN - 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        RECORDS_TRY(sw_at(ctx, RA, SP, 16));
        set(ctx, A2, reg(ctx, A1));
        set(ctx, A1, INPUT_RECORDS + reg(ctx, A0) * INPUT_RECORD_SIZE);
        set(ctx, V0, SIDE_RECORDS + reg(ctx, A0) * SIDE_RECORD_SIZE);
        RECORDS_TRY(sw_at(ctx, ZERO, GP, VERDICT_GP));
        RECORDS_TRY(sw_at(ctx, A1, GP, INPUT_GP));
        RECORDS_TRY(sw_at(ctx, V0, GP, SIDE_GP));
        lbu_at(ctx, V0, A1, INPUT_ACTIVE);
        steps(ctx, 1);  // bne v0, zero (slot counted above)
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002BE04, 0x8002BDD4);
    }
    // Fixed answers: 0, 33, 37, 47.
    PSX_RESUME(0x8002BDD4)
    PSX_BLOCK(ctx, 0x8002BDD4, 2) {
        steps(ctx, 1);  // beq a2, zero
        li(ctx, V0, 33);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8002BDF4, 0x8002BDDC);
    }
    PSX_RESUME(0x8002BDDC)
    PSX_BLOCK(ctx, 0x8002BDDC, 2) {
        steps(ctx, 1);  // beq a2, v0
        const bool match = reg(ctx, A2) == reg(ctx, V0);
        li(ctx, V0, 37);
        PSX_BRANCH(ctx, match, 0x8002BDF4, 0x8002BDE4);
    }
    PSX_RESUME(0x8002BDE4)
    PSX_BLOCK(ctx, 0x8002BDE4, 2) {
        steps(ctx, 1);  // beq a2, v0
        const bool match = reg(ctx, A2) == reg(ctx, V0);
        li(ctx, V0, 47);
        PSX_BRANCH(ctx, match, 0x8002BDF4, 0x8002BDEC);
    }
    PSX_RESUME(0x8002BDEC)
    PSX_BLOCK(ctx, 0x8002BDEC, 2) {
        steps(ctx, 1);  // bne a2, v0
        const bool differs = reg(ctx, A2) != reg(ctx, V0);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, differs, 0x8002BE20, 0x8002BDF4);
    }
    PSX_RESUME(0x8002BDF4)
    PSX_BLOCK(ctx, 0x8002BDF4, 4) {
        li(ctx, V0, 1);
        RECORDS_TRY(sw_at(ctx, V0, GP, VERDICT_GP));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8002BE20);
    }
    // Table path: v1 = the table slot, v0 = the routine it names.
    PSX_RESUME(0x8002BE04)
    PSX_BLOCK(ctx, 0x8002BE04, 7) {
        li(ctx, V0, reg(ctx, A2) << 2);
        li(ctx, V1, CONDITION_TABLE & 0xFFFF0000u);
        li(ctx, V1, CONDITION_TABLE);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        RECORDS_TRY(lw_at(ctx, V0, V1, 0));
        steps(ctx, 2);  // jalr v0; nop
        PSX_CALL(ctx, reg(ctx, V0), CONDITION_RETURN);
    }
    PSX_RESUME(0x8002BE20)
    PSX_BLOCK(ctx, 0x8002BE20, 5) {
        RECORDS_TRY(lw_at(ctx, V0, GP, VERDICT_GP));
        RECORDS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Byte +0x123 of both input records := a0's low byte; v0 is left holding record 0's address.
//@psx routine game_records::set_condition_switch 0x8002BE34:0x14
//@psx game 0x8002BE34 game_records::set_condition_switch
void set_condition_switch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CONDITION_SWITCH)
    PSX_BLOCK(ctx, 0x8002BE34, 5) {
        li(ctx, V0, INPUT_RECORDS & 0xFFFF0000u);
        li(ctx, V0, INPUT_RECORDS);
        sb_at(ctx, A0, V0, INPUT_ACTIVE);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, A0, V0, static_cast<int16_t>(INPUT_RECORD_SIZE + INPUT_ACTIVE));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
