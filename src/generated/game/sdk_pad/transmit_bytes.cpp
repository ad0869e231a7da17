// The byte sent at a record's transmit position: actuator values in a plain poll (gated by the
// send enables at data positions 0 to 5), command parameters otherwise (0xFF past them for the
// actuator-map command 0x4D).
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t FIRST_DATA_POSITION = 3;
constexpr int32_t GATED_POSITIONS = 6;
constexpr uint32_t COMMAND_ACTUATOR_MAP = 0x4D;

// v0 = the byte at (word at a0 + table) + a1
bool table_byte(CPUState* ctx, int16_t table)
{
    if (!lw(ctx, here(), V0, A0, table))
        return false;
    li(ctx, V0, reg(ctx, V0) + reg(ctx, A1), mask(V0, A1));
    lb(ctx, V0, V0, 0, false);
    return true;
}

} // namespace

// a0 = record; a1 = d = position - 3 (signed), v1 = the pending command.

//@psx routine sdk_pad::byte_to_send 0x80071168:0xBC
//@psx game 0x80071168 sdk_pad::byte_to_send
//@psx game-resume 0x8007117C sdk_pad::byte_to_send
//@psx game-resume 0x80071188 sdk_pad::byte_to_send
//@psx game-resume 0x80071190 sdk_pad::byte_to_send
//@psx game-resume 0x8007119C sdk_pad::byte_to_send
//@psx game-resume 0x800711AC sdk_pad::byte_to_send
//@psx game-resume 0x800711C0 sdk_pad::byte_to_send
//@psx game-resume 0x800711CC sdk_pad::byte_to_send
//@psx game-resume 0x800711D8 sdk_pad::byte_to_send
//@psx game-resume 0x800711EC sdk_pad::byte_to_send
//@psx game-resume 0x800711F8 sdk_pad::byte_to_send
//@psx game-resume 0x8007120C sdk_pad::byte_to_send
//@psx game-resume 0x8007121C sdk_pad::byte_to_send
void byte_to_send(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BYTE_TO_SEND)
    PSX_BLOCK(ctx, 0x80071168, 5) {
        lb(ctx, A1, A0, REC_TX_POS, false);
        lb(ctx, V1, A0, REC_PENDING, false);
        li(ctx, A1, reg(ctx, A1) - FIRST_DATA_POSITION, mask(A1));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800711C0, 0x8007117C);
    }
    // plain poll: d >= 6 -> not gated
    PSX_RESUME(0x8007117C)
    PSX_BLOCK(ctx, 0x8007117C, 3) {
        li(ctx, V0, 0);
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, A1)) >= GATED_POSITIONS, 0x8007119C, 0x80071188);
    }
    PSX_RESUME(0x80071188)
    PSX_BLOCK(ctx, 0x80071188, 2) {
        li(ctx, V1, reg(ctx, A0) + reg(ctx, A1), mask(V1, A0, A1));
        lb(ctx, V1, V1, REC_SEND_ENABLES, false);
        PSX_GOTO(ctx, 0x80071190);
    }
    // not enabled -> 0
    PSX_RESUME(0x80071190)
    PSX_BLOCK(ctx, 0x80071190, 3) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8007121C, 0x8007119C);
    }
    // d < value count -> the value
    PSX_RESUME(0x8007119C)
    PSX_BLOCK(ctx, 0x8007119C, 4) {
        lb(ctx, V1, A0, REC_ACT_VALUE_COUNT, false);
        li(ctx, V0, 0);
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, A1)) < signed_word(reg(ctx, V1)), 0x800711AC, 0x8007121C);
    }
    PSX_RESUME(0x800711AC)
    PSX_BLOCK(ctx, 0x800711AC, 5) {
        if (!table_byte(ctx, REC_ACT_VALUES))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x8007121C);
    }
    // a command: 0x4D pads with 0xFF
    PSX_RESUME(0x800711C0)
    PSX_BLOCK(ctx, 0x800711C0, 3) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) == COMMAND_ACTUATOR_MAP, 0x800711CC, 0x800711F8);
    }
    PSX_RESUME(0x800711CC)
    PSX_BLOCK(ctx, 0x800711CC, 3) {
        lb(ctx, V1, A0, REC_PARAM_COUNT, false);
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, A1)) < signed_word(reg(ctx, V1)), 0x800711D8, 0x800711EC);
    }
    PSX_RESUME(0x800711D8)
    PSX_BLOCK(ctx, 0x800711D8, 5) {
        if (!table_byte(ctx, REC_PARAMS))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x8007121C);
    }
    PSX_RESUME(0x800711EC)
    PSX_BLOCK(ctx, 0x800711EC, 3) {
        li(ctx, V0, 0xFF);
        fill(ctx);
        PSX_GOTO(ctx, 0x8007121C);
    }
    PSX_RESUME(0x800711F8)
    PSX_BLOCK(ctx, 0x800711F8, 5) {
        lb(ctx, V1, A0, REC_PARAM_COUNT, false);
        li(ctx, V0, 0);
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, A1)) < signed_word(reg(ctx, V1)), 0x8007120C, 0x8007121C);
    }
    PSX_RESUME(0x8007120C)
    PSX_BLOCK(ctx, 0x8007120C, 4) {
        if (!table_byte(ctx, REC_PARAMS))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x8007121C);
    }
    PSX_RESUME(0x8007121C)
    PSX_BLOCK(ctx, 0x8007121C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
