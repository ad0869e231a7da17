// The per-side accumulator: hit events add points that decay; past the per-character threshold a
// random trigger starts a timed state with a pop-up text.
#include "match.h"

namespace game_match {

using namespace rk;

namespace {

constexpr int16_t RECORD_STATE = 0x22, RECORD_STATE_BYTE_23 = 0x23, RECORD_POINTS = 0x28, RECORD_DURATION = 0x2A,
                  RECORD_DECAY = 0x2C, RECORD_THRESHOLD = 0x2E, RECORD_RESISTANCE = 0x298,
                  RECORD_STATE4_FRAMES = 0x2CA;
constexpr uint32_t POINTS_TABLE = 0x800728E4, DECAY_TABLE = 0x800728EC, DURATION_TABLE = 0x800728F4;
constexpr uint32_t POPUP_TEXT = 0x8007BA8C, POPUP_FRAMES = 60;
constexpr uint32_t ALWAYS_TRIGGERS = 64, THRESHOLD_STEP = 5, DURATIONS = 5;
constexpr uint32_t FLAG_BIT_100 = 0x80019818;
constexpr uint32_t SHOW_POPUP = 0x80029CD0;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t CLASSIFY_STATE = 0x8003161C;

} // namespace

void classify_state(CPUState* ctx);

// a0 = side record: one frame of decay: the countdown or the points, then by the state class the
// timed state's duration (ending it at 0 or below) or the frame count of state 4.
//@psx routine game_match::decay_accumulator 0x800313B4:0xBC
//@psx game 0x800313B4 game_match::decay_accumulator
//@psx game-resume 0x800313D0 game_match::decay_accumulator
//@psx game-resume 0x800313D8 game_match::decay_accumulator
//@psx game-resume 0x800313DC game_match::decay_accumulator
//@psx game-resume 0x800313E4 game_match::decay_accumulator
//@psx game-resume 0x800313F0 game_match::decay_accumulator
//@psx game-resume 0x80031410 game_match::decay_accumulator
//@psx game-resume 0x80031424 game_match::decay_accumulator
//@psx game-resume 0x8003142C game_match::decay_accumulator
//@psx game-resume 0x80031438 game_match::decay_accumulator
//@psx game-resume 0x8003144C game_match::decay_accumulator
//@psx game-resume 0x80031454 game_match::decay_accumulator
//@psx game-resume 0x8003145C game_match::decay_accumulator
//@psx game-resume 0x80031460 game_match::decay_accumulator
void decay_accumulator(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800313B4)
    PSX_BLOCK(ctx, 0x800313B4, 7) {
        open_frame(ctx, 0x18);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, RA}));
        MATCH_TRY(lh_at(ctx, V0, A0, RECORD_DECAY, false));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 1);
        const bool run_out = reg(ctx, V0) == 0;
        li(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, run_out, 0x800313D8, 0x800313D0);
    }
    PSX_RESUME(0x800313D0)
    PSX_BLOCK(ctx, 0x800313D0, 2) {
        steps(ctx, 1);
        MATCH_TRY(sh_at(ctx, V0, S0, RECORD_DECAY));
        PSX_GOTO(ctx, 0x800313DC);
    }
    PSX_RESUME(0x800313D8)
    PSX_BLOCK(ctx, 0x800313D8, 1) {
        MATCH_TRY(sh_at(ctx, ZERO, S0, RECORD_POINTS));
        PSX_GOTO(ctx, 0x800313DC);
    }
    PSX_RESUME(0x800313DC)
    PSX_BLOCK(ctx, 0x800313DC, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, CLASSIFY_STATE, 0x800313E4, classify_state);
    }
    PSX_RESUME(0x800313E4)
    PSX_BLOCK(ctx, 0x800313E4, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80031424, 0x800313F0);
    }
    PSX_RESUME(0x800313F0)
    PSX_BLOCK(ctx, 0x800313F0, 8) {
        MATCH_TRY(lh_at(ctx, V0, S0, RECORD_DURATION, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        MATCH_TRY(sh_at(ctx, V0, S0, RECORD_DURATION));
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) > 0, 0x80031460, 0x80031410);
    }
    PSX_RESUME(0x80031410)
    PSX_BLOCK(ctx, 0x80031410, 5) {
        MATCH_TRY(sh_at(ctx, ZERO, S0, RECORD_POINTS));
        MATCH_TRY(sh_at(ctx, ZERO, S0, RECORD_DURATION));
        sb_at(ctx, ZERO, S0, RECORD_STATE);
        steps(ctx, 1);
        MATCH_TRY(sh_at(ctx, ZERO, S0, RECORD_STATE4_FRAMES));
        PSX_GOTO(ctx, 0x80031460);
    }
    PSX_RESUME(0x80031424)
    PSX_BLOCK(ctx, 0x80031424, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, CLASSIFY_STATE, 0x8003142C, classify_state);
    }
    PSX_RESUME(0x8003142C)
    PSX_BLOCK(ctx, 0x8003142C, 3) {
        li(ctx, V1, 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8003144C, 0x80031438);
    }
    PSX_RESUME(0x80031438)
    PSX_BLOCK(ctx, 0x80031438, 5) {
        MATCH_TRY(lh_at(ctx, V0, S0, RECORD_STATE4_FRAMES, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 1);
        MATCH_TRY(sh_at(ctx, V0, S0, RECORD_STATE4_FRAMES));
        PSX_GOTO(ctx, 0x80031460);
    }
    PSX_RESUME(0x8003144C)
    PSX_BLOCK(ctx, 0x8003144C, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, CLASSIFY_STATE, 0x80031454, classify_state);
    }
    PSX_RESUME(0x80031454)
    PSX_BLOCK(ctx, 0x80031454, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80031460, 0x8003145C);
    }
    PSX_RESUME(0x8003145C)
    PSX_BLOCK(ctx, 0x8003145C, 1) {
        MATCH_TRY(sh_at(ctx, ZERO, S0, RECORD_STATE4_FRAMES));
        PSX_GOTO(ctx, 0x80031460);
    }
    PSX_RESUME(0x80031460)
    PSX_BLOCK(ctx, 0x80031460, 4) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side (text slot), a1 = side record, a2 = event kind (low byte, unbounded): adds the kind's
