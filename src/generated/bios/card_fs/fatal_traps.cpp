// Card fatal traps: a report on the debug output, a zero byte to the port beside it, then a
// branch to itself for ever (each round a block end, so interrupts are still taken).
#include "card_device.h"

namespace cardfs {

namespace {

// The closing line: a0 = its text, call the debug output (a1, a2 as the report left them).
void closing_line(CPUState* ctx)
{
    steps(ctx, 3);  // lui/addiu a0; jal (the slot a nop)
    set(ctx, A0, TEXT_CLOSING);
}

// sb zero, 0x2081(at) with at = 0x1F80 << 16.
void trap_port_write(CPUState* ctx, uint32_t pc)
{
    steps(ctx, 1);
    set(ctx, AT, TRAP_PORT - 0x2081);
    sb(ctx, pc, ZERO, AT, 0x2081);
}

} // namespace

// No frame: the report of format 0xBFC09638 with a1 = 0xBFC09620, a2 = 5, the closing line,
// the port write, the spin.
//@psx routine cardfs::fixed_report_trap 0xBFC0153C:0x34
//@psx bios 0x1FC0153C cardfs::fixed_report_trap
void fixed_report_trap(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0153C)
    PSX_BLOCK(ctx, 0xBFC0153C, 6) {
        steps(ctx, 6);
        set(ctx, A0, TEXT_FIRST_TRAP);
        set(ctx, A1, TEXT_FIRST_TRAP_ARG);
        set(ctx, A2, FIRST_TRAP_ARG2);
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC01554);
    }
    PSX_RESUME(0xBFC01554)
    PSX_BLOCK(ctx, 0xBFC01554, 3) {
        closing_line(ctx);
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC01560);
    }
    PSX_RESUME(0xBFC01560)
    PSX_BLOCK(ctx, 0xBFC01560, 2) {
        trap_port_write(ctx, 0xBFC01564);
        PSX_GOTO(ctx, 0xBFC01568);
    }
    PSX_RESUME(0xBFC01568)
    PSX_BLOCK(ctx, 0xBFC01568, 2) {
        steps(ctx, 2);  // b self; nop
        PSX_JUMP(ctx, 0xBFC01568);
    }
    PSX_ROUTINE_END(ctx)
}

// The fixed-report trap, its own copy from the closing line on.
//@psx routine cardfs::fixed_report_trap_close 0xBFC01554:0x1C
//@psx bios 0x1FC01554 cardfs::fixed_report_trap_close
//@psx cont cardfs::fixed_report_trap 0x1FC0153C 0xBFC01560
//@psx cont cardfs::fixed_report_trap 0x1FC0153C 0xBFC01568
void fixed_report_trap_close(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0153C)
    PSX_BLOCK(ctx, 0xBFC01554, 3) {
        closing_line(ctx);
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC01560);
    }
    PSX_ROUTINE_END(ctx)
}

// Unsupported-operation trap: frame of 24 with ra at +20; the report of format 0xBFC09690 with a1 = the trap's
// name text and a2 = the caller's ra, the closing line, the port write, the spin.
//@psx routine cardfs::unsupported_trap 0xBFC01A44:0x40
//@psx bios 0x1FC01A44 cardfs::unsupported_trap
void unsupported_trap(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01A44)
    PSX_BLOCK(ctx, 0xBFC01A44, 1 + 1 + 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC01A48, RA, SP, 20));
        steps(ctx, 7);  // a0, a1 (lui/addiu each); move a2, ra; jal; nop
        set(ctx, A0, TEXT_UNSUPPORTED);
        set(ctx, A1, TEXT_SECOND_NAME);
        set(ctx, A2, reg(ctx, RA));
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC01A68);
    }
    PSX_RESUME(0xBFC01A68)
    PSX_BLOCK(ctx, 0xBFC01A68, 3) {
        closing_line(ctx);
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC01A74);
    }
    PSX_RESUME(0xBFC01A74)
    PSX_BLOCK(ctx, 0xBFC01A74, 2) {
        trap_port_write(ctx, 0xBFC01A78);
        PSX_GOTO(ctx, 0xBFC01A7C);
    }
    PSX_RESUME(0xBFC01A7C)
    PSX_BLOCK(ctx, 0xBFC01A7C, 2) {
        steps(ctx, 2);  // b self; nop
        PSX_JUMP(ctx, 0xBFC01A7C);
    }
    PSX_ROUTINE_END(ctx)
}

// Unsupported-operation trap, its own copy from the closing line on.
//@psx routine cardfs::unsupported_trap_close 0xBFC01A68:0x1C
//@psx bios 0x1FC01A68 cardfs::unsupported_trap_close
//@psx cont cardfs::unsupported_trap 0x1FC01A44 0xBFC01A74
//@psx cont cardfs::unsupported_trap 0x1FC01A44 0xBFC01A7C
void unsupported_trap_close(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01A44)
    PSX_BLOCK(ctx, 0xBFC01A68, 3) {
        closing_line(ctx);
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC01A74);
    }
    PSX_ROUTINE_END(ctx)
}

// The card device's unsupported-operation trap: frame of 24 with ra at +20; the report of format 0xBFC09690 with a1 = the trap's
// name text and a2 = the caller's ra, the closing line, the port write, the spin.
//@psx routine cardfs::card_unsupported_trap 0xBFC02554:0x40
//@psx bios 0x1FC02554 cardfs::card_unsupported_trap
void card_unsupported_trap(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02554)
    PSX_BLOCK(ctx, 0xBFC02554, 1 + 1 + 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC02558, RA, SP, 20));
        steps(ctx, 7);  // a0, a1 (lui/addiu each); move a2, ra; jal; nop
        set(ctx, A0, TEXT_UNSUPPORTED);
        set(ctx, A1, TEXT_THIRD_NAME);
        set(ctx, A2, reg(ctx, RA));
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC02578);
    }
    PSX_RESUME(0xBFC02578)
    PSX_BLOCK(ctx, 0xBFC02578, 3) {
        closing_line(ctx);
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC02584);
    }
    PSX_RESUME(0xBFC02584)
    PSX_BLOCK(ctx, 0xBFC02584, 2) {
        trap_port_write(ctx, 0xBFC02588);
        PSX_GOTO(ctx, 0xBFC0258C);
    }
    PSX_RESUME(0xBFC0258C)
    PSX_BLOCK(ctx, 0xBFC0258C, 2) {
        steps(ctx, 2);  // b self; nop
        PSX_JUMP(ctx, 0xBFC0258C);
    }
    PSX_ROUTINE_END(ctx)
}

// The card device's unsupported-operation trap, its own copy from the closing line on.
//@psx routine cardfs::card_unsupported_trap_close 0xBFC02578:0x1C
//@psx bios 0x1FC02578 cardfs::card_unsupported_trap_close
//@psx cont cardfs::card_unsupported_trap 0x1FC02554 0xBFC02584
//@psx cont cardfs::card_unsupported_trap 0x1FC02554 0xBFC0258C
void card_unsupported_trap_close(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02554)
    PSX_BLOCK(ctx, 0xBFC02578, 3) {
        closing_line(ctx);
        PSX_CALL(ctx, DEBUG_PRINT, 0xBFC02584);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
