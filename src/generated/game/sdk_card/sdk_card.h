// The game SDK's memory-card library: start-up and card events, the flag waits, the slot-7
// step runner with its completion hook, the pending-routine list, the operation starters and
// step routines, the synchronous file and card calls, the directory listing, and the kernel card
// driver's start and stop with the library's kernel patches.
//
// Clock: every block's count is an estimate from the instruction sequence written beside it;
// each block's PSX_BLOCK states it.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace sdk_card {

// ---- system-layer stubs and services this library calls ----
constexpr uint32_t CALL_TEXT_APPEND = 0x8006C08C;  // A0 0x15
constexpr uint32_t CALL_TEXT_COMPARE = 0x8006C09C; // A0 0x17
constexpr uint32_t CALL_PRINT = 0x8006C13C;        // A0 0x3F
constexpr uint32_t CALL_OPEN_EVENT = 0x8006C1BC;   // B0 0x08
constexpr uint32_t CALL_CLOSE_EVENT = 0x8006C1CC;  // B0 0x09
constexpr uint32_t CALL_TEST_EVENT = 0x8006C1DC;   // B0 0x0B
constexpr uint32_t CALL_ENABLE_EVENT = 0x8006C1EC; // B0 0x0C
constexpr uint32_t ENTER_CRITICAL = 0x8006C24C;
constexpr uint32_t LEAVE_CRITICAL = 0x8006C25C;
constexpr uint32_t FORWARD_SET_SLOT = 0x800626B0;
constexpr uint32_t HOOK_OFF = 0x8006C86C;
constexpr uint32_t HOOK_ON = 0x8006C890;

constexpr uint32_t CALL_FLUSH_CACHE = 0x8006C15C;  // A0 0x44
constexpr uint32_t CALL_B0_5B = 0x8006C26C;
constexpr uint32_t PAD_DRIVER_STARTED = 0x8006C408;

// ---- card driver start and stop, kernel patches ----
constexpr uint32_t BIOS_CARD_START = 0x8006EB7C;
constexpr uint32_t BIOS_CARD_START_2 = 0x8006EBE8;
constexpr uint32_t CALL_A0_70 = 0x8006EB6C;
constexpr uint32_t BIOS_CARD_STOP = 0x8006EC20;
constexpr uint32_t CALL_B0_4A = 0x8006EC4C, CALL_B0_4B = 0x8006EC5C, CALL_B0_4C = 0x8006EC6C;
constexpr uint32_t PORT_SELECT_FRAGMENT = 0x8006EC7C;
constexpr uint32_t ACK_WAIT_FRAGMENT = 0x8006ECA8;
constexpr uint32_t HOOK_JUMP_STUB = 0x8006ECEC;
constexpr uint32_t INSTALL_HOOK = 0x8006ED14;
constexpr uint32_t PATCH_B0_5B = 0x8006EDA8;
constexpr uint32_t COPY_FRAGMENTS = 0x8006EE18;
constexpr uint32_t STOP_REWRITE = 0x8006EE4C;
constexpr uint32_t PATCH_AREA = 0x0000DF80, RESUME_WORD = 0x0000DFFC;
constexpr uint32_t SAVED_RA_INSTALL = 0x800A0550, SAVED_RA_STOP = 0x800A0560;

// ---- the rest of the card and controller library ----
constexpr uint32_t FLAG_SUM_A = 0x8006EAF4;
constexpr uint32_t FLAG_SUM_B = 0x8006EB30;
constexpr uint32_t WAIT_GROUP_B = 0x8006EA28;

