// Text to number: bases, prefixes, signs, the end word, the two error words, the overflow
// rule (0x7FFFFFFF itself overflows; a wrapped product that stays above the old value is
// taken); the front ends, the hexadecimal digit value and the absolute value.
#include "library_rig.h"

#include <string>

namespace {

// Checks the ROM's text-to-number conversion, its decimal front ends and two small helpers. The
// main routine returns the value in v0, stores an end position through its second argument and
// reports errors in two places: a fixed word and a word reached through a pointer that SetUp fills
// in. Because a success leaves the error words alone, the tests preset them and the end word
// before each call whose effect on them matters.
constexpr uint32_t TEXT_TO_NUMBER = 0xBFC086E8, DECIMAL = 0xBFC05C00, DECIMAL_AGAIN = 0xBFC05C0C,
                   DECIMAL_STORED = 0xBFC05ED4, HEX_DIGIT = 0xBFC05E74, ABSOLUTE = 0xBFC05EC4;
constexpr uint32_t CONVERSION_ERROR = 0x4C74, ERROR_POINTER = 0x4B88, SECOND_ERROR = 0x80100F00,
                   END_WORD = 0x80100E00;
constexpr uint32_t UNWRITTEN = 0xDEADBEEF;

class Numbers : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The routine stores its error code through this pointer, so it must point at a word the
        // tests can read.
        poke(ERROR_POINTER, SECOND_ERROR);
    }
};

TEST_F(Numbers, TextToNumber)
{
    struct Case {
        const char* text;
        uint32_t base, value;
        int32_t end;     // offset of the end position from the start
        uint32_t error;  // 0: both error words untouched
    };
    // The end position is one past the character that stopped the scan: 12abc stops at offset 2
    // and gives 3. On overflow it is one past the offending digit. 9999999999 wraps to 0x540BE3FF,
    // still above the previous 999999999, so it is taken; an eleventh 9 wraps to 0x4876E7FF, below
    // the previous value, and gives error 34. The 0x prefix counts for base 0 but not for base 16,
    // where the x ends the number.
    const Case cases[] = {
        {"123", 10, 123, 4, 0},
        {"12abc", 10, 12, 3, 0},
        {"017", 0, 15, 4, 0},
        {"0x1F", 0, 31, 5, 0},
        {"00x1F", 0, 31, 6, 0},
        {"  -0x1F", 0, 0xFFFFFFE1, 8, 0},
        {"0x1F", 16, 0, 2, 0},
        {"ff", 16, 255, 3, 0},
        {"FF", 16, 255, 3, 0},
        {"z", 36, 35, 2, 0},
        {"- 5", 10, 0, 2, 0},
        {"+7", 10, 7, 3, 0},
        {"\t\n 42 ", 10, 42, 6, 0},
        {"19", 8, 1, 2, 0},
        {"", 10, 0, 1, 0},
        {"2147483646", 10, 0x7FFFFFFE, 11, 0},
        {"2147483647", 10, 0x7FFFFFFF, 10, 34},
        {"-2147483648", 10, 0x80000000, 11, 34},
        {"99999999999", 10, 0x7FFFFFFF, 11, 34},
        {"9999999999", 10, 0x540BE3FF, 11, 0},
    };
    for (const Case& c : cases) {
        poke_string(BUF, c.text);
        poke(END_WORD, UNWRITTEN);
        poke(CONVERSION_ERROR, 0);
        poke(SECOND_ERROR, 0);
        EXPECT_EQ(run(TEXT_TO_NUMBER, {BUF, END_WORD, c.base}), c.value) << c.text << " base " << c.base;
        EXPECT_EQ(peek(END_WORD), BUF + c.end) << c.text;
        EXPECT_EQ(peek(CONVERSION_ERROR), c.error) << c.text;
        EXPECT_EQ(peek(SECOND_ERROR), c.error) << c.text;
        EXPECT_EQ(ctx.gpr[5], END_WORD);
    }
}

