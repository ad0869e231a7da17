// Per-object draw-list builder: one object's current picture becomes a textured quad of one of
// the current display buffer's four pools (by blend rate and colour), mirrored, scaled, placed,
// rotated, revealed, culled or linked at the object's depth. The two side objects then add their
// afterimages, pulsing outline and floor reflection, each a copy of the main quad in a fixed
// slot of the buffer, linked into the same ordering-table entry.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 0x38;
constexpr int16_t TEXTURE_ARG = 0x3C;  // the incoming a1, in the caller's argument slot
constexpr int16_t SAVED = 0x10;

// TexturedQuad fields.
constexpr int16_t Q_R = 4, Q_G = 5, Q_B = 6, X0 = 8, Y0 = 10, X1 = 16, Y1 = 18, X2 = 24, Y2 = 26,
                  X3 = 32, Y3 = 34, Q_CLUT = 0x0E, Q_TPAGE = 0x16;
constexpr int16_t TU[4] = {0x0C, 0x14, 0x1C, 0x24};
constexpr int16_t XS[4] = {X0, X1, X2, X3}, YS[4] = {Y0, Y1, Y2, Y3};

// GameObject fields.
constexpr int16_t O_FACING = 0x08, O_FLIP = 0x0A, O_CLUT = 0x0C, O_TPAGE = 0x0E, O_POS_Y = 0x14,
                  O_POS_X = 0x10, O_POS_Z = 0x18, O_ROTATION = 0x1C, O_SCALE = 0x1E, O_PIVOT_X = 0x20,
                  O_PIVOT_Y = 0x22, O_POOL_INDEX = 0x58, O_COLOR_WORD = 0x5C, O_COLOR_R = 0x5E,
                  O_COLOR_B = 0x60, O_BLEND = 0x61, O_OFFSCREEN = 0x65;
constexpr uint32_t FACING_MIRRORED = 0x2000, PLAIN_RG = 0x7F7F0000, PLAIN_B = 0x7F, OPAQUE = 0xFF;

// SideRecord fields.
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
constexpr int16_t S_AFTERIMAGE_START = 0x88, S_HIST5_X = 0x8C, S_HIST5_Y = 0xA0, S_HIST7_X = 0xB4,
                  S_HIST7_Y = 0xD0, S_AFTERIMAGE_FLAGS = 0xEC, S_AFTERIMAGE_ACTIVE = 0xED,
                  S_TINT_R = 0xEE, S_TINT_G = 0xF2, S_TINT_B = 0xF6, S_HIST5_INDEX = 0xFA,
                  S_HIST7_INDEX = 0xFB, S_REFLECTION_ON = 0x279, S_OUTLINE_ON = 0x2C5;

// Display buffer regions.
constexpr uint32_t BUFFER_0 = 0x800810C0;
constexpr uint32_t POOL_PLAIN = 0x140, POOL_TINTED = 0x2080, POOL_BLENDED = 0x23A0,
                   POOL_TINTED_BLENDED = 0x32A0, AFTERIMAGES = 0x3CA0, OUTLINES = 0x3D40,
                   REFLECTIONS = 0xF0;

constexpr int16_t GP_FRAME_COUNT = 0x48;    // 0x8007B9F4
constexpr int16_t GP_OUTLINE_PULSE = 0x68;  // 0x8007BA14
constexpr int16_t GP_PULSE_STEP = 0x6C;     // 0x8007BA18

constexpr int32_t CULL_RIGHT = 320, CULL_BOTTOM = 240, FLOOR = 210, PULSE_TURN = 6, OUTLINE_GROWTH = 12;
constexpr uint32_t AGE_FIRST = 5, AGE_SECOND = 7, FLIP_MODES = 4;
constexpr uint32_t REFLECTION_KEY = 125;
constexpr uint32_t OUTLINE_R = 255, OUTLINE_G = 30, OUTLINE_B = 30;

// Estimates (instructions) of the blocks whose end no call return fixes.
constexpr uint32_t POOL_CHOICE = 14, POOL_PLAIN_BLOCK = 20, POOL_TINTED_BLOCK = 28, CORNERS = 40,
                   UV_BLOCK = 15, MIRROR_X = 14, MIRROR_Y = 17, CULL_TESTS = 14, SIDE_START = 20,
                   AGE_TEST = 6, TINT_CHOICE = 6, TINT_FIXED = 14, TINT_FLASHING = 24, LINK_TEST = 4,
                   CLEAR_ACTIVE = 6, OUTLINE_START = 28, PULSE_TEST = 8, REFLECTION_START = 40,
                   FLOOR_SHIFT = 26, FLOOR_CUT = 11;

// rd := display_buffer_index * 0x3DE8 (lw; li; mult; mflo).
bool buffer_offset(CPUState* ctx, uint32_t rd)
{
    if (!lw_at(ctx, rd, GP, GP_BUFFER_INDEX))
        return false;
    li(ctx, AT, DISPLAY_BUFFER_SIZE);
    mult(ctx, rd, AT);
    mflo(ctx, rd);
    return true;
}

// a0 := the current buffer's ordering-table entry of the object's pos_z (index and pos_z read
// afresh; 10 instructions).
bool ot_entry(CPUState* ctx)
{
    if (!buffer_offset(ctx, V0) || !lw_at(ctx, V1, S6, O_POS_Z))
        return false;
    li(ctx, V1, reg(ctx, V1) << 2);
    la(ctx, A0, BUFFER_0_OT);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
    return true;
}

// The 40 bytes of Q (s3) copied word by word to the slot in rd (20 instructions).
bool copy_quad(CPUState* ctx, uint32_t rd)
{
    for (int16_t off = 0; off < 40; off += 4)
        if (!lw_at(ctx, T0, S3, off) || !sw_at(ctx, T0, rd, off))
            return false;
    return true;
}

// Texture coordinates by flip mode from t1 = U0, t2 = U1, t3 = V0, t4 = V1 (8 sb).
void write_uv(CPUState* ctx, uint32_t quad, uint32_t mode)
{
    const bool mirror_u = (mode & 1) != 0, mirror_v = (mode & 2) != 0;
    for (int vertex = 0; vertex < 4; ++vertex) {
        const bool right = ((vertex & 1) != 0) != mirror_u, bottom = (vertex >= 2) != mirror_v;
        sb_at(ctx, right ? T2 : T1, quad, TU[vertex]);
        sb_at(ctx, bottom ? T4 : T3, quad, static_cast<int16_t>(TU[vertex] + 1));
    }
}

