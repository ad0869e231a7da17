// Services on one port record: port number to record and back, the per-port reset of the
// configuration read from a controller, the post-parse and the readiness check.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

constexpr uint32_t ACT_MAP_BYTES = 6;
constexpr uint32_t NO_ACTUATOR = 0xFF;
constexpr uint32_t NO_PORT = 0xFF;
constexpr uint32_t CONFIG_DONE = 0xFF;

} // namespace

// Per-port reset: nothing while the configuration status is 0; else the configuration, tables,
// builder, parser and identifier are cleared and the actuator map filled with 0xFF.

//@psx routine sdk_pad::reset_port 0x80070FFC:0x68
//@psx game 0x80070FFC sdk_pad::reset_port
//@psx game-resume 0x8007100C sdk_pad::reset_port
//@psx game-resume 0x8007104C sdk_pad::reset_port
//@psx game-resume 0x8007105C sdk_pad::reset_port
void reset_port(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_PORT)
    PSX_BLOCK(ctx, 0x80070FFC, 4) {
        lb(ctx, V0, A0, REC_CONFIG_STATUS, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8007105C, 0x8007100C);
    }
    // the stores in order; v1 = 0xFF, a1 = the map, v0 = 6
    PSX_RESUME(0x8007100C)
    PSX_BLOCK(ctx, 0x8007100C, 16) {
        sb(ctx, here(), ZERO, A0, REC_CONFIG_STATUS);
        sb(ctx, here(), ZERO, A0, REC_CONFIG_STEP);
        if (!sh(ctx, here(), ZERO, A0, REC_ID_CURRENT) || !sw(ctx, here(), ZERO, A0, REC_BUILDER) ||
            !sw(ctx, here(), ZERO, A0, REC_PARSER))
            PSX_LEAVE();
        sb(ctx, here(), ZERO, A0, REC_ID_COUNT);
        sb(ctx, here(), ZERO, A0, REC_ID_INDEX);
        if (!sh(ctx, here(), ZERO, A0, REC_ID_CURRENT))
            PSX_LEAVE();
        sb(ctx, here(), ZERO, A0, REC_ACT_COUNT);
        sb(ctx, here(), ZERO, A0, REC_BLOCK_COUNT);
        if (!sw(ctx, here(), ZERO, A0, REC_ID_TABLE) || !sw(ctx, here(), ZERO, A0, REC_ACT_TABLE) ||
            !sw(ctx, here(), ZERO, A0, REC_BLOCK_TABLE))
            PSX_LEAVE();
        li(ctx, V1, NO_ACTUATOR);
        li(ctx, A1, reg(ctx, A0) + REC_ACT_MAP, mask(A1, A0));
        li(ctx, V0, ACT_MAP_BYTES);
        PSX_GOTO(ctx, 0x8007104C);
    }
    // sb v1, 0(a1); addiu v0, -1; bnez v0 -> again; addiu a1, 1
    PSX_RESUME(0x8007104C)
    PSX_BLOCK(ctx, 0x8007104C, 4) {
        sb(ctx, here(), V1, A1, 0);
        li(ctx, V0, reg(ctx, V0) - 1, mask(V0));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, A1) + 1, mask(A1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8007104C, 0x8007105C);
    }
    PSX_RESUME(0x8007105C)
    PSX_BLOCK(ctx, 0x8007105C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Post-parse: the pending command becomes the taken one.

//@psx routine sdk_pad::post_parse 0x80071158:0x10
//@psx game 0x80071158 sdk_pad::post_parse
void post_parse(CPUState* ctx)
{
    PSX_ROUTINE(ctx, POST_PARSE)
    // lbu v0, pending(a0); sb zero, pending(a0); jr ra; sb v0, taken(a0)
    PSX_BLOCK(ctx, 0x80071158, 4) {
        lb(ctx, V0, A0, REC_PENDING, false);
        sb(ctx, here(), ZERO, A0, REC_PENDING);
        steps(ctx, 1);
        sb(ctx, here(), V0, A0, REC_TAKEN);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Record -> port code 0x10 or 0x20, 0xFF for any other address. a1 = index, v1 = the record.

//@psx routine sdk_pad::port_code 0x800714A0:0x38
//@psx game 0x800714A0 sdk_pad::port_code
//@psx game-resume 0x800714B0 sdk_pad::port_code
//@psx game-resume 0x800714B8 sdk_pad::port_code
//@psx game-resume 0x800714CC sdk_pad::port_code
//@psx game-resume 0x800714D0 sdk_pad::port_code
void port_code(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORT_CODE)
    PSX_BLOCK(ctx, 0x800714A0, 4) {
        lui(ctx, V1, PORT_1_RECORD);
        li(ctx, V1, PORT_1_RECORD, mask(V1));
        li(ctx, A1, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x800714B0);
    }
    // beq a0, v1 -> return; v0 = (a1 + 1) << 4
    PSX_RESUME(0x800714B0)
    PSX_BLOCK(ctx, 0x800714B0, 2) {
        step(ctx, mask(A0, V1));
        li(ctx, V0, (reg(ctx, A1) + 1) << 4, mask(V0, A1));
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V1), 0x800714D0, 0x800714B8);
    }
    // a1 + 1; v1 + 0xF0; a1 < 2 -> again
    PSX_RESUME(0x800714B8)
    PSX_BLOCK(ctx, 0x800714B8, 5) {
        li(ctx, A1, reg(ctx, A1) + 1, mask(A1));
        li(ctx, V1, reg(ctx, V1) + PORT_RECORD_SIZE, mask(V1));
        li(ctx, A2, reg(ctx, A1) < 2, mask(A2, A1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x800714B0, 0x800714CC);
    }
    PSX_RESUME(0x800714CC)
    PSX_BLOCK(ctx, 0x800714CC, 1) {
        li(ctx, V0, NO_PORT);
        PSX_GOTO(ctx, 0x800714D0);
    }
    PSX_RESUME(0x800714D0)
    PSX_BLOCK(ctx, 0x800714D0, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Port number -> record: port 2's when bits 4-7 are set.

//@psx routine sdk_pad::lookup_record 0x800714D8:0x20
//@psx game 0x800714D8 sdk_pad::lookup_record
//@psx game-resume 0x800714EC sdk_pad::lookup_record
//@psx game-resume 0x800714F0 sdk_pad::lookup_record
void lookup_record(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOOKUP_RECORD)
    // andi v0, a0, 0xF0; lui v1; addiu v1, lo; beqz v0 -> return; nop
    PSX_BLOCK(ctx, 0x800714D8, 5) {
        li(ctx, V0, reg(ctx, A0) & 0xF0, mask(V0, A0));
        lui(ctx, V1, PORT_1_RECORD);
        li(ctx, V1, PORT_1_RECORD, mask(V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800714F0, 0x800714EC);
    }
    PSX_RESUME(0x800714EC)
    PSX_BLOCK(ctx, 0x800714EC, 1) {
        li(ctx, V1, reg(ctx, V1) + PORT_RECORD_SIZE, mask(V1));
        PSX_GOTO(ctx, 0x800714F0);
    }
    // jr ra; move v0, v1
    PSX_RESUME(0x800714F0)
    PSX_BLOCK(ctx, 0x800714F0, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1), mask(V0, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Readiness: 0 only with a current identifier and the configuration step at 0xFF.

//@psx routine sdk_pad::ready_check 0x80071954:0x2C
//@psx game 0x80071954 sdk_pad::ready_check
//@psx game-resume 0x80071964 sdk_pad::ready_check
//@psx game-resume 0x80071974 sdk_pad::ready_check
//@psx game-resume 0x80071978 sdk_pad::ready_check
void ready_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READY_CHECK)
    // lhu v1, identifier(a0); nop; beqz v1 -> return; li v0, 1
    PSX_BLOCK(ctx, 0x80071954, 4) {
        if (!lh(ctx, here(), V1, A0, REC_ID_CURRENT, false))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80071978, 0x80071964);
    }
    // lbu v1, step(a0); li a1, 0xFF; bne v1, a1 -> return; nop
    PSX_RESUME(0x80071964)
    PSX_BLOCK(ctx, 0x80071964, 4) {
        lb(ctx, V1, A0, REC_CONFIG_STEP, false);
        li(ctx, A1, CONFIG_DONE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A1), 0x80071978, 0x80071974);
    }
    PSX_RESUME(0x80071974)
    PSX_BLOCK(ctx, 0x80071974, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80071978);
    }
    PSX_RESUME(0x80071978)
    PSX_BLOCK(ctx, 0x80071978, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
