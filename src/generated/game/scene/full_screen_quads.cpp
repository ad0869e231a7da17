// Full-screen quads of one colour or four vertex colours, blended with the picture: the current
// buffer's quad gets its colours and semi-transparency bit, its draw-mode primitive the blend
// mode, and both are linked into one ordering-table entry, the draw mode in front.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t FLAT_QUADS = 0x8008F438, FLAT_QUAD_SIZE = 24;
constexpr uint32_t FLAT_MODES = 0x8008F468, MODE_SIZE = 12;
constexpr uint32_t GOURAUD_QUADS = 0x8008F488, GOURAUD_QUAD_SIZE = 36;
constexpr uint32_t GOURAUD_MODES = 0x8008F4D8;
constexpr uint32_t EFFECT_ENTRY = 9, LAST_ENTRY = 31;
constexpr uint32_t SUBTRACT = 2;

// Estimates: set-up and spare instructions between the calls whose returns are fixed.
constexpr uint32_t FLAT_COLOUR_PLAIN = 9;
constexpr uint32_t FLAT_PAGE_PLAIN = 2;
constexpr uint32_t SUBTRACT_COLOUR_PLAIN = 5;
constexpr uint32_t SUBTRACT_PAGE_PLAIN = 6;
constexpr uint32_t SUBTRACT_SPARE = 4;
constexpr uint32_t GOURAUD_COLOUR_PLAIN = 7;
constexpr uint32_t GOURAUD_LINK_PLAIN = 4;

// rd := base + the buffer index (lw, read afresh) times size: lw v0; sll; addu; sll; addu (5).
bool element(CPUState* ctx, uint32_t rd, uint32_t base_reg, uint32_t size)
{
    if (!lw_at(ctx, V0, GP, GP_BUFFER_INDEX))
        return false;
    steps(ctx, 3);
    set(ctx, V1, reg(ctx, V0) * size);
    li(ctx, rd, reg(ctx, base_reg) + reg(ctx, V1));
    return true;
}

// a0 := 0; a1 := blend; a2 := 0; a3 := 0 (4), for the texture page.
void page_arguments(CPUState* ctx, uint32_t blend)
{
    li(ctx, A0, 0);
    li(ctx, A1, blend);
    li(ctx, A2, 0);
    li(ctx, A3, 0);
}

// a3 := page & 0xFFFF; a1 := a2 := 0; the fifth argument 0 (4), for the draw mode.
bool mode_arguments(CPUState* ctx)
{
    li(ctx, A3, reg(ctx, V0) & 0xFFFF);
    li(ctx, A1, 0);
    li(ctx, A2, 0);
    return sw_at(ctx, ZERO, SP, 0x10);
}

} // namespace

// Flat quad a0/a1/a2 with blend mode 2 (subtract), in entry 31; runs on into its tail, which
// links the draw mode. s0-s2 = the colour, s1 later the draw mode, s3 = the flat quads.
//@psx routine game_scene::full_screen_flat_subtract 0x80021F4C:0x118
//@psx game 0x80021F4C game_scene::full_screen_flat_subtract
//@psx game-resume 0x80021F98 game_scene::full_screen_flat_subtract
//@psx game-resume 0x80022000 game_scene::full_screen_flat_subtract
//@psx game-resume 0x80022034 game_scene::full_screen_flat_subtract
//@psx game-resume 0x80022054 game_scene::full_screen_flat_subtract
void full_screen_flat_subtract(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FULL_SCREEN_FLAT_SUBTRACT)
    PSX_BLOCK(ctx, 0x80021F4C, 19) {
        open_frame(ctx, 40);
        SCENE_TRY(save_regs(ctx, here(), 0x14, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        la(ctx, S3, FLAT_QUADS);
        SCENE_TRY(element(ctx, A0, S3, FLAT_QUAD_SIZE));
        steps(ctx, 2);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80021F98);
    }
    PSX_RESUME(0x80021F98)
    PSX_BLOCK(ctx, 0x80021F98, SUBTRACT_COLOUR_PLAIN + 21) {
        steps(ctx, SUBTRACT_COLOUR_PLAIN);
        SCENE_TRY(element(ctx, T0, S3, FLAT_QUAD_SIZE));
        sb_at(ctx, S0, T0, 4);
        sb_at(ctx, S1, T0, 5);
        sb_at(ctx, S2, T0, 6);
        la(ctx, T1, FLAT_MODES);
        SCENE_TRY(element(ctx, S1, T1, MODE_SIZE));
        page_arguments(ctx, SUBTRACT);
        steps(ctx, 2);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80022000);
    }
    PSX_RESUME(0x80022000)
    PSX_BLOCK(ctx, 0x80022000, SUBTRACT_PAGE_PLAIN + 7) {
        steps(ctx, SUBTRACT_PAGE_PLAIN);
        SCENE_TRY(mode_arguments(ctx));
        steps(ctx, 2);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x80022034);
    }
    PSX_RESUME(0x80022034)
    PSX_BLOCK(ctx, 0x80022034, 8) {
        SCENE_TRY(element(ctx, A1, S3, FLAT_QUAD_SIZE));
        steps(ctx, 2);
        li(ctx, A0, LAST_ENTRY);
        PSX_CALL(ctx, LINK_INTO_OT, 0x80022054);
    }
    PSX_RESUME(0x80022054)
    PSX_BLOCK(ctx, 0x80022054, SUBTRACT_SPARE) {
        steps(ctx, SUBTRACT_SPARE);
        PSX_RUN_ON(ctx, FULL_SCREEN_FLAT_SUBTRACT_TAIL);
    }
    PSX_ROUTINE_END(ctx)
}

