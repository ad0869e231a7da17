// The card event flags: all eight re-armed and cleared, and the wait for a group-A event whose
// flags become an event code. The clears are chains: each word is stored, read back and the
// value read stored into the next word down.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {

// lui a0; lw a0, handle(a0); jal; nop
bool test_call(CPUState* ctx, uint32_t n)
{
    lui(ctx, A0, EVENT_HANDLES);
    if (!lw(ctx, here(), A0, A0, lo(EVENT_HANDLES + 4 * n)))
        return false;
    steps(ctx, 2);
    return true;
}

// sw zero, top(v0); then for the next three words down: lw v1, above(v0); nop; sw v1, word(v0)
bool chain_clear(CPUState* ctx, uint32_t first_flag)
{
    if (!sw(ctx, here(), ZERO, V0, lo(first_flag + 12)))
        return false;
    for (uint32_t k = 3; k > 0; --k) {
        if (!lw(ctx, here(), V1, V0, lo(first_flag + 4 * k)))
            return false;
        steps(ctx, 1);
        if (!sw(ctx, here(), V1, V0, lo(first_flag + 4 * (k - 1))))
            return false;
    }
    return true;
}

} // namespace

// Tests events 0-7, clears group A then group B; v0 = the flags' high half.
//@psx routine sdk_card::clear_events 0x8006E86C:0xF0
//@psx game 0x8006E86C sdk_card::clear_events
//@psx game-resume 0x8006E884 sdk_card::clear_events
//@psx game-resume 0x8006E894 sdk_card::clear_events
//@psx game-resume 0x8006E8A4 sdk_card::clear_events
//@psx game-resume 0x8006E8B4 sdk_card::clear_events
//@psx game-resume 0x8006E8C4 sdk_card::clear_events
//@psx game-resume 0x8006E8D4 sdk_card::clear_events
//@psx game-resume 0x8006E8E4 sdk_card::clear_events
//@psx game-resume 0x8006E8F4 sdk_card::clear_events
void clear_events(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_EVENTS)
    PSX_BLOCK(ctx, 0x8006E86C, 6) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, RA, SP, 0x10);
        if (!test_call(ctx, 0))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E884);
    }
    PSX_RESUME(0x8006E884)
    PSX_BLOCK(ctx, 0x8006E884, 4) {
        if (!test_call(ctx, 1))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E894);
    }
    PSX_RESUME(0x8006E894)
    PSX_BLOCK(ctx, 0x8006E894, 4) {
        if (!test_call(ctx, 2))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E8A4);
    }
    PSX_RESUME(0x8006E8A4)
    PSX_BLOCK(ctx, 0x8006E8A4, 4) {
        if (!test_call(ctx, 3))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E8B4);
    }
    PSX_RESUME(0x8006E8B4)
    PSX_BLOCK(ctx, 0x8006E8B4, 4) {
        if (!test_call(ctx, 4))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E8C4);
    }
    PSX_RESUME(0x8006E8C4)
    PSX_BLOCK(ctx, 0x8006E8C4, 4) {
        if (!test_call(ctx, 5))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E8D4);
    }
    PSX_RESUME(0x8006E8D4)
    PSX_BLOCK(ctx, 0x8006E8D4, 4) {
        if (!test_call(ctx, 6))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E8E4);
    }
    PSX_RESUME(0x8006E8E4)
    PSX_BLOCK(ctx, 0x8006E8E4, 4) {
        if (!test_call(ctx, 7))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E8F4);
    }
    // lui v0; group A chain (10); group B chain (10); lw ra; jr ra; addiu sp
    PSX_RESUME(0x8006E8F4)
    PSX_BLOCK(ctx, 0x8006E8F4, 24) {
        lui(ctx, V0, EVENT_FLAGS);
        if (!chain_clear(ctx, EVENT_FLAGS) || !chain_clear(ctx, EVENT_FLAGS + 16))
            PSX_LEAVE();
        CARD_LW(ctx, RA, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Spins (no time-out) until a group-A flag is set; tests events 4-7, clears group A and
// returns the weighted flag sum shifted right arithmetically by one.
//@psx routine sdk_card::wait_group_a 0x8006E95C:0xCC
//@psx game 0x8006E95C sdk_card::wait_group_a
//@psx game-resume 0x8006E96C sdk_card::wait_group_a
//@psx game-resume 0x8006E99C sdk_card::wait_group_a
//@psx game-resume 0x8006E9AC sdk_card::wait_group_a
//@psx game-resume 0x8006E9BC sdk_card::wait_group_a
//@psx game-resume 0x8006E9CC sdk_card::wait_group_a
//@psx game-resume 0x8006E9DC sdk_card::wait_group_a
void wait_group_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WAIT_GROUP_A)
    // addiu sp; sw ra, 0x14(sp); sw s0, 0x10(sp); lui v1
    PSX_BLOCK(ctx, 0x8006E95C, 4) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, RA, SP, 0x14);
        CARD_SW(ctx, S0, SP, 0x10);
        lui(ctx, V1, EVENT_FLAGS);
        PSX_GOTO(ctx, 0x8006E96C);
    }
    // lw v0, f1; lw a0, f0; lw a1, f2; lw a2, f3; sll; addu; sll; addu; sll; addu s0;
    // beq s0, zero, self; nop
    PSX_RESUME(0x8006E96C)
    PSX_BLOCK(ctx, 0x8006E96C, 12) {
        CARD_LW(ctx, V0, V1, lo(EVENT_FLAGS + 4));
        CARD_LW(ctx, A0, V1, lo(EVENT_FLAGS));
        CARD_LW(ctx, A1, V1, lo(EVENT_FLAGS + 8));
        CARD_LW(ctx, A2, V1, lo(EVENT_FLAGS + 12));
        steps(ctx, 6);
        set(ctx, V0, reg(ctx, A0) + (reg(ctx, V0) << 1) + (reg(ctx, A1) << 2));
        set(ctx, A1, reg(ctx, A1) << 2);
        set(ctx, A2, reg(ctx, A2) << 3);
        set(ctx, S0, reg(ctx, V0) + reg(ctx, A2));
        steps(ctx, 2);
        // the spin re-enters through the dispatcher, where the run's guards see it
        PSX_BRANCH_OUT(ctx, reg(ctx, S0) == 0, 0x8006E96C, 0x8006E99C);
    }
    PSX_RESUME(0x8006E99C)
    PSX_BLOCK(ctx, 0x8006E99C, 4) {
        if (!test_call(ctx, 4))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E9AC);
    }
    PSX_RESUME(0x8006E9AC)
    PSX_BLOCK(ctx, 0x8006E9AC, 4) {
        if (!test_call(ctx, 5))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E9BC);
    }
    PSX_RESUME(0x8006E9BC)
    PSX_BLOCK(ctx, 0x8006E9BC, 4) {
        if (!test_call(ctx, 6))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E9CC);
    }
    PSX_RESUME(0x8006E9CC)
    PSX_BLOCK(ctx, 0x8006E9CC, 4) {
        if (!test_call(ctx, 7))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006E9DC);
    }
    // lui v0; group A chain (10); sra v0, s0, 1; lw ra; lw s0; jr ra; addiu sp
    PSX_RESUME(0x8006E9DC)
    PSX_BLOCK(ctx, 0x8006E9DC, 16) {
        lui(ctx, V0, EVENT_FLAGS);
        if (!chain_clear(ctx, EVENT_FLAGS))
            PSX_LEAVE();
        step(ctx, mask(V0, S0));
        set(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, S0)) >> 1));
        CARD_LW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// lw v0, +4(v1); lw a0, +0(v1); lw a1, +8(v1); lw a2, +0xC(v1); then the weighted sum in
