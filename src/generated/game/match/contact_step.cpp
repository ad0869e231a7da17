// The object contact step: registered objects of the two sides are paired each frame; touching
// pairs mark each other's contact slots with the other object, the contact mark, a knock-back
// direction and the outcome bits. With the per-frame slot clear and small neighbours.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr int16_t CONTACT_FLAGS = 0x00, CONTACT_DIRECTION = 0x01, CONTACT_STRENGTH = 0x08, CONTACT_OUTCOME = 0x0A,
                  CONTACT_X = 0x0C, CONTACT_Y = 0x0E, CONTACT_OTHER = 0x10;
constexpr uint32_t CONTACT_TOUCHED = 0x03;
constexpr uint32_t OUTCOME_SPENT = 0x0001, OUTCOME_PREVAILS = 0x0002;
constexpr int16_t OBJECT_FACING = 0x08, OBJECT_X = 0x10, OBJECT_FRAME = 0x3C;
constexpr uint32_t DIRECTION_FORWARD = 0x8000, DIRECTION_BACK = 0x2000;
constexpr uint32_t RANDOM_DIRECTION_CONDITION = 21;

constexpr uint32_t ATTRIBUTE_CONDITION = 0x8002EDDC;
constexpr uint32_t HIT_CLASS = 0x8002EF2C;
constexpr uint32_t ATTRIBUTE_LEVEL = 0x8002EF8C;
constexpr uint32_t ATTRIBUTE_4000 = 0x8002F078;
constexpr uint32_t ATTRIBUTE_8000 = 0x8002F08C;
constexpr uint32_t ATTRIBUTE_10000_CLEAR = 0x8002F098;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t COLLECT_BODIES = 0x80031B14;
constexpr uint32_t DECIDE_OUTCOME = 0x80032AC8;
constexpr uint32_t STORE_DIRECTION = 0x80033444;

// lw/lhu/lbu; nop; ori; sw/sh/sb (4 instructions each).
bool or_word(CPUState* ctx, uint32_t base, int16_t offset, uint32_t bits)
{
    if (!lw_at(ctx, V0, base, offset))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) | bits);
    return sw_at(ctx, V0, base, offset);
}
bool or_half(CPUState* ctx, uint32_t base, int16_t offset, uint32_t bits)
{
    if (!lh_at(ctx, V0, base, offset, false))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) | bits);
    return sh_at(ctx, V0, base, offset);
}
bool or_byte(CPUState* ctx, uint32_t base, int16_t offset, uint32_t bits)
{
    lb(ctx, V0, base, offset, false);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) | bits);
    sb_at(ctx, V0, base, offset);
    return true;
}

} // namespace

