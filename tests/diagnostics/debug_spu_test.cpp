// Debug commands for the SPU, the audio trace and output, and the changed-RAM tracker.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "devices/devices.h"
#include "devices/spu_internal.h"
#include "diagnostics/debug_server_internal.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "debug_fixture.h"
#include "json_reader.h"
#include "platform/platform.h"

namespace {

// Register addresses as the emulated CPU sees them, so the tests drive the SPU through spu_write
// just as a program would. In the key-on register bit n stands for voice n, and voice n has its 16
// bytes of registers at SPU_VOICE_BASE + 16 * n.
constexpr uint32_t SPU_KON_LO = 0x1F801D88;
constexpr uint32_t SPU_VOICE_BASE = 0x1F801C00;
constexpr uint32_t SPU_SPUCNT = 0x1F801DAA;

namespace fs = std::filesystem;

// Each test runs in a fresh temporary working folder, with a fresh SPU and audio trace.
class DebugSpu : public DebugServer {
protected:
    // The folder to go back to, because the working folder belongs to the whole process and
    // outlasts a single test.
    fs::path old_dir;
    fs::path dir;

    // The folder change comes before any request runs, since the file commands take bare names and
    // write to the working folder. The SPU and trace resets follow, so totals and sequence numbers
    // in each test start from zero.
    void SetUp() override
    {
        DebugServer::SetUp();
        // mkdtemp writes the chosen name over the six X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/corv_debug_spu_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        old_dir = fs::current_path();
        fs::current_path(dir);
        interrupts_init();
        audio_trace_init();
        spu_init();
        spu_event_reset();
        clear_dirty_state();
    }
    void TearDown() override
    {
        // Step out of the folder before deleting it, so the process is not left in a working
        // folder that no longer exists.
        fs::current_path(old_dir);
        fs::remove_all(dir);
        clear_dirty_state();
    }

    // These logs and counters are globals that survive from one test to the next, so they are
    // cleared both before and after each test. Tests that fill them by hand can then count on
    // everything else being zero.
    static void clear_dirty_state()
    {
        g_dirty_ram_block_log_seq = 0;
        g_dirty_ram_block_log = {};
        g_dirty_ram_flow_log_seq = 0;
        g_dirty_ram_flow_log = {};
        g_dirty_ram_insn_log_seq = 0;
        g_dirty_ram_insn_log = {};
        // The per-PC table may not have been reserved yet. In that case there is nothing to
        // discard, and asking for the pointer here is enough to find out.
        if (DirtyPcSlot* table = dirty_ram_pc_table())
            platform::memory_discard(table, sizeof(DirtyPcSlot) * DIRTY_PC_TABLE_SIZE);
        g_dirty_ram_aborts = 0;
        g_dirty_ram_unsupported_midblock = 0;
        g_dirty_ram_last_unsupported_reason = nullptr;
        g_dirty_ram_last_unsupported_pc = 0;
        g_dirty_ram_last_unsupported_insn = 0;
        g_dirty_ram_last_unsupported_entry = 0;
        g_dirty_ram_last_unsupported_entry_ra = 0;
        g_dirty_ram_last_unsupported_entry_sp = 0;
        g_dirty_ram_last_unsupported_insns = 0;
    }

    // Gives the reply text untouched, with its line endings, for tests that check exact bytes or
    // the terminator. Use run() when just the parsed values matter.
    static std::string raw(const std::string& line) { return debug_server_run_line_for_tests(line.c_str()); }
    static Json run(const std::string& line) { return parse_reply(raw(line)); }

    // Returns the names in the order the reply gave them, so comparing with a list checks the
    // order and the absence of extra keys as well as their presence.
    static std::vector<std::string> keys(const Json& j)
    {
        std::vector<std::string> out;
        for (const auto& m : j.members) out.push_back(m.first);
        return out;
    }

    // Binary mode keeps WAV bytes unchanged. A file that cannot be opened gives an empty string,
    // so a size check should come before reading fixed offsets.
    static std::string read_file(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    // Frames whose left sample is first + i and right sample -(first + i) (16-bit wrapped).
    static void push_ramp(int tap, uint32_t count, uint32_t first = 0)
    {
        // One frame is two interleaved samples, left then right, while the count handed to
        // audio_trace_pcm below is in frames.
        std::vector<int16_t> pcm(2 * static_cast<size_t>(count));
        for (uint32_t i = 0; i < count; ++i) {
            pcm[2 * i] = static_cast<int16_t>(first + i);
            // The negation is done in 32 bits and then narrowed, so it wraps like the left side:
            // value 40000 is stored as left -25536 and right 25536.
            pcm[2 * i + 1] = static_cast<int16_t>(-static_cast<int32_t>(first + i));
        }
        audio_trace_pcm(tap, pcm.data(), static_cast<int>(count));
    }

    // The WAV layout assumed here is a 44-byte header followed by 4 bytes per frame, so frame 99
    // starts at byte 440. The caller must have checked the size first.
    static int16_t left_of_frame(const std::string& wav, size_t frame)
    {
        const size_t at = 44 + 4 * frame;
        // The bytes are little-endian and go through uint8_t because char may be signed, and a
        // negative low byte would otherwise spill ones into the high byte. Bytes FB FF give
        // 0xFFFB, which is -5.
        return static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | (static_cast<uint8_t>(wav[at + 1]) << 8));
    }

