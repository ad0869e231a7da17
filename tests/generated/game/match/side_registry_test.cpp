/*
 * Tests how objects are entered into and removed from a side's two stores: the 64-word table,
 * whose index is the object's slot, and the 20-word list at +0x5C of the side entry. Registration
 * takes the first free word of each and writes the slot into the object at +0x4C; unregistering
 * goes from the slot back to the object. As the list is shorter than the table, it fills up first,
 * and either one being full ends on the fatal screen.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t ENTRY1 = 0x8009131C, TABLE1 = 0x800919C8;

class SideRegistryTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // The screen does not return here, so a call that reaches it ends as ESCAPED.
        stub(FATAL_SCREEN, {{}, {}, {}, true});
    }
    static uint32_t object(uint32_t i) { return OBJECTS + OBJECT_SIZE * (2 + i); }
    uint32_t register_object(uint32_t side, uint32_t obj) { return run(REGISTER_OBJECT, {side, obj}); }
};

TEST_F(SideRegistryTest, RegistrationTakesFirstFreeSlotAndListWord)
{
    poke_half(object(0) + 0x4C, 0x7777);
    snapshot_ram();
    EXPECT_EQ(register_object(1, object(0)), 0u);
    EXPECT_EQ(peek(TABLE1), object(0));
    EXPECT_EQ(peek(ENTRY1 + 0x5C), object(0));
    EXPECT_EQ(peek_half(object(0) + 0x4C), 0u);
    expect_only_changed({{TABLE1, 4}, {ENTRY1 + 0x5C, 4}, {object(0) + 0x4C, 2}, {STACK - 0x20, 0x20}});

    EXPECT_EQ(register_object(1, object(1)), 1u);
    EXPECT_EQ(register_object(1, object(2)), 2u);
    // Unregistering slot 1 frees its table word and list word; both are reused first.
    snapshot_ram();
    run(UNREGISTER_OBJECT, {1, 1});
    EXPECT_EQ(peek(TABLE1 + 4), 0u);
    EXPECT_EQ(peek(ENTRY1 + 0x60), 0u);
    EXPECT_EQ(peek_half(object(1) + 0x4C), 0xFFFFu);
    expect_only_changed({{TABLE1 + 4, 4}, {ENTRY1 + 0x60, 4}, {object(1) + 0x4C, 2}});
    EXPECT_EQ(register_object(1, object(3)), 1u);
    EXPECT_EQ(peek(ENTRY1 + 0x60), object(3));
    EXPECT_EQ(peek(0x80091270 + 0x5C), 0u);  // side 0 untouched
    EXPECT_EQ(count(FATAL_SCREEN), 0u);
}

TEST_F(SideRegistryTest, UnregisterClearsOnlyTheFirstListWordOfTheObject)
{
    // Slot and list position need not match: the object sits in slot 5 but at list words 1 and 2,
    // so the list has to be searched by object.
    poke(TABLE1 + 4 * 5, object(0));
    poke_words(ENTRY1 + 0x5C, {object(1), object(0), object(0)});
    run(UNREGISTER_OBJECT, {1, 5});
    EXPECT_EQ(peek(ENTRY1 + 0x5C), object(1));
    EXPECT_EQ(peek(ENTRY1 + 0x60), 0u);
    EXPECT_EQ(peek(ENTRY1 + 0x64), object(0));
}

TEST_F(SideRegistryTest, UnregisteringAFreeSlotWritesAtAddress0x4C)
{
    poke(0x4C, 0x12345678);
    snapshot_ram();
    run(UNREGISTER_OBJECT, {0, 7});
    EXPECT_EQ(peek(0x4C), 0x1234FFFFu);  // the guest's own store through a null object
    expect_only_changed({{0x4C, 2}});
}

TEST_F(SideRegistryTest, TheTwentyFirstRegistrationEndsOnTheListFullScreen)
{
    // Fills all 20 list words while the table still has 44 free.
    for (uint32_t i = 0; i < 20; ++i)
        ASSERT_EQ(register_object(0, object(i)), i);
    // Calls directly, because run() expects a normal return with sp balanced.
    ctx.gpr[psx::A0] = 0;
    ctx.gpr[psx::A1] = object(20);
    ASSERT_EQ(call(REGISTER_OBJECT), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x800113F0u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
    EXPECT_EQ(peek(0x800913C8 + 4 * 20), object(20));  // the slot was taken first

    // Should the screen return, the slot is kept and stored into the object.
    stub(FATAL_SCREEN, {});
    // The escaped call never unwound its frame, so sp has to be put back by hand.
    ctx.gpr[psx::SP] = STACK;
    // Slot 20 is still held from the escaped call, so this one gets 21.
    EXPECT_EQ(run(REGISTER_OBJECT, {0, object(20)}), 21u);
    EXPECT_EQ(peek_half(object(20) + 0x4C), 21u);
}

TEST_F(SideRegistryTest, AFullTableEndsOnTheTableFullScreen)
{
    for (uint32_t i = 0; i < 64; ++i)
        poke(0x800913C8 + 4 * i, object(0));
    snapshot_ram();
    ctx.gpr[psx::A0] = 0;
    ctx.gpr[psx::A1] = object(1);
    ASSERT_EQ(call(REGISTER_OBJECT), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x80011404u);

    stub(FATAL_SCREEN, {});
    ctx.gpr[psx::SP] = STACK;
    // A full table gives -1, and nothing but the stack is written: neither the list nor the
    // object's slot halfword.
    EXPECT_EQ(run(REGISTER_OBJECT, {0, object(1)}), 0xFFFFFFFFu);
    expect_only_changed({{STACK - 0x20, 0x20}});
}

} // namespace
