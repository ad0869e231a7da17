// The actuator map: on a ready port, a sequence that sends the caller's six map bytes with 0x4D
// and keeps a copy validated against the actuator table (an actuator given fewer slots than it
// needs gets none).
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t MAP_BYTES = 6;
constexpr uint32_t STEP_LEAVE = 0xFE;

} // namespace

// a0 = record, a1 = the caller's map: 1 started, 0 not ready. Frame 32: s0 = record, s1 = a1.

//@psx routine sdk_pad::set_actuator_map 0x80070570:0x68
//@psx game 0x80070570 sdk_pad::set_actuator_map
//@psx game-resume 0x80070594 sdk_pad::set_actuator_map
//@psx game-resume 0x8007059C sdk_pad::set_actuator_map
//@psx game-resume 0x800705C4 sdk_pad::set_actuator_map
void set_actuator_map(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_ACTUATOR_MAP)
    PSX_BLOCK(ctx, 0x80070570, 9) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 32);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), RA, SP, 24))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        li(ctx, S1, reg(ctx, A1), mask(S1, A1));
        if (!load_global(ctx, V0, SLOT_READY))
            PSX_LEAVE();
        fill(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x80070594);
    }
    PSX_RESUME(0x80070594)
    PSX_BLOCK(ctx, 0x80070594, 2) {
        const bool busy = reg(ctx, V0) != 0;
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, busy, 0x800705C4, 0x8007059C);
    }
    // step 1; builder; the caller's map; parser (in this order); return 1
    PSX_RESUME(0x8007059C)
    PSX_BLOCK(ctx, 0x8007059C, 10) {
        li(ctx, V0, 1);
        sb(ctx, here(), V0, S0, REC_CONFIG_STEP);
        lui(ctx, V0, MAP_BUILDER);
        li(ctx, V0, MAP_BUILDER, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_BUILDER) || !sw(ctx, here(), S1, S0, REC_CALLER_MAP))
            PSX_LEAVE();
        lui(ctx, V0, MAP_PARSER);
        li(ctx, V0, MAP_PARSER, mask(V0));
        if (!sw(ctx, here(), V0, S0, REC_PARSER))
            PSX_LEAVE();
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800705C4);
    }
    PSX_RESUME(0x800705C4)
    PSX_BLOCK(ctx, 0x800705C4, 5) {
        if (!lw(ctx, here(), RA, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Builder: 0x4D with the six bytes of the caller's map.

//@psx routine sdk_pad::map_builder 0x800705D8:0x1C
//@psx game 0x800705D8 sdk_pad::map_builder
void map_builder(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MAP_BUILDER)
    PSX_BLOCK(ctx, 0x800705D8, 7) {
        li(ctx, V0, 0x4D);
        sb(ctx, here(), V0, A0, REC_PENDING);
        li(ctx, V0, MAP_BYTES);
        sb(ctx, here(), V0, A0, REC_PARAM_COUNT);
        if (!lw(ctx, here(), V0, A0, REC_CALLER_MAP))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw(ctx, here(), V0, A0, REC_PARAMS))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Parser: for each actuator t, k = the slots naming it, need = its byte 2 (0 counts 1); each such
// slot gets t, or 0xFF with k - 1 while k < need. Then step 0xFE; returns 0.
// a1 = t, a2 = k, a3 = j, t0 = need, t1 = the caller's map, t2 = n.

//@psx routine sdk_pad::map_parser 0x800705F4:0xC8
//@psx game 0x800705F4 sdk_pad::map_parser
//@psx game-resume 0x80070604 sdk_pad::map_parser
//@psx game-resume 0x8007060C sdk_pad::map_parser
//@psx game-resume 0x80070618 sdk_pad::map_parser
//@psx game-resume 0x80070628 sdk_pad::map_parser
//@psx game-resume 0x8007062C sdk_pad::map_parser
//@psx game-resume 0x80070638 sdk_pad::map_parser
//@psx game-resume 0x80070654 sdk_pad::map_parser
//@psx game-resume 0x80070658 sdk_pad::map_parser
//@psx game-resume 0x8007065C sdk_pad::map_parser
//@psx game-resume 0x8007066C sdk_pad::map_parser
//@psx game-resume 0x80070678 sdk_pad::map_parser
//@psx game-resume 0x80070684 sdk_pad::map_parser
//@psx game-resume 0x80070688 sdk_pad::map_parser
//@psx game-resume 0x80070698 sdk_pad::map_parser
//@psx game-resume 0x800706AC sdk_pad::map_parser
void map_parser(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MAP_PARSER)
    PSX_BLOCK(ctx, 0x800705F4, 4) {
        lb(ctx, T2, A0, REC_ACT_COUNT, false);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070604);
    }
    PSX_RESUME(0x80070604)
    PSX_BLOCK(ctx, 0x80070604, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x800706AC, 0x8007060C);
    }
    PSX_RESUME(0x8007060C)
    PSX_BLOCK(ctx, 0x8007060C, 3) {
        li(ctx, A1, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070618);
    }
    // actuator t: k = 0, j = 0
    PSX_RESUME(0x80070618)
    PSX_BLOCK(ctx, 0x80070618, 4) {
        li(ctx, A2, 0);
        li(ctx, A3, 0);
        if (!lw(ctx, here(), T1, A0, REC_CALLER_MAP))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x80070628);
    }
    PSX_RESUME(0x80070628)
    PSX_BLOCK(ctx, 0x80070628, 1) {
        fill(ctx);
        PSX_GOTO(ctx, 0x8007062C);
    }
    // count the slots naming t
    PSX_RESUME(0x8007062C)
    PSX_BLOCK(ctx, 0x8007062C, 3) {
        li(ctx, V1, reg(ctx, T1) + reg(ctx, A3), mask(V1, T1, A3));
        lb(ctx, V1, V1, 0, false);
        if (reg(ctx, V1) == reg(ctx, A1))
            set(ctx, A2, reg(ctx, A2) + 1);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070638);
    }
    PSX_RESUME(0x80070638)
    PSX_BLOCK(ctx, 0x80070638, 7) {
        li(ctx, A3, reg(ctx, A3) + 1, mask(A3));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A3) < MAP_BYTES, 0x8007062C, 0x80070654);
    }
    // need = byte 2 of entry t
    PSX_RESUME(0x80070654)
    PSX_BLOCK(ctx, 0x80070654, 3) {
        if (!lw(ctx, here(), V0, A0, REC_ACT_TABLE))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) + 5 * reg(ctx, A1), mask(V0, A1));
        lb(ctx, T0, V0, 2, false);
        PSX_GOTO(ctx, 0x80070658);
    }
    PSX_RESUME(0x80070658)
    PSX_BLOCK(ctx, 0x80070658, 1) {
        if (reg(ctx, T0) == 0)
            set(ctx, T0, 1);
        fill(ctx);
        PSX_GOTO(ctx, 0x8007065C);
    }
    PSX_RESUME(0x8007065C)
    PSX_BLOCK(ctx, 0x8007065C, 4) {
        li(ctx, A3, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x8007066C);
    }
    // slot j naming t?
    PSX_RESUME(0x8007066C)
    PSX_BLOCK(ctx, 0x8007066C, 3) {
        li(ctx, V1, reg(ctx, T1) + reg(ctx, A3), mask(V1, T1, A3));
        lb(ctx, V1, V1, 0, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A1), 0x80070688, 0x80070678);
    }
    // k < need: 0xFF and k - 1
    PSX_RESUME(0x80070678)
    PSX_BLOCK(ctx, 0x80070678, 3) {
        if (signed_word(reg(ctx, A2)) >= signed_word(reg(ctx, T0))) {
            fill(ctx);
            PSX_GOTO(ctx, 0x80070684);
        }
        li(ctx, V0, reg(ctx, A0) + reg(ctx, A3), mask(V0, A0, A3));
        li(ctx, V1, 0xFF);
        sb(ctx, here(), V1, V0, REC_ACT_MAP);
        set(ctx, A2, reg(ctx, A2) - 1);
        PSX_GOTO(ctx, 0x80070688);
    }
    PSX_RESUME(0x80070684)
    PSX_BLOCK(ctx, 0x80070684, 1) {
        set(ctx, V0, reg(ctx, A0) + reg(ctx, A3));
        sb(ctx, here(), A1, V0, REC_ACT_MAP);
        PSX_GOTO(ctx, 0x80070688);
    }
    PSX_RESUME(0x80070688)
    PSX_BLOCK(ctx, 0x80070688, 4) {
        li(ctx, A3, reg(ctx, A3) + 1, mask(A3));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, A3) < MAP_BYTES, 0x8007066C, 0x80070698);
    }
    PSX_RESUME(0x80070698)
    PSX_BLOCK(ctx, 0x80070698, 5) {
        li(ctx, A1, reg(ctx, A1) + 1, mask(A1));
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, A1)) < signed_word(reg(ctx, T2)), 0x80070618, 0x800706AC);
    }
    // step 0xFE; return 0
    PSX_RESUME(0x800706AC)
    PSX_BLOCK(ctx, 0x800706AC, 4) {
        li(ctx, V0, STEP_LEAVE);
        sb(ctx, here(), V0, A0, REC_CONFIG_STEP);
        li(ctx, V0, 0);
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
