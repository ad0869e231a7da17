// Debug commands for the GPU, presentation, the widescreen engine, geometry correction and the GTE.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "debug_fixture.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "gpu/diagnostics_internal.h"
#include "gpu/env_switches.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "gte/gte.h"
#include "gte/gte_internal.h"
#include "json_reader.h"
#include "platform/platform.h"

namespace {

// Gives each GPU test a started debug server, a freshly initialised GPU and frame number 0. A test
// then makes traffic, either with real GP0 words or by writing records straight into a ring, sends
// a JSON command line, and checks the parsed reply down to the order of its keys. Widescreen
// state, the GP0 ring, the census and the frame counter are process-wide, so they are reset before
// and after each test. Settings outside that set, such as scanlines, PGXP or the backdrop globals,
// have to be saved and put back by the test that changes them.
class DebugGpu : public DebugServer {
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the resets follow gpu_init so that nothing it leaves in
        // these rings or counters reaches the test.
        DebugServer::SetUp();
        gpu_init();
        // None of the state or traffic of earlier tests.
        Corvantis::GTE::ws_reset_for_tests();
        gp0_ring_reset_for_tests(nullptr);
        gpu_ws_census_reset_for_tests(0);
        // Ring and census records take their frame from this counter. Tests set it by hand to
        // place traffic in a chosen frame, and a test that leaves it alone finds its records in
        // frame 0.
        s_frame_count = 0;
    }
    void TearDown() override
    {
        Corvantis::GTE::ws_reset_for_tests();
        gp0_ring_reset_for_tests(nullptr);
        gpu_ws_census_reset_for_tests(0);
        s_frame_count = 0;
    }
};

// Hands the line to the server's line runner directly, without the ask_line path that the loopback
// test uses. The reply is parsed, so later checks work on members and not on raw text.
Json run(const std::string& line)
{
    return parse_reply(debug_server_run_line_for_tests(line.c_str()));
}

// Returns the member names in the order the parser stored them. Comparing the result with a list
// therefore checks order, missing keys and extra keys in one step.
std::vector<std::string> keys(const Json& j)
{
    std::vector<std::string> out;
    for (const auto& m : j.members) out.push_back(m.first);
    return out;
}

// The error text is compared in full, so rewording a message in the server breaks the tests that
// use this helper. The request line is printed on failure to tell the calls apart.
void expect_error(const std::string& line, const char* text)
{
    const Json j = run(line);
    EXPECT_EQ(j["ok"].boolean, false) << line;
    EXPECT_EQ(j["error"].text, text) << line;
}

// Sends the words one by one, as a program would through the port. A call should hold complete
// packets: a packet cut short would take the first words of the next call as its remaining
// parameters.
void gp0(std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words) gpu_write_gp0(w);
}

// The callback that the tests pass to ws_adjust_x. Despite its name it answers 0 each time, so the
// factors expected below come from the aspect and dome settings alone.
int widened()
{
    return 0;
}

