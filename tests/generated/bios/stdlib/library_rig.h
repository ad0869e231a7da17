// Fixture for the library's string, number, sort, search and random routines: runs a routine
// with given argument registers and distinct values in every other register, to see which
// registers it changes; the caller's routines of the sort and searches are stubs by address.
#pragma once

#include "routine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

class LibraryTest : public routine_test::BiosRoutineTest {
protected:
    static constexpr uint32_t BUF = 0x80100000, OTHER = 0x80100100, THIRD = 0x80100200;

    uint32_t before_[32] = {};

    // Runs entry with a0.. from args; every other register but sp and ra holds a mark.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        for (uint32_t r = 1; r < 32; ++r)
            ctx.gpr[r] = 0x5A000000 + r;
        ctx.gpr[29] = STACK;
        uint32_t r = 4;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        std::memcpy(before_, ctx.gpr, sizeof before_);
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[29], STACK);
        return ctx.gpr[2];
    }
    // Registers other than v0, sp and ra that the last run changed.
    uint32_t changed() const
    {
        uint32_t mask = 0;
        for (uint32_t r = 1; r < 32; ++r)
            if (r != 2 && r != 29 && r != 31 && ctx.gpr[r] != before_[r])
                mask |= 1u << r;
        return mask;
    }
};

constexpr uint32_t bit(uint32_t r) { return 1u << r; }
