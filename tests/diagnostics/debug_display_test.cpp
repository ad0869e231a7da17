// Debug commands for screenshots, the display ring, buffer dumps, the GL renderer's
// diagnostics and frame timing: replies, the PNG files they write (decoded here with
// zlib), the display ring's slot rules, failed writes, and the GL commands on a real
// context (SDL's offscreen driver).
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "debug_fixture.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "gpu/gl/gl_fixture.h"
#include "gpu/gpu.h"
#include "gpu/widescreen.h"

namespace fs = std::filesystem;

namespace {

// ---- PNG reading ----

struct Png {
    // Pixels are packed RGB, three bytes each, row by row with no padding, so pixel (x, y) starts
    // at byte 3 * (y * width + x). Nothing checks the range here: callers must first have read a
    // picture and keep x and y inside width and height.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
};

// PNG stores its integers with the high byte first. The bytes are widened to uint32_t before the
// shift, because a byte promoted to int and shifted by 24 could reach the sign bit.
uint32_t be32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Checks the signature, every chunk CRC, the header (8-bit RGB, no interlace) and the
// filter bytes, and inflates the image data; the failure as text.
std::string read_png(const std::string& path, Png* out)
{
    // A missing file is not a separate case: the stream yields no bytes, f stays empty and the
    // answer is "no PNG signature".
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || std::memcmp(f.data(), sig, 8) != 0) return "no PNG signature";
    std::vector<uint8_t> idat;
    bool ended = false;
    for (size_t pos = 8; pos < f.size() && !ended;) {
        // A chunk has 12 bytes besides its data: length, type and CRC, four each. This test also
        // keeps the subtraction below it from wrapping under zero.
        if (f.size() - pos < 12) return "truncated chunk";
        const uint32_t len = be32(&f[pos]);
        // Compares len with what is left instead of adding it to pos, so a huge length in a
        // damaged file cannot overflow the sum.
        if (f.size() - pos - 12 < len) return "chunk past the end";
        const uint8_t* type = &f[pos + 4];
        const uint8_t* data = type + 4;
        // The CRC covers the type and the data but not the length. The inner call's result seeds
        // the outer one, which gives a single checksum over both parts.
        if (crc32(crc32(0, type, 4), data, len) != be32(data + len)) return "bad chunk CRC";
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            // In the 13 header bytes, width and height come first, then bit depth at 8, colour
            // type at 9 (2 is RGB without alpha) and interlace at 12.
            if (len != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0) return "not 8-bit RGB";
            out->width = static_cast<int>(be32(data));
            out->height = static_cast<int>(be32(data + 4));
        } else if (name == "IDAT") {
            // A writer may split the image over several IDAT chunks at any byte. They form one
            // zlib stream, so they are joined here and inflated together after the loop.
            idat.insert(idat.end(), data, data + len);
        } else if (name == "IEND") {
            ended = true;
        }
        pos += 12 + len;
    }
    // Width and height stay 0 when there was no header. A stored size of 2^31 or more turns
    // negative in the cast to int, so it is refused here before the buffer sizes are computed.
    if (!ended || out->width <= 0 || out->height <= 0) return "no IEND or no header";
    const size_t stride = size_t{3} * out->width;
    // Each row is preceded by one filter byte, hence stride + 1. A 640 x 480 picture inflates to
    // (1,920 + 1) * 480 = 922,080 bytes.
    std::vector<uint8_t> raw((stride + 1) * out->height);
    uLongf n = raw.size();
    // n goes in as the room available and comes back as the bytes produced. A stream that is too
    // long fails in uncompress; one that is too short is caught by comparing n with the buffer
    // size.
    if (uncompress(raw.data(), &n, idat.data(), idat.size()) != Z_OK || n != raw.size()) return "bad zlib stream";
    out->rgb.resize(stride * out->height);
    for (int y = 0; y < out->height; ++y) {
        // Filter 0 means the row holds plain sample values, so it can be copied as it is. Other
        // filters would need the neighbouring pixels to undo them, which this reader does not do.
        if (raw[y * (stride + 1)] != 0) return "filter byte not 0";
        std::memcpy(&out->rgb[y * stride], &raw[y * (stride + 1) + 1], stride);
    }
    return "";
}

// ---- VRAM and display set-up ----

constexpr int kVramW = 1024;
constexpr int kVramH = 512;

// VRAM words hold red in bits 0-4, green in 5-9 and blue in 10-14; bit 15 is ignored. Each part is
// shifted left by 3 with the low bits left at zero, so full intensity is 248, not 255: 0x7C00 must
// read as 0, 0, 248.
void expect_vram_colour(const uint8_t* px, uint16_t w, const std::string& where)
{
    EXPECT_EQ(px[0], (w & 31) << 3) << where;
    EXPECT_EQ(px[1], ((w >> 5) & 31) << 3) << where;
    EXPECT_EQ(px[2], ((w >> 10) & 31) << 3) << where;
}

// Writes straight into the VRAM array, past the GPU commands. Words are row-major, 1,024 to a row,
// and word(x, y) is called once for each of them.
void fill_vram(const std::function<uint16_t(int, int)>& word)
{
    uint16_t* v = gpu_get_vram();
    for (int y = 0; y < kVramH; ++y)
        for (int x = 0; x < kVramW; ++x) v[y * kVramW + x] = word(x, y);
}

// Neighbouring pixels differ, so a picture shifted by a column or a row shows up. Inside VRAM the
// largest value is 1023 * 7 + 511 * 13 = 13,804, so the mask cuts nothing off there and bit 15
// stays clear.
uint16_t pattern(int x, int y)
{
    return static_cast<uint16_t>((x * 7 + y * 13) & 0x7FFF);
}

// Sends the words to the GPU control port in the order given; show() relies on this to switch the
// display on last.
void gp1_words(std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words) gpu_write_gp1(w);
}

// GP1 display mode, horizontal and vertical range, origin, display on.
void show(uint32_t mode, uint32_t h_range, uint32_t v_range, int x, int y)
{
    // The origin word takes x in bits 0-9 and y from bit 10, so x must stay below 1024 or it
    // spills into y. For (16, 8) it is 0x05002010.
    gp1_words({mode, h_range, v_range, 0x05000000u | static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 10,
               0x03000000u});
}

