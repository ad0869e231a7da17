// Debug commands for native overlays, code capture and the compile job, and for the
// function, dispatch and BIOS-call traces; the function-entry section of the freeze dump.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "debug_fixture.h"
#include "diagnostics/debug_server_internal.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/freeze_internal.h"
#include "json_reader.h"
#include "overlays/loader_diagnostics.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Shared fixture for the command tests. On top of what DebugServer prepares, it empties the
// unknown-dispatch and BIOS-call records, so a test can compare exact counts without seeing what
// an earlier test recorded.
class DebugOverlay : public DebugServer {
protected:
    // Overriding SetUp replaces the base version, so the base has to be called by hand; without
    // that call the DebugServer preparation would be skipped.
    void SetUp() override
    {
        DebugServer::SetUp();
        unknown_dispatch_reset_for_tests();
        bioscall_trace_reset_for_tests();
    }
};

// Runs one request line and parses the reply, for tests that look at single fields. Where the
// exact bytes matter, run_text is used instead.
Json run(const std::string& line)
{
    return parse_reply(debug_server_run_line_for_tests(line.c_str()));
}

// Returns the reply unparsed, so a test can also see field order, spacing and the line feeds at
// the end, which parsing would hide.
std::string run_text(const std::string& line)
{
    return debug_server_run_line_for_tests(line.c_str());
}

// Appends the process id, so two test processes sharing a working folder don't overwrite each
// other's files. Within one process the same stem gives the same name again. With stems free of
// slashes the result stays a bare name, as the dump commands demand.
std::string unique_name(const char* stem)
{
    return std::string(stem) + std::to_string(getpid());
}

// Flattens the summary into "phys=count" strings in reply order, so one vector comparison checks
// addresses, counts and sorting together.
std::vector<std::string> summary_list(const Json& reply)
{
    std::vector<std::string> out;
    for (const Json& s : reply["summary"].items) out.push_back(s["phys"].text + "=" + s["count"].text);
    return out;
}

// Records the same miss several times. The first argument is the address with the top bit set, the
// second the physical one: 0x5000 goes in as 0x80005000 and 0x5000, and the tail reply is later
// checked for both.
void record_unknown(uint32_t phys, int times)
{
    for (int i = 0; i < times; ++i) psx_unknown_dispatch_record(0x80000000u | phys, phys, 0x80010000u, 1, 2);
}

// Builds a record whose fields follow from its sequence, so a reply shows which record it came
// from. Sequence 10 gives exit_seq 110, func 0x80020028 (10 * 4 = 0x28) and frame 1. The function
// address repeats every 64 sequences, which the address filter test relies on. Changing these
// formulas breaks the literal values expected below.
FnEntryRecord entry_record(uint64_t seq)
{
    FnEntryRecord r{};
    r.seq = seq;
    r.exit_seq = seq + 100;
    r.func = 0x80020000u + static_cast<uint32_t>(seq % 64) * 4;
    r.ra = 0x80010000u;
    r.a0 = 1;
    r.a1 = 2;
    r.a2 = 3;
    r.a3 = 4;
    r.t1 = 5;
    r.s0 = 6;
    r.s1 = 7;
    r.s2 = 8;
    r.s3 = 9;
    r.depth = 3;
    r.frame = static_cast<uint32_t>(seq / 10);
    return r;
}

} // namespace

// Each entry is a request line; where a refusal is expected, a tab and the exact error text follow
// it. That part sits in an ordinary string literal joined to the raw one, because \t inside a raw
// literal would stay a backslash and a letter. The ids run from 1 to 60 without repeats, so a new
// request needs a number of its own.
TEST_F(DebugOverlay, EveryCommandAnswersValidJsonOverLoopback)
{
    const std::string fp = unique_name("overlay_fp_all_") + ".json";
    const std::string dir = unique_name("overlay_dump_all_");
    const std::vector<std::string> requests = {
        R"({"cmd":"overlay_loader_status","id":1})",
        R"({"cmd":"overlay_candidates","id":2})",
        R"({"cmd":"overlay_candidates","id":3,"pc":"80010000"})",
        R"({"cmd":"overlay_candidates","id":4,"pc":"80010000","lazy":1})",
        R"({"cmd":"overlay_native_ring","id":5})",
        R"({"cmd":"overlay_shadow_dump","id":6})",
        R"({"cmd":"overlay_shadow_detail","id":7})",
        R"({"cmd":"overlay_fp_dump","id":8,"path":")" + fp + R"("})",
        R"({"cmd":"overlay_fp_dump","id":9,"path":"../x.json"})" "\tnot a bare file name in the working folder: ../x.json",
        R"({"cmd":"overlay_rescan","id":10})",
        R"({"cmd":"overlay_native_on","id":11})",
        R"({"cmd":"overlay_native_off","id":12})",
        R"({"cmd":"overlay_native_block","id":13,"addr":"80010000"})",
        R"({"cmd":"overlay_native_block","id":14,"clear":1})",
        R"({"cmd":"overlay_irq_suppress_on","id":15})",
        R"({"cmd":"overlay_irq_suppress_off","id":16})",
        R"({"cmd":"overlay_irq_ratelimit","id":17,"n":4})",
        R"({"cmd":"overlay_native_event_granularity","id":18,"mode":"conservative"})",
        R"({"cmd":"overlay_native_event_granularity","id":19})" "\tmissing mode (conservative|normal)",
        R"({"cmd":"overlay_diff_on","id":20})",
        R"({"cmd":"overlay_diff_off","id":21})",
        R"({"cmd":"overlay_cps_probe","id":22,"addr":"80010000"})",
        R"({"cmd":"overlay_capture_dump","id":23})",
        R"({"cmd":"autocompile_status","id":24})",
        R"({"cmd":"autocompile_run","id":25})",
        R"({"cmd":"load_transitions","id":26,"count":9999})",
        R"({"cmd":"overlay_dump","id":27,"dir":")" + dir + R"("})",
        R"({"cmd":"overlay_dump","id":28,"dir":"a/b"})" "\tnot a bare file name in the working folder: a/b",
        R"({"cmd":"insn_freeze","id":29,"addr":"80010000","nth":2})",
        R"({"cmd":"insn_freeze_status","id":30})",
        R"({"cmd":"insn_freeze_target","id":31,"target":"80010000"})",
        R"({"cmd":"insn_freeze_snapshot","id":32})",
        R"({"cmd":"s3_smear_watch","id":33,"lo":"100","hi":"200"})",
        R"({"cmd":"ra_load_watch","id":34,"value":"80010000"})",
        R"({"cmd":"dirty_insn_gate","id":35,"lo":"1","hi":"2"})",
        R"({"cmd":"fntrace_arm","id":36,"target":"80010000"})",
        R"({"cmd":"fntrace_arm","id":37})" "\tmissing target",
        R"({"cmd":"fntrace_armed","id":38})",
        R"({"cmd":"fntrace_arm_clear","id":39})",
        R"({"cmd":"fntrace_clear","id":40})",
        R"({"cmd":"fntrace_dump","id":41,"seq_lo":0})",
        R"({"cmd":"disp_ring","id":42,"count":500})",
        R"({"cmd":"unknown_dispatch_log","id":43})",
        R"({"cmd":"unknown_dispatch_log","id":44,"tail":10})",
        R"({"cmd":"dispatch_stats","id":45})",
        R"({"cmd":"dispatch_check","id":46,"addr":"0x80010000"})",
        R"({"cmd":"dispatch_tail","id":47,"count":5})",
        R"({"cmd":"bioscall_dump","id":48})",
        R"({"cmd":"bioscall_dump","id":49,"tail":5,"index":1,"table":"0xB0"})",
        R"({"cmd":"hle_dump","id":50})",
        R"({"cmd":"hle_dump","id":51,"tail":5,"since":0})",
        R"({"cmd":"bios_info","id":52})",
        R"({"cmd":"kernel_bless","id":53})",
        R"({"cmd":"fn_filter","id":54,"lo":"80010000","hi":"80020000"})",
        R"({"cmd":"fn_disable","id":55})",
        R"({"cmd":"fn_clear","id":56})",
        R"({"cmd":"fn_stats","id":57})",
        R"({"cmd":"fn_entry_dump","id":58,"count":5000})",
        R"({"cmd":"fn_exit_dump","id":59})",
        R"({"cmd":"fn_entry_tail","id":60,"count":999})",
    };
    expect_client_checks(requests, unique_name("debug_overlay_requests_") + ".txt");
    // Removing a path that doesn't exist is not an error for these two calls, so the cleanup works
    // whether or not the dump requests created anything.
    fs::remove(fp);
    fs::remove_all(dir);
}

