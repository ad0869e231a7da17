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

// Pad exchange (a0 = p). Its internal branch targets from 0x3C00 on are labels of this routine
// without rows; rows are its entry, its listed resume points and the delay calls' returns.
// s0 = p, s1 = receive buffer, s2 = the port-select bit, s3 = output
// buffer, s4 = output mask, s5 = data bytes (2n), s6 = k, s7 = 0x1F800000, fp = 0xBF800000;
// the acknowledge waits continue at t9.
//@psx routine sio::pad_exchange 0x3A4C:0x420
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
//@psx cont sio::pad_exchange 0x3A4C 0x3C00
//@psx cont sio::pad_exchange 0x3A4C 0x3C94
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
        S_GOTO(ctx, 0x3D74, 0xBFC21D48);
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
        S_GOTO(ctx, 0x3D74, 0xBFC21D48);
    }
    // The third command byte: sb zero, DATA(s7); jal delay; li a0, 20
    PSX_RESUME(0xBFC21BC0)
    S_BLOCK(ctx, 0x3BEC, 0x3C00) {
        sb_(ctx, ZERO, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_THIRD);
        PSX_CALL(ctx, DELAY, ret(0x3C00));
    }
    PSX_RESUME(0xBFC21BD4)
    S_BLOCK(ctx, 0x3C00, 0x3C18) {
        if (!ack(ctx))
            PSX_LEAVE();
        S_GOTO(ctx, 0x3C18, 0xBFC21BEC);
    }
    PSX_RESUME(0xBFC21BEC)
    S_BLOCK(ctx, 0x3C18, 0x3C2C) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !received, 0x3C18, 0xBFC21BEC, 0x3C2C, 0xBFC21C00);
    }
    // A third reply other than 0x5A fails without an acknowledge wait.
    PSX_RESUME(0xBFC21C00)
    S_BLOCK(ctx, 0x3C2C, 0x3C40) {
        lbu_(ctx, T5, S7, SIO_DATA);
        rest(ctx);
        set(ctx, T6, REPLY_READY);
        S_BRANCH(ctx, reg(ctx, T5) != reg(ctx, T6), 0x3DA0, 0xBFC21D74, 0x3C40, 0xBFC21C14);
    }
    PSX_RESUME(0xBFC21C14)
    S_BLOCK(ctx, 0x3C40, 0x3C50) {
        rest(ctx);
        ack_wait_setup(ctx, 0x3C50);
        S_GOTO(ctx, 0x3D74, 0xBFC21D48);
    }
    // move s6, zero; nop
    PSX_RESUME(0xBFC21C24)
    S_BLOCK(ctx, 0x3C50, 0x3C58) {
        rest(ctx);
        set(ctx, S6, 0);
        S_GOTO(ctx, 0x3C58, 0xBFC21C2C);
    }
    // Data byte k: the output byte, with the output mode word read anew.
    // lui t0, 1; lw t1, -0x5114(t0); addu t2, s3, s6; lbu t3, 1(t2); bnez t1, send; and t5, t3, s4
    PSX_RESUME(0xBFC21C2C)
    S_BLOCK(ctx, 0x3C58, 0x3C70) {
        steps(ctx, 1);
        set(ctx, T0, HI_BASE);
        if (!lw_(ctx, T1, T0, lo(PAD_OUTPUT_MODE)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, S3) + reg(ctx, S6));
        lbu_(ctx, T3, T2, 1);
        rest(ctx);
        set(ctx, T5, reg(ctx, T3) & reg(ctx, S4));
        S_BRANCH(ctx, reg(ctx, T1) != 0, 0x3C78, 0xBFC21C4C, 0x3C70, 0xBFC21C44);
    }
    // sltu t5, zero, t3; and t5, t5, s4
    PSX_RESUME(0xBFC21C44)
    S_BLOCK(ctx, 0x3C70, 0x3C78) {
        rest(ctx);
        set(ctx, T5, (reg(ctx, T3) != 0 ? 1 : 0) & reg(ctx, S4));
        S_GOTO(ctx, 0x3C78, 0xBFC21C4C);
    }
    PSX_RESUME(0xBFC21C4C)
    S_BLOCK(ctx, 0x3C78, 0x3C94) {
        sb_(ctx, T5, S7, SIO_DATA);
        rest(ctx);
        set(ctx, A0, DELAY_DATA);
        PSX_CALL(ctx, DELAY, ret(0x3C94));
    }
    // The acknowledge; odd k only polls for the reply.
    PSX_RESUME(0xBFC21C68)
    S_BLOCK(ctx, 0x3C94, 0x3CB8) {
        if (!ack(ctx))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T6, reg(ctx, S6) & 1);
        S_BRANCH(ctx, reg(ctx, T6) != 0, 0x3CFC, 0xBFC21CD0, 0x3CB8, 0xBFC21C8C);
    }
    // Even k: a poll that finds no byte also looks for an early acknowledge.
    PSX_RESUME(0xBFC21C8C)
    S_BLOCK(ctx, 0x3CB8, 0x3CCC) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, received, 0x3D10, 0xBFC21CE4, 0x3CCC, 0xBFC21CA0);
    }
    PSX_RESUME(0xBFC21CA0)
    S_BLOCK(ctx, 0x3CCC, 0x3CE0) {
        if (!lw_(ctx, T4, FP, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T4, reg(ctx, T4) & IRQ_SIO);
        S_BRANCH(ctx, reg(ctx, T4) == 0, 0x3CB8, 0xBFC21C8C, 0x3CE0, 0xBFC21CB4);
    }
    // Acknowledged before the byte: wait for it, then fail.
    PSX_RESUME(0xBFC21CB4)
    S_BLOCK(ctx, 0x3CE0, 0x3CF4) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !received, 0x3CE0, 0xBFC21CB4, 0x3CF4, 0xBFC21CC8);
    }
    PSX_RESUME(0xBFC21CC8)
    S_BLOCK(ctx, 0x3CF4, 0x3CFC) {
        rest(ctx);
        S_GOTO(ctx, 0x3DA0, 0xBFC21D74);
    }
    PSX_RESUME(0xBFC21CD0)
    S_BLOCK(ctx, 0x3CFC, 0x3D10) {
        bool received;
        if (!status_bit(ctx, STAT_RX_READY, &received))
            PSX_LEAVE();
        rest(ctx);
        S_BRANCH(ctx, !received, 0x3CFC, 0xBFC21CD0, 0x3D10, 0xBFC21CE4);
    }
    // buf[2 + k] = the reply; k + 1; no acknowledge wait after the last byte.
    PSX_RESUME(0xBFC21CE4)
    S_BLOCK(ctx, 0x3D10, 0x3D2C) {
        lbu_(ctx, T5, S7, SIO_DATA);
        steps(ctx, 1);
        set(ctx, T7, reg(ctx, S1) + reg(ctx, S6));
        sb_(ctx, T5, T7, 2);
        rest(ctx); // addiu s6, s6, 1; slt t8, s6, s5; beqz t8, done; nop
        set(ctx, S6, reg(ctx, S6) + 1);
        set(ctx, T8, int32_t(reg(ctx, S6)) < int32_t(reg(ctx, S5)) ? 1 : 0);
        S_BRANCH(ctx, reg(ctx, T8) == 0, 0x3D3C, 0xBFC21D10, 0x3D2C, 0xBFC21D00);
    }
    PSX_RESUME(0xBFC21D00)
    S_BLOCK(ctx, 0x3D2C, 0x3D3C) {
        rest(ctx);
        ack_wait_setup(ctx, 0x3C58);
        S_GOTO(ctx, 0x3D74, 0xBFC21D48);
    }
    // Success: buf[0] = 0, CTRL = 0.
    PSX_RESUME(0xBFC21D10)
    S_BLOCK(ctx, 0x3D3C, 0x3D74) {
        sb_(ctx, ZERO, S1, 0);
        if (!sh_(ctx, ZERO, S7, SIO_CTRL) || !restore_all(ctx))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + X_FRAME);
        PSX_RETURN(ctx, RA);
    }
    // Acknowledge wait: up to 82 reads of I_STAT for bit 7; then on at t9, or the failure.
    // lw t4, I_STAT(fp); andi t4, t4, 0x80; addiu t3, t3, -1; bnez t4, ok; nop
    PSX_RESUME(0xBFC21D48)
    S_BLOCK(ctx, 0x3D74, 0x3D88) {
        if (!lw_(ctx, T4, FP, I_STAT))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, T4, reg(ctx, T4) & IRQ_SIO);
        set(ctx, T3, reg(ctx, T3) - 1);
        S_BRANCH(ctx, reg(ctx, T4) != 0, 0x3D98, 0xBFC21D6C, 0x3D88, 0xBFC21D5C);
    }
    PSX_RESUME(0xBFC21D5C)
    S_BLOCK(ctx, 0x3D88, 0x3D90) {
        rest(ctx);
        S_BRANCH(ctx, reg(ctx, T3) != 0, 0x3D74, 0xBFC21D48, 0x3D90, 0xBFC21D64);
    }
    PSX_RESUME(0xBFC21D64)
    S_BLOCK(ctx, 0x3D90, 0x3D98) {
        rest(ctx);
        S_GOTO(ctx, 0x3DA0, 0xBFC21D74);
    }
    // jr t9; nop: every continuation lies in this routine.
    PSX_RESUME(0xBFC21D6C)
    S_BLOCK(ctx, 0x3D98, 0x3DA0) {
        rest(ctx);
        switch (reg(ctx, T9) & psx::PHYS_MASK) {
        case 0x3B74: S_GOTO(ctx, 0x3B74, 0xBFC21B48);
        case 0x3BEC: S_GOTO(ctx, 0x3BEC, 0xBFC21BC0);
        case 0x3C50: S_GOTO(ctx, 0x3C50, 0xBFC21C24);
        case 0x3C58: S_GOTO(ctx, 0x3C58, 0xBFC21C2C);
        default: PSX_JUMP(ctx, reg(ctx, T9));
        }
    }
    // Failure: the registers restored, the frame released, on to the port failure with a0 = p
    // (which returns to the exchange's caller).
    PSX_RESUME(0xBFC21D74)
    S_BLOCK(ctx, 0x3DA0, 0x3DD4) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S0));
        if (!restore_all(ctx))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + X_FRAME);
        PSX_JUMP(ctx, PORT_FAILURE);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sio
