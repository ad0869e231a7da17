// The power meters on screen: the build of both sides' frame images, bar tiles and draw modes in
// both buffers, and the frame draw that sizes, colours and links the current buffer's copies
// into ordering-table entry 22 (a full meter's bar blinks and cycles its green).
#include "gauges.h"

namespace game_gauges {

using namespace rk;

namespace {

constexpr int16_t R = 4, G = 5, B = 6, X = 8, Y = 0xA, U = 0xC, V = 0xD, TILE_W = 0xC, TILE_H = 0xE, CLUT = 0xE,
                  RECT_W = 0x10, RECT_H = 0x12;
constexpr int16_t METER = 0x20;
constexpr uint32_t KEY_METER_FRAME = 0x7B;
constexpr uint32_t OT_ENTRY = 22;
// The build's draw-mode calls take a fifth argument at sp+0x10: its saved registers lie above it.
constexpr uint32_t BUILD_FRAME = 0x38, DRAW_FRAME = 0x28;
constexpr int16_t BUILD_SAVES = 0x18, DRAW_SAVES = 0x10;
constexpr uint32_t SIDE0_BAR_RIGHT = 98, SIDE1_BAR_X = 224;

uint32_t tile_of(uint32_t s, uint32_t b) { return METER_TILES + 0x20 * s + 0x10 * b; }
uint32_t frame_of(uint32_t s, uint32_t b) { return METER_FRAMES + 0x28 * s + 0x14 * b; }

// lw v0, buffer index; a1 := packet of buffer b; move a0, s1 (the jal follows)
bool link_args(CPUState* ctx, uint32_t packet_of_b0, uint32_t stride)
{
    if (!lw_gp(ctx, V0, BUFFER_INDEX))
        return false;
    li(ctx, A1, packet_of_b0 + stride * reg(ctx, V0));
    li(ctx, A0, reg(ctx, S1));
    return true;
}

// Not full: r 0, g 0, b 255 into the tile at t.
void steady_colour(CPUState* ctx, uint32_t t)
{
    sb_at(ctx, ZERO, t, R);
    sb_at(ctx, ZERO, t, G);
    li(ctx, V0, 255);
    sb_at(ctx, V0, t, B);
}

// Full, first part: v1 := 255 on an even frame counter (an odd one takes the 0 block).
bool blink_red(CPUState* ctx)
{
    if (!lw_gp(ctx, T0, FRAME_COUNTER))
        return false;
    li(ctx, T1, reg(ctx, T0) & 1);
    li(ctx, V1, 255);
    return true;
}

// Full, last part: g := counter rem 128 (signed), b := 255.
void cycle_green(CPUState* ctx, uint32_t t)
{
    li(ctx, T2, 128);
    div(ctx, T0, T2);
    mfhi(ctx, T1);
    sb_at(ctx, T1, t, G);
    li(ctx, V0, 255);
    sb_at(ctx, V0, t, B);
}

} // namespace

// s0 side, s1 buffer, s2 the sprite, s3 the tile, s4 the CLUT, s5 the page word.
// Frame 0x38: the fifth argument at sp+0x10, s0-s5 and ra at sp+0x18..0x30.
//@psx routine game_gauges::build_power_meters 0x80044BCC:0x1C4
//@psx game 0x80044BCC game_gauges::build_power_meters
//@psx game-resume 0x80044C0C game_gauges::build_power_meters
//@psx game-resume 0x80044C1C game_gauges::build_power_meters
//@psx game-resume 0x80044C30 game_gauges::build_power_meters
//@psx game-resume 0x80044C48 game_gauges::build_power_meters
//@psx game-resume 0x80044C64 game_gauges::build_power_meters
//@psx game-resume 0x80044C6C game_gauges::build_power_meters
//@psx game-resume 0x80044CB8 game_gauges::build_power_meters
//@psx game-resume 0x80044CF0 game_gauges::build_power_meters
//@psx game-resume 0x80044D14 game_gauges::build_power_meters
//@psx game-resume 0x80044D30 game_gauges::build_power_meters
//@psx game-resume 0x80044D48 game_gauges::build_power_meters
//@psx game-resume 0x80044D5C game_gauges::build_power_meters
void build_power_meters(CPUState* ctx)
{
    PSX_ROUTINE(ctx, METER_BUILD)
    // page (0, 0, 739, 41)
    PSX_BLOCK(ctx, 0x80044BCC, 16) {
        open_frame(ctx, BUILD_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        li(ctx, A2, 739);
        li(ctx, A3, 41);
        fill(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80044C0C);
    }
    // move s5, v0; li a0, 0x7B; jal keyed value; li a1, 2
    PSX_RESUME(0x80044C0C)
    PSX_BLOCK(ctx, 0x80044C0C, 4) {
        li(ctx, S5, reg(ctx, V0));
        li(ctx, A0, KEY_METER_FRAME);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, KEYED_VALUE, 0x80044C1C);
    }
    PSX_RESUME(0x80044C1C)
    PSX_BLOCK(ctx, 0x80044C1C, 5) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, S0, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80044C30);
    }
    // side loop: draw-mode packet s
    PSX_RESUME(0x80044C30)
    PSX_BLOCK(ctx, 0x80044C30, 6) {
        li(ctx, A0, METER_MODES + 0xC * reg(ctx, S0));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, S5));
        GAUGE_TRY(sw_at(ctx, ZERO, SP, 0x10));
        fill(ctx);
        PSX_CALL(ctx, SET_DRAW_MODE, 0x80044C48);
    }
    PSX_RESUME(0x80044C48)
    PSX_BLOCK(ctx, 0x80044C48, 7) {
        li(ctx, S1, 0);
        li(ctx, S2, frame_of(reg(ctx, S0), 0));
        li(ctx, S3, tile_of(reg(ctx, S0), 0));
        fill(ctx);
        PSX_GOTO(ctx, 0x80044C64);
    }
    // buffer loop: jal init; move a0, s2
    PSX_RESUME(0x80044C64)
    PSX_BLOCK(ctx, 0x80044C64, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_SPRITE, 0x80044C6C);
    }
    PSX_RESUME(0x80044C6C)
    PSX_BLOCK(ctx, 0x80044C6C, 19) {
        li(ctx, V0, 128);
        sb_at(ctx, V0, S2, R);
        sb_at(ctx, V0, S2, G);
        sb_at(ctx, V0, S2, B);
        li(ctx, V0, 0x8C);
        sb_at(ctx, V0, S2, U);
        li(ctx, V0, 0x29);
        sb_at(ctx, V0, S2, V);
        li(ctx, V0, 84);
        GAUGE_TRY(sh_at(ctx, V0, S2, RECT_W));
        li(ctx, V0, 16);
        GAUGE_TRY(sh_at(ctx, V0, S2, RECT_H));
        GAUGE_TRY(sh_at(ctx, S4, S2, CLUT));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        fill(ctx);
        PSX_CALL(ctx, MAKE_TILE, 0x80044CB8);
    }
    PSX_RESUME(0x80044CB8)
    PSX_BLOCK(ctx, 0x80044CB8, 14) {
        sb_at(ctx, ZERO, S3, R);
        li(ctx, V0, 64);
        sb_at(ctx, V0, S3, G);
        li(ctx, V0, 255);
        sb_at(ctx, V0, S3, B);
        GAUGE_TRY(sh_at(ctx, ZERO, S3, TILE_W));
        li(ctx, V0, 4);
        GAUGE_TRY(sh_at(ctx, V0, S3, TILE_H));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80044D14, 0x80044CF0);
    }
    PSX_RESUME(0x80044CF0)
    PSX_BLOCK(ctx, 0x80044CF0, 9) {
        li(ctx, V0, SIDE0_BAR_RIGHT);
        GAUGE_TRY(sh_at(ctx, V0, S3, X));
        li(ctx, V0, 220);
        GAUGE_TRY(sh_at(ctx, V0, S3, Y));
        li(ctx, V0, 24);
        GAUGE_TRY(sh_at(ctx, V0, S2, X));
        li(ctx, V0, 214);
        GAUGE_TRY(sh_at(ctx, V0, S2, Y));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80044D30);
    }
    PSX_RESUME(0x80044D14)
    PSX_BLOCK(ctx, 0x80044D14, 7) {
        li(ctx, V0, SIDE1_BAR_X);
        GAUGE_TRY(sh_at(ctx, V0, S3, X));
        li(ctx, V0, 220);
        GAUGE_TRY(sh_at(ctx, V0, S3, Y));
        li(ctx, V0, 214);
        GAUGE_TRY(sh_at(ctx, V0, S2, X));
        GAUGE_TRY(sh_at(ctx, V0, S2, Y));
        PSX_GOTO(ctx, 0x80044D30);
    }
    // the next buffer
    PSX_RESUME(0x80044D30)
    PSX_BLOCK(ctx, 0x80044D30, 6) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S2, reg(ctx, S2) + 0x14);
        li(ctx, S3, reg(ctx, S3) + 0x10);
        li(ctx, V0, reg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80044C64, 0x80044D48);
    }
    // the next side
    PSX_RESUME(0x80044D48)
    PSX_BLOCK(ctx, 0x80044D48, 5) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, reg(ctx, S0) < 2 ? 1 : 0);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80044C30, 0x80044D5C);
    }
    PSX_RESUME(0x80044D5C)
    PSX_BLOCK(ctx, 0x80044D5C, 13) {
        GAUGE_TRY(load_regs(ctx, here(), BUILD_SAVES, {S0, S1, S2, S3, S4, S5, RA}));
        close_frame(ctx, BUILD_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// s0 buffer, s1 entry 22, s2 side 0's tile, s3 side 1's tile.
//@psx routine game_gauges::draw_power_meters 0x80044D90:0x44C
//@psx game 0x80044D90 game_gauges::draw_power_meters
//@psx game-resume 0x80044DDC game_gauges::draw_power_meters
//@psx game-resume 0x80044DEC game_gauges::draw_power_meters
//@psx game-resume 0x80044E14 game_gauges::draw_power_meters
//@psx game-resume 0x80044E3C game_gauges::draw_power_meters
//@psx game-resume 0x80044E7C game_gauges::draw_power_meters
//@psx game-resume 0x80044E84 game_gauges::draw_power_meters
//@psx game-resume 0x80044E8C game_gauges::draw_power_meters
//@psx game-resume 0x80044EAC game_gauges::draw_power_meters
//@psx game-resume 0x80044EB0 game_gauges::draw_power_meters
//@psx game-resume 0x80044ED4 game_gauges::draw_power_meters
//@psx game-resume 0x80044ED8 game_gauges::draw_power_meters
//@psx game-resume 0x80044F00 game_gauges::draw_power_meters
//@psx game-resume 0x80044F48 game_gauges::draw_power_meters
//@psx game-resume 0x80044F6C game_gauges::draw_power_meters
//@psx game-resume 0x80044F90 game_gauges::draw_power_meters
//@psx game-resume 0x80044FB8 game_gauges::draw_power_meters
//@psx game-resume 0x80045008 game_gauges::draw_power_meters
//@psx game-resume 0x80045024 game_gauges::draw_power_meters
//@psx game-resume 0x8004502C game_gauges::draw_power_meters
//@psx game-resume 0x80045034 game_gauges::draw_power_meters
//@psx game-resume 0x80045058 game_gauges::draw_power_meters
//@psx game-resume 0x8004505C game_gauges::draw_power_meters
//@psx game-resume 0x80045080 game_gauges::draw_power_meters
//@psx game-resume 0x80045084 game_gauges::draw_power_meters
//@psx game-resume 0x80045098 game_gauges::draw_power_meters
//@psx game-resume 0x800450C8 game_gauges::draw_power_meters
//@psx game-resume 0x800450EC game_gauges::draw_power_meters
//@psx game-resume 0x800450F4 game_gauges::draw_power_meters
//@psx game-resume 0x8004511C game_gauges::draw_power_meters
//@psx game-resume 0x80045120 game_gauges::draw_power_meters
//@psx game-resume 0x80045144 game_gauges::draw_power_meters
//@psx game-resume 0x80045148 game_gauges::draw_power_meters
//@psx game-resume 0x80045170 game_gauges::draw_power_meters
//@psx game-resume 0x800451BC game_gauges::draw_power_meters
void draw_power_meters(CPUState* ctx)
{
    PSX_ROUTINE(ctx, METER_DRAW)
    PSX_BLOCK(ctx, 0x80044D90, 19) {
        open_frame(ctx, DRAW_FRAME);
        GAUGE_TRY(save_regs(ctx, here(), DRAW_SAVES, {S0, S1, S2, S3, RA}));
        GAUGE_TRY(lw_gp(ctx, S0, BUFFER_INDEX));
        li(ctx, V0, DISPLAY_BUFFER_SIZE * reg(ctx, S0));
        li(ctx, S1, ORDERING_TABLES + 4 * OT_ENTRY);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        li(ctx, S2, tile_of(0, reg(ctx, S0)));
        li(ctx, S3, tile_of(1, reg(ctx, S0)));
        fill(ctx);
        PSX_CALL(ctx, GAME_STATE, 0x80044DDC);
    }
    PSX_RESUME(0x80044DDC)
    PSX_BLOCK(ctx, 0x80044DDC, 4) {
        lb_at(ctx, V1, V0, 4, false);
        li(ctx, V0, 3);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80044F48, 0x80044DEC);
    }
    // game mode 3: side 0's frame, the draw mode, side 0's bar
    PSX_RESUME(0x80044DEC)
    PSX_BLOCK(ctx, 0x80044DEC, 10) {
        GAUGE_TRY(link_args(ctx, frame_of(0, 0), 0x14));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80044E14);
    }
    PSX_RESUME(0x80044E14)
    PSX_BLOCK(ctx, 0x80044E14, 10) {
        GAUGE_TRY(link_args(ctx, METER_MODES, 0xC));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80044E3C);
    }
    PSX_RESUME(0x80044E3C)
    PSX_BLOCK(ctx, 0x80044E3C, 16) {
        GAUGE_TRY(lh_gp(ctx, V1, SIDE_RECORDS + METER, false));
        li(ctx, V0, SIDE0_BAR_RIGHT);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        GAUGE_TRY(sh_at(ctx, V0, S2, X));
        GAUGE_TRY(sh_at(ctx, V1, S2, TILE_W));
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S2));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80044E7C);
    }
    PSX_RESUME(0x80044E7C)
    PSX_BLOCK(ctx, 0x80044E7C, 2) {
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORDS);
        PSX_CALL_NATIVE(ctx, METER_FULL, 0x80044E84, meter_full);
    }
    PSX_RESUME(0x80044E84)
    PSX_BLOCK(ctx, 0x80044E84, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80044EB0, 0x80044E8C);
    }
    PSX_RESUME(0x80044E8C)
    PSX_BLOCK(ctx, 0x80044E8C, 8) {
        steady_colour(ctx, S2);
        fill(ctx);
        PSX_GOTO(ctx, 0x80044EAC);
    }
    PSX_RESUME(0x80044EAC)
    PSX_BLOCK(ctx, 0x80044EAC, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800451BC);
    }
    PSX_RESUME(0x80044EB0)
    PSX_BLOCK(ctx, 0x80044EB0, 9) {
        GAUGE_TRY(blink_red(ctx));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80044ED8, 0x80044ED4);
    }
    PSX_RESUME(0x80044ED4)
    PSX_BLOCK(ctx, 0x80044ED4, 1) {
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80044ED8);
    }
    PSX_RESUME(0x80044ED8)
    PSX_BLOCK(ctx, 0x80044ED8, 10) {
        sb_at(ctx, V1, S2, R);
        GAUGE_TRY(lw_gp(ctx, T0, FRAME_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x80044F00);
    }
    PSX_RESUME(0x80044F00)
    PSX_BLOCK(ctx, 0x80044F00, 18) {
        cycle_green(ctx, S2);
        fill(ctx);
        PSX_GOTO(ctx, 0x800451BC);
    }
    // both sides: frames, the draw mode
    PSX_RESUME(0x80044F48)
    PSX_BLOCK(ctx, 0x80044F48, 9) {
        GAUGE_TRY(link_args(ctx, frame_of(0, 0), 0x14));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80044F6C);
    }
    PSX_RESUME(0x80044F6C)
    PSX_BLOCK(ctx, 0x80044F6C, 9) {
        GAUGE_TRY(link_args(ctx, frame_of(1, 0), 0x14));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80044F90);
    }
    PSX_RESUME(0x80044F90)
    PSX_BLOCK(ctx, 0x80044F90, 10) {
        GAUGE_TRY(link_args(ctx, METER_MODES, 0xC));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80044FB8);
    }
    // bars: x 98 - meter 0 and 224, widths the meters; side 0's linked
    PSX_RESUME(0x80044FB8)
    PSX_BLOCK(ctx, 0x80044FB8, 20) {
        GAUGE_TRY(lh_gp(ctx, V1, SIDE_RECORDS + METER, false));
        li(ctx, V0, SIDE0_BAR_RIGHT);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        GAUGE_TRY(sh_at(ctx, V0, S2, X));
        li(ctx, V0, SIDE1_BAR_X);
        GAUGE_TRY(sh_at(ctx, V0, S3, X));
        GAUGE_TRY(sh_at(ctx, V1, S2, TILE_W));
        GAUGE_TRY(lh_gp(ctx, V1, SIDE_RECORD_1 + METER, false));
        steps(ctx, 1);
        GAUGE_TRY(sh_at(ctx, V1, S3, TILE_W));
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S2));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80045008);
    }
    PSX_RESUME(0x80045008)
    PSX_BLOCK(ctx, 0x80045008, 7) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, reg(ctx, S3));
        fill(ctx);
        PSX_CALL(ctx, LINK_PACKET, 0x80045024);
    }
    PSX_RESUME(0x80045024)
    PSX_BLOCK(ctx, 0x80045024, 2) {
        steps(ctx, 1);
        li(ctx, A0, SIDE_RECORDS);
        PSX_CALL_NATIVE(ctx, METER_FULL, 0x8004502C, meter_full);
    }
    PSX_RESUME(0x8004502C)
    PSX_BLOCK(ctx, 0x8004502C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004505C, 0x80045034);
    }
    PSX_RESUME(0x80045034)
    PSX_BLOCK(ctx, 0x80045034, 9) {
        steady_colour(ctx, S2);
        fill(ctx);
        PSX_GOTO(ctx, 0x80045058);
    }
    PSX_RESUME(0x80045058)
    PSX_BLOCK(ctx, 0x80045058, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800450C8);
    }
    PSX_RESUME(0x8004505C)
    PSX_BLOCK(ctx, 0x8004505C, 9) {
        GAUGE_TRY(blink_red(ctx));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80045084, 0x80045080);
    }
    PSX_RESUME(0x80045080)
    PSX_BLOCK(ctx, 0x80045080, 1) {
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80045084);
    }
    PSX_RESUME(0x80045084)
    PSX_BLOCK(ctx, 0x80045084, 5) {
        sb_at(ctx, V1, S2, R);
        GAUGE_TRY(lw_gp(ctx, T0, FRAME_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x80045098);
    }
    PSX_RESUME(0x80045098)
    PSX_BLOCK(ctx, 0x80045098, 12) {
        cycle_green(ctx, S2);
        fill(ctx);
        PSX_GOTO(ctx, 0x800450C8);
    }
    // side 1's full test
    PSX_RESUME(0x800450C8)
    PSX_BLOCK(ctx, 0x800450C8, 9) {
        li(ctx, A0, SIDE_RECORD_1);
        fill(ctx);
        PSX_CALL_NATIVE(ctx, METER_FULL, 0x800450EC, meter_full);
    }
    PSX_RESUME(0x800450EC)
    PSX_BLOCK(ctx, 0x800450EC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80045120, 0x800450F4);
    }
    PSX_RESUME(0x800450F4)
    PSX_BLOCK(ctx, 0x800450F4, 10) {
        steady_colour(ctx, S3);
        fill(ctx);
        PSX_GOTO(ctx, 0x8004511C);
    }
    PSX_RESUME(0x8004511C)
    PSX_BLOCK(ctx, 0x8004511C, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800451BC);
    }
    PSX_RESUME(0x80045120)
    PSX_BLOCK(ctx, 0x80045120, 9) {
        GAUGE_TRY(blink_red(ctx));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80045148, 0x80045144);
    }
    PSX_RESUME(0x80045144)
    PSX_BLOCK(ctx, 0x80045144, 1) {
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80045148);
    }
    PSX_RESUME(0x80045148)
    PSX_BLOCK(ctx, 0x80045148, 10) {
        sb_at(ctx, V1, S3, R);
        GAUGE_TRY(lw_gp(ctx, T0, FRAME_COUNTER));
        fill(ctx);
        PSX_GOTO(ctx, 0x80045170);
    }
    PSX_RESUME(0x80045170)
    PSX_BLOCK(ctx, 0x80045170, 19) {
        cycle_green(ctx, S3);
        fill(ctx);
        PSX_GOTO(ctx, 0x800451BC);
    }
    PSX_RESUME(0x800451BC)
    PSX_BLOCK(ctx, 0x800451BC, 8) {
        GAUGE_TRY(load_regs(ctx, here(), DRAW_SAVES, {S0, S1, S2, S3, RA}));
        close_frame(ctx, DRAW_FRAME);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_gauges