TEST_F(DebugOverlay, LoaderStatusEscapesTheLastMessage)
{
    // The message holds a quote, a line feed and a backslash, three characters that JSON requires
    // to be escaped inside a string. Reading the same text back shows that they were.
    overlay_loader_log_message("bad \"name\"\nnext\\");
    const std::string text = run_text(R"({"cmd":"overlay_loader_status","id":3})");
    const Json j = parse_reply(text);
    EXPECT_EQ(j["last_msg"].text, "bad \"name\"\nnext\\");
    // The parsed members keep the order of the reply, so back() is the last field written.
    EXPECT_EQ(j.members.back().first, "image_warm_pending");
    EXPECT_EQ(j.find("checked"), nullptr); // no regions were checked
    // Needed before the substr call: with a shorter text, size() - 3 would wrap to a huge position
    // and substr would throw.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "}\n\n") << "the reply carries a line feed of its own";
}

// The requests build on state left by earlier ones, so their order matters. The arm list and the
// block list are cleared before and after use to keep the counts exact.
TEST_F(DebugOverlay, RequestEdgeCases)
{
    // Function-trace arm list: 0 clears, a repeated target counts once, 32 at most.
    run(R"({"cmd":"fntrace_arm_clear"})");
    const Json cleared = run(R"({"cmd":"fntrace_arm","target":"0"})");
    EXPECT_TRUE(cleared["ok"].boolean);
    EXPECT_EQ(cleared.find("target"), nullptr);
    // The same address without and with the 0x prefix: both are read as hexadecimal, so the second
    // request finds the target already armed and the count stays at 1.
    EXPECT_EQ(run(R"({"cmd":"fntrace_arm","target":"80010000"})")["armed"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"fntrace_arm","target":"0x80010000"})")["armed"].text, "1");
    // Adds 39 more distinct targets to the one already armed, 40 in all, to run past the limit of
    // 32.
    for (int i = 1; i < 40; ++i) run("{\"cmd\":\"fntrace_arm\",\"target\":\"" + std::to_string(0x100 + i * 4) + "\"}");
    const Json armed = run(R"({"cmd":"fntrace_armed"})");
    EXPECT_EQ(armed["count"].text, "32");
    EXPECT_EQ(armed["targets"].items.size(), 32u);
    // The first target is still at the front, so a full list turns new targets away instead of
    // dropping old ones.
    EXPECT_EQ(armed["targets"][0].text, "0x80010000");
    EXPECT_EQ(run(R"({"cmd":"fntrace_arm"})")["error"].text, "missing target");
    run(R"({"cmd":"fntrace_arm_clear"})");

    // The native block list: a repeated address once, 64 at most, masked to 29 bits.
    run(R"({"cmd":"overlay_native_block","clear":1})");
    run(R"({"cmd":"overlay_native_block","addr":"80010000"})");
    // 0x80010000 and 0xA0010000 differ just in the top three bits. Masked to 29 bits both become
    // 0x00010000, so the second request adds nothing.
    Json block = run(R"({"cmd":"overlay_native_block","addr":"A0010000"})");
    EXPECT_EQ(block["count"].text, "1");
    EXPECT_EQ(block["blocked"][0].text, "0x00010000");
    // With 0x00010000 already listed, 70 further addresses make 71, seven more than the list
    // holds.
    for (int i = 0; i < 70; ++i)
        run("{\"cmd\":\"overlay_native_block\",\"addr\":\"" + std::to_string(0x2000 + i * 4) + "\"}");
    // Without an address or a clear flag the request changes nothing and reports the list as it
    // stands.
    block = run(R"({"cmd":"overlay_native_block"})");
    EXPECT_EQ(block["count"].text, "64");
    EXPECT_EQ(block["blocked"].items.size(), 64u);
    EXPECT_EQ(run(R"({"cmd":"overlay_native_block","clear":1})")["count"].text, "0");

    // Event granularity: exactly "conservative", anything else normal; the mode is required.
    EXPECT_EQ(run(R"({"cmd":"overlay_native_event_granularity","mode":"conservative"})")["event_granularity"].text,
              "conservative");
    // The global is checked next to the reply text, so a reply that names the mode without setting
    // it would fail.
    EXPECT_EQ(g_event_step_conservative, 1);
    // The extra digit shows that the whole word is compared, not just its beginning. This request
    // also puts the mode back to normal.
    EXPECT_EQ(run(R"({"cmd":"overlay_native_event_granularity","mode":"conservative2"})")["event_granularity"].text,
              "normal");
    EXPECT_EQ(g_event_step_conservative, 0);
    EXPECT_EQ(run(R"({"cmd":"overlay_native_event_granularity"})")["error"].text, "missing mode (conservative|normal)");

    // Interrupt suppression: a rate limit below 1 counts as 1.
    const Json rate = run(R"({"cmd":"overlay_irq_ratelimit","n":0})");
    EXPECT_EQ(rate["ratelimit"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"overlay_irq_suppress_off"})")["was_suppressed"].text, "0");

    // Instruction-log freeze and the watches.
    g_insn_log_frozen = 1;
    // The frozen flag was set to 1 just before, so reading 0 afterwards shows that arming a freeze
    // address lets the log run again. The address itself is masked: 80012340 comes back as
    // 0x00012340.
    const Json freeze = run(R"({"cmd":"insn_freeze","addr":"80012340","nth":3})");
    EXPECT_EQ(freeze["freeze_addr"].text, "0x00012340");
    EXPECT_EQ(freeze["nth"].text, "3");
    EXPECT_EQ(g_insn_log_frozen, 0);
    const Json status = run(R"({"cmd":"insn_freeze_status"})");
    EXPECT_EQ(status["count"].text, "0");
    EXPECT_EQ(status["frozen"].text, "0");
    run(R"({"cmd":"insn_freeze","addr":"0"})");
    // Unlike the freeze address above, the target keeps its upper bits: A0012340 is reported
    // unchanged.
    EXPECT_EQ(run(R"({"cmd":"insn_freeze_target","target":"A0012340"})")["freeze_on_target"].text, "0xA0012340");
    const Json snap = run(R"({"cmd":"insn_freeze_snapshot"})");
    EXPECT_EQ(snap["target"].text, "0xA0012340");
    // One member per MIPS general register, in register order, so index 29 has to be the stack
    // pointer.
    EXPECT_EQ(snap["regs"].members.size(), 32u);
    EXPECT_EQ(snap["regs"].members[29].first, "sp");
    // With hi missing it counts as 0, which leaves no range above lo, so the watch is reported as
    // not armed.
    const Json smear = run(R"({"cmd":"s3_smear_watch","lo":"100"})");
    EXPECT_FALSE(smear["armed"].boolean);
    EXPECT_EQ(smear["hi"].text, "0x00000000");
    EXPECT_TRUE(run(R"({"cmd":"s3_smear_watch","lo":"100","hi":"200","excl":"150"})")["armed"].boolean);
    // A request without bounds reports the watch set by the line before and leaves it armed.
    EXPECT_TRUE(run(R"({"cmd":"s3_smear_watch"})")["armed"].boolean);
    EXPECT_EQ(run(R"({"cmd":"ra_load_watch","value":"0x8001ABCD"})")["watch"].text, "0x8001ABCD");
    const Json gate = run(R"({"cmd":"dirty_insn_gate","hi":"80020000"})");
    EXPECT_EQ(gate["gate_hi"].text, "0x80020000");

    // Fixed forms.
    EXPECT_EQ(run_text(R"({"cmd":"load_transitions","id":7})"),
              "{\"id\":7,\"ok\":true,\"total\":0,\"edges\":[\n]}\n\n");
    EXPECT_EQ(run_text(R"({"cmd":"dispatch_tail","id":8,"count":5})"),
              "{\"id\":8,\"ok\":true,\"total\":0,\"count\":0,\"addrs\":[\n]}\n\n");
    const Json check = run(R"({"cmd":"dispatch_check","addr":"0x80010000"})");
    EXPECT_FALSE(check["found"].boolean);
    EXPECT_EQ(check["addr"].text, "0x80010000");
    EXPECT_EQ(run(R"({"cmd":"autocompile_status"})")["autocapture"]["wedged"].text, "0");
    const Json hle = run(R"({"cmd":"hle_dump"})");
    EXPECT_NE(hle.find("backend"), nullptr);
}

