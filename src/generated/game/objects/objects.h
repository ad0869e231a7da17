// The game's object pool and view: the object record layout (shared with the code the game
// loads at run time and with the other game areas), the pool's bookkeeping, routine entries,
// neighbour entries and the small access forms the routines repeat.
//
// The guest gives no instruction listing for these routines: block counts are estimates, one
// charge per instruction of the block as the routine's compiled code would lay it out (loads
// with their load-delay nop, branches with their delay slot).
#pragma once

#include "core/routine_kit.h"

// A load or store that may fail (misaligned): the routine leaves.
#define OBJ_TRY(access)                                                                            \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_objects {

// ---- the object record: 0xFC bytes, object i at OBJECTS + OBJECT_BYTES * i ----
constexpr uint32_t OBJECTS = 0x80089030;
constexpr uint32_t OBJECT_BYTES = 0xFC;
constexpr uint32_t OBJECT_COUNT = 96;
constexpr uint32_t OBJECTS_END = OBJECTS + OBJECT_BYTES * OBJECT_COUNT;  // 0x8008EEB0
constexpr uint32_t object_address(uint32_t index) { return OBJECTS + OBJECT_BYTES * index; }

constexpr int16_t OBJ_ATTACH_MODE = 0x00;   // word
constexpr int16_t OBJ_OWNER = 0x04;         // byte: owner's pool index (side number)
constexpr int16_t OBJ_OWNER_2 = 0x05;       // byte
constexpr int16_t OBJ_FACING = 0x08;        // half: 0x2000 right, 0x8000 left
constexpr int16_t OBJ_FLAGS = 0x0A;         // half: bit 0 = mirrored boxes
constexpr int16_t OBJ_PALETTE = 0x0C;       // half
constexpr int16_t OBJ_X = 0x10;             // word, 8 fraction bits
constexpr int16_t OBJ_Y = 0x14;             // word, 8 fraction bits
constexpr int16_t OBJ_DEPTH = 0x18;         // word
constexpr int16_t OBJ_DRAW_HALF = 0x1C;     // half
constexpr int16_t OBJ_ZOOM = 0x1E;          // half, 1/256
constexpr int16_t OBJ_ATTACH_X = 0x24;      // word
constexpr int16_t OBJ_ATTACH_Y = 0x28;      // word
constexpr int16_t OBJ_ATTACH_DEPTH = 0x2C;  // word
constexpr int16_t OBJ_SCRIPT_PTR = 0x34;    // word
constexpr int16_t OBJ_CLEARED = 0x38;       // word: cleared on allocation
constexpr int16_t OBJ_SCRIPT_RECORD = 0x3C; // word
constexpr int16_t OBJ_FRAME = 0x42;         // half
constexpr int16_t OBJ_SCRIPT_NUMBER = 0x44; // half
constexpr int16_t OBJ_SCRIPT_VARIANT = 0x46;// half
constexpr int16_t OBJ_SCRIPT_STATE = 0x4A;  // byte: 1 created, 0 running, 2 ended
constexpr int16_t OBJ_SCRIPT_WAIT = 0x4B;   // byte
constexpr int16_t OBJ_SIDE_SLOT = 0x4C;     // half, signed, -1 = not entered
constexpr int16_t OBJ_WORK_B0 = 0x4E, OBJ_WORK_B1 = 0x4F;  // bytes
constexpr int16_t OBJ_WORK_W0 = 0x50, OBJ_WORK_W1 = 0x54;  // words
constexpr int16_t OBJ_INDEX = 0x58;         // byte: own pool index
constexpr int16_t OBJ_KEY = 0x5A;           // half
constexpr int16_t OBJ_TYPE = 0x5C;          // half
constexpr int16_t OBJ_RED = 0x5E, OBJ_GREEN = 0x5F, OBJ_BLUE = 0x60;  // bytes
constexpr int16_t OBJ_DRAW_MODE = 0x61;     // byte
constexpr int16_t OBJ_CLEAR_62 = 0x62, OBJ_CLEAR_63 = 0x63, OBJ_CLEAR_64 = 0x64, OBJ_DRAWN = 0x65;
constexpr int16_t OBJ_SCRIPT_CONTROL = 0x66;
constexpr int16_t OBJ_SCRIPT_68 = 0x68, OBJ_SCRIPT_69 = 0x69, OBJ_SCRIPT_6A = 0x6A;  // bytes
constexpr int16_t OBJ_BOX_FLAGS = 0x6C;     // word, bits 0-2
constexpr int16_t OBJ_BOX_COUNT = 0x70;     // word
constexpr int16_t OBJ_BOXES = 0x74;         // 9 x HitBox
constexpr int16_t OBJ_WORK_D0 = 0xD0, OBJ_WORK_D4 = 0xD4, OBJ_WORK_D8 = 0xD8, OBJ_WORK_DC = 0xDC;
constexpr int16_t OBJ_RECORD_INDEX = 0xE4;  // word: keyed-record entry index
constexpr int16_t OBJ_EFFECT_CHECK = 0xF9;  // byte
constexpr int16_t OBJ_EFFECT_FLAG = 0xFA;   // byte