    // Files in the working folder other than the ones named.
    std::vector<std::string> other_files(const std::vector<std::string>& expected) const
    {
        std::vector<std::string> out;
        // Looks at the folder itself and not below it. Directory order is unspecified, so callers
        // compare the result with an empty list; a temporary file left behind by a failed write
        // would show up here.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            bool known = false;
            for (const std::string& x : expected) known = known || name == x;
            if (!known) out.push_back(name);
        }
        return out;
    }
};

// Sends one request per command through the client check, including out-of-range counts and
// requests that must be refused.
TEST_F(DebugSpu, EveryCommandAnswersValidJsonOverLoopback)
{
    // Gives tap 0 some frames, because a dump from an empty ring is an error and the audio_wav
    // request for loop.wav has to succeed.
    push_ramp(AUDIO_TAP_SPU_OUT, 50);
    // A request that must fail carries the expected error text after a tab. These texts are the
    // same ones the WAV and dump tests below rely on, so a change in wording has to be made in
    // both places.
    const std::vector<std::string> requests = {
        R"({"cmd":"spu_status","id":1})",
        R"({"cmd":"spu_voices","id":2})",
        R"({"cmd":"spu_ram","id":3,"addr":524280,"len":16})",
        R"({"cmd":"spu_events","id":4,"count":0})",
        R"({"cmd":"spu_events_reset","id":5})",
        R"({"cmd":"audio_events","id":6,"count":99999})",
        R"({"cmd":"audio_stats","id":7})",
        R"({"cmd":"audio_wav","id":8,"path":"loop.wav","count":10})",
        R"({"cmd":"audio_wav","id":9})" "\tmissing path",
        R"({"cmd":"audio_wav","id":10,"path":"../loop.wav"})" "\tnot a bare file name in the working folder: ../loop.wav",
        R"({"cmd":"audio_wav","id":11,"path":"x.wav","tap":4})" "\tdump failed (bad tap/path or empty ring)",
        R"({"cmd":"turbo_audio_sink","id":12,"n":5})",
        R"({"cmd":"dirty_ram_stats","id":13})",
        R"({"cmd":"dirty_ram_unsupported","id":14})",
        R"({"cmd":"dirty_block_log","id":15,"target_lo":"80010000"})",
        R"({"cmd":"dirty_flow_log","id":16,"count":3})",
        R"({"cmd":"dirty_insn_log","id":17,"changed_only":1})",
        R"({"cmd":"dirty_block_dump_file","id":18})",
        R"({"cmd":"dirty_insn_dump_file","id":19,"path":"insn.json"})",
        R"({"cmd":"dirty_insn_dump_file","id":20,"path":"/tmp/insn.json"})" "\tnot a bare file name in the working folder: /tmp/insn.json",
    };
    expect_client_checks(requests, "requests.txt");
}

TEST_F(DebugSpu, StatusKeysInOrderWithMaskedFields)
{
    spu_write(SPU_SPUCNT, 0xC000);
    Json j = run(R"({"cmd":"spu_status","id":4})");
    const std::vector<std::string> want = {
        "id", "ok", "ctrl", "active_mask", "main_l", "main_r", "cd_l", "cd_r", "key_on_count", "render_frames",
        "nonzero_frames", "last_peak", "peak", "cd_frames", "cd_push_frames", "cd_overflow_frames",
        "cd_underflow_frames", "pmon", "non", "eon", "endx", "irq_flag", "irq_addr", "reverb_on", "reverb_mbase",
        "reverb_cur", "capture_pos", "noise_lfsr", "sweep_l_mask", "sweep_r_mask", "sweep_main"};
    EXPECT_EQ(keys(j), want);
    EXPECT_EQ(j["ctrl"].text, "0xC000");
    // The text lengths pin the number of hex digits, prefix included: 8 characters are 0x and six
    // digits, one bit for each of 24 voices. In the same way irq_addr has five digits and
    // capture_pos three.
    EXPECT_EQ(j["active_mask"].text.size(), 8u);
    EXPECT_EQ(j["irq_addr"].text.size(), 7u);
    EXPECT_EQ(j["capture_pos"].text.size(), 5u);
    const std::string text = raw(R"({"cmd":"spu_status"})");
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");  // one line, no empty line after it
}

TEST_F(DebugSpu, VoicesListTwentyFourWithRegisters)
{
    spu_write(SPU_VOICE_BASE + 16 * 3 + 4, 0x1234);  // voice 3 pitch
    spu_write(SPU_VOICE_BASE + 16 * 3 + 6, 0x0200);  // voice 3 start, in 8-byte units
    Json j = run(R"({"cmd":"spu_voices","id":2})");
    ASSERT_TRUE(j["ok"].boolean);
    ASSERT_EQ(j["voices"].items.size(), 24u);
    // The voice number is checked against the position, so a client may index the array directly.
    for (size_t v = 0; v < 24; ++v) EXPECT_EQ(j["voices"][v]["v"].text, std::to_string(v));
    EXPECT_EQ(j["voices"][3]["pitch"].text, "0x1234");
    // The register value 0x0200 counts 8-byte units, so the reply shows the byte address 0x0200 *
    // 8 = 0x1000, padded to five digits.
    EXPECT_EQ(j["voices"][3]["start"].text, "0x01000");
    EXPECT_EQ(keys(j["voices"][0]).size(), 18u);
    // Writing pitch and start does not key a voice on, so the key-on mask is still empty.
    EXPECT_EQ(j["kon"].text, "0x000000");
}

