// Thread services: find a free block, open, close and change. Blocks are 192 bytes in the table
// named by words 0x110 (base) and 0x114 (size in bytes); a handle's low 16 bits are the index.
// The switch itself is system call 3.
//
// Close refuses an index at or beyond the block count (size / 192): it touches nothing and
// returns 0, where the ROM writes past the table. The check makes its first block longer than
// the ROM's.
#include "services.h"

namespace svc {

// t0 = count (size / 192), v1 walks the blocks, v0 counts, t1 = 0x1000.
//@psx routine svc::find_free_thread 0xBFC06834:0x58
//@psx bios 0x1FC06834 svc::find_free_thread
//@psx cont svc::find_free_thread 0x1FC06834 0xBFC06850
//@psx cont svc::find_free_thread 0x1FC06834 0xBFC0685C
//@psx cont svc::find_free_thread 0x1FC06834 0xBFC0686C
//@psx cont svc::find_free_thread 0x1FC06834 0xBFC06878
//@psx cont svc::find_free_thread 0x1FC06834 0xBFC0687C
void find_free_thread(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06834)
    PSX_BLOCK(ctx, 0xBFC06834, 7) {
        SVC_MEM(lw(ctx, 0xBFC06834, T0, ZERO, SYS_TCB_SIZE));
        steps(ctx, 1);
        set(ctx, T1, TCB_BYTES);
        divu(ctx, T0, T1);
        SVC_MEM(lw(ctx, 0xBFC06840, V1, ZERO, SYS_TCB));
        steps(ctx, 1);
        set(ctx, V0, 0);
        mflo(ctx, T0);
        steps(ctx, 1);
        set(ctx, T1, TCB_FREE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06850)
    PSX_BLOCK(ctx, 0xBFC06850, 3) {
        steps(ctx, 3);
        set(ctx, T2, reg(ctx, V0) < reg(ctx, T0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0xBFC06878, 0xBFC0685C);
    }
    PSX_RESUME(0xBFC0685C)
    PSX_BLOCK(ctx, 0xBFC0685C, 4) {
        SVC_MEM(lw(ctx, 0xBFC0685C, T2, V1, TCB_STATUS));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T2) == reg(ctx, T1), 0xBFC0687C, 0xBFC0686C);
    }
    PSX_RESUME(0xBFC0686C)
    PSX_BLOCK(ctx, 0xBFC0686C, 3) {
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, V1) + TCB_BYTES);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0xBFC06850);
    }
    PSX_RESUME(0xBFC06878)
    PSX_BLOCK(ctx, 0xBFC06878, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0687C)
    PSX_BLOCK(ctx, 0xBFC0687C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 entry, a1 stack, a2 gp (the find routine leaves them alone).
//@psx routine svc::open_thread 0xBFC0688C:0x6C
//@psx bios 0x1FC0688C svc::open_thread
//@psx cont svc::open_thread 0x1FC0688C 0xBFC0689C
//@psx cont svc::open_thread 0x1FC0688C 0xBFC068A8
//@psx cont svc::open_thread 0x1FC0688C 0xBFC068E0
void open_thread(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0688C)
    PSX_BLOCK(ctx, 0xBFC0688C, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC06890, RA, SP, 16));
        steps(ctx, 2);
        PSX_CALL(ctx, 0xBFC06834, 0xBFC0689C);
    }
    PSX_RESUME(0xBFC0689C)
    PSX_BLOCK(ctx, 0xBFC0689C, 3) {
        steps(ctx, 2);
        set(ctx, V1, 0xFFFFFFFF);
        bool none = reg(ctx, V0) == reg(ctx, V1);
        SVC_MEM(lw(ctx, 0xBFC068A4, V1, ZERO, SYS_TCB));
        PSX_BRANCH(ctx, none, 0xBFC068E0, 0xBFC068A8);
    }
    PSX_RESUME(0xBFC068A8)
    PSX_BLOCK(ctx, 0xBFC068A8, 14) {
        steps(ctx, 1);
        set(ctx, T0, TCB_BYTES);
        multu(ctx, V0, T0);
        mflo(ctx, T0);
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        set(ctx, T0, TCB_IN_USE);
        SVC_MEM(sw(ctx, 0xBFC068B8, T0, V1, TCB_STATUS));
        steps(ctx, 1);
        set(ctx, T0, TCB_FREE);
        SVC_MEM(sw(ctx, 0xBFC068C0, T0, V1, TCB_WORD4));
        SVC_MEM(sw(ctx, 0xBFC068C4, A1, V1, TCB_SP));
        SVC_MEM(sw(ctx, 0xBFC068C8, A1, V1, TCB_FP));
        SVC_MEM(sw(ctx, 0xBFC068CC, A0, V1, TCB_RESUME));
        SVC_MEM(sw(ctx, 0xBFC068D0, A2, V1, TCB_GP));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | THREAD_TAG);
        PSX_GOTO(ctx, 0xBFC068E0);
    }
    PSX_RESUME(0xBFC068E0)
    PSX_BLOCK(ctx, 0xBFC068E0, 3) {
        SVC_MEM(lw(ctx, 0xBFC068E0, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Status 0x1000; nothing else of the block changes.
//@psx routine svc::close_thread 0xBFC068F8:0x2C
//@psx bios 0x1FC068F8 svc::close_thread
//@psx cont svc::close_thread 0x1FC068F8 0xBFC06910
//@psx cont svc::close_thread 0x1FC068F8 0xBFC0691C
void close_thread(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC068F8)
    PSX_BLOCK(ctx, 0xBFC068F8, 8) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) & 0xFFFF);
        SVC_MEM(lw(ctx, 0xBFC068FC, V0, ZERO, SYS_TCB_SIZE));
        steps(ctx, 1);
        set(ctx, V1, TCB_BYTES);
        divu(ctx, V0, V1);
        mflo(ctx, V1);
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, A0) < reg(ctx, V1) ? 1 : 0);
        SVC_MEM(lw(ctx, 0xBFC06914, V0, ZERO, SYS_TCB));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0691C, 0xBFC06910);
    }
    PSX_RESUME(0xBFC06910)
    PSX_BLOCK(ctx, 0xBFC06910, 8) {
        steps(ctx, 1);
        set(ctx, V1, TCB_BYTES);
        multu(ctx, A0, V1);
        mflo(ctx, V1);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        set(ctx, V1, TCB_FREE);
        SVC_MEM(sw(ctx, 0xBFC06920, V1, V0, TCB_STATUS));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0691C)
    PSX_BLOCK(ctx, 0xBFC0691C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// System call 3 with a1 = base + 192 x (a0 AND 0xFFFF); returns when this thread runs again.
//@psx routine svc::change_thread 0xBFC06924:0x2C
//@psx bios 0x1FC06924 svc::change_thread
//@psx cont svc::change_thread 0x1FC06924 0xBFC06948
void change_thread(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06924)
    PSX_BLOCK(ctx, 0xBFC06924, 8) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) & 0xFFFF);
        SVC_MEM(lw(ctx, 0xBFC06928, V0, ZERO, SYS_TCB));
        steps(ctx, 1);
        set(ctx, V1, TCB_BYTES);
        multu(ctx, A0, V1);
        mflo(ctx, V1);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, V0) + reg(ctx, V1));
        set(ctx, A0, 3);
        if (bios_syscall(ctx, 0xBFC06944))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06948)
    PSX_BLOCK(ctx, 0xBFC06948, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace svc