// Each summary request uses up the running counts and then refills them from the ring. The test
// therefore asks twice in a row: the first reply shows the counts gathered so far, the second
// shows what the refill produced.
TEST_F(DebugOverlay, UnknownDispatchSummaryIsRebuiltFromTheRing)
{
    // Slot of phys p is (p >> 2) mod 1,024: 0x1000 and 0x2000 share slot 0, probing puts 0x2000 in slot 1.
    record_unknown(0x2000, 2);
    // Recorded after 0x2000 with the same count, so the order of these two in the summary is
    // decided by their slots, not by their counts.
    record_unknown(0x1000, 2);
    // 0x3008 >> 2 is 3074, which is slot 2, behind the other two. It still leads the summary,
    // because a higher count goes before a lower slot.
    record_unknown(0x3008, 5);
    const std::vector<std::string> first = summary_list(run(R"({"cmd":"unknown_dispatch_log"})"));
    // Equal counts: the lower slot first.
    const std::vector<std::string> want = {"0x00003008=5", "0x00002000=2", "0x00001000=2"};
    EXPECT_EQ(first, want);
    // The summary consumed the counts, then rebuilt them from the ring: the next one is not empty.
    const Json again = run(R"({"cmd":"unknown_dispatch_log"})");
    EXPECT_EQ(summary_list(again), want);
    EXPECT_EQ(again["unique"].text, "3");

    // Once the ring wraps, a rebuild keeps only the records still held.
    const uint64_t before = crash_trace_unknown_seq_get();
    // Exactly one ring's worth of records, so every earlier record is overwritten while the
    // running counts still know the earlier addresses.
    record_unknown(0x4000, static_cast<int>(UNKNOWN_DISPATCH_RING_SIZE));
    const Json wrapped = run(R"({"cmd":"unknown_dispatch_log"})");
    EXPECT_EQ(wrapped["total"].u64(), before + UNKNOWN_DISPATCH_RING_SIZE);
    EXPECT_EQ(summary_list(wrapped)[0], "0x00004000=65536");
    // Four addresses: the three older ones survive in the running counts although their records
    // have left the ring. The next reply is built from the ring contents and has one address left.
    EXPECT_EQ(summary_list(wrapped).size(), 4u);
    const Json rebuilt = run(R"({"cmd":"unknown_dispatch_log"})");
    EXPECT_EQ(summary_list(rebuilt), std::vector<std::string>{"0x00004000=65536"});
    EXPECT_EQ(rebuilt["unique"].text, "1");

    // Tail form: the newest records, oldest first.
    record_unknown(0x5000, 1);
    const Json tail = run(R"({"cmd":"unknown_dispatch_log","tail":3})");
    const uint64_t total = crash_trace_unknown_seq_get();
    ASSERT_EQ(tail["entries"].items.size(), 3u);
    EXPECT_EQ(tail["tail"].text, "3");
    // Sequences count from 0 and the total is one past the newest, so a tail of 3 covers total - 3
    // to total - 1. The last of them is the 0x5000 record just added.
    EXPECT_EQ(tail["entries"][0]["seq"].u64(), total - 3);
    EXPECT_EQ(tail["entries"][2]["phys"].text, "0x00005000");
    EXPECT_EQ(tail["entries"][2]["addr"].text, "0x80005000");
    const Json stats = run(R"({"cmd":"dispatch_stats"})");
    // The miss total counts every record made, including those the ring no longer holds, so it
    // equals the sequence counter.
    EXPECT_EQ(stats["miss_total"].u64(), total);
}

