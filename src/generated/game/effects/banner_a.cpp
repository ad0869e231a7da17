// Overlay graphic A: nine strips of one image slide in from both sides while a centre copy
// widens; once assembled the copy blinks, sparks appear every sixth frame and the step reports
// the graphic done on its 60th call. Build for both buffers, step for the current one.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 0x38, STEP_FRAME = 0x48;
constexpr uint32_t IMAGE_KEY = 0x59;
constexpr uint32_t PAGE_X = 0x323;
constexpr int32_t LEFT_START = -108, RIGHT_START = 320, MEETING_X = 106;
constexpr uint32_t HALF_WIDTH_END = 54, CENTRE_X = 160;
constexpr uint32_t DIM = 127, BRIGHT = 255;
constexpr uint32_t STEPS_TO_FINISH = 60;
constexpr uint32_t SPARK_TYPE = 0x54, SPARK_DEPTH = 21, SPARK_FLAGS = 3;
constexpr uint32_t SOUND_ASSEMBLED = 0x25, SOUND_VOICE = 3, SOUND_BANK = 2, SOUND_PAN = 0x40;
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t FRAME_LO = static_cast<int16_t>(FRAME_COUNT - HI_0x8008);

} // namespace

// Clears fight_active, sets the slide state and writes the draw modes, centre quads and strips
// of both buffers. s0 = buffer / strip column, s1 = quad / strip, s2 = draw mode, s3 = row.
//@psx routine game_effects::build_banner_a 0x80039CE0:0x238
//@psx game 0x80039CE0 game_effects::build_banner_a
//@psx game-resume 0x80039D0C game_effects::build_banner_a
//@psx game-resume 0x80039D44 game_effects::build_banner_a
//@psx game-resume 0x80039D58 game_effects::build_banner_a
//@psx game-resume 0x80039D70 game_effects::build_banner_a
//@psx game-resume 0x80039D78 game_effects::build_banner_a
//@psx game-resume 0x80039D84 game_effects::build_banner_a
//@psx game-resume 0x80039D9C game_effects::build_banner_a
//@psx game-resume 0x80039DAC game_effects::build_banner_a
//@psx game-resume 0x80039DB8 game_effects::build_banner_a
//@psx game-resume 0x80039E38 game_effects::build_banner_a
//@psx game-resume 0x80039E44 game_effects::build_banner_a
//@psx game-resume 0x80039E48 game_effects::build_banner_a
//@psx game-resume 0x80039E50 game_effects::build_banner_a
//@psx game-resume 0x80039E5C game_effects::build_banner_a
//@psx game-resume 0x80039E68 game_effects::build_banner_a
//@psx game-resume 0x80039EC4 game_effects::build_banner_a
//@psx game-resume 0x80039EDC game_effects::build_banner_a
//@psx game-resume 0x80039EEC game_effects::build_banner_a
void build_banner_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BANNER_A)
    PSX_BLOCK(ctx, 0x80039CE0, 11) {
        open_frame(ctx, BUILD_FRAME);
        for (uint32_t r = S0; r <= S6; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x18 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x34));
        steps(ctx, 1); // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, SET_FIGHT_ACTIVE, 0x80039D0C);
    }
    PSX_RESUME(0x80039D0C)
    PSX_BLOCK(ctx, 0x80039D0C, 14) {
        li(ctx, V0, static_cast<uint32_t>(LEFT_START));
        FX_TRY(sw_at(ctx, V0, GP, GP_LEFT_X));
        li(ctx, V0, static_cast<uint32_t>(RIGHT_START));
        FX_TRY(sw_at(ctx, V0, GP, GP_RIGHT_X));
        sb_at(ctx, ZERO, GP, GP_SOUND_ONCE);
        FX_TRY(sw_at(ctx, ZERO, GP, GP_HALF_WIDTH));
        li(ctx, V0, DIM);
        FX_TRY(sh_at(ctx, V0, GP, GP_BRIGHTNESS));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_STEP_COUNT));
        li(ctx, S0, 0);
        la(ctx, S1, CENTRE_QUADS);
        la(ctx, S2, OVERLAY_DRAW_MODES);
        PSX_GOTO(ctx, 0x80039D44);
    }
    // ---- per buffer: draw mode and centre quad ----
    PSX_RESUME(0x80039D44)
    PSX_BLOCK(ctx, 0x80039D44, 5) {
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, PAGE_X);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80039D58);
    }
    PSX_RESUME(0x80039D58)
    PSX_BLOCK(ctx, 0x80039D58, 6) {
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, 0);
        li(ctx, A2, 0);
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 1); // jal
        FX_TRY(sw_at(ctx, ZERO, SP, 0x10));
        PSX_CALL(ctx, DRAW_MODE_PACKET, 0x80039D70);
    }
    PSX_RESUME(0x80039D70)
    PSX_BLOCK(ctx, 0x80039D70, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x80039D78);
    }
    PSX_RESUME(0x80039D78)
    PSX_BLOCK(ctx, 0x80039D78, 3) {
        li(ctx, A0, IMAGE_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x80039D84);
    }
    PSX_RESUME(0x80039D84)
    PSX_BLOCK(ctx, 0x80039D84, 6) {
        FX_TRY(sh_at(ctx, V0, S1, 0x0E));
        li(ctx, A0, 0);
        li(ctx, A1, 1);
        li(ctx, A2, PAGE_X);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80039D9C);
    }
    PSX_RESUME(0x80039D9C)
    PSX_BLOCK(ctx, 0x80039D9C, 4) {
        FX_TRY(sh_at(ctx, V0, S1, 0x16));
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80039DAC);
    }
    PSX_RESUME(0x80039DAC)
    PSX_BLOCK(ctx, 0x80039DAC, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80039DB8);
    }
    PSX_RESUME(0x80039DB8)
    PSX_BLOCK(ctx, 0x80039DB8, 32) {
        li(ctx, V0, DIM);
        sb_at(ctx, V0, S1, 4);
        sb_at(ctx, V0, S1, 5);
        sb_at(ctx, V0, S1, 6);
        li(ctx, V0, CENTRE_X);
        FX_TRY(sh_at(ctx, V0, S1, 0x08));
        FX_TRY(sh_at(ctx, V0, S1, 0x10));
        FX_TRY(sh_at(ctx, V0, S1, 0x18));
        FX_TRY(sh_at(ctx, V0, S1, 0x20));
        li(ctx, V0, 85);
        FX_TRY(sh_at(ctx, V0, S1, 0x0A));
        FX_TRY(sh_at(ctx, V0, S1, 0x12));
        li(ctx, V0, 155);
        FX_TRY(sh_at(ctx, V0, S1, 0x1A));
        FX_TRY(sh_at(ctx, V0, S1, 0x22));
        li(ctx, V0, 140);
        sb_at(ctx, V0, S1, 0x0C);
        sb_at(ctx, V0, S1, 0x1C);
        li(ctx, V0, 248);
        sb_at(ctx, V0, S1, 0x14);
        sb_at(ctx, V0, S1, 0x24);
        sb_at(ctx, ZERO, S1, 0x0D);
        sb_at(ctx, ZERO, S1, 0x15);
        li(ctx, V0, 69);
        sb_at(ctx, V0, S1, 0x1D);
        sb_at(ctx, V0, S1, 0x25);
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S1, reg(ctx, S1) + QUAD_BYTES);
        li(ctx, S2, reg(ctx, S2) + DRAW_MODE_BYTES);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80039D44, 0x80039E38);
    }
    // ---- strips: row s3, buffer s0 ----
    PSX_RESUME(0x80039E38)
    PSX_BLOCK(ctx, 0x80039E38, 3) {
        li(ctx, S3, 0);
        la(ctx, S1, STRIPS);
        PSX_GOTO(ctx, 0x80039E44);
    }
    PSX_RESUME(0x80039E44)
    PSX_BLOCK(ctx, 0x80039E44, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80039E48);
    }
    PSX_RESUME(0x80039E48)
    PSX_BLOCK(ctx, 0x80039E48, 2) {
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, INIT_FREE_RECT, 0x80039E50);
    }
    PSX_RESUME(0x80039E50)
    PSX_BLOCK(ctx, 0x80039E50, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80039E5C);
    }
    PSX_RESUME(0x80039E5C)
    PSX_BLOCK(ctx, 0x80039E5C, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x80039E68);
    }
    PSX_RESUME(0x80039E68)
    PSX_BLOCK(ctx, 0x80039E68, 23) {
        li(ctx, V0, DIM);
        sb_at(ctx, V0, S1, 4);
        sb_at(ctx, V0, S1, 5);
        sb_at(ctx, V0, S1, 6);
        li(ctx, V1, reg(ctx, S3) & 1);
        li(ctx, V0, static_cast<uint32_t>(RIGHT_START - LEFT_START));
        rk::mult(ctx, V1, V0);
        mflo(ctx, V1);
        li(ctx, V1, reg(ctx, V1) + static_cast<uint32_t>(LEFT_START));
        FX_TRY(sh_at(ctx, V1, S1, 0x08));
        li(ctx, V0, reg(ctx, S3) << 3);
        li(ctx, V1, reg(ctx, V0) + 85);
        FX_TRY(sh_at(ctx, V1, S1, 0x0A));
        sb_at(ctx, V0, S1, 0x0D);
        li(ctx, V1, 140);
        sb_at(ctx, V1, S1, 0x0C);
        li(ctx, V1, 108);
        FX_TRY(sh_at(ctx, V1, S1, 0x10));
        li(ctx, V1, 8);
        FX_TRY(sh_at(ctx, V1, S1, 0x12));
        li(ctx, A0, IMAGE_KEY);
        steps(ctx, 1); // jal
        li(ctx, A1, 2);
        PSX_CALL(ctx, FIND_KEY, 0x80039EC4);
    }
    PSX_RESUME(0x80039EC4)
    PSX_BLOCK(ctx, 0x80039EC4, 6) {
        FX_TRY(sh_at(ctx, V0, S1, 0x0E));
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S1, reg(ctx, S1) + STRIP_BYTES);
        li(ctx, V0, sreg(ctx, S0) < 2 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80039E48, 0x80039EDC);
    }
    PSX_RESUME(0x80039EDC)
    PSX_BLOCK(ctx, 0x80039EDC, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < 9 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80039E44, 0x80039EEC);
    }
    PSX_RESUME(0x80039EEC)
    PSX_BLOCK(ctx, 0x80039EEC, 11) {
        FX_TRY(lw_at(ctx, RA, SP, 0x34));
        for (uint32_t r = S6; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x18 + 4 * (r - S0))));
        li(ctx, V0, 0);
        steps(ctx, 1); // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the step count, running on into the step.
