// Memory-card sector write: the step entry and its ten byte steps. The entry opens a 24-byte
// frame (ra at 20) that the shared exit 0x3000-0x3010 releases; the steps are entered with
// a0 = port index p, a1 = 4p, a3 = 0, v0 = the sector word and v1 = 0x1F800000. Several pieces
// of the guest function are routines of their own, entered by running on from the one before.
#include "sio_blocks.h"

namespace sio {

namespace {

constexpr uint32_t WRITE_STEPS = 0xBFC0A358;
constexpr uint32_t WRITE_STEP_COUNT = 10;
constexpr uint32_t ADDRESS_BYTE = 0x81;
constexpr uint32_t CMD_WRITE = 0x57;
constexpr uint32_t REPLY_ID1 = 0x5A, REPLY_ID2 = 0x5D, REPLY_ACK1 = 0x5C, END_GOOD = 0x47;
constexpr uint32_t FLAG_NEW_CARD = 0x08, FLAG_CARD_ERROR = 0x04;
constexpr int16_t FRAME = 24, FRAME_RA = 20;

// Shared exits.
constexpr uint32_t RETURN_ZERO = 0x3000, RETURN_V0 = 0x3004, ACK_RETURN_ZERO = 0x3024, RETURN_FAIL = 0x30E4,
                   RETURN_NEGATED = 0x3118, OUT_OF_RANGE = 0x3304;

void exchange(CPUState* ctx, uint32_t rt)
{
    lbu_(ctx, T0, V1, SIO_DATA);
    sb_(ctx, rt, V1, SIO_DATA);
}

void differs(CPUState* ctx, uint32_t expected)
{
    steps(ctx, 2);
    set(ctx, T0, reg(ctx, T0) ^ expected);
    set(ctx, V0, reg(ctx, T0) != 0 ? 1 : 0);
}

} // namespace

// Step entry: s - 1 unsigned >= 10 returns -1 at 0x3304 without a frame or SIO access.
//@psx routine sio::write_step_entry 0x2F44:0x58
//@psx bios 0x00002F44 sio::write_step_entry
//@psx cont sio::write_step_entry 0x2F44 0x2F78
void write_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2F44)
    S_BLOCK(ctx, 0x2F44, 0x2F78) {
        if (!lw_(ctx, A0, ZERO, W_PORT) || !lw_(ctx, T0, ZERO, W_STEP))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, A0) << 2);
        if (!lw_(ctx, V0, A1, T_SECTOR))
            PSX_LEAVE();
        rest(ctx); // addiu t0, t0, -1; sltiu t1, t0, 10; beqz t1, 0x3304; nop
        set(ctx, T0, reg(ctx, T0) - 1);
        set(ctx, T1, reg(ctx, T0) < WRITE_STEP_COUNT ? 1 : 0);
        S_BRANCH_OUT(ctx, reg(ctx, T1) == 0, OUT_OF_RANGE, 0x2F78, 0xBFC20F4C);
    }
    // addiu sp, sp, -24; sw ra, 20(sp); sll t0, t0, 2; lui t2, 0xBFC1; addu t2, t2, t0;
    // lw t3, -0x5CA8(t2); move a3, zero; jr t3; lui v1, 0x1F80
    PSX_RESUME(0xBFC20F4C)
    S_BLOCK(ctx, 0x2F78, 0x2F9C) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        if (!sw_(ctx, RA, SP, FRAME_RA))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, T2, WRITE_STEPS + (reg(ctx, T0) << 2) + 0x5CA8);
        if (!lw_(ctx, T3, T2, -0x5CA8))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A3, 0);
        set(ctx, V1, IO_BASE);
        PSX_JUMP(ctx, reg(ctx, T3));
    }
    PSX_ROUTINE_END(ctx)
}

