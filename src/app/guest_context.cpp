// The run's one CPUState at start-up: cleared, wired to the bus, BIOS emulation planned, reset state.
#include "app/launch_internal.h"

#include "core/core.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace corv_app {

namespace {

// Address where the MIPS processor starts after reset, at the beginning of the BIOS ROM in the
// uncached segment.
constexpr uint32_t kResetVector = 0xBFC00000;
// Boot exception vectors (BEV), everything else clear.
constexpr uint32_t kResetSr = 0x00400000;
// General registers are numbered 0 to 31, so 32 names none of them and marks that no load is
// waiting.
constexpr uint32_t kNoPendingLoad = 32;

// A switch that overrides a configured request when set.
uint32_t request_or_env(const char* name, bool configured)
{
    const char* v = std::getenv(name);
    if (v == nullptr) return configured ? 1 : 0;
    return platform::env_rule_on(v, platform::SwitchRule::NotZero) ? 1 : 0;
}

}  // namespace

// The clear has to come first, since it would wipe the bus pointers and reset registers set below.
void fill_guest_context(CPUState& cpu, const EffectiveConfig& config)
{
    std::memset(static_cast<void*>(&cpu), 0, sizeof cpu);
    // The clear leaves 0 here, which would name register 0 instead of no register.
    cpu.ld_pending_reg = kNoPendingLoad;
    psx_icache_reset();
    cpu.read_word = psx_read_word;
    cpu.write_word = psx_write_word;
    cpu.read_half = psx_read_half;
    cpu.write_half = psx_write_half;
    cpu.read_byte = psx_read_byte;
    cpu.write_byte = psx_write_byte;

    BiosHlePlanInput request{};
    request.call_hle_requested = request_or_env("PSX_BIOS_HLE", config.bios_hle);
    request.keep_intro = request_or_env("PSX_BIOS_HLE_KEEP_INTRO", config.keep_intro);
    request.boot_skip_requested = config.fast_boot ? 1 : 0;
    // A zero anchor means the BIOS image does not provide that address; the planner needs to know
    // this before granting a request.
    request.has_deliver_event_ret = psx_bios_image.deliver_event_ret != 0 ? 1 : 0;
    request.has_shell_entry = psx_bios_image.shell_entry_phys != 0 ? 1 : 0;
    request.entry_known = config.entry_pc != 0 ? 1 : 0;
    BiosHlePlan plan{};
    psx_bios_hle_plan(&plan, &request);
    const char* image_id = psx_bios_image.image_id != nullptr ? psx_bios_image.image_id : "?";
    if (plan.call_hle_unavailable)
        std::printf("corvantis: bios_hle kernel-call tier unavailable on %s (no DeliverEvent anchor); kernel calls "
                    "stay LLE\n",
                    image_id);
    if (plan.boot_skip_unavailable)
        std::printf("corvantis: BIOS boot-skip unavailable on %s (no shell entry anchor); playing the real intro\n",
                    image_id);
    // Passes on what the plan granted, not what was requested. The status line below queries the
    // module, so it must come after this call.
    psx_bios_hle_configure(static_cast<int>(plan.call_hle), static_cast<int>(plan.boot_skip));
    std::printf("corvantis: bios_backend=%s  bios_boot=%s  image=%s\n", psx_bios_hle_backend_name(),
                psx_bios_hle_boot_skip_enabled() ? "HLE (shell skipped)" : "LLE (real intro)", image_id);
    // Execution starts at the BIOS reset address even when a boot skip was granted.
    cpu.pc = kResetVector;
    cpu.cop0[COP0_SR] = kResetSr;
}

}  // namespace corv_app
