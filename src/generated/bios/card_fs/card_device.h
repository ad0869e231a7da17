// The card device's file operations: FCB fields, error codes, the write-back guard's frame,
// the listing's globals, the ROM texts of the traps and the neighbours they call.
#pragma once

#include "card_fs.h"

namespace cardfs {

// ---- FCB fields ----
constexpr int16_t FCB_MODE = 0, FCB_UNIT = 4, FCB_ERROR = 24, FCB_SIZE = 32;
constexpr uint32_t MODE_CREATE = 0x200, MODE_ASYNC = 0x8000;

// ---- error codes ----
constexpr uint32_t ERR_NO_FILE = 2, ERR_BUSY = 16, ERR_EXISTS = 17, ERR_BAD_POSITION = 22, ERR_NO_SPACE = 28;

// ---- block states and changed marks ----
constexpr uint32_t STATE_LAST = 0x53, STATE_DELETED_MIDDLE = 0xA2, STATE_DELETED_LAST = 0xA3;
constexpr uint32_t MARK_FIRST = 0x51, MARK_CHAIN = 0x52;
constexpr uint32_t NAME_BYTES = 20;
constexpr uint32_t LINK_END = 0xFFFF;

// ---- the write-back guard's frame ----
constexpr uint32_t GUARD_FRAME = 80;
constexpr int16_t GF_JUMP_BUFFER = 16, GF_RESULT = 64, GF_RA = 76, GF_PORT = 80, GF_ARRAY = 84;

// ---- directory listing (one for the whole BIOS) ----
constexpr int16_t LAST_FOUND = 0x51F0, PATTERN = 0x51F4;
constexpr uint32_t PATTERN_BYTES = 21, WILD = 0x3F, STAR = 0x2A;
constexpr int16_t REC_ATTRIBUTE = 20, REC_SIZE = 24, REC_FIRST_FRAME = 32;
// Bytes the record's name copy may take: the 20-byte field and the entry's 4 bytes after it.
constexpr uint32_t REC_NAME_LIMIT = 24;

// ---- last error of a port's transfers ----
constexpr int16_t LAST_ERROR = 0x51E8;
constexpr uint32_t FRAMES_PER_BLOCK = 64;

// ---- traps ----
constexpr uint32_t DEBUG_PRINT = 0xBFC091EC;
constexpr uint32_t TEXT_FIRST_TRAP = 0xBFC09638, TEXT_FIRST_TRAP_ARG = 0xBFC09620, TEXT_UNSUPPORTED = 0xBFC09690,
                   TEXT_SECOND_NAME = 0xBFC09684, TEXT_THIRD_NAME = 0xBFC096C8, TEXT_CLOSING = 0xBFC09670;
constexpr uint32_t TRAP_PORT = 0x1F802081;
constexpr uint32_t FIRST_TRAP_ARG2 = 5;

// ---- neighbours and routines of this folder ----
constexpr uint32_t JUMP_SAVE = 0xBFC066B0;
constexpr uint32_t PICK_CHAIN = 0xBFC00514, PICK_FIRST = 0xBFC00520;
constexpr uint32_t CARD_DESCRIPTOR = 0xBFC09FD0;
constexpr uint32_t B0_ADD_DEVICE = 0x47;
constexpr uint32_t C0_VECTOR = 0xC0, C0_SEARCH_SETUP = 0x1A, C0_SEARCH_MODE = 0x1D;
constexpr uint32_t GUARD = 0xBFC0175C, CHECK = 0xBFC01830, SEARCH = 0xBFC01A84, NEXT_FILE = 0xBFC02144;

// C0 call set-up: li t0, 0xC0; jalr t0; li t1, n (the delay slot). Charges 3.
inline void c0_setup(CPUState* ctx, uint32_t number)
{
    steps(ctx, 3);
    set(ctx, T0, C0_VECTOR);
    set(ctx, T1, number);
}

// Directory cache entry e of port index p.
inline uint32_t cache_entry(uint32_t p, uint32_t e) { return DIR_CACHE + p * CACHE_BYTES + e * ENTRY_BYTES; }

} // namespace cardfs
