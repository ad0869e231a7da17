// Translation in the real program: a translations/ folder beside the synthetic game's
// description with string translations of the side names, a fixed-address label and message
// for the start-of-play banner's words, a separator, a VRAM patch of the start-up image and a
// malformed file, loaded by the start-up; the prepared match draws the translated names, and
// capture mode records the Japanese side name the game passes, read back through the debug
// server.
#include "support/hex_text.h"
#include "system/game_support.h"

#include <cstring>

namespace {

using namespace system_test;

// Side records; the side set-up copies each side's name from the executable's name records
// (ten bytes a character; side 0 plays character 11, side 1 character 10) to the record's
// +0x27F, and the match start passes both copies to the caption set-up.
constexpr uint32_t kSideRecords[2] = {0x8007C8B8, 0x8007CB88};
constexpr uint32_t kSideName = 0x27F;
constexpr uint32_t kSide0NameRecord = 0x80072AE4 + 11 * 10, kSide1NameRecord = 0x80072AE4 + 10 * 10;
constexpr uint32_t kReplayFrame = 0x8007BDB8;
// The caption set-up's glyphs (8x8 sprites, caption k, character i, buffer b at
// + 320k + 32i + 16b) and their lengths; caption 0 starts at x 40, caption 1 ends at x 288.
constexpr uint32_t kCaptionGlyphs = 0x80090080, kCaptionLengths = 0x8007BE74;
constexpr uint32_t kCaptionX[2] = {40, 288}, kCaptionY = 48, kCaptionV = 0xF6;
// The banner's large word (five letters of the 8x16 font, sprites of 20 bytes, 100 a buffer)
// and its small word (four letters of the 8x8 font, 16 bytes, 64 a buffer), both gp words.
constexpr uint32_t kLargeWord = 0x8007BAD0, kSmallWord = 0x8007BAD8;
constexpr uint32_t kLargeLetters = 0x80093160, kSmallLetters = 0x80093090;
constexpr uint32_t kLargeV = 0xE0, kSmallV = 0xF6, kLargeX = 130, kLargeY = 214;
// The start-up image (tools/make_game_disc.py): 4-bit, 16 halfwords by 32 rows at (640, 0).
constexpr int kImageX = 640, kImageY = 0, kImageW = 16;
constexpr int kPatchX = 644, kPatchY = 4, kPatchW = 4, kPatchH = 2;
constexpr uint16_t kPatchPixels[kPatchW * kPatchH] = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x4210};
constexpr int kSeconds = 300;
// Frames of play before the HUD is drawn, and a margin.
constexpr uint64_t kOpeningFrames = 300;

// The synthetic game's own texts and what the tables make of them: a translation's letters in
// their full-width Shift-JIS codes (high byte first in a string, low byte first at a fixed place).
const std::string kSide0Name = "SIDE CB";
const std::vector<uint8_t> kJapaneseName = {0x83, 0x41, 0x83, 0x49, 0x83, 0x43};  // a-o-i in katakana
const std::vector<uint8_t> kRed = {0x82, 0x71, 0x82, 0x85, 0x82, 0x84};
const std::vector<uint8_t> kBlue = {0x82, 0x61, 0x82, 0x8C, 0x82, 0x95, 0x82, 0x85};
const std::vector<uint8_t> kLargeWordPatched = {0x66, 0x82, 0x6E, 0x82, 0xFF, 0xFF};  // "GO", the space cut
const std::vector<uint8_t> kSmallWordPatched = {0x66, 0x82, 0x8F, 0x82, 0x00};        // "Go" and nul

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string halfwords_hex(const uint16_t* p, size_t n)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < n; ++i) bytes.insert(bytes.end(), {uint8_t(p[i]), uint8_t(p[i] >> 8)});
    return hex_of(bytes);
}

// The glyph u of a letter byte: (code - 'A') * 8 in a byte, as the game's font routines give it.
uint32_t glyph_u(uint8_t code) { return (code - 0x41u) * 8u & 0xFF; }

