// Boot configuration: the key reader over configuration texts, the record's set and read
// services, and the boot code's string routines.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Runs the configuration and string routines one at a time and compares RAM, registers and print
// calls with fixed expectations. The fixture puts the key TCB at KEY; read_key lays a text at
// TEXT, marks TARGET, runs the reader and returns what TARGET then holds. The other tests pass
// arguments straight to their routine.
constexpr uint32_t KEY_READER = 0xBFC06AE4, SET_CONFIG = 0xBFC073E0, READ_CONFIG = 0xBFC073F8,
                   WHITE_SPACE = 0xBFC0699C, BOUNDED_COMPARE = 0xBFC069B8, STRING_COPY = 0xBFC06A8C,
                   STRING_APPEND = 0xBFC06AA8, PRINT = 0xBFC04F64;
constexpr uint32_t TEXT = 0x8598, KEY = 0x80100000, TARGET = 0x80100100, KEY_MESSAGE = 0xBFC09A84;
constexpr uint32_t UNTOUCHED = 0xCAFEF00D;

class BootConfig : public BootRig {
protected:
    void SetUp() override
    {
        BootRig::SetUp();
        returns(PRINT, 0x77);
        ram_string(KEY, "TCB");
    }
    // Reads the key TCB from text; the stored word or UNTOUCHED.
    uint32_t read_key(const std::string& text)
    {
        // Clears the 2048 text bytes and the one behind them: the copy below brings no zero of its
        // own, and a longer earlier text would stay readable behind a shorter one.
        std::memset(g_psx_ram + TEXT, 0, 2049);
        ram_bytes(TEXT, text.data(), text.size());
        poke(TARGET, UNTOUCHED);
        log.clear();
        EXPECT_EQ(run_routine(KEY_READER, {TARGET, KEY}), Outcome::RETURNED);
        return peek(TARGET);
    }
};

