// The JSON string escaper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "diagnostics/diagnostics.h"

TEST(JsonText, EscapeTable)
{
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"l1\nl2\r\tx", "l1\\u000Al2\\u000D\\u0009x"},
        {std::string("\x01\x1f\x20\x7f", 4), "\\u0001\\u001F \x7f"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 passes through
        {"", ""},
    };
    for (const auto& c : cases) {
        char buf[64];
        EXPECT_EQ(json_escape(c.in.c_str(), buf, sizeof buf - 1), std::strlen(c.out)) << c.in;
        EXPECT_STREQ(buf, c.out) << c.in;
        std::string quoted;
        JsonWriter(quoted).str(c.in.c_str());
        EXPECT_EQ(quoted, "\"" + std::string(c.out) + "\"") << c.in;
    }
}

TEST(JsonText, StopsBeforeAnEscapeThatDoesNotFit)
{
    char buf[8];
    EXPECT_EQ(json_escape("ab\ncd", buf, 7), 2u);  // "ab" then \u000A would pass 7
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(json_escape("\"\"\"\"", buf, 7), 6u);
    EXPECT_STREQ(buf, "\\\"\\\"\\\"");
    EXPECT_EQ(json_escape(nullptr, buf, 7), 0u);
    EXPECT_STREQ(buf, "");
    const std::string long_text(2000, '"');
    std::string quoted;
    JsonWriter(quoted).str(long_text.c_str());
    EXPECT_EQ(quoted.size(), 4002u);
}

TEST(JsonWriter, CompactWithCommasPlaced)
{
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", 7).boolean("ok", true).key("list").begin_array();
    for (int i = 0; i < 3; ++i) w.begin_object().num("v", -i).end_object();
    w.end_array().key("empty").begin_array().end_array().key("o").begin_object().end_object();
    w.null("n").str("s", "a\"b\n").raw_member("r", "[1,2]").end_object();
    EXPECT_EQ(out, R"({"id":7,"ok":true,"list":[{"v":0},{"v":-1},{"v":-2}],"empty":[],"o":{},"n":null,)"
                   R"("s":"a\"b\u000A","r":[1,2]})");
}

TEST(JsonWriter, ValuesAsPrintfSpellsThem)
{
    const struct {
        void (*write)(JsonWriter&);
        const char* out;
    } cases[] = {
        {[](JsonWriter& w) { w.hex(0x1Fu, 8); }, "\"0x0000001F\""},
        {[](JsonWriter& w) { w.hex(0xABCDEFu, 4); }, "\"0xABCDEF\""},
        {[](JsonWriter& w) { w.hex(0, 0); }, "\"0x0\""},
        {[](JsonWriter& w) { w.hex(0xBEEFu, 8, JSON_HEX_LOWER | JSON_HEX_BARE); }, "\"0000beef\""},
        {[](JsonWriter& w) { w.hex(~uint64_t{0}, 16); }, "\"0xFFFFFFFFFFFFFFFF\""},
        {[](JsonWriter& w) { w.num(INT64_MIN); }, "-9223372036854775808"},
        {[](JsonWriter& w) { w.num(UINT64_MAX); }, "18446744073709551615"},
        {[](JsonWriter& w) { w.fixed(0.00005, 4); }, "0.0001"},
        {[](JsonWriter& w) { w.fixed(2.0 / 3.0, 3); }, "0.667"},
        {[](JsonWriter& w) { w.fixed(-1.25, 1); }, "-1.2"},
        {[](JsonWriter& w) { w.str("x\\y", 2); }, "\"x\""},
        {[](JsonWriter& w) { w.str(nullptr); }, "\"\""},
        {[](JsonWriter& w) { w.begin_object().members("").members("\"a\":1").num("b", 2).end_object(); },
         "{\"a\":1,\"b\":2}"},
    };
    for (const auto& c : cases) {
        std::string out;
        JsonWriter w(out);
        c.write(w);
        EXPECT_EQ(out, c.out);
    }
    char printed[32];
    for (double v : {0.00005, 2.0 / 3.0, -1.25, 1e10 / 3, 0.125}) {
        std::string out;
        JsonWriter(out).fixed(v, 2);
        std::snprintf(printed, sizeof printed, "%.2f", v);
        EXPECT_EQ(out, printed) << v;
    }
}

