// The ROM's character and string routines. Bytes are loaded sign-extended; each routine changes
// v0 and only the registers its callers may expect it to use (the substring search and the
// tokenizer rely on the bounded compare and the set search keeping theirs).
#include "library.h"

namespace lib {

// a0 AND 0xFFFFFFDF when a0 is one of 'a'-'z' (the whole word is tested).
//@psx routine lib::to_upper 0xBFC05858:0x20
//@psx bios 0x1FC05858 lib::to_upper
//@psx cont lib::to_upper 0x1FC05858 0xBFC05868
//@psx cont lib::to_upper 0x1FC05858 0xBFC05870
void to_upper(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05858)
    PSX_BLOCK(ctx, 0xBFC05858, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, A0) - 0x61 < 26 ? 1 : 0);
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05870, 0xBFC05868);
    }
    PSX_RESUME(0xBFC05868)
    PSX_BLOCK(ctx, 0xBFC05868, 2) {
        steps(ctx, 2);
        set(ctx, V1, 0xFFFFFFDF);
        set(ctx, V0, reg(ctx, A0) & reg(ctx, V1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05870)
    PSX_BLOCK(ctx, 0xBFC05870, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 OR 0x20 when a0 is one of 'A'-'Z'.
//@psx routine lib::to_lower 0xBFC05878:0x1C
//@psx bios 0x1FC05878 lib::to_lower
//@psx cont lib::to_lower 0x1FC05878 0xBFC05888
//@psx cont lib::to_lower 0x1FC05878 0xBFC0588C
void to_lower(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05878)
    PSX_BLOCK(ctx, 0xBFC05878, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, A0) - 0x41 < 26 ? 1 : 0);
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0588C, 0xBFC05888);
    }
    PSX_RESUME(0xBFC05888)
    PSX_BLOCK(ctx, 0xBFC05888, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) | 0x20);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0588C)
    PSX_BLOCK(ctx, 0xBFC0588C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Append: a0 walks to the destination's zero, the source follows, then a zero is stored.
//@psx routine lib::append 0xBFC058C8:0x44
//@psx bios 0x1FC058C8 lib::append
//@psx cont lib::append 0x1FC058C8 0xBFC058CC
//@psx cont lib::append 0x1FC058C8 0xBFC058DC
//@psx cont lib::append 0x1FC058C8 0xBFC058E4
//@psx cont lib::append 0x1FC058C8 0xBFC058F4
//@psx cont lib::append 0x1FC058C8 0xBFC05904
void append(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC058C8)
    PSX_BLOCK(ctx, 0xBFC058C8, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC058CC)
    PSX_BLOCK(ctx, 0xBFC058CC, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC058E4, 0xBFC058DC);
    }
    PSX_RESUME(0xBFC058DC)
    PSX_BLOCK(ctx, 0xBFC058DC, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC058CC);
    }
    PSX_RESUME(0xBFC058E4)
    PSX_BLOCK(ctx, 0xBFC058E4, 4) {
        lbx(ctx, V1, A1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05904, 0xBFC058F4);
    }
    PSX_RESUME(0xBFC058F4)
    PSX_BLOCK(ctx, 0xBFC058F4, 4) {
        sb(ctx, 0xBFC058F4, V1, A0, 0);
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC058E4);
    }
    PSX_RESUME(0xBFC05904)
    PSX_BLOCK(ctx, 0xBFC05904, 2) {
        steps(ctx, 1);
        sb(ctx, 0xBFC05908, ZERO, A0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Copy up to and including the source's zero, ascending.
//@psx routine lib::copy_string 0xBFC0590C:0x24
//@psx bios 0x1FC0590C lib::copy_string
//@psx cont lib::copy_string 0x1FC0590C 0xBFC05910
//@psx cont lib::copy_string 0x1FC0590C 0xBFC05924
void copy_string(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0590C)
    PSX_BLOCK(ctx, 0xBFC0590C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05910)
    PSX_BLOCK(ctx, 0xBFC05910, 5) {
        lbx(ctx, V1, A1, 0);
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        sb(ctx, 0xBFC05918, V1, A0, 0);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC05910, 0xBFC05924);
    }
    PSX_RESUME(0xBFC05924)
    PSX_BLOCK(ctx, 0xBFC05924, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Exactly count bytes: the source, then zeros once its zero was taken (a3 = the source ended).
//@psx routine lib::bounded_copy 0xBFC05930:0x3C
//@psx bios 0x1FC05930 lib::bounded_copy
//@psx cont lib::bounded_copy 0x1FC05930 0xBFC0593C
//@psx cont lib::bounded_copy 0x1FC05930 0xBFC05944
//@psx cont lib::bounded_copy 0x1FC05930 0xBFC0594C
//@psx cont lib::bounded_copy 0x1FC05930 0xBFC05958
//@psx cont lib::bounded_copy 0x1FC05930 0xBFC05964
void bounded_copy(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05930)
    PSX_BLOCK(ctx, 0xBFC05930, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A0));
        set(ctx, A2, reg(ctx, A0) + reg(ctx, A2));
        set(ctx, A3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0593C)
    PSX_BLOCK(ctx, 0xBFC0593C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, A2), 0xBFC05964, 0xBFC05944);
    }
    PSX_RESUME(0xBFC05944)
    PSX_BLOCK(ctx, 0xBFC05944, 2) {
        steps(ctx, 2);
        set(ctx, V1, 0);
        PSX_BRANCH(ctx, reg(ctx, A3) != 0, 0xBFC05958, 0xBFC0594C);
    }
    PSX_RESUME(0xBFC0594C)
    PSX_BLOCK(ctx, 0xBFC0594C, 3) {
        lbx(ctx, V1, A1, 0);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, A3, reg(ctx, V1) == 0 ? 1 : 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05958)
    PSX_BLOCK(ctx, 0xBFC05958, 3) {
        sb(ctx, 0xBFC05958, V1, A0, 0);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC0593C);
    }
    PSX_RESUME(0xBFC05964)
    PSX_BLOCK(ctx, 0xBFC05964, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// First byte equal to the whole word a1 (v0 walks; the zero byte is never matched).
//@psx routine lib::find_char 0xBFC0596C:0x30
//@psx bios 0x1FC0596C lib::find_char
//@psx cont lib::find_char 0x1FC0596C 0xBFC05970
//@psx cont lib::find_char 0x1FC0596C 0xBFC05980
//@psx cont lib::find_char 0x1FC0596C 0xBFC05988
//@psx cont lib::find_char 0x1FC0596C 0xBFC05990
//@psx cont lib::find_char 0x1FC0596C 0xBFC05994
void find_char(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0596C)
    PSX_BLOCK(ctx, 0xBFC0596C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05970)
    PSX_BLOCK(ctx, 0xBFC05970, 4) {
        lbx(ctx, V1, V0, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05990, 0xBFC05980);
    }
    PSX_RESUME(0xBFC05980)
    PSX_BLOCK(ctx, 0xBFC05980, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A1), 0xBFC05994, 0xBFC05988);
    }
    PSX_RESUME(0xBFC05988)
    PSX_BLOCK(ctx, 0xBFC05988, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0xBFC05970);
    }
    PSX_RESUME(0xBFC05990)
    PSX_BLOCK(ctx, 0xBFC05990, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05994)
    PSX_BLOCK(ctx, 0xBFC05994, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Last byte equal to the whole word a1, over the whole string.
//@psx routine lib::find_last_char 0xBFC0599C:0x30
//@psx bios 0x1FC0599C lib::find_last_char
//@psx cont lib::find_last_char 0x1FC0599C 0xBFC059A0
//@psx cont lib::find_last_char 0x1FC0599C 0xBFC059B0
//@psx cont lib::find_last_char 0x1FC0599C 0xBFC059B8
//@psx cont lib::find_last_char 0x1FC0599C 0xBFC059BC
//@psx cont lib::find_last_char 0x1FC0599C 0xBFC059C4
void find_last_char(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0599C)
    PSX_BLOCK(ctx, 0xBFC0599C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC059A0)
    PSX_BLOCK(ctx, 0xBFC059A0, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC059C4, 0xBFC059B0);
    }
    PSX_RESUME(0xBFC059B0)
    PSX_BLOCK(ctx, 0xBFC059B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A1), 0xBFC059BC, 0xBFC059B8);
    }
    PSX_RESUME(0xBFC059B8)
    PSX_BLOCK(ctx, 0xBFC059B8, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC059BC)
    PSX_BLOCK(ctx, 0xBFC059BC, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC059A0);
    }
    PSX_RESUME(0xBFC059C4)
    PSX_BLOCK(ctx, 0xBFC059C4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Length: v0 counts, v1 = a0 + v0, then the byte there.
//@psx routine lib::length 0xBFC059CC:0x28
//@psx bios 0x1FC059CC lib::length
//@psx cont lib::length 0x1FC059CC 0xBFC059D0
//@psx cont lib::length 0x1FC059CC 0xBFC059E4
//@psx cont lib::length 0x1FC059CC 0xBFC059EC
void length(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC059CC)
    PSX_BLOCK(ctx, 0xBFC059CC, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC059D0)
    PSX_BLOCK(ctx, 0xBFC059D0, 5) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, A0) + reg(ctx, V0));
        lbx(ctx, V1, V1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC059EC, 0xBFC059E4);
    }
    PSX_RESUME(0xBFC059E4)
    PSX_BLOCK(ctx, 0xBFC059E4, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0xBFC059D0);
    }
    PSX_RESUME(0xBFC059EC)
    PSX_BLOCK(ctx, 0xBFC059EC, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bounded append: a2 becomes the end (the destination's zero + count); a zero is always stored.
//@psx routine lib::bounded_append 0xBFC059F4:0x50
//@psx bios 0x1FC059F4 lib::bounded_append
//@psx cont lib::bounded_append 0x1FC059F4 0xBFC059F8
//@psx cont lib::bounded_append 0x1FC059F4 0xBFC05A08
//@psx cont lib::bounded_append 0x1FC059F4 0xBFC05A10
//@psx cont lib::bounded_append 0x1FC059F4 0xBFC05A14
//@psx cont lib::bounded_append 0x1FC059F4 0xBFC05A1C
//@psx cont lib::bounded_append 0x1FC059F4 0xBFC05A2C
//@psx cont lib::bounded_append 0x1FC059F4 0xBFC05A3C
void bounded_append(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC059F4)
    PSX_BLOCK(ctx, 0xBFC059F4, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC059F8)
    PSX_BLOCK(ctx, 0xBFC059F8, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05A10, 0xBFC05A08);
    }
    PSX_RESUME(0xBFC05A08)
    PSX_BLOCK(ctx, 0xBFC05A08, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC059F8);
    }
    PSX_RESUME(0xBFC05A10)
    PSX_BLOCK(ctx, 0xBFC05A10, 1) {
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, A0) + reg(ctx, A2));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05A14)
    PSX_BLOCK(ctx, 0xBFC05A14, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, A2), 0xBFC05A3C, 0xBFC05A1C);
    }
    PSX_RESUME(0xBFC05A1C)
    PSX_BLOCK(ctx, 0xBFC05A1C, 4) {
        lbx(ctx, V1, A1, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05A3C, 0xBFC05A2C);
    }
    PSX_RESUME(0xBFC05A2C)
    PSX_BLOCK(ctx, 0xBFC05A2C, 4) {
        sb(ctx, 0xBFC05A2C, V1, A0, 0);
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC05A14);
    }
    PSX_RESUME(0xBFC05A3C)
    PSX_BLOCK(ctx, 0xBFC05A3C, 2) {
        steps(ctx, 1);
        sb(ctx, 0xBFC05A40, ZERO, A0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Compare: signed byte difference at the first mismatch; two zeros together give 0 - 0.
//@psx routine lib::compare 0xBFC05A44:0x24
//@psx bios 0x1FC05A44 lib::compare
//@psx cont lib::compare 0x1FC05A44 0xBFC05A58
//@psx cont lib::compare 0x1FC05A44 0xBFC05A60
void compare(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05A44)
    [[fallthrough]];
    PSX_RESUME(0xBFC05A44)
    PSX_BLOCK(ctx, 0xBFC05A44, 5) {
        lbx(ctx, V0, A0, 0);
        lbx(ctx, V1, A1, 0);
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC05A60, 0xBFC05A58);
    }
    PSX_RESUME(0xBFC05A58)
    PSX_BLOCK(ctx, 0xBFC05A58, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC05A44, 0xBFC05A60);
    }
    PSX_RESUME(0xBFC05A60)
    PSX_BLOCK(ctx, 0xBFC05A60, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bounded compare: a3 is the index; a0, a1 and a2 are left as they were.
//@psx routine lib::bounded_compare 0xBFC05A68:0x3C
//@psx bios 0x1FC05A68 lib::bounded_compare
//@psx cont lib::bounded_compare 0x1FC05A68 0xBFC05A6C
//@psx cont lib::bounded_compare 0x1FC05A68 0xBFC05A74
//@psx cont lib::bounded_compare 0x1FC05A68 0xBFC05A8C
//@psx cont lib::bounded_compare 0x1FC05A68 0xBFC05A94
//@psx cont lib::bounded_compare 0x1FC05A68 0xBFC05A9C
void bounded_compare(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05A68)
    PSX_BLOCK(ctx, 0xBFC05A68, 1) {
        steps(ctx, 1);
        set(ctx, A3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05A6C)
    PSX_BLOCK(ctx, 0xBFC05A6C, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0) + reg(ctx, A3));
        PSX_BRANCH(ctx, reg(ctx, A3) == reg(ctx, A2), 0xBFC05A9C, 0xBFC05A74);
    }
    PSX_RESUME(0xBFC05A74)
    PSX_BLOCK(ctx, 0xBFC05A74, 6) {
        lbx(ctx, V0, V0, 0);
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, A1) + reg(ctx, A3));
        lbx(ctx, V1, V1, 0);
        steps(ctx, 3);
        set(ctx, A3, reg(ctx, A3) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC05A94, 0xBFC05A8C);
    }
    PSX_RESUME(0xBFC05A8C)
    PSX_BLOCK(ctx, 0xBFC05A8C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC05A6C, 0xBFC05A94);
    }
    PSX_RESUME(0xBFC05A94)
    PSX_BLOCK(ctx, 0xBFC05A94, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC05A9C)
    PSX_BLOCK(ctx, 0xBFC05A9C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Substring: the pattern's length into a2, then a bounded compare at each position a0 (the
// string start waits in a3 across the length call).
//@psx routine lib::find_substring 0xBFC05AA4:0x58
//@psx bios 0x1FC05AA4 lib::find_substring
//@psx cont lib::find_substring 0x1FC05AA4 0xBFC05AB8
//@psx cont lib::find_substring 0x1FC05AA4 0xBFC05AC0
//@psx cont lib::find_substring 0x1FC05AA4 0xBFC05AD0
//@psx cont lib::find_substring 0x1FC05AA4 0xBFC05AD8
//@psx cont lib::find_substring 0x1FC05AA4 0xBFC05AE0
//@psx cont lib::find_substring 0x1FC05AA4 0xBFC05AE8
//@psx cont lib::find_substring 0x1FC05AA4 0xBFC05AEC
void find_substring(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05AA4)
    PSX_BLOCK(ctx, 0xBFC05AA4, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        LIB_MEM(sw(ctx, 0xBFC05AA8, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, A3, reg(ctx, A0));
        set(ctx, A0, reg(ctx, A1));
        PSX_CALL(ctx, LENGTH, 0xBFC05AB8);
    }
    PSX_RESUME(0xBFC05AB8)
    PSX_BLOCK(ctx, 0xBFC05AB8, 2) {
        steps(ctx, 2);
        set(ctx, A2, reg(ctx, V0));
        set(ctx, A0, reg(ctx, A3));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05AC0)
    PSX_BLOCK(ctx, 0xBFC05AC0, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05AE8, 0xBFC05AD0);
    }
    PSX_RESUME(0xBFC05AD0)
    PSX_BLOCK(ctx, 0xBFC05AD0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, BOUNDED_COMPARE, 0xBFC05AD8);
    }
    PSX_RESUME(0xBFC05AD8)
    PSX_BLOCK(ctx, 0xBFC05AD8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC05AEC, 0xBFC05AE0);
    }
    PSX_RESUME(0xBFC05AE0)
    PSX_BLOCK(ctx, 0xBFC05AE0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC05AC0);
    }
    PSX_RESUME(0xBFC05AE8)
    PSX_BLOCK(ctx, 0xBFC05AE8, 1) {
        steps(ctx, 1);
        set(ctx, A0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05AEC)
    PSX_BLOCK(ctx, 0xBFC05AEC, 4) {
        LIB_MEM(lw(ctx, 0xBFC05AEC, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A0));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Returns 0 and changes nothing else.
//@psx routine lib::return_zero 0xBFC05E6C:0x8
//@psx bios 0x1FC05E6C lib::return_zero
void return_zero(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05E6C)
    PSX_BLOCK(ctx, 0xBFC05E6C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// First string byte (a0) found in the set (a2 walks the set, v0 holds its byte).
//@psx routine lib::find_any 0xBFC05F08:0x40
//@psx bios 0x1FC05F08 lib::find_any
//@psx cont lib::find_any 0x1FC05F08 0xBFC05F18
//@psx cont lib::find_any 0x1FC05F08 0xBFC05F28
//@psx cont lib::find_any 0x1FC05F08 0xBFC05F30
//@psx cont lib::find_any 0x1FC05F08 0xBFC05F38
//@psx cont lib::find_any 0x1FC05F08 0xBFC05F40
void find_any(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05F08)
    [[fallthrough]];
    PSX_RESUME(0xBFC05F08)
    PSX_BLOCK(ctx, 0xBFC05F08, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05F40, 0xBFC05F18);
    }
    PSX_RESUME(0xBFC05F18)
    PSX_BLOCK(ctx, 0xBFC05F18, 4) {
        lbx(ctx, V0, A2, 0);
        steps(ctx, 3);
        set(ctx, A2, reg(ctx, A2) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC05F38, 0xBFC05F28);
    }
    PSX_RESUME(0xBFC05F28)
    PSX_BLOCK(ctx, 0xBFC05F28, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC05F18, 0xBFC05F30);
    }
    PSX_RESUME(0xBFC05F30)
    PSX_BLOCK(ctx, 0xBFC05F30, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC05F38)
    PSX_BLOCK(ctx, 0xBFC05F38, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC05F08);
    }
    PSX_RESUME(0xBFC05F40)
    PSX_BLOCK(ctx, 0xBFC05F40, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Longest run of set bytes: a3 = current run, v0 = longest, t0 = set byte or test.
//@psx routine lib::longest_run_inside 0xBFC05F48:0x60
//@psx bios 0x1FC05F48 lib::longest_run_inside
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F50
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F60
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F70
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F78
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F88
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F90
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F94
//@psx cont lib::longest_run_inside 0x1FC05F48 0xBFC05F9C
void longest_run_inside(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05F48)
    PSX_BLOCK(ctx, 0xBFC05F48, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        set(ctx, A3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05F50)
    PSX_BLOCK(ctx, 0xBFC05F50, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05F9C, 0xBFC05F60);
    }
    PSX_RESUME(0xBFC05F60)
    PSX_BLOCK(ctx, 0xBFC05F60, 4) {
        lbx(ctx, T0, A2, 0);
        steps(ctx, 3);
        set(ctx, A2, reg(ctx, A2) + 1);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC05F90, 0xBFC05F70);
    }
    PSX_RESUME(0xBFC05F70)
    PSX_BLOCK(ctx, 0xBFC05F70, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, V1), 0xBFC05F60, 0xBFC05F78);
    }
    PSX_RESUME(0xBFC05F78)
    PSX_BLOCK(ctx, 0xBFC05F78, 4) {
        steps(ctx, 4);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, T0, sreg(ctx, V0) < sreg(ctx, A3) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC05F94, 0xBFC05F88);
    }
    PSX_RESUME(0xBFC05F88)
    PSX_BLOCK(ctx, 0xBFC05F88, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A3));
        PSX_GOTO(ctx, 0xBFC05F94);
    }
    PSX_RESUME(0xBFC05F90)
    PSX_BLOCK(ctx, 0xBFC05F90, 1) {
        steps(ctx, 1);
        set(ctx, A3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05F94)
    PSX_BLOCK(ctx, 0xBFC05F94, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC05F50);
    }
    PSX_RESUME(0xBFC05F9C)
    PSX_BLOCK(ctx, 0xBFC05F9C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Longest run of bytes outside the set: the same walk with the test reversed.
//@psx routine lib::longest_run_outside 0xBFC05FA8:0x60
//@psx bios 0x1FC05FA8 lib::longest_run_outside
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FB0
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FC0
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FD0
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FD8
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FE0
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FF0
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FF4
//@psx cont lib::longest_run_outside 0x1FC05FA8 0xBFC05FFC
void longest_run_outside(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05FA8)
    PSX_BLOCK(ctx, 0xBFC05FA8, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        set(ctx, A3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05FB0)
    PSX_BLOCK(ctx, 0xBFC05FB0, 4) {
        lbx(ctx, V1, A0, 0);
        steps(ctx, 3);
        set(ctx, A2, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC05FFC, 0xBFC05FC0);
    }
    PSX_RESUME(0xBFC05FC0)
    PSX_BLOCK(ctx, 0xBFC05FC0, 4) {
        lbx(ctx, T0, A2, 0);
        steps(ctx, 3);
        set(ctx, A2, reg(ctx, A2) + 1);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC05FE0, 0xBFC05FD0);
    }
    PSX_RESUME(0xBFC05FD0)
    PSX_BLOCK(ctx, 0xBFC05FD0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, V1), 0xBFC05FC0, 0xBFC05FD8);
    }
    PSX_RESUME(0xBFC05FD8)
    PSX_BLOCK(ctx, 0xBFC05FD8, 2) {
        steps(ctx, 2);
        set(ctx, A3, 0);
        PSX_GOTO(ctx, 0xBFC05FF4);
    }
    PSX_RESUME(0xBFC05FE0)
    PSX_BLOCK(ctx, 0xBFC05FE0, 4) {
        steps(ctx, 4);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, T0, sreg(ctx, V0) < sreg(ctx, A3) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC05FF4, 0xBFC05FF0);
    }
    PSX_RESUME(0xBFC05FF0)
    PSX_BLOCK(ctx, 0xBFC05FF0, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A3));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05FF4)
    PSX_BLOCK(ctx, 0xBFC05FF4, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC05FB0);
    }
    PSX_RESUME(0xBFC05FFC)
    PSX_BLOCK(ctx, 0xBFC05FFC, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Tokenizer: a3 = the string, t0 = the base of the saved-position word (0x10000 - 0x7AB4).
// A continuation from a saved position of 0 returns 0 and writes nothing.
//@psx routine lib::tokenize 0xBFC06008:0x44
//@psx bios 0x1FC06008 lib::tokenize
//@psx cont lib::tokenize 0x1FC06008 0xBFC06018
//@psx cont lib::tokenize 0x1FC06008 0xBFC06028
//@psx cont lib::tokenize 0x1FC06008 0xBFC06030
//@psx cont lib::tokenize 0x1FC06008 0xBFC06038
//@psx cont lib::tokenize 0x1FC06008 0xBFC0603C
void tokenize(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06008)
    PSX_BLOCK(ctx, 0xBFC06008, 4) {
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) - 24);
        set(ctx, T0, 0x10000);
        bool given = reg(ctx, A0) != 0;
        LIB_MEM(sw(ctx, 0xBFC06014, RA, SP, 16));
        PSX_BRANCH(ctx, given, 0xBFC06028, 0xBFC06018);
    }
    PSX_RESUME(0xBFC06018)
    PSX_BLOCK(ctx, 0xBFC06018, 4) {
        LIB_MEM(lw(ctx, 0xBFC06018, A0, T0, static_cast<int16_t>(TOKEN_POSITION - 0x10000)));
        steps(ctx, 3);
        set(ctx, A3, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0603C, 0xBFC06028);
    }
    PSX_RESUME(0xBFC06028)
    PSX_BLOCK(ctx, 0xBFC06028, 2) {
        steps(ctx, 2);
        set(ctx, A3, reg(ctx, A0));
        PSX_CALL(ctx, FIND_ANY, 0xBFC06030);
    }
    PSX_RESUME(0xBFC06030)
    PSX_BLOCK(ctx, 0xBFC06030, 2) {
        steps(ctx, 1);
        bool none = reg(ctx, V0) == 0;
        LIB_MEM(sw(ctx, 0xBFC06034, V0, T0, static_cast<int16_t>(TOKEN_POSITION - 0x10000)));
        PSX_BRANCH(ctx, none, 0xBFC0603C, 0xBFC06038);
    }
    PSX_RESUME(0xBFC06038)
    PSX_BLOCK(ctx, 0xBFC06038, 1) {
        sb(ctx, 0xBFC06038, ZERO, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0603C)
    PSX_BLOCK(ctx, 0xBFC0603C, 4) {
        LIB_MEM(lw(ctx, 0xBFC0603C, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A3));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace lib
