// The serial console device: set-up, open, receiver poll, transfer and control on the byte
// registers at 0x1F802000 (status, data) and 0x1F802030 (command, control), with received
// bytes kept in the kernel's console input ring; and the two console registrations.
#include "fileio.h"

namespace fio {

namespace {
constexpr uint32_t STATUS_POINTER = 0xB050;  // address of the status and data registers
constexpr uint32_t COMMAND_POINTER = 0xB04C; // address of the command and control registers
constexpr uint32_t STATUS_REG = 0x1F802000, COMMAND_REG = 0x1F802030;
constexpr int16_t DATA_OFFSET = 2, CONTROL_OFFSET = 2; // data after status, control after command
constexpr uint32_t RX_READY = 0x10, TX_READY = 0x08, CONTROL_ACK = 0x10, COMMAND_ACK = 0x20;
constexpr uint32_t ROM_START = 0xBFC00000;   // byte read and discarded in the register sequence
constexpr uint32_t RING = 0xAF40, RING_PUT = 0xAF44, RING_TAKE = 0xAF48, RING_DATA = 0xAF4C;
constexpr uint32_t RING_HOLD = 0x2, RING_FLAG0 = 0x1;
constexpr uint32_t BAD_TRANSFER_TEXT = 0xBFC09D08;
// The transmitter-ready wait gives up after this many passes and sends anyway: on a bus that
// answers 0 the ready bit never shows. About one byte time at 9600 baud.
constexpr uint32_t SEND_WAIT_PASSES = 1000;
} // namespace

// Stores the register pointers, acknowledges the port and leaves both ring positions 0.
//@psx routine fio::serial_setup 0xBFC07968:0x60
//@psx bios 0x1FC07968 fio::serial_setup
void serial_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07968)
    PSX_BLOCK(ctx, 0xBFC07968, 12 + 11) {
        steps(ctx, 2);
        set(ctx, T0, STATUS_REG);
        set(ctx, T9, STATUS_POINTER);
        FIO_MEM(sw(ctx, 0xBFC07970, T0, T9, 0));
        steps(ctx, 1);
        set(ctx, T1, COMMAND_REG);
        FIO_MEM(lbx(ctx, T2, T1, CONTROL_OFFSET, false));
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) & ~1u);
        FIO_MEM(sbx(ctx, 0xBFC07980, T2, T1, CONTROL_OFFSET));
        steps(ctx, 2);
        set(ctx, T9, COMMAND_POINTER);
        set(ctx, T3, ROM_START);
        FIO_MEM(sw(ctx, 0xBFC0798C, T1, T9, 0) && lbx(ctx, ZERO, T3, 0, false));
        steps(ctx, 1);
        set(ctx, T4, COMMAND_ACK);
        FIO_MEM(sbx(ctx, 0xBFC07998, T4, T1, 0) && lbx(ctx, T2, T1, CONTROL_OFFSET, false));
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) | CONTROL_ACK);
        FIO_MEM(sbx(ctx, 0xBFC079A4, T2, T1, CONTROL_OFFSET) && lbx(ctx, ZERO, T3, 0, false));
        steps(ctx, 2);
        set(ctx, T9, RING);
        FIO_MEM(sw(ctx, 0xBFC079B0, ZERO, T9, RING_TAKE - RING) && sw(ctx, 0xBFC079B4, ZERO, T9, RING_PUT - RING));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = block. POST 12; a unit above 1 fails with error 6, else the drain bit is set in the
