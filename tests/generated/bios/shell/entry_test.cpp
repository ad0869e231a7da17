// Shell entry: the expansion window's delay word, the cleared global block, the jump on to the
// main routine.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t ENTRY = 0x80030000, MAIN = 0x80030064;
constexpr uint32_t EXP2_DELAY = 0x1F80101C;
constexpr uint32_t GLOBALS = 0x80043D44, GLOBALS_END = 0x80045088;

class ShellEntry : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        stub_result(MAIN, 0);
    }
};

TEST_F(ShellEntry, RaisesTheDelayWordToTheWindowAndClearsTheGlobals)
{
    struct Case {
        uint32_t before, after;
    };
    // The word is raised in steps of 0x10000 until it reaches 0x00080000, so the low half is kept:
    // 0x0007FFFF gives 0x0008FFFF. The comparison is signed, which is why 0xFFFF0000 counts as too
    // small.
    const Case cases[] = {
        {0x00070777, 0x00080777},
        {0x00130243, 0x00130243},
        {0x00080000, 0x00080000},
        {0x0007FFFF, 0x0008FFFF},
        {0x00000000, 0x00080000},
        {0xFFFF0000, 0x00080000},   // negative: raised through zero
    };
    for (const Case& c : cases) {
        ctx.write_word(EXP2_DELAY, c.before);
        // Fills one extra word on each side of the block, so that clearing too far in either
        // direction shows up.
        for (uint32_t a = GLOBALS - 4; a < GLOBALS_END + 4; a += 4)
            poke(a, 0xA5A5A5A5);
        io.clear();
        calls.clear();
        ASSERT_EQ(call(ENTRY), Outcome::RETURNED) << std::hex << c.before;
        std::vector<uint32_t> w = written(EXP2_DELAY);
        // Exactly one write is expected, even where the value was already large enough.
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0], c.after) << std::hex << c.before;
        EXPECT_EQ(peek(GLOBALS - 4), 0xA5A5A5A5u);
        EXPECT_EQ(peek(GLOBALS), 0u);
        EXPECT_EQ(peek(GLOBALS_END - 4), 0u);
        EXPECT_EQ(peek(GLOBALS_END), 0xA5A5A5A5u);
        ASSERT_EQ(count(MAIN), 1u);
        // The entry passes 1 and a fixed address on to the main routine.
        EXPECT_EQ(calls[0].a[0], 1u);
        EXPECT_EQ(calls[0].a[1], 0x80033B5Cu);
        EXPECT_EQ(calls[0].ra, STOP) << "a jump: the main routine returns to the boot sequence";
    }
}

} // namespace