// ---- routines of this library ----
constexpr uint32_t CARD_START = 0x8006C8B8;
constexpr uint32_t CARD_STOP = 0x8006C8E4;
constexpr uint32_t EVENT_SETUP = 0x8006C904;
constexpr uint32_t SHUTDOWN = 0x8006C954;
constexpr uint32_t START_STATUS = 0x8006C99C;
constexpr uint32_t STATUS_STEP = 0x8006CA00;
constexpr uint32_t START_INFO = 0x8006CBB8;
constexpr uint32_t INFO_STEP = 0x8006CC1C;
constexpr uint32_t OPEN_FILE = 0x8006CE40;
constexpr uint32_t CLOSE_FILE = 0x8006CF70;
constexpr uint32_t START_WRITE_OPEN = 0x8006CFB8;  // operation 5
constexpr uint32_t WRITE_STEP = 0x8006D06C;
constexpr uint32_t START_READ_OPEN = 0x8006D1A4;   // operation 6
constexpr uint32_t READ_STEP = 0x8006D258;
constexpr uint32_t START_FILE_OP3 = 0x8006D390;
constexpr uint32_t FILE_OP3_STEP = 0x8006D4B0;
constexpr uint32_t START_FILE_OP4 = 0x8006D5B8;
constexpr uint32_t FILE_OP4_STEP = 0x8006D6D8;
constexpr uint32_t LIST_DIRECTORY = 0x8006D7E0;
constexpr uint32_t SET_HOOK = 0x8006D9EC;
constexpr uint32_t COLLECT = 0x8006DA00;
constexpr uint32_t CREATE_FILE = 0x8006DB10;
constexpr uint32_t PATH_CALL_45 = 0x8006DC7C;
constexpr uint32_t CARD_CALL_41 = 0x8006DD98;
constexpr uint32_t CLEAR_SECTORS = 0x8006DE20;
constexpr uint32_t MAP_EVENT_CODE = 0x8006DED0;
constexpr uint32_t DEVICE_NAME = 0x8006DFAC;
constexpr uint32_t CALL_CARD_CHECK_AB = 0x8006E008;  // A0 0xAB
constexpr uint32_t CALL_CARD_CHECK_AC = 0x8006E018;  // A0 0xAC
constexpr uint32_t CALL_CARD_SECTOR = 0x8006E028;    // B0 0x4E
constexpr uint32_t CALL_CARD_CLEAR = 0x8006E038;     // B0 0x50
constexpr uint32_t CARD_CALL_PAIR = 0x8006E048;
constexpr uint32_t CALL_FILE_OPEN = 0x8006E088;      // B0 0x32
constexpr uint32_t CALL_FILE_SEEK = 0x8006E098;      // B0 0x33
constexpr uint32_t CALL_FILE_TRANSFER_34 = 0x8006E0A8;
constexpr uint32_t CALL_FILE_TRANSFER_35 = 0x8006E0B8;
constexpr uint32_t CALL_FILE_CLOSE = 0x8006E0C8;     // B0 0x36
constexpr uint32_t CALL_CARD_DEVICE_41 = 0x8006E0D8;
constexpr uint32_t CALL_NEXT_ENTRY = 0x8006E0E8;     // B0 0x43
constexpr uint32_t CALL_FILE_DELETE = 0x8006E0F8;    // B0 0x45
constexpr uint32_t FIRST_ENTRY = 0x8006E108;
constexpr uint32_t DEVICE_FORWARDER = 0x8006E2A4;
constexpr uint32_t CALL_DEVICE_WALK = 0x8006E3A8;    // B0 0x42
constexpr uint32_t SLOT7_HANDLER = 0x8006DF24;
constexpr uint32_t EMPTY_LIST = 0x8006E3B8;
constexpr uint32_t PUSH_STEP = 0x8006E3C8;
constexpr uint32_t RUN_TOP = 0x8006E448;
constexpr uint32_t LIST_EMPTY = 0x8006E4BC;
constexpr uint32_t EVENT_HANDLER_0 = 0x8006E4CC;   // handler n at + 0x14 n
constexpr uint32_t EVENT_HANDLER_STRIDE = 0x14;
constexpr uint32_t START_CALLS = 0x8006E56C;
constexpr uint32_t OPEN_EVENTS = 0x8006E59C;
constexpr uint32_t STOP_CALLS = 0x8006E794;
constexpr uint32_t CLOSE_EVENTS = 0x8006E7B4;
constexpr uint32_t CLEAR_EVENTS = 0x8006E86C;
constexpr uint32_t WAIT_GROUP_A = 0x8006E95C;