TEST_F(DebugSpu, SoundRamReadIsCutAtItsEnd)
{
    uint8_t* ram = spu_get_ram_ptr();
    // Sound RAM is 524288 bytes, so this marks its last 16 with A0 to AF. Address 524280 is then
    // the byte A8, with just 8 bytes left before the end.
    for (uint32_t i = 0; i < 16; ++i) ram[524272 + i] = static_cast<uint8_t>(0xA0 + i);
    ram[0] = 0x5C;
    struct Case {
        const char* request;
        const char* addr;
        unsigned len;
        const char* hex;
    };
    // A read past the end is shortened, not wrapped to address 0 and not refused: 16 bytes from
    // 524280 give 8, and from 524288 give none. A length of 0 is raised to 1. Address -1 becomes
    // 0xFFFFFFFF, where adding the length in 32 bits would wrap round to a small number, so it
    // must still give an empty read.
    const Case cases[] = {
        {R"("addr":524280,"len":16)", "0x7FFF8", 8, "A8A9AAABACADAEAF"},
        {R"("addr":524288,"len":16)", "0x80000", 0, ""},
        {R"("addr":"0x7FFFF","len":4)", "0x7FFFF", 1, "AF"},
        {R"("len":0)", "0x00000", 1, "5C"},
        {R"("addr":-1)", "0xFFFFFFFF", 0, ""},
    };
    for (const Case& c : cases) {
        Json j = run(std::string(R"({"cmd":"spu_ram","id":1,)") + c.request + "}");
        EXPECT_EQ(j["addr"].text, c.addr) << c.request;
        EXPECT_EQ(j["len"].u64(), c.len) << c.request;
        EXPECT_EQ(j["hex"].text, c.hex) << c.request;
    }
    // A request without a length reads 16 bytes, and a larger one is capped at 4096.
    EXPECT_EQ(run(R"({"cmd":"spu_ram"})")["len"].text, "16");
    EXPECT_EQ(run(R"({"cmd":"spu_ram","len":5000})")["len"].text, "4096");
}

TEST_F(DebugSpu, SpuEventsEmptyThenKeyOnThenReset)
{
    Json empty = run(R"({"cmd":"spu_events","id":1})");
    EXPECT_EQ(empty["total"].text, "0");
    EXPECT_EQ(empty["count"].text, "0");
    // With no events the key must still hold an empty array, so a client can loop over it without
    // a special case.
    EXPECT_EQ(empty["events"].kind, Json::Array);
    EXPECT_TRUE(empty["events"].items.empty());

    // Events are stamped with this global frame counter. It is set to a recognisable value here
    // and put back to 0 at the end of the test.
    s_frame_count = 77;
    // The pitch has to be written before the key-on, because the KEYON event carries the voice's
    // pitch at that moment.
    spu_write(SPU_VOICE_BASE + 16 * 5 + 4, 0x0800);  // voice 5 pitch
    spu_write(SPU_KON_LO, 1u << 5);
    spu::event_record_irq(0x1230);
    Json j = run(R"({"cmd":"spu_events","count":10})");
    ASSERT_EQ(j["count"].text, "2");
    // Events are listed oldest first, so the key-on comes before the interrupt recorded after it.
    const Json& on = j["events"][0];
    EXPECT_EQ(on["kind"].text, "KEYON");
    EXPECT_EQ(on["v"].text, "5");
    EXPECT_EQ(on["pitch"].text, "0x0800");
    EXPECT_EQ(on["frame"].text, "77");
    EXPECT_EQ(j["events"][1]["kind"].text, "IRQ");
    EXPECT_EQ(j["events"][1]["addr"].text, "0x01230");
    const std::vector<std::string> want = {"seq", "frame", "kind", "v", "pitch", "addr",
                                           "adsr_lo", "adsr_hi", "vol_l", "vol_r"};
    EXPECT_EQ(keys(on), want);

    // The exact reply is compared because the blank line after it is part of the format;
    // spu_status, by contrast, ends with a single newline.
    EXPECT_EQ(raw(R"({"cmd":"spu_events_reset","id":3})"), "{\"id\":3,\"ok\":true}\n\n");
    EXPECT_EQ(run(R"({"cmd":"spu_events"})")["total"].text, "0");
    s_frame_count = 0;
}

