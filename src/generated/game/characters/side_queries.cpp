// Side queries beside the computer opponent: the overlap query (which object of one side
// overlaps the other side's own object), the facing chance, and three side-record predicates.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t SIDE_OBJECT_TABLE = 0x80032318, BOX_OVERLAP = 0x800318F0;
constexpr uint32_t HEALTH_AT_MOST_5E = 0x8001991C;
constexpr uint32_t SLOTS = 64, SLOT_RECORD_SIZE = 20;
constexpr int16_t SLOT_RECORDS = 0x100, SLOT_FLAGS = 0xA;
constexpr uint32_t SLOT_SKIPPED = 1;
constexpr uint32_t FACING_CHANCE = 30, FACING_COMMAND = 0x1D;
constexpr int16_t OBJECT_FACING = 8, SIDE_FACING = 0x138;
constexpr int16_t RECORD_BUSY = 0x01, RECORD_COMMAND = 0x0A;
constexpr uint32_t CPU_FLAG_0 = 0x8007CB78, CPU_FLAG_1 = 0x8007CE48;

// estimate: an object address from a side (shift, multiply by adds, base: 3).
constexpr uint32_t OBJECT_ADDRESS = 3;
// estimate: the compiler's divide checks (zero and overflow tests with their breaks).
constexpr uint32_t DIVIDE_CHECKS = 8;

// The overlap query's frame: the two cells the collection fills, then s0-s6 and ra.
constexpr uint32_t QUERY_FRAME = 56;
constexpr int16_t CELL_A = 0x10, CELL_B = 0x14, QUERY_SAVES = 0x18;

// a0 := first, a1 := objA (s3), a2/a3 := the cells; jal (5 instructions).
void overlap_args(CPUState* ctx, uint32_t first)
{
    li(ctx, A0, reg(ctx, first));
    li(ctx, A1, reg(ctx, S3));
    li(ctx, A2, reg(ctx, SP) + CELL_A);
    steps(ctx, 1);  // jal
    li(ctx, A3, reg(ctx, SP) + CELL_B);
}

constexpr int16_t low_half(uint32_t a) { return static_cast<int16_t>(a & 0xFFFF); }
constexpr uint32_t high_half(uint32_t a) { return a - static_cast<uint32_t>(static_cast<int32_t>(low_half(a))); }

// lui at; lbu v0, flag(at) (2 instructions).
void load_cpu_flag(CPUState* ctx, uint32_t flag)
{
    li(ctx, AT, high_half(flag));
    lbu_at(ctx, V0, AT, low_half(flag));
}

} // namespace