// t1-t4 := U0, U0 + w - less, V0, V0 + h - less from the texture rectangle (pointer at
// sp + 0x3C; low bytes of its halves; 9 instructions).
bool texture_bytes(CPUState* ctx, uint32_t less)
{
    if (!lw_at(ctx, A1, SP, TEXTURE_ARG))
        return false;
    rk::lb(ctx, T1, A1, 0, false);
    rk::lb(ctx, T3, A1, 2, false);
    rk::lb(ctx, T2, A1, 4, false);
    rk::lb(ctx, T4, A1, 6, false);
    li(ctx, T2, reg(ctx, T1) + reg(ctx, T2));
    li(ctx, T2, reg(ctx, T2) - less);
    li(ctx, T4, reg(ctx, T3) + reg(ctx, T4));
    li(ctx, T4, reg(ctx, T4) - less);
    return true;
}

// Top-bottom mirror of the quad in rd about pivot_y: y2, y3 := 2py - y0; y0, y1 := 2py - the
// old y2 (10 instructions).
bool mirror_y(CPUState* ctx, uint32_t rd)
{
    if (!lh_at(ctx, T1, S6, O_PIVOT_Y, true) || !lh_at(ctx, T2, rd, Y0, false) || !lh_at(ctx, T3, rd, Y2, false))
        return false;
    li(ctx, T1, reg(ctx, T1) << 1);
    li(ctx, T4, reg(ctx, T1) - reg(ctx, T2));
    if (!sh_at(ctx, T4, rd, Y2) || !sh_at(ctx, T4, rd, Y3))
        return false;
    li(ctx, T4, reg(ctx, T1) - reg(ctx, T3));
    return sh_at(ctx, T4, rd, Y0) && sh_at(ctx, T4, rd, Y1);
}

// Adds the register's value to the four x (or y) halves of the quad in rd (12 instructions).
bool shift_corners(CPUState* ctx, uint32_t rd, const int16_t (&fields)[4], uint32_t delta)
{
    for (int16_t off : fields) {
        if (!lh_at(ctx, T1, rd, off, false))
            return false;
        li(ctx, T1, reg(ctx, T1) + reg(ctx, delta));
        if (!sh_at(ctx, T1, rd, off))
            return false;
    }
    return true;
}

// a0 := the side's history word [index mod ring] (lbu; li; divu; mfhi; sll; addu; lw).
bool history_word(CPUState* ctx, int16_t index_field, uint32_t ring, int16_t table)
{
    rk::lb(ctx, V0, S0, index_field, false);
    li(ctx, V1, ring);
    divu(ctx, V0, V1);
    mfhi(ctx, V0);
    li(ctx, V0, reg(ctx, V0) << 2);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
    return lw_at(ctx, A0, V0, table);
}

// v0 := frame_count - afterimage_start (signed; 3 instructions).
bool afterimage_age(CPUState* ctx)
{
    if (!lw_at(ctx, V0, GP, GP_FRAME_COUNT) || !lw_at(ctx, V1, S0, S_AFTERIMAGE_START))
        return false;
    li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
    return true;
}

// The slot's colour := the side's tint [index] (6 instructions).
void tint(CPUState* ctx, uint32_t index_reg)
{
    li(ctx, V0, reg(ctx, S0) + reg(ctx, index_reg));
    rk::lb(ctx, T1, V0, S_TINT_R, false);
    sb_at(ctx, T1, S1, Q_R);
    rk::lb(ctx, T1, V0, S_TINT_G, false);
    sb_at(ctx, T1, S1, Q_G);
    rk::lb(ctx, T1, V0, S_TINT_B, false);
    sb_at(ctx, T1, S1, Q_B);
}

} // namespace

// Second entry of the builder: v0 := prim_count_buffer, then on into the body.
//@psx routine game_scene::draw_object 0x8001E148:0x4
//@psx game 0x8001E148 game_scene::draw_object
void draw_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_OBJECT)
    PSX_BLOCK(ctx, 0x8001E148, 1) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_LINKED_BUFFER));
        PSX_RUN_ON(ctx, DRAW_OBJECT_BODY);
    }
    PSX_ROUTINE_END(ctx)
}