// Runs a test body in a fresh temporary folder, back in the old one afterwards.
class InTempFolder {
public:
    // The process id in the name keeps test processes running at the same time apart. A folder
    // left by an earlier run under the same id is removed first, so entries() lists only what this
    // test made. The working directory belongs to the whole process, so relative paths in the
    // server's code follow it too.
    InTempFolder()
    {
        old_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / ("corv_dbg_gpu_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~InTempFolder()
    {
        // Leaves the folder before deleting it, since some platforms refuse to remove the current
        // directory.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Returns bare names in whatever order the file system gives them, so a caller that compares
    // the list must sort it first.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::filesystem::path old_, dir_;
};

// Sent without any arguments by the loopback test. A new command added here only has to answer
// with valid JSON, its id and an ok member; it may refuse for want of a key as long as it says
// why.
const char* const kCommands[] = {
    "gpu_state",        "gpu_opcodes",      "gpu_ring_stats",      "gpu_frame_dump",      "gp1_dump",
    "a0_history",       "c0_history",       "capture_quads",       "get_quads",           "vram_peek",
    "present_ring",     "latency",          "vk_perf",             "scanline",            "ws_aspect",
    "ws_nw",            "ws_margin",        "ws_hud_mode",         "ws_far_threshold",    "ws_dome",
    "ws_dome_probe",    "ws_aspect_cone_site", "ws_backdrop_stretch", "ws_dbg_stretch",   "ws_backdrop_margin",
    "ws_backdrop_ring", "ws_ui_groups",     "ws_census",           "vorn_freshfix",       "pgxp",
    "geom_correction",  "gte_state",        "gte_ring_dump",       "gte_intpl_dump",      "gte_frame_stats",
    "gte_latch_dump",
};

} // namespace

TEST_F(DebugGpu, EveryCommandAnswersValidJsonOverLoopback)
{
    // The id grows by one for each command, so a late or repeated reply to an earlier command
    // shows up as a mismatch.
    int id = 100;
    for (const char* name : kCommands) {
        const std::string reply = ask_line("{\"cmd\":\"" + std::string(name) + "\",\"id\":" + std::to_string(id) + "}");
        Json j;
        // Must be an ASSERT, because the lookups below make no sense on a reply that did not
        // parse.
        ASSERT_TRUE(JsonReader(reply).parse(&j)) << name << ": " << reply;
        EXPECT_EQ(j["id"].i64(), id) << name;
        ASSERT_NE(j.find("ok"), nullptr) << name;
        if (!j["ok"].boolean) {
            EXPECT_FALSE(j["error"].text.empty()) << name;
        }
        ++id;
    }
    // The commands that fail without their keys answer with them.
    const char* const with_keys[] = {
        "{\"cmd\":\"gpu_frame_dump\",\"frame\":0}", "{\"cmd\":\"ws_aspect\",\"num\":4,\"den\":3}",
        "{\"cmd\":\"ws_margin\",\"value\":-1}",     "{\"cmd\":\"ws_hud_mode\",\"tag_rects\":0}",
        "{\"cmd\":\"ws_census\",\"action\":\"off\"}", "{\"cmd\":\"latency\",\"raw\":1}",
    };
    // Here a refusal is a failure. The values are mild ones: 4:3 gives a squash factor of 1/1, -1
    // clears the margin override and the census is switched off.
    for (const char* line : with_keys) {
        const Json j = parse_reply(ask_line(line));
        EXPECT_TRUE(j["ok"].boolean) << line;
    }
}

// ---- GPU state ----

TEST_F(DebugGpu, GpuStateKeysInOrder)
{
    const Json j = run("{\"cmd\":\"gpu_state\",\"id\":4}");
    const std::vector<std::string> want = {
        "id",      "ok",       "display_x", "display_y",  "width",    "height",   "screen_offset_y", "depth",
        "depth24", "disabled", "h_display", "v_display",  "hres1",    "hres2",    "gpustat",         "gp0_writes",
        "gp0_nop", "gp0_fill", "gp0_draw",  "gp0_env",    "gp0_copy", "draw_area", "draw_offset",    "vertical_split",
        "ws"};
    // Key order is part of the check, so a new member of the reply has to be added to the list at
    // its exact place.
    EXPECT_EQ(keys(j), want);
    EXPECT_EQ(j["depth"].i64(), 15);
    // Ten characters are "0x" and eight hex digits, so leading zeros are kept.
    EXPECT_EQ(j["gpustat"].text.size(), 10u);
    EXPECT_EQ(j["draw_area"].items.size(), 4u);
    EXPECT_EQ(keys(j["vertical_split"]), (std::vector<std::string>{"active", "left_age", "right_age"}));
    const std::vector<std::string> ws = {"configured",     "active",        "game_mode",     "present_native_43",
                                         "x_margin",       "activation_margin", "squash",    "mode",
                                         "nw_extra",       "cur_frame",     "last_tag_frame", "last_3d_frame",
                                         "gte_verts",      "last_world3d_frame", "ovh_prims", "last_ovh_frame",
                                         "auto_ui",        "aspect_cone",   "terrain_angle"};
    EXPECT_EQ(keys(j["ws"]), ws);
    // 4294967295 is 2^32 - 1. Comparing the digits as text also shows that the value is printed
    // unsigned, as a signed print would give -1.
    EXPECT_EQ(j["ws"]["auto_ui"]["ot_rank"].text, "4294967295") << "no rank set";
    EXPECT_EQ(j["ws"]["aspect_cone"]["queue_highwater"].items.size(), 3u);
    EXPECT_EQ(keys(j["ws"]["terrain_angle"]),
              (std::vector<std::string>{"calls", "identity_43", "max_vanilla", "max_widened"}));
}

TEST_F(DebugGpu, OpcodesEmptyWithoutTraffic)
{
    // The counters are process-wide: none of the traffic of earlier tests.
    gpu_counters_reset_for_tests();
    const Json j = run("{\"cmd\":\"gpu_opcodes\",\"id\":6}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "opcodes"}));
    // With nothing counted the member is still present as an empty object, so a client can walk it
    // without a special case.
    EXPECT_EQ(j["opcodes"].kind, Json::Object);
    EXPECT_TRUE(j["opcodes"].members.empty());
}

TEST_F(DebugGpu, OpcodeCountsNameOpcodesInHex)
{
    const Json before = run("{\"cmd\":\"gpu_opcodes\"}");
    ASSERT_EQ(before["opcodes"].kind, Json::Object);
    // An opcode with no count has no member at all, so its absence is read as 0. The starting
    // value is needed because other tests may already have sent 0xE1 in this process.
    const unsigned long long e1 = before["opcodes"].find("0xE1") ? before["opcodes"]["0xE1"].u64() : 0;
    // The opcode is the top byte of the word, so both writes count under 0xE1. A start of 3, for
    // example, must give 5 afterwards.
    gpu_write_gp0(0xE1000000);
    gpu_write_gp0(0xE1000000);
    const Json after = run("{\"cmd\":\"gpu_opcodes\"}");
    EXPECT_EQ(after["opcodes"]["0xE1"].u64(), e1 + 2);
    for (const auto& m : after["opcodes"].members) {
        // The names are "0x" and two digits, and opcodes with a zero count are left out of the
        // reply.
        EXPECT_EQ(m.first.size(), 4u);
        EXPECT_NE(m.second.u64(), 0u) << m.first;
    }
}

TEST_F(DebugGpu, GpuRingStatsAndFrameDump)
{
    Json j = run("{\"cmd\":\"gpu_ring_stats\"}");
    // SetUp has just reset the ring. Both frame numbers read 0 while it is empty, so only total
    // tells an empty ring from one that holds frame 0.
    EXPECT_EQ(j["total"].u64(), 0u);
    EXPECT_EQ(j["capacity"].u64(), 1048576u);
    EXPECT_EQ(j["max_words"].u64(), 12u);
    EXPECT_EQ(j["oldest_frame"].u64(), 0u);
    EXPECT_EQ(j["newest_frame"].u64(), 0u);

    s_frame_count = 5;
    // A flat triangle: opcode 0x20 with its colour, then three vertices with y in the high half
    // and x in the low half. The packets here go straight to the ring recorder and not through the
    // GP0 port.
    const uint32_t tri[4] = {0x20102030, 0x00010002, 0x00030004, 0x00050006};
    gp0_ring_record(tri, 4);
    // A VRAM-to-VRAM copy: command, source (0,0), target (16,16) and size 2x2. It is here because
    // copy entries carry extra members in the dump.
    const uint32_t copy[4] = {0x80000000, 0, 0x00100010, 0x00020002};
    gp0_ring_record(copy, 4);
    s_frame_count = 6;
    gp0_ring_record(tri, 4);

    j = run("{\"cmd\":\"gpu_ring_stats\"}");
    // Two records belong to frame 5 and one to frame 6, with sequences 0, 1 and 2.
    EXPECT_EQ(j["total"].u64(), 3u);
    EXPECT_EQ(j["oldest_frame"].u64(), 5u);
    EXPECT_EQ(j["newest_frame"].u64(), 6u);

    j = run("{\"cmd\":\"gpu_frame_dump\",\"frame\":5}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "frame", "count", "max_words", "entries"}));
    ASSERT_EQ(j["count"].i64(), 2);
    const Json& e0 = j["entries"][0];
    // The triangle's entry has exactly these keys. The copy's entry below adds "csp" and "bld", so
    // a reader must not expect them on all entries.
    EXPECT_EQ(keys(e0), (std::vector<std::string>{"seq", "op", "n", "src", "ot", "pc", "func", "ra", "w"}));
    EXPECT_EQ(e0["op"].text, "0x20");
    EXPECT_EQ(e0["n"].u64(), 4u);
    ASSERT_EQ(e0["w"].items.size(), 4u);
    EXPECT_EQ(e0["w"][3].text, "0x00050006");
    const Json& e1 = j["entries"][1];
    EXPECT_EQ(e1["op"].text, "0x80");
    // Sequences count over the whole ring and do not restart with each frame. The first record of
    // frame 6 would have sequence 2.
    EXPECT_EQ(e1["seq"].u64(), 1u);
    ASSERT_NE(e1.find("csp"), nullptr);
    EXPECT_EQ(e1["bld"].kind, Json::Array);

    j = run("{\"cmd\":\"gpu_frame_dump\",\"frame\":5,\"count\":0}");
    EXPECT_EQ(j["count"].i64(), 1) << "count 0 is taken as 1";
    // A frame with no records is not an error: the reply is ok with an empty list. Only an absent
    // or negative frame is refused, and both get the same message.
    j = run("{\"cmd\":\"gpu_frame_dump\",\"frame\":99}");
    EXPECT_EQ(j["count"].i64(), 0);
    EXPECT_TRUE(j["entries"].items.empty());
    expect_error("{\"cmd\":\"gpu_frame_dump\"}", "missing frame");
    expect_error("{\"cmd\":\"gpu_frame_dump\",\"frame\":-1}", "missing frame");
}

TEST_F(DebugGpu, FrameDumpKeepsAtMostTwelveWordsAndMarksLongCommands)
{
    // The initialiser sets only the first word, opcode 0x2C; the loop numbers the other 299. The
    // record lands in frame 0, where SetUp left the counter.
    uint32_t words[300] = {0x2C000000};
    for (uint32_t i = 1; i < 300; ++i) words[i] = i;
    gp0_ring_record(words, 300);
    const Json j = run("{\"cmd\":\"gpu_frame_dump\",\"frame\":0}");
    ASSERT_EQ(j["count"].i64(), 1);
    // The two limits are separate: of 300 words the entry keeps the first 12 and reports a length
    // of 255. So n above 12 means the words were cut, and 255 means 255 or more.
    EXPECT_EQ(j["entries"][0]["n"].u64(), 255u);
    EXPECT_EQ(j["entries"][0]["w"].items.size(), 12u);
}

// ---- GP1 trace ----

namespace {

// Fills the trace as if count writes had happened, without going through the GPU. Sequence s goes
// to slot s % cap, and frame f gets sequences 1000f to 1000f + 999. The ring must be reserved
// beforehand.
void gp1_fill(uint64_t count)
{
    auto* ring = static_cast<Gp1TraceRecord*>(debug_ring(RING_GP1_TRACE));
    const uint32_t cap = debug_ring_entries(RING_GP1_TRACE);
    for (uint64_t s = 0; s < count; ++s) {
        Gp1TraceRecord& r = ring[s % cap];
        r = Gp1TraceRecord{};
        r.seq = s;
        r.value = static_cast<uint32_t>(s);
        r.frame = static_cast<uint32_t>(s / 1000);
    }
    // The total and the head must agree with the slots, as the dump finds records through them.
    // After cap + 10 writes, slots 0 to 9 hold the newest records and the head is 10, the slot of
    // the oldest.
    s_gp1_trace_seq = count;
    s_gp1_trace_head = static_cast<uint32_t>(count % cap);
}

// Drops the records, the total and the head together. Resetting only the counters would leave
// slots with old sequences that could match again once the total grows.
void gp1_clear()
{
    platform::memory_discard(debug_ring(RING_GP1_TRACE), sizeof(Gp1TraceRecord) * debug_ring_entries(RING_GP1_TRACE));
    s_gp1_trace_seq = 0;
    s_gp1_trace_head = 0;
}

} // namespace

// No fixture: the ring as before the server starts.
TEST(DebugGpuBeforeInit, Gp1DumpWithoutTheRing)
{
    // Released explicitly, because an earlier test in the same process may have started the server
    // and reserved the ring. A fixture test would reserve it in SetUp and never reach this error.
    debug_ring_release_for_tests(RING_GP1_TRACE);
    expect_error("{\"cmd\":\"gp1_dump\"}", "gp1 trace not initialized");
}

TEST_F(DebugGpu, Gp1DumpEmptyRing)
{
    ASSERT_NE(debug_ring(RING_GP1_TRACE), nullptr) << "reserved when the server starts";
    // Starting the server only guarantees that the ring exists. The contents are cleared here so
    // that the zero totals do not depend on earlier tests.
    gp1_clear();
    const Json j = run("{\"cmd\":\"gp1_dump\",\"id\":2}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "total", "available", "entries", "emitted"}));
    EXPECT_EQ(j["total"].u64(), 0u);
    EXPECT_EQ(j["available"].u64(), 0u);
    EXPECT_TRUE(j["entries"].items.empty());
    EXPECT_EQ(j["emitted"].u64(), 0u);
}

TEST_F(DebugGpu, Gp1DumpWindowsAfterTheRingWraps)
{
    const uint64_t cap = debug_ring_entries(RING_GP1_TRACE);
    // Ten writes more than the ring holds overwrite sequences 0 to 9, leaving 10 to cap + 9.
    gp1_fill(cap + 10);
    Json j = run("{\"cmd\":\"gp1_dump\",\"count\":2}");
    EXPECT_EQ(j["total"].u64(), cap + 10);
    EXPECT_EQ(j["available"].u64(), cap);
    ASSERT_EQ(j["emitted"].u64(), 2u);
    EXPECT_EQ(j["entries"][0]["seq"].u64(), 10u) << "oldest held";
    EXPECT_EQ(j["entries"][1]["seq"].u64(), 11u);
    // gp1_fill stores the sequence as the value too, so sequence 11 must read back as 0x0000000B.
    EXPECT_EQ(j["entries"][1]["val"].text, "0x0000000B");
    EXPECT_EQ(keys(j["entries"][0]), (std::vector<std::string>{"seq", "val", "func", "pc", "cpu_pc", "ra", "sp", "a0",
                                                                "a1", "sr", "epc", "frame"}));

    j = run("{\"cmd\":\"gp1_dump\",\"count\":3,\"newest\":1}");
    // With newest set the list runs backwards from the last record: cap + 9, cap + 8, cap + 7.
    ASSERT_EQ(j["emitted"].u64(), 3u);
    EXPECT_EQ(j["entries"][0]["seq"].u64(), cap + 9);
    EXPECT_EQ(j["entries"][2]["seq"].u64(), cap + 7);

    // Frame 3 holds sequences 3000-3999.
    j = run("{\"cmd\":\"gp1_dump\",\"frame_lo\":3,\"frame_hi\":3,\"count\":524288}");
    // The count asked for is far above 1000, so only the frame window limits the result. Both ends
    // of the window are inclusive, since frame_lo and frame_hi are equal.
    ASSERT_EQ(j["emitted"].u64(), 1000u);
    EXPECT_EQ(j["entries"][0]["seq"].u64(), 3000u);
    EXPECT_EQ(j["entries"][999]["frame"].u64(), 3u);

    // A slot whose stored sequence is not the one sought is skipped.
    auto* ring = static_cast<Gp1TraceRecord*>(debug_ring(RING_GP1_TRACE));
    // Slot 10 should hold sequence 10, the oldest. With a wrong number in it the dump moves on to
    // 11, and count still yields one entry: it counts records given out, not slots looked at.
    ring[10].seq = 3;
    j = run("{\"cmd\":\"gp1_dump\",\"count\":1}");
    EXPECT_EQ(j["entries"][0]["seq"].u64(), 11u);
    // The resets in this fixture do not cover the GP1 trace, so the made-up records are removed
    // here.
    gp1_clear();
}

// ---- transfer histories, quads and VRAM ----

TEST_F(DebugGpu, UploadAndReadHistoriesAndVramPeek)
{
    // Both histories run on across tests. The count before the transfer is also the index of the
    // entry this test adds.
    const int a0_before = gpu_get_a0_count();
    const int c0_before = gpu_get_c0_count();
    s_frame_count = 9;
    // An upload to x 4, y 2 of 2 by 1 pixels. Its single data word holds two pixels, the low half
    // first: 0x001F goes to x 4 and 0x7FFF to x 5.
    for (uint32_t w : {0xA0000000u, (2u << 16) | 4u, (1u << 16) | 2u, 0x7FFF001Fu}) gpu_write_gp0(w);
    // The same rectangle is read back. Two pixels fit in one word, so the single GPUREAD below
    // takes the whole transfer.
    for (uint32_t w : {0xC0000000u, (2u << 16) | 4u, (1u << 16) | 2u}) gpu_write_gp0(w);
    EXPECT_EQ(gpu_read_gpuread(), 0x7FFF001Fu);

    Json j = run("{\"cmd\":\"a0_history\"}");
    ASSERT_EQ(j["count"].i64(), a0_before + 1);
    const Json& up = j["uploads"][static_cast<size_t>(a0_before)];
    EXPECT_EQ(keys(up), (std::vector<std::string>{"i", "x", "y", "w", "h", "fw0", "fw1", "words", "func", "sp", "ra",
                                                  "s1", "s2", "a0", "a1", "frame", "stk"}));
    EXPECT_EQ(up["x"].i64(), 4);
    EXPECT_EQ(up["y"].i64(), 2);
    EXPECT_EQ(up["w"].i64(), 2);
    EXPECT_EQ(up["fw0"].text, "0x7FFF001F");
    EXPECT_EQ(up["frame"].u64(), 9u);
    EXPECT_EQ(up["stk"].items.size(), 10u);

    j = run("{\"cmd\":\"c0_history\"}");
    ASSERT_EQ(j["count"].i64(), c0_before + 1);
    const Json& rd = j["reads"][static_cast<size_t>(c0_before)];
    EXPECT_EQ(keys(rd), (std::vector<std::string>{"i", "x", "y", "w", "h", "func", "sp", "s1", "fw0", "fw1", "reads"}));
    EXPECT_EQ(rd["x"].i64(), 4);

    j = run("{\"cmd\":\"vram_peek\",\"x\":3,\"y\":2,\"w\":4}");
    // Four pixels from x 3, each printed as four lowercase hex digits of its 16-bit value: 0000 at
    // x 3, 001f at x 4, 7fff at x 5, 0000 at x 6. Leaving out h gives one row.
    EXPECT_EQ(j["hex"].text, "0000001f7fff0000");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "x", "y", "w", "h", "hex"}));
}

TEST_F(DebugGpu, VramPeekClampsAndReadsZeroOutsideVram)
{
    // VRAM is 1024 by 512 pixels, so this is its last pixel. Together with (0,0) it marks the two
    // corners where a peek can run over the edge.
    gr_vram_write(1023, 511, 0xABCD);
    gr_vram_write(0, 0, 0x1234);
    Json j = run("{\"cmd\":\"vram_peek\",\"w\":500,\"h\":0}");
    // The width is cut from 500 to 128 and the height raised from 0 to 1. The reply names the size
    // actually used, which a client needs to split the hex into rows.
    EXPECT_EQ(j["w"].i64(), 128);
    EXPECT_EQ(j["h"].i64(), 1);
    EXPECT_EQ(j["hex"].text.size(), 128u * 4);
    EXPECT_EQ(j["hex"].text.substr(0, 4), "1234");
    j = run("{\"cmd\":\"vram_peek\",\"x\":1022,\"y\":510,\"w\":3,\"h\":3}");
    // Columns 1022 to 1024 and rows 510 to 512. Only the middle pixel of the middle row is the one
    // written; column 1024 and row 512 lie outside and read as 0.
    EXPECT_EQ(j["hex"].text, "000000000000" "0000abcd0000" "000000000000");
    j = run("{\"cmd\":\"vram_peek\",\"x\":-1,\"w\":2}");
    EXPECT_EQ(j["hex"].text, "00001234") << "negative coordinates read 0, not wrap";
}

TEST_F(DebugGpu, ShadedQuadCapture)
{
    // Opens the drawing area from (0,0) to (1023,511), the bottom packed as 511 << 10 beside the
    // right edge, so the quads lie fully inside it.
    gp0({0xE3000000, 0xE4000000 | (511u << 10) | 1023u});
    auto quad = [] {
        // Opcode 0x38 is a shaded quad: four pairs of colour and vertex, eight words. The corners
        // are (0,0), (16,0), (0,16) and (16,16).
        gp0({0x38102030, 0x00000000, 0x00405060, 0x00000010, 0x00708090, 0x00100000, 0x00A0B0C0, 0x00100010});
    };
    // Arms the capture, so it must come before the quad is drawn.
    Json j = run("{\"cmd\":\"capture_quads\",\"id\":3}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok"}));
    quad();
    j = run("{\"cmd\":\"get_quads\"}");
    ASSERT_EQ(j["count"].i64(), 1);
    const Json& q = j["quads"][0];
    // The list is x0, y0, x1, y1 and so on, which puts x1 at index 2 and y2 at index 5.
    ASSERT_EQ(q["v"].items.size(), 8u);
    EXPECT_EQ(q["v"][2].i64(), 16) << "x1";
    EXPECT_EQ(q["v"][5].i64(), 16) << "y2";
    ASSERT_EQ(q["c"].items.size(), 4u);
    // The first colour shares its word with the opcode; the reply shows only the low 24 bits,
    // without the 0x38.
    EXPECT_EQ(q["c"][0].text, "0x102030");
    EXPECT_EQ(q["c"][3].text, "0xA0B0C0");
    // The capture is off now: a later quad is not added, and the last set is answered again.
    quad();
    j = run("{\"cmd\":\"get_quads\"}");
    EXPECT_EQ(j["count"].i64(), 1);
}

