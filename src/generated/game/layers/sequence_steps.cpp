// Single pieces of the matcher's work on one entry: the evaluation of a hold, exact, any-held
// or any-new step (a0 = input record, a1 = progress, a2 = entry), the load of a step, the
// look-ahead in three pieces; the restart of an entry; the held-word getter and a side-record
// flag query.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t TABLES = 0x8008F658;
constexpr uint32_t PASSED = 0x14, FAILED = 0x15, HELD = 0x16, WAITING = 0x17;
constexpr uint32_t SIDE_FLAG_2 = 0x80019778, SIDE_STATE_0_WITHOUT_3 = 0x80019750;
constexpr int16_t IN_HELD = 6, IN_DIRECTION = 8, IN_NEW_HIGH = 0x10, IN_NEW_LOW = 0x12, IN_RELEASED_LOW = 0x1A;
constexpr uint32_t LOOK_FRAME = 0x20;
constexpr int16_t COPY = 0x10, TEMP = 0x18;

// Estimates: the compare chain of the exact test and of the diagonal test.
constexpr uint32_t EXACT_COMPARES = 6;
constexpr uint32_t DIAGONAL_COMPARES = 8;

bool is_diagonal(uint32_t v) { return v == 0xC000 || v == 0x6000 || v == 0x9000 || v == 0x3000; }

// lhu v0, 2(p); nop; addiu v0, -1; andi v0, 0xFFFF; sh v0, 2(p); bne v0, zero, out;
// li v1, 0x15 (7). True: the timer ran out.
bool count_down(CPUState* ctx, uint32_t progress, bool& ok)
{
    ok = lh_at(ctx, V0, progress, 2, false);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) - 1);
    li(ctx, V0, reg(ctx, V0) & 0xFFFF);
    ok = ok && sh_at(ctx, V0, progress, 2);
    steps(ctx, 1);
    li(ctx, V1, FAILED);
    return reg(ctx, V0) == 0;
}

} // namespace

