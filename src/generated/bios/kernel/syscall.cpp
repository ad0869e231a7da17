// The system-call handler: a chain record's routine that serves system calls, reports other
// exceptions as events and leaves interrupts alone; its tail is split into short routines.
#include "kernel_records.h"

namespace kern {

using namespace rk;

constexpr uint32_t SYSCALL_RECORD = 0x463C;
constexpr uint32_t CHAIN_INSERT = 0x1EB8;
constexpr uint32_t DELIVER_EVENT = 0x2610;
constexpr uint32_t RETURN_FROM_EXCEPTION = 0x29CC;
constexpr int16_t FRAME = 0x18, FRAME_RA = 0x14;

//@psx routine kern::syscall_handler 0x1F6C:0x94
//@psx bios 0x00001F6C kern::syscall_handler
//@psx cont kern::syscall_handler 0x1F6C 0x1F94
//@psx cont kern::syscall_handler 0x1F6C 0x1FA4
//@psx cont kern::syscall_handler 0x1F6C 0x1FC4
//@psx cont kern::syscall_handler 0x1F6C 0x1FCC
//@psx cont kern::syscall_handler 0x1F6C 0x1FD4
//@psx cont kern::syscall_handler 0x1F6C 0x1FDC
//@psx cont kern::syscall_handler 0x1F6C 0x1FE8
//@psx cont kern::syscall_handler 0x1F6C 0x1FF4
//@psx cont kern::syscall_handler 0x1F6C 0x1FFC
void syscall_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1F6C)
    PSX_BLOCK(ctx, 0xBFC1FF40, 10) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        if (!lw(ctx, 0xBFC1FF44, A0, ZERO, W_PROCESS))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, 0xBFC1FF4C, V0, A0, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, 0xBFC1FF54, V1, V0, TCB_CAUSE))
            PSX_LEAVE();
        steps(ctx, 4); // nop; andi v1, v1, 0x3C; beq v1, zero, 0x2074; nop
        set(ctx, V1, reg(ctx, V1) & CAUSE_CODE_MASK);
        if (reg(ctx, V1) == 0)
            PSX_JUMP(ctx, 0xBFC20048); // 0x2074: an interrupt is not ours
        PSX_GOTO(ctx, 0xBFC1FF68);
    }
    PSX_RESUME(0xBFC1FF68) // 0x1F94
    PSX_BLOCK(ctx, 0xBFC1FF68, 4) {
        steps(ctx, 3); // addiu sp, sp, -0x18; li at, 0x20; bne v1, at, 0x2050
        set(ctx, SP, reg(ctx, SP) - FRAME);
        set(ctx, AT, CODE_SYSCALL);
        if (!sw(ctx, 0xBFC1FF74, RA, SP, FRAME_RA))
            PSX_LEAVE();
        if (reg(ctx, V1) != reg(ctx, AT))
            PSX_JUMP(ctx, 0xBFC20024); // 0x2050: another exception
        PSX_GOTO(ctx, 0xBFC1FF78);
    }
    PSX_RESUME(0xBFC1FF78) // 0x1FA4: system call; the thread resumes after its syscall
    PSX_BLOCK(ctx, 0xBFC1FF78, 8) {
        if (!lw(ctx, 0xBFC1FF78, V1, V0, TCB_EPC))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) + 4);
        if (!sw(ctx, 0xBFC1FF84, V1, V0, TCB_EPC) || !lw(ctx, 0xBFC1FF88, V1, V0, TCB_A0))
            PSX_LEAVE();
        steps(ctx, 3); // li at, 2; beq v1, at, 0x2024; sltiu at, v1, 3
        bool function2 = reg(ctx, V1) == 2;
        set(ctx, AT, reg(ctx, V1) < 3 ? 1 : 0);
        if (function2)
            PSX_JUMP(ctx, 0xBFC1FFF8); // 0x2024
        PSX_GOTO(ctx, 0xBFC1FF98);
    }
    PSX_RESUME(0xBFC1FF98) // 0x1FC4
    PSX_BLOCK(ctx, 0xBFC1FF98, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC1FFB0, 0xBFC1FFA0);
    }
    PSX_RESUME(0xBFC1FFA0) // 0x1FCC: function 0 or 1
    PSX_BLOCK(ctx, 0xBFC1FFA0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC1FFD0, 0xBFC1FFA8);
    }
    PSX_RESUME(0xBFC1FFA8) // 0x1FD4: return from exception (never comes back)
    PSX_BLOCK(ctx, 0xBFC1FFA8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, k0seg(RETURN_FROM_EXCEPTION), k0seg(0x1FDC));
    }
    PSX_RESUME(0xBFC1FFB0) // 0x1FDC: function 3 or more
    PSX_BLOCK(ctx, 0xBFC1FFB0, 3) {
        steps(ctx, 3); // li at, 3; beq v1, at, 0x2038; li a1, 0x4000
        set(ctx, AT, 3);
        set(ctx, A1, EVSPEC_SYSCALL_FN);
        if (reg(ctx, V1) == 3)
            PSX_JUMP(ctx, 0xBFC2000C); // 0x2038
        PSX_GOTO(ctx, 0xBFC1FFBC);
    }
    PSX_RESUME(0xBFC1FFBC) // 0x1FE8: function 4 or more: an event
    PSX_BLOCK(ctx, 0xBFC1FFBC, 3) {
        steps(ctx, 3); // lui a0, 0xF000; jal 0x2610; ori a0, a0, 0x10
        set(ctx, A0, EVCLASS_SYSCALL);
        PSX_CALL(ctx, k0seg(DELIVER_EVENT), k0seg(0x1FF4));
    }
    PSX_RESUME(0xBFC1FFC8) // 0x1FF4
    PSX_BLOCK(ctx, 0xBFC1FFC8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC1FFA8);
    }
    PSX_RESUME(0xBFC1FFD0) // 0x1FFC: function 1 loads the saved SR, continues at 0x2000
    PSX_BLOCK(ctx, 0xBFC1FFD0, 1) {
        if (!lw(ctx, 0xBFC1FFD0, A0, V0, TCB_SR))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC1FFD4);
    }
    PSX_ROUTINE_END(ctx)
}

