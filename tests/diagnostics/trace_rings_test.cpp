// The event ring, the parity trace, the device trace and the range-list parser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/json_reader.h"

namespace fs = std::filesystem;

namespace {

// ---- event ring ----

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(EventRing, FileDumpKeepsTheNewestInOrderAfterWrapping)
{
    // The process id in the name keeps test processes running at the same time from writing to one
    // another's dump.
    const fs::path path = fs::temp_directory_path() / ("corv_event_ring_" + std::to_string(getpid()) + ".json");
    event_ring_clear();
    // The ring keeps 65536 events and sequence numbers start at 0 after a clear, so 70000 records
    // push out the first 70000 - 65536 = 4464. The oldest survivor is therefore number 4464, and
    // the loop below checks that the rest follow without a gap across the wrap.
    for (int i = 0; i < 70000; ++i) event_ring_record(EV_DMA_KICK, i & 7);
    ASSERT_EQ(event_ring_dump_file(path.c_str()), 65536);
    const std::string text = read_file(path);
    Json events;
    ASSERT_TRUE(JsonReader(text).parse(&events));
    ASSERT_EQ(events.items.size(), 65536u);
    EXPECT_EQ(events[0]["seq"].u64(), 4464u);
    for (size_t i = 1; i < events.items.size(); ++i) ASSERT_EQ(events[i]["seq"].u64(), 4464u + i);
    EXPECT_EQ(events[0]["kind"].text, "DMA_KICK");

    // Clearing must also forget that the ring had wrapped, otherwise this dump would still report
    // 65536 events instead of 3.
    event_ring_clear();
    for (int i = 0; i < 3; ++i) event_ring_record(EV_IRQ_DELIVER, 0);
    EXPECT_EQ(event_ring_dump_file(path.c_str()), 3);
    fs::remove(path);
    // The parent directory does not exist, so the file cannot be opened; that gives -1, which
    // stays distinct from the 0 of an empty dump.
    EXPECT_EQ(event_ring_dump_file((path / "missing" / "x.json").c_str()), -1);
}

TEST(EventRing, RecordsTheRuntimeWordsAndNamesThem)
{
    event_ring_clear();
    // The recorder takes these globals from the runtime by itself; the caller passes just the
    // kind, the detail and the aux word. Each global gets a different value so that swapped fields
    // would show.
    g_debug_last_store_pc = 0x80012345;
    g_debug_current_func_addr = 0x80054320;
    i_stat = 0x5;
    i_mask = 0x7FF;
    EXPECT_EQ(event_ring_record_aux(EV_DMA_SCHED, 2, 0xDEADBEEF), EV_MODE_STATIC);
    // No event kind has the number 77. The event is still stored and counted, which makes the
    // total 2, and its name comes out as NONE.
    event_ring_record(77, 1);
    // Zeroing the globals before the dump proves that the values were captured when the event was
    // recorded, and it leaves nothing behind for other tests.
    g_debug_last_store_pc = g_debug_current_func_addr = i_stat = i_mask = 0;

    std::vector<char> buf(4096);
    // A limit of 0 selects the default limit. The return value is the length of the text, so the
    // string is built from exactly n characters.
    const int n = event_ring_dump_json(buf.data(), static_cast<int32_t>(buf.size()), 0);
    Json j;
    ASSERT_TRUE(JsonReader(std::string(buf.data(), static_cast<size_t>(n))).parse(&j));
    EXPECT_EQ(j["total"].u64(), 2u);
    const Json& e = j["events"][0];
    EXPECT_EQ(e["kind"].text, "DMA_SCHED");
    EXPECT_EQ(e["mode"].text, "STATIC");
    EXPECT_EQ(e["pc"].text, "0x80012345");
    EXPECT_EQ(e["func"].text, "0x80054320");
    EXPECT_EQ(e["istat"].text, "0x00000005");
    EXPECT_EQ(e["imask"].text, "0x000007FF");
    EXPECT_EQ(e["detail"].u64(), 2u);
    EXPECT_EQ(e["aux"].text, "0xDEADBEEF");
    EXPECT_EQ(j["events"][1]["kind"].text, "NONE");
}

TEST(EventRing, JsonDumpDefaultsTo256AndStaysWellFormedWhenShort)
{
    event_ring_clear();
    for (int i = 0; i < 1000; ++i) event_ring_record(EV_ENQ, 0);
    // The buffer is large enough that the default limit, not the space, decides the count: 256 of
    // 1000 events remain, numbered 1000 - 256 = 744 to 999.
    std::vector<char> big(256 * 1024);
    Json j;
    int n = event_ring_dump_json(big.data(), static_cast<int32_t>(big.size()), 0);
    ASSERT_TRUE(JsonReader(std::string(big.data(), static_cast<size_t>(n))).parse(&j));
    ASSERT_EQ(j["events"].items.size(), 256u);
    EXPECT_EQ(j["events"][0]["seq"].u64(), 744u);
    EXPECT_EQ(j["events"][255]["seq"].u64(), 999u);

    // Fifty events do not fit in 2000 bytes. The dump has to stop at a whole event and still close
    // its brackets, or the parse below would fail.
    std::vector<char> small(2000);
    n = event_ring_dump_json(small.data(), static_cast<int32_t>(small.size()), 50);
    Json k;
    ASSERT_TRUE(JsonReader(std::string(small.data(), static_cast<size_t>(n))).parse(&k));
    EXPECT_LT(k["events"].items.size(), 50u);
    EXPECT_EQ(k["events"].items.back()["seq"].u64() < 1000, true);
}

// ---- parity trace ----

std::map<uint32_t, uint32_t> g_mem;

// Serves as the guest memory reader handed to the parity trace. Addresses are looked up exactly as
// passed, with no segment folding, and one that was not set reads as 0.
uint32_t read_mem(CPUState*, uint32_t addr)
{
    const auto it = g_mem.find(addr);
    return it == g_mem.end() ? 0 : it->second;
}

// The trace state is global, so each test starts with empty memory and an armed, empty trace, and
// ends with the trace disarmed and no thread, trigger or watch configured.
class ParityTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_mem.clear();
        parity_trace_reset();
        parity_trace_arm(1);
    }
    void TearDown() override
    {
        parity_trace_arm(0);
        parity_trace_config(0, 0, 136, 0, nullptr, 0);
        parity_trace_reset();
    }
    // pc is passed twice, so it is also the value that comes back in the record's target field.
    void dispatch(uint32_t pc) { parity_trace_record(PARITY_DISPATCH, pc, 0x80010000, 0x801FFF00, pc, read_mem, nullptr); }
    ParityRecord newest()
    {
        ParityRecord r{};
        parity_trace_get(&r, 1);
        return r;
    }
};

