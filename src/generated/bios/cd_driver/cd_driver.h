// The kernel's CD driver: variables, registers and block helpers shared by its routines.
//
// The driver's code lies in the kernel's RAM copy (0x06F8-0x16DC). Cache lines, store PCs and
// resume labels use the kernel image's ROM form of an address (RAM + 0xBFC1DFD4); jump, call
// and return targets are RAM addresses. A block's instruction count is its address span; the
// instructions a block does not charge as loads, stores or steps of their own are plain ones
// and are charged together by cdd::rest.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace cdd {

constexpr uint32_t rom(uint32_t ram) { return ram + psx::KERNEL_ROM_FORM; }

// Charges the rest of the current block as plain instructions.
inline void rest(CPUState* ctx) { rk::steps(ctx, rk::g_block.count - rk::g_block.charged); }

// Driver variables (kernel RAM, reached with a base register holding 0).
constexpr int16_t CD_EXIT_FLAG = 0x5ED8;
constexpr int16_t DMA_EXIT_FLAG = 0x5EDC;
constexpr int16_t IRQ_FLAGS = 0x5EE0;     // byte
constexpr int16_t FIRST_TRACK = 0x5EE1;   // byte
constexpr int16_t LAST_TRACK = 0x5EE2;    // byte
constexpr int16_t NEXT_TRACK = 0x5EE3;    // byte
constexpr int16_t INIT_RESULT = 0x5EE4;
constexpr int16_t RECOVERING = 0x5EE8;
constexpr int16_t ERROR_CODE = 0x5EEC;    // byte
constexpr int16_t ERROR_STATUS = 0x5EED;  // byte
constexpr int16_t MODE = 0x5EF0;
constexpr int16_t DEST = 0x5EF4;
constexpr int16_t DMA_COUNT = 0x5EF8;
constexpr int16_t TRANSFER_COUNT = 0x5EFC;
constexpr int16_t STATUS_DEST = 0x5F00;
constexpr int16_t SECTOR_WORDS = 0x5F04;
constexpr int16_t ACKNOWLEDGED = 0x5F08;
constexpr int16_t PARKED = 0x5F0C;
constexpr int16_t CURRENT = 0x5F10;
constexpr int16_t PLAY_REPORT = 0x4BE8;   // 8 bytes

// Operation codes.
constexpr uint32_t OP_IDLE = 0xFFFF;
constexpr uint32_t OP_STARTUP_INIT = 0xCCC;
constexpr uint32_t OP_RECOVERY_INIT = 0xDDD;
constexpr uint32_t OP_FINAL_PAUSE = 0xFFF;
constexpr uint32_t OP_READ_SETMODE = 0xFE;
constexpr uint32_t OP_EVENT_READ_SETMODE = 0xEE;
constexpr uint32_t OP_SEEKL_SETLOC = 0xF2;
constexpr uint32_t OP_SEEKP_SETLOC = 0xE2;
constexpr uint32_t OP_READN = 0xF6, OP_READS = 0xFB;             // into a buffer by DMA
constexpr uint32_t OP_EVENT_READN = 0xE6, OP_EVENT_READS = 0xEB; // announced by events
constexpr uint32_t OP_SESSION_TD = 0xF14;
constexpr uint32_t OP_RESTORE = 0x50;

// Controller commands.
constexpr uint32_t CMD_GETSTAT = 0x01, CMD_SETLOC = 0x02, CMD_PLAY = 0x03, CMD_FORWARD = 0x04,
                   CMD_BACKWARD = 0x05, CMD_READN = 0x06, CMD_STOP = 0x08, CMD_PAUSE = 0x09,
                   CMD_INIT = 0x0A, CMD_SETMODE = 0x0E, CMD_GETLOCL = 0x10, CMD_GETLOCP = 0x11,
                   CMD_SETSESSION = 0x12, CMD_GETTN = 0x13, CMD_GETTD = 0x14, CMD_SEEKL = 0x15,
                   CMD_SEEKP = 0x16, CMD_GETID = 0x1A, CMD_READS = 0x1B;

