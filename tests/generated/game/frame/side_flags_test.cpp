/*
 * Calls small routines that change or test the flag half at +0x30 of a side record, compare its
 * gauge and some bytes, and run a tint with a countdown. Most tests go through a table whose rows
 * name a routine by its entry address, and run() passes the record in A0 and hands back V0. The
 * tint tests build on the same fixture; there the counter left by one evaluation is the input of
 * the next, so their order matters.
 */
#include "frame_rig.h"

namespace {

using namespace frame_rig;

constexpr uint32_t SIDE = 0x8007C8B8;
constexpr uint32_t OUT = 0x80100000;  // three output bytes, spaced

class SideFlagsTest : public FrameTest {
protected:
    // Sets A0 and leaves A1 to A3 as the caller prepared them. It uses EXPECT because a fatal
    // GoogleTest assertion can't be used in a function that returns a value.
    uint32_t run(uint32_t entry, uint32_t a0 = SIDE)
    {
        ctx.gpr[psx::A0] = a0;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(SideFlagsTest, CompoundSettersChangeOnlyTheirBits)
{
    // The bits in clear are removed before those in set are added. b124 and b2b8 tell whether the
    // routine also zeroes the byte at +0x124 or +0x2B8.
    struct Case {
        uint32_t entry, clear, set;
        bool b124, b2b8;
        int b147;  // 1 set 0x20, -1 clear it, 0 untouched
    } cases[] = {
        {0x800195C8, 0x0181, 0x0002, true, false, 0},  {0x800195E0, 0x016A, 0x0001, false, false, 1},
        {0x80019600, 0x01E9, 0x0006, true, true, 1},   {0x80019628, 0x01ED, 0x0002, true, true, 1},
        {0x80019650, 0x0086, 0x0069, false, true, -1}, {0x80019674, 0x0086, 0x0169, false, true, -1},
        {0x80019698, 0x0180, 0x0050, false, true, 0},  {0x800196C4, 0x0080, 0x0060, false, true, -1},
        {0x80019710, 0x006A, 0x0081, false, true, 0},
    };
    for (const Case& c : cases)
        for (uint32_t before : {0x0000u, 0xFFFFu, 0x0217u, 0xA5A5u}) {
            // Both values are needed: setting 0x20 changes nothing in 0xFF, and clearing it
            // changes nothing in 0x00.
            for (uint32_t b147 : {0x00u, 0xFFu}) {
                poke_half(SIDE + 0x30, before);
                // A marker next to the flags: a routine that stored a whole word at +0x30 would
                // change it and fail the range check.
                poke_half(SIDE + 0x32, 0x1234);
                poke_byte(SIDE + 0x124, 0x55);
                poke_byte(SIDE + 0x147, b147);
                poke_byte(SIDE + 0x2B8, 0x66);
                snapshot_ram();
                run(c.entry);
                const uint32_t after = (before & ~c.clear & 0xFFFF) | c.set;
                EXPECT_EQ(peek_half(SIDE + 0x30), after) << std::hex << c.entry << " " << before;
                EXPECT_EQ(ctx.gpr[psx::V0], after) << std::hex << c.entry;
                EXPECT_EQ(peek_byte(SIDE + 0x124), c.b124 ? 0u : 0x55u) << std::hex << c.entry;
                EXPECT_EQ(peek_byte(SIDE + 0x2B8), c.b2b8 ? 0u : 0x66u) << std::hex << c.entry;
                const uint32_t expected147 = c.b147 > 0 ? (b147 | 0x20) : c.b147 < 0 ? (b147 & 0xDF) : b147;
                EXPECT_EQ(peek_byte(SIDE + 0x147), expected147) << std::hex << c.entry;
                // Routines that touch +0x147 leave its new value in V1; for the others V1 is not
                // compared.
                if (c.b147 != 0) {
                    EXPECT_EQ(ctx.gpr[psx::V1], expected147) << std::hex << c.entry;
                }
                // The list is the same for all rows, so it allows bytes that a given routine must
                // leave alone. The comparisons above cover those.
                expect_only_changed({{SIDE + 0x30, 2}, {SIDE + 0x124, 1}, {SIDE + 0x147, 1}, {SIDE + 0x2B8, 1}});
            }
        }
    // The example: state 0-3 from 0x0217.
    poke_half(SIDE + 0x30, 0x0217);
    // 0x0217 without the bits of 0x0086 is 0x0211, and adding 0x0069 gives 0x0279.
    run(0x80019650);
    EXPECT_EQ(peek_half(SIDE + 0x30), 0x0279u);
}

TEST_F(SideFlagsTest, SingleBitSettersAndClearers)
{
    struct Case {
        uint32_t entry, mask;
        bool set;
    } cases[] = {{0x800196B0, 0x0010, false}, {0x800196E8, 0x0040, true}, {0x800196FC, 0x0040, false},
                 {0x80019728, 0x0200, true},  {0x8001973C, 0x0200, false}};
    // 0x0250 holds all three masks at once, so clearing 0x0040 has to give 0x0210 and keep the
    // other two.
    for (const Case& c : cases)
        for (uint32_t before : {0x0000u, 0xFFFFu, 0x0250u}) {
            poke_half(SIDE + 0x30, before);
            snapshot_ram();
            run(c.entry);
            EXPECT_EQ(peek_half(SIDE + 0x30), c.set ? before | c.mask : before & ~c.mask) << std::hex << c.entry;
            expect_only_changed({{SIDE + 0x30, 2}});
        }
}

TEST_F(SideFlagsTest, FlagTests)
{
    // Some routines look at two bits together: 0x80019750 wants bit 0 set and bit 3 clear,
    // 0x8001978C wants 2 out of the bits 0x0006, and 0x800197A4 wants both of them. The result is
    // exactly 1, even for a high bit such as 0x0100.
    struct Case {
        uint32_t entry, word, result;
    } cases[] = {
        {0x80019750, 0x0001, 1}, {0x80019750, 0x0009, 0}, {0x80019750, 0x0008, 0}, {0x80019750, 0xFFF7, 1},
        {0x80019778, 0x0002, 1}, {0x80019778, 0xFFFD, 0},
        {0x8001978C, 0x0002, 1}, {0x8001978C, 0x0006, 0}, {0x8001978C, 0xFFFF0002, 1}, {0x8001978C, 0x0004, 0},
        {0x800197A4, 0x0006, 1}, {0x800197A4, 0x0002, 0}, {0x800197A4, 0xFFF90006, 1}, {0x800197A4, 0xFFFFFFF9, 0},
        {0x800197BC, 0x0008, 1}, {0x800197BC, 0xFFF7, 0},
        {0x800197D0, 0x0010, 1}, {0x800197D0, 0xFFEF, 0},
        {0x800197E4, 0x0020, 1}, {0x800197E4, 0xFFDF, 0},
        {0x800197F8, 0x0040, 1}, {0x800197F8, 0xFFBF, 0},
        {0x8001980C, 0x0080, 1}, {0x8001980C, 0xFF7F, 0},
        {0x80019818, 0x0100, 1}, {0x80019818, 0xFEFF, 0},
    };
    for (const Case& c : cases) {
        // Writes the full word, so rows such as 0xFFFF0002 also fill the half at +0x32, which must
        // not affect the result.
        poke(SIDE + 0x30, c.word);
        EXPECT_EQ(run(c.entry), c.result) << std::hex << c.entry << " " << c.word;
    }
}

TEST_F(SideFlagsTest, IndexGaugeAndByteTests)
{
    // 0xFFFFFFFF gives 0, so the index is compared as unsigned and a negative one is refused.
    struct Index {
        uint32_t a0, result;
    } indexes[] = {{0, 1}, {1, 1}, {2, 0}, {0xFF, 0}, {0xFFFFFFFF, 0}, {0x80000000, 0}};
    for (const Index& c : indexes)
        EXPECT_EQ(run(0x800195C0, c.a0), c.result) << c.a0;
    struct Gauge {
        uint32_t entry;
        int16_t value;
        uint32_t result;
    } gauges[] = {
        {0x80019908, 188, 1}, {0x80019908, 187, 0}, {0x80019908, -188, 0},
        {0x8001991C, 94, 1},  {0x8001991C, 95, 0},  {0x8001991C, 0, 1},   {0x8001991C, -300, 1}, {0x8001991C, 1, 1},
        {0x8001993C, 0, 1},   {0x8001993C, -1, 1},  {0x8001993C, 1, 0},   {0x8001993C, -32768, 1},
    };
    for (const Gauge& c : gauges) {
        // The cast stores the two's complement pattern, for example -300 as 0xFED4. The routines
        // must read it back as signed, or -300 would count as more than 94.
        poke_half(SIDE, uint16_t(c.value));
        EXPECT_EQ(run(c.entry), c.result) << std::hex << c.entry << " " << std::dec << c.value;
    }
    // 0x81 has bit 0 set and still gives 0: the byte is compared with 1, not tested for a bit.
    for (uint32_t v : {0u, 1u, 2u, 0x81u}) {
        poke_byte(SIDE + 0x2C0, v);
        EXPECT_EQ(run(0x80019928), v == 1 ? 1u : 0u) << v;
    }
    run(0x80019948);
    EXPECT_EQ(peek_byte(SIDE + 0x279), 1u);
    // Known values in both registers show that the clearing routine leaves them alone.
    ctx.gpr[psx::V0] = 0x5555;
    ctx.gpr[psx::V1] = 0x6666;
    run(0x80019954);
    EXPECT_EQ(peek_byte(SIDE + 0x279), 0u);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x5555u);
    EXPECT_EQ(ctx.gpr[psx::V1], 0x6666u);
}

class TintTest : public SideFlagsTest {
protected:
    // The fifth and sixth arguments go on the stack at +0x10 and +0x14, above the 16 bytes that
    // the MIPS calling convention keeps for the four register arguments.
    void set_tint(uint32_t r, uint32_t g, uint32_t b, uint32_t counter, uint32_t period)
    {
        ctx.gpr[psx::A1] = r;
        ctx.gpr[psx::A2] = g;
        ctx.gpr[psx::A3] = b;
        poke(STACK + 0x10, counter);
        poke(STACK + 0x14, period);
        run(0x80019824);
    }
    // One evaluation at the given frame counter: the three output bytes (0xEE = not written).
    std::vector<uint32_t> evaluate(uint32_t frame)
    {
        poke(FRAME_COUNTER, frame);
        for (uint32_t i = 0; i < 3; ++i)
            poke_byte(OUT + 4 * i, 0xEE);
        ctx.gpr[psx::A1] = OUT;
        ctx.gpr[psx::A2] = OUT + 4;
        ctx.gpr[psx::A3] = OUT + 8;
        run(0x80019844);
        return {peek_byte(OUT), peek_byte(OUT + 4), peek_byte(OUT + 8)};
    }
    uint32_t counter() const { return peek_half(SIDE + 0x14A); }
};

TEST_F(TintTest, SetStoresColourCounterAndPeriod)
{
    // The arguments are cut to their field size: 0x1FF is stored as 0xFF, 0x1002D as 0x2D = 45 and
    // 0x30002 as 2.
    set_tint(0x1FF, 0x64, 0x64, 0x1002D, 0x30002);
    EXPECT_EQ(peek_byte(SIDE + 0x14C), 0xFFu);
    EXPECT_EQ(peek_byte(SIDE + 0x14D), 0x64u);
    EXPECT_EQ(peek_byte(SIDE + 0x14E), 0x64u);
    EXPECT_EQ(counter(), 45u);
    EXPECT_EQ(peek_half(SIDE + 0x148), 2u);
    run(0x800198EC);
    EXPECT_EQ(peek_byte(SIDE + 0x14C), 0x7Fu);
    EXPECT_EQ(peek_byte(SIDE + 0x14D), 0x7Fu);
    EXPECT_EQ(peek_byte(SIDE + 0x14E), 0x7Fu);
    EXPECT_EQ(counter(), 0u);
    EXPECT_EQ(peek_half(SIDE + 0x148), 0u);
}

TEST_F(TintTest, EvaluationSequences)
{
    const std::vector<uint32_t> TINT = {0xFF, 0x64, 0x32}, PLAIN = {0x7F, 0x7F, 0x7F}, NONE = {0xEE, 0xEE, 0xEE};
    // Counter 1, period 2, odd frame: tint, counter 0; then untinted.
    set_tint(0xFF, 0x64, 0x32, 1, 2);
    EXPECT_EQ(evaluate(7), TINT);
    EXPECT_EQ(counter(), 0u);
    EXPECT_EQ(evaluate(8), PLAIN);
    EXPECT_EQ(counter(), 0u);
    // Period 2 alternates with the frame counter; period 1 is always untinted.
    set_tint(0xFF, 0x64, 0x32, 4, 2);
    EXPECT_EQ(evaluate(10), PLAIN);
    // The remainder of the frame counter by the period selects the colour: 10 % 2 is 0 and plain,
    // 11 % 2 is 1 and tinted. Three evaluations take the counter from 4 to 1.
    EXPECT_EQ(evaluate(11), TINT);
    EXPECT_EQ(evaluate(0xFFFFFFFF), TINT);  // a negative frame counter keeps a non-zero remainder
    EXPECT_EQ(counter(), 1u);
    set_tint(0xFF, 0x64, 0x32, 3, 1);
    EXPECT_EQ(evaluate(11), PLAIN);
    // Held: nothing written, nothing changed.
    set_tint(0xFF, 0x64, 0x32, 0xFFFF, 2);
    snapshot_ram();
    EXPECT_EQ(evaluate(11), NONE);
    EXPECT_EQ(counter(), 0xFFFFu);
    // evaluate() itself writes the frame counter and the output bytes after the snapshot, so these
    // ranges must be allowed.
    expect_only_changed({{FRAME_COUNTER, 4}, {OUT, 12}});
    // Period 0: the counter counts down, nothing is written.
    set_tint(0xFF, 0x64, 0x32, 5, 0);
    EXPECT_EQ(evaluate(11), NONE);
    EXPECT_EQ(counter(), 4u);
    // Negative counters other than -1 keep decreasing.
    set_tint(0xFF, 0x64, 0x32, 0xFFFE, 3);
    // 0xFFFE is -2 and goes to -3, or 0xFFFD, while 4 % 3 = 1 selects the tint.
    EXPECT_EQ(evaluate(4), TINT);
    EXPECT_EQ(counter(), 0xFFFDu);
}

} // namespace
