// Shell entry: widen the expansion-region-2 window, clear the global data block, go on to the
// main routine.
#include "shell_kit.h"

using namespace shell;

namespace {

constexpr uint32_t EXP2_MIN = 0x00080000, EXP2_STEP = 0x00010000;

} // namespace

// t1 = the delay/size word while it is raised, t0/t1 the clear's cursor and end.
//@psx routine ZozoDIRA_func_1FC0A500
//@psx bios 0x1FC0A500 ZozoDIRA_func_1FC0A500
//@psx cont ZozoDIRA_func_1FC0A500 0x1FC0A500 0xBFC0A510
//@psx cont ZozoDIRA_func_1FC0A500 0x1FC0A500 0xBFC0A51C
//@psx cont ZozoDIRA_func_1FC0A500 0x1FC0A500 0xBFC0A524
//@psx cont ZozoDIRA_func_1FC0A500 0x1FC0A500 0xBFC0A544
//@psx cont ZozoDIRA_func_1FC0A500 0x1FC0A500 0xBFC0A554
void ZozoDIRA_func_1FC0A500(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0A500)
    PSX_BLOCK(ctx, 0x80030000, 4) {
        steps(ctx, 1);                                  // lui t0, 0x1F80
        set(ctx, T0, IO_PAGE);
        if (!lw(ctx, 0x80030004, T1, T0, EXP2_DELAY))
            PSX_LEAVE();
        steps(ctx, 2);                                  // lui t2, 8; lui at, 1
        set(ctx, T2, EXP2_MIN);
        set(ctx, AT, EXP2_STEP);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0A510)
    PSX_BLOCK(ctx, 0x80030010, 3) {
        steps(ctx, 3);                                  // slt; beqz; nop
        set(ctx, V0, sreg(ctx, T1) < sreg(ctx, T2) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0A524, 0xBFC0A51C);
    }
    PSX_RESUME(0xBFC0A51C)
    PSX_BLOCK(ctx, 0x8003001C, 2) {
        steps(ctx, 2);                                  // b; add t1, t1, at
        add_trap(ctx, 0x80030020, T1, reg(ctx, T1), reg(ctx, AT));
        PSX_GOTO(ctx, 0xBFC0A510);
    }
    PSX_RESUME(0xBFC0A524)
    PSX_BLOCK(ctx, 0x80030024, 8) {
        if (!sw(ctx, 0x80030024, T1, T0, EXP2_DELAY))
            PSX_LEAVE();
        steps(ctx, 7);                                  // cursor and end of the global block
        set(ctx, T0, GLOBALS_START);
        set(ctx, T1, GLOBALS_END);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0A544)
    PSX_BLOCK(ctx, 0x80030044, 4) {
        if (!sw(ctx, 0x80030044, ZERO, T0, 0))
            PSX_LEAVE();
        steps(ctx, 3);                                  // addiu t0, 4; bne t0, t1; nop
        set(ctx, T0, reg(ctx, T0) + 4);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC0A544, 0xBFC0A554);
    }
    PSX_RESUME(0xBFC0A554)
    PSX_BLOCK(ctx, 0x80030054, 4) {
        steps(ctx, 4);                                  // lui/addiu a1; j main; li a0, 1
        set(ctx, A1, SHELL_DATA);
        set(ctx, A0, 1);
        PSX_JUMP(ctx, SHELL_MAIN);
    }
    PSX_ROUTINE_END(ctx)
}
