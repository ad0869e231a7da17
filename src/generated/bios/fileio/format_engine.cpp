// The formatting engine: a parser that dispatches each conversion through the ROM's handler
// table, eight handlers, and the field output they end in. The pieces share the parser's
// 0xB8-byte frame and pass control by jumps with these working registers:
//   s4 output routine, s1 format cursor (on the conversion character while a handler runs),
//   s3 argument cursor, fp characters output, s0 field, s2 field length, s7 width (0-90),
//   s6 left-justify, s5 centre, a0 precision (-1 none, else 0-60), t3 alternate form,
//   t4 zero fill, t5 space, t6 plus, v1 conversion character, a2 table entry index,
//   a1 twice the index, t2 conversion table, t8 handler index.
// In the field output s7 and s6 then hold the leading and the trailing padding.
// Blocks whose paths differ only in register work charge one estimate for all of them.
#include "fileio.h"

namespace fio {

namespace {
// Frame of the engine.
constexpr int16_t FIELD = 0x10, FIELD_END = 0x74, SUFFIX = 0x72, PAD_WORD = 0x78, BASE_WORD = 0x7C,
                  HANDLERS_WORD = 0x80, ECHO_COUNT = 0x84, ECHO_CHAR = 0x88, SAVES = 0x90, CONTEXT = 0xBC;
constexpr uint32_t FRAME = 0xB8;
// ROM data.
constexpr uint32_t CONVERSIONS = 0xBFC1E2B0, HANDLERS = 0xBFC1E244, PAD_TEXT = 0xBFC1E278, TABLE_BASE = 0xBFC20000;
constexpr uint32_t PERCENT_TEXT = 0xBFC09F00, NULL_STRING = 0xBFC09EF8;
constexpr uint32_t CONVERSION_COUNT = 22, ENTRY_BYTES = 24, HANDLER_COUNT = 13;
constexpr int16_t CONV_CHAR = 0, CONV_BASE = 4, CONV_DIGITS = 8, CONV_SIGNED = 12, CONV_PREFIX = 16, CONV_HANDLER = 20;
constexpr uint32_t HANDLER_CHARACTER = 7, HANDLER_ORDINAL = 12;
constexpr uint32_t MAX_WIDTH = 90, MAX_PRECISION = 60;
constexpr uint32_t PAD_CHUNK = 52, VISIBLE_LIMIT = 99;
// Interior entries.
constexpr uint32_t MAIN_LOOP = 0xBFC08958, UNKNOWN_ECHO = 0xBFC08C58, FIELD_OUTPUT = 0xBFC08E3C,
                   FIELD_AFTER_LEFT_TEST = 0xBFC08E44, FIELD_TEXT = 0xBFC08E90, TRAILING_TEST = 0xBFC08EBC,
                   ONE_CHAR_FIELD = 0xBFC08F6C, ONE_CHAR_PADDED = 0xBFC090B0, LEADING_CHUNKS = 0xBFC090B8,
                   TRAILING_CHUNKS = 0xBFC090D0, LEFT_FIELD = 0xBFC090E8, UNPADDED_FIELD = 0xBFC090F8;

inline uint32_t sext8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v & 0xFF))); }

// Sets a0-a2 for the output routine (text, count, context word); the context load is the access.
inline bool output_args(CPUState* ctx, uint32_t pc, uint32_t text, uint32_t count)
{
    set(ctx, A0, text);
    set(ctx, A1, count);
    return lw(ctx, pc, A2, SP, CONTEXT);
}
} // namespace