// The low two bits pick the width: 1, 2 and 3 stand for 320, 512 and 640 here. kInterlaced and
// kDepth24 use other bits, so they can be ORed onto any of the three modes.
constexpr uint32_t kMode640 = 0x08000003;
constexpr uint32_t kMode320 = 0x08000001;
constexpr uint32_t kMode512 = 0x08000002;
constexpr uint32_t kInterlaced = 0x24; // 480 lines
constexpr uint32_t kDepth24 = 0x10;
// The first line sits in bits 0-9 and the end line from bit 10: 0x010 is 16 and 0x100 is 256,
// which makes 240 lines. Together with kInterlaced the same range gives a 480-line picture.
constexpr uint32_t kRange240 = 0x07040010; // lines 16-256
// 2,816 dot clocks: 704 pixels in 640 mode.
constexpr uint32_t kRange704 = 0x06000000u | 0x200u | (0x200u + 2816u) << 12;
// Start 0x260 and end 0xC60 are 2,560 dot clocks apart. At 8, 5 or 4 clocks per pixel that is 320,
// 512 or 640 pixels.
constexpr uint32_t kRange2560 = 0x06C60260; // 320 / 512 / 640 full width

// Hands one request line to the command code directly, without a socket, and parses the reply. A
// reply that is not JSON fails the test but does not stop it, so a caller whose later checks
// depend on the reply asserts "ok" first. A command that answers nothing cannot go through here.
Json run(const std::string& line)
{
    Json j;
    const std::string reply = debug_server_run_line_for_tests(line.c_str());
    EXPECT_TRUE(JsonReader(reply).parse(&j)) << line << " -> " << reply;
    return j;
}

// Compares the whole error text, so rewording a message in the commands means changing it here
// too.
void expect_error(const std::string& line, const std::string& text)
{
    Json j = run(line);
    EXPECT_FALSE(j["ok"].boolean) << line;
    EXPECT_EQ(j["error"].text, text) << line;
}

// The order of a directory listing is unspecified. Callers therefore compare only with an empty
// folder or with a single name; a longer expected list would need sorting first.
std::vector<std::string> folder_entries()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
    return names;
}

// Each test runs in a fresh temporary working folder on the software renderer.
class DebugDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembered before the folder changes, because TearDown has to return to it.
        home_ = fs::current_path();
        char dir[] = "/tmp/corv_display_XXXXXX";
        // mkdtemp writes the generated name over the X characters, so dir must be a writable array
        // and not a pointer to a literal.
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        fs::current_path(dir_);
        gr_set_backend_table(nullptr);
        gpu_init();
        // The ring outlives a single test. Without this reset, frames recorded by an earlier test
        // would show up in the counts and slots checked below.
        debug_display_ring_reset_for_tests();
        char staged[256];
        present_shot_take(staged, sizeof(staged)); // a shot an earlier test staged and nothing took
        // The software path only: hide the GL pipeline an earlier test in this process may have made.
        gl_ctx_ = g_gl.ctx;
        gl_raster_ok_ = g_gl.raster_ok;
        // The pipeline is hidden, not destroyed: context and flag were saved just above, and
        // TearDown puts both back for later tests that use them.
        g_gl.ctx = nullptr;
        g_gl.raster_ok = 0;
    }
    void TearDown() override
    {
        g_gl.ctx = gl_ctx_;
        g_gl.raster_ok = gl_raster_ok_;
        // Leaves the temporary folder before deleting it, so that the process is not left with a
        // working folder that no longer exists.
        fs::current_path(home_);
        fs::remove_all(dir_);
    }
    fs::path home_, dir_;
    // Takes the type from the GL state itself, so the saved copy follows if that field's type
    // changes.
    decltype(g_gl.ctx) gl_ctx_ = nullptr;
    int gl_raster_ok_ = 0;
};

// The range of 2,816 dot clocks at 4 per pixel is 704 columns wide, yet the file must be 640. The
// samples below start at VRAM column 16, the display origin, so the surplus columns are dropped on
// the right.
TEST_F(DebugDisplay, A704By480DisplayIsWrittenAs640By480)
{
    fill_vram(pattern);
    show(kMode640 | kInterlaced, kRange704, kRange240, 16, 8);
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    // Checks the set-up before the command runs: with fewer lines, the height and corner checks
    // below would fail for a reason unrelated to the screenshot.
    ASSERT_EQ(info.height, 480);

    Json j = run(R"({"cmd":"screenshot_file","id":7,"path":"shot.png"})");
    ASSERT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["id"].text, "7");
    EXPECT_EQ(j["path"].text, "shot.png");
    EXPECT_EQ(j["width"].text, "640");
    EXPECT_EQ(j["height"].text, "480");
    Png png;
    ASSERT_EQ(read_png("shot.png", &png), "");
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 480);
    // The four corners catch a wrong origin, stride or crop; the fifth point lies inside. There,
    // VRAM (139, 329) holds 139 * 7 + 329 * 13 = 5,250, which must read as red 16, green 32, blue
    // 40.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {123, 321}})
        expect_vram_colour(png.at(x, y), pattern((16 + x) % kVramW, (8 + y) % kVramH),
                           std::to_string(x) + "," + std::to_string(y));
}

TEST_F(DebugDisplay, ScreenshotWithoutNativeWideUsesTheScreenshotName)
{
    // The same command writes the wide picture under another name once extra columns exist, as
    // WideShotKeepsThePictureColumnsOfAWiderSurface shows. This test therefore first makes sure
    // there are none.
    ASSERT_EQ(ws_nw_extra(), 0);
    show(kMode320, kRange2560, kRange240, 0, 0);
    Json j = run(R"({"cmd":"screenshot","id":1})");
    ASSERT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["path"].text, "psx_screenshot.png");
    EXPECT_EQ(j["width"].text, "320");
    EXPECT_EQ(j["height"].text, "240");
    Png png;
    EXPECT_EQ(read_png("psx_screenshot.png", &png), "");
}

