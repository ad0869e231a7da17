/*
 * Exercises the routines around the flag halfword at +0x4A of a side's entry: setters and tests
 * for single bits, the switch that marks records and frees objects, the mode routine that combines
 * several of these, and the motion stop. Bit 0x1 is contact, 0x2 the switch, and 0x4 and 0x8 have
 * their own setters. Stubs for marking and freeing change memory and leave a call record, so the
 * tests can check effects as well as order. An argument turns a bit on just when it equals 1; 2
 * and 0xFFFFFFFF count as off.
 */
#include "reaction_rig.h"

namespace {

using namespace reaction_rig;

uint32_t flags_of(uint32_t side) { return entry_of(side) + 0x4A; }

class SideFlagsTest : public ReactionTest {
protected:
    // Objects in the order they were freed, collected by the stub below.
    std::vector<uint32_t> freed;
    void SetUp() override
    {
        ReactionTest::SetUp();
        // ORs a visible bit into the record, so a test can see that existing bits at +0x30 survive
        // the marking.
        stub(MARK_RECORD, {[](CPUState& c) { poke_half(c.gpr[psx::A0] + 0x30, peek_half(c.gpr[psx::A0] + 0x30) | 0x40); },
                           {}, {}, false});
        // The free empties the slot that names the object (the registry's part of it).
        stub(FREE_OBJECT, {[this](CPUState& c) {
                               const uint32_t object = c.gpr[psx::A0];
                               freed.push_back(object);
                               for (uint32_t side : {0u, 1u})
                                   for (uint32_t i = 0; i < 20; ++i)
                                       if (peek(entry_of(side) + 0x5C + 4 * i) == object)
                                           poke(entry_of(side) + 0x5C + 4 * i, 0);
                           },
                           {}, {}, false});
    }
};

TEST_F(SideFlagsTest, SettersTouchTheirBitOnlyAndTakeExactlyOneAsOn)
{
    const std::pair<uint32_t, uint32_t> setters[] = {
        {SET_CONTACT_FLAG, 0x1}, {SET_FLAG_4, 0x4}, {SET_FLAG_8, 0x8}};
    for (const auto& [entry, bit] : setters) {
        for (uint32_t side : {0u, 1u}) {
            // Pairs of old halfword and a1. Starting from 0xFFFF exposes a setter that clears too
            // much, starting from 0 one that sets too much.
            for (const auto& [before, a1] : {std::pair{0x0000u, 1u}, {0xFFFFu, 1u}, {0xFFFFu, 0u},
                                             {0x0000u, 0u}, {0xFFFFu, 2u}, {0xFFFFu, 0xFFFFFFFFu}}) {
                poke_half(flags_of(side), before);
                // The other side holds a mixed pattern that has to survive.
                poke_half(flags_of(1 - side), 0x5A5A);
                run(entry, {side, a1});
                EXPECT_EQ(peek_half(flags_of(side)), a1 == 1 ? (before | bit) : (before & ~bit))
                    << std::hex << entry << " " << before << " " << a1;
                EXPECT_EQ(peek_half(flags_of(1 - side)), 0x5A5Au);
            }
        }
    }
}

TEST_F(SideFlagsTest, ContactBitOnZeroesTheDelayCountOffClearsTheMatchFlag)
{
    for (uint32_t side : {0u, 1u}) {
        // On and off have different side effects: on zeroes this count and keeps the match flag,
        // off keeps the count and clears the match flag.
        poke_half(record_of(side) + 0x2C8, 7);
        poke_byte(MATCH_FLAG, 1);
        snapshot_ram();
        run(SET_CONTACT_FLAG, {side, 1});
        EXPECT_EQ(peek_half(record_of(side) + 0x2C8), 0u);
        EXPECT_EQ(peek_byte(MATCH_FLAG), 1u);
        expect_only_changed({{flags_of(side), 2}, {record_of(side) + 0x2C8, 2}});

        poke_half(record_of(side) + 0x2C8, 7);
        snapshot_ram();
        run(SET_CONTACT_FLAG, {side, 2});
        EXPECT_EQ(peek_half(record_of(side) + 0x2C8), 7u);
        EXPECT_EQ(peek_byte(MATCH_FLAG), 0u);
        expect_only_changed({{flags_of(side), 2}, {MATCH_FLAG, 1}});
    }
}

TEST_F(SideFlagsTest, TestsLookAtTheirOwnBit)
{
    const std::pair<uint32_t, uint32_t> tests[] = {
        {HAS_CONTACT_FLAG, 0x1}, {HAS_SWITCH, 0x2}, {HAS_FLAG_4, 0x4}, {HAS_FLAG_8, 0x8}};
    for (uint32_t side : {0u, 1u}) {
        for (uint32_t half : {0xFFFFu, 0xFFF0u, 0x1u, 0x2u, 0x4u, 0x8u, 0x0u}) {
            poke_half(flags_of(side), half);
            // The other side gets the inverse bits, so a test that read the wrong side would give
            // the opposite answer.
            poke_half(flags_of(1 - side), ~half & 0xFFFF);
            for (const auto& [entry, bit] : tests)
                EXPECT_EQ(run(entry, {side}), (half & bit) ? 1u : 0u) << std::hex << entry << " " << half;
        }
    }
}

TEST_F(SideFlagsTest, MatchFlagByteAndEmptyRoutine)
{
    // Stored as a byte and read back unsigned: 0x1FF gives 255.
    run(SET_MATCH_FLAG, {0x1FF});
    EXPECT_EQ(peek_byte(MATCH_FLAG), 0xFFu);
    EXPECT_EQ(run(GET_MATCH_FLAG), 255u);
    snapshot_ram();
    ctx.gpr[psx::V0] = 0x1234;
    EXPECT_EQ(run(EMPTY_FLAG_ROUTINE), 0x1234u);
    expect_only_changed({});
}

TEST_F(SideFlagsTest, SwitchOnMarksClearsAndFreesTheModeObjects)
{
    // Slots of side 1 (the side object's byte +0x58 names it, whatever a0).
    const uint32_t modes[] = {0x04, 0x02, 0x10, 0x40, 0x80, 0x08, 0x20, 0x6A, 0x95};
    // The mask 0x6A selects modes 0x02, 0x08, 0x20 and 0x40, so five of the nine objects are
    // expected here. 0x95 is its complement and must be kept, though four bits are set in it.
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 9; ++i) {
        const uint32_t object = 0x800A0000 + 0x100 * i;
        poke(object, modes[i]);
        // Uses slots 0, 2, 4 up to 16, so the walk has to step over empty slots and not stop at
        // the first.
        poke(entry_of(1) + 0x5C + 8 * i, object);  // every other slot empty
        if (modes[i] & 0x6A)
            expected.push_back(object);
    }
    poke_byte(object_of(0) + 0x58, 1);
    // Seeds both sides, since switching one side on clears these two words for both.
    for (uint32_t side : {0u, 1u})
        for (uint32_t off : {0x4Cu, 0x50u})
            poke(entry_of(side) + off, 0x10);
    poke_half(flags_of(0), 0x0101);
    poke_half(record_of(0) + 0x30, 0x0001);
    poke_half(record_of(1) + 0x30, 0x0002);

