/*
 * Tests the small leaf routines behind the kinds: a count classifier, a sign test, a button
 * sequence, a direction table, an angle-to-octant conversion and a repeated press. Inputs are
 * poked into emulated memory or passed as arguments, and results are read back from the record and
 * from registers. Several checks cover registers other than the return value, so the register
 * state the routines leave behind is part of what is pinned down. The case tables sit on the edges
 * where a result changes or a value wraps.
 */
#include "cpu_kinds_rig.h"

namespace {

using namespace cpu_kinds_rig;

class CountClassTest : public CpuKindsTest {};

TEST_F(CountClassTest, ClassByTheLowByteOrForced)
{
    struct Case {
        uint32_t count, force, cls;
    };
    // Low bytes 0 to 4 give class 0, 5 to 8 give 1 and 9 upwards give 2. Higher bits are dropped:
    // 0x104 counts as 4 and gives class 0. A force half other than zero gives class 2 whatever the
    // count.
    const Case cases[] = {{0, 0, 0},      {4, 0, 0},      {5, 0, 1},      {8, 0, 1},     {9, 0, 2},
                          {255, 0, 2},    {0x104, 0, 0},  {0x1FF, 0, 2},  {0, 1, 2},     {0, 0x8000, 2},
                          {0, 0xFFFF, 2}, {5, 0x7FFF, 2}};
    const uint32_t dest = RECORD;
    for (const Case& c : cases) {
        // A full word of known bytes, so that a store wider than one byte would be caught by the
        // memory check.
        poke(dest, 0x55667788);
        poke_half(CLASS_FORCE_HALF, c.force);
        snapshot_ram();
        const uint32_t v0 = run(COUNT_CLASS, dest, c.count);
        EXPECT_EQ(peek_byte(dest), c.cls) << c.count << " " << c.force;
        EXPECT_EQ(ctx.gpr[psx::V1], c.cls);
        // The force half comes back sign-extended: 0x8000 returns 0xFFFF8000.
        EXPECT_EQ(v0, static_cast<uint32_t>(static_cast<int16_t>(c.force)));
        EXPECT_EQ(ctx.gpr[psx::A1], c.count & 0xFF);
        expect_only_changed({{dest, 1}});
    }
}

class SignSequenceTest : public CpuKindsTest {};

TEST_F(SignSequenceTest, SignTest)
{
    // The result is the inverted top bit, so zero counts as not negative.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 1}, {1, 1}, {0x7FFFFFFF, 1}, {0x80000000, 0}, {0xFFFFFFFF, 0}};
    for (auto [a0, result] : cases) {
        snapshot_ram();
        EXPECT_EQ(run(SIGN_TEST, a0), result) << a0;
        expect_only_changed({});
    }
}

TEST_F(SignSequenceTest, SequenceStepPressesThreeButtonsThenCounts)
{
    struct Case {
        uint32_t counter, pressed_before, pressed_after, counter_after;
    };
    // Counters 0, 1 and 2 replace the pressed half with one bit each; from 3 on it stays as it
    // was. The counter still advances and wraps as a byte, so 255 is stored back as 0.
    const Case cases[] = {{0, 0x1234, 0x0020, 1}, {1, 0xFFFF, 0x0010, 2}, {2, 0, 0x0080, 3},
                          {3, 0x1234, 0x1234, 4}, {255, 0x4321, 0x4321, 0}};
    for (const Case& c : cases) {
        fill_record();
        poke_byte(RECORD + 0x31, c.counter);
        poke_half(RECORD + 8, c.pressed_before);
        const uint32_t held = peek_half(RECORD + 6);
        snapshot_ram();
        // The returned value is not cut to a byte: counter 255 returns 256 although 0 is stored.
        EXPECT_EQ(run(SEQUENCE_STEP, RECORD), c.counter + 1) << c.counter;
        EXPECT_EQ(ctx.gpr[psx::V1], c.counter);
        EXPECT_EQ(peek_half(RECORD + 8), c.pressed_after);
        EXPECT_EQ(peek_byte(RECORD + 0x31), c.counter_after);
        EXPECT_EQ(peek_half(RECORD + 6), held);
        expect_only_changed({{RECORD + 8, 2}, {RECORD + 0x31, 1}});
    }
}

class DirectionPressTest : public CpuKindsTest {
protected:
    static constexpr uint32_t FACING = 0x80089030;
    // The case blocks differ in length, so their addresses cannot be computed from an index and
    // are listed one by one.
    static constexpr uint32_t ENTRIES[8] = {0x8005597C, 0x80055988, 0x80055994, 0x8005599C,
                                            0x800559A8, 0x800559B4, 0x800559BC, 0x800559C0};
    void SetUp() override
    {
        CpuKindsTest::SetUp();
        // the table in reverse so that the index is not the block number
        for (uint32_t i = 0; i < 8; ++i)
            text_word(DIRECTION_TABLE + 4 * i, ENTRIES[7 - i]);
    }
};

TEST_F(DirectionPressTest, BlocksAndFacingGiveTheHeldWord)
{
    struct Case {
        uint32_t block, facing, held, selector;
    };
    // Blocks 0, 1 and 6 use the facing with its 0x2000 and 0x8000 bits swapped, and leave selector
    // 0; blocks 3, 4 and 5 use it as it is, with selector 1; blocks 2 and 7 ignore it, with
    // selector -1. Blocks 1 to 3 add 0x1000 and blocks 5 to 7 add 0x4000. Block 6 with facing
    // 0x2000 gives 0x8000 + 0x4000 = 0xC000, while a facing with both bits set swaps to none and
    // leaves 0x4000.
    const Case cases[] = {
        {0, 0x2000, 0x8000, 0},      {0, 0x8000, 0x2000, 0},      {1, 0x2000, 0x9000, 0},
        {2, 0x2000, 0x1000, 0xFFFFFFFF}, {2, 0x8000, 0x1000, 0xFFFFFFFF}, {3, 0x2000, 0x3000, 1},
        {3, 0x8000, 0x9000, 1},      {4, 0x2000, 0x2000, 1},      {5, 0x8000, 0xC000, 1},
        {6, 0x2000, 0xC000, 0},      {6, 0x8000, 0x6000, 0},      {7, 0x8000, 0x4000, 0xFFFFFFFF},
        {3, 0, 0x1000, 1},           {0, 0xA000, 0x0000, 0},      {6, 0xA000, 0x4000, 0},
    };
    for (const Case& c : cases) {
        fill_record();
        poke_half(FACING + 8, c.facing);
        snapshot_ram();
        // The planted table is reversed, so block 0 is reached through index 7.
        EXPECT_EQ(run(DIRECTION_PRESS, RECORD, FACING, 7 - c.block), 0x10u);
        EXPECT_EQ(peek_half(RECORD + 6), c.held) << c.block << " " << c.facing;
        EXPECT_EQ(peek_half(RECORD + 8), 0x10u);
        EXPECT_EQ(ctx.gpr[psx::A1], c.facing);
        EXPECT_EQ(ctx.gpr[psx::A3], c.selector);
        expect_only_changed({{RECORD + 6, 4}});
    }
}

TEST_F(DirectionPressTest, IndexFromEightLeavesTheHeldWord)
{
    // The last two are negative as signed numbers. The bound must be an unsigned comparison, or
    // they would pass it and read in front of the table.
    for (uint32_t index : {8u, 9u, 0x80000000u, 0xFFFFFFFFu}) {
        fill_record();
        poke_half(RECORD + 6, 0xB00B);
        poke_half(FACING + 8, 0x2000);
        run(DIRECTION_PRESS, RECORD, FACING, index);
        EXPECT_EQ(peek_half(RECORD + 6), 0xB00Bu) << index;
        EXPECT_EQ(peek_half(RECORD + 8), 0x10u);
        EXPECT_EQ(ctx.gpr[psx::A3], 0xFFFFFFFFu);
    }
}

TEST_F(DirectionPressTest, CaseBlocksAreEntriesOfTheirOwn)
{
    fill_record();
    poke_half(FACING + 8, 0x8000);
    ctx.gpr[psx::A3] = 0xFFFFFFFF;
    // Enters block 3 directly with a3 at -1, the value the routine leaves for an index outside the
    // table. The held word still becomes 0x8000 + 0x1000.
    run(0x8005599C, RECORD, FACING, 0, 0xFFFFFFFF);
    EXPECT_EQ(peek_half(RECORD + 6), 0x9000u);
    EXPECT_EQ(g_psx_last_fn_entry, 0x8005599Cu);
}

class OctantTest : public CpuKindsTest {
protected:
    static constexpr uint32_t A = OBJECT_0, B = OBJECT_1;
    void place(uint32_t ax, uint32_t ay, uint32_t bx, uint32_t by)
    {
        poke(A + 0x10, ax);
        poke(A + 0x14, ay);
        poke(B + 0x10, bx);
        poke(B + 0x14, by);
    }
};

TEST_F(OctantTest, EqualXTakesTheRoutinesOwnAngle)
{
    stub_result(ARCTANGENT, 0);
    for (uint32_t ay : {0u, 0x2800u, 0x123456u}) {
        // Equal x makes dx zero, and the routines then answer without calling the arctangent. The
        // two entries differ here alone among these cases: 6 for low and 2 for high, whatever the
        // y values are.
        place(0x5000, ay, 0x5000, 0x300);
        calls.clear();
        EXPECT_EQ(run(OCTANT_LOW, A, B), 6u);
        EXPECT_EQ(run(OCTANT_HIGH, A, B), 2u);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(ctx.gpr[psx::A2], 0u);
    }
}

TEST_F(OctantTest, AngleToOctant)
{
    // With 4096 units to a turn an octant is 512 wide and centred on its direction, which matches
    // (angle + 256) >> 9, masked to three bits. So 255 gives 511 >> 9 = 0 and 256 gives 1, while
    // -257 gives -1, masked to 7.
    const std::pair<int32_t, uint32_t> cases[] = {{0, 0},       {255, 0},    {256, 1},    {767, 1},
                                                  {768, 2},     {2048, 4},   {-1, 0},     {-256, 0},
                                                  {-257, 7},    {-2048, 4},  {-1024, 6}};
    // A.y is 0x2F00, so dy is 0x2F00 - 0x2800 - 0x100 = 0x600, and dx is 0x9000 - 0x1000 = 0x8000.
    place(0x9000, 0x2800 + 0x700, 0x1000, 0x100);
    for (uint32_t entry : {OCTANT_LOW, OCTANT_HIGH})
        for (auto [angle, octant] : cases) {
            stub_result(ARCTANGENT, static_cast<uint32_t>(angle));
            calls.clear();
            snapshot_ram();
            EXPECT_EQ(run(entry, A, B), octant) << angle;
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].a[0], 0x600u);   // dy = A.y - 0x2800 - B.y
            EXPECT_EQ(calls[0].a[1], 0x8000u);  // dx
            EXPECT_EQ(calls[0].a[2], 0x8000u);  // a2 as the routine leaves it (the callee's after)
            expect_only_changed({{STACK - 24, 24}});
        }
}

