// Direct transfers outside the work queue: trace, an inline arm of the driver time-out, a wait
// until DMA channel 2 is idle and the GPU takes commands, then the DMA channel 2 completion
// callback switched to the direct-done routine and the driver routine called at once. The
// direct-done routine hands the callback back to the queue runner. None touches the
// interrupt mask.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr int16_t RECT_W = 4, RECT_H = 6;

// deadline = v0 + 240; poll counter = 0: addiu; lui at; sw; lui at; sw (5 instructions).
bool arm_inline(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) + TIMEOUT_VBLANKS);
    return store_word(ctx, V0, TIMEOUT_DEADLINE) && store_word(ctx, ZERO, TIMEOUT_POLLS);
}

// a0 = 2, a1 = the direct-done routine, for the callback installer: li a0; lui a1; jal;
// addiu a1 (4 instructions).
void direct_done_args(CPUState* ctx)
{
    steps(ctx, 4);
    set(ctx, A0, DMA_SLOT_GPU);
    set(ctx, A1, DIRECT_DONE);
}

// v0 = the driver record's slot: lui v0; lw v0, record; lw v0, slot(v0) (3 instructions).
bool driver_slot(CPUState* ctx, int16_t slot)
{
    return load_word(ctx, V0, DRIVER_RECORD_WORD) && lw(ctx, here(), V0, V0, slot);
}

} // namespace

// The wait of every direct transfer, in two halves around the check's return label (which the
// routine writes itself, for the dispatch generator): WAIT tests channel 2 busy, READY the
// GPU; either failing calls the check (CHECK); expiry gives -1 (FAIL, on to EXIT); else GO.
#define GPU_DIRECT_WAIT_HEAD(ctx, WAIT, READY, CHECK, RETURN, GO)                                  \
    PSX_RESUME(WAIT)                                                                               \
    PSX_BLOCK(ctx, PSX_AT(WAIT), 7) {                                                              \
        GPU_TRY(register_bit(ctx, V0, DMA2_CHCR_WORD, CHCR_BUSY));                                 \
        steps(ctx, 2);                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, CHECK, READY);                                          \
    }                                                                                              \
    PSX_RESUME(READY)                                                                              \
    PSX_BLOCK(ctx, PSX_AT(READY), 7) {                                                             \
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_CMD));                               \
        steps(ctx, 2);                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, GO, CHECK);                                             \
    }                                                                                              \
    PSX_RESUME(CHECK)                                                                              \
    PSX_BLOCK(ctx, PSX_AT(CHECK), 2) {                                                             \
        steps(ctx, 2);                                                                             \
        PSX_CALL(ctx, CHECK_TIMEOUT, PSX_AT(RETURN));                                              \
    }

#define GPU_DIRECT_WAIT_TAIL(ctx, RETURN, WAIT, FAIL, EXIT)                                        \
    PSX_BLOCK(ctx, PSX_AT(RETURN), 2) {                                                            \
        steps(ctx, 2);                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, WAIT, FAIL);                                            \
    }                                                                                              \
    PSX_RESUME(FAIL)                                                                               \
    PSX_BLOCK(ctx, PSX_AT(FAIL), 2) {                                                              \
        steps(ctx, 2);                                                                             \
        set(ctx, V0, 0xFFFFFFFF);                                                                  \
        PSX_GOTO(ctx, EXIT);                                                                       \
    }

