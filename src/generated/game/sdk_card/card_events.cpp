// Start-up of the card library, its eight card events (opened, enabled, closed inside a
// critical section) with their flag-setting handlers, and the shut-down.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

// addiu sp, -0x18; sw ra, 0x10(sp)
#define CARD_FRAME_18(ctx)                                                                         \
    do {                                                                                           \
        move_sp(ctx, -0x18);                                                                       \
        CARD_SW(ctx, RA, SP, 0x10);                                                                \
    } while (0)
// lw ra, 0x10(sp); jr ra; addiu sp, 0x18
#define CARD_RETURN_18(ctx)                                                                        \
    do {                                                                                           \
        CARD_LW(ctx, RA, SP, 0x10);                                                                \
        steps(ctx, 1);                                                                             \
        move_sp(ctx, 0x18);                                                                        \
        PSX_RETURN(ctx, RA);                                                                       \
    } while (0)

// a0 handed on; port bits := 0, hook := 0 (in the call's delay slot); the start-up calls.
//@psx routine sdk_card::card_start 0x8006C8B8:0x2C
//@psx game 0x8006C8B8 sdk_card::card_start
//@psx game-resume 0x8006C8D4 sdk_card::card_start
void card_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CARD_START)
    // frame; lui at; sw zero, bits(at); lui at; jal; sw zero, hook(at)
    PSX_BLOCK(ctx, 0x8006C8B8, 7) {
        CARD_FRAME_18(ctx);
        lui(ctx, AT, PORT_BITS);
        CARD_SW(ctx, ZERO, AT, lo(PORT_BITS));
        lui(ctx, AT, HOOK);
        steps(ctx, 1);
        CARD_SW(ctx, ZERO, AT, lo(HOOK));
        PSX_CALL(ctx, START_CALLS, 0x8006C8D4);
    }
    PSX_RESUME(0x8006C8D4)
    PSX_BLOCK(ctx, 0x8006C8D4, 3) {
        CARD_RETURN_18(ctx);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_card::card_stop 0x8006C8E4:0x20
//@psx game 0x8006C8E4 sdk_card::card_stop
//@psx game-resume 0x8006C8F4 sdk_card::card_stop
void card_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CARD_STOP)
    PSX_BLOCK(ctx, 0x8006C8E4, 4) {
        CARD_FRAME_18(ctx);
        steps(ctx, 2);
        PSX_CALL(ctx, STOP_CALLS, 0x8006C8F4);
    }
    PSX_RESUME(0x8006C8F4)
    PSX_BLOCK(ctx, 0x8006C8F4, 3) {
        CARD_RETURN_18(ctx);
    }
    PSX_ROUTINE_END(ctx)
}

// Empty list; operation, result, done := 0, file := -1 (channel untouched); events; slot 7.
//@psx routine sdk_card::event_setup 0x8006C904:0x50
//@psx game 0x8006C904 sdk_card::event_setup
//@psx game-resume 0x8006C914 sdk_card::event_setup
//@psx game-resume 0x8006C930 sdk_card::event_setup
//@psx game-resume 0x8006C940 sdk_card::event_setup
void event_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EVENT_SETUP)
    PSX_BLOCK(ctx, 0x8006C904, 4) {
        CARD_FRAME_18(ctx);
        steps(ctx, 2);
        PSX_CALL(ctx, EMPTY_LIST, 0x8006C914);
    }
    // lui v1; sw zero x3; addiu v0, zero, -1; jal; sw v0, file(v1)
    PSX_RESUME(0x8006C914)
    PSX_BLOCK(ctx, 0x8006C914, 7) {
        lui(ctx, V1, OPERATION);
        CARD_SW(ctx, ZERO, V1, lo(OPERATION));
        CARD_SW(ctx, ZERO, V1, lo(RESULT));
        CARD_SW(ctx, ZERO, V1, lo(DONE));
        li(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 1);
        CARD_SW(ctx, V0, V1, lo(FILE_HANDLE));
        PSX_CALL(ctx, OPEN_EVENTS, 0x8006C930);
    }
    // addiu a0, zero, 7; lui a1; jal; addiu a1, handler
    PSX_RESUME(0x8006C930)
    PSX_BLOCK(ctx, 0x8006C930, 4) {
        li(ctx, A0, SLOT_CARD);
        lui(ctx, A1, SLOT7_HANDLER);
        steps(ctx, 1);
        li(ctx, A1, SLOT7_HANDLER, mask(A1));
        PSX_CALL(ctx, FORWARD_SET_SLOT, 0x8006C940);
    }
    PSX_RESUME(0x8006C940)
    PSX_BLOCK(ctx, 0x8006C940, 3) {
        CARD_RETURN_18(ctx);
    }
    PSX_ROUTINE_END(ctx)
}

