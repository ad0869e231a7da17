// The save-state menu image against a golden picture, its slot window and dirty
// tracking, the submit step, the notifications and the order of the post-load resets.
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"
#include "frontend/host_internal.h"
#include "frontend/input_internal.h"
#include "frontend/present_internal.h"
#include "frontend/savestate_internal.h"

#include "gpu/gpu_state.h"
#include "platform/platform.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

namespace fs = std::filesystem;

constexpr int W = SAVESTATE_MENU_WIDTH;
constexpr int H = SAVESTATE_MENU_HEIGHT;
// Colours are 32-bit values with alpha in the top byte, followed by red, green and blue.
constexpr uint32_t kAccent = 0xFFFFD24D;
constexpr uint32_t kRangeText = 0xFF7F8796;
constexpr uint32_t kDate = 0xFFB2B8C2;
constexpr time_t kSlotTime = 1700000000;  // 2023-11-14 22:13 UTC

// Stands in for the on-screen notifications: the hook stores each text with its duration in
// milliseconds so tests can compare both.
std::vector<std::pair<std::string, int>> g_messages;
void collect(const char* text, int ms) { g_messages.emplace_back(text, ms); }

// Encodes the position in the colour, so a shifted, mirrored or wrongly scaled picture is noticed.
// For example, x=3, y=5 gives 0xFF060A08.
uint32_t thumb_pixel(int x, int y) { return 0xFF000000u | (x * 2) << 16 | (y * 2) << 8 | ((x + y) & 0xFF); }

