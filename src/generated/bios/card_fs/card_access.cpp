// Card access calls: the read, write and card-information requests that fill the driver's request
// table, the port of the last outcome, the outcome clear and the two outcome waits.
#include "card_fs.h"

namespace cardfs {

namespace {

// Request set-up, accepted: step counter 0, then port, buffer, transfer routine and frame of the
// port's slot, the status byte last. v1 = port index; a0-a2 as the caller passed them. Result 1.
// Charges 13.
bool store_request(CPUState* ctx, uint32_t pc, uint32_t routine, uint32_t status)
{
    if (!sw(ctx, pc, ZERO, ZERO, REQ_STEP))
        return false;
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V1) << 2);
    if (!sw(ctx, pc + 8, A0, V0, REQ_PORT) || !sw(ctx, pc + 12, A2, V0, REQ_BUFFER))
        return false;
    steps(ctx, 1);
    set(ctx, T2, routine);
    if (!sw(ctx, pc + 20, T2, V0, REQ_ROUTINE) || !sw(ctx, pc + 24, A1, V0, REQ_FRAME))
        return false;
    steps(ctx, 1);
    set(ctx, T2, status);
    sb(ctx, pc + 32, T2, V1, REQ_STATUS);
    steps(ctx, 4);  // li v0, 1; jr ra; nop
    set(ctx, V0, 1);
    return true;
}

// The status test: v1 = port index from v0, t0 = status bit 0. Charges 4.
void status_test(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, V1, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
    lb(ctx, T0, V1, REQ_STATUS, false);
    steps(ctx, 2);
    set(ctx, T0, reg(ctx, T0) & 1);
}

} // namespace

