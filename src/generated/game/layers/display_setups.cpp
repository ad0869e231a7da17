// The four ways both display buffers are set up (normal, persistent, mirrored and single
// buffer) and the clear colour of both. Each set-up fills two draw environments and two
// display environments through the SDK (320 x 224, x 0, the height as the fifth argument) and
// then overwrites the drawing offsets, the screen range, background fill and draw-on-display
// of both buffers; the fills leave the clear colour black.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 40;
constexpr int16_t RA_SLOT = 32, HEIGHT_SLOT = 16;
constexpr uint32_t WIDTH = 320, HEIGHT = 224;
constexpr uint32_t BUFFERS_HI = 0x80080000;  // both buffers lie within one lui's reach
constexpr uint32_t DISP_ENV = 0x5C;
constexpr int32_t OFFSET_Y = -8;
constexpr uint32_t SCREEN_Y = 8;

struct Setup {
    uint32_t draw_y0, draw_y1;  // area y of buffers 0 and 1
    uint32_t fill, draw_on_display;
};
constexpr Setup NORMAL{0, HEIGHT, 1, 0}, PERSISTENT{0, HEIGHT, 0, 1}, MIRRORED{HEIGHT, 0, 1, 0},
    SINGLE{0, 0, 0, 1};

// addiu sp, -40; sw ra, 32(sp); li v0, 224; sw v0, 16(sp); then `extra` plain instructions
// (estimate: register moves of the guest's prologue).
bool open_setup(CPUState* ctx, uint32_t extra)
{
    open_frame(ctx, FRAME);
    if (!sw_at(ctx, RA, SP, RA_SLOT))
        return false;
    li(ctx, V0, HEIGHT);
    if (!sw_at(ctx, V0, SP, HEIGHT_SLOT))
        return false;
    steps(ctx, extra);
    return true;
}

// lui a0; addiu a0 (record); move a1, zero; li a2, y; jal fill; li a3, 320 (6)
void fill_arguments(CPUState* ctx, uint32_t record, uint32_t y)
{
    la(ctx, A0, record);
    li(ctx, A1, 0);
    li(ctx, A2, y);
    steps(ctx, 1);
    li(ctx, A3, WIDTH);
}

// lui at, 0x8008; li v0, offset y 0; li v1, offset y 1; li a0, 8; li a1, 224; li a2, 1; the
// twelve field stores; then `extra` plain instructions (estimate); lw ra; jr ra; addiu sp, 40.
bool finish_setup(CPUState* ctx, const Setup& s, uint32_t extra)
{
    li(ctx, AT, BUFFERS_HI);
    li(ctx, V0, s.draw_y0 + static_cast<uint32_t>(OFFSET_Y));
    li(ctx, V1, s.draw_y1 + static_cast<uint32_t>(OFFSET_Y));
    li(ctx, A0, SCREEN_Y);
    li(ctx, A1, HEIGHT);
    li(ctx, A2, 1);
    const uint32_t fill_reg = s.fill ? A2 : ZERO, display_reg = s.draw_on_display ? A2 : ZERO;
    for (uint32_t buffer : {BUFFER_0, BUFFER_1}) {
        const auto at = [&](int16_t field) { return static_cast<int16_t>(buffer - BUFFERS_HI + field); };
        if (!sh_at(ctx, ZERO, AT, at(ENV_OFFSET_X)) || !sh_at(ctx, buffer == BUFFER_0 ? V0 : V1, AT, at(ENV_OFFSET_Y)) ||
            !sh_at(ctx, A0, AT, at(ENV_SCREEN_Y)) || !sh_at(ctx, A1, AT, at(ENV_SCREEN_H)))
            return false;
        sb_at(ctx, fill_reg, AT, at(ENV_FILL));
        sb_at(ctx, display_reg, AT, at(ENV_DRAW_ON_DISPLAY));
    }
    steps(ctx, extra);
    if (!lw_at(ctx, RA, SP, RA_SLOT))
        return false;
    steps(ctx, 1);
    close_frame(ctx, FRAME);
    return true;
}

} // namespace