// Waits (no time-out) while an operation is in progress, removes the slot-7 handler, closes
// the events.
//@psx routine sdk_card::shutdown 0x8006C954:0x48
//@psx game 0x8006C954 sdk_card::shutdown
//@psx game-resume 0x8006C96C sdk_card::shutdown
//@psx game-resume 0x8006C97C sdk_card::shutdown
//@psx game-resume 0x8006C988 sdk_card::shutdown
//@psx game-resume 0x8006C990 sdk_card::shutdown
void shutdown(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SHUTDOWN)
    // addiu sp; lui v1; lw v0, op(v1); sw ra; beq v0, zero; nop
    PSX_BLOCK(ctx, 0x8006C954, 6) {
        move_sp(ctx, -0x18);
        lui(ctx, V1, OPERATION);
        CARD_LW(ctx, V0, V1, lo(OPERATION));
        CARD_SW(ctx, RA, SP, 0x10);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006C97C, 0x8006C96C);
    }
    // lw v0, op(v1); nop; bne v0, zero, self; nop
    PSX_RESUME(0x8006C96C)
    PSX_BLOCK(ctx, 0x8006C96C, 4) {
        CARD_LW(ctx, V0, V1, lo(OPERATION));
        steps(ctx, 3);
        // the spin re-enters through the dispatcher, where the run's guards see it
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, 0x8006C96C, 0x8006C97C);
    }
    // addiu a0, zero, 7; jal; move a1, zero
    PSX_RESUME(0x8006C97C)
    PSX_BLOCK(ctx, 0x8006C97C, 3) {
        li(ctx, A0, SLOT_CARD);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FORWARD_SET_SLOT, 0x8006C988);
    }
    PSX_RESUME(0x8006C988)
    PSX_BLOCK(ctx, 0x8006C988, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLOSE_EVENTS, 0x8006C990);
    }
    PSX_RESUME(0x8006C990)
    PSX_BLOCK(ctx, 0x8006C990, 3) {
        CARD_RETURN_18(ctx);
    }
    PSX_ROUTINE_END(ctx)
}

// Index := -1, returned.
//@psx routine sdk_card::empty_list 0x8006E3B8:0x10
//@psx game 0x8006E3B8 sdk_card::empty_list
void empty_list(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_LIST)
    // addiu v0, zero, -1; lui at; jr ra; sw v0, index(at)
    PSX_BLOCK(ctx, 0x8006E3B8, 4) {
        li(ctx, V0, 0xFFFFFFFF);
        lui(ctx, AT, LIST_INDEX);
        steps(ctx, 1);
        CARD_SW(ctx, V0, AT, lo(LIST_INDEX));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// lui at; addiu v0, zero, 1; sw v0, flag(at); jr ra; move v0, zero
void set_flag(CPUState* ctx, uint32_t n)
{
    const uint32_t flag = EVENT_FLAGS + 4 * n;
    lui(ctx, AT, flag);
    li(ctx, V0, 1);
    if (!sw(ctx, here(), V0, AT, lo(flag)))
        return;
    steps(ctx, 1);
    li(ctx, V0, 0);
}

} // namespace