// The five outcome flags := 0, then the card events of the four specs taken back. Result: the
// last un-delivery's (a tail call).
//@psx routine cardfs::clear_outcome 0xBFC07578:0x8C
//@psx bios 0x1FC07578 cardfs::clear_outcome
//@psx cont cardfs::clear_outcome 0x1FC07578 0xBFC075C0
//@psx cont cardfs::clear_outcome 0x1FC07578 0xBFC075D0
//@psx cont cardfs::clear_outcome 0x1FC07578 0xBFC075E0
void clear_outcome(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07578)
    PSX_BLOCK(ctx, 0xBFC07578, 2 + 6 + 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC0757C, RA, SP, 16) && sw(ctx, 0xBFC07580, ZERO, ZERO, FLAG_DONE));
        steps(ctx, 1);
        set(ctx, AT, FLAG_BASE);
        CFS_MEM(sw(ctx, 0xBFC07588, ZERO, AT, FLAG_ERROR) && sw(ctx, 0xBFC0758C, ZERO, AT, FLAG_TIMEOUT) &&
                sw(ctx, 0xBFC07590, ZERO, AT, FLAG_NEW_CARD) && sw(ctx, 0xBFC07594, ZERO, AT, FLAG_FOURTH));
        steps(ctx, 3);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_DONE);
        b0_setup(ctx, B0_UNDELIVER);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC075C0);
    }
    PSX_RESUME(0xBFC075C0)
    PSX_BLOCK(ctx, 0xBFC075C0, 1 + 3) {
        steps(ctx, 1);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_ERROR);
        b0_setup(ctx, B0_UNDELIVER);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC075D0);
    }
    PSX_RESUME(0xBFC075D0)
    PSX_BLOCK(ctx, 0xBFC075D0, 1 + 3) {
        steps(ctx, 1);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_NEW_CARD);
        b0_setup(ctx, B0_UNDELIVER);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC075E0);
    }
    PSX_RESUME(0xBFC075E0)
    PSX_BLOCK(ctx, 0xBFC075E0, 1 + 1 + 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC075E0, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, A0, CARD_CLASS);
        set(ctx, A1, SPEC_TIMEOUT);
        set(ctx, SP, reg(ctx, SP) + 24);
        b0_setup(ctx, B0_UNDELIVER);
        PSX_JUMP(ctx, B0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// Both waits: test the done flag, then error, timeout, new card and the fourth word; the first
// raised one is the outcome (its code in v1, kept on the stack across the clear). No time limit:
// the flags are raised at interrupt level between passes.
namespace {

// One flag test of a wait: v0 = the flag, v1 = the code it reports. Charges 4 (load, the base or
// a nop, the branch and its delay slot).
void flag_test(CPUState* ctx, uint32_t pc, uint32_t base, int16_t offset, uint32_t code)
{
    steps(ctx, 1);
    set(ctx, AT, base);
    lw(ctx, pc + 4, V0, AT, offset);  // aligned constant address
    steps(ctx, 2);
    set(ctx, V1, code);
}

} // namespace

// Result 1 done, 0 any other outcome; the outcome is cleared first.
//@psx routine cardfs::wait_pass_fail 0xBFC07604:0x78
//@psx bios 0x1FC07604 cardfs::wait_pass_fail
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC07614
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC07624
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC07634
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC07644
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC07654
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC07664
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC0766C
//@psx cont cardfs::wait_pass_fail 0x1FC07604 0xBFC07674
void wait_pass_fail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07604)
    PSX_BLOCK(ctx, 0xBFC07604, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC07608, RA, SP, 16));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC07614);
    }
    PSX_RESUME(0xBFC07614)
    PSX_BLOCK(ctx, 0xBFC07614, 4) {
        flag_test(ctx, 0xBFC07614, 0, FLAG_DONE, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07664, 0xBFC07624);
    }
    PSX_RESUME(0xBFC07624)
    PSX_BLOCK(ctx, 0xBFC07624, 4) {
        flag_test(ctx, 0xBFC07624, FLAG_BASE, FLAG_ERROR, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07664, 0xBFC07634);
    }
    PSX_RESUME(0xBFC07634)
    PSX_BLOCK(ctx, 0xBFC07634, 4) {
        flag_test(ctx, 0xBFC07634, FLAG_BASE, FLAG_TIMEOUT, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07664, 0xBFC07644);
    }
    PSX_RESUME(0xBFC07644)
    PSX_BLOCK(ctx, 0xBFC07644, 4) {
        flag_test(ctx, 0xBFC07644, FLAG_BASE, FLAG_NEW_CARD, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07664, 0xBFC07654);
    }
    PSX_RESUME(0xBFC07654)
    PSX_BLOCK(ctx, 0xBFC07654, 4) {
        flag_test(ctx, 0xBFC07654, FLAG_BASE, FLAG_FOURTH, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07664, 0xBFC07614);
    }
    PSX_RESUME(0xBFC07664)
    PSX_BLOCK(ctx, 0xBFC07664, 3) {
        CFS_MEM(sw(ctx, 0xBFC07664, V1, SP, 20));
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC0766C);
    }
    PSX_RESUME(0xBFC0766C)
    PSX_BLOCK(ctx, 0xBFC0766C, 2) {
        CFS_MEM(lw(ctx, 0xBFC0766C, V0, SP, 20));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC07674);
    }
    PSX_RESUME(0xBFC07674)
    PSX_BLOCK(ctx, 0xBFC07674, 3) {
        CFS_MEM(lw(ctx, 0xBFC07674, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Result 0 done, 1 error, 2 timeout, 3 new card, 4 the fourth word; the outcome is cleared first.
// The four words after it are the driver poll fragment the card set-up copies into the kernel.
//@psx routine cardfs::wait_coded 0xBFC0767C:0x88
//@psx bios 0x1FC0767C cardfs::wait_coded
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC07694
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC076A4
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC076B4
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC076C4
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC076D4
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC076E4
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC076EC
//@psx cont cardfs::wait_coded 0x1FC0767C 0xBFC076F4
void wait_coded(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0767C)
    PSX_BLOCK(ctx, 0xBFC0767C, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC07680, RA, SP, 16));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC07694);
    }
    PSX_RESUME(0xBFC07694)
    PSX_BLOCK(ctx, 0xBFC07694, 4) {
        flag_test(ctx, 0xBFC07694, 0, FLAG_DONE, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC076E4, 0xBFC076A4);
    }
    PSX_RESUME(0xBFC076A4)
    PSX_BLOCK(ctx, 0xBFC076A4, 4) {
        flag_test(ctx, 0xBFC076A4, FLAG_BASE, FLAG_ERROR, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC076E4, 0xBFC076B4);
    }
    PSX_RESUME(0xBFC076B4)
    PSX_BLOCK(ctx, 0xBFC076B4, 4) {
        flag_test(ctx, 0xBFC076B4, FLAG_BASE, FLAG_TIMEOUT, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC076E4, 0xBFC076C4);
    }
    PSX_RESUME(0xBFC076C4)
    PSX_BLOCK(ctx, 0xBFC076C4, 4) {
        flag_test(ctx, 0xBFC076C4, FLAG_BASE, FLAG_NEW_CARD, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC076E4, 0xBFC076D4);
    }
    PSX_RESUME(0xBFC076D4)
    PSX_BLOCK(ctx, 0xBFC076D4, 4) {
        flag_test(ctx, 0xBFC076D4, FLAG_BASE, FLAG_FOURTH, 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC076E4, 0xBFC07694);
    }
    PSX_RESUME(0xBFC076E4)
    PSX_BLOCK(ctx, 0xBFC076E4, 3) {
        CFS_MEM(sw(ctx, 0xBFC076E4, V1, SP, 20));
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC076EC);
    }
    PSX_RESUME(0xBFC076EC)
    PSX_BLOCK(ctx, 0xBFC076EC, 5) {
        CFS_MEM(lw(ctx, 0xBFC076EC, V0, SP, 20) && lw(ctx, 0xBFC076F0, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    // The poll fragment: the driver's poll, returning into the routine after it.
    PSX_RESUME(0xBFC076F4)
    PSX_BLOCK(ctx, 0xBFC076F4, 3) {
        steps(ctx, 3);  // li v0, 0x3554; jalr v0 (ra 0xBFC07704); nop
        set(ctx, V0, DRIVER_POLL);
        PSX_CALL(ctx, DRIVER_POLL, 0xBFC07704);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = port number, a1 = frame, a2 = buffer. Result 1 accepted, 0 refused.
//@psx routine cardfs::read_request 0xBFC07760:0xA8
//@psx bios 0x1FC07760 cardfs::read_request
//@psx cont cardfs::read_request 0x1FC07760 0xBFC07768
//@psx cont cardfs::read_request 0x1FC07760 0xBFC0776C
//@psx cont cardfs::read_request 0x1FC07760 0xBFC07790
//@psx cont cardfs::read_request 0x1FC07760 0xBFC07798
//@psx cont cardfs::read_request 0x1FC07760 0xBFC077A4
void read_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07760)
    PSX_BLOCK(ctx, 0xBFC07760, 2) {
        steps(ctx, 2);  // bgez a0; move v0, a0
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC0776C, 0xBFC07768);
    }
    PSX_RESUME(0xBFC07768)
    PSX_BLOCK(ctx, 0xBFC07768, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + 15);
        PSX_GOTO(ctx, 0xBFC0776C);
    }
    PSX_RESUME(0xBFC0776C)
    PSX_BLOCK(ctx, 0xBFC0776C, 6) {
        status_test(ctx);
        steps(ctx, 2);  // beqz t0; sltiu t1, a1, 0x401
        set(ctx, T1, reg(ctx, A1) <= LAST_FRAME);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC07798, 0xBFC07790);
    }
    PSX_RESUME(0xBFC07790)
    PSX_BLOCK(ctx, 0xBFC07790, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC077A4, 0xBFC07798);
    }
    PSX_RESUME(0xBFC07798)
    PSX_BLOCK(ctx, 0xBFC07798, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC077A4)
    PSX_BLOCK(ctx, 0xBFC077A4, 13) {
        CFS_MEM(store_request(ctx, 0xBFC077A4, DRIVER_READ, STATUS_READ));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = port number, a1 = frame, a2 = the 128 bytes to write. Result 1 accepted, 0 refused.
//@psx routine cardfs::write_request 0xBFC07808:0xA8
//@psx bios 0x1FC07808 cardfs::write_request
//@psx cont cardfs::write_request 0x1FC07808 0xBFC07810
//@psx cont cardfs::write_request 0x1FC07808 0xBFC07814
//@psx cont cardfs::write_request 0x1FC07808 0xBFC07838
//@psx cont cardfs::write_request 0x1FC07808 0xBFC07840
//@psx cont cardfs::write_request 0x1FC07808 0xBFC0784C
void write_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07808)
    PSX_BLOCK(ctx, 0xBFC07808, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC07814, 0xBFC07810);
    }
    PSX_RESUME(0xBFC07810)
    PSX_BLOCK(ctx, 0xBFC07810, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + 15);
        PSX_GOTO(ctx, 0xBFC07814);
    }
    PSX_RESUME(0xBFC07814)
    PSX_BLOCK(ctx, 0xBFC07814, 6) {
        status_test(ctx);
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, A1) <= LAST_FRAME);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC07840, 0xBFC07838);
    }
    PSX_RESUME(0xBFC07838)
    PSX_BLOCK(ctx, 0xBFC07838, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC0784C, 0xBFC07840);
    }
    PSX_RESUME(0xBFC07840)
    PSX_BLOCK(ctx, 0xBFC07840, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0784C)
    PSX_BLOCK(ctx, 0xBFC0784C, 13) {
        CFS_MEM(store_request(ctx, 0xBFC0784C, DRIVER_WRITE, STATUS_WRITE));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = port number. Result 1 accepted, 0 refused. The request names frame 0 and buffer 0.
//@psx routine cardfs::info_request 0xBFC078B0:0x94
//@psx bios 0x1FC078B0 cardfs::info_request
//@psx cont cardfs::info_request 0x1FC078B0 0xBFC078B8
//@psx cont cardfs::info_request 0x1FC078B0 0xBFC078BC
//@psx cont cardfs::info_request 0x1FC078B0 0xBFC078E0
//@psx cont cardfs::info_request 0x1FC078B0 0xBFC0793C
void info_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC078B0)
    PSX_BLOCK(ctx, 0xBFC078B0, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC078BC, 0xBFC078B8);
    }
    PSX_RESUME(0xBFC078B8)
    PSX_BLOCK(ctx, 0xBFC078B8, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + 15);
        PSX_GOTO(ctx, 0xBFC078BC);
    }
    PSX_RESUME(0xBFC078BC)
    PSX_BLOCK(ctx, 0xBFC078BC, 6) {
        status_test(ctx);
        steps(ctx, 2);  // beqz t0; nop
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC0793C, 0xBFC078E0);
    }
    PSX_RESUME(0xBFC078E0)
    PSX_BLOCK(ctx, 0xBFC078E0, 2 + 13) {
        steps(ctx, 2);  // move a1, zero; move a2, zero
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        CFS_MEM(store_request(ctx, 0xBFC078E8, DRIVER_INFO, STATUS_INFO));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0793C)
    PSX_BLOCK(ctx, 0xBFC0793C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Result: the port number the request of the last reported port was made with.
//@psx routine cardfs::last_event_port 0xBFC07944:0x24
//@psx bios 0x1FC07944 cardfs::last_event_port
void last_event_port(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07944)
    PSX_BLOCK(ctx, 0xBFC07944, 7) {
        CFS_MEM(lw(ctx, 0xBFC07944, V0, ZERO, REQ_LAST_INDEX));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) << 2);
        CFS_MEM(lw(ctx, 0xBFC07950, V0, V0, REQ_PORT));
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
