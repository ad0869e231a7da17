// The shared ends of the type routines: the epilogue that releases the verifier's 32-byte
// frame and returns 1, and the event call (class 0xF0000003, spec in a1, B0:07).
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

// Epilogue, one register per routine: ra, then s1, then s0 with the result and the return.
//@psx routine ZozoDIRA_func_00000C00 0xC00:0x4
//@psx bios 0x00000C00 ZozoDIRA_func_00000C00
void ZozoDIRA_func_00000C00(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC00)
    CD_BLOCK(ctx, 0x0C00, 0x0C04) {
        CD_CHECK(lw(ctx, rom(0x0C00), RA, SP, cdd::TYPE_RA));
        PSX_RUN_ON(ctx, 0x0C04);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000C04 0xC04:0x4
//@psx bios 0x00000C04 ZozoDIRA_func_00000C04
void ZozoDIRA_func_00000C04(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC04)
    CD_BLOCK(ctx, 0x0C04, 0x0C08) {
        CD_CHECK(lw(ctx, rom(0x0C04), S1, SP, cdd::TYPE_S1));
        PSX_RUN_ON(ctx, 0x0C08);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000C08 0xC08:0x10
//@psx bios 0x00000C08 ZozoDIRA_func_00000C08
void ZozoDIRA_func_00000C08(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC08)
    CD_BLOCK(ctx, 0x0C08, 0x0C18) {
        CD_CHECK(lw(ctx, rom(0x0C08), S0, SP, cdd::TYPE_S0));
        set(ctx, V0, 1);
        set(ctx, SP, reg(ctx, SP) + cdd::TYPE_FRAME);
        cdd::rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The epilogue's delay slot alone: the frame released, back to ra.
//@psx routine ZozoDIRA_func_00000C14 0xC14:0x4
//@psx bios 0x00000C14 ZozoDIRA_func_00000C14
void ZozoDIRA_func_00000C14(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC14)
    CD_BLOCK(ctx, 0x0C14, 0x0C18) {
        set(ctx, SP, reg(ctx, SP) + cdd::TYPE_FRAME);
        cdd::rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0x0C24 t1 = 7; 0x0C28 spec 0x40; 0x0C2C the event call, returning to 0x0C3C.
//@psx routine ZozoDIRA_func_00000C24 0xC24:0x18
//@psx bios 0x00000C24 ZozoDIRA_func_00000C24
void ZozoDIRA_func_00000C24(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC24)
    CD_BLOCK(ctx, 0x0C24, 0x0C28) {
        set(ctx, T1, B0_DELIVER_EVENT);
        rest(ctx);
        CD_GOTO(ctx, 0x0C28, 0xBFC1EBFC);
    }
    PSX_RESUME(0xBFC1EBFC)
    CD_BLOCK(ctx, 0x0C28, 0x0C2C) {
        set(ctx, A1, SPEC_DATA_READY);
        rest(ctx);
        CD_GOTO(ctx, 0x0C2C, 0xBFC1EC00);
    }
    PSX_RESUME(0xBFC1EC00)
    CD_BLOCK(ctx, 0x0C2C, 0x0C3C) {
        set(ctx, A0, CD_CLASS);
        rest(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x0C3C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000C24_cont_BFC1EBFC 0xC28:0x4
//@psx bios 0x00000C28 ZozoDIRA_func_00000C24_cont_BFC1EBFC
void ZozoDIRA_func_00000C24_cont_BFC1EBFC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC24)
    CD_BLOCK(ctx, 0x0C28, 0x0C2C) {
        set(ctx, A1, SPEC_DATA_READY);
        rest(ctx);
        PSX_JUMP(ctx, TAIL_EVENT_A1);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000C24_cont_BFC1EC00 0xC2C:0x10
//@psx bios 0x00000C2C ZozoDIRA_func_00000C24_cont_BFC1EC00
void ZozoDIRA_func_00000C24_cont_BFC1EC00(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0xC24)
    CD_BLOCK(ctx, 0x0C2C, 0x0C3C) {
        set(ctx, A0, CD_CLASS);
        rest(ctx);
        PSX_CALL(ctx, VECTOR_B0, 0x0C3C);
    }
    PSX_ROUTINE_END(ctx)
}

// The event call's delay slot alone: on to the B0 vector, returning to 0x0C3C.
//@psx routine ZozoDIRA_func_00000C38 0xC38:0x4
//@psx bios 0x00000C38 ZozoDIRA_func_00000C38
void ZozoDIRA_func_00000C38(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC38)
    CD_BLOCK(ctx, 0x0C38, 0x0C3C) {
        cdd::rest(ctx);
        PSX_CALL(ctx, cdd::VECTOR_B0, 0x0C3C);
    }
    PSX_ROUTINE_END(ctx)
}

// After the event: on to the epilogue.
//@psx routine ZozoDIRA_func_00000C3C 0xC3C:0x4
//@psx bios 0x00000C3C ZozoDIRA_func_00000C3C
void ZozoDIRA_func_00000C3C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0xC3C)
    CD_BLOCK_N(ctx, 0x0C3C, 2) {
        cdd::rest(ctx);
        PSX_JUMP(ctx, cdd::EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}
