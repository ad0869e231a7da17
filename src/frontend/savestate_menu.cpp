// The save-state menu: its 640 x 480 image, the submit step, and the hooks that run
// after a save or load finishes.
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/host_internal.h"
#include "frontend/input_internal.h"
#include "frontend/present_internal.h"
#include "frontend/savestate_internal.h"

#include "cdrom/cdrom.h"
#include "devices/devices.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "core/extension_hooks.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kPanelW = SAVESTATE_MENU_WIDTH;
constexpr int kPanelH = SAVESTATE_MENU_HEIGHT;
constexpr int kLastSlot = SAVESTATE_SLOT_COUNT - 1;
// draw_panel clamps its first card to SAVESTATE_SLOT_COUNT minus this value, so there must be at
// least this many slots.
constexpr int kVisibleCards = 3;
constexpr int kGlyphAdvance = 8;

// Colours (ARGB).
constexpr uint32_t kBackground = 0xFF0F1118;
constexpr uint32_t kBand = 0xFF171B25;
constexpr uint32_t kAccent = 0xFFFFD24D;
constexpr uint32_t kMuted = 0xFFB8BDC8;
constexpr uint32_t kRangeText = 0xFF7F8796;
constexpr uint32_t kCardSelected = 0xFF2B2830;
constexpr uint32_t kCard = 0xFF191D27;
constexpr uint32_t kCardBorder = 0xFF303746;
constexpr uint32_t kSlotText = 0xFFE2E5EB;
constexpr uint32_t kNoThumbFill = 0xFF242A35;
constexpr uint32_t kNoThumbBorder = 0xFF3A4352;
constexpr uint32_t kNoThumbText = 0xFF707887;
constexpr uint32_t kDateSelected = 0xFFFFFFFF;
constexpr uint32_t kDate = 0xFFB2B8C2;
constexpr uint32_t kDpad = 0xFFD7DCE6;
constexpr uint32_t kCross = 0xFF5FA8FF;
constexpr uint32_t kSquare = 0xFFFF7EB6;
constexpr uint32_t kRing = 0xFFFF6B6B;
constexpr uint32_t kOpaque = 0xFF000000;

// Layout.
constexpr int kHeaderLastRow = 45;
constexpr int kCardTop = 58;
// Cards are 108 rows high on a pitch of 114, which leaves a 6-row gap. The three tops are 58, 172
// and 286, so the last card ends at row 393, above the footer at 410.
constexpr int kCardPitch = 114;
constexpr int kCardLeft = 28;
// This is an inclusive column, so a card is 611 - 28 + 1 = 584 pixels wide.
constexpr int kCardRight = 611;
constexpr int kCardHeight = 108;
constexpr int kThumbLeft = 146;
constexpr int kThumbTopInset = 3;
constexpr int kThumbAreaW = 136;
// The 3-row inset above and below plus 102 rows fills the card height of 108 exactly, so a change
// to one of these values affects the others.
constexpr int kThumbAreaH = 102;
constexpr int kFooterTop = 410;

// Message times (ms) and the pad guard after a load.
constexpr int kNotifyMs = 2000;
constexpr int kEmptySlotMs = 1200;
constexpr int kNetplayGuestMs = 1500;
constexpr uint32_t kGuardMinMs = 90;
constexpr uint32_t kGuardMaxMs = 700;

// The log line in arm_post_load_probe spells out 300 as well, so change both together.
constexpr unsigned kPostLoadProbeVblanks = 300;
constexpr unsigned kRecentMovieFrames = 8;

constexpr int kFontFirst = 32;
// The table stops at 'Z'. Lower-case codes are folded onto upper case by savestate_menu_glyph.
constexpr int kFontLast = 90;
constexpr int kLowerFirst = 97;
constexpr int kLowerLast = 122;
constexpr int kLowerToUpper = 32;

