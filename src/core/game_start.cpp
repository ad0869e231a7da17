// Game-start detection: the moment the game executable starts switches the runtime and its
// devices from boot behaviour to game behaviour, once.
#include "core/interpreter_internal.h"
#include "core/device_hooks.h"


int g_game_start_pending = 0;

namespace {

// Physical entry address of the game executable (0 = unknown) and the latch.
uint32_t s_game_entry_phys = 0;
int s_game_started = 0;

void start_game(CPUState* ctx)
{
    s_game_started = 1;
    g_game_start_pending = 0;
    // The executable's own pages are no longer treated as changed code.
    dirty_ram_clear_image_baseline();
    memory_clear_low_boot_scratch();
    g_device_hooks.cdrom_notify_game_started();
    g_runtime_hooks.game_started(ctx);
}

} // namespace

void game_start_check(CPUState* ctx, uint32_t pc)
{
    if (s_game_started || s_game_entry_phys == 0)
        return;
    bool at_entry = (pc & interp::PHYS_MASK) == s_game_entry_phys;
    bool intact_text = dirty_ram_text_image_registered() && psx_game_address_in_text(pc) &&
                       psx_game_text_native_ok(pc);
    if (at_entry || intact_text)
        start_game(ctx);
}

void fntrace_set_game_range(uint32_t entry, uint32_t)
{
    s_game_entry_phys = entry & interp::PHYS_MASK;
    s_game_started = 0;
    g_game_start_pending = s_game_entry_phys != 0;
}

int fntrace_is_game_started() { return s_game_started; }

void fntrace_maybe_mark_game_started(CPUState* ctx, uint32_t pc) { game_start_test(ctx, pc); }

void fntrace_mark_game_started(CPUState* ctx)
{
    if (!s_game_started)
        start_game(ctx);
}
