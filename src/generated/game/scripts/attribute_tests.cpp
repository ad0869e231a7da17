// Frame-attribute tests on the attribute word of an object's running script record: 22
// numbered conditions through the game's condition table, the classifier over four of them,
// two 2-bit fields and seven single-bit getters. a0 = address of the word.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t CONDITIONS = 22;
// estimate: the table jump (lui, addiu, sll, addu, lw, nop, jr, nop)
constexpr uint32_t CONDITION_TABLE_JUMP = 8;
// estimates: the field routines' heads (load, mask, first compare) and the classifier's frame
constexpr uint32_t FIELD_6_HEAD = 8, FIELD_24_HEAD = 7, CLASSIFY_HEAD = 9;

// lw v0, 0(a0); nop (or lui v1, mask); mask; jr ra; sltu v0, zero, v0 (set) or sltiu v0, v0, 1
bool bit_getter(CPUState* ctx, uint32_t mask, bool set)
{
    if (!lw_at(ctx, V0, A0, 0))
        return false;
    if (mask > 0xFFFF)
        li(ctx, V1, mask);
    else
        steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) & mask);
    steps(ctx, 1);
    li(ctx, V0, (reg(ctx, V0) != 0) == set ? 1 : 0);
    return true;
}

} // namespace

// v0 = 1 when the word at a0 meets condition a1 (0-21, by the game's table), else 0; the word
// is read first whatever a1 is.
//@psx alias game_scripts::condition_body 0x8002EDDC:0x150
//@psx game 0x8002EDDC game_scripts::condition_body
//@psx game-resume 0x8002EDEC game_scripts::condition_body
//@psx game 0x8002EE0C game_scripts::condition_body
//@psx game 0x8002EE14 game_scripts::condition_body
//@psx game 0x8002EE1C game_scripts::condition_body
//@psx game 0x8002EE24 game_scripts::condition_body
//@psx game 0x8002EE2C game_scripts::condition_body
//@psx game-resume 0x8002EE38 game_scripts::condition_body
//@psx game 0x8002EE40 game_scripts::condition_body
//@psx game 0x8002EE48 game_scripts::condition_body
//@psx game-resume 0x8002EE54 game_scripts::condition_body
//@psx game 0x8002EE5C game_scripts::condition_body
//@psx game 0x8002EE64 game_scripts::condition_body
//@psx game 0x8002EE6C game_scripts::condition_body
//@psx game-resume 0x8002EE78 game_scripts::condition_body
//@psx game 0x8002EE7C game_scripts::condition_body
//@psx game-resume 0x8002EE80 game_scripts::condition_body
//@psx game-resume 0x8002EE8C game_scripts::condition_body
//@psx game-resume 0x8002EE94 game_scripts::condition_body
//@psx game 0x8002EE9C game_scripts::condition_body
//@psx game-resume 0x8002EEAC game_scripts::condition_body
//@psx game-resume 0x8002EEB4 game_scripts::condition_body
//@psx game 0x8002EEBC game_scripts::condition_body
//@psx game-resume 0x8002EEC8 game_scripts::condition_body
//@psx game 0x8002EED0 game_scripts::condition_body
//@psx game 0x8002EED8 game_scripts::condition_body
//@psx game 0x8002EEE0 game_scripts::condition_body
//@psx game 0x8002EEE8 game_scripts::condition_body
//@psx game 0x8002EEF0 game_scripts::condition_body
//@psx game 0x8002EEF8 game_scripts::condition_body
//@psx game 0x8002EF00 game_scripts::condition_body
//@psx game 0x8002EF08 game_scripts::condition_body
//@psx game 0x8002EF10 game_scripts::condition_body
//@psx game-resume 0x8002EF14 game_scripts::condition_body
//@psx game-resume 0x8002EF18 game_scripts::condition_body
//@psx game-resume 0x8002EF20 game_scripts::condition_body
//@psx game-resume 0x8002EF24 game_scripts::condition_body
void condition_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // lw a0, 0(a0); sltiu v0, a1, 22; beq v0, zero, tail; move a2, zero
    PSX_ALIAS_ENTRY(0x8002EDDC)
    PSX_BLOCK(ctx, 0x8002EDDC, 4) {
        SCRIPTS_TRY(lw_at(ctx, A0, A0, 0));
        li(ctx, V0, reg(ctx, A1) < CONDITIONS ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A2, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002EF24, 0x8002EDEC);
    }
    // lui v0; addiu v0, table; sll v1, a1, 2; addu v1, v0; lw v0, 0(v1); nop; jr v0; nop
    PSX_RESUME(0x8002EDEC)
    PSX_BLOCK(ctx, 0x8002EDEC, CONDITION_TABLE_JUMP) {
        li(ctx, V0, hi_part(CONDITION_TABLE));
        li(ctx, V0, CONDITION_TABLE);
        li(ctx, V1, reg(ctx, A1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        SCRIPTS_TRY(lw_at(ctx, V0, V1, 0));
        steps(ctx, CONDITION_TABLE_JUMP - 5);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // j 0x8002EF18; andi v0, a0, 0x2000
    PSX_ALIAS_ENTRY(0x8002EE0C)
    PSX_BLOCK(ctx, 0x8002EE0C, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x2000);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // j 0x8002EF14; lui v0, 0x4
    PSX_ALIAS_ENTRY(0x8002EE14)
    PSX_BLOCK(ctx, 0x8002EE14, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x40000);
        PSX_GOTO(ctx, 0x8002EF14);
    }
    // j 0x8002EF14; lui v0, 0x8
    PSX_ALIAS_ENTRY(0x8002EE1C)
    PSX_BLOCK(ctx, 0x8002EE1C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x80000);
        PSX_GOTO(ctx, 0x8002EF14);
    }
    // j 0x8002EF18; andi v0, a0, 0x1
    PSX_ALIAS_ENTRY(0x8002EE24)
    PSX_BLOCK(ctx, 0x8002EE24, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x1);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // andi v0, a0, 0x1; bne v0, zero, tail; nop
    PSX_ALIAS_ENTRY(0x8002EE2C)
    PSX_BLOCK(ctx, 0x8002EE2C, 3) {
        li(ctx, V0, reg(ctx, A0) & 0x1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002EF24, 0x8002EE38);
    }
    // j tail; li a2, 1
    PSX_RESUME(0x8002EE38)
    PSX_BLOCK(ctx, 0x8002EE38, 2) {
        steps(ctx, 1);
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x8002EF24);
    }
    // j 0x8002EF18; andi v0, a0, 0x2
    PSX_ALIAS_ENTRY(0x8002EE40)
    PSX_BLOCK(ctx, 0x8002EE40, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x2);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // andi v0, a0, 0x2; bne v0, zero, tail; nop
    PSX_ALIAS_ENTRY(0x8002EE48)
    PSX_BLOCK(ctx, 0x8002EE48, 3) {
        li(ctx, V0, reg(ctx, A0) & 0x2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002EF24, 0x8002EE54);
    }
    // j tail; li a2, 1
    PSX_RESUME(0x8002EE54)
    PSX_BLOCK(ctx, 0x8002EE54, 2) {
        steps(ctx, 1);
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x8002EF24);
    }
    // j 0x8002EF18; andi v0, a0, 0x4
    PSX_ALIAS_ENTRY(0x8002EE5C)
    PSX_BLOCK(ctx, 0x8002EE5C, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x4);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // j 0x8002EF18; andi v0, a0, 0x10
    PSX_ALIAS_ENTRY(0x8002EE64)
    PSX_BLOCK(ctx, 0x8002EE64, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x10);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // andi v0, a0, 8; beq v0, zero, 0x8002EE80; andi v0, a0, 1
    PSX_ALIAS_ENTRY(0x8002EE6C)
    PSX_BLOCK(ctx, 0x8002EE6C, 3) {
        li(ctx, V0, reg(ctx, A0) & 8);
        steps(ctx, 1);
        const bool clear = reg(ctx, V0) == 0;
        li(ctx, V0, reg(ctx, A0) & 1);
        PSX_BRANCH(ctx, clear, 0x8002EE80, 0x8002EE78);
    }
    // li a2, 1 (then on through the next entry)
    PSX_RESUME(0x8002EE78)
    PSX_BLOCK(ctx, 0x8002EE78, 1) {
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x8002EE7C);
    }
    // andi v0, a0, 1
    PSX_ALIAS_ENTRY(0x8002EE7C)
    PSX_BLOCK(ctx, 0x8002EE7C, 1) {
        li(ctx, V0, reg(ctx, A0) & 1);
        PSX_GOTO(ctx, 0x8002EE80);
    }
    // andi v1, a0, 0x22; bne v0, zero, tail; li v0, 0x22
    PSX_RESUME(0x8002EE80)
    PSX_BLOCK(ctx, 0x8002EE80, 3) {
        li(ctx, V1, reg(ctx, A0) & 0x22);
        steps(ctx, 1);
        const bool bit_0 = reg(ctx, V0) != 0;
        li(ctx, V0, 0x22);
        PSX_BRANCH(ctx, bit_0, 0x8002EF24, 0x8002EE8C);
    }
    // bne v1, v0, tail; nop
    PSX_RESUME(0x8002EE8C)
    PSX_BLOCK(ctx, 0x8002EE8C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002EF24, 0x8002EE94);
    }
    // j tail; li a2, 1
    PSX_RESUME(0x8002EE94)
    PSX_BLOCK(ctx, 0x8002EE94, 2) {
        steps(ctx, 1);
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x8002EF24);
    }
    // andi v0, a0, 1; andi v1, a0, 0x22; bne v0, zero, tail; li v0, 2
    PSX_ALIAS_ENTRY(0x8002EE9C)
    PSX_BLOCK(ctx, 0x8002EE9C, 4) {
        li(ctx, V0, reg(ctx, A0) & 1);
        li(ctx, V1, reg(ctx, A0) & 0x22);
        steps(ctx, 1);
        const bool bit_0 = reg(ctx, V0) != 0;
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, bit_0, 0x8002EF24, 0x8002EEAC);
    }
    // bne v1, v0, tail; nop
    PSX_RESUME(0x8002EEAC)
    PSX_BLOCK(ctx, 0x8002EEAC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8002EF24, 0x8002EEB4);
    }
    // j tail; li a2, 1
    PSX_RESUME(0x8002EEB4)
    PSX_BLOCK(ctx, 0x8002EEB4, 2) {
        steps(ctx, 1);
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x8002EF24);
    }
    // andi v0, a0, 0x110; bne v0, zero, tail; nop
    PSX_ALIAS_ENTRY(0x8002EEBC)
    PSX_BLOCK(ctx, 0x8002EEBC, 3) {
        li(ctx, V0, reg(ctx, A0) & 0x110);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002EF24, 0x8002EEC8);
    }
    // j tail; li a2, 1
    PSX_RESUME(0x8002EEC8)
    PSX_BLOCK(ctx, 0x8002EEC8, 2) {
        steps(ctx, 1);
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x8002EF24);
    }
    // j 0x8002EF18; andi v0, a0, 0x100
    PSX_ALIAS_ENTRY(0x8002EED0)
    PSX_BLOCK(ctx, 0x8002EED0, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x100);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // j 0x8002EF18; andi v0, a0, 0x200
    PSX_ALIAS_ENTRY(0x8002EED8)
    PSX_BLOCK(ctx, 0x8002EED8, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x200);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // j 0x8002EF18; andi v0, a0, 0x400
    PSX_ALIAS_ENTRY(0x8002EEE0)
    PSX_BLOCK(ctx, 0x8002EEE0, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x400);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // j 0x8002EF18; andi v0, a0, 0x800
    PSX_ALIAS_ENTRY(0x8002EEE8)
    PSX_BLOCK(ctx, 0x8002EEE8, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x800);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // j 0x8002EF18; andi v0, a0, 0x1000
    PSX_ALIAS_ENTRY(0x8002EEF0)
    PSX_BLOCK(ctx, 0x8002EEF0, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0) & 0x1000);
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // j 0x8002EF14; lui v0, 0x10
    PSX_ALIAS_ENTRY(0x8002EEF8)
    PSX_BLOCK(ctx, 0x8002EEF8, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x100000);
        PSX_GOTO(ctx, 0x8002EF14);
    }
    // j 0x8002EF14; lui v0, 0x20
    PSX_ALIAS_ENTRY(0x8002EF00)
    PSX_BLOCK(ctx, 0x8002EF00, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x200000);
        PSX_GOTO(ctx, 0x8002EF14);
    }
    // j 0x8002EF14; lui v0, 0x40
    PSX_ALIAS_ENTRY(0x8002EF08)
    PSX_BLOCK(ctx, 0x8002EF08, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0x400000);
        PSX_GOTO(ctx, 0x8002EF14);
    }
    // lui v0, 0x80 (then on)
    PSX_ALIAS_ENTRY(0x8002EF10)
    PSX_BLOCK(ctx, 0x8002EF10, 1) {
        li(ctx, V0, 0x800000);
        PSX_GOTO(ctx, 0x8002EF14);
    }
    // and v0, a0
    PSX_RESUME(0x8002EF14)
    PSX_BLOCK(ctx, 0x8002EF14, 1) {
        li(ctx, V0, reg(ctx, V0) & reg(ctx, A0));
        PSX_GOTO(ctx, 0x8002EF18);
    }
    // beq v0, zero, tail; nop
    PSX_RESUME(0x8002EF18)
    PSX_BLOCK(ctx, 0x8002EF18, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002EF24, 0x8002EF20);
    }
    // li a2, 1
    PSX_RESUME(0x8002EF20)
    PSX_BLOCK(ctx, 0x8002EF20, 1) {
        li(ctx, A2, 1);
        PSX_GOTO(ctx, 0x8002EF24);
    }
    // jr ra; move v0, a2
    PSX_RESUME(0x8002EF24)
    PSX_BLOCK(ctx, 0x8002EF24, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// v0 = bits 6-7 of the first byte at a0, by compares with 0x40, below, 0x80 and 0xC0.
//@psx routine game_scripts::field_bits_6_7 0x8002EF2C:0x60
//@psx game 0x8002EF2C game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF4C game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF58 game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF60 game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF68 game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF70 game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF78 game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF80 game_scripts::field_bits_6_7
//@psx game-resume 0x8002EF84 game_scripts::field_bits_6_7
void field_bits_6_7(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002EF2C)
    // lbu v0, 0(a0); nop; andi v1, v0, 0xC0; li v0, 0x40; (nops); beq v1, v0, one; move a0, zero
    PSX_BLOCK(ctx, 0x8002EF2C, FIELD_6_HEAD) {
        lbu_at(ctx, V0, A0, 0);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) & 0xC0);
        li(ctx, V0, 0x40);
        steps(ctx, FIELD_6_HEAD - 5);
        li(ctx, A0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002EF70, 0x8002EF4C);
    }
    // slti v0, v1, 0x41; bne v0, zero, end; li v0, 0x80
    PSX_RESUME(0x8002EF4C)
    PSX_BLOCK(ctx, 0x8002EF4C, 3) {
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < 0x41 ? 1 : 0);
        steps(ctx, 1);
        const bool below = reg(ctx, V0) != 0;
        li(ctx, V0, 0x80);
        PSX_BRANCH(ctx, below, 0x8002EF84, 0x8002EF58);
    }
    // beq v1, v0, two; li v0, 0xC0
    PSX_RESUME(0x8002EF58)
    PSX_BLOCK(ctx, 0x8002EF58, 2) {
        steps(ctx, 1);
        const bool two = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, 0xC0);
        PSX_BRANCH(ctx, two, 0x8002EF78, 0x8002EF60);
    }
    // beq v1, v0, three; nop
    PSX_RESUME(0x8002EF60)
    PSX_BLOCK(ctx, 0x8002EF60, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002EF80, 0x8002EF68);
    }
    // j end; nop
    PSX_RESUME(0x8002EF68)
    PSX_BLOCK(ctx, 0x8002EF68, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8002EF84);
    }
    // j end; li a0, 1
    PSX_RESUME(0x8002EF70)
    PSX_BLOCK(ctx, 0x8002EF70, 2) {
        steps(ctx, 1);
        li(ctx, A0, 1);
        PSX_GOTO(ctx, 0x8002EF84);
    }
    // j end; li a0, 2
    PSX_RESUME(0x8002EF78)
    PSX_BLOCK(ctx, 0x8002EF78, 2) {
        steps(ctx, 1);
        li(ctx, A0, 2);
        PSX_GOTO(ctx, 0x8002EF84);
    }
    // li a0, 3
    PSX_RESUME(0x8002EF80)
    PSX_BLOCK(ctx, 0x8002EF80, 1) {
        li(ctx, A0, 3);
        PSX_GOTO(ctx, 0x8002EF84);
    }
    // jr ra; move v0, a0
    PSX_RESUME(0x8002EF84)
    PSX_BLOCK(ctx, 0x8002EF84, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = bits 24-25 of the word at a0, by signed compares with 0x01000000, 0x02000000, 0x03000000.
//@psx routine game_scripts::field_bits_24_25 0x8002EF8C:0x5C
//@psx game 0x8002EF8C game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFA8 game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFB4 game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFBC game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFC4 game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFCC game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFD4 game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFDC game_scripts::field_bits_24_25
//@psx game-resume 0x8002EFE0 game_scripts::field_bits_24_25
void field_bits_24_25(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002EF8C)
    // lw v0, 0(a0); lui a0, 0x300; and v1, v0, a0; lui v0, 0x100; (nop); beq v1, v0, one;
    // move a1, zero
    PSX_BLOCK(ctx, 0x8002EF8C, FIELD_24_HEAD) {
        SCRIPTS_TRY(lw_at(ctx, V0, A0, 0));
        li(ctx, A0, 0x03000000);
        li(ctx, V1, reg(ctx, V0) & reg(ctx, A0));
        li(ctx, V0, 0x01000000);
        steps(ctx, FIELD_24_HEAD - 5);
        li(ctx, A1, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002EFCC, 0x8002EFA8);
    }
    // slt v0, v0, v1; beq v0, zero, end; lui v0, 0x200
    PSX_RESUME(0x8002EFA8)
    PSX_BLOCK(ctx, 0x8002EFA8, 3) {
        li(ctx, V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 1);
        const bool below = reg(ctx, V0) == 0;
        li(ctx, V0, 0x02000000);
        PSX_BRANCH(ctx, below, 0x8002EFE0, 0x8002EFB4);
    }
    // beq v1, v0, two; lui v0, 0x300
    PSX_RESUME(0x8002EFB4)
    PSX_BLOCK(ctx, 0x8002EFB4, 2) {
        steps(ctx, 1);
        const bool two = reg(ctx, V1) == reg(ctx, V0);
        li(ctx, V0, 0x03000000);
        PSX_BRANCH(ctx, two, 0x8002EFD4, 0x8002EFBC);
    }
    // beq v1, v0, three; nop
    PSX_RESUME(0x8002EFBC)
    PSX_BLOCK(ctx, 0x8002EFBC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8002EFDC, 0x8002EFC4);
    }
    // j end; nop
    PSX_RESUME(0x8002EFC4)
    PSX_BLOCK(ctx, 0x8002EFC4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8002EFE0);
    }
    // j end; li a1, 1
    PSX_RESUME(0x8002EFCC)
    PSX_BLOCK(ctx, 0x8002EFCC, 2) {
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_GOTO(ctx, 0x8002EFE0);
    }
    // j end; li a1, 2
    PSX_RESUME(0x8002EFD4)
    PSX_BLOCK(ctx, 0x8002EFD4, 2) {
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_GOTO(ctx, 0x8002EFE0);
    }
    // li a1, 3
    PSX_RESUME(0x8002EFDC)
    PSX_BLOCK(ctx, 0x8002EFDC, 1) {
        li(ctx, A1, 3);
        PSX_GOTO(ctx, 0x8002EFE0);
    }
    // jr ra; move v0, a1
    PSX_RESUME(0x8002EFE0)
    PSX_BLOCK(ctx, 0x8002EFE0, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 0 if condition 0 holds, else 1 for condition 7, 2 for 8, 3 for 3, else -1 (asked in
// that order, a0 afresh each time). Frame 24: s0 +16, ra +20.
//@psx routine game_scripts::classify 0x8002EFE8:0x7C
//@psx game 0x8002EFE8 game_scripts::classify
//@psx game-resume 0x8002F00C game_scripts::classify
//@psx game-resume 0x8002F014 game_scripts::classify
//@psx game-resume 0x8002F020 game_scripts::classify
//@psx game-resume 0x8002F028 game_scripts::classify
//@psx game-resume 0x8002F034 game_scripts::classify
//@psx game-resume 0x8002F03C game_scripts::classify
//@psx game-resume 0x8002F048 game_scripts::classify
//@psx game-resume 0x8002F050 game_scripts::classify
//@psx game-resume 0x8002F054 game_scripts::classify
void classify(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLASSIFY)
    // addiu sp, -24; sw s0, 16(sp); move s0, a0; sw ra, 20(sp); (nops); jal test; move a1, zero
    PSX_BLOCK(ctx, 0x8002EFE8, CLASSIFY_HEAD) {
        open_frame(ctx, 24);
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        li(ctx, S0, reg(ctx, A0));
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 20));
        steps(ctx, CLASSIFY_HEAD - 5);
        li(ctx, A1, 0);
        PSX_CALL_NATIVE_ENTRY(ctx, TEST_CONDITION, 0x8002F00C, condition_body);
    }
    // bne v0, zero, end; li v0, 0
    PSX_RESUME(0x8002F00C)
    PSX_BLOCK(ctx, 0x8002F00C, 2) {
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, holds, 0x8002F054, 0x8002F014);
    }
    // li a1, 7; jal test; move a0, s0
    PSX_RESUME(0x8002F014)
    PSX_BLOCK(ctx, 0x8002F014, 3) {
        li(ctx, A1, 7);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE_ENTRY(ctx, TEST_CONDITION, 0x8002F020, condition_body);
    }
    // bne v0, zero, end; li v0, 1
    PSX_RESUME(0x8002F020)
    PSX_BLOCK(ctx, 0x8002F020, 2) {
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, holds, 0x8002F054, 0x8002F028);
    }
    // li a1, 8; jal test; move a0, s0
    PSX_RESUME(0x8002F028)
    PSX_BLOCK(ctx, 0x8002F028, 3) {
        li(ctx, A1, 8);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE_ENTRY(ctx, TEST_CONDITION, 0x8002F034, condition_body);
    }
    // bne v0, zero, end; li v0, 2
    PSX_RESUME(0x8002F034)
    PSX_BLOCK(ctx, 0x8002F034, 2) {
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, holds, 0x8002F054, 0x8002F03C);
    }
    // li a1, 3; jal test; move a0, s0
    PSX_RESUME(0x8002F03C)
    PSX_BLOCK(ctx, 0x8002F03C, 3) {
        li(ctx, A1, 3);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE_ENTRY(ctx, TEST_CONDITION, 0x8002F048, condition_body);
    }
    // bne v0, zero, end; li v0, 3
    PSX_RESUME(0x8002F048)
    PSX_BLOCK(ctx, 0x8002F048, 2) {
        steps(ctx, 1);
        const bool holds = reg(ctx, V0) != 0;
        li(ctx, V0, 3);
        PSX_BRANCH(ctx, holds, 0x8002F054, 0x8002F050);
    }
    // li v0, -1
    PSX_RESUME(0x8002F050)
    PSX_BLOCK(ctx, 0x8002F050, 1) {
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8002F054);
    }
    // lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x8002F054)
    PSX_BLOCK(ctx, 0x8002F054, 4) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x2000 of the word at a0 is set, else 0.
