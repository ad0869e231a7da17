// The pad exchange (one controller port read into its receive buffer, the caller's output bytes
// sent alongside), its port failure exit and the SIO0 reset.
#include "sio_blocks.h"

namespace sio {

namespace {

// Receive buffer: status, identification, data bytes.
constexpr uint32_t BUF_FAILED = 0xFF;
constexpr uint32_t CMD_SELECT = 0x01, CMD_READ = 0x42, REPLY_READY = 0x5A;
// I_STAT reads of one acknowledge wait (not 80).
constexpr uint32_t ACK_READS = 0x52;
constexpr uint32_t DELAY_DRAIN = 40, DELAY_FIRST = 20, DELAY_REPLY = 40, DELAY_ID = 25, DELAY_THIRD = 20,
                   DELAY_DATA = 10, DELAY_PULSE = 10, DELAY_RESET = 10;
constexpr uint32_t HALFWORDS_IF_ZERO = 16;
// Entries of the exchange's routines: the data start (the third byte's wait goes on there), the
// head of a data byte, the acknowledge wait before the next byte, the wait itself, its
// continuation through t9 and the failure exit.
constexpr uint32_t DATA_START = 0x3C4C, DATA_BYTE_HEAD = 0x3C5C, NEXT_BYTE_WAIT = 0x3D9C, ACK_WAIT = 0x3DA4,
                   ACK_CONTINUE = 0x3DD8, EXCHANGE_FAILURE = 0x3DE8;

// The exchange's frame: s0-s7 at 24-52, fp 56, ra 60.
constexpr int16_t X_FRAME = 64, X_S0 = 24, X_FP = 56, X_RA = 60;
constexpr int16_t SMALL_FRAME = 24, SMALL_S0 = 16, SMALL_RA = 20;

constexpr uint32_t SAVED[] = {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA};

bool save_all(CPUState* ctx)
{
    for (uint32_t i = 0; i < 10; ++i)
        if (!sw_(ctx, SAVED[i], SP, int16_t(X_S0 + 4 * i)))
            return false;
    return true;
}

bool restore_all(CPUState* ctx)
{
    for (uint32_t i = 10; i-- > 0;)
        if (!lw_(ctx, SAVED[i], SP, int16_t(X_S0 + 4 * i)))
            return false;
    return true;
}

// One saved register back from the exchange's frame.
bool restore_one(CPUState* ctx, uint32_t r)
{
    for (uint32_t i = 0; i < 10; ++i)
        if (SAVED[i] == r)
            return lw_(ctx, r, SP, int16_t(X_S0 + 4 * i));
    return false;
}

// The byte acknowledge through s7 = 0x1F800000.
bool ack(CPUState* ctx) { return byte_ack(ctx, S7, T0, T1); }

// lhu t1, STAT(s7); nop; andi t1, t1, bit: true when set.
bool status_bit(CPUState* ctx, uint32_t bit, bool* set_now)
{
    if (!lhu_(ctx, T1, S7, SIO_STAT))
        return false;
    steps(ctx, 2);
    set(ctx, T1, reg(ctx, T1) & bit);
    *set_now = reg(ctx, T1) != 0;
    return true;
}

// Acknowledge wait set-up: li t3, 82; t9 = where to go on once acknowledged.
void ack_wait_setup(CPUState* ctx, uint32_t continue_ram)
{
    set(ctx, T3, ACK_READS);
    set(ctx, T9, 0x80000000u | continue_ram);
}

} // namespace

// Port failure (a0 = p): buffer status 0xFF; CTRL 0, after a select pulse when 0xAEF0 is set.
//@psx routine sio::port_failure 0x3748:0x78
//@psx bios 0x00003748 sio::port_failure
//@psx cont sio::port_failure 0x3748 0x3778
//@psx cont sio::port_failure 0x3748 0x3784
//@psx cont sio::port_failure 0x3748 0x3788
//@psx cont sio::port_failure 0x3748 0x3798
//@psx cont sio::port_failure 0x3748 0x37B0
void port_failure(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3748)
    S_BLOCK(ctx, 0x3748, 0x3778) {
        steps(ctx, 3);
        set(ctx, T4, HI_BASE);
        set(ctx, T1, HI_BASE + (reg(ctx, A0) << 2));
        if (!lw_(ctx, T6, T1, lo(PAD_RECEIVE)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, BUF_FAILED);
        sb_(ctx, T2, T6, 0);
        if (!lw_(ctx, T3, T4, lo(FAILURE_PULSE)))
            PSX_LEAVE();
        rest(ctx); // sll t5, a0, 13; ori t5, t5, 2; lui v1, 0x1F80; beqz t3, 0x37B0; nop
        set(ctx, T5, (reg(ctx, A0) << 13) | CTRL_SELECT);
        set(ctx, V1, IO_BASE);
        S_BRANCH(ctx, reg(ctx, T3) == 0, 0x37B0, 0xBFC21784, 0x3778, 0xBFC2174C);
    }
    // The pulse: addiu sp, sp, -24; sw ra, 20(sp); sh t5, CTRL(v1)
    PSX_RESUME(0xBFC2174C)
    S_BLOCK(ctx, 0x3778, 0x3784) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SMALL_FRAME);
        if (!sw_(ctx, RA, SP, SMALL_RA) || !sh_(ctx, T5, V1, SIO_CTRL))
            PSX_LEAVE();
        S_GOTO(ctx, 0x3784, 0xBFC21758);
    }
    PSX_RESUME(0xBFC21758)
    S_BLOCK(ctx, 0x3784, 0x3788) {
        rest(ctx);
        S_GOTO(ctx, 0x3788, 0xBFC2175C);
    }
    PSX_RESUME(0xBFC2175C)
    S_BLOCK(ctx, 0x3788, 0x3798) {
        rest(ctx);
        set(ctx, A0, DELAY_PULSE);
        PSX_CALL(ctx, DELAY, ret(0x3798));
    }
    PSX_RESUME(0xBFC2176C)
    S_BLOCK(ctx, 0x3798, 0x37B0) {
        steps(ctx, 1);
        set(ctx, V1, IO_BASE);
        if (!sh_(ctx, ZERO, V1, SIO_CTRL) || !lw_(ctx, RA, SP, SMALL_RA))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + SMALL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    // No pulse: sh zero, CTRL(v1); jr ra; nop
    PSX_RESUME(0xBFC21784)
    S_BLOCK(ctx, 0x37B0, 0x37C0) {
        if (!sh_(ctx, ZERO, V1, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// SIO0 reset: control 0x40, baud 0x88, mode 0x0D, control 0; then select pulses on both ports
// with delays of 10, control 0 and the new-card bypass cleared.
//@psx routine sio::sio_reset 0x37C0:0x50
//@psx bios 0x000037C0 sio::sio_reset
//@psx cont sio::sio_reset 0x37C0 0x37F8
//@psx cont sio::sio_reset 0x37C0 0x3808
void sio_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x37C0)
    S_BLOCK(ctx, 0x37C0, 0x37F8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - SMALL_FRAME);
        if (!sw_(ctx, S0, SP, SMALL_S0) || !sw_(ctx, RA, SP, SMALL_RA))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, S0, IO_BASE);
        set(ctx, T0, CTRL_RESET);
        if (!sh_(ctx, T0, S0, SIO_CTRL))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, BAUD_RESET);
        if (!sh_(ctx, T1, S0, SIO_BAUD))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, MODE_RESET);
        if (!sh_(ctx, T2, S0, SIO_MODE) || !sh_(ctx, ZERO, S0, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, DELAY_RESET);
        PSX_CALL(ctx, DELAY, ret(0x37F8));
    }
    PSX_RESUME(0xBFC217CC)
    S_BLOCK(ctx, 0x37F8, 0x3808) {
        steps(ctx, 1);
        set(ctx, T0, CTRL_SELECT);
        if (!sh_(ctx, T0, S0, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, A0, DELAY_RESET);
        PSX_CALL(ctx, DELAY, ret(0x3808));
    }
    // ori t0, zero, 0x2002; sh t0, CTRL(s0)
    PSX_RESUME(0xBFC217DC)
    S_BLOCK(ctx, 0x3808, 0x3810) {
        steps(ctx, 1);
        set(ctx, T0, CTRL_PORT2 | CTRL_SELECT);
        if (!sh_(ctx, T0, S0, SIO_CTRL))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3810);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sio::sio_reset_end 0x3810:0x24
//@psx bios 0x00003810 sio::sio_reset_end
//@psx cont sio::sio_reset_end 0x3810 0x3818
void sio_reset_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3810)
    S_BLOCK(ctx, 0x3810, 0x3818) {
        rest(ctx);
        set(ctx, A0, DELAY_RESET);
        PSX_CALL(ctx, DELAY, ret(0x3818));
    }
    PSX_RESUME(0xBFC217EC)
    S_BLOCK(ctx, 0x3818, 0x3834) {
        if (!sh_(ctx, ZERO, S0, SIO_CTRL) || !sw_(ctx, ZERO, ZERO, W_NEW_CARD_BYPASS) ||
            !lw_(ctx, RA, SP, SMALL_RA) || !lw_(ctx, S0, SP, SMALL_S0))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + SMALL_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pad exchange (a0 = p): the first two command bytes and the third one sent; the rest of the
// guest function is the routines from 0x3C00 on below, entered by running on, by jumps and by
// the acknowledge wait's jr t9.
// s0 = p, s1 = receive buffer, s2 = the port-select bit, s3 = output
// buffer, s4 = output mask, s5 = data bytes (2n), s6 = k, s7 = 0x1F800000, fp = 0xBF800000;
// the acknowledge waits continue at t9.
//@psx routine sio::pad_exchange 0x3A4C:0x1B4
//@psx bios 0x00003A4C sio::pad_exchange
//@psx cont sio::pad_exchange 0x3A4C 0x3AC4
//@psx cont sio::pad_exchange 0x3A4C 0x3AD4
//@psx cont sio::pad_exchange 0x3A4C 0x3AE8
//@psx cont sio::pad_exchange 0x3A4C 0x3AF0
//@psx cont sio::pad_exchange 0x3A4C 0x3B04
//@psx cont sio::pad_exchange 0x3A4C 0x3B1C
//@psx cont sio::pad_exchange 0x3A4C 0x3B38
//@psx cont sio::pad_exchange 0x3A4C 0x3B4C
//@psx cont sio::pad_exchange 0x3A4C 0x3B5C
//@psx cont sio::pad_exchange 0x3A4C 0x3B60
//@psx cont sio::pad_exchange 0x3A4C 0x3B74
//@psx cont sio::pad_exchange 0x3A4C 0x3B8C
//@psx cont sio::pad_exchange 0x3A4C 0x3BA4
//@psx cont sio::pad_exchange 0x3A4C 0x3BB8
//@psx cont sio::pad_exchange 0x3A4C 0x3BD0
//@psx cont sio::pad_exchange 0x3A4C 0x3BD4
//@psx cont sio::pad_exchange 0x3A4C 0x3BD8
//@psx cont sio::pad_exchange 0x3A4C 0x3BEC
void pad_exchange(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3A4C)
    S_BLOCK(ctx, 0x3A4C, 0x3AC4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - X_FRAME);
        if (!save_all(ctx))
            PSX_LEAVE();
        steps(ctx, 4); // move s0, a0; sll t0, a0, 2; lui t1, 1; addu t1, t1, t0
        set(ctx, S0, reg(ctx, A0));
        set(ctx, T1, HI_BASE + (reg(ctx, A0) << 2));
        if (!lw_(ctx, S1, T1, lo(PAD_RECEIVE)))
            PSX_LEAVE();
        steps(ctx, 3); // sll s2, a0, 13; andi s2, s2, 0xFFFF; li t2, 0xFF
        set(ctx, S2, (reg(ctx, A0) << 13) & 0xFFFF);
        set(ctx, T2, BUF_FAILED);
        sb_(ctx, T2, S1, 0);
        steps(ctx, 2); // lui s7, 0x1F80; ori t3, s2, 2
        set(ctx, S7, IO_BASE);
        set(ctx, T3, reg(ctx, S2) | CTRL_SELECT);
        if (!sh_(ctx, T3, S7, SIO_CTRL) || !lw_(ctx, S3, T1, lo(PAD_OUTPUT)))
            PSX_LEAVE();
        rest(ctx); // lui fp, 0xBF80; move s4, zero; beqz s3, 0x3AD4; nop
        set(ctx, FP, IO_UNCACHED);
        set(ctx, S4, 0);
        S_BRANCH(ctx, reg(ctx, S3) == 0, 0x3AD4, 0xBFC21AA8, 0x3AC4, 0xBFC21A98);
    }
    // mask = -(out[0] != 0): lbu t4, 0(s3); nop; sltu t4, zero, t4; subu s4, zero, t4
    PSX_RESUME(0xBFC21A98)
    S_BLOCK(ctx, 0x3AC4, 0x3AD4) {
        lbu_(ctx, T4, S3, 0);
        rest(ctx);
        set(ctx, S4, reg(ctx, T4) != 0 ? 0xFFFFFFFFu : 0);
        S_GOTO(ctx, 0x3AD4, 0xBFC21AA8);
    }
    // The receiver drained, delay 40.
    PSX_RESUME(0xBFC21AA8)
    S_BLOCK(ctx, 0x3AD4, 0x3AE8) {
        lbu_(ctx, ZERO, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_DRAIN);
        PSX_CALL(ctx, DELAY, ret(0x3AE8));
    }
    PSX_RESUME(0xBFC21ABC)
    S_BLOCK(ctx, 0x3AE8, 0x3AF0) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, S2) | CTRL_CARD_START);
        if (!sh_(ctx, T0, S7, SIO_CTRL))
            PSX_LEAVE();
        S_GOTO(ctx, 0x3AF0, 0xBFC21AC4);
    }
    // The transmitter ready.
    PSX_RESUME(0xBFC21AC4)
    S_BLOCK(ctx, 0x3AF0, 0x3B04) {
        bool ready;
        if (!status_bit(ctx, STAT_TX_READY, &ready))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !ready, 0x3AF0, 0xBFC21AC4, 0x3B04, 0xBFC21AD8);
    }
    // The first command byte.
    PSX_RESUME(0xBFC21AD8)
    S_BLOCK(ctx, 0x3B04, 0x3B1C) {
        if (!sw_(ctx, S2, ZERO, W_PORT_SELECT))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, CMD_SELECT);
        sb_(ctx, T2, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_FIRST);
        PSX_CALL(ctx, DELAY, ret(0x3B1C));
    }
    PSX_RESUME(0xBFC21AF0)
    S_BLOCK(ctx, 0x3B1C, 0x3B38) {
        if (!ack(ctx))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3B38, 0xBFC21B0C);
    }
    PSX_RESUME(0xBFC21B0C)
    S_BLOCK(ctx, 0x3B38, 0x3B4C) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !received, 0x3B38, 0xBFC21B0C, 0x3B4C, 0xBFC21B20);
    }
    PSX_RESUME(0xBFC21B20)
    S_BLOCK(ctx, 0x3B4C, 0x3B5C) {
        lbu_(ctx, ZERO, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_REPLY);
        PSX_CALL(ctx, DELAY, ret(0x3B5C));
    }
    PSX_RESUME(0xBFC21B30)
    S_BLOCK(ctx, 0x3B5C, 0x3B60) {
        rest(ctx);
        set(ctx, T3, ACK_READS);
        S_GOTO(ctx, 0x3B60, 0xBFC21B34);
    }
    // lui t9, 0x8000; ori t9, t9, 0x3B74; j (the wait); nop
    PSX_RESUME(0xBFC21B34)
    S_BLOCK(ctx, 0x3B60, 0x3B74) {
        rest(ctx);
        set(ctx, T9, ret(0x3B74));
        PSX_JUMP(ctx, ret(ACK_WAIT));
    }
    // The second command byte; its reply is the identification byte.
    PSX_RESUME(0xBFC21B48)
    S_BLOCK(ctx, 0x3B74, 0x3B8C) {
        steps(ctx, 1);
        set(ctx, T2, CMD_READ);
        sb_(ctx, T2, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_ID);
        PSX_CALL(ctx, DELAY, ret(0x3B8C));
    }
    PSX_RESUME(0xBFC21B60)
    S_BLOCK(ctx, 0x3B8C, 0x3BA4) {
        if (!ack(ctx))
            PSX_LEAVE();
        S_GOTO(ctx, 0x3BA4, 0xBFC21B78);
    }
    PSX_RESUME(0xBFC21B78)
    S_BLOCK(ctx, 0x3BA4, 0x3BB8) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !received, 0x3BA4, 0xBFC21B78, 0x3BB8, 0xBFC21B8C);
    }
    // buf[1] = id; n = id & 0x0F, 16 for 0.
    PSX_RESUME(0xBFC21B8C)
    S_BLOCK(ctx, 0x3BB8, 0x3BD0) {
        lbu_(ctx, T5, S7, SIO_DATA);
        sb_(ctx, T5, S1, 1);
        steps(ctx, 4); // andi s5, t5, 0xF; sltiu t6, s5, 1; sll t6, t6, 4; or s5, s5, t6
        set(ctx, S5, reg(ctx, T5) & 0x0F);
        set(ctx, S5, reg(ctx, S5) == 0 ? HALFWORDS_IF_ZERO : reg(ctx, S5));
        S_GOTO(ctx, 0x3BD0, 0xBFC21BA4);
    }
    // sll s5, s5, 1: the data bytes
    PSX_RESUME(0xBFC21BA4)
    S_BLOCK(ctx, 0x3BD0, 0x3BD4) {
        rest(ctx);
        set(ctx, S5, reg(ctx, S5) << 1);
        S_GOTO(ctx, 0x3BD4, 0xBFC21BA8);
    }
    PSX_RESUME(0xBFC21BA8)
    S_BLOCK(ctx, 0x3BD4, 0x3BD8) {
        rest(ctx);
        set(ctx, T3, ACK_READS);
        S_GOTO(ctx, 0x3BD8, 0xBFC21BAC);
    }
    PSX_RESUME(0xBFC21BAC)
    S_BLOCK(ctx, 0x3BD8, 0x3BEC) {
        rest(ctx);
        set(ctx, T9, ret(0x3BEC));
        PSX_JUMP(ctx, ret(ACK_WAIT));
    }
    // The third command byte: sb zero, DATA(s7); jal delay; li a0, 20
    PSX_RESUME(0xBFC21BC0)
    S_BLOCK(ctx, 0x3BEC, 0x3C00) {
        sb_(ctx, ZERO, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_THIRD);
        PSX_CALL(ctx, DELAY, ret(0x3C00));
    }
    PSX_ROUTINE_END(ctx)
}

