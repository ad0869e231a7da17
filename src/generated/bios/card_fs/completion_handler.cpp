// The card completion handler: one guest function cut into an entry and the steps its ROM step
// table names, sharing the entry's 120-byte frame and registers (s0 = port index, s1 = 4 x index,
// s2 = the transfer's FCB, s3 = busy words, s4 = port number, s5 = 0, s6 = FCB words,
// v1 = 4 x state). Also the transfer end that frees a port and reports the operation's end.
#include "card_fs.h"

namespace cardfs {

namespace {

// Buffer word + 128, FCB position + 128, frame word + 1, then the frame mapping's arguments:
// a0 = port index, a1 = the file's first block, a2 = the new frame word. Charges 15.
bool advance_frame(CPUState* ctx, uint32_t pc)
{
    if (!lw(ctx, pc, T0, S1, XFER_BUFFER))
        return false;
    steps(ctx, 1);
    set(ctx, T0, reg(ctx, T0) + FRAME_BYTES);
    if (!sw(ctx, pc + 8, T0, S1, XFER_BUFFER) || !lw(ctx, pc + 12, T1, S2, FCB_POSITION))
        return false;
    steps(ctx, 1);
    set(ctx, T1, reg(ctx, T1) + FRAME_BYTES);
    if (!sw(ctx, pc + 20, T1, S2, FCB_POSITION) || !lw(ctx, pc + 24, A2, S1, XFER_FRAME))
        return false;
    steps(ctx, 1);
    set(ctx, A2, reg(ctx, A2) + 1);
    if (!sw(ctx, pc + 32, A2, S1, XFER_FRAME) || !lw(ctx, pc + 36, A1, S2, FCB_FIRST_BLOCK))
        return false;
    steps(ctx, 5);  // move a0, s0; jal; nop (and the loads' delay)
    set(ctx, A0, reg(ctx, S0));
    return true;
}

// Frames left - 1, stored back into the word; v0 = what is left. Charges 4.
bool count_frame(CPUState* ctx, uint32_t pc)
{
    if (!lw(ctx, pc, V0, S1, XFER_LEFT))
        return false;
    steps(ctx, 2);
    set(ctx, V0, reg(ctx, V0) - 1);
    return sw(ctx, pc + 12, V0, S1, XFER_LEFT);
}

} // namespace

// a0 = port index, a1 = spec: busy word, load phase and load counter 0, then the card event
// (a tail call of the delivery).
//@psx routine cardfs::end_transfer 0xBFC00E98:0x48
//@psx bios 0x1FC00E98 cardfs::end_transfer
void end_transfer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00E98)
    PSX_BLOCK(ctx, 0xBFC00E98, 1 + 3 + 5) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) << 2);
        CFS_MEM(sw(ctx, 0xBFC00E9C, ZERO, V0, BUSY) && sw(ctx, 0xBFC00EA0, ZERO, V0, LOAD_PHASE) &&
                sw(ctx, 0xBFC00EA4, ZERO, V0, LOAD_COUNT));
        steps(ctx, 2);
        set(ctx, A0, CARD_CLASS);
        b0_setup(ctx, B0_DELIVER);
        PSX_JUMP(ctx, B0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 function 0xA7: done flag, the port of the finished request, its state, then the step the
// ROM step table names for the state (a state above 8 is refused).
//@psx routine cardfs::card_completed 0xBFC00EE0:0xAC
//@psx bios 0x1FC00EE0 cardfs::card_completed
//@psx cont cardfs::card_completed 0x1FC00EE0 0xBFC00F28
//@psx cont cardfs::card_completed 0x1FC00EE0 0xBFC00F34
//@psx cont cardfs::card_completed 0x1FC00EE0 0xBFC00F38
//@psx cont cardfs::card_completed 0x1FC00EE0 0xBFC00F70
void card_completed(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00EE0)
    PSX_BLOCK(ctx, 0xBFC00EE0, 1 + 10 + 2 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - HANDLER_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC00EE4, HF_S0, CFS_HANDLER_SAVED));
        steps(ctx, 1);
        set(ctx, T0, 1);
        CFS_MEM(sw(ctx, 0xBFC00F10, T0, ZERO, FLAG_DONE));
        b0_setup(ctx, B0_LAST_PORT);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00F28);
    }
    PSX_RESUME(0xBFC00F28)
    PSX_BLOCK(ctx, 0xBFC00F28, 3) {
        steps(ctx, 3);
        set(ctx, S4, reg(ctx, V0));
        set(ctx, T0, reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC00F38, 0xBFC00F34);
    }
    PSX_RESUME(0xBFC00F34)
    PSX_BLOCK(ctx, 0xBFC00F34, 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, V0) + 15);
        PSX_GOTO(ctx, 0xBFC00F38);
    }
    PSX_RESUME(0xBFC00F38)
    PSX_BLOCK(ctx, 0xBFC00F38, 7 + 1 + 2 + 1 + 3) {
        steps(ctx, 7);
        set(ctx, S0, static_cast<uint32_t>(sreg(ctx, T0) >> 4));
        set(ctx, S1, reg(ctx, S0) << 2);
        set(ctx, S5, 0);
        set(ctx, S3, static_cast<uint32_t>(BUSY));
        set(ctx, S6, static_cast<uint32_t>(XFER_FCB));
        set(ctx, T0, reg(ctx, S6) + reg(ctx, S1));
        set(ctx, T1, reg(ctx, S3) + reg(ctx, S1));
        CFS_MEM(lw(ctx, 0xBFC00F54, S2, T0, 0));
        steps(ctx, 2);
        CFS_MEM(lw(ctx, 0xBFC00F60, V1, T1, 0));
        steps(ctx, 3);
        set(ctx, T2, reg(ctx, V1) <= LAST_STATE);
        set(ctx, V1, reg(ctx, V1) << 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, T2) == 0, REFUSAL_EXIT, 0xBFC00F70);
    }
    PSX_RESUME(0xBFC00F70)
    PSX_BLOCK(ctx, 0xBFC00F70, 6) {
        steps(ctx, 2);
        set(ctx, AT, STEP_TABLE + reg(ctx, V1));
        CFS_MEM(lw(ctx, 0xBFC00F78, T0, AT, 0));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, T0));
    }
    PSX_ROUTINE_END(ctx)
}