TEST_F(OctantTest, NegativeDifferencesWrap)
{
    stub_result(ARCTANGENT, 2048);
    // Here dy comes to exactly 0 and dx to 0x1000 - 0x3000, passed on as a 32-bit two's complement
    // value.
    place(0x1000, 0x2800, 0x3000, 0);
    EXPECT_EQ(run(OCTANT_LOW, A, B), 4u);
    EXPECT_EQ(calls[0].a[0], 0u);
    EXPECT_EQ(calls[0].a[1], 0xFFFFE000u);
}

class RepeatedPressTest : public CpuKindsTest {
protected:
    static constexpr uint32_t OBJECT = OBJECT_1, SIDE = SIDE_1;
    // The defaults trip none of the ending tests: equal facings, a distance of 2 and a zero
    // counter. The active byte starts at 7 to tell an untouched byte from one set to 1.
    void set_up(uint32_t step, uint32_t facing = 0x2000, uint32_t side_facing = 0x2000, uint32_t distance = 2,
                uint32_t counter = 0)
    {
        fill_record();
        poke(RECORD + 0x14, step);
        poke_byte(RECORD + 1, 7);
        poke_half(RECORD + 6, 0x1111);
        poke_half(RECORD + 8, 0x2222);
        poke_half(OBJECT + 8, facing);
        poke_half(SIDE + 0x138, side_facing);
        poke_byte(SIDE + 0x2B6, distance);
        poke_byte(SIDE + 0x2BB, counter);
        snapshot_ram();
    }
};

