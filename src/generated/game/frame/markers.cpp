// Debug aids over the running picture: the cross marker with its per-frame budget of 20 lines
// (an inline fatal-error screen when the table is full), the world-position marker and the
// 60-frame text overlay that saves and restores both display buffers around its flips.
#include "text_screen_steps.h"

#include <initializer_list>

namespace game_frame {

using namespace rk;

namespace {

using namespace screen;

constexpr uint32_t CROSS_MARKER = 0x80019F40;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t TO_PIXELS = 0x800259C4;
constexpr uint32_t VIEW_PROJECT = 0x800208CC;

constexpr uint32_t MARKER_FRAME = 0x110;
constexpr int16_t MARKER_BUFFER = 0x18, MARKER_DRAW = 0x80, MARKER_DISP = 0xE0, MARKER_SAVES = 0xF4;
constexpr int16_t GP_LINE_BUFFER = 0x3BC, GP_LINE_COUNT = 0x3C0;
constexpr uint32_t LINE_TABLE = 0x8007C3B0;
constexpr int32_t LINE_LIMIT = 20;
constexpr uint32_t ARM = 16;
constexpr uint32_t RED_STEP = 20, GREEN_BASE = 100;
constexpr uint32_t FATAL_PREFIX = 0x800102B4, OVERFLOW_MESSAGE = 0x800102B8;
constexpr uint32_t FATAL_CLEARED = 96;

constexpr uint32_t VIEW = 0x8007D058;
constexpr int16_t VIEW_X = 0, VIEW_Y = 4, VIEW_SCALE = 0xC, VIEW_SCREEN_X = 0x14, VIEW_SCREEN_Y = 0x18;

constexpr uint32_t OVERLAY_FRAME = 0x7C00;
constexpr int16_t OVERLAY_COPY = 0x18, OVERLAY_S0 = 0x7BE8, OVERLAY_S1 = 0x7BEC, OVERLAY_S2 = 0x7BF0,
                  OVERLAY_RA = 0x7BF4;
constexpr uint32_t OVERLAY_FONT_X = 320, OVERLAY_FONT_Y = 0;
constexpr uint32_t OVERLAY_FRAMES = 60;
constexpr int16_t GP_OVERLAY_LEAD = 0x2C;  // text printed before the caller's
constexpr uint32_t BOTH_BUFFERS = 2 * BUFFER_BYTES;

// Slot n for buffer b into v0: sll; sll; addu; lui; addiu; addu (6).
void slot_packet(CPUState* ctx, uint32_t n_reg, uint32_t b_reg)
{
    li(ctx, V0, reg(ctx, n_reg) << 5);
    li(ctx, T1, reg(ctx, b_reg) << 4);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
    la(ctx, T1, LINE_TABLE);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
}

// Count n + 1 stored, a0 := entry s2 of buffer v1's ordering table, a1 := s3: addiu; sw; li;
// mult; mflo; lui; addiu; addu; sll; addu; jal; move (12).
bool count_and_link_args(CPUState* ctx)
{
    li(ctx, A0, reg(ctx, A0) + 1);
    if (!sw_at(ctx, A0, GP, GP_LINE_COUNT))
        return false;
    li(ctx, V0, BUFFER_BYTES);
    mult(ctx, V1, V0);
    mflo(ctx, V0);
    la(ctx, T1, BUFFER0 + BUFFER_OT);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
    li(ctx, T1, reg(ctx, S2) << 2);
    li(ctx, A0, reg(ctx, V0) + reg(ctx, T1));
    steps(ctx, 1);  // jal
    li(ctx, A1, reg(ctx, S3));
    return true;
}

// The horizontal line: slot n, (x - 16, y) to (x + 16, y), colour from n and the frame (38).
bool first_line(CPUState* ctx)
{
    if (!lw_at(ctx, A0, GP, GP_LINE_COUNT) || !lw_at(ctx, V1, GP, GP_BUFFER_INDEX) ||
        !lw_at(ctx, T0, GP, GP_FRAME_COUNTER))
        return false;
    slot_packet(ctx, A0, V1);
    li(ctx, S3, reg(ctx, V0));
    // The colour bytes take the products modulo 256: the whole frame counter serves.
    li(ctx, V0, reg(ctx, S0) - ARM);
    if (!sh_at(ctx, V0, S3, 8) || !sh_at(ctx, S1, S3, 0xA))
        return false;
    li(ctx, V0, reg(ctx, S0) + ARM);
    if (!sh_at(ctx, V0, S3, 0xC) || !sh_at(ctx, S1, S3, 0xE))
        return false;
    li(ctx, V0, reg(ctx, A0) + RED_STEP);
    mult(ctx, V0, T0);
    mflo(ctx, V0);
    sb_at(ctx, V0, S3, 4);
    li(ctx, V0, reg(ctx, T0) + GREEN_BASE);
    sb_at(ctx, V0, S3, 5);
    li(ctx, V0, reg(ctx, A0) << 1);
    mult(ctx, V0, T0);
    mflo(ctx, V0);
    sb_at(ctx, V0, S3, 6);
    return count_and_link_args(ctx);
}

// The vertical line: slot n + 1, (x, y - 16) to (x, y + 16), the first line's colour (33).
bool second_line(CPUState* ctx)
{
    if (!lw_at(ctx, A0, GP, GP_LINE_COUNT) || !lw_at(ctx, V1, GP, GP_BUFFER_INDEX))
        return false;
    slot_packet(ctx, A0, V1);
    for (int16_t i = 4; i <= 6; ++i) {
        rk::lb(ctx, T1, S3, i, false);
        sb_at(ctx, T1, V0, i);
    }
    li(ctx, S3, reg(ctx, V0));
    if (!sh_at(ctx, S0, S3, 8))
        return false;
    li(ctx, V0, reg(ctx, S1) - ARM);
    if (!sh_at(ctx, V0, S3, 0xA) || !sh_at(ctx, S0, S3, 0xC))
        return false;
    li(ctx, V0, reg(ctx, S1) + ARM);
    if (!sh_at(ctx, V0, S3, 0xE))
        return false;
    return count_and_link_args(ctx);
}

// v0 := line count < 20: lw; nop; slti; bnez; nop (5).
bool line_count_full(CPUState* ctx)
{
    if (!lw_at(ctx, V0, GP, GP_LINE_COUNT))
        return false;
    steps(ctx, 1);
    li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < LINE_LIMIT ? 1 : 0);
    steps(ctx, 2);
    return true;
}

// The overflow screen's buffer: the prefix word, then 96 bytes cleared (9).
bool overflow_prefix(CPUState* ctx)
{
    li(ctx, V0, hi_part(FATAL_PREFIX));
    if (!lw_at(ctx, V0, V0, lo_part(FATAL_PREFIX)))
        return false;
    steps(ctx, 1);
    if (!sw_at(ctx, V0, SP, MARKER_BUFFER))
        return false;
    steps(ctx, 1);
    li(ctx, A0, reg(ctx, SP) + MARKER_BUFFER + 4);
    li(ctx, A1, 0);
    steps(ctx, 1);  // jal
    li(ctx, A2, FATAL_CLEARED);
    return true;
}

// The fixed message appended (5).
void overflow_message_args(CPUState* ctx)
{
    li(ctx, A0, reg(ctx, SP) + MARKER_BUFFER);
    la(ctx, A1, OVERFLOW_MESSAGE);
    steps(ctx, 2);  // jal; nop
}

// Copy of both display buffers between RAM and the frame, 16 bytes a pass: t0 source, t1
// destination, t2 the source's end (11).
bool copy_pass(CPUState* ctx)
{
    constexpr uint32_t words[] = {V0, V1, A0, A1};
    for (int16_t i = 0; i < 4; ++i)
        if (!lw_at(ctx, words[i], T0, static_cast<int16_t>(4 * i)))
            return false;
    for (int16_t i = 0; i < 4; ++i)
        if (!sw_at(ctx, words[i], T1, static_cast<int16_t>(4 * i)))
            return false;
    li(ctx, T0, reg(ctx, T0) + 16);
    steps(ctx, 1);  // bne
    li(ctx, T1, reg(ctx, T1) + 16);
    return true;
}

} // namespace

