// Test stand-ins around the card filesystem and its driver: the exception entry with the card
// driver's call planted in it (the interrupted at, v0, v1, ra and the resume address saved in
// the current TCB, the data phase called, then the kernel's own register saves and chain walk
// from 0x2818), and a loop that waits until a word holds a value.
#include "core/routine_kit.h"

#include <initializer_list>

using namespace rk;

namespace card_standin {

constexpr uint32_t PROCESS_WORD = 0x108;
constexpr uint32_t TCB_REGS = 8, SAVED_EPC = 0x80;
constexpr uint32_t DATA_PHASE = 0x80003554, KERNEL_SAVES = 0x80002818;

static uint32_t saved_registers(CPUState* ctx) { return ctx->read_word(ctx->read_word(PROCESS_WORD)) + TCB_REGS; }

//@psx routine card_standin::exception_entry 0x7A00:0x20
//@psx bios 0x00007A00 card_standin::exception_entry
//@psx cont card_standin::exception_entry 0x7A00 0x7A10
void exception_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x7A00)
    PSX_BLOCK(ctx, 0x80007A00, 1) {
        steps(ctx, 1);
        const uint32_t regs = saved_registers(ctx);
        set(ctx, K0, regs);
        for (uint32_t r : {AT, V0, V1, RA})
            ctx->write_word(regs + 4 * r, ctx->gpr[r]);
        ctx->write_word(regs + SAVED_EPC, ctx->cop0[COP0_EPC]);
        PSX_CALL(ctx, DATA_PHASE, 0x7A10);
    }
    PSX_RESUME(0x7A10) // the data phase declined: on with v1 = the resume address
    PSX_BLOCK(ctx, 0x80007A10, 1) {
        steps(ctx, 1);
        const uint32_t regs = saved_registers(ctx);
        set(ctx, K0, regs);
        set(ctx, V1, ctx->read_word(regs + SAVED_EPC));
        PSX_JUMP(ctx, KERNEL_SAVES);
    }
    PSX_ROUTINE_END(ctx)
}

// Returns once the word at a0 equals a1.
//@psx routine card_standin::wait_word 0x7A80:0x10
//@psx bios 0x00007A80 card_standin::wait_word
//@psx cont card_standin::wait_word 0x7A80 0x7A84
void wait_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x7A80)
    PSX_BLOCK(ctx, 0x80007A80, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x7A84);
    }
    PSX_RESUME(0x7A84)
    PSX_BLOCK(ctx, 0x80007A84, 4) {
        if (!lw(ctx, 0x80007A84, V0, A0, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        if (reg(ctx, V0) != reg(ctx, A1))
            PSX_GOTO(ctx, 0x7A84);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace card_standin
