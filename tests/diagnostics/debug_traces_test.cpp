// The debug server's store, MMIO, s-register, probe, thread, restore, interrupt-context and
// stack trace commands, the freeze check, and the freeze dump's store, thread and restore
// sections.
#include <gtest/gtest.h>

#include <unistd.h>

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
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

Json run(const std::string& line)
{
    return parse_reply(debug_server_run_line_for_tests(line.c_str()));
}

std::string run_text(const std::string& line)
{
    return debug_server_run_line_for_tests(line.c_str());
}

// Every ring and counter back to empty, the ranges back to their defaults.
void reset_rings()
{
    debug_rings_init();
    for (const char* cmd : {"wtrace_reset", "wtrace_boot_reset", "wtrace_all_reset", "wtrace_trans_reset",
                            "call_focus_reset", "mmio_clear", "rtrace_clear", "sreg_trace_clear", "probe_clear",
                            "thread_trace_clear", "restore_trace_clear"})
        run(std::string("{\"cmd\":\"") + cmd + "\"}");
    g_thread_ctx_ring_seq = 0;
    g_d44_seq = 0;
    g_irqctx_seq = 0;
    g_spdom_seq = 0;
}

void append_wtrace(uint32_t addr, uint32_t new_value, int32_t frame)
{
    WriteTraceRecord& r = debug_wtrace()[s_wtrace_head];
    r = WriteTraceRecord{};
    r.seq = s_wtrace_seq++;
    r.addr = addr;
    r.old_value = new_value - 1;
    r.new_value = new_value;
    r.ra = 0x80011000;
    r.func = 0x80012000;
    r.pc = 0x80013000 + static_cast<uint32_t>(r.seq % 16) * 4;
    r.s5 = 0x55;
    r.frame = frame;
    r.w = 4;
    r.dma_ch = -1;
    s_wtrace_head = (s_wtrace_head + 1) % WTRACE_SIZE;
}

void append_boot(uint32_t addr, uint32_t new_value, uint32_t pc)
{
    WriteTraceRecord& r = debug_wtrace_boot()[s_wtrace_boot_count++];
    r = WriteTraceRecord{};
    r.seq = s_wtrace_boot_total++;
    r.addr = addr;
    r.new_value = new_value;
    r.pc = pc;
    r.frame = static_cast<int32_t>(r.seq);
    r.w = 2;
}

void append_all(uint32_t addr)
{
    WriteAllRecord& r = debug_wtrace_all()[s_wtrace_all_head];
    r = WriteAllRecord{s_wtrace_all_seq++, addr, 0xAB, 0x80010000, 0x80020000, 7, 1};
    s_wtrace_all_head = (s_wtrace_all_head + 1) % WTRACE_ALL_SIZE;
}

std::vector<unsigned long long> seqs(const Json& entries)
{
    std::vector<unsigned long long> out;
    for (const Json& e : entries.items) out.push_back(e["seq"].u64());
    return out;
}

std::vector<unsigned long long> span(unsigned long long from, unsigned long long to)
{
    std::vector<unsigned long long> out;
    for (unsigned long long s = from; s < to; ++s) out.push_back(s);
    return out;
}

class DebugTraces : public DebugServer {
protected:
    void SetUp() override
    {
        DebugServer::SetUp();
        reset_rings();
    }
};

} // namespace

TEST_F(DebugTraces, EveryCommandAnswersValidJson)
{
    // A few records so the dumps have entries to format.
    for (uint32_t i = 0; i < 3; ++i) append_wtrace(0x79EB0 + 4 * i, i, 5);
    append_boot(0x7514, 0xFF, 0x80010000);
    append_all(0x1000);
    s_thread_trace.reserve()[0].seq = 0;
    s_thread_trace_seq = 1;
    s_restore_trace.reserve()[0] = RestoreTraceRecord{};
    s_restore_trace.reserve()[0].kind = 2;
    s_restore_trace_seq = 1;
    s_sreg_trace.reserve()[0] = SregTraceRecord{};
    s_sreg_trace.reserve()[0].func = 0x800223E0;
    s_sreg_trace_seq = 1;
    s_probe_trace_seq = 2;
    const std::vector<std::string> requests = {
        R"({"cmd":"wtrace_range","id":1,"lo":"0x80010000","hi":"80010010"})",
        R"({"cmd":"wtrace_arm","id":2,"lo":"0x1000","hi":"0x2000"})",
        R"({"cmd":"wtrace_add","id":3,"lo":"0x3000"})" "\tmissing hi",
        R"({"cmd":"wtrace_disarm","id":4,"slot":1})",
        R"({"cmd":"wtrace_del","id":5,"slot":9})" "\tinvalid slot",
        R"({"cmd":"wtrace_ranges","id":6})",
        R"({"cmd":"wtrace_disarm_all","id":7})",
        R"({"cmd":"wtrace_stats","id":8})",
        R"({"cmd":"wtrace_dump","id":9,"count":2,"newest":1})",
        R"({"cmd":"wtrace_boot_stats","id":10})",
        R"({"cmd":"wtrace_boot_dump","id":11,"addr_lo":"0x7000"})",
        R"({"cmd":"wtrace_boot_summary","id":12})",
        R"({"cmd":"wtrace_all_stats","id":13})",
        R"({"cmd":"wtrace_all_dump","id":14})",
        R"({"cmd":"wtrace_trans_stats","id":15})",
        R"({"cmd":"wtrace_trans_dump","id":16,"seq_lo":"100"})",
        R"({"cmd":"call_focus_stats","id":17})",
        R"({"cmd":"call_focus_dump","id":18,"func":"0x80010000"})",
        R"({"cmd":"mmio_dump","id":19,"addr":"0xBF801070"})",
        R"({"cmd":"rtrace_dump","id":20,"count":1})",
        R"({"cmd":"rtrace_stats","id":21})",
        R"({"cmd":"rtrace_arm","id":22,"lo":"0xBF801810","hi":"0xBF801814"})",
        R"({"cmd":"rtrace_ranges","id":23})",
        R"({"cmd":"sreg_trace_stats","id":24})",
        R"({"cmd":"sreg_trace_dump","id":25,"frame_hi":"10"})",
        R"({"cmd":"sreg_trace_find","id":26,"zero":1})",
        R"({"cmd":"probe_trace","id":27,"count":5})",
        R"({"cmd":"thread_trace","id":28,"tcb":"0x100"})",
        R"({"cmd":"thread_ctx_ring","id":29})",
        R"({"cmd":"restore_trace","id":30})",
        R"({"cmd":"restore_trace_window","id":31,"byte_seq":3})",
        R"({"cmd":"restore_trace_window","id":32})" "\tmissing byte_seq",
        R"({"cmd":"d44_ring","id":33})",
        R"({"cmd":"irqctx_ring","id":34,"frame_hi":100})",
        R"({"cmd":"sp_ring","id":35,"count":0})",
        R"({"cmd":"freeze_check","id":36,"window":0})",
        R"({"cmd":"wtrace_reset","id":37})",
        R"({"cmd":"wtrace_clear","id":38})",
        R"({"cmd":"wtrace_boot_reset","id":39})",
        R"({"cmd":"wtrace_all_reset","id":40})",
        R"({"cmd":"wtrace_trans_reset","id":41})",
        R"({"cmd":"call_focus_reset","id":42})",
        R"({"cmd":"mmio_clear","id":43})",
        R"({"cmd":"rtrace_clear","id":44})",
        R"({"cmd":"sreg_trace_clear","id":45})",
        R"({"cmd":"sreg_trace_find","id":46})",
        R"({"cmd":"probe_clear","id":47})",
        R"({"cmd":"thread_trace_clear","id":48})",
        R"({"cmd":"restore_trace_clear","id":49})",
    };
    expect_client_checks(requests, "debug_traces_requests.txt");
}

