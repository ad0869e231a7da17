// The disc check's service step: its 56-byte frame (s0-s5 at +28.., ra at +52), the DMA end
// checks of states 8 and 12, the pending retry and the controller poll; the retries' GetID and
// restart. s0 = s2 = the variable page, s1 = the I/O page.
#include "shell_kit.h"

using namespace shell;

namespace {

constexpr uint32_t EPILOGUE = 0x80030E78, DMA_CHECK = 0x80030E9C, STEP5 = 0x80030E04, POLL = 0x80030F10,
                   RETRY_HIGH = 0x80030ED4, RESTART = 0x80030EEC, SEND_GETTN = 0x80031048,
                   COMMAND_TAIL = 0x80031030, CD_START = 0x80030D18;
constexpr int16_t DMA3_CONTROL = 0x10B8, DICR = 0x10F4;
constexpr uint32_t DMA_BUSY = 0x01000000, DICR_ACK_CH3 = 0x88000000;
constexpr uint32_t CMD_GETID = 0x1A;

} // namespace

// Service step: a0 = the retry delay (0 from the vertical-blank callback).
//@psx routine ZozoDIRA_func_1FC0B2B0
//@psx bios 0x1FC0B2B0 ZozoDIRA_func_1FC0B2B0
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B2E8
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B2F4
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B2FC
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B304
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B318
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B320
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B328
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B330
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B344
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B34C
//@psx cont ZozoDIRA_func_1FC0B2B0 0x1FC0B2B0 0xBFC0B358
void ZozoDIRA_func_1FC0B2B0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B2B0)
    PSX_BLOCK(ctx, 0x80030DB0, 14) {
        steps(ctx, 1);                                  // addiu sp, sp, -56
        set(ctx, SP, reg(ctx, SP) - 56);
        uint32_t pc = 0x80030DB4;
        for (int k = 0; k < 6; ++k, pc += 4)
            if (!sw(ctx, pc, S0 + k, SP, static_cast<int16_t>(28 + 4 * k)))
                PSX_LEAVE();
        if (!sw(ctx, pc, RA, SP, 52))
            PSX_LEAVE();
        steps(ctx, 2);                                  // lui s0, 0x8004; lui s1, 0x1F80
        set(ctx, S0, VAR_PAGE);
        set(ctx, S1, IO_PAGE);
        if (!lw(ctx, 0x80030DD8, V1, S0, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // li v0, 12; beq; li a2, 13 (delay)
        set(ctx, V0, 12);
        set(ctx, A2, 13);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) == 12, DMA_CHECK, 0xBFC0B2E8);
    }
    PSX_RESUME(0xBFC0B2E8)
    PSX_BLOCK(ctx, 0x80030DE8, 3) {
        rest(ctx);                                      // li v0, 14; beq; li v0, 8
        const bool checked = reg(ctx, V1) == 14;
        set(ctx, V0, 8);
        PSX_BRANCH_OUT(ctx, checked, EPILOGUE, 0xBFC0B2F4);
    }
    PSX_RESUME(0xBFC0B2F4)
    PSX_BLOCK(ctx, 0x80030DF4, 2) {
        rest(ctx);                                      // bne v1, v0; li a2, 9
        set(ctx, A2, 9);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0xBFC0B304, 0xBFC0B2FC);
    }
    PSX_RESUME(0xBFC0B2FC)                              // state 8: the DMA check, next state 9
    PSX_BLOCK(ctx, 0x80030DFC, 2) {
        rest(ctx);
        PSX_JUMP(ctx, DMA_CHECK);
    }
    PSX_RESUME(0xBFC0B304)                              // retry delay 0: poll
    PSX_BLOCK(ctx, 0x80030E04, 5) {
        steps(ctx, 1);
        set(ctx, S2, VAR_PAGE);
        if (!lw(ctx, 0x80030E08, V0, S2, CD_RETRY_DELAY))
            PSX_LEAVE();
        rest(ctx);                                      // nop; beqz v0, poll; li a1, 1
        set(ctx, A1, 1);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, POLL, 0xBFC0B318);
    }
    PSX_RESUME(0xBFC0B318)
    PSX_BLOCK(ctx, 0x80030E18, 2) {
        rest(ctx);                                      // beqz a0; sltu v1, v0, a0
        set(ctx, V1, reg(ctx, V0) < reg(ctx, A0) ? 1 : 0);
        PSX_BRANCH_OUT(ctx, reg(ctx, A0) == 0, EPILOGUE, 0xBFC0B320);
    }
    PSX_RESUME(0xBFC0B320)
    PSX_BLOCK(ctx, 0x80030E20, 2) {
        rest(ctx);                                      // beqz v1; addiu v0, v0, 1
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0B330, 0xBFC0B328);
    }
    PSX_RESUME(0xBFC0B328)
    PSX_BLOCK(ctx, 0x80030E28, 2) {
        steps(ctx, 1);
        if (!sw(ctx, 0x80030E2C, V0, S2, CD_RETRY_DELAY))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_RESUME(0xBFC0B330)                              // the delay ran out: the state's retry
    PSX_BLOCK(ctx, 0x80030E30, 5) {
        if (!sw(ctx, 0x80030E30, ZERO, S2, CD_RETRY_DELAY) || !lw(ctx, 0x80030E34, V1, S0, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // li v0, 3; beq; sltiu v0, v1, 4
        const bool three = reg(ctx, V1) == 3;
        set(ctx, V0, reg(ctx, V1) < 4 ? 1 : 0);
        PSX_BRANCH_OUT(ctx, three, SEND_GETTN, 0xBFC0B344);
    }
    PSX_RESUME(0xBFC0B344)
    PSX_BLOCK(ctx, 0x80030E44, 2) {
        rest(ctx);                                      // beqz v0; addiu v1, v1, -1
        set(ctx, V1, reg(ctx, V1) - 1);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, RETRY_HIGH, 0xBFC0B34C);
    }
    PSX_RESUME(0xBFC0B34C)
    PSX_BLOCK(ctx, 0x80030E4C, 3) {
        rest(ctx);                                      // sltiu v0, v1, 2; bnez; nop
        set(ctx, V0, reg(ctx, V1) < 2 ? 1 : 0);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, RESTART, 0xBFC0B358);
    }
    PSX_RESUME(0xBFC0B358)
    PSX_BLOCK(ctx, 0x80030E58, 2) {
        rest(ctx);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// DMA end check (states 8 and 12, a2 = the next state): busy goes on with the retry and poll;
// idle acknowledges channel 3's flag first. 0x80030ED4: the retry of states 4 and above
// (v1 = state - 1): GetID in state 4, nothing above.
//@psx routine ZozoDIRA_func_1FC0B39C
//@psx bios 0x1FC0B39C ZozoDIRA_func_1FC0B39C
//@psx cont ZozoDIRA_func_1FC0B39C 0x1FC0B39C 0xBFC0B3B4
//@psx cont ZozoDIRA_func_1FC0B39C 0x1FC0B39C 0xBFC0B3D4
void ZozoDIRA_func_1FC0B39C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B39C)
    PSX_BLOCK(ctx, 0x80030E9C, 6) {
        if (!lw(ctx, 0x80030E9C, V0, S1, DMA3_CONTROL))
            PSX_LEAVE();
        rest(ctx);                                      // lui v1; and; bnez; nop; nop
        set(ctx, V1, DMA_BUSY);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, STEP5, 0xBFC0B3B4);
    }
    PSX_RESUME(0xBFC0B3B4)
    PSX_BLOCK(ctx, 0x80030EB4, 8) {
        if (!lw(ctx, 0x80030EB4, V0, S1, DICR))
            PSX_LEAVE();
        steps(ctx, 4);                                  // sll; srl; lui v1; or
        set(ctx, V0, (reg(ctx, V0) & 0x00FFFFFF) | DICR_ACK_CH3);
        set(ctx, V1, DICR_ACK_CH3);
        if (!sw(ctx, 0x80030EC8, V0, S1, DICR))
            PSX_LEAVE();
        steps(ctx, 1);                                  // j step 5
        if (!sw(ctx, 0x80030ED0, A2, S0, CD_STATE))
            PSX_LEAVE();
        PSX_JUMP(ctx, STEP5);
    }
    PSX_RESUME(0xBFC0B3D4)
    PSX_BLOCK(ctx, 0x80030ED4, 3) {
        rest(ctx);                                      // li v0, 3; bne v1, v0; nop
        set(ctx, V0, 3);
        if (reg(ctx, V1) != reg(ctx, V0))
            PSX_JUMP(ctx, EPILOGUE);
        PSX_RUN_ON(ctx, 0x80030EE0);
    }
    PSX_ROUTINE_END(ctx)
}

