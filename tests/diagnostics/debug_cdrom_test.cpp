// Debug commands for the CD-ROM drive, DMA, the MDEC, the root counters and the
// interrupt controller, against the real devices' rings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cdrom/cdrom.h"
#include "cdrom/cdrom_internal.h"
#include "core/core.h"
#include "debug_fixture.h"
#include "devices/devices.h"
#include "devices/dma_internal.h"
#include "diagnostics/debug_server_internal.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "gpu/gpu.h"
#include "json_reader.h"
#include "platform/platform.h"

namespace {

// Runs debug server commands against the real CD-ROM, DMA, MDEC, timer and interrupt code and
// checks the JSON replies. Most tests fill a device's ring with a known pattern, send one request
// line through raw or run, and compare sequence numbers, clamps and key order; one test sends each
// command through the client check instead. The rings, the frame and cycle counters and the
// interrupt registers are process-wide, so tests first reset what they count, measure relative to
// an earlier total, or put changed globals back.
class DebugCdrom : public DebugServer {};

constexpr uint32_t kCdIndexPort = 0x1F801800;
constexpr uint32_t kDpcr = 0x1F8010F0;
constexpr uint32_t kDicr = 0x1F8010F4;
// The CD-ROM is DMA channel 3; its three registers follow each other from 0x1F801080 + 3 * 0x10.
constexpr uint32_t kCdMadr = 0x1F8010B0;
constexpr uint32_t kCdBcr = 0x1F8010B4;
constexpr uint32_t kCdChcr = 0x1F8010B8;
// Bit 24 of the channel control register starts the transfer.
constexpr uint32_t kChcrStart = 0x01000000;

// Executes the line in-process, with no socket, and returns the reply text untouched. Tests use it
// where line ends or exact bytes matter.
std::string raw(const std::string& line)
{
    return debug_server_run_line_for_tests(line.c_str());
}

Json run(const std::string& line)
{
    return parse_reply(raw(line));
}

std::vector<unsigned long long> seqs(const Json& entries)
{
    std::vector<unsigned long long> out;
    for (const Json& e : entries.items) out.push_back(e["seq"].u64());
    return out;
}

// Keeps the order of the reply, so comparing with a list checks the order of the keys as well as
// their names.
std::vector<std::string> keys(const Json& object)
{
    std::vector<std::string> out;
    for (const auto& m : object.members) out.push_back(m.first);
    return out;
}

// A fresh drive without a disc and an empty trace and command and sector histories.
void reset_drive()
{
    // The drive is initialised before the histories are cleared, so nothing the init records stays
    // behind. Tests below rely on exact totals and on sequence numbers starting at 0.
    cdrom_init(nullptr);
    cdrom_debug_clear_trace();
    cdrom_debug_clear_command_history();
    cdrom_debug_clear_sector_history();
}

void add_sector(int32_t lba, uint8_t first_byte)
{
    uint8_t data[CDROM_SECTOR_KEEP_BYTES] = {};
    // Marks the first and the last kept byte, so a reply cut short or shifted at either end is
    // noticed.
    data[0] = first_byte;
    data[CDROM_SECTOR_KEEP_BYTES - 1] = 0xEE;
    cdrom::history_sector(cdrom::SectorInfo{lba, 2048, 1, 2, 1, 3, 0x48, 0x01, 1, 0, 0, data});
}

// Transfer i runs in frame i and moves the single word 0xAB000000 + i, although 512 words are
// requested. Sequence number, frame and data can then be checked against each other.
void add_cdrom_transfers(int count)
{
    for (int i = 0; i < count; ++i) {
        s_frame_count = uint64_t(i);
        dma::open_cdrom_history(512);
        dma::record_cdrom_history_word(0xAB000000u + uint32_t(i));
        dma::finish_cdrom_dma_capture(0x1000, 1);
    }
}

} // namespace

// ---- every command over loopback ----

TEST_F(DebugCdrom, EveryCommandAnswersValidJson)
{
    // The arguments are mostly awkward ones: negative or zero sizes, reversed bounds, a count far
    // too large, numbers given as strings. The reply must be valid JSON regardless.
    const std::vector<std::string> requests = {
        R"({"cmd":"cdrom_state","id":1})",
        R"({"cmd":"cdrom_sector_dump","id":2,"offset":-4,"len":0})",
        R"({"cmd":"cdrom_sector_history","id":3,"lba":"1A"})",
        R"({"cmd":"cdrom_command_history","id":4,"frame_lo":2,"frame_hi":1})",
        R"({"cmd":"cdrom_trace_dump","id":5,"count":3})",
        R"({"cmd":"cdrom_trace_clear","id":6})",
        R"({"cmd":"cdrom_command_history_clear","id":7})",
        R"({"cmd":"cdrom_sector_history_clear","id":8})",
        R"({"cmd":"cdrom_timing_dump","id":9,"tail":5})",
        R"({"cmd":"cdrom_timing","id":10,"reset":1})",
        R"({"cmd":"cdrom_bursts","id":11,"count":0})",
        R"({"cmd":"cdrom_instant_rate","id":12})",
        R"({"cmd":"cd_overwrite","id":13})",
        R"({"cmd":"cd_read_log","id":14,"tail":-1})",
        R"({"cmd":"warm_cd_route","id":15,"enable":2})",
        R"({"cmd":"turbo_loads","id":16})",
        R"({"cmd":"irq_state","id":17})",
        R"({"cmd":"vblank_rate","id":18})",
        R"({"cmd":"cycles_to_next_event","id":19})",
        R"({"cmd":"timers_state","id":20})",
        R"({"cmd":"dma_state","id":21})",
        R"({"cmd":"dma_trace_dump","id":22,"count":99999})",
        R"({"cmd":"dma_trace_clear","id":23})",
        R"({"cmd":"dma_cdrom_history","id":24,"newest":1})",
        R"({"cmd":"mdec_state","id":25})",
        R"({"cmd":"mdec_trace","id":26,"seq_lo":"0x10","seq_hi":5})",
        R"({"cmd":"mdec_trace_clear","id":27})",
        R"({"cmd":"fmv_state","id":28})",
        R"({"cmd":"imask_trace","id":29,"count":0,"only_b7c":1})",
    };
    expect_client_checks(requests, "debug_cdrom_requests.txt");
}