TEST_F(ParityTrace, TriggerFreezesUntilReset)
{
    // The second argument is the trigger address. The dispatch that reaches it is itself recorded,
    // as a trigger, and everything after it is dropped until a reset.
    parity_trace_config(0, 0x800CD3F8, 136, 0, nullptr, 0);
    dispatch(0x80010000);
    dispatch(0x800CD3F8);
    EXPECT_EQ(parity_trace_total(), 2u);
    EXPECT_EQ(newest().kind, PARITY_TRIGGER);
    EXPECT_STREQ(parity_kind_str(newest().kind), "trigger");
    EXPECT_TRUE(parity_trace_is_frozen());
    dispatch(0x80020000);
    EXPECT_EQ(parity_trace_total(), 2u);
    parity_trace_reset();
    EXPECT_FALSE(parity_trace_is_frozen());
    dispatch(0x80020000);
    EXPECT_EQ(parity_trace_total(), 1u);
}

TEST_F(ParityTrace, WatchedThreadOnlyAndItsSavedState)
{
    constexpr uint32_t kTcbA = 0xA000E35C;
    constexpr uint32_t kTcbB = 0xA000E400;
    parity_trace_config(kTcbA, 0, 136, 4, nullptr, 0);
    // The current thread is found through two loads: the word at 0x108 holds the address of a
    // pointer, and that pointer holds the thread block. Changing the word at 0xA0000100 is thus
    // enough to switch threads.
    g_mem[0x108] = 0xA0000100;
    g_mem[0xA0000100] = kTcbB;
    dispatch(0x80010000);
    EXPECT_EQ(parity_trace_total(), 0u) << "another thread is current";
    g_mem[0xA0000100] = kTcbA;
    // The offsets 136 and 4 are the third and fourth configuration arguments: the saved epc and
    // state are read at those distances from the watched block.
    g_mem[kTcbA + 136] = 0x80033330;
    g_mem[kTcbA + 4] = 0x4000;
    dispatch(0x80010000);
    ASSERT_EQ(parity_trace_total(), 1u);
    const ParityRecord r = newest();
    EXPECT_EQ(r.cur_tcb, kTcbA);
    EXPECT_EQ(r.epc, 0x80033330u);
    EXPECT_EQ(r.state, 0x4000u);
}

TEST_F(ParityTrace, StoresOverlappingAWatchedWordNoteTheirWriter)
{
    const uint32_t watch[] = {0x800CD3F8};
    parity_trace_config(0, 0, 136, 0, watch, 1);
    g_mem[0x800CD3F8] = 0x1234;
    s_frame_count = 9;
    // The address lacks the 0x80000000 segment bit of the watched one, so both must be reduced to
    // the same physical address before comparing. The watched word covers 0xCD3F8 to 0xCD3FB; had
    // the next store matched too, wwpc would hold 0x80050000.
    parity_trace_note_write(0x000CD3FB, 1, 0x80040000); // last byte of the word
    parity_trace_note_write(0x800CD3FC, 1, 0x80050000); // the byte after it
    dispatch(0x80010000);
    s_frame_count = 0;
    const ParityRecord r = newest();
    EXPECT_EQ(r.w[0], 0x1234u);
    EXPECT_EQ(r.wwpc[0], 0x80040000u);
    EXPECT_EQ(r.wwf[0], 9u);
}