// a0 = first ContactSlot, a1 = count (unsigned): clears the per-frame fields of a1 slots.
//@psx routine game_match::clear_contacts 0x800329E0:0x44
//@psx game 0x800329E0 game_match::clear_contacts
//@psx game-resume 0x800329E8 game_match::clear_contacts
//@psx game-resume 0x80032A10 game_match::clear_contacts
void clear_contacts(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800329E0)
    PSX_BLOCK(ctx, 0x800329E0, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80032A10, 0x800329E8);
    }
    PSX_RESUME(0x800329E8)
    PSX_BLOCK(ctx, 0x800329E8, 10) {
        sb_at(ctx, ZERO, A0, CONTACT_FLAGS);
        sb_at(ctx, ZERO, A0, CONTACT_DIRECTION);
        for (int16_t offset : {CONTACT_STRENGTH, CONTACT_OUTCOME, CONTACT_X, CONTACT_Y})
            MATCH_TRY(sh_at(ctx, ZERO, A0, offset));
        li(ctx, V0, reg(ctx, V0) + 1);
        li(ctx, V1, reg(ctx, V0) < reg(ctx, A1) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, A0) + CONTACT_SIZE);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800329E8, 0x80032A10);
    }
    PSX_RESUME(0x80032A10)
    PSX_BLOCK(ctx, 0x80032A10, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = frame record, a1 = record whose word +4 takes the summary: bits 0x04 (attribute 0x4000),
// 0x08 (0x8000), 0x10 (0x10000 clear) and the hit class 0-3 are ORed in.
//@psx routine game_match::summarise_attributes 0x80032A24:0xA4
//@psx game 0x80032A24 game_match::summarise_attributes
//@psx game-resume 0x80032A40 game_match::summarise_attributes
//@psx game-resume 0x80032A48 game_match::summarise_attributes
//@psx game-resume 0x80032A58 game_match::summarise_attributes
//@psx game-resume 0x80032A60 game_match::summarise_attributes
//@psx game-resume 0x80032A68 game_match::summarise_attributes
//@psx game-resume 0x80032A78 game_match::summarise_attributes
//@psx game-resume 0x80032A80 game_match::summarise_attributes
//@psx game-resume 0x80032A88 game_match::summarise_attributes
//@psx game-resume 0x80032A98 game_match::summarise_attributes
//@psx game-resume 0x80032AA0 game_match::summarise_attributes
void summarise_attributes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80032A24)
    PSX_BLOCK(ctx, 0x80032A24, 7) {
        open_frame(ctx, 0x20);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, ATTRIBUTE_4000, 0x80032A40);
    }
    PSX_RESUME(0x80032A40)
    PSX_BLOCK(ctx, 0x80032A40, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032A58, 0x80032A48);
    }
    PSX_RESUME(0x80032A48)
    PSX_BLOCK(ctx, 0x80032A48, 4) {
        MATCH_TRY(or_word(ctx, S1, 4, 0x04));
        PSX_GOTO(ctx, 0x80032A58);
    }
    PSX_RESUME(0x80032A58)
    PSX_BLOCK(ctx, 0x80032A58, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, ATTRIBUTE_8000, 0x80032A60);
    }
    PSX_RESUME(0x80032A60)
    PSX_BLOCK(ctx, 0x80032A60, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032A78, 0x80032A68);
    }
    PSX_RESUME(0x80032A68)
    PSX_BLOCK(ctx, 0x80032A68, 4) {
        MATCH_TRY(or_word(ctx, S1, 4, 0x08));
        PSX_GOTO(ctx, 0x80032A78);
    }
    PSX_RESUME(0x80032A78)
    PSX_BLOCK(ctx, 0x80032A78, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, ATTRIBUTE_10000_CLEAR, 0x80032A80);
    }
    PSX_RESUME(0x80032A80)
    PSX_BLOCK(ctx, 0x80032A80, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032A98, 0x80032A88);
    }
    PSX_RESUME(0x80032A88)
    PSX_BLOCK(ctx, 0x80032A88, 4) {
        MATCH_TRY(or_word(ctx, S1, 4, 0x10));
        PSX_GOTO(ctx, 0x80032A98);
    }
    PSX_RESUME(0x80032A98)
    PSX_BLOCK(ctx, 0x80032A98, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, HIT_CLASS, 0x80032AA0);
    }
    PSX_RESUME(0x80032AA0)
    PSX_BLOCK(ctx, 0x80032AA0, 9) {
        MATCH_TRY(lw_at(ctx, V1, S1, 4));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) | reg(ctx, V0));
        MATCH_TRY(sw_at(ctx, V1, S1, 4));
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = object A (side 0), a1 = its slot, a2 = object B, a3 = its slot: ORs 0x0001 (spent) and
// 0x0002 (prevails) into the slots' half +0x0A by the two frames' attribute bits and levels.
//@psx routine game_match::decide_outcome 0x80032AC8:0x194
//@psx game 0x80032AC8 game_match::decide_outcome
//@psx game-resume 0x80032B00 game_match::decide_outcome
//@psx game-resume 0x80032B0C game_match::decide_outcome
//@psx game-resume 0x80032B18 game_match::decide_outcome
//@psx game-resume 0x80032B20 game_match::decide_outcome
//@psx game-resume 0x80032B28 game_match::decide_outcome
//@psx game-resume 0x80032B30 game_match::decide_outcome
//@psx game-resume 0x80032B38 game_match::decide_outcome
//@psx game-resume 0x80032B40 game_match::decide_outcome
//@psx game-resume 0x80032B48 game_match::decide_outcome
//@psx game-resume 0x80032B50 game_match::decide_outcome
//@psx game-resume 0x80032B58 game_match::decide_outcome
//@psx game-resume 0x80032B60 game_match::decide_outcome
//@psx game-resume 0x80032B68 game_match::decide_outcome
//@psx game-resume 0x80032B70 game_match::decide_outcome
//@psx game-resume 0x80032B78 game_match::decide_outcome
//@psx game-resume 0x80032B80 game_match::decide_outcome
//@psx game-resume 0x80032B88 game_match::decide_outcome
//@psx game-resume 0x80032B90 game_match::decide_outcome
//@psx game-resume 0x80032BB4 game_match::decide_outcome
//@psx game-resume 0x80032BBC game_match::decide_outcome
//@psx game-resume 0x80032BC4 game_match::decide_outcome
//@psx game-resume 0x80032BCC game_match::decide_outcome
//@psx game-resume 0x80032BD4 game_match::decide_outcome
//@psx game-resume 0x80032BDC game_match::decide_outcome
//@psx game-resume 0x80032C00 game_match::decide_outcome
//@psx game-resume 0x80032C20 game_match::decide_outcome
void decide_outcome(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80032AC8)
    PSX_BLOCK(ctx, 0x80032AC8, 14) {
        open_frame(ctx, 0x30);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S3, reg(ctx, A3));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_LEVEL, 0x80032B00);
    }
    PSX_RESUME(0x80032B00)
    PSX_BLOCK(ctx, 0x80032B00, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S2, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_LEVEL, 0x80032B0C);
    }
    PSX_RESUME(0x80032B0C)
    PSX_BLOCK(ctx, 0x80032B0C, 3) {
        li(ctx, S5, reg(ctx, V0));
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_4000, 0x80032B18);
    }
    PSX_RESUME(0x80032B18)
    PSX_BLOCK(ctx, 0x80032B18, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) == 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032BB4, 0x80032B20);
    }
    PSX_RESUME(0x80032B20)
    PSX_BLOCK(ctx, 0x80032B20, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S2, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_8000, 0x80032B28);
    }
    PSX_RESUME(0x80032B28)
    PSX_BLOCK(ctx, 0x80032B28, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) == 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032B60, 0x80032B30);
    }
    PSX_RESUME(0x80032B30)
    PSX_BLOCK(ctx, 0x80032B30, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S2, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_4000, 0x80032B38);
    }
    PSX_RESUME(0x80032B38)
    PSX_BLOCK(ctx, 0x80032B38, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) == 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032C20, 0x80032B40);
    }
    PSX_RESUME(0x80032B40)
    PSX_BLOCK(ctx, 0x80032B40, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_8000, 0x80032B48);
    }
    PSX_RESUME(0x80032B48)
    PSX_BLOCK(ctx, 0x80032B48, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) != 0;
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S4) ? 1 : 0);
        PSX_BRANCH(ctx, taken, 0x80032C20, 0x80032B50);
    }
    PSX_RESUME(0x80032B50)
    PSX_BLOCK(ctx, 0x80032B50, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) != 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032C20, 0x80032B58);
    }
    PSX_RESUME(0x80032B58)
    PSX_BLOCK(ctx, 0x80032B58, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80032BDC);
    }
    PSX_RESUME(0x80032B60)
    PSX_BLOCK(ctx, 0x80032B60, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S2, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_4000, 0x80032B68);
    }
    PSX_RESUME(0x80032B68)
    PSX_BLOCK(ctx, 0x80032B68, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) == 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032C00, 0x80032B70);
    }
    PSX_RESUME(0x80032B70)
    PSX_BLOCK(ctx, 0x80032B70, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_8000, 0x80032B78);
    }
    PSX_RESUME(0x80032B78)
    PSX_BLOCK(ctx, 0x80032B78, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) != 0;
        li(ctx, V0, sreg(ctx, S4) < sreg(ctx, S5) ? 1 : 0);
        PSX_BRANCH(ctx, taken, 0x80032C20, 0x80032B80);
    }
    PSX_RESUME(0x80032B80)
    PSX_BLOCK(ctx, 0x80032B80, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) != 0;
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S4) ? 1 : 0);
        PSX_BRANCH(ctx, taken, 0x80032BDC, 0x80032B88);
    }
    PSX_RESUME(0x80032B88)
    PSX_BLOCK(ctx, 0x80032B88, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) != 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032C00, 0x80032B90);
    }
    PSX_RESUME(0x80032B90)
    PSX_BLOCK(ctx, 0x80032B90, 9) {
        MATCH_TRY(or_half(ctx, S1, CONTACT_OUTCOME, OUTCOME_SPENT));
        steps(ctx, 1);  // b done
        MATCH_TRY(or_half(ctx, S3, CONTACT_OUTCOME, OUTCOME_SPENT));
        PSX_GOTO(ctx, 0x80032C20);
    }
    PSX_RESUME(0x80032BB4)
    PSX_BLOCK(ctx, 0x80032BB4, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S2, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_4000, 0x80032BBC);
    }
    PSX_RESUME(0x80032BBC)
    PSX_BLOCK(ctx, 0x80032BBC, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) == 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032C20, 0x80032BC4);
    }
    PSX_RESUME(0x80032BC4)
    PSX_BLOCK(ctx, 0x80032BC4, 2) {
        steps(ctx, 1);
        MATCH_TRY(lw_at(ctx, A0, S0, OBJECT_FRAME));
        PSX_CALL(ctx, ATTRIBUTE_8000, 0x80032BCC);
    }
    PSX_RESUME(0x80032BCC)
    PSX_BLOCK(ctx, 0x80032BCC, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) != 0;
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S4) ? 1 : 0);
        PSX_BRANCH(ctx, taken, 0x80032C20, 0x80032BD4);
    }
    PSX_RESUME(0x80032BD4)
    PSX_BLOCK(ctx, 0x80032BD4, 2) {
        steps(ctx, 1);
        const bool taken = reg(ctx, V0) != 0;
        steps(ctx, 1);
        PSX_BRANCH(ctx, taken, 0x80032C20, 0x80032BDC);
    }
    PSX_RESUME(0x80032BDC)
    PSX_BLOCK(ctx, 0x80032BDC, 9) {
        MATCH_TRY(or_half(ctx, S1, CONTACT_OUTCOME, OUTCOME_SPENT));
        steps(ctx, 1);  // b done
        MATCH_TRY(or_half(ctx, S3, CONTACT_OUTCOME, OUTCOME_PREVAILS));
        PSX_GOTO(ctx, 0x80032C20);
    }
    PSX_RESUME(0x80032C00)
    PSX_BLOCK(ctx, 0x80032C00, 8) {
        MATCH_TRY(or_half(ctx, S1, CONTACT_OUTCOME, OUTCOME_PREVAILS));
        MATCH_TRY(or_half(ctx, S3, CONTACT_OUTCOME, OUTCOME_SPENT));
        PSX_GOTO(ctx, 0x80032C20);
    }
    PSX_RESUME(0x80032C20)
    PSX_BLOCK(ctx, 0x80032C20, 9) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0, a1 = addresses of words P, Q: v0 = 0xFFFF8000 when Q < P, 0x2000 when P < Q, else by bit 0
