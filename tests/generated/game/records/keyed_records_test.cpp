/*
 * Runs the routines of a 64-entry key table in emulated RAM and checks both what they return in
 * registers and what they leave in memory. SetUp empties the table, then tests register keys under
 * a group, attach values, look them up and release them by key or by group. The total and the
 * per-group byte counters are read straight from RAM, so a routine that updates an entry but not
 * its counters is caught. Errors appear as calls to a stubbed fatal screen that does not return to
 * its caller, which fatal_message() turns into a message number.
 */
#include "generated/game/records/records.h"

#include "routine_fixture.h"

namespace {

using namespace routine_test;
using namespace game_records;

constexpr uint32_t TOTAL = GameRoutineTest::GP + KEYED_TOTAL_GP;
// One byte per group, packed four to a word, so clearing the word clears groups 0 to 3 together.
constexpr uint32_t GROUP_COUNTS = GameRoutineTest::GP + KEYED_GROUP_COUNT_GP;
constexpr uint32_t LOAD_ADDRESSES = 0x8007CF58;  // the scene loader's per-index words

// An entry holds the key word at +0, the value halfword at +4 and the group halfword at +6. A free
// entry is all ones in both words.
uint32_t entry(uint32_t i) { return KEYED_TABLE + KEYED_ENTRY_SIZE * i; }

class KeyedRecordsTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // The final true makes the stub escape instead of returning, so a call that reaches it
        // ends as ESCAPED. The reset below must come after the base SetUp, which prepares the
        // machine.
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        ASSERT_EQ(call(KEYED_RESET), Outcome::RETURNED);
    }

    Outcome run(uint32_t routine, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0)
    {
        // All three argument registers are written on each call, so an omitted argument is zero
        // and not a leftover of the call before.
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        return call(routine);
    }
    void add(uint32_t key, uint32_t group) { ASSERT_EQ(run(KEYED_REGISTER, key, group), Outcome::RETURNED); }
    void set_value(uint32_t key, uint32_t value, uint32_t group)
    {
        ASSERT_EQ(run(KEYED_SET_VALUE, key, value, group), Outcome::RETURNED);
    }
    // v0 of a look-up that returns.
    uint32_t ask(uint32_t routine, uint32_t key, uint32_t group = 0)
    {
        EXPECT_EQ(run(routine, key, group), Outcome::RETURNED);
        return ctx.gpr[psx::V0];
    }
    // The message of the fatal screen a call ends in (0: none).
    uint32_t fatal_message(uint32_t routine, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0)
    {
        // Earlier calls are dropped so that the count below belongs to this call alone.
        calls.clear();
        const Outcome o = run(routine, a0, a1, a2);
        if (count(FATAL_SCREEN) == 0)
            return 0;
        EXPECT_EQ(o, Outcome::ESCAPED);
        EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
        return calls_to(FATAL_SCREEN)[0].a[0];
    }
    uint32_t group_count(uint32_t g) { return peek_byte(GROUP_COUNTS + g); }
};

TEST_F(KeyedRecordsTest, ResetFreesEveryEntryAndClearsTheCounters)
{
    // 130 words are 520 bytes, two words more than the 512-byte table, so a reset that runs past
    // entry 63 would wipe the pattern checked at entry(64).
    for (uint32_t i = 0; i < 130; ++i)
        poke(entry(0) + 4 * i, 0x12345678);
    poke(TOTAL, 9);
    poke(GROUP_COUNTS, 0x01020304);
    // A guard word just below the table; the changed-range check at the end covers it.
    poke(KEYED_TABLE - 4, 0xAAAAAAAA);
    snapshot_ram();
    ASSERT_EQ(call(KEYED_RESET), Outcome::RETURNED);
    for (uint32_t i = 0; i < KEYED_ENTRIES; ++i) {
        EXPECT_EQ(peek(entry(i)), 0xFFFFFFFFu) << i;
        EXPECT_EQ(peek(entry(i) + 4), 0xFFFFFFFFu) << i;
    }
    EXPECT_EQ(peek(TOTAL), 0u);
    EXPECT_EQ(peek(GROUP_COUNTS), 0u);
    EXPECT_EQ(peek(entry(64)), 0x12345678u);  // MatchState's first word
    // Eight bytes from the total take in both the total and the group counters.
    expect_only_changed({{KEYED_TABLE, 0x200}, {TOTAL, 8}});
}