// The third byte's acknowledge, split at its entries: lhu t0, CTRL(s7); ori t0, t0, 0x10
//@psx routine sio::pad_third_ack 0x3C00:0x8
//@psx bios 0x00003C00 sio::pad_third_ack
void pad_third_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C00)
    S_BLOCK(ctx, 0x3C00, 0x3C08) {
        if (!lhu_(ctx, T0, S7, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T0, reg(ctx, T0) | CTRL_ACK);
        S_RUN_ON(ctx, 0x3C08);
    }
    PSX_ROUTINE_END(ctx)
}

// sh t0, CTRL(s7); lui t1, 0xBF80
//@psx routine sio::pad_third_ack_store 0x3C08:0x8
//@psx bios 0x00003C08 sio::pad_third_ack_store
void pad_third_ack_store(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C08)
    S_BLOCK(ctx, 0x3C08, 0x3C10) {
        if (!sh_(ctx, T0, S7, SIO_CTRL))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T1, IO_UNCACHED);
        S_RUN_ON(ctx, 0x3C10);
    }
    PSX_ROUTINE_END(ctx)
}

// addiu t0, zero, -0x81; sw t0, I_STAT(t1)
//@psx routine sio::pad_third_ack_clear 0x3C10:0x8
//@psx bios 0x00003C10 sio::pad_third_ack_clear
void pad_third_ack_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C10)
    S_BLOCK(ctx, 0x3C10, 0x3C18) {
        steps(ctx, 1);
        set(ctx, T0, IRQ_SIO_CLEAR);
        if (!sw_(ctx, T0, T1, I_STAT))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3C18);
    }
    PSX_ROUTINE_END(ctx)
}