// font8x8_basic (public domain), codes 32..90; one byte per row from the top,
// bit 0 the leftmost pixel.
constexpr uint8_t FONT8[kFontLast - kFontFirst + 1][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 20
    {0x18, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x00},  // 21
    {0x36, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 22
    {0x36, 0x36, 0x7F, 0x36, 0x7F, 0x36, 0x36, 0x00},  // 23
    {0x0C, 0x3E, 0x03, 0x1E, 0x30, 0x1F, 0x0C, 0x00},  // 24
    {0x00, 0x63, 0x33, 0x18, 0x0C, 0x66, 0x63, 0x00},  // 25
    {0x1C, 0x36, 0x1C, 0x6E, 0x3B, 0x33, 0x6E, 0x00},  // 26
    {0x06, 0x06, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00},  // 27
    {0x18, 0x0C, 0x06, 0x06, 0x06, 0x0C, 0x18, 0x00},  // 28
    {0x06, 0x0C, 0x18, 0x18, 0x18, 0x0C, 0x06, 0x00},  // 29
    {0x00, 0x66, 0x3C, 0xFF, 0x3C, 0x66, 0x00, 0x00},  // 2A
    {0x00, 0x0C, 0x0C, 0x3F, 0x0C, 0x0C, 0x00, 0x00},  // 2B
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x06},  // 2C
    {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00},  // 2D
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00},  // 2E
    {0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x01, 0x00},  // 2F
    {0x3E, 0x63, 0x73, 0x7B, 0x6F, 0x67, 0x3E, 0x00},  // 30
    {0x0C, 0x0E, 0x0C, 0x0C, 0x0C, 0x0C, 0x3F, 0x00},  // 31
    {0x1E, 0x33, 0x30, 0x1C, 0x06, 0x33, 0x3F, 0x00},  // 32
    {0x1E, 0x33, 0x30, 0x1C, 0x30, 0x33, 0x1E, 0x00},  // 33
    {0x38, 0x3C, 0x36, 0x33, 0x7F, 0x30, 0x78, 0x00},  // 34
    {0x3F, 0x03, 0x1F, 0x30, 0x30, 0x33, 0x1E, 0x00},  // 35
    {0x1C, 0x06, 0x03, 0x1F, 0x33, 0x33, 0x1E, 0x00},  // 36
    {0x3F, 0x33, 0x30, 0x18, 0x0C, 0x0C, 0x0C, 0x00},  // 37
    {0x1E, 0x33, 0x33, 0x1E, 0x33, 0x33, 0x1E, 0x00},  // 38
    {0x1E, 0x33, 0x33, 0x3E, 0x30, 0x18, 0x0E, 0x00},  // 39
    {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x00},  // 3A
    {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x06},  // 3B
    {0x18, 0x0C, 0x06, 0x03, 0x06, 0x0C, 0x18, 0x00},  // 3C
    {0x00, 0x00, 0x3F, 0x00, 0x00, 0x3F, 0x00, 0x00},  // 3D
    {0x06, 0x0C, 0x18, 0x30, 0x18, 0x0C, 0x06, 0x00},  // 3E
    {0x1E, 0x33, 0x30, 0x18, 0x0C, 0x00, 0x0C, 0x00},  // 3F
    {0x3E, 0x63, 0x7B, 0x7B, 0x7B, 0x03, 0x1E, 0x00},  // 40
    {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00},  // 41
    {0x3F, 0x66, 0x66, 0x3E, 0x66, 0x66, 0x3F, 0x00},  // 42
    {0x3C, 0x66, 0x03, 0x03, 0x03, 0x66, 0x3C, 0x00},  // 43
    {0x1F, 0x36, 0x66, 0x66, 0x66, 0x36, 0x1F, 0x00},  // 44
    {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x46, 0x7F, 0x00},  // 45
    {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x06, 0x0F, 0x00},  // 46
    {0x3C, 0x66, 0x03, 0x03, 0x73, 0x66, 0x7C, 0x00},  // 47
    {0x33, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x33, 0x00},  // 48
    {0x1E, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00},  // 49
    {0x78, 0x30, 0x30, 0x30, 0x33, 0x33, 0x1E, 0x00},  // 4A
    {0x67, 0x66, 0x36, 0x1E, 0x36, 0x66, 0x67, 0x00},  // 4B
    {0x0F, 0x06, 0x06, 0x06, 0x46, 0x66, 0x7F, 0x00},  // 4C
    {0x63, 0x77, 0x7F, 0x7F, 0x6B, 0x63, 0x63, 0x00},  // 4D
    {0x63, 0x67, 0x6F, 0x7B, 0x73, 0x63, 0x63, 0x00},  // 4E
    {0x1C, 0x36, 0x63, 0x63, 0x63, 0x36, 0x1C, 0x00},  // 4F
    {0x3F, 0x66, 0x66, 0x3E, 0x06, 0x06, 0x0F, 0x00},  // 50
    {0x1E, 0x33, 0x33, 0x33, 0x3B, 0x1E, 0x38, 0x00},  // 51
    {0x3F, 0x66, 0x66, 0x3E, 0x36, 0x66, 0x67, 0x00},  // 52
    {0x1E, 0x33, 0x07, 0x0E, 0x38, 0x33, 0x1E, 0x00},  // 53
    {0x3F, 0x2D, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00},  // 54
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x3F, 0x00},  // 55
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x1E, 0x0C, 0x00},  // 56
    {0x63, 0x63, 0x63, 0x6B, 0x7F, 0x77, 0x63, 0x00},  // 57
    {0x63, 0x63, 0x36, 0x1C, 0x1C, 0x36, 0x63, 0x00},  // 58
    {0x33, 0x33, 0x33, 0x1E, 0x0C, 0x0C, 0x1E, 0x00},  // 59
    {0x7F, 0x63, 0x31, 0x18, 0x4C, 0x66, 0x7F, 0x00},  // 5A
};