// The subtracting quad's tail, in its frame: links the draw mode (s1) into entry 31 and returns.
//@psx routine game_scene::full_screen_flat_subtract_tail 0x80022064:0x30
//@psx game 0x80022064 game_scene::full_screen_flat_subtract_tail
//@psx game-resume 0x80022074 game_scene::full_screen_flat_subtract_tail
void full_screen_flat_subtract_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FULL_SCREEN_FLAT_SUBTRACT_TAIL)
    // move a1, s1; addiu a0, zero, 31; jal link; nop
    PSX_BLOCK(ctx, 0x80022064, 4) {
        li(ctx, A1, reg(ctx, S1));
        li(ctx, A0, LAST_ENTRY);
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_INTO_OT, 0x80022074);
    }
    // restore s0-s3, ra; nop; jr ra; addiu sp, 40
    PSX_RESUME(0x80022074)
    PSX_BLOCK(ctx, 0x80022074, 8) {
        SCENE_TRY(load_regs(ctx, here(), 0x14, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Flat quad a0/a1/a2 (red, green, blue) with blend mode a3, semi-transparent, in entry 9.
// s0-s3 = the arguments, s4 = the flat quads, s5 = the flat draw modes.
//@psx routine game_scene::full_screen_flat 0x80022094:0x154
//@psx game 0x80022094 game_scene::full_screen_flat
//@psx game-resume 0x800220E8 game_scene::full_screen_flat
//@psx game-resume 0x80022150 game_scene::full_screen_flat
//@psx game-resume 0x80022184 game_scene::full_screen_flat
//@psx game-resume 0x800221A4 game_scene::full_screen_flat
//@psx game-resume 0x800221C4 game_scene::full_screen_flat
void full_screen_flat(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FULL_SCREEN_FLAT)
    PSX_BLOCK(ctx, 0x80022094, 21) {
        open_frame(ctx, 48);
        SCENE_TRY(save_regs(ctx, here(), 0x14, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S3, reg(ctx, A3));
        la(ctx, S4, FLAT_QUADS);
        SCENE_TRY(element(ctx, A0, S4, FLAT_QUAD_SIZE));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x800220E8);
    }
    PSX_RESUME(0x800220E8)
    PSX_BLOCK(ctx, 0x800220E8, FLAT_COLOUR_PLAIN + 16) {
        steps(ctx, FLAT_COLOUR_PLAIN);
        la(ctx, S5, FLAT_MODES);
        SCENE_TRY(element(ctx, T0, S4, FLAT_QUAD_SIZE));
        sb_at(ctx, S0, T0, 4);
        sb_at(ctx, S1, T0, 5);
        sb_at(ctx, S2, T0, 6);
        page_arguments(ctx, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80022150);
    }
    PSX_RESUME(0x80022150)
    PSX_BLOCK(ctx, 0x80022150, FLAT_PAGE_PLAIN + 11) {
        steps(ctx, FLAT_PAGE_PLAIN);
        SCENE_TRY(mode_arguments(ctx));
        SCENE_TRY(element(ctx, A0, S5, MODE_SIZE));
        steps(ctx, 2);
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x80022184);
    }
    // Quad first, then the draw mode, which thus heads the chain.
    PSX_RESUME(0x80022184)
    PSX_BLOCK(ctx, 0x80022184, 8) {
        SCENE_TRY(element(ctx, A1, S4, FLAT_QUAD_SIZE));
        steps(ctx, 2);
        li(ctx, A0, EFFECT_ENTRY);
        PSX_CALL(ctx, LINK_INTO_OT, 0x800221A4);
    }
    PSX_RESUME(0x800221A4)
    PSX_BLOCK(ctx, 0x800221A4, 8) {
        SCENE_TRY(element(ctx, A1, S5, MODE_SIZE));
        steps(ctx, 2);
        li(ctx, A0, EFFECT_ENTRY);
        PSX_CALL(ctx, LINK_INTO_OT, 0x800221C4);
    }
    PSX_RESUME(0x800221C4)
    PSX_BLOCK(ctx, 0x800221C4, 9) {
        SCENE_TRY(load_regs(ctx, here(), 0x14, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Gouraud quad from the colour array at a0 (vertex 3's blue from byte +18), semi-transparent
// when a1 is not 0, blend mode a2, in entry 9. s0 = the array, s1 = the blend mode, s2 = the
// quad, s3 = the draw mode.
//@psx routine game_scene::full_screen_gouraud 0x800221E8:0x154
//@psx game 0x800221E8 game_scene::full_screen_gouraud
//@psx game-resume 0x8002222C game_scene::full_screen_gouraud
//@psx game-resume 0x800222C0 game_scene::full_screen_gouraud
//@psx game-resume 0x800222F4 game_scene::full_screen_gouraud
//@psx game-resume 0x80022300 game_scene::full_screen_gouraud
//@psx game-resume 0x80022320 game_scene::full_screen_gouraud
void full_screen_gouraud(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FULL_SCREEN_GOURAUD)
    PSX_BLOCK(ctx, 0x800221E8, 17) {
        open_frame(ctx, 40);
        SCENE_TRY(save_regs(ctx, here(), 0x14, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A2));
        la(ctx, T0, GOURAUD_QUADS);
        SCENE_TRY(element(ctx, S2, T0, GOURAUD_QUAD_SIZE));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002222C);
    }
    PSX_RESUME(0x8002222C)
    PSX_BLOCK(ctx, 0x8002222C, GOURAUD_COLOUR_PLAIN + 30) {
        steps(ctx, GOURAUD_COLOUR_PLAIN);
        static constexpr int16_t from[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 18};
        static constexpr int16_t to[12] = {4, 5, 6, 12, 13, 14, 20, 21, 22, 28, 29, 30};
        for (int i = 0; i < 12; ++i) {
            rk::lb(ctx, V0, S0, from[i], false);
            sb_at(ctx, V0, S2, to[i]);
        }
        page_arguments(ctx, reg(ctx, S1));
        steps(ctx, 2);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x800222C0);
    }
    PSX_RESUME(0x800222C0)
    PSX_BLOCK(ctx, 0x800222C0, 13) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        la(ctx, T0, GOURAUD_MODES);
        SCENE_TRY(element(ctx, S3, T0, MODE_SIZE));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        SCENE_TRY(sw_at(ctx, ZERO, SP, 0x10));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x800222F4);
    }
    // addiu a0, zero, 9; jal link; move a1, s2
    PSX_RESUME(0x800222F4)
    PSX_BLOCK(ctx, 0x800222F4, 3) {
        li(ctx, A0, EFFECT_ENTRY);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, LINK_INTO_OT, 0x80022300);
    }
    PSX_RESUME(0x80022300)
    PSX_BLOCK(ctx, 0x80022300, GOURAUD_LINK_PLAIN + 4) {
        steps(ctx, GOURAUD_LINK_PLAIN);
        li(ctx, A0, EFFECT_ENTRY);
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, LINK_INTO_OT, 0x80022320);
    }
    PSX_RESUME(0x80022320)
    PSX_BLOCK(ctx, 0x80022320, 7) {
        SCENE_TRY(load_regs(ctx, here(), 0x14, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