// The third reply awaited: lhu t1, STAT(s7); nop; andi t1, t1, 2; beqz t1, 0x3C18; nop
//@psx routine sio::pad_third_poll 0x3C18:0x10
//@psx bios 0x00003C18 sio::pad_third_poll
void pad_third_poll(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C18)
    S_BLOCK(ctx, 0x3C18, 0x3C2C) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, received ? ret(0x3C2C) : ret(0x3C18));
    }
    PSX_ROUTINE_END(ctx)
}

// The poll's delay slot, then the third reply read: lbu t5, DATA(s7)
//@psx routine sio::pad_third_read 0x3C28:0x8
//@psx bios 0x00003C28 sio::pad_third_read
//@psx cont sio::pad_third_read 0x3C28 0x3C2C
void pad_third_read(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C28)
    S_BLOCK(ctx, 0x3C28, 0x3C2C) {
        rest(ctx);
        S_GOTO(ctx, 0x3C2C, 0xBFC21C00);
    }
    PSX_RESUME(0xBFC21C00)
    S_BLOCK(ctx, 0x3C2C, 0x3C30) {
        lbu_(ctx, T5, S7, SIO_DATA);
        S_RUN_ON(ctx, 0x3C30);
    }
    PSX_ROUTINE_END(ctx)
}

