// The driver's work queue: submission of a call (run at once when nothing is pending, else
// queued with an optional copy of its data block), the runner (also the DMA channel 2
// completion callback) and the drawing sync. The indices and entries change only with the
// interrupt mask at 0; each routine keeps the previous mask in its own save word.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

namespace {

// The entry at the index in rt: sll v1, rt, 1; addu v1, rt; sll v1, 5 (3 instructions), then
// lui + addiu of the queue base into base and addu base, v1 (3 more).
void entry_of(CPUState* ctx, uint32_t index_reg, uint32_t base)
{
    steps(ctx, 6);
    set(ctx, V1, reg(ctx, index_reg) * ENTRY_BYTES);
    set(ctx, base, QUEUE + reg(ctx, V1));
}

} // namespace

// Submission without copying (a0 routine, a1 data, a2 argument): the submission with size 0.
//@psx routine sdk_gpu::submit_uncopied 0x8006AEF8:0x24
//@psx game 0x8006AEF8 sdk_gpu::submit_uncopied
//@psx game-resume 0x8006AF0C sdk_gpu::submit_uncopied
void submit_uncopied(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SUBMIT_UNCOPIED)
    PSX_BLOCK(ctx, 0x8006AEF8, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006AEFC, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, A3, reg(ctx, A2));
        set(ctx, A2, 0);
        PSX_CALL(ctx, SUBMIT, 0x8006AF0C);
    }
    PSX_RESUME(0x8006AF0C)
    PSX_BLOCK(ctx, 0x8006AF0C, 4) {
        GPU_TRY(lw(ctx, 0x8006AF0C, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Submission (a0 routine, a1 data, a2 size in bytes, a3 argument). Frame: s0-s3 (routine,
// data, size, argument) at sp+16..sp+28, ra at sp+32. t0 holds the entry being filled.
//@psx routine sdk_gpu::submit 0x8006AF1C:0x2B0
//@psx game 0x8006AF1C sdk_gpu::submit
//@psx game-resume 0x8006AF48 sdk_gpu::submit
//@psx game-resume 0x8006AF70 sdk_gpu::submit
//@psx game-resume 0x8006AF88 sdk_gpu::submit
//@psx game-resume 0x8006AF98 sdk_gpu::submit
//@psx game-resume 0x8006B028 sdk_gpu::submit
//@psx game-resume 0x8006B038 sdk_gpu::submit
//@psx game-resume 0x8006B050 sdk_gpu::submit
//@psx game-resume 0x8006B0EC sdk_gpu::submit
//@psx game-resume 0x8006B0F4 sdk_gpu::submit
void submit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SUBMIT)
    PSX_BLOCK(ctx, 0x8006AF1C, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        GPU_TRY(sw(ctx, 0x8006AF20, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006AF24, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x8006AF28, S2, SP, 24));
        GPU_TRY(sw(ctx, 0x8006AF2C, S3, SP, 28));
        GPU_TRY(sw(ctx, 0x8006AF30, RA, SP, 32));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        PSX_CALL(ctx, ARM_TIMEOUT, 0x8006AF48);
    }
    // While the queue is full: time-out check, then a runner pass.
    PSX_RESUME(0x8006AF48)
    PSX_BLOCK(ctx, 0x8006AF48, 8) {
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, V1, QUEUE_READ));
        steps(ctx, 4);
        set(ctx, V0, (reg(ctx, V0) + 1) & QUEUE_MASK);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006AF90, 0x8006AF68);
    }
    PSX_RESUME(0x8006AF68)
    PSX_BLOCK(ctx, 0x8006AF68, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CHECK_TIMEOUT, 0x8006AF70);
    }
    PSX_RESUME(0x8006AF70)
    PSX_BLOCK(ctx, 0x8006AF70, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006AF80, 0x8006AF78);
    }
    PSX_RESUME(0x8006AF78)
    PSX_BLOCK(ctx, 0x8006AF78, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006B10C);
    }
    PSX_RESUME(0x8006AF80)
    PSX_BLOCK(ctx, 0x8006AF80, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RUN_QUEUE, 0x8006AF88);
    }
    PSX_RESUME(0x8006AF88)
    PSX_BLOCK(ctx, 0x8006AF88, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006AF48);
    }
    PSX_RESUME(0x8006AF90)
    PSX_BLOCK(ctx, 0x8006AF90, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006AF98);
    }
    // Masked: the pending flag is set on both paths.
    PSX_RESUME(0x8006AF98)
    PSX_BLOCK(ctx, 0x8006AF98, 9) {
        GPU_TRY(store_word(ctx, V0, SUBMIT_MASK_SAVE));
        steps(ctx, 1);
        set(ctx, V0, 1);
        GPU_TRY(store_word(ctx, V0, DRAW_DONE_PENDING));
        load_byte(ctx, V0, QUEUEING_BYTE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B000, 0x8006AFBC);
    }
    PSX_RESUME(0x8006AFBC)
    PSX_BLOCK(ctx, 0x8006AFBC, 6) {
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, V1, QUEUE_READ));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006B040, 0x8006AFD4);
    }
    PSX_RESUME(0x8006AFD4)
    PSX_BLOCK(ctx, 0x8006AFD4, 7) {
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B040, 0x8006AFF0);
    }
    PSX_RESUME(0x8006AFF0)
    PSX_BLOCK(ctx, 0x8006AFF0, 4) {
        GPU_TRY(load_word(ctx, V0, DRAW_DONE_CALLBACK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B040, 0x8006B000);
    }
    // At once: wait for GPUSTAT bit 26 (no time-out), call routine(data, argument).
    PSX_RESUME(0x8006B000)
    PSX_BLOCK(ctx, 0x8006B000, 7) {
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_CMD));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B000, 0x8006B01C);
    }
    PSX_RESUME(0x8006B01C)
    PSX_BLOCK(ctx, 0x8006B01C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, reg(ctx, S0), 0x8006B028);
    }
    PSX_RESUME(0x8006B028)
    PSX_BLOCK(ctx, 0x8006B028, 4) {
        GPU_TRY(load_word(ctx, A0, SUBMIT_MASK_SAVE));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B038);
    }
    PSX_RESUME(0x8006B038)
    PSX_BLOCK(ctx, 0x8006B038, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006B10C);
    }
    // Queued: the runner becomes the channel 2 completion callback.
    PSX_RESUME(0x8006B040)
    PSX_BLOCK(ctx, 0x8006B040, 4) {
        steps(ctx, 4);
        set(ctx, A0, DMA_SLOT_GPU);
        set(ctx, A1, RUN_QUEUE);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x8006B050);
    }
    PSX_RESUME(0x8006B050)
    PSX_BLOCK(ctx, 0x8006B050, 10) {
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        entry_of(ctx, V0, T0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x8006B0B8, 0x8006B078);
    }
    // size / 4 words, rounding toward zero; a negative size copies nothing.
    PSX_RESUME(0x8006B078)
    PSX_BLOCK(ctx, 0x8006B078, 3) {
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, T0) + ENTRY_PAYLOAD);
        set(ctx, V0, reg(ctx, S2));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S2)) >= 0, 0x8006B088, 0x8006B084);
    }
    PSX_RESUME(0x8006B084)
    PSX_BLOCK(ctx, 0x8006B084, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2) + 3);
        PSX_GOTO(ctx, 0x8006B088);
    }
    PSX_RESUME(0x8006B088)
    PSX_BLOCK(ctx, 0x8006B088, 3) {
        steps(ctx, 3);
        set(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0)) >> 2));
        set(ctx, A0, reg(ctx, S1));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x8006B0AC, 0x8006B094);
    }
    PSX_RESUME(0x8006B094)
    PSX_BLOCK(ctx, 0x8006B094, 6) {
        GPU_TRY(lw(ctx, 0x8006B094, V1, A0, 0));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + 4);
        set(ctx, V0, reg(ctx, V0) - 1);
        GPU_TRY(sw(ctx, 0x8006B0A0, V1, A1, 0));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B094, 0x8006B0AC);
    }
    PSX_RESUME(0x8006B0AC)
    PSX_BLOCK(ctx, 0x8006B0AC, 3) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, T0) + ENTRY_PAYLOAD);
        GPU_TRY(sw(ctx, 0x8006B0B4, V1, T0, ENTRY_DATA));
        PSX_GOTO(ctx, 0x8006B0BC);
    }
    PSX_RESUME(0x8006B0B8)
    PSX_BLOCK(ctx, 0x8006B0B8, 1) {
        GPU_TRY(sw(ctx, 0x8006B0B8, S1, T0, ENTRY_DATA));
        PSX_GOTO(ctx, 0x8006B0BC);
    }
    // Argument and routine, then the write index passes the entry; mask restored.
    PSX_RESUME(0x8006B0BC)
    PSX_BLOCK(ctx, 0x8006B0BC, 12) {
        GPU_TRY(sw(ctx, 0x8006B0BC, S3, T0, ENTRY_ARGUMENT));
        GPU_TRY(sw(ctx, 0x8006B0C0, S0, T0, ENTRY_ROUTINE));
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        steps(ctx, 2);
        set(ctx, V0, (reg(ctx, V0) + 1) & QUEUE_MASK);
        GPU_TRY(store_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, A0, SUBMIT_MASK_SAVE));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B0EC);
    }
    PSX_RESUME(0x8006B0EC)
    PSX_BLOCK(ctx, 0x8006B0EC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RUN_QUEUE, 0x8006B0F4);
    }
    PSX_RESUME(0x8006B0F4)
    PSX_BLOCK(ctx, 0x8006B0F4, 6) {
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, V1, QUEUE_READ));
        steps(ctx, 2);
        set(ctx, V0, pending(reg(ctx, V0), reg(ctx, V1)));
        PSX_GOTO(ctx, 0x8006B10C);
    }
    PSX_RESUME(0x8006B10C)
    PSX_BLOCK(ctx, 0x8006B10C, 7) {
        GPU_TRY(lw(ctx, 0x8006B10C, RA, SP, 32));
        GPU_TRY(lw(ctx, 0x8006B110, S3, SP, 28));
        GPU_TRY(lw(ctx, 0x8006B114, S2, SP, 24));
        GPU_TRY(lw(ctx, 0x8006B118, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x8006B11C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Runner, also the DMA channel 2 completion callback: 1 at once while channel 2 is busy; else
// runs queued calls masked until the queue is empty or a call starts a transfer, then the
// draw-done callback (after the mask is restored); v0 = the pending count. Frame: s0 (the
// entry) at sp+16, ra at sp+20.
//@psx routine sdk_gpu::run_queue 0x8006B1CC:0x260
//@psx game 0x8006B1CC sdk_gpu::run_queue
//@psx game-resume 0x8006B204 sdk_gpu::run_queue
//@psx game-resume 0x8006B27C sdk_gpu::run_queue
//@psx game-resume 0x8006B2C8 sdk_gpu::run_queue
//@psx game-resume 0x8006B31C sdk_gpu::run_queue
//@psx game-resume 0x8006B388 sdk_gpu::run_queue
void run_queue(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RUN_QUEUE)
    PSX_BLOCK(ctx, 0x8006B1CC, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006B1D0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006B1D4, RA, SP, 20));
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B1FC, 0x8006B1F4);
    }
    PSX_RESUME(0x8006B1F4)
    PSX_BLOCK(ctx, 0x8006B1F4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006B3A0);
    }
    PSX_RESUME(0x8006B1FC)
    PSX_BLOCK(ctx, 0x8006B1FC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B204);
    }
    PSX_RESUME(0x8006B204)
    PSX_BLOCK(ctx, 0x8006B204, 8) {
        GPU_TRY(store_word(ctx, V0, RUNNER_MASK_SAVE));
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        GPU_TRY(load_word(ctx, V1, QUEUE_WRITE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8006B30C, 0x8006B224);
    }
    PSX_RESUME(0x8006B224)
    PSX_BLOCK(ctx, 0x8006B224, 7) {
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B30C, 0x8006B240);
    }
    // Loop: before the last pending call with no draw-done callback, slot 2 is cleared.
    PSX_RESUME(0x8006B240)
    PSX_BLOCK(ctx, 0x8006B240, 8) {
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        GPU_TRY(load_word(ctx, V1, QUEUE_WRITE));
        steps(ctx, 4);
        set(ctx, V0, (reg(ctx, V0) + 1) & QUEUE_MASK);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006B27C, 0x8006B260);
    }
    PSX_RESUME(0x8006B260)
    PSX_BLOCK(ctx, 0x8006B260, 4) {
        GPU_TRY(load_word(ctx, V0, DRAW_DONE_CALLBACK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B27C, 0x8006B270);
    }
    PSX_RESUME(0x8006B270)
    PSX_BLOCK(ctx, 0x8006B270, 3) {
        steps(ctx, 3);
        set(ctx, A0, DMA_SLOT_GPU);
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x8006B27C);
    }
    // Wait for GPUSTAT bit 26 (no time-out), then call the entry at the read index.
    PSX_RESUME(0x8006B27C)
    PSX_BLOCK(ctx, 0x8006B27C, 7) {
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_CMD));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B27C, 0x8006B298);
    }
    PSX_RESUME(0x8006B298)
    PSX_BLOCK(ctx, 0x8006B298, 12) {
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        entry_of(ctx, V0, S0);
        GPU_TRY(lw(ctx, 0x8006B2B8, V0, S0, ENTRY_ROUTINE));
        GPU_TRY(lw(ctx, 0x8006B2BC, A0, S0, ENTRY_DATA));
        steps(ctx, 1);
        GPU_TRY(lw(ctx, 0x8006B2C4, A1, S0, ENTRY_ARGUMENT));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006B2C8);
    }
    // Advance the read index; stop when the queue is empty or the call started a transfer.
    PSX_RESUME(0x8006B2C8)
    PSX_BLOCK(ctx, 0x8006B2C8, 10) {
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        steps(ctx, 2);
        set(ctx, V0, (reg(ctx, V0) + 1) & QUEUE_MASK);
        GPU_TRY(store_word(ctx, V0, QUEUE_READ));
        GPU_TRY(load_word(ctx, V1, QUEUE_WRITE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8006B30C, 0x8006B2F0);
    }
    PSX_RESUME(0x8006B2F0)
    PSX_BLOCK(ctx, 0x8006B2F0, 7) {
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B240, 0x8006B30C);
    }
    PSX_RESUME(0x8006B30C)
    PSX_BLOCK(ctx, 0x8006B30C, 4) {
        GPU_TRY(load_word(ctx, A0, RUNNER_MASK_SAVE));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_INTERRUPT_MASK, 0x8006B31C);
    }
    // Drained and idle with the flag and a callback set: clear the flag, call the callback.
    PSX_RESUME(0x8006B31C)
    PSX_BLOCK(ctx, 0x8006B31C, 6) {
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        GPU_TRY(load_word(ctx, V1, QUEUE_WRITE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006B388, 0x8006B334);
    }
    PSX_RESUME(0x8006B334)
    PSX_BLOCK(ctx, 0x8006B334, 7) {
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B388, 0x8006B350);
    }
    PSX_RESUME(0x8006B350)
    PSX_BLOCK(ctx, 0x8006B350, 4) {
        GPU_TRY(load_word(ctx, V0, DRAW_DONE_PENDING));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B388, 0x8006B360);
    }
    PSX_RESUME(0x8006B360)
    PSX_BLOCK(ctx, 0x8006B360, 4) {
        GPU_TRY(load_word(ctx, V0, DRAW_DONE_CALLBACK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B388, 0x8006B370);
    }
    PSX_RESUME(0x8006B370)
    PSX_BLOCK(ctx, 0x8006B370, 6) {
        GPU_TRY(store_word(ctx, ZERO, DRAW_DONE_PENDING));
        GPU_TRY(load_word(ctx, V0, DRAW_DONE_CALLBACK));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006B388);
    }
    PSX_RESUME(0x8006B388)
    PSX_BLOCK(ctx, 0x8006B388, 6) {
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, V1, QUEUE_READ));
        steps(ctx, 2);
        set(ctx, V0, pending(reg(ctx, V0), reg(ctx, V1)));
        PSX_GOTO(ctx, 0x8006B3A0);
    }
    PSX_RESUME(0x8006B3A0)
    PSX_BLOCK(ctx, 0x8006B3A0, 4) {
        GPU_TRY(lw(ctx, 0x8006B3A0, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x8006B3A4, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Drawing sync (a0 mode): 0 waits for the queue to drain and the GPU to be idle (0, or -1 on
// time-out); any other mode returns the pending count taken on entry after one runner pass,
// or 1 when nothing is pending but the GPU is busy. Frame: s0 (mode, then count) at sp+16,
// ra at sp+20.
//@psx routine sdk_gpu::draw_sync 0x8006B57C:0x13C
//@psx game 0x8006B57C sdk_gpu::draw_sync
//@psx game-resume 0x8006B598 sdk_gpu::draw_sync
//@psx game-resume 0x8006B5B8 sdk_gpu::draw_sync
//@psx game-resume 0x8006B5C0 sdk_gpu::draw_sync
//@psx game-resume 0x8006B610 sdk_gpu::draw_sync
//@psx game-resume 0x8006B650 sdk_gpu::draw_sync
void draw_sync(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_SYNC)
    PSX_BLOCK(ctx, 0x8006B57C, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006B580, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006B584, RA, SP, 20));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x8006B628, 0x8006B590);
    }
    PSX_RESUME(0x8006B590)
    PSX_BLOCK(ctx, 0x8006B590, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, ARM_TIMEOUT, 0x8006B598);
    }
    // While the queue is not empty: a runner pass, then the time-out check.
    PSX_RESUME(0x8006B598)
    PSX_BLOCK(ctx, 0x8006B598, 6) {
        GPU_TRY(load_word(ctx, V0, QUEUE_READ));
        GPU_TRY(load_word(ctx, V1, QUEUE_WRITE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8006B5D0, 0x8006B5B0);
    }
    PSX_RESUME(0x8006B5B0)
    PSX_BLOCK(ctx, 0x8006B5B0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RUN_QUEUE, 0x8006B5B8);
    }
    PSX_RESUME(0x8006B5B8)
    PSX_BLOCK(ctx, 0x8006B5B8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CHECK_TIMEOUT, 0x8006B5C0);
    }
    PSX_RESUME(0x8006B5C0)
    PSX_BLOCK(ctx, 0x8006B5C0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B598, 0x8006B5C8);
    }
    PSX_RESUME(0x8006B5C8)
    PSX_BLOCK(ctx, 0x8006B5C8, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006B69C);
    }
    // Until channel 2 is idle and GPUSTAT bit 26 is set, a check on each failed test.
    PSX_RESUME(0x8006B5D0)
    PSX_BLOCK(ctx, 0x8006B5D0, 7) {
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B608, 0x8006B5EC);
    }
    PSX_RESUME(0x8006B5EC)
    PSX_BLOCK(ctx, 0x8006B5EC, 7) {
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_CMD));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B620, 0x8006B608);
    }
    PSX_RESUME(0x8006B608)
    PSX_BLOCK(ctx, 0x8006B608, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CHECK_TIMEOUT, 0x8006B610);
    }
    PSX_RESUME(0x8006B610)
    PSX_BLOCK(ctx, 0x8006B610, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B5D0, 0x8006B618);
    }
    PSX_RESUME(0x8006B618)
    PSX_BLOCK(ctx, 0x8006B618, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006B69C);
    }
    PSX_RESUME(0x8006B620)
    PSX_BLOCK(ctx, 0x8006B620, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006B69C);
    }
    // Query.
    PSX_RESUME(0x8006B628)
    PSX_BLOCK(ctx, 0x8006B628, 8) {
        GPU_TRY(load_word(ctx, V0, QUEUE_WRITE));
        GPU_TRY(load_word(ctx, V1, QUEUE_READ));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        set(ctx, S0, reg(ctx, V0) & QUEUE_MASK);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x8006B650, 0x8006B648);
    }
    PSX_RESUME(0x8006B648)
    PSX_BLOCK(ctx, 0x8006B648, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RUN_QUEUE, 0x8006B650);
    }
    PSX_RESUME(0x8006B650)
    PSX_BLOCK(ctx, 0x8006B650, 7) {
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006B690, 0x8006B66C);
    }
    PSX_RESUME(0x8006B66C)
    PSX_BLOCK(ctx, 0x8006B66C, 7) {
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_CMD));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006B690, 0x8006B688);
    }
    PSX_RESUME(0x8006B688)
    PSX_BLOCK(ctx, 0x8006B688, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S0));
        PSX_GOTO(ctx, 0x8006B69C);
    }
    PSX_RESUME(0x8006B690)
    PSX_BLOCK(ctx, 0x8006B690, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x8006B69C, 0x8006B698);
    }
    PSX_RESUME(0x8006B698)
    PSX_BLOCK(ctx, 0x8006B698, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006B69C);
    }
    PSX_RESUME(0x8006B69C)
    PSX_BLOCK(ctx, 0x8006B69C, 4) {
        GPU_TRY(lw(ctx, 0x8006B69C, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x8006B6A0, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