// of a random number (1 gives 0x2000).
//@psx routine game_match::direction_between 0x80032C5C:0x58
//@psx game 0x80032C5C game_match::direction_between
//@psx game-resume 0x80032C7C game_match::direction_between
//@psx game-resume 0x80032C84 game_match::direction_between
//@psx game-resume 0x80032C8C game_match::direction_between
//@psx game-resume 0x80032C98 game_match::direction_between
//@psx game-resume 0x80032CA4 game_match::direction_between
//@psx game-resume 0x80032CA8 game_match::direction_between
void direction_between(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80032C5C)
    PSX_BLOCK(ctx, 0x80032C5C, 8) {
        open_frame(ctx, 0x18);
        MATCH_TRY(sw_at(ctx, RA, SP, 0x10));
        MATCH_TRY(lw_at(ctx, V1, A0, 0));
        MATCH_TRY(lw_at(ctx, V0, A1, 0));
        steps(ctx, 1);
        li(ctx, T0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 1);
        const bool below = reg(ctx, T0) != 0;
        li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, below, 0x80032C98, 0x80032C7C);
    }
    PSX_RESUME(0x80032C7C)
    PSX_BLOCK(ctx, 0x80032C7C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80032CA4, 0x80032C84);
    }
    PSX_RESUME(0x80032C84)
    PSX_BLOCK(ctx, 0x80032C84, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80032C8C);
    }
    PSX_RESUME(0x80032C8C)
    PSX_BLOCK(ctx, 0x80032C8C, 3) {
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032CA4, 0x80032C98);
    }
    PSX_RESUME(0x80032C98)
    PSX_BLOCK(ctx, 0x80032C98, 3) {
        li(ctx, V0, 0xFFFF0000);
        steps(ctx, 1);  // b return
        li(ctx, V0, reg(ctx, V0) | 0x8000);
        PSX_GOTO(ctx, 0x80032CA8);
    }
    PSX_RESUME(0x80032CA4)
    PSX_BLOCK(ctx, 0x80032CA4, 1) {
        li(ctx, V0, 0x2000);
        PSX_GOTO(ctx, 0x80032CA8);
    }
    PSX_RESUME(0x80032CA8)
    PSX_BLOCK(ctx, 0x80032CA8, 3) {
        MATCH_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1);
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0, a1 = the object tables of side 0 and side 1: every registered pair whose kind-0 boxes
// overlap gets each other's object, the contact mark, a knock-back direction and the outcome bits.
//@psx routine game_match::contact_step 0x80032CB4:0x1FC
//@psx game 0x80032CB4 game_match::contact_step
//@psx game-resume 0x80032CEC game_match::contact_step
//@psx game-resume 0x80032D04 game_match::contact_step
//@psx game-resume 0x80032D1C game_match::contact_step
//@psx game-resume 0x80032D34 game_match::contact_step
//@psx game-resume 0x80032D5C game_match::contact_step
//@psx game-resume 0x80032D64 game_match::contact_step
//@psx game-resume 0x80032D70 game_match::contact_step
//@psx game-resume 0x80032D78 game_match::contact_step
//@psx game-resume 0x80032D80 game_match::contact_step
//@psx game-resume 0x80032D8C game_match::contact_step
//@psx game-resume 0x80032D94 game_match::contact_step
//@psx game-resume 0x80032DA4 game_match::contact_step
//@psx game-resume 0x80032DA8 game_match::contact_step
//@psx game-resume 0x80032DB0 game_match::contact_step
//@psx game-resume 0x80032DBC game_match::contact_step
//@psx game-resume 0x80032DC4 game_match::contact_step
//@psx game-resume 0x80032DDC game_match::contact_step
//@psx game-resume 0x80032DE4 game_match::contact_step
//@psx game-resume 0x80032DEC game_match::contact_step
//@psx game-resume 0x80032DF8 game_match::contact_step
//@psx game-resume 0x80032E00 game_match::contact_step
//@psx game-resume 0x80032E10 game_match::contact_step
//@psx game-resume 0x80032E14 game_match::contact_step
//@psx game-resume 0x80032E1C game_match::contact_step
//@psx game-resume 0x80032E58 game_match::contact_step
//@psx game-resume 0x80032E68 game_match::contact_step
//@psx game-resume 0x80032E78 game_match::contact_step
void contact_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80032CB4)
    PSX_BLOCK(ctx, 0x80032CB4, 14) {
        open_frame(ctx, 0x48);
        MATCH_TRY(save_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80032CEC);
    }
    PSX_RESUME(0x80032CEC)
    PSX_BLOCK(ctx, 0x80032CEC, 6) {
        li(ctx, V0, reg(ctx, S2) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        MATCH_TRY(lw_at(ctx, S4, V0, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, S4) == 0, 0x80032E68, 0x80032D04);
    }
    PSX_RESUME(0x80032D04)
    PSX_BLOCK(ctx, 0x80032D04, 6) {
        li(ctx, V0, reg(ctx, S2) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        li(ctx, S5, reg(ctx, V0) + TABLE_CONTACTS);
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x80032D1C);
    }
    PSX_RESUME(0x80032D1C)
    PSX_BLOCK(ctx, 0x80032D1C, 6) {
        li(ctx, V0, reg(ctx, S3) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S1));
        MATCH_TRY(lw_at(ctx, S6, V0, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0x80032E58, 0x80032D34);
    }
    PSX_RESUME(0x80032D34)
    PSX_BLOCK(ctx, 0x80032D34, 10) {
        li(ctx, V0, reg(ctx, S3) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S3));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S1));
        li(ctx, S7, reg(ctx, V0) + TABLE_CONTACTS);
        li(ctx, A0, reg(ctx, S4));
        li(ctx, A1, reg(ctx, S6));
        li(ctx, A2, reg(ctx, SP) + 0x10);
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, SP) + 0x14);
        PSX_CALL_NATIVE(ctx, COLLECT_BODIES, 0x80032D5C, collect_bodies);
    }
    PSX_RESUME(0x80032D5C)
    PSX_BLOCK(ctx, 0x80032D5C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032E58, 0x80032D64);
    }
    PSX_RESUME(0x80032D64)
    PSX_BLOCK(ctx, 0x80032D64, 3) {
        MATCH_TRY(lw_at(ctx, A0, S4, OBJECT_FRAME));
        steps(ctx, 1);
        li(ctx, A1, RANDOM_DIRECTION_CONDITION);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80032D70);
    }
    PSX_RESUME(0x80032D70)
    PSX_BLOCK(ctx, 0x80032D70, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032D94, 0x80032D78);
    }
    PSX_RESUME(0x80032D78)
    PSX_BLOCK(ctx, 0x80032D78, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80032D80);
    }
    PSX_RESUME(0x80032D80)
    PSX_BLOCK(ctx, 0x80032D80, 3) {
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032DA4, 0x80032D8C);
    }
    PSX_RESUME(0x80032D8C)
    PSX_BLOCK(ctx, 0x80032D8C, 2) {
        steps(ctx, 1);
        li(ctx, A1, DIRECTION_FORWARD);
        PSX_GOTO(ctx, 0x80032DA8);
    }
    PSX_RESUME(0x80032D94)
    PSX_BLOCK(ctx, 0x80032D94, 4) {
        MATCH_TRY(lh_at(ctx, V0, S4, OBJECT_FACING, false));
        li(ctx, V1, DIRECTION_FORWARD);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80032D8C, 0x80032DA4);
    }
    PSX_RESUME(0x80032DA4)
    PSX_BLOCK(ctx, 0x80032DA4, 1) {
        li(ctx, A1, DIRECTION_BACK);
        PSX_GOTO(ctx, 0x80032DA8);
    }
    PSX_RESUME(0x80032DA8)
    PSX_BLOCK(ctx, 0x80032DA8, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S5));
        PSX_CALL_NATIVE(ctx, STORE_DIRECTION, 0x80032DB0, store_direction);
    }
    PSX_RESUME(0x80032DB0)
    PSX_BLOCK(ctx, 0x80032DB0, 3) {
        MATCH_TRY(lw_at(ctx, A0, S6, OBJECT_FRAME));
        steps(ctx, 1);
        li(ctx, A1, RANDOM_DIRECTION_CONDITION);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80032DBC);
    }
    PSX_RESUME(0x80032DBC)
    PSX_BLOCK(ctx, 0x80032DBC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80032E00, 0x80032DC4);
    }
    PSX_RESUME(0x80032DC4)
    PSX_BLOCK(ctx, 0x80032DC4, 6) {
        MATCH_TRY(lw_at(ctx, V1, S4, OBJECT_X));
        MATCH_TRY(lw_at(ctx, V0, S6, OBJECT_X));
        steps(ctx, 1);
        li(ctx, T0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 1);
        const bool left = reg(ctx, T0) != 0;
        li(ctx, T0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, left, 0x80032DF8, 0x80032DDC);
    }
    PSX_RESUME(0x80032DDC)
    PSX_BLOCK(ctx, 0x80032DDC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80032E10, 0x80032DE4);
    }
    PSX_RESUME(0x80032DE4)
    PSX_BLOCK(ctx, 0x80032DE4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80032DEC);
    }
    PSX_RESUME(0x80032DEC)
    PSX_BLOCK(ctx, 0x80032DEC, 3) {
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032E10, 0x80032DF8);
    }
    PSX_RESUME(0x80032DF8)
    PSX_BLOCK(ctx, 0x80032DF8, 2) {
        steps(ctx, 1);
        li(ctx, A1, DIRECTION_FORWARD);
        PSX_GOTO(ctx, 0x80032E14);
    }
    PSX_RESUME(0x80032E00)
    PSX_BLOCK(ctx, 0x80032E00, 4) {
        MATCH_TRY(lh_at(ctx, V0, S6, OBJECT_FACING, false));
        li(ctx, V1, DIRECTION_FORWARD);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80032DF8, 0x80032E10);
    }
    PSX_RESUME(0x80032E10)
    PSX_BLOCK(ctx, 0x80032E10, 1) {
        li(ctx, A1, DIRECTION_BACK);
        PSX_GOTO(ctx, 0x80032E14);
    }
    PSX_RESUME(0x80032E14)
    PSX_BLOCK(ctx, 0x80032E14, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S7));
        PSX_CALL_NATIVE(ctx, STORE_DIRECTION, 0x80032E1C, store_direction);
    }
    PSX_RESUME(0x80032E1C)
    PSX_BLOCK(ctx, 0x80032E1C, 15) {
        MATCH_TRY(sw_at(ctx, S6, S5, CONTACT_OTHER));
        MATCH_TRY(or_byte(ctx, S5, CONTACT_FLAGS, CONTACT_TOUCHED));
        MATCH_TRY(sw_at(ctx, S4, S7, CONTACT_OTHER));
        MATCH_TRY(or_byte(ctx, S7, CONTACT_FLAGS, CONTACT_TOUCHED));
        li(ctx, A0, reg(ctx, S4));
        li(ctx, A1, reg(ctx, S5));
        li(ctx, A2, reg(ctx, S6));
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, S7));
        PSX_CALL_NATIVE(ctx, DECIDE_OUTCOME, 0x80032E58, decide_outcome);
    }
    PSX_RESUME(0x80032E58)
    PSX_BLOCK(ctx, 0x80032E58, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < static_cast<int32_t>(TABLE_SLOTS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032D1C, 0x80032E68);
    }
    PSX_RESUME(0x80032E68)
    PSX_BLOCK(ctx, 0x80032E68, 4) {
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, V0, sreg(ctx, S2) < static_cast<int32_t>(TABLE_SLOTS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80032CEC, 0x80032E78);
    }
    PSX_RESUME(0x80032E78)
    PSX_BLOCK(ctx, 0x80032E78, 12) {
        MATCH_TRY(load_regs(ctx, here(), 0x20, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = ContactSlot, a1 = direction (low half): byte +1 gets bit 0x01 for 0x8000, else bit 0x02,
// the other of the two cleared.
//@psx routine game_match::store_direction 0x80033444:0x3C
//@psx game 0x80033444 game_match::store_direction
//@psx game-resume 0x80033458 game_match::store_direction
//@psx game-resume 0x80033468 game_match::store_direction
void store_direction(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033444)
    PSX_BLOCK(ctx, 0x80033444, 5) {
        li(ctx, A1, reg(ctx, A1) & 0xFFFF);
        li(ctx, V1, DIRECTION_FORWARD);
        lb(ctx, V0, A0, CONTACT_DIRECTION, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V1), 0x80033468, 0x80033458);
    }
    PSX_RESUME(0x80033458)
    PSX_BLOCK(ctx, 0x80033458, 4) {
        li(ctx, V0, reg(ctx, V0) | 0x01);
        li(ctx, V0, reg(ctx, V0) & 0xFD);
        steps(ctx, 1);
        sb_at(ctx, V0, A0, CONTACT_DIRECTION);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80033468)
    PSX_BLOCK(ctx, 0x80033468, 4) {
        li(ctx, V0, reg(ctx, V0) | 0x02);
        li(ctx, V0, reg(ctx, V0) & 0xFE);
        steps(ctx, 1);
        sb_at(ctx, V0, A0, CONTACT_DIRECTION);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = ContactSlot: v0 = 0x8000 when bit 0x01 of byte +1 is set, else 0x2000.
//@psx routine game_match::read_direction 0x80033480:0x20
//@psx game 0x80033480 game_match::read_direction
//@psx game-resume 0x80033494 game_match::read_direction
//@psx game-resume 0x80033498 game_match::read_direction
void read_direction(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033480)
    PSX_BLOCK(ctx, 0x80033480, 5) {
        lb(ctx, V0, A0, CONTACT_DIRECTION, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 1);
        li(ctx, V1, DIRECTION_BACK);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80033498, 0x80033494);
    }
    PSX_RESUME(0x80033494)
    PSX_BLOCK(ctx, 0x80033494, 1) {
        li(ctx, V1, DIRECTION_FORWARD);
        PSX_GOTO(ctx, 0x80033498);
    }
    PSX_RESUME(0x80033498)
    PSX_BLOCK(ctx, 0x80033498, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
