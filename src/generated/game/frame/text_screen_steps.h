// The steps of the text screens' display reset and debug-text stream, one call per block: each
// sets a call's arguments and charges its instructions (the caller's PSX_CALL ends the block).
#pragma once

#include "frame.h"

namespace game_frame::screen {

using namespace rk;

inline constexpr uint32_t FONT_X = 960, FONT_Y = 256;
inline constexpr uint32_t STREAM_X = 16, STREAM_Y = 20, STREAM_W = 290, STREAM_H = 200, STREAM_CAPACITY = 512;
inline constexpr uint32_t SCREEN_W = 320, SCREEN_H = 240;
inline constexpr int16_t DRAW_FILL = 0x18;

// ---- the screen reset, one call per block ----

// jal; move a0, zero (2).
inline void reset_gpu_args(CPUState* ctx)
{
    steps(ctx, 1);
    li(ctx, A0, 0);
}

// The environment fills: a0 the record in the frame, area (0, 0, 320), h 240 in the caller's
// stack word sp+0x10; jal; nop (8).
inline bool area_args(CPUState* ctx, int16_t record)
{
    li(ctx, A0, reg(ctx, SP) + record);
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    li(ctx, A3, SCREEN_W);
    li(ctx, V0, SCREEN_H);
    if (!sw_at(ctx, V0, SP, 16))
        return false;
    steps(ctx, 2);
    return true;
}

// Background fill on, colour black; jal display on; li a0, 1 (7).
inline void fill_black_display_on_args(CPUState* ctx, int16_t draw)
{
    li(ctx, V0, 1);
    sb_at(ctx, V0, SP, draw + DRAW_FILL);
    sb_at(ctx, ZERO, SP, draw + DRAW_FILL + 1);
    sb_at(ctx, ZERO, SP, draw + DRAW_FILL + 2);
    sb_at(ctx, ZERO, SP, draw + DRAW_FILL + 3);
    steps(ctx, 1);
    li(ctx, A0, 1);
}

// jal; addiu a0, sp, record (2).
inline void record_args(CPUState* ctx, int16_t record)
{
    steps(ctx, 1);
    li(ctx, A0, reg(ctx, SP) + record);
}

// li a0, 960; jal; li a1, 256 (3).
inline void font_args(CPUState* ctx)
{
    li(ctx, A0, FONT_X);
    steps(ctx, 1);
    li(ctx, A1, FONT_Y);
}

// (16, 20, 290, 200, 0, 512): four registers and two stack words; jal with the last store in
// its delay slot (8).
inline bool stream_args(CPUState* ctx)
{
    li(ctx, A0, STREAM_X);
    li(ctx, A1, STREAM_Y);
    li(ctx, A2, STREAM_W);
    li(ctx, A3, STREAM_H);
    if (!sw_at(ctx, ZERO, SP, 16))
        return false;
    li(ctx, V0, STREAM_CAPACITY);
    steps(ctx, 1);
    return sw_at(ctx, V0, SP, 20);
}

// jal; move a0, v0 (2).
inline void stream_id_args(CPUState* ctx)
{
    steps(ctx, 1);
    li(ctx, A0, reg(ctx, V0));
}

} // namespace game_frame::screen
