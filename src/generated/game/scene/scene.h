// Scene resources and quad emitters: routine entries, neighbour entries, guest words and the
// small access forms the routines repeat.
#pragma once

#include "core/routine_kit.h"
#include "core/routine_kit_unaligned.h"

// A load or store that may fail (misaligned): the routine leaves.
#define SCENE_TRY(access)                                                                          \
    do {                                                                                           \
        if (!(access))                                                                             \
            PSX_LEAVE();                                                                           \
    } while (0)

namespace game_scene {

// ---- routines of this area ----
constexpr uint32_t RESET_LOAD_POINTERS = 0x8001F718;
constexpr uint32_t ADVANCE_DATA = 0x8001F738;
constexpr uint32_t ADVANCE_TABLE = 0x8001F750;
constexpr uint32_t DATA_POINTER = 0x8001F768;
constexpr uint32_t TABLE_POINTER = 0x8001F774;
constexpr uint32_t ALIGN_DATA = 0x8001F780;
constexpr uint32_t COPY_TO_DATA = 0x8001F7A4;
constexpr uint32_t SET_DATA = 0x8001F860;
constexpr uint32_t SET_TABLE = 0x8001F86C;
constexpr uint32_t SAVE_POINTER = 0x8001F878;
constexpr uint32_t SAVED_POINTER = 0x8001F884;
constexpr uint32_t SET_AUX = 0x8001F890;
constexpr uint32_t AUX = 0x8001F89C;

// The entries are grouped by subject, not sorted by address: this one lies below
// RESET_LOAD_POINTERS. The place of a constant in the list therefore says nothing about which
// routine follows it in guest memory.
constexpr uint32_t LINK_INTO_OT = 0x8001F400;
constexpr uint32_t WALK_SCRIPT_SECTION = 0x8001F8A8;
constexpr uint32_t LOAD_CLUT_BLOCKS = 0x8001F9C0;
constexpr uint32_t UPLOAD_FRAME_IMAGE = 0x8001FAB4;
constexpr uint32_t COPY_BUFFER_ENTRY = 0x800204D0;
constexpr uint32_t COPY_8_BYTES = 0x80020508;
constexpr uint32_t NEXT_QUAD = 0x8001F484;
constexpr uint32_t ANCHORED_POSITION = 0x8001F4F8;
constexpr uint32_t ANCHORED_POSITION_2 = 0x8001F608;

constexpr uint32_t OPPOSITE_FACING = 0x8001D1D4;
constexpr uint32_t FACING_LINK = 0x8001D1F0;
constexpr uint32_t SET_FLIP_BIT_0 = 0x8001D284;
constexpr uint32_t CLEAR_FLIP_BIT_0 = 0x8001D298;
constexpr uint32_t SET_FLIP_BIT_1 = 0x8001D2AC;
constexpr uint32_t CLEAR_FLIP_BIT_1 = 0x8001D2C0;
constexpr uint32_t WRITE_TEXTURE_COORDS = 0x8001D2F4;
constexpr uint32_t EMIT_QUAD = 0x8001D3EC;
constexpr uint32_t EMIT_ROTATED_QUAD = 0x8001D648;
constexpr uint32_t EMIT_SCALED_ROTATED_QUAD = 0x8001D8D0;
constexpr uint32_t EMIT_SCALED_QUAD = 0x8001DB80;
constexpr uint32_t EMIT_MOVED_QUAD = 0x8001DE14;

constexpr uint32_t LOAD_SCENE_FILE = 0x8001FD18;
constexpr uint32_t DRAW_OBJECT_FRAME = 0x80020530;
constexpr uint32_t DRAW_OBJECT = 0x8001E148;
// One instruction (4 bytes) past DRAW_OBJECT, so control that arrives here has not run the
// instruction at DRAW_OBJECT itself.
constexpr uint32_t DRAW_OBJECT_BODY = 0x8001E14C;
constexpr uint32_t SET_WAIT_BY_TIMING = 0x8002084C;
constexpr uint32_t OBJECT_IN_STATE_2 = 0x800208A0;
constexpr uint32_t INTERPOLATE = 0x800208CC;
constexpr uint32_t STEP_TOWARD = 0x80020930;
constexpr uint32_t SCALE_QUAD = 0x80020970;
constexpr uint32_t SCALE_RECT = 0x80020C34;
constexpr uint32_t CLEAR_MATRICES = 0x80020D28;
// This and the next two addresses fall between CLEAR_MATRICES and SET_UP_GTE, at 5, 16 and 20
// instructions past the former. They are points inside its address range and rely on register
// contents set up before them.
constexpr uint32_t CLEAR_MATRICES_ROW = 0x80020D3C;
constexpr uint32_t CLEAR_MATRICES_ELEMENT = 0x80020D68;
constexpr uint32_t CLEAR_MATRICES_BODY = 0x80020D78;
constexpr uint32_t SET_UP_GTE = 0x80020DD8;
constexpr uint32_t BUILD_MATRIX_Z = 0x80020E34;
constexpr uint32_t BUILD_MATRIX_X = 0x80020E90;
constexpr uint32_t BUILD_MATRIX_Y = 0x80020EF4;
constexpr uint32_t ROTATE_QUAD = 0x80020F50;
constexpr uint32_t ROTATE_QUAD_X = 0x80021128;
constexpr uint32_t ROTATE_QUAD_Y = 0x80021300;
constexpr uint32_t FULL_SCREEN_FLAT_SUBTRACT = 0x80021F4C;
constexpr uint32_t FULL_SCREEN_FLAT_SUBTRACT_TAIL = 0x80022064;
constexpr uint32_t FULL_SCREEN_FLAT = 0x80022094;
constexpr uint32_t FULL_SCREEN_GOURAUD = 0x800221E8;
constexpr uint32_t TRANSFORM_MODEL = 0x800214D8;
constexpr uint32_t START_MOTION = 0x8002159C;
// Lies 13 instructions after START_MOTION, with START_MOTION_BODY one instruction further on. On
// this CPU the instruction after a branch runs before the branch takes effect, so the two
// neighbouring addresses must be kept apart.
constexpr uint32_t START_MOTION_DELAY_SLOT = 0x800215D0;
constexpr uint32_t START_MOTION_BODY = 0x800215D4;
constexpr uint32_t STEP_MOTION = 0x80021698;
constexpr uint32_t DISTANCE = 0x800217AC;
// These four follow address order, which makes the suffixes run 2, 0, 1, 3. An address cannot be
// computed from the suffix, so use the named constant.
constexpr uint32_t RESET_CLUTS_2 = 0x80021834;
constexpr uint32_t RESET_CLUTS_0 = 0x80021848;
constexpr uint32_t RESET_CLUTS_1 = 0x80021860;
constexpr uint32_t RESET_CLUTS_3 = 0x80021878;
constexpr uint32_t INIT_CLUTS_AND_QUADS = 0x80021890;
constexpr uint32_t ALLOCATE_CLUT = 0x80021988;
constexpr uint32_t SET_CLUT_SEMI = 0x80021A8C;
constexpr uint32_t CLEAR_CLUT_SEMI = 0x80021AB8;
constexpr uint32_t WRITE_CLUT_ENTRY = 0x80021AE0;
constexpr uint32_t BRIGHTEN_CLUT = 0x80021B94;
constexpr uint32_t FADE_CLUT = 0x80021D68;

// ---- neighbours (other areas) ----
constexpr uint32_t FATAL_SCREEN = 0x800199C8;
constexpr uint32_t RUN_LENGTH_DECODE = 0x8001B9AC;
constexpr uint32_t LZSS_DECODE = 0x80022CC8;
// Sits shortly after FULL_SCREEN_GOURAUD in memory yet belongs to another area, so an address
// range alone does not tell which list an entry belongs in.
constexpr uint32_t SIDE_CLUT_STORE = 0x80022364;
constexpr uint32_t TO_PIXELS = 0x800259C4;
constexpr uint32_t REGISTER_CLUT = 0x8002CA40;
constexpr uint32_t SCRIPT_LENGTH = 0x8002D388;
constexpr uint32_t DRAW_SYNC = 0x800690A8;
constexpr uint32_t SINE = 0x800677EC;
constexpr uint32_t GTE_START = 0x80067964;
constexpr uint32_t APPLY_MATRIX = 0x800679EC;
constexpr uint32_t MATRIX_TRANSLATION = 0x80067A3C;
constexpr uint32_t LOAD_ROTATION = 0x80067A6C;
constexpr uint32_t LOAD_TRANSLATION = 0x80067A9C;
// The GTE projects with the rotation, translation, screen offset and projection distance held in
// its control registers, so these have to be loaded before a vertex is projected.
constexpr uint32_t PROJECT_VERTEX = 0x80067AEC;
constexpr uint32_t ROTATION_FROM_ANGLES = 0x80067B1C;
constexpr uint32_t GTE_SCREEN_OFFSET = 0x80067ABC;
constexpr uint32_t GTE_PROJECTION = 0x80067ADC;
constexpr uint32_t COSINE = 0x800678BC;
constexpr uint32_t ARCTANGENT = 0x80067DAC;
constexpr uint32_t LOAD_IMAGE = 0x80069354;
constexpr uint32_t STORE_IMAGE = 0x800693B4;
constexpr uint32_t INIT_DRAW_MODE = 0x80069F7C;
constexpr uint32_t UPLOAD_CLUT = 0x80068158;
constexpr uint32_t CLUT_ID = 0x8006BD7C;
constexpr uint32_t INIT_FLAT_QUAD = 0x8006BEBC;
constexpr uint32_t INIT_GOURAUD_QUAD = 0x8006BEFC;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t LINK_PACKET = 0x8006BD9C;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t TAKE_FILE_SLOT = 0x8001A6A4;
constexpr uint32_t FREE_FILE_SLOT = 0x8001A6F4;
constexpr uint32_t READ_FILE_SECTORS = 0x8001A714;
constexpr uint32_t REGISTER_KEY = 0x8002C630;
constexpr uint32_t FIND_KEY_IN_GROUP = 0x8002C9D0;
constexpr uint32_t CLUT_OF_KEY = 0x8002CAA0;
constexpr uint32_t DECODE_PACKED_0 = 0x80046FF4;
constexpr uint32_t DECODE_PACKED_1 = 0x80047398;
constexpr uint32_t REVEAL_STEP = 0x80042D30;
constexpr uint32_t OUTLINE_TEST = 0x8004A538;

// ---- guest words (gp-relative offsets; gp = 0x8007B9AC) ----
constexpr int16_t GP_BUFFER_INDEX = 0x4C;   // 0x8007B9F8: buffer the frame is built in
// Each offset is a signed 16-bit immediate added to gp, which lets one load or store reach the
// word without building its address first: 0x8007B9AC + 0x54 = 0x8007BA00.
constexpr int16_t GP_LINKED_BUFFER = 0x54;  // 0x8007BA00
constexpr int16_t GP_QUAD_COUNT = 0x58;     // 0x8007BA04
constexpr int16_t GP_POOL_COUNT_2 = 0x5C;   // 0x8007BA08
constexpr int16_t GP_POOL_COUNT_3 = 0x60;   // 0x8007BA0C
constexpr int16_t GP_POOL_COUNT_4 = 0x64;   // 0x8007BA10
constexpr int16_t GP_DATA_POINTER = 0x70;   // 0x8007BA1C
constexpr int16_t GP_TABLE_POINTER = 0x74;  // 0x8007BA20
constexpr int16_t GP_SAVED_POINTER = 0x78;  // 0x8007BA24
constexpr int16_t GP_AUX_WORD = 0x7C;       // 0x8007BA28
constexpr int16_t GP_CLUT_RING_INDEX = 0x88;  // 0x8007BA34
constexpr int16_t GP_CLUT_CURSOR_0 = 0x434;   // 0x8007BDE0, four more follow (x, y halves)

// ---- guest data ----
constexpr uint32_t DISPLAY_BUFFER_SIZE = 0x3DE8;
// Taking off the 0x70 gives 0x800810C0 as the start of buffer 0, and BUFFER_0_QUADS less 0x140
// gives the same start. The two constants must move together.
constexpr uint32_t BUFFER_0_OT = 0x80081130;     // ordering table at +0x70 of buffer 0
constexpr uint32_t BUFFER_0_QUADS = 0x80081200;  // quad pool at +0x140 of buffer 0
// Ten words, so packet n of a pool starts n * 40 bytes in: packet 3 of buffer 0 is at 0x80081200 +
// 0x78 = 0x80081278.
constexpr uint32_t QUAD_PACKET_SIZE = 40;
constexpr uint32_t VIEW = 0x8007D058;

// ---- access forms ----

using rk::here;

// Adding 0x8000 rounds the upper half up whenever the low half will be sign-extended to a negative
// number. For VIEW, 0x8007D058, this gives 0x80080000, and lo_part gives -0x2FA8; their sum is the
// address again. Plain masking would land 0x10000 too low.
constexpr uint32_t hi_part(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
// Only valid as the partner of hi_part, since the result is negative for low halves from 0x8000
// up.
constexpr int16_t lo_part(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// One instruction that sets rt to value (li, lui, addiu, move, an ALU result ...).
inline void li(CPUState* ctx, uint32_t rt, uint32_t value)
{
    // The value was computed by the caller before this step, so it may be derived from the old
    // content of rt.
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, value);
}

// The addend that makes a signed division by 4 (addu, then sra 2) truncate toward zero: 3 for
// a negative value, else 0.
constexpr uint32_t round_toward_zero_by_4(uint32_t value)
{
    // The arithmetic shift spreads the sign over all 32 bits, and the unsigned shift keeps two of
    // them. For -5 the addend is 3, and (-5 + 3) >> 2 is -1; without it -5 >> 2 would give -2.
    return static_cast<uint32_t>(static_cast<int32_t>(value) >> 31) >> 30;
}

// la rt, address: lui; addiu (2 instructions).
inline void la(CPUState* ctx, uint32_t rt, uint32_t address)
{
    // rt really holds the upper part between the two steps, as it does in the guest. Both steps
    // are taken even when the low half is zero.
    li(ctx, rt, hi_part(address));
    li(ctx, rt, address);
}

// rt and base are register numbers, not values. A false result means the access failed, and the
// caller has to leave the routine, usually through SCENE_TRY.
inline bool lw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lw(ctx, here(), rt, base, offset);
}
// is_signed picks how the halfword fills the register: 0xFFFF becomes 0xFFFFFFFF when signed and
// 0x0000FFFF when not.
inline bool lh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    return rk::lh(ctx, here(), rt, base, offset, is_signed);
}
// rt is the register whose content is stored; passing rk::ZERO clears the word.
inline bool sw_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sw(ctx, here(), rt, base, offset);
}
inline bool sh_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::sh(ctx, here(), rt, base, offset);
}
// Returns nothing because a byte address cannot be misaligned, so this one does not go inside
// SCENE_TRY.
inline void sb_at(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    rk::sb(ctx, here(), rt, base, offset);
}

