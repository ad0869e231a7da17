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
// debug server answers between guest instructions, so the three belong to one moment). The
// counter is the demonstration set-up's: 1 to 5, then 1 again.
struct Replay {
    static constexpr uint32_t kCounter = 0x8007B9D4;  // byte
    static constexpr uint32_t kStop = 0x8007BD84;     // the live pad word while the replay runs
    static constexpr uint32_t kFrame = 0x8007BDB8;
    uint32_t demo = 0;
    uint32_t stop = 0;
    uint32_t frame = 0;
    bool ok = false;
};

// The three from a snapshot that holds them (with what else it holds, they belong to one moment).
inline Replay replay_of(const RamSnapshot& s)
{
    Replay r;
    if (!s.holds(Replay::kCounter, 1) || !s.holds(Replay::kStop, 4) || !s.holds(Replay::kFrame, 4)) return r;
    r.demo = s.u8(Replay::kCounter);
    r.stop = s.u32(Replay::kStop);
    r.frame = s.u32(Replay::kFrame);
    r.ok = true;
    return r;
}

inline Replay read_replay(Program& program)
{
    return replay_of(program.snapshot(Replay::kCounter, Replay::kFrame + 4));
}

// What the replay latch (make_game_disc.py --replay-latch, tools/game_replay_latch.S) kept of
// demonstration n (counted by the latch, 1 for the first): the first stop word not 0 its replay
// saw, the replay frame it was seen in, and the highest replay frame.
struct ReplayLatch {
    uint32_t stop = 0;
    uint32_t stop_frame = 0;
    uint32_t last_frame = 0;
    bool ok = false;
};

// What the replay latch saw at its last tick, with what it keeps of the last eight
// demonstrations, in one request: its ticks so far, the demonstrations started (the latch's own
// count: the game's counter goes round every five), the stop word, the replay frame and the game
// mode. A view read after a request and showing more ticks than one read before it is of a
// moment after that request.
struct ReplayView {
    static constexpr uint32_t kBase = 0x801FFF40, kEntries = 8, kWords = 4 * kEntries + 6;
    uint32_t ticks = 0, demo = 0, stop = 0, frame = 0, mode = 0;
    std::vector<uint32_t> entries;
    bool ok = false;

    // ok while the latch still holds demonstration n (its entry is reused eight on).
    ReplayLatch kept(uint32_t n) const
    {
        ReplayLatch r;
        const size_t at = 4 * (n % kEntries);
        if (!ok || entries[at] != n) return r;
        r.stop = entries[at + 1];
        r.stop_frame = entries[at + 2];
        r.last_frame = entries[at + 3];
        r.ok = true;
        return r;
    }
};

inline ReplayView read_replay_view(Program& program)
{
    const std::vector<uint32_t> w = program.words(ReplayView::kBase, ReplayView::kWords);
    ReplayView v;
    if (w.size() != ReplayView::kWords) return v;
    const uint32_t* view = &w[4 * ReplayView::kEntries];
    v.ticks = view[0];
    v.demo = view[1];
    v.stop = view[3];
    v.frame = view[4];
    v.mode = view[5];
    v.entries.assign(w.begin(), w.begin() + 4 * ReplayView::kEntries);
    v.ok = true;
    return v;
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
