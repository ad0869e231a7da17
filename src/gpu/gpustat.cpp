/*
 * Packs the GPU registers into the status word on each read and counts those reads in g_gpu. When
 * the count passes its limit and the environment switch is on, the read also raises a vblank
 * interrupt. The quiet and skip functions use the same count, so a caller can learn how many reads
 * pass without an interrupt and then account for them in one step.
 */
#include "core/core.h"
#include "core/records.h"
#include "gpu/gpu.h"
#include "gpu/env_switches.h"
#include "gpu/gpu_state.h"

#include <cstdlib>

uint64_t g_pollhack_vblank_count = 0;

namespace {

// GPUSTAT bit positions.
enum : uint32_t {
    // Each value is a field's lowest bit; a gap to the next one means a wider field, as with the
    // two bits from STAT_HRES1.
    STAT_TEXPAGE_X = 0,
    STAT_TEXPAGE_Y = 4,
    STAT_SEMI_TRANS = 5,
    STAT_TEXPAGE_COLOURS = 7,
    STAT_DITHER = 9,
    STAT_DRAW_TO_DISPLAY = 10,
    STAT_SET_MASK = 11,
    STAT_CHECK_MASK = 12,
    STAT_INTERLACE_FIELD = 13,
    STAT_REVERSE = 14,
    STAT_TEXTURE_DISABLE = 15,
    STAT_HRES2 = 16,
    STAT_HRES1 = 17,
    STAT_VRES = 19,
    STAT_VIDEO_MODE = 20,
    STAT_DEPTH24 = 21,
    STAT_INTERLACE = 22,
    STAT_DISPLAY_DISABLED = 23,
    STAT_IRQ1 = 24,
    STAT_DMA_REQUEST = 25,
    STAT_READY_COMMAND = 26,
    STAT_READY_VRAM_TO_CPU = 27,
    STAT_READY_DMA_BLOCK = 28,
    STAT_DMA_DIRECTION = 29,
    STAT_LCF = 31,
};

constexpr int32_t POLL_HACK_READS = 999;
constexpr uint32_t VBLANK_IRQ_LINE = 0;
constexpr int POLL_HACK_EVENT_DETAIL = 16;
constexpr int POLL_HACK_EVENT_AUX = -1;

// -1 means the environment has not been read yet; afterwards it holds 0 or 1, so later changes to
// the variable go unnoticed.
int s_pollhack_switch = -1;

bool pollhack_enabled()
{
    if (s_pollhack_switch < 0) {
        const char* v = std::getenv("PSX_POLLHACK_VBLANK");
        s_pollhack_switch = (v && v[0] == '1') ? 1 : 0;
    }
    return s_pollhack_switch == 1;
}

// A guest spinning on GPUSTAT without vblanks gets one faked every thousand reads (opt-in).
void note_poll()
{
    if (++g_gpu.gpustat_poll_count <= POLL_HACK_READS)
        return;
    // The count restarts even with the switch off, which keeps it within the period that
    // gpu_status_reads_skip assumes.
    g_gpu.gpustat_poll_count = 0;
    if (!pollhack_enabled())
        return;
    ++g_pollhack_vblank_count;
    g_gpu.lcf ^= 1;
    psx_irq_raise(VBLANK_IRQ_LINE, 0);
    event_ring_record_aux(EV_DEQ, POLL_HACK_EVENT_DETAIL, POLL_HACK_EVENT_AUX);
}

// The value is not masked, so a register wider than its field would spill into the neighbouring
// status bits.
uint32_t bit(int32_t value, uint32_t shift) { return static_cast<uint32_t>(value) << shift; }

} // namespace

uint64_t gpu_status_reads_quiet()
{
    // From a count of 0, 999 reads pass quietly and the 1000th fires.
    return pollhack_enabled() ? uint64_t(POLL_HACK_READS - g_gpu.gpustat_poll_count) : UINT64_MAX;
}

// Raises no interrupt itself, so with the switch on a caller must stay within
// gpu_status_reads_quiet.
void gpu_status_reads_skip(uint64_t reads)
{
    // The count runs 0 ... POLL_HACK_READS and then starts again at 0.
    constexpr uint64_t PERIOD = POLL_HACK_READS + 1;
    // A count of 990 plus 15 reads gives 5, as single reads would. Reducing reads first keeps the
    // sum from overflowing.
    g_gpu.gpustat_poll_count = int32_t((uint64_t(g_gpu.gpustat_poll_count) + reads % PERIOD) % PERIOD);
}

void gpu_pollhack_reset_for_tests() { s_pollhack_switch = -1; }

uint32_t gpu_read_gpustat()
{
    // Runs before the word is built, so a toggled lcf already shows in this read.
    note_poll();
    const GpuRegs& r = g_gpu;
    return bit(r.texpage_x, STAT_TEXPAGE_X) | bit(r.texpage_y, STAT_TEXPAGE_Y) |
           bit(r.semi_transparency, STAT_SEMI_TRANS) | bit(r.texpage_colors, STAT_TEXPAGE_COLOURS) |
           bit(r.dither_enabled, STAT_DITHER) | bit(r.draw_to_display, STAT_DRAW_TO_DISPLAY) |
           bit(r.set_mask_bit, STAT_SET_MASK) | bit(r.check_mask_bit, STAT_CHECK_MASK) |
           bit(r.interlace_field, STAT_INTERLACE_FIELD) | bit(r.reverse_flag, STAT_REVERSE) |
           bit(r.texture_disable, STAT_TEXTURE_DISABLE) | bit(r.hres2, STAT_HRES2) | bit(r.hres1, STAT_HRES1) |
           bit(r.vres, STAT_VRES) | bit(r.video_mode, STAT_VIDEO_MODE) | bit(r.display_depth, STAT_DEPTH24) |
           bit(r.vertical_interlace, STAT_INTERLACE) | bit(r.display_disabled, STAT_DISPLAY_DISABLED) |
           bit(r.irq1_flag, STAT_IRQ1) | bit(r.dma_direction != 0, STAT_DMA_REQUEST) |
           bit(1, STAT_READY_COMMAND) | bit(r.vram_read_active, STAT_READY_VRAM_TO_CPU) |
           bit(1, STAT_READY_DMA_BLOCK) | bit(r.dma_direction, STAT_DMA_DIRECTION) | bit(r.lcf, STAT_LCF);
}
