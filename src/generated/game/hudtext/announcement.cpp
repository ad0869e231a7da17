// The bout announcement panel: a shaded band (red, or cyan for the last bout) with a four-
// letter word and the bout digit or a five-letter word, front and back copies. The step runs
// five states through the game's table at 0x80011494: the back copies drift, the band's
// colours sweep, the band stretches into a line, the copies split apart and the line closes,
// then the panel is finished. Everything goes into entry 22 of the current buffer.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x38, STEP_FRAME = 0x28;
constexpr int16_t STACK_TEXT = 0x18;
constexpr int16_t GP_FIRST_WORD = 0x13C;  // 0x8007BAE8, 5 bytes
constexpr int16_t GP_CLEARED = 0x5B8;     // 0x8007BF64
constexpr int16_t GP_SWEEP_A = 0x5C2, GP_SWEEP_B = 0x5C3, GP_STEP_A = 0x5C4, GP_STEP_B = 0x5C5;

constexpr uint32_t PANEL_MODE = 0x80093B78, MODE_STRIDE = 12;
constexpr uint32_t BAND = 0x80093B28, BAND_STRIDE = 36;
constexpr uint32_t FIRST_FRONT = 0x800939E8, FIRST_BACK = 0x80093A88, FIRST_STRIDE = 80, FIRST_LETTERS = 4;
constexpr uint32_t SECOND_FRONT = 0x80093B98, SECOND_BACK = 0x80093C68, SECOND_STRIDE = 100, SECOND_LETTERS = 5;
constexpr uint32_t DIGIT_FRONT = 0x80093D38, DIGIT_BACK = 0x80093D68, DIGIT_STRIDE = 20;
constexpr uint32_t STATE_TABLE = 0x80011494, STATES = 5, FINISHED = 4;

constexpr uint32_t BAND_LEFT = 64, BAND_RIGHT = 258, BAND_TOP = 92, BAND_BOTTOM = 124;
constexpr uint32_t FIRST_X = 96, SECOND_X = 154, DIGIT_BACK_X = 158, PANEL_Y = 100;
constexpr uint32_t DRIFT_CALLS = 8, SWEEP_CALLS = 17, STRETCH_CALLS = 9, SPLIT_CALLS = 20;
constexpr uint32_t SPLIT_STEP = 14, CLOSE_FIRST = 15, CLOSE_LAST = 17, CLOSED = 18;
constexpr uint32_t SOUND_VOICE = 3, SOUND_BANK = 2, SOUND_ID = 14;

// a0 := s2; jal; li a1, flag (3).
void flag_arguments(CPUState* ctx, uint32_t flag)
{
    li(ctx, A0, reg(ctx, S2));
    steps(ctx, 1);
    li(ctx, A1, flag);
}

// x and y of the sprites from v1 on (20 bytes apart), both + 1; t1 counts (10 per sprite,
// with the loop test). True while sprites remain.
bool drift(CPUState* ctx, uint32_t count, bool& ok)
{
    ok = lh_at(ctx, V0, V1, 8) && lh_at(ctx, T0, V1, 10);
    li(ctx, V0, reg(ctx, V0) + 1);
    li(ctx, T0, reg(ctx, T0) + 1);
    ok = ok && sh_at(ctx, V0, V1, 8) && sh_at(ctx, T0, V1, 10);
    li(ctx, T1, reg(ctx, T1) + 1);
    li(ctx, T2, sreg(ctx, T1) < static_cast<int32_t>(count) ? 1 : 0);
    steps(ctx, 1);  // bnez t2, loop
    li(ctx, V1, reg(ctx, V1) + SPRITE_BYTES);
    return reg(ctx, T2) != 0;
}

// x of count sprites from v1 on: t1, t1 + 8, ... (2 count - 1 instructions).
bool spread(CPUState* ctx, uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k) {
        if (k)
            li(ctx, T1, reg(ctx, T1) + 8);
        if (!sh_at(ctx, T1, V1, static_cast<int16_t>(SPRITE_BYTES * k + 8)))
            return false;
    }
    return true;
}

// v1 := the digit sprite of buffer s0 at base: li; mult; mflo; lui; addiu; addu (6).
void digit_sprite(CPUState* ctx, uint32_t rd, uint32_t base)
{
    li(ctx, V1, DIGIT_STRIDE);
    rk::mult(ctx, S0, V1);
    mflo(ctx, V1);
    li(ctx, T0, hi_part(base));
    li(ctx, T0, base);
    li(ctx, rd, reg(ctx, T0) + reg(ctx, V1));
}

// The band's four colours: vertices 0 and 2 take (a), 1 and 3 take (b); red scheme r = level,
// cyan g = b = level (12 stores).
void band_colours(CPUState* ctx, bool cyan, uint32_t a, uint32_t b)
{
    for (int16_t v : {0, 1, 2, 3}) {
        const uint32_t level = v % 2 ? b : a;
        const int16_t o = static_cast<int16_t>(4 + 8 * v);
        sb_at(ctx, cyan ? ZERO : level, S3, o);
        sb_at(ctx, cyan ? level : ZERO, S3, static_cast<int16_t>(o + 1));
        sb_at(ctx, cyan ? level : ZERO, S3, static_cast<int16_t>(o + 2));
    }
}

} // namespace

