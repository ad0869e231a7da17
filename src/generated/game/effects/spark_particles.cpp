// Spark particles: two sets of 24 small textured sprites thrown from a point for 45 frames,
// each moving sideways against the cosine of its angle and falling with a growing speed.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x38, START_FRAME = 0x30, STEP_FRAME = 0x40;
constexpr uint32_t SETS = 2, PARTICLES = 24, RECORD_BYTES = 20, SET_RECORD_BYTES = PARTICLES * RECORD_BYTES;
constexpr uint32_t SPRITE_BYTES = 16;
constexpr uint32_t DRAW_MODES = SETS * 2, SPRITES = SETS * PARTICLES * 2;
constexpr uint32_t PAGE_X = 0x3BE, PAGE_Y = 0x68;
constexpr uint32_t GREY = 0x7F, IMAGE_U = 0xF8, IMAGE_V = 0x68, IMAGE_KEY = 0x7E;
constexpr uint32_t RUN_FRAMES = 45, FADE_START = 128, FADE_STEP = 4;
constexpr uint32_t SPREAD = 512, HALF_SPREAD = 256, SPEEDS = 8, SLOWEST = 4;
constexpr uint32_t ACROSS = 64, HALF_ACROSS = 32, UPDOWN = 32, HALF_UPDOWN = 16;
constexpr uint32_t FALL = 51, BRIGHT = 255;
constexpr uint32_t OBJECTS = 0x80089030;
constexpr int16_t REC_ANGLE = 0, REC_SPEED = 4, REC_X = 8, REC_Y = 0xC, REC_FADE = 0x10;
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t COUNTERS_LO = static_cast<int16_t>(SPARK_COUNTERS - HI_0x8008);
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t FRAME_LO = static_cast<int16_t>(FRAME_COUNT - HI_0x8008);
constexpr int16_t VIEW_X_LO = static_cast<int16_t>(VIEW - HI_0x8008);
constexpr int16_t VIEW_Y_LO = static_cast<int16_t>(VIEW + 4 - HI_0x8008);

// One colour byte: 255 for an even frame counter, 128 for an odd one; v1 = 0x8008xxxx,
// t0 = 255 (7 instructions).
bool colour_byte(CPUState* ctx, int16_t offset)
{
    if (!lw_at(ctx, V0, V1, FRAME_LO))
        return false;
    steps(ctx, 1); // nop
    li(ctx, V0, reg(ctx, V0) & 1);
    li(ctx, A1, reg(ctx, V0) << 7);
    li(ctx, A1, reg(ctx, A1) - reg(ctx, V0));
    li(ctx, A1, reg(ctx, T0) - reg(ctx, A1));
    sb_at(ctx, A1, S6, offset);
    return true;
}

} // namespace

