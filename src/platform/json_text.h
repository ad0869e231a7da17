// The program's one JSON writer and string escaper. The writer emits compact JSON
// ({"a":1,"b":[2,"x"]}) and places the commas itself: a comma goes before a member or value
// when the text so far ends in a value, so several writers (or pieces built elsewhere) may
// add to one text. It writes into a std::string, into a caller's fixed buffer (JsonBuffer),
// or into a TextOut on the crash paths; on the last two it uses no heap, lock or stdio.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text_out.h"

// The escape of c into piece (room for 6); returns its length. A quote or a backslash gets a
// backslash, characters 0..31 become \u00XX, other bytes are copied.
size_t json_escape_char(unsigned char c, char* piece);

inline void json_put(std::string& out, const char* s, size_t n)
{
    out.append(s, n);
}
inline void json_put(TextOut& out, const char* s, size_t n)
{
    out.raw(s, n);
}
// The last character of the text that is not a blank or a line end; 0 when none.
inline char json_last(const char* text, size_t n)
{
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\n')) --n;
    return n ? text[n - 1] : 0;
}
inline char json_last(const std::string& out)
{
    return json_last(out.data(), out.size());
}
// A stream's text continues what it drained.
inline char json_last(const TextOut& out)
{
    const char last = json_last(out.data(), out.size());
    return last ? last : out.before();
}

// A caller's buffer of size bytes: it keeps the part of the text that fits, always
// terminated, and counts the whole text as snprintf does.
class JsonBuffer {
public:
    JsonBuffer(char* buf, size_t size) : JsonBuffer(buf, size, 0) {}
    // Text continuing the first at characters already in buf.
    JsonBuffer(char* buf, size_t size, size_t at) : buf_(buf), size_(buf ? size : 0), length_(at)
    {
        if (size_ > 0) buf_[kept()] = '\0';
        last_ = json_last(buf_, kept());
    }

    void put(const char* s, size_t n)
    {
        if (size_ > 0 && length_ < size_ - 1) {
            const size_t fit = n < size_ - 1 - length_ ? n : size_ - 1 - length_;
            std::memcpy(buf_ + length_, s, fit);
            buf_[length_ + fit] = '\0';
        }
        length_ += n;
        if (const char c = json_last(s, n)) last_ = c;
    }
    // The whole text's length, kept or not.
    size_t length() const { return length_; }
    // The characters kept in the buffer.
    size_t kept() const { return size_ == 0 ? 0 : length_ < size_ - 1 ? length_ : size_ - 1; }
    // The last character of the whole text that is not a blank or a line end; 0 when none.
    char last() const { return last_; }

private:
    char* buf_;
    size_t size_;
    size_t length_;
    char last_;
};

inline void json_put(JsonBuffer& out, const char* s, size_t n)
{
    out.put(s, n);
}
inline char json_last(const JsonBuffer& out)
{
    return out.last();
}

// How hex() spells a number: "0x" and upper-case digits unless told otherwise.
enum JsonHex : unsigned { JSON_HEX = 0, JSON_HEX_LOWER = 1, JSON_HEX_BARE = 2 };

// JSON_SPACED puts a blank after each member name's colon ("a": 1), for laid-out files.
enum JsonLayout { JSON_COMPACT, JSON_SPACED };