// psx_savestate_menu_overlay_image hands out a pointer to this buffer, and the next redraw
// overwrites it in place.
uint32_t s_panel[kPanelW * kPanelH];
uint32_t s_thumbs[SAVESTATE_SLOT_COUNT][THUMB_WIDTH * THUMB_HEIGHT];
// draw_panel refreshes these flags together with s_thumbs. A zero makes draw_thumb draw the
// placeholder and ignore the pixels.
int s_have_thumb[SAVESTATE_SLOT_COUNT];
int s_open = 0;
int s_selected = 0;
// This starts at 1 so that the first request for the image draws it instead of returning a blank
// buffer.
int s_dirty = 1;
int s_env_post_load_probe = -1;

// While this is null, messages go to the host's on-screen display.
void (*s_osd_sink)(const char*, int) = nullptr;
void (*s_load_step_observer)(int) = nullptr;

void osd(const char* text, int ms)
{
    if (s_osd_sink)
        s_osd_sink(text, ms);
    else
        host_osd_push(text, ms);
}

// Slots count from 0 inside the program and from 1 on screen, so slot 0 reads "Slot 1". The format
// must take exactly one int, and text past 47 characters is cut off.
void osd_slot(const char* format, int slot, int ms)
{
    char text[48];
    std::snprintf(text, sizeof text, format, slot + 1);
    osd(text, ms);
}

void set_input_guard()
{
    // Both limits come from one clock reading, so they are always 610 ms apart. The sums are
    // unsigned and wrap with the 32-bit tick counter.
    const uint32_t now = SDL_GetTicks();
    g_savestate_input_guard_min_until = now + kGuardMinMs;
    g_savestate_input_guard_max_until = now + kGuardMaxMs;
}

// ---- drawing ----