// The hold rule: the timer counts down every frame; held with the timer at 0: held; released:
// held becomes passed, waiting becomes failed. a3 is left as the operand.
//@psx routine game_layers::eval_hold 0x800273A0:0x68
//@psx game 0x800273A0 game_layers::eval_hold
//@psx game-resume 0x800273C4 game_layers::eval_hold
//@psx game-resume 0x800273CC game_layers::eval_hold
//@psx game-resume 0x800273D4 game_layers::eval_hold
//@psx game-resume 0x800273E4 game_layers::eval_hold
//@psx game-resume 0x800273EC game_layers::eval_hold
//@psx game-resume 0x800273F8 game_layers::eval_hold
//@psx game-resume 0x80027400 game_layers::eval_hold
void eval_hold(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EVAL_HOLD)
    // lhu v0, 2(a1); lhu v1, 6(a0); lhu a3, 0xC(a2); addiu v0, -1; sh v0, 2(a1);
    // andi v0, 0xFFFF; and v1, a3; beq v1, zero, released; nop
    PSX_BLOCK(ctx, 0x800273A0, 9) {
        LAYERS_TRY(lh_at(ctx, V0, A1, 2, false) && lh_at(ctx, V1, A0, IN_HELD, false) &&
                   lh_at(ctx, A3, A2, 0xC, false));
        li(ctx, V0, reg(ctx, V0) - 1);
        LAYERS_TRY(sh_at(ctx, V0, A1, 2));
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        li(ctx, V1, reg(ctx, V1) & reg(ctx, A3));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800273D4, 0x800273C4);
    }
    // bne v0, zero, out; li v1, 0x16
    PSX_RESUME(0x800273C4)
    PSX_BLOCK(ctx, 0x800273C4, 2) {
        steps(ctx, 1);
        li(ctx, V1, HELD);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80027400, 0x800273CC);
    }
    // jr ra; sh v1, 4(a1)
    PSX_RESUME(0x800273CC)
    PSX_BLOCK(ctx, 0x800273CC, 2) {
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V1, A1, 4));
        PSX_RETURN(ctx, RA);
    }
    // lhu v0, 4(a1); li v1, 0x16; bne v0, v1, not held; li v1, 0x14
    PSX_RESUME(0x800273D4)
    PSX_BLOCK(ctx, 0x800273D4, 4) {
        LAYERS_TRY(lh_at(ctx, V0, A1, 4, false));
        li(ctx, V1, HELD);
        steps(ctx, 1);
        {
            const bool held = reg(ctx, V0) == reg(ctx, V1);
            li(ctx, V1, PASSED);
            PSX_BRANCH(ctx, !held, 0x800273EC, 0x800273E4);
        }
    }
    PSX_RESUME(0x800273E4)
    PSX_BLOCK(ctx, 0x800273E4, 2) {
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V1, A1, 4));
        PSX_RETURN(ctx, RA);
    }
    // li v1, 0x17; bne v0, v1, out; li v1, 0x15
    PSX_RESUME(0x800273EC)
    PSX_BLOCK(ctx, 0x800273EC, 3) {
        li(ctx, V1, WAITING);
        steps(ctx, 1);
        {
            const bool waiting = reg(ctx, V0) == reg(ctx, V1);
            li(ctx, V1, FAILED);
            PSX_BRANCH(ctx, !waiting, 0x80027400, 0x800273F8);
        }
    }
    PSX_RESUME(0x800273F8)
    PSX_BLOCK(ctx, 0x800273F8, 2) {
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V1, A1, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80027400)
    PSX_BLOCK(ctx, 0x80027400, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The exact rule: the operand equals +8, +0x12 or +0x1A; otherwise the countdown.
//@psx routine game_layers::eval_exact 0x80027408:0xB0
//@psx game 0x80027408 game_layers::eval_exact
//@psx game-resume 0x80027438 game_layers::eval_exact
//@psx game-resume 0x80027444 game_layers::eval_exact
//@psx game-resume 0x80027460 game_layers::eval_exact
//@psx game-resume 0x8002746C game_layers::eval_exact
void eval_exact(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EVAL_EXACT)
    // lhu a2, 0xC(a2); lhu v0, 8(a0); lhu v1, 0x12(a0); the compares; lhu v1, 0x1A(a0); ...
    PSX_BLOCK(ctx, 0x80027408, 12) {
        LAYERS_TRY(lh_at(ctx, A2, A2, 0xC, false) && lh_at(ctx, V0, A0, IN_DIRECTION, false));
        const bool first = reg(ctx, A2) == reg(ctx, V0);
        LAYERS_TRY(lh_at(ctx, V1, A0, IN_NEW_LOW, false));
        const bool second = reg(ctx, A2) == reg(ctx, V1);
        LAYERS_TRY(lh_at(ctx, V1, A0, IN_RELEASED_LOW, false));
        steps(ctx, EXACT_COMPARES + 2);
        PSX_BRANCH(ctx, first || second || reg(ctx, A2) == reg(ctx, V1), 0x80027438, 0x80027444);
    }
    // li v0, 0x14; jr ra; sh v0, 4(a1)
    PSX_RESUME(0x80027438)
    PSX_BLOCK(ctx, 0x80027438, 3) {
        li(ctx, V0, PASSED);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V0, A1, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80027444)
    PSX_BLOCK(ctx, 0x80027444, 7) {
        bool ok = true;
        const bool ran_out = count_down(ctx, A1, ok);
        LAYERS_TRY(ok);
        PSX_BRANCH(ctx, !ran_out, 0x8002746C, 0x80027460);
    }
    // sh v1, 4(a1); jr ra; nop
    PSX_RESUME(0x80027460)
    PSX_BLOCK(ctx, 0x80027460, 3) {
        LAYERS_TRY(sh_at(ctx, V1, A1, 4));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8002746C)
    PSX_BLOCK(ctx, 0x8002746C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The any-held rule: the operand shares a bit with +8, +0x12 or +0x1A.
//@psx routine game_layers::eval_any_held 0x800274B8:0xB8
//@psx game 0x800274B8 game_layers::eval_any_held
//@psx game-resume 0x800274DC game_layers::eval_any_held
//@psx game-resume 0x800274E8 game_layers::eval_any_held
//@psx game-resume 0x80027504 game_layers::eval_any_held
//@psx game-resume 0x80027510 game_layers::eval_any_held
void eval_any_held(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EVAL_ANY_HELD)
    // lhu a2, 0xC(a2); lhu v0, 8(a0); lhu v1, 0x12(a0); or v0, v1; lhu v1, 0x1A(a0); or v0, v1;
    // and v0, a2; beq v0, zero, count; nop
    PSX_BLOCK(ctx, 0x800274B8, 9) {
        LAYERS_TRY(lh_at(ctx, A2, A2, 0xC, false) && lh_at(ctx, V0, A0, IN_DIRECTION, false) &&
                   lh_at(ctx, V1, A0, IN_NEW_LOW, false));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        LAYERS_TRY(lh_at(ctx, V1, A0, IN_RELEASED_LOW, false));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800274DC, 0x800274E8);
    }
    // li v0, 0x14; jr ra; sh v0, 4(a1)
    PSX_RESUME(0x800274DC)
    PSX_BLOCK(ctx, 0x800274DC, 3) {
        li(ctx, V0, PASSED);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V0, A1, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800274E8)
    PSX_BLOCK(ctx, 0x800274E8, 7) {
        bool ok = true;
        const bool ran_out = count_down(ctx, A1, ok);
        LAYERS_TRY(ok);
        PSX_BRANCH(ctx, !ran_out, 0x80027510, 0x80027504);
    }
    // sh v1, 4(a1); jr ra; nop
    PSX_RESUME(0x80027504)
    PSX_BLOCK(ctx, 0x80027504, 3) {
        LAYERS_TRY(sh_at(ctx, V1, A1, 4));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80027510)
    PSX_BLOCK(ctx, 0x80027510, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The any-new rule: a diagonal operand equal to +8, or a bit shared with +0x10, +0x12, +0x1A.
//@psx routine game_layers::eval_any_new 0x80027570:0xB8
//@psx game 0x80027570 game_layers::eval_any_new
//@psx game-resume 0x800275B8 game_layers::eval_any_new
//@psx game-resume 0x800275C4 game_layers::eval_any_new
//@psx game-resume 0x800275E0 game_layers::eval_any_new
//@psx game-resume 0x800275EC game_layers::eval_any_new
void eval_any_new(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EVAL_ANY_NEW)
    PSX_BLOCK(ctx, 0x80027570, 10 + DIAGONAL_COMPARES) {
        LAYERS_TRY(lh_at(ctx, A2, A2, 0xC, false) && lh_at(ctx, V0, A0, IN_DIRECTION, false));
        steps(ctx, DIAGONAL_COMPARES);
        const bool diagonal = is_diagonal(reg(ctx, A2)) && reg(ctx, V0) == reg(ctx, A2);
        LAYERS_TRY(lh_at(ctx, V0, A0, IN_NEW_HIGH, false) && lh_at(ctx, V1, A0, IN_NEW_LOW, false));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        LAYERS_TRY(lh_at(ctx, V1, A0, IN_RELEASED_LOW, false));
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, A2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, diagonal || reg(ctx, V0) != 0, 0x800275B8, 0x800275C4);
    }
    // li v0, 0x14; jr ra; sh v0, 4(a1)
    PSX_RESUME(0x800275B8)
    PSX_BLOCK(ctx, 0x800275B8, 3) {
        li(ctx, V0, PASSED);
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V0, A1, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800275C4)
    PSX_BLOCK(ctx, 0x800275C4, 7) {
        bool ok = true;
        const bool ran_out = count_down(ctx, A1, ok);
        LAYERS_TRY(ok);
        PSX_BRANCH(ctx, !ran_out, 0x800275EC, 0x800275E0);
    }
    // sh v1, 4(a1); jr ra; nop
    PSX_RESUME(0x800275E0)
    PSX_BLOCK(ctx, 0x800275E0, 3) {
        LAYERS_TRY(sh_at(ctx, V1, A1, 4));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800275EC)
    PSX_BLOCK(ctx, 0x800275EC, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Copies the step at a2 into the entry a1's copy (a2 left advanced by 4); the progress a0 gets
// its time and the waiting state.
//@psx routine game_layers::load_step 0x80027628:0x40
//@psx game 0x80027628 game_layers::load_step
void load_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_STEP)
    PSX_BLOCK(ctx, 0x80027628, 16) {
        for (int16_t k = 0; k < 4; ++k) {
            LAYERS_TRY(lh_at(ctx, V0, A2, static_cast<int16_t>(2 * k), false));
            LAYERS_TRY(sh_at(ctx, V0, A1, static_cast<int16_t>(0xA + 2 * k)));
        }
        li(ctx, A2, reg(ctx, A2) + 4);
        LAYERS_TRY(lh_at(ctx, V0, A1, 0xE, false));
        li(ctx, V1, WAITING);
        steps(ctx, 2);
        LAYERS_TRY(sh_at(ctx, V0, A0, 2));
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V1, A0, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Look-ahead of one entry: the next step (a3) copied into a 0x20-byte frame with a temporary
// progress record (its time, waiting); not kind 2: the epilogue; else v1 := diagonal operand
// and on into the exact test. t0 = the input record, t1 = the progress record.
//@psx routine game_layers::look_ahead 0x80027668:0x78
//@psx game 0x80027668 game_layers::look_ahead
//@psx game-resume 0x800276B0 game_layers::look_ahead
void look_ahead(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOOK_AHEAD)
    PSX_BLOCK(ctx, 0x80027668, 18) {
        open_frame(ctx, LOOK_FRAME);
        li(ctx, T0, reg(ctx, A0));
        li(ctx, T1, reg(ctx, A1));
        for (int16_t k = 0; k < 4; ++k) {
            LAYERS_TRY(lh_at(ctx, V0, A3, static_cast<int16_t>(2 * k), false));
            LAYERS_TRY(sh_at(ctx, V0, SP, static_cast<int16_t>(COPY + 2 * k)));
        }
        LAYERS_TRY(lh_at(ctx, V0, SP, COPY + 4, false));
        LAYERS_TRY(sh_at(ctx, V0, SP, TEMP + 2));
        li(ctx, V1, WAITING);
        LAYERS_TRY(sh_at(ctx, V1, SP, TEMP + 4));
        li(ctx, A0, addr(ctx, SP, TEMP));
        LAYERS_TRY(lh_at(ctx, V0, SP, COPY, false));
        steps(ctx, 1);
        if (reg(ctx, V0) != 2)
            PSX_RUN_ON_NATIVE_WITH(ctx, LOOK_AHEAD_END, look_ahead_end(ctx));
        PSX_GOTO(ctx, 0x800276B0);
    }
    // v1 := 1 for a diagonal operand, else 0 (the compare chain)
    PSX_RESUME(0x800276B0)
    PSX_BLOCK(ctx, 0x800276B0, 12) {
        LAYERS_TRY(lh_at(ctx, V0, SP, COPY + 2, false));
        steps(ctx, 10);
        li(ctx, V1, is_diagonal(reg(ctx, V0)) ? 1 : 0);
        PSX_RUN_ON_NATIVE_WITH(ctx, LOOK_AHEAD_TEST, look_ahead_test(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// The exact rule on the temporary record a0; passed: the progress t1 takes the next step's
// time and the passed state, the entry a2's end copy its end half (step number kept).
//@psx routine game_layers::look_ahead_test 0x800276E0:0xB0
//@psx game 0x800276E0 game_layers::look_ahead_test
//@psx game-resume 0x80027710 game_layers::look_ahead_test
//@psx game-resume 0x80027734 game_layers::look_ahead_test
//@psx game-resume 0x80027750 game_layers::look_ahead_test
void look_ahead_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOOK_AHEAD)
    PSX_BLOCK(ctx, 0x800276E0, 12) {
        LAYERS_TRY(lh_at(ctx, A3, SP, COPY + 2, false) && lh_at(ctx, V0, T0, IN_DIRECTION, false));
        const bool first = reg(ctx, A3) == reg(ctx, V0);
        LAYERS_TRY(lh_at(ctx, V0, T0, IN_NEW_LOW, false));
        const bool second = reg(ctx, A3) == reg(ctx, V0);
        LAYERS_TRY(lh_at(ctx, V0, T0, IN_RELEASED_LOW, false));
        steps(ctx, EXACT_COMPARES + 2);
        PSX_BRANCH(ctx, first || second || reg(ctx, A3) == reg(ctx, V0), 0x80027710, 0x80027734);
    }
    // li v0, 0x14; sh v0, 4(a0); lhu v1, time; sh v1, 2(t1); sh v0, 4(t1); lhu v1, end;
    // sh v1, 0x10(a2); j epilogue; nop
    PSX_RESUME(0x80027710)
    PSX_BLOCK(ctx, 0x80027710, 9) {
        li(ctx, V0, PASSED);
        LAYERS_TRY(sh_at(ctx, V0, A0, 4));
        LAYERS_TRY(lh_at(ctx, V1, SP, COPY + 4, false));
        LAYERS_TRY(sh_at(ctx, V1, T1, 2) && sh_at(ctx, V0, T1, 4));
        LAYERS_TRY(lh_at(ctx, V1, SP, COPY + 6, false));
        LAYERS_TRY(sh_at(ctx, V1, A2, 0x10));
        steps(ctx, 2);
        PSX_RUN_ON_NATIVE_WITH(ctx, LOOK_AHEAD_END, look_ahead_end(ctx));
    }
    PSX_RESUME(0x80027734)
    PSX_BLOCK(ctx, 0x80027734, 7) {
        bool ok = true;
        const bool out = count_down(ctx, A0, ok);
        LAYERS_TRY(ok);
        if (!out)
            PSX_RUN_ON_NATIVE_WITH(ctx, LOOK_AHEAD_END, look_ahead_end(ctx));
        PSX_GOTO(ctx, 0x80027750);
    }
    // j epilogue; sh v1, 4(a0)
    PSX_RESUME(0x80027750)
    PSX_BLOCK(ctx, 0x80027750, 2) {
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V1, A0, 4));
        PSX_RUN_ON_NATIVE_WITH(ctx, LOOK_AHEAD_END, look_ahead_end(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; addiu sp, 0x20
//@psx routine game_layers::look_ahead_end 0x80027790:0x8
//@psx game 0x80027790 game_layers::look_ahead_end
void look_ahead_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOOK_AHEAD)
    PSX_BLOCK(ctx, 0x80027790, 2) {
        steps(ctx, 1);
        close_frame(ctx, LOOK_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the half at a0+6.
//@psx routine game_layers::held_word 0x80027E1C:0xC
//@psx game 0x80027E1C game_layers::held_word
void held_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HELD_WORD)
    PSX_BLOCK(ctx, 0x80027E1C, 3) {
        LAYERS_TRY(lh_at(ctx, V0, A0, IN_HELD, false));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when (a1 bit 1 and the side record a0's flag 0x2 test answers 1) or (a1 bit 2 and
// its state test answers 1); the second test only when the first did not answer 1.
//@psx routine game_layers::side_flag_query 0x80027E28:0x80
//@psx game 0x80027E28 game_layers::side_flag_query
//@psx game-resume 0x80027E48 game_layers::side_flag_query
//@psx game-resume 0x80027E50 game_layers::side_flag_query
//@psx game-resume 0x80027E5C game_layers::side_flag_query
//@psx game-resume 0x80027E68 game_layers::side_flag_query
//@psx game-resume 0x80027E70 game_layers::side_flag_query
//@psx game-resume 0x80027E7C game_layers::side_flag_query
//@psx game-resume 0x80027E84 game_layers::side_flag_query
//@psx game-resume 0x80027E88 game_layers::side_flag_query
void side_flag_query(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_FLAG_QUERY)
    // addiu sp, -32; sw s0, s1, ra; move s0, a0; andi v0, a1, 1; beq v0, zero, second;
    // move s1, a1
    PSX_BLOCK(ctx, 0x80027E28, 8) {
        open_frame(ctx, 32);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, V0, reg(ctx, A1) & 1);
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80027E5C, 0x80027E48);
    }
    PSX_RESUME(0x80027E48)
    PSX_BLOCK(ctx, 0x80027E48, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_FLAG_2, 0x80027E50);
    }
    // li v1, 1; beq v0, v1, yes; nop
    PSX_RESUME(0x80027E50)
    PSX_BLOCK(ctx, 0x80027E50, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80027E7C, 0x80027E5C);
    }
    // andi v0, s1, 2; beq v0, zero, no; nop
    PSX_RESUME(0x80027E5C)
    PSX_BLOCK(ctx, 0x80027E5C, 3) {
        li(ctx, V0, reg(ctx, S1) & 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80027E84, 0x80027E68);
    }
    PSX_RESUME(0x80027E68)
    PSX_BLOCK(ctx, 0x80027E68, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_STATE_0_WITHOUT_3, 0x80027E70);
    }
    // li v1, 1; bne v0, v1, no; nop
    PSX_RESUME(0x80027E70)
    PSX_BLOCK(ctx, 0x80027E70, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80027E84, 0x80027E7C);
    }
    // j out; li v0, 1
    PSX_RESUME(0x80027E7C)
    PSX_BLOCK(ctx, 0x80027E7C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80027E88);
    }
    PSX_RESUME(0x80027E84)
    PSX_BLOCK(ctx, 0x80027E84, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80027E88);
    }
    PSX_RESUME(0x80027E88)
    PSX_BLOCK(ctx, 0x80027E88, 5) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 24) && lw_at(ctx, S1, SP, 20) && lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Restarts entry a1 (progress a2) of side a0 at its first step: current step := first,
