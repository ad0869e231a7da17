/*
 * Runs the per-vblank work and decides when the host's present callback may be called.
 * gpu_vblank_tick flips the field, closes the frame's statistics, calls the hooks and raises the
 * interrupt. Without netplay it then presents at once; under netplay it only arms a pending
 * present, which gpu_vblank_flush_present carries out later at a point it accepts. The pending
 * count and the flushing guard are shared by the functions that arm, flush and clear. Screen kind
 * and display-range queries sit beside this.
 */
#include "core/core.h"
#include "core/device_hooks.h"
#include "core/extension_hooks.h"
#include "core/host_hooks.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"

SplitTrace split_trace_this{}, split_trace_last{};
uint16_t split_recent_display_w = 0, split_recent_display_h = 0;
uint8_t split_recent_left_age = SPLIT_AGE_UNSEEN, split_recent_right_age = SPLIT_AGE_UNSEEN;
uint32_t s_screen_kind_cfg = 0;
int s_screen_lut_init = 0;

namespace {

constexpr uint32_t VBLANK_IRQ_LINE = 0;
constexpr uint32_t SCREEN_KINDS = 4;
// Together these start values form an empty range, with the minimum above the maximum.
constexpr int32_t DOFF_MIN_START = 0x7FFFFFFF;
constexpr int32_t DOFF_MAX_START = -0x7FFFFFFF;
constexpr uint32_t UNSAFE_PRESENT_PC_A = 0x8006CD54;
constexpr uint32_t UNSAFE_PRESENT_PC_B = 0x800768C8;

void (*vblank_callback)() = nullptr;
int s_present_pending = 0;
int s_flushing_present = 0;

void roll_draw_offset_stats()
{
    // A frame without samples leaves the previous figures in place instead of publishing the empty
    // range.
    if (g_doff_cnt_this != 0) {
        g_doff_min_last = g_doff_min_this;
        g_doff_max_last = g_doff_max_this;
        g_doff_cnt_last = g_doff_cnt_this;
    }
    g_doff_min_this = DOFF_MIN_START;
    g_doff_max_this = DOFF_MAX_START;
    g_doff_cnt_this = 0;
}

// Counts vblanks since the half was last drawn and stops at SPLIT_AGE_UNSEEN, so the byte cannot
// wrap round to a recent age.
void age_half(uint8_t seen, uint8_t& age)
{
    if (seen)
        age = 0;
    else if (age < SPLIT_AGE_UNSEEN)
        ++age;
}

// A change of display size forgets which halves were drawn before it.
void roll_split_trace()
{
    split_trace_last = split_trace_this;
    const SplitTrace& t = split_trace_this;
    // A width of 0 means the trace recorded no display size; it is not taken as a change, and the
    // halves simply age.
    if (t.display_w != 0 && (t.display_w != split_recent_display_w || t.display_h != split_recent_display_h)) {
        split_recent_left_age = split_recent_right_age = SPLIT_AGE_UNSEEN;
        split_recent_display_w = t.display_w;
        split_recent_display_h = t.display_h;
        if (t.left_seen)
            split_recent_left_age = 0;
        if (t.right_seen)
            split_recent_right_age = 0;
    } else {
        age_half(t.left_seen, split_recent_left_age);
        age_half(t.right_seen, split_recent_right_age);
    }
    split_trace_this = SplitTrace{};
}

void toggle_field()
{
    int32_t before = g_gpu.lcf;
    g_gpu.lcf ^= 1;
    // While interlacing, interlace_field takes the value lcf had before the flip, so the two are
    // opposite after it.
    if (g_gpu.vertical_interlace)
        g_gpu.interlace_field = before;
}

} // namespace

void gpu_set_vblank_callback(void (*fn)()) { vblank_callback = fn; }

void gpu_vblank_tick()
{
    toggle_field();
    roll_draw_offset_stats();
    roll_split_trace();
    g_gpu.gpustat_poll_count = 0;
    g_mod_hooks.on_vblank();
    g_device_hooks.sio_zub_card_unstick_pump();
    psx_irq_raise(VBLANK_IRQ_LINE, 0);
    if (!vblank_callback)
        return;
    if (!g_netplay_hooks.active()) {
        vblank_callback();
        return;
    }
    // Several vblanks before a flush merge into one present, since the count is not raised above
    // 1.
    if (s_present_pending <= 0)
        s_present_pending = 1;
}

// Under netplay the present waits for a memory-card transaction and is refused at two guest
// PCs where a present would split a rollback-sensitive sequence.
static bool netplay_safe_point()
{
    if (g_device_hooks.sio_hold_present_for_card())
        return false;
    uint32_t pc = psx_compiled_irq_resume_pc();
    // Zero means that a source has no address to offer, so the next one is asked. If all three
    // give 0, the point is accepted.
    if (pc == 0)
        pc = psx_last_irq_check_pc();
    if (pc == 0)
        pc = g_netplay_hooks.rb_sticky_bb_pc();
    return pc != UNSAFE_PRESENT_PC_A && pc != UNSAFE_PRESENT_PC_B;
}

void gpu_vblank_flush_present()
{
    if (s_flushing_present || s_present_pending <= 0 || psx_get_in_exception())
        return;
    if (g_netplay_hooks.active() && !netplay_safe_point())
        return;
    // The guard makes a flush called from inside the callback return at once instead of nesting.
    s_flushing_present = 1;
    // Both conditions are read again each round, because the callback may remove itself, arm
    // another present or clear the pending one.
    while (vblank_callback && s_present_pending > 0) {
        --s_present_pending;
        vblank_callback();
    }
    if (!vblank_callback)
        s_present_pending = 0;
    s_flushing_present = 0;
}

void gpu_vblank_clear_deferred_present()
{
    s_present_pending = 0;
    s_flushing_present = 0;
}

// If a callback is left by a jump past the end of the flush, the guard would stay set and block
// later flushes. This lifts it and keeps the pending present.
void gpu_vblank_release_present_flush_guard() { s_flushing_present = 0; }

int gpu_vblank_arm_deferred_present()
{
    int previous = s_present_pending;
    if (s_present_pending <= 0)
        s_present_pending = 1;
    return previous;
}

int gpu_vblank_present_pending() { return s_present_pending > 0; }

void gpu_set_screen_kind(uint32_t kind)
{
    if (kind >= SCREEN_KINDS)
        kind = SCREEN_RAW;
    if (kind != s_screen_kind_cfg) {
        s_screen_kind_cfg = kind;
        // Cleared only on a real change, so setting the same kind again costs nothing.
        s_screen_lut_init = 0;
    }
}

void gpu_get_crtc_debug(int* x1, int* x2, int* y1, int* y2, int* hres1, int* hres2)
{
    if (x1) *x1 = g_gpu.h_display_x1;
    if (x2) *x2 = g_gpu.h_display_x2;
    if (y1) *y1 = g_gpu.v_display_y1;
    if (y2) *y2 = g_gpu.v_display_y2;
    if (hres1) *hres1 = g_gpu.hres1;
    if (hres2) *hres2 = g_gpu.hres2;
}