void put(int x, int y, uint32_t c)
{
    // Clipping happens here for every drawing helper, so shapes and text may run past the panel
    // edge without writing outside s_panel.
    if (x >= 0 && x < kPanelW && y >= 0 && y < kPanelH)
        s_panel[y * kPanelW + x] = c;
}

// Both corners are inclusive: x0 = 39 and x1 = 43 paint five columns. An x1 below x0 or a y1 below
// y0 paints nothing.
void fill(int x0, int y0, int x1, int y1, uint32_t c)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            put(x, y, c);
}

// Unlike fill, this takes a width and a height, so the far edges lie at x + w - 1 and y + h - 1.
void outline(int x, int y, int w, int h, uint32_t c)
{
    for (int i = 0; i < w; ++i) {
        put(x + i, y, c);
        put(x + i, y + h - 1, c);
    }
    for (int j = 0; j < h; ++j) {
        put(x, y + j, c);
        put(x + w - 1, y + j, c);
    }
}

// Each set font bit becomes a block of scale x scale pixels, and each character advances 8 *
// scale. At scale 2 the 11 characters of "SAVE STATES" take 176 columns. Nothing wraps, so the
// caller must choose text that fits.
void text_at(int x, int y, const char* s, uint32_t c, int scale = 1)
{
    for (; *s; ++s, x += kGlyphAdvance * scale) {
        const uint8_t* g = savestate_menu_glyph(static_cast<unsigned char>(*s));
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (g[r] & (1u << k))
                    fill(x + k * scale, y + r * scale, x + k * scale + scale - 1, y + r * scale + scale - 1, c);
    }
}

void draw_header()
{
    // This fill wipes the previous image, so the header has to be drawn before the cards and the
    // legend.
    fill(0, 0, kPanelW - 1, kPanelH - 1, kBackground);
    fill(0, 0, kPanelW - 1, kHeaderLastRow, kBand);
    text_at(24, 14, "SAVE STATES", kAccent, 2);
    char label[32];
    const char* key = host_keymap_label(HOST_ACTION_SAVE_STATE_MENU, label, sizeof label);
    char line[48];
    // A null or empty key label falls back to "F7".
    std::snprintf(line, sizeof line, "%s MENU", key && key[0] ? key : "F7");
    text_at(432, 18, line, kMuted);
}

void draw_thumb(int slot, int top)
{
    const int y0 = top + kThumbTopInset;
    if (!s_have_thumb[slot]) {
        fill(kThumbLeft, y0, kThumbLeft + kThumbAreaW - 1, y0 + kThumbAreaH - 1, kNoThumbFill);
        outline(kThumbLeft, y0, kThumbAreaW, kThumbAreaH, kNoThumbBorder);
        text_at(197, top + 46, "NEW", kNoThumbText);
        return;
    }
    for (int dy = 0; dy < kThumbAreaH; ++dy)
        for (int dx = 0; dx < kThumbAreaW; ++dx) {
            // Nearest-neighbour scaling: dy stays below kThumbAreaH, so dy * THUMB_HEIGHT /
            // kThumbAreaH stays below THUMB_HEIGHT, and the same holds for columns. The source
            // index therefore cannot leave the thumbnail.
            const uint32_t p =
                s_thumbs[slot][(dy * THUMB_HEIGHT / kThumbAreaH) * THUMB_WIDTH + dx * THUMB_WIDTH / kThumbAreaW];
            // Alpha is forced to 0xFF so the thumbnail is opaque whatever its stored top byte
            // holds.
            put(kThumbLeft + dx, y0 + dy, p | kOpaque);
        }
}

