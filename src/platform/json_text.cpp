// The JSON string escape behind the writer, and into fixed buffers for the crash paths.
#include "platform/json_text.h"

#include <cstring>

namespace {

constexpr unsigned char kLastControl = 0x1F;
constexpr size_t kLongestEscape = 6;  // \u00XX

} // namespace

// Stores no terminator, so callers must go by the returned length of 1, 2 or 6.
size_t json_escape_char(unsigned char c, char* piece)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (c == '"' || c == '\\') {
        piece[0] = '\\';
        piece[1] = static_cast<char>(c);
        return 2;
    }
    if (c <= kLastControl) {
        std::memcpy(piece, "\\u00", 4);
        piece[4] = kHex[c >> 4];
        piece[5] = kHex[c & 0xF];
        return kLongestEscape;
    }
    piece[0] = static_cast<char>(c);
    return 1;
}

size_t json_escape(const char* in, char* out, size_t max_out)
{
    size_t n = 0;
    for (const char* p = in ? in : ""; *p; ++p) {
        char piece[kLongestEscape];
        const size_t len = json_escape_char(static_cast<unsigned char>(*p), piece);
        // Stops rather than skips, so out holds the escape of an unbroken prefix of in: "abc\n"
        // with max_out 5 keeps abc, since 3 + 6 passes 5.
        if (n + len > max_out) break;
        std::memcpy(out + n, piece, len);
        n += len;
    }
    // n is at most max_out, which is why out needs one byte more.
    out[n] = '\0';
    return n;
}
