/*
 * Checks the four routines that set a pad record's two output bytes: from given values, from a
 * level, or from the constants 250 and 90. All of them pass the same gate first, which looks at
 * the game mode, the pad's enable byte and the computer field of the input record the pad names. A
 * refused call zeroes both bytes rather than leaving them.
 */
#include "input_test.h"

#include <utility>

namespace {

using namespace input_test;

class OutputBytesTest : public InputTest {
protected:
    // Side 1's pad record, naming the input record by index.
    void prepare(uint32_t mode, uint32_t enable, uint32_t index, uint32_t computer)
    {
        poke_byte(GAME_RECORD + GAME_MODE, mode);
        poke_byte(PAD_1 + PAD_OUT_ENABLE, enable);
        poke_byte(PAD_1 + PAD_RECORD_INDEX, index);
        // Cases share RAM, so both computer fields are zeroed before the indexed one is set; the
        // other order would wipe the planted value.
        set_half(RECORD_0, IN_COMPUTER, 0);
        set_half(RECORD_1, IN_COMPUTER, 0);
        set_half(INPUT_RECORDS + INPUT_RECORD_BYTES * index, IN_COMPUTER, computer);
        // Non-zero start values tell a routine that clears the bytes from one that returns without
        // writing.
        poke_byte(PAD_1 + PAD_OUT_0, 0x33);
        poke_byte(PAD_1 + PAD_OUT_1, 0x44);
    }
    std::pair<uint32_t, uint32_t> bytes() const
    {
        return {peek_byte(PAD_1 + PAD_OUT_0), peek_byte(PAD_1 + PAD_OUT_1)};
    }
};

TEST_F(OutputBytesTest, RefusalsClearBothBytes)
{
    // One reason at a time: mode 5, enable 0, then a computer field of 1 or 2 in either record.
    // The last case has all three.
    struct Case {
        uint32_t mode, enable, index, computer;
    } cases[] = {{5, 1, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 1}, {2, 1, 1, 2}, {5, 0, 1, 1}};
    for (const Case& c : cases)
        for (uint32_t entry : {SET_OUTPUT, OUTPUT_250, OUTPUT_BY_LEVEL, OUTPUT_90}) {
            prepare(c.mode, c.enable, c.index, c.computer);
            snapshot_ram();
            run(entry, PAD_1, 5, 100, 100);
            EXPECT_EQ(bytes(), std::make_pair(0u, 0u)) << std::hex << entry << " " << c.mode << c.enable << c.index;
            expect_only_changed({{PAD_1 + PAD_OUT_0, 2}, {STACK - 0x28, 0x28}});
        }
}

TEST_F(OutputBytesTest, ValuesCutToTens)
{
    // Only the low byte of each argument counts, rounded down to a multiple of ten: 0x1FF becomes
    // 255 and then 250, 0xFFFFFF19 becomes 25 and then 20, and 7 becomes 0.
    struct Case {
        uint32_t a2, a3, out0, out1;
    } cases[] = {{0x1FF, 7, 250, 0}, {100, 100, 100, 100}, {9, 10, 0, 10}, {255, 0xFFFFFF19, 250, 20}, {99, 11, 90, 10}};
    for (const Case& c : cases) {
        prepare(2, 1, 1, 0);  // the record index 1 names 0x80088F08
        EXPECT_EQ(run(SET_OUTPUT, PAD_1, 1, c.a2, c.a3), 0u);
        EXPECT_EQ(bytes(), std::make_pair(c.out0, c.out1)) << c.a2;
    }
    // A refused call returns 0 just as an accepted one does, so the result does not tell them
    // apart.
    prepare(5, 1, 1, 0);
    EXPECT_EQ(run(SET_OUTPUT, PAD_1, 1, 250, 250), 0u);
}

TEST_F(OutputBytesTest, Constants)
{
    for (auto [entry, value] : {std::pair<uint32_t, uint32_t>{OUTPUT_250, 250}, {OUTPUT_90, 90}}) {
        // An enable byte of 0xFF is accepted like 1.
        prepare(3, 0xFF, 0, 0);
        run(entry, PAD_1);
        EXPECT_EQ(bytes(), std::make_pair(value, value)) << std::hex << entry;
    }
}

TEST_F(OutputBytesTest, ByLevel)
{
    // The steps lie between 10 and 11 and between 20 and 21. The level is cut to its low byte
    // first, so 0x105 counts as 5 and 0x115 as 21.
    for (auto [level, value] : {std::pair<uint32_t, uint32_t>{0, 170}, {10, 170}, {11, 190}, {20, 190}, {21, 210},
                                {255, 210}, {0x105, 170}, {0x115, 210}}) {
        prepare(2, 1, 0, 0);
        run(OUTPUT_BY_LEVEL, PAD_1, level);
        EXPECT_EQ(bytes(), std::make_pair(value, value)) << level;
    }
}

} // namespace
