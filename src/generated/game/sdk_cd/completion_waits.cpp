// The completion wait and the data-ready wait over the kinds the interrupt handler records, and
// the flush that acknowledges every pending controller interrupt. Both waits arm the time-out
// record, give up after 960 vblanks or more than 0x3C0000 passes, and poll the handler
// themselves (ready callback before completion callback) when called inside interrupt dispatch.
#include "sync_pass.h"
#include "wait_forms.h"

namespace sdk_cd {

using namespace rk;

namespace {

// Frame of both waits (48 bytes): sp+16 the report's fifth value, s0 mode at sp+24, s1 buffer
// at sp+28, s2 kept index at sp+32, s3 handler result at sp+36, ra at sp+40.
constexpr uint32_t WAIT_FRAME = 48;

// addiu sp; sw s0-s3, ra; move s0, a0; move s1, a1; jal; li a0, -1: 10.
inline bool open_wait_frame(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - WAIT_FRAME);
    if (!sw(ctx, here(), S0, SP, 24) || !sw(ctx, here(), S1, SP, 28) || !sw(ctx, here(), S2, SP, 32) ||
        !sw(ctx, here(), S3, SP, 36) || !sw(ctx, here(), RA, SP, 40))
        return false;
    steps(ctx, 4);
    set(ctx, S0, reg(ctx, A0));
    set(ctx, S1, reg(ctx, A1));
    set(ctx, A0, 0xFFFFFFFF);
    return true;
}

// lw ra, s3, s2, s1, s0; jr ra; addiu sp: 7.
inline bool close_wait_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 40) || !lw(ctx, here(), S3, SP, 36) || !lw(ctx, here(), S2, SP, 32) ||
        !lw(ctx, here(), S1, SP, 28) || !lw(ctx, here(), S0, SP, 24))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + WAIT_FRAME);
    return true;
}

// A pass of either wait's loop: the pass count stepped up to the limit's exit, the kinds
// compared, one count query. False when the pass is not of that form.
PsxPollSite s_completion_loop{}, s_data_ready_loop{};

bool wait_pass(const CPUState* ctx, PsxPollShape* shape)
{
    static PsxCalleeRow in_dispatch_row{0, 0, -1};
    *shape = {0, TIMEOUT_PASSES, 1, uint32_t(TIMEOUT_PASS_LIMIT + 2), COMPLETION_KIND & ~3u};
    return add_sync_queries(ctx, 1, shape) && psx_game_text_native_ok_at(&in_dispatch_row, IN_INTERRUPT_DISPATCH);
}

// The found kind's response copied to the buffer in s1: lui a0; addiu a0; 8 x (lbu, sb): 18.
constexpr uint32_t COPY_RESPONSE = 18;
inline void copy_response(CPUState* ctx, uint32_t area)
{
    la(ctx, A0, area);
    copy_bytes(ctx, S1, A0, 8);
}

} // namespace

