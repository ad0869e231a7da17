/*
 * Checks how execution evidence (a RAM image plus bitmaps of executed words, dispatch entries and
 * pages) becomes the JSON store, its history copies and the addendum log. Evidence builds that
 * input. The store and history tests write it synchronously, directly or through Store::commit,
 * and compare the files with python_check or as text. The PreserveWriter tests instead hand heap
 * snapshots to a queue that a background writer drains, and the hook tests enter through the DMA
 * callbacks. Path, history settings and region floor are process-wide, so tests set those they
 * depend on before writing.
 */
#include "cdrom/cdrom.h"
#include "core/core.h"
#include "overlays/capture_internal.h"
#include "overlays/overlays.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Folds the three low address bytes into one, so bytes at the same offset in different pages
// usually differ: 0x3A000 gives 0x00 ^ 0xA0 ^ 0x03 = 0xA3 and 0x3B000 gives 0xB3.
uint8_t pattern(uint32_t a) { return uint8_t((a ^ (a >> 8) ^ (a >> 16)) & 0xFF); }

// Runs the Python checker; its output on failure.
std::string python_check(const std::vector<std::string>& args)
{
    platform::ProcessSpec spec;
    spec.argv = {"python3", std::string(OVERLAY_TEST_SOURCE_DIR) + "/check_capture.py"};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    platform::Process proc;
    std::string error;
    if (!platform::process_start(spec, proc, &error)) return "cannot start python3: " + error;
    std::string out;
    platform::process_read_output(proc, out);
    platform::process_wait(proc, -1);
    int code = proc.exit_code;
    platform::process_close(proc);
    // An empty string means success, so a failure without output needs a text of its own.
    return code == 0 ? "" : out.empty() ? "checker failed" : out;
}

