/*
 * Runs the directory write-back, its two predicates, the start of an information request and the
 * relocation routine against rig cards, then checks the requests served, the frames on the card
 * and the words left in RAM. Arguments go into the CPU registers, a call runs one routine, and v0
 * and the outcome tell how it ended. The relocation tests reuse the write-back set-up and add a
 * free slot list. Failures come from a script that answers each request, or from holding the port
 * after a number of requests.
 */
#include "card_rig.h"

namespace cardfs_test {
namespace {

constexpr uint32_t CHANGED = 0x80100000;  // changed-entries array
constexpr uint32_t JUMP_BUFFER = 0x80100100;
constexpr uint32_t DATA = 0x80100200;

class WriteBackTest : public CardRig {
protected:
    void SetUp() override
    {
        CardRig::SetUp();
        sync_waits();
        // The last field makes this call end the run, so a failure that goes through the jump
        // buffer shows up as Outcome::ESCAPED, distinct from a normal return.
        stub(JUMP_RESTORE, {{}, {}, {}, true});
        cards[0] = formatted_card();
        cards[1] = formatted_card();
        for (uint32_t n = 0; n < 15; ++n)
            cache_entry(0, n, {0x51, 8192, -1, "E" + std::to_string(n)});
        // What the port's last transfer left in the buffer.
        for (uint32_t k = 0; k < 128; ++k)
            poke_byte(buffer(0) + k, 0x30 + k % 64);
    }
    Outcome write_back(uint32_t predicate, std::vector<uint32_t> changed)
    {
        // All 15 words are written on each call, so a short or empty list means the remaining
        // entries are unchanged and no mark survives from an earlier pass.
        for (uint32_t n = 0; n < 15; ++n)
            poke(CHANGED + 4 * n, n < changed.size() ? changed[n] : 0);
        ctx.gpr[A0] = 0;
        ctx.gpr[A1] = JUMP_BUFFER;
        ctx.gpr[A2] = predicate;
        ctx.gpr[A3] = CHANGED;
        ctx.gpr[SP] = STACK;
        return call(WRITE_BACK);
    }
    std::vector<Served> writes_and_infos() const { return served; }
};

TEST_F(WriteBackTest, PredicatesPickMiddleAndLastEntriesThenFirstEntries)
{
    const uint32_t words[] = {0, 0x51, 0x52, 0x53, 0xA0};
    for (uint32_t w : words) {
        for (uint32_t pick : {PICK_CHAIN, PICK_FIRST}) {
            ctx.gpr[A0] = w;
            ctx.gpr[SP] = STACK;
            ASSERT_EQ(call(pick), Outcome::RETURNED);
            // Zero means picked. PICK_CHAIN gives 0 for 0x52 and PICK_FIRST for 0x51; 0x53 gets 1
            // from both.
            const uint32_t wanted = pick == PICK_CHAIN ? 0x52 : 0x51;
            EXPECT_EQ(ctx.gpr[V0], w == wanted ? 0u : 1u) << std::hex << w;
        }
    }
}

// Entry n lives in frame n + 1, so the first pass writes frames 4 and 5 for entries 3 and 4, and
// the second writes frame 3 for entry 2. Each pass ends with its own information request.
TEST_F(WriteBackTest, ChainEntriesReachTheCardBeforeTheirFirstEntry)
{
    std::vector<uint32_t> changed(15, 0);
    changed[3] = changed[4] = 0x52;
    changed[2] = 0x51;
    ASSERT_EQ(write_back(PICK_CHAIN, changed), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(write_back(PICK_FIRST, changed), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(served, (std::vector<Served>{{0, DRIVER_WRITE, 4}, {0, DRIVER_WRITE, 5}, {0, DRIVER_INFO, 0},
                                           {0, DRIVER_WRITE, 3}, {0, DRIVER_INFO, 0}}));
    // Frame 4: entry 3's 32 bytes, then the buffer's stale bytes 32-126, then the checksum.
    const std::vector<uint8_t> f = card_frame(0, 4);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 32), ram(entry(0, 3), 32));
    // The pattern from SetUp repeats every 64 bytes: byte 32 is 0x50, byte 63 is 0x6F and byte 64
    // is 0x30 again. Clearing the buffer before the write would fail here.
    for (uint32_t k = 32; k < 127; ++k)
        EXPECT_EQ(f[k], 0x30 + k % 64) << k;
    EXPECT_EQ(f[127], xor_of(f.data()));
    EXPECT_EQ(peek(BUSY), 1u);  // the information request's state, for the completion handler
}

TEST_F(WriteBackTest, NothingChangedStillClosesWithAnInformationRequest)
{
    ASSERT_EQ(write_back(PICK_CHAIN, {}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(served, (std::vector<Served>{{0, DRIVER_INFO, 0}}));
}

TEST_F(WriteBackTest, FailuresLeaveThroughTheJumpBufferWithOne)
{
    // Entries 1 and 5 are marked, so an undisturbed run serves three requests: frame 2, frame 6
    // and the information request. The served field says how many of them get through before the
    // escape; a hold_after of SIZE_MAX never refuses one.
    struct Case {
        const char* what;
        size_t hold_after;
        std::function<Report(const Served&)> script;
        size_t served;
    } cases[] = {
        {"second frame refused", 1, {}, 1},
        {"first frame failed", SIZE_MAX, [](const Served&) { return Report::ERROR; }, 1},
        {"information request refused", 2, {}, 2},
        {"information request timed out", SIZE_MAX,
         [](const Served& s) { return s.routine == DRIVER_INFO ? Report::TIMEOUT : Report::DONE; }, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The previous case stopped partway through a write-back, so its records, held ports and
        // request status must be reset or they would distort this case's counts.
        served.clear();
        calls.clear();
        held = {false, false};
        poke_byte(REQ_STATUS, 1);
        hold_after = k.hold_after;
        script = k.script;
        std::vector<uint32_t> changed(15, 0);
        changed[1] = changed[5] = 0x52;
        ASSERT_EQ(write_back(PICK_CHAIN, changed), Outcome::ESCAPED);
        EXPECT_EQ(served.size(), k.served);
        EXPECT_EQ(served[0], (Served{0, DRIVER_WRITE, 2}));
        ASSERT_EQ(count(JUMP_RESTORE), 1u);
        EXPECT_EQ(calls_to(JUMP_RESTORE)[0].a[0], JUMP_BUFFER);
        EXPECT_EQ(calls_to(JUMP_RESTORE)[0].a[1], 1u);
    }
}

TEST_F(WriteBackTest, TheInformationRequestStartUndoesItsBusyMarkWhenRefused)
{
    for (uint32_t status : {1u, 2u}) {
        poke_byte(REQ_STATUS + 1, status);
        // 9 is neither of the expected results, so a routine that left the word untouched would
        // fail for both statuses. The argument 0x10 selects port 1, hence the + 1 and + 4 offsets;
        // port 0's word must stay 0.
        poke(BUSY + 4, 9);
        ctx.gpr[A0] = 0x10;
        ctx.gpr[SP] = STACK;
        ASSERT_EQ(call(INFO_START), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], status == 1 ? 1u : 0u);
        EXPECT_EQ(peek(BUSY + 4), status == 1 ? 1u : 0u);
        EXPECT_EQ(peek(BUSY), 0u);
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

class RelocationTest : public WriteBackTest {
protected:
    void SetUp() override
    {
        WriteBackTest::SetUp();
        // 0xFFFFFFFF marks a free slot; all 20 start free.
        for (uint32_t i = 0; i < 20; ++i)
            poke(reloc(0) + 4 * i, 0xFFFFFFFF);
        for (uint32_t k = 0; k < 128; ++k)
            poke_byte(DATA + k, 0x80 + k);
    }
    uint32_t relocate(uint32_t frame)
    {
        ctx.gpr[A0] = 0;
        ctx.gpr[A1] = frame;
        ctx.gpr[A2] = DATA;
        ctx.gpr[SP] = STACK;
        EXPECT_EQ(call(RELOCATE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        return ctx.gpr[V0];
    }
    // A move into slot s shows in three places: the data in frame 36 + s, the moved frame's number
    // in list frame 16 + s, and the same number in RAM. Slot 1 therefore uses frames 37 and 17.
    void expect_moved(uint32_t slot, uint32_t frame)
    {
        EXPECT_EQ(card_frame(0, 36 + slot), ram(DATA, 128));
        std::vector<uint8_t> list(128, 0);
        put32(list.data(), frame);
        list[127] = xor_of(list.data());
        EXPECT_EQ(card_frame(0, 16 + slot), list);
        EXPECT_EQ(peek(reloc(0) + 4 * slot), frame);
    }
};

// The replacement data is written before the list frame that refers to it.
TEST_F(RelocationTest, AFreshCardTakesSlotZero)
{
    EXPECT_EQ(relocate(500), 1u);
    expect_moved(0, 500);
    EXPECT_EQ(served, (std::vector<Served>{{0, DRIVER_WRITE, 36}, {0, DRIVER_WRITE, 16}}));
}

TEST_F(RelocationTest, ASlotInUseIsPassedOver)
{
    poke(reloc(0), 77);
    EXPECT_EQ(relocate(600), 1u);
    expect_moved(1, 600);
    EXPECT_EQ(peek(reloc(0)), 77u);
}

TEST_F(RelocationTest, NoFreeSlotWritesNothing)
{
    for (uint32_t i = 0; i < 20; ++i)
        poke(reloc(0) + 4 * i, 100 + i);
    EXPECT_EQ(relocate(600), 0u);
    EXPECT_TRUE(served.empty());
}

// 0xFFFFFFFE is neither free nor a frame number, so the search passes the bad slot and the move
// succeeds in slot 1.
TEST_F(RelocationTest, AFailedReplacementWriteLeavesItsSlotClaimedAndMovesOn)
{
    script = [](const Served& s) { return s.frame == 36 ? Report::ERROR : Report::DONE; };
    EXPECT_EQ(relocate(700), 1u);
    EXPECT_EQ(peek(reloc(0)), 0xFFFFFFFEu);
    expect_moved(1, 700);
}

TEST_F(RelocationTest, AFailedListWriteKeepsTheMoveInRamOnly)
{
    struct Case {
        const char* what;
        size_t hold_after;
        std::function<Report(const Served&)> script;
    } cases[] = {
        {"list write refused", 1, {}},
        {"list write failed", SIZE_MAX, [](const Served& s) { return s.frame == 16 ? Report::ERROR : Report::DONE; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        served.clear();
        held = {false, false};
        poke_byte(REQ_STATUS, 1);
        // The case before left 800 here. Without freeing slot 0 again the move would take slot 1,
        // whose list frame is 17, and the script that fails frame 16 would never act.
        poke(reloc(0), 0xFFFFFFFF);
        hold_after = k.hold_after;
        script = k.script;
        EXPECT_EQ(relocate(800), 0u);
        EXPECT_EQ(peek(reloc(0)), 800u);
    }
}

} // namespace
} // namespace cardfs_test
