// The ROM's memory-card filesystem: kernel RAM of the card calls, the per-port card state, the
// card layout and the neighbours the routines in this folder call.
//
// Block charges: no description gives these routines' instructions, so every block's count is
// an estimate made by one rule: one instruction per register operation, load or store the block
// performs, two per branch, jump or call (with its delay slot). Loads and stores are the timed
// accesses themselves; rk::steps charges the rest.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>
#include <initializer_list>

namespace cardfs {

using namespace rk;

// ---- card outcome flags ----
constexpr uint32_t FLAG_DONE = 0x4C00;
// The other four lie above the 16-bit offset range: lui at, 1 and these offsets.
constexpr uint32_t FLAG_BASE = 0x10000;
constexpr int16_t FLAG_ERROR = -0x5164, FLAG_TIMEOUT = -0x5160, FLAG_NEW_CARD = -0x515C, FLAG_FOURTH = -0x5158;

// ---- card request table (shared with the pad and card driver) ----
constexpr int16_t REQ_FRAME = 0x4C08, REQ_PORT = 0x4C10, REQ_ROUTINE = 0x4C18, REQ_BUFFER = 0x4C28,
                  REQ_STEP = 0x4C48, REQ_STATUS = 0x4C4C, REQ_LAST_INDEX = 0x4C54;
// The driver's transfer routines a request names.
constexpr uint32_t DRIVER_READ = 0x2B5C, DRIVER_WRITE = 0x2F44, DRIVER_INFO = 0x330C;
constexpr uint32_t STATUS_READ = 2, STATUS_WRITE = 4, STATUS_INFO = 0;
constexpr uint32_t LAST_FRAME = 0x400;  // highest frame number a request takes
constexpr uint32_t DRIVER_POLL = 0x3554;

// ---- per-port card state ----
constexpr int16_t AUTO_FORMAT = 0x4BA0, BUSY = 0x4BA4, XFER_FCB = 0x4BAC, XFER_BUFFER = 0x4BB4,
                  XFER_CARD_FRAME = 0x4BBC, XFER_LEFT = 0x4BC4, XFER_FRAME = 0x4BCC, LOAD_COUNT = 0x4C78,
                  LOAD_PHASE = 0x4C80, RELOC = 0x4C88, PORT_BUFFER = 0x4D28, DIR_CACHE = 0x4E28;
constexpr uint32_t RELOC_BYTES = 80, BUFFER_BYTES = 128, CACHE_BYTES = 480;
constexpr uint32_t BUSY_INFO = 1, BUSY_READ = 2, BUSY_WRITE = 3, BUSY_LOAD = 4, BUSY_CLOSING = 7;
constexpr uint32_t LAST_STATE = 8;

// ---- card layout ----
constexpr uint32_t FRAME_BYTES = 128, ENTRY_BYTES = 32, ENTRIES = 15, RELOC_SLOTS = 20;
constexpr uint32_t FIRST_DIR_FRAME = 1, FIRST_RELOC_FRAME = 16, FIRST_SPARE_FRAME = 36, TEST_FRAME = 63;
constexpr int16_t ENTRY_STATE = 0, ENTRY_SIZE = 4, ENTRY_LINK = 8, ENTRY_NAME = 10;
constexpr int16_t CHECKSUM_BYTE = 127;
constexpr uint32_t STATE_FIRST = 0x51, STATE_MIDDLE = 0x52, STATE_FREE = 0xA0, STATE_DELETED_FIRST = 0xA1;
constexpr uint32_t FAMILY_MASK = 0xF0, FAMILY_USED = 0x50, FAMILY_FREE = 0xA0;
constexpr uint32_t BLOCK_SHIFT = 13, BLOCK_ROUND = 0x1FFF;  // 8,192-byte blocks
constexpr uint32_t MARK_M = 0x4D, MARK_C = 0x43;
constexpr uint32_t SLOT_CLAIMED = 0xFFFFFFFE;

// ---- events ----
constexpr uint32_t CARD_CLASS_HI = 0xF400, CARD_CLASS = 0xF4000001;
constexpr uint32_t SPEC_DONE = 4, SPEC_ERROR = 0x8000, SPEC_TIMEOUT = 0x100, SPEC_NEW_CARD = 0x2000;

// ---- FCB fields ----
constexpr int16_t FCB_POSITION = 16, FCB_FIRST_BLOCK = 36, FCB_DESCRIPTOR = 40;

// ---- completion handler frame ----
constexpr uint32_t HANDLER_FRAME = 120;
constexpr int16_t HF_RA = 116, HF_FP = 112, HF_S7 = 108, HF_S6 = 104, HF_S5 = 100, HF_S4 = 96, HF_S3 = 92,
                  HF_S2 = 88, HF_S1 = 84, HF_S0 = 80, HF_CLAIMS = 16;
constexpr uint32_t STEP_TABLE = 0xBFC09FAC;
// The handler frame's saved registers in ascending offsets from +80 (for save_regs, load_regs).
#define CFS_HANDLER_SAVED {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}

// ---- neighbours ----
constexpr uint32_t B0_VECTOR = 0xB0;
constexpr uint32_t B0_DELIVER = 0x07, B0_UNDELIVER = 0x20, B0_INFO = 0x4D, B0_WRITE = 0x4E, B0_READ = 0x4F,
                   B0_PORT_RESET = 0x50, B0_LAST_PORT = 0x58;
constexpr uint32_t ZERO_FILL = 0xBFC06084, BYTE_COPY = 0xBFC085D8, JUMP_RESTORE = 0xBFC066EC,
                   FRAME_MAP = 0xBFC02594, SPARE_LOOKUP = 0xBFC025EC;

// ---- routines of this folder, by their ROM entry ----
constexpr uint32_t SET_CHECKSUM = 0xBFC0039C, TEST_CHECKSUM = 0xBFC003C4, CHAIN_CHECK = 0xBFC003F8,
                   RELOCATE = 0xBFC0052C, FORMAT = 0xBFC006C8, LOAD = 0xBFC00894, FS_START = 0xBFC00C48,
                   INFO_START = 0xBFC00CFC, WRITE_BACK = 0xBFC00D60, TRANSFER_END = 0xBFC00E98,
                   HANDLER = 0xBFC00EE0, PLAIN_RETURN = 0xBFC01124, NEXT_WRITE_FRAME = 0xBFC01154,
                   LOAD_STEP = 0xBFC011E0, FINISHING_EXIT = 0xBFC0127C, REFUSAL_EXIT = 0xBFC01300,
                   REFUSAL_CORE = 0xBFC01308, CLEAR_OUTCOME = 0xBFC07578, WAIT_PASS = 0xBFC07604,
                   WAIT_CODED = 0xBFC0767C;

// ---- helpers ----

inline bool sbx(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    sb(ctx, pc, rt, base, offset);
    return true;
}
inline bool lbx(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    lb(ctx, rt, base, offset, is_signed);
    return true;
}


// Port index of a port number: toward zero (a negative number gets 15 before the shift).
inline uint32_t port_index(uint32_t port)
{
    int32_t p = static_cast<int32_t>(port);
    return static_cast<uint32_t>((p < 0 ? p + 15 : p) >> 4);
}

// Blocks of a size field: signed, truncating.
inline int32_t blocks_of(uint32_t size) { return static_cast<int32_t>(size) / 8192; }

// A block link the routines follow: 0-14. -1 ends a chain; a damaged card's other values end it
// too instead of indexing past the directory.
inline bool link_valid(uint32_t link) { return link < ENTRIES; }

// B0 call set-up: li t0, 0xB0; jalr t0; li t1, n (the delay slot). Charges 3.
inline void b0_setup(CPUState* ctx, uint32_t number)
{
    steps(ctx, 3);
    set(ctx, T0, B0_VECTOR);
    set(ctx, T1, number);
}


} // namespace cardfs

// A run of loads and stores; a misaligned one leaves the routine.
#define CFS_MEM(expr)                                                                               \
    if (!(expr))                                                                                    \
    PSX_LEAVE()
