// Quoting of one argument for a Windows command line, so that the usual
// splitting (CommandLineToArgvW and the C start-up code) gives it back.
#include "mods/mods.h"

namespace CorvantisV4 {

namespace {

constexpr char16_t QUOTE = u'"';
constexpr char16_t BACKSLASH = u'\\';

// Characters that end an argument or start a quoted run when left bare.
bool needs_quotes(const std::u16string& argument) {
    return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string::npos;
}

}  // namespace

std::u16string quote_windows_argument(const std::u16string& argument) {
    if (!needs_quotes(argument)) return argument;
    std::u16string quoted(1, QUOTE);
    size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == BACKSLASH) {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped;
        // anywhere else they stand for themselves.
        const size_t count = c == QUOTE ? 2 * backslashes + 1 : backslashes;
        quoted.append(count, BACKSLASH);
        quoted.push_back(c);
        backslashes = 0;
    }
    quoted.append(2 * backslashes, BACKSLASH);
    quoted.push_back(QUOTE);
    return quoted;
}

}  // namespace CorvantisV4