TEST_F(DebugTraces, DefaultRangesAfterStart)
{
    const TraceRange defaults[] = {
        {0x79EB0, 0x79EC0},   {0x79DF0, 0x79E04},   {0xE044, 0xE054},     {0x66940, 0x66954},   {0x1B6810, 0x1B6830},
        {0x7514, 0x7518},     {0x7528, 0x7530},     {0x755A, 0x755C},     {0x7520, 0x7524},     {0x74A4, 0x74A8},
        {0x75C0, 0x75C8},     {0x74B8, 0x74C0},     {0x72F0, 0x72F4},     {0xB9D0, 0xB9F0},     {0x66BC0, 0x66BD0},
        {0x97420, 0x97430},   {0xB4E2C, 0xB4E40},   {0xB4E50, 0xB4E68},   {0xB4ECC, 0xB4ED4},   {0xE3880, 0xE3888},
        {0x13AF50, 0x13AF60}, {0x7260, 0x7270},
    };
    const Json ranges = run(R"({"cmd":"wtrace_ranges","id":4})");
    EXPECT_EQ(ranges["id"].text, "4");
    EXPECT_EQ(ranges["count"].text, "22");
    ASSERT_EQ(ranges["ranges"].items.size(), 22u);
    for (size_t i = 0; i < 22; ++i) {
        char lo[16], hi[16];
        std::snprintf(lo, sizeof lo, "0x%08X", defaults[i].lo);
        std::snprintf(hi, sizeof hi, "0x%08X", defaults[i].hi);
        EXPECT_EQ(ranges["ranges"][i]["slot"].u64(), i);
        EXPECT_EQ(ranges["ranges"][i]["lo"].text, lo) << i;
        EXPECT_EQ(ranges["ranges"][i]["hi"].text, hi) << i;
    }
    EXPECT_EQ(run_text(R"({"cmd":"wtrace_stats","id":2})"),
              "{\"id\":2,\"ok\":true,\"total\":0,\"capacity\":262144,\"oldest_seq\":0,\"newest_seq\":0,\"ranges\":22}\n");
    EXPECT_EQ(run_text(R"({"cmd":"wtrace_boot_stats","id":2})"),
              "{\"id\":2,\"ok\":true,\"total\":0,\"stored\":0,\"capacity\":262144,\"newest_seq\":0,\"ranges\":1,"
              "\"full\":false}\n");
    EXPECT_EQ(run(R"({"cmd":"wtrace_trans_stats"})")["ranges"].text, "1");
    // The read ranges: each range on its own line, a "," line between them.
    EXPECT_EQ(run_text(R"({"cmd":"rtrace_ranges","id":3})"),
              "{\"id\":3,\"ok\":true,\"count\":2,\"ranges\":[\n"
              "{\"slot\":0,\"lo\":\"0x1F801800\",\"hi\":\"0x1F801804\"}\n,\n"
              "{\"slot\":1,\"lo\":\"0x1F801070\",\"hi\":\"0x1F801078\"}\n]}\n");
    EXPECT_EQ(run(R"({"cmd":"rtrace_stats"})")["ranges"].text, "2");
}