// Fills both rings by hand instead of running traced code, then checks which window each command
// returns. The capacity is 262,144, so a total of 262,154 puts the ring ten records past its first
// wrap.
TEST_F(DebugOverlay, FunctionRingWindowsAfterWrapping)
{
    // The ring memory has to be reserved before its pointers are fetched, since the loop below
    // writes straight through them.
    ASSERT_TRUE(debug_ring_reserve(RING_FN_ENTRY));
    ASSERT_TRUE(debug_ring_reserve(RING_FN_EXIT));
    FnEntryRecord* entries = debug_fn_entry_ring();
    FnExitRecord* exits = debug_fn_exit_ring();
    const uint64_t total = FN_RING_ENTRIES + 10;
    // Sequences 10 to total - 1 fill each slot exactly once. The last ten, from 262,144 on, land
    // in slots 0 to 9, where 0 to 9 would have been.
    for (uint64_t seq = 10; seq < total; ++seq) {
        entries[seq % FN_RING_ENTRIES] = entry_record(seq);
        exits[seq % FN_RING_ENTRIES] = {seq, seq - 1, 0x80030000u, 7, 8, 2, 9};
    }
    // Slot 8 should hold sequence 262,152. A sequence of 5 does not belong there, so a reader that
    // compares the stored sequence with the expected one must pass over it.
    entries[(total - 2) % FN_RING_ENTRIES].seq = 5; // a slot from another pass
    // The counters hold the next sequence to be written, one past the newest record. The records
    // were placed by hand, so the counters have to be set by hand too.
    s_fn_entry_seq = total;
    s_fn_exit_seq = total;

    const Json dump = run(R"({"cmd":"fn_entry_dump","seq_lo":0,"count":3})");
    EXPECT_EQ(dump["oldest"].u64(), 10u);
    // The request asked from 0, but the oldest record still held is total minus capacity, 10, so
    // the start is moved up to it.
    EXPECT_EQ(dump["seq_lo"].u64(), 10u);
    EXPECT_EQ(dump["seq_hi"].u64(), total);
    ASSERT_EQ(dump["entries"].items.size(), 3u);
    EXPECT_EQ(dump["entries"][0]["seq"].u64(), 10u);
    EXPECT_EQ(dump["entries"][0]["exit_seq"].u64(), 110u);
    EXPECT_EQ(dump["entries"][0]["func"].text, "0x80020028");
    EXPECT_EQ(dump["emitted"].text, "3");
    // The request asks for 5,000 entries, but one reply carries 2,048 at most.
    EXPECT_EQ(run(R"({"cmd":"fn_entry_dump","count":5000})")["entries"].items.size(), 2048u);
    // Address filter: func 0x80020000 is every 64th sequence.
    const Json filtered =
        run(R"({"cmd":"fn_entry_dump","seq_lo":0,"addr_lo":"80020000","addr_hi":"80020004","count":2})");
    ASSERT_EQ(filtered["entries"].items.size(), 2u);
    EXPECT_EQ(filtered["entries"][0]["seq"].u64(), 64u);
    // Sequence 65 has func 0x80020004, the upper bound of the filter. Getting 128 as the second
    // match shows that the bound itself is excluded.
    EXPECT_EQ(filtered["entries"][1]["seq"].u64(), 128u);

    const Json tail = run(R"({"cmd":"fn_entry_tail","count":3})");
    ASSERT_EQ(tail["entries"].items.size(), 2u); // the stale slot is skipped
    // The tail covers the last three sequences. The stale one in the middle leaves a gap, and no
    // older record is fetched to fill it.
    EXPECT_EQ(tail["entries"][0]["seq"].u64(), total - 3);
    EXPECT_EQ(tail["entries"][1]["seq"].u64(), total - 1);
    // The tail form leaves out exit_seq, which the dump form does report.
    EXPECT_EQ(tail["entries"][0].find("exit_seq"), nullptr);

    // The start is sent as a decimal string here, and the reply runs from there to the newest
    // record. The exit ring has no stale slot, so both of its last records appear.
    const Json exit_dump = run("{\"cmd\":\"fn_exit_dump\",\"seq_lo\":\"" + std::to_string(total - 2) + "\"}");
    ASSERT_EQ(exit_dump["entries"].items.size(), 2u);
    // Exit records were built with an entry sequence one below their own, so exit total - 2 points
    // at entry total - 3.
    EXPECT_EQ(exit_dump["entries"][0]["entry_seq"].u64(), total - 3);
    EXPECT_EQ(exit_dump["entries"][1]["v1"].text, "0x00000008");

    // Clearing keeps the rings where they are and reads back as empty.
    const Json cleared = run(R"({"cmd":"fn_clear"})");
    EXPECT_TRUE(cleared["ok"].boolean);
    // The memory is wiped in place and not replaced, so the pointers taken at the start stay valid
    // and can be used to look at the slots directly.
    EXPECT_EQ(debug_fn_entry_ring(), entries);
    // Slot 20 held sequence 20, and its exit record a nonzero func, so zeros here show a real
    // wipe.
    EXPECT_EQ(entries[20].seq, 0u);
    EXPECT_EQ(exits[20].func, 0u);
    const Json stats = run(R"({"cmd":"fn_stats"})");
    EXPECT_EQ(stats["entry_total"].text, "0");
    EXPECT_EQ(stats["entry_capacity"].text, "262144");
    EXPECT_EQ(run(R"({"cmd":"fn_entry_tail"})")["entries"].items.size(), 0u);
}

