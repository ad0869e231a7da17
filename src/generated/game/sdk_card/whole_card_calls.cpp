// The whole-card calls: B0 0x41 with the channel's device name, and B0 0x4E with a buffer of
// 0xFF bytes for sectors 0 to 14; each call followed by the group-B event wait.
#include "sdk_card.h"

namespace sdk_card {

using namespace rk;

namespace {
constexpr int16_t FRAME_BUFFER = 0x10, FRAME_BUFFER_LAST = 0x8F;
constexpr uint32_t FILL_BYTE = 0xFF, FILL_LAST = 0x7F;
constexpr uint32_t SECTOR_COUNT = 15;
} // namespace

// a0 channel. -1 busy, else the result code of the group-B events after B0 0x41.
//@psx routine sdk_card::card_call_41 0x8006DD98:0x88
//@psx game 0x8006DD98 sdk_card::card_call_41
//@psx game-resume 0x8006DDB0 sdk_card::card_call_41
//@psx game-resume 0x8006DDBC sdk_card::card_call_41
//@psx game-resume 0x8006DDC4 sdk_card::card_call_41
//@psx game-resume 0x8006DDE8 sdk_card::card_call_41
//@psx game-resume 0x8006DDF0 sdk_card::card_call_41
//@psx game-resume 0x8006DDF8 sdk_card::card_call_41
//@psx game-resume 0x8006DE00 sdk_card::card_call_41
//@psx game-resume 0x8006DE08 sdk_card::card_call_41
void card_call_41(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CARD_CALL_41)
    // addiu sp, -0x58; lui v0; lw v0, op(v0); nop; beq v0, zero, go; sw ra, 0x50(sp)
    PSX_BLOCK(ctx, 0x8006DD98, 6) {
        move_sp(ctx, -0x58);
        lui(ctx, V0, OPERATION);
        CARD_LW(ctx, V0, V0, lo(OPERATION));
        steps(ctx, 2);
        CARD_SW(ctx, RA, SP, 0x50);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006DDC4, 0x8006DDB0);
    }
    // lui a0; jal print; addiu a0, busy
    PSX_RESUME(0x8006DDB0)
    PSX_BLOCK(ctx, 0x8006DDB0, 3) {
        lui(ctx, A0, MSG_BUSY_2);
        steps(ctx, 1);
        li(ctx, A0, MSG_BUSY_2, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x8006DDBC);
    }
    // j out; addiu v0, zero, -1
    PSX_RESUME(0x8006DDBC)
    PSX_BLOCK(ctx, 0x8006DDBC, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006DE08);
    }
    // lui v1; lw v0, channel(v1); lw a2, bits(v1); addiu a1, zero, 1; sllv a1, a1, v0;
    // or a2, a2, a1; sw a2, bits(v1); jal device name; addiu a1, sp, 0x10
    PSX_RESUME(0x8006DDC4)
    PSX_BLOCK(ctx, 0x8006DDC4, 9) {
        lui(ctx, V1, CHANNEL);
        CARD_LW(ctx, V0, V1, lo(CHANNEL));
        CARD_LW(ctx, A2, V1, lo(PORT_BITS));
        li(ctx, A1, 1);
        li(ctx, A1, reg(ctx, A1) << (reg(ctx, V0) & 31), mask(A1, V0));
        li(ctx, A2, reg(ctx, A2) | reg(ctx, A1), mask(A2, A1));
        CARD_SW(ctx, A2, V1, lo(PORT_BITS));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, SP) + FRAME_BUFFER, mask(A1, SP));
        PSX_CALL(ctx, DEVICE_NAME, 0x8006DDE8);
    }
    PSX_RESUME(0x8006DDE8)
    PSX_BLOCK(ctx, 0x8006DDE8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006DDF0);
    }
    // jal B0 0x41; addiu a0, sp, 0x10
    PSX_RESUME(0x8006DDF0)
    PSX_BLOCK(ctx, 0x8006DDF0, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, SP) + FRAME_BUFFER, mask(A0, SP));
        PSX_CALL(ctx, CALL_CARD_DEVICE_41, 0x8006DDF8);
    }
    PSX_RESUME(0x8006DDF8)
    PSX_BLOCK(ctx, 0x8006DDF8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_B, 0x8006DE00);
    }
    // jal map; move a0, v0
    PSX_RESUME(0x8006DE00)
    PSX_BLOCK(ctx, 0x8006DE00, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        PSX_CALL(ctx, MAP_EVENT_CODE, 0x8006DE08);
    }
    // lw ra, 0x50(sp); jr ra; addiu sp, 0x58
    PSX_RESUME(0x8006DE08)
    PSX_BLOCK(ctx, 0x8006DE08, 3) {
        CARD_LW(ctx, RA, SP, 0x50);
        steps(ctx, 1);
        move_sp(ctx, 0x58);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 channel. -1 busy, 1 all fifteen sector calls answered with event code 0, else 0 at the
// first non-zero code. B0 0x50 gets whatever a0 the event clear left.
//@psx routine sdk_card::clear_sectors 0x8006DE20:0xB0
//@psx game 0x8006DE20 sdk_card::clear_sectors
//@psx game-resume 0x8006DE48 sdk_card::clear_sectors
//@psx game-resume 0x8006DE54 sdk_card::clear_sectors
//@psx game-resume 0x8006DE5C sdk_card::clear_sectors
//@psx game-resume 0x8006DE60 sdk_card::clear_sectors
//@psx game-resume 0x8006DE70 sdk_card::clear_sectors
//@psx game-resume 0x8006DE74 sdk_card::clear_sectors
//@psx game-resume 0x8006DE7C sdk_card::clear_sectors
//@psx game-resume 0x8006DE84 sdk_card::clear_sectors
//@psx game-resume 0x8006DE94 sdk_card::clear_sectors
//@psx game-resume 0x8006DE9C sdk_card::clear_sectors
//@psx game-resume 0x8006DEA4 sdk_card::clear_sectors
//@psx game-resume 0x8006DEB0 sdk_card::clear_sectors
//@psx game-resume 0x8006DEB8 sdk_card::clear_sectors
//@psx game-resume 0x8006DEBC sdk_card::clear_sectors
void clear_sectors(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_SECTORS)
    // addiu sp, -0xA0; sw s1; move s1, a0; sw s0; sw ra; lui v0; lw v0, op(v0);
    // addiu s0, zero, 0x7F; beq v0, zero, fill; addiu v1, zero, 0xFF
    PSX_BLOCK(ctx, 0x8006DE20, 10) {
        move_sp(ctx, -0xA0);
        CARD_SW(ctx, S1, SP, 0x94);
        li(ctx, S1, reg(ctx, A0), mask(S1, A0));
        CARD_SW(ctx, S0, SP, 0x90);
        CARD_SW(ctx, RA, SP, 0x98);
        lui(ctx, V0, OPERATION);
        CARD_LW(ctx, V0, V0, lo(OPERATION));
        li(ctx, S0, FILL_LAST);
        steps(ctx, 1);
        li(ctx, V1, FILL_BYTE);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006DE5C, 0x8006DE48);
    }
    // lui a0; jal print; addiu a0, busy
    PSX_RESUME(0x8006DE48)
    PSX_BLOCK(ctx, 0x8006DE48, 3) {
        lui(ctx, A0, MSG_BUSY_2);
        steps(ctx, 1);
        li(ctx, A0, MSG_BUSY_2, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x8006DE54);
    }
    // j out; addiu v0, zero, -1
    PSX_RESUME(0x8006DE54)
    PSX_BLOCK(ctx, 0x8006DE54, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006DEBC);
    }
    // addiu v0, sp, 0x8F
    PSX_RESUME(0x8006DE5C)
    PSX_BLOCK(ctx, 0x8006DE5C, 1) {
        li(ctx, V0, reg(ctx, SP) + FRAME_BUFFER_LAST, mask(V0, SP));
        PSX_GOTO(ctx, 0x8006DE60);
    }
    // sb v1, 0(v0); addiu s0, -1; bgez s0, fill; addiu v0, -1
    PSX_RESUME(0x8006DE60)
    PSX_BLOCK(ctx, 0x8006DE60, 4) {
        sb(ctx, here(), V1, V0, 0);
        li(ctx, S0, reg(ctx, S0) - 1, mask(S0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        PSX_BRANCH(ctx, sreg(ctx, S0) >= 0, 0x8006DE60, 0x8006DE70);
    }
    // move s0, zero
    PSX_RESUME(0x8006DE70)
    PSX_BLOCK(ctx, 0x8006DE70, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x8006DE74);
    }
    // sector: jal clear; nop
    PSX_RESUME(0x8006DE74)
    PSX_BLOCK(ctx, 0x8006DE74, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_EVENTS, 0x8006DE7C);
    }
    // jal B0 0x50; nop
    PSX_RESUME(0x8006DE7C)
    PSX_BLOCK(ctx, 0x8006DE7C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CALL_CARD_CLEAR, 0x8006DE84);
    }
    // move a0, s1; move a1, s0; jal B0 0x4E; addiu a2, sp, 0x10
    PSX_RESUME(0x8006DE84)
    PSX_BLOCK(ctx, 0x8006DE84, 4) {
        li(ctx, A0, reg(ctx, S1), mask(A0, S1));
        li(ctx, A1, reg(ctx, S0), mask(A1, S0));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, SP) + FRAME_BUFFER, mask(A2, SP));
        PSX_CALL(ctx, CALL_CARD_SECTOR, 0x8006DE94);
    }
    PSX_RESUME(0x8006DE94)
    PSX_BLOCK(ctx, 0x8006DE94, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_GROUP_B, 0x8006DE9C);
    }
    // bne v0, zero, failed; addiu s0, 1
    PSX_RESUME(0x8006DE9C)
    PSX_BLOCK(ctx, 0x8006DE9C, 2) {
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, S0) + 1, mask(S0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DEB8, 0x8006DEA4);
    }
    // slti v0, s0, 15; bne v0, zero, sector; nop
    PSX_RESUME(0x8006DEA4)
    PSX_BLOCK(ctx, 0x8006DEA4, 3) {
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(SECTOR_COUNT), mask(V0, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006DE74, 0x8006DEB0);
    }
    // j out; addiu v0, zero, 1
    PSX_RESUME(0x8006DEB0)
    PSX_BLOCK(ctx, 0x8006DEB0, 2) {
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006DEBC);
    }
    // move v0, zero
    PSX_RESUME(0x8006DEB8)
    PSX_BLOCK(ctx, 0x8006DEB8, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006DEBC);
    }
    // lw ra; lw s1; lw s0; jr ra; addiu sp, 0xA0
    PSX_RESUME(0x8006DEBC)
    PSX_BLOCK(ctx, 0x8006DEBC, 5) {
        CARD_LW(ctx, RA, SP, 0x98);
        CARD_LW(ctx, S1, SP, 0x94);
        CARD_LW(ctx, S0, SP, 0x90);
        steps(ctx, 1);
        move_sp(ctx, 0xA0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_card
