// Match effects and overlay graphics: routine entries, neighbour entries, guest words and the
// small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"
#include "core/routine_kit_unaligned.h"

// A load or store that may fail (misaligned): the routine leaves.
#define FX_TRY(access)                                                                             \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_effects {

// ---- routines of this area ----
constexpr uint32_t DISTANCE_CLASS = 0x80036428;
constexpr uint32_t OTHER_FRAME_FLAG = 0x8003646C;
constexpr uint32_t DISTANCE_BITS = 0x800367A0;
constexpr uint32_t BODY_EDGE = 0x800367C8;
constexpr uint32_t FRAME_AND_FLAG = 0x80036868;
constexpr uint32_t STATE_TEST = 0x800368C0;
constexpr uint32_t BUILD_BURST = 0x8003746C, START_BURST = 0x80037594, DRAW_BURST = 0x800375E4;
constexpr uint32_t BUILD_SPARKS = 0x80037814, START_SPARKS = 0x80037968, RESET_SPARKS = 0x80037AF4,
                   STEP_SPARKS = 0x80037B18;
constexpr uint32_t BUILD_RINGS = 0x80037D9C, START_RING = 0x80037EE0, DRAW_RINGS = 0x80037F70;
constexpr uint32_t BUILD_SWEEP = 0x800381E0, START_SWEEP = 0x80038224, SWEEP_STEP_ENTRY = 0x80038328,
                   SWEEP_STEP = 0x8003832C;
constexpr uint32_t BURST_RED = 0x80038EE8, BURST_BLUE = 0x80039128;
constexpr uint32_t SORT_PAIRS = 0x80036544;
constexpr uint32_t CREATE_ROW_46 = 0x8003844C;
constexpr uint32_t CREATE_45 = 0x8003853C;
constexpr uint32_t CREATE_46 = 0x80038590;
constexpr uint32_t CREATE_PAIRS_UP_TO = 0x800385E4;
constexpr uint32_t CREATE_PAIR_OF_LEVEL = 0x80038910;
constexpr uint32_t CREATE_MARKER = 0x80038C2C;
constexpr uint32_t SPRAY_RED = 0x80039364, SPRAY_BLUE = 0x80039658;
constexpr uint32_t SPARK_RED = 0x8003952C, SPARK_BLUE = 0x80039804;
constexpr uint32_t SPARK_CLUSTER = 0x80039BD4;
constexpr uint32_t EDGE_GROUP = 0x80039924;
constexpr uint32_t EFFECT_NEAR_POINT = 0x80039AA8;
constexpr uint32_t STEP_MARKER = 0x80038CDC;
constexpr uint32_t WEIGHTED_PICK = 0x800365EC;
constexpr uint32_t BUILD_BANNER_A = 0x80039CE0;
constexpr uint32_t BANNER_A_STEP_ENTRY = 0x80039F18;
constexpr uint32_t BANNER_A_STEP = 0x80039F1C;
constexpr uint32_t BUILD_BANNER_B = 0x8003A2B0;
constexpr uint32_t BANNER_B_STEP_ENTRY = 0x8003A3E0;
constexpr uint32_t BANNER_B_STEP = 0x8003A3EC;
constexpr uint32_t BANNER_B_PHASE_0 = 0x8003A444, BANNER_B_PHASE_1 = 0x8003A4A0,
                   BANNER_B_PHASE_2 = 0x8003A524, BANNER_B_PHASE_3 = 0x8003A5AC,
                   BANNER_B_PHASE_4 = 0x8003A5E4;
constexpr uint32_t BANNER_B_DRAW_TEST = 0x8003A618;
constexpr uint32_t BUILD_BANNER_C = 0x8003A728;
constexpr uint32_t BANNER_C_STEP_ENTRY = 0x8003A854;
constexpr uint32_t BANNER_C_STEP = 0x8003A860;
constexpr uint32_t BANNER_C_PHASE_0 = 0x8003A8B8, BANNER_C_PHASE_1 = 0x8003A8F0,
                   BANNER_C_PHASE_2 = 0x8003A918, BANNER_C_PHASE_3 = 0x8003A94C,
                   BANNER_C_PHASE_4 = 0x8003A9E4;
