// The console on descriptors 0 (input) and 1 (output): character and string output with tab
// expansion, character and line input, the output routine and print front end of the formatting
// engine, and the console set-up (reset, standard-descriptor reopen, close-all reset).
#include "fileio.h"

namespace fio {

namespace {
constexpr uint32_t CONSOLE_PATH = 0xBFC097A0;
constexpr uint32_t CONSOLE_NAME = 0xBFC097A8;
constexpr uint32_t NULL_TEXT = 0xBFC097AC;
constexpr uint32_t LINE_MAX = 125; // characters stored by line input, before the NUL
enum : uint32_t { BELL = 7, BACKSPACE = 8, TAB = 9, LF = 10, CR = 13, LITERAL_NEXT = 22, DEL = 127 };
} // namespace

// a0 = value for A0 function 0x3A. Closes descriptors 0-15, resets the console with the kept
// kind, then A0 function 0x3A as a tail call.
//@psx routine fio::close_all 0xBFC04538:0x64
//@psx bios 0x1FC04538 fio::close_all
//@psx cont fio::close_all 0x1FC04538 0xBFC04550
//@psx cont fio::close_all 0x1FC04538 0xBFC0455C
//@psx cont fio::close_all 0x1FC04538 0xBFC0456C
//@psx cont fio::close_all 0x1FC04538 0xBFC04578
void close_all(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04538)
    PSX_BLOCK(ctx, 0xBFC04538, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(save_regs(ctx, 0xBFC0453C, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0xBFC04550);
    }
    PSX_RESUME(0xBFC04550)
    PSX_BLOCK(ctx, 0xBFC04550, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, CLOSE, 0xBFC0455C);
    }
    PSX_RESUME(0xBFC0455C)
    PSX_BLOCK(ctx, 0xBFC0455C, 4) {
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, S0) + 1);
        set(ctx, T0, reg(ctx, S0) < BLOCK_COUNT);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC04550, 0xBFC0456C);
    }
    PSX_RESUME(0xBFC0456C)
    PSX_BLOCK(ctx, 0xBFC0456C, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC0456C, A0, ZERO, CONSOLE_KIND));
        steps(ctx, 2);
        PSX_CALL(ctx, CONSOLE_RESET, 0xBFC04578);
    }
    PSX_RESUME(0xBFC04578)
    PSX_BLOCK(ctx, 0xBFC04578, 5 + 3) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S1));
        FIO_MEM(load_regs(ctx, 0xBFC0457C, 0x10, {S0, S1, RA}));
        steps(ctx, 4);
        set(ctx, T1, 0x3A);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_JUMP(ctx, A0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = characters, a1 = count, a2 = context (unused). Each character, sign-extended, to
// B0 function 0x3D.
//@psx routine fio::console_write 0xBFC04668:0x58
//@psx bios 0x1FC04668 fio::console_write
//@psx cont fio::console_write 0x1FC04668 0xBFC04680
//@psx cont fio::console_write 0x1FC04668 0xBFC0468C
//@psx cont fio::console_write 0x1FC04668 0xBFC0469C
//@psx cont fio::console_write 0x1FC04668 0xBFC046A4
void console_write(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04668)
    PSX_BLOCK(ctx, 0xBFC04668, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(save_regs(ctx, 0xBFC0466C, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A0) + reg(ctx, A1));
        PSX_GOTO(ctx, 0xBFC04680);
    }
    PSX_RESUME(0xBFC04680)
    PSX_BLOCK(ctx, 0xBFC04680, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S0) < reg(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC046A4, 0xBFC0468C);
    }
    PSX_RESUME(0xBFC0468C)
    PSX_BLOCK(ctx, 0xBFC0468C, 4 + 1) {
        FIO_MEM(lbx(ctx, A0, S0, 0, true));
        steps(ctx, 4);
        set(ctx, T1, 0x3D);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC0469C);
    }
    PSX_RESUME(0xBFC0469C)
    PSX_BLOCK(ctx, 0xBFC0469C, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0xBFC04680);
    }
    PSX_RESUME(0xBFC046A4)
    PSX_BLOCK(ctx, 0xBFC046A4, 2 + 3) {
        FIO_MEM(load_regs(ctx, 0xBFC046A4, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Closes descriptors 0 and 1 and opens the console path on them with modes 1 and 2. Result:
// the second open's, or the first open's when that was not 0.
//@psx routine fio::reopen_standard 0xBFC04B2C:0x58
//@psx bios 0x1FC04B2C fio::reopen_standard
//@psx cont fio::reopen_standard 0x1FC04B2C 0xBFC04B3C
//@psx cont fio::reopen_standard 0x1FC04B2C 0xBFC04B44
//@psx cont fio::reopen_standard 0x1FC04B2C 0xBFC04B58
//@psx cont fio::reopen_standard 0x1FC04B2C 0xBFC04B60
//@psx cont fio::reopen_standard 0x1FC04B2C 0xBFC04B78
void reopen_standard(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04B2C)
    PSX_BLOCK(ctx, 0xBFC04B2C, 3 + 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04B30, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, CLOSE, 0xBFC04B3C);
    }
    PSX_RESUME(0xBFC04B3C)
    PSX_BLOCK(ctx, 0xBFC04B3C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, CLOSE, 0xBFC04B44);
    }
    PSX_RESUME(0xBFC04B44)
    PSX_BLOCK(ctx, 0xBFC04B44, 5) {
        steps(ctx, 5);
        set(ctx, A0, CONSOLE_PATH);
        set(ctx, A1, 1);
        PSX_CALL(ctx, OPEN, 0xBFC04B58);
    }
    PSX_RESUME(0xBFC04B58)
    PSX_BLOCK(ctx, 0xBFC04B58, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC04B78, 0xBFC04B60);
    }
    PSX_RESUME(0xBFC04B60)
    PSX_BLOCK(ctx, 0xBFC04B60, 5 + 1) {
        steps(ctx, 3);
        set(ctx, A0, CONSOLE_PATH);
        set(ctx, A1, 2);
        FIO_MEM(lw(ctx, 0xBFC04B6C, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_JUMP(ctx, OPEN);
    }
    PSX_RESUME(0xBFC04B78)
    PSX_BLOCK(ctx, 0xBFC04B78, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04B78, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = console kind. POST codes 3-6 around removing the console device, installing one by
// kind (A0 function 0x99 for 0, 0x98 for 1; any other kind stops after POST 4) and reopening
// descriptors 0 and 1.
//@psx routine fio::console_reset 0xBFC04B84:0x88
//@psx bios 0x1FC04B84 fio::console_reset
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04BB4
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04BC4
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04BD0
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04BD8
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04BDC
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04BE4
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04BF8
//@psx cont fio::console_reset 0x1FC04B84 0xBFC04C00
void console_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04B84)
    PSX_BLOCK(ctx, 0xBFC04B84, 8 + 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04B88, S0, SP, 0x10) && sw(ctx, 0xBFC04B8C, RA, SP, 0x14));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, AT, POST_BASE);
        set(ctx, T0, 3);
        FIO_MEM(sbx(ctx, 0xBFC04B9C, T0, AT, POST_OFFSET) && sw(ctx, 0xBFC04BA0, ZERO, ZERO, COLUMN));
        steps(ctx, 4);
        set(ctx, A0, CONSOLE_NAME);
        PSX_CALL(ctx, REMOVE_DEVICE, 0xBFC04BB4);
    }
    PSX_RESUME(0xBFC04BB4)
    PSX_BLOCK(ctx, 0xBFC04BB4, 4 + 1) {
        steps(ctx, 2);
        set(ctx, AT, POST_BASE);
        set(ctx, T0, 4);
        FIO_MEM(sbx(ctx, 0xBFC04BBC, T0, AT, POST_OFFSET));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0xBFC04BD0, 0xBFC04BC4);
    }
    PSX_RESUME(0xBFC04BC4)
    PSX_BLOCK(ctx, 0xBFC04BC4, 3) {
        steps(ctx, 3);
        set(ctx, T0, 1);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, T0), 0xBFC04BD8, 0xBFC04C00);
    }
    PSX_RESUME(0xBFC04BD0)
    PSX_BLOCK(ctx, 0xBFC04BD0, 2) {
        steps(ctx, 2);
        set(ctx, T1, 0x99);
        PSX_GOTO(ctx, 0xBFC04BDC);
    }
    PSX_RESUME(0xBFC04BD8)
    PSX_BLOCK(ctx, 0xBFC04BD8, 1) {
        steps(ctx, 1);
        set(ctx, T1, 0x98);
        PSX_GOTO(ctx, 0xBFC04BDC);
    }
    PSX_RESUME(0xBFC04BDC)
    PSX_BLOCK(ctx, 0xBFC04BDC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC04BE4);
    }
    PSX_RESUME(0xBFC04BE4)
    PSX_BLOCK(ctx, 0xBFC04BE4, 4 + 1) {
        steps(ctx, 2);
        set(ctx, AT, POST_BASE);
        set(ctx, T0, 5);
        FIO_MEM(sbx(ctx, 0xBFC04BEC, T0, AT, POST_OFFSET));
        steps(ctx, 2);
        PSX_CALL(ctx, REOPEN_STANDARD, 0xBFC04BF8);
    }
    PSX_RESUME(0xBFC04BF8)
    PSX_BLOCK(ctx, 0xBFC04BF8, 2 + 1) {
        steps(ctx, 2);
        set(ctx, AT, POST_BASE);
        set(ctx, T0, 6);
        FIO_MEM(sbx(ctx, 0xBFC04C00, T0, AT, POST_OFFSET));
        PSX_GOTO(ctx, 0xBFC04C00);
    }
    PSX_RESUME(0xBFC04C00)
    PSX_BLOCK(ctx, 0xBFC04C00, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04C00, RA, SP, 0x14) && lw(ctx, 0xBFC04C04, S0, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = character. Tab: spaces up to the next multiple of 8 of the column word (at least one),
// result 0. Line feed: a carriage return only, then the column word cleared. Any other value:
// column word + 1, the low byte written to descriptor 1; write's result.
//@psx routine fio::put_char 0xBFC04D1C:0x84
//@psx bios 0x1FC04D1C fio::put_char
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D30
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D3C
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D58
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D60
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D6C
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D78
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D80
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D88
//@psx cont fio::put_char 0x1FC04D1C 0xBFC04D94
void put_char(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04D1C)
    PSX_BLOCK(ctx, 0xBFC04D1C, 4 + 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(sw(ctx, 0xBFC04D20, RA, SP, 0x18));
        steps(ctx, 3);
        set(ctx, T0, TAB);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, T0), 0xBFC04D60, 0xBFC04D30);
    }
    PSX_RESUME(0xBFC04D30)
    PSX_BLOCK(ctx, 0xBFC04D30, 3) {
        steps(ctx, 3);
        set(ctx, T0, LF);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, T0), 0xBFC04D80, 0xBFC04D3C);
    }
    PSX_RESUME(0xBFC04D3C)
    PSX_BLOCK(ctx, 0xBFC04D3C, 6 + 3) {
        FIO_MEM(lw(ctx, 0xBFC04D3C, T1, ZERO, COLUMN));
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) + 1);
        FIO_MEM(sw(ctx, 0xBFC04D44, T1, ZERO, COLUMN) && sbx(ctx, 0xBFC04D48, A0, SP, 0x10));
        steps(ctx, 5);
        set(ctx, A0, 1);
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, 1);
        PSX_CALL(ctx, WRITE, 0xBFC04D58);
    }
    PSX_RESUME(0xBFC04D58)
    PSX_BLOCK(ctx, 0xBFC04D58, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04D94);
    }
    PSX_RESUME(0xBFC04D60)
    PSX_BLOCK(ctx, 0xBFC04D60, 3) {
        steps(ctx, 3);
        set(ctx, A0, ' ');
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04D6C);
    }
    PSX_RESUME(0xBFC04D6C)
    PSX_BLOCK(ctx, 0xBFC04D6C, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04D6C, T0, ZERO, COLUMN));
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, T0) & 7);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC04D60, 0xBFC04D78);
    }
    PSX_RESUME(0xBFC04D78)
    PSX_BLOCK(ctx, 0xBFC04D78, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC04D94);
    }
    PSX_RESUME(0xBFC04D80)
    PSX_BLOCK(ctx, 0xBFC04D80, 2) {
        steps(ctx, 2);
        set(ctx, A0, CR);
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04D88);
    }
    PSX_RESUME(0xBFC04D88)
    PSX_BLOCK(ctx, 0xBFC04D88, 2 + 1) {
        FIO_MEM(sw(ctx, 0xBFC04D88, ZERO, ZERO, COLUMN));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04D94);
    }
    PSX_RESUME(0xBFC04D94)
    PSX_BLOCK(ctx, 0xBFC04D94, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04D94, RA, SP, 0x18));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reads one byte from descriptor 0 into the slot at entry sp - 16 and returns it AND 0x7F; the
