// Block helpers and kernel words of the SIO0 pad and memory-card driver.
//
// The driver runs from the kernel's RAM copy. Instruction-cache lines, store PCs, resume labels
// and the successor of a routine that runs on into the next one use the ROM-image form of an
// address (RAM + 0xBFC1DFD4); branch, jump and call targets are RAM addresses (KSEG0 for the
// return addresses a jal leaves).
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace sio {

using namespace rk;

constexpr uint32_t rom(uint32_t ram) { return ram + psx::KERNEL_ROM_FORM; }
// A return address as a jal in the kernel's RAM copy leaves it.
constexpr uint32_t ret(uint32_t ram) { return 0x80000000u | ram; }

// ---- charging: load and store helpers that take the current instruction's address ----

using rk::here;

inline bool lw_(CPUState* ctx, uint32_t rt, uint32_t base, int16_t off) { return lw(ctx, here(), rt, base, off); }
inline bool lhu_(CPUState* ctx, uint32_t rt, uint32_t base, int16_t off) { return lh(ctx, here(), rt, base, off, false); }
inline void lbu_(CPUState* ctx, uint32_t rt, uint32_t base, int16_t off) { lb(ctx, rt, base, off, false); }
inline bool sw_(CPUState* ctx, uint32_t rt, uint32_t base, int16_t off) { return sw(ctx, here(), rt, base, off); }
inline bool sh_(CPUState* ctx, uint32_t rt, uint32_t base, int16_t off) { return sh(ctx, here(), rt, base, off); }
inline void sb_(CPUState* ctx, uint32_t rt, uint32_t base, int16_t off) { sb(ctx, here(), rt, base, off); }

// The next instruction's RAM address as the CPU runs it (KSEG0), for a syscall's own address.
inline uint32_t here_ram() { return 0x80000000u | (here() - psx::KERNEL_ROM_FORM); }

// Critical section: syscall with a0 = 1 (enter) or 2 (leave); li a0, n; syscall.
constexpr uint32_t ENTER_CRITICAL = 1, LEAVE_CRITICAL = 2;

// Words at 0x8000-0xFFFF are reached through a base register holding 0x10000 (lui r, 1).
constexpr uint32_t HI_BASE = 0x10000;
constexpr int16_t lo(uint32_t address) { return int16_t(address - HI_BASE); }

// The block's remaining plain instructions (address forming, moves, branches, delay slots):
// what a block does not charge by its loads, stores and named steps.
// keep: instructions the caller charges after them (a store in the final delay slot).
inline void rest(CPUState* ctx, uint32_t keep = 0)
{
    if (g_block.charged + keep > g_block.count)
        block_count_mismatch(g_block);
    steps(ctx, g_block.count - g_block.charged - keep);
}

// ---- registers ----

// SIO0 and the interrupt controller: the steps keep 0x1F800000 in a register; the interrupt
// controller is written through the uncached mirror.
constexpr uint32_t IO_BASE = 0x1F800000;
constexpr uint32_t IO_UNCACHED = 0xBF800000;
constexpr int16_t SIO_DATA = 0x1040, SIO_STAT = 0x1044, SIO_MODE = 0x1048, SIO_CTRL = 0x104A,
                  SIO_BAUD = 0x104E;
constexpr int16_t I_STAT = 0x1070, I_MASK = 0x1074;

constexpr uint32_t STAT_TX_READY = 0x0001, STAT_RX_READY = 0x0002;
constexpr uint32_t CTRL_TX_ENABLE = 0x0001, CTRL_SELECT = 0x0002, CTRL_ACK = 0x0010,
                   CTRL_RESET = 0x0040, CTRL_ACK_IRQ = 0x1000, CTRL_PORT2 = 0x2000;
constexpr uint32_t CTRL_CARD_START = CTRL_ACK_IRQ | CTRL_SELECT | CTRL_TX_ENABLE; // 0x1003
constexpr uint32_t CTRL_HANDLER = CTRL_ACK | CTRL_SELECT;                           // 0x0012
constexpr uint32_t BAUD_RESET = 0x0088, MODE_RESET = 0x000D;
// Clears line 7 (SIO0) only; line 0 (vertical blank) only.
constexpr uint32_t IRQ_SIO_CLEAR = 0xFFFFFF7F, IRQ_VBLANK_CLEAR = 0xFFFFFFFE;
constexpr uint32_t IRQ_SIO = 0x80, IRQ_VBLANK = 0x01;

// ---- driver words (kernel RAM) ----

constexpr int16_t W_PROBE_SHORT = 0x4BFC;
constexpr int16_t W_PRE_STEP_WAIT = 0x4C04;
constexpr int16_t T_SECTOR = 0x4C08, T_PORT_VALUE = 0x4C10, T_STEP_ENTRY = 0x4C18, T_CHECKSUM = 0x4C20,
                  T_BUFFER = 0x4C28;
constexpr int16_t W_DATA_COUNT = 0x4C30, W_DATA_CHECKSUM = 0x4C34, W_DATA_CURSOR = 0x4C38,
                  W_DATA_DIRECTION = 0x4C3C, W_DATA_PHASE = 0x4C40, W_NEW_CARD_BYPASS = 0x4C44,
                  W_STEP = 0x4C48, B_PORT_STATUS = 0x4C4C, W_EVENT_DELIVERED = 0x4C50,
                  W_LAST_PORT = 0x4C54, W_PORT = 0x4C58, W_ACTIVE = 0x4C5C, W_PORT_SELECT = 0x4C60,
                  W_PAD_STATE = 0x4C64;

// Words above 0x7FFF are reached through a base register holding 0xAE94 ... (addresses below).
constexpr uint32_t WRITE_FLAG = 0xAE94, READ_SEND = 0xAE98, CARD_INITIALISED = 0xAEAC, CARD_RECORD = 0xAEB0,
                   PAD_OUTPUT = 0xAEC0, VBLANK_ACK = 0xAEC8, VBLANK_RECORD = 0xAECC, PAD_RECEIVE = 0xAEDC,
                   CARD_SERVICE = 0xAEE4, PAD_ENABLED = 0xAEE8, PAD_OUTPUT_MODE = 0xAEEC,
                   FAILURE_PULSE = 0xAEF0, VBLANK_ACK_VETO = 0xAEF4, PAD_BUFFER_1 = 0xAEF8,
                   PAD_BUFFER_0 = 0xAF1C;
constexpr uint32_t PAD_BUFFER_BYTES = 34;

// Port status byte codes.
constexpr uint32_t STATUS_IDLE = 0x01, STATUS_READ = 0x02, STATUS_WRITE = 0x04, STATUS_ABORTED = 0x11,
                   STATUS_FAILED = 0x21;

// ---- neighbours ----

constexpr uint32_t CALL_A0 = 0xA0;
constexpr uint32_t DELIVER_EVENT = 0x2610, UNDELIVER_EVENT = 0x26E4, CHAIN_LINK = 0x1EB8,
                   CHAIN_UNLINK = 0x1EDC, SET_AUTO_ACK = 0x1D84, PRINT = 0x2B14, FILL = 0x0540;
constexpr uint32_t CARD_CLASS = 0xF0000011;
constexpr uint32_t SPEC_DONE = 0x0004, SPEC_FAILED = 0x8000, SPEC_CARD_ERROR = 0x8001, SPEC_TIMEOUT = 0x0100,
                   SPEC_WITHDRAWN = 0x0200, SPEC_NEW_CARD = 0x2000;
constexpr uint32_t CARD_CHAIN = 1, VBLANK_CHAIN = 2;

// The driver's own routines that others enter.
constexpr uint32_t DELAY = 0x2B20, CARD_HANDLER = 0x3834, PAD_EXCHANGE = 0x3A4C, PORT_FAILURE = 0x3748,
                   SIO_RESET = 0x37C0, VBLANK_HANDLER = 0x3E6C, CARD_VERIFIER = 0x36D8,
                   VBLANK_VERIFIER = 0x371C, PAD_STATE_BUILD = 0x45A4, CONVERT_PAD = 0x4428,
                   BUFFER_REGISTRATION = 0x40C4, PAD_START = 0x41B8, DATA_PHASE = 0x3554;

// ---- shared sequences ----

// The byte-step acknowledge: CTRL |= 0x10, then I_STAT = 0xFFFFFF7F (six instructions:
// lhu, ori, sh, lui, addiu, sw). io holds 0x1F800000; t and u are scratch registers.
inline bool byte_ack(CPUState* ctx, uint32_t io, uint32_t t, uint32_t u)
{
    if (!lhu_(ctx, t, io, SIO_CTRL))
        return false;
    steps(ctx, 1);
    set(ctx, t, reg(ctx, t) | CTRL_ACK);
    if (!sh_(ctx, t, io, SIO_CTRL))
        return false;
    steps(ctx, 2);
    set(ctx, u, IO_UNCACHED);
    set(ctx, t, IRQ_SIO_CLEAR);
    return sw_(ctx, t, u, I_STAT);
}

// The port-select bit of port index p: (p != 0) << 13.
constexpr uint32_t port_select(uint32_t p) { return p != 0 ? CTRL_PORT2 : 0; }

} // namespace sio