// The short routines: each runs its instructions and continues at the next address.

//@psx routine kern::syscall_sr_load_delay 0x2000:0x4
//@psx bios 0x00002000 kern::syscall_sr_load_delay
void syscall_sr_load_delay(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2000)
    PSX_BLOCK(ctx, 0xBFC1FFD4, 1) {
        steps(ctx, 1);
        PSX_JUMP(ctx, 0xBFC1FFD8);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_critical_bits 0x2004:0x4
//@psx bios 0x00002004 kern::syscall_critical_bits
void syscall_critical_bits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2004)
    PSX_BLOCK(ctx, 0xBFC1FFD8, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, A0) & SR_CRITICAL_BITS);
        PSX_JUMP(ctx, 0xBFC1FFDC);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_critical_xor 0x2008:0x4
//@psx bios 0x00002008 kern::syscall_critical_xor
void syscall_critical_xor(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2008)
    PSX_BLOCK(ctx, 0xBFC1FFDC, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) ^ SR_CRITICAL_BITS);
        PSX_JUMP(ctx, 0xBFC1FFE0);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_critical_result 0x200C:0x4
//@psx bios 0x0000200C kern::syscall_critical_result
void syscall_critical_result(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x200C)
    PSX_BLOCK(ctx, 0xBFC1FFE0, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) == 0 ? 1 : 0);
        PSX_JUMP(ctx, 0xBFC1FFE4);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_store_result 0x2010:0x4
//@psx bios 0x00002010 kern::syscall_store_result
void syscall_store_result(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2010)
    PSX_BLOCK(ctx, 0xBFC1FFE4, 1) {
        if (!sw(ctx, 0xBFC1FFE4, V1, V0, TCB_V0))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC1FFE8);
    }
    PSX_ROUTINE_END(ctx)
}