constexpr uint32_t BANNER_C_DRAW = 0x8003AA04;
constexpr uint32_t BUILD_BANNER_D = 0x8003AAA4;
constexpr uint32_t BANNER_D_STEP_ENTRY = 0x8003ACF4;
constexpr uint32_t BANNER_D_STEP = 0x8003AD00;
constexpr uint32_t BANNER_D_PHASE_0 = 0x8003AD64, BANNER_D_PHASE_1 = 0x8003AE78,
                   BANNER_D_PHASE_2 = 0x8003AF94, BANNER_D_PHASE_3 = 0x8003AFF4,
                   BANNER_D_PHASE_4 = 0x8003B0E4;
constexpr uint32_t BANNER_D_DRAW = 0x8003B108;
constexpr uint32_t BUILD_BANNER_E = 0x8003B198;
constexpr uint32_t BANNER_E_STEP_ENTRY = 0x8003B354;
constexpr uint32_t BANNER_E_STEP = 0x8003B358;
constexpr uint32_t BUILD_CURTAIN = 0x8003B470;
constexpr uint32_t CURTAIN_STEP = 0x8003B618;
constexpr uint32_t CURTAIN_RISE_OUTER = 0x8003B708, CURTAIN_RISE_INNER = 0x8003B740,
                   CURTAIN_CLOSED = 0x8003B780, CURTAIN_DRAW_ONLY = 0x8003B784;
constexpr uint32_t CURTAIN_DRAW = 0x8003B788;
constexpr uint32_t RESET_CURTAIN = 0x8003B8EC;
// Its 25 instructions run from here up to COVER_WIPE, and the last of them is a jump through the
// table at PHASE_TABLE_COVER, so the routine does not return by itself: the frame it opens is
// closed at the end of cover_states.
constexpr uint32_t CURTAIN_COVER = 0x8003B954;
// The addresses cover_states accepts as jump targets from the state table. That function spells
// them out again as literals, so a change here has to be made there as well.
constexpr uint32_t COVER_WIPE = 0x8003B9B8, COVER_DARKEN = 0x8003BA20, COVER_DONE = 0x8003BA78,
                   COVER_DRAW_ONLY = 0x8003BA7C;
// One instruction past COVER_DRAW_ONLY. The wipe and darken cases join here, and a state of 5 or
// more branches straight here without reading the table.
constexpr uint32_t COVER_DRAW = 0x8003BA80;
// Has to run between a finished cover and a reveal, because both steps read the same state byte.
// The cover ends with that byte at 2, and a reveal entered with 2 would return 1 at once without
// lightening or sliding.
constexpr uint32_t CURTAIN_FULL_COVER = 0x8003BB58;
constexpr uint32_t CURTAIN_REVEAL = 0x8003BBAC;

// ---- neighbours (other areas) ----
constexpr uint32_t SET_FIGHT_ACTIVE = 0x800373EC;
constexpr uint32_t TO_PIXELS = 0x800259C4;
constexpr uint32_t FROM_16_16 = 0x800259E0;
constexpr uint32_t COSINE = 0x800678BC, SINE = 0x800677EC, ARCTANGENT = 0x80067DAC;
constexpr uint32_t LINK_AT_ENTRY = 0x8001F400;
constexpr uint32_t INIT_TILE_8 = 0x8006BF9C;
constexpr uint32_t ATTACH_STEP = 0x8002CF4C;
constexpr uint32_t PAD_OUTPUT = 0x8001D040;
constexpr uint32_t GET_GAME_RECORD = 0x8004C504;
constexpr uint32_t TINT_SIDE = 0x80019824;
constexpr uint32_t GET_OPTION_4 = 0x80054940;
constexpr uint32_t FRAME_FLAG_2000 = 0x8002F064;
constexpr uint32_t ATTRIBUTE_TEST = 0x8002EDDC;
constexpr uint32_t RECORD_FLAG_20 = 0x800197E4;
constexpr uint32_t RECORD_FLAG_1 = 0x80019750;    // bit 1 set, bit 8 clear
constexpr uint32_t RECORD_FLAG_2 = 0x8001978C;    // bit 2 set, bit 4 clear
constexpr uint32_t RECORD_FLAGS_2_4 = 0x800197A4; // bits 2 and 4 set
constexpr uint32_t SIDE_CONDITION = 0x8002BD6C;
constexpr uint32_t HALF_BIT_OPERATION = 0x8001D130;
constexpr uint32_t FIND_KEY = 0x8002CAA0;
constexpr uint32_t GET_ROUND_WINNER = 0x80036A88;
constexpr uint32_t CREATE_OBJECT = 0x80026DA8;
constexpr uint32_t PLAY_SOUND = 0x80050C40;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t SCREEN_EFFECT = 0x8002392C;
constexpr uint32_t SCREEN_TINT = 0x80023958;
constexpr uint32_t INTERPOLATE = 0x800208CC;
constexpr uint32_t ROTATE_QUAD = 0x80020F50;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t DRAW_MODE_PACKET = 0x80069F7C;
// Takes the ordering-table entry in a0 and the packet in a1. The curtain steps call it twice on
// the same entry, polygon first and draw mode second; a packet linked later is drawn earlier, so
// the mode is in force when the polygon is drawn.
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t INIT_FLAT_TRIANGLE = 0x8006BE5C;
constexpr uint32_t INIT_FLAT_QUAD = 0x8006BEBC;
constexpr uint32_t INIT_TEXTURED_QUAD = 0x8006BEDC;
constexpr uint32_t INIT_SPRITE_8 = 0x8006BF3C;
constexpr uint32_t INIT_FREE_RECT = 0x8006BF7C;

