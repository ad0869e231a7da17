// Side set-up from character data: binds a side's object to its character's resources and a
// start script at the side's start position, runs the script's first instructions and fills
// the side's record with the character's 35 table values, its caption and per-match clears.
// One guest routine in two parts: the object set-up and the first three values, then the rest
// from the third value's return on, with all registers live.
// Estimate: no instruction counts are given for these routines; each block's instructions are
// written out one by one (loads, stores and plain steps) as the layout chosen here.
#include "pause_side.h"

namespace game_pause_side {

using namespace rk;

namespace {

constexpr uint32_t SIDE_FRAME = 0x30;

// The per-character table getters, by the value's number (1 to 35).
constexpr uint32_t TABLE_GETTERS[36] = {
    0,          0x80046A64, 0x800467E0, 0x800467A0, 0x800467C0, 0x80046AA4, 0x80046AC4, 0x80046AE4,
    0x80046B04, 0x80046B24, 0x80046B44, 0x80046760, 0x80046780, 0x800468A4, 0x800468C4, 0x80046800,
    0x80046820, 0x80046B64, 0x80046840, 0x80046860, 0x80046A84, 0x800468E4, 0x80046904, 0x80046924,
    0x80046944, 0x80046964, 0x80046984, 0x800469A4, 0x800469C4, 0x800469E4, 0x80046A04, 0x80046A24,
    0x80046A44, 0x80046BC4, 0x80046BA4, 0x80046B84};
constexpr uint32_t table_getter(int row) { return TABLE_GETTERS[row]; }

} // namespace

// a0 = side (the object's pool index), a1 = byte for SideRecord +0x27B, a2 = half for object
// +0x46, a3 = script number. s5 = a0, s6 = a1, s1 = a2, s0 = a3, s3 = the object, s2 = the
// SideRecord (by the object's byte +0x58), s4 = the character number.
//@psx routine game_pause_side::set_up_side 0x80013828:0x23C
//@psx game 0x80013828 game_pause_side::set_up_side
//@psx game-resume 0x800138A4 game_pause_side::set_up_side
//@psx game-resume 0x800138B4 game_pause_side::set_up_side
//@psx game-resume 0x800138BC game_pause_side::set_up_side
//@psx game-resume 0x800138D0 game_pause_side::set_up_side
//@psx game-resume 0x800138D8 game_pause_side::set_up_side
//@psx game-resume 0x800139AC game_pause_side::set_up_side
//@psx game-resume 0x800139C0 game_pause_side::set_up_side
//@psx game-resume 0x80013A08 game_pause_side::set_up_side
//@psx game-resume 0x80013A18 game_pause_side::set_up_side
//@psx game-resume 0x80013A44 game_pause_side::set_up_side
//@psx game-resume 0x80013A54 game_pause_side::set_up_side
void set_up_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_UP_SIDE)
    // frame; ra, s0-s6 saved; arguments kept; object; SideRecord of its byte +0x58 (720 x by
    // shifts and adds); jal the side's id; move a0, s5
    PSX_BLOCK(ctx, 0x80013828, 31) {
        open_frame(ctx, SIDE_FRAME);
        PAUSE_SIDE_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, RA}));
        li(ctx, S5, reg(ctx, A0));
        li(ctx, S6, reg(ctx, A1));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, S0, reg(ctx, A3));
        li(ctx, V0, reg(ctx, A0) << 6);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A0));
        li(ctx, V0, reg(ctx, V0) << 2);
        la(ctx, V1, OBJECTS);
        li(ctx, S3, reg(ctx, V0) + reg(ctx, V1));
        lbu_at(ctx, V0, S3, 0x58);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V0, reg(ctx, V1) << 3);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) << 4);
        la(ctx, V1, SIDE_RECORDS);
        li(ctx, S2, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, SIDE_ENTRY_ID, 0x800138A4);
    }
    PSX_RESUME(0x800138A4)
    PSX_BLOCK(ctx, 0x800138A4, 4) {
        li(ctx, S4, reg(ctx, V0) & 0xFF);
        lbu_at(ctx, A0, S3, 0x58);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, CLEAR_SIDE_BYTE, 0x800138B4);
    }
    PSX_RESUME(0x800138B4)
    PSX_BLOCK(ctx, 0x800138B4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, CLEAR_SEQUENCE_BYTES, 0x800138BC);
    }
    // lbu a0, 0x58(s3); sh zero, 6(s3); sb a0, 4(s3); jal; move a1, s3
    PSX_RESUME(0x800138BC)
    PSX_BLOCK(ctx, 0x800138BC, 5) {
        lbu_at(ctx, A0, S3, 0x58);
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S3, 6));
        sb_at(ctx, A0, S3, 4);
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, BIND_SIDE_ENTRY, 0x800138D0);
    }
    PSX_RESUME(0x800138D0)
    PSX_BLOCK(ctx, 0x800138D0, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, KEY_INDEX, 0x800138D8);
    }
    // The object bound to the key and the script: the list of the key's index, entry a3.
    PSX_RESUME(0x800138D8)
    PSX_BLOCK(ctx, 0x800138D8, 24) {
        li(ctx, V1, 0xFF);
        sb_at(ctx, V1, S3, 0x61);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0xE4));
        PAUSE_SIDE_TRY(sh_at(ctx, S4, S3, 0x5A));
        PAUSE_SIDE_TRY(sh_at(ctx, S4, S3, 0x5C));
        li(ctx, V1, 1);
        PAUSE_SIDE_TRY(sw_at(ctx, V1, S3, 0));
        PAUSE_SIDE_TRY(sh_at(ctx, S1, S3, 0x46));
        PAUSE_SIDE_TRY(sh_at(ctx, S0, S3, 0x44));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V1, hi_part(KEYED_LISTS));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        PAUSE_SIDE_TRY(lw_at(ctx, V1, V1, lo_part(KEYED_LISTS)));
        li(ctx, V0, reg(ctx, S0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        PAUSE_SIDE_TRY(lw_at(ctx, V1, V1, 0));
        li(ctx, V0, START_Y);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0x14));
        li(ctx, V0, 1);
        sb_at(ctx, V0, S3, 0x4A);
        sb_at(ctx, ZERO, S3, 0x66);
        PAUSE_SIDE_TRY(sw_at(ctx, V1, S3, 0x3C));
        li(ctx, V1, reg(ctx, V1) + 8);
        PAUSE_SIDE_TRY(sw_at(ctx, V1, S3, 0x34));
        PSX_GOTO(ctx, 0x80013938);
    }
    // Start placement by the side byte; any other value keeps the fields.
    PSX_RESUME(0x80013938)
    PSX_BLOCK(ctx, 0x80013938, 4) {
        lbu_at(ctx, V0, S3, 0x58);
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80013978, 0x80013948);
    }
    PSX_RESUME(0x80013948)
    PSX_BLOCK(ctx, 0x80013948, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001399C, 0x80013950);
    }
    PSX_RESUME(0x80013950)
    PSX_BLOCK(ctx, 0x80013950, 10) {
        li(ctx, V0, FACING_1);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 8));
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 0x138));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S3, 0xA));
        li(ctx, V0, START_X_1 & 0xFFFF0000);
        li(ctx, V0, START_X_1);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0x10));
        li(ctx, V0, WORD_18_1);
        steps(ctx, 1);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0x18));
        PSX_GOTO(ctx, 0x8001399C);
    }
    PSX_RESUME(0x80013978)
    PSX_BLOCK(ctx, 0x80013978, 9) {
        li(ctx, V0, FACING_0);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 8));
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 0x138));
        li(ctx, V0, START_X_0);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0x10));
        li(ctx, V0, 1);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 0xA));
        li(ctx, V0, WORD_18_0);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0x18));
        PSX_GOTO(ctx, 0x8001399C);
    }
    PSX_RESUME(0x8001399C)
    PSX_BLOCK(ctx, 0x8001399C, 4) {
        lbu_at(ctx, A0, S3, 0x58);
        lbu_at(ctx, A1, S2, 0x2BE);
        steps(ctx, 2);
        PSX_CALL(ctx, SIDE_PALETTE, 0x800139AC);
    }
    PSX_RESUME(0x800139AC)
    PSX_BLOCK(ctx, 0x800139AC, 5) {
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 0xC));
        lbu_at(ctx, A0, S3, 0x58);
        PAUSE_SIDE_TRY(lh_at(ctx, A1, S3, 0xC));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_HUD_PALETTE, 0x800139C0);
    }
    PSX_RESUME(0x800139C0)
    PSX_BLOCK(ctx, 0x800139C0, 13) {
        li(ctx, V0, SCALE_ONE);
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S3, 0x1E));
        li(ctx, V0, 1);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0xD0));
        li(ctx, V0, UNTINTED);
        sb_at(ctx, V0, S3, 0x5E);
        sb_at(ctx, V0, S3, 0x5F);
        sb_at(ctx, V0, S3, 0x60);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0xE0));
        PAUSE_SIDE_TRY(lw_at(ctx, V0, S3, 0x6C));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) | 7);
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S3, 0x6C));
        PSX_GOTO(ctx, 0x800139F4);
    }
    // li v0, 1; beq s4, v0, character 1; move a0, s2
    PSX_RESUME(0x800139F4)
    PSX_BLOCK(ctx, 0x800139F4, 3) {
        li(ctx, V0, NO_FLAG_279_CHARACTER);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, S4) == reg(ctx, V0), 0x80013A10, 0x80013A00);
    }
    PSX_RESUME(0x80013A00)
    PSX_BLOCK(ctx, 0x80013A00, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, SET_FLAG_279, 0x80013A08);
    }
    PSX_RESUME(0x80013A08)
    PSX_BLOCK(ctx, 0x80013A08, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80013A18);
    }
    PSX_RESUME(0x80013A10)
    PSX_BLOCK(ctx, 0x80013A10, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_FLAG_279, 0x80013A18);
    }
    // +0x2C5 := 0 for characters 0 and 11, else 1: lhu v1, 0x5C(s3); li v0, 1; beqz v1; li a0, 11
    PSX_RESUME(0x80013A18)
    PSX_BLOCK(ctx, 0x80013A18, 4) {
        PAUSE_SIDE_TRY(lhu_at(ctx, V1, S3, 0x5C));
        li(ctx, V0, 1);
        steps(ctx, 1);
        li(ctx, A0, NO_FLAG_2C5_CHARACTER);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80013A30, 0x80013A28);
    }
    PSX_RESUME(0x80013A28)
    PSX_BLOCK(ctx, 0x80013A28, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x80013A34, 0x80013A30);
    }
    PSX_RESUME(0x80013A30)
    PSX_BLOCK(ctx, 0x80013A30, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80013A34);
    }
    PSX_RESUME(0x80013A34)
    PSX_BLOCK(ctx, 0x80013A34, 4) {
        sb_at(ctx, V0, S2, 0x2C5);
        sb_at(ctx, S6, S2, 0x27B);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(1), 0x80013A44);
    }
    PSX_RESUME(0x80013A44)
    PSX_BLOCK(ctx, 0x80013A44, 4) {
        sb_at(ctx, V0, S2, 0x11);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 8));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(2), 0x80013A54);
    }
    // The third value's call returns into the second part.
    PSX_RESUME(0x80013A54)
    PSX_BLOCK(ctx, 0x80013A54, 4) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x60));
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0xC));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(3), SET_UP_SIDE_REST);
    }
    PSX_ROUTINE_END(ctx)
}

