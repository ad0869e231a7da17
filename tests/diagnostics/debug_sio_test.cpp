// Debug commands for the serial port, pads, memory cards and BIOS event callbacks, run
// against the serial port driven byte by byte and against fake ring contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "debug_fixture.h"
#include "devices/devices.h"
#include "diagnostics/debug_server_internal.h"
#include "json_reader.h"

namespace {

// Drives the emulated serial port through the same register writes a program makes, then checks
// what the debug commands say about it. The fixture resets the emulated state before each test;
// select(), exchange() and deselect() build pad polls and card reads on top of sio_write() and
// sio_advance(). Commands go in as JSON lines: raw() keeps the reply text for byte-exact checks,
// while run() parses it for checks of single fields. Rings too large or awkward to fill by traffic
// are written directly, with their sequence counter set to match, so that wrapped contents can be
// tested.
constexpr uint32_t kSioData = 0x1F801040;
constexpr uint32_t kSioCtrl = 0x1F80104A;
constexpr uint16_t kCtrlTxEnable = 0x0001;
constexpr uint16_t kCtrlSelect = 0x0002;
constexpr uint16_t kCtrlAck = 0x0010;
constexpr uint16_t kCtrlAckIrq = 0x1000;
constexpr uint16_t kCtrlSlot2 = 0x2000;
// Cycles one byte spends in the shifter. PaceStateShowsTheBusOwnerMidByte sees this whole value as
// shift_remaining right after a write, before any time has passed.
constexpr uint32_t kShift = 1088;
// Cycles from the end of the shift to the device's acknowledge. exchange() recognises an answered
// byte by finding exactly this wait, so the value must match the port's own delay.
constexpr uint32_t kAckDelay = 170;
constexpr uint32_t kNoEvent = 0xFFFFFFFFu;
// Bit 7 of i_stat, the controller and memory card interrupt.
constexpr uint32_t kSioIrqBit = 0x80;

// Returns the reply with its trailing newlines. Some commands end with one newline and others with
// two, and the exact comparisons below depend on that difference.
std::string raw(const std::string& line)
{
    return debug_server_run_line_for_tests(line.c_str());
}

Json run(const std::string& line)
{
    return parse_reply(raw(line));
}

// Collects one numeric field from each element in list order, so a single comparison checks which
// records were returned, how many, and in what order. Logs that number their records under another
// name pass it as key, such as "byte_seq" or "txn_seq".
std::vector<unsigned long long> seqs(const Json& list, const char* key = "seq")
{
    std::vector<unsigned long long> out;
    for (const Json& e : list.items) out.push_back(e[key].u64());
    return out;
}

class DebugSio : public DebugServer {
protected:
    // Last value given to set_ctrl(). exchange() ORs the acknowledge bit into this copy, so
    // select, slot and interrupt enable survive each acknowledge.
    uint16_t ctrl = 0;
    // Temporary card directory; stays empty unless insert_card() ran, which is how TearDown()
    // knows whether there is anything to delete.
    std::filesystem::path dir;

    // Puts the port, interrupts, RAM, card slots and diagnostics back to a known start, because
    // they are globals that outlive a test. The exact replies with zero counters rely on this. The
    // base fixture is set up first.
    void SetUp() override
    {
        DebugServer::SetUp();
        // The variable is removed before the environment reset, so that a value left by the shell
        // or an earlier test does not switch the pad to synchronous bytes.
        unsetenv("PSX_SIO_PAD_SYNC_RX");
        platform::env_reset_for_tests();
        psx_cycles_reset_for_boot();
        interrupts_init();
        i_stat = 0;
        i_mask = 0;
        std::memset(g_psx_ram, 0, 2 * 1024 * 1024);
        sio_init();
        sio_diagnostics_reset_for_tests();
        memcard_init_slots(nullptr, nullptr);
        debug_server_set_cpu(&g_cpu);
    }

    void TearDown() override
    {
        // The slots are detached before the directory is deleted, so no card still refers to files
        // that are about to disappear.
        memcard_init_slots(nullptr, nullptr);
        if (!dir.empty()) std::filesystem::remove_all(dir);
        // EvcbSnapshotReadsTheBlockTable sets the CPU pointer to null; putting it back here keeps
        // that from reaching the next test.
        debug_server_set_cpu(&g_cpu);
    }

