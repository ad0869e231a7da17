// The one-shot device-routine forwarder: reached from the BIOS in place of a device routine
// the directory listing took over, it puts the saved routine back into the first device-table
// entry whose name matches and forwards the call to it.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

//@psx routine sdk_card::device_forwarder 0x8006E2A4:0x104
//@psx game 0x8006E2A4 sdk_card::device_forwarder
//@psx game-resume 0x8006E2DC sdk_card::device_forwarder
//@psx game-resume 0x8006E2E4 sdk_card::device_forwarder
//@psx game-resume 0x8006E324 sdk_card::device_forwarder
//@psx game-resume 0x8006E334 sdk_card::device_forwarder
//@psx game-resume 0x8006E33C sdk_card::device_forwarder
//@psx game-resume 0x8006E344 sdk_card::device_forwarder
//@psx game-resume 0x8006E34C sdk_card::device_forwarder
//@psx game-resume 0x8006E35C sdk_card::device_forwarder
//@psx game-resume 0x8006E374 sdk_card::device_forwarder
void device_forwarder(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DEVICE_FORWARDER)
    // addiu sp, -0x30; sw s2; move s2, a0; sw s4; move s4, a1; sw s5; move s5, a2; sw ra;
    // sw s3; sw s1; lw v0, 0(s2); sw s0; bne v0, zero, set; nop
    PSX_BLOCK(ctx, 0x8006E2A4, 14) {
        move_sp(ctx, -0x30);
        CARD_SW(ctx, S2, SP, 0x18);
        li(ctx, S2, reg(ctx, A0), mask(S2, A0));
        CARD_SW(ctx, S4, SP, 0x20);
        li(ctx, S4, reg(ctx, A1), mask(S4, A1));
        CARD_SW(ctx, S5, SP, 0x24);
        li(ctx, S5, reg(ctx, A2), mask(S5, A2));
        CARD_SW(ctx, RA, SP, 0x28);
        CARD_SW(ctx, S3, SP, 0x1C);
        CARD_SW(ctx, S1, SP, 0x14);
        CARD_LW(ctx, V0, S2, 0);
        CARD_SW(ctx, S0, SP, 0x10);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006E2E4, 0x8006E2DC);
    }
    // addiu v0, zero, 1; sw v0, 0(s2)
    PSX_RESUME(0x8006E2DC)
    PSX_BLOCK(ctx, 0x8006E2DC, 2) {
        li(ctx, V0, 1);
        CARD_SW(ctx, V0, S2, 0);
        PSX_GOTO(ctx, 0x8006E2E4);
    }
    // lw v0, 0x154(zero); lui v1; ori v1; multu v0, v1; lw s0, 0x150(zero); lui at;
    // lw s3, saved(at); mfhi v0; srl v0, 6; sll v1, v0, 2; addu v1, v0; sll v1, 4;
    // addu s1, s0, v1; sltu v0, s0, s1; beq v0, zero, forward; nop
    PSX_RESUME(0x8006E2E4)
    PSX_BLOCK(ctx, 0x8006E2E4, 16) {
        CARD_LW(ctx, V0, ZERO, static_cast<int16_t>(DEVICE_TABLE_SIZE));
        li(ctx, V1, 0xCCCC0000);
        li(ctx, V1, 0xCCCCCCCD, mask(V1));
        multu(ctx, V0, V1);
        CARD_LW(ctx, S0, ZERO, static_cast<int16_t>(DEVICE_TABLE));
        lui(ctx, AT, SAVED_DEVICE_ROUTINE);
        CARD_LW(ctx, S3, AT, lo(SAVED_DEVICE_ROUTINE));
        mfhi(ctx, V0);
        li(ctx, V0, reg(ctx, V0) >> 6, mask(V0));
        li(ctx, V1, reg(ctx, V0) << 2, mask(V1, V0));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0), mask(V1, V0));
        li(ctx, V1, reg(ctx, V1) << 4, mask(V1));
        li(ctx, S1, reg(ctx, S0) + reg(ctx, V1), mask(S1, S0, V1));
        li(ctx, V0, reg(ctx, S0) < reg(ctx, S1), mask(V0, S0, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006E35C, 0x8006E324);
    }
    // lw a0, 0(s0); nop; beq a0, zero, next; lui a1
    PSX_RESUME(0x8006E324)
    PSX_BLOCK(ctx, 0x8006E324, 4) {
        CARD_LW(ctx, A0, S0, 0);
        steps(ctx, 2);
        lui(ctx, A1, DEVICE_NAME_TEXT);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8006E34C, 0x8006E334);
    }
    // jal compare; addiu a1, name
    PSX_RESUME(0x8006E334)
    PSX_BLOCK(ctx, 0x8006E334, 2) {
        steps(ctx, 1);
        li(ctx, A1, DEVICE_NAME_TEXT, mask(A1));
        PSX_CALL(ctx, CALL_TEXT_COMPARE, 0x8006E33C);
    }
    PSX_RESUME(0x8006E33C)
    PSX_BLOCK(ctx, 0x8006E33C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006E34C, 0x8006E344);
    }
    // j forward; sw s3, 0x34(s0)
    PSX_RESUME(0x8006E344)
    PSX_BLOCK(ctx, 0x8006E344, 2) {
        steps(ctx, 1);
        CARD_SW(ctx, S3, S0, static_cast<int16_t>(DEVICE_ENTRY_ROUTINE));
        PSX_GOTO(ctx, 0x8006E35C);
    }
    // addiu s0, 80; sltu v0, s0, s1; bne v0, zero, loop; nop
    PSX_RESUME(0x8006E34C)
    PSX_BLOCK(ctx, 0x8006E34C, 4) {
        li(ctx, S0, reg(ctx, S0) + DEVICE_ENTRY_SIZE, mask(S0));
        li(ctx, V0, reg(ctx, S0) < reg(ctx, S1), mask(V0, S0, S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006E324, 0x8006E35C);
    }
    // lui v0; lw v0, saved(v0); move a0, s2; move a1, s4; jalr v0; move a2, s5
    PSX_RESUME(0x8006E35C)
    PSX_BLOCK(ctx, 0x8006E35C, 6) {
        lui(ctx, V0, SAVED_DEVICE_ROUTINE);
        CARD_LW(ctx, V0, V0, lo(SAVED_DEVICE_ROUTINE));
        li(ctx, A0, reg(ctx, S2), mask(A0, S2));
        li(ctx, A1, reg(ctx, S4), mask(A1, S4));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S5), mask(A2, S5));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006E374);
    }
    PSX_RESUME(0x8006E374)
    PSX_BLOCK(ctx, 0x8006E374, 9) {
        CARD_LW(ctx, RA, SP, 0x28);
        CARD_LW(ctx, S5, SP, 0x24);
        CARD_LW(ctx, S4, SP, 0x20);
        CARD_LW(ctx, S3, SP, 0x1C);
        CARD_LW(ctx, S2, SP, 0x18);
        CARD_LW(ctx, S1, SP, 0x14);
        CARD_LW(ctx, S0, SP, 0x10);
        steps(ctx, 1);
        move_sp(ctx, 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
