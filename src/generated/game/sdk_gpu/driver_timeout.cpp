// The driver time-out every driver wait uses: arm (deadline = vblank count + 240, poll counter
// 0) and check, which at expiry prints the driver state and resets the queue, DMA channel 2 and
// the GPU command buffer. The deadline stays in the past after an expiry, so a further check
// without a new arm expires again.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

// Arm: v0 = the new deadline. Frame: ra at sp+16.
//@psx routine sdk_gpu::arm_timeout 0x8006B6B8:0x34
//@psx game 0x8006B6B8 sdk_gpu::arm_timeout
//@psx game-resume 0x8006B6C8 sdk_gpu::arm_timeout
void arm_timeout(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ARM_TIMEOUT)
    PSX_BLOCK(ctx, 0x8006B6B8, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006B6BC, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x8006B6C8);
    }
    PSX_RESUME(0x8006B6C8)
    PSX_BLOCK(ctx, 0x8006B6C8, 8) {
        GPU_TRY(lw(ctx, 0x8006B6C8, RA, SP, 16));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + TIMEOUT_VBLANKS);
        GPU_TRY(store_word(ctx, V0, TIMEOUT_DEADLINE));
        GPU_TRY(store_word(ctx, ZERO, TIMEOUT_POLLS));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Check: v0 = 0 while the deadline (signed) is not below the vblank count and fewer than
// 0xF0001 checks were counted before this one; else the report and recovery, v0 = -1.
// Frame: ra at sp+24, the print's fifth argument at sp+16.
//@psx routine sdk_gpu::check_timeout 0x8006B6EC:0x144
//@psx game 0x8006B6EC sdk_gpu::check_timeout
//@psx game-resume 0x8006B6FC sdk_gpu::check_timeout
//@psx game-resume 0x8006B790 sdk_gpu::check_timeout
//@psx game-resume 0x8006B798 sdk_gpu::check_timeout
//@psx game-resume 0x8006B814 sdk_gpu::check_timeout
void check_timeout(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CHECK_TIMEOUT)
    PSX_BLOCK(ctx, 0x8006B6EC, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x8006B6F0, RA, SP, 24));
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x8006B6FC);
    }
    PSX_RESUME(0x8006B6FC)
    PSX_BLOCK(ctx, 0x8006B6FC, 5) {
        GPU_TRY(load_word(ctx, V1, TIMEOUT_DEADLINE));
        steps(ctx, 3);  // slt v0, v1, v0; bnez v0; nop
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B740, 0x8006B710);
    }
    PSX_RESUME(0x8006B710)
    PSX_BLOCK(ctx, 0x8006B710, 10) {
        GPU_TRY(load_word(ctx, V0, TIMEOUT_POLLS));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V0) + 1);
        GPU_TRY(store_word(ctx, V1, TIMEOUT_POLLS));
        steps(ctx, 5);  // lui at; ori at; slt v0, v0, at; beqz v0; nop
        set(ctx, AT, TIMEOUT_POLL_LIMIT + 1);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < TIMEOUT_POLL_LIMIT + 1 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B740, 0x8006B738);
    }
    PSX_RESUME(0x8006B738)
    PSX_BLOCK(ctx, 0x8006B738, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006B818);
    }
    // Expired: the four values of the report are read before anything is reset.
    PSX_RESUME(0x8006B740)
    PSX_BLOCK(ctx, 0x8006B740, 20) {
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, V1, QUEUE_READ));
        GPU_TRY(read_register(ctx, A2, GP1_WORD));
        GPU_TRY(read_register(ctx, A3, DMA2_CHCR_WORD));
        GPU_TRY(read_register(ctx, T0, DMA2_MADR_WORD));
        steps(ctx, 2);
        set(ctx, A1, pending(reg(ctx, V0), reg(ctx, V1)));
        GPU_TRY(sw(ctx, here(), T0, SP, 16));
        li(ctx, A0, TIMEOUT_FORMAT);
        steps(ctx, 2);
        PSX_CALL(ctx, BIOS_PRINTF, 0x8006B790);
    }
    PSX_RESUME(0x8006B790)
    PSX_BLOCK(ctx, 0x8006B790, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B798);
    }
    PSX_RESUME(0x8006B798)
    PSX_BLOCK(ctx, 0x8006B798, 31) {
        GPU_TRY(store_word(ctx, V0, RESET_MASK_SAVE));
        GPU_TRY(store_word(ctx, ZERO, QUEUE_READ));
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        GPU_TRY(store_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, V0, DMA2_CHCR_WORD));
        steps(ctx, 1);
        set(ctx, V1, CHCR_STOP_LIST);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(load_word(ctx, V0, DPCR_WORD));
        GPU_TRY(read_register(ctx, V1, DPCR_WORD));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) | DPCR_DMA2_ENABLE);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(load_word(ctx, V0, GP1_WORD));
        lui(ctx, V1, GP1_ACK_IRQ);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(load_word(ctx, V0, GP1_WORD));
        lui(ctx, V1, GP1_RESET_BUFFER);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(load_word(ctx, A0, RESET_MASK_SAVE));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B814);
    }
    PSX_RESUME(0x8006B814)
    PSX_BLOCK(ctx, 0x8006B814, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006B818);
    }
    PSX_RESUME(0x8006B818)
    PSX_BLOCK(ctx, 0x8006B818, 3) {
        GPU_TRY(lw(ctx, 0x8006B818, RA, SP, 24));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
