/*
 * Checks the small routines that change one input record in place: flag bits, clearing of
 * directions, mask operations, the tap code hand-over and the parking of presses during the
 * countdown. Each test plants the fields, runs the routine and compares both the changed fields
 * and those that must stay. Tests that do not take a snapshot compare a fixed list of fields
 * instead.
 */
#include "input_test.h"

#include <algorithm>
#include <vector>

namespace {

using namespace input_test;

// The second record is used, so a routine that ignored its record argument would miss it.
constexpr uint32_t R = RECORD_1;
constexpr uint32_t SIDE = 0x8007CB88;

class RecordOperationsTest : public InputTest {};

TEST_F(RecordOperationsTest, FlagBits)
{
    // The bit is set only when the low half of a1 equals 1: 0x10001 and 0xFFFF0001 set it, while
    // 2, 0xFFFF and 0x10000 clear it. The other 31 bits stay, and the new word is also returned.
    struct Case {
        uint32_t entry, bit;
    } routines[] = {{SET_FLAG_0, 1}, {SET_FLAG_1, 2}};
    for (const Case& r : routines)
        for (uint32_t a1 : {1u, 0x10001u, 0xFFFF0001u, 2u, 0xFFFFu, 0u, 0x10000u})
            for (uint32_t before : {0u, 0xFFFFFFFFu, 0x80000004u}) {
                set_word(R, IN_FLAGS, before);
                snapshot_ram();
                const uint32_t after = (a1 & 0xFFFF) == 1 ? before | r.bit : before & ~r.bit;
                EXPECT_EQ(run(r.entry, R, a1), after) << std::hex << r.entry << " " << a1 << " " << before;
                EXPECT_EQ(word(R, IN_FLAGS), after);
                expect_only_changed({{R + IN_FLAGS, 4}});
            }
    // The test routines return 0 or 1, not the masked bit: a word of 2 gives 1 for flag 1.
    for (uint32_t v : {0u, 1u, 2u, 3u, 0xFFFFFFFCu}) {
        set_word(R, IN_FLAGS, v);
        EXPECT_EQ(run(TEST_FLAG_0, R), v & 1);
        EXPECT_EQ(run(TEST_FLAG_1, R), (v >> 1) & 1);
    }
}

TEST_F(RecordOperationsTest, FlagBitZeroPiecesByThemselves)
{
    // The AND piece entered alone ANDs with whatever v1 holds.
    set_word(R, IN_FLAGS, 0xFFFF);
    // The fixture's run sets only a0 to a3, so a value placed in v1 or v0 here reaches the entry.
    ctx.gpr[psx::V1] = 0x00F0;
    run(SET_FLAG_0_AND, R);
    EXPECT_EQ(word(R, IN_FLAGS), 0x00F0u);
    // The OR piece ORs into v0 and stores through the store piece.
    ctx.gpr[psx::V0] = 0x40;
    run(SET_FLAG_0_OR, R);
    EXPECT_EQ(word(R, IN_FLAGS), 0x41u);
    ctx.gpr[psx::V0] = 0x1234;
    run(SET_FLAG_0_STORE, R);
    EXPECT_EQ(word(R, IN_FLAGS), 0x1234u);
}

TEST_F(RecordOperationsTest, DirectionClear)
{
    // A uniform 0xF0F0 has the four top bits set in every halfword, so clearing them leaves
    // 0x00F0, and any untouched field is still 0xF0F0.
    for (uint32_t i = 0; i < INPUT_RECORD_BYTES; i += 2)
        set_half(R, static_cast<int16_t>(i), 0xF0F0);
    snapshot_ram();
    run(CLEAR_DIRECTIONS, R);
    for (int16_t f : {IN_MAPPED, IN_MAPPED_HI, IN_PRESSED_HI, IN_RELEASED_HI})
        EXPECT_EQ(half(R, f), 0x00F0u) << f;
    for (int16_t f : {IN_TAP_CODE, IN_RIGHT_COUNT, IN_LEFT_COUNT})
        EXPECT_EQ(word(R, f), 0u) << f;
    // The counters hold one halfword per button bit; only those of bits 12 to 15 are zeroed.
    for (uint32_t k = 0; k < 16; ++k)
        for (int16_t a : {IN_PRESS_COUNT, IN_COUNTER_3, IN_HOLD})
            EXPECT_EQ(half(R, static_cast<int16_t>(a + 2 * k)), k < 12 ? 0xF0F0u : 0u) << a << " " << k;
    // Offset 24 is entry 12 of two bytes each, and 8 bytes are the four direction entries. The
    // range at IN_LEFT_COUNT also takes in the tap code.
    expect_only_changed({{R + IN_MAPPED, 4}, {R + IN_PRESSED_HI, 2}, {R + IN_RELEASED_HI, 2},
                         {R + IN_HOLD + 24, 8}, {R + IN_PRESS_COUNT + 24, 8}, {R + IN_COUNTER_3 + 24, 8},
                         {R + IN_RIGHT_COUNT, 4}, {R + IN_LEFT_COUNT, 8}});
}

TEST_F(RecordOperationsTest, MaskClearsAndSet)
{
    // Fields outside a case's changed list are checked too, so a write to the wrong field fails.
    const int16_t all[] = {IN_MAPPED, IN_MAPPED_HI, IN_MAPPED_LO, IN_MAPPED_LATCH, IN_PRESSED, IN_PRESSED_HI,
                           IN_PRESSED_LO, IN_PARKED, IN_RELEASED, IN_RELEASED_HI, IN_RELEASED_LO};
    // Only the low half of the mask matters: clearing 0x00018081 from 0xFFFF leaves 0x7F7E, and
    // setting 0x00010300 on 0x0011 gives 0x0311. Setting marks the bits as pressed and released at
    // once, but leaves the high parts and the parked press alone.
    struct Case {
        uint32_t entry, mask;
        std::vector<int16_t> changed;
        bool set;
    } cases[] = {
        {CLEAR_MAPPED_BITS, 0x00018081, {IN_MAPPED, IN_MAPPED_HI}, false},
        {CLEAR_LOW_BITS, 0x80, {IN_MAPPED_LO, IN_PRESSED_LO}, false},
        {SET_BUTTON_BITS, 0x00010300,
         {IN_MAPPED, IN_MAPPED_LATCH, IN_MAPPED_LO, IN_PRESSED_LO, IN_PRESSED, IN_RELEASED_LO, IN_RELEASED},
         true},
    };
    for (const Case& c : cases) {
        for (int16_t f : all)
            set_half(R, f, c.set ? 0x0011 : 0xFFFF);
        run(c.entry, R, c.mask);
        for (int16_t f : all) {
            const bool changed = std::find(c.changed.begin(), c.changed.end(), f) != c.changed.end();
            const uint32_t before = c.set ? 0x0011 : 0xFFFF;
            const uint32_t after = !changed ? before : c.set ? (before | c.mask) & 0xFFFF : before & ~c.mask & 0xFFFF;
            EXPECT_EQ(half(R, f), after) << std::hex << c.entry << " " << f;
        }
    }
}

TEST_F(RecordOperationsTest, TapCodeHandOver)
{
    // Only the exact words 1, 2 and 4 are copied. The 3 rules out a bit test and 0x101 a compare
    // of the low byte alone.
    for (uint32_t code : {0u, 1u, 2u, 3u, 4u, 8u, 0x2000u, 0x101u}) {
        set_word(R, IN_TAP_CODE, code);
        poke_byte(SIDE + SIDE_TAP_CODE, 0x77);
        snapshot_ram();
        run(COPY_TAP_CODE, R, SIDE);
        const bool copies = code == 1 || code == 2 || code == 4;
        EXPECT_EQ(peek_byte(SIDE + SIDE_TAP_CODE), copies ? code : 0x77u) << code;
        // The range is permission, not a demand: codes that are not copied leave the byte at 0x77.
        expect_only_changed({{SIDE + SIDE_TAP_CODE, 1}});
    }
}

TEST_F(RecordOperationsTest, ParkingStep)
{
    // Only a countdown answer of exactly 1 parks; 3 acts like 0. While it runs, a new press
    // replaces the parked one and no press keeps it. Afterwards the parked press is handed over
    // and cleared only if nothing is pressed, so 0x10 pressed with 0x20 parked leaves both.
    struct Case {
        uint32_t countdown, pressed, parked, pressed_after, parked_after;
    } cases[] = {
        {1, 0x40, 0, 0x40, 0x40}, {1, 0, 0x20, 0, 0x20},    {1, 0x10, 0x20, 0x10, 0x10},
        {0, 0, 0x20, 0x20, 0},    {0, 0x10, 0x20, 0x10, 0x20}, {0, 0, 0, 0, 0}, {3, 0, 0x08, 0x08, 0},
    };
    for (const Case& c : cases) {
        countdown = c.countdown;
        set_half(R, IN_PRESSED_LO, c.pressed);
        set_half(R, IN_PARKED, c.parked);
        run(PARK_PRESS, R);
        EXPECT_EQ(half(R, IN_PRESSED_LO), c.pressed_after) << c.countdown << " " << c.pressed << " " << c.parked;
        EXPECT_EQ(half(R, IN_PARKED), c.parked_after) << c.countdown << " " << c.pressed << " " << c.parked;
    }
    // One query for each of the seven cases, even with nothing pressed or parked.
    EXPECT_EQ(count(COUNTDOWN_RUNS), 7u);
}

} // namespace