// The builder: v0 = the buffer index the counters belong to, a0 = corner rectangle, a1 =
// texture rectangle (kept at sp + 0x3C), a2 = screen position, a3 = object. t0 = the corner
// rectangle, s7 = the screen position, s6 = the object, s3 = the main quad Q. Side objects:
// s0 = SideRecord, s1 = the copy being built, s2 = dx, s4 = dy, s5 = the display buffer,
// fp = the side. Block sizes follow the call returns; the split points between them and the
// remaining blocks are estimates.
//@psx routine game_scene::draw_object_body 0x8001E14C:0x12B4
//@psx game 0x8001E14C game_scene::draw_object_body
//@psx game-resume 0x8001E198 game_scene::draw_object_body
//@psx game-resume 0x8001E1A8 game_scene::draw_object_body
//@psx game-resume 0x8001E1E0 game_scene::draw_object_body
//@psx game-resume 0x8001E230 game_scene::draw_object_body
//@psx game-resume 0x8001E2A0 game_scene::draw_object_body
//@psx game-resume 0x8001E2F0 game_scene::draw_object_body
//@psx game-resume 0x8001E360 game_scene::draw_object_body
//@psx game-resume 0x8001E400 game_scene::draw_object_body
//@psx game-resume 0x8001E43C game_scene::draw_object_body
//@psx game-resume 0x8001E478 game_scene::draw_object_body
//@psx game-resume 0x8001E4B4 game_scene::draw_object_body
//@psx game-resume 0x8001E4F0 game_scene::draw_object_body
//@psx game-resume 0x8001E504 game_scene::draw_object_body
//@psx game-resume 0x8001E53C game_scene::draw_object_body
//@psx game-resume 0x8001E54C game_scene::draw_object_body
//@psx game-resume 0x8001E590 game_scene::draw_object_body
//@psx game-resume 0x8001E5A8 game_scene::draw_object_body
//@psx game-resume 0x8001E66C game_scene::draw_object_body
//@psx game-resume 0x8001E678 game_scene::draw_object_body
//@psx game-resume 0x8001E6B0 game_scene::draw_object_body
//@psx game-resume 0x8001E6C0 game_scene::draw_object_body
//@psx game-resume 0x8001E70C game_scene::draw_object_body
//@psx game-resume 0x8001E724 game_scene::draw_object_body
//@psx game-resume 0x8001E774 game_scene::draw_object_body
//@psx game-resume 0x8001E840 game_scene::draw_object_body
//@psx game-resume 0x8001E84C game_scene::draw_object_body
//@psx game-resume 0x8001E8B8 game_scene::draw_object_body
//@psx game-resume 0x8001E8C4 game_scene::draw_object_body
//@psx game-resume 0x8001E920 game_scene::draw_object_body
//@psx game-resume 0x8001E948 game_scene::draw_object_body
//@psx game-resume 0x8001E960 game_scene::draw_object_body
//@psx game-resume 0x8001E998 game_scene::draw_object_body
//@psx game-resume 0x8001E9F8 game_scene::draw_object_body
//@psx game-resume 0x8001EA08 game_scene::draw_object_body
//@psx game-resume 0x8001EA20 game_scene::draw_object_body
//@psx game-resume 0x8001EA7C game_scene::draw_object_body
//@psx game-resume 0x8001EA94 game_scene::draw_object_body
//@psx game-resume 0x8001EB5C game_scene::draw_object_body
//@psx game-resume 0x8001EB68 game_scene::draw_object_body
//@psx game-resume 0x8001EBE0 game_scene::draw_object_body
//@psx game-resume 0x8001EBEC game_scene::draw_object_body
//@psx game-resume 0x8001EC48 game_scene::draw_object_body
//@psx game-resume 0x8001EC70 game_scene::draw_object_body
//@psx game-resume 0x8001EC88 game_scene::draw_object_body
//@psx game-resume 0x8001ECC0 game_scene::draw_object_body
//@psx game-resume 0x8001ED20 game_scene::draw_object_body
//@psx game-resume 0x8001ED30 game_scene::draw_object_body
//@psx game-resume 0x8001ED48 game_scene::draw_object_body
//@psx game-resume 0x8001EDA4 game_scene::draw_object_body
//@psx game-resume 0x8001EDE8 game_scene::draw_object_body
//@psx game-resume 0x8001EE00 game_scene::draw_object_body
//@psx game-resume 0x8001EE70 game_scene::draw_object_body
//@psx game-resume 0x8001EE90 game_scene::draw_object_body
//@psx game-resume 0x8001EEA0 game_scene::draw_object_body
//@psx game-resume 0x8001EEB0 game_scene::draw_object_body
//@psx game-resume 0x8001EEC4 game_scene::draw_object_body
//@psx game-resume 0x8001EFEC game_scene::draw_object_body
//@psx game-resume 0x8001EFF8 game_scene::draw_object_body
//@psx game-resume 0x8001F050 game_scene::draw_object_body
//@psx game-resume 0x8001F060 game_scene::draw_object_body
//@psx game-resume 0x8001F100 game_scene::draw_object_body
//@psx game-resume 0x8001F13C game_scene::draw_object_body
//@psx game-resume 0x8001F178 game_scene::draw_object_body
//@psx game-resume 0x8001F1B4 game_scene::draw_object_body
//@psx game-resume 0x8001F1F0 game_scene::draw_object_body
//@psx game-resume 0x8001F2B8 game_scene::draw_object_body
//@psx game-resume 0x8001F320 game_scene::draw_object_body
//@psx game-resume 0x8001F34C game_scene::draw_object_body
//@psx game-resume 0x8001F378 game_scene::draw_object_body
//@psx game-resume 0x8001F384 game_scene::draw_object_body
//@psx game-resume 0x8001F3CC game_scene::draw_object_body
void draw_object_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_OBJECT_BODY)
    PSX_BLOCK(ctx, 0x8001E14C, 19) {
        open_frame(ctx, FRAME);
        SCENE_TRY(sw_at(ctx, A1, SP, TEXTURE_ARG));
        SCENE_TRY(save_regs(ctx, here(), SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        SCENE_TRY(lw_at(ctx, A1, GP, GP_BUFFER_INDEX));
        li(ctx, T0, reg(ctx, A0));
        li(ctx, S7, reg(ctx, A2));
        li(ctx, S6, reg(ctx, A3));
        pad_to(ctx, 19);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x8001E1A8, 0x8001E198);
    }
    // Another buffer: the four counters cleared.
    PSX_RESUME(0x8001E198)
    PSX_BLOCK(ctx, 0x8001E198, 4) {
        SCENE_TRY(clear_pool_counters(ctx));
        PSX_GOTO(ctx, 0x8001E1A8);
    }
    // The pool by blend rate (0xFF opaque) and colour (0x7F, 0x7F, 0x7F plain).
    PSX_RESUME(0x8001E1A8)
    PSX_BLOCK(ctx, 0x8001E1A8, POOL_CHOICE) {
        rk::lb(ctx, V0, S6, O_BLEND, false);
        SCENE_TRY(lw_at(ctx, V1, S6, O_COLOR_WORD));
        li(ctx, AT, 0xFFFF0000);
        li(ctx, V1, reg(ctx, V1) & reg(ctx, AT));
        li(ctx, AT, PLAIN_RG);
        rk::lb(ctx, T1, S6, O_COLOR_B, false);
        pad_to(ctx, POOL_CHOICE);
        {
            const bool plain = reg(ctx, V1) == reg(ctx, AT) && reg(ctx, T1) == PLAIN_B;
            if (reg(ctx, V0) == OPAQUE) {
                if (plain)
                    PSX_GOTO(ctx, 0x8001E1E0);
                PSX_GOTO(ctx, 0x8001E230);
            }
            if (plain)
                PSX_GOTO(ctx, 0x8001E2A0);
            PSX_GOTO(ctx, 0x8001E2F0);
        }
    }
#define SCENE_TAKE_QUAD(counter, pool)                                                              \
    SCENE_TRY(lw_at(ctx, V0, GP, counter));                                                        \
    li(ctx, AT, DISPLAY_BUFFER_SIZE);                                                              \
    mult(ctx, A1, AT);                                                                             \
    mflo(ctx, T1);                                                                                 \
    li(ctx, T2, reg(ctx, V0) * QUAD_PACKET_SIZE);                                                  \
    la(ctx, S3, BUFFER_0 + (pool));                                                                \
    li(ctx, S3, reg(ctx, S3) + reg(ctx, T1));                                                      \
    li(ctx, S3, reg(ctx, S3) + reg(ctx, T2));                                                      \
    li(ctx, V0, reg(ctx, V0) + 1);                                                                 \
    SCENE_TRY(sw_at(ctx, V0, GP, counter))
#define SCENE_TINT_QUAD()                                                                          \
    for (int16_t c = 0; c < 3; ++c) {                                                              \
        rk::lb(ctx, T1, S6, static_cast<int16_t>(O_COLOR_R + c), false);                          \
        sb_at(ctx, T1, S3, static_cast<int16_t>(Q_R + c));                                         \
    }
    PSX_RESUME(0x8001E1E0)
    PSX_BLOCK(ctx, 0x8001E1E0, POOL_PLAIN_BLOCK) {
        SCENE_TAKE_QUAD(GP_QUAD_COUNT, POOL_PLAIN);
        pad_to(ctx, POOL_PLAIN_BLOCK);
        PSX_GOTO(ctx, 0x8001E360);
    }
    PSX_RESUME(0x8001E230)
    PSX_BLOCK(ctx, 0x8001E230, POOL_TINTED_BLOCK) {
        SCENE_TAKE_QUAD(GP_POOL_COUNT_2, POOL_TINTED);
        SCENE_TINT_QUAD();
        pad_to(ctx, POOL_TINTED_BLOCK);
        PSX_GOTO(ctx, 0x8001E360);
    }
    PSX_RESUME(0x8001E2A0)
    PSX_BLOCK(ctx, 0x8001E2A0, POOL_PLAIN_BLOCK) {
        SCENE_TAKE_QUAD(GP_POOL_COUNT_3, POOL_BLENDED);
        pad_to(ctx, POOL_PLAIN_BLOCK);
        PSX_GOTO(ctx, 0x8001E360);
    }
    PSX_RESUME(0x8001E2F0)
    PSX_BLOCK(ctx, 0x8001E2F0, POOL_TINTED_BLOCK) {
        SCENE_TAKE_QUAD(GP_POOL_COUNT_4, POOL_TINTED_BLENDED);
        SCENE_TINT_QUAD();
        pad_to(ctx, POOL_TINTED_BLOCK);
        PSX_GOTO(ctx, 0x8001E360);
    }
#undef SCENE_TAKE_QUAD
#undef SCENE_TINT_QUAD
    // Corners x, y, x + w, y + h; texture bytes; the flip mode's table entry (4 and up: none).
    PSX_RESUME(0x8001E360)
    PSX_BLOCK(ctx, 0x8001E360, CORNERS) {
        SCENE_TRY(lh_at(ctx, T1, T0, 0, false));
        SCENE_TRY(lh_at(ctx, T2, T0, 2, false));
        SCENE_TRY(lh_at(ctx, T3, T0, 4, false));
        SCENE_TRY(lh_at(ctx, T4, T0, 6, false));
        li(ctx, T3, reg(ctx, T1) + reg(ctx, T3));
        li(ctx, T4, reg(ctx, T2) + reg(ctx, T4));
        SCENE_TRY(sh_at(ctx, T1, S3, X0));
        SCENE_TRY(sh_at(ctx, T2, S3, Y0));
        SCENE_TRY(sh_at(ctx, T3, S3, X1));
        SCENE_TRY(sh_at(ctx, T2, S3, Y1));
        SCENE_TRY(sh_at(ctx, T1, S3, X2));
        SCENE_TRY(sh_at(ctx, T4, S3, Y2));
        SCENE_TRY(sh_at(ctx, T3, S3, X3));
        SCENE_TRY(sh_at(ctx, T4, S3, Y3));
        SCENE_TRY(texture_bytes(ctx, 1));
        rk::lb(ctx, T5, S6, O_FLIP, false);
        li(ctx, V0, reg(ctx, T5) < FLIP_MODES ? 1 : 0);
        pad_to(ctx, CORNERS);
        switch (reg(ctx, T5)) {
        case 0: PSX_GOTO(ctx, 0x8001E400);
        case 1: PSX_GOTO(ctx, 0x8001E43C);
        case 2: PSX_GOTO(ctx, 0x8001E478);
        case 3: PSX_GOTO(ctx, 0x8001E4B4);
        default: PSX_GOTO(ctx, 0x8001E4F0);
        }
    }
    PSX_RESUME(0x8001E400)
    PSX_BLOCK(ctx, 0x8001E400, UV_BLOCK) {
        write_uv(ctx, S3, 0);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001E4F0);
    }
    PSX_RESUME(0x8001E43C)
    PSX_BLOCK(ctx, 0x8001E43C, UV_BLOCK) {
        write_uv(ctx, S3, 1);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001E4F0);
    }
    PSX_RESUME(0x8001E478)
    PSX_BLOCK(ctx, 0x8001E478, UV_BLOCK) {
        write_uv(ctx, S3, 2);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001E4F0);
    }
    PSX_RESUME(0x8001E4B4)
    PSX_BLOCK(ctx, 0x8001E4B4, UV_BLOCK) {
        write_uv(ctx, S3, 3);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001E4F0);
    }
    // Facing exactly 0x2000: mirrored left-right.
    PSX_RESUME(0x8001E4F0)
    PSX_BLOCK(ctx, 0x8001E4F0, 5) {
        SCENE_TRY(lh_at(ctx, V0, S6, O_FACING, false));
        li(ctx, V1, FACING_MIRRORED);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001E53C, 0x8001E504);
    }
    // x1, x3 := 2px - x0; x0, x2 := 2px - the old x1.
    PSX_RESUME(0x8001E504)
    PSX_BLOCK(ctx, 0x8001E504, MIRROR_X) {
        SCENE_TRY(lh_at(ctx, T1, S6, O_PIVOT_X, true));
        SCENE_TRY(lh_at(ctx, T2, S3, X0, false));
        SCENE_TRY(lh_at(ctx, T3, S3, X1, false));
        li(ctx, T1, reg(ctx, T1) << 1);
        li(ctx, T4, reg(ctx, T1) - reg(ctx, T2));
        SCENE_TRY(sh_at(ctx, T4, S3, X1));
        SCENE_TRY(sh_at(ctx, T4, S3, X3));
        li(ctx, T4, reg(ctx, T1) - reg(ctx, T3));
        SCENE_TRY(sh_at(ctx, T4, S3, X0));
        SCENE_TRY(sh_at(ctx, T4, S3, X2));
        pad_to(ctx, MIRROR_X);
        PSX_GOTO(ctx, 0x8001E53C);
    }
    // flip_flags bit 1: mirrored top-bottom.
    PSX_RESUME(0x8001E53C)
    PSX_BLOCK(ctx, 0x8001E53C, 4) {
        SCENE_TRY(lh_at(ctx, V0, S6, O_FLIP, false));
        li(ctx, V0, reg(ctx, V0) & 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001E590, 0x8001E54C);
    }
    PSX_RESUME(0x8001E54C)
    PSX_BLOCK(ctx, 0x8001E54C, MIRROR_Y) {
        SCENE_TRY(mirror_y(ctx, S3));
        pad_to(ctx, MIRROR_Y);
        PSX_GOTO(ctx, 0x8001E590);
    }
    // Scaled about the pivot.
    PSX_RESUME(0x8001E590)
    PSX_BLOCK(ctx, 0x8001E590, 6) {
        SCENE_TRY(lh_at(ctx, A0, S6, O_PIVOT_X, true));
        SCENE_TRY(lh_at(ctx, A1, S6, O_PIVOT_Y, true));
        SCENE_TRY(lh_at(ctx, A3, S6, O_SCALE, true));
        li(ctx, A2, reg(ctx, S3));
        steps(ctx, 2);
        PSX_CALL(ctx, SCALE_QUAD, 0x8001E5A8);
    }
    // The screen position added to every corner; texture page and CLUT; rotation.
    PSX_RESUME(0x8001E5A8)
    PSX_BLOCK(ctx, 0x8001E5A8, 49) {
        SCENE_TRY(lh_at(ctx, T5, S7, 0, false));
        SCENE_TRY(lh_at(ctx, T6, S7, 2, false));
        for (int v = 0; v < 4; ++v) {
            SCENE_TRY(lh_at(ctx, T1, S3, XS[v], false));
            li(ctx, T1, reg(ctx, T1) + reg(ctx, T5));
            SCENE_TRY(sh_at(ctx, T1, S3, XS[v]));
            SCENE_TRY(lh_at(ctx, T1, S3, YS[v], false));
            li(ctx, T1, reg(ctx, T1) + reg(ctx, T6));
            SCENE_TRY(sh_at(ctx, T1, S3, YS[v]));
        }
        SCENE_TRY(lh_at(ctx, V0, S6, O_TPAGE, false));
        SCENE_TRY(sh_at(ctx, V0, S3, Q_TPAGE));
        SCENE_TRY(lh_at(ctx, V0, S6, O_CLUT, false));
        SCENE_TRY(sh_at(ctx, V0, S3, Q_CLUT));
        SCENE_TRY(lh_at(ctx, A1, S6, O_ROTATION, true));
        li(ctx, A0, reg(ctx, S3));
        pad_to(ctx, 49);
        PSX_CALL(ctx, ROTATE_QUAD, 0x8001E66C);
    }
    // move a0, s3; jal reveal; move a1, s6
    PSX_RESUME(0x8001E66C)
    PSX_BLOCK(ctx, 0x8001E66C, 3) {
        li(ctx, A0, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, REVEAL_STEP, 0x8001E678);
    }
    // Cull: x1 < 0, x0 > 320, y2 < 0 or y0 > 240 (signed halves, in this order).
    PSX_RESUME(0x8001E678)
    PSX_BLOCK(ctx, 0x8001E678, CULL_TESTS) {
        SCENE_TRY(lh_at(ctx, T1, S3, X1, true));
        SCENE_TRY(lh_at(ctx, T2, S3, X0, true));
        SCENE_TRY(lh_at(ctx, T3, S3, Y2, true));
        SCENE_TRY(lh_at(ctx, T4, S3, Y0, true));
        pad_to(ctx, CULL_TESTS);
        PSX_BRANCH(ctx,
                   sreg(ctx, T1) < 0 || sreg(ctx, T2) > CULL_RIGHT || sreg(ctx, T3) < 0 ||
                       sreg(ctx, T4) > CULL_BOTTOM,
                   0x8001E6B0, 0x8001E6C0);
    }
    // offscreen := 1; return.
    PSX_RESUME(0x8001E6B0)
    PSX_BLOCK(ctx, 0x8001E6B0, 4) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, S6, O_OFFSCREEN);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001F3CC);
    }
    // Linked at the object's depth.
    PSX_RESUME(0x8001E6C0)
    PSX_BLOCK(ctx, 0x8001E6C0, 19) {
        SCENE_TRY(ot_entry(ctx));
        li(ctx, A1, reg(ctx, S3));
        pad_to(ctx, 19);
        PSX_CALL(ctx, LINK_PACKET, 0x8001E70C);
    }
    // prim_count_buffer := the buffer index; objects past the two sides are done.
    PSX_RESUME(0x8001E70C)
    PSX_BLOCK(ctx, 0x8001E70C, 6) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        SCENE_TRY(sw_at(ctx, V0, GP, GP_LINKED_BUFFER));
        rk::lb(ctx, V1, S6, O_POOL_INDEX, false);
        li(ctx, V0, reg(ctx, V1) < 2 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001F3CC, 0x8001E724);
    }
    // The side: its record, the buffer; afterimages when active and at least 5 frames old.
    PSX_RESUME(0x8001E724)
    PSX_BLOCK(ctx, 0x8001E724, SIDE_START) {
        rk::lb(ctx, FP, S6, O_POOL_INDEX, false);
        li(ctx, V0, SIDE_RECORD_SIZE);
        mult(ctx, FP, V0);
        mflo(ctx, V0);
        la(ctx, S0, SIDE_RECORDS);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V0));
        SCENE_TRY(buffer_offset(ctx, S5));
        la(ctx, V0, BUFFER_0);
        li(ctx, S5, reg(ctx, S5) + reg(ctx, V0));
        rk::lb(ctx, T1, S0, S_AFTERIMAGE_ACTIVE, false);
        SCENE_TRY(afterimage_age(ctx));
        pad_to(ctx, SIDE_START);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0 || sreg(ctx, V0) < static_cast<int32_t>(AGE_FIRST), 0x8001EDA4,
                   0x8001E774);
    }
    // Afterimage 1: Q copied into its slot; x of the 5-ring's entry.
    PSX_RESUME(0x8001E774)
    PSX_BLOCK(ctx, 0x8001E774, 51) {
        li(ctx, V0, 80);
        mult(ctx, FP, V0);
        mflo(ctx, V0);
        li(ctx, S1, reg(ctx, S5) + AFTERIMAGES);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        SCENE_TRY(copy_quad(ctx, S1));
        SCENE_TRY(history_word(ctx, S_HIST5_INDEX, 5, S_HIST5_X));
        pad_to(ctx, 51);
        PSX_CALL(ctx, TO_PIXELS, 0x8001E840);
    }
    // move s2, v0; jal; lw a0, pos_x(s6)
    PSX_RESUME(0x8001E840)
    PSX_BLOCK(ctx, 0x8001E840, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S6, O_POS_X));
        PSX_CALL(ctx, TO_PIXELS, 0x8001E84C);
    }
    PSX_RESUME(0x8001E84C)
    PSX_BLOCK(ctx, 0x8001E84C, 27) {
        li(ctx, S2, reg(ctx, S2) - reg(ctx, V0));
        SCENE_TRY(shift_corners(ctx, S1, XS, S2));
        SCENE_TRY(history_word(ctx, S_HIST5_INDEX, 5, S_HIST5_Y));
        pad_to(ctx, 27);
        PSX_CALL(ctx, TO_PIXELS, 0x8001E8B8);
    }
    PSX_RESUME(0x8001E8B8)
    PSX_BLOCK(ctx, 0x8001E8B8, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S6, O_POS_Y));
        PSX_CALL(ctx, TO_PIXELS, 0x8001E8C4);
    }
    // dy; raw texture only with neither tint bit.
    PSX_RESUME(0x8001E8C4)
    PSX_BLOCK(ctx, 0x8001E8C4, 23) {
        li(ctx, S4, reg(ctx, S4) - reg(ctx, V0));
        SCENE_TRY(shift_corners(ctx, S1, YS, S4));
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_FLAGS, false);
        li(ctx, V0, reg(ctx, V0) & 6);
        li(ctx, A1, reg(ctx, V0) < 1 ? 1 : 0);
        li(ctx, A0, reg(ctx, S1));
        pad_to(ctx, 23);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8001E920);
    }
    PSX_RESUME(0x8001E920)
    PSX_BLOCK(ctx, 0x8001E920, 10) {
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_FLAGS, false);
        li(ctx, A1, reg(ctx, V0) & 1);
        li(ctx, A0, reg(ctx, S1));
        pad_to(ctx, 10);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8001E948);
    }
    // Tint: fixed (bit 1) wins over flashing (bit 2); else the colour copied from Q.
    PSX_RESUME(0x8001E948)
    PSX_BLOCK(ctx, 0x8001E948, TINT_CHOICE) {
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_FLAGS, false);
        pad_to(ctx, TINT_CHOICE);
        if (reg(ctx, V0) & 2)
            PSX_GOTO(ctx, 0x8001E960);
        if (reg(ctx, V0) & 4)
            PSX_GOTO(ctx, 0x8001E998);
        PSX_GOTO(ctx, 0x8001E9F8);
    }
    PSX_RESUME(0x8001E960)
    PSX_BLOCK(ctx, 0x8001E960, TINT_FIXED) {
        li(ctx, T2, 0);
        tint(ctx, T2);
        pad_to(ctx, TINT_FIXED);
        PSX_GOTO(ctx, 0x8001E9F8);
    }
    // k := frame_count rem 2 (the dividend's sign).
    PSX_RESUME(0x8001E998)
    PSX_BLOCK(ctx, 0x8001E998, TINT_FLASHING) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNT));
        li(ctx, V1, 2);
        rk::div(ctx, V0, V1);
        mfhi(ctx, T2);
        tint(ctx, T2);
        pad_to(ctx, TINT_FLASHING);
        PSX_GOTO(ctx, 0x8001E9F8);
    }
    // No offset: not linked, bit 0 of afterimage_active cleared.
    PSX_RESUME(0x8001E9F8)
    PSX_BLOCK(ctx, 0x8001E9F8, LINK_TEST) {
        li(ctx, V0, reg(ctx, S2) | reg(ctx, S4));
        pad_to(ctx, LINK_TEST);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001EA20, 0x8001EA08);
    }
    PSX_RESUME(0x8001EA08)
    PSX_BLOCK(ctx, 0x8001EA08, CLEAR_ACTIVE) {
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_ACTIVE, false);
        li(ctx, V0, reg(ctx, V0) & ~1u);
        sb_at(ctx, V0, S0, S_AFTERIMAGE_ACTIVE);
        pad_to(ctx, CLEAR_ACTIVE);
        PSX_GOTO(ctx, 0x8001EA7C);
    }
    PSX_RESUME(0x8001EA20)
    PSX_BLOCK(ctx, 0x8001EA20, 23) {
        SCENE_TRY(ot_entry(ctx));
        li(ctx, A1, reg(ctx, S1));
        pad_to(ctx, 23);
        PSX_CALL(ctx, LINK_PACKET, 0x8001EA7C);
    }
    // Afterimage 2 from 7 frames on.
    PSX_RESUME(0x8001EA7C)
    PSX_BLOCK(ctx, 0x8001EA7C, AGE_TEST) {
        SCENE_TRY(afterimage_age(ctx));
        pad_to(ctx, AGE_TEST);
        PSX_BRANCH(ctx, sreg(ctx, V0) < static_cast<int32_t>(AGE_SECOND), 0x8001EDA4, 0x8001EA94);
    }
    PSX_RESUME(0x8001EA94)
    PSX_BLOCK(ctx, 0x8001EA94, 50) {
        li(ctx, V0, 80);
        mult(ctx, FP, V0);
        mflo(ctx, V0);
        li(ctx, S1, reg(ctx, S5) + AFTERIMAGES + QUAD_PACKET_SIZE);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        SCENE_TRY(copy_quad(ctx, S1));
        SCENE_TRY(history_word(ctx, S_HIST7_INDEX, 7, S_HIST7_X));
        pad_to(ctx, 50);
        PSX_CALL(ctx, TO_PIXELS, 0x8001EB5C);
    }
    PSX_RESUME(0x8001EB5C)
    PSX_BLOCK(ctx, 0x8001EB5C, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S6, O_POS_X));
        PSX_CALL(ctx, TO_PIXELS, 0x8001EB68);
    }
    PSX_RESUME(0x8001EB68)
    PSX_BLOCK(ctx, 0x8001EB68, 30) {
        li(ctx, S2, reg(ctx, S2) - reg(ctx, V0));
        SCENE_TRY(shift_corners(ctx, S1, XS, S2));
        SCENE_TRY(history_word(ctx, S_HIST7_INDEX, 7, S_HIST7_Y));
        pad_to(ctx, 30);
        PSX_CALL(ctx, TO_PIXELS, 0x8001EBE0);
    }
    PSX_RESUME(0x8001EBE0)
    PSX_BLOCK(ctx, 0x8001EBE0, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, A0, S6, O_POS_Y));
        PSX_CALL(ctx, TO_PIXELS, 0x8001EBEC);
    }
    PSX_RESUME(0x8001EBEC)
    PSX_BLOCK(ctx, 0x8001EBEC, 23) {
        li(ctx, S4, reg(ctx, S4) - reg(ctx, V0));
        SCENE_TRY(shift_corners(ctx, S1, YS, S4));
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_FLAGS, false);
        li(ctx, V0, reg(ctx, V0) & 6);
        li(ctx, A1, reg(ctx, V0) < 1 ? 1 : 0);
        li(ctx, A0, reg(ctx, S1));
        pad_to(ctx, 23);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8001EC48);
    }
    PSX_RESUME(0x8001EC48)
    PSX_BLOCK(ctx, 0x8001EC48, 10) {
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_FLAGS, false);
        li(ctx, A1, reg(ctx, V0) & 1);
        li(ctx, A0, reg(ctx, S1));
        pad_to(ctx, 10);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8001EC70);
    }
    PSX_RESUME(0x8001EC70)
    PSX_BLOCK(ctx, 0x8001EC70, TINT_CHOICE) {
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_FLAGS, false);
        pad_to(ctx, TINT_CHOICE);
        if (reg(ctx, V0) & 2)
            PSX_GOTO(ctx, 0x8001EC88);
        if (reg(ctx, V0) & 4)
            PSX_GOTO(ctx, 0x8001ECC0);
        PSX_GOTO(ctx, 0x8001ED20);
    }
    PSX_RESUME(0x8001EC88)
    PSX_BLOCK(ctx, 0x8001EC88, TINT_FIXED) {
        li(ctx, T2, 2);
        tint(ctx, T2);
        pad_to(ctx, TINT_FIXED);
        PSX_GOTO(ctx, 0x8001ED20);
    }
    PSX_RESUME(0x8001ECC0)
    PSX_BLOCK(ctx, 0x8001ECC0, TINT_FLASHING) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNT));
        li(ctx, V1, 2);
        rk::div(ctx, V0, V1);
        mfhi(ctx, T2);
        li(ctx, T2, reg(ctx, T2) + 2);
        tint(ctx, T2);
        pad_to(ctx, TINT_FLASHING);
        PSX_GOTO(ctx, 0x8001ED20);
    }
    PSX_RESUME(0x8001ED20)
    PSX_BLOCK(ctx, 0x8001ED20, LINK_TEST) {
        li(ctx, V0, reg(ctx, S2) | reg(ctx, S4));
        pad_to(ctx, LINK_TEST);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001ED48, 0x8001ED30);
    }
    PSX_RESUME(0x8001ED30)
    PSX_BLOCK(ctx, 0x8001ED30, CLEAR_ACTIVE) {
        rk::lb(ctx, V0, S0, S_AFTERIMAGE_ACTIVE, false);
        li(ctx, V0, reg(ctx, V0) & ~2u);
        sb_at(ctx, V0, S0, S_AFTERIMAGE_ACTIVE);
        pad_to(ctx, CLEAR_ACTIVE);
        PSX_GOTO(ctx, 0x8001EDA4);
    }
    PSX_RESUME(0x8001ED48)
    PSX_BLOCK(ctx, 0x8001ED48, 23) {
        SCENE_TRY(ot_entry(ctx));
        li(ctx, A1, reg(ctx, S1));
        pad_to(ctx, 23);
        PSX_CALL(ctx, LINK_PACKET, 0x8001EDA4);
    }
    // Outline test, asked for every side object.
    PSX_RESUME(0x8001EDA4)
    PSX_BLOCK(ctx, 0x8001EDA4, 17) {
        li(ctx, A0, reg(ctx, S6));
        li(ctx, A1, reg(ctx, S0));
        pad_to(ctx, 17);
        PSX_CALL(ctx, OUTLINE_TEST, 0x8001EDE8);
    }
    PSX_RESUME(0x8001EDE8)
    PSX_BLOCK(ctx, 0x8001EDE8, 6) {
        rk::lb(ctx, V1, S0, S_OUTLINE_ON, false);
        pad_to(ctx, 6);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0 || reg(ctx, V1) == 0, 0x8001F050, 0x8001EE00);
    }
    // Q into the outline copy slot; the pulse moves only when frame_count & 3 is 0.
    PSX_RESUME(0x8001EE00)
    PSX_BLOCK(ctx, 0x8001EE00, OUTLINE_START) {
        li(ctx, V0, 80);
        mult(ctx, FP, V0);
        mflo(ctx, V0);
        li(ctx, S1, reg(ctx, S5) + OUTLINES);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        SCENE_TRY(copy_quad(ctx, S1));
        SCENE_TRY(lw_at(ctx, V0, GP, GP_FRAME_COUNT));
        li(ctx, V0, reg(ctx, V0) & 3);
        pad_to(ctx, OUTLINE_START);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001EEC4, 0x8001EE70);
    }
    // Turning at -6 (step 1) and 6 (step -1).
    PSX_RESUME(0x8001EE70)
    PSX_BLOCK(ctx, 0x8001EE70, PULSE_TEST) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_OUTLINE_PULSE));
        pad_to(ctx, PULSE_TEST);
        if (sreg(ctx, V0) == -PULSE_TURN)
            PSX_GOTO(ctx, 0x8001EE90);
        if (sreg(ctx, V0) == PULSE_TURN)
            PSX_GOTO(ctx, 0x8001EEA0);
        PSX_GOTO(ctx, 0x8001EEB0);
    }
    PSX_RESUME(0x8001EE90)
    PSX_BLOCK(ctx, 0x8001EE90, 4) {
        li(ctx, V1, 1);
        SCENE_TRY(sw_at(ctx, V1, GP, GP_PULSE_STEP));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001EEB0);
    }
    PSX_RESUME(0x8001EEA0)
    PSX_BLOCK(ctx, 0x8001EEA0, 4) {
        li(ctx, V1, static_cast<uint32_t>(-1));
        SCENE_TRY(sw_at(ctx, V1, GP, GP_PULSE_STEP));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001EEB0);
    }
    PSX_RESUME(0x8001EEB0)
    PSX_BLOCK(ctx, 0x8001EEB0, 5) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_OUTLINE_PULSE));
        SCENE_TRY(lw_at(ctx, V1, GP, GP_PULSE_STEP));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        SCENE_TRY(sw_at(ctx, V0, GP, GP_OUTLINE_PULSE));
        PSX_GOTO(ctx, 0x8001EEC4);
    }
    // Q into the outline slot, grown by 12 + the pulse's low half on every side.
    PSX_RESUME(0x8001EEC4)
    PSX_BLOCK(ctx, 0x8001EEC4, 74) {
        li(ctx, S1, reg(ctx, S1) + QUAD_PACKET_SIZE);
        SCENE_TRY(copy_quad(ctx, S1));
        SCENE_TRY(lh_at(ctx, T5, GP, GP_OUTLINE_PULSE, true));
        li(ctx, T5, reg(ctx, T5) + OUTLINE_GROWTH);
        li(ctx, T6, 0u - reg(ctx, T5));
        {
            const int16_t fields[8] = {X0, X1, X2, X3, Y0, Y1, Y2, Y3};
            const bool grows[8] = {false, true, false, true, false, false, true, true};
            for (int f = 0; f < 8; ++f) {
                SCENE_TRY(lh_at(ctx, T1, S1, fields[f], false));
                li(ctx, T1, reg(ctx, T1) + reg(ctx, grows[f] ? T5 : T6));
                SCENE_TRY(sh_at(ctx, T1, S1, fields[f]));
            }
        }
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 0);
        pad_to(ctx, 74);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8001EFEC);
    }
    // move a0, s1; jal semi-transparent; li a1, 1
    PSX_RESUME(0x8001EFEC)
    PSX_BLOCK(ctx, 0x8001EFEC, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8001EFF8);
    }
    // Red tint 255, 30, 30; linked.
    PSX_RESUME(0x8001EFF8)
    PSX_BLOCK(ctx, 0x8001EFF8, 22) {
        li(ctx, V0, OUTLINE_R);
        sb_at(ctx, V0, S1, Q_R);
        li(ctx, V0, OUTLINE_G);
        sb_at(ctx, V0, S1, Q_G);
        li(ctx, V0, OUTLINE_B);
        sb_at(ctx, V0, S1, Q_B);
        SCENE_TRY(ot_entry(ctx));
        li(ctx, A1, reg(ctx, S1));
        pad_to(ctx, 22);
        PSX_CALL(ctx, LINK_PACKET, 0x8001F050);
    }
    // Floor reflection when reflection_on.
    PSX_RESUME(0x8001F050)
    PSX_BLOCK(ctx, 0x8001F050, 4) {
        rk::lb(ctx, V0, S0, S_REFLECTION_ON, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001F3CC, 0x8001F060);
    }
    // Q into the reflection slot; texture coordinates two less, by flip mode | 2.
    PSX_RESUME(0x8001F060)
    PSX_BLOCK(ctx, 0x8001F060, REFLECTION_START) {
        li(ctx, V0, reg(ctx, FP) * QUAD_PACKET_SIZE);  // sll; sll; addu
        steps(ctx, 2);
        li(ctx, S1, reg(ctx, S5) + REFLECTIONS);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        SCENE_TRY(copy_quad(ctx, S1));
        SCENE_TRY(texture_bytes(ctx, 2));
        rk::lb(ctx, T5, S6, O_FLIP, false);
        li(ctx, T5, reg(ctx, T5) | 2);
        pad_to(ctx, REFLECTION_START);
        switch (reg(ctx, T5)) {
        case 0: PSX_GOTO(ctx, 0x8001F100);
        case 1: PSX_GOTO(ctx, 0x8001F13C);
        case 2: PSX_GOTO(ctx, 0x8001F178);
        case 3: PSX_GOTO(ctx, 0x8001F1B4);
        default: PSX_GOTO(ctx, 0x8001F1F0);
        }
    }
    PSX_RESUME(0x8001F100)
    PSX_BLOCK(ctx, 0x8001F100, UV_BLOCK) {
        write_uv(ctx, S1, 0);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001F1F0);
    }
    PSX_RESUME(0x8001F13C)
    PSX_BLOCK(ctx, 0x8001F13C, UV_BLOCK) {
        write_uv(ctx, S1, 1);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001F1F0);
    }
    PSX_RESUME(0x8001F178)
    PSX_BLOCK(ctx, 0x8001F178, UV_BLOCK) {
        write_uv(ctx, S1, 2);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001F1F0);
    }
    PSX_RESUME(0x8001F1B4)
    PSX_BLOCK(ctx, 0x8001F1B4, UV_BLOCK) {
        write_uv(ctx, S1, 3);
        pad_to(ctx, UV_BLOCK);
        PSX_GOTO(ctx, 0x8001F1F0);
    }
    // The position's y taken out of the y halves (re-read each time), mirrored about pivot_y;
    // then pos_y in pixels.
    PSX_RESUME(0x8001F1F0)
    PSX_BLOCK(ctx, 0x8001F1F0, 50) {
        for (int v = 0; v < 4; ++v) {
            SCENE_TRY(lh_at(ctx, T5, S7, 2, false));
            SCENE_TRY(lh_at(ctx, T1, S1, YS[v], false));
            li(ctx, T1, reg(ctx, T1) - reg(ctx, T5));
            SCENE_TRY(sh_at(ctx, T1, S1, YS[v]));
        }
        SCENE_TRY(mirror_y(ctx, S1));
        SCENE_TRY(lw_at(ctx, A0, S6, O_POS_Y));
        pad_to(ctx, 50);
        PSX_CALL(ctx, TO_PIXELS, 0x8001F2B8);
    }
    // a := 2(210 - Y) - 1; position y + a added to each y; the cut at the floor line.
    PSX_RESUME(0x8001F2B8)
    PSX_BLOCK(ctx, 0x8001F2B8, FLOOR_SHIFT) {
        li(ctx, T6, static_cast<uint32_t>(FLOOR) - reg(ctx, V0));
        li(ctx, T6, reg(ctx, T6) << 1);
        li(ctx, T6, reg(ctx, T6) - 1);
        for (int v = 0; v < 4; ++v) {
            SCENE_TRY(lh_at(ctx, T5, S7, 2, false));
            SCENE_TRY(lh_at(ctx, T1, S1, YS[v], false));
            li(ctx, T5, reg(ctx, T5) + reg(ctx, T6));
            li(ctx, T1, reg(ctx, T1) + reg(ctx, T5));
            SCENE_TRY(sh_at(ctx, T1, S1, YS[v]));
        }
        SCENE_TRY(lh_at(ctx, T1, S1, Y0, true));
        SCENE_TRY(lh_at(ctx, T2, S1, Y1, true));
        pad_to(ctx, FLOOR_SHIFT);
        if (sreg(ctx, T1) < FLOOR)
            PSX_GOTO(ctx, 0x8001F320);
        if (sreg(ctx, T2) < FLOOR)
            PSX_GOTO(ctx, 0x8001F34C);
        PSX_GOTO(ctx, 0x8001F378);
    }
