// Character tables, side services, disc file names and the CPU table loader: routine entries,
// neighbour entries, guest words and the small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define CHARS_TRY(access)                                                                          \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_characters {

// ---- guest records ----
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
// The size is the stride between records: record 1 starts at 0x80088DE0 + 0x128 = 0x80088F08.
constexpr uint32_t INPUT_RECORDS = 0x80088DE0, INPUT_RECORD_SIZE = 0x128;
// Record offsets are int16_t because the load and store helpers below take a signed 16-bit
// displacement.
constexpr int16_t SIDE_GAUGE = 0x20, SIDE_FLAGS = 0x30;
// These offsets lie past the end of a 0x128-byte input record but inside a 0x2D0-byte side record.
// The first two are adjacent, so each has room for one byte; a wider store to either would spill
// into its neighbour or the values.
constexpr int16_t QUEUE_TAKEN = 0x256, QUEUE_COUNT = 0x257, QUEUE_VALUES = 0x258;
// At one byte per entry, 32 entries from 0x258 end at 0x277, short of the field at 0x27C that a
// getter is named for. Raising the capacity past 36 would run into that field.
constexpr uint32_t QUEUE_CAPACITY = 32;
constexpr int16_t INPUT_STAMP = 0xF4;
constexpr int16_t OBJECT_Y = 0x14;

// gp-relative words (gp = 0x8007B9AC).
constexpr int16_t FRAME_COUNT_GP = 0x48;       // 0x8007B9F4
// Needs lh_at: lhu_at would turn -1 into 65535, and lw_at would also take in the two bytes that
// follow.
constexpr int16_t FREEZE_COUNTDOWN_GP = 0x1B0; // 0x8007BB5C, signed half
// One byte wide, since FREEZE_SIDE_GP is the very next address; a half or word store here would
// overwrite it.
constexpr int16_t FREEZE_RUNNING_GP = 0x604;   // 0x8007BFB0
constexpr int16_t FREEZE_SIDE_GP = 0x605;      // 0x8007BFB1
// A full address, not a gp offset like the words above. Side is added unscaled, so side 1 is
// 0x8007BFB9. When split for a load, the low half 0xBFB8 is negative as int16_t, so the base must
// be 0x80080000, not 0x80070000.
constexpr uint32_t QUEUE_RESET_SWITCH = 0x8007BFB8;  // + side

// ---- character tables ----
constexpr uint32_t CHARACTER_NAMES = 0x80072AE4, CHARACTER_NAME_SIZE = 10;

// ---- routines of this area ----
constexpr uint32_t FREEZE_RUNNING = 0x8004630C;
constexpr uint32_t FREEZE_COUNTING = 0x80046318;
constexpr uint32_t TIMED_ATTRIBUTE_TEST = 0x80046324;
constexpr uint32_t FREEZE_SIDE = 0x80046388;
constexpr uint32_t RESET_HEIGHT = 0x80046394;
constexpr uint32_t RESET_HEIGHT_COPY = 0x800463D8;
constexpr uint32_t QUEUE_CLEAR = 0x8004641C;
constexpr uint32_t QUEUE_ADD = 0x80046444;
constexpr uint32_t QUEUE_FULL = 0x800464A0;
constexpr uint32_t QUEUE_TAKE_INDEX = 0x800464B4;
constexpr uint32_t QUEUE_EMPTY = 0x800464C0;
constexpr uint32_t QUEUE_TAKE = 0x800464CC;
constexpr uint32_t SET_QUEUE_RESET = 0x80046524;
constexpr uint32_t QUEUE_RESET = 0x80046538;
constexpr uint32_t QUEUE_FILL = 0x80046550;
// The first getter starts at 0x80046760, leaving 8 bytes here: two instructions, enough for a jump
// to ra and its delay slot.
constexpr uint32_t EMPTY_ROUTINE = 0x80046758;
// The getters and character_name fill the range from 0x80046760 up to this address; their entries
// are written as literals where they are defined.
constexpr uint32_t COMPOSE_FILE_NAME = 0x80046BE4;
// From here the list is no longer in address order, so the next constant does not tell where a
// routine ends.
constexpr uint32_t LOAD_CPU_TABLE = 0x80048984;
constexpr uint32_t PARSE_CPU_TABLE = 0x80047A68;
constexpr uint32_t RECORD_POSITION = 0x8004785C;
constexpr uint32_t SORT_PAIRS = 0x800479CC;
constexpr uint32_t CHECK_CPU_RECORD = 0x80048B10;
constexpr uint32_t PICK_COMMAND = 0x80047C60;
constexpr uint32_t PICK_COMMAND_WITHOUT = 0x80047D4C;
constexpr uint32_t DECIDE_SITUATION = 0x80048234;
constexpr uint32_t STEP_TRACKER_PAD = 0x80049848;
constexpr uint32_t STEP_ONCE = 0x80049880;
constexpr uint32_t STEP_PRESS_RELEASE = 0x8004989C;
constexpr uint32_t STEP_AFTER_PRESS = 0x800498DC;
constexpr uint32_t RESTART_STEP_ENTRY = 0x80049904;
constexpr uint32_t DRIVE_STEP = 0x8004971C;
constexpr uint32_t MAP_MOVE = 0x80049934;
constexpr uint32_t SCRIPT_NUMBER = 0x8004802C;
constexpr uint32_t START_SCRIPT = 0x8004803C;
constexpr uint32_t STEP_SCRIPT = 0x800480C0;
constexpr uint32_t OVERLAPPING_OBJECT = 0x80049C64;
constexpr uint32_t FACING_CHANCE_ROUTINE = 0x80049D80;
constexpr uint32_t SIDE_BAR_DRAWN = 0x8004A538;
constexpr uint32_t ANY_CPU_FLAG_ONE = 0x8004A588;
constexpr uint32_t NO_CPU_SIDE = 0x8004A5BC;
constexpr uint32_t REPORT_CONTACT = 0x800475DC;
constexpr uint32_t CONTACT_TIMER_RUNNING = 0x80047604;
constexpr uint32_t STREAK_CHECK_START = 0x80047610;
constexpr uint32_t STREAK_CHECK = 0x8004761C;
constexpr uint32_t CLEAR_CONTACT_TIMER = 0x800476B8;
constexpr uint32_t START_TINT = 0x800476C4;
constexpr uint32_t SET_TINT_FLAGS = 0x80047774;
constexpr uint32_t DECODE_IMAGE_A = 0x80046FF4;
constexpr uint32_t DECODE_IMAGE_B = 0x80047398;
constexpr uint32_t REACT = 0x80049E20;
constexpr uint32_t GENERATE_INPUT = 0x80048CE0;

