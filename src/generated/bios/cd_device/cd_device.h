// The ROM's CD device: shared addresses, record layouts and small helpers of the routines in
// this folder (start-up and removal, drive commands, the ISO9660 caches and lookup, the file
// operations).
//
// Block charges: apart from the settle loop, no description gives these routines'
// instructions, so a block's count is an estimate by one rule: one instruction per register
// operation, load or store the block makes, two per branch, jump or call with its delay slot.
// The count is the PSX_BLOCK's; the block's timed loads and stores are charged as they happen
// and CD_REST() charges what remains as plain instructions.
#pragma once

#include "core/routine_kit.h"
#include "core/routine_kit_unaligned.h"

#include <cstdint>
#include <initializer_list>

namespace cdd {

using namespace rk;

// ---- event handles of class 0xF0000003, one word each ----
constexpr uint32_t EV_ERROR = 0x4BD4;     // spec 0x8000
constexpr uint32_t EV_DATA_END = 0x4BD8;  // spec 0x80
constexpr uint32_t EV_SPEC_40 = 0x4BDC;
constexpr uint32_t EV_DONE = 0x4BE0;      // spec 0x20
constexpr uint32_t EV_SPEC_10 = 0x4BE4;
constexpr uint32_t CD_CLASS = 0xF0000003;
constexpr uint32_t EV_MODE_MARK = 0x2000;

// ---- the CD driver's words this device touches ----
constexpr uint32_t DMA_RECORD = 0x5EB8, CD_RECORD = 0x5EC8;   // handler records, chain 0
constexpr uint32_t CD_HANDLER = 0x0A14, CD_VERIFIER = 0x0A8C;
constexpr uint32_t DMA_HANDLER = 0x0A50, DMA_VERIFIER = 0x0978;
constexpr uint32_t EXIT_FLAGS = 0x5ED8;                        // CD flag, then DMA flag
constexpr uint32_t ERROR_CODE = 0x5EEC, ERROR_STATUS = 0x5EED; // last error response

// ---- ISO9660 caches and buffers ----
constexpr uint32_t PATH_BUFFER = 0x5208;  // 128 bytes
constexpr uint32_t PATH_LIMIT = 127;      // characters of a joined path
constexpr uint32_t PATTERN = 0x5288, PATTERN_END = 0x529C;
constexpr uint32_t LIST_DIR = 0x52A0, FIRST_CALL = 0x52A4, LAST_MATCH = 0x52A8;
constexpr uint32_t DIR_CACHE = 0x52AC, DIR_ENTRY = 24, DIR_MAX = 40;
constexpr uint32_t DIR_COUNT = 0x566C, DIR_NUMBER = 0x5670;
constexpr uint32_t PT_CACHE = 0x5674, PT_ENTRY = 44, PT_MAX = 45;
constexpr uint32_t PT_COUNT = 0x5E30, IDENTITY = 0x5E34;
constexpr uint32_t CURRENT_DIR = 0x5E38;
constexpr uint32_t SECTOR_BUFFER = 0x8598, SECTOR_END = 0x8D98;
constexpr uint32_t COMPONENT_LIMIT = 43;  // characters of one path component

// Directory-cache entry fields; path-table-cache entry fields.
constexpr int16_t DE_SECTOR = 4, DE_SIZE = 8, DE_NAME = 12;
constexpr int16_t PE_NUMBER = 0, PE_PARENT = 4, PE_SECTOR = 8, PE_NAME = 12;

// FileControlBlock fields.
constexpr int16_t FCB_IDENTITY = 4, FCB_POSITION = 16, FCB_ERROR = 24, FCB_SIZE = 32, FCB_SECTOR = 36;
constexpr uint32_t ERR_NOT_FOUND = 2, ERR_DISC = 16, ERR_INVALID = 22;
constexpr uint32_t OPEN_NAME_LIMIT = 35;  // characters of the open name with its suffix

// DirectoryEntry fields.
constexpr int16_t DIRENT_NAME = 0, DIRENT_ZERO = 20, DIRENT_SIZE = 24, DIRENT_SECTOR = 32;

// ---- ROM data ----
constexpr uint32_t DESCRIPTOR = 0xBFC0A020;
constexpr uint32_t SEPARATOR = 0xBFC096F4, STANDARD_ID = 0xBFC096F8, VERSION_SUFFIX = 0xBFC09700;

// ---- neighbours and the routines of this folder ----
constexpr uint32_t A0_VECTOR = 0xA0, B0_VECTOR = 0xB0, C0_VECTOR = 0xC0;
constexpr uint32_t COPY = 0xBFC085D8;  // byte copy: a0 = destination, a1 = source, a2 = count
constexpr uint32_t A0_SEEK = 0x78, A0_STATUS = 0x7C, A0_READ = 0x7E, A0_DRIVE_INIT = 0x95,
                   A0_REPORT = 0xA1, A0_LINK_HANDLERS = 0xA2, A0_UNLINK_HANDLERS = 0xA3;
constexpr uint32_t B0_OPEN_EVENT = 0x08, B0_CLOSE_EVENT = 0x09, B0_TEST_EVENT = 0x0B,
                   B0_ENABLE_EVENT = 0x0C, B0_ADD_DEVICE = 0x47;
constexpr uint32_t C0_LINK = 0x02, C0_UNLINK = 0x03;
constexpr uint32_t REPORT_LETTER = 0x44;  // 'D'
constexpr uint32_t LID_BIT = 0x10;

constexpr uint32_t SETUP = 0xBFC02E70, STATUS = 0xBFC03000, APPEND = 0xBFC030D0, LOOKUP = 0xBFC0310C,
                   VOLUME_LOAD = 0xBFC03404, NEXT_MATCH = 0xBFC037F0, SECTOR_READ = 0xBFC03A78;

// ---- helpers ----

// lui base, %hi(address): the upper half in base, the low half as the offset.
inline int16_t hi_base(CPUState* ctx, uint32_t base, uint32_t address)
{
    set(ctx, base, (address + 0x8000) & 0xFFFF0000);
    return static_cast<int16_t>(address & 0xFFFF);
}

// Word load and store at an absolute address (through at above 0x7FFF).
inline bool lw_at(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t address)
{
    if (address < 0x8000)
        return lw(ctx, pc, rt, ZERO, static_cast<int16_t>(address));
    int16_t low = hi_base(ctx, AT, address);
    return lw(ctx, pc, rt, AT, low);
}
inline bool sw_at(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t address)
{
    if (address < 0x8000)
        return sw(ctx, pc, rt, ZERO, static_cast<int16_t>(address));
    int16_t low = hi_base(ctx, AT, address);
    return sw(ctx, pc, rt, AT, low);
}

// Byte store and load in expressions of loads and stores (they cannot fail).
inline bool sbx(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    sb(ctx, pc, rt, base, offset);
    return true;
}
inline bool lbu(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    lb(ctx, rt, base, offset, false);
    return true;
}

// The length checks that guard the name and path copies are this system's own: the guest code
// makes no such reads, so they look at guest memory from the host side, uncharged and unseen by
// the access hooks that compare a routine's accesses with its guest code's.
inline uint32_t peek_byte(uint32_t address) { return psx_read_byte_raw(address) & 0xFF; }

// Length of a guest string, counted up to limit + 1.
inline uint32_t guest_strlen(uint32_t address, uint32_t limit)
{
    uint32_t n = 0;
    while (n <= limit && peek_byte(address + n) != 0)
        ++n;
    return n;
}

} // namespace cdd

// A run of loads and stores; a misaligned one leaves the routine.
#define CD_MEM(expr)                                                                                \
    if (!(expr))                                                                                    \
    PSX_LEAVE()

// Charges the block's remaining instructions as plain ones.
#define CD_REST() rk::steps(ctx, rk::g_block.count - rk::g_block.charged)
