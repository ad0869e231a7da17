// The ROM's byte-region routines: copy, overlap-safe copy, compare, fill, byte search and the
// three guarded front ends. Every access is a single byte, so no region needs alignment; each
// routine changes v0 and only the registers its caller may expect it to use.
//
// Block sizes are estimates of the ROM code's instruction counts (no description lists them);
// each block charges its count as the timed loads and stores it makes plus plain steps.
#include "core/routine_kit.h"

using namespace rk;

namespace {

constexpr uint32_t MEM_COPY = 0xBFC085D8;
constexpr uint32_t MEM_COMPARE = 0xBFC08674;
constexpr uint32_t MEM_FILL = 0xBFC086C4;

} // namespace

#define MR_STEPS(n) rk::steps(ctx, (n))
#define MR_SW(pc, rt, base, offset)                                                                \
    do {                                                                                           \
        if (!sw(ctx, pc, rt, base, offset))                                                        \
            PSX_LEAVE();                                                                           \
    } while (0)
#define MR_LW(pc, rt, base, offset)                                                                \
    do {                                                                                           \
        if (!lw(ctx, pc, rt, base, offset))                                                        \
            PSX_LEAVE();                                                                           \
    } while (0)

// Byte search: v0 walks the region, a2 counts down; each byte (zero-extended) is compared with
// the whole of a1, so a value outside 0-255 never matches.
//@psx routine ZozoDIRA_func_1FC05894
//@psx bios 0x1FC05894 ZozoDIRA_func_1FC05894
//@psx cont ZozoDIRA_func_1FC05894 0x1FC05894 0xBFC05898
//@psx cont ZozoDIRA_func_1FC05894 0x1FC05894 0xBFC058A0
//@psx cont ZozoDIRA_func_1FC05894 0x1FC05894 0xBFC058B0
//@psx cont ZozoDIRA_func_1FC05894 0x1FC05894 0xBFC058B8
//@psx cont ZozoDIRA_func_1FC05894 0x1FC05894 0xBFC058C0
void ZozoDIRA_func_1FC05894(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05894)
    PSX_BLOCK(ctx, 0xBFC05894, 1) {
        MR_STEPS(1);
        set(ctx, V0, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05898)
    PSX_BLOCK(ctx, 0xBFC05898, 2) {
        MR_STEPS(2);
        bool done = reg(ctx, A2) == 0;
        set(ctx, A2, reg(ctx, A2) - 1);
        PSX_BRANCH(ctx, done, 0xBFC058B8, 0xBFC058A0);
    }
    PSX_RESUME(0xBFC058A0)
    PSX_BLOCK(ctx, 0xBFC058A0, 4) {
        lb(ctx, V1, V0, 0, false);
        MR_STEPS(3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A1), 0xBFC058C0, 0xBFC058B0);
    }
    PSX_RESUME(0xBFC058B0)
    PSX_BLOCK(ctx, 0xBFC058B0, 2) {
        MR_STEPS(2);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0xBFC05898);
    }
    PSX_RESUME(0xBFC058B8)
    PSX_BLOCK(ctx, 0xBFC058B8, 2) {
        MR_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC058C0)
    PSX_BLOCK(ctx, 0xBFC058C0, 2) {
        MR_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Guarded copy, source first (a0 source, a1 destination): null source gives 0, a negative count
// gives the source, otherwise the copy runs and the source is returned. v0 = s0 on every path.
//@psx routine ZozoDIRA_func_1FC0604C
//@psx bios 0x1FC0604C ZozoDIRA_func_1FC0604C
//@psx cont ZozoDIRA_func_1FC0604C 0x1FC0604C 0xBFC06060
//@psx cont ZozoDIRA_func_1FC0604C 0x1FC0604C 0xBFC06068
//@psx cont ZozoDIRA_func_1FC0604C 0x1FC0604C 0xBFC06070
void ZozoDIRA_func_1FC0604C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0604C)
    PSX_BLOCK(ctx, 0xBFC0604C, 5) {
        MR_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        MR_SW(0xBFC06050, S0, SP, 16);
        MR_STEPS(2);
        set(ctx, S0, reg(ctx, A0));
        MR_SW(0xBFC0605C, RA, SP, 20);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0xBFC06070, 0xBFC06060);
    }
    PSX_RESUME(0xBFC06060)
    PSX_BLOCK(ctx, 0xBFC06060, 2) {
        MR_STEPS(2);
        bool negative = static_cast<int32_t>(reg(ctx, A2)) < 0;
        set(ctx, A0, reg(ctx, A1));
        PSX_BRANCH(ctx, negative, 0xBFC06070, 0xBFC06068);
    }
    PSX_RESUME(0xBFC06068)
    PSX_BLOCK(ctx, 0xBFC06068, 2) {
        MR_STEPS(2);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, MEM_COPY, 0xBFC06070);
    }
    PSX_RESUME(0xBFC06070)
    PSX_BLOCK(ctx, 0xBFC06070, 5) {
        MR_STEPS(1);
        set(ctx, V0, reg(ctx, S0));
        MR_LW(0xBFC06074, RA, SP, 20);
        MR_LW(0xBFC06078, S0, SP, 16);
        MR_STEPS(2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Guarded clear (a0 destination, a1 count): null destination or a count below 1 gives 0.
//@psx routine ZozoDIRA_func_1FC06084
//@psx bios 0x1FC06084 ZozoDIRA_func_1FC06084
//@psx cont ZozoDIRA_func_1FC06084 0x1FC06084 0xBFC0609C
//@psx cont ZozoDIRA_func_1FC06084 0x1FC06084 0xBFC060A4
//@psx cont ZozoDIRA_func_1FC06084 0x1FC06084 0xBFC060AC
//@psx cont ZozoDIRA_func_1FC06084 0x1FC06084 0xBFC060B0
void ZozoDIRA_func_1FC06084(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06084)
    PSX_BLOCK(ctx, 0xBFC06084, 6) {
        MR_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        MR_SW(0xBFC06088, S0, SP, 16);
        MR_SW(0xBFC0608C, RA, SP, 20);
        MR_STEPS(3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC060B0, 0xBFC0609C);
    }
    PSX_RESUME(0xBFC0609C)
    PSX_BLOCK(ctx, 0xBFC0609C, 2) {
        MR_STEPS(2);
        bool empty = static_cast<int32_t>(reg(ctx, A1)) <= 0;
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, empty, 0xBFC060B0, 0xBFC060A4);
    }
    PSX_RESUME(0xBFC060A4)
    PSX_BLOCK(ctx, 0xBFC060A4, 2) {
        MR_STEPS(2);
        set(ctx, A1, 0);
        PSX_CALL(ctx, MEM_FILL, 0xBFC060AC);
    }
    PSX_RESUME(0xBFC060AC)
    PSX_BLOCK(ctx, 0xBFC060AC, 1) {
        MR_STEPS(1);
        set(ctx, V0, reg(ctx, S0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC060B0)
    PSX_BLOCK(ctx, 0xBFC060B0, 4) {
        MR_LW(0xBFC060B0, RA, SP, 20);
        MR_LW(0xBFC060B4, S0, SP, 16);
        MR_STEPS(2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Guarded compare: either pointer 0 gives 0; otherwise a jump into the compare routine, which
// returns straight to the caller.
//@psx routine ZozoDIRA_func_1FC060C4
//@psx bios 0x1FC060C4 ZozoDIRA_func_1FC060C4
//@psx cont ZozoDIRA_func_1FC060C4 0x1FC060C4 0xBFC060CC
//@psx cont ZozoDIRA_func_1FC060C4 0x1FC060C4 0xBFC060D4
//@psx cont ZozoDIRA_func_1FC060C4 0x1FC060C4 0xBFC060DC
void ZozoDIRA_func_1FC060C4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC060C4)
    PSX_BLOCK(ctx, 0xBFC060C4, 2) {
        MR_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC060DC, 0xBFC060CC);
    }
    PSX_RESUME(0xBFC060CC)
    PSX_BLOCK(ctx, 0xBFC060CC, 2) {
        MR_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC060DC, 0xBFC060D4);
    }
    PSX_RESUME(0xBFC060D4)
    PSX_BLOCK(ctx, 0xBFC060D4, 2) {
        MR_STEPS(2);
        PSX_JUMP(ctx, MEM_COMPARE);
    }
    PSX_RESUME(0xBFC060DC)
    PSX_BLOCK(ctx, 0xBFC060DC, 2) {
        MR_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Copy: a3 is the index, v1 the byte, a0 the destination byte's address; ascending order, so a
// destination just above the source re-reads bytes already written.
//@psx routine ZozoDIRA_func_1FC085D8
//@psx bios 0x1FC085D8 ZozoDIRA_func_1FC085D8
//@psx cont ZozoDIRA_func_1FC085D8 0x1FC085D8 0xBFC085E0
//@psx cont ZozoDIRA_func_1FC085D8 0x1FC085D8 0xBFC085E8
//@psx cont ZozoDIRA_func_1FC085D8 0x1FC085D8 0xBFC085FC
void ZozoDIRA_func_1FC085D8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC085D8)
    PSX_BLOCK(ctx, 0xBFC085D8, 2) {
        MR_STEPS(2);
        set(ctx, V0, reg(ctx, A0));
        set(ctx, A3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC085E0)
    PSX_BLOCK(ctx, 0xBFC085E0, 2) {
        MR_STEPS(2);
        set(ctx, V1, reg(ctx, A1) + reg(ctx, A3));
        PSX_BRANCH(ctx, reg(ctx, A3) == reg(ctx, A2), 0xBFC085FC, 0xBFC085E8);
    }
    PSX_RESUME(0xBFC085E8)
    PSX_BLOCK(ctx, 0xBFC085E8, 5) {
        lb(ctx, V1, V1, 0, false);
        MR_STEPS(3);
        set(ctx, A0, reg(ctx, V0) + reg(ctx, A3));
        set(ctx, A3, reg(ctx, A3) + 1);
        sb(ctx, 0xBFC085F8, V1, A0, 0);
        PSX_GOTO(ctx, 0xBFC085E0);
    }
    PSX_RESUME(0xBFC085FC)
    PSX_BLOCK(ctx, 0xBFC085FC, 2) {
        MR_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Overlap-safe copy: forward when the destination lies below the source, nothing when they are
// equal, otherwise backward from the ends (a0, a1 end pointers, a3 bytes moved).
//@psx routine ZozoDIRA_func_1FC08604
//@psx bios 0x1FC08604 ZozoDIRA_func_1FC08604
//@psx cont ZozoDIRA_func_1FC08604 0x1FC08604 0xBFC08614
//@psx cont ZozoDIRA_func_1FC08604 0x1FC08604 0xBFC0861C
//@psx cont ZozoDIRA_func_1FC08604 0x1FC08604 0xBFC08620
//@psx cont ZozoDIRA_func_1FC08604 0x1FC08604 0xBFC08628
//@psx cont ZozoDIRA_func_1FC08604 0x1FC08604 0xBFC0863C
//@psx cont ZozoDIRA_func_1FC08604 0x1FC08604 0xBFC08644
//@psx cont ZozoDIRA_func_1FC08604 0x1FC08604 0xBFC08658
void ZozoDIRA_func_1FC08604(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08604)
    PSX_BLOCK(ctx, 0xBFC08604, 4) {
        MR_STEPS(4);
        set(ctx, V0, reg(ctx, A0));
        set(ctx, V1, reg(ctx, A0) < reg(ctx, A1) ? 1 : 0);
        set(ctx, A3, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0863C, 0xBFC08614);
    }
    PSX_RESUME(0xBFC08614)
    PSX_BLOCK(ctx, 0xBFC08614, 2) {
        MR_STEPS(2);
        bool same = reg(ctx, A0) == reg(ctx, A1);
        set(ctx, A0, reg(ctx, A0) + reg(ctx, A2));
        PSX_BRANCH(ctx, same, 0xBFC08658, 0xBFC0861C);
    }
    PSX_RESUME(0xBFC0861C)
    PSX_BLOCK(ctx, 0xBFC0861C, 1) {
        MR_STEPS(1);
        set(ctx, A1, reg(ctx, A1) + reg(ctx, A2));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC08620)
    PSX_BLOCK(ctx, 0xBFC08620, 2) {
        MR_STEPS(2);
        bool done = reg(ctx, A3) == reg(ctx, A2);
        set(ctx, A0, reg(ctx, A0) - 1);
        PSX_BRANCH(ctx, done, 0xBFC08658, 0xBFC08628);
    }
    PSX_RESUME(0xBFC08628)
    PSX_BLOCK(ctx, 0xBFC08628, 5) {
        MR_STEPS(1);
        set(ctx, A1, reg(ctx, A1) - 1);
        lb(ctx, V1, A1, 0, false);
        MR_STEPS(2);
        set(ctx, A3, reg(ctx, A3) + 1);
        sb(ctx, 0xBFC08638, V1, A0, 0);
        PSX_GOTO(ctx, 0xBFC08620);
    }
    PSX_RESUME(0xBFC0863C)
    PSX_BLOCK(ctx, 0xBFC0863C, 2) {
        MR_STEPS(2);
        set(ctx, V1, reg(ctx, A1) + reg(ctx, A3));
        PSX_BRANCH(ctx, reg(ctx, A3) == reg(ctx, A2), 0xBFC08658, 0xBFC08644);
    }
    PSX_RESUME(0xBFC08644)
    PSX_BLOCK(ctx, 0xBFC08644, 5) {
        lb(ctx, V1, V1, 0, false);
        MR_STEPS(3);
        set(ctx, A0, reg(ctx, V0) + reg(ctx, A3));
        set(ctx, A3, reg(ctx, A3) + 1);
        sb(ctx, 0xBFC08654, V1, A0, 0);
        PSX_GOTO(ctx, 0xBFC0863C);
    }
    PSX_RESUME(0xBFC08658)
    PSX_BLOCK(ctx, 0xBFC08658, 2) {
        MR_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Compare: unsigned bytes; -1 or 1 at the first difference, 0 when equal over the count.
// a3 is the index, v1 and t0 the two bytes.
//@psx routine ZozoDIRA_func_1FC08674
//@psx bios 0x1FC08674 ZozoDIRA_func_1FC08674
//@psx cont ZozoDIRA_func_1FC08674 0x1FC08674 0xBFC08678
//@psx cont ZozoDIRA_func_1FC08674 0x1FC08674 0xBFC08680
//@psx cont ZozoDIRA_func_1FC08674 0x1FC08674 0xBFC08698
//@psx cont ZozoDIRA_func_1FC08674 0x1FC08674 0xBFC086A4
//@psx cont ZozoDIRA_func_1FC08674 0x1FC08674 0xBFC086AC
//@psx cont ZozoDIRA_func_1FC08674 0x1FC08674 0xBFC086B4
void ZozoDIRA_func_1FC08674(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08674)
    PSX_BLOCK(ctx, 0xBFC08674, 1) {
        MR_STEPS(1);
        set(ctx, A3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC08678)
    PSX_BLOCK(ctx, 0xBFC08678, 2) {
        MR_STEPS(2);
        set(ctx, V1, reg(ctx, A0) + reg(ctx, A3));
        PSX_BRANCH(ctx, reg(ctx, A3) == reg(ctx, A2), 0xBFC086B4, 0xBFC08680);
    }
    PSX_RESUME(0xBFC08680)
    PSX_BLOCK(ctx, 0xBFC08680, 6) {
        lb(ctx, V1, V1, 0, false);
        MR_STEPS(1);
        set(ctx, T0, reg(ctx, A1) + reg(ctx, A3));
        lb(ctx, T0, T0, 0, false);
        MR_STEPS(3);
        set(ctx, A3, reg(ctx, A3) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, T0), 0xBFC08678, 0xBFC08698);
    }
    PSX_RESUME(0xBFC08698)
    PSX_BLOCK(ctx, 0xBFC08698, 3) {
        MR_STEPS(3);
        set(ctx, V1, reg(ctx, V1) < reg(ctx, T0) ? 1 : 0);
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC086AC, 0xBFC086A4);
    }
    PSX_RESUME(0xBFC086A4)
    PSX_BLOCK(ctx, 0xBFC086A4, 2) {
        MR_STEPS(2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC086AC)
    PSX_BLOCK(ctx, 0xBFC086AC, 2) {
        MR_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC086B4)
    PSX_BLOCK(ctx, 0xBFC086B4, 2) {
        MR_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Fill: the low byte of a1 from a0 up to a0 + a2 (end in a2, pointer in v1).
//@psx routine ZozoDIRA_func_1FC086C4
//@psx bios 0x1FC086C4 ZozoDIRA_func_1FC086C4
//@psx cont ZozoDIRA_func_1FC086C4 0x1FC086C4 0xBFC086D0
//@psx cont ZozoDIRA_func_1FC086C4 0x1FC086C4 0xBFC086D8
//@psx cont ZozoDIRA_func_1FC086C4 0x1FC086C4 0xBFC086E4
void ZozoDIRA_func_1FC086C4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC086C4)
    PSX_BLOCK(ctx, 0xBFC086C4, 3) {
        MR_STEPS(3);
        set(ctx, V0, reg(ctx, A0));
        set(ctx, A2, reg(ctx, A0) + reg(ctx, A2));
        set(ctx, V1, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC086D0)
    PSX_BLOCK(ctx, 0xBFC086D0, 2) {
        MR_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0xBFC086E4, 0xBFC086D8);
    }
    PSX_RESUME(0xBFC086D8)
    PSX_BLOCK(ctx, 0xBFC086D8, 3) {
        sb(ctx, 0xBFC086D8, A1, V1, 0);
        MR_STEPS(2);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0xBFC086D0);
    }
    PSX_RESUME(0xBFC086E4)
    PSX_BLOCK(ctx, 0xBFC086E4, 2) {
        MR_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
