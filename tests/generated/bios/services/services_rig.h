// Fixture for the kernel services and GPU routines: runs a routine with given argument
// registers and marks in every other register; the kernel tables the services use are planted
// in RAM by the tests.
#pragma once

#include "routine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

class ServicesTest : public routine_test::BiosRoutineTest {
protected:
    uint32_t before_[32] = {};

    void mark(std::initializer_list<uint32_t> args)
    {
        for (uint32_t r = 1; r < 32; ++r)
            ctx.gpr[r] = 0x5A000000 + r;
        ctx.gpr[29] = STACK;
        uint32_t r = 4;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        std::memcpy(before_, ctx.gpr, sizeof before_);
    }
    // Runs entry with a0.. from args until it returns; v0.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        mark(args);
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[29], STACK);
        return ctx.gpr[2];
    }
};