// State 7: the closing card-information request of a write finished: the file's event, the last
// frame's 128 bytes added to the position, then the finishing exit with spec 4.
//@psx routine cardfs::write_closed 0xBFC00F8C:0x24
//@psx bios 0x1FC00F8C cardfs::write_closed
//@psx cont cardfs::write_closed 0x1FC00F8C 0xBFC00FA0
void write_closed(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00F8C)
    PSX_BLOCK(ctx, 0xBFC00F8C, 1 + 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC00F8C, A0, S2, FCB_DESCRIPTOR));
        steps(ctx, 1);
        set(ctx, A1, SPEC_DONE);
        b0_setup(ctx, B0_DELIVER);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00FA0);
    }
    PSX_RESUME(0xBFC00FA0)
    PSX_BLOCK(ctx, 0xBFC00FA0, 6) {
        CFS_MEM(lw(ctx, 0xBFC00FA0, T0, S2, FCB_POSITION));
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, T0) + FRAME_BYTES);
        CFS_MEM(sw(ctx, 0xBFC00FAC, T0, S2, FCB_POSITION));
        steps(ctx, 2);
        set(ctx, A1, SPEC_DONE);
        PSX_JUMP(ctx, FINISHING_EXIT);
    }
    PSX_ROUTINE_END(ctx)
}

// State 1: the finishing exit with spec 4.
//@psx routine cardfs::info_finished 0xBFC00FB0:0x8
//@psx bios 0x1FC00FB0 cardfs::info_finished
void info_finished(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00FB0)
    PSX_BLOCK(ctx, 0xBFC00FB0, 2) {
        steps(ctx, 2);
        set(ctx, A1, SPEC_DONE);
        PSX_JUMP(ctx, FINISHING_EXIT);
    }
    PSX_ROUTINE_END(ctx)
}