// Build: copies the word at 0x8007BAE8, looks up the front (0x6F) and back (0x7D) palettes,
// clears match byte 0x80091FD9, sets the sweep values, builds both buffers' draw mode, band
// and first-word sprites, has the second word built, and resets the panel state, counter and
// byte 0x8007BF64. s0 = buffer, s1 = letter, s2 = packet, s3/s4 = the palettes.
//@psx routine game_hudtext::announce_build 0x8003EB54:0x2F4
//@psx game 0x8003EB54 game_hudtext::announce_build
//@psx game-resume 0x8003EB8C game_hudtext::announce_build
//@psx game-resume 0x8003EB9C game_hudtext::announce_build
//@psx game-resume 0x8003EBA8 game_hudtext::announce_build
//@psx game-resume 0x8003EBC4 game_hudtext::announce_build
//@psx game-resume 0x8003EBD8 game_hudtext::announce_build
//@psx game-resume 0x8003EC04 game_hudtext::announce_build
//@psx game-resume 0x8003EC24 game_hudtext::announce_build
//@psx game-resume 0x8003EC2C game_hudtext::announce_build
//@psx game-resume 0x8003EC34 game_hudtext::announce_build
//@psx game-resume 0x8003EC54 game_hudtext::announce_build
//@psx game-resume 0x8003EC70 game_hudtext::announce_build
//@psx game-resume 0x8003ECC4 game_hudtext::announce_build
//@psx game-resume 0x8003ECD0 game_hudtext::announce_build
//@psx game-resume 0x8003ECD4 game_hudtext::announce_build
//@psx game-resume 0x8003ED04 game_hudtext::announce_build
//@psx game-resume 0x8003ED54 game_hudtext::announce_build
//@psx game-resume 0x8003ED60 game_hudtext::announce_build
//@psx game-resume 0x8003EDA0 game_hudtext::announce_build
//@psx game-resume 0x8003EDB0 game_hudtext::announce_build
//@psx game-resume 0x8003EDB8 game_hudtext::announce_build
void announce_build(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ANNOUNCE_BUILD)
    PSX_BLOCK(ctx, 0x8003EB54, 14) {
        open_frame(ctx, BUILD_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, RA}));
        HUD_TRY(lw_at(ctx, T0, GP, GP_FIRST_WORD));
        lbu_at(ctx, T1, GP, GP_FIRST_WORD + 4);
        HUD_TRY(sw_at(ctx, T0, SP, STACK_TEXT));
        sb_at(ctx, T1, SP, STACK_TEXT + 4);
        li(ctx, A0, LARGE_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003EB8C);
    }
    PSX_RESUME(0x8003EB8C)
    PSX_BLOCK(ctx, 0x8003EB8C, 4) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, A0, BACK_FONT_KEY);
        steps(ctx, 1);  // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_LOOKUP, 0x8003EB9C);
    }
    PSX_RESUME(0x8003EB9C)
    PSX_BLOCK(ctx, 0x8003EB9C, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FLOW_BYTE, 0x8003EBA8);
    }
    PSX_RESUME(0x8003EBA8)
    PSX_BLOCK(ctx, 0x8003EBA8, 7) {
        li(ctx, V0, 0xFF);
        sb_at(ctx, V0, GP, GP_SWEEP_A);
        sb_at(ctx, V0, GP, GP_STEP_A);
        sb_at(ctx, ZERO, GP, GP_SWEEP_B);
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_STEP_B);
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8003EBC4);
    }
    PSX_RESUME(0x8003EBC4)
    PSX_BLOCK(ctx, 0x8003EBC4, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, 192);
        steps(ctx, 1);  // jal
        li(ctx, A3, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003EBD8);
    }
    PSX_RESUME(0x8003EBD8)
    PSX_BLOCK(ctx, 0x8003EBD8, 11) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        element(ctx, A0, PANEL_MODE, MODE_STRIDE);
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        steps(ctx, 1);  // jal
        HUD_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, INIT_DRAW_MODE, 0x8003EC04);
    }
    PSX_RESUME(0x8003EC04)
    PSX_BLOCK(ctx, 0x8003EC04, 8) {
        element(ctx, S2, BAND, BAND_STRIDE);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_GOURAUD_QUAD, 0x8003EC24);
    }
    PSX_RESUME(0x8003EC24)
    PSX_BLOCK(ctx, 0x8003EC24, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LAST_BOUT, 0x8003EC2C);
    }
    PSX_RESUME(0x8003EC2C)
    PSX_BLOCK(ctx, 0x8003EC2C, 2) {
        steps(ctx, 2);  // bnez v0, cyan; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003EC54, 0x8003EC34);
    }
    // Left-hand vertices 0 and 2: red (255, 0, 0) or cyan (0, 255, 255).
    PSX_RESUME(0x8003EC34)
    PSX_BLOCK(ctx, 0x8003EC34, 8) {
        li(ctx, V0, 255);
        sb_at(ctx, V0, S2, 4);
        sb_at(ctx, ZERO, S2, 5);
        sb_at(ctx, ZERO, S2, 6);
        sb_at(ctx, V0, S2, 20);
        sb_at(ctx, ZERO, S2, 21);
        steps(ctx, 1);  // b positions
        sb_at(ctx, ZERO, S2, 22);
        PSX_GOTO(ctx, 0x8003EC70);
    }
    PSX_RESUME(0x8003EC54)
    PSX_BLOCK(ctx, 0x8003EC54, 7) {
        li(ctx, V0, 255);
        sb_at(ctx, ZERO, S2, 4);
        sb_at(ctx, V0, S2, 5);
        sb_at(ctx, V0, S2, 6);
        sb_at(ctx, ZERO, S2, 20);
        sb_at(ctx, V0, S2, 21);
        sb_at(ctx, V0, S2, 22);
        PSX_GOTO(ctx, 0x8003EC70);
    }
    // Right-hand vertices black; the positions.
    PSX_RESUME(0x8003EC70)
    PSX_BLOCK(ctx, 0x8003EC70, 21) {
        for (int16_t o : {12, 13, 14, 28, 29, 30})
            sb_at(ctx, ZERO, S2, o);
        for (auto [value, first, second] : {std::array<uint32_t, 3>{BAND_LEFT, 8, 24}, {BAND_RIGHT, 16, 32},
                                            {BAND_TOP, 10, 18}, {BAND_BOTTOM, 26, 34}}) {
            li(ctx, V0, value);
            HUD_TRY(sh_at(ctx, V0, S2, static_cast<int16_t>(first)));
            HUD_TRY(sh_at(ctx, V0, S2, static_cast<int16_t>(second)));
        }
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003ECC4);
    }
    PSX_RESUME(0x8003ECC4)
    PSX_BLOCK(ctx, 0x8003ECC4, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003ECD0);
    }
    PSX_RESUME(0x8003ECD0)
    PSX_BLOCK(ctx, 0x8003ECD0, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003ECD4);
    }
    PSX_RESUME(0x8003ECD4)
    PSX_BLOCK(ctx, 0x8003ECD4, 12) {
        element_at(ctx, S2, FIRST_FRONT, FIRST_STRIDE, SPRITE_BYTES);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE, 0x8003ED04);
    }
    PSX_RESUME(0x8003ED04)
    PSX_BLOCK(ctx, 0x8003ED04, 20) {
        li(ctx, V0, reg(ctx, S1) << 3);
        li(ctx, V0, reg(ctx, V0) + FIRST_X);
        HUD_TRY(sh_at(ctx, V0, S2, 8));
        li(ctx, V0, PANEL_Y);
        HUD_TRY(sh_at(ctx, V0, S2, 10));
        li(ctx, V0, 8);
        HUD_TRY(sh_at(ctx, V0, S2, 16));
        li(ctx, V0, 16);
        HUD_TRY(sh_at(ctx, V0, S2, 18));
        li(ctx, V0, reg(ctx, SP) + reg(ctx, S1));
        lbu_at(ctx, V0, V0, STACK_TEXT);
        li(ctx, V0, reg(ctx, V0) - LETTER);
        li(ctx, V0, reg(ctx, V0) << 3);
        sb_at(ctx, V0, S2, 12);
        li(ctx, V0, LARGE_LETTER_V);
        sb_at(ctx, V0, S2, 13);
        HUD_TRY(sh_at(ctx, S3, S2, 14));
        flag_arguments(ctx, 0);
        PSX_CALL(ctx, SET_SEMI, 0x8003ED54);
    }
    PSX_RESUME(0x8003ED54)
    PSX_BLOCK(ctx, 0x8003ED54, 3) {
        flag_arguments(ctx, 1);
        PSX_CALL(ctx, SET_RAW, 0x8003ED60);
    }
    // The back copy: the front's five words, then the back palette.
    PSX_RESUME(0x8003ED60)
    PSX_BLOCK(ctx, 0x8003ED60, 16) {
        li(ctx, V1, reg(ctx, S2) + (FIRST_BACK - FIRST_FRONT));
        for (int16_t w = 0; w < 5; ++w)
            HUD_TRY(lw_at(ctx, T0 + w, S2, static_cast<int16_t>(4 * w)));
        for (int16_t w = 0; w < 5; ++w)
            HUD_TRY(sw_at(ctx, T0 + w, V1, static_cast<int16_t>(4 * w)));
        HUD_TRY(sh_at(ctx, S4, V1, 14));
        const bool more = next_index(ctx, S1, FIRST_LETTERS);
        PSX_BRANCH(ctx, more, 0x8003ECD4, 0x8003EDA0);
    }
    PSX_RESUME(0x8003EDA0)
    PSX_BLOCK(ctx, 0x8003EDA0, 4) {
        const bool more = next_index(ctx, S0, 2);
        PSX_BRANCH(ctx, more, 0x8003EBC4, 0x8003EDB0);
    }
    PSX_RESUME(0x8003EDB0)
    PSX_BLOCK(ctx, 0x8003EDB0, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SECOND_WORD_BUILD, 0x8003EDB8);
    }
    PSX_RESUME(0x8003EDB8)
    PSX_BLOCK(ctx, 0x8003EDB8, 11) {
        sb_at(ctx, ZERO, GP, GP_PANEL_STATE);
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        sb_at(ctx, ZERO, GP, GP_CLEARED);
        HUD_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Step entry: v0 := the buffer index, a0 := the panel state; runs on into the body.
//@psx routine game_hudtext::announce_step 0x8003EE48:0xC
//@psx game 0x8003EE48 game_hudtext::announce_step
void announce_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ANNOUNCE_STEP)
    PSX_BLOCK(ctx, 0x8003EE48, 3) {
        HUD_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        lbu_at(ctx, A0, GP, GP_PANEL_STATE);
        steps(ctx, 1);  // nop
        PSX_RUN_ON_NATIVE_WITH(ctx, ANNOUNCE_STEP_BODY,
                          PSX_ENTRY_STUB(ctx, announce_step_body, ANNOUNCE_STEP_BODY));
    }
    PSX_ROUTINE_END(ctx)
}

