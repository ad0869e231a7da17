// The debug server's request readers: a request line is read as one JSON object, and each
// key is looked up among its top-level members. A line that is not a JSON object has no keys.
#include <cerrno>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "diagnostics/debug_server_internal.h"

namespace {

using Json = nlohmann::json;

// The last line read on this thread and its value: a handler reads several keys of one line.
struct ParsedRequest {
    // The whole text is kept because the cache is matched by content: request buffers are reused,
    // so an equal pointer would not mean an equal line.
    std::string text;
    Json value;
    bool valid = false;
};

// The result points into this thread's cached value, so it is valid until another line is read on
// the same thread. Callers here copy the value out before returning.
const Json* find_value(const char* request, const char* key)
{
    if (!request || !key) return nullptr;
    thread_local ParsedRequest parsed;
    if (!parsed.valid || parsed.text != request) {
        parsed.text = request;
        // With exceptions turned off, bad JSON yields a discarded value. That is no object, so
        // each lookup on such a line returns null.
        parsed.value = Json::parse(parsed.text, nullptr, false);
        parsed.valid = true;
    }
    if (!parsed.value.is_object()) return nullptr;
    const auto it = parsed.value.find(key);
    return it == parsed.value.end() ? nullptr : &*it;
}

// Automatic base like strtoll(..., 0), saturating at the int32 bounds.
int parse_saturating_int(const char* p)
{
    errno = 0;
    const long long v = std::strtoll(p, nullptr, 0);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The bounds are tested before the cast, because converting an out-of-range floating value to int
// is undefined.
int saturate_int(long double v)
{
    if (v >= INT_MAX) return INT_MAX;
    if (v <= INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

// Numbers are cut toward zero and clamped: 3.9 gives 3, and 5000000000 gives INT_MAX. Strings must
// start with a digit or a minus sign and follow C prefixes, so "0x10" gives 16, "010" gives 8 and
// "+5" the fallback. Booleans also give the fallback.
int json_get_int(const char* request, const char* key, int fallback)
{
    const Json* v = find_value(request, key);
    if (!v) return fallback;
    if (v->is_number_unsigned()) return saturate_int(static_cast<long double>(v->get<uint64_t>()));
    if (v->is_number_integer()) return saturate_int(static_cast<long double>(v->get<int64_t>()));
    if (v->is_number_float()) return saturate_int(std::trunc(static_cast<long double>(v->get<double>())));
    if (!v->is_string()) return fallback;
    const std::string& text = v->get_ref<const std::string&>();
    if (text.empty() || (!std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '-')) return fallback;
    return parse_saturating_int(text.c_str());
}

// Scalars that are not strings are given as their JSON text, so 12 becomes "12" and true becomes
// "true". Text too long is cut to capacity - 1 bytes. On failure the result is null and out is
// left untouched.
char* json_get_str(const char* request, const char* key, char* out, size_t capacity)
{
    if (!out || capacity == 0) return nullptr;
    const Json* v = find_value(request, key);
    if (!v || v->is_object() || v->is_array()) return nullptr;
    const std::string text = v->is_string() ? v->get<std::string>() : v->dump();
    // The C length stops at a NUL escaped inside the JSON string, so the copy ends there too.
    const size_t n = std::min(std::strlen(text.c_str()), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return out;
}

// Integers keep their low 32 bits, so -1 gives 0xFFFFFFFF. Floats and booleans are refused with
// out unchanged, but a string without hex digits succeeds with 0.
bool json_get_hex32(const char* request, const char* key, uint32_t* out)
{
    const Json* v = find_value(request, key);
    if (!v || !out) return false;
    if (v->is_number_unsigned()) {
        *out = static_cast<uint32_t>(v->get<uint64_t>());
    } else if (v->is_number_integer()) {
        *out = static_cast<uint32_t>(v->get<int64_t>());
    } else if (v->is_string()) {
        *out = debug_parse_hex32(v->get_ref<const std::string&>().c_str());
    } else {
        return false;
    }
    return true;
}

// Stops at the first character that is no hex digit: "0x1F80zz" gives 0x1F80. With more than eight
// digits the last eight remain, as the high bits shift out.
uint32_t debug_parse_hex32(const char* text)
{
    if (!text) return 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    uint32_t v = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
        v = v * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return v;
}

// Reads through text so that numbers and strings take one path with C prefixes: "0x100" gives 256.
// The fallback covers a missing or empty value; text that is no number gives 0.
uint64_t json_get_u64(const char* request, const char* key, size_t capacity, uint64_t fallback)
{
    char text[64];
    if (capacity > sizeof(text)) capacity = sizeof(text);
    if (!json_get_str(request, key, text, capacity) || !text[0]) return fallback;
    return std::strtoull(text, nullptr, 0);
}