// Completion wait: a0 = 0 wait, else check once; a1 = response buffer or 0. v0 = 2 or 5 (the
// completion kind then reads 2), 0 (check, nothing yet) or -1 (time-out).
//@psx routine sdk_cd::completion_wait 0x80063EB8:0x280
//@psx game 0x80063EB8 sdk_cd::completion_wait
//@psx game-resume 0x80063EE0 sdk_cd::completion_wait
//@psx game-resume 0x80063F04 sdk_cd::completion_wait
//@psx game-resume 0x80063F0C sdk_cd::completion_wait
//@psx game-resume 0x80063F20 sdk_cd::completion_wait
//@psx game-resume 0x80063F48 sdk_cd::completion_wait
//@psx game-resume 0x80063F50 sdk_cd::completion_wait
//@psx game-resume 0x80063F58 sdk_cd::completion_wait
//@psx game-resume 0x80063F68 sdk_cd::completion_wait
//@psx game-resume 0x80063F70 sdk_cd::completion_wait
//@psx game-resume 0x80063F7C sdk_cd::completion_wait
//@psx game-resume 0x80063F88 sdk_cd::completion_wait
//@psx game-resume 0x80063F9C sdk_cd::completion_wait
//@psx game-resume 0x80063FB0 sdk_cd::completion_wait
//@psx game-resume 0x80063FBC sdk_cd::completion_wait
//@psx game-resume 0x80063FD0 sdk_cd::completion_wait
//@psx game-resume 0x80063FE4 sdk_cd::completion_wait
//@psx game-resume 0x80063FEC sdk_cd::completion_wait
//@psx game-resume 0x80063FF8 sdk_cd::completion_wait
//@psx game-resume 0x8006400C sdk_cd::completion_wait
//@psx game-resume 0x80064018 sdk_cd::completion_wait
//@psx game-resume 0x80064020 sdk_cd::completion_wait
//@psx game-resume 0x80064028 sdk_cd::completion_wait
//@psx game-resume 0x8006403C sdk_cd::completion_wait
//@psx game-resume 0x80064084 sdk_cd::completion_wait
//@psx game-resume 0x8006408C sdk_cd::completion_wait
//@psx game-resume 0x80064098 sdk_cd::completion_wait
//@psx game-resume 0x800640F8 sdk_cd::completion_wait
//@psx game-resume 0x80064100 sdk_cd::completion_wait
//@psx game-resume 0x80064104 sdk_cd::completion_wait
void completion_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COMPLETION_WAIT)
    PSX_BLOCK(ctx, 0x80063EB8, 10) {
        CD_TRY(open_wait_frame(ctx));
        PSX_CALL(ctx, FRAME_SYNC, 0x80063EE0);
    }
    PSX_RESUME(0x80063EE0)
    PSX_BLOCK(ctx, 0x80063EE0, ARM_RECORD) {
        CD_TRY(arm_record(ctx, COMPLETION_WAIT_NAME));
        PSX_GOTO(ctx, 0x80063F04);
    }
    // One pass.
    PSX_RESUME(0x80063F04)
    PSX_BLOCK(ctx, 0x80063F04, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80063F0C);
    }
    PSX_RESUME(0x80063F0C)
    PSX_BLOCK(ctx, 0x80063F0C, DEADLINE_TEST) {
        CD_TRY(deadline_passed(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006408C, 0x80063F20);
    }
    PSX_RESUME(0x80063F20)
    PSX_BLOCK(ctx, 0x80063F20, PASS_TEST) {
        CD_TRY(count_pass(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006408C, 0x80063F48);
    }
    PSX_RESUME(0x80063F48)
    PSX_BLOCK(ctx, 0x80063F48, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, IN_INTERRUPT_DISPATCH, 0x80063F50);
    }
    PSX_RESUME(0x80063F50)
    PSX_BLOCK(ctx, 0x80063F50, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063FF8, 0x80063F58);
    }
    // Inside interrupt dispatch: run the handler until it reports nothing.
    PSX_RESUME(0x80063F58)
    PSX_BLOCK(ctx, 0x80063F58, KEEP_INDEX) {
        CD_TRY(keep_index(ctx, S2));
        PSX_GOTO(ctx, 0x80063F68);
    }
    PSX_RESUME(0x80063F68)
    PSX_BLOCK(ctx, 0x80063F68, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HANDLER, 0x80063F70);
    }
    PSX_RESUME(0x80063F70)
    PSX_BLOCK(ctx, 0x80063F70, 3) {
        steps(ctx, 3);
        set(ctx, S3, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x80063FEC, 0x80063F7C);
    }
    PSX_RESUME(0x80063F7C)
    PSX_BLOCK(ctx, 0x80063F7C, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S3) & 4);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063FB0, 0x80063F88);
    }
    PSX_RESUME(0x80063F88)
    PSX_BLOCK(ctx, 0x80063F88, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, READY_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063FB0, 0x80063F9C);
    }
    PSX_RESUME(0x80063F9C)
    PSX_BLOCK(ctx, 0x80063F9C, CALLBACK_CALL) {
        callback_arguments(ctx, READY_KIND, READY_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x80063FB0);
    }
    PSX_RESUME(0x80063FB0)
    PSX_BLOCK(ctx, 0x80063FB0, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S3) & 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063F68, 0x80063FBC);
    }
    PSX_RESUME(0x80063FBC)
    PSX_BLOCK(ctx, 0x80063FBC, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, COMPLETION_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063F68, 0x80063FD0);
    }
    PSX_RESUME(0x80063FD0)
    PSX_BLOCK(ctx, 0x80063FD0, CALLBACK_CALL) {
        callback_arguments(ctx, COMPLETION_KIND, COMPLETION_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x80063FE4);
    }
    PSX_RESUME(0x80063FE4)
    PSX_BLOCK(ctx, 0x80063FE4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80063F68);
    }
    PSX_RESUME(0x80063FEC)
    PSX_BLOCK(ctx, 0x80063FEC, 3) {
        CD_TRY(cd_write(ctx, S2, REG0_WORD, V0));
        PSX_GOTO(ctx, 0x80063FF8);
    }
    // The kind: 2 or 5 ends the wait.
    PSX_RESUME(0x80063FF8)
    PSX_BLOCK(ctx, 0x80063FF8, 5) {
        load_byte(ctx, V1, COMPLETION_KIND);
        li1(ctx, V0, KIND_COMPLETE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80064028, 0x8006400C);
    }
    PSX_RESUME(0x8006400C)
    PSX_BLOCK(ctx, 0x8006400C, 3) {
        li1(ctx, V0, KIND_ERROR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80064028, 0x80064018);
    }
    PSX_RESUME(0x80064018)
    PSX_BLOCK(ctx, 0x80064018, 2) {
        steps(ctx, 2);
        PsxPollShape pass;
        if (reg(ctx, S0) == 0 && wait_pass(ctx, &pass))
            PSX_GOTO_POLL(ctx, 0x80063F04, s_completion_loop, pass);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80063F04, 0x80064020);
    }
    PSX_RESUME(0x80064020)
    PSX_BLOCK(ctx, 0x80064020, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80064104);
    }
    PSX_RESUME(0x80064028)
    PSX_BLOCK(ctx, 0x80064028, 5) {
        li1(ctx, V0, KIND_COMPLETE);
        store_byte(ctx, V0, COMPLETION_KIND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80064084, 0x8006403C);
    }
    PSX_RESUME(0x8006403C)
    PSX_BLOCK(ctx, 0x8006403C, COPY_RESPONSE) {
        copy_response(ctx, COMPLETION_RESPONSE);
        PSX_GOTO(ctx, 0x80064084);
    }
    PSX_RESUME(0x80064084)
    PSX_BLOCK(ctx, 0x80064084, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x80064104);
    }
    // Time-out.
    PSX_RESUME(0x8006408C)
    PSX_BLOCK(ctx, 0x8006408C, 3) {
        steps(ctx, 3);
        set(ctx, A0, TIMEOUT_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80064098);
    }
    PSX_RESUME(0x80064098)
    PSX_BLOCK(ctx, 0x80064098, TIMEOUT_REPORT) {
        CD_TRY(timeout_report(ctx));
        PSX_CALL(ctx, BIOS_PRINTF, 0x800640F8);
    }
    PSX_RESUME(0x800640F8)
    PSX_BLOCK(ctx, 0x800640F8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLUSH, 0x80064100);
    }
    PSX_RESUME(0x80064100)
    PSX_BLOCK(ctx, 0x80064100, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80064104);
    }
    PSX_RESUME(0x80064104)
    PSX_BLOCK(ctx, 0x80064104, 7) {
        CD_TRY(close_wait_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Data-ready wait: as the completion wait over the data-end kind, then the ready kind; the kind
// found is cleared to 0. v0 = 1, 4 or 5, 0 (check, nothing yet) or -1 (time-out).
//@psx routine sdk_cd::data_ready_wait 0x80064138:0x2C8
//@psx game 0x80064138 sdk_cd::data_ready_wait
//@psx game-resume 0x80064160 sdk_cd::data_ready_wait
//@psx game-resume 0x80064184 sdk_cd::data_ready_wait
//@psx game-resume 0x8006418C sdk_cd::data_ready_wait
//@psx game-resume 0x800641A0 sdk_cd::data_ready_wait
//@psx game-resume 0x800641C8 sdk_cd::data_ready_wait
//@psx game-resume 0x800641D0 sdk_cd::data_ready_wait
//@psx game-resume 0x800641D8 sdk_cd::data_ready_wait
//@psx game-resume 0x800641E8 sdk_cd::data_ready_wait
//@psx game-resume 0x800641F0 sdk_cd::data_ready_wait
//@psx game-resume 0x800641FC sdk_cd::data_ready_wait
//@psx game-resume 0x80064208 sdk_cd::data_ready_wait
//@psx game-resume 0x8006421C sdk_cd::data_ready_wait
//@psx game-resume 0x80064230 sdk_cd::data_ready_wait
//@psx game-resume 0x8006423C sdk_cd::data_ready_wait
//@psx game-resume 0x80064250 sdk_cd::data_ready_wait
//@psx game-resume 0x80064264 sdk_cd::data_ready_wait
//@psx game-resume 0x8006426C sdk_cd::data_ready_wait
//@psx game-resume 0x80064278 sdk_cd::data_ready_wait
//@psx game-resume 0x80064288 sdk_cd::data_ready_wait
//@psx game-resume 0x80064298 sdk_cd::data_ready_wait
//@psx game-resume 0x800642E0 sdk_cd::data_ready_wait
//@psx game-resume 0x800642F0 sdk_cd::data_ready_wait
//@psx game-resume 0x80064300 sdk_cd::data_ready_wait
//@psx game-resume 0x80064348 sdk_cd::data_ready_wait
//@psx game-resume 0x80064350 sdk_cd::data_ready_wait
//@psx game-resume 0x80064358 sdk_cd::data_ready_wait
//@psx game-resume 0x80064360 sdk_cd::data_ready_wait
//@psx game-resume 0x8006436C sdk_cd::data_ready_wait
//@psx game-resume 0x800643CC sdk_cd::data_ready_wait
//@psx game-resume 0x800643D4 sdk_cd::data_ready_wait
//@psx game-resume 0x800643D8 sdk_cd::data_ready_wait
void data_ready_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DATA_READY_WAIT)
    PSX_BLOCK(ctx, 0x80064138, 10) {
        CD_TRY(open_wait_frame(ctx));
        PSX_CALL(ctx, FRAME_SYNC, 0x80064160);
    }
    PSX_RESUME(0x80064160)
    PSX_BLOCK(ctx, 0x80064160, ARM_RECORD) {
        CD_TRY(arm_record(ctx, DATA_READY_WAIT_NAME));
        PSX_GOTO(ctx, 0x80064184);
    }
    // One pass.
    PSX_RESUME(0x80064184)
    PSX_BLOCK(ctx, 0x80064184, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x8006418C);
    }
    PSX_RESUME(0x8006418C)
    PSX_BLOCK(ctx, 0x8006418C, DEADLINE_TEST) {
        CD_TRY(deadline_passed(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80064360, 0x800641A0);
    }
    PSX_RESUME(0x800641A0)
    PSX_BLOCK(ctx, 0x800641A0, PASS_TEST) {
        CD_TRY(count_pass(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80064360, 0x800641C8);
    }
    PSX_RESUME(0x800641C8)
    PSX_BLOCK(ctx, 0x800641C8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, IN_INTERRUPT_DISPATCH, 0x800641D0);
    }
    PSX_RESUME(0x800641D0)
    PSX_BLOCK(ctx, 0x800641D0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064278, 0x800641D8);
    }
    // Inside interrupt dispatch: run the handler until it reports nothing.
    PSX_RESUME(0x800641D8)
    PSX_BLOCK(ctx, 0x800641D8, KEEP_INDEX) {
        CD_TRY(keep_index(ctx, S2));
        PSX_GOTO(ctx, 0x800641E8);
    }
    PSX_RESUME(0x800641E8)
    PSX_BLOCK(ctx, 0x800641E8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, HANDLER, 0x800641F0);
    }
    PSX_RESUME(0x800641F0)
    PSX_BLOCK(ctx, 0x800641F0, 3) {
        steps(ctx, 3);
        set(ctx, S3, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x8006426C, 0x800641FC);
    }
    PSX_RESUME(0x800641FC)
    PSX_BLOCK(ctx, 0x800641FC, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S3) & 4);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064230, 0x80064208);
    }
    PSX_RESUME(0x80064208)
    PSX_BLOCK(ctx, 0x80064208, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, READY_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064230, 0x8006421C);
    }
    PSX_RESUME(0x8006421C)
    PSX_BLOCK(ctx, 0x8006421C, CALLBACK_CALL) {
        callback_arguments(ctx, READY_KIND, READY_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x80064230);
    }
    PSX_RESUME(0x80064230)
    PSX_BLOCK(ctx, 0x80064230, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S3) & 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800641E8, 0x8006423C);
    }
    PSX_RESUME(0x8006423C)
    PSX_BLOCK(ctx, 0x8006423C, CALLBACK_TEST) {
        CD_TRY(load_callback(ctx, COMPLETION_CALLBACK));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800641E8, 0x80064250);
    }
    PSX_RESUME(0x80064250)
    PSX_BLOCK(ctx, 0x80064250, CALLBACK_CALL) {
        callback_arguments(ctx, COMPLETION_KIND, COMPLETION_RESPONSE);
        PSX_CALL(ctx, reg(ctx, V0), 0x80064264);
    }
    PSX_RESUME(0x80064264)
    PSX_BLOCK(ctx, 0x80064264, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800641E8);
    }
    PSX_RESUME(0x8006426C)
    PSX_BLOCK(ctx, 0x8006426C, 3) {
        CD_TRY(cd_write(ctx, S2, REG0_WORD, V0));
        PSX_GOTO(ctx, 0x80064278);
    }
    // The data-end kind first, then the ready kind; the one found is cleared.
    PSX_RESUME(0x80064278)
    PSX_BLOCK(ctx, 0x80064278, 4) {
        load_byte(ctx, V1, DATA_END_KIND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800642E0, 0x80064288);
    }
    PSX_RESUME(0x80064288)
    PSX_BLOCK(ctx, 0x80064288, 4) {
        store_byte(ctx, ZERO, DATA_END_KIND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80064348, 0x80064298);
    }
    PSX_RESUME(0x80064298)
    PSX_BLOCK(ctx, 0x80064298, COPY_RESPONSE) {
        copy_response(ctx, DATA_END_RESPONSE);
        PSX_GOTO(ctx, 0x80064348);
    }
    PSX_RESUME(0x800642E0)
    PSX_BLOCK(ctx, 0x800642E0, 4) {
        load_byte(ctx, V1, READY_KIND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80064350, 0x800642F0);
    }
    PSX_RESUME(0x800642F0)
    PSX_BLOCK(ctx, 0x800642F0, 4) {
        store_byte(ctx, ZERO, READY_KIND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80064348, 0x80064300);
    }
    PSX_RESUME(0x80064300)
    PSX_BLOCK(ctx, 0x80064300, COPY_RESPONSE) {
        copy_response(ctx, READY_RESPONSE);
        PSX_GOTO(ctx, 0x80064348);
    }
    PSX_RESUME(0x80064348)
    PSX_BLOCK(ctx, 0x80064348, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x800643D8);
    }
    PSX_RESUME(0x80064350)
    PSX_BLOCK(ctx, 0x80064350, 2) {
        steps(ctx, 2);
        PsxPollShape pass;
        if (reg(ctx, S0) == 0 && wait_pass(ctx, &pass))
            PSX_GOTO_POLL(ctx, 0x80064184, s_data_ready_loop, pass);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80064184, 0x80064358);
    }
    PSX_RESUME(0x80064358)
    PSX_BLOCK(ctx, 0x80064358, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800643D8);
    }
    // Time-out.
    PSX_RESUME(0x80064360)
    PSX_BLOCK(ctx, 0x80064360, 3) {
        steps(ctx, 3);
        set(ctx, A0, TIMEOUT_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x8006436C);
    }
    PSX_RESUME(0x8006436C)
    PSX_BLOCK(ctx, 0x8006436C, TIMEOUT_REPORT) {
        CD_TRY(timeout_report(ctx));
        PSX_CALL(ctx, BIOS_PRINTF, 0x800643CC);
    }
    PSX_RESUME(0x800643CC)
    PSX_BLOCK(ctx, 0x800643CC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLUSH, 0x800643D4);
    }
    PSX_RESUME(0x800643D4)
    PSX_BLOCK(ctx, 0x800643D4, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x800643D8);
    }
    PSX_RESUME(0x800643D8)
    PSX_BLOCK(ctx, 0x800643D8, 7) {
        CD_TRY(close_wait_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flush: acknowledges every pending controller interrupt (no bound: it ends when the controller
// reports no cause), resets the kinds to their idle values (data end 0, ready 0, completion 2),
// index 0, request register 0, and the common bus delay. v0 = 0x1325.
//@psx routine sdk_cd::flush 0x80064894:0xD4
//@psx game 0x80064894 sdk_cd::flush
//@psx game-resume 0x800648BC sdk_cd::flush
//@psx game-resume 0x80064900 sdk_cd::flush
void flush(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLUSH)
    PSX_BLOCK(ctx, 0x80064894, 10) {
        li1(ctx, V0, 1);
        CD_TRY(cd_write(ctx, V0, REG0_WORD));
        CD_TRY(cd_read(ctx, V0, REG3_WORD));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & REG3_CAUSE);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80064900, 0x800648BC);
    }
    PSX_RESUME(0x800648BC)
    PSX_BLOCK(ctx, 0x800648BC, 17) {
        li1(ctx, V0, 1);
        CD_TRY(cd_write(ctx, V0, REG0_WORD));
        li1(ctx, V0, 7);
        CD_TRY(cd_write(ctx, V0, REG3_WORD));
        CD_TRY(cd_write(ctx, V0, REG2_WORD));
        CD_TRY(cd_read(ctx, V0, REG3_WORD));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & REG3_CAUSE);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800648BC, 0x80064900);
    }
    PSX_RESUME(0x80064900)
    PSX_BLOCK(ctx, 0x80064900, 19) {
        store_byte(ctx, ZERO, DATA_END_KIND);
        store_byte(ctx, ZERO, READY_KIND);
        li1(ctx, V0, KIND_COMPLETE);
        store_byte(ctx, V0, COMPLETION_KIND);
        CD_TRY(cd_write(ctx, ZERO, REG0_WORD));
        CD_TRY(cd_write(ctx, ZERO, REG3_WORD));
        li1(ctx, V0, BUS_DELAY_NORMAL);
        CD_TRY(load_word(ctx, V1, BUS_DELAY_WORD));
        CD_TRY(sw(ctx, here(), V0, V1, 0));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
