// One sector of a counted read into the caller's buffer by DMA channel 3; Pause after the last.
// Called by the data-ready handler with ra = the handlers' epilogue; v1 holds the I/O base.
#include "cd_driver.h"

using namespace rk;
using cdd::rom;

// A transfer count of 0 is taken as -1.
//@psx routine ZozoDIRA_func_00000810 0x810:0x4
//@psx bios 0x00000810 ZozoDIRA_func_00000810
void ZozoDIRA_func_00000810(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x810)
    CD_BLOCK(ctx, 0x0810, 0x0814) {
        CD_CHECK(cdd::get(ctx, rom(0x0810), V0, cdd::TRANSFER_COUNT));
        PSX_RUN_ON(ctx, 0x0814);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000814 0x814:0x8
//@psx bios 0x00000814 ZozoDIRA_func_00000814
void ZozoDIRA_func_00000814(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x814)
    CD_BLOCK(ctx, 0x0814, 0x081C) {
        set(ctx, V1, static_cast<uint32_t>(-1));
        cdd::rest(ctx);
        if (reg(ctx, V0) != 0)
            PSX_JUMP(ctx, 0x0824);
        PSX_RUN_ON(ctx, 0x081C);
    }
    PSX_ROUTINE_END(ctx)
}

// b 0x0824 with the store of -1 in its delay slot.
//@psx routine ZozoDIRA_func_0000081C 0x81C:0x8
//@psx bios 0x0000081C ZozoDIRA_func_0000081C
void ZozoDIRA_func_0000081C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x81C)
    CD_BLOCK(ctx, 0x081C, 0x0824) {
        rk::steps(ctx, 1);
        CD_CHECK(sw(ctx, rom(0x0820), V1, ZERO, cdd::TRANSFER_COUNT));
        PSX_JUMP(ctx, 0x0824);
    }
    PSX_ROUTINE_END(ctx)
}

// From the delay slot at 0x0820: the controller asked for the sector's data.
//@psx routine ZozoDIRA_func_00000820 0x820:0x18
//@psx bios 0x00000820 ZozoDIRA_func_00000820
//@psx cont ZozoDIRA_func_00000820 0x820 0x824
//@psx cont ZozoDIRA_func_00000820 0x820 0x828
void ZozoDIRA_func_00000820(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x820)
    CD_BLOCK(ctx, 0x0820, 0x0824) {
        CD_CHECK(sw(ctx, rom(0x0820), V1, ZERO, TRANSFER_COUNT));
        CD_GOTO(ctx, 0x0824, 0xBFC1E7F8);
    }
    PSX_RESUME(0xBFC1E7F8)
    CD_BLOCK(ctx, 0x0824, 0x0828) {
        set(ctx, V1, IO);
        rest(ctx);
        CD_GOTO(ctx, 0x0828, 0xBFC1E7FC);
    }
    PSX_RESUME(0xBFC1E7FC) // bank 0, status and request read back and dropped
    CD_BLOCK(ctx, 0x0828, 0x0838) {
        sb(ctx, rom(0x0828), ZERO, V1, CD_INDEX);
        lb(ctx, V0, V1, CD_INDEX, false);
        sb(ctx, rom(0x0830), ZERO, V1, CD_REQUEST);
        lb(ctx, V0, V1, CD_REQUEST, false);
        PSX_RUN_ON(ctx, 0x0838);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000838 0x838:0x4
//@psx bios 0x00000838 ZozoDIRA_func_00000838
void ZozoDIRA_func_00000838(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x838)
    CD_BLOCK(ctx, 0x0838, 0x083C) {
        sb(ctx, rom(0x0838), ZERO, V1, cdd::CD_INDEX);
        PSX_RUN_ON(ctx, 0x083C);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_0000083C 0x83C:0x4
//@psx bios 0x0000083C ZozoDIRA_func_0000083C
void ZozoDIRA_func_0000083C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x83C)
    CD_BLOCK(ctx, 0x083C, 0x0840) {
        set(ctx, V0, 0x80);
        cdd::rest(ctx);
        PSX_RUN_ON(ctx, 0x0840);
    }
    PSX_ROUTINE_END(ctx)
}