void draw_date(int slot, int top, bool selected)
{
    // This text stays when the slot has no usable file or its time cannot be converted to local
    // time.
    char when[48] = "NEW SLOT";
    int64_t mtime = 0;
    if (savestate_slot_mtime(slot, &mtime)) {
        const time_t t = static_cast<time_t>(mtime);
        struct tm local;
        if (localtime_r(&t, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    }
    text_at(306, top + 42, when, selected ? kDateSelected : kDate);
}

void draw_card(int slot, int k)
{
    const int top = kCardTop + kCardPitch * k;
    const bool selected = slot == s_selected;
    fill(kCardLeft, top, kCardRight, top + kCardHeight - 1, selected ? kCardSelected : kCard);
    // The selected card differs in fill, border and title colour. The border is drawn after the
    // fill, which covers the same rectangle and would hide it.
    outline(kCardLeft, top, kCardRight - kCardLeft + 1, kCardHeight, selected ? kAccent : kCardBorder);
    char name[16];
    std::snprintf(name, sizeof name, "SLOT %02d", slot + 1);
    text_at(46, top + 18, name, selected ? kAccent : kSlotText);
    draw_thumb(slot, top);
    draw_date(slot, top, selected);
    if (selected)
        text_at(524, top + 82, "SELECT", kAccent);
}

void draw_legend()
{
    fill(0, kFooterTop, kPanelW - 1, kPanelH - 1, kBand);
    fill(39, 426, 43, 440, kDpad);
    fill(34, 431, 48, 435, kDpad);
    text_at(56, 428, "SLOT", kSlotText);
    // The cross is two diagonals, each three pixels wide, cut to columns 135 to 146. Row 0 lights
    // 135-136 and 145-146, and row 5 lights 139-141 and 140-142, where the strokes meet.
    for (int r = 0; r < 12; ++r)
        for (int x = 135; x <= 146; ++x)
            if ((x >= 134 + r && x <= 136 + r) || (x >= 145 - r && x <= 147 - r))
                put(x, 427 + r, kCross);
    text_at(156, 428, "LOAD", kSlotText);
    // Two nested outlines, the second inset by one pixel, give a border two pixels thick.
    outline(233, 427, 13, 13, kSquare);
    outline(234, 428, 11, 11, kSquare);
    text_at(254, 428, "SAVE", kSlotText);
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            // Squared distance avoids a square root. Up to 64 is the disc of radius 8, and up to
            // 25 the inner radius of 5, painted in the band colour so that only a ring remains.
            const int d = dx * dx + dy * dy;
            if (d <= 64)
                put(337 + dx, 433 + dy, d <= 25 ? kBand : kRing);
        }
    text_at(352, 428, "BACK", kSlotText);
    text_at(32, 454, "KEYS: ARROWS SLOT  ENTER/L LOAD  SHIFT+ENTER/S SAVE  ESC BACK", kMuted);
}

void draw_panel()
{
    draw_header();
    // Thumbnails are fetched for all slots on every redraw, not just for the three visible ones.
    // This has to precede draw_card, which reads only the cached arrays.
    for (int slot = 0; slot < SAVESTATE_SLOT_COUNT; ++slot)
        s_have_thumb[slot] = savestate_read_thumb(slot, s_thumbs[slot], THUMB_WIDTH, THUMB_HEIGHT) ? 1 : 0;
    // The window keeps the selected card in the middle where it can. Selection 0 starts at 0, and
    // the last slot starts three from the end, so the highlight sits on the top or bottom card
    // there.
    const int first = std::clamp(s_selected - 1, 0, SAVESTATE_SLOT_COUNT - kVisibleCards);
    char range[32];
    std::snprintf(range, sizeof range, "%02d-%02d / %02d", first + 1, first + kVisibleCards, SAVESTATE_SLOT_COUNT);
    text_at(24, 42, range, kRangeText);
    for (int k = 0; k < kVisibleCards; ++k)
        draw_card(first + k, k);
    draw_legend();
}

// ---- after a load ----

void step_done(int step)
{
    // Only an installed observer sees the steps, which lets a test check their order. Otherwise
    // this does nothing.
    if (s_load_step_observer)
        s_load_step_observer(step);
}

// Drops the pacer deadline and the frame-rate baseline, which were measured before the load and do
// not fit the frames after it.
void reset_frame_timing()
{
    smooth_60_clear();
    s_frame_pacer.deadline = 0;
    s_fps_last_time = 0;
    s_fps_last_frame = 0;
}

void depth24_after_load()
{
    gpu_depth24_on_savestate_loaded();
    present_cutover_clear();
    // The cutover restarts with the colour depth of the state just loaded, so the depth is queried
    // only after the GPU's own load hook has run.
    present_cutover_restart(gpu_display_is_depth24() ? 1 : 0);
}

void restage_renderer()
{
    // Both the GL and the Vulkan hooks are called, with no check here of which renderer is in use.
    gl_renderer_restage_vram_after_savestate();
    vk_renderer_restage_vram_after_savestate();
    gl_renderer_invalidate_present();
}

void arm_post_load_probe()
{
    if (platform::env_switch(s_env_post_load_probe, "PSX_POST_LOAD_PROBE", platform::SwitchRule::StartsWithOne)) {
        post_load_probe_arm(kPostLoadProbeVblanks);
        std::fprintf(stderr,
                     "savestate: post_load_probe armed (300 vblanks; PSX_POST_LOAD_PROBE=1; live_pc/ci/adv diag on)\n");
        std::fflush(stderr);
    } else {
        // Arming with 0 when the switch is off means each load sets the probe afresh, one way or
        // the other.
        post_load_probe_arm(0);
    }
}

}  // namespace