// ---- neighbours (other areas) ----
constexpr uint32_t ATTRIBUTE_TEST = 0x8002EDDC;
// Neighbours have an address here but no host declaration, so a routine reaches them by guest
// address.
constexpr uint32_t CLEAR_SIDE_STATE = 0x800195C8;
constexpr uint32_t EVALUATE_CONDITION = 0x8002BD6C;
constexpr uint32_t CLEAR_INPUT_BITS = 0x8001C700;
constexpr uint32_t FLAG_BIT_20 = 0x800197E4;
constexpr uint32_t FLAG_BIT_8 = 0x800197BC;
constexpr uint32_t GAME_STATE_RECORD = 0x8004C504;
constexpr uint32_t STRING_APPEND = 0x8006C08C;
constexpr uint32_t LOAD_POINTER = 0x8001F768;
constexpr uint32_t ADVANCE_LOAD_POINTER = 0x8001F738;
constexpr uint32_t ROUND_LOAD_POINTER = 0x8001F780;
constexpr uint32_t READ_FILE = 0x8001A864;
constexpr uint32_t TEXT_SCREEN = 0x80019B14;
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t RANDOM = 0x8006C0FC;

// ---- small instruction forms ----

// An instruction setting a register to a value (li, move, addiu, ori, andi, sll ...).
inline void li(CPUState* ctx, uint32_t r, uint32_t value)
{
    // Counts exactly one instruction. A full 32-bit address built with lui and addiu is two, so it
    // needs one more step to keep the block's instruction count right.
    rk::steps(ctx, 1);
    // The caller has already computed the value, so one register may be both source and target, as
    // SP is in open_frame.
    rk::set(ctx, r, value);
}

// Loads and stores at the next instruction's address.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    // False means the load failed, so wrap the call in CHARS_TRY; otherwise the routine would
    // carry on without the loaded value.
    return rk::lw(ctx, rk::here(), rt, base, offset);
}
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, rk::here(), rt, base, offset);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    // Zero-extends: a stored 0xFFFF becomes 65535.
    return rk::lh(ctx, rk::here(), rt, base, offset, false);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    // Sign-extends: a stored 0xFFFF becomes 0xFFFFFFFF, which is -1.
    return rk::lh(ctx, rk::here(), rt, base, offset, true);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, rk::here(), rt, base, offset);
}
// Byte accesses cannot be misaligned, so the byte forms return nothing and cannot go inside
// CHARS_TRY.
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::lb(ctx, rt, base, offset, false); }
inline void lb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::lb(ctx, rt, base, offset, true); }
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::sb(ctx, rk::here(), rt, base, offset); }

