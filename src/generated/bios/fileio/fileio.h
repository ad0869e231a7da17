// The ROM's file layer, consoles, formatting engine and debug output: shared addresses,
// record layouts and small helpers of the routines in this folder.
//
// Block charges: no description gives these routines' instructions, so every block's count is
// an estimate made by one rule: one instruction per register operation, load or store the block
// performs, two per branch, jump or call (with its delay slot). Loads and stores are the timed
// accesses themselves; rk::steps charges the rest.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>
#include <initializer_list>

namespace fio {

using namespace rk;

// ---- kernel RAM of the file layer ----
constexpr uint32_t LAST_ERROR = 0x4BF0;    // code of the latest failure
constexpr uint32_t SEARCH_BLOCK = 0x4BF4;  // block kept for the search pair
constexpr uint32_t CONSOLE_KIND = 0x4C6C;  // the initialiser's argument
constexpr uint32_t SPARE_WORD = 0x5F14;    // cleared by the initialiser, a read and a write call
constexpr uint32_t DEVICE_TABLE = 0x5F18;  // 10 slots of 80 bytes
constexpr uint32_t BLOCKS = 0x6238;        // 16 file control blocks of 44 bytes
constexpr uint32_t BLOCKS_END = 0x64F8;    // also the console column word
constexpr uint32_t COLUMN = 0x64F8;
constexpr uint32_t BLOCK_BYTES = 44, SLOT_BYTES = 80, BLOCK_COUNT = 16, SLOT_COUNT = 10;
constexpr uint32_t IO_ABORT_BUFFER = 0xAE58;

// KernelSystemTable words the initialiser fills.
constexpr uint32_t SYS_BLOCKS = 0x140, SYS_BLOCKS_SIZE = 0x144, SYS_DEVICES = 0x150, SYS_DEVICES_END = 0x154;

// FileControlBlock fields.
constexpr int16_t FCB_MODE = 0, FCB_UNIT = 4, FCB_BUFFER = 8, FCB_COUNT = 12, FCB_POSITION = 16,
                  FCB_DEVICE_FLAGS = 20, FCB_ERROR = 24, FCB_DEVICE = 28, FCB_DESCRIPTOR = 40;
constexpr uint32_t MODE_NO_WAIT = 0x4, MODE_WRITE = 0x2, MODE_DRAIN = 0x1000;

// DeviceDescriptor fields (a device table slot has the same layout).
constexpr int16_t DEV_NAME = 0, DEV_FLAGS = 4, DEV_BLOCK_SIZE = 8, DEV_DESCRIPTION = 12, DEV_INIT = 16,
                  DEV_OPEN = 20, DEV_TRANSFER = 24, DEV_CLOSE = 28, DEV_CONTROL = 32, DEV_READ_DIRECT = 36,
                  DEV_WRITE_DIRECT = 40, DEV_NAME_OPERATION = 44, DEV_SEARCH_FIRST = 52, DEV_SEARCH_NEXT = 56,
                  DEV_UNIT_OPERATION = 60, DEV_TWO_NAME_OPERATION = 68, DEV_REMOVE = 72;
constexpr uint32_t DEVF_QUERY = 0x2, DEVF_BLOCK = 0x4, DEVF_DIRECT = 0x10;

// Codes left in the last-error word.
constexpr uint32_t ERR_NO_UNIT = 6, ERR_BAD_DESCRIPTOR = 9, ERR_CROSS_UNIT = 18, ERR_NO_DEVICE = 19,
                   ERR_INVALID = 22, ERR_NO_BLOCK = 24;

// Control requests the layer knows.
constexpr uint32_t REQ_NO_WAIT = 0x6601, REQ_DRAIN = 0x6602;

// ---- neighbours ----
constexpr uint32_t A0_VECTOR = 0xA0, B0_VECTOR = 0xB0, C0_VECTOR = 0xC0;
constexpr uint32_t PRINT_STUB = 0xBFC06990;       // A0 function 0x3F: formatted print
constexpr uint32_t JUMP_RESTORE = 0xBFC066EC;     // restores a jump buffer, never returns
constexpr uint32_t DEBUG_CHAR_OUT = 0xBFC08360;   // one byte to the debug port
constexpr uint32_t POST_BASE = 0xBF800000;        // POST display byte at +0x2041
constexpr int16_t POST_OFFSET = 0x2041;

// ---- routines of this folder, by their ROM entry ----
constexpr uint32_t SEARCH_START = 0xBFC03F00, SEARCH_NEXT = 0xBFC03FB0, UNIT_OPERATION = 0xBFC03FD4,
                   INIT_FILE_LAYER = 0xBFC04080, LIST_DEVICES = 0xBFC04168, FIND_DEVICE = 0xBFC041D0,
                   REMOVE_DEVICE = 0xBFC04270, DESCRIPTOR_BLOCK = 0xBFC04304, REPORT_FAILURE = 0xBFC04348,
                   FREE_BLOCK = 0xBFC04374, SPLIT_PATH = 0xBFC043D0, DRAIN_PASS = 0xBFC044D0,
                   CLOSE_ALL = 0xBFC04538, INSTALL_DEVICE = 0xBFC045E0, CONSOLE_WRITE = 0xBFC04668,
                   OPEN = 0xBFC046C0, SEEK = 0xBFC04790, READ = 0xBFC04840, WRITE = 0xBFC04974,
                   CLOSE = 0xBFC04AA8, REOPEN_STANDARD = 0xBFC04B2C, CONSOLE_RESET = 0xBFC04B84,
                   CONTROL = 0xBFC04C0C, PUT_CHAR = 0xBFC04D1C, GET_CHAR = 0xBFC04DA0,
                   PRINT = 0xBFC04F64, SERIAL_OPEN = 0xBFC079C8, SERIAL_POLL = 0xBFC07A24,
                   FORMAT = 0xBFC088F0, DEBUG_WRITE = 0xBFC09198, DEBUG_WRITE_CHAR = 0xBFC091E0,
                   DEBUG_FORMAT = 0xBFC091EC;

// ---- helpers ----

// Byte store and load in expressions of loads and stores (they cannot fail).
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



} // namespace fio

// A run of loads and stores; a misaligned one leaves the routine.
#define FIO_MEM(expr)                                                                               \
    if (!(expr))                                                                                    \
    PSX_LEAVE()
