// The computer side's decision: a situation code from the distance group and four flag bits,
// replaced by each later test that holds, then turned into the situation number 1..48. It also
// keeps the opponent-attack latch, the other side's flag-0x100 counter and the reaction latch,
// and re-initialises the control record when a freeze starts.
#include "characters.h"

#include <array>
#include <optional>

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t FLAG_TEST_A = 0x80019750, FLAG_TEST_B = 0x800197A4, FLAG_BIT_100 = 0x80019818,
                   FLAG_BIT_80 = 0x8001980C, REINIT_RECORD = 0x80054D90, RETURNING_TEXT = 0x80019C10;
constexpr uint32_t ATTACK_CONDITION = 0x12;
constexpr uint32_t LOOKUP_MESSAGE = 0x800117EC;
constexpr uint32_t SITUATIONS = 48, FREEZE_OWN = 42, FREEZE_OTHER = 43;

// Records.
constexpr int16_t SIDE_BUSY_BYTE = 0x22, SIDE_STATE_BITS = 0x147, SIDE_CONTACT = 0x2BB, SIDE_CONTACT_KIND = 0x2BC,
                  SIDE_DISTANCE = 0x2B6, SIDE_DISTANCE_SEEN = 0x2B7;
constexpr int16_t OBJECT_FRAME = 0x3C, OBJECT_BOX_FLAGS = 0x6C;
constexpr int16_t RECORD_ATTACK_LATCH = 0x20, RECORD_FLAG_100_FRAMES = 0x22, RECORD_REACTION_LATCH = 0x24,
                  RECORD_ATTRIBUTE = 0x28, RECORD_PREVIOUS_SITUATION = 0x10;

// Frame 48 bytes: s0-s5 +0x10, ra +0x28.
constexpr uint32_t FRAME = 48;
constexpr int16_t SAVES = 0x10;

// estimate: the three record addresses and the other side's index.
constexpr uint32_t RECORD_ADDRESSES = 16;
// estimate: the compiled compare tree that turns a code into its number.
constexpr uint32_t CODE_LOOKUP = 12;

// The situation number of a code; none for the codes without a row.
std::optional<uint32_t> situation_number(uint32_t code)
{
    struct Override {
        uint32_t code, number;
    };
    static constexpr std::array<Override, 12> OVERRIDES = {{{0x40, 37}, {0x50, 38}, {0x60, 39}, {0x80, 40},
                                                            {0x100, 41}, {0x200, 42}, {0x2000, 43}, {0x400, 44},
                                                            {0x410, 45}, {0x420, 46}, {0x800, 47}, {0x4000, 48}}};
    // Rows of the first form in number order: the low bits 0x8, 0x0, 0xA, 0x2, 0x9, 0x1, 0xB,
    // 0x3, 0xC, 0x4, 0xD, 0x5.
    static constexpr std::array<uint32_t, 12> ROWS = {0x8, 0x0, 0xA, 0x2, 0x9, 0x1, 0xB, 0x3, 0xC, 0x4, 0xD, 0x5};
    for (const Override& o : OVERRIDES)
        if (o.code == code)
            return o.number;
    const uint32_t group = code & ~0xFu;
    if (group != 0x00 && group != 0x10 && group != 0x20)
        return std::nullopt;
    for (uint32_t r = 0; r < ROWS.size(); ++r)
        if (ROWS[r] == (code & 0xF))
            return 1 + 3 * r + group / 0x10;
    return std::nullopt;
}

} // namespace