// ---- presentation ----

TEST_F(DebugGpu, PresentRingWindowsAfterWrapping)
{
    // The total is not reset between tests, so the sequences below are worked out from this start.
    const uint64_t start = present_ring_total();
    // Five more commits than the ring holds. The loop index serves as source width, and index plus
    // one as output width, so each event can be traced back to its commit.
    for (int i = 0; i < PRESENT_RING_SIZE + 5; ++i)
        present_ring_commit(i % 5, static_cast<uint16_t>(i), 240, static_cast<uint16_t>(i + 1));
    const uint64_t total = present_ring_total();
    ASSERT_EQ(total, start + PRESENT_RING_SIZE + 5);

    Json j = run("{\"cmd\":\"present_ring\",\"n\":0}");
    EXPECT_EQ(j["total"].u64(), total);
    ASSERT_EQ(j["events"].items.size(), 1u) << "n 0 lists the newest only";
    const Json& e = j["events"][0];
    ASSERT_EQ(e.items.size(), 13u);
    EXPECT_EQ(e[0].u64(), total - 1);
    // The last loop index: the loop runs from 0 to PRESENT_RING_SIZE + 4.
    const int last = PRESENT_RING_SIZE + 4;
    EXPECT_EQ(e[3].u64(), static_cast<uint64_t>(last + 1)) << "output width";
    EXPECT_EQ(e[4].u64(), static_cast<uint64_t>(last)) << "source width";
    EXPECT_EQ(e[5].u64(), 240u);
    EXPECT_EQ(e[8].u64(), 0u);

    j = run("{\"cmd\":\"present_ring\",\"n\":5000}");
    // A request for more than the ring holds gives the whole ring, oldest event first.
    ASSERT_EQ(j["events"].items.size(), static_cast<size_t>(PRESENT_RING_SIZE));
    EXPECT_EQ(j["events"][0][0].u64(), total - PRESENT_RING_SIZE) << "oldest held";

    j = run("{\"cmd\":\"present_ring\",\"n\":5}");
    ASSERT_EQ(j["events"].items.size(), 5u);
    const char* const paths[] = {"blank", "native43", "wide", "canonical", "?"};
    for (size_t k = 0; k < 5; ++k) {
        // Sequence minus start gives back the loop index, and index % 5 is the path that was
        // committed. Five neighbouring events cover each remainder once; path 4 has no name and
        // shows as "?".
        const uint64_t i = j["events"][k][0].u64() - start;
        EXPECT_EQ(j["events"][k][2].text, paths[i % 5]) << i;
    }
}