    run(SIDE_SWITCH, {0, 1});
    EXPECT_EQ(freed, expected);
    EXPECT_EQ(calls_to(MARK_RECORD).size(), 2u);
    EXPECT_EQ(calls_to(MARK_RECORD)[0].a[0], record_of(0));
    EXPECT_EQ(calls_to(MARK_RECORD)[1].a[0], record_of(1));
    EXPECT_EQ(peek_half(record_of(0) + 0x30), 0x41u);
    EXPECT_EQ(peek_half(record_of(1) + 0x30), 0x42u);
    for (uint32_t side : {0u, 1u})
        for (uint32_t off : {0x4Cu, 0x50u})
            EXPECT_EQ(peek(entry_of(side) + off), 0u);
    // Switching on writes 0xFE here and switching off 0xFF. The flag halfword gains just bit 0x2,
    // from 0x0101 to 0x0103.
    EXPECT_EQ(peek_half(entry_of(0) + 0x3A), 0xFEu);
    EXPECT_EQ(peek_half(flags_of(0)), 0x0103u);
    // The marks and the frees come before nothing else: the calls are in this order.
    ASSERT_GE(calls.size(), 3u);
    // Both records are marked before the first object is freed.
    EXPECT_EQ(calls[0].address, MARK_RECORD);
    EXPECT_EQ(calls[1].address, MARK_RECORD);
    EXPECT_EQ(calls[2].address, FREE_OBJECT);
}

TEST_F(SideFlagsTest, SwitchOnWithEmptySlotsAndSwitchOff)
{
    poke_byte(object_of(1) + 0x58, 1);
    poke_half(flags_of(1), 0x00F0);
    // Marking does not depend on having objects to free: with all slots empty both records are
    // still marked.
    run(SIDE_SWITCH, {1, 1});
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(count(MARK_RECORD), 2u);
    EXPECT_EQ(peek_half(flags_of(1)), 0x00F2u);
    EXPECT_EQ(peek_half(entry_of(1) + 0x3A), 0xFEu);

    // Off (2 counts as off): reaction 0xFF and the bit cleared, nothing else.
    calls.clear();
    poke(entry_of(1) + 0x4C, 0x0F);
    // An object whose mode would be freed by switching on is put in a slot; switching off must
    // leave it, and the word at +0x4C, untouched.
    poke(entry_of(1) + 0x5C, 0x800A0000);
    poke(0x800A0000, 0x6A);
    snapshot_ram();
    run(SIDE_SWITCH, {1, 2});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(peek_half(entry_of(1) + 0x3A), 0xFFu);
    EXPECT_EQ(peek_half(flags_of(1)), 0x00F0u);
    expect_only_changed({{entry_of(1) + 0x3A, 2}, {flags_of(1), 2}, {STACK - 0x20, 0x20}});
}

