// Common set-up for the runtime tests: a fresh clock, controller, counters, cache and context.
#pragma once

#include "core/core.h"
#include "core/env_switches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

class RuntimeTest : public ::testing::Test {
protected:
    static constexpr const char* SWITCHES[] = {
        "PSX_LOAD_DELAY", "PSX_MMIO_WAIT", "PSX_POLL_PROOF", "PSX_ICACHE",
        "PSX_SPU_SAMPLE_EVENTS", "PSX_EVENT_STEP_CONSERVATIVE", "PSX_FAIL_FAST_UNKNOWN_DISPATCH",
        "PSX_HLE_SCHEDULER", "PSX_FIBER_STACK_KB", "PSX_EXC_CLEAR_RESUME_LATCH", "PSX_SAME_THREAD_RESTORE",
        "PSX_DEFER_SWITCH",
    };

    CPUState ctx{};
    // Taken when the fixture is built, since SetUp doesn't reset vblank_cycles; TearDown puts it
    // back after a test that changed it.
    uint32_t saved_vblank_cycles = vblank_cycles;

    // Table tests also call this between rows, so it has to clear whatever the last row left.
    void SetUp() override
    {
        // The variables go first: the switches are reset after this and must not pick up an old
        // value.
        for (const char* name : SWITCHES)
            unsetenv(name);
        reset_switches();
        g_event_step_conservative = 0;
        g_ls_replay_active = 0;
        psx_set_midframe_audio_pump(nullptr);
        psx_cycles_reset_for_boot();
        interrupts_init();
        timers_init();
        psx_icache_reset();
        std::memset(&ctx, 0, sizeof ctx);
        ctx.ld_pending_reg = LD_NO_REG;
        ctx.ld_last_reg = LD_NO_REG;
        std::memset(g_psx_ram, 0, 2 * 1024 * 1024);
    }

    void TearDown() override
    {
        vblank_cycles = saved_vblank_cycles;
        // The context dies with the fixture, so no pointer into it may stay behind.
        psx_irq_set_cause_ptr(nullptr);
        psx_set_midframe_audio_pump(nullptr);
        g_event_step_conservative = 0;
        for (const char* name : SWITCHES)
            unsetenv(name);
        reset_switches();
    }

    static void reset_switches()
    {
        psx_load_timing_switches_reset();
        psx_icache_switch_reset();
        psx_spu_sample_switch_reset();
        psx_thread_switches_reset();
        psx_exception_switches_reset();
        psx_trap_switches_reset();
    }

    // Moves the clock to a point where the next service lies far ahead (16,384 cycles).
    void settle()
    {
        psx_cyc_charge(1);
        psx_cyc_batch_flush();
    }

    // The offset counts from the start of RAM and isn't masked: a guest address must be reduced
    // first, 0x80000108 to 0x108, and stay at or below 0x1FFFFC.
    static void put_ram_word(uint32_t offset, uint32_t value) { std::memcpy(g_psx_ram + offset, &value, 4); }
};