TEST_F(DebugSpu, EventWindowsAfterTheRingsWrap)
{
    // Ten events more than the ring holds, so the oldest slots are overwritten and sequence
    // numbers no longer match slot positions.
    const uint64_t spu_total = SPU_EVENT_RING_SIZE + 10;
    // The mask keeps each address inside sound RAM and on an 8-byte boundary.
    for (uint64_t i = 0; i < spu_total; ++i) spu::event_record_irq(static_cast<uint32_t>(i & 0x7FFF8));
    Json s = run(R"({"cmd":"spu_events","count":5000})");
    EXPECT_EQ(s["total"].u64(), spu_total);
    ASSERT_EQ(s["count"].text, "4096");
    // The requested 5000 is capped at 4096, and the window holds the newest events: the first has
    // sequence total - 4096 and the last total - 1.
    EXPECT_EQ(s["events"][0]["seq"].u64(), spu_total - 4096);
    EXPECT_EQ(s["events"][4095]["seq"].u64(), spu_total - 1);

    const uint64_t audio_total = AUDIO_TRACE_EVENT_RING + 3;
    // The last argument equals the event's own sequence number, so the check on b below proves
    // that the slot read after the wrap belongs to the sequence number shown with it.
    for (uint64_t i = 0; i < audio_total; ++i) audio_trace_event(static_cast<int>(i % 12), -1, static_cast<uint32_t>(i));
    Json a = run(R"({"cmd":"audio_events","count":3})");
    EXPECT_EQ(a["total"].u64(), audio_total);
    ASSERT_EQ(a["count"].text, "3");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a["events"][k]["seq"].u64(), audio_total - 3 + k);
    const uint64_t last = audio_total - 1;
    // The signed argument -1 is printed as its 32-bit pattern.
    EXPECT_EQ(a["events"][2]["a"].text, "0xFFFFFFFF");
    char b[32];
    std::snprintf(b, sizeof(b), "0x%X", static_cast<uint32_t>(last));
    EXPECT_EQ(a["events"][2]["b"].text, b);
    // The cap for audio events is 8192, twice that of the SPU events.
    EXPECT_EQ(run(R"({"cmd":"audio_events","count":100000})")["count"].text, "8192");
}

TEST_F(DebugSpu, AudioEventKindNames)
{
    // Indexed by the numeric event kind. Kinds 0 and 12 lie just outside the named range 1 to 11
    // and must give a question mark instead of reading past the name table.
    const char* names[] = {"?", "REG", "RENDER", "SKIP", "UNDERRUN", "MUTE", "UNMUTE",
                           "CD_PUSH", "DMA", "XA_ZERO", "SINK_DROP", "DMA_READ", "?"};
    // The kind is also passed as the first argument, which is why event 10 shows 0xA there.
    for (int k = 0; k < 13; ++k) audio_trace_event(k, k, 0);
    Json a = run(R"({"cmd":"audio_events","count":13})");
    ASSERT_EQ(a["count"].text, "13");
    for (int k = 0; k < 13; ++k) EXPECT_EQ(a["events"][k]["kind"].text, names[k]) << k;
    EXPECT_EQ(a["events"][10]["a"].text, "0xA");
}

TEST_F(DebugSpu, AudioStatsNamesTheThreeTaps)
{
    audio_trace_set_tap_rate(AUDIO_TAP_HOST, 48000);
    // The ramp starts at 1 so that no frame is silent. The left samples run from 1 to 600, which
    // gives 600 non-zero frames and a peak of 600. Those above 256 are 257 to 600, so 344 count as
    // audible; 256 itself does not.
    push_ramp(AUDIO_TAP_CD_IN, 600, 1);
    Json j = run(R"({"cmd":"audio_stats","id":5})");
    ASSERT_EQ(j["taps"].items.size(), 3u);
    EXPECT_EQ(j["taps"][0]["name"].text, "spu_out");
    EXPECT_EQ(j["taps"][1]["name"].text, "cd_in");
    EXPECT_EQ(j["taps"][2]["name"].text, "host");
    EXPECT_EQ(j["taps"][1]["frames"].text, "600");
    EXPECT_EQ(j["taps"][1]["nonzero"].text, "600");
    EXPECT_EQ(j["taps"][1]["audible"].text, "344");  // samples above 256
    EXPECT_EQ(j["taps"][1]["peak"].text, "600");
    EXPECT_EQ(j["taps"][2]["rate"].text, "48000");
    const Json& out = j["out"];
    const std::vector<std::string> want = {"active", "mode", "host_rate", "fill_ms", "target_ms",
                                           "underruns", "overflow_drops", "correction"};
    EXPECT_EQ(keys(out), want);
    // Which mode is reported depends on how audio output is set up, so the test accepts either
    // name.
    EXPECT_TRUE(out["mode"].text == "legacy-push" || out["mode"].text == "bridge-pull");
    // These two checks fix the number of decimals by the distance from the point to the end: five
    // for the correction, one for fill_ms. A value such as 1.00000 has its point at 1 and a length
    // of 7.
    EXPECT_EQ(out["correction"].text.find('.') + 6, out["correction"].text.size());
    EXPECT_EQ(out["fill_ms"].text.find('.') + 2, out["fill_ms"].text.size());
}

