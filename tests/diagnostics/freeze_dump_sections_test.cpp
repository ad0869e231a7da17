// The freeze dump's sections read from the debug server's rings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/freeze_internal.h"
#include "diagnostics/json_reader.h"

namespace fs = std::filesystem;

namespace {

// Removes what an earlier process with the same id may have left, since dump_in would otherwise
// read an old dump as the new one.
fs::path fresh_dir(const char* name)
{
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The one fatal dump written in dir, parsed.
Json dump_in(const fs::path& dir, std::string* text)
{
    // With no matching file this stays a default value and text is left untouched, so the callers'
    // checks on the contents fail.
    Json j;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("psx_freeze_dump_psx-runtime_", 0) != 0) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        *text = ss.str();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(JsonReader(*text).parse(&j)) << *text;
    }
    return j;
}

// Derives most values from the frame number, so an entry taken from the wrong slot shows up in
// several fields.
void fill_frame(FrameRecord& r, uint32_t frame)
{
    // Has to come first: it zeroes the fields not set below, so nothing from earlier use of the
    // slot remains.
    std::memset(&r, 0, sizeof r);
    r.frame = frame;
    // Cycles through -1, -2 and -3: frame 3 gives -1 and frame 4 gives -2.
    r.verify = -1 - static_cast<int32_t>(frame % 3);
    r.cop0_sr = 0x40000401u + frame;
    r.cop0_cause = 0x400u;
    r.cop0_epc = 0x80010000u + frame * 4;
    r.i_stat = 0x1u;
    r.i_mask = 0x7Du;
    r.pad_buttons = static_cast<uint16_t>(0xFFF0u | (frame & 0xF));
    r.sio_stat = 0x0085;
    r.sio_ctrl = 0x1003;
    r.dispatch_count = 100 + frame;
    // Larger than 32 bits can hold, so a writer that narrowed the value would be caught.
    r.total_dispatches = 5000000000ull + frame;
    r.display_x = 0;
    r.display_y = 256;
    r.display_w = 320;
    r.display_h = 240;
    r.display_disabled = frame & 1;
    // The quote inside the name makes the dump writer escape it: frame 3 is stored as fn_3"q.
    std::snprintf(r.last_func, sizeof r.last_func, "fn_%u\"q", frame);
}

// Child: frames 0..4 recorded with frame 2's slot stale, one dirty-block record; fatal dump.
void dump_after_records(const fs::path& dir)
{
    // The dump is written to the current directory. This runs in the death test's child, so the
    // parent keeps its own directory and its own rings.
    fs::current_path(dir);
    // Status 3 fails the ExitedWithCode(0) check, so a failed reservation is not mistaken for a
    // finished dump.
    if (!debug_frame_history_reserve()) _exit(3);
    FrameRecord* ring = debug_frame_history();
    for (uint32_t f = 0; f < 5; ++f) fill_frame(ring[f], f);
    // With 36,000 slots, frame 36002 also belongs in slot 2, so only the stored frame number tells
    // that the slot does not hold frame 2.
    ring[2].frame = 36002; // left over from another pass over the ring
    s_history_count = 5;
    g_dirty_ram_block_log = {6, 0x80020000, 0x80010100, 1, 2, 3, 4, 5, 6, 0x801FFF00, 4, 0};
    // One past the record's own sequence number, 6, which makes that record the latest one.
    g_dirty_ram_block_log_seq = 7;
    // Nothing recorded in the other rings, whatever tests before this one left there.
    s_wtrace_all_seq = s_wtrace_seq = s_thread_trace_seq = s_restore_trace_seq = s_fn_entry_seq = 0;
    freeze_heartbeat_fatal_dump("records");
    _exit(0);
}

// Child: the history has wrapped (36,010 frames); the section takes the newest 3,600.
void dump_after_wrap(const fs::path& dir)
{
    fs::current_path(dir);
    if (!debug_frame_history_reserve()) _exit(3);
    FrameRecord* ring = debug_frame_history();
    const uint32_t total = FRAME_HISTORY_SIZE + 10;
    // Runs over frames 10 to 36009, one for each slot. Frames 36000 to 36009 land in slots 0 to 9,
    // and slot 10 holds the oldest, frame 10.
    for (uint32_t f = total - FRAME_HISTORY_SIZE; f < total; ++f) fill_frame(ring[f % FRAME_HISTORY_SIZE], f);
    // Counts frames ever recorded, not slots in use, so it may exceed the ring size.
    s_history_count = total;
    freeze_heartbeat_fatal_dump("wrap");
    _exit(0);
}

// Child: rings reserved but nothing recorded; the dirty-block record is not the latest.
void dump_with_empty_rings(const fs::path& dir, bool reserve)
{
    fs::current_path(dir);
    if (reserve && !debug_frame_history_reserve()) _exit(3);
    s_history_count = 0;
    g_dirty_ram_block_log = {1, 0x80020000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Neither value makes the record usable: 5 does not follow its sequence number 1, and 0 means
    // that nothing was logged.
    g_dirty_ram_block_log_seq = reserve ? 5 : 0;
    freeze_heartbeat_fatal_dump("empty");
    _exit(0);
}

} // namespace