TEST_F(DebugGpu, LatencyVkPerfAndScanlines)
{
    Json j = run("{\"cmd\":\"latency\"}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "summary"}));
    EXPECT_EQ(j["summary"].kind, Json::Object);
    j = run("{\"cmd\":\"latency\",\"raw\":1,\"count\":4}");
    // The frames list appears only when raw is asked for; the plain reply ends with the summary.
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "summary", "frames"}));
    EXPECT_EQ(j["frames"].kind, Json::Array);

    j = run("{\"cmd\":\"vk_perf\"}");
    EXPECT_EQ(j["vk_perf"].kind, Json::Array);
    // The member is an empty array here, not absent.
    EXPECT_TRUE(j["vk_perf"].items.empty());

    float old_strength = 0.0f;
    // Scanline settings outlive the test, so both the switch and the strength are read now and put
    // back at the end.
    const int old_on = psx_video_get_scanlines(&old_strength);
    j = run("{\"cmd\":\"scanline\",\"on\":1,\"pct\":40}");
    EXPECT_EQ(j["scanlines"].i64(), 1);
    EXPECT_EQ(j["strength_pct"].u64(), 40u);
    // A percentage out of range is ignored and not cut to 100. The switch is absent here, which
    // also leaves it alone.
    j = run("{\"cmd\":\"scanline\",\"pct\":150}");
    EXPECT_EQ(j["scanlines"].i64(), 1) << "on is kept";
    EXPECT_EQ(j["strength_pct"].u64(), 40u) << "pct 150 keeps the strength";
    j = run("{\"cmd\":\"scanline\",\"on\":0,\"pct\":0}");
    EXPECT_EQ(j["scanlines"].i64(), 0);
    // Zero is a real strength and is stored, unlike the out-of-range value above.
    EXPECT_EQ(j["strength_pct"].u64(), 0u);
    j = run("{\"cmd\":\"scanline\",\"on\":7}");
    EXPECT_EQ(j["scanlines"].i64(), 1) << "any value but 0 and -1 switches on";
    psx_video_set_scanlines(old_on, old_strength);
}