TEST_F(SideFlagsTest, SideModeSetRunsTheSwitchAndBothBits)
{
    // a2 drives the contact bit and a3 bit 0x4, which also stops the motion when a3 is 1. From
    // 0x00F5, a2 = 2 and a3 = 0 clear both bits and give 0x00F0.
    struct Case {
        uint32_t a2, a3, flags_after;
        bool stopped;
    } cases[] = {
        {1, 1, 0x00F5, true}, {0, 1, 0x00F4, true}, {2, 0, 0x00F0, false}, {1, 0xFFFFFFFF, 0x00F1, false},
    };
    for (const Case& c : cases) {
        for (uint32_t side : {0u, 1u}) {
            calls.clear();
            const uint32_t record = record_of(side);
            poke_byte(object_of(side) + 0x58, side);
            poke_half(flags_of(side), 0x00F4 | 0x1);
            poke_half(flags_of(1 - side), 0x0F0F);
            poke_half(record + 0x2C8, 9);
            poke(record + 0xFC, 1);
            poke(record + 0x100, 2);
            poke(record + 0x108, 3);
            poke(record + 0x114, 9);
            poke_byte(MATCH_FLAG, 1);
            for (uint32_t s : {0u, 1u})
                for (uint32_t off : {0x4Cu, 0x50u})
                    poke(entry_of(s) + off, 0x10);
            // The second argument is 0, so the switch part runs as off in all cases.
            run(SET_SIDE_MODE, {side, 0, c.a2, c.a3});
            // Switching off marks nothing by itself, as the test above shows, so these two marks
            // and the cleared words below come from the mode routine's other work.
            EXPECT_EQ(count(MARK_RECORD), 2u);
            EXPECT_EQ(peek_half(entry_of(side) + 0x3A), 0xFFu);  // the switch, off
            EXPECT_EQ(peek_half(flags_of(side)), c.flags_after) << c.a2 << " " << c.a3;
            EXPECT_EQ(peek_half(flags_of(1 - side)), 0x0F0Fu);
            // Shows the contact setter's side effects: with a2 = 1 the count is zeroed and the
            // match flag kept, otherwise the reverse.
            EXPECT_EQ(peek_half(record + 0x2C8), c.a2 == 1 ? 0u : 9u);
            EXPECT_EQ(peek_byte(MATCH_FLAG), c.a2 == 1 ? 1u : 0u);
            for (uint32_t s : {0u, 1u})
                for (uint32_t off : {0x4Cu, 0x50u})
                    EXPECT_EQ(peek(entry_of(s) + off), 0u);
            EXPECT_EQ(peek(record + 0xFC), c.stopped ? 0u : 1u);
            EXPECT_EQ(peek(record + 0x100), c.stopped ? 0u : 2u);
            EXPECT_EQ(peek(record + 0x108), c.stopped ? 0u : 3u);
            EXPECT_EQ(peek(record + 0x114), c.stopped ? 8u : 9u);
        }
    }
}

TEST_F(SideFlagsTest, MotionStopClearsBitZeroOfTheMotionWordOnly)
{
    // Pairs of motion word before and after: 5 becomes 4 and an already even 0 stays 0, so the
    // other bits are preserved.
    for (const auto& [before, after] : {std::pair{5u, 4u}, {9u, 8u}, {0u, 0u}, {0xFFFFFFFFu, 0xFFFFFFFEu}}) {
        const uint32_t record = record_of(1);
        poke(record + 0xFC, 1);
        poke(record + 0x100, 2);
        poke(record + 0x108, 3);
        poke(record + 0x114, before);
        snapshot_ram();
        run(STOP_MOTION, {1});
        EXPECT_EQ(peek(record + 0x114), after);
        EXPECT_EQ(peek(record + 0xFC) | peek(record + 0x100) | peek(record + 0x108), 0u);
        // The 8 bytes cover +0xFC and +0x100; the word at +0x104 lies between the cleared fields
        // and must not change.
        expect_only_changed({{record + 0xFC, 8}, {record + 0x108, 4}, {record + 0x114, 4}});
    }
}

} // namespace