// Step 1: select the port, drain the receiver, send the address byte; runs on into 0x3000.
//@psx routine sio::write_step_address 0x2F9C:0x64
//@psx bios 0x00002F9C sio::write_step_address
void write_step_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2F9C)
    S_BLOCK(ctx, 0x2F9C, 0x3000) {
        steps(ctx, 2);
        set(ctx, T0, port_select(reg(ctx, A0)));
        if (!sw_(ctx, T0, ZERO, W_PORT_SELECT))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T0) | CTRL_CARD_START);
        if (!sh_(ctx, T1, V1, SIO_CTRL) || !lw_(ctx, T2, A1, T_PORT_VALUE))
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
        S_RUN_ON(ctx, 0x3000);
    }
    PSX_ROUTINE_END(ctx)
}

// Shared exit, return 0: move v0, zero.
//@psx routine sio::write_return_zero 0x3000:0x4
//@psx bios 0x00003000 sio::write_return_zero
void write_return_zero(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3000)
    S_BLOCK(ctx, 0x3000, 0x3004) {
        rest(ctx);
        set(ctx, V0, 0);
        S_RUN_ON(ctx, 0x3004);
    }
    PSX_ROUTINE_END(ctx)
}

// Shared exit, return v0: lw ra, 20(sp).
//@psx routine sio::write_return_reload 0x3004:0x4
//@psx bios 0x00003004 sio::write_return_reload
void write_return_reload(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3004)
    S_BLOCK(ctx, 0x3004, 0x3008) {
        if (!lw_(ctx, RA, SP, FRAME_RA))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3008);
    }
    PSX_ROUTINE_END(ctx)
}

// The reload's delay: nop.
//@psx routine sio::write_return_wait 0x3008:0x4
//@psx bios 0x00003008 sio::write_return_wait
void write_return_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3008)
    S_BLOCK(ctx, 0x3008, 0x300C) {
        rest(ctx);
        S_RUN_ON(ctx, 0x300C);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra, with the frame release in the delay slot.
//@psx routine sio::write_return 0x300C:0x8
//@psx bios 0x0000300C sio::write_return
void write_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x300C)
    S_BLOCK(ctx, 0x300C, 0x3014) {
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The frame release entered on its own: addiu sp, sp, 24, running on into step 2.
//@psx routine sio::write_release_frame 0x3010:0x4
//@psx bios 0x00003010 sio::write_release_frame
void write_release_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3010)
    S_BLOCK(ctx, 0x3010, 0x3014) {
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        S_RUN_ON(ctx, 0x3014);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 2, the write command: lbu t0, DATA(v1).
//@psx routine sio::write_step_command 0x3014:0x4
//@psx bios 0x00003014 sio::write_step_command
void write_step_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3014)
    S_BLOCK(ctx, 0x3014, 0x3018) {
        lbu_(ctx, T0, V1, SIO_DATA);
        S_RUN_ON(ctx, 0x3018);
    }
    PSX_ROUTINE_END(ctx)
}

// li t1, 0x57; sb t1, DATA(v1); nop; then the acknowledge's first half (shared exit 0x3024).
//@psx routine sio::write_send_command 0x3018:0x18
//@psx bios 0x00003018 sio::write_send_command
//@psx cont sio::write_send_command 0x3018 0x3024
void write_send_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3018)
    S_BLOCK(ctx, 0x3018, 0x3024) {
        steps(ctx, 1);
        set(ctx, T1, CMD_WRITE);
        sb_(ctx, T1, V1, SIO_DATA);
        rest(ctx);
        S_GOTO(ctx, 0x3024, 0xBFC20FF8);
    }
    // lhu t1, CTRL(v1); nop; ori t1, t1, 0x10
    PSX_RESUME(0xBFC20FF8)
    S_BLOCK(ctx, 0x3024, 0x3030) {
        if (!lhu_(ctx, T1, V1, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T1, reg(ctx, T1) | CTRL_ACK);
        S_RUN_ON(ctx, 0x3030);
    }
    PSX_ROUTINE_END(ctx)
}

// sh t1, CTRL(v1); lui t2, 0xBF80; addiu t1, zero, -0x81; sw t1, I_STAT(t2)
//@psx routine sio::write_ack_finish 0x3030:0x10
//@psx bios 0x00003030 sio::write_ack_finish
void write_ack_finish(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3030)
    S_BLOCK(ctx, 0x3030, 0x3040) {
        if (!sh_(ctx, T1, V1, SIO_CTRL))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T2, IO_UNCACHED);
        set(ctx, T1, IRQ_SIO_CLEAR);
        if (!sw_(ctx, T1, T2, I_STAT))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3040);
    }
    PSX_ROUTINE_END(ctx)
}

