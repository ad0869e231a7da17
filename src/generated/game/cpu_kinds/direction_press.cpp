// A held direction relative to the facing with a press: the index selects one of eight case
// blocks through the game's direction table; each writes the vertical part of the held word and
// the horizontal selector a3 (1 the facing bit, 0 the other one, -1 none).
#include "cpu_kinds.h"

namespace cpu_kinds {

using namespace rk;

// estimate: load, two compares, their branches and the selected bit
constexpr uint32_t FACING_STEP = 8;

namespace {

uint32_t facing_bit(uint32_t facing, uint32_t selector)
{
    if (selector != 0 && selector != 1)
        return 0;
    if (facing == 0x2000)
        return selector == 1 ? 0x2000 : 0x8000;
    if (facing == 0x8000)
        return selector == 1 ? 0x8000 : 0x2000;
    return 0;
}

} // namespace

void direction_cases(CPUState* ctx, uint32_t entry);

// a0 = control record, a1 = facing record, a2 = index. v0 = 0x10, a1 = facing, a3 = selector.
//@psx routine cpu_kinds::direction_press 0x80055950:0xF0
//@psx game 0x80055950 cpu_kinds::direction_press
//@psx game-resume 0x80055964 cpu_kinds::direction_press
void direction_press(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIRECTION_PRESS)
    // li a3, -1; sltiu v0, a2, 8; beq v0, zero, facing; sll v0, a2, 2; nop
    PSX_BLOCK(ctx, 0x80055950, 5) {
        steps(ctx, 5);
        set(ctx, A3, 0xFFFFFFFF);
        const bool none = reg(ctx, A2) >= 8;
        set(ctx, V0, reg(ctx, A2) << 2);
        PSX_BRANCH(ctx, none, 0x800559C8, 0x80055964);
    }
    // lui at; addu at, at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x80055964)
    PSX_BLOCK(ctx, 0x80055964, 6) {
        steps(ctx, 2);
        set(ctx, AT, hi_part(DIRECTION_TABLE) + reg(ctx, V0));
        CPU_TRY(lw(ctx, 0x8005596C, V0, AT, lo_part(DIRECTION_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // facing step: lhu a1, 8(a1); the bit for the facing and the selector a3 (0x2000 facing
    // 0x2000 and a3 1 or facing 0x8000 and a3 0; 0x8000 the other way round); none: press
    PSX_RESUME(0x800559C8)
    PSX_BLOCK(ctx, 0x800559C8, FACING_STEP) {
        CPU_TRY(lh(ctx, 0x800559C8, A1, A1, 8, false));
        steps(ctx, FACING_STEP - 1);
        set(ctx, V0, facing_bit(reg(ctx, A1), reg(ctx, A3)));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800559F8, 0x800559E8);
    }
    // lhu v1, 6(a0); nop; or v0, v1, v0; sh v0, 6(a0)
    PSX_RESUME(0x800559E8)
    PSX_BLOCK(ctx, 0x800559E8, 4) {
        CPU_TRY(lh(ctx, 0x800559E8, V1, A0, 6, false));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V1) | reg(ctx, V0));
        CPU_TRY(sh(ctx, 0x800559F4, V0, A0, 6));
        PSX_GOTO(ctx, 0x800559F8);
    }
    // li v0, 0x10; jr ra; sh v0, 8(a0)
    PSX_RESUME(0x800559F8)
    PSX_BLOCK(ctx, 0x800559F8, 3) {
        steps(ctx, 2);
        set(ctx, V0, 0x0010);
        CPU_TRY(sh(ctx, 0x80055A00, V0, A0, 8));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The case blocks and the facing step they run on into.
//@psx alias cpu_kinds::direction_cases 0x80055950:0xF0
//@psx game 0x8005597C cpu_kinds::direction_cases
//@psx game 0x80055988 cpu_kinds::direction_cases
//@psx game 0x80055994 cpu_kinds::direction_cases
//@psx game 0x8005599C cpu_kinds::direction_cases
//@psx game 0x800559A8 cpu_kinds::direction_cases
//@psx game 0x800559B4 cpu_kinds::direction_cases
//@psx game 0x800559BC cpu_kinds::direction_cases
//@psx game 0x800559C0 cpu_kinds::direction_cases
//@psx game-resume 0x800559C8 cpu_kinds::direction_cases
//@psx game-resume 0x800559E8 cpu_kinds::direction_cases
//@psx game-resume 0x800559F8 cpu_kinds::direction_cases
void direction_cases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x8005597C)
    PSX_BLOCK(ctx, 0x8005597C, 3) {
        steps(ctx, 2);
        set(ctx, A3, 0);
        CPU_TRY(sh(ctx, 0x80055984, ZERO, A0, 6));
        PSX_GOTO(ctx, 0x800559C8);
    }
    PSX_ALIAS_ENTRY(0x80055988)
    PSX_BLOCK(ctx, 0x80055988, 3) {
        steps(ctx, 3);
        set(ctx, A3, 0);
        PSX_GOTO(ctx, 0x80055994);
    }
    PSX_ALIAS_ENTRY(0x80055994)
    PSX_BLOCK(ctx, 0x80055994, 2) {
        steps(ctx, 1);
        set(ctx, V0, 0x1000);
        CPU_TRY(sh(ctx, 0x80055998, V0, A0, 6));
        PSX_GOTO(ctx, 0x800559C8);
    }
    PSX_ALIAS_ENTRY(0x8005599C)
    PSX_BLOCK(ctx, 0x8005599C, 3) {
        steps(ctx, 3);
        set(ctx, A3, 1);
        PSX_GOTO(ctx, 0x80055994);
    }
    PSX_ALIAS_ENTRY(0x800559A8)
    PSX_BLOCK(ctx, 0x800559A8, 3) {
        steps(ctx, 2);
        set(ctx, A3, 1);
        CPU_TRY(sh(ctx, 0x800559B0, ZERO, A0, 6));
        PSX_GOTO(ctx, 0x800559C8);
    }
    PSX_ALIAS_ENTRY(0x800559B4)
    PSX_BLOCK(ctx, 0x800559B4, 2) {
        steps(ctx, 2);
        set(ctx, A3, 1);
        PSX_GOTO(ctx, 0x800559C0);
    }
    PSX_ALIAS_ENTRY(0x800559BC)
    PSX_BLOCK(ctx, 0x800559BC, 1) {
        steps(ctx, 1);
        set(ctx, A3, 0);
        PSX_GOTO(ctx, 0x800559C0);
    }
    PSX_ALIAS_ENTRY(0x800559C0)
    PSX_BLOCK(ctx, 0x800559C0, 2) {
        steps(ctx, 1);
        set(ctx, V0, 0x4000);
        CPU_TRY(sh(ctx, 0x800559C4, V0, A0, 6));
        PSX_GOTO(ctx, 0x800559C8);
    }
    // facing step: lhu a1, 8(a1); the bit for the facing and the selector a3 (0x2000 facing
    // 0x2000 and a3 1 or facing 0x8000 and a3 0; 0x8000 the other way round); none: press
    PSX_RESUME(0x800559C8)
    PSX_BLOCK(ctx, 0x800559C8, FACING_STEP) {
        CPU_TRY(lh(ctx, 0x800559C8, A1, A1, 8, false));
        steps(ctx, FACING_STEP - 1);
        set(ctx, V0, facing_bit(reg(ctx, A1), reg(ctx, A3)));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800559F8, 0x800559E8);
    }
    // lhu v1, 6(a0); nop; or v0, v1, v0; sh v0, 6(a0)
    PSX_RESUME(0x800559E8)
    PSX_BLOCK(ctx, 0x800559E8, 4) {
        CPU_TRY(lh(ctx, 0x800559E8, V1, A0, 6, false));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V1) | reg(ctx, V0));
        CPU_TRY(sh(ctx, 0x800559F4, V0, A0, 6));
        PSX_GOTO(ctx, 0x800559F8);
    }
    // li v0, 0x10; jr ra; sh v0, 8(a0)
    PSX_RESUME(0x800559F8)
    PSX_BLOCK(ctx, 0x800559F8, 3) {
        steps(ctx, 2);
        set(ctx, V0, 0x0010);
        CPU_TRY(sh(ctx, 0x80055A00, V0, A0, 8));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace cpu_kinds
