// The two 1 MB windows that mods allocate from: bump allocation, never freed.
#include "core/core.h"
#include "core/memory_internal.h"

namespace {

using namespace psx_mem;

constexpr uint32_t MOD_MEMORY_GUEST_BASE = 0x9F000000;
constexpr uint32_t GPU_DMA_GUEST_BASE = 0x80F00000;
constexpr uint32_t GPU_DMA_WINDOW_LOW = 0xF00000;
constexpr uint32_t MAX_ALIGNMENT = 4096;
constexpr uint32_t WORD_ADDRESS_24 = 0xFFFFFC;
constexpr uint32_t RAM_WORD_OFFSET = 0x1FFFFC;

// Returns the guest address of a zeroed block, or 0 with the window untouched when the request is
// refused.
uint32_t bump_alloc(uint8_t* window, uint32_t& used, uint32_t guest_base, uint32_t n, uint32_t k)
{
    if (k == 0)
        k = 1;
    if (n == 0 || (k & (k - 1)) != 0 || k > MAX_ALIGNMENT)
        return 0;
    // Rounds up in 64 bits so the sum cannot wrap: used 5 with alignment 8 gives 8.
    uint64_t offset = (uint64_t(used) + k - 1) & ~uint64_t(k - 1);
    // The first test keeps the subtraction from wrapping.
    if (offset > MOD_WINDOW_BYTES || MOD_WINDOW_BYTES - offset < n)
        return 0;
    std::memset(window + offset, 0, n);
    used = uint32_t(offset + n);
    return guest_base + uint32_t(offset);
}

} // namespace

uint32_t psx_mod_memory_alloc(uint32_t length, uint32_t alignment)
{
    return bump_alloc(mod_memory, mod_memory_used, MOD_MEMORY_GUEST_BASE, length, alignment);
}

uint32_t psx_mod_gpu_dma_memory_alloc(uint32_t length, uint32_t alignment)
{
    return bump_alloc(mod_gpu_dma_memory, mod_gpu_dma_memory_used, GPU_DMA_GUEST_BASE, length,
                      alignment);
}

uint32_t psx_mod_gpu_dma_resolve_address(uint32_t address)
{
    // Only allocated words resolve into the window: 0x80F00010 becomes 0xF00010 and needs at least
    // 0x14 bytes used. Otherwise the address folds into 2 MB of RAM, so 0x80200004 becomes 4.
    uint32_t w = address & WORD_ADDRESS_24;
    if (w >= GPU_DMA_WINDOW_LOW && uint64_t(w - GPU_DMA_WINDOW_LOW) + 4 <= mod_gpu_dma_memory_used)
        return w;
    return address & RAM_WORD_OFFSET;
}

void psx_mem::psx_mod_windows_reset_for_tests()
{
    mod_memory_used = 0;
    mod_gpu_dma_memory_used = 0;
}