TEST_F(DebugDisplay, ScreenshotErrorsLeaveNoFile)
{
    // No show() call has run yet, so the display is still off after gpu_init. The wide and timing
    // commands fail for reasons of their own.
    const std::pair<const char*, const char*> disabled[] = {
        {R"({"cmd":"screenshot","id":1})", "display disabled"},
        {R"({"cmd":"screenshot_file","id":1})", "display disabled"},
        {R"({"cmd":"screenshot_hires","id":1})", "display disabled"},
        {R"({"cmd":"wide_shot","id":1})", "native-wide not engaged (extra=0; need a wide game frame)"},
        {R"({"cmd":"wide_full","id":1})", "no wide surface (SW backend? native-wide engaged?)"},
        {R"({"cmd":"frame_perf","id":1})",
         "no frame_perf samples (GL timer queries unavailable, or no GL frames yet)"},
    };
    for (auto [line, text] : disabled) expect_error(line, text);
    // Switches the display on as well as to 24 bits; with it still off, the request would answer
    // "display disabled" again instead of naming the depth.
    show(kMode320 | kDepth24, kRange2560, kRange240, 0, 0);
    expect_error(R"({"cmd":"screenshot_hires","id":1})", "24bpp scanout (unsupported)");
    EXPECT_TRUE(folder_entries().empty());
}

// Runs the command at scale 1 and then at scale 2. The reported scale and the file's size must
// follow the renderer: 512 x 480 first, 1,024 x 960 after.
TEST_F(DebugDisplay, HiresScreenshotAtTheRenderersScaleOrNative)
{
    fill_vram(pattern);
    show(kMode512 | kInterlaced, kRange2560, kRange240, 0, 0);
    Json native = run(R"({"cmd":"screenshot_hires","id":1})");
    ASSERT_TRUE(native["ok"].boolean);
    EXPECT_EQ(native["path"].text, "psx_screenshot_hires.png");
    EXPECT_EQ(native["width"].text, "512");
    EXPECT_EQ(native["height"].text, "480");
    EXPECT_EQ(native["scale"].text, "1");
    Png png;
    ASSERT_EQ(read_png("psx_screenshot_hires.png", &png), "");
    // Renderer pixels carry the renderer's own colour conversion.
    uint32_t px = 0;
    // Renders the single pixel at (100, 200) through the renderer and uses that as the expected
    // colour. The result is unpacked with red in bits 16-23, green in 8-15 and blue in 0-7, to
    // match the byte order of the PNG.
    ASSERT_EQ(gr_render_display(reinterpret_cast<uint8_t*>(&px), 4, 100, 200, 1, 1), 1);
    const uint8_t* got = png.at(100, 200);
    EXPECT_EQ((std::vector<int>{got[0], got[1], got[2]}),
              (std::vector<int>{int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)}));

    gr_set_scale(2);
    ASSERT_EQ(gr_scale(), 2);
    Json scaled = run(R"({"cmd":"screenshot_hires","id":2,"path":"hi.png"})");
    ASSERT_TRUE(scaled["ok"].boolean);
    EXPECT_EQ(scaled["width"].text, "1024");
    EXPECT_EQ(scaled["height"].text, "960");
    EXPECT_EQ(scaled["scale"].text, "2");
    ASSERT_EQ(read_png("hi.png", &png), "");
    EXPECT_EQ(png.width, 1024);
    EXPECT_EQ(png.height, 960);
    // The scale belongs to the renderer and not to the fixture, so it is set back for the tests
    // that follow.
    gr_set_scale(1);
}

// The dump is 240 rows high, so starting at 400 it passes the end of the 512 VRAM rows: picture
// row 111 is VRAM row 511, row 112 is row 0 and row 239 is (400 + 239) - 512 = 127.
TEST_F(DebugDisplay, BufferDumpFromRow400WrapsToRowsZeroTo127)
{
    // Row in the low 9 bits, column in the next 6: every row and column tells itself apart.
    const auto word = [](int x, int y) { return static_cast<uint16_t>((y & 0x1FF) | (x & 0x3F) << 9); };
    fill_vram(word);
    Json j = run(R"({"cmd":"dump_buffer","id":3,"y":400})");
    ASSERT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["path"].text, "psx_buffer.png");
    EXPECT_EQ(j["y"].text, "400");
    Png png;
    ASSERT_EQ(read_png("psx_buffer.png", &png), "");
    ASSERT_EQ(png.width, 512);
    ASSERT_EQ(png.height, 240);
    // Mismatches are summed and checked once; separate expectations for 122,880 pixels would bury
    // the output when something breaks.
    int wrong = 0;
    for (int row = 0; row < 240; ++row)
        for (int x = 0; x < 512; ++x) {
            const uint16_t w = word(x, (400 + row) % kVramH);
            const uint8_t* p = png.at(x, row);
            // The whole chain of comparisons is one boolean, so a pixel adds 1 at most, however
            // many of its channels differ.
            wrong += p[0] != ((w & 31) << 3) || p[1] != (((w >> 5) & 31) << 3) || p[2] != (((w >> 10) & 31) << 3);
        }
    EXPECT_EQ(wrong, 0);
    expect_vram_colour(png.at(0, 111), word(0, 511), "row 111 is VRAM row 511");
    expect_vram_colour(png.at(0, 112), word(0, 0), "row 112 is VRAM row 0");
    expect_vram_colour(png.at(5, 239), word(5, 127), "last row is VRAM row 127");
}

