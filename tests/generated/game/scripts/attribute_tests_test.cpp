/*
 * Checks routines that answer questions about one 32-bit attribute word in memory. The fixture
 * builds the table that TEST_CONDITION dispatches through, and condition() stores a word and asks
 * for one numbered condition. The classifier is then checked on top of those conditions, followed
 * by small getters that are called directly with the word's address. Some tests also pin the
 * values left in registers, so a replacement routine has to match more than the return value.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t WORD = 0x80108000;
// The 22 entries in address order; the synthetic table maps condition n to entry n.
constexpr uint32_t ENTRIES[22] = {0x8002EE0C, 0x8002EE14, 0x8002EE1C, 0x8002EE24, 0x8002EE2C, 0x8002EE40,
                                  0x8002EE48, 0x8002EE5C, 0x8002EE64, 0x8002EE6C, 0x8002EE7C, 0x8002EE9C,
                                  0x8002EEBC, 0x8002EED0, 0x8002EED8, 0x8002EEE0, 0x8002EEE8, 0x8002EEF0,
                                  0x8002EEF8, 0x8002EF00, 0x8002EF08, 0x8002EF10};

class AttributeTestsTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        for (uint32_t n = 0; n < 22; ++n)
            text_word(CONDITION_TABLE + 4 * n, ENTRIES[n]);
    }
    uint32_t condition(uint32_t word, uint32_t n)
    {
        poke(WORD, word);
        return run(TEST_CONDITION, {WORD, n});
    }
};

TEST_F(AttributeTestsTest, EveryEntryByItsBits)
{
    // For each entry: a word that meets it and one that does not.
    struct Case {
        // For a single-bit condition the two words are complements, which proves that the other 31
        // bits have no influence. Conditions 4 and 6 are the inverses of 3 and 5. Conditions 9 to
        // 12 combine several bits.
        uint32_t n, yes, no;
    } cases[] = {
        {0, 0x2000, 0xFFFFDFFF}, {1, 0x40000, 0xFFFBFFFF}, {2, 0x80000, 0xFFF7FFFF}, {3, 1, 0xFFFFFFFE},
        {4, 0xFFFFFFFE, 1},      {5, 2, 0xFFFFFFFD},       {6, 0xFFFFFFFD, 2},       {7, 4, 0xFFFFFFFB},
        {8, 0x10, 0xFFFFFFEF},   {9, 0x08, 0x23},          {10, 0x22, 0x02},         {11, 0x02, 0x22},
        {12, 0x0EEF, 0x10},      {13, 0x100, 0xFFFFFEFF},  {14, 0x200, 0xFFFFFDFF},  {15, 0x400, 0xFFFFFBFF},
        {16, 0x800, 0xFFFFF7FF}, {17, 0x1000, 0xFFFFEFFF}, {18, 0x100000, 0xFFEFFFFF},
        {19, 0x200000, 0xFFDFFFFF}, {20, 0x400000, 0xFFBFFFFF}, {21, 0x800000, 0xFF7FFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(condition(c.yes, c.n), 1u) << c.n;
        // A0 enters as the word's address and must leave holding the word itself.
        EXPECT_EQ(ctx.gpr[psx::A0], c.yes);
        EXPECT_EQ(condition(c.no, c.n), 0u) << c.n;
    }
}

TEST_F(AttributeTestsTest, CombinedConditionWords)
{
    // Condition 9 holds when bit 3 is set, or when bits 1 and 5 are set with bit 0 clear: 0x22
    // passes, 0x23 fails, and 0x2B passes again through bit 3. For conditions 9 to 11, V1 ends as
    // the word masked with 0x22.
    struct Case {
        uint32_t n, word, result, v1;
    } cases[] = {
        {9, 0x08, 1, 0x00},  {9, 0x22, 1, 0x22}, {9, 0x23, 0, 0x22}, {9, 0x2B, 1, 0x22},
        {10, 0x23, 0, 0x22}, {11, 0x100, 0, 0},  {12, 0x100, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(condition(c.word, c.n), c.result) << c.n << " " << std::hex << c.word;
        if (c.n != 12) {
            EXPECT_EQ(ctx.gpr[psx::V1], c.v1);
        } else {
            // Entry 12 leaves V1 alone, so it still holds the table slot address that the
            // dispatcher computed.
            EXPECT_EQ(ctx.gpr[psx::V1], CONDITION_TABLE + 4 * 12);
        }
    }
}

TEST_F(AttributeTestsTest, NumbersOutsideTheTableReadTheWordAndGiveZero)
{
    // This is the address of entry 4, which is met when bit 0 is clear. If number 22 were
    // dispatched, the zero word would return 1 and not 0.
    text_word(CONDITION_TABLE + 4 * 22, 0x8002EE2C);  // would give 1 for 0
    for (uint32_t n : {22u, 0xFFFFFFFFu}) {
        ctx.gpr[psx::V1] = 0x1234;
        EXPECT_EQ(condition(0, n), 0u);
        EXPECT_EQ(ctx.gpr[psx::A0], 0u);
        // The untouched marker shows that the range check comes before any table address is put in
        // V1, while A0 shows the word was loaded anyway.
        EXPECT_EQ(ctx.gpr[psx::V1], 0x1234u);
    }
}

TEST_F(AttributeTestsTest, ClassifierAsksZeroSevenEightThree)
{
    // Condition 0: bit 13; 7: bit 2; 8: bit 4; 3: bit 0.
    struct Case {
        // The first condition met decides the result, in the order 0, 7, 8, 3. 0x2015 meets all
        // four and gives 0; 0x0005 meets 7 and 3 and gives 1. With none met the result is -1.
        uint32_t word, result;
    } cases[] = {{0x2015, 0}, {0x0005, 1}, {0x0011, 2}, {0x0001, 3}, {0x0000, 0xFFFFFFFF}, {0x4000, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        poke(WORD, c.word);
        ctx.gpr[psx::S0] = 0x77;
        EXPECT_EQ(run(CLASSIFY, {WORD}), c.result) << std::hex << c.word;
        // S0 is callee-saved under the MIPS calling convention, so the classifier must restore it
        // after its nested calls.
        EXPECT_EQ(ctx.gpr[psx::S0], 0x77u);
    }
}

TEST_F(AttributeTestsTest, FieldsAndGetters)
{
    // The first routine extracts bits 6-7 and the second bits 24-25, so 0xFEFFFFFF gives 2. The
    // rest return one bit, except 0x8002F098, which returns 1 when bit 16 is clear.
    struct Case {
        uint32_t routine, word, result;
    } cases[] = {
        {0x8002EF2C, 0xFF, 3},        {0x8002EF2C, 0x3F, 0},          {0x8002EF2C, 0x40, 1},
        {0x8002EF2C, 0x80, 2},        {0x8002EF8C, 0xFEFFFFFF, 2},    {0x8002EF8C, 0x01000000, 1},
        {0x8002EF8C, 0x03000000, 3},  {0x8002EF8C, 0xFCFFFFFF, 0},    {0x8002F064, 0x2000, 1},
        {0x8002F064, 0xFFFFDFFF, 0},  {0x8002F078, 0x4000, 1},        {0x8002F078, 0xBFFF, 0},
        {0x8002F08C, 0x00008000, 1},  {0x8002F08C, 0xFFFF7FFF, 0},    {0x8002F098, 0x10000, 0},
        {0x8002F098, 0xFFFEFFFF, 1},  {0x8002F0AC, 0x400, 1},         {0x8002F0AC, 0xFBFF, 0},
        {0x8002F0C0, 0x800, 1},       {0x8002F0C0, 0xF7FF, 0},        {0x8002F0D4, 0x1000, 1},
        {0x8002F0D4, 0xEFFF, 0},
    };
    for (const Case& c : cases) {
        poke(WORD, c.word);
        EXPECT_EQ(run(c.routine, {WORD}), c.result) << std::hex << c.routine << " " << c.word;
    }
}

} // namespace
