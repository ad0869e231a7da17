// File read and write on the card device in whole frames from the FCB position: synchronous
// chunks to each block end, or an asynchronous start that the completion handler carries on.
#include "card_device.h"

namespace cardfs {

namespace {

// Frame of read and write: chunk state at +16, saved registers from +32.
constexpr uint32_t XF_FRAME = 72;
constexpr int16_t XF_CARD_FRAME = 16, XF_K = 20, XF_PREVIOUS = 24, XF_SAVED = 32;

} // namespace

// a0 = FCB, a1 = buffer, a2 = length. Synchronous: whole frames from the position, result the
// length or minus the port's last error; asynchronous: the first frame started, result 0 or -1.
// s0 = FCB, s1 = buffer, s2 = length, s3 = port index, s4 = unit, s5 = position frame,
// s6 = frames left, s7 = frames done, fp = chunk frames; the chunk's first card frame and the
// frame within it on the stack.
//@psx routine cardfs::read_file 0xBFC02640:0x364
//@psx bios 0x1FC02640 cardfs::read_file
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02680
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02684
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02698
//@psx cont cardfs::read_file 0x1FC02640 0xBFC026A0
//@psx cont cardfs::read_file 0x1FC02640 0xBFC026B0
//@psx cont cardfs::read_file 0x1FC02640 0xBFC026C0
//@psx cont cardfs::read_file 0x1FC02640 0xBFC026CC
//@psx cont cardfs::read_file 0x1FC02640 0xBFC026F0
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02704
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02724
//@psx cont cardfs::read_file 0x1FC02640 0xBFC0272C
//@psx cont cardfs::read_file 0x1FC02640 0xBFC0274C
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02760
//@psx cont cardfs::read_file 0x1FC02640 0xBFC0277C
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02788
//@psx cont cardfs::read_file 0x1FC02640 0xBFC0278C
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027B8
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027C0
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027C4
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027C8
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027D4
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027D8
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027DC
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027E4
//@psx cont cardfs::read_file 0x1FC02640 0xBFC027FC
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02800
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02814
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02820
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02828
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02838
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02848
//@psx cont cardfs::read_file 0x1FC02640 0xBFC0285C
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02860
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02884
//@psx cont cardfs::read_file 0x1FC02640 0xBFC0288C
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02894
//@psx cont cardfs::read_file 0x1FC02640 0xBFC0289C
//@psx cont cardfs::read_file 0x1FC02640 0xBFC028A0
//@psx cont cardfs::read_file 0x1FC02640 0xBFC028AC
//@psx cont cardfs::read_file 0x1FC02640 0xBFC028B0
//@psx cont cardfs::read_file 0x1FC02640 0xBFC028BC
//@psx cont cardfs::read_file 0x1FC02640 0xBFC028D4
//@psx cont cardfs::read_file 0x1FC02640 0xBFC028F8
//@psx cont cardfs::read_file 0x1FC02640 0xBFC028FC
//@psx cont cardfs::read_file 0x1FC02640 0xBFC02908
void read_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02640)
    PSX_BLOCK(ctx, 0xBFC02640, 1+10+1+4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - XF_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC02640, XF_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        CFS_MEM(lw(ctx, 0xBFC02644, S4, A0, FCB_UNIT));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, V0, reg(ctx, S4));
        PSX_BRANCH(ctx, sreg(ctx, S4) >= 0, 0xBFC02684, 0xBFC02680);
    }
    PSX_RESUME(0xBFC02680)
    PSX_BLOCK(ctx, 0xBFC02680, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S4) + 15);
        PSX_GOTO(ctx, 0xBFC02684);
    }
    PSX_RESUME(0xBFC02684)
    PSX_BLOCK(ctx, 0xBFC02684, 2+1+2) {
        steps(ctx, 2);
        set(ctx, S3, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, T0, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC02684, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC027D4, 0xBFC02698);
    }
    PSX_RESUME(0xBFC02698)
    PSX_BLOCK(ctx, 0xBFC02698, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC026A0);
    }
    PSX_RESUME(0xBFC026A0)
    PSX_BLOCK(ctx, 0xBFC026A0, 1+3) {
        // The position: a whole frame, below the size.
        CFS_MEM(lw(ctx, 0xBFC026A0, T0, S0, FCB_POSITION));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T0) & (FRAME_BYTES - 1));
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC026C0, 0xBFC026B0);
    }
    PSX_RESUME(0xBFC026B0)
    PSX_BLOCK(ctx, 0xBFC026B0, 1+3) {
        CFS_MEM(lw(ctx, 0xBFC026B0, T1, S0, FCB_SIZE));
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T0) < reg(ctx, T1));
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC026C0, 0xBFC026CC);
    }
    PSX_RESUME(0xBFC026C0)
    PSX_BLOCK(ctx, 0xBFC026C0, 2+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BAD_POSITION);
        CFS_MEM(sw(ctx, 0xBFC026C0, T0, S0, FCB_ERROR));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC027D4);
    }
    PSX_RESUME(0xBFC026CC)
    PSX_BLOCK(ctx, 0xBFC026CC, 5+1+3) {
        steps(ctx, 5);
        set(ctx, S5, static_cast<uint32_t>(sreg(ctx, T0) >> 7));
        set(ctx, S6, static_cast<uint32_t>(sreg(ctx, S2) / static_cast<int32_t>(FRAME_BYTES)));
        CFS_MEM(lw(ctx, 0xBFC026CC, T0, S0, FCB_MODE));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) & MODE_ASYNC);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC026F0, 0xBFC027D8);
    }
    PSX_RESUME(0xBFC026F0)
    PSX_BLOCK(ctx, 0xBFC026F0, 2+1+2) {
        // Asynchronous: the port marked and the transfer recorded for the completion handler.
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC026F0, T0, T2, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC027D4, 0xBFC02704);
    }
    PSX_RESUME(0xBFC02704)
    PSX_BLOCK(ctx, 0xBFC02704, 1+5+2) {
        steps(ctx, 1);
        set(ctx, T0, BUSY_READ);
        CFS_MEM(sw(ctx, 0xBFC02704, T0, T2, BUSY) && sw(ctx, 0xBFC02708, S5, T2, XFER_FRAME) && sw(ctx, 0xBFC0270C, S6, T2, XFER_LEFT) &&
                sw(ctx, 0xBFC02710, S1, T2, XFER_BUFFER) && sw(ctx, 0xBFC02714, S0, T2, XFER_FCB));
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC02724);
    }
    PSX_RESUME(0xBFC02724)
    PSX_BLOCK(ctx, 0xBFC02724, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC0272C, 0xBFC0274C);
    }
    PSX_RESUME(0xBFC0272C)
    PSX_BLOCK(ctx, 0xBFC0272C, 1+2+1+4) {
        // No whole frame: done at once.
        CFS_MEM(sw(ctx, 0xBFC0272C, ZERO, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, T0, 1);
        CFS_MEM(sw(ctx, 0xBFC02730, T0, ZERO, FLAG_DONE));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, SPEC_DONE);
        PSX_CALL(ctx, TRANSFER_END, 0xBFC027C4);
    }
    PSX_RESUME(0xBFC0274C)
    PSX_BLOCK(ctx, 0xBFC0274C, 1+4) {
        CFS_MEM(lw(ctx, 0xBFC0274C, A1, S0, FCB_FIRST_BLOCK));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A2, reg(ctx, S5));
        PSX_CALL(ctx, FRAME_MAP, 0xBFC02760);
    }
    PSX_RESUME(0xBFC02760)
    PSX_BLOCK(ctx, 0xBFC02760, 3+1+3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        if (reg(ctx, V0) == reg(ctx, AT)) {
            steps(ctx, 4);
            PSX_GOTO(ctx, 0xBFC027C8);
        }
        CFS_MEM(sw(ctx, 0xBFC02760, V0, SP, XF_CARD_FRAME));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, reg(ctx, V0));
        PSX_CALL(ctx, SPARE_LOOKUP, 0xBFC0277C);
    }
    PSX_RESUME(0xBFC0277C)
    PSX_BLOCK(ctx, 0xBFC0277C, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC0278C, 0xBFC02788);
    }
    PSX_RESUME(0xBFC02788)
    PSX_BLOCK(ctx, 0xBFC02788, 1) {
        CFS_MEM(sw(ctx, 0xBFC02788, V0, SP, XF_CARD_FRAME));
        PSX_GOTO(ctx, 0xBFC0278C);
    }
    PSX_RESUME(0xBFC0278C)
    PSX_BLOCK(ctx, 0xBFC0278C, 1+1+1+1+1+3+3) {
        CFS_MEM(lw(ctx, 0xBFC0278C, A1, SP, XF_CARD_FRAME));
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC02790, A1, T2, XFER_CARD_FRAME));
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC02794, T0, S0, FCB_ERROR));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A2, reg(ctx, S1));
        b0_setup(ctx, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC027B8);
    }
    PSX_RESUME(0xBFC027B8)
    PSX_BLOCK(ctx, 0xBFC027B8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC027C8, 0xBFC027C0);
    }
    PSX_RESUME(0xBFC027C0)
    PSX_BLOCK(ctx, 0xBFC027C0, 1) {
        CFS_MEM(sw(ctx, 0xBFC027C0, ZERO, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC027C4);
    }
    PSX_RESUME(0xBFC027C4)
    PSX_BLOCK(ctx, 0xBFC027C4, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC02908);
    }
    PSX_RESUME(0xBFC027C8)
    PSX_BLOCK(ctx, 0xBFC027C8, 2+1) {
        // No completion will come: the port is freed here.
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC027C8, ZERO, T2, BUSY));
        PSX_GOTO(ctx, 0xBFC027D4);
    }
    PSX_RESUME(0xBFC027D4)
    PSX_BLOCK(ctx, 0xBFC027D4, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0xBFC02908);
    }
    PSX_RESUME(0xBFC027D8)
    PSX_BLOCK(ctx, 0xBFC027D8, 1) {
        // Synchronous: chunk by chunk to the block end; s7 = frames done.
        steps(ctx, 1);
        set(ctx, S7, 0);
        PSX_GOTO(ctx, 0xBFC027DC);
    }
    PSX_RESUME(0xBFC027DC)
    PSX_BLOCK(ctx, 0xBFC027DC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, S6) <= 0, 0xBFC028D4, 0xBFC027E4);
    }
    PSX_RESUME(0xBFC027E4)
    PSX_BLOCK(ctx, 0xBFC027E4, 6) {
        steps(ctx, 6);
        set(ctx, FP, FRAMES_PER_BLOCK - (reg(ctx, S5) & (FRAMES_PER_BLOCK - 1)));
        set(ctx, AT, sreg(ctx, S6) < sreg(ctx, FP));
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC02800, 0xBFC027FC);
    }
    PSX_RESUME(0xBFC027FC)
    PSX_BLOCK(ctx, 0xBFC027FC, 1) {
        steps(ctx, 1);
        set(ctx, FP, reg(ctx, S6));
        PSX_GOTO(ctx, 0xBFC02800);
    }
    PSX_RESUME(0xBFC02800)
    PSX_BLOCK(ctx, 0xBFC02800, 1+4) {
        CFS_MEM(lw(ctx, 0xBFC02800, A1, S0, FCB_FIRST_BLOCK));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A2, reg(ctx, S5));
        PSX_CALL(ctx, FRAME_MAP, 0xBFC02814);
    }
    PSX_RESUME(0xBFC02814)
    PSX_BLOCK(ctx, 0xBFC02814, 3) {
        // Past the file's chain: the end, without a request.
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC028D4, 0xBFC02820);
    }
    PSX_RESUME(0xBFC02820)
    PSX_BLOCK(ctx, 0xBFC02820, 2) {
        CFS_MEM(sw(ctx, 0xBFC02820, V0, SP, XF_CARD_FRAME) && sw(ctx, 0xBFC02824, ZERO, SP, XF_K));
        PSX_GOTO(ctx, 0xBFC02828);
    }
    PSX_RESUME(0xBFC02828)
    PSX_BLOCK(ctx, 0xBFC02828, 1+3) {
        CFS_MEM(lw(ctx, 0xBFC02828, T0, SP, XF_K));
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T0) < reg(ctx, FP));
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC028AC, 0xBFC02838);
    }
    PSX_RESUME(0xBFC02838)
    PSX_BLOCK(ctx, 0xBFC02838, 1+3) {
        CFS_MEM(lw(ctx, 0xBFC02838, T1, SP, XF_CARD_FRAME));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, reg(ctx, T1) + reg(ctx, T0));
        PSX_CALL(ctx, SPARE_LOOKUP, 0xBFC02848);
    }
    PSX_RESUME(0xBFC02848)
    PSX_BLOCK(ctx, 0xBFC02848, 2+3) {
        CFS_MEM(lw(ctx, 0xBFC02848, T0, SP, XF_K) && lw(ctx, 0xBFC0284C, T1, SP, XF_CARD_FRAME));
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0xBFC02860, 0xBFC0285C);
    }
    PSX_RESUME(0xBFC0285C)
    PSX_BLOCK(ctx, 0xBFC0285C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, T1) + reg(ctx, T0));
        PSX_GOTO(ctx, 0xBFC02860);
    }
    PSX_RESUME(0xBFC02860)
    PSX_BLOCK(ctx, 0xBFC02860, 6+3) {
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, V0));
        set(ctx, A2, reg(ctx, S1) + ((reg(ctx, S7) + reg(ctx, T0)) << 7));
        b0_setup(ctx, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC02884);
    }
    PSX_RESUME(0xBFC02884)
    PSX_BLOCK(ctx, 0xBFC02884, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC028D4, 0xBFC0288C);
    }
    PSX_RESUME(0xBFC0288C)
    PSX_BLOCK(ctx, 0xBFC0288C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_CODED, 0xBFC02894);
    }
    PSX_RESUME(0xBFC02894)
    PSX_BLOCK(ctx, 0xBFC02894, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC028A0, 0xBFC0289C);
    }
    PSX_RESUME(0xBFC0289C)
    PSX_BLOCK(ctx, 0xBFC0289C, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC028B0);
    }
    PSX_RESUME(0xBFC028A0)
    PSX_BLOCK(ctx, 0xBFC028A0, 1+1+1) {
        CFS_MEM(lw(ctx, 0xBFC028A0, T0, SP, XF_K));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 1);
        CFS_MEM(sw(ctx, 0xBFC028A4, T0, SP, XF_K));
        PSX_GOTO(ctx, 0xBFC02828);
    }
    PSX_RESUME(0xBFC028AC)
    PSX_BLOCK(ctx, 0xBFC028AC, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC028BC);
    }
    PSX_RESUME(0xBFC028B0)
    PSX_BLOCK(ctx, 0xBFC028B0, 2+1) {
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC028B0, V0, T2, LAST_ERROR));
        PSX_GOTO(ctx, 0xBFC028D4);
    }
    PSX_RESUME(0xBFC028BC)
    PSX_BLOCK(ctx, 0xBFC028BC, 6) {
        // Only whole chunks count.
        steps(ctx, 6);
        set(ctx, S7, reg(ctx, S7) + reg(ctx, FP));
        set(ctx, S6, reg(ctx, S6) - reg(ctx, FP));
        set(ctx, S5, reg(ctx, S5) + reg(ctx, FP));
        PSX_GOTO(ctx, 0xBFC027DC);
    }
    PSX_RESUME(0xBFC028D4)
    PSX_BLOCK(ctx, 0xBFC028D4, 1+1+3+1+2+1) {
        CFS_MEM(sw(ctx, 0xBFC028D4, ZERO, S0, FCB_ERROR) && lw(ctx, 0xBFC028D8, T0, S0, FCB_POSITION));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, S7) << 7);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        CFS_MEM(sw(ctx, 0xBFC028DC, T0, S0, FCB_POSITION));
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC028E0, ZERO, T2, BUSY));
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, S2), 0xBFC028FC, 0xBFC028F8);
    }
    PSX_RESUME(0xBFC028F8)
    PSX_BLOCK(ctx, 0xBFC028F8, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2));
        PSX_GOTO(ctx, 0xBFC02908);
    }
    PSX_RESUME(0xBFC028FC)
    PSX_BLOCK(ctx, 0xBFC028FC, 1+2) {
        CFS_MEM(lw(ctx, 0xBFC028FC, V0, T2, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0u - reg(ctx, V0));
        PSX_GOTO(ctx, 0xBFC02908);
    }
    PSX_RESUME(0xBFC02908)
    PSX_BLOCK(ctx, 0xBFC02908, 10+2) {
        CFS_MEM(load_regs(ctx, 0xBFC02908, XF_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + XF_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = FCB, a1 = buffer, a2 = length. As read; a chunk counts once its closing card-information
// request completes, and a defective frame reported by code 4 is relocated.
//@psx routine cardfs::write_file 0xBFC029A4:0x434
//@psx bios 0x1FC029A4 cardfs::write_file
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC029E4
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC029E8
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC029FC
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A04
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A14
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A24
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A30
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A54
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A68
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A88
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02A90
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02AB0
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02AC4
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02AE0
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02AEC
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02AF0
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B1C
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B24
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B28
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B2C
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B38
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B3C
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B40
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B48
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B60
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B64
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B78
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B84
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B8C
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02B9C
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02BAC
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02BC0
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02BC4
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02BE8
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02BF0
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02BF8
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C00
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C10
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C28
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C3C
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C40
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C58
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C60
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C70
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C74
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C80
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C88
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C90
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02C98
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02CA0
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02CB0
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02CBC
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02CD4
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02CF8
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02CFC
//@psx cont cardfs::write_file 0x1FC029A4 0xBFC02D08
void write_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC029A4)
    PSX_BLOCK(ctx, 0xBFC029A4, 1+10+1+4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - XF_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC029A4, XF_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        CFS_MEM(lw(ctx, 0xBFC029A8, S4, A0, FCB_UNIT));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, V0, reg(ctx, S4));
        PSX_BRANCH(ctx, sreg(ctx, S4) >= 0, 0xBFC029E8, 0xBFC029E4);
    }
    PSX_RESUME(0xBFC029E4)
    PSX_BLOCK(ctx, 0xBFC029E4, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S4) + 15);
        PSX_GOTO(ctx, 0xBFC029E8);
    }
    PSX_RESUME(0xBFC029E8)
    PSX_BLOCK(ctx, 0xBFC029E8, 2+1+2) {
        steps(ctx, 2);
        set(ctx, S3, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, T0, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC029E8, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC02B38, 0xBFC029FC);
    }
    PSX_RESUME(0xBFC029FC)
    PSX_BLOCK(ctx, 0xBFC029FC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC02A04);
    }
    PSX_RESUME(0xBFC02A04)
    PSX_BLOCK(ctx, 0xBFC02A04, 1+3) {
        // The position: a whole frame, below the size.
        CFS_MEM(lw(ctx, 0xBFC02A04, T0, S0, FCB_POSITION));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T0) & (FRAME_BYTES - 1));
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC02A24, 0xBFC02A14);
    }
    PSX_RESUME(0xBFC02A14)
    PSX_BLOCK(ctx, 0xBFC02A14, 1+3) {
        CFS_MEM(lw(ctx, 0xBFC02A14, T1, S0, FCB_SIZE));
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T0) < reg(ctx, T1));
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC02A24, 0xBFC02A30);
    }
    PSX_RESUME(0xBFC02A24)
    PSX_BLOCK(ctx, 0xBFC02A24, 2+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BAD_POSITION);
        CFS_MEM(sw(ctx, 0xBFC02A24, T0, S0, FCB_ERROR));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC02B38);
    }
    PSX_RESUME(0xBFC02A30)
    PSX_BLOCK(ctx, 0xBFC02A30, 5+1+3) {
        steps(ctx, 5);
        set(ctx, S5, static_cast<uint32_t>(sreg(ctx, T0) >> 7));
        set(ctx, S6, static_cast<uint32_t>(sreg(ctx, S2) / static_cast<int32_t>(FRAME_BYTES)));
        CFS_MEM(lw(ctx, 0xBFC02A30, T0, S0, FCB_MODE));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) & MODE_ASYNC);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC02A54, 0xBFC02B3C);
    }
    PSX_RESUME(0xBFC02A54)
    PSX_BLOCK(ctx, 0xBFC02A54, 2+1+2) {
        // Asynchronous: the port marked and the transfer recorded for the completion handler.
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC02A54, T0, T2, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC02B38, 0xBFC02A68);
    }
    PSX_RESUME(0xBFC02A68)
    PSX_BLOCK(ctx, 0xBFC02A68, 1+5+2) {
        steps(ctx, 1);
        set(ctx, T0, BUSY_WRITE);
        CFS_MEM(sw(ctx, 0xBFC02A68, T0, T2, BUSY) && sw(ctx, 0xBFC02A6C, S5, T2, XFER_FRAME) && sw(ctx, 0xBFC02A70, S6, T2, XFER_LEFT) &&
                sw(ctx, 0xBFC02A74, S1, T2, XFER_BUFFER) && sw(ctx, 0xBFC02A78, S0, T2, XFER_FCB));
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC02A88);
    }
    PSX_RESUME(0xBFC02A88)
    PSX_BLOCK(ctx, 0xBFC02A88, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC02A90, 0xBFC02AB0);
    }
    PSX_RESUME(0xBFC02A90)
    PSX_BLOCK(ctx, 0xBFC02A90, 1+2+1+4) {
        // No whole frame: done at once.
        CFS_MEM(sw(ctx, 0xBFC02A90, ZERO, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, T0, 1);
        CFS_MEM(sw(ctx, 0xBFC02A94, T0, ZERO, FLAG_DONE));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, SPEC_DONE);
        PSX_CALL(ctx, TRANSFER_END, 0xBFC02B28);
    }
    PSX_RESUME(0xBFC02AB0)
    PSX_BLOCK(ctx, 0xBFC02AB0, 1+4) {
        CFS_MEM(lw(ctx, 0xBFC02AB0, A1, S0, FCB_FIRST_BLOCK));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A2, reg(ctx, S5));
        PSX_CALL(ctx, FRAME_MAP, 0xBFC02AC4);
    }
    PSX_RESUME(0xBFC02AC4)
    PSX_BLOCK(ctx, 0xBFC02AC4, 3+1+3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        if (reg(ctx, V0) == reg(ctx, AT)) {
            steps(ctx, 4);
            PSX_GOTO(ctx, 0xBFC02B2C);
        }
        CFS_MEM(sw(ctx, 0xBFC02AC4, V0, SP, XF_CARD_FRAME));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, reg(ctx, V0));
        PSX_CALL(ctx, SPARE_LOOKUP, 0xBFC02AE0);
    }
    PSX_RESUME(0xBFC02AE0)
    PSX_BLOCK(ctx, 0xBFC02AE0, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC02AF0, 0xBFC02AEC);
    }
    PSX_RESUME(0xBFC02AEC)
    PSX_BLOCK(ctx, 0xBFC02AEC, 1) {
        CFS_MEM(sw(ctx, 0xBFC02AEC, V0, SP, XF_CARD_FRAME));
        PSX_GOTO(ctx, 0xBFC02AF0);
    }
    PSX_RESUME(0xBFC02AF0)
    PSX_BLOCK(ctx, 0xBFC02AF0, 1+1+1+1+1+3+3) {
        CFS_MEM(lw(ctx, 0xBFC02AF0, A1, SP, XF_CARD_FRAME));
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC02AF4, A1, T2, XFER_CARD_FRAME));
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC02AF8, T0, S0, FCB_ERROR));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A2, reg(ctx, S1));
        b0_setup(ctx, B0_WRITE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC02B1C);
    }
    PSX_RESUME(0xBFC02B1C)
    PSX_BLOCK(ctx, 0xBFC02B1C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC02B2C, 0xBFC02B24);
    }
    PSX_RESUME(0xBFC02B24)
    PSX_BLOCK(ctx, 0xBFC02B24, 1) {
        CFS_MEM(sw(ctx, 0xBFC02B24, ZERO, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC02B28);
    }
    PSX_RESUME(0xBFC02B28)
    PSX_BLOCK(ctx, 0xBFC02B28, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC02D08);
    }
    PSX_RESUME(0xBFC02B2C)
    PSX_BLOCK(ctx, 0xBFC02B2C, 2+1) {
        // No completion will come: the port is freed here.
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC02B2C, ZERO, T2, BUSY));
        PSX_GOTO(ctx, 0xBFC02B38);
    }
    PSX_RESUME(0xBFC02B38)
    PSX_BLOCK(ctx, 0xBFC02B38, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0xBFC02D08);
    }
    PSX_RESUME(0xBFC02B3C)
    PSX_BLOCK(ctx, 0xBFC02B3C, 1) {
        // Synchronous: chunk by chunk to the block end; s7 = frames done.
        steps(ctx, 1);
        set(ctx, S7, 0);
        PSX_GOTO(ctx, 0xBFC02B40);
    }
    PSX_RESUME(0xBFC02B40)
    PSX_BLOCK(ctx, 0xBFC02B40, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, S6) <= 0, 0xBFC02CD4, 0xBFC02B48);
    }
    PSX_RESUME(0xBFC02B48)
    PSX_BLOCK(ctx, 0xBFC02B48, 6) {
        steps(ctx, 6);
        set(ctx, FP, FRAMES_PER_BLOCK - (reg(ctx, S5) & (FRAMES_PER_BLOCK - 1)));
        set(ctx, AT, sreg(ctx, S6) < sreg(ctx, FP));
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC02B64, 0xBFC02B60);
    }
    PSX_RESUME(0xBFC02B60)
    PSX_BLOCK(ctx, 0xBFC02B60, 1) {
        steps(ctx, 1);
        set(ctx, FP, reg(ctx, S6));
        PSX_GOTO(ctx, 0xBFC02B64);
    }
    PSX_RESUME(0xBFC02B64)
    PSX_BLOCK(ctx, 0xBFC02B64, 1+4) {
        CFS_MEM(lw(ctx, 0xBFC02B64, A1, S0, FCB_FIRST_BLOCK));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A2, reg(ctx, S5));
        PSX_CALL(ctx, FRAME_MAP, 0xBFC02B78);
    }
    PSX_RESUME(0xBFC02B78)
    PSX_BLOCK(ctx, 0xBFC02B78, 3) {
        // Past the file's chain: the end, without a request.
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC02CD4, 0xBFC02B84);
    }
    PSX_RESUME(0xBFC02B84)
    PSX_BLOCK(ctx, 0xBFC02B84, 2) {
        CFS_MEM(sw(ctx, 0xBFC02B84, V0, SP, XF_CARD_FRAME) && sw(ctx, 0xBFC02B88, ZERO, SP, XF_K));
        PSX_GOTO(ctx, 0xBFC02B8C);
    }
    PSX_RESUME(0xBFC02B8C)
    PSX_BLOCK(ctx, 0xBFC02B8C, 1+3) {
        CFS_MEM(lw(ctx, 0xBFC02B8C, T0, SP, XF_K));
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T0) < reg(ctx, FP));
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC02C80, 0xBFC02B9C);
    }
    PSX_RESUME(0xBFC02B9C)
    PSX_BLOCK(ctx, 0xBFC02B9C, 1+3) {
        CFS_MEM(lw(ctx, 0xBFC02B9C, T1, SP, XF_CARD_FRAME));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, reg(ctx, T1) + reg(ctx, T0));
        PSX_CALL(ctx, SPARE_LOOKUP, 0xBFC02BAC);
    }
    PSX_RESUME(0xBFC02BAC)
    PSX_BLOCK(ctx, 0xBFC02BAC, 2+3) {
        CFS_MEM(lw(ctx, 0xBFC02BAC, T0, SP, XF_K) && lw(ctx, 0xBFC02BB0, T1, SP, XF_CARD_FRAME));
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0xBFC02BC4, 0xBFC02BC0);
    }
    PSX_RESUME(0xBFC02BC0)
    PSX_BLOCK(ctx, 0xBFC02BC0, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, T1) + reg(ctx, T0));
        PSX_GOTO(ctx, 0xBFC02BC4);
    }
    PSX_RESUME(0xBFC02BC4)
    PSX_BLOCK(ctx, 0xBFC02BC4, 6+3) {
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, V0));
        set(ctx, A2, reg(ctx, S1) + ((reg(ctx, S7) + reg(ctx, T0)) << 7));
        b0_setup(ctx, B0_WRITE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC02BE8);
    }
    PSX_RESUME(0xBFC02BE8)
    PSX_BLOCK(ctx, 0xBFC02BE8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC02CD4, 0xBFC02BF0);
    }
    PSX_RESUME(0xBFC02BF0)
    PSX_BLOCK(ctx, 0xBFC02BF0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_CODED, 0xBFC02BF8);
    }
    PSX_RESUME(0xBFC02BF8)
    PSX_BLOCK(ctx, 0xBFC02BF8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC02C74, 0xBFC02C00);
    }
    PSX_RESUME(0xBFC02C00)
    PSX_BLOCK(ctx, 0xBFC02C00, 1+3) {
        // Code 4 reports the previous frame of the chunk defective; on the chunk's first frame
        // it is kept as the last error.
        CFS_MEM(lw(ctx, 0xBFC02C00, T0, SP, XF_K));
        steps(ctx, 3);
        set(ctx, AT, 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT) || reg(ctx, T0) == 0, 0xBFC02CB0, 0xBFC02C10);
    }
    PSX_RESUME(0xBFC02C10)
    PSX_BLOCK(ctx, 0xBFC02C10, 1+1+1+3) {
        CFS_MEM(lw(ctx, 0xBFC02C10, T1, SP, XF_CARD_FRAME));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) - 1);
        CFS_MEM(sw(ctx, 0xBFC02C14, T0, SP, XF_PREVIOUS));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, reg(ctx, T1) + reg(ctx, T0));
        PSX_CALL(ctx, SPARE_LOOKUP, 0xBFC02C28);
    }
    PSX_RESUME(0xBFC02C28)
    PSX_BLOCK(ctx, 0xBFC02C28, 2+3) {
        CFS_MEM(lw(ctx, 0xBFC02C28, T0, SP, XF_PREVIOUS) && lw(ctx, 0xBFC02C2C, T1, SP, XF_CARD_FRAME));
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0xBFC02C40, 0xBFC02C3C);
    }
    PSX_RESUME(0xBFC02C3C)
    PSX_BLOCK(ctx, 0xBFC02C3C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, T1) + reg(ctx, T0));
        PSX_GOTO(ctx, 0xBFC02C40);
    }
    PSX_RESUME(0xBFC02C40)
    PSX_BLOCK(ctx, 0xBFC02C40, 6) {
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, V0));
        set(ctx, A2, reg(ctx, S1) + ((reg(ctx, S7) + reg(ctx, T0)) << 7));
        PSX_CALL(ctx, RELOCATE, 0xBFC02C58);
    }
    PSX_RESUME(0xBFC02C58)
    PSX_BLOCK(ctx, 0xBFC02C58, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC02C70, 0xBFC02C60);
    }
    PSX_RESUME(0xBFC02C60)
    PSX_BLOCK(ctx, 0xBFC02C60, 1+1+2) {
        // The chunk's closing report counts the chunk; a frame's goes on with the next frame.
        CFS_MEM(lw(ctx, 0xBFC02C60, T0, SP, XF_PREVIOUS) && lw(ctx, 0xBFC02C64, T1, SP, XF_K));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) == reg(ctx, FP), 0xBFC02CBC, 0xBFC02C74);
    }
    PSX_RESUME(0xBFC02C70)
    PSX_BLOCK(ctx, 0xBFC02C70, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC02CB0);
    }
    PSX_RESUME(0xBFC02C74)
    PSX_BLOCK(ctx, 0xBFC02C74, 1+1+1) {
        CFS_MEM(lw(ctx, 0xBFC02C74, T0, SP, XF_K));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + 1);
        CFS_MEM(sw(ctx, 0xBFC02C78, T0, SP, XF_K));
        PSX_GOTO(ctx, 0xBFC02B8C);
    }
    PSX_RESUME(0xBFC02C80)
    PSX_BLOCK(ctx, 0xBFC02C80, 2) {
        // Each chunk closed by a card-information request.
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, INFO_START, 0xBFC02C88);
    }
    PSX_RESUME(0xBFC02C88)
    PSX_BLOCK(ctx, 0xBFC02C88, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC02CD4, 0xBFC02C90);
    }
    PSX_RESUME(0xBFC02C90)
    PSX_BLOCK(ctx, 0xBFC02C90, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_CODED, 0xBFC02C98);
    }
    PSX_RESUME(0xBFC02C98)
    PSX_BLOCK(ctx, 0xBFC02C98, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC02CBC, 0xBFC02CA0);
    }
    PSX_RESUME(0xBFC02CA0)
    PSX_BLOCK(ctx, 0xBFC02CA0, 3+1) {
        // Code 4: the chunk's last frame relocated (k = c names it as the previous frame).
        steps(ctx, 3);
        set(ctx, AT, 4);
        if (reg(ctx, V0) != reg(ctx, AT)) {
            steps(ctx, 1);
            PSX_GOTO(ctx, 0xBFC02CB0);
        }
        CFS_MEM(sw(ctx, 0xBFC02CA0, FP, SP, XF_K));
        set(ctx, T0, reg(ctx, FP));
        PSX_GOTO(ctx, 0xBFC02C10);
    }
    PSX_RESUME(0xBFC02CB0)
    PSX_BLOCK(ctx, 0xBFC02CB0, 2+1) {
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC02CB0, V0, T2, LAST_ERROR));
        PSX_GOTO(ctx, 0xBFC02CD4);
    }
    PSX_RESUME(0xBFC02CBC)
    PSX_BLOCK(ctx, 0xBFC02CBC, 6) {
        // Only whole chunks count.
        steps(ctx, 6);
        set(ctx, S7, reg(ctx, S7) + reg(ctx, FP));
        set(ctx, S6, reg(ctx, S6) - reg(ctx, FP));
        set(ctx, S5, reg(ctx, S5) + reg(ctx, FP));
        PSX_GOTO(ctx, 0xBFC02B40);
    }
    PSX_RESUME(0xBFC02CD4)
    PSX_BLOCK(ctx, 0xBFC02CD4, 1+1+3+1+2+1) {
        CFS_MEM(sw(ctx, 0xBFC02CD4, ZERO, S0, FCB_ERROR) && lw(ctx, 0xBFC02CD8, T0, S0, FCB_POSITION));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, S7) << 7);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        CFS_MEM(sw(ctx, 0xBFC02CDC, T0, S0, FCB_POSITION));
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) << 2);
        CFS_MEM(sw(ctx, 0xBFC02CE0, ZERO, T2, BUSY));
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, S2), 0xBFC02CFC, 0xBFC02CF8);
    }
    PSX_RESUME(0xBFC02CF8)
    PSX_BLOCK(ctx, 0xBFC02CF8, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2));
        PSX_GOTO(ctx, 0xBFC02D08);
    }
    PSX_RESUME(0xBFC02CFC)
    PSX_BLOCK(ctx, 0xBFC02CFC, 1+2) {
        CFS_MEM(lw(ctx, 0xBFC02CFC, V0, T2, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0u - reg(ctx, V0));
        PSX_GOTO(ctx, 0xBFC02D08);
    }
    PSX_RESUME(0xBFC02D08)
    PSX_BLOCK(ctx, 0xBFC02D08, 10+2) {
        CFS_MEM(load_regs(ctx, 0xBFC02D08, XF_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + XF_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
