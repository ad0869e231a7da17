// Parser for lists of guest address ranges: "lo,hi;lo,hi...".
#include "core/records.h"
#include "core/guest.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {


const char* skip_blanks(const char* p)
{
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Reads one unsigned number (decimal, 0x hexadecimal, leading-0 octal) after optional
// blanks. Null on a sign, a missing number or a value beyond 32 bits.
const char* read_number(const char* p, uint32_t* out)
{
    p = skip_blanks(p);
    if (!std::isdigit(static_cast<unsigned char>(*p))) return nullptr;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, 0);
    if (end == p || errno == ERANGE || v > UINT32_MAX) return nullptr;
    *out = static_cast<uint32_t>(v);
    return end;
}

} // namespace

int32_t psx_debug_parse_trace_ranges(const char* text, TraceRange* out, int32_t capacity)
{
    if (!text || !out || capacity < 0) return -1;
    const char* p = skip_blanks(text);
    if (*p == '\0') return 0;
    int32_t count = 0;
    for (;;) {
        uint32_t lo = 0;
        uint32_t hi = 0;
        p = read_number(p, &lo);
        if (!p) return -1;
        p = skip_blanks(p);
        if (*p++ != ',') return -1;
        p = read_number(p, &hi);
        if (!p) return -1;
        lo &= psx::PHYS_MASK;
        hi &= psx::PHYS_MASK;
        if (lo >= hi) return -1;
        if (count < capacity) out[count] = {lo, hi};
        ++count;
        p = skip_blanks(p);
        if (*p == '\0') return count > capacity ? -2 : count;
        if (*p++ != ';') return -1;
    }
}