// j 0x3000; nop
//@psx routine sio::write_to_return_zero 0x3040:0x8
//@psx bios 0x00003040 sio::write_to_return_zero
void write_to_return_zero(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3040)
    S_BLOCK(ctx, 0x3040, 0x3048) {
        rest(ctx);
        PSX_JUMP(ctx, RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 3, the card's flag byte: lbu t0, DATA(v1).
//@psx routine sio::write_step_flag 0x3048:0x4
//@psx bios 0x00003048 sio::write_step_flag
void write_step_flag(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3048)
    S_BLOCK(ctx, 0x3048, 0x304C) {
        lbu_(ctx, T0, V1, SIO_DATA);
        S_RUN_ON(ctx, 0x304C);
    }
    PSX_ROUTINE_END(ctx)
}

// sb zero, DATA(v1); lhu t1, CTRL(v1); nop
//@psx routine sio::write_flag_send 0x304C:0xC
//@psx bios 0x0000304C sio::write_flag_send
void write_flag_send(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x304C)
    S_BLOCK(ctx, 0x304C, 0x3058) {
        sb_(ctx, ZERO, V1, SIO_DATA);
        if (!lhu_(ctx, T1, V1, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        S_RUN_ON(ctx, 0x3058);
    }
    PSX_ROUTINE_END(ctx)
}

// ori t1, t1, 0x10; sh t1, CTRL(v1)
//@psx routine sio::write_flag_ack 0x3058:0x8
//@psx bios 0x00003058 sio::write_flag_ack
void write_flag_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3058)
    S_BLOCK(ctx, 0x3058, 0x3060) {
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) | CTRL_ACK);
        if (!sh_(ctx, T1, V1, SIO_CTRL))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3060);
    }
    PSX_ROUTINE_END(ctx)
}

// lui t2, 0xBF80; addiu t1, zero, -0x81; sw t1, I_STAT(t2); ori t3, zero, 0xAE94
//@psx routine sio::write_flag_irq 0x3060:0x10
//@psx bios 0x00003060 sio::write_flag_irq
void write_flag_irq(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3060)
    S_BLOCK(ctx, 0x3060, 0x3070) {
        steps(ctx, 2);
        set(ctx, T2, IO_UNCACHED);
        set(ctx, T1, IRQ_SIO_CLEAR);
        if (!sw_(ctx, T1, T2, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T3, WRITE_FLAG);
        S_RUN_ON(ctx, 0x3070);
    }
    PSX_ROUTINE_END(ctx)
}

// addu t3, t3, a0; sb t0, 0(t3): the flag byte kept at 0xAE94 + p.
//@psx routine sio::write_flag_store 0x3070:0x8
//@psx bios 0x00003070 sio::write_flag_store
void write_flag_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3070)
    S_BLOCK(ctx, 0x3070, 0x3078) {
        steps(ctx, 1);
        set(ctx, T3, reg(ctx, T3) + reg(ctx, A0));
        sb_(ctx, T0, T3, 0);
        S_RUN_ON(ctx, 0x3078);
    }
    PSX_ROUTINE_END(ctx)
}