// mode and the ring is emptied. Result 0 or -1.
//@psx routine fio::serial_open 0xBFC079C8:0x5C
//@psx bios 0x1FC079C8 fio::serial_open
//@psx cont fio::serial_open 0x1FC079C8 0xBFC079E4
//@psx cont fio::serial_open 0x1FC079C8 0xBFC07A10
void serial_open(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC079C8)
    PSX_BLOCK(ctx, 0xBFC079C8, 5 + 2) {
        steps(ctx, 2);
        set(ctx, AT, POST_BASE);
        set(ctx, T0, 0x0C);
        FIO_MEM(sbx(ctx, 0xBFC079D0, T0, AT, POST_OFFSET) && lw(ctx, 0xBFC079D4, T0, A0, FCB_UNIT));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T0) < 2);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0xBFC07A10, 0xBFC079E4);
    }
    PSX_RESUME(0xBFC079E4)
    PSX_BLOCK(ctx, 0xBFC079E4, 6 + 4) {
        FIO_MEM(lw(ctx, 0xBFC079E4, T2, A0, FCB_MODE));
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) | MODE_DRAIN);
        FIO_MEM(sw(ctx, 0xBFC079EC, T2, A0, FCB_MODE));
        steps(ctx, 2);
        set(ctx, T3, RING_DATA);
        set(ctx, T9, RING);
        FIO_MEM(sw(ctx, 0xBFC079F8, T3, T9, RING_TAKE - RING) && sw(ctx, 0xBFC079FC, T3, T9, RING_PUT - RING));
        steps(ctx, 3);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC07A10)
    PSX_BLOCK(ctx, 0xBFC07A10, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_UNIT);
        FIO_MEM(sw(ctx, 0xBFC07A14, T0, A0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Result: 0 when no byte waits, else 0x100 | the byte (after the command and control acks).
//@psx routine fio::serial_poll 0xBFC07A24:0x50
//@psx bios 0x1FC07A24 fio::serial_poll
//@psx cont fio::serial_poll 0x1FC07A24 0xBFC07A38
//@psx cont fio::serial_poll 0x1FC07A24 0xBFC07A64
void serial_poll(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07A24)
    PSX_BLOCK(ctx, 0xBFC07A24, 3 + 2) {
        steps(ctx, 1);
        set(ctx, T9, STATUS_POINTER);
        FIO_MEM(lw(ctx, 0xBFC07A28, T0, T9, 0) && lbx(ctx, V1, T0, 0, false));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) & RX_READY);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC07A64, 0xBFC07A38);
    }
    PSX_RESUME(0xBFC07A38)
    PSX_BLOCK(ctx, 0xBFC07A38, 6 + 6) {
        steps(ctx, 1);
        set(ctx, T9, COMMAND_POINTER);
        FIO_MEM(lbx(ctx, T1, T0, DATA_OFFSET, false) && lw(ctx, 0xBFC07A40, T2, T9, 0));
        steps(ctx, 1);
        set(ctx, T3, COMMAND_ACK);
        FIO_MEM(sbx(ctx, 0xBFC07A48, T3, T2, 0) && lbx(ctx, T4, T2, CONTROL_OFFSET, false));
        steps(ctx, 2);
        set(ctx, T4, reg(ctx, T4) | CONTROL_ACK);
        set(ctx, T5, ROM_START);
        FIO_MEM(sbx(ctx, 0xBFC07A58, T4, T2, CONTROL_OFFSET) && lbx(ctx, ZERO, T5, 0, false));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, T1) | 0x100);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC07A64)
    PSX_BLOCK(ctx, 0xBFC07A64, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = block, a1 = 1 read / 2 write. Read: drain the receiver into the ring, then take bytes
// from it (no-wait mode ends on an empty ring). Write (needs mode bit 0x2): each byte after
// the ring's hold bit and the transmitter-ready bit. Result 0 after a positive count, else the
// count; a bad direction or a write without permission ends in C0 function 0x19.
// s0 = block, s1 = count at entry, s2 = byte being sent, s3 = passes of the ready wait.
//@psx routine fio::serial_transfer 0xBFC07A74:0x230
//@psx bios 0x1FC07A74 fio::serial_transfer
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07A94
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07AA0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07AAC
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07AB4
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07ABC
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07ACC
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07AD0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07AE0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07AF0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07AFC
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07B20
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07B30
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07BA0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07BB0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07BBC
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07BD0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07BE0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07BEC
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07BF0
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07C04
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07C10
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07C20
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07C50
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07C5C
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07C60
//@psx cont fio::serial_transfer 0x1FC07A74 0xBFC07C70
void serial_transfer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07A74)
    PSX_BLOCK(ctx, 0xBFC07A74, 5 + 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC07A78, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        FIO_MEM(lw(ctx, 0xBFC07A90, S1, A0, FCB_COUNT));
        steps(ctx, 3);
        set(ctx, T0, 1);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, T0), 0xBFC07AA0, 0xBFC07A94);
    }
    PSX_RESUME(0xBFC07A94)
    PSX_BLOCK(ctx, 0xBFC07A94, 3) {
        steps(ctx, 3);
        set(ctx, T0, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, T0), 0xBFC07BA0, 0xBFC07C70);
    }
    // Read: while the count left is above 0.
    PSX_RESUME(0xBFC07AA0)
    PSX_BLOCK(ctx, 0xBFC07AA0, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC07AA0, T0, S0, FCB_COUNT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T0) <= 0, 0xBFC07C50, 0xBFC07AAC);
    }
    PSX_RESUME(0xBFC07AAC)
    PSX_BLOCK(ctx, 0xBFC07AAC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SERIAL_POLL, 0xBFC07AB4);
    }
    PSX_RESUME(0xBFC07AB4)
    PSX_BLOCK(ctx, 0xBFC07AB4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC07AD0, 0xBFC07ABC);
    }
    PSX_RESUME(0xBFC07ABC)
    PSX_BLOCK(ctx, 0xBFC07ABC, 4) {
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, V0));
        set(ctx, A0, RING);
        set(ctx, T1, 0x15);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC07ACC);
    }
    PSX_RESUME(0xBFC07ACC)
    PSX_BLOCK(ctx, 0xBFC07ACC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC07AAC);
    }
    PSX_RESUME(0xBFC07AD0)
    PSX_BLOCK(ctx, 0xBFC07AD0, 3 + 2) {
        steps(ctx, 1);
        set(ctx, T9, RING);
        FIO_MEM(lw(ctx, 0xBFC07AD4, T0, T9, RING_PUT - RING) && lw(ctx, 0xBFC07AD8, T1, T9, RING_TAKE - RING));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC07B20, 0xBFC07AE0);
    }
    PSX_RESUME(0xBFC07AE0)
    PSX_BLOCK(ctx, 0xBFC07AE0, 3 + 1) {
        FIO_MEM(lw(ctx, 0xBFC07AE0, T2, S0, FCB_MODE));
        steps(ctx, 3);
        set(ctx, T2, reg(ctx, T2) & MODE_NO_WAIT);
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0xBFC07C50, 0xBFC07AF0);
    }
    PSX_RESUME(0xBFC07AF0)
    PSX_BLOCK(ctx, 0xBFC07AF0, 3) {
        steps(ctx, 3);
        set(ctx, T1, 0x16);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC07AFC);
    }
    PSX_RESUME(0xBFC07AFC)
    PSX_BLOCK(ctx, 0xBFC07AFC, 3 + 2) {
        steps(ctx, 1);
        set(ctx, T9, RING);
        FIO_MEM(lw(ctx, 0xBFC07B00, T0, T9, RING_PUT - RING) && lw(ctx, 0xBFC07B04, T1, T9, RING_TAKE - RING));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0xBFC07AF0, 0xBFC07B20);
    }
    PSX_RESUME(0xBFC07B20)
    PSX_BLOCK(ctx, 0xBFC07B20, 4) {
        steps(ctx, 4);
        set(ctx, A0, RING);
        set(ctx, T1, 0x17);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC07B30);
    }
    PSX_RESUME(0xBFC07B30)
    PSX_BLOCK(ctx, 0xBFC07B30, 4 + 5) {
        FIO_MEM(lw(ctx, 0xBFC07B30, T0, S0, FCB_BUFFER) && sbx(ctx, 0xBFC07B34, V0, T0, 0));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 1);
        FIO_MEM(sw(ctx, 0xBFC07B3C, T0, S0, FCB_BUFFER) && lw(ctx, 0xBFC07B40, T1, S0, FCB_COUNT));
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) - 1);
        FIO_MEM(sw(ctx, 0xBFC07B48, T1, S0, FCB_COUNT));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC07AA0);
    }
    // Write.
    PSX_RESUME(0xBFC07BA0)
    PSX_BLOCK(ctx, 0xBFC07BA0, 3 + 1) {
        FIO_MEM(lw(ctx, 0xBFC07BA0, T0, S0, FCB_MODE));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) & MODE_WRITE);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC07C70, 0xBFC07BB0);
    }
    PSX_RESUME(0xBFC07BB0)
    PSX_BLOCK(ctx, 0xBFC07BB0, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC07BB0, T0, S0, FCB_COUNT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T0) <= 0, 0xBFC07C50, 0xBFC07BBC);
    }
    PSX_RESUME(0xBFC07BBC)
    PSX_BLOCK(ctx, 0xBFC07BBC, 3 + 3) {
        FIO_MEM(lw(ctx, 0xBFC07BBC, T1, S0, FCB_BUFFER) && lbx(ctx, S2, T1, 0, false));
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) + 1);
        FIO_MEM(sw(ctx, 0xBFC07BC8, T1, S0, FCB_BUFFER));
        steps(ctx, 2);
        set(ctx, S3, 0);
        PSX_GOTO(ctx, 0xBFC07BD0);
    }
    PSX_RESUME(0xBFC07BD0)
    PSX_BLOCK(ctx, 0xBFC07BD0, 4 + 1) {
        steps(ctx, 1);
        set(ctx, T9, RING);
        FIO_MEM(lw(ctx, 0xBFC07BD4, T0, T9, 0));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) & RING_HOLD);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC07BF0, 0xBFC07BE0);
    }
    PSX_RESUME(0xBFC07BE0)
    PSX_BLOCK(ctx, 0xBFC07BE0, 3) {
        steps(ctx, 3);
        set(ctx, T1, 0x16);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC07BEC);
    }
    PSX_RESUME(0xBFC07BEC)
    PSX_BLOCK(ctx, 0xBFC07BEC, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC07BD0);
    }
    PSX_RESUME(0xBFC07BF0)
    PSX_BLOCK(ctx, 0xBFC07BF0, 4 + 2) {
        steps(ctx, 1);
        set(ctx, T9, STATUS_POINTER);
        FIO_MEM(lw(ctx, 0xBFC07BF4, T0, T9, 0) && lbx(ctx, T1, T0, 0, false));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T1) & TX_READY);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC07C20, 0xBFC07C04);
    }
    PSX_RESUME(0xBFC07C04)
    PSX_BLOCK(ctx, 0xBFC07C04, 3) {
        steps(ctx, 3);
        set(ctx, T1, 0x16);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC07C10);
    }
    PSX_RESUME(0xBFC07C10)
    PSX_BLOCK(ctx, 0xBFC07C10, 4) {
        steps(ctx, 4);
        set(ctx, S3, reg(ctx, S3) + 1);
        set(ctx, T0, reg(ctx, S3) < SEND_WAIT_PASSES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC07BF0, 0xBFC07C20);
    }
    PSX_RESUME(0xBFC07C20)
    PSX_BLOCK(ctx, 0xBFC07C20, 6 + 8) {
        steps(ctx, 1);
        set(ctx, T9, STATUS_POINTER);
        FIO_MEM(lw(ctx, 0xBFC07C24, T0, T9, 0) && sbx(ctx, 0xBFC07C28, S2, T0, DATA_OFFSET));
        steps(ctx, 1);
        set(ctx, T9, COMMAND_POINTER);
        FIO_MEM(lw(ctx, 0xBFC07C30, T1, T9, 0) && lbx(ctx, T2, T1, CONTROL_OFFSET, false));
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, T2) | CONTROL_ACK);
        set(ctx, T3, ROM_START);
        FIO_MEM(sbx(ctx, 0xBFC07C40, T2, T1, CONTROL_OFFSET) && lbx(ctx, ZERO, T3, 0, false) &&
                lw(ctx, 0xBFC07C48, T4, S0, FCB_COUNT));
        steps(ctx, 1);
        set(ctx, T4, reg(ctx, T4) - 1);
        FIO_MEM(sw(ctx, 0xBFC07C50, T4, S0, FCB_COUNT));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC07BB0);
    }
    // Result: 0 after a positive entry count, else the entry count.
    PSX_RESUME(0xBFC07C50)
    PSX_BLOCK(ctx, 0xBFC07C50, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S1));
        PSX_BRANCH(ctx, sreg(ctx, S1) <= 0, 0xBFC07C60, 0xBFC07C5C);
    }
    PSX_RESUME(0xBFC07C5C)
    PSX_BLOCK(ctx, 0xBFC07C5C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC07C60);
    }
    PSX_RESUME(0xBFC07C60)
    PSX_BLOCK(ctx, 0xBFC07C60, 2 + 5) {
        FIO_MEM(load_regs(ctx, 0xBFC07C60, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC07C70)
    PSX_BLOCK(ctx, 0xBFC07C70, 6 + 5) {
        steps(ctx, 2);
        set(ctx, A0, BAD_TRANSFER_TEXT);
        FIO_MEM(load_regs(ctx, 0xBFC07C78, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 4);
        set(ctx, T1, 0x19);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_JUMP(ctx, C0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = block, a1 = request, a2 = argument. 0x6602 drains the receiver into the ring up to a
// low byte 0; 0x7401 sets or clears bit 0 of the ring flags; 0x7402 empties the ring; 0x7403
// is the open again. Result 0, or -1 with error 22 for any other request.
//@psx routine fio::serial_control 0xBFC07CA4:0xF0
//@psx bios 0x1FC07CA4 fio::serial_control
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07CBC
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07CC8
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07CD4
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07CE0
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07CF0
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07CF8
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D08
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D14
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D18
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D30
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D3C
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D44
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D50
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D64
//@psx cont fio::serial_control 0x1FC07CA4 0xBFC07D80
void serial_control(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07CA4)
    PSX_BLOCK(ctx, 0xBFC07CA4, 6 + 2) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC07CA8, S0, SP, 0x10) && sw(ctx, 0xBFC07CAC, RA, SP, 0x14));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, T0, REQ_DRAIN);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, T0), 0xBFC07CF0, 0xBFC07CBC);
    }
    PSX_RESUME(0xBFC07CBC)
    PSX_BLOCK(ctx, 0xBFC07CBC, 3) {
        steps(ctx, 3);
        set(ctx, T0, 0x7401);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, T0), 0xBFC07D30, 0xBFC07CC8);
    }
    PSX_RESUME(0xBFC07CC8)
    PSX_BLOCK(ctx, 0xBFC07CC8, 3) {
        steps(ctx, 3);
        set(ctx, T0, 0x7402);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, T0), 0xBFC07D50, 0xBFC07CD4);
    }
    PSX_RESUME(0xBFC07CD4)
    PSX_BLOCK(ctx, 0xBFC07CD4, 3) {
        steps(ctx, 3);
        set(ctx, T0, 0x7403);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, T0), 0xBFC07D64, 0xBFC07CE0);
    }
    PSX_RESUME(0xBFC07CE0)
    PSX_BLOCK(ctx, 0xBFC07CE0, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_INVALID);
        FIO_MEM(sw(ctx, 0xBFC07CE4, T0, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC07D80);
    }
    PSX_RESUME(0xBFC07CF0)
    PSX_BLOCK(ctx, 0xBFC07CF0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SERIAL_POLL, 0xBFC07CF8);
    }
    PSX_RESUME(0xBFC07CF8)
    PSX_BLOCK(ctx, 0xBFC07CF8, 4) {
        steps(ctx, 4);
        set(ctx, A1, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(reg(ctx, V0) & 0xFF))));
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC07D18, 0xBFC07D08);
    }
    PSX_RESUME(0xBFC07D08)
    PSX_BLOCK(ctx, 0xBFC07D08, 3) {
        steps(ctx, 3);
        set(ctx, A0, RING);
        set(ctx, T1, 0x15);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC07D14);
    }
    PSX_RESUME(0xBFC07D14)
    PSX_BLOCK(ctx, 0xBFC07D14, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC07CF0);
    }
    PSX_RESUME(0xBFC07D18)
    PSX_BLOCK(ctx, 0xBFC07D18, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC07D80);
    }
    PSX_RESUME(0xBFC07D30)
    PSX_BLOCK(ctx, 0xBFC07D30, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T9, RING);
        FIO_MEM(lw(ctx, 0xBFC07D34, T0, T9, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC07D44, 0xBFC07D3C);
    }
    PSX_RESUME(0xBFC07D3C)
    PSX_BLOCK(ctx, 0xBFC07D3C, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) | RING_FLAG0);
        FIO_MEM(sw(ctx, 0xBFC07D40, T0, T9, 0));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC07D80);
    }
    PSX_RESUME(0xBFC07D44)
    PSX_BLOCK(ctx, 0xBFC07D44, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) & ~RING_FLAG0);
        FIO_MEM(sw(ctx, 0xBFC07D48, T0, T9, 0));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC07D80);
    }
    PSX_RESUME(0xBFC07D50)
    PSX_BLOCK(ctx, 0xBFC07D50, 4 + 2) {
        steps(ctx, 2);
        set(ctx, T0, RING_DATA);
        set(ctx, T9, RING);
        FIO_MEM(sw(ctx, 0xBFC07D58, T0, T9, RING_TAKE - RING) && sw(ctx, 0xBFC07D5C, T0, T9, RING_PUT - RING));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC07D80);
    }
    PSX_RESUME(0xBFC07D64)
    PSX_BLOCK(ctx, 0xBFC07D64, 3 + 2) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S0));
        FIO_MEM(lw(ctx, 0xBFC07D68, RA, SP, 0x14) && lw(ctx, 0xBFC07D6C, S0, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_JUMP(ctx, SERIAL_OPEN);
    }
    PSX_RESUME(0xBFC07D80)
    PSX_BLOCK(ctx, 0xBFC07D80, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC07D80, RA, SP, 0x14) && lw(ctx, 0xBFC07D84, S0, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Installs the console descriptor at 0xBFC0A3D0: B0 function 0x47 as a tail call.
//@psx routine fio::register_console_a 0xBFC07D94:0x14
//@psx bios 0x1FC07D94 fio::register_console_a
void register_console_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07D94)
    PSX_BLOCK(ctx, 0xBFC07D94, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0xBFC0A3D0);
        set(ctx, T1, 0x47);
        PSX_JUMP(ctx, B0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// Installs the console descriptor at 0xBFC0A380: B0 function 0x47 as a tail call.
//@psx routine fio::register_console_b 0xBFC07DA8:0x14
//@psx bios 0x1FC07DA8 fio::register_console_b
void register_console_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07DA8)
    PSX_BLOCK(ctx, 0xBFC07DA8, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0xBFC0A380);
        set(ctx, T1, 0x47);
        PSX_JUMP(ctx, B0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
