/*
 * Runs the card directory load against cards built in memory and checks what it leaves in the
 * cache, the relocation table, the flags and the events. A test fills cards, lets start() issue
 * the first request, then calls drive() so that the load runs on to its end, and compares the
 * request log and the event list. Refusals are set up through hold_after and failed reports
 * through script. These are shared with the rig, so a test that loads several times clears the
 * logs before the next start.
 */
#include "card_rig.h"

namespace cardfs_test {
namespace {

// One block of a file in bytes: 64 frames of 128.
constexpr uint32_t B = 8192;

class DirectoryLoadTest : public CardRig {
protected:
    // The port is given as a slot number: 0x10 means card 1, whose words lie 4 bytes after those
    // of card 0. The answer is 1 when the first request was accepted and 0 when it was refused.
    uint32_t start(uint32_t port)
    {
        ctx.gpr[A0] = port;
        ctx.gpr[SP] = STACK;
        EXPECT_EQ(call(LOAD_START), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        return ctx.gpr[V0];
    }
    void expect_free(uint32_t p, uint32_t n)
    {
        const Entry e = cached(p, n);
        EXPECT_EQ(e.state, 0xA0u) << "entry " << n;
        EXPECT_EQ(e.size, 0u) << "entry " << n;
        EXPECT_EQ(e.link, -1) << "entry " << n;
    }
};

TEST_F(DirectoryLoadTest, AFormattedCardLoadsIn36ReadsAndEndsWithSpec4)
{
    cards[1] = formatted_card();
    // Stale entries in the cache prove that the load itself makes the entries free.
    for (uint32_t n = 0; n < 15; ++n)
        cache_entry(1, n, {0x51, B, -1, "OLD"});
    ASSERT_EQ(start(0x10), 1u);
    EXPECT_EQ(peek(BUSY + 4), 4u);
    EXPECT_EQ(peek(LOAD_PHASE + 4), 1u);
    drive();
    // Frame 0 with the mark, directory frames 1-15 and relocation frames 16-35 make 1 + 15 + 20 =
    // 36 reads, in ascending order.
    ASSERT_EQ(served.size(), 36u);
    for (uint32_t n = 0; n < 36; ++n)
        EXPECT_EQ(served[n], (Served{1, DRIVER_READ, n}));
    EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 4}}));
    for (uint32_t n = 0; n < 15; ++n)
        expect_free(1, n);
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(peek(reloc(1) + 4 * i), 0xFFFFFFFFu);
    EXPECT_EQ(peek(BUSY + 4), 0u);
    EXPECT_EQ(peek(LOAD_PHASE + 4), 0u);
    EXPECT_EQ(peek(LOAD_COUNT + 4), 0u);
    EXPECT_EQ(peek(FLAG_DONE), 1u);
}

// Only files in use keep their chains; deleted files, strays and bad frames become free.
TEST_F(DirectoryLoadTest, TheRepairKeepsFilesInUseOnly)
{
    Card c = formatted_card();
    // Entries 0-2 form a whole file of three blocks. Entry 3 is a later block that no head links
    // to, 4 and 5 are a deleted file, 6 gets a wrong checksum below, and 7 is in use but runs into
    // the deleted entry 8. Entry n lies in frame n + 1, so entry 6 is spoiled through frame 7.
    set_entry(c, 0, {0x51, 3 * B, 1, "KEPT"});
    set_entry(c, 1, {0x52, 0, 2});
    set_entry(c, 2, {0x53, 0, -1});
    set_entry(c, 3, {0x52, 0, -1, "STRAY"});
    set_entry(c, 4, {0xA1, 2 * B, 5, "DELETED"});
    set_entry(c, 5, {0xA3, 0, -1});
    set_entry(c, 6, {0x51, B, -1, "BADSUM"});
    frame_of(c, 7)[50] ^= 1;
    set_entry(c, 7, {0x51, 2 * B, 8, "BROKEN"});
    set_entry(c, 8, {0xA2, 0, -1});
    set_slot(c, 2, 300);
    frame_of(c, 16 + 5)[0] = 9;  // slot 5: bad checksum
    cards[0] = c;
    ASSERT_EQ(start(0), 1u);
    drive();
    EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 4}}));
    for (uint32_t n : {0u, 1u, 2u})
        EXPECT_EQ(cached(0, n).state, get32(frame_of(c, n + 1))) << "entry " << n;
    EXPECT_EQ(cached(0, 0).name, "KEPT");
    for (uint32_t n : {3u, 4u, 5u, 6u, 7u, 8u})
        expect_free(0, n);
    EXPECT_EQ(cached(0, 3).name, "STRAY");
    EXPECT_EQ(cached(0, 6).name, "");  // never copied: the entry was made free
    // Table words are 4 bytes, so slot 2 is at byte 8 and slot 5 at byte 20. The slot with the bad
    // checksum counts as empty.
    EXPECT_EQ(peek(reloc(0) + 8), 300u);
    EXPECT_EQ(peek(reloc(0) + 20), 0xFFFFFFFFu);
}