// HitBox: 10 bytes.
constexpr uint32_t HIT_BOX_BYTES = 10;
constexpr int16_t BOX_X0 = 0, BOX_Y0 = 2, BOX_X1 = 4, BOX_Y1 = 6, BOX_KIND = 8;

// ---- the pool's bookkeeping ----
constexpr uint32_t FREE_RING = 0x8008F538;  // 96 bytes
constexpr uint32_t PREV = 0x8008F598;       // 96 bytes
constexpr uint32_t NEXT = 0x8008F5F8;       // 96 bytes
constexpr uint32_t POOL_HI = 0x80090000;    // base the routines address the arrays from
constexpr int16_t RING_FROM_HI = static_cast<int16_t>(FREE_RING - POOL_HI);
constexpr int16_t PREV_FROM_HI = static_cast<int16_t>(PREV - POOL_HI);
constexpr int16_t NEXT_FROM_HI = static_cast<int16_t>(NEXT - POOL_HI);
constexpr int16_t OBJECTS_FROM_HI = static_cast<int16_t>(OBJECTS - POOL_HI);
constexpr int16_t PREV_FROM_NEXT = static_cast<int16_t>(PREV - NEXT);  // -0x60
constexpr uint32_t NO_OBJECT = 0xFF;

constexpr int16_t GP_LIVE_COUNT = 0x3F4;    // 0x8007BDA0
constexpr int16_t GP_READ_INDEX = 0x4A4;    // 0x8007BE50
constexpr int16_t GP_WRITE_INDEX = 0x4A5;   // 0x8007BE51
constexpr int16_t GP_WRAP_FLAG = 0x4A6;     // 0x8007BE52
constexpr int16_t GP_TAIL = 0x4A7;          // 0x8007BE53
constexpr int16_t GP_HEAD = 0x4A8;          // 0x8007BE54

// Messages and print formats of the pool (game data).
constexpr uint32_t MSG_POOL_FULL = 0x800105F8;
constexpr uint32_t FMT_RING_ENTRY = 0x80010608;
constexpr uint32_t FMT_LIVE_COUNT = 0x80010620;
constexpr uint32_t FMT_RING_INDICES = 0x80010630;
constexpr uint32_t MSG_ALLOC_RING_1 = 0x80010654;
constexpr uint32_t MSG_ALLOC_RING_0 = 0x80010664;
constexpr uint32_t MSG_FREE_EMPTY = 0x80010678;
constexpr uint32_t FMT_FREE_TYPE = 0x8001068C;
constexpr uint32_t FMT_FREE_INDEX = 0x800106A0;
constexpr uint32_t MSG_FREE_RING_1 = 0x800106B8;
constexpr uint32_t MSG_FREE_RING_0 = 0x800106CC;

