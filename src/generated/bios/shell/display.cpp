// Display set-up, the GPU ready wait, the drawing-area clear, the vertical-blank wait with its
// idle callback, and the cosine table the shell's maths reads.
#include "shell_kit.h"

#include "core/core.h"

#include <cstdio>

using namespace shell;

namespace {

constexpr uint32_t COS_ONE = 0x01000000, COS_STEP = 0x00FFFFB1;
constexpr int16_t COS_FIRST = COS_TABLE + 4, COS_LAST_STEP = COS_TABLE + 0x7F8,
                  COS_END = COS_TABLE + 0x7FC;

constexpr uint32_t FILL = 0x02000000, FILL_SIZE = 0x01E00280, COLOUR_MASK = 0x00FFFFFF;

constexpr uint32_t HOST_ID = 0x58534350;
constexpr uint32_t GPUSTAT_FIELD = 0x80000000, GPUSTAT_BIT13 = 0x2000;

constexpr uint32_t GP1_MODE = 0x08000027, GP1_PAL = 8,
                   GP1_H_RANGE = 0x06C60260, GP1_V_RANGE = 0x0703FC10, GP1_AREA = 0x05000800;
constexpr uint32_t GP0_AREA_TL = 0xE3000000, GP0_AREA_BR = 0xE4077E7F, GP0_OFFSET = 0xE5000000;

} // namespace

