// The word clear (three copies): a1 zero words from a0, a down-counter from a1 - 1 to -1.
// The loop's back edge ends a block, so each pass flushes the cycle batch.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

// beqz a1, return; addiu a1, a1, -1
bool clear_entry_block(CPUState* ctx)
{
    const bool none = reg(ctx, A1) == 0;
    step(ctx, mask(A1));
    step(ctx, mask(A1));
    set(ctx, A1, reg(ctx, A1) - 1);
    return none;
}

// sw zero, 0(a0); addiu a1, a1, -1; bne a1, v0, loop; addiu a0, a0, 4
bool clear_pass_block(CPUState* ctx)
{
    if (!sw(ctx, here(), ZERO, A0, 0))
        return false;
    step(ctx, mask(A1));
    set(ctx, A1, reg(ctx, A1) - 1);
    step(ctx, mask(A1, V0));
    step(ctx, mask(A0));
    set(ctx, A0, reg(ctx, A0) + 4);
    return true;
}

} // namespace

//@psx routine sdk_system::clear_words 0x80062C88:0x24
//@psx game 0x80062C88 sdk_system::clear_words
//@psx game-resume 0x80062C90 sdk_system::clear_words
//@psx game-resume 0x80062C94 sdk_system::clear_words
//@psx game-resume 0x80062CA4 sdk_system::clear_words
void clear_words(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80062C88)
    PSX_BLOCK(ctx, 0x80062C88, 2) {
        if (clear_entry_block(ctx))
            PSX_GOTO(ctx, 0x80062CA4);
        PSX_GOTO(ctx, 0x80062C90);
    }
    // addiu v0, zero, -1
    PSX_RESUME(0x80062C90)
    PSX_BLOCK(ctx, 0x80062C90, 1) {
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80062C94);
    }
    PSX_RESUME(0x80062C94)
    PSX_BLOCK(ctx, 0x80062C94, 4) {
        if (!clear_pass_block(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80062C94, 0x80062CA4);
    }
    // jr ra; nop
    PSX_RESUME(0x80062CA4)
    PSX_BLOCK(ctx, 0x80062CA4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::clear_words_again 0x80062D9C:0x24
//@psx game 0x80062D9C sdk_system::clear_words_again
//@psx game-resume 0x80062DA4 sdk_system::clear_words_again
//@psx game-resume 0x80062DA8 sdk_system::clear_words_again
//@psx game-resume 0x80062DB8 sdk_system::clear_words_again
void clear_words_again(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80062D9C)
    PSX_BLOCK(ctx, 0x80062D9C, 2) {
        if (clear_entry_block(ctx))
            PSX_GOTO(ctx, 0x80062DB8);
        PSX_GOTO(ctx, 0x80062DA4);
    }
    // addiu v0, zero, -1
    PSX_RESUME(0x80062DA4)
    PSX_BLOCK(ctx, 0x80062DA4, 1) {
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80062DA8);
    }
    PSX_RESUME(0x80062DA8)
    PSX_BLOCK(ctx, 0x80062DA8, 4) {
        if (!clear_pass_block(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80062DA8, 0x80062DB8);
    }
    // jr ra; nop
    PSX_RESUME(0x80062DB8)
    PSX_BLOCK(ctx, 0x80062DB8, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_system::clear_dma_words 0x80063044:0x24
//@psx game 0x80063044 sdk_system::clear_dma_words
//@psx game-resume 0x8006304C sdk_system::clear_dma_words
//@psx game-resume 0x80063050 sdk_system::clear_dma_words
//@psx game-resume 0x80063060 sdk_system::clear_dma_words
void clear_dma_words(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80063044)
    PSX_BLOCK(ctx, 0x80063044, 2) {
        if (clear_entry_block(ctx))
            PSX_GOTO(ctx, 0x80063060);
        PSX_GOTO(ctx, 0x8006304C);
    }
    // addiu v0, zero, -1
    PSX_RESUME(0x8006304C)
    PSX_BLOCK(ctx, 0x8006304C, 1) {
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80063050);
    }
    PSX_RESUME(0x80063050)
    PSX_BLOCK(ctx, 0x80063050, 4) {
        if (!clear_pass_block(ctx))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0x80063050, 0x80063060);
    }
    // jr ra; nop
    PSX_RESUME(0x80063060)
    PSX_BLOCK(ctx, 0x80063060, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
