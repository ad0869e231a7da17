// Sparks on a side's character: the red and blue sprays (a tint of the side, six sparks at
// random offsets below the live-object limit, a sound) and the single sparks. Each spark is a
// pool object owned by the side with attachment mode 2, the side object's flag half, offsets
// from its reference object and depth selector 2.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t SPRAY_FRAME = 0x48, SINGLE_FRAME = 0x40;
constexpr uint32_t SPRAY_TINT_FRAMES = 30, TINT_PERIOD = 2;
constexpr uint32_t LIVE_LIMIT = 46;
constexpr int32_t SPRAY_SPARKS = 6;
constexpr uint32_t SPARK_MODE = 2, SPARK_DEPTH = 2, RED_SCALE_STEP = 45;
constexpr uint32_t SOUND_VOICE = 3, SOUND_BANK = 2;
constexpr uint32_t HI_0x8009 = 0x80090000;
constexpr uint32_t SIDE_RECORDS = 0x8007C8B8, SIDE_RECORD_BYTES = 0x2D0;
constexpr int16_t OBJECTS_LO = static_cast<int16_t>(0x80089030 - HI_0x8009);

// s0 := side (low half, signed), s1 := its pool object (8 instructions).
void side_and_object(CPUState* ctx)
{
    li(ctx, S0, reg(ctx, A0) << 16);
    li(ctx, S0, static_cast<uint32_t>(sreg(ctx, S0) >> 16));
    li(ctx, V1, reg(ctx, S0) << 8);
    li(ctx, V0, reg(ctx, S0) << 2);
    li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
    li(ctx, S1, HI_0x8009);
    li(ctx, S1, reg(ctx, S1) + reg(ctx, V1));
    li(ctx, S1, reg(ctx, S1) + static_cast<uint32_t>(static_cast<int32_t>(OBJECTS_LO)));
}

// Spray frame: s0..s4 at sp+0x2C.., ra at sp+0x40; side, object; a0 := the side record
// (22 instructions).
bool open_spawner(CPUState* ctx, uint32_t frame)
{
    open_frame(ctx, frame);
    for (uint32_t r = S0; r <= S4; ++r)
        if (!sw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))))
            return false;
    if (!sw_at(ctx, RA, SP, 0x40))
        return false;
    side_and_object(ctx);
    li(ctx, V1, SIDE_RECORD_BYTES);
    rk::mult(ctx, S0, V1);
    mflo(ctx, V1);
    la(ctx, A0, SIDE_RECORDS);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
    return true;
}

// The tint's count-down and period words (4 instructions).
bool tint_times(CPUState* ctx, uint32_t frames)
{
    li(ctx, V0, frames);
    if (!sw_at(ctx, V0, SP, 0x10))
        return false;
    li(ctx, V0, TINT_PERIOD);
    return sw_at(ctx, V0, SP, 0x14);
}

// lw ra; lw s4..s0 (or fewer); jr ra; addiu sp
bool close_spawner(CPUState* ctx, uint32_t frame, uint32_t last)
{
    if (!lw_at(ctx, RA, SP, 0x40))
        return false;
    for (uint32_t r = last; r >= S0; --r)
        if (!lw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))))
            return false;
    steps(ctx, 1); // jr ra
    close_frame(ctx, frame);
    return true;
}

// Single frame: s0..s2 at sp+0x2C.., ra at sp+0x40 (13 instructions).
bool open_single(CPUState* ctx)
{
    open_frame(ctx, SINGLE_FRAME);
    for (uint32_t r = S0; r <= S2; ++r)
        if (!sw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))))
            return false;
    if (!sw_at(ctx, RA, SP, 0x38))
        return false;
    side_and_object(ctx);
    return true;
}

bool close_single(CPUState* ctx)
{
    if (!lw_at(ctx, RA, SP, 0x38))
        return false;
    for (uint32_t r = S2; r >= S0; --r)
        if (!lw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))))
            return false;
    steps(ctx, 1); // jr ra
    close_frame(ctx, SINGLE_FRAME);
    return true;
}