// a0 = output routine, a1 = context word, a2 = format, a3 = argument list. Result: the number
// of characters output, or -1 when the format ends right after a '%'.
//@psx routine fio::format 0xBFC088F0:0x368
//@psx bios 0x1FC088F0 fio::format
//@psx cont fio::format 0x1FC088F0 0xBFC08958
//@psx cont fio::format 0x1FC088F0 0xBFC08974
//@psx cont fio::format 0x1FC088F0 0xBFC08990
//@psx cont fio::format 0x1FC088F0 0xBFC089AC
//@psx cont fio::format 0x1FC088F0 0xBFC089B8
//@psx cont fio::format 0x1FC088F0 0xBFC089D8
//@psx cont fio::format 0x1FC088F0 0xBFC08A50
//@psx cont fio::format 0x1FC088F0 0xBFC08A64
//@psx cont fio::format 0x1FC088F0 0xBFC08A84
//@psx cont fio::format 0x1FC088F0 0xBFC08AA8
//@psx cont fio::format 0x1FC088F0 0xBFC08AC8
//@psx cont fio::format 0x1FC088F0 0xBFC08AD8
//@psx cont fio::format 0x1FC088F0 0xBFC08AF0
//@psx cont fio::format 0x1FC088F0 0xBFC08B10
//@psx cont fio::format 0x1FC088F0 0xBFC08B20
//@psx cont fio::format 0x1FC088F0 0xBFC08B38
//@psx cont fio::format 0x1FC088F0 0xBFC08B40
//@psx cont fio::format 0x1FC088F0 0xBFC08B6C
//@psx cont fio::format 0x1FC088F0 0xBFC08C30
//@psx cont fio::format 0x1FC088F0 0xBFC08C40
//@psx cont fio::format 0x1FC088F0 0xBFC08C44
//@psx cont fio::format 0x1FC088F0 0xBFC08C48
void format(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC088F0)
    PSX_BLOCK(ctx, 0xBFC088F0, 13 + 14) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        FIO_MEM(save_regs(ctx, 0xBFC088F4, SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 6);
        set(ctx, T0, PAD_TEXT);
        set(ctx, T1, TABLE_BASE);
        set(ctx, T9, HANDLERS);
        FIO_MEM(sw(ctx, 0xBFC08930, T0, SP, PAD_WORD) && sw(ctx, 0xBFC08934, T1, SP, BASE_WORD) &&
                sw(ctx, 0xBFC08938, T9, SP, HANDLERS_WORD) && sw(ctx, 0xBFC0893C, A1, SP, CONTEXT));
        steps(ctx, 6);
        set(ctx, S4, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        set(ctx, FP, 0);
        set(ctx, S2, 0);
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0xBFC08958);
    }
    // Main loop: the byte at the cursor.
    PSX_RESUME(0xBFC08958)
    PSX_BLOCK(ctx, 0xBFC08958, 6 + 1) {
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 6);
        if (reg(ctx, V1) == 0)
            PSX_GOTO(ctx, 0xBFC08C44);
        if (reg(ctx, V1) == '%')
            PSX_GOTO(ctx, 0xBFC089B8);
        set(ctx, T7, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC08974);
    }
    // A literal run: scan to the next '%' or zero byte.
    PSX_RESUME(0xBFC08974)
    PSX_BLOCK(ctx, 0xBFC08974, 6 + 1) {
        FIO_MEM(lbx(ctx, T0, T7, 0, true));
        steps(ctx, 6);
        if (reg(ctx, T0) == 0 || reg(ctx, T0) == '%')
            PSX_GOTO(ctx, 0xBFC08990);
        set(ctx, T7, reg(ctx, T7) + 1);
        PSX_GOTO(ctx, 0xBFC08974);
    }
    PSX_RESUME(0xBFC08990)
    PSX_BLOCK(ctx, 0xBFC08990, 5 + 1) {
        steps(ctx, 5);
        set(ctx, S2, reg(ctx, T7) - reg(ctx, S1));
        FIO_MEM(output_args(ctx, 0xBFC089A0, reg(ctx, S1), reg(ctx, S2)));
        set(ctx, S1, reg(ctx, T7));
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC089AC);
    }
    PSX_RESUME(0xBFC089AC)
    PSX_BLOCK(ctx, 0xBFC089AC, 3 + 1) {
        steps(ctx, 1);
        set(ctx, FP, reg(ctx, FP) + reg(ctx, S2));
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC08C44, 0xBFC089B8);
    }
    // '%': a zero byte after it ends the format with -1; otherwise a conversion follows.
    PSX_RESUME(0xBFC089B8)
    PSX_BLOCK(ctx, 0xBFC089B8, 9 + 1) {
        FIO_MEM(lbx(ctx, T0, S1, 1, true));
        steps(ctx, 9);
        if (reg(ctx, T0) == 0)
            PSX_GOTO(ctx, 0xBFC08C30);
        set(ctx, S1, reg(ctx, S1) + 1);
        for (uint32_t r : {S6, T3, T4, T5, T6, S5})
            set(ctx, r, 0);
        PSX_GOTO(ctx, 0xBFC089D8);
    }
    // Flags; the tests run '-' first, then '0' and '=' for bytes from '.' up, else '#', '+', ' '.
    PSX_RESUME(0xBFC089D8)
    PSX_BLOCK(ctx, 0xBFC089D8, 10 + 1) {
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 10);
        uint32_t flag = ZERO;
        if (reg(ctx, V1) == '-')
            flag = S6;
        else if (sreg(ctx, V1) >= '.')
            flag = reg(ctx, V1) == '0' ? T4 : reg(ctx, V1) == '=' ? S5 : ZERO;
        else
            flag = reg(ctx, V1) == '#' ? T3 : reg(ctx, V1) == '+' ? T6 : reg(ctx, V1) == ' ' ? T5 : ZERO;
        if (flag == ZERO)
            PSX_GOTO(ctx, 0xBFC08A50);
        set(ctx, flag, 1);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC089D8);
    }
    // Width: the effective left-justify first, then '*' or digits.
    PSX_RESUME(0xBFC08A50)
    PSX_BLOCK(ctx, 0xBFC08A50, 5 + 1) {
        steps(ctx, 2);
        if (reg(ctx, S5) != 0)
            set(ctx, S6, 0);
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 3);
        set(ctx, S7, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == '*', 0xBFC08A64, 0xBFC08A84);
    }
    PSX_RESUME(0xBFC08A64)
    PSX_BLOCK(ctx, 0xBFC08A64, 7 + 1) {
        FIO_MEM(lw(ctx, 0xBFC08A64, T0, S3, 0));
        steps(ctx, 7);
        set(ctx, S3, reg(ctx, S3) + 4);
        set(ctx, S1, reg(ctx, S1) + 1);
        if (sreg(ctx, T0) < 0) {
            set(ctx, T0, 0u - reg(ctx, T0));
            set(ctx, S6, 1);
        }
        set(ctx, S7, reg(ctx, T0));
        PSX_GOTO(ctx, 0xBFC08AA8);
    }
    PSX_RESUME(0xBFC08A84)
    PSX_BLOCK(ctx, 0xBFC08A84, 7 + 1) {
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 7);
        set(ctx, T0, reg(ctx, V1) - '0');
        if (reg(ctx, T0) >= 10)
            PSX_GOTO(ctx, 0xBFC08AA8);
        set(ctx, S7, reg(ctx, S7) * 10 + reg(ctx, T0));
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC08A84);
    }
    // Width limit, then the precision: -1 without a '.'.
    PSX_RESUME(0xBFC08AA8)
    PSX_BLOCK(ctx, 0xBFC08AA8, 7 + 1) {
        steps(ctx, 3);
        // Both limits compare unsigned: 2^31 and more are limited too, which keeps every field
        // inside the 100-byte buffer.
        if (reg(ctx, S7) > MAX_WIDTH)
            set(ctx, S7, MAX_WIDTH);
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 4);
        set(ctx, A0, 0xFFFFFFFFu);
        if (reg(ctx, V1) != '.')
            PSX_GOTO(ctx, 0xBFC08B20);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC08AC8);
    }
    PSX_RESUME(0xBFC08AC8)
    PSX_BLOCK(ctx, 0xBFC08AC8, 3 + 1) {
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 3);
        set(ctx, A0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == '*', 0xBFC08AD8, 0xBFC08AF0);
    }
    PSX_RESUME(0xBFC08AD8)
    PSX_BLOCK(ctx, 0xBFC08AD8, 5 + 1) {
        FIO_MEM(lw(ctx, 0xBFC08AD8, T0, S3, 0));
        steps(ctx, 5);
        set(ctx, S3, reg(ctx, S3) + 4);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, A0, sreg(ctx, T0) < 0 ? 0u - reg(ctx, T0) : reg(ctx, T0));
        PSX_GOTO(ctx, 0xBFC08B10);
    }
    PSX_RESUME(0xBFC08AF0)
    PSX_BLOCK(ctx, 0xBFC08AF0, 7 + 1) {
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 7);
        set(ctx, T0, reg(ctx, V1) - '0');
        if (reg(ctx, T0) >= 10)
            PSX_GOTO(ctx, 0xBFC08B10);
        set(ctx, A0, reg(ctx, A0) * 10 + reg(ctx, T0));
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC08AF0);
    }
    PSX_RESUME(0xBFC08B10)
    PSX_BLOCK(ctx, 0xBFC08B10, 3) {
        steps(ctx, 3);
        if (reg(ctx, A0) > MAX_PRECISION)
            set(ctx, A0, MAX_PRECISION);
        PSX_GOTO(ctx, 0xBFC08B20);
    }
    // One 'l' is skipped; a second is the conversion character.
    PSX_RESUME(0xBFC08B20)
    PSX_BLOCK(ctx, 0xBFC08B20, 6 + 1) {
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 6);
        set(ctx, T2, CONVERSIONS);
        set(ctx, A2, 0);
        if (reg(ctx, V1) != 'l')
            PSX_GOTO(ctx, 0xBFC08B40);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC08B38);
    }
    PSX_RESUME(0xBFC08B38)
    PSX_BLOCK(ctx, 0xBFC08B38, 1 + 1) {
        FIO_MEM(lbx(ctx, V1, S1, 0, true));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC08B40);
    }
    // Look the character up in the conversion table; no match falls into the echo.
    PSX_RESUME(0xBFC08B40)
    PSX_BLOCK(ctx, 0xBFC08B40, 8 + 1) {
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A2) << 1);
        set(ctx, T0, reg(ctx, T2) + reg(ctx, A2) * ENTRY_BYTES);
        FIO_MEM(lw(ctx, 0xBFC08B50, T1, T0, CONV_CHAR));
        steps(ctx, 4);
        if (reg(ctx, T1) == reg(ctx, V1))
            PSX_GOTO(ctx, 0xBFC08B6C);
        set(ctx, A2, reg(ctx, A2) + 1);
        if (reg(ctx, A2) < CONVERSION_COUNT)
            PSX_GOTO(ctx, 0xBFC08B40);
        PSX_RUN_ON(ctx, UNKNOWN_ECHO);
    }
    PSX_RESUME(0xBFC08B6C)
    PSX_BLOCK(ctx, 0xBFC08B6C, 8 + 3) {
        steps(ctx, 3);
        if (reg(ctx, V1) == 'p') {
            set(ctx, T3, 1);
            set(ctx, S7, 8);
        }
        FIO_MEM(lw(ctx, 0xBFC08B7C, T8, T0, CONV_HANDLER));
        steps(ctx, 3);
        if (reg(ctx, T8) >= HANDLER_COUNT) {
            set(ctx, S2, 0);
            steps(ctx, 2);
            steps(ctx, 2);
            PSX_JUMP(ctx, FIELD_OUTPUT);
        }
        FIO_MEM(lw(ctx, 0xBFC08B88, T9, SP, HANDLERS_WORD));
        steps(ctx, 2);
        set(ctx, T9, reg(ctx, T9) + (reg(ctx, T8) << 2));
        FIO_MEM(lw(ctx, 0xBFC08B94, T9, T9, 0));
        PSX_JUMP(ctx, reg(ctx, T9));
    }
    // A '%' at the end of the format: one character of the percent text, result -1.
    PSX_RESUME(0xBFC08C30)
    PSX_BLOCK(ctx, 0xBFC08C30, 4 + 1) {
        steps(ctx, 4);
        FIO_MEM(output_args(ctx, 0xBFC08C38, PERCENT_TEXT, 1));
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC08C40);
    }
    PSX_RESUME(0xBFC08C40)
    PSX_BLOCK(ctx, 0xBFC08C40, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC08C48);
    }
    PSX_RESUME(0xBFC08C44)
    PSX_BLOCK(ctx, 0xBFC08C44, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, FP));
        PSX_GOTO(ctx, 0xBFC08C48);
    }
    PSX_RESUME(0xBFC08C48)
    PSX_BLOCK(ctx, 0xBFC08C48, 2 + 10) {
        FIO_MEM(load_regs(ctx, 0xBFC08C48, SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The echo of an unknown conversion character c (v1): '%' and c (only '%' when c is 0), then
// an empty field for the width's padding. For c = 0 the cursor steps back onto the zero byte.
//@psx routine fio::format_unknown 0xBFC08C58:0x44
//@psx bios 0x1FC08C58 fio::format_unknown
//@psx cont fio::format_unknown 0x1FC08C58 0xBFC08C84
void format_unknown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08C58)
    PSX_BLOCK(ctx, 0xBFC08C58, 6 + 5) {
        steps(ctx, 3);
        set(ctx, T0, '%');
        set(ctx, T1, reg(ctx, V1) == 0 ? 1 : 2);
        FIO_MEM(sbx(ctx, 0xBFC08C64, T0, SP, FIELD) && sbx(ctx, 0xBFC08C68, V1, SP, FIELD + 1) &&
                sw(ctx, 0xBFC08C6C, T1, SP, ECHO_COUNT) && sw(ctx, 0xBFC08C70, V1, SP, ECHO_CHAR));
        steps(ctx, 3);
        FIO_MEM(output_args(ctx, 0xBFC08C7C, reg(ctx, SP) + FIELD, reg(ctx, T1)));
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC08C84);
    }
    PSX_RESUME(0xBFC08C84)
    PSX_BLOCK(ctx, 0xBFC08C84, 4 + 2) {
        FIO_MEM(lw(ctx, 0xBFC08C84, T1, SP, ECHO_COUNT) && lw(ctx, 0xBFC08C88, V1, SP, ECHO_CHAR));
        steps(ctx, 4);
        set(ctx, FP, reg(ctx, FP) + reg(ctx, T1));
        if (reg(ctx, V1) == 0)
            set(ctx, S1, reg(ctx, S1) - 1);
        set(ctx, S2, 0);
        PSX_JUMP(ctx, FIELD_OUTPUT);
    }
    PSX_ROUTINE_END(ctx)
}

