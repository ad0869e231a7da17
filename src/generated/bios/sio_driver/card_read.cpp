// Memory-card sector read: the step entry and its 13 byte steps. Each step reads the card's
// reply to the previous byte, sends the next one, acknowledges, and only then checks the reply.
// The steps are entered with a0 = port index p, a2 = 4p, a3 = 0, v0 = the sector word and
// v1 = 0x1F800000; t0 holds the reply a shared exit tests.
#include "sio_blocks.h"

namespace sio {

namespace {

// The read steps' table in the BIOS image: word s - 1 is the entry of step s.
constexpr uint32_t READ_STEPS = 0xBFC0A324;
constexpr uint32_t READ_STEP_COUNT = 13;
constexpr uint32_t ADDRESS_BYTE = 0x81;
constexpr uint32_t CMD_READ = 0x52;
constexpr uint32_t REPLY_ID1 = 0x5A, REPLY_ID2 = 0x5D, REPLY_ACK1 = 0x5C, END_GOOD = 0x47;
constexpr int16_t CARD_FRAME = 24, CARD_FRAME_RA = 20;

// Shared exits of the read steps.
constexpr uint32_t RETURN_ZERO = 0x2C10, ACK_RETURN_ZERO = 0x2C28, RETURN_NEGATED = 0x2D24,
                   ACK_CHECK_SECOND_ID = 0x2D3C, RETURN_FAIL = 0x2F38;

// Reply in t0, next byte from rt: lbu t0, DATA(v1); sb rt, DATA(v1).
void exchange(CPUState* ctx, uint32_t rt)
{
    lbu_(ctx, T0, V1, SIO_DATA);
    sb_(ctx, rt, V1, SIO_DATA);
}

// v0 = (t0 != expected): xori t0, t0, expected; sltu v0, zero, t0.
void differs(CPUState* ctx, uint32_t expected)
{
    steps(ctx, 2);
    set(ctx, T0, reg(ctx, T0) ^ expected);
    set(ctx, V0, reg(ctx, T0) != 0 ? 1 : 0);
}

} // namespace

// Step entry: s - 1 unsigned >= 13 returns -1 without SIO access; else the table's step.
//@psx routine sio::read_step_entry 0x2B5C:0x50
//@psx bios 0x00002B5C sio::read_step_entry
//@psx cont sio::read_step_entry 0x2B5C 0x2B90
void read_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2B5C)
    S_BLOCK(ctx, 0x2B5C, 0x2B90) {
        if (!lw_(ctx, A0, ZERO, W_PORT) || !lw_(ctx, A1, ZERO, W_STEP))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, A0) << 2);
        if (!lw_(ctx, V0, A2, T_SECTOR))
            PSX_LEAVE();
        rest(ctx); // addiu t0, a1, -1; sltiu t1, t0, 13; beqz t1, 0x2F38; nop
        set(ctx, T0, reg(ctx, A1) - 1);
        set(ctx, T1, reg(ctx, T0) < READ_STEP_COUNT ? 1 : 0);
        S_BRANCH_OUT(ctx, reg(ctx, T1) == 0, RETURN_FAIL, 0x2B90, 0xBFC20B64);
    }
    // sll t0, t0, 2; lui t1, 0xBFC1; addu t1, t1, t0; lw t2, -0x5CDC(t1); move a3, zero;
    // jr t2; lui v1, 0x1F80
    PSX_RESUME(0xBFC20B64)
    S_BLOCK(ctx, 0x2B90, 0x2BAC) {
        steps(ctx, 3);
        set(ctx, T1, READ_STEPS + (reg(ctx, T0) << 2) + 0x5CDC);
        if (!lw_(ctx, T2, T1, -0x5CDC))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A3, 0);
        set(ctx, V1, IO_BASE);
        PSX_JUMP(ctx, reg(ctx, T2));
    }
    PSX_ROUTINE_END(ctx)
}