#define SCENE_FLOOR_CUT(first, second)                                                             \
    li(ctx, T3, FLOOR);                                                                            \
    li(ctx, T4, reg(ctx, T3) - reg(ctx, T1));                                                      \
    SCENE_TRY(sh_at(ctx, T3, S1, first));                                                          \
    SCENE_TRY(sh_at(ctx, T3, S1, second));                                                         \
    rk::lb(ctx, T5, S1, TU[0] + 1, false);                                                         \
    li(ctx, T5, reg(ctx, T5) - reg(ctx, T4));                                                      \
    sb_at(ctx, T5, S1, TU[0] + 1);                                                                 \
    rk::lb(ctx, T5, S1, TU[1] + 1, false);                                                         \
    li(ctx, T5, reg(ctx, T5) - reg(ctx, T4));                                                      \
    sb_at(ctx, T5, S1, TU[1] + 1)
    // Top above the floor line: cut to it.
    PSX_RESUME(0x8001F320)
    PSX_BLOCK(ctx, 0x8001F320, FLOOR_CUT) {
        SCENE_FLOOR_CUT(Y0, Y1);
        pad_to(ctx, FLOOR_CUT);
        PSX_GOTO(ctx, 0x8001F378);
    }
    // Only y1 above it: d still from vertex 0.
    PSX_RESUME(0x8001F34C)
    PSX_BLOCK(ctx, 0x8001F34C, FLOOR_CUT) {
        SCENE_FLOOR_CUT(Y1, Y0);
        pad_to(ctx, FLOOR_CUT);
        PSX_GOTO(ctx, 0x8001F378);
    }
#undef SCENE_FLOOR_CUT
    // li a0, 125; jal CLUT of key; li a1, 2
    PSX_RESUME(0x8001F378)
    PSX_BLOCK(ctx, 0x8001F378, 3) {
        li(ctx, A0, REFLECTION_KEY);
        steps(ctx, 1);
        li(ctx, A1, 2);
        PSX_CALL(ctx, CLUT_OF_KEY, 0x8001F384);
    }
    PSX_RESUME(0x8001F384)
    PSX_BLOCK(ctx, 0x8001F384, 18) {
        SCENE_TRY(sh_at(ctx, V0, S1, Q_CLUT));
        SCENE_TRY(ot_entry(ctx));
        li(ctx, A1, reg(ctx, S1));
        pad_to(ctx, 18);
        PSX_CALL(ctx, LINK_PACKET, 0x8001F3CC);
    }
    PSX_RESUME(0x8001F3CC)
    PSX_BLOCK(ctx, 0x8001F3CC, 13) {
        SCENE_TRY(load_regs(ctx, here(), SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 2);
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
