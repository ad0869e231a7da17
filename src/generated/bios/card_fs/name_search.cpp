// Directory search: the first entry at or after a start index whose block state is the one the
// kernel's search mode asks for and whose name matches a pattern ('?' matches any byte and the
// name's end).
#include "card_device.h"

namespace cardfs {

namespace {

constexpr uint32_t SEARCH_FRAME = 32;
constexpr int16_t SR_S0 = 12, SR_RA = 28;

} // namespace

// a0 = port number, a1 = start index, a2 = pattern. Result the index found (also stored as the
// last found index), or -1. s0 = port, s1 = index, s2 = pattern, s3 = cache entry,
// t1 = wanted state, t2 = name byte pointer, t4 = pattern byte pointer.
//@psx routine cardfs::search_directory 0xBFC01A84:0x140
//@psx bios 0x1FC01A84 cardfs::search_directory
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01AB4
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01AB8
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01AE8
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01AF4
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01AFC
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B04
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B10
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B18
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B24
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B2C
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B30
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B44
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B4C
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B5C
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B64
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B6C
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01B74
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01BA0
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01BA8
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01BB0
//@psx cont cardfs::search_directory 0x1FC01A84 0xBFC01BB8
void search_directory(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01A84)
    PSX_BLOCK(ctx, 0xBFC01A84, 1 + 5 + 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SEARCH_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC01A88, SR_S0, {S0, S1, S2, S3, RA}));
        steps(ctx, 5);  // moves; bgez a0; move v0, a0
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC01AB8, 0xBFC01AB4);
    }
    PSX_RESUME(0xBFC01AB4)
    PSX_BLOCK(ctx, 0xBFC01AB4, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + 15);
        PSX_GOTO(ctx, 0xBFC01AB8);
    }
    PSX_RESUME(0xBFC01AB8)
    PSX_BLOCK(ctx, 0xBFC01AB8, 8) {
        steps(ctx, 8);
        const uint32_t p = static_cast<uint32_t>(sreg(ctx, V0) >> 4);
        set(ctx, S3, DIR_CACHE + (p << 9) - (p << 5) + (reg(ctx, S1) << 5));
        PSX_GOTO(ctx, 0xBFC01AE8);
    }
    PSX_RESUME(0xBFC01AE8)
    PSX_BLOCK(ctx, 0xBFC01AE8, 3) {
        steps(ctx, 3);  // slti; beqz; nop
        set(ctx, T0, sreg(ctx, S1) < static_cast<int32_t>(ENTRIES));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC01BA0, 0xBFC01AF4);
    }
    PSX_RESUME(0xBFC01AF4)
    PSX_BLOCK(ctx, 0xBFC01AF4, 3) {
        c0_setup(ctx, C0_SEARCH_MODE);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC01AFC);
    }
    PSX_RESUME(0xBFC01AFC)
    PSX_BLOCK(ctx, 0xBFC01AFC, 2) {
        steps(ctx, 2);  // beqz v0; li t1, 0x51
        set(ctx, T1, STATE_FIRST);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01B10, 0xBFC01B04);
    }
    PSX_RESUME(0xBFC01B04)
    PSX_BLOCK(ctx, 0xBFC01B04, 1) {
        steps(ctx, 1);
        set(ctx, T1, STATE_DELETED_FIRST);
        PSX_GOTO(ctx, 0xBFC01B10);
    }
    PSX_RESUME(0xBFC01B10)
    PSX_BLOCK(ctx, 0xBFC01B10, 1 + 2) {
        CFS_MEM(lw(ctx, 0xBFC01B10, T0, S3, ENTRY_STATE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC01B74, 0xBFC01B18);
    }
    // The name's length (bytes up to the first zero).
    PSX_RESUME(0xBFC01B18)
    PSX_BLOCK(ctx, 0xBFC01B18, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        set(ctx, T2, reg(ctx, S3) + ENTRY_NAME);
        PSX_GOTO(ctx, 0xBFC01B24);
    }
    PSX_RESUME(0xBFC01B24)
    PSX_BLOCK(ctx, 0xBFC01B24, 1 + 2) {
        lb(ctx, T3, T2, 0, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC01B30, 0xBFC01B2C);
    }
    PSX_RESUME(0xBFC01B2C)
    PSX_BLOCK(ctx, 0xBFC01B2C, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        set(ctx, T2, reg(ctx, T2) + 1);
        PSX_GOTO(ctx, 0xBFC01B24);
    }
    PSX_RESUME(0xBFC01B30)
    PSX_BLOCK(ctx, 0xBFC01B30, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01B74, 0xBFC01B44);
    }
    // Name against pattern, byte by byte.
    PSX_RESUME(0xBFC01B44)
    PSX_BLOCK(ctx, 0xBFC01B44, 2) {
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) + ENTRY_NAME);
        set(ctx, T4, reg(ctx, S2));
        PSX_GOTO(ctx, 0xBFC01B4C);
    }
    PSX_RESUME(0xBFC01B4C)
    PSX_BLOCK(ctx, 0xBFC01B4C, 2 + 2) {
        lb(ctx, T3, T2, 0, true);
        lb(ctx, T5, T4, 0, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC01B6C, 0xBFC01B5C);
    }
    PSX_RESUME(0xBFC01B5C)
    PSX_BLOCK(ctx, 0xBFC01B5C, 4) {
        steps(ctx, 4);  // li at, '?'; beq t5, at; bne t5, t3 (both with slots)
        set(ctx, AT, WILD);
        PSX_BRANCH(ctx, reg(ctx, T5) == WILD || reg(ctx, T5) == reg(ctx, T3), 0xBFC01B64, 0xBFC01B74);
    }
    PSX_RESUME(0xBFC01B64)
    PSX_BLOCK(ctx, 0xBFC01B64, 2) {
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, T2) + 1);
        set(ctx, T4, reg(ctx, T4) + 1);
        PSX_GOTO(ctx, 0xBFC01B4C);
    }
    // The name ended: a pattern end or a '?' there matches.
    PSX_RESUME(0xBFC01B6C)
    PSX_BLOCK(ctx, 0xBFC01B6C, 4) {
        steps(ctx, 4);
        set(ctx, AT, WILD);
        PSX_BRANCH(ctx, reg(ctx, T5) == 0 || reg(ctx, T5) == WILD, 0xBFC01BA8, 0xBFC01B74);
    }
    PSX_RESUME(0xBFC01B74)
    PSX_BLOCK(ctx, 0xBFC01B74, 3) {
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S3, reg(ctx, S3) + ENTRY_BYTES);
        PSX_GOTO(ctx, 0xBFC01AE8);
    }
    PSX_RESUME(0xBFC01BA0)
    PSX_BLOCK(ctx, 0xBFC01BA0, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0xBFC01BB8);
    }
    PSX_RESUME(0xBFC01BA8)
    PSX_BLOCK(ctx, 0xBFC01BA8, 1) {
        CFS_MEM(sw(ctx, 0xBFC01BA8, S1, ZERO, LAST_FOUND));
        PSX_GOTO(ctx, 0xBFC01BB0);
    }
    PSX_RESUME(0xBFC01BB0)
    PSX_BLOCK(ctx, 0xBFC01BB0, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC01BB8);
    }
    PSX_RESUME(0xBFC01BB8)
    PSX_BLOCK(ctx, 0xBFC01BB8, 5 + 2) {
        CFS_MEM(load_regs(ctx, 0xBFC01BB8, SR_S0, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + SEARCH_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
