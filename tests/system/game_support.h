// The synthetic game (tools/make_game_disc.py) in the real program: its text range, the debug
// server's screenshots read back, and the call ring of the BIOS functions.
#pragma once

#include <zlib.h>

#include <set>
#include <string>
#include <vector>

#include "system/system_support.h"

namespace system_test {

constexpr uint32_t kGameTextStart = 0x80010000, kGameTextEnd = 0x8014C800;

// Polls done() until it holds, the run ends or the guest has run seconds of its own time (see
// GuestLimit); otherwise adds a failure naming what was not reached, with the run's output and
// the display ring, and gives false. Polls pause_ms apart; 0 for a state that lasts a few
// frames (the server answers about once a frame, so the polls still go at the guest's pace).
template <typename Done>
bool poll_until(Program& program, Done done, int seconds, const std::string& what = "", int pause_ms = 20)
{
    GuestLimit limit(program, seconds);
    while (!program.ended()) {
        if (done()) return true;
        if (limit.passed()) break;
        if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    ADD_FAILURE() << "not reached" << (what.empty() ? "" : ": ") << what << "\nthe run's output:\n"
                  << program.output() << "\n"
                  << (program.ended() ? "" : ask(program.port(), "{\"cmd\":\"disp_ring\",\"id\":3,\"count\":24}"));
    return false;
}

// The save-state status once no request is pending: its generation, 0 while one is.
inline uint32_t finished_state_generation(Program& program)
{
    Json status = program.request("{\"cmd\":\"savestate_status\",\"id\":1}");
    return status["pending"].text == "0" ? static_cast<uint32_t>(status["generation"].u64()) : 0u;
}

// Asks for op ("save" or "load") of slot 0 and waits until it is done; true when it worked.
inline bool state_op(Program& program, const char* op)
{
    const uint32_t want = finished_state_generation(program) + 1;
    const std::string line = std::string("{\"cmd\":\"savestate\",\"id\":1,\"op\":\"") + op + "\",\"slot\":0}";
    if (!program.request(line)["ok"].boolean) return false;
    if (!poll_until(program, [&] { return finished_state_generation(program) >= want; }, 60, op)) return false;
    Json status = program.request("{\"cmd\":\"savestate_status\",\"id\":1}");
    return status["last_op"].text == op && status["last_ok"].u64() == 1;
}

// A run of the synthetic game driven by presses on port 1: byte and half reads, waits on the
// game's frame count, and presses that wait out the frames they take to act.
class PressedGameTest : public SystemTest {
protected:
    static constexpr uint32_t kGameFramesWord = 0x8007B9F4;  // counted by every frame flip
    static constexpr int kHeldFrames = 3, kActFrames = 8, kWaitSeconds = 240;

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }
    uint32_t half(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 2)) & 0xFFFF; }

    template <typename Done>
    bool wait_until(Done done, const std::string& what)
    {
        return poll_until(program, done, kWaitSeconds, what);
    }

    // Waits until the game's frame counter has advanced by n.
    void frames(uint32_t n)
    {
        const uint32_t from = program.word(kGameFramesWord);
        wait_until([&] { return program.word(kGameFramesWord) - from >= n; }, "frames");
    }

    // A press of the pad word, then the frames it takes to act.
    void press(const char* buttons)
    {
        const Json r = program.request(std::string("{\"cmd\":\"press\",\"id\":8,\"buttons\":\"") + buttons +
                                       "\",\"frames\":" + std::to_string(kHeldFrames) + "}");
        ASSERT_TRUE(r["ok"].boolean) << r.text;
        frames(kHeldFrames + kActFrames);
    }

    Program program;
};

// The demonstration counter, the live pad word and the replay frame, read in one request (the
// debug server answers between guest instructions, so the three belong to one moment).
struct Replay {
    uint32_t demo = 0;
    uint32_t stop = 0;
    uint32_t frame = 0;
    bool ok = false;
};