// ---- guest words ----
constexpr uint32_t FRAME_COUNT = 0x8007B9F4;
// The low half 0xB9F8 is negative as a signed offset, so the address is reached from 0x80080000
// with -0x4608, not from 0x80070000.
constexpr uint32_t BUFFER_INDEX = 0x8007B9F8;
// Entries are 4 bytes, so entry 20 lies 0x50 past the table's start at 0x80081130; entry 31, which
// the curtain uses, lies 0x7C past it. For buffer 1 entry 20 is at 0x80084F68.
constexpr uint32_t OT_ENTRY_20 = 0x80081180; // buffer 0; buffer b at + 0x3DE8 x b
constexpr uint32_t DISPLAY_BUFFER_BYTES = 0x3DE8;
constexpr uint32_t PHASE_TABLE_B = 0x80011420;
constexpr uint32_t MARKER_OBJECTS = 0x8007BF00; // word per side
constexpr uint32_t LIVE_OBJECTS = 0x8007BDA0;   // byte
constexpr uint32_t VIEW_SCALE_WORD = 0x8007D064; // view record word +0xC
constexpr uint32_t VIEW = 0x8007D058;
constexpr int16_t GP_GAME_RECORD_PTR = 0x3DC;   // 0x8007BD88
constexpr int16_t GP_LIVE_OBJECTS = 0x3F4;      // 0x8007BDA0
constexpr uint32_t PHASE_TABLE_C = 0x80011438;
constexpr uint32_t PHASE_TABLE_D = 0x80011450;
constexpr uint32_t PHASE_TABLE_CURTAIN = 0x80011468;
// One code address per state, 4 bytes apart: state 2 reads the word at 0x80011488. The five states
// fill 20 bytes, and curtain_cover tests the state against 5 first because a larger one would
// fetch a word past the table and jump to it.
constexpr uint32_t PHASE_TABLE_COVER = 0x80011480;