// Checks two rings with records placed by hand: the dispatch tail, and the function tracer's
// larger ring, which the test allocates and frees itself.
TEST_F(DebugOverlay, DispatchTailAndFunctionTracerWindowsAfterWrapping)
{
    const uint64_t disp_total = 300;
    // Cycle and target both follow from the sequence. The newest, 299, has cycle 2,990 and target
    // 0x8004012B, since 299 is 0x12B.
    for (uint64_t seq = 0; seq < disp_total; ++seq)
        g_disp_tail[seq % DISPATCH_TAIL_SIZE] = {seq * 10, static_cast<uint32_t>(0x80040000u + seq), 0, 0};
    g_disp_tail_seq = disp_total;
    const Json disp = run(R"({"cmd":"disp_ring","count":500})");
    // 500 entries are asked for and 128 come back, the newest ones, starting at sequence 172 (300
    // - 128).
    ASSERT_EQ(disp["entries"].items.size(), 128u);
    EXPECT_EQ(disp["entries"][0]["seq"].u64(), disp_total - 128);
    EXPECT_EQ(disp["entries"][127]["target"].text, "0x8004012B");
    EXPECT_EQ(disp["entries"][127]["cycle"].u64(), 2990u);

    // The tracer's ring: pages are only touched where records are placed.
    ASSERT_EQ(g_fntrace_ring, nullptr);
    // calloc returns zeroed memory, so slots the test never fills read as empty records. The null
    // check above makes sure no ring already in use is overwritten and lost.
    g_fntrace_ring = static_cast<FnTraceRecord*>(std::calloc(FNTRACE_RING_SIZE, sizeof(FnTraceRecord)));
    ASSERT_NE(g_fntrace_ring, nullptr);
    const uint64_t total = uint64_t{FNTRACE_RING_SIZE} + 10;
    auto place = [&](uint64_t seq) {
        const uint32_t target = static_cast<uint32_t>(0x80050000u + seq % 16);
        g_fntrace_ring[seq % FNTRACE_RING_SIZE] = {static_cast<uint32_t>(seq), target, 1, 2, 3, 4, 5, 6, 0x801FFF00u};
    };
    // Places the four oldest sequences still held, 10 to 13, and then the four newest. The newest
    // fall in slots 6 to 9, right before the oldest in slots 10 to 13, so the two groups don't
    // overlap.
    for (uint64_t seq = 10; seq < 14; ++seq) place(seq);
    for (uint64_t seq = total - 4; seq < total; ++seq) place(seq);
    // One past the newest record, as the dump works out its window from this counter.
    g_fntrace_seq = total;

    // With seq_lo given the dump walks forward from the oldest record held; 0 is moved up to 10.
    // Sequence 10 has target 0x8005000A, since 10 mod 16 is 0xA.
    const Json oldest = run(R"({"cmd":"fntrace_dump","seq_lo":0,"count":3})");
    EXPECT_EQ(oldest["available"].u64(), uint64_t{FNTRACE_RING_SIZE});
    EXPECT_EQ(oldest["seq_lo"].u64(), 10u);
    EXPECT_EQ(oldest["seq_hi"].u64(), total);
    ASSERT_EQ(oldest["entries"].items.size(), 3u);
    EXPECT_EQ(oldest["entries"][0]["seq"].u64(), 10u);
    EXPECT_EQ(oldest["entries"][0]["target"].text, "0x8005000A");

    // Without seq_lo the dump walks backward from the newest record, and both window bounds are
    // reported as 0.
    const Json newest = run(R"({"cmd":"fntrace_dump","count":2})");
    EXPECT_EQ(newest["seq_lo"].text, "0");
    EXPECT_EQ(newest["seq_hi"].text, "0");
    ASSERT_EQ(newest["entries"].items.size(), 2u);
    EXPECT_EQ(newest["entries"][0]["seq"].u64(), total - 1);
    EXPECT_EQ(newest["entries"][1]["seq"].u64(), total - 2);

    // Target bounds: lo inclusive, hi exclusive (the newest record's target is t).
    const uint32_t t = static_cast<uint32_t>(0x80050000u + (total - 1) % 16);
    char req[160];
    std::snprintf(req, sizeof(req), R"({"cmd":"fntrace_dump","target_lo":"%X","target_hi":"%X","count":1})", t - 1, t);
    const Json below = run(req);
    ASSERT_EQ(below["entries"].items.size(), 1u);
    // The range holds the single address t - 1. Were the upper bound included, the newest record
    // with target t would come first and this would read total - 1.
    EXPECT_EQ(below["entries"][0]["seq"].u64(), total - 2);
    std::snprintf(req, sizeof(req), R"({"cmd":"fntrace_dump","target_lo":"%X","target_hi":"%X","count":1})", t, t + 1);
    // Now the range holds just t, so finding the newest record shows that the lower bound is
    // included.
    EXPECT_EQ(run(req)["entries"][0]["seq"].u64(), total - 1);

    run(R"({"cmd":"fntrace_clear"})");
    const Json empty = run(R"({"cmd":"fntrace_dump"})");
    EXPECT_EQ(empty["total"].text, "0");
    EXPECT_TRUE(empty["entries"].items.empty());
    // The test made this allocation, so it frees it. The pointer must then go back to null, or
    // later requests would read freed memory.
    std::free(g_fntrace_ring);
    g_fntrace_ring = nullptr;
}

