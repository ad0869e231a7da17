// Display set-ups beside the double buffer: the request-bit set-up of both buffers (moves of
// the displayed area, normal double buffering, 640 x 480, single buffering), the immediate
// 640 x 480 display, and the marker line table's preparation.
#include "frame.h"

namespace game_frame {

using namespace rk;

namespace {

constexpr uint32_t DOUBLE_BUFFER_SETUP = 0x80023494;
constexpr uint32_t SINGLE_BUFFER_SETUP = 0x8002371C;
constexpr uint32_t BASE_HI = 0x80080000;  // s0 in the request set-up
constexpr uint32_t BUFFER1 = BUFFER0 + BUFFER_BYTES;
constexpr int16_t low(uint32_t address) { return static_cast<int16_t>(address - BASE_HI); }
constexpr int16_t DISP_X = 0x5C, DISP_Y = 0x5E, DRAW_DITHER = 0x16;
constexpr uint32_t REQUEST_GATE = 0x0100, MOVE_LEFT = 0x8000, MOVE_RIGHT = 0x2000, MOVE_UP = 0x1000,
                   MOVE_DOWN = 0x4000, DOUBLE_BUFFERED = 0x0002, HIGH_RES = 0x0008, SINGLE_BUFFERED = 0x0001;
constexpr uint32_t MOVE_STEP = 5;
constexpr uint32_t LINE_TABLE = 0x8007C3B0;
constexpr int16_t GP_LINE_COUNT = 0x3C0;
constexpr uint32_t LINE_SLOTS = 20;

// Both buffers' halves at field: lhu; lhu; addiu; addiu; sh; sh (6).
bool move_both(CPUState* ctx, int16_t field, int32_t delta)
{
    if (!rk::lh(ctx, here(), V0, S0, low(BUFFER0) + field, false) ||
        !rk::lh(ctx, here(), V1, S0, low(BUFFER1) + field, false))
        return false;
    li(ctx, V0, reg(ctx, V0) + delta);
    li(ctx, V1, reg(ctx, V1) + delta);
    return sh_at(ctx, V0, S0, low(BUFFER0) + field) && sh_at(ctx, V1, S0, low(BUFFER1) + field);
}

// andi v0, s2, bit; beqz; nop (3).
bool requested(CPUState* ctx, uint32_t bit)
{
    li(ctx, V0, reg(ctx, S2) & bit);
    steps(ctx, 2);
    return reg(ctx, V0) != 0;
}

// An environment fill of (0, 0, w) with h at sp+0x10: li; sw; addiu a0; a1; a2; jal; li a3 (7).
bool fill_args(CPUState* ctx, uint32_t record, uint32_t w, uint32_t h)
{
    li(ctx, V0, h);
    if (!sw_at(ctx, V0, SP, 16))
        return false;
    li(ctx, A0, record);
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    steps(ctx, 1);  // jal
    li(ctx, A3, w);
    return true;
}

} // namespace

// Request bits a0 (kept in s2), gated by 0x0100. Frame 40 bytes: h at sp+0x10, s0 +24,
// s1 +28, s2 +32, ra +36; s0 holds 0x80080000 for the buffer fields.
//@psx routine game_frame::set_up_display 0x80019D2C:0x184
//@psx game 0x80019D2C game_frame::set_up_display
//@psx game-resume 0x80019D50 game_frame::set_up_display
//@psx game-resume 0x80019D5C game_frame::set_up_display
//@psx game-resume 0x80019D74 game_frame::set_up_display
//@psx game-resume 0x80019D80 game_frame::set_up_display
//@psx game-resume 0x80019D98 game_frame::set_up_display
//@psx game-resume 0x80019DA4 game_frame::set_up_display
//@psx game-resume 0x80019DBC game_frame::set_up_display
//@psx game-resume 0x80019DC8 game_frame::set_up_display
//@psx game-resume 0x80019DE0 game_frame::set_up_display
//@psx game-resume 0x80019DEC game_frame::set_up_display
//@psx game-resume 0x80019DF4 game_frame::set_up_display
//@psx game-resume 0x80019E00 game_frame::set_up_display
//@psx game-resume 0x80019E1C game_frame::set_up_display
//@psx game-resume 0x80019E38 game_frame::set_up_display
//@psx game-resume 0x80019E54 game_frame::set_up_display
//@psx game-resume 0x80019E70 game_frame::set_up_display
//@psx game-resume 0x80019E78 game_frame::set_up_display
//@psx game-resume 0x80019E84 game_frame::set_up_display
//@psx game-resume 0x80019E8C game_frame::set_up_display
void set_up_display(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019D2C)
    PSX_BLOCK(ctx, 0x80019D2C, 9) {
        open_frame(ctx, 40);
        FRAME_TRY(sw_at(ctx, S2, SP, 32));
        li(ctx, S2, reg(ctx, A0));
        FRAME_TRY(sw_at(ctx, RA, SP, 36));
        FRAME_TRY(sw_at(ctx, S1, SP, 28));
        FRAME_TRY(sw_at(ctx, S0, SP, 24));
        li(ctx, V0, reg(ctx, A0) & REQUEST_GATE);
        steps(ctx, 1);  // beqz
        const bool gated = reg(ctx, V0) == 0;
        li(ctx, V0, reg(ctx, S2) & MOVE_LEFT);
        PSX_BRANCH(ctx, gated, 0x80019E8C, 0x80019D50);
    }
    PSX_RESUME(0x80019D50)
    PSX_BLOCK(ctx, 0x80019D50, 3) {
        li(ctx, S0, BASE_HI);
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80019D74, 0x80019D5C);
    }
    PSX_RESUME(0x80019D5C)
    PSX_BLOCK(ctx, 0x80019D5C, 6) {
        FRAME_TRY(move_both(ctx, DISP_X, -static_cast<int32_t>(MOVE_STEP)));
        PSX_GOTO(ctx, 0x80019D74);
    }
    PSX_RESUME(0x80019D74)
    PSX_BLOCK(ctx, 0x80019D74, 3) {
        const bool on = requested(ctx, MOVE_RIGHT);
        PSX_BRANCH(ctx, on, 0x80019D80, 0x80019D98);
    }
    PSX_RESUME(0x80019D80)
    PSX_BLOCK(ctx, 0x80019D80, 6) {
        FRAME_TRY(move_both(ctx, DISP_X, MOVE_STEP));
        PSX_GOTO(ctx, 0x80019D98);
    }
    PSX_RESUME(0x80019D98)
    PSX_BLOCK(ctx, 0x80019D98, 3) {
        const bool on = requested(ctx, MOVE_UP);
        PSX_BRANCH(ctx, on, 0x80019DA4, 0x80019DBC);
    }
    PSX_RESUME(0x80019DA4)
    PSX_BLOCK(ctx, 0x80019DA4, 6) {
        FRAME_TRY(move_both(ctx, DISP_Y, -static_cast<int32_t>(MOVE_STEP)));
        PSX_GOTO(ctx, 0x80019DBC);
    }
    PSX_RESUME(0x80019DBC)
    PSX_BLOCK(ctx, 0x80019DBC, 3) {
        const bool on = requested(ctx, MOVE_DOWN);
        PSX_BRANCH(ctx, on, 0x80019DC8, 0x80019DE0);
    }
    PSX_RESUME(0x80019DC8)
    PSX_BLOCK(ctx, 0x80019DC8, 6) {
        FRAME_TRY(move_both(ctx, DISP_Y, MOVE_STEP));
        PSX_GOTO(ctx, 0x80019DE0);
    }
    PSX_RESUME(0x80019DE0)
    PSX_BLOCK(ctx, 0x80019DE0, 3) {
        const bool on = requested(ctx, DOUBLE_BUFFERED);
        PSX_BRANCH(ctx, on, 0x80019DEC, 0x80019DF4);
    }
    PSX_RESUME(0x80019DEC)
    PSX_BLOCK(ctx, 0x80019DEC, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, DOUBLE_BUFFER_SETUP, 0x80019DF4);
    }
    PSX_RESUME(0x80019DF4)
    PSX_BLOCK(ctx, 0x80019DF4, 3) {
        const bool on = requested(ctx, HIGH_RES);
        PSX_BRANCH(ctx, on, 0x80019E00, 0x80019E78);
    }
    // 640 x 480: drawing (0, 0, 320, 240) and display (0, 0, 640, 480) in both buffers.
    PSX_RESUME(0x80019E00)
    PSX_BLOCK(ctx, 0x80019E00, 7) {
        FRAME_TRY(fill_args(ctx, BUFFER0, 320, 240));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80019E1C);
    }
    PSX_RESUME(0x80019E1C)
    PSX_BLOCK(ctx, 0x80019E1C, 7) {
        FRAME_TRY(fill_args(ctx, BUFFER1, 320, 240));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80019E38);
    }
    PSX_RESUME(0x80019E38)
    PSX_BLOCK(ctx, 0x80019E38, 7) {
        FRAME_TRY(fill_args(ctx, BUFFER0 + BUFFER_DISP_ENV, 640, 480));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80019E54);
    }
    PSX_RESUME(0x80019E54)
    PSX_BLOCK(ctx, 0x80019E54, 7) {
        FRAME_TRY(fill_args(ctx, BUFFER1 + BUFFER_DISP_ENV, 640, 480));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80019E70);
    }
    PSX_RESUME(0x80019E70)
    PSX_BLOCK(ctx, 0x80019E70, 2) {
        sb_at(ctx, ZERO, S0, low(BUFFER1) + DRAW_DITHER);
        sb_at(ctx, ZERO, S0, low(BUFFER0) + DRAW_DITHER);
        PSX_GOTO(ctx, 0x80019E78);
    }
    PSX_RESUME(0x80019E78)
    PSX_BLOCK(ctx, 0x80019E78, 3) {
        const bool on = requested(ctx, SINGLE_BUFFERED);
        PSX_BRANCH(ctx, on, 0x80019E84, 0x80019E8C);
    }
    PSX_RESUME(0x80019E84)
    PSX_BLOCK(ctx, 0x80019E84, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SINGLE_BUFFER_SETUP, 0x80019E8C);
    }
    PSX_RESUME(0x80019E8C)
    PSX_BLOCK(ctx, 0x80019E8C, 6) {
        FRAME_TRY(lw_at(ctx, RA, SP, 36));
        FRAME_TRY(lw_at(ctx, S2, SP, 32));
        FRAME_TRY(lw_at(ctx, S1, SP, 28));
        FRAME_TRY(lw_at(ctx, S0, SP, 24));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Shows VRAM (256, 0, 640, 480) at once through a display environment on the stack (sp+24);
// frame 56 bytes, ra at sp+48.
//@psx routine game_frame::show_high_res_area 0x80019EB0:0x3C
//@psx game 0x80019EB0 game_frame::show_high_res_area
//@psx game-resume 0x80019ED4 game_frame::show_high_res_area
//@psx game-resume 0x80019EDC game_frame::show_high_res_area
void show_high_res_area(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019EB0)
    PSX_BLOCK(ctx, 0x80019EB0, 9) {
        open_frame(ctx, 56);
        FRAME_TRY(sw_at(ctx, RA, SP, 48));
        li(ctx, V0, 480);
        FRAME_TRY(sw_at(ctx, V0, SP, 16));
        li(ctx, A0, reg(ctx, SP) + 24);
        li(ctx, A1, 256);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        li(ctx, A3, 640);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80019ED4);
    }
    PSX_RESUME(0x80019ED4)
    PSX_BLOCK(ctx, 0x80019ED4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, SP) + 24);
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x80019EDC);
    }
    PSX_RESUME(0x80019EDC)
    PSX_BLOCK(ctx, 0x80019EDC, 4) {
        FRAME_TRY(lw_at(ctx, RA, SP, 48));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Marker line table: length 3 and code 0x40 in each of the 40 packets (buffer 0's twenty,
// then buffer 1's), line count 0. t0 counts the buffers, a0 the slots, v0/v1 walk them.
//@psx routine game_frame::prepare_marker_lines 0x80019EEC:0x54
//@psx game 0x80019EEC game_frame::prepare_marker_lines
//@psx game-resume 0x80019F00 game_frame::prepare_marker_lines
//@psx game-resume 0x80019F08 game_frame::prepare_marker_lines
//@psx game-resume 0x80019F1C game_frame::prepare_marker_lines
//@psx game-resume 0x80019F2C game_frame::prepare_marker_lines
void prepare_marker_lines(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80019EEC)
    PSX_BLOCK(ctx, 0x80019EEC, 5) {
        li(ctx, A1, 3);
        li(ctx, A2, 0x40);
        li(ctx, T0, 0);
        la(ctx, V1, LINE_TABLE);
        PSX_GOTO(ctx, 0x80019F00);
    }
    PSX_RESUME(0x80019F00)
    PSX_BLOCK(ctx, 0x80019F00, 2) {
        li(ctx, V0, reg(ctx, V1));
        li(ctx, A0, LINE_SLOTS - 1);
        PSX_GOTO(ctx, 0x80019F08);
    }
    PSX_RESUME(0x80019F08)
    PSX_BLOCK(ctx, 0x80019F08, 5) {
        sb_at(ctx, A1, V0, 3);
        sb_at(ctx, A2, V0, 7);
        li(ctx, A0, reg(ctx, A0) - 1);
        steps(ctx, 1);  // bgez
        li(ctx, V0, reg(ctx, V0) + 32);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x80019F08, 0x80019F1C);
    }
    PSX_RESUME(0x80019F1C)
    PSX_BLOCK(ctx, 0x80019F1C, 4) {
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, AT, static_cast<int32_t>(reg(ctx, T0)) < 2 ? 1 : 0);
        steps(ctx, 1);  // bnez
        li(ctx, V1, reg(ctx, V1) + 16);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80019F00, 0x80019F2C);
    }
    PSX_RESUME(0x80019F2C)
    PSX_BLOCK(ctx, 0x80019F2C, 2) {
        steps(ctx, 1);  // jr ra
        FRAME_TRY(sw_at(ctx, ZERO, GP, GP_LINE_COUNT));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