// Pads the running block's charges up to its estimated instruction count (the rest of the
// block's non-memory instructions).
inline void pad_to(CPUState* ctx, uint32_t count)
{
    // With 7 charged and a count of 10, three more are added. The test also keeps the unsigned
    // subtraction from wrapping to a huge number when the block is already at or past count. Call
    // it after the block's other charges, or those come on top of the total.
    if (rk::g_block.charged < count)
        rk::steps(ctx, count - rk::g_block.charged);
}

// addiu sp, -size / addiu sp, size (1 instruction each).
inline void open_frame(CPUState* ctx, uint32_t size)
{
    // The stack grows downward, so opening subtracts. close_frame must be given the same size, or
    // the caller gets back a shifted sp.
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) - size);
}
inline void close_frame(CPUState* ctx, uint32_t size)
{
    rk::step(ctx, rk::mask(rk::SP));
    rk::set(ctx, rk::SP, rk::reg(ctx, rk::SP) + size);
}

// The four pool counters cleared in the guest's order (4 stores).
inline bool clear_pool_counters(CPUState* ctx)
{
    // The && chain stops at the first store that fails and returns false, leaving earlier counters
    // cleared and later ones untouched. Pool 4 is cleared before pool 3, unlike the address order,
    // so do not sort the calls.
    return sw_at(ctx, rk::ZERO, rk::GP, GP_QUAD_COUNT) && sw_at(ctx, rk::ZERO, rk::GP, GP_POOL_COUNT_2) &&
           sw_at(ctx, rk::ZERO, rk::GP, GP_POOL_COUNT_4) && sw_at(ctx, rk::ZERO, rk::GP, GP_POOL_COUNT_3);
}

} // namespace game_scene