// State 2: a frame of an asynchronous read arrived. The last one ends the transfer (card event,
// then the file's event); otherwise the next frame is mapped and requested. s7 = the card frame.
//@psx routine cardfs::read_frame_done 0xBFC00FB8:0x10C
//@psx bios 0x1FC00FB8 cardfs::read_frame_done
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC00FD8
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC00FE8
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC0102C
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC01078
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC01088
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC01094
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC01098
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC010A4
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC010A8
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC010B4
//@psx cont cardfs::read_frame_done 0x1FC00FB8 0xBFC010BC
void read_frame_done(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00FB8)
    PSX_BLOCK(ctx, 0xBFC00FB8, 4 + 2) {
        CFS_MEM(count_frame(ctx, 0xBFC00FB8));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0102C, 0xBFC00FD8);
    }
    PSX_RESUME(0xBFC00FD8)
    PSX_BLOCK(ctx, 0xBFC00FD8, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, SPEC_DONE);
        PSX_CALL(ctx, TRANSFER_END, 0xBFC00FE8);
    }
    PSX_RESUME(0xBFC00FE8)
    PSX_BLOCK(ctx, 0xBFC00FE8, 2 + 1 + 10 + 1 + 1 + 3 + 1) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, S6) + reg(ctx, S1));
        CFS_MEM(lw(ctx, 0xBFC00FF0, T1, T0, 0));
        CFS_MEM(load_regs(ctx, 0xBFC00FF4, HF_S0, CFS_HANDLER_SAVED));
        CFS_MEM(lw(ctx, 0xBFC0101C, A0, T1, FCB_DESCRIPTOR));
        steps(ctx, 1);
        set(ctx, A1, SPEC_DONE);
        b0_setup(ctx, B0_DELIVER);
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + HANDLER_FRAME);
        PSX_JUMP(ctx, B0_VECTOR);
    }
    PSX_RESUME(0xBFC0102C)
    PSX_BLOCK(ctx, 0xBFC0102C, 15) {
        CFS_MEM(advance_frame(ctx, 0xBFC0102C));
        PSX_CALL(ctx, FRAME_MAP, 0xBFC01078);
    }
    PSX_RESUME(0xBFC01078)
    PSX_BLOCK(ctx, 0xBFC01078, 4) {
        steps(ctx, 4);
        set(ctx, S7, reg(ctx, V0));
        set(ctx, T0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0xBFC010BC, 0xBFC01088);
    }
    PSX_RESUME(0xBFC01088)
    PSX_BLOCK(ctx, 0xBFC01088, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S7));
        PSX_CALL(ctx, SPARE_LOOKUP, 0xBFC01094);
    }
    PSX_RESUME(0xBFC01094)
    PSX_BLOCK(ctx, 0xBFC01094, 3) {
        steps(ctx, 3);
        set(ctx, T0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0xBFC010A4, 0xBFC01098);
    }
    PSX_RESUME(0xBFC01098)
    PSX_BLOCK(ctx, 0xBFC01098, 1) {
        steps(ctx, 1);
        set(ctx, S7, reg(ctx, V0));
        PSX_GOTO(ctx, 0xBFC010A4);
    }
    PSX_RESUME(0xBFC010A4)
    PSX_BLOCK(ctx, 0xBFC010A4, 2 + 1 + 3) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, S7));
        CFS_MEM(lw(ctx, 0xBFC010AC, A2, S1, XFER_BUFFER));
        b0_setup(ctx, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC010A8);
    }
    PSX_RESUME(0xBFC010A8)
    PSX_BLOCK(ctx, 0xBFC010A8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC010BC, 0xBFC010B4);
    }
    PSX_RESUME(0xBFC010B4)
    PSX_BLOCK(ctx, 0xBFC010B4, 2) {
        steps(ctx, 2);
        PSX_JUMP(ctx, PLAIN_RETURN);
    }
    PSX_RESUME(0xBFC010BC)
    PSX_BLOCK(ctx, 0xBFC010BC, 2) {
        steps(ctx, 2);
        set(ctx, V1, 1);
        PSX_JUMP(ctx, REFUSAL_CORE);
    }
    PSX_ROUTINE_END(ctx)
}

// State 3 through the table: the busy word set to 3, then on into the write step.
//@psx routine cardfs::resume_write 0xBFC010C4:0xC
//@psx bios 0x1FC010C4 cardfs::resume_write
void resume_write(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC010C4)
    PSX_BLOCK(ctx, 0xBFC010C4, 3) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, S3) + reg(ctx, S1));
        set(ctx, T1, BUSY_WRITE);
        CFS_MEM(sw(ctx, 0xBFC010CC, T1, T0, 0));
        PSX_RUN_ON(ctx, 0xBFC010D0);
    }
    PSX_ROUTINE_END(ctx)
}

