// The card hook emptied around a card operation and put back afterwards, through the card
// library's own setter. One save word: a second save overwrites it.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

// hook := 0; the previous hook kept and returned.

//@psx routine sdk_system::save_card_hook 0x8006C86C:0x24
//@psx game 0x8006C86C sdk_system::save_card_hook
//@psx game-resume 0x8006C87C sdk_system::save_card_hook
void save_card_hook(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CARD_HOOK_SAVE)
    // addiu sp, -24; sw ra, 16(sp); jal setter; move a0, zero
    PSX_BLOCK(ctx, 0x8006C86C, 4) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        step(ctx, 0);
        li(ctx, A0, 0);
        PSX_CALL(ctx, CARD_SET_HOOK, 0x8006C87C);
    }
    // lw ra, 16(sp); lui at; sw v0, saved(at); jr ra; addiu sp, 24
    PSX_RESUME(0x8006C87C)
    PSX_BLOCK(ctx, 0x8006C87C, 5) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        lui(ctx, AT, CARD_HOOK_SAVED);
        if (!sw(ctx, here(), V0, AT, lo(CARD_HOOK_SAVED)))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// hook := the saved word (not cleared); returns what the setter replaced.

//@psx routine sdk_system::restore_card_hook 0x8006C890:0x28
//@psx game 0x8006C890 sdk_system::restore_card_hook
//@psx game-resume 0x8006C8A8 sdk_system::restore_card_hook
void restore_card_hook(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CARD_HOOK_RESTORE)
    // lui a0; lw a0, saved(a0); addiu sp, -24; sw ra, 16(sp); jal setter; nop
    PSX_BLOCK(ctx, 0x8006C890, 6) {
        lui(ctx, A0, CARD_HOOK_SAVED);
        if (!lw(ctx, here(), A0, A0, lo(CARD_HOOK_SAVED)))
            PSX_LEAVE();
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, CARD_SET_HOOK, 0x8006C8A8);
    }
    PSX_RESUME(0x8006C8A8)
    PSX_BLOCK(ctx, 0x8006C8A8, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
