#include "irq_counter_fixture.h"

#include <string>

namespace kernel_irq_test {
namespace {

constexpr uint32_t FILL = 0x540;
constexpr uint32_t DEST = 0x80100000;
constexpr uint32_t WINDOW = 0x400;
constexpr uint8_t UNTOUCHED = 0xEE;
// With a1 = 0x1234 byte stores write 0x34 and word stores the pattern 0x36363634.
constexpr uint32_t VALUE = 0x1234;
constexpr uint8_t BYTE = 0x34;
constexpr uint8_t PATTERN[4] = {0x34, 0x36, 0x36, 0x36};

class FillTest : public KernelIrqTest {
protected:
    void SetUp() override
    {
        KernelIrqTest::SetUp();
        for (uint32_t i = 0; i < WINDOW; ++i)
            poke_byte(DEST + i, UNTOUCHED);
    }

    Outcome fill(uint32_t offset, uint32_t value, uint32_t count)
    {
        ctx.gpr[A2] = count;
        return call2(FILL, DEST + offset, value);
    }

    // The window as runs of '.' (untouched), 'b' (bytes of the value) and 'w' (aligned words
    // of the pattern), e.g. "1. 3b 256w 41b"; the untouched rest is left out.
    static std::string layout()
    {
        std::vector<char> kinds(WINDOW);
        for (uint32_t group = 0; group < WINDOW; group += 4) {
            bool word = true;
            for (uint32_t j = 0; j < 4; ++j)
                word &= peek_byte(DEST + group + j) == PATTERN[j];
            for (uint32_t j = 0; j < 4; ++j) {
                const uint32_t v = peek_byte(DEST + group + j);
                kinds[group + j] = word ? 'w' : v == UNTOUCHED ? '.' : v == BYTE ? 'b' : '?';
            }
        }
        std::string out;
        for (uint32_t i = 0, j; i < WINDOW; i = j) {
            for (j = i; j < WINDOW && kinds[j] == kinds[i]; ++j) {
            }
            if (kinds[i] != '.' || j < WINDOW)
                out += (out.empty() ? "" : " ") + std::to_string(j - i) + kinds[i];
        }
        return out;
    }
};

TEST_F(FillTest, CountsAtAnAlignedDestination)
{
    struct Case {
        uint32_t count;
        const char* layout;
    };
    const Case cases[] = {
        {0, ""},                  // nothing
        {31, "31b"},              // the short loop
        {32, "32b"},              // no full pass: all in the tail
        {256, "256w"},            // one pass, no tail
        {300, "256w 44b"},        // one pass, 44 tail bytes
        {0x300, "768w"},          // three passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count);
        for (uint32_t i = 0; i < WINDOW; ++i)
            poke_byte(DEST + i, UNTOUCHED);
        ASSERT_EQ(fill(0, VALUE, c.count), Outcome::RETURNED);
        EXPECT_EQ(layout(), c.layout);
        EXPECT_EQ(ctx.gpr[V0], DEST);
    }
}

TEST_F(FillTest, ThePadDriversFillTakesTheLongPathWithoutAPass)
{
    ASSERT_EQ(fill(0, 0xFF, 34), Outcome::RETURNED);
    for (uint32_t i = 0; i < 34; ++i)
        EXPECT_EQ(peek_byte(DEST + i), 0xFFu) << i;
    EXPECT_EQ(peek_byte(DEST + 34), UNTOUCHED);
    EXPECT_EQ(ctx.gpr[V0], DEST);
    EXPECT_EQ(ctx.gpr[T1], 34u);  // the tail length
}

TEST_F(FillTest, UnalignedDestinationsStoreNothingPastTheirEnd)
{
    // Offset 1 takes three alignment bytes: the kernel's count runs two bytes past the end,
    // which is bounded here; offset 3 takes one byte and falls two bytes short, as the kernel.
    struct Case {
        uint32_t offset, count;
        const char* layout;
    };
    const Case cases[] = {
        {2, 40, "2. 40b"},
        {3, 40, "3. 38b"},
        {1, 40, "1. 40b"},
        {1, 257, "1. 257b"},
        {1, 258, "1. 258b"},
        {1, 259, "1. 3b 256w"},
        {1, 300, "1. 3b 256w 41b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " count " << c.count);
        for (uint32_t i = 0; i < WINDOW; ++i)
            poke_byte(DEST + i, UNTOUCHED);
        ASSERT_EQ(fill(c.offset, VALUE, c.count), Outcome::RETURNED);
        EXPECT_EQ(layout(), c.layout);
        for (uint32_t i = c.offset + c.count; i < WINDOW; ++i)
            ASSERT_EQ(peek_byte(DEST + i), UNTOUCHED) << "byte " << i << " past the end";
        EXPECT_EQ(ctx.gpr[V0], DEST + c.offset);
    }
}

// A table whose entry for aligned destinations stores one alignment byte.
class OneByteTableFillTest : public FillTest {
protected:
    void plant_rom() override
    {
        FillTest::plant_rom();
        rom.kernel_word(FILL_TABLE, ALIGN_1);
    }
};

TEST_F(OneByteTableFillTest, AShortTailRunIsBoundedAndAFullPassFaultsAtTheFirstWordStore)
{
    ASSERT_EQ(fill(0, VALUE, 40), Outcome::RETURNED);
    EXPECT_EQ(layout(), "40b");
    EXPECT_DEATH(fill(0, VALUE, 300), "ADEL: addr=0x80100001 PC=0xBFC1E5AC");
}

// A table word that names none of the targets is left as the next PC.
class ForeignTableFillTest : public FillTest {
protected:
    static constexpr uint32_t FOREIGN = 0x80120000;
    void plant_rom() override
    {
        FillTest::plant_rom();
        rom.kernel_word(FILL_TABLE, FOREIGN);
    }
};

TEST_F(ForeignTableFillTest, TheRoutineLeavesForTheTableWord)
{
    stub(FOREIGN, {});
    ASSERT_EQ(fill(0, VALUE, 300), Outcome::RETURNED);
    ASSERT_EQ(count(FOREIGN), 1u);
    const Call c = calls_to(FOREIGN)[0];
    EXPECT_EQ(c.t0, 1u);   // passes
    EXPECT_EQ(c.t1, 44u);  // tail bytes
    EXPECT_EQ(c.t2, FOREIGN);
    EXPECT_EQ(c.a[1], 0x36363634u);
    EXPECT_EQ(layout(), "");
}

} // namespace
} // namespace kernel_irq_test