TEST_F(KeyedRecordsTest, SixtyFourRegistrationsFitAndTheSixtyFifthIsFatal)
{
    for (uint32_t k = 0; k < 64; ++k)
        add(0x100 + k, k % 4);
    EXPECT_EQ(peek(TOTAL), 64u);
    for (uint32_t g = 0; g < 4; ++g)
        EXPECT_EQ(group_count(g), 16u);
    // The last key is 0x100 + 63 = 0x13F and its group is 63 % 4 = 3. The value half stays 0xFFFF
    // until a value is set.
    EXPECT_EQ(peek(entry(63)), 0x13Fu);
    EXPECT_EQ(peek_half(entry(63) + 6), 3u);
    EXPECT_EQ(peek_half(entry(63) + 4), 0xFFFFu);
    EXPECT_EQ(fatal_message(KEYED_REGISTER, 0x200, 0), MSG_TABLE_FULL);
    // The refused registration leaves the table usable: the last accepted key is still found at
    // index 63.
    EXPECT_EQ(ask(KEYED_INDEX, 0x13F), 63u);
}

TEST_F(KeyedRecordsTest, RegistrationKeepsTheFrameRegistersAndStack)
{
    // MIPS callers expect s0 and s1 to survive a call. The routine's 32-byte frame stays readable
    // below the stack pointer after it returns, so the saved s0 can be checked at +16 and the
    // return address at +24.
    ctx.gpr[psx::S0] = 0x5050;
    ctx.gpr[psx::S1] = 0x5151;
    add(7, 2);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);
    EXPECT_EQ(ctx.gpr[psx::S1], 0x5151u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(peek(STACK - 32 + 16), 0x5050u);
    EXPECT_EQ(peek(STACK - 32 + 24), STOP);
}

TEST_F(KeyedRecordsTest, LifeCycleOfGroupsValuesAndLookUps)
{
    // The scene loader's word for index 1 is planted because releasing group 3 frees entry 1; the
    // release must leave this word alone.
    poke(LOAD_ADDRESSES + 4 * 1, 0x80123456);
    add(10, 2);   // 0
    add(20, 3);   // 1
    add(30, 3);   // 2
    add(20, 0);   // 3: a duplicate key takes a second entry
    add(40, 1);   // 4
    set_value(10, 0x7FCA, 2);
    // Key 20 sits in entries 1 and 3, and the group argument decides which of them receives the
    // value.
    set_value(20, 0x0111, 0);  // the group-0 copy
    set_value(20, 0x0222, 3);
    set_value(30, 0x8001, 3);
    EXPECT_EQ(peek(TOTAL), 5u);
    EXPECT_EQ((std::vector<uint32_t>{group_count(0), group_count(1), group_count(2), group_count(3)}),
              (std::vector<uint32_t>{1, 1, 1, 2}));

    struct Ask {
        uint32_t routine, key, group, expected;
    };
    for (const Ask& a : std::vector<Ask>{
             {KEYED_INDEX, 20, 0, 1},          // the lower-indexed entry
             {KEYED_GROUP_INDEX, 20, 0, 3},    // the first entry of the group
             {KEYED_GROUP_INDEX, 20, 3, 1},
             {KEYED_VALUE, 20, 0, 0x0222},     // the lower-indexed entry's value
             {KEYED_VALUE, 10, 0, 0x7FCA},
             {KEYED_VALUE, 30, 0, 0xFFFF8001}, // sign-extended
             {KEYED_INDEX, 40, 0, 4},
         })
        EXPECT_EQ(ask(a.routine, a.key, a.group), a.expected) << std::hex << a.routine << " " << a.key;

    // Entries 1 and 2 are in group 3, so the total drops from 5 to 3 and the other groups keep
    // their counts.
    ASSERT_EQ(run(KEYED_RELEASE_GROUP, 3), Outcome::RETURNED);
    EXPECT_EQ(peek(TOTAL), 3u);
    EXPECT_EQ(group_count(3), 0u);
    EXPECT_EQ(group_count(2), 1u);
    for (uint32_t i : {1u, 2u}) {
        EXPECT_EQ(peek(entry(i)), 0xFFFFFFFFu);
        EXPECT_EQ(peek(entry(i) + 4), 0xFFFFFFFFu);
    }
    EXPECT_EQ(peek(LOAD_ADDRESSES + 4), 0x80123456u);
    EXPECT_EQ(ask(KEYED_VALUE, 20), 0x0111u);  // now the group-0 copy
    add(50, 3);
    EXPECT_EQ(ask(KEYED_INDEX, 50), 1u);       // the lowest free index
    // Releases do not compact the table: key 40 keeps index 4, so indices handed out earlier stay
    // valid.
    EXPECT_EQ(ask(KEYED_INDEX, 40), 4u);
}

