#include "platform/text_out.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TextOut& TextOut::raw(const char* s, size_t n)
{
    if (overflow_) return *this;
    if (n > room()) {
        overflow_ = true;
        return *this;
    }
    std::memcpy(buf_ + len_, s, n);
    len_ += n;
    terminate();
    return *this;
}

TextOut& TextOut::lit(const char* s)
{
    return raw(s, std::strlen(s));
}

TextOut& TextOut::dec(uint64_t v)
{
    char tmp[24];
    int n = 0;
    do {
        tmp[sizeof tmp - 1 - n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return raw(tmp + sizeof tmp - n, static_cast<size_t>(n));
}

TextOut& TextOut::sdec(int64_t v)
{
    if (v >= 0) return dec(static_cast<uint64_t>(v));
    if (!piece([&](TextOut& o) { o.ch('-').dec(0 - static_cast<uint64_t>(v)); })) overflow_ = true;
    return *this;
}

TextOut& TextOut::hex(uint64_t v, int min_digits, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char tmp[16];
    int n = 0;
    while (n < 16 && (v != 0 || n < min_digits || n == 0)) {
        tmp[sizeof tmp - 1 - n++] = digits[v & 0xF];
        v >>= 4;
    }
    return raw(tmp + sizeof tmp - n, static_cast<size_t>(n));
}

bool write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

size_t safe_memory_copy(void* dst, uintptr_t src, size_t len)
{
    // One remote piece per page: the kernel stops a partial copy at the first piece it
    // cannot read, so the count says how far memory is readable.
    constexpr size_t kPage = 4096;
    constexpr int kPiecesPerCall = 64;
    auto* out = static_cast<char*>(dst);
    size_t done = 0;
    while (done < len) {
        iovec remote[kPiecesPerCall];
        int pieces = 0;
        size_t batch = 0;
        uintptr_t at = src + done;
        while (pieces < kPiecesPerCall && done + batch < len) {
            const size_t to_page_end = kPage - (at % kPage);
            const size_t n = to_page_end < len - done - batch ? to_page_end : len - done - batch;
            remote[pieces].iov_base = reinterpret_cast<void*>(at);
            remote[pieces].iov_len = n;
            ++pieces;
            batch += n;
            at += n;
        }
        iovec local{out + done, batch};
        const ssize_t got = process_vm_readv(getpid(), &local, 1, remote, static_cast<unsigned long>(pieces), 0);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
        if (static_cast<size_t>(got) < batch) break;
    }
    return done;
}