// I/O registers: base 0x1F800000 (lui 0x1F80) with these offsets.
constexpr uint32_t IO = 0x1F800000;
constexpr int16_t CD_INDEX = 0x1800;     // write: bank; read: status
constexpr int16_t CD_COMMAND = 0x1801;   // bank 0 write: command; read: response byte
constexpr int16_t CD_PARAM = 0x1802;     // bank 0: parameter; bank 1: interrupt enable
constexpr int16_t CD_REQUEST = 0x1803;   // bank 0: request; bank 1: flags / acknowledge
constexpr int16_t MEM_DELAY_CD = 0x1018;
constexpr int16_t MEM_DELAY_COMMON = 0x1020;
constexpr int16_t DMA3_MADR = 0x10B0, DMA3_BCR = 0x10B4, DMA3_CHCR = 0x10B8;
constexpr int16_t DPCR = 0x10F0, DICR = 0x10F4;
// Interrupt controller through the uncached segment.
constexpr uint32_t IO_UNCACHED = 0xBF800000;
constexpr int16_t I_STAT = 0x1070, I_MASK = 0x1074;

constexpr uint32_t STATUS_PARAM_READY = 0x10; // parameter FIFO accepts bytes
constexpr uint32_t IRQ_CD = 0x4, IRQ_DMA = 0x8;
constexpr uint32_t DICR_KEEP = 0x00FFFFFF;
constexpr uint32_t DICR_ACK_CH3 = 0x88000000;    // master enable, channel 3 flag acknowledged
constexpr uint32_t DICR_ENABLE_CH3 = 0x00880000; // master enable, channel 3 interrupt enable
constexpr uint32_t DPCR_INIT = 0x00009099;
constexpr uint32_t DPCR_CH3 = 0x8000;
constexpr uint32_t CHCR_TO_RAM_START = 0x11000000;
constexpr uint32_t BCR_ONE_BLOCK = 0x00010000;
constexpr uint32_t MEM_DELAY_CD_VALUE = 0x00020943, MEM_DELAY_COMMON_VALUE = 0x0000132C;

// Events.
constexpr uint32_t EVENT_CLASS_HIGH = 0xF0000000;
constexpr uint32_t CD_CLASS = 0xF0000003;
constexpr uint32_t SPEC_DMA_DONE = 0x10, SPEC_COMPLETE = 0x20, SPEC_DATA_READY = 0x40,
                   SPEC_DATA_END = 0x80, SPEC_STALE = 0x100, SPEC_UNEXPECTED = 0x200,
                   SPEC_ERROR = 0x8000;

// Call tables and their functions.
constexpr uint32_t VECTOR_B0 = 0xB0;
constexpr uint32_t B0_DELIVER_EVENT = 0x07, B0_RETURN_FROM_EXCEPTION = 0x17, B0_WITHDRAW_EVENT = 0x20;

// ROM tables read at run time.
constexpr uint32_t TYPE_TABLE = 0xBFC0A070;    // 5 words, response type - 1
constexpr uint32_t COMMAND_TABLE = 0xBFC0A084; // 25 words, command - 1

// Routines of the driver that others jump or return to.
constexpr uint32_t EPILOGUE = 0x0C00;
constexpr uint32_t TAIL_UNEXPECTED = 0x0BE0;
constexpr uint32_t TAIL_UNEXPECTED_T1 = 0x0BE4;
constexpr uint32_t TAIL_DATA_READY = 0x0C24;
constexpr uint32_t TAIL_DATA_READY_T1 = 0x0C28;
constexpr uint32_t TAIL_EVENT_A1 = 0x0C2C;
constexpr uint32_t TAIL_IDLE_COMPLETE = 0x0D08;
constexpr uint32_t TAIL_STORE_COMPLETE = 0x0D0C;
constexpr uint32_t TAIL_COMPLETE = 0x0D10;
constexpr uint32_t TAIL_INIT_RESULT = 0x0D48;
constexpr uint32_t TAIL_ERROR = 0x0DE0;
constexpr uint32_t SECTOR_TRANSFER = 0x0810;
constexpr uint32_t RECOVERY_INIT = 0x08F8;
constexpr uint32_t RESTORE_PARKED = 0x0948;
constexpr uint32_t WITHDRAW_FIVE = 0x06F8;
constexpr uint32_t WITHDRAW_ALL = 0x0774;
constexpr uint32_t ACK_ALL = 0x153C;
constexpr uint32_t ENABLE_ALL = 0x1578;
constexpr uint32_t VERIFIER_EXIT_TRUE = 0x12B0;
constexpr uint32_t VERIFIER_EXIT = 0x12B4;