TEST_F(KeyedRecordsTest, MissingKeysAndValuesAreFatal)
{
    add(5, 1);
    struct Case {
        uint32_t routine, a0, a1, a2, message;
    };
    // A message of 0 means the call must return normally. A value half of 0xFFFF counts as no
    // value, which is why a registered key without a value and a free entry end in the same
    // message.
    for (const Case& c : std::vector<Case>{
             {KEYED_INDEX, 6, 0, 0, MSG_KEY_MISSING},
             {KEYED_INDEX, 0x0000FFFF, 0, 0, MSG_KEY_MISSING},  // not the key -1
             {KEYED_GROUP_INDEX, 5, 2, 0, MSG_KEY_MISSING},
             {KEYED_VALUE, 6, 0, 0, MSG_KEY_MISSING},
             {KEYED_VALUE, 5, 0, 0, MSG_NO_VALUE},          // registered, value never set
             {KEYED_VALUE, 0xFFFFFFFF, 0, 0, MSG_NO_VALUE}, // -1 finds the first free entry
             {KEYED_RELEASE_KEY, 6, 0, 0, MSG_RELEASE_MISSING},
             {KEYED_INDEX, 5, 0, 0, 0},
             {KEYED_GROUP_INDEX, 5, 1, 0, 0},
         })
        EXPECT_EQ(fatal_message(c.routine, c.a0, c.a1, c.a2), c.message) << std::hex << c.routine;
    EXPECT_EQ(ask(KEYED_INDEX, 0xFFFFFFFF), 1u);
}

TEST_F(KeyedRecordsTest, SingleKeyReleaseFreesOnlyTheFirstEntry)
{
    add(9, 0);
    add(9, 1);
    add(11, 1);
    // Entry 0 is the lower of the two entries with key 9. Its group 0 counter falls to 0, while
    // group 1 keeps both its entries, and the next look-up of 9 moves on to index 1.
    ASSERT_EQ(run(KEYED_RELEASE_KEY, 9), Outcome::RETURNED);
    EXPECT_EQ(peek(entry(0)), 0xFFFFFFFFu);
    EXPECT_EQ(peek(entry(0) + 4), 0xFFFFFFFFu);
    EXPECT_EQ(peek(TOTAL), 2u);
    EXPECT_EQ(group_count(0), 0u);
    EXPECT_EQ(group_count(1), 2u);
    EXPECT_EQ(ask(KEYED_INDEX, 9), 1u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(KeyedRecordsTest, GroupReleaseUsesSixteenBitsAndTheLookUpsTheWholeWord)
{
    add(1, 3);
    add(2, 0x00010003);  // group half 3, no group count
    EXPECT_EQ(group_count(3), 1u);
    EXPECT_EQ(peek_half(entry(1) + 6), 3u);
    // The stored group is the halfword 3, which does not equal the whole word 0x00010003, so the
    // look-up misses although key 1 is registered.
    EXPECT_EQ(fatal_message(KEYED_GROUP_INDEX, 1, 0x00010003), MSG_KEY_MISSING);
    snapshot_ram();
    set_value(1, 0x44, 0x00010003);
    // Setting a value with a group that does not match returns without a fatal screen and touches
    // nothing but its own stack.
    expect_only_changed({{STACK - 0x40, 0x40}});
    ASSERT_EQ(run(KEYED_RELEASE_GROUP, 0x00010003), Outcome::RETURNED);
    EXPECT_EQ(peek(TOTAL), 0u);
    EXPECT_EQ(group_count(3), 0xFFu);  // two group-3 entries released, one counted in
    EXPECT_EQ(peek(entry(1)), 0xFFFFFFFFu);
}

TEST_F(KeyedRecordsTest, RegistrationWithNoFreeEntryBelowSixtyFourWritesNothing)
{
    for (uint32_t i = 0; i < KEYED_ENTRIES; ++i)
        poke_words(entry(i), {i, 0x00020005});
    // The fatal check goes by the total and not by the entries: with 10 recorded, the routine
    // searches for a free entry, finds none and returns.
    poke(TOTAL, 10);
    snapshot_ram();
    add(77, 2);
    EXPECT_EQ(count(FATAL_SCREEN), 0u);
    expect_only_changed({{STACK - 32, 32}});
}

} // namespace