// Native wide 16:9 on a 320 x 240 display adds 106 columns; the renderer's wide surface
// here is 600 wide, wider than the 426-column picture.
TEST_F(DebugDisplay, WideShotKeepsThePictureColumnsOfAWiderSurface)
{
    show(kMode320, kRange2560, kRange240, 0, 0);
    // Full 2D and the native-wide mode are both set before the extra width is read. 240 lines at
    // 16:9 are 426 columns, which is 106 more than 320.
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_NATIVE_WIDE);
    ASSERT_EQ(ws_nw_extra(), 106);
    // The surface is made wider than the picture on purpose, so a screenshot that took the
    // surface's width would come out at 600. The 53 is half of the 106 extra columns.
    gr_wide_configure(600, 53);
    gr_wide_set_target(0);
    ASSERT_EQ(gr_wide_width(), 600);
    // Fills the surface with pure green, so black or stray columns inside the saved picture are
    // counted as off colour below.
    gr_wide_clear(0, 0, 512, 0x03E0);

    Json j = run(R"({"cmd":"screenshot","id":1})");
    ASSERT_TRUE(j["ok"].boolean) << j["error"].text;
    EXPECT_EQ(j["path"].text, "psx_wide.png");
    EXPECT_EQ(j["width"].text, "426");
    EXPECT_EQ(j["height"].text, "240");
    Png png;
    ASSERT_EQ(read_png("psx_wide.png", &png), "");
    ASSERT_EQ(png.width, 426);
    ASSERT_EQ(png.height, 240);
    int off_colour = 0;
    // Green may be anything from 0xF8 up, which accepts a 5-bit 31 expanded either to 248 or to
    // 255. Red and blue have to be exactly 0.
    for (size_t i = 0; i < png.rgb.size(); i += 3)
        off_colour += png.rgb[i] != 0 || png.rgb[i + 1] < 0xF8 || png.rgb[i + 2] != 0;
    EXPECT_EQ(off_colour, 0);

    // Unlike the screenshot, this command saves the entire surface: all 600 columns and all 512
    // VRAM rows.
    Json full = run(R"({"cmd":"wide_full","id":2,"base_x":0})");
    ASSERT_TRUE(full["ok"].boolean) << full["error"].text;
    EXPECT_EQ(full["path"].text, "psx_wide_full.png");
    EXPECT_EQ(full["width"].text, "600");
    EXPECT_EQ(full["height"].text, "512");
    ASSERT_EQ(read_png("psx_wide_full.png", &png), "");

    // The fixture does not undo widescreen settings, so the test does. Left on, they would make
    // later screenshots come out wide.
    gr_wide_configure(0, 0);
    gpu_ws_configure(4, 3, 0, 0, WS_MODE_OFF);
    gpu_ws_set_full_2d(0);
}

// ---- display ring ----

CPUState s_ring_cpu;

// The counter must be set before recording, because it numbers the stored frame. It also decides
// the slot, which is the frame number modulo 64, so the tests can jump to any frame without
// recording those between.
void record_frame(uint64_t frame)
{
    s_frame_count = frame;
    debug_server_record_frame();
}

// A ring without frames still reports its capacity, and shows 0 for both oldest and newest. Asking
// for a frame says that the ring has not started, a different answer from asking a running ring
// for a frame it lacks.
TEST_F(DebugDisplay, DisplayRingBeforeAnyFrameIsRecorded)
{
    Json j = run(R"({"cmd":"display_ring_stats","id":4})");
    ASSERT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["capacity"].text, "64");
    EXPECT_EQ(j["valid"].text, "0");
    EXPECT_EQ(j["oldest_frame"].text, "0");
    EXPECT_EQ(j["newest_frame"].text, "0");
    expect_error(R"({"cmd":"display_ring_get","id":4,"frame":5,"path":"r.png"})", "display ring not started");
    expect_error(R"({"cmd":"display_ring_aux","id":4,"frame":5,"path":"r.raw"})", "display ring not started");
    EXPECT_TRUE(folder_entries().empty());
}

// The ring has not started here either, yet the replies name the missing argument, so arguments
// are checked first. A negative frame counts as missing, and a missing frame is reported while a
// path is present.
TEST_F(DebugDisplay, DisplayRingRequestErrors)
{
    for (const char* cmd : {"display_ring_get", "display_ring_aux"}) {
        const std::string head = std::string(R"({"cmd":")") + cmd + R"(","id":2)";
        expect_error(head + R"(,"path":"r.png"})", "missing frame");
        expect_error(head + R"(,"frame":-3,"path":"r.png"})", "missing frame");
        expect_error(head + R"(,"frame":3})", "missing path");
    }
}

TEST_F(DebugDisplay, DisplayRingKeepsTheLast64Frames)
{
    fill_vram(pattern);
    show(kMode320, kRange2560, kRange240, 32, 4);
    // The history has to be reserved and a CPU state set before frames are recorded; the first
    // record_frame call below depends on both.
    ASSERT_TRUE(debug_frame_history_reserve());
    debug_server_set_cpu(&s_ring_cpu);
    // 100 and 164 both leave 36 modulo 64, so the second replaces the first; 165 goes to slot 37.
    // Two valid frames remain, 164 and 165.
    record_frame(100);
    record_frame(164); // same slot as 100
    record_frame(165);

    Json stats = run(R"({"cmd":"display_ring_stats","id":1})");
    EXPECT_EQ(stats["valid"].text, "2");
    EXPECT_EQ(stats["oldest_frame"].text, "164");
    EXPECT_EQ(stats["newest_frame"].text, "165");

    // Frame 100 had its slot overwritten and frame 166 was never recorded. Both get the same
    // answer, so a slot's content is matched against the frame number asked for.
    expect_error(R"({"cmd":"display_ring_get","id":2,"frame":100,"path":"old.png"})", "frame not in display ring");
    expect_error(R"({"cmd":"display_ring_get","id":2,"frame":166,"path":"new.png"})", "frame not in display ring");

    Json get = run(R"({"cmd":"display_ring_get","id":3,"frame":164,"path":"f164.png"})");
    ASSERT_TRUE(get["ok"].boolean);
    EXPECT_EQ(get["frame"].text, "164");
    EXPECT_EQ(get["path"].text, "f164.png");
    EXPECT_EQ(get["width"].text, "320");
    EXPECT_EQ(get["height"].text, "240");
    Png png;
    ASSERT_EQ(read_png("f164.png", &png), "");
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 240);
    expect_vram_colour(png.at(0, 0), pattern(32, 4), "origin");
    // The display starts at (32, 4), so the last pixel of the 320 x 240 picture is VRAM column 32
    // + 319 = 351, row 4 + 239 = 243.
    expect_vram_colour(png.at(319, 239), pattern(351, 243), "corner");

    Json aux = run(R"({"cmd":"display_ring_aux","id":4,"frame":165,"path":"f165.raw"})");
    ASSERT_TRUE(aux["ok"].boolean);
    EXPECT_EQ(aux["vram_words"].text, "524288");
    // The raw file is the whole VRAM with no header: 1,024 * 512 = 524,288 words of two bytes,
    // 1,048,576 bytes in all.
    ASSERT_EQ(fs::file_size("f165.raw"), 1048576u);
    std::ifstream raw("f165.raw", std::ios::binary);
    std::vector<uint16_t> words(524288);
    raw.read(reinterpret_cast<char*>(words.data()), 1048576);
    // Comparing with live VRAM works because nothing has written to it since frame 165 was
    // recorded.
    EXPECT_TRUE(std::equal(words.begin(), words.end(), gpu_get_vram()));

    // A 24-bit frame has no picture but keeps its VRAM copy.
    gp1_words({kMode320 | kDepth24});
    record_frame(170);
    expect_error(R"({"cmd":"display_ring_get","id":5,"frame":170,"path":"d24.png"})",
                 "frame is 24bpp scanout (unsupported)");
    EXPECT_TRUE(run(R"({"cmd":"display_ring_aux","id":6,"frame":170,"path":"d24.raw"})")["ok"].boolean);
    EXPECT_FALSE(fs::exists("d24.png"));

    // A frame recorded with the display off has no picture, not the slot's older one.
    gp1_words({kMode320, 0x03000001});
    // 228 modulo 64 is 36 again, the slot whose picture of frame 164 was saved above. The refusal
    // shows that the old picture is not handed out under the new number.
    record_frame(228); // slot of 164
    expect_error(R"({"cmd":"display_ring_get","id":7,"frame":228,"path":"off.png"})",
                 "frame has no picture (display disabled)");
    EXPECT_TRUE(run(R"({"cmd":"display_ring_aux","id":8,"frame":228,"path":"off.raw"})")["ok"].boolean);
}