// A third reply other than 0x5A fails without an acknowledge wait:
// li t6, 0x5A; bne t5, t6, failure; nop
//@psx routine sio::pad_third_check 0x3C30:0x8
//@psx bios 0x00003C30 sio::pad_third_check
void pad_third_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C30)
    S_BLOCK(ctx, 0x3C30, 0x3C3C) {
        rest(ctx);
        set(ctx, T6, REPLY_READY);
        PSX_JUMP(ctx, reg(ctx, T5) != reg(ctx, T6) ? ret(EXCHANGE_FAILURE) : ret(0x3C3C));
    }
    PSX_ROUTINE_END(ctx)
}

// The check's delay slot, then li t3, 82
//@psx routine sio::pad_third_wait_count 0x3C38:0x8
//@psx bios 0x00003C38 sio::pad_third_wait_count
//@psx cont sio::pad_third_wait_count 0x3C38 0x3C3C
void pad_third_wait_count(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C38)
    S_BLOCK(ctx, 0x3C38, 0x3C3C) {
        rest(ctx);
        S_GOTO(ctx, 0x3C3C, 0xBFC21C10);
    }
    PSX_RESUME(0xBFC21C10)
    S_BLOCK(ctx, 0x3C3C, 0x3C40) {
        rest(ctx);
        set(ctx, T3, ACK_READS);
        S_RUN_ON(ctx, 0x3C40);
    }
    PSX_ROUTINE_END(ctx)
}