// addiu sp, sp, -size / +size.
inline void open_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
// The size must equal the one given to open_frame, or the caller gets a shifted stack. Reload
// saved registers first, since their offsets count from the lowered SP: with size 24, 0x801FFF00
// drops to 0x801FFEE8 and comes back.
inline void close_frame(CPUState* ctx, uint32_t size) { li(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// The low 16 bits of a value, read signed.
inline uint32_t low16_signed(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// ---- routines ----
void character_name(CPUState* ctx);
// The other getters, named for the side-record field they fill.
void character_field_18(CPUState* ctx);
// A getter takes the id in A0 and writes only V0, which serves as the address before it holds the
// result.
void character_field_1c(CPUState* ctx);
void character_field_58(CPUState* ctx);
void character_field_5c(CPUState* ctx);
void character_field_60(CPUState* ctx);
void character_field_104(CPUState* ctx);
void character_field_10c(CPUState* ctx);
void character_field_11c(CPUState* ctx);
void character_field_120(CPUState* ctx);
// Byte tables are read unsigned, giving 0 to 255, and their load cannot fail.
void character_field_38(CPUState* ctx);
void character_field_39(CPUState* ctx);
void character_field_2e(CPUState* ctx);
// The one halfword getter that reads unsigned, so values from 0x8000 up stay positive.
void character_field_28a(CPUState* ctx);
void character_field_27c(CPUState* ctx);
void character_field_27d(CPUState* ctx);
// Word tables scale the id by 4. This one is 0x34 bytes before the next, so id 13 would read the
// first word of the table behind character_field_294.
void character_field_290(CPUState* ctx);
void character_field_294(CPUState* ctx);
void character_field_298(CPUState* ctx);
void character_field_2a4(CPUState* ctx);
void character_field_27e(CPUState* ctx);
void character_field_28c(CPUState* ctx);
void character_field_2a0(CPUState* ctx);
void character_field_29c(CPUState* ctx);
void character_field_11(CPUState* ctx);
void character_field_125(CPUState* ctx);
void character_field_64(CPUState* ctx);
void character_field_68(CPUState* ctx);
void character_field_6c(CPUState* ctx);
void character_field_70(CPUState* ctx);
void character_field_74(CPUState* ctx);
void character_field_78(CPUState* ctx);
void character_field_2b9(CPUState* ctx);
void character_field_2a8(CPUState* ctx);
void character_field_2ac(CPUState* ctx);
void character_field_2b0(CPUState* ctx);

void freeze_running(CPUState* ctx);
void freeze_counting(CPUState* ctx);
void timed_attribute_test(CPUState* ctx);
void freeze_side(CPUState* ctx);
// Takes the guest entry address as well, so it does not have the plain one-argument shape;
// RESET_HEIGHT and RESET_HEIGHT_COPY are two such entries, 0x44 bytes apart.
void reset_height(CPUState* ctx, uint32_t entry);
void queue_clear(CPUState* ctx);
void queue_add(CPUState* ctx);
void queue_full(CPUState* ctx);
void queue_take_index(CPUState* ctx);
void queue_empty(CPUState* ctx);
void queue_take(CPUState* ctx);
void set_queue_reset(CPUState* ctx);
void queue_reset(CPUState* ctx);
void queue_fill(CPUState* ctx);
void empty_routine(CPUState* ctx);

void compose_file_name(CPUState* ctx);
void file_name_body(CPUState* ctx, uint32_t entry);
void load_cpu_table(CPUState* ctx);

void record_position(CPUState* ctx);
void sort_pairs(CPUState* ctx);
void parse_cpu_table(CPUState* ctx);

// This routine and the next two have no entry constant in the list above.
void cpu_table_pointers(CPUState* ctx);
void cpu_work_area(CPUState* ctx);
void cpu_control_record(CPUState* ctx);
void check_cpu_record(CPUState* ctx);

void pick_command(CPUState* ctx);
void pick_command_without(CPUState* ctx);
void decide_situation(CPUState* ctx);

void step_tracker_pad(CPUState* ctx);
void step_once(CPUState* ctx);
void step_press_release(CPUState* ctx);
void step_after_press(CPUState* ctx);
void restart_step_entry(CPUState* ctx);
void drive_step(CPUState* ctx);
void drive_step_body(CPUState* ctx, uint32_t entry);
void map_move(CPUState* ctx);
void map_move_body(CPUState* ctx, uint32_t entry);
void script_number(CPUState* ctx);
void start_script(CPUState* ctx);
void empty_script_routine(CPUState* ctx);
void step_script(CPUState* ctx);

void overlapping_object(CPUState* ctx);
void facing_chance(CPUState* ctx);
void side_bar_drawn(CPUState* ctx);
void any_cpu_flag_one(CPUState* ctx);
void no_cpu_side(CPUState* ctx);

void report_contact(CPUState* ctx);
void contact_timer_running(CPUState* ctx);
void streak_check_start(CPUState* ctx);
void streak_check(CPUState* ctx);
void clear_contact_timer(CPUState* ctx);
void start_tint(CPUState* ctx);
void set_tint_flags(CPUState* ctx);
void set_colour_0(CPUState* ctx);
void set_colour_1(CPUState* ctx);
void set_colour_2(CPUState* ctx);
void set_colour_3(CPUState* ctx);

void decode_image_a(CPUState* ctx);
void decode_image_b(CPUState* ctx);
void react(CPUState* ctx);
void generate_input(CPUState* ctx);
// Like the other _body functions, it needs the entry address from its caller and cannot stand in
// where a one-argument routine is expected.
void generate_input_body(CPUState* ctx, uint32_t entry);

} // namespace game_characters