// ---- failed writes and file names ----

TEST_F(DebugDisplay, FailedWriteAnswersAnErrorAndLeavesNoFile)
{
    show(kMode320, kRange2560, kRange240, 0, 0);
    ASSERT_TRUE(debug_frame_history_reserve());
    debug_server_set_cpu(&s_ring_cpu);
    // Gives the two ring requests a stored frame to find; otherwise they would fail at the lookup
    // and never try to write.
    record_frame(7);
    // A folder of that name cannot be replaced by the file.
    fs::create_directory("taken");
    const char* requests[] = {
        R"({"cmd":"screenshot","id":1,"path":"taken"})",
        R"({"cmd":"screenshot_file","id":1,"path":"taken"})",
        R"({"cmd":"screenshot_hires","id":1,"path":"taken"})",
        R"({"cmd":"dump_buffer","id":1,"path":"taken"})",
        R"({"cmd":"display_ring_get","id":1,"frame":7,"path":"taken"})",
        R"({"cmd":"display_ring_aux","id":1,"frame":7,"path":"taken"})",
    };
    for (const char* line : requests) expect_error(line, "cannot open file");
    // The folder made above must be the single entry left, so a failed write may not leave a
    // partial or temporary file behind under another name either.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory("taken"));
}

// Nine commands are tried with four names each: a parent path, a subfolder, an absolute path and
// "..". All must be refused because of the name, before any file is written or shot staged.
TEST_F(DebugDisplay, WritersTakeOnlyBareFileNames)
{
    show(kMode320, kRange2560, kRange240, 0, 0);
    // present_shot is refused when headless or on Vulkan. Both flags are cleared so that it gets
    // as far as checking the name.
    g_headless = 0;
    g_vk_active = 0;
    const uint32_t staged_before = present_shot_seq();
    for (const char* cmd : {"screenshot", "screenshot_file", "screenshot_hires", "wide_shot", "wide_full",
                            "present_shot", "dump_buffer", "display_ring_get", "display_ring_aux"})
        for (const char* name : {"../up.png", "sub/x.png", "/tmp/abs.png", ".."}) {
            // Frame 0 is included for the ring commands, which would otherwise complain about a
            // missing frame instead of the name.
            const std::string line =
                std::string(R"({"cmd":")") + cmd + R"(","id":9,"frame":0,"path":")" + name + R"("})";
            Json j = run(line);
            EXPECT_FALSE(j["ok"].boolean) << line;
            EXPECT_NE(j["error"].text.find("bare file name"), std::string::npos) << line;
        }
    char taken[64];
    // A refused name must not stay behind as a staged request, which the presenter would pick up
    // later.
    EXPECT_EQ(present_shot_take(taken, sizeof(taken)), 0) << "nothing staged";
    EXPECT_EQ(present_shot_seq(), staged_before);
    EXPECT_TRUE(folder_entries().empty());
    // The absolute name points outside the test's folder, so the check for an empty folder does
    // not cover it.
    EXPECT_FALSE(fs::exists("/tmp/abs.png"));
}

// ---- present shot, capture freeze ----

TEST_F(DebugDisplay, PresentShotIsStagedForThePresenter)
{
    g_vk_active = 0;
    g_headless = 1;
    expect_error(R"({"cmd":"present_shot","id":1})",
                 "present_shot unavailable (headless, or the Vulkan backend which has no present readback)");
    g_headless = 0;
    const uint32_t seq = present_shot_seq();
    Json j = run(R"({"cmd":"present_shot","id":2,"path":"p.png"})");
    ASSERT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["path"].text, "p.png");
    EXPECT_TRUE(j["staged"].boolean);
    // The reply carries the sequence number from before the shot. It moves on by one in
    // present_shot_done, so a client can wait until the number differs from the one it was given.
    EXPECT_EQ(j["seq"].u64(), seq);
    char path[64];
    ASSERT_EQ(present_shot_take(path, sizeof(path)), 1);
    EXPECT_STREQ(path, "p.png");
    present_shot_done(1);
    Json after = run(R"({"cmd":"present_shot_seq","id":3})");
    EXPECT_EQ(after["seq"].u64(), seq + 1);
    EXPECT_EQ(after["wrote"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"present_shot","id":4})")["path"].text, "psx_present_shot.png");
    // Takes the shot staged by the line above, so it does not linger for a later presenter or
    // test.
    present_shot_take(path, sizeof(path));
}