// Writes a thumbnail file by hand: three header words of 12 bytes in all, then the pixels row by
// row. A failed ASSERT in this helper leaves only the helper, not the test that called it.
void write_thumb(int slot)
{
    char path[512];
    ASSERT_TRUE(savestate_thumb_path(slot, path, sizeof path));
    std::vector<uint8_t> bytes(THUMB_FILE_BYTES);
    const uint32_t header[3] = {THUMB_MAGIC, THUMB_WIDTH, THUMB_HEIGHT};
    std::memcpy(bytes.data(), header, sizeof header);
    for (int y = 0; y < THUMB_HEIGHT; ++y)
        for (int x = 0; x < THUMB_WIDTH; ++x) {
            const uint32_t p = thumb_pixel(x, y) & 0x00FFFFFFu;  // alpha forced when drawn
            std::memcpy(bytes.data() + 12 + (y * THUMB_WIDTH + x) * 4, &p, 4);
        }
    // The slot directory may not exist yet, because SetUp removes the whole tree and a thumbnail
    // can be written before any state.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Fills a slot with 16 bytes that start with the magic. That is no loadable state, but it is
// enough for the menu to show the slot as used and to accept a load request.
void write_state(int slot)
{
    const uint8_t bytes[16] = {'B', 'X', 'S', 'P'};
    ASSERT_EQ(savestate_write_slot(slot, bytes, sizeof bytes), 1);
    char path[512];
    ASSERT_TRUE(savestate_slot_path(slot, path, sizeof path));
    // The menu prints the file's modification time, so it is pinned to keep the picture the same
    // on every run.
    const struct utimbuf times = {kSlotTime, kSlotTime};
    ASSERT_EQ(utime(path, &times), 0);
}

// Returns a copy, so an image taken earlier stays as it was when the menu is redrawn and the two
// can be compared. Any failure or unexpected size gives an empty vector.
std::vector<uint32_t> menu_image()
{
    void* px = nullptr;
    int w = 0, h = 0;
    if (psx_savestate_menu_overlay_image(&px, &w, &h) != 1 || w != W || h != H || !px)
        return {};
    const uint32_t* p = static_cast<const uint32_t*>(px);
    return std::vector<uint32_t>(p, p + W * H);
}

// Every set bit of every glyph of the text is the colour at its place.
bool text_drawn(const std::vector<uint32_t>& img, int x, int y, const char* s, uint32_t colour)
{
    // Characters are 8 pixels apart, and bit 0 of a glyph row is the leftmost pixel. Clear bits
    // are not checked, so the background may be anything.
    for (; *s; ++s, x += 8) {
        const uint8_t* g = savestate_menu_glyph(static_cast<unsigned char>(*s));
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if ((g[r] >> k & 1) && img[(y + r) * W + x + k] != colour)
                    return false;
    }
    return true;
}

class SaveStateMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slot dates are drawn in local time, so the zone is fixed, and tzset makes the C library
        // take it up.
        setenv("TZ", "UTC", 1);
        tzset();
        savestate_reset_for_tests();
        savestate_menu_reset_for_tests();
        host_keymap_load(nullptr);
        root_ = fs::temp_directory_path() / ("corv_menu_" + std::to_string(getpid()));
        fs::remove_all(root_);
        // Configuring follows the reset, which would otherwise discard it. The directory is new
        // and empty, so every slot starts without a state.
        savestate_configure(root_.c_str(), 1, 0x80010000, "scph1001", 0);
        g_messages.clear();
        // Set after the menu reset so that the hooks stay in place. The second hook, which watches
        // the load steps, is used by one test only and is null here.
        savestate_menu_set_hooks_for_tests(collect, nullptr);
        savestate_menu_open = 0;
        savestate_menu_slot = 0;
    }
    void TearDown() override
    {
        savestate_menu_reset_for_tests();
        savestate_reset_for_tests();
        savestate_menu_open = 0;
        savestate_menu_slot = 0;
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST(SaveStateMenuFont, LookupFoldsCaseAndFallsBackToQuestionMark)
{
    // One byte per row from the top, lowest bit leftmost: 0x0C sets bits 2 and 3, the two pixels
    // at the tip of the letter.
    const uint8_t letter_a[8] = {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00};
    const uint8_t zero[8] = {0x3E, 0x63, 0x73, 0x7B, 0x6F, 0x67, 0x3E, 0x00};
    const uint8_t question[8] = {0x1E, 0x33, 0x30, 0x18, 0x0C, 0x00, 0x0C, 0x00};
    const uint8_t space[8] = {};
    const struct {
        unsigned code;
        const uint8_t* rows;
    } cases[] = {{'A', letter_a}, {'a', letter_a}, {'0', zero}, {'?', question}, {' ', space},
                 {'{', question}, {'`', question}, {31, question}, {127, question}, {200, question}};
    // The last five codes have no glyph of their own, being above the upper-case range, control
    // characters or outside ASCII. They must give the question mark and not read past the table.
    for (const auto& c : cases)
        EXPECT_EQ(std::memcmp(savestate_menu_glyph(c.code), c.rows, 8), 0) << c.code;
    EXPECT_EQ(std::memcmp(savestate_menu_glyph('z'), savestate_menu_glyph('Z'), 8), 0);
    // Guards the line above, which would also hold if both letters fell back to the question mark.
    EXPECT_NE(std::memcmp(savestate_menu_glyph('Z'), question, 8), 0);
}

TEST_F(SaveStateMenu, ImageMatchesGolden)
{
    write_state(1);
    write_thumb(1);
    write_thumb(2);  // a thumbnail without a state
    psx_savestate_menu_set_state(1, 1);
    const std::vector<uint32_t> img = menu_image();
    ASSERT_EQ(img.size(), static_cast<size_t>(W * H));
    std::vector<uint8_t> rgb(W * H * 3);
    for (int i = 0; i < W * H; ++i) {
        // Alpha is checked here because it is dropped from the comparison, which uses three bytes
        // per pixel.
        EXPECT_EQ(img[i] >> 24, 0xFFu);
        rgb[i * 3] = img[i] >> 16 & 0xFF;
        rgb[i * 3 + 1] = img[i] >> 8 & 0xFF;
        rgb[i * 3 + 2] = img[i] & 0xFF;
    }
    // Setting this variable to a path writes the current picture there, which is how a new golden
    // image is made. The comparison with the stored one still runs afterwards.
    if (const char* out = std::getenv("CORV_WRITE_MENU_GOLDEN")) {
        ASSERT_EQ(png_write_rgb_file(out, rgb.data(), W, H), 1);
    }
    const fs::path golden = fs::path(CORV_TEST_SOURCE_DIR) / "tests/frontend/golden/savestate_menu.png";
    int w = 0, h = 0, n = 0;
    // The final 3 makes the decoder return RGB whatever the file holds, so the rows match the
    // layout of rgb.
    stbi_uc* want = stbi_load(golden.c_str(), &w, &h, &n, 3);
    ASSERT_NE(want, nullptr) << golden << ": " << stbi_failure_reason();
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    int differing = 0;
    // Counts differing colour bytes, not pixels, and goes through the whole image before failing.
    for (size_t i = 0; i < rgb.size(); ++i)
        differing += rgb[i] != want[i];
    stbi_image_free(want);
    EXPECT_EQ(differing, 0);

    // The thumbnail-only slot shows its picture (scaled, alpha forced) and "NEW SLOT".
    const int top = 58 + 114 * 2;
    EXPECT_EQ(img[(top + 3) * W + 146], thumb_pixel(0, 0));
    // The 128x96 thumbnail is enlarged to 136x102 by integer division. The last drawn pixel, 135
    // and 101, maps to 135*128/136 = 127 and 101*96/102 = 95, the last source pixel.
    EXPECT_EQ(img[(top + 3 + 101) * W + 146 + 135], thumb_pixel(135 * 128 / 136, 101 * 96 / 102));
    EXPECT_TRUE(text_drawn(img, 306, top + 42, "NEW SLOT", kDate));
    EXPECT_TRUE(text_drawn(img, 306, 58 + 114 + 42, "2023-11-14 22:13", 0xFFFFFFFF));
}

TEST_F(SaveStateMenu, WindowFollowsAndClampsTheSelection)
{
    // Three of the 12 slots are visible, and the window starts one before the selection where it
    // can. Slot 5 gives 05-07 with the selection on the middle card. Near the ends the window
    // stops and the card moves instead: slot 11 gives 10-12 and the last card. Requests of -3 and
    // 15 are clamped to 0 and 11. Texts count from 1.
    const struct {
        int asked;
        const char* range;
        int card;
        const char* name;
    } cases[] = {{0, "01-03 / 12", 0, "SLOT 01"},   {-3, "01-03 / 12", 0, "SLOT 01"},
                 {5, "05-07 / 12", 1, "SLOT 06"},   {10, "10-12 / 12", 1, "SLOT 11"},
                 {11, "10-12 / 12", 2, "SLOT 12"},  {15, "10-12 / 12", 2, "SLOT 12"}};
    for (const auto& c : cases) {
        psx_savestate_menu_set_state(1, c.asked);
        const std::vector<uint32_t> img = menu_image();
        ASSERT_FALSE(img.empty());
        EXPECT_TRUE(text_drawn(img, 24, 42, c.range, kRangeText)) << c.asked;
        EXPECT_TRUE(text_drawn(img, 46, 58 + 114 * c.card + 18, c.name, kAccent)) << c.asked;
        EXPECT_TRUE(text_drawn(img, 524, 58 + 114 * c.card + 82, "SELECT", kAccent)) << c.asked;
    }
}

TEST_F(SaveStateMenu, RedrawsOnlyWhenDirtyAndNothingWhileClosed)
{
    // Junk values show that a refused call clears all three outputs rather than leaving them
    // alone.
    void* px = reinterpret_cast<void*>(1);
    int w = -1, h = -1;
    EXPECT_EQ(psx_savestate_menu_needs_present(), 0);
    EXPECT_EQ(psx_savestate_menu_overlay_image(&px, &w, &h), 0);  // dirty but closed
    EXPECT_EQ(px, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    psx_savestate_menu_set_state(1, 0);
    EXPECT_EQ(psx_savestate_menu_needs_present(), 1);
    const std::vector<uint32_t> before = menu_image();
    // The menu does not look at the files again by itself. The new state stays invisible until the
    // slots are reported as changed.
    write_state(0);
    psx_savestate_menu_set_state(1, 0);  // same state: the image is reused
    EXPECT_EQ(menu_image(), before);
    psx_savestate_menu_note_slots_changed();
    const std::vector<uint32_t> after = menu_image();
    EXPECT_NE(after, before);
    EXPECT_TRUE(text_drawn(after, 306, 58 + 42, "2023-11-14 22:13", 0xFFFFFFFF));
    write_thumb(0);
    psx_frontend_on_savestate_notify(0, 0, 1);  // a finished save redraws with the new thumbnail
    EXPECT_EQ(menu_image()[(58 + 3) * W + 146], thumb_pixel(0, 0));
}

TEST_F(SaveStateMenu, SubmitRecordsRequestsAndClosesTheMenu)
{
    savestate_menu_open = 1;
    savestate_menu_slot = 2;
    psx_savestate_menu_set_state(1, 2);
    savestate_menu_submit(0);  // load of an empty slot
    // A refused load only shows a message: the menu stays open and no request is recorded. The
    // text counts from 1, so slot 2 is called 3.
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], std::make_pair(std::string("Slot 3 is empty"), 1200));
    EXPECT_EQ(savestate_menu_open, 1);
    EXPECT_EQ(savestate_pending(), 0);

    write_state(2);
    // The clock may advance during the call, so the guard's start is checked against times taken
    // before and after it, each plus 90 ms.
    const uint32_t now = SDL_GetTicks();
    savestate_menu_submit(0);
    EXPECT_EQ(savestate_pending(), 1);
    EXPECT_EQ(savestate_menu_open, 0);
    EXPECT_EQ(psx_savestate_menu_needs_present(), 0);
    EXPECT_GE(g_savestate_input_guard_min_until, now + 90);
    EXPECT_LE(g_savestate_input_guard_min_until, SDL_GetTicks() + 90);
    // The guard ends at most 700 ms after the submit, 90 + 610.
    EXPECT_EQ(g_savestate_input_guard_max_until - g_savestate_input_guard_min_until, 610u);
    // The accepted request adds no message; the outcome is reported by the later notification.
    EXPECT_EQ(g_messages.size(), 1u);

    // Clears the pending load, so the pending flag checked below can only come from the save. The
    // reset also drops the configuration, which is therefore repeated.
    savestate_reset_for_tests();
    savestate_configure(root_.c_str(), 1, 0x80010000, "scph1001", 0);
    savestate_menu_open = 1;
    psx_savestate_menu_set_state(1, 2);
    savestate_menu_submit(1);
    EXPECT_EQ(savestate_pending(), 1);
    EXPECT_EQ(savestate_menu_open, 0);
}