// lui t9, 0x8000; j (the wait); ori t9, t9, 0x3C4C (the delay slot, 0x3C48)
//@psx routine sio::pad_third_wait 0x3C40:0x8
//@psx bios 0x00003C40 sio::pad_third_wait
void pad_third_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C40)
    S_BLOCK(ctx, 0x3C40, 0x3C4C) {
        rest(ctx);
        set(ctx, T9, ret(DATA_START));
        PSX_JUMP(ctx, ret(ACK_WAIT));
    }
    PSX_ROUTINE_END(ctx)
}

// The jump's delay slot entered on its own: ori t9, t9, 0x3C4C, running on.
//@psx routine sio::pad_third_wait_target 0x3C48:0x4
//@psx bios 0x00003C48 sio::pad_third_wait_target
void pad_third_wait_target(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C48)
    S_BLOCK(ctx, 0x3C48, 0x3C4C) {
        rest(ctx);
        set(ctx, T9, (reg(ctx, T9) & 0xFFFF0000u) | DATA_START);
        S_RUN_ON(ctx, 0x3C4C);
    }
    PSX_ROUTINE_END(ctx)
}

// The data bytes start: k = 0 (move s6, zero and the loop's set-up); 0x3C5C is the head of
// every data byte (lui t0, 1 for the output mode word).
//@psx routine sio::pad_data_start 0x3C4C:0x14
//@psx bios 0x00003C4C sio::pad_data_start
//@psx cont sio::pad_data_start 0x3C4C 0x3C5C
void pad_data_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C4C)
    S_BLOCK(ctx, 0x3C4C, 0x3C5C) {
        rest(ctx);
        set(ctx, S6, 0);
        S_GOTO(ctx, 0x3C5C, 0xBFC21C30);
    }
    PSX_RESUME(0xBFC21C30)
    S_BLOCK(ctx, 0x3C5C, 0x3C60) {
        rest(ctx);
        set(ctx, T0, HI_BASE);
        S_RUN_ON(ctx, 0x3C60);
    }
    PSX_ROUTINE_END(ctx)
}