// Clears both bits; the branch's delay slot (0x2020) stores the SR.
//@psx routine kern::syscall_enter_critical_end 0x2014:0xC
//@psx bios 0x00002014 kern::syscall_enter_critical_end
void syscall_enter_critical_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2014)
    PSX_BLOCK(ctx, 0xBFC1FFE8, 4) {
        steps(ctx, 3); // li v1, 0xFFFFFBFB; and a0, a0, v1; b 0x1FD4
        set(ctx, V1, ~SR_CRITICAL_BITS);
        set(ctx, A0, reg(ctx, A0) & reg(ctx, V1));
        if (!sw(ctx, 0xBFC1FFF4, A0, V0, TCB_SR))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC1FFA8); // 0x1FD4
    }
    PSX_ROUTINE_END(ctx)
}

// Function 2: the saved SR with both bits set.
static bool leave_critical(CPUState* ctx)
{
    if (!lw(ctx, 0xBFC1FFF8, V1, V0, TCB_SR))
        return false;
    steps(ctx, 2); // nop; ori v1, v1, 0x404
    set(ctx, V1, reg(ctx, V1) | SR_CRITICAL_BITS);
    return true;
}

//@psx routine kern::syscall_leave_critical 0x2020:0x10
//@psx bios 0x00002020 kern::syscall_leave_critical
void syscall_leave_critical(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2020)
    PSX_BLOCK(ctx, 0xBFC1FFF4, 1) {
        if (!sw(ctx, 0xBFC1FFF4, A0, V0, TCB_SR))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC1FFF8);
    }
    PSX_RESUME(0xBFC1FFF8) // 0x2024
    PSX_BLOCK(ctx, 0xBFC1FFF8, 3) {
        if (!leave_critical(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20004);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_leave_critical_cont_BFC1FFF8 0x2020:0x10
//@psx bios 0x00002024 kern::syscall_leave_critical_cont_BFC1FFF8
void syscall_leave_critical_cont_BFC1FFF8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2020)
    PSX_BLOCK(ctx, 0xBFC1FFF8, 3) {
        if (!leave_critical(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20004);
    }
    PSX_ROUTINE_END(ctx)
}

// Function 3: v1 = the thread's a1.
static bool change_thread_load(CPUState* ctx) { return lw(ctx, 0xBFC2000C, V1, V0, TCB_A1); }

//@psx routine kern::syscall_store_sr 0x2030:0xC
//@psx bios 0x00002030 kern::syscall_store_sr
void syscall_store_sr(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2030)
    PSX_BLOCK(ctx, 0xBFC20004, 2) {
        steps(ctx, 1); // b 0x1FD4
        if (!sw(ctx, 0xBFC20008, V1, V0, TCB_SR))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC1FFA8);
    }
    PSX_RESUME(0xBFC2000C) // 0x2038
    PSX_BLOCK(ctx, 0xBFC2000C, 1) {
        if (!change_thread_load(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20010);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_store_sr_cont_BFC2000C 0x2030:0xC
//@psx bios 0x00002038 kern::syscall_store_sr_cont_BFC2000C
void syscall_store_sr_cont_BFC2000C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2030)
    PSX_BLOCK(ctx, 0xBFC2000C, 1) {
        if (!change_thread_load(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20010);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_thread_load_delay 0x203C:0x4
//@psx bios 0x0000203C kern::syscall_thread_load_delay
void syscall_thread_load_delay(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x203C)
    PSX_BLOCK(ctx, 0xBFC20010, 1) {
        steps(ctx, 1);
        PSX_JUMP(ctx, 0xBFC20014);
    }
    PSX_ROUTINE_END(ctx)
}

// The process block's first word names the new current TCB (taken unchecked).
//@psx routine kern::syscall_set_current_tcb 0x2040:0x4
//@psx bios 0x00002040 kern::syscall_set_current_tcb
void syscall_set_current_tcb(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2040)
    PSX_BLOCK(ctx, 0xBFC20014, 1) {
        if (!sw(ctx, 0xBFC20014, V1, A0, 0))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20018);
    }
    PSX_ROUTINE_END(ctx)
}

