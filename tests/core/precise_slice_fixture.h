// A guest with the precise slice on, no instruction cache, fresh interpreter switches and no
// interrupt pending; `text` is the reference image registered over 0x10000-0x103FF.
#pragma once

#include "guest_fixture.h"

#include "core/env_switches.h"
#include "core/interpreter_internal.h"

#include <cstdlib>
#include <cstring>
#include <vector>

class PreciseSliceFixture : public GuestTest {
protected:
    std::vector<uint8_t> text = std::vector<uint8_t>(0x400, 0);

    void SetUp() override
    {
        GuestTest::SetUp();
        setenv("PSX_ICACHE", "0", 1);
        platform::env_reset_for_tests();
        reset_switches();
        psx_icache_reset();
        psx_precise_slice_switches_reset();
        dirty_ram_ld_delay_discard();
        ctx.read_half = psx_read_half;
        ctx.write_half = psx_write_half;
        ctx.read_byte = psx_read_byte;
        ctx.write_byte = psx_write_byte;
        g_psx_precise_slice = 1;
        g_precise_mode = 0;
        in_exception = 0;
        i_stat = 0;
        i_mask = 0;
        settle();
    }

    void TearDown() override
    {
        unsetenv("PSX_ICACHE");
        platform::env_reset_for_tests();
        psx_precise_slice_switches_reset();
        g_psx_precise_slice = 0;
        GuestTest::TearDown();
    }

    // Takes RAM 0x10000-0x103FF as the reference text.
    void register_text()
    {
        std::memcpy(text.data(), g_psx_ram + 0x10000, text.size());
        dirty_ram_register_text_image(0x10000, text.data(), uint32_t(text.size()));
    }
};
