#include "cpu_kinds_rig.h"

namespace {

using namespace cpu_kinds_rig;

class RandomWalkTest : public CpuKindsTest {};

TEST_F(RandomWalkTest, PhasesCountsAndPress)
{
    struct Case {
        uint32_t count, left, phase, direction;  // bytes +0x2E, +0x30, +0x2F, +0x31 before
        uint32_t facing;
        int32_t dx;
        std::vector<uint32_t> draws;
        uint32_t phase_after, left_after, direction_after, held, pressed;
    };
    const uint32_t H = 0x1111, P = 0x2222;  // pad words before
    const Case cases[] = {
        // count 0: a phase is drawn whatever +0x30 holds; forward by the facing
        {0, 5, 2, 0, 0x2000, 0, {1, 3}, 1, 5, 0, 0x2000, P},
        {0, 5, 2, 0, 0x8000, 0, {5, 3}, 1, 5, 0, 0x8000, P},
        // +0x30 non-zero: the phase stays; back by the facing; r mod 40 = 0 presses
        {5, 5, 2, 0, 0x8000, 0, {40}, 2, 5, 0, 0x2000, 0x0080},
        {5, 5, 2, 0, 0x2000, 0, {41}, 2, 5, 0, 0x8000, P},
        // +0x2E wraps to 0 on the next call; the countdown goes on in phase 3
        {255, 3, 3, 1, 0x2000, 0, {1}, 3, 2, 1, 0x8000, P},
        {4, 3, 3, 0, 0x2000, 0, {1}, 3, 2, 0, 0x2000, P},
        // after the wrap a phase is drawn mid-countdown; outside phase 3 the rest is kept
        {0, 5, 3, 1, 0x2000, 0, {2, 1}, 2, 5, 1, 0x8000, P},
        {0, 5, 3, 1, 0x2000, 0, {7, 1}, 3, 4, 1, 0x8000, P},
        // phase 3 drawn: count r mod 200, then direction r mod 2; a count of 0 becomes 255
        {9, 0, 0, 0, 0x2000, 0, {3, 200, 1, 7}, 3, 255, 1, 0x8000, P},
        {9, 0, 0, 0, 0x2000, 0, {7, 401, 2, 7}, 3, 0, 0, 0x2000, P},
        // approach: stand inside 4096, else toward the other side by the facing
        {0, 0, 1, 0, 0x2000, 4095, {0, 80}, 0, 0, 0, 0, 0x0080},
        {0, 0, 1, 0, 0x2000, -4095, {0, 1}, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 0x2000, 0, {0, 1}, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 0x2000, 4096, {0, 1}, 0, 0, 0, 0x2000, 0},
        {0, 0, 1, 0, 0x8000, 4096, {0, 1}, 0, 0, 0, 0x8000, 0},
        {0, 0, 1, 0, 0x8000, -4096, {0, 1}, 0, 0, 0, 0x2000, 0},
        {0, 0, 1, 0, 0x2000, -5000, {0, 1}, 0, 0, 0, 0x8000, 0},
        // a phase value outside 0-3 writes no pad word
        {8, 6, 7, 0, 0x2000, 0, {40}, 7, 6, 0, H, 0x0080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " phase " << c.phase << " dx " << c.dx);
        fill_record();
        poke_byte(RECORD + 0x2E, c.count);
        poke_byte(RECORD + 0x30, c.left);
        poke_byte(RECORD + 0x2F, c.phase);
        poke_byte(RECORD + 0x31, c.direction);
        poke_half(RECORD + 6, H);
        poke_half(RECORD + 8, P);
        poke_half(OBJECT_0 + 8, c.facing);
        poke(OBJECT_0 + 0x10, 0x40000);
        poke(OBJECT_1 + 0x10, static_cast<uint32_t>(0x40000 + c.dx));
        draws(c.draws);
        calls.clear();
        snapshot_ram();
        run(RANDOM_WALK, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(count(RANDOM), c.draws.size());
        EXPECT_EQ(peek_byte(RECORD + 0x2E), (c.count + 1) & 0xFF);
        EXPECT_EQ(peek_byte(RECORD + 0x2F), c.phase_after);
        EXPECT_EQ(peek_byte(RECORD + 0x30), c.left_after);
        EXPECT_EQ(peek_byte(RECORD + 0x31), c.direction_after);
        EXPECT_EQ(peek_half(RECORD + 6), c.held);
        EXPECT_EQ(peek_half(RECORD + 8), c.pressed);
        EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
        EXPECT_EQ(peek_half(RECORD + 0xC), DRIVEN);
        EXPECT_EQ(peek_byte(RECORD + 1), 1u);
        expect_only_changed({{RECORD + 1, 1}, {RECORD + 6, 8}, {RECORD + 0x2E, 4}, {STACK - 40, 40}});
    }
}

class WatchObjectTest : public CpuKindsTest {
protected:
    static constexpr uint32_t WATCHED = OBJECT_POOL + OBJECT_SIZE * 5;
    static constexpr uint32_t ENTRIES[4] = {WATCH_NEAR_PRESS, WATCH_COUNT_PRESS, WATCH_FLAG_COUNT, WATCH_RETURN};
    static constexpr uint32_t NEAR = 0, COUNT = 1, FLAG = 2, NOTHING = 3;

    void SetUp() override
    {
        CpuKindsTest::SetUp();
        // variants 0-4 to count, near, flag, return, near
        const uint32_t order[5] = {COUNT, NEAR, FLAG, NOTHING, NEAR};
        plant_table(WATCH_TABLE, ENTRIES, order, 5);
        poke_byte(OBJECT_0 + 0x58, 0);
        poke_byte(OBJECT_1 + 0x58, 1);
    }

    static uint32_t variant_of(uint32_t handler) { return handler == COUNT ? 0 : handler == NEAR ? 1 : handler == FLAG ? 2 : 3; }

    // The watched object at other x - dx; record fields as given.
    void prepare(uint32_t side, int32_t dx, uint32_t variant, uint32_t index, uint32_t count, uint32_t taken)
    {
        fill_record();
        poke_byte(RECORD + 0x31, index);
        poke_byte(RECORD + 0x30, count);
        poke_byte(RECORD + 0x2F, taken);
        poke(RECORD + 0x34, 0);
        poke_half(WATCHED + 0x46, variant);
        poke(object(side ^ 1) + 0x10, 0x100000);
        poke(WATCHED + 0x10, static_cast<uint32_t>(0x100000 - dx));
        stub(WATCHED_OBJECT_CODE[side], {{}, {WATCHED}, {}, false});
        stub(WATCHED_OBJECT_CODE[side ^ 1], {{}, {0}, {}, false});
        calls.clear();
    }

    void watch(uint32_t side) { run(WATCH_OBJECT, RECORD, object(side), object(side ^ 1), side_record(side)); }
};

TEST_F(WatchObjectTest, NoObjectOnlyMarksTheRecord)
{
    fill_record();
    stub(WATCHED_OBJECT_CODE[0], {{}, {0}, {}, false});
    snapshot_ram();
    watch(0);
    EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
    EXPECT_EQ(peek_half(RECORD + 0xC), DRIVEN);
    EXPECT_EQ(peek_byte(RECORD + 1), 1u);
    expect_only_changed({{RECORD + 1, 1}, {RECORD + 0xA, 4}, {STACK - 32, 32}});
}

TEST_F(WatchObjectTest, EachSideCallsItsOwnCodeWithTheArgumentsAsReceived)
{
    for (uint32_t side = 0; side < 2; ++side) {
        prepare(side, 0x100, 7, 0, 0, 0);
        watch(side);
        const auto c = calls_to(WATCHED_OBJECT_CODE[side]);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(count(WATCHED_OBJECT_CODE[side ^ 1]), 0u);
        EXPECT_EQ(c[0].a[0], RECORD);
        EXPECT_EQ(c[0].a[1], object(side));
        EXPECT_EQ(c[0].a[2], object(side ^ 1));
        EXPECT_EQ(c[0].a[3], side_record(side));
    }
}

TEST_F(WatchObjectTest, FirstDxKeptAndFramesCounted)
{
    for (uint32_t variant : {5u, 0xFFFFu}) {
        prepare(0, -0x1234, variant, 0, 0, 0);
        poke_half(RECORD + 6, 0x1111);
        poke_half(RECORD + 8, 0x2222);
        watch(0);
        EXPECT_EQ(peek(RECORD + 0x38), static_cast<uint32_t>(-0x1234));
        EXPECT_EQ(peek(RECORD + 0x34), 1u);
        EXPECT_EQ(peek_half(RECORD + 6), 0u);
        EXPECT_EQ(peek_half(RECORD + 8), 0u);
        // the second frame keeps the first dx
        poke(WATCHED + 0x10, 0);
        watch(0);
        EXPECT_EQ(peek(RECORD + 0x38), static_cast<uint32_t>(-0x1234));
        EXPECT_EQ(peek(RECORD + 0x34), 2u);
        EXPECT_TRUE(calls_to(RANDOM).empty());
    }
}

TEST_F(WatchObjectTest, HandlersByDistanceDrawAndCount)
{
    struct Case {
        uint32_t handler;
        int32_t dx;
        uint32_t index, count, taken;
        std::vector<uint32_t> draws;
        uint32_t pressed, index_after, count_after, taken_after;
        uint32_t flags = 0;
    };
    const Case cases[] = {
        // near press: within 0x3000 and r mod 5 = 0
        {NEAR, 0x2FFF, 0, 0, 0, {5}, 0x0020, 1, 0, 0},
        {NEAR, -0x2FFF, 1, 0, 0, {0}, 0x0010, 2, 0, 0},
        {NEAR, 0x2FFF, 2, 0, 0, {6}, 0, 2, 0, 0},
        {NEAR, 0x3000, 0, 0, 0, {}, 0, 0, 0, 0},
        {NEAR, -0x3000, 0, 0, 0, {}, 0, 0, 0, 0},
        // past the sequence the index counts on without a press, wrapping at 256
        {NEAR, 0, 3, 0, 0, {0}, 0, 4, 0, 0},
        {NEAR, 0, 255, 0, 0, {0}, 0, 0, 0, 0},
        // count press, first press: only r mod 10, whatever the distance
        {COUNT, 0x7000, 0, 4, 4, {10}, 0x0020, 1, 4, 4},
        {COUNT, 0, 0, 4, 0, {11}, 0, 0, 4, 0},
        // later presses: a new count, taken whether near or not
        {COUNT, 0x2FFF, 1, 3, 2, {}, 0x0010, 2, 3, 3},
        {COUNT, 0x3000, 1, 3, 2, {}, 0, 1, 3, 3},
        {COUNT, 0, 2, 3, 3, {}, 0, 2, 3, 3},
        {COUNT, 0, 2, 0, 3, {}, 0, 2, 0, 3},
        {COUNT, 0, 2, 4, 3, {}, 0x0080, 3, 4, 4},
        // flag count: +1 on flag bit 0x8
        {FLAG, 0, 0, 255, 0, {}, 0, 0, 0, 0, 0x8},
        {FLAG, 0, 0, 6, 0, {}, 0, 0, 6, 0, 0xFFFFFFF7},
        {NOTHING, 0, 0, 6, 0, {}, 0, 0, 6, 0, 0x8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handler " << c.handler << " dx " << c.dx << " index " << c.index);
        prepare(0, c.dx, variant_of(c.handler), c.index, c.count, c.taken);
        poke(WATCHED + 0x6C, c.flags);
        draws(c.draws.empty() ? std::vector<uint32_t>{1} : c.draws);
        snapshot_ram();
        watch(0);
        EXPECT_EQ(count(RANDOM), c.draws.size());
        EXPECT_EQ(peek_half(RECORD + 6), 0u);
        EXPECT_EQ(peek_half(RECORD + 8), c.pressed);
        EXPECT_EQ(peek_byte(RECORD + 0x31), c.index_after);
        EXPECT_EQ(peek_byte(RECORD + 0x30), c.count_after);
        EXPECT_EQ(peek_byte(RECORD + 0x2F), c.taken_after);
        expect_only_changed({{RECORD + 1, 1}, {RECORD + 6, 8}, {RECORD + 0x2F, 3}, {RECORD + 0x34, 8}, {STACK - 32, 32}});
    }
}

} // namespace
