// Lazily backed zero-filled memory.
#include "platform/platform.h"

#include <sys/mman.h>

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

}  // namespace platform
