/*
 * Checks the routines that answer questions about the two sides: which object of one side overlaps
 * the other side's object, whether a facing chance succeeds, and what a side's record and the CPU
 * flags say. Helpers such as the box test and the random draw are stubbed, so a case fixes their
 * answers and the test sees how the routine combines them. The fixture's set of overlapping
 * objects is read by the box stub at call time, so a case can replace it between runs.
 */
#include "characters_rig.h"

#include <set>
#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t OBJECTS = 0x80089030, OBJECT_TABLES = 0x800913C8;
constexpr uint32_t SIDE_OBJECT_TABLE = 0x80032318, BOX_OVERLAP = 0x800318F0;
constexpr uint32_t HEALTH_AT_MOST_5E = 0x8001991C;
constexpr uint32_t RECORD = 0x80095DD0;

uint32_t object(uint32_t side) { return OBJECTS + 0xFC * side; }

class SideQueryTest : public CharactersTest {
protected:
    std::set<uint32_t> overlapping;

    void SetUp() override
    {
        CharactersTest::SetUp();
        stub(SIDE_OBJECT_TABLE, {[](CPUState& c) { c.gpr[psx::V0] = OBJECT_TABLES + 0x600 * c.gpr[psx::A0]; }, {}, {}, false});
        // The answer depends on the first argument alone, so the set lists candidates of side B.
        stub(BOX_OVERLAP, {[this](CPUState& c) { c.gpr[psx::V0] = overlapping.count(c.gpr[psx::A0]) ? 3 : 0; }, {}, {}, false});
    }

    // Registers an object of side B in slot i.
    static void register_slot(uint32_t side, uint32_t i, uint32_t obj, bool skipped = false)
    {
        // A side's table takes 0x600 bytes: 64 pointers fill the first 0x100, and 64 records of 20
        // bytes fill the rest. Bit 0 of the half-word at 0xA marks a slot to be skipped.
        const uint32_t table = OBJECT_TABLES + 0x600 * side;
        poke(table + 4 * i, obj);
        poke_half(table + 0x100 + 20 * i + 0xA, skipped ? 0x3 : 0x2);
    }
};

TEST_F(SideQueryTest, OverlapQueryKeepsTheHighestSlotAndPrefersTheOwnObject)
{
    struct Case {
        std::set<uint32_t> overlapping;
        uint32_t expected;
    };
    const uint32_t o3 = 0x800A0000, o10 = 0x800A0100, o20 = 0x800A0200;
    register_slot(1, 3, o3);
    register_slot(1, 10, o10);
    register_slot(1, 20, o20, true);  // skipped even when it overlaps
    // Candidates are tried in rising slot order with the side's own object last, and a later hit
    // replaces an earlier one. With slots 3 and 10 both overlapping, slot 10 is returned.
    const std::vector<Case> cases = {
        {{}, 0},
        {{o3}, o3},
        {{o3, o10}, o10},
        {{o3, o10, object(1)}, object(1)},
        {{o20}, 0},
    };
    for (const Case& c : cases) {
        overlapping = c.overlapping;
        calls.clear();
        EXPECT_EQ(run(OVERLAPPING_OBJECT, 0, 1), c.expected);
        const auto collections = calls_to(BOX_OVERLAP);
        // The count stays at three for every case, so an early hit must not end the search.
        ASSERT_EQ(collections.size(), 3u);  // two unskipped slots and side B's own object
        EXPECT_EQ(collections[0].a[0], o3);
        EXPECT_EQ(collections[1].a[0], o10);
        EXPECT_EQ(collections[2].a[0], object(1));
        for (const Call& k : collections) {
            EXPECT_EQ(k.a[1], object(0));
            EXPECT_EQ(k.a[2], STACK - 56 + 0x10);
            EXPECT_EQ(k.a[3], STACK - 56 + 0x14);
        }
        EXPECT_EQ(calls_to(SIDE_OBJECT_TABLE).at(0).a[0], 1u);
    }
}

TEST_F(SideQueryTest, FacingChanceDrawsOnEveryCall)
{
    struct Case {
        uint32_t draw;
        uint16_t facing, side_facing;
        uint32_t result;
    };
    // Draws 0 and 60 succeed with differing facings but 31 does not, so the draw is not simply
    // held against an upper limit. The last row has equal facings and fails.
    const std::vector<Case> cases = {
        {0, 0x2000, 0x8000, 1}, {60, 0x8000, 0x2000, 1}, {31, 0x2000, 0x8000, 0}, {30, 0x2000, 0x2000, 0}};
    for (const Case& c : cases) {
        // Both fields are set again per case because a success overwrites them.
        poke_half(RECORD + 0xA, 5);
        poke_byte(RECORD + 1, 1);
        poke_half(object(0) + 8, c.facing);
        poke_half(side_record(0) + 0x138, c.side_facing);
        stub_result(RANDOM, c.draw);
        calls.clear();
        snapshot_ram();
        EXPECT_EQ(run(FACING_CHANCE_ROUTINE, RECORD, object(0), side_record(0)), c.result) << c.draw;
        // The draw is expected even when the facings are equal, so the random sequence advances by
        // one on each call.
        EXPECT_EQ(count(RANDOM), 1u);
        EXPECT_EQ(peek_half(RECORD + 0xA), c.result ? 0x1Du : 5u);
        EXPECT_EQ(peek_byte(RECORD + 1), c.result ? 0u : 1u);
        expect_only_changed({{RECORD + 0xA, 2}, {RECORD + 1, 1}, {STACK - 32, 32}});
    }
}

TEST_F(SideQueryTest, SideRecordPredicates)
{
    stub(HEALTH_AT_MOST_5E, {[](CPUState& c) {
                                 c.gpr[psx::V0] = static_cast<int16_t>(peek_half(c.gpr[psx::A0])) <= 0x5E ? 1 : 0;
                             },
                             {},
                             {},
                             false});
    // The helper's stub answers 1 for 0 as well, yet a value of 0 must give 0, so the routine
    // excludes it itself. The value is signed, and -3 counts as drawn.
    const std::vector<std::pair<int16_t, uint32_t>> bars = {{0x5E, 1}, {0x5F, 0}, {0, 0}, {-3, 1}};
    for (const auto& [bar, expected] : bars) {
        poke_half(side_record(1), static_cast<uint16_t>(bar));
        EXPECT_EQ(run(SIDE_BAR_DRAWN, 0x12345, side_record(1)), expected) << bar;
        EXPECT_EQ(calls.back().a[0], side_record(1));
    }
    struct Flags {
        uint8_t side0, side1;
        uint32_t any_one, none;
    };
    // One query looks for a flag equal to 1, the other for both flags being 0. A flag of 2
    // therefore gives 0 from both, and {1, 3} still counts as having a one.
    const std::vector<Flags> flags = {{0, 0, 0, 1}, {2, 0, 0, 0}, {0, 2, 0, 0}, {0, 1, 1, 0}, {1, 3, 1, 0}};
    for (const Flags& f : flags) {
        poke_byte(0x8007CB78, f.side0);
        poke_byte(0x8007CE48, f.side1);
        EXPECT_EQ(run(ANY_CPU_FLAG_ONE), f.any_one) << int(f.side0) << int(f.side1);
        EXPECT_EQ(run(NO_CPU_SIDE), f.none) << int(f.side0) << int(f.side1);
    }
}

} // namespace
