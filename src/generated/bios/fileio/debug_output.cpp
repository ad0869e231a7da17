// The diagnostic formatter of the debug port: a small grammar of its own (decimal width for
// strings only; d i u x p s c %), every character written through the debug character output
// as it is produced.
#include "fileio.h"

namespace fio {

namespace {
constexpr uint32_t DIGITS = 0xBFC1E4C0;
constexpr uint32_t PERCENT_TEXT = 0xBFC09F00, HEX_ZERO_TEXT = 0xBFC09F1C, PAD_TEXT = 0xBFC09F84,
                   MINUS_TEXT = 0xBFC09F88, POINTER_TEXT = 0xBFC09F8C, UNKNOWN_TEXT = 0xBFC09F90,
                   UNKNOWN_END_TEXT = 0xBFC09FA8;
constexpr uint32_t POINTER_PREFIX = 2, UNKNOWN_LENGTH = 22;
// A variable shift takes the low five bits of its amount register.
constexpr uint32_t SHIFT_MASK = 31;
// Frame of the formatter.
constexpr uint32_t FRAME = 0x68;
constexpr int16_t DIGITS_END = 0x30, CHAR_WORD = 0x34, CURSOR = 0x38, SAVES = 0x44, HOME_A1 = 0x6C;
} // namespace

// a0 = text, a1 = count. Each byte, sign-extended, to the debug character output.
//@psx routine fio::debug_write 0xBFC09198:0x48
//@psx bios 0x1FC09198 fio::debug_write
//@psx cont fio::debug_write 0x1FC09198 0xBFC091B4
//@psx cont fio::debug_write 0x1FC09198 0xBFC091BC
//@psx cont fio::debug_write 0x1FC09198 0xBFC091C8
//@psx cont fio::debug_write 0x1FC09198 0xBFC091D0
void debug_write(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC09198)
    PSX_BLOCK(ctx, 0xBFC09198, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(save_regs(ctx, 0xBFC0919C, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A0) + reg(ctx, A1));
        PSX_GOTO(ctx, 0xBFC091B4);
    }
    PSX_RESUME(0xBFC091B4)
    PSX_BLOCK(ctx, 0xBFC091B4, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S0) < reg(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC091D0, 0xBFC091BC);
    }
    PSX_RESUME(0xBFC091BC)
    PSX_BLOCK(ctx, 0xBFC091BC, 2 + 1) {
        FIO_MEM(lbx(ctx, A0, S0, 0, true));
        steps(ctx, 2);
        PSX_CALL(ctx, DEBUG_CHAR_OUT, 0xBFC091C8);
    }
    PSX_RESUME(0xBFC091C8)
    PSX_BLOCK(ctx, 0xBFC091C8, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0xBFC091B4);
    }
    PSX_RESUME(0xBFC091D0)
    PSX_BLOCK(ctx, 0xBFC091D0, 2 + 3) {
        FIO_MEM(load_regs(ctx, 0xBFC091D0, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = address of one character: jumps to the debug character output with it.
//@psx routine fio::debug_write_char 0xBFC091E0:0xC
//@psx bios 0x1FC091E0 fio::debug_write_char
void debug_write_char(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC091E0)
    PSX_BLOCK(ctx, 0xBFC091E0, 2 + 1) {
        FIO_MEM(lbx(ctx, A0, A0, 0, true));
        steps(ctx, 2);
        PSX_JUMP(ctx, DEBUG_CHAR_OUT);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = format (0 writes nothing), a1-a3 and the caller's stack words = word arguments, read
// as one list from the home slot of a1. Runs of text go out through the counted writer.
// s0 = scan position, s1 = run start, s2 = width, s3 = argument value, s4 = conversion
// character, s5 = digit builder or hex shift, s6 = counter, s7 = string length.
//@psx routine fio::debug_format 0xBFC091EC:0x2E4
//@psx bios 0x1FC091EC fio::debug_format
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09230
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09240
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09260
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09278
//@psx cont fio::debug_format 0x1FC091EC 0xBFC0928C
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09294
//@psx cont fio::debug_format 0x1FC091EC 0xBFC092B8
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09300
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09318
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09328
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09330
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09340
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09348
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09378
//@psx cont fio::debug_format 0x1FC091EC 0xBFC0937C
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09390
//@psx cont fio::debug_format 0x1FC091EC 0xBFC093A8
//@psx cont fio::debug_format 0x1FC091EC 0xBFC093C0
//@psx cont fio::debug_format 0x1FC091EC 0xBFC093CC
//@psx cont fio::debug_format 0x1FC091EC 0xBFC093D8
//@psx cont fio::debug_format 0x1FC091EC 0xBFC093E4
//@psx cont fio::debug_format 0x1FC091EC 0xBFC093F0
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09404
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09414
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09420
//@psx cont fio::debug_format 0x1FC091EC 0xBFC0943C
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09458
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09464
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09468
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09470
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09480
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09488
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09490
//@psx cont fio::debug_format 0x1FC091EC 0xBFC09498
//@psx cont fio::debug_format 0x1FC091EC 0xBFC094A0
//@psx cont fio::debug_format 0x1FC091EC 0xBFC094A8
//@psx cont fio::debug_format 0x1FC091EC 0xBFC094B0
void debug_format(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC091EC)
    PSX_BLOCK(ctx, 0xBFC091EC, 3 + 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        FIO_MEM(save_regs(ctx, 0xBFC091F0, SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}) &&
                save_regs(ctx, 0xBFC09214, HOME_A1, {A1, A2, A3}));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC094B0, 0xBFC09230);
    }
    PSX_RESUME(0xBFC09230)
    PSX_BLOCK(ctx, 0xBFC09230, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, SP) + HOME_A1);
        FIO_MEM(sw(ctx, 0xBFC09234, T0, SP, CURSOR));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A0));
        PSX_GOTO(ctx, 0xBFC09240);
    }
    // Scan the run for a '%' or the end.
    PSX_RESUME(0xBFC09240)
    PSX_BLOCK(ctx, 0xBFC09240, 6 + 1) {
        FIO_MEM(lbx(ctx, T0, S0, 0, true));
        steps(ctx, 6);
        if (reg(ctx, T0) == 0)
            PSX_GOTO(ctx, 0xBFC09260);
        if (reg(ctx, T0) == '%')
            PSX_GOTO(ctx, 0xBFC09278);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0xBFC09240);
    }
    PSX_RESUME(0xBFC09260)
    PSX_BLOCK(ctx, 0xBFC09260, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, S0) - reg(ctx, S1));
        if (reg(ctx, A1) == 0)
            PSX_GOTO(ctx, 0xBFC094B0);
        PSX_CALL(ctx, DEBUG_WRITE, 0xBFC094B0);
    }
    PSX_RESUME(0xBFC09278)
    PSX_BLOCK(ctx, 0xBFC09278, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, S0) - reg(ctx, S1));
        if (reg(ctx, A1) == 0)
            PSX_GOTO(ctx, 0xBFC0928C);
        PSX_CALL(ctx, DEBUG_WRITE, 0xBFC0928C);
    }
    PSX_RESUME(0xBFC0928C)
    PSX_BLOCK(ctx, 0xBFC0928C, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0xBFC09294);
    }
    // Width digits (no limit; used by %s only).
    PSX_RESUME(0xBFC09294)
    PSX_BLOCK(ctx, 0xBFC09294, 7 + 1) {
        FIO_MEM(lbx(ctx, T0, S0, 0, true));
        steps(ctx, 7);
        set(ctx, T1, reg(ctx, T0) - '0');
        if (reg(ctx, T1) >= 10)
            PSX_GOTO(ctx, 0xBFC092B8);
        set(ctx, S2, reg(ctx, S2) * 10 + reg(ctx, T1));
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0xBFC09294);
    }
    // The conversion character.
    PSX_RESUME(0xBFC092B8)
    PSX_BLOCK(ctx, 0xBFC092B8, 10 + 1) {
        FIO_MEM(lbx(ctx, S4, S0, 0, true));
        steps(ctx, 10);
        switch (reg(ctx, S4)) {
        case 'd':
        case 'i':
            PSX_GOTO(ctx, 0xBFC09300);
        case 'u':
            PSX_GOTO(ctx, 0xBFC09330);
        case 'x':
            PSX_GOTO(ctx, 0xBFC093A8);
        case 'p':
            PSX_GOTO(ctx, 0xBFC093F0);
        case 's':
            PSX_GOTO(ctx, 0xBFC09420);
        case 'c':
            PSX_GOTO(ctx, 0xBFC09470);
        case '%':
            PSX_GOTO(ctx, 0xBFC09480);
        case 0:
            PSX_GOTO(ctx, 0xBFC09488);
        default:
            PSX_GOTO(ctx, 0xBFC09490);
        }
    }
    // Signed: the minus character, then the magnitude.
    PSX_RESUME(0xBFC09300)
    PSX_BLOCK(ctx, 0xBFC09300, 3 + 3) {
        FIO_MEM(lw(ctx, 0xBFC09300, T0, SP, CURSOR) && lw(ctx, 0xBFC09304, S3, T0, 0));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        FIO_MEM(sw(ctx, 0xBFC0930C, T0, SP, CURSOR));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, S3) >= 0, 0xBFC09340, 0xBFC09318);
    }
    PSX_RESUME(0xBFC09318)
    PSX_BLOCK(ctx, 0xBFC09318, 4) {
        steps(ctx, 4);
        set(ctx, A0, MINUS_TEXT);
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC09328);
    }
    PSX_RESUME(0xBFC09328)
    PSX_BLOCK(ctx, 0xBFC09328, 2) {
        steps(ctx, 2);
        set(ctx, S3, 0u - reg(ctx, S3));
        PSX_GOTO(ctx, 0xBFC09340);
    }
    PSX_RESUME(0xBFC09330)
    PSX_BLOCK(ctx, 0xBFC09330, 1 + 3) {
        FIO_MEM(lw(ctx, 0xBFC09330, T0, SP, CURSOR) && lw(ctx, 0xBFC09334, S3, T0, 0));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        FIO_MEM(sw(ctx, 0xBFC0933C, T0, SP, CURSOR));
        PSX_GOTO(ctx, 0xBFC09340);
    }
    // Decimal digits built downward in front of a zero byte, written with one call.
    PSX_RESUME(0xBFC09340)
    PSX_BLOCK(ctx, 0xBFC09340, 1 + 1) {
        FIO_MEM(sbx(ctx, 0xBFC09340, ZERO, SP, DIGITS_END));
        steps(ctx, 1);
        set(ctx, S5, reg(ctx, SP) + DIGITS_END);
        PSX_GOTO(ctx, 0xBFC09348);
    }
    PSX_RESUME(0xBFC09348)
    PSX_BLOCK(ctx, 0xBFC09348, 9 + 2) {
        steps(ctx, 1);
        set(ctx, T0, 10);
        divu(ctx, S3, T0);
        mfhi(ctx, T1);
        steps(ctx, 2);
        set(ctx, T1, DIGITS + reg(ctx, T1));
        FIO_MEM(lbx(ctx, T1, T1, 0, false));
        steps(ctx, 1);
        set(ctx, S5, reg(ctx, S5) - 1);
        FIO_MEM(sbx(ctx, 0xBFC09364, T1, S5, 0));
        steps(ctx, 1);
        set(ctx, S6, reg(ctx, S3) < 10);
        mflo(ctx, S3);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, S6) != 0, 0xBFC09378, 0xBFC09348);
    }
    PSX_RESUME(0xBFC09378)
    PSX_BLOCK(ctx, 0xBFC09378, 1) {
        steps(ctx, 1);
        set(ctx, S6, 0);
        PSX_GOTO(ctx, 0xBFC0937C);
    }
    PSX_RESUME(0xBFC0937C)
    PSX_BLOCK(ctx, 0xBFC0937C, 4 + 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, S5) + reg(ctx, S6));
        FIO_MEM(lbx(ctx, T0, T0, 0, true));
        steps(ctx, 3);
        if (reg(ctx, T0) == 0)
            PSX_GOTO(ctx, 0xBFC09390);
        set(ctx, S6, reg(ctx, S6) + 1);
        PSX_GOTO(ctx, 0xBFC0937C);
    }
    PSX_RESUME(0xBFC09390)
    PSX_BLOCK(ctx, 0xBFC09390, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S5));
        set(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, DEBUG_WRITE, 0xBFC094A8);
    }
    // Hexadecimal: leading zero digits left out; 0 writes the zero text.
    PSX_RESUME(0xBFC093A8)
    PSX_BLOCK(ctx, 0xBFC093A8, 3 + 3) {
        FIO_MEM(lw(ctx, 0xBFC093A8, T0, SP, CURSOR) && lw(ctx, 0xBFC093AC, S3, T0, 0));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        FIO_MEM(sw(ctx, 0xBFC093B4, T0, SP, CURSOR));
        steps(ctx, 2);
        set(ctx, S5, 28);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0xBFC093C0, 0xBFC093CC);
    }
    PSX_RESUME(0xBFC093C0)
    PSX_BLOCK(ctx, 0xBFC093C0, 4) {
        steps(ctx, 4);
        set(ctx, A0, HEX_ZERO_TEXT);
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC094A8);
    }
    PSX_RESUME(0xBFC093CC)
    PSX_BLOCK(ctx, 0xBFC093CC, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S3) >> (reg(ctx, S5) & SHIFT_MASK)); // srlv
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC093E4, 0xBFC093D8);
    }
    PSX_RESUME(0xBFC093D8)
    PSX_BLOCK(ctx, 0xBFC093D8, 4) {
        steps(ctx, 4);
        set(ctx, A0, DIGITS + (reg(ctx, T0) & 0xF));
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC093E4);
    }
    PSX_RESUME(0xBFC093E4)
    PSX_BLOCK(ctx, 0xBFC093E4, 3) {
        steps(ctx, 3);
        set(ctx, S5, reg(ctx, S5) - 4);
        PSX_BRANCH(ctx, sreg(ctx, S5) >= 0, 0xBFC093CC, 0xBFC094A8);
    }
    // Pointer: the 2 prefix characters and 8 digits.
    PSX_RESUME(0xBFC093F0)
    PSX_BLOCK(ctx, 0xBFC093F0, 6 + 3) {
        FIO_MEM(lw(ctx, 0xBFC093F0, T0, SP, CURSOR) && lw(ctx, 0xBFC093F4, S3, T0, 0));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        FIO_MEM(sw(ctx, 0xBFC093FC, T0, SP, CURSOR));
        steps(ctx, 5);
        set(ctx, S5, 28);
        set(ctx, A0, POINTER_TEXT);
        set(ctx, A1, POINTER_PREFIX);
        PSX_CALL(ctx, DEBUG_WRITE, 0xBFC09404);
    }
    PSX_RESUME(0xBFC09404)
    PSX_BLOCK(ctx, 0xBFC09404, 5) {
        steps(ctx, 5);
        set(ctx, A0, DIGITS + ((reg(ctx, S3) >> (reg(ctx, S5) & SHIFT_MASK)) & 0xF)); // srlv
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC09414);
    }
    PSX_RESUME(0xBFC09414)
    PSX_BLOCK(ctx, 0xBFC09414, 3) {
        steps(ctx, 3);
        set(ctx, S5, reg(ctx, S5) - 4);
        PSX_BRANCH(ctx, sreg(ctx, S5) >= 0, 0xBFC09404, 0xBFC094A8);
    }
    // String: padded on the left to the width, never cut; a null string writes the padding only.
    PSX_RESUME(0xBFC09420)
    PSX_BLOCK(ctx, 0xBFC09420, 4 + 3) {
        FIO_MEM(lw(ctx, 0xBFC09420, T0, SP, CURSOR) && lw(ctx, 0xBFC09424, S3, T0, 0));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        FIO_MEM(sw(ctx, 0xBFC0942C, T0, SP, CURSOR));
        steps(ctx, 3);
        set(ctx, S6, 0);
        set(ctx, S7, 0);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0xBFC09458, 0xBFC0943C);
    }
    PSX_RESUME(0xBFC0943C)
    PSX_BLOCK(ctx, 0xBFC0943C, 4 + 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, S3) + reg(ctx, S7));
        FIO_MEM(lbx(ctx, T0, T0, 0, true));
        steps(ctx, 3);
        if (reg(ctx, T0) == 0) {
            set(ctx, S6, reg(ctx, S7));
            PSX_GOTO(ctx, 0xBFC09458);
        }
        set(ctx, S7, reg(ctx, S7) + 1);
        PSX_GOTO(ctx, 0xBFC0943C);
    }
    PSX_RESUME(0xBFC09458)
    PSX_BLOCK(ctx, 0xBFC09458, 4) {
        steps(ctx, 4);
        if (sreg(ctx, S6) < sreg(ctx, S2)) {
            set(ctx, A0, PAD_TEXT);
            PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC09464);
        }
        if (reg(ctx, S3) == 0)
            PSX_GOTO(ctx, 0xBFC094A8);
        PSX_GOTO(ctx, 0xBFC09468);
    }
    PSX_RESUME(0xBFC09464)
    PSX_BLOCK(ctx, 0xBFC09464, 1) {
        steps(ctx, 1);
        set(ctx, S6, reg(ctx, S6) + 1);
        PSX_GOTO(ctx, 0xBFC09458);
    }
    PSX_RESUME(0xBFC09468)
    PSX_BLOCK(ctx, 0xBFC09468, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, reg(ctx, S7));
        PSX_CALL(ctx, DEBUG_WRITE, 0xBFC094A8);
    }
    // Character: the argument word kept in the frame, its lowest byte written.
    PSX_RESUME(0xBFC09470)
    PSX_BLOCK(ctx, 0xBFC09470, 3 + 4) {
        FIO_MEM(lw(ctx, 0xBFC09470, T0, SP, CURSOR) && lw(ctx, 0xBFC09474, T1, T0, 0));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        FIO_MEM(sw(ctx, 0xBFC0947C, T0, SP, CURSOR) && sw(ctx, 0xBFC09480, T1, SP, CHAR_WORD));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, SP) + CHAR_WORD);
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC094A8);
    }
    PSX_RESUME(0xBFC09480)
    PSX_BLOCK(ctx, 0xBFC09480, 4) {
        steps(ctx, 4);
        set(ctx, A0, PERCENT_TEXT);
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC094A8);
    }
    // A '%' at the end: the percent character, then the formatter returns.
    PSX_RESUME(0xBFC09488)
    PSX_BLOCK(ctx, 0xBFC09488, 4) {
        steps(ctx, 4);
        set(ctx, A0, PERCENT_TEXT);
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC094B0);
    }
    // Unknown conversion: the notice, the character itself, the closing character.
    PSX_RESUME(0xBFC09490)
    PSX_BLOCK(ctx, 0xBFC09490, 5) {
        steps(ctx, 5);
        set(ctx, A0, UNKNOWN_TEXT);
        set(ctx, A1, UNKNOWN_LENGTH);
        PSX_CALL(ctx, DEBUG_WRITE, 0xBFC09498);
    }
    PSX_RESUME(0xBFC09498)
    PSX_BLOCK(ctx, 0xBFC09498, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC094A0);
    }
    PSX_RESUME(0xBFC094A0)
    PSX_BLOCK(ctx, 0xBFC094A0, 4) {
        steps(ctx, 4);
        set(ctx, A0, UNKNOWN_END_TEXT);
        PSX_CALL(ctx, DEBUG_WRITE_CHAR, 0xBFC094A8);
    }
    // The next run starts after the conversion character.
    PSX_RESUME(0xBFC094A8)
    PSX_BLOCK(ctx, 0xBFC094A8, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        set(ctx, S1, reg(ctx, S0));
        PSX_GOTO(ctx, 0xBFC09240);
    }
    PSX_RESUME(0xBFC094B0)
    PSX_BLOCK(ctx, 0xBFC094B0, 2 + 9) {
        FIO_MEM(load_regs(ctx, 0xBFC094B0, SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