TEST_F(RepeatedPressTest, StepWords)
{
    struct Case {
        uint32_t step, active, held, pressed, step_after;
    };
    // Step -1 starts a run: active becomes 1 and the call goes on as step 1, storing 2. Multiples
    // of three press 0x10 and leave the held half; other steps zero both halves. From 200 the
    // active byte is cleared, and step 0 does not advance. The step is unsigned: 0x80000001 is
    // divisible by three and presses, which it would not be as a signed number.
    const Case cases[] = {
        {0xFFFFFFFF, 1, 0, 0, 2}, {3, 7, 0x1111, 0x10, 4}, {4, 7, 0, 0, 5},   {200, 0, 0, 0, 201},
        {198, 7, 0x1111, 0x10, 199}, {201, 0, 0x1111, 0x10, 202}, {0, 7, 0x1111, 0, 0},
        {0x80000002, 0, 0, 0, 0x80000003}, {0x80000001, 0, 0x1111, 0x10, 0x80000002},
    };
    for (const Case& c : cases) {
        set_up(c.step);
        run(REPEATED_PRESS, RECORD, OBJECT, SIDE);
        EXPECT_EQ(peek_byte(RECORD + 1), c.active) << c.step;
        EXPECT_EQ(peek_half(RECORD + 6), c.held) << c.step;
        EXPECT_EQ(peek_half(RECORD + 8), c.pressed) << c.step;
        EXPECT_EQ(peek(RECORD + 0x14), c.step_after) << c.step;
        expect_only_changed({{RECORD + 1, 1}, {RECORD + 6, 4}, {RECORD + 0x14, 4}});
    }
}