TEST_F(SaveStateMenu, NotificationsNameTheSlot)
{
    const struct {
        int is_load, ok;
        const char* text;
    } cases[] = {{0, 1, "Saved slot 5"}, {0, 0, "Save failed slot 5"},
                 {1, 1, "Loaded slot 5"}, {1, 0, "Load failed slot 5"}};
    for (const auto& c : cases) {
        g_messages.clear();
        // Zeroed for each case, so a nonzero value shows that this notification armed the guard.
        // Only a successful load does so.
        g_savestate_input_guard_max_until = 0;
        psx_frontend_on_savestate_notify(c.is_load, 4, c.ok);
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], std::make_pair(std::string(c.text), 2000));
        EXPECT_EQ(g_savestate_input_guard_max_until != 0, c.is_load && c.ok) << c.text;
    }
}

// The globals that the load resets change, as they were when one step was reported. Comparing
// neighbouring entries shows which step changed what.
struct StepView {
    int step;
    int force_present;
    uint64_t pacer_deadline;
    uint64_t fps_last_time;
    bool audio_resync;
};
std::vector<StepView> g_steps;
void observe(int step)
{
    g_steps.push_back({step, s_force_present_after_load, s_frame_pacer.deadline, s_fps_last_time, g_audio_cycle_resync});
}