// Integer conversions (base, digits, sign and prefix from the table entry; handler index 12
// adds the ordinal suffix), then the field output shared by every handler.
//@psx routine fio::format_integer 0xBFC08C9C:0x29C
//@psx bios 0x1FC08C9C fio::format_integer
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08D40
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08D80
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08DA0
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08DE0
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08E20
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08E3C
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08E44
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08E64
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08E90
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08EA8
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08EB0
//@psx cont fio::format_integer 0x1FC08C9C 0xBFC08EBC
void format_integer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08C9C)
    // Value, sign, zero fill and suffix; v0 = the sign character or 0, t7 = the magnitude,
    // t0 = base, t1 = digit characters, t9 = prefix, s0 = the field start (built downward).
    PSX_BLOCK(ctx, 0xBFC08C9C, 34 + 7) {
        steps(ctx, 3);
        set(ctx, T9, reg(ctx, T2) + reg(ctx, A1) * 12);
        FIO_MEM(lw(ctx, 0xBFC08CA8, T7, S3, 0) && lw(ctx, 0xBFC08CAC, T0, T9, CONV_BASE) &&
                lw(ctx, 0xBFC08CB0, T1, T9, CONV_DIGITS) && lw(ctx, 0xBFC08CB4, V0, T9, CONV_SIGNED) &&
                lw(ctx, 0xBFC08CB8, T9, T9, CONV_PREFIX));
        steps(ctx, 31);
        if (reg(ctx, T7) == 0 && reg(ctx, T0) == 8)
            set(ctx, T3, 0);
        if (reg(ctx, V0) == 0)
            set(ctx, V0, 0);
        else if (sreg(ctx, T7) < 0) {
            set(ctx, T7, 0u - reg(ctx, T7));
            set(ctx, V0, '-');
        } else
            set(ctx, V0, reg(ctx, T6) ? '+' : reg(ctx, T5) ? ' ' : 0);
        if (reg(ctx, T4) != 0) {
            const uint32_t p = reg(ctx, S7) - (reg(ctx, V0) != 0 ? 1 : 0);
            if (static_cast<int32_t>(p) > sreg(ctx, A0))
                set(ctx, A0, p);
        }
        set(ctx, S0, reg(ctx, SP) + FIELD_END);
        if (reg(ctx, T8) == HANDLER_ORDINAL) {
            uint32_t m = reg(ctx, T7), d = m % 10, h = m % 100;
            uint32_t first = 't', second = 'h';
            if (d == 1 && h != 11)
                first = 's', second = 't';
            else if (d == 2 && h != 12)
                first = 'n', second = 'd';
            else if (d == 3 && h != 13)
                first = 'r', second = 'd';
            set(ctx, T5, first);
            set(ctx, T6, second);
            FIO_MEM(sbx(ctx, 0xBFC08D30, T5, SP, SUFFIX) && sbx(ctx, 0xBFC08D34, T6, SP, SUFFIX + 1));
            set(ctx, S0, reg(ctx, S0) - 2);
        } else {
            steps(ctx, 2);
        }
        PSX_GOTO(ctx, 0xBFC08D40);
    }
    // Digits from the least significant.
    PSX_RESUME(0xBFC08D40)
    PSX_BLOCK(ctx, 0xBFC08D40, 9 + 2) {
        steps(ctx, 1);
        if (reg(ctx, T0) == 0)
            psx_break(ctx, BREAK_DIV_ZERO, 0xBFC08D44);
        divu(ctx, T7, T0);
        mfhi(ctx, T5);
        steps(ctx, 1);
        set(ctx, T5, reg(ctx, T1) + reg(ctx, T5));
        FIO_MEM(lbx(ctx, T5, T5, 0, false));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, S0) - 1);
        FIO_MEM(sbx(ctx, 0xBFC08D5C, T5, S0, 0));
        steps(ctx, 1);
        set(ctx, T6, reg(ctx, T7) < reg(ctx, T0));
        mflo(ctx, T7);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC08D80, 0xBFC08D40);
    }
    // Zeros in front while digits and suffix are fewer than the precision.
    PSX_RESUME(0xBFC08D80)
    PSX_BLOCK(ctx, 0xBFC08D80, 6 + 1) {
        steps(ctx, 4);
        set(ctx, T5, reg(ctx, SP) + FIELD_END - reg(ctx, S0));
        if (sreg(ctx, T5) >= sreg(ctx, A0)) {
            steps(ctx, 1);
            steps(ctx, 2);
            PSX_GOTO(ctx, 0xBFC08DA0);
        }
        set(ctx, T6, '0');
        set(ctx, S0, reg(ctx, S0) - 1);
        FIO_MEM(sbx(ctx, 0xBFC08D94, T6, S0, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC08D80);
    }
    // The sign, then the prefix unless the field already begins with its first character.
    PSX_RESUME(0xBFC08DA0)
    PSX_BLOCK(ctx, 0xBFC08DA0, 8 + 3) {
        steps(ctx, 3);
        if (reg(ctx, V0) != 0) {
            set(ctx, S0, reg(ctx, S0) - 1);
            FIO_MEM(sbx(ctx, 0xBFC08DAC, V0, S0, 0));
        } else {
            steps(ctx, 1);
        }
        steps(ctx, 3);
        if (reg(ctx, T3) == 0 || reg(ctx, T9) == 0) {
            steps(ctx, 2);
            steps(ctx, 2);
            PSX_GOTO(ctx, 0xBFC08E20);
        }
        FIO_MEM(lbx(ctx, T5, S0, 0, true) && lbx(ctx, T6, T9, 0, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T5) == reg(ctx, T6), 0xBFC08E20, 0xBFC08DE0);
    }
    PSX_RESUME(0xBFC08DE0)
    PSX_BLOCK(ctx, 0xBFC08DE0, 5 + 2) {
        FIO_MEM(lbx(ctx, T5, T9, 0, true));
        steps(ctx, 2);
        if (reg(ctx, T5) == 0) {
            steps(ctx, 1);
            steps(ctx, 3);
            PSX_GOTO(ctx, 0xBFC08E20);
        }
        set(ctx, S0, reg(ctx, S0) - 1);
        FIO_MEM(sbx(ctx, 0xBFC08DF0, T5, S0, 0));
        steps(ctx, 3);
        set(ctx, T9, reg(ctx, T9) + 1);
        PSX_GOTO(ctx, 0xBFC08DE0);
    }
    PSX_RESUME(0xBFC08E20)
    PSX_BLOCK(ctx, 0xBFC08E20, 4) {
        steps(ctx, 4);
        set(ctx, S2, reg(ctx, SP) + FIELD_END - reg(ctx, S0));
        set(ctx, S3, reg(ctx, S3) + 4);
        PSX_GOTO(ctx, 0xBFC08E3C);
    }
    // Field output: the field at s0 of length s2 in the width s7.
    PSX_RESUME(0xBFC08E3C)
    PSX_BLOCK(ctx, 0xBFC08E3C, 2) {
        steps(ctx, 2);
        if (reg(ctx, S6) != 0)
            PSX_JUMP(ctx, LEFT_FIELD);
        PSX_GOTO(ctx, 0xBFC08E44);
    }
    // Padding: leading s7, trailing s6 (centring leads with half, rounded down).
    PSX_RESUME(0xBFC08E44)
    PSX_BLOCK(ctx, 0xBFC08E44, 8) {
        steps(ctx, 8);
        set(ctx, T0, reg(ctx, S7) - reg(ctx, S2));
        if (sreg(ctx, T0) <= 0)
            PSX_JUMP(ctx, UNPADDED_FIELD);
        if (reg(ctx, S5) != 0) {
            set(ctx, S7, static_cast<uint32_t>(sreg(ctx, T0) >> 1));
            set(ctx, S6, reg(ctx, T0) - reg(ctx, S7));
        } else {
            set(ctx, S7, reg(ctx, T0));
            set(ctx, S6, 0);
        }
        PSX_GOTO(ctx, 0xBFC08E64);
    }
    PSX_RESUME(0xBFC08E64)
    PSX_BLOCK(ctx, 0xBFC08E64, 3) {
        steps(ctx, 3);
        if (sreg(ctx, S7) <= 0)
            PSX_GOTO(ctx, 0xBFC08E90);
        set(ctx, FP, reg(ctx, FP) + reg(ctx, S7));
        PSX_JUMP(ctx, LEADING_CHUNKS);
    }
    PSX_RESUME(0xBFC08E90)
    PSX_BLOCK(ctx, 0xBFC08E90, 3 + 1) {
        steps(ctx, 3);
        FIO_MEM(output_args(ctx, 0xBFC08E9C, reg(ctx, S0), reg(ctx, S2)));
        if (sreg(ctx, S2) <= 0)
            PSX_GOTO(ctx, 0xBFC08EB0);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC08EA8);
    }
    PSX_RESUME(0xBFC08EA8)
    PSX_BLOCK(ctx, 0xBFC08EA8, 2) {
        steps(ctx, 2);
        set(ctx, FP, reg(ctx, FP) + reg(ctx, S2));
        PSX_GOTO(ctx, 0xBFC08EB0);
    }
    PSX_RESUME(0xBFC08EB0)
    PSX_BLOCK(ctx, 0xBFC08EB0, 1) {
        steps(ctx, 1);
        set(ctx, S7, reg(ctx, S6));
        PSX_GOTO(ctx, 0xBFC08EBC);
    }
    // Trailing padding, then past the conversion character and back to the main loop.
    PSX_RESUME(0xBFC08EBC)
    PSX_BLOCK(ctx, 0xBFC08EBC, 4) {
        steps(ctx, 4);
        if (sreg(ctx, S7) > 0) {
            set(ctx, FP, reg(ctx, FP) + reg(ctx, S7));
            PSX_JUMP(ctx, TRAILING_CHUNKS);
        }
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_JUMP(ctx, MAIN_LOOP);
    }
    PSX_ROUTINE_END(ctx)
}

