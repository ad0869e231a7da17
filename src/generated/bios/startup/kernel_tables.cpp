// Kernel pointer tables: the handler-chain table, the process block with the thread control
// blocks, and the event control blocks, each allocated from the kernel heap (B0 function 0)
// and published in the kernel system table at 0x100.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t THREAD_TABLE_MESSAGE = 0xBFC09A78, EVENT_TABLE_MESSAGE = 0xBFC09810;
constexpr uint32_t HANDLER_TABLE_BYTES = 32;
constexpr int16_t SYS_HANDLERS = 0x100, SYS_HANDLERS_SIZE = 0x104, SYS_PROCESS = 0x108,
                  SYS_PROCESS_SIZE = 0x10C, SYS_TCBS = 0x110, SYS_TCBS_SIZE = 0x114,
                  SYS_EVENTS = 0x120, SYS_EVENTS_SIZE = 0x124;
constexpr uint32_t TCB_FREE = 0x1000, TCB_IN_USE = 0x4000;
constexpr uint32_t EVENT_RECORD_BYTES = 28;
constexpr int16_t EVENT_STATUS = 4;

} // namespace

// Event table (a0 = record count): published size first, then address; status words cleared
// while the record address is below the table's end (unsigned).
//@psx routine ZozoDIRA_func_1FC05578
//@psx bios 0x1FC05578 ZozoDIRA_func_1FC05578
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC05598
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC055B0
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC055B8
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC055C8
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC055D4
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC055E0
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC055E8
//@psx cont ZozoDIRA_func_1FC05578 0x1FC05578 0xBFC055EC
void ZozoDIRA_func_1FC05578(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05578)
    PSX_BLOCK(ctx, 0xBFC05578, 8) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SU_SW(0xBFC0557C, RA, SP, 24);
        SU_SW(0xBFC05580, S0, SP, 16);
        SU_SW(0xBFC05584, S1, SP, 20);
        SU_STEPS(4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, A0, EVENT_TABLE_MESSAGE);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, PRINT, 0xBFC05598);
    }
    PSX_RESUME(0xBFC05598)
    PSX_BLOCK(ctx, 0xBFC05598, 6) {
        SU_STEPS(6);
        set(ctx, V0, reg(ctx, S0) << 3);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, S0));
        set(ctx, S1, reg(ctx, V0) << 2);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, T1, B0_ALLOC);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC055B0);
    }
    PSX_RESUME(0xBFC055B0)
    PSX_BLOCK(ctx, 0xBFC055B0, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC055E8, 0xBFC055B8);
    }
    PSX_RESUME(0xBFC055B8)
    PSX_BLOCK(ctx, 0xBFC055B8, 4) {
        SU_SW(0xBFC055B8, S1, ZERO, SYS_EVENTS_SIZE);
        SU_SW(0xBFC055BC, V0, ZERO, SYS_EVENTS);
        SU_STEPS(2);
        set(ctx, V1, reg(ctx, V0) + reg(ctx, S1));
        set(ctx, A0, reg(ctx, V0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC055C8)
    PSX_BLOCK(ctx, 0xBFC055C8, 3) {
        SU_STEPS(3);
        set(ctx, A1, reg(ctx, A0) < reg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC055E0, 0xBFC055D4);
    }
    PSX_RESUME(0xBFC055D4)
    PSX_BLOCK(ctx, 0xBFC055D4, 3) {
        SU_SW(0xBFC055D4, ZERO, A0, EVENT_STATUS);
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, A0) + EVENT_RECORD_BYTES);
        PSX_GOTO(ctx, 0xBFC055C8);
    }
    PSX_RESUME(0xBFC055E0)
    PSX_BLOCK(ctx, 0xBFC055E0, 2) {
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC055EC);
    }
    PSX_RESUME(0xBFC055E8)
    PSX_BLOCK(ctx, 0xBFC055E8, 1) {
        SU_STEPS(1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC055EC)
    PSX_BLOCK(ctx, 0xBFC055EC, 5) {
        SU_LW(0xBFC055EC, RA, SP, 24);
        SU_LW(0xBFC055F0, S1, SP, 20);
        SU_LW(0xBFC055F4, S0, SP, 16);
        SU_STEPS(2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Process block and thread control blocks (a0 = process count P, a1 = thread count T).
// s0 = P, s1 = T, s2 = P*4, s3 = process block, s4 = T*192, s5 = TCB array.
// Counts below 1 are refused after the message, before any allocation or table write: the
// ROM would write the in-use status and the process word outside a block of 0 or wrapped size.
//@psx routine ZozoDIRA_func_1FC06728
//@psx bios 0x1FC06728 ZozoDIRA_func_1FC06728
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC0675C
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC06764
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC0676C
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC06780
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC06788
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067A4
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067AC
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067B0
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067BC
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067CC
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067D4
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067E0
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC067F8
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC06814
//@psx cont ZozoDIRA_func_1FC06728 0x1FC06728 0xBFC06818
void ZozoDIRA_func_1FC06728(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06728)
    PSX_BLOCK(ctx, 0xBFC06728, 13) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 56);
        for (uint32_t i = 0; i < 6; ++i)
            SU_SW(0xBFC0672C + 4 * i, S0 + i, SP, static_cast<int16_t>(16 + 4 * i));
        SU_SW(0xBFC06744, RA, SP, 40);
        SU_STEPS(5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, A0, THREAD_TABLE_MESSAGE);
        PSX_CALL(ctx, PRINT, 0xBFC0675C);
    }
    PSX_RESUME(0xBFC0675C)
    PSX_BLOCK(ctx, 0xBFC0675C, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, sreg(ctx, S0) < 1, 0xBFC06814, 0xBFC06764);
    }
    PSX_RESUME(0xBFC06764)
    PSX_BLOCK(ctx, 0xBFC06764, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, sreg(ctx, S1) < 1, 0xBFC06814, 0xBFC0676C);
    }
    PSX_RESUME(0xBFC0676C)
    PSX_BLOCK(ctx, 0xBFC0676C, 5) {
        SU_STEPS(1);
        set(ctx, S2, reg(ctx, S0) << 2);
        SU_SW(0xBFC06770, S2, ZERO, SYS_PROCESS_SIZE);
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, T1, B0_ALLOC);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06780);
    }
    PSX_RESUME(0xBFC06780)
    PSX_BLOCK(ctx, 0xBFC06780, 2) {
        SU_STEPS(2);
        set(ctx, S3, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06814, 0xBFC06788);
    }
    PSX_RESUME(0xBFC06788)
    PSX_BLOCK(ctx, 0xBFC06788, 7) {
        SU_STEPS(3);
        set(ctx, V1, reg(ctx, S1) << 1);
        set(ctx, V1, reg(ctx, V1) + reg(ctx, S1));
        set(ctx, S4, reg(ctx, V1) << 6);
        SU_SW(0xBFC06794, S4, ZERO, SYS_TCBS_SIZE);
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, T1, B0_ALLOC);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC067A4);
    }
    PSX_RESUME(0xBFC067A4)
    PSX_BLOCK(ctx, 0xBFC067A4, 2) {
        SU_STEPS(2);
        set(ctx, S5, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06814, 0xBFC067AC);
    }
    PSX_RESUME(0xBFC067AC)
    PSX_BLOCK(ctx, 0xBFC067AC, 1) {
        SU_STEPS(1);
        set(ctx, V1, 0);
    }
    // Process words: i in v1 while i < P (signed).
    [[fallthrough]];
    PSX_RESUME(0xBFC067B0)
    PSX_BLOCK(ctx, 0xBFC067B0, 3) {
        SU_STEPS(3);
        set(ctx, V0, sreg(ctx, V1) < sreg(ctx, S0) ? 1 : 0);
        set(ctx, A0, reg(ctx, V1) << 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC067CC, 0xBFC067BC);
    }
    PSX_RESUME(0xBFC067BC)
    PSX_BLOCK(ctx, 0xBFC067BC, 4) {
        SU_STEPS(1);
        set(ctx, A0, reg(ctx, A0) + reg(ctx, S3));
        SU_SW(0xBFC067C0, ZERO, A0, 0);
        SU_STEPS(2);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0xBFC067B0);
    }
    PSX_RESUME(0xBFC067CC)
    PSX_BLOCK(ctx, 0xBFC067CC, 2) {
        SU_STEPS(2);
        set(ctx, V1, 0);
        set(ctx, A1, TCB_FREE);
    }
    // TCB status words: i in v1 while i < T (signed).
    [[fallthrough]];
    PSX_RESUME(0xBFC067D4)
    PSX_BLOCK(ctx, 0xBFC067D4, 3) {
        SU_STEPS(3);
        set(ctx, V0, sreg(ctx, V1) < sreg(ctx, S1) ? 1 : 0);
        set(ctx, A0, reg(ctx, V1) << 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC067F8, 0xBFC067E0);
    }
    PSX_RESUME(0xBFC067E0)
    PSX_BLOCK(ctx, 0xBFC067E0, 6) {
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        set(ctx, A0, reg(ctx, A0) << 6);
        set(ctx, A0, reg(ctx, A0) + reg(ctx, S5));
        SU_SW(0xBFC067EC, A1, A0, 0);
        SU_STEPS(2);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0xBFC067D4);
    }
    PSX_RESUME(0xBFC067F8)
    PSX_BLOCK(ctx, 0xBFC067F8, 7) {
        SU_STEPS(1);
        set(ctx, V0, TCB_IN_USE);
        SU_SW(0xBFC067FC, V0, S5, 0);
        SU_SW(0xBFC06800, S5, S3, 0);
        SU_SW(0xBFC06804, S5, ZERO, SYS_TCBS);
        SU_SW(0xBFC06808, S3, ZERO, SYS_PROCESS);
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, S2) + reg(ctx, S4));
        PSX_GOTO(ctx, 0xBFC06818);
    }
    PSX_RESUME(0xBFC06814)
    PSX_BLOCK(ctx, 0xBFC06814, 1) {
        SU_STEPS(1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06818)
    PSX_BLOCK(ctx, 0xBFC06818, 9) {
        SU_LW(0xBFC06818, RA, SP, 40);
        for (uint32_t i = 0; i < 6; ++i)
            SU_LW(0xBFC0681C + 4 * i, S0 + i, SP, static_cast<int16_t>(16 + 4 * i));
        SU_STEPS(2);
        set(ctx, SP, reg(ctx, SP) + 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Handler-chain table: 32 bytes from the heap, cleared, published at 0x100/0x104.
// The block address is kept at sp+16 across the clear.
//@psx routine ZozoDIRA_func_1FC06A38
//@psx bios 0x1FC06A38 ZozoDIRA_func_1FC06A38
//@psx cont ZozoDIRA_func_1FC06A38 0x1FC06A38 0xBFC06A4C
//@psx cont ZozoDIRA_func_1FC06A38 0x1FC06A38 0xBFC06A54
//@psx cont ZozoDIRA_func_1FC06A38 0x1FC06A38 0xBFC06A60
//@psx cont ZozoDIRA_func_1FC06A38 0x1FC06A38 0xBFC06A78
//@psx cont ZozoDIRA_func_1FC06A38 0x1FC06A38 0xBFC06A7C
void ZozoDIRA_func_1FC06A38(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06A38)
    PSX_BLOCK(ctx, 0xBFC06A38, 5) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SU_SW(0xBFC06A3C, RA, SP, 20);
        SU_STEPS(3);
        set(ctx, A0, HANDLER_TABLE_BYTES);
        set(ctx, T1, B0_ALLOC);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06A4C);
    }
    PSX_RESUME(0xBFC06A4C)
    PSX_BLOCK(ctx, 0xBFC06A4C, 2) {
        SU_STEPS(1);
        SU_SW(0xBFC06A50, V0, SP, 16);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06A78, 0xBFC06A54);
    }
    PSX_RESUME(0xBFC06A54)
    PSX_BLOCK(ctx, 0xBFC06A54, 3) {
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, V0));
        set(ctx, A1, HANDLER_TABLE_BYTES);
        PSX_CALL(ctx, GUARDED_CLEAR, 0xBFC06A60);
    }
    PSX_RESUME(0xBFC06A60)
    PSX_BLOCK(ctx, 0xBFC06A60, 6) {
        SU_LW(0xBFC06A60, V1, SP, 16);
        SU_STEPS(1);
        set(ctx, V0, HANDLER_TABLE_BYTES);
        SU_SW(0xBFC06A68, V1, ZERO, SYS_HANDLERS);
        SU_SW(0xBFC06A6C, V0, ZERO, SYS_HANDLERS_SIZE);
        SU_STEPS(2);
        set(ctx, V0, static_cast<uint32_t>(SYS_HANDLERS));
        PSX_GOTO(ctx, 0xBFC06A7C);
    }
    PSX_RESUME(0xBFC06A78)
    PSX_BLOCK(ctx, 0xBFC06A78, 1) {
        SU_STEPS(1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06A7C)
    PSX_BLOCK(ctx, 0xBFC06A7C, 3) {
        SU_LW(0xBFC06A7C, RA, SP, 20);
        SU_STEPS(2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