// The cases run in order and build on the stored value: a missing or negative frame leaves it
// alone, so the third case still shows 10 and the fifth still 11. With the current frame at 10, a
// freeze at 10 is reported as frozen and one at 11 is not; 0 means no freeze, and the last case
// restores it.
TEST_F(DebugDisplay, CaptureFreezeStoresAndReports)
{
    s_frame_count = (uint64_t{1} << 32) + 10; // only the low 32 bits are shown
    struct Case {
        const char* line;
        const char* freeze;
        const char* frozen;
    };
    const Case cases[] = {
        {R"({"cmd":"capture_freeze","id":1,"frame":0})", "0", "0"},
        {R"({"cmd":"capture_freeze","id":1,"frame":10})", "10", "1"},
        {R"({"cmd":"capture_freeze","id":1})", "10", "1"},
        {R"({"cmd":"capture_freeze","id":1,"frame":11})", "11", "0"},
        {R"({"cmd":"capture_freeze","id":1,"frame":-5})", "11", "0"},
        {R"({"cmd":"capture_freeze","id":1,"frame":0})", "0", "0"},
    };
    for (const Case& c : cases) {
        Json j = run(c.line);
        EXPECT_EQ(j["freeze_frame"].text, c.freeze) << c.line;
        EXPECT_EQ(j["cur_frame"].text, "10") << c.line;
        EXPECT_EQ(j["frozen"].text, c.frozen) << c.line;
    }
    s_frame_count = 0;
}

// SetUp has cleared the GL context, which is the state both refusals are about. synth_recurse is
// called directly, because its empty reply would fail the JSON check in run().
TEST_F(DebugDisplay, GlCommandsWithoutAContext)
{
    expect_error(R"({"cmd":"gl_fbo_peek","id":1})", "GL pipeline inactive or rect out of range");
    expect_error(R"({"cmd":"gl_vram_diff","id":1})", "GL pipeline inactive");
    EXPECT_STREQ(debug_server_run_line_for_tests(R"({"cmd":"synth_recurse","id":1})"), "");
}

// These switches are stored settings and answer without a context. For the ablate mode, a missing
// or negative value keeps the old one and 7 falls back to 0; for the fast switch, a nonzero value
// such as 5 is stored as 1.
TEST_F(DebugDisplay, GlSwitches)
{
    const std::pair<const char*, const char*> ablate[] = {
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":2})", "2"},
        {R"({"cmd":"gl_ws_ablate","id":1})", "2"},
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":7})", "0"},
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":3})", "3"},
        {R"({"cmd":"gl_ws_ablate","id":1,"mode":-1})", "3"},
    };
    for (auto [line, mode] : ablate) EXPECT_EQ(run(line)["mode"].text, mode) << line;
    // Only the ablate mode needs resetting by hand: the last of the fast cases already leaves that
    // switch at 0.
    gl_renderer_set_ws_ablate(0);
    const std::pair<const char*, const char*> fast[] = {
        {R"({"cmd":"gl_wide_fast","id":1,"on":5})", "1"},
        {R"({"cmd":"gl_wide_fast","id":1})", "1"},
        {R"({"cmd":"gl_wide_fast","id":1,"on":0})", "0"},
    };
    for (auto [line, on] : fast) EXPECT_EQ(run(line)["on"].text, on) << line;

    Json j = run(R"({"cmd":"gl_interp","id":1})");
    ASSERT_TRUE(j["ok"].boolean);
    for (const char* key : {"enabled", "suspended", "history", "swaps"}) EXPECT_TRUE(j.find(key)) << key;
    for (const char* key : {"host_hz", "target_hz"}) {
        const std::string& t = j[key].text;
        ASSERT_NE(t.find('.'), std::string::npos) << key;
        // Counts the point and what follows it, so 4 means exactly three decimals: "59.940" has
        // length 6 and its point at 2.
        EXPECT_EQ(t.size() - t.find('.'), 4u) << key << " " << t;
    }
}

// ---- GL renderer on a real context ----

class DebugDisplayGl : public GlTest {};

// In a coherence event, element 0 is the sequence number, 1 the frame, 2 the kind and 3 to 6 the
// rectangle's corners. This collects the kinds in ring order.
std::vector<std::string> coh_kinds(const Json& events)
{
    std::vector<std::string> kinds;
    for (const Json& e : events.items) kinds.push_back(e[2].text);
    return kinds;
}

