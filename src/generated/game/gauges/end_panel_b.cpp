// Match-end panel B: a band that opens across the screen, a four-letter word that fades in,
// a ghost copy that slides out and back, then the word and the band fade away. The step's
// eight states are reached through the game's jump table; every call links the current
// buffer's packets into entry 31.
#include "end_panels.h"

namespace game_gauges {

using namespace rk;
using namespace panel_kit;

void panel_b_state_body(CPUState* ctx, uint32_t entry);

namespace {

constexpr uint32_t BUILD_FRAME = 0x38, STEP_FRAME = 0x38;
constexpr int16_t BUILD_SAVES = 0x20, STEP_SAVES = 0x10, WORD = 0x18;
constexpr uint32_t LETTERS = 0x80093E98, GHOSTS = 0x80093F38;
constexpr uint32_t BAND_TOP = 92, BAND_BOTTOM = 128, WORD_X = 144, WORD_Y = 100, OFF_SCREEN_Y = 0xFFF0;
constexpr uint32_t STATE_COUNT = 8;
constexpr uint32_t BAND_STEP = 16, BAND_FULL = 320, FADE_IN_STEP = 8, FADE_IN_END = 128, GHOST_OUT = 5,
                   HOLD_CALLS = 33, GHOST_BACK_START = 4, FADE_OUT_LEVEL = 127, FADE_OUT_STEP = 8, FULL = 255;
constexpr uint32_t SOUND_VOICE = 3, SOUND_BANK = 2, SOUND_ID = 0x2C;


uint32_t word_letter(uint32_t b, uint32_t j) { return LETTERS + 80 * b + 20 * j; }
uint32_t ghost(uint32_t b, uint32_t j) { return GHOSTS + 100 * b + 20 * j; }

// lw v1, buffer index (the current buffer)
bool current(CPUState* ctx) { return lw_gp(ctx, V1, BUFFER_INDEX); }
// lw v1, buffer index; sltiu v1, v1, 1 (the other buffer)
bool other(CPUState* ctx)
{
    if (!lw_gp(ctx, V1, BUFFER_INDEX))
        return false;
    li(ctx, V1, reg(ctx, V1) == 0 ? 1 : 0);
    return true;
}

// The ghost letters of buffer v1 at offset c = v0: (144 + 8j + c, 100 + c) (14 instructions).
bool place_ghosts(CPUState* ctx)
{
    li(ctx, T0, ghost(reg(ctx, V1), 0));
    li(ctx, T2, WORD_Y + reg(ctx, V0));
    for (uint32_t j = 0; j < 4; ++j) {
        li(ctx, T1, WORD_X + 8 * j + reg(ctx, V0));
        if (!sh_at(ctx, T1, T0, static_cast<int16_t>(20 * j + X)) ||
            !sh_at(ctx, T2, T0, static_cast<int16_t>(20 * j + Y)))
            return false;
    }
    return true;
}

// Colour (r, r, r) into the four word letters of buffer v1 (13 instructions).
void colour_letters(CPUState* ctx, uint32_t r)
{
    li(ctx, T0, word_letter(reg(ctx, V1), 0));
    for (uint32_t j = 0; j < 4; ++j)
        for (int16_t c = R; c <= B; ++c)
            sb_at(ctx, r, T0, static_cast<int16_t>(20 * j + c));
}

// lw v0, buffer index; a1 := the packet of that buffer; move a0, s7 (the jal follows)
bool link_to_s7(CPUState* ctx, uint32_t packet_of_b0, uint32_t stride, uint32_t offset)
{
    if (!lw_gp(ctx, V0, BUFFER_INDEX))
        return false;
    li(ctx, A1, packet_of_b0 + stride * reg(ctx, V0) + offset);
    li(ctx, A0, reg(ctx, S7));
    return true;
}

} // namespace

// s0 buffer, s1 letter index, s2 the band or the letter, s3 the ghost.
//@psx routine game_gauges::build_panel_b 0x80041430:0x2B4
//@psx game 0x80041430 game_gauges::build_panel_b
//@psx game-resume 0x80041484 game_gauges::build_panel_b
//@psx game-resume 0x800414A0 game_gauges::build_panel_b
//@psx game-resume 0x800414B8 game_gauges::build_panel_b
//@psx game-resume 0x800414C4 game_gauges::build_panel_b
//@psx game-resume 0x800414D0 game_gauges::build_panel_b
//@psx game-resume 0x80041540 game_gauges::build_panel_b
//@psx game-resume 0x80041564 game_gauges::build_panel_b
//@psx game-resume 0x8004157C game_gauges::build_panel_b
//@psx game-resume 0x800415E8 game_gauges::build_panel_b
//@psx game-resume 0x800415F4 game_gauges::build_panel_b
//@psx game-resume 0x8004160C game_gauges::build_panel_b
//@psx game-resume 0x80041658 game_gauges::build_panel_b
//@psx game-resume 0x80041668 game_gauges::build_panel_b
//@psx game-resume 0x80041674 game_gauges::build_panel_b
//@psx game-resume 0x800416AC game_gauges::build_panel_b
void build_panel_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PANEL_B_BUILD)
    // frame; the word into the frame byte by byte; match byte := 0
    PSX_BLOCK(ctx, 0x80041430, 21) {
        open_frame(ctx, BUILD_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, RA}));
        for (uint32_t i = 0; i < 5; ++i) {
            lb_gp(ctx, T0, PANEL_B_WORD + i, false);
            sb_at(ctx, T0, SP, static_cast<int16_t>(WORD + i));
        }
        li(ctx, A0, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_MATCH_BYTE, 0x80041484);
    }
    PSX_RESUME(0x80041484)
    PSX_BLOCK(ctx, 0x80041484, 7) {
        sb_gp(ctx, ZERO, PANEL_STATE);
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x800414A0);
    }
    // buffer loop: the band
    PSX_RESUME(0x800414A0)
    PSX_BLOCK(ctx, 0x800414A0, 6) {
        li(ctx, S2, quad_of(reg(ctx, S0)));
        li(ctx, A0, reg(ctx, S2));
        fill(ctx);
        PSX_CALL(ctx, INIT_POLY_G4, 0x800414B8);
    }
    PSX_RESUME(0x800414B8)
    PSX_BLOCK(ctx, 0x800414B8, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x800414C4);
    }
    PSX_RESUME(0x800414C4)
    PSX_BLOCK(ctx, 0x800414C4, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800414D0);
    }
    // zero width at rows 92-128; vertices 0 and 3 blue, 1 and 2 black; the page
    PSX_RESUME(0x800414D0)
    PSX_BLOCK(ctx, 0x800414D0, 28) {
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QX0));
        li(ctx, T0, BAND_TOP);
        GAUGE_TRY(sh_at(ctx, T0, S2, QY0));
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QX1));
        GAUGE_TRY(sh_at(ctx, T0, S2, QY1));
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QX2));
        li(ctx, T1, BAND_BOTTOM);
        GAUGE_TRY(sh_at(ctx, T1, S2, QY2));
        GAUGE_TRY(sh_at(ctx, ZERO, S2, QX3));
        GAUGE_TRY(sh_at(ctx, T1, S2, QY3));
        li(ctx, T2, FULL);
        for (uint32_t k = 0; k < 4; ++k)
            for (int16_t c = 0; c < 3; ++c)
                sb_at(ctx, (k == 0 || k == 3) && c == 2 ? T2 : ZERO, S2, static_cast<int16_t>(quad_colour(k) + c));
        page_args(ctx);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80041540);
    }
    PSX_RESUME(0x80041540)
    PSX_BLOCK(ctx, 0x80041540, 9) {
        GAUGE_TRY(mode_args(ctx, mode_of(reg(ctx, S0))));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80041564);
    }
    PSX_RESUME(0x80041564)
    PSX_BLOCK(ctx, 0x80041564, 6) {
        li(ctx, S1, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004157C);
    }
    // letter loop: the word letter, semi-transparent and modulated, black
    PSX_RESUME(0x8004157C)
    PSX_BLOCK(ctx, 0x8004157C, 27) {
        li(ctx, S2, word_letter(reg(ctx, S0), reg(ctx, S1)));
        GAUGE_TRY(put_h(ctx, S2, X, WORD_X + 8 * reg(ctx, S1)));
        GAUGE_TRY(put_h(ctx, S2, Y, WORD_Y));
        GAUGE_TRY(put_h(ctx, S2, WIDTH, 8));
        GAUGE_TRY(put_h(ctx, S2, HEIGHT, 16));
        glyph_u(ctx, S2, S1, WORD);
        put_b(ctx, S2, V, GLYPH_ROW);
        flag_args(ctx, S2, 1);
        fill(ctx);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x800415E8);
    }
    PSX_RESUME(0x800415E8)
    PSX_BLOCK(ctx, 0x800415E8, 3) {
        flag_args(ctx, S2, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800415F4);
    }
    PSX_RESUME(0x800415F4)
    PSX_BLOCK(ctx, 0x800415F4, 6) {
        sb_at(ctx, ZERO, S2, R);
        sb_at(ctx, ZERO, S2, G);
        sb_at(ctx, ZERO, S2, B);
        key_args(ctx, KEY_LETTERS);
        PSX_CALL(ctx, KEYED_VALUE, 0x8004160C);
    }
    // the ghost: above the screen, the letter's u and v
    PSX_RESUME(0x8004160C)
    PSX_BLOCK(ctx, 0x8004160C, 19) {
        GAUGE_TRY(sh_at(ctx, V0, S2, CLUT));
        li(ctx, S3, ghost(reg(ctx, S0), reg(ctx, S1)));
        li(ctx, S1, reg(ctx, S1) + 1);
        GAUGE_TRY(put_h(ctx, S3, WIDTH, 8));
        GAUGE_TRY(put_h(ctx, S3, HEIGHT, 16));
        GAUGE_TRY(sh_at(ctx, ZERO, S3, X));
        GAUGE_TRY(put_h(ctx, S3, Y, OFF_SCREEN_Y));
        lb_at(ctx, T0, S2, U, false);
        sb_at(ctx, T0, S3, U);
        lb_at(ctx, T1, S2, V, false);
        sb_at(ctx, T1, S3, V);
        key_args(ctx, KEY_LETTERS);
        fill(ctx);
        PSX_CALL(ctx, KEYED_VALUE, 0x80041658);
    }
    PSX_RESUME(0x80041658)
    PSX_BLOCK(ctx, 0x80041658, 4) {
        GAUGE_TRY(sh_at(ctx, V0, S3, CLUT));
        flag_args(ctx, S3, 1);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80041668);
    }
    PSX_RESUME(0x80041668)
    PSX_BLOCK(ctx, 0x80041668, 3) {
        li(ctx, T0, reg(ctx, S1) < 4 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x8004157C, 0x80041674);
    }
    PSX_RESUME(0x80041674)
    PSX_BLOCK(ctx, 0x80041674, 14) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x800414A0, 0x800416AC);
    }
    // sound latch := 0 (the last store)
    PSX_RESUME(0x800416AC)
    PSX_BLOCK(ctx, 0x800416AC, 14) {
        sb_gp(ctx, ZERO, PANEL_LATCH);
        GAUGE_TRY(load_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, RA}));
        close_frame(ctx, BUILD_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry part: the frame the states rely on (s7 = entry 31 of the current buffer, fp = the
// result 0), then the state's entry through the table; a state of 8 or more only links.
//@psx routine game_gauges::step_panel_b 0x800416E4:0x794
//@psx game 0x800416E4 game_gauges::step_panel_b
//@psx game-resume 0x80041714 game_gauges::step_panel_b
//@psx game-resume 0x80041754 game_gauges::step_panel_b
void step_panel_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PANEL_B_STEP)
    PSX_BLOCK(ctx, 0x800416E4, 12) {
        open_frame(ctx, STEP_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), STEP_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041714);
    }
    PSX_RESUME(0x80041714)
    PSX_BLOCK(ctx, 0x80041714, 16) {
        GAUGE_TRY(lw_gp(ctx, V0, BUFFER_INDEX));
        li(ctx, S7, ot_last(reg(ctx, V0)));
        li(ctx, FP, 0);
        lb_gp(ctx, V1, PANEL_STATE, false);
        li(ctx, T0, reg(ctx, V1) < STATE_COUNT ? 1 : 0);
        fill(ctx);
        PSX_BRANCH_OUT(ctx, reg(ctx, T0) == 0, 0x80041D68, 0x80041754);
    }
    // sll v0, v1, 2; lui at; addu at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x80041754)
    PSX_BLOCK(ctx, 0x80041754, 8) {
        li(ctx, V0, reg(ctx, V1) << 2);
        li(ctx, AT, hi_part(PANEL_B_STATES));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        GAUGE_TRY(lw_at(ctx, V0, AT, lo_part(PANEL_B_STATES)));
        fill(ctx);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The eight states and the link tail. c is the panel counter; the current packets are those
// of the buffer read at each use.
//@psx alias game_gauges::panel_b_state_body 0x800416E4:0x794
//@psx game 0x80041774 game_gauges::panel_b_state_body
//@psx game-resume 0x800417A4 game_gauges::panel_b_state_body
//@psx game-resume 0x800417BC game_gauges::panel_b_state_body
//@psx game-resume 0x800417DC game_gauges::panel_b_state_body
//@psx game 0x800417EC game_gauges::panel_b_state_body
//@psx game-resume 0x800417F8 game_gauges::panel_b_state_body
//@psx game-resume 0x80041814 game_gauges::panel_b_state_body
//@psx game-resume 0x8004182C game_gauges::panel_b_state_body
//@psx game-resume 0x80041864 game_gauges::panel_b_state_body
//@psx game-resume 0x80041874 game_gauges::panel_b_state_body
//@psx game-resume 0x80041884 game_gauges::panel_b_state_body
//@psx game-resume 0x80041898 game_gauges::panel_b_state_body
//@psx game-resume 0x800418AC game_gauges::panel_b_state_body
//@psx game-resume 0x800418B8 game_gauges::panel_b_state_body
//@psx game-resume 0x800418C8 game_gauges::panel_b_state_body
//@psx game-resume 0x800418D8 game_gauges::panel_b_state_body
//@psx game 0x800418E8 game_gauges::panel_b_state_body
//@psx game-resume 0x80041908 game_gauges::panel_b_state_body
//@psx game-resume 0x80041940 game_gauges::panel_b_state_body
//@psx game-resume 0x80041958 game_gauges::panel_b_state_body
//@psx game-resume 0x80041998 game_gauges::panel_b_state_body
//@psx game 0x800419D4 game_gauges::panel_b_state_body
//@psx game-resume 0x800419E4 game_gauges::panel_b_state_body
//@psx game-resume 0x800419F4 game_gauges::panel_b_state_body
//@psx game 0x80041A04 game_gauges::panel_b_state_body
//@psx game-resume 0x80041A1C game_gauges::panel_b_state_body
//@psx game-resume 0x80041A54 game_gauges::panel_b_state_body
//@psx game-resume 0x80041A64 game_gauges::panel_b_state_body
//@psx game-resume 0x80041A90 game_gauges::panel_b_state_body
//@psx game-resume 0x80041ABC game_gauges::panel_b_state_body
//@psx game-resume 0x80041AD4 game_gauges::panel_b_state_body
//@psx game-resume 0x80041AEC game_gauges::panel_b_state_body
//@psx game-resume 0x80041AF8 game_gauges::panel_b_state_body
//@psx game-resume 0x80041B18 game_gauges::panel_b_state_body
//@psx game-resume 0x80041B30 game_gauges::panel_b_state_body
//@psx game 0x80041B44 game_gauges::panel_b_state_body
//@psx game-resume 0x80041B54 game_gauges::panel_b_state_body
//@psx game-resume 0x80041B64 game_gauges::panel_b_state_body
//@psx game-resume 0x80041BA4 game_gauges::panel_b_state_body
//@psx game-resume 0x80041BC4 game_gauges::panel_b_state_body
//@psx game-resume 0x80041C08 game_gauges::panel_b_state_body
//@psx game-resume 0x80041C20 game_gauges::panel_b_state_body
//@psx game 0x80041C30 game_gauges::panel_b_state_body
//@psx game-resume 0x80041C50 game_gauges::panel_b_state_body
//@psx game-resume 0x80041C70 game_gauges::panel_b_state_body
//@psx game-resume 0x80041C98 game_gauges::panel_b_state_body
//@psx game-resume 0x80041CE0 game_gauges::panel_b_state_body
//@psx game-resume 0x80041D20 game_gauges::panel_b_state_body
//@psx game 0x80041D64 game_gauges::panel_b_state_body
//@psx game-resume 0x80041D68 game_gauges::panel_b_state_body
//@psx game-resume 0x80041D6C game_gauges::panel_b_state_body
//@psx game-resume 0x80041D98 game_gauges::panel_b_state_body
//@psx game-resume 0x80041DA8 game_gauges::panel_b_state_body
//@psx game-resume 0x80041DB0 game_gauges::panel_b_state_body
//@psx game-resume 0x80041DE0 game_gauges::panel_b_state_body
//@psx game-resume 0x80041DF0 game_gauges::panel_b_state_body
//@psx game-resume 0x80041E18 game_gauges::panel_b_state_body
//@psx game-resume 0x80041E40 game_gauges::panel_b_state_body
void panel_b_state_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // state 0, the band opens: c + 16 into x1 and x3; at 320 the other copy too
    PSX_ALIAS_ENTRY(0x80041774)
    PSX_BLOCK(ctx, 0x80041774, 12) {
        GAUGE_TRY(step_counter(ctx, BAND_STEP));
        GAUGE_TRY(current(ctx));
        li(ctx, T0, quad_of(reg(ctx, V1)));
        GAUGE_TRY(sh_at(ctx, V0, T0, QX1));
        GAUGE_TRY(sh_at(ctx, V0, T0, QX3));
        fill(ctx);
        PSX_GOTO(ctx, 0x800417A4);
    }
    PSX_RESUME(0x800417A4)
    PSX_BLOCK(ctx, 0x800417A4, 6) {
        const bool below = counter_value(ctx) < static_cast<int32_t>(BAND_FULL);
        fill(ctx);
        PSX_BRANCH(ctx, below, 0x80041D68, 0x800417BC);
    }
    PSX_RESUME(0x800417BC)
    PSX_BLOCK(ctx, 0x800417BC, 8) {
        GAUGE_TRY(other(ctx));
        li(ctx, T0, quad_of(reg(ctx, V1)));
        GAUGE_TRY(sh_at(ctx, V0, T0, QX1));
        GAUGE_TRY(sh_at(ctx, V0, T0, QX3));
        fill(ctx);
        PSX_GOTO(ctx, 0x800417DC);
    }
    PSX_RESUME(0x800417DC)
    PSX_BLOCK(ctx, 0x800417DC, 4) {
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        li(ctx, V0, 1);
        steps(ctx, 1);
        sb_gp(ctx, V0, PANEL_STATE);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // state 1, the word fades in: the sound once per build
    PSX_ALIAS_ENTRY(0x800417EC)
    PSX_BLOCK(ctx, 0x800417EC, 3) {
        lb_gp(ctx, V1, PANEL_LATCH, false);
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80041814, 0x800417F8);
    }
    PSX_RESUME(0x800417F8)
    PSX_BLOCK(ctx, 0x800417F8, 7) {
        sb_gp(ctx, V0, PANEL_LATCH);
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        li(ctx, A2, SOUND_ID);
        fill(ctx);
        PSX_CALL(ctx, PLAY_SOUND, 0x80041814);
    }
    // c + 8 into the current letters' colour; at 128 all letters opaque raw texture
    PSX_RESUME(0x80041814)
    PSX_BLOCK(ctx, 0x80041814, 6) {
        GAUGE_TRY(step_counter(ctx, FADE_IN_STEP));
        GAUGE_TRY(current(ctx));
        fill(ctx);
        PSX_GOTO(ctx, 0x8004182C);
    }
    PSX_RESUME(0x8004182C)
    PSX_BLOCK(ctx, 0x8004182C, 14) {
        colour_letters(ctx, V0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041864);
    }
    PSX_RESUME(0x80041864)
    PSX_BLOCK(ctx, 0x80041864, 4) {
        const bool below = counter_value(ctx) < static_cast<int32_t>(FADE_IN_END);
        fill(ctx);
        PSX_BRANCH(ctx, below, 0x80041D68, 0x80041874);
    }
    PSX_RESUME(0x80041874)
    PSX_BLOCK(ctx, 0x80041874, 4) {
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041884);
    }
    PSX_RESUME(0x80041884)
    PSX_BLOCK(ctx, 0x80041884, 5) {
        li(ctx, S2, LETTERS + 20 * reg(ctx, S0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041898);
    }
    PSX_RESUME(0x80041898)
    PSX_BLOCK(ctx, 0x80041898, 5) {
        flag_args(ctx, S2, 0);
        fill(ctx);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x800418AC);
    }
    PSX_RESUME(0x800418AC)
    PSX_BLOCK(ctx, 0x800418AC, 3) {
        flag_args(ctx, S2, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800418B8);
    }
    PSX_RESUME(0x800418B8)
    PSX_BLOCK(ctx, 0x800418B8, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 8 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80041884, 0x800418C8);
    }
    PSX_RESUME(0x800418C8)
    PSX_BLOCK(ctx, 0x800418C8, 4) {
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x800418D8);
    }
    PSX_RESUME(0x800418D8)
    PSX_BLOCK(ctx, 0x800418D8, 4) {
        li(ctx, V0, 2);
        sb_gp(ctx, V0, PANEL_STATE);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // state 2, the ghost slides out: offset c + 1; at 5 the other copy too
    PSX_ALIAS_ENTRY(0x800418E8)
    PSX_BLOCK(ctx, 0x800418E8, 8) {
        GAUGE_TRY(step_counter(ctx, 1));
        GAUGE_TRY(current(ctx));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041908);
    }
    PSX_RESUME(0x80041908)
    PSX_BLOCK(ctx, 0x80041908, 14) {
        GAUGE_TRY(place_ghosts(ctx));
        PSX_GOTO(ctx, 0x80041940);
    }
    PSX_RESUME(0x80041940)
    PSX_BLOCK(ctx, 0x80041940, 6) {
        const bool below = counter_value(ctx) < static_cast<int32_t>(GHOST_OUT);
        fill(ctx);
        PSX_BRANCH(ctx, below, 0x80041D68, 0x80041958);
    }
    PSX_RESUME(0x80041958)
    PSX_BLOCK(ctx, 0x80041958, 16) {
        GAUGE_TRY(other(ctx));
        GAUGE_TRY(place_ghosts(ctx));
        PSX_GOTO(ctx, 0x80041998);
    }
    PSX_RESUME(0x80041998)
    PSX_BLOCK(ctx, 0x80041998, 15) {
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        li(ctx, T3, 3);
        sb_gp(ctx, T3, PANEL_STATE);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // state 3, hold: 33 calls, then the counter 4 (not 5)
    PSX_ALIAS_ENTRY(0x800419D4)
    PSX_BLOCK(ctx, 0x800419D4, 4) {
        GAUGE_TRY(step_counter(ctx, 1));
        fill(ctx);
        PSX_GOTO(ctx, 0x800419E4);
    }
    PSX_RESUME(0x800419E4)
    PSX_BLOCK(ctx, 0x800419E4, 4) {
        const bool below = counter_value(ctx) < static_cast<int32_t>(HOLD_CALLS);
        fill(ctx);
        PSX_BRANCH(ctx, below, 0x80041D68, 0x800419F4);
    }
    // li v0, 4; sh v0, counter; j tail; sb v0, state
    PSX_RESUME(0x800419F4)
    PSX_BLOCK(ctx, 0x800419F4, 4) {
        li(ctx, V0, GHOST_BACK_START);
        GAUGE_TRY(sh_gp(ctx, V0, PANEL_COUNTER));
        steps(ctx, 1);
        sb_gp(ctx, V0, PANEL_STATE);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // state 4, the ghost slides back: offset c - 1; at 0 the ghosts leave and the word is reset
    PSX_ALIAS_ENTRY(0x80041A04)
    PSX_BLOCK(ctx, 0x80041A04, 6) {
        GAUGE_TRY(step_counter(ctx, -1));
        GAUGE_TRY(current(ctx));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041A1C);
    }
    PSX_RESUME(0x80041A1C)
    PSX_BLOCK(ctx, 0x80041A1C, 14) {
        GAUGE_TRY(place_ghosts(ctx));
        PSX_GOTO(ctx, 0x80041A54);
    }
    PSX_RESUME(0x80041A54)
    PSX_BLOCK(ctx, 0x80041A54, 4) {
        const bool back = counter_value(ctx) == 0;
        fill(ctx);
        PSX_BRANCH(ctx, !back, 0x80041D68, 0x80041A64);
    }
    PSX_RESUME(0x80041A64)
    PSX_BLOCK(ctx, 0x80041A64, 11) {
        li(ctx, T0, OFF_SCREEN_Y);
        li(ctx, T1, ghost(0, 0));
        for (uint32_t j = 0; j < 4; ++j) {
            GAUGE_TRY(sh_at(ctx, ZERO, T1, static_cast<int16_t>(20 * j + X)));
            GAUGE_TRY(sh_at(ctx, T0, T1, static_cast<int16_t>(20 * j + Y)));
        }
        fill(ctx);
        PSX_GOTO(ctx, 0x80041A90);
    }
    PSX_RESUME(0x80041A90)
    PSX_BLOCK(ctx, 0x80041A90, 11) {
        li(ctx, T1, ghost(1, 0));
        for (uint32_t j = 0; j < 4; ++j) {
            GAUGE_TRY(sh_at(ctx, ZERO, T1, static_cast<int16_t>(20 * j + X)));
            GAUGE_TRY(sh_at(ctx, T0, T1, static_cast<int16_t>(20 * j + Y)));
        }
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041ABC);
    }
    PSX_RESUME(0x80041ABC)
    PSX_BLOCK(ctx, 0x80041ABC, 6) {
        li(ctx, S2, LETTERS + 20 * reg(ctx, S0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041AD4);
    }
    PSX_RESUME(0x80041AD4)
    PSX_BLOCK(ctx, 0x80041AD4, 6) {
        flag_args(ctx, S2, 1);
        fill(ctx);
        PSX_CALL(ctx, SET_SEMI_TRANS, 0x80041AEC);
    }
    PSX_RESUME(0x80041AEC)
    PSX_BLOCK(ctx, 0x80041AEC, 3) {
        flag_args(ctx, S2, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80041AF8);
    }
    PSX_RESUME(0x80041AF8)
    PSX_BLOCK(ctx, 0x80041AF8, 8) {
        li(ctx, T0, FADE_OUT_LEVEL);
        sb_at(ctx, T0, S2, R);
        sb_at(ctx, T0, S2, G);
        sb_at(ctx, T0, S2, B);
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T1, reg(ctx, S0) < 8 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80041ABC, 0x80041B18);
    }
    PSX_RESUME(0x80041B18)
    PSX_BLOCK(ctx, 0x80041B18, 6) {
        li(ctx, V0, FADE_OUT_LEVEL);
        GAUGE_TRY(sh_gp(ctx, V0, PANEL_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041B30);
    }
    PSX_RESUME(0x80041B30)
    PSX_BLOCK(ctx, 0x80041B30, 5) {
        li(ctx, V0, 5);
        sb_gp(ctx, V0, PANEL_STATE);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // state 5, the word fades out: c - 8; at 0 or less the other copy black, state 6
    PSX_ALIAS_ENTRY(0x80041B44)
    PSX_BLOCK(ctx, 0x80041B44, 4) {
        GAUGE_TRY(step_counter(ctx, -static_cast<int32_t>(FADE_OUT_STEP)));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041B54);
    }
    PSX_RESUME(0x80041B54)
    PSX_BLOCK(ctx, 0x80041B54, 4) {
        const bool above = counter_value(ctx) > 0;
        fill(ctx);
        PSX_BRANCH(ctx, above, 0x80041BC4, 0x80041B64);
    }
    PSX_RESUME(0x80041B64)
    PSX_BLOCK(ctx, 0x80041B64, 16) {
        GAUGE_TRY(other(ctx));
        colour_letters(ctx, ZERO);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041BA4);
    }
    PSX_RESUME(0x80041BA4)
    PSX_BLOCK(ctx, 0x80041BA4, 8) {
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        li(ctx, V0, 6);
        sb_gp(ctx, V0, PANEL_STATE);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041BC4);
    }
    // the current letters take the counter read back; state 6 starts at 255
    PSX_RESUME(0x80041BC4)
    PSX_BLOCK(ctx, 0x80041BC4, 17) {
        GAUGE_TRY(current(ctx));
        GAUGE_TRY(lh_gp(ctx, V0, PANEL_COUNTER, false));
        colour_letters(ctx, V0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041C08);
    }
    PSX_RESUME(0x80041C08)
    PSX_BLOCK(ctx, 0x80041C08, 6) {
        lb_gp(ctx, V1, PANEL_STATE, false);
        li(ctx, T1, 6);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T1), 0x80041D68, 0x80041C20);
    }
    // li v0, 255; j tail; sh v0, counter
    PSX_RESUME(0x80041C20)
    PSX_BLOCK(ctx, 0x80041C20, 4) {
        li(ctx, V0, FULL);
        steps(ctx, 1);
        GAUGE_TRY(sh_gp(ctx, V0, PANEL_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // state 6, the band fades out: c - 8; below 0 the other copy black, state 7
    PSX_ALIAS_ENTRY(0x80041C30)
    PSX_BLOCK(ctx, 0x80041C30, 8) {
        GAUGE_TRY(step_counter(ctx, -static_cast<int32_t>(FADE_OUT_STEP)));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041C50);
    }
    PSX_RESUME(0x80041C50)
    PSX_BLOCK(ctx, 0x80041C50, 8) {
        const bool below = counter_value(ctx) < 0;
        fill(ctx);
        PSX_BRANCH(ctx, !below, 0x80041CE0, 0x80041C70);
    }
    PSX_RESUME(0x80041C70)
    PSX_BLOCK(ctx, 0x80041C70, 10) {
        GAUGE_TRY(sh_gp(ctx, ZERO, PANEL_COUNTER));
        li(ctx, V0, 7);
        sb_gp(ctx, V0, PANEL_STATE);
        fill(ctx);
        PSX_GOTO(ctx, 0x80041C98);
    }
    PSX_RESUME(0x80041C98)
    PSX_BLOCK(ctx, 0x80041C98, 18) {
        GAUGE_TRY(other(ctx));
        li(ctx, T0, quad_of(reg(ctx, V1)));
        for (uint32_t k : {0u, 3u})
            for (int16_t c = 0; c < 3; ++c)
                sb_at(ctx, ZERO, T0, static_cast<int16_t>(quad_colour(k) + c));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041CE0);
    }
    PSX_RESUME(0x80041CE0)
    PSX_BLOCK(ctx, 0x80041CE0, 16) {
        GAUGE_TRY(current(ctx));
        li(ctx, T0, quad_of(reg(ctx, V1)));
        GAUGE_TRY(lh_gp(ctx, V0, PANEL_COUNTER, false));
        fill(ctx);
        PSX_GOTO(ctx, 0x80041D20);
    }
    PSX_RESUME(0x80041D20)
    PSX_BLOCK(ctx, 0x80041D20, 17) {
        for (uint32_t k : {0u, 3u}) {
            sb_at(ctx, ZERO, T0, quad_colour(k));
            sb_at(ctx, ZERO, T0, static_cast<int16_t>(quad_colour(k) + 1));
            sb_at(ctx, V0, T0, static_cast<int16_t>(quad_colour(k) + 2));
        }
        fill(ctx);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // state 7, finished: the result 1
    PSX_ALIAS_ENTRY(0x80041D64)
    PSX_BLOCK(ctx, 0x80041D64, 1) {
        li(ctx, FP, 1);
        PSX_GOTO(ctx, 0x80041D68);
    }
    // link tail: W0-W3, G0-G3, the band, the draw mode into s7
    PSX_RESUME(0x80041D68)
    PSX_BLOCK(ctx, 0x80041D68, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80041D6C);
    }
    PSX_RESUME(0x80041D6C)
    PSX_BLOCK(ctx, 0x80041D6C, 11) {
        GAUGE_TRY(link_to_s7(ctx, LETTERS, 80, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80041D98);
    }
    PSX_RESUME(0x80041D98)
    PSX_BLOCK(ctx, 0x80041D98, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 4 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80041D6C, 0x80041DA8);
    }
    PSX_RESUME(0x80041DA8)
    PSX_BLOCK(ctx, 0x80041DA8, 2) {
        li(ctx, S0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80041DB0);
    }
    PSX_RESUME(0x80041DB0)
    PSX_BLOCK(ctx, 0x80041DB0, 12) {
        GAUGE_TRY(link_to_s7(ctx, GHOSTS, 100, 20 * reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80041DE0);
    }
    PSX_RESUME(0x80041DE0)
    PSX_BLOCK(ctx, 0x80041DE0, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, T0, reg(ctx, S0) < 4 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80041DB0, 0x80041DF0);
    }
    PSX_RESUME(0x80041DF0)
    PSX_BLOCK(ctx, 0x80041DF0, 10) {
        GAUGE_TRY(link_to_s7(ctx, PANEL_QUAD, 36, 0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80041E18);
    }
    PSX_RESUME(0x80041E18)
    PSX_BLOCK(ctx, 0x80041E18, 10) {
        GAUGE_TRY(link_to_s7(ctx, PANEL_DRAW_MODE, 12, 0));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80041E40);
    }
    PSX_RESUME(0x80041E40)
    PSX_BLOCK(ctx, 0x80041E40, 14) {
        li(ctx, V0, reg(ctx, FP));
        GAUGE_TRY(load_regs(ctx, here(), STEP_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        close_frame(ctx, STEP_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_gauges
