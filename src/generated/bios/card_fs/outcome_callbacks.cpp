// The driver's outcome reports other than a finished request: card error, timeout and new card.
// Each raises its outcome flag; a port whose busy word is set has its operation ended with the
// matching spec.
#include "card_fs.h"

namespace cardfs {

namespace {

// The flag := 1, a 24-byte frame with ra at +20, then the B0 call for the reported port.
// Charges 8.
bool report_outcome(CPUState* ctx, uint32_t pc, int16_t flag)
{
    steps(ctx, 2);
    set(ctx, T0, 1);
    set(ctx, AT, FLAG_BASE);
    if (!sw(ctx, pc + 8, T0, AT, flag))
        return false;
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 24);
    if (!sw(ctx, pc + 16, RA, SP, 20))
        return false;
    b0_setup(ctx, B0_LAST_PORT);
    return true;
}

// a0 = port index from t0, t2 = its busy word. Charges 6.
bool port_busy(CPUState* ctx, uint32_t pc)
{
    steps(ctx, 2);
    set(ctx, A0, static_cast<uint32_t>(sreg(ctx, T0) >> 4));
    set(ctx, T1, reg(ctx, A0) << 2);
    if (!lw(ctx, pc + 8, T2, T1, BUSY))
        return false;
    steps(ctx, 3);
    return true;
}

} // namespace


