/*
 * Exercises what bus writes do besides storing: guards that drop certain stores, a ring that
 * records writes to one word, and the parity trace's note of who wrote a watched word. Each test
 * puts the storing pc in g_debug_last_store_pc before it writes, since the guards and records go
 * by it, and then reads back RAM or the record. The guards also need the game marked as started,
 * so their tests set that state anew for every case. The ring and trace tests put the frame count
 * and the trace settings back at the end.
 */
#include "memory_fixture.h"

#include "core/records.h"


namespace {

class StorePathTest : public MemoryTest {
protected:
    void start_game() { fntrace_mark_game_started(&ctx); }
};

TEST_F(StorePathTest, LowMemoryGuardDropsListedWordStoresAfterGameStart)
{
    // A store is dropped only when pc, address and width all match and the game has started; each
    // passing row breaks one of these. Mirrors count as the same address: 0xA0600000 folds to 0
    // and 0x0060000C to 0xC.
    const struct {
        bool started;
        uint32_t pc, address;
        unsigned width;
        bool dropped;
    } cases[] = {
        {true, 0x80012434, 0x80000000, 4, true},
        {true, 0xBFC41C50, 0xA0600000, 4, true},
        {true, 0x80012438, 0x80000000, 4, false},
        {false, 0x80012434, 0x80000000, 4, false},
        {true, 0x80012434, 0x80000004, 4, false},
        {true, 0x80012434, 0x80000000, 1, false},
        {true, 0x80012434, 0x80000000, 2, false},
        {true, 0xBFC10A00, 0x8000000C, 4, true},
        {true, 0xBFC10A00, 0x0060000C, 4, true},
        {true, 0xBFC10A00, 0x80000010, 4, false},
        {true, 0xBFC10A00, 0x80000008, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc << " -> " << c.address << " w" << c.width);
        // Takes back the started mark of the previous round, which the row with started false
        // relies on.
        fntrace_set_game_range(0x80010000, 0);
        if (c.started)
            start_game();
        // The stores write zero, so a byte still 0xEE afterwards means the store was dropped. The
        // 32 bytes cover every offset in the table.
        std::memset(g_psx_ram, 0xEE, 32);
        g_debug_last_store_pc = c.pc;
        if (c.width == 4)
            psx_write_word(c.address, 0);
        else if (c.width == 2)
            psx_write_half(c.address, 0);
        else
            psx_write_byte(c.address, 0);
        uint32_t r = c.address & 0x1FFFFF;
        EXPECT_EQ(g_psx_ram[r], c.dropped ? 0xEE : 0x00);
    }
}

TEST_F(StorePathTest, CardEventGuardKeepsADeliveredCardEvent)
{
    // Address of the event's status word, not of its first word: the class lies four bytes below,
    // at 0xDFFC.
    const uint32_t EVCB = 0x8000E000;
    auto lay_out_event = [&](uint32_t spec) {
        put_ram_word(0xDFFC, 0xF0000011); // class
        put_ram_word(0xE000, 0x4000);     // status: delivered
        put_ram_word(0xE004, spec);
        put_ram_word(0xE008, 0x2000); // mode: mark delivered
    };
    // The guard holds only for the exact value "1", a started game, this one pc and spec 0x8000 or
    // 0x0004. A status of 0x4000 afterwards means the store was dropped, 0x2000 that it landed.
    const struct {
        const char* value;
        bool started;
        uint32_t pc, spec;
        uint32_t status_after;
    } cases[] = {
        {"1", true, 0xBFC117E4, 0x8000, 0x4000},
        {"1", true, 0xBFC117E4, 0x0004, 0x4000},
        {"1", true, 0xBFC117E4, 0x0008, 0x2000}, // not a card event spec
        {"1", false, 0xBFC117E4, 0x8000, 0x2000},
        {"1", true, 0xBFC117E8, 0x8000, 0x2000},
        {nullptr, true, 0xBFC117E4, 0x8000, 0x2000},
        {"0", true, 0xBFC117E4, 0x8000, 0x2000},
        {"yes", true, 0xBFC117E4, 0x8000, 0x2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.value ? c.value : "unset") << " " << std::hex << c.spec);
        if (c.value)
            setenv("PSX_QUEL_CARD_EVCB_PROTECT", c.value, 1);
        else
            unsetenv("PSX_QUEL_CARD_EVCB_PROTECT");
        // Must follow the change of the variable, so that this round's setting is the one looked
        // up.
        platform::env_reset_for_tests();
        fntrace_set_game_range(0x80010000, 0);
        if (c.started)
            start_game();
        lay_out_event(c.spec);
        g_debug_last_store_pc = c.pc;
        psx_write_word(EVCB, 0x2000);
        EXPECT_EQ(ram_word(0xE000), c.status_after);
    }
}