TEST_F(DebugDisplayGl, FboPeekReadsTheGpuCopyAndRecordsAPeek)
{
    // Fills columns 0-15 of row 2 only, so a peek of two pixels from column 15 must return one
    // filled and one empty word, "7c1f0000".
    gl_fill(0, 2, 16, 1, 0x7C1F);
    struct Case {
        const char* line;
        bool ok;
        const char* w;
        const char* hex;
    };
    // The hex text has four digits per pixel. A width of 0 is raised to 1, and a rectangle may
    // touch the VRAM edge but not cross it: 1020 + 4 = 1024 passes, while 1020 + 8 and 511 + 2 do
    // not.
    const Case cases[] = {
        {R"({"cmd":"gl_fbo_peek","id":1,"x":0,"y":2,"w":4})", true, "4", "7c1f7c1f7c1f7c1f"},
        {R"({"cmd":"gl_fbo_peek","id":1,"x":15,"y":2,"w":2})", true, "2", "7c1f0000"},
        {R"({"cmd":"gl_fbo_peek","id":1,"x":0,"y":2,"w":0})", true, "1", "7c1f"},
        {R"({"cmd":"gl_fbo_peek","id":1,"x":1020,"y":0,"w":4})", true, "4", "0000000000000000"},
        {R"({"cmd":"gl_fbo_peek","id":1,"x":1020,"y":0,"w":8})", false, "", ""},
        {R"({"cmd":"gl_fbo_peek","id":1,"x":-1,"y":0})", false, "", ""},
        {R"({"cmd":"gl_fbo_peek","id":1,"x":0,"y":511,"h":2})", false, "", ""},
    };
    for (const Case& c : cases) {
        const uint64_t before = gl_renderer_coh_total();
        Json j = run(c.line);
        ASSERT_EQ(j["ok"].boolean, c.ok) << c.line;
        if (!c.ok) {
            EXPECT_EQ(j["error"].text, "GL pipeline inactive or rect out of range");
            continue;
        }
        EXPECT_EQ(j["w"].text, c.w) << c.line;
        EXPECT_EQ(j["h"].text, "1") << c.line;
        EXPECT_EQ(j["hex"].text, c.hex) << c.line;
        EXPECT_EQ(j["pending"].items.size(), 5u);
        EXPECT_EQ(j["pack"].items.size(), 5u);
        EXPECT_TRUE(j.find("gpu_dirty"));
        // With n at 1 the ring returns just its newest event, which must be the peek made a moment
        // ago.
        Json ring = run(R"({"cmd":"gl_coh_ring","id":2,"n":1})");
        EXPECT_EQ(ring["total"].u64(), gl_renderer_coh_total());
        ASSERT_GT(gl_renderer_coh_total(), before);
        ASSERT_EQ(ring["events"].items.size(), 1u);
        EXPECT_EQ(ring["events"][0][2].text, "peek") << c.line;
    }
}

TEST_F(DebugDisplayGl, VramDiffCountsAndSamplesMismatches)
{
    Json clean = run(R"({"cmd":"gl_vram_diff","id":1})");
    ASSERT_TRUE(clean["ok"].boolean);
    // With no mismatch, the box keeps its starting values of 1024, 512 for the minimum and -1, -1
    // for the maximum. Readers must check the count before using the box.
    EXPECT_EQ(clean["mismatches"].text, "0");
    ASSERT_EQ(clean["bbox"].items.size(), 4u);
    EXPECT_EQ(clean["bbox"][0].text + "," + clean["bbox"][1].text + "," + clean["bbox"][2].text + "," +
                  clean["bbox"][3].text,
              "1024,512,-1,-1");
    EXPECT_TRUE(clean["samples_xy_fbo_cpu"].items.empty());
    Json ring = run(R"({"cmd":"gl_coh_ring","id":2,"n":1})");
    ASSERT_EQ(ring["events"].items.size(), 1u);
    const Json& diff = ring["events"][0];
    EXPECT_EQ(diff[2].text, "diff");
    // The corners are inclusive, so 0,0 to 1023,511 is the whole of VRAM. The comparison itself
    // leaves an event in the ring.
    EXPECT_EQ(diff[3].text + "," + diff[4].text + "," + diff[5].text + "," + diff[6].text, "0,0,1023,511");

    // 2,000 CPU words that the GPU copy never saw, from (0, 10) on.
    uint16_t* cpu = gpu_get_vram();
    // The run crosses a row end: 1,024 words fill row 10 and the other 976 land in row 11. That
    // makes the box reach from column 0 to 1023 over rows 10 and 11.
    for (int i = 0; i < 2000; ++i) cpu[10 * kVramW + i] = 0x1234;
    Json j = run(R"({"cmd":"gl_vram_diff","id":3})");
    ASSERT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["mismatches"].text, "2000");
    EXPECT_EQ(j["bbox"][0].text + "," + j["bbox"][1].text + "," + j["bbox"][2].text + "," + j["bbox"][3].text,
              "0,10,1023,11");
    const Json& s = j["samples_xy_fbo_cpu"];
    // Samples are 977 mismatches apart. The third has index 1,954, which is column 1,954 - 1,024 =
    // 930 of row 11; a fourth would need 2,932 mismatches.
    ASSERT_EQ(s.items.size(), 3u) << "mismatches 1, 978 and 1,955";
    const char* expected[3][4] = {
        {"0", "10", "0x0000", "0x1234"}, {"977", "10", "0x0000", "0x1234"}, {"930", "11", "0x0000", "0x1234"}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(s[i][k].text, expected[i][k]) << "sample " << i << " field " << k;
}

TEST_F(DebugDisplayGl, CoherenceRingWindowAndFrameFilter)
{
    g_gl.coh_seq = 0; // none of the events of earlier tests
    s_frame_count = 40;
    gl_fill(0, 0, 16, 16, 0x001F);
    gl_flat_rect(32, 32, 8, 8, 0x03E0);
    // Submits the rectangle's pending batch, so that its "draw" event is in the ring before the
    // total is read.
    flush_batches();
    const uint64_t total = gl_renderer_coh_total();
    ASSERT_GE(total, 2u);

    Json one = run(R"({"cmd":"gl_coh_ring","id":1,"n":1})");
    EXPECT_EQ(one["total"].u64(), total);
    ASSERT_EQ(one["events"].items.size(), 1u);
    // Sequence numbers start at 0, so the newest event carries total - 1.
    EXPECT_EQ(one["events"][0][0].u64(), total - 1);
    EXPECT_EQ(one["events"][0][1].text, "40");

    Json all = run(R"({"cmd":"gl_coh_ring","id":2,"n":8192})");
    // The number of events returned is limited by those recorded as well as by n, so asking for
    // 8,192 gives back all of them when there are fewer.
    EXPECT_EQ(all["events"].items.size(), std::min<uint64_t>(total, 8192));
    const std::vector<std::string> kinds = coh_kinds(all["events"]);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "fill"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "draw"), kinds.end());

    // The events were recorded at frame 40, so a minimum of 41 filters them all out. The total
    // ignores the filter and stays the same.
    Json none = run(R"({"cmd":"gl_coh_ring","id":3,"frame_min":41})");
    EXPECT_EQ(none["total"].u64(), total);
    EXPECT_TRUE(none["events"].items.empty());
    s_frame_count = 0;
}

