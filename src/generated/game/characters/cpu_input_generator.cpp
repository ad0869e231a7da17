// The CPU input generator: once per frame the record's command becomes the two synthetic pad
// words (direction +6, button +8) through the game's command table; the command entries, the
// step commands with their own step tables and the step actions all run on the frame's
// registers (s0 record, s1 side, s2 sequence table, a1 own object, a2 own side record) and leave
// through the common exit with v0 = 0.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t COMMAND_TABLE = 0x8001184C, COMMANDS = 249, STEP_TABLE_PAGE = 0x80010000;
constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t SEQUENCE_TABLE = 0x80027EA8, GUARD_COMMAND = 0x8005672C, REINIT_RECORD = 0x80054D90,
                   COUNTDOWN_RUNNING = 0x800310BC;
constexpr int16_t LEVEL = 0x00, BUSY = 0x01, WAIT = 0x02, SCRIPT = 0x03, DIRECTION = 0x06, BUTTONS = 0x08,
                  COMMAND = 0x0A, PREVIOUS = 0x0C, STEP_WORD = 0x14, MOVE_INDEX = 0x19, REACTION = 0x25,
                  ATTRIBUTES = 0x28, CALL_COUNT = 0x2C;
constexpr int16_t OBJECT_VARIANT = 0x46, SIDE_TIMER = 0x2A, SIDE_DISTANCE = 0x2B6, INPUT_ENABLE = 0x123;
constexpr int16_t GAME_LEVEL_GP = 0x414;  // 0x8007BDC0
constexpr uint32_t STEPS = 5, FINAL_STEP = 4, TRACKERS = 0x282, PROGRESS = 0x3A2, TRACKER_SIZE = 18,
                   PROGRESS_SIZE = 6;
constexpr uint32_t VARIANT_TIMER = 500, VARIANT_HELD = 640, VARIANT_STEP = 160;

// Frame 32 bytes: s0 +0x10, s1 +0x14, s2 +0x18, ra +0x1C.
constexpr uint32_t FRAME = 32;
constexpr int16_t SAVES = 0x10;

// estimate: a record address from a side (shift, multiply by adds, base: 5).
constexpr uint32_t RECORD_ADDRESS = 5;
// estimate: the compiler's divide checks (zero and overflow tests with their breaks).
constexpr uint32_t DIVIDE_CHECKS = 8;
// estimate: the tracker and progress addresses from the move index.
constexpr uint32_t ENTRY_ADDRESSES = 8;

// A jump through a table of entry addresses: v0 = index (sll, lui, addu, lw, nop, jr, nop).
bool table_target(CPUState* ctx, uint32_t table)
{
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, AT, table & 0xFFFF0000u);
    li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
    if (!lw_at(ctx, V0, AT, static_cast<int16_t>(table & 0xFFFF)))
        return false;
    steps(ctx, 3);
    return true;
}

// A half of the record := value (li, sh), or 0 (sh zero).
bool store_half(CPUState* ctx, int16_t field, uint32_t value)
{
    if (value == 0)
        return sh_at(ctx, ZERO, S0, field);
    li(ctx, V0, value);
    return sh_at(ctx, V0, S0, field);
}
bool store_pad(CPUState* ctx, uint32_t direction, uint32_t buttons)
{
    return store_half(ctx, DIRECTION, direction) && store_half(ctx, BUTTONS, buttons);
}

// [button word := 0]; lw v1, step; li v0, -1; bne; nop. True when the step word is -1.
bool step_unstarted(CPUState* ctx, bool clear_buttons)
{
    if (clear_buttons && !sh_at(ctx, ZERO, S0, BUTTONS))
        return false;
    if (!lw_at(ctx, V1, S0, STEP_WORD))
        return false;
    li(ctx, V0, 0xFFFFFFFF);
    steps(ctx, 2);
    return true;
}
bool step_is_unstarted(CPUState* ctx) { return reg(ctx, V1) == reg(ctx, V0); }

// Step word := 0, busy byte := 1 (li, sw, sb).
bool start_steps(CPUState* ctx)
{
    li(ctx, V0, 1);
    if (!sw_at(ctx, ZERO, S0, STEP_WORD))
        return false;
    sb_at(ctx, V0, S0, BUSY);
    return true;
}

// lw v0, step; nop; sltiu v1, v0, 5; beq v1, zero; nop. True for steps 0 to 4.
bool step_in_range(CPUState* ctx)
{
    if (!lw_at(ctx, V0, S0, STEP_WORD))
        return false;
    steps(ctx, 1);
    li(ctx, V1, reg(ctx, V0) < STEPS ? 1 : 0);
    steps(ctx, 2);
    return true;
}

// lhu v0, variant(a1); li v1, 160; bne; nop (variant 160: v0 = v1).
bool variant_is_step(CPUState* ctx)
{
    if (!lhu_at(ctx, V0, A1, OBJECT_VARIANT))
        return false;
    li(ctx, V1, VARIANT_STEP);
    steps(ctx, 2);
    return true;
}

} // namespace

