// The command API: the setters of the callbacks and the trace level, the accessors of what the
// transmission and the handler leave behind, the name lookups, the pass-throughs to the waits,
// and the three issue routines (four tries, a status command first while the lid-open bit is
// set, a position command first for flagged commands given a block, the completion callback
// held back until the main command).
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

// Frame of the issue routines (48 bytes): s0 command at sp+16, s1 parameter block at sp+20,
// s2 result buffer at sp+24, s3 the caller's completion callback at sp+28, s4 tries left at
// sp+32, ra at sp+40.
constexpr uint32_t ISSUE_FRAME = 48;
constexpr uint32_t ISSUE_TRIES = 3;  // counter start: four tries (3 .. 0)

// addiu sp; sw s0-s4, ra; andi s0; move s1; move s2; lui v0; lw s3; li s4, 3: 13.
inline bool open_issue_frame(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - ISSUE_FRAME);
    for (int16_t r = 0; r < 5; ++r)
        if (!sw(ctx, here(), S0 + r, SP, static_cast<int16_t>(16 + 4 * r)))
            return false;
    if (!sw(ctx, here(), RA, SP, 40))
        return false;
    steps(ctx, 3);
    set(ctx, S0, reg(ctx, A0) & 0xFF);
    set(ctx, S1, reg(ctx, A1));
    set(ctx, S2, reg(ctx, A2));
    if (!load_word(ctx, S3, COMPLETION_CALLBACK))
        return false;
    li1(ctx, S4, ISSUE_TRIES);
    return true;
}

// lw ra, s4 .. s0; jr ra; addiu sp: 8.
inline bool close_issue_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 40))
        return false;
    for (int16_t r = 4; r >= 0; --r)
        if (!lw(ctx, here(), S0 + r, SP, static_cast<int16_t>(16 + 4 * r)))
            return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + ISSUE_FRAME);
    return true;
}

// li a0; move a1; move a2; jal; li a3 (delay slot): 5.
inline void transmit_arguments(CPUState* ctx, uint32_t command, uint32_t a1_reg, uint32_t a2_reg, uint32_t no_wait)
{
    steps(ctx, 5);
    set(ctx, A0, command);
    set(ctx, A1, reg(ctx, a1_reg));
    set(ctx, A2, reg(ctx, a2_reg));
    set(ctx, A3, no_wait);
}

} // namespace

// ---- accessors ----