// A frame of an asynchronous write was written. Frames left: the next one; none: the closing
// card-information request (state 7), or, refused, the transfer's end with spec 0x8000.
//@psx routine cardfs::write_frame_done 0xBFC010D0:0x54
//@psx bios 0x1FC010D0 cardfs::write_frame_done
//@psx cont cardfs::write_frame_done 0x1FC010D0 0xBFC010F0
//@psx cont cardfs::write_frame_done 0x1FC010D0 0xBFC010FC
//@psx cont cardfs::write_frame_done 0x1FC010D0 0xBFC01104
//@psx cont cardfs::write_frame_done 0x1FC010D0 0xBFC01118
void write_frame_done(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC010D0)
    PSX_BLOCK(ctx, 0xBFC010D0, 4 + 2) {
        CFS_MEM(count_frame(ctx, 0xBFC010D0));
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, NEXT_WRITE_FRAME, 0xBFC010F0);
    }
    PSX_RESUME(0xBFC010F0)
    PSX_BLOCK(ctx, 0xBFC010F0, 3) {
        CFS_MEM(sw(ctx, 0xBFC010F0, ZERO, ZERO, FLAG_DONE));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, INFO_START, 0xBFC010FC);
    }
    PSX_RESUME(0xBFC010FC)
    PSX_BLOCK(ctx, 0xBFC010FC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01104, 0xBFC01118);
    }
    // Refused: error flag, the transfer's end, then straight into the plain return.
    PSX_RESUME(0xBFC01104)
    PSX_BLOCK(ctx, 0xBFC01104, 2 + 1 + 3) {
        steps(ctx, 2);
        set(ctx, T0, 1);
        set(ctx, AT, FLAG_BASE);
        CFS_MEM(sw(ctx, 0xBFC0110C, T0, AT, FLAG_ERROR));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, SPEC_ERROR);
        PSX_CALL(ctx, TRANSFER_END, PLAIN_RETURN);
    }
    PSX_RESUME(0xBFC01118)
    PSX_BLOCK(ctx, 0xBFC01118, 3) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, S3) + reg(ctx, S1));
        set(ctx, T1, BUSY_CLOSING);
        CFS_MEM(sw(ctx, 0xBFC01120, T1, T0, 0));
        PSX_RUN_ON(ctx, PLAIN_RETURN);
    }
    PSX_ROUTINE_END(ctx)
}

// The handler's plain return: its frame released, back to the driver.
//@psx routine cardfs::handler_return 0xBFC01124:0x30
//@psx bios 0x1FC01124 cardfs::handler_return
void handler_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01124)
    PSX_BLOCK(ctx, 0xBFC01124, 10 + 2) {
        CFS_MEM(load_regs(ctx, 0xBFC01124, HF_S0, CFS_HANDLER_SAVED));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + HANDLER_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The next frame of an asynchronous write: mapped (-1: refused), its replacement taken when the
// relocation table has one, kept in the card frame word and requested.
//@psx routine cardfs::write_next_frame 0xBFC01154:0x8C
//@psx bios 0x1FC01154 cardfs::write_next_frame
//@psx cont cardfs::write_next_frame 0x1FC01154 0xBFC011A0
//@psx cont cardfs::write_next_frame 0x1FC01154 0xBFC011B0
//@psx cont cardfs::write_next_frame 0x1FC01154 0xBFC011BC
//@psx cont cardfs::write_next_frame 0x1FC01154 0xBFC011C0
void write_next_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01154)
    PSX_BLOCK(ctx, 0xBFC01154, 15) {
        CFS_MEM(advance_frame(ctx, 0xBFC01154));
        PSX_CALL(ctx, FRAME_MAP, 0xBFC011A0);
    }
    PSX_RESUME(0xBFC011A0)
    PSX_BLOCK(ctx, 0xBFC011A0, 4) {
        steps(ctx, 4);
        set(ctx, S7, reg(ctx, V0));
        set(ctx, T0, 0xFFFFFFFF);
        set(ctx, V1, 1);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == reg(ctx, T0), REFUSAL_CORE, 0xBFC011B0);
    }
    PSX_RESUME(0xBFC011B0)
    PSX_BLOCK(ctx, 0xBFC011B0, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S7));
        PSX_CALL(ctx, SPARE_LOOKUP, 0xBFC011BC);
    }
    // The replacement when there is one; the card frame word, then the write request.
    PSX_RESUME(0xBFC011BC)
    PSX_BLOCK(ctx, 0xBFC011BC, 3 + 1 + 2 + 1 + 3) {
        steps(ctx, 3);
        if (reg(ctx, V0) != 0xFFFFFFFF)
            set(ctx, S7, reg(ctx, V0));
        CFS_MEM(sw(ctx, 0xBFC011C8, S7, S1, XFER_CARD_FRAME));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, S7));
        CFS_MEM(lw(ctx, 0xBFC011D4, A2, S1, XFER_BUFFER));
        b0_setup(ctx, B0_WRITE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC011C0);
    }
    PSX_RESUME(0xBFC011C0)
    PSX_BLOCK(ctx, 0xBFC011C0, 2) {
        steps(ctx, 2);
        set(ctx, V1, 1);
        if (reg(ctx, V0) != 0)
            PSX_JUMP(ctx, PLAIN_RETURN);
        PSX_JUMP(ctx, REFUSAL_CORE);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
