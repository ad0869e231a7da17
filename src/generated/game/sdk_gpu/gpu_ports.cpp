// The driver's port and DMA routines: GPUSTAT read, GP1 write with its parameter table, CPU
// words to GP0, the linked-list start on DMA channel 2, the GPU information query, the
// ordering-table clear on DMA channel 6 and the GPU type probe. Every register is reached
// through its address word, loaded again before each access.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t GPU_INFO_TYPE = 7;
constexpr uint32_t GP1_TYPE_SELECT = 0x09000001;
constexpr uint32_t PROBE_DRAW_MODE = 0xE1001000;
constexpr uint32_t PROBE_MODE_BIT = 8;

} // namespace

// v0 = GPUSTAT.
//@psx routine sdk_gpu::read_gpustat 0x8006A624:0x18
//@psx game 0x8006A624 sdk_gpu::read_gpustat
void read_gpustat(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_GPUSTAT)
    PSX_BLOCK(ctx, 0x8006A624, 5) {
        GPU_TRY(read_register(ctx, V0, GP1_WORD));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Ordering-table clear (a0 table, a1 count) by DMA channel 6, waited for with the driver
// time-out; v0 = a1, or -1. Frame: s0 (the count) at sp+16, ra at sp+20.
//@psx routine sdk_gpu::clear_ordering_table 0x8006A63C:0xE0
//@psx game 0x8006A63C sdk_gpu::clear_ordering_table
//@psx game-resume 0x8006A6B8 sdk_gpu::clear_ordering_table
//@psx game-resume 0x8006A6DC sdk_gpu::clear_ordering_table
void clear_ordering_table(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_ORDERING_TABLE)
    PSX_BLOCK(ctx, 0x8006A63C, 31) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x8006A640, S0, SP, 16));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A1));
        GPU_TRY(sw(ctx, 0x8006A648, RA, SP, 20));
        GPU_TRY(load_word(ctx, V0, DPCR_WORD));
        GPU_TRY(read_register(ctx, V1, DPCR_WORD));
        steps(ctx, 2);  // lui at; or v1, at
        set(ctx, AT, DPCR_DMA6_ENABLE);
        set(ctx, V1, reg(ctx, V1) | DPCR_DMA6_ENABLE);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(write_register(ctx, ZERO, DMA6_CHCR_WORD, V0));
        GPU_TRY(load_word(ctx, V0, DMA6_MADR_WORD));
        steps(ctx, 3);  // sll; addu; addiu
        set(ctx, V1, reg(ctx, A0) + 4 * reg(ctx, A1) - 4);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(write_register(ctx, A1, DMA6_BCR_WORD, V0));
        GPU_TRY(load_word(ctx, V0, DMA6_CHCR_WORD));
        li(ctx, V1, CHCR_OT_CLEAR);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        steps(ctx, 2);
        PSX_CALL(ctx, ARM_TIMEOUT, 0x8006A6B8);
    }
    // Wait while channel 6 is busy.
    PSX_RESUME(0x8006A6B8)
    PSX_BLOCK(ctx, 0x8006A6B8, 7) {
        GPU_TRY(read_register(ctx, V0, DMA6_CHCR_WORD));
        steps(ctx, 4);  // lui v1; and; beqz; nop
        set(ctx, V1, CHCR_BUSY);
        set(ctx, V0, reg(ctx, V0) & CHCR_BUSY);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006A6EC, 0x8006A6D4);
    }
    PSX_RESUME(0x8006A6D4)
    PSX_BLOCK(ctx, 0x8006A6D4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CHECK_TIMEOUT, 0x8006A6DC);
    }
    PSX_RESUME(0x8006A6DC)
    PSX_BLOCK(ctx, 0x8006A6DC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006A6B8, 0x8006A6E4);
    }
    PSX_RESUME(0x8006A6E4)
    PSX_BLOCK(ctx, 0x8006A6E4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006A6F0);
    }
    PSX_RESUME(0x8006A6EC)
    PSX_BLOCK(ctx, 0x8006A6EC, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        PSX_GOTO(ctx, 0x8006A6F0);
    }
    PSX_RESUME(0x8006A6F0)
    PSX_BLOCK(ctx, 0x8006A6F0, 4) {
        GPU_TRY(lw(ctx, 0x8006A6F0, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x8006A6F4, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// GP1 write (a0 word): the word to GP1, its low byte into the parameter table at its command
// byte; v0 = the command byte.
//@psx routine sdk_gpu::write_gp1 0x8006AE08:0x24
//@psx game 0x8006AE08 sdk_gpu::write_gp1
void write_gp1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WRITE_GP1)
    PSX_BLOCK(ctx, 0x8006AE08, 8) {
        GPU_TRY(write_register(ctx, A0, GP1_WORD, V0));
        steps(ctx, 3);  // srl v0, a0, 24; lui at; addu at, v0
        set(ctx, V0, reg(ctx, A0) >> 24);
        set(ctx, AT, hi_part(GP1_PARAMS) + reg(ctx, V0));
        steps(ctx, 1);
        sb(ctx, 0x8006AE24, A0, AT, lo_part(GP1_PARAMS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// GP1 parameter (a0 command byte, not masked): v0 = the table byte.
//@psx routine sdk_gpu::gp1_parameter 0x8006AE2C:0x14
//@psx game 0x8006AE2C sdk_gpu::gp1_parameter
void gp1_parameter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GP1_PARAMETER)
    PSX_BLOCK(ctx, 0x8006AE2C, 5) {
        steps(ctx, 2);
        set(ctx, AT, hi_part(GP1_PARAMS) + reg(ctx, A0));
        lb(ctx, V0, AT, lo_part(GP1_PARAMS), false);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Words to GP0 by CPU (a0 first word, a1 count, unsigned): GP1 DMA off even for a count of 0;
// v0 = 0.
//@psx routine sdk_gpu::send_words 0x8006AE40:0x40
//@psx game 0x8006AE40 sdk_gpu::send_words
void send_words(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEND_WORDS)
    PSX_BLOCK(ctx, 0x8006AE40, 6) {
        GPU_TRY(load_word(ctx, V0, GP1_WORD));
        lui(ctx, V1, GP1_DMA_OFF);
        GPU_TRY(sw(ctx, 0x8006AE4C, V1, V0, 0));
        steps(ctx, 2);
        const bool none = reg(ctx, A1) == 0;
        set(ctx, A1, reg(ctx, A1) - 1);
        PSX_BRANCH(ctx, none, 0x8006AE74, 0x8006AE58);
    }
    PSX_RESUME(0x8006AE58)
    PSX_BLOCK(ctx, 0x8006AE58, 7) {
        GPU_TRY(lw(ctx, 0x8006AE58, V1, A0, 0));
        GPU_TRY(load_word(ctx, V0, GP0_WORD));
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) + 4);
        GPU_TRY(sw(ctx, 0x8006AE68, V1, V0, 0));
        steps(ctx, 2);  // bnez a1; addiu a1, -1
        const bool more = reg(ctx, A1) != 0;
        set(ctx, A1, reg(ctx, A1) - 1);
        PSX_BRANCH(ctx, more, 0x8006AE58, 0x8006AE74);
    }
    PSX_RESUME(0x8006AE74)
    PSX_BLOCK(ctx, 0x8006AE74, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Linked-list DMA on channel 2 from a0: GP1 DMA to GP0, MADR, BCR 0, CHCR start.
//@psx routine sdk_gpu::start_list 0x8006AE80:0x48
//@psx game 0x8006AE80 sdk_gpu::start_list
void start_list(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_LIST)
    PSX_BLOCK(ctx, 0x8006AE80, 17) {
        GPU_TRY(load_word(ctx, V0, GP1_WORD));
        li(ctx, V1, GP1_DMA_TO_GP0);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(write_register(ctx, A0, DMA2_MADR_WORD, V0));
        GPU_TRY(write_register(ctx, ZERO, DMA2_BCR_WORD, V0));
        GPU_TRY(load_word(ctx, V0, DMA2_CHCR_WORD));
        li(ctx, V1, CHCR_LIST_FROM_RAM);
        steps(ctx, 1);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// GPU information (a0 item, not masked): GP1 0x10000000 | a0; v0 = GPUREAD & 0xFFFFFF.
//@psx routine sdk_gpu::gpu_info 0x8006AEC8:0x30
//@psx game 0x8006AEC8 sdk_gpu::gpu_info
void gpu_info(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GPU_INFO)
    PSX_BLOCK(ctx, 0x8006AEC8, 12) {
        GPU_TRY(load_word(ctx, V0, GP1_WORD));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, A0) | GP1_INFO);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(read_register(ctx, V0, GP0_WORD));
        li(ctx, V1, 0x00FFFFFF);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) & 0x00FFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// GPU type probe (a0 reset mode, all bits): information item 7; 2 answers 2 (with GP1
// 0x09000001) when a0 & 8, else 1; any other answer gets the draw-mode word and 0.
//@psx routine sdk_gpu::probe_gpu_type 0x8006B830:0xA0
//@psx game 0x8006B830 sdk_gpu::probe_gpu_type
void probe_gpu_type(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PROBE_GPU_TYPE)
    PSX_BLOCK(ctx, 0x8006B830, 14) {
        GPU_TRY(load_word(ctx, V0, GP1_WORD));
        li(ctx, V1, GP1_INFO | GPU_INFO_TYPE);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        GPU_TRY(read_register(ctx, V0, GP0_WORD));
        li(ctx, V1, 0x00FFFFFF);
        steps(ctx, 4);  // and; li v1, 2; bne; andi a0, 8
        set(ctx, V0, reg(ctx, V0) & 0x00FFFFFF);
        set(ctx, V1, 2);
        set(ctx, A0, reg(ctx, A0) & PROBE_MODE_BIT);
        PSX_BRANCH(ctx, reg(ctx, V0) != 2, 0x8006B894, 0x8006B868);
    }
    PSX_RESUME(0x8006B868)
    PSX_BLOCK(ctx, 0x8006B868, 2) {
        steps(ctx, 2);
        const bool plain = reg(ctx, A0) == 0;
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, plain, 0x8006B88C, 0x8006B870);
    }
    PSX_RESUME(0x8006B870)
    PSX_BLOCK(ctx, 0x8006B870, 7) {
        GPU_TRY(load_word(ctx, V0, GP1_WORD));
        li(ctx, V1, GP1_TYPE_SELECT);
        GPU_TRY(sw(ctx, here(), V1, V0, 0));
        steps(ctx, 2);
        set(ctx, V0, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8006B88C)
    PSX_BLOCK(ctx, 0x8006B88C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8006B894)
    PSX_BLOCK(ctx, 0x8006B894, 15) {
        GPU_TRY(read_register(ctx, V0, GP1_WORD));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & 0x3FFF);
        li(ctx, V1, PROBE_DRAW_MODE);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | PROBE_DRAW_MODE);
        GPU_TRY(write_register(ctx, V0, GP0_WORD, V1));
        GPU_TRY(read_register(ctx, V0, GP0_WORD));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
