/*
 * Runs the guest's debug print routine on the emulated CPU and checks the returned count, the
 * bytes it stores and the stream record it updates. The fixture fills in what the formatter reads
 * from guest RAM: the table of conversion handlers, the hex digits and a stream record that points
 * at the text. Stream state stays in RAM between calls, so a second print in a test appends unless
 * the record is written again.
 */
#include "library_rig.h"

#include <cstring>
#include <string>

namespace {

using namespace library_rig;

constexpr uint32_t CONVERSION_TABLE = 0x8001267C, HEX_DIGITS_WORD = 0x8007A76C;
constexpr uint32_t DIGITS = 0x80150000, FORMAT = 0x80150100, STRING = 0x80150200;
constexpr uint32_t DECIMAL = 0x80068B08, HEX = 0x80068B88, CHAR = 0x80068C00, STR = 0x80068C20, JOIN = 0x80068C40;
constexpr uint32_t TEXT = TEXT_POOL + 100;

class DebugPrintTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Characters 'X' to 'x' index 33 handler words, so 'd' sits at entry 12, byte offset 48. A
        // character with no handler of its own goes to the join code, which the '%y' test relies
        // on.
        for (uint32_t c = 'X'; c <= 'x'; ++c) {
            const uint32_t handler = c == 'd' ? DECIMAL : c == 'x' ? HEX : c == 'c' ? CHAR : c == 's' ? STR : JOIN;
            poke(CONVERSION_TABLE + 4 * (c - 'X'), handler);
        }
        poke_string(DIGITS, "0123456789abcdef");
        poke(HEX_DIGITS_WORD, DIGITS);
        stub(BIOS_STRLEN, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(peek_string(c.gpr[psx::A0]).size()); }, {}, {}, false});
        // Only record 1 is filled in here; CurrentStreamForm uses record 0 as the stream that was
        // never opened.
        poke(STREAM_COUNT, 2);
        stream(1, 64, 0);
    }
    static uint32_t record(uint32_t id) { return STREAM_TABLE + STREAM_BYTES * id; }
    // Length 0 restarts the text at its first byte. Every id is pointed at the same TEXT address.
    void stream(uint32_t id, uint32_t capacity, uint32_t length)
    {
        poke(record(id) + STREAM_CAPACITY, capacity);
        poke(record(id) + STREAM_TEXT, TEXT);
        poke(record(id) + STREAM_LENGTH, length);
    }
    // Calls the front end with a0-a3 and the stack words.
    uint32_t print(std::initializer_list<uint32_t> regs, std::initializer_list<uint32_t> stack = {})
    {
        ctx.gpr[psx::SP] = STACK;
        // The MIPS calling convention keeps the first 16 stack bytes as home slots for a0-a3, so
        // the fifth argument starts at SP + 16.
        uint32_t at = STACK + 16;
        for (uint32_t w : stack) {
            poke(at, w);
            at += 4;
        }
        return run(PRINT_FRONT, regs);
    }
    uint32_t print_to(uint32_t id, const std::string& format, std::initializer_list<uint32_t> values)
    {
        poke_string(FORMAT, format);
        std::vector<uint32_t> v(values);
        // Padding to six gives every print a full set of arguments: two in a2 and a3, four on the
        // stack. Values beyond six would be dropped.
        v.resize(6, 0);
        return print({id, FORMAT, v[0], v[1]}, {v[2], v[3], v[4], v[5]});
    }
    // Reads exactly n bytes without stopping at a zero, so terminators and bytes past them can be
    // compared.
    std::string text(uint32_t n) const
    {
        std::string s;
        for (uint32_t i = 0; i < n; ++i)
            s += char(peek_byte(TEXT + i));
        return s;
    }
};

