/*
 * Runs the card load, format and filesystem start routines against in-memory cards and checks what
 * they leave in the directory cache, the relocation table and the cards. A test builds a card
 * image, runs a routine to its return, then compares RAM, the card and the list of served
 * requests. The waits are replaced by fakes that serve the waiting request on the spot, so a whole
 * load or format finishes inside one call. The script, hold_after, held and served members carry
 * over from one pass to the next, so looping tests have to set them back.
 */
#include "card_rig.h"

namespace cardfs_test {
namespace {

constexpr uint32_t B = 8192;

class CardLoadTest : public CardRig {
protected:
    void SetUp() override
    {
        CardRig::SetUp();
        sync_waits();
    }
    // The port is passed as 0x10 times its index, so 0x10 selects cards[1]. Load and format leave
    // 1 in v0 for success and 0 for failure.
    uint32_t run(uint32_t routine, uint32_t port)
    {
        ctx.gpr[A0] = port;
        ctx.gpr[SP] = STACK;
        EXPECT_EQ(call(routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        return ctx.gpr[V0];
    }
    // A failed load leaves the 15 entries of 32 bytes (480 in all) zero, which is not the same as
    // free: a free entry has state 0xA0 and link -1.
    void expect_failed_caches(uint32_t p)
    {
        for (uint32_t k = 0; k < 480; ++k)
            ASSERT_EQ(peek_byte(entry(p, 0) + k), 0u) << "cache byte " << k;
        for (uint32_t i = 0; i < 20; ++i)
            EXPECT_EQ(peek(reloc(p) + 4 * i), 0xFFFFFFFFu);
    }
    // The name is not compared, because an entry freed as unclaimed keeps its old one.
    void expect_free(uint32_t p, uint32_t n)
    {
        const Entry e = cached(p, n);
        EXPECT_EQ(e.state, 0xA0u) << "entry " << n;
        EXPECT_EQ(e.size, 0u) << "entry " << n;
        EXPECT_EQ(e.link, -1) << "entry " << n;
    }
    // Order is kept within one routine, but how reads and writes interleave is lost.
    std::vector<uint32_t> frames_served(uint32_t routine) const
    {
        std::vector<uint32_t> out;
        for (const Served& s : served)
            if (s.routine == routine)
                out.push_back(s.frame);
        return out;
    }
};

// Both ends are included, so range(0, 35) gives 36 frames.
std::vector<uint32_t> range(uint32_t from, uint32_t to)
{
    std::vector<uint32_t> out;
    for (uint32_t n = from; n <= to; ++n)
        out.push_back(n);
    return out;
}

TEST_F(CardLoadTest, AFormattedCardLoadsFreeEntriesAndFreeSlots)
{
    for (uint32_t p : {0u, 1u}) {
        SCOPED_TRACE(p);
        cards[p] = formatted_card();
        // Both lists grow for the whole test; without this the second port's counts would include
        // the first's.
        served.clear();
        calls.clear();
        EXPECT_EQ(run(LOAD, 0x10 * p), 1u);
        for (uint32_t n = 0; n < 15; ++n)
            expect_free(p, n);
        for (uint32_t i = 0; i < 20; ++i)
            EXPECT_EQ(peek(reloc(p) + 4 * i), 0xFFFFFFFFu);
        std::vector<uint32_t> reads = {0};
        for (uint32_t n : range(1, 35))
            reads.push_back(n);
        EXPECT_EQ(frames_served(DRIVER_READ), reads);
        // Loading a good card also copies the header to frame 63. The image has 0xFF there
        // beforehand, so the comparison below can only match after that write.
        EXPECT_EQ(frames_served(DRIVER_WRITE), std::vector<uint32_t>{63});
        EXPECT_EQ(card_frame(p, 63), card_frame(p, 0));
        ASSERT_EQ(b0_calls(0x50).size(), 2u);
        EXPECT_EQ(b0_calls(0x50)[0].a[0], 0x10 * p);
        EXPECT_EQ(b0_calls(0x50)[1].a[0], 0x10 * p);
    }
}

TEST_F(CardLoadTest, LoadFailuresZeroTheCacheAndFreeTheSlots)
{
    struct Case {
        const char* what;
        // Changes bytes without calling seal() again, so the checksum goes stale: flipping bit 0
        // of byte 40 also flips bit 0 of the xor over bytes 0 to 126, while byte 127 stays as it
        // was.
        std::function<void(Card&)> damage;
        std::function<Report(const Served&)> script;
        size_t hold_after;
    } cases[] = {
        {"no MC mark", [](Card& c) { frame_of(c, 0)[1] = 'X'; }, {}, SIZE_MAX},
        {"bad checksum on directory frame 7", [](Card& c) { frame_of(c, 7)[40] ^= 1; }, {}, SIZE_MAX},
        {"bad checksum on relocation frame 35", [](Card& c) { frame_of(c, 35)[0] ^= 1; }, {}, SIZE_MAX},
        {"card error reading frame 3", {},
         [](const Served& s) { return s.frame == 3 ? Report::ERROR : Report::DONE; }, SIZE_MAX},
        {"timeout reading frame 20", {},
         [](const Served& s) { return s.frame == 20 ? Report::TIMEOUT : Report::DONE; }, SIZE_MAX},
        {"header request refused", {}, {}, 0},
        {"directory request refused", {}, {}, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cards[0] = formatted_card();
        if (k.damage)
            k.damage(cards[0]);
        script = k.script;
        hold_after = k.hold_after;
        // A pass that ended in a refusal leaves the port held, and pending() would skip it from
        // then on.
        held = {false, false};
        // hold_after is only looked at once a request has been served, so refusing the very first
        // one needs a status with bit 0 clear from the start, here 2. A 1 means ready.
        poke_byte(REQ_STATUS, k.hold_after == 0 ? 2 : 1);
        served.clear();
        // Old entries go in first, so the zeros checked below must come from this load.
        for (uint32_t n = 0; n < 15; ++n)
            cache_entry(0, n, {0x51, B, -1, "OLD"});
        EXPECT_EQ(run(LOAD, 0), 0u);
        expect_failed_caches(0);
    }
}

TEST_F(CardLoadTest, AnUnmarkedCardIsFormattedWhenAutoFormatIsSet)
{
    Card blank(FRAMES * FRAME, 0x55);
    cards[0] = blank;
    poke(AUTO_FORMAT, 1);
    EXPECT_EQ(run(LOAD, 0), 1u);
    const Card want = formatted_card();
    for (uint32_t n = 0; n < 36; ++n)
        EXPECT_EQ(card_frame(0, n), std::vector<uint8_t>(want.begin() + FRAME * n, want.begin() + FRAME * (n + 1)))
            << "frame " << n;
    // Frames past 35 keep their 0x55, frame 63 included: this path does not make the header copy
    // that loading a formatted card makes.
    EXPECT_EQ(card_frame(0, 36), std::vector<uint8_t>(FRAME, 0x55));
    EXPECT_EQ(card_frame(0, 63), std::vector<uint8_t>(FRAME, 0x55));
    for (uint32_t n = 0; n < 15; ++n)
        expect_free(0, n);
}

// The format's reset call gets a0 as the checksum left it: the port frame buffer's address.
TEST_F(CardLoadTest, TheFormatWritesAnEmptyFilesystemByteExact)
{
    // No byte of a formatted frame is 0x55, so a match proves that the byte was written.
    Card old(FRAMES * FRAME, 0x55);
    cards[1] = old;
    EXPECT_EQ(run(FORMAT, 0x10), 1u);
    const Card want = formatted_card();
    for (uint32_t n = 0; n < 36; ++n)
        EXPECT_EQ(card_frame(1, n), std::vector<uint8_t>(want.begin() + FRAME * n, want.begin() + FRAME * (n + 1)))
            << "frame " << n;
    EXPECT_EQ(frames_served(DRIVER_WRITE), range(0, 35));
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(peek(reloc(1) + 4 * i), 0xFFFFFFFFu);
    ASSERT_EQ(b0_calls(0x50).size(), 1u);
    // The value is 0x4D28 + 128 = 0x4DA8, where a load passes the port number.
    EXPECT_EQ(b0_calls(0x50)[0].a[0], buffer(1));
}

TEST_F(CardLoadTest, OnlyARefusedWriteFailsTheFormat)
{
    struct Case {
        const char* what;
        size_t hold_after;
        std::function<Report(const Served&)> script;
        uint32_t result;
        // A request reported as an error still counts as served, so the first case reaches 36. A
        // refused one does not: with hold_after 20, frames 0 to 19 are served and frame 20 is
        // turned away.
        size_t writes;
    } cases[] = {
        {"write errors are not looked at", SIZE_MAX,
         [](const Served& s) { return s.frame % 2 ? Report::ERROR : Report::DONE; }, 1, 36},
        {"header refused", 0, {}, 0, 0},
        {"directory frame 5 refused", 5, {}, 0, 5},
        {"relocation frame 20 refused", 20, {}, 0, 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        held = {false, false};
        served.clear();
        hold_after = k.hold_after;
        script = k.script;
        poke_byte(REQ_STATUS, k.hold_after == 0 ? 4 : 1);
        EXPECT_EQ(run(FORMAT, 0), k.result);
        EXPECT_EQ(served.size(), k.writes);
    }
}

// A card with every kind of chain: kept files, a deleted file, a broken chain, unclaimed and
// doubly claimed entries.
TEST_F(CardLoadTest, TheLoadRepairsChainsInTheCacheOnly)
{
    Card c = formatted_card();
    // Entry n sits in card frame n + 1. The size is in bytes, so 3 * B stands for a chain of three
    // blocks, here 0, 1 and 2.
    set_entry(c, 0, {0x51, 3 * B, 1, "KEPT"});
    set_entry(c, 1, {0x52, 0, 2});
    set_entry(c, 2, {0x53, 0, -1});
    set_entry(c, 3, {0x52, 0, -1, "STRAY"});
    set_entry(c, 4, {0xA1, 2 * B, 5, "DELETED"});
    set_entry(c, 5, {0xA3, 0, -1});
    // The chain has the right length, but its middle entry has state 0xA2 where the kept file
    // above has 0x52, so 6, 7 and 8 are all freed.
    set_entry(c, 6, {0x51, 3 * B, 7, "BROKEN"});
    set_entry(c, 7, {0xA2, 0, 8});
    set_entry(c, 8, {0x53, 0, -1});
    // A size of one block leaves no room for a link, so entry 10 stays unclaimed and is freed.
    set_entry(c, 9, {0x51, B, 10, "ONE"});
    set_entry(c, 10, {0x52, 0, -1});
    // Entries 11 and 13 both link to 12, and all three keep their states.
    set_entry(c, 11, {0x51, 2 * B, 12, "X"});
    set_entry(c, 12, {0x53, 0, -1});
    set_entry(c, 13, {0x51, 2 * B, 12, "Y"});
    set_slot(c, 2, 300);
    cards[0] = c;
    EXPECT_EQ(run(LOAD, 0), 1u);
    for (uint32_t n : {0u, 1u, 2u, 4u, 5u, 11u, 12u, 13u})
        EXPECT_EQ(cached(0, n).state, get32(frame_of(c, n + 1))) << "entry " << n;
    EXPECT_EQ(cached(0, 0).name, "KEPT");
    EXPECT_EQ(cached(0, 4).name, "DELETED");
    for (uint32_t n : {3u, 6u, 7u, 8u, 10u, 14u})
        expect_free(0, n);
    EXPECT_EQ(cached(0, 3).name, "STRAY");   // freed unclaimed: the name stays
    EXPECT_EQ(cached(0, 6).name, "");        // freed by the chain check: its first byte is 0
    EXPECT_EQ(peek_string(entry(0, 6) + 11), "ROKEN");
    EXPECT_EQ(peek(reloc(0) + 8), 300u);
    EXPECT_EQ(peek(reloc(0) + 4), 0xFFFFFFFFu);
    // Frame 7 holds entry 6, which was freed in the cache; the card still has its old bytes.
    EXPECT_EQ(card_frame(0, 7), std::vector<uint8_t>(c.begin() + FRAME * 7, c.begin() + FRAME * 8));
}

// A damaged card's link outside 0-14 ends a chain: nothing outside the port's cache, its
// relocation table, its frame buffer, the request table and the stack is written.
TEST_F(CardLoadTest, DamagedLinksStayInsideTheCache)
{
    // Followed as an index, 15 would reach the other port's first entry at 0x5008, and -2 would
    // reach 0x4DE8, inside the other port's frame buffer. The usual end mark, -1, is not among
    // them.
    for (int16_t bad : {int16_t(15), int16_t(0x4000), int16_t(-2), int16_t(-32768)}) {
        SCOPED_TRACE(bad);
        Card c = formatted_card();
        // The size asks for four blocks but the chain stops after two, and the entries still keep
        // their states.
        set_entry(c, 0, {0x51, 4 * B, 1, "A"});
        set_entry(c, 1, {0x52, 0, bad});
        set_entry(c, 2, {0xA1, 3 * B, bad, "B"});
        cards[0] = c;
        snapshot_ram();
        EXPECT_EQ(run(LOAD, 0), 1u);
        EXPECT_EQ(cached(0, 0).state, 0x51u);
        EXPECT_EQ(cached(0, 1).state, 0x52u);
        EXPECT_EQ(cached(0, 2).state, 0xA1u);
        // The first range, 0x4C00 to 0x4C5F, takes in the done flag and the request table up to
        // the last index at 0x4C54.
        expect_only_changed({{FLAG_DONE, 0x60}, {reloc(0), 80}, {buffer(0), 128}, {entry(0, 0), 480},
                             {STACK - 0x200, 0x200}});
    }
}

TEST_F(CardLoadTest, TheFilesystemStartResetsAndLoadsBothSlots)
{
    cards[0] = formatted_card();
    set_entry(cards[0], 0, {0x51, B, -1, "SAVE"});
    // The busy words, the flag and the second port's cache start out nonzero, so the zeros found
    // afterwards show that the routine cleared them.
    poke(BUSY, 4);
    poke(BUSY + 4, 2);
    poke(AUTO_FORMAT, 1);
    for (uint32_t n = 0; n < 15; ++n)
        cache_entry(1, n, {0x51, B, -1, "OLD"});
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(call(FS_START), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(peek(BUSY), 0u);
    EXPECT_EQ(peek(BUSY + 4), 0u);
    EXPECT_EQ(peek(AUTO_FORMAT), 0u);
    EXPECT_EQ(undelivered.size(), 4u);
    EXPECT_EQ(cached(0, 0).name, "SAVE");
    expect_free(0, 1);
    expect_failed_caches(1);  // the second card is blank: no format with the flag cleared
    EXPECT_EQ(served.front(), (Served{0, DRIVER_READ, 0}));
    // The second port's header read is the last request, so no directory read or format write
    // followed it.
    EXPECT_EQ(served.back(), (Served{1, DRIVER_READ, 0}));
}

} // namespace
} // namespace cardfs_test