template <class Out> class BasicJsonWriter {
public:
    explicit BasicJsonWriter(Out& out, JsonLayout layout = JSON_COMPACT) : out_(out), layout_(layout) {}

    Out& out() { return out_; }
    // Whether the next member or value gets a comma before it.
    bool after_value() const
    {
        const char last = json_last(out_);
        return last != 0 && last != '{' && last != '[' && last != ':' && last != ',';
    }

    BasicJsonWriter& begin_object() { return open('{'); }
    BasicJsonWriter& end_object() { return close('}'); }
    BasicJsonWriter& begin_array() { return open('['); }
    BasicJsonWriter& end_array() { return close(']'); }

    // The member name; the next value is its value.
    BasicJsonWriter& key(const char* name)
    {
        separate();
        put("\"", 1);
        put(name, std::strlen(name));
        if (layout_ == JSON_SPACED)
            put("\": ", 3);
        else
            put("\":", 2);
        return *this;
    }

    // A string, escaped; an escape that would pass limit characters is left out with the rest.
    BasicJsonWriter& str(const char* text, size_t limit = SIZE_MAX)
    {
        separate();
        put("\"", 1);
        size_t n = 0;
        for (const char* p = text ? text : ""; *p; ++p) {
            char piece[6];
            const size_t len = json_escape_char(static_cast<unsigned char>(*p), piece);
            if (n + len > limit) break;
            put(piece, len);
            n += len;
        }
        put("\"", 1);
        return *this;
    }

    template <std::integral T> BasicJsonWriter& num(T v)
    {
        separate();
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        put(digits, static_cast<size_t>(r.ptr - digits));
        return *this;
    }
    BasicJsonWriter& num(bool v) = delete;

    // A number with a fixed count of decimals.
    BasicJsonWriter& fixed(double v, int decimals)
    {
        separate();
        char digits[64];
        const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals);
        if (r.ec == std::errc{}) put(digits, static_cast<size_t>(r.ptr - digits));
        return *this;
    }

    // A number as a hexadecimal string of at least digits digits ("0x0040").
    BasicJsonWriter& hex(uint64_t v, int digits = 1, unsigned style = JSON_HEX)
    {
        separate();
        char text[24];
        const char* set = (style & JSON_HEX_LOWER) ? "0123456789abcdef" : "0123456789ABCDEF";
        size_t at = sizeof text;
        text[--at] = '"';
        int n = 0;
        while (n < 16 && (v != 0 || n < digits || n == 0)) {
            text[--at] = set[v & 0xF];
            v >>= 4;
            ++n;
        }
        if (!(style & JSON_HEX_BARE)) {
            text[--at] = 'x';
            text[--at] = '0';
        }
        text[--at] = '"';
        put(text + at, sizeof text - at);
        return *this;
    }

    // Bytes as a string of two hexadecimal digits each (upper case unless JSON_HEX_LOWER).
    BasicJsonWriter& hex_bytes(const uint8_t* bytes, size_t n, unsigned style = JSON_HEX)
    {
        separate();
        const char* set = (style & JSON_HEX_LOWER) ? "0123456789abcdef" : "0123456789ABCDEF";
        put("\"", 1);
        for (size_t i = 0; i < n; ++i) {
            const char pair[2] = {set[bytes[i] >> 4], set[bytes[i] & 0xF]};
            put(pair, 2);
        }
        put("\"", 1);
        return *this;
    }

    BasicJsonWriter& boolean(bool v) { return raw(v ? "true" : "false"); }
    BasicJsonWriter& null() { return raw("null"); }

    // An already-built JSON value.
    BasicJsonWriter& raw(const char* json) { return raw(json, std::strlen(json)); }
    BasicJsonWriter& raw(const char* json, size_t n)
    {
        separate();
        put(json, n);
        return *this;
    }
    // Already-built members ("a":1,"b":2) of the open object; nothing when empty. A piece that
    // starts with its own comma is added as it is.
    BasicJsonWriter& members(const char* json)
    {
        if (*json == ',') return text(json);
        if (*json) raw(json);
        return *this;
    }

    // Text outside the JSON structure (a line end between values); commas stay as they were.
    BasicJsonWriter& text(const char* s)
    {
        put(s, std::strlen(s));
        return *this;
    }
    // Blanks before the next member or value of a laid-out text (" ", "\n    "), after the
    // comma when one is due.
    BasicJsonWriter& gap(const char* blanks)
    {
        separate();
        return text(blanks);
    }

    // Shorthands: a member and its value.
    template <std::integral T> BasicJsonWriter& num(const char* name, T v) { return key(name).num(v); }
    BasicJsonWriter& num(const char* name, bool v) = delete;
    BasicJsonWriter& str(const char* name, const char* v, size_t limit = SIZE_MAX)
    {
        return key(name).str(v, limit);
    }
    BasicJsonWriter& hex(const char* name, uint64_t v, int digits = 8, unsigned style = JSON_HEX)
    {
        return key(name).hex(v, digits, style);
    }
    BasicJsonWriter& boolean(const char* name, bool v) { return key(name).boolean(v); }
    BasicJsonWriter& fixed(const char* name, double v, int decimals) { return key(name).fixed(v, decimals); }
    BasicJsonWriter& null(const char* name) { return key(name).null(); }
    BasicJsonWriter& raw_member(const char* name, const char* json) { return key(name).raw(json); }

private:
    void put(const char* s, size_t n) { json_put(out_, s, n); }
    void separate()
    {
        if (after_value()) put(",", 1);
    }
    BasicJsonWriter& open(char c)
    {
        separate();
        put(&c, 1);
        return *this;
    }
    BasicJsonWriter& close(char c)
    {
        put(&c, 1);
        return *this;
    }

    Out& out_;
    JsonLayout layout_;
};

using JsonWriter = BasicJsonWriter<std::string>;
using JsonBufferWriter = BasicJsonWriter<JsonBuffer>;
using JsonTextOut = BasicJsonWriter<TextOut>;

// Writes at most max_out characters of the escape of in and a terminator (out holds
// max_out + 1), never half an escape; null text is empty. Returns the characters written.
size_t json_escape(const char* in, char* out, size_t max_out);