// a0 = side, a1 = control record; v0 = situation number. s0 = side, s1 = record, s2 = own side
// record, s3 = other side record, s4 = other object, s5 = the code.
//@psx routine game_characters::decide_situation 0x80048234:0x750
// Resume rows: the twelve call returns, and the start of every block of this code from
// 0x800482C8 to 0x8004895C (the guest has 193 rows there, one per basic block of its own code,
// whose addresses are not known here).
//@psx game 0x80048234 game_characters::decide_situation
//@psx game-resume 0x800482C8 game_characters::decide_situation
//@psx game-resume 0x800482D4 game_characters::decide_situation
//@psx game-resume 0x800482E8 game_characters::decide_situation
//@psx game-resume 0x800482F8 game_characters::decide_situation
//@psx game-resume 0x80048300 game_characters::decide_situation
//@psx game-resume 0x80048304 game_characters::decide_situation
//@psx game-resume 0x8004830C game_characters::decide_situation
//@psx game-resume 0x80048314 game_characters::decide_situation
//@psx game-resume 0x80048318 game_characters::decide_situation
//@psx game-resume 0x80048320 game_characters::decide_situation
//@psx game-resume 0x80048328 game_characters::decide_situation
//@psx game-resume 0x8004832C game_characters::decide_situation
//@psx game-resume 0x80048338 game_characters::decide_situation
//@psx game-resume 0x80048340 game_characters::decide_situation
//@psx game-resume 0x80048348 game_characters::decide_situation
//@psx game-resume 0x8004835C game_characters::decide_situation
//@psx game-resume 0x80048370 game_characters::decide_situation
//@psx game-resume 0x80048384 game_characters::decide_situation
//@psx game-resume 0x80048388 game_characters::decide_situation
//@psx game-resume 0x80048394 game_characters::decide_situation
//@psx game-resume 0x8004839C game_characters::decide_situation
//@psx game-resume 0x800483AC game_characters::decide_situation
//@psx game-resume 0x800483C0 game_characters::decide_situation
//@psx game-resume 0x800483C8 game_characters::decide_situation
//@psx game-resume 0x800483D8 game_characters::decide_situation
//@psx game-resume 0x800483DC game_characters::decide_situation
//@psx game-resume 0x800483EC game_characters::decide_situation
//@psx game-resume 0x800483F4 game_characters::decide_situation
//@psx game-resume 0x80048408 game_characters::decide_situation
//@psx game-resume 0x80048414 game_characters::decide_situation
//@psx game-resume 0x8004841C game_characters::decide_situation
//@psx game-resume 0x80048430 game_characters::decide_situation
//@psx game-resume 0x80048440 game_characters::decide_situation
//@psx game-resume 0x80048450 game_characters::decide_situation
//@psx game-resume 0x80048454 game_characters::decide_situation
//@psx game-resume 0x80048460 game_characters::decide_situation
//@psx game-resume 0x80048468 game_characters::decide_situation
//@psx game-resume 0x80048478 game_characters::decide_situation
//@psx game-resume 0x8004847C game_characters::decide_situation
//@psx game-resume 0x80048488 game_characters::decide_situation
//@psx game-resume 0x80048490 game_characters::decide_situation
//@psx game-resume 0x80048494 game_characters::decide_situation
//@psx game-resume 0x800484A4 game_characters::decide_situation
//@psx game-resume 0x800484A8 game_characters::decide_situation
//@psx game-resume 0x800484B0 game_characters::decide_situation
//@psx game-resume 0x800484BC game_characters::decide_situation
//@psx game-resume 0x800484C4 game_characters::decide_situation
//@psx game-resume 0x800484D0 game_characters::decide_situation
//@psx game-resume 0x800484D4 game_characters::decide_situation
//@psx game-resume 0x800484DC game_characters::decide_situation
//@psx game-resume 0x800484EC game_characters::decide_situation
//@psx game-resume 0x800484F4 game_characters::decide_situation
//@psx game-resume 0x800484FC game_characters::decide_situation
//@psx game-resume 0x80048934 game_characters::decide_situation
//@psx game-resume 0x80048944 game_characters::decide_situation
//@psx game-resume 0x8004894C game_characters::decide_situation
//@psx game-resume 0x80048958 game_characters::decide_situation
//@psx game-resume 0x8004895C game_characters::decide_situation
void decide_situation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECIDE_SITUATION)
    // Records, the distance class copied, the distance group.
    PSX_BLOCK(ctx, 0x80048234, 33) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, RECORD_ADDRESSES);
        {
            const uint32_t other = reg(ctx, A0) == 0 ? 1 : 0;
            set(ctx, S2, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, A0));
            set(ctx, S3, SIDE_RECORDS + SIDE_RECORD_SIZE * other);
            set(ctx, S4, OBJECT_POOL + OBJECT_SIZE * other);
        }
        lbu_at(ctx, V0, S2, SIDE_DISTANCE);
        steps(ctx, 1);  // nop
        sb_at(ctx, V0, S2, SIDE_DISTANCE_SEEN);
        li(ctx, S5, 0);
        li(ctx, V1, 2);
        steps(ctx, 1);  // bne v0, v1
        const bool not_2 = reg(ctx, V0) != reg(ctx, V1);
        steps(ctx, 1);  // nop
        PSX_BRANCH(ctx, not_2, 0x800482C8, 0x800482B8);
    }
    PSX_RESUME(0x800482B8)
    PSX_BLOCK(ctx, 0x800482B8, 2) {
        steps(ctx, 1);  // b
        li(ctx, S5, 0x10);
        PSX_GOTO(ctx, 0x800482E8);
    }
    PSX_RESUME(0x800482C8)
    PSX_BLOCK(ctx, 0x800482C8, 3) {
        li(ctx, V1, 4);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800482E8, 0x800482D4);
    }
    PSX_RESUME(0x800482D4)
    PSX_BLOCK(ctx, 0x800482D4, 1) {
        li(ctx, S5, 0x20);
        PSX_GOTO(ctx, 0x800482E8);
    }
    // Flag test A of the other side: bit 0x02.
    PSX_RESUME(0x800482E8)
    PSX_BLOCK(ctx, 0x800482E8, 4) {
        steps(ctx, 1);  // nop
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_TEST_A, 0x800482F8);
    }
    PSX_RESUME(0x800482F8)
    PSX_BLOCK(ctx, 0x800482F8, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048304, 0x80048300);
    }
    PSX_RESUME(0x80048300)
    PSX_BLOCK(ctx, 0x80048300, 1) {
        li(ctx, S5, reg(ctx, S5) | 0x02);
        PSX_GOTO(ctx, 0x80048304);
    }
    // Flag test A of the own side: bit 0x01.
    PSX_RESUME(0x80048304)
    PSX_BLOCK(ctx, 0x80048304, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, FLAG_TEST_A, 0x8004830C);
    }
    PSX_RESUME(0x8004830C)
    PSX_BLOCK(ctx, 0x8004830C, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048318, 0x80048314);
    }
    PSX_RESUME(0x80048314)
    PSX_BLOCK(ctx, 0x80048314, 1) {
        li(ctx, S5, reg(ctx, S5) | 0x01);
        PSX_GOTO(ctx, 0x80048318);
    }
    // Flag test B of the other side: bit 0x04.
    PSX_RESUME(0x80048318)
    PSX_BLOCK(ctx, 0x80048318, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, FLAG_TEST_B, 0x80048320);
    }
    PSX_RESUME(0x80048320)
    PSX_BLOCK(ctx, 0x80048320, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004832C, 0x80048328);
    }
    PSX_RESUME(0x80048328)
    PSX_BLOCK(ctx, 0x80048328, 1) {
        li(ctx, S5, reg(ctx, S5) | 0x04);
        PSX_GOTO(ctx, 0x8004832C);
    }
    // Opponent attack: condition 18 of the other side's frame.
    PSX_RESUME(0x8004832C)
    PSX_BLOCK(ctx, 0x8004832C, 3) {
        CHARS_TRY(lw_at(ctx, A0, S4, OBJECT_FRAME));
        steps(ctx, 1);  // jal
        li(ctx, A1, ATTACK_CONDITION);
        PSX_CALL(ctx, ATTRIBUTE_TEST, 0x80048338);
    }
    PSX_RESUME(0x80048338)
    PSX_BLOCK(ctx, 0x80048338, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80048348, 0x80048340);
    }
    PSX_RESUME(0x80048340)
    PSX_BLOCK(ctx, 0x80048340, 2) {
        steps(ctx, 1);  // b
        sb_at(ctx, ZERO, S1, RECORD_ATTACK_LATCH);
        PSX_GOTO(ctx, 0x80048370);
    }
    PSX_RESUME(0x80048348)
    PSX_BLOCK(ctx, 0x80048348, 5) {
        CHARS_TRY(lw_at(ctx, V0, S4, OBJECT_BOX_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x0002);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048370, 0x8004835C);
    }
    PSX_RESUME(0x8004835C)
    PSX_BLOCK(ctx, 0x8004835C, 8) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, RECORD_ATTACK_LATCH);
        CHARS_TRY(lw_at(ctx, V0, S4, OBJECT_FRAME));
        steps(ctx, 1);  // nop
        CHARS_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 1);  // nop
        CHARS_TRY(sw_at(ctx, V0, S1, RECORD_ATTRIBUTE));
        li(ctx, S5, reg(ctx, S5) | 0x08);
        PSX_GOTO(ctx, 0x80048370);
    }
    // Own state bit 0x02: 0x80.
    PSX_RESUME(0x80048370)
    PSX_BLOCK(ctx, 0x80048370, 5) {
        lbu_at(ctx, V0, S2, SIDE_STATE_BITS);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 0x02);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048388, 0x80048384);
    }
    PSX_RESUME(0x80048384)
    PSX_BLOCK(ctx, 0x80048384, 1) {
        li(ctx, S5, 0x80);
        PSX_GOTO(ctx, 0x80048388);
    }
    // The other side's flag 0x0008 or busy byte: 0x400 by distance class.
    PSX_RESUME(0x80048388)
    PSX_BLOCK(ctx, 0x80048388, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_BIT_8, 0x80048394);
    }
    PSX_RESUME(0x80048394)
    PSX_BLOCK(ctx, 0x80048394, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800483AC, 0x8004839C);
    }
    PSX_RESUME(0x8004839C)
    PSX_BLOCK(ctx, 0x8004839C, 4) {
        lbu_at(ctx, V0, S3, SIDE_BUSY_BYTE);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800483DC, 0x800483AC);
    }
    PSX_RESUME(0x800483AC)
    PSX_BLOCK(ctx, 0x800483AC, 5) {
        lbu_at(ctx, V0, S2, SIDE_DISTANCE);
        li(ctx, S5, 0x400);
        li(ctx, V1, 2);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800483C8, 0x800483C0);
    }
    PSX_RESUME(0x800483C0)
    PSX_BLOCK(ctx, 0x800483C0, 2) {
        steps(ctx, 1);  // b
        li(ctx, S5, 0x410);
        PSX_GOTO(ctx, 0x800483DC);
    }
    PSX_RESUME(0x800483C8)
    PSX_BLOCK(ctx, 0x800483C8, 3) {
        li(ctx, V1, 4);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800483DC, 0x800483D8);
    }
    PSX_RESUME(0x800483D8)
    PSX_BLOCK(ctx, 0x800483D8, 1) {
        li(ctx, S5, 0x420);
        PSX_GOTO(ctx, 0x800483DC);
    }
    // The other side's flag 0x0100: counter and 0x800; else the counter and maybe the latch clear.
    PSX_RESUME(0x800483DC)
    PSX_BLOCK(ctx, 0x800483DC, 4) {
        steps(ctx, 1);  // nop
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_BIT_100, 0x800483EC);
    }
    PSX_RESUME(0x800483EC)
    PSX_BLOCK(ctx, 0x800483EC, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048408, 0x800483F4);
    }
    PSX_RESUME(0x800483F4)
    PSX_BLOCK(ctx, 0x800483F4, 5) {
        CHARS_TRY(lhu_at(ctx, V0, S1, RECORD_FLAG_100_FRAMES));
        li(ctx, S5, 0x800);
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, V0, S1, RECORD_FLAG_100_FRAMES));
        PSX_GOTO(ctx, 0x80048430);
    }
    PSX_RESUME(0x80048408)
    PSX_BLOCK(ctx, 0x80048408, 3) {
        CHARS_TRY(sh_at(ctx, ZERO, S1, RECORD_FLAG_100_FRAMES));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, FLAG_BIT_80, 0x80048414);
    }
    PSX_RESUME(0x80048414)
    PSX_BLOCK(ctx, 0x80048414, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80048430, 0x8004841C);
    }
    PSX_RESUME(0x8004841C)
    PSX_BLOCK(ctx, 0x8004841C, 1) {
        sb_at(ctx, ZERO, S1, RECORD_REACTION_LATCH);
        PSX_GOTO(ctx, 0x80048430);
    }
    // A side-vs-side contact: its kind 1, 2, 3 gives 0x60, 0x50, 0x40.
    PSX_RESUME(0x80048430)
    PSX_BLOCK(ctx, 0x80048430, 4) {
        lbu_at(ctx, V0, S2, SIDE_CONTACT);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004847C, 0x80048440);
    }
    PSX_RESUME(0x80048440)
    PSX_BLOCK(ctx, 0x80048440, 4) {
        lbu_at(ctx, V0, S2, SIDE_CONTACT_KIND);
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80048454, 0x80048450);
    }
    PSX_RESUME(0x80048450)
    PSX_BLOCK(ctx, 0x80048450, 2) {
        steps(ctx, 1);  // b
        li(ctx, S5, 0x60);
        PSX_GOTO(ctx, 0x8004847C);
    }
    PSX_RESUME(0x80048454)
    PSX_BLOCK(ctx, 0x80048454, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80048468, 0x80048460);
    }
    PSX_RESUME(0x80048460)
    PSX_BLOCK(ctx, 0x80048460, 2) {
        steps(ctx, 1);  // b
        li(ctx, S5, 0x50);
        PSX_GOTO(ctx, 0x8004847C);
    }
    PSX_RESUME(0x80048468)
    PSX_BLOCK(ctx, 0x80048468, 3) {
        li(ctx, V1, 3);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004847C, 0x80048478);
    }
    PSX_RESUME(0x80048478)
    PSX_BLOCK(ctx, 0x80048478, 1) {
        li(ctx, S5, 0x40);
        PSX_GOTO(ctx, 0x8004847C);
    }
    // Own flag 0x0008: 0x100.
    PSX_RESUME(0x8004847C)
    PSX_BLOCK(ctx, 0x8004847C, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_BIT_8, 0x80048488);
    }
    PSX_RESUME(0x80048488)
    PSX_BLOCK(ctx, 0x80048488, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80048494, 0x80048490);
    }
    PSX_RESUME(0x80048490)
    PSX_BLOCK(ctx, 0x80048490, 1) {
        li(ctx, S5, 0x100);
        PSX_GOTO(ctx, 0x80048494);
    }
    // Own busy byte: 0x4000.
    PSX_RESUME(0x80048494)
    PSX_BLOCK(ctx, 0x80048494, 4) {
        lbu_at(ctx, V0, S2, SIDE_BUSY_BYTE);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800484A8, 0x800484A4);
    }
    PSX_RESUME(0x800484A4)
    PSX_BLOCK(ctx, 0x800484A4, 1) {
        li(ctx, S5, 0x4000);
        PSX_GOTO(ctx, 0x800484A8);
    }
    // A running freeze: 0x200 for this side (42), 0x2000 for the other (43).
    PSX_RESUME(0x800484A8)
    PSX_BLOCK(ctx, 0x800484A8, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, FREEZE_RUNNING, 0x800484B0, freeze_running);
    }
    PSX_RESUME(0x800484B0)
    PSX_BLOCK(ctx, 0x800484B0, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800484FC, 0x800484BC);
    }
    PSX_RESUME(0x800484BC)
    PSX_BLOCK(ctx, 0x800484BC, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, FREEZE_SIDE, 0x800484C4, freeze_side);
    }
    PSX_RESUME(0x800484C4)
    PSX_BLOCK(ctx, 0x800484C4, 3) {
        li(ctx, S5, 0x200);
        steps(ctx, 1);  // bne v0, s0
        const bool other = reg(ctx, V0) != reg(ctx, S0);
        li(ctx, V1, FREEZE_OWN);
        PSX_BRANCH(ctx, other, 0x800484D4, 0x800484D0);
    }
    PSX_RESUME(0x800484D0)
    PSX_BLOCK(ctx, 0x800484D0, 1) {
        steps(ctx, 1);  // b (slot below)
        PSX_GOTO(ctx, 0x800484DC);
    }
    PSX_RESUME(0x800484D4)
    PSX_BLOCK(ctx, 0x800484D4, 2) {
        li(ctx, S5, 0x2000);
        li(ctx, V1, FREEZE_OTHER);
        PSX_GOTO(ctx, 0x800484DC);
    }
    PSX_RESUME(0x800484DC)
    PSX_BLOCK(ctx, 0x800484DC, 4) {
        CHARS_TRY(lhu_at(ctx, V0, S1, RECORD_PREVIOUS_SITUATION));
        steps(ctx, 3);  // nop; beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800484FC, 0x800484EC);
    }
    PSX_RESUME(0x800484EC)
    PSX_BLOCK(ctx, 0x800484EC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, REINIT_RECORD, 0x800484F4);
    }
    PSX_RESUME(0x800484F4)
    PSX_BLOCK(ctx, 0x800484F4, 2) {
        steps(ctx, 2);  // nop; nop
        PSX_GOTO(ctx, 0x800484FC);
    }
    // The code's number; a code without a row shows the returning text screen and is its own
    // number.
    PSX_RESUME(0x800484FC)
    PSX_BLOCK(ctx, 0x800484FC, CODE_LOOKUP) {
        steps(ctx, CODE_LOOKUP - 1);
        const std::optional<uint32_t> number = situation_number(reg(ctx, S5));
        li(ctx, V0, number.value_or(0));
        PSX_BRANCH(ctx, number.has_value(), 0x8004894C, 0x80048934);
    }
    PSX_RESUME(0x80048934)
    PSX_BLOCK(ctx, 0x80048934, 4) {
        li(ctx, A0, LOOKUP_MESSAGE & 0xFFFF0000u);
        li(ctx, A0, LOOKUP_MESSAGE);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, RETURNING_TEXT, 0x80048944);
    }
    PSX_RESUME(0x80048944)
    PSX_BLOCK(ctx, 0x80048944, 2) {
        li(ctx, V0, reg(ctx, S5));
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8004894C);
    }
    // A number outside 1..48 becomes 1.
    PSX_RESUME(0x8004894C)
    PSX_BLOCK(ctx, 0x8004894C, 4) {
        li(ctx, V1, reg(ctx, V0) - 1);
        li(ctx, V1, reg(ctx, V1) < SITUATIONS ? 1 : 0);
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004895C, 0x80048958);
    }
    PSX_RESUME(0x80048958)
    PSX_BLOCK(ctx, 0x80048958, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8004895C);
    }
    PSX_RESUME(0x8004895C)
    PSX_BLOCK(ctx, 0x8004895C, 10) {
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