// ---- routines of this area ----
// Pool.
constexpr uint32_t POOL_RESET = 0x8002684C;
constexpr uint32_t POOL_RESET_BODY = 0x80026870;
constexpr uint32_t ALLOCATE = 0x80026924;
constexpr uint32_t ALLOCATE_BODY = 0x80026948;
constexpr uint32_t FREE = 0x80026B08;
constexpr uint32_t FREE_UNLINK_MIDDLE = 0x80026D64;
constexpr uint32_t FREE_CLOSE_UNLINK = 0x80026D70;
constexpr uint32_t FREE_READ_SLOT = 0x80026D74;
constexpr uint32_t FREE_RELEASE_SLOT = 0x80026D7C;
constexpr uint32_t FREE_RETURN = 0x80026D90;
// Conversions and accessors.
constexpr uint32_t TO_WHOLE_4 = 0x800259A8;
constexpr uint32_t TO_WHOLE_8 = 0x800259C4;
constexpr uint32_t TO_WHOLE_16 = 0x800259E0;
constexpr uint32_t TO_WHOLE_12 = 0x800259FC;
constexpr uint32_t FIXED_PRODUCT = 0x80025A18;
constexpr uint32_t NEGATE = 0x80025A58;
constexpr uint32_t NEGATE_HALF = 0x80025A60;
constexpr uint32_t NEGATE_BYTE = 0x80025A70;
constexpr uint32_t LOW_BYTE = 0x80025A74;
constexpr uint32_t RING_READ_INDEX = 0x800266F0;
constexpr uint32_t RING_WRITE_INDEX = 0x800266FC;
constexpr uint32_t LIVE_TAIL = 0x80026708;
constexpr uint32_t LIVE_PREV = 0x80026714;
constexpr uint32_t LIVE_NEXT = 0x80026730;
constexpr uint32_t LINK_AT_TAIL = 0x8002674C;
constexpr uint32_t UNLINK = 0x800267A0;
// Hit boxes.
constexpr uint32_t BUILD_BOXES = 0x800264DC;
constexpr uint32_t BOXES_OVERLAP = 0x80026690;
// View record and play-area clamp.
constexpr uint32_t PLAY_AREA = 0x80025A7C;
constexpr uint32_t CLAMP_SIDE = 0x80025B04;
constexpr uint32_t SIDE_TOUCHED_EDGE = 0x80025C1C;
constexpr uint32_t SET_FOCUS = 0x80025C48;
constexpr uint32_t VIEW_INIT = 0x80025C5C;
constexpr uint32_t WORLD_TO_SCREEN_X = 0x8002648C;
constexpr uint32_t VIEW_UPDATE = 0x80025D78;
// Scene spawners.
constexpr uint32_t SPAWN_1610 = 0x80024474;
constexpr uint32_t SPAWN_1610_LOOP = 0x80024494;
constexpr uint32_t SPAWN_1610_STORE = 0x800244D4;
constexpr uint32_t SPAWN_1610_AFTER = 0x800244D8;
constexpr uint32_t SPAWN_1700 = 0x8002452C;
constexpr uint32_t SPAWN_1700_BODY = 0x80024534;
constexpr uint32_t SPAWN_LAYER_1_PAIR = 0x800242C4;
constexpr uint32_t SPAWN_EMITTER_PAIRS = 0x80024610;
constexpr uint32_t SPAWN_1900_PAIRS = 0x80024998;
constexpr uint32_t SPAWN_TYPED_FOUR = 0x80024AD8;
constexpr uint32_t SPAWN_2120_PAIR = 0x80024DA8;
constexpr uint32_t SPAWN_SLOT_OBJECTS = 0x80024E8C;
constexpr uint32_t SPAWN_2300 = 0x80025170;
constexpr uint32_t SPAWN_LAYER_2_THREE = 0x80025240;
constexpr uint32_t SPAWN_TABLE_TYPED = 0x80025380;
constexpr uint32_t SPAWN_2600 = 0x8002546C;
// Scene set-up.
constexpr uint32_t SCENE_SETUP = 0x800255B8;
constexpr uint32_t SCENE_EMPTY = 0x800255B0;
constexpr uint32_t SCENE_TAIL_EXIT = 0x800257DC;
constexpr uint32_t SCENE_TAIL_2300_SETUP = 0x800257E8;
constexpr uint32_t SCENE_TAIL_2300_HEAD = 0x800257F8;
constexpr uint32_t SCENE_TAIL = 0x80025800;
constexpr uint32_t SCENE_EXIT = 0x80025984;
// Module set-up per selection.
constexpr uint32_t MODULE_SETUP = 0x80058274;
constexpr uint32_t MODULE_ENTRIES = 0x800582A4;  // 13 entries, 0x28 apart
constexpr uint32_t MODULE_EXIT = 0x800584A4;
// Release check and wrappers.
constexpr uint32_t RELEASE_CHECK = 0x80056E50;
constexpr uint32_t EMPTY_ROUTINE = 0x800584B4;
constexpr uint32_t RELEASE_WRAPPERS = 0x800584BC;  // 18 of them, 0x20 apart
constexpr uint32_t RELEASE_WRAPPER_COUNT = 18;
// Per-type update.
constexpr uint32_t UPDATE_OBJECT = 0x80056E90;
constexpr uint32_t UPDATE_SCRIPT_STEP = 0x80058258;  // the update's script-step tail
// Common per-type handlers.
constexpr uint32_t EFFECT_STATE_CHECK = 0x80024290;
constexpr uint32_t PLACE_ON_LAYER_1 = 0x800243F4;     // type 1500
constexpr uint32_t FOLLOW_EMITTER_BYTE = 0x8002478C;  // type 1810
constexpr uint32_t EMIT_GROUPS = 0x800247D0;          // type 1800
constexpr uint32_t EMIT_GROUPS_RETURN = 0x8002497C;
constexpr uint32_t SWAY_LINE = 0x80024BF0;            // type 2030
constexpr uint32_t SWAY_CIRCLE = 0x80024C94;          // type 2020
constexpr uint32_t SWAY_LAYER_0 = 0x80024D34;         // type 2000
constexpr uint32_t PLACE_ON_LAYERS_1_2 = 0x80025098;  // types 2200, 2210
constexpr uint32_t PLACE_ON_LAYER_2 = 0x80025310;     // type 2400
constexpr uint32_t EMIT_PERIODIC = 0x800254BC;        // type 2600
// Creation.
constexpr uint32_t CREATE = 0x80026DA8;
constexpr uint32_t CREATE_RETURN = 0x80026F9C;

