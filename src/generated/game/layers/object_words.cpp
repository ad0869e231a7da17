// Small leaf routines: a tolerance test, an object's owner and colour, a flag-bit test chosen
// through the game's case table, the object-step pause counter and a diagonal test of a pad
// word.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t OBJECT_POOL = 0x80089030;
constexpr uint32_t FLAG_CASES = 0x800106E0;
constexpr uint32_t FLAG_CASE_COUNT = 17;
constexpr int16_t GP_STEP_PAUSE = 0x4AC;  // 0x8007BE58

} // namespace

// v0 = 1 when |a1 - a2| is not above the unsigned half at a0+0x28A (signed compare), else 0.
//@psx routine game_layers::within_tolerance 0x80026FBC:0x20
//@psx game 0x80026FBC game_layers::within_tolerance
//@psx game-resume 0x80026FC8 game_layers::within_tolerance
//@psx game-resume 0x80026FCC game_layers::within_tolerance
void within_tolerance(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WITHIN_TOLERANCE)
    // subu v0, a1, a2; bgez v0, compare; lhu v1, 0x28A(a0)
    PSX_BLOCK(ctx, 0x80026FBC, 3) {
        li(ctx, V0, reg(ctx, A1) - reg(ctx, A2));
        steps(ctx, 1);
        LAYERS_TRY(lh_at(ctx, V1, A0, 0x28A, false));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80026FCC, 0x80026FC8);
    }
    // negu v0, v0
    PSX_RESUME(0x80026FC8)
    PSX_BLOCK(ctx, 0x80026FC8, 1) {
        li(ctx, V0, 0u - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80026FCC);
    }
    // slt v0, v1, v0; xori v0, 1; jr ra; nop
    PSX_RESUME(0x80026FCC)
    PSX_BLOCK(ctx, 0x80026FCC, 4) {
        li(ctx, V0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        li(ctx, V0, reg(ctx, V0) ^ 1);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the pool object whose index is the byte at a0+4.
//@psx routine game_layers::owner_object 0x80026FDC:0x24
//@psx game 0x80026FDC game_layers::owner_object
void owner_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OWNER_OBJECT)
    // lbu v0, 4(a0); nop; sll v1, v0, 6; subu v1, v0; sll v1, 2; lui v0; addiu v0; jr ra;
    // addu v0, v1
    PSX_BLOCK(ctx, 0x80026FDC, 9) {
        lb_at(ctx, V0, A0, 4, false);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) << 6);
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        la(ctx, V0, OBJECT_POOL);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The object a0's colour bytes +0x5E..+0x60 from the low bytes of a1, a2, a3.
//@psx routine game_layers::set_object_colour 0x80027000:0x10
//@psx game 0x80027000 game_layers::set_object_colour
void set_object_colour(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_OBJECT_COLOUR)
    PSX_BLOCK(ctx, 0x80027000, 4) {
        sb_at(ctx, A1, A0, 0x5E);
        sb_at(ctx, A2, A0, 0x5F);
        steps(ctx, 1);
        sb_at(ctx, A3, A0, 0x60);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flag test: a2 := 0; a1 above 16 (unsigned) returns 0; else on through the case table at
// 0x800106E0 to one of the bit tests or the common return.
//@psx routine game_layers::flag_test 0x80027010:0x2C
//@psx game 0x80027010 game_layers::flag_test
//@psx game-resume 0x80027020 game_layers::flag_test
void flag_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLAG_TEST)
    // move a2, zero; sltiu v0, a1, 17; beq v0, zero, return; sll v0, a1, 2
    PSX_BLOCK(ctx, 0x80027010, 4) {
        li(ctx, A2, 0);
        li(ctx, V0, reg(ctx, A1) < FLAG_CASE_COUNT ? 1 : 0);
        steps(ctx, 1);
        {
            const bool in_range = reg(ctx, V0) != 0;
            li(ctx, V0, reg(ctx, A1) << 2);
            PSX_BRANCH_OUT(ctx, !in_range, FLAG_TEST_RETURN, 0x80027020);
        }
    }
    // lui at; addu at, v0; lw v0, cases(at); nop; nop; jr v0; nop
    PSX_RESUME(0x80027020)
    PSX_BLOCK(ctx, 0x80027020, 7) {
        li(ctx, AT, hi_part(FLAG_CASES));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        LAYERS_TRY(lw_at(ctx, V0, AT, lo_part(FLAG_CASES)));
        steps(ctx, 4);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The bit tests of the flag word at a0 (bits 0x1, 0x2, 0x4, 0x8, 0x10): a2 := 1 when set;
// the common return gives v0 = a2.
//@psx alias game_layers::flag_test_body 0x8002703C:0x50
//@psx game 0x8002703C game_layers::flag_test_body
//@psx game 0x80027048 game_layers::flag_test_body
//@psx game 0x80027054 game_layers::flag_test_body
//@psx game 0x80027060 game_layers::flag_test_body
//@psx game 0x8002706C game_layers::flag_test_body
//@psx game-resume 0x80027078 game_layers::flag_test_body
//@psx game-resume 0x80027080 game_layers::flag_test_body
//@psx game 0x80027084 game_layers::flag_test_body
void flag_test_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // lw v1, 0(a0); j test; andi v1, 0x1
    PSX_ALIAS_ENTRY(0x8002703C)
    PSX_BLOCK(ctx, 0x8002703C, 3) {
        LAYERS_TRY(lw_at(ctx, V1, A0, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 0x1);
        PSX_GOTO(ctx, 0x80027078);
    }
    // lw v1, 0(a0); j test; andi v1, 0x2
    PSX_ALIAS_ENTRY(0x80027048)
    PSX_BLOCK(ctx, 0x80027048, 3) {
        LAYERS_TRY(lw_at(ctx, V1, A0, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 0x2);
        PSX_GOTO(ctx, 0x80027078);
    }
    // lw v1, 0(a0); j test; andi v1, 0x4
    PSX_ALIAS_ENTRY(0x80027054)
    PSX_BLOCK(ctx, 0x80027054, 3) {
        LAYERS_TRY(lw_at(ctx, V1, A0, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 0x4);
        PSX_GOTO(ctx, 0x80027078);
    }
    // lw v1, 0(a0); j test; andi v1, 0x8
    PSX_ALIAS_ENTRY(0x80027060)
    PSX_BLOCK(ctx, 0x80027060, 3) {
        LAYERS_TRY(lw_at(ctx, V1, A0, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 0x8);
        PSX_GOTO(ctx, 0x80027078);
    }
    // lw v1, 0(a0); j test; andi v1, 0x10
    PSX_ALIAS_ENTRY(0x8002706C)
    PSX_BLOCK(ctx, 0x8002706C, 3) {
        LAYERS_TRY(lw_at(ctx, V1, A0, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 0x10);
        PSX_GOTO(ctx, 0x80027078);
    }
    // beq v1, zero, return; nop
    PSX_RESUME(0x80027078)
    PSX_BLOCK(ctx, 0x80027078, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80027084, 0x80027080);
    }
    // li a2, 1
    PSX_RESUME(0x80027080)
    PSX_BLOCK(ctx, 0x80027080, 1) {
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x80027084);
    }
    // jr ra; move v0, a2
    PSX_ALIAS_ENTRY(0x80027084)
    PSX_BLOCK(ctx, 0x80027084, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// The object-step pause := a0.
//@psx routine game_layers::set_step_pause 0x8002708C:0xC
//@psx game 0x8002708C game_layers::set_step_pause
void set_step_pause(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_STEP_PAUSE)
    PSX_BLOCK(ctx, 0x8002708C, 3) {
        LAYERS_TRY(sw_at(ctx, A0, GP, GP_STEP_PAUSE));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the object-step pause.
//@psx routine game_layers::step_pause 0x80027098:0xC
//@psx game 0x80027098 game_layers::step_pause
void step_pause(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_PAUSE)
    PSX_BLOCK(ctx, 0x80027098, 3) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_STEP_PAUSE));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// A positive pause counts down by one; v0 = the pause read again.
//@psx routine game_layers::tick_step_pause 0x800270A4:0x20
//@psx game 0x800270A4 game_layers::tick_step_pause
//@psx game-resume 0x800270B4 game_layers::tick_step_pause
//@psx game-resume 0x800270B8 game_layers::tick_step_pause
void tick_step_pause(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TICK_STEP_PAUSE)
    // lw v0, pause; nop; blez v0, read; addiu v0, -1
    PSX_BLOCK(ctx, 0x800270A4, 4) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_STEP_PAUSE));
        steps(ctx, 2);
        {
            const bool counting = sreg(ctx, V0) > 0;
            li(ctx, V0, reg(ctx, V0) - 1);
            PSX_BRANCH(ctx, !counting, 0x800270B8, 0x800270B4);
        }
    }
    PSX_RESUME(0x800270B4)
    PSX_BLOCK(ctx, 0x800270B4, 1) {
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_STEP_PAUSE));
        PSX_GOTO(ctx, 0x800270B8);
    }
    // lw v0, pause; jr ra; nop
    PSX_RESUME(0x800270B8)
    PSX_BLOCK(ctx, 0x800270B8, 3) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_STEP_PAUSE));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the low half of a0 is 0xC000, 0x6000, 0x9000 or 0x3000 (in that order), else 0.
