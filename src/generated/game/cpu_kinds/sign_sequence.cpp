// Two small helpers of the kind-1 routines: the sign test and the three-press sequence step.
#include "cpu_kinds.h"

namespace cpu_kinds {

using namespace rk;

// v0 = 1 when a0 >= 0 (signed), else 0.
//@psx routine cpu_kinds::sign_test 0x8005528C:0xC
//@psx game 0x8005528C cpu_kinds::sign_test
void sign_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIGN_TEST)
    // nor v0, zero, a0; jr ra; srl v0, v0, 31
    PSX_BLOCK(ctx, 0x8005528C, 3) {
        steps(ctx, 3);
        set(ctx, V0, ~reg(ctx, A0) >> 31);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record: by counter +0x31 the pressed word +8 := 0x20, 0x10, 0x80 (0-2), then
// the counter + 1. v0 = old counter + 1, v1 = old counter.
//@psx routine cpu_kinds::sequence_step 0x80055298:0x54
//@psx game 0x80055298 cpu_kinds::sequence_step
//@psx game-resume 0x800552AC cpu_kinds::sequence_step
//@psx game-resume 0x800552C8 cpu_kinds::sequence_step
void sequence_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_STEP)
    // lbu v1, 0x31(a0); nop; sltiu v0, v1, 3; beq v0, zero, count; nop
    PSX_BLOCK(ctx, 0x80055298, 5) {
        lb(ctx, V1, A0, 0x31, false);
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V1) < 3 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800552C8, 0x800552AC);
    }
    // the button of step 0, 1 or 2 into the pressed word
    PSX_RESUME(0x800552AC)
    PSX_BLOCK(ctx, 0x800552AC, 7) {
        steps(ctx, 6);
        set(ctx, V0, reg(ctx, V1) == 0 ? 0x0020 : reg(ctx, V1) == 1 ? 0x0010 : 0x0080);
        CPU_TRY(sh(ctx, 0x800552C4, V0, A0, 8));
        PSX_GOTO(ctx, 0x800552C8);
    }
    // lbu v1, 0x31(a0); nop; addiu v0, v1, 1; jr ra; sb v0, 0x31(a0)
    PSX_RESUME(0x800552C8)
    PSX_BLOCK(ctx, 0x800552C8, 5) {
        lb(ctx, V1, A0, 0x31, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V1) + 1);
        sb(ctx, 0x800552D8, V0, A0, 0x31);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
