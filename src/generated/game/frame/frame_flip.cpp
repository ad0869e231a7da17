// The frame flip (waiting and polling variants), the GPU and VRAM reset at start-up, the
// closing step and the 16-colour CLUT upload.
#include "frame.h"

namespace game_frame {

using namespace rk;

namespace {

constexpr uint32_t FLIP_FRAME = 24;
constexpr int16_t FLIP_S0 = 16, FLIP_RA = 20;
constexpr int16_t RECORD_FLIP_VARIANT = 0x90;

// a0 := buffer (index word) + field: lw v0, index; li v1, size; mult; mflo; lui; addiu; addu
// (the addu in the call's delay slot is counted here): 7 instructions.
bool buffer_field(CPUState* ctx, uint32_t field)
{
    if (!lw_at(ctx, V0, GP, GP_BUFFER_INDEX))
        return false;
    li(ctx, V1, BUFFER_BYTES);
    mult(ctx, V0, V1);
    mflo(ctx, V0);
    li(ctx, A0, hi_part(BUFFER0));
    li(ctx, A0, BUFFER0 + field);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
    return true;
}

} // namespace

// Start-up: GPU library reset, all of VRAM filled with black, interrupt-service entry +0x0C,
// CD library start. Frame 32 bytes: the rectangle at sp+16, ra at sp+24.
//@psx routine game_frame::reset_display 0x8001B3D4:0x5C
//@psx game 0x8001B3D4 game_frame::reset_display
//@psx game-resume 0x8001B3E4 game_frame::reset_display
//@psx game-resume 0x8001B410 game_frame::reset_display
//@psx game-resume 0x8001B418 game_frame::reset_display
//@psx game-resume 0x8001B420 game_frame::reset_display
void reset_display(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_DISPLAY)
    PSX_BLOCK(ctx, 0x8001B3D4, 4) {
        open_frame(ctx, 32);
        FRAME_TRY(sw_at(ctx, RA, SP, 24));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, RESET_GPU, 0x8001B3E4);
    }
    PSX_RESUME(0x8001B3E4)
    PSX_BLOCK(ctx, 0x8001B3E4, 11) {
        FRAME_TRY(sh_at(ctx, ZERO, SP, 16));
        FRAME_TRY(sh_at(ctx, ZERO, SP, 18));
        li(ctx, V0, 1024);
        FRAME_TRY(sh_at(ctx, V0, SP, 20));
        li(ctx, V0, 512);
        FRAME_TRY(sh_at(ctx, V0, SP, 22));
        li(ctx, A0, reg(ctx, SP) + 16);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, FILL_VRAM, 0x8001B410);
    }
    PSX_RESUME(0x8001B410)
    PSX_BLOCK(ctx, 0x8001B410, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, IRQ_SERVICE_ENTRY_0C, 0x8001B418);
    }
    PSX_RESUME(0x8001B418)
    PSX_BLOCK(ctx, 0x8001B418, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, START_CD, 0x8001B420);
    }
    PSX_RESUME(0x8001B420)
    PSX_BLOCK(ctx, 0x8001B420, 4) {
        FRAME_TRY(lw_at(ctx, RA, SP, 24));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Closing step after the state machine. Frame 24 bytes, ra at sp+16.
//@psx routine game_frame::close_display 0x8001B430:0x30
//@psx game 0x8001B430 game_frame::close_display
//@psx game-resume 0x8001B440 game_frame::close_display
//@psx game-resume 0x8001B448 game_frame::close_display
//@psx game-resume 0x8001B450 game_frame::close_display
void close_display(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSE_DISPLAY)
    PSX_BLOCK(ctx, 0x8001B430, 4) {
        open_frame(ctx, 24);
        FRAME_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, IRQ_SERVICE_START, 0x8001B440);
    }
    PSX_RESUME(0x8001B440)
    PSX_BLOCK(ctx, 0x8001B440, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, RESET_GPU, 0x8001B448);
    }
    PSX_RESUME(0x8001B448)
    PSX_BLOCK(ctx, 0x8001B448, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, IRQ_SERVICE_ENTRY_10, 0x8001B450);
    }
    PSX_RESUME(0x8001B450)
    PSX_BLOCK(ctx, 0x8001B450, 4) {
        FRAME_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// CLUT upload: a0 -> the x and y halves, a1 the 16 colours (passed on); v0 = the CLUT word.
// Frame 32 bytes: the rectangle at sp+16, ra at sp+24. The second half (0x8001B48C) is only
// reached by falling through.
//@psx routine game_frame::upload_clut 0x8001B460:0x5C
//@psx game 0x8001B460 game_frame::upload_clut
//@psx game-resume 0x8001B48C game_frame::upload_clut
//@psx game-resume 0x8001B494 game_frame::upload_clut
void upload_clut(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_CLUT)
    PSX_BLOCK(ctx, 0x8001B460, 11) {
        open_frame(ctx, 32);
        FRAME_TRY(sw_at(ctx, RA, SP, 24));
        FRAME_TRY(rk::lh(ctx, here(), V0, A0, 0, false));
        FRAME_TRY(rk::lh(ctx, here(), V1, A0, 2, false));
        li(ctx, A2, 16);
        FRAME_TRY(sh_at(ctx, V0, SP, 16));
        FRAME_TRY(sh_at(ctx, V1, SP, 18));
        FRAME_TRY(sh_at(ctx, A2, SP, 20));
        li(ctx, A2, 1);
        FRAME_TRY(sh_at(ctx, A2, SP, 22));
        li(ctx, A0, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0x8001B48C);
    }
    PSX_RESUME(0x8001B48C)
    PSX_BLOCK(ctx, 0x8001B48C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LOAD_VRAM, 0x8001B494);
    }
    // (y << 6) | ((x >> 4) & 0x3F) from the rectangle's halves, cut to 16 bits.
    PSX_RESUME(0x8001B494)
    PSX_BLOCK(ctx, 0x8001B494, 10) {
        FRAME_TRY(rk::lh(ctx, here(), V0, SP, 18, false));
        FRAME_TRY(rk::lh(ctx, here(), V1, SP, 16, false));
        li(ctx, V0, reg(ctx, V0) << 6);
        li(ctx, V1, reg(ctx, V1) >> 4);
        li(ctx, V1, reg(ctx, V1) & 0x3F);
        li(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        FRAME_TRY(lw_at(ctx, RA, SP, 24));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The flip: send the debug text, then the waiting flip (record byte +0x90 zero) or the
// polling flip. Frame 24 bytes: s0 (the record) at sp+16, ra at sp+20.
//@psx routine game_frame::frame_flip 0x8001B4BC:0x24C
//@psx game 0x8001B4BC game_frame::frame_flip
//@psx game-resume 0x8001B4D0 game_frame::frame_flip
//@psx game-resume 0x8001B4DC game_frame::frame_flip
//@psx game-resume 0x8001B4EC game_frame::frame_flip
//@psx game-resume 0x8001B4F4 game_frame::frame_flip
//@psx game-resume 0x8001B4FC game_frame::frame_flip
//@psx game-resume 0x8001B520 game_frame::frame_flip
//@psx game-resume 0x8001B540 game_frame::frame_flip
//@psx game-resume 0x8001B560 game_frame::frame_flip
//@psx game-resume 0x8001B598 game_frame::frame_flip
//@psx game-resume 0x8001B5A0 game_frame::frame_flip
//@psx game-resume 0x8001B5A8 game_frame::frame_flip
//@psx game-resume 0x8001B5B4 game_frame::frame_flip
//@psx game-resume 0x8001B5BC game_frame::frame_flip
//@psx game-resume 0x8001B5DC game_frame::frame_flip
//@psx game-resume 0x8001B5FC game_frame::frame_flip
//@psx game-resume 0x8001B61C game_frame::frame_flip
//@psx game-resume 0x8001B62C game_frame::frame_flip
//@psx game-resume 0x8001B65C game_frame::frame_flip
void frame_flip(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLIP)
    PSX_BLOCK(ctx, 0x8001B4BC, 5) {
        open_frame(ctx, FLIP_FRAME);
        FRAME_TRY(sw_at(ctx, S0, SP, FLIP_S0));
        FRAME_TRY(sw_at(ctx, RA, SP, FLIP_RA));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, GET_RECORD, 0x8001B4D0);
    }
    PSX_RESUME(0x8001B4D0)
    PSX_BLOCK(ctx, 0x8001B4D0, 3) {
        li(ctx, S0, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FLUSH_TEXT, 0x8001B4DC);
    }
    PSX_RESUME(0x8001B4DC)
    PSX_BLOCK(ctx, 0x8001B4DC, 4) {
        lb(ctx, V0, S0, RECORD_FLIP_VARIANT, false);
        steps(ctx, 3);  // nop; bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001B5A0, 0x8001B4EC);
    }
    // Waiting flip: drawing finished, then the vertical blank.
    PSX_RESUME(0x8001B4EC)
    PSX_BLOCK(ctx, 0x8001B4EC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x8001B4F4);
    }
    PSX_RESUME(0x8001B4F4)
    PSX_BLOCK(ctx, 0x8001B4F4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x8001B4FC);
    }
    PSX_RESUME(0x8001B4FC)
    PSX_BLOCK(ctx, 0x8001B4FC, 9) {
        FRAME_TRY(sw_at(ctx, V0, GP, GP_LAST_SYNC));
        FRAME_TRY(buffer_field(ctx, 0));
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x8001B520);
    }
    PSX_RESUME(0x8001B520)
    PSX_BLOCK(ctx, 0x8001B520, 8) {
        FRAME_TRY(buffer_field(ctx, BUFFER_DISP_ENV));
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x8001B540);
    }
    PSX_RESUME(0x8001B540)
    PSX_BLOCK(ctx, 0x8001B540, 8) {
        FRAME_TRY(buffer_field(ctx, BUFFER_OT));
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, DRAW_OT, 0x8001B560);
    }
    // The index follows the new counter's parity.
    PSX_RESUME(0x8001B560)
    PSX_BLOCK(ctx, 0x8001B560, 14) {
        FRAME_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        li(ctx, V1, reg(ctx, V0) & 1);
        FRAME_TRY(sw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        li(ctx, V0, BUFFER_BYTES);
        mult(ctx, V1, V0);
        mflo(ctx, V0);
        li(ctx, A0, hi_part(BUFFER0));
        li(ctx, A0, BUFFER0 + BUFFER_OT);
        li(ctx, A1, OT_ENTRIES);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        PSX_CALL(ctx, CLEAR_OT, 0x8001B598);
    }
    PSX_RESUME(0x8001B598)
    PSX_BLOCK(ctx, 0x8001B598, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8001B65C);
    }
    // Polling flip: the vertical blank, then a look at the drawing state.
    PSX_RESUME(0x8001B5A0)
    PSX_BLOCK(ctx, 0x8001B5A0, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x8001B5A8);
    }
    PSX_RESUME(0x8001B5A8)
    PSX_BLOCK(ctx, 0x8001B5A8, 3) {
        FRAME_TRY(sw_at(ctx, V0, GP, GP_LAST_SYNC));
        steps(ctx, 1);  // jal
        li(ctx, A0, 1);
        PSX_CALL(ctx, DRAW_SYNC, 0x8001B5B4);
    }
    // Drawing still pending: the frame is dropped.
    PSX_RESUME(0x8001B5B4)
    PSX_BLOCK(ctx, 0x8001B5B4, 2) {
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001B62C, 0x8001B5BC);
    }
    PSX_RESUME(0x8001B5BC)
    PSX_BLOCK(ctx, 0x8001B5BC, 8) {
        FRAME_TRY(buffer_field(ctx, 0));
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x8001B5DC);
    }
    PSX_RESUME(0x8001B5DC)
    PSX_BLOCK(ctx, 0x8001B5DC, 8) {
        FRAME_TRY(buffer_field(ctx, BUFFER_DISP_ENV));
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x8001B5FC);
    }
    PSX_RESUME(0x8001B5FC)
    PSX_BLOCK(ctx, 0x8001B5FC, 8) {
        FRAME_TRY(buffer_field(ctx, BUFFER_OT));
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, DRAW_OT, 0x8001B61C);
    }
    PSX_RESUME(0x8001B61C)
    PSX_BLOCK(ctx, 0x8001B61C, 4) {
        FRAME_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) ^ 1);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        PSX_GOTO(ctx, 0x8001B62C);
    }
    // Counter + 1; clear the ordering table the index now names.
    PSX_RESUME(0x8001B62C)
    PSX_BLOCK(ctx, 0x8001B62C, 12) {
        FRAME_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        FRAME_TRY(lw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        li(ctx, V0, reg(ctx, V0) + 1);
        FRAME_TRY(sw_at(ctx, V0, GP, GP_FRAME_COUNTER));
        li(ctx, V0, BUFFER_BYTES);
        mult(ctx, V1, V0);
        mflo(ctx, V0);
        li(ctx, A0, hi_part(BUFFER0));
        li(ctx, A0, BUFFER0 + BUFFER_OT);
        li(ctx, A1, OT_ENTRIES);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        PSX_CALL(ctx, CLEAR_OT, 0x8001B65C);
    }
    PSX_RESUME(0x8001B65C)
    PSX_BLOCK(ctx, 0x8001B65C, 4) {
        FRAME_TRY(lw_at(ctx, RA, SP, FLIP_RA));
        FRAME_TRY(lw_at(ctx, S0, SP, FLIP_S0));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FLIP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