class SystemTranslation : public SystemTest {
protected:
    void build_game()
    {
        std::vector<uint8_t> side1(10, 0);
        std::copy(kJapaneseName.begin(), kJapaneseName.end(), side1.begin());
        std::string log;
        ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "match",
                              "--plant", "0x8007BAD0=" + hex_of(bytes_of(std::string("ROUND") + '\0')),
                              "--plant", "0x8007BAD8=" + hex_of(bytes_of(std::string("BOUT") + '\0')),
                              "--plant", std::to_string(kSide1NameRecord) + "=" + hex_of(side1)},
                             &log))
            << log;
        disc = dir / "game.iso";
        ASSERT_TRUE(fs::exists(disc)) << log;
    }

    // The start-up image's pixels at the patch, as its upload leaves them in VRAM.
    std::string image_pixels_hex()
    {
        std::ifstream in(dir / "files" / "TTL.TIM", std::ios::binary);
        const std::vector<uint8_t> tim((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        uint32_t clut_len = 0;
        std::memcpy(&clut_len, &tim[8], 4);
        const size_t pixels = 8 + clut_len + 12;
        std::vector<uint16_t> out;
        for (int r = 0; r < kPatchH; ++r)
            for (int c = 0; c < kPatchW; ++c) {
                const size_t at = pixels + 2 * (size_t(kPatchY - kImageY + r) * kImageW + (kPatchX - kImageX + c));
                out.push_back(uint16_t(tim[at] | tim[at + 1] << 8));
            }
        return halfwords_hex(out.data(), out.size());
    }

    // The game description chooses the language; records without its key fall back to "en".
    void write_tables()
    {
        std::ofstream(dir / "game.toml", std::ios::app) << "[localization]\nlanguage = \"fr\"\n";
        fs::create_directories(dir / "translations");
        std::ofstream(dir / "translations" / "match.toml")
            << "# The synthetic game's texts.\n"
            << "[[entry]]\nsrc_hex = \"" << hex_of(bytes_of(kSide0Name)) << "\"\nen = \"Rot\"\nfr = \"Red\"\n"
            << "[[entry]]\nsrc_hex = \"" << hex_of(kJapaneseName) << "\"\nen = \"Blue\"\n"
            << "[[entry]]\nsrc_hex = \"" << hex_of(bytes_of("BOUT")) << "\"\nen = \"Go!\"\nram_addr = 0x8007BAD8\n"
            << "[[glyph_label]]\naddr = 0x8007BAD0\nsrc_hex = \"" << hex_of(bytes_of("ROUND")) << "\"\n"
            << "width = 6\nen = \"GO\"\n"
            << "[[msg_sep]]\naddr = 0x8007BAD4\n"
            << "[[vram_patch]]\nx = " << kPatchX << "\ny = " << kPatchY << "\nw = " << kPatchW << "\nh = " << kPatchH
            << "\nsrc_hex = \"" << image_pixels_hex() << "\"\nen_hex = \""
            << halfwords_hex(kPatchPixels, kPatchW * kPatchH) << "\"\n";
        std::ofstream(dir / "translations" / "broken.toml") << "[[entry]\nsrc_hex = \"41424344\"\n";
    }

    Json xlate(const std::string& sub)
    {
        return program.request("{\"cmd\":\"xlate\",\"id\":7,\"sub\":\"" + sub + "\"}")["xlate"];
    }

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }

    std::vector<uint16_t> vram(int x, int y, int w, int h)
    {
        const Json j = program.request("{\"cmd\":\"vram_peek\",\"id\":6,\"x\":" + std::to_string(x) + ",\"y\":" +
                                       std::to_string(y) + ",\"w\":" + std::to_string(w) + ",\"h\":" +
                                       std::to_string(h) + "}");
        const std::string& text = j["hex"].text;
        std::vector<uint16_t> out;
        for (size_t i = 0; i + 4 <= text.size(); i += 4)
            out.push_back(static_cast<uint16_t>(std::strtoul(text.substr(i, 4).c_str(), nullptr, 16)));
        return out;
    }

    // The u bytes of n glyph sprites from first, stride apart.
    std::vector<uint32_t> glyph_us(uint32_t first, uint32_t stride, size_t n)
    {
        std::vector<uint32_t> out;
        for (size_t i = 0; i < n; ++i) out.push_back(byte(first + stride * uint32_t(i) + 12));
        return out;
    }

    static std::vector<uint32_t> us_of(const std::vector<uint8_t>& text)
    {
        std::vector<uint32_t> out;
        for (uint8_t b : text) out.push_back(glyph_u(b));
        return out;
    }

    // The textured sprites (GP0 0x64-0x67 free-size, 0x74-0x77 8x8) drawn in a frame, from the
    // GPU's command ring: their position word and their texture word (clut, v, u).
    std::vector<std::pair<uint32_t, uint32_t>> sprites_drawn(uint64_t frame)
    {
        const Json dump = program.request("{\"cmd\":\"gpu_frame_dump\",\"id\":9,\"frame\":" + std::to_string(frame) +
                                          ",\"count\":8192}");
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const Json& e : dump["entries"].items) {
            const uint32_t op = hex_value(e["op"]);
            const bool sprite = (op & 0xFC) == 0x64 || (op & 0xFC) == 0x74;
            if (sprite && e["w"].items.size() >= 3) out.emplace_back(hex_value(e["w"][1]), hex_value(e["w"][2]));
        }
        return out;
    }

    // Whether the command ring still holds every command from frame on: it has lost none yet,
    // or the oldest it holds is of an earlier frame.
    bool ring_holds_since(uint64_t frame)
    {
        const Json stats = program.request("{\"cmd\":\"gpu_ring_stats\",\"id\":9}");
        return stats["total"].u64() <= stats["capacity"].u64() || stats["oldest_frame"].u64() < frame;
    }

    // Whether the frame's sprites draw text: glyph i at (x0 + 8i, y) from cell (u of byte i, v).
    static bool draws(const std::vector<std::pair<uint32_t, uint32_t>>& sprites, uint32_t x0, uint32_t y,
                      const std::vector<uint8_t>& text, uint32_t v)
    {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint32_t at = y << 16 | (x0 + 8 * uint32_t(i));
            const uint32_t cell = v << 8 | glyph_u(text[i]);
            bool found = false;
            for (const auto& [xy, uv] : sprites) found = found || (xy == at && (uv & 0xFFFF) == cell);
            if (!found) return false;
        }
        return true;
    }

    fs::path disc;
    Program program;
};