// Cross marker at screen (a0, a1) linked into ordering-table entry a2 (signed half) of the
// current buffer: two lines from the line table, the count reset when the buffer changes. Frame
// 0x110 bytes: the overflow screen's buffer at sp+0x18 and environments at +0x80 and +0xE0;
// s0 x, s1 y, s2 entry, s3 the packet, saved from +0xF4, ra +0x104. Should the overflow
// screen's exit come back, the marker goes on.
//@psx routine game_frame::cross_marker 0x80019F40:0x4BC
//@psx game 0x80019F40 game_frame::cross_marker
//@psx game-resume 0x80019F7C game_frame::cross_marker
//@psx game-resume 0x80019F84 game_frame::cross_marker
//@psx game-resume 0x8001A01C game_frame::cross_marker
//@psx game-resume 0x8001A030 game_frame::cross_marker
//@psx game-resume 0x8001A054 game_frame::cross_marker
//@psx game-resume 0x8001A068 game_frame::cross_marker
//@psx game-resume 0x8001A070 game_frame::cross_marker
//@psx game-resume 0x8001A090 game_frame::cross_marker
//@psx game-resume 0x8001A0B0 game_frame::cross_marker
//@psx game-resume 0x8001A0CC game_frame::cross_marker
//@psx game-resume 0x8001A0D4 game_frame::cross_marker
//@psx game-resume 0x8001A0DC game_frame::cross_marker
//@psx game-resume 0x8001A0E8 game_frame::cross_marker
//@psx game-resume 0x8001A108 game_frame::cross_marker
//@psx game-resume 0x8001A110 game_frame::cross_marker
//@psx game-resume 0x8001A11C game_frame::cross_marker
//@psx game-resume 0x8001A124 game_frame::cross_marker
//@psx game-resume 0x8001A12C game_frame::cross_marker
//@psx game-resume 0x8001A134 game_frame::cross_marker
//@psx game-resume 0x8001A1B8 game_frame::cross_marker
//@psx game-resume 0x8001A1CC game_frame::cross_marker
//@psx game-resume 0x8001A1F0 game_frame::cross_marker
//@psx game-resume 0x8001A204 game_frame::cross_marker
//@psx game-resume 0x8001A20C game_frame::cross_marker
//@psx game-resume 0x8001A22C game_frame::cross_marker
//@psx game-resume 0x8001A24C game_frame::cross_marker
//@psx game-resume 0x8001A268 game_frame::cross_marker
//@psx game-resume 0x8001A270 game_frame::cross_marker
//@psx game-resume 0x8001A278 game_frame::cross_marker
//@psx game-resume 0x8001A284 game_frame::cross_marker
//@psx game-resume 0x8001A2A4 game_frame::cross_marker
//@psx game-resume 0x8001A2AC game_frame::cross_marker
//@psx game-resume 0x8001A2B8 game_frame::cross_marker
//@psx game-resume 0x8001A2C0 game_frame::cross_marker
//@psx game-resume 0x8001A2C8 game_frame::cross_marker
//@psx game-resume 0x8001A2D0 game_frame::cross_marker
void cross_marker(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CROSS_MARKER)
    PSX_BLOCK(ctx, 0x80019F40, 15) {
        open_frame(ctx, MARKER_FRAME);
        for (uint32_t i = 0; i < 4; ++i)
            FRAME_TRY(sw_at(ctx, S0 + i, SP, static_cast<int16_t>(MARKER_SAVES + 4 * i)));
        FRAME_TRY(sw_at(ctx, RA, SP, MARKER_SAVES + 16));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2) << 16);
        li(ctx, S2, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, S2)) >> 16));
        FRAME_TRY(lw_at(ctx, V0, GP, GP_LINE_BUFFER));
        FRAME_TRY(lw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        steps(ctx, 3);  // nop; beq; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80019F84, 0x80019F7C);
    }
    PSX_RESUME(0x80019F7C)
    PSX_BLOCK(ctx, 0x80019F7C, 2) {
        FRAME_TRY(sw_at(ctx, V1, GP, GP_LINE_BUFFER));
        FRAME_TRY(sw_at(ctx, ZERO, GP, GP_LINE_COUNT));
        PSX_GOTO(ctx, 0x80019F84);
    }
    PSX_RESUME(0x80019F84)
    PSX_BLOCK(ctx, 0x80019F84, 38) {
        FRAME_TRY(first_line(ctx));
        PSX_CALL(ctx, LINK_PACKET, 0x8001A01C);
    }
    PSX_RESUME(0x8001A01C)
    PSX_BLOCK(ctx, 0x8001A01C, 5) {
        FRAME_TRY(line_count_full(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001A134, 0x8001A030);
    }
    PSX_RESUME(0x8001A030)
    PSX_BLOCK(ctx, 0x8001A030, 9) {
        FRAME_TRY(overflow_prefix(ctx));
        PSX_CALL(ctx, MEMORY_FILL, 0x8001A054);
    }
    PSX_RESUME(0x8001A054)
    PSX_BLOCK(ctx, 0x8001A054, 5) {
        overflow_message_args(ctx);
        PSX_CALL(ctx, STRING_APPEND, 0x8001A068);
    }
    PSX_RESUME(0x8001A068)
    PSX_BLOCK(ctx, 0x8001A068, 2) {
        reset_gpu_args(ctx);
        PSX_CALL(ctx, RESET_GPU, 0x8001A070);
    }
    PSX_RESUME(0x8001A070)
    PSX_BLOCK(ctx, 0x8001A070, 8) {
        FRAME_TRY(area_args(ctx, MARKER_DRAW));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x8001A090);
    }
    PSX_RESUME(0x8001A090)
    PSX_BLOCK(ctx, 0x8001A090, 8) {
        FRAME_TRY(area_args(ctx, MARKER_DISP));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x8001A0B0);
    }
    PSX_RESUME(0x8001A0B0)
    PSX_BLOCK(ctx, 0x8001A0B0, 7) {
        fill_black_display_on_args(ctx, MARKER_DRAW);
        PSX_CALL(ctx, DISPLAY_ON, 0x8001A0CC);
    }
    PSX_RESUME(0x8001A0CC)
    PSX_BLOCK(ctx, 0x8001A0CC, 2) {
        record_args(ctx, MARKER_DRAW);
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x8001A0D4);
    }
    PSX_RESUME(0x8001A0D4)
    PSX_BLOCK(ctx, 0x8001A0D4, 2) {
        record_args(ctx, MARKER_DISP);
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x8001A0DC);
    }
    PSX_RESUME(0x8001A0DC)
    PSX_BLOCK(ctx, 0x8001A0DC, 3) {
        font_args(ctx);
        PSX_CALL(ctx, UPLOAD_FONT, 0x8001A0E8);
    }
    PSX_RESUME(0x8001A0E8)
    PSX_BLOCK(ctx, 0x8001A0E8, 8) {
        FRAME_TRY(stream_args(ctx));
        PSX_CALL(ctx, OPEN_STREAM, 0x8001A108);
    }
    PSX_RESUME(0x8001A108)
    PSX_BLOCK(ctx, 0x8001A108, 2) {
        stream_id_args(ctx);
        PSX_CALL(ctx, SET_STREAM, 0x8001A110);
    }
    PSX_RESUME(0x8001A110)
    PSX_BLOCK(ctx, 0x8001A110, 3) {
        li(ctx, A0, reg(ctx, SP) + MARKER_BUFFER);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT_TEXT, 0x8001A11C);
    }
    PSX_RESUME(0x8001A11C)
    PSX_BLOCK(ctx, 0x8001A11C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FLUSH_TEXT, 0x8001A124);
    }
    PSX_RESUME(0x8001A124)
    PSX_BLOCK(ctx, 0x8001A124, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, BIOS_EXIT, 0x8001A12C);
    }
    PSX_RESUME(0x8001A12C)
    PSX_BLOCK(ctx, 0x8001A12C, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8001A134);
    }
    PSX_RESUME(0x8001A134)
    PSX_BLOCK(ctx, 0x8001A134, 33) {
        FRAME_TRY(second_line(ctx));
        PSX_CALL(ctx, LINK_PACKET, 0x8001A1B8);
    }
    PSX_RESUME(0x8001A1B8)
    PSX_BLOCK(ctx, 0x8001A1B8, 5) {
        FRAME_TRY(line_count_full(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001A2D0, 0x8001A1CC);
    }
    PSX_RESUME(0x8001A1CC)
    PSX_BLOCK(ctx, 0x8001A1CC, 9) {
        FRAME_TRY(overflow_prefix(ctx));
        PSX_CALL(ctx, MEMORY_FILL, 0x8001A1F0);
    }
    PSX_RESUME(0x8001A1F0)
    PSX_BLOCK(ctx, 0x8001A1F0, 5) {
        overflow_message_args(ctx);
        PSX_CALL(ctx, STRING_APPEND, 0x8001A204);
    }
    PSX_RESUME(0x8001A204)
    PSX_BLOCK(ctx, 0x8001A204, 2) {
        reset_gpu_args(ctx);
        PSX_CALL(ctx, RESET_GPU, 0x8001A20C);
    }
    PSX_RESUME(0x8001A20C)
    PSX_BLOCK(ctx, 0x8001A20C, 8) {
        FRAME_TRY(area_args(ctx, MARKER_DRAW));
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x8001A22C);
    }
    PSX_RESUME(0x8001A22C)
    PSX_BLOCK(ctx, 0x8001A22C, 8) {
        FRAME_TRY(area_args(ctx, MARKER_DISP));
        PSX_CALL(ctx, FILL_DISP_ENV, 0x8001A24C);
    }
    PSX_RESUME(0x8001A24C)
    PSX_BLOCK(ctx, 0x8001A24C, 7) {
        fill_black_display_on_args(ctx, MARKER_DRAW);
        PSX_CALL(ctx, DISPLAY_ON, 0x8001A268);
    }
    PSX_RESUME(0x8001A268)
    PSX_BLOCK(ctx, 0x8001A268, 2) {
        record_args(ctx, MARKER_DRAW);
        PSX_CALL(ctx, APPLY_DRAW_ENV, 0x8001A270);
    }
    PSX_RESUME(0x8001A270)
    PSX_BLOCK(ctx, 0x8001A270, 2) {
        record_args(ctx, MARKER_DISP);
        PSX_CALL(ctx, APPLY_DISP_ENV, 0x8001A278);
    }
    PSX_RESUME(0x8001A278)
    PSX_BLOCK(ctx, 0x8001A278, 3) {
        font_args(ctx);
        PSX_CALL(ctx, UPLOAD_FONT, 0x8001A284);
    }
    PSX_RESUME(0x8001A284)
    PSX_BLOCK(ctx, 0x8001A284, 8) {
        FRAME_TRY(stream_args(ctx));
        PSX_CALL(ctx, OPEN_STREAM, 0x8001A2A4);
    }
    PSX_RESUME(0x8001A2A4)
    PSX_BLOCK(ctx, 0x8001A2A4, 2) {
        stream_id_args(ctx);
        PSX_CALL(ctx, SET_STREAM, 0x8001A2AC);
    }
    PSX_RESUME(0x8001A2AC)
    PSX_BLOCK(ctx, 0x8001A2AC, 3) {
        li(ctx, A0, reg(ctx, SP) + MARKER_BUFFER);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT_TEXT, 0x8001A2B8);
    }
    PSX_RESUME(0x8001A2B8)
    PSX_BLOCK(ctx, 0x8001A2B8, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FLUSH_TEXT, 0x8001A2C0);
    }
    PSX_RESUME(0x8001A2C0)
    PSX_BLOCK(ctx, 0x8001A2C0, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, BIOS_EXIT, 0x8001A2C8);
    }
    PSX_RESUME(0x8001A2C8)
    PSX_BLOCK(ctx, 0x8001A2C8, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8001A2D0);
    }
    PSX_RESUME(0x8001A2D0)
    PSX_BLOCK(ctx, 0x8001A2D0, 7) {
        FRAME_TRY(lw_at(ctx, RA, SP, MARKER_SAVES + 16));
        for (uint32_t i = 4; i-- > 0;)
            FRAME_TRY(lw_at(ctx, S0 + i, SP, static_cast<int16_t>(MARKER_SAVES + 4 * i)));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, MARKER_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// World-position marker: (a0, a1) with 8 fraction bits, relative to the view centre, to
// pixels and through the view's projection, then the cross marker with entry a2. Frame 40
// bytes: s0 (a2) +24, s1 +28, s2 +32, ra +36.
//@psx routine game_frame::world_marker 0x8001A3FC:0xB0
//@psx game 0x8001A3FC game_frame::world_marker
//@psx game-resume 0x8001A42C game_frame::world_marker
//@psx game-resume 0x8001A440 game_frame::world_marker
//@psx game-resume 0x8001A45C game_frame::world_marker
//@psx game-resume 0x8001A478 game_frame::world_marker
//@psx game-resume 0x8001A494 game_frame::world_marker
void world_marker(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A3FC)
    PSX_BLOCK(ctx, 0x8001A3FC, 12) {
        open_frame(ctx, 40);
        FRAME_TRY(sw_at(ctx, S0, SP, 24));
        FRAME_TRY(sw_at(ctx, S1, SP, 28));
        FRAME_TRY(sw_at(ctx, S2, SP, 32));
        FRAME_TRY(sw_at(ctx, RA, SP, 36));
        li(ctx, S0, reg(ctx, A2));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, V0, hi_part(VIEW));
        FRAME_TRY(lw_at(ctx, V0, V0, lo_part(VIEW + VIEW_X)));
        steps(ctx, 2);  // nop; jal
        li(ctx, A0, reg(ctx, A0) - reg(ctx, V0));
        PSX_CALL(ctx, TO_PIXELS, 0x8001A42C);
    }
    PSX_RESUME(0x8001A42C)
    PSX_BLOCK(ctx, 0x8001A42C, 5) {
        li(ctx, V1, hi_part(VIEW));
        FRAME_TRY(lw_at(ctx, V1, V1, lo_part(VIEW + VIEW_Y)));
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1) - reg(ctx, V1));
        PSX_CALL(ctx, TO_PIXELS, 0x8001A440);
    }
    PSX_RESUME(0x8001A440)
    PSX_BLOCK(ctx, 0x8001A440, 7) {
        li(ctx, S1, reg(ctx, V0));
        li(ctx, V1, hi_part(VIEW));
        FRAME_TRY(rk::lh(ctx, here(), A0, V1, lo_part(VIEW + VIEW_SCREEN_X), true));
        li(ctx, A1, reg(ctx, S2) << 16);
        li(ctx, A1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A1)) >> 16));
        steps(ctx, 1);  // jal
        FRAME_TRY(rk::lh(ctx, here(), A2, V1, lo_part(VIEW + VIEW_SCALE), true));
        PSX_CALL(ctx, VIEW_PROJECT, 0x8001A45C);
    }
    PSX_RESUME(0x8001A45C)
    PSX_BLOCK(ctx, 0x8001A45C, 7) {
        li(ctx, S2, reg(ctx, V0));
        li(ctx, V1, hi_part(VIEW));
        FRAME_TRY(rk::lh(ctx, here(), A0, V1, lo_part(VIEW + VIEW_SCREEN_Y), true));
        li(ctx, A1, reg(ctx, S1) << 16);
        li(ctx, A1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A1)) >> 16));
        steps(ctx, 1);  // jal
        FRAME_TRY(rk::lh(ctx, here(), A2, V1, lo_part(VIEW + VIEW_SCALE), true));
        PSX_CALL(ctx, VIEW_PROJECT, 0x8001A478);
    }
    PSX_RESUME(0x8001A478)
    PSX_BLOCK(ctx, 0x8001A478, 7) {
        li(ctx, A0, reg(ctx, S2) << 16);
        li(ctx, A0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A0)) >> 16));
        li(ctx, A1, reg(ctx, V0) << 16);
        li(ctx, A1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A1)) >> 16));
        li(ctx, A2, reg(ctx, S0) << 16);
        steps(ctx, 1);  // jal
        li(ctx, A2, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A2)) >> 16));
        PSX_CALL(ctx, CROSS_MARKER, 0x8001A494);
    }
    PSX_RESUME(0x8001A494)
    PSX_BLOCK(ctx, 0x8001A494, 6) {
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

// Text overlay: format a0 with argument a1 over 60 frame flips, both display buffers saved
// whole in the frame (sp+0x18) and restored afterwards, their fill set to black meanwhile.
// Frame 0x7C00 bytes: s0 +0x7BE8, s1 +0x7BEC, s2 (frames left) +0x7BF0, ra +0x7BF4.
//@psx routine game_frame::text_overlay 0x8001A4AC:0x1A8
//@psx game 0x8001A4AC game_frame::text_overlay
//@psx game-resume 0x8001A4D4 game_frame::text_overlay
//@psx game-resume 0x8001A4F4 game_frame::text_overlay
//@psx game-resume 0x8001A4FC game_frame::text_overlay
//@psx game-resume 0x8001A50C game_frame::text_overlay
//@psx game-resume 0x8001A538 game_frame::text_overlay
//@psx game-resume 0x8001A568 game_frame::text_overlay
//@psx game-resume 0x8001A574 game_frame::text_overlay
//@psx game-resume 0x8001A580 game_frame::text_overlay
//@psx game-resume 0x8001A588 game_frame::text_overlay
//@psx game-resume 0x8001A594 game_frame::text_overlay
//@psx game-resume 0x8001A5A4 game_frame::text_overlay
//@psx game-resume 0x8001A5D0 game_frame::text_overlay
void text_overlay(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A4AC)
    PSX_BLOCK(ctx, 0x8001A4AC, 10) {
        open_frame(ctx, OVERLAY_FRAME);
        FRAME_TRY(sw_at(ctx, S0, SP, OVERLAY_S0));
        FRAME_TRY(sw_at(ctx, S1, SP, OVERLAY_S1));
        FRAME_TRY(sw_at(ctx, S2, SP, OVERLAY_S2));
        FRAME_TRY(sw_at(ctx, RA, SP, OVERLAY_RA));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, A0, OVERLAY_FONT_X);
        steps(ctx, 1);  // jal
        li(ctx, A1, OVERLAY_FONT_Y);
        PSX_CALL(ctx, UPLOAD_FONT, 0x8001A4D4);
    }
    PSX_RESUME(0x8001A4D4)
    PSX_BLOCK(ctx, 0x8001A4D4, 8) {
        FRAME_TRY(stream_args(ctx));
        PSX_CALL(ctx, OPEN_STREAM, 0x8001A4F4);
    }
    PSX_RESUME(0x8001A4F4)
    PSX_BLOCK(ctx, 0x8001A4F4, 2) {
        stream_id_args(ctx);
        PSX_CALL(ctx, SET_STREAM, 0x8001A4FC);
    }
    // Both records into the frame.
    PSX_RESUME(0x8001A4FC)
    PSX_BLOCK(ctx, 0x8001A4FC, 4) {
        la(ctx, T0, BUFFER0);
        li(ctx, T1, reg(ctx, SP) + OVERLAY_COPY);
        li(ctx, T2, reg(ctx, T0) + BOTH_BUFFERS);
        PSX_GOTO(ctx, 0x8001A50C);
    }
    PSX_RESUME(0x8001A50C)
    PSX_BLOCK(ctx, 0x8001A50C, 11) {
        FRAME_TRY(copy_pass(ctx));
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T2), 0x8001A50C, 0x8001A538);
    }
    // Background fill on, black, in both records; 60 frames.
    PSX_RESUME(0x8001A538)
    PSX_BLOCK(ctx, 0x8001A538, 12) {
        li(ctx, V0, hi_part(BUFFER0));
        li(ctx, V1, 1);
        for (uint32_t buffer : {BUFFER0, BUFFER0 + BUFFER_BYTES}) {
            sb_at(ctx, V1, V0, lo_part(buffer + 0x18));
            for (uint32_t i = 1; i <= 3; ++i)
                sb_at(ctx, ZERO, V0, lo_part(buffer + 0x18 + i));
        }
        li(ctx, S2, OVERLAY_FRAMES);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8001A568);
    }
    PSX_RESUME(0x8001A568)
    PSX_BLOCK(ctx, 0x8001A568, 3) {
        li(ctx, A0, reg(ctx, GP) + GP_OVERLAY_LEAD);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT_TEXT, 0x8001A574);
    }
    PSX_RESUME(0x8001A574)
    PSX_BLOCK(ctx, 0x8001A574, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, PRINT_TEXT, 0x8001A580);
    }
    PSX_RESUME(0x8001A580)
    PSX_BLOCK(ctx, 0x8001A580, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLIP, 0x8001A588);
    }
    PSX_RESUME(0x8001A588)
    PSX_BLOCK(ctx, 0x8001A588, 3) {
        li(ctx, S2, reg(ctx, S2) - 1);
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8001A568, 0x8001A594);
    }
    // Both records back.
    PSX_RESUME(0x8001A594)
    PSX_BLOCK(ctx, 0x8001A594, 4) {
        li(ctx, T0, reg(ctx, SP) + OVERLAY_COPY);
        la(ctx, T1, BUFFER0);
        li(ctx, T2, reg(ctx, T0) + BOTH_BUFFERS);
        PSX_GOTO(ctx, 0x8001A5A4);
    }
    PSX_RESUME(0x8001A5A4)
    PSX_BLOCK(ctx, 0x8001A5A4, 11) {
        FRAME_TRY(copy_pass(ctx));
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T2), 0x8001A5A4, 0x8001A5D0);
    }
    PSX_RESUME(0x8001A5D0)
    PSX_BLOCK(ctx, 0x8001A5D0, 6) {
        FRAME_TRY(lw_at(ctx, RA, SP, OVERLAY_RA));
        FRAME_TRY(lw_at(ctx, S2, SP, OVERLAY_S2));
        FRAME_TRY(lw_at(ctx, S1, SP, OVERLAY_S1));
        FRAME_TRY(lw_at(ctx, S0, SP, OVERLAY_S0));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, OVERLAY_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