TEST_F(ParityTrace, WatchCountIsClamped)
{
    const uint32_t watch[9] = {0x100, 0x104, 0x108, 0x10C, 0x110, 0x114, 0x118, 0x11C, 0x120};
    // Each word holds its own address, so a recorded value tells which watch filled the slot:
    // index 5 must give 0x114.
    for (uint32_t a : watch) g_mem[a] = a;
    parity_trace_config(0, 0, 136, 0, watch, 9);
    dispatch(0x80010000);
    EXPECT_EQ(newest().w[5], 0x114u);
    // A negative count means no watches, and the slots used by the previous configuration must
    // read 0 again.
    parity_trace_config(0, 0, 136, 0, watch, -1);
    dispatch(0x80010000);
    for (uint32_t w : newest().w) EXPECT_EQ(w, 0u);
}

TEST_F(ParityTrace, GetReturnsTheNewestOldestFirstAfterWrapping)
{
    // Sequence numbers run from 0 to PARITY_RING_SIZE + 4, so the newest three begin at
    // PARITY_RING_SIZE + 2.
    for (uint32_t i = 0; i < PARITY_RING_SIZE + 5; ++i) dispatch(0x80000000 + 4 * i);
    ParityRecord out[3];
    ASSERT_EQ(parity_trace_get(out, 3), 3u);
    EXPECT_EQ(out[0].seq, PARITY_RING_SIZE + 2u);
    EXPECT_EQ(out[2].seq, PARITY_RING_SIZE + 4u);
    EXPECT_EQ(out[2].target, 0x80000000u + 4 * (PARITY_RING_SIZE + 4));
    EXPECT_EQ(parity_trace_get(nullptr, 3), 0u);
}

// ---- device trace ----

TEST(DeviceTrace, RecordsOnlyWhileArmedAndKeepsTheNewest)
{
    device_trace_reset();
    device_trace_note(2, 7);
    EXPECT_EQ(device_trace_total(), 0u);
    device_trace_arm(1);
    // The remainder runs through the sources 0 to 10, all of which have a name; 11 is the first
    // without one and prints as a question mark.
    for (uint32_t i = 0; i < DEVICE_TRACE_SIZE + 10; ++i) device_trace_note(static_cast<int32_t>(i % 11), static_cast<int32_t>(i));
    device_trace_arm(0);
    auto out = std::make_unique<DeviceTraceRecord[]>(2);
    ASSERT_EQ(device_trace_get(out.get(), 2), 2u);
    EXPECT_EQ(out[0].seq, DEVICE_TRACE_SIZE + 8u);
    EXPECT_EQ(out[1].value, DEVICE_TRACE_SIZE + 9u);
    EXPECT_STREQ(device_source_str(out[1].source), device_source_str((DEVICE_TRACE_SIZE + 9) % 11));
    EXPECT_STREQ(device_source_str(10), "pio");
    EXPECT_STREQ(device_source_str(11), "?");
    device_trace_reset();
    EXPECT_EQ(device_trace_total(), 0u);
}

// ---- range lists ----

struct RangeCase {
    const char* text;
    int32_t capacity;
    // The number of ranges parsed, -1 for malformed text or bad arguments, or -2 when the list
    // holds more ranges than the capacity.
    int32_t result;
    std::vector<TraceRange> ranges;
};

TEST(TraceRanges, ParsesListsAndRejectsMalformedOnes)
{
    // Addresses lose their segment bits, so 0x80010000 becomes 0x00010000, and a leading 0 means
    // octal, so 010 is 8. Blank text is a valid empty list, while an empty range such as 5,5, a
    // trailing separator, a sign or a value beyond 32 bits rejects the whole text.
    const RangeCase cases[] = {
        {"0x80000000,0x80010000", 4, 1, {{0x00000000, 0x00010000}}},
        {" 1 , 2 ; 3 , 4 ", 4, 2, {{1, 2}, {3, 4}}},
        {"010,0x10", 4, 1, {{8, 16}}},
        {"", 4, 0, {}},
        {"   \t", 4, 0, {}},
        {"5,5", 4, -1, {}},
        {"1,2;", 4, -1, {}},
        {"-1,4", 4, -1, {}},
        {"1,-4", 4, -1, {}},
        {"1", 4, -1, {}},
        {"1,2 x", 4, -1, {}},
        {",2", 4, -1, {}},
        {"0x100000000,0x100000010", 4, -1, {}},
        {"1,2;3,4", 1, -2, {}},
        {"1,2", -1, -1, {}},
    };
    for (const RangeCase& c : cases) {
        TraceRange out[4] = {};
        EXPECT_EQ(psx_debug_parse_trace_ranges(c.text, out, c.capacity), c.result) << '"' << c.text << '"';
        for (size_t i = 0; i < c.ranges.size(); ++i) {
            EXPECT_EQ(out[i].lo, c.ranges[i].lo) << c.text;
            EXPECT_EQ(out[i].hi, c.ranges[i].hi) << c.text;
        }
    }
    TraceRange out[1];
    EXPECT_EQ(psx_debug_parse_trace_ranges(nullptr, out, 1), -1);
    EXPECT_EQ(psx_debug_parse_trace_ranges("1,2", nullptr, 1), -1);
}

} // namespace
