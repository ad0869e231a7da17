// The per-frame view update: zoom with the sides' distance (the live objects' scales follow),
// the horizontal step toward the sides' midpoint unless a side would leave the screen, the
// layers from the view's offset, the vertical follow at half the distance with whole-pixel
// layer moves, then the play area and the hand-over to the next frame.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 56;  // s0-s7 at 16..44, ra at 48
constexpr int32_t FAR_X = 0xC800, FAR_Y = 0x8200;
constexpr uint32_t ZOOM_FLOOR = 208, ZOOM_CEILING = 256, ZOOM_STEP = 3, ZOOM_STEP_FAST = 6;
constexpr int32_t VIEW_STEP = 0x400, VIEW_X_MAX = 0x14000, SCREEN_WIDTH = 0x14000, LAYER_REFERENCE = 0xA000;
constexpr uint32_t VERTICAL_REFERENCE = static_cast<uint32_t>(-0x3000);
constexpr int16_t GP_FAST_ZOOM = 0x404;   // 0x8007BDB0, signed half
constexpr int16_t GP_LAYER_COUNT = 0x3D4; // 0x8007BD80
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr int16_t LAYER_BASE_X = 0x00, LAYER_BASE_Y = 0x04, LAYER_FACTOR_X = 0x08, LAYER_FACTOR_Y = 0x0C,
                  LAYER_X = 0x14, LAYER_Y = 0x18;
constexpr uint32_t SIDE_FLAG_SET = 0x80019778;  // a0 = SideRecord; v0 = bit 0x0002 of +0x30

constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

uint32_t sra(uint32_t v, uint32_t n) { return static_cast<uint32_t>(static_cast<int32_t>(v) >> n); }

// Midpoint and distance of two signed words (11 instructions, no branch): dst = the smaller
// plus half the distance (rounded down), dist = |a - b|.
void midpoint(CPUState* ctx, uint32_t a, uint32_t b, uint32_t dst, uint32_t dist)
{
    alu(ctx, dist, reg(ctx, a) - reg(ctx, b));
    alu(ctx, T5, sra(reg(ctx, dist), 31));
    alu(ctx, dist, reg(ctx, dist) ^ reg(ctx, T5));
    alu(ctx, dist, reg(ctx, dist) - reg(ctx, T5));
    alu(ctx, V0, sreg(ctx, a) < sreg(ctx, b) ? 1 : 0);
    alu(ctx, V0, 0u - reg(ctx, V0));
    alu(ctx, T6, reg(ctx, a) ^ reg(ctx, b));
    alu(ctx, T6, reg(ctx, T6) & reg(ctx, V0));
    alu(ctx, T6, reg(ctx, T6) ^ reg(ctx, b));
    alu(ctx, T7, sra(reg(ctx, dist), 1));
    alu(ctx, dst, reg(ctx, T6) + reg(ctx, T7));
}

// t2 = layer i's record (i in r): sll, lui, addu, lw, nop.
bool layer_record(CPUState* ctx, uint32_t r)
{
    alu(ctx, T2, reg(ctx, r) << 2);
    alu(ctx, T3, hi(LAYER_LIST));
    alu(ctx, T3, reg(ctx, T3) + reg(ctx, T2));
    if (!ldw(ctx, T3, T3, lo(LAYER_LIST)))
        return false;
    nops(ctx, 1);
    return true;
}

} // namespace