// Clear colour of both buffers from the low bytes of a0, a1, a2.
//@psx routine game_layers::set_clear_colour 0x8002233C:0x28
//@psx game 0x8002233C game_layers::set_clear_colour
void set_clear_colour(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_CLEAR_COLOUR)
    // lui at; sb a0-a2 (buffer 0); lui at; sb a0-a2 (buffer 1); jr ra; nop
    PSX_BLOCK(ctx, 0x8002233C, 10) {
        for (uint32_t buffer : {BUFFER_0, BUFFER_1}) {
            li(ctx, AT, hi_part(buffer));
            int16_t field = static_cast<int16_t>(lo_part(buffer) + ENV_CLEAR_RED);
            for (uint32_t r : {A0, A1, A2})
                sb_at(ctx, r, AT, field++);
        }
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Normal double buffering: buffer 0 draws at y 0 and shows y 224, buffer 1 the other way;
// background fill on, draw-on-display off.
//@psx routine game_layers::normal_setup 0x80023494:0xD4
//@psx game 0x80023494 game_layers::normal_setup
//@psx game-resume 0x800234C8 game_layers::normal_setup
//@psx game-resume 0x800234E0 game_layers::normal_setup
//@psx game-resume 0x800234F8 game_layers::normal_setup
//@psx game-resume 0x80023510 game_layers::normal_setup
void normal_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NORMAL_SETUP)
    PSX_BLOCK(ctx, 0x80023494, 13) {
        LAYERS_TRY(open_setup(ctx, 3));
        fill_arguments(ctx, BUFFER_0, NORMAL.draw_y0);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x800234C8);
    }
    PSX_RESUME(0x800234C8)
    PSX_BLOCK(ctx, 0x800234C8, 6) {
        fill_arguments(ctx, BUFFER_1, NORMAL.draw_y1);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x800234E0);
    }
    PSX_RESUME(0x800234E0)
    PSX_BLOCK(ctx, 0x800234E0, 6) {
        fill_arguments(ctx, BUFFER_0 + DISP_ENV, NORMAL.draw_y1);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x800234F8);
    }
    PSX_RESUME(0x800234F8)
    PSX_BLOCK(ctx, 0x800234F8, 6) {
        fill_arguments(ctx, BUFFER_1 + DISP_ENV, NORMAL.draw_y0);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80023510);
    }
    PSX_RESUME(0x80023510)
    PSX_BLOCK(ctx, 0x80023510, 22) {
        LAYERS_TRY(finish_setup(ctx, NORMAL, 1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The normal areas with background fill off and draw-on-display on: the picture is kept.
//@psx routine game_layers::persistent_setup 0x80023568:0xD4
//@psx game 0x80023568 game_layers::persistent_setup
//@psx game-resume 0x8002359C game_layers::persistent_setup
//@psx game-resume 0x800235B4 game_layers::persistent_setup
//@psx game-resume 0x800235CC game_layers::persistent_setup
//@psx game-resume 0x800235E4 game_layers::persistent_setup
void persistent_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PERSISTENT_SETUP)
    PSX_BLOCK(ctx, 0x80023568, 13) {
        LAYERS_TRY(open_setup(ctx, 3));
        fill_arguments(ctx, BUFFER_0, PERSISTENT.draw_y0);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x8002359C);
    }
    PSX_RESUME(0x8002359C)
    PSX_BLOCK(ctx, 0x8002359C, 6) {
        fill_arguments(ctx, BUFFER_1, PERSISTENT.draw_y1);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x800235B4);
    }
    PSX_RESUME(0x800235B4)
    PSX_BLOCK(ctx, 0x800235B4, 6) {
        fill_arguments(ctx, BUFFER_0 + DISP_ENV, PERSISTENT.draw_y1);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x800235CC);
    }
    PSX_RESUME(0x800235CC)
    PSX_BLOCK(ctx, 0x800235CC, 6) {
        fill_arguments(ctx, BUFFER_1 + DISP_ENV, PERSISTENT.draw_y0);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x800235E4);
    }
    PSX_RESUME(0x800235E4)
    PSX_BLOCK(ctx, 0x800235E4, 22) {
        LAYERS_TRY(finish_setup(ctx, PERSISTENT, 1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The normal set-up with the halves exchanged: buffer 1 draws at y 0, buffer 0 at y 224.
//@psx routine game_layers::mirrored_setup 0x8002363C:0xE0
//@psx game 0x8002363C game_layers::mirrored_setup
//@psx game-resume 0x80023674 game_layers::mirrored_setup
//@psx game-resume 0x80023690 game_layers::mirrored_setup
//@psx game-resume 0x800236A8 game_layers::mirrored_setup
//@psx game-resume 0x800236C0 game_layers::mirrored_setup
void mirrored_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MIRRORED_SETUP)
    PSX_BLOCK(ctx, 0x8002363C, 14) {
        LAYERS_TRY(open_setup(ctx, 4));
        fill_arguments(ctx, BUFFER_1, MIRRORED.draw_y1);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80023674);
    }
    PSX_RESUME(0x80023674)
    PSX_BLOCK(ctx, 0x80023674, 7) {
        steps(ctx, 1);
        fill_arguments(ctx, BUFFER_0, MIRRORED.draw_y0);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80023690);
    }
    PSX_RESUME(0x80023690)
    PSX_BLOCK(ctx, 0x80023690, 6) {
        fill_arguments(ctx, BUFFER_1 + DISP_ENV, MIRRORED.draw_y0);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x800236A8);
    }
    PSX_RESUME(0x800236A8)
    PSX_BLOCK(ctx, 0x800236A8, 6) {
        fill_arguments(ctx, BUFFER_0 + DISP_ENV, MIRRORED.draw_y1);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x800236C0);
    }
    PSX_RESUME(0x800236C0)
    PSX_BLOCK(ctx, 0x800236C0, 23) {
        LAYERS_TRY(finish_setup(ctx, MIRRORED, 2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One shared buffer: both draw into and show rows 0-223, no fill, draw-on-display on.
//@psx routine game_layers::single_setup 0x8002371C:0xD0
//@psx game 0x8002371C game_layers::single_setup
//@psx game-resume 0x80023750 game_layers::single_setup
//@psx game-resume 0x80023768 game_layers::single_setup
//@psx game-resume 0x80023780 game_layers::single_setup
//@psx game-resume 0x80023798 game_layers::single_setup
void single_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SINGLE_SETUP)
    PSX_BLOCK(ctx, 0x8002371C, 13) {
        LAYERS_TRY(open_setup(ctx, 3));
        fill_arguments(ctx, BUFFER_0, 0);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80023750);
    }
    PSX_RESUME(0x80023750)
    PSX_BLOCK(ctx, 0x80023750, 6) {
        fill_arguments(ctx, BUFFER_1, 0);
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x80023768);
    }
    PSX_RESUME(0x80023768)
    PSX_BLOCK(ctx, 0x80023768, 6) {
        fill_arguments(ctx, BUFFER_0 + DISP_ENV, 0);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80023780);
    }
    PSX_RESUME(0x80023780)
    PSX_BLOCK(ctx, 0x80023780, 6) {
        fill_arguments(ctx, BUFFER_1 + DISP_ENV, 0);
        PSX_CALL(ctx, FILL_DISP_ENV, 0x80023798);
    }
    PSX_RESUME(0x80023798)
    PSX_BLOCK(ctx, 0x80023798, 21) {
        LAYERS_TRY(finish_setup(ctx, SINGLE, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
