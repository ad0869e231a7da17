// The disc check's start routine and the three state queries the main routine asks.
#include "shell_kit.h"

using namespace shell;

namespace {

constexpr uint32_t CD_ACK_ALL = 0x1F, CD_ENABLE_ALL = 0x1F, CD_INIT = 0x0A;
constexpr uint32_t FAILING_ERRORS = 10, STATE_CHECKED = 14, STATE_REJECTED = 15;

} // namespace

// Start: acknowledge and enable the controller's interrupts, send Init, cd_state = 1.
//@psx routine ZozoDIRA_func_1FC0B218
//@psx bios 0x1FC0B218 ZozoDIRA_func_1FC0B218
void ZozoDIRA_func_1FC0B218(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B218)
    PSX_BLOCK(ctx, 0x80030D18, 14) {
        steps(ctx, 2);                                  // lui v0, 0x1F80; li v1, 1
        set(ctx, V0, IO_PAGE);
        set(ctx, V1, 1);
        sb(ctx, 0x80030D20, V1, V0, CD_INDEX);
        steps(ctx, 1);                                  // li a0, 0x1F
        set(ctx, A0, CD_ACK_ALL);
        sb(ctx, 0x80030D28, A0, V0, CD_REG3);
        sb(ctx, 0x80030D2C, V1, V0, CD_INDEX);
        set(ctx, A0, CD_ENABLE_ALL);
        sb(ctx, 0x80030D30, A0, V0, CD_REG2);
        sb(ctx, 0x80030D34, ZERO, V0, CD_INDEX);
        steps(ctx, 1);                                  // li v1, 0x0A
        set(ctx, V1, CD_INIT);
        sb(ctx, 0x80030D3C, V1, V0, CD_REG1);
        steps(ctx, 3);                                  // li v1, 1; lui at, 0x8004; jr ra
        set(ctx, V1, 1);
        set(ctx, AT, VAR_PAGE);
        if (!sw(ctx, 0x80030D4C, V1, AT, CD_STATE))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Failure query: 1 in state 0, else 1 once the error count reached 10.
//@psx routine ZozoDIRA_func_1FC0B250
//@psx bios 0x1FC0B250 ZozoDIRA_func_1FC0B250
//@psx cont ZozoDIRA_func_1FC0B250 0x1FC0B250 0xBFC0B264
//@psx cont ZozoDIRA_func_1FC0B250 0x1FC0B250 0xBFC0B278
void ZozoDIRA_func_1FC0B250(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B250)
    PSX_BLOCK(ctx, 0x80030D50, 5) {
        steps(ctx, 1);                                  // lui v1, 0x8004
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, 0x80030D54, A0, V1, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // nop; beqz a0; li v0, 1
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0B278, 0xBFC0B264);
    }
    PSX_RESUME(0xBFC0B264)
    PSX_BLOCK(ctx, 0x80030D64, 5) {
        if (!lw(ctx, 0x80030D64, V0, V1, CD_ERROR_COUNT))
            PSX_LEAVE();
        rest(ctx);                                      // nop; sltiu; b; xori
        set(ctx, V0, reg(ctx, V0) < FAILING_ERRORS ? 0 : 1);
        PSX_GOTO(ctx, 0xBFC0B278);
    }
    PSX_RESUME(0xBFC0B278)
    PSX_BLOCK(ctx, 0x80030D78, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Success query: 1 in state 14 or 15.
//@psx routine ZozoDIRA_func_1FC0B280
//@psx bios 0x1FC0B280 ZozoDIRA_func_1FC0B280
void ZozoDIRA_func_1FC0B280(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B280)
    PSX_BLOCK(ctx, 0x80030D80, 6) {
        steps(ctx, 1);
        set(ctx, V0, VAR_PAGE);
        if (!lw(ctx, 0x80030D84, V0, V0, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // nop; addiu; jr ra; sltiu
        set(ctx, V0, reg(ctx, V0) - STATE_CHECKED <= 1 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// State-15 query.
//@psx routine ZozoDIRA_func_1FC0B298
//@psx bios 0x1FC0B298 ZozoDIRA_func_1FC0B298
void ZozoDIRA_func_1FC0B298(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B298)
    PSX_BLOCK(ctx, 0x80030D98, 6) {
        steps(ctx, 1);
        set(ctx, V0, VAR_PAGE);
        if (!lw(ctx, 0x80030D9C, V0, V0, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // nop; xori; jr ra; sltiu
        set(ctx, V0, reg(ctx, V0) == STATE_REJECTED ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