TEST_F(DebugSpu, WavOfHundredFramesIsReadBySox)
{
    audio_trace_set_tap_rate(AUDIO_TAP_SPU_OUT, 44100);
    // The ramp starts at 5, so a window taken from the oldest frame can be told from one that
    // starts with silence. Without a start the dump takes the oldest 100 of the 1000 frames, with
    // left samples 5 to 104.
    push_ramp(AUDIO_TAP_SPU_OUT, 1000, 5);
    Json j = run(R"({"cmd":"audio_wav","id":6,"tap":0,"path":"tap0.wav","count":100})");
    ASSERT_TRUE(j["ok"].boolean) << j["err"].text;
    EXPECT_EQ(j["tap"].text, "0");
    EXPECT_EQ(j["frames"].text, "100");
    EXPECT_EQ(j["rate"].text, "44100");
    EXPECT_EQ(j["tap_total"].text, "1000");
    const std::string wav = read_file("tap0.wav");
    // 44 header bytes plus 100 frames of 4 bytes.
    ASSERT_EQ(wav.size(), 444u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(left_of_frame(wav, 0), 5);  // the oldest held frame
    EXPECT_EQ(left_of_frame(wav, 99), 104);

    // Has a separate program read the header, so a mistake shared by the writer and left_of_frame
    // cannot hide. The test needs sox on the path.
    platform::ProcessSpec spec;
    spec.argv = {"sox", "--i", "-s", "tap0.wav"};
    platform::Process proc;
    ASSERT_TRUE(platform::process_start(spec, proc));
    std::string out;
    // Read the output before waiting: a child whose output pipe is full would block and not exit.
    platform::process_read_output(proc, out);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    ASSERT_EQ(proc.exit_code, 0) << out;
    EXPECT_EQ(std::stol(out), 100);
}

TEST_F(DebugSpu, WavWindowsAfterTheTapWraps)
{
    // The ring holds 4194304 frames (0x400000), so 500 extra push out frames 0 to 499. The total
    // becomes 4194804 and the newest frame is 4194803.
    const uint32_t total = AUDIO_TRACE_TAP_FRAMES + 500;
    push_ramp(AUDIO_TAP_DRY, total);
    struct Case {
        const char* request;
        long long frames;
        int16_t first_left;
    };
    // A start is an absolute frame number, counted from the first frame ever pushed, and may be a
    // number or a hex or decimal string. From 4194802 just two frames remain, so a count of 10 is
    // cut to 2. The first left sample is the frame number modulo 65536: 4194304 gives 0 and
    // 4194802 gives 498.
    const Case cases[] = {
        {R"("start":0,"count":3)", 3, 500},                   // before the oldest: starts there
        {R"("start":"0x400000","count":"2")", 2, 0},          // frame 4,194,304 holds left 0
        {R"("start":4194802,"count":10)", 2, 4194802 & 0xFFFF}, // cut at the newest frame
        {R"("count":4)", 4, 500},                            // no start: the oldest held
    };
    for (const Case& c : cases) {
        Json j = run(std::string(R"({"cmd":"audio_wav","tap":3,"path":"w.wav",)") + c.request + "}");
        ASSERT_TRUE(j["ok"].boolean) << c.request << " " << j["err"].text;
        EXPECT_EQ(j["frames"].i64(), c.frames) << c.request;
        EXPECT_EQ(j["tap_total"].u64(), total);
        // Each case writes the same w.wav, so the size check also shows that a shorter dump fully
        // replaces a longer one.
        const std::string wav = read_file("w.wav");
        ASSERT_EQ(wav.size(), 44u + 4u * static_cast<size_t>(c.frames)) << c.request;
        EXPECT_EQ(left_of_frame(wav, 0), c.first_left) << c.request;
    }
}

TEST_F(DebugSpu, WavFailuresUseErrKeyAndWriteNothing)
{
    // Tap 0 holds frames 0 to 9, so a start of 10 is one past the newest and has to fail instead
    // of producing a WAV with no frames. Tap 1 is left empty on purpose, and taps -1 and 4 are out
    // of range.
    push_ramp(AUDIO_TAP_SPU_OUT, 10);
    struct Case {
        const char* request;
        const char* err;
    };
    const Case cases[] = {
        {R"("tap":0)", "missing path"},
        {R"("path":"a.wav","start":10)", "dump failed (bad tap/path or empty ring)"},
        {R"("path":"a.wav","start":"999")", "dump failed (bad tap/path or empty ring)"},
        {R"("path":"a.wav","tap":4)", "dump failed (bad tap/path or empty ring)"},
        {R"("path":"a.wav","tap":-1)", "dump failed (bad tap/path or empty ring)"},
        {R"("path":"a.wav","tap":1)", "dump failed (bad tap/path or empty ring)"},
        {R"("path":"../a.wav")", "not a bare file name in the working folder: ../a.wav"},
        {R"("path":"/tmp/a.wav")", "not a bare file name in the working folder: /tmp/a.wav"},
        {R"("path":"")", "not a bare file name in the working folder: "},
    };
    for (const Case& c : cases) {
        const std::string reply = raw(std::string(R"({"cmd":"audio_wav","id":8,)") + c.request + "}");
        Json j = parse_reply(reply);
        EXPECT_FALSE(j["ok"].boolean) << c.request;
        EXPECT_EQ(j["err"].text, c.err) << c.request;
        // audio_wav reports failures under err, while the dirty dump commands use error. Clients
        // depend on the difference, so the other key must be absent.
        EXPECT_EQ(j.find("error"), nullptr) << c.request;
        EXPECT_EQ(j["id"].text, "8");
    }
    // Checked after all the refusals together: none of them may have created a file, not even an
    // empty one.
    EXPECT_TRUE(other_files({}).empty());

    // A folder in the file's place: the write fails whole and leaves no temporary file.
    fs::create_directory("busy.wav");
    // Tap 0 has frames and the name is a bare one, so the write itself is the one thing that can
    // fail here, although the message is the shared one.
    Json j = run(R"({"cmd":"audio_wav","path":"busy.wav"})");
    EXPECT_EQ(j["err"].text, "dump failed (bad tap/path or empty ring)");
    EXPECT_TRUE(fs::is_directory("busy.wav"));
    EXPECT_EQ(other_files({"busy.wav"}), std::vector<std::string>{});
}

TEST_F(DebugSpu, TurboAudioSinkSwitch)
{
    // The switch is a global that the fixture does not reset, so the test restores it by hand.
    const int saved = g_turbo_audio_sink_enabled;
    EXPECT_EQ(raw(R"({"cmd":"turbo_audio_sink","id":2,"n":1})"),
              "{\"id\":2,\"ok\":true,\"enabled\":1,\"active\":0,\"discarded_spu_frames\":0}\n\n");
    // Any non-zero n is stored as 1. A request without n, as in the next line, reports the setting
    // and leaves it as it was.
    EXPECT_EQ(run(R"({"cmd":"turbo_audio_sink","n":5})")["enabled"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"turbo_audio_sink"})")["enabled"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"turbo_audio_sink","n":0})")["enabled"].text, "0");
    EXPECT_EQ(g_turbo_audio_sink_enabled, 0);
    g_turbo_audio_sink_enabled = saved;
}