TEST_F(Numbers, InvalidBaseStoresTwentyTwoAndNoEndWord)
{
    poke_string(BUF, "123");
    // Values just outside 2 to 36, and -1; a bad base is refused before the end word is written.
    for (uint32_t base : {1u, 37u, 0xFFFFFFFFu}) {
        poke(END_WORD, UNWRITTEN);
        poke(CONVERSION_ERROR, 0);
        poke(SECOND_ERROR, 0);
        EXPECT_EQ(run(TEXT_TO_NUMBER, {BUF, END_WORD, base}), 0u) << base;
        EXPECT_EQ(peek(END_WORD), UNWRITTEN);
        EXPECT_EQ(peek(CONVERSION_ERROR), 22u);
        EXPECT_EQ(peek(SECOND_ERROR), 22u);
    }
    // The largest base is still accepted: 1296 + 72 + 3 = 1371.
    EXPECT_EQ(run(TEXT_TO_NUMBER, {BUF, END_WORD, 36}), 36u * 36 + 2 * 36 + 3);
}

TEST_F(Numbers, ASuccessLeavesTheErrorWordsAndTheEndWordZeroWritesNothing)
{
    // Old error codes must survive a successful conversion, so a caller has to clear them before
    // relying on them.
    poke(CONVERSION_ERROR, 34);
    poke(SECOND_ERROR, 22);
    poke_string(BUF, "55");
    snapshot_ram();
    EXPECT_EQ(run(TEXT_TO_NUMBER, {BUF, 0, 10}), 55u);
    expect_only_changed({});
    EXPECT_EQ(changed() & ~0x0100FFD8u, 0u);  // v1, a0, a2, a3, t0-t8
}

TEST_F(Numbers, DecimalFrontEnds)
{
    poke_string(BUF, "-81x");
    for (uint32_t entry : {DECIMAL, DECIMAL_AGAIN}) {
        snapshot_ram();
        // The second argument is ignored: END_WORD is passed, yet no RAM may change.
        EXPECT_EQ(run(entry, {BUF, END_WORD}), uint32_t(-81)) << std::hex << entry;
        expect_only_changed({});
    }
    poke(END_WORD, UNWRITTEN);
    // Here the roles are swapped: the number goes to memory and the end position comes back in v0.
    EXPECT_EQ(run(DECIMAL_STORED, {BUF, END_WORD}), BUF + 4);
    EXPECT_EQ(peek(END_WORD), uint32_t(-81));
    EXPECT_EQ(ctx.gpr[16], before_[16]);
}

TEST_F(Numbers, HexDigitValueAndAbsoluteValue)
{
    // Includes the neighbours of each valid range, and 0x130, whose low byte is the digit 0: the
    // whole word is tested, and 9999999 marks an invalid digit.
    const std::pair<uint32_t, uint32_t> digits[] = {
        {0x30, 0}, {0x39, 9}, {0x61, 10}, {0x41, 10}, {0x46, 15}, {0x66, 15},
        {0x67, 9999999}, {0x47, 9999999}, {0x130, 9999999}, {0x2F, 9999999}, {0x3A, 9999999},
    };
    for (auto [in, out] : digits) {
        EXPECT_EQ(run(HEX_DIGIT, {in}), out) << std::hex << in;
        EXPECT_EQ(changed() & ~bit(4), 0u);
    }
    // 0x80000000 has no positive counterpart in 32 bits, so negating it gives the same word.
    const std::pair<uint32_t, uint32_t> values[] = {
        {uint32_t(-5), 5}, {5, 5}, {0, 0}, {0x80000000, 0x80000000}, {0x80000001, 0x7FFFFFFF},
    };
    for (auto [in, out] : values) {
        EXPECT_EQ(run(ABSOLUTE, {in}), out) << std::hex << in;
        EXPECT_EQ(changed() & ~bit(4), 0u);
    }
}

} // namespace