TEST_F(DebugDisplayGl, PresentRingShowsNoProbesUnlessAsked)
{
    // An inherited value of this variable would ask for probes and upset the zeros expected below.
    unsetenv("PSX_GL_PRESENT_PROBE");
    gl_diag_reset_for_tests();
    s_frame_count = 12;
    pres_ring_write(PRESENT_KIND_VRAM, 0, 0, 320, 240, GlViewport{0, 0, 64, 64});
    pres_ring_write(PRESENT_KIND_BLANK, 0, 0, 0, 0, GlViewport{0, 0, 64, 64});
    // The blank present was written last, so a request for one event must return it and not the
    // VRAM present before it.
    Json j = run(R"({"cmd":"gl_present_ring","id":1,"n":1})");
    ASSERT_TRUE(j["ok"].boolean);
    EXPECT_EQ(j["total"].text, "2");
    EXPECT_TRUE(j.find("now_ms"));
    ASSERT_EQ(j["events"].items.size(), 1u);
    EXPECT_EQ(j["events"][0][2].text, "blank");

    Json both = run(R"({"cmd":"gl_present_ring","id":2})");
    ASSERT_EQ(both["events"].items.size(), 2u);
    // Events come oldest first. Elements 4 and 5 are the source rectangle and the viewport, each
    // with width and height at 2 and 3; 6 to 8 must read zero here because no probes were asked
    // for.
    const Json& e = both["events"][0];
    EXPECT_EQ(e[0].text, "0");
    EXPECT_EQ(e[1].text, "12");
    EXPECT_EQ(e[2].text, "vram");
    EXPECT_EQ(e[4][2].text + "x" + e[4][3].text, "320x240");
    EXPECT_EQ(e[5][2].text + "x" + e[5][3].text, "64x64");
    for (const Json& v : e[6].items) EXPECT_EQ(v.text, "0");
    EXPECT_EQ(e[7].text, "0");
    ASSERT_EQ(e[8].items.size(), 4u);
    for (const Json& v : e[8].items) EXPECT_EQ(v.text, "0");
    s_frame_count = 0;
}

TEST_F(DebugDisplayGl, ScreenshotThroughTheGlBackendReadsTheDrawnPicture)
{
    // This fixture does not derive from DebugDisplay, so the test makes, enters and removes its
    // own temporary folder.
    char dir[] = "/tmp/corv_display_gl_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    show(kMode320, kRange2560, kRange240, 0, 0);
    gl_fill(0, 0, 32, 8, 0x7C00);
    Json j = run(R"({"cmd":"screenshot_file","id":1,"path":"gl.png"})");
    Png png;
    // Keeps the outcome as text and does not assert yet: a failed ASSERT returns at once, which
    // would skip going back to the home folder and deleting the temporary one.
    const std::string err = j["ok"].boolean ? read_png("gl.png", &png) : "no reply";
    fs::current_path(home);
    fs::remove_all(dir);
    ASSERT_EQ(err, "");
    // (5, 5) lies inside the 32 x 8 area filled through GL, so the blue must have come from that
    // fill.
    expect_vram_colour(png.at(5, 5), 0x7C00, "drawn by the GPU");
}

// ---- over the socket ----

class DebugDisplayServer : public DebugServer {};

TEST_F(DebugDisplayServer, EveryCommandAnswersValidJson)
{
    char dir[] = "/tmp/corv_display_srv_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    // The ids run from 1 to 20 in list order, because the loop below expects request i to answer
    // with id i + 1. A new request has to keep that numbering.
    const char* requests[] = {
        R"({"cmd":"screenshot","id":1})",
        R"({"cmd":"screenshot_file","id":2,"path":"a.png"})",
        R"({"cmd":"screenshot_hires","id":3,"path":"b.png"})",
        R"({"cmd":"wide_shot","id":4})",
        R"({"cmd":"wide_full","id":5,"base_x":0})",
        R"({"cmd":"present_shot","id":6})",
        R"({"cmd":"present_shot_seq","id":7})",
        R"({"cmd":"display_ring_stats","id":8})",
        R"({"cmd":"display_ring_get","id":9,"frame":1,"path":"c.png"})",
        R"({"cmd":"display_ring_aux","id":10,"frame":1,"path":"c.raw"})",
        R"({"cmd":"dump_buffer","id":11,"y":400,"path":"d.png"})",
        R"({"cmd":"capture_freeze","id":12,"frame":3})",
        R"({"cmd":"gl_coh_ring","id":13,"n":5,"frame_min":0})",
        R"({"cmd":"gl_present_ring","id":14,"n":5})",
        R"({"cmd":"gl_fbo_peek","id":15,"x":0,"y":0})",
        R"({"cmd":"gl_vram_diff","id":16})",
        R"({"cmd":"gl_interp","id":17})",
        R"({"cmd":"gl_ws_ablate","id":18,"mode":1})",
        R"({"cmd":"gl_wide_fast","id":19,"on":1})",
        R"({"cmd":"frame_perf","id":20})",
    };
    std::vector<std::string> replies;
    for (const char* line : requests) replies.push_back(ask_line(line));
    const std::string synth = ask_line(R"({"cmd":"synth_recurse","id":21})");
    // Looked up before the folder is removed; the expectation itself waits until after the
    // clean-up, like the others.
    const bool dump_written = fs::exists("d.png");
    fs::current_path(home);
    fs::remove_all(dir);
    for (size_t i = 0; i < replies.size(); ++i) {
        Json j = parse_reply(replies[i]);
        EXPECT_EQ(j["id"].text, std::to_string(i + 1)) << requests[i];
        EXPECT_TRUE(j.find("ok")) << requests[i];
        // Several of these commands may rightly refuse, depending on the state of the server. What
        // is required is a parsed reply with the matching id and, when it is not ok, an error.
        EXPECT_TRUE(j["ok"].boolean || j.find("error")) << requests[i];
    }
    EXPECT_EQ(synth, "") << "synth_recurse answers nothing";
    EXPECT_TRUE(dump_written);
}

} // namespace
