// Text to a signed 32-bit number in bases 2-36 (0: automatic, with the 0 and 0x prefixes), its
// decimal front ends, the hexadecimal digit value and the absolute value.
//
// A product that wraps past 32 bits to a value at or above the old one and below 0x7FFFFFFF is
// taken as the value, as the ROM takes it.
#include "library.h"

namespace lib {

// Decimal: base 10, no end word, on into the conversion.
//@psx routine lib::decimal_to_number 0xBFC05C00:0xC
//@psx bios 0x1FC05C00 lib::decimal_to_number
void decimal_to_number(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05C00)
    PSX_BLOCK(ctx, 0xBFC05C00, 3) {
        steps(ctx, 3);
        set(ctx, A2, 10);
        set(ctx, A1, 0);
        PSX_JUMP(ctx, TEXT_TO_NUMBER);
    }
    PSX_ROUTINE_END(ctx)
}

// The same entry again, one jump further.
//@psx routine lib::decimal_to_number_again 0xBFC05C0C:0x8
//@psx bios 0x1FC05C0C lib::decimal_to_number_again
void decimal_to_number_again(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05C0C)
    PSX_BLOCK(ctx, 0xBFC05C0C, 2) {
        steps(ctx, 2);
        PSX_JUMP(ctx, DECIMAL_TO_NUMBER);
    }
    PSX_ROUTINE_END(ctx)
}

// Hexadecimal digit value of the whole word a0, or 9,999,999. A letter A-F in either case is
// taken in lower case (setting bit 5 of an a-f changes nothing).
//@psx routine lib::hex_digit_value 0xBFC05E74:0x50
//@psx bios 0x1FC05E74 lib::hex_digit_value
//@psx cont lib::hex_digit_value 0x1FC05E74 0xBFC05E84
//@psx cont lib::hex_digit_value 0x1FC05E74 0xBFC05E8C
//@psx cont lib::hex_digit_value 0x1FC05E74 0xBFC05EA4
//@psx cont lib::hex_digit_value 0x1FC05E74 0xBFC05EB0
void hex_digit_value(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05E74)
    PSX_BLOCK(ctx, 0xBFC05E74, 4) {
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, A0) - 0x30 < 10 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC05E8C, 0xBFC05E84);
    }
    PSX_RESUME(0xBFC05E84)
    PSX_BLOCK(ctx, 0xBFC05E84, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0) - 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC05E8C)
    PSX_BLOCK(ctx, 0xBFC05E8C, 6) {
        steps(ctx, 6);
        set(ctx, V0, (reg(ctx, A0) & 0xFFFFFFDF) - 0x41 < 6 ? 1 : 0);
        bool none = reg(ctx, V0) == 0;
        set(ctx, V0, 0x00980000);
        PSX_BRANCH(ctx, none, 0xBFC05EB0, 0xBFC05EA4);
    }
    PSX_RESUME(0xBFC05EA4)
    PSX_BLOCK(ctx, 0xBFC05EA4, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, A0) | 0x20);
        set(ctx, V0, reg(ctx, A0) - 0x57);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC05EB0)
    PSX_BLOCK(ctx, 0xBFC05EB0, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0x967F);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// (a0 XOR s) - s with s = a0 >> 31 (arithmetic).