// Data byte k: the output mode word read anew, out[k + 1], the parity of k.
// lw t1, -0x5114(t0); addu t2, s3, s6; lbu t3, 1(t2); andi t6, s6, 1
//@psx routine sio::pad_data_output 0x3C60:0x10
//@psx bios 0x00003C60 sio::pad_data_output
void pad_data_output(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C60)
    S_BLOCK(ctx, 0x3C60, 0x3C70) {
        if (!lw_(ctx, T1, T0, lo(PAD_OUTPUT_MODE)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, S3) + reg(ctx, S6));
        lbu_(ctx, T3, T2, 1);
        rest(ctx);
        set(ctx, T6, reg(ctx, S6) & 1);
        S_RUN_ON(ctx, 0x3C70);
    }
    PSX_ROUTINE_END(ctx)
}

// The data bytes: even k sent at 0x3C80 and read with the early-acknowledge check, odd k sent at
// 0x3D10; both replies stored at 0x3D48; success at 0x3D58.
//@psx routine sio::pad_data_bytes 0x3C70:0x12C
//@psx bios 0x00003C70 sio::pad_data_bytes
//@psx cont sio::pad_data_bytes 0x3C70 0x3C74
//@psx cont sio::pad_data_bytes 0x3C70 0x3C80
//@psx cont sio::pad_data_bytes 0x3C70 0x3C94
//@psx cont sio::pad_data_bytes 0x3C70 0x3CB4
//@psx cont sio::pad_data_bytes 0x3C70 0x3CC8
//@psx cont sio::pad_data_bytes 0x3C70 0x3CD8
//@psx cont sio::pad_data_bytes 0x3C70 0x3CEC
//@psx cont sio::pad_data_bytes 0x3C70 0x3D00
//@psx cont sio::pad_data_bytes 0x3C70 0x3D10
//@psx cont sio::pad_data_bytes 0x3C70 0x3D1C
//@psx cont sio::pad_data_bytes 0x3C70 0x3D34
//@psx cont sio::pad_data_bytes 0x3C70 0x3D48
//@psx cont sio::pad_data_bytes 0x3C70 0x3D58
void pad_data_bytes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3C70)
    // and t5, t3, s4: the byte as it is
    S_BLOCK(ctx, 0x3C70, 0x3C74) {
        rest(ctx);
        set(ctx, T5, reg(ctx, T3) & reg(ctx, S4));
        S_GOTO(ctx, 0x3C74, 0xBFC21C48);
    }
    // Output mode 0: sltu t5, zero, t3; and t5, t5, s4 (bnez t1 skips them)
    PSX_RESUME(0xBFC21C48)
    S_BLOCK(ctx, 0x3C74, 0x3C80) {
        rest(ctx);
        if (reg(ctx, T1) == 0)
            set(ctx, T5, (reg(ctx, T3) != 0 ? 1u : 0u) & reg(ctx, S4));
        S_GOTO(ctx, 0x3C80, 0xBFC21C54);
    }
    // bnez t6, 0x3D00; then even k: sb t5, DATA(s7); jal delay; li a0, 10
    PSX_RESUME(0xBFC21C54)
    S_BLOCK(ctx, 0x3C80, 0x3C94) {
        if (reg(ctx, T6) != 0) {
            rest(ctx);
            S_GOTO(ctx, 0x3D00, 0xBFC21CD4);
        }
        steps(ctx, 2);
        sb_(ctx, T5, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_DATA);
        PSX_CALL(ctx, DELAY, ret(0x3C94));
    }
    PSX_RESUME(0xBFC21C68)
    S_BLOCK(ctx, 0x3C94, 0x3CB4) {
        if (!ack(ctx))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3CB4, 0xBFC21C88);
    }
    // Even k: a poll that finds no byte also looks for an early acknowledge.
    PSX_RESUME(0xBFC21C88)
    S_BLOCK(ctx, 0x3CB4, 0x3CC8) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, received, 0x3D48, 0xBFC21D1C, 0x3CC8, 0xBFC21C9C);
    }
    PSX_RESUME(0xBFC21C9C)
    S_BLOCK(ctx, 0x3CC8, 0x3CD8) {
        if (!lw_(ctx, T4, FP, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T4, reg(ctx, T4) & IRQ_SIO);
        S_BRANCH(ctx, reg(ctx, T4) == 0, 0x3CB4, 0xBFC21C88, 0x3CD8, 0xBFC21CAC);
    }
    // Acknowledged before the byte: wait for it, then fail.
    PSX_RESUME(0xBFC21CAC)
    S_BLOCK(ctx, 0x3CD8, 0x3CEC) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !received, 0x3CD8, 0xBFC21CAC, 0x3CEC, 0xBFC21CC0);
    }
    PSX_RESUME(0xBFC21CC0)
    S_BLOCK(ctx, 0x3CEC, 0x3D00) {
        rest(ctx);
        PSX_JUMP(ctx, ret(EXCHANGE_FAILURE));
    }
    // Odd k.
    PSX_RESUME(0xBFC21CD4)
    S_BLOCK(ctx, 0x3D00, 0x3D10) {
        rest(ctx);
        S_GOTO(ctx, 0x3D10, 0xBFC21CE4);
    }
    // sb t5, DATA(s7); jal delay; li a0, 10
    PSX_RESUME(0xBFC21CE4)
    S_BLOCK(ctx, 0x3D10, 0x3D1C) {
        sb_(ctx, T5, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_DATA);
        PSX_CALL(ctx, DELAY, ret(0x3D1C));
    }
    PSX_RESUME(0xBFC21CF0)
    S_BLOCK(ctx, 0x3D1C, 0x3D34) {
        if (!ack(ctx))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3D34, 0xBFC21D08);
    }
    // Odd k: poll for the byte only.
    PSX_RESUME(0xBFC21D08)
    S_BLOCK(ctx, 0x3D34, 0x3D48) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !received, 0x3D34, 0xBFC21D08, 0x3D48, 0xBFC21D1C);
    }
    // buf[2 + k] = the reply; k + 1; the acknowledge wait unless that was the last byte.
    // lbu t5, DATA(s7); addu t7, s1, s6; sb t5, 2(t7); addiu s6, s6, 1 (slt t8, s6, s5 and
    // bnez t8 with it)
    PSX_RESUME(0xBFC21D1C)
    S_BLOCK(ctx, 0x3D48, 0x3D58) {
        lbu_(ctx, T5, S7, SIO_DATA);
        steps(ctx, 1);
        set(ctx, T7, reg(ctx, S1) + reg(ctx, S6));
        sb_(ctx, T5, T7, 2);
        rest(ctx);
        set(ctx, S6, reg(ctx, S6) + 1);
        set(ctx, T8, int32_t(reg(ctx, S6)) < int32_t(reg(ctx, S5)) ? 1 : 0);
        if (reg(ctx, T8) != 0)
            PSX_JUMP(ctx, ret(NEXT_BYTE_WAIT));
        S_GOTO(ctx, 0x3D58, 0xBFC21D2C);
    }
    // Success: buf[0] = 0, CTRL = 0.
    PSX_RESUME(0xBFC21D2C)
    S_BLOCK(ctx, 0x3D58, 0x3D9C) {
        sb_(ctx, ZERO, S1, 0);
        if (!sh_(ctx, ZERO, S7, SIO_CTRL) || !restore_all(ctx))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + X_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The acknowledge wait before the next data byte (li t3, 82; t9 = the data byte head), then the
// wait itself at 0x3DA4: up to 82 reads of I_STAT for bit 7, then on at t9 (0x3DD8), or the
// failure. lw t4, I_STAT(fp); nop; andi t4, t4, 0x80; addiu t3, t3, -1; bnez t4, 0x3DD8; nop;
// bnez t3, 0x3DA4; nop
//@psx routine sio::pad_ack_wait 0x3D9C:0x3C
//@psx bios 0x00003D9C sio::pad_ack_wait
//@psx cont sio::pad_ack_wait 0x3D9C 0x3DA4
void pad_ack_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3D9C)
    S_BLOCK(ctx, 0x3D9C, 0x3DA4) {
        rest(ctx);
        ack_wait_setup(ctx, DATA_BYTE_HEAD);
        S_GOTO(ctx, 0x3DA4, 0xBFC21D78);
    }
    PSX_RESUME(0xBFC21D78)
    S_BLOCK(ctx, 0x3DA4, 0x3DC0) {
        if (!lw_(ctx, T4, FP, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T4, reg(ctx, T4) & IRQ_SIO);
        set(ctx, T3, reg(ctx, T3) - 1);
        if (reg(ctx, T4) != 0)
            PSX_JUMP(ctx, ret(ACK_CONTINUE));
        if (reg(ctx, T3) != 0)
            S_GOTO(ctx, 0x3DA4, 0xBFC21D78);
        PSX_JUMP(ctx, ret(EXCHANGE_FAILURE));
    }
    PSX_ROUTINE_END(ctx)
}

