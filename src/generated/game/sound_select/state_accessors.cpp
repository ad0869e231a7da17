// Small accessors: the two facing tests on an object and a side record, the current entry of
// the selection sequence and the address of a 12-byte record of a game table.
#include "sound_select.h"

namespace game_sound {

using namespace rk;

namespace {

constexpr uint32_t FACING_LEFT = 0x8000, FACING_RIGHT = 0x2000;
constexpr int16_t OBJECT_FACING = 8, SIDE_FACING = 0x138, SIDE_FLAG = 0x2BD;
constexpr int16_t RECORD_SEQUENCE = 8;
constexpr uint32_t RECORD_TABLE = 0x80072FB8;

} // namespace

// 1 when the object faces 0x8000, the side record's half +0x138 is 0x2000 and its flag is set.
//@psx routine game_sound::facing_test_a 0x80051C60:0x3C
//@psx game 0x80051C60 game_sound::facing_test_a
void facing_test_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FACING_TEST_A)
    PSX_BLOCK(ctx, 0x80051C60, 4) {
        SOUND_TRY(lhu_at(ctx, V1, A0, OBJECT_FACING));
        li(ctx, V0, FACING_LEFT);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80051C90, 0x80051C70);
    }
    PSX_RESUME(0x80051C70)
    PSX_BLOCK(ctx, 0x80051C70, 4) {
        SOUND_TRY(lhu_at(ctx, V1, A1, SIDE_FACING));
        li(ctx, V0, FACING_RIGHT);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80051C90, 0x80051C80);
    }
    PSX_RESUME(0x80051C80)
    PSX_BLOCK(ctx, 0x80051C80, 4) {
        lbu_at(ctx, V0, A1, SIDE_FLAG);
        steps(ctx, 2); // nop; jr ra
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80051C90)
    PSX_BLOCK(ctx, 0x80051C90, 2) {
        steps(ctx, 1); // jr ra
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The mirror of facing test A: object 0x2000, side record 0x8000.
//@psx routine game_sound::facing_test_b 0x80051C9C:0x3C
//@psx game 0x80051C9C game_sound::facing_test_b
void facing_test_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FACING_TEST_B)
    PSX_BLOCK(ctx, 0x80051C9C, 4) {
        SOUND_TRY(lhu_at(ctx, V1, A0, OBJECT_FACING));
        li(ctx, V0, FACING_RIGHT);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80051CCC, 0x80051CAC);
    }
    PSX_RESUME(0x80051CAC)
    PSX_BLOCK(ctx, 0x80051CAC, 4) {
        SOUND_TRY(lhu_at(ctx, V1, A1, SIDE_FACING));
        li(ctx, V0, FACING_LEFT);
        steps(ctx, 2); // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80051CCC, 0x80051CBC);
    }
    PSX_RESUME(0x80051CBC)
    PSX_BLOCK(ctx, 0x80051CBC, 4) {
        lbu_at(ctx, V0, A1, SIDE_FLAG);
        steps(ctx, 2); // nop; jr ra
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80051CCC)
    PSX_BLOCK(ctx, 0x80051CCC, 2) {
        steps(ctx, 1); // jr ra
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The selection-sequence entry a1 (low byte, unbounded) of the game-state record.
//@psx routine game_sound::sequence_entry 0x80051CD8:0x34
//@psx game 0x80051CD8 game_sound::sequence_entry
//@psx game-resume 0x80051CF0 game_sound::sequence_entry
void sequence_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_ENTRY)
    PSX_BLOCK(ctx, 0x80051CD8, 6) {
        open_frame(ctx, 0x18);
        SOUND_TRY(sw_at(ctx, S0, SP, 0x10));
        li(ctx, S0, reg(ctx, A1));
        SOUND_TRY(sw_at(ctx, RA, SP, 0x14));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, GET_RECORD, 0x80051CF0);
    }
    PSX_RESUME(0x80051CF0)
    PSX_BLOCK(ctx, 0x80051CF0, 7) {
        li(ctx, V1, reg(ctx, S0) & 0xFF);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        lbu_at(ctx, V0, V0, RECORD_SEQUENCE);
        SOUND_TRY(lw_at(ctx, RA, SP, 0x14));
        SOUND_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 1); // jr ra
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0x80072FB8 + 12 x (a0 & 0xFF); a0 keeps the masked index.
//@psx routine game_sound::table_entry 0x80051D0C:0x20
//@psx game 0x80051D0C game_sound::table_entry
void table_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TABLE_ENTRY)
    PSX_BLOCK(ctx, 0x80051D0C, 8) {
        li(ctx, A0, reg(ctx, A0) & 0xFF);
        li(ctx, V0, reg(ctx, A0) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        li(ctx, V0, reg(ctx, V0) << 2);
        la(ctx, V1, RECORD_TABLE);
        steps(ctx, 1); // jr ra
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_sound
