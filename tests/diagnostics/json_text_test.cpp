// The JSON string escaper.
#include <gtest/gtest.h>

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
        EXPECT_EQ(json_escaped(c.in.c_str()), c.out) << c.in;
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
    EXPECT_EQ(json_escaped(nullptr), "");
    const std::string long_text(2000, '"');
    EXPECT_EQ(json_escaped(long_text.c_str()).size(), 4000u);
}