// ---- CD-ROM drive ----

TEST(DebugCdromDrive, TraceDumpWindowOverWrappedRing)
{
    reset_drive();
    // A thousand reads per frame, so entry i belongs to frame i / 1000. The ring holds 65,536
    // entries, which leaves 100000 - 65536 = 34464 as the oldest.
    for (uint32_t i = 0; i < 100000; ++i) {
        s_frame_count = i / 1000;
        cdrom_read(kCdIndexPort);
    }
    // Entries run from the window's start with no gap; the walk ends at the newest entry
    // or once the text has reached the byte budget (count x 360 - 144).
    struct Case {
        const char* request;
        size_t count;
        // Both ends are inclusive. With count 10 the window starts at 100000 - 10 = 99990, but the
        // text passes 10 * 360 - 144 = 3456 bytes one entry early, so the last is 99998.
        unsigned long long first, last;
    } cases[] = {
        {R"({"cmd":"cdrom_trace_dump","count":10})", 10, 99990, 99998},
        {R"({"cmd":"cdrom_trace_dump"})", 256, 99744, 99962},
        {R"({"cmd":"cdrom_trace_dump","count":3000,"frame_lo":97,"frame_hi":97})", 3000, 97000, 97999},
        {R"({"cmd":"cdrom_trace_dump","count":3000,"frame_hi":97})", 3000, 97000, 97999},
        {R"({"cmd":"cdrom_trace_dump","count":3000,"frame_lo":99})", 3000, 99000, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const std::string text = raw(c.request);
        const Json j = parse_reply(text);
        EXPECT_EQ(j["total"].text, "100000");
        EXPECT_EQ(j["oldest"].text, "34464");
        const std::vector<unsigned long long> got = seqs(j["entries"]);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), c.first);
        EXPECT_EQ(got.back(), c.last);
        // Holds only if the sequence numbers have no gap between first and last.
        EXPECT_EQ(got.size(), c.last - c.first + 1);
        EXPECT_EQ(j["emitted"].u64(), got.size());
        // Cases that end at 99999 or 97999 stopped at the newest entry or at the frame bound. The
        // others must have stopped because the text reached its budget.
        if (c.last != 99999 && c.last != 97999) {
            EXPECT_GE(text.size(), c.count * 360 - 144);
        }
    }
    // The largest count reaches back only to the oldest entry still held.
    const Json all = run(R"({"cmd":"cdrom_trace_dump","count":70000,"frame_lo":34,"frame_hi":34})");
    EXPECT_EQ(all["entries"][0]["seq"].u64(), 34464u);
    // Frame 34 began at entry 34000, but entries before 34464 are overwritten: 35000 - 34464 = 536
    // remain.
    EXPECT_EQ(all["emitted"].u64(), 536u);

    const Json e = run(R"({"cmd":"cdrom_trace_dump","count":1})")["entries"][0];
    // Pins the names and order of the fields that clients see; a new field has to be added here in
    // the same place.
    EXPECT_EQ(keys(e), (std::vector<std::string>{"seq",        "kind",       "addr",          "val",       "w",
                                                 "func",       "pc",         "frame",         "i_stat",    "index",
                                                 "stat",       "request",    "irq_enable",    "irq_flag",  "mode",
                                                 "param",      "resp_read",  "resp_count",    "sector_avail",
                                                 "sector_pos", "sector_size", "pending_cmd", "pending",
                                                 "pending_delay", "reading", "read_cmd",      "read_delay"}));
    EXPECT_EQ(e["kind"].text, "read");
    EXPECT_EQ(e["addr"].text, "0x1F801800");
    EXPECT_EQ(e["w"].text, "1");
    EXPECT_EQ(e["frame"].text, "99");

    // This reply ends in one newline, unlike the streamed ones further down, which end in two.
    EXPECT_EQ(raw(R"({"cmd":"cdrom_trace_clear","id":4})"), "{\"id\":4,\"ok\":true}\n");
    const Json empty = run(R"({"cmd":"cdrom_trace_dump"})");
    EXPECT_EQ(empty["total"].text, "0");
    EXPECT_TRUE(empty["entries"].items.empty());
    EXPECT_EQ(empty["emitted"].text, "0");
}

TEST(DebugCdromDrive, TraceKindNames)
{
    // The letters are case-sensitive: 'S' is a sector and 's' a skipped one. 'Q' has no name in
    // the trace and must come back as unknown.
    struct Case {
        uint8_t kind;
        const char* name;
    } cases[] = {
        {'A', "xa_audio"}, {'C', "cmd"},          {'D', "dma"},          {'F', "fire_irq"}, {'I', "set_irq"},
        {'N', "init"},     {'O', "overwrite"},    {'R', "read"},         {'S', "sector"},   {'W', "write"},
        {'X', "xa_unsupported"}, {'a', "xa_skip"}, {'f', "irq_masked"}, {'s', "sector_skip"}, {'Q', "unknown"},
    };
    reset_drive();
    for (const Case& c : cases) cdrom::trace(c.kind, 0, 0, 0);
    const Json j = run(R"({"cmd":"cdrom_trace_dump","count":100})");
    // Asserts the size before the loop indexes the entries.
    ASSERT_EQ(j["entries"].items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(j["entries"][i]["kind"].text, cases[i].name);
}

TEST(DebugCdromDrive, SectorHistoryNewestFirstByLba)
{
    reset_drive();
    s_frame_count = 5;
    // Multiples of 3 go to sector 26 and the rest to 27. The ring keeps 8,192 records, so after
    // 8,200 the oldest is number 8.
    for (int i = 0; i < 8200; ++i) add_sector(i % 3 == 0 ? 26 : 27, uint8_t(i));
    // A string is read as hexadecimal even without a prefix, so "1A" is sector 26.
    const Json j = run(R"({"cmd":"cdrom_sector_history","lba":"1A","count":4})");
    EXPECT_EQ(j["total"].text, "8200");
    EXPECT_EQ(j["oldest"].text, "8");
    // Newest first, and three apart because only every third record has this sector. The count
    // limits matches, not records looked at.
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{8199, 8196, 8193, 8190}));
    for (const Json& e : j["entries"].items) EXPECT_EQ(e["lba"].text, "26");
    const Json& e = j["entries"][0];
    EXPECT_EQ(keys(e), (std::vector<std::string>{"seq", "lba", "size", "frame", "mode", "have_raw", "raw_mode",
                                                 "xa_file", "xa_channel", "xa_submode", "xa_coding",
                                                 "data_delivered", "xa_audio_delivered", "skip_reason",
                                                 "bytes_len", "hex"}));
    EXPECT_EQ(e["raw_mode"].text, "0x02");
    EXPECT_EQ(e["xa_submode"].text, "0x48");
    EXPECT_EQ(e["bytes_len"].text, "128");
    // Two digits for each of the 128 kept bytes.
    ASSERT_EQ(e["hex"].text.size(), 256u);
    EXPECT_EQ(e["hex"].text.substr(0, 4), "0700"); // 8199 & 0xFF
    EXPECT_EQ(e["hex"].text.substr(254), "ee");

    // A bare number is its decimal value; the walk stops at the oldest entry held.
    const Json bare = run(R"({"cmd":"cdrom_sector_history","lba":26,"count":8192})");
    // The multiples of 3 from 9 to 8199: (8199 - 9) / 3 + 1 = 2731.
    EXPECT_EQ(bare["emitted"].u64(), 2731u);
    EXPECT_EQ(bare["entries"][2730]["seq"].u64(), 9u);
    EXPECT_EQ(run(R"({"cmd":"cdrom_sector_history","lba":"0x1B","count":1})")["entries"][0]["seq"].u64(), 8198u);
    // Without a filter both sectors match, and the default count of 64 applies.
    EXPECT_EQ(run(R"({"cmd":"cdrom_sector_history"})")["emitted"].u64(), 64u);
}

