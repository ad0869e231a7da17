// One byte of an exchange over SIO0: the address byte after the settle time-out, the plain data
// byte (430-count acknowledge wait, -20), and the data byte with the acknowledge wait of 400
// counts checked inline (-2), the command-byte gap and the fast rate for identification 0x8n.
#include "pad_library.h"

#include <initializer_list>

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

constexpr uint32_t FAST_RATE_INDEX = 9;
constexpr uint32_t ID_FAST = 8;                // identification byte's upper four bits
constexpr uint32_t PLAIN_ACK_WAIT = 430;
constexpr uint32_t ACK_WAIT = 400;
constexpr uint32_t COMMAND_GAP = 60;
constexpr uint32_t GAP_STEP = 2;
constexpr int32_t ERR_NO_ACK_PLAIN = -20;
constexpr int32_t ERR_NO_ACK = -2;
constexpr uint32_t RX_DROP = 0xFF;

// Frame 40: s0 = record, s1 = a1, s2 = SIO0 block, s3 = the byte read, s4 = the reload value, ra.
bool push_frame(CPUState* ctx)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 40);
    for (uint32_t r : {S0, S1, S2, S3, S4})
        if (!sw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
            return false;
    if (!sw(ctx, here(), RA, SP, 36))
        return false;
    li(ctx, S0, reg(ctx, A0), mask(S0, A0));
    li(ctx, S1, reg(ctx, A1), mask(S1, A1));
    return load_global(ctx, S2, SIO_PTR);
}

// lw ra; lw s4..s0; jr ra; addiu sp, 40: 8 instructions
bool pop_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 36))
        return false;
    for (uint32_t r : {S4, S3, S2, S1, S0})
        if (!lw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
            return false;
    steps(ctx, 1);
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) + 40);
    return true;
}

// v1 = receive[0] >> 4 (lw v1, rx(s0); nop; lbu v1, 0(v1); nop; srl v1, 4)
bool identification_nibble(CPUState* ctx)
{
    if (!lw(ctx, here(), V1, S0, REC_RX_BUFFER))
        return false;
    steps(ctx, 1);
    lb(ctx, V1, V1, 0, false);
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V1) >> 4, mask(V1));
    return true;
}

} // namespace

// a0 = record; a1 < 0: address byte ~a1 after the settle time-out; a1 >= 0: a data byte.