TEST_F(BootConfig, KeyReaderEdges)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    // Digits are hexadecimal in a 32-bit word, so 123456789 loses its leading 1. A rejected line
    // stores nothing and ends the search, even with a good line after it.
    const Case cases[] = {
        {"TCB = 4", 4},
        {"TCB=1f", 0x1F},
        {"TCB = 1F\n", 0x1F},
        {"TCB = 12G", UNTOUCHED},
        {"TCBX = 4\nTCB = 4", UNTOUCHED},        // the first line beginning with the key decides
        {"TCB =\n8", 8},                         // the value on the next line
        {"TCB = ", 0},                           // empty value at the text's end
        {"EVENT = 10\r\nTCB = 6\r\n", 6},        // found after CR LF
        {"TCB = 123456789", 0x23456789},         // nine digits keep the last eight
        {"TCB\t=\t2", 2},
        {"TCB ! = 2", UNTOUCHED},
        {" TCB = 2", UNTOUCHED},                 // white space before the key
        {"STACK = 1\nTCB = aBc", 0xABC},
        {"TCB = 2x", UNTOUCHED},                 // a stray byte after a digit
        {"", UNTOUCHED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_key(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(BootConfig, AStoredValueIsPrintedWithTheKeyAndTheValue)
{
    EXPECT_EQ(read_key("TCB = 4"), 4u);
    EXPECT_EQ(ctx.gpr[2], 0x77u);
    ASSERT_EQ(calls_to(PRINT).size(), 1u);
    EXPECT_EQ(calls_to(PRINT)[0].a[0], KEY_MESSAGE);
    EXPECT_EQ(calls_to(PRINT)[0].a[1], KEY);
    EXPECT_EQ(calls_to(PRINT)[0].a[2], 4u);
    EXPECT_EQ(read_key("TCB = z"), UNTOUCHED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_TRUE(calls_to(PRINT).empty());
}

// The text ends right after the key: the scan goes past the zero and reads what follows it.
TEST_F(BootConfig, AKeyAtTheTextsEndReadsTheBytesAfterItsZero)
{
    std::memset(g_psx_ram + TEXT, 0, 2049);
    // Six bytes, placed by hand because a string built from this literal would end at the zero.
    // The 7 is taken although the text has no '='.
    ram_bytes(TEXT, "TCB\0 7", 6);
    poke(TARGET, UNTOUCHED);
    EXPECT_EQ(run_routine(KEY_READER, {TARGET, KEY}), Outcome::RETURNED);
    EXPECT_EQ(peek(TARGET), 7u);
}

TEST_F(BootConfig, SetAndReadTheRecord)
{
    // The argument order is not the record's order: the first argument lands in the second word,
    // the second in the first. Set returns the record's address, read its first word.
    EXPECT_EQ(run_routine(SET_CONFIG, {0x10, 4, 0x801FFF00}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0xAE88u);
    EXPECT_EQ(peek(0xAE88), 4u);
    EXPECT_EQ(peek(0xAE8C), 0x10u);
    EXPECT_EQ(peek(0xAE90), 0x801FFF00u);
    EXPECT_EQ(run_routine(READ_CONFIG, {0x80100000, 0x80100004, 0x80100008}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 4u);
    EXPECT_EQ(peek(0x80100000), 0x10u);
    EXPECT_EQ(peek(0x80100004), 4u);
    EXPECT_EQ(peek(0x80100008), 0x801FFF00u);
}

TEST_F(BootConfig, WhiteSpaceTest)
{
    for (uint32_t c = 0; c < 0x100; ++c) {
        uint32_t signed_c = uint32_t(int32_t(int8_t(c)));
        EXPECT_EQ(run_routine(WHITE_SPACE, {signed_c}), Outcome::RETURNED);
        bool white = c == 0x20 || (c >= 9 && c <= 13);
        EXPECT_EQ(ctx.gpr[2], white ? 1u : 0u) << c;
        // a0 is checked too: a space leaves it unchanged, other bytes have 9 taken off, so 0x41
        // leaves 0x38 and 0 wraps to 0xFFFFFFF7.
        EXPECT_EQ(ctx.gpr[4], c == 0x20 ? signed_c : signed_c - 9) << c;
    }
}

TEST_F(BootConfig, BoundedCompare)
{
    struct Case {
        const char* a;
        const char* b;
        uint32_t n, result;
    };
    // The result is the difference of the first unequal bytes, taken as signed: 0x80 against 0x01
    // gives -128 - 1 = -129. Where "ab" ends, its zero is compared with 'c'.
    const Case cases[] = {
        {"abc", "abd", 2, 0},         {"abc", "abd", 3, 0xFFFFFFFF}, {"\x80", "\x01", 1, uint32_t(-129)},
        {"ab", "ab", 10, 0},          {"x", "y", 0, 0},              {"abc", "ab", 5, 'c'},
    };
    for (const Case& c : cases) {
        ram_string(0x80100000, c.a);
        ram_string(0x80100100, c.b);
        EXPECT_EQ(run_routine(BOUNDED_COMPARE, {0x80100000, 0x80100100, c.n}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << c.a << " / " << c.b << " over " << c.n;
    }
}

TEST_F(BootConfig, CopyAndAppend)
{
    ram_string(0x80100100, "cdrom:");
    ram_string(0x80100200, "SYSTEM.CNF;1");
    // The fill shows where writing stops: 6 + 12 characters and a zero take offsets 0 to 18, so
    // offset 19 must keep its 0x55.
    std::memset(g_psx_ram + 0x100000, 0x55, 32);
    EXPECT_EQ(run_routine(STRING_COPY, {0x80100000, 0x80100100}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ram_text(0x80100000), "cdrom:");
    EXPECT_EQ(run_routine(STRING_APPEND, {0x80100000, 0x80100200}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ram_text(0x80100000), "cdrom:SYSTEM.CNF;1");
    EXPECT_EQ(ram_byte(0x80100000 + 19), 0x55);
}

} // namespace
