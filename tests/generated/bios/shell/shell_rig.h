// Test rig of the boot shell: runs shell routines at their RAM addresses, plants shell data in
// RAM and in the ROM image it was copied from, and keeps the GPU's status readable through the
// seam.
#pragma once

#include "core/core.h"
#include "routine_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace shell_test {

using namespace routine_test;

constexpr uint32_t SHELL_RAM = 0x80030000, SHELL_ROM = 0xBFC0A500, SHELL_SIZE = 0x13D44,
                   SHELL_DATA = 0x80033B5C;
constexpr uint32_t GP0 = 0x1F801810, GP1 = 0x1F801814;
constexpr uint32_t I_STAT = 0x1F801070, I_MASK = 0x1F801074;

class ShellTest : public BiosRoutineTest {
protected:
    // The runtime holds the game's text for the shell's addresses, which the shell's RAM copy
    // does not match: the shell's rows serve it (a reference of erased bytes stands for it).
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        static std::vector<uint8_t> reference(SHELL_SIZE, 0xFF);
        dirty_ram_register_text_image(SHELL_RAM & 0x1FFFFF, reference.data(), SHELL_SIZE);
        for (uint32_t a = SHELL_RAM; a < SHELL_RAM + SHELL_SIZE; a += 0x100)   // the copy's stores
            ctx.write_word(a, 0);
        io.clear();
    }

    // Shell data: written to RAM and to its ROM image, so the copy stays equal to the ROM.
    void plant(uint32_t ram_address, uint32_t value)
    {
        poke(ram_address, value);
        rom.word(ram_address - SHELL_RAM + SHELL_ROM, value);
    }
    void plant_bytes(uint32_t ram_address, const std::vector<uint8_t>& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            poke_byte(ram_address + static_cast<uint32_t>(i), bytes[i]);
        rom.bytes(ram_address - SHELL_RAM + SHELL_ROM, bytes);
    }

    // Runs a routine with the given argument registers.
    Outcome run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = 4;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        return call(entry);
    }

    // Words written to one I/O address, in order.
    std::vector<uint32_t> written(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) == address)
                out.push_back(a.value);
        return out;
    }
    size_t reads_of(uint32_t address) const
    {
        size_t n = 0;
        for (const IoAccess& a : io)
            if (!a.write && (a.address & 0x1FFFFFFF) == address)
                ++n;
        return n;
    }
};

} // namespace shell_test