// Skips an 8-byte argument (cursor aligned up to 8 first); an empty field.
//@psx routine fio::format_skip 0xBFC08F38:0x14
//@psx bios 0x1FC08F38 fio::format_skip
void format_skip(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08F38)
    PSX_BLOCK(ctx, 0xBFC08F38, 5) {
        steps(ctx, 5);
        set(ctx, S3, ((reg(ctx, S3) + 7) & ~7u) + 8);
        set(ctx, S2, 0);
        PSX_JUMP(ctx, FIELD_OUTPUT);
    }
    PSX_ROUTINE_END(ctx)
}

// Stores the count so far through the next argument; width and field empty.
//@psx routine fio::format_count 0xBFC08F4C:0x18
//@psx bios 0x1FC08F4C fio::format_count
void format_count(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08F4C)
    PSX_BLOCK(ctx, 0xBFC08F4C, 4 + 2) {
        FIO_MEM(lw(ctx, 0xBFC08F4C, T0, S3, 0));
        steps(ctx, 1);
        set(ctx, S3, reg(ctx, S3) + 4);
        FIO_MEM(sw(ctx, 0xBFC08F54, FP, T0, 0));
        steps(ctx, 3);
        set(ctx, S7, 0);
        set(ctx, S2, 0);
        PSX_JUMP(ctx, FIELD_OUTPUT);
    }
    PSX_ROUTINE_END(ctx)
}

