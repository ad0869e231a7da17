// The computer side's count class: 0 below 5, 1 for 5-8, 2 from 9 or while the force half is set.
#include "cpu_kinds.h"

namespace cpu_kinds {

using namespace rk;

// a0 = destination byte, a1 = count (low byte). v1 = class, v0 = force half, a1 = count & 0xFF.
//@psx routine cpu_kinds::count_class 0x80054EB8:0x3C
//@psx game 0x80054EB8 cpu_kinds::count_class
//@psx game-resume 0x80054ECC cpu_kinds::count_class
//@psx game-resume 0x80054ED8 cpu_kinds::count_class
//@psx game-resume 0x80054EE8 cpu_kinds::count_class
//@psx game-resume 0x80054EEC cpu_kinds::count_class
void count_class(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COUNT_CLASS)
    // andi a1, 0xFF; sltiu v0, a1, 9; beq v0, zero, force test; li v1, 2; nop
    PSX_BLOCK(ctx, 0x80054EB8, 5) {
        steps(ctx, 5);
        set(ctx, A1, reg(ctx, A1) & 0xFF);
        set(ctx, V0, reg(ctx, A1) < 9 ? 1 : 0);
        set(ctx, V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80054ED8, 0x80054ECC);
    }
    // sltiu v0, a1, 5; xori v1, v0, 1; nop
    PSX_RESUME(0x80054ECC)
    PSX_BLOCK(ctx, 0x80054ECC, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A1) < 5 ? 1 : 0);
        set(ctx, V1, reg(ctx, V0) ^ 1);
        PSX_GOTO(ctx, 0x80054ED8);
    }
    // lui v0; lh v0, force(v0); beq v0, zero, store; nop
    PSX_RESUME(0x80054ED8)
    PSX_BLOCK(ctx, 0x80054ED8, 4) {
        steps(ctx, 1);
        set(ctx, V0, hi_part(CLASS_FORCE_HALF));
        CPU_TRY(lh(ctx, 0x80054EDC, V0, V0, lo_part(CLASS_FORCE_HALF), true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80054EEC, 0x80054EE8);
    }
    // li v1, 2
    PSX_RESUME(0x80054EE8)
    PSX_BLOCK(ctx, 0x80054EE8, 1) {
        steps(ctx, 1);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80054EEC);
    }
    // jr ra; sb v1, 0(a0)
    PSX_RESUME(0x80054EEC)
    PSX_BLOCK(ctx, 0x80054EEC, 2) {
        steps(ctx, 1);
        sb(ctx, 0x80054EF0, V1, A0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