// Want data; the memory-control delays; the count goes down.
//@psx routine ZozoDIRA_func_00000840 0x840:0x20
//@psx bios 0x00000840 ZozoDIRA_func_00000840
void ZozoDIRA_func_00000840(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x840)
    CD_BLOCK(ctx, 0x0840, 0x0860) {
        sb(ctx, rom(0x0840), V0, V1, CD_REQUEST);
        set(ctx, V0, MEM_DELAY_CD_VALUE);
        CD_CHECK(sw(ctx, rom(0x084C), V0, V1, MEM_DELAY_CD));
        set(ctx, V0, MEM_DELAY_COMMON_VALUE);
        CD_CHECK(sw(ctx, rom(0x0854), V0, V1, MEM_DELAY_COMMON));
        CD_CHECK(get(ctx, rom(0x0858), V0, TRANSFER_COUNT));
        rest(ctx);
        PSX_RUN_ON(ctx, 0x0860);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000860 0x860:0x14
//@psx bios 0x00000860 ZozoDIRA_func_00000860
void ZozoDIRA_func_00000860(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x860)
    CD_BLOCK(ctx, 0x0860, 0x0874) {
        set(ctx, V0, reg(ctx, V0) - 1);
        CD_CHECK(sw(ctx, rom(0x0864), V0, ZERO, TRANSFER_COUNT));
        CD_CHECK(lw(ctx, rom(0x0868), A0, V1, DICR));
        rest(ctx);
        PSX_RUN_ON(ctx, 0x0874);
    }
    PSX_ROUTINE_END(ctx)
}

// DICR and DPCR, then channel 3 programmed and started; the destination moves on by one
// sector. After the last sector, Pause.
//@psx routine ZozoDIRA_func_00000874 0x874:0x84
//@psx bios 0x00000874 ZozoDIRA_func_00000874
void ZozoDIRA_func_00000874(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x874)
    CD_BLOCK(ctx, 0x0874, 0x08D8) {
        set(ctx, A0, (reg(ctx, A0) & DICR_KEEP) | DICR_ENABLE_CH3);
        CD_CHECK(sw(ctx, rom(0x0880), A0, V1, DICR));
        CD_CHECK(lw(ctx, rom(0x0884), A0, V1, DPCR));
        set(ctx, A0, reg(ctx, A0) | DPCR_CH3);
        CD_CHECK(sw(ctx, rom(0x0890), A0, V1, DPCR));
        CD_CHECK(get(ctx, rom(0x0894), A0, DEST));
        CD_CHECK(get(ctx, rom(0x0898), A1, SECTOR_WORDS));
        CD_CHECK(sw(ctx, rom(0x089C), A0, V1, DMA3_MADR));
        set(ctx, A2, BCR_ONE_BLOCK | reg(ctx, A1));
        CD_CHECK(sw(ctx, rom(0x08A8), A2, V1, DMA3_BCR));
        set(ctx, A2, CHCR_TO_RAM_START);
        CD_CHECK(sw(ctx, rom(0x08B0), A2, V1, DMA3_CHCR));
        set(ctx, A0, reg(ctx, A0) + 4 * reg(ctx, A1));
        CD_CHECK(sw(ctx, rom(0x08BC), A0, ZERO, DEST));
        CD_CHECK(get(ctx, rom(0x08C0), V0, TRANSFER_COUNT));
        rest(ctx);
        CD_BRANCH_IF(ctx, 0x08F0, 0xBFC1E8C4, 0x08D8, 0xBFC1E8AC, reg(ctx, V0) != 0);
    }
    PSX_RESUME(0xBFC1E8AC) // the last sector: Pause
    CD_BLOCK(ctx, 0x08D8, 0x08F0) {
        sb(ctx, rom(0x08D8), ZERO, V1, CD_INDEX);
        cd_write(ctx, rom(0x08E0), V0, V1, CD_COMMAND, CMD_PAUSE);
        CD_CHECK(put(ctx, rom(0x08E8), V0, CURRENT, OP_FINAL_PAUSE));
        rest(ctx);
        CD_GOTO(ctx, 0x08F0, 0xBFC1E8C4);
    }
    PSX_RESUME(0xBFC1E8C4)
    CD_BLOCK(ctx, 0x08F0, 0x08F8) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000874_cont_BFC1E8AC 0x8D8:0x18
//@psx bios 0x000008D8 ZozoDIRA_func_00000874_cont_BFC1E8AC
void ZozoDIRA_func_00000874_cont_BFC1E8AC(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x874)
    CD_BLOCK(ctx, 0x08D8, 0x08F0) {
        sb(ctx, rom(0x08D8), ZERO, V1, CD_INDEX);
        cd_write(ctx, rom(0x08E0), V0, V1, CD_COMMAND, CMD_PAUSE);
        CD_CHECK(put(ctx, rom(0x08E8), V0, CURRENT, OP_FINAL_PAUSE));
        rest(ctx);
        PSX_JUMP(ctx, 0x08F0);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00000874_cont_BFC1E8C4 0x8F0:0x8
//@psx bios 0x000008F0 ZozoDIRA_func_00000874_cont_BFC1E8C4
void ZozoDIRA_func_00000874_cont_BFC1E8C4(CPUState* ctx)
{
    using namespace cdd;
    PSX_ROUTINE(ctx, 0x874)
    CD_BLOCK(ctx, 0x08F0, 0x08F8) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