// a0 = side A, a1 = side B: side B's object overlapping A's own object (B's own object first,
// else the highest registered slot), or 0. s0 = pointer slot, s1 = i, s2 = result, s3 = objA,
// s4 = objB, s5 = slot record, s6 = the slot's object.
//@psx routine game_characters::overlapping_object 0x80049C64:0x11C
//@psx game 0x80049C64 game_characters::overlapping_object
//@psx game-resume 0x80049CA0 game_characters::overlapping_object
//@psx game-resume 0x80049CD8 game_characters::overlapping_object
//@psx game-resume 0x80049CE8 game_characters::overlapping_object
//@psx game-resume 0x80049CFC game_characters::overlapping_object
//@psx game-resume 0x80049D0C game_characters::overlapping_object
//@psx game-resume 0x80049D14 game_characters::overlapping_object
//@psx game-resume 0x80049D18 game_characters::overlapping_object
//@psx game-resume 0x80049D2C game_characters::overlapping_object
//@psx game-resume 0x80049D40 game_characters::overlapping_object
//@psx game-resume 0x80049D48 game_characters::overlapping_object
//@psx game-resume 0x80049D50 game_characters::overlapping_object
void overlapping_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OVERLAPPING_OBJECT)
    PSX_BLOCK(ctx, 0x80049C64, 17) {
        open_frame(ctx, QUERY_FRAME);
        CHARS_TRY(save_regs(ctx, here(), QUERY_SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, OBJECT_ADDRESS);
        set(ctx, S3, OBJECT_POOL + OBJECT_SIZE * reg(ctx, A0));
        steps(ctx, OBJECT_ADDRESS);
        set(ctx, S4, OBJECT_POOL + OBJECT_SIZE * reg(ctx, A1));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, A1));
        PSX_CALL(ctx, SIDE_OBJECT_TABLE, 0x80049CA0);
    }
    PSX_RESUME(0x80049CA0)
    PSX_BLOCK(ctx, 0x80049CA0, 4) {
        li(ctx, S0, reg(ctx, V0));
        li(ctx, S5, reg(ctx, V0) + SLOT_RECORDS);
        li(ctx, S1, 0);
        li(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80049CD8);
    }
    // Slot i: empty or skipped slots are passed over.
    PSX_RESUME(0x80049CD8)
    PSX_BLOCK(ctx, 0x80049CD8, 4) {
        CHARS_TRY(lw_at(ctx, S6, S0, 0));
        steps(ctx, 3);  // nop; beq s6, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0x80049D18, 0x80049CE8);
    }
    PSX_RESUME(0x80049CE8)
    PSX_BLOCK(ctx, 0x80049CE8, 5) {
        CHARS_TRY(lhu_at(ctx, V0, S5, SLOT_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & SLOT_SKIPPED);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80049D18, 0x80049CFC);
    }
    PSX_RESUME(0x80049CFC)
    PSX_BLOCK(ctx, 0x80049CFC, 5) {
        overlap_args(ctx, S6);
        PSX_CALL(ctx, BOX_OVERLAP, 0x80049D0C);
    }
    PSX_RESUME(0x80049D0C)
    PSX_BLOCK(ctx, 0x80049D0C, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80049D18, 0x80049D14);
    }
    PSX_RESUME(0x80049D14)
    PSX_BLOCK(ctx, 0x80049D14, 1) {
        li(ctx, S2, reg(ctx, S6));
        PSX_GOTO(ctx, 0x80049D18);
    }
    PSX_RESUME(0x80049D18)
    PSX_BLOCK(ctx, 0x80049D18, 6) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S0, reg(ctx, S0) + 4);
        li(ctx, S5, reg(ctx, S5) + SLOT_RECORD_SIZE);
        li(ctx, V0, sreg(ctx, S1) < static_cast<int32_t>(SLOTS) ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80049CD8, 0x80049D2C);
    }
    // Side B's own object.
    PSX_RESUME(0x80049D2C)
    PSX_BLOCK(ctx, 0x80049D2C, 5) {
        overlap_args(ctx, S4);
        PSX_CALL(ctx, BOX_OVERLAP, 0x80049D40);
    }
    PSX_RESUME(0x80049D40)
    PSX_BLOCK(ctx, 0x80049D40, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80049D50, 0x80049D48);
    }
    PSX_RESUME(0x80049D48)
    PSX_BLOCK(ctx, 0x80049D48, 1) {
        li(ctx, S2, reg(ctx, S4));
        PSX_GOTO(ctx, 0x80049D50);
    }
    PSX_RESUME(0x80049D50)
    PSX_BLOCK(ctx, 0x80049D50, 11) {
        li(ctx, V0, reg(ctx, S2));
        CHARS_TRY(load_regs(ctx, here(), QUERY_SAVES, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, QUERY_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = control record, a1 = object, a2 = side record: one draw; r mod 30 = 0 and the facings
// differing set command 0x1D and clear the busy byte (v0 = 1), else v0 = 0.
// Frame 32 bytes: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_characters::facing_chance 0x80049D80:0xA0
//@psx game 0x80049D80 game_characters::facing_chance
//@psx game-resume 0x80049DA8 game_characters::facing_chance
//@psx game-resume 0x80049DDC game_characters::facing_chance
//@psx game-resume 0x80049DF0 game_characters::facing_chance
//@psx game-resume 0x80049DFC game_characters::facing_chance
void facing_chance(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FACING_CHANCE_ROUTINE)
    PSX_BLOCK(ctx, 0x80049D80, 10) {
        open_frame(ctx, 32);
        CHARS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80049DA8);
    }
    PSX_RESUME(0x80049DA8)
    PSX_BLOCK(ctx, 0x80049DA8, 13) {
        li(ctx, V1, FACING_CHANCE);
        rk::div(ctx, V0, V1);
        steps(ctx, DIVIDE_CHECKS);
        mfhi(ctx, V0);
        steps(ctx, 1);  // bne v0, zero
        const bool miss = reg(ctx, V0) != 0;
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, miss, 0x80049DFC, 0x80049DDC);
    }
    PSX_RESUME(0x80049DDC)
    PSX_BLOCK(ctx, 0x80049DDC, 5) {
        CHARS_TRY(lhu_at(ctx, V0, S1, OBJECT_FACING));
        CHARS_TRY(lhu_at(ctx, V1, S2, SIDE_FACING));
        steps(ctx, 2);  // nop; beq v0, v1
        const bool same = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, same, 0x80049DFC, 0x80049DF0);
    }
    PSX_RESUME(0x80049DF0)
    PSX_BLOCK(ctx, 0x80049DF0, 4) {
        li(ctx, V0, FACING_COMMAND);
        CHARS_TRY(sh_at(ctx, V0, S0, RECORD_COMMAND));
        sb_at(ctx, ZERO, S0, RECORD_BUSY);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80049DFC);
    }
    PSX_RESUME(0x80049DFC)
    PSX_BLOCK(ctx, 0x80049DFC, 7) {
        CHARS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        steps(ctx, 1);  // nop: estimate
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a1 = side record (a0 not read): 1 when its signed half +0 is at most 0x5E and not 0.
// Frame 24 bytes: s0 +16, ra +20; v1 = the result.
//@psx routine game_characters::side_bar_drawn 0x8004A538:0x50
//@psx game 0x8004A538 game_characters::side_bar_drawn
//@psx game-resume 0x8004A558 game_characters::side_bar_drawn
//@psx game-resume 0x8004A560 game_characters::side_bar_drawn
//@psx game-resume 0x8004A570 game_characters::side_bar_drawn
void side_bar_drawn(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_BAR_DRAWN)
    PSX_BLOCK(ctx, 0x8004A538, 8) {
        open_frame(ctx, 24);
        CHARS_TRY(sw_at(ctx, S0, SP, 16));
        CHARS_TRY(sw_at(ctx, RA, SP, 20));
        li(ctx, S0, reg(ctx, A1));
        steps(ctx, 2);  // nop; jal
        li(ctx, A0, reg(ctx, A1));
        steps(ctx, 1);  // nop: estimate
        PSX_CALL(ctx, HEALTH_AT_MOST_5E, 0x8004A558);
    }
    PSX_RESUME(0x8004A558)
    PSX_BLOCK(ctx, 0x8004A558, 2) {
        steps(ctx, 1);  // beq v0, zero
        li(ctx, V1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004A570, 0x8004A560);
    }
    PSX_RESUME(0x8004A560)
    PSX_BLOCK(ctx, 0x8004A560, 4) {
        CHARS_TRY(lh_at(ctx, V0, S0, 0));
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V0) != 0 ? 1 : 0);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8004A570);
    }
    PSX_RESUME(0x8004A570)
    PSX_BLOCK(ctx, 0x8004A570, 6) {
        li(ctx, V0, reg(ctx, V1));
        CHARS_TRY(lw_at(ctx, RA, SP, 20));
        CHARS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 1 when either side's computer byte equals 1.
//@psx routine game_characters::any_cpu_flag_one 0x8004A588:0x34
//@psx game 0x8004A588 game_characters::any_cpu_flag_one
//@psx game-resume 0x8004A5A0 game_characters::any_cpu_flag_one
//@psx game-resume 0x8004A5B0 game_characters::any_cpu_flag_one
//@psx game-resume 0x8004A5B4 game_characters::any_cpu_flag_one
void any_cpu_flag_one(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ANY_CPU_FLAG_ONE)
    PSX_BLOCK(ctx, 0x8004A588, 6) {
        load_cpu_flag(ctx, CPU_FLAG_0);
        li(ctx, V1, 1);
        steps(ctx, 2);  // nop; beq v0, v1
        const bool one = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, AT, high_half(CPU_FLAG_1));  // slot: lui at
        PSX_BRANCH(ctx, one, 0x8004A5B0, 0x8004A5A0);
    }
    PSX_RESUME(0x8004A5A0)
    PSX_BLOCK(ctx, 0x8004A5A0, 4) {
        lbu_at(ctx, V0, AT, low_half(CPU_FLAG_1));
        steps(ctx, 2);  // nop; bne v0, v1
        const bool other = reg(ctx, V0) != reg(ctx, V1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, other, 0x8004A5B4, 0x8004A5B0);
    }
    PSX_RESUME(0x8004A5B0)
    PSX_BLOCK(ctx, 0x8004A5B0, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8004A5B4);
    }
    PSX_RESUME(0x8004A5B4)
    PSX_BLOCK(ctx, 0x8004A5B4, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 1 when both sides' computer bytes are 0.
//@psx routine game_characters::no_cpu_side 0x8004A5BC:0x34
//@psx game 0x8004A5BC game_characters::no_cpu_side
//@psx game-resume 0x8004A5D4 game_characters::no_cpu_side
//@psx game-resume 0x8004A5E4 game_characters::no_cpu_side
//@psx game-resume 0x8004A5E8 game_characters::no_cpu_side
void no_cpu_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NO_CPU_SIDE)
    PSX_BLOCK(ctx, 0x8004A5BC, 6) {
        load_cpu_flag(ctx, CPU_FLAG_0);
        steps(ctx, 3);  // nop; nop; bne v0, zero
        const bool set0 = reg(ctx, V0) != 0;
        li(ctx, AT, high_half(CPU_FLAG_1));  // slot: lui at
        PSX_BRANCH(ctx, set0, 0x8004A5E4, 0x8004A5D4);
    }
    PSX_RESUME(0x8004A5D4)
    PSX_BLOCK(ctx, 0x8004A5D4, 4) {
        lbu_at(ctx, V0, AT, low_half(CPU_FLAG_1));
        steps(ctx, 2);  // nop; b
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_GOTO(ctx, 0x8004A5E8);
    }
    PSX_RESUME(0x8004A5E4)
    PSX_BLOCK(ctx, 0x8004A5E4, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8004A5E8);
    }
    PSX_RESUME(0x8004A5E8)
    PSX_BLOCK(ctx, 0x8004A5E8, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