// The new-card check: bit 3 with the bypass off reports the card and ends the write with -1.
//@psx routine sio::write_flag_check 0x3078:0x74
//@psx bios 0x00003078 sio::write_flag_check
//@psx cont sio::write_flag_check 0x3078 0x3094
//@psx cont sio::write_flag_check 0x3078 0x309C
//@psx cont sio::write_flag_check 0x3078 0x30C8
//@psx cont sio::write_flag_check 0x3078 0x30D8
//@psx cont sio::write_flag_check 0x3078 0x30E4
void write_flag_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3078)
    S_BLOCK(ctx, 0x3078, 0x3094) {
        if (!lw_(ctx, T4, ZERO, W_NEW_CARD_BYPASS))
            PSX_LEAVE();
        rest(ctx); // nop; andi t5, t0, 8; bnez t4, 0x3000; nop
        set(ctx, T5, reg(ctx, T0) & FLAG_NEW_CARD);
        S_BRANCH_OUT(ctx, reg(ctx, T4) != 0, RETURN_ZERO, 0x3094, 0xBFC21068);
    }
    PSX_RESUME(0xBFC21068)
    S_BLOCK(ctx, 0x3094, 0x309C) {
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T5) == 0, RETURN_ZERO, 0x309C, 0xBFC21070);
    }
    PSX_RESUME(0xBFC21070)
    S_BLOCK(ctx, 0x309C, 0x30C8) {
        steps(ctx, 1);
        set(ctx, T6, STATUS_IDLE);
        sb_(ctx, T6, A0, B_PORT_STATUS);
        if (!lw_(ctx, T7, ZERO, W_PORT) || !sw_(ctx, T7, ZERO, W_LAST_PORT))
            PSX_LEAVE();
        rest(ctx); // li t1, 0xAA; jal 0xA0 (a0 = p)
        set(ctx, T1, 0xAA);
        PSX_CALL(ctx, CALL_A0, ret(0x30C8));
    }
    PSX_RESUME(0xBFC2109C)
    S_BLOCK(ctx, 0x30C8, 0x30D8) {
        rest(ctx);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_NEW_CARD);
        PSX_CALL(ctx, DELIVER_EVENT, ret(0x30D8));
    }
    PSX_RESUME(0xBFC210AC)
    S_BLOCK(ctx, 0x30D8, 0x30E4) {
        steps(ctx, 1);
        set(ctx, T0, 1);
        if (!sw_(ctx, T0, ZERO, W_EVENT_DELIVERED))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x30E4, 0xBFC210B8);
    }
    // Shared exit: j 0x3004; li v0, -1
    PSX_RESUME(0xBFC210B8)
    S_BLOCK(ctx, 0x30E4, 0x30EC) {
        rest(ctx);
        set(ctx, V0, uint32_t(-1));
        PSX_JUMP(ctx, RETURN_V0);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 4: the first identification reply.
//@psx routine sio::write_step_first_id 0x30EC:0x34
//@psx bios 0x000030EC sio::write_step_first_id
//@psx cont sio::write_step_first_id 0x30EC 0x3118
void write_step_first_id(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x30EC)
    S_BLOCK(ctx, 0x30EC, 0x3118) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        differs(ctx, REPLY_ID1);
        rest(ctx);
        S_GOTO(ctx, 0x3118, 0xBFC210EC);
    }
    // Shared exit: j 0x3004; subu v0, zero, v0
    PSX_RESUME(0xBFC210EC)
    S_BLOCK(ctx, 0x3118, 0x3120) {
        rest(ctx);
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_JUMP(ctx, RETURN_V0);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 5: the second identification reply; sends the sector's high byte.
// lbu t0, DATA(v1); sra t1, v0, 8; sb t1, DATA(v1); lhu t2, CTRL(v1)
//@psx routine sio::write_step_second_id 0x3120:0x10
//@psx bios 0x00003120 sio::write_step_second_id
void write_step_second_id(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3120)
    S_BLOCK(ctx, 0x3120, 0x3130) {
        lbu_(ctx, T0, V1, SIO_DATA);
        steps(ctx, 1);
        set(ctx, T1, uint32_t(int32_t(reg(ctx, V0)) >> 8));
        sb_(ctx, T1, V1, SIO_DATA);
        if (!lhu_(ctx, T2, V1, SIO_CTRL))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3130);
    }
    PSX_ROUTINE_END(ctx)
}

