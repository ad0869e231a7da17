// The DMA unit's operations for the GPU linked-list walker: guest RAM reads, GP0 words,
// ordering-table nodes (with the optional intro node filter) and channel 2 completion.
#include "devices/dma_internal.h"

#include "core/core.h"
#include "gpu/gpu.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>

namespace dma {

namespace {

// The node filter drops one kind of oversized sprite packet from a band of
// ordering-table slots of the intro.
constexpr int32_t FILTER_RANK_FIRST = 1600;
// Both ends are inclusive. The walker's rank counts empty nodes from 0, so rank 1600 begins at the
// 1601st empty node.
constexpr int32_t FILTER_RANK_LAST = 2099;
constexpr uint32_t FILTER_MIN_WORDS = 6;
constexpr uint32_t FILTER_COMMAND = 0x36;
constexpr int32_t FILTER_MAX_COORD = 279;
// Byte offsets from the packet's first word, that is words 1, 3 and 5. The last one is why a
// packet needs at least FILTER_MIN_WORDS words before it is examined.
const uint32_t k_filter_coord_offsets[3] = {4, 12, 20};

int s_filter_primary = -1;
int s_filter_fallback = -1;
// -1 until the first node asks, then 0 or 1 for every later node.
int s_filter_decision = -1;

// The primary switch wins whenever it is set, on or off; the fallback is consulted only when it is
// unset. The result is cached, so the message is printed once per decision.
bool filter_enabled()
{
    if (s_filter_decision >= 0)
        return s_filter_decision != 0;
    using platform::EnvOverride;
    using platform::SwitchRule;
    EnvOverride primary =
        platform::env_override(s_filter_primary, "PSX_KQ_SIB_FLAP_LAST", SwitchRule::NotZero, true);
    bool on = primary == EnvOverride::Unset
                  ? platform::env_switch(s_filter_fallback, "PSX_KQ_OT_OPAQUE_LAST",
                                         SwitchRule::NotZero) != 0
                  : primary == EnvOverride::On;
    if (on) {
        std::fputs("corvantis: PSX_KQ_SIB_FLAP_LAST enabled\n", stdout);
        std::fflush(stdout);
    }
    s_filter_decision = on ? 1 : 0;
    return on;
}

// Sign-extends the low 11 bits: 0x7FF gives -1, 0x400 gives -1024 and 0x117 stays 279.
int32_t coord11(uint32_t word)
{
    int32_t v = int32_t(word & 0x7FF);
    return (v ^ 0x400) - 0x400;
}

// Tests rank and length before touching guest memory. The packet starts one word after the node's
// header, hence node + 4.
bool filtered_out(uint32_t node, uint32_t count)
{
    int32_t rank = g_dma.gpu_linked_list.rank;
    if (rank < FILTER_RANK_FIRST || rank > FILTER_RANK_LAST || count < FILTER_MIN_WORDS)
        return false;
    uint32_t first = psx_mod_gpu_dma_resolve_address(node + 4);
    if ((psx_read_word(first) >> 24) != FILTER_COMMAND)
        return false;
    int32_t largest = INT32_MIN;
    for (uint32_t off : k_filter_coord_offsets)
        largest = std::max(largest, coord11(psx_read_word(first + off)));
    // One coordinate beyond the limit is enough: a largest value of 279 keeps the packet, 280
    // drops it.
    return largest > FILTER_MAX_COORD;
}

uint32_t gpu_ll_resolve_address(void*, uint32_t address)
{
    return psx_mod_gpu_dma_resolve_address(address);
}

uint32_t gpu_ll_read_word(void*, uint32_t address) { return psx_read_word(address); }

// Returning 0 makes the walker skip the packet's words but still follow the chain and charge their
// time. Empty nodes come with count 0, which the filter's minimum length lets through.
int gpu_ll_begin_node(void*, uint32_t node, uint32_t count)
{
    if (filter_enabled() && filtered_out(node, count))
        return 0;
    g_dma_ports.gpu_ll_node(node, count);
    return 1;
}

void gpu_ll_emit_word(void*, uint32_t address, uint32_t word)
{
    g_dma_ports.gpu_set_source(address);
    g_dma_ports.gpu_write(word);
}

// A cut walk leaves MADR at the node where it stopped, a finished one at the end marker. MADR must
// be set before complete_transfer, which copies it into the trace record.
void gpu_ll_complete(void*, int cut)
{
    g_dma.channels[CH_GPU].madr = cut ? g_dma.gpu_linked_list.current : LL_END_MARKER;
    gpu_ws_end_linked_list();
    complete_transfer(CH_GPU);
}

} // namespace

const GpuLinkedListOps gpu_ll_ops = {gpu_ll_resolve_address, gpu_ll_read_word, gpu_ll_begin_node,
                                     gpu_ll_emit_word, gpu_ll_complete};

void gpu_ll_filter_reset_for_tests() { s_filter_decision = -1; }

} // namespace dma
