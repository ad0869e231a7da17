/*
 * Checks the routines that work on a side's power meter, a signed halfword at +0x20 of the side's
 * record that the add keeps within 0..64. They add to it, halve it, compare it, and combine it
 * with the low-vitality test. Each test pokes the meter, runs one routine with the side's address
 * and checks the result or the new value.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t METER0 = SIDE0 + 0x20;

class PowerMeterTest : public GaugeTest {};

TEST_F(PowerMeterTest, AddingClampsAndSoundsOnFilling)
{
    // The sound belongs to the step from below 64 up to 64: 60 + 10 = 70 is cut to 64 and sounds,
    // while 64 + 1 stays at 64 in silence. 10 - 20 stops at 0.
    const struct {
        int32_t before, amount, after;
        size_t sounds;
    } cases[] = {
        {63, 1, 64, 1}, {64, 1, 64, 0}, {60, 10, 64, 1}, {10, -20, 0, 0}, {64, -4, 60, 0}, {0, 64, 64, 1}, {5, 3, 8, 0},
    };
    for (const auto& c : cases) {
        // Earlier cases' sounds would otherwise be counted again.
        calls.clear();
        poke_half(METER0, static_cast<uint32_t>(c.before));
        run(METER_ADD, {SIDE0, static_cast<uint32_t>(c.amount)});
        EXPECT_EQ(shalf(METER0), c.after) << c.before << "+" << c.amount;
        const auto ids = sounds();
        EXPECT_EQ(ids.size(), c.sounds) << c.before << "+" << c.amount;
        for (uint32_t id : ids)
            EXPECT_EQ(id, 0x21u);
    }
}

TEST_F(PowerMeterTest, AddingWritesOnlyTheMeterAndTheFrame)
{
    poke_half(METER0, 20);
    snapshot_ram();
    run(METER_ADD, {SIDE0, 5});
    // the frame and the amount in the caller's argument home
    expect_only_changed({{METER0, 2}, {STACK - 24, 24}, {STACK + 4, 4}});
}

TEST_F(PowerMeterTest, HalvingShiftsTheSignedMeter)
{
    // 0xFFFD is -3, and an arithmetic shift rounds it down to -2, where a division would give -1.
    const struct {
        uint32_t before;
        int32_t after;
    } cases[] = {{63, 31}, {1, 0}, {0, 0}, {64, 32}, {0xFFFD, -2}};
    for (const auto& c : cases) {
        poke_half(METER0, c.before);
        run(METER_HALVE, {SIDE0});
        EXPECT_EQ(shalf(METER0), c.after) << c.before;
    }
}

TEST_F(PowerMeterTest, ThePredicates)
{
    poke_half(METER0, 40);
    EXPECT_EQ(run(METER_AT_LEAST, {SIDE0, 40}), 1u);
    EXPECT_EQ(run(METER_AT_LEAST, {SIDE0, 41}), 0u);
    // The comparison is signed; read as unsigned, -5 would be larger than any meter.
    EXPECT_EQ(run(METER_AT_LEAST, {SIDE0, static_cast<uint32_t>(-5)}), 1u);
    const struct {
        uint32_t meter, full, empty;
    } cases[] = {{64, 1, 0}, {63, 0, 0}, {0, 0, 1}, {0xFFFF, 0, 0}};
    for (const auto& c : cases) {
        poke_half(METER0, c.meter);
        EXPECT_EQ(run(METER_FULL, {SIDE0}), c.full) << c.meter;
        EXPECT_EQ(run(METER_EMPTY, {SIDE0}), c.empty) << c.meter;
    }
}

TEST_F(PowerMeterTest, LowVitalityOrAFullMeter)
{
    // the neighbour's answer: vitality at most 0x5E
    stub(LOW_VITALITY, {[](CPUState& c) { c.gpr[psx::V0] = shalf(c.gpr[psx::A0]) <= 0x5E ? 1 : 0; }, {}, {}, false});
    // Either condition is enough: 0x5E is low with an empty meter, and 0x5F needs the full 64.
    const struct {
        uint32_t vitality, meter, result;
    } cases[] = {{0x5E, 0, 1}, {0x5F, 63, 0}, {0x5F, 64, 1}};
    for (const auto& c : cases) {
        poke_half(SIDE0, c.vitality);
        poke_half(METER0, c.meter);
        EXPECT_EQ(run(LOW_OR_FULL, {SIDE0}), c.result) << c.vitality << " " << c.meter;
        EXPECT_EQ(calls.back().a[0], SIDE0);
    }
}

} // namespace
