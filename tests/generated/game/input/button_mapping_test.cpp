/*
 * Runs the button-mapping routine over both input records, one call per frame, and checks the
 * mapped word, its splits, the press and release edges, the hold counters and the parking of
 * presses during a countdown. The fixture's map() plays the frame loop: it latches the last words,
 * writes new raw ones and runs the routine, so the results depend on the order of the map() calls.
 * The last two tests run the smaller routines directly, without that latching.
 */
#include "input_test.h"

namespace {

using namespace input_test;

class ButtonMappingTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // Entry k is bit k plus 0x0100 for even k or 0x0200 for odd k: entry 0 is 0x0101, entry 6
        // is 0x0140. The high bit tells this map's results from the record's own.
        for (uint32_t k = 0; k < 10; ++k)
            poke_half(DEFAULT_MAP + 2 * k, 0x0100 << (k % 2) | (1u << k));
    }
    // One mapping frame: raw words in, facings; the previous frame's mapped word is latched.
    void map(uint32_t raw0, uint32_t facing0, uint32_t raw1 = 0, uint32_t facing1 = 0x2000)
    {
        // The raw latch has to be filled before the new raw word goes in, and the mapped latch
        // before the run overwrites its source; edges come from comparing old and new.
        for (uint32_t r : {RECORD_0, RECORD_1}) {
            set_half(r, IN_RAW_LATCH, half(r, IN_RAW));
            set_half(r, IN_MAPPED_LATCH, half(r, IN_MAPPED));
        }
        set_half(RECORD_0, IN_RAW, raw0);
        set_half(RECORD_1, IN_RAW, raw1);
        run(MAP_BUTTONS, RECORD_0, facing0, RECORD_1, facing1);
    }
};

// Only the low half of the facing decides, so 0x00018000 and 0xFFFF8000 mirror as well. With both
// sides down, 0xA000 mirrors to 0x2000 alone: the 0x8000 bit wins. No raw word here has a bit from
// 0 to 9, so the button map adds nothing.
TEST_F(ButtonMappingTest, MirrorOnlyForFacing8000)
{
    struct Case {
        uint32_t raw, facing, mapped;
    } cases[] = {
        {0xA000, 0x8000, 0x2000}, {0x2000, 0x8000, 0x8000}, {0x8000, 0x8000, 0x2000}, {0x1000, 0x8000, 0x1000},
        {0xA000, 0x2000, 0xA000}, {0x8000, 0, 0x8000},        {0x8000, 0x00018000, 0x2000}, {0x2000, 0xFFFF8000, 0x8000},
    };
    for (const Case& c : cases) {
        set_half(RECORD_0, IN_COMPUTER, 2);
        set_half(RECORD_1, IN_COMPUTER, 2);
        map(c.raw, c.facing, c.raw, c.facing);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED), c.mapped) << std::hex << c.raw << " " << c.facing;
        EXPECT_EQ(half(RECORD_1, IN_MAPPED), c.mapped) << std::hex << c.raw << " " << c.facing;
    }
}

TEST_F(ButtonMappingTest, MapBySideAndSplits)
{
    // The offsets are in bytes, so + 12 is entry 6: raw 0x0041 has bits 0 and 6 and gives 0x0010 |
    // 0x0004 = 0x0014.
    for (uint32_t k = 0; k < 10; ++k)
        set_half(RECORD_0, IN_MAP + 2 * k, 0);
    set_half(RECORD_0, IN_MAP + 0, 0x0010);
    set_half(RECORD_0, IN_MAP + 12, 0x0004);
    set_half(RECORD_0, IN_MAP + 2, 0x0200);
    set_half(RECORD_0, IN_MAP + 4, 0x0100);
    set_half(RECORD_0, IN_MAP + 6, 0x1080);
    struct Case {
        uint32_t computer, raw, mapped, hi, lo;
    } cases[] = {
        {0, 0x0041, 0x0014, 0, 0x0014},       // l2 and cross through the record's map
        {0, 0x0002, 0x0200, 0x0200, 0},       // an entry with 0x0200 ends in +0x08
        {0, 0x0004, 0x0100, 0, 0},            // 0x0100 in neither split
        {0, 0x0008, 0x1080, 0x1000, 0x0080},  // direction bits from an entry
        {2, 0x0041, 0x0014, 0, 0x0014},
        {1, 0x0041, 0x0141, 0x0000, 0x0041},  // the default map
        {0, 0x8100, 0x8100, 0x8000, 0},       // select through the high byte; its entry 8 is 0
    };
    // Computer values 0 and 2 go through the record's map and 1 through the default one, where raw
    // 0x0041 gives 0x0101 | 0x0140 = 0x0141.
    for (const Case& c : cases) {
        set_half(RECORD_0, IN_COMPUTER, c.computer);
        map(c.raw, 0x2000);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED), c.mapped) << std::hex << c.raw << " " << c.computer;
        EXPECT_EQ(half(RECORD_0, IN_MAPPED_HI), c.hi) << std::hex << c.raw;
        EXPECT_EQ(half(RECORD_0, IN_MAPPED_LO), c.lo) << std::hex << c.raw;
    }
}