// Body: v0 = buffer, a0 = state. s0 = buffer, s1 = letter or split distance, s2 = entry 22,
// s3 = the buffer's band, s4 = the result. States below 5 jump through the table; each state's
// code goes on to the linking, which links nothing once the state byte holds 4.
//@psx alias game_hudtext::announce_step_body 0x8003EE54:0x830
//@psx game 0x8003EE54 game_hudtext::announce_step_body
//@psx game-resume 0x8003EE9C game_hudtext::announce_step_body
//@psx game 0x8003EEB4 game_hudtext::announce_step_body
//@psx game-resume 0x8003EED0 game_hudtext::announce_step_body
//@psx game-resume 0x8003EEF8 game_hudtext::announce_step_body
//@psx game-resume 0x8003EF14 game_hudtext::announce_step_body
//@psx game-resume 0x8003EF3C game_hudtext::announce_step_body
//@psx game-resume 0x8003EF88 game_hudtext::announce_step_body
//@psx game-resume 0x8003EFA8 game_hudtext::announce_step_body
//@psx game 0x8003EFD4 game_hudtext::announce_step_body
//@psx game-resume 0x8003F00C game_hudtext::announce_step_body
//@psx game-resume 0x8003F01C game_hudtext::announce_step_body
//@psx game-resume 0x8003F054 game_hudtext::announce_step_body
//@psx game-resume 0x8003F084 game_hudtext::announce_step_body
//@psx game-resume 0x8003F0A4 game_hudtext::announce_step_body
//@psx game 0x8003F0F4 game_hudtext::announce_step_body
//@psx game-resume 0x8003F12C game_hudtext::announce_step_body
//@psx game-resume 0x8003F158 game_hudtext::announce_step_body
//@psx game 0x8003F164 game_hudtext::announce_step_body
//@psx game-resume 0x8003F1C0 game_hudtext::announce_step_body
//@psx game-resume 0x8003F1C8 game_hudtext::announce_step_body
//@psx game-resume 0x8003F1F4 game_hudtext::announce_step_body
//@psx game-resume 0x8003F238 game_hudtext::announce_step_body
//@psx game-resume 0x8003F278 game_hudtext::announce_step_body
//@psx game-resume 0x8003F280 game_hudtext::announce_step_body
//@psx game-resume 0x8003F2A8 game_hudtext::announce_step_body
//@psx game-resume 0x8003F2E8 game_hudtext::announce_step_body
//@psx game-resume 0x8003F2FC game_hudtext::announce_step_body
//@psx game-resume 0x8003F31C game_hudtext::announce_step_body
//@psx game-resume 0x8003F328 game_hudtext::announce_step_body
//@psx game-resume 0x8003F338 game_hudtext::announce_step_body
//@psx game-resume 0x8003F348 game_hudtext::announce_step_body
//@psx game 0x8003F3E4 game_hudtext::announce_step_body
//@psx game-resume 0x8003F3E8 game_hudtext::announce_step_body
//@psx game-resume 0x8003F3F8 game_hudtext::announce_step_body
//@psx game-resume 0x8003F414 game_hudtext::announce_step_body
//@psx game-resume 0x8003F444 game_hudtext::announce_step_body
//@psx game-resume 0x8003F454 game_hudtext::announce_step_body
//@psx game-resume 0x8003F458 game_hudtext::announce_step_body
//@psx game-resume 0x8003F488 game_hudtext::announce_step_body
//@psx game-resume 0x8003F498 game_hudtext::announce_step_body
//@psx game-resume 0x8003F4A0 game_hudtext::announce_step_body
//@psx game-resume 0x8003F4DC game_hudtext::announce_step_body
//@psx game-resume 0x8003F4E4 game_hudtext::announce_step_body
//@psx game-resume 0x8003F508 game_hudtext::announce_step_body
//@psx game-resume 0x8003F52C game_hudtext::announce_step_body
//@psx game-resume 0x8003F534 game_hudtext::announce_step_body
//@psx game-resume 0x8003F538 game_hudtext::announce_step_body
//@psx game-resume 0x8003F568 game_hudtext::announce_step_body
//@psx game-resume 0x8003F578 game_hudtext::announce_step_body
//@psx game-resume 0x8003F57C game_hudtext::announce_step_body
//@psx game-resume 0x8003F5AC game_hudtext::announce_step_body
//@psx game-resume 0x8003F5BC game_hudtext::announce_step_body
//@psx game-resume 0x8003F5C8 game_hudtext::announce_step_body
//@psx game-resume 0x8003F5EC game_hudtext::announce_step_body
//@psx game-resume 0x8003F610 game_hudtext::announce_step_body
void announce_step_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x8003EE54)
    PSX_BLOCK(ctx, 0x8003EE54, 18) {
        open_frame(ctx, STEP_FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S0, reg(ctx, V0));
        element(ctx, S3, BAND, BAND_STRIDE);
        li(ctx, S4, 0);
        li(ctx, V1, reg(ctx, A0) < STATES ? 1 : 0);
        steps(ctx, 2);  // beqz v1, link; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8003F3E8, 0x8003EE9C);
    }
    PSX_RESUME(0x8003EE9C)
    PSX_BLOCK(ctx, 0x8003EE9C, 6) {
        li(ctx, T0, hi_part(STATE_TABLE));
        li(ctx, V1, reg(ctx, A0) << 2);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V1));
        HUD_TRY(lw_at(ctx, T0, T0, lo_part(STATE_TABLE)));
        steps(ctx, 2);  // jr t0; nop
        PSX_JUMP(ctx, reg(ctx, T0));
    }
    // State 0: the back copies drift by (+1, +1); after 8 calls a sound and state 1.
    PSX_ALIAS_ENTRY(0x8003EEB4)
    PSX_BLOCK(ctx, 0x8003EEB4, 7) {
        element(ctx, V1, FIRST_BACK, FIRST_STRIDE);
        li(ctx, T1, 0);
        PSX_GOTO(ctx, 0x8003EED0);
    }
    PSX_RESUME(0x8003EED0)
    PSX_BLOCK(ctx, 0x8003EED0, 10) {
        bool ok = true;
        const bool more = drift(ctx, FIRST_LETTERS, ok);
        HUD_TRY(ok);
        PSX_BRANCH(ctx, more, 0x8003EED0, 0x8003EEF8);
    }
    PSX_RESUME(0x8003EEF8)
    PSX_BLOCK(ctx, 0x8003EEF8, 7) {
        element(ctx, V1, SECOND_BACK, SECOND_STRIDE);
        li(ctx, T1, 0);
        PSX_GOTO(ctx, 0x8003EF14);
    }
    PSX_RESUME(0x8003EF14)
    PSX_BLOCK(ctx, 0x8003EF14, 10) {
        bool ok = true;
        const bool more = drift(ctx, SECOND_LETTERS, ok);
        HUD_TRY(ok);
        PSX_BRANCH(ctx, more, 0x8003EF14, 0x8003EF3C);
    }
    PSX_RESUME(0x8003EF3C)
    PSX_BLOCK(ctx, 0x8003EF3C, 19) {
        HUD_TRY(lhu_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V0, reg(ctx, V0) + 1);
        HUD_TRY(sh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        digit_sprite(ctx, V1, DIGIT_BACK);
        HUD_TRY(lh_at(ctx, V0, V1, 8));
        HUD_TRY(lh_at(ctx, T0, V1, 10));
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, T0, reg(ctx, T0) + 1);
        HUD_TRY(sh_at(ctx, V0, V1, 8));
        HUD_TRY(sh_at(ctx, T0, V1, 10));
        HUD_TRY(lh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V1, DRIFT_CALLS);
        steps(ctx, 2);  // bne v0, v1, link; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003F3E8, 0x8003EF88);
    }
    PSX_RESUME(0x8003EF88)
    PSX_BLOCK(ctx, 0x8003EF88, 8) {
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        steps(ctx, 1);  // jal
        li(ctx, A2, SOUND_ID);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003EFA8);
    }
    PSX_RESUME(0x8003EFA8)
    PSX_BLOCK(ctx, 0x8003EFA8, 2) {
        steps(ctx, 2);  // b link; nop
        PSX_GOTO(ctx, 0x8003F3E8);
    }
    // State 1: A and B step by 16 times their steps (mod 256) into the band's colours; 17 calls.
    PSX_ALIAS_ENTRY(0x8003EFD4)
    PSX_BLOCK(ctx, 0x8003EFD4, 14) {
        for (auto [value, step] : {std::pair<int16_t, int16_t>{GP_SWEEP_A, GP_STEP_A}, {GP_SWEEP_B, GP_STEP_B}}) {
            lbu_at(ctx, V0, GP, value);
            lbu_at(ctx, V1, GP, step);
            li(ctx, V1, reg(ctx, V1) << 4);
            li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
            li(ctx, V0, reg(ctx, V0) & 0xFF);
            sb_at(ctx, V0, GP, value);
        }
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LAST_BOUT, 0x8003F00C);
    }
    PSX_RESUME(0x8003F00C)
    PSX_BLOCK(ctx, 0x8003F00C, 4) {
        lbu_at(ctx, T0, GP, GP_SWEEP_A);
        lbu_at(ctx, T1, GP, GP_SWEEP_B);
        steps(ctx, 2);  // bnez v0, cyan; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003F054, 0x8003F01C);
    }
    PSX_RESUME(0x8003F01C)
    PSX_BLOCK(ctx, 0x8003F01C, 14) {
        band_colours(ctx, false, T0, T1);
        steps(ctx, 2);  // b count; nop
        PSX_GOTO(ctx, 0x8003F084);
    }
    PSX_RESUME(0x8003F054)
    PSX_BLOCK(ctx, 0x8003F054, 12) {
        band_colours(ctx, true, T0, T1);
        PSX_GOTO(ctx, 0x8003F084);
    }
    PSX_RESUME(0x8003F084)
    PSX_BLOCK(ctx, 0x8003F084, 8) {
        HUD_TRY(lhu_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V0, reg(ctx, V0) + 1);
        HUD_TRY(sh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        li(ctx, V1, SWEEP_CALLS);
        steps(ctx, 2);  // bne v0, v1, link; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003F3E8, 0x8003F0A4);
    }
    PSX_RESUME(0x8003F0A4)
    PSX_BLOCK(ctx, 0x8003F0A4, 5) {
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);  // b link
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x8003F3E8);
    }
    // State 2: the band stretches 8 a side per call and narrows to 8 pixels; 9 calls.
    PSX_ALIAS_ENTRY(0x8003F0F4)
    PSX_BLOCK(ctx, 0x8003F0F4, 14) {
        HUD_TRY(lh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V0, reg(ctx, V0) + 1);
        HUD_TRY(sh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V1, reg(ctx, V0) << 3);
        li(ctx, T0, BAND_LEFT);
        li(ctx, T0, reg(ctx, T0) - reg(ctx, V1));
        HUD_TRY(sh_at(ctx, T0, S3, 8));
        HUD_TRY(sh_at(ctx, T0, S3, 24));
        li(ctx, T1, reg(ctx, V1) + BAND_RIGHT);
        HUD_TRY(sh_at(ctx, T1, S3, 16));
        HUD_TRY(sh_at(ctx, T1, S3, 32));
        li(ctx, T2, sreg(ctx, V0) < 4 ? 1 : 0);
        steps(ctx, 1);  // beqz t2, h = 3
        li(ctx, T3, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8003F610, 0x8003F12C);
    }
    PSX_RESUME(0x8003F12C)
    PSX_BLOCK(ctx, 0x8003F12C, 11) {
        li(ctx, T3, reg(ctx, T3) << 2);
        li(ctx, T4, reg(ctx, T3) + BAND_TOP);
        HUD_TRY(sh_at(ctx, T4, S3, 10));
        HUD_TRY(sh_at(ctx, T4, S3, 18));
        li(ctx, T5, BAND_BOTTOM);
        li(ctx, T5, reg(ctx, T5) - reg(ctx, T3));
        HUD_TRY(sh_at(ctx, T5, S3, 26));
        HUD_TRY(sh_at(ctx, T5, S3, 34));
        li(ctx, T6, sreg(ctx, V0) < static_cast<int32_t>(STRETCH_CALLS) ? 1 : 0);
        steps(ctx, 1);  // bnez t6, link
        li(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0x8003F3E8, 0x8003F158);
    }
    PSX_RESUME(0x8003F158)
    PSX_BLOCK(ctx, 0x8003F158, 3) {
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        steps(ctx, 1);  // b link
        sb_at(ctx, A0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x8003F3E8);
    }
    // State 3: front copies move left and back copies right by 14 a call (the digit or the
    // second word by the scheme); the line closes from c = 15 and vanishes at 18; 20 calls.
    PSX_ALIAS_ENTRY(0x8003F164)
    PSX_BLOCK(ctx, 0x8003F164, 23) {
        HUD_TRY(lh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V0, reg(ctx, V0) + 1);
        HUD_TRY(sh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, T0, SPLIT_STEP);
        rk::mult(ctx, V0, T0);
        mflo(ctx, S1);
        element(ctx, V1, FIRST_FRONT, FIRST_STRIDE);
        li(ctx, T1, FIRST_X);
        li(ctx, T1, reg(ctx, T1) - reg(ctx, S1));
        HUD_TRY(spread(ctx, FIRST_LETTERS));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LAST_BOUT, 0x8003F1C0);
    }
    PSX_RESUME(0x8003F1C0)
    PSX_BLOCK(ctx, 0x8003F1C0, 2) {
        steps(ctx, 2);  // bnez v0, cyan; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003F1F4, 0x8003F1C8);
    }
    PSX_RESUME(0x8003F1C8)
    PSX_BLOCK(ctx, 0x8003F1C8, 11) {
        digit_sprite(ctx, V1, DIGIT_FRONT);
        li(ctx, T1, SECOND_X);
        li(ctx, T1, reg(ctx, T1) - reg(ctx, S1));
        HUD_TRY(sh_at(ctx, T1, V1, 8));
        steps(ctx, 2);  // b backs; nop
        PSX_GOTO(ctx, 0x8003F238);
    }
    PSX_RESUME(0x8003F1F4)
    PSX_BLOCK(ctx, 0x8003F1F4, 17) {
        element(ctx, V1, SECOND_FRONT, SECOND_STRIDE);
        li(ctx, T1, SECOND_X);
        li(ctx, T1, reg(ctx, T1) - reg(ctx, S1));
        HUD_TRY(spread(ctx, SECOND_LETTERS));
        PSX_GOTO(ctx, 0x8003F238);
    }
    PSX_RESUME(0x8003F238)
    PSX_BLOCK(ctx, 0x8003F238, 16) {
        element(ctx, V1, FIRST_BACK, FIRST_STRIDE);
        li(ctx, T1, reg(ctx, S1) + FIRST_X);
        HUD_TRY(spread(ctx, FIRST_LETTERS));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LAST_BOUT, 0x8003F278);
    }
    PSX_RESUME(0x8003F278)
    PSX_BLOCK(ctx, 0x8003F278, 2) {
        steps(ctx, 2);  // bnez v0, cyan; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003F2A8, 0x8003F280);
    }
    PSX_RESUME(0x8003F280)
    PSX_BLOCK(ctx, 0x8003F280, 10) {
        digit_sprite(ctx, V1, DIGIT_BACK);
        li(ctx, T1, reg(ctx, S1) + DIGIT_BACK_X);
        HUD_TRY(sh_at(ctx, T1, V1, 8));
        steps(ctx, 2);  // b line; nop
        PSX_GOTO(ctx, 0x8003F2E8);
    }
    PSX_RESUME(0x8003F2A8)
    PSX_BLOCK(ctx, 0x8003F2A8, 16) {
        element(ctx, V1, SECOND_BACK, SECOND_STRIDE);
        li(ctx, T1, reg(ctx, S1) + SECOND_X);
        HUD_TRY(spread(ctx, SECOND_LETTERS));
        PSX_GOTO(ctx, 0x8003F2E8);
    }
    PSX_RESUME(0x8003F2E8)
    PSX_BLOCK(ctx, 0x8003F2E8, 5) {
        HUD_TRY(lhu_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V1, reg(ctx, V0) - CLOSE_FIRST);
        li(ctx, V1, reg(ctx, V1) < CLOSE_LAST - CLOSE_FIRST + 1 ? 1 : 0);
        steps(ctx, 2);  // beqz v1, closed?; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8003F31C, 0x8003F2FC);
    }
    PSX_RESUME(0x8003F2FC)
    PSX_BLOCK(ctx, 0x8003F2FC, 8) {
        li(ctx, T0, reg(ctx, V0) + 90);
        HUD_TRY(sh_at(ctx, T0, S3, 10));
        HUD_TRY(sh_at(ctx, T0, S3, 18));
        li(ctx, T1, 126);
        li(ctx, T1, reg(ctx, T1) - reg(ctx, V0));
        HUD_TRY(sh_at(ctx, T1, S3, 26));
        steps(ctx, 1);  // b end
        HUD_TRY(sh_at(ctx, T1, S3, 34));
        PSX_GOTO(ctx, 0x8003F338);
    }
    PSX_RESUME(0x8003F31C)
    PSX_BLOCK(ctx, 0x8003F31C, 3) {
        li(ctx, V1, reg(ctx, V0) < CLOSED ? 1 : 0);
        steps(ctx, 2);  // bnez v1, end; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003F338, 0x8003F328);
    }
    PSX_RESUME(0x8003F328)
    PSX_BLOCK(ctx, 0x8003F328, 4) {
        for (int16_t o : {10, 18, 26, 34})
            HUD_TRY(sh_at(ctx, ZERO, S3, o));
        PSX_GOTO(ctx, 0x8003F338);
    }
    PSX_RESUME(0x8003F338)
    PSX_BLOCK(ctx, 0x8003F338, 4) {
        HUD_TRY(lh_at(ctx, V0, GP, GP_PANEL_COUNTER));
        li(ctx, V1, sreg(ctx, V0) < static_cast<int32_t>(SPLIT_CALLS) ? 1 : 0);
        steps(ctx, 2);  // bnez v1, link; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8003F3E8, 0x8003F348);
    }
    PSX_RESUME(0x8003F348)
    PSX_BLOCK(ctx, 0x8003F348, 5) {
        HUD_TRY(sh_at(ctx, ZERO, GP, GP_PANEL_COUNTER));
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);  // b link
        sb_at(ctx, V0, GP, GP_PANEL_STATE);
        PSX_GOTO(ctx, 0x8003F3E8);
    }
    // State 4: finished.
    PSX_ALIAS_ENTRY(0x8003F3E4)
    PSX_BLOCK(ctx, 0x8003F3E4, 1) {
        li(ctx, S4, 1);
        PSX_GOTO(ctx, 0x8003F3E8);
    }
    // Linking (nothing once the state byte holds 4): first-word fronts, backs; the digit's
    // glyph; digit front and back, or the second word's fronts and backs; band; draw mode.
    PSX_RESUME(0x8003F3E8)
    PSX_BLOCK(ctx, 0x8003F3E8, 4) {
        lbu_at(ctx, V0, GP, GP_PANEL_STATE);
        li(ctx, V1, FINISHED);
        steps(ctx, 2);  // beq v0, v1, return; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8003F5EC, 0x8003F3F8);
    }
    PSX_RESUME(0x8003F3F8)
    PSX_BLOCK(ctx, 0x8003F3F8, 7) {
        entry_of_buffer(ctx, S2, OT_ENTRY_22);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003F414);
    }
    PSX_RESUME(0x8003F414)
    PSX_BLOCK(ctx, 0x8003F414, 12) {
        li(ctx, A0, reg(ctx, S2));
        element_at(ctx, A1, FIRST_FRONT, FIRST_STRIDE, SPRITE_BYTES);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, 0x8003F444);
    }
    PSX_RESUME(0x8003F444)
    PSX_BLOCK(ctx, 0x8003F444, 4) {
        const bool more = next_index(ctx, S1, FIRST_LETTERS);
        PSX_BRANCH(ctx, more, 0x8003F414, 0x8003F454);
    }
    PSX_RESUME(0x8003F454)
    PSX_BLOCK(ctx, 0x8003F454, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003F458);
    }
    PSX_RESUME(0x8003F458)
    PSX_BLOCK(ctx, 0x8003F458, 12) {
        li(ctx, A0, reg(ctx, S2));
        element_at(ctx, A1, FIRST_BACK, FIRST_STRIDE, SPRITE_BYTES);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, 0x8003F488);
    }
    PSX_RESUME(0x8003F488)
    PSX_BLOCK(ctx, 0x8003F488, 4) {
        const bool more = next_index(ctx, S1, FIRST_LETTERS);
        PSX_BRANCH(ctx, more, 0x8003F458, 0x8003F498);
    }
    PSX_RESUME(0x8003F498)
    PSX_BLOCK(ctx, 0x8003F498, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, BOUT_COUNTER, 0x8003F4A0);
    }
    PSX_RESUME(0x8003F4A0)
    PSX_BLOCK(ctx, 0x8003F4A0, 15) {
        li(ctx, V0, reg(ctx, V0) & 0xFF);
        li(ctx, V0, reg(ctx, V0) << 3);
        digit_sprite(ctx, V1, DIGIT_FRONT);
        sb_at(ctx, V0, V1, 12);
        li(ctx, T1, DIGIT_V);
        sb_at(ctx, T1, V1, 13);
        sb_at(ctx, V0, V1, static_cast<int16_t>(DIGIT_BACK - DIGIT_FRONT + 12));
        sb_at(ctx, T1, V1, static_cast<int16_t>(DIGIT_BACK - DIGIT_FRONT + 13));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LAST_BOUT, 0x8003F4DC);
    }
    PSX_RESUME(0x8003F4DC)
    PSX_BLOCK(ctx, 0x8003F4DC, 2) {
        steps(ctx, 2);  // bnez v0, cyan; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003F534, 0x8003F4E4);
    }
    PSX_RESUME(0x8003F4E4)
    PSX_BLOCK(ctx, 0x8003F4E4, 9) {
        li(ctx, A0, reg(ctx, S2));
        digit_sprite(ctx, A1, DIGIT_FRONT);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003F508);
    }
    PSX_RESUME(0x8003F508)
    PSX_BLOCK(ctx, 0x8003F508, 9) {
        li(ctx, A0, reg(ctx, S2));
        digit_sprite(ctx, A1, DIGIT_BACK);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003F52C);
    }
    PSX_RESUME(0x8003F52C)
    PSX_BLOCK(ctx, 0x8003F52C, 2) {
        steps(ctx, 2);  // b band; nop
        PSX_GOTO(ctx, 0x8003F5BC);
    }
    PSX_RESUME(0x8003F534)
    PSX_BLOCK(ctx, 0x8003F534, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003F538);
    }
    PSX_RESUME(0x8003F538)
    PSX_BLOCK(ctx, 0x8003F538, 12) {
        li(ctx, A0, reg(ctx, S2));
        element_at(ctx, A1, SECOND_FRONT, SECOND_STRIDE, SPRITE_BYTES);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, 0x8003F568);
    }
    PSX_RESUME(0x8003F568)
    PSX_BLOCK(ctx, 0x8003F568, 4) {
        const bool more = next_index(ctx, S1, SECOND_LETTERS);
        PSX_BRANCH(ctx, more, 0x8003F538, 0x8003F578);
    }
    PSX_RESUME(0x8003F578)
    PSX_BLOCK(ctx, 0x8003F578, 1) {
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003F57C);
    }
    PSX_RESUME(0x8003F57C)
    PSX_BLOCK(ctx, 0x8003F57C, 12) {
        li(ctx, A0, reg(ctx, S2));
        element_at(ctx, A1, SECOND_BACK, SECOND_STRIDE, SPRITE_BYTES);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, LINK_PACKET, 0x8003F5AC);
    }
    PSX_RESUME(0x8003F5AC)
    PSX_BLOCK(ctx, 0x8003F5AC, 4) {
        const bool more = next_index(ctx, S1, SECOND_LETTERS);
        PSX_BRANCH(ctx, more, 0x8003F57C, 0x8003F5BC);
    }
    PSX_RESUME(0x8003F5BC)
    PSX_BLOCK(ctx, 0x8003F5BC, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, LINK_PACKET, 0x8003F5C8);
    }
    PSX_RESUME(0x8003F5C8)
    PSX_BLOCK(ctx, 0x8003F5C8, 9) {
        li(ctx, A0, reg(ctx, S2));
        element(ctx, A1, PANEL_MODE, MODE_STRIDE);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003F5EC);
    }
    PSX_RESUME(0x8003F5EC)
    PSX_BLOCK(ctx, 0x8003F5EC, 9) {
        li(ctx, V0, reg(ctx, S4));
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    // State 2's h = 3 from the third call on.
    PSX_RESUME(0x8003F610)
    PSX_BLOCK(ctx, 0x8003F610, 2) {
        steps(ctx, 1);  // b
        li(ctx, T3, 3);
        PSX_GOTO(ctx, 0x8003F12C);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_hudtext