std::string read_all(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Evidence {
    std::vector<uint8_t> ram = std::vector<uint8_t>(CAPTURE_RAM_BYTES);
    std::vector<uint32_t> executed = std::vector<uint32_t>(CAPTURE_BITMAP_WORDS);
    std::vector<uint32_t> dispatch = std::vector<uint32_t>(CAPTURE_BITMAP_WORDS);
    std::vector<uint32_t> pages = std::vector<uint32_t>(16);
    Evidence()
    {
        for (uint32_t a = 0; a < CAPTURE_RAM_BYTES; ++a) ram[a] = pattern(a);
    }
    // One bitmap bit stands for a 4-byte word and one page bit for 4096 bytes. Address 0x3A000
    // sets bit 0 of executed word 0x740 and, as page 0x3A is 32 + 26, bit 26 of page word 1. An
    // entry is marked as executed too.
    void exec(uint32_t a, bool entry = false)
    {
        executed[a >> 7] |= 1u << ((a >> 2) & 31);
        if (entry) dispatch[a >> 7] |= 1u << ((a >> 2) & 31);
        pages[a >> 17] |= 1u << ((a >> 12) & 31);
    }
    int write(const fs::path& p) const
    {
        return write_json_snapshot(p.string(), 16, pages.data(), dispatch.data(), executed.data(), ram.data());
    }
};

// The name depends only on the process id, so TempDirs alive together share one folder, and the
// first one destroyed deletes it for the rest.
struct TempDir {
    fs::path dir;
    TempDir()
    {
        dir = fs::temp_directory_path() / ("corv_capture_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::permissions(dir / "locked", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
};

std::string window(const char* load, uint32_t size, const std::string& executed, const std::string& dispatch)
{
    return "{\"load_addr\":\"" + std::string(load) + "\",\"size\":" + std::to_string(size) + ",\"executed\":[" +
           executed + "],\"dispatch\":[" + dispatch + "]}";
}

TEST(CaptureStore, EmptyStoreLayout)
{
    TempDir t;
    Evidence e;
    ASSERT_EQ(e.write(t.dir / "s.json"), 1);
    EXPECT_EQ(read_all(t.dir / "s.json"), "[\n\n]\n");
}

// Each window is a run of adjacent pages with executed words, plus four bytes beyond its last
// page. A run is split at 0x10000 and at the region floor, and the word just past the split then
// belongs to both windows: 0x80010000 is the last word of the first window and the first of the
// second. The window ending at 0x200000 has no extra word, because RAM stops there: two pages give
// 8192, not 8196.
TEST(CaptureStore, WindowsRunsSplitsAndLastPage)
{
    g_overlay_region_floor = 0x98000;
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, bool>> words;  // executed words, dispatch entry
        std::string expected;
    } cases[] = {
        {"run", {{0x3A000, true}, {0x3B100, false}, {0x3C008, false}},
         "[" + window("0x8003A000", 3 * 4096 + 4, "\"0x8003A000\", \"0x8003B100\", \"0x8003C008\"", "\"0x8003A000\"") +
             "]"},
        {"page16", {{0xF000, false}, {0x10000, true}},
         "[" + window("0x8000F000", 4100, "\"0x8000F000\", \"0x80010000\"", "\"0x80010000\"") + "," +
             window("0x80010000", 4100, "\"0x80010000\"", "\"0x80010000\"") + "]"},
        {"floor", {{0x97FFC, false}, {0x98000, false}},
         "[" + window("0x80097000", 4100, "\"0x80097FFC\", \"0x80098000\"", "") + "," +
             window("0x80098000", 4100, "\"0x80098000\"", "") + "]"},
        {"last", {{0x1FE000, false}, {0x1FFFFC, true}},
         "[" + window("0x801FE000", 8192, "\"0x801FE000\", \"0x801FFFFC\"", "\"0x801FFFFC\"") + "]"},
    };
    TempDir t;
    for (const Case& c : cases) {
        Evidence e;
        for (auto [a, entry] : c.words) e.exec(a, entry);
        fs::path p = t.dir / (std::string(c.name) + ".json");
        ASSERT_EQ(e.write(p), 1) << c.name;
        EXPECT_EQ(python_check({"store", p.string(), c.expected}), "") << c.name;
    }
    Evidence e;
    e.exec(0x3A000, true);
    e.exec(0x3A004);
    e.exec(0x50000);
    ASSERT_EQ(e.write(t.dir / "layout.json"), 1);
    const std::string text = read_all(t.dir / "layout.json");
    // rfind with position 0 can match only at the start, so this is a prefix test. It ends where
    // the base64 payload begins, which is not compared here.
    EXPECT_EQ(text.rfind("[\n  {\n    \"schema\": \"corvantis overlay capture v2\",\n    \"load_addr\": \"0x8003A000\",\n"
                         "    \"size\": 4100,\n    \"bytes_b64\": \"",
                         0),
              0u);
    const std::string first_end = "\",\n    \"executed_pcs\": [\"0x8003A000\", \"0x8003A004\"],\n"
                                  "    \"dispatch_entry_pcs\": [\"0x8003A000\"],\n    \"function_entry_pcs\": [],\n"
                                  "    \"seeds\": [\"0x8003A000\"]\n  },\n  {\n    \"schema\": ";
    EXPECT_NE(text.find(first_end), std::string::npos) << text.substr(0, 200);
    const std::string last_end = "\",\n    \"executed_pcs\": [\"0x80050000\"],\n    \"dispatch_entry_pcs\": [],\n"
                                 "    \"function_entry_pcs\": [],\n    \"seeds\": []\n  }\n]\n";
    // Guards the subtraction below, which would wrap for a text shorter than last_end and make
    // substr throw.
    ASSERT_GT(text.size(), last_end.size());
    EXPECT_EQ(text.substr(text.size() - last_end.size()), last_end);
}

TEST(CaptureStore, FloorBeyondTheBitmapIsClamped)
{
    TempDir t;
    Evidence e;
    e.exec(0x150000);
    // One floor lies past the 2 MB of RAM, the other at page 8, below 0x10000; neither may change
    // the window at 0x150000.
    for (uint32_t floor : {0x300000u, 0x8000u}) {
        g_overlay_region_floor = floor;
        ASSERT_EQ(e.write(t.dir / "f.json"), 1);
        EXPECT_EQ(python_check({"store", (t.dir / "f.json").string(),
                                "[" + window("0x80150000", 4100, "\"0x80150000\"", "") + "]"}),
                  "")
            << std::hex << floor;
    }
    g_overlay_region_floor = 0x98000;
}

// A store in its own folder with history switched on.
struct Store {
    TempDir t;
    fs::path store;
    Store(const char* persist = nullptr)
    {
        store = t.dir / "caps" / "overlay_captures.json";
        fs::create_directories(store.parent_path());
        EXPECT_EQ(overlay_capture_set_path(store.c_str()), 1);
        overlay_capture_configure_history(1, persist, "My Game.1");
        // Tests begin again at sequence 1 although another may have committed 9, so what the store
        // code remembers between commits has to be cleared.
        capture_store_reset_for_tests();
    }
    // Writes on the calling thread, without the queue. The result is the content signature: equal
    // for equal content, and nonzero on success.
    uint64_t commit(const Evidence& e, uint64_t seq, const char* reason = "autocap")
    {
        return write_and_commit_snapshot(16, e.pages.data(), e.dispatch.data(), e.executed.data(), e.ram.data(),
                                         reason, seq);
    }
    fs::path addendum() const { return store.parent_path() / "overlay_captures.addendum.jsonl"; }
    fs::path history() const { return store.string() + ".d"; }
};

// The game name is the configured "My Game.1" with the space and the dot turned into underscores.
// Schema v2 is expected when a persistent copy was made, v1 otherwise.
std::string line(const char* schema, const char* reason = "autocap")
{
    return std::string("{\"schema\":\"corvantis overlay capture addendum ") + schema +
           "\",\"game\":\"My_Game_1\",\"reason\":\"" + reason + "\"}";
}

// Subfolders are skipped, so the .d history folder does not count beside the store.
size_t files_in(const fs::path& dir)
{
    size_t n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.is_regular_file();
    return n;
}

TEST(CaptureHistory, ContentABAGivesTwoCopiesAndThreeLines)
{
    Store s;
    Evidence a, b;
    a.exec(0x100000);
    b.exec(0x120000);
    uint64_t sa = s.commit(a, 1);
    ASSERT_NE(sa, 0u);
    EXPECT_EQ(s.commit(a, 2), sa);  // identical consecutive content: recorded once
    EXPECT_NE(s.commit(b, 3), 0u);
    // A differs from the B before it and gets a line, but its content is already in the history
    // and needs no third file.
    EXPECT_EQ(s.commit(a, 4), sa);
    EXPECT_EQ(files_in(s.history()), 2u);
    EXPECT_EQ(python_check({"addendum", s.addendum().string(), s.history().string(),
                            "[" + line("v1") + "," + line("v1") + "," + line("v1") + "]"}),
              "");
    EXPECT_EQ(python_check({"store", s.store.string(), "[" + window("0x80100000", 4100, "\"0x80100000\"", "") + "]"}),
              "");
}

TEST(CaptureHistory, OlderSequenceDoesNotReplaceTheStore)
{
    Store s;
    Evidence newer, older;
    newer.exec(0x100000);
    older.exec(0x120000);
    ASSERT_NE(s.commit(newer, 9), 0u);
    ASSERT_NE(s.commit(older, 7), 0u);
    EXPECT_EQ(python_check({"store", s.store.string(), "[" + window("0x80100000", 4100, "\"0x80100000\"", "") + "]"}),
              "");
    EXPECT_EQ(files_in(s.history()), 2u);
    EXPECT_EQ(python_check({"addendum", s.addendum().string(), s.history().string(),
                            "[" + line("v1") + "," + line("v1") + "]"}),
              "");
    EXPECT_EQ(files_in(s.store.parent_path()), 2u);  // the store and the addendum: no temporary left
}

TEST(CaptureHistory, PersistCopiesAndAnUnwritablePersistFolder)
{
    TempDir keep;
    fs::path good = keep.dir / "persist";
    fs::create_directories(good);
    {
        Store s(good.c_str());
        Evidence a;
        a.exec(0x100000);
        ASSERT_NE(s.commit(a, 1, "preserve-outgoing"), 0u);
        // Counted while s is alive, since its destructor removes the temporary folder that also
        // holds persist.
        EXPECT_EQ(files_in(good), 1u);
        EXPECT_EQ(python_check({"addendum", s.addendum().string(), s.history().string(),
                                "[" + line("v2", "preserve-outgoing") + "]"}),
                  "");
    }
    fs::path blocked = keep.dir / "file";
    std::ofstream(blocked) << "x";
    Store s((blocked / "persist").c_str());  // below a regular file: never writable
    Evidence a;
    a.exec(0x100000);
    testing::internal::CaptureStderr();
    ASSERT_NE(s.commit(a, 1), 0u);
    ASSERT_NE(s.commit(a, 2), 0u);  // not recorded as persisted: tried again
    std::string err = testing::internal::GetCapturedStderr();
    // The same content twice normally gives one line. Here the failed copy keeps the first commit
    // from counting as recorded, so both give a v1 line and the message for sequence 2 appears.
    EXPECT_NE(err.find("corvantis: failed to persist overlay capture snapshot"), std::string::npos) << err;
    EXPECT_NE(err.find("_0002_"), std::string::npos) << err;
    EXPECT_EQ(python_check({"addendum", s.addendum().string(), s.history().string(),
                            "[" + line("v1") + "," + line("v1") + "]"}),
              "");
}

// The same signature for everything makes two different contents compete for one file name.
uint64_t colliding_sig(const std::string&) { return 0x1234; }

TEST(CaptureHistory, SignatureCollisionGetsASuffix)
{
    Store s;
    capture_set_sig_fn_for_tests(colliding_sig);
    Evidence a, b;
    a.exec(0x100000);
    b.exec(0x120000);
    EXPECT_EQ(s.commit(a, 1), 0x1234u);
    EXPECT_EQ(s.commit(b, 2), 0x1234u);
    EXPECT_EQ(s.commit(a, 3), 0x1234u);  // found under its first name
    // The checks above do not return on failure, so the override is removed before other tests
    // run.
    capture_set_sig_fn_for_tests(nullptr);
    EXPECT_TRUE(fs::exists(s.history() / "0000000000001234.json"));
    EXPECT_TRUE(fs::exists(s.history() / "0000000000001234-1.json"));
    EXPECT_EQ(files_in(s.history()), 2u);
}

TEST(CaptureHistory, AddendumWithoutFinalLineFeedGetsOne)
{
    Store s;
    // A last record without a line feed, as an interrupted append would leave it; the new record
    // must not be joined to it.
    std::ofstream(s.addendum(), std::ios::binary) << "{\"old\":1}";
    Evidence a;
    a.exec(0x100000);
    ASSERT_NE(s.commit(a, 1), 0u);
    std::string text = read_all(s.addendum());
    EXPECT_EQ(text.rfind("{\"old\":1}\n{\"schema\"", 0), 0u) << text.substr(0, 40);
}

// Waits (bounded) until cond holds.
template <class F> bool eventually(F cond)
{
    for (int i = 0; i < 1000 && !cond(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return cond();
}

// The caller gives the snapshot up with preserve_enqueue and does not delete it. The vectors are
// copies, so the Evidence may be destroyed first.
CaptureSnapshot* snapshot_of(const Evidence& e)
{
    auto* s = new CaptureSnapshot;
    s->ram = e.ram;
    s->dispatch_bitmap = e.dispatch;
    s->executed_bitmap = e.executed;
    s->page_bitmap = e.pages;
    s->page_bitmap_words = 16;
    s->sequence = capture_next_sequence();
    return s;
}

TEST(PreserveWriter, RetriesUntilTheStoreCanBeWritten)
{
    TempDir t;
    preserve_set_retry_unit_ms_for_tests(1);
    fs::path store = t.dir / "later" / "overlay_captures.json";
    ASSERT_EQ(overlay_capture_set_path(store.c_str()), 1);
    overlay_capture_configure_history(0, nullptr, "");
    Evidence e;
    e.exec(0x100000);
    CaptureSnapshot* s = snapshot_of(e);
    preserve_enqueue(s);
    // The folder appears only after the first attempts failed.
    ASSERT_TRUE(eventually([&] { return s->preserve_attempts >= 2 || fs::exists(store); }));
    fs::create_directories(store.parent_path());
    EXPECT_TRUE(eventually([&] { return fs::exists(store); }));
    overlay_capture_wait_pending();
    EXPECT_EQ(preserve_queue_length(), 0);
}

TEST(PreserveWriter, QueueIsCappedDroppingTheOldest)
{
    Evidence e;
    testing::internal::CaptureStderr();
    // Seventeen snapshots exceed the cap of 16 by one, so the first goes. The message names
    // sequence 1, which holds only when no earlier test in the process has drawn a sequence
    // number.
    for (int i = 0; i < 17; ++i) preserve_enqueue(snapshot_of(e));  // no writer runs yet
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(preserve_queue_length(), 16);
    EXPECT_NE(err.find("overlay preserve queue full (16 snapshots); dropping the oldest (sequence 1)"),
              std::string::npos)
        << err;
    TempDir t;
    fs::path store = t.dir / "overlay_captures.json";
    ASSERT_EQ(overlay_capture_set_path(store.c_str()), 1);  // starts the writer
    overlay_capture_wait_pending();
    EXPECT_EQ(preserve_queue_length(), 0);
    EXPECT_TRUE(fs::exists(store));
}

TEST(PreserveWriter, FinalAttemptsAfterStop)
{
    TempDir t;
    preserve_set_retry_unit_ms_for_tests(1);
    ASSERT_EQ(overlay_capture_set_path((t.dir / "missing" / "overlay_captures.json").c_str()), 1);
    overlay_capture_configure_history(0, nullptr, "");
    Evidence e;
    CaptureSnapshot* s = snapshot_of(e);
    testing::internal::CaptureStderr();
    preserve_enqueue(s);
    overlay_capture_wait_pending();  // stops the writer; the failing snapshot gets five attempts in all
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("corvantis: ERROR: outgoing overlay snapshot could not be retained after shutdown retries"),
              std::string::npos)
        << err;
    EXPECT_EQ(preserve_queue_length(), 0);
}

TEST(CaptureHooks, DmaBlocksAndPreserve)
{
    TempDir t;
    ASSERT_EQ(overlay_capture_set_path((t.dir / "overlay_captures.json").c_str()), 1);
    overlay_capture_configure_history(0, nullptr, "");
    overlay_capture_set_enabled(1);
    overlay_capture_set_active_for_tests(1);
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The block count belongs to the process, so only the difference is checked.
    unsigned before = overlay_capture_count();
    overlay_capture_on_dma(0x40000, 8, bytes);
    overlay_capture_on_dma(0x40000, 8, bytes);
    bytes[0] = 9;
    overlay_capture_on_dma(0x40000, 8, bytes);  // same address: replaced
    EXPECT_EQ(overlay_capture_count(), before + 1);
    uint8_t expect[8] = {9, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(overlay_capture_get_region_crc(0x40000, 8), crc32_compute(expect, 8));

    // Both bitmaps are global, and bits left by earlier activity could change what the steps below
    // save or clear.
    memset(g_dirty_ram_exec_pc_bitmap, 0, sizeof g_dirty_ram_exec_pc_bitmap);
    memset(g_dirty_ram_dispatch_pc_bitmap, 0, sizeof g_dirty_ram_dispatch_pc_bitmap);
    g_dirty_ram_dispatch_pc_bitmap[0x50000 >> 7] = 1;  // evidence without executed words
    overlay_capture_before_dma(0x50000, 0x1000);
    EXPECT_EQ(g_dirty_ram_dispatch_pc_bitmap[0x50000 >> 7], 1u);  // nothing saved or cleared
    g_dirty_ram_exec_pc_bitmap[0x41000 >> 7] = 1;
    g_dirty_ram_exec_pc_bitmap[0x43000 >> 7] = 1;  // a neighbour page
    // Page 0x41 is about to be overwritten, so its evidence is saved and cleared; page 0x43 lies
    // two pages off and keeps its bit for a later capture.
    overlay_capture_before_dma(0x41000, 0x1000);
    EXPECT_EQ(g_dirty_ram_exec_pc_bitmap[0x41000 >> 7], 0u);  // evidence of the overwritten page cleared
    EXPECT_EQ(g_dirty_ram_exec_pc_bitmap[0x43000 >> 7], 1u);
    // The save happens on the writer thread, so the file is certain only after this wait.
    overlay_capture_wait_pending();
    EXPECT_TRUE(fs::exists(t.dir / "overlay_captures.json"));
}

TEST(CaptureHooks, PreservePagesAreWidenedByOne)
{
    std::vector<uint32_t> exec(CAPTURE_BITMAP_WORDS), out(16);
    // A page of 4096 bytes is 1024 words, or 32 bitmap words, so exec[p * 32] marks the first word
    // of page p. The range 0x40000 to 0x43000 covers pages 0x40 to 0x42, and widening makes that
    // 0x3F to 0x43. Pages 0x3E and 0x44 fall outside, and 0x41 is missing because nothing ran
    // there.
    for (uint32_t p : {0x3Eu, 0x3Fu, 0x40u, 0x42u, 0x43u, 0x44u}) exec[p * 32] = 1;
    capture_executed_pages(out.data(), 16, exec.data(), 0x40000, 0x43000, true);
    EXPECT_EQ(out[1], 1u << 31);                         // page 0x3F
    EXPECT_EQ(out[2], 1u | (1u << 2) | (1u << 3));  // pages 0x40, 0x42 and 0x43; 0x44 is not looked at
}

}  // namespace
