// The disc check's polled driver: the shared epilogue of the service step's frame, the
// interrupt-flag poll, the INT1/INT2/INT3/INT5 dispatch through the shell's tables and the state
// handlers. All run inside the service step's 56-byte frame with s0 = the variable page, and
// leave through the epilogue. s1 = the I/O page (set by the step), a0 = the same where a handler
// loads it; the command tail 0x80031030 sends the byte in v1 with index 0 already selected.
#include "shell_kit.h"

using namespace shell;

namespace {

constexpr uint32_t EPILOGUE = 0x80030E78, COMMAND_TAIL = 0x80031030, READN_TAIL = 0x80031358;
constexpr uint32_t SECTOR_TRANSFER = 0x80030C84;
constexpr int16_t IRQ_TABLE = 0x35B4, COMPLETE_TABLE = 0x35C8, ACK_TABLE = 0x35FC;
constexpr uint32_t CMD_INIT = 0x0A, CMD_GETTN = 0x13, CMD_GETID = 0x1A, CMD_SETMODE = 0x0E, CMD_SETLOC = 0x02,
                   CMD_READN = 0x06;
constexpr uint32_t SETLOC_SECOND = 0x02, SETLOC_SECTOR = 0x16;
constexpr uint32_t LAST_COUNTED_ERROR = 20;

// lui a0, 0x1F80
inline void io_base(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, A0, IO_PAGE);
}

} // namespace