//@psx routine sdk_pad::send_byte 0x8006FA94:0x1D8
//@psx game 0x8006FA94 sdk_pad::send_byte
//@psx game-resume 0x8006FAB4 sdk_pad::send_byte
//@psx game-resume 0x8006FAFC sdk_pad::send_byte
//@psx game-resume 0x8006FB10 sdk_pad::send_byte
//@psx game-resume 0x8006FB18 sdk_pad::send_byte
//@psx game-resume 0x8006FB20 sdk_pad::send_byte
//@psx game-resume 0x8006FB38 sdk_pad::send_byte
//@psx game-resume 0x8006FB54 sdk_pad::send_byte
//@psx game-resume 0x8006FB68 sdk_pad::send_byte
//@psx game-resume 0x8006FB6C sdk_pad::send_byte
//@psx game-resume 0x8006FB70 sdk_pad::send_byte
//@psx game-resume 0x8006FBA4 sdk_pad::send_byte
//@psx game-resume 0x8006FBB8 sdk_pad::send_byte
//@psx game-resume 0x8006FBE4 sdk_pad::send_byte
//@psx game-resume 0x8006FBEC sdk_pad::send_byte
//@psx game-resume 0x8006FBF4 sdk_pad::send_byte
//@psx game-resume 0x8006FC14 sdk_pad::send_byte
//@psx game-resume 0x8006FC54 sdk_pad::send_byte
void send_byte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEND_BYTE)
    // frame; bgez a1 -> data byte
    PSX_BLOCK(ctx, 0x8006FA94, 14) {
        if (!push_frame(ctx))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S1)) >= 0, 0x8006FB54, 0x8006FAB4);
    }
    // address byte: s3 = data; index 0xFF; position 1; tx[0] = ~a1
    PSX_RESUME(0x8006FAB4)
    PSX_BLOCK(ctx, 0x8006FAB4, 18) {
        lb(ctx, S3, S2, SIO_DATA, false);
        li(ctx, V0, RX_DROP);
        sb(ctx, here(), V0, S0, REC_RX_INDEX);
        li(ctx, V0, 1);
        sb(ctx, here(), V0, S0, REC_TX_POS);
        if (!lw(ctx, here(), V1, S0, REC_TX_RECORD))
            PSX_LEAVE();
        li(ctx, V0, ~reg(ctx, S1), mask(V0, S1));
        sb(ctx, here(), V0, V1, 0);
        steps(ctx, 10);
        PSX_GOTO(ctx, 0x8006FAFC);
    }
    // SIO_STAT bit 0 clear -> again
    PSX_RESUME(0x8006FAFC)
    PSX_BLOCK(ctx, 0x8006FAFC, 5) {
        if (!lh(ctx, here(), V0, S2, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & SIO_STAT_TX_READY, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FAFC, 0x8006FB10);
    }
    // the settle time-out
    PSX_RESUME(0x8006FB10)
    PSX_BLOCK(ctx, 0x8006FB10, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMEOUT_EXPIRED, 0x8006FB18);
    }
    PSX_RESUME(0x8006FB18)
    PSX_BLOCK(ctx, 0x8006FB18, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FB10, 0x8006FB20);
    }
    // data = ~a1
    PSX_RESUME(0x8006FB20)
    PSX_BLOCK(ctx, 0x8006FB20, 6) {
        li(ctx, V0, ~reg(ctx, S1), mask(V0, S1));
        steps(ctx, 4);
        sb(ctx, here(), V0, S2, SIO_DATA);
        PSX_GOTO(ctx, 0x8006FB38);
    }
    // b return; move v0, s3
    PSX_RESUME(0x8006FB38)
    PSX_BLOCK(ctx, 0x8006FB38, 7) {
        steps(ctx, 6);
        li(ctx, V0, reg(ctx, S3), mask(V0, S3));
        PSX_GOTO(ctx, 0x8006FC54);
    }
    // data byte: fast rate when receive[0] >> 4 is 8 and the index >= 9
    PSX_RESUME(0x8006FB54)
    PSX_BLOCK(ctx, 0x8006FB54, 5) {
        if (!identification_nibble(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, V1) != ID_FAST, 0x8006FB6C, 0x8006FB68);
    }
    PSX_RESUME(0x8006FB68)
    PSX_BLOCK(ctx, 0x8006FB68, 1) {
        lb(ctx, V0, S0, REC_RX_INDEX, false);
        set(ctx, S4, reg(ctx, V0) >= FAST_RATE_INDEX ? SIO_BAUD_FAST : SIO_BAUD_IDLE);
        PSX_GOTO(ctx, 0x8006FB70);
    }
    PSX_RESUME(0x8006FB6C)
    PSX_BLOCK(ctx, 0x8006FB6C, 1) {
        li(ctx, S4, SIO_BAUD_IDLE);
        PSX_GOTO(ctx, 0x8006FB70);
    }
    // time-out of 430: count read, length then start stored
    PSX_RESUME(0x8006FB70)
    PSX_BLOCK(ctx, 0x8006FB70, 13) {
        lui(ctx, V1, RC2_COUNT);
        if (!lh(ctx, here(), V0, V1, lo(RC2_COUNT), false))
            PSX_LEAVE();
        li(ctx, A0, PLAIN_ACK_WAIT);
        lui(ctx, AT, TIMEOUT_LENGTH);
        if (!sw(ctx, here(), A0, AT, lo(TIMEOUT_LENGTH)) || !sw(ctx, here(), V0, AT, lo(TIMEOUT_START_COUNT)))
            PSX_LEAVE();
        steps(ctx, 7);
        PSX_GOTO(ctx, 0x8006FBA4);
    }
    // SIO_STAT bit 1 clear -> again
    PSX_RESUME(0x8006FBA4)
    PSX_BLOCK(ctx, 0x8006FBA4, 5) {
        if (!lh(ctx, here(), V0, S2, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & SIO_STAT_RX, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FBA4, 0x8006FBB8);
    }
    // s3 = data; BAUD = s4; I_STAT bit 7 set -> send
    PSX_RESUME(0x8006FBB8)
    PSX_BLOCK(ctx, 0x8006FBB8, 11) {
        lb(ctx, S3, S2, SIO_DATA, false);
        if (!sh(ctx, here(), S4, S2, SIO_BAUD_OFFSET) || !load_global(ctx, V1, I_STAT_PTR) ||
            !lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & I_STAT_LINE7, mask(V0));
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006FC14, 0x8006FBE4);
    }
    PSX_RESUME(0x8006FBE4)
    PSX_BLOCK(ctx, 0x8006FBE4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMEOUT_EXPIRED, 0x8006FBEC);
    }
    // bnez v0 -> return -20; li v0, -20
    PSX_RESUME(0x8006FBEC)
    PSX_BLOCK(ctx, 0x8006FBEC, 2) {
        const bool expired = reg(ctx, V0) != 0;
        steps(ctx, 1);
        li(ctx, V0, static_cast<uint32_t>(ERR_NO_ACK_PLAIN));
        PSX_BRANCH(ctx, expired, 0x8006FC54, 0x8006FBF4);
    }
    // I_STAT bit 7 clear -> check again
    PSX_RESUME(0x8006FBF4)
    PSX_BLOCK(ctx, 0x8006FBF4, 8) {
        if (!load_global(ctx, V1, I_STAT_PTR) || !lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & I_STAT_LINE7, mask(V0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FBE4, 0x8006FC14);
    }
    // data = a1; position + 1; receive[index] = s3; index + 1; v0 = s3
    PSX_RESUME(0x8006FC14)
    PSX_BLOCK(ctx, 0x8006FC14, 16) {
        sb(ctx, here(), S1, S2, SIO_DATA);
        lb(ctx, V0, S0, REC_TX_POS, false);
        li(ctx, V0, (reg(ctx, V0) + 1) & 0xFF, mask(V0));
        sb(ctx, here(), V0, S0, REC_TX_POS);
        lb(ctx, V1, S0, REC_RX_INDEX, false);
        if (!lw(ctx, here(), V0, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        sb(ctx, here(), S3, V0, 0);
        li(ctx, V1, (reg(ctx, V1) + 1) & 0xFF, mask(V1));
        sb(ctx, here(), V1, S0, REC_RX_INDEX);
        steps(ctx, 4);
        li(ctx, V0, reg(ctx, S3), mask(V0, S3));
        PSX_GOTO(ctx, 0x8006FC54);
    }
    PSX_RESUME(0x8006FC54)
    PSX_BLOCK(ctx, 0x8006FC54, 8) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = record, a1 = byte to send: the byte read back, or -2 without an acknowledge within 400
// counts.

//@psx routine sdk_pad::exchange_byte 0x8006FC6C:0x234
//@psx game 0x8006FC6C sdk_pad::exchange_byte
//@psx game-resume 0x8006FCA8 sdk_pad::exchange_byte
//@psx game-resume 0x8006FCBC sdk_pad::exchange_byte
//@psx game-resume 0x8006FCC0 sdk_pad::exchange_byte
//@psx game-resume 0x8006FCCC sdk_pad::exchange_byte
//@psx game-resume 0x8006FCE0 sdk_pad::exchange_byte
//@psx game-resume 0x8006FCE8 sdk_pad::exchange_byte
//@psx game-resume 0x8006FD08 sdk_pad::exchange_byte
//@psx game-resume 0x8006FD18 sdk_pad::exchange_byte
//@psx game-resume 0x8006FD24 sdk_pad::exchange_byte
//@psx game-resume 0x8006FD28 sdk_pad::exchange_byte
//@psx game-resume 0x8006FD48 sdk_pad::exchange_byte
//@psx game-resume 0x8006FD78 sdk_pad::exchange_byte
//@psx game-resume 0x8006FD90 sdk_pad::exchange_byte
//@psx game-resume 0x8006FDA0 sdk_pad::exchange_byte
//@psx game-resume 0x8006FDAC sdk_pad::exchange_byte
//@psx game-resume 0x8006FDB0 sdk_pad::exchange_byte
//@psx game-resume 0x8006FDC4 sdk_pad::exchange_byte
//@psx game-resume 0x8006FDD0 sdk_pad::exchange_byte
//@psx game-resume 0x8006FDE4 sdk_pad::exchange_byte
//@psx game-resume 0x8006FDF8 sdk_pad::exchange_byte
//@psx game-resume 0x8006FE08 sdk_pad::exchange_byte
//@psx game-resume 0x8006FE1C sdk_pad::exchange_byte
//@psx game-resume 0x8006FE24 sdk_pad::exchange_byte
//@psx game-resume 0x8006FE2C sdk_pad::exchange_byte
//@psx game-resume 0x8006FE34 sdk_pad::exchange_byte
//@psx game-resume 0x8006FE60 sdk_pad::exchange_byte
//@psx game-resume 0x8006FE74 sdk_pad::exchange_byte
//@psx game-resume 0x8006FE84 sdk_pad::exchange_byte
void exchange_byte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EXCHANGE_BYTE)
    // frame; receive[0] >> 4 == 8 -> index test
    PSX_BLOCK(ctx, 0x8006FC6C, 17) {
        if (!push_frame(ctx) || !identification_nibble(ctx))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == ID_FAST, 0x8006FCA8, 0x8006FCC0);
    }
    // lbu v0, index(s0); nop; sltiu v0, 9; bnez v0 -> 0x88; nop
    PSX_RESUME(0x8006FCA8)
    PSX_BLOCK(ctx, 0x8006FCA8, 5) {
        lb(ctx, V0, S0, REC_RX_INDEX, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) < FAST_RATE_INDEX, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006FCC0, 0x8006FCBC);
    }
    PSX_RESUME(0x8006FCBC)
    PSX_BLOCK(ctx, 0x8006FCBC, 1) {
        li(ctx, S4, SIO_BAUD_FAST);
        PSX_GOTO(ctx, 0x8006FCCC);
    }
    PSX_RESUME(0x8006FCC0)
    PSX_BLOCK(ctx, 0x8006FCC0, 3) {
        li(ctx, S4, SIO_BAUD_IDLE);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006FCCC);
    }
    // SIO_STAT bit 1 clear -> again
    PSX_RESUME(0x8006FCCC)
    PSX_BLOCK(ctx, 0x8006FCCC, 5) {
        if (!lh(ctx, here(), V0, S2, SIO_STAT, false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & SIO_STAT_RX, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FCCC, 0x8006FCE0);
    }
    // jal time-out start; li a0, 400
    PSX_RESUME(0x8006FCE0)
    PSX_BLOCK(ctx, 0x8006FCE0, 2) {
        steps(ctx, 1);
        li(ctx, A0, ACK_WAIT);
        PSX_CALL(ctx, TIMEOUT_START, 0x8006FCE8);
    }
    // s3 = data; index != 0 -> the reload value
    PSX_RESUME(0x8006FCE8)
    PSX_BLOCK(ctx, 0x8006FCE8, 8) {
        lb(ctx, S3, S2, SIO_DATA, false);
        lb(ctx, V0, S0, REC_RX_INDEX, false);
        steps(ctx, 6);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006FD18, 0x8006FD08);
    }
    // the identification byte itself 0x8n -> fast at once
    PSX_RESUME(0x8006FD08)
    PSX_BLOCK(ctx, 0x8006FD08, 4) {
        li(ctx, V0, reg(ctx, S3) >> 4, mask(V0, S3));
        li(ctx, V1, ID_FAST);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8006FD24, 0x8006FD18);
    }
    // b; sh s4, BAUD(s2); nop
    PSX_RESUME(0x8006FD18)
    PSX_BLOCK(ctx, 0x8006FD18, 3) {
        steps(ctx, 1);
        if (!sh(ctx, here(), S4, S2, SIO_BAUD_OFFSET))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8006FD28);
    }
    // sh 0x22 (v0 from li before)
    PSX_RESUME(0x8006FD24)
    PSX_BLOCK(ctx, 0x8006FD24, 1) {
        set(ctx, V0, SIO_BAUD_FAST);
        if (!sh(ctx, here(), V0, S2, SIO_BAUD_OFFSET))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006FD28);
    }
    // a2 = start, a3 = length (read once); t0 = I_STAT address
    PSX_RESUME(0x8006FD28)
    PSX_BLOCK(ctx, 0x8006FD28, 8) {
        if (!load_global(ctx, A2, TIMEOUT_START_COUNT))
            PSX_LEAVE();
        lui(ctx, A3, TIMEOUT_LENGTH);
        if (!lw(ctx, here(), A3, A3, lo(TIMEOUT_LENGTH)) || !load_global(ctx, T0, I_STAT_PTR))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006FD48);
    }
    // I_STAT bit 7 set -> gap; v0 = now (root counter 2); t1 = now < start
    PSX_RESUME(0x8006FD48)
    PSX_BLOCK(ctx, 0x8006FD48, 12) {
        if (!lw(ctx, here(), V0, T0, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & I_STAT_LINE7, mask(V0));
        steps(ctx, 2);
        if (reg(ctx, V0) != 0) {
            steps(ctx, 7);
            PSX_GOTO(ctx, 0x8006FDF8);
        }
        lui(ctx, V1, RC2_COUNT);
        if (!lh(ctx, here(), V0, V1, lo(RC2_COUNT), false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, V0) < reg(ctx, A2), mask(T1, V0, A2));
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x8006FD78);
    }
    // wrapped -> target
    PSX_RESUME(0x8006FD78)
    PSX_BLOCK(ctx, 0x8006FD78, 6) {
        steps(ctx, 6);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8006FD90, 0x8006FDB0);
    }
    PSX_RESUME(0x8006FD90)
    PSX_BLOCK(ctx, 0x8006FD90, 4) {
        if (!lh(ctx, here(), T1, V1, lo(RC2_TARGET), false))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x8006FDA0, 0x8006FDAC);
    }
    // now += 0x10000
    PSX_RESUME(0x8006FDA0)
    PSX_BLOCK(ctx, 0x8006FDA0, 3) {
        li(ctx, T1, 0x10000);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, T1), mask(V0, T1));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8006FDB0);
    }
    // now += target
    PSX_RESUME(0x8006FDAC)
    PSX_BLOCK(ctx, 0x8006FDAC, 1) {
        li(ctx, V0, reg(ctx, V0) + reg(ctx, T1), mask(V0, T1));
        PSX_GOTO(ctx, 0x8006FDB0);
    }
    // elapsed = now - start; mode bit 9 set -> compare unshifted
    PSX_RESUME(0x8006FDB0)
    PSX_BLOCK(ctx, 0x8006FDB0, 5) {
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A2), mask(V0, A2));
        if (!lh(ctx, here(), T1, V1, lo(RC2_MODE), false))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T1) & RC_MODE_DIV8, mask(T1));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8006FDD0, 0x8006FDC4);
    }
    PSX_RESUME(0x8006FDC4)
    PSX_BLOCK(ctx, 0x8006FDC4, 3) {
        li(ctx, V0, reg(ctx, V0) >> 3, mask(V0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006FDD0);
    }
    // elapsed < length -> poll again
    PSX_RESUME(0x8006FDD0)
    PSX_BLOCK(ctx, 0x8006FDD0, 5) {
        li(ctx, V0, reg(ctx, V0) < reg(ctx, A3), mask(V0, A3));
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006FD48, 0x8006FDE4);
    }
    // return -2
    PSX_RESUME(0x8006FDE4)
    PSX_BLOCK(ctx, 0x8006FDE4, 5) {
        steps(ctx, 4);
        li(ctx, V0, static_cast<uint32_t>(ERR_NO_ACK));
        PSX_GOTO(ctx, 0x8006FE84);
    }
    // kind 8 -> no gap
    PSX_RESUME(0x8006FDF8)
    PSX_BLOCK(ctx, 0x8006FDF8, 4) {
        lb(ctx, V0, S0, REC_KIND, false);
        li(ctx, V1, KIND_MULTITAP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8006FE34, 0x8006FE08);
    }
    // step != 2 -> no gap
    PSX_RESUME(0x8006FE08)
    PSX_BLOCK(ctx, 0x8006FE08, 5) {
        if (!load_global(ctx, V0, EXCHANGE_STEP_WORD))
            PSX_LEAVE();
        li(ctx, V1, GAP_STEP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006FE34, 0x8006FE1C);
    }
    // jal time-out start; li a0, 60
    PSX_RESUME(0x8006FE1C)
    PSX_BLOCK(ctx, 0x8006FE1C, 2) {
        steps(ctx, 1);
        li(ctx, A0, COMMAND_GAP);
        PSX_CALL(ctx, TIMEOUT_START, 0x8006FE24);
    }
    PSX_RESUME(0x8006FE24)
    PSX_BLOCK(ctx, 0x8006FE24, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TIMEOUT_EXPIRED, 0x8006FE2C);
    }
    PSX_RESUME(0x8006FE2C)
    PSX_BLOCK(ctx, 0x8006FE2C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006FE24, 0x8006FE34);
    }
    // data = a1; position + 1; index 0xFF -> no store
    PSX_RESUME(0x8006FE34)
    PSX_BLOCK(ctx, 0x8006FE34, 11) {
        sb(ctx, here(), S1, S2, SIO_DATA);
        lb(ctx, V0, S0, REC_TX_POS, false);
        steps(ctx, 1);
        li(ctx, V0, (reg(ctx, V0) + 1) & 0xFF, mask(V0));
        sb(ctx, here(), V0, S0, REC_TX_POS);
        lb(ctx, V1, S0, REC_RX_INDEX, false);
        li(ctx, V0, RX_DROP);
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8006FE74, 0x8006FE60);
    }
    // receive[index] = s3
    PSX_RESUME(0x8006FE60)
    PSX_BLOCK(ctx, 0x8006FE60, 5) {
        if (!lw(ctx, here(), V0, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        sb(ctx, here(), S3, V0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8006FE74);
    }
    // index + 1 (byte); v0 = s3
    PSX_RESUME(0x8006FE74)
    PSX_BLOCK(ctx, 0x8006FE74, 4) {
        li(ctx, V1, (reg(ctx, V1) + 1) & 0xFF, mask(V1));
        sb(ctx, here(), V1, S0, REC_RX_INDEX);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, S3), mask(V0, S3));
        PSX_GOTO(ctx, 0x8006FE84);
    }
    PSX_RESUME(0x8006FE84)
    PSX_BLOCK(ctx, 0x8006FE84, 8) {
        if (!pop_frame(ctx))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