//@psx routine game_scripts::bit_13_set 0x8002F064:0x14
//@psx game 0x8002F064 game_scripts::bit_13_set
void bit_13_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F064)
    PSX_BLOCK(ctx, 0x8002F064, 5) {
        SCRIPTS_TRY(bit_getter(ctx, 0x2000, true));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x4000 of the word at a0 is set, else 0.
//@psx routine game_scripts::bit_14_set 0x8002F078:0x14
//@psx game 0x8002F078 game_scripts::bit_14_set
void bit_14_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F078)
    PSX_BLOCK(ctx, 0x8002F078, 5) {
        SCRIPTS_TRY(bit_getter(ctx, 0x4000, true));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = bit 15 of the word: lbu v0, 1(a0); jr ra; srl v0, 7
//@psx routine game_scripts::bit_15 0x8002F08C:0xC
//@psx game 0x8002F08C game_scripts::bit_15
void bit_15(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F08C)
    PSX_BLOCK(ctx, 0x8002F08C, 3) {
        lbu_at(ctx, V0, A0, 1);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) >> 7);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x10000 of the word at a0 is clear, else 0.
//@psx routine game_scripts::bit_16_clear 0x8002F098:0x14
//@psx game 0x8002F098 game_scripts::bit_16_clear
void bit_16_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F098)
    PSX_BLOCK(ctx, 0x8002F098, 5) {
        SCRIPTS_TRY(bit_getter(ctx, 0x10000, false));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x400 of the word at a0 is set, else 0.
//@psx routine game_scripts::bit_10_set 0x8002F0AC:0x14
//@psx game 0x8002F0AC game_scripts::bit_10_set
void bit_10_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F0AC)
    PSX_BLOCK(ctx, 0x8002F0AC, 5) {
        SCRIPTS_TRY(bit_getter(ctx, 0x400, true));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x800 of the word at a0 is set, else 0.
//@psx routine game_scripts::bit_11_set 0x8002F0C0:0x14
//@psx game 0x8002F0C0 game_scripts::bit_11_set
void bit_11_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F0C0)
    PSX_BLOCK(ctx, 0x8002F0C0, 5) {
        SCRIPTS_TRY(bit_getter(ctx, 0x800, true));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when bit 0x1000 of the word at a0 is set, else 0.
//@psx routine game_scripts::bit_12_set 0x8002F0D4:0x14
//@psx game 0x8002F0D4 game_scripts::bit_12_set
void bit_12_set(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002F0D4)
    PSX_BLOCK(ctx, 0x8002F0D4, 5) {
        SCRIPTS_TRY(bit_getter(ctx, 0x1000, true));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
