// Shared set-up of the computer-side helper tests: a control record, two side objects and side
// records at their game addresses, and a call with four arguments.
#pragma once

#include "generated/game/cpu_kinds/cpu_kinds.h"
#include "routine_fixture.h"

#include <cstring>
#include <vector>

namespace cpu_kinds_rig {

using namespace routine_test;
using namespace cpu_kinds;

constexpr uint32_t RECORD = 0x80095DD0;
constexpr uint32_t OBJECT_0 = 0x80089030, OBJECT_1 = 0x8008912C;
constexpr uint32_t SIDE_0 = 0x8007C8B8, SIDE_1 = 0x8007CB88;
constexpr uint32_t STATE_RECORD = 0x80096298;

class CpuKindsTest : public GameRoutineTest {
protected:
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    static uint32_t object(uint32_t side) { return side ? OBJECT_1 : OBJECT_0; }
    static uint32_t side_record(uint32_t side) { return side ? SIDE_1 : SIDE_0; }

    // The random-number routine answering the given draws (the last repeating).
    void draws(std::vector<uint32_t> values) { stub(RANDOM, {{}, std::move(values), {}, false}); }

    // The clear of the per-command fields, logging the record's command, +0x1B, timer and
    // active byte as each call finds them, then clearing as the game's routine does.
    struct ClearSeen {
        uint32_t command, byte_1b, timer, active;
    };
    std::vector<ClearSeen> clears;
    void stub_clear()
    {
        clears.clear();
        // The clear leaves a0-a3 as it got them: the kind routines hand them on to the next call.
        stub(CLEAR_COMMAND_FIELDS, {[this](CPUState& c) {
                                        const uint32_t r = c.gpr[psx::A0];
                                        clears.push_back({peek_half(r + 0xA), peek_byte(r + 0x1B),
                                                          peek_byte(r + 2), peek_byte(r + 1)});
                                        for (uint32_t i = 0x2E; i < 0x44; ++i)
                                            poke_byte(r + i, 0);
                                    },
                                    {},
                                    {},
                                    false,
                                    rk::mask(psx::A0, psx::A1, psx::A2, psx::A3)});
    }

    // The game's software doubles: a0 to a double in v0 (low) and v1 (high); a0/a1 < a2/a3
    // gives v0 = -1, else 0.
    void stub_doubles()
    {
        stub(INT_TO_DOUBLE, {[](CPUState& c) {
                                 const double d = static_cast<int32_t>(c.gpr[psx::A0]);
                                 uint64_t bits;
                                 std::memcpy(&bits, &d, 8);
                                 c.gpr[psx::V0] = static_cast<uint32_t>(bits);
                                 c.gpr[psx::V1] = static_cast<uint32_t>(bits >> 32);
                             },
                             {},
                             {},
                             false});
        stub(DOUBLE_LESS, {[](CPUState& c) {
                               auto value = [&](uint32_t lo, uint32_t hi) {
                                   const uint64_t bits = uint64_t(c.gpr[hi]) << 32 | c.gpr[lo];
                                   double d;
                                   std::memcpy(&d, &bits, 8);
                                   return d;
                               };
                               c.gpr[psx::V0] = value(psx::A0, psx::A1) < value(psx::A2, psx::A3) ? 0xFFFFFFFFu : 0u;
                           },
                           {},
                           {},
                           false});
    }

    // A jump table of eight words at table, word i = entries[order[i]].
    void plant_table(uint32_t table, const uint32_t* entries, const uint32_t* order, uint32_t n = 8)
    {
        for (uint32_t i = 0; i < n; ++i)
            text_word(table + 4 * i, entries[order[i]]);
    }

    // The record's bytes 0..0x4F set to a recognisable pattern.
    static void fill_record()
    {
        for (uint32_t i = 0; i < 0x50; i += 4)
            poke(RECORD + i, 0xA0A1A2A3 + i * 0x01010101);
    }
};

} // namespace cpu_kinds_rig