// read's result is not looked at, so a read that moved nothing returns the slot's old byte.
//@psx routine fio::get_char 0xBFC04DA0:0x2C
//@psx bios 0x1FC04DA0 fio::get_char
//@psx cont fio::get_char 0x1FC04DA0 0xBFC04DB8
void get_char(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04DA0)
    PSX_BLOCK(ctx, 0xBFC04DA0, 5 + 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04DA4, RA, SP, 0x10));
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, reg(ctx, SP) + 8);
        set(ctx, A2, 1);
        PSX_CALL(ctx, READ, 0xBFC04DB8);
    }
    PSX_RESUME(0xBFC04DB8)
    PSX_BLOCK(ctx, 0xBFC04DB8, 3 + 2) {
        FIO_MEM(lbx(ctx, V0, SP, 8, false) && lw(ctx, 0xBFC04DBC, RA, SP, 0x10));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        set(ctx, V0, reg(ctx, V0) & 0x7F);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = buffer of at least 126 bytes. Reads a line with echo and editing; at most 125
// characters are stored, then the NUL. Result: the buffer.
// s0 = start, s1 = write position, s2 = limit (start + 125), s3 = the character read.
//@psx routine fio::get_line 0xBFC04DCC:0x150
//@psx bios 0x1FC04DCC fio::get_line
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04DF0
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04DF8
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E08
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E14
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E20
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E2C
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E38
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E44
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E50
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E5C
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E60
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E68
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E74
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E7C
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E84
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E8C
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04E94
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EA0
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EAC
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EB4
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EBC
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EC4
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04ED8
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EE0
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EF0
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04EF8
//@psx cont fio::get_line 0x1FC04DCC 0xBFC04F00
void get_line(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04DCC)
    PSX_BLOCK(ctx, 0xBFC04DCC, 4 + 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC04DD0, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S2, reg(ctx, A0) + LINE_MAX);
        PSX_GOTO(ctx, 0xBFC04DF0);
    }
    PSX_RESUME(0xBFC04DF0)
    PSX_BLOCK(ctx, 0xBFC04DF0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GET_CHAR, 0xBFC04DF8);
    }
    PSX_RESUME(0xBFC04DF8)
    PSX_BLOCK(ctx, 0xBFC04DF8, 4) {
        steps(ctx, 4);
        set(ctx, S3, reg(ctx, V0));
        set(ctx, T0, BACKSPACE);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, T0), 0xBFC04E68, 0xBFC04E08);
    }
    PSX_RESUME(0xBFC04E08)
    PSX_BLOCK(ctx, 0xBFC04E08, 3) {
        steps(ctx, 3);
        set(ctx, T0, DEL);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, T0), 0xBFC04E68, 0xBFC04E14);
    }
    PSX_RESUME(0xBFC04E14)
    PSX_BLOCK(ctx, 0xBFC04E14, 3) {
        steps(ctx, 3);
        set(ctx, T0, TAB);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, T0), 0xBFC04EA0, 0xBFC04E20);
    }
    PSX_RESUME(0xBFC04E20)
    PSX_BLOCK(ctx, 0xBFC04E20, 3) {
        steps(ctx, 3);
        set(ctx, T0, LF);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, T0), 0xBFC04EBC, 0xBFC04E2C);
    }
    PSX_RESUME(0xBFC04E2C)
    PSX_BLOCK(ctx, 0xBFC04E2C, 3) {
        steps(ctx, 3);
        set(ctx, T0, CR);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, T0), 0xBFC04EBC, 0xBFC04E38);
    }
    PSX_RESUME(0xBFC04E38)
    PSX_BLOCK(ctx, 0xBFC04E38, 3) {
        steps(ctx, 3);
        set(ctx, T0, LITERAL_NEXT);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, T0), 0xBFC04ED8, 0xBFC04E44);
    }
    PSX_RESUME(0xBFC04E44)
    PSX_BLOCK(ctx, 0xBFC04E44, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S3) < ' ');
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC04EF0, 0xBFC04E50);
    }
    // Store and echo s3 while there is room, else ring the bell.
    PSX_RESUME(0xBFC04E50)
    PSX_BLOCK(ctx, 0xBFC04E50, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S1) < reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04EF0, 0xBFC04E5C);
    }
    PSX_RESUME(0xBFC04E5C)
    PSX_BLOCK(ctx, 0xBFC04E5C, 3 + 1) {
        FIO_MEM(sbx(ctx, 0xBFC04E5C, S3, S1, 0));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04E60);
    }
    PSX_RESUME(0xBFC04E60)
    PSX_BLOCK(ctx, 0xBFC04E60, 2) {
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC04DF0);
    }
    // Erase: at the start of the line, 8 rings the bell and 127 is stored like any character.
    PSX_RESUME(0xBFC04E68)
    PSX_BLOCK(ctx, 0xBFC04E68, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S0) < reg(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04E94, 0xBFC04E74);
    }
    PSX_RESUME(0xBFC04E74)
    PSX_BLOCK(ctx, 0xBFC04E74, 2) {
        steps(ctx, 2);
        set(ctx, A0, BACKSPACE);
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04E7C);
    }
    PSX_RESUME(0xBFC04E7C)
    PSX_BLOCK(ctx, 0xBFC04E7C, 2) {
        steps(ctx, 2);
        set(ctx, A0, ' ');
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04E84);
    }
    PSX_RESUME(0xBFC04E84)
    PSX_BLOCK(ctx, 0xBFC04E84, 2) {
        steps(ctx, 2);
        set(ctx, A0, BACKSPACE);
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04E8C);
    }
    PSX_RESUME(0xBFC04E8C)
    PSX_BLOCK(ctx, 0xBFC04E8C, 2) {
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, S1) - 1);
        PSX_GOTO(ctx, 0xBFC04DF0);
    }
    PSX_RESUME(0xBFC04E94)
    PSX_BLOCK(ctx, 0xBFC04E94, 3) {
        steps(ctx, 3);
        set(ctx, T0, BACKSPACE);
        PSX_BRANCH(ctx, reg(ctx, S3) == reg(ctx, T0), 0xBFC04EF0, 0xBFC04E50);
    }
    // Tab: one space stored and echoed.
    PSX_RESUME(0xBFC04EA0)
    PSX_BLOCK(ctx, 0xBFC04EA0, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S1) < reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04EF0, 0xBFC04EAC);
    }
    PSX_RESUME(0xBFC04EAC)
    PSX_BLOCK(ctx, 0xBFC04EAC, 1 + 1) {
        steps(ctx, 1);
        set(ctx, A0, ' ');
        FIO_MEM(sbx(ctx, 0xBFC04EB0, A0, S1, 0));
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04EB4);
    }
    PSX_RESUME(0xBFC04EB4)
    PSX_BLOCK(ctx, 0xBFC04EB4, 2) {
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC04DF0);
    }
    // Line end: a carriage return echoed, the NUL stored, the column word cleared.
    PSX_RESUME(0xBFC04EBC)
    PSX_BLOCK(ctx, 0xBFC04EBC, 2) {
        steps(ctx, 2);
        set(ctx, A0, CR);
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04EC4);
    }
    PSX_RESUME(0xBFC04EC4)
    PSX_BLOCK(ctx, 0xBFC04EC4, 2 + 2) {
        FIO_MEM(sbx(ctx, 0xBFC04EC4, ZERO, S1, 0) && sw(ctx, 0xBFC04EC8, ZERO, ZERO, COLUMN));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S0));
        PSX_GOTO(ctx, 0xBFC04F00);
    }
    // Literal next: the following character as it comes.
    PSX_RESUME(0xBFC04ED8)
    PSX_BLOCK(ctx, 0xBFC04ED8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GET_CHAR, 0xBFC04EE0);
    }
    PSX_RESUME(0xBFC04EE0)
    PSX_BLOCK(ctx, 0xBFC04EE0, 2) {
        steps(ctx, 2);
        set(ctx, S3, reg(ctx, V0));
        PSX_GOTO(ctx, 0xBFC04E50);
    }
    PSX_RESUME(0xBFC04EF0)
    PSX_BLOCK(ctx, 0xBFC04EF0, 2) {
        steps(ctx, 2);
        set(ctx, A0, BELL);
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04EF8);
    }
    PSX_RESUME(0xBFC04EF8)
    PSX_BLOCK(ctx, 0xBFC04EF8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04DF0);
    }
    PSX_RESUME(0xBFC04F00)
    PSX_BLOCK(ctx, 0xBFC04F00, 2 + 5) {
        FIO_MEM(load_regs(ctx, 0xBFC04F00, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = string, or 0 for the ROM's null text. Each byte, sign-extended, to the character output.
//@psx routine fio::put_string 0xBFC04F1C:0x48
//@psx bios 0x1FC04F1C fio::put_string
//@psx cont fio::put_string 0x1FC04F1C 0xBFC04F30
//@psx cont fio::put_string 0x1FC04F1C 0xBFC04F38
//@psx cont fio::put_string 0x1FC04F1C 0xBFC04F44
//@psx cont fio::put_string 0x1FC04F1C 0xBFC04F4C
//@psx cont fio::put_string 0x1FC04F1C 0xBFC04F54
void put_string(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04F1C)
    PSX_BLOCK(ctx, 0xBFC04F1C, 4 + 2) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04F20, S0, SP, 0x10) && sw(ctx, 0xBFC04F24, RA, SP, 0x14));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0xBFC04F38, 0xBFC04F30);
    }
    PSX_RESUME(0xBFC04F30)
    PSX_BLOCK(ctx, 0xBFC04F30, 2) {
        steps(ctx, 2);
        set(ctx, S0, NULL_TEXT);
        PSX_GOTO(ctx, 0xBFC04F38);
    }
    PSX_RESUME(0xBFC04F38)
    PSX_BLOCK(ctx, 0xBFC04F38, 2 + 1) {
        FIO_MEM(lbx(ctx, A0, S0, 0, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC04F54, 0xBFC04F44);
    }
    PSX_RESUME(0xBFC04F44)
    PSX_BLOCK(ctx, 0xBFC04F44, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PUT_CHAR, 0xBFC04F4C);
    }
    PSX_RESUME(0xBFC04F4C)
    PSX_BLOCK(ctx, 0xBFC04F4C, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0xBFC04F38);
    }
    PSX_RESUME(0xBFC04F54)
    PSX_BLOCK(ctx, 0xBFC04F54, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04F54, RA, SP, 0x14) && lw(ctx, 0xBFC04F58, S0, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = format, a1-a3 and the caller's stack words = arguments. Stores a1-a3 in the caller's
// home slots so the arguments are one list from entry sp + 4, and runs the formatting engine
// with the console output routine. Result: the engine's.
//@psx routine fio::print 0xBFC04F64:0x40
//@psx bios 0x1FC04F64 fio::print
//@psx cont fio::print 0x1FC04F64 0xBFC04F90
void print(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04F64)
    PSX_BLOCK(ctx, 0xBFC04F64, 7 + 4) {
        FIO_MEM(sw(ctx, 0xBFC04F64, A1, SP, 4) && sw(ctx, 0xBFC04F68, A2, SP, 8) && sw(ctx, 0xBFC04F6C, A3, SP, 12));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04F74, RA, SP, 0x10));
        steps(ctx, 6);
        set(ctx, A2, reg(ctx, A0));
        set(ctx, A3, reg(ctx, SP) + 0x18 + 4);
        set(ctx, A0, CONSOLE_WRITE);
        set(ctx, A1, 0);
        PSX_CALL(ctx, FORMAT, 0xBFC04F90);
    }
    PSX_RESUME(0xBFC04F90)
    PSX_BLOCK(ctx, 0xBFC04F90, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04F90, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
