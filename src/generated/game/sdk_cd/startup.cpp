// Start-up of the CD library: the reset by mode (up to five attempts), the standard callbacks
// that deliver CD events through the BIOS, the read engine's end hook and transfer mode; the
// flush pass-through and the stream buffer set-up.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

constexpr uint32_t RESET_ATTEMPTS = 4;  // counter start: five attempts (4 .. 0)

// addiu sp, -24; sw ra, 16(sp): 2.
inline bool open_small_frame(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 24);
    return sw(ctx, here(), RA, SP, 16);
}

// lw ra, 16(sp); nop; jr ra; addiu sp, 24: 4.
inline bool close_small_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    steps(ctx, 3);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

// Frame of the start-up and the reset (24 bytes): s0 at sp+16, ra at sp+20.
inline bool open_s0_frame(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 24);
    return sw(ctx, here(), S0, SP, 16) && sw(ctx, here(), RA, SP, 20);
}

// lw ra; lw s0; jr ra; addiu sp: 4.
inline bool close_s0_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

} // namespace

// a0 stream buffer, a1 its length in slots; both stored, then the stream reset (its v0).
//@psx routine sdk_cd::set_stream_buffer 0x8006309C:0x30
//@psx game 0x8006309C sdk_cd::set_stream_buffer
//@psx game-resume 0x800630B8 sdk_cd::set_stream_buffer
void set_stream_buffer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_STREAM_BUFFER)
    PSX_BLOCK(ctx, 0x8006309C, 7) {
        CD_TRY(open_small_frame(ctx));
        CD_TRY(store_word(ctx, A0, STREAM_BUFFER));
        lui(ctx, AT, hi_part(STREAM_SLOTS));
        steps(ctx, 1);
        CD_TRY(sw(ctx, here(), A1, AT, lo_part(STREAM_SLOTS)));
        PSX_CALL(ctx, STREAM_RESET, 0x800630B8);
    }
    PSX_RESUME(0x800630B8)
    PSX_BLOCK(ctx, 0x800630B8, 4) {
        CD_TRY(close_small_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 started (callbacks, end hook and plain transfer mode installed), 0 after five failed
// resets (the failure text printed).
//@psx routine sdk_cd::start_up 0x800630CC:0x84
//@psx game 0x800630CC sdk_cd::start_up
//@psx game-resume 0x800630DC sdk_cd::start_up
//@psx game-resume 0x800630E4 sdk_cd::start_up
//@psx game-resume 0x800630F4 sdk_cd::start_up
//@psx game-resume 0x800630FC sdk_cd::start_up
//@psx game-resume 0x80063108 sdk_cd::start_up
//@psx game-resume 0x80063110 sdk_cd::start_up
//@psx game-resume 0x8006311C sdk_cd::start_up
//@psx game-resume 0x80063128 sdk_cd::start_up
//@psx game-resume 0x80063134 sdk_cd::start_up
//@psx game-resume 0x8006313C sdk_cd::start_up
//@psx game-resume 0x80063140 sdk_cd::start_up
void start_up(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_UP)
    PSX_BLOCK(ctx, 0x800630CC, 4) {
        CD_TRY(open_s0_frame(ctx));
        li1(ctx, S0, RESET_ATTEMPTS);
        PSX_GOTO(ctx, 0x800630DC);
    }
    PSX_RESUME(0x800630DC)
    PSX_BLOCK(ctx, 0x800630DC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, RESET_BY_MODE, 0x800630E4);
    }
    PSX_RESUME(0x800630E4)
    PSX_BLOCK(ctx, 0x800630E4, 4) {
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, S0) - 1);
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 1, 0x80063110, 0x800630F4);
    }
    PSX_RESUME(0x800630F4)
    PSX_BLOCK(ctx, 0x800630F4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S0)) >= 0, 0x800630DC, 0x800630FC);
    }
    // Five failures: the message (a1-a3 as the reset left them), v0 = 0.
    PSX_RESUME(0x800630FC)
    PSX_BLOCK(ctx, 0x800630FC, 3) {
        steps(ctx, 3);
        set(ctx, A0, STARTUP_FAILED_TEXT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80063108);
    }
    PSX_RESUME(0x80063108)
    PSX_BLOCK(ctx, 0x80063108, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80063140);
    }
    PSX_RESUME(0x80063110)
    PSX_BLOCK(ctx, 0x80063110, 3) {
        steps(ctx, 3);
        set(ctx, A0, DELIVER_COMMAND_END);
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x8006311C);
    }
    PSX_RESUME(0x8006311C)
    PSX_BLOCK(ctx, 0x8006311C, 3) {
        steps(ctx, 3);
        set(ctx, A0, DELIVER_DATA_READY);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80063128);
    }
    PSX_RESUME(0x80063128)
    PSX_BLOCK(ctx, 0x80063128, 3) {
        steps(ctx, 3);
        set(ctx, A0, DELIVER_READ_END);
        PSX_CALL(ctx, SET_READ_END_HOOK, 0x80063134);
    }
    PSX_RESUME(0x80063134)
    PSX_BLOCK(ctx, 0x80063134, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_READ_TRANSFER_MODE, 0x8006313C);
    }
    PSX_RESUME(0x8006313C)
    PSX_BLOCK(ctx, 0x8006313C, 1) {
        li1(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80063140);
    }
    PSX_RESUME(0x80063140)
    PSX_BLOCK(ctx, 0x80063140, 4) {
        CD_TRY(close_s0_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The event deliveries installed by the start-up: class 0xF0000003 with their spec; the
// callback arguments are ignored and the stub's v0 returned.
// addiu sp; sw ra; lui a0; ori a0; jal; li a1 (delay slot): 6.
inline bool deliver_arguments(CPUState* ctx, uint32_t spec)
{
    if (!open_small_frame(ctx))
        return false;
    steps(ctx, 4);
    set(ctx, A0, CD_EVENT_CLASS);
    set(ctx, A1, spec);
    return true;
}

//@psx routine sdk_cd::deliver_command_end 0x80063150:0x28
//@psx game 0x80063150 sdk_cd::deliver_command_end
//@psx game-resume 0x80063168 sdk_cd::deliver_command_end
void deliver_command_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DELIVER_COMMAND_END)
    PSX_BLOCK(ctx, 0x80063150, 6) {
        CD_TRY(deliver_arguments(ctx, EVENT_COMMAND_END));
        PSX_CALL(ctx, BIOS_DELIVER_EVENT, 0x80063168);
    }
    PSX_RESUME(0x80063168)
    PSX_BLOCK(ctx, 0x80063168, 4) {
        CD_TRY(close_small_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_cd::deliver_data_ready 0x80063178:0x28
//@psx game 0x80063178 sdk_cd::deliver_data_ready
//@psx game-resume 0x80063190 sdk_cd::deliver_data_ready
void deliver_data_ready(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DELIVER_DATA_READY)
    PSX_BLOCK(ctx, 0x80063178, 6) {
        CD_TRY(deliver_arguments(ctx, EVENT_DATA_READY));
        PSX_CALL(ctx, BIOS_DELIVER_EVENT, 0x80063190);
    }
    PSX_RESUME(0x80063190)
    PSX_BLOCK(ctx, 0x80063190, 4) {
        CD_TRY(close_small_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_cd::deliver_read_end 0x800631A0:0x2C
//@psx game 0x800631A0 sdk_cd::deliver_read_end
//@psx game-resume 0x800631B8 sdk_cd::deliver_read_end
void deliver_read_end(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DELIVER_READ_END)
    PSX_BLOCK(ctx, 0x800631A0, 6) {
        CD_TRY(deliver_arguments(ctx, EVENT_DATA_READY));
        PSX_CALL(ctx, BIOS_DELIVER_EVENT, 0x800631B8);
    }
    PSX_RESUME(0x800631B8)
    PSX_BLOCK(ctx, 0x800631B8, 4) {
        CD_TRY(close_small_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reset by mode: 2 the light reset only (v0 = 1 whatever it reports); otherwise the reset, and
// for mode 1 the sound defaults; v0 = 0 as soon as one reports non-zero, else 1.
//@psx routine sdk_cd::reset_by_mode 0x80063208:0x6C
//@psx game 0x80063208 sdk_cd::reset_by_mode
//@psx game-resume 0x80063224 sdk_cd::reset_by_mode
//@psx game-resume 0x8006322C sdk_cd::reset_by_mode
//@psx game-resume 0x80063234 sdk_cd::reset_by_mode
//@psx game-resume 0x8006323C sdk_cd::reset_by_mode
//@psx game-resume 0x80063248 sdk_cd::reset_by_mode
//@psx game-resume 0x80063250 sdk_cd::reset_by_mode
//@psx game-resume 0x80063258 sdk_cd::reset_by_mode
//@psx game-resume 0x8006325C sdk_cd::reset_by_mode
void reset_by_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_BY_MODE)
    PSX_BLOCK(ctx, 0x80063208, 7) {
        CD_TRY(open_s0_frame(ctx));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        li1(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80063234, 0x80063224);
    }
    PSX_RESUME(0x80063224)
    PSX_BLOCK(ctx, 0x80063224, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LIGHT_RESET, 0x8006322C);
    }
    PSX_RESUME(0x8006322C)
    PSX_BLOCK(ctx, 0x8006322C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006325C);
    }
    PSX_RESUME(0x80063234)
    PSX_BLOCK(ctx, 0x80063234, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RESET, 0x8006323C);
    }
    PSX_RESUME(0x8006323C)
    PSX_BLOCK(ctx, 0x8006323C, 3) {
        li1(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80063258, 0x80063248);
    }
    PSX_RESUME(0x80063248)
    PSX_BLOCK(ctx, 0x80063248, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V1), 0x80063258, 0x80063250);
    }
    PSX_RESUME(0x80063250)
    PSX_BLOCK(ctx, 0x80063250, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SOUND_DEFAULTS, 0x80063258);
    }
    // sltiu v0, v0, 1: 1 when the last step reported 0.
    PSX_RESUME(0x80063258)
    PSX_BLOCK(ctx, 0x80063258, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) == 0);
        PSX_GOTO(ctx, 0x8006325C);
    }
    PSX_RESUME(0x8006325C)
    PSX_BLOCK(ctx, 0x8006325C, 4) {
        CD_TRY(close_s0_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Pass-through to the flush (its v0).
//@psx routine sdk_cd::flush_pass_through 0x80063274:0x20
//@psx game 0x80063274 sdk_cd::flush_pass_through
//@psx game-resume 0x80063284 sdk_cd::flush_pass_through
void flush_pass_through(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLUSH_PASS_THROUGH)
    PSX_BLOCK(ctx, 0x80063274, 4) {
        CD_TRY(open_small_frame(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, FLUSH, 0x80063284);
    }
    PSX_RESUME(0x80063284)
    PSX_BLOCK(ctx, 0x80063284, 4) {
        CD_TRY(close_small_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
