// Fixed-capacity text builder for the crash paths: no heap, no locks, no stdio, so it
// may run inside a signal handler. Output always leaves room for a terminator.
#pragma once

#include <cstddef>
#include <cstdint>

class TextOut {
public:
    TextOut(char* buf, size_t cap) : buf_(buf), cap_(cap) { terminate(); }

    size_t size() const { return len_; }
    const char* data() const { return buf_; }
    bool overflowed() const { return overflow_; }
    // Room left before the terminator.
    size_t room() const { return cap_ > len_ + 1 ? cap_ - len_ - 1 : 0; }
    void reset() { len_ = 0; overflow_ = false; before_ = 0; terminate(); }
    // Empties the text of a stream whose start has been written out; before() then gives the
    // last character of what went, blanks and line ends skipped.
    void drain()
    {
        size_t n = len_;
        while (n > 0 && (buf_[n - 1] == ' ' || buf_[n - 1] == '\n')) --n;
        if (n > 0) before_ = buf_[n - 1];
        len_ = 0;
        overflow_ = false;
        terminate();
    }
    // The last character drained before the present text; 0 when none.
    char before() const { return before_; }

    TextOut& lit(const char* s);
    TextOut& raw(const char* s, size_t n);
    TextOut& ch(char c) { return raw(&c, 1); }
    TextOut& dec(uint64_t v);
    TextOut& sdec(int64_t v);
    // Hexadecimal with at least min_digits digits (zero-filled), no prefix.
    TextOut& hex(uint64_t v, int min_digits = 1, bool upper = true);
    // "0x" and eight upper-case digits.
    TextOut& hex8(uint32_t v) { return lit("0x").hex(v, 8); }
    // A pointer as 16 upper-case digits without prefix.
    TextOut& ptr(uint64_t v) { return hex(v, 16); }

    // Runs build(*this) as one all-or-nothing piece: when it overflows, the text goes
    // back to where it was. Returns whether the piece was kept.
    template <class Build> bool piece(Build&& build)
    {
        const size_t mark = len_;
        const bool was = overflow_;
        build(*this);
        if (overflow_ && !was) {
            len_ = mark;
            overflow_ = false;
            terminate();
            return false;
        }
        return !overflow_;
    }

private:
    void terminate()
    {
        if (cap_ > 0) buf_[len_] = '\0';
    }

    char* buf_;
    size_t cap_;
    size_t len_ = 0;
    bool overflow_ = false;
    char before_ = 0;
};

// Writes all n bytes to fd, again after interruptions; false when a write fails.
bool write_all(int fd, const char* p, size_t n);

// Copies len bytes of process memory without faulting; returns the bytes copied, which
// stop at the first unreadable page.
size_t safe_memory_copy(void* dst, uintptr_t src, size_t len);
