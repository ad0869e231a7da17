// GPU command routines: control and status words, the command-state reset and the timeout
// report, the wait until idle, single and multiple command words, CPU-to-VRAM rectangles by
// GP0 writes and by block DMA, and a linked-list DMA start. All register accesses are words.
#include "services.h"

namespace svc {

namespace {
constexpr uint32_t IO_BASE = 0x1F800000;
constexpr int16_t GP0 = 0x1810, GP1 = 0x1814, DMA2_BASE = 0x10A0, DMA2_BLOCK = 0x10A4, DMA2_CONTROL = 0x10A8,
                  DMA_CONTROL = 0x10F0, DMA_INTERRUPT = 0x10F4;
constexpr uint32_t STAT_COMMAND_READY = 0x04000000, STAT_DMA_READY = 0x10000000, STAT_DMA_DIRECTION = 0x60000000;
constexpr uint32_t CHCR_BUSY = 0x01000000, CHCR_LIST_IDLE = 0x401, CHCR_BLOCK_START = 0x01000201,
                   CHCR_LIST_START = 0x01000401;
constexpr uint32_t DMA_CH2_ENABLE = 0x800;
constexpr uint32_t GP1_RESET_BUFFER = 0x01000000, GP1_ACK_IRQ = 0x02000000, GP1_DMA_OFF = 0x04000000,
                   GP1_DMA_TO_GP0 = 0x04000002;
constexpr uint32_t GP0_TO_VRAM = 0xA0000000;
constexpr uint32_t BLOCK_WORDS = 16;
// Polls in a row before a timeout.
constexpr uint32_t WAIT_LIMIT = 0x10000001, RECT_LIMIT = 0x00100001;
constexpr uint32_t TIMEOUT_TEXT = 0xBFC097B4, RECT_TEXT = 0xBFC097CC, WAIT_DMA_TEXT = 0xBFC097D4,
                   WAIT_CHANNEL_TEXT = 0xBFC097E4, LIST_TEXT_1 = 0xBFC097F4, LIST_TEXT_2 = 0xBFC09800,
                   LIST_TEXT_3 = 0xBFC09808;
constexpr uint32_t RESET = 0xBFC051A0, REPORT = 0xBFC051CC, WAIT_IDLE = 0xBFC052F4;

// (hi << 16) | (lo AND 0xFFFF): 3 instructions.
uint32_t pack(CPUState* ctx, uint32_t lo, uint32_t hi)
{
    steps(ctx, 3);
    return (reg(ctx, hi) << 16) | (reg(ctx, lo) & 0xFFFF);
}
} // namespace

// GP1 = a0.
//@psx routine svc::gpu_control 0xBFC05190:0x10
//@psx bios 0x1FC05190 svc::gpu_control
void gpu_control(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05190)
    PSX_BLOCK(ctx, 0xBFC05190, 4) {
        steps(ctx, 1);
        set(ctx, V0, IO_BASE);
        SVC_MEM(sw(ctx, 0xBFC05194, A0, V0, GP1));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Channel 2 back to linked-list mode, not started; DMA off, interrupt acknowledged, buffer reset.
//@psx routine svc::gpu_reset 0xBFC051A0:0x2C
//@psx bios 0x1FC051A0 svc::gpu_reset
void gpu_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC051A0)
    PSX_BLOCK(ctx, 0xBFC051A0, 10) {
        steps(ctx, 2);
        set(ctx, V0, IO_BASE);
        set(ctx, V1, CHCR_LIST_IDLE);
        SVC_MEM(sw(ctx, 0xBFC051A8, V1, V0, DMA2_CONTROL));
        steps(ctx, 1);
        set(ctx, V1, GP1_DMA_OFF);
        SVC_MEM(sw(ctx, 0xBFC051B0, V1, V0, GP1));
        steps(ctx, 1);
        set(ctx, V1, GP1_ACK_IRQ);
        SVC_MEM(sw(ctx, 0xBFC051B8, V1, V0, GP1));
        steps(ctx, 2);
        set(ctx, V1, GP1_RESET_BUFFER);
        SVC_MEM(sw(ctx, 0xBFC051C4, V1, V0, GP1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the operation's text: the report with the status, then on into the reset.
//@psx routine svc::gpu_timeout_report 0xBFC051CC:0x2C
//@psx bios 0x1FC051CC svc::gpu_timeout_report
//@psx cont svc::gpu_timeout_report 0x1FC051CC 0xBFC051EC
void gpu_timeout_report(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC051CC)
    PSX_BLOCK(ctx, 0xBFC051CC, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC051D0, RA, SP, 16));
        steps(ctx, 1);
        set(ctx, V0, IO_BASE);
        SVC_MEM(lw(ctx, 0xBFC051D8, A2, V0, GP1));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, TIMEOUT_TEXT);
        PSX_CALL(ctx, PRINT, 0xBFC051EC);
    }
    PSX_RESUME(0xBFC051EC)
    PSX_BLOCK(ctx, 0xBFC051EC, 3) {
        SVC_MEM(lw(ctx, 0xBFC051EC, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, RESET);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {
// Rectangle frame (40 bytes): s0-s4 from +16, ra at +36; the pixels are the caller's fifth
// argument (+56).
constexpr int16_t RECT_SAVES = 16, RECT_RA = 36, RECT_PIXELS = 56;
constexpr uint32_t RECT_FRAME = 40;
} // namespace

// a0 x, a1 y, a2 w, a3 h, fifth = the pixel words. s0-s3 the arguments, s4 the clear polls in
// a row (reported at 0x100001 and again every 2^32).
//@psx routine svc::gpu_send_rectangle 0xBFC051F8:0xEC
//@psx bios 0x1FC051F8 svc::gpu_send_rectangle
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC05228
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC05240
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC05250
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC0525C
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC05264
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC052A0
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC052A8
//@psx cont svc::gpu_send_rectangle 0x1FC051F8 0xBFC052BC
void gpu_send_rectangle(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC051F8)
    PSX_BLOCK(ctx, 0xBFC051F8, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - RECT_FRAME);
        for (uint32_t i = 0; i < 5; ++i)
            SVC_MEM(sw(ctx, 0xBFC051FC + 4 * i, S0 + i, SP, static_cast<int16_t>(RECT_SAVES + 4 * i)));
        SVC_MEM(sw(ctx, 0xBFC05210, RA, SP, RECT_RA));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        set(ctx, S4, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05228)
    PSX_BLOCK(ctx, 0xBFC05228, 6) {
        steps(ctx, 1);
        set(ctx, V0, IO_BASE);
        SVC_MEM(lw(ctx, 0xBFC0522C, V0, V0, GP1));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & STAT_COMMAND_READY);
        set(ctx, S4, reg(ctx, S4) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC05264, 0xBFC05240);
    }
    PSX_RESUME(0xBFC05240)
    PSX_BLOCK(ctx, 0xBFC05240, 4) {
        steps(ctx, 4);
        set(ctx, V1, RECT_LIMIT);
        PSX_BRANCH(ctx, reg(ctx, S4) != reg(ctx, V1), 0xBFC05228, 0xBFC05250);
    }
    PSX_RESUME(0xBFC05250)
    PSX_BLOCK(ctx, 0xBFC05250, 3) {
        steps(ctx, 3);
        set(ctx, A0, RECT_TEXT);
        PSX_CALL(ctx, REPORT, 0xBFC0525C);
    }
    PSX_RESUME(0xBFC0525C)
    PSX_BLOCK(ctx, 0xBFC0525C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC05228);
    }
    PSX_RESUME(0xBFC05264)
    PSX_BLOCK(ctx, 0xBFC05264, 15) {
        steps(ctx, 2);
        set(ctx, T0, IO_BASE);
        set(ctx, V0, GP0_TO_VRAM);
        SVC_MEM(sw(ctx, 0xBFC0526C, V0, T0, GP0));
        set(ctx, V0, pack(ctx, S0, S1));
        SVC_MEM(sw(ctx, 0xBFC0527C, V0, T0, GP0));
        set(ctx, V0, pack(ctx, S2, S3));
        SVC_MEM(sw(ctx, 0xBFC0528C, V0, T0, GP0));
        mult(ctx, S2, S3);
        mflo(ctx, V0);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) >> 1);
        SVC_MEM(lw(ctx, 0xBFC0529C, V1, SP, RECT_PIXELS));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC052A0)
    PSX_BLOCK(ctx, 0xBFC052A0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC052BC, 0xBFC052A8);
    }
    PSX_RESUME(0xBFC052A8)
    PSX_BLOCK(ctx, 0xBFC052A8, 5) {
        SVC_MEM(lw(ctx, 0xBFC052A8, A0, V1, 0));
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, V1) + 4);
        set(ctx, V0, reg(ctx, V0) - 1);
        SVC_MEM(sw(ctx, 0xBFC052B8, A0, T0, GP0));
        PSX_GOTO(ctx, 0xBFC052A0);
    }
    PSX_RESUME(0xBFC052BC)
    PSX_BLOCK(ctx, 0xBFC052BC, 9) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        for (uint32_t i = 0; i < 5; ++i)
            SVC_MEM(lw(ctx, 0xBFC052C0 + 4 * i, S0 + i, SP, static_cast<int16_t>(RECT_SAVES + 4 * i)));
        SVC_MEM(lw(ctx, 0xBFC052D4, RA, SP, RECT_RA));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + RECT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// GPUSTAT.