// gp-relative state of the overlay graphics (gp = 0x8007B9AC)
constexpr int16_t GP_LEFT_X = 0x104;      // 0x8007BAB0, word
constexpr int16_t GP_RIGHT_X = 0x108;     // 0x8007BAB4, word
constexpr int16_t GP_HALF_WIDTH = 0x10C;  // 0x8007BAB8, word
constexpr int16_t GP_BRIGHTNESS = 0x110;  // 0x8007BABC, half
constexpr int16_t GP_SCALE = 0x114;       // 0x8007BAC0, word
constexpr int16_t GP_B_PHASE = 0x118;     // 0x8007BAC4, half
constexpr int16_t GP_HOLD = 0x11A;        // 0x8007BAC6, half
constexpr int16_t GP_ANGLE = 0x11C;       // 0x8007BAC8, word
constexpr int16_t GP_SOUND_ONCE = 0x55C;  // 0x8007BF08, byte
// The cover counts this byte up from 0 to 2, curtain_full_cover puts it back to 0, and the reveal
// counts it up again.
constexpr int16_t GP_DE_PHASE = 0x55D;    // 0x8007BF09, byte (also the curtain's)
constexpr int16_t GP_DE_LEFT = 0x55E;     // 0x8007BF0A, half
constexpr int16_t GP_DE_TOP = 0x560;      // 0x8007BF0C, half
constexpr int16_t GP_DE_WIDTH = 0x562;    // 0x8007BF0E, half
// For the curtain this is the darkness, copied into the three colour bytes of the polygon. The
// cover starts it at 10 and adds 6 a frame: after 40 frames it is 250, and the 41st gives 256,
// which is cut to 255. The reveal goes from 255 to 15 in 40 frames, and the 41st gives 9, which is
// raised to 10.
constexpr int16_t GP_DE_COUNT = 0x564;    // 0x8007BF10, half (A's step count)
constexpr int16_t GP_DE_ZOOM = 0x566;     // 0x8007BF12, half
constexpr int16_t GP_DE_SWEEP = 0x568;    // 0x8007BF14, half
constexpr int16_t GP_DE_SPARE = 0x56A;    // 0x8007BF16, half
constexpr int16_t GP_C_PHASE = 0x56C;     // 0x8007BF18, byte
constexpr int16_t GP_C_INSET = 0x56D;     // 0x8007BF19, byte
constexpr int16_t GP_C_HALF_HEIGHT = 0x56E; // 0x8007BF1A, byte
constexpr int16_t GP_C_LEVEL = 0x56F;     // 0x8007BF1B, byte
// curtain corner halves 0x8007BF1C..0x8007BF3A: left x0..x3, y0..y3, then right x0..x3, y0..y3
constexpr int16_t GP_CORNERS = 0x570;
// Turns an index into the 16 corner halves into a gp offset. Index 1, the left polygon's x1, gives
// 0x572; index 15, the last one, gives 0x58E, which is address 0x8007BF3A.
constexpr int16_t corner(uint32_t half_index) { return static_cast<int16_t>(GP_CORNERS + 2 * half_index); }
// Corners 0 and 2 form a polygon's left edge and 1 and 3 its right edge, so a wipe has to move
// both x values of a pair together to keep the edge upright. The x and y values are stored in
// separate groups of four here but interleaved in the packet.
constexpr uint32_t LEFT_X0 = 0, LEFT_Y0 = 4, RIGHT_X0 = 8, RIGHT_Y0 = 12;
// The same halfword as GP_DE_COUNT, so a step count kept here and the curtain's darkness overwrite
// each other.
constexpr int16_t GP_STEP_COUNT = 0x564;  // 0x8007BF10, half

// Packets of graphic A (B draws with A's quads).
constexpr uint32_t CENTRE_QUADS = 0x80092AE0, QUAD_BYTES = 40;
constexpr uint32_t STRIPS = 0x80092B30, STRIP_BYTES = 20, STRIP_ROW_BYTES = 40;
// One packet per display buffer, buffer 1 at 0x80092CAC. The curtain code forms the 12-byte stride
// with shifts, (2b + b) x 4, so changing DRAW_MODE_BYTES alone would not move its packets.
constexpr uint32_t OVERLAY_DRAW_MODES = 0x80092CA0, DRAW_MODE_BYTES = 12;
constexpr uint32_t BANNER_C_PACKETS = 0x80092D60;
constexpr uint32_t BANNER_DE_P = 0x80092CC0, BANNER_DE_Q = 0x80092D10;
// Match effects: records and packets.
constexpr uint32_t BURST = 0x80092140, BURST_TRIANGLES = 0x80091FE0, BURST_DRAW_MODES = 0x80092120;
constexpr uint32_t TRIANGLE_BYTES = 20;
constexpr uint32_t SPARK_COUNTERS = 0x8007BEF0, SPARK_RECORDS = 0x80093228, SPARK_SPRITES = 0x80092170,
                   SPARK_DRAW_MODES = 0x80092770;
