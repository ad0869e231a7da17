// The option menu's screen, built once per opening in both display buffers: draw modes, item
// lines, twenty text runs, option markers and the highlight box from 0x801F4800 on, with the
// pointer words and marker rows the presentation step reads, and the clear colour.
#include "options.h"

namespace game_options {

using namespace rk;

// estimate: item tables, offsets, colour and the four coordinates, cursor and index steps
constexpr uint32_t ITEM_FIELDS = 20;
// estimate: the column's x and y, the centre from the length, the row
constexpr uint32_t RUN_PLACE = 10;
// estimate: x column, base row, option byte, colour, position and size, cursor and index steps
constexpr uint32_t MARKER_BUILD = 20;
// estimate: item 0's x and y, the corners, four vertices and four colours
constexpr uint32_t BOX_BUILD = 26;

namespace {

// The run's pointer pair, text and glyph size (run r of 0..19; the draw mode A sits after run 2).
constexpr const MenuLink& run_link(uint32_t r) { return MENU_LINKS[r < 2 ? r : r + 1]; }

} // namespace

// s0 = the build cursor P, s1 = loop index, s2 = character j, s3 = font CLUT, s4 = buffer,
// s5 = run start x, s6 = run row, s7 = character byte; u and v come back at sp+20, sp+21.
//@psx routine game_options::build_screen 0x80051D2C:0x3A0
//@psx game 0x80051D2C game_options::build_screen
//@psx game-resume 0x80051D60 game_options::build_screen
//@psx game-resume 0x80051D74 game_options::build_screen
//@psx game-resume 0x80051D78 game_options::build_screen
//@psx game-resume 0x80051D84 game_options::build_screen
//@psx game-resume 0x80051D98 game_options::build_screen
//@psx game-resume 0x80051DB4 game_options::build_screen
//@psx game-resume 0x80051DC8 game_options::build_screen
//@psx game-resume 0x80051DE4 game_options::build_screen
//@psx game-resume 0x80051DEC game_options::build_screen
//@psx game-resume 0x80051DF8 game_options::build_screen
//@psx game-resume 0x80051E04 game_options::build_screen
//@psx game-resume 0x80051E24 game_options::build_screen
//@psx game-resume 0x80051E74 game_options::build_screen
//@psx game-resume 0x80051E78 game_options::build_screen
//@psx game-resume 0x80051E84 game_options::build_screen
//@psx game-resume 0x80051E98 game_options::build_screen
//@psx game-resume 0x80051EA0 game_options::build_screen
//@psx game-resume 0x80051EC8 game_options::build_screen
//@psx game-resume 0x80051ED0 game_options::build_screen
//@psx game-resume 0x80051ED4 game_options::build_screen
//@psx game-resume 0x80051EE0 game_options::build_screen
//@psx game-resume 0x80051EF0 game_options::build_screen
//@psx game-resume 0x80051F04 game_options::build_screen
//@psx game-resume 0x80051F14 game_options::build_screen
//@psx game-resume 0x80051F24 game_options::build_screen
//@psx game-resume 0x80051F64 game_options::build_screen
//@psx game-resume 0x80051F78 game_options::build_screen
//@psx game-resume 0x80051F88 game_options::build_screen
//@psx game-resume 0x80051F90 game_options::build_screen
//@psx game-resume 0x80051F94 game_options::build_screen
//@psx game-resume 0x80051FA0 game_options::build_screen
//@psx game-resume 0x80051FB8 game_options::build_screen
//@psx game-resume 0x80052008 game_options::build_screen
//@psx game-resume 0x8005200C game_options::build_screen
//@psx game-resume 0x80052018 game_options::build_screen
//@psx game-resume 0x8005202C game_options::build_screen
//@psx game-resume 0x80052038 game_options::build_screen
//@psx game-resume 0x800520A0 game_options::build_screen
void build_screen(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_SCREEN)
    PSX_BLOCK(ctx, 0x80051D2C, 13) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 64);
        OPT_TRY(save_regs(ctx, rk::here(), 24, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 3);
        set(ctx, A0, 0x6F);
        PSX_CALL(ctx, KEYED_VALUE, 0x80051D60);
    }
    PSX_RESUME(0x80051D60)
    PSX_BLOCK(ctx, 0x80051D60, 5) {
        steps(ctx, 5);
        set(ctx, S3, reg(ctx, V0) & 0xFFFF);
        set(ctx, A0, 0);
        set(ctx, A1, 8);
        set(ctx, A2, 32);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80051D74);
    }
    PSX_RESUME(0x80051D74)
    PSX_BLOCK(ctx, 0x80051D74, 1) {
        steps(ctx, 1);
        set(ctx, S4, 0);
        PSX_GOTO(ctx, 0x80051D78);
    }
    PSX_RESUME(0x80051D78)
    PSX_BLOCK(ctx, 0x80051D78, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S4) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80051DEC, 0x80051D84);
    }
    PSX_RESUME(0x80051D84)
    PSX_BLOCK(ctx, 0x80051D84, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0);
        set(ctx, A1, 1);
        set(ctx, A2, 192);
        set(ctx, A3, 480);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80051D98);
    }
    PSX_RESUME(0x80051D98)
    PSX_BLOCK(ctx, 0x80051D98, 7) {
        OPT_TRY(sw(ctx, rk::here(), ZERO, SP, 16));
        steps(ctx, 6);
        set(ctx, A0, MODE_A + 12 * reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        set(ctx, A3, reg(ctx, V0) & 0xFFFF);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80051DB4);
    }
    PSX_RESUME(0x80051DB4)
    PSX_BLOCK(ctx, 0x80051DB4, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0);
        set(ctx, A1, 1);
        set(ctx, A2, 704);
        set(ctx, A3, 246);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80051DC8);
    }
    PSX_RESUME(0x80051DC8)
    PSX_BLOCK(ctx, 0x80051DC8, 7) {
        OPT_TRY(sw(ctx, rk::here(), ZERO, SP, 16));
        steps(ctx, 6);
        set(ctx, A0, MODE_B + 12 * reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        set(ctx, A3, reg(ctx, V0) & 0xFFFF);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80051DE4);
    }
    PSX_RESUME(0x80051DE4)
    PSX_BLOCK(ctx, 0x80051DE4, 2) {
        steps(ctx, 2);
        set(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x80051D78);
    }
    PSX_RESUME(0x80051DEC)
    PSX_BLOCK(ctx, 0x80051DEC, 3) {
        steps(ctx, 3);
        set(ctx, S0, SCREEN_PRIMS);
        set(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80051DF8);
    }
    PSX_RESUME(0x80051DF8)
    PSX_BLOCK(ctx, 0x80051DF8, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S1) < 12 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80051E74, 0x80051E04);
    }
    PSX_RESUME(0x80051E04)
    PSX_BLOCK(ctx, 0x80051E04, 8) {
        steps(ctx, 5);
        set(ctx, V0, ITEM_LINES + 24 * (reg(ctx, S1) / 6) + 4 * (reg(ctx, S1) % 6));
        OPT_TRY(sw(ctx, rk::here(), S0, V0, 0));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_LINE, 0x80051E24);
    }
    PSX_RESUME(0x80051E24)
    PSX_BLOCK(ctx, 0x80051E24, ITEM_FIELDS) {
        {
            const uint32_t i = reg(ctx, S1) % 6;
            set(ctx, V0, BOX_X_TABLE + 2 * i);
            OPT_TRY(lh(ctx, rk::here(), T0, V0, 0, false));
            set(ctx, V0, BOX_Y_TABLE + 2 * i);
            OPT_TRY(lh(ctx, rk::here(), T1, V0, 0, false));
            steps(ctx, ITEM_FIELDS - 13);
            set(ctx, T0, reg(ctx, T0) + 4);
            set(ctx, T1, reg(ctx, T1) + (i < 4 ? 8 : 4));
            set(ctx, T2, reg(ctx, T0) + 104);
            set(ctx, V0, 15);
            set(ctx, V1, 255);
        }
        sb(ctx, rk::here(), V0, S0, 4);
        sb(ctx, rk::here(), V0, S0, 5);
        sb(ctx, rk::here(), V1, S0, 6);
        OPT_TRY(sh(ctx, rk::here(), T0, S0, 8));
        OPT_TRY(sh(ctx, rk::here(), T1, S0, 0xA));
        OPT_TRY(sh(ctx, rk::here(), T2, S0, 0xC));
        OPT_TRY(sh(ctx, rk::here(), T1, S0, 0xE));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, S0) + 64);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0x80051DF8);
    }
    PSX_RESUME(0x80051E74)
    PSX_BLOCK(ctx, 0x80051E74, 1) {
        steps(ctx, 1);
        set(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80051E78);
    }
    PSX_RESUME(0x80051E78)
    PSX_BLOCK(ctx, 0x80051E78, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S1) < 20 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80051F90, 0x80051E84);
    }
    PSX_RESUME(0x80051E84)
    PSX_BLOCK(ctx, 0x80051E84, 5) {
        steps(ctx, 5);
        {
            const RunLayout& run = RUN_LAYOUTS[reg(ctx, S1)];
            set(ctx, S5, static_cast<uint32_t>(run.x));
            set(ctx, S6, static_cast<uint32_t>(run.y));
            set(ctx, A0, run.centre_text);
        }
        PSX_BRANCH(ctx, RUN_LAYOUTS[reg(ctx, S1)].centre_text == 0, 0x80051ED0, 0x80051E98);
    }
    PSX_RESUME(0x80051E98)
    PSX_BLOCK(ctx, 0x80051E98, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, TEXT_LENGTH, 0x80051EA0);
    }
    PSX_RESUME(0x80051EA0)
    PSX_BLOCK(ctx, 0x80051EA0, RUN_PLACE) {
        {
            const RunLayout& run = RUN_LAYOUTS[reg(ctx, S1)];
            set(ctx, AT, BOX_X_TABLE + (run.x_kind == RunX::ITEM_1 || run.x_kind == RunX::BOTTOM_THIRD ? 2 : 0));
            OPT_TRY(lh(ctx, rk::here(), T0, AT, 0, false));
            set(ctx, AT, BOX_Y_TABLE + (run.y_kind == RunY::ITEM_2 ? 4 : 0));
            OPT_TRY(lh(ctx, rk::here(), T1, AT, 0, false));
            steps(ctx, RUN_PLACE - 2);
            const int32_t n = sreg(ctx, V0);
            int32_t centre = 0;
            switch (run.x_kind) {
            case RunX::BOTTOM_FIRST: centre = (112 - 8 * (n + 6)) / 2 - 1; break;
            case RunX::BOTTOM_SECOND: centre = (112 - 8 * (n + 6)) / 2 - 1 + 52; break;
            case RunX::BOTTOM_THIRD: centre = (112 - 8 * n) / 2; break;
            default: centre = (104 - 8 * n) / 2; break;
            }
            set(ctx, S5, reg(ctx, T0) + static_cast<uint32_t>(centre));
            if (run.y_kind != RunY::ABSOLUTE)
                set(ctx, S6, reg(ctx, T1) + static_cast<uint32_t>(run.y));
        }
        PSX_BRANCH(ctx, RUN_LAYOUTS[reg(ctx, S1)].marker == 0, 0x80051ED0, 0x80051EC8);
    }
    PSX_RESUME(0x80051EC8)
    PSX_BLOCK(ctx, 0x80051EC8, 2) {
        steps(ctx, 1);
        set(ctx, V0, MARKER_BASE_Y + 2 * (RUN_LAYOUTS[reg(ctx, S1)].marker - 1));
        OPT_TRY(sh(ctx, rk::here(), S6, V0, 0));
        PSX_GOTO(ctx, 0x80051ED0);
    }
    PSX_RESUME(0x80051ED0)
    PSX_BLOCK(ctx, 0x80051ED0, 1) {
        steps(ctx, 1);
        set(ctx, S4, 0);
        PSX_GOTO(ctx, 0x80051ED4);
    }
    PSX_RESUME(0x80051ED4)
    PSX_BLOCK(ctx, 0x80051ED4, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S4) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80051F88, 0x80051EE0);
    }
    PSX_RESUME(0x80051EE0)
    PSX_BLOCK(ctx, 0x80051EE0, 4) {
        steps(ctx, 2);
        set(ctx, V0, run_link(reg(ctx, S1)).pair + 4 * reg(ctx, S4));
        OPT_TRY(sw(ctx, rk::here(), S0, V0, 0));
        steps(ctx, 1);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80051EF0);
    }
    PSX_RESUME(0x80051EF0)
    PSX_BLOCK(ctx, 0x80051EF0, 5) {
        steps(ctx, 2);
        set(ctx, V0, run_link(reg(ctx, S1)).text + reg(ctx, S2));
        lb(ctx, S7, V0, 0, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x80051F78, 0x80051F04);
    }
    PSX_RESUME(0x80051F04)
    PSX_BLOCK(ctx, 0x80051F04, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S0) + run_link(reg(ctx, S1)).stride * reg(ctx, S2));
        PSX_CALL(ctx, reg(ctx, S1) < 2 ? INIT_SPRITE : INIT_SPRITE_8, 0x80051F14);
    }
    PSX_RESUME(0x80051F14)
    PSX_BLOCK(ctx, 0x80051F14, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S7));
        set(ctx, A1, reg(ctx, SP) + 20);
        set(ctx, A2, reg(ctx, SP) + 21);
        PSX_CALL(ctx, reg(ctx, S1) < 2 ? LARGE_GLYPH : SMALL_GLYPH, 0x80051F24);
    }
    PSX_RESUME(0x80051F24)
    PSX_BLOCK(ctx, 0x80051F24, 16) {
        steps(ctx, 5);
        set(ctx, T0, reg(ctx, S0) + run_link(reg(ctx, S1)).stride * reg(ctx, S2));
        set(ctx, V0, 127);
        set(ctx, T1, reg(ctx, S5) + 8 * reg(ctx, S2));
        sb(ctx, rk::here(), V0, T0, 4);
        sb(ctx, rk::here(), V0, T0, 5);
        sb(ctx, rk::here(), V0, T0, 6);
        OPT_TRY(sh(ctx, rk::here(), T1, T0, 8));
        OPT_TRY(sh(ctx, rk::here(), S6, T0, 0xA));
        lb(ctx, V0, SP, 20, false);
        lb(ctx, V1, SP, 21, false);
        sb(ctx, rk::here(), V0, T0, 0xC);
        sb(ctx, rk::here(), V1, T0, 0xD);
        OPT_TRY(sh(ctx, rk::here(), S3, T0, 0xE));
        steps(ctx, 1);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_BRANCH(ctx, reg(ctx, S1) >= 2, 0x80051EF0, 0x80051F64);
    }
    PSX_RESUME(0x80051F64)
    PSX_BLOCK(ctx, 0x80051F64, 5) {
        steps(ctx, 1);
        set(ctx, V0, 8);
        OPT_TRY(sh(ctx, rk::here(), V0, T0, 0x10));
        steps(ctx, 1);
        set(ctx, V0, 16);
        OPT_TRY(sh(ctx, rk::here(), V0, T0, 0x12));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80051EF0);
    }
    PSX_RESUME(0x80051F78)
    PSX_BLOCK(ctx, 0x80051F78, 4) {
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, S0) + RUN_LAYOUTS[reg(ctx, S1)].share * reg(ctx, S2));
        set(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x80051ED4);
    }
    PSX_RESUME(0x80051F88)
    PSX_BLOCK(ctx, 0x80051F88, 2) {
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0x80051E78);
    }
    PSX_RESUME(0x80051F90)
    PSX_BLOCK(ctx, 0x80051F90, 1) {
        steps(ctx, 1);
        set(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80051F94);
    }
    PSX_RESUME(0x80051F94)
    PSX_BLOCK(ctx, 0x80051F94, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S1) < 8 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80052008, 0x80051FA0);
    }
    PSX_RESUME(0x80051FA0)
    PSX_BLOCK(ctx, 0x80051FA0, 6) {
        steps(ctx, 3);
        set(ctx, V0, MARKER_PAIRS + 8 * (reg(ctx, S1) / 2) + 4 * (reg(ctx, S1) % 2));
        OPT_TRY(sw(ctx, rk::here(), S0, V0, 0));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_TILE, 0x80051FB8);
    }
    PSX_RESUME(0x80051FB8)
    PSX_BLOCK(ctx, 0x80051FB8, MARKER_BUILD) {
        {
            const uint32_t k = reg(ctx, S1) / 2;  // option k + 1
            set(ctx, V0, BOX_X_TABLE + 2 * (k & 1));
            OPT_TRY(lh(ctx, rk::here(), T0, V0, 0, false));
            set(ctx, V0, MARKER_BASE_Y + 2 * k);
            OPT_TRY(lh(ctx, rk::here(), T1, V0, 0, false));
            set(ctx, V0, OPTION_1 + k);
            lb(ctx, T2, V0, 0, true);
            steps(ctx, MARKER_BUILD - 13);
            set(ctx, T0, reg(ctx, T0) + 26);
            set(ctx, T1, reg(ctx, T1) + 12 * reg(ctx, T2));
            set(ctx, V0, 0);
            set(ctx, V1, 255);
        }
        sb(ctx, rk::here(), V0, S0, 4);
        sb(ctx, rk::here(), V1, S0, 5);
        sb(ctx, rk::here(), V0, S0, 6);
        OPT_TRY(sh(ctx, rk::here(), T0, S0, 8));
        OPT_TRY(sh(ctx, rk::here(), T1, S0, 0xA));
        set(ctx, V0, 52);
        OPT_TRY(sh(ctx, rk::here(), V0, S0, 0xC));
        set(ctx, V0, 8);
        OPT_TRY(sh(ctx, rk::here(), V0, S0, 0xE));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) + 64);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0x80051F94);
    }
    PSX_RESUME(0x80052008)
    PSX_BLOCK(ctx, 0x80052008, 1) {
        steps(ctx, 1);
        set(ctx, S4, 0);
        PSX_GOTO(ctx, 0x8005200C);
    }
    PSX_RESUME(0x8005200C)
    PSX_BLOCK(ctx, 0x8005200C, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, S4) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800520A0, 0x80052018);
    }
    PSX_RESUME(0x80052018)
    PSX_BLOCK(ctx, 0x80052018, 5) {
        steps(ctx, 2);
        set(ctx, V0, BOX_PAIR + 4 * reg(ctx, S4));
        OPT_TRY(sw(ctx, rk::here(), S0, V0, 0));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INIT_GOURAUD_QUAD, 0x8005202C);
    }
    PSX_RESUME(0x8005202C)
    PSX_BLOCK(ctx, 0x8005202C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80052038);
    }
    PSX_RESUME(0x80052038)
    PSX_BLOCK(ctx, 0x80052038, BOX_BUILD) {
        set(ctx, AT, hi_part(BOX_X_TABLE));
        OPT_TRY(lh(ctx, rk::here(), T0, AT, lo_part(BOX_X_TABLE), false));
        OPT_TRY(lh(ctx, rk::here(), T1, AT, lo_part(BOX_Y_TABLE), false));
        steps(ctx, BOX_BUILD - 22);
        set(ctx, T2, reg(ctx, T0) + 112);
        set(ctx, T3, reg(ctx, T1) + 60);
        set(ctx, V0, 255);
        OPT_TRY(sh(ctx, rk::here(), T0, S0, 0x08));
        OPT_TRY(sh(ctx, rk::here(), T1, S0, 0x0A));
        OPT_TRY(sh(ctx, rk::here(), T2, S0, 0x10));
        OPT_TRY(sh(ctx, rk::here(), T1, S0, 0x12));
        OPT_TRY(sh(ctx, rk::here(), T0, S0, 0x18));
        OPT_TRY(sh(ctx, rk::here(), T3, S0, 0x1A));
        OPT_TRY(sh(ctx, rk::here(), T2, S0, 0x20));
        OPT_TRY(sh(ctx, rk::here(), T3, S0, 0x22));
        for (int16_t off : {4, 5, 0xC, 0xD, 0xE, 0x14, 0x15, 0x16, 0x1C, 0x1D})
            sb(ctx, rk::here(), ZERO, S0, off);
        sb(ctx, rk::here(), V0, S0, 6);
        sb(ctx, rk::here(), V0, S0, 0x1E);
        set(ctx, S0, reg(ctx, S0) + 144);
        set(ctx, S4, reg(ctx, S4) + 1);
        PSX_GOTO(ctx, 0x8005200C);
    }
    PSX_RESUME(0x800520A0)
    PSX_BLOCK(ctx, 0x800520A0, 11) {
        OPT_TRY(load_regs(ctx, rk::here(), 24, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_options