// Four records, three of them with index 1 and two of those in table 0xB0. Without a tail the
// command answers with counts, with a tail it lists the records.
TEST_F(DebugOverlay, BiosCallDumpFiltersByTableAndIndex)
{
    psx_bioscall_record(0xB0, 1, 0x80001000, 1, 2, 3, 4, 0x80010000);
    psx_bioscall_record(0xA0, 1, 0x80002000, 1, 2, 3, 4, 0x80010000);
    psx_bioscall_record(0xB0, 2, 0x80003000, 1, 2, 3, 4, 0x80010000);
    psx_bioscall_record(0xB0, 1, 0x80001000, 5, 6, 7, 8, 0x80010004);
    const Json counts = run(R"({"cmd":"bioscall_dump","index":1,"table":"0xB0"})");
    // Both matching calls share one row even though their arguments and return addresses differ:
    // they are grouped by table and index.
    ASSERT_EQ(counts["counts"].items.size(), 1u);
    EXPECT_EQ(counts["counts"][0]["table"].text, "0x000000B0");
    EXPECT_EQ(counts["counts"][0]["count"].text, "2");
    const Json entries = run(R"({"cmd":"bioscall_dump","tail":10,"index":1,"table":176})");
    // The tail asked for is 10 but four records exist, so 4 is reported. The filter is applied
    // inside that window afterwards and leaves two entries. The table is given as the number 176,
    // the same value as the string "0xB0" above.
    EXPECT_EQ(entries["tail"].text, "4");
    ASSERT_EQ(entries["entries"].items.size(), 2u);
    // Entries run oldest first, so the second one is the last call recorded, with 5 as its first
    // argument.
    EXPECT_EQ(entries["entries"][1]["a0"].text, "0x00000005");
    // Without a table the index alone decides, which adds the call in table 0xA0.
    EXPECT_EQ(run(R"({"cmd":"bioscall_dump","tail":10,"index":1})")["entries"].items.size(), 3u);
}

TEST_F(DebugOverlay, BiosCallRingKeepsTheNewestRecordsWhenItWraps)
{
    // The counter may not start at 0, so everything below is worked out relative to this value.
    const uint64_t base = crash_trace_bioscall_seq_get();
    const uint32_t n = BIOSCALL_RING_SIZE + 3;
    // The first argument carries the loop index, so a record read back tells which pass wrote it.
    // The three records beyond the ring size overwrite the first three of this run.
    for (uint32_t i = 0; i < n; ++i) psx_bioscall_record(0xB0, 1, 0x80001000, i, 0, 0, 0, 0x80010000);
    const uint64_t total = crash_trace_bioscall_seq_get();
    ASSERT_EQ(total, base + n);
    const BiosCallRecord newest = crash_trace_bioscall_get(total - 1);
    EXPECT_EQ(newest.seq, total - 1);
    EXPECT_EQ(newest.a0, n - 1);
    // The oldest record held, and the slot of the one before it taken by the newest.
    EXPECT_EQ(crash_trace_bioscall_get(total - BIOSCALL_RING_SIZE).a0, n - BIOSCALL_RING_SIZE);
    // The getter returns whatever the slot holds and doesn't refuse a sequence that has been
    // overwritten. A caller has to compare the returned seq with the one it asked for.
    EXPECT_EQ(crash_trace_bioscall_get(total - 1 - BIOSCALL_RING_SIZE).seq, total - 1);
}

// Two numbers joined by a colon, comma, dash or semicolon, with blanks allowed around it; a slash
// is refused. The prefix sets the base, so 010 is octal 8 and 0x20 is 32, unlike the commands,
// which read bare digits as hexadecimal. The lower bound must be strictly below the upper one,
// both must fit in 32 bits, and trailing characters spoil the text.
TEST(DebugFnFilter, EnvironmentTextTable)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t lo, hi;
    } cases[] = {
        {"0x80010000:0x80020000", true, 0x80010000, 0x80020000},
        {"16 , 32", true, 16, 32},
        {"16\t-\t0x20", true, 16, 32},
        {"010;9", true, 8, 9},
        {"32:16", false, 0, 0},
        {"16:16", false, 0, 0},
        {"16", false, 0, 0},
        {"16/32", false, 0, 0},
        {"16:32x", false, 0, 0},
        {"x:32", false, 0, 0},
        {"16:-32", false, 0, 0},
        {"0:0x100000000", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t lo = 0, hi = 0;
        EXPECT_EQ(fn_filter_parse(c.text, &lo, &hi), c.ok) << c.text;
        // The bounds are compared for accepted texts alone; the table says nothing about what a
        // refused text leaves in them.
        if (c.ok) {
            EXPECT_EQ(lo, c.lo) << c.text;
            EXPECT_EQ(hi, c.hi) << c.text;
        }
    }
}

TEST_F(DebugOverlay, FunctionFilterFromEnvironmentAndCommands)
{
    ::setenv("PSX_FN_FILTER", "0x80010000-0x80020000", 1);
    // Set to a nonzero value so that the 0 read below shows that initialising also resets this
    // counter.
    s_fn_tail_calls = 9;
    fn_trace_init_from_env();
    ::unsetenv("PSX_FN_FILTER");
    Json stats = run(R"({"cmd":"fn_stats"})");
    EXPECT_EQ(stats["filter_lo"].text, "0x80010000");
    EXPECT_EQ(stats["filter_hi"].text, "0x80020000");
    EXPECT_EQ(stats["active"].text, "1");
    EXPECT_EQ(stats["tail_calls"].text, "0");
    // The variable is gone by now, so a second initialisation has to drop the earlier range and go
    // back to the full one, switched off.
    fn_trace_init_from_env();
    stats = run(R"({"cmd":"fn_stats"})");
    EXPECT_EQ(stats["filter_lo"].text, "0x00000000");
    EXPECT_EQ(stats["filter_hi"].text, "0xFFFFFFFF");
    EXPECT_EQ(stats["active"].text, "0");
    // A missing lower bound counts as 0, and setting a range through the command switches the
    // filter on. The text 1234 is read as hexadecimal.
    const Json f = run(R"({"cmd":"fn_filter","hi":"1234"})");
    EXPECT_EQ(f["lo"].text, "0x00000000");
    EXPECT_EQ(f["hi"].text, "0x00001234");
    EXPECT_EQ(f["active"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"fn_disable"})")["active"].text, "0");
}