// s0 = view, s1 = far, s2 = d, s3 = mx, s4 = my, s5 = layer offset then v, s6 = walk index /
// whole pixels, s7 = signed zoom delta / step e / direction g.
//@psx routine game_objects::view_update 0x80025D78:0x714
//@psx game 0x80025D78 game_objects::view_update
//@psx game-resume 0x80025E9C game_objects::view_update
//@psx game-resume 0x80025ED8 game_objects::view_update
//@psx game-resume 0x800260A0 game_objects::view_update
//@psx game-resume 0x80026104 game_objects::view_update
//@psx game-resume 0x80026118 game_objects::view_update
//@psx game-resume 0x800261A8 game_objects::view_update
//@psx game-resume 0x8002624C game_objects::view_update
//@psx game-resume 0x80026260 game_objects::view_update
//@psx game-resume 0x80026278 game_objects::view_update
//@psx game-resume 0x800262BC game_objects::view_update
//@psx game-resume 0x80026308 game_objects::view_update
void view_update(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VIEW_UPDATE)
    // Sides, midpoint, far test, the zoom word.
    PSX_BLOCK(ctx, 0x80025D78, 47) {
        open_frame(ctx, FRAME);
        OBJ_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        load_address(ctx, S0, VIEW);
        alu(ctx, T3, POOL_HI);
        OBJ_TRY(ldw(ctx, A0, T3, lo(object_address(0) + OBJ_X)));
        OBJ_TRY(ldw(ctx, A1, T3, lo(object_address(1) + OBJ_X)));
        OBJ_TRY(ldw(ctx, A2, T3, lo(object_address(0) + OBJ_Y)));
        OBJ_TRY(ldw(ctx, A3, T3, lo(object_address(1) + OBJ_Y)));
        midpoint(ctx, A0, A1, S3, T4);
        midpoint(ctx, A2, A3, S4, T8);
        alu(ctx, T0, FAR_X);
        alu(ctx, V0, sreg(ctx, T0) < sreg(ctx, T4) ? 1 : 0);
        alu(ctx, T1, FAR_Y);
        alu(ctx, V1, sreg(ctx, T1) < sreg(ctx, T8) ? 1 : 0);
        alu(ctx, S1, reg(ctx, V0) | reg(ctx, V1));
        OBJ_TRY(ldw(ctx, V0, S0, VIEW_ZOOM));
        nops(ctx, 2);  // bnez s1; nop
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x80025E70, 0x80025E34);
    }
    // Not far: in by 3, or 6 while the half is set, up to 256.
    PSX_RESUME(0x80025E34)
    PSX_BLOCK(ctx, 0x80025E34, 4) {
        OBJ_TRY(ldh(ctx, V1, GP, GP_FAST_ZOOM));
        alu(ctx, S2, ZOOM_STEP);
        nops(ctx, 2);  // beqz v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80025E48, 0x80025E44);
    }
    PSX_RESUME(0x80025E44)
    PSX_BLOCK(ctx, 0x80025E44, 1) {
        alu(ctx, S2, ZOOM_STEP_FAST);
        PSX_GOTO(ctx, 0x80025E48);
    }
    PSX_RESUME(0x80025E48)
    PSX_BLOCK(ctx, 0x80025E48, 4) {
        alu(ctx, V1, reg(ctx, V0) + reg(ctx, S2));
        alu(ctx, V1, sreg(ctx, V1) < int32_t(ZOOM_CEILING) ? 1 : 0);
        nops(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80025E60, 0x80025E58);
    }
    PSX_RESUME(0x80025E58)
    PSX_BLOCK(ctx, 0x80025E58, 2) {
        alu(ctx, V1, ZOOM_CEILING);
        alu(ctx, S2, reg(ctx, V1) - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80025E60);
    }
    PSX_RESUME(0x80025E60)
    PSX_BLOCK(ctx, 0x80025E60, 4) {
        alu(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        OBJ_TRY(stw(ctx, V0, S0, VIEW_ZOOM));
        nops(ctx, 1);  // j
        alu(ctx, S7, reg(ctx, S2));
        PSX_GOTO(ctx, 0x80025E94);
    }
    // Far: out by 3 down to 208; below 208 straight to 208.
    PSX_RESUME(0x80025E70)
    PSX_BLOCK(ctx, 0x80025E70, 5) {
        alu(ctx, V1, reg(ctx, V0) - ZOOM_STEP);
        alu(ctx, V1, sreg(ctx, V1) < int32_t(ZOOM_FLOOR + 1) ? 1 : 0);
        alu(ctx, S2, ZOOM_STEP);
        nops(ctx, 2);  // beqz v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80025E88, 0x80025E84);
    }
    PSX_RESUME(0x80025E84)
    PSX_BLOCK(ctx, 0x80025E84, 1) {
        alu(ctx, S2, reg(ctx, V0) - ZOOM_FLOOR);
        PSX_GOTO(ctx, 0x80025E88);
    }
    PSX_RESUME(0x80025E88)
    PSX_BLOCK(ctx, 0x80025E88, 3) {
        alu(ctx, V0, reg(ctx, V0) - reg(ctx, S2));
        OBJ_TRY(stw(ctx, V0, S0, VIEW_ZOOM));
        alu(ctx, S7, 0u - reg(ctx, S2));
        PSX_GOTO(ctx, 0x80025E94);
    }
    // Every live object's scale moves with the zoom, newest first.
    PSX_RESUME(0x80025E94)
    PSX_BLOCK(ctx, 0x80025E94, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, LIVE_TAIL, 0x80025E9C, live_tail);
    }
    PSX_RESUME(0x80025E9C)
    PSX_BLOCK(ctx, 0x80025E9C, 3) {
        alu(ctx, V1, NO_OBJECT);
        nops(ctx, 1);  // beq v0, v1
        alu(ctx, S6, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80025EE0, 0x80025EA8);
    }
    PSX_RESUME(0x80025EA8)
    PSX_BLOCK(ctx, 0x80025EA8, 12) {
        alu(ctx, V1, reg(ctx, S6) << 8);
        alu(ctx, T0, reg(ctx, S6) << 2);
        alu(ctx, V1, reg(ctx, V1) - reg(ctx, T0));
        load_address(ctx, T0, OBJECTS);
        alu(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        OBJ_TRY(ldhu(ctx, T0, V1, OBJ_ZOOM));
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, S7));
        OBJ_TRY(sth(ctx, T0, V1, OBJ_ZOOM));
        alu(ctx, A0, reg(ctx, S6));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, LIVE_PREV, 0x80025ED8, live_prev);
    }
    PSX_RESUME(0x80025ED8)
    PSX_BLOCK(ctx, 0x80025ED8, 2) {
        nops(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80025E9C);
    }
    // Only side object 0's scale is range-tested; both sides get the limit.
    PSX_RESUME(0x80025EE0)
    PSX_BLOCK(ctx, 0x80025EE0, 4) {
        alu(ctx, V1, POOL_HI);
        OBJ_TRY(ldh(ctx, T0, V1, lo(object_address(0) + OBJ_ZOOM)));
        nops(ctx, 2);  // beqz s1; nop
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80025F04, 0x80025EF0);
    }
    PSX_RESUME(0x80025EF0)
    PSX_BLOCK(ctx, 0x80025EF0, 3) {
        alu(ctx, T1, sreg(ctx, T0) < int32_t(ZOOM_FLOOR) ? 1 : 0);
        nops(ctx, 1);  // bnez t1
        alu(ctx, T1, ZOOM_FLOOR);
        PSX_BRANCH(ctx, sreg(ctx, T0) < int32_t(ZOOM_FLOOR), 0x80025F10, 0x80025EFC);
    }
    PSX_RESUME(0x80025EFC)
    PSX_BLOCK(ctx, 0x80025EFC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025F18);
    }
    PSX_RESUME(0x80025F04)
    PSX_BLOCK(ctx, 0x80025F04, 3) {
        alu(ctx, T1, sreg(ctx, T0) < int32_t(ZOOM_CEILING + 1) ? 1 : 0);
        nops(ctx, 1);  // bnez t1
        const bool inside = reg(ctx, T1) != 0;
        alu(ctx, T1, ZOOM_CEILING);
        PSX_BRANCH(ctx, inside, 0x80025F18, 0x80025F10);
    }
    PSX_RESUME(0x80025F10)
    PSX_BLOCK(ctx, 0x80025F10, 2) {
        OBJ_TRY(sth(ctx, T1, V1, lo(object_address(0) + OBJ_ZOOM)));
        OBJ_TRY(sth(ctx, T1, V1, lo(object_address(1) + OBJ_ZOOM)));
        PSX_GOTO(ctx, 0x80025F18);
    }
    // Scroll target: view x + (mx - focus x), stored, then clamped to 0..0x14000 in place.
    PSX_RESUME(0x80025F18)
    PSX_BLOCK(ctx, 0x80025F18, 8) {
        OBJ_TRY(ldw(ctx, V0, S0, VIEW_X));
        alu(ctx, T2, hi(FOCUS_X));
        OBJ_TRY(ldw(ctx, T0, T2, lo(FOCUS_X)));
        alu(ctx, T1, reg(ctx, S3) - reg(ctx, T0));
        alu(ctx, T1, reg(ctx, V0) + reg(ctx, T1));
        OBJ_TRY(stw(ctx, T1, GP, GP_SCROLL_TARGET));
        nops(ctx, 2);  // bgez t1; nop
        PSX_BRANCH(ctx, sreg(ctx, T1) >= 0, 0x80025F40, 0x80025F38);
    }
    PSX_RESUME(0x80025F38)
    PSX_BLOCK(ctx, 0x80025F38, 2) {
        nops(ctx, 1);  // j
        OBJ_TRY(stw(ctx, ZERO, GP, GP_SCROLL_TARGET));
        PSX_GOTO(ctx, 0x80025F58);
    }
    PSX_RESUME(0x80025F40)
    PSX_BLOCK(ctx, 0x80025F40, 5) {
        load_address(ctx, T3, VIEW_X_MAX);
        alu(ctx, T4, sreg(ctx, T3) < sreg(ctx, T1) ? 1 : 0);
        nops(ctx, 2);  // beqz t4; nop
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x80025F58, 0x80025F54);
    }
    PSX_RESUME(0x80025F54)
    PSX_BLOCK(ctx, 0x80025F54, 1) {
        OBJ_TRY(stw(ctx, T3, GP, GP_SCROLL_TARGET));
        PSX_GOTO(ctx, 0x80025F58);
    }
    // e = +-0x400 toward the midpoint; o = vx - 0xA000; the sides' edges against the screen.
    PSX_RESUME(0x80025F58)
    PSX_BLOCK(ctx, 0x80025F58, 17) {
        alu(ctx, T4, sreg(ctx, T0) < sreg(ctx, S3) ? 1 : 0);
        alu(ctx, T5, sreg(ctx, S3) < sreg(ctx, T0) ? 1 : 0);
        alu(ctx, T6, reg(ctx, T4) - reg(ctx, T5));
        alu(ctx, S7, reg(ctx, T6) << 10);
        load_address(ctx, T7, static_cast<uint32_t>(-LAYER_REFERENCE));
        alu(ctx, S5, reg(ctx, V0) + reg(ctx, T7));
        alu(ctx, T8, hi(SIDE_RECORDS));
        ldbu(ctx, T1, T8, lo(SIDE_RECORDS + SIDE_HALF_WIDTH));
        ldbu(ctx, T2, T8, lo(SIDE_RECORDS + SIDE_RECORD_BYTES + SIDE_HALF_WIDTH));
        alu(ctx, T9, POOL_HI);
        OBJ_TRY(ldw(ctx, A0, T9, lo(object_address(0) + OBJ_X)));
        OBJ_TRY(ldw(ctx, A1, T9, lo(object_address(1) + OBJ_X)));
        alu(ctx, T1, reg(ctx, T1) << 8);
        alu(ctx, T2, reg(ctx, T2) << 8);
        nops(ctx, 2);  // bgez s7; nop
        PSX_BRANCH(ctx, sreg(ctx, S7) >= 0, 0x80025FC8, 0x80025F9C);
    }
    // Leftward: blocked when a side's right edge is at or past the screen's right edge.
    PSX_RESUME(0x80025F9C)
    PSX_BLOCK(ctx, 0x80025F9C, 11) {
        alu(ctx, T3, reg(ctx, A0) - reg(ctx, V0));
        alu(ctx, T3, reg(ctx, T3) + reg(ctx, T1));
        load_address(ctx, T5, SCREEN_WIDTH - 1);
        alu(ctx, T4, sreg(ctx, T5) < sreg(ctx, T3) ? 1 : 0);
        alu(ctx, T6, reg(ctx, A1) - reg(ctx, V0));
        alu(ctx, T6, reg(ctx, T6) + reg(ctx, T2));
        alu(ctx, T7, sreg(ctx, T5) < sreg(ctx, T6) ? 1 : 0);
        alu(ctx, T4, reg(ctx, T4) | reg(ctx, T7));
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80025FE4);
    }
    // Otherwise: blocked when a side's left edge is at or past the screen's left edge.
    PSX_RESUME(0x80025FC8)
    PSX_BLOCK(ctx, 0x80025FC8, 7) {
        alu(ctx, T3, reg(ctx, A0) - reg(ctx, V0));
        alu(ctx, T3, reg(ctx, T3) - reg(ctx, T1));
        alu(ctx, T4, sreg(ctx, T3) < 1 ? 1 : 0);
        alu(ctx, T6, reg(ctx, A1) - reg(ctx, V0));
        alu(ctx, T6, reg(ctx, T6) - reg(ctx, T2));
        alu(ctx, T7, sreg(ctx, T6) < 1 ? 1 : 0);
        alu(ctx, T4, reg(ctx, T4) | reg(ctx, T7));
        PSX_GOTO(ctx, 0x80025FE4);
    }
    PSX_RESUME(0x80025FE4)
    PSX_BLOCK(ctx, 0x80025FE4, 2) {
        nops(ctx, 2);  // beqz t4; nop
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x80025FF0, 0x80025FEC);
    }
    PSX_RESUME(0x80025FEC)
    PSX_BLOCK(ctx, 0x80025FEC, 1) {
        alu(ctx, S7, 0);
        PSX_GOTO(ctx, 0x80025FF0);
    }
    PSX_RESUME(0x80025FF0)
    PSX_BLOCK(ctx, 0x80025FF0, 5) {
        ldbu(ctx, T0, S0, VIEW_FOLLOW);
        nops(ctx, 1);
        alu(ctx, T0, reg(ctx, T0) & 1);
        nops(ctx, 2);  // bnez t0; nop
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80026008, 0x80026004);
    }
    PSX_RESUME(0x80026004)
    PSX_BLOCK(ctx, 0x80026004, 1) {
        alu(ctx, S7, 0);
        PSX_GOTO(ctx, 0x80026008);
    }
    PSX_RESUME(0x80026008)
    PSX_BLOCK(ctx, 0x80026008, 2) {
        nops(ctx, 2);  // blez s7; nop
        PSX_BRANCH(ctx, sreg(ctx, S7) <= 0, 0x8002605C, 0x80026010);
    }
    // Right: vx + 0x400, not past the target; at the right end view x and target 0x14000.
    PSX_RESUME(0x80026010)
    PSX_BLOCK(ctx, 0x80026010, 6) {
        alu(ctx, T0, reg(ctx, V0) + VIEW_STEP);
        OBJ_TRY(ldw(ctx, T1, GP, GP_SCROLL_TARGET));
        OBJ_TRY(stw(ctx, T0, S0, VIEW_X));
        alu(ctx, T2, sreg(ctx, T1) < sreg(ctx, T0) ? 1 : 0);
        nops(ctx, 2);  // beqz t2; nop
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8002602C, 0x80026028);
    }
    PSX_RESUME(0x80026028)
    PSX_BLOCK(ctx, 0x80026028, 1) {
        OBJ_TRY(stw(ctx, T1, S0, VIEW_X));
        PSX_GOTO(ctx, 0x8002602C);
    }
    PSX_RESUME(0x8002602C)
    PSX_BLOCK(ctx, 0x8002602C, 6) {
        OBJ_TRY(ldw(ctx, T0, S0, VIEW_X));
        load_address(ctx, T1, VIEW_X_MAX - 1);
        alu(ctx, T2, sreg(ctx, T1) < sreg(ctx, T0) ? 1 : 0);
        nops(ctx, 2);  // beqz t2; nop
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x80026080, 0x80026044);
    }
    PSX_RESUME(0x80026044)
    PSX_BLOCK(ctx, 0x80026044, 6) {
        load_address(ctx, T0, VIEW_X_MAX);
        OBJ_TRY(stw(ctx, T0, S0, VIEW_X));
        OBJ_TRY(stw(ctx, T0, GP, GP_SCROLL_TARGET));
        nops(ctx, 1);  // j
        alu(ctx, S5, LAYER_REFERENCE);
        PSX_GOTO(ctx, 0x80026080);
    }
    PSX_RESUME(0x8002605C)
    PSX_BLOCK(ctx, 0x8002605C, 2) {
        nops(ctx, 2);  // bgez s7; nop
        PSX_BRANCH(ctx, sreg(ctx, S7) >= 0, 0x80026080, 0x80026064);
    }
    // Left: vx - 0x400, not past the target.
    PSX_RESUME(0x80026064)
    PSX_BLOCK(ctx, 0x80026064, 6) {
        alu(ctx, T0, reg(ctx, V0) - VIEW_STEP);
        OBJ_TRY(ldw(ctx, T1, GP, GP_SCROLL_TARGET));
        OBJ_TRY(stw(ctx, T0, S0, VIEW_X));
        alu(ctx, T2, sreg(ctx, T0) < sreg(ctx, T1) ? 1 : 0);
        nops(ctx, 2);  // beqz t2; nop
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x80026080, 0x8002607C);
    }
    PSX_RESUME(0x8002607C)
    PSX_BLOCK(ctx, 0x8002607C, 1) {
        OBJ_TRY(stw(ctx, T1, S0, VIEW_X));
        PSX_GOTO(ctx, 0x80026080);
    }
    // Edges from the view x; the zoom centre x in whole pixels.
    PSX_RESUME(0x80026080)
    PSX_BLOCK(ctx, 0x80026080, 8) {
        OBJ_TRY(ldw(ctx, A0, S0, VIEW_X));
        load_address(ctx, T0, SCREEN_WIDTH);
        OBJ_TRY(stw(ctx, A0, S0, VIEW_CENTRE_OFFSET));
        OBJ_TRY(stw(ctx, A0, S0, VIEW_LEFT_EDGE));
        alu(ctx, T1, reg(ctx, A0) + reg(ctx, T0));
        nops(ctx, 1);  // jal
        OBJ_TRY(stw(ctx, T1, S0, VIEW_RIGHT_EDGE));
        PSX_CALL_NATIVE(ctx, TO_WHOLE_8, 0x800260A0, to_whole_8);
    }
    // Range guard.
    PSX_RESUME(0x800260A0)
    PSX_BLOCK(ctx, 0x800260A0, 5) {
        OBJ_TRY(stw(ctx, V0, S0, VIEW_CENTRE_X));
        OBJ_TRY(ldw(ctx, T0, S0, VIEW_X));
        nops(ctx, 3);  // nop; bgez t0; nop
        PSX_BRANCH(ctx, sreg(ctx, T0) >= 0, 0x800260D0, 0x800260B4);
    }
    PSX_RESUME(0x800260B4)
    PSX_BLOCK(ctx, 0x800260B4, 7) {
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_X));
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_CENTRE_OFFSET));
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_LEFT_EDGE));
        load_address(ctx, T1, SCREEN_WIDTH);
        nops(ctx, 1);  // j
        OBJ_TRY(stw(ctx, T1, S0, VIEW_RIGHT_EDGE));
        PSX_GOTO(ctx, 0x800260FC);
    }
    PSX_RESUME(0x800260D0)
    PSX_BLOCK(ctx, 0x800260D0, 5) {
        load_address(ctx, T1, VIEW_X_MAX);
        alu(ctx, T2, sreg(ctx, T1) < sreg(ctx, T0) ? 1 : 0);
        nops(ctx, 2);  // beqz t2; nop
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x800260FC, 0x800260E4);
    }
    PSX_RESUME(0x800260E4)
    PSX_BLOCK(ctx, 0x800260E4, 6) {
        OBJ_TRY(stw(ctx, T1, S0, VIEW_X));
        OBJ_TRY(stw(ctx, T1, S0, VIEW_CENTRE_OFFSET));
        OBJ_TRY(stw(ctx, T1, S0, VIEW_LEFT_EDGE));
        load_address(ctx, T2, VIEW_X_MAX + SCREEN_WIDTH);
        OBJ_TRY(stw(ctx, T2, S0, VIEW_RIGHT_EDGE));
        PSX_GOTO(ctx, 0x800260FC);
    }
    // Layers, horizontal: current x = base x + factor x p, p from the pre-step offset.
    PSX_RESUME(0x800260FC)
    PSX_BLOCK(ctx, 0x800260FC, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S5));
        PSX_CALL_NATIVE(ctx, TO_WHOLE_8, 0x80026104, to_whole_8);
    }
    PSX_RESUME(0x80026104)
    PSX_BLOCK(ctx, 0x80026104, 5) {
        alu(ctx, S5, reg(ctx, V0));
        OBJ_TRY(ldw(ctx, T0, GP, GP_LAYER_COUNT));
        alu(ctx, S6, 0);
        nops(ctx, 2);  // blez t0; nop
        PSX_BRANCH(ctx, sreg(ctx, T0) <= 0, 0x8002615C, 0x80026118);
    }
    PSX_RESUME(0x80026118)
    PSX_BLOCK(ctx, 0x80026118, 17) {
        OBJ_TRY(layer_record(ctx, S6));
        OBJ_TRY(ldw(ctx, T4, T3, LAYER_FACTOR_X));
        nops(ctx, 1);
        mult(ctx, T4, S5);
        OBJ_TRY(ldw(ctx, T5, T3, LAYER_BASE_X));
        mflo(ctx, T6);
        alu(ctx, T5, reg(ctx, T5) + reg(ctx, T6));
        OBJ_TRY(stw(ctx, T5, T3, LAYER_X));
        alu(ctx, S6, reg(ctx, S6) + 1);
        OBJ_TRY(ldw(ctx, T0, GP, GP_LAYER_COUNT));
        alu(ctx, T1, sreg(ctx, S6) < sreg(ctx, T0) ? 1 : 0);
        nops(ctx, 2);  // bnez t1; nop
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80026118, 0x8002615C);
    }
    // v = (my - focus y) / 2 toward zero while bit 1 of the follow flags is set, else 0.
    PSX_RESUME(0x8002615C)
    PSX_BLOCK(ctx, 0x8002615C, 5) {
        ldbu(ctx, T0, S0, VIEW_FOLLOW);
        nops(ctx, 1);
        alu(ctx, T0, reg(ctx, T0) & 2);
        nops(ctx, 1);  // beqz t0
        alu(ctx, S5, 0);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x80026180, 0x80026170);
    }
    PSX_RESUME(0x80026170)
    PSX_BLOCK(ctx, 0x80026170, 4) {
        alu(ctx, T1, hi(FOCUS_Y));
        OBJ_TRY(ldw(ctx, T1, T1, lo(FOCUS_Y)));
        nops(ctx, 1);
        alu(ctx, S5, reg(ctx, S4) - reg(ctx, T1));
        PSX_GOTO(ctx, 0x80026180);
    }
    PSX_RESUME(0x80026180)
    PSX_BLOCK(ctx, 0x80026180, 5) {
        alu(ctx, T2, reg(ctx, S5) >> 31);
        alu(ctx, S5, reg(ctx, S5) + reg(ctx, T2));
        alu(ctx, S5, sra(reg(ctx, S5), 1));
        nops(ctx, 2);  // bgez s5; nop
        PSX_BRANCH(ctx, sreg(ctx, S5) >= 0, 0x800261E0, 0x80026194);
    }
    // Up: only when view y + v stays at or below the limit; no partial move.
    PSX_RESUME(0x80026194)
    PSX_BLOCK(ctx, 0x80026194, 5) {
        OBJ_TRY(ldw(ctx, A0, S0, VIEW_CENTRE_Y));
        load_address(ctx, A1, VERTICAL_REFERENCE);
        nops(ctx, 1);  // jal
        OBJ_TRY(ldh(ctx, A2, S0, VIEW_ZOOM));
        PSX_CALL(ctx, STEP_TOWARD, 0x800261A8);
    }
    PSX_RESUME(0x800261A8)
    PSX_BLOCK(ctx, 0x800261A8, 6) {
        OBJ_TRY(ldw(ctx, T0, S0, VIEW_Y));
        nops(ctx, 1);
        alu(ctx, T1, reg(ctx, T0) + reg(ctx, S5));
        alu(ctx, T2, sreg(ctx, T1) < sreg(ctx, V0) ? 1 : 0);
        nops(ctx, 2);  // beqz t2; nop
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x800261C8, 0x800261C0);
    }
    PSX_RESUME(0x800261C0)
    PSX_BLOCK(ctx, 0x800261C0, 2) {
        nops(ctx, 1);  // j
        alu(ctx, S5, 0);
        PSX_GOTO(ctx, 0x80026214);
    }
    PSX_RESUME(0x800261C8)
    PSX_BLOCK(ctx, 0x800261C8, 6) {
        OBJ_TRY(stw(ctx, T1, S0, VIEW_Y));
        OBJ_TRY(ldw(ctx, T3, GP, GP_VIEW_UP_SUM));
        nops(ctx, 1);
        alu(ctx, T3, reg(ctx, T3) + reg(ctx, S5));
        nops(ctx, 1);  // j
        OBJ_TRY(stw(ctx, T3, GP, GP_VIEW_UP_SUM));
        PSX_GOTO(ctx, 0x80026214);
    }
    // Down: not past 0; a cut move leaves the down-sum alone.
    PSX_RESUME(0x800261E0)
    PSX_BLOCK(ctx, 0x800261E0, 5) {
        OBJ_TRY(ldw(ctx, T0, S0, VIEW_Y));
        nops(ctx, 1);
        alu(ctx, T1, reg(ctx, T0) + reg(ctx, S5));
        nops(ctx, 2);  // blez t1; nop
        PSX_BRANCH(ctx, sreg(ctx, T1) <= 0, 0x80026200, 0x800261F4);
    }
    PSX_RESUME(0x800261F4)
    PSX_BLOCK(ctx, 0x800261F4, 3) {
        alu(ctx, S5, reg(ctx, S5) - reg(ctx, T1));
        nops(ctx, 1);  // j
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_Y));
        PSX_GOTO(ctx, 0x80026214);
    }
    PSX_RESUME(0x80026200)
    PSX_BLOCK(ctx, 0x80026200, 5) {
        OBJ_TRY(stw(ctx, T1, S0, VIEW_Y));
        OBJ_TRY(ldw(ctx, T3, GP, GP_VIEW_DOWN_SUM));
        nops(ctx, 1);
        alu(ctx, T3, reg(ctx, T3) + reg(ctx, S5));
        OBJ_TRY(stw(ctx, T3, GP, GP_VIEW_DOWN_SUM));
        PSX_GOTO(ctx, 0x80026214);
    }
    // Whole pixels: g = sign, k = (|v| >> 8) + carry of the shared fraction byte; then side 0's flag.
    PSX_RESUME(0x80026214)
    PSX_BLOCK(ctx, 0x80026214, 14) {
        alu(ctx, T0, sra(reg(ctx, S5), 31));
        alu(ctx, T1, reg(ctx, S5) ^ reg(ctx, T0));
        alu(ctx, T1, reg(ctx, T1) - reg(ctx, T0));
        alu(ctx, S7, reg(ctx, T0) | 1);
        ldbu(ctx, T2, GP, GP_VIEW_FRACTION);
        alu(ctx, T3, reg(ctx, T1) & 0xFF);
        alu(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        OBJ_TRY(stw(ctx, T2, GP, GP_VIEW_FRACTION));
        alu(ctx, T4, reg(ctx, T1) >> 8);
        alu(ctx, T5, reg(ctx, T2) >> 8);
        alu(ctx, S6, reg(ctx, T4) + reg(ctx, T5));
        alu(ctx, A0, hi(SIDE_RECORDS));
        nops(ctx, 1);  // jal
        alu(ctx, A0, SIDE_RECORDS);
        PSX_CALL(ctx, SIDE_FLAG_SET, 0x8002624C);
    }
    PSX_RESUME(0x8002624C)
    PSX_BLOCK(ctx, 0x8002624C, 2) {
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800262AC, 0x80026254);
    }
    PSX_RESUME(0x80026254)
    PSX_BLOCK(ctx, 0x80026254, 3) {
        alu(ctx, A0, hi(SIDE_RECORDS + SIDE_RECORD_BYTES));
        nops(ctx, 1);  // jal
        alu(ctx, A0, SIDE_RECORDS + SIDE_RECORD_BYTES);
        PSX_CALL(ctx, SIDE_FLAG_SET, 0x80026260);
    }
    PSX_RESUME(0x80026260)
    PSX_BLOCK(ctx, 0x80026260, 2) {
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800262AC, 0x80026268);
    }
    // Both sides flagged: every layer back to its base y.
    PSX_RESUME(0x80026268)
    PSX_BLOCK(ctx, 0x80026268, 4) {
        OBJ_TRY(ldw(ctx, T0, GP, GP_LAYER_COUNT));
        alu(ctx, T1, 0);
        nops(ctx, 2);  // blez t0; nop
        PSX_BRANCH(ctx, sreg(ctx, T0) <= 0, 0x800262A4, 0x80026278);
    }
    PSX_RESUME(0x80026278)
    PSX_BLOCK(ctx, 0x80026278, 11) {
        OBJ_TRY(layer_record(ctx, T1));
        OBJ_TRY(ldw(ctx, T4, T3, LAYER_BASE_Y));
        alu(ctx, T1, reg(ctx, T1) + 1);
        OBJ_TRY(stw(ctx, T4, T3, LAYER_Y));
        alu(ctx, T5, sreg(ctx, T1) < sreg(ctx, T0) ? 1 : 0);
        nops(ctx, 2);  // bnez t5; nop
        PSX_BRANCH(ctx, reg(ctx, T5) != 0, 0x80026278, 0x800262A4);
    }
    PSX_RESUME(0x800262A4)
    PSX_BLOCK(ctx, 0x800262A4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80026300);
    }
    // Otherwise every layer moves g x factor per whole pixel, k pixels.
    PSX_RESUME(0x800262AC)
    PSX_BLOCK(ctx, 0x800262AC, 4) {
        OBJ_TRY(ldw(ctx, T0, GP, GP_LAYER_COUNT));
        alu(ctx, T1, 0);
        nops(ctx, 2);  // blez t0; nop
        PSX_BRANCH(ctx, sreg(ctx, T0) <= 0, 0x80026300, 0x800262BC);
    }
    PSX_RESUME(0x800262BC)
    PSX_BLOCK(ctx, 0x800262BC, 17) {
        OBJ_TRY(layer_record(ctx, T1));
        OBJ_TRY(ldw(ctx, T4, T3, LAYER_FACTOR_Y));
        OBJ_TRY(ldw(ctx, T5, T3, LAYER_Y));
        mult(ctx, T4, S7);
        mflo(ctx, T6);
        mult(ctx, T6, S6);
        mflo(ctx, T6);
        alu(ctx, T5, reg(ctx, T5) + reg(ctx, T6));
        OBJ_TRY(stw(ctx, T5, T3, LAYER_Y));
        alu(ctx, T1, reg(ctx, T1) + 1);
        alu(ctx, T7, sreg(ctx, T1) < sreg(ctx, T0) ? 1 : 0);
        nops(ctx, 2);  // bnez t7; nop
        PSX_BRANCH(ctx, reg(ctx, T7) != 0, 0x800262BC, 0x80026300);
    }
    PSX_RESUME(0x80026300)
    PSX_BLOCK(ctx, 0x80026300, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, PLAY_AREA, 0x80026308, play_area);
    }
    // Hand-over: focus y, follow flags 3, focus x = view x + 0xA000.
    PSX_RESUME(0x80026308)
    PSX_BLOCK(ctx, 0x80026308, 19) {
        alu(ctx, T0, hi(FOCUS_X));
        OBJ_TRY(stw(ctx, S4, T0, lo(FOCUS_Y)));
        alu(ctx, T1, 3);
        stb(ctx, T1, S0, VIEW_FOLLOW);
        OBJ_TRY(ldw(ctx, T2, S0, VIEW_X));
        alu(ctx, T3, LAYER_REFERENCE);
        alu(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        OBJ_TRY(stw(ctx, T2, T0, lo(FOCUS_X)));
        OBJ_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
