// Boot configuration: the key reader over the configuration text, the set and read services of
// the boot configuration record, and the boot code's small string routines (white-space test,
// bounded compare, copy, append). Bytes are signed characters throughout.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t WHITE_SPACE_TEST = 0xBFC0699C, BOUNDED_COMPARE = 0xBFC069B8;
constexpr uint32_t KEY_MESSAGE = 0xBFC09A84;
constexpr uint32_t CHAR_SPACE = 0x20, CHAR_TAB = 9, WHITE_SPAN = 4; // 0x09-0x0D after -9
constexpr uint32_t CHAR_LF = 0x0A, CHAR_CR = 0x0D, CHAR_EQUALS = 0x3D;
constexpr uint32_t CHAR_ZERO = 0x30, DECIMAL_DIGITS = 10;
constexpr uint32_t CASE_BIT = 0x20, UPPER_A = 0x41, HEX_LETTERS = 6, LOWER_A_VALUE = 0x57;

// Key reader frame (24 bytes, ra at +20): the line start p at +16; the caller's home slots hold
// the target word (+24), the key (+28) and its length (+32).
constexpr int16_t KR_P = 16, KR_RA = 20, KR_TARGET = 24, KR_KEY = 28, KR_LEN = 32;

} // namespace

// White-space test: 1 for 0x20 and 0x09-0x0D; a0 is lowered by 9 unless it was 0x20.
//@psx routine ZozoDIRA_func_1FC0699C
//@psx bios 0x1FC0699C ZozoDIRA_func_1FC0699C
//@psx cont ZozoDIRA_func_1FC0699C 0x1FC0699C 0xBFC069A8
//@psx cont ZozoDIRA_func_1FC0699C 0x1FC0699C 0xBFC069B0
void ZozoDIRA_func_1FC0699C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0699C)
    PSX_BLOCK(ctx, 0xBFC0699C, 3) {
        SU_STEPS(3);
        set(ctx, V1, CHAR_SPACE);
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V1), 0xBFC069B0, 0xBFC069A8);
    }
    PSX_RESUME(0xBFC069A8)
    PSX_BLOCK(ctx, 0xBFC069A8, 2) {
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, A0) - CHAR_TAB);
        set(ctx, V0, reg(ctx, A0) <= WHITE_SPAN ? 1 : 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC069B0)
    PSX_BLOCK(ctx, 0xBFC069B0, 2) {
        SU_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bounded compare: v1 = index, t0/t1 the signed bytes; a0 and a1 advance.
//@psx routine ZozoDIRA_func_1FC069B8
//@psx bios 0x1FC069B8 ZozoDIRA_func_1FC069B8
//@psx cont ZozoDIRA_func_1FC069B8 0x1FC069B8 0xBFC069BC
//@psx cont ZozoDIRA_func_1FC069B8 0x1FC069B8 0xBFC069C4
//@psx cont ZozoDIRA_func_1FC069B8 0x1FC069B8 0xBFC069D8
//@psx cont ZozoDIRA_func_1FC069B8 0x1FC069B8 0xBFC069E0
//@psx cont ZozoDIRA_func_1FC069B8 0x1FC069B8 0xBFC069E8
//@psx cont ZozoDIRA_func_1FC069B8 0x1FC069B8 0xBFC069EC
void ZozoDIRA_func_1FC069B8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC069B8)
    PSX_BLOCK(ctx, 0xBFC069B8, 1) {
        SU_STEPS(1);
        set(ctx, V1, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC069BC)
    PSX_BLOCK(ctx, 0xBFC069BC, 2) {
        SU_STEPS(2);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0xBFC069EC, 0xBFC069C4);
    }
    PSX_RESUME(0xBFC069C4)
    PSX_BLOCK(ctx, 0xBFC069C4, 5) {
        lb(ctx, T0, A0, 0, true);
        lb(ctx, T1, A1, 0, true);
        SU_STEPS(3);
        set(ctx, V1, reg(ctx, V1) + 1);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC069E8, 0xBFC069D8);
    }
    PSX_RESUME(0xBFC069D8)
    PSX_BLOCK(ctx, 0xBFC069D8, 2) {
        SU_STEPS(2);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC069EC, 0xBFC069E0);
    }
    PSX_RESUME(0xBFC069E0)
    PSX_BLOCK(ctx, 0xBFC069E0, 2) {
        SU_STEPS(2);
        PSX_GOTO(ctx, 0xBFC069BC);
    }
    PSX_RESUME(0xBFC069E8)
    PSX_BLOCK(ctx, 0xBFC069E8, 1) {
        SU_STEPS(1);
        set(ctx, V0, reg(ctx, T0) - reg(ctx, T1));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC069EC)
    PSX_BLOCK(ctx, 0xBFC069EC, 2) {
        SU_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// String copy, the terminating zero included; v0 = 0.
//@psx routine ZozoDIRA_func_1FC06A8C
//@psx bios 0x1FC06A8C ZozoDIRA_func_1FC06A8C
//@psx cont ZozoDIRA_func_1FC06A8C 0x1FC06A8C 0xBFC06AA0
void ZozoDIRA_func_1FC06A8C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06A8C)
    [[fallthrough]];
    PSX_RESUME(0xBFC06A8C) // loop head at the entry: its row is the entry row
    PSX_BLOCK(ctx, 0xBFC06A8C, 5) {
        lb(ctx, V0, A1, 0, true);
        SU_STEPS(1);
        set(ctx, A1, reg(ctx, A1) + 1);
        sb(ctx, 0xBFC06A94, V0, A0, 0);
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC06A8C, 0xBFC06AA0);
    }
    PSX_RESUME(0xBFC06AA0)
    PSX_BLOCK(ctx, 0xBFC06AA0, 2) {
        SU_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// String append: find a0's zero, then copy a1's bytes and the zero there; v0 = 0.
//@psx routine ZozoDIRA_func_1FC06AA8
//@psx bios 0x1FC06AA8 ZozoDIRA_func_1FC06AA8
//@psx cont ZozoDIRA_func_1FC06AA8 0x1FC06AA8 0xBFC06AB8
//@psx cont ZozoDIRA_func_1FC06AA8 0x1FC06AA8 0xBFC06AC0
//@psx cont ZozoDIRA_func_1FC06AA8 0x1FC06AA8 0xBFC06AD4
void ZozoDIRA_func_1FC06AA8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06AA8)
    [[fallthrough]];
    PSX_RESUME(0xBFC06AA8) // loop head at the entry: its row is the entry row
    PSX_BLOCK(ctx, 0xBFC06AA8, 4) {
        lb(ctx, V0, A0, 0, true);
        SU_STEPS(3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06AC0, 0xBFC06AB8);
    }
    PSX_RESUME(0xBFC06AB8)
    PSX_BLOCK(ctx, 0xBFC06AB8, 2) {
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC06AA8);
    }
    PSX_RESUME(0xBFC06AC0)
    PSX_BLOCK(ctx, 0xBFC06AC0, 5) {
        lb(ctx, V0, A1, 0, true);
        SU_STEPS(1);
        set(ctx, A1, reg(ctx, A1) + 1);
        sb(ctx, 0xBFC06AC8, V0, A0, 0);
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC06AC0, 0xBFC06AD4);
    }
    PSX_RESUME(0xBFC06AD4)
    PSX_BLOCK(ctx, 0xBFC06AD4, 2) {
        SU_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Key reader (a0 = word to receive the value, a1 = key). The first line of the text at 0x8598
// that begins with the key decides. After the key: white space, then '=' or a zero byte (the
// scan goes on past either), then hexadecimal digits; white space before the first digit is
// skipped, so the value may stand on a later line. Registers of the value scan: a3 = read
// position, a2 = character, t2 = value, t3 = digit seen (the white-space test keeps them).
//@psx routine ZozoDIRA_func_1FC06AE4
//@psx bios 0x1FC06AE4 ZozoDIRA_func_1FC06AE4
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06AF8
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B08
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B18
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B28
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B30
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B40
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B48
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B50
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B58
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B60
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B74
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B7C
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B84
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B8C
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B94
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06B9C
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BAC
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BB4
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BBC
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BC4
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BCC
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BDC
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BF4
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06BF8
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06C08
//@psx cont ZozoDIRA_func_1FC06AE4 0x1FC06AE4 0xBFC06C2C
void ZozoDIRA_func_1FC06AE4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06AE4)
    PSX_BLOCK(ctx, 0xBFC06AE4, 5) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC06AE8, RA, SP, KR_RA);
        SU_SW(0xBFC06AEC, A0, SP, KR_TARGET);
        SU_SW(0xBFC06AF0, A1, SP, KR_KEY);
        SU_STEPS(1);
        set(ctx, A2, 0);
    }
    // Key length: a2 ends one past it.
    [[fallthrough]];
    PSX_RESUME(0xBFC06AF8)
    PSX_BLOCK(ctx, 0xBFC06AF8, 4) {
        lb(ctx, V0, A1, 0, true);
        SU_STEPS(3);
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, A2, reg(ctx, A2) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC06AF8, 0xBFC06B08);
    }
    PSX_RESUME(0xBFC06B08)
    PSX_BLOCK(ctx, 0xBFC06B08, 4) {
        SU_STEPS(1);
        set(ctx, A2, reg(ctx, A2) - 1);
        SU_SW(0xBFC06B0C, A2, SP, KR_LEN);
        SU_STEPS(1);
        set(ctx, V0, TEXT_BUFFER);
        SU_SW(0xBFC06B14, V0, SP, KR_P);
    }
    // Line start: compare the key there.
    [[fallthrough]];
    PSX_RESUME(0xBFC06B18)
    PSX_BLOCK(ctx, 0xBFC06B18, 4) {
        SU_LW(0xBFC06B18, A0, SP, KR_P);
        SU_LW(0xBFC06B1C, A1, SP, KR_KEY);
        SU_STEPS(1);
        SU_LW(0xBFC06B24, A2, SP, KR_LEN);
        PSX_CALL(ctx, BOUNDED_COMPARE, 0xBFC06B28);
    }
    PSX_RESUME(0xBFC06B28)
    PSX_BLOCK(ctx, 0xBFC06B28, 2) {
        SU_STEPS(1);
        SU_LW(0xBFC06B2C, V1, SP, KR_P);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06B58, 0xBFC06B30);
    }
    // Not this line: pass over bytes up to a line end (next line) or the text's end.
    PSX_RESUME(0xBFC06B30)
    PSX_BLOCK(ctx, 0xBFC06B30, 4) {
        lb(ctx, V0, V1, 0, true);
        SU_STEPS(3);
        set(ctx, V1, reg(ctx, V1) + 1);
        set(ctx, A0, CHAR_LF);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06C2C, 0xBFC06B40);
    }
    PSX_RESUME(0xBFC06B40)
    PSX_BLOCK(ctx, 0xBFC06B40, 2) {
        SU_STEPS(2);
        bool line_end = reg(ctx, V0) == reg(ctx, A0);
        set(ctx, A0, CHAR_CR);
        PSX_BRANCH(ctx, line_end, 0xBFC06B50, 0xBFC06B48);
    }
    PSX_RESUME(0xBFC06B48)
    PSX_BLOCK(ctx, 0xBFC06B48, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A0), 0xBFC06B30, 0xBFC06B50);
    }
    PSX_RESUME(0xBFC06B50)
    PSX_BLOCK(ctx, 0xBFC06B50, 2) {
        SU_STEPS(1);
        SU_SW(0xBFC06B54, V1, SP, KR_P);
        PSX_GOTO(ctx, 0xBFC06B18);
    }
    // Key found at p: read on from p + len.
    PSX_RESUME(0xBFC06B58)
    PSX_BLOCK(ctx, 0xBFC06B58, 2) {
        SU_LW(0xBFC06B58, A2, SP, KR_LEN);
        SU_STEPS(1);
        set(ctx, A3, reg(ctx, V1) + reg(ctx, A2));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06B60)
    PSX_BLOCK(ctx, 0xBFC06B60, 5) {
        lb(ctx, A0, A3, 0, true);
        SU_STEPS(4);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, V0, CHAR_EQUALS);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0xBFC06B94, 0xBFC06B74);
    }
    PSX_RESUME(0xBFC06B74)
    PSX_BLOCK(ctx, 0xBFC06B74, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC06B94, 0xBFC06B7C);
    }
    PSX_RESUME(0xBFC06B7C)
    PSX_BLOCK(ctx, 0xBFC06B7C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, WHITE_SPACE_TEST, 0xBFC06B84);
    }
    PSX_RESUME(0xBFC06B84)
    PSX_BLOCK(ctx, 0xBFC06B84, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC06B60, 0xBFC06B8C);
    }
    PSX_RESUME(0xBFC06B8C)
    PSX_BLOCK(ctx, 0xBFC06B8C, 2) {
        SU_STEPS(2);
        PSX_GOTO(ctx, 0xBFC06C2C);
    }
    // The value.
    PSX_RESUME(0xBFC06B94)
    PSX_BLOCK(ctx, 0xBFC06B94, 2) {
        SU_STEPS(2);
        set(ctx, T2, 0);
        set(ctx, T3, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06B9C)
    PSX_BLOCK(ctx, 0xBFC06B9C, 4) {
        lb(ctx, A2, A3, 0, true);
        SU_STEPS(3);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, A0, reg(ctx, A2));
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC06C08, 0xBFC06BAC);
    }
    PSX_RESUME(0xBFC06BAC)
    PSX_BLOCK(ctx, 0xBFC06BAC, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, WHITE_SPACE_TEST, 0xBFC06BB4);
    }
    PSX_RESUME(0xBFC06BB4)
    PSX_BLOCK(ctx, 0xBFC06BB4, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06BCC, 0xBFC06BBC);
    }
    PSX_RESUME(0xBFC06BBC)
    PSX_BLOCK(ctx, 0xBFC06BBC, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0xBFC06C08, 0xBFC06BC4);
    }
    PSX_RESUME(0xBFC06BC4)
    PSX_BLOCK(ctx, 0xBFC06BC4, 2) {
        SU_STEPS(2);
        PSX_GOTO(ctx, 0xBFC06B9C);
    }
    PSX_RESUME(0xBFC06BCC)
    PSX_BLOCK(ctx, 0xBFC06BCC, 4) {
        SU_STEPS(4);
        set(ctx, V0, reg(ctx, A2) - CHAR_ZERO);
        set(ctx, V1, reg(ctx, V0) < DECIMAL_DIGITS ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC06BF8, 0xBFC06BDC);
    }
    PSX_RESUME(0xBFC06BDC)
    PSX_BLOCK(ctx, 0xBFC06BDC, 6) {
        SU_STEPS(6);
        set(ctx, V0, ((reg(ctx, A2) & ~CASE_BIT) - UPPER_A) & 0xFF);
        set(ctx, V1, reg(ctx, V0) < HEX_LETTERS ? 1 : 0);
        set(ctx, V0, reg(ctx, A2) | CASE_BIT);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC06C2C, 0xBFC06BF4);
    }
    PSX_RESUME(0xBFC06BF4)
    PSX_BLOCK(ctx, 0xBFC06BF4, 1) {
        SU_STEPS(1);
        set(ctx, V0, reg(ctx, V0) - LOWER_A_VALUE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06BF8)
    PSX_BLOCK(ctx, 0xBFC06BF8, 4) {
        SU_STEPS(4);
        set(ctx, T2, (reg(ctx, T2) << 4) + reg(ctx, V0));
        set(ctx, T3, 1);
        PSX_GOTO(ctx, 0xBFC06B9C);
    }
    // Store, then a tail call of the print with the key and the value.
    PSX_RESUME(0xBFC06C08)
    PSX_BLOCK(ctx, 0xBFC06C08, 9) {
        SU_LW(0xBFC06C08, V0, SP, KR_TARGET);
        SU_LW(0xBFC06C0C, A1, SP, KR_KEY);
        SU_SW(0xBFC06C10, T2, V0, 0);
        SU_LW(0xBFC06C14, RA, SP, KR_RA);
        SU_STEPS(5);
        set(ctx, A2, reg(ctx, T2));
        set(ctx, A0, KEY_MESSAGE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, PRINT);
    }
    PSX_RESUME(0xBFC06C2C)
    PSX_BLOCK(ctx, 0xBFC06C2C, 4) {
        SU_LW(0xBFC06C2C, RA, SP, KR_RA);
        SU_STEPS(3);
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Set the configuration: thread count a1, event count a0, stack top a2; v0 = the record.
//@psx routine ZozoDIRA_func_1FC073E0
//@psx bios 0x1FC073E0 ZozoDIRA_func_1FC073E0
void ZozoDIRA_func_1FC073E0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC073E0)
    PSX_BLOCK(ctx, 0xBFC073E0, 5) {
        SU_STEPS(1);
        set(ctx, V0, BOOT_CONFIG);
        SU_SW(0xBFC073E4, A1, V0, 0);
        SU_SW(0xBFC073E8, A0, V0, 4);
        SU_STEPS(1);
        SU_SW(0xBFC073F0, A2, V0, 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read the configuration: stack top to *a2, event count to *a0, thread count to *a1 (v0).
//@psx routine ZozoDIRA_func_1FC073F8
//@psx bios 0x1FC073F8 ZozoDIRA_func_1FC073F8
void ZozoDIRA_func_1FC073F8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC073F8)
    PSX_BLOCK(ctx, 0xBFC073F8, 8) {
        SU_STEPS(1);
        set(ctx, V1, BOOT_CONFIG);
        SU_LW(0xBFC073FC, V0, V1, 8);
        SU_SW(0xBFC07400, V0, A2, 0);
        SU_LW(0xBFC07404, V0, V1, 4);
        SU_SW(0xBFC07408, V0, A0, 0);
        SU_LW(0xBFC0740C, V0, V1, 0);
        SU_STEPS(1);
        SU_SW(0xBFC07414, V0, A1, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