// A0 function 0xA8: error flag raised; a port running an operation ends it with spec 0x8000.
//@psx routine cardfs::card_error_reported 0xBFC01570:0x70
//@psx bios 0x1FC01570 cardfs::card_error_reported
//@psx cont cardfs::card_error_reported 0x1FC01570 0xBFC01594
//@psx cont cardfs::card_error_reported 0x1FC01570 0xBFC0159C
//@psx cont cardfs::card_error_reported 0x1FC01570 0xBFC015A4
//@psx cont cardfs::card_error_reported 0x1FC01570 0xBFC015C4
//@psx cont cardfs::card_error_reported 0x1FC01570 0xBFC015D0
void card_error_reported(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01570)
    PSX_BLOCK(ctx, 0xBFC01570, 3 + 1 + 1 + 3) {
        CFS_MEM(report_outcome(ctx, 0xBFC01570, FLAG_ERROR));
        PSX_CALL(ctx, B0_VECTOR, 0xBFC01594);
    }
    PSX_RESUME(0xBFC01594)
    PSX_BLOCK(ctx, 0xBFC01594, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC015A4, 0xBFC0159C);
    }
    PSX_RESUME(0xBFC0159C)
    PSX_BLOCK(ctx, 0xBFC0159C, 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, V0) + 15);
        PSX_GOTO(ctx, 0xBFC015A4);
    }
    PSX_RESUME(0xBFC015A4)
    PSX_BLOCK(ctx, 0xBFC015A4, 3 + 1 + 2) {
        CFS_MEM(port_busy(ctx, 0xBFC015A4));
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0xBFC015D0, 0xBFC015C4);
    }
    PSX_RESUME(0xBFC015C4)
    PSX_BLOCK(ctx, 0xBFC015C4, 3) {
        CFS_MEM(lw(ctx, 0xBFC015C4, RA, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC015D0)
    PSX_BLOCK(ctx, 0xBFC015D0, 4) {
        CFS_MEM(lw(ctx, 0xBFC015D0, RA, SP, 20));
        steps(ctx, 3);
        set(ctx, A1, SPEC_ERROR);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, TRANSFER_END);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 function 0xA9: timeout flag raised; a port running an operation ends it with spec 0x100.
//@psx routine cardfs::card_timeout_reported 0xBFC015E0:0x70
//@psx bios 0x1FC015E0 cardfs::card_timeout_reported
//@psx cont cardfs::card_timeout_reported 0x1FC015E0 0xBFC01604
//@psx cont cardfs::card_timeout_reported 0x1FC015E0 0xBFC0160C
//@psx cont cardfs::card_timeout_reported 0x1FC015E0 0xBFC01614
//@psx cont cardfs::card_timeout_reported 0x1FC015E0 0xBFC01634
//@psx cont cardfs::card_timeout_reported 0x1FC015E0 0xBFC01640
void card_timeout_reported(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC015E0)
    PSX_BLOCK(ctx, 0xBFC015E0, 3 + 1 + 1 + 3) {
        CFS_MEM(report_outcome(ctx, 0xBFC015E0, FLAG_TIMEOUT));
        PSX_CALL(ctx, B0_VECTOR, 0xBFC01604);
    }
    PSX_RESUME(0xBFC01604)
    PSX_BLOCK(ctx, 0xBFC01604, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC01614, 0xBFC0160C);
    }
    PSX_RESUME(0xBFC0160C)
    PSX_BLOCK(ctx, 0xBFC0160C, 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, V0) + 15);
        PSX_GOTO(ctx, 0xBFC01614);
    }
    PSX_RESUME(0xBFC01614)
    PSX_BLOCK(ctx, 0xBFC01614, 3 + 1 + 2) {
        CFS_MEM(port_busy(ctx, 0xBFC01614));
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0xBFC01640, 0xBFC01634);
    }
    PSX_RESUME(0xBFC01634)
    PSX_BLOCK(ctx, 0xBFC01634, 3) {
        CFS_MEM(lw(ctx, 0xBFC01634, RA, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC01640)
    PSX_BLOCK(ctx, 0xBFC01640, 4) {
        CFS_MEM(lw(ctx, 0xBFC01640, RA, SP, 20));
        steps(ctx, 3);
        set(ctx, A1, SPEC_TIMEOUT);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, TRANSFER_END);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 function 0xAA: new-card flag raised; a port running an operation ends it with spec 0x2000.
//@psx routine cardfs::new_card_reported 0xBFC01650:0x70
//@psx bios 0x1FC01650 cardfs::new_card_reported
//@psx cont cardfs::new_card_reported 0x1FC01650 0xBFC01674
//@psx cont cardfs::new_card_reported 0x1FC01650 0xBFC0167C
//@psx cont cardfs::new_card_reported 0x1FC01650 0xBFC01684
//@psx cont cardfs::new_card_reported 0x1FC01650 0xBFC016A4
//@psx cont cardfs::new_card_reported 0x1FC01650 0xBFC016B0
void new_card_reported(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01650)
    PSX_BLOCK(ctx, 0xBFC01650, 3 + 1 + 1 + 3) {
        CFS_MEM(report_outcome(ctx, 0xBFC01650, FLAG_NEW_CARD));
        PSX_CALL(ctx, B0_VECTOR, 0xBFC01674);
    }
    PSX_RESUME(0xBFC01674)
    PSX_BLOCK(ctx, 0xBFC01674, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC01684, 0xBFC0167C);
    }
    PSX_RESUME(0xBFC0167C)
    PSX_BLOCK(ctx, 0xBFC0167C, 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, V0) + 15);
        PSX_GOTO(ctx, 0xBFC01684);
    }
    PSX_RESUME(0xBFC01684)
    PSX_BLOCK(ctx, 0xBFC01684, 3 + 1 + 2) {
        CFS_MEM(port_busy(ctx, 0xBFC01684));
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0xBFC016B0, 0xBFC016A4);
    }
    PSX_RESUME(0xBFC016A4)
    PSX_BLOCK(ctx, 0xBFC016A4, 3) {
        CFS_MEM(lw(ctx, 0xBFC016A4, RA, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC016B0)
    PSX_BLOCK(ctx, 0xBFC016B0, 4) {
        CFS_MEM(lw(ctx, 0xBFC016B0, RA, SP, 20));
        steps(ctx, 3);
        set(ctx, A1, SPEC_NEW_CARD);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, TRANSFER_END);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
