// Text on the screen through the debug-text printer: the side name copy, the debug-text
// set-up that the flip draws every frame, and the three full-screen text screens (fatal error,
// exit, timed) with their common screen reset.
#include "text_screen_steps.h"

namespace game_frame {

using namespace rk;

namespace {

using namespace screen;

constexpr uint32_t SIDE_NAME_FIELD = 0x27F;
constexpr uint32_t FATAL_PREFIX = 0x800102B4;
constexpr uint32_t FATAL_FRAME = 0x110;
constexpr int16_t FATAL_BUFFER = 0x18, FATAL_DRAW = 0x80, FATAL_DISP = 0xE0, FATAL_S0 = 0x100,
                  FATAL_S1 = 0x104, FATAL_RA = 0x108;
constexpr uint32_t FATAL_CLEARED = 96;

constexpr uint32_t TEXT_FRAME = 0xA8;
constexpr int16_t TEXT_DRAW = 0x18, TEXT_DISP = 0x78, TEXT_S0 = 0x90, TEXT_S1 = 0x94, TEXT_RA = 0x98;
constexpr uint32_t TIMED_FRAMES_LAST = 599;

// Frame open with s0 := a0, s1 := a1 saved and kept, then jal (reset) with move a0, zero (8).
bool open_text_frame(CPUState* ctx)
{
    open_frame(ctx, TEXT_FRAME);
    if (!sw_at(ctx, S0, SP, TEXT_S0) || !sw_at(ctx, S1, SP, TEXT_S1) || !sw_at(ctx, RA, SP, TEXT_RA))
        return false;
    li(ctx, S0, reg(ctx, A0));
    li(ctx, S1, reg(ctx, A1));
    reset_gpu_args(ctx);
    return true;
}

// lw ra, s1, s0; jr ra; addiu sp (5).
bool close_saved_frame(CPUState* ctx, uint32_t size, int16_t s0, int16_t s1, int16_t ra)
{
    if (!lw_at(ctx, RA, SP, ra) || !lw_at(ctx, S1, SP, s1) || !lw_at(ctx, S0, SP, s0))
        return false;
    steps(ctx, 1);
    close_frame(ctx, size);
    return true;
}

} // namespace

// Side name copy: string copy of a1 into the name field +0x27F of the side record a0.
//@psx routine game_frame::copy_side_name 0x8001995C:0x20
//@psx game 0x8001995C game_frame::copy_side_name
//@psx game-resume 0x8001996C game_frame::copy_side_name
void copy_side_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_NAME_COPY)
    PSX_BLOCK(ctx, 0x8001995C, 4) {
        open_frame(ctx, 24);
        FRAME_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, A0) + SIDE_NAME_FIELD);
        PSX_CALL(ctx, STRING_COPY, 0x8001996C);
    }
    PSX_RESUME(0x8001996C)
    PSX_BLOCK(ctx, 0x8001996C, 4) {
        FRAME_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Debug-text set-up: the font, then (from 0x80019994, the font call's return) the stream made
// current. Frame 32 bytes, ra at sp+24.
//@psx routine game_frame::setup_debug_text 0x8001997C:0x4C
//@psx game 0x8001997C game_frame::setup_debug_text
//@psx game-resume 0x80019994 game_frame::setup_debug_text
//@psx game-resume 0x800199B4 game_frame::setup_debug_text
//@psx game-resume 0x800199BC game_frame::setup_debug_text
void setup_debug_text(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEBUG_TEXT_SETUP)
    PSX_BLOCK(ctx, 0x8001997C, 6) {
        open_frame(ctx, 32);
        FRAME_TRY(sw_at(ctx, RA, SP, 24));
        li(ctx, A0, FONT_X);
        li(ctx, A1, FONT_Y);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, UPLOAD_FONT, 0x80019994);
    }
    PSX_RESUME(0x80019994)
    PSX_BLOCK(ctx, 0x80019994, 8) {
        FRAME_TRY(stream_args(ctx));
        PSX_CALL(ctx, OPEN_STREAM, 0x800199B4);
    }
    PSX_RESUME(0x800199B4)
    PSX_BLOCK(ctx, 0x800199B4, 2) {
        stream_id_args(ctx);
        PSX_CALL(ctx, SET_STREAM, 0x800199BC);
    }
    PSX_RESUME(0x800199BC)
    PSX_BLOCK(ctx, 0x800199BC, 3) {
        FRAME_TRY(lw_at(ctx, RA, SP, 24));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Fatal-error screen: a0 message, a1 argument or 0. The 100-byte buffer at sp+0x18 holds the
// 4-byte prefix, 96 cleared bytes and the message appended (no length check). Ends with the
// BIOS exit; should that come back, the routine returns to its caller.
//@psx routine game_frame::fatal_error_screen 0x800199C8:0x14C
//@psx game 0x800199C8 game_frame::fatal_error_screen
//@psx game-resume 0x80019A04 game_frame::fatal_error_screen
//@psx game-resume 0x80019A10 game_frame::fatal_error_screen
//@psx game-resume 0x80019A18 game_frame::fatal_error_screen
//@psx game-resume 0x80019A38 game_frame::fatal_error_screen
//@psx game-resume 0x80019A58 game_frame::fatal_error_screen
//@psx game-resume 0x80019A74 game_frame::fatal_error_screen
//@psx game-resume 0x80019A7C game_frame::fatal_error_screen
//@psx game-resume 0x80019A84 game_frame::fatal_error_screen
//@psx game-resume 0x80019A90 game_frame::fatal_error_screen
//@psx game-resume 0x80019AB0 game_frame::fatal_error_screen
//@psx game-resume 0x80019AB8 game_frame::fatal_error_screen
//@psx game-resume 0x80019AC4 game_frame::fatal_error_screen
//@psx game-resume 0x80019ACC game_frame::fatal_error_screen
//@psx game-resume 0x80019AD4 game_frame::fatal_error_screen
//@psx game-resume 0x80019ADC game_frame::fatal_error_screen
//@psx game-resume 0x80019AE4 game_frame::fatal_error_screen
//@psx game-resume 0x80019AEC game_frame::fatal_error_screen
void fatal_error_screen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FATAL_SCREEN)
    PSX_BLOCK(ctx, 0x800199C8, 15) {
        open_frame(ctx, FATAL_FRAME);
        FRAME_TRY(sw_at(ctx, S0, SP, FATAL_S0));
        FRAME_TRY(sw_at(ctx, S1, SP, FATAL_S1));
        FRAME_TRY(sw_at(ctx, RA, SP, FATAL_RA));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        // The prefix as one unaligned word: lui; lwl/lwr; swl/swr.
        li(ctx, V0, hi_part(FATAL_PREFIX));
        FRAME_TRY(lw_at(ctx, V0, V0, lo_part(FATAL_PREFIX)));
        steps(ctx, 1);
        FRAME_TRY(sw_at(ctx, V0, SP, FATAL_BUFFER));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + FATAL_BUFFER + 4);
        li(ctx, A1, 0);
        steps(ctx, 1);  // jal
        li(ctx, A2, FATAL_CLEARED);
        PSX_CALL(ctx, MEMORY_FILL, 0x80019A04);
    }
    PSX_RESUME(0x80019A04)
    PSX_BLOCK(ctx, 0x80019A04, 3) {
        li(ctx, A0, reg(ctx, SP) + FATAL_BUFFER);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, STRING_APPEND, 0x80019A10);
    }
    PSX_RESUME(0x80019A10)
    PSX_BLOCK(ctx, 0x80019A10, 2) {
        reset_gpu_args(ctx);
        PSX_CALL(ctx, RESET_GPU, 0x80019A18);
    }
    PSX_RESUME(0x80019A18)
    PSX_BLOCK(ctx, 0x80019A18, 8) {
        FRAME_TRY(area_args(ctx, FATAL_DRAW));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80019A38);
    }
    PSX_RESUME(0x80019A38)
    PSX_BLOCK(ctx, 0x80019A38, 8) {
        FRAME_TRY(area_args(ctx, FATAL_DISP));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80019A58);
    }
    PSX_RESUME(0x80019A58)
    PSX_BLOCK(ctx, 0x80019A58, 7) {
        fill_black_display_on_args(ctx, FATAL_DRAW);
        PSX_CALL(ctx, DISPLAY_ON, 0x80019A74);
    }
    PSX_RESUME(0x80019A74)
    PSX_BLOCK(ctx, 0x80019A74, 2) {
        record_args(ctx, FATAL_DRAW);
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x80019A7C);
    }
    PSX_RESUME(0x80019A7C)
    PSX_BLOCK(ctx, 0x80019A7C, 2) {
        record_args(ctx, FATAL_DISP);
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x80019A84);
    }
    PSX_RESUME(0x80019A84)
    PSX_BLOCK(ctx, 0x80019A84, 3) {
        font_args(ctx);
        PSX_CALL(ctx, UPLOAD_FONT, 0x80019A90);
    }
    PSX_RESUME(0x80019A90)
    PSX_BLOCK(ctx, 0x80019A90, 8) {
        FRAME_TRY(stream_args(ctx));
        PSX_CALL(ctx, OPEN_STREAM, 0x80019AB0);
    }
    PSX_RESUME(0x80019AB0)
    PSX_BLOCK(ctx, 0x80019AB0, 2) {
        stream_id_args(ctx);
        PSX_CALL(ctx, SET_STREAM, 0x80019AB8);
    }
    // a1 = 0: the buffer is printed alone.
    PSX_RESUME(0x80019AB8)
    PSX_BLOCK(ctx, 0x80019AB8, 3) {
        li(ctx, A0, reg(ctx, SP) + FATAL_BUFFER);
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80019AD4, 0x80019AC4);
    }
    PSX_RESUME(0x80019AC4)
    PSX_BLOCK(ctx, 0x80019AC4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, PRINT_TEXT, 0x80019ACC);
    }
    PSX_RESUME(0x80019ACC)
    PSX_BLOCK(ctx, 0x80019ACC, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80019ADC);
    }
    PSX_RESUME(0x80019AD4)
    PSX_BLOCK(ctx, 0x80019AD4, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT_TEXT, 0x80019ADC);
    }
    PSX_RESUME(0x80019ADC)
    PSX_BLOCK(ctx, 0x80019ADC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FLUSH_TEXT, 0x80019AE4);
    }
    PSX_RESUME(0x80019AE4)
    PSX_BLOCK(ctx, 0x80019AE4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, BIOS_EXIT, 0x80019AEC);
    }
    PSX_RESUME(0x80019AEC)
    PSX_BLOCK(ctx, 0x80019AEC, 5) {
        FRAME_TRY(close_saved_frame(ctx, FATAL_FRAME, FATAL_S0, FATAL_S1, FATAL_RA));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Exit text screen: the screen reset, format a0 with argument a1, the BIOS exit.
//@psx routine game_frame::exit_text_screen 0x80019B14:0xFC
//@psx game 0x80019B14 game_frame::exit_text_screen
//@psx game-resume 0x80019B34 game_frame::exit_text_screen
//@psx game-resume 0x80019B54 game_frame::exit_text_screen
//@psx game-resume 0x80019B74 game_frame::exit_text_screen
//@psx game-resume 0x80019B90 game_frame::exit_text_screen
//@psx game-resume 0x80019B98 game_frame::exit_text_screen
//@psx game-resume 0x80019BA0 game_frame::exit_text_screen
//@psx game-resume 0x80019BAC game_frame::exit_text_screen
//@psx game-resume 0x80019BCC game_frame::exit_text_screen
//@psx game-resume 0x80019BD4 game_frame::exit_text_screen
//@psx game-resume 0x80019BE0 game_frame::exit_text_screen
//@psx game-resume 0x80019BE8 game_frame::exit_text_screen
//@psx game-resume 0x80019BF0 game_frame::exit_text_screen
void exit_text_screen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EXIT_SCREEN)
    PSX_BLOCK(ctx, 0x80019B14, 8) {
        FRAME_TRY(open_text_frame(ctx));
        PSX_CALL(ctx, RESET_GPU, 0x80019B34);
    }
    PSX_RESUME(0x80019B34)
    PSX_BLOCK(ctx, 0x80019B34, 8) {
        FRAME_TRY(area_args(ctx, TEXT_DRAW));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80019B54);
    }
    PSX_RESUME(0x80019B54)
    PSX_BLOCK(ctx, 0x80019B54, 8) {
        FRAME_TRY(area_args(ctx, TEXT_DISP));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80019B74);
    }
    PSX_RESUME(0x80019B74)
    PSX_BLOCK(ctx, 0x80019B74, 7) {
        fill_black_display_on_args(ctx, TEXT_DRAW);
        PSX_CALL(ctx, DISPLAY_ON, 0x80019B90);
    }
    PSX_RESUME(0x80019B90)
    PSX_BLOCK(ctx, 0x80019B90, 2) {
        record_args(ctx, TEXT_DRAW);
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x80019B98);
    }
    PSX_RESUME(0x80019B98)
    PSX_BLOCK(ctx, 0x80019B98, 2) {
        record_args(ctx, TEXT_DISP);
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x80019BA0);
    }
    PSX_RESUME(0x80019BA0)
    PSX_BLOCK(ctx, 0x80019BA0, 3) {
        font_args(ctx);
        PSX_CALL(ctx, UPLOAD_FONT, 0x80019BAC);
    }
    PSX_RESUME(0x80019BAC)
    PSX_BLOCK(ctx, 0x80019BAC, 8) {
        FRAME_TRY(stream_args(ctx));
        PSX_CALL(ctx, OPEN_STREAM, 0x80019BCC);
    }
    PSX_RESUME(0x80019BCC)
    PSX_BLOCK(ctx, 0x80019BCC, 2) {
        stream_id_args(ctx);
        PSX_CALL(ctx, SET_STREAM, 0x80019BD4);
    }
    PSX_RESUME(0x80019BD4)
    PSX_BLOCK(ctx, 0x80019BD4, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, PRINT_TEXT, 0x80019BE0);
    }
    PSX_RESUME(0x80019BE0)
    PSX_BLOCK(ctx, 0x80019BE0, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FLUSH_TEXT, 0x80019BE8);
    }
    PSX_RESUME(0x80019BE8)
    PSX_BLOCK(ctx, 0x80019BE8, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, BIOS_EXIT, 0x80019BF0);
    }
    PSX_RESUME(0x80019BF0)
    PSX_BLOCK(ctx, 0x80019BF0, 5) {
        FRAME_TRY(close_saved_frame(ctx, TEXT_FRAME, TEXT_S0, TEXT_S1, TEXT_RA));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Timed text screen: as the exit screen up to the text sent, then 600 frame waits (s0 counts
// 599 down to -1 as a signed half) and return.
//@psx routine game_frame::timed_text_screen 0x80019C10:0x11C
//@psx game 0x80019C10 game_frame::timed_text_screen
//@psx game-resume 0x80019C30 game_frame::timed_text_screen
//@psx game-resume 0x80019C50 game_frame::timed_text_screen
//@psx game-resume 0x80019C70 game_frame::timed_text_screen
//@psx game-resume 0x80019C8C game_frame::timed_text_screen
//@psx game-resume 0x80019C94 game_frame::timed_text_screen
//@psx game-resume 0x80019C9C game_frame::timed_text_screen
//@psx game-resume 0x80019CA8 game_frame::timed_text_screen
//@psx game-resume 0x80019CC8 game_frame::timed_text_screen
//@psx game-resume 0x80019CD0 game_frame::timed_text_screen
//@psx game-resume 0x80019CDC game_frame::timed_text_screen
//@psx game-resume 0x80019CE4 game_frame::timed_text_screen
//@psx game-resume 0x80019CE8 game_frame::timed_text_screen
//@psx game-resume 0x80019CF0 game_frame::timed_text_screen
//@psx game-resume 0x80019D08 game_frame::timed_text_screen
void timed_text_screen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TIMED_SCREEN)
    PSX_BLOCK(ctx, 0x80019C10, 8) {
        FRAME_TRY(open_text_frame(ctx));
        PSX_CALL(ctx, RESET_GPU, 0x80019C30);
    }
    PSX_RESUME(0x80019C30)
    PSX_BLOCK(ctx, 0x80019C30, 8) {
        FRAME_TRY(area_args(ctx, TEXT_DRAW));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80019C50);
    }
    PSX_RESUME(0x80019C50)
    PSX_BLOCK(ctx, 0x80019C50, 8) {
        FRAME_TRY(area_args(ctx, TEXT_DISP));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80019C70);
    }
    PSX_RESUME(0x80019C70)
    PSX_BLOCK(ctx, 0x80019C70, 7) {
        fill_black_display_on_args(ctx, TEXT_DRAW);
        PSX_CALL(ctx, DISPLAY_ON, 0x80019C8C);
    }
    PSX_RESUME(0x80019C8C)
    PSX_BLOCK(ctx, 0x80019C8C, 2) {
        record_args(ctx, TEXT_DRAW);
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x80019C94);
    }
    PSX_RESUME(0x80019C94)
    PSX_BLOCK(ctx, 0x80019C94, 2) {
        record_args(ctx, TEXT_DISP);
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x80019C9C);
    }
    PSX_RESUME(0x80019C9C)
    PSX_BLOCK(ctx, 0x80019C9C, 3) {
        font_args(ctx);
        PSX_CALL(ctx, UPLOAD_FONT, 0x80019CA8);
    }
    PSX_RESUME(0x80019CA8)
    PSX_BLOCK(ctx, 0x80019CA8, 8) {
        FRAME_TRY(stream_args(ctx));
        PSX_CALL(ctx, OPEN_STREAM, 0x80019CC8);
    }
    PSX_RESUME(0x80019CC8)
    PSX_BLOCK(ctx, 0x80019CC8, 2) {
        stream_id_args(ctx);
        PSX_CALL(ctx, SET_STREAM, 0x80019CD0);
    }
    PSX_RESUME(0x80019CD0)
    PSX_BLOCK(ctx, 0x80019CD0, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, PRINT_TEXT, 0x80019CDC);
    }
    PSX_RESUME(0x80019CDC)
    PSX_BLOCK(ctx, 0x80019CDC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FLUSH_TEXT, 0x80019CE4);
    }
    PSX_RESUME(0x80019CE4)
    PSX_BLOCK(ctx, 0x80019CE4, 1) {
        li(ctx, S0, TIMED_FRAMES_LAST);
        PSX_GOTO(ctx, 0x80019CE8);
    }
    PSX_RESUME(0x80019CE8)
    PSX_BLOCK(ctx, 0x80019CE8, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x80019CF0);
    }
    PSX_RESUME(0x80019CF0)
    PSX_BLOCK(ctx, 0x80019CF0, 6) {
        li(ctx, S0, reg(ctx, S0) - 1);
        li(ctx, V0, reg(ctx, S0) << 16);
        li(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0)) >> 16));
        li(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80019CE8, 0x80019D08);
    }
    PSX_RESUME(0x80019D08)
    PSX_BLOCK(ctx, 0x80019D08, 5) {
        FRAME_TRY(close_saved_frame(ctx, TEXT_FRAME, TEXT_S0, TEXT_S1, TEXT_RA));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