TEST_F(ButtonMappingTest, EdgesAndHoldCounters)
{
    set_half(RECORD_0, IN_COMPUTER, 2);
    for (uint32_t k = 0; k < 10; ++k)
        set_half(RECORD_0, IN_MAP + 2 * k, 1u << k);
    // A non-zero start shows that a fresh press sets its counter to 0 rather than leaving it as
    // found.
    for (uint32_t k = 0; k < 16; ++k)
        set_half(RECORD_0, IN_HOLD + 2 * k, 0x77);
    map(0x1840, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED), 0x1840u);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_HI), 0x1800u);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0040u);
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 6), 0u);  // first frame of the press
    map(0x1840, 0x2000);
    map(0x1840, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 6), 2u);  // n − 1 after n frames
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 12), 2u);
    EXPECT_EQ(half(RECORD_0, IN_RAW_HELD), 0x1840u);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED), 0u);
    map(0x0000, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_RELEASED), 0x1840u);
    // Released 0x1840 loses 0x1000 here but keeps 0x0040, unlike the pressed split above, which
    // kept 0x1800 and no low bits.
    EXPECT_EQ(half(RECORD_0, IN_RELEASED_HI), 0x0840u);
    EXPECT_EQ(half(RECORD_0, IN_RELEASED_LO), 0x0040u);
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 6), 0u);
    // A counter at 0xFFFF wraps to 0 and counts on.
    map(0x0010, 0x2000);
    // Set after the press frame: a counter goes up only while its bit is in both the latched and
    // the new mapped word, and a first frame would store 0 without any wrap.
    set_half(RECORD_0, IN_HOLD + 2 * 4, 0xFFFF);
    map(0x0010, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 4), 0u);
    map(0x0010, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 4), 1u);
}

// With the stamps at 0 and the frame counter at 5, a first press is within the tap distance and
// gives its code at once, so one frame shows that both records are examined.
TEST_F(ButtonMappingTest, DetectorsRunOnBothRecordsAndCountdownIsAskedTwice)
{
    set_half(RECORD_0, IN_COMPUTER, 2);
    set_half(RECORD_1, IN_COMPUTER, 2);
    set_word(RECORD_0, IN_RIGHT_STAMP, 0);
    set_word(RECORD_1, IN_LEFT_STAMP, 0);
    poke(FRAME_COUNTER, 5);
    map(0x2000, 0x2000, 0x8000, 0x2000);
    EXPECT_EQ(word(RECORD_0, IN_TAP_CODE), 0x2000u);
    EXPECT_EQ(word(RECORD_1, IN_TAP_CODE), 0x8000u);
    EXPECT_EQ(peek(RECORD_0 + IN_STAMPS + 4 * 13), 5u);
    EXPECT_EQ(peek(RECORD_1 + IN_STAMPS + 4 * 15), 5u);
    EXPECT_EQ(count(COUNTDOWN_RUNS), 2u);
}

// While the countdown reads 1, a new press is reported and also parked. Afterwards the parked
// press is handed on in the low pressed half, in that record's first frame without a new press,
// and then cleared. Record 1 gets its 0x0020 at once; record 0 presses 0x0080 first, so its 0x0040
// waits one more frame.
TEST_F(ButtonMappingTest, ParkingAcrossTheCountdown)
{
    for (uint32_t r : {RECORD_0, RECORD_1}) {
        set_half(r, IN_COMPUTER, 2);
        set_half(r, IN_PARKED, 0);
        for (uint32_t k = 0; k < 10; ++k)
            set_half(r, IN_MAP + 2 * k, 1u << k);
    }
    countdown = 1;
    map(0x0040, 0x2000, 0x0020, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0040u);  // still reported this frame
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0x0040u);
    EXPECT_EQ(half(RECORD_1, IN_PARKED), 0x0020u);
    map(0x0000, 0x2000, 0x0000, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0x0040u);  // nothing new: kept
    countdown = 0;
    map(0x0080, 0x2000, 0x0000, 0x2000);  // a new press after the countdown: still parked
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0080u);
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0x0040u);
    EXPECT_EQ(half(RECORD_1, IN_PRESSED_LO), 0x0020u);  // handed on
    EXPECT_EQ(half(RECORD_1, IN_PRESSED), 0u);          // never in +0x0E
    EXPECT_EQ(half(RECORD_1, IN_PARKED), 0u);
    map(0x0080, 0x2000, 0x0000, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0040u);
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0u);
    map(0x0080, 0x2000, 0x0000, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0u);
    // Anything but 1 counts as no countdown.
    countdown = 2;
    set_half(RECORD_0, IN_PARKED, 0x0004);
    // Raw 0x0080 is still held from the frame before, so no new press keeps the parked 0x0004
    // waiting.
    map(0x0080, 0x2000);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0004u);
}