#define CARD_EVENT_HANDLER(name, n, address)                                                       \
    void name(CPUState* ctx)                                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, address)                                                                  \
        PSX_BLOCK(ctx, address, 5) {                                                               \
            set_flag(ctx, n);                                                                      \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine sdk_card::event_handler_0 0x8006E4CC:0x14
//@psx game 0x8006E4CC sdk_card::event_handler_0
CARD_EVENT_HANDLER(event_handler_0, 0, 0x8006E4CC)
//@psx routine sdk_card::event_handler_1 0x8006E4E0:0x14
//@psx game 0x8006E4E0 sdk_card::event_handler_1
CARD_EVENT_HANDLER(event_handler_1, 1, 0x8006E4E0)
//@psx routine sdk_card::event_handler_2 0x8006E4F4:0x14
//@psx game 0x8006E4F4 sdk_card::event_handler_2
CARD_EVENT_HANDLER(event_handler_2, 2, 0x8006E4F4)
//@psx routine sdk_card::event_handler_3 0x8006E508:0x14
//@psx game 0x8006E508 sdk_card::event_handler_3
CARD_EVENT_HANDLER(event_handler_3, 3, 0x8006E508)
//@psx routine sdk_card::event_handler_4 0x8006E51C:0x14
//@psx game 0x8006E51C sdk_card::event_handler_4
CARD_EVENT_HANDLER(event_handler_4, 4, 0x8006E51C)
//@psx routine sdk_card::event_handler_5 0x8006E530:0x14
//@psx game 0x8006E530 sdk_card::event_handler_5
CARD_EVENT_HANDLER(event_handler_5, 5, 0x8006E530)
//@psx routine sdk_card::event_handler_6 0x8006E544:0x14
//@psx game 0x8006E544 sdk_card::event_handler_6
CARD_EVENT_HANDLER(event_handler_6, 6, 0x8006E544)
//@psx routine sdk_card::event_handler_7 0x8006E558:0x14
//@psx game 0x8006E558 sdk_card::event_handler_7
CARD_EVENT_HANDLER(event_handler_7, 7, 0x8006E558)

// The BIOS-side start-up calls, a0 handed on; the last result returned.
//@psx routine sdk_card::start_calls 0x8006E56C:0x30
//@psx game 0x8006E56C sdk_card::start_calls
//@psx game-resume 0x8006E57C sdk_card::start_calls
//@psx game-resume 0x8006E584 sdk_card::start_calls
//@psx game-resume 0x8006E58C sdk_card::start_calls
void start_calls(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_CALLS)
    PSX_BLOCK(ctx, 0x8006E56C, 4) {
        CARD_FRAME_18(ctx);
        steps(ctx, 2);
        PSX_CALL(ctx, BIOS_CARD_START, 0x8006E57C);
    }
    PSX_RESUME(0x8006E57C)
    PSX_BLOCK(ctx, 0x8006E57C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, BIOS_CARD_START_2, 0x8006E584);
    }
    PSX_RESUME(0x8006E584)
    PSX_BLOCK(ctx, 0x8006E584, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_A0_70, 0x8006E58C);
    }
    PSX_RESUME(0x8006E58C)
    PSX_BLOCK(ctx, 0x8006E58C, 3) {
        CARD_RETURN_18(ctx);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

constexpr uint32_t EVENT_SPECS[4] = {0x0004, 0x8000, 0x0100, 0x2000};

// Event n's open call for n >= 1, the handle of n - 1 stored in its delay slot:
// move a0, s1|s4; ori a1, zero, spec; move a2, s2; addiu a3, s3, 0x14 n; jal; sw v0, handle(s0)
bool open_call(CPUState* ctx, uint32_t n)
{
    li(ctx, A0, reg(ctx, n < 4 ? S1 : S4), mask(A0, n < 4 ? S1 : S4));
    li(ctx, A1, EVENT_SPECS[n & 3]);
    li(ctx, A2, reg(ctx, S2), mask(A2, S2));
    li(ctx, A3, reg(ctx, S3) + EVENT_HANDLER_STRIDE * n, mask(A3, S3));
    steps(ctx, 1);
    return sw(ctx, here(), V0, S0, lo(EVENT_HANDLES + 4 * (n - 1)));
}

// lw a0, handle(s0); jal; nop
bool enable_call(CPUState* ctx, uint32_t n)
{
    if (!lw(ctx, here(), A0, S0, lo(EVENT_HANDLES + 4 * n)))
        return false;
    steps(ctx, 2);
    return true;
}

} // namespace

