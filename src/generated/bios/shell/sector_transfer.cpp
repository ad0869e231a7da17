// Sector transfer (leaf, from INT1): bus delays, the want-data request, DMA channel 3 of one
// 2048-byte sector into the driver's buffer, then Pause. Read values are dropped.
#include "shell_kit.h"

using namespace shell;

namespace {

// Offsets from IO_PAGE, all below 0x8000, so a0 alone can serve as base for the whole routine.
constexpr int16_t DMA3_BASE = 0x10B0, DMA3_BLOCK = 0x10B4, DMA3_CONTROL = 0x10B8, DPCR = 0x10F0, DICR = 0x10F4;
constexpr int16_t CD_DELAY_SIZE = 0x1018, COMMON_DELAY = 0x1020;
constexpr uint32_t CD_DELAY_WORD = 0x00020943, COMMON_DELAY_WORD = 0x0000132C;
// DICR bits 23 and 19 are the master and channel 3 interrupt enables; DPCR bit 15 switches channel
// 3 on.
constexpr uint32_t DICR_ENABLE_CH3 = 0x00880000, DPCR_CH3 = 0x8000;
// One block of 0x200 words is 2048 bytes, so the buffer ends at 0x80044590, exactly where
// CD_ERROR_COUNT lies; a longer transfer would overwrite it.
constexpr uint32_t SECTOR_BUFFER = 0x80043D90, ONE_SECTOR_BLOCK = 0x00010200, DMA_TO_RAM_START = 0x11000000;
constexpr uint32_t WANT_DATA = 0x80, CMD_PAUSE = 0x09;

} // namespace

//@psx routine ZozoDIRA_func_1FC0B184
//@psx bios 0x1FC0B184 ZozoDIRA_func_1FC0B184
void ZozoDIRA_func_1FC0B184(CPUState* ctx)
{
    // The block's 36 is 19 plain steps plus 17 loads and stores; keep that sum when changing an
    // access.
    PSX_ROUTINE(ctx, 0x1FC0B184)
    PSX_BLOCK(ctx, 0x80030C84, 36) {
        steps(ctx, 3);                                  // lui a0; lui/ori v0
        set(ctx, A0, IO_PAGE);
        set(ctx, V0, CD_DELAY_WORD);
        if (!sw(ctx, 0x80030C90, V0, A0, CD_DELAY_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V0, COMMON_DELAY_WORD);
        if (!sw(ctx, 0x80030C98, V0, A0, COMMON_DELAY))
            PSX_LEAVE();
        // Index 0 makes CD_REG3 the request register, which is cleared before data is requested.
        sb(ctx, 0x80030C9C, ZERO, A0, CD_INDEX);
        lb(ctx, V0, A0, CD_INDEX, false);
        sb(ctx, 0x80030CA4, ZERO, A0, CD_REG3);
        lb(ctx, V0, A0, CD_REG3, false);
        sb(ctx, 0x80030CAC, ZERO, A0, CD_INDEX);
        steps(ctx, 1);
        set(ctx, V0, WANT_DATA);
        sb(ctx, 0x80030CB4, V0, A0, CD_REG3);
        if (!lw(ctx, 0x80030CB8, V0, A0, DICR))
            PSX_LEAVE();
        // Flag bits 24-30 clear when written as 1, so they are masked to leave other channels'
        // pending interrupts alone: 0x84840000 becomes 0x008C0000.
        steps(ctx, 5);                                  // lui/ori v1; and; lui v1; or
        set(ctx, V0, (reg(ctx, V0) & 0x00FFFFFF) | DICR_ENABLE_CH3);
        set(ctx, V1, DICR_ENABLE_CH3);
        if (!sw(ctx, 0x80030CD0, V0, A0, DICR) || !lw(ctx, 0x80030CD4, V0, A0, DPCR))
            PSX_LEAVE();
        steps(ctx, 2);                                  // nop; ori
        set(ctx, V0, reg(ctx, V0) | DPCR_CH3);
        if (!sw(ctx, 0x80030CE0, V0, A0, DPCR))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, V0, SECTOR_BUFFER);
        if (!sw(ctx, 0x80030CEC, V0, A0, DMA3_BASE))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, V0, ONE_SECTOR_BLOCK);
        if (!sw(ctx, 0x80030CF8, V0, A0, DMA3_BLOCK))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V0, DMA_TO_RAM_START);
        // This write starts the transfer, so address and size must already be set.
        if (!sw(ctx, 0x80030D00, V0, A0, DMA3_CONTROL))
            PSX_LEAVE();
        sb(ctx, 0x80030D04, ZERO, A0, CD_INDEX);
        steps(ctx, 2);                                  // li v0, 9; jr ra
        set(ctx, V0, CMD_PAUSE);
        // Sits in the delay slot of jr, hence stored before the return.
        sb(ctx, 0x80030D10, V0, A0, CD_REG1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