// Direct upload (0x8006B8D0: slot +0x20) and read-back (0x8006B9BC: slot +0x1C), one body
// apart from the name text and the slot (a0 rectangle, a1 RAM address): v0 = 0, or -1 on
// time-out. Frame: s0 rectangle, s1 RAM address at sp+16, sp+20; ra at sp+24.
//@psx shared sdk_gpu::direct_image 0x8006B8D0 0x8006B9BC 0x8006B8D0:0xEC 0x8006B9BC:0xEC
//@psx game 0x8006B8D0 sdk_gpu::direct_image
//@psx game-resume 0x8006B8F8 sdk_gpu::direct_image
//@psx game-resume 0x8006B900 sdk_gpu::direct_image
//@psx game-resume 0x8006B954 sdk_gpu::direct_image
//@psx game-resume 0x8006B974 sdk_gpu::direct_image
//@psx game-resume 0x8006B98C sdk_gpu::direct_image
//@psx game 0x8006B9BC sdk_gpu::direct_image
//@psx game-resume 0x8006B9E4 sdk_gpu::direct_image
//@psx game-resume 0x8006B9EC sdk_gpu::direct_image
//@psx game-resume 0x8006BA40 sdk_gpu::direct_image
//@psx game-resume 0x8006BA60 sdk_gpu::direct_image
//@psx game-resume 0x8006BA78 sdk_gpu::direct_image
void direct_image(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8006B8D0, 0x8006B9BC)
    PSX_BLOCK(ctx, PSX_AT(0x8006B8D0), 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, PSX_AT(0x8006B8D4), S0, SP, 16));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        GPU_TRY(sw(ctx, PSX_AT(0x8006B8DC), S1, SP, 20));
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, A1));
        GPU_TRY(sw(ctx, PSX_AT(0x8006B8E4), RA, SP, 24));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, psx_offset_ ? READBACK_NAME : UPLOAD_NAME);
        PSX_CALL(ctx, RECT_CHECK, PSX_AT(0x8006B8F8));
    }
    PSX_RESUME(0x8006B8F8)
    PSX_BLOCK(ctx, PSX_AT(0x8006B8F8), 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, PSX_AT(0x8006B900));
    }
    PSX_RESUME(0x8006B900)
    PSX_BLOCK(ctx, PSX_AT(0x8006B900), 5) {
        GPU_TRY(arm_inline(ctx));
        PSX_GOTO(ctx, 0x8006B914);
    }
    GPU_DIRECT_WAIT_HEAD(ctx, 0x8006B914, 0x8006B930, 0x8006B94C, 0x8006B954, 0x8006B964)
    PSX_RESUME(0x8006B954)
    GPU_DIRECT_WAIT_TAIL(ctx, 0x8006B954, 0x8006B914, 0x8006B95C, 0x8006B990)
    PSX_RESUME(0x8006B964)
    PSX_BLOCK(ctx, PSX_AT(0x8006B964), 4) {
        direct_done_args(ctx);
        PSX_CALL(ctx, SET_DMA_CALLBACK, PSX_AT(0x8006B974));
    }
    PSX_RESUME(0x8006B974)
    PSX_BLOCK(ctx, PSX_AT(0x8006B974), 6) {
        GPU_TRY(driver_slot(ctx, psx_offset_ ? SLOT_VRAM_TO_RAM : SLOT_RAM_TO_VRAM));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), PSX_AT(0x8006B98C));
    }
    PSX_RESUME(0x8006B98C)
    PSX_BLOCK(ctx, PSX_AT(0x8006B98C), 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006B990);
    }
    PSX_RESUME(0x8006B990)
    PSX_BLOCK(ctx, PSX_AT(0x8006B990), 5) {
        GPU_TRY(lw(ctx, PSX_AT(0x8006B990), RA, SP, 24));
        GPU_TRY(lw(ctx, PSX_AT(0x8006B994), S1, SP, 20));
        GPU_TRY(lw(ctx, PSX_AT(0x8006B998), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Direct VRAM copy (a0 source rectangle, a1 destination x, a2 destination y): the callback is
// switched before w and h are tested, so an empty rectangle (-1) leaves it switched. The copy
// packet gets its destination, source and size words in that order. Frame: s0-s2 at
// sp+16..sp+24, ra at sp+28.
//@psx routine sdk_gpu::direct_copy 0x8006BAA8:0x144
//@psx game 0x8006BAA8 sdk_gpu::direct_copy
//@psx game-resume 0x8006BAD8 sdk_gpu::direct_copy
//@psx game-resume 0x8006BAE0 sdk_gpu::direct_copy
//@psx game-resume 0x8006BB34 sdk_gpu::direct_copy
//@psx game-resume 0x8006BB54 sdk_gpu::direct_copy
//@psx game-resume 0x8006BBB0 sdk_gpu::direct_copy
void direct_copy(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIRECT_COPY)
    PSX_BLOCK(ctx, 0x8006BAA8, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x8006BAAC, S0, SP, 16));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        GPU_TRY(sw(ctx, 0x8006BAB4, S1, SP, 20));
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, A1));
        GPU_TRY(sw(ctx, 0x8006BABC, S2, SP, 24));
        steps(ctx, 1);
        set(ctx, S2, reg(ctx, A2));
        GPU_TRY(sw(ctx, 0x8006BAC4, RA, SP, 28));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, COPY_NAME);
        PSX_CALL(ctx, RECT_CHECK, 0x8006BAD8);
    }
    PSX_RESUME(0x8006BAD8)
    PSX_BLOCK(ctx, 0x8006BAD8, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x8006BAE0);
    }
    PSX_RESUME(0x8006BAE0)
    PSX_BLOCK(ctx, 0x8006BAE0, 5) {
        GPU_TRY(arm_inline(ctx));
        PSX_GOTO(ctx, 0x8006BAF4);
    }
    GPU_DIRECT_WAIT_HEAD(ctx, 0x8006BAF4, 0x8006BB10, 0x8006BB2C, 0x8006BB34, 0x8006BB44)
    PSX_RESUME(0x8006BB34)
    GPU_DIRECT_WAIT_TAIL(ctx, 0x8006BB34, 0x8006BAF4, 0x8006BB3C, 0x8006BBBC)
    PSX_RESUME(0x8006BB44)
    PSX_BLOCK(ctx, 0x8006BB44, 4) {
        direct_done_args(ctx);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x8006BB54);
    }
    PSX_RESUME(0x8006BB54)
    PSX_BLOCK(ctx, 0x8006BB54, 3) {
        GPU_TRY(lh(ctx, 0x8006BB54, V0, S0, RECT_W, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006BBB8, 0x8006BB60);
    }
    PSX_RESUME(0x8006BB60)
    PSX_BLOCK(ctx, 0x8006BB60, 3) {
        GPU_TRY(lh(ctx, 0x8006BB60, V0, S0, RECT_H, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006BBB8, 0x8006BB6C);
    }
    PSX_RESUME(0x8006BB6C)
    PSX_BLOCK(ctx, 0x8006BB6C, 17) {
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, S1) & 0xFFFF);
        set(ctx, V0, reg(ctx, S2) << 16 | reg(ctx, V1));
        GPU_TRY(store_word(ctx, V0, COPY_PACKET + 0x0C));
        GPU_TRY(lw(ctx, here(), V0, S0, 0));
        GPU_TRY(store_word(ctx, V0, COPY_PACKET + 0x08));
        GPU_TRY(lw(ctx, here(), V0, S0, 4));
        GPU_TRY(store_word(ctx, V0, COPY_PACKET + 0x10));
        GPU_TRY(driver_slot(ctx, SLOT_LIST));
        steps(ctx, 3);
        set(ctx, A0, COPY_PACKET);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006BBB0);
    }
    PSX_RESUME(0x8006BBB0)
    PSX_BLOCK(ctx, 0x8006BBB0, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006BBBC);
    }
    PSX_RESUME(0x8006BBB8)
    PSX_BLOCK(ctx, 0x8006BBB8, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006BBBC);
    }
    PSX_RESUME(0x8006BBBC)
    PSX_BLOCK(ctx, 0x8006BBBC, 6) {
        GPU_TRY(lw(ctx, 0x8006BBBC, RA, SP, 28));
        GPU_TRY(lw(ctx, 0x8006BBC0, S2, SP, 24));
        GPU_TRY(lw(ctx, 0x8006BBC4, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x8006BBC8, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Direct list (a0 first packet): traced through the print hook at debug level 2 or more.
// Frame: s0 the list at sp+16, ra at sp+20.
//@psx routine sdk_gpu::direct_list 0x8006BBEC:0xFC
//@psx game 0x8006BBEC sdk_gpu::direct_list
//@psx game-resume 0x8006BC28 sdk_gpu::direct_list
//@psx game-resume 0x8006BC30 sdk_gpu::direct_list
//@psx game-resume 0x8006BC84 sdk_gpu::direct_list
//@psx game-resume 0x8006BCA4 sdk_gpu::direct_list
//@psx game-resume 0x8006BCB8 sdk_gpu::direct_list
void direct_list(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIRECT_LIST)
    PSX_BLOCK(ctx, 0x8006BBEC, 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006BBF0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006BBF4, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        load_byte(ctx, V0, DEBUG_LEVEL_BYTE);
        steps(ctx, 3);  // sltiu v0, 2; bnez; nop
        set(ctx, V0, reg(ctx, V0) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006BC28, 0x8006BC10);
    }
    PSX_RESUME(0x8006BC10)
    PSX_BLOCK(ctx, 0x8006BC10, 6) {
        GPU_TRY(load_word(ctx, V0, PRINT_HOOK_WORD));
        li(ctx, A0, LIST_TRACE_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006BC28);
    }
    PSX_RESUME(0x8006BC28)
    PSX_BLOCK(ctx, 0x8006BC28, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x8006BC30);
    }
    PSX_RESUME(0x8006BC30)
    PSX_BLOCK(ctx, 0x8006BC30, 5) {
        GPU_TRY(arm_inline(ctx));
        PSX_GOTO(ctx, 0x8006BC44);
    }
    GPU_DIRECT_WAIT_HEAD(ctx, 0x8006BC44, 0x8006BC60, 0x8006BC7C, 0x8006BC84, 0x8006BC94)
    PSX_RESUME(0x8006BC84)
    GPU_DIRECT_WAIT_TAIL(ctx, 0x8006BC84, 0x8006BC44, 0x8006BC8C, 0x8006BCBC)
    PSX_RESUME(0x8006BC94)
    PSX_BLOCK(ctx, 0x8006BC94, 4) {
        direct_done_args(ctx);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x8006BCA4);
    }
    PSX_RESUME(0x8006BCA4)
    PSX_BLOCK(ctx, 0x8006BCA4, 5) {
        GPU_TRY(driver_slot(ctx, SLOT_LIST));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006BCB8);
    }
    PSX_RESUME(0x8006BCB8)
    PSX_BLOCK(ctx, 0x8006BCB8, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006BCBC);
    }
    PSX_RESUME(0x8006BCBC)
    PSX_BLOCK(ctx, 0x8006BCBC, 4) {
        GPU_TRY(lw(ctx, 0x8006BCBC, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x8006BCC0, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Direct done: the queue runner becomes the channel 2 completion callback again.
//@psx routine sdk_gpu::direct_done 0x8006BCE8:0x28
//@psx game 0x8006BCE8 sdk_gpu::direct_done
//@psx game-resume 0x8006BD00 sdk_gpu::direct_done
void direct_done(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIRECT_DONE)
    PSX_BLOCK(ctx, 0x8006BCE8, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006BCEC, RA, SP, 16));
        steps(ctx, 4);
        set(ctx, A0, DMA_SLOT_GPU);
        set(ctx, A1, RUN_QUEUE);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x8006BD00);
    }
    PSX_RESUME(0x8006BD00)
    PSX_BLOCK(ctx, 0x8006BD00, 4) {
        GPU_TRY(lw(ctx, 0x8006BD00, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
