// Side and match services: the freeze-state readers, the timed attribute test, the height and
// flag reset, the per-side button queue with its fill step and reset switch, and an empty routine.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

// estimate: the input record address a0 x 0x128 + base (shifts, adds and the base: 5).
constexpr uint32_t INPUT_RECORD_ADDRESS = 5;

constexpr uint32_t HEIGHT_210 = 0xD200;
constexpr uint32_t FLAG_BIT_20_CLEAR = 0xFFDF;
constexpr int16_t RESET_SWITCH_LOW = static_cast<int16_t>(QUEUE_RESET_SWITCH & 0xFFFF);
constexpr uint32_t RESET_SWITCH_HIGH = QUEUE_RESET_SWITCH - static_cast<uint32_t>(static_cast<int32_t>(RESET_SWITCH_LOW));
constexpr uint32_t STAMP_WINDOW = 5;
constexpr uint32_t TAKE_COST = 8;

// Fill-step conditions.
constexpr uint32_t COND_QUEUE = 0x38, COND_UNUSED = 0x08;

inline uint32_t input_record(uint32_t side) { return INPUT_RECORDS + INPUT_RECORD_SIZE * side; }

// sb zero, taken; sb zero, count (a queue in r).
bool zero_counts(CPUState* ctx, uint32_t r)
{
    sb_at(ctx, ZERO, r, QUEUE_TAKEN);
    sb_at(ctx, ZERO, r, QUEUE_COUNT);
    return true;
}

// The clearing loop body: sb zero, +0x258(p); addiu v1, -1; bgez v1; addiu p, 1 (slot).
// True while the loop goes on.
bool clear_one(CPUState* ctx, uint32_t p)
{
    sb_at(ctx, ZERO, p, QUEUE_VALUES);
    li(ctx, V1, reg(ctx, V1) - 1);
    steps(ctx, 1);
    const bool again = sreg(ctx, V1) >= 0;
    li(ctx, p, reg(ctx, p) + 1);
    return again;
}

// Appends the value to the queue in s1 (count read, value stored, count + 1): 8 instructions.
bool append_value(CPUState* ctx, uint32_t value)
{
    lbu_at(ctx, V0, S1, QUEUE_COUNT);
    li(ctx, V1, value);
    li(ctx, V0, reg(ctx, S1) + reg(ctx, V0));
    sb_at(ctx, V1, V0, QUEUE_VALUES);
    lbu_at(ctx, V0, S1, QUEUE_COUNT);
    steps(ctx, 1);  // nop
    li(ctx, V0, reg(ctx, V0) + 1);
    sb_at(ctx, V0, S1, QUEUE_COUNT);
    return true;
}

} // namespace