// The acknowledge's rest and the check; a match seeds the checksum with sector >> 8.
//@psx routine sio::write_seed_checksum 0x3130:0x38
//@psx bios 0x00003130 sio::write_seed_checksum
//@psx cont sio::write_seed_checksum 0x3130 0x3158
void write_seed_checksum(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3130)
    S_BLOCK(ctx, 0x3130, 0x3158) {
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) | CTRL_ACK);
        if (!sh_(ctx, T2, V1, SIO_CTRL))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T3, IO_UNCACHED);
        set(ctx, T4, IRQ_SIO_CLEAR);
        if (!sw_(ctx, T4, T3, I_STAT))
            PSX_LEAVE();
        differs(ctx, REPLY_ID2);
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, V0) != 0, RETURN_NEGATED, 0x3158, 0xBFC2112C);
    }
    // sw t1, 0x4C20(a1); j 0x3000; nop
    PSX_RESUME(0xBFC2112C)
    S_BLOCK(ctx, 0x3158, 0x3168) {
        if (!sw_(ctx, T1, A1, T_CHECKSUM))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 6: the sector's low byte, folded into the checksum; turns the data phase on.
//@psx routine sio::write_step_sector_low 0x3168:0x54
//@psx bios 0x00003168 sio::write_step_sector_low
void write_step_sector_low(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3168)
    S_BLOCK(ctx, 0x3168, 0x31BC) {
        lbu_(ctx, T0, V1, SIO_DATA);
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, V0) & 0xFF);
        sb_(ctx, T1, V1, SIO_DATA);
        if (!byte_ack(ctx, V1, T2, T3) || !lw_(ctx, T2, A1, T_CHECKSUM))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) ^ reg(ctx, T1));
        if (!sw_(ctx, T2, A1, T_CHECKSUM))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T3, 1);
        if (!sw_(ctx, T3, ZERO, W_DATA_PHASE))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 7: two reads discarded, then the checksum's low byte.
//@psx routine sio::write_step_checksum 0x31BC:0x28
//@psx bios 0x000031BC sio::write_step_checksum
void write_step_checksum(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x31BC)
    S_BLOCK(ctx, 0x31BC, 0x31E4) {
        lbu_(ctx, T0, V1, SIO_DATA);
        lbu_(ctx, T0, V1, SIO_DATA);
        if (!lw_(ctx, T1, A1, T_CHECKSUM))
            PSX_LEAVE();
        sb_(ctx, T1, V1, SIO_DATA);
        rest(ctx);
        PSX_JUMP(ctx, ACK_RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 8: a pad byte.
//@psx routine sio::write_step_pad 0x31E4:0x14
//@psx bios 0x000031E4 sio::write_step_pad
void write_step_pad(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x31E4)
    S_BLOCK(ctx, 0x31E4, 0x31F8) {
        exchange(ctx, ZERO);
        rest(ctx);
        PSX_JUMP(ctx, ACK_RETURN_ZERO);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 9: the command acknowledge 0x5C.
//@psx routine sio::write_step_command_ack 0x31F8:0x30
//@psx bios 0x000031F8 sio::write_step_command_ack
void write_step_command_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x31F8)
    S_BLOCK(ctx, 0x31F8, 0x3228) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        differs(ctx, REPLY_ACK1);
        rest(ctx);
        PSX_JUMP(ctx, RETURN_NEGATED);
    }
    PSX_ROUTINE_END(ctx)
}

