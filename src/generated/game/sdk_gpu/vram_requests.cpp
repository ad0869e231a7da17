// VRAM requests: fills, the two transfers and the VRAM copy, each checked and traced, then
// queued through the driver's enqueue slot with the driver routine that does the work.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t FILL_ON_DISPLAY_BIT = 0x80000000;
constexpr uint32_t RECT_BYTES = 8;
constexpr uint32_t COPY_PACKET_BYTES = 20;

// colour = (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF) from s1..s3 into a3 (7 instructions).
void fill_colour(CPUState* ctx)
{
    steps(ctx, 7);
    set(ctx, A3, (reg(ctx, S3) & 0xFF) << 16 | (reg(ctx, S2) & 0xFF) << 8 | (reg(ctx, S1) & 0xFF));
}

} // namespace

// Fill (a0 rectangle, a1 red, a2 green, a3 blue): queues slot +0x0C with an 8-byte copy of the
// rectangle and the colour word. Frame of 40: s0-s3 sp+16..28, ra sp+32.
//@psx routine sdk_gpu::queue_fill 0x8006922C:0x90
//@psx game 0x8006922C sdk_gpu::queue_fill
//@psx game-resume 0x80069264 sdk_gpu::queue_fill
//@psx game-resume 0x8006929C sdk_gpu::queue_fill
void queue_fill(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_FILL)
    PSX_BLOCK(ctx, 0x8006922C, 14) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        GPU_TRY(sw(ctx, 0x80069230, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069234, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x80069238, S2, SP, 24));
        GPU_TRY(sw(ctx, 0x8006923C, S3, SP, 28));
        GPU_TRY(sw(ctx, 0x80069240, RA, SP, 32));
        steps(ctx, 8);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, FILL_NAME);
        PSX_CALL(ctx, RECT_CHECK, 0x80069264);
    }
    PSX_RESUME(0x80069264)
    PSX_BLOCK(ctx, 0x80069264, 14) {
        fill_colour(ctx);
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        GPU_TRY(lw(ctx, here(), V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, here(), A0, V1, SLOT_FILL));
        steps(ctx, 2);
        set(ctx, A2, RECT_BYTES);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006929C);
    }
    PSX_RESUME(0x8006929C)
    PSX_BLOCK(ctx, 0x8006929C, 7) {
        GPU_TRY(lw(ctx, 0x8006929C, RA, SP, 32));
        GPU_TRY(lw(ctx, 0x800692A0, S3, SP, 28));
        GPU_TRY(lw(ctx, 0x800692A4, S2, SP, 24));
        GPU_TRY(lw(ctx, 0x800692A8, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x800692AC, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Fill that may draw into the displayed area: as the fill, colour bit 31 set.
//@psx routine sdk_gpu::queue_fill_on_display 0x800692BC:0x98
//@psx game 0x800692BC sdk_gpu::queue_fill_on_display
//@psx game-resume 0x800692F4 sdk_gpu::queue_fill_on_display
//@psx game-resume 0x80069334 sdk_gpu::queue_fill_on_display
void queue_fill_on_display(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_FILL_ON_DISPLAY)
    PSX_BLOCK(ctx, 0x800692BC, 14) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        GPU_TRY(sw(ctx, 0x800692C0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800692C4, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x800692C8, S2, SP, 24));
        GPU_TRY(sw(ctx, 0x800692CC, S3, SP, 28));
        GPU_TRY(sw(ctx, 0x800692D0, RA, SP, 32));
        steps(ctx, 8);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, FILL_ON_DISPLAY_NAME);
        PSX_CALL(ctx, RECT_CHECK, 0x800692F4);
    }
    PSX_RESUME(0x800692F4)
    PSX_BLOCK(ctx, 0x800692F4, 16) {
        fill_colour(ctx);
        steps(ctx, 2);  // lui v0, 0x8000; or a3, a3, v0
        set(ctx, V0, FILL_ON_DISPLAY_BIT);
        set(ctx, A3, reg(ctx, A3) | FILL_ON_DISPLAY_BIT);
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        GPU_TRY(lw(ctx, here(), V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, here(), A0, V1, SLOT_FILL));
        steps(ctx, 2);
        set(ctx, A2, RECT_BYTES);
        PSX_CALL(ctx, reg(ctx, V0), 0x80069334);
    }
    PSX_RESUME(0x80069334)
    PSX_BLOCK(ctx, 0x80069334, 7) {
        GPU_TRY(lw(ctx, 0x80069334, RA, SP, 32));
        GPU_TRY(lw(ctx, 0x80069338, S3, SP, 28));
        GPU_TRY(lw(ctx, 0x8006933C, S2, SP, 24));
        GPU_TRY(lw(ctx, 0x80069340, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80069344, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// RAM-to-VRAM transfer (a0 rectangle, a1 source): queues slot +0x20 with the rectangle's copy
// and the source. Frame: s0 sp+16, s1 sp+20, ra sp+24.
//@psx routine sdk_gpu::queue_upload 0x80069354:0x60
//@psx game 0x80069354 sdk_gpu::queue_upload
//@psx game-resume 0x8006937C sdk_gpu::queue_upload
//@psx game-resume 0x8006939C sdk_gpu::queue_upload
void queue_upload(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_UPLOAD)
    PSX_BLOCK(ctx, 0x80069354, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80069358, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006935C, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x80069360, RA, SP, 24));
        steps(ctx, 6);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, RAM_TO_VRAM_NAME);
        PSX_CALL(ctx, RECT_CHECK, 0x8006937C);
    }
    PSX_RESUME(0x8006937C)
    PSX_BLOCK(ctx, 0x8006937C, 8) {
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A3, reg(ctx, S1));
        GPU_TRY(lw(ctx, 0x8006938C, V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, 0x80069390, A0, V1, SLOT_RAM_TO_VRAM));
        steps(ctx, 2);
        set(ctx, A2, RECT_BYTES);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006939C);
    }
    PSX_RESUME(0x8006939C)
    PSX_BLOCK(ctx, 0x8006939C, 5) {
        GPU_TRY(lw(ctx, 0x8006939C, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x800693A0, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x800693A4, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// VRAM-to-RAM transfer (a0 rectangle, a1 destination): queues slot +0x1C.
//@psx routine sdk_gpu::queue_read_back 0x800693B4:0x60
//@psx game 0x800693B4 sdk_gpu::queue_read_back
//@psx game-resume 0x800693DC sdk_gpu::queue_read_back
//@psx game-resume 0x800693FC sdk_gpu::queue_read_back
void queue_read_back(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_READ_BACK)
    PSX_BLOCK(ctx, 0x800693B4, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x800693B8, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800693BC, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x800693C0, RA, SP, 24));
        steps(ctx, 6);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, READBACK_NAME);
        PSX_CALL(ctx, RECT_CHECK, 0x800693DC);
    }
    PSX_RESUME(0x800693DC)
    PSX_BLOCK(ctx, 0x800693DC, 8) {
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A3, reg(ctx, S1));
        GPU_TRY(lw(ctx, 0x800693EC, V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, 0x800693F0, A0, V1, SLOT_VRAM_TO_RAM));
        steps(ctx, 2);
        set(ctx, A2, RECT_BYTES);
        PSX_CALL(ctx, reg(ctx, V0), 0x800693FC);
    }
    PSX_RESUME(0x800693FC)
    PSX_BLOCK(ctx, 0x800693FC, 5) {
        GPU_TRY(lw(ctx, 0x800693FC, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x80069400, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80069404, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// VRAM-to-VRAM copy (a0 source rectangle, a1 x, a2 y): -1 for w or h 0 before the copy packet
// is touched; otherwise destination, source and size words written into the shared packet and
// the chain sender queued on it with a 20-byte copy. Frame: s0-s2 sp+16..24, ra sp+28.
//@psx routine sdk_gpu::queue_copy 0x80069414:0xB8
//@psx game 0x80069414 sdk_gpu::queue_copy
//@psx game-resume 0x80069444 sdk_gpu::queue_copy
//@psx game-resume 0x80069454 sdk_gpu::queue_copy
//@psx game-resume 0x80069464 sdk_gpu::queue_copy
//@psx game-resume 0x800694B0 sdk_gpu::queue_copy
void queue_copy(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_COPY)
    PSX_BLOCK(ctx, 0x80069414, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80069418, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006941C, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x80069420, S2, SP, 24));
        GPU_TRY(sw(ctx, 0x80069424, RA, SP, 28));
        steps(ctx, 7);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, COPY_NAME);
        PSX_CALL(ctx, RECT_CHECK, 0x80069444);
    }
    PSX_RESUME(0x80069444)
    PSX_BLOCK(ctx, 0x80069444, 4) {
        GPU_TRY(lh(ctx, 0x80069444, V1, S0, 4, true));
        steps(ctx, 3);  // nop; beq v1, zero; li v0, -1
        set(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800694B0, 0x80069454);
    }
    PSX_RESUME(0x80069454)
    PSX_BLOCK(ctx, 0x80069454, 4) {
        GPU_TRY(lh(ctx, 0x80069454, V1, S0, 6, true));
        steps(ctx, 3);  // nop; beq v1, zero; sll t0, s2, 16
        set(ctx, T0, reg(ctx, S2) << 16);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800694B0, 0x80069464);
    }
    PSX_RESUME(0x80069464)
    PSX_BLOCK(ctx, 0x80069464, 19) {
        steps(ctx, 2);  // andi v1, s1, 0xFFFF; or v0, t0, v1
        set(ctx, V1, reg(ctx, S1) & 0xFFFF);
        set(ctx, V0, reg(ctx, T0) | reg(ctx, V1));
        GPU_TRY(store_word(ctx, V0, COPY_DEST));
        GPU_TRY(lw(ctx, here(), V0, S0, 0));
        GPU_TRY(store_word(ctx, V0, COPY_SOURCE));
        GPU_TRY(lw(ctx, here(), V0, S0, 4));
        GPU_TRY(store_word(ctx, V0, COPY_SIZE));
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        li(ctx, A1, COPY_PACKET);
        GPU_TRY(lw(ctx, here(), V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, here(), A0, V1, SLOT_LIST));
        steps(ctx, 3);  // li a2, 20; jalr v0; move a3, zero
        set(ctx, A2, COPY_PACKET_BYTES);
        set(ctx, A3, 0);
        PSX_CALL(ctx, reg(ctx, V0), 0x800694B0);
    }
    PSX_RESUME(0x800694B0)
    PSX_BLOCK(ctx, 0x800694B0, 6) {
        GPU_TRY(lw(ctx, 0x800694B0, RA, SP, 28));
        GPU_TRY(lw(ctx, 0x800694B4, S2, SP, 24));
        GPU_TRY(lw(ctx, 0x800694B8, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x800694BC, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