TEST_F(SaveStateMenu, LoadResetsRunInOrder)
{
    savestate_menu_set_hooks_for_tests(collect, observe);
    g_steps.clear();
    // Each value starts as the opposite of what its reset leaves behind; a global that was already
    // reset would make the order checks meaningless.
    s_force_present_after_load = 0;
    s_frame_pacer.deadline = 1234;
    s_fps_last_time = 99;
    g_audio_cycle_resync = false;
    setenv("PSX_POST_LOAD_PROBE", "1", 1);
    testing::internal::CaptureStderr();
    psx_frontend_on_savestate_loaded();
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("PSX_POST_LOAD_PROBE");
    EXPECT_EQ(err, "savestate: post_load_probe armed (300 vblanks; PSX_POST_LOAD_PROBE=1; live_pc/ci/adv diag on)\n");
    // Asserted before indexing, so the lookups by step constant below stay in bounds.
    ASSERT_EQ(g_steps.size(), static_cast<size_t>(LOAD_STEP_COUNT));
    for (int i = 0; i < LOAD_STEP_COUNT; ++i)
        EXPECT_EQ(g_steps[i].step, i);
    // Each reset is visible from its own step on, and not before.
    EXPECT_EQ(g_steps[LOAD_STEP_MODS].force_present, 0);
    EXPECT_EQ(g_steps[LOAD_STEP_PRESENT].force_present, 1);
    // The pacer still has its old deadline while the forced present is already set, which fixes
    // the order of these two steps.
    EXPECT_EQ(g_steps[LOAD_STEP_PRESENT].pacer_deadline, 1234u);
    EXPECT_EQ(g_steps[LOAD_STEP_TIMING].pacer_deadline, 0u);
    EXPECT_EQ(g_steps[LOAD_STEP_TIMING].fps_last_time, 0u);
    EXPECT_FALSE(g_steps[LOAD_STEP_TIMING].audio_resync);
    EXPECT_TRUE(g_steps[LOAD_STEP_AUDIO].audio_resync);

    // The switch is read once: unset now, the next load still arms it.
    testing::internal::CaptureStderr();
    psx_frontend_on_savestate_loaded();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("post_load_probe armed"), std::string::npos);
    // The fixture does not reset these two globals, so they are cleared for the tests that follow.
    s_force_present_after_load = 0;
    g_audio_cycle_resync = false;
}

TEST_F(SaveStateMenu, SnapshotReloadForcesThePresentOnlyFor24BitOrMovies)
{
    const int saved_depth = g_gpu.display_depth;
    // The audio resync is requested at both depths, but the forced present only when the display
    // depth is 1. Both flags are cleared each time so the first pass can't satisfy the second.
    for (int depth24 : {0, 1}) {
        g_gpu.display_depth = depth24;
        s_force_present_after_load = 0;
        g_audio_cycle_resync = false;
        psx_frontend_on_rb_snap_loaded();
        EXPECT_TRUE(g_audio_cycle_resync);
        EXPECT_EQ(s_force_present_after_load, depth24);
    }
    g_gpu.display_depth = saved_depth;
    s_force_present_after_load = 0;
    g_audio_cycle_resync = false;
}

}  // namespace
