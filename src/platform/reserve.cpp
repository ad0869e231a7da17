// Lazily backed zero-filled memory.
#include "platform/platform.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

void* memory_reserve_zeroed(size_t bytes)
{
    if (bytes == 0) return nullptr;
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void memory_release(void* block, size_t bytes)
{
    if (block) ::munmap(block, bytes);
}

void memory_discard(void* block, size_t bytes)
{
    if (!block || bytes == 0) return;
    if (::madvise(block, bytes, MADV_DONTNEED) != 0) std::memset(block, 0, bytes);
}

void* lazy_ring_reserve(std::atomic<void*>& base, std::atomic<bool>& failed, size_t bytes, const char* name)
{
    if (void* ring = base.load(std::memory_order_acquire)) return ring;
    if (failed.load(std::memory_order_relaxed)) return nullptr;
    void* block = memory_reserve_zeroed(bytes);
    if (!block) {
        if (!failed.exchange(true)) {
            // Written without stdio: the first writer may be a signal handler.
            char line[256];
            const int n = std::snprintf(line, sizeof line,
                                        "corvantis: WARNING: cannot reserve %zu bytes for the %s ring; it stays off.\n",
                                        bytes, name);
            if (n > 0) (void)!::write(2, line, std::min(static_cast<size_t>(n), sizeof line - 1));
        }
        return nullptr;
    }
    void* expected = nullptr;
    if (base.compare_exchange_strong(expected, block, std::memory_order_acq_rel)) return block;
    memory_release(block, bytes);
    return expected;
}

}  // namespace platform