// ---- widescreen ----

TEST_F(DebugGpu, AspectSetsTheGteXFactor)
{
    // A lone num is refused, as is a num of 0 below: both parts are needed and must be positive.
    expect_error("{\"cmd\":\"ws_aspect\",\"num\":16}", "need num>0 den>0 (4 3 = squash off)");
    expect_error("{\"cmd\":\"ws_aspect\",\"num\":0,\"den\":9}", "need num>0 den>0 (4 3 = squash off)");
    Json j = run("{\"cmd\":\"ws_aspect\",\"num\":16,\"den\":9}");
    EXPECT_EQ(j["num"].i64(), 16);
    EXPECT_EQ(j["den"].i64(), 9);
    // The factor is 4:3 divided by the new aspect: (4 * 9) / (3 * 16) = 36/48 = 3/4, and 4000 *
    // 3/4 = 3000. Checking ws_adjust_x shows that the command reaches the GTE and does not just
    // echo its numbers.
    EXPECT_EQ(Corvantis::GTE::ws_adjust_x(4000, 100, widened), 3000) << "factor 3/4";
    run("{\"cmd\":\"ws_aspect\",\"num\":4,\"den\":3}");
    EXPECT_EQ(Corvantis::GTE::ws_adjust_x(4000, 100, widened), 4000) << "factor 1/1";
}