TEST(DebugCdromDrive, CommandHistoryFramesNewestFirst)
{
    reset_drive();
    const uint8_t params[3] = {0x00, 0x02, 0x16};
    for (int i = 0; i < 10; ++i) {
        s_frame_count = uint64_t(i);
        // Odd records are queued commands and even ones executed. The pointer is passed each time,
        // but only the last record has a count of 3, so the others must show no parameters.
        cdrom::history_command(i % 2 ? 'Q' : 'C', 0x02, params, i == 9 ? 3 : 0);
    }
    // Five records lie in frames 3 to 7. The walk goes back from the newest and skips frames
    // outside the bounds before counting, so it yields 7, 6 and 5.
    const Json j = run(R"({"cmd":"cdrom_command_history","frame_lo":3,"frame_hi":7,"count":3})");
    EXPECT_EQ(j["total"].text, "10");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{7, 6, 5}));
    EXPECT_EQ(j["entries"][0]["kind"].text, "queued");
    EXPECT_EQ(j["entries"][1]["kind"].text, "exec");
    EXPECT_EQ(j["entries"][0]["params"].items.size(), 0u);
    // The newest record is number 9, the one with parameters.
    const Json newest = run(R"({"cmd":"cdrom_command_history","count":1})")["entries"][0];
    EXPECT_EQ(keys(newest), (std::vector<std::string>{"seq", "cycle", "frame", "kind", "cmd", "param_count",
                                                      "params", "stat", "request", "irq_enable", "irq_flag",
                                                      "mode", "seek_msf", "read_msf", "read_cmd", "reading",
                                                      "pending_cmd", "pending", "queued_cmd", "queued", "func",
                                                      "pc", "i_stat"}));
    EXPECT_EQ(newest["cmd"].text, "0x02");
    ASSERT_EQ(newest["params"].items.size(), 3u);
    EXPECT_EQ(newest["params"][2].text, "0x16");
    EXPECT_EQ(newest["seek_msf"].items.size(), 3u);
    EXPECT_EQ(run(R"({"cmd":"cdrom_command_history_clear"})")["ok"].boolean, true);
    EXPECT_EQ(run(R"({"cmd":"cdrom_command_history"})")["total"].text, "0");
}

TEST(DebugCdromDrive, CommandHistoryWrapsKeepingTheNewest)
{
    reset_drive();
    // Five more than the ring holds, so records 0 to 4 are overwritten.
    const uint64_t n = CDROM_COMMAND_RECORDS + 5;
    // The command byte is the low byte of the record number, which lets the last check tell that
    // slot 5 still has its own data. A null parameter pointer goes with a count of 0.
    for (uint64_t i = 0; i < n; ++i) cdrom::history_command('C', uint8_t(i), nullptr, 0);
    const Json j = run(R"({"cmd":"cdrom_command_history","count":8192})");
    EXPECT_EQ(j["total"].u64(), n);
    EXPECT_EQ(j["oldest"].u64(), 5u);
    ASSERT_EQ(j["entries"].items.size(), size_t{CDROM_COMMAND_RECORDS});
    EXPECT_EQ(j["entries"][0]["seq"].u64(), n - 1);
    EXPECT_EQ(j["entries"][CDROM_COMMAND_RECORDS - 1]["seq"].u64(), 5u);
    EXPECT_EQ(j["entries"][CDROM_COMMAND_RECORDS - 1]["cmd"].text, "0x05");
}

