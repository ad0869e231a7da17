// Object frame draw: the object's current frame image, resident in VRAM or packed (decoded into
// the side's buffer and uploaded into the side's area of the buffer being built), becomes the
// object's texture page, anchor and screen position relative to the view and its zoom, and is
// handed to the object quad builder.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 0x58;
// Frame layout: texture rectangle (first the upload's VRAM rectangle), quad box, screen
// position, kept image header; s0-s6 and ra above.
constexpr int16_t TEX = 0x18, BOX = 0x20, POS = 0x28, KEPT = 0x30, SAVED = 0x38;
constexpr int16_t OBJ_PAGE = 0x0E, OBJ_POS_X = 0x10, OBJ_POS_Y = 0x14, OBJ_ANCHOR_X = 0x20,
                  OBJ_ANCHOR_Y = 0x22, OBJ_IMAGE = 0x30, OBJ_POOL_INDEX = 0x58, OBJ_BLEND = 0x61,
                  OBJ_ADJUST_X = 0x68, OBJ_ADJUST_Y = 0x69, OBJ_DRAW = 0xFA;
constexpr uint32_t RESIDENT = 0x40000000;
constexpr uint32_t SIDE_FRAME_VRAM = 0x80010454;
constexpr int16_t GP_SIDE_DECODE_BUFFER = 0x80;  // 0x8007BA2C, side 1's at 0x8007BA30
constexpr int16_t VIEW_ZOOM = 0x0C, VIEW_CENTRE_X = 0x14, VIEW_CENTRE_Y = 0x18;

// The decode buffer of side s1 into a1: sll v0, s1, 2; addu v0, gp; lw a1, 0x80(v0).
bool side_decode_buffer(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, S1) << 2);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, GP));
    return lw_at(ctx, A1, V0, GP_SIDE_DECODE_BUFFER);
}

} // namespace