// A literal '%', then the one-character field shared with the character handler.
//@psx routine fio::format_percent 0xBFC08F64:0x1C
//@psx bios 0x1FC08F64 fio::format_percent
//@psx cont fio::format_percent 0x1FC08F64 0xBFC08F6C
void format_percent(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08F64)
    PSX_BLOCK(ctx, 0xBFC08F64, 1 + 1) {
        steps(ctx, 1);
        set(ctx, T0, '%');
        FIO_MEM(sbx(ctx, 0xBFC08F68, T0, SP, FIELD));
        PSX_GOTO(ctx, 0xBFC08F6C);
    }
    PSX_RESUME(0xBFC08F6C)
    PSX_BLOCK(ctx, 0xBFC08F6C, 5) {
        steps(ctx, 5);
        set(ctx, S2, 1);
        if (reg(ctx, S6) == 0)
            PSX_JUMP(ctx, ONE_CHAR_PADDED);
        set(ctx, S0, reg(ctx, SP) + FIELD);
        PSX_JUMP(ctx, LEFT_FIELD);
    }
    PSX_ROUTINE_END(ctx)
}

// A character: from the next argument (handler index 7) or the format byte after the
// conversion character; repeated by the precision when there is one.
//@psx routine fio::format_char 0xBFC08F80:0x54
//@psx bios 0x1FC08F80 fio::format_char
//@psx cont fio::format_char 0x1FC08F80 0xBFC08FA8
void format_char(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08F80)
    PSX_BLOCK(ctx, 0xBFC08F80, 6 + 2) {
        steps(ctx, 3);
        if (reg(ctx, T8) == HANDLER_CHARACTER) {
            FIO_MEM(lbx(ctx, T0, S3, 0, false));
            set(ctx, S3, reg(ctx, S3) + 4);
        } else {
            set(ctx, S1, reg(ctx, S1) + 1);
            FIO_MEM(lbx(ctx, T0, S1, 0, false));
        }
        steps(ctx, 3);
        if (sreg(ctx, A0) < 0) {
            FIO_MEM(sbx(ctx, 0xBFC08F98, T0, SP, FIELD));
            PSX_JUMP(ctx, ONE_CHAR_FIELD);
        }
        steps(ctx, 1);
        set(ctx, S2, reg(ctx, A0));
        set(ctx, T1, reg(ctx, SP) + FIELD);
        PSX_GOTO(ctx, 0xBFC08FA8);
    }
    PSX_RESUME(0xBFC08FA8)
    PSX_BLOCK(ctx, 0xBFC08FA8, 5 + 1) {
        steps(ctx, 5);
        set(ctx, T2, reg(ctx, T1) - (reg(ctx, SP) + FIELD));
        if (sreg(ctx, T2) >= sreg(ctx, S2)) {
            steps(ctx, 1);
            set(ctx, S0, reg(ctx, SP) + FIELD);
            PSX_JUMP(ctx, FIELD_OUTPUT);
        }
        FIO_MEM(sbx(ctx, 0xBFC08FB8, T0, T1, 0));
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_GOTO(ctx, 0xBFC08FA8);
    }
    PSX_ROUTINE_END(ctx)
}