// Send GetID; 0x80030EEC: release the frame and continue at the start routine (Init again).
//@psx routine ZozoDIRA_func_1FC0B3E0
//@psx bios 0x1FC0B3E0 ZozoDIRA_func_1FC0B3E0
//@psx cont ZozoDIRA_func_1FC0B3E0 0x1FC0B3E0 0xBFC0B3EC
void ZozoDIRA_func_1FC0B3E0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B3E0)
    PSX_BLOCK(ctx, 0x80030EE0, 3) {
        sb(ctx, 0x80030EE0, ZERO, S1, CD_INDEX);
        rest(ctx);                                      // j command tail; li v1, 0x1A
        set(ctx, V1, CMD_GETID);
        PSX_JUMP(ctx, COMMAND_TAIL);
    }
    PSX_RESUME(0xBFC0B3EC)
    PSX_BLOCK(ctx, 0x80030EEC, 9) {
        if (!lw(ctx, 0x80030EEC, RA, SP, 52))
            PSX_LEAVE();
        uint32_t pc = 0x80030EF0;
        for (int k = 5; k >= 0; --k, pc += 4)
            if (!lw(ctx, pc, S0 + k, SP, static_cast<int16_t>(28 + 4 * k)))
                PSX_LEAVE();
        rest(ctx);                                      // j start; addiu sp, sp, 56
        set(ctx, SP, reg(ctx, SP) + 56);
        PSX_JUMP(ctx, CD_START);
    }
    PSX_ROUTINE_END(ctx)
}