//@psx routine svc::gpu_status 0xBFC052E4:0x10
//@psx bios 0x1FC052E4 svc::gpu_status
void gpu_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC052E4)
    PSX_BLOCK(ctx, 0xBFC052E4, 4) {
        steps(ctx, 1);
        set(ctx, V0, IO_BASE);
        SVC_MEM(lw(ctx, 0xBFC052E8, V0, V0, GP1));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Wait until idle: with a DMA direction set, channel 2 must finish (limit 0x10000001 polls),
// then the command-ready bit (no limit) and DMA off; otherwise the DMA-ready bit (same limit).
// t0 = the I/O base, t1 = the polls in a row.
//@psx routine svc::gpu_wait_idle 0xBFC052F4:0xD0
//@psx bios 0x1FC052F4 svc::gpu_wait_idle
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05314
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05328
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05338
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05344
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05354
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05368
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05374
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05388
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC05398
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC053A4
//@psx cont svc::gpu_wait_idle 0x1FC052F4 0xBFC053AC
void gpu_wait_idle(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC052F4)
    PSX_BLOCK(ctx, 0xBFC052F4, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC052F8, RA, SP, 16));
        steps(ctx, 1);
        set(ctx, T0, IO_BASE);
        SVC_MEM(lw(ctx, 0xBFC05300, V0, T0, GP1));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & STAT_DMA_DIRECTION);
        set(ctx, T1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC05374, 0xBFC05314);
    }
    PSX_RESUME(0xBFC05314)
    PSX_BLOCK(ctx, 0xBFC05314, 5) {
        SVC_MEM(lw(ctx, 0xBFC05314, V0, T0, DMA2_CONTROL));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & CHCR_BUSY);
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC05354, 0xBFC05328);
    }
    PSX_RESUME(0xBFC05328)
    PSX_BLOCK(ctx, 0xBFC05328, 4) {
        steps(ctx, 4);
        set(ctx, V1, WAIT_LIMIT);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, V1), 0xBFC05314, 0xBFC05338);
    }
    PSX_RESUME(0xBFC05338)
    PSX_BLOCK(ctx, 0xBFC05338, 3) {
        steps(ctx, 3);
        set(ctx, A0, WAIT_CHANNEL_TEXT);
        PSX_CALL(ctx, REPORT, 0xBFC05344);
    }
    PSX_RESUME(0xBFC05344)
    PSX_BLOCK(ctx, 0xBFC05344, 4) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        SVC_MEM(lw(ctx, 0xBFC05348, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC05354)
    PSX_BLOCK(ctx, 0xBFC05354, 5) {
        SVC_MEM(lw(ctx, 0xBFC05354, V0, T0, GP1));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & STAT_COMMAND_READY);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC05354, 0xBFC05368);
    }
    PSX_RESUME(0xBFC05368)
    PSX_BLOCK(ctx, 0xBFC05368, 3) {
        steps(ctx, 2);
        set(ctx, V0, GP1_DMA_OFF);
        SVC_MEM(sw(ctx, 0xBFC05370, V0, T0, GP1));
        PSX_GOTO(ctx, 0xBFC053AC);
    }
    PSX_RESUME(0xBFC05374)
    PSX_BLOCK(ctx, 0xBFC05374, 5) {
        SVC_MEM(lw(ctx, 0xBFC05374, V0, T0, GP1));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & STAT_DMA_READY);
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC053AC, 0xBFC05388);
    }
    PSX_RESUME(0xBFC05388)
    PSX_BLOCK(ctx, 0xBFC05388, 4) {
        steps(ctx, 4);
        set(ctx, V1, WAIT_LIMIT);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, V1), 0xBFC05374, 0xBFC05398);
    }
    PSX_RESUME(0xBFC05398)
    PSX_BLOCK(ctx, 0xBFC05398, 3) {
        steps(ctx, 3);
        set(ctx, A0, WAIT_DMA_TEXT);
        PSX_CALL(ctx, REPORT, 0xBFC053A4);
    }
    PSX_RESUME(0xBFC053A4)
    PSX_BLOCK(ctx, 0xBFC053A4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC05344);
    }
    PSX_RESUME(0xBFC053AC)
    PSX_BLOCK(ctx, 0xBFC053AC, 4) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        SVC_MEM(lw(ctx, 0xBFC053B0, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 x, a1 y, a2 w, a3 h (in the caller's home slots across the wait), fifth = the pixels.
// Blocks of 16 words, one per 32 pixels; the transfer is not waited for.
//@psx routine svc::gpu_dma_rectangle 0xBFC053C4:0xB0
//@psx bios 0x1FC053C4 svc::gpu_dma_rectangle
//@psx cont svc::gpu_dma_rectangle 0x1FC053C4 0xBFC053E0
void gpu_dma_rectangle(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC053C4)
    PSX_BLOCK(ctx, 0xBFC053C4, 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC053C8, RA, SP, 16));
        SVC_MEM(sw(ctx, 0xBFC053CC, A0, SP, 24));
        SVC_MEM(sw(ctx, 0xBFC053D0, A1, SP, 28));
        SVC_MEM(sw(ctx, 0xBFC053D4, A2, SP, 32));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC053DC, A3, SP, 36));
        PSX_CALL(ctx, WAIT_IDLE, 0xBFC053E0);
    }
    PSX_RESUME(0xBFC053E0)
    PSX_BLOCK(ctx, 0xBFC053E0, 35) {
        steps(ctx, 1);
        set(ctx, T0, IO_BASE);
        SVC_MEM(lw(ctx, 0xBFC053E4, A0, SP, 24));
        SVC_MEM(lw(ctx, 0xBFC053E8, A1, SP, 28));
        SVC_MEM(lw(ctx, 0xBFC053EC, A2, SP, 32));
        SVC_MEM(lw(ctx, 0xBFC053F0, A3, SP, 36));
        steps(ctx, 1);
        set(ctx, V0, GP0_TO_VRAM);
        SVC_MEM(sw(ctx, 0xBFC053F8, V0, T0, GP0));
        set(ctx, V0, pack(ctx, A0, A1));
        SVC_MEM(sw(ctx, 0xBFC05408, V0, T0, GP0));
        set(ctx, V0, pack(ctx, A2, A3));
        SVC_MEM(sw(ctx, 0xBFC05418, V0, T0, GP0));
        steps(ctx, 2);
        set(ctx, V0, GP1_DMA_TO_GP0);
        SVC_MEM(sw(ctx, 0xBFC05424, V0, T0, GP1));
        SVC_MEM(lw(ctx, 0xBFC05428, V0, T0, DMA_CONTROL));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | DMA_CH2_ENABLE);
        SVC_MEM(sw(ctx, 0xBFC05430, V0, T0, DMA_CONTROL));
        SVC_MEM(lw(ctx, 0xBFC05434, V0, SP, 40));
        SVC_MEM(sw(ctx, 0xBFC05438, V0, T0, DMA2_BASE));
        mult(ctx, A2, A3);
        mflo(ctx, V0);
        steps(ctx, 3);
        set(ctx, V0, ((reg(ctx, V0) >> 5) << 16) | BLOCK_WORDS);
        SVC_MEM(sw(ctx, 0xBFC05450, V0, T0, DMA2_BLOCK));
        steps(ctx, 2);
        set(ctx, V0, CHCR_BLOCK_START);
        SVC_MEM(sw(ctx, 0xBFC0545C, V0, T0, DMA2_CONTROL));
        SVC_MEM(lw(ctx, 0xBFC05460, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Wait until idle, then GP0 = a0; v0 is the wait's result.
//@psx routine svc::gpu_send_command 0xBFC05474:0x2C
//@psx bios 0x1FC05474 svc::gpu_send_command
//@psx cont svc::gpu_send_command 0x1FC05474 0xBFC05484
void gpu_send_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05474)
    PSX_BLOCK(ctx, 0xBFC05474, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC05478, RA, SP, 16));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC05480, A0, SP, 24));
        PSX_CALL(ctx, WAIT_IDLE, 0xBFC05484);
    }
    PSX_RESUME(0xBFC05484)
    PSX_BLOCK(ctx, 0xBFC05484, 6) {
        SVC_MEM(lw(ctx, 0xBFC05484, A0, SP, 24));
        steps(ctx, 1);
        set(ctx, T0, IO_BASE);
        SVC_MEM(sw(ctx, 0xBFC0548C, A0, T0, GP0));
        SVC_MEM(lw(ctx, 0xBFC05490, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Wait until idle, then the a1 words from a0 to GP0 in address order.
//@psx routine svc::gpu_send_words 0xBFC054A0:0x54
//@psx bios 0x1FC054A0 svc::gpu_send_words
//@psx cont svc::gpu_send_words 0x1FC054A0 0xBFC054B4
//@psx cont svc::gpu_send_words 0x1FC054A0 0xBFC054C0
//@psx cont svc::gpu_send_words 0x1FC054A0 0xBFC054C8
//@psx cont svc::gpu_send_words 0x1FC054A0 0xBFC054DC
void gpu_send_words(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC054A0)
    PSX_BLOCK(ctx, 0xBFC054A0, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC054A4, RA, SP, 16));
        SVC_MEM(sw(ctx, 0xBFC054A8, A0, SP, 24));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC054B0, A1, SP, 28));
        PSX_CALL(ctx, WAIT_IDLE, 0xBFC054B4);
    }
    PSX_RESUME(0xBFC054B4)
    PSX_BLOCK(ctx, 0xBFC054B4, 3) {
        SVC_MEM(lw(ctx, 0xBFC054B4, A0, SP, 24));
        SVC_MEM(lw(ctx, 0xBFC054B8, A1, SP, 28));
        steps(ctx, 1);
        set(ctx, T0, IO_BASE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC054C0)
    PSX_BLOCK(ctx, 0xBFC054C0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC054DC, 0xBFC054C8);
    }
    PSX_RESUME(0xBFC054C8)
    PSX_BLOCK(ctx, 0xBFC054C8, 5) {
        SVC_MEM(lw(ctx, 0xBFC054C8, V0, A0, 0));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, A0) + 4);
        set(ctx, A1, reg(ctx, A1) - 1);
        SVC_MEM(sw(ctx, 0xBFC054D8, V0, T0, GP0));
        PSX_GOTO(ctx, 0xBFC054C0);
    }
    PSX_RESUME(0xBFC054DC)
    PSX_BLOCK(ctx, 0xBFC054DC, 3) {
        SVC_MEM(lw(ctx, 0xBFC054DC, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the first packet (kept in s0): trace, wait, program channel 2, trace, start, and the
// last trace as a tail call.
//@psx routine svc::gpu_send_list 0xBFC054F4:0x84
//@psx bios 0x1FC054F4 svc::gpu_send_list
//@psx cont svc::gpu_send_list 0x1FC054F4 0xBFC05514
//@psx cont svc::gpu_send_list 0x1FC054F4 0xBFC0551C
//@psx cont svc::gpu_send_list 0x1FC054F4 0xBFC05554
void gpu_send_list(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC054F4)
    PSX_BLOCK(ctx, 0xBFC054F4, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC054F8, S0, SP, 16));
        SVC_MEM(sw(ctx, 0xBFC054FC, RA, SP, 20));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, LIST_TEXT_1);
        PSX_CALL(ctx, PRINT, 0xBFC05514);
    }
    PSX_RESUME(0xBFC05514)
    PSX_BLOCK(ctx, 0xBFC05514, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_IDLE, 0xBFC0551C);
    }
    PSX_RESUME(0xBFC0551C)
    PSX_BLOCK(ctx, 0xBFC0551C, 14) {
        steps(ctx, 3);
        set(ctx, T0, IO_BASE);
        set(ctx, V0, GP1_DMA_TO_GP0);
        SVC_MEM(sw(ctx, 0xBFC05528, V0, T0, GP1));
        SVC_MEM(sw(ctx, 0xBFC0552C, ZERO, T0, DMA_INTERRUPT));
        SVC_MEM(lw(ctx, 0xBFC05530, V0, T0, DMA_CONTROL));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | DMA_CH2_ENABLE);
        SVC_MEM(sw(ctx, 0xBFC05538, V0, T0, DMA_CONTROL));
        SVC_MEM(sw(ctx, 0xBFC0553C, S0, T0, DMA2_BASE));
        SVC_MEM(sw(ctx, 0xBFC05540, ZERO, T0, DMA2_BLOCK));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A0, LIST_TEXT_2);
        PSX_CALL(ctx, PRINT, 0xBFC05554);
    }
    PSX_RESUME(0xBFC05554)
    PSX_BLOCK(ctx, 0xBFC05554, 10) {
        steps(ctx, 3);
        set(ctx, T0, IO_BASE);
        set(ctx, V0, CHCR_LIST_START);
        SVC_MEM(sw(ctx, 0xBFC05560, V0, T0, DMA2_CONTROL));
        steps(ctx, 2);
        set(ctx, A0, LIST_TEXT_3);
        SVC_MEM(lw(ctx, 0xBFC0556C, RA, SP, 20));
        SVC_MEM(lw(ctx, 0xBFC05570, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, PRINT);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace svc
