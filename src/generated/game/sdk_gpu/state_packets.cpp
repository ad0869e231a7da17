// Two-word state packets linked between primitives: texture window, drawing area, drawing
// offset, mask bits and draw mode. Each stores the length byte 2 and its two command words.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t STATE_PACKET_LENGTH = 2;
constexpr uint32_t MASK_WORD = 0xE6000000;
constexpr uint32_t MASK_CHECK = 0x02, MASK_SET = 0x01;

} // namespace

// Texture-window packet (a0 packet, a1 window rectangle or 0): E2, 0. Returns the E2 word.
//@psx routine sdk_gpu::init_texture_window 0x80069E34:0x38
//@psx game 0x80069E34 sdk_gpu::init_texture_window
//@psx game-resume 0x80069E54 sdk_gpu::init_texture_window
void init_texture_window(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_TEXTURE_WINDOW)
    PSX_BLOCK(ctx, 0x80069E34, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80069E38, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069E3C, RA, SP, 20));
        steps(ctx, 2);  // move s0, a0; li v0, 2
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V0, STATE_PACKET_LENGTH);
        sb(ctx, 0x80069E48, V0, A0, 3);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A1));
        PSX_CALL(ctx, TEXTURE_WINDOW_WORD, 0x80069E54);
    }
    PSX_RESUME(0x80069E54)
    PSX_BLOCK(ctx, 0x80069E54, 6) {
        GPU_TRY(sw(ctx, 0x80069E54, V0, S0, 4));
        GPU_TRY(sw(ctx, 0x80069E58, ZERO, S0, 8));
        GPU_TRY(lw(ctx, 0x80069E5C, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80069E60, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Drawing-area packet (a0 packet, a1 rectangle): E3 (x, y), E4 (x + w - 1, y + h - 1), each sum
// of the unsigned halves cut to a signed 16-bit value. Returns the E4 word. Frame: s0 (packet)
// sp+16, s1 (rectangle) sp+20, ra sp+24.
//@psx routine sdk_gpu::init_draw_area 0x80069E6C:0x80
//@psx game 0x80069E6C sdk_gpu::init_draw_area
//@psx game-resume 0x80069E98 sdk_gpu::init_draw_area
//@psx game-resume 0x80069ED0 sdk_gpu::init_draw_area
void init_draw_area(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_DRAW_AREA)
    PSX_BLOCK(ctx, 0x80069E6C, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80069E70, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069E74, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x80069E78, RA, SP, 24));
        steps(ctx, 3);  // move s0, a0; move s1, a1; li v0, 2
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, V0, STATE_PACKET_LENGTH);
        sb(ctx, 0x80069E88, V0, A0, 3);
        GPU_TRY(lh(ctx, 0x80069E8C, A0, S1, 0, true));
        steps(ctx, 1);
        GPU_TRY(lh(ctx, 0x80069E94, A1, S1, 2, true));
        PSX_CALL(ctx, AREA_TOP_LEFT_WORD, 0x80069E98);
    }
    PSX_RESUME(0x80069E98)
    PSX_BLOCK(ctx, 0x80069E98, 14) {
        GPU_TRY(sw(ctx, 0x80069E98, V0, S0, 4));
        GPU_TRY(lh(ctx, 0x80069E9C, V0, S1, 0, false));
        GPU_TRY(lh(ctx, 0x80069EA0, V1, S1, 4, false));
        GPU_TRY(lh(ctx, 0x80069EA4, A1, S1, 2, false));
        GPU_TRY(lh(ctx, 0x80069EA8, A2, S1, 6, false));
        steps(ctx, 9);  // addu; addiu; sll; sra; addu; addiu; sll; jal; sra
        const uint32_t x = reg(ctx, V0) + reg(ctx, V1) - 1, y = reg(ctx, A1) + reg(ctx, A2) - 1;
        set(ctx, A0, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(x & 0xFFFF))));
        set(ctx, A1, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(y & 0xFFFF))));
        PSX_CALL(ctx, AREA_BOTTOM_RIGHT_WORD, 0x80069ED0);
    }
    PSX_RESUME(0x80069ED0)
    PSX_BLOCK(ctx, 0x80069ED0, 6) {
        GPU_TRY(sw(ctx, 0x80069ED0, V0, S0, 8));
        GPU_TRY(lw(ctx, 0x80069ED4, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x80069ED8, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80069EDC, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Drawing-offset packet (a0 packet, a1 two signed halves x, y): E5, 0. Returns the E5 word.
//@psx routine sdk_gpu::init_draw_offset 0x80069EEC:0x40
//@psx game 0x80069EEC sdk_gpu::init_draw_offset
//@psx game-resume 0x80069F10 sdk_gpu::init_draw_offset
void init_draw_offset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_DRAW_OFFSET)
    PSX_BLOCK(ctx, 0x80069EEC, 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80069EF0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069EF4, RA, SP, 20));
        steps(ctx, 2);  // move s0, a0; li v0, 2
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V0, STATE_PACKET_LENGTH);
        sb(ctx, 0x80069F00, V0, A0, 3);
        GPU_TRY(lh(ctx, 0x80069F04, A0, A1, 0, true));
        steps(ctx, 1);
        GPU_TRY(lh(ctx, 0x80069F0C, A1, A1, 2, true));
        PSX_CALL(ctx, OFFSET_WORD, 0x80069F10);
    }
    PSX_RESUME(0x80069F10)
    PSX_BLOCK(ctx, 0x80069F10, 6) {
        GPU_TRY(sw(ctx, 0x80069F10, V0, S0, 4));
        GPU_TRY(sw(ctx, 0x80069F14, ZERO, S0, 8));
        GPU_TRY(lw(ctx, 0x80069F18, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80069F1C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Mask-bit packet (a0 packet, a1 check-mask flag, a2 set-mask flag): E6, 0. Returns the E6 word.
//@psx routine sdk_gpu::init_mask_bits 0x80069F2C:0x28
//@psx game 0x80069F2C sdk_gpu::init_mask_bits
//@psx game-resume 0x80069F3C sdk_gpu::init_mask_bits
//@psx game-resume 0x80069F40 sdk_gpu::init_mask_bits
//@psx game-resume 0x80069F48 sdk_gpu::init_mask_bits
//@psx game-resume 0x80069F4C sdk_gpu::init_mask_bits
void init_mask_bits(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_MASK_BITS)
    PSX_BLOCK(ctx, 0x80069F2C, 4) {
        steps(ctx, 1);
        set(ctx, V0, STATE_PACKET_LENGTH);
        sb(ctx, 0x80069F30, V0, A0, 3);
        steps(ctx, 2);  // beq a1, zero; lui v0, 0xE600
        set(ctx, V0, MASK_WORD);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80069F40, 0x80069F3C);
    }
    PSX_RESUME(0x80069F3C)
    PSX_BLOCK(ctx, 0x80069F3C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | MASK_CHECK);
        PSX_GOTO(ctx, 0x80069F40);
    }
    PSX_RESUME(0x80069F40)
    PSX_BLOCK(ctx, 0x80069F40, 2) {
        steps(ctx, 1);
        GPU_TRY(sw(ctx, 0x80069F44, ZERO, A0, 8));
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80069F4C, 0x80069F48);
    }
    PSX_RESUME(0x80069F48)
    PSX_BLOCK(ctx, 0x80069F48, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | MASK_SET);
        PSX_GOTO(ctx, 0x80069F4C);
    }
    PSX_RESUME(0x80069F4C)
    PSX_BLOCK(ctx, 0x80069F4C, 2) {
        steps(ctx, 1);
        GPU_TRY(sw(ctx, 0x80069F50, V0, A0, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Set-mask packet (a0 packet, a1 set-mask flag): E6 with bit 0 only, 0. Returns the E6 word.
//@psx routine sdk_gpu::init_set_mask 0x80069F54:0x28
//@psx game 0x80069F54 sdk_gpu::init_set_mask
//@psx game-resume 0x80069F64 sdk_gpu::init_set_mask
//@psx game-resume 0x80069F68 sdk_gpu::init_set_mask
void init_set_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_SET_MASK)
    PSX_BLOCK(ctx, 0x80069F54, 4) {
        steps(ctx, 1);
        set(ctx, V0, STATE_PACKET_LENGTH);
        sb(ctx, 0x80069F58, V0, A0, 3);
        steps(ctx, 2);
        set(ctx, V0, MASK_WORD);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80069F68, 0x80069F64);
    }
    PSX_RESUME(0x80069F64)
    PSX_BLOCK(ctx, 0x80069F64, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | MASK_SET);
        PSX_GOTO(ctx, 0x80069F68);
    }
    PSX_RESUME(0x80069F68)
    PSX_BLOCK(ctx, 0x80069F68, 3) {
        GPU_TRY(sw(ctx, 0x80069F68, V0, A0, 4));
        steps(ctx, 1);
        GPU_TRY(sw(ctx, 0x80069F70, ZERO, A0, 8));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Draw-mode packet (a0 packet, a1 draw-on-display, a2 dither, a3 page, fifth argument window
// rectangle or 0): E1, E2. Returns the E2 word. Frame: s0 (packet) sp+16, s1 (window) sp+20,
// ra sp+24; the fifth argument is the caller's sp+16.
//@psx routine sdk_gpu::init_draw_mode_packet 0x80069F7C:0x54
//@psx game 0x80069F7C sdk_gpu::init_draw_mode_packet
//@psx game-resume 0x80069FAC sdk_gpu::init_draw_mode_packet
//@psx game-resume 0x80069FB8 sdk_gpu::init_draw_mode_packet
void init_draw_mode_packet(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_DRAW_MODE_PACKET)
    PSX_BLOCK(ctx, 0x80069F7C, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80069F80, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069F84, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x80069F88, RA, SP, 24));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        GPU_TRY(lw(ctx, 0x80069F90, S1, SP, 48));
        steps(ctx, 1);
        set(ctx, V0, STATE_PACKET_LENGTH);
        sb(ctx, 0x80069F98, V0, A0, 3);
        steps(ctx, 4);  // move a0, a1; move a1, a2; jal; andi a2, a3, 0xFFFF
        set(ctx, A0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A2));
        set(ctx, A2, reg(ctx, A3) & 0xFFFF);
        PSX_CALL(ctx, DRAW_MODE_WORD, 0x80069FAC);
    }
    PSX_RESUME(0x80069FAC)
    PSX_BLOCK(ctx, 0x80069FAC, 3) {
        GPU_TRY(sw(ctx, 0x80069FAC, V0, S0, 4));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, TEXTURE_WINDOW_WORD, 0x80069FB8);
    }
    PSX_RESUME(0x80069FB8)
    PSX_BLOCK(ctx, 0x80069FB8, 6) {
        GPU_TRY(sw(ctx, 0x80069FB8, V0, S0, 8));
        GPU_TRY(lw(ctx, 0x80069FBC, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x80069FC0, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80069FC4, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
