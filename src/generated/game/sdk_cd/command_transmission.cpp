// The one place a command is written to the controller: parameter check, wait for the previous
// command, the position and mode recorded, parameters and command written, then (unless told
// not to) the wait for the first response with the library's time-out.
#include "sync_pass.h"
#include "wait_forms.h"

namespace sdk_cd {

using namespace rk;

namespace {

// Frame (56 bytes): sp+16 the report's fifth value; s0 command at sp+24, s1 parameters at
// sp+28, s2 result buffer at sp+32, s3 no-wait flag at sp+36, s4 kept index at sp+40, s5
// handler result at sp+44, ra at sp+48.
constexpr uint32_t FRAME = 48 + 8;
constexpr int16_t SAVE_S0 = 24, SAVE_RA = 48;

// A pass of the first-response wait: the pass count stepped up to the limit's exit, the
// completion kind compared, one count query. False when the pass is not of that form.
PsxPollSite s_response_loop{};

bool response_pass(const CPUState* ctx, PsxPollShape* shape)
{
    static PsxCalleeRow in_dispatch_row{0, 0, -1};
    *shape = {0, TIMEOUT_PASSES, 1, uint32_t(TIMEOUT_PASS_LIMIT + 2), COMPLETION_KIND & ~3u};
    return add_sync_queries(ctx, 1, shape) && psx_game_text_native_ok_at(&in_dispatch_row, IN_INTERRUPT_DISPATCH);
}

} // namespace

// a0 command (low byte), a1 parameter block or 0, a2 8-byte result buffer or 0, a3 no-wait.
// v0 = 0 sent (and answered without error), -1 error response or time-out, -2 missing block.
//@psx routine sdk_cd::transmit 0x80064400:0x40C
//@psx game 0x80064400 sdk_cd::transmit
//@psx game-resume 0x80064440 sdk_cd::transmit
//@psx game-resume 0x8006445C sdk_cd::transmit
//@psx game-resume 0x80064474 sdk_cd::transmit
//@psx game-resume 0x8006447C sdk_cd::transmit
//@psx game-resume 0x8006448C sdk_cd::transmit
//@psx game-resume 0x800644A8 sdk_cd::transmit
//@psx game-resume 0x800644B0 sdk_cd::transmit
//@psx game-resume 0x800644BC sdk_cd::transmit
//@psx game-resume 0x800644C8 sdk_cd::transmit
//@psx game-resume 0x800644F8 sdk_cd::transmit
//@psx game-resume 0x80064504 sdk_cd::transmit
//@psx game-resume 0x80064510 sdk_cd::transmit
//@psx game-resume 0x80064530 sdk_cd::transmit
//@psx game-resume 0x80064538 sdk_cd::transmit
//@psx game-resume 0x80064548 sdk_cd::transmit
//@psx game-resume 0x80064564 sdk_cd::transmit
//@psx game-resume 0x80064580 sdk_cd::transmit
//@psx game-resume 0x8006459C sdk_cd::transmit
//@psx game-resume 0x800645A4 sdk_cd::transmit
//@psx game-resume 0x800645AC sdk_cd::transmit
//@psx game-resume 0x800645E0 sdk_cd::transmit
//@psx game-resume 0x800645E8 sdk_cd::transmit
//@psx game-resume 0x800645FC sdk_cd::transmit
//@psx game-resume 0x80064624 sdk_cd::transmit
//@psx game-resume 0x8006462C sdk_cd::transmit
//@psx game-resume 0x80064634 sdk_cd::transmit
//@psx game-resume 0x80064644 sdk_cd::transmit
//@psx game-resume 0x8006464C sdk_cd::transmit
//@psx game-resume 0x80064658 sdk_cd::transmit
//@psx game-resume 0x80064664 sdk_cd::transmit
//@psx game-resume 0x80064678 sdk_cd::transmit
//@psx game-resume 0x8006468C sdk_cd::transmit
//@psx game-resume 0x80064698 sdk_cd::transmit
//@psx game-resume 0x800646AC sdk_cd::transmit
//@psx game-resume 0x800646C0 sdk_cd::transmit
//@psx game-resume 0x800646C8 sdk_cd::transmit
//@psx game-resume 0x800646D4 sdk_cd::transmit
//@psx game-resume 0x800646E4 sdk_cd::transmit
//@psx game-resume 0x800646EC sdk_cd::transmit
//@psx game-resume 0x80064734 sdk_cd::transmit
//@psx game-resume 0x80064750 sdk_cd::transmit
//@psx game-resume 0x8006475C sdk_cd::transmit
//@psx game-resume 0x800647BC sdk_cd::transmit
//@psx game-resume 0x800647C4 sdk_cd::transmit
//@psx game-resume 0x800647C8 sdk_cd::transmit
void transmit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TRANSMIT)
    PSX_BLOCK(ctx, 0x80064400, 16) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        for (int16_t r = 0; r < 6; ++r)
            CD_TRY(sw(ctx, here(), S0 + r, SP, SAVE_S0 + 4 * r));
        CD_TRY(sw(ctx, here(), RA, SP, SAVE_RA));
        steps(ctx, 3);  // andi s0; move s1; move s2 (move s3 in the branch's delay slot)
        set(ctx, S0, reg(ctx, A0) & 0xFF);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        CD_TRY(load_word(ctx, V0, TRACE_LEVEL));
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006445C, 0x80064440);
    }
    // Trace: the command's name.
    PSX_RESUME(0x80064440)
    PSX_BLOCK(ctx, 0x80064440, 7) {
        CD_TRY(table_word(ctx, A1, COMMAND_NAMES, S0));
        steps(ctx, 3);
        set(ctx, A0, COMMAND_TRACE_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x8006445C);
    }
    // A command with parameters needs a block.
    PSX_RESUME(0x8006445C)
    PSX_BLOCK(ctx, 0x8006445C, 6) {
        CD_TRY(table_word(ctx, V0, PARAMETER_COUNTS, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800644B0, 0x80064474);
    }
    PSX_RESUME(0x80064474)
    PSX_BLOCK(ctx, 0x80064474, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x800644B0, 0x8006447C);
    }
    PSX_RESUME(0x8006447C)
    PSX_BLOCK(ctx, 0x8006447C, 4) {
        CD_TRY(load_word(ctx, V0, TRACE_LEVEL));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x800644A8, 0x8006448C);
    }
    PSX_RESUME(0x8006448C)
    PSX_BLOCK(ctx, 0x8006448C, 7) {
        CD_TRY(table_word(ctx, A1, COMMAND_NAMES, S0));
        steps(ctx, 3);
        set(ctx, A0, MISSING_PARAMETERS_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800644A8);
    }
    PSX_RESUME(0x800644A8)
    PSX_BLOCK(ctx, 0x800644A8, 2) {
        steps(ctx, 2);
        set(ctx, V0, static_cast<uint32_t>(-2));
        PSX_GOTO(ctx, 0x800647C8);
    }
    // Wait for the previous command (its result is not looked at).
    PSX_RESUME(0x800644B0)
    PSX_BLOCK(ctx, 0x800644B0, 3) {
        steps(ctx, 3);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        PSX_CALL(ctx, COMPLETION_WAIT, 0x800644BC);
    }
    // Command 2 records its four parameter bytes, command 0x0E its first.
    PSX_RESUME(0x800644BC)
    PSX_BLOCK(ctx, 0x800644BC, 3) {
        li1(ctx, V0, CMD_SET_POSITION);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x800644F8, 0x800644C8);
    }
    PSX_RESUME(0x800644C8)
    PSX_BLOCK(ctx, 0x800644C8, 12) {
        for (int16_t i = 0; i < 4; ++i) {
            lb(ctx, V0, S1, i, false);
            store_byte(ctx, V0, LAST_POSITION + i);
        }
        PSX_GOTO(ctx, 0x800644F8);
    }
    PSX_RESUME(0x800644F8)
    PSX_BLOCK(ctx, 0x800644F8, 3) {
        li1(ctx, V0, CMD_SET_MODE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80064510, 0x80064504);
    }
    PSX_RESUME(0x80064504)
    PSX_BLOCK(ctx, 0x80064504, 3) {
        lb(ctx, V0, S1, 0, false);
        store_byte(ctx, V0, LAST_MODE);
        PSX_GOTO(ctx, 0x80064510);
    }
    // Kinds: completion 0; ready 0 for a data command.
    PSX_RESUME(0x80064510)
    PSX_BLOCK(ctx, 0x80064510, 8) {
        store_byte(ctx, ZERO, COMPLETION_KIND);
        CD_TRY(table_word(ctx, V0, DATA_FLAGS, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064538, 0x80064530);
    }
    PSX_RESUME(0x80064530)
    PSX_BLOCK(ctx, 0x80064530, 2) {
        store_byte(ctx, ZERO, READY_KIND);
        PSX_GOTO(ctx, 0x80064538);
    }
    // Index 0, then the parameter bytes (the count read again before each comparison).
    PSX_RESUME(0x80064538)
    PSX_BLOCK(ctx, 0x80064538, 4) {
        CD_TRY(cd_write(ctx, ZERO, REG0_WORD, V0));
        steps(ctx, 1);
        set(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80064548);
    }
    PSX_RESUME(0x80064548)
    PSX_BLOCK(ctx, 0x80064548, 7) {
        CD_TRY(table_word(ctx, V0, PARAMETER_COUNTS, S0));
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, V0)));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064580, 0x80064564);
    }
    PSX_RESUME(0x80064564)
    PSX_BLOCK(ctx, 0x80064564, 7) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S1) + reg(ctx, V1));
        lb(ctx, T0, V0, 0, false);
        CD_TRY(cd_write(ctx, T0, REG2_WORD, V0));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0x80064548);
    }
    // The command byte recorded, then written: the controller starts it.
    PSX_RESUME(0x80064580)
    PSX_BLOCK(ctx, 0x80064580, 7) {
        store_byte(ctx, S0, LAST_COMMAND);
        CD_TRY(cd_write(ctx, S0, REG1_WORD, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x800645A4, 0x8006459C);
    }
    PSX_RESUME(0x8006459C)
    PSX_BLOCK(ctx, 0x8006459C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800647C8);
    }
    // The first response, with the time-out.
    PSX_RESUME(0x800645A4)
    PSX_BLOCK(ctx, 0x800645A4, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x800645AC);
    }
    PSX_RESUME(0x800645AC)
    PSX_BLOCK(ctx, 0x800645AC, ARM_RECORD + 4) {
        CD_TRY(arm_record(ctx, TRANSMISSION_NAME));
        load_byte(ctx, V0, COMPLETION_KIND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800646E4, 0x800645E0);
    }
    PSX_RESUME(0x800645E0)
    PSX_BLOCK(ctx, 0x800645E0, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x800645E8);
    }
    PSX_RESUME(0x800645E8)
    PSX_BLOCK(ctx, 0x800645E8, DEADLINE_TEST) {
        CD_TRY(deadline_passed(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064750, 0x800645FC);
    }
    PSX_RESUME(0x800645FC)
    PSX_BLOCK(ctx, 0x800645FC, PASS_TEST) {
        CD_TRY(count_pass(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80064750, 0x80064624);
    }
    PSX_RESUME(0x80064624)
    PSX_BLOCK(ctx, 0x80064624, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, IN_INTERRUPT_DISPATCH, 0x8006462C);
    }
    PSX_RESUME(0x8006462C)
    PSX_BLOCK(ctx, 0x8006462C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800646D4, 0x80064634);
    }
    // Inside interrupt dispatch: run the handler until it reports nothing.
    PSX_RESUME(0x80064634)
    PSX_BLOCK(ctx, 0x80064634, KEEP_INDEX) {
        CD_TRY(keep_index(ctx, S4));
        PSX_GOTO(ctx, 0x80064644);
    }
    PSX_RESUME(0x80064644)
    PSX_BLOCK(ctx, 0x80064644, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HANDLER, 0x8006464C);
    }
    PSX_RESUME(0x8006464C)
    PSX_BLOCK(ctx, 0x8006464C, 3) {
        steps(ctx, 3);
        set(ctx, S5, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x800646C8, 0x80064658);
    }
    PSX_RESUME(0x80064658)
    PSX_BLOCK(ctx, 0x80064658, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S5) & 4);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006468C, 0x80064664);
    }
    PSX_RESUME(0x80064664)
    PSX_BLOCK(ctx, 0x80064664, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, READY_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006468C, 0x80064678);
    }
    PSX_RESUME(0x80064678)
    PSX_BLOCK(ctx, 0x80064678, CALLBACK_CALL) {
        callback_arguments(ctx, READY_KIND, READY_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006468C);
    }
    PSX_RESUME(0x8006468C)
    PSX_BLOCK(ctx, 0x8006468C, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S5) & 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064644, 0x80064698);
    }
    PSX_RESUME(0x80064698)
    PSX_BLOCK(ctx, 0x80064698, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, COMPLETION_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064644, 0x800646AC);
    }
    PSX_RESUME(0x800646AC)
    PSX_BLOCK(ctx, 0x800646AC, CALLBACK_CALL) {
        callback_arguments(ctx, COMPLETION_KIND, COMPLETION_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x800646C0);
    }
    PSX_RESUME(0x800646C0)
    PSX_BLOCK(ctx, 0x800646C0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80064644);
    }
    PSX_RESUME(0x800646C8)
    PSX_BLOCK(ctx, 0x800646C8, 3) {
        CD_TRY(cd_write(ctx, S4, REG0_WORD, V0));
        PSX_GOTO(ctx, 0x800646D4);
    }
    PSX_RESUME(0x800646D4)
    PSX_BLOCK(ctx, 0x800646D4, 4) {
        load_byte(ctx, V0, COMPLETION_KIND);
        steps(ctx, 2);
        PsxPollShape pass;
        if (reg(ctx, V0) == 0 && response_pass(ctx, &pass))
            PSX_GOTO_POLL(ctx, 0x800645E0, s_response_loop, pass);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800645E0, 0x800646E4);
    }
    // Answered: the response copied out; -1 for an error.
    PSX_RESUME(0x800646E4)
    PSX_BLOCK(ctx, 0x800646E4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x80064734, 0x800646EC);
    }
    PSX_RESUME(0x800646EC)
    PSX_BLOCK(ctx, 0x800646EC, 18) {
        la(ctx, A0, COMPLETION_RESPONSE);
        copy_bytes(ctx, S2, A0, 8);
        PSX_GOTO(ctx, 0x80064734);
    }
    PSX_RESUME(0x80064734)
    PSX_BLOCK(ctx, 0x80064734, 7) {
        load_byte(ctx, V1, COMPLETION_KIND);
        steps(ctx, 5);
        set(ctx, V0, reg(ctx, V1) == KIND_ERROR ? 0xFFFFFFFF : 0);
        PSX_GOTO(ctx, 0x800647C8);
    }
    // Time-out.
    PSX_RESUME(0x80064750)
    PSX_BLOCK(ctx, 0x80064750, 3) {
        steps(ctx, 3);
        set(ctx, A0, TIMEOUT_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x8006475C);
    }
    PSX_RESUME(0x8006475C)
    PSX_BLOCK(ctx, 0x8006475C, TIMEOUT_REPORT) {
        CD_TRY(timeout_report(ctx));
        PSX_CALL(ctx, BIOS_PRINTF, 0x800647BC);
    }
    PSX_RESUME(0x800647BC)
    PSX_BLOCK(ctx, 0x800647BC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLUSH, 0x800647C4);
    }
    PSX_RESUME(0x800647C4)
    PSX_BLOCK(ctx, 0x800647C4, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x800647C8);
    }
    PSX_RESUME(0x800647C8)
    PSX_BLOCK(ctx, 0x800647C8, 9) {
        CD_TRY(lw(ctx, here(), RA, SP, SAVE_RA));
        for (int16_t r = 5; r >= 0; --r)
            CD_TRY(lw(ctx, here(), S0 + r, SP, SAVE_S0 + 4 * r));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