inline Replay read_replay(Program& program)
{
    constexpr uint32_t demo_counter = 0x8007B9D4;  // byte: demonstrations started
    constexpr uint32_t stop_word = 0x8007BD84;     // the live pad word while the replay runs
    constexpr uint32_t replay_frame = 0x8007BDB8;
    constexpr uint32_t base = demo_counter & ~3u;
    constexpr int span = (replay_frame - base) / 4 + 1;
    const std::vector<uint32_t> w = program.words(base, span);
    Replay r;
    if (w.size() != static_cast<size_t>(span)) return r;
    r.demo = w[0] >> (8 * (demo_counter & 3)) & 0xFF;
    r.stop = w[(stop_word - base) / 4];
    r.frame = w[span - 1];
    r.ok = true;
    return r;
}

// What the replay latch (make_game_disc.py --replay-latch, tools/game_replay_latch.S) kept of
// demonstration n: the first stop word not 0 its replay saw, the replay frame it was seen in,
// and the highest replay frame. ok once the latch holds demonstration n (its entry is reused
// four demonstrations on).
struct ReplayLatch {
    uint32_t stop = 0;
    uint32_t stop_frame = 0;
    uint32_t last_frame = 0;
    bool ok = false;
};

inline ReplayLatch read_replay_latch(Program& program, uint32_t n)
{
    constexpr uint32_t latch = 0x801FFF80;
    const std::vector<uint32_t> w = program.words(latch + 16 * (n % 4), 4);
    ReplayLatch r;
    if (w.size() != 4 || w[0] != n) return r;
    r.stop = w[1];
    r.stop_frame = w[2];
    r.last_frame = w[3];
    r.ok = true;
    return r;
}

inline bool in_game_text(uint32_t pc)
{
    return (pc | 0x80000000u) >= kGameTextStart && (pc | 0x80000000u) < kGameTextEnd;
}

// The RGB pixels of a screenshot the debug server wrote (8-bit RGB, filter 0 rows); empty when
// the file is not such a PNG.
inline std::vector<uint8_t> screenshot_pixels(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto be32 = [&](size_t p) { return uint32_t{f[p]} << 24 | uint32_t{f[p + 1]} << 16 | uint32_t{f[p + 2]} << 8 | f[p + 3]; };
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> idat;
    for (size_t pos = 8; pos + 12 <= f.size();) {
        const uint32_t len = be32(pos);
        if (f.size() - pos - 12 < len) return {};
        const std::string type(reinterpret_cast<const char*>(&f[pos + 4]), 4);
        if (type == "IHDR" && len == 13) {
            width = be32(pos + 8);
            height = be32(pos + 12);
        } else if (type == "IDAT") {
            idat.insert(idat.end(), f.begin() + pos + 8, f.begin() + pos + 8 + len);
        }
        pos += 12 + len;
    }
    const size_t stride = 3 * size_t{width};
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf n = raw.size();
    if (width == 0 || uncompress(raw.data(), &n, idat.data(), idat.size()) != Z_OK || n != raw.size()) return {};
    std::vector<uint8_t> rgb;
    for (uint32_t y = 0; y < height; ++y) {
        if (raw[y * (stride + 1)] != 0) return {};
        rgb.insert(rgb.end(), raw.begin() + y * (stride + 1) + 1, raw.begin() + (y + 1) * (stride + 1));
    }
    return rgb;
}

inline std::set<uint32_t> colours_of(const std::vector<uint8_t>& rgb)
{
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) colours.insert(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    return colours;
}

// A picture, not a blank, flat or flashed screen: most pixels lit, in many colours.
inline bool shows_a_picture(const std::vector<uint8_t>& rgb)
{
    size_t lit = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] | rgb[i + 1] | rgb[i + 2]) ++lit;
    return colours_of(rgb).size() >= 8 && lit * 2 >= rgb.size() / 3;
}

// The PCs interpreted so far that lie in the game's text, outside the given RAM-code ranges.
inline std::vector<std::string> interpreted_in_text(Program& program,
                                                    const std::vector<std::pair<uint32_t, uint32_t>>& ram_code = {})
{
    std::vector<std::string> out;
    Json dirty = program.request("{\"cmd\":\"dirty_ram_stats\",\"id\":5}");
    for (const Json& slot : dirty["per_pc"].items) {
        const uint32_t pc = hex_value(slot["pc"]) | 0x80000000u;
        bool ram = false;
        for (const auto& [lo, hi] : ram_code) ram = ram || (pc >= lo && pc < hi);
        if (in_game_text(pc) && !ram) out.push_back(slot["pc"].text);
    }
    return out;
}

}  // namespace system_test
