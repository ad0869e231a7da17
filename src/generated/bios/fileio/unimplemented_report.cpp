// The report of a call whose table entry names the kernel's unimplemented-call stub: twelve
// lines on the debug port (the call, the exception words and the registers saved in thread
// control block 0), a 0 byte to the debug register 0x1F802081, then an endless loop.
#include "fileio.h"

namespace fio {

namespace {
constexpr uint32_t TCB0_POINTER = 0x110;
constexpr int16_t TCB_REGS = 8, TCB_RESUME = 136, TCB_HI = 140, TCB_SR = 148, TCB_CAUSE = 152;
constexpr uint32_t COP0_BAD_VADDR = 8;
constexpr int16_t DEBUG_STOP_OFFSET = 0x2081;

// One print of four saved registers from n: a1-a3 and the fourth word at sp + 16.
inline bool register_line(CPUState* ctx, uint32_t pc, int16_t n, uint32_t format_text)
{
    int16_t at = static_cast<int16_t>(TCB_REGS + 4 * n);
    if (!(lw(ctx, pc, A1, S0, at) && lw(ctx, pc + 4, A2, S0, at + 4) && lw(ctx, pc + 8, A3, S0, at + 8) &&
          lw(ctx, pc + 12, T0, S0, at + 12) && sw(ctx, pc + 16, T0, SP, 16)))
        return false;
    steps(ctx, 3);
    set(ctx, A0, format_text);
    return true;
}
} // namespace

// a0 = vector, a1 = function number, a2 = the caller's return address. Does not return.
//@psx routine fio::report_unimplemented 0xBFC05C8C:0x184
//@psx bios 0x1FC05C8C fio::report_unimplemented
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05CBC
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05CDC
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05CFC
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05D1C
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05D3C
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05D5C
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05D7C
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05D9C
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05DBC
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05DDC
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05DF0
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05DFC
//@psx cont fio::report_unimplemented 0x1FC05C8C 0xBFC05E08
void report_unimplemented(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05C8C)
    PSX_BLOCK(ctx, 0xBFC05C8C, 8 + 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(sw(ctx, 0xBFC05C90, S0, SP, 0x1C) && sw(ctx, 0xBFC05C94, S1, SP, 0x20) &&
                sw(ctx, 0xBFC05C98, RA, SP, 0x24) && lw(ctx, 0xBFC05C9C, S0, ZERO, TCB0_POINTER));
        steps(ctx, 7);
        set(ctx, A3, reg(ctx, A2));
        set(ctx, A2, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, 0xBFC09830);
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05CBC);
    }
    PSX_RESUME(0xBFC05CBC)
    PSX_BLOCK(ctx, 0xBFC05CBC, 4 + 4) {
        mfc0(ctx, S1, COP0_BAD_VADDR);
        FIO_MEM(lw(ctx, 0xBFC05CC0, A1, S0, TCB_RESUME) && lw(ctx, 0xBFC05CC4, A2, S0, TCB_SR) &&
                lw(ctx, 0xBFC05CC8, A3, S0, TCB_CAUSE) && sw(ctx, 0xBFC05CCC, S1, SP, 16));
        steps(ctx, 3);
        set(ctx, A0, 0xBFC09860);
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05CDC);
    }
    PSX_RESUME(0xBFC05CDC)
    PSX_BLOCK(ctx, 0xBFC05CDC, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05CDC, 0, 0xBFC09894));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05CFC);
    }
    PSX_RESUME(0xBFC05CFC)
    PSX_BLOCK(ctx, 0xBFC05CFC, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05CFC, 4, 0xBFC098BC));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05D1C);
    }
    PSX_RESUME(0xBFC05D1C)
    PSX_BLOCK(ctx, 0xBFC05D1C, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05D1C, 8, 0xBFC098E4));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05D3C);
    }
    PSX_RESUME(0xBFC05D3C)
    PSX_BLOCK(ctx, 0xBFC05D3C, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05D3C, 12, 0xBFC0990C));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05D5C);
    }
    PSX_RESUME(0xBFC05D5C)
    PSX_BLOCK(ctx, 0xBFC05D5C, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05D5C, 16, 0xBFC09934));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05D7C);
    }
    PSX_RESUME(0xBFC05D7C)
    PSX_BLOCK(ctx, 0xBFC05D7C, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05D7C, 20, 0xBFC0995C));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05D9C);
    }
    PSX_RESUME(0xBFC05D9C)
    PSX_BLOCK(ctx, 0xBFC05D9C, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05D9C, 24, 0xBFC09984));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05DBC);
    }
    PSX_RESUME(0xBFC05DBC)
    PSX_BLOCK(ctx, 0xBFC05DBC, 3 + 5) {
        FIO_MEM(register_line(ctx, 0xBFC05DBC, 28, 0xBFC099AC));
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05DDC);
    }
    PSX_RESUME(0xBFC05DDC)
    PSX_BLOCK(ctx, 0xBFC05DDC, 3 + 2) {
        FIO_MEM(lw(ctx, 0xBFC05DDC, A1, S0, TCB_RESUME) && lw(ctx, 0xBFC05DE0, A2, S0, TCB_HI));
        steps(ctx, 3);
        set(ctx, A0, 0xBFC099D4);
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05DF0);
    }
    PSX_RESUME(0xBFC05DF0)
    PSX_BLOCK(ctx, 0xBFC05DF0, 3) {
        steps(ctx, 3);
        set(ctx, A0, 0xBFC09670);
        PSX_CALL(ctx, DEBUG_FORMAT, 0xBFC05DFC);
    }
    PSX_RESUME(0xBFC05DFC)
    PSX_BLOCK(ctx, 0xBFC05DFC, 2 + 1) {
        steps(ctx, 1);
        set(ctx, AT, POST_BASE);
        FIO_MEM(sbx(ctx, 0xBFC05E00, ZERO, AT, DEBUG_STOP_OFFSET));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC05E08);
    }
    PSX_RESUME(0xBFC05E08)
    // The endless loop leaves for the dispatcher on every pass.
    PSX_BLOCK(ctx, 0xBFC05E08, 2) {
        steps(ctx, 2);
        PSX_JUMP(ctx, 0xBFC05E08);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