// Marks some RAM pages as dirty, dumps them and has Python compute the checksums of the files
// independently. Adjacent marked pages must merge into one region, and each file is named after
// the checksum of its contents.
TEST_F(DebugOverlay, RegionDumpFilesAreNamedByTheirCrc32)
{
    uint8_t* ram = memory_get_ram_ptr();
    // Fills three pages from page 152 on, though just 152 and 153 get marked. The third holds data
    // as well, so a region running too far would show up as a size above 8,192.
    for (uint32_t i = 0; i < 3 * 4096; ++i) ram[152 * 4096 + i] = static_cast<uint8_t>(i * 7 + 1);
    for (uint32_t i = 0; i < 4096; ++i) ram[300 * 4096 + i] = static_cast<uint8_t>(i ^ 0x5A);
    uint32_t words[16] = {};
    // One bit per 4,096-byte page, 32 pages to a word; 16 words cover 512 pages, or 2 MB. Page 153
    // is bit 25 of word 4.
    auto mark = [&](uint32_t page) { words[page / 32] |= 1u << (page % 32); };
    mark(100); // below the default start page
    mark(152);
    mark(153);
    mark(300);
    // The last page: its region, 0x001FF000 plus 4,096 bytes, ends exactly at the end of the
    // bitmap's range.
    mark(511);
    dirty_ram_set_bitmap_words(words, 16);

    const std::string dir = unique_name("overlay_dump_crc_");
    const Json j = run(R"({"cmd":"overlay_dump","dir":")" + dir + R"("})");
    ASSERT_TRUE(j["ok"].boolean);
    const Json& regions = j["regions"];
    // Five marked pages give three regions: 100 lies below the default start, 152 and 153 merge,
    // and 300 and 511 stand alone.
    ASSERT_EQ(regions.items.size(), 3u);
    EXPECT_EQ(regions[0]["addr"].text, "0x00098000");
    EXPECT_EQ(regions[0]["size"].text, "8192");
    EXPECT_EQ(regions[1]["addr"].text, "0x0012C000");
    EXPECT_EQ(regions[2]["addr"].text, "0x001FF000");
    EXPECT_EQ(regions[2]["size"].text, "4096");
    const std::string script = "import sys, zlib, os\n"
                               "for name in sys.argv[2:]:\n"
                               "    data = open(os.path.join(sys.argv[1], name), 'rb').read()\n"
                               "    print('%s %08X %d' % (name, zlib.crc32(data) & 0xFFFFFFFF, len(data)))\n";
    // With -c, Python puts "-c" itself in argv[0], so the folder arrives as argv[1] and the file
    // names follow from argv[2], as the script reads them.
    std::vector<std::string> args = {"-c", script, dir};
    std::string want;
    for (const Json& r : regions.items) {
        args.push_back(r["file"].text);
        // substr(2) cuts the 0x prefix, leaving the hexadecimal digits that make up the file name.
        EXPECT_EQ(r["file"].text, r["crc32"].text.substr(2) + ".bin");
        want += r["file"].text + " " + r["crc32"].text.substr(2) + " " + r["size"].text + "\n";
    }
    // Starts at -1 so that a run which never sets an exit code can't pass for a success.
    int code = -1;
    EXPECT_EQ(run_python(args, &code), want);
    EXPECT_EQ(code, 0);

    // The start 0x100000 is page 256, so the merged region at page 152 drops out and the other two
    // stay.
    const Json high = run(R"({"cmd":"overlay_dump","lo":"0x100000","dir":")" + dir + R"("})");
    ASSERT_EQ(high["regions"].items.size(), 2u);
    EXPECT_EQ(high["regions"][0]["addr"].text, "0x0012C000");
    fs::remove_all(dir);

    // Empties the bitmap, both for the check that no marked pages give an empty list and so that
    // later tests don't inherit the marks. The temporary vector lives until the end of this
    // statement, long enough for the call.
    dirty_ram_set_bitmap_words(std::vector<uint32_t>(16, 0).data(), 16);
    const Json none = run(R"({"cmd":"overlay_dump","dir":")" + dir + R"("})");
    EXPECT_TRUE(none["regions"].items.empty());
    fs::remove_all(dir);
}

// Covers both dump commands: a target that can't be written must give an error naming the path,
// and a name with a folder part is refused.
TEST_F(DebugOverlay, DumpsIntoAnUnwritablePlaceAnswerAnError)
{
    uint32_t words[16] = {};
    // At least one page has to be marked, or there would be no region to write and nothing to
    // fail.
    words[152 / 32] = 1u << (152 % 32);
    dirty_ram_set_bitmap_words(words, 16);
    // A plain file where the dump folder should be: no region file can be written.
    const std::string blocker = unique_name("overlay_dump_blocker_");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the request runs.
    std::ofstream(blocker) << "x";
    const Json blocked = run(R"({"cmd":"overlay_dump","dir":")" + blocker + R"("})");
    EXPECT_FALSE(blocked["ok"].boolean);
    EXPECT_NE(blocked["error"].text.find(blocker + "/"), std::string::npos) << blocked["error"].text;
    fs::remove(blocker);
    // A nested path, a step upward and an absolute path: three ways out of the bare-name rule, all
    // refused with the same wording.
    for (const char* dir : {"a/b", "../up", "/tmp"}) {
        const Json j = run(std::string(R"({"cmd":"overlay_dump","dir":")") + dir + "\"}");
        EXPECT_FALSE(j["ok"].boolean) << dir;
        EXPECT_NE(j["error"].text.find("bare file name"), std::string::npos) << dir;
    }
    dirty_ram_set_bitmap_words(std::vector<uint32_t>(16, 0).data(), 16);

    // A folder where the probe file should be.
    const std::string folder = unique_name("overlay_fp_folder_");
    // A folder of that name can't be opened as a file for writing, which forces the failure.
    fs::create_directory(folder);
    const Json fp = run(R"({"cmd":"overlay_fp_dump","path":")" + folder + R"("})");
    EXPECT_FALSE(fp["ok"].boolean);
    EXPECT_NE(fp["error"].text.find(folder), std::string::npos);
    fs::remove_all(folder);
    EXPECT_FALSE(run(R"({"cmd":"overlay_fp_dump","path":"sub/fp.json"})")["ok"].boolean);

    const std::string file = unique_name("overlay_fp_ok_") + ".json";
    const Json ok = run(R"({"cmd":"overlay_fp_dump","path":")" + file + R"("})");
    EXPECT_TRUE(ok["ok"].boolean);
    EXPECT_EQ(ok["file"].text, file);
    // With nothing collected the command still succeeds and writes its file.
    EXPECT_EQ(ok["entries"].text, "0");
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
}

