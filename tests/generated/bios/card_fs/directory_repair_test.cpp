/*
 * Calls the frame checksum routines and the chain check directly, without a load or card requests
 * around them. The checksum test sets the sum of a frame in RAM, verifies it and then spoils one
 * byte. The chain tests write entries into the cache, run the check on one head entry and look at
 * its answer: 0 when the chain is left as it was, 1 when it was freed. Where nothing may change, a
 * RAM snapshot taken just before the call proves it.
 */
#include "card_rig.h"

namespace cardfs_test {
namespace {

class ChecksumTest : public CardRig {};

// Scratch RAM for one frame, apart from the card buffers.
constexpr uint32_t FRAME_AT = 0x80100000;

TEST_F(ChecksumTest, SetAndTestFollowTheXorOfBytes0To126)
{
    // The sum is an XOR, so pairs cancel: 127 bytes of 0xFF leave 0xFF, 'M' ^ 'C' is 0x4D ^ 0x43 =
    // 0x0E, and the two 0xFF bytes of the free entry leave 0xA0.
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        uint8_t fill, sum;
    } cases[] = {
        {"zeros", {}, 0x00, 0x00},
        {"erased", {}, 0xFF, 0xFF},
        {"header", {'M', 'C'}, 0x00, 0x0E},
        {"free entry", {0xA0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, 0x00, 0xA0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (uint32_t i = 0; i < 128; ++i)
            poke_byte(FRAME_AT + i, i < k.head.size() ? k.head[i] : k.fill);
        // The old value of byte 127 must not enter the sum; if it did, the frame of zeros would
        // give 0x5A.
        poke_byte(FRAME_AT + 127, 0x5A);
        ctx.gpr[A0] = FRAME_AT;
        ctx.gpr[SP] = STACK;
        ASSERT_EQ(call(SET_CHECKSUM), Outcome::RETURNED);
        EXPECT_EQ(peek_byte(FRAME_AT + 127), k.sum);
        ctx.gpr[SP] = STACK;
        ASSERT_EQ(call(TEST_CHECKSUM), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 1u);
        // Byte 126 is the last one covered, so flipping one bit there catches a loop that stops a
        // byte early.
        poke_byte(FRAME_AT + 126, peek_byte(FRAME_AT + 126) ^ 1);
        ctx.gpr[SP] = STACK;
        ASSERT_EQ(call(TEST_CHECKSUM), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], 0u);
    }
}

class ChainCheckTest : public CardRig {
protected:
    uint32_t check(uint32_t p, uint32_t e)
    {
        ctx.gpr[A0] = p;
        ctx.gpr[A1] = e;
        ctx.gpr[SP] = STACK;
        // The check has to preserve these registers, although T3-T7 may be overwritten by a callee
        // under the usual MIPS convention. Code that calls it may keep values there. Different
        // values per register also reveal two that were swapped.
        for (uint32_t r : {T3, T4, T5, T6, T7, S0})
            ctx.gpr[r] = 0x1000 + r;
        EXPECT_EQ(call(CHAIN_CHECK), Outcome::RETURNED);
        for (uint32_t r : {T3, T4, T5, T6, T7, S0})
            EXPECT_EQ(ctx.gpr[r], 0x1000 + r) << "register " << r;
        return ctx.gpr[V0];
    }
    // Entries not given are reset to the default, so nothing from an earlier layout can join a
    // chain.
    void cache(uint32_t p, std::initializer_list<Entry> entries)
    {
        uint32_t n = 0;
        for (const Entry& e : entries)
            cache_entry(p, n++, e);
        for (; n < 15; ++n)
            cache_entry(p, n, {});
    }
};

constexpr uint32_t B = 8192;

TEST_F(ChainCheckTest, AChainIntoTheOtherFamilyIsFreedWithItsHead)
{
    // The head is in use (0x5x) but links to a deleted entry (0xAx). Three blocks mean the head
    // plus k = 2 linked entries, so 0, 1 and 2 are freed, and entry 5 stays although entry 2 links
    // to it.
    cache(1, {{0x51, 3 * B, 1, "SAVE"}, {0xA2, 0, 2, "OLD"}, {0x53, 0, 5}, {}, {}, {0x52, 0, -1}});
    EXPECT_EQ(check(1, 0), 1u);
    const Entry h = cached(1, 0);
    EXPECT_EQ(h.state, 0xA0u);
    EXPECT_EQ(h.size, 0u);
    EXPECT_EQ(h.link, -1);
    // The name starts at byte 10. Clearing its first byte makes the name empty, while the rest,
    // "AVE", stays in place.
    EXPECT_EQ(peek_byte(entry(1, 0) + 10), 0u);
    EXPECT_EQ(peek_string(entry(1, 0) + 11), "AVE");
    for (uint32_t n : {1u, 2u}) {
        EXPECT_EQ(cached(1, n).state, 0xA0u);
        EXPECT_EQ(cached(1, n).link, -1);
    }
    EXPECT_EQ(cached(1, 1).name, "OLD");  // only the head loses its name's first byte
    EXPECT_EQ(cached(1, 5).state, 0x52u); // k = 2 entries freed, not the one after
}

TEST_F(ChainCheckTest, ChainsThatStayInTheirFamilyAreKept)
{
    // Only heads (0x51 or 0xA1) of more than one block are walked here. The size counts as signed:
    // 0xFFFFE000 is -8192, not a huge number of blocks.
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    } cases[] = {
        {"a whole file", {{0x51, 3 * B, 1}, {0x52, 0, 2}, {0x53, 0, -1}}},
        {"one block: its link is not followed", {{0x51, B, 1}, {0xA0, 0, -1}}},
        {"a deleted file", {{0xA1, 2 * B, 1}, {0xA3, 0, -1}}},
        {"not a first block", {{0x52, 3 * B, 1}, {0xA0, 0, -1}}},
        {"negative size", {{0x51, 0xFFFFE000, 1}, {0xA0, 0, -1}}},
        {"a head linked nowhere", {{0x51, 2 * B, -1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (uint32_t n = 0; n < 15; ++n)
            cache_entry(0, n, n < k.entries.size() ? k.entries[n] : Entry{});
        snapshot_ram();
        EXPECT_EQ(check(0, 0), 0u);
        expect_only_changed({{STACK - 0x100, 0x100}});
    }
}

TEST_F(ChainCheckTest, TheEntryPastTheLastBlockIsStillInspected)
{
    // 3 blocks: entries 1 and 2 in use, entry 3 (free) linked from the last.
    cache(0, {{0x51, 3 * B, 1}, {0x52, 0, 2}, {0x53, 0, 3}, {0xA0, 0, 4}});
    // Even with the right number of blocks, a last link that leads into the other family costs the
    // whole file. A proper file ends with -1.
    EXPECT_EQ(check(0, 0), 1u);
    for (uint32_t n : {0u, 1u, 2u})
        EXPECT_EQ(cached(0, n).state, 0xA0u);
    EXPECT_EQ(cached(0, 3).link, 4);  // not one of the k entries freed
}

TEST_F(ChainCheckTest, ADeletedFileRunningIntoAFileInUseIsDropped)
{
    // Two blocks give k = 1, so entry 4 is freed along with the head although it was marked in
    // use.
    cache(0, {{0xA0}, {0xA1, 2 * B, 4, "GONE"}, {}, {}, {0x52, 0, -1}});
    EXPECT_EQ(check(0, 1), 1u);
    EXPECT_EQ(cached(0, 1).state, 0xA0u);
    EXPECT_EQ(cached(0, 4).state, 0xA0u);
}

// A damaged card's link outside 0-14 ends the chain instead of indexing past the cache.
TEST_F(ChainCheckTest, DamagedLinksEndTheChain)
{
    // The first three chains end at the bad link before a mismatch is seen, so nothing changes. In
    // the last, entry 1 is a mismatch and freeing starts, but link 200 stops it after the head and
    // entry 1, which gives 2 * 32 bytes of allowed change.
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        uint32_t result, changed_entries;
    } cases[] = {
        {"head link 0x7FFF", {{0x51, 3 * B, 0x7FFF}}, 0, 0},
        {"head link 15", {{0x51, 3 * B, 15}}, 0, 0},
        {"link -2 in the chain", {{0x51, 3 * B, 1}, {0x52, 0, -2}}, 0, 0},
        {"link 200 while freeing", {{0x51, 3 * B, 1}, {0xA2, 0, 200}}, 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (uint32_t n = 0; n < 15; ++n)
            cache_entry(0, n, n < k.entries.size() ? k.entries[n] : Entry{});
        snapshot_ram();
        EXPECT_EQ(check(0, 0), k.result);
        expect_only_changed({{STACK - 0x100, 0x100}, {entry(0, 0), 32 * k.changed_entries}});
    }
}

} // namespace
} // namespace cardfs_test