const uint8_t* savestate_menu_glyph(unsigned code)
{
    // 'a' (97) becomes 65 and then row 33 of the table. Other codes outside 32..90, such as '_'
    // (95), end as '?' at row 31. The index is therefore always in range, even for bytes above 127
    // coming from text_at.
    if (code >= kLowerFirst && code <= kLowerLast)
        code -= kLowerToUpper;
    if (code < kFontFirst || code > kFontLast)
        code = '?';
    return FONT8[code - kFontFirst];
}

// Only a real change of open state or clamped slot forces a redraw, so calling this every frame
// with the same values costs nothing. The comparison has to come before the two assignments.
void psx_savestate_menu_set_state(int open, int slot)
{
    slot = std::clamp(slot, 0, kLastSlot);
    if (open != s_open || slot != s_selected)
        s_dirty = 1;
    s_open = open;
    s_selected = slot;
}

// The image is otherwise redrawn only after a menu change or a successful save, so code that
// alters slot files in another way must call this to refresh cards and dates.
void psx_savestate_menu_note_slots_changed() { s_dirty = 1; }

// This reports the open state and not s_dirty, so it stays set for as long as the menu is open,
// even when the image has not changed.
int psx_savestate_menu_needs_present() { return s_open; }

// Drawing is put off until an open menu's image is asked for, so several changes in between cost
// one redraw. Any output pointer may be null. The pixels belong to this module and must not be
// freed.
int psx_savestate_menu_overlay_image(void** pixels, int* w, int* h)
{
    if (!s_open) {
        if (pixels) *pixels = nullptr;
        if (w) *w = 0;
        if (h) *h = 0;
        return 0;
    }
    if (s_dirty) {
        draw_panel();
        s_dirty = 0;
    }
    if (pixels) *pixels = s_panel;
    if (w) *w = kPanelW;
    if (h) *h = kPanelH;
    return 1;
}