// The spark's stack words: script, owner byte, the object's flag half read now, registration,
// x, y, depth 0 (11 instructions, 12 when registered).
bool spark_arguments(CPUState* ctx, uint32_t script, uint32_t registered)
{
    if (!sw_at(ctx, script, SP, 0x10))
        return false;
    li(ctx, V0, reg(ctx, S0) & 0xFF);
    if (!sw_at(ctx, V0, SP, 0x14) || !lh_at(ctx, V0, S1, 0x0A))
        return false;
    steps(ctx, 1); // nop
    if (!sw_at(ctx, V0, SP, 0x18))
        return false;
    if (registered) {
        li(ctx, V0, registered);
        if (!sw_at(ctx, V0, SP, 0x1C))
            return false;
    } else if (!sw_at(ctx, ZERO, SP, 0x1C)) {
        return false;
    }
    return sw_at(ctx, ZERO, SP, 0x20) && sw_at(ctx, ZERO, SP, 0x24) && sw_at(ctx, ZERO, SP, 0x28);
}

// li a0, type; li a1, type; li a2, 2; jal; li a3, 0 (5 instructions)
void create_spark(CPUState* ctx, uint32_t type)
{
    li(ctx, A0, type);
    li(ctx, A1, type);
    li(ctx, A2, SPARK_MODE);
    steps(ctx, 1); // jal
    li(ctx, A3, 0);
}

// spark +0x24 := ((v0 mod 64) - 32) x 256 (6 instructions)
bool x_offset(CPUState* ctx, uint32_t spark)
{
    remainder(ctx, V0, V0, 64, V1);
    li(ctx, V0, reg(ctx, V0) - 32);
    li(ctx, V0, reg(ctx, V0) << 8);
    return sw_at(ctx, V0, spark, 0x24);
}

// spark +0x2C := 2, +0x28 := -(t0 x 256) (5 instructions)
bool y_offset(CPUState* ctx, uint32_t spark)
{
    li(ctx, V0, SPARK_DEPTH);
    if (!sw_at(ctx, V0, spark, 0x2C))
        return false;
    li(ctx, T0, reg(ctx, T0) << 8);
    li(ctx, T0, 0 - reg(ctx, T0));
    return sw_at(ctx, T0, spark, 0x28);
}


// ---- burst spawners ----
constexpr uint32_t BURST_TINT_FRAMES = 45;

// Burst frame: s0..s3 at sp+0x2C.., ra at sp+0x40; side, object; v0 := live count below 46
// (17 instructions).
bool open_burst(CPUState* ctx)
{
    open_frame(ctx, SPRAY_FRAME);
    for (uint32_t r = S0; r <= S3; ++r)
        if (!sw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))))
            return false;
    if (!sw_at(ctx, RA, SP, 0x40))
        return false;
    side_and_object(ctx);
    lbu_at(ctx, V0, GP, GP_LIVE_OBJECTS);
    steps(ctx, 1); // nop
    li(ctx, V0, reg(ctx, V0) < LIVE_LIMIT ? 1 : 0);
    return true;
}

// The tint's arguments; s2 := the owner byte, s3 := 2 (15 instructions).
bool burst_tint(CPUState* ctx, uint32_t r, uint32_t g, uint32_t b)
{
    li(ctx, V1, SIDE_RECORD_BYTES);
    rk::mult(ctx, S0, V1);
    mflo(ctx, V1);
    la(ctx, A0, SIDE_RECORDS);
    li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
    li(ctx, A1, r);
    li(ctx, A2, g);
    li(ctx, A3, b);
    if (!tint_times(ctx, BURST_TINT_FRAMES))
        return false;
    li(ctx, S2, reg(ctx, S0) & 0xFF);
    li(ctx, S3, SPARK_DEPTH);
    return true;
}

// The previous spark (v0): offsets x, y and depth selector s3 (5 instructions, 4 when x = y).
bool burst_offsets(CPUState* ctx, int32_t x, int32_t y)
{
    li(ctx, V1, static_cast<uint32_t>(x));
    if (!sw_at(ctx, V1, V0, 0x24))
        return false;
    if (y != x)
        li(ctx, V1, static_cast<uint32_t>(y));
    return sw_at(ctx, V1, V0, 0x28) && sw_at(ctx, S3, V0, 0x2C);
}

// Stack words of one burst spark: script, owner s2, the object's flag half read now,
// registration, x, y, depth 0 (9 instructions, 10 when registered).
bool burst_arguments(CPUState* ctx, uint32_t script, uint32_t registered)
{
    if (!lh_at(ctx, V0, S1, 0x0A))
        return false;
    li(ctx, V1, script);
    if (!sw_at(ctx, V1, SP, 0x10) || !sw_at(ctx, S2, SP, 0x14) || !sw_at(ctx, V0, SP, 0x18))
        return false;
    if (registered) {
        li(ctx, V0, registered);
        if (!sw_at(ctx, V0, SP, 0x1C))
            return false;
    } else if (!sw_at(ctx, ZERO, SP, 0x1C)) {
        return false;
    }
    return sw_at(ctx, ZERO, SP, 0x20) && sw_at(ctx, ZERO, SP, 0x24) && sw_at(ctx, ZERO, SP, 0x28);
}

