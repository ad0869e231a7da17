// Driver reset by mode (a0 & 7 selects; the queue is emptied for every mode) and the driver's
// byte fill.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t GP1_PARAMS_BYTES = 256;

} // namespace

// Reset (a0 mode): m = 1, 3 soft (channel 2 stopped and enabled, GPU interrupt acknowledged,
// command buffer reset); m = 0, 5 full (channel 2 stopped and enabled, GPU reset, parameter
// table and queue entries zeroed); m = 0 then probes the GPU type with the whole a0 and returns
// it, every other mode returns 0. Frame: s0 (the mode) at sp+16, ra at sp+20.
//@psx routine sdk_gpu::reset_driver 0x8006B42C:0x150
//@psx game 0x8006B42C sdk_gpu::reset_driver
//@psx game-resume 0x8006B444 sdk_gpu::reset_driver
//@psx game-resume 0x8006B4D8 sdk_gpu::reset_driver
//@psx game-resume 0x8006B4EC sdk_gpu::reset_driver
//@psx game-resume 0x8006B550 sdk_gpu::reset_driver
//@psx game-resume 0x8006B564 sdk_gpu::reset_driver
void reset_driver(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_DRIVER)
    PSX_BLOCK(ctx, 0x8006B42C, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006B430, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006B434, RA, SP, 20));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B444);
    }
    PSX_RESUME(0x8006B444)
    PSX_BLOCK(ctx, 0x8006B444, 12) {
        GPU_TRY(store_word(ctx, V0, RESET_MASK_SAVE));
        GPU_TRY(store_word(ctx, ZERO, QUEUE_READ));
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        GPU_TRY(store_word(ctx, V0, QUEUE_WRITE));
        steps(ctx, 4);  // andi v1, s0, 7; li v0, 1; beq v1, v0; li v0, 3
        set(ctx, V1, reg(ctx, S0) & 7);
        set(ctx, V0, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 1, 0x8006B4F4, 0x8006B474);
    }
    PSX_RESUME(0x8006B474)
    PSX_BLOCK(ctx, 0x8006B474, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 3, 0x8006B4F4, 0x8006B47C);
    }
    PSX_RESUME(0x8006B47C)
    PSX_BLOCK(ctx, 0x8006B47C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 5);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006B48C, 0x8006B484);
    }
    PSX_RESUME(0x8006B484)
    PSX_BLOCK(ctx, 0x8006B484, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 5, 0x8006B540, 0x8006B48C);
    }
    // Full reset.
    PSX_RESUME(0x8006B48C)
    PSX_BLOCK(ctx, 0x8006B48C, 19) {
        GPU_TRY(load_word(ctx, V0, DMA2_CHCR_WORD));
        steps(ctx, 1);
        set(ctx, V1, CHCR_STOP_LIST);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(load_word(ctx, V0, DPCR_WORD));
        GPU_TRY(read_register(ctx, V1, DPCR_WORD));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) | DPCR_DMA2_ENABLE);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(write_register(ctx, ZERO, GP1_WORD, V0));
        li(ctx, A0, GP1_PARAMS);
        steps(ctx, 3);  // move a1, zero; jal; li a2, 256
        set(ctx, A1, 0);
        set(ctx, A2, GP1_PARAMS_BYTES);
        PSX_CALL(ctx, FILL_BYTES, 0x8006B4D8);
    }
    PSX_RESUME(0x8006B4D8)
    PSX_BLOCK(ctx, 0x8006B4D8, 5) {
        li(ctx, A0, QUEUE);
        steps(ctx, 3);
        set(ctx, A1, 0);
        set(ctx, A2, QUEUE_BYTES);
        PSX_CALL(ctx, FILL_BYTES, 0x8006B4EC);
    }
    PSX_RESUME(0x8006B4EC)
    PSX_BLOCK(ctx, 0x8006B4EC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006B540);
    }
    // Soft reset.
    PSX_RESUME(0x8006B4F4)
    PSX_BLOCK(ctx, 0x8006B4F4, 19) {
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
        PSX_GOTO(ctx, 0x8006B540);
    }
    PSX_RESUME(0x8006B540)
    PSX_BLOCK(ctx, 0x8006B540, 4) {
        GPU_TRY(load_word(ctx, A0, RESET_MASK_SAVE));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B550);
    }
    PSX_RESUME(0x8006B550)
    PSX_BLOCK(ctx, 0x8006B550, 3) {
        steps(ctx, 3);
        const bool not_zero = (reg(ctx, S0) & 7) != 0;
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, not_zero, 0x8006B564, 0x8006B55C);
    }
    PSX_RESUME(0x8006B55C)
    PSX_BLOCK(ctx, 0x8006B55C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, PROBE_GPU_TYPE, 0x8006B564);
    }
    PSX_RESUME(0x8006B564)
    PSX_BLOCK(ctx, 0x8006B564, 4) {
        GPU_TRY(lw(ctx, 0x8006B564, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x8006B568, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Byte fill (a0 destination, a1 byte, a2 count compared by equality while counting down).
//@psx routine sdk_gpu::fill_bytes 0x8006BD10:0x2C
//@psx game 0x8006BD10 sdk_gpu::fill_bytes
void fill_bytes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILL_BYTES)
    PSX_BLOCK(ctx, 0x8006BD10, 2) {
        steps(ctx, 2);
        const bool none = reg(ctx, A2) == 0;
        set(ctx, A2, reg(ctx, A2) - 1);
        PSX_BRANCH(ctx, none, 0x8006BD28, 0x8006BD18);
    }
    PSX_RESUME(0x8006BD18)
    PSX_BLOCK(ctx, 0x8006BD18, 4) {
        sb(ctx, 0x8006BD18, A1, A0, 0);
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, A0) + 1);
        const bool more = reg(ctx, A2) != 0;
        set(ctx, A2, reg(ctx, A2) - 1);
        PSX_BRANCH(ctx, more, 0x8006BD18, 0x8006BD28);
    }
    PSX_RESUME(0x8006BD28)
    PSX_BLOCK(ctx, 0x8006BD28, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