// v0 = the freeze-running flag.
//@psx routine game_characters::freeze_running 0x8004630C:0xC
//@psx game 0x8004630C game_characters::freeze_running
void freeze_running(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREEZE_RUNNING)
    PSX_BLOCK(ctx, 0x8004630C, 3) {
        lbu_at(ctx, V0, GP, FREEZE_RUNNING_GP);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 while the freeze countdown is above 0.
//@psx routine game_characters::freeze_counting 0x80046318:0xC
//@psx game 0x80046318 game_characters::freeze_counting
void freeze_counting(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREEZE_COUNTING)
    PSX_BLOCK(ctx, 0x80046318, 3) {
        CHARS_TRY(lh_at(ctx, V0, GP, FREEZE_COUNTDOWN_GP));
        steps(ctx, 1);  // jr ra
        li(ctx, V0, sreg(ctx, V0) > 0 ? 1 : 0);  // slt v0, zero, v0
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = attribute word address: 1 when the side's input stamp is later than the frame
// count - 5 and the attribute meets condition 0x11. Frame 24 bytes, ra +16.
//@psx routine game_characters::timed_attribute_test 0x80046324:0x64
//@psx game 0x80046324 game_characters::timed_attribute_test
//@psx game-resume 0x80046368 game_characters::timed_attribute_test
//@psx game-resume 0x80046374 game_characters::timed_attribute_test
//@psx game-resume 0x80046378 game_characters::timed_attribute_test
void timed_attribute_test(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TIMED_ATTRIBUTE_TEST)
    PSX_BLOCK(ctx, 0x80046324, 14) {
        open_frame(ctx, 24);
        CHARS_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, INPUT_RECORD_ADDRESS);
        set(ctx, V0, input_record(reg(ctx, A0)));
        CHARS_TRY(lw_at(ctx, V1, GP, FRAME_COUNT_GP));
        CHARS_TRY(lw_at(ctx, V0, V0, INPUT_STAMP));
        li(ctx, V1, reg(ctx, V1) - STAMP_WINDOW);
        steps(ctx, 1);  // nop
        li(ctx, V0, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80046374, 0x8004635C);
    }
    PSX_RESUME(0x8004635C)
    PSX_BLOCK(ctx, 0x8004635C, 3) {
        li(ctx, A0, reg(ctx, A1));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x11);
        PSX_CALL(ctx, ATTRIBUTE_TEST, 0x80046368);
    }
    PSX_RESUME(0x80046368)
    PSX_BLOCK(ctx, 0x80046368, 3) {
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);  // sltu v0, zero, v0
        steps(ctx, 2);                             // b; nop
        PSX_GOTO(ctx, 0x80046378);
    }
    PSX_RESUME(0x80046374)
    PSX_BLOCK(ctx, 0x80046374, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80046378);
    }
    PSX_RESUME(0x80046378)
    PSX_BLOCK(ctx, 0x80046378, 4) {
        CHARS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the freeze side.
//@psx routine game_characters::freeze_side 0x80046388:0xC
//@psx game 0x80046388 game_characters::freeze_side
void freeze_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREEZE_SIDE)
    PSX_BLOCK(ctx, 0x80046388, 3) {
        lbu_at(ctx, V0, GP, FREEZE_SIDE_GP);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side object, a1 = its side record: y := 210.0, the side state reset of the frame code,
// then flag bit 0x20 cleared. Two identical copies. Frame 24 bytes: s0 +16, ra +20.
//@psx shared game_characters::reset_height 0x80046394 0x800463D8 0x80046394:0x44 0x800463D8:0x44
//@psx game 0x80046394 game_characters::reset_height
//@psx game-resume 0x800463B4 game_characters::reset_height
//@psx game 0x800463D8 game_characters::reset_height
//@psx game-resume 0x800463F8 game_characters::reset_height
void reset_height(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, RESET_HEIGHT, RESET_HEIGHT_COPY)
    PSX_BLOCK(ctx, PSX_AT(0x80046394), 8) {
        open_frame(ctx, 24);
        CHARS_TRY(sw_at(ctx, S0, SP, 16));
        CHARS_TRY(sw_at(ctx, RA, SP, 20));
        li(ctx, V0, HEIGHT_210);
        CHARS_TRY(sw_at(ctx, V0, A0, OBJECT_Y));
        li(ctx, S0, reg(ctx, A1));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, A1));
        PSX_CALL(ctx, CLEAR_SIDE_STATE, PSX_AT(0x800463B4));
    }
    PSX_RESUME(0x800463B4)
    PSX_BLOCK(ctx, PSX_AT(0x800463B4), 9) {
        CHARS_TRY(lhu_at(ctx, V0, S0, SIDE_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & FLAG_BIT_20_CLEAR);
        CHARS_TRY(sh_at(ctx, V0, S0, SIDE_FLAGS));
        CHARS_TRY(lw_at(ctx, RA, SP, 20));
        CHARS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record: taken, count and the 32 values := 0.
//@psx routine game_characters::queue_clear 0x8004641C:0x28
//@psx game 0x8004641C game_characters::queue_clear
//@psx game-resume 0x8004642C game_characters::queue_clear
//@psx game-resume 0x8004643C game_characters::queue_clear
void queue_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_CLEAR)
    PSX_BLOCK(ctx, 0x8004641C, 4) {
        zero_counts(ctx, A0);
        li(ctx, V1, QUEUE_CAPACITY - 1);
        li(ctx, V0, reg(ctx, A0));
        PSX_GOTO(ctx, 0x8004642C);
    }
    PSX_RESUME(0x8004642C)
    PSX_BLOCK(ctx, 0x8004642C, 4) {
        PSX_BRANCH(ctx, clear_one(ctx, V0), 0x8004642C, 0x8004643C);
    }
    PSX_RESUME(0x8004643C)
    PSX_BLOCK(ctx, 0x8004643C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record, a1 = value: appended (low byte) unless the queue is full.
// Frame 32 bytes: s0 +16, s1 +20, ra +24.
//@psx routine game_characters::queue_add 0x80046444:0x5C
//@psx game 0x80046444 game_characters::queue_add
//@psx game-resume 0x80046460 game_characters::queue_add
//@psx game-resume 0x80046468 game_characters::queue_add
//@psx game-resume 0x80046488 game_characters::queue_add
void queue_add(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_ADD)
    PSX_BLOCK(ctx, 0x80046444, 7) {
        open_frame(ctx, 32);
        CHARS_TRY(save_regs(ctx, here(), 16, {S0, S1, RA}));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 1);  // jal
        li(ctx, S1, reg(ctx, A1));
        PSX_CALL_NATIVE(ctx, QUEUE_FULL, 0x80046460, queue_full);
    }
    PSX_RESUME(0x80046460)
    PSX_BLOCK(ctx, 0x80046460, 2) {
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80046488, 0x80046468);
    }
    PSX_RESUME(0x80046468)
    PSX_BLOCK(ctx, 0x80046468, 8) {
        lbu_at(ctx, V0, S0, QUEUE_COUNT);
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, S0) + reg(ctx, V0));
        sb_at(ctx, S1, V1, QUEUE_VALUES);
        lbu_at(ctx, V0, S0, QUEUE_COUNT);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        sb_at(ctx, V0, S0, QUEUE_COUNT);
        PSX_GOTO(ctx, 0x80046488);
    }
    PSX_RESUME(0x80046488)
    PSX_BLOCK(ctx, 0x80046488, 6) {
        CHARS_TRY(load_regs(ctx, here(), 16, {S0, S1, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record: v0 = 1 when the count is 32 or more.
//@psx routine game_characters::queue_full 0x800464A0:0x14
//@psx game 0x800464A0 game_characters::queue_full
void queue_full(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_FULL)
    PSX_BLOCK(ctx, 0x800464A0, 5) {
        lbu_at(ctx, V0, A0, QUEUE_COUNT);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) < QUEUE_CAPACITY ? 1 : 0);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) ^ 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record: v0 = the take index.
//@psx routine game_characters::queue_take_index 0x800464B4:0xC
//@psx game 0x800464B4 game_characters::queue_take_index
void queue_take_index(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_TAKE_INDEX)
    PSX_BLOCK(ctx, 0x800464B4, 3) {
        lbu_at(ctx, V0, A0, QUEUE_TAKEN);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record: v0 = 1 when the count is 0.
//@psx routine game_characters::queue_empty 0x800464C0:0xC
//@psx game 0x800464C0 game_characters::queue_empty
void queue_empty(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_EMPTY)
    PSX_BLOCK(ctx, 0x800464C0, 3) {
        lbu_at(ctx, V0, A0, QUEUE_COUNT);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record: the next value for 8 gauge points; 0 when all are taken or the gauge minus 8
// is not above 0 (a take needs 9).
//@psx routine game_characters::queue_take 0x800464CC:0x58
//@psx game 0x800464CC game_characters::queue_take
//@psx game-resume 0x800464E4 game_characters::queue_take
//@psx game-resume 0x800464F8 game_characters::queue_take
//@psx game-resume 0x80046518 game_characters::queue_take
//@psx game-resume 0x8004651C game_characters::queue_take
void queue_take(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_TAKE)
    PSX_BLOCK(ctx, 0x800464CC, 6) {
        lbu_at(ctx, V1, A0, QUEUE_TAKEN);
        lbu_at(ctx, V0, A0, QUEUE_COUNT);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V1) < reg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80046518, 0x800464E4);
    }
    PSX_RESUME(0x800464E4)
    PSX_BLOCK(ctx, 0x800464E4, 5) {
        CHARS_TRY(lh_at(ctx, V0, A0, SIDE_GAUGE));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - TAKE_COST);
        steps(ctx, 2);  // blez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80046518, 0x800464F8);
    }
    PSX_RESUME(0x800464F8)
    PSX_BLOCK(ctx, 0x800464F8, 8) {
        CHARS_TRY(sh_at(ctx, V0, A0, SIDE_GAUGE));
        li(ctx, V0, reg(ctx, V1) + 1);
        sb_at(ctx, V0, A0, QUEUE_TAKEN);
        li(ctx, V1, reg(ctx, A0) + reg(ctx, V1));
        lbu_at(ctx, V0, V1, QUEUE_VALUES);
        steps(ctx, 3);  // b; nop; nop
        PSX_GOTO(ctx, 0x8004651C);
    }
    PSX_RESUME(0x80046518)
    PSX_BLOCK(ctx, 0x80046518, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8004651C);
    }
    PSX_RESUME(0x8004651C)
    PSX_BLOCK(ctx, 0x8004651C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = value: the side's reset switch := the low byte.
//@psx routine game_characters::set_queue_reset 0x80046524:0x14
//@psx game 0x80046524 game_characters::set_queue_reset
void set_queue_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_QUEUE_RESET)
    PSX_BLOCK(ctx, 0x80046524, 5) {
        li(ctx, AT, RESET_SWITCH_HIGH);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, A0));
        sb_at(ctx, A1, AT, RESET_SWITCH_LOW);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side: v0 = its reset switch.
