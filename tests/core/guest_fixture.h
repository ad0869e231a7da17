// Common set-up for the tests that run guest code of the test BIOS unit: the backend active,
// the kernel copied to RAM, the accessors and the SR/Cause pointers registered.
#pragma once

#include "memory_fixture.h"
#include "test_bios_unit.h"

#include "core/escape_points.h"

#include <initializer_list>

class GuestTest : public MemoryTest {
protected:
    static constexpr uint32_t REG_A0 = 4, REG_A1 = 5, REG_K0 = 26, REG_SP = 29, REG_RA = 31;
    static constexpr uint32_t STACK = 0x801FFF00;

    void SetUp() override
    {
        MemoryTest::SetUp();
        ASSERT_EQ(psx_bios_activate(&test_bios::BACKEND), 1);
        psx_kernel_bless_reset_for_boot();
        const BiosImage& image = test_bios::IMAGE;
        for (uint32_t i = 0; i < image.kbless_ram_hi - image.kbless_ram_lo; ++i)
            g_psx_ram[image.kbless_ram_lo + i] = bios_pattern(image.kbless_rom_off + i);
        test_bios::reset_hits();
        test_bios::handler_flags = 0;
        g_psx_dispatch_depth = 0;
        g_psx_call_bail = 0;
        g_sched_top_level_resume = 0;
        g_sched_return_tcb = 0;
        ctx.read_word = psx_read_word;
        ctx.write_word = psx_write_word;
        ctx.gpr[REG_SP] = STACK;
        psx_irq_set_cause_ptr(&ctx.cop0[COP0_CAUSE]);
        memory_set_sr_ptr(&ctx.cop0[COP0_SR]);
    }

    void TearDown() override
    {
        memory_set_sr_ptr(nullptr);
        MemoryTest::TearDown();
    }

    void put_words(uint32_t offset, std::initializer_list<uint32_t> words)
    {
        for (uint32_t w : words) {
            put_ram_word(offset, w);
            offset += 4;
        }
    }

    static uint32_t ram_word(uint32_t offset)
    {
        uint32_t w;
        std::memcpy(&w, g_psx_ram + offset, 4);
        return w;
    }

    // The RAM vector: lui k0, 0x8000; addiu k0, k0, HANDLER.
    void install_vector() { put_words(0x80, {0x3C1A8000, 0x275A0000 | test_bios::HANDLER}); }
};