// Both sets' draw-mode packets of both buffers (page 0x2E), then all 96 sprites: opaque raw
// 8x8 sprites, grey, u 0xF8, v 0x68, the CLUT of key 0x7E looked up for each.
// s0 = count, s1 = packet, s2 = 0x7F, s3 = 0xF8.
//@psx routine game_effects::build_sparks 0x80037814:0x154
//@psx game 0x80037814 game_effects::build_sparks
//@psx game-resume 0x80037838 game_effects::build_sparks
//@psx game-resume 0x8003784C game_effects::build_sparks
//@psx game-resume 0x80037864 game_effects::build_sparks
//@psx game-resume 0x80037874 game_effects::build_sparks
//@psx game-resume 0x80037888 game_effects::build_sparks
//@psx game-resume 0x80037890 game_effects::build_sparks
//@psx game-resume 0x8003789C game_effects::build_sparks
//@psx game-resume 0x800378A8 game_effects::build_sparks
//@psx game-resume 0x800378CC game_effects::build_sparks
//@psx game-resume 0x800378E0 game_effects::build_sparks
void build_sparks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_SPARKS)
    PSX_BLOCK(ctx, 0x80037814, 9) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S3; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x18 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x28));
        li(ctx, S0, 0);
        la(ctx, S1, SPARK_DRAW_MODES);
        PSX_GOTO(ctx, 0x80037838);
    }
    PSX_RESUME(0x80037838)
    PSX_BLOCK(ctx, 0x80037838, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, PAGE_X);
        steps(ctx, 1); // jal
        li(ctx, A3, PAGE_Y);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8003784C);
    }
    PSX_RESUME(0x8003784C)
    PSX_BLOCK(ctx, 0x8003784C, 6) {
        li(ctx, A0, reg(ctx, S1));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, DRAW_MODE_PACKET, 0x80037864);
    }
    PSX_RESUME(0x80037864)
    PSX_BLOCK(ctx, 0x80037864, 4) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(DRAW_MODES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S1, reg(ctx, S1) + DRAW_MODE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037838, 0x80037874);
    }
    PSX_RESUME(0x80037874)
    PSX_BLOCK(ctx, 0x80037874, 5) {
        li(ctx, S0, 0);
        la(ctx, S1, SPARK_SPRITES);
        li(ctx, S2, GREY);
        li(ctx, S3, IMAGE_U);
        PSX_GOTO(ctx, 0x80037888);
    }
    PSX_RESUME(0x80037888)
    PSX_BLOCK(ctx, 0x80037888, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_SPRITE_8, 0x80037890);
    }
    PSX_RESUME(0x80037890)
    PSX_BLOCK(ctx, 0x80037890, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003789C);
    }
    PSX_RESUME(0x8003789C)
    PSX_BLOCK(ctx, 0x8003789C, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x800378A8);
    }
    PSX_RESUME(0x800378A8)
    PSX_BLOCK(ctx, 0x800378A8, 9) {
        sb_at(ctx, S2, S1, 4);
        sb_at(ctx, S2, S1, 5);
        sb_at(ctx, S2, S1, 6);
        sb_at(ctx, S3, S1, 0x0C);
        li(ctx, V0, IMAGE_V);
        sb_at(ctx, V0, S1, 0x0D);
        li(ctx, A0, IMAGE_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x800378CC);
    }
    PSX_RESUME(0x800378CC)
    PSX_BLOCK(ctx, 0x800378CC, 5) {
        FX_TRY(sh_at(ctx, V0, S1, 0x0E));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, V0, sreg(ctx, S0) < static_cast<int32_t>(SPRITES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S1, reg(ctx, S1) + SPRITE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037888, 0x800378E0);
    }
    PSX_RESUME(0x800378E0)
    PSX_BLOCK(ctx, 0x800378E0, 7) {
        FX_TRY(lw_at(ctx, RA, SP, 0x28));
        for (uint32_t r = S3; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x18 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Fills set a0 from the point (a1, a2): counter 45; per particle an angle within 1/16 turn of
// the direction from the set's object to the point, a speed 4..11, a start within 32 pixels
// across and 16 up or down, fade 128; each field written before the next number is drawn.
// s0 = record, s1 = x, s2 = y, s3 = direction, s4 = particle.
//@psx routine game_effects::start_sparks 0x80037968:0x18C
//@psx game 0x80037968 game_effects::start_sparks
//@psx game-resume 0x800379E4 game_effects::start_sparks
//@psx game-resume 0x800379EC game_effects::start_sparks
//@psx game-resume 0x800379F4 game_effects::start_sparks
//@psx game-resume 0x80037A10 game_effects::start_sparks
//@psx game-resume 0x80037A28 game_effects::start_sparks
//@psx game-resume 0x80037A48 game_effects::start_sparks
//@psx game-resume 0x80037A7C game_effects::start_sparks
void start_sparks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SPARKS)
    PSX_BLOCK(ctx, 0x80037968, 31) {
        open_frame(ctx, START_FRAME);
        for (uint32_t r = S0; r <= S4; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x24));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, V0, reg(ctx, A0) << 2);
        li(ctx, V1, HI_0x8008);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V0, RUN_FRAMES);
        FX_TRY(sw_at(ctx, V0, V1, COUNTERS_LO));
        li(ctx, V0, reg(ctx, A0) << 8);
        li(ctx, V1, reg(ctx, A0) << 2);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        la(ctx, V1, OBJECTS);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V0, SET_RECORD_BYTES);
        rk::mult(ctx, A0, V0);
        mflo(ctx, V0);
        la(ctx, S0, SPARK_RECORDS);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V0));
        FX_TRY(lw_at(ctx, V0, V1, 0x14));
        FX_TRY(lw_at(ctx, A1, V1, 0x10));
        li(ctx, A0, reg(ctx, S2) - reg(ctx, V0));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S1) - reg(ctx, A1));
        PSX_CALL(ctx, ARCTANGENT, 0x800379E4);
    }
    PSX_RESUME(0x800379E4)
    PSX_BLOCK(ctx, 0x800379E4, 2) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, S4, 0);
        PSX_GOTO(ctx, 0x800379EC);
    }
    PSX_RESUME(0x800379EC)
    PSX_BLOCK(ctx, 0x800379EC, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x800379F4);
    }
    PSX_RESUME(0x800379F4)
    PSX_BLOCK(ctx, 0x800379F4, 7) {
        remainder(ctx, V0, V0, SPREAD, V1);
        li(ctx, V0, reg(ctx, S3) + reg(ctx, V0));
        li(ctx, V0, reg(ctx, V0) - HALF_SPREAD);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, V0, S0, REC_ANGLE));
        PSX_CALL(ctx, RANDOM, 0x80037A10);
    }
    PSX_RESUME(0x80037A10)
    PSX_BLOCK(ctx, 0x80037A10, 6) {
        remainder(ctx, V0, V0, SPEEDS, V1);
        li(ctx, V0, reg(ctx, V0) + SLOWEST);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, V0, S0, REC_SPEED));
        PSX_CALL(ctx, RANDOM, 0x80037A28);
    }
    PSX_RESUME(0x80037A28)
    PSX_BLOCK(ctx, 0x80037A28, 8) {
        remainder(ctx, V0, V0, ACROSS, V1);
        li(ctx, V0, reg(ctx, V0) - HALF_ACROSS);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V0, reg(ctx, S1) + reg(ctx, V0));
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, V0, S0, REC_X));
        PSX_CALL(ctx, RANDOM, 0x80037A48);
    }
    PSX_RESUME(0x80037A48)
    PSX_BLOCK(ctx, 0x80037A48, 13) {
        remainder(ctx, V0, V0, UPDOWN, V1);
        li(ctx, V0, reg(ctx, V0) - HALF_UPDOWN);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V0, reg(ctx, S2) + reg(ctx, V0));
        FX_TRY(sw_at(ctx, V0, S0, REC_Y));
        li(ctx, V0, FADE_START);
        sb_at(ctx, V0, S0, REC_FADE);
        li(ctx, S4, reg(ctx, S4) + 1);
        li(ctx, V0, sreg(ctx, S4) < static_cast<int32_t>(PARTICLES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S0, reg(ctx, S0) + RECORD_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800379EC, 0x80037A7C);
    }
    PSX_RESUME(0x80037A7C)
    PSX_BLOCK(ctx, 0x80037A7C, 8) {
        FX_TRY(lw_at(ctx, RA, SP, 0x24));
        for (uint32_t r = S4; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, START_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stops both sets: counter 1, then counter 0.
//@psx routine game_effects::reset_sparks 0x80037AF4:0x24
//@psx game 0x80037AF4 game_effects::reset_sparks
void reset_sparks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_SPARKS)
    PSX_BLOCK(ctx, 0x80037AF4, 6) {
        li(ctx, AT, HI_0x8008);
        FX_TRY(sw_at(ctx, ZERO, AT, static_cast<int16_t>(COUNTERS_LO + 4)));
        li(ctx, AT, HI_0x8008);
        FX_TRY(sw_at(ctx, ZERO, AT, COUNTERS_LO));
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of both sets: a running set's counter goes down by one; each particle moves by
// (speed x -cos) >> 4 across and speed x 256 - 51 x counter down, its sprite of the current
// buffer takes the screen position and the frame's colour, its fade byte drops by 4, and it is
// linked at entry 20; the set's draw mode is linked after its sprites. sp+0x10 = set,
// s0 = record, s1 = particle, s2 = counter, s3 = the set's sprites, s4 = 0x8008 + 4 x set,
// s5 = the set's draw modes, s6 = sprite, s7 = entry.
//@psx routine game_effects::step_sparks 0x80037B18:0x284
//@psx game 0x80037B18 game_effects::step_sparks
//@psx game-resume 0x80037B44 game_effects::step_sparks
//@psx game-resume 0x80037B64 game_effects::step_sparks
//@psx game-resume 0x80037BB4 game_effects::step_sparks
//@psx game-resume 0x80037BC0 game_effects::step_sparks
//@psx game-resume 0x80037C44 game_effects::step_sparks
//@psx game-resume 0x80037C60 game_effects::step_sparks
//@psx game-resume 0x80037CDC game_effects::step_sparks
//@psx game-resume 0x80037CEC game_effects::step_sparks
//@psx game-resume 0x80037D10 game_effects::step_sparks
//@psx game-resume 0x80037D2C game_effects::step_sparks
void step_sparks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_SPARKS)
    PSX_BLOCK(ctx, 0x80037B18, 11) {
        open_frame(ctx, STEP_FRAME);
        for (uint32_t r = S0; r <= S7; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x14 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x34));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_GOTO(ctx, 0x80037B44);
    }
    // ---- set loop ----
    PSX_RESUME(0x80037B44)
    PSX_BLOCK(ctx, 0x80037B44, 8) {
        FX_TRY(lw_at(ctx, V0, SP, 0x10));
        li(ctx, S4, HI_0x8008);
        li(ctx, V1, reg(ctx, V0) << 2);
        li(ctx, S4, reg(ctx, S4) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, S2, S4, COUNTERS_LO));
        steps(ctx, 2); // nop; beqz s2
        const bool resting = reg(ctx, S2) == 0;
        li(ctx, S2, reg(ctx, S2) - 1);
        PSX_BRANCH(ctx, resting, 0x80037D10, 0x80037B64);
    }
    PSX_RESUME(0x80037B64)
    PSX_BLOCK(ctx, 0x80037B64, 20) {
        FX_TRY(sw_at(ctx, S2, S4, COUNTERS_LO));
        li(ctx, V1, SET_RECORD_BYTES);
        rk::mult(ctx, V0, V1);
        mflo(ctx, V1);
        la(ctx, S0, SPARK_RECORDS);
        li(ctx, S0, reg(ctx, S0) + reg(ctx, V1));
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 8);
        la(ctx, S3, SPARK_SPRITES);
        li(ctx, S3, reg(ctx, S3) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, V0) << 1);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        li(ctx, A0, reg(ctx, A0) << 3);
        la(ctx, S5, SPARK_DRAW_MODES);
        li(ctx, S5, reg(ctx, S5) + reg(ctx, A0));
        li(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80037BB4);
    }
    // ---- particle loop ----
    PSX_RESUME(0x80037BB4)
    PSX_BLOCK(ctx, 0x80037BB4, 3) {
        FX_TRY(lw_at(ctx, A0, S0, REC_ANGLE));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, COSINE, 0x80037BC0);
    }
    PSX_RESUME(0x80037BC0)
    PSX_BLOCK(ctx, 0x80037BC0, 33) {
        FX_TRY(lw_at(ctx, V1, S0, REC_SPEED));
        li(ctx, V0, 0 - reg(ctx, V0));
        rk::mult(ctx, V1, V0);
        FX_TRY(lw_at(ctx, A0, S0, REC_X));
        mflo(ctx, V0);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        FX_TRY(sw_at(ctx, A0, S0, REC_X));
        FX_TRY(lw_at(ctx, V0, S0, REC_Y));
        li(ctx, V1, reg(ctx, V1) << 8);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, A1, FALL);
        rk::mult(ctx, A1, S2);
        mflo(ctx, A1);
        li(ctx, V0, reg(ctx, V0) - reg(ctx, A1));
        FX_TRY(sw_at(ctx, V0, S0, REC_Y));
        li(ctx, V1, HI_0x8008);
        FX_TRY(lw_at(ctx, V1, V1, BUFFER_LO));
        li(ctx, A1, reg(ctx, S1) << 5);
        li(ctx, A2, reg(ctx, V1) << 4);
        li(ctx, S6, reg(ctx, S3) + reg(ctx, A1));
        li(ctx, S6, reg(ctx, S6) + reg(ctx, A2));
        li(ctx, A1, DISPLAY_BUFFER_BYTES);
        rk::mult(ctx, V1, A1);
        mflo(ctx, A1);
        la(ctx, S7, OT_ENTRY_20);
        li(ctx, S7, reg(ctx, S7) + reg(ctx, A1));
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, VIEW_X_LO));
        steps(ctx, 2); // nop; jal
        li(ctx, A0, reg(ctx, A0) - reg(ctx, V0));
        PSX_CALL(ctx, TO_PIXELS, 0x80037C44);
    }
    PSX_RESUME(0x80037C44)
    PSX_BLOCK(ctx, 0x80037C44, 7) {
        FX_TRY(sh_at(ctx, V0, S6, 0x08));
        FX_TRY(lw_at(ctx, A0, S0, REC_Y));
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, VIEW_Y_LO));
        steps(ctx, 2); // nop; jal
        li(ctx, A0, reg(ctx, A0) - reg(ctx, V0));
        PSX_CALL(ctx, TO_PIXELS, 0x80037C60);
    }
    PSX_RESUME(0x80037C60)
    PSX_BLOCK(ctx, 0x80037C60, 31) {
        FX_TRY(sh_at(ctx, V0, S6, 0x0A));
        li(ctx, V1, HI_0x8008);
        li(ctx, T0, BRIGHT);
        for (int16_t offset = 4; offset <= 6; ++offset)
            FX_TRY(colour_byte(ctx, offset));
        lbu_at(ctx, V0, S0, REC_FADE);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) - FADE_STEP);
        sb_at(ctx, V0, S0, REC_FADE);
        li(ctx, A0, reg(ctx, S7));
        steps(ctx, 1); // jal
        li(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, LINK_PACKET, 0x80037CDC);
    }
    PSX_RESUME(0x80037CDC)
    PSX_BLOCK(ctx, 0x80037CDC, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, sreg(ctx, S1) < static_cast<int32_t>(PARTICLES) ? 1 : 0);
        steps(ctx, 1); // bnez v0
        li(ctx, S0, reg(ctx, S0) + RECORD_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037BB4, 0x80037CEC);
    }
    PSX_RESUME(0x80037CEC)
    PSX_BLOCK(ctx, 0x80037CEC, 9) {
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, A1, reg(ctx, S5) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S7));
        PSX_CALL(ctx, LINK_PACKET, 0x80037D10);
    }
    PSX_RESUME(0x80037D10)
    PSX_BLOCK(ctx, 0x80037D10, 7) {
        FX_TRY(lw_at(ctx, V0, SP, 0x10));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sw_at(ctx, V0, SP, 0x10));
        li(ctx, V0, sreg(ctx, V0) < static_cast<int32_t>(SETS) ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80037B44, 0x80037D2C);
    }
    PSX_RESUME(0x80037D2C)
    PSX_BLOCK(ctx, 0x80037D2C, 11) {
        FX_TRY(lw_at(ctx, RA, SP, 0x34));
        for (uint32_t r = S7; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x14 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