//@psx routine game_layers::is_diagonal 0x800270C4:0x34
//@psx game 0x800270C4 game_layers::is_diagonal
//@psx game-resume 0x800270D8 game_layers::is_diagonal
//@psx game-resume 0x800270E0 game_layers::is_diagonal
//@psx game-resume 0x800270E8 game_layers::is_diagonal
//@psx game-resume 0x800270F0 game_layers::is_diagonal
void is_diagonal(CPUState* ctx)
{
    PSX_ROUTINE(ctx, IS_DIAGONAL)
    // andi a0, 0xFFFF; li v0, 1; li v1, 0xC000; beq a0, v1, out; li v1, 0x6000
    PSX_BLOCK(ctx, 0x800270C4, 5) {
        li(ctx, A0, reg(ctx, A0) & 0xFFFF);
        li(ctx, V0, 1);
        li(ctx, V1, 0xC000);
        steps(ctx, 1);
        {
            const bool match = reg(ctx, A0) == reg(ctx, V1);
            li(ctx, V1, 0x6000);
            PSX_BRANCH(ctx, match, 0x800270F0, 0x800270D8);
        }
    }
    // beq a0, v1, out; li v1, 0x9000
    PSX_RESUME(0x800270D8)
    PSX_BLOCK(ctx, 0x800270D8, 2) {
        steps(ctx, 1);
        {
            const bool match = reg(ctx, A0) == reg(ctx, V1);
            li(ctx, V1, 0x9000);
            PSX_BRANCH(ctx, match, 0x800270F0, 0x800270E0);
        }
    }
    // beq a0, v1, out; li v1, 0x3000
    PSX_RESUME(0x800270E0)
    PSX_BLOCK(ctx, 0x800270E0, 2) {
        steps(ctx, 1);
        {
            const bool match = reg(ctx, A0) == reg(ctx, V1);
            li(ctx, V1, 0x3000);
            PSX_BRANCH(ctx, match, 0x800270F0, 0x800270E8);
        }
    }
    // xor v1, a0, v1; sltiu v0, v1, 1
    PSX_RESUME(0x800270E8)
    PSX_BLOCK(ctx, 0x800270E8, 2) {
        li(ctx, V1, reg(ctx, A0) ^ reg(ctx, V1));
        li(ctx, V0, reg(ctx, V1) == 0 ? 1 : 0);
        PSX_GOTO(ctx, 0x800270F0);
    }
    // jr ra; nop
    PSX_RESUME(0x800270F0)
    PSX_BLOCK(ctx, 0x800270F0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