TEST_F(DebugSpu, DirtyUnsupportedBeforeAndAfterAnAbort)
{
    // Taken on cleared state, where the reason pointer is null: the reply must then hold an empty
    // string and keep every key.
    const std::string before = raw(R"({"cmd":"dirty_ram_unsupported","id":1})");
    EXPECT_EQ(before, "{\"id\":1,\"ok\":true,\"aborts\":0,\"midblock\":0,\"entry\":\"0x00000000\","
                      "\"entry_ra\":\"0x00000000\",\"entry_sp\":\"0x00000000\",\"entry_insns\":0,"
                      "\"last_pc\":\"0x00000000\",\"last_insn\":\"0x00000000\",\"reason\":\"\"}\n\n");
    g_dirty_ram_aborts = 3;
    g_dirty_ram_last_unsupported_pc = 0x80012344;
    // The quotes inside the reason must be escaped in the reply, otherwise the JSON would end the
    // string early. Parsing has to give the same text back.
    g_dirty_ram_last_unsupported_reason = "cop \"2\" op";
    Json j = run(R"({"cmd":"dirty_ram_unsupported"})");
    EXPECT_EQ(j["aborts"].text, "3");
    EXPECT_EQ(j["last_pc"].text, "0x80012344");
    EXPECT_EQ(j["reason"].text, "cop \"2\" op");
}

// Fills the table with entries that print long, so the per-PC list cannot fit in one reply, and
// checks that it is cut between entries and that the keys after it still appear.
TEST_F(DebugSpu, DirtyStatsWithAFullPerPcTableStaysWellFormed)
{
    DirtyPcSlot* table = dirty_ram_pc_table_reserve();
    ASSERT_NE(table, nullptr);
    for (uint32_t i = 0; i < DIRTY_PC_TABLE_SIZE; ++i)
        table[i] = {0x80000000u + 4 * i, 0xFFFFFFFFFFFFull, 12345678901ull, 98765432101ull};
    // Slots with no dispatches are left out, so the list has to start with slot 1, at 0x80000004.
    table[0].dispatches = 0;  // skipped: no hits
    const std::string text = raw(R"({"cmd":"dirty_ram_stats","id":4})");
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    // Together the two limits show that the reply was filled to at least 30720 bytes, which means
    // the list really was cut, yet stayed below 32768.
    EXPECT_LT(text.size(), 32768u);
    EXPECT_GT(text.size(), 30719u);
    Json j = parse_reply(text);
    const size_t listed = j["per_pc"].items.size();
    // A range, not an exact number, because the count depends on how many bytes each entry takes.
    EXPECT_GT(listed, 250u);
    EXPECT_LT(listed, 400u);
    EXPECT_EQ(j["per_pc"][0]["pc"].text, "0x80000004");
    EXPECT_EQ(j["dirty_bitmap_words"].items.size(), 16u);
    EXPECT_EQ(j["text_modified_bitmap_words"].items.size(), 16u);
    EXPECT_EQ(j["text_diverged_bitmap_words"].items.size(), 16u);
    const std::vector<std::string> want = {
        "id", "ok", "blocks_run", "insns_run", "aborts", "guard_yields", "native_handoffs", "dirty_bitmap",
        "per_pc", "dirty_bitmap_words", "text_native_blocked", "text_diverged_pages", "text_exact_mismatches",
        "text_exact_last_range", "text_exact_last_len", "text_exact_last_mismatch", "text_exact_last_live",
        "text_exact_last_ref", "text_modified_bitmap_words", "text_diverged_bitmap_words"};
    EXPECT_EQ(keys(j), want);
}