TEST_F(DebugPrintTest, StreamFormAppends)
{
    EXPECT_EQ(print_to(1, "%d", {uint32_t(-42)}), 3u);
    EXPECT_EQ(text(4), std::string("-42\0", 4));
    // The return value is the total length: 3 from the first call plus 5 for "0001f". The new text
    // overwrites the old terminator at index 3.
    EXPECT_EQ(print_to(1, "%05x", {0x1F}), 8u);
    EXPECT_EQ(text(9), std::string("-420001f\0", 9));
    EXPECT_EQ(peek(record(1) + STREAM_LENGTH), 8u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(DebugPrintTest, Conversions)
{
    poke_string(STRING, "hello");
    // The zero flag pads only the hex conversion ("%05d" still gives spaces), a width never
    // shortens a string, and %c keeps the low byte, 0x41.
    struct Case {
        const char* format;
        uint32_t value;
        const char* out;
    } cases[] = {
        {"%5d", 42, "   42"},
        {"%05d", 42, "   42"},
        {"%3s", STRING, "hello"},
        {"%d", 0x80000000, "-2147483648"},
        {"%c", 0x12345641, "A"},
        {"%x", 0, "0"},
        {"%8x", 0xABC, "     abc"},
        {"a%%b", 0, "a%b"},
        {"%0d", 7, "7"},
        {"<%x>", 0xFFFFFFFF, "<ffffffff>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        stream(1, 64, 0);
        const std::string want = c.out;
        EXPECT_EQ(print_to(1, c.format, {c.value}), want.size());
        EXPECT_EQ(text(uint32_t(want.size()) + 1), want + std::string(1, '\0'));
    }
}

TEST_F(DebugPrintTest, ArgumentsWalkRegistersThenStack)
{
    EXPECT_EQ(print_to(1, "%d %d %d %d %d %d", {1, 2, 3, 4, 5, 6}), 11u);
    EXPECT_EQ(text(11), "1 2 3 4 5 6");
}

TEST_F(DebugPrintTest, CapacityOverflowAsTheGuestStoresIt)
{
    // One byte is free. 'a' fills index 3 and 'b' is still stored at index 4, then length 5
    // exceeds capacity 4 and the call returns -1.
    stream(1, 4, 3);
    poke_string(TEXT, "xyz..");
    EXPECT_EQ(print_to(1, "ab", {}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(record(1) + STREAM_LENGTH), 5u);
    EXPECT_EQ(text(5), "xyzab");  // the second byte lands past the slice
    EXPECT_EQ(print_to(1, "c", {}), 0xFFFFFFFFu);  // already over: nothing more is put
    EXPECT_EQ(peek(record(1) + STREAM_LENGTH), 5u);

    // Ending exactly at the capacity stores the terminator at index capacity.
    stream(1, 4, 2);
    poke_string(TEXT, "xy..!");
    EXPECT_EQ(print_to(1, "ab", {}), 4u);
    EXPECT_EQ(text(5), std::string("xyab\0", 5));
}

TEST_F(DebugPrintTest, CurrentStreamForm)
{
    // With a format address as first argument, the current id is used and the values start at a1
    // instead of a2.
    poke(CURRENT_STREAM, 1);
    poke_string(FORMAT, "%d!");
    EXPECT_EQ(print({FORMAT, 9}), 2u);
    EXPECT_EQ(text(3), std::string("9!\0", 3));
    EXPECT_EQ(peek(STACK), 1u);  // the a0 home slot holds the id in use

    poke(CURRENT_STREAM, 0);  // never opened
    EXPECT_EQ(print({FORMAT, 9}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(STACK), 0u);
}

TEST_F(DebugPrintTest, ConversionWithoutHandlerAfterAConversion)
{
    // 'y' has no handler: the join runs with the count the decimal left (-1): two spaces, then
    // bytes from the formatter's frame until the capacity ends the call.
    stream(1, 8, 0);
    EXPECT_EQ(print_to(1, "%d%y", {5}), 0xFFFFFFFFu);
    // Later bytes depend on the formatter's stack frame, so only the first three are compared. The
    // length stops at 9, the first value above capacity 8.
    EXPECT_EQ(text(3), "5  ");
    EXPECT_EQ(peek(record(1) + STREAM_LENGTH), 9u);
}

TEST_F(DebugPrintTest, HookedTracesGoToTheCurrentStream)
{
    // Select points the print hook at the front end; a traced library call then lands here.
    run(SELECT_STREAM, {1});
    poke_string(0x800127DC, "sync %d");
    level(2);
    stub_result(slot(SLOT_SYNC), 0);
    run(SYNC_DRAWING, {1});
    EXPECT_EQ(text(6), "sync 1");
}

} // namespace