TEST(JsonWriter, OnTextOutStopsAtCapacity)
{
    char buf[16];
    TextOut t(buf, sizeof buf);
    JsonTextOut w(t);
    w.begin_object().hex("pc", 0x80010000u).end_object();
    EXPECT_STREQ(buf, "{\"pc\":");  // a value goes in whole or not at all
    EXPECT_TRUE(t.overflowed());
}

TEST(JsonWriter, StreamDrainedBetweenValuesKeepsItsCommas)
{
    // A dump file writes its text out and drains it between entries; the writer goes on from
    // what was drained, and a reset text starts afresh.
    char buf[64];
    TextOut t(buf, sizeof buf);
    std::string file;
    const auto drain = [&] {
        file.append(t.data(), t.size());
        t.drain();
    };
    JsonTextOut(t).begin_array().begin_object().num("a", 1).end_object();
    drain();
    JsonTextOut(t).begin_object().num("a", 2).end_object();
    t.ch('\n');
    drain();
    JsonTextOut(t).num(3);
    drain();
    JsonTextOut(t).end_array();
    drain();
    EXPECT_EQ(file, "[{\"a\":1},{\"a\":2}\n,3]");
    t.reset();
    JsonTextOut(t).num(4);
    EXPECT_STREQ(buf, "4");
}

TEST(JsonWriter, LaidOutWithGapsAndSpacedColons)
{
    std::string out;
    JsonWriter w(out, JSON_SPACED);
    JsonWriter entry(out);
    w.begin_object().gap("\n  ").num("a", 1).gap("\n  ").key("b").begin_array();
    entry.num(1).gap(" ").num(2).gap("\n    ").begin_object().num("c", 3).end_object();
    w.end_array().gap("\n  ").key("d").begin_array().text("\n  ").end_array().text("\n").end_object();
    EXPECT_EQ(out, "{\n  \"a\": 1,\n  \"b\": [1, 2,\n    {\"c\":3}],\n  \"d\": [\n  ]\n}");
}

// On a caller's buffer the writer keeps what fits, terminated, and counts the whole text
// as snprintf does.
TEST(JsonWriter, OnACallersBufferKeepsWhatFits)
{
    const std::string whole = "{\"a\":[1,\"x\"],\"b\":true}";
    for (size_t size : {size_t{64}, whole.size() + 1, whole.size(), size_t{5}, size_t{1}, size_t{0}}) {
        char buf[64];
        std::memset(buf, 0x7F, sizeof buf);
        JsonBuffer text(size ? buf : nullptr, size);
        JsonBufferWriter(text).begin_object().key("a").begin_array().num(1).str("x").end_array().boolean("b", true)
            .end_object();
        EXPECT_EQ(text.length(), whole.size()) << size;
        const size_t kept = size ? std::min(whole.size(), size - 1) : 0;
        EXPECT_EQ(text.kept(), kept) << size;
        if (size) {
            EXPECT_EQ(std::string(buf), whole.substr(0, kept)) << size;
        } else {
            EXPECT_EQ(buf[0], 0x7F);
        }
    }
    // Text already in the buffer: the next value follows it with a comma.
    char buf[32] = "[{\"a\":1}";
    JsonBuffer text(buf, sizeof buf, std::strlen(buf));
    JsonBufferWriter(text).begin_object().num("b", 2).end_object().end_array();
    EXPECT_STREQ(buf, "[{\"a\":1},{\"b\":2}]");
    EXPECT_EQ(text.length(), 17u);
}
