/*
 * Tests the device calls that change the directory: open with and without create, delete and
 * rename. SetUp lays out one directory on the card and in the cache; a test then calls an entry
 * point with an FCB and a name, and checks the answer in v0, the error word of the FCB, the cached
 * entries and the frames written to the card. An operation that writes leaves the port marked busy
 * by its closing request, so tests that go on afterwards call settle() or SetUp() first. FCB and
 * cache are shared through emulated RAM, and fail_write_back() makes the write-back fail.
 */
#include "device_rig.h"

namespace cardfs_test {
namespace {

class FileChangesTest : public DeviceRig {
protected:
    void SetUp() override
    {
        DeviceRig::SetUp();
        // GAME has three blocks, 3 * 8192 = 24576, in the chain 1 -> 4 -> 7; ONE has a single
        // block and OLD is deleted. Entries 0, 2, 5 and 8-14 are free, and the create tests depend
        // on 0 and 2 being the first of them.
        lay_out(0, {{1, {0x51, 24576, 4, "GAME"}},
                    {3, {0xA1, 8192, -1, "OLD"}},
                    {4, {0x52, 0, 7, ""}},
                    {6, {0x51, 8192, -1, "ONE"}},
                    {7, {0x53, 0, -1, ""}}});
        fcb(0);
    }
    // The mode goes into the first word of the FCB as well as into the third argument. Its upper
    // half is the number of blocks to create, 0x200 asks for creation and 0x8000 for asynchronous
    // use.
    Outcome open(const std::string& name, uint32_t mode)
    {
        poke_string(NAME, name);
        poke(FCB, mode);
        return run(OPEN, {FCB, NAME, mode});
    }
    // A guard failure: every write refused after the port's first frame request.
    void fail_write_back() { hold_after = 0; }
};

TEST_F(FileChangesTest, OpenFindsFilesInUse)
{
    // A position left from earlier use has to be reset to 0 by the open.
    poke(FCB + 16, 99);
    ASSERT_EQ(open("GAME", 0), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    // FCB fields checked here: +36 is the entry index, +16 the position, +24 the error and +32 the
    // size taken from the entry.
    EXPECT_EQ(peek(FCB + 36), 1u);
    EXPECT_EQ(peek(FCB + 16), 0u);
    EXPECT_EQ(peek(FCB + 24), 0u);
    EXPECT_EQ(peek(FCB + 32), 24576u);
    EXPECT_EQ(served, (std::vector<Served>{{0, DRIVER_READ, 0}}));  // the card check
    // C0 function 0x1A once with 0, before the search's per-entry mode questions.
    auto c0 = calls_to(0xC0);
    // GAME is entry 1, so the search stops after entries 0 and 1: one call of 0x1A and two of
    // 0x1D.
    ASSERT_EQ(c0.size(), 1u + 2u);
    EXPECT_EQ(c0[0].t1, 0x1Au);
    EXPECT_EQ(c0[0].a[0], 0u);
    EXPECT_EQ(c0[1].t1, 0x1Du);
    EXPECT_EQ(c0[2].t1, 0x1Du);

    ASSERT_EQ(open("OLD", 0), Outcome::RETURNED);  // deleted
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(FCB + 24), 2u);
}

TEST_F(FileChangesTest, CommonStartRefusals)
{
    // Error 16 stands both for a busy port and for a failed card check; the number of requests
    // tells them apart, as a busy port is refused before the card is touched.
    struct Case {
        const char* what;
        uint32_t mode, busy;
        bool marked;
        uint32_t result, error;
        size_t requests;
    } cases[] = {
        {"busy port", 0, 3, true, 1, 16, 0},
        {"busy port, create", 0x200, 1, true, 1, 16, 0},
        {"card check fails", 0, 0, false, 1, 16, 1},
        {"asynchronous open skips the check", 0x8000, 0, false, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        served.clear();
        calls.clear();
        poke(BUSY, k.busy);
        // The mark is set anew for each case, because a case without it would spoil the next one.
        frame_of(cards[0], 0)[0] = k.marked ? 'M' : 'X';
        poke(AUTO_FORMAT, 0);
        ASSERT_EQ(open("GAME", k.mode), Outcome::RETURNED);
        EXPECT_EQ(v0(), k.result);
        EXPECT_EQ(peek(FCB + 24), k.error);
        EXPECT_EQ(served.size(), k.requests);
        // A refused or finished open must leave the busy word as it found it, so another
        // operation's mark is not cleared by mistake.
        EXPECT_EQ(peek(BUSY), k.busy);
        if (k.busy) {
            EXPECT_EQ(count(0xC0), 0u);
        }
    }
}

TEST_F(FileChangesTest, CreateTakesFreeEntriesFirstFit)
{
    // The entries not in use are 2, 5 and 9, and two of them carry leftovers of deleted files.
    // Asking for three blocks therefore needs exactly these, in ascending order: 2 -> 5 -> 9.
    lay_out(0, {{0, {0x51, 8192, -1, "A"}},
                {1, {0x51, 8192, -1, "B"}},
                {3, {0x51, 8192, -1, "C"}},
                {4, {0x51, 8192, -1, "D"}},
                {6, {0x51, 8192, -1, "E"}},
                {7, {0x51, 8192, -1, "F"}},
                {8, {0x51, 8192, -1, "G"}},
                {5, {0xA3, 77, 12, "Q"}},
                {9, {0xA2, 0, 2, ""}}});
    // Fills the rest of the cache so that no fourth entry is available.
    for (uint32_t n = 10; n < 15; ++n)
        cache_entry(0, n, {0x51, 8192, -1, "H" + std::to_string(n)});
    ASSERT_EQ(open("NEW", 3 << 16 | 0x200), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek(FCB + 36), 2u);
    EXPECT_EQ(peek(FCB + 32), 24576u);
    EXPECT_EQ(peek(FCB + 24), 0u);
    // The states mark the place in the chain: 0x51 first, 0x52 middle, 0x53 last. Frames 6, 10 and
    // 3 are entries 5, 9 and 2. If the writing broke off before frame 3, the card would hold later
    // blocks without a head, which the directory load makes free.
    Entry e2 = cached(0, 2), e5 = cached(0, 5), e9 = cached(0, 9);
    EXPECT_EQ(e2.state, 0x51u);
    EXPECT_EQ(e2.link, 5);
    EXPECT_EQ(e2.size, 24576u);
    EXPECT_EQ(e2.name, "NEW");
    EXPECT_EQ(e5.state, 0x52u);
    EXPECT_EQ(e5.link, 9);
    EXPECT_EQ(e5.size, 77u);  // later entries keep size and name
    EXPECT_EQ(e5.name, "Q");
    EXPECT_EQ(e9.state, 0x53u);
    EXPECT_EQ(e9.link, -1);
    // Chain entries reach the card before the first entry.
    EXPECT_EQ(writes(), (std::vector<Served>{{0, DRIVER_WRITE, 6}, {0, DRIVER_WRITE, 10}, {0, DRIVER_WRITE, 3}}));
}

TEST_F(FileChangesTest, CreateEdgeCases)
{
    // A count of 0 still takes one entry. For 12 blocks there are too few: GAME and ONE occupy 4
    // of 15 entries, which leaves 11 even with the deleted OLD counted in.
    struct Case {
        const char* what;
        std::string name;
        uint32_t blocks;
        bool full;
        uint32_t result, error, size;
    } cases[] = {
        {"no blocks: one entry of size 0", "ZERO", 0, false, 0, 0, 0},
        {"one block", "SOLO", 1, false, 0, 0, 8192},
        {"name exists", "GAME", 1, false, 1, 17, 0x77},
        {"too few entries, size kept", "BIG", 12, false, 1, 28, 12 * 8192},
        {"no blocks and no free entry", "ZERO", 0, true, 1, 28, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Builds the directory anew, since a successful create in one case would change the
        // entries the next one finds.
        SetUp();
        served.clear();
        if (k.full)
            for (uint32_t n = 0; n < 15; ++n)
                cache_entry(0, n, {0x51, 8192, -1, "F" + std::to_string(n)});
        // The marker shows when the size is written: an existing name is refused before that and
        // keeps 0x77, while a lack of entries is found afterwards and leaves 12 * 8192 in the FCB.
        poke(FCB + 32, 0x77);
        const auto before = ram(entry(0, 0), 480);
        ASSERT_EQ(open(k.name, k.blocks << 16 | 0x200), Outcome::RETURNED);
        EXPECT_EQ(v0(), k.result);
        EXPECT_EQ(peek(FCB + 24), k.error);
        EXPECT_EQ(peek(FCB + 32), k.size);
        if (k.result) {
            // A refused create leaves all 15 cached entries (480 bytes) unchanged: entries are
            // counted before the first one is taken.
            EXPECT_EQ(ram(entry(0, 0), 480), before);
            EXPECT_TRUE(writes().empty());
            continue;
        }
        EXPECT_EQ(peek(FCB + 36), 0u);
        Entry e = cached(0, 0);
        // The entry of a one-block file keeps the state 0x51; there is no separate last block to
        // mark with 0x53.
        EXPECT_EQ(e.state, 0x51u);
        EXPECT_EQ(e.link, -1);
        EXPECT_EQ(e.size, k.size);
        EXPECT_EQ(e.name, k.name);
    }
}

TEST_F(FileChangesTest, CreateNameFillsTwentyBytesWithoutTerminator)
{
    cache_entry(0, 0, {0xA0, 0, -1, ""});
    // The name field covers bytes 10-29, so byte 30 is the first one the copy must leave alone.
    poke_byte(entry(0, 0) + 30, 0x66);
    ASSERT_EQ(open("ABCDEFGHIJKLMNOPQRSTUVWXY", 1 << 16 | 0x200), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek_string(entry(0, 0) + 10, 20), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(peek_byte(entry(0, 0) + 30), 0x66u);  // nothing past the field

    // A leftover inside the name field, at its sixth character, must be overwritten: a short name
    // is padded with zeros up to 20 bytes.
    poke_byte(entry(0, 2) + 15, 0x55);
    settle();
    ASSERT_EQ(open("AB", 1 << 16 | 0x200), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek(FCB + 24), 0u);
    // Entry 0 was taken by the first create and entry 1 is GAME, so the second file lands in entry
    // 2.
    EXPECT_EQ(peek(FCB + 36), 2u);
    EXPECT_EQ(ram(entry(0, 2) + 10, 20), (std::vector<uint8_t>{'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0,
                                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FileChangesTest, FailedCreateFreesTheTakenEntries)
{
    fail_write_back();
    ASSERT_EQ(open("NEW", 2 << 16 | 0x200), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(FCB + 24), 16u);
    // Two blocks would take entries 0 and 2. Both go back to free, with size and link reset, so
    // the cache does not show a file the card did not receive.
    for (uint32_t n : {0u, 2u}) {
        Entry e = cached(0, n);
        EXPECT_EQ(e.state, 0xA0u) << n;
        EXPECT_EQ(e.size, 0u) << n;
        EXPECT_EQ(e.link, -1) << n;
    }
    EXPECT_EQ(cached(0, 1).state, 0x51u);
}

TEST_F(FileChangesTest, DeleteMarksTheChain)
{
    poke_string(NAME, "GAME");
    ASSERT_EQ(run(DELETE, {FCB, NAME}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(peek(FCB + 24), 0u);
    // Deleting changes the upper half of the state from 5 to A and keeps the lower one, so the
    // place in the chain can still be read.
    EXPECT_EQ(cached(0, 1).state, 0xA1u);
    EXPECT_EQ(cached(0, 4).state, 0xA2u);
    EXPECT_EQ(cached(0, 7).state, 0xA3u);
    EXPECT_EQ(cached(0, 6).state, 0x51u);
    // As with create, the later blocks (frames 5 and 8) are written before the head in frame 2.
    EXPECT_EQ(writes(), (std::vector<Served>{{0, DRIVER_WRITE, 5}, {0, DRIVER_WRITE, 8}, {0, DRIVER_WRITE, 2}}));

    settle();
    poke_string(NAME, "ONE");
    ASSERT_EQ(run(DELETE, {FCB, NAME}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(cached(0, 6).state, 0xA1u);
    EXPECT_EQ(writes(), (std::vector<Served>{{0, DRIVER_WRITE, 7}}));

    settle();
    poke_string(NAME, "NONE");
    ASSERT_EQ(run(DELETE, {FCB, NAME}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(FCB + 24), 2u);
}

TEST_F(FileChangesTest, DeleteStopsAtLinksOutsideTheDirectory)
{
    // The size claims three blocks, so the walk would go on if it trusted the size alone. With one
    // of these links the head is the whole chain, and one frame is written.
    for (int16_t link : {int16_t(15), int16_t(-2), int16_t(0x7FFF), int16_t(-1)}) {
        SCOPED_TRACE(link);
        SetUp();
        cache_entry(0, 1, {0x51, 3 * 8192, link, "GAME"});
        // Entries are 32 bytes, so index -2 would fall exactly 64 bytes below entry 0 and index 15
        // right at the start of the area above.
        const auto below = ram(entry(0, 0) - 64, 64), above = ram(entry(0, 15), 64);
        poke_string(NAME, "GAME");
        ASSERT_EQ(run(DELETE, {FCB, NAME}), Outcome::RETURNED);
        EXPECT_EQ(v0(), 0u);
        EXPECT_EQ(cached(0, 1).state, 0xA1u);
        EXPECT_EQ(ram(entry(0, 0) - 64, 64), below);
        EXPECT_EQ(ram(entry(0, 15), 64), above);
        EXPECT_EQ(writes(), (std::vector<Served>{{0, DRIVER_WRITE, 2}}));
    }
}

TEST_F(FileChangesTest, FailedDeleteFreesTheMarkedEntries)
{
    fail_write_back();
    poke_string(NAME, "GAME");
    ASSERT_EQ(run(DELETE, {FCB, NAME}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(peek(FCB + 24), 16u);
    // The failed delete does not restore the file: the entries already marked are freed in the
    // cache, while the call reports error 16.
    for (uint32_t n : {1u, 4u, 7u}) {
        Entry e = cached(0, n);
        EXPECT_EQ(e.state, 0xA0u) << n;
        EXPECT_EQ(e.size, 0u) << n;
        EXPECT_EQ(e.link, -1) << n;
    }
}

TEST_F(FileChangesTest, Rename)
{
    // The new name is looked up like that of any other file, so renaming a file to its own name
    // fails with 17. When the write-back fails, the old name must be back in the cache.
    struct Case {
        const char* what;
        const char *from, *to;
        bool fail;
        uint32_t result, error;
        std::string name;
    } cases[] = {
        {"renamed", "GAME", "PLAY", false, 0, 0, "PLAY"},
        {"to the same name", "GAME", "GAME", false, 1, 17, "GAME"},
        {"to an existing name", "GAME", "ONE", false, 1, 17, "GAME"},
        {"no such file", "NONE", "PLAY", false, 1, 2, "GAME"},
        {"write-back fails", "GAME", "PLAY", true, 1, 16, "GAME"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        if (k.fail)
            fail_write_back();
        poke_string(NAME, k.from);
        poke_string(NAME2, k.to);
        ASSERT_EQ(run(RENAME, {FCB, NAME, FCB2, NAME2}), Outcome::RETURNED);
        EXPECT_EQ(v0(), k.result);
        EXPECT_EQ(peek(FCB + 24), k.error);
        EXPECT_EQ(cached(0, 1).name, k.name);
        EXPECT_EQ(cached(0, 1).state, 0x51u);
        if (!k.result) {
            // The name is kept in the head entry alone, so one frame is enough even for a file of
            // three blocks.
            EXPECT_EQ(writes(), (std::vector<Served>{{0, DRIVER_WRITE, 2}}));
        }
    }
}

TEST_F(FileChangesTest, RenameToALongNameStaysInsideTheEntry)
{
    const auto next = ram(entry(0, 2), 32);
    poke_string(NAME, "GAME");
    poke_string(NAME2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_EQ(run(RENAME, {FCB, NAME, FCB2, NAME2}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 0u);
    // Unlike create, rename may use the entry up to its last byte: 32 - 10 = 22 characters, here A
    // to V out of 26.
    EXPECT_EQ(peek_string(entry(0, 1) + 10, 22), "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(ram(entry(0, 2), 32), next);
}

} // namespace
} // namespace cardfs_test