TEST_F(DebugGpu, FarThresholdReadsAndResetsStatistics)
{
    Json j = run("{\"cmd\":\"ws_far_threshold\",\"t\":1234}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "threshold", "sz_min", "sz_max", "sz_n", "sz_far"}));
    EXPECT_EQ(j["threshold"].i64(), 1234);
    j = run("{\"cmd\":\"ws_far_threshold\"}");
    // No vertices have been transformed, so the sample count is 0 and the minimum reads 0 as well.
    // A client should look at sz_n before it trusts sz_min.
    EXPECT_EQ(j["sz_n"].u64(), 0u);
    EXPECT_EQ(j["sz_min"].i64(), 0);
    // -123456789 stands for "no value given". It has to be such an odd number because ordinary
    // negative thresholds are accepted, as -5 shows below.
    j = run("{\"cmd\":\"ws_far_threshold\",\"t\":-123456789}");
    EXPECT_EQ(j["threshold"].i64(), 1234) << "the sentinel only reports";
    j = run("{\"cmd\":\"ws_far_threshold\",\"t\":-5}");
    EXPECT_EQ(j["threshold"].i64(), -5);
}

TEST_F(DebugGpu, DomeExpansion)
{
    Json j = run("{\"cmd\":\"ws_dome\"}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "on", "num", "den"}));
    EXPECT_EQ(j["on"].i64(), 1);
    EXPECT_EQ(j["num"].i64(), 16);
    EXPECT_EQ(j["den"].i64(), 9);
    // The dome factor works the other way round from the squash: the dome's aspect divided by 4:3,
    // so (16 * 3) / (9 * 4) = 4/3 and 36 becomes 48.
    EXPECT_EQ(Corvantis::GTE::ws_adjust_x(36, 900, widened), 48) << "factor 4/3";
    j = run("{\"cmd\":\"ws_dome\",\"num\":4,\"den\":3}");
    EXPECT_EQ(j["num"].i64(), 4);
    EXPECT_EQ(j["den"].i64(), 3);
    EXPECT_EQ(Corvantis::GTE::ws_adjust_x(36, 900, widened), 36) << "factor 1/1";
    j = run("{\"cmd\":\"ws_dome\",\"on\":5,\"num\":16,\"den\":9}");
    // Values other than 0 are reported as 1. Setting 16:9 again matters for the next step, which
    // must show the switch and not the ratio turning the expansion off.
    EXPECT_EQ(j["on"].i64(), 1);
    run("{\"cmd\":\"ws_dome\",\"on\":0}");
    EXPECT_EQ(Corvantis::GTE::ws_adjust_x(36, 900, widened), 36);
}

TEST_F(DebugGpu, DomeProbeSortsByCountKeepingSlotOrderForTies)
{
    Json j = run("{\"cmd\":\"ws_dome_probe\",\"on\":1,\"thr\":100}");
    EXPECT_EQ(j["n"].i64(), 0);
    // Plays one vertex from a given caller. The latch must be set before ws_adjust_x, because the
    // probe files the vertex under the return address it finds there.
    auto hit = [](uint32_t ra, uint16_t sz) {
        Corvantis::GTE::ws_caller_latch() = ra;
        Corvantis::GTE::ws_adjust_x(10, sz, widened);
    };
    hit(0x80010000, 200);
    hit(0x80020000, 300);
    hit(0x80030000, 400);
    hit(0x80030000, 500);
    hit(0x80040000, 50); // below the threshold
    j = run("{\"cmd\":\"ws_dome_probe\"}");
    // Four callers, three slots: depth 50 is under the threshold of 100, so 0x80040000 never gets
    // one. 0x80030000 has two hits and leads, with 500 as the larger of its depths 400 and 500.
    ASSERT_EQ(j["n"].i64(), 3);
    EXPECT_EQ(j["funcs"][0]["ra"].text, "0x80030000");
    EXPECT_EQ(j["funcs"][0]["n"].u64(), 2u);
    EXPECT_EQ(j["funcs"][0]["max_sz"].i64(), 500);
    EXPECT_EQ(j["funcs"][1]["ra"].text, "0x80010000") << "equal counts keep slot order";
    EXPECT_EQ(j["funcs"][2]["ra"].text, "0x80020000");
    // Off keeps the slots; on again clears them.
    j = run("{\"cmd\":\"ws_dome_probe\",\"on\":0}");
    EXPECT_EQ(j["n"].i64(), 3);
    j = run("{\"cmd\":\"ws_dome_probe\",\"on\":1}");
    EXPECT_EQ(j["n"].i64(), 0);
    // Leaves the probe switched off at the end of the test.
    run("{\"cmd\":\"ws_dome_probe\",\"on\":0}");
}

TEST_F(DebugGpu, NativeWideMarginAndHudMode)
{
    // Read before the command changes it, and handed back through the same command below.
    const int old_nw = psx_ws_get_native_wide();
    Json j = run("{\"cmd\":\"ws_nw\",\"on\":1}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "native_wide", "mode", "nw_extra"}));
    EXPECT_EQ(j["native_wide"].i64(), 1);
    j = run("{\"cmd\":\"ws_nw\"}");
    EXPECT_EQ(j["native_wide"].i64(), 1) << "absent keeps";
    run("{\"cmd\":\"ws_nw\",\"on\":" + std::to_string(old_nw) + "}");

    expect_error("{\"cmd\":\"ws_margin\"}", "missing value (>=0 to force, -1 to clear)");
    // -1 is the only negative value with a meaning. Others get the same answer as a missing value
    // and are not treated as a clear.
    expect_error("{\"cmd\":\"ws_margin\",\"value\":-3}", "missing value (>=0 to force, -1 to clear)");
    j = run("{\"cmd\":\"ws_margin\",\"value\":-1}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "override", "x_margin", "activation_margin", "active"}));
    EXPECT_EQ(j["override"].i64(), -1);

    expect_error("{\"cmd\":\"ws_hud_mode\"}", "missing tag_rects (0|1)");
    j = run("{\"cmd\":\"ws_hud_mode\",\"tag_rects\":5}");
    EXPECT_EQ(j["tag_rects"].i64(), 1);
    j = run("{\"cmd\":\"ws_hud_mode\",\"tag_rects\":0}");
    EXPECT_EQ(j["tag_rects"].i64(), 0);
}

TEST_F(DebugGpu, AspectConeSiteLookup)
{
    const uint32_t sites[] = {0x80012340};
    const uint32_t words[] = {0x00000000};
    gpu_ws_set_aspect_cone(sites, words, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0, nullptr,
                           nullptr, nullptr);
    // Four spellings of one address. Quoted text is read as hex with or without a prefix, while
    // the bare number is decimal: 74560 = 0x12340. The upper address bits are ignored in the
    // match, and the reply shows the address as configured.
    for (const char* address : {"\"0x80012340\"", "\"00012340\"", "\"0X00012340\"", "74560"}) {
        const Json j = run(std::string("{\"cmd\":\"ws_aspect_cone_site\",\"address\":") + address + "}");
        ASSERT_TRUE(j["ok"].boolean) << address;
        EXPECT_EQ(j["address"].text, "0x80012340") << address;
        EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "address", "calls", "identity_43", "vanilla_keep",
                                                     "visible_keep", "guard_keep", "hysteresis_keep",
                                                     "outside_reject", "queue_reject"}));
    }
    expect_error("{\"cmd\":\"ws_aspect_cone_site\"}", "missing address");
    // A well-formed address that is not in the table gets its own error, so a client can tell it
    // from a missing one.
    expect_error("{\"cmd\":\"ws_aspect_cone_site\",\"address\":\"0x80099990\"}", "aspect-cone site not configured");
    // Sets an empty table again, so that no later test finds this site configured.
    gpu_ws_set_aspect_cone(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                           nullptr, nullptr, nullptr);
}

TEST_F(DebugGpu, BackdropSettings)
{
    // The order matters: the restore at the end goes by index, and saved[2] is also the expected
    // threshold below.
    const int32_t saved[] = {g_ws_bd_stretch_on, g_ws_bd_stretch_pct, g_ws_bd_phase_thresh, g_ws_bd_phase_mode,
                             g_ws_bd_margin, g_dbg_mode};
    Json j = run("{\"cmd\":\"ws_backdrop_stretch\",\"on\":1,\"pct\":30,\"thresh\":-4,\"mode\":0}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "on", "pct", "thresh", "mode", "dbg"}));
    EXPECT_EQ(j["on"].i64(), 1);
    EXPECT_EQ(j["pct"].i64(), 30);
    EXPECT_EQ(j["thresh"].i64(), saved[2]) << "a negative value keeps";
    EXPECT_EQ(j["mode"].i64(), 0);
    EXPECT_EQ(keys(j["dbg"]), (std::vector<std::string>{"applied", "prims", "wide_cur", "base", "wide_w", "off", "bd_lo",
                                                        "bd_hi", "src_lo", "src_hi"}));
    // Eight hex digits without a "0x", unlike the addresses in most replies here.
    EXPECT_EQ(j["dbg"]["bd_lo"].text.size(), 8u);

    j = run("{\"cmd\":\"ws_dbg_stretch\",\"mode\":2,\"pct\":55,\"lo\":\"0xA0012345\",\"hi\":\"801FFFFF\","
            "\"clut\":\"0x12345\"}");
    EXPECT_EQ(j["mode"].i64(), 2);
    EXPECT_EQ(j["on"].i64(), 1);
    // The previous command set this mode to 0, so the 1 must come from ws_dbg_stretch, which also
    // switches the stretch on.
    EXPECT_EQ(g_ws_bd_phase_mode, 1);
    EXPECT_EQ(j["pct"].i64(), 55);
    // The upper address bits are dropped from both ends of the range: 0xA0012345 becomes 00012345
    // and 801FFFFF becomes 001fffff. The clut keeps its low 16 bits, so 0x12345 becomes 2345.
    EXPECT_EQ(j["lo"].text, "00012345");
    EXPECT_EQ(j["hi"].text, "001fffff");
    EXPECT_EQ(j["clut"].text, "2345");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "mode", "on", "pct", "lo", "hi", "clut", "matched",
                                                 "matched_tagged", "applied"}));

    // The cases must run in this order, because the margin carries over. The sentinel comes after
    // -5 and must leave -5; the request without m comes after 12 and must leave 12. The sign picks
    // the mode: zero is off, negative takes the whole row, positive widens columns.
    struct Case {
        const char* request;
        int margin;
        const char* mode;
    } const cases[] = {
        {"{\"cmd\":\"ws_backdrop_margin\",\"m\":0}", 0, "off"},
        {"{\"cmd\":\"ws_backdrop_margin\",\"m\":-5}", -5, "whole-row"},
        {"{\"cmd\":\"ws_backdrop_margin\",\"m\":-123456789}", -5, "whole-row"},
        {"{\"cmd\":\"ws_backdrop_margin\",\"m\":12}", 12, "widen-cols"},
        {"{\"cmd\":\"ws_backdrop_margin\"}", 12, "widen-cols"},
    };
    for (const Case& c : cases) {
        j = run(c.request);
        EXPECT_EQ(j["margin"].i64(), c.margin) << c.request;
        EXPECT_EQ(j["mode"].text, c.mode) << c.request;
    }
    g_ws_bd_stretch_on = saved[0];
    g_ws_bd_stretch_pct = saved[1];
    g_ws_bd_phase_thresh = saved[2];
    g_ws_bd_phase_mode = saved[3];
    g_ws_bd_margin = saved[4];
    g_dbg_mode = saved[5];
    // These three are set to 0 and not restored, as their values were not saved above.
    g_dbg_lo = g_dbg_hi = g_dbg_clut = 0;
}