// li a0, 3; li a1, 2; jal; li a2, sound (4 instructions)
void burst_sound(CPUState* ctx, uint32_t sound)
{
    li(ctx, A0, SOUND_VOICE);
    li(ctx, A1, SOUND_BANK);
    steps(ctx, 1); // jal
    li(ctx, A2, sound);
}

} // namespace

// Red burst: below 46 live objects, the side's tint (0xFF, 0x64, 0x64; 45; 2), five type-0x53
// sparks at fixed offsets (scripts 2, 3, 3, 2, 1; only the fifth registered) and sound 0x1C.
// s0 = side, s1 = its object, s2 = owner byte, s3 = 2.
//@psx routine game_effects::burst_red 0x80038EE8:0x240
//@psx game 0x80038EE8 game_effects::burst_red
//@psx game-resume 0x80038F34 game_effects::burst_red
//@psx game-resume 0x80038F78 game_effects::burst_red
//@psx game-resume 0x80038FB0 game_effects::burst_red
//@psx game-resume 0x80038FF8 game_effects::burst_red
//@psx game-resume 0x80039044 game_effects::burst_red
//@psx game-resume 0x8003908C game_effects::burst_red
//@psx game-resume 0x800390DC game_effects::burst_red
//@psx game-resume 0x80039100 game_effects::burst_red
void burst_red(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BURST_RED)
    PSX_BLOCK(ctx, 0x80038EE8, 19) {
        FX_TRY(open_burst(ctx));
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80039100, 0x80038F34);
    }
    PSX_RESUME(0x80038F34)
    PSX_BLOCK(ctx, 0x80038F34, 17) {
        FX_TRY(burst_tint(ctx, 0xFF, 0x64, 0x64));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TINT_SIDE, 0x80038F78);
    }
    PSX_RESUME(0x80038F78)
    PSX_BLOCK(ctx, 0x80038F78, 14) {
        FX_TRY(burst_arguments(ctx, 2, 0));
        create_spark(ctx, 0x53);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038FB0);
    }
    PSX_RESUME(0x80038FB0)
    PSX_BLOCK(ctx, 0x80038FB0, 18) {
        FX_TRY(burst_offsets(ctx, 0xA00, 0xA00));
        FX_TRY(burst_arguments(ctx, 3, 0));
        create_spark(ctx, 0x53);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038FF8);
    }
    PSX_RESUME(0x80038FF8)
    PSX_BLOCK(ctx, 0x80038FF8, 19) {
        FX_TRY(burst_offsets(ctx, 0x1400, -0xA00));
        FX_TRY(burst_arguments(ctx, 3, 0));
        create_spark(ctx, 0x53);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039044);
    }
    PSX_RESUME(0x80039044)
    PSX_BLOCK(ctx, 0x80039044, 18) {
        FX_TRY(burst_offsets(ctx, -0xA00, -0xA00));
        FX_TRY(burst_arguments(ctx, 2, 0));
        create_spark(ctx, 0x53);
        PSX_CALL(ctx, CREATE_OBJECT, 0x8003908C);
    }
    PSX_RESUME(0x8003908C)
    PSX_BLOCK(ctx, 0x8003908C, 20) {
        FX_TRY(burst_offsets(ctx, 0x2800, -0x1400));
        FX_TRY(burst_arguments(ctx, 1, 1));
        create_spark(ctx, 0x53);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800390DC);
    }
    PSX_RESUME(0x800390DC)
    PSX_BLOCK(ctx, 0x800390DC, 9) {
        FX_TRY(burst_offsets(ctx, -0x1400, -0x1E00));
        burst_sound(ctx, 0x1C);
        PSX_CALL(ctx, PLAY_SOUND, 0x80039100);
    }
    PSX_RESUME(0x80039100)
    PSX_BLOCK(ctx, 0x80039100, 7) {
        FX_TRY(close_spawner(ctx, SPRAY_FRAME, S3));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Blue burst: below 46 live objects, the side's tint (0x64, 0x64, 0xFF; 45; 2), five type-0x54
// sparks at the same offsets (scripts 2, 1, 1, 2, 1; none registered) and sound 0x1B.
//@psx routine game_effects::burst_blue 0x80039128:0x23C
//@psx game 0x80039128 game_effects::burst_blue
//@psx game-resume 0x80039174 game_effects::burst_blue
//@psx game-resume 0x800391B8 game_effects::burst_blue
//@psx game-resume 0x800391F0 game_effects::burst_blue
//@psx game-resume 0x80039238 game_effects::burst_blue
//@psx game-resume 0x80039284 game_effects::burst_blue
//@psx game-resume 0x800392CC game_effects::burst_blue
//@psx game-resume 0x80039318 game_effects::burst_blue
//@psx game-resume 0x8003933C game_effects::burst_blue
void burst_blue(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BURST_BLUE)
    PSX_BLOCK(ctx, 0x80039128, 19) {
        FX_TRY(open_burst(ctx));
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003933C, 0x80039174);
    }
    PSX_RESUME(0x80039174)
    PSX_BLOCK(ctx, 0x80039174, 17) {
        FX_TRY(burst_tint(ctx, 0x64, 0x64, 0xFF));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TINT_SIDE, 0x800391B8);
    }
    PSX_RESUME(0x800391B8)
    PSX_BLOCK(ctx, 0x800391B8, 14) {
        FX_TRY(burst_arguments(ctx, 2, 0));
        create_spark(ctx, 0x54);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800391F0);
    }
    PSX_RESUME(0x800391F0)
    PSX_BLOCK(ctx, 0x800391F0, 18) {
        FX_TRY(burst_offsets(ctx, 0xA00, 0xA00));
        FX_TRY(burst_arguments(ctx, 1, 0));
        create_spark(ctx, 0x54);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039238);
    }
    PSX_RESUME(0x80039238)
    PSX_BLOCK(ctx, 0x80039238, 19) {
        FX_TRY(burst_offsets(ctx, 0x1400, -0xA00));
        FX_TRY(burst_arguments(ctx, 1, 0));
        create_spark(ctx, 0x54);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039284);
    }
    PSX_RESUME(0x80039284)
    PSX_BLOCK(ctx, 0x80039284, 18) {
        FX_TRY(burst_offsets(ctx, -0xA00, -0xA00));
        FX_TRY(burst_arguments(ctx, 2, 0));
        create_spark(ctx, 0x54);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800392CC);
    }
    PSX_RESUME(0x800392CC)
    PSX_BLOCK(ctx, 0x800392CC, 19) {
        FX_TRY(burst_offsets(ctx, 0x2800, -0x1400));
        FX_TRY(burst_arguments(ctx, 1, 0));
        create_spark(ctx, 0x54);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039318);
    }
    PSX_RESUME(0x80039318)
    PSX_BLOCK(ctx, 0x80039318, 9) {
        FX_TRY(burst_offsets(ctx, -0x1400, -0x1E00));
        burst_sound(ctx, 0x1B);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003933C);
    }
    PSX_RESUME(0x8003933C)
    PSX_BLOCK(ctx, 0x8003933C, 7) {
        FX_TRY(close_spawner(ctx, SPRAY_FRAME, S3));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Red spray: the side's tint (0xFF, 0x64, 0x64; 30; 2) first, then, below 46 live objects, six
// type-0x53 sparks at random offsets, each with its scale half + 45, and sound 0x1C.
//@psx routine game_effects::spray_red 0x80039364:0x1C8
//@psx game 0x80039364 game_effects::spray_red
//@psx game-resume 0x800393DC game_effects::spray_red
//@psx game-resume 0x800393F0 game_effects::spray_red
//@psx game-resume 0x800393F8 game_effects::spray_red
//@psx game-resume 0x80039444 game_effects::spray_red
//@psx game-resume 0x80039450 game_effects::spray_red
//@psx game-resume 0x80039470 game_effects::spray_red
//@psx game-resume 0x800394B0 game_effects::spray_red
//@psx game-resume 0x800394C0 game_effects::spray_red
void spray_red(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80039364)
    PSX_BLOCK(ctx, 0x80039364, 30) {
        FX_TRY(open_spawner(ctx, SPRAY_FRAME));
        li(ctx, A1, 0xFF);
        li(ctx, A2, 0x64);
        li(ctx, A3, 0x64);
        FX_TRY(tint_times(ctx, SPRAY_TINT_FRAMES));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TINT_SIDE, 0x800393DC);
    }
    PSX_RESUME(0x800393DC)
    PSX_BLOCK(ctx, 0x800393DC, 5) {
        lbu_at(ctx, V0, GP, GP_LIVE_OBJECTS);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) < LIVE_LIMIT ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, S2, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800394C0, 0x800393F0);
    }
    PSX_RESUME(0x800393F0)
    PSX_BLOCK(ctx, 0x800393F0, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800393F8);
    }
    PSX_RESUME(0x800393F8)
    PSX_BLOCK(ctx, 0x800393F8, 19) {
        remainder(ctx, V0, V0, 3, V1);
        li(ctx, S3, reg(ctx, V0) + 1);
        FX_TRY(spark_arguments(ctx, S3, 0));
        create_spark(ctx, 0x53);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039444);
    }
    PSX_RESUME(0x80039444)
    PSX_BLOCK(ctx, 0x80039444, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039450);
    }
    PSX_RESUME(0x80039450)
    PSX_BLOCK(ctx, 0x80039450, 8) {
        FX_TRY(x_offset(ctx, S4));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039470);
    }
    PSX_RESUME(0x80039470)
    PSX_BLOCK(ctx, 0x80039470, 16) {
        remainder(ctx, T0, V0, 100, V1);
        FX_TRY(lhu_at(ctx, V0, S4, 0x1E));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + RED_SCALE_STEP);
        FX_TRY(sh_at(ctx, V0, S4, 0x1E));
        FX_TRY(y_offset(ctx, S4));
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, V0, sreg(ctx, S2) < SPRAY_SPARKS ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800393F0, 0x800394B0);
    }
    PSX_RESUME(0x800394B0)
    PSX_BLOCK(ctx, 0x800394B0, 4) {
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        steps(ctx, 1); // jal
        li(ctx, A2, 0x1C);
        PSX_CALL(ctx, PLAY_SOUND, 0x800394C0);
    }
    PSX_RESUME(0x800394C0)
    PSX_BLOCK(ctx, 0x800394C0, 8) {
        FX_TRY(close_spawner(ctx, SPRAY_FRAME, S4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Red single spark: one type-0x53 spark at a random offset, unregistered.
//@psx routine game_effects::spark_red 0x8003952C:0x12C
//@psx game 0x8003952C game_effects::spark_red
//@psx game-resume 0x80039568 game_effects::spark_red
//@psx game-resume 0x800395B4 game_effects::spark_red
//@psx game-resume 0x800395C0 game_effects::spark_red
//@psx game-resume 0x800395E0 game_effects::spark_red
//@psx game-resume 0x80039600 game_effects::spark_red
void spark_red(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8003952C)
    PSX_BLOCK(ctx, 0x8003952C, 15) {
        FX_TRY(open_single(ctx));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039568);
    }
    PSX_RESUME(0x80039568)
    PSX_BLOCK(ctx, 0x80039568, 19) {
        remainder(ctx, V0, V0, 3, V1);
        li(ctx, S2, reg(ctx, V0) + 1);
        FX_TRY(spark_arguments(ctx, S2, 0));
        create_spark(ctx, 0x53);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800395B4);
    }
    PSX_RESUME(0x800395B4)
    PSX_BLOCK(ctx, 0x800395B4, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800395C0);
    }
    PSX_RESUME(0x800395C0)
    PSX_BLOCK(ctx, 0x800395C0, 8) {
        FX_TRY(x_offset(ctx, S2));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800395E0);
    }
    PSX_RESUME(0x800395E0)
    PSX_BLOCK(ctx, 0x800395E0, 8) {
        remainder(ctx, T0, V0, 100, V1);
        FX_TRY(y_offset(ctx, S2));
        PSX_GOTO(ctx, 0x80039600);
    }
    PSX_RESUME(0x80039600)
    PSX_BLOCK(ctx, 0x80039600, 6) {
        FX_TRY(close_single(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Blue spray: the side's tint (0x64, 0x64, 0xFF; 30; 2) first, then, below 46 live objects, six
// type-0x54 sparks at random offsets and sound 0x1B.
//@psx routine game_effects::spray_blue 0x80039658:0x1AC
//@psx game 0x80039658 game_effects::spray_blue
//@psx game-resume 0x800396D0 game_effects::spray_blue
//@psx game-resume 0x800396E4 game_effects::spray_blue
//@psx game-resume 0x800396EC game_effects::spray_blue
//@psx game-resume 0x80039738 game_effects::spray_blue
//@psx game-resume 0x80039744 game_effects::spray_blue
//@psx game-resume 0x80039764 game_effects::spray_blue
//@psx game-resume 0x80039794 game_effects::spray_blue
//@psx game-resume 0x800397A4 game_effects::spray_blue
void spray_blue(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80039658)
    PSX_BLOCK(ctx, 0x80039658, 30) {
        FX_TRY(open_spawner(ctx, SPRAY_FRAME));
        li(ctx, A1, 0x64);
        li(ctx, A2, 0x64);
        li(ctx, A3, 0xFF);
        FX_TRY(tint_times(ctx, SPRAY_TINT_FRAMES));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, TINT_SIDE, 0x800396D0);
    }
    PSX_RESUME(0x800396D0)
    PSX_BLOCK(ctx, 0x800396D0, 5) {
        lbu_at(ctx, V0, GP, GP_LIVE_OBJECTS);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) < LIVE_LIMIT ? 1 : 0);
        steps(ctx, 1); // beqz v0
        li(ctx, S2, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800397A4, 0x800396E4);
    }
    PSX_RESUME(0x800396E4)
    PSX_BLOCK(ctx, 0x800396E4, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800396EC);
    }
    PSX_RESUME(0x800396EC)
    PSX_BLOCK(ctx, 0x800396EC, 19) {
        remainder(ctx, V0, V0, 2, V1);
        li(ctx, S3, reg(ctx, V0) + 1);
        FX_TRY(spark_arguments(ctx, S3, 0));
        create_spark(ctx, 0x54);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039738);
    }
    PSX_RESUME(0x80039738)
    PSX_BLOCK(ctx, 0x80039738, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039744);
    }
    PSX_RESUME(0x80039744)
    PSX_BLOCK(ctx, 0x80039744, 8) {
        FX_TRY(x_offset(ctx, S4));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039764);
    }
    PSX_RESUME(0x80039764)
    PSX_BLOCK(ctx, 0x80039764, 12) {
        remainder(ctx, T0, V0, 100, V1);
        FX_TRY(y_offset(ctx, S4));
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, V0, sreg(ctx, S2) < SPRAY_SPARKS ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800396E4, 0x80039794);
    }
    PSX_RESUME(0x80039794)
    PSX_BLOCK(ctx, 0x80039794, 4) {
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        steps(ctx, 1); // jal
        li(ctx, A2, 0x1B);
        PSX_CALL(ctx, PLAY_SOUND, 0x800397A4);
    }
    PSX_RESUME(0x800397A4)
    PSX_BLOCK(ctx, 0x800397A4, 8) {
        FX_TRY(close_spawner(ctx, SPRAY_FRAME, S4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Blue single spark: one type-0x54 spark at a random offset, registered with the side.
//@psx routine game_effects::spark_blue 0x80039804:0x120
//@psx game 0x80039804 game_effects::spark_blue
//@psx game-resume 0x80039840 game_effects::spark_blue
//@psx game-resume 0x80039890 game_effects::spark_blue
//@psx game-resume 0x8003989C game_effects::spark_blue
//@psx game-resume 0x800398BC game_effects::spark_blue
//@psx game-resume 0x800398DC game_effects::spark_blue
void spark_blue(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80039804)
    PSX_BLOCK(ctx, 0x80039804, 15) {
        FX_TRY(open_single(ctx));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80039840);
    }
    PSX_RESUME(0x80039840)
    PSX_BLOCK(ctx, 0x80039840, 20) {
        remainder(ctx, V0, V0, 2, V1);
        li(ctx, S2, reg(ctx, V0) + 1);
        FX_TRY(spark_arguments(ctx, S2, 1));
        create_spark(ctx, 0x54);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80039890);
    }
    PSX_RESUME(0x80039890)
    PSX_BLOCK(ctx, 0x80039890, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8003989C);
    }
    PSX_RESUME(0x8003989C)
    PSX_BLOCK(ctx, 0x8003989C, 8) {
        FX_TRY(x_offset(ctx, S2));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800398BC);
    }
    PSX_RESUME(0x800398BC)
    PSX_BLOCK(ctx, 0x800398BC, 8) {
        remainder(ctx, T0, V0, 100, V1);
        FX_TRY(y_offset(ctx, S2));
        PSX_GOTO(ctx, 0x800398DC);
    }
    PSX_RESUME(0x800398DC)
    PSX_BLOCK(ctx, 0x800398DC, 6) {
        FX_TRY(close_single(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