constexpr uint32_t RINGS = 0x80092A30, RING_TILES = 0x800927A0, RING_DRAW_MODES = 0x800929E0;
constexpr uint32_t RING_INDEX = 0x8007BAAC;
constexpr uint32_t SWEEP_LINES = 0x80092AC0;
constexpr int16_t GP_SWEEP_MODE = 0x54C, GP_SWEEP_ACTIVE = 0x54D, GP_SWEEP_ENTRY = 0x54E, GP_SWEEP_LENGTH = 0x550;
// One polygon per display buffer: two of 24 bytes fill the 0x30 bytes from CURTAIN_LEFT to
// CURTAIN_RIGHT. In a polygon the colour is at bytes 4 to 6 and the four corners, x then y, run
// from byte 8 to the end.
constexpr uint32_t CURTAIN_LEFT = 0x80092DB0, CURTAIN_RIGHT = 0x80092DE0, CURTAIN_BYTES = 24;

// ---- access forms ----

using rk::here;
using rk::load_unaligned;
using rk::store_unaligned;

// Adding 0x8000 first makes up for the sign extension of the low half. For 0x8007B9F8 the upper
// part becomes 0x80080000 and lo_part gives -0x4608; for 0x80092CA0 they are 0x80090000 and
// 0x2CA0.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// One instruction that sets rt to value (li, lui, addiu, move, andi, sll ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // The caller has already worked out value when this runs, so an expression such as reg(ctx,
    // V0) + 1 uses the registers as they stood before this instruction, even when rt is one of its
    // sources.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // The old content of rt is lost here. That is why open_step copies a1, the second input
    // record, to a3 before left_polygon loads a1 with an address.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// Each of these access forms counts as one instruction in a block's total, so callers add steps
// only for nops, jumps and branches.
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
// Returns nothing, because a byte address cannot be misaligned; byte accesses therefore stand
// outside FX_TRY.
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    // The final true asks for sign extension: a stored 0xFFFF loads as -1.
    return rk::lh(ctx, here(), rt, base, offset, true);
}
inline bool lhu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    // With false the half is zero-extended, so 0xFFFF loads as 65535. The curtain steps therefore
    // shift a sum left and arithmetically right by 16 before a signed compare.
    return rk::lh(ctx, here(), rt, base, offset, false);
}
inline void lbu_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::lb(ctx, rt, base, offset, false);
}

// Frame open / close: addiu sp, -size / +size (1 instruction).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    // Register saves come after this, since their offsets count from the lowered sp.
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}
inline void close_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    // The size must equal the one given to open_frame, and saved registers must be reloaded first,
    // while sp still points at the frame.
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

// rd := the current buffer's ordering-table entry 20 for the buffer index in rb: li; mult;
// mflo; lui; addiu; addu (6 instructions), scratch for the constant.
inline void entry_20(CPUState* ctx, uint32_t rd, uint32_t rb, uint32_t scratch)
{
    // This overwrites scratch before rb is read, so the two must be different registers. rd must
    // differ from scratch too, or la would wipe out the product; rd may be the same as rb.
    li(ctx, scratch, DISPLAY_BUFFER_BYTES);
    rk::mult(ctx, rb, scratch);
    rk::mflo(ctx, scratch);
    la(ctx, rd, OT_ENTRY_20);
    li(ctx, rd, rk::reg(ctx, rd) + rk::reg(ctx, scratch));
}

// rd := (rt's signed remainder by divisor): li; div; mfhi (3 instructions), scratch for the
// divisor.
inline void remainder(CPUState* ctx, uint32_t rd, uint32_t rt, uint32_t divisor, uint32_t scratch)
{
    // rt must not be scratch, which is overwritten here before the division reads rt.
    li(ctx, scratch, divisor);
    rk::div(ctx, rt, scratch);
    // The division leaves the remainder in HI, with the sign of the dividend: -7 by 3 gives -1,
    // not 2.
    rk::mfhi(ctx, rd);
}

void banner_a_step(CPUState* ctx);
void banner_b_step(CPUState* ctx);
void banner_c_step(CPUState* ctx);
void banner_d_step(CPUState* ctx);
void banner_e_step(CPUState* ctx);
void curtain_step(CPUState* ctx);
// Expects the two input records in guest registers a0 and a1. The result arrives in v0 once the
// state code has run: 1 in state 2, otherwise 0.
void curtain_cover(CPUState* ctx);
void sweep_step(CPUState* ctx);

} // namespace game_effects