TEST_F(DebugGpu, ProducerRepliesPlaceMembersAfterOk)
{
    Json j = run("{\"cmd\":\"ws_backdrop_ring\",\"id\":8}");
    // The ring's own members follow id and ok directly at the top level, not inside a nested
    // object.
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "seq", "n", "ents"}));
    j = run("{\"cmd\":\"ws_ui_groups\"}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "active", "squash", "dense", "rank", "disp_x", "disp_w",
                                                 "join_gap", "rejected", "n", "rank_dropped", "items"}));
}

TEST_F(DebugGpu, CensusSwitchAndDump)
{
    // The census writes to relative paths, so the test needs a folder of its own where it can also
    // list what was left behind.
    InTempFolder folder;
    // An action of on or off wins over start and end: the reply is the switch's, with no rows or
    // path.
    Json j = run("{\"cmd\":\"ws_census\",\"action\":\"off\",\"start\":1,\"end\":2}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "on", "seq"}));
    EXPECT_EQ(j["on"].i64(), 0);
    expect_error("{\"cmd\":\"ws_census\",\"start\":10}", "missing start/end (or action on|off)");
    // "dump" is neither on nor off, so the request is treated as a range, and this one lacks its
    // start.
    expect_error("{\"cmd\":\"ws_census\",\"action\":\"dump\",\"end\":10}", "missing start/end (or action on|off)");

    // Never ran: no rows and no file.
    j = run("{\"cmd\":\"ws_census\",\"start\":0,\"end\":100,\"out\":\"none.csv\"}");
    EXPECT_EQ(j["rows"].i64(), 0);
    EXPECT_FALSE(std::filesystem::exists("none.csv"));

    j = run("{\"cmd\":\"ws_census\",\"action\":\"on\"}");
    EXPECT_EQ(j["on"].i64(), 1);
    s_frame_count = 3;
    // Opens the drawing area to all of VRAM before the rectangles. These two words add nothing to
    // the census, as the sequence of 2 below shows.
    gp0({0xE3000000, 0xE4000000 | (511u << 10) | 1023u});
    // A flat rectangle: opcode 0x60 with colour, position x 7, y 8 and size 16 by 16. The next one
    // differs in its frame and its y.
    gp0({0x60112233, 0x00080007, 0x00100010});
    s_frame_count = 4;
    gp0({0x60112233, 0x00090007, 0x00100010});
    j = run("{\"cmd\":\"ws_census\",\"start\":3,\"end\":3}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "rows", "path", "seq"}));
    // Both ends of the range are inclusive, so 3 to 3 finds the one rectangle of frame 3. The
    // sequence still counts both.
    EXPECT_EQ(j["rows"].i64(), 1);
    // The file name used when out is absent.
    EXPECT_EQ(j["path"].text, "psx_census.csv");
    EXPECT_EQ(j["seq"].u64(), 2u);
    std::ifstream in("psx_census.csv");
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    EXPECT_EQ(header, "frame,src_addr,cam_x,cam_y,x,y,xmin,xmax,base_x,opcode,tagged");
    EXPECT_EQ(row.substr(0, 2), "3,");

    // A name with a folder part is refused before anything is written.
    j = run("{\"cmd\":\"ws_census\",\"start\":0,\"end\":9,\"out\":\"../escape.csv\"}");
    EXPECT_FALSE(j["ok"].boolean);
    EXPECT_FALSE(std::filesystem::exists("../escape.csv"));

    // A failed write answers with an error and leaves no partial file.
    std::filesystem::create_directory("taken.csv");
    // A directory already has this name, so opening it as a file must fail.
    j = run("{\"cmd\":\"ws_census\",\"start\":0,\"end\":9,\"out\":\"taken.csv\"}");
    EXPECT_FALSE(j["ok"].boolean);
    EXPECT_EQ(j["error"].text, "census dump: cannot open file");
    EXPECT_TRUE(std::filesystem::is_directory("taken.csv"));
    std::vector<std::string> names = folder.entries();
    std::sort(names.begin(), names.end());
    // The exact list also shows that neither the empty dump nor the failed one left a file, under
    // its own name or a temporary one. The list is sorted because the directory's order is not
    // fixed.
    EXPECT_EQ(names, (std::vector<std::string>{"psx_census.csv", "taken.csv"}));
}

TEST_F(DebugGpu, ColumnRefillFix)
{
    Json j = run("{\"cmd\":\"vorn_freshfix\"}");
    EXPECT_EQ(keys(j),
              (std::vector<std::string>{"id", "ok", "freshfix", "last_refill_cols", "validate_total", "validate_bad"}));
    EXPECT_EQ(j["validate_total"].i64(), 0);
    // -1 means that no validation was asked for, which keeps it apart from 0, a check that found
    // nothing bad.
    EXPECT_EQ(j["validate_bad"].i64(), -1);
    const int old = j["freshfix"].i64();
    j = run("{\"cmd\":\"vorn_freshfix\",\"on\":3}");
    EXPECT_EQ(j["freshfix"].i64(), 1);
    j = run("{\"cmd\":\"vorn_freshfix\",\"on\":0,\"validate\":1}");
    EXPECT_EQ(j["freshfix"].i64(), 0);
    // Only the sign is checked: once validate is given, a real count replaces the -1.
    EXPECT_GE(j["validate_bad"].i64(), 0);
    gpu_ws_vorn_set_freshfix(old);
}

// ---- geometry correction and the GTE ----

TEST_F(DebugGpu, PgxpToleranceParsing)
{
    const float old = pgxp_tolerance();
    Json j = run("{\"cmd\":\"pgxp\",\"tolerance\":\"0.25\"}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "enabled", "cpu_mode", "tolerance", "suppress", "active"}));
    // The tolerance comes back as text with three decimals. Here it was sent as a string; a bare
    // number works too, as below.
    EXPECT_EQ(j["tolerance"].text, "0.250");
    j = run("{\"cmd\":\"pgxp\",\"tolerance\":true}");
    EXPECT_EQ(j["tolerance"].text, "0.250") << "a non-number keeps the value";
    // The space before the colon is deliberate: the key must be found with white space around the
    // colon.
    j = run("{\"cmd\":\"pgxp\",\"tolerance\" : 1.5}");
    EXPECT_EQ(j["tolerance"].text, "1.500");
    j = run("{\"cmd\":\"pgxp\"}");
    EXPECT_EQ(j["tolerance"].text, "1.500");
    pgxp_set_tolerance(old);
}

TEST_F(DebugGpu, PgxpSwitchesFollowGeometryAndTexture)
{
    // The three switches are process-wide and are put back through their setters at the end.
    const int old_geometry = gte_geometry_correction_enabled();
    const int old_texture = gpu_texture_correction_enabled();
    const int old_cpu = pgxp_cpu_mode();
    Json j = run("{\"cmd\":\"pgxp\",\"geometry\":1,\"cpu_mode\":4}");
    EXPECT_EQ(gte_geometry_correction_enabled(), 1);
    // A cpu_mode of 4 is stored as 1, like the other on/off arguments.
    EXPECT_EQ(j["cpu_mode"].i64(), 1);
    EXPECT_EQ(j["enabled"].i64(), 1) << "PGXP follows geometry correction";
    j = run("{\"cmd\":\"pgxp\",\"geometry\":0,\"texture\":0}");
    EXPECT_EQ(gte_geometry_correction_enabled(), 0);
    EXPECT_EQ(gpu_texture_correction_enabled(), 0);
    // The counters below depend on earlier traffic, so only the shape of this reply is checked.
    j = run("{\"cmd\":\"geom_correction\"}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "geometry_correction", "geometry_vertex_hits",
                                                 "perspective_triangles", "texcorr", "lookups", "miss_unrecorded",
                                                 "miss_ambiguous", "pgxp"}));
    EXPECT_EQ(keys(j["texcorr"]),
              (std::vector<std::string>{"attempts", "armed", "no_correction", "no_source", "no_depth"}));
    EXPECT_EQ(keys(j["pgxp"]), (std::vector<std::string>{"enabled", "cpu_mode", "tolerance", "lookups", "dataflow_hit",
                                                         "fallback_hit", "native", "value_mismatch", "trunc_reject",
                                                         "tolerance_reject", "w_valid", "produced", "swc2_stores"}));
    gte_geometry_correction_set(old_geometry);
    gpu_texture_correction_set(old_texture);
    pgxp_set_cpu_mode(old_cpu);
}

TEST_F(DebugGpu, GteStateFromTheRegisteredCpu)
{
    // The server keeps a pointer to the CPU. The one registered below is a local of this test, so
    // the old pointer must be back before the test returns.
    CPUState* const registered = debug_cpu_ptr;
    CPUState cpu{};
    cpu.gte_ctrl[0] = 0x00001000;
    // The first and last registers are set to check the whole index range, and the top bit shows
    // that values print as unsigned hex.
    cpu.gte_ctrl[31] = 0x80000000;
    cpu.gte_data[7] = 0x0000ABCD;
    debug_server_set_cpu(&cpu);
    Json j = run("{\"cmd\":\"gte_state\"}");
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "gte_exec", "gte_ctrl", "gte_data"}));
    EXPECT_EQ(j["gte_exec"].u64(), 0u);
    ASSERT_EQ(j["gte_ctrl"].items.size(), 32u);
    ASSERT_EQ(j["gte_data"].items.size(), 32u);
    EXPECT_EQ(j["gte_ctrl"][0].text, "0x00001000");
    EXPECT_EQ(j["gte_ctrl"][31].text, "0x80000000");
    EXPECT_EQ(j["gte_data"][7].text, "0x0000ABCD");
    debug_server_set_cpu(nullptr);
    expect_error("{\"cmd\":\"gte_state\"}", "no cpu");
    debug_server_set_cpu(registered);
}

