// Spark triggers driven by attribute conditions 15 and 16 of a frame, and the empty step.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr int16_t RECORD_SPARK_VARIANT = 0x255, OBJECT_POOL_INDEX = 0x58;
constexpr uint32_t ATTRIBUTE_CONDITION = 0x8002EDDC;
constexpr uint32_t FIXED_SPARKS_15 = 0x80038EE8, FIXED_SPARKS_16 = 0x80039128;
constexpr uint32_t RANDOM_SPARKS_15 = 0x80039364, RANDOM_SPARKS_16 = 0x80039658;

// lhu v0, 0(s3); nop; ori v0, bits; sh v0, 0(s3)
bool or_flag_word(CPUState* ctx, uint32_t bits)
{
    if (!lh_at(ctx, V0, S3, 0, false))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) | bits);
    return sh_at(ctx, V0, S3, 0);
}

} // namespace

// Returns at once.
//@psx routine game_match::empty_match_step 0x80033988:0x8
//@psx game 0x80033988 game_match::empty_match_step
void empty_match_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033988)
    PSX_BLOCK(ctx, 0x80033988, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side object, a1 = side record, a2 = attribute word, a3 = 16-bit flag word: condition 15
// gives flag 0x8000, variant 2 and random-speed sparks of type 0x53; else condition 16 gives 0x4000,
// variant 1 and type 0x54; else variant 0.
//@psx routine game_match::random_spark_trigger 0x80033E08:0xC8
//@psx game 0x80033E08 game_match::random_spark_trigger
//@psx game-resume 0x80033E3C game_match::random_spark_trigger
//@psx game-resume 0x80033E48 game_match::random_spark_trigger
//@psx game-resume 0x80033E68 game_match::random_spark_trigger
//@psx game-resume 0x80033E70 game_match::random_spark_trigger
//@psx game-resume 0x80033E7C game_match::random_spark_trigger
//@psx game-resume 0x80033E88 game_match::random_spark_trigger
//@psx game-resume 0x80033EA8 game_match::random_spark_trigger
//@psx game-resume 0x80033EB0 game_match::random_spark_trigger
//@psx game-resume 0x80033EB4 game_match::random_spark_trigger
void random_spark_trigger(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033E08)
    PSX_BLOCK(ctx, 0x80033E08, 13) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S3, reg(ctx, A3));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, 15);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80033E3C);
    }
    PSX_RESUME(0x80033E3C)
    PSX_BLOCK(ctx, 0x80033E3C, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033E70, 0x80033E48);
    }
    PSX_RESUME(0x80033E48)
    PSX_BLOCK(ctx, 0x80033E48, 8) {
        MATCH_TRY(or_flag_word(ctx, 0x8000));
        li(ctx, V0, 2);
        sb_at(ctx, V0, S1, RECORD_SPARK_VARIANT);
        steps(ctx, 1);
        lb(ctx, A0, S0, OBJECT_POOL_INDEX, false);
        PSX_CALL(ctx, RANDOM_SPARKS_15, 0x80033E68);
    }
    PSX_RESUME(0x80033E68)
    PSX_BLOCK(ctx, 0x80033E68, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033EB4);
    }
    PSX_RESUME(0x80033E70)
    PSX_BLOCK(ctx, 0x80033E70, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, 16);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80033E7C);
    }
    PSX_RESUME(0x80033E7C)
    PSX_BLOCK(ctx, 0x80033E7C, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033EB0, 0x80033E88);
    }
    PSX_RESUME(0x80033E88)
    PSX_BLOCK(ctx, 0x80033E88, 8) {
        MATCH_TRY(or_flag_word(ctx, 0x4000));
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, RECORD_SPARK_VARIANT);
        steps(ctx, 1);
        lb(ctx, A0, S0, OBJECT_POOL_INDEX, false);
        PSX_CALL(ctx, RANDOM_SPARKS_16, 0x80033EA8);
    }
    PSX_RESUME(0x80033EA8)
    PSX_BLOCK(ctx, 0x80033EA8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033EB4);
    }
    PSX_RESUME(0x80033EB0)
    PSX_BLOCK(ctx, 0x80033EB0, 1) {
        sb_at(ctx, ZERO, S1, RECORD_SPARK_VARIANT);
        PSX_GOTO(ctx, 0x80033EB4);
    }
    PSX_RESUME(0x80033EB4)
    PSX_BLOCK(ctx, 0x80033EB4, 7) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// As random_spark_trigger with the fixed-speed spawners.
//@psx routine game_match::fixed_spark_trigger 0x80033ED0:0xC8
//@psx game 0x80033ED0 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F04 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F10 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F30 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F38 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F44 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F50 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F70 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F78 game_match::fixed_spark_trigger
//@psx game-resume 0x80033F7C game_match::fixed_spark_trigger
void fixed_spark_trigger(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80033ED0)
    PSX_BLOCK(ctx, 0x80033ED0, 13) {
        open_frame(ctx, 0x28);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S3, reg(ctx, A3));
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, 15);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80033F04);
    }
    PSX_RESUME(0x80033F04)
    PSX_BLOCK(ctx, 0x80033F04, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033F38, 0x80033F10);
    }
    PSX_RESUME(0x80033F10)
    PSX_BLOCK(ctx, 0x80033F10, 8) {
        MATCH_TRY(or_flag_word(ctx, 0x8000));
        li(ctx, V0, 2);
        sb_at(ctx, V0, S1, RECORD_SPARK_VARIANT);
        steps(ctx, 1);
        lb(ctx, A0, S0, OBJECT_POOL_INDEX, false);
        PSX_CALL(ctx, FIXED_SPARKS_15, 0x80033F30);
    }
    PSX_RESUME(0x80033F30)
    PSX_BLOCK(ctx, 0x80033F30, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033F7C);
    }
    PSX_RESUME(0x80033F38)
    PSX_BLOCK(ctx, 0x80033F38, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);
        li(ctx, A1, 16);
        PSX_CALL(ctx, ATTRIBUTE_CONDITION, 0x80033F44);
    }
    PSX_RESUME(0x80033F44)
    PSX_BLOCK(ctx, 0x80033F44, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80033F78, 0x80033F50);
    }
    PSX_RESUME(0x80033F50)
    PSX_BLOCK(ctx, 0x80033F50, 8) {
        MATCH_TRY(or_flag_word(ctx, 0x4000));
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, RECORD_SPARK_VARIANT);
        steps(ctx, 1);
        lb(ctx, A0, S0, OBJECT_POOL_INDEX, false);
        PSX_CALL(ctx, FIXED_SPARKS_16, 0x80033F70);
    }
    PSX_RESUME(0x80033F70)
    PSX_BLOCK(ctx, 0x80033F70, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80033F7C);
    }
    PSX_RESUME(0x80033F78)
    PSX_BLOCK(ctx, 0x80033F78, 1) {
        sb_at(ctx, ZERO, S1, RECORD_SPARK_VARIANT);
        PSX_GOTO(ctx, 0x80033F7C);
    }
    PSX_RESUME(0x80033F7C)
    PSX_BLOCK(ctx, 0x80033F7C, 7) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