//@psx routine game_characters::queue_reset 0x80046538:0x18
//@psx game 0x80046538 game_characters::queue_reset
void queue_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_RESET)
    PSX_BLOCK(ctx, 0x80046538, 6) {
        li(ctx, V0, RESET_SWITCH_HIGH);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        lbu_at(ctx, V0, V0, RESET_SWITCH_LOW);
        steps(ctx, 3);  // nop; jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side, a1 = its side record. While condition 0x38 holds, the first of conditions 0x0E,
// 0x0F, 0x11, 0x12 that holds queues 0x80, 0x40, 0x10 or 0x20 (unless full) and clears those
// bits from the input record; none holding evaluates 0x08 for nothing. Then, with the side's
// reset switch set, flag bit 0x20 or else bit 0x08 clears the queue.
// s0 = side, s1 = side record, s2 = input record. Frame 32 bytes: s0 +16, s1 +20, s2 +24, ra +28.
//@psx routine game_characters::queue_fill 0x80046550:0x208
//@psx game 0x80046550 game_characters::queue_fill
//@psx game-resume 0x80046594 game_characters::queue_fill
//@psx game-resume 0x8004659C game_characters::queue_fill
//@psx game-resume 0x800465A4 game_characters::queue_fill
//@psx game-resume 0x800465AC game_characters::queue_fill
//@psx game-resume 0x800465B4 game_characters::queue_fill
//@psx game-resume 0x800465BC game_characters::queue_fill
//@psx game-resume 0x800465DC game_characters::queue_fill
//@psx game-resume 0x800465E4 game_characters::queue_fill
//@psx game-resume 0x800465EC game_characters::queue_fill
//@psx game-resume 0x800465F4 game_characters::queue_fill
//@psx game-resume 0x800465FC game_characters::queue_fill
//@psx game-resume 0x80046604 game_characters::queue_fill
//@psx game-resume 0x8004660C game_characters::queue_fill
//@psx game-resume 0x8004662C game_characters::queue_fill
//@psx game-resume 0x80046634 game_characters::queue_fill
//@psx game-resume 0x8004663C game_characters::queue_fill
//@psx game-resume 0x80046644 game_characters::queue_fill
//@psx game-resume 0x8004664C game_characters::queue_fill
//@psx game-resume 0x80046654 game_characters::queue_fill
//@psx game-resume 0x8004665C game_characters::queue_fill
//@psx game-resume 0x8004667C game_characters::queue_fill
//@psx game-resume 0x80046684 game_characters::queue_fill
//@psx game-resume 0x8004668C game_characters::queue_fill
//@psx game-resume 0x80046694 game_characters::queue_fill
//@psx game-resume 0x8004669C game_characters::queue_fill
//@psx game-resume 0x800466A4 game_characters::queue_fill
//@psx game-resume 0x800466AC game_characters::queue_fill
//@psx game-resume 0x800466CC game_characters::queue_fill
//@psx game-resume 0x800466D4 game_characters::queue_fill
//@psx game-resume 0x800466DC game_characters::queue_fill
//@psx game-resume 0x800466E4 game_characters::queue_fill
//@psx game-resume 0x80046700 game_characters::queue_fill
//@psx game-resume 0x80046708 game_characters::queue_fill
//@psx game-resume 0x80046710 game_characters::queue_fill
//@psx game-resume 0x80046718 game_characters::queue_fill
//@psx game-resume 0x80046720 game_characters::queue_fill
//@psx game-resume 0x8004672C game_characters::queue_fill
//@psx game-resume 0x8004673C game_characters::queue_fill
void queue_fill(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_FILL)
    PSX_BLOCK(ctx, 0x80046550, 17) {
        open_frame(ctx, 32);
        CHARS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, INPUT_RECORD_ADDRESS);
        set(ctx, S2, input_record(reg(ctx, S0)));
        steps(ctx, 3);  // spare: estimate
        steps(ctx, 1);  // jal
        li(ctx, A1, COND_QUEUE);
        PSX_CALL(ctx, EVALUATE_CONDITION, 0x80046594);
    }
    PSX_RESUME(0x80046594)
    PSX_BLOCK(ctx, 0x80046594, 2) {
        steps(ctx, 1);  // beq v0, zero
        const bool fails = reg(ctx, V0) == 0;
        li(ctx, A0, reg(ctx, S0));
        PSX_BRANCH(ctx, fails, 0x800466E4, 0x8004659C);
    }
    // Condition 0x0E: value 0x80.
    PSX_RESUME(0x8004659C)
    PSX_BLOCK(ctx, 0x8004659C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x0E);
        PSX_CALL(ctx, EVALUATE_CONDITION, 0x800465A4);
    }
    PSX_RESUME(0x800465A4)
    PSX_BLOCK(ctx, 0x800465A4, 2) {
        steps(ctx, 1);  // beq v0, zero (a0 := side for the next condition in the slot)
        const bool fails = reg(ctx, V0) == 0;
        li(ctx, A0, reg(ctx, S0));
        PSX_BRANCH(ctx, fails, 0x800465EC, 0x800465AC);
    }
    PSX_RESUME(0x800465AC)
    PSX_BLOCK(ctx, 0x800465AC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, QUEUE_FULL, 0x800465B4, queue_full);
    }
    PSX_RESUME(0x800465B4)
    PSX_BLOCK(ctx, 0x800465B4, 2) {
        steps(ctx, 1);  // bne v0, zero (a0 := input record in the slot)
        li(ctx, A0, reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800465DC, 0x800465BC);
    }
    PSX_RESUME(0x800465BC)
    PSX_BLOCK(ctx, 0x800465BC, 8) {
        append_value(ctx, 0x80);
        PSX_GOTO(ctx, 0x800465DC);
    }
    PSX_RESUME(0x800465DC)
    PSX_BLOCK(ctx, 0x800465DC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x80);
        PSX_CALL(ctx, CLEAR_INPUT_BITS, 0x800465E4);
    }
    PSX_RESUME(0x800465E4)
    PSX_BLOCK(ctx, 0x800465E4, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800466E4);
    }
    // Condition 0x0F: value 0x40.
    PSX_RESUME(0x800465EC)
    PSX_BLOCK(ctx, 0x800465EC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x0F);
        PSX_CALL(ctx, EVALUATE_CONDITION, 0x800465F4);
    }
    PSX_RESUME(0x800465F4)
    PSX_BLOCK(ctx, 0x800465F4, 2) {
        steps(ctx, 1);  // beq v0, zero (a0 := side for the next condition in the slot)
        const bool fails = reg(ctx, V0) == 0;
        li(ctx, A0, reg(ctx, S0));
        PSX_BRANCH(ctx, fails, 0x8004663C, 0x800465FC);
    }
    PSX_RESUME(0x800465FC)
    PSX_BLOCK(ctx, 0x800465FC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, QUEUE_FULL, 0x80046604, queue_full);
    }
    PSX_RESUME(0x80046604)
    PSX_BLOCK(ctx, 0x80046604, 2) {
        steps(ctx, 1);  // bne v0, zero (a0 := input record in the slot)
        li(ctx, A0, reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004662C, 0x8004660C);
    }
    PSX_RESUME(0x8004660C)
    PSX_BLOCK(ctx, 0x8004660C, 8) {
        append_value(ctx, 0x40);
        PSX_GOTO(ctx, 0x8004662C);
    }
    PSX_RESUME(0x8004662C)
    PSX_BLOCK(ctx, 0x8004662C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x40);
        PSX_CALL(ctx, CLEAR_INPUT_BITS, 0x80046634);
    }
    PSX_RESUME(0x80046634)
    PSX_BLOCK(ctx, 0x80046634, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800466E4);
    }
    // Condition 0x11: value 0x10.
    PSX_RESUME(0x8004663C)
    PSX_BLOCK(ctx, 0x8004663C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x11);
        PSX_CALL(ctx, EVALUATE_CONDITION, 0x80046644);
    }
    PSX_RESUME(0x80046644)
    PSX_BLOCK(ctx, 0x80046644, 2) {
        steps(ctx, 1);  // beq v0, zero (a0 := side for the next condition in the slot)
        const bool fails = reg(ctx, V0) == 0;
        li(ctx, A0, reg(ctx, S0));
        PSX_BRANCH(ctx, fails, 0x8004668C, 0x8004664C);
    }
    PSX_RESUME(0x8004664C)
    PSX_BLOCK(ctx, 0x8004664C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, QUEUE_FULL, 0x80046654, queue_full);
    }
    PSX_RESUME(0x80046654)
    PSX_BLOCK(ctx, 0x80046654, 2) {
        steps(ctx, 1);  // bne v0, zero (a0 := input record in the slot)
        li(ctx, A0, reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004667C, 0x8004665C);
    }
    PSX_RESUME(0x8004665C)
    PSX_BLOCK(ctx, 0x8004665C, 8) {
        append_value(ctx, 0x10);
        PSX_GOTO(ctx, 0x8004667C);
    }
    PSX_RESUME(0x8004667C)
    PSX_BLOCK(ctx, 0x8004667C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x10);
        PSX_CALL(ctx, CLEAR_INPUT_BITS, 0x80046684);
    }
    PSX_RESUME(0x80046684)
    PSX_BLOCK(ctx, 0x80046684, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800466E4);
    }
    // Condition 0x12: value 0x20.
    PSX_RESUME(0x8004668C)
    PSX_BLOCK(ctx, 0x8004668C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x12);
        PSX_CALL(ctx, EVALUATE_CONDITION, 0x80046694);
    }
    PSX_RESUME(0x80046694)
    PSX_BLOCK(ctx, 0x80046694, 2) {
        steps(ctx, 1);  // beq v0, zero (a0 := side for the next condition in the slot)
        const bool fails = reg(ctx, V0) == 0;
        li(ctx, A0, reg(ctx, S0));
        PSX_BRANCH(ctx, fails, 0x800466DC, 0x8004669C);
    }
    PSX_RESUME(0x8004669C)
    PSX_BLOCK(ctx, 0x8004669C, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, QUEUE_FULL, 0x800466A4, queue_full);
    }
    PSX_RESUME(0x800466A4)
    PSX_BLOCK(ctx, 0x800466A4, 2) {
        steps(ctx, 1);  // bne v0, zero (a0 := input record in the slot)
        li(ctx, A0, reg(ctx, S2));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800466CC, 0x800466AC);
    }
    PSX_RESUME(0x800466AC)
    PSX_BLOCK(ctx, 0x800466AC, 8) {
        append_value(ctx, 0x20);
        PSX_GOTO(ctx, 0x800466CC);
    }
    PSX_RESUME(0x800466CC)
    PSX_BLOCK(ctx, 0x800466CC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, 0x20);
        PSX_CALL(ctx, CLEAR_INPUT_BITS, 0x800466D4);
    }
    PSX_RESUME(0x800466D4)
    PSX_BLOCK(ctx, 0x800466D4, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x800466E4);
    }
    // None held: condition 0x08, its result unused.
    PSX_RESUME(0x800466DC)
    PSX_BLOCK(ctx, 0x800466DC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A1, COND_UNUSED);
        PSX_CALL(ctx, EVALUATE_CONDITION, 0x800466E4);
    }
    PSX_RESUME(0x800466E4)
    PSX_BLOCK(ctx, 0x800466E4, 7) {
        li(ctx, V0, RESET_SWITCH_HIGH);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        lbu_at(ctx, V0, V0, RESET_SWITCH_LOW);
        steps(ctx, 3);  // nop; beq v0, zero; nop
        li(ctx, A0, reg(ctx, S1));  // slot
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004673C, 0x80046700);
    }
    PSX_RESUME(0x80046700)
    PSX_BLOCK(ctx, 0x80046700, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_BIT_20, 0x80046708);
    }
    PSX_RESUME(0x80046708)
    PSX_BLOCK(ctx, 0x80046708, 2) {
        steps(ctx, 1);  // bne v0, zero
        const bool set_20 = reg(ctx, V0) != 0;
        li(ctx, A0, reg(ctx, S1));
        PSX_BRANCH(ctx, set_20, 0x80046720, 0x80046710);
    }
    PSX_RESUME(0x80046710)
    PSX_BLOCK(ctx, 0x80046710, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_BIT_8, 0x80046718);
    }
    PSX_RESUME(0x80046718)
    PSX_BLOCK(ctx, 0x80046718, 2) {
        steps(ctx, 1);  // beq v0, zero
        const bool clear_8 = reg(ctx, V0) == 0;
        li(ctx, A0, reg(ctx, S1));
        PSX_BRANCH(ctx, clear_8, 0x8004673C, 0x80046720);
    }
    PSX_RESUME(0x80046720)
    PSX_BLOCK(ctx, 0x80046720, 3) {
        li(ctx, V1, QUEUE_CAPACITY - 1);
        zero_counts(ctx, S1);
        PSX_GOTO(ctx, 0x8004672C);
    }
    PSX_RESUME(0x8004672C)
    PSX_BLOCK(ctx, 0x8004672C, 4) {
        PSX_BRANCH(ctx, clear_one(ctx, A0), 0x8004672C, 0x8004673C);
    }
    PSX_RESUME(0x8004673C)
    PSX_BLOCK(ctx, 0x8004673C, 7) {
        CHARS_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Returns at once.
//@psx routine game_characters::empty_routine 0x80046758:0x8
//@psx game 0x80046758 game_characters::empty_routine
void empty_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_ROUTINE)
    PSX_BLOCK(ctx, 0x80046758, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