// a0 = side, a1 = control record.
//@psx routine game_characters::generate_input 0x80048CE0:0xF4
//@psx game 0x80048CE0 game_characters::generate_input
//@psx game-resume 0x80048D00 game_characters::generate_input
//@psx game-resume 0x80048D4C game_characters::generate_input
//@psx game-resume 0x80048D58 game_characters::generate_input
//@psx game-resume 0x80048D88 game_characters::generate_input
//@psx game-resume 0x80048D98 game_characters::generate_input
//@psx game-resume 0x80048DA0 game_characters::generate_input
//@psx game-resume 0x80048DB8 game_characters::generate_input
void generate_input(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GENERATE_INPUT)
    PSX_BLOCK(ctx, 0x80048CE0, 8) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, RA}));
        li(ctx, S1, reg(ctx, A0));
        steps(ctx, 1);  // jal
        li(ctx, S0, reg(ctx, A1));
        PSX_CALL(ctx, SEQUENCE_TABLE, 0x80048D00);
    }
    // The records, then the wait counter.
    PSX_RESUME(0x80048D00)
    PSX_BLOCK(ctx, 0x80048D00, 14) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, RECORD_ADDRESS);
        set(ctx, A2, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, S1));
        steps(ctx, RECORD_ADDRESS);
        set(ctx, A1, OBJECT_POOL + OBJECT_SIZE * reg(ctx, S1));
        lbu_at(ctx, V1, S0, WAIT);
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80048D4C, 0x80048D58);
    }
    PSX_RESUME(0x80048D4C)
    PSX_BLOCK(ctx, 0x80048D4C, 3) {
        li(ctx, V0, reg(ctx, V1) - 1);
        steps(ctx, 1);  // b
        sb_at(ctx, V0, S0, WAIT);
        PSX_JUMP(ctx, 0x800496FC);
    }
    PSX_RESUME(0x80048D58)
    PSX_BLOCK(ctx, 0x80048D58, 9) {
        steps(ctx, RECORD_ADDRESS);
        set(ctx, V0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S1));
        lbu_at(ctx, V0, V0, INPUT_ENABLE);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, 0x800496FC, 0x80048D88);
    }
    PSX_RESUME(0x80048D88)
    PSX_BLOCK(ctx, 0x80048D88, 4) {
        lbu_at(ctx, V0, S0, BUSY);
        steps(ctx, 3);  // nop; bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80048DA0, 0x80048D98);
    }
    PSX_RESUME(0x80048D98)
    PSX_BLOCK(ctx, 0x80048D98, 2) {
        CHARS_TRY(sh_at(ctx, ZERO, S0, DIRECTION));
        CHARS_TRY(sh_at(ctx, ZERO, S0, BUTTONS));
        PSX_GOTO(ctx, 0x80048DA0);
    }
    // command - 1 below 249 (unsigned) selects an entry.
    PSX_RESUME(0x80048DA0)
    PSX_BLOCK(ctx, 0x80048DA0, 6) {
        CHARS_TRY(lhu_at(ctx, V0, S0, COMMAND));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        li(ctx, V1, reg(ctx, V0) < COMMANDS ? 1 : 0);
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x80048DB8);
    }
    PSX_RESUME(0x80048DB8)
    PSX_BLOCK(ctx, 0x80048DB8, 7) {
        CHARS_TRY(table_target(ctx, COMMAND_TABLE));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The command entries, step commands and step actions, and the common exit.
//@psx alias game_characters::generate_input_body 0x80048DD4:0x948
//@psx game 0x80048DD4 game_characters::generate_input_body
//@psx game 0x80048DE0 game_characters::generate_input_body
//@psx game 0x80048DE8 game_characters::generate_input_body
//@psx game 0x80048DF8 game_characters::generate_input_body
//@psx game-resume 0x80048E04 game_characters::generate_input_body
//@psx game 0x80048E10 game_characters::generate_input_body
//@psx game 0x80048E18 game_characters::generate_input_body
//@psx game 0x80048E20 game_characters::generate_input_body
//@psx game-resume 0x80048E24 game_characters::generate_input_body
//@psx game 0x80048E30 game_characters::generate_input_body
//@psx game-resume 0x80048E40 game_characters::generate_input_body
//@psx game-resume 0x80048E4C game_characters::generate_input_body
//@psx game-resume 0x80048E60 game_characters::generate_input_body
//@psx game 0x80048E7C game_characters::generate_input_body
//@psx game 0x80048E8C game_characters::generate_input_body
//@psx game 0x80048E9C game_characters::generate_input_body
//@psx game 0x80048EA8 game_characters::generate_input_body
//@psx game 0x80048EB8 game_characters::generate_input_body
//@psx game-resume 0x80048EC8 game_characters::generate_input_body
//@psx game-resume 0x80048ED4 game_characters::generate_input_body
//@psx game-resume 0x80048EE8 game_characters::generate_input_body
//@psx game 0x80048F04 game_characters::generate_input_body
//@psx game 0x80048F14 game_characters::generate_input_body
//@psx game 0x80048F24 game_characters::generate_input_body
//@psx game 0x80048F30 game_characters::generate_input_body
//@psx game 0x80048F40 game_characters::generate_input_body
//@psx game-resume 0x80048F50 game_characters::generate_input_body
//@psx game-resume 0x80048F5C game_characters::generate_input_body
//@psx game-resume 0x80048F70 game_characters::generate_input_body
//@psx game 0x80048F8C game_characters::generate_input_body
//@psx game 0x80048F9C game_characters::generate_input_body
//@psx game 0x80048FAC game_characters::generate_input_body
//@psx game 0x80048FB8 game_characters::generate_input_body
//@psx game 0x80048FC8 game_characters::generate_input_body
//@psx game-resume 0x80048FD8 game_characters::generate_input_body
//@psx game-resume 0x80048FE4 game_characters::generate_input_body
//@psx game-resume 0x80048FF8 game_characters::generate_input_body
//@psx game 0x80049014 game_characters::generate_input_body
//@psx game-resume 0x80049024 game_characters::generate_input_body
//@psx game-resume 0x80049030 game_characters::generate_input_body
//@psx game 0x8004903C game_characters::generate_input_body
//@psx game-resume 0x8004904C game_characters::generate_input_body
//@psx game-resume 0x8004905C game_characters::generate_input_body
//@psx game 0x80049068 game_characters::generate_input_body
//@psx game-resume 0x80049078 game_characters::generate_input_body
//@psx game-resume 0x80049084 game_characters::generate_input_body
//@psx game 0x80049090 game_characters::generate_input_body
//@psx game-resume 0x800490A0 game_characters::generate_input_body
//@psx game-resume 0x800490A8 game_characters::generate_input_body
//@psx game 0x800490E0 game_characters::generate_input_body
//@psx game-resume 0x800490F0 game_characters::generate_input_body
//@psx game-resume 0x800490FC game_characters::generate_input_body
//@psx game-resume 0x80049110 game_characters::generate_input_body
//@psx game 0x8004912C game_characters::generate_input_body
//@psx game 0x80049138 game_characters::generate_input_body
//@psx game 0x80049148 game_characters::generate_input_body
//@psx game 0x80049154 game_characters::generate_input_body
//@psx game 0x8004916C game_characters::generate_input_body
//@psx game 0x80049174 game_characters::generate_input_body
//@psx game 0x8004917C game_characters::generate_input_body
//@psx game 0x80049184 game_characters::generate_input_body
//@psx game 0x8004918C game_characters::generate_input_body
//@psx game 0x80049194 game_characters::generate_input_body
//@psx game 0x8004919C game_characters::generate_input_body
//@psx game 0x800491A4 game_characters::generate_input_body
//@psx game-resume 0x800491A8 game_characters::generate_input_body
//@psx game 0x800491B8 game_characters::generate_input_body
//@psx game 0x800491CC game_characters::generate_input_body
//@psx game 0x800491D4 game_characters::generate_input_body
//@psx game 0x800491DC game_characters::generate_input_body
//@psx game 0x800491E4 game_characters::generate_input_body
//@psx game 0x800491EC game_characters::generate_input_body
//@psx game 0x800491F4 game_characters::generate_input_body
//@psx game-resume 0x80049208 game_characters::generate_input_body
//@psx game 0x80049210 game_characters::generate_input_body
//@psx game-resume 0x80049224 game_characters::generate_input_body
//@psx game-resume 0x8004922C game_characters::generate_input_body
//@psx game-resume 0x80049230 game_characters::generate_input_body
//@psx game-resume 0x80049238 game_characters::generate_input_body
//@psx game 0x80049240 game_characters::generate_input_body
//@psx game 0x80049248 game_characters::generate_input_body
//@psx game 0x80049250 game_characters::generate_input_body
//@psx game 0x80049258 game_characters::generate_input_body
//@psx game 0x80049260 game_characters::generate_input_body
//@psx game 0x80049268 game_characters::generate_input_body
//@psx game-resume 0x8004926C game_characters::generate_input_body
//@psx game 0x80049278 game_characters::generate_input_body
//@psx game-resume 0x8004928C game_characters::generate_input_body
//@psx game-resume 0x8004929C game_characters::generate_input_body
//@psx game-resume 0x800492A4 game_characters::generate_input_body
//@psx game-resume 0x800492AC game_characters::generate_input_body
//@psx game-resume 0x800492B8 game_characters::generate_input_body
//@psx game-resume 0x800492CC game_characters::generate_input_body
//@psx game 0x800492E8 game_characters::generate_input_body
//@psx game 0x800492F4 game_characters::generate_input_body
//@psx game 0x80049304 game_characters::generate_input_body
//@psx game 0x80049314 game_characters::generate_input_body
//@psx game 0x80049330 game_characters::generate_input_body
//@psx game-resume 0x8004933C game_characters::generate_input_body
//@psx game-resume 0x80049340 game_characters::generate_input_body
//@psx game 0x8004934C game_characters::generate_input_body
//@psx game-resume 0x8004935C game_characters::generate_input_body
//@psx game-resume 0x80049374 game_characters::generate_input_body
//@psx game-resume 0x8004937C game_characters::generate_input_body
//@psx game 0x80049398 game_characters::generate_input_body
//@psx game 0x800493A8 game_characters::generate_input_body
//@psx game 0x800493B8 game_characters::generate_input_body
//@psx game 0x800493C8 game_characters::generate_input_body
//@psx game 0x800493E0 game_characters::generate_input_body
//@psx game 0x800493E8 game_characters::generate_input_body
//@psx game 0x800493F0 game_characters::generate_input_body
//@psx game-resume 0x80049404 game_characters::generate_input_body
//@psx game-resume 0x80049414 game_characters::generate_input_body
//@psx game-resume 0x80049420 game_characters::generate_input_body
//@psx game 0x80049434 game_characters::generate_input_body
//@psx game 0x8004943C game_characters::generate_input_body
//@psx game 0x80049444 game_characters::generate_input_body
//@psx game-resume 0x80049448 game_characters::generate_input_body
//@psx game 0x80049458 game_characters::generate_input_body
//@psx game-resume 0x8004945C game_characters::generate_input_body
//@psx game 0x8004946C game_characters::generate_input_body
//@psx game-resume 0x8004947C game_characters::generate_input_body
//@psx game-resume 0x8004948C game_characters::generate_input_body
//@psx game-resume 0x80049498 game_characters::generate_input_body
//@psx game-resume 0x800494A0 game_characters::generate_input_body
//@psx game-resume 0x800494A8 game_characters::generate_input_body
//@psx game-resume 0x800494B4 game_characters::generate_input_body
//@psx game-resume 0x800494C0 game_characters::generate_input_body
//@psx game-resume 0x800494C4 game_characters::generate_input_body
//@psx game-resume 0x800494D4 game_characters::generate_input_body
//@psx game 0x800494DC game_characters::generate_input_body
//@psx game-resume 0x800494EC game_characters::generate_input_body
//@psx game-resume 0x80049500 game_characters::generate_input_body
//@psx game-resume 0x80049508 game_characters::generate_input_body
//@psx game-resume 0x80049510 game_characters::generate_input_body
//@psx game-resume 0x80049518 game_characters::generate_input_body
//@psx game-resume 0x80049520 game_characters::generate_input_body
//@psx game-resume 0x80049528 game_characters::generate_input_body
//@psx game-resume 0x80049538 game_characters::generate_input_body
//@psx game-resume 0x80049550 game_characters::generate_input_body
//@psx game 0x80049568 game_characters::generate_input_body
//@psx game-resume 0x80049578 game_characters::generate_input_body
//@psx game-resume 0x80049588 game_characters::generate_input_body
//@psx game-resume 0x80049594 game_characters::generate_input_body
//@psx game-resume 0x800495A8 game_characters::generate_input_body
//@psx game 0x800495C4 game_characters::generate_input_body
//@psx game-resume 0x800495D4 game_characters::generate_input_body
//@psx game 0x800495E0 game_characters::generate_input_body
//@psx game 0x800495F0 game_characters::generate_input_body
//@psx game-resume 0x80049600 game_characters::generate_input_body
//@psx game-resume 0x80049618 game_characters::generate_input_body
//@psx game 0x80049624 game_characters::generate_input_body
//@psx game-resume 0x80049634 game_characters::generate_input_body
//@psx game-resume 0x80049638 game_characters::generate_input_body
//@psx game 0x80049644 game_characters::generate_input_body
//@psx game 0x80049664 game_characters::generate_input_body
//@psx game 0x8004966C game_characters::generate_input_body
//@psx game-resume 0x80049674 game_characters::generate_input_body
//@psx game 0x8004967C game_characters::generate_input_body
//@psx game-resume 0x8004968C game_characters::generate_input_body
//@psx game 0x80049694 game_characters::generate_input_body
//@psx game-resume 0x800496CC game_characters::generate_input_body
//@psx game-resume 0x800496D4 game_characters::generate_input_body
//@psx game-resume 0x800496DC game_characters::generate_input_body
//@psx game-resume 0x800496F4 game_characters::generate_input_body
//@psx game 0x800496FC game_characters::generate_input_body
//@psx game-resume 0x80049700 game_characters::generate_input_body
void generate_input_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // Single-frame commands with the direction and button words of their own.
    PSX_ALIAS_ENTRY(0x80048DD4)
    PSX_BLOCK(ctx, 0x80048DD4, 4) {
        CHARS_TRY(store_pad(ctx, 0, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x80048DE0)
    PSX_BLOCK(ctx, 0x80048DE0, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x4000);
        PSX_GOTO(ctx, 0x80048E24);
    }
    // Timed holds: the direction, then the wait counter.
    PSX_ALIAS_ENTRY(0x80048DE8)
    PSX_BLOCK(ctx, 0x80048DE8, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        steps(ctx, 1);  // b
        li(ctx, V0, 255);
        PSX_GOTO(ctx, 0x80048E04);
    }
    PSX_ALIAS_ENTRY(0x80048DF8)
    PSX_BLOCK(ctx, 0x80048DF8, 3) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x8000));
        li(ctx, V0, 100);
        PSX_GOTO(ctx, 0x80048E04);
    }
    PSX_RESUME(0x80048E04)
    PSX_BLOCK(ctx, 0x80048E04, 3) {
        CHARS_TRY(sh_at(ctx, ZERO, S0, BUTTONS));
        steps(ctx, 1);  // b
        sb_at(ctx, V0, S0, WAIT);
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x80048E10)
    PSX_BLOCK(ctx, 0x80048E10, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x1000);
        PSX_GOTO(ctx, 0x80048E24);
    }
    PSX_ALIAS_ENTRY(0x80048E18)
    PSX_BLOCK(ctx, 0x80048E18, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x3000);
        PSX_GOTO(ctx, 0x80048E24);
    }
    PSX_ALIAS_ENTRY(0x80048E20)
    PSX_BLOCK(ctx, 0x80048E20, 1) {
        li(ctx, V0, 0x9000);
        PSX_GOTO(ctx, 0x80048E24);
    }
    // Direction v0, no buttons.
    PSX_RESUME(0x80048E24)
    PSX_BLOCK(ctx, 0x80048E24, 3) {
        CHARS_TRY(sh_at(ctx, V0, S0, DIRECTION));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, ZERO, S0, BUTTONS));
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x80048E30)
    PSX_BLOCK(ctx, 0x80048E30, 5) {
        CHARS_TRY(step_unstarted(ctx, true));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x80048E40, 0x80048E4C);
    }
    PSX_RESUME(0x80048E40)
    PSX_BLOCK(ctx, 0x80048E40, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x80048E4C);
    }
    PSX_RESUME(0x80048E4C)
    PSX_BLOCK(ctx, 0x80048E4C, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x80048E60);
    }
    PSX_RESUME(0x80048E60)
    PSX_BLOCK(ctx, 0x80048E60, 7) {
        CHARS_TRY(table_target(ctx, 0x80011C34));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x80048E7C)
    PSX_BLOCK(ctx, 0x80048E7C, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048E8C)
    PSX_BLOCK(ctx, 0x80048E8C, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x4000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048E9C)
    PSX_BLOCK(ctx, 0x80048E9C, 3) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048EA8)
    PSX_BLOCK(ctx, 0x80048EA8, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x1000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048EB8)
    PSX_BLOCK(ctx, 0x80048EB8, 5) {
        CHARS_TRY(step_unstarted(ctx, true));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x80048EC8, 0x80048ED4);
    }
    PSX_RESUME(0x80048EC8)
    PSX_BLOCK(ctx, 0x80048EC8, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x80048ED4);
    }
    PSX_RESUME(0x80048ED4)
    PSX_BLOCK(ctx, 0x80048ED4, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x80048EE8);
    }
    PSX_RESUME(0x80048EE8)
    PSX_BLOCK(ctx, 0x80048EE8, 7) {
        CHARS_TRY(table_target(ctx, 0x80011C4C));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x80048F04)
    PSX_BLOCK(ctx, 0x80048F04, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048F14)
    PSX_BLOCK(ctx, 0x80048F14, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x4000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048F24)
    PSX_BLOCK(ctx, 0x80048F24, 3) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048F30)
    PSX_BLOCK(ctx, 0x80048F30, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x3000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048F40)
    PSX_BLOCK(ctx, 0x80048F40, 5) {
        CHARS_TRY(step_unstarted(ctx, true));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x80048F50, 0x80048F5C);
    }
    PSX_RESUME(0x80048F50)
    PSX_BLOCK(ctx, 0x80048F50, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x80048F5C);
    }
    PSX_RESUME(0x80048F5C)
    PSX_BLOCK(ctx, 0x80048F5C, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x80048F70);
    }
    PSX_RESUME(0x80048F70)
    PSX_BLOCK(ctx, 0x80048F70, 7) {
        CHARS_TRY(table_target(ctx, 0x80011C64));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x80048F8C)
    PSX_BLOCK(ctx, 0x80048F8C, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048F9C)
    PSX_BLOCK(ctx, 0x80048F9C, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x4000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048FAC)
    PSX_BLOCK(ctx, 0x80048FAC, 3) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048FB8)
    PSX_BLOCK(ctx, 0x80048FB8, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x9000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80048FC8)
    PSX_BLOCK(ctx, 0x80048FC8, 5) {
        CHARS_TRY(step_unstarted(ctx, true));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x80048FD8, 0x80048FE4);
    }
    PSX_RESUME(0x80048FD8)
    PSX_BLOCK(ctx, 0x80048FD8, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x80048FE4);
    }
    PSX_RESUME(0x80048FE4)
    PSX_BLOCK(ctx, 0x80048FE4, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x80048FF8);
    }
    PSX_RESUME(0x80048FF8)
    PSX_BLOCK(ctx, 0x80048FF8, 7) {
        CHARS_TRY(table_target(ctx, 0x80011C7C));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // Conditional actions: variant 160 goes to step 4 with a random busy count.
    PSX_ALIAS_ENTRY(0x80049014)
    PSX_BLOCK(ctx, 0x80049014, 4) {
        CHARS_TRY(variant_is_step(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80049024, 0x80049030);
    }
    PSX_RESUME(0x80049024)
    PSX_BLOCK(ctx, 0x80049024, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        steps(ctx, 1);  // b
        li(ctx, V0, FINAL_STEP);
        PSX_GOTO(ctx, 0x800490A0);
    }
    PSX_RESUME(0x80049030)
    PSX_BLOCK(ctx, 0x80049030, 3) {
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x8004903C)
    PSX_BLOCK(ctx, 0x8004903C, 4) {
        CHARS_TRY(variant_is_step(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004904C, 0x8004905C);
    }
    PSX_RESUME(0x8004904C)
    PSX_BLOCK(ctx, 0x8004904C, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        steps(ctx, 1);  // b
        li(ctx, V0, FINAL_STEP);
        PSX_GOTO(ctx, 0x800490A0);
    }
    PSX_RESUME(0x8004905C)
    PSX_BLOCK(ctx, 0x8004905C, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049068)
    PSX_BLOCK(ctx, 0x80049068, 4) {
        CHARS_TRY(variant_is_step(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80049078, 0x80049084);
    }
    PSX_RESUME(0x80049078)
    PSX_BLOCK(ctx, 0x80049078, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        steps(ctx, 1);  // b
        li(ctx, V0, FINAL_STEP);
        PSX_GOTO(ctx, 0x800490A0);
    }
    PSX_RESUME(0x80049084)
    PSX_BLOCK(ctx, 0x80049084, 3) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049090)
    PSX_BLOCK(ctx, 0x80049090, 5) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        CHARS_TRY(lw_at(ctx, V0, S0, STEP_WORD));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0x800490A0);
    }
    // The new step word stored, then busy := 10 + r mod 10.
    PSX_RESUME(0x800490A0)
    PSX_BLOCK(ctx, 0x800490A0, 2) {
        steps(ctx, 1);  // jal
        CHARS_TRY(sw_at(ctx, V0, S0, STEP_WORD));
        PSX_CALL(ctx, RANDOM, 0x800490A8);
    }
    PSX_RESUME(0x800490A8)
    PSX_BLOCK(ctx, 0x800490A8, 14) {
        li(ctx, V1, 10);
        rk::div(ctx, V0, V1);
        steps(ctx, DIVIDE_CHECKS);
        mfhi(ctx, V0);
        li(ctx, V0, reg(ctx, V0) + 10);
        steps(ctx, 1);  // b
        sb_at(ctx, V0, S0, BUSY);
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x800490E0)
    PSX_BLOCK(ctx, 0x800490E0, 5) {
        CHARS_TRY(step_unstarted(ctx, true));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x800490F0, 0x800490FC);
    }
    PSX_RESUME(0x800490F0)
    PSX_BLOCK(ctx, 0x800490F0, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x800490FC);
    }
    PSX_RESUME(0x800490FC)
    PSX_BLOCK(ctx, 0x800490FC, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x80049110);
    }
    PSX_RESUME(0x80049110)
    PSX_BLOCK(ctx, 0x80049110, 7) {
        CHARS_TRY(table_target(ctx, 0x80011C94));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x8004912C)
    PSX_BLOCK(ctx, 0x8004912C, 3) {
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049138)
    PSX_BLOCK(ctx, 0x80049138, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x8000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049148)
    PSX_BLOCK(ctx, 0x80049148, 3) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049154)
    PSX_BLOCK(ctx, 0x80049154, 5) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x8000));
        sb_at(ctx, ZERO, S0, BUSY);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x8004916C)
    PSX_BLOCK(ctx, 0x8004916C, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x80);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x80049174)
    PSX_BLOCK(ctx, 0x80049174, 3) {
        li(ctx, V1, 0x2000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x80);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x8004917C)
    PSX_BLOCK(ctx, 0x8004917C, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x40);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x80049184)
    PSX_BLOCK(ctx, 0x80049184, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x10);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x8004918C)
    PSX_BLOCK(ctx, 0x8004918C, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x20);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x80049194)
    PSX_BLOCK(ctx, 0x80049194, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x30);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x8004919C)
    PSX_BLOCK(ctx, 0x8004919C, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0xC0);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x800491A4)
    PSX_BLOCK(ctx, 0x800491A4, 3) {
        li(ctx, V1, 0x4000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x80);
        PSX_GOTO(ctx, 0x800491A8);
    }
    // Direction v1, buttons v0.
    PSX_RESUME(0x800491A8)
    PSX_BLOCK(ctx, 0x800491A8, 3) {
        CHARS_TRY(sh_at(ctx, V1, S0, DIRECTION));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, V0, S0, BUTTONS));
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x800491B8)
    PSX_BLOCK(ctx, 0x800491B8, 3) {
        li(ctx, V1, 0x4000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x10);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x800491CC)
    PSX_BLOCK(ctx, 0x800491CC, 3) {
        li(ctx, V1, 0x4000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x20);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x800491D4)
    PSX_BLOCK(ctx, 0x800491D4, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x80);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x800491DC)
    PSX_BLOCK(ctx, 0x800491DC, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x40);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x800491E4)
    PSX_BLOCK(ctx, 0x800491E4, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x10);
        PSX_GOTO(ctx, 0x800491A8);
    }
    PSX_ALIAS_ENTRY(0x800491EC)
    PSX_BLOCK(ctx, 0x800491EC, 3) {
        li(ctx, V1, 0);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x20);
        PSX_GOTO(ctx, 0x800491A8);
    }
    // Back (0x8000) for attribute bit 0x400, else down-back (0xC000) for 0x800, else nothing.
    PSX_ALIAS_ENTRY(0x800491F4)
    PSX_BLOCK(ctx, 0x800491F4, 5) {
        CHARS_TRY(lw_at(ctx, V0, S0, ATTRIBUTES));
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V0) & 0x400);
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004922C, 0x80049208);
    }
    PSX_RESUME(0x80049208)
    PSX_BLOCK(ctx, 0x80049208, 3) {
        li(ctx, V1, reg(ctx, V0) & 0x800);
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80049238, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x80049210)
    PSX_BLOCK(ctx, 0x80049210, 5) {
        CHARS_TRY(lw_at(ctx, V0, S0, ATTRIBUTES));
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V0) & 0x400);
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004922C, 0x80049224);
    }
    PSX_RESUME(0x80049224)
    PSX_BLOCK(ctx, 0x80049224, 3) {
        li(ctx, V1, reg(ctx, V0) & 0x800);
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80049238, 0x800496FC);
    }
    PSX_RESUME(0x8004922C)
    PSX_BLOCK(ctx, 0x8004922C, 1) {
        li(ctx, V0, 0x8000);
        PSX_GOTO(ctx, 0x80049230);
    }
    PSX_RESUME(0x80049230)
    PSX_BLOCK(ctx, 0x80049230, 2) {
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, V0, S0, DIRECTION));
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_RESUME(0x80049238)
    PSX_BLOCK(ctx, 0x80049238, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0xC000);
        PSX_GOTO(ctx, 0x80049230);
    }
    // Buttons v0, no direction.
    PSX_ALIAS_ENTRY(0x80049240)
    PSX_BLOCK(ctx, 0x80049240, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x04);
        PSX_GOTO(ctx, 0x8004926C);
    }
    PSX_ALIAS_ENTRY(0x80049248)
    PSX_BLOCK(ctx, 0x80049248, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x08);
        PSX_GOTO(ctx, 0x8004926C);
    }
    PSX_ALIAS_ENTRY(0x80049250)
    PSX_BLOCK(ctx, 0x80049250, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x84);
        PSX_GOTO(ctx, 0x8004926C);
    }
    PSX_ALIAS_ENTRY(0x80049258)
    PSX_BLOCK(ctx, 0x80049258, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x44);
        PSX_GOTO(ctx, 0x8004926C);
    }
    PSX_ALIAS_ENTRY(0x80049260)
    PSX_BLOCK(ctx, 0x80049260, 2) {
        steps(ctx, 1);  // b
        li(ctx, V0, 0x14);
        PSX_GOTO(ctx, 0x8004926C);
    }
    PSX_ALIAS_ENTRY(0x80049268)
    PSX_BLOCK(ctx, 0x80049268, 1) {
        li(ctx, V0, 0x24);
        PSX_GOTO(ctx, 0x8004926C);
    }
    PSX_RESUME(0x8004926C)
    PSX_BLOCK(ctx, 0x8004926C, 3) {
        CHARS_TRY(sh_at(ctx, ZERO, S0, DIRECTION));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, V0, S0, BUTTONS));
        PSX_GOTO(ctx, 0x800496FC);
    }
    // Step command gated by the game-wide half: closed, the command becomes 1 at once.
    PSX_ALIAS_ENTRY(0x80049278)
    PSX_BLOCK(ctx, 0x80049278, 4) {
        CHARS_TRY(lh_at(ctx, V0, GP, GAME_LEVEL_GP));
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004928C, 0x8004929C);
    }
    PSX_RESUME(0x8004928C)
    PSX_BLOCK(ctx, 0x8004928C, 4) {
        li(ctx, V0, 1);
        CHARS_TRY(sh_at(ctx, V0, S0, PREVIOUS));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, V0, S0, COMMAND));
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_RESUME(0x8004929C)
    PSX_BLOCK(ctx, 0x8004929C, 4) {
        CHARS_TRY(step_unstarted(ctx, false));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x800492A4, 0x800492AC);
    }
    PSX_RESUME(0x800492A4)
    PSX_BLOCK(ctx, 0x800492A4, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x800492AC);
    }
    PSX_RESUME(0x800492AC)
    PSX_BLOCK(ctx, 0x800492AC, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x800492B8);
    }
    PSX_RESUME(0x800492B8)
    PSX_BLOCK(ctx, 0x800492B8, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800496FC, 0x800492CC);
    }
    PSX_RESUME(0x800492CC)
    PSX_BLOCK(ctx, 0x800492CC, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x800492E0);
    }
    PSX_RESUME(0x800492E0)
    PSX_BLOCK(ctx, 0x800492E0, 7) {
        CHARS_TRY(table_target(ctx, 0x80011CAC));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x800492E8)
    PSX_BLOCK(ctx, 0x800492E8, 3) {
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x800492F4)
    PSX_BLOCK(ctx, 0x800492F4, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x1000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049304)
    PSX_BLOCK(ctx, 0x80049304, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x1000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049314)
    PSX_BLOCK(ctx, 0x80049314, 8) {
        CHARS_TRY(store_pad(ctx, 0x1000, 0x10));
        li(ctx, V0, 20);
        sb_at(ctx, V0, S0, BUSY);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    // Command 1 at once: the busy byte cleared, previous and current command 1.
    PSX_ALIAS_ENTRY(0x80049330)
    PSX_BLOCK(ctx, 0x80049330, 3) {
        sb_at(ctx, ZERO, S0, BUSY);
        li(ctx, V0, 1);
        CHARS_TRY(sh_at(ctx, V0, S0, PREVIOUS));
        PSX_GOTO(ctx, 0x8004933C);
    }
    PSX_RESUME(0x8004933C)
    PSX_BLOCK(ctx, 0x8004933C, 1) {
        CHARS_TRY(sh_at(ctx, V0, S0, COMMAND));
        PSX_GOTO(ctx, 0x80049340);
    }
    PSX_RESUME(0x80049340)
    PSX_BLOCK(ctx, 0x80049340, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800496FC);
    }
    // Step command that keeps the button word.
    PSX_ALIAS_ENTRY(0x8004934C)
    PSX_BLOCK(ctx, 0x8004934C, 4) {
        CHARS_TRY(step_unstarted(ctx, false));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x8004935C, 0x80049374);
    }
    PSX_RESUME(0x8004935C)
    PSX_BLOCK(ctx, 0x8004935C, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x80049374);
    }
    PSX_RESUME(0x80049374)
    PSX_BLOCK(ctx, 0x80049374, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x8004937C);
    }
    PSX_RESUME(0x8004937C)
    PSX_BLOCK(ctx, 0x8004937C, 7) {
        CHARS_TRY(table_target(ctx, 0x80011CC4));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x80049398)
    PSX_BLOCK(ctx, 0x80049398, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x800493A8)
    PSX_BLOCK(ctx, 0x800493A8, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x8000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x800493B8)
    PSX_BLOCK(ctx, 0x800493B8, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x800493C8)
    PSX_BLOCK(ctx, 0x800493C8, 6) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        CHARS_TRY(store_half(ctx, BUTTONS, 0x40));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x800493E0)
    PSX_BLOCK(ctx, 0x800493E0, 3) {
        li(ctx, V1, 0x2000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x20);
        PSX_GOTO(ctx, 0x80049448);
    }
    PSX_ALIAS_ENTRY(0x800493E8)
    PSX_BLOCK(ctx, 0x800493E8, 3) {
        li(ctx, V1, 0x2000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x40);
        PSX_GOTO(ctx, 0x80049448);
    }
    // Button 0x08 each call; from the second call on, the command ends unless the variant is 640.
    PSX_ALIAS_ENTRY(0x800493F0)
    PSX_BLOCK(ctx, 0x800493F0, 5) {
        CHARS_TRY(store_pad(ctx, 0, 0x08));
        lbu_at(ctx, V0, S0, CALL_COUNT);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80049404);
    }
    PSX_RESUME(0x80049404)
    PSX_BLOCK(ctx, 0x80049404, 2) {
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80049420, 0x8004940C);
    }
    PSX_RESUME(0x8004940C)
    PSX_BLOCK(ctx, 0x8004940C, 4) {
        CHARS_TRY(lhu_at(ctx, V1, A1, OBJECT_VARIANT));
        li(ctx, V0, VARIANT_HELD);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80049420, 0x80049414);
    }
    PSX_RESUME(0x80049414)
    PSX_BLOCK(ctx, 0x80049414, 3) {
        sb_at(ctx, ZERO, S0, BUSY);
        sb_at(ctx, ZERO, S0, WAIT);
        sb_at(ctx, ZERO, S0, SCRIPT);
        PSX_GOTO(ctx, 0x80049420);
    }
    PSX_RESUME(0x80049420)
    PSX_BLOCK(ctx, 0x80049420, 5) {
        lbu_at(ctx, V0, S0, CALL_COUNT);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);  // b
        sb_at(ctx, V0, S0, CALL_COUNT);
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x80049434)
    PSX_BLOCK(ctx, 0x80049434, 3) {
        li(ctx, V1, 0x2000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x40);
        PSX_GOTO(ctx, 0x80049448);
    }
    PSX_ALIAS_ENTRY(0x8004943C)
    PSX_BLOCK(ctx, 0x8004943C, 3) {
        li(ctx, V1, 0x2000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x20);
        PSX_GOTO(ctx, 0x80049448);
    }
    PSX_ALIAS_ENTRY(0x80049444)
    PSX_BLOCK(ctx, 0x80049444, 3) {
        li(ctx, V1, 0x4000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x40);
        PSX_GOTO(ctx, 0x80049448);
    }
    // Direction v1, buttons v0.
    PSX_RESUME(0x80049448)
    PSX_BLOCK(ctx, 0x80049448, 3) {
        CHARS_TRY(sh_at(ctx, V1, S0, DIRECTION));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, V0, S0, BUTTONS));
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_ALIAS_ENTRY(0x80049458)
    PSX_BLOCK(ctx, 0x80049458, 3) {
        li(ctx, V1, 0x1000);
        steps(ctx, 1);  // b
        li(ctx, V0, 0x20);
        PSX_GOTO(ctx, 0x8004945C);
    }
    // Direction v1, buttons v0.
    PSX_RESUME(0x8004945C)
    PSX_BLOCK(ctx, 0x8004945C, 3) {
        CHARS_TRY(sh_at(ctx, V1, S0, DIRECTION));
        steps(ctx, 1);  // b
        CHARS_TRY(sh_at(ctx, V0, S0, BUTTONS));
        PSX_GOTO(ctx, 0x800496FC);
    }
    // Variant 500: the side's half +0x2A counted down by level, never below 0.
    PSX_ALIAS_ENTRY(0x8004946C)
    PSX_BLOCK(ctx, 0x8004946C, 4) {
        CHARS_TRY(lhu_at(ctx, V0, A1, OBJECT_VARIANT));
        li(ctx, V1, VARIANT_TIMER);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800496FC, 0x8004947C);
    }
    PSX_RESUME(0x8004947C)
    PSX_BLOCK(ctx, 0x8004947C, 4) {
        lbu_at(ctx, V0, S0, LEVEL);
        li(ctx, V1, 1);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80049498, 0x8004948C);
    }
    PSX_RESUME(0x8004948C)
    PSX_BLOCK(ctx, 0x8004948C, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800494A0, 0x800494B4);
    }
    PSX_RESUME(0x80049498)
    PSX_BLOCK(ctx, 0x80049498, 3) {
        CHARS_TRY(lhu_at(ctx, V0, A2, SIDE_TIMER));
        steps(ctx, 1);  // b
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_GOTO(ctx, 0x800494A8);
    }
    PSX_RESUME(0x800494A0)
    PSX_BLOCK(ctx, 0x800494A0, 3) {
        CHARS_TRY(lhu_at(ctx, V0, A2, SIDE_TIMER));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - 10);
        PSX_GOTO(ctx, 0x800494A8);
    }
    PSX_RESUME(0x800494A8)
    PSX_BLOCK(ctx, 0x800494A8, 1) {
        CHARS_TRY(sh_at(ctx, V0, A2, SIDE_TIMER));
        PSX_GOTO(ctx, 0x800494B4);
    }
    PSX_RESUME(0x800494B4)
    PSX_BLOCK(ctx, 0x800494B4, 4) {
        CHARS_TRY(lh_at(ctx, V0, A2, SIDE_TIMER));
        steps(ctx, 3);  // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0x800494C0, 0x800494D4);
    }
    PSX_RESUME(0x800494C0)
    PSX_BLOCK(ctx, 0x800494C0, 1) {
        CHARS_TRY(sh_at(ctx, ZERO, A2, SIDE_TIMER));
        PSX_GOTO(ctx, 0x800494C4);
    }
    PSX_RESUME(0x800494C4)
    PSX_BLOCK(ctx, 0x800494C4, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_RESUME(0x800494D4)
    PSX_BLOCK(ctx, 0x800494D4, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800496FC);
    }
    // Inline steps: back, then forward with button 0x40, then the end.
    PSX_ALIAS_ENTRY(0x800494DC)
    PSX_BLOCK(ctx, 0x800494DC, 4) {
        CHARS_TRY(step_unstarted(ctx, false));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x800494EC, 0x80049500);
    }
    PSX_RESUME(0x800494EC)
    PSX_BLOCK(ctx, 0x800494EC, 4) {
        CHARS_TRY(start_steps(ctx));
        li(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80049500);
    }
    PSX_RESUME(0x80049500)
    PSX_BLOCK(ctx, 0x80049500, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80049538, 0x80049508);
    }
    PSX_RESUME(0x80049508)
    PSX_BLOCK(ctx, 0x80049508, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80049550, 0x80049510);
    }
    PSX_RESUME(0x80049510)
    PSX_BLOCK(ctx, 0x80049510, 3) {
        li(ctx, V0, 3);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80049520, 0x80049518);
    }
    PSX_RESUME(0x80049518)
    PSX_BLOCK(ctx, 0x80049518, 2) {
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80049528, 0x800496FC);
    }
    PSX_RESUME(0x80049520)
    PSX_BLOCK(ctx, 0x80049520, 2) {
        steps(ctx, 1);  // b
        sb_at(ctx, ZERO, S0, BUSY);
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_RESUME(0x80049528)
    PSX_BLOCK(ctx, 0x80049528, 5) {
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        li(ctx, V0, 1);
        steps(ctx, 1);  // b
        CHARS_TRY(sw_at(ctx, V0, S0, STEP_WORD));
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_RESUME(0x80049538)
    PSX_BLOCK(ctx, 0x80049538, 6) {
        CHARS_TRY(store_pad(ctx, 0x8000, 0));
        li(ctx, V0, 2);
        steps(ctx, 1);  // b
        CHARS_TRY(sw_at(ctx, V0, S0, STEP_WORD));
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_RESUME(0x80049550)
    PSX_BLOCK(ctx, 0x80049550, 7) {
        CHARS_TRY(store_half(ctx, BUTTONS, 0x40));
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        li(ctx, V0, 3);
        steps(ctx, 1);  // b
        CHARS_TRY(sw_at(ctx, V0, S0, STEP_WORD));
        PSX_GOTO(ctx, 0x800496FC);
    }
    // Step command gated by the reaction flag.
    PSX_ALIAS_ENTRY(0x80049568)
    PSX_BLOCK(ctx, 0x80049568, 4) {
        lbu_at(ctx, V0, S0, REACTION);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800496FC, 0x80049578);
    }
    PSX_RESUME(0x80049578)
    PSX_BLOCK(ctx, 0x80049578, 5) {
        CHARS_TRY(step_unstarted(ctx, true));
        PSX_BRANCH(ctx, step_is_unstarted(ctx), 0x80049588, 0x80049594);
    }
    PSX_RESUME(0x80049588)
    PSX_BLOCK(ctx, 0x80049588, 3) {
        CHARS_TRY(start_steps(ctx));
        PSX_GOTO(ctx, 0x80049594);
    }
    PSX_RESUME(0x80049594)
    PSX_BLOCK(ctx, 0x80049594, 5) {
        CHARS_TRY(step_in_range(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800496FC, 0x800495A8);
    }
    PSX_RESUME(0x800495A8)
    PSX_BLOCK(ctx, 0x800495A8, 7) {
        CHARS_TRY(table_target(ctx, 0x80011CDC));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // Conditional actions with a held busy byte at variant 160.
    PSX_ALIAS_ENTRY(0x800495C4)
    PSX_BLOCK(ctx, 0x800495C4, 4) {
        CHARS_TRY(variant_is_step(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80049600, 0x800495D4);
    }
    PSX_RESUME(0x800495D4)
    PSX_BLOCK(ctx, 0x800495D4, 3) {
        CHARS_TRY(store_half(ctx, BUTTONS, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x800495E0)
    PSX_BLOCK(ctx, 0x800495E0, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x800495F0)
    PSX_BLOCK(ctx, 0x800495F0, 4) {
        CHARS_TRY(variant_is_step(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80049600, 0x80049618);
    }
    PSX_RESUME(0x80049600)
    PSX_BLOCK(ctx, 0x80049600, 7) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        li(ctx, V0, FINAL_STEP);
        CHARS_TRY(sw_at(ctx, V0, S0, STEP_WORD));
        li(ctx, V0, 255);
        steps(ctx, 1);  // b
        sb_at(ctx, V0, S0, BUSY);
        PSX_GOTO(ctx, 0x800496FC);
    }
    PSX_RESUME(0x80049618)
    PSX_BLOCK(ctx, 0x80049618, 3) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80049634);
    }
    PSX_ALIAS_ENTRY(0x80049624)
    PSX_BLOCK(ctx, 0x80049624, 4) {
        CHARS_TRY(store_half(ctx, DIRECTION, 0x2000));
        li(ctx, V0, 255);
        sb_at(ctx, V0, S0, BUSY);
        PSX_GOTO(ctx, 0x80049634);
    }
    // The step word read plus 1.
    PSX_RESUME(0x80049634)
    PSX_BLOCK(ctx, 0x80049634, 1) {
        CHARS_TRY(lw_at(ctx, V0, S0, STEP_WORD));
        PSX_GOTO(ctx, 0x80049638);
    }
    PSX_RESUME(0x80049638)
    PSX_BLOCK(ctx, 0x80049638, 4) {
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);  // b
        CHARS_TRY(sw_at(ctx, V0, S0, STEP_WORD));
        PSX_GOTO(ctx, 0x800496FC);
    }
    // Busy byte down by 1 (8-bit), cleared at distance class 1.
    PSX_ALIAS_ENTRY(0x80049644)
    PSX_BLOCK(ctx, 0x80049644, 8) {
        lbu_at(ctx, V0, S0, BUSY);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_at(ctx, V0, S0, BUSY);
        lbu_at(ctx, V1, A2, SIDE_DISTANCE);
        li(ctx, V0, 1);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x800496FC, 0x80049664);
    }
    PSX_ALIAS_ENTRY(0x80049664)
    PSX_BLOCK(ctx, 0x80049664, 2) {
        steps(ctx, 1);  // b
        sb_at(ctx, ZERO, S0, BUSY);
        PSX_GOTO(ctx, 0x800496FC);
    }
    // The guard command of the per-character code (a1, a2 as the frame set them).
    PSX_ALIAS_ENTRY(0x8004966C)
    PSX_BLOCK(ctx, 0x8004966C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, GUARD_COMMAND, 0x80049674);
    }
    PSX_RESUME(0x80049674)
    PSX_BLOCK(ctx, 0x80049674, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800496FC);
    }
    // A move command: mapped and started, then driven.
    PSX_ALIAS_ENTRY(0x8004967C)
    PSX_BLOCK(ctx, 0x8004967C, 4) {
        li(ctx, A0, reg(ctx, S1));
        CHARS_TRY(lh_at(ctx, A1, S0, COMMAND));
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, S0));
        PSX_CALL(ctx, MAP_MOVE, 0x8004968C);
    }
    PSX_RESUME(0x8004968C)
    PSX_BLOCK(ctx, 0x8004968C, 2) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S0, BUSY);
        PSX_GOTO(ctx, 0x80049694);
    }
    PSX_ALIAS_ENTRY(0x80049694)
    PSX_BLOCK(ctx, 0x80049694, 12) {
        lbu_at(ctx, V0, S0, MOVE_INDEX);
        steps(ctx, ENTRY_ADDRESSES);
        set(ctx, A1, reg(ctx, S2) + TRACKERS + TRACKER_SIZE * reg(ctx, V0));
        set(ctx, A2, reg(ctx, S2) + PROGRESS + PROGRESS_SIZE * reg(ctx, V0));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A3, reg(ctx, S0));
        PSX_CALL(ctx, DRIVE_STEP, 0x800496CC);
    }
    PSX_RESUME(0x800496CC)
    PSX_BLOCK(ctx, 0x800496CC, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FREEZE_RUNNING, 0x800496D4);
    }
    PSX_RESUME(0x800496D4)
    PSX_BLOCK(ctx, 0x800496D4, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800496FC, 0x800496DC);
    }
    PSX_RESUME(0x800496DC)
    PSX_BLOCK(ctx, 0x800496DC, 6) {
        CHARS_TRY(lhu_at(ctx, V0, S0, COMMAND));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - 49);
        li(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800496FC, 0x800496F4);
    }
    PSX_RESUME(0x800496F4)
    PSX_BLOCK(ctx, 0x800496F4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, REINIT_RECORD, 0x800496FC);
    }
    // The common exit.
    PSX_ALIAS_ENTRY(0x800496FC)
    PSX_BLOCK(ctx, 0x800496FC, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80049700);
    }
    PSX_RESUME(0x80049700)
    PSX_BLOCK(ctx, 0x80049700, 6) {
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_characters