//@psx routine lib::absolute_value 0xBFC05EC4:0x10
//@psx bios 0x1FC05EC4 lib::absolute_value
void absolute_value(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05EC4)
    PSX_BLOCK(ctx, 0xBFC05EC4, 4) {
        steps(ctx, 4);
        set(ctx, V0, static_cast<uint32_t>(sreg(ctx, A0) >> 31));
        set(ctx, A0, reg(ctx, A0) ^ reg(ctx, V0));
        set(ctx, V0, reg(ctx, A0) - reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Decimal into a result word: the end word is the frame's word at 16; s0 = the result address.
//@psx routine lib::decimal_to_stored_number 0xBFC05ED4:0x34
//@psx bios 0x1FC05ED4 lib::decimal_to_stored_number
//@psx cont lib::decimal_to_stored_number 0x1FC05ED4 0xBFC05EF0
void decimal_to_stored_number(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05ED4)
    PSX_BLOCK(ctx, 0xBFC05ED4, 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        LIB_MEM(sw(ctx, 0xBFC05ED8, S0, SP, 24));
        LIB_MEM(sw(ctx, 0xBFC05EDC, RA, SP, 28));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, SP) + 16);
        set(ctx, A2, 10);
        PSX_CALL(ctx, TEXT_TO_NUMBER, 0xBFC05EF0);
    }
    PSX_RESUME(0xBFC05EF0)
    PSX_BLOCK(ctx, 0xBFC05EF0, 6) {
        LIB_MEM(sw(ctx, 0xBFC05EF0, V0, S0, 0));
        LIB_MEM(lw(ctx, 0xBFC05EF4, V0, SP, 16));
        LIB_MEM(lw(ctx, 0xBFC05EF8, RA, SP, 28));
        LIB_MEM(lw(ctx, 0xBFC05EFC, S0, SP, 24));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = position (one past the byte just read), a1 = end word or 0, a2 = base, t0 = automatic
// mode, t1 = value, t2 = negative, t3 = started, t4 = prefix, v1 = the byte, t5 = digit,
// t6/t7 = new value and tests.
//@psx routine lib::text_to_number 0xBFC086E8:0x208
//@psx bios 0x1FC086E8 lib::text_to_number
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC086F4
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC086FC
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08710
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08718
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08728
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08738
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08740
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08748
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08750
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08758
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08760
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08768
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08770
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08780
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC0878C
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08794
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC0879C
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC087A4
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC087B4
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC087C8
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC087E0
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC087F8
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08804
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC0881C
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC0882C
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08838
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08840
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08850
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08858
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08860
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08864
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC0886C
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08870
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08878
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC08894
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC088B4
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC088B8
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC088C4
//@psx cont lib::text_to_number 0x1FC086E8 0xBFC088C8
void text_to_number(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC086E8)
    // Base check: 37 or more (unsigned), or 1.
    PSX_BLOCK(ctx, 0xBFC086E8, 3) {
        steps(ctx, 3);
        bool bad = reg(ctx, A2) >= 37;
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, bad, 0xBFC08878, 0xBFC086F4);
    }
    PSX_RESUME(0xBFC086F4)
    PSX_BLOCK(ctx, 0xBFC086F4, 2) {
        steps(ctx, 2);
        bool bad = reg(ctx, A2) == reg(ctx, V1);
        set(ctx, T1, 0);
        PSX_BRANCH(ctx, bad, 0xBFC08878, 0xBFC086FC);
    }
    PSX_RESUME(0xBFC086FC)
    PSX_BLOCK(ctx, 0xBFC086FC, 5) {
        steps(ctx, 5);
        set(ctx, T2, 0);
        set(ctx, T3, 0);
        set(ctx, T4, 0);
        set(ctx, T0, 0);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0xBFC08718, 0xBFC08710);
    }
    PSX_RESUME(0xBFC08710)
    PSX_BLOCK(ctx, 0xBFC08710, 2) {
        steps(ctx, 2);
        set(ctx, A2, 10);
        set(ctx, T0, 1);
    }
    [[fallthrough]];
    // Next byte.
    PSX_RESUME(0xBFC08718)
    PSX_BLOCK(ctx, 0xBFC08718, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, T5, reg(ctx, V1) - 9);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC08858, 0xBFC08728);
    }
    PSX_RESUME(0xBFC08728)
    PSX_BLOCK(ctx, 0xBFC08728, 4) {
        steps(ctx, 4);
        set(ctx, T5, (reg(ctx, T5) & 0xFF) < 5 ? 1 : 0);
        bool blank = reg(ctx, T5) != 0;
        set(ctx, T5, 0x20);
        PSX_BRANCH(ctx, blank, 0xBFC08850, 0xBFC08738);
    }
    PSX_RESUME(0xBFC08738)
    PSX_BLOCK(ctx, 0xBFC08738, 2) {
        steps(ctx, 2);
        bool blank = reg(ctx, V1) == reg(ctx, T5);
        set(ctx, T5, 0x2B);
        PSX_BRANCH(ctx, blank, 0xBFC08850, 0xBFC08740);
    }
    PSX_RESUME(0xBFC08740)
    PSX_BLOCK(ctx, 0xBFC08740, 2) {
        steps(ctx, 2);
        bool sign = reg(ctx, V1) == reg(ctx, T5);
        set(ctx, T5, 0x2D);
        PSX_BRANCH(ctx, sign, 0xBFC08838, 0xBFC08748);
    }
    PSX_RESUME(0xBFC08748)
    PSX_BLOCK(ctx, 0xBFC08748, 2) {
        steps(ctx, 2);
        bool sign = reg(ctx, V1) == reg(ctx, T5);
        set(ctx, T5, 0x30);
        PSX_BRANCH(ctx, sign, 0xBFC08838, 0xBFC08750);
    }
    // '0' while the value is 0, no prefix yet and automatic mode: octal.
    PSX_RESUME(0xBFC08750)
    PSX_BLOCK(ctx, 0xBFC08750, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T5), 0xBFC08780, 0xBFC08758);
    }
    PSX_RESUME(0xBFC08758)
    PSX_BLOCK(ctx, 0xBFC08758, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC08780, 0xBFC08760);
    }
    PSX_RESUME(0xBFC08760)
    PSX_BLOCK(ctx, 0xBFC08760, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0xBFC08780, 0xBFC08768);
    }
    PSX_RESUME(0xBFC08768)
    PSX_BLOCK(ctx, 0xBFC08768, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC08780, 0xBFC08770);
    }
    PSX_RESUME(0xBFC08770)
    PSX_BLOCK(ctx, 0xBFC08770, 4) {
        steps(ctx, 4);
        set(ctx, A2, 8);
        set(ctx, T4, 1);
        set(ctx, T3, 1);
        PSX_GOTO(ctx, 0xBFC08718);
    }
    // 'x' while the value is 0, after the prefix and in automatic mode: hexadecimal.
    PSX_RESUME(0xBFC08780)
    PSX_BLOCK(ctx, 0xBFC08780, 3) {
        steps(ctx, 3);
        set(ctx, T5, 0x78);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T5), 0xBFC087B4, 0xBFC0878C);
    }
    PSX_RESUME(0xBFC0878C)
    PSX_BLOCK(ctx, 0xBFC0878C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC087B4, 0xBFC08794);
    }
    PSX_RESUME(0xBFC08794)
    PSX_BLOCK(ctx, 0xBFC08794, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0xBFC087B4, 0xBFC0879C);
    }
    PSX_RESUME(0xBFC0879C)
    PSX_BLOCK(ctx, 0xBFC0879C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC087B4, 0xBFC087A4);
    }
    PSX_RESUME(0xBFC087A4)
    PSX_BLOCK(ctx, 0xBFC087A4, 4) {
        steps(ctx, 4);
        set(ctx, A2, 16);
        set(ctx, T0, 0);
        set(ctx, T3, 1);
        PSX_GOTO(ctx, 0xBFC08718);
    }
    // Digit value: 0-9, a-z, A-Z; anything else finishes.
    PSX_RESUME(0xBFC087B4)
    PSX_BLOCK(ctx, 0xBFC087B4, 5) {
        steps(ctx, 5);
        set(ctx, T5, reg(ctx, V1) - 0x30);
        set(ctx, T6, (reg(ctx, T5) & 0xFF) < 10 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC087F8, 0xBFC087C8);
    }
    PSX_RESUME(0xBFC087C8)
    PSX_BLOCK(ctx, 0xBFC087C8, 6) {
        steps(ctx, 6);
        set(ctx, T5, reg(ctx, V1) - 0x57);
        set(ctx, T6, ((reg(ctx, V1) - 0x61) & 0xFF) < 26 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC087F8, 0xBFC087E0);
    }
    PSX_RESUME(0xBFC087E0)
    PSX_BLOCK(ctx, 0xBFC087E0, 6) {
        steps(ctx, 6);
        set(ctx, T5, reg(ctx, V1) - 0x37);
        set(ctx, T6, ((reg(ctx, V1) - 0x41) & 0xFF) < 26 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC08858, 0xBFC087F8);
    }
    PSX_RESUME(0xBFC087F8)
    PSX_BLOCK(ctx, 0xBFC087F8, 3) {
        steps(ctx, 3);
        set(ctx, T6, sreg(ctx, T5) < sreg(ctx, A2) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC08858, 0xBFC08804);
    }
    // New value = digit + base x value; below the old value or 0x7FFFFFFF and above overflows.
    PSX_RESUME(0xBFC08804)
    PSX_BLOCK(ctx, 0xBFC08804, 6) {
        multu(ctx, T1, A2);
        mflo(ctx, T6);
        steps(ctx, 4);
        set(ctx, T6, reg(ctx, T6) + reg(ctx, T5));
        set(ctx, T7, reg(ctx, T6) < reg(ctx, T1) ? 1 : 0);
        bool over = reg(ctx, T7) != 0;
        set(ctx, T7, 0x7FFF0000);
        PSX_BRANCH(ctx, over, 0xBFC08894, 0xBFC0881C);
    }
    PSX_RESUME(0xBFC0881C)
    PSX_BLOCK(ctx, 0xBFC0881C, 4) {
        steps(ctx, 4);
        set(ctx, T7, reg(ctx, T7) | 0xFFFF);
        set(ctx, T7, reg(ctx, T6) < reg(ctx, T7) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T7) == 0, 0xBFC08894, 0xBFC0882C);
    }
    PSX_RESUME(0xBFC0882C)
    PSX_BLOCK(ctx, 0xBFC0882C, 3) {
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T6));
        set(ctx, T3, 1);
        PSX_GOTO(ctx, 0xBFC08718);
    }
    // Sign: before the start, '-' sets the negative flag; after it, finish.
    PSX_RESUME(0xBFC08838)
    PSX_BLOCK(ctx, 0xBFC08838, 2) {
        steps(ctx, 2);
        set(ctx, T6, reg(ctx, V1) - 0x2D);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0xBFC08858, 0xBFC08840);
    }
    PSX_RESUME(0xBFC08840)
    PSX_BLOCK(ctx, 0xBFC08840, 4) {
        steps(ctx, 4);
        set(ctx, T6, reg(ctx, T6) == 0 ? 1 : 0);
        set(ctx, T2, reg(ctx, T2) | reg(ctx, T6));
        set(ctx, T3, 1);
        PSX_GOTO(ctx, 0xBFC08718);
    }
    // Blank: skipped before the start, finishes after it.
    PSX_RESUME(0xBFC08850)
    PSX_BLOCK(ctx, 0xBFC08850, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC08718, 0xBFC08858);
    }
    PSX_RESUME(0xBFC08858)
    PSX_BLOCK(ctx, 0xBFC08858, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC08864, 0xBFC08860);
    }
    PSX_RESUME(0xBFC08860)
    PSX_BLOCK(ctx, 0xBFC08860, 1) {
        LIB_MEM(sw(ctx, 0xBFC08860, A0, A1, 0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC08864)
    PSX_BLOCK(ctx, 0xBFC08864, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, T1));
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0xBFC08870, 0xBFC0886C);
    }
    PSX_RESUME(0xBFC0886C)
    PSX_BLOCK(ctx, 0xBFC0886C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0 - reg(ctx, T1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC08870)
    PSX_BLOCK(ctx, 0xBFC08870, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    // Invalid base: 22 in both error words, result 0, no end word.
    PSX_RESUME(0xBFC08878)
    PSX_BLOCK(ctx, 0xBFC08878, 7) {
        steps(ctx, 1);
        set(ctx, V1, ERR_INVALID);
        LIB_MEM(sw(ctx, 0xBFC0887C, V1, ZERO, CONVERSION_ERROR));
        LIB_MEM(lw(ctx, 0xBFC08880, T5, ZERO, ERROR_POINTER));
        steps(ctx, 1);
        LIB_MEM(sw(ctx, 0xBFC08888, V1, T5, 0));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    // Out of range: 34 in both error words, the end word, then the limit of the sign.
    PSX_RESUME(0xBFC08894)
    PSX_BLOCK(ctx, 0xBFC08894, 7) {
        steps(ctx, 1);
        set(ctx, V1, ERR_RANGE);
        LIB_MEM(sw(ctx, 0xBFC08898, V1, ZERO, CONVERSION_ERROR));
        LIB_MEM(lw(ctx, 0xBFC0889C, T5, ZERO, ERROR_POINTER));
        steps(ctx, 1);
        LIB_MEM(sw(ctx, 0xBFC088A4, V1, T5, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC088B8, 0xBFC088B4);
    }
    PSX_RESUME(0xBFC088B4)
    PSX_BLOCK(ctx, 0xBFC088B4, 1) {
        LIB_MEM(sw(ctx, 0xBFC088B4, A0, A1, 0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC088B8)
    PSX_BLOCK(ctx, 0xBFC088B8, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0x7FFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0xBFC088C8, 0xBFC088C4);
    }
    PSX_RESUME(0xBFC088C4)
    PSX_BLOCK(ctx, 0xBFC088C4, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0x80000000);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC088C8)
    PSX_BLOCK(ctx, 0xBFC088C8, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace lib
