// Frame relocation: a frame whose write failed goes to the replacement frame of the first free
// relocation slot, and the slot's list frame records it.
#include "card_fs.h"

namespace cardfs {

namespace {

constexpr uint32_t RELOCATE_FRAME = 40;

} // namespace

// a0 = port number, a1 = the failed frame, a2 = its 128 bytes. Result 1 when the move is recorded
// on the card, else 0. A slot whose replacement write fails stays claimed (-2) and the scan moves
// on. s0 = port, s1 = failed frame, s2 = data, s3 = relocation table, s4 = slot, s5 = port frame
// buffer.
//@psx routine cardfs::relocate_frame 0xBFC0052C:0x19C
//@psx bios 0x1FC0052C cardfs::relocate_frame
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC0057C
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC00584
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC00594
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC005A8
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC005C8
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC005D0
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC005D8
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC005E0
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC005FC
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC00614
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC0061C
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC00638
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC00640
//@psx cont cardfs::relocate_frame 0x1FC0052C 0xBFC00648
void relocate_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0052C)
    PSX_BLOCK(ctx, 0xBFC0052C, 1 + 7 + 3 + 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - RELOCATE_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC0052C + 4, 16, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 12);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        const uint32_t p = port_index(reg(ctx, A0));
        set(ctx, S3, RELOC + (p << 6) + (p << 4));
        set(ctx, S5, PORT_BUFFER + (p << 7));
        PSX_GOTO(ctx, 0xBFC0057C);
    }
    PSX_RESUME(0xBFC0057C)
    PSX_BLOCK(ctx, 0xBFC0057C, 2) {
        steps(ctx, 2);
        set(ctx, S4, 0);
        set(ctx, T0, reg(ctx, S3));
        PSX_GOTO(ctx, 0xBFC00584);
    }
    PSX_RESUME(0xBFC00584)
    PSX_BLOCK(ctx, 0xBFC00584, 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC00584, T1, T0, 0));
        steps(ctx, 3);
        set(ctx, T2, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, T1) == reg(ctx, T2), 0xBFC005A8, 0xBFC00594);
    }
    PSX_RESUME(0xBFC00594)
    PSX_BLOCK(ctx, 0xBFC00594, 5) {
        steps(ctx, 5);
        set(ctx, S4, reg(ctx, S4) + 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        set(ctx, T1, reg(ctx, S4) < RELOC_SLOTS);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC00584, 0xBFC00648);
    }
    // Claim the slot, then the data to its replacement frame.
    PSX_RESUME(0xBFC005A8)
    PSX_BLOCK(ctx, 0xBFC005A8, 1 + 1 + 3 + 3) {
        steps(ctx, 1);
        set(ctx, T1, SLOT_CLAIMED);
        CFS_MEM(sw(ctx, 0xBFC005A8 + 4, T1, T0, 0));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S4) + FIRST_SPARE_FRAME);
        set(ctx, A2, reg(ctx, S2));
        b0_setup(ctx, B0_WRITE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC005C8);
    }
    PSX_RESUME(0xBFC005C8)
    PSX_BLOCK(ctx, 0xBFC005C8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0057C, 0xBFC005D0);
    }
    PSX_RESUME(0xBFC005D0)
    PSX_BLOCK(ctx, 0xBFC005D0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC005D8);
    }
    PSX_RESUME(0xBFC005D8)
    PSX_BLOCK(ctx, 0xBFC005D8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0057C, 0xBFC005E0);
    }
    // The slot holds the frame; its list frame: zeros, the frame number, the checksum.
    PSX_RESUME(0xBFC005E0)
    PSX_BLOCK(ctx, 0xBFC005E0, 2 + 1 + 4) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, S3) + (reg(ctx, S4) << 2));
        CFS_MEM(sw(ctx, 0xBFC005E0 + 8, S1, T0, 0));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S5));
        set(ctx, A1, FRAME_BYTES);
        PSX_CALL(ctx, ZERO_FILL, 0xBFC005FC);
    }
    PSX_RESUME(0xBFC005FC)
    PSX_BLOCK(ctx, 0xBFC005FC, 6) {
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S5));
        set(ctx, A1, reg(ctx, S3) + (reg(ctx, S4) << 2));
        set(ctx, A2, 4);
        PSX_CALL(ctx, BYTE_COPY, 0xBFC00614);
    }
    PSX_RESUME(0xBFC00614)
    PSX_BLOCK(ctx, 0xBFC00614, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, SET_CHECKSUM, 0xBFC0061C);
    }
    PSX_RESUME(0xBFC0061C)
    PSX_BLOCK(ctx, 0xBFC0061C, 4 + 3) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S4) + FIRST_RELOC_FRAME);
        set(ctx, A2, reg(ctx, S5));
        b0_setup(ctx, B0_WRITE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00638);
    }
    PSX_RESUME(0xBFC00638)
    PSX_BLOCK(ctx, 0xBFC00638, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00648, 0xBFC00640);
    }
    PSX_RESUME(0xBFC00640)
    PSX_BLOCK(ctx, 0xBFC00640, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC00648);
    }
    PSX_RESUME(0xBFC00648)
    PSX_BLOCK(ctx, 0xBFC00648, 7 + 2) {
        CFS_MEM(load_regs(ctx, 0xBFC00648, 16, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + RELOCATE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
