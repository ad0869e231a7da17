// The exchange of one port: the start (SIO0 reset and programming, settle time-out, port
// select, pending reply parses, stuck interrupt flag), one step through the step table, and
// the two SIO0 waits.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

// lhu rt, SIO_CTRL(base); ori rt, 0x10; sh rt, SIO_CTRL(base)
bool acknowledge_sio(CPUState* ctx, uint32_t base)
{
    if (!lh(ctx, here(), V0, base, SIO_CTRL, false))
        return false;
    li(ctx, V0, reg(ctx, V0) | SIO_CTRL_ACK, mask(V0));
    return sh(ctx, here(), V0, base, SIO_CTRL);
}

} // namespace

// Start: a0 = the record of the current port. Frame 32: s0 = record, s1 = SIO0 block, s2 = the
// port's pending-parse count word, ra.

//@psx routine sdk_pad::exchange_start 0x8006F7B8:0x214
//@psx game 0x8006F7B8 sdk_pad::exchange_start
//@psx game-resume 0x8006F800 sdk_pad::exchange_start
//@psx game-resume 0x8006F804 sdk_pad::exchange_start
//@psx game-resume 0x8006F80C sdk_pad::exchange_start
//@psx game-resume 0x8006F824 sdk_pad::exchange_start
//@psx game-resume 0x8006F828 sdk_pad::exchange_start
//@psx game-resume 0x8006F848 sdk_pad::exchange_start
//@psx game-resume 0x8006F850 sdk_pad::exchange_start
//@psx game-resume 0x8006F854 sdk_pad::exchange_start
//@psx game-resume 0x8006F89C sdk_pad::exchange_start
//@psx game-resume 0x8006F8C0 sdk_pad::exchange_start
//@psx game-resume 0x8006F8E8 sdk_pad::exchange_start
//@psx game-resume 0x8006F900 sdk_pad::exchange_start
//@psx game-resume 0x8006F914 sdk_pad::exchange_start
//@psx game-resume 0x8006F934 sdk_pad::exchange_start
//@psx game-resume 0x8006F958 sdk_pad::exchange_start
//@psx game-resume 0x8006F964 sdk_pad::exchange_start
//@psx game-resume 0x8006F97C sdk_pad::exchange_start
//@psx game-resume 0x8006F98C sdk_pad::exchange_start
//@psx game-resume 0x8006F99C sdk_pad::exchange_start
//@psx game-resume 0x8006F9AC sdk_pad::exchange_start
//@psx game-resume 0x8006F9B8 sdk_pad::exchange_start
void exchange_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EXCHANGE_START)
    // frame; s1 = SIO0; CTRL 0x40, CTRL 0, MODE 0xD, BAUD 0x88; a0 = 145 unless kind 8
    PSX_BLOCK(ctx, 0x8006F7B8, 19) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        if (!sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) || !sw(ctx, here(), RA, SP, 28) ||
            !load_global(ctx, S1, SIO_PTR))
            PSX_LEAVE();
        li(ctx, V0, SIO_CTRL_RESET);
        if (!sh(ctx, here(), V0, S1, SIO_CTRL) || !sh(ctx, here(), ZERO, S1, SIO_CTRL))
            PSX_LEAVE();
        li(ctx, V0, SIO_MODE_PAD);
        if (!sh(ctx, here(), V0, S1, SIO_MODE))
            PSX_LEAVE();
        li(ctx, V0, SIO_BAUD_IDLE);
        if (!sh(ctx, here(), V0, S1, SIO_BAUD_OFFSET))
            PSX_LEAVE();
        lb(ctx, V1, S0, REC_KIND, false);
        li(ctx, V0, KIND_MULTITAP);
        steps(ctx, 1);
        li(ctx, A0, SETTLE);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8006F804, 0x8006F800);
    }
    // li a0, 80
    PSX_RESUME(0x8006F800)
    PSX_BLOCK(ctx, 0x8006F800, 1) {
        li(ctx, A0, SETTLE_MULTITAP);
        PSX_GOTO(ctx, 0x8006F804);
    }
    // jal time-out start; nop
    PSX_RESUME(0x8006F804)
    PSX_BLOCK(ctx, 0x8006F804, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMEOUT_START, 0x8006F80C);
    }
    // v1 = n; beqz n -> select; li v0, 0x1003
    PSX_RESUME(0x8006F80C)
    PSX_BLOCK(ctx, 0x8006F80C, 6) {
        if (!load_global(ctx, V1, CURRENT_PORT))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, V0, SIO_CTRL_PORT_1);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006F828, 0x8006F824);
    }
    PSX_RESUME(0x8006F824)
    PSX_BLOCK(ctx, 0x8006F824, 1) {
        li(ctx, V0, SIO_CTRL_PORT_2);
        PSX_GOTO(ctx, 0x8006F828);
    }
    // sh v0, CTRL(s1); s2 = counts + 4n; v0 = count; bltz v0 -> stuck-flag test
    PSX_RESUME(0x8006F828)
    PSX_BLOCK(ctx, 0x8006F828, 8) {
        if (!sh(ctx, here(), V0, S1, SIO_CTRL) || !load_global(ctx, V1, CURRENT_PORT))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, V1) << 2, mask(V1));
        lui(ctx, S2, PARSE_COUNTS);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, V1) + static_cast<uint32_t>(lo(PARSE_COUNTS)), mask(S2, V1));
        if (!lw(ctx, here(), V0, S2, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x8006F914, 0x8006F848);
    }
    // blez v0 -> the record's own parse; nop
    PSX_RESUME(0x8006F848)
    PSX_BLOCK(ctx, 0x8006F848, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) <= 0, 0x8006F8C0, 0x8006F850);
    }
    PSX_RESUME(0x8006F850)
    PSX_BLOCK(ctx, 0x8006F850, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8006F854);
    }
    // count - 1, stored; slot 8 with the sub-record (s0 + 0xC) + count * 0xF0
    PSX_RESUME(0x8006F854)
    PSX_BLOCK(ctx, 0x8006F854, 18) {
        if (!lw(ctx, here(), V0, S2, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        if (!sw(ctx, here(), V0, S2, 0) || !lw(ctx, here(), A0, S0, REC_SUB_RECORDS))
            PSX_LEAVE();
        steps(ctx, 4);
        li(ctx, V0, reg(ctx, V0) * PORT_RECORD_SIZE, mask(V0));
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0), mask(A0, V0));
        if (!load_global(ctx, V0, SLOT_PARSE_REPLY))
            PSX_LEAVE();
        steps(ctx, 5);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F89C);
    }
    // re-read the count; bgtz -> again
    PSX_RESUME(0x8006F89C)
    PSX_BLOCK(ctx, 0x8006F89C, 9) {
        if (!lw(ctx, here(), V0, S2, 0))
            PSX_LEAVE();
        steps(ctx, 8);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) > 0, 0x8006F854, 0x8006F8C0);
    }
    // count again: not 0 -> skip; else -1 stored
    PSX_RESUME(0x8006F8C0)
    PSX_BLOCK(ctx, 0x8006F8C0, 10) {
        if (!lw(ctx, here(), V0, S2, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        if (reg(ctx, V0) != 0) {
            steps(ctx, 6);
            PSX_GOTO(ctx, 0x8006F914);
        }
        li(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 4);
        if (!sw(ctx, here(), V0, S2, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F8E8);
    }
    // slot 8 with the record
    PSX_RESUME(0x8006F8E8)
    PSX_BLOCK(ctx, 0x8006F8E8, 6) {
        if (!load_global(ctx, V0, SLOT_PARSE_REPLY))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F900);
    }
    // slot 9 with the record
    PSX_RESUME(0x8006F900)
    PSX_BLOCK(ctx, 0x8006F900, 5) {
        if (!load_global(ctx, V0, SLOT_POST_PARSE))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F914);
    }
    // SIO_STAT bit 9 clear -> refusal test
    PSX_RESUME(0x8006F914)
    PSX_BLOCK(ctx, 0x8006F914, 8) {
        if (!lh(ctx, here(), V0, S1, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & SIO_STAT_IRQ, mask(V0));
        steps(ctx, 5);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F98C, 0x8006F934);
    }
    // acknowledge; bit 9 now clear -> I_STAT
    PSX_RESUME(0x8006F934)
    PSX_BLOCK(ctx, 0x8006F934, 9) {
        if (!acknowledge_sio(ctx, S1) || !lh(ctx, here(), V0, S1, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & SIO_STAT_IRQ, mask(V0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F97C, 0x8006F958);
    }
    // still set: send 0x01, wait for the byte
    PSX_RESUME(0x8006F958)
    PSX_BLOCK(ctx, 0x8006F958, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);
        sb(ctx, here(), V0, S1, SIO_DATA);
        PSX_CALL(ctx, WAIT_RECEIVED, 0x8006F964);
    }
    // drop the byte; return 0
    PSX_RESUME(0x8006F964)
    PSX_BLOCK(ctx, 0x8006F964, 6) {
        lb(ctx, V0, S1, SIO_DATA, false);
        steps(ctx, 4);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006F9B8);
    }
    // I_STAT = ~0x80
    PSX_RESUME(0x8006F97C)
    PSX_BLOCK(ctx, 0x8006F97C, 4) {
        if (!load_global(ctx, V1, I_STAT_PTR))
            PSX_LEAVE();
        li(ctx, V0, I_STAT_ACK_LINE7);
        if (!sw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F98C);
    }
    // +0x50 clear -> start
    PSX_RESUME(0x8006F98C)
    PSX_BLOCK(ctx, 0x8006F98C, 4) {
        lb(ctx, V0, S0, REC_REFUSE_COMMANDS, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F9AC, 0x8006F99C);
    }
    // a command pending -> return 0
    PSX_RESUME(0x8006F99C)
    PSX_BLOCK(ctx, 0x8006F99C, 4) {
        lb(ctx, V1, S0, REC_PENDING, false);
        steps(ctx, 2);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006F9B8, 0x8006F9AC);
    }
    // receive[0] = 0; return 1
    PSX_RESUME(0x8006F9AC)
    PSX_BLOCK(ctx, 0x8006F9AC, 3) {
        if (!lw(ctx, here(), V0, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        sb(ctx, here(), ZERO, V0, 0);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006F9B8);
    }
    // lw ra; lw s2; lw s1; lw s0; jr ra; addiu sp, 32 (5 words)
    PSX_RESUME(0x8006F9B8)
    PSX_BLOCK(ctx, 0x8006F9B8, 6) {
        if (!lw(ctx, here(), RA, SP, 28) || !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) ||
            !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One step: the step routine of the current step (advanced first); a negative result finishes
// the port; otherwise the /ACK release is awaited while the port runs; steps past 4 stay at 4.
// Frame 24: s0 = record, ra.

//@psx routine sdk_pad::exchange_step 0x8006F9CC:0xC8
//@psx game 0x8006F9CC sdk_pad::exchange_step
//@psx game-resume 0x8006FA00 sdk_pad::exchange_step
//@psx game-resume 0x8006FA0C sdk_pad::exchange_step
//@psx game-resume 0x8006FA20 sdk_pad::exchange_step
//@psx game-resume 0x8006FA28 sdk_pad::exchange_step
//@psx game-resume 0x8006FA30 sdk_pad::exchange_step
//@psx game-resume 0x8006FA38 sdk_pad::exchange_step
//@psx game-resume 0x8006FA4C sdk_pad::exchange_step
//@psx game-resume 0x8006FA64 sdk_pad::exchange_step
//@psx game-resume 0x8006FA70 sdk_pad::exchange_step
//@psx game-resume 0x8006FA84 sdk_pad::exchange_step
void exchange_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EXCHANGE_STEP)
    // frame; s = step; step = s + 1; jalr table[s] (a0 = record)
    PSX_BLOCK(ctx, 0x8006F9CC, 13) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        lui(ctx, AT, EXCHANGE_STEP_WORD);
        if (!lw(ctx, here(), V1, AT, lo(EXCHANGE_STEP_WORD)))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V1) + 1, mask(V0, V1));
        if (!sw(ctx, here(), V0, AT, lo(EXCHANGE_STEP_WORD)))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, V1) << 2, mask(V1));
        lui(ctx, AT, STEP_TABLE);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1), mask(AT, V1));
        if (!lw(ctx, here(), V0, AT, lo(STEP_TABLE)))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006FA00);
    }
    // bltz v0 -> finish with it; nop; nop
    PSX_RESUME(0x8006FA00)
    PSX_BLOCK(ctx, 0x8006FA00, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < 0, 0x8006FA70, 0x8006FA0C);
    }
    // step == 0 (the port finished) -> the step bound
    PSX_RESUME(0x8006FA0C)
    PSX_BLOCK(ctx, 0x8006FA0C, 5) {
        if (!load_global(ctx, V0, EXCHANGE_STEP_WORD))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FA4C, 0x8006FA20);
    }
    // jal time-out start; li a0, 60
    PSX_RESUME(0x8006FA20)
    PSX_BLOCK(ctx, 0x8006FA20, 2) {
        steps(ctx, 1);
        li(ctx, A0, ACK_RELEASE_WAIT);
        PSX_CALL(ctx, TIMEOUT_START, 0x8006FA28);
    }
    PSX_RESUME(0x8006FA28)
    PSX_BLOCK(ctx, 0x8006FA28, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_ACK_RELEASE, 0x8006FA30);
    }
    PSX_RESUME(0x8006FA30)
    PSX_BLOCK(ctx, 0x8006FA30, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006FA4C, 0x8006FA38);
    }
    // finish with -3
    PSX_RESUME(0x8006FA38)
    PSX_BLOCK(ctx, 0x8006FA38, 5) {
        if (!load_global(ctx, V0, SLOT_FINISH))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, A0, static_cast<uint32_t>(ERR_ACK_HELD));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006FA4C);
    }
    // step < 5 -> return
    PSX_RESUME(0x8006FA4C)
    PSX_BLOCK(ctx, 0x8006FA4C, 6) {
        lui(ctx, AT, EXCHANGE_STEP_WORD);
        if (!lw(ctx, here(), V0, AT, lo(EXCHANGE_STEP_WORD)))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, signed_word(reg(ctx, V0)) < 5, mask(V1, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006FA84, 0x8006FA64);
    }
    // addiu v0, -1; b return; sw v0, step(at)
    PSX_RESUME(0x8006FA64)
    PSX_BLOCK(ctx, 0x8006FA64, 3) {
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        steps(ctx, 1);
        if (!sw(ctx, here(), V0, AT, lo(EXCHANGE_STEP_WORD)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006FA84);
    }
    // finish with the step's code
    PSX_RESUME(0x8006FA70)
    PSX_BLOCK(ctx, 0x8006FA70, 5) {
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        if (!load_global(ctx, V0, SLOT_FINISH))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006FA84);
    }
    // lw ra; lw s0; jr ra; addiu sp, 24
    PSX_RESUME(0x8006FA84)
    PSX_BLOCK(ctx, 0x8006FA84, 4) {
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Wait for /ACK release: I_STAT line 7 acknowledged; SIO_STAT bit 7 polled against the running
// time-out; 1 with SIO0 acknowledged, 0 on expiry. Frame 24: s0 = SIO0 block, ra.

//@psx routine sdk_pad::wait_ack_release 0x8006FEA0:0x90
//@psx game 0x8006FEA0 sdk_pad::wait_ack_release
//@psx game-resume 0x8006FED4 sdk_pad::wait_ack_release
//@psx game-resume 0x8006FEDC sdk_pad::wait_ack_release
//@psx game-resume 0x8006FEE4 sdk_pad::wait_ack_release
//@psx game-resume 0x8006FF04 sdk_pad::wait_ack_release
//@psx game-resume 0x8006FF20 sdk_pad::wait_ack_release
void wait_ack_release(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WAIT_ACK_RELEASE)
    PSX_BLOCK(ctx, 0x8006FEA0, 13) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20) || !load_global(ctx, V1, I_STAT_PTR))
            PSX_LEAVE();
        li(ctx, V0, I_STAT_ACK_LINE7);
        if (!sw(ctx, here(), V0, V1, 0) || !load_global(ctx, S0, SIO_PTR) ||
            !lh(ctx, here(), V0, S0, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & SIO_STAT_ACK_LOW, mask(V0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FF04, 0x8006FED4);
    }
    PSX_RESUME(0x8006FED4)
    PSX_BLOCK(ctx, 0x8006FED4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMEOUT_EXPIRED, 0x8006FEDC);
    }
    // bnez v0 -> return 0; move v0, zero
    PSX_RESUME(0x8006FEDC)
    PSX_BLOCK(ctx, 0x8006FEDC, 2) {
        const bool expired = reg(ctx, V0) != 0;
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, expired, 0x8006FF20, 0x8006FEE4);
    }
    // SIO_STAT bit 7 still set -> check again
    PSX_RESUME(0x8006FEE4)
    PSX_BLOCK(ctx, 0x8006FEE4, 8) {
        if (!lh(ctx, here(), V0, S0, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & SIO_STAT_ACK_LOW, mask(V0));
        steps(ctx, 5);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006FED4, 0x8006FF04);
    }
    // acknowledge SIO0; v0 = 1
    PSX_RESUME(0x8006FF04)
    PSX_BLOCK(ctx, 0x8006FF04, 7) {
        if (!acknowledge_sio(ctx, S0))
            PSX_LEAVE();
        steps(ctx, 3);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006FF20);
    }
    PSX_RESUME(0x8006FF20)
    PSX_BLOCK(ctx, 0x8006FF20, 4) {
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Wait for a received byte (SIO_STAT bit 1), no time-out; returns 2.

//@psx routine sdk_pad::wait_received 0x8006FF30:0x28
//@psx game 0x8006FF30 sdk_pad::wait_received
//@psx game-resume 0x8006FF3C sdk_pad::wait_received
//@psx game-resume 0x8006FF50 sdk_pad::wait_received
void wait_received(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WAIT_RECEIVED)
    PSX_BLOCK(ctx, 0x8006FF30, 3) {
        if (!load_global(ctx, V0, SIO_PTR))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8006FF3C);
    }
    // lhu v1, STAT(v0); nop; andi v1, 2; beqz v1 -> again; nop
    PSX_RESUME(0x8006FF3C)
    PSX_BLOCK(ctx, 0x8006FF3C, 5) {
        if (!lh(ctx, here(), V1, V0, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & SIO_STAT_RX, mask(V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006FF3C, 0x8006FF50);
    }
    // jr ra; move v0, v1
    PSX_RESUME(0x8006FF50)
    PSX_BLOCK(ctx, 0x8006FF50, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1), mask(V0, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