// A byte of the state, zero-extended: lui v0; jr ra; lbu v0 (delay slot); nop: 4.
#define CD_BYTE_ACCESSOR(fn, entry, variable)                                                      \
    void fn(CPUState* ctx)                                                                         \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, entry, 4) {                                                                 \
            steps(ctx, 1);                                                                         \
            load_byte(ctx, V0, variable);                                                          \
            steps(ctx, 1);                                                                         \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine sdk_cd::get_last_status 0x800631CC:0x10
//@psx game 0x800631CC sdk_cd::get_last_status
CD_BYTE_ACCESSOR(get_last_status, GET_LAST_STATUS, LAST_STATUS)

//@psx routine sdk_cd::get_last_mode 0x800631DC:0x10
//@psx game 0x800631DC sdk_cd::get_last_mode
CD_BYTE_ACCESSOR(get_last_mode, GET_LAST_MODE, LAST_MODE)

//@psx routine sdk_cd::get_last_command 0x800631EC:0x10
//@psx game 0x800631EC sdk_cd::get_last_command
CD_BYTE_ACCESSOR(get_last_command, GET_LAST_COMMAND, LAST_COMMAND)

// The address of the last position sent: lui v0; jr ra; addiu v0: 3.
//@psx routine sdk_cd::get_last_position 0x800631FC:0xC
//@psx game 0x800631FC sdk_cd::get_last_position
void get_last_position(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_LAST_POSITION)
    PSX_BLOCK(ctx, 0x800631FC, 3) {
        steps(ctx, 3);
        set(ctx, V0, LAST_POSITION);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---- setters: the old word returned ----

// lui v1; lw v0, lo(v1); sw a0, lo(v1); jr ra; nop: 5.
#define CD_WORD_SETTER(fn, entry, variable)                                                        \
    void fn(CPUState* ctx)                                                                         \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, entry, 5) {                                                                 \
            lui(ctx, V1, hi_part(variable));                                                       \
            CD_TRY(lw(ctx, here(), V0, V1, lo_part(variable)));                                    \
            CD_TRY(sw(ctx, here(), A0, V1, lo_part(variable)));                                    \
            steps(ctx, 2);                                                                         \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine sdk_cd::set_trace_level 0x80063294:0x14
//@psx game 0x80063294 sdk_cd::set_trace_level
CD_WORD_SETTER(set_trace_level, SET_TRACE_LEVEL, TRACE_LEVEL)

// ---- name lookups: a0 & 0xFF below the table's length, else the fallback text ----

//@psx routine sdk_cd::command_name 0x800632A8:0x34
//@psx game 0x800632A8 sdk_cd::command_name
//@psx game-resume 0x800632B8 sdk_cd::command_name
//@psx game-resume 0x800632D0 sdk_cd::command_name
void command_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COMMAND_NAME)
    // andi v1, a0, 0xFF; sltiu v0, v1, n; beqz v0; nop
    PSX_BLOCK(ctx, 0x800632A8, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, A0) & 0xFF);
        set(ctx, V0, reg(ctx, V1) < COMMAND_NAME_COUNT);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800632D0, 0x800632B8);
    }
    PSX_RESUME(0x800632B8)
    PSX_BLOCK(ctx, 0x800632B8, 6) {
        CD_TRY(table_word(ctx, V0, COMMAND_NAMES, V1));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800632D0)
    PSX_BLOCK(ctx, 0x800632D0, 3) {
        steps(ctx, 3);
        set(ctx, V0, UNKNOWN_NAME_TEXT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_cd::kind_name 0x800632DC:0x34
//@psx game 0x800632DC sdk_cd::kind_name
//@psx game-resume 0x800632EC sdk_cd::kind_name
//@psx game-resume 0x80063304 sdk_cd::kind_name
void kind_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_NAME)
    // andi v1, a0, 0xFF; sltiu v0, v1, n; beqz v0; nop
    PSX_BLOCK(ctx, 0x800632DC, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, A0) & 0xFF);
        set(ctx, V0, reg(ctx, V1) < KIND_NAME_COUNT);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063304, 0x800632EC);
    }
    PSX_RESUME(0x800632EC)
    PSX_BLOCK(ctx, 0x800632EC, 6) {
        CD_TRY(table_word(ctx, V0, KIND_NAMES, V1));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80063304)
    PSX_BLOCK(ctx, 0x80063304, 3) {
        steps(ctx, 3);
        set(ctx, V0, UNKNOWN_NAME_TEXT);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---- pass-throughs to the waits (a0, a1 unchanged) ----

//@psx routine sdk_cd::completion_pass_through 0x80063310:0x20
//@psx game 0x80063310 sdk_cd::completion_pass_through
//@psx game-resume 0x80063320 sdk_cd::completion_pass_through
void completion_pass_through(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COMPLETION_PASS_THROUGH)
    // addiu sp, -24; sw ra, 16(sp); jal; nop
    PSX_BLOCK(ctx, 0x80063310, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), RA, SP, 16));
        steps(ctx, 2);
        PSX_CALL(ctx, COMPLETION_WAIT, 0x80063320);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80063320)
    PSX_BLOCK(ctx, 0x80063320, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_cd::data_ready_pass_through 0x80063330:0x20
//@psx game 0x80063330 sdk_cd::data_ready_pass_through
//@psx game-resume 0x80063340 sdk_cd::data_ready_pass_through
void data_ready_pass_through(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DATA_READY_PASS_THROUGH)
    // addiu sp, -24; sw ra, 16(sp); jal; nop
    PSX_BLOCK(ctx, 0x80063330, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), RA, SP, 16));
        steps(ctx, 2);
        PSX_CALL(ctx, DATA_READY_WAIT, 0x80063340);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80063340)
    PSX_BLOCK(ctx, 0x80063340, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---- callback setters ----

//@psx routine sdk_cd::set_completion_callback 0x80063350:0x14
//@psx game 0x80063350 sdk_cd::set_completion_callback
CD_WORD_SETTER(set_completion_callback, SET_COMPLETION_CALLBACK, COMPLETION_CALLBACK)

//@psx routine sdk_cd::set_ready_callback 0x80063364:0x14
//@psx game 0x80063364 sdk_cd::set_ready_callback
CD_WORD_SETTER(set_ready_callback, SET_READY_CALLBACK, READY_CALLBACK)

// ---- issue routines ----

// Issue with the wait for the first response: a0 command (low byte), a1 parameter block or 0,
// a2 result buffer or 0. v0 = 1 answered without error, 0 after four failed tries.
//@psx routine sdk_cd::issue 0x80063378:0x13C
//@psx game 0x80063378 sdk_cd::issue
//@psx game-resume 0x800633AC sdk_cd::issue
//@psx game-resume 0x800633C0 sdk_cd::issue
//@psx game-resume 0x800633D4 sdk_cd::issue
//@psx game-resume 0x800633E8 sdk_cd::issue
//@psx game-resume 0x800633F0 sdk_cd::issue
//@psx game-resume 0x80063408 sdk_cd::issue
//@psx game-resume 0x8006341C sdk_cd::issue
//@psx game-resume 0x80063424 sdk_cd::issue
//@psx game-resume 0x80063440 sdk_cd::issue
//@psx game-resume 0x80063448 sdk_cd::issue
//@psx game-resume 0x80063450 sdk_cd::issue
//@psx game-resume 0x8006345C sdk_cd::issue
//@psx game-resume 0x80063468 sdk_cd::issue
void issue(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ISSUE)
    PSX_BLOCK(ctx, 0x80063378, 13) {
        CD_TRY(open_issue_frame(ctx));
        PSX_GOTO(ctx, 0x800633AC);
    }
    // A try: no completion callback during the pre-commands.
    PSX_RESUME(0x800633AC)
    PSX_BLOCK(ctx, 0x800633AC, 5) {
        CD_TRY(store_word(ctx, ZERO, COMPLETION_CALLBACK));
        li1(ctx, V0, CMD_GET_STATUS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, V0), 0x800633E8, 0x800633C0);
    }
    PSX_RESUME(0x800633C0)
    PSX_BLOCK(ctx, 0x800633C0, 5) {
        load_byte(ctx, V0, LAST_STATUS);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800633E8, 0x800633D4);
    }
    // Lid opened since: command 1 first (its result not looked at).
    PSX_RESUME(0x800633D4)
    PSX_BLOCK(ctx, 0x800633D4, 5) {
        transmit_arguments(ctx, CMD_GET_STATUS, ZERO, ZERO, 0);
        PSX_CALL(ctx, TRANSMIT, 0x800633E8);
    }
    PSX_RESUME(0x800633E8)
    PSX_BLOCK(ctx, 0x800633E8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80063424, 0x800633F0);
    }
    PSX_RESUME(0x800633F0)
    PSX_BLOCK(ctx, 0x800633F0, 6) {
        CD_TRY(table_word(ctx, V0, POSITION_FLAGS, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063424, 0x80063408);
    }
    // A flagged command with a block: command 2 first; its failure costs the try.
    PSX_RESUME(0x80063408)
    PSX_BLOCK(ctx, 0x80063408, 5) {
        transmit_arguments(ctx, CMD_SET_POSITION, S1, S2, 0);
        PSX_CALL(ctx, TRANSMIT, 0x8006341C);
    }
    PSX_RESUME(0x8006341C)
    PSX_BLOCK(ctx, 0x8006341C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80063450, 0x80063424);
    }
    // The caller's callback back, then the main command.
    PSX_RESUME(0x80063424)
    PSX_BLOCK(ctx, 0x80063424, 7) {
        CD_TRY(store_word(ctx, S3, COMPLETION_CALLBACK));
        transmit_arguments(ctx, reg(ctx, S0), S1, S2, 0);
        PSX_CALL(ctx, TRANSMIT, 0x80063440);
    }
    PSX_RESUME(0x80063440)
    PSX_BLOCK(ctx, 0x80063440, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80063450, 0x80063448);
    }

    PSX_RESUME(0x80063448)
    PSX_BLOCK(ctx, 0x80063448, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80063468);
    }

    // A failed try; after the fourth the caller's callback is restored and 0 returned.
    PSX_RESUME(0x80063450)
    PSX_BLOCK(ctx, 0x80063450, 3) {
        steps(ctx, 3);
        set(ctx, S4, reg(ctx, S4) - 1);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S4)) >= 0, 0x800633AC, 0x8006345C);
    }
    PSX_RESUME(0x8006345C)
    PSX_BLOCK(ctx, 0x8006345C, 3) {
        CD_TRY(store_word(ctx, S3, COMPLETION_CALLBACK));
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80063468);
    }
    PSX_RESUME(0x80063468)
    PSX_BLOCK(ctx, 0x80063468, 8) {
        CD_TRY(close_issue_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Issue without result buffer; the main command returns once written. v0 = 1 or 0.
//@psx routine sdk_cd::issue_no_wait 0x800634B4:0x134
//@psx game 0x800634B4 sdk_cd::issue_no_wait
//@psx game-resume 0x800634E8 sdk_cd::issue_no_wait
//@psx game-resume 0x800634FC sdk_cd::issue_no_wait
//@psx game-resume 0x80063510 sdk_cd::issue_no_wait
//@psx game-resume 0x80063524 sdk_cd::issue_no_wait
//@psx game-resume 0x8006352C sdk_cd::issue_no_wait
//@psx game-resume 0x80063544 sdk_cd::issue_no_wait
//@psx game-resume 0x80063558 sdk_cd::issue_no_wait
//@psx game-resume 0x80063560 sdk_cd::issue_no_wait
//@psx game-resume 0x8006357C sdk_cd::issue_no_wait
//@psx game-resume 0x80063584 sdk_cd::issue_no_wait
//@psx game-resume 0x8006358C sdk_cd::issue_no_wait
//@psx game-resume 0x80063598 sdk_cd::issue_no_wait
//@psx game-resume 0x800635A4 sdk_cd::issue_no_wait
void issue_no_wait(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ISSUE_NO_WAIT)
    PSX_BLOCK(ctx, 0x800634B4, 13) {
        CD_TRY(open_issue_frame(ctx));
        PSX_GOTO(ctx, 0x800634E8);
    }
    // A try: no completion callback during the pre-commands.
    PSX_RESUME(0x800634E8)
    PSX_BLOCK(ctx, 0x800634E8, 5) {
        CD_TRY(store_word(ctx, ZERO, COMPLETION_CALLBACK));
        li1(ctx, V0, CMD_GET_STATUS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, V0), 0x80063524, 0x800634FC);
    }
    PSX_RESUME(0x800634FC)
    PSX_BLOCK(ctx, 0x800634FC, 5) {
        load_byte(ctx, V0, LAST_STATUS);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063524, 0x80063510);
    }
    // Lid opened since: command 1 first (its result not looked at).
    PSX_RESUME(0x80063510)
    PSX_BLOCK(ctx, 0x80063510, 5) {
        transmit_arguments(ctx, CMD_GET_STATUS, ZERO, ZERO, 0);
        PSX_CALL(ctx, TRANSMIT, 0x80063524);
    }
    PSX_RESUME(0x80063524)
    PSX_BLOCK(ctx, 0x80063524, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80063560, 0x8006352C);
    }
    PSX_RESUME(0x8006352C)
    PSX_BLOCK(ctx, 0x8006352C, 6) {
        CD_TRY(table_word(ctx, V0, POSITION_FLAGS, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063560, 0x80063544);
    }
    // A flagged command with a block: command 2 first; its failure costs the try.
    PSX_RESUME(0x80063544)
    PSX_BLOCK(ctx, 0x80063544, 5) {
        transmit_arguments(ctx, CMD_SET_POSITION, S1, ZERO, 0);
        PSX_CALL(ctx, TRANSMIT, 0x80063558);
    }
    PSX_RESUME(0x80063558)
    PSX_BLOCK(ctx, 0x80063558, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006358C, 0x80063560);
    }
    // The caller's callback back, then the main command.
    PSX_RESUME(0x80063560)
    PSX_BLOCK(ctx, 0x80063560, 7) {
        CD_TRY(store_word(ctx, S3, COMPLETION_CALLBACK));
        transmit_arguments(ctx, reg(ctx, S0), S1, ZERO, 1);
        PSX_CALL(ctx, TRANSMIT, 0x8006357C);
    }
    PSX_RESUME(0x8006357C)
    PSX_BLOCK(ctx, 0x8006357C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006358C, 0x80063584);
    }

    PSX_RESUME(0x80063584)
    PSX_BLOCK(ctx, 0x80063584, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800635A4);
    }

    // A failed try; after the fourth the caller's callback is restored and 0 returned.
    PSX_RESUME(0x8006358C)
    PSX_BLOCK(ctx, 0x8006358C, 3) {
        steps(ctx, 3);
        set(ctx, S4, reg(ctx, S4) - 1);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S4)) >= 0, 0x800634E8, 0x80063598);
    }
    PSX_RESUME(0x80063598)
    PSX_BLOCK(ctx, 0x80063598, 3) {
        CD_TRY(store_word(ctx, S3, COMPLETION_CALLBACK));
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800635A4);
    }
    PSX_RESUME(0x800635A4)
    PSX_BLOCK(ctx, 0x800635A4, 8) {
        CD_TRY(close_issue_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Issue as the first, then the wait for the command's completion: v0 = 1 only when it
// completed (2); 0 for an error, a time-out or four failed tries.
//@psx routine sdk_cd::issue_and_complete 0x800635E8:0x14C
//@psx game 0x800635E8 sdk_cd::issue_and_complete
//@psx game-resume 0x8006361C sdk_cd::issue_and_complete
//@psx game-resume 0x80063630 sdk_cd::issue_and_complete
//@psx game-resume 0x80063644 sdk_cd::issue_and_complete
//@psx game-resume 0x80063658 sdk_cd::issue_and_complete
//@psx game-resume 0x80063660 sdk_cd::issue_and_complete
//@psx game-resume 0x80063678 sdk_cd::issue_and_complete
//@psx game-resume 0x8006368C sdk_cd::issue_and_complete
//@psx game-resume 0x80063694 sdk_cd::issue_and_complete
//@psx game-resume 0x800636B0 sdk_cd::issue_and_complete
//@psx game-resume 0x800636B8 sdk_cd::issue_and_complete
//@psx game-resume 0x800636C4 sdk_cd::issue_and_complete
//@psx game-resume 0x800636D0 sdk_cd::issue_and_complete
//@psx game-resume 0x800636DC sdk_cd::issue_and_complete
//@psx game-resume 0x800636E8 sdk_cd::issue_and_complete
void issue_and_complete(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ISSUE_AND_COMPLETE)
    PSX_BLOCK(ctx, 0x800635E8, 13) {
        CD_TRY(open_issue_frame(ctx));
        PSX_GOTO(ctx, 0x8006361C);
    }
    // A try: no completion callback during the pre-commands.
    PSX_RESUME(0x8006361C)
    PSX_BLOCK(ctx, 0x8006361C, 5) {
        CD_TRY(store_word(ctx, ZERO, COMPLETION_CALLBACK));
        li1(ctx, V0, CMD_GET_STATUS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, V0), 0x80063658, 0x80063630);
    }
    PSX_RESUME(0x80063630)
    PSX_BLOCK(ctx, 0x80063630, 5) {
        load_byte(ctx, V0, LAST_STATUS);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063658, 0x80063644);
    }
    // Lid opened since: command 1 first (its result not looked at).
    PSX_RESUME(0x80063644)
    PSX_BLOCK(ctx, 0x80063644, 5) {
        transmit_arguments(ctx, CMD_GET_STATUS, ZERO, ZERO, 0);
        PSX_CALL(ctx, TRANSMIT, 0x80063658);
    }
    PSX_RESUME(0x80063658)
    PSX_BLOCK(ctx, 0x80063658, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80063694, 0x80063660);
    }
    PSX_RESUME(0x80063660)
    PSX_BLOCK(ctx, 0x80063660, 6) {
        CD_TRY(table_word(ctx, V0, POSITION_FLAGS, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063694, 0x80063678);
    }
    // A flagged command with a block: command 2 first; its failure costs the try.
    PSX_RESUME(0x80063678)
    PSX_BLOCK(ctx, 0x80063678, 5) {
        transmit_arguments(ctx, CMD_SET_POSITION, S1, S2, 0);
        PSX_CALL(ctx, TRANSMIT, 0x8006368C);
    }
    PSX_RESUME(0x8006368C)
    PSX_BLOCK(ctx, 0x8006368C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800636D0, 0x80063694);
    }
    // The caller's callback back, then the main command.
    PSX_RESUME(0x80063694)
    PSX_BLOCK(ctx, 0x80063694, 7) {
        CD_TRY(store_word(ctx, S3, COMPLETION_CALLBACK));
        transmit_arguments(ctx, reg(ctx, S0), S1, S2, 0);
        PSX_CALL(ctx, TRANSMIT, 0x800636B0);
    }
    PSX_RESUME(0x800636B0)
    PSX_BLOCK(ctx, 0x800636B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800636D0, 0x800636B8);
    }

    // Sent: wait for its completion; 1 only for a completion (2).
    PSX_RESUME(0x800636B8)
    PSX_BLOCK(ctx, 0x800636B8, 3) {
        steps(ctx, 3);
        set(ctx, A0, 0);
        set(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, COMPLETION_WAIT, 0x800636C4);
    }
    PSX_RESUME(0x800636C4)
    PSX_BLOCK(ctx, 0x800636C4, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) == KIND_COMPLETE);
        PSX_GOTO(ctx, 0x800636E8);
    }

    // A failed try; after the fourth the caller's callback is restored and 0 returned.
    PSX_RESUME(0x800636D0)
    PSX_BLOCK(ctx, 0x800636D0, 3) {
        steps(ctx, 3);
        set(ctx, S4, reg(ctx, S4) - 1);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S4)) >= 0, 0x8006361C, 0x800636DC);
    }
    PSX_RESUME(0x800636DC)
    PSX_BLOCK(ctx, 0x800636DC, 3) {
        CD_TRY(store_word(ctx, S3, COMPLETION_CALLBACK));
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800636E8);
    }
    PSX_RESUME(0x800636E8)
    PSX_BLOCK(ctx, 0x800636E8, 8) {
        CD_TRY(close_issue_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
