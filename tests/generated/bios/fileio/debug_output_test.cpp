// The debug-port formatter and the report of unimplemented calls: the bytes handed to the
// debug character output, one call per character, and the report's twelve prints.
#include "fio_test.h"

using namespace fiot;

namespace {

// Runs the formatter, the counted writer and the report by address, and captures what each hands
// to the layer below. For the formatter, a stub on the character output collects the bytes into a
// string that is compared with the expected text. The report is checked one level higher, by
// replacing the formatter itself and recording the arguments of each print. The ROM strings the
// formatter draws on are supplied by the fixture, so expected outputs depend on them.
constexpr uint32_t DEBUG_FORMAT = 0xBFC091EC, DEBUG_WRITE = 0xBFC09198, REPORT = 0xBFC05C8C;
constexpr uint32_t CHAR_OUT = 0xBFC08360;
constexpr uint32_t FMT = DATA, TEXTS = DATA + 0x1000;

class DebugOutput : public FileLayerTest {
protected:
    std::string port;

    void SetUp() override
    {
        FileLayerTest::SetUp();
        stub(CHAR_OUT, [this](CPUState* c) { port += char(c->gpr[4] & 0xFF); });
        rom_string(0xBFC1E4C0, "0123456789ABCDEF");
        rom_string(0xBFC09F00, "%!");
        rom_string(0xBFC09F1C, "z");
        rom_string(0xBFC09F84, ".");
        rom_string(0xBFC09F88, "-");
        rom_string(0xBFC09F8C, "0x");
        rom_string(0xBFC09F90, "?? unknown conversion !");
        rom_string(0xBFC09FA8, ">");
    }
    // Follows the MIPS calling convention: the format is in a0, the next three arguments in a1 to
    // a3, and the rest start at STACK + 16. A fifth value therefore lands at STACK + 20. Clearing
    // both logs first keeps the count check local to this format.
    std::string format(const std::string& text, std::vector<uint32_t> args = {})
    {
        port.clear();
        calls.clear();
        poke_string(FMT, text);
        for (size_t i = 0; i < args.size(); ++i) {
            if (i < 3)
                ctx.gpr[5 + i] = args[i];
            else
                poke(STACK + 16 + 4 * uint32_t(i - 3), args[i]);
        }
        ctx.gpr[4] = FMT;
        EXPECT_EQ(call(DEBUG_FORMAT), Outcome::RETURNED) << text;
        EXPECT_EQ(calls_to(CHAR_OUT).size(), port.size()) << text; // one call per character
        return port;
    }
    // Slots are 0x100 bytes apart, so a string with its terminator must fit in 256 bytes, and
    // strings used together need different n.
    uint32_t text(uint32_t n, const std::string& s)
    {
        poke_string(TEXTS + 0x100 * n, s);
        return TEXTS + 0x100 * n;
    }
};

TEST_F(DebugOutput, Conversions)
{
    const uint32_t ab = text(0, "ab"), seven = text(1, "abcdefg");
    // Width pads strings with the ROM "." but neither truncates them nor applies to %d. A null
    // string prints as padding alone, zero under %x prints the ROM "z", and %p gives eight digits
    // after "0x". %c keeps the low byte, so 0x4142 prints B.
    struct Case {
        std::string format;
        std::vector<uint32_t> args;
        std::string out;
    } cases[] = {
        {"", {}, ""},
        {"ab%dcd", {5}, "ab5cd"},
        {"%d%d", {1, 2}, "12"},
        {"%5s|%5s|%3s", {ab, seven, 0}, "...ab|abcdefg|..."},
        {"%5d", {5}, "5"},
        {"%d %i", {0x80000000, uint32_t(-7)}, "-2147483648 -7"},
        {"%u", {0xFFFFFFFF}, "4294967295"},
        {"%x %x %x", {0x12AB0, 0, 0xFFFFFFFF}, "12AB0 z FFFFFFFF"},
        {"%p", {0x1F}, "0x0000001F"},
        {"%c", {0x4142}, "B"},
        {"%c", {0}, std::string(1, '\0')},
        {"100%%", {}, "100%"},
        {"abc%", {}, "abc%"},
        {"%12q!", {}, "?? unknown conversion q>!"},
        {"%d %d %d %d %d", {1, 2, 3, 4, 5}, "1 2 3 4 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.format, c.args), c.out) << c.format;
}

// The digit loop shifts by a register, as srlv does: only the low five bits of the amount
// count. A stray bit 5 in the amount (set here after the first digit) repeats the digits.
TEST_F(DebugOutput, DigitShiftTakesTheLowFiveBits)
{
    // This stub replaces the routine that writes the character at a pointer; the pointer minus
    // DIGITS is the digit's value. Register 21 holds the shift amount.
    constexpr uint32_t WRITE_CHAR_AT = 0xBFC091E0, DIGITS = 0xBFC1E4C0, S5 = 21;
    stub(WRITE_CHAR_AT, [this](CPUState* c) {
        // Runs for the first digit only. The shift goes from 28 to 60, then steps down through 56
        // to 32, which act as 24 to 0, and then from 28 to 0 again: 1 + 7 + 8 = 16 digits.
        if (port.empty())
            c->gpr[S5] += 32;
        port += "0123456789ABCDEF"[(c->gpr[4] - DIGITS) & 0xF];
    });
    poke_string(FMT, "%x");
    ctx.gpr[4] = FMT;
    ctx.gpr[5] = 0x12345678;
    ASSERT_EQ(call(DEBUG_FORMAT), Outcome::RETURNED);
    EXPECT_EQ(port, "1234567812345678");
}

TEST_F(DebugOutput, NullFormatWritesNothing)
{
    ctx.gpr[4] = 0;
    ASSERT_EQ(call(DEBUG_FORMAT), Outcome::RETURNED);
    EXPECT_TRUE(port.empty());
}

TEST_F(DebugOutput, CountedWriterSendsSignExtendedBytes)
{
    std::vector<uint32_t> a0s;
    // Overrides the fixture's stub, which keeps only the low byte, so the sign extension of 0x90
    // is visible.
    stub(CHAR_OUT, [&](CPUState* c) { a0s.push_back(c->gpr[4]); });
    poke_bytes(TEXTS, "A\x90");
    ctx.gpr[4] = TEXTS;
    ctx.gpr[5] = 2;
    ASSERT_EQ(call(DEBUG_WRITE), Outcome::RETURNED);
    EXPECT_EQ(a0s, (std::vector<uint32_t>{0x41, 0xFFFFFF90}));
}

TEST_F(DebugOutput, ReportOfAnUnimplementedCall)
{
    const uint32_t tcb = 0x80060000;
    poke(0x110, tcb);
    // Each saved register gets its own value, 0x100 + n, so a wrong index in any printed line
    // shows up.
    for (uint32_t n = 0; n < 32; ++n)
        poke(tcb + 8 + 4 * n, 0x100 + n);
    poke(tcb + 136, 0xAAA);
    poke(tcb + 140, 0xBBB);
    poke(tcb + 148, 0xCCC);
    poke(tcb + 152, 0xDDD);
    ctx.cop0[8] = 0xEEE;
    std::vector<std::vector<uint32_t>> prints_seen;
    // The fifth argument is read from the stack at sp + 16. The first print passes only four, so
    // its comparison below leaves that word out.
    stub(DEBUG_FORMAT, [&](CPUState* c) {
        prints_seen.push_back({c->gpr[4], c->gpr[5], c->gpr[6], c->gpr[7], peek(c->gpr[29] + 16)});
    });
    ctx.gpr[4] = 0xB0;
    ctx.gpr[5] = 0x5B;
    ctx.gpr[6] = 0x80012345;
    cycle_budget = 200000;
    // The report is not expected to return; the budget must be large enough for all twelve prints
    // before the run is cut off.
    EXPECT_EQ(call(REPORT), Outcome::RUNAWAY);
    ASSERT_EQ(prints_seen.size(), 12u);
    EXPECT_EQ(std::vector<uint32_t>(prints_seen[0].begin(), prints_seen[0].begin() + 4),
              (std::vector<uint32_t>{0xBFC09830, 0xB0, 0x5B, 0x80012345}));
    EXPECT_EQ(prints_seen[1], (std::vector<uint32_t>{0xBFC09860, 0xAAA, 0xCCC, 0xDDD, 0xEEE}));
    const uint32_t formats[8] = {0xBFC09894, 0xBFC098BC, 0xBFC098E4, 0xBFC0990C,
                                 0xBFC09934, 0xBFC0995C, 0xBFC09984, 0xBFC099AC};
    for (uint32_t line = 0; line < 8; ++line) {
        uint32_t n = 4 * line;
        EXPECT_EQ(prints_seen[2 + line], (std::vector<uint32_t>{formats[line], 0x100 + n, 0x101 + n, 0x102 + n, 0x103 + n}));
    }
    EXPECT_EQ(prints_seen[10][0], 0xBFC099D4u);
    EXPECT_EQ(prints_seen[10][1], 0xAAAu);
    EXPECT_EQ(prints_seen[10][2], 0xBBBu);
    EXPECT_EQ(prints_seen[11][0], 0xBFC09670u);
    std::vector<Io> writes;
    for (const Io& a : io)
        if (a.write)
            writes.push_back(a);
    // The report's only I/O write is a single zero byte to 0x1F802081.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].address, 0x1F802081u);
    EXPECT_EQ(writes[0].value, 0u);
    EXPECT_EQ(writes[0].size, 1u);
}

} // namespace
