/*
 * Handles GP1 control words: reset, display setup and information requests. gpu_write_gp1 splits
 * off the command and passes the 24-bit parameter to a handler, which updates the g_gpu state
 * shared with GP0 processing. Display changes also feed two side tasks: a short list of
 * framebuffer columns used for wide output, and the hold that covers changes of picture height in
 * 24-bit mode. gpu_init performs the full power-on reset, while the GP1 reset leaves VRAM contents
 * alone.
 */
#include "core/records.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <cstdio>
#include <cstring>

// Distinct display columns in order of first appearance; only the first ws_fb_n entries are valid.
uint32_t ws_fb_base[WS_FB_BASES];
int32_t ws_fb_n = 0;

namespace {

constexpr uint32_t GP1_COMMAND_SHIFT = 24;
// Only six bits select the command, so the top two bits of the word are ignored.
constexpr uint32_t GP1_COMMAND_MASK = 0x3F;
constexpr uint32_t GP1_PARAM_MASK = 0xFFFFFF;
constexpr size_t FATAL_MESSAGE_BYTES = 96;

// Power-on display registers.
constexpr int32_t RESET_H_DISPLAY_X1 = 512;
constexpr int32_t RESET_H_DISPLAY_X2 = 3072;
constexpr int32_t RESET_V_DISPLAY_Y1 = 16;
constexpr int32_t RESET_V_DISPLAY_Y2 = 256;

constexpr int D24_HOLD_FRAMES = 3;
constexpr uint32_t GPU_VERSION = 2;

// GP1(08h) display mode bits.
constexpr uint32_t MODE_HRES1 = 0x3;
constexpr uint32_t MODE_VRES = 1u << 2;
constexpr uint32_t MODE_PAL = 1u << 3;
constexpr uint32_t MODE_DEPTH24 = 1u << 4;
constexpr uint32_t MODE_INTERLACE = 1u << 5;
constexpr uint32_t MODE_HRES2 = 1u << 6;
constexpr uint32_t MODE_REVERSE = 1u << 7;

// GP1(10h) information selectors.
enum : uint32_t {
    INFO_TEXTURE_WINDOW = 2,
    INFO_DRAW_AREA_TOP_LEFT = 3,
    INFO_DRAW_AREA_BOTTOM_RIGHT = 4,
    INFO_DRAW_OFFSET = 5,
    INFO_VERSION = 7,
    INFO_ZERO = 8,
};

void reset_split_trace()
{
    split_trace_this = SplitTrace{};
    split_trace_last = SplitTrace{};
    split_recent_display_w = split_recent_display_h = 0;
    split_recent_left_age = split_recent_right_age = SPLIT_AGE_UNSEEN;
}

// Drops a partly collected command, polyline or upload, so the next GP0 word starts a new command.
// The drawing environment is kept.
void reset_command_buffer()
{
    g_gpu.gp0_state = GP0_IDLE;
    g_gpu.gp0_words_collected = 0;
    g_gpu.gp0_words_needed = 0;
    g_gpu.vram_write_remaining = 0;
}

// Clears both margins, over the full VRAM height, for each known framebuffer, so old margin pixels
// do not reappear when the display comes back.
void clear_wide_margins_on_blank()
{
    if (!ws_clear_reveal || ws_mode != WS_MODE_NATIVE_WIDE)
        return;
    for (int i = 0; i < ws_fb_n; ++i)
        gr_wide_clear_margins(static_cast<int>(ws_fb_base[i]), 0, VRAM_HEIGHT, 0, 3);
}

void display_enable(uint32_t param)
{
    int32_t off = param & 1;
    // Acts only on the change from shown to blanked; repeated blank commands do not clear again.
    if (off && !g_gpu.display_disabled)
        clear_wide_margins_on_blank();
    g_gpu.display_disabled = off;
}

void display_area(uint32_t param)
{
    g_gpu.display_area_x = param & 0x3FF;
    g_gpu.display_area_y = (param >> 10) & 0x1FF;
    ws_note_display_base(static_cast<uint32_t>(g_gpu.display_area_x));
}

void arm_depth24_hold()
{
    g_gpu.s_d24_upload_x1 = 0;
    g_gpu.s_d24_present_hold = D24_HOLD_FRAMES;
}

// Watches for changes of picture height in 24-bit mode. Going from 16 to 256, height 240, to 16 to
// 224, height 208, arms the hold. An empty or inverted range also arms it but keeps the last valid
// height for the next comparison.
void vertical_range(uint32_t param)
{
    int32_t y1 = param & 0x3FF;
    int32_t y2 = (param >> 10) & 0x3FF;
    bool depth24 = g_gpu.display_depth != 0;
    if (y1 < y2) {
        if (depth24 && g_gpu.s_d24_prev_disp_h != 0 && g_gpu.s_d24_prev_disp_h != y2 - y1)
            arm_depth24_hold();
        g_gpu.s_d24_prev_disp_h = y2 - y1;
    } else if (depth24 && g_gpu.s_d24_prev_disp_h != 0) {
        arm_depth24_hold();
    }
    g_gpu.v_display_y1 = y1;
    g_gpu.v_display_y2 = y2;
}

void display_mode(uint32_t param)
{
    int32_t depth = (param & MODE_DEPTH24) ? 1 : 0;
    // The recorded upload extent belongs to the old pixel depth, so it is cleared only when the
    // depth really changes.
    if (depth != g_gpu.display_depth)
        g_gpu.s_d24_upload_x1 = 0;
    g_gpu.hres1 = param & MODE_HRES1;
    g_gpu.vres = (param & MODE_VRES) ? 1 : 0;
    g_gpu.video_mode = (param & MODE_PAL) ? 1 : 0;
    g_gpu.display_depth = depth;
    g_gpu.vertical_interlace = (param & MODE_INTERLACE) ? 1 : 0;
    if (!g_gpu.vertical_interlace)
        g_gpu.interlace_field = 0;
    g_gpu.hres2 = (param & MODE_HRES2) ? 1 : 0;
    g_gpu.reverse_flag = (param & MODE_REVERSE) ? 1 : 0;
}

// Puts the requested value in the GPUREAD latch. Selectors not listed leave the latch as it was.
void gpu_info(uint32_t param)
{
    switch (param & 0xF) {
    case INFO_TEXTURE_WINDOW:
        g_gpu.gpuread_latch = g_gpu.texture_window_value;
        break;
    case INFO_DRAW_AREA_TOP_LEFT:
        g_gpu.gpuread_latch = g_gpu.draw_area_top << 10 | g_gpu.draw_area_left;
        break;
    case INFO_DRAW_AREA_BOTTOM_RIGHT:
        g_gpu.gpuread_latch = g_gpu.draw_area_bottom << 10 | g_gpu.draw_area_right;
        break;
    case INFO_DRAW_OFFSET:
        // Both offsets are cut to 11 bits, undoing the sign extension: X = -1 and Y = 0 give
        // 0x7FF.
        g_gpu.gpuread_latch = ((g_gpu.draw_offset_y << 11) & 0x3FF800) | (g_gpu.draw_offset_x & 0x7FF);
        break;
    case INFO_VERSION:
        g_gpu.gpuread_latch = GPU_VERSION;
        break;
    case INFO_ZERO:
        g_gpu.gpuread_latch = 0;
        break;
    default:
        break;
    }
}

} // namespace