// In a critical section: open events 0-7 (each handle stored in the next call's delay slot),
// enable them, clear them; the section is left only when the kept state is exactly 1.
//@psx routine sdk_card::open_events 0x8006E59C:0x1F8
//@psx game 0x8006E59C sdk_card::open_events
//@psx game-resume 0x8006E5CC sdk_card::open_events
//@psx game-resume 0x8006E604 sdk_card::open_events
//@psx game-resume 0x8006E61C sdk_card::open_events
//@psx game-resume 0x8006E634 sdk_card::open_events
//@psx game-resume 0x8006E64C sdk_card::open_events
//@psx game-resume 0x8006E664 sdk_card::open_events
//@psx game-resume 0x8006E67C sdk_card::open_events
//@psx game-resume 0x8006E694 sdk_card::open_events
//@psx game-resume 0x8006E6AC sdk_card::open_events
//@psx game-resume 0x8006E6B8 sdk_card::open_events
//@psx game-resume 0x8006E6C4 sdk_card::open_events
//@psx game-resume 0x8006E6D0 sdk_card::open_events
//@psx game-resume 0x8006E6DC sdk_card::open_events
//@psx game-resume 0x8006E6E8 sdk_card::open_events
//@psx game-resume 0x8006E6F4 sdk_card::open_events
//@psx game-resume 0x8006E700 sdk_card::open_events
//@psx game-resume 0x8006E70C sdk_card::open_events
//@psx game-resume 0x8006E714 sdk_card::open_events
//@psx game-resume 0x8006E720 sdk_card::open_events
//@psx game-resume 0x8006E728 sdk_card::open_events
void open_events(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPEN_EVENTS)
    // addiu sp, -0x38; sw ra, 0x30(sp); sw s0-s7; jal; nop
    PSX_BLOCK(ctx, 0x8006E59C, 12) {
        move_sp(ctx, -0x38);
        CARD_SW(ctx, RA, SP, 0x30);
        for (uint32_t i = 0; i < 8; ++i)
            CARD_SW(ctx, S0 + i, SP, static_cast<int16_t>(0x10 + 4 * i));
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006E5CC);
    }
    // move s7, v0; lui s0; lui s1; ori s1; ori s2; lui s3; addiu s3; lui s4; ori s4;
    // move a0, s1; ori a1; move a2, s2; jal; move a3, s3
    PSX_RESUME(0x8006E5CC)
    PSX_BLOCK(ctx, 0x8006E5CC, 14) {
        li(ctx, S7, reg(ctx, V0), mask(S7, V0));
        lui(ctx, S0, EVENT_HANDLES);
        li(ctx, S1, CLASS_GROUP_A & 0xFFFF0000);
        li(ctx, S1, CLASS_GROUP_A, mask(S1));
        li(ctx, S2, EVENT_MODE);
        la(ctx, S3, EVENT_HANDLER_0);
        li(ctx, S4, CLASS_GROUP_B & 0xFFFF0000);
        li(ctx, S4, CLASS_GROUP_B, mask(S4));
        li(ctx, A0, reg(ctx, S1), mask(A0, S1));
        li(ctx, A1, EVENT_SPECS[0]);
        li(ctx, A2, reg(ctx, S2), mask(A2, S2));
        steps(ctx, 1);
        li(ctx, A3, reg(ctx, S3), mask(A3, S3));
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E604);
    }
    PSX_RESUME(0x8006E604)
    PSX_BLOCK(ctx, 0x8006E604, 6) {
        if (!open_call(ctx, 1))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E61C);
    }
    PSX_RESUME(0x8006E61C)
    PSX_BLOCK(ctx, 0x8006E61C, 6) {
        if (!open_call(ctx, 2))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E634);
    }
    PSX_RESUME(0x8006E634)
    PSX_BLOCK(ctx, 0x8006E634, 6) {
        if (!open_call(ctx, 3))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E64C);
    }
    PSX_RESUME(0x8006E64C)
    PSX_BLOCK(ctx, 0x8006E64C, 6) {
        if (!open_call(ctx, 4))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E664);
    }
    PSX_RESUME(0x8006E664)
    PSX_BLOCK(ctx, 0x8006E664, 6) {
        if (!open_call(ctx, 5))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E67C);
    }
    PSX_RESUME(0x8006E67C)
    PSX_BLOCK(ctx, 0x8006E67C, 6) {
        if (!open_call(ctx, 6))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E694);
    }
    PSX_RESUME(0x8006E694)
    PSX_BLOCK(ctx, 0x8006E694, 6) {
        if (!open_call(ctx, 7))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_OPEN_EVENT, 0x8006E6AC);
    }
    // lw a0, handle 0(s0); jal; sw v0, handle 7(s0)
    PSX_RESUME(0x8006E6AC)
    PSX_BLOCK(ctx, 0x8006E6AC, 3) {
        CARD_LW(ctx, A0, S0, lo(EVENT_HANDLES));
        steps(ctx, 1);
        CARD_SW(ctx, V0, S0, lo(EVENT_HANDLES + 28));
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E6B8);
    }
    PSX_RESUME(0x8006E6B8)
    PSX_BLOCK(ctx, 0x8006E6B8, 3) {
        if (!enable_call(ctx, 1))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E6C4);
    }
    PSX_RESUME(0x8006E6C4)
    PSX_BLOCK(ctx, 0x8006E6C4, 3) {
        if (!enable_call(ctx, 2))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E6D0);
    }
    PSX_RESUME(0x8006E6D0)
    PSX_BLOCK(ctx, 0x8006E6D0, 3) {
        if (!enable_call(ctx, 3))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E6DC);
    }
    PSX_RESUME(0x8006E6DC)
    PSX_BLOCK(ctx, 0x8006E6DC, 3) {
        if (!enable_call(ctx, 4))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E6E8);
    }
    PSX_RESUME(0x8006E6E8)
    PSX_BLOCK(ctx, 0x8006E6E8, 3) {
        if (!enable_call(ctx, 5))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E6F4);
    }
    PSX_RESUME(0x8006E6F4)
    PSX_BLOCK(ctx, 0x8006E6F4, 3) {
        if (!enable_call(ctx, 6))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E700);
    }
    PSX_RESUME(0x8006E700)
    PSX_BLOCK(ctx, 0x8006E700, 3) {
        if (!enable_call(ctx, 7))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_ENABLE_EVENT, 0x8006E70C);
    }
    PSX_RESUME(0x8006E70C)
    PSX_BLOCK(ctx, 0x8006E70C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006E714);
    }
    // addiu v0, zero, 1; bne s7, v0; nop
    PSX_RESUME(0x8006E714)
    PSX_BLOCK(ctx, 0x8006E714, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S7) != 1, 0x8006E728, 0x8006E720);
    }
    PSX_RESUME(0x8006E720)
    PSX_BLOCK(ctx, 0x8006E720, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006E728);
    }
    // lw ra; lw s0-s7; jr ra; addiu sp, 0x38
    PSX_RESUME(0x8006E728)
    PSX_BLOCK(ctx, 0x8006E728, 11) {
        CARD_LW(ctx, RA, SP, 0x30);
        for (uint32_t i = 0; i < 8; ++i)
            CARD_LW(ctx, S0 + i, SP, static_cast<int16_t>(0x10 + 4 * i));
        steps(ctx, 1);
        move_sp(ctx, 0x38);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_card::stop_calls 0x8006E794:0x20
//@psx game 0x8006E794 sdk_card::stop_calls
//@psx game-resume 0x8006E7A4 sdk_card::stop_calls
void stop_calls(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STOP_CALLS)
    PSX_BLOCK(ctx, 0x8006E794, 4) {
        CARD_FRAME_18(ctx);
        steps(ctx, 2);
        PSX_CALL(ctx, BIOS_CARD_STOP, 0x8006E7A4);
    }
    PSX_RESUME(0x8006E7A4)
    PSX_BLOCK(ctx, 0x8006E7A4, 3) {
        CARD_RETURN_18(ctx);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// lui a0; lw a0, handle(a0); jal; nop
bool close_call(CPUState* ctx, uint32_t n)
{
    lui(ctx, A0, EVENT_HANDLES);
    if (!lw(ctx, here(), A0, A0, lo(EVENT_HANDLES + 4 * n)))
        return false;
    steps(ctx, 2);
    return true;
}

} // namespace

// In a critical section: close events 0-7; left only when the kept state is exactly 1.
//@psx routine sdk_card::close_events 0x8006E7B4:0xB8
//@psx game 0x8006E7B4 sdk_card::close_events
//@psx game-resume 0x8006E7C4 sdk_card::close_events
//@psx game-resume 0x8006E7D8 sdk_card::close_events
//@psx game-resume 0x8006E7E8 sdk_card::close_events
//@psx game-resume 0x8006E7F8 sdk_card::close_events
//@psx game-resume 0x8006E808 sdk_card::close_events
//@psx game-resume 0x8006E818 sdk_card::close_events
//@psx game-resume 0x8006E828 sdk_card::close_events
//@psx game-resume 0x8006E838 sdk_card::close_events
//@psx game-resume 0x8006E848 sdk_card::close_events
//@psx game-resume 0x8006E854 sdk_card::close_events
//@psx game-resume 0x8006E85C sdk_card::close_events
void close_events(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLOSE_EVENTS)
    // addiu sp, -0x18; sw ra, 0x14(sp); jal; sw s0, 0x10(sp)
    PSX_BLOCK(ctx, 0x8006E7B4, 4) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, RA, SP, 0x14);
        steps(ctx, 1);
        CARD_SW(ctx, S0, SP, 0x10);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006E7C4);
    }
    PSX_RESUME(0x8006E7C4)
    PSX_BLOCK(ctx, 0x8006E7C4, 5) {
        li(ctx, S0, reg(ctx, V0), mask(S0, V0));
        if (!close_call(ctx, 0))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E7D8);
    }
    PSX_RESUME(0x8006E7D8)
    PSX_BLOCK(ctx, 0x8006E7D8, 4) {
        if (!close_call(ctx, 1))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E7E8);
    }
    PSX_RESUME(0x8006E7E8)
    PSX_BLOCK(ctx, 0x8006E7E8, 4) {
        if (!close_call(ctx, 2))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E7F8);
    }
    PSX_RESUME(0x8006E7F8)
    PSX_BLOCK(ctx, 0x8006E7F8, 4) {
        if (!close_call(ctx, 3))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E808);
    }
    PSX_RESUME(0x8006E808)
    PSX_BLOCK(ctx, 0x8006E808, 4) {
        if (!close_call(ctx, 4))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E818);
    }
    PSX_RESUME(0x8006E818)
    PSX_BLOCK(ctx, 0x8006E818, 4) {
        if (!close_call(ctx, 5))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E828);
    }
    PSX_RESUME(0x8006E828)
    PSX_BLOCK(ctx, 0x8006E828, 4) {
        if (!close_call(ctx, 6))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E838);
    }
    PSX_RESUME(0x8006E838)
    PSX_BLOCK(ctx, 0x8006E838, 4) {
        if (!close_call(ctx, 7))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_CLOSE_EVENT, 0x8006E848);
    }
    // addiu v0, zero, 1; bne s0, v0; nop
    PSX_RESUME(0x8006E848)
    PSX_BLOCK(ctx, 0x8006E848, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 1, 0x8006E85C, 0x8006E854);
    }
    PSX_RESUME(0x8006E854)
    PSX_BLOCK(ctx, 0x8006E854, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x8006E85C);
    }
    // lw ra; lw s0; jr ra; addiu sp
    PSX_RESUME(0x8006E85C)
    PSX_BLOCK(ctx, 0x8006E85C, 4) {
        CARD_LW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