// Acknowledged: jr t9; nop (every continuation is a row of the exchange).
//@psx routine sio::pad_ack_continue 0x3DD8:0x10
//@psx bios 0x00003DD8 sio::pad_ack_continue
//@psx cont sio::pad_ack_continue 0x3DD8 0x3DE0
void pad_ack_continue(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3DD8)
    S_BLOCK(ctx, 0x3DD8, 0x3DE0) {
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, T9));
    }
    // Past the jump: nop; nop, running on into the failure.
    PSX_RESUME(0xBFC21DB4)
    S_BLOCK(ctx, 0x3DE0, 0x3DE8) {
        rest(ctx);
        S_RUN_ON(ctx, 0x3DE8);
    }
    PSX_ROUTINE_END(ctx)
}

// Failure: a0 = p, the registers restored (ra first, s0 last), the frame released, on to the
// port failure (which returns to the exchange's caller). The loads are spread over the
// resume points with the moves and nops between them.
//@psx routine sio::pad_failure_restore 0x3DE8:0x64
//@psx bios 0x00003DE8 sio::pad_failure_restore
//@psx cont sio::pad_failure_restore 0x3DE8 0x3DF0
//@psx cont sio::pad_failure_restore 0x3DE8 0x3DF8
//@psx cont sio::pad_failure_restore 0x3DE8 0x3E00
//@psx cont sio::pad_failure_restore 0x3DE8 0x3E08
//@psx cont sio::pad_failure_restore 0x3DE8 0x3E14
//@psx cont sio::pad_failure_restore 0x3DE8 0x3E28
//@psx cont sio::pad_failure_restore 0x3DE8 0x3E2C
//@psx cont sio::pad_failure_restore 0x3DE8 0x3E40
//@psx cont sio::pad_failure_restore 0x3DE8 0x3E48
void pad_failure_restore(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3DE8)
    S_BLOCK(ctx, 0x3DE8, 0x3DF0) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S0));
        if (!lw_(ctx, RA, SP, X_RA))
            PSX_LEAVE();
        S_GOTO(ctx, 0x3DF0, 0xBFC21DC4);
    }
    PSX_RESUME(0xBFC21DC4)
    S_BLOCK(ctx, 0x3DF0, 0x3DF8) {
        if (!lw_(ctx, FP, SP, X_FP))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3DF8, 0xBFC21DCC);
    }
    PSX_RESUME(0xBFC21DCC)
    S_BLOCK(ctx, 0x3DF8, 0x3E00) {
        if (!restore_one(ctx, S7))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3E00, 0xBFC21DD4);
    }
    PSX_RESUME(0xBFC21DD4)
    S_BLOCK(ctx, 0x3E00, 0x3E08) {
        if (!restore_one(ctx, S6))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3E08, 0xBFC21DDC);
    }
    PSX_RESUME(0xBFC21DDC)
    S_BLOCK(ctx, 0x3E08, 0x3E14) {
        if (!restore_one(ctx, S5))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3E14, 0xBFC21DE8);
    }
    PSX_RESUME(0xBFC21DE8)
    S_BLOCK(ctx, 0x3E14, 0x3E28) {
        if (!restore_one(ctx, S4))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3E28, 0xBFC21DFC);
    }
    PSX_RESUME(0xBFC21DFC)
    S_BLOCK(ctx, 0x3E28, 0x3E2C) {
        if (!restore_one(ctx, S3))
            PSX_LEAVE();
        S_GOTO(ctx, 0x3E2C, 0xBFC21E00);
    }
    PSX_RESUME(0xBFC21E00)
    S_BLOCK(ctx, 0x3E2C, 0x3E40) {
        if (!restore_one(ctx, S2))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3E40, 0xBFC21E14);
    }
    PSX_RESUME(0xBFC21E14)
    S_BLOCK(ctx, 0x3E40, 0x3E48) {
        if (!restore_one(ctx, S1))
            PSX_LEAVE();
        rest(ctx);
        S_GOTO(ctx, 0x3E48, 0xBFC21E1C);
    }
    PSX_RESUME(0xBFC21E1C)
    S_BLOCK(ctx, 0x3E48, 0x3E4C) {
        if (!restore_one(ctx, S0))
            PSX_LEAVE();
        S_RUN_ON(ctx, 0x3E4C);
    }
    PSX_ROUTINE_END(ctx)
}

