/*
 * Turns NUL-separated lists of descriptions and patterns into file filters, and checks what the
 * file dialog does when GTK cannot be loaded. The parser is driven from one table, each row giving
 * a list, a read limit and the filters expected. The dialog test has to name a display and replace
 * the library name before it opens anything, because both settings are shared by the whole
 * process.
 */
#include "platform/file_filter.h"
#include "platform/gtk_dialogs.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::FileFilter;

struct FilterCase {
    const char* what;
    std::string list;  // with its NULs
    size_t limit;
    std::vector<FileFilter> expected;
};

// Each letter becomes a bracket of both cases, so "*.cue" turns into "*.[cC][uU][eE]", while
// digits, "?" and existing brackets pass through. "*.*" becomes plain "*", which also matches
// names without a dot.
TEST(FileFilter, PairsBecomeNamedFiltersOfAnyCasePatterns)
{
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs; building a string from a plain literal would stop at
    // the first one.
    const std::vector<FilterCase> cases = {
        {"the disc list",
         "PS1 Disc Images (*.cue;*.bin)\0*.cue;*.bin\0All Files (*.*)\0*.*\0\0"s, 65536,
         {{"PS1 Disc Images (*.cue;*.bin)", {"*.[cC][uU][eE]", "*.[bB][iI][nN]"}}, {"All Files (*.*)", {"*"}}}},
        {"blanks around patterns, empty patterns and non-letters",
         "Cards\0 *.mc1 ; ;card-?.[0]\0\0"s, 65536,
         {{"Cards", {"*.[mM][cC]1", "[cC][aA][rR][dD]-?.[0]"}}}},
        {"a pair without patterns is dropped", "Nothing\0\0Isos\0*.iso\0\0"s, 65536, {{"Isos", {"*.[iI][sS][oO]"}}}},
        {"the list ends at the first empty description", "\0Isos\0*.iso\0\0"s, 65536, {}},
        {"a pattern cut off by the limit drops its pair", "A\0*.a\0B\0*.bbbb"s, 10, {{"A", {"*.[aA]"}}}},
        {"a description cut off by the limit", "A\0*.a\0BBBB"s, 10, {{"A", {"*.[aA]"}}}},
    };
    for (const FilterCase& c : cases) {
        // The smaller value keeps the parser inside the string. With limit 10, "A\0*.a\0B\0*.bbbb"
        // ends after the second "*.", so the B pair has no finished pattern and is dropped.
        const std::vector<FileFilter> got = platform::parse_file_filter(c.list.data(), std::min(c.limit, c.list.size()));
        EXPECT_EQ(got, c.expected) << c.what;
    }
    EXPECT_TRUE(platform::parse_file_filter(nullptr).empty());
}

// A display is named but GTK 3 cannot be loaded: the dialog falls back to the
// printed routes and reports cancelled, as on a machine without GTK.
TEST(FileDialog, WithoutTheLibraryPrintsTheRoutesAndCancels)
{
    const char* display = std::getenv("DISPLAY");
    // Copied because the setenv below may invalidate the pointer; afterwards that pointer only
    // tells whether the variable was set.
    const std::string saved = display ? display : "";
    setenv("DISPLAY", ":0", 1);
    platform::gtk_dialogs_reset_for_tests("libcorvantis-no-such-gtk.so.0");
    std::string path = "unchanged";
    testing::internal::CaptureStderr();
    const bool chosen = platform::open_file_dialog("Pick — disc", "Isos\0*.iso\0", "--disc", "disc.cfg", path);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::gtk_open_file("Pick", "Isos\0*.iso\0", path), platform::GtkOutcome::Unavailable);
    EXPECT_FALSE(platform::gtk_message("Caption", "text", true));
    platform::gtk_dialogs_reset_for_tests(nullptr);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    else unsetenv("DISPLAY");
    EXPECT_FALSE(chosen);
    EXPECT_EQ(path, "unchanged");
    EXPECT_NE(text.find("no file dialog on this system — cannot prompt for 'Pick — disc'"), std::string::npos) << text;
    EXPECT_NE(text.find("--disc <path>"), std::string::npos) << text;
}

}  // namespace