TEST_F(StorePathTest, WordStoresToTheWatchedWordFillItsRing)
{
    // The counter runs on over the process, so the test works from its present value, which is
    // also the number the next record gets.
    uint64_t seq = g_d44_seq;
    // Wider than 32 bits on purpose: the record keeps the low half, 7.
    s_frame_count = 0x100000007;
    put_ram_word(0x79D44, 0xAAAA);
    g_debug_last_store_pc = 0x80031234;
    psx_write_word(0x80079D44, 0xBBBB);
    // Neither a half store to the watched word nor a word store beside it makes a record, so the
    // count rises by one for three stores.
    psx_write_half(0x80079D44, 0xCCCC);
    psx_write_word(0x80079D48, 0xDDDD);
    ASSERT_EQ(g_d44_seq, seq + 1);
    const WatchedWordRecord& r = g_d44_ring[seq % WATCHED_WORD_RING_SIZE];
    EXPECT_EQ(r.seq, seq);
    EXPECT_EQ(r.value, 0xBBBBu);
    EXPECT_EQ(r.old_value, 0xAAAAu);
    EXPECT_EQ(r.store_pc, 0x80031234u);
    EXPECT_EQ(r.frame, 7u);
    // The half store was still carried out: 0xCCCC replaced the low half of 0x0000BBBB.
    EXPECT_EQ(ram_word(0x79D44), 0xCCCCu);
    s_frame_count = 0;
}

// A guest store notes its writer for a watched word only while the trace records: armed and
// watching, and again after a reset lifts the trigger's freeze.
TEST_F(StorePathTest, WatchedWordWritersNotedOnlyWhileTheParityTraceRecords)
{
    constexpr uint32_t WORD = 0x800CD3F8, TRIGGER = 0x80010000;
    const uint32_t watch[] = {WORD};
    // Stores with the given pc and returns the writer noted for the first watched word, or 0 if
    // none was. The record it makes avoids TRIGGER, which would freeze the trace.
    auto writer_after_store = [&](uint32_t pc) {
        g_debug_last_store_pc = pc;
        psx_write_word(WORD, pc);
        // The writer slot is read back through the next record.
        parity_trace_record(PARITY_DISPATCH, 0x80020000, 0, 0, 0x80020000,
                            [](CPUState*, uint32_t) { return 0u; }, nullptr);
        ParityRecord r{};
        parity_trace_get(&r, 1);
        return r.wwpc[0];
    };
    parity_trace_reset();
    parity_trace_config(0, TRIGGER, 136, 0, watch, 1);
    EXPECT_EQ(writer_after_store(0x80040000), 0u) << "not armed";
    parity_trace_arm(1);
    EXPECT_EQ(writer_after_store(0x80040004), 0x80040004u) << "armed and watching";
    parity_trace_record(PARITY_DISPATCH, TRIGGER, 0, 0, TRIGGER, [](CPUState*, uint32_t) { return 0u; }, nullptr);
    ASSERT_TRUE(parity_trace_is_frozen());
    // The reset lifts the freeze but leaves the trace armed and configured, so the next store is
    // noted without another arm call.
    parity_trace_reset();
    EXPECT_EQ(writer_after_store(0x8004000C), 0x8004000Cu) << "recording again after the reset";
    // The list is still passed, but its count is 0, and the count decides.
    parity_trace_config(0, TRIGGER, 136, 0, watch, 0);
    EXPECT_EQ(writer_after_store(0x80040010), 0u) << "no watched words";
    parity_trace_arm(0);
    parity_trace_config(0, 0, 136, 0, nullptr, 0);
    parity_trace_reset();
}

} // namespace