TEST_F(DebugSpu, DirtyLogsEmptyAndWithBounds)
{
    // All three logs must give the same empty form, with an array present and both counts at zero.
    for (const char* cmd : {"dirty_block_log", "dirty_flow_log", "dirty_insn_log"}) {
        Json j = run(std::string(R"({"cmd":")") + cmd + R"(","id":2})");
        EXPECT_EQ(j["total"].text, "0") << cmd;
        EXPECT_EQ(j["available"].text, "0") << cmd;
        EXPECT_TRUE(j["entries"].items.empty()) << cmd;
        EXPECT_EQ(j["emitted"].text, "0") << cmd;
        const std::string text = raw(std::string(R"({"cmd":")") + cmd + R"("})");
        EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << cmd;
    }
    Json bounds = run(R"({"cmd":"dirty_block_log"})");
    EXPECT_EQ(bounds["target_lo"].text, "0x00000000");
    EXPECT_EQ(bounds["target_hi"].text, "0xFFFFFFFF");

    // The counter is the number of records made so far, so the newest record has sequence 3 when
    // it is 4. Just one record is held here: total is 4 but available is 1.
    g_dirty_ram_block_log_seq = 4;
    // The record is filled by position, and its last three values are sp, frame and t2. The reply
    // orders them differently, which is why t2 is checked by name below.
    g_dirty_ram_block_log = {3, 0x80020000, 0x80010008, 1, 2, 3, 4, 5, 6, 0x801FFF00, 99, 7};
    g_dirty_ram_flow_log_seq = 1;
    g_dirty_ram_flow_log = {0, 0x80020010, 0x80030000, 0x80020018, 1, 2, 3, 4, 0x801FFF00, 12};
    struct Case {
        const char* request;
        int emitted;
    };
    // The range includes its lower bound and excludes its upper one, and strings are read as hex
    // with or without 0x. For target 0x80020000 an upper bound of 80020004 matches and 80020000
    // does not. The flow log filters on the jump target and not on the pc: its pc 0x80020010 lies
    // below the bound 80030000, yet nothing is emitted.
    const Case cases[] = {
        {R"({"cmd":"dirty_block_log"})", 1},
        {R"({"cmd":"dirty_block_log","target_lo":"80020000","target_hi":"80020004"})", 1},
        {R"({"cmd":"dirty_block_log","target_hi":"0x80020000"})", 0},
        {R"({"cmd":"dirty_block_log","target_lo":"80020001"})", 0},
        {R"({"cmd":"dirty_flow_log","target_lo":"80030000"})", 1},
        {R"({"cmd":"dirty_flow_log","target_hi":"80030000"})", 0},
    };
    for (const Case& c : cases) {
        Json j = run(c.request);
        // The filter affects what is emitted and not what is available, so a client can tell an
        // empty log from a filter that matched nothing.
        EXPECT_EQ(j["available"].text, "1") << c.request;
        EXPECT_EQ(j["emitted"].text, std::to_string(c.emitted)) << c.request;
        EXPECT_EQ(j["entries"].items.size(), static_cast<size_t>(c.emitted)) << c.request;
    }
    Json b = run(R"({"cmd":"dirty_block_log"})");
    EXPECT_EQ(b["total"].text, "4");
    const std::vector<std::string> block_keys = {"seq", "target", "ra", "a0", "a1", "a2", "a3",
                                                 "sp",  "t0",     "t1", "t2", "frame"};
    EXPECT_EQ(keys(b["entries"][0]), block_keys);
    EXPECT_EQ(b["entries"][0]["t2"].text, "0x00000007");
    EXPECT_EQ(b["entries"][0]["sp"].text, "0x801FFF00");
    const std::vector<std::string> flow_keys = {"seq", "pc", "target", "ra", "a0", "a1", "a2", "a3", "sp", "frame"};
    EXPECT_EQ(keys(run(R"({"cmd":"dirty_flow_log"})")["entries"][0]), flow_keys);
}

TEST_F(DebugSpu, DirtyInsnLogBoundsAndChangedOnly)
{
    g_dirty_ram_insn_log_seq = 2;
    // Zeroed first, so every before and after pair is equal and the record counts as unchanged
    // until a test alters one of them.
    DirtyRamInsnLogRecord e{};
    e.seq = 1;
    e.pc = 0x80010000;
    e.insn = 0x27BDFFF0;
    // Equal but non-zero values show that changed_only compares the pair and does not merely look
    // for a non-zero register.
    e.before_s0 = 5;
    e.after_s0 = 5;
    e.k1 = 0x1234;
    e.transferred = 200;
    g_dirty_ram_insn_log = e;
    struct Case {
        const char* request;
        int emitted;
    };
    const Case cases[] = {
        {R"("pc_hi":"80010000")", 0},  // the upper bound is exclusive
        {R"("pc_hi":"80010004")", 1},
        {R"("pc_lo":"0x80010000")", 1},
        {R"("pc_lo":"80010004")", 0},
        {R"("changed_only":1)", 0},
        {R"("changed_only":0)", 1},
    };
    for (const Case& c : cases) {
        Json j = run(std::string(R"({"cmd":"dirty_insn_log",)") + c.request + "}");
        EXPECT_EQ(j["emitted"].text, std::to_string(c.emitted)) << c.request;
    }
    // Any non-zero value is reported back as 1.
    EXPECT_EQ(run(R"({"cmd":"dirty_insn_log","changed_only":7})")["changed_only"].text, "1");
    // A change in one saved register is enough for the record to pass the filter.
    g_dirty_ram_insn_log.after_s0 = 6;
    Json j = run(R"({"cmd":"dirty_insn_log","changed_only":1})");
    ASSERT_EQ(j["emitted"].text, "1");
    const Json& entry = j["entries"][0];
    EXPECT_EQ(keys(entry).size(), 27u);
    EXPECT_EQ(entry["insn"].text, "0x27BDFFF0");
    EXPECT_EQ(entry["k1"].text, "0x00001234");
    EXPECT_EQ(entry["transferred"].text, "200");
    EXPECT_EQ(keys(entry).back(), "transferred");
}

TEST_F(DebugSpu, DirtyDumpFiles)
{
    // Without a path the command picks its own file name. An empty log still writes a file,
    // holding an empty array, so a reader finds valid JSON and not a file from an earlier run.
    Json empty = parse_reply(raw(R"({"cmd":"dirty_block_dump_file","id":1})"));
    EXPECT_EQ(empty["file"].text, "dirty_block_log.json");
    EXPECT_EQ(empty["entries"].text, "0");
    EXPECT_EQ(read_file("dirty_block_log.json"), "[]\n");
    EXPECT_EQ(run(R"({"cmd":"dirty_insn_dump_file"})")["file"].text, "dirty_insn_log.json");
    EXPECT_EQ(read_file("dirty_insn_log.json"), "[]\n");

    g_dirty_ram_block_log_seq = 1;
    g_dirty_ram_block_log = {0, 0x80020000, 0x80010008, 1, 2, 3, 4, 5, 6, 0x801FFF00, 99, 7};
    const std::string reply = raw(R"({"cmd":"dirty_block_dump_file","id":2,"path":"block.json"})");
    EXPECT_EQ(reply, "{\"id\":2,\"ok\":true,\"file\":\"block.json\",\"entries\":1}\n\n");
    Json file = parse_reply(read_file("block.json"));
    ASSERT_EQ(file.items.size(), 1u);
    // The file puts t0 to t2 before sp, unlike the live reply, so the two key lists must be kept
    // apart.
    const std::vector<std::string> block_keys = {"seq", "target", "ra", "a0", "a1", "a2", "a3",
                                                 "t0",  "t1",     "t2", "sp", "frame"};
    EXPECT_EQ(keys(file[0]), block_keys);
    EXPECT_EQ(file[0]["frame"].text, "99");

    g_dirty_ram_insn_log_seq = 1;
    g_dirty_ram_insn_log = {};
    g_dirty_ram_insn_log.pc = 0x80010000;
    // Given a non-zero value so that its absence from the file below cannot be put down to the
    // register being zero. The file holds 20 keys per record against 27 in the live reply.
    g_dirty_ram_insn_log.k0 = 9;
    EXPECT_EQ(run(R"({"cmd":"dirty_insn_dump_file","path":"insn.json"})")["entries"].text, "1");
    Json insn = parse_reply(read_file("insn.json"));
    ASSERT_EQ(insn.items.size(), 1u);
    EXPECT_EQ(keys(insn[0]).size(), 20u);
    EXPECT_EQ(insn[0].find("k0"), nullptr);
    EXPECT_EQ(keys(insn[0]).back(), "transferred");
}

TEST_F(DebugSpu, DirtyDumpRefusalsAndFailedWrites)
{
    // The doubled escape leaves two backslashes in the request, which JSON reads as one, so the
    // name tested is a\b.json. A backslash is therefore refused like a slash, and so are the two
    // folder names.
    for (const char* name : {"../x.json", "/tmp/x.json", "a\\\\b.json", "..", "."}) {
        Json j = run(std::string(R"({"cmd":"dirty_block_dump_file","path":")") + name + "\"}");
        EXPECT_FALSE(j["ok"].boolean) << name;
        EXPECT_NE(j["error"].text.find("bare file name"), std::string::npos) << name;
    }
    EXPECT_TRUE(other_files({}).empty());

    // A folder in the file's place: refused whole, nothing left behind.
    fs::create_directory("dirty_insn_log.json");
    // No path is given, so the default name meets the folder created above. The failure must reach
    // the client under error, with the usual blank line after the reply.
    const std::string reply = raw(R"({"cmd":"dirty_insn_dump_file","id":7})");
    Json j = parse_reply(reply);
    EXPECT_FALSE(j["ok"].boolean);
    EXPECT_FALSE(j["error"].text.empty());
    EXPECT_EQ(reply.substr(reply.size() - 2), "\n\n");
    EXPECT_TRUE(fs::is_directory("dirty_insn_log.json"));
    EXPECT_EQ(other_files({"dirty_insn_log.json"}), std::vector<std::string>{});
}

} // namespace