// Shared epilogue: restore ra and s5-s0, release the 56 bytes, return to the step's caller.
//@psx routine ZozoDIRA_func_1FC0B378
//@psx bios 0x1FC0B378 ZozoDIRA_func_1FC0B378
void ZozoDIRA_func_1FC0B378(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B378)
    PSX_BLOCK(ctx, 0x80030E78, 9) {
        if (!lw(ctx, 0x80030E78, RA, SP, 52))
            PSX_LEAVE();
        uint32_t pc = 0x80030E7C;
        for (int k = 5; k >= 0; --k, pc += 4)
            if (!lw(ctx, pc, S0 + k, SP, static_cast<int16_t>(28 + 4 * k)))
                PSX_LEAVE();
        rest(ctx);                                      // jr ra; addiu sp, sp, 56
        set(ctx, SP, reg(ctx, SP) + 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Interrupt poll (a1 = 1): f in s4, f & 0x18 in s3; acknowledge, then the type's handler.
//@psx routine ZozoDIRA_func_1FC0B410
//@psx bios 0x1FC0B410 ZozoDIRA_func_1FC0B410
//@psx cont ZozoDIRA_func_1FC0B410 0x1FC0B410 0xBFC0B430
//@psx cont ZozoDIRA_func_1FC0B410 0x1FC0B410 0xBFC0B43C
//@psx cont ZozoDIRA_func_1FC0B410 0x1FC0B410 0xBFC0B444
//@psx cont ZozoDIRA_func_1FC0B410 0x1FC0B410 0xBFC0B450
//@psx cont ZozoDIRA_func_1FC0B410 0x1FC0B410 0xBFC0B468
void ZozoDIRA_func_1FC0B410(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B410)
    PSX_BLOCK(ctx, 0x80030F10, 8) {
        io_base(ctx);
        sb(ctx, 0x80030F14, A1, A0, CD_INDEX);
        steps(ctx, 1);                                  // lui a2, 0xBF80
        set(ctx, A2, IO_PAGE_UNCACHED);
        lb(ctx, S4, A2, CD_REG3, false);
        rest(ctx);                                      // nop; andi v0; beqz; andi s3 (delay)
        set(ctx, V0, reg(ctx, S4) & 7);
        set(ctx, S3, reg(ctx, S4) & 0x18);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0B43C, 0xBFC0B430);
    }
    PSX_RESUME(0xBFC0B430)
    PSX_BLOCK(ctx, 0x80030F30, 3) {
        sb(ctx, 0x80030F30, A1, A0, CD_INDEX);
        steps(ctx, 1);
        set(ctx, V0, 7);
        sb(ctx, 0x80030F38, V0, A0, CD_REG3);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B43C)
    PSX_BLOCK(ctx, 0x80030F3C, 2) {
        rest(ctx);                                      // beqz s3; nop
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0xBFC0B450, 0xBFC0B444);
    }
    PSX_RESUME(0xBFC0B444)
    PSX_BLOCK(ctx, 0x80030F44, 3) {
        sb(ctx, 0x80030F44, A1, A0, CD_INDEX);
        sb(ctx, 0x80030F48, S3, A0, CD_REG3);
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B450)
    PSX_BLOCK(ctx, 0x80030F50, 6) {
        rest(ctx);                                      // andi; addiu; andi; sltiu; beqz; sll
        set(ctx, V0, ((reg(ctx, S4) & 7) - 1) & 0xFF);
        set(ctx, V1, reg(ctx, V0) < 5 ? 1 : 0);
        set(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) == 0, EPILOGUE, 0xBFC0B468);
    }
    PSX_RESUME(0xBFC0B468)
    PSX_BLOCK(ctx, 0x80030F68, 6) {
        steps(ctx, 2);                                  // lui at, 0x8004; addu at, at, v0
        set(ctx, AT, VAR_PAGE + reg(ctx, V0));
        if (!lw(ctx, 0x80030F70, V0, AT, IRQ_TABLE))
            PSX_LEAVE();
        rest(ctx);                                      // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// INT1, data ready: drop one response byte; in states 7 and 11 the sector transfer, then the
// next state (8 or 12) from v0.
//@psx routine ZozoDIRA_func_1FC0B484
//@psx bios 0x1FC0B484 ZozoDIRA_func_1FC0B484
//@psx cont ZozoDIRA_func_1FC0B484 0x1FC0B484 0xBFC0B4A0
//@psx cont ZozoDIRA_func_1FC0B484 0x1FC0B484 0xBFC0B4A8
//@psx cont ZozoDIRA_func_1FC0B484 0x1FC0B484 0xBFC0B4B0
//@psx cont ZozoDIRA_func_1FC0B484 0x1FC0B484 0xBFC0B4B8
//@psx cont ZozoDIRA_func_1FC0B484 0x1FC0B484 0xBFC0B4C0
//@psx cont ZozoDIRA_func_1FC0B484 0x1FC0B484 0xBFC0B4C8
void ZozoDIRA_func_1FC0B484(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B484)
    PSX_BLOCK(ctx, 0x80030F84, 7) {
        io_base(ctx);
        sb(ctx, 0x80030F88, ZERO, A0, CD_INDEX);
        lb(ctx, V0, A0, CD_REG1, false);
        if (!lw(ctx, 0x80030F90, V1, S0, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // li v0, 7; bne v1, v0; li v0, 11
        const bool seven = reg(ctx, V1) == 7;
        set(ctx, V0, 11);
        PSX_BRANCH(ctx, !seven, 0xBFC0B4B0, 0xBFC0B4A0);
    }
    PSX_RESUME(0xBFC0B4A0)
    PSX_BLOCK(ctx, 0x80030FA0, 2) {
        rest(ctx);                                      // jal sector transfer; nop
        PSX_CALL(ctx, SECTOR_TRANSFER, 0x80030FA8);
    }
    PSX_RESUME(0xBFC0B4A8)
    PSX_BLOCK(ctx, 0x80030FA8, 2) {
        rest(ctx);                                      // b; li v0, 8
        set(ctx, V0, 8);
        PSX_GOTO(ctx, 0xBFC0B4C8);
    }
    PSX_RESUME(0xBFC0B4B0)
    PSX_BLOCK(ctx, 0x80030FB0, 2) {
        rest(ctx);                                      // bne v1, v0; nop
        PSX_BRANCH_OUT(ctx, reg(ctx, V1) != reg(ctx, V0), EPILOGUE, 0xBFC0B4B8);
    }
    PSX_RESUME(0xBFC0B4B8)
    PSX_BLOCK(ctx, 0x80030FB8, 2) {
        rest(ctx);                                      // jal sector transfer; nop
        PSX_CALL(ctx, SECTOR_TRANSFER, 0x80030FC0);
    }
    PSX_RESUME(0xBFC0B4C0)
    PSX_BLOCK(ctx, 0x80030FC0, 2) {
        rest(ctx);                                      // li v0, 12; nop
        set(ctx, V0, 12);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B4C8)
    PSX_BLOCK(ctx, 0x80030FC8, 2) {
        steps(ctx, 1);                                  // j epilogue
        if (!sw(ctx, 0x80030FCC, V0, S0, CD_STATE))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// INT2, completion: drop one response byte; the state's completion handler from the table.
//@psx routine ZozoDIRA_func_1FC0B4D0
//@psx bios 0x1FC0B4D0 ZozoDIRA_func_1FC0B4D0
//@psx cont ZozoDIRA_func_1FC0B4D0 0x1FC0B4D0 0xBFC0B4F4
void ZozoDIRA_func_1FC0B4D0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B4D0)
    PSX_BLOCK(ctx, 0x80030FD0, 9) {
        io_base(ctx);
        sb(ctx, 0x80030FD4, ZERO, A0, CD_INDEX);
        lb(ctx, V0, A0, CD_REG1, false);
        if (!lw(ctx, 0x80030FDC, V1, S0, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // nop; addiu; sltiu; beqz; sll
        set(ctx, V1, reg(ctx, V1) - 1);
        set(ctx, V0, reg(ctx, V1) < 13 ? 1 : 0);
        set(ctx, V1, reg(ctx, V1) << 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, EPILOGUE, 0xBFC0B4F4);
    }
    PSX_RESUME(0xBFC0B4F4)
    PSX_BLOCK(ctx, 0x80030FF4, 6) {
        steps(ctx, 2);
        set(ctx, AT, VAR_PAGE + reg(ctx, V1));
        if (!lw(ctx, 0x80030FFC, V0, AT, COMPLETE_TABLE))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// INT2 in state 1: the second Init, state 2, errors cleared; 0x80031030 sends v1 and leaves.
//@psx routine ZozoDIRA_func_1FC0B514
//@psx bios 0x1FC0B514 ZozoDIRA_func_1FC0B514
//@psx cont ZozoDIRA_func_1FC0B514 0x1FC0B514 0xBFC0B530
void ZozoDIRA_func_1FC0B514(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B514)
    PSX_BLOCK(ctx, 0x80031014, 7) {
        steps(ctx, 1);
        set(ctx, V0, 2);
        if (!sw(ctx, 0x80031018, V0, S0, CD_STATE) || !sw(ctx, 0x8003101C, ZERO, S0, CD_ERROR_COUNT))
            PSX_LEAVE();
        io_base(ctx);
        sb(ctx, 0x80031024, ZERO, A0, CD_INDEX);
        rest(ctx);                                      // li v1, 0x0A; nop
        set(ctx, V1, CMD_INIT);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B530)
    PSX_BLOCK(ctx, 0x80031030, 2) {
        steps(ctx, 1);                                  // j epilogue
        sb(ctx, 0x80031034, V1, S1, CD_REG1);
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// INT2 in state 2: state 3, errors cleared; 0x80031048 sends GetTN.
//@psx routine ZozoDIRA_func_1FC0B538
//@psx bios 0x1FC0B538 ZozoDIRA_func_1FC0B538
//@psx cont ZozoDIRA_func_1FC0B538 0x1FC0B538 0xBFC0B548
void ZozoDIRA_func_1FC0B538(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B538)
    PSX_BLOCK(ctx, 0x80031038, 4) {
        steps(ctx, 1);
        set(ctx, V0, 3);
        if (!sw(ctx, 0x8003103C, V0, S0, CD_STATE) || !sw(ctx, 0x80031040, ZERO, S0, CD_ERROR_COUNT))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B548)
    PSX_BLOCK(ctx, 0x80031048, 4) {
        io_base(ctx);
        sb(ctx, 0x8003104C, ZERO, A0, CD_INDEX);
        rest(ctx);                                      // j command tail; li v1, 0x13
        set(ctx, V1, CMD_GETTN);
        PSX_JUMP(ctx, COMMAND_TAIL);
    }
    PSX_ROUTINE_END(ctx)
}

// INT2 in state 4: drop the remaining 7 identification bytes, Setmode 0x00, state 5.
//@psx routine ZozoDIRA_func_1FC0B558
//@psx bios 0x1FC0B558 ZozoDIRA_func_1FC0B558
//@psx cont ZozoDIRA_func_1FC0B558 0x1FC0B558 0xBFC0B564
//@psx cont ZozoDIRA_func_1FC0B558 0x1FC0B558 0xBFC0B574
void ZozoDIRA_func_1FC0B558(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B558)
    PSX_BLOCK(ctx, 0x80031058, 3) {
        io_base(ctx);
        rest(ctx);                                      // li v0, 7; nop
        set(ctx, V0, 7);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B564)
    PSX_BLOCK(ctx, 0x80031064, 4) {
        lb(ctx, V1, A0, CD_REG1, false);
        rest(ctx);                                      // addiu v0, -1; bnez; nop
        set(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0B564, 0xBFC0B574);
    }
    PSX_RESUME(0xBFC0B574)
    PSX_BLOCK(ctx, 0x80031074, 7) {
        sb(ctx, 0x80031074, ZERO, A0, CD_INDEX);
        sb(ctx, 0x80031078, ZERO, A0, CD_REG2);
        steps(ctx, 1);
        set(ctx, V1, CMD_SETMODE);
        sb(ctx, 0x80031080, V1, A0, CD_REG1);
        steps(ctx, 2);                                  // li v0, 5; j epilogue
        set(ctx, V0, 5);
        if (!sw(ctx, 0x8003108C, V0, S0, CD_STATE))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// INT3, acknowledge: the state's acknowledge handler from the table; reads no byte itself.
//@psx routine ZozoDIRA_func_1FC0B7A0
//@psx bios 0x1FC0B7A0 ZozoDIRA_func_1FC0B7A0
//@psx cont ZozoDIRA_func_1FC0B7A0 0x1FC0B7A0 0xBFC0B7B8
void ZozoDIRA_func_1FC0B7A0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B7A0)
    PSX_BLOCK(ctx, 0x800312A0, 6) {
        if (!lw(ctx, 0x800312A0, V1, S0, CD_STATE))
            PSX_LEAVE();
        rest(ctx);                                      // nop; addiu; sltiu; beqz; sll
        set(ctx, V1, reg(ctx, V1) - 1);
        set(ctx, V0, reg(ctx, V1) < 10 ? 1 : 0);
        set(ctx, V1, reg(ctx, V1) << 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, EPILOGUE, 0xBFC0B7B8);
    }
    PSX_RESUME(0xBFC0B7B8)
    PSX_BLOCK(ctx, 0x800312B8, 6) {
        steps(ctx, 2);
        set(ctx, AT, VAR_PAGE + reg(ctx, V1));
        if (!lw(ctx, 0x800312C0, V0, AT, ACK_TABLE))
            PSX_LEAVE();
        rest(ctx);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// Generic handler: read and drop one response byte.
//@psx routine ZozoDIRA_func_1FC0B7D4
//@psx bios 0x1FC0B7D4 ZozoDIRA_func_1FC0B7D4
void ZozoDIRA_func_1FC0B7D4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B7D4)
    PSX_BLOCK(ctx, 0x800312D4, 4) {
        io_base(ctx);
        lb(ctx, V0, A0, CD_REG1, false);
        rest(ctx);                                      // j epilogue; nop
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// INT3 in state 3: the three GetTN bytes, state 4, GetID.
//@psx routine ZozoDIRA_func_1FC0B7EC
//@psx bios 0x1FC0B7EC ZozoDIRA_func_1FC0B7EC
void ZozoDIRA_func_1FC0B7EC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B7EC)
    PSX_BLOCK(ctx, 0x800312EC, 9) {
        io_base(ctx);
        lb(ctx, V0, A0, CD_REG1, false);
        lb(ctx, V0, A0, CD_REG1, false);
        lb(ctx, V0, A0, CD_REG1, false);
        steps(ctx, 1);
        set(ctx, V0, 4);
        if (!sw(ctx, 0x80031300, V0, S0, CD_STATE))
            PSX_LEAVE();
        sb(ctx, 0x80031304, ZERO, A0, CD_INDEX);
        rest(ctx);                                      // j command tail; li v1, 0x1A
        set(ctx, V1, CMD_GETID);
        PSX_JUMP(ctx, COMMAND_TAIL);
    }
    PSX_ROUTINE_END(ctx)
}

// INT3 in state 5: one byte, Setloc 00:02:16, state 6.
//@psx routine ZozoDIRA_func_1FC0B810
//@psx bios 0x1FC0B810 ZozoDIRA_func_1FC0B810
void ZozoDIRA_func_1FC0B810(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B810)
    PSX_BLOCK(ctx, 0x80031310, 12) {
        io_base(ctx);
        lb(ctx, V0, A0, CD_REG1, false);
        sb(ctx, 0x80031318, ZERO, A0, CD_INDEX);
        sb(ctx, 0x8003131C, ZERO, A0, CD_REG2);
        steps(ctx, 1);
        set(ctx, V0, SETLOC_SECOND);
        sb(ctx, 0x80031324, V0, A0, CD_REG2);
        steps(ctx, 1);
        set(ctx, V1, SETLOC_SECTOR);
        sb(ctx, 0x8003132C, V1, A0, CD_REG2);
        set(ctx, V0, CMD_SETLOC);
        sb(ctx, 0x80031330, V0, A0, CD_REG1);
        steps(ctx, 2);                                  // li v0, 6; j epilogue
        set(ctx, V0, 6);
        if (!sw(ctx, 0x8003133C, V0, S0, CD_STATE))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// INT3 in state 6: one byte, state 7; 0x80031358 stores v1 in cd_state and sends ReadN.
//@psx routine ZozoDIRA_func_1FC0B844
//@psx bios 0x1FC0B844 ZozoDIRA_func_1FC0B844
//@psx cont ZozoDIRA_func_1FC0B844 0x1FC0B844 0xBFC0B858
void ZozoDIRA_func_1FC0B844(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B844)
    PSX_BLOCK(ctx, 0x80031344, 5) {
        io_base(ctx);
        lb(ctx, V0, A0, CD_REG1, false);
        rest(ctx);                                      // nop; li v1, 7; nop
        set(ctx, V1, 7);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B858)
    PSX_BLOCK(ctx, 0x80031358, 4) {
        if (!sw(ctx, 0x80031358, V1, S0, CD_STATE))
            PSX_LEAVE();
        sb(ctx, 0x8003135C, ZERO, A0, CD_INDEX);
        rest(ctx);                                      // j command tail; li v1, 6
        set(ctx, V1, CMD_READN);
        PSX_JUMP(ctx, COMMAND_TAIL);
    }
    PSX_ROUTINE_END(ctx)
}

// INT3 in state 10: one byte, state 11, ReadN.
//@psx routine ZozoDIRA_func_1FC0B868
//@psx bios 0x1FC0B868 ZozoDIRA_func_1FC0B868
void ZozoDIRA_func_1FC0B868(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B868)
    PSX_BLOCK(ctx, 0x80031368, 4) {
        io_base(ctx);
        lb(ctx, V0, A0, CD_REG1, false);
        rest(ctx);                                      // j ReadN tail; li v1, 11
        set(ctx, V1, 11);
        PSX_JUMP(ctx, READN_TAIL);
    }
    PSX_ROUTINE_END(ctx)
}

// Generic handler: cd_state = 0.
//@psx routine ZozoDIRA_func_1FC0B880
//@psx bios 0x1FC0B880 ZozoDIRA_func_1FC0B880
void ZozoDIRA_func_1FC0B880(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B880)
    PSX_BLOCK(ctx, 0x80031380, 2) {
        steps(ctx, 1);
        if (!sw(ctx, 0x80031384, ZERO, S0, CD_STATE))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// INT5, error: two bytes dropped, the error counted; the 21st sends the driver back to state 1;
// a retry is pending in every case.
//@psx routine ZozoDIRA_func_1FC0B888
//@psx bios 0x1FC0B888 ZozoDIRA_func_1FC0B888
//@psx cont ZozoDIRA_func_1FC0B888 0x1FC0B888 0xBFC0B8B0
//@psx cont ZozoDIRA_func_1FC0B888 0x1FC0B888 0xBFC0B8B4
void ZozoDIRA_func_1FC0B888(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0B888)
    PSX_BLOCK(ctx, 0x80031388, 10) {
        io_base(ctx);
        sb(ctx, 0x8003138C, ZERO, A0, CD_INDEX);
        lb(ctx, V1, A0, CD_REG1, false);
        lb(ctx, V1, A0, CD_REG1, false);
        if (!lw(ctx, 0x80031398, V0, S0, CD_ERROR_COUNT))
            PSX_LEAVE();
        steps(ctx, 2);                                  // li v1, 20; addiu a1, v0, 1
        set(ctx, V1, LAST_COUNTED_ERROR);
        set(ctx, A1, reg(ctx, V0) + 1);
        if (!sw(ctx, 0x800313A4, A1, S0, CD_ERROR_COUNT))
            PSX_LEAVE();
        rest(ctx);                                      // bne v0, v1; li v0, 1
        const bool last = reg(ctx, V0) == reg(ctx, V1);
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, !last, 0xBFC0B8B4, 0xBFC0B8B0);
    }
    PSX_RESUME(0xBFC0B8B0)
    PSX_BLOCK(ctx, 0x800313B0, 1) {
        if (!sw(ctx, 0x800313B0, V0, S0, CD_STATE))
            PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0B8B4)
    PSX_BLOCK(ctx, 0x800313B4, 2) {
        steps(ctx, 1);                                  // j epilogue
        if (!sw(ctx, 0x800313B8, V0, S0, CD_RETRY_DELAY))
            PSX_LEAVE();
        PSX_JUMP(ctx, EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}
