// Each side's proximity box, rebuilt every frame, and the test of the other side's position
// against it.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr int16_t OBJECT_FLAGS = 0x0A, OBJECT_X = 0x10, OBJECT_FRAME = 0x3C, OBJECT_BOX_ENABLE = 0x6C;
constexpr int16_t RECORD_BOX_X0 = 0x13C, RECORD_BOX_Y0 = 0x13E, RECORD_BOX_X1 = 0x140, RECORD_BOX_Y1 = 0x142;
constexpr int16_t RECORD_APPROACHES = 0x2BB;
constexpr uint32_t BOX_WIDTH = 140, BOX_ABOVE = 136, BOX_BELOW = 64;
constexpr int16_t POINT_BOX = 0x10;  // four halves on the stack

constexpr uint32_t LOW_BIT = 0x8001D1A4;
constexpr uint32_t BOXES_OVERLAP = 0x80026690;
constexpr uint32_t ATTRIBUTE_2000 = 0x8002F064;

} // namespace

// a0 = side: the side record's proximity box, 140 wide in front of or behind the side object
// (bit 0 of its half +0x0A), from 136 above to 64 below its y.
//@psx routine game_match::build_proximity_box 0x800310F0:0xC0
//@psx game 0x800310F0 game_match::build_proximity_box
//@psx game-resume 0x80031134 game_match::build_proximity_box
//@psx game-resume 0x80031140 game_match::build_proximity_box
//@psx game-resume 0x8003114C game_match::build_proximity_box
//@psx game-resume 0x80031158 game_match::build_proximity_box
//@psx game-resume 0x80031168 game_match::build_proximity_box
//@psx game-resume 0x80031174 game_match::build_proximity_box
void build_proximity_box(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800310F0)
    PSX_BLOCK(ctx, 0x800310F0, 17) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 3);
        li(ctx, S0, OBJECTS + OBJECT_SIZE * reg(ctx, A0));
        steps(ctx, 3);
        li(ctx, S1, record_of(reg(ctx, A0)));
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_X));
        steps(ctx, 2);
        PSX_CALL(ctx, WHOLE_UNITS, 0x80031134);
    }
    PSX_RESUME(0x80031134)
    PSX_BLOCK(ctx, 0x80031134, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_Y));
        PSX_CALL(ctx, WHOLE_UNITS, 0x80031140);
    }
    PSX_RESUME(0x80031140)
    PSX_BLOCK(ctx, 0x80031140, 3) {
        li(ctx, S3, reg(ctx, V0));
        steps(ctx, 1);
        MATCH_TRY(lh_at(ctx, A0, S0, OBJECT_FLAGS, false));
        PSX_CALL(ctx, LOW_BIT, 0x8003114C);
    }
    PSX_RESUME(0x8003114C)
    PSX_BLOCK(ctx, 0x8003114C, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80031168, 0x80031158);
    }
    PSX_RESUME(0x80031158)
    PSX_BLOCK(ctx, 0x80031158, 4) {
        li(ctx, V0, reg(ctx, S2) + BOX_WIDTH);
        MATCH_TRY(sh_at(ctx, S2, S1, RECORD_BOX_X0));
        steps(ctx, 1);
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_BOX_X1));
        PSX_GOTO(ctx, 0x80031174);
    }
    PSX_RESUME(0x80031168)
    PSX_BLOCK(ctx, 0x80031168, 3) {
        li(ctx, V0, reg(ctx, S2) - BOX_WIDTH);
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_BOX_X0));
        MATCH_TRY(sh_at(ctx, S2, S1, RECORD_BOX_X1));
        PSX_GOTO(ctx, 0x80031174);
    }
    PSX_RESUME(0x80031174)
    PSX_BLOCK(ctx, 0x80031174, 11) {
        li(ctx, V0, reg(ctx, S3) - BOX_ABOVE);
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_BOX_Y0));
        li(ctx, V0, reg(ctx, S3) + BOX_BELOW);
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_BOX_Y1));
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side s, a1 = other side o: when o's frame has attribute 0x2000 and its object box bit 0x2,
// and o's position lies in s's proximity box, s's record gets bit 0x01 (under 0x20), bit 0x08 from
// o's attribute bit 0x20, and an approach count when o's object word has bit 0x4.
//@psx routine game_match::test_proximity 0x800311B0:0x150
//@psx game 0x800311B0 game_match::test_proximity
//@psx game-resume 0x800311EC game_match::test_proximity
//@psx game-resume 0x800311F4 game_match::test_proximity
//@psx game-resume 0x80031208 game_match::test_proximity
//@psx game-resume 0x80031210 game_match::test_proximity
//@psx game-resume 0x8003121C game_match::test_proximity
//@psx game-resume 0x80031240 game_match::test_proximity
//@psx game-resume 0x80031248 game_match::test_proximity
//@psx game-resume 0x8003125C game_match::test_proximity
//@psx game-resume 0x80031260 game_match::test_proximity
//@psx game-resume 0x8003127C game_match::test_proximity
//@psx game-resume 0x80031284 game_match::test_proximity
//@psx game-resume 0x8003128C game_match::test_proximity
//@psx game-resume 0x800312A0 game_match::test_proximity
//@psx game-resume 0x800312B0 game_match::test_proximity
void test_proximity(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800311B0)
    PSX_BLOCK(ctx, 0x800311B0, 15) {
        open_frame(ctx, 0x30);
        MATCH_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, RA}));
        steps(ctx, 3);
        li(ctx, S0, OBJECTS + OBJECT_SIZE * reg(ctx, A1));
        steps(ctx, 3);
        li(ctx, S1, record_of(reg(ctx, A0)));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_2000, 0x800311EC);
    }
    PSX_RESUME(0x800311EC)
    PSX_BLOCK(ctx, 0x800311EC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800312B0, 0x800311F4);
    }
    PSX_RESUME(0x800311F4)
    PSX_BLOCK(ctx, 0x800311F4, 5) {
        MATCH_TRY(lw_at(ctx, V0, S0, OBJECT_BOX_ENABLE));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800312B0, 0x80031208);
    }
    PSX_RESUME(0x80031208)
    PSX_BLOCK(ctx, 0x80031208, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_X));
        PSX_CALL(ctx, WHOLE_UNITS, 0x80031210);
    }
    PSX_RESUME(0x80031210)
    PSX_BLOCK(ctx, 0x80031210, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_Y));
        PSX_CALL(ctx, WHOLE_UNITS, 0x8003121C);
    }
    PSX_RESUME(0x8003121C)
    PSX_BLOCK(ctx, 0x8003121C, 9) {
        MATCH_TRY(sh_at(ctx, S2, SP, POINT_BOX));
        MATCH_TRY(sh_at(ctx, V0, SP, POINT_BOX + 2));
        li(ctx, V1, reg(ctx, S2) + 1);
        MATCH_TRY(sh_at(ctx, V1, SP, POINT_BOX + 4));
        li(ctx, V0, reg(ctx, V0) + 1);
        MATCH_TRY(sh_at(ctx, V0, SP, POINT_BOX + 6));
        li(ctx, A0, reg(ctx, S1) + RECORD_BOX_X0);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + POINT_BOX);
        PSX_CALL(ctx, BOXES_OVERLAP, 0x80031240);
    }
    PSX_RESUME(0x80031240)
    PSX_BLOCK(ctx, 0x80031240, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800312B0, 0x80031248);
    }
    PSX_RESUME(0x80031248)
    PSX_BLOCK(ctx, 0x80031248, 5) {
        lb(ctx, V0, S1, RECORD_FLAG_BYTE, false);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) & 0x20);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 0x01);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80031260, 0x8003125C);
    }
    PSX_RESUME(0x8003125C)
    PSX_BLOCK(ctx, 0x8003125C, 1) {
        sb_at(ctx, V0, S1, RECORD_FLAG_BYTE);
        PSX_GOTO(ctx, 0x80031260);
    }
    PSX_RESUME(0x80031260)
    PSX_BLOCK(ctx, 0x80031260, 7) {
        MATCH_TRY(lw_at(ctx, V1, S0, OBJECT_FRAME));
        lb(ctx, V0, S1, RECORD_FLAG_BYTE, false);
        MATCH_TRY(lw_at(ctx, V1, V1, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) & 0x20);
        steps(ctx, 1);
        li(ctx, T0, reg(ctx, V0) | 0x08);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80031284, 0x8003127C);
    }
    PSX_RESUME(0x8003127C)
    PSX_BLOCK(ctx, 0x8003127C, 2) {
        steps(ctx, 1);
        sb_at(ctx, T0, S1, RECORD_FLAG_BYTE);
        PSX_GOTO(ctx, 0x8003128C);
    }
    PSX_RESUME(0x80031284)
    PSX_BLOCK(ctx, 0x80031284, 2) {
        li(ctx, V0, reg(ctx, V0) & 0xF7);
        sb_at(ctx, V0, S1, RECORD_FLAG_BYTE);
        PSX_GOTO(ctx, 0x8003128C);
    }
    PSX_RESUME(0x8003128C)
    PSX_BLOCK(ctx, 0x8003128C, 5) {
        MATCH_TRY(lw_at(ctx, V0, S0, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800312B0, 0x800312A0);
    }
    PSX_RESUME(0x800312A0)
    PSX_BLOCK(ctx, 0x800312A0, 4) {
        lb(ctx, V0, S1, RECORD_APPROACHES, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S1, RECORD_APPROACHES);
        PSX_GOTO(ctx, 0x800312B0);
    }
    PSX_RESUME(0x800312B0)
    PSX_BLOCK(ctx, 0x800312B0, 6) {
        MATCH_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