TEST_F(SystemTranslation, TablesBesideTheGameTranslateTheMatch)
{
    build_game();
    write_tables();
    ASSERT_TRUE(program.start(dir, disc_args(disc), {"PSX_XLATE_CAPTURE=1"})) << program.output();

    // In play. A frame counted before a poll that found the match not yet in play comes before
    // its first frame; the frames' sprites are walked from there.
    uint64_t before_play = 0;
    ASSERT_TRUE(poll_until(
        program,
        [&] {
            const uint64_t now = program.frame();
            if (program.word(kReplayFrame) >= 1) return true;
            before_play = now;
            return false;
        },
        kSeconds, "the match in play"));
    const uint64_t play_frame = program.frame();

    // The first frame of play that draws side 0's name (the opening draws nothing) draws both
    // translated names and the banner's patched word, which the banner shows for some 240
    // frames only: the frames are read from the GPU's command ring, which keeps them (some ten
    // thousand frames of play) however late the test comes to them.
    const std::vector<uint8_t> banner(kLargeWordPatched.begin(), kLargeWordPatched.begin() + 5);
    std::vector<std::pair<uint32_t, uint32_t>> drawn;
    uint64_t seen = before_play;
    ASSERT_TRUE(poll_until(
        program,
        [&] {
            for (const uint64_t now = program.frame(); seen + 1 < now; ++seen) {
                drawn = sprites_drawn(seen);
                if (draws(drawn, kCaptionX[0], kCaptionY, kRed, kCaptionV)) return true;
            }
            return seen > play_frame + kOpeningFrames;
        },
        kSeconds, "a frame of play"));
    ASSERT_TRUE(ring_holds_since(before_play)) << "the command ring lost frames from " << before_play << " on";
    EXPECT_TRUE(draws(drawn, kCaptionX[0], kCaptionY, kRed, kCaptionV)) << "side 0's name";
    EXPECT_TRUE(draws(drawn, kCaptionX[1] - 8 * uint32_t(kBlue.size()), kCaptionY, kBlue, kCaptionV)) << "side 1's name";
    EXPECT_TRUE(draws(drawn, kLargeX, kLargeY, banner, kLargeV)) << "the banner";

    // The banner's words were patched in place once the executable held them, and the banner's
    // letters are built from the patched bytes.
    EXPECT_EQ(program.bytes(kLargeWord, 6), kLargeWordPatched);
    EXPECT_EQ(program.bytes(kSmallWord, 5), kSmallWordPatched);
    for (uint32_t b = 0; b < 2; ++b) {
        EXPECT_EQ(glyph_us(kLargeLetters + 100 * b, 20, 5),
                  us_of({kLargeWordPatched.begin(), kLargeWordPatched.begin() + 5}));
        EXPECT_EQ(byte(kLargeLetters + 100 * b + 13), kLargeV);
        EXPECT_EQ(glyph_us(kSmallLetters + 64 * b, 16, 4),
                  us_of({kSmallWordPatched.begin(), kSmallWordPatched.begin() + 4}));
        EXPECT_EQ(byte(kSmallLetters + 64 * b + 13), kSmallV);
    }

    // The side names: the side set-up's call of the name copy goes through the dispatcher, whose
    // trace gave the copy the translation's bytes in place of the game's record, which stays as
    // it is; the caption set-up then builds its glyphs from the copies.
    EXPECT_EQ(program.bytes(kSide0NameRecord, 8), bytes_of(kSide0Name + '\0'));
    EXPECT_EQ(program.bytes(kSide1NameRecord, 7), (std::vector<uint8_t>{0x83, 0x41, 0x83, 0x49, 0x83, 0x43, 0}));
    std::vector<uint8_t> red = kRed, blue = kBlue;
    red.push_back(0);
    blue.push_back(0);
    EXPECT_EQ(program.bytes(kSideRecords[0] + kSideName, uint32_t(red.size())), red);
    EXPECT_EQ(program.bytes(kSideRecords[1] + kSideName, uint32_t(blue.size())), blue);
    EXPECT_EQ(program.bytes(kCaptionLengths, 2), (std::vector<uint8_t>{uint8_t(kRed.size()), uint8_t(kBlue.size())}));
    // The start-up image's upload met the VRAM patch.
    EXPECT_EQ(vram(kPatchX, kPatchY, kPatchW, kPatchH), std::vector<uint16_t>(kPatchPixels, kPatchPixels + 8));

    // The statistics.
    const Json stats = xlate("stats");
    EXPECT_EQ(stats["lang"].text, "fr");
    EXPECT_TRUE(stats["apply"].boolean);
    EXPECT_TRUE(stats["capture"].boolean);
    EXPECT_EQ(stats["table_entries"].u64(), 3u);
    EXPECT_GE(stats["hits"].u64(), 2u);
    EXPECT_EQ(stats["glyph_patched"].u64(), 1u);
    EXPECT_EQ(stats["glyph_pending"].i64(), 0);
    EXPECT_EQ(stats["msg_inplace_patched"].u64(), 1u);
    EXPECT_EQ(stats["msg_inplace_pending"].i64(), 0);
    EXPECT_GE(stats["vram_applied"].u64(), 1u);
    const Json glyphs = xlate("glyph");
    ASSERT_EQ(glyphs.items.size(), 1u) << glyphs.text;
    EXPECT_EQ(glyphs[0]["addr"].text, "8007bad0");
    EXPECT_TRUE(glyphs[0]["patched"].boolean);
    // VRAM now holds the replacement, so a forced pass finds nothing to replace.
    const Json vpatch = xlate("vpatch");
    EXPECT_EQ(vpatch["applied_now"].u64(), 0u);
    ASSERT_EQ(vpatch["patches"].items.size(), 1u);
    EXPECT_GE(vpatch["patches"][0]["applied"].u64(), 1u);

    // Capture: the Japanese side name as the side set-up passed it to the name copy, translated.
    const Json inventory = xlate("all");
    const Json* name = nullptr;
    for (const Json& r : inventory.items)
        if (r["hex"].text == hex_of(kJapaneseName)) name = &r;
    ASSERT_NE(name, nullptr) << inventory.text;
    EXPECT_EQ((*name)["pc"].text, "8001995c");
    EXPECT_EQ((*name)["ra"].text, "80013ce4");
    EXPECT_EQ((*name)["addr"].text, "80072b48");
    EXPECT_EQ((*name)["len"].u64(), kJapaneseName.size());
    EXPECT_EQ((*name)["term"].text, "nul");
    EXPECT_GE((*name)["count"].u64(), 1u);
    EXPECT_TRUE((*name)["xl"].boolean);
    for (const Json& r : xlate("todo").items) EXPECT_NE(r["hex"].text, hex_of(kJapaneseName));

    // A reload starts the fixed-address records over: the label waits for its source bytes again.
    const Json reload = xlate("reload");
    EXPECT_TRUE(reload["reloaded"].boolean);
    EXPECT_EQ(reload["entries"].u64(), 3u);
    const uint64_t calls = xlate("stats")["calls"].u64();
    ASSERT_TRUE(poll_until(program, [&] { return xlate("stats")["calls"].u64() >= calls + 1024; }, kSeconds,
                           "two passes after the reload"));
    const Json again = xlate("stats");
    EXPECT_EQ(again["glyph_patched"].u64(), 0u);
    EXPECT_EQ(again["glyph_pending"].i64(), 1);
    EXPECT_EQ(program.bytes(kLargeWord, 6), kLargeWordPatched);

    EXPECT_FALSE(program.ended());
    ASSERT_EQ(program.quit(), 0) << program.output();

    // The start-up's load: the malformed file named with the parser's reason and left out, the
    // other read. Loaded at the start-up and at the reload only: selecting the description's
    // language after the mods changed nothing.
    const std::string out = program.output();
    const size_t skipped = out.find("[xlate] skipped");
    ASSERT_NE(skipped, std::string::npos) << out;
    const std::string report = out.substr(skipped, out.find('\n', skipped) - skipped);
    EXPECT_NE(report.find((dir / "translations" / "broken.toml").string()), std::string::npos) << report;
    EXPECT_NE(report.find("error"), std::string::npos) << report;
    const std::string summary = "[xlate] loaded 3 entries + 1 glyph-labels + 1 vram-patches + 1 msg-inplace from "
                                "1 file(s) in " + (dir / "translations").string() + " (lang=fr apply=on)\n";
    size_t loads = 0;
    for (size_t at = out.find("[xlate] loaded"); at != std::string::npos; at = out.find("[xlate] loaded", at + 1)) {
        EXPECT_EQ(out.compare(at, summary.size(), summary), 0) << out.substr(at, summary.size());
        ++loads;
    }
    EXPECT_EQ(loads, 2u) << out;
}

}  // namespace