// points and decay frames; a crossing of the threshold with no state may trigger state 1 (resistance
// 64 always, else unless random mod (64 - resistance) is 1); otherwise the timed state ends.
//@psx routine game_match::accumulate_event 0x80031470:0x1AC
//@psx game 0x80031470 game_match::accumulate_event
//@psx game-resume 0x80031498 game_match::accumulate_event
//@psx game-resume 0x800314A4 game_match::accumulate_event
//@psx game-resume 0x800314E4 game_match::accumulate_event
//@psx game-resume 0x800314FC game_match::accumulate_event
//@psx game-resume 0x8003150C game_match::accumulate_event
//@psx game-resume 0x80031514 game_match::accumulate_event
//@psx game-resume 0x80031534 game_match::accumulate_event
//@psx game-resume 0x80031548 game_match::accumulate_event
//@psx game-resume 0x8003158C game_match::accumulate_event
//@psx game-resume 0x80031594 game_match::accumulate_event
//@psx game-resume 0x8003159C game_match::accumulate_event
//@psx game-resume 0x800315A8 game_match::accumulate_event
//@psx game-resume 0x800315B4 game_match::accumulate_event
void accumulate_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80031470)
    PSX_BLOCK(ctx, 0x80031470, 10) {
        open_frame(ctx, 0x20);
        MATCH_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2) & 0xFF);
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, A1));
        PSX_CALL(ctx, FLAG_BIT_100, 0x80031498);
    }
    PSX_RESUME(0x80031498)
    PSX_BLOCK(ctx, 0x80031498, 3) {
        li(ctx, V1, 1);
        steps(ctx, 1);
        const bool locked = reg(ctx, V0) == reg(ctx, V1);
        li(ctx, V0, reg(ctx, S2) << 1);
        PSX_BRANCH(ctx, locked, 0x800315B4, 0x800314A4);
    }
    PSX_RESUME(0x800314A4)
    PSX_BLOCK(ctx, 0x800314A4, 16) {
        li(ctx, T0, hi_part(POINTS_TABLE));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        MATCH_TRY(lh_at(ctx, V1, T0, lo_part(POINTS_TABLE), false));
        MATCH_TRY(lh_at(ctx, V0, S1, RECORD_POINTS, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_POINTS));
        MATCH_TRY(lh_at(ctx, V1, T0, lo_part(DECAY_TABLE), false));
        MATCH_TRY(lh_at(ctx, V0, S1, RECORD_DECAY, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_DECAY));
        lb(ctx, V0, S1, RECORD_STATE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80031594, 0x800314E4);
    }
    PSX_RESUME(0x800314E4)
    PSX_BLOCK(ctx, 0x800314E4, 6) {
        MATCH_TRY(lh_at(ctx, V0, S1, RECORD_THRESHOLD, false));
        MATCH_TRY(lh_at(ctx, V1, S1, RECORD_POINTS, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) < reg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80031594, 0x800314FC);
    }
    PSX_RESUME(0x800314FC)
    PSX_BLOCK(ctx, 0x800314FC, 4) {
        MATCH_TRY(lw_at(ctx, V1, S1, RECORD_RESISTANCE));
        li(ctx, V0, ALWAYS_TRIGGERS);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80031534, 0x8003150C);
    }
    PSX_RESUME(0x8003150C)
    PSX_BLOCK(ctx, 0x8003150C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80031514);
    }
    PSX_RESUME(0x80031514)
    PSX_BLOCK(ctx, 0x80031514, 8) {
        MATCH_TRY(lw_at(ctx, V1, S1, RECORD_RESISTANCE));
        li(ctx, T0, ALWAYS_TRIGGERS);
        li(ctx, T0, reg(ctx, T0) - reg(ctx, V1));
        div(ctx, V0, T0);
        mfhi(ctx, V0);
        li(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800315B4, 0x80031534);
    }
    PSX_RESUME(0x80031534)
    PSX_BLOCK(ctx, 0x80031534, 5) {
        MATCH_TRY(lh_at(ctx, V0, S1, RECORD_THRESHOLD, false));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + THRESHOLD_STEP);
        steps(ctx, 1);
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_THRESHOLD));
        PSX_CALL(ctx, RANDOM, 0x80031548);
    }
    PSX_RESUME(0x80031548)
    PSX_BLOCK(ctx, 0x80031548, 17) {
        li(ctx, T0, DURATIONS);
        div(ctx, V0, T0);
        mfhi(ctx, V0);
        li(ctx, V1, 1);
        sb_at(ctx, V1, S1, RECORD_STATE);
        sb_at(ctx, ZERO, S1, RECORD_STATE_BYTE_23);
        li(ctx, V0, reg(ctx, V0) << 1);
        li(ctx, T0, hi_part(DURATION_TABLE));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        MATCH_TRY(lh_at(ctx, V0, T0, lo_part(DURATION_TABLE), false));
        steps(ctx, 1);
        MATCH_TRY(sh_at(ctx, V0, S1, RECORD_DURATION));
        li(ctx, A0, hi_part(POPUP_TEXT));
        li(ctx, A0, POPUP_TEXT);
        li(ctx, A1, POPUP_FRAMES);
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S0));
        PSX_CALL(ctx, SHOW_POPUP, 0x8003158C);
    }
    PSX_RESUME(0x8003158C)
    PSX_BLOCK(ctx, 0x8003158C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800315B4);
    }
    PSX_RESUME(0x80031594)
    PSX_BLOCK(ctx, 0x80031594, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, CLASSIFY_STATE, 0x8003159C, classify_state);
    }
    PSX_RESUME(0x8003159C)
    PSX_BLOCK(ctx, 0x8003159C, 3) {
        li(ctx, V1, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800315B4, 0x800315A8);
    }
    PSX_RESUME(0x800315A8)
    PSX_BLOCK(ctx, 0x800315A8, 3) {
        MATCH_TRY(sh_at(ctx, ZERO, S1, RECORD_POINTS));
        MATCH_TRY(sh_at(ctx, ZERO, S1, RECORD_DURATION));
        sb_at(ctx, ZERO, S1, RECORD_STATE);
        PSX_GOTO(ctx, 0x800315B4);
    }
    PSX_RESUME(0x800315B4)
    PSX_BLOCK(ctx, 0x800315B4, 6) {
        MATCH_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side record: v0 = 2 for state bit 1, else 1 for bit 0, else the state byte AND 4.
//@psx routine game_match::classify_state 0x8003161C:0x2C
//@psx game 0x8003161C game_match::classify_state
//@psx game-resume 0x80031630 game_match::classify_state
//@psx game-resume 0x8003163C game_match::classify_state
//@psx game-resume 0x80031640 game_match::classify_state
void classify_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8003161C)
    PSX_BLOCK(ctx, 0x8003161C, 5) {
        lb(ctx, T0, A0, RECORD_STATE, false);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, T0) & 2);
        steps(ctx, 1);
        li(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80031640, 0x80031630);
    }
    PSX_RESUME(0x80031630)
    PSX_BLOCK(ctx, 0x80031630, 3) {
        li(ctx, V1, reg(ctx, T0) & 1);
        steps(ctx, 1);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80031640, 0x8003163C);
    }
    PSX_RESUME(0x8003163C)
    PSX_BLOCK(ctx, 0x8003163C, 1) {
        li(ctx, V0, reg(ctx, T0) & 4);
        PSX_GOTO(ctx, 0x80031640);
    }
    PSX_RESUME(0x80031640)
    PSX_BLOCK(ctx, 0x80031640, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_match