// Cosine table: c[0], c[1], then c[k+1] = (step x c[k]) >> 23 - c[k-1] up to c[510]; c[511] = 0.
// a3 = the variable page, a2 = &c[k], a1 = &c[510], t0 = the step.
//@psx routine ZozoDIRA_func_1FC0B8CC
//@psx bios 0x1FC0B8CC ZozoDIRA_func_1FC0B8CC
//@psx cont ZozoDIRA_func_1FC0B8CC 0x1FC0B8CC 0xBFC0B8EC
//@psx cont ZozoDIRA_func_1FC0B8CC 0x1FC0B8CC 0xBFC0B920
void ZozoDIRA_func_1FC0B8CC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B8CC)
    PSX_BLOCK(ctx, 0x800313CC, 8) {
        steps(ctx, 4);                                  // lui a3; addiu a2; addiu a1; lui v0
        set(ctx, A3, VAR_PAGE);
        set(ctx, A2, VAR_PAGE + static_cast<uint32_t>(COS_FIRST));
        set(ctx, A1, VAR_PAGE + static_cast<uint32_t>(COS_LAST_STEP));
        set(ctx, V0, COS_ONE);
        if (!sw(ctx, 0x800313DC, V0, A3, COS_TABLE))
            PSX_LEAVE();
        steps(ctx, 2);                                  // lui/ori t0
        set(ctx, T0, COS_STEP);
        if (!sw(ctx, 0x800313E8, T0, A3, COS_FIRST))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B8EC)
    PSX_BLOCK(ctx, 0x800313EC, 13) {
        if (!lw(ctx, 0x800313EC, V0, A2, 0) || !lw(ctx, 0x800313F0, V1, A2, -4))
            PSX_LEAVE();
        mult(ctx, T0, V0);
        mflo(ctx, T1);
        mfhi(ctx, T2);
        steps(ctx, 5);                                  // srl; sll; addu; subu; addiu a2
        set(ctx, T1, (reg(ctx, T1) >> 23) + (reg(ctx, T2) << 9) - reg(ctx, V1));
        set(ctx, A2, reg(ctx, A2) + 4);
        steps(ctx, 1);                                  // bne a2, a1
        if (!sw(ctx, 0x80031418, T1, A2, 0))            // delay slot: c[k+1]
            PSX_LEAVE();
        steps(ctx, 1);                                  // nop
        PSX_BRANCH(ctx, reg(ctx, A2) != reg(ctx, A1), 0xBFC0B8EC, 0xBFC0B920);
    }
    PSX_RESUME(0xBFC0B920)
    PSX_BLOCK(ctx, 0x80031420, 2) {
        steps(ctx, 1);                                  // jr ra
        if (!sw(ctx, 0x80031424, ZERO, A3, COS_END))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Ready wait: GPUSTAT until bit 26; changes a0, v0 and v1 only.
//@psx routine ZozoDIRA_func_1FC0B928
//@psx bios 0x1FC0B928 ZozoDIRA_func_1FC0B928
//@psx cont ZozoDIRA_func_1FC0B928 0x1FC0B928 0xBFC0B930
//@psx cont ZozoDIRA_func_1FC0B928 0x1FC0B928 0xBFC0B944
void ZozoDIRA_func_1FC0B928(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B928)
    PSX_BLOCK(ctx, 0x80031428, 2) {
        steps(ctx, 2);                                  // lui a0, 0x1F80; lui v1, 0x0400
        set(ctx, A0, IO_PAGE);
        set(ctx, V1, GPU_READY);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B930)
    PSX_BLOCK(ctx, 0x80031430, 5) {
        if (!lw(ctx, 0x80031430, V0, A0, GP1))
            PSX_LEAVE();
        steps(ctx, 4);                                  // nop; and; beqz; nop
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0B930, 0xBFC0B944);
    }
    PSX_RESUME(0xBFC0B944)
    PSX_BLOCK(ctx, 0x80031444, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Clear of the drawing area to the colour in a1's low 24 bits (a0 = 0). A nonzero a0 asks for
// the double-buffer flip path, which the shell never takes and this build does not carry: the
// run stops there with a report.
//@psx routine ZozoDIRA_func_1FC0B94C
//@psx bios 0x1FC0B94C ZozoDIRA_func_1FC0B94C
//@psx cont ZozoDIRA_func_1FC0B94C 0x1FC0B94C 0xBFC0B960
//@psx cont ZozoDIRA_func_1FC0B94C 0x1FC0B94C 0xBFC0B968
//@psx cont ZozoDIRA_func_1FC0B94C 0x1FC0B94C 0xBFC0B9B0
void ZozoDIRA_func_1FC0B94C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B94C)
    PSX_BLOCK(ctx, 0x8003144C, 5) {
        steps(ctx, 1);                                  // addiu sp, sp, -24
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, 0x80031450, RA, SP, 20) || !sw(ctx, 0x80031454, A1, SP, 28))
            PSX_LEAVE();
        steps(ctx, 2);                                  // bnez a0; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0xBFC0B9B0, 0xBFC0B960);
    }
    PSX_RESUME(0xBFC0B960)
    PSX_BLOCK(ctx, 0x80031460, 2) {
        steps(ctx, 2);                                  // jal ready wait; nop
        PSX_CALL(ctx, READY_WAIT, 0x80031468);
    }
    PSX_RESUME(0xBFC0B968)
    PSX_BLOCK(ctx, 0x80031468, 18) {
        lb(ctx, V0, SP, 30, false);
        lb(ctx, V1, SP, 29, false);
        lb(ctx, A0, SP, 28, false);
        steps(ctx, 7);                                  // sll; sll; or; or; lui; or; lui a1
        set(ctx, V0, FILL | ((reg(ctx, V0) << 16 | reg(ctx, V1) << 8 | reg(ctx, A0)) & COLOUR_MASK));
        set(ctx, A1, IO_PAGE);
        if (!sw(ctx, 0x80031490, V0, A1, GP0) || !sw(ctx, 0x80031494, ZERO, A1, GP0))
            PSX_LEAVE();
        steps(ctx, 2);                                  // lui/ori v0
        set(ctx, V0, FILL_SIZE);
        if (!sw(ctx, 0x800314A0, V0, A1, GP0) || !lw(ctx, 0x800314A4, RA, SP, 20))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jr ra; addiu sp, sp, 24
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0B9B0)                              // the flip path
    PSX_BLOCK(ctx, 0x800314B0, 1) {
        steps(ctx, 1);
        static char message[96];
        std::snprintf(message, sizeof message,
                      "shell clear: double-buffer flip requested (a0=0x%08X ra=0x%08X), not supported",
                      reg(ctx, A0), reg(ctx, RA));
        trap_crash(message);
    }
    PSX_ROUTINE_END(ctx)
}