// v0 (6 instructions, the last add into dest)
bool flag_sum(CPUState* ctx, uint32_t first_flag, uint32_t dest)
{
    if (!lw(ctx, here(), V0, V1, lo(first_flag + 4)) || !lw(ctx, here(), A0, V1, lo(first_flag)) ||
        !lw(ctx, here(), A1, V1, lo(first_flag + 8)) || !lw(ctx, here(), A2, V1, lo(first_flag + 12)))
        return false;
    steps(ctx, 5);
    const uint32_t sum = reg(ctx, A0) + (reg(ctx, V0) << 1) + (reg(ctx, A1) << 2);
    set(ctx, A1, reg(ctx, A1) << 2);
    set(ctx, A2, reg(ctx, A2) << 3);
    set(ctx, V0, sum);
    step(ctx, mask(dest, V0, A2));
    set(ctx, dest, sum + reg(ctx, A2));
    return true;
}

} // namespace

// Spins (no time-out) until a group-B flag is set; tests events 0-3, clears group B and
// returns the weighted flag sum shifted right arithmetically by one.
//@psx routine sdk_card::wait_group_b 0x8006EA28:0xCC
//@psx game 0x8006EA28 sdk_card::wait_group_b
//@psx game-resume 0x8006EA44 sdk_card::wait_group_b
//@psx game-resume 0x8006EA74 sdk_card::wait_group_b
//@psx game-resume 0x8006EA80 sdk_card::wait_group_b
//@psx game-resume 0x8006EA90 sdk_card::wait_group_b
//@psx game-resume 0x8006EAA0 sdk_card::wait_group_b
//@psx game-resume 0x8006EAB0 sdk_card::wait_group_b
void wait_group_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WAIT_GROUP_B)
    // addiu sp, -0x18; sw s0, 0x10(sp); sw ra, 0x14(sp); lui v1; and three set-up words
    PSX_BLOCK(ctx, 0x8006EA28, 7) {
        move_sp(ctx, -0x18);
        CARD_SW(ctx, S0, SP, 0x10);
        CARD_SW(ctx, RA, SP, 0x14);
        lui(ctx, V1, EVENT_FLAGS);
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x8006EA44);
    }
    // the four flags, the sum into s0; beq s0, zero, self; nop (re-entered through the dispatcher)
    PSX_RESUME(0x8006EA44)
    PSX_BLOCK(ctx, 0x8006EA44, 12) {
        if (!flag_sum(ctx, EVENT_FLAGS + 16, S0))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, S0) == 0, 0x8006EA44, 0x8006EA74);
    }
    // lw a0, handle 0(v1); jal; nop
    PSX_RESUME(0x8006EA74)
    PSX_BLOCK(ctx, 0x8006EA74, 3) {
        CARD_LW(ctx, A0, V1, lo(EVENT_HANDLES));
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006EA80);
    }
    PSX_RESUME(0x8006EA80)
    PSX_BLOCK(ctx, 0x8006EA80, 4) {
        if (!test_call(ctx, 1))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006EA90);
    }
    PSX_RESUME(0x8006EA90)
    PSX_BLOCK(ctx, 0x8006EA90, 4) {
        if (!test_call(ctx, 2))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006EAA0);
    }
    PSX_RESUME(0x8006EAA0)
    PSX_BLOCK(ctx, 0x8006EAA0, 4) {
        if (!test_call(ctx, 3))
            PSX_LEAVE();
        PSX_CALL(ctx, CALL_TEST_EVENT, 0x8006EAB0);
    }
    // sra v0, s0, 1; lui v1; group B chain through a0 (10); lw ra; lw s0; jr ra; addiu sp
    PSX_RESUME(0x8006EAB0)
    PSX_BLOCK(ctx, 0x8006EAB0, 16) {
        step(ctx, mask(V0, S0));
        set(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, S0)) >> 1));
        lui(ctx, V1, EVENT_FLAGS);
        {
            const uint32_t first = EVENT_FLAGS + 16;
            CARD_SW(ctx, ZERO, V1, lo(first + 12));
            for (uint32_t k = 3; k > 0; --k) {
                CARD_LW(ctx, A0, V1, lo(first + 4 * k));
                steps(ctx, 1);
                CARD_SW(ctx, A0, V1, lo(first + 4 * (k - 1)));
            }
        }
        CARD_LW(ctx, RA, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Group-A flag sum, nothing written.
//@psx routine sdk_card::flag_sum_a 0x8006EAF4:0x3C
//@psx game 0x8006EAF4 sdk_card::flag_sum_a
void flag_sum_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLAG_SUM_A)
    // lui v1; four loads; the sum; jr ra; addu v0, v0, a2
    PSX_BLOCK(ctx, 0x8006EAF4, 12) {
        lui(ctx, V1, EVENT_FLAGS);
        if (!flag_sum(ctx, EVENT_FLAGS, V0))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Group-B flag sum, nothing written.
//@psx routine sdk_card::flag_sum_b 0x8006EB30:0x3C
//@psx game 0x8006EB30 sdk_card::flag_sum_b
void flag_sum_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FLAG_SUM_B)
    PSX_BLOCK(ctx, 0x8006EB30, 12) {
        lui(ctx, V1, EVENT_FLAGS);
        if (!flag_sum(ctx, EVENT_FLAGS + 16, V0))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