// Other exceptions: the event's class high half and spec.
static void exception_event_args(CPUState* ctx)
{
    steps(ctx, 2); // lui a0, 0xF000; li a1, 0x1000
    set(ctx, A0, 0xF0000000u);
    set(ctx, A1, EVSPEC_EXCEPTION);
}

//@psx routine kern::syscall_change_thread_end 0x2044:0x14
//@psx bios 0x00002044 kern::syscall_change_thread_end
void syscall_change_thread_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2044)
    PSX_BLOCK(ctx, 0xBFC20018, 3) {
        steps(ctx, 2); // li v1, 1; b 0x1FD4
        set(ctx, V1, 1);
        if (!sw(ctx, 0xBFC20020, V1, V0, TCB_V0))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC1FFA8);
    }
    PSX_RESUME(0xBFC20024) // 0x2050
    PSX_BLOCK(ctx, 0xBFC20024, 2) {
        exception_event_args(ctx);
        PSX_JUMP(ctx, 0xBFC2002C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_change_thread_end_cont_BFC20024 0x2044:0x14
//@psx bios 0x00002050 kern::syscall_change_thread_end_cont_BFC20024
void syscall_change_thread_end_cont_BFC20024(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2044)
    PSX_BLOCK(ctx, 0xBFC20024, 2) {
        exception_event_args(ctx);
        PSX_JUMP(ctx, 0xBFC2002C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_exception_event 0x2058:0x8
//@psx bios 0x00002058 kern::syscall_exception_event
void syscall_exception_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2058)
    PSX_BLOCK(ctx, 0xBFC2002C, 2) {
        steps(ctx, 2); // jal 0x2610; ori a0, a0, 0x10
        set(ctx, A0, reg(ctx, A0) | 0x10);
        PSX_CALL(ctx, k0seg(DELIVER_EVENT), k0seg(0x2060));
    }
    PSX_ROUTINE_END(ctx)
}

// A0 function 0x40 returns straight to the chain walk.
//@psx routine kern::syscall_exception_handoff 0x2060:0x10
//@psx bios 0x00002060 kern::syscall_exception_handoff
void syscall_exception_handoff(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2060)
    PSX_BLOCK(ctx, 0xBFC20034, 5) {
        steps(ctx, 1);
        set(ctx, T1, A0_EXCEPTION);
        if (!lw(ctx, 0xBFC20038, RA, SP, FRAME_RA))
            PSX_LEAVE();
        steps(ctx, 3); // li t9, 0xA0; jr t9; addiu sp, sp, 0x18
        set(ctx, T9, VECTOR_A0);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_JUMP(ctx, reg(ctx, T9));
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; move v0, zero
static void return_zero(CPUState* ctx)
{
    steps(ctx, 2);
    set(ctx, V0, 0);
}

//@psx routine kern::syscall_return_zero 0x2070:0xC
//@psx bios 0x00002070 kern::syscall_return_zero
void syscall_return_zero(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2070)
    PSX_BLOCK(ctx, 0xBFC20044, 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_GOTO(ctx, 0xBFC20048);
    }
    PSX_RESUME(0xBFC20048) // 0x2074
    PSX_BLOCK(ctx, 0xBFC20048, 2) {
        return_zero(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::syscall_return_zero_cont_BFC20048 0x2070:0xC
//@psx bios 0x00002074 kern::syscall_return_zero_cont_BFC20048
void syscall_return_zero_cont_BFC20048(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2070)
    PSX_BLOCK(ctx, 0xBFC20048, 2) {
        return_zero(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Links the record 0x463C at the head of chain a0 through the chain insert.
//@psx routine kern::syscall_handler_install 0x207C:0xC
//@psx bios 0x0000207C kern::syscall_handler_install
void syscall_handler_install(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x207C)
    PSX_BLOCK(ctx, 0xBFC20050, 3) {
        steps(ctx, 3); // li a1, 0x463C; j 0x1EB8; nop
        set(ctx, A1, SYSCALL_RECORD);
        PSX_JUMP(ctx, k0seg(CHAIN_INSERT));
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace kern
