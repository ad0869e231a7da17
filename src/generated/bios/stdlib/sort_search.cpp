// The Shell sort and the two searches that call a caller's routine. Their state lives in saved
// registers, the frame and the caller's argument save area across those calls.
//
// The binary search treats its upper bound as exclusive throughout: after a negative result it
// becomes mid (the ROM's mid - 1 would leave element mid - 1 unexamined, so a key held there
// was not found).
#include "library.h"

namespace lib {

namespace {
// Sort frame: s0-s7 from +16, ra at +48.
constexpr uint32_t SORT_FRAME = 64;
constexpr int16_t SORT_SAVES = 16, SORT_RA = 48;
} // namespace

// Countdown scan: the routine (the fifth argument) with a0, a1 and the indexes count - 1 down
// to 0; a0, a1 and the count wait in the caller's save area (sp + 24 ... of the 24-byte frame).
//@psx routine lib::countdown_scan 0xBFC0611C:0x64
//@psx bios 0x1FC0611C lib::countdown_scan
//@psx cont lib::countdown_scan 0x1FC0611C 0xBFC06124
//@psx cont lib::countdown_scan 0x1FC0611C 0xBFC0612C
//@psx cont lib::countdown_scan 0x1FC0611C 0xBFC0614C
//@psx cont lib::countdown_scan 0x1FC0611C 0xBFC06160
//@psx cont lib::countdown_scan 0x1FC0611C 0xBFC06168
//@psx cont lib::countdown_scan 0x1FC0611C 0xBFC06174
void countdown_scan(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0611C)
    PSX_BLOCK(ctx, 0xBFC0611C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, sreg(ctx, A2) <= 0, 0xBFC06174, 0xBFC06124);
    }
    PSX_RESUME(0xBFC06124)
    PSX_BLOCK(ctx, 0xBFC06124, 2) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        LIB_MEM(sw(ctx, 0xBFC06128, RA, SP, 16));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0612C)
    PSX_BLOCK(ctx, 0xBFC0612C, 8) {
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, A2) - 1);
        LIB_MEM(sw(ctx, 0xBFC06130, A0, SP, 24));
        LIB_MEM(sw(ctx, 0xBFC06134, A1, SP, 28));
        LIB_MEM(sw(ctx, 0xBFC06138, A2, SP, 32));
        LIB_MEM(lw(ctx, 0xBFC0613C, T0, SP, 40));
        steps(ctx, 3);
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC0614C);
    }
    PSX_RESUME(0xBFC0614C)
    PSX_BLOCK(ctx, 0xBFC0614C, 5) {
        LIB_MEM(lw(ctx, 0xBFC0614C, A0, SP, 24));
        LIB_MEM(lw(ctx, 0xBFC06150, A1, SP, 28));
        LIB_MEM(lw(ctx, 0xBFC06154, A2, SP, 32));
        steps(ctx, 2);
        bool found = reg(ctx, V0) != 0;
        set(ctx, V0, reg(ctx, A1));
        PSX_BRANCH(ctx, found, 0xBFC06168, 0xBFC06160);
    }
    PSX_RESUME(0xBFC06160)
    PSX_BLOCK(ctx, 0xBFC06160, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, sreg(ctx, A2) > 0, 0xBFC0612C, 0xBFC06168);
    }
    PSX_RESUME(0xBFC06168)
    PSX_BLOCK(ctx, 0xBFC06168, 3) {
        LIB_MEM(lw(ctx, 0xBFC06168, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC06174)
    PSX_BLOCK(ctx, 0xBFC06174, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {
// Binary search frame (40 bytes): s0 lo, s1 base, s2 mid; the probe at +32. The caller's save
// area holds the key (+40), the upper bound (+48) and the size (+52); the comparison is the
// fifth argument (+56).
constexpr int16_t BS_S0 = 16, BS_S1 = 20, BS_S2 = 24, BS_RA = 28, BS_PROBE = 32, BS_KEY = 40, BS_HI = 48,
                  BS_SIZE = 52, BS_COMPARE = 56;
} // namespace

//@psx routine lib::binary_search 0xBFC06180:0xA0
//@psx bios 0x1FC06180 lib::binary_search
//@psx cont lib::binary_search 0x1FC06180 0xBFC061A8
//@psx cont lib::binary_search 0x1FC06180 0xBFC061BC
//@psx cont lib::binary_search 0x1FC06180 0xBFC061E0
//@psx cont lib::binary_search 0x1FC06180 0xBFC061E8
//@psx cont lib::binary_search 0x1FC06180 0xBFC061F0
//@psx cont lib::binary_search 0x1FC06180 0xBFC061F8
//@psx cont lib::binary_search 0x1FC06180 0xBFC06200
//@psx cont lib::binary_search 0x1FC06180 0xBFC06204
void binary_search(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06180)
    PSX_BLOCK(ctx, 0xBFC06180, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        LIB_MEM(sw(ctx, 0xBFC06184, S0, SP, BS_S0));
        LIB_MEM(sw(ctx, 0xBFC06188, S1, SP, BS_S1));
        LIB_MEM(sw(ctx, 0xBFC0618C, S2, SP, BS_S2));
        LIB_MEM(sw(ctx, 0xBFC06190, RA, SP, BS_RA));
        LIB_MEM(sw(ctx, 0xBFC06194, A0, SP, BS_KEY));
        LIB_MEM(sw(ctx, 0xBFC06198, A2, SP, BS_HI));
        LIB_MEM(sw(ctx, 0xBFC0619C, A3, SP, BS_SIZE));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC061A8)
    PSX_BLOCK(ctx, 0xBFC061A8, 5) {
        LIB_MEM(lw(ctx, 0xBFC061A8, V1, SP, BS_HI));
        LIB_MEM(lw(ctx, 0xBFC061AC, T0, SP, BS_SIZE));
        steps(ctx, 3);
        set(ctx, V0, sreg(ctx, S0) < sreg(ctx, V1) ? 1 : 0);
        set(ctx, V1, reg(ctx, V1) - reg(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06204, 0xBFC061BC);
    }
    PSX_RESUME(0xBFC061BC)
    PSX_BLOCK(ctx, 0xBFC061BC, 9) {
        steps(ctx, 2);
        set(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 1));
        set(ctx, S2, reg(ctx, S0) + reg(ctx, V1));
        mult(ctx, S2, T0);
        mflo(ctx, V0);
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S1) + reg(ctx, V0));
        LIB_MEM(lw(ctx, 0xBFC061D4, T1, SP, BS_COMPARE));
        LIB_MEM(lw(ctx, 0xBFC061D8, A1, SP, BS_KEY));
        steps(ctx, 1);
        LIB_MEM(sw(ctx, 0xBFC061DC, A0, SP, BS_PROBE));
        PSX_CALL(ctx, reg(ctx, T1), 0xBFC061E0);
    }
    PSX_RESUME(0xBFC061E0)
    PSX_BLOCK(ctx, 0xBFC061E0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06200, 0xBFC061E8);
    }
    PSX_RESUME(0xBFC061E8)
    PSX_BLOCK(ctx, 0xBFC061E8, 2) {
        steps(ctx, 2);
        bool below = sreg(ctx, V0) < 0;
        set(ctx, V1, reg(ctx, S2));
        PSX_BRANCH(ctx, below, 0xBFC061F8, 0xBFC061F0);
    }
    PSX_RESUME(0xBFC061F0)
    PSX_BLOCK(ctx, 0xBFC061F0, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0xBFC061A8);
    }
    PSX_RESUME(0xBFC061F8)
    PSX_BLOCK(ctx, 0xBFC061F8, 2) {
        steps(ctx, 1);
        LIB_MEM(sw(ctx, 0xBFC061FC, V1, SP, BS_HI));
        PSX_GOTO(ctx, 0xBFC061A8);
    }
    PSX_RESUME(0xBFC06200)
    PSX_BLOCK(ctx, 0xBFC06200, 1) {
        LIB_MEM(lw(ctx, 0xBFC06200, V0, SP, BS_PROBE));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06204)
    PSX_BLOCK(ctx, 0xBFC06204, 6) {
        LIB_MEM(lw(ctx, 0xBFC06204, S0, SP, BS_S0));
        LIB_MEM(lw(ctx, 0xBFC06208, S1, SP, BS_S1));
        LIB_MEM(lw(ctx, 0xBFC0620C, S2, SP, BS_S2));
        LIB_MEM(lw(ctx, 0xBFC06210, RA, SP, BS_RA));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 base, a1 count, a2 size, a3 comparison. s0 base, s1 count then total bytes, s2 size,
// s3 comparison, s4 gap, s5 offset i, s6 cur, s7 prev; t0-t4 the exchange.
//@psx routine lib::sort 0xBFC08478:0x160
//@psx bios 0x1FC08478 lib::sort
//@psx cont lib::sort 0x1FC08478 0xBFC08484
//@psx cont lib::sort 0x1FC08478 0xBFC084C0
//@psx cont lib::sort 0x1FC08478 0xBFC084D4
//@psx cont lib::sort 0x1FC08478 0xBFC084E0
//@psx cont lib::sort 0x1FC08478 0xBFC084F0
//@psx cont lib::sort 0x1FC08478 0xBFC08500
//@psx cont lib::sort 0x1FC08478 0xBFC08508
//@psx cont lib::sort 0x1FC08478 0xBFC08514
//@psx cont lib::sort 0x1FC08478 0xBFC08524
//@psx cont lib::sort 0x1FC08478 0xBFC08534
//@psx cont lib::sort 0x1FC08478 0xBFC0853C
//@psx cont lib::sort 0x1FC08478 0xBFC08564
//@psx cont lib::sort 0x1FC08478 0xBFC0856C
//@psx cont lib::sort 0x1FC08478 0xBFC08574
//@psx cont lib::sort 0x1FC08478 0xBFC0858C
//@psx cont lib::sort 0x1FC08478 0xBFC085B8
void sort(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08478)
    PSX_BLOCK(ctx, 0xBFC08478, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A1) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC085B8, 0xBFC08484);
    }
    PSX_RESUME(0xBFC08484)
    PSX_BLOCK(ctx, 0xBFC08484, 15) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SORT_FRAME);
        for (uint32_t i = 0; i < 8; ++i)
            LIB_MEM(sw(ctx, 0xBFC08488 + 4 * i, S0 + i, SP, static_cast<int16_t>(SORT_SAVES + 4 * i)));
        LIB_MEM(sw(ctx, 0xBFC084A8, RA, SP, SORT_RA));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC0858C, 0xBFC084C0);
    }
    // The gap count: 1, 4, 13 ... up to the first not below (count - 1) / 3.
    PSX_RESUME(0xBFC084C0)
    PSX_BLOCK(ctx, 0xBFC084C0, 5) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S1) - 1);
        set(ctx, T1, 3);
        divu(ctx, V0, T1);
        mflo(ctx, T0);
        steps(ctx, 1);
        set(ctx, V1, 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC084D4)
    PSX_BLOCK(ctx, 0xBFC084D4, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V1) < reg(ctx, T0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC084F0, 0xBFC084E0);
    }
    PSX_RESUME(0xBFC084E0)
    PSX_BLOCK(ctx, 0xBFC084E0, 4) {
        steps(ctx, 4);
        set(ctx, V1, 3 * reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0xBFC084D4);
    }
    PSX_RESUME(0xBFC084F0)
    PSX_BLOCK(ctx, 0xBFC084F0, 4) {
        mult(ctx, V1, S2);
        mflo(ctx, S4);
        mult(ctx, S1, S2);
        mflo(ctx, S1);
    }
    [[fallthrough]];
    // One pass per gap.
    PSX_RESUME(0xBFC08500)
    PSX_BLOCK(ctx, 0xBFC08500, 2) {
        steps(ctx, 2);
        set(ctx, S5, reg(ctx, S4));
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0xBFC0858C, 0xBFC08508);
    }
    PSX_RESUME(0xBFC08508)
    PSX_BLOCK(ctx, 0xBFC08508, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S5) < reg(ctx, S1) ? 1 : 0);
        set(ctx, S6, reg(ctx, S0) + reg(ctx, S5));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC08574, 0xBFC08514);
    }
    // Walk cur down by the gap while the pair is out of order.
    PSX_RESUME(0xBFC08514)
    PSX_BLOCK(ctx, 0xBFC08514, 4) {
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, S6) - reg(ctx, S0) < reg(ctx, S4) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0856C, 0xBFC08524);
    }
    PSX_RESUME(0xBFC08524)
    PSX_BLOCK(ctx, 0xBFC08524, 4) {
        steps(ctx, 4);
        set(ctx, S7, reg(ctx, S6) - reg(ctx, S4));
        set(ctx, A1, reg(ctx, S6));
        set(ctx, A0, reg(ctx, S7));
        PSX_CALL(ctx, reg(ctx, S3), 0xBFC08534);
    }
    PSX_RESUME(0xBFC08534)
    PSX_BLOCK(ctx, 0xBFC08534, 2) {
        steps(ctx, 2);
        set(ctx, T0, 0);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0xBFC0856C, 0xBFC0853C);
    }
    PSX_RESUME(0xBFC0853C)
    PSX_BLOCK(ctx, 0xBFC0853C, 10) {
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, S7) + reg(ctx, T0));
        set(ctx, T2, reg(ctx, S6) + reg(ctx, T0));
        lb(ctx, T3, T1, 0, false);
        lb(ctx, T4, T2, 0, false);
        sb(ctx, 0xBFC0854C, T4, T1, 0);
        sb(ctx, 0xBFC08550, T3, T2, 0);
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, V0, reg(ctx, T0) < reg(ctx, S2) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0853C, 0xBFC08564);
    }
    PSX_RESUME(0xBFC08564)
    PSX_BLOCK(ctx, 0xBFC08564, 2) {
        steps(ctx, 2);
        set(ctx, S6, reg(ctx, S7));
        PSX_GOTO(ctx, 0xBFC08514);
    }
    PSX_RESUME(0xBFC0856C)
    PSX_BLOCK(ctx, 0xBFC0856C, 2) {
        steps(ctx, 2);
        set(ctx, S5, reg(ctx, S5) + reg(ctx, S2));
        PSX_GOTO(ctx, 0xBFC08508);
    }
    // Next gap: (gap - size) / 3.
    PSX_RESUME(0xBFC08574)
    PSX_BLOCK(ctx, 0xBFC08574, 6) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S4) - reg(ctx, S2));
        set(ctx, V1, 3);
        divu(ctx, V0, V1);
        mflo(ctx, S4);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC08500);
    }
    PSX_RESUME(0xBFC0858C)
    PSX_BLOCK(ctx, 0xBFC0858C, 11) {
        for (uint32_t i = 0; i < 8; ++i)
            LIB_MEM(lw(ctx, 0xBFC0858C + 4 * i, S0 + i, SP, static_cast<int16_t>(SORT_SAVES + 4 * i)));
        LIB_MEM(lw(ctx, 0xBFC085AC, RA, SP, SORT_RA));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + SORT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC085B8)
    PSX_BLOCK(ctx, 0xBFC085B8, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace lib