TEST_F(DirectoryLoadTest, ACardWithoutTheMarkEndsWithNewCardAndKeepsTheCache)
{
    cards[0] = formatted_card();
    frame_of(cards[0], 0)[0] = 'X';
    for (uint32_t n = 0; n < 15; ++n)
        cache_entry(0, n, {0x51, B, -1, "OLD"});
    snapshot_ram();
    ASSERT_EQ(start(0), 1u);
    drive();
    // The mark is tested before a directory frame is requested, which is why the old cache
    // survives.
    EXPECT_EQ(served.size(), 1u);
    EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 0x2000}}));
    EXPECT_EQ(peek(FLAG_NEW_CARD), 1u);
    EXPECT_EQ(peek(FLAG_DONE), 0u);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(cached(0, 14).name, "OLD");
}

TEST_F(DirectoryLoadTest, RefusedRequestsEndTheLoad)
{
    // With hold_after = n, frames 0 to n - 1 are served and the request for frame n is refused.
    // The refusal at 16 falls between directory and relocation table and is the one that sets the
    // done flag and leaves phase 3 behind.
    struct Case {
        const char* what;
        size_t hold_after;
        uint32_t error_flag, done_flag, phase;
    } cases[] = {
        {"directory frame 1", 1, 1, 0, 0},
        {"directory frame 9", 9, 1, 0, 0},
        {"relocation frame 16: the transfer end, then phase 3", 16, 0, 1, 3},
        {"relocation frame 30", 30, 1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cards[0] = formatted_card();
        served.clear();
        events.clear();
        held = {false, false};
        hold_after = k.hold_after;
        poke_byte(REQ_STATUS, 1);
        // FLAG_DONE is not reset here although the third case leaves it at 1, so the fourth case
        // also checks that a new load brings it back to 0.
        poke(FLAG_ERROR, 0);
        ASSERT_EQ(start(0), 1u);
        drive();
        EXPECT_EQ(served.size(), k.hold_after);
        EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 0x8000}}));
        EXPECT_EQ(peek(FLAG_ERROR), k.error_flag);
        EXPECT_EQ(peek(FLAG_DONE), k.done_flag);
        EXPECT_EQ(peek(BUSY), 0u);
        EXPECT_EQ(peek(LOAD_PHASE), k.phase);
        EXPECT_EQ(peek(LOAD_COUNT), 0u);
    }
}

TEST_F(DirectoryLoadTest, ARefusedStartLeavesThePortIdle)
{
    poke_byte(REQ_STATUS, 4);
    EXPECT_EQ(start(0), 0u);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(peek(LOAD_PHASE), 0u);
}

TEST_F(DirectoryLoadTest, AnErrorReportEndsTheLoadWhereItWas)
{
    cards[0] = formatted_card();
    // Frame 20 is relocation slot 4, so the directory is already in the cache when the load breaks
    // off.
    script = [](const Served& s) { return s.frame == 20 ? Report::ERROR : Report::DONE; };
    ASSERT_EQ(start(0), 1u);
    drive();
    EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 0x8000}}));
    EXPECT_EQ(peek(FLAG_ERROR), 1u);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(peek(LOAD_PHASE), 0u);
    expect_free(0, 0);
}

// A damaged link outside 0-14 ends its chain: the claim count writes nothing past the claim
// words of the handler frame.
TEST_F(DirectoryLoadTest, DamagedLinksStayInsideTheClaimWords)
{
    // 15 is the first index past the directory, and -2 is a negative link other than the regular
    // end mark -1.
    for (int16_t bad : {int16_t(15), int16_t(0x4000), int16_t(-2)}) {
        SCOPED_TRACE(bad);
        Card c = formatted_card();
        set_entry(c, 0, {0x51, 4 * B, 1, "A"});
        set_entry(c, 1, {0x52, 0, bad});
        cards[0] = c;
        served.clear();
        events.clear();
        snapshot_ram();
        ASSERT_EQ(start(0), 1u);
        drive();
        EXPECT_EQ(events, (std::vector<Event>{{CARD_CLASS, 4}}));
        EXPECT_EQ(cached(0, 0).state, 0x51u);
        EXPECT_EQ(cached(0, 1).state, 0x52u);
        // Allowed to change: both busy words, the flag area, 20 relocation words, one frame
        // buffer, 15 entries of 32 bytes and the stack below STACK. A stray claim count elsewhere
        // in RAM fails here.
        expect_only_changed({{BUSY, 8}, {FLAG_DONE, 0x88}, {reloc(0), 80}, {buffer(0), 128},
                             {entry(0, 0), 480}, {STACK - 0x200, 0x200}});
    }
}

} // namespace
} // namespace cardfs_test