// The failure's end: the frame released, j 0x3748; nop.
//@psx routine sio::pad_failure_exit 0x3E4C:0x20
//@psx bios 0x00003E4C sio::pad_failure_exit
//@psx cont sio::pad_failure_exit 0x3E4C 0x3E50
//@psx cont sio::pad_failure_exit 0x3E4C 0x3E58
//@psx cont sio::pad_failure_exit 0x3E4C 0x3E60
void pad_failure_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x3E4C)
    S_BLOCK(ctx, 0x3E4C, 0x3E50) {
        rest(ctx);
        S_GOTO(ctx, 0x3E50, 0xBFC21E24);
    }
    PSX_RESUME(0xBFC21E24)
    S_BLOCK(ctx, 0x3E50, 0x3E58) {
        rest(ctx);
        S_GOTO(ctx, 0x3E58, 0xBFC21E2C);
    }
    PSX_RESUME(0xBFC21E2C)
    S_BLOCK(ctx, 0x3E58, 0x3E60) {
        rest(ctx);
        S_GOTO(ctx, 0x3E60, 0xBFC21E34);
    }
    PSX_RESUME(0xBFC21E34)
    S_BLOCK(ctx, 0x3E60, 0x3E6C) {
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + X_FRAME);
        PSX_JUMP(ctx, PORT_FAILURE);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