// step number 1, the first step's halves copied from the raw copy, its time, waiting.
//@psx routine game_layers::restart_entry 0x80027EC4:0x70
//@psx game 0x80027EC4 game_layers::restart_entry
void restart_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESTART_ENTRY)
    PSX_BLOCK(ctx, 0x80027EC4, 25) {
        LAYERS_TRY(lh_at(ctx, V0, A1, 0, false));
        li(ctx, V1, 1);
        LAYERS_TRY(sh_at(ctx, V0, A1, 8) && sh_at(ctx, V1, A2, 0));
        li(ctx, T0, reg(ctx, A0) << 10);
        li(ctx, T1, reg(ctx, A0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, T1, TABLES);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        for (int16_t k = 0; k < 4; ++k) {
            LAYERS_TRY(lh_at(ctx, V0, T0, static_cast<int16_t>(2 + 2 * k), false));
            LAYERS_TRY(sh_at(ctx, V0, A1, static_cast<int16_t>(0xA + 2 * k)));
        }
        LAYERS_TRY(lh_at(ctx, V0, A1, 0xE, false));
        li(ctx, V1, WAITING);
        LAYERS_TRY(sh_at(ctx, V0, A2, 2));
        steps(ctx, 1);
        LAYERS_TRY(sh_at(ctx, V1, A2, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
