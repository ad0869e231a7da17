// The game SDK's controller library: the vertical-blank handler record, its start and stop,
// the polled ports and the wrappers the game calls.
//
// Clock: block counts are estimates from the instruction sequence written beside each block,
// fitted to the distance between the routine's block starts.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>
#include <initializer_list>

namespace sdk_pad {

// ---- routines ----
constexpr uint32_t WRAP_VBLANK_SEEN = 0x8006EECC;
constexpr uint32_t WRAP_START = 0x8006EEEC;
constexpr uint32_t WRAP_STOP = 0x8006EF0C;
constexpr uint32_t MULTITAP_CHECK = 0x8006EF2C;
constexpr uint32_t PORT_STATUS = 0x8006EF78;
constexpr uint32_t ITEM_QUERY = 0x8006F038;
constexpr uint32_t ACTUATOR_QUERY = 0x8006F130;
constexpr uint32_t ACTUATOR_BYTE_0 = 0x8006F1B0;      // interior entries: +0xC per byte
constexpr uint32_t ACTUATOR_RETURN = 0x8006F1F0;
constexpr uint32_t DATA_BLOCK_QUERY = 0x8006F204;
constexpr uint32_t PORT_ACTUATOR_MAP = 0x8006F2AC;
constexpr uint32_t PORT_MODE_REQUEST = 0x8006F2E4;
constexpr uint32_t PORT_ACTUATOR_VALUES = 0x8006F32C;
constexpr uint32_t SET_POLLED_PORTS = 0x8006F37C;
constexpr uint32_t FILL_HANDLER_RECORD = 0x8006F494;
constexpr uint32_t VBLANK_VERIFIER = 0x8006F4C0;
constexpr uint32_t VBLANK_HANDLER = 0x8006F528;
constexpr uint32_t TAKE_VBLANK_SEEN = 0x8006F694;
constexpr uint32_t START_POLLING = 0x8006F6A8;
constexpr uint32_t STOP_POLLING = 0x8006F774;
constexpr uint32_t EXCHANGE_START = 0x8006F7B8;
constexpr uint32_t EXCHANGE_STEP = 0x8006F9CC;
constexpr uint32_t WAIT_ACK_RELEASE = 0x8006FEA0;
constexpr uint32_t WAIT_RECEIVED = 0x8006FF30;
constexpr uint32_t SEND_BYTE = 0x8006FA94;
constexpr uint32_t EXCHANGE_BYTE = 0x8006FC6C;
constexpr uint32_t SET_ACTUATOR_VALUES = 0x8006FF5C;
constexpr uint32_t SET_PENDING_COMMAND = 0x8006FF68;
constexpr uint32_t DEFAULT_BUILDER = 0x8006FF78;
constexpr uint32_t DEFAULT_PARSER = 0x8006FFFC;
constexpr uint32_t TABLE_SIZE = 0x80070148;
constexpr uint32_t LAY_OUT_TABLES = 0x80070180;
constexpr uint32_t TABLE_BUILDER = 0x80070254;
constexpr uint32_t TABLE_PARSER = 0x800702FC;
constexpr uint32_t SET_ACTUATOR_MAP = 0x80070570;
constexpr uint32_t MAP_BUILDER = 0x800705D8;
constexpr uint32_t MAP_PARSER = 0x800705F4;
constexpr uint32_t MODE_REQUEST = 0x800706BC;
constexpr uint32_t MODE_BUILDER = 0x80070754;
constexpr uint32_t MODE_PARSER = 0x800707A8;
constexpr uint32_t SET_CONFIG_MODE = 0x80070808;       // 0x43 (a1: 1 enter, 0 leave)
constexpr uint32_t SET_QUERY_45 = 0x80070828;
constexpr uint32_t SET_QUERY_4C = 0x8007083C;
constexpr uint32_t SET_QUERY_46 = 0x8007085C;
constexpr uint32_t SET_QUERY_47 = 0x8007087C;
constexpr uint32_t SET_QUERY_4B = 0x8007089C;
constexpr uint32_t STEP_ADDRESS = 0x800708BC;          // step routines 0 to 4
constexpr uint32_t STEP_COMMAND = 0x800708FC;
constexpr uint32_t STEP_IDENTIFY = 0x800709D4;
constexpr uint32_t STEP_FIRST_DATA = 0x80070A94;
constexpr uint32_t STEP_DATA = 0x80070B20;
constexpr uint32_t LIBRARY_STARTUP = 0x80070E9C;
constexpr uint32_t RESET_PORT = 0x80070FFC;
constexpr uint32_t FINISH_PORT = 0x80071064;
constexpr uint32_t POST_PARSE = 0x80071158;
constexpr uint32_t PARSE_REPLY = 0x80071614;
constexpr uint32_t PORT_CODE = 0x800714A0;
constexpr uint32_t LOOKUP_RECORD = 0x800714D8;
constexpr uint32_t FAILED_EXCHANGE = 0x80071878;
constexpr uint32_t READY_CHECK = 0x80071954;
constexpr uint32_t CALL_ZERO_FILL = 0x800714FC;        // A0 0x28
constexpr uint32_t ZERO_FILL_RUN_ON = 0x80071508;
constexpr uint32_t FILL_TABLE_TAIL = 0x8007150C;
constexpr uint32_t BYTE_TO_SEND = 0x80071168;
constexpr uint32_t SEND_ENABLES = 0x80071224;
constexpr uint32_t BUILDER_DISPATCH = 0x80071540;
constexpr uint32_t TIMEOUT_START = 0x8007198C;
constexpr uint32_t TIMEOUT_EXPIRED = 0x800719AC;

// ---- system layer stubs ----
constexpr uint32_t ENTER_CRITICAL = 0x8006C24C;
constexpr uint32_t LEAVE_CRITICAL = 0x8006C25C;
constexpr uint32_t CALL_SET_AUTO_ACK = 0x8006C27C;     // C0 0x0A
constexpr uint32_t CALL_LINK_HANDLER = 0x8006C73C;     // C0 0x02
constexpr uint32_t CALL_UNLINK_HANDLER = 0x8006C74C;   // C0 0x03

// ---- library words ----
constexpr uint32_t ROUTINE_TABLE = 0x8007A974;         // ten slots
constexpr uint32_t SLOT_FINISH = ROUTINE_TABLE;        // slot 0
constexpr uint32_t SLOT_RESET_PORT = ROUTINE_TABLE + 4; // slot 1
constexpr uint32_t SLOT_BYTE_TO_SEND = ROUTINE_TABLE + 0x08; // slot 2
constexpr uint32_t SLOT_SEND_ENABLES = ROUTINE_TABLE + 0x0C; // slot 3
constexpr uint32_t SLOT_PORT_RECORD = ROUTINE_TABLE + 0x14; // slot 5: port number -> record
constexpr uint32_t SLOT_BUILDER = ROUTINE_TABLE + 0x18;      // slot 6
constexpr uint32_t SLOT_READY = ROUTINE_TABLE + 0x1C;        // slot 7
constexpr uint32_t SLOT_PARSE_REPLY = ROUTINE_TABLE + 0x20;  // slot 8
constexpr uint32_t SLOT_POST_PARSE = ROUTINE_TABLE + 0x24;   // slot 9
constexpr uint32_t VERIFIER_HOOK = 0x8007A99C;
constexpr uint32_t STEP1_HOOK_SECOND = 0x8007A9A0;
constexpr uint32_t STEP1_HOOK_FIRST = 0x8007A9A4;
constexpr uint32_t STEP1_HOOK_SWITCH = 0x8007A9B0;
constexpr uint32_t PORT_RECORDS_PTR = 0x8007A9A8;
constexpr uint32_t LIBRARY_ACTIVE = 0x8007A9AC;
constexpr uint32_t CURRENT_PORT = 0x8007A9B4;
constexpr uint32_t EXCHANGE_STEP_WORD = 0x8007A9B8;
constexpr uint32_t POWER_TOTAL = 0x8007A9BC;
constexpr uint32_t MULTITAP_REQUEST = 0x8007A9C0;
constexpr uint32_t FIRST_PORT = 0x8007A9C4;
constexpr uint32_t PARSE_COUNTS = 0x8007A9CC;          // one signed word per port
constexpr uint32_t LAST_PORT = 0x8007A9C8;
constexpr uint32_t I_STAT_PTR = 0x8007A9D4;            // I_MASK is the word after I_STAT
constexpr uint32_t SIO_PTR = 0x8007A9D8;
constexpr uint32_t VBLANK_SEEN = 0x8007A9DC;
constexpr uint32_t DATA_COUNT = 0x8007A9EC;            // remaining data bytes of the frame
constexpr uint32_t FINAL_BYTE_REG = 0x8007A9F0;        // address the last answer is read from
constexpr uint32_t BUILDER_FLAG = 0x8007A9F4;
constexpr uint32_t FINISH_REGS_PTR = 0x8007AA0C;       // register block; half +0xA cleared
constexpr uint32_t STEP_TABLE = 0x8007A9F8;            // game data: five step routines
constexpr uint32_t HANDLER_RECORD = 0x800A0570;
constexpr uint32_t RX_BUFFERS = 0x800A05A0;            // 2 x 35 bytes
constexpr uint32_t TX_RECORDS = 0x800A05E8;            // 2 x 35 bytes
constexpr uint32_t PORT_BUFFER_SIZE = 35;
constexpr uint32_t IDLE_COUNT_1 = 0x800A0580;
constexpr uint32_t IDLE_COUNT_2 = 0x800A0584;
constexpr uint32_t BLOCK_WRITE_POS = 0x800A0590;        // next byte of the data block being read
constexpr uint32_t TIMEOUT_START_COUNT = 0x800A0810;
constexpr uint32_t TIMEOUT_LENGTH = 0x800A0814;

// ---- devices ----
constexpr uint32_t RC2_COUNT = 0x1F801120, RC2_MODE = 0x1F801124, RC2_TARGET = 0x1F801128;
constexpr uint32_t RC_MODE_DIV8 = 0x200;
constexpr uint32_t I_STAT_ACK_LINE7 = 0xFFFFFF7F;
constexpr int16_t SIO_DATA = 0x0, SIO_STAT = 0x4, SIO_MODE = 0x8, SIO_CTRL = 0xA;
constexpr uint32_t SIO_STAT_TX_READY = 0x1, SIO_STAT_RX = 0x2, SIO_STAT_ACK_LOW = 0x80, SIO_STAT_IRQ = 0x200;
constexpr uint32_t SIO_CTRL_RESET = 0x40, SIO_CTRL_ACK = 0x10;
constexpr uint32_t SIO_CTRL_PORT_1 = 0x1003, SIO_CTRL_PORT_2 = 0x3003;
constexpr uint32_t SIO_MODE_PAD = 0xD;
constexpr uint32_t SIO_BAUD_FAST = 0x22;
constexpr uint32_t I_STAT_LINE7 = 0x80;

constexpr uint32_t ACTUATOR_JUMP_TABLE = 0x80012AB8;   // game data: five byte loaders

// ---- port record fields ----
constexpr uint32_t PORT_RECORD_SIZE = 0xF0;
constexpr uint32_t PORT_1_RECORD = 0x800A0630;         // constants of the lookups
constexpr int16_t REC_ID_TABLE = 0x00;
constexpr int16_t REC_ACT_TABLE = 0x04;
constexpr int16_t REC_BLOCK_TABLE = 0x08;
constexpr int16_t REC_SELF = 0x10;
constexpr int16_t REC_BUILDER = 0x14;
constexpr int16_t REC_PARSER = 0x18;
constexpr int16_t REC_SUB_RECORDS = 0x0C;
constexpr int16_t REC_RECEIVE = 0x30;
constexpr int16_t REC_CALLER_MAP = 0x20;
constexpr int16_t REC_PARAM_BYTE = 0x24;
constexpr int16_t REC_ACT_VALUES = 0x28;
constexpr int16_t REC_PARAMS = 0x2C;
constexpr int16_t REC_COMMANDS = 0x34;        // word; upper half: pending, taken command
constexpr int16_t REC_ACT_VALUE_COUNT = 0x34;
constexpr int16_t REC_PARAM_COUNT = 0x35;
constexpr int16_t REC_PENDING = 0x36;
constexpr int16_t REC_TAKEN = 0x37;
constexpr int16_t REC_STATUS_FLAG = 0x38;
constexpr int16_t REC_RX_BUFFER = 0x3C;
constexpr int16_t REC_TX_RECORD = 0x40;
constexpr int16_t REC_RX_INDEX = 0x44;
constexpr int16_t REC_TX_POS = 0x45;
constexpr int16_t REC_CONFIG_STEP = 0x46;
constexpr int16_t REC_CONFIG_ITEM = 0x47;
constexpr int16_t REC_BLOCK_LEFT = 0x48;       // bytes of the current data block still to come
constexpr int16_t REC_CONFIG_STATUS = 0x49;
constexpr int16_t REC_RETRIES = 0x4A;
constexpr int16_t REC_FAILURES = 0x4C;
constexpr int16_t REC_REFUSE_COMMANDS = 0x50;
constexpr int16_t REC_SEND_ENABLES = 0x57;     // six bytes
constexpr int16_t REC_MODE = 0x51;             // requested mode, lock, same-mode flag
constexpr int16_t REC_LOCK = 0x52;
constexpr int16_t REC_SAME_MODE = 0x53;
constexpr int16_t REC_ACT_MAP = 0x5D;          // six bytes
constexpr int16_t REC_CAP_AREA = 0x63;         // 128 bytes
constexpr uint32_t CAP_AREA_SIZE = 128;
constexpr int16_t REC_ID_COUNT = 0xE3;
constexpr int16_t REC_ID_INDEX = 0xE4;
constexpr int16_t REC_ID_CURRENT = 0xE6;
constexpr int16_t REC_KIND = 0xE8;
constexpr int16_t REC_ACT_COUNT = 0xE9;
constexpr int16_t REC_BLOCK_COUNT = 0xEA;
constexpr int16_t REC_BLOCK_BYTES = 0xEC;      // word: data-block bytes the query counted
constexpr uint32_t HANDLER_CHAIN = 2;
constexpr uint32_t AUTO_ACK_VBLANK = 3;
constexpr int32_t IDLE_LIMIT = 150;                    // an idle counter stops here
constexpr uint32_t SIO_BAUD_OFFSET = 0xE;
constexpr uint32_t SIO_BAUD_IDLE = 0x88;
constexpr uint32_t REFUSED_START = 0xFFFF;
constexpr uint32_t KIND_MULTITAP = 8;
constexpr uint32_t SETTLE_MULTITAP = 80, SETTLE = 145;  // root-counter-2 units of eight cycles
constexpr uint32_t ACK_RELEASE_WAIT = 60;
constexpr int32_t ERR_ACK_HELD = -3;
constexpr uint32_t LAST_STEP = 4;
constexpr uint32_t PLAIN_POLL = 0x42;
constexpr int32_t ERR_UNUSABLE = -9;
constexpr uint32_t ID_CONFIG_MODE = 0xF3;

// ---- routines called directly ----
void fill_table_tail(CPUState* ctx);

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
// rt = value in one instruction (addiu/ori/move/andi/slt...)
inline void li(CPUState* ctx, uint32_t rt, uint32_t value, uint32_t reg_mask = 0)
{
    rk::step(ctx, reg_mask);
    rk::set(ctx, rt, value);
}
// A library word's address for a load or store based on at: at := its upper half, the result
// its lower half. The routines that run at interrupt level run with gp = 0, so the library does
// not reach its words through gp.
inline int16_t at_word(CPUState* ctx, uint32_t address)
{
    rk::set(ctx, rk::AT, hi(address));
    return lo(address);
}
// lui rt, hi; lw rt, lo(rt)
inline bool load_global(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rt, address);
    return rk::lw(ctx, here(), rt, rt, lo(address));
}
// lui at, hi; sw rt, lo(at)
inline bool store_global(CPUState* ctx, uint32_t rt, uint32_t address)
{
    lui(ctx, rk::AT, address);
    return rk::sw(ctx, here(), rt, rk::AT, lo(address));
}

} // namespace sdk_pad