// Step 10: the second acknowledge 0x5D, the card-side error report and the end byte.
//@psx routine sio::write_step_end 0x3228:0xE4
//@psx bios 0x00003228 sio::write_step_end
//@psx cont sio::write_step_end 0x3228 0x325C
//@psx cont sio::write_step_end 0x3228 0x3270
//@psx cont sio::write_step_end 0x3228 0x3280
//@psx cont sio::write_step_end 0x3228 0x329C
//@psx cont sio::write_step_end 0x3228 0x32CC
//@psx cont sio::write_step_end 0x3228 0x32DC
//@psx cont sio::write_step_end 0x3228 0x32E8
//@psx cont sio::write_step_end 0x3228 0x32FC
//@psx cont sio::write_step_end 0x3228 0x3304
void write_step_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3228)
    S_BLOCK(ctx, 0x3228, 0x325C) {
        exchange(ctx, ZERO);
        if (!byte_ack(ctx, V1, T1, T2))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) ^ REPLY_ID2);
        rest(ctx);
        S_BRANCH_OUT(ctx, reg(ctx, T0) != 0, RETURN_FAIL, 0x325C, 0xBFC21230);
    }
    // The end byte's exchange always completes: lhu t1, STAT(v1); nop; andi; beqz; nop
    PSX_RESUME(0xBFC21230)
    S_BLOCK(ctx, 0x325C, 0x3270) {
        if (!lhu_(ctx, T1, V1, SIO_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T1, reg(ctx, T1) & STAT_RX_READY);
        S_BRANCH(ctx, reg(ctx, T1) == 0, 0x325C, 0xBFC21230, 0x3270, 0xBFC21244);
    }
    PSX_RESUME(0xBFC21244)
    S_BLOCK(ctx, 0x3270, 0x3280) {
        if (!lw_(ctx, T2, ZERO, W_NEW_CARD_BYPASS))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T2) != 0, 0x32E8, 0xBFC212BC, 0x3280, 0xBFC21254);
    }
    // ori t3, zero, 0xAE94; addu t3, t3, a0; lbu t3, 0(t3); andi t3, t3, 4; beqz t3, 0x32E8
    PSX_RESUME(0xBFC21254)
    S_BLOCK(ctx, 0x3280, 0x329C) {
        steps(ctx, 2);
        set(ctx, T3, WRITE_FLAG + reg(ctx, A0));
        lbu_(ctx, T3, T3, 0);
        rest(ctx);
        set(ctx, T3, reg(ctx, T3) & FLAG_CARD_ERROR);
        S_BRANCH(ctx, reg(ctx, T3) == 0, 0x32E8, 0xBFC212BC, 0x329C, 0xBFC21270);
    }
    PSX_RESUME(0xBFC21270)
    S_BLOCK(ctx, 0x329C, 0x32CC) {
        if (!lw_(ctx, T4, ZERO, W_PORT) || !sw_(ctx, T4, ZERO, W_LAST_PORT))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T5, STATUS_IDLE);
        sb_(ctx, T5, A0, B_PORT_STATUS);
        rest(ctx); // ori t6, zero, 0xAE94; addu a0, a0, t6; li t1, 0xAA; jal 0xA0; nop
        set(ctx, A0, WRITE_FLAG + reg(ctx, A0));
        set(ctx, T1, 0xAA);
        PSX_CALL(ctx, CALL_A0, ret(0x32CC));
    }
    PSX_RESUME(0xBFC212A0)
    S_BLOCK(ctx, 0x32CC, 0x32DC) {
        rest(ctx);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_CARD_ERROR);
        PSX_CALL(ctx, DELIVER_EVENT, ret(0x32DC));
    }
    PSX_RESUME(0xBFC212B0)
    S_BLOCK(ctx, 0x32DC, 0x32E8) {
        steps(ctx, 1);
        set(ctx, T0, 1);
        if (!sw_(ctx, T0, ZERO, W_EVENT_DELIVERED))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x32E8, 0xBFC212BC);
    }
    // The end byte, unacknowledged: lui t2, 0x1F80; lbu t0, DATA(t2); li t1, 0x47; bne; nop
    PSX_RESUME(0xBFC212BC)
    S_BLOCK(ctx, 0x32E8, 0x32FC) {
        steps(ctx, 1);
        set(ctx, T2, IO_BASE);
        lbu_(ctx, T0, T2, SIO_DATA);
        rest(ctx);
        set(ctx, T1, END_GOOD);
        S_BRANCH_OUT(ctx, reg(ctx, T0) != reg(ctx, T1), RETURN_FAIL, 0x32FC, 0xBFC212D0);
    }
    // j 0x3004; li v0, 1
    PSX_RESUME(0xBFC212D0)
    S_BLOCK(ctx, 0x32FC, 0x3304) {
        rest(ctx);
        set(ctx, V0, 1);
        PSX_JUMP(ctx, RETURN_V0);
    }
    // Out of range, no frame: jr ra; li v0, -1
    PSX_RESUME(0xBFC212D8)
    S_BLOCK(ctx, 0x3304, 0x330C) {
        rest(ctx);
        set(ctx, V0, uint32_t(-1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