//@psx routine game_effects::banner_a_step_entry 0x80039F18:0x4
//@psx game 0x80039F18 game_effects::banner_a_step_entry
void banner_a_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_A_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x80039F18, 1) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_STEP_COUNT));
        PSX_RUN_ON(ctx, BANNER_A_STEP);
    }
    PSX_ROUTINE_END(ctx)
}

// Step count v0 + 1 stored; the centre quad widened and linked; the strips slide and are
// linked with the draw mode, or (assembled) sound once, blink, a spark every sixth frame;
// v0 = 1 when the count is 60. s0 = buffer, s1 = quad, s2 = row / script, s3 = strip / x.
//@psx routine game_effects::banner_a_step 0x80039F1C:0x394
//@psx game 0x80039F1C game_effects::banner_a_step
//@psx game-resume 0x80039F70 game_effects::banner_a_step
//@psx game-resume 0x80039F78 game_effects::banner_a_step
//@psx game-resume 0x80039FBC game_effects::banner_a_step
//@psx game-resume 0x80039FD0 game_effects::banner_a_step
//@psx game-resume 0x8003A004 game_effects::banner_a_step
//@psx game-resume 0x8003A010 game_effects::banner_a_step
//@psx game-resume 0x8003A01C game_effects::banner_a_step
//@psx game-resume 0x8003A020 game_effects::banner_a_step
//@psx game-resume 0x8003A048 game_effects::banner_a_step
//@psx game-resume 0x8003A058 game_effects::banner_a_step
//@psx game-resume 0x8003A090 game_effects::banner_a_step
//@psx game-resume 0x8003A098 game_effects::banner_a_step
//@psx game-resume 0x8003A0A8 game_effects::banner_a_step
//@psx game-resume 0x8003A0BC game_effects::banner_a_step
//@psx game-resume 0x8003A0C4 game_effects::banner_a_step
//@psx game-resume 0x8003A0DC game_effects::banner_a_step
//@psx game-resume 0x8003A110 game_effects::banner_a_step
//@psx game-resume 0x8003A118 game_effects::banner_a_step
//@psx game-resume 0x8003A12C game_effects::banner_a_step
//@psx game-resume 0x8003A140 game_effects::banner_a_step
//@psx game-resume 0x8003A190 game_effects::banner_a_step
//@psx game-resume 0x8003A1A0 game_effects::banner_a_step
void banner_a_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BANNER_A_STEP)
    PSX_BLOCK(ctx, 0x80039F1C, 21) {
        open_frame(ctx, STEP_FRAME);
        li(ctx, V0, reg(ctx, V0) + 1);
        FX_TRY(sh_at(ctx, V0, GP, GP_STEP_COUNT));
        for (uint32_t r = S0; r <= S4; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x30 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x44));
        li(ctx, V1, HI_0x8008);
        FX_TRY(lw_at(ctx, S0, V1, BUFFER_LO));
        li(ctx, V1, reg(ctx, S0) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
        li(ctx, V1, reg(ctx, V1) << 3);
        la(ctx, S1, CENTRE_QUADS);
        li(ctx, S1, reg(ctx, S1) + reg(ctx, V1));
        FX_TRY(lw_at(ctx, V0, GP, GP_HALF_WIDTH));
        li(ctx, V1, HALF_WIDTH_END);
        steps(ctx, 2); // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80039F78, 0x80039F70);
    }
    PSX_RESUME(0x80039F70)
    PSX_BLOCK(ctx, 0x80039F70, 2) {
        li(ctx, V0, reg(ctx, V0) + 2);
        FX_TRY(sw_at(ctx, V0, GP, GP_HALF_WIDTH));
        PSX_GOTO(ctx, 0x80039F78);
    }
    PSX_RESUME(0x80039F78)
    PSX_BLOCK(ctx, 0x80039F78, 17) {
        FX_TRY(lhu_at(ctx, V1, GP, GP_HALF_WIDTH));
        li(ctx, V0, CENTRE_X);
        li(ctx, A0, reg(ctx, V0) - reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        FX_TRY(sh_at(ctx, A0, S1, 0x08));
        FX_TRY(sh_at(ctx, A0, S1, 0x18));
        FX_TRY(sh_at(ctx, V0, S1, 0x10));
        FX_TRY(sh_at(ctx, V0, S1, 0x20));
        entry_20(ctx, A0, S0, V1);
        li(ctx, A1, reg(ctx, S1));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x80039FBC);
    }
    PSX_RESUME(0x80039FBC)
    PSX_BLOCK(ctx, 0x80039FBC, 5) {
        FX_TRY(lw_at(ctx, V0, GP, GP_LEFT_X));
        steps(ctx, 1); // nop
        li(ctx, V0, sreg(ctx, V0) < MEETING_X ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003A098, 0x80039FD0);
    }
    // ---- sliding ----
    PSX_RESUME(0x80039FD0)
    PSX_BLOCK(ctx, 0x80039FD0, 13) {
        FX_TRY(lw_at(ctx, V0, GP, GP_LEFT_X));
        FX_TRY(lw_at(ctx, V1, GP, GP_RIGHT_X));
        li(ctx, V0, reg(ctx, V0) + 8);
        li(ctx, V1, reg(ctx, V1) - 8);
        FX_TRY(sw_at(ctx, V0, GP, GP_LEFT_X));
        FX_TRY(sw_at(ctx, V1, GP, GP_RIGHT_X));
        li(ctx, S2, 0);
        li(ctx, V0, reg(ctx, S0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        li(ctx, V0, reg(ctx, V0) << 2);
        la(ctx, S3, STRIPS);
        li(ctx, S3, reg(ctx, S3) + reg(ctx, V0));
        PSX_GOTO(ctx, 0x8003A004);
    }
    PSX_RESUME(0x8003A004)
    PSX_BLOCK(ctx, 0x8003A004, 3) {
        li(ctx, V0, reg(ctx, S2) & 1);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003A01C, 0x8003A010);
    }
    PSX_RESUME(0x8003A010)
    PSX_BLOCK(ctx, 0x8003A010, 3) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_RIGHT_X));
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8003A020);
    }
    PSX_RESUME(0x8003A01C)
    PSX_BLOCK(ctx, 0x8003A01C, 1) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_LEFT_X));
        PSX_GOTO(ctx, 0x8003A020);
    }
    PSX_RESUME(0x8003A020)
    PSX_BLOCK(ctx, 0x8003A020, 10) {
        FX_TRY(sh_at(ctx, V0, S3, 0x08));
        entry_20(ctx, A0, S0, V1);
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + STRIP_ROW_BYTES);
        PSX_CALL(ctx, LINK_PACKET, 0x8003A048);
    }
    PSX_RESUME(0x8003A048)
    PSX_BLOCK(ctx, 0x8003A048, 4) {
        li(ctx, S2, reg(ctx, S2) + 1);
        li(ctx, V0, sreg(ctx, S2) < 9 ? 1 : 0);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A004, 0x8003A058);
    }
    PSX_RESUME(0x8003A058)
    PSX_BLOCK(ctx, 0x8003A058, 14) {
        li(ctx, V0, reg(ctx, S0) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        li(ctx, V0, reg(ctx, V0) << 2);
        la(ctx, A1, OVERLAY_DRAW_MODES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        entry_20(ctx, A0, S0, V1);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003A090);
    }
    PSX_RESUME(0x8003A090)
    PSX_BLOCK(ctx, 0x8003A090, 2) {
        steps(ctx, 2); // b; nop
        PSX_GOTO(ctx, 0x8003A1A0);
    }
    // ---- assembled ----
    PSX_RESUME(0x8003A098)
    PSX_BLOCK(ctx, 0x8003A098, 4) {
        lbu_at(ctx, V0, GP, GP_SOUND_ONCE);
        steps(ctx, 3); // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A0C4, 0x8003A0A8);
    }
    PSX_RESUME(0x8003A0A8)
    PSX_BLOCK(ctx, 0x8003A0A8, 5) {
        li(ctx, A0, SOUND_VOICE);
        li(ctx, A1, SOUND_BANK);
        li(ctx, A2, SOUND_ASSEMBLED);
        steps(ctx, 1); // jal
        li(ctx, A3, SOUND_PAN);
        PSX_CALL(ctx, PLAY_SOUND, 0x8003A0BC);
    }
    PSX_RESUME(0x8003A0BC)
    PSX_BLOCK(ctx, 0x8003A0BC, 2) {
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_SOUND_ONCE);
        PSX_GOTO(ctx, 0x8003A0C4);
    }
    PSX_RESUME(0x8003A0C4)
    PSX_BLOCK(ctx, 0x8003A0C4, 6) {
        li(ctx, V0, MEETING_X);
        FX_TRY(sw_at(ctx, V0, GP, GP_LEFT_X));
        FX_TRY(sw_at(ctx, V0, GP, GP_RIGHT_X));
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1); // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8003A0DC);
    }
    PSX_RESUME(0x8003A0DC)
    PSX_BLOCK(ctx, 0x8003A0DC, 13) {
        li(ctx, V1, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V1, FRAME_LO));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V0) & 1);
        li(ctx, V1, reg(ctx, V1) << 7);
        li(ctx, A0, BRIGHT);
        li(ctx, A0, reg(ctx, A0) - reg(ctx, V1));
        FX_TRY(sh_at(ctx, A0, GP, GP_BRIGHTNESS));
        remainder(ctx, V0, V0, 6, V1);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8003A190, 0x8003A110);
    }
    PSX_RESUME(0x8003A110)
    PSX_BLOCK(ctx, 0x8003A110, 2) {
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8003A118);
    }
    PSX_RESUME(0x8003A118)
    PSX_BLOCK(ctx, 0x8003A118, 5) {
        remainder(ctx, S2, V0, 2, V1);
        steps(ctx, 1); // jal
        li(ctx, S2, reg(ctx, S2) + 1);
        PSX_CALL(ctx, RANDOM, 0x8003A12C);
    }
    PSX_RESUME(0x8003A12C)
    PSX_BLOCK(ctx, 0x8003A12C, 5) {
        remainder(ctx, S3, V0, 108, V1);
        steps(ctx, 1); // jal
        li(ctx, S3, reg(ctx, S3) + 266);
        PSX_CALL(ctx, RANDOM, 0x8003A140);
    }
    PSX_RESUME(0x8003A140)
    PSX_BLOCK(ctx, 0x8003A140, 20) {
        remainder(ctx, V0, V0, 70, V1);
        li(ctx, V0, reg(ctx, V0) + 85);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, S3, reg(ctx, S3) << 8);
        FX_TRY(sw_at(ctx, S2, SP, 0x10));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x14));
        li(ctx, V1, SPARK_FLAGS);
        FX_TRY(sw_at(ctx, V1, SP, 0x18));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x1C));
        FX_TRY(sw_at(ctx, S3, SP, 0x20));
        FX_TRY(sw_at(ctx, V0, SP, 0x24));
        li(ctx, V1, SPARK_DEPTH);
        FX_TRY(sw_at(ctx, V1, SP, 0x28));
        li(ctx, A0, SPARK_TYPE);
        li(ctx, A1, SPARK_TYPE);
        li(ctx, A2, 0);
        steps(ctx, 1); // jal
        li(ctx, A3, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x8003A190);
    }
    PSX_RESUME(0x8003A190)
    PSX_BLOCK(ctx, 0x8003A190, 4) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_BRIGHTNESS));
        sb_at(ctx, V0, S1, 4);
        sb_at(ctx, V0, S1, 5);
        sb_at(ctx, V0, S1, 6);
        PSX_GOTO(ctx, 0x8003A1A0);
    }
    PSX_RESUME(0x8003A1A0)
    PSX_BLOCK(ctx, 0x8003A1A0, 12) {
        FX_TRY(lh_at(ctx, V0, GP, GP_STEP_COUNT));
        li(ctx, V1, STEPS_TO_FINISH);
        li(ctx, V0, reg(ctx, V0) ^ reg(ctx, V1));
        li(ctx, V0, reg(ctx, V0) < 1 ? 1 : 0);
        FX_TRY(lw_at(ctx, RA, SP, 0x44));
        for (uint32_t r = S4; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x30 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