// Step 1: select the port, drain the receiver, send the address byte, mark the transfer active.
//@psx routine sio::read_step_address 0x2BAC:0x6C
//@psx bios 0x00002BAC sio::read_step_address
//@psx cont sio::read_step_address 0x2BAC 0x2C10
void read_step_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2BAC)
    S_BLOCK(ctx, 0x2BAC, 0x2C10) {
        steps(ctx, 2);
        set(ctx, T0, port_select(reg(ctx, A0)));
        if (!sw_(ctx, T0, ZERO, W_PORT_SELECT))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T0) | CTRL_CARD_START);
        if (!sh_(ctx, T1, V1, SIO_CTRL) || !lw_(ctx, T2, A2, T_PORT_VALUE))
            PSX_LEAVE();
        lbu_(ctx, T3, V1, SIO_DATA);
        steps(ctx, 2);
        set(ctx, T2, (reg(ctx, T2) & 0x0F) + ADDRESS_BYTE);
        sb_(ctx, T2, V1, SIO_DATA);
        if (!byte_ack(ctx, V1, T3, T4))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T5, 1);
        if (!sw_(ctx, T5, ZERO, W_ACTIVE))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x2C10, 0xBFC20BE4);
    }
    // Shared exit: jr ra; move v0, zero
    PSX_RESUME(0xBFC20BE4)
    S_BLOCK(ctx, 0x2C10, 0x2C18) {
        rest(ctx);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 2: the read command.
//@psx routine sio::read_step_command 0x2C18:0x34
//@psx bios 0x00002C18 sio::read_step_command
//@psx cont sio::read_step_command 0x2C18 0x2C28
void read_step_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2C18)
    S_BLOCK(ctx, 0x2C18, 0x2C28) {
        steps(ctx, 1);
        set(ctx, T1, CMD_READ);
        exchange(ctx, T1);
        rest(ctx);
        S_GOTO(ctx, 0x2C28, 0xBFC20BFC);
    }
    // Shared exit: the acknowledge, then return 0.
    PSX_RESUME(0xBFC20BFC)
    S_BLOCK(ctx, 0x2C28, 0x2C4C) {
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 3: the flag byte; bit 3 (a new card) is reported here unless the check is bypassed.
//@psx routine sio::read_step_flag 0x2C4C:0xAC
//@psx bios 0x00002C4C sio::read_step_flag
//@psx cont sio::read_step_flag 0x2C4C 0x2C88
//@psx cont sio::read_step_flag 0x2C4C 0x2C94
//@psx cont sio::read_step_flag 0x2C4C 0x2CCC
//@psx cont sio::read_step_flag 0x2C4C 0x2CDC
void read_step_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2C4C)
    S_BLOCK(ctx, 0x2C4C, 0x2C88) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2) || !lw_(ctx, T3, ZERO, W_NEW_CARD_BYPASS))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T3) != 0, RETURN_ZERO, 0x2C88, 0xBFC20C5C);
    }
    // andi t4, t0, 8; beqz t4, 0x2C10; nop
    PSX_RESUME(0xBFC20C5C)
    S_BLOCK(ctx, 0x2C88, 0x2C94) {
        rest(ctx);
        set(ctx, T4, reg(ctx, T0) & 0x08);
        S_BRANCH_OUT(ctx, reg(ctx, T4) == 0, RETURN_ZERO, 0x2C94, 0xBFC20C68);
    }
    PSX_RESUME(0xBFC20C68)
    S_BLOCK(ctx, 0x2C94, 0x2CCC) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - CARD_FRAME);
        if (!sw_(ctx, RA, SP, CARD_FRAME_RA))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T5, STATUS_IDLE);
        sb_(ctx, T5, A0, B_PORT_STATUS);
        if (!lw_(ctx, T6, ZERO, W_PORT) || !sw_(ctx, T6, ZERO, W_LAST_PORT))
            PSX_LEAVE();
        rest(ctx); // li t1, 0xAA; jal 0xA0 (a0 = p)
        set(ctx, T1, 0xAA);
        PSX_CALL(ctx, CALL_A0, ret(0x2CCC));
    }
    PSX_RESUME(0xBFC20CA0)
    S_BLOCK(ctx, 0x2CCC, 0x2CDC) {
        rest(ctx);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_NEW_CARD);
        PSX_CALL(ctx, DELIVER_EVENT, ret(0x2CDC));
    }
    PSX_RESUME(0xBFC20CB0)
    S_BLOCK(ctx, 0x2CDC, 0x2CF8) {
        steps(ctx, 1);
        set(ctx, T0, 1);
        if (!sw_(ctx, T0, ZERO, W_EVENT_DELIVERED) || !lw_(ctx, RA, SP, CARD_FRAME_RA))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, uint32_t(-1));
        set(ctx, SP, reg(ctx, SP) + CARD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 4: the first identification reply.
//@psx routine sio::read_step_first_id 0x2CF8:0x34
//@psx bios 0x00002CF8 sio::read_step_first_id
//@psx cont sio::read_step_first_id 0x2CF8 0x2D24
void read_step_first_id(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2CF8)
    S_BLOCK(ctx, 0x2CF8, 0x2D24) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        differs(ctx, REPLY_ID1);
        rest(ctx);
        S_GOTO(ctx, 0x2D24, 0xBFC20CF8);
    }
    // Shared exit: jr ra; subu v0, zero, v0
    PSX_RESUME(0xBFC20CF8)
    S_BLOCK(ctx, 0x2D24, 0x2D2C) {
        rest(ctx);
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 5: the second identification reply; sends the sector's high byte.
//@psx routine sio::read_step_second_id 0x2D2C:0x34
//@psx bios 0x00002D2C sio::read_step_second_id
//@psx cont sio::read_step_second_id 0x2D2C 0x2D3C
void read_step_second_id(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2D2C)
    S_BLOCK(ctx, 0x2D2C, 0x2D3C) {
        lbu_(ctx, T0, V1, SIO_DATA);
        steps(ctx, 1);
        set(ctx, T1, uint32_t(int32_t(reg(ctx, V0)) >> 8));
        sb_(ctx, T1, V1, SIO_DATA);
        rest(ctx);
        S_GOTO(ctx, 0x2D3C, 0xBFC20D10);
    }
    // Shared exit: the acknowledge, then -(t0 != 0x5D) through 0x2D24.
    PSX_RESUME(0xBFC20D10)
    S_BLOCK(ctx, 0x2D3C, 0x2D60) {
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        differs(ctx, REPLY_ID2);
        rest(ctx);
        PSX_JUMP(ctx, RETURN_NEGATED);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 6: the sector's low byte.
//@psx routine sio::read_step_sector_low 0x2D60:0x14
//@psx bios 0x00002D60 sio::read_step_sector_low
void read_step_sector_low(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2D60)
    S_BLOCK(ctx, 0x2D60, 0x2D74) {
        lbu_(ctx, T0, V1, SIO_DATA);
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, V0) & 0xFF);
        sb_(ctx, T1, V1, SIO_DATA);
        rest(ctx);
        PSX_JUMP(ctx, ACK_RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 7: a pad byte after the address.
//@psx routine sio::read_step_pad 0x2D74:0x14
//@psx bios 0x00002D74 sio::read_step_pad
void read_step_pad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2D74)
    S_BLOCK(ctx, 0x2D74, 0x2D88) {
        exchange(ctx, ZERO);
        rest(ctx);
        PSX_JUMP(ctx, ACK_RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 8: the command acknowledge 0x5C.
//@psx routine sio::read_step_command_ack 0x2D88:0x30
//@psx bios 0x00002D88 sio::read_step_command_ack
void read_step_command_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2D88)
    S_BLOCK(ctx, 0x2D88, 0x2DB8) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        differs(ctx, REPLY_ACK1);
        rest(ctx);
        PSX_JUMP(ctx, RETURN_NEGATED);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 9: the second acknowledge 0x5D.
//@psx routine sio::read_step_second_ack 0x2DB8:0x14
//@psx bios 0x00002DB8 sio::read_step_second_ack
void read_step_second_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2DB8)
    S_BLOCK(ctx, 0x2DB8, 0x2DCC) {
        exchange(ctx, ZERO);
        rest(ctx);
        PSX_JUMP(ctx, ACK_CHECK_SECOND_ID);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 10: the confirmed high byte (whole-word compare with sector >> 8); seeds the checksum.
//@psx routine sio::read_step_confirm_high 0x2DCC:0x5C
//@psx bios 0x00002DCC sio::read_step_confirm_high
//@psx cont sio::read_step_confirm_high 0x2DCC 0x2E00
void read_step_confirm_high(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2DCC)
    S_BLOCK(ctx, 0x2DCC, 0x2E00) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, uint32_t(int32_t(reg(ctx, V0)) >> 8));
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T0) != reg(ctx, T1), RETURN_FAIL, 0x2E00, 0xBFC20DD4);
    }
    PSX_RESUME(0xBFC20DD4)
    S_BLOCK(ctx, 0x2E00, 0x2E28) {
        steps(ctx, 2); // xor t0, t0, v0; andi t0, t0, 0xFF
        set(ctx, T0, (reg(ctx, T0) ^ reg(ctx, V0)) & 0xFF);
        if (!sw_(ctx, T0, A2, T_CHECKSUM))
            PSX_LEAVE();
        steps(ctx, 2); // ori t1, zero, 0xAE98; addu t1, t1, a0
        set(ctx, T1, READ_SEND + reg(ctx, A0));
        sb_(ctx, ZERO, T1, 0);
        rest(ctx);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 11: the confirmed low byte; turns the data phase on.
//@psx routine sio::read_step_confirm_low 0x2E28:0x4C
//@psx bios 0x00002E28 sio::read_step_confirm_low
//@psx cont sio::read_step_confirm_low 0x2E28 0x2E68
void read_step_confirm_low(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2E28)
    S_BLOCK(ctx, 0x2E28, 0x2E68) {
        steps(ctx, 2);
        set(ctx, T1, READ_SEND + reg(ctx, A0));
        lbu_(ctx, T2, T1, 0);
        exchange(ctx, T2);
        if (!byte_ack(ctx, V1, T3, T4))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T5, reg(ctx, V0) & 0xFF);
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T0) != reg(ctx, T5), RETURN_FAIL, 0x2E68, 0xBFC20E3C);
    }
    // li t6, 1; j 0x2C10; sw t6, 0x4C40(zero)
    PSX_RESUME(0xBFC20E3C)
    S_BLOCK(ctx, 0x2E68, 0x2E74) {
        steps(ctx, 2);
        set(ctx, T6, 1);
        if (!sw_(ctx, T6, ZERO, W_DATA_PHASE))
            PSX_LEAVE();
        PSX_JUMP(ctx, RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 12: the last data byte, stored at buffer + 127 and folded into the checksum.
//@psx routine sio::read_step_last_data 0x2E74:0x5C
//@psx bios 0x00002E74 sio::read_step_last_data
void read_step_last_data(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2E74)
    S_BLOCK(ctx, 0x2E74, 0x2ED0) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2) || !lw_(ctx, T1, A2, T_BUFFER))
            PSX_LEAVE();
        sb_(ctx, T0, T1, 127);
        if (!lw_(ctx, T2, A2, T_CHECKSUM))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) ^ reg(ctx, T0));
        if (!sw_(ctx, T2, A2, T_CHECKSUM))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 13: the checksum (whole-word compare), then the end byte once it has arrived.