TEST_F(ButtonMappingTest, DropButtonsAndClearFlagWord)
{
    // Each half gets its own value, so the high byte that must survive is known per offset: +0x0E
    // holds 0x2103 and has to end as 0x2100.
    for (uint32_t i = 0; i < 0x40; i += 2)
        set_half(RECORD_0, static_cast<int16_t>(i), 0x20F5 + i);
    for (uint32_t k = 0; k < 16; ++k) {
        set_half(RECORD_0, IN_PRESS_COUNT + 2 * k, 0x11);
        set_half(RECORD_0, IN_COUNTER_3 + 2 * k, 0x22);
    }
    snapshot_ram();
    run(DROP_BUTTONS, RECORD_0);
    for (int16_t f : {IN_MAPPED, IN_MAPPED_LO, IN_PRESSED, IN_PRESSED_LO, IN_RELEASED, IN_RELEASED_LO})
        EXPECT_EQ(half(RECORD_0, f), (0x20F5u + f) & 0xFF00) << f;
    for (int16_t f : {IN_MAPPED_HI, IN_MAPPED_LATCH, IN_PRESSED_HI, IN_PARKED, IN_RELEASED_HI})
        EXPECT_EQ(half(RECORD_0, f), 0x20F5u + f) << f;
    for (uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(half(RECORD_0, IN_PRESS_COUNT + 2 * k), k < 8 ? 0u : 0x11u);
        EXPECT_EQ(half(RECORD_0, IN_COUNTER_3 + 2 * k), k < 8 ? 0u : 0x22u);
        EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * k), k < 8 ? 0u : 0x20F5u + IN_HOLD + 2 * k);
    }
    set_word(RECORD_0, IN_FLAGS, 0xFFFFFFFF);
    run(CLEAR_FLAG_WORD, RECORD_0);
    EXPECT_EQ(word(RECORD_0, IN_FLAGS), 0u);
}

// The single-record steps.
TEST_F(ButtonMappingTest, SingleRecordSteps)
{
    // The raw word decides and the mapped word changes: raw 0x1000 leaves a mapped 0x2040 alone,
    // raw 0x2000 turns it into 0x8040. No facing is passed, so the caller has to choose when to
    // mirror.
    struct Mirror {
        uint32_t raw, before, after;
    } mirrors[] = {{0xA000, 0xA000, 0x2000}, {0x2000, 0x2040, 0x8040}, {0x1000, 0x2040, 0x2040}, {0x8000, 0x8001, 0x2001}};
    for (const Mirror& m : mirrors) {
        set_half(RECORD_0, IN_RAW, m.raw);
        set_half(RECORD_0, IN_MAPPED, m.before);
        run(MIRROR_ONE, RECORD_0);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED), m.after) << std::hex << m.raw;
    }
    for (uint32_t k = 0; k < 10; ++k)
        set_half(RECORD_0, IN_MAP + 2 * k, 0);
    set_half(RECORD_0, IN_MAP + 0, 0x0010);
    set_half(RECORD_0, IN_MAP + 12, 0x0004);
    for (auto [computer, mapped] : {std::pair<uint32_t, uint32_t>{0, 0x0014}, {2, 0x0014}, {1, 0x0141}}) {
        set_half(RECORD_0, IN_COMPUTER, computer);
        set_half(RECORD_0, IN_RAW, 0x0041);
        // The 0x8000 already there must survive: the map entries are ORed in, not stored over it.
        set_half(RECORD_0, IN_MAPPED, 0x8000);
        run(MAP_ONE, RECORD_0);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED), 0x8000 | mapped) << computer;
        EXPECT_EQ(half(RECORD_0, IN_MAPPED_HI), 0x8000u);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED_LO), mapped & 0xFF);
    }
    for (uint32_t k = 0; k < 16; ++k)
        set_half(RECORD_0, IN_HOLD + 2 * k, k == 3 ? 0xFFFF : 5);
    // Bits 1 and 3 are in both words and count on; bits 2 and 15 are new this frame, so their
    // counters go to 0 like those of the bits that are up.
    set_half(RECORD_0, IN_MAPPED_LATCH, 0x000A);
    set_half(RECORD_0, IN_MAPPED, 0x800E);
    run(HOLD_ONE, RECORD_0);
    for (uint32_t k = 0; k < 16; ++k)
        EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * k), k == 1 ? 6u : 0u) << k;  // bit 3 wraps to 0
    // The term is 15 minus the distance, cut to a byte: 16 gives 255, and 0x10E gives 15 - 270 =
    // -255, which is 1.
    for (auto [d, v] : {std::pair<uint32_t, uint32_t>{14, 1}, {0, 15}, {15, 0}, {16, 255}, {0x10E, 1}})
        EXPECT_EQ(run(SCORE_TERM, d), v) << d;
}

} // namespace