// ---- neighbours (other areas) ----
constexpr uint32_t FATAL_SCREEN = 0x800199C8;  // a0 = message, a1 = value; does not return
constexpr uint32_t PRINT = 0x8006C13C;         // BIOS formatted print: a0 = format, a1, a2
constexpr uint32_t SIDE_UNREGISTER = 0x8003226C;  // a0 = side, a1 = slot
constexpr uint32_t SIDE_REGISTER = 0x80032184;    // a0 = side, a1 = object; v0 = slot
constexpr uint32_t RECORD_INDEX = 0x8002C970;     // a0 = key; v0 = keyed-record entry index
constexpr uint32_t RECORD_VALUE = 0x8002CAA0;     // a0 = key; v0 = the entry's palette value
constexpr uint32_t SCRIPT_START = 0x8002ED08;     // a0 = object, a1 = variant, a2 = number
constexpr uint32_t SCRIPT_STEP = 0x8002D270;      // a0 = object: one frame of its script
constexpr uint32_t FLAG_BIT_0 = 0x8001D1A4;       // v0 = a0 & 1
constexpr uint32_t SCRIPT_ENDED = 0x800208A0;      // a0 = pool index; v0 = state byte == 2
constexpr uint32_t STEP_TOWARD = 0x80020930;      // a0 moved toward a1 by a2/256 (+ half a pixel)
constexpr uint32_t INTERPOLATE_HALF = 0x800208CC; // 16-bit a0 toward a1 by a2/256

// ---- guest data ----
constexpr uint32_t BOX_LISTS = 0x8007CE58;     // 64 words: per keyed record, per-frame box lists
constexpr uint32_t MSG_BOX_X_WRAP = 0x800105C8;
constexpr uint32_t MSG_BOX_Y_WRAP = 0x800105E0;
constexpr uint32_t SCENE_SLOTS = 0x8008F500;   // words: the scene's slot objects
constexpr uint32_t VIEW = 0x8007D058;          // the ViewRecord
constexpr uint32_t VIEW_ZOOM_HALF = VIEW + 0x0C;
constexpr int16_t VIEW_X = 0x00, VIEW_Y = 0x04, VIEW_ZOOM = 0x0C, VIEW_CLEARED = 0x10, VIEW_CENTRE_X = 0x14,
                  VIEW_CENTRE_Y = 0x18, VIEW_CENTRE_OFFSET = 0x1C, VIEW_LEFT_EDGE = 0x20, VIEW_RIGHT_EDGE = 0x24,
                  VIEW_LEFT_BOUND = 0x28, VIEW_RIGHT_BOUND = 0x2C, VIEW_FOLLOW = 0x30;
constexpr uint32_t FOCUS_X = 0x8008F528, FOCUS_Y = 0x8008F52C;
constexpr int16_t GP_VIEW_FRACTION = 0x94, GP_VIEW_UP_SUM = 0x98, GP_VIEW_DOWN_SUM = 0x9C;  // 0x8007BA40..
constexpr int16_t GP_SCROLL_TARGET = 0x494, GP_START_VIEW_Y = 0x498;                    // 0x8007BE40, 44
// SideRecord: side n at SIDE_RECORDS + SIDE_RECORD_BYTES * n.
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_BYTES = 0x2D0;
constexpr int16_t SIDE_FLAGS = 0x30, SIDE_HALF_WIDTH = 0x39, SIDE_TOUCHED = 0x126, SIDE_KEEP_TOUCHED = 0x12D;

// ---- access forms (pc = the block's next instruction) ----

using rk::here;

// One ALU instruction that sets rt (li, move, andi, lui, shifts ...).
inline void alu(CPUState* ctx, uint32_t rt, uint32_t value)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// n instructions with no effect here (nop, branch, jump, jr, jal).
inline void nops(CPUState* ctx, uint32_t n) { rk::steps(ctx, n); }