    // A formatted card in slot 0; slot 1 stays empty.
    void insert_card()
    {
        // mkdtemp() replaces the six X characters in place, so the string must be a writable copy.
        // dir is assigned only once the directory exists, which keeps TearDown() from removing a
        // path that was never created.
        std::string tmpl = (std::filesystem::temp_directory_path() / "dbg_sio_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        const MemcardSlotConfig configs[2] = {{nullptr, 1}, {nullptr, 0}};
        memcard_init_slots(dir.c_str(), configs);
        // A failed ASSERT inside a helper returns from the helper only, and the calling test
        // carries on. Later failures in a test that uses a card may therefore start here.
        ASSERT_EQ(memcard_is_present(0), 1);
    }

    // Control writes that should persist go through here. Writing the register directly would
    // leave ctrl stale, and the next exchange() would then write the old selection back.
    void set_ctrl(uint16_t v)
    {
        ctrl = v;
        sio_write(kSioCtrl, v);
    }
    // Slot 0 gives 0x1003 and any other slot 0x3003. The acknowledge interrupt is enabled in both,
    // unlike in unanswered_bytes(), which writes 0x0003.
    void select(int slot) { set_ctrl(kCtrlTxEnable | kCtrlSelect | kCtrlAckIrq | (slot ? kCtrlSlot2 : 0)); }
    void deselect() { set_ctrl(0); }

    // One byte at the hardware's pace, the acknowledge taken when the device pulls /ACK.
    uint8_t exchange(uint8_t b)
    {
        sio_write(kSioData, b);
        sio_advance(kShift);
        // Right after the shift, a wait of exactly kAckDelay means the device will acknowledge
        // this byte. Any other wait means nobody answered, and time is left where it is.
        if (sio_cycles_to_irq(kNoEvent) == kAckDelay) sio_advance(kAckDelay);
        const uint8_t rx = static_cast<uint8_t>(sio_read(kSioData));
        // Clearing the pending bit and then writing the acknowledge leaves the port ready for the
        // next byte's interrupt. The write uses ctrl | kCtrlAck without storing it, yet the port's
        // register keeps bit 4: after select(0), later bytes are sent with 0x1013 instead of
        // 0x1003.
        i_stat &= ~kSioIrqBit;
        sio_write(kSioCtrl, ctrl | kCtrlAck);
        return rx;
    }

    // Bytes nobody answers: one trace entry each, no acknowledge.
    void unanswered_bytes(uint32_t n)
    {
        set_ctrl(kCtrlTxEnable | kCtrlSelect);
        for (uint32_t i = 0; i < n; ++i) {
            sio_write(kSioData, 0x00);
            sio_advance(kShift);
        }
        deselect();
    }

    // A digital pad poll: four acknowledged bytes (source pad).
    void pad_poll(int slot)
    {
        select(slot);
        for (uint8_t b : {0x01, 0x42, 0x00, 0x00, 0x00}) exchange(b);
        deselect();
    }

    // A sector read from the card in slot 0: 138 acknowledged bytes (source card).
    void card_read(uint16_t sector)
    {
        select(0);
        for (uint8_t b : {0x81, 0x52, 0x00, 0x00}) exchange(b);
        exchange(static_cast<uint8_t>(sector >> 8));
        exchange(static_cast<uint8_t>(sector));
        for (int i = 0; i < 4 + 128 + 2; ++i) exchange(0x00);
        deselect();
    }
};

// ---- every command ----

TEST_F(DebugSio, EveryCommandAnswersValidJsonOverLoopback)
{
    insert_card();
    sio_set_pad_connected(0, 1);
    pad_poll(0);
    card_read(1);
    select(0);
    exchange(0x81); // a transaction left open
    const std::vector<std::string> requests = {
        R"({"cmd":"sio_state","id":1})",
        R"({"cmd":"sio_arm_audit","id":2})",
        R"({"cmd":"sio_burst_stats","id":3})",
        R"({"cmd":"pace_state","id":4})",
        R"({"cmd":"sio_trace","id":5,"count":3})",
        R"({"cmd":"sio_trace_window","id":6,"seq":4,"before":2,"after":2})",
        R"({"cmd":"sio_trace_window","id":7})",
        R"({"cmd":"sio_irq_dump","id":8,"count":5,"src":2})",
        R"({"cmd":"sio_irq_window","id":9,"byte_seq":10})",
        R"({"cmd":"sio_irq_window","id":10,"byte_seq":-1})",
        R"({"cmd":"sio_ctrl_reg_trace","id":11})",
        R"({"cmd":"sio_ctrl_reg_window","id":12,"byte_seq":3})",
        R"({"cmd":"sio_ctrl_reg_window","id":13})",
        R"({"cmd":"sio_ctrl_reg_clear","id":14})",
        R"({"cmd":"sio_pc_trace","id":15,"addr_lo":"80010000"})",
        R"({"cmd":"sio_pc_window","id":16,"byte_seq":7})",
        R"({"cmd":"sio_pc_window","id":17})",
        R"({"cmd":"chain_trace","id":18})",
        R"({"cmd":"mc_status","id":19})",
        R"({"cmd":"card_buffer_dump","id":20,"len":16})",
        R"({"cmd":"card_buffer_dump","id":21,"slot":1})",
        R"({"cmd":"card_txn_dump","id":22,"count":2})",
        R"({"cmd":"card_trace_dump","id":23,"addr_hi":"80020000"})",
        R"({"cmd":"card_read_summary","id":24})",
        R"({"cmd":"card_read_summary_reset","id":25})",
        R"({"cmd":"card_data_writes","id":26})",
        R"({"cmd":"card_data_writes_reset","id":27})",
        R"({"cmd":"card_handoff","id":28})",
        R"({"cmd":"card_mgr_trace","id":29,"newest":1})",
        R"({"cmd":"card_mgr_clear","id":30})",
        R"({"cmd":"evcb_snapshot","id":31})",
        R"({"cmd":"evcb_walk_dump","id":32})",
        R"({"cmd":"evcb_walk_stats","id":33})",
    };
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        // Goes through ask_line() instead of raw(), so the request takes the connection path and
        // not the direct call used by the other tests.
        const std::string reply = ask_line(request);
        Json j = parse_reply(reply);
        // The expected id is read back from the request text, so entries can be added to the list
        // without keeping a second table of ids.
        EXPECT_EQ(j["id"].text, std::to_string(json_get_int(request.c_str(), "id", 0)));
        // Errors such as a missing key or an empty slot are acceptable; only a command that
        // answers "not implemented" fails.
        EXPECT_EQ(j.find("error") && j["error"].text.find("not implemented") != std::string::npos, false) << reply;
    }
}

// ---- serial port ----

TEST_F(DebugSio, SioStateExactReply)
{
    char want[1024];
    // The button word is taken from the port instead of being written into the expected text. The
    // mask keeps it to 16 bits, so %04X prints exactly four digits.
    std::snprintf(want, sizeof(want),
                  "{\"id\":4,\"ok\":true,\"sio_stat\":\"0x0005\",\"sio_ctrl\":\"0x0000\",\"sio_rx\":\"0xFF\","
                  "\"pad_buttons\":\"0x%04X\",\"mc_probes\":0,\"mc_acks\":0,\"mc_cmds\":0,\"mc_reads\":0,"
                  "\"mc_read_done\":0,\"mc_last_caller\":\"0x00000000\",\"mc_aborts\":0,\"mc_abort_state\":0,"
                  "\"mc_abort_ctrl\":\"0x0000\",\"mc_max_state\":0,\"tx_writes\":0,\"tx_gated\":0,"
                  "\"last_ctrl_on_tx\":\"0x0000\"}\n",
                  static_cast<unsigned>(sio_get_pad_buttons()) & 0xFFFFu);
    EXPECT_EQ(raw(R"({"cmd":"sio_state","id":4})"), want);

    insert_card();
    card_read(3);
    Json j = run(R"({"cmd":"sio_state"})");
    EXPECT_EQ(j["mc_probes"].text, "1");
    EXPECT_EQ(j["mc_reads"].text, "1");
    EXPECT_EQ(j["mc_read_done"].text, "1");
    EXPECT_EQ(j["tx_writes"].text, "140");
    EXPECT_EQ(j["last_ctrl_on_tx"].text, "0x1013"); // the acknowledge write keeps bit 4 set
}

// These replies are compared byte for byte, so a changed key order, separator or trailing newline
// fails here even when the JSON still parses to the same values.
TEST_F(DebugSio, FixedRepliesOfTheQuietCounters)
{
    EXPECT_EQ(raw(R"({"cmd":"sio_burst_stats","id":2})"),
              "{\"id\":2,\"ok\":true,\"calls\":0,\"iters_total\":0,\"iter_max\":0,\"break_idle\":0,"
              "\"break_mode_clear\":0,\"break_capped\":0,\"fires_in_burst\":0,\"last_iters\":0,"
              "\"last_break_reason\":\"n/a\"}\n\n");
    EXPECT_EQ(raw(R"({"cmd":"sio_arm_audit","id":3})"),
              "{\"id\":3,\"ok\":true,\"countdown_after_last_card\":0,\"by_device\":{\n"
              "\"card\":{\"tx_total\":0,\"armed\":0,\"no_ack\":0,\"no_ackirqen\":0,\"ctrl_last\":\"0x0000\","
              "\"stat_pre_last\":\"0x0000\",\"stat_post_last\":\"0x0000\"}\n,\n"
              "\"pad\":{\"tx_total\":0,\"armed\":0,\"no_ack\":0,\"no_ackirqen\":0,\"ctrl_last\":\"0x0000\","
              "\"stat_pre_last\":\"0x0000\",\"stat_post_last\":\"0x0000\"}\n,\n"
              "\"none\":{\"tx_total\":0,\"armed\":0,\"no_ack\":0,\"no_ackirqen\":0,\"ctrl_last\":\"0x0000\","
              "\"stat_pre_last\":\"0x0000\",\"stat_post_last\":\"0x0000\"}\n}}\n\n");
    EXPECT_EQ(raw(R"({"cmd":"sio_pc_trace","id":5,"count":9,"addr_lo":"0x80000000","addr_hi":"0x80100000"})"),
              "{\"id\":5,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[\n]}\n\n");
    EXPECT_EQ(raw(R"({"cmd":"sio_pc_window","id":6,"byte_seq":12})"),
              "{\"id\":6,\"ok\":true,\"total\":0,\"available\":0,\"byte_seq\":12,\"entries\":[\n],\"emitted\":0}\n\n");
    EXPECT_EQ(raw(R"({"cmd":"chain_trace","id":7,"count":1})"),
              "{\"id\":7,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}\n");
    EXPECT_EQ(raw(R"({"cmd":"card_trace_dump","id":8})"),
              "{\"id\":8,\"ok\":true,\"total\":0,\"count\":200,\"filtered\":0,\"entries\":[]}\n\n");
    // One address bound is enough to turn the filter on, and "filtered" reports that it is active,
    // not how many entries matched. The next request shows an oversized count being lowered to
    // 65536 in the reply.
    EXPECT_EQ(run(R"({"cmd":"card_trace_dump","addr_lo":"0x100","count":100000})")["filtered"].text, "1");
    EXPECT_EQ(run(R"({"cmd":"card_trace_dump","count":100000})")["count"].text, "65536");
}

// Of the five poll bytes, the first is booked under "none" because no device was active when it
// was written. The other four belong to the pad: three armed an acknowledge and the last got none,
// so tx_total 4 = armed 3 + no_ack 1.
TEST_F(DebugSio, ArmAuditCountsEveryPadSynchronousByte)
{
    // Each change of the variable is paired with an environment reset, so that the port sees the
    // new setting. The pair after the poll switches the mode off again before the results are
    // read.
    setenv("PSX_SIO_PAD_SYNC_RX", "1", 1);
    platform::env_reset_for_tests();
    sio_set_pad_connected(0, 1);
    pad_poll(0); // the select byte before any device answered, then four with the pad active
    unsetenv("PSX_SIO_PAD_SYNC_RX");
    platform::env_reset_for_tests();
    Json j = run(R"({"cmd":"sio_arm_audit"})");
    const Json& pad = j["by_device"]["pad"];
    EXPECT_EQ(pad["tx_total"].text, "4");
    EXPECT_EQ(pad["armed"].text, "3");
    EXPECT_EQ(pad["no_ack"].text, "1");
    EXPECT_EQ(pad["no_ackirqen"].text, "0");
    // 0x1003 from select() plus the acknowledge bit 0x0010 left by the previous exchange().
    EXPECT_EQ(pad["ctrl_last"].text, "0x1013");
    const Json& none = j["by_device"]["none"];
    EXPECT_EQ(none["tx_total"].text, "1");
    EXPECT_EQ(none["armed"].text, "1");
    EXPECT_EQ(j["by_device"]["card"]["tx_total"].text, "0");
}

// A negative sequence counts as absent and gets the same error as a missing key. In the last case
// "seq" is present, but that command reads only "byte_seq", so the wrong name is not accepted in
// its place.
TEST_F(DebugSio, MissingWindowKeysAreErrors)
{
    struct Case {
        const char* request;
        const char* error;
    } cases[] = {
        {R"({"cmd":"sio_trace_window","id":1})", "missing seq"},
        {R"({"cmd":"sio_trace_window","id":1,"seq":-1})", "missing seq"},
        {R"({"cmd":"sio_irq_window","id":1})", "missing byte_seq"},
        {R"({"cmd":"sio_ctrl_reg_window","id":1,"byte_seq":-4})", "missing byte_seq"},
        {R"({"cmd":"sio_pc_window","id":1,"seq":3})", "missing byte_seq"},
    };
    for (const Case& c : cases) {
        char want[128];
        std::snprintf(want, sizeof(want), "{\"id\":1,\"ok\":false,\"error\":\"%s\"}\n", c.error);
        EXPECT_EQ(raw(c.request), want) << c.request;
    }
}

TEST_F(DebugSio, PaceStateShowsTheBusOwnerMidByte)
{
    EXPECT_EQ(raw(R"({"cmd":"pace_state","id":1})"),
              "{\"id\":1,\"ok\":true,\"sio_model\":\"cycle_paced\",\"sio_quantum_cycles\":64,\"timing_active\":0,"
              "\"shift_active\":0,\"shift_remaining\":0,\"tx_buffered\":0,\"ack_active\":0,\"ack_remaining\":0,"
              "\"bus_owner\":\"none\",\"bus_byte_index\":0,\"tx_writes_buffered\":0,\"tx_writes_dropped_busy\":0,"
              "\"tx_writes_dropped_cross_device\":0,\"tx_buffer_promoted\":0,\"tx_buffer_promoted_during_card\":0,"
              "\"pad_byte_processed_in_card_data\":0,\"cross_device_pad_during_card\":0}\n\n");
    // No cycles are advanced after the two writes, so the state stays frozen: the first byte is in
    // the shifter with its full time left and the second waits in the buffer. Both count towards
    // bus_byte_index, hence 2. Calling exchange() here would run the byte to its end and lose that
    // state.
    select(0);
    sio_write(kSioData, 0x81);
    sio_write(kSioData, 0x52); // buffered behind the byte in the shifter
    Json j = run(R"({"cmd":"pace_state"})");
    EXPECT_EQ(j["bus_owner"].text, "card");
    EXPECT_EQ(j["bus_byte_index"].text, "2");
    EXPECT_EQ(j["shift_active"].text, "1");
    EXPECT_EQ(j["shift_remaining"].text, std::to_string(kShift));
    EXPECT_EQ(j["tx_buffered"].text, "1");
    EXPECT_EQ(j["tx_writes_buffered"].text, "1");
    EXPECT_EQ(j["timing_active"].text, "1");
}

// Fixes the whole layout of an entry, including the comma on a line of its own between two
// entries. The control value 0x0003 comes from unanswered_bytes(), which leaves the acknowledge
// interrupt off.
TEST_F(DebugSio, SioTraceEmptyAndExactEntry)
{
    EXPECT_EQ(raw(R"({"cmd":"sio_trace","id":3})"), "{\"id\":3,\"ok\":true,\"total\":0,\"count\":0,\"entries\":[\n]}\n\n");
    unanswered_bytes(2);
    EXPECT_EQ(raw(R"({"cmd":"sio_trace","id":3})"),
              "{\"id\":3,\"ok\":true,\"total\":2,\"count\":2,\"entries\":[\n"
              "{\"seq\":0,\"tx\":\"0x00\",\"rx\":\"0xFF\",\"mc_pre\":0,\"mc_post\":0,\"dev_pre\":0,\"dev_post\":0,"
              "\"ctrl\":\"0x0003\",\"func\":\"0x00000000\",\"abort\":0,\"irq_cd\":0,\"in_exc\":0,\"ctr\":0,"
              "\"sr\":\"0x00000000\",\"slot0\":0,\"slot1\":0}\n,\n"
              "{\"seq\":1,\"tx\":\"0x00\",\"rx\":\"0xFF\",\"mc_pre\":0,\"mc_post\":0,\"dev_pre\":0,\"dev_post\":0,"
              "\"ctrl\":\"0x0003\",\"func\":\"0x00000000\",\"abort\":0,\"irq_cd\":0,\"in_exc\":0,\"ctr\":0,"
              "\"sr\":\"0x00000000\",\"slot0\":0,\"slot1\":0}\n"
              "]}\n\n");
}

// Windows include both ends and are cut to the entries held. Seq 5 with 2 before and 3 after gives
// 3 to 8, and negative widths count as 0, leaving just the entry itself. Seq 20 is one past the
// newest of 20 entries, so with nothing before it the list is empty and still not an error.
TEST_F(DebugSio, SioTraceWindowTable)
{
    unanswered_bytes(20);
    struct Case {
        const char* request;
        std::vector<unsigned long long> want;
    } cases[] = {
        {R"({"cmd":"sio_trace_window","seq":5})", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {R"({"cmd":"sio_trace_window","seq":5,"before":2,"after":3})", {3, 4, 5, 6, 7, 8}},
        {R"({"cmd":"sio_trace_window","seq":15,"before":0,"after":100})", {15, 16, 17, 18, 19}},
        {R"({"cmd":"sio_trace_window","seq":3,"before":-5,"after":-1})", {3}},
        {R"({"cmd":"sio_trace_window","seq":19,"before":1,"after":0})", {18, 19}},
        {R"({"cmd":"sio_trace_window","seq":20,"before":0})", {}},
    };
    for (const Case& c : cases) {
        Json j = run(c.request);
        EXPECT_EQ(seqs(j["entries"]), c.want) << c.request;
        EXPECT_EQ(j["emitted"].u64(), c.want.size()) << c.request;
        EXPECT_EQ(j["total"].text, "20");
        EXPECT_EQ(j["oldest"].text, "0");
    }
}

// Five entries more than the ring holds push out 0 to 4, so the oldest left is 5. Sequence numbers
// keep counting past the capacity and are not ring positions.
TEST_F(DebugSio, WrappedByteTraceCountsAndWindows)
{
    const uint32_t extra = 5;
    unanswered_bytes(SIO_TRACE_RING_SIZE + extra);
    const unsigned long long total = SIO_TRACE_RING_SIZE + extra;
    Json newest = run(R"({"cmd":"sio_trace","count":3})");
    EXPECT_EQ(newest["total"].u64(), total);
    EXPECT_EQ(newest["count"].text, "3");
    EXPECT_EQ(seqs(newest["entries"]), (std::vector<unsigned long long>{total - 3, total - 2, total - 1}));

    // A window starting before the oldest entry still held begins at the oldest.
    Json early = run(R"({"cmd":"sio_trace_window","seq":7,"before":8,"after":1})");
    EXPECT_EQ(early["oldest"].text, std::to_string(extra));
    EXPECT_EQ(seqs(early["entries"]), (std::vector<unsigned long long>{5, 6, 7, 8}));
    // The window covers 0 to 3, all of it overwritten, so nothing is emitted; it does not slide
    // forward to the oldest entry.
    Json gone = run(R"({"cmd":"sio_trace_window","seq":2,"before":2,"after":1})");
    EXPECT_EQ(gone["emitted"].text, "0");

    // "before" is left out here, so this also checks its default of 8. The entry asked for is the
    // second newest, which leaves a single newer one however large "after" is.
    const std::string tail = "{\"cmd\":\"sio_trace_window\",\"seq\":" + std::to_string(total - 2) + ",\"after\":50}";
    Json end = run(tail);
    EXPECT_EQ(seqs(end["entries"]).back(), total - 1);
    EXPECT_EQ(end["emitted"].text, "10"); // 8 before, the entry, its newer neighbour
}

// The count picks the newest records first and the source filter then drops some of them. One card
// read and two polls leave 138 + 8 = 146 records; the newest 10 are the last two card records and
// all eight pad records. A card filter therefore emits 2 although 138 card records exist.
TEST_F(DebugSio, IrqDumpLooksAtTheNewestBeforeFiltering)
{
    insert_card();
    sio_set_pad_connected(0, 1);
    card_read(0);
    pad_poll(0);
    pad_poll(0);
    Json all = run(R"({"cmd":"sio_irq_dump","count":1000})");
    const unsigned long long total = all["total"].u64();
    ASSERT_GT(total, 20u);
    EXPECT_EQ(all["shown"].u64(), total);
    int pad = 0;
    for (const Json& e : all["entries"].items) pad += e["src"].text == "pad";
    EXPECT_EQ(pad, 8);

    Json cards = run(R"({"cmd":"sio_irq_dump","count":10,"src":1})");
    EXPECT_EQ(cards["shown"].text, "10");
    EXPECT_EQ(cards["src_filter"].text, "1");
    EXPECT_EQ(cards["emitted"].text, "2");
    for (const Json& e : cards["entries"].items) EXPECT_EQ(e["src"].text, "card");
    EXPECT_EQ(seqs(cards["entries"]), (std::vector<unsigned long long>{total - 10, total - 9}));

    Json pads = run(R"({"cmd":"sio_irq_dump","count":10,"src":2})");
    EXPECT_EQ(pads["emitted"].text, "8");
    // This record belongs to the first byte after select(), before exchange() had written the
    // acknowledge bit, so it shows 0x1003 and not 0x1013.
    EXPECT_EQ(pads["entries"][0]["ctrl"].text, "0x1003");
}

// The window is measured in bytes on the wire, while the expected lists hold the numbers of the
// acknowledge records. Byte sequences 5 and 10 have no record, because the last byte of each poll
// is not acknowledged. Asking for 5 with 1 on each side covers bytes 4 to 6 and finds records 3
// and 4.
TEST_F(DebugSio, IrqWindowByByteSequence)
{
    sio_set_pad_connected(0, 1);
    pad_poll(0); // bytes 0-4, acknowledged 0-3
    pad_poll(0); // bytes 5-9, acknowledged 5-8
    Json all = run(R"({"cmd":"sio_irq_dump","count":100})");
    ASSERT_EQ(all["shown"].text, "8");
    // Each acknowledge lands after its byte was counted.
    ASSERT_EQ(seqs(all["entries"], "byte_seq"), (std::vector<unsigned long long>{1, 2, 3, 4, 6, 7, 8, 9}));

    struct Case {
        const char* request;
        std::vector<unsigned long long> want;
    } cases[] = {
        {R"({"cmd":"sio_irq_window","byte_seq":0,"before":8,"after":100})", {0, 1, 2, 3, 4, 5, 6, 7}},
        {R"({"cmd":"sio_irq_window","byte_seq":6,"before":0,"after":0,"src":2})", {4}},
        {R"({"cmd":"sio_irq_window","byte_seq":6,"before":1,"after":1,"src":1})", {}},
        {R"({"cmd":"sio_irq_window","byte_seq":5,"before":1,"after":1})", {3, 4}},
        {R"({"cmd":"sio_irq_window","byte_seq":3,"before":8,"after":0})", {0, 1, 2}},
        {R"({"cmd":"sio_irq_window","byte_seq":400})", {}},
    };
    for (const Case& c : cases) {
        Json j = run(c.request);
        EXPECT_EQ(j["available"].text, "8") << c.request;
        EXPECT_EQ(seqs(j["entries"]), c.want) << c.request;
        EXPECT_EQ(j["emitted"].u64(), c.want.size()) << c.request;
    }
}

TEST_F(DebugSio, ControlRegisterTraceOverFakeContents)
{
    EXPECT_EQ(raw(R"({"cmd":"sio_ctrl_reg_trace","id":1,"count":0})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[\n]}\n\n");
    // A wrapped trace: three records past the capacity, byte sequence = seq / 2.
    const uint64_t total = SIO_CTRL_REG_TRACE_SIZE + 3;
    // Writes the records straight into the ring at s % size, the position the command looks them
    // up by, so the three newest replace records 0 to 2. The sequence counter is set only after
    // the loop; without it the command would still report an empty trace.
    for (uint64_t s = 0; s < total; ++s) {
        SioCtrlRegRecord& r = s_sio_ctrl_reg_trace.reserve()[s % SIO_CTRL_REG_TRACE_SIZE];
        r = SioCtrlRegRecord{};
        r.seq = s;
        r.byte_seq = static_cast<uint32_t>(s / 2);
        r.value = 0x1003;
        r.width = 4;
    }
    s_sio_ctrl_reg_trace_seq = total;
    // A count of 0 is honoured as an empty list and not replaced by a default, while the totals
    // are still reported.
    Json zero = run(R"({"cmd":"sio_ctrl_reg_trace","count":0})");
    EXPECT_EQ(zero["total"].u64(), total);
    EXPECT_EQ(zero["available"].u64(), SIO_CTRL_REG_TRACE_SIZE);
    EXPECT_TRUE(zero["entries"].items.empty());
    Json two = run(R"({"cmd":"sio_ctrl_reg_trace","count":2})");
    EXPECT_EQ(seqs(two["entries"]), (std::vector<unsigned long long>{total - 2, total - 1}));
    EXPECT_EQ(two["entries"][0]["value"].text, "0x00001003");
    EXPECT_EQ(two["entries"][0]["width"].text, "4");
    // Records 0-2 were overwritten: of byte sequences 0-2 only records 3 (1), 4 and 5 (2) remain.
    Json window = run(R"({"cmd":"sio_ctrl_reg_window","byte_seq":1,"before":5,"after":1})");
    EXPECT_EQ(seqs(window["entries"]), (std::vector<unsigned long long>{3, 4, 5}));
    EXPECT_EQ(window["emitted"].text, "3");
    // Two records share each byte sequence, so a window of width zero still returns two: 4 and 5.
    // The total of 65539 is the capacity of 65536 plus the three extra records.
    const std::string exact = raw(R"({"cmd":"sio_ctrl_reg_window","id":2,"byte_seq":2,"before":0,"after":0})");
    EXPECT_EQ(exact.substr(0, exact.find("\n")),
              "{\"id\":2,\"ok\":true,\"total\":65539,\"available\":65536,\"byte_seq\":2,\"entries\":[");
    EXPECT_NE(exact.find("\n,{\"seq\":5,"), std::string::npos) << "the comma travels with the entry";

    EXPECT_EQ(raw(R"({"cmd":"sio_ctrl_reg_clear","id":3})"), "{\"id\":3,\"ok\":true}\n");
    EXPECT_EQ(s_sio_ctrl_reg_trace_seq, 0u);
    // Slot 2 held the newest record, 65538 % 65536 = 2. Finding zero there shows that the clear
    // wipes the records as well as the counter.
    EXPECT_EQ(s_sio_ctrl_reg_trace.get()[2].seq, 0u);
    EXPECT_EQ(run(R"({"cmd":"sio_ctrl_reg_trace"})")["total"].text, "0");
}

// ---- memory cards ----

TEST_F(DebugSio, McStatusShowsTheCardMagic)
{
    insert_card();
    Json j = run(R"({"cmd":"mc_status"})");
    EXPECT_TRUE(j["slot0"]["present"].boolean);
    EXPECT_EQ(j["slot0"]["magic"].text, "MC");
    EXPECT_EQ(j["slot0"]["magic_hex"].text, "4D43");
    EXPECT_EQ(j["slot0"]["path"].text, (dir / "card1.mcd").string());
    EXPECT_FALSE(j["slot1"]["present"].boolean);
    EXPECT_EQ(j["slot1"]["magic"].text, "??");
    EXPECT_EQ(j["slot1"]["magic_hex"].text, "0000");
}

// The first two bytes of the card are printed as text, and a quote or backslash would break the
// reply unless escaped. Parsing it back must give the same two characters, and the hex form shows
// the raw bytes 22 and 5C.
TEST_F(DebugSio, McStatusMagicStaysValidJsonForQuoteAndBackslash)
{
    insert_card();
    // 131072 bytes is a whole card, 1024 sectors of 128 bytes. The import gets only a pointer, so
    // the buffer must have the full size.
    std::vector<uint8_t> image(131072);
    image[0] = '"';
    image[1] = '\\';
    ASSERT_EQ(memcard_import_raw(0, image.data()), 0);
    Json j = run(R"({"cmd":"mc_status"})");
    EXPECT_EQ(j["slot0"]["magic"].text, "\"\\");
    EXPECT_EQ(j["slot0"]["magic_hex"].text, "225C");
    EXPECT_EQ(j["slot0"]["dirty"].kind, Json::Bool);
}

// A list that outgrows the limit is replaced by an error instead of being cut into broken JSON.
// The limit applies to the size of the reply and not to the command, as five entries still fit in
// 4096 bytes.
TEST_F(DebugSio, LongListsGetTheReplyLimitError)
{
    unanswered_bytes(200);
    debug_server_set_limits_for_tests(4096, 0);
    EXPECT_EQ(raw(R"({"cmd":"sio_trace","id":9,"count":200})"),
              "{\"id\":9,\"ok\":false,\"error\":\"reply exceeds 4096 bytes\"}\n");
    EXPECT_EQ(run(R"({"cmd":"sio_trace","count":5})")["count"].text, "5");
    // The limits are set back before the test ends, so that later tests with long replies do not
    // meet the 4096-byte cap.
    debug_server_set_limits_for_tests(0, 0);
}

// The length is cut at the end of the card: 131072 - 131000 leaves 72 bytes of the 256 requested.
// Offset 131072 passes the range check but has nothing to read, so it fails with a different error
// than 131073. The slot is checked before the offset, as the case with both wrong shows.
TEST_F(DebugSio, CardBufferDumpTable)
{
    insert_card();
    struct Case {
        const char* request;
        const char* error; // null: success
        int len;
    } cases[] = {
        {R"({"cmd":"card_buffer_dump","offset":131000,"len":256})", nullptr, 72},
        {R"({"cmd":"card_buffer_dump","offset":131072})", "slot empty or read failed", 0},
        {R"({"cmd":"card_buffer_dump","offset":131073})", "bad offset", 0},
        {R"({"cmd":"card_buffer_dump","offset":-1})", "bad offset", 0},
        {R"({"cmd":"card_buffer_dump","slot":2})", "bad slot", 0},
        {R"({"cmd":"card_buffer_dump","slot":-1,"offset":-1})", "bad slot", 0},
        {R"({"cmd":"card_buffer_dump","len":0})", "bad len", 0},
        {R"({"cmd":"card_buffer_dump","slot":1})", "slot empty or read failed", 0},
        {R"({"cmd":"card_buffer_dump","len":200000})", nullptr, 131072},
        {R"({"cmd":"card_buffer_dump"})", nullptr, 256},
    };
    for (const Case& c : cases) {
        Json j = run(c.request);
        if (c.error) {
            EXPECT_EQ(j["error"].text, c.error) << c.request;
            continue;
        }
        EXPECT_EQ(j["len"].i64(), c.len) << c.request;
        // Each byte is printed as two hex digits.
        EXPECT_EQ(j["hex"].text.size(), 2u * static_cast<size_t>(c.len)) << c.request;
    }
    EXPECT_EQ(raw(R"({"cmd":"card_buffer_dump","id":5,"offset":0,"len":2})"),
              "{\"id\":5,\"ok\":true,\"slot\":0,\"offset\":0,\"len\":2,\"hex\":\"4d43\"}\n");
}

// A transaction still in progress is listed after the closed ones. It is not part of "count",
// which covers closed ones only, so the reply shows count 0 with emitted 1. Until a command byte
// arrives, the command reads 0x00 and the sector 0xFFFF.
TEST_F(DebugSio, CardTxnDumpOpenOnlyAndExactFormat)
{
    insert_card();
    select(0);
    exchange(0x81);
    const std::string reply = raw(R"({"cmd":"card_txn_dump","id":4})");
    EXPECT_EQ(reply,
              "{\"id\":4,\"ok\":true,\"total_closed\":0,\"open\":true,\"slot_filter\":-1,\"count\":0,\"entries\":[\n"
              "{\"txn_seq\":0,\"slot\":0,\"cmd\":\"0x00\",\"sector\":\"0xFFFF\",\"bytes\":1,\"acks\":1,"
              "\"start_byte_seq\":0,\"end_byte_seq\":0,\"start_func\":\"0x00000000\",\"end_func\":\"0x00000000\","
              "\"end_reason\":\"open\",\"terminal_state\":0,\"live\":true,\"tx\":[\n"
              "\"0x81\"\n],\"rx\":[\n\"0xFF\"\n]}\n"
              "],\"emitted\":1}\n\n");
    Json j = parse_reply(reply);
    EXPECT_TRUE(j["entries"][0]["live"].boolean);
}

// The log holds one successful read in slot 0 followed by three failed selects in slot 1. As with
// the acknowledge records, the count selects first and the slot filters afterwards: the newest two
// are both in slot 1, so asking for slot 0 with count 2 emits nothing even though the read is in
// the log.
TEST_F(DebugSio, CardTxnDumpFiltersAfterCounting)
{
    insert_card();
    card_read(2); // slot 0, success
    for (int i = 0; i < 3; ++i) {
        select(1); // no card: the select closes at once
        exchange(0x81);
        deselect();
    }
    Json all = run(R"({"cmd":"card_txn_dump","count":4})");
    EXPECT_EQ(all["total_closed"].text, "4");
    EXPECT_FALSE(all["open"].boolean);
    EXPECT_EQ(seqs(all["entries"], "txn_seq"), (std::vector<unsigned long long>{0, 1, 2, 3}));
    const Json& read = all["entries"][0];
    EXPECT_EQ(read["cmd"].text, "0x52");
    EXPECT_EQ(read["sector"].text, "0x0002");
    EXPECT_EQ(read["end_reason"].text, "success");
    // All 140 bytes are counted and listed, including the two that were not acknowledged.
    EXPECT_EQ(read["bytes"].text, "140");
    EXPECT_EQ(read["tx"].items.size(), 140u);
    EXPECT_EQ(all["entries"][1]["end_reason"].text, "abort_other");

    Json slot1 = run(R"({"cmd":"card_txn_dump","count":2,"slot":1})");
    EXPECT_EQ(slot1["count"].text, "2");
    EXPECT_EQ(slot1["slot_filter"].text, "1");
    EXPECT_EQ(slot1["emitted"].text, "2");
    Json slot0 = run(R"({"cmd":"card_txn_dump","count":2,"slot":0})");
    EXPECT_EQ(slot0["count"].text, "2");
    EXPECT_EQ(slot0["emitted"].text, "0");
}

TEST_F(DebugSio, CardTxnLogWrapped)
{
    // Slot 1 has no card, so each 0x81 opens a transaction that closes at once, without any
    // deselect in between. Every byte thus adds one closed transaction, the quickest way to
    // overrun the log.
    set_ctrl(kCtrlTxEnable | kCtrlSelect | kCtrlSlot2);
    for (uint32_t i = 0; i < SIO_TXN_RING_SIZE + 3; ++i) {
        sio_write(kSioData, 0x81);
        sio_advance(kShift);
    }
    Json j = run(R"({"cmd":"card_txn_dump","count":2})");
    EXPECT_EQ(j["total_closed"].u64(), SIO_TXN_RING_SIZE + 3);
    EXPECT_EQ(seqs(j["entries"], "txn_seq"),
              (std::vector<unsigned long long>{SIO_TXN_RING_SIZE + 1, SIO_TXN_RING_SIZE + 2}));
}

TEST_F(DebugSio, CardReadSummaryAndReset)
{
    insert_card();
    card_read(1);
    Json j = run(R"({"cmd":"card_read_summary"})");
    EXPECT_EQ(j["count"].text, "1");
    EXPECT_EQ(j["cap"].text, "32");
    const Json& e = j["entries"][0];
    EXPECT_EQ(e["cmd"].text, "0x52");
    EXPECT_EQ(e["sector"].text, "1");
    EXPECT_EQ(e["slot"].text, "0");
    std::vector<uint8_t> sector(128);
    // Sector 1 starts at byte 128. The expected text is built from the card's own contents, so the
    // test does not depend on what formatting wrote there.
    ASSERT_EQ(memcard_debug_read_buffer(0, 128, 128, sector.data()), 128);
    // Sixteen bytes as two digits each, plus the terminator: 33 characters. Each snprintf writes
    // its own terminator, which the next pair overwrites.
    char peek[33];
    for (int i = 0; i < 16; ++i) std::snprintf(peek + 2 * i, 3, "%02X", sector[static_cast<size_t>(i)]);
    EXPECT_EQ(e["data_peek"].text, peek);

    EXPECT_EQ(raw(R"({"cmd":"card_read_summary_reset","id":8})"), "{\"id\":8,\"ok\":true}\n\n");
    EXPECT_EQ(run(R"({"cmd":"card_read_summary"})")["count"].text, "0");
}

TEST_F(DebugSio, CardDataWritesWrappedAndReset)
{
    const uint32_t total = CARD_DATA_WRITES_CAP + 3;
    for (uint32_t i = 0; i < total; ++i) {
        // The expected byte is armed anew before each store, and the check returns 1 when the
        // store was recorded. The rising address ties each entry to its sequence: the last, 4098,
        // is at 0x80010000 + 0x1002.
        card_data_writes_arm(0x5A, 10, static_cast<int32_t>(i % 128), 1);
        ASSERT_EQ(card_data_writes_check(0x80010000 + i, 0x5A, 1), 1);
    }
    Json j = run(R"({"cmd":"card_data_writes","count":2})");
    EXPECT_EQ(j["total_seq"].u64(), total);
    EXPECT_EQ(j["avail"].u64(), CARD_DATA_WRITES_CAP);
    EXPECT_EQ(j["count"].text, "2");
    EXPECT_EQ(seqs(j["entries"]), (std::vector<unsigned long long>{total - 2, total - 1}));
    EXPECT_EQ(j["entries"][1]["addr"].text, "0x80011002");
    EXPECT_EQ(j["entries"][1]["value"].text, "0x0000005A");
    EXPECT_EQ(j["entries"][1]["slot"].text, "1");
    Json many = run(R"({"cmd":"card_data_writes","count":100000})");
    EXPECT_EQ(many["count"].text, "4096");
    EXPECT_LT(many["entries"].items.size(), 4096u); // the text guard ends the list early
    // The list starts at the oldest record held, 4099 - 4096 = 3. When the text guard stops it
    // early, the newest records are the ones left out.
    EXPECT_EQ(many["entries"][0]["seq"].u64(), 3u);

    EXPECT_EQ(raw(R"({"cmd":"card_data_writes_reset","id":2})"), "{\"id\":2,\"ok\":true}\n\n");
    Json empty = run(R"({"cmd":"card_data_writes"})");
    EXPECT_EQ(empty["total_seq"].text, "0");
    EXPECT_TRUE(empty["entries"].items.empty());
}

TEST_F(DebugSio, CardHandoffRingWindows)
{
    EXPECT_EQ(raw(R"({"cmd":"card_handoff","id":1,"count":0})"),
              "{\"id\":1,\"ok\":true,\"armed\":0,\"total\":0,\"count\":0,\"entries\":[\n]}\n\n");
    i_mask = 0xFFFF;
    // 259 events in a ring of 256 drop the first three, so the list begins with byte 0x03. The
    // modulo keeps the kinds within 1 to 11.
    for (int i = 0; i < 259; ++i) card_handoff_push(1 + i % 11, i);
    Json j = run(R"({"cmd":"card_handoff","count":1000})");
    EXPECT_EQ(j["total"].text, "259");
    EXPECT_EQ(j["count"].text, "256");
    ASSERT_EQ(j["entries"].items.size(), 256u);
    EXPECT_EQ(j["entries"][0]["byte"].text, "0x03");
    EXPECT_EQ(j["entries"][255]["byte"].text, "0x02"); // 258 & 0xFF
    // i_mask was set to 0xFFFF, but only its low 11 bits are recorded.
    EXPECT_EQ(j["entries"][0]["imask"].text, "0x7FF");
    Json two = run(R"({"cmd":"card_handoff","count":2})");
    // Events 257 and 258: kinds 1 + 257 % 11 = 5 and 1 + 258 % 11 = 6.
    EXPECT_EQ(two["entries"][0]["kind"].text, "card_ack");
    EXPECT_EQ(two["entries"][1]["kind"].text, "unstick");
    Json odd = run(R"({"cmd":"card_handoff","count":-3})");
    EXPECT_EQ(odd["count"].text, "0");
}

// "before" is an exclusive upper bound meant for paging back: 6 with count 3 would cover 3 to 5,
// but 3 is already overwritten, leaving 4 and 5. "newest" reverses the order without changing
// which records are chosen. A bound beyond the total, such as 70000, behaves as if it were left
// out.
TEST_F(DebugSio, CardManagerTraceOverFakeContents)
{
    EXPECT_EQ(raw(R"({"cmd":"card_mgr_trace","id":1,"newest":1})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"oldest\":0,\"entries\":[]}\n");
    const uint64_t total = CARD_MGR_TRACE_SIZE + 4;
    for (uint64_t s = 0; s < total; ++s) {
        CardMgrRecord& r = s_card_mgr_trace.reserve()[s % CARD_MGR_TRACE_SIZE];
        r = CardMgrRecord{};
        r.seq = s;
        // The sequence is stored in the last word, so a reply that drops or shifts a word shows up
        // in s756c. The newest record is 65539, printed as 0x00010003.
        r.words[CARD_MGR_WORDS - 1] = static_cast<uint32_t>(s);
    }
    s_card_mgr_trace_seq = total;
    struct Case {
        const char* request;
        std::vector<unsigned long long> want;
    } cases[] = {
        {R"({"cmd":"card_mgr_trace","count":2})", {total - 2, total - 1}},
        {R"({"cmd":"card_mgr_trace","count":2,"newest":1})", {total - 1, total - 2}},
        {R"({"cmd":"card_mgr_trace","count":3,"before":6})", {4, 5}},
        {R"({"cmd":"card_mgr_trace","count":3,"before":6,"newest":1})", {5, 4}},
        {R"({"cmd":"card_mgr_trace","count":2,"before":70000})", {total - 2, total - 1}},
    };
    for (const Case& c : cases) {
        Json j = run(c.request);
        EXPECT_EQ(j["total"].u64(), total);
        EXPECT_EQ(j["oldest"].text, "4");
        EXPECT_EQ(seqs(j["entries"]), c.want) << c.request;
    }
    Json one = run(R"({"cmd":"card_mgr_trace","count":1})");
    EXPECT_EQ(one["entries"][0]["s756c"].text, "0x00010003");
    EXPECT_EQ(one["entries"][0].members.size(), 38u);

    EXPECT_EQ(raw(R"({"cmd":"card_mgr_clear","id":2})"), "{\"id\":2,\"ok\":true}\n");
    EXPECT_EQ(s_card_mgr_trace_seq, 0u);
    // Slot 5 held record 5, which had not been overwritten, so a zero here comes from the clear.
    EXPECT_EQ(s_card_mgr_trace.get()[5].seq, 0u);
}

// ---- BIOS event callbacks ----

void put_word(uint32_t address, uint32_t value)
{
    std::memcpy(g_psx_ram + address, &value, 4);
}

// The command reads the table's address from 0x120 and its size in bytes from 0x124. Blocks are 28
// bytes apart, and the five words filled here hold (block << 8) | word, so a value names its
// origin: 0x204 is word 4 of block 2. Forty blocks are written so that real data also lies beyond
// the limit of 32.
TEST_F(DebugSio, EvcbSnapshotReadsTheBlockTable)
{
    const uint32_t base = 0x1000;
    put_word(0x120, 0x80000000 | base);
    for (uint32_t i = 0; i < 40; ++i)
        for (uint32_t w = 0; w < 5; ++w) put_word(base + 28 * i + 4 * w, (i << 8) | w);
    put_word(0x7514, 7);
    g_psx_ram[0x755A] = 0xA5;
    put_word(0x75C0, 0xCAFE);
    g_cpu.gpr[4] = 0x11;
    g_cpu.gpr[5] = 0x22;
    g_cpu.gpr[2] = 0x33;

    struct Case {
        uint32_t size;
        size_t blocks;
    } cases[] = {{100, 3}, {10000, 32}, {923, 32}, {27, 0}, {924, 32}};
    for (const Case& c : cases) {
        put_word(0x124, c.size);
        Json j = run(R"({"cmd":"evcb_snapshot"})");
        const Json& s = j["snapshot"];
        EXPECT_EQ(s["entry_count"].u64(), c.blocks) << c.size;
        EXPECT_EQ(s["entries"].items.size(), c.blocks) << c.size;
    }
    put_word(0x124, 100);
    const std::string reply = raw(R"({"cmd":"evcb_snapshot","id":6})");
    const std::string head = "{\"id\":6,\"ok\":true,\"snapshot\":\n"
                             "{\"seq\":18446744073709551615,\"fn_entry_seq\":18446744073709551615,\"tag\":\"entry\","
                             "\"evcb_base\":\"0x80001000\",\"evcb_total_bytes\":100,\"entry_count\":3,"
                             "\"a0\":\"0x00000011\",\"a1\":\"0x00000022\",\"v0\":\"0x00000033\",\"counter_7514\":7,"
                             "\"flag_755A\":\"0x000000A5\",\"flag_75C0\":\"0x0000CAFE\",\"frame\":" +
                             std::to_string(static_cast<uint32_t>(s_frame_count)) + ",\"entries\":[\n";
    EXPECT_EQ(reply.substr(0, head.size()), head);
    Json j = parse_reply(reply);
    EXPECT_EQ(j["snapshot"]["entries"][2]["fhandler"].text, "0x00000204");
    EXPECT_EQ(j["snapshot"]["entries"][1]["class"].text, "0x00000100");
    EXPECT_EQ(reply.substr(reply.size() - 6), "]}\n}\n\n");

    // A table running off the end of RAM stops before the block that would cross it.
    std::memset(g_psx_ram + 0x1FFFC0, 0xEE, 0x40);
    put_word(0x120, 0x801FFFC0);
    put_word(0x124, 10000);
    Json edge = run(R"({"cmd":"evcb_snapshot"})");
    EXPECT_EQ(edge["snapshot"]["entry_count"].text, "32");
    EXPECT_EQ(edge["snapshot"]["entries"][1]["mode"].text, "0xEEEEEEEE");
    EXPECT_EQ(edge["snapshot"]["entries"][2]["class"].text, "0x00000000");
    EXPECT_EQ(edge["snapshot"]["entries"][31]["fhandler"].text, "0x00000000");

    debug_server_set_cpu(nullptr);
    EXPECT_EQ(raw(R"({"cmd":"evcb_snapshot","id":3})"), "{\"id\":3,\"ok\":false,\"error\":\"no cpu ptr\"}\n");
}

TEST_F(DebugSio, EvcbWalkRingOverFakeContents)
{
    EXPECT_EQ(raw(R"({"cmd":"evcb_walk_stats","id":1})"),
              "{\"id\":1,\"ok\":true,\"total\":0,\"entry_count\":0,\"exit_count\":0,\"unwound_count\":0,"
              "\"pending_active\":0,\"ring_cap\":4096,\"max_entries\":32}\n\n");
    EXPECT_EQ(raw(R"({"cmd":"evcb_walk_dump","id":2})"),
              "{\"id\":2,\"ok\":true,\"total\":0,\"entry_count\":0,\"exit_count\":0,\"shown\":0,\"snapshots\":[\n]}\n\n");
    auto* ring = static_cast<EvcbSnapshot*>(debug_ring(RING_EVCB));
    ASSERT_NE(ring, nullptr);
    const uint64_t total = EVCB_RING_SIZE + 2;
    // Only the three newest records are filled in, which is enough because the dump below asks for
    // two. The low bit of the sequence sets the tag, so 4096 is an "entry" and 4097 an "exit".
    for (uint64_t s = total - 3; s < total; ++s) {
        EvcbSnapshot& r = ring[s % EVCB_RING_SIZE];
        r = EvcbSnapshot{};
        r.seq = s;
        r.tag = static_cast<uint32_t>(s & 1);
        r.entry_count = 1;
        r.block[0][4] = 0xBFC00000u + static_cast<uint32_t>(s);
    }
    s_evcb_ring_seq = total;
    Json j = run(R"({"cmd":"evcb_walk_dump","count":2})");
    EXPECT_EQ(j["shown"].text, "2");
    EXPECT_EQ(seqs(j["snapshots"]), (std::vector<unsigned long long>{total - 2, total - 1}));
    EXPECT_EQ(j["snapshots"][0]["tag"].text, "entry");
    EXPECT_EQ(j["snapshots"][1]["tag"].text, "exit");
    EXPECT_EQ(j["snapshots"][1]["entries"][0]["fhandler"].text, "0xBFC01001");
    EXPECT_EQ(run(R"({"cmd":"evcb_walk_stats"})")["total"].u64(), total);
    // The fixture's SetUp() does not touch this ring itself, so the test clears the slots it used
    // and the counter. Otherwise the fake records would show up in later tests.
    for (uint64_t s = total - 3; s < total; ++s) ring[s % EVCB_RING_SIZE] = EvcbSnapshot{};
    s_evcb_ring_seq = 0;
}

} // namespace