TEST(FreezeDumpSections, RecordedFramesAndDirtyBlockAppearOldestFirst)
{
    const fs::path dir = fresh_dir("corv_dump_sections_");
    // The child shares no memory with this process afterwards, so the dump file is the only way
    // its results come back.
    EXPECT_EXIT(dump_after_records(dir), ::testing::ExitedWithCode(0), "");
    std::string text;
    const Json dump = dump_in(dir, &text);
    const Json& frames = dump["frame_history"];
    ASSERT_EQ(frames.kind, Json::Array) << text;
    ASSERT_EQ(frames.items.size(), 4u) << text; // the stale slot is skipped
    const unsigned expected[] = {0, 1, 3, 4};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(frames[i]["frame"].u64(), expected[i]);
    // Index 2 is frame 3, because the entry for frame 2 is missing.
    const Json& f3 = frames[2];
    EXPECT_EQ(f3["verify"].i64(), -1);
    EXPECT_EQ(f3["sr"].text, "0x40000404");
    EXPECT_EQ(f3["cause"].text, "0x00000400");
    // 0x80010000 + 3 * 4.
    EXPECT_EQ(f3["epc"].text, "0x8001000C");
    EXPECT_EQ(f3["i_stat"].text, "0x00000001");
    EXPECT_EQ(f3["i_mask"].text, "0x0000007D");
    EXPECT_EQ(f3["pad"].text, "0xFFF3");
    EXPECT_EQ(f3["sio_stat"].text, "0x0085");
    EXPECT_EQ(f3["sio_ctrl"].text, "0x1003");
    EXPECT_EQ(f3["dispatch_count"].u64(), 103u);
    EXPECT_EQ(f3["total_dispatches"].u64(), 5000000003ull);
    EXPECT_EQ(f3["disp"]["y"].u64(), 256u);
    EXPECT_EQ(f3["disp"]["w"].u64(), 320u);
    EXPECT_EQ(f3["disp"]["h"].u64(), 240u);
    EXPECT_EQ(f3["disp"]["off"].u64(), 1u);
    EXPECT_EQ(f3["last_func"].text, "fn_3\"q");
    // Exact entry text of the first frame.
    EXPECT_NE(text.find("\"frame_history\":[{\"frame\":0,\"verify\":-1,\"sr\":\"0x40000401\",\"cause\":\"0x00000400\","
                        "\"epc\":\"0x80010000\",\"i_stat\":\"0x00000001\",\"i_mask\":\"0x0000007D\",\"pad\":\"0xFFF0\","
                        "\"sio_stat\":\"0x0085\",\"sio_ctrl\":\"0x1003\",\"dispatch_count\":100,"
                        "\"total_dispatches\":5000000000,\"disp\":{\"x\":0,\"y\":256,\"w\":320,\"h\":240,\"off\":0},"
                        "\"last_func\":\"fn_0\\\"q\"},{\"frame\":1,"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  \"dirty_block\":[{\"seq\":6,\"target\":\"0x80020000\",\"ra\":\"0x80010100\","
                        "\"a0\":\"0x00000001\",\"a1\":\"0x00000002\",\"a2\":\"0x00000003\",\"a3\":\"0x00000004\","
                        "\"t0\":\"0x00000005\",\"t1\":\"0x00000006\",\"sp\":\"0x801FFF00\",\"frame\":4}],\n"),
              std::string::npos)
        << text;
    // Rings with nothing recorded stay empty.
    for (const char* key : {"wtrace_all", "wtrace", "sio_pc_trace", "thread_trace", "restore_trace", "fn_entry"}) {
        EXPECT_EQ(dump[key].kind, Json::Array) << key;
        EXPECT_TRUE(dump[key].items.empty()) << key;
    }
    fs::remove_all(dir);
}

TEST(FreezeDumpSections, WrappedHistoryGivesTheNewestFramesUpToTheCap)
{
    const fs::path dir = fresh_dir("corv_dump_wrap_");
    EXPECT_EXIT(dump_after_wrap(dir), ::testing::ExitedWithCode(0), "");
    std::string text;
    const Json dump = dump_in(dir, &text);
    EXPECT_EQ(dump["caps"]["frames"].u64(), 3600u);
    const Json& frames = dump["frame_history"];
    ASSERT_EQ(frames.items.size(), 3600u);
    const uint64_t total = FRAME_HISTORY_SIZE + 10;
    // The total is 36,010, so the entries run from frame 32410 to 36009. ASSERT stops at the first
    // wrong one instead of reporting thousands.
    for (size_t i = 0; i < frames.items.size(); ++i) ASSERT_EQ(frames[i]["frame"].u64(), total - 3600 + i) << i;
    fs::remove_all(dir);
}

TEST(FreezeDumpSections, EmptyOrMissingRingsGiveEmptyArrays)
{
    // Without the reservation the child never asks for the history ring; with it the ring exists
    // but its count is 0. Both must give the same empty arrays.
    for (bool reserve : {false, true}) {
        const fs::path dir = fresh_dir(reserve ? "corv_dump_empty_r_" : "corv_dump_empty_");
        EXPECT_EXIT(dump_with_empty_rings(dir, reserve), ::testing::ExitedWithCode(0), "");
        std::string text;
        const Json dump = dump_in(dir, &text);
        EXPECT_NE(text.find("  \"frame_history\":[],\n"), std::string::npos) << reserve;
        EXPECT_NE(text.find("  \"dirty_block\":[],\n"), std::string::npos) << reserve;
        fs::remove_all(dir);
    }
}