namespace {

// Clears leftovers from an earlier run that happened to have the same process id, then creates the
// folder empty. dump_text_in depends on that, as it takes the first dump it meets.
fs::path fresh_dir(const char* name)
{
    const fs::path dir = fs::temp_directory_path() / unique_name(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Returns the contents of the first file whose name starts with the dump prefix; rfind with
// position 0 tests just the start of the name. Directory order is unspecified, so the folder
// should hold one dump. If there is none the text is empty and the checks in the caller fail.
std::string dump_text_in(const fs::path& dir)
{
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("psx_freeze_dump_", 0) != 0) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return "";
}

// Child: entries 0..4 with slot 2 stale, then a fatal dump.
void dump_fn_entries(const fs::path& dir)
{
    // The dump is looked for in this folder, so the child moves there first. The change stays
    // inside the child process; the parent keeps its own working folder.
    fs::current_path(dir);
    // A separate exit code, so a failed reservation can't be taken for the 0 the parent expects.
    if (!debug_ring_reserve(RING_FN_ENTRY)) _exit(3);
    FnEntryRecord* ring = debug_fn_entry_ring();
    for (uint64_t seq = 0; seq < 5; ++seq) ring[seq] = entry_record(seq);
    // This sequence maps to slot 2 as well, but one pass later, so the slot looks valid by
    // position and is stale by its number.
    ring[2].seq = FN_RING_ENTRIES + 2;
    s_fn_entry_seq = 5;
    freeze_heartbeat_fatal_dump("fn");
    // Ends the child at once with the expected code, without running exit handlers or static
    // destructors.
    _exit(0);
}

// Child: a wrapped ring; the section takes the newest 65,536.
void dump_fn_entries_wrapped(const fs::path& dir)
{
    fs::current_path(dir);
    if (!debug_ring_reserve(RING_FN_ENTRY)) _exit(3);
    FnEntryRecord* ring = debug_fn_entry_ring();
    const uint64_t total = FN_RING_ENTRIES + 40000;
    // Fills every slot once, with sequences 40,000 to 302,143. The newest 65,536 begin at 236,608
    // and run to the end of the array, then continue in slots 0 to 39,999, so the dump has to
    // follow the wrap.
    for (uint64_t seq = total - FN_RING_ENTRIES; seq < total; ++seq) ring[seq % FN_RING_ENTRIES] = entry_record(seq);
    s_fn_entry_seq = total;
    freeze_heartbeat_fatal_dump("fn wrap");
    _exit(0);
}

// Moves on by one character after each hit, so overlapping matches would count too. The record
// prefix it is used with can't overlap itself.
size_t count_of(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(FreezeDumpFnEntry, RecordsOldestFirstSkippingStaleSlots)
{
    const fs::path dir = fresh_dir("corv_dump_fn_");
    // EXPECT_EXIT runs the call in a child process, because it ends by exiting. The parent sees
    // the result just through the exit code and the file left behind. The empty pattern accepts
    // whatever is printed to stderr.
    EXPECT_EXIT(dump_fn_entries(dir), ::testing::ExitedWithCode(0), "");
    const std::string text = dump_text_in(dir);
    Json dump;
    ASSERT_TRUE(JsonReader(text).parse(&dump)) << text.substr(0, 400);
    const Json& fn = dump["fn_entry"];
    // Five records minus the stale one in slot 2; the remaining order is checked next.
    ASSERT_EQ(fn.items.size(), 4u);
    const unsigned want[] = {0, 1, 3, 4};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(fn[i]["seq"].u64(), want[i]);
    // Compares raw text to pin the field order and formatting, including which fields are left
    // out: depth, exit_seq and the s registers don't appear.
    EXPECT_NE(text.find("  \"fn_entry\":[{\"seq\":0,\"func\":\"0x80020000\",\"ra\":\"0x80010000\","
                        "\"a0\":\"0x00000001\",\"a1\":\"0x00000002\",\"a2\":\"0x00000003\",\"a3\":\"0x00000004\","
                        "\"t1\":\"0x00000005\",\"frame\":0},{\"seq\":1,"),
              std::string::npos);
    EXPECT_EQ(dump["caps"]["fn_entry"].u64(), 65536u);
    fs::remove_all(dir);
}

TEST(FreezeDumpFnEntry, WrappedRingGivesTheNewestUpToTheCap)
{
    const fs::path dir = fresh_dir("corv_dump_fn_wrap_");
    EXPECT_EXIT(dump_fn_entries_wrapped(dir), ::testing::ExitedWithCode(0), "");
    const std::string text = dump_text_in(dir);
    const size_t begin = text.find("  \"fn_entry\":[");
    ASSERT_NE(begin, std::string::npos);
    // The first "],\n" after the section starts closes its array, as the records hold no brackets
    // of their own. Cutting the text there keeps records of other sections out of the count.
    const size_t end = text.find("],\n", begin);
    ASSERT_NE(end, std::string::npos);
    const std::string section = text.substr(begin, end - begin);
    const uint64_t total = FN_RING_ENTRIES + 40000;
    EXPECT_EQ(count_of(section, "{\"seq\":"), 65536u);
    // The match must sit right behind the opening text, which makes total - 65,536 = 236,608 the
    // first record. Together with the count and the newest sequence below, this fixes both ends of
    // the window.
    EXPECT_EQ(section.find("{\"seq\":" + std::to_string(total - 65536) + ","), std::string("  \"fn_entry\":[").size());
    EXPECT_NE(section.find("{\"seq\":" + std::to_string(total - 1) + ","), std::string::npos);
    fs::remove_all(dir);
}
