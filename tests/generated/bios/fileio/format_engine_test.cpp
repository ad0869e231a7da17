// The formatting engine on a synthetic ROM with our own conversion table, handler table,
// pad text and texts. Each case lists the pieces the output routine receives.
#include "fio_test.h"

using namespace fiot;

namespace {

// Drives the guest's formatting engine with planted formats and argument words and records what it
// sends to its output routine. Set-up writes the conversion records, handler addresses and texts
// into the synthetic ROM; run() then plants the format and arguments, calls the engine and returns
// its v0, while the output stub collects pieces and context values. Tests compare the pieces as
// well as the result, so they see where one output call ends and the next begins, not just the
// final text.
constexpr uint32_t FORMAT = 0xBFC088F0;
constexpr uint32_t OUT = 0x80050000; // the output routine (a stub)
constexpr uint32_t CONTEXT = 0x55;
constexpr uint32_t FMT = DATA, ARGS = DATA + 0x1000, TEXTS = DATA + 0x2000;

// Our ROM data.
constexpr uint32_t CONVERSIONS = 0xBFC1E2B0, HANDLERS = 0xBFC1E244, PAD = 0xBFC1E278;
constexpr uint32_t LOWER = 0xBFC0A000, UPPER = 0xBFC0A020, HEX_PREFIX = 0xBFC0A040, OCT_PREFIX = 0xBFC0A044;
const char PAD_TEXT[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A handler number is an index into the 13-word table at HANDLERS. NONE is 13, one past its end,
// for a conversion that has a record but no handler.
enum Handler : uint32_t { INTEGER = 0, SKIP = 5, PERCENT = 6, CHAR_ARG = 7, CHAR_FORMAT = 8, STRING = 9,
                          VISIBLE = 10, COUNT = 11, ORDINAL = 12, NONE = 13 };

// The members after the character follow the word order of a 24-byte ROM record, which SetUp
// writes out as six words.
struct Conversion {
    char c;
    uint32_t base, digits, is_signed, prefix, handler;
};
// Inside this namespace the name hides fiot::TABLE, the address of the device table.
const Conversion TABLE[] = {
    {'d', 10, LOWER, 1, 0, INTEGER},  {'i', 10, LOWER, 1, 0, INTEGER},    {'u', 10, LOWER, 0, 0, INTEGER},
    {'x', 16, LOWER, 0, HEX_PREFIX, INTEGER}, {'X', 16, UPPER, 0, HEX_PREFIX, INTEGER},
    {'o', 8, LOWER, 0, OCT_PREFIX, INTEGER}, {'p', 16, LOWER, 0, HEX_PREFIX, INTEGER},
    {'N', 10, LOWER, 1, 0, ORDINAL},  {'c', 0, 0, 0, 0, CHAR_ARG},        {'C', 0, 0, 0, 0, CHAR_FORMAT},
    {'s', 0, 0, 0, 0, STRING},        {'v', 0, 0, 0, 0, VISIBLE},         {'n', 0, 0, 0, 0, COUNT},
    {'%', 0, 0, 0, 0, PERCENT},       {'q', 0, 0, 0, 0, SKIP},            {'z', 0, 0, 0, 0, NONE},
};

class FormatEngine : public FileLayerTest {
protected:
    std::vector<std::string> pieces;
    // Not cleared by run(), so it gathers the values of every output call in a test.
    std::vector<uint32_t> contexts;

    void SetUp() override
    {
        FileLayerTest::SetUp();
        for (uint32_t i = 0; i < 22; ++i) {
            const uint32_t e = CONVERSIONS + 24 * i;
            // The 16 rows above do not fill the 22 records; the rest get 0x7F, a character no
            // format here uses. That keeps %k, for one, unknown.
            Conversion c = i < std::size(TABLE) ? TABLE[i] : Conversion{'\x7F', 0, 0, 0, 0, NONE};
            uint32_t words[6] = {uint32_t(c.c), c.base, c.digits, c.is_signed, c.prefix, c.handler};
            for (uint32_t w = 0; w < 6; ++w)
                rom_word(e + 4 * w, words[w]);
        }
        // Integer and ordinal conversions share an entry address, as do the two character ones, so
        // the shared code has to tell them apart by other means.
        const uint32_t entries[13] = {0xBFC08C9C, 0, 0, 0, 0, 0xBFC08F38, 0xBFC08F64,
                                      0xBFC08F80, 0xBFC08F80, 0xBFC08FD4, 0xBFC09028, 0xBFC08F4C, 0xBFC08C9C};
        for (uint32_t i = 0; i < 13; ++i)
            rom_word(HANDLERS + 4 * i, entries[i]);
        // Exactly 52 bytes, without a NUL. As the letters all differ, an expected piece shows both
        // how much padding was sent and that it starts at the first letter.
        rom.bytes(PAD, std::vector<uint8_t>(PAD_TEXT, PAD_TEXT + 52));
        rom_string(LOWER, "0123456789abcdef");
        rom_string(UPPER, "0123456789ABCDEF");
        rom_string(HEX_PREFIX, "x0"); // put in front one at a time: "0x" comes out
        rom_string(OCT_PREFIX, "0");
        rom_string(0xBFC09F00, "P%");
        rom_string(0xBFC09EF8, "(null)");
        stub(OUT, [this](CPUState* c) {
            // Copy the bytes during the call: a piece may lie in the engine's stack frame, which
            // later conversions overwrite.
            pieces.push_back(ram_or_rom(c->gpr[4], c->gpr[5]));
            contexts.push_back(c->gpr[6]);
        });
    }

    static std::string ram_or_rom(uint32_t a, uint32_t n)
    {
        // Masking off the segment bits gives the physical address. Padding and "(null)" come from
        // ROM, so 0xBFC1E278 becomes offset 0x1E278 in the ROM array.
        if ((a & 0x1FFFFFFF) >= 0x1FC00000)
            return std::string(reinterpret_cast<char*>(psx_mem::bios_rom + (a & 0x7FFFF)), n);
        return ram_bytes(a, n);
    }

    // Runs the engine on the format and argument words; the result register.
    uint32_t run(const std::string& format, std::vector<uint32_t> args = {})
    {
        pieces.clear();
        poke_string(FMT, format);
        for (size_t i = 0; i < args.size(); ++i)
            poke(ARGS + 4 * uint32_t(i), args[i]);
        // The engine takes the output routine, its context value, the format and the argument
        // cursor in a0 to a3.
        ctx.gpr[4] = OUT;
        ctx.gpr[5] = CONTEXT;
        ctx.gpr[6] = FMT;
        ctx.gpr[7] = ARGS;
        EXPECT_EQ(call(FORMAT), Outcome::RETURNED) << format;
        return ctx.gpr[2];
    }
    std::string joined() const
    {
        std::string s;
        // A literal bar in a format is a piece too: "42|abc||" stands for the pieces 42, abc and a
        // bar.
        for (size_t i = 0; i < pieces.size(); ++i)
            s += (i ? "|" : "") + pieces[i];
        return s;
    }
    uint32_t text(uint32_t n, const std::string& s)
    {
        // Texts sit 0x100 bytes apart, so one must stay below 256 characters with its NUL or it
        // runs into the next.
        poke_string(TEXTS + 0x100 * n, s);
        return TEXTS + 0x100 * n;
    }
};

TEST_F(FormatEngine, Cases)
{
    const uint32_t abc = text(0, "abc"), abcdefgh = text(1, "abcdefgh"), ab = text(2, "ab");
    const std::string pad52 = PAD_TEXT;
    struct Case {
        std::string format;
        std::vector<uint32_t> args;
        std::string pieces;
        // The result counts the characters sent, 0xFFFFFFFF for a format ending in a bare percent
        // sign. Width 500 is cut to 90: 52 + 37 pad characters and one digit. Centring "abc" in 8
        // puts 2 before and 3 after, and a negative star width turns centring into
        // left-justification. With %#06x the prefix comes on top of the six digits, giving 8.
        uint32_t result;
    } cases[] = {
        {"", {}, "", 0},
        {"abc%", {}, "abc|P", 0xFFFFFFFF},
        {"x=%d y=%i!", {5, uint32_t(-3)}, "x=|5| y=|-3|!", 9},
        {"%u", {0xFFFFFFFF}, "4294967295", 10},
        {"%500d", {7}, pad52 + "|" + pad52.substr(0, 37) + "|7", 90},
        {"%*d|", {uint32_t(-5), 42}, "42|abc||", 6},
        {"%=8s", {abc}, "ab|abc|abc", 8},
        {"%71c", {'Q'}, pad52 + "|" + pad52.substr(0, 18) + "|Q", 71},
        {"%.*s", {uint32_t(-3), abcdefgh}, "abc", 3},
        {"%.99d", {1}, std::string(59, '0') + "1", 60},
        {"%-=6s", {ab}, "ab|ab|ab", 6},
        {"%=*s", {uint32_t(-6), ab}, "ab|abcd", 6},
        {"%-5d|", {1}, "1|abcd||", 6},
        {"%-60d|", {1}, "1|" + pad52 + "|abcdefg||", 61},
        {"%06d", {uint32_t(-42)}, "-00042", 6},
        {"%#06x", {0x1F}, "0x00001f", 8},
        {"%#X", {0xAB}, "0xAB", 4},
        {"%#o", {8}, "010", 3},
        {"%#o", {0}, "0", 1},
        {"%#.3o", {8}, "010", 3},
        {"%p", {0x1F}, "abcd|0x1f", 8},
        {"%-2p", {0x1F}, "0x1f|abcd", 8},
        {"%.0d", {0}, "0", 1},
        {"%+d % d %+ d %+d %+u", {5, 5, 5, uint32_t(-5), 5}, "+5| | 5| |+5| |-5| |5", 13},
        {"%.5N", {1}, "001st", 5},
        {"%N", {uint32_t(-1)}, "-1st", 4},
        {"%s", {0}, "(null)", 6},
        {"%.3s", {0}, "(nu", 3},
        {"%c%c", {0x4142, 'z'}, "B|z", 2},
        {"%.3c", {'x'}, "xxx", 3},
        {"%5.0c|", {'x'}, "abcde||", 6},
        {"%Cz!", {}, "z|!", 2},
        {"%5z", {}, "abcde", 5},
        {"%5k.", {}, "%k|abcde|.", 8},
        {"%5", {}, "%|abcde", 6},
        {"%ld", {9}, "9", 1},
        {"%lld", {9}, "%l|d", 3},
        {"100%%", {}, "100|%", 4},
        {"%-3%|", {}, "%|ab||", 4},
        {"%3%|", {}, "ab|%||", 4},
    };
    for (const Case& c : cases) {
        uint32_t v0 = run(c.format, c.args);
        EXPECT_EQ(joined(), c.pieces) << c.format;
        EXPECT_EQ(v0, c.result) << c.format;
    }
    for (uint32_t v : contexts)
        EXPECT_EQ(v, CONTEXT);
}

// Widths and precisions of 2^31 and more compare unsigned against their limits: the field has
// 90 (or 60) characters and nothing outside the field buffer and the frame's words changes.
TEST_F(FormatEngine, HugeWidthsAndPrecisionsAreLimited)
{
    // Both strings are full fields: a sign, 88 zeros and a digit make 90 characters, 59 zeros and
    // a digit make 60.
    const std::string pad52 = PAD_TEXT, signed90 = "+" + std::string(88, '0') + "5",
                      zeros60 = std::string(59, '0') + "7";
    // A negative star argument is negated, so 0xFFFFFFFF becomes 1, but 0x80000000 is its own
    // negative in 32 bits and stays huge. The same numbers written as digits in the format are not
    // negated.
    struct Case {
        std::string format;
        std::vector<uint32_t> args;
        std::string pieces;
    } cases[] = {
        {"%+0*d", {0x80000000, 5}, signed90},
        {"%+0*d|", {0xFFFFFFFF, 5}, "+5||"},  // -1: width 1, left-justified
        {"%+02147483648d", {5}, signed90},
        {"%+04294967295d", {5}, signed90},
        {"%2147483648d", {5}, pad52 + "|" + pad52.substr(0, 37) + "|5"},
        {"%4294967295d", {5}, pad52 + "|" + pad52.substr(0, 37) + "|5"},
        {"%.*d", {0x80000000, 7}, zeros60},
        {"%.*d", {0xFFFFFFFF, 7}, "7"},
        {"%.2147483648d", {7}, zeros60},
        {"%.4294967295d", {7}, zeros60},
    };
    // The engine's frame is 0xB8 bytes below the stack pointer the test holds before the call.
    const uint32_t frame = ctx.gpr[psx::SP] - 0xB8;
    for (const Case& c : cases) {
        poke_string(FMT, c.format);
        for (size_t i = 0; i < c.args.size(); ++i)
            poke(ARGS + 4 * uint32_t(i), c.args[i]);
        // Plant the format and arguments before the snapshot; run() writes the same bytes again,
        // which then count as no change.
        snapshot_ram();
        run(c.format, c.args);
        EXPECT_EQ(joined(), c.pieces) << c.format;
        // The first range is the field buffer. The second ends at 0xC0, 8 bytes above the frame,
        // where the MIPS calling convention leaves the callee room to save a0 and a1.
        expect_only_changed({{frame + 0x10, 100}, {frame + 0x78, 0x48}});
    }
}

TEST_F(FormatEngine, OrdinalSuffixes)
{
    // Suffixes follow the last digit except where the last two are 11 to 13: 101 gives "st" but
    // 111 and 112 give "th".
    struct Case {
        uint32_t value;
        const char* text;
    } cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"},
                 {112, "112th"}, {0, "0th"}, {21, "21st"}, {22, "22nd"}, {101, "101st"}, {111, "111th"}};
    for (const Case& c : cases) {
        run("%N", {c.value});
        EXPECT_EQ(joined(), c.text) << c.value;
    }
}

TEST_F(FormatEngine, VisibleControlCharacters)
{
    // The literal is split because the hex escape would otherwise take in the A. Expected letters
    // equal the low five bits plus 0x40: 0x1B gives [, 0x7F gives _, and 0x81 gives A like 0x01.
    const uint32_t s = text(0, "\x01\x1B\x7F\x81" "A ~");
    EXPECT_EQ(run("%v", {s}), 11u);
    EXPECT_EQ(joined(), "^A^[^_^AA ~");
    // Precision counts output characters, so it can cut a caret pair in half.
    EXPECT_EQ(run("%.3v", {s}), 3u);
    EXPECT_EQ(joined(), "^A^");
    // Copying stops once 99 or more characters are in the buffer.
    const uint32_t controls = text(1, std::string(60, '\x01'));
    // Each control character adds two: 49 of them make 98, still under 99, so one more goes in and
    // the total is 100. Plain characters stop at exactly 99.
    EXPECT_EQ(run("%v", {controls}), 100u);
    const uint32_t plain = text(2, std::string(120, 'x'));
    EXPECT_EQ(run("%v", {plain}), 99u);
}

TEST_F(FormatEngine, CountAndSkipHandlers)
{
    const uint32_t p1 = DATA + 0x3000, p2 = DATA + 0x3004;
    poke(p1, 0xFFFF);
    poke(p2, 0xFFFF);
    // Both counts are 2, the characters sent so far, and the width in %5n adds no padding.
    EXPECT_EQ(run("ab%n%5ncd", {p1, p2}), 4u);
    EXPECT_EQ(joined(), "ab|cd");
    EXPECT_EQ(peek(p1), 2u);
    EXPECT_EQ(peek(p2), 2u);
    // %q aligns the cursor up to 8 and steps past 8 bytes: the next %d reads ARGS + 16.
    EXPECT_EQ(run("%d%q%d", {1, 0, 0, 0, 7}), 2u);
    EXPECT_EQ(joined(), "1|7");
    // The skip handler prints nothing of its own, yet its width still sends three pad characters.
    EXPECT_EQ(run("%3q.", {}), 4u);
    EXPECT_EQ(joined(), "abc|.");
}

TEST_F(FormatEngine, LiteralRunsAreOneCallEach)
{
    EXPECT_EQ(run("hello %s world", {text(0, "big")}), 15u);
    // Compares the vector itself, so a literal run sent character by character would fail even
    // though the text and the count of 15 were right.
    EXPECT_EQ(pieces, (std::vector<std::string>{"hello ", "big", " world"}));
}

} // namespace