TEST_F(DebugGpu, GteTraceViewsAreEmpty)
{
    // Each request carries odd arguments where the command takes any: a huge count, a negative
    // offset, zero frames. The answer must still be a normal empty list and not an error.
    struct Case {
        const char* request;
        std::vector<std::string> keys;
        const char* list;
    } const cases[] = {
        {"{\"cmd\":\"gte_ring_dump\",\"count\":9999,\"frame\":3}", {"id", "ok", "total", "emitted", "entries"}, "entries"},
        {"{\"cmd\":\"gte_intpl_dump\",\"offset\":-4}", {"id", "ok", "total", "emitted", "offset", "entries"}, "entries"},
        {"{\"cmd\":\"gte_frame_stats\",\"frames\":0}", {"id", "ok", "emitted", "frames"}, "frames"},
        {"{\"cmd\":\"gte_latch_dump\"}", {"id", "ok", "latch_total", "emitted", "entries"}, "entries"},
    };
    for (const Case& c : cases) {
        const Json j = run(c.request);
        EXPECT_EQ(keys(j), c.keys) << c.request;
        EXPECT_EQ(j["emitted"].i64(), 0) << c.request;
        EXPECT_EQ(j[c.list].kind, Json::Array) << c.request;
        EXPECT_TRUE(j[c.list].items.empty()) << c.request;
    }
    EXPECT_EQ(run("{\"cmd\":\"gte_intpl_dump\",\"offset\":-4}")["offset"].i64(), 0);
    // A negative offset is raised to 0, but 7 is echoed unchanged although the trace is empty: the
    // offset is not cut to the total.
    EXPECT_EQ(run("{\"cmd\":\"gte_intpl_dump\",\"offset\":7}")["offset"].i64(), 7);
    EXPECT_EQ(run("{\"cmd\":\"gte_ring_dump\"}")["total"].u64(), 0u);
}