inline bool ldw(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool ldhu(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, false);
}
inline bool ldh(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline void ldbu(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::lb(ctx, rt, base, offset, false); }
inline void ldb(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::lb(ctx, rt, base, offset, true); }
inline bool stw(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sth(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
inline void stb(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { rk::sb(ctx, here(), rt, base, offset); }

// Frame open and close: addiu sp, -size / addiu sp, size.
inline void open_frame(CPUState* ctx, uint32_t size) { alu(ctx, rk::SP, rk::reg(ctx, rk::SP) - size); }
inline void close_frame(CPUState* ctx, uint32_t size) { alu(ctx, rk::SP, rk::reg(ctx, rk::SP) + size); }

// lui r, hi; addiu r, lo: an address in two instructions.
inline void load_address(CPUState* ctx, uint32_t r, uint32_t address)
{
    alu(ctx, r, (address + 0x8000) & 0xFFFF0000);
    alu(ctx, r, address);
}

// ---- routine functions ----
void pool_reset(CPUState* ctx);
void pool_reset_body(CPUState* ctx);
void allocate(CPUState* ctx);
void allocate_body(CPUState* ctx);
void free_object(CPUState* ctx);
void free_unlink_middle(CPUState* ctx);
void free_close_unlink(CPUState* ctx);
void free_read_slot(CPUState* ctx);
void free_release_slot(CPUState* ctx);
void free_return(CPUState* ctx);

void to_whole_4(CPUState* ctx);
void to_whole_8(CPUState* ctx);
void to_whole_16(CPUState* ctx);
void to_whole_12(CPUState* ctx);
void fixed_product(CPUState* ctx);
void negate(CPUState* ctx);
void negate_half(CPUState* ctx);
void negate_byte(CPUState* ctx);
void low_byte(CPUState* ctx);
void ring_read_index(CPUState* ctx);
void ring_write_index(CPUState* ctx);
void live_tail(CPUState* ctx);
void live_prev(CPUState* ctx);
void live_next(CPUState* ctx);
void link_at_tail(CPUState* ctx);
void unlink(CPUState* ctx);

void build_boxes(CPUState* ctx);
void boxes_overlap(CPUState* ctx);
void play_area(CPUState* ctx);
void clamp_side(CPUState* ctx);
void side_touched_edge(CPUState* ctx);
void set_focus(CPUState* ctx);
void view_init(CPUState* ctx);
void world_to_screen_x(CPUState* ctx);
void view_update(CPUState* ctx);
void scene_layer_1_pair(CPUState* ctx);
void spawn_1610(CPUState* ctx);
void spawn_1610_loop(CPUState* ctx);
void spawn_1610_store(CPUState* ctx);
void spawn_1610_after(CPUState* ctx);
void spawn_1700(CPUState* ctx);
void spawn_1700_body(CPUState* ctx);
void scene_slot_objects(CPUState* ctx);
void scene_emitter_pairs(CPUState* ctx);
void scene_1900_pairs(CPUState* ctx);
void scene_typed_four(CPUState* ctx);
void scene_2120_pair(CPUState* ctx);
void spawn_2300(CPUState* ctx);
void scene_layer_2_three(CPUState* ctx);
void spawn_table_typed(CPUState* ctx);
void spawn_2600(CPUState* ctx);
void scene_empty(CPUState* ctx);
void scene_setup(CPUState* ctx);
void scene_entries(CPUState* ctx, uint32_t entry);
void scene_tail_exit(CPUState* ctx);
void scene_tail_2300_setup(CPUState* ctx);
void scene_tail_2300_head(CPUState* ctx);
void scene_tail(CPUState* ctx);
void module_setup(CPUState* ctx);
void module_entries(CPUState* ctx, uint32_t entry);
void release_check(CPUState* ctx);
void empty_routine(CPUState* ctx);
void update_object(CPUState* ctx);
void effect_state_check(CPUState* ctx);
void place_on_layer_1(CPUState* ctx);
void follow_emitter_byte(CPUState* ctx);
void emit_groups(CPUState* ctx);
void emit_groups_return(CPUState* ctx);
void sway_line(CPUState* ctx);
void sway_circle(CPUState* ctx);
void sway_layer_0(CPUState* ctx);
void place_on_layers_1_2(CPUState* ctx);
void place_on_layer_2(CPUState* ctx);
void emit_periodic(CPUState* ctx);
void create_object(CPUState* ctx);
void create_object_return(CPUState* ctx);

} // namespace game_objects
