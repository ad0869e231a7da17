// Synchronous drive commands over the CD driver's asynchronous calls: the status query and the
// sector read with retry poll the completion, error and data-end events; the string append
// that the lookup and the open use.
#include "cd_device.h"

namespace cdd {

namespace {

constexpr uint32_t STATUS_ATTEMPTS = 9;
constexpr uint32_t CALL_BUDGET = 99999;   // refused seek or read calls before giving up
constexpr uint32_t READ_ATTEMPTS = 10;    // reads that may end in an error event
constexpr uint32_t READ_MODE = 0x80;

// Failure codes reported through A0:A1.
constexpr uint32_t FAIL_SEEK_REFUSED = 0x0B, FAIL_READ = 0x0C, FAIL_READ_ERROR = 0x16,
                   FAIL_DATA_END = 0x17, FAIL_STATUS_REFUSED = 0x1F, FAIL_STATUS_ERROR = 0x20;

// Position arithmetic: 150 lead-in sectors, 4,500 sectors a minute, 75 a second.
constexpr uint32_t LEAD_IN = 150, PER_MINUTE = 4500, PER_SECOND = 75, PER_TEN_SECONDS = 750;

// The read wait's pass: three event tests through the B0 vector, none delivered, and no store.
PsxPollSite s_read_wait{};

// BCD of the two digits in lo (tens) and hi (ones) of a division by 10.
inline uint32_t bcd_of_division(CPUState* ctx, uint32_t tens, uint32_t ones)
{
    mflo(ctx, tens);
    mfhi(ctx, ones);
    steps(ctx, 2);
    return (reg(ctx, tens) << 4) + reg(ctx, ones);
}

} // namespace

// No arguments. The drive's status byte, or -1: the status call is tried up to 9 times, then
// the completion and error events are polled without limit.
//@psx routine cdd::query_status 0xBFC03000:0xBC
//@psx bios 0x1FC03000 cdd::query_status
//@psx cont cdd::query_status 0x1FC03000 0xBFC03020
//@psx cont cdd::query_status 0x1FC03000 0xBFC03028
//@psx cont cdd::query_status 0x1FC03000 0xBFC03030
//@psx cont cdd::query_status 0x1FC03000 0xBFC03040
//@psx cont cdd::query_status 0x1FC03000 0xBFC0304C
//@psx cont cdd::query_status 0x1FC03000 0xBFC03054
//@psx cont cdd::query_status 0x1FC03000 0xBFC03058
//@psx cont cdd::query_status 0x1FC03000 0xBFC03070
//@psx cont cdd::query_status 0x1FC03000 0xBFC03078
//@psx cont cdd::query_status 0x1FC03000 0xBFC03088
//@psx cont cdd::query_status 0x1FC03000 0xBFC03090
//@psx cont cdd::query_status 0x1FC03000 0xBFC0309C
//@psx cont cdd::query_status 0x1FC03000 0xBFC030A4
//@psx cont cdd::query_status 0x1FC03000 0xBFC030B4
void query_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03000)
    PSX_BLOCK(ctx, 0xBFC03000, 8) {
        set(ctx, SP, reg(ctx, SP) - 40);
        CD_MEM(sw(ctx, 0xBFC03004, S1, SP, 28) && sw(ctx, 0xBFC03008, S0, SP, 24) &&
               sw(ctx, 0xBFC0300C, RA, SP, 36) && sw(ctx, 0xBFC03010, S2, SP, 32));
        CD_REST();
        set(ctx, S0, STATUS_ATTEMPTS);
        set(ctx, S1, A0_VECTOR);
        set(ctx, S2, B0_VECTOR);
        PSX_GOTO(ctx, 0xBFC03020);
    }
    PSX_RESUME(0xBFC03020)
    PSX_BLOCK(ctx, 0xBFC03020, 3) {
        CD_REST();
        set(ctx, A0, reg(ctx, SP) + 16);
        set(ctx, T1, A0_STATUS);
        PSX_CALL(ctx, reg(ctx, S1), 0xBFC03028);
    }
    PSX_RESUME(0xBFC03028)
    PSX_BLOCK(ctx, 0xBFC03028, 3) {
        CD_REST();
        set(ctx, S0, reg(ctx, S0) - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC03054, 0xBFC03030);
    }
    PSX_RESUME(0xBFC03030)
    PSX_BLOCK(ctx, 0xBFC03030, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0xBFC03020, 0xBFC03040);
    }
    PSX_RESUME(0xBFC03040)
    PSX_BLOCK(ctx, 0xBFC03040, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_STATUS_REFUSED);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S1), 0xBFC0304C);
    }
    PSX_RESUME(0xBFC0304C)
    PSX_BLOCK(ctx, 0xBFC0304C, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC030A4);
    }
    // Wait: completion first, then error, without a time-out.
    PSX_RESUME(0xBFC03054)
    PSX_BLOCK(ctx, 0xBFC03054, 1) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03058);
    }
    PSX_RESUME(0xBFC03058)
    PSX_BLOCK(ctx, 0xBFC03058, 3) {
        CD_MEM(lw(ctx, 0xBFC03058, A0, ZERO, static_cast<int16_t>(EV_DONE)));
        CD_REST();
        set(ctx, T1, B0_TEST_EVENT);
        PSX_CALL(ctx, reg(ctx, S2), 0xBFC03070);
    }
    PSX_RESUME(0xBFC03070)
    PSX_BLOCK(ctx, 0xBFC03070, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC03088, 0xBFC03078);
    }
    PSX_RESUME(0xBFC03078)
    PSX_BLOCK(ctx, 0xBFC03078, 3) {
        CD_MEM(lbu(ctx, V0, SP, 16));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC030B4);
    }
    PSX_RESUME(0xBFC03088)
    PSX_BLOCK(ctx, 0xBFC03088, 3) {
        CD_MEM(lw(ctx, 0xBFC03088, A0, ZERO, static_cast<int16_t>(EV_ERROR)));
        CD_REST();
        set(ctx, T1, B0_TEST_EVENT);
        PSX_CALL(ctx, reg(ctx, S2), 0xBFC03090);
    }
    PSX_RESUME(0xBFC03090)
    PSX_BLOCK(ctx, 0xBFC03090, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC03054, 0xBFC0309C);
    }
    PSX_RESUME(0xBFC0309C)
    PSX_BLOCK(ctx, 0xBFC0309C, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_STATUS_ERROR);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S1), 0xBFC030A4);
    }
    PSX_RESUME(0xBFC030A4)
    PSX_BLOCK(ctx, 0xBFC030A4, 1) {
        CD_REST();
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC030B4);
    }
    PSX_RESUME(0xBFC030B4)
    PSX_BLOCK(ctx, 0xBFC030B4, 6) {
        CD_MEM(lw(ctx, 0xBFC030B4, RA, SP, 36) && lw(ctx, 0xBFC030B8, S2, SP, 32) &&
               lw(ctx, 0xBFC030BC, S1, SP, 28) && lw(ctx, 0xBFC030C0, S0, SP, 24));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = destination string, a1 = string to append (no limit: the caller makes room). Returns 0.
//@psx routine cdd::append_string 0xBFC030D0:0x3C
//@psx bios 0x1FC030D0 cdd::append_string
//@psx cont cdd::append_string 0x1FC030D0 0xBFC030E0
void append_string(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC030D0)
    PSX_BLOCK(ctx, 0xBFC030D0, 4) {
        CD_MEM(lbu(ctx, T6, A0, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC030F0, 0xBFC030E0);
    }
    PSX_RESUME(0xBFC030E0)
    PSX_BLOCK(ctx, 0xBFC030E0, 4) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) + 1);
        CD_MEM(lbu(ctx, T6, A0, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC030E0, 0xBFC030F0);
    }
    PSX_RESUME(0xBFC030F0)
    PSX_BLOCK(ctx, 0xBFC030F0, 2) {
        CD_MEM(lbu(ctx, T7, A1, 0));
        CD_REST();
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_GOTO(ctx, 0xBFC030F8);
    }
    PSX_RESUME(0xBFC030F8)
    PSX_BLOCK(ctx, 0xBFC030F8, 4) {
        sb(ctx, 0xBFC030F8, T7, A0, 0);
        CD_REST();
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, T7) != 0, 0xBFC030F0, 0xBFC03100);
    }
    PSX_RESUME(0xBFC03100)
    PSX_BLOCK(ctx, 0xBFC03100, 2) {
        CD_REST();
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The append's copy loop from 0x30F0 on: an own copy of the code.
//@psx routine cdd::append_string_cont_BFC030F0 0xBFC030D0:0x3C
//@psx bios 0x1FC030F0 cdd::append_string_cont_BFC030F0
//@psx cont cdd::append_string 0x1FC030D0 0xBFC030F8
//@psx cont cdd::append_string 0x1FC030D0 0xBFC03100
void append_string_cont_BFC030F0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC030D0)
    [[fallthrough]];
    PSX_RESUME(0xBFC030F0)
    PSX_BLOCK(ctx, 0xBFC030F0, 2) {
        CD_MEM(lbu(ctx, T7, A1, 0));
        CD_REST();
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_GOTO(ctx, 0xBFC030F8);
    }
    PSX_RESUME(0xBFC030F8)
    PSX_BLOCK(ctx, 0xBFC030F8, 4) {
        sb(ctx, 0xBFC030F8, T7, A0, 0);
        CD_REST();
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, T7) != 0, 0xBFC030F0, 0xBFC03100);
    }
    PSX_RESUME(0xBFC03100)
    PSX_BLOCK(ctx, 0xBFC03100, 2) {
        CD_REST();
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = sector count, a1 = first logical sector, a2 = destination. Returns a0 once the driver
// reports completion, -1 on failure: a seek (99,999 refused calls at most; a seek error is
// final), then a read (the same budget); a read error is reported and retried from the seek,
// ten reads in all; a data-end event is final.
//@psx routine cdd::read_sectors 0xBFC03A78:0x274
//@psx bios 0x1FC03A78 cdd::read_sectors
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03A88
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03A8C
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03AE4
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03AE8
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B00
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B04
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B20
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B24
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B34
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B38
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B4C
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B50
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B68
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B70
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B78
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B80
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B90
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03B9C
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BA4
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BB4
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BC4
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BCC
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BDC
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BE8
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BF0
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03BFC
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C04
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C10
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C18
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C20
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C28
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C38
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C3C
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C6C
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C78
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C80
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C84
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C90
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03C98
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03CA0
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03CB0
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03CB8
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03CD0
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03CD8
//@psx cont cdd::read_sectors 0x1FC03A78 0xBFC03CE4
void read_sectors(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03A78)
    // Position: x = sector + 150; minutes = x / 4,500, before the frame is opened. Each
    // division is followed by its divisor test and a break 7 behind it.
    PSX_BLOCK(ctx, 0xBFC03A78, 5) {
        set(ctx, V0, reg(ctx, A1) + LEAD_IN);
        set(ctx, AT, PER_MINUTE);
        div(ctx, V0, AT);
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC03A8C, 0xBFC03A88);
    }
    PSX_RESUME(0xBFC03A88)
    PSX_BLOCK(ctx, 0xBFC03A88, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0xBFC03A88);
    }
    PSX_RESUME(0xBFC03A8C)
    PSX_BLOCK(ctx, 0xBFC03A8C, 22) {
        set(ctx, SP, reg(ctx, SP) - 64);
        CD_MEM(sw(ctx, 0xBFC03A90, RA, SP, 60) && sw(ctx, 0xBFC03A94, S7, SP, 56) &&
               sw(ctx, 0xBFC03A98, S6, SP, 52) && sw(ctx, 0xBFC03A9C, S5, SP, 48) &&
               sw(ctx, 0xBFC03AA0, S4, SP, 44) && sw(ctx, 0xBFC03AA4, S3, SP, 40) &&
               sw(ctx, 0xBFC03AA8, S2, SP, 36) && sw(ctx, 0xBFC03AAC, S1, SP, 32) &&
               sw(ctx, 0xBFC03AB0, S0, SP, 28) && sw(ctx, 0xBFC03AB4, A2, SP, 72));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        mflo(ctx, T6);                              // minutes
        mfhi(ctx, T7);                              // r: sectors into the minute
        set(ctx, AT, 10);
        div(ctx, T6, AT);
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC03AE8, 0xBFC03AE4);
    }
    PSX_RESUME(0xBFC03AE4)
    PSX_BLOCK(ctx, 0xBFC03AE4, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0xBFC03AE4);
    }
    PSX_RESUME(0xBFC03AE8)
    PSX_BLOCK(ctx, 0xBFC03AE8, 10) {
        set(ctx, T8, bcd_of_division(ctx, T8, T9));
        sb(ctx, 0xBFC03AF4, T8, SP, 16);
        set(ctx, AT, PER_SECOND);
        div(ctx, T7, AT);
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC03B04, 0xBFC03B00);
    }
    PSX_RESUME(0xBFC03B00)
    PSX_BLOCK(ctx, 0xBFC03B00, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0xBFC03B00);
    }
    PSX_RESUME(0xBFC03B04)
    PSX_BLOCK(ctx, 0xBFC03B04, 7) {
        mflo(ctx, T6);                              // seconds
        mfhi(ctx, T8);                              // frames
        set(ctx, AT, PER_TEN_SECONDS);
        div(ctx, T7, AT);
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC03B24, 0xBFC03B20);
    }
    PSX_RESUME(0xBFC03B20)
    PSX_BLOCK(ctx, 0xBFC03B20, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0xBFC03B20);
    }
    PSX_RESUME(0xBFC03B24)
    PSX_BLOCK(ctx, 0xBFC03B24, 5) {
        mflo(ctx, T9);                              // tens of the seconds
        set(ctx, AT, 10);
        div(ctx, T6, AT);
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC03B38, 0xBFC03B34);
    }
    PSX_RESUME(0xBFC03B34)
    PSX_BLOCK(ctx, 0xBFC03B34, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0xBFC03B34);
    }
    PSX_RESUME(0xBFC03B38)
    PSX_BLOCK(ctx, 0xBFC03B38, 9) {
        mfhi(ctx, T6);                              // ones of the seconds
        steps(ctx, 2);
        set(ctx, T9, (reg(ctx, T9) << 4) + reg(ctx, T6));
        sb(ctx, 0xBFC03B44, T9, SP, 17);
        set(ctx, AT, 10);
        div(ctx, T8, AT);
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC03B50, 0xBFC03B4C);
    }
    PSX_RESUME(0xBFC03B4C)
    PSX_BLOCK(ctx, 0xBFC03B4C, 1) {
        steps(ctx, 1);
        psx_break(ctx, BREAK_DIV_ZERO, 0xBFC03B4C);
    }
    PSX_RESUME(0xBFC03B50)
    PSX_BLOCK(ctx, 0xBFC03B50, 6) {
        set(ctx, T8, bcd_of_division(ctx, T8, T9));
        sb(ctx, 0xBFC03B60, T8, SP, 18);
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03B68);
    }
    PSX_RESUME(0xBFC03B68)
    PSX_BLOCK(ctx, 0xBFC03B68, 3) {
        CD_REST();
        set(ctx, S3, READ_ATTEMPTS);
        set(ctx, S4, A0_VECTOR);
        set(ctx, S5, B0_VECTOR);
        PSX_GOTO(ctx, 0xBFC03B70);
    }
    // Seek, with a fresh call budget.
    PSX_RESUME(0xBFC03B70)
    PSX_BLOCK(ctx, 0xBFC03B70, 2) {
        CD_REST();
        set(ctx, S1, CALL_BUDGET);
        PSX_GOTO(ctx, 0xBFC03B78);
    }
    PSX_RESUME(0xBFC03B78)
    PSX_BLOCK(ctx, 0xBFC03B78, 3) {
        CD_REST();
        set(ctx, A0, reg(ctx, SP) + 16);
        set(ctx, T1, A0_SEEK);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03B80);
    }
    PSX_RESUME(0xBFC03B80)
    PSX_BLOCK(ctx, 0xBFC03B80, 3) {
        CD_REST();
        set(ctx, S1, reg(ctx, S1) - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC03BB4, 0xBFC03B90);
    }
    PSX_RESUME(0xBFC03B90)
    PSX_BLOCK(ctx, 0xBFC03B90, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0xBFC03B78, 0xBFC03B9C);
    }
    PSX_RESUME(0xBFC03B9C)
    PSX_BLOCK(ctx, 0xBFC03B9C, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_SEEK_REFUSED);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03BA4);
    }
    PSX_RESUME(0xBFC03BA4)
    PSX_BLOCK(ctx, 0xBFC03BA4, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03C38);
    }
    // Seek wait: completion, else error (final).
    PSX_RESUME(0xBFC03BB4)
    PSX_BLOCK(ctx, 0xBFC03BB4, 3) {
        CD_MEM(lw(ctx, 0xBFC03BB4, A0, ZERO, static_cast<int16_t>(EV_DONE)));
        CD_REST();
        set(ctx, T1, B0_TEST_EVENT);
        PSX_CALL(ctx, reg(ctx, S5), 0xBFC03BC4);
    }
    PSX_RESUME(0xBFC03BC4)
    PSX_BLOCK(ctx, 0xBFC03BC4, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC03BFC, 0xBFC03BCC);
    }
    PSX_RESUME(0xBFC03BCC)
    PSX_BLOCK(ctx, 0xBFC03BCC, 3) {
        CD_MEM(lw(ctx, 0xBFC03BCC, A0, ZERO, static_cast<int16_t>(EV_ERROR)));
        CD_REST();
        set(ctx, T1, B0_TEST_EVENT);
        PSX_CALL(ctx, reg(ctx, S5), 0xBFC03BDC);
    }
    PSX_RESUME(0xBFC03BDC)
    PSX_BLOCK(ctx, 0xBFC03BDC, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC03BB4, 0xBFC03BE8);
    }
    PSX_RESUME(0xBFC03BE8)
    PSX_BLOCK(ctx, 0xBFC03BE8, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_READ);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03BF0);
    }
    PSX_RESUME(0xBFC03BF0)
    PSX_BLOCK(ctx, 0xBFC03BF0, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03C38);
    }
    // Read, with a fresh call budget; the destination comes from the caller's slot.
    PSX_RESUME(0xBFC03BFC)
    PSX_BLOCK(ctx, 0xBFC03BFC, 2) {
        CD_REST();
        set(ctx, S1, CALL_BUDGET);
        PSX_GOTO(ctx, 0xBFC03C04);
    }
    PSX_RESUME(0xBFC03C04)
    PSX_BLOCK(ctx, 0xBFC03C04, 5) {
        CD_MEM(lw(ctx, 0xBFC03C04, A1, SP, 72));
        CD_REST();
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A2, READ_MODE);
        set(ctx, T1, A0_READ);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03C10);
    }
    PSX_RESUME(0xBFC03C10)
    PSX_BLOCK(ctx, 0xBFC03C10, 3) {
        CD_REST();
        set(ctx, S1, reg(ctx, S1) - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC03C6C, 0xBFC03C18);
    }
    PSX_RESUME(0xBFC03C18)
    PSX_BLOCK(ctx, 0xBFC03C18, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0xBFC03C04, 0xBFC03C20);
    }
    PSX_RESUME(0xBFC03C20)
    PSX_BLOCK(ctx, 0xBFC03C20, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_READ);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03C28);
    }
    PSX_RESUME(0xBFC03C28)
    PSX_BLOCK(ctx, 0xBFC03C28, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03C38);
    }
    PSX_RESUME(0xBFC03C38)
    PSX_BLOCK(ctx, 0xBFC03C38, 1) {
        CD_REST();
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC03C3C);
    }
    PSX_RESUME(0xBFC03C3C)
    PSX_BLOCK(ctx, 0xBFC03C3C, 11) {
        CD_MEM(lw(ctx, 0xBFC03C3C, RA, SP, 60) && lw(ctx, 0xBFC03C40, S7, SP, 56) &&
               lw(ctx, 0xBFC03C44, S6, SP, 52) && lw(ctx, 0xBFC03C48, S5, SP, 48) &&
               lw(ctx, 0xBFC03C4C, S4, SP, 44) && lw(ctx, 0xBFC03C50, S3, SP, 40) &&
               lw(ctx, 0xBFC03C54, S2, SP, 36) && lw(ctx, 0xBFC03C58, S1, SP, 32) &&
               lw(ctx, 0xBFC03C5C, S0, SP, 28));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    // Read wait: completion (the count is the result), else error, else data end.
    PSX_RESUME(0xBFC03C6C)
    PSX_BLOCK(ctx, 0xBFC03C6C, 3) {
        CD_MEM(lw(ctx, 0xBFC03C6C, A0, ZERO, static_cast<int16_t>(EV_DONE)));
        CD_REST();
        set(ctx, T1, B0_TEST_EVENT);
        PSX_CALL(ctx, reg(ctx, S5), 0xBFC03C78);
    }
    PSX_RESUME(0xBFC03C78)
    PSX_BLOCK(ctx, 0xBFC03C78, 2) {
        CD_REST();
        bool done = reg(ctx, V0) != 0;
        set(ctx, V0, reg(ctx, S0));                 // the delay slot
        PSX_BRANCH(ctx, done, 0xBFC03C3C, 0xBFC03C80);
    }
    PSX_RESUME(0xBFC03C80)
    PSX_BLOCK(ctx, 0xBFC03C80, 3) {
        CD_MEM(lw(ctx, 0xBFC03C80, A0, ZERO, static_cast<int16_t>(EV_ERROR)));
        CD_REST();
        set(ctx, T1, B0_TEST_EVENT);
        PSX_CALL(ctx, reg(ctx, S5), 0xBFC03C84);
    }
    PSX_RESUME(0xBFC03C84)
    PSX_BLOCK(ctx, 0xBFC03C84, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC03CB8, 0xBFC03C90);
    }
    PSX_RESUME(0xBFC03C90)
    PSX_BLOCK(ctx, 0xBFC03C90, 3) {
        CD_MEM(lw(ctx, 0xBFC03C90, A0, ZERO, static_cast<int16_t>(EV_DATA_END)));
        CD_REST();
        set(ctx, T1, B0_TEST_EVENT);
        PSX_CALL(ctx, reg(ctx, S5), 0xBFC03C98);
    }
    PSX_RESUME(0xBFC03C98)
    PSX_BLOCK(ctx, 0xBFC03C98, 2) {
        CD_REST();
        if (reg(ctx, V0) == 0)
            PSX_GOTO_POLL(ctx, 0xBFC03C6C, s_read_wait, psx_idle_pass());
        PSX_GOTO(ctx, 0xBFC03CA0);
    }
    PSX_RESUME(0xBFC03CA0)
    PSX_BLOCK(ctx, 0xBFC03CA0, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_DATA_END);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03CB0);
    }
    PSX_RESUME(0xBFC03CB0)
    PSX_BLOCK(ctx, 0xBFC03CB0, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03C38);
    }
    // Read error: reported, then a new seek while attempts remain.
    PSX_RESUME(0xBFC03CB8)
    PSX_BLOCK(ctx, 0xBFC03CB8, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_READ_ERROR);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03CD0);
    }
    PSX_RESUME(0xBFC03CD0)
    PSX_BLOCK(ctx, 0xBFC03CD0, 3) {
        CD_REST();
        set(ctx, S3, reg(ctx, S3) - 1);
        PSX_BRANCH(ctx, reg(ctx, S3) != 0, 0xBFC03B70, 0xBFC03CD8);
    }
    PSX_RESUME(0xBFC03CD8)
    PSX_BLOCK(ctx, 0xBFC03CD8, 4) {
        CD_REST();
        set(ctx, A0, REPORT_LETTER);
        set(ctx, A1, FAIL_READ);
        set(ctx, T1, A0_REPORT);
        PSX_CALL(ctx, reg(ctx, S4), 0xBFC03CE4);
    }
    PSX_RESUME(0xBFC03CE4)
    PSX_BLOCK(ctx, 0xBFC03CE4, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03C38);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cdd