// Draws the frame of the object at a0 unless its draw byte is 0. s0 = object, s1 = pool index,
// s2 = frame image, s3 .. s5 = positions in pixels, then the screen point, s6 = the view's upper address half. Block sizes follow
// the call returns; the split points between them are estimates.
//@psx routine game_scene::draw_object_frame 0x80020530:0x31C
//@psx game 0x80020530 game_scene::draw_object_frame
//@psx game-resume 0x8002056C game_scene::draw_object_frame
//@psx game-resume 0x800205B8 game_scene::draw_object_frame
//@psx game-resume 0x800205D0 game_scene::draw_object_frame
//@psx game-resume 0x800205EC game_scene::draw_object_frame
//@psx game-resume 0x80020600 game_scene::draw_object_frame
//@psx game-resume 0x80020608 game_scene::draw_object_frame
//@psx game-resume 0x80020620 game_scene::draw_object_frame
//@psx game-resume 0x80020694 game_scene::draw_object_frame
//@psx game-resume 0x800206A0 game_scene::draw_object_frame
//@psx game-resume 0x800206CC game_scene::draw_object_frame
//@psx game-resume 0x80020760 game_scene::draw_object_frame
//@psx game-resume 0x8002076C game_scene::draw_object_frame
//@psx game-resume 0x80020780 game_scene::draw_object_frame
//@psx game-resume 0x8002078C game_scene::draw_object_frame
//@psx game-resume 0x800207B4 game_scene::draw_object_frame
//@psx game-resume 0x800207CC game_scene::draw_object_frame
//@psx game-resume 0x80020820 game_scene::draw_object_frame
void draw_object_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_OBJECT_FRAME)
    PSX_BLOCK(ctx, 0x80020530, 15) {
        open_frame(ctx, FRAME);
        SCENE_TRY(save_regs(ctx, here(), SAVED, {S0, S1, S2, S3, S4, S5, S6, RA}));
        li(ctx, S0, reg(ctx, A0));
        rk::lb(ctx, S1, S0, OBJ_POOL_INDEX, false);
        rk::lb(ctx, V0, S0, OBJ_DRAW, false);
        pad_to(ctx, 15);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80020820, 0x8002056C);
    }
    // The image header's first 8 bytes into the kept header and the texture rectangle; bit 30
    // of the flags: resident.
    PSX_RESUME(0x8002056C)
    PSX_BLOCK(ctx, 0x8002056C, 19) {
        SCENE_TRY(lw_at(ctx, S2, S0, OBJ_IMAGE));
        steps(ctx, 1);
        load_unaligned(ctx, T0, S2, 0);
        load_unaligned(ctx, T1, S2, 4);
        store_unaligned(ctx, T0, SP, KEPT);
        store_unaligned(ctx, T1, SP, KEPT + 4);
        store_unaligned(ctx, T0, SP, TEX);
        store_unaligned(ctx, T1, SP, TEX + 4);
        SCENE_TRY(lw_at(ctx, V0, S2, 8));
        li(ctx, V1, RESIDENT);
        li(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        pad_to(ctx, 19);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800205D0, 0x800205B8);
    }
    // Resident: the texture rectangle starts at the image's VRAM position.
    PSX_RESUME(0x800205B8)
    PSX_BLOCK(ctx, 0x800205B8, 6) {
        SCENE_TRY(lh_at(ctx, V0, S2, 12, false));
        SCENE_TRY(sh_at(ctx, V0, SP, TEX));
        SCENE_TRY(lh_at(ctx, V0, S2, 14, false));
        SCENE_TRY(sh_at(ctx, V0, SP, TEX + 2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800206A0);
    }
    // Packed: the decoder by the byte at img + 12 (0, 1, or none).
    PSX_RESUME(0x800205D0)
    PSX_BLOCK(ctx, 0x800205D0, 7) {
        rk::lb(ctx, V0, S2, 12, false);
        pad_to(ctx, 7);
        switch (reg(ctx, V0)) {
        case 0: PSX_GOTO(ctx, 0x800205EC);
        case 1: PSX_GOTO(ctx, 0x80020608);
        default: PSX_GOTO(ctx, 0x80020620);
        }
    }
    PSX_RESUME(0x800205EC)
    PSX_BLOCK(ctx, 0x800205EC, 5) {
        SCENE_TRY(side_decode_buffer(ctx));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2) + 12);
        PSX_CALL(ctx, DECODE_PACKED_0, 0x80020600);
    }
    // b upload; nop
    PSX_RESUME(0x80020600)
    PSX_BLOCK(ctx, 0x80020600, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80020620);
    }
    PSX_RESUME(0x80020608)
    PSX_BLOCK(ctx, 0x80020608, 6) {
        SCENE_TRY(side_decode_buffer(ctx));
        pad_to(ctx, 5);
        li(ctx, A0, reg(ctx, S2) + 12);
        PSX_CALL(ctx, DECODE_PACKED_1, 0x80020620);
    }
    // The side's area of the buffer being built; width in 16-bit units rounded up to even;
    // the upload of the decode buffer is queued, not waited for.
    PSX_RESUME(0x80020620)
    PSX_BLOCK(ctx, 0x80020620, 29) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        li(ctx, V1, reg(ctx, S1) << 2);
        li(ctx, V0, reg(ctx, V0) << 3);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, AT, hi_part(SIDE_FRAME_VRAM));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCENE_TRY(lh_at(ctx, V1, AT, lo_part(SIDE_FRAME_VRAM), false));
        SCENE_TRY(lh_at(ctx, V0, AT, static_cast<int16_t>(lo_part(SIDE_FRAME_VRAM) + 2), false));
        SCENE_TRY(sh_at(ctx, V1, SP, TEX));
        SCENE_TRY(sh_at(ctx, V0, SP, TEX + 2));
        SCENE_TRY(lh_at(ctx, V0, SP, KEPT + 4, true));
        li(ctx, V1, round_toward_zero_by_4(reg(ctx, V0)));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 2));
        li(ctx, V1, reg(ctx, V0) & 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));  // odd: one more
        SCENE_TRY(sh_at(ctx, V0, SP, TEX + 4));
        li(ctx, A0, addr(ctx, SP, TEX));
        SCENE_TRY(side_decode_buffer(ctx));
        pad_to(ctx, 29);
        PSX_CALL(ctx, LOAD_IMAGE, 0x80020694);
    }
    // The texture rectangle's width back to the image width.
    PSX_RESUME(0x80020694)
    PSX_BLOCK(ctx, 0x80020694, 3) {
        SCENE_TRY(lh_at(ctx, V0, SP, KEPT + 4, false));
        steps(ctx, 1);
        SCENE_TRY(sh_at(ctx, V0, SP, TEX + 4));
        PSX_GOTO(ctx, 0x800206A0);
    }
    // Page word of (X, Y), colour mode 0, the object's blend mode.
    PSX_RESUME(0x800206A0)
    PSX_BLOCK(ctx, 0x800206A0, 11) {
        SCENE_TRY(lh_at(ctx, A2, SP, TEX, true));
        SCENE_TRY(lh_at(ctx, A3, SP, TEX + 2, true));
        rk::lb(ctx, A1, S0, OBJ_BLEND, false);
        li(ctx, A0, 0);
        pad_to(ctx, 11);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800206CC);
    }
    // u = (X rem 64) * 4, v = Y rem 256 (remainders with the dividend's sign); the anchor with
    // the object's signed adjustments; then the object's x in pixels.
    PSX_RESUME(0x800206CC)
    PSX_BLOCK(ctx, 0x800206CC, 37) {
        SCENE_TRY(sh_at(ctx, V0, S0, OBJ_PAGE));
        SCENE_TRY(lh_at(ctx, V0, SP, TEX, true));
        li(ctx, V1, static_cast<uint32_t>((sreg(ctx, V0) % 64) * 4));
        SCENE_TRY(sh_at(ctx, V1, SP, TEX));
        SCENE_TRY(lh_at(ctx, V0, SP, TEX + 2, true));
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V0) % 256));
        SCENE_TRY(sh_at(ctx, V1, SP, TEX + 2));
        SCENE_TRY(lh_at(ctx, V0, S2, 0, false));
        rk::lb(ctx, V1, S0, OBJ_ADJUST_X, true);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        SCENE_TRY(sh_at(ctx, V0, S0, OBJ_ANCHOR_X));
        SCENE_TRY(lh_at(ctx, V0, S2, 2, false));
        rk::lb(ctx, V1, S0, OBJ_ADJUST_Y, true);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        SCENE_TRY(sh_at(ctx, V0, S0, OBJ_ANCHOR_Y));
        SCENE_TRY(lw_at(ctx, A0, S0, OBJ_POS_X));
        pad_to(ctx, 37);
        PSX_CALL(ctx, TO_PIXELS, 0x80020760);
    }
    // move s3, v0; jal; lw a0, pos_y(s0)
    PSX_RESUME(0x80020760)
    PSX_BLOCK(ctx, 0x80020760, 3) {
        li(ctx, S3, reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S0, OBJ_POS_Y));
        PSX_CALL(ctx, TO_PIXELS, 0x8002076C);
    }
    PSX_RESUME(0x8002076C)
    PSX_BLOCK(ctx, 0x8002076C, 5) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, S6, hi_part(VIEW));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S6, lo_part(VIEW)));
        steps(ctx, 1);
        PSX_CALL(ctx, TO_PIXELS, 0x80020780);
    }
    PSX_RESUME(0x80020780)
    PSX_BLOCK(ctx, 0x80020780, 3) {
        li(ctx, S5, reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S6, static_cast<int16_t>(lo_part(VIEW) + 4)));
        PSX_CALL(ctx, TO_PIXELS, 0x8002078C);
    }
    // dx, dy (s4 keeps dy); sx := interpolate(centre x, dx, zoom)
    PSX_RESUME(0x8002078C)
    PSX_BLOCK(ctx, 0x8002078C, 10) {
        li(ctx, S4, reg(ctx, S4) - reg(ctx, V0));
        li(ctx, A1, reg(ctx, S3) - reg(ctx, S5));
        li(ctx, A1, reg(ctx, A1) << 16);
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        SCENE_TRY(lh_at(ctx, A0, S6, static_cast<int16_t>(lo_part(VIEW) + VIEW_CENTRE_X), true));
        SCENE_TRY(lh_at(ctx, A2, S6, static_cast<int16_t>(lo_part(VIEW) + VIEW_ZOOM), true));
        pad_to(ctx, 10);
        PSX_CALL(ctx, INTERPOLATE, 0x800207B4);
    }
    PSX_RESUME(0x800207B4)
    PSX_BLOCK(ctx, 0x800207B4, 6) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, A1, reg(ctx, S4) << 16);
        li(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        SCENE_TRY(lh_at(ctx, A0, S6, static_cast<int16_t>(lo_part(VIEW) + VIEW_CENTRE_Y), true));
        steps(ctx, 1);
        SCENE_TRY(lh_at(ctx, A2, S6, static_cast<int16_t>(lo_part(VIEW) + VIEW_ZOOM), true));
        PSX_CALL(ctx, INTERPOLATE, 0x800207CC);
    }
    // Screen position := screen point - anchor; quad box (0, 0, w - 1, h - 1); the builder.
    PSX_RESUME(0x800207CC)
    PSX_BLOCK(ctx, 0x800207CC, 21) {
        SCENE_TRY(lh_at(ctx, V1, S0, OBJ_ANCHOR_X, false));
        li(ctx, V1, reg(ctx, S3) - reg(ctx, V1));
        SCENE_TRY(sh_at(ctx, V1, SP, POS));
        SCENE_TRY(lh_at(ctx, V1, S0, OBJ_ANCHOR_Y, false));
        li(ctx, V1, reg(ctx, V0) - reg(ctx, V1));
        SCENE_TRY(sh_at(ctx, V1, SP, POS + 2));
        SCENE_TRY(sh_at(ctx, ZERO, SP, BOX));
        SCENE_TRY(sh_at(ctx, ZERO, SP, BOX + 2));
        SCENE_TRY(lh_at(ctx, V0, S2, 4, false));
        li(ctx, V0, reg(ctx, V0) - 1);
        SCENE_TRY(sh_at(ctx, V0, SP, BOX + 4));
        SCENE_TRY(lh_at(ctx, V0, S2, 6, false));
        li(ctx, V0, reg(ctx, V0) - 1);
        SCENE_TRY(sh_at(ctx, V0, SP, BOX + 6));
        li(ctx, A0, addr(ctx, SP, BOX));
        li(ctx, A1, addr(ctx, SP, TEX));
        li(ctx, A2, addr(ctx, SP, POS));
        pad_to(ctx, 20);
        li(ctx, A3, reg(ctx, S0));
        PSX_CALL(ctx, DRAW_OBJECT, 0x80020820);
    }
    PSX_RESUME(0x80020820)
    PSX_BLOCK(ctx, 0x80020820, 11) {
        SCENE_TRY(load_regs(ctx, here(), SAVED, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