// ---- library state ----
constexpr uint32_t STATUS_RETRIES = 0x800A0410;
constexpr uint32_t STATUS_LAST_CODE = 0x800A0414;
constexpr uint32_t INFO_RETRIES = 0x800A0418;
constexpr uint32_t INFO_LAST_CODE = 0x800A041C;
constexpr uint32_t INFO_NEW_CARD = 0x800A0420;
constexpr uint32_t PORT_BITS = 0x800A0424;
constexpr uint32_t OPERATION = 0x800A0430;
constexpr uint32_t RESULT = 0x800A0434;
constexpr uint32_t DONE = 0x800A0438;
constexpr uint32_t CHANNEL = 0x800A043C;
constexpr uint32_t FILE_HANDLE = 0x800A0440;
constexpr uint32_t FILE_OFFSET = 0x800A0444;
constexpr uint32_t BYTE_COUNT = 0x800A0448;
constexpr uint32_t BUFFER = 0x800A044C;
constexpr uint32_t PATH = 0x800A0450;
constexpr uint32_t HOOK = 0x800A0470;
constexpr uint32_t LAST_OPERATION = 0x800A0480;
constexpr uint32_t LAST_RESULT = 0x800A0484;
constexpr uint32_t SAVED_DEVICE_ROUTINE = 0x800A0490;
constexpr uint32_t DEVICE_NAME_TEXT = 0x800A0498;
constexpr uint32_t DEVICE_TABLE = 0x150, DEVICE_TABLE_SIZE = 0x154;
constexpr uint32_t DEVICE_ENTRY_SIZE = 80, DEVICE_ENTRY_ROUTINE = 0x34;
constexpr uint32_t FILE_OP3_MARK = 0x8007A950;
constexpr uint32_t FILE_OP4_MARK = 0x8007A954;
constexpr uint32_t WORK_RECORDS = 0x800A04C0;      // 16 bytes each
constexpr uint32_t STEP_ROUTINES = 0x800A0500;     // one word each
constexpr uint32_t EVENT_HANDLES = 0x800A0510;     // eight words
constexpr uint32_t EVENT_FLAGS = 0x800A0530;       // eight words
constexpr uint32_t LIST_INDEX = 0x8007A958;
constexpr uint32_t NAME_TEMPLATE = 0x80012A94;       // six bytes of the game's data
constexpr uint32_t LIST_DEPTH = 4;
constexpr uint32_t EVENT_MODE = 0x1000;
constexpr uint32_t CLASS_GROUP_A = 0xF4000001, CLASS_GROUP_B = 0xF0000011;
constexpr uint32_t SLOT_CARD = 7;

// ---- debug message formats in the game's data ----
constexpr uint32_t MSG_BUSY = 0x80012924;
constexpr uint32_t MSG_NO_FILE = 0x800129F4;
constexpr uint32_t MSG_COUNT = 0x80012A18;
constexpr uint32_t MSG_OFFSET = 0x80012A44;
constexpr uint32_t MSG_LIST_FULL = 0x80012A9C;
constexpr uint32_t MSG_FILE_OPEN = 0x800129CC;
constexpr uint32_t MSG_BUSY_2 = 0x80012A74;

// ---- routines called directly where one runs on into the next ----
void empty_list(CPUState* ctx);
void call_card_check_a0_ac(CPUState* ctx);
void call_card_sector(CPUState* ctx);
void call_card_clear(CPUState* ctx);
void card_call_pair(CPUState* ctx);
void call_file_seek(CPUState* ctx);
void call_file_transfer_34(CPUState* ctx);
void call_file_transfer_35(CPUState* ctx);
void call_file_close(CPUState* ctx);
void call_card_device_41(CPUState* ctx);
void call_next_entry(CPUState* ctx);
void call_file_delete(CPUState* ctx);
void first_entry(CPUState* ctx);
void driver_init(CPUState* ctx);
void call_b0_4b(CPUState* ctx);
void call_b0_4c(CPUState* ctx);
void port_select_fragment(CPUState* ctx);
// The information step's paths, entered at one of its six path addresses (or resumed).
void information_paths(CPUState* ctx, uint32_t entry);

// ---- helpers for the blocks of this library ----

using rk::here;
// The lui half and the signed low half of an address.
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// lui rt, hi(address)
inline void lui(CPUState* ctx, uint32_t rt, uint32_t address)
{
    rk::step(ctx, 0);
    rk::set(ctx, rt, hi(address));
}
// rt = value in one instruction (addiu/ori/move)
inline void li(CPUState* ctx, uint32_t rt, uint32_t value, uint32_t reg_mask = 0)
{
    rk::step(ctx, reg_mask);
    rk::set(ctx, rt, value);
}
// rt = address in two instructions (lui, addiu)
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rt, address);
    li(ctx, rt, address, rk::mask(rt));
}
// addiu sp, sp, delta
inline void move_sp(CPUState* ctx, int32_t delta)
{
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + static_cast<uint32_t>(delta));
}

} // namespace sdk_card

// A word load or store at the block's next instruction; a misaligned one leaves the routine.
#define CARD_LW(ctx, rt, base, offset)                                                             \
    do {                                                                                           \
        if (!rk::lw(ctx, sdk_card::here(), rt, base, offset))                                      \
            PSX_LEAVE();                                                                           \
    } while (0)
#define CARD_SW(ctx, rt, base, offset)                                                             \
    do {                                                                                           \
        if (!rk::sw(ctx, sdk_card::here(), rt, base, offset))                                      \
            PSX_LEAVE();                                                                           \
    } while (0)
