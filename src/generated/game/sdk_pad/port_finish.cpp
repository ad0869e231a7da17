// The end of a port's exchange: the finish routine (result code, next port started) and the
// handling of a failed exchange (count, retries, give-up, the caller's buffer marked empty).
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t ENTER_RETRIES = 2;
constexpr uint32_t SEQUENCE_RETRIES = 4;
constexpr uint32_t STATUS_GIVEN_UP = 2;
constexpr uint32_t STEP_DONE = 0xFF;
constexpr uint32_t NO_REPLY = 0xFF;
constexpr int16_t FINISH_REG = 0xA;

} // namespace

// Finish (a0 = code): 0 owes a parse, -9 nothing, others a failed exchange; then the next port
// is started, and a refused start finishes that one with 0xFFFF. s0 = code, s1 = i, s2 = record.

//@psx routine sdk_pad::finish_port 0x80071064:0xF4
//@psx game 0x80071064 sdk_pad::finish_port
//@psx game-resume 0x80071094 sdk_pad::finish_port
//@psx game-resume 0x800710B4 sdk_pad::finish_port
//@psx game-resume 0x800710BC sdk_pad::finish_port
//@psx game-resume 0x800710C8 sdk_pad::finish_port
//@psx game-resume 0x800710D0 sdk_pad::finish_port
//@psx game-resume 0x800710D8 sdk_pad::finish_port
//@psx game-resume 0x80071114 sdk_pad::finish_port
//@psx game-resume 0x80071128 sdk_pad::finish_port
//@psx game-resume 0x80071130 sdk_pad::finish_port
//@psx game-resume 0x80071134 sdk_pad::finish_port
//@psx game-resume 0x8007113C sdk_pad::finish_port
void finish_port(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FINISH_PORT)
    PSX_BLOCK(ctx, 0x80071064, 12) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) ||
            !sw(ctx, here(), RA, SP, 28))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80071094);
    }
    // i = current; r = record i; code -9 -> next port
    PSX_RESUME(0x80071094)
    PSX_BLOCK(ctx, 0x80071094, 8) {
        if (!lw(ctx, here(), S1, AT, at_word(ctx, CURRENT_PORT)))
            PSX_LEAVE();
        li(ctx, S2, PORT_1_RECORD + reg(ctx, S1) * PORT_RECORD_SIZE, mask(S2, S1));
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S0)) == ERR_UNUSABLE, 0x800710D8, 0x800710B4);
    }
    PSX_RESUME(0x800710B4)
    PSX_BLOCK(ctx, 0x800710B4, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x800710C8, 0x800710BC);
    }
    // success: the port's pending-parse count = 0
    PSX_RESUME(0x800710BC)
    PSX_BLOCK(ctx, 0x800710BC, 3) {
        li(ctx, V0, PARSE_COUNTS + 4 * reg(ctx, S1), mask(V0, S1));
        if (!sw(ctx, here(), ZERO, V0, 0))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x800710D8);
    }
    PSX_RESUME(0x800710C8)
    PSX_BLOCK(ctx, 0x800710C8, 2) {
        li(ctx, A0, reg(ctx, S2), mask(A0, S2));
        fill(ctx);
        PSX_CALL(ctx, FAILED_EXCHANGE, 0x800710D0);
    }
    PSX_RESUME(0x800710D0)
    PSX_BLOCK(ctx, 0x800710D0, 2) {
        li(ctx, A0, reg(ctx, S2), mask(A0, S2));
        fill(ctx);
        PSX_CALL(ctx, POST_PARSE, 0x800710D8);
    }
    // step = 0; finish register = 0; current = i + 1; beyond the last -> return
    PSX_RESUME(0x800710D8)
    PSX_BLOCK(ctx, 0x800710D8, 15) {
        if (!sw(ctx, here(), ZERO, AT, at_word(ctx, EXCHANGE_STEP_WORD)) || !lw(ctx, here(), V0, AT, at_word(ctx, FINISH_REGS_PTR)) ||
            !sh(ctx, here(), ZERO, V0, FINISH_REG))
            PSX_LEAVE();
        li(ctx, S1, reg(ctx, S1) + 1, mask(S1));
        if (!sw(ctx, here(), S1, AT, at_word(ctx, CURRENT_PORT)) || !lw(ctx, here(), V0, AT, at_word(ctx, LAST_PORT)))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, V0)) < signed_word(reg(ctx, S1)), 0x8007113C, 0x80071114);
    }
    // start the next port
    PSX_RESUME(0x80071114)
    PSX_BLOCK(ctx, 0x80071114, 5) {
        li(ctx, A0, PORT_1_RECORD + reg(ctx, S1) * PORT_RECORD_SIZE, mask(A0, S1));
        fill(ctx);
        PSX_CALL(ctx, EXCHANGE_START, 0x80071128);
    }
    PSX_RESUME(0x80071128)
    PSX_BLOCK(ctx, 0x80071128, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8007113C, 0x80071130);
    }
    // refused: finish that port with 0xFFFF
    PSX_RESUME(0x80071130)
    PSX_BLOCK(ctx, 0x80071130, 1) {
        li(ctx, S0, REFUSED_START);
        PSX_GOTO(ctx, 0x80071134);
    }
    PSX_RESUME(0x80071134)
    PSX_BLOCK(ctx, 0x80071134, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80071094);
    }
    PSX_RESUME(0x8007113C)
    PSX_BLOCK(ctx, 0x8007113C, 7) {
        if (!lw(ctx, here(), RA, SP, 28) || !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) ||
            !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Failed exchange (a0 = record): counted; retries while entering configuration (below 2, then
// given up: status 2, step 0xFF) and during it (below 4, then reset); the caller's buffer reads
// 0xFF, 0x00 and the kind 0 unless the reply was the configuration-mode 0xF3. s0 = record.

//@psx routine sdk_pad::failed_exchange 0x80071878:0xDC
//@psx game 0x80071878 sdk_pad::failed_exchange
//@psx game-resume 0x8007189C sdk_pad::failed_exchange
//@psx game-resume 0x800718A8 sdk_pad::failed_exchange
//@psx game-resume 0x800718BC sdk_pad::failed_exchange
//@psx game-resume 0x800718D0 sdk_pad::failed_exchange
//@psx game-resume 0x800718E4 sdk_pad::failed_exchange
//@psx game-resume 0x800718EC sdk_pad::failed_exchange
//@psx game-resume 0x800718FC sdk_pad::failed_exchange
//@psx game-resume 0x80071910 sdk_pad::failed_exchange
//@psx game-resume 0x80071928 sdk_pad::failed_exchange
//@psx game-resume 0x80071944 sdk_pad::failed_exchange
void failed_exchange(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FAILED_EXCHANGE)
    // frame; count + 1; v1 = step
    PSX_BLOCK(ctx, 0x80071878, 9) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        if (!lw(ctx, here(), V0, S0, REC_FAILURES))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) + 1, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_FAILURES))
            PSX_LEAVE();
        lb(ctx, V1, S0, REC_CONFIG_STEP, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x8007189C);
    }
    PSX_RESUME(0x8007189C)
    PSX_BLOCK(ctx, 0x8007189C, 3) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80071910, 0x800718A8);
    }
    PSX_RESUME(0x800718A8)
    PSX_BLOCK(ctx, 0x800718A8, 5) {
        lb(ctx, A1, S0, REC_RETRIES, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0x800718E4, 0x800718BC);
    }
    // entering: retries < 2 -> one more
    PSX_RESUME(0x800718BC)
    PSX_BLOCK(ctx, 0x800718BC, 5) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) < ENTER_RETRIES, 0x800718EC, 0x800718D0);
    }
    // given up: status 2, step 0xFF
    PSX_RESUME(0x800718D0)
    PSX_BLOCK(ctx, 0x800718D0, 5) {
        li(ctx, V0, STATUS_GIVEN_UP);
        sb(ctx, here(), V0, S0, REC_CONFIG_STATUS);
        li(ctx, V0, STEP_DONE);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071944);
    }
    // during the sequence: retries < 4 -> one more
    PSX_RESUME(0x800718E4)
    PSX_BLOCK(ctx, 0x800718E4, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A1) < SEQUENCE_RETRIES, 0x800718EC, 0x800718FC);
    }
    PSX_RESUME(0x800718EC)
    PSX_BLOCK(ctx, 0x800718EC, 4) {
        li(ctx, A1, reg(ctx, A1) + 1, mask(A1));
        sb(ctx, here(), A1, S0, REC_RETRIES);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071944);
    }
    // too many: reset through slot 1 when a status is set
    PSX_RESUME(0x800718FC)
    PSX_BLOCK(ctx, 0x800718FC, 5) {
        lb(ctx, V0, S0, REC_CONFIG_STATUS, false);
        if (reg(ctx, V0) == 0) {
            fill(ctx);
            PSX_GOTO(ctx, 0x80071910);
        }
        if (!load_global(ctx, V0, SLOT_RESET_PORT))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0), mask(A0, S0));
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x80071910);
    }
    // receive[0] == 0xF3 -> return
    PSX_RESUME(0x80071910)
    PSX_BLOCK(ctx, 0x80071910, 6) {
        if (!lw(ctx, here(), V0, S0, REC_RX_BUFFER))
            PSX_LEAVE();
        lb(ctx, V0, V0, 0, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == ID_CONFIG_MODE, 0x80071944, 0x80071928);
    }
    // caller's buffer 0xFF, 0x00; kind 0
    PSX_RESUME(0x80071928)
    PSX_BLOCK(ctx, 0x80071928, 7) {
        if (!lw(ctx, here(), V1, S0, REC_RECEIVE))
            PSX_LEAVE();
        li(ctx, V0, NO_REPLY);
        sb(ctx, here(), V0, V1, 0);
        sb(ctx, here(), ZERO, V1, 1);
        sb(ctx, here(), ZERO, S0, REC_KIND);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071944);
    }
    PSX_RESUME(0x80071944)
    PSX_BLOCK(ctx, 0x80071944, 4) {
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