// Frames: the type routines' (opened by the CD verifier) and the calls' (24 bytes).
constexpr int16_t TYPE_FRAME = 0x20, TYPE_RA = 0x1C, TYPE_S1 = 0x18, TYPE_S0 = 0x14;
constexpr int16_t CALL_FRAME = 0x18, CALL_RA = 0x14, CALL_S0 = 0x10;
constexpr int16_t CALL_ARG0 = 0x18, CALL_ARG1 = 0x1C, CALL_ARG2 = 0x20;

constexpr bool is_buffer_read(uint32_t op) { return op == OP_READN || op == OP_READS; }
constexpr bool is_event_read(uint32_t op) { return op == OP_EVENT_READN || op == OP_EVENT_READS; }
constexpr bool is_play(uint32_t op) { return op == CMD_PLAY || op == CMD_FORWARD || op == CMD_BACKWARD; }

// Driver variable := value through register r (the variables are reached from a base of 0).
inline bool put(CPUState* ctx, uint32_t pc, uint32_t r, int16_t var, uint32_t value)
{
    rk::set(ctx, r, value);
    return rk::sw(ctx, pc, r, psx::ZERO, var);
}

inline bool get(CPUState* ctx, uint32_t pc, uint32_t r, int16_t var) { return rk::lw(ctx, pc, r, psx::ZERO, var); }

// The arguments of B0:07 or B0:20 for a CD event: a0 = class, a1 = spec, t1 = function.
inline void event_args(CPUState* ctx, uint32_t spec, uint32_t function)
{
    rk::set(ctx, psx::A0, CD_CLASS);
    rk::set(ctx, psx::A1, spec);
    rk::set(ctx, psx::T1, function);
}

// Selects register bank 0 or 1 (I/O base in register base, value through r).
inline void select_bank(CPUState* ctx, uint32_t pc, uint32_t r, uint32_t base, uint32_t bank)
{
    rk::set(ctx, r, bank);
    rk::sb(ctx, pc, r, base, CD_INDEX);
}

// Writes a byte register of the controller (I/O base in register base, value through r).
inline void cd_write(CPUState* ctx, uint32_t pc, uint32_t r, uint32_t base, int16_t reg_offset, uint32_t value)
{
    rk::set(ctx, r, value);
    rk::sb(ctx, pc, r, base, reg_offset);
}

} // namespace cdd

// A block of driver code [ram_start, ram_end), a final delay slot included.
#define CD_BLOCK(ctx, ram_start, ram_end) PSX_BLOCK(ctx, cdd::rom(ram_start), ((ram_end) - (ram_start)) / 4)

// Block end whose successor (RAM address) is a resume label (ROM-image form) of this routine.
#define CD_GOTO(ctx, ram, label)                                                                   \
    do {                                                                                           \
        static_assert(cdd::rom(ram) == (label), "label is not the ROM-image form");               \
        rk::block_end(ctx, ram);                                                                   \
        goto psx_L_##label;                                                                        \
    } while (0)

#define CD_BRANCH(ctx, condition, ram_taken, label_taken, ram_next, label_next)                   \
    do {                                                                                           \
        if (condition)                                                                             \
            CD_GOTO(ctx, ram_taken, label_taken);                                                  \
        CD_GOTO(ctx, ram_next, label_next);                                                        \
    } while (0)

// A failed aligned access leaves the routine.
#define CD_CHECK(access)                                                                           \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

// Branch: condition true goes to the first resume point, else to the second.
#define CD_BRANCH_IF(ctx, ram_taken, label_taken, ram_next, label_next, condition)                  \
    CD_BRANCH(ctx, condition, ram_taken, label_taken, ram_next, label_next)

// A block of count instructions at ram.
#define CD_BLOCK_N(ctx, ram, count) PSX_BLOCK(ctx, cdd::rom(ram), count)
