/*
 * Checks quote_windows_argument against a table of arguments and the exact quoted text expected
 * for each.
 */
#include "mods/mods.h"

#include <gtest/gtest.h>

using namespace CorvantisV4;

TEST(ArgumentQuoting, WindowsCommandLineTable) {
    // Backslashes double only where a quote follows: the last row keeps its inner pair but ends in
    // four before the closing quote. The empty argument still becomes a pair of quotes.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"plain.bin", u"plain.bin"},
        {u"C:\\dir\\plain.bin", u"C:\\dir\\plain.bin"},
        {u"", u"\"\""},
        {u"C:\\Program Files\\tool.exe", u"\"C:\\Program Files\\tool.exe\""},
        {u"C:\\dir with space\\", u"\"C:\\dir with space\\\\\""},
        {u"a\"b", u"\"a\\\"b\""},
        {u"a\\\"b", u"\"a\\\\\\\"b\""},
        {u"tab\there", u"\"tab\there\""},
        {u"line\nfeed", u"\"line\nfeed\""},
        {u"vertical\vtab", u"\"vertical\vtab\""},
        {u"\"", u"\"\\\"\""},
        {u"a\\\\ b\\\\", u"\"a\\\\ b\\\\\\\\\""},
        {u"\u00e9t\u00e9 \u65e5", u"\"\u00e9t\u00e9 \u65e5\""},
    };
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(quote_windows_argument(argument), quoted) << std::string(argument.begin(), argument.end());
}