TEST_F(RepeatedPressTest, EachEndingTestClearsTheActiveByteAlone)
{
    struct Case {
        uint32_t facing, side_facing, distance, counter, active;
    };
    // One condition fails at a time in the middle three rows, and all three in the last. The press
    // and the step advance happen regardless.
    const Case cases[] = {{0x2000, 0x2000, 2, 0, 7}, {0x2000, 0x8000, 2, 0, 0}, {0x2000, 0x2000, 4, 0, 0},
                          {0x2000, 0x2000, 1, 1, 0}, {0x8000, 0x2000, 4, 3, 0}};
    for (const Case& c : cases) {
        set_up(3, c.facing, c.side_facing, c.distance, c.counter);
        run(REPEATED_PRESS, RECORD, OBJECT, SIDE);
        EXPECT_EQ(peek_byte(RECORD + 1), c.active);
        EXPECT_EQ(peek_half(RECORD + 8), 0x10u);
        EXPECT_EQ(peek(RECORD + 0x14), 4u);
    }
}

TEST_F(RepeatedPressTest, ACommandRunPresses66TimesAndEndsAtStep200)
{
    set_up(0xFFFFFFFF);
    uint32_t presses = 0, calls_run = 0;
    // The limit of 300 keeps the loop finite if the active byte is never cleared.
    while (peek_byte(RECORD + 1) != 0 && calls_run < 300) {
        run(REPEATED_PRESS, RECORD, OBJECT, SIDE);
        ++calls_run;
        presses += peek_half(RECORD + 8) == 0x10;
    }
    EXPECT_EQ(calls_run, 200u);
    // The calls handle steps 1 to 200, and the multiples of three among them, 3 to 198, number 66.
    EXPECT_EQ(presses, 66u);
    EXPECT_EQ(peek(RECORD + 0x14), 201u);
}

} // namespace
