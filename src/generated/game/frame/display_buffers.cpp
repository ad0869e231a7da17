// Set-up of both display buffers: environments, ordering tables, the packet pools with their
// codes and colours, and the two background quads. One guest routine with a 0x48-byte frame
// whose later stretches (the per-buffer loop head 0x8001AFE8, the packet loop head 0x8001B070
// and the rest from 0x8001B09C) are entered at their resume points.
#include "frame.h"

#include <initializer_list>

namespace game_frame {

using namespace rk;

namespace {

constexpr uint32_t SETUP_FRAME = 0x48;
constexpr int16_t SETUP_BUFFER_NUMBER = 0x18, SETUP_QUAD_OFFSET = 0x1C;
constexpr int16_t SETUP_SAVES = 0x20;  // s0-s7, fp, ra
constexpr uint32_t SAVED[] = {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA};

constexpr uint32_t DRAW_W = 320, DRAW_H = 224;
constexpr uint32_t BUFFER1 = BUFFER0 + BUFFER_BYTES;
constexpr uint32_t BASE_HI = 0x80080000;  // s6 while the routine runs
constexpr uint32_t QUAD_BYTES = 0x28;
constexpr uint32_t BACKGROUND_QUAD_BYTES = 24;
constexpr uint32_t GREY = 0x7F;
constexpr uint32_t BACKGROUND_RIGHT = 760, BACKGROUND_BOTTOM = 480;

// Branch chain that picks the next region's set-up: estimate (increment, compare, branch, nop).
constexpr uint32_t REGION_DISPATCH = 4;

// Environment fields.
constexpr int16_t DRAW_OFFSET_X = 0x08, DRAW_OFFSET_Y = 0x0A, DRAW_DITHER = 0x16, DRAW_TO_DISPLAY = 0x17,
                  DRAW_FILL = 0x18, DRAW_FILL_R = 0x19, DRAW_FILL_G = 0x1A, DRAW_FILL_B = 0x1B;
constexpr int16_t SCREEN_Y = 0x5C + 0x0A, SCREEN_H = 0x5C + 0x0E;

constexpr int16_t low(uint32_t address) { return static_cast<int16_t>(address - BASE_HI); }

// One pool region: s0 first packet, s1 count, s2 raw, s3 semi-transparent, s4 red and green,
// s5 blue, fp the region number (7 instructions).
void region(CPUState* ctx, uint32_t offset, uint32_t count, uint32_t raw, uint32_t semi, uint32_t rg,
            uint32_t b, uint32_t number)
{
    li(ctx, S0, reg(ctx, S7) + offset);
    li(ctx, S1, count);
    li(ctx, S2, raw);
    li(ctx, S3, semi);
    li(ctx, S4, rg);
    li(ctx, S5, b);
    li(ctx, FP, number);
}

} // namespace

//@psx routine game_frame::setup_buffers 0x8001AEDC:0x4F8
//@psx game 0x8001AEDC game_frame::setup_buffers
//@psx game-resume 0x8001AF2C game_frame::setup_buffers
//@psx game-resume 0x8001AF44 game_frame::setup_buffers
//@psx game-resume 0x8001AF5C game_frame::setup_buffers
//@psx game-resume 0x8001AF74 game_frame::setup_buffers
//@psx game-resume 0x8001AFE8 game_frame::setup_buffers
//@psx game-resume 0x8001B00C game_frame::setup_buffers
//@psx game-resume 0x8001B070 game_frame::setup_buffers
//@psx game-resume 0x8001B078 game_frame::setup_buffers
//@psx game-resume 0x8001B084 game_frame::setup_buffers
//@psx game-resume 0x8001B090 game_frame::setup_buffers
//@psx game-resume 0x8001B09C game_frame::setup_buffers
//@psx game-resume 0x8001B0AC game_frame::setup_buffers
//@psx game-resume 0x8001B0BC game_frame::setup_buffers
//@psx game-resume 0x8001B0D8 game_frame::setup_buffers
//@psx game-resume 0x8001B0F4 game_frame::setup_buffers
//@psx game-resume 0x8001B110 game_frame::setup_buffers
//@psx game-resume 0x8001B12C game_frame::setup_buffers
//@psx game-resume 0x8001B148 game_frame::setup_buffers
//@psx game-resume 0x8001B164 game_frame::setup_buffers
//@psx game-resume 0x8001B178 game_frame::setup_buffers
//@psx game-resume 0x8001B184 game_frame::setup_buffers
//@psx game-resume 0x8001B190 game_frame::setup_buffers
//@psx game-resume 0x8001B1EC game_frame::setup_buffers
void setup_buffers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SETUP_BUFFERS)
    // Drawing environment of buffer 0 (0, 0, 320, 224); h at sp+16 serves all four fills.
    PSX_BLOCK(ctx, 0x8001AEDC, 20) {
        open_frame(ctx, SETUP_FRAME);
        for (uint32_t i = 0; i < 10; ++i)
            FRAME_TRY(sw_at(ctx, SAVED[i], SP, static_cast<int16_t>(SETUP_SAVES + 4 * i)));
        li(ctx, S6, BASE_HI);
        li(ctx, V0, DRAW_H);
        FRAME_TRY(sw_at(ctx, V0, SP, 16));
        li(ctx, A0, BUFFER0);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, DRAW_W);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x8001AF2C);
    }
    PSX_RESUME(0x8001AF2C)
    PSX_BLOCK(ctx, 0x8001AF2C, 6) {
        li(ctx, A0, BUFFER1);
        li(ctx, A1, 0);
        li(ctx, A2, DRAW_H);
        li(ctx, A3, DRAW_W);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FILL_DRAW_ENV, 0x8001AF44);
    }
    PSX_RESUME(0x8001AF44)
    PSX_BLOCK(ctx, 0x8001AF44, 6) {
        li(ctx, A0, BUFFER0 + BUFFER_DISP_ENV);
        li(ctx, A1, 0);
        li(ctx, A2, DRAW_H);
        li(ctx, A3, DRAW_W);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FILL_DISP_ENV, 0x8001AF5C);
    }
    PSX_RESUME(0x8001AF5C)
    PSX_BLOCK(ctx, 0x8001AF5C, 6) {
        li(ctx, A0, BUFFER1 + BUFFER_DISP_ENV);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, DRAW_W);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FILL_DISP_ENV, 0x8001AF74);
    }
    // Screen range, offsets, fill, dither and drawing-to-display of both buffers.
    PSX_RESUME(0x8001AF74)
    PSX_BLOCK(ctx, 0x8001AF74, 29) {
        li(ctx, V0, 8);
        FRAME_TRY(sh_at(ctx, V0, S6, low(BUFFER0) + SCREEN_Y));
        FRAME_TRY(sh_at(ctx, V0, S6, low(BUFFER1) + SCREEN_Y));
        li(ctx, V0, DRAW_H);
        FRAME_TRY(sh_at(ctx, V0, S6, low(BUFFER0) + SCREEN_H));
        FRAME_TRY(sh_at(ctx, V0, S6, low(BUFFER1) + SCREEN_H));
        FRAME_TRY(sh_at(ctx, ZERO, S6, low(BUFFER0) + DRAW_OFFSET_X));
        FRAME_TRY(sh_at(ctx, ZERO, S6, low(BUFFER1) + DRAW_OFFSET_X));
        li(ctx, V0, static_cast<uint32_t>(-8));
        FRAME_TRY(sh_at(ctx, V0, S6, low(BUFFER0) + DRAW_OFFSET_Y));
        li(ctx, V0, DRAW_H - 8);
        FRAME_TRY(sh_at(ctx, V0, S6, low(BUFFER1) + DRAW_OFFSET_Y));
        for (int16_t field : {DRAW_FILL_R, DRAW_FILL_G, DRAW_FILL_B}) {
            sb_at(ctx, ZERO, S6, low(BUFFER0) + field);
            sb_at(ctx, ZERO, S6, low(BUFFER1) + field);
        }
        li(ctx, V0, 1);
        sb_at(ctx, V0, S6, low(BUFFER0) + DRAW_FILL);
        sb_at(ctx, V0, S6, low(BUFFER1) + DRAW_FILL);
        sb_at(ctx, ZERO, S6, low(BUFFER0) + DRAW_DITHER);
        sb_at(ctx, ZERO, S6, low(BUFFER1) + DRAW_DITHER);
        sb_at(ctx, ZERO, S6, low(BUFFER0) + DRAW_TO_DISPLAY);
        sb_at(ctx, ZERO, S6, low(BUFFER1) + DRAW_TO_DISPLAY);
        FRAME_TRY(sw_at(ctx, ZERO, SP, SETUP_BUFFER_NUMBER));
        FRAME_TRY(sw_at(ctx, ZERO, SP, SETUP_QUAD_OFFSET));
        steps(ctx, 2);  // loop entry
        PSX_GOTO(ctx, 0x8001AFE8);
    }
    // Per buffer: s7 = its record; clear its ordering table.
    PSX_RESUME(0x8001AFE8)
    PSX_BLOCK(ctx, 0x8001AFE8, 9) {
        FRAME_TRY(lw_at(ctx, V0, SP, SETUP_BUFFER_NUMBER));
        li(ctx, V1, BUFFER_BYTES);
        mult(ctx, V0, V1);
        mflo(ctx, V0);
        li(ctx, S7, BUFFER0);
        li(ctx, S7, reg(ctx, S7) + reg(ctx, V0));
        li(ctx, A0, reg(ctx, S7) + BUFFER_OT);
        steps(ctx, 1);  // jal
        li(ctx, A1, OT_ENTRIES);
        PSX_CALL(ctx, CLEAR_OT, 0x8001B00C);
    }
    PSX_RESUME(0x8001B00C)
    PSX_BLOCK(ctx, 0x8001B00C, 7) {
        region(ctx, 0xF0, 2, 1, 0, GREY, GREY, 0);
        PSX_GOTO(ctx, 0x8001B070);
    }
    // Packet loop: s0 the packet, s1 the packets left.
    PSX_RESUME(0x8001B070)
    PSX_BLOCK(ctx, 0x8001B070, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x8001B078);
    }
    PSX_RESUME(0x8001B078)
    PSX_BLOCK(ctx, 0x8001B078, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8001B084);
    }
    PSX_RESUME(0x8001B084)
    PSX_BLOCK(ctx, 0x8001B084, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8001B090);
    }
    PSX_RESUME(0x8001B090)
    PSX_BLOCK(ctx, 0x8001B090, 3) {
        sb_at(ctx, S4, S0, 4);
        sb_at(ctx, S4, S0, 5);
        sb_at(ctx, S5, S0, 6);
        PSX_GOTO(ctx, 0x8001B09C);
    }
    PSX_RESUME(0x8001B09C)
    PSX_BLOCK(ctx, 0x8001B09C, 4) {
        li(ctx, S1, reg(ctx, S1) - 1);
        li(ctx, S0, reg(ctx, S0) + QUAD_BYTES);
        steps(ctx, 2);  // bgtz; nop
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S1)) > 0, 0x8001B070, 0x8001B0AC);
    }
    // Next region, by fp.
    PSX_RESUME(0x8001B0AC)
    PSX_BLOCK(ctx, 0x8001B0AC, REGION_DISPATCH) {
        steps(ctx, REGION_DISPATCH);
        switch (reg(ctx, FP)) {
        case 0: PSX_GOTO(ctx, 0x8001B0BC);
        case 1: PSX_GOTO(ctx, 0x8001B0D8);
        case 2: PSX_GOTO(ctx, 0x8001B0F4);
        case 3: PSX_GOTO(ctx, 0x8001B110);
        case 4: PSX_GOTO(ctx, 0x8001B12C);
        case 5: PSX_GOTO(ctx, 0x8001B148);
        default: PSX_GOTO(ctx, 0x8001B164);
        }
    }
    PSX_RESUME(0x8001B0BC)
    PSX_BLOCK(ctx, 0x8001B0BC, 7) {
        region(ctx, 0x140, 200, 1, 0, GREY, GREY, 1);
        PSX_GOTO(ctx, 0x8001B070);
    }
    PSX_RESUME(0x8001B0D8)
    PSX_BLOCK(ctx, 0x8001B0D8, 7) {
        region(ctx, 0x2080, 20, 0, 0, GREY, GREY, 2);
        PSX_GOTO(ctx, 0x8001B070);
    }
    PSX_RESUME(0x8001B0F4)
    PSX_BLOCK(ctx, 0x8001B0F4, 7) {
        region(ctx, 0x23A0, 96, 1, 1, GREY, GREY, 3);
        PSX_GOTO(ctx, 0x8001B070);
    }
    PSX_RESUME(0x8001B110)
    PSX_BLOCK(ctx, 0x8001B110, 7) {
        region(ctx, 0x32A0, 64, 0, 1, GREY, GREY, 4);
        PSX_GOTO(ctx, 0x8001B070);
    }
    PSX_RESUME(0x8001B12C)
    PSX_BLOCK(ctx, 0x8001B12C, 7) {
        region(ctx, 0x3CA0, 4, 0, 0, 0, 0xFF, 5);
        PSX_GOTO(ctx, 0x8001B070);
    }
    PSX_RESUME(0x8001B148)
    PSX_BLOCK(ctx, 0x8001B148, 7) {
        region(ctx, 0x3D40, 4, 0, 0, GREY, GREY, 6);
        PSX_GOTO(ctx, 0x8001B070);
    }
    // Background quad of this buffer: 0x80081090 + 24 x n.
    PSX_RESUME(0x8001B164)
    PSX_BLOCK(ctx, 0x8001B164, 5) {
        FRAME_TRY(lw_at(ctx, V0, SP, SETUP_QUAD_OFFSET));
        li(ctx, A0, BACKGROUND_QUADS);
        li(ctx, S0, reg(ctx, A0) + reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_FLAT_QUAD, 0x8001B178);
    }
    PSX_RESUME(0x8001B178)
    PSX_BLOCK(ctx, 0x8001B178, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8001B184);
    }
    PSX_RESUME(0x8001B184)
    PSX_BLOCK(ctx, 0x8001B184, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8001B190);
    }
    // Red, the vertices (0, 0), (760, 0), (0, 480), (760, 480); then the next buffer.
    PSX_RESUME(0x8001B190)
    PSX_BLOCK(ctx, 0x8001B190, 23) {
        li(ctx, V0, 0xFF);
        sb_at(ctx, V0, S0, 4);
        sb_at(ctx, ZERO, S0, 5);
        sb_at(ctx, ZERO, S0, 6);
        FRAME_TRY(sh_at(ctx, ZERO, S0, 0x08));
        FRAME_TRY(sh_at(ctx, ZERO, S0, 0x0A));
        li(ctx, V0, BACKGROUND_RIGHT);
        FRAME_TRY(sh_at(ctx, V0, S0, 0x0C));
        FRAME_TRY(sh_at(ctx, ZERO, S0, 0x0E));
        FRAME_TRY(sh_at(ctx, ZERO, S0, 0x10));
        li(ctx, V1, BACKGROUND_BOTTOM);
        FRAME_TRY(sh_at(ctx, V1, S0, 0x12));
        FRAME_TRY(sh_at(ctx, V0, S0, 0x14));
        FRAME_TRY(sh_at(ctx, V1, S0, 0x16));
        FRAME_TRY(lw_at(ctx, V0, SP, SETUP_BUFFER_NUMBER));
        FRAME_TRY(lw_at(ctx, V1, SP, SETUP_QUAD_OFFSET));
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V1, reg(ctx, V1) + BACKGROUND_QUAD_BYTES);
        FRAME_TRY(sw_at(ctx, V0, SP, SETUP_BUFFER_NUMBER));
        FRAME_TRY(sw_at(ctx, V1, SP, SETUP_QUAD_OFFSET));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < 2 ? 1 : 0);
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001AFE8, 0x8001B1EC);
    }
    PSX_RESUME(0x8001B1EC)
    PSX_BLOCK(ctx, 0x8001B1EC, 12) {
        for (uint32_t i = 0; i < 10; ++i)
            FRAME_TRY(lw_at(ctx, SAVED[i], SP, static_cast<int16_t>(SETUP_SAVES + 4 * i)));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, SETUP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
