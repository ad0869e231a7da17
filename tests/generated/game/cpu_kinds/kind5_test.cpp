/*
 * Tests the kind 5 routines in two groups. The leaves press a button: one decides once whether to
 * press and loads a budget, another spends that budget call by call or hands back control. The
 * aiming routines 1190 and 1220 choose a path by a threshold, pass its gates, turn the angle
 * between the two objects into an octant and jump through a table to the code that sets held. Both
 * groups work on the same record, and the routines' callees are stubbed, so each gate can be
 * opened or closed separately.
 */
#include "cpu_kinds_rig.h"

namespace {

using namespace cpu_kinds_rig;

class KindFiveLeavesTest : public CpuKindsTest {};

TEST_F(KindFiveLeavesTest, OccasionalPress)
{
    struct Case {
        uint32_t state, countdown;
        std::vector<uint32_t> draws;
        uint32_t held, pressed;
    };
    const uint32_t H = 0x1234, P = 0x4321;
    // Only bit 0 of the state matters: 0xFE stops before the countdown is asked, while 0xFF goes
    // on. The two early exits zero the pressed word but keep held. A draw that misses, such as 51,
    // leaves both words as they were, whereas 0 and 50 write both.
    const Case cases[] = {{0xFE, 0, {}, H, 0},     {0x01, 1, {}, H, 0},        {0xFF, 0, {50}, 0x8000, 0x0010},
                          {0x01, 0, {0}, 0x8000, 0x0010}, {0x01, 0, {51}, H, P}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " countdown " << c.countdown);
        fill_record();
        poke_half(RECORD + 6, H);
        poke_half(RECORD + 8, P);
        poke_byte(OBJECT_0 + 0x4E, c.state);
        stub_result(COUNTDOWN_RUNNING, c.countdown);
        // The spare 0 would count as a hit if it were drawn, so a routine that draws too early
        // also fails on held and pressed.
        draws(c.draws.empty() ? std::vector<uint32_t>{0} : c.draws);
        calls.clear();
        snapshot_ram();
        run(OCCASIONAL_PRESS, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(count(COUNTDOWN_RUNNING), (c.state & 1) ? 1u : 0u);
        EXPECT_EQ(count(RANDOM), c.draws.size());
        EXPECT_EQ(peek_half(RECORD + 6), c.held);
        EXPECT_EQ(peek_half(RECORD + 8), c.pressed);
        expect_only_changed({{RECORD + 6, 4}, {STACK - 24, 24}});
    }
}

TEST_F(KindFiveLeavesTest, PressDecisionOncePerEpisode)
{
    struct Case {
        uint32_t decided, pressing, counter;
        std::vector<uint32_t> draws;
        uint32_t pressing_after, budget_after, counter_after, pressed;
    };
    // Both are marker values: they come back unchanged when the routine must not write the pressed
    // word or the budget.
    const uint32_t P = 0x5555, B = 77;
    // The counter is raised before the press is chosen, and the result follows its parity: 0
    // becomes 1 and presses 0x0010, 5 becomes 6 and releases with 0. For the budget, 170 modulo
    // 168 gives 2, 167 stays 167 and 168 gives 0. The decided byte is 1 after every row, so a
    // refusal is remembered as well and a later call does not draw again.
    const Case cases[] = {
        // the decision: one in ten, then a budget r2 mod 168; the first press on counter 1
        {0, 0, 0, {20, 170}, 1, 2, 1, 0x0010},
        {0, 0, 0, {0, 167}, 1, 167, 1, 0x0010},
        {0, 0, 5, {30, 168}, 1, 0, 6, 0},
        // no press decided: no second draw, the pressed word stays
        {0, 0, 0, {21}, 0, B, 0, P},
        // decided already: no draw
        {1, 1, 1, {}, 1, B, 2, 0},
        {1, 0, 1, {}, 0, B, 1, P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "decided " << c.decided << " counter " << c.counter);
        fill_record();
        poke_byte(RECORD + 1, 0);
        poke_byte(RECORD + 0x2E, c.decided);
        poke_byte(RECORD + 0x2F, c.pressing);
        poke(RECORD + 0x34, c.counter);
        poke(RECORD + 0x40, B);
        poke_half(RECORD + 8, P);
        draws(c.draws.empty() ? std::vector<uint32_t>{0} : c.draws);
        calls.clear();
        snapshot_ram();
        run(PRESS_DECISION, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(count(RANDOM), c.draws.size());
        EXPECT_EQ(peek_byte(RECORD + 0x2E), 1u);
        EXPECT_EQ(peek_byte(RECORD + 0x2F), c.pressing_after);
        EXPECT_EQ(peek(RECORD + 0x40), c.budget_after);
        EXPECT_EQ(peek(RECORD + 0x34), c.counter_after);
        EXPECT_EQ(peek_half(RECORD + 8), c.pressed);
        EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
        EXPECT_EQ(peek_half(RECORD + 0xC), DRIVEN);
        EXPECT_EQ(peek_byte(RECORD + 1), 1u);
        // The six bytes from offset 8 cover the pressed, command and mark half words; the two from
        // 0x2E cover the decided and pressing bytes.
        expect_only_changed({{RECORD + 1, 1}, {RECORD + 8, 6}, {RECORD + 0x2E, 2}, {RECORD + 0x34, 4},
                             {RECORD + 0x40, 4}, {STACK - 24, 24}});
    }
}

TEST_F(KindFiveLeavesTest, BudgetSpendHandsBackByFacingAndPosition)
{
    struct Case {
        uint32_t facing;
        int32_t own_x, other_x;
        bool hand_back;
    };
    // Control goes back when the object faces 0x8000 with its x below the other's, or 0x2000 with
    // its x above. Equal positions do not hand back. The comparison is signed: read as unsigned,
    // -5 would be larger than 7 and the first four rows would turn round. Facing is compared as a
    // whole value, so 0xA000, which has both bits, matches neither side.
    const Case cases[] = {{0x8000, -5, 7, true},  {0x8000, 7, -5, false}, {0x2000, 7, -5, true},
                          {0x2000, -5, 7, false}, {0x8000, 3, 3, false},  {0x2000, 3, 3, false},
                          {0xA000, -5, 7, false}, {0, 7, -5, false}};
    const uint32_t P = 0x7777;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.facing << std::dec << " " << c.own_x << " " << c.other_x);
        fill_record();
        // A budget of 3 and a counter of 0 tell the outcomes apart: handing back zeroes both,
        // while spending leaves 2 and 1.
        poke(RECORD + 0x40, 3);
        poke(RECORD + 0x34, 0);
        poke_byte(RECORD + 0x1B, 4);
        poke_half(RECORD + 8, P);
        poke_half(OBJECT_0 + 8, c.facing);
        poke(OBJECT_0 + 0x10, static_cast<uint32_t>(c.own_x));
        poke(OBJECT_1 + 0x10, static_cast<uint32_t>(c.other_x));
        run(BUDGET_SPEND, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(peek_half(RECORD + 0xA), c.hand_back ? 1u : DRIVEN);
        EXPECT_EQ(peek_half(RECORD + 0xC), c.hand_back ? 1u : DRIVEN);
        EXPECT_EQ(peek_byte(RECORD + 1), c.hand_back ? 0u : 1u);
        EXPECT_EQ(peek_byte(RECORD + 0x1B), c.hand_back ? 10u : 4u);
        EXPECT_EQ(peek(RECORD + 0x40), c.hand_back ? 0u : 2u);
        EXPECT_EQ(peek(RECORD + 0x34), c.hand_back ? 0u : 1u);
        // A hand-back does not touch the pressed word, so the marker survives; otherwise counter 1
        // is odd and gives a press.
        EXPECT_EQ(peek_half(RECORD + 8), c.hand_back ? P : 0x0010u);
    }
}

TEST_F(KindFiveLeavesTest, BudgetOfThreePressesReleasesPressesThenStops)
{
    fill_record();
    poke(RECORD + 0x40, 3);
    poke(RECORD + 0x34, 0);
    poke_half(OBJECT_0 + 8, 0x2000);
    poke(OBJECT_0 + 0x10, 0);
    // The own x of 0 is below 0x1000 while facing 0x2000, so the hand-back condition stays false
    // and the budget alone decides.
    poke(OBJECT_1 + 0x10, 0x1000);
    // The counter runs 1, 2, 3, giving press, release, press. The fourth call finds the budget at
    // 0 and changes neither counter nor pressed word, so the last 0x0010 remains.
    const uint32_t expected[] = {0x0010, 0, 0x0010, 0x0010};
    for (uint32_t i = 0; i < 4; ++i) {
        snapshot_ram();
        run(BUDGET_SPEND, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(peek_half(RECORD + 8), expected[i]) << i;
        EXPECT_EQ(peek(RECORD + 0x40), i < 3 ? 2 - i : 0u);
        EXPECT_EQ(peek(RECORD + 0x34), i < 3 ? i + 1 : 3u);
    }
    // The snapshot is retaken in each pass, so this covers the fourth call alone: with the budget
    // spent, the pressed word, counter and budget must not change at all.
    expect_only_changed({{RECORD + 1, 1}, {RECORD + 0xA, 4}});
}

// The aiming steps: tables planted with the entries in a permuted order; objects and the
// other side record for the two paths.
class AimTest : public CpuKindsTest {
protected:
    // octant i reaches case k = ORDER[i]
    static constexpr uint32_t ORDER[8] = {3, 6, 0, 5, 7, 1, 4, 2};
    // per case: the selector and the vertical part
    static constexpr int32_t SELECTOR[8] = {0, 0, -1, 1, 1, 1, 0, -1};
    // For a facing of 0x2000 or 0x8000, selector 1 adds the facing's own bit, 0 adds the opposite
    // one and -1 adds none.
    static constexpr uint32_t VERTICAL[8] = {0, 0x1000, 0x1000, 0x1000, 0, 0x4000, 0x4000, 0x4000};

    void SetUp() override
    {
        // The base fixture comes first, as the steps below add to the state it prepares.
        CpuKindsTest::SetUp();
        plant_table(AIM_UPPER_TABLE, AIM_UPPER_CASES, ORDER);
        plant_table(AIM_LOWER_TABLE, AIM_LOWER_CASES, ORDER);
        plant_table(AIM_FIRST_TABLE, AIM_FIRST_CASES, ORDER);
        plant_table(AIM_SECOND_TABLE, AIM_SECOND_CASES, ORDER);
        stub_doubles();
        // These defaults let an aim through: countdown not running, flag set and a draw of 0.
        // Tests then close single gates.
        stub_result(COUNTDOWN_RUNNING, 0);
        stub_result(SIDE_FLAG_2, 1);
        stub_result(ARCTANGENT, 0);
        draws({0});
        // the other side record as the fifth argument
        poke(STACK + 16, SIDE_1);
        poke_half(OBJECT_0 + 8, 0x2000);
        poke(OBJECT_0 + 0x10, 0x30000);
        poke(OBJECT_0 + 0x14, 0xB000);
        poke(OBJECT_1 + 0x10, 0x20000);
        poke(OBJECT_1 + 0x14, 0x1000);
        poke_byte(OBJECT_0 + 0x58, 0);
    }

    static uint32_t held_for(uint32_t octant, uint32_t facing)
    {
        // Octant 0 reaches case 3, selector 1 with 0x1000: facing 0x2000 holds 0x3000 and facing
        // 0x8000 holds 0x9000. Octant 1 reaches case 6, selector 0 with 0x4000, and gives 0xC000
        // and 0x6000 for the same facings.
        const uint32_t k = ORDER[octant];
        uint32_t h = VERTICAL[k];
        if (SELECTOR[k] >= 0 && (facing == 0x2000 || facing == 0x8000))
            h |= (SELECTOR[k] == 1) == (facing == 0x2000) ? 0x2000 : 0x8000;
        return h;
    }

    void prepare()
    {
        fill_record();
        // 0x99 is no octant, so finding it afterwards shows that no aim was stored. Tests that
        // need a valid earlier octant poke it after this call.
        poke(OCTANT_WORD, 0x99);
        calls.clear();
    }

    // An aim left these: the octant word, held, pressed 0x10, nothing else of the record.
    void expect_aim(uint32_t octant, uint32_t facing)
    {
        EXPECT_EQ(peek(OCTANT_WORD), octant);
        EXPECT_EQ(peek_half(RECORD + 6), held_for(octant, facing));
        EXPECT_EQ(peek_half(RECORD + 8), 0x0010u);
    }
    void expect_no_aim(uint32_t frame)
    {
        // The frame is the stack space the routine may use below STACK: 32 bytes for 1190. A
        // refused aim must leave the whole record alone.
        EXPECT_EQ(peek(OCTANT_WORD), 0x99u);
        expect_only_changed({{STACK - frame, frame}});
    }
};

TEST_F(AimTest, VariantElevenNinetyPaths)
{
    struct Case {
        int32_t w;
        uint32_t flag, countdown, draw;
        bool aims;
        size_t flags_asked, countdowns_asked, draws_made;
    };
    const Case cases[] = {
        {77415, 0, 0, 5, true, 0, 1, 0},     // upper: countdown only
        {77415, 1, 1, 0, false, 0, 1, 0},
        {77414, 0, 0, 0, false, 1, 0, 0},    // lower: flag, countdown, draw, stopping at the first failure
        {77414, 1, 1, 0, false, 1, 1, 0},
        {77414, 1, 0, 21, false, 1, 1, 1},
        {77414, 1, 0, 0, true, 1, 1, 1},
        {-5, 1, 0, 40, true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "W " << c.w << " flag " << c.flag << " countdown " << c.countdown);
        prepare();
        poke(OBJECT_0 + 0x50, static_cast<uint32_t>(c.w));
        stub_result(SIDE_FLAG_2, c.flag);
        stub_result(COUNTDOWN_RUNNING, c.countdown);
        draws({c.draw});
        stub_result(ARCTANGENT, 512 * 3);
        snapshot_ram();
        run(AIM_1190, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(count(SIDE_FLAG_2), c.flags_asked);
        EXPECT_EQ(count(COUNTDOWN_RUNNING), c.countdowns_asked);
        EXPECT_EQ(count(RANDOM), c.draws_made);
        if (c.flags_asked) {
            EXPECT_EQ(calls_to(SIDE_FLAG_2)[0].a[0], SIDE_1);
        }
        const auto less = calls_to(DOUBLE_LESS);
        ASSERT_EQ(less.size(), 1u);
        // The two words form the double 77414.4, low word first, which is why 77414 falls on the
        // lower path and 77415 on the upper.
        EXPECT_EQ(less[0].a[2], 0x66666666u);
        EXPECT_EQ(less[0].a[3], 0x40F2E666u);
        if (c.aims) {
            expect_aim(3, 0x2000);
            expect_only_changed({{RECORD + 6, 4}, {OCTANT_WORD, 4}, {STACK - 32, 32}});
        } else {
            expect_no_aim(32);
        }
    }
}

// Offset 12 is entry 3 of a table of four-byte words. Case 4 has no vertical part, so a changed
// table yields 0x2000, while the untouched ones still lead octant 3 to case 5 and yield 0x6000.
// Each routine runs once on each path.
TEST_F(AimTest, TheTwoStepsOfEachRoutineUseTheirOwnTables)
{
    // the upper table's octant 3 entry changed to the first case: only the upper step sees it
    text_word(AIM_UPPER_TABLE + 12, AIM_UPPER_CASES[4]);
    text_word(AIM_SECOND_TABLE + 12, AIM_SECOND_CASES[4]);
    stub_result(ARCTANGENT, 512 * 3);
    for (int32_t w : {77415, 0}) {
        prepare();
        poke(OBJECT_0 + 0x50, static_cast<uint32_t>(w));
        run(AIM_1190, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(peek_half(RECORD + 6), w ? 0x2000u : held_for(3, 0x2000)) << w;
    }
    stub_result(AIM_VALUE_CODE[0], 90000);
    for (uint32_t n : {0u, 3u}) {
        prepare();
        stub_result(AIM_COUNT_CODE[0], n);
        // The second path requires an earlier octant of 5, 6 or 7, so 0x99 from prepare has to be
        // replaced.
        poke(OCTANT_WORD, 6);
        run(AIM_1220, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(peek_half(RECORD + 6), n ? 0x2000u : held_for(3, 0x2000)) << n;
    }
}

TEST_F(AimTest, OctantFromTheAngleAndTheLevelCase)
{
    struct Case {
        int32_t dx;  // P.x - Q.x
        int32_t angle;
        uint32_t octant;
    };
    // The octant is the angle plus 256, taken modulo 4096 and divided by 512. So 255 gives 511 and
    // octant 0, 256 gives 512 and octant 1, and -257 wraps to 4095 and octant 7. With dx 0 the
    // arctangent is not called; here dy is 0x7800 and the octant is 6.
    const Case cases[] = {{5, -1, 0},      {5, 255, 0},    {5, 256, 1},     {5, 3839, 7},  {-5, 2048, 4},
                          {-5, -2048, 4},  {5, -256, 0},   {5, -257, 7},    {5, 1024, 2},  {0, 0, 6}};
    poke(OBJECT_0 + 0x50, 100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " angle " << c.angle);
        prepare();
        poke(OBJECT_0 + 0x10, static_cast<uint32_t>(0x20000 + c.dx));
        stub_result(ARCTANGENT, static_cast<uint32_t>(c.angle));
        run(AIM_1190, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        const auto atan = calls_to(ARCTANGENT);
        if (c.dx == 0) {
            EXPECT_TRUE(atan.empty());
        } else {
            ASSERT_EQ(atan.size(), 1u);
            EXPECT_EQ(atan[0].a[0], 0xB000u - 0x2800u - 0x1000u);  // dy
            EXPECT_EQ(atan[0].a[1], static_cast<uint32_t>(c.dx));
        }
        expect_aim(c.octant, 0x2000);
    }
}

TEST_F(AimTest, CaseEntriesWithTheFacing)
{
    poke(OBJECT_0 + 0x50, 100000);
    for (uint32_t facing : {0x2000u, 0x8000u, 0u, 0xA000u})
        for (uint32_t octant = 0; octant < 8; ++octant) {
            SCOPED_TRACE(testing::Message() << std::hex << "facing " << facing << " octant " << octant);
            prepare();
            // All bits are set beforehand, so a routine that merged its bits into held instead of
            // replacing it would fail.
            poke_half(RECORD + 6, 0xFFFF);
            poke_half(OBJECT_0 + 8, facing);
            // A multiple of 512 lies in the middle of its octant, away from the rounding edges
            // tested above.
            stub_result(ARCTANGENT, 512 * octant);
            run(AIM_1190, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
            expect_aim(octant, facing);
        }
}

TEST_F(AimTest, VariantTwelveTwentyAsksTheCodeTwiceThenDecides)
{
    struct Case {
        int32_t v;
        uint32_t n_word, octant, y, countdown, draw;
        bool aims;
        size_t countdowns_asked, draws_made;
    };
    // The second path checks V, the earlier octant and y before it asks for the countdown, so
    // those rows expect no calls at all. It needs V of at least 0x4000, octant 5 to 7 and y above
    // 0xA200; then a stopped countdown and a draw, where 0 and 3 aim and 4 does not. The first
    // path asks for the countdown only.
    const Case cases[] = {
        {83047, 0x102, 0, 0, 0, 0, true, 1, 0},          // first path: N = 2 from 0x102
        {83047, 2, 0, 0, 1, 0, false, 1, 0},
        {83047, 3, 5, 0xA201, 0, 3, true, 1, 1},         // N = 3: second path, V >= 0x4000
        {83046, 2, 7, 0xA201, 0, 0, true, 1, 1},
        {83046, 2, 6, 0xA201, 0, 4, false, 1, 1},
        {83046, 2, 6, 0xA201, 1, 0, false, 1, 0},
        {83046, 2, 6, 0xA200, 0, 0, false, 0, 0},
        {0x3FFF, 2, 6, 0xA201, 0, 0, false, 0, 0},
        {0x4000, 2, 6, 0xA201, 0, 0, true, 1, 1},
        {83046, 2, 4, 0xA201, 0, 0, false, 0, 0},
        {83046, 2, 8, 0xA201, 0, 0, false, 0, 0},
        {83046, 2, 0, 0xA201, 0, 0, false, 0, 0},
    };
    poke(OBJECT_0 + 0x10, 0x20000 + 5);
    for (uint32_t side = 0; side < 2; ++side)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "side " << side << " V " << c.v << " N " << c.n_word << " octant "
                                            << c.octant);
            prepare();
            const uint32_t own = object(side), other = object(side ^ 1);
            poke_half(own + 8, 0x2000);
            poke(own + 0x10, 0x20005);
            poke(own + 0x14, c.y);
            poke(other + 0x10, 0x20000);
            poke(other + 0x14, 0x1000);
            poke_byte(own + 0x58, side);
            poke(OCTANT_WORD, c.octant);
            // the first call leaves a0 changed: the second finds it so
            stub(AIM_VALUE_CODE[side], {[](CPUState& cs) { cs.gpr[psx::A0] = 0x1234; }, {static_cast<uint32_t>(c.v)}, {}, false});
            stub_result(AIM_COUNT_CODE[side], c.n_word);
            // The opposite side's code is stubbed too, so that a call to the wrong side shows up
            // in the counts below.
            stub_result(AIM_VALUE_CODE[side ^ 1], 0);
            stub_result(AIM_COUNT_CODE[side ^ 1], 0);
            stub_result(COUNTDOWN_RUNNING, c.countdown);
            draws({c.draw});
            stub_result(ARCTANGENT, 512 * 5);
            snapshot_ram();
            run(AIM_1220, RECORD, own, other, side_record(side));
            const auto first = calls_to(AIM_VALUE_CODE[side]);
            const auto second = calls_to(AIM_COUNT_CODE[side]);
            ASSERT_EQ(first.size(), 1u);
            ASSERT_EQ(second.size(), 1u);
            EXPECT_EQ(count(AIM_VALUE_CODE[side ^ 1]) + count(AIM_COUNT_CODE[side ^ 1]), 0u);
            EXPECT_EQ(first[0].a[0], RECORD);
            EXPECT_EQ(first[0].a[1], own);
            EXPECT_EQ(first[0].a[2], other);
            EXPECT_EQ(first[0].a[3], side_record(side));
            // The routine does not reload a0 between the two calls, so the second receives
            // whatever the first left there.
            EXPECT_EQ(second[0].a[0], 0x1234u);
            EXPECT_EQ(calls_to(INT_TO_DOUBLE)[0].a[0], static_cast<uint32_t>(c.v));
            // This high word puts the threshold between 83046 and 83047, whatever the low word is.
            EXPECT_EQ(calls_to(DOUBLE_LESS)[0].a[3], 0x40F44666u);
            EXPECT_EQ(count(COUNTDOWN_RUNNING), c.countdowns_asked);
            EXPECT_EQ(count(RANDOM), c.draws_made);
            if (c.aims) {
                EXPECT_EQ(peek(OCTANT_WORD), 5u);
                EXPECT_EQ(peek_half(RECORD + 6), held_for(5, 0x2000));
                EXPECT_EQ(peek_half(RECORD + 8), 0x0010u);
                expect_only_changed({{RECORD + 6, 4}, {OCTANT_WORD, 4}, {STACK - 40, 40}});
            } else {
                expect_only_changed({{STACK - 40, 40}});
            }
        }
}

} // namespace