// A string (0: the ROM's null text), cut by the precision; output from where it lies.
//@psx routine fio::format_string 0xBFC08FD4:0x54
//@psx bios 0x1FC08FD4 fio::format_string
//@psx cont fio::format_string 0x1FC08FD4 0xBFC08FF0
//@psx cont fio::format_string 0x1FC08FD4 0xBFC09008
void format_string(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08FD4)
    PSX_BLOCK(ctx, 0xBFC08FD4, 5 + 1) {
        FIO_MEM(lw(ctx, 0xBFC08FD4, S0, S3, 0));
        steps(ctx, 5);
        if (reg(ctx, S0) == 0)
            set(ctx, S0, NULL_STRING);
        set(ctx, T0, reg(ctx, S0));
        PSX_GOTO(ctx, 0xBFC08FF0);
    }
    PSX_RESUME(0xBFC08FF0)
    PSX_BLOCK(ctx, 0xBFC08FF0, 4 + 1) {
        FIO_MEM(lbx(ctx, T1, T0, 0, true));
        steps(ctx, 4);
        if (reg(ctx, T1) == 0)
            PSX_GOTO(ctx, 0xBFC09008);
        set(ctx, T0, reg(ctx, T0) + 1);
        PSX_GOTO(ctx, 0xBFC08FF0);
    }
    PSX_RESUME(0xBFC09008)
    PSX_BLOCK(ctx, 0xBFC09008, 7) {
        steps(ctx, 7);
        set(ctx, S2, reg(ctx, T0) - reg(ctx, S0));
        if (sreg(ctx, A0) >= 0 && sreg(ctx, A0) < sreg(ctx, S2))
            set(ctx, S2, reg(ctx, A0));
        set(ctx, S3, reg(ctx, S3) + 4);
        PSX_JUMP(ctx, FIELD_OUTPUT);
    }
    PSX_ROUTINE_END(ctx)
}

