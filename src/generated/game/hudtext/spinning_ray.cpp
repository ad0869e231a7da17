// The spinning ray burst: five white triangles per side fanned a fifth of a turn apart about a
// fixed screen point, built in both buffers; each play frame turns them a further 92/4096 of a
// turn (ray r also by 64 r) and links them into entry 9 for 20 frames. The offset tables of
// the rays' far vertices are shared by both sides. A side other than 0 or 1 writes past the
// two-entry arrays unchecked.
#include "hudtext.h"

namespace game_hudtext {

using namespace rk;

namespace {

constexpr uint32_t FRAME = 0x38;
constexpr int16_t GP_APEX_X = 0x594;  // 0x8007BF40 + 4 side
constexpr int16_t GP_APEX_Y = 0x59C;  // 0x8007BF48 + 4 side
constexpr int16_t GP_ANGLE = 0x5A4;   // 0x8007BF50 + 4 side
constexpr int16_t GP_FRAMES = 0x5AC;  // 0x8007BF58 + side
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_SIZE = 0x2D0;
constexpr int16_t SIDE_GAUGE = 0x20;
constexpr uint32_t VIEW = 0x8007D058;
constexpr uint32_t TRIANGLES = 0x80092E20, SIDE_BYTES = 200, RAY_BYTES = 40, TRIANGLE_BYTES = 20;
constexpr uint32_t X_TABLE = 0x80092FB0, TABLE_ENTRY = 12;
constexpr int16_t Y_TABLE = 0x40;  // the y table lies 0x40 after the x table
constexpr uint32_t OT_ENTRY_9 = 0x80081154;
constexpr uint32_t RAYS = 5, RAY_TURN = 819, RAY_SPREAD = 64, ANGLE_STEP = 92, FULL_TURN = 4096;
constexpr uint32_t BURST_FRAMES = 20;
constexpr int32_t HALF_WIDTH = 64, LENGTH = 400;

// t0 := gp + 4 s0: sll; addu (2).
void side_words(CPUState* ctx)
{
    li(ctx, T0, reg(ctx, S0) << 2);
    li(ctx, T0, reg(ctx, T0) + reg(ctx, GP));
}

// a0 := table word (x or y) k of the ray's entry times sin (s4) or cos (s5); jal; nop (5).
bool product(CPUState* ctx, int16_t word, uint32_t factor, uint32_t scratch)
{
    if (!lw_at(ctx, scratch, FP, word))
        return false;
    rk::mult(ctx, scratch, factor);
    mflo(ctx, A0);
    steps(ctx, 2);
    return true;
}

// The turned vertex: s6 = dx', s7 = dy' (after the last conversion in v0). Stores apex + d'
// into the triangle (x at vx, then y), as halves (9 instructions, t0 = the side's words).
bool store_turned(CPUState* ctx, int16_t vx)
{
    li(ctx, S7, reg(ctx, S7) + reg(ctx, V0));
    side_words(ctx);
    if (!lh_at(ctx, T1, T0, GP_APEX_X))
        return false;
    li(ctx, T2, reg(ctx, T1) + reg(ctx, S6));
    if (!sh_at(ctx, T2, S3, vx) || !lh_at(ctx, T3, T0, GP_APEX_Y))
        return false;
    li(ctx, T4, reg(ctx, T3) + reg(ctx, S7));
    return sh_at(ctx, T4, S3, static_cast<int16_t>(vx + 2));
}

// The stored vertex minus the apex words, back into the table words k (8 instructions).
bool write_back(CPUState* ctx, int16_t vx, int16_t k)
{
    if (!lh_at(ctx, T2, S3, vx) || !lw_at(ctx, T1, T0, GP_APEX_X))
        return false;
    li(ctx, T2, reg(ctx, T2) - reg(ctx, T1));
    if (!sw_at(ctx, T2, FP, k) || !lh_at(ctx, T4, S3, static_cast<int16_t>(vx + 2)) ||
        !lw_at(ctx, T3, T0, GP_APEX_Y))
        return false;
    li(ctx, T4, reg(ctx, T4) - reg(ctx, T3));
    return sw_at(ctx, T4, FP, static_cast<int16_t>(Y_TABLE + k));
}

// fp := the ray's x-table entry: lui; addiu; li; mult; mflo; addu (6).
void table_entry(CPUState* ctx)
{
    la(ctx, FP, X_TABLE);
    li(ctx, V0, TABLE_ENTRY);
    rk::mult(ctx, S1, V0);
    mflo(ctx, V0);
    li(ctx, FP, reg(ctx, FP) + reg(ctx, V0));
}

// rd += index * size: li; mult; mflo; addu (4).
void add_scaled(CPUState* ctx, uint32_t rd, uint32_t index, uint32_t size)
{
    li(ctx, V0, size);
    rk::mult(ctx, index, V0);
    mflo(ctx, V0);
    li(ctx, rd, reg(ctx, rd) + reg(ctx, V0));
}

} // namespace

// Start: a0 = side, a1/a2 = world x, y (8 fraction bits). Empties the side's gauge, makes the
// apex a screen point, angle 0, 20 frames, and builds the five rays of both buffers.
// s0 = side, s1 = ray, s2 = buffer, s3 = triangle, s4/s5 = sin/cos, s6/s7 = turned offsets,
// fp = the ray's x-table entry.
//@psx routine game_hudtext::ray_start 0x8003C8DC:0x434
//@psx game 0x8003C8DC game_hudtext::ray_start
//@psx game-resume 0x8003C938 game_hudtext::ray_start
//@psx game-resume 0x8003C94C game_hudtext::ray_start
//@psx game-resume 0x8003C964 game_hudtext::ray_start
//@psx game-resume 0x8003C978 game_hudtext::ray_start
//@psx game-resume 0x8003C9A0 game_hudtext::ray_start
//@psx game-resume 0x8003C9CC game_hudtext::ray_start
//@psx game-resume 0x8003C9F4 game_hudtext::ray_start
//@psx game-resume 0x8003CA10 game_hudtext::ray_start
//@psx game-resume 0x8003CA50 game_hudtext::ray_start
//@psx game-resume 0x8003CAA8 game_hudtext::ray_start
//@psx game-resume 0x8003CAC0 game_hudtext::ray_start
//@psx game-resume 0x8003CAE8 game_hudtext::ray_start
//@psx game-resume 0x8003CB00 game_hudtext::ray_start
//@psx game-resume 0x8003CB18 game_hudtext::ray_start
//@psx game-resume 0x8003CB30 game_hudtext::ray_start
//@psx game-resume 0x8003CB98 game_hudtext::ray_start
//@psx game-resume 0x8003CBB0 game_hudtext::ray_start
//@psx game-resume 0x8003CBC8 game_hudtext::ray_start
//@psx game-resume 0x8003CBE0 game_hudtext::ray_start
//@psx game-resume 0x8003CC34 game_hudtext::ray_start
//@psx game-resume 0x8003CC44 game_hudtext::ray_start
void ray_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RAY_START)
    PSX_BLOCK(ctx, 0x8003C8DC, 23) {
        open_frame(ctx, FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, V1, SIDE_RECORD_SIZE);
        rk::mult(ctx, S0, V1);
        mflo(ctx, V1);
        la(ctx, T0, SIDE_RECORDS);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        HUD_TRY(sh_at(ctx, ZERO, V1, SIDE_GAUGE));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, TO_PIXELS, 0x8003C938);
    }
    PSX_RESUME(0x8003C938)
    PSX_BLOCK(ctx, 0x8003C938, 5) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, T0, hi_part(VIEW));
        HUD_TRY(lw_at(ctx, A0, T0, lo_part(VIEW)));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, TO_PIXELS, 0x8003C94C);
    }
    PSX_RESUME(0x8003C94C)
    PSX_BLOCK(ctx, 0x8003C94C, 6) {
        li(ctx, S3, reg(ctx, S3) - reg(ctx, V0));
        side_words(ctx);
        HUD_TRY(sw_at(ctx, S3, T0, GP_APEX_X));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, TO_PIXELS, 0x8003C964);
    }
    PSX_RESUME(0x8003C964)
    PSX_BLOCK(ctx, 0x8003C964, 5) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, T0, hi_part(VIEW + 4));
        HUD_TRY(lw_at(ctx, A0, T0, lo_part(VIEW + 4)));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, TO_PIXELS, 0x8003C978);
    }
    PSX_RESUME(0x8003C978)
    PSX_BLOCK(ctx, 0x8003C978, 10) {
        li(ctx, S4, reg(ctx, S4) - reg(ctx, V0));
        side_words(ctx);
        HUD_TRY(sw_at(ctx, S4, T0, GP_APEX_Y));
        li(ctx, T1, hi_part(VIEW + 0x14));
        HUD_TRY(lh_at(ctx, A0, T1, lo_part(VIEW + 0x14)));
        li(ctx, A1, reg(ctx, S3));
        HUD_TRY(lh_at(ctx, A2, T1, lo_part(VIEW + 0xC)));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, INTERPOLATE, 0x8003C9A0);
    }
    PSX_RESUME(0x8003C9A0)
    PSX_BLOCK(ctx, 0x8003C9A0, 11) {
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        side_words(ctx);
        HUD_TRY(sw_at(ctx, V0, T0, GP_APEX_X));
        li(ctx, T1, hi_part(VIEW + 0x18));
        HUD_TRY(lh_at(ctx, A0, T1, lo_part(VIEW + 0x18)));
        li(ctx, A1, reg(ctx, S4));
        HUD_TRY(lh_at(ctx, A2, T1, lo_part(VIEW + 0xC)));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, INTERPOLATE, 0x8003C9CC);
    }
    PSX_RESUME(0x8003C9CC)
    PSX_BLOCK(ctx, 0x8003C9CC, 10) {
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        side_words(ctx);
        HUD_TRY(sw_at(ctx, V0, T0, GP_APEX_Y));
        HUD_TRY(sw_at(ctx, ZERO, T0, GP_ANGLE));
        li(ctx, T1, reg(ctx, GP) + reg(ctx, S0));
        li(ctx, V1, BURST_FRAMES);
        sb_at(ctx, V1, T1, GP_FRAMES);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003C9F4);
    }
    PSX_RESUME(0x8003C9F4)
    PSX_BLOCK(ctx, 0x8003C9F4, 7) {
        table_entry(ctx);
        li(ctx, S2, 0);
        PSX_GOTO(ctx, 0x8003CA10);
    }
    PSX_RESUME(0x8003CA10)
    PSX_BLOCK(ctx, 0x8003CA10, 16) {
        la(ctx, S3, TRIANGLES);
        add_scaled(ctx, S3, S0, SIDE_BYTES);
        add_scaled(ctx, S3, S1, RAY_BYTES);
        add_scaled(ctx, S3, S2, TRIANGLE_BYTES);
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, INIT_FLAT_TRIANGLE, 0x8003CA50);
    }
    // White; apex (X, Y); far vertices (X -/+ 64, Y - 400); sin 819 r.
    PSX_RESUME(0x8003CA50)
    PSX_BLOCK(ctx, 0x8003CA50, 22) {
        li(ctx, V0, 255);
        sb_at(ctx, V0, S3, 4);
        sb_at(ctx, V0, S3, 5);
        sb_at(ctx, V0, S3, 6);
        side_words(ctx);
        HUD_TRY(lw_at(ctx, T1, T0, GP_APEX_X));
        HUD_TRY(lw_at(ctx, T2, T0, GP_APEX_Y));
        HUD_TRY(sh_at(ctx, T1, S3, 8));
        HUD_TRY(sh_at(ctx, T2, S3, 10));
        li(ctx, T3, reg(ctx, T1) - HALF_WIDTH);
        HUD_TRY(sh_at(ctx, T3, S3, 12));
        li(ctx, T4, reg(ctx, T2) - LENGTH);
        HUD_TRY(sh_at(ctx, T4, S3, 14));
        li(ctx, T3, reg(ctx, T1) + HALF_WIDTH);
        HUD_TRY(sh_at(ctx, T3, S3, 16));
        HUD_TRY(sh_at(ctx, T4, S3, 18));
        li(ctx, V0, RAY_TURN);
        rk::mult(ctx, S1, V0);
        mflo(ctx, A0);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SINE, 0x8003CAA8);
    }
    PSX_RESUME(0x8003CAA8)
    PSX_BLOCK(ctx, 0x8003CAA8, 6) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, V0, RAY_TURN);
        rk::mult(ctx, S1, V0);
        mflo(ctx, A0);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COSINE, 0x8003CAC0);
    }
    // Vertex 1: offset (-64, -400) into the tables, then turned: c12(dx cos), c12(dy sin),
    // c12(dx sin), c12(dy cos).
    PSX_RESUME(0x8003CAC0)
    PSX_BLOCK(ctx, 0x8003CAC0, 10) {
        li(ctx, S5, reg(ctx, V0));
        li(ctx, V0, static_cast<uint32_t>(-HALF_WIDTH));
        HUD_TRY(sw_at(ctx, V0, FP, 4));
        li(ctx, V0, static_cast<uint32_t>(-LENGTH));
        HUD_TRY(sw_at(ctx, V0, FP, Y_TABLE + 4));
        HUD_TRY(product(ctx, 4, S5, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CAE8);
    }
    PSX_RESUME(0x8003CAE8)
    PSX_BLOCK(ctx, 0x8003CAE8, 6) {
        li(ctx, S6, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 4, S4, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CB00);
    }
    PSX_RESUME(0x8003CB00)
    PSX_BLOCK(ctx, 0x8003CB00, 6) {
        li(ctx, S6, reg(ctx, S6) - reg(ctx, V0));
        HUD_TRY(product(ctx, 4, S4, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CB18);
    }
    PSX_RESUME(0x8003CB18)
    PSX_BLOCK(ctx, 0x8003CB18, 6) {
        li(ctx, S7, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 4, S5, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CB30);
    }
    PSX_RESUME(0x8003CB30)
    PSX_BLOCK(ctx, 0x8003CB30, 26) {
        HUD_TRY(store_turned(ctx, 12));
        HUD_TRY(write_back(ctx, 12, 4));
        li(ctx, V0, static_cast<uint32_t>(HALF_WIDTH));
        HUD_TRY(sw_at(ctx, V0, FP, 8));
        li(ctx, V0, static_cast<uint32_t>(-LENGTH));
        HUD_TRY(sw_at(ctx, V0, FP, Y_TABLE + 8));
        HUD_TRY(product(ctx, 8, S5, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CB98);
    }
    // Vertex 2: offset (64, -400), the same turn.
    PSX_RESUME(0x8003CB98)
    PSX_BLOCK(ctx, 0x8003CB98, 6) {
        li(ctx, S6, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 8, S4, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CBB0);
    }
    PSX_RESUME(0x8003CBB0)
    PSX_BLOCK(ctx, 0x8003CBB0, 6) {
        li(ctx, S6, reg(ctx, S6) - reg(ctx, V0));
        HUD_TRY(product(ctx, 8, S4, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CBC8);
    }
    PSX_RESUME(0x8003CBC8)
    PSX_BLOCK(ctx, 0x8003CBC8, 6) {
        li(ctx, S7, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 8, S5, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CBE0);
    }
    PSX_RESUME(0x8003CBE0)
    PSX_BLOCK(ctx, 0x8003CBE0, 21) {
        HUD_TRY(store_turned(ctx, 16));
        HUD_TRY(write_back(ctx, 16, 8));
        const bool more = next_index(ctx, S2, 2);
        PSX_BRANCH(ctx, more, 0x8003CA10, 0x8003CC34);
    }
    PSX_RESUME(0x8003CC34)
    PSX_BLOCK(ctx, 0x8003CC34, 4) {
        const bool more = next_index(ctx, S1, RAYS);
        PSX_BRANCH(ctx, more, 0x8003C9F4, 0x8003CC44);
    }
    PSX_RESUME(0x8003CC44)
    PSX_BLOCK(ctx, 0x8003CC44, 12) {
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop: frames left of side 1, then of side 0, := 0.
//@psx routine game_hudtext::ray_stop 0x8003CD10:0x24
//@psx game 0x8003CD10 game_hudtext::ray_stop
void ray_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RAY_STOP)
    PSX_BLOCK(ctx, 0x8003CD10, 3) {
        sb_at(ctx, ZERO, GP, GP_FRAMES + 1);
        steps(ctx, 1);  // jr ra
        sb_at(ctx, ZERO, GP, GP_FRAMES);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Per frame, side 1 then side 0: a running burst turns by 92 (remainder of 4096), counts down,
// and its rays (turned by the angle + 64 r from the tables) are linked into entry 9.
// s0 = side, s1 = ray, s2 = ray angle, s3 = triangle, s4/s5 = sin/cos, s6/s7 = turned
// offsets, fp = the ray's x-table entry.
//@psx routine game_hudtext::ray_frame 0x8003CD34:0x33C
//@psx game 0x8003CD34 game_hudtext::ray_frame
//@psx game-resume 0x8003CD64 game_hudtext::ray_frame
//@psx game-resume 0x8003CD74 game_hudtext::ray_frame
//@psx game-resume 0x8003CDA0 game_hudtext::ray_frame
//@psx game-resume 0x8003CE10 game_hudtext::ray_frame
//@psx game-resume 0x8003CE1C game_hudtext::ray_frame
//@psx game-resume 0x8003CE34 game_hudtext::ray_frame
//@psx game-resume 0x8003CE4C game_hudtext::ray_frame
//@psx game-resume 0x8003CE64 game_hudtext::ray_frame
//@psx game-resume 0x8003CE7C game_hudtext::ray_frame
//@psx game-resume 0x8003CEB4 game_hudtext::ray_frame
//@psx game-resume 0x8003CECC game_hudtext::ray_frame
//@psx game-resume 0x8003CEE4 game_hudtext::ray_frame
//@psx game-resume 0x8003CEFC game_hudtext::ray_frame
//@psx game-resume 0x8003CF44 game_hudtext::ray_frame
//@psx game-resume 0x8003CF54 game_hudtext::ray_frame
//@psx game-resume 0x8003CF60 game_hudtext::ray_frame
void ray_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RAY_FRAME)
    PSX_BLOCK(ctx, 0x8003CD34, 12) {
        open_frame(ctx, FRAME);
        HUD_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, 1);
        PSX_GOTO(ctx, 0x8003CD64);
    }
    PSX_RESUME(0x8003CD64)
    PSX_BLOCK(ctx, 0x8003CD64, 4) {
        li(ctx, T0, reg(ctx, GP) + reg(ctx, S0));
        lbu_at(ctx, V0, T0, GP_FRAMES);
        steps(ctx, 2);  // beqz v0, next side; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003CF54, 0x8003CD74);
    }
    PSX_RESUME(0x8003CD74)
    PSX_BLOCK(ctx, 0x8003CD74, 11) {
        li(ctx, T1, reg(ctx, S0) << 2);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, GP));
        HUD_TRY(lw_at(ctx, V1, T1, GP_ANGLE));
        li(ctx, V1, reg(ctx, V1) + ANGLE_STEP);
        li(ctx, T2, FULL_TURN);
        rk::div(ctx, V1, T2);
        mfhi(ctx, V1);
        HUD_TRY(sw_at(ctx, V1, T1, GP_ANGLE));
        li(ctx, V0, reg(ctx, V0) - 1);
        sb_at(ctx, V0, T0, GP_FRAMES);
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x8003CDA0);
    }
    PSX_RESUME(0x8003CDA0)
    PSX_BLOCK(ctx, 0x8003CDA0, 28) {
        la(ctx, S3, TRIANGLES);
        add_scaled(ctx, S3, S0, SIDE_BYTES);
        add_scaled(ctx, S3, S1, RAY_BYTES);
        HUD_TRY(lw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        add_scaled(ctx, S3, V1, TRIANGLE_BYTES);
        table_entry(ctx);
        li(ctx, T1, reg(ctx, S0) << 2);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, GP));
        HUD_TRY(lw_at(ctx, V1, T1, GP_ANGLE));
        li(ctx, V0, reg(ctx, S1) << 6);
        li(ctx, S2, reg(ctx, V1) + reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SINE, 0x8003CE10);
    }
    PSX_RESUME(0x8003CE10)
    PSX_BLOCK(ctx, 0x8003CE10, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, COSINE, 0x8003CE1C);
    }
    PSX_RESUME(0x8003CE1C)
    PSX_BLOCK(ctx, 0x8003CE1C, 6) {
        li(ctx, S5, reg(ctx, V0));
        HUD_TRY(product(ctx, 4, S5, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CE34);
    }
    PSX_RESUME(0x8003CE34)
    PSX_BLOCK(ctx, 0x8003CE34, 6) {
        li(ctx, S6, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 4, S4, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CE4C);
    }
    PSX_RESUME(0x8003CE4C)
    PSX_BLOCK(ctx, 0x8003CE4C, 6) {
        li(ctx, S6, reg(ctx, S6) - reg(ctx, V0));
        HUD_TRY(product(ctx, 4, S4, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CE64);
    }
    PSX_RESUME(0x8003CE64)
    PSX_BLOCK(ctx, 0x8003CE64, 6) {
        li(ctx, S7, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 4, S5, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CE7C);
    }
    PSX_RESUME(0x8003CE7C)
    PSX_BLOCK(ctx, 0x8003CE7C, 14) {
        HUD_TRY(store_turned(ctx, 12));
        HUD_TRY(product(ctx, 8, S5, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CEB4);
    }
    PSX_RESUME(0x8003CEB4)
    PSX_BLOCK(ctx, 0x8003CEB4, 6) {
        li(ctx, S6, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 8, S4, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CECC);
    }
    PSX_RESUME(0x8003CECC)
    PSX_BLOCK(ctx, 0x8003CECC, 6) {
        li(ctx, S6, reg(ctx, S6) - reg(ctx, V0));
        HUD_TRY(product(ctx, 8, S4, T0));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CEE4);
    }
    PSX_RESUME(0x8003CEE4)
    PSX_BLOCK(ctx, 0x8003CEE4, 6) {
        li(ctx, S7, reg(ctx, V0));
        HUD_TRY(product(ctx, Y_TABLE + 8, S5, T1));
        PSX_CALL(ctx, FROM_FRACTION12, 0x8003CEFC);
    }
    PSX_RESUME(0x8003CEFC)
    PSX_BLOCK(ctx, 0x8003CEFC, 18) {
        HUD_TRY(store_turned(ctx, 16));
        HUD_TRY(lw_at(ctx, V1, GP, GP_BUFFER_INDEX));
        li(ctx, V0, DISPLAY_BUFFER_SIZE);
        rk::mult(ctx, V1, V0);
        mflo(ctx, V0);
        la(ctx, T0, OT_ENTRY_9);
        li(ctx, A0, reg(ctx, V0) + reg(ctx, T0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, LINK_PACKET, 0x8003CF44);
    }
    PSX_RESUME(0x8003CF44)
    PSX_BLOCK(ctx, 0x8003CF44, 4) {
        const bool more = next_index(ctx, S1, RAYS);
        PSX_BRANCH(ctx, more, 0x8003CDA0, 0x8003CF54);
    }
    PSX_RESUME(0x8003CF54)
    PSX_BLOCK(ctx, 0x8003CF54, 3) {
        li(ctx, S0, reg(ctx, S0) - 1);
        steps(ctx, 2);  // bgez s0, side; nop
        PSX_BRANCH(ctx, sreg(ctx, S0) >= 0, 0x8003CD64, 0x8003CF60);
    }
    PSX_RESUME(0x8003CF60)
    PSX_BLOCK(ctx, 0x8003CF60, 12) {
        HUD_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_hudtext