// The rest: values 3 to 32 stored as each getter returns (the flag half's starting state
// after value 12), the per-match clears, the object's script run to its first stop, values 33
// to 35, the input flags, the counter glyphs, the caption and the object's last fields.
//@psx routine game_pause_side::set_up_side_rest 0x80013A64:0x30C
//@psx game 0x80013A64 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013A74 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013A84 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013A90 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013A9C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013AA8 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013AB4 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013AC0 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013ACC game_pause_side::set_up_side_rest
//@psx game-resume 0x80013AD8 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013AE4 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013AEC game_pause_side::set_up_side_rest
//@psx game-resume 0x80013AF8 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B04 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B10 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B1C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B2C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B38 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B44 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B54 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B60 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B6C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B78 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B84 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B90 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013B9C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013BA8 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013BB4 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013BC0 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013BCC game_pause_side::set_up_side_rest
//@psx game-resume 0x80013BD8 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013BFC game_pause_side::set_up_side_rest
//@psx game-resume 0x80013C0C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013C14 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013C24 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013C4C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013C54 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013C60 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013C6C game_pause_side::set_up_side_rest
//@psx game-resume 0x80013CA4 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013CB0 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013CC0 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013CD0 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013CD8 game_pause_side::set_up_side_rest
//@psx game-resume 0x80013CE4 game_pause_side::set_up_side_rest
void set_up_side_rest(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_UP_SIDE_REST)
    PSX_BLOCK(ctx, 0x80013A64, 4) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x58));
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x50));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(4), 0x80013A74);
    }
    PSX_RESUME(0x80013A74)
    PSX_BLOCK(ctx, 0x80013A74, 4) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x5C));
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x54));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(5), 0x80013A84);
    }
    PSX_RESUME(0x80013A84)
    PSX_BLOCK(ctx, 0x80013A84, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x64));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(6), 0x80013A90);
    }
    PSX_RESUME(0x80013A90)
    PSX_BLOCK(ctx, 0x80013A90, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x68));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(7), 0x80013A9C);
    }
    PSX_RESUME(0x80013A9C)
    PSX_BLOCK(ctx, 0x80013A9C, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x6C));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(8), 0x80013AA8);
    }
    PSX_RESUME(0x80013AA8)
    PSX_BLOCK(ctx, 0x80013AA8, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x70));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(9), 0x80013AB4);
    }
    PSX_RESUME(0x80013AB4)
    PSX_BLOCK(ctx, 0x80013AB4, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x74));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(10), 0x80013AC0);
    }
    PSX_RESUME(0x80013AC0)
    PSX_BLOCK(ctx, 0x80013AC0, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x78));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(11), 0x80013ACC);
    }
    PSX_RESUME(0x80013ACC)
    PSX_BLOCK(ctx, 0x80013ACC, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x18));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(12), 0x80013AD8);
    }
    PSX_RESUME(0x80013AD8)
    PSX_BLOCK(ctx, 0x80013AD8, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x1C));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, START_FLAGS, 0x80013AE4);
    }
    PSX_RESUME(0x80013AE4)
    PSX_BLOCK(ctx, 0x80013AE4, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(13), 0x80013AEC);
    }
    PSX_RESUME(0x80013AEC)
    PSX_BLOCK(ctx, 0x80013AEC, 3) {
        sb_at(ctx, V0, S2, 0x38);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(14), 0x80013AF8);
    }
    PSX_RESUME(0x80013AF8)
    PSX_BLOCK(ctx, 0x80013AF8, 3) {
        sb_at(ctx, V0, S2, 0x39);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(15), 0x80013B04);
    }
    PSX_RESUME(0x80013B04)
    PSX_BLOCK(ctx, 0x80013B04, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x104));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(16), 0x80013B10);
    }
    PSX_RESUME(0x80013B10)
    PSX_BLOCK(ctx, 0x80013B10, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x10C));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(17), 0x80013B1C);
    }
    PSX_RESUME(0x80013B1C)
    PSX_BLOCK(ctx, 0x80013B1C, 4) {
        sb_at(ctx, V0, S2, 0x2B9);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 0x114));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(18), 0x80013B2C);
    }
    PSX_RESUME(0x80013B2C)
    PSX_BLOCK(ctx, 0x80013B2C, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x11C));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(19), 0x80013B38);
    }
    PSX_RESUME(0x80013B38)
    PSX_BLOCK(ctx, 0x80013B38, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x120));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(20), 0x80013B44);
    }
    PSX_RESUME(0x80013B44)
    PSX_BLOCK(ctx, 0x80013B44, 4) {
        sb_at(ctx, V0, S2, 0x125);
        sb_at(ctx, ZERO, S2, 0x124);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(21), 0x80013B54);
    }
    PSX_RESUME(0x80013B54)
    PSX_BLOCK(ctx, 0x80013B54, 3) {
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 0x2E));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(22), 0x80013B60);
    }
    PSX_RESUME(0x80013B60)
    PSX_BLOCK(ctx, 0x80013B60, 3) {
        PAUSE_SIDE_TRY(sh_at(ctx, V0, S2, 0x28A));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(23), 0x80013B6C);
    }
    PSX_RESUME(0x80013B6C)
    PSX_BLOCK(ctx, 0x80013B6C, 3) {
        sb_at(ctx, V0, S2, 0x27C);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(24), 0x80013B78);
    }
    PSX_RESUME(0x80013B78)
    PSX_BLOCK(ctx, 0x80013B78, 3) {
        sb_at(ctx, V0, S2, 0x27D);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(25), 0x80013B84);
    }
    PSX_RESUME(0x80013B84)
    PSX_BLOCK(ctx, 0x80013B84, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x290));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(26), 0x80013B90);
    }
    PSX_RESUME(0x80013B90)
    PSX_BLOCK(ctx, 0x80013B90, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x294));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(27), 0x80013B9C);
    }
    PSX_RESUME(0x80013B9C)
    PSX_BLOCK(ctx, 0x80013B9C, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x298));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(28), 0x80013BA8);
    }
    PSX_RESUME(0x80013BA8)
    PSX_BLOCK(ctx, 0x80013BA8, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x2A4));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(29), 0x80013BB4);
    }
    PSX_RESUME(0x80013BB4)
    PSX_BLOCK(ctx, 0x80013BB4, 3) {
        sb_at(ctx, V0, S2, 0x27E);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(30), 0x80013BC0);
    }
    PSX_RESUME(0x80013BC0)
    PSX_BLOCK(ctx, 0x80013BC0, 3) {
        sb_at(ctx, V0, S2, 0x28C);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(31), 0x80013BCC);
    }
    PSX_RESUME(0x80013BCC)
    PSX_BLOCK(ctx, 0x80013BCC, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x2A0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(32), 0x80013BD8);
    }
    PSX_RESUME(0x80013BD8)
    PSX_BLOCK(ctx, 0x80013BD8, 9) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x29C));
        sb_at(ctx, ZERO, S2, 0x14F);
        sb_at(ctx, ZERO, S2, 0x27A);
        sb_at(ctx, ZERO, S2, 0x22);
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S2, 0x28));
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S2, 0x2C));
        sb_at(ctx, ZERO, S2, 0x23);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, CLEAR_SIDE_WORDS, 0x80013BFC);
    }
    PSX_RESUME(0x80013BFC)
    PSX_BLOCK(ctx, 0x80013BFC, 4) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S2, 0x2BD);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, CLEAR_SEQUENCE_BYTES, 0x80013C0C);
    }
    PSX_RESUME(0x80013C0C)
    PSX_BLOCK(ctx, 0x80013C0C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, CLEAR_SIDE_12D, 0x80013C14);
    }
    PSX_RESUME(0x80013C14)
    PSX_BLOCK(ctx, 0x80013C14, 4) {
        sb_at(ctx, ZERO, S2, 0x254);
        PAUSE_SIDE_TRY(sh_at(ctx, ZERO, S2, 0x14A));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, CLEAR_OBJECT_SLOTS, 0x80013C24);
    }
    PSX_RESUME(0x80013C24)
    PSX_BLOCK(ctx, 0x80013C24, 10) {
        sb_at(ctx, ZERO, S2, 0xED);
        sb_at(ctx, ZERO, S2, 0xFA);
        sb_at(ctx, ZERO, S2, 0xFB);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 0x48));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 0x4C));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 0x7C));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 0x80));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S2, 0x84));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, RUN_SCRIPT, 0x80013C4C);
    }
    PSX_RESUME(0x80013C4C)
    PSX_BLOCK(ctx, 0x80013C4C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(33), 0x80013C54);
    }
    PSX_RESUME(0x80013C54)
    PSX_BLOCK(ctx, 0x80013C54, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x2B0));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(34), 0x80013C60);
    }
    PSX_RESUME(0x80013C60)
    PSX_BLOCK(ctx, 0x80013C60, 3) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x2AC));
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, table_getter(35), 0x80013C6C);
    }
    PSX_RESUME(0x80013C6C)
    PSX_BLOCK(ctx, 0x80013C6C, 14) {
        PAUSE_SIDE_TRY(sw_at(ctx, V0, S2, 0x2A8));
        side_input_record(ctx, S1, S3);
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_INPUT_FLAG_1, 0x80013CA4);
    }
    PSX_RESUME(0x80013CA4)
    PSX_BLOCK(ctx, 0x80013CA4, 3) {
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, SET_INPUT_FLAG_0, 0x80013CB0);
    }
    PSX_RESUME(0x80013CB0)
    PSX_BLOCK(ctx, 0x80013CB0, 4) {
        lbu_at(ctx, A0, S3, 0x58);
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A2, 0);
        PSX_CALL(ctx, SET_COUNTER_GLYPHS, 0x80013CC0);
    }
    PSX_RESUME(0x80013CC0)
    PSX_BLOCK(ctx, 0x80013CC0, 4) {
        lbu_at(ctx, A0, S3, 0x58);
        li(ctx, A1, 1);
        steps(ctx, 1);
        li(ctx, A2, 1);
        PSX_CALL(ctx, SET_COUNTER_GLYPHS, 0x80013CD0);
    }
    PSX_RESUME(0x80013CD0)
    PSX_BLOCK(ctx, 0x80013CD0, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, CAPTION_TEXT, 0x80013CD8);
    }
    PSX_RESUME(0x80013CD8)
    PSX_BLOCK(ctx, 0x80013CD8, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, V0));
        PSX_CALL(ctx, COPY_CAPTION, 0x80013CE4);
    }
    PSX_RESUME(0x80013CE4)
    PSX_BLOCK(ctx, 0x80013CE4, 16) {
        li(ctx, V0, 0xFF);
        sb_at(ctx, V0, S3, 0x6A);
        sb_at(ctx, ZERO, S3, 0x4E);
        sb_at(ctx, ZERO, S3, 0x4F);
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x50));
        PAUSE_SIDE_TRY(sw_at(ctx, ZERO, S3, 0x54));
        PAUSE_SIDE_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 1);
        close_frame(ctx, SIDE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_pause_side