TEST_F(DebugTraces, RangeEditingTable)
{
    struct Step {
        const char* request;
        const char* reply; // exact reply line
        int count_after;   // armed write ranges afterwards
    } steps[] = {
        {R"({"cmd":"wtrace_del","id":1,"slot":0})", R"({"id":1,"ok":true})", 21},
        {R"({"cmd":"wtrace_del","id":2,"slot":21})", R"({"id":2,"ok":false,"error":"invalid slot"})", 21},
        {R"({"cmd":"wtrace_disarm","id":3,"slot":-1})", R"({"id":3,"ok":false,"error":"invalid slot"})", 21},
        {R"({"cmd":"wtrace_disarm","id":4})", R"({"id":4,"ok":false,"error":"invalid slot"})", 21},
        {R"({"cmd":"wtrace_add","id":5,"lo":"0x80010000"})", R"({"id":5,"ok":false,"error":"missing hi"})", 21},
        {R"({"cmd":"wtrace_arm","id":6,"hi":"0x80010000"})", R"({"id":6,"ok":false,"error":"missing lo"})", 21},
        {R"({"cmd":"wtrace_arm","id":7,"lo":"0xA0010000","hi":"10010"})",
         R"({"id":7,"ok":true,"slot":21,"lo":"0x00010000","hi":"0x00010010"})", 22},
        {R"({"cmd":"wtrace_range","id":8,"lo":"0x80010000","hi":"80010010"})",
         R"({"id":8,"ok":true,"lo":"0x00010000","hi":"0x00010010"})", 1},
        {R"({"cmd":"wtrace_range","id":9,"lo":"0x80010000","hi":"0x00010000"})",
         R"({"id":9,"ok":true,"lo":"0x00010000","hi":"0x00010000"})", 0},
        {R"({"cmd":"wtrace_range","id":10,"hi":"0x10"})", R"({"id":10,"ok":false,"error":"missing lo"})", 0},
        {R"({"cmd":"wtrace_ranges","id":11})", R"({"id":11,"ok":true,"count":0,"ranges":[]})", 0},
        {R"({"cmd":"wtrace_add","id":12,"lo":"0x100","hi":"0x200"})",
         R"({"id":12,"ok":true,"slot":0,"lo":"0x00000100","hi":"0x00000200"})", 1},
        {R"({"cmd":"wtrace_disarm_all","id":13})", R"({"id":13,"ok":true})", 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(run_text(s.request), std::string(s.reply) + "\n") << s.request;
        EXPECT_EQ(s_wtrace_range_count, s.count_after) << s.request;
    }
}

TEST_F(DebugTraces, DeletingSlotZeroMovesTheLaterSlotsDown)
{
    run(R"({"cmd":"wtrace_del","slot":0})");
    const Json ranges = run(R"({"cmd":"wtrace_ranges"})");
    EXPECT_EQ(ranges["count"].text, "21");
    EXPECT_EQ(ranges["ranges"][0]["lo"].text, "0x00079DF0");
    EXPECT_EQ(ranges["ranges"][0]["hi"].text, "0x00079E04");
    EXPECT_EQ(ranges["ranges"][20]["lo"].text, "0x00007260");
}

TEST_F(DebugTraces, RangeLimitsAndTheirMessage)
{
    // The write trace holds 64 ranges; the 65th is refused before any key is read.
    for (int i = 22; i < 64; ++i) {
        const Json r = run("{\"cmd\":\"wtrace_add\",\"lo\":\"" + std::to_string(i * 16) + "\",\"hi\":\"0xFFFF\"}");
        ASSERT_EQ(r["slot"].text, std::to_string(i));
    }
    EXPECT_EQ(run_text(R"({"cmd":"wtrace_add","id":5})"), "{\"id\":5,\"ok\":false,\"error\":\"max ranges reached\"}\n");
    EXPECT_EQ(run(R"({"cmd":"wtrace_arm","lo":"1","hi":"2"})")["error"].text, "max ranges reached");
    EXPECT_EQ(s_wtrace_range_count, 64);
    // The read trace holds 8.
    EXPECT_EQ(run_text(R"({"cmd":"rtrace_arm","id":1,"lo":"0xBF801810","hi":"0x1F801814"})"),
              "{\"id\":1,\"ok\":true,\"slot\":2,\"lo\":\"0x1F801810\",\"hi\":\"0x1F801814\"}\n");
    EXPECT_EQ(run(R"({"cmd":"rtrace_arm","lo":"1"})")["error"].text, "missing hi");
    for (int i = 3; i < 8; ++i) ASSERT_EQ(run(R"({"cmd":"rtrace_arm","lo":"1","hi":"2"})")["slot"].text, std::to_string(i));
    EXPECT_EQ(run(R"({"cmd":"rtrace_arm"})")["error"].text, "max ranges reached");
    EXPECT_EQ(run(R"({"cmd":"rtrace_stats"})")["ranges"].text, "8");
    // Clearing a trace keeps its ranges.
    run(R"({"cmd":"wtrace_clear"})");
    run(R"({"cmd":"rtrace_clear"})");
    EXPECT_EQ(run(R"({"cmd":"wtrace_stats"})")["ranges"].text, "64");
    EXPECT_EQ(run(R"({"cmd":"rtrace_stats"})")["ranges"].text, "8");
}

namespace {

// Function-entry records for the histogram: sequence s entered s_funcs[s].
std::vector<uint32_t> s_funcs;

bool func_of(uint64_t seq, uint32_t* func)
{
    if (seq >= s_funcs.size()) return false;
    *func = s_funcs[seq];
    return true;
}

std::string hist_text(const FreezeHistogram& h)
{
    std::string out;
    char piece[32];
    for (int i = 0; i < h.used; ++i) {
        std::snprintf(piece, sizeof piece, "%s%X:%u", i ? " " : "", h.slot[i].func, h.slot[i].count);
        out += piece;
    }
    return out;
}

} // namespace

TEST(FreezeCheckHistogram, Table)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> funcs;
        uint32_t window;
        const char* hist;
        uint32_t recent_total, func_min, func_max;
    } cases[] = {
        {"empty", {}, 256, "", 0, 0, 0},
        {"one", {0x80010000}, 256, "80010000:1", 1, 0x80010000, 0x80010000},
        {"counted and sorted, ties keep their order",
         {0xA, 0xB, 0xA, 0xC, 0xB, 0xA, 0xD},
         256,
         "A:3 B:2 C:1 D:1",
         7, 0xA, 0xD},
        {"window keeps the newest records", {0xA, 0xA, 0xA, 0xB, 0xC}, 2, "B:1 C:1", 2, 0xB, 0xC},
        {"17 distinct: the 17th replaces slot 0",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
         256,
         "11:1 2:1 3:1 4:1 5:1 6:1 7:1 8:1 9:1 A:1 B:1 C:1 D:1 E:1 F:1 10:1",
         17, 1, 17},
        {"full table: the first slot of the smallest count gives way",
         {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
         256,
         "1:2 11:1 3:1 4:1 5:1 6:1 7:1 8:1 9:1 A:1 B:1 C:1 D:1 E:1 F:1 10:1",
         18, 1, 17},
    };
    for (const Case& c : cases) {
        s_funcs = c.funcs;
        FreezeHistogram h;
        freeze_check_histogram(s_funcs.size(), c.window, func_of, &h);
        EXPECT_EQ(hist_text(h), c.hist) << c.name;
        EXPECT_EQ(h.recent_total, c.recent_total) << c.name;
        EXPECT_EQ(h.func_min, c.func_min) << c.name;
        EXPECT_EQ(h.func_max, c.func_max) << c.name;
    }
    // Every slot counted twice: a new function finds no slot of count 1 and is not counted.
    s_funcs.clear();
    for (int round = 0; round < 2; ++round)
        for (uint32_t f = 1; f <= 16; ++f) s_funcs.push_back(f);
    s_funcs.push_back(0x99);
    FreezeHistogram h;
    freeze_check_histogram(s_funcs.size(), 65536, func_of, &h);
    EXPECT_EQ(h.used, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(h.slot[i].count, 2u) << i;
    EXPECT_EQ(h.func_max, 0x99u); // the bounds still see it
    EXPECT_EQ(h.recent_total, 33u);
}

TEST_F(DebugTraces, FreezeCheckReportsItsFixedValuesAndAnEmptyHistogram)
{
    const std::string text = run_text(R"({"cmd":"freeze_check","id":9,"window":0})");
    const Json j = parse_reply(text);
    EXPECT_EQ(j["id"].text, "9");
    EXPECT_EQ(j["window"].text, "1");
    EXPECT_EQ(j["recent_total"].text, "0");
    EXPECT_EQ(j["recent_func_min"].text, "0x00000000");
    EXPECT_EQ(j["recent_func_max"].text, "0x00000000");
    EXPECT_EQ(j["hist"].kind, Json::Array);
    EXPECT_TRUE(j["hist"].items.empty());
    for (const char* key : {"step_count", "run_to", "async_rfe_set", "client_connected", "paused"})
        EXPECT_EQ(j[key].text, "0") << key;
    EXPECT_EQ(run(R"({"cmd":"freeze_check","window":70000})")["window"].text, "65536");
    // Keys in the reply's order.
    const char* order[] = {"current_func", "last_store_pc", "total_checks", "dispatch_count", "in_exception",
                           "post_exception_cooldown", "exception_entries", "exception_reentry_blocks",
                           "sio_irq_pending", "sio_irq_countdown", "sio_stat", "sio_ctrl", "sio_card_active", "i_stat",
                           "i_mask", "async_rfe_resume_pc", "dirty_safe_resume_pc", "async_rfe_set", "async_rfe_fire",
                           "reach_dirty", "reach_traps", "reach_async", "dirty_ram_blocks", "dirty_ram_insns",
                           "dirty_ram_aborts", "dirty_ram_guard_yields", "slice_fired", "slice_irq_taken",
                           "slice_block", "slice_first_pc", "slice_first_insn", "slice_committed", "slice_istat",
                           "slice_imask", "slice_sr", "slice_entry_deliverable", "fn_entry_total", "sio_irq_total",
                           "sio_byte_seq", "mc_max_state", "mc_aborts", "mc_read_done", "tx_writes",
                           "psx_cycle_count", "frame_count", "paused", "step_count", "run_to", "client_connected",
                           "window", "recent_func_min", "recent_func_max", "recent_total", "pczero_count",
                           "pczero_addr", "pczero_ra", "pczero_in_exc", "pczero_async_rfe", "pczero_dirty_safe",
                           "nestgate_depth", "nestgate_rfepend", "nestgate_escreason", "nestgate_iec", "hist"};
    ASSERT_EQ(j.members.size(), 2 + std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(j.members[i + 2].first, order[i]);
    EXPECT_EQ(j["sio_stat"].text.size(), 6u); // "0x" and four digits
}

TEST_F(DebugTraces, EmptyRingsAnswerEmptyLists)
{
    for (const char* cmd : {"wtrace_dump", "wtrace_boot_dump", "wtrace_all_dump", "wtrace_trans_dump", "call_focus_dump",
                            "mmio_dump", "rtrace_dump", "sreg_trace_dump", "thread_trace", "irqctx_ring"}) {
        const Json j = run(std::string("{\"cmd\":\"") + cmd + "\"}");
        EXPECT_EQ(j["total"].text, "0") << cmd;
        EXPECT_TRUE(j["entries"].items.empty()) << cmd;
        EXPECT_EQ(j["emitted"].text, "0") << cmd;
    }
    EXPECT_EQ(run_text(R"({"cmd":"thread_trace","id":1})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0,\"oldest_seq\":0}\n");
    EXPECT_EQ(run_text(R"({"cmd":"restore_trace","id":1})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}\n");
    EXPECT_EQ(run_text(R"({"cmd":"wtrace_boot_summary","id":1})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"stored\":0,\"distinct\":0,\"overflow\":false,\"entries\":[]}\n");
    EXPECT_EQ(run_text(R"({"cmd":"sreg_trace_find","id":6})"),
              "{\"id\":6,\"ok\":true,\"found\":false,\"total\":0,\"entries\":[]}\n");
    EXPECT_EQ(run_text(R"({"cmd":"thread_ctx_ring","id":1})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}\n\n");
    EXPECT_EQ(run_text(R"({"cmd":"probe_trace","id":1,"count":-3})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[\n]}\n\n");
    // call_focus_dump reports its bounds after clamping.
    const Json cf = run(R"({"cmd":"call_focus_dump","seq_lo":"5","seq_hi":"10"})");
    EXPECT_EQ(cf["seq_lo"].text, "0");
    EXPECT_EQ(cf["seq_hi"].text, "0");
    EXPECT_EQ(run_text(R"({"cmd":"restore_trace_window","id":2})"),
              "{\"id\":2,\"ok\":false,\"error\":\"missing byte_seq\"}\n");
    EXPECT_EQ(run(R"({"cmd":"restore_trace_window","byte_seq":-5})")["error"].text, "missing byte_seq");
}

TEST_F(DebugTraces, WriteTraceWindowsAfterWrapping)
{
    const uint64_t total = WTRACE_SIZE + 10;
    for (uint64_t i = 0; i < total; ++i) append_wtrace(0x100 + static_cast<uint32_t>(i % 8) * 4, 1, static_cast<int32_t>(i / 1000));
    const Json stats = run(R"({"cmd":"wtrace_stats"})");
    EXPECT_EQ(stats["total"].u64(), total);
    EXPECT_EQ(stats["oldest_seq"].u64(), 10u);
    EXPECT_EQ(stats["newest_seq"].u64(), total - 1);
    // Oldest first starts at the head, newest first just behind it.
    Json j = run(R"({"cmd":"wtrace_dump","count":3})");
    EXPECT_EQ(j["available"].u64(), WTRACE_SIZE);
    EXPECT_EQ(seqs(j["entries"]), span(10, 13));
    j = run(R"({"cmd":"wtrace_dump","count":3,"newest":1})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{total - 1, total - 2, total - 3}));
    // Address and frame filters; an explicit addr_hi is reduced to 29 bits.
    j = run(R"({"cmd":"wtrace_dump","count":2,"addr_lo":"0x80000108","addr_hi":"0x8000010C","frame_lo":5,"frame_hi":5})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{5002, 5010}));
    EXPECT_EQ(j["emitted"].text, "2");
    const Json& e = j["entries"][0];
    EXPECT_EQ(e["addr"].text, "0x00000108");
    EXPECT_EQ(e["old"].text, "0x00000000");
    EXPECT_EQ(e["new"].text, "0x00000001");
    EXPECT_EQ(e["s5"].text, "0x00000055");
    EXPECT_EQ(e["frame"].text, "5");
    EXPECT_EQ(e["w"].text, "4");
    EXPECT_EQ(e["dma_ch"].text, "-1");
    // "count" 0 emits one entry, 5000 at most 2,048.
    EXPECT_EQ(run(R"({"cmd":"wtrace_dump","count":0})")["entries"].items.size(), 1u);
    const Json most = run(R"({"cmd":"wtrace_dump","count":5000})");
    EXPECT_LE(most["emitted"].u64(), 2048u);
    EXPECT_GT(most["emitted"].u64(), 2000u);
    // Clearing keeps the ring mapped and empty.
    const WriteTraceRecord* before = debug_wtrace();
    run(R"({"cmd":"wtrace_reset"})");
    EXPECT_EQ(debug_wtrace(), before);
    EXPECT_EQ(debug_wtrace()[5].seq, 0u);
    EXPECT_EQ(run(R"({"cmd":"wtrace_dump"})")["total"].text, "0");
}

TEST_F(DebugTraces, AddressBoundOfAllOnesOnlyWhenAbsent)
{
    append_all(0x1FFFFFFF);
    append_all(0x10);
    EXPECT_EQ(seqs(run(R"({"cmd":"wtrace_all_dump"})")["entries"]), span(0, 2));
    EXPECT_EQ(seqs(run(R"({"cmd":"wtrace_all_dump","addr_hi":"0xFFFFFFFF"})")["entries"]), span(1, 2));
    EXPECT_EQ(run_text(R"({"cmd":"wtrace_all_dump","id":3,"addr_lo":"0x10","addr_hi":"0x11"})"),
              "{\"id\":3,\"ok\":true,\"total\":2,\"available\":2,\"entries\":[{\"seq\":1,\"addr\":\"0x00000010\","
              "\"new\":\"0x000000AB\",\"pc\":\"0x80010000\",\"ra\":\"0x80020000\",\"frame\":7,\"w\":1}],\"emitted\":1}\n");
}

TEST_F(DebugTraces, SequenceRingWindows)
{
    // Transitions: 1,048,576 + 4 records; seq_lo beyond the total gives nothing oldest first.
    WriteTransRecord* trans = debug_wtrace_trans();
    const uint64_t ttotal = WTRACE_TRANS_SIZE + 4;
    for (uint64_t s = ttotal - 8; s < ttotal; ++s) {
        WriteTransRecord& r = trans[s % WTRACE_TRANS_SIZE];
        r = WriteTransRecord{};
        r.seq = s;
        r.addr = 0x200;
    }
    s_wtrace_trans_seq = ttotal;
    Json j = run(R"({"cmd":"wtrace_trans_dump","seq_lo":"99999999"})");
    EXPECT_TRUE(j["entries"].items.empty());
    EXPECT_EQ(j["available"].u64(), WTRACE_TRANS_SIZE);
    j = run(R"({"cmd":"wtrace_trans_dump","seq_lo":"99999999","newest":1,"count":2})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{ttotal - 1, ttotal - 2}));
    j = run(R"({"cmd":"wtrace_trans_dump","seq_lo":"1048578"})");
    EXPECT_EQ(seqs(j["entries"]), span(1048578, ttotal));

    // Call focus: a slot holding another sequence is skipped; func and frame filters.
    CallFocusRecord* cf = debug_call_focus();
    for (uint64_t s = 0; s < 6; ++s) {
        CallFocusRecord r{};
        r.seq = s;
        r.func = s % 2 ? 0x80020000 : 0x80010000;
        r.frame = static_cast<uint32_t>(s);
        r.obj30_0 = 7;
        cf[s] = r;
    }
    cf[2].seq = 99;
    s_call_focus_seq = 6;
    j = run(R"({"cmd":"call_focus_dump","func":"0x80010000"})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{0, 4}));
    EXPECT_EQ(j["entries"][0]["obj30_0"].text, "7");
    EXPECT_EQ(j["entries"][0]["obj30"].text, "0x00000000");
    EXPECT_EQ(j["entries"][0].members.size(), 51u);
    j = run(R"({"cmd":"call_focus_dump","frame_lo":"1","frame_hi":"5","newest":1})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{4, 3, 1}));

    // Thread context ring: 300 switches, the newest 17 from sequence 283.
    for (uint64_t s = 0; s < 300; ++s) {
        ThreadCtxRecord& r = g_thread_ctx_ring[s % THREAD_CTX_RING_SIZE];
        r = ThreadCtxRecord{};
        r.seq = s;
        r.tcb = 0x80100000;
        r.is_restore = s % 2;
    }
    g_thread_ctx_ring_seq = 300;
    j = run(R"({"cmd":"thread_ctx_ring","count":17})");
    EXPECT_EQ(j["total"].text, "300");
    EXPECT_EQ(j["available"].text, "256");
    EXPECT_EQ(seqs(j["entries"]), span(283, 300));
    EXPECT_EQ(j["entries"][0]["op"].text, "restore");
    EXPECT_EQ(j["entries"][1]["op"].text, "save");
    EXPECT_EQ(run(R"({"cmd":"thread_ctx_ring","count":1000})")["entries"].items.size(), 256u);
    EXPECT_TRUE(run(R"({"cmd":"thread_ctx_ring","count":0})")["entries"].items.empty());

    // Watched word: 40 stores, the 32 newest.
    for (uint64_t s = 0; s < 40; ++s) {
        WatchedWordRecord& r = g_d44_ring[s % WATCHED_WORD_RING_SIZE];
        r = WatchedWordRecord{};
        r.seq = s;
        r.value = static_cast<uint32_t>(s);
        r.dma_channel = 0xFFFFFFFF;
    }
    g_d44_seq = 40;
    j = run(R"({"cmd":"d44_ring"})");
    EXPECT_EQ(j["total"].text, "40");
    EXPECT_EQ(seqs(j["entries"]), span(8, 40));
    EXPECT_EQ(j["entries"][0]["new"].text, "0x00000008");
    EXPECT_EQ(j["entries"][0]["dma_ch"].text, "-1");

    // Interrupt contexts: only "frame_hi" bounds; "count" 0 looks at one record.
    for (uint64_t s = 0; s < 5; ++s) {
        IrqCtxRecord& r = g_irqctx_ring[s];
        r = IrqCtxRecord{};
        r.seq = s;
        r.frame = static_cast<uint32_t>(98 + s);
        r.resume_candidate = 0x80030000;
        r.sp_entry = 0x801FFF00;
    }
    g_irqctx_seq = 5;
    j = run(R"({"cmd":"irqctx_ring","frame_hi":100})");
    EXPECT_EQ(seqs(j["entries"]), span(0, 3));
    EXPECT_EQ(j["entries"][0]["take_pc"].text, "0x80030000");
    EXPECT_EQ(j["entries"][0]["entry_sp"].text, "0x801FFF00");
    EXPECT_EQ(seqs(run(R"({"cmd":"irqctx_ring","count":0})")["entries"]), span(4, 5));
    EXPECT_TRUE(run(R"({"cmd":"irqctx_ring","count":0,"frame_hi":100})")["entries"].items.empty());

    // Stack-domain moves: 600, the newest 512 at most.
    for (uint64_t s = 0; s < 600; ++s) g_spdom_ring[s % STACK_DOMAIN_RING_SIZE] = StackDomainRecord{s, s * 10, 1, 2, 3, 4, 5, 6};
    g_spdom_seq = 600;
    j = run(R"({"cmd":"sp_ring","count":9999})");
    EXPECT_EQ(seqs(j["entries"]), span(88, 600));
    EXPECT_EQ(j["entries"][0]["target"].text, "0x00000003");
    EXPECT_EQ(j["entries"][0]["tcb"].text, "0x00000005");
}

TEST_F(DebugTraces, ThreadRestoreSregAndProbeWindows)
{
    // Thread trace after wrapping: unfiltered newest n, filtered from the oldest.
    const uint64_t total = THREAD_TRACE_SIZE + 100;
    for (uint64_t s = 0; s < total; ++s) {
        ThreadTraceRecord& r = s_thread_trace.reserve()[s % THREAD_TRACE_SIZE];
        r.seq = s;
        r.kind = s % 3 ? 1 : 2;
        r.current_tcb = 0x100 + static_cast<uint32_t>(s % 4);
        r.frame = static_cast<uint32_t>(s);
    }
    s_thread_trace_seq = total;
    Json j = run(R"({"cmd":"thread_trace","count":3})");
    EXPECT_EQ(j["available"].u64(), THREAD_TRACE_SIZE);
    EXPECT_EQ(j["oldest_seq"].u64(), 100u);
    EXPECT_EQ(seqs(j["entries"]), span(total - 3, total));
    j = run(R"({"cmd":"thread_trace","count":3,"kind":2})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{102, 105, 108}));
    EXPECT_EQ(j["entries"][0]["name"].text, "restore");
    j = run(R"({"cmd":"thread_trace","count":2,"tcb":"0x101","newest":1})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{total - 3, total - 7}));
    j = run(R"({"cmd":"thread_trace","count":5,"seq_lo":"65633"})");
    EXPECT_EQ(seqs(j["entries"]), span(65633, total));

    // Restore trace: window around a byte sequence, lower bound 0.
    for (uint64_t s = 0; s < 30; ++s) {
        RestoreTraceRecord& r = s_restore_trace.reserve()[s];
        r = RestoreTraceRecord{};
        r.seq = s;
        r.kind = static_cast<uint32_t>(s % 6);
        r.byte_seq = static_cast<uint32_t>(s);
    }
    s_restore_trace_seq = 30;
    j = run(R"({"cmd":"restore_trace_window","byte_seq":3,"before":8,"after":2})");
    EXPECT_EQ(seqs(j["entries"]), span(0, 6));
    EXPECT_EQ(j["byte_seq"].text, "3");
    EXPECT_EQ(j["emitted"].text, "6");
    j = run(R"({"cmd":"restore_trace","count":6})");
    EXPECT_EQ(seqs(j["entries"]), span(24, 30));
    const char* names[] = {"unknown", "restore_escape", "rfe_escape", "restore_resume", "rfe_resume", "unknown"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(j["entries"][i]["name"].text, names[i]);

    // S-register ring: a filtered dump starts at the oldest record; the find window.
    for (uint64_t s = 0; s < 20; ++s) {
        SregTraceRecord& r = s_sreg_trace.reserve()[s];
        r = SregTraceRecord{};
        r.seq = s;
        r.tcb = s % 2 ? 0xA0 : 0xB0;
        r.func = s == 10 ? 0x800171D4 : 0x80001000;
        r.s0 = s == 10 ? 0 : 1;
        r.frame = static_cast<uint32_t>(s);
    }
    s_sreg_trace_seq = 20;
    EXPECT_EQ(seqs(run(R"({"cmd":"sreg_trace_dump","count":3})")["entries"]), span(17, 20));
    EXPECT_EQ(seqs(run(R"({"cmd":"sreg_trace_dump","count":3,"frame_hi":"100"})")["entries"]), span(0, 3));
    j = run(R"({"cmd":"sreg_trace_find","window":2})");
    EXPECT_EQ(j["found"].boolean, true);
    EXPECT_EQ(j["match_seq"].text, "10");
    EXPECT_EQ(seqs(j["entries"]), span(8, 13));
    j = run(R"({"cmd":"sreg_trace_find","window":200,"tcb":"0xB0"})");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
    s_sreg_trace.reserve()[10].seq = 7777; // the matched slot overwritten: no match left
    j = run(R"({"cmd":"sreg_trace_find"})");
    EXPECT_EQ(j["found"].boolean, false);
    EXPECT_TRUE(j["entries"].items.empty());

    // Probe ring: the newest records in order, streamed one per line.
    for (uint64_t s = 0; s < 3; ++s) {
        s_probe_trace.reserve()[s] = ProbeTraceRecord{};
        s_probe_trace.reserve()[s].seq = s;
        s_probe_trace.reserve()[s].byte_seq = static_cast<uint32_t>(100 + s);
    }
    s_probe_trace_seq = 3;
    const std::string text = run_text(R"({"cmd":"probe_trace","id":4,"count":2})");
    EXPECT_EQ(text.rfind("{\"id\":4,\"ok\":true,\"total\":3,\"available\":3,\"entries\":[\n{\"seq\":1,", 0), 0u) << text;
    EXPECT_NE(text.find("\n,{\"seq\":2,"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "]}\n\n");
    j = parse_reply(text);
    EXPECT_EQ(j["entries"][1]["byte_seq"].text, "102");
}

TEST_F(DebugTraces, BootSummaryAggregatesPerAddress)
{
    append_boot(0x7514, 0, 0x80010000);
    append_boot(0x7518, 0xFF, 0x80010010);
    append_boot(0x7514, 5, 0x80010020);
    append_boot(0x7514, 5, 0x80010030);
    append_boot(0x7514, 0xFFFF, 0x80010040);
    append_boot(0x9000, 1, 0x80010050);
    Json j = run(R"({"cmd":"wtrace_boot_summary","max_addrs":2})");
    EXPECT_EQ(j["distinct"].text, "2");
    EXPECT_EQ(j["overflow"].boolean, true);
    ASSERT_EQ(j["entries"].items.size(), 2u);
    const Json& a = j["entries"][0];
    EXPECT_EQ(a["addr"].text, "0x00007514");
    EXPECT_EQ(a["writes"].text, "4");
    EXPECT_EQ(a["first_seq"].text, "0");
    EXPECT_EQ(a["last_seq"].text, "4");
    EXPECT_EQ(a["nonzero_writes"].text, "3");
    EXPECT_EQ(a["first_nonzero_seq"].text, "2");
    EXPECT_EQ(a["first_nonzero_pc"].text, "0x80010020");
    EXPECT_EQ(a["min_new"].text, "0x00000000");
    EXPECT_EQ(a["max_new"].text, "0x0000FFFF");
    EXPECT_EQ(a["or_new"].text, "0x0000FFFF");
    EXPECT_EQ(a["has_ff"].boolean, false);
    EXPECT_EQ(a["has_ffff"].boolean, true);
    EXPECT_EQ(a["transition_count"].text, "3");
    ASSERT_EQ(a["transitions"].items.size(), 3u);
    EXPECT_EQ(a["transitions"][2].text, "0x0000FFFF");
    const Json& b = j["entries"][1];
    EXPECT_EQ(b["has_ff"].boolean, true);
    // Without a nonzero write the first-nonzero keys are left out.
    j = run(R"({"cmd":"wtrace_boot_summary","addr_lo":"0x7514","addr_hi":"0x7515"})");
    EXPECT_EQ(j["overflow"].boolean, false);
    run(R"({"cmd":"wtrace_boot_reset"})");
    append_boot(0x10, 0, 1);
    j = run(R"({"cmd":"wtrace_boot_summary"})");
    EXPECT_EQ(j["entries"][0]["first_nonzero_seq"].kind, Json::Null);
    EXPECT_EQ(j["entries"][0]["nonzero_writes"].text, "0");
    // The boot dump, newest first.
    append_boot(0x20, 2, 2);
    EXPECT_EQ(seqs(run(R"({"cmd":"wtrace_boot_dump","newest":1})")["entries"]), (std::vector<unsigned long long>{1, 0}));
}

namespace {

fs::path fresh_dir(const char* name)
{
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string dump_text(const fs::path& dir)
{
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind("psx_freeze_dump_psx-runtime_", 0) != 0) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return {};
}

// The array text of one dump section.
std::string section(const std::string& dump, const char* key)
{
    const std::string head = std::string("\n  \"") + key + "\":";
    const size_t at = dump.find(head);
    if (at == std::string::npos) return "<missing>";
    const size_t from = at + head.size();
    const size_t end = dump.find("],\n", from);
    return end == std::string::npos ? "<unterminated>" : dump.substr(from, end + 1 - from);
}

size_t count_entries(const std::string& array)
{
    size_t n = 0;
    for (size_t at = array.find("{\"seq\":"); at != std::string::npos; at = array.find("{\"seq\":", at + 1)) ++n;
    return n;
}

// Child: known contents in the four rings, then the fatal dump.
void dump_known_rings(const fs::path& dir)
{
    fs::current_path(dir);
    reset_rings(); // nothing left by earlier tests
    if (!debug_ring_reserve(RING_WTRACE) || !debug_ring_reserve(RING_WTRACE_ALL)) _exit(3);
    // All stores: five records, the fourth slot stale.
    for (uint32_t i = 0; i < 5; ++i) append_all(0x1000 + 4 * i);
    debug_wtrace_all()[3].seq = 77;
    // Write trace, wrapped: 262,154 records; the section takes the newest 65,536.
    for (uint64_t i = 0; i < WTRACE_SIZE + 10; ++i) append_wtrace(0x79EB0, static_cast<uint32_t>(i), 3);
    // Thread trace, wrapped by five.
    for (uint64_t s = 0; s < THREAD_TRACE_SIZE + 5; ++s) {
        ThreadTraceRecord& r = s_thread_trace.reserve()[s % THREAD_TRACE_SIZE];
        r.seq = s;
        r.kind = 8;
        r.current_tcb = 0x80100000;
        r.current_ptr = 0xDEAD; // not part of the dump's entry
        r.frame = 9;
        r.in_exc = 1;
    }
    s_thread_trace_seq = THREAD_TRACE_SIZE + 5;
    // Restore trace: three records, the middle one stale.
    for (uint64_t s = 0; s < 3; ++s) {
        RestoreTraceRecord& r = s_restore_trace.reserve()[s];
        r = RestoreTraceRecord{};
        r.seq = s;
        r.kind = static_cast<uint32_t>(s + 1);
        r.jmp = 1;
        r.target = 0x80050000;
        r.byte_seq = 40 + static_cast<uint32_t>(s);
        r.v0 = 0xEEEE; // not part of the dump's entry
        r.frame = 12;
    }
    s_restore_trace.reserve()[1].seq = 5;
    s_restore_trace_seq = 3;
    freeze_heartbeat_fatal_dump("rings");
    _exit(0);
}

} // namespace

TEST(FreezeDumpTraceSections, KnownRingContents)
{
    const fs::path dir = fresh_dir("corv_dump_traces_");
    EXPECT_EXIT(dump_known_rings(dir), ::testing::ExitedWithCode(0), "");
    const std::string dump = dump_text(dir);
    ASSERT_FALSE(dump.empty());

    EXPECT_EQ(section(dump, "wtrace_all"),
              "[{\"seq\":0,\"addr\":\"0x00001000\",\"new\":\"0x000000AB\",\"pc\":\"0x80010000\",\"ra\":\"0x80020000\","
              "\"frame\":7,\"w\":1},{\"seq\":1,\"addr\":\"0x00001004\",\"new\":\"0x000000AB\",\"pc\":\"0x80010000\","
              "\"ra\":\"0x80020000\",\"frame\":7,\"w\":1},{\"seq\":2,\"addr\":\"0x00001008\",\"new\":\"0x000000AB\","
              "\"pc\":\"0x80010000\",\"ra\":\"0x80020000\",\"frame\":7,\"w\":1},{\"seq\":4,\"addr\":\"0x00001010\","
              "\"new\":\"0x000000AB\",\"pc\":\"0x80010000\",\"ra\":\"0x80020000\",\"frame\":7,\"w\":1}]");

    const std::string wtrace = section(dump, "wtrace");
    EXPECT_EQ(count_entries(wtrace), 65536u);
    const uint64_t first = WTRACE_SIZE + 10 - 65536;
    const std::string first_entry = "[{\"seq\":" + std::to_string(first) +
                                    ",\"addr\":\"0x00079EB0\",\"old\":\"0x00030009\",\"new\":\"0x0003000A\","
                                    "\"ra\":\"0x80011000\",\"func\":\"0x80012000\",\"pc\":\"0x80013028\","
                                    "\"cpu_pc\":\"0x00000000\",\"sp\":\"0x00000000\",\"v0\":\"0x00000000\","
                                    "\"v1\":\"0x00000000\",\"a0\":\"0x00000000\",\"a1\":\"0x00000000\","
                                    "\"a2\":\"0x00000000\",\"a3\":\"0x00000000\",\"t0\":\"0x00000000\","
                                    "\"t1\":\"0x00000000\",\"frame\":3,\"w\":4},";
    EXPECT_EQ(wtrace.substr(0, first_entry.size()), first_entry);
    EXPECT_NE(wtrace.find("{\"seq\":" + std::to_string(WTRACE_SIZE + 9) + ","), std::string::npos);

    const std::string thread = section(dump, "thread_trace");
    EXPECT_EQ(count_entries(thread), 65536u);
    const std::string thread_first("[{\"seq\":5,\"kind\":8,\"name\":\"switch_to\",\"current_tcb\":\"0x80100000\","
                          "\"target_tcb\":\"0x00000000\",\"current_state\":\"0x00000000\",\"target_state\":\"0x00000000\","
                          "\"target_pc\":\"0x00000000\",\"func\":\"0x00000000\",\"store_pc\":\"0x00000000\","
                          "\"ra\":\"0x00000000\",\"sp\":\"0x00000000\",\"a0\":\"0x00000000\",\"a1\":\"0x00000000\","
                          "\"sr\":\"0x00000000\",\"epc\":\"0x00000000\",\"istat\":\"0x00000000\","
                          "\"imask\":\"0x00000000\",\"frame\":9,\"in_exc\":1},{\"seq\":6,");
    EXPECT_EQ(thread.substr(0, thread_first.size()), thread_first);
    EXPECT_EQ(thread.find("DEAD"), std::string::npos);
    EXPECT_NE(thread.find("{\"seq\":65540,"), std::string::npos);

    EXPECT_EQ(section(dump, "restore_trace"),
              "[{\"seq\":0,\"kind\":1,\"name\":\"restore_escape\",\"jmp\":1,\"target\":\"0x80050000\","
              "\"cpu_pc\":\"0x00000000\",\"func\":\"0x00000000\",\"store_pc\":\"0x00000000\",\"byte_seq\":40,"
              "\"ra\":\"0x00000000\",\"sp\":\"0x00000000\",\"sr\":\"0x00000000\",\"epc\":\"0x00000000\","
              "\"istat\":\"0x00000000\",\"imask\":\"0x00000000\",\"frame\":12,\"in_exc\":0},{\"seq\":2,\"kind\":3,"
              "\"name\":\"restore_resume\",\"jmp\":1,\"target\":\"0x80050000\",\"cpu_pc\":\"0x00000000\","
              "\"func\":\"0x00000000\",\"store_pc\":\"0x00000000\",\"byte_seq\":42,\"ra\":\"0x00000000\","
              "\"sp\":\"0x00000000\",\"sr\":\"0x00000000\",\"epc\":\"0x00000000\",\"istat\":\"0x00000000\","
              "\"imask\":\"0x00000000\",\"frame\":12,\"in_exc\":0}]");
    fs::remove_all(dir);
}

TEST(FreezeDumpTraceSections, CapsSmallerThanTheRingTakeTheNewest)
{
    // The section writers by themselves, into a file of the test's own.
    const fs::path dir = fresh_dir("corv_dump_trace_caps_");
    ASSERT_TRUE(debug_ring_reserve(RING_WTRACE_ALL));
    s_wtrace_all_seq = 0;
    s_wtrace_all_head = 0;
    for (uint32_t i = 0; i < 10; ++i) append_all(i);
    const std::string path = (dir / "caps.json").string();
    DumpFile f;
    ASSERT_TRUE(f.open(path.c_str()));
    debug_server_freeze_dump_wtrace_all_json(f, 3);
    f.out().lit("\n\"restore\":");
    s_restore_trace_seq = 0;
    debug_server_freeze_dump_restore_trace_json(f, 3);
    ASSERT_TRUE(f.close());
    std::ifstream in(path);
    std::string all, restore;
    std::getline(in, all);
    std::getline(in, restore);
    EXPECT_EQ(count_entries(all), 3u);
    EXPECT_EQ(all.rfind("[{\"seq\":7,", 0), 0u) << all;
    EXPECT_EQ(restore, "\"restore\":[]");
    fs::remove_all(dir);
}