void savestate_menu_submit(int save)
{
    const int slot = savestate_menu_slot;
    const bool netplay = psx_netplay_active() != 0;
    // Only the host may start a save or load in netplay. A guest gets a message and the menu stays
    // open.
    if (netplay && !psx_netplay_is_host()) {
        osd("Save states are host-only in netplay", kNetplayGuestMs);
        return;
    }
    int recorded = 0;
    if (save) {
        recorded = netplay ? psx_netplay_request_save(slot) : savestate_request_save(slot);
    } else {
        // An empty slot is caught before the guard is set and before anything is queued, so the
        // user stays in the menu and can pick another slot.
        if (!savestate_slot_exists(slot)) {
            osd_slot("Slot %d is empty", slot, kEmptySlotMs);
            return;
        }
        // The guard starts before the request. A successful load starts it again in
        // psx_frontend_on_savestate_notify, since the load itself happens later.
        set_input_guard();
        recorded = netplay ? psx_netplay_request_load(slot) : savestate_request_load(slot);
    }
    // A refused request leaves the menu open. The open state is held twice, in savestate_menu_open
    // and in s_open, and both must be cleared or the image would stay on screen.
    if (recorded && savestate_menu_open) {
        savestate_menu_open = 0;
        psx_savestate_menu_set_state(0, slot);
    }
}

void psx_frontend_on_savestate_notify(int is_load, int slot, int ok)
{
    if (!is_load && ok) {
        // A finished save changes the slot's picture and date, so the cached image has to be
        // rebuilt.
        s_dirty = 1;
        osd_slot("Saved slot %d", slot, kNotifyMs);
    } else if (!is_load) {
        osd_slot("Save failed slot %d", slot, kNotifyMs);
    } else if (ok) {
        // The guard counts from the end of the load here, and it also covers loads that did not
        // start from this menu.
        set_input_guard();
        osd_slot("Loaded slot %d", slot, kNotifyMs);
    } else {
        osd_slot("Load failed slot %d", slot, kNotifyMs);
    }
}

// poll_load calls this once the CPU, interrupt and CD state are in place and before the guest
// resumes. Each step is reported after it finishes, so a new step needs its own step_done call in
// the matching place.
void psx_frontend_on_savestate_loaded()
{
    g_mod_hooks.on_savestate_loaded();
    step_done(LOAD_STEP_MODS);
    present_force_after_load();
    step_done(LOAD_STEP_PRESENT);
    reset_frame_timing();
    step_done(LOAD_STEP_TIMING);
    // This only leaves a request behind; no audio call is made here.
    g_audio_cycle_resync = true;
    step_done(LOAD_STEP_AUDIO);
    depth24_after_load();
    step_done(LOAD_STEP_DEPTH24);
    restage_renderer();
    step_done(LOAD_STEP_RENDERER);
    arm_post_load_probe();
    step_done(LOAD_STEP_PROBE);
}

// A shorter path than a full load: it skips the mod hooks, the frame-timing reset, the probe and
// the step reports.
void psx_frontend_on_rb_snap_loaded()
{
    g_audio_cycle_resync = true;
    gpu_depth24_on_savestate_loaded();
    present_cutover_clear();
    const bool depth24 = gpu_display_is_depth24() != 0;
    const bool recent = mdec_recently_active(kRecentMovieFrames) != 0;
    // Only signs of a movie or a CD audio stream restart the cutover and force a present. In other
    // cases the cutover stays cleared.
    if (depth24 || recent || cdrom_fmv_stream_pending() || cdrom_xa_stream_active()) {
        // The argument is 1 for a 24-bit display or recent movie decoding. If only a CD stream
        // brought us here, it is 0.
        present_cutover_restart(depth24 || recent ? 1 : 0);
        present_force_after_load();
    }
    restage_renderer();
}

// Passing null for either hook restores its normal behaviour.
void savestate_menu_set_hooks_for_tests(void (*osd_sink)(const char*, int), void (*load_step)(int))
{
    s_osd_sink = osd_sink;
    s_load_step_observer = load_step;
}

void savestate_menu_reset_for_tests()
{
    s_open = 0;
    s_selected = 0;
    // The old panel and thumbnails stay in memory, but this flag forces a redraw before they can
    // be handed out again.
    s_dirty = 1;
    s_env_post_load_probe = -1;
    s_osd_sink = nullptr;
    s_load_step_observer = nullptr;
}
