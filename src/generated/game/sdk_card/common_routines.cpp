// Routines the card operations share: collecting an operation's outcome, mapping an event code
// to a result code and composing a channel's device name.
#include "sdk_card.h"

#include "core/routine_kit_unaligned.h"

namespace sdk_card {

using namespace rk;

// a0 = 0 waits (no time-out) for the done flag; a1/a2 receive code and result when non-zero.
// -1 idle with nothing to collect; 1 collected (done flag cleared); 0 still running (a0 != 0).
//@psx routine sdk_card::collect_outcome 0x8006DA00:0x110
//@psx game 0x8006DA00 sdk_card::collect_outcome
//@psx game-resume 0x8006DA14 sdk_card::collect_outcome
//@psx game-resume 0x8006DA24 sdk_card::collect_outcome
//@psx game-resume 0x8006DA34 sdk_card::collect_outcome
//@psx game-resume 0x8006DA44 sdk_card::collect_outcome
//@psx game-resume 0x8006DA54 sdk_card::collect_outcome
//@psx game-resume 0x8006DA5C sdk_card::collect_outcome
//@psx game-resume 0x8006DA60 sdk_card::collect_outcome
//@psx game-resume 0x8006DA68 sdk_card::collect_outcome
//@psx game-resume 0x8006DA6C sdk_card::collect_outcome
//@psx game-resume 0x8006DA74 sdk_card::collect_outcome
//@psx game-resume 0x8006DA7C sdk_card::collect_outcome
//@psx game-resume 0x8006DA88 sdk_card::collect_outcome
//@psx game-resume 0x8006DA90 sdk_card::collect_outcome
//@psx game-resume 0x8006DA9C sdk_card::collect_outcome
//@psx game-resume 0x8006DAA8 sdk_card::collect_outcome
void collect_outcome(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COLLECT)
    // lui a3; lw v0, op(a3); nop; bne v0, zero, read; addiu a3, op
    PSX_BLOCK(ctx, 0x8006DA00, 5) {
        lui(ctx, A3, OPERATION);
        CARD_LW(ctx, V0, A3, lo(OPERATION));
        steps(ctx, 2);
        li(ctx, A3, OPERATION, mask(A3));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DA24, 0x8006DA14);
    }
    // lw v0, 8(a3); nop; beq v0, zero, idle; nop
    PSX_RESUME(0x8006DA14)
    PSX_BLOCK(ctx, 0x8006DA14, 4) {
        CARD_LW(ctx, V0, A3, 8);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006DAA8, 0x8006DA24);
    }
    // lw t0, 0(a3); lw v1, 4(a3); bne a0, zero, look; nop
    PSX_RESUME(0x8006DA24)
    PSX_BLOCK(ctx, 0x8006DA24, 4) {
        CARD_LW(ctx, T0, A3, 0);
        CARD_LW(ctx, V1, A3, 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x8006DA44, 0x8006DA34);
    }
    // lw v0, 8(a3); nop; beq v0, zero, self; nop (re-entered through the dispatcher)
    PSX_RESUME(0x8006DA34)
    PSX_BLOCK(ctx, 0x8006DA34, 4) {
        CARD_LW(ctx, V0, A3, 8);
        steps(ctx, 3);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, 0x8006DA34, 0x8006DA74);
    }
    // lw v0, 8(a3); nop; bne v0, zero, collect; nop
    PSX_RESUME(0x8006DA44)
    PSX_BLOCK(ctx, 0x8006DA44, 4) {
        CARD_LW(ctx, V0, A3, 8);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DA74, 0x8006DA54);
    }
    PSX_RESUME(0x8006DA54)
    PSX_BLOCK(ctx, 0x8006DA54, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8006DA60, 0x8006DA5C);
    }
    PSX_RESUME(0x8006DA5C)
    PSX_BLOCK(ctx, 0x8006DA5C, 1) {
        CARD_SW(ctx, V1, A2, 0);
        PSX_GOTO(ctx, 0x8006DA60);
    }
    PSX_RESUME(0x8006DA60)
    PSX_BLOCK(ctx, 0x8006DA60, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8006DA6C, 0x8006DA68);
    }
    PSX_RESUME(0x8006DA68)
    PSX_BLOCK(ctx, 0x8006DA68, 1) {
        CARD_SW(ctx, T0, A1, 0);
        PSX_GOTO(ctx, 0x8006DA6C);
    }
    // jr ra; move v0, zero
    PSX_RESUME(0x8006DA6C)
    PSX_BLOCK(ctx, 0x8006DA6C, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8006DA74)
    PSX_BLOCK(ctx, 0x8006DA74, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8006DA88, 0x8006DA7C);
    }
    // lw v0, last result(a3); nop; sw v0, 0(a2)
    PSX_RESUME(0x8006DA7C)
    PSX_BLOCK(ctx, 0x8006DA7C, 3) {
        CARD_LW(ctx, V0, A3, static_cast<int16_t>(LAST_RESULT - OPERATION));
        steps(ctx, 1);
        CARD_SW(ctx, V0, A2, 0);
        PSX_GOTO(ctx, 0x8006DA88);
    }
    PSX_RESUME(0x8006DA88)
    PSX_BLOCK(ctx, 0x8006DA88, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8006DA9C, 0x8006DA90);
    }
    PSX_RESUME(0x8006DA90)
    PSX_BLOCK(ctx, 0x8006DA90, 3) {
        CARD_LW(ctx, V0, A3, static_cast<int16_t>(LAST_OPERATION - OPERATION));
        steps(ctx, 1);
        CARD_SW(ctx, V0, A1, 0);
        PSX_GOTO(ctx, 0x8006DA9C);
    }
    // addiu v0, zero, 1; jr ra; sw zero, 8(a3)
    PSX_RESUME(0x8006DA9C)
    PSX_BLOCK(ctx, 0x8006DA9C, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);
        CARD_SW(ctx, ZERO, A3, 8);
        PSX_RETURN(ctx, RA);
    }
    // jr ra; addiu v0, zero, -1
    PSX_RESUME(0x8006DAA8)
    PSX_BLOCK(ctx, 0x8006DAA8, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0, 1, 2, 4 -> 0, 2, 1, 3; any other code | 0x8000. v1 = v0.
//@psx routine sdk_card::map_event_code 0x8006DED0:0x54
//@psx game 0x8006DED0 sdk_card::map_event_code
//@psx game-resume 0x8006DEDC sdk_card::map_event_code
//@psx game-resume 0x8006DEE8 sdk_card::map_event_code
//@psx game-resume 0x8006DEF0 sdk_card::map_event_code
//@psx game-resume 0x8006DEF8 sdk_card::map_event_code
//@psx game-resume 0x8006DF04 sdk_card::map_event_code
//@psx game-resume 0x8006DF10 sdk_card::map_event_code
//@psx game-resume 0x8006DF14 sdk_card::map_event_code
void map_event_code(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MAP_EVENT_CODE)
    // addiu v0, zero, 1; beq a0, v0, out; addiu v1, zero, 2
    PSX_BLOCK(ctx, 0x8006DED0, 3) {
        li(ctx, V0, 1);
        steps(ctx, 1);
        li(ctx, V1, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 1, 0x8006DF14, 0x8006DEDC);
    }
    // slti v0, a0, 2; beq v0, zero, above; move v1, zero
    PSX_RESUME(0x8006DEDC)
    PSX_BLOCK(ctx, 0x8006DEDC, 3) {
        li(ctx, V0, static_cast<int32_t>(reg(ctx, A0)) < 2, mask(V0, A0));
        steps(ctx, 1);
        li(ctx, V1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006DEF8, 0x8006DEE8);
    }
    PSX_RESUME(0x8006DEE8)
    PSX_BLOCK(ctx, 0x8006DEE8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8006DF14, 0x8006DEF0);
    }
    // j out; ori v1, a0, 0x8000
    PSX_RESUME(0x8006DEF0)
    PSX_BLOCK(ctx, 0x8006DEF0, 2) {
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, A0) | 0x8000, mask(V1, A0));
        PSX_GOTO(ctx, 0x8006DF14);
    }
    // addiu v0, zero, 2; beq a0, v0, out; addiu v1, zero, 1
    PSX_RESUME(0x8006DEF8)
    PSX_BLOCK(ctx, 0x8006DEF8, 3) {
        li(ctx, V0, 2);
        steps(ctx, 1);
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 2, 0x8006DF14, 0x8006DF04);
    }
    // addiu v0, zero, 4; beq a0, v0, out; addiu v1, zero, 3
    PSX_RESUME(0x8006DF04)
    PSX_BLOCK(ctx, 0x8006DF04, 3) {
        li(ctx, V0, 4);
        steps(ctx, 1);
        li(ctx, V1, 3);
        PSX_BRANCH(ctx, reg(ctx, A0) == 4, 0x8006DF14, 0x8006DF10);
    }
    PSX_RESUME(0x8006DF10)
    PSX_BLOCK(ctx, 0x8006DF10, 1) {
        li(ctx, V1, reg(ctx, A0) | 0x8000, mask(V1, A0));
        PSX_GOTO(ctx, 0x8006DF14);
    }
    // jr ra; move v0, v1
    PSX_RESUME(0x8006DF14)
    PSX_BLOCK(ctx, 0x8006DF14, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1), mask(V0, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The template's six bytes into a1 with bytes 2 and 3 = 0x30 + channel / 16, 0x30 + channel % 16
// (truncated toward zero).
//@psx routine sdk_card::device_name 0x8006DFAC:0x5C
//@psx game 0x8006DFAC sdk_card::device_name
//@psx game-resume 0x8006DFE4 sdk_card::device_name
//@psx game-resume 0x8006DFEC sdk_card::device_name
void device_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEVICE_NAME)
    // move a3, a0; move t0, a1; lui a2; addiu a2; lwl/lwr v1; lb a0, 4(a2); lb a1, 5(a2);
    // swl/swr v1; sb a0, 4(t0); sb a1, 5(t0); bgez a3, digits; sra v1, a3, 4
    PSX_BLOCK(ctx, 0x8006DFAC, 14) {
        li(ctx, A3, reg(ctx, A0), mask(A3, A0));
        li(ctx, T0, reg(ctx, A1), mask(T0, A1));
        la(ctx, A2, NAME_TEMPLATE);
        load_unaligned(ctx, V1, A2, 0);
        lb(ctx, A0, A2, 4, true);
        lb(ctx, A1, A2, 5, true);
        store_unaligned(ctx, V1, T0, 0);
        sb(ctx, here(), A0, T0, 4);
        sb(ctx, here(), A1, T0, 5);
        steps(ctx, 1);
        li(ctx, V1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A3)) >> 4), mask(V1, A3));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A3)) >= 0, 0x8006DFEC, 0x8006DFE4);
    }
    // addiu v1, a3, 15; sra v1, v1, 4
    PSX_RESUME(0x8006DFE4)
    PSX_BLOCK(ctx, 0x8006DFE4, 2) {
        li(ctx, V1, reg(ctx, A3) + 15, mask(V1, A3));
        li(ctx, V1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V1)) >> 4), mask(V1));
        PSX_GOTO(ctx, 0x8006DFEC);
    }
    // sll v0, v1, 4; subu v0, a3, v0; addiu v1, 0x30; addiu v0, 0x30; sb v1, 2(t0); jr ra;
    // sb v0, 3(t0)
    PSX_RESUME(0x8006DFEC)
    PSX_BLOCK(ctx, 0x8006DFEC, 7) {
        li(ctx, V0, reg(ctx, V1) << 4, mask(V0, V1));
        li(ctx, V0, reg(ctx, A3) - reg(ctx, V0), mask(V0, A3));
        li(ctx, V1, reg(ctx, V1) + 0x30, mask(V1));
        li(ctx, V0, reg(ctx, V0) + 0x30, mask(V0));
        sb(ctx, here(), V1, T0, 2);
        steps(ctx, 1);
        sb(ctx, here(), V0, T0, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