// The format must take two 32-bit values, the code and then the word. Longer messages are cut to
// fit the buffer.
void gpu_fatal(const char* format, uint32_t code, uint32_t word)
{
    char message[FATAL_MESSAGE_BYTES];
    std::snprintf(message, sizeof message, format, code, word);
    psx_fatal_halt(message);
}

bool ws_is_fb_base(int32_t x)
{
    for (int i = 0; i < ws_fb_n; ++i)
        if (static_cast<int32_t>(ws_fb_base[i]) == x)
            return true;
    return false;
}

// Adds a column unless it is already listed; a repeat does not move it. When the list is full the
// oldest entry makes way for the new one.
void ws_note_display_base(uint32_t x)
{
    if (ws_is_fb_base(static_cast<int32_t>(x)))
        return;
    if (ws_fb_n < WS_FB_BASES) {
        ws_fb_base[ws_fb_n++] = x;
        return;
    }
    // Source and destination overlap, which memmove allows and memcpy does not.
    std::memmove(ws_fb_base, ws_fb_base + 1, sizeof(ws_fb_base[0]) * (WS_FB_BASES - 1));
    ws_fb_base[WS_FB_BASES - 1] = x;
}

void gpu_init() { gpu_reset_state(1); }

// Clears VRAM first, if asked, so that gr_init starts from the final contents. The noted
// framebuffer columns are not reset here.
void gpu_reset_state(int clear_vram)
{
    if (clear_vram) {
        std::memset(vram, 0, sizeof vram);
        gpu_vram_dirty_mark_all();
    }
    gr_init(vram);
    // Sets all registers to zero at once; the lines after it restore those whose start value is
    // not zero, so they must come later.
    g_gpu = GpuRegs{};
    g_gpu.gp0_next_source_addr = g_gpu.gp0_cmd_source_addr = NO_SOURCE_ADDR;
    g_gpu.display_disabled = 1;
    g_gpu.h_display_x1 = RESET_H_DISPLAY_X1;
    g_gpu.h_display_x2 = RESET_H_DISPLAY_X2;
    g_gpu.v_display_y1 = RESET_V_DISPLAY_Y1;
    g_gpu.v_display_y2 = RESET_V_DISPLAY_Y2;
    reset_split_trace();
    s_ws_fmv_frame_cache = -1;
    s_ws_fmv_cached = 0;
}

void gpu_write_gp1(uint32_t word)
{
    uint32_t command = (word >> GP1_COMMAND_SHIFT) & GP1_COMMAND_MASK;
    uint32_t param = word & GP1_PARAM_MASK;
    switch (command) {
    case 0x00: gpu_reset_state(0); break;
    case 0x01: reset_command_buffer(); break;
    case 0x02: g_gpu.irq1_flag = 0; break;
    case 0x03: display_enable(param); break;
    case 0x04: g_gpu.dma_direction = param & 3; break;
    case 0x05: display_area(param); break;
    case 0x06:
        g_gpu.h_display_x1 = param & 0xFFF;
        g_gpu.h_display_x2 = (param >> 12) & 0xFFF;
        break;
    case 0x07: vertical_range(param); break;
    case 0x08: display_mode(param); break;
    default:
        // All sixteen codes from 0x10 to 0x1F are information requests, and the parameter picks
        // the value.
        if (command >= 0x10 && command <= 0x1F)
            gpu_info(param);
        else
            gpu_fatal("GPU GP1 unknown command 0x%02X (word 0x%08X)", command, word);
        break;
    }
}
