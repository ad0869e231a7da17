/*
 * Drives the guest's counters through their register addresses and timers_advance, then checks
 * counts, mode bits, interrupt flags and debug figures. Each case is set up by program; a start
 * count, where one is needed, is written after it, because a mode write zeroes the count. The
 * table tests call SetUp again for each row, so no row inherits the prescaler remainder or flags
 * of the row before. The last tests hold timers_count_in against real stepping and check the log
 * of count reads.
 */
#include "runtime_fixture.h"

namespace {

constexpr uint32_t BASE = 0x1F801100;
constexpr uint32_t COUNT = 0, MODE = 4, TARGET = 8;
constexpr uint32_t RESET_ON_TARGET = 1u << 3, IRQ_TARGET = 1u << 4, IRQ_WRAP = 1u << 5,
                   REPEAT = 1u << 6, TOGGLE = 1u << 7, ALT_SOURCE = 1u << 8, DIV8 = 1u << 9,
                   NO_REQUEST = 1u << 10, TARGET_REACHED = 1u << 11, WRAP_REACHED = 1u << 12;

// Counters lie 16 bytes apart: reg(2, TARGET) is 0x1F801100 + 32 + 8 = 0x1F801128.
uint32_t reg(uint32_t counter, uint32_t offset) { return BASE + 16 * counter + offset; }

class RootCounterTest : public RuntimeTest {
protected:
    // The target goes in first so that it is in place when the mode write restarts the count from
    // 0 and drops the prescaler remainder.
    void program(uint32_t counter, uint32_t mode, uint32_t target)
    {
        timers_write(reg(counter, TARGET), target);
        timers_write(reg(counter, MODE), mode);
    }
    uint32_t count(uint32_t counter) { return timers_read(reg(counter, COUNT)); }
    uint64_t fired(uint32_t counter)
    {
        uint64_t n = 0;
        timers_get_debug(counter, nullptr, nullptr, nullptr, &n);
        return n;
    }
    // Goes round the register because a read of MODE clears TARGET_REACHED, which would spoil a
    // later look at the same flag.
    uint32_t raw_mode(uint32_t counter)
    {
        uint32_t m = 0;
        timers_get_debug(counter, nullptr, nullptr, &m, nullptr);
        return m;
    }
};

TEST_F(RootCounterTest, PrescaledSourcesKeepRemainders)
{
    // A source slower than the clock carries its leftover cycles to the next advance. At 5 cycles
    // a dot, 12 cycles give 2 ticks and leave 2, and 3 more complete the third. The two "ignores"
    // rows count at the full clock, so 7 cycles give 7 and one more gives 8.
    const struct {
        const char* name;
        uint32_t counter, mode;
        uint32_t first, second;
        uint32_t count_after_first, count_after_second;
    } cases[] = {
        {"counter 2 sysclk/8: 7 then 1", 2, DIV8, 7, 1, 0, 1},
        {"counter 1 hblank: 2145 then 1", 1, ALT_SOURCE, 2145, 1, 0, 1},
        {"counter 0 dot clock: 12 then 3", 0, ALT_SOURCE, 12, 3, 2, 3},
        {"counter 2 ignores bit 8", 2, ALT_SOURCE, 7, 1, 7, 8},
        {"counter 0 ignores bit 9", 0, DIV8, 7, 1, 7, 8},
    };
    for (const auto& c : cases) {
        SetUp();
        program(c.counter, c.mode, 0);
        timers_advance(c.first);
        EXPECT_EQ(count(c.counter), c.count_after_first) << c.name;
        timers_advance(c.second);
        EXPECT_EQ(count(c.counter), c.count_after_second) << c.name;
        uint32_t rem[3];
        uint16_t counts[3], targets[3];
        uint32_t modes[3], toggles[3];
        timers_get_snapshot(counts, modes, targets, toggles, rem);
        if (c.counter == 2 && c.mode == DIV8) {
            EXPECT_EQ(rem[2], 0u) << c.name;
        }
    }
}

TEST_F(RootCounterTest, TargetReachedTwiceWithResetAndRepeat)
{
    // With target 100, 250 cycles hit it at 100 and 200 and leave 50. One-shot fires just once and
    // drops IRQ_TARGET from the mode, yet the count still resets at both hits.
    const struct {
        const char* name;
        uint32_t mode;
        uint64_t fired;
        uint32_t mode_bits_after;
    } cases[] = {
        {"repeat", RESET_ON_TARGET | IRQ_TARGET | REPEAT, 2, IRQ_TARGET},
        {"one-shot", RESET_ON_TARGET | IRQ_TARGET, 1, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        uint64_t before = fired(0);
        program(0, c.mode, 100);
        timers_advance(250);
        EXPECT_EQ(fired(0) - before, c.fired) << c.name;
        EXPECT_EQ(count(0), 50u) << c.name;
        EXPECT_NE(i_stat & (1u << 4), 0u) << c.name;
        // Read once and kept: this read clears TARGET_REACHED, as the second read below shows.
        uint32_t mode = timers_read(reg(0, MODE));
        EXPECT_EQ(mode & (IRQ_TARGET | IRQ_WRAP), c.mode_bits_after) << c.name;
        EXPECT_NE(mode & TARGET_REACHED, 0u) << c.name;
        EXPECT_NE(mode & NO_REQUEST, 0u) << "pulse mode leaves the request bit set";
        EXPECT_EQ(timers_read(reg(0, MODE)) & TARGET_REACHED, 0u) << "cleared by the read";
    }
}

TEST_F(RootCounterTest, ToggleModeAlternatesRequest)
{
    uint64_t before = fired(1);
    // In toggle mode a hit flips NO_REQUEST, and only the flip to 0 raises the interrupt. The hit
    // at 10 clears it and the one at 20 sets it again; both count as fired.
    program(1, RESET_ON_TARGET | IRQ_TARGET | REPEAT | TOGGLE, 10);
    timers_advance(10);
    EXPECT_EQ(raw_mode(1) & NO_REQUEST, 0u);
    EXPECT_NE(i_stat & (1u << 5), 0u);
    i_stat = 0;
    timers_advance(10);
    EXPECT_NE(raw_mode(1) & NO_REQUEST, 0u);
    EXPECT_EQ(i_stat, 0u) << "second hit raises nothing";
    EXPECT_EQ(fired(1) - before, 2u);
}

TEST_F(RootCounterTest, WrapAndTargetZeroInOneStep)
{
    uint64_t before = fired(2);
    program(2, IRQ_TARGET | IRQ_WRAP | REPEAT, 0);
    // 0xFFF0 + 0x10 = 0x10000 wraps to 0, which is also the target, so one step must report both
    // events and count two firings.
    timers_write(reg(2, COUNT), 0xFFF0);
    timers_advance(0x10);
    EXPECT_EQ(fired(2) - before, 2u);
    EXPECT_EQ(raw_mode(2) & (TARGET_REACHED | WRAP_REACHED), TARGET_REACHED | WRAP_REACHED);
    EXPECT_EQ(count(2), 0u);
}

TEST_F(RootCounterTest, CyclesToIrq)
{
    // The mask picks interrupt lines, 0x10 for counter 0 up to 0x40 for counter 2, and 0xFFFFFFFF
    // means none will come. In the first row 10 ticks of 5 cycles remain, less the 3 already
    // spent: 47. A count already at its target has to go round the full 0x10000.
    const struct {
        const char* name;
        uint32_t counter, mode, target, start_count, pre_cycles;
        int mask;
        uint32_t expected;
    } cases[] = {
        {"dot clock with remainder 3", 0, ALT_SOURCE | IRQ_TARGET, 20, 10, 3, 0x10, 47},
        {"line masked out", 0, IRQ_TARGET, 20, 10, 0, 0x20, 0xFFFFFFFF},
        {"no interrupt bits", 0, RESET_ON_TARGET, 20, 10, 0, 0xFF, 0xFFFFFFFF},
        {"target equal to count", 0, IRQ_TARGET, 5, 5, 0, 0xFF, 0x10000},
        {"wrap nearer than target", 1, IRQ_TARGET | IRQ_WRAP, 0x8000, 0xFFF0, 0, 0xFF, 0x10},
        {"wrap only", 2, IRQ_WRAP, 0, 0xFF00, 0, 0xFF, 0x100},
        {"counter 2 sysclk/8", 2, DIV8 | IRQ_TARGET, 4, 0, 0, 0x40, 32},
        {"counter 1 hblank", 1, ALT_SOURCE | IRQ_TARGET, 2, 0, 0, 0x20, 2 * 2146},
    };
    for (const auto& c : cases) {
        SetUp();
        program(c.counter, c.mode, c.target);
        timers_write(reg(c.counter, COUNT), c.start_count);
        timers_advance(c.pre_cycles);
        EXPECT_EQ(timers_cycles_to_irq(c.mask), c.expected) << c.name;
    }
}

TEST_F(RootCounterTest, ModeWriteResetsCounterAndSetsRequestBit)
{
    EXPECT_EQ(timers_read(reg(0, MODE)), 0u) << "0 until the guest writes a mode";
    program(0, ALT_SOURCE, 0);
    timers_advance(13);
    // The 13 cycles before gave 2 ticks and remainder 3, both of which this write must drop. Of
    // 0xFFFF only the low ten bits are kept.
    timers_write(reg(0, MODE), 0xFFFF);
    EXPECT_EQ(count(0), 0u);
    EXPECT_EQ(raw_mode(0), 0x3FFu | NO_REQUEST);
    uint16_t counts[3], targets[3];
    uint32_t modes[3], toggles[3], rem[3];
    timers_get_snapshot(counts, modes, targets, toggles, rem);
    EXPECT_EQ(rem[0], 0u);
}

TEST_F(RootCounterTest, RegisterDecode)
{
    program(1, 0, 0x12345);
    EXPECT_EQ(timers_read(reg(1, TARGET)), 0x2345u);
    timers_write(reg(1, COUNT), 0x1FFFF);
    EXPECT_EQ(count(1), 0xFFFFu);
    EXPECT_EQ(timers_read(reg(1, 2)), 0u) << "half offset 2 reads 0";
    timers_write(reg(1, 12), 7);
    EXPECT_EQ(timers_read(0x1F801130), 0u) << "past the third counter";
    timers_write(0x1F801130, 5);
    EXPECT_EQ(timers_read(0x1F8010FC), 0u);
}

TEST_F(RootCounterTest, SnapshotRoundTrip)
{
    program(0, ALT_SOURCE | TOGGLE | IRQ_TARGET | REPEAT, 3);
    // 17 cycles are 3 ticks with 2 left over, enough to hit target 3 and flip the toggle, so the
    // snapshot holds values other than zero.
    timers_advance(17);
    uint16_t counts[3], targets[3];
    uint32_t modes[3], toggles[3], rem[3];
    timers_get_snapshot(counts, modes, targets, toggles, rem);
    // Clears the live state, so the second snapshot can match only through timers_set_snapshot.
    timers_init();
    timers_set_snapshot(counts, modes, targets, toggles, rem);
    uint16_t counts2[3], targets2[3];
    uint32_t modes2[3], toggles2[3], rem2[3];
    timers_get_snapshot(counts2, modes2, targets2, toggles2, rem2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(counts[i], counts2[i]);
        EXPECT_EQ(modes[i], modes2[i]);
        EXPECT_EQ(targets[i], targets2[i]);
        EXPECT_EQ(toggles[i], toggles2[i]);
        EXPECT_EQ(rem[i], rem2[i]);
    }
    EXPECT_EQ(rem[0], 2u);
    EXPECT_EQ(toggles[0], 1u);
}

} // namespace

// The count a counter will show some cycles on, told without stepping it, is the count that
// stepping leaves: across wraps, resets at the target and prescaler remainders.
TEST_F(RootCounterTest, CountInCyclesIsWhatSteppingLeaves)
{
    // start_cycles puts the counters in awkward spots: 0xFFF0 is 16 short of a wrap, and 0x7FFF8 /
    // 8 = 0xFFFF lands exactly on the target.
    const struct {
        const char* name;
        uint32_t counter, mode, target, start_cycles;
    } cases[] = {
        {"counter 1 hblank, reset at target 3", 1, ALT_SOURCE | RESET_ON_TARGET, 3, 2000},
        {"counter 1 hblank, target 0 resets at once", 1, ALT_SOURCE | RESET_ON_TARGET, 0, 5},
        {"counter 1 hblank, no reset: past the target", 1, ALT_SOURCE, 2, 100},
        {"counter 0 sysclk wraps", 0, 0, 0, 0xFFF0},
        {"counter 2 sysclk/8, reset at 0xFFFF", 2, DIV8 | RESET_ON_TARGET, 0xFFFF, 0x7FFF8},
    };
    for (const auto& c : cases) {
        for (uint32_t cycles : {0u, 1u, 7u, 2146u, 2147u, 9000u, 70000u, 600000u}) {
            SetUp();
            program(c.counter, c.mode, c.target);
            timers_advance(c.start_cycles);
            const uint16_t told = timers_count_in(c.counter, cycles);
            if (cycles > 0)
                timers_advance(cycles);
            EXPECT_EQ(told, count(c.counter)) << c.name << ", " << cycles << " cycles";
        }
    }
    SetUp();
    program(1, ALT_SOURCE, 0);
    EXPECT_EQ(timers_cycles_per_tick(1), 2146u);
    program(2, DIV8, 0);
    EXPECT_EQ(timers_cycles_per_tick(2), 8u);
}

// Count reads note the clock; the last ones come back oldest first.
TEST_F(RootCounterTest, CountReadsNoteTheClock)
{
    uint64_t at[4] = {};
    EXPECT_EQ(timers_count_read_cycles(1, at, 2), 0u);
    // Five reads go in but four are kept, so the one at cycle 10 is lost. Asking for 3 gives 31,
    // 40 and 52; asking for 9 gives 4, which just fills the array.
    for (uint64_t cycle : {10u, 25u, 31u, 40u, 52u}) {
        psx_cycle_count = cycle;
        count(1);
    }
    // A mode read isn't noted: 52 must stay the newest entry.
    timers_read(reg(1, MODE));
    ASSERT_EQ(timers_count_read_cycles(1, at, 3), 3u);
    EXPECT_EQ(at[0], 31u);
    EXPECT_EQ(at[1], 40u);
    EXPECT_EQ(at[2], 52u);
    EXPECT_EQ(timers_count_read_cycles(1, at, 9), 4u);
    EXPECT_EQ(at[0], 25u);
    EXPECT_EQ(timers_count_read_cycles(0, at, 2), 0u);
}