// A string with control characters made visible ('^' and (byte & 0x1F) + 0x40) copied into
// the field buffer, at most 100 characters; no null test. Also the padding pieces of the
// field output: chunks of 52 pad characters, the left-justified and the unpadded field.
//@psx routine fio::format_visible 0xBFC09028:0xE0
//@psx bios 0x1FC09028 fio::format_visible
//@psx cont fio::format_visible 0x1FC09028 0xBFC09038
//@psx cont fio::format_visible 0x1FC09028 0xBFC09090
//@psx cont fio::format_visible 0x1FC09028 0xBFC090B0
//@psx cont fio::format_visible 0x1FC09028 0xBFC090B8
//@psx cont fio::format_visible 0x1FC09028 0xBFC090C8
//@psx cont fio::format_visible 0x1FC09028 0xBFC090D0
//@psx cont fio::format_visible 0x1FC09028 0xBFC090E0
//@psx cont fio::format_visible 0x1FC09028 0xBFC090E8
//@psx cont fio::format_visible 0x1FC09028 0xBFC090F8
void format_visible(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC09028)
    PSX_BLOCK(ctx, 0xBFC09028, 3 + 1) {
        FIO_MEM(lw(ctx, 0xBFC09028, T7, S3, 0));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, SP) + FIELD);
        set(ctx, T0, reg(ctx, S0));
        PSX_GOTO(ctx, 0xBFC09038);
    }
    PSX_RESUME(0xBFC09038)
    PSX_BLOCK(ctx, 0xBFC09038, 12 + 3) {
        FIO_MEM(lbx(ctx, T1, T7, 0, false));
        steps(ctx, 12);
        set(ctx, T2, reg(ctx, T0) - reg(ctx, S0));
        if (reg(ctx, T1) == 0 || sreg(ctx, T2) >= static_cast<int32_t>(VISIBLE_LIMIT)) {
            steps(ctx, 2);
            PSX_GOTO(ctx, 0xBFC09090);
        }
        if (reg(ctx, T1) >= 0x20 && reg(ctx, T1) <= 0x7E) {
            FIO_MEM(sbx(ctx, 0xBFC09060, T1, T0, 0));
            steps(ctx, 1);
            set(ctx, T0, reg(ctx, T0) + 1);
        } else {
            set(ctx, T2, '^');
            set(ctx, T1, (reg(ctx, T1) & 0x1F) + 0x40);
            FIO_MEM(sbx(ctx, 0xBFC09070, T2, T0, 0) && sbx(ctx, 0xBFC09074, T1, T0, 1));
            set(ctx, T0, reg(ctx, T0) + 2);
        }
        set(ctx, T7, reg(ctx, T7) + 1);
        PSX_GOTO(ctx, 0xBFC09038);
    }
    PSX_RESUME(0xBFC09090)
    PSX_BLOCK(ctx, 0xBFC09090, 7) {
        steps(ctx, 7);
        set(ctx, S2, reg(ctx, T0) - reg(ctx, S0));
        if (sreg(ctx, A0) >= 0 && sreg(ctx, A0) < sreg(ctx, S2))
            set(ctx, S2, reg(ctx, A0));
        set(ctx, S3, reg(ctx, S3) + 4);
        PSX_JUMP(ctx, FIELD_OUTPUT);
    }
    // One-character field, right-justified or centred.
    PSX_RESUME(0xBFC090B0)
    PSX_BLOCK(ctx, 0xBFC090B0, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, SP) + FIELD);
        PSX_JUMP(ctx, FIELD_AFTER_LEFT_TEST);
    }
    // Leading padding in chunks of 52; the rest returns straight into the field text.
    PSX_RESUME(0xBFC090B8)
    PSX_BLOCK(ctx, 0xBFC090B8, 4 + 2) {
        steps(ctx, 4);
        if (reg(ctx, S7) == 0) {
            steps(ctx, 2);
            PSX_JUMP(ctx, FIELD_TEXT);
        }
        if (sreg(ctx, S7) < static_cast<int32_t>(PAD_CHUNK)) {
            FIO_MEM(lw(ctx, 0xBFC090C0, T0, SP, PAD_WORD) && output_args(ctx, 0xBFC090C4, reg(ctx, T0), reg(ctx, S7)));
            PSX_CALL(ctx, reg(ctx, S4), FIELD_TEXT);
        }
        FIO_MEM(lw(ctx, 0xBFC090C0, T0, SP, PAD_WORD) && output_args(ctx, 0xBFC090C4, reg(ctx, T0), PAD_CHUNK));
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC090C8);
    }
    PSX_RESUME(0xBFC090C8)
    PSX_BLOCK(ctx, 0xBFC090C8, 2) {
        steps(ctx, 2);
        set(ctx, S7, reg(ctx, S7) - PAD_CHUNK);
        PSX_GOTO(ctx, 0xBFC090B8);
    }
    // Trailing padding in chunks of 52; the rest returns to the trailing test with nothing left,
    // which steps past the conversion character and goes back to the main loop.
    PSX_RESUME(0xBFC090D0)
    PSX_BLOCK(ctx, 0xBFC090D0, 4 + 2) {
        steps(ctx, 4);
        if (reg(ctx, S7) == 0) {
            steps(ctx, 2);
            PSX_JUMP(ctx, TRAILING_TEST);
        }
        if (sreg(ctx, S7) < static_cast<int32_t>(PAD_CHUNK)) {
            FIO_MEM(lw(ctx, 0xBFC090D8, T0, SP, PAD_WORD) && output_args(ctx, 0xBFC090DC, reg(ctx, T0), reg(ctx, S7)));
            set(ctx, S7, 0);
            PSX_CALL(ctx, reg(ctx, S4), TRAILING_TEST);
        }
        FIO_MEM(lw(ctx, 0xBFC090D8, T0, SP, PAD_WORD) && output_args(ctx, 0xBFC090DC, reg(ctx, T0), PAD_CHUNK));
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC090E0);
    }
    PSX_RESUME(0xBFC090E0)
    PSX_BLOCK(ctx, 0xBFC090E0, 2) {
        steps(ctx, 2);
        set(ctx, S7, reg(ctx, S7) - PAD_CHUNK);
        PSX_GOTO(ctx, 0xBFC090D0);
    }
    // Left-justified field: no leading padding, the trailing padding is width - length; the
    // field text and the trailing padding follow as in the padded field.
    PSX_RESUME(0xBFC090E8)
    PSX_BLOCK(ctx, 0xBFC090E8, 2) {
        steps(ctx, 2);
        set(ctx, S6, reg(ctx, S7) - reg(ctx, S2));
        PSX_JUMP(ctx, FIELD_TEXT);
    }
    // Field without padding: the field text with no trailing padding.
    PSX_RESUME(0xBFC090F8)
    PSX_BLOCK(ctx, 0xBFC090F8, 2) {
        steps(ctx, 2);
        set(ctx, S6, 0);
        PSX_JUMP(ctx, FIELD_TEXT);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