//@psx routine sio::read_step_end 0x2ED0:0x74
//@psx bios 0x00002ED0 sio::read_step_end
//@psx cont sio::read_step_end 0x2ED0 0x2F14
//@psx cont sio::read_step_end 0x2ED0 0x2F28
//@psx cont sio::read_step_end 0x2ED0 0x2F38
//@psx cont sio::read_step_end 0x2ED0 0x2F3C
void read_step_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2ED0)
    S_BLOCK(ctx, 0x2ED0, 0x2F14) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2) || !lw_(ctx, T1, A2, T_CHECKSUM))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0x2F38, 0xBFC20F0C, 0x2F14, 0xBFC20EE8);
    }
    // lhu t2, STAT(v1); nop; andi t2, t2, 2; beqz t2, 0x2F14; nop
    PSX_RESUME(0xBFC20EE8)
    S_BLOCK(ctx, 0x2F14, 0x2F28) {
        if (!lhu_(ctx, T2, V1, SIO_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T2, reg(ctx, T2) & STAT_RX_READY);
        S_BRANCH(ctx, reg(ctx, T2) == 0, 0x2F14, 0xBFC20EE8, 0x2F28, 0xBFC20EFC);
    }
    // lbu t0, DATA(v1); li t1, 0x47; bne t0, t1, 0x2F38; li v0, 1
    PSX_RESUME(0xBFC20EFC)
    S_BLOCK(ctx, 0x2F28, 0x2F38) {
        lbu_(ctx, T0, V1, SIO_DATA);
        rest(ctx);
        set(ctx, T1, END_GOOD);
        set(ctx, V0, 1);
        S_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0x2F38, 0xBFC20F0C, 0x2F3C, 0xBFC20F10);
    }
    // Shared exit: li v0, -1
    PSX_RESUME(0xBFC20F0C)
    S_BLOCK(ctx, 0x2F38, 0x2F3C) {
        rest(ctx);
        set(ctx, V0, uint32_t(-1));
        S_GOTO(ctx, 0x2F3C, 0xBFC20F10);
    }
    // Shared exit: jr ra; nop
    PSX_RESUME(0xBFC20F10)
    S_BLOCK(ctx, 0x2F3C, 0x2F44) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