// A block of driver code [ram_start, ram_end) (a final delay slot included).
#define S_BLOCK(ctx, ram_start, ram_end) PSX_BLOCK(ctx, sio::rom(ram_start), ((ram_end) - (ram_start)) / 4)

// Block end whose successor (RAM address) is a resume label (ROM-image form) of this routine.
#define S_GOTO(ctx, ram, label)                                                                    \
    do {                                                                                           \
        static_assert(sio::rom(ram) == (label), "label is not the ROM-image form");               \
        rk::block_end(ctx, ram);                                                                   \
        goto psx_L_##label;                                                                        \
    } while (0)

#define S_BRANCH(ctx, condition, ram_taken, label_taken, ram_next, label_next)                     \
    do {                                                                                           \
        if (condition)                                                                             \
            S_GOTO(ctx, ram_taken, label_taken);                                                   \
        S_GOTO(ctx, ram_next, label_next);                                                         \
    } while (0)

// A branch whose taken target lies in another routine (leave for it); else a label.
#define S_BRANCH_OUT(ctx, condition, ram_taken, ram_next, label_next)                              \
    do {                                                                                           \
        if (condition)                                                                             \
            PSX_JUMP(ctx, ram_taken);                                                              \
        S_GOTO(ctx, ram_next, label_next);                                                         \
    } while (0)

// Running on past the routine's end into the next routine (ROM-image form).
#define S_RUN_ON(ctx, ram_next) PSX_RUN_ON(ctx, sio::rom(ram_next))
