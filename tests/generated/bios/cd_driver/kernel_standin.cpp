// Test stand-ins for the kernel around the driver: an exception entry that saves the
// interrupted registers, walks priority chain 0 (verifier, then handler when it answers
// non-zero) and acknowledges what is left of the CD and DMA lines, a return from exception
// (also reached as B0:17), and a wait loop on the events the B0:07 fake records.
#include "kernel_standin.h"

using namespace rk;

namespace cd_standin {

// Registers 0-31 at SAVE + 4i, then EPC, HI, LO.
constexpr uint32_t SAVE_EPC = SAVE + 0x80, SAVE_HI = SAVE + 0x84, SAVE_LO = SAVE + 0x88;
constexpr uint32_t CHAIN_TABLE_WORD = 0x100;

//@psx routine cd_standin::exception_walk 0x7A00:0x40
//@psx bios 0x00007A00 cd_standin::exception_walk
//@psx cont cd_standin::exception_walk 0x7A00 0x7A08
//@psx cont cd_standin::exception_walk 0x7A00 0x7A10
//@psx cont cd_standin::exception_walk 0x7A00 0x7A20
//@psx cont cd_standin::exception_walk 0x7A00 0x7A30
void exception_walk(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x7A00)
    PSX_BLOCK(ctx, 0x80007A00, 1) {
        steps(ctx, 1);
        for (uint32_t r = 0; r < 32; ++r)
            ctx->write_word(SAVE + 4 * r, ctx->gpr[r]);
        ctx->write_word(SAVE_EPC, ctx->cop0[COP0_EPC]);
        ctx->write_word(SAVE_HI, ctx->hi);
        ctx->write_word(SAVE_LO, ctx->lo);
        ctx->write_word(CURSOR, ctx->read_word(ctx->read_word(CHAIN_TABLE_WORD)));
        PSX_GOTO(ctx, 0x7A08);
    }
    PSX_RESUME(0x7A08) // the record in hand: its verifier
    PSX_BLOCK(ctx, 0x80007A08, 1) {
        steps(ctx, 1);
        const uint32_t record = ctx->read_word(CURSOR);
        if (record == 0)
            PSX_GOTO(ctx, 0x7A30);
        PSX_CALL(ctx, ctx->read_word(record + 8), 0x7A10);
    }
    PSX_RESUME(0x7A10) // its handler when the verifier answered
    PSX_BLOCK(ctx, 0x80007A10, 1) {
        steps(ctx, 1);
        if (ctx->gpr[V0] == 0)
            PSX_GOTO(ctx, 0x7A20);
        PSX_CALL(ctx, ctx->read_word(ctx->read_word(CURSOR) + 4), 0x7A20);
    }
    PSX_RESUME(0x7A20) // the next record
    PSX_BLOCK(ctx, 0x80007A20, 1) {
        steps(ctx, 1);
        ctx->write_word(CURSOR, ctx->read_word(ctx->read_word(CURSOR)));
        PSX_GOTO(ctx, 0x7A08);
    }
    PSX_RESUME(0x7A30) // the end of the walk: the lines the handlers left
    PSX_BLOCK(ctx, 0x80007A30, 1) {
        steps(ctx, 1);
        ctx->write_word(0x1F801070, ~0xCu);
        PSX_JUMP(ctx, RETURN_FROM_EXCEPTION);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine cd_standin::return_from_exception 0x7A40:0x10
//@psx bios 0x00007A40 cd_standin::return_from_exception
void return_from_exception(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x7A40)
    PSX_BLOCK(ctx, 0x80007A40, 1) {
        steps(ctx, 1);
        for (uint32_t r = 1; r < 32; ++r)
            ctx->gpr[r] = ctx->read_word(SAVE + 4 * r);
        ctx->hi = ctx->read_word(SAVE_HI);
        ctx->lo = ctx->read_word(SAVE_LO);
        const uint32_t sr = ctx->cop0[COP0_SR];
        ctx->cop0[COP0_SR] = (sr & 0xFFFFFFC0u) | ((sr >> 2) & 0xF);
        psx_rfe_mark_escape();
        PSX_JUMP(ctx, ctx->read_word(SAVE_EPC));
    }
    PSX_ROUTINE_END(ctx)
}

// Waits until an event of a spec in a0 has been delivered; returns the specs seen in v0.
//@psx routine cd_standin::wait_for_event 0x7A80:0x10
//@psx bios 0x00007A80 cd_standin::wait_for_event
//@psx cont cd_standin::wait_for_event 0x7A80 0x7A84
void wait_for_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x7A80)
    PSX_BLOCK(ctx, 0x80007A80, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x7A84);
    }
    PSX_RESUME(0x7A84)
    PSX_BLOCK(ctx, 0x80007A84, 4) {
        if (!lw(ctx, 0x80007A84, V0, ZERO, static_cast<int16_t>(SEEN)))
            PSX_LEAVE();
        steps(ctx, 3);
        if ((ctx->gpr[V0] & ctx->gpr[A0]) == 0)
            PSX_GOTO(ctx, 0x7A84);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cd_standin