// Vertical-blank wait: s0 = the idle routine, called on every unsuccessful poll. a0 nonzero
// waits on the GPU's field bits unless the host identification is at the debug port; a0 = 0
// waits on I_STAT bit 0 with the vertical-blank enable set in I_MASK for the duration.
// GPU wait: s1 = the I/O page, s2 = the variable page; interrupt wait: s1 = the uncached I/O
// page, s2 = the saved mask.
//@psx routine ZozoDIRA_func_1FC0BAA8
//@psx bios 0x1FC0BAA8 ZozoDIRA_func_1FC0BAA8
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BAC8
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BADC
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BAF0
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BAF8
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB00
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB08
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB10
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB18
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB20
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB28
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB30
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB44
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB58
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB60
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB68
//@psx cont ZozoDIRA_func_1FC0BAA8 0x1FC0BAA8 0xBFC0BB78
void ZozoDIRA_func_1FC0BAA8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0BAA8)
    PSX_BLOCK(ctx, 0x800315A8, 8) {
        steps(ctx, 1);                                  // addiu sp, sp, -32
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, 0x800315AC, S0, SP, 16) || !sw(ctx, 0x800315B0, S1, SP, 20) ||
            !sw(ctx, 0x800315B4, S2, SP, 24) || !sw(ctx, 0x800315B8, RA, SP, 28))
            PSX_LEAVE();
        steps(ctx, 3);                                  // move s0, a1; beqz a0; lui s1 (delay)
        set(ctx, S0, reg(ctx, A1));
        set(ctx, S1, IO_PAGE);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0BB30, 0xBFC0BAC8);
    }
    PSX_RESUME(0xBFC0BAC8)
    PSX_BLOCK(ctx, 0x800315C8, 5) {
        if (!lw(ctx, 0x800315C8, V0, S1, DEBUG_PORT))
            PSX_LEAVE();
        steps(ctx, 4);                                  // lui/ori v1; beq; lui s2 (delay)
        set(ctx, V1, HOST_ID);
        set(ctx, S2, VAR_PAGE);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC0BB30, 0xBFC0BADC);
    }
    PSX_RESUME(0xBFC0BADC)
    PSX_BLOCK(ctx, 0x800315DC, 5) {
        if (!lw(ctx, 0x800315DC, V0, S1, GP1) || !lw(ctx, 0x800315E0, V1, S2, FIELD_PHASE))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0BB08, 0xBFC0BAF0);
    }
    PSX_RESUME(0xBFC0BAF0)                              // phase 0: bit 31 set, bit 13 clear
    PSX_BLOCK(ctx, 0x800315F0, 2) {
        steps(ctx, 2);                                  // bgez v0; andi v1 (delay)
        set(ctx, V1, reg(ctx, V0) & GPUSTAT_BIT13);
        PSX_BRANCH(ctx, (reg(ctx, V0) & GPUSTAT_FIELD) == 0, 0xBFC0BB20, 0xBFC0BAF8);
    }
    PSX_RESUME(0xBFC0BAF8)
    PSX_BLOCK(ctx, 0x800315F8, 2) {
        steps(ctx, 2);                                  // bnez v1; li v0, 1 (delay)
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC0BB20, 0xBFC0BB00);
    }
    PSX_RESUME(0xBFC0BB00)
    PSX_BLOCK(ctx, 0x80031600, 2) {
        steps(ctx, 1);                                  // b done
        if (!sw(ctx, 0x80031604, V0, S2, FIELD_PHASE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0BB78);
    }
    PSX_RESUME(0xBFC0BB08)                              // phase 1: bit 31 clear, bit 13 set
    PSX_BLOCK(ctx, 0x80031608, 2) {
        steps(ctx, 2);                                  // bltz v0; andi v1 (delay)
        set(ctx, V1, reg(ctx, V0) & GPUSTAT_BIT13);
        PSX_BRANCH(ctx, (reg(ctx, V0) & GPUSTAT_FIELD) != 0, 0xBFC0BB20, 0xBFC0BB10);
    }
    PSX_RESUME(0xBFC0BB10)
    PSX_BLOCK(ctx, 0x80031610, 2) {
        steps(ctx, 2);                                  // beqz v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0BB20, 0xBFC0BB18);
    }
    PSX_RESUME(0xBFC0BB18)
    PSX_BLOCK(ctx, 0x80031618, 2) {
        steps(ctx, 1);                                  // b done
        if (!sw(ctx, 0x8003161C, ZERO, S2, FIELD_PHASE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0BB78);
    }
    PSX_RESUME(0xBFC0BB20)                              // idle call, then poll again
    PSX_BLOCK(ctx, 0x80031620, 2) {
        steps(ctx, 2);                                  // jalr s0; nop
        PSX_CALL(ctx, reg(ctx, S0), 0x80031628);
    }
    PSX_RESUME(0xBFC0BB28)
    PSX_BLOCK(ctx, 0x80031628, 2) {
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0BADC);
    }
    PSX_RESUME(0xBFC0BB30)                              // interrupt-controller wait
    PSX_BLOCK(ctx, 0x80031630, 5) {
        steps(ctx, 1);                                  // lui s1, 0xBF80
        set(ctx, S1, IO_PAGE_UNCACHED);
        if (!lw(ctx, 0x80031634, S2, S1, I_MASK))
            PSX_LEAVE();
        steps(ctx, 2);                                  // nop; ori v0, s2, 1
        set(ctx, V0, reg(ctx, S2) | 1);
        if (!sw(ctx, 0x80031640, V0, S1, I_MASK))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0BB44)
    PSX_BLOCK(ctx, 0x80031644, 5) {
        if (!lw(ctx, 0x80031644, V1, S1, I_STAT))
            PSX_LEAVE();
        steps(ctx, 4);                                  // nop; andi; bnez; nop
        set(ctx, V0, reg(ctx, V1) & 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0BB68, 0xBFC0BB58);
    }
    PSX_RESUME(0xBFC0BB58)
    PSX_BLOCK(ctx, 0x80031658, 2) {
        steps(ctx, 2);                                  // jalr s0; nop
        PSX_CALL(ctx, reg(ctx, S0), 0x80031660);
    }
    PSX_RESUME(0xBFC0BB60)
    PSX_BLOCK(ctx, 0x80031660, 2) {
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0BB44);
    }
    PSX_RESUME(0xBFC0BB68)
    PSX_BLOCK(ctx, 0x80031668, 4) {
        steps(ctx, 2);                                  // li v0, -2; and v1, v1, v0
        set(ctx, V0, 0xFFFFFFFEu);
        set(ctx, V1, reg(ctx, V1) & reg(ctx, V0));
        if (!sw(ctx, 0x80031670, V1, S1, I_STAT) || !sw(ctx, 0x80031674, S2, S1, I_MASK))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0BB78)
    PSX_BLOCK(ctx, 0x80031678, 6) {
        if (!lw(ctx, 0x80031678, RA, SP, 28) || !lw(ctx, 0x8003167C, S2, SP, 24) ||
            !lw(ctx, 0x80031680, S1, SP, 20) || !lw(ctx, 0x80031684, S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jr ra; addiu sp, sp, 32
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Display set-up: GPU reset, 640 x 480 interlaced mode (PAL with a nonzero a0), display ranges
// and area, then the drawing area and offset, each after a ready wait. a1 = the I/O page,
// which the ready wait keeps.
//@psx routine ZozoDIRA_func_1FC0BB94
//@psx bios 0x1FC0BB94 ZozoDIRA_func_1FC0BB94
//@psx cont ZozoDIRA_func_1FC0BB94 0x1FC0BB94 0xBFC0BBE8
//@psx cont ZozoDIRA_func_1FC0BB94 0x1FC0BB94 0xBFC0BBF8
//@psx cont ZozoDIRA_func_1FC0BB94 0x1FC0BB94 0xBFC0BC0C
void ZozoDIRA_func_1FC0BB94(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0BB94)
    PSX_BLOCK(ctx, 0x80031694, 21) {
        steps(ctx, 1);                                  // addiu sp, sp, -24
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, 0x80031698, RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);                                  // lui a1, 0x1F80
        set(ctx, A1, IO_PAGE);
        if (!sw(ctx, 0x800316A0, ZERO, A1, GP1))
            PSX_LEAVE();
        steps(ctx, 5);                                  // sltu; sll; lui; ori; or
        set(ctx, A0, reg(ctx, A0) != 0 ? GP1_PAL : 0);
        set(ctx, V0, GP1_MODE | reg(ctx, A0));
        if (!sw(ctx, 0x800316B8, V0, A1, GP1))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, V0, GP1_H_RANGE);
        if (!sw(ctx, 0x800316C4, V0, A1, GP1))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, V0, GP1_V_RANGE);
        if (!sw(ctx, 0x800316D0, V0, A1, GP1))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, V0, GP1_AREA);
        if (!sw(ctx, 0x800316DC, V0, A1, GP1))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal ready wait; nop
        PSX_CALL(ctx, READY_WAIT, 0x800316E8);
    }
    PSX_RESUME(0xBFC0BBE8)
    PSX_BLOCK(ctx, 0x800316E8, 4) {
        steps(ctx, 1);
        set(ctx, V0, GP0_AREA_TL);
        if (!sw(ctx, 0x800316EC, V0, A1, GP0))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal ready wait; nop
        PSX_CALL(ctx, READY_WAIT, 0x800316F8);
    }
    PSX_RESUME(0xBFC0BBF8)
    PSX_BLOCK(ctx, 0x800316F8, 5) {
        steps(ctx, 2);
        set(ctx, V0, GP0_AREA_BR);
        if (!sw(ctx, 0x80031700, V0, A1, GP0))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal ready wait; nop
        PSX_CALL(ctx, READY_WAIT, 0x8003170C);
    }
    PSX_RESUME(0xBFC0BC0C)
    PSX_BLOCK(ctx, 0x8003170C, 6) {
        steps(ctx, 1);
        set(ctx, V0, GP0_OFFSET);
        if (!sw(ctx, 0x80031710, V0, A1, GP0) || !lw(ctx, 0x80031714, RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; jr ra; addiu sp, sp, 24
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