TEST(DebugCdromDrive, SectorDumpClamps)
{
    reset_drive();
    cdrom::g_cd.last_sector_size = 2340;
    cdrom::g_cd.last_sector_lba = 26;
    // Each byte equals the low byte of its offset, so a dump shows where it was taken.
    for (int i = 0; i < 2340; ++i) cdrom::g_cd.last_sector_buffer[i] = uint8_t(i);
    // Lengths below 1 become 1 and negative offsets become 0. A length is cut to what is left, as
    // with 2340 - 2338 = 2. An offset at or past the end is echoed unchanged with length 0.
    struct Case {
        const char* request;
        const char* offset;
        const char* len;
        size_t hex_chars;
    } cases[] = {
        {R"({"cmd":"cdrom_sector_dump","len":0})", "0", "1", 2},
        {R"({"cmd":"cdrom_sector_dump","len":-3,"offset":-9})", "0", "1", 2},
        {R"({"cmd":"cdrom_sector_dump","len":5000})", "0", "2340", 4680},
        {R"({"cmd":"cdrom_sector_dump","offset":2338,"len":16})", "2338", "2", 4},
        {R"({"cmd":"cdrom_sector_dump","offset":2340})", "2340", "0", 0},
        {R"({"cmd":"cdrom_sector_dump","offset":99999})", "99999", "0", 0},
        {R"({"cmd":"cdrom_sector_dump"})", "0", "128", 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const Json j = run(c.request);
        EXPECT_EQ(j["offset"].text, c.offset);
        EXPECT_EQ(j["len"].text, c.len);
        EXPECT_EQ(j["hex"].text.size(), c.hex_chars);
        EXPECT_EQ(j["last"]["lba"].text, "26");
        EXPECT_EQ(j["last"]["size"].text, "2340");
    }
    // Offsets 255 and 256 hold 0xFF and, after the wrap of the byte, 0x00.
    EXPECT_EQ(run(R"({"cmd":"cdrom_sector_dump","offset":255,"len":2})")["hex"].text, "ff00");
    EXPECT_EQ(keys(run(R"({"cmd":"cdrom_sector_dump"})")),
              (std::vector<std::string>{"id", "ok", "current", "last", "offset", "len", "hex"}));
}

TEST(DebugCdromDrive, StateKeysAndValues)
{
    reset_drive();
    cdrom_read(kCdIndexPort);
    const Json j = run(R"({"cmd":"cdrom_state","id":2})");
    EXPECT_EQ(keys(j), (std::vector<std::string>{
                           "id", "ok", "seq", "has_disc", "index", "stat", "request", "irq_enable", "irq_flag",
                           "mode", "param_count", "response_read", "response_count", "sector_available",
                           "sector_read_pos", "sector_size", "reading", "read_msf", "read_cmd", "read_delay",
                           "read_hold_cycles", "read_hold_events", "int1_pended", "int1_lost", "int1_pending_now",
                           "accel_consumer_waits", "accel_consumer_wait_cycles", "ring_starved", "ring_dropped",
                           "filter_file", "filter_channel", "muted", "seek_msf", "pending", "last_sector",
                           "i_stat"}));
    // seq follows the trace: the single port read above is the only entry since the reset.
    EXPECT_EQ(j["seq"].text, "1");
    EXPECT_EQ(j["has_disc"].text, "0");
    EXPECT_EQ(keys(j["pending"]), (std::vector<std::string>{"cmd", "active", "delay", "phase"}));
    EXPECT_EQ(keys(j["last_sector"]), (std::vector<std::string>{"lba", "size", "frame", "mode", "have_raw"}));
    EXPECT_EQ(j["read_msf"].items.size(), 3u);
}

TEST(DebugCdromDrive, TimingDumpStreamedWithLbaBounds)
{
    psx_cycle_count = 5000;
    s_frame_count = 9;
    const int32_t lbas[] = {99, 100, 101, 50};
    for (int32_t lba : lbas) {
        // Each record is due at cycle 4000 while the clock stands at 5000; the exact text further
        // down shows both, as due and buffer.
        cdrom::timing_open(4000, lba);
        cdrom::timing_mark(cdrom::TIMING_IN_RING | cdrom::TIMING_LOST | cdrom::TIMING_RAISED);
    }
    // The timing records are not cleared here, so the total may include earlier tests and
    // expectations are built from it.
    const uint64_t total = cdrom_timing_total();
    // The tail takes in just the four new records, and the bounds then drop sector 101. The rest
    // come oldest first, in the order they were opened and not sorted by sector.
    const Json j = run(R"({"cmd":"cdrom_timing_dump","tail":4,"lba_lo":-1,"lba_hi":100})");
    EXPECT_EQ(j["total"].u64(), total);
    std::vector<std::string> got;
    for (const Json& e : j["entries"].items) got.push_back(e["lba"].text);
    EXPECT_EQ(got, (std::vector<std::string>{"99", "100", "50"}));
    EXPECT_EQ(run(R"({"cmd":"cdrom_timing_dump","tail":4,"lba_lo":100,"lba_hi":100})")["entries"].items.size(), 1u);

    // Compares the whole reply byte for byte, since this one is streamed with each entry on its
    // own line. The three marks set above appear as the 1 in data, lost and intc_seen; the newest
    // record is number total - 1.
    char want[1024];
    std::snprintf(want, sizeof(want),
                  "{\"id\":3,\"ok\":true,\"total\":%llu,\"entries\":[\n"
                  "{\"seq\":%llu,\"lba\":50,\"frame\":9,\"due\":4000,\"buffer\":5000,\"irq_arm\":0,\"intc\":0,"
                  "\"data\":1,\"dma\":0,\"pended\":0,\"lost\":1,\"irq_armed\":0,\"intc_seen\":1}\n"
                  "]}\n\n",
                  static_cast<unsigned long long>(total), static_cast<unsigned long long>(total - 1));
    EXPECT_EQ(raw(R"({"cmd":"cdrom_timing_dump","id":3,"tail":1})"), want);

    const std::string stats = raw(R"({"cmd":"cdrom_timing","id":4,"reset":1})");
    ASSERT_GE(stats.size(), 3u);
    EXPECT_EQ(stats.substr(stats.size() - 3), "}\n\n");
    const Json s = parse_reply(stats);
    // The reply to a reset request already reports the cleared count.
    EXPECT_EQ(s["records"].text, "0");
    EXPECT_EQ(s["late_bins"].items.size(), 5u);
    EXPECT_EQ(keys(s).back(), "latency_upper_cycles");
}

TEST(DebugCdromDrive, SpeedSwitchesAndOverwriteRecord)
{
    // Starts from a known rate. Zero and negative values leave it alone, 5000 is cut to 4096, and
    // 7 is taken as it is.
    cdrom_set_instant_rate(12);
    EXPECT_EQ(raw(R"({"cmd":"cdrom_instant_rate","id":5,"n":0})"),
              "{\"id\":5,\"ok\":true,\"instant_max_per_frame\":12}\n\n");
    EXPECT_EQ(run(R"({"cmd":"cdrom_instant_rate","n":-4})")["instant_max_per_frame"].text, "12");
    EXPECT_EQ(run(R"({"cmd":"cdrom_instant_rate","n":5000})")["instant_max_per_frame"].text, "4096");
    EXPECT_EQ(run(R"({"cmd":"cdrom_instant_rate","n":7})")["instant_max_per_frame"].text, "7");

    const Json on = run(R"({"cmd":"warm_cd_route","enable":1})");
    EXPECT_EQ(on["enabled"].text, "1");
    // Asking for 2 while the route is on still reports 1, and a request without the argument only
    // reads the state.
    EXPECT_EQ(run(R"({"cmd":"warm_cd_route","enable":2})")["enabled"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"warm_cd_route","enable":0})")["enabled"].text, "0");
    EXPECT_EQ(run(R"({"cmd":"warm_cd_route"})")["enabled"].text, "0");
    EXPECT_EQ(keys(on), (std::vector<std::string>{"id", "ok", "configured", "enabled", "armed", "active", "routes",
                                                  "active_route", "arm_lba", "route_entries", "next_entry", "rate",
                                                  "matches", "mismatches", "sectors", "consumer_waits",
                                                  "consumer_wait_cycles"}));

    // The switch is a global other code reads, so it is put back at the end of this block.
    const int was = g_turbo_loads_enabled;
    EXPECT_EQ(run(R"({"cmd":"turbo_loads","n":1})")["enabled"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"turbo_loads","n":5})")["enabled"].text, "1");
    const std::string off = raw(R"({"cmd":"turbo_loads","id":6,"n":0})");
    EXPECT_EQ(keys(parse_reply(off)),
              (std::vector<std::string>{"id", "ok", "enabled", "load_active", "game_started", "turbo_frames"}));
    EXPECT_EQ(parse_reply(off)["enabled"].text, "0");
    EXPECT_EQ(off.substr(off.size() - 2), "\n\n");
    g_turbo_loads_enabled = was;

    // With no overwrite recorded, first and last are still present and filled with zeros, so a
    // client need not test for missing keys.
    EXPECT_EQ(raw(R"({"cmd":"cd_overwrite","id":7})"),
              "{\"id\":7,\"ok\":true,\"overwrites\":0,\"first\":{\"prev_int\":0,\"new_int\":0,\"frame\":0},"
              "\"last\":{\"prev_int\":0,\"new_int\":0,\"frame\":0}}\n\n");
}

TEST(DebugCdromDrive, BurstsStreamed)
{
    const std::string r = raw(R"({"cmd":"cdrom_bursts","id":8,"count":500})");
    const Json j = parse_reply(r);
    EXPECT_EQ(keys(j), (std::vector<std::string>{"id", "ok", "total", "instant_max_per_frame", "bursts"}));
    EXPECT_EQ(r.substr(r.size() - 4), "]}\n\n");
    // However many are asked for, at most 128 bursts come back.
    EXPECT_LE(j["bursts"].items.size(), 128u);
}

// ---- CD DMA read log ----

namespace {

// The stub ports below are lambdas without captures, so the state they share with run_cd_reads has
// to live at namespace scope.
uint32_t s_cd_words_left = 0;
int32_t s_setloc = 0;

// Moves n CD-ROM DMA transfers of 4 words into RAM, each logged at its Setloc target.
void run_cd_reads(int n, int32_t first_lba)
{
    // The ports are a global table. The copy is put back at the end, so later tests reach the real
    // drive again.
    const dma::DmaPorts saved = dma::g_dma_ports;
    dma::g_dma_ports.cdrom_ready = []() { return s_cd_words_left ? 1 : 0; };
    // Counts down as it delivers, so the four words of a transfer are 3, 2, 1 and 0. Ready turns
    // to 0 once they are used up.
    dma::g_dma_ports.cdrom_read = []() { return --s_cd_words_left; };
    dma::g_dma_ports.cdrom_sector_words = []() { return 4u; };
    dma::g_dma_ports.cdrom_setloc_lba = []() { return s_setloc; };
    // Sets the enable bit of each DMA channel, among them bit 15 for channel 3.
    dma_write(kDpcr, 0x0FFFFFFF);
    for (int i = 0; i < n; ++i) {
        s_setloc = first_lba + i;
        s_cd_words_left = 4;
        // Destinations lie 16 bytes apart, one transfer of 4 words each, so none overlaps the
        // next.
        dma_write(kCdMadr, 0x00010000 + 16 * uint32_t(i));
        // The block register is 0, yet each transfer moves 4 words, the figure the sector size
        // stub gives.
        dma_write(kCdBcr, 0);
        dma_write(kCdChcr, kChcrStart);
        // The channel moves data only as cycles are advanced. The limit of 8 steps keeps a
        // transfer that never finishes from hanging the test.
        for (int step = 0; step < 8 && dma_cdrom_transfer_active(); ++step) {
            psx_cycle_count += 64;
            dma_advance(64);
        }
    }
    dma::g_dma_ports = saved;
}

} // namespace

TEST(DebugCdromDma, ReadLogTailBoundsAndMaxEntries)
{
    dma_init();
    // The log's total runs on through the process, so the test counts from here.
    const uint32_t before = cd_dma_log_get_total();
    run_cd_reads(5, 98);
    const uint32_t total = cd_dma_log_get_total();
    ASSERT_EQ(total, before + 5);

    // The tail covers sectors 98 to 102 and the bounds keep 99 to 101. count reports the size of
    // the tail, 5, and not the 3 entries sent.
    const Json j = run(R"({"cmd":"cd_read_log","tail":5,"lba_lo":99,"lba_hi":101})");
    EXPECT_EQ(j["total"].u64(), total);
    EXPECT_EQ(j["count"].text, "5");
    ASSERT_EQ(j["entries"].items.size(), 3u);
    EXPECT_EQ(keys(j["entries"][0]), (std::vector<std::string>{"lba", "dest", "size"}));
    EXPECT_EQ(j["entries"][0]["lba"].text, "99");
    // Sector 99 was the second transfer, so it went 16 bytes past 0x00010000; 4 words make the
    // size of 16.
    EXPECT_EQ(j["entries"][0]["dest"].text, "0x00010010");
    EXPECT_EQ(j["entries"][0]["size"].text, "16");

    const Json none = run(R"({"cmd":"cd_read_log","max_entries":0})");
    EXPECT_EQ(none["total"].u64(), total);
    // The default tail is 256 records, or fewer if the log is shorter. max_entries limits only
    // what is printed.
    EXPECT_EQ(none["count"].u64(), std::min<uint32_t>(total, 256));
    EXPECT_TRUE(none["entries"].items.empty());
    // Entries are taken from the old end of the tail: 98, then 99.
    EXPECT_EQ(run(R"({"cmd":"cd_read_log","tail":5,"max_entries":2})")["entries"][1]["lba"].text, "99");
    // A negative tail means the largest one, 65,536.
    EXPECT_EQ(run(R"({"cmd":"cd_read_log","tail":-1})")["count"].u64(), std::min<uint32_t>(total, 65536));

    // The same transfers in the CD-ROM DMA history, newest last.
    const Json h = run(R"({"cmd":"dma_cdrom_history","newest":1,"count":1})");
    ASSERT_EQ(h["entries"].items.size(), 1u);
    EXPECT_EQ(h["entries"][0]["moved_words"].text, "4");
    // The fifth transfer went to 0x00010000 + 4 * 16.
    EXPECT_EQ(h["entries"][0]["start_addr"].text, "0x00010040");
    EXPECT_EQ(h["entries"][0]["first_words"].items.size(), 4u);
    // The first word the stub hands out after its count of 4 is decremented.
    EXPECT_EQ(h["entries"][0]["first_words"][0].text, "0x00000003");
}

// ---- DMA ----

TEST(DebugCdromDma, TraceDumpWindowAndClear)
{
    dma_init();
    dma_debug_clear_trace();
    // Each register write is one trace entry. The ring keeps 16,384 of them, so the oldest left is
    // 20000 - 16384 = 3616.
    for (uint32_t i = 0; i < 20000; ++i) dma_write(kDicr, 0);
    const Json j = run(R"({"cmd":"dma_trace_dump","count":10})");
    EXPECT_EQ(j["total"].text, "20000");
    EXPECT_EQ(j["oldest"].text, "3616");
    EXPECT_EQ(seqs(j["entries"]).front(), 19990u);
    EXPECT_EQ(seqs(j["entries"]).back(), 19999u);
    const Json& e = j["entries"][0];
    EXPECT_EQ(keys(e), (std::vector<std::string>{"seq", "frame", "kind", "ch", "words", "madr", "bcr", "chcr",
                                                 "dpcr", "dicr_before", "dicr_after", "i_stat_before",
                                                 "i_stat_after", "func", "pc"}));
    EXPECT_EQ(e["kind"].text, "write");
    // The interrupt register belongs to no channel; the entry carries 0xFFFFFFFF, printed as an
    // unsigned number.
    EXPECT_EQ(e["ch"].text, "4294967295");
    // A count of 0 is raised to 1, and one that is too large is cut to the ring, so the next
    // request starts at the oldest entry.
    EXPECT_EQ(run(R"({"cmd":"dma_trace_dump","count":0})")["emitted"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"dma_trace_dump","count":99999})")["entries"][0]["seq"].u64(), 3616u);
    EXPECT_EQ(raw(R"({"cmd":"dma_trace_clear","id":3})"), "{\"id\":3,\"ok\":true}\n");
    EXPECT_EQ(run(R"({"cmd":"dma_trace_dump"})")["total"].text, "0");
}

TEST(DebugCdromDma, CdromHistoryOldestFirstOrNewest)
{
    dma_init();
    dma_debug_clear_cdrom_history();
    // The ring keeps 8,192 transfers, which leaves 10000 - 8192 = 1808 as the oldest.
    add_cdrom_transfers(10000);
    const Json oldest = run(R"({"cmd":"dma_cdrom_history","count":3})");
    EXPECT_EQ(oldest["total"].text, "10000");
    EXPECT_EQ(oldest["oldest"].text, "1808");
    // Unlike the drive's sector and command histories, this one starts from the oldest record
    // unless newest is given.
    EXPECT_EQ(seqs(oldest["entries"]), (std::vector<unsigned long long>{1808, 1809, 1810}));
    EXPECT_EQ(seqs(run(R"({"cmd":"dma_cdrom_history","count":3,"newest":1})")["entries"]),
              (std::vector<unsigned long long>{9997, 9998, 9999}));
    // Here the walk passes over the frames before 5000 without using up the count.
    EXPECT_EQ(seqs(run(R"({"cmd":"dma_cdrom_history","count":2,"frame_lo":5000,"frame_hi":5001})")["entries"]),
              (std::vector<unsigned long long>{5000, 5001}));
    // With newest, the frame bounds apply inside the window of the last count transfers.
    EXPECT_TRUE(run(R"({"cmd":"dma_cdrom_history","count":2,"newest":1,"frame_hi":5001})")["entries"].items.empty());

    const Json& e = oldest["entries"][0];
    EXPECT_EQ(keys(e), (std::vector<std::string>{
                           "seq", "frame_start", "frame_end", "start_addr", "final_addr", "requested_words",
                           "moved_words", "bcr", "chcr", "dpcr", "dicr_start", "dicr_end", "i_stat_start",
                           "i_stat_end", "func", "pc", "lba", "sector_size", "sector_read_pos_start",
                           "sector_read_pos_end", "mode", "sector_available_start", "sector_available_end",
                           "completed", "first_words", "last_words"}));
    EXPECT_EQ(e["frame_start"].text, "1808");
    EXPECT_EQ(e["requested_words"].text, "512");
    ASSERT_EQ(e["last_words"].items.size(), 1u);
    // 1808 is 0x710, so the word belongs to the same transfer as the sequence number.
    EXPECT_EQ(e["last_words"][0].text, "0xAB000710");

    // The largest count fills its whole budget.
    const Json all = run(R"({"cmd":"dma_cdrom_history","count":8192})");
    EXPECT_EQ(all["emitted"].u64(), 8192u);
}

TEST(DebugCdromDma, StateAndIrqState)
{
    dma_init();
    dma_write(kDpcr, 0x07654321);
    const Json d = run(R"({"cmd":"dma_state"})");
    char dpcr[16];
    // The expected text is built from the register as it reads back, so the test does not depend
    // on which written bits are kept.
    std::snprintf(dpcr, sizeof(dpcr), "0x%08X", dma_get_dpcr());
    EXPECT_EQ(d["dpcr"].text, dpcr);
    ASSERT_EQ(d["channels"].items.size(), 7u);
    EXPECT_EQ(d["channels"][6]["ch"].text, "6");
    EXPECT_EQ(keys(d["channels"][0]), (std::vector<std::string>{"ch", "madr", "bcr", "chcr", "active",
                                                                "remaining_words", "cycles_accum"}));

    CPUState cpu{};
    // Bits 0, 10 and 22 are set, which the reply breaks out as IEc, IM2 and BEV.
    cpu.cop0[COP0_SR] = 0x00400401;
    // The server keeps a pointer to the CPU state, and cpu lives on this stack, so the old pointer
    // must be back before the test returns.
    CPUState* const saved = debug_cpu_ptr;
    debug_server_set_cpu(&cpu);
    i_stat = 0x0C;
    i_mask = 0x05;
    const Json j = run(R"({"cmd":"irq_state"})");
    // Pending is status and mask together: 0x0C & 0x05 = 0x04.
    EXPECT_EQ(j["pending"].text, "0x00000004");
    EXPECT_EQ(j["cop0_sr"].text, "0x00400401");
    EXPECT_EQ(j["IEc"].text, "1");
    EXPECT_EQ(j["IM2"].text, "1");
    EXPECT_EQ(j["BEV"].text, "1");
    EXPECT_EQ(j["dpcr"].text, dpcr);
    // Without a CPU the command must still answer, with the coprocessor fields at zero.
    debug_server_set_cpu(nullptr);
    const Json none = run(R"({"cmd":"irq_state"})");
    EXPECT_EQ(none["cop0_sr"].text, "0x00000000");
    EXPECT_EQ(none["IEc"].text, "0");
    EXPECT_EQ(none["IM2"].text, "0");
    EXPECT_EQ(none["BEV"].text, "0");
    debug_server_set_cpu(saved);
    i_stat = 0;
    i_mask = 0;
}

// ---- interrupts, vblank pacing and root counters ----

TEST(DebugCdromTimers, CyclesToNextEventWithoutMask)
{
    cdrom_init(nullptr);
    dma_init();
    // An interrupt is pending but masked, and the freshly initialised devices have nothing
    // scheduled, so each source reports 0xFFFFFFFF, meaning no event.
    i_stat = 0x04;
    i_mask = 0;
    EXPECT_EQ(raw(R"({"cmd":"cycles_to_next_event","id":9})"),
              "{\"id\":9,\"ok\":true,\"i_stat\":\"0x00000004\",\"i_mask\":\"0x00000000\","
              "\"cycles_to_next_event\":4294967295,\"timers\":4294967295,\"cdrom\":4294967295,"
              "\"dma\":4294967295,\"sio\":4294967295}\n");
    i_stat = 0;
}

TEST(DebugCdromTimers, TimersAndVblankRate)
{
    timers_init();
    timers_write(0x1F801118, 0x1234); // counter 1 target
    const Json t = run(R"({"cmd":"timers_state"})");
    ASSERT_EQ(t["timers"].items.size(), 3u);
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(t["timers"][size_t(ch)]["ch"].text, std::to_string(ch));
    // Targets are printed in decimal: 0x1234 is 4660. The mode is hexadecimal, with 0x and four
    // digits.
    EXPECT_EQ(t["timers"][1]["target"].text, "4660");
    EXPECT_EQ(keys(t["timers"][0]),
              (std::vector<std::string>{"ch", "counter", "mode", "target", "irq_line", "frac"}));
    EXPECT_EQ(t["timers"][0]["mode"].text.size(), 6u);

    // The command reads these globals directly. The minimum is negative to show that it is printed
    // signed.
    g_vblank_raise_count = 11;
    g_vblank_deliver_count = 10;
    g_doff_min_last = -8;
    g_doff_max_last = 16;
    g_doff_cnt_last = 3;
    const Json v = run(R"({"cmd":"vblank_rate"})");
    EXPECT_EQ(v["cycle_paced_raise"].text, "11");
    EXPECT_EQ(v["delivered"].text, "10");
    EXPECT_EQ(v["doff_min"].text, "-8");
    EXPECT_EQ(v["doff_max"].text, "16");
    EXPECT_EQ(v["doff_cnt"].text, "3");
    EXPECT_EQ(keys(v), (std::vector<std::string>{"id", "ok", "cycle_paced_raise", "delivered", "pollhack_raise",
                                                 "doff_min", "doff_max", "doff_cnt"}));
}

// ---- MDEC and movies ----

TEST(DebugCdromMdec, TraceWindowClampsAndKinds)
{
    mdec_debug_clear();
    // The kind cycles through 0 to 12, and the value carries the record number. The ring keeps
    // 4,096, so the oldest is 5000 - 4096 = 904.
    for (uint32_t i = 0; i < 5000; ++i) {
        MdecTraceRecord r{};
        r.kind = i % 13;
        r.frame = i;
        r.value = 0xC0000000u + i;
        mdec_debug_append_for_tests(r);
    }
    // The bounds are pulled into the range still held and the reply shows the values used. The
    // upper bound is exclusive, so 5000 is one past the newest record.
    const Json low = run(R"({"cmd":"mdec_trace","seq_lo":"0","seq_hi":99999,"count":2})");
    EXPECT_EQ(low["total"].text, "5000");
    EXPECT_EQ(low["oldest"].text, "904");
    EXPECT_EQ(low["seq_lo"].text, "904");
    EXPECT_EQ(low["seq_hi"].text, "5000");
    EXPECT_EQ(seqs(low["entries"]), (std::vector<unsigned long long>{904, 905}));
    EXPECT_EQ(low["emitted"].text, "2");

    const Json dflt = run(R"({"cmd":"mdec_trace"})");
    // Without bounds the window is the last 256 records: 5000 - 256 = 4744.
    EXPECT_EQ(dflt["seq_lo"].text, "4744");
    EXPECT_EQ(dflt["entries"].items.size(), 256u);
    // Strings may be hexadecimal with 0x or plain decimal. The window 4096 to 4098 holds two
    // records because the end is exclusive.
    const Json hex = run(R"({"cmd":"mdec_trace","seq_lo":"0x1000","seq_hi":"4098"})");
    EXPECT_EQ(seqs(hex["entries"]), (std::vector<unsigned long long>{4096, 4097}));

    // Indexed by kind. The names cover 1 to 11; 0 and 12 lie on either side and come back as
    // unknown.
    const char* names[] = {"unknown",     "reset",        "ctrl_write",    "cmd_begin",   "cmd_done",
                           "decode_done", "dma_in_start", "dma_in_end",    "dma_out_start", "dma_out_end",
                           "output_drained", "read_underflow", "unknown"};
    // 4771 is 13 * 367, so the window starts at kind 0 and shows each of the 13 kinds once. Its
    // first value ends in 0x12A3, which is 4771.
    const Json kinds = run(R"({"cmd":"mdec_trace","seq_lo":"4771","seq_hi":"4784"})");
    ASSERT_EQ(kinds["entries"].items.size(), 13u);
    for (size_t k = 0; k < 13; ++k) EXPECT_EQ(kinds["entries"][k]["kind"].text, names[(4771 + k) % 13]);
    EXPECT_EQ(kinds["entries"][0]["value"].text, "0xC00012A3");
    EXPECT_EQ(keys(kinds["entries"][0]),
              (std::vector<std::string>{"seq", "frame", "kind", "value", "command", "input_count",
                                        "expected_halfwords", "output_size", "output_pos", "macroblocks", "blocks",
                                        "stop_reason", "underruns"}));

    EXPECT_EQ(run(R"({"cmd":"mdec_state"})")["trace_total"].text, "5000");
    EXPECT_EQ(raw(R"({"cmd":"mdec_trace_clear","id":2})"), "{\"id\":2,\"ok\":true}\n");
    const Json empty = run(R"({"cmd":"mdec_trace"})");
    EXPECT_EQ(empty["total"].text, "0");
    EXPECT_EQ(empty["seq_lo"].text, "0");
    EXPECT_TRUE(empty["entries"].items.empty());
}

TEST(DebugCdromMdec, StateAndMovieSettings)
{
    mdec_init();
    const Json m = run(R"({"cmd":"mdec_state"})");
    EXPECT_EQ(keys(m).size(), 24u);
    // 0x and eight digits.
    EXPECT_EQ(m["command"].text.size(), 10u);
    const Json f = run(R"({"cmd":"fmv_state"})");
    EXPECT_EQ(keys(f), (std::vector<std::string>{"id", "ok", "config_path", "auto_skip_fmv", "fmv_skip_no_xa_hold",
                                                 "fmv_skip_total_table", "fmv_skip_movie_id", "mdec_decode_count",
                                                 "mdec_decode_macroblocks", "mdec_dma_out_words",
                                                 "xa_stream_active", "cd_dataready_fires", "cd_irq_delivered",
                                                 "pad1"}));
    const char* path = nullptr;
    // The path is asked from the running configuration instead of being written here, and the
    // outputs not needed are passed as null.
    debug_get_fmv_config(nullptr, nullptr, nullptr, nullptr, &path);
    EXPECT_EQ(f["config_path"].text, path);
    EXPECT_EQ(f["pad1"].text.size(), 6u);
}

// ---- I_MASK writes ----

TEST(DebugCdromImask, TraceNewestEntriesAndClearedFilter)
{
    // No memory-card hold of line 7 left by earlier tests, and the mask clear.
    sio_init();
    sio_diagnostics_reset_for_tests();
    i_mask = 0;
    // Writes: 0x80 (sets bit 7), 0x00 (clears it), 0x81, 0x01 (clears), 0x05.
    const uint32_t masks[] = {0x80, 0x00, 0x81, 0x01, 0x05};
    for (uint32_t m : masks) interrupt_write_mask_masked(m, 0xFFFF, 16);
    const Json three = run(R"({"cmd":"imask_trace","count":3})");
    EXPECT_EQ(three["count"].text, "3");
    ASSERT_EQ(three["entries"].items.size(), 3u);
    // Count 3 leaves out the first two of the five writes, and the entries run from old to new.
    // The mask is printed with three digits.
    EXPECT_EQ(three["entries"][0]["new"].text, "0x081");
    EXPECT_EQ(three["entries"][2]["new"].text, "0x005");
    EXPECT_EQ(three["entries"][2]["w"].text, "16");

    // The filter works inside the last three writes. Two writes cleared bit 7, but the first of
    // them lies before that window, so one entry is left while count still says 3.
    const Json cleared = run(R"({"cmd":"imask_trace","count":3,"only_b7c":1})");
    EXPECT_EQ(cleared["count"].text, "3");
    ASSERT_EQ(cleared["entries"].items.size(), 1u);
    EXPECT_EQ(cleared["entries"][0]["old"].text, "0x081");
    EXPECT_EQ(cleared["entries"][0]["b7c"].text, "1");

    // A count of 0 is raised to 1 and gives the newest write.
    const std::string one = raw(R"({"cmd":"imask_trace","id":4,"count":0})");
    const Json newest = parse_reply(one);
    ASSERT_EQ(newest["entries"].items.size(), 1u);
    EXPECT_EQ(newest["entries"][0]["new"].text, "0x005");
    EXPECT_EQ(one.substr(one.size() - 4), "]}\n\n");

    // Commas between entries travel on lines of their own.
    const std::string two = raw(R"({"cmd":"imask_trace","count":2})");
    EXPECT_NE(two.find("}\n,\n{"), std::string::npos) << two;
    i_mask = 0;
}

TEST(DebugCdromDeathTest, ImaskTraceEmptyInFreshProcess)
{
    // In this style the child process starts the test program afresh and runs only this test, so
    // the trace has no writes from the tests above.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed expectation inside the child would not reach the parent, so the result travels as
    // the exit code.
    EXPECT_EXIT(
        {
            const Json j = run(R"({"cmd":"imask_trace","id":1,"count":10})");
            const bool ok = j["total"].text == "0" && j["count"].text == "0" && j["entries"].items.empty();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
