/*
 * Checks that a module selection is turned, through a jump table, into a call of one set-up
 * routine, with the side choosing between two routines per entry. The fixture writes the table,
 * the main test enters by the normal call, and the last two tests enter the entry code directly.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t TABLE = 0x80011EE0;

class ModuleSetupTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        // Entries are 0x28 bytes apart. The reversed order makes the table matter: code that used
        // the selection itself as the entry number would fail.
        ObjectsTest::SetUp();
        // a synthetic table: selection i uses entry 12 - i
        for (uint32_t i = 0; i < 13; ++i)
            poke(TABLE + 4 * i, MODULE_ENTRIES + 0x28 * (12 - i));
    }
};

TEST_F(ModuleSetupTest, SelectionsReachTheirEntrysSetUpAddress)
{
    struct Case {
        uint32_t selection, side;
        uint32_t callee, ra;  // 0: nothing called
    };
    // The return address identifies the entry taken. For side 1 it is 0x800582C4 + 0x28 * entry,
    // so entry 5 gives 0x8005838C and entry 12 gives 0x800584A4. Side 2 behaves like side 1.
    // Selections 13 and 0xFFFFFFFF lie outside the 13 table words and call nothing.
    const Case cases[] = {
        {12, 0, 0x800AFD84, 0x800582B4},  // entry 0
        {12, 1, 0x80157D8C, 0x800582C4},
        {12, 2, 0x80157D8C, 0x800582C4},
        {0, 0, 0x800AFCD0, 0x80058494},   // entry 12
        {0, 1, 0x80157CD8, 0x800584A4},   // side 1 returns straight into the exit
        {7, 1, 0x801595B4, 0x8005838C},   // entry 5
        {13, 0, 0, 0},
        {0xFFFFFFFF, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selection << " side " << c.side);
        calls.clear();
        if (c.callee)
            stub_result(c.callee, 0xABC);
        // A leftover value in v0 shows that the 0 returned for a rejected selection is really set
        // by the routine.
        ctx.gpr[psx::V0] = 0x55;
        ctx.gpr[psx::A2] = 0x22;
        const uint32_t v0 = run(MODULE_SETUP, c.selection, c.side, 0x22);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        if (!c.callee) {
            EXPECT_EQ(v0, 0u);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].address, c.callee);
        EXPECT_EQ(calls[0].ra, c.ra);
        EXPECT_EQ(calls[0].a[0], c.selection);
        EXPECT_EQ(calls[0].a[1], c.side);
        EXPECT_EQ(calls[0].a[2], 0x22u);
        // The routine opens a 24-byte frame and saves its own return address at sp+16; a0 to a2
        // reach the callee unchanged.
        EXPECT_EQ(calls[0].sp, STACK - 24);
        EXPECT_EQ(peek(STACK - 24 + 16), STOP);
        EXPECT_EQ(v0, 0xABCu);  // the set-up routine's v0
    }
}

TEST_F(ModuleSetupTest, AnEntryStubEntersItsSelection)
{
    stub_result(0x80158DE8, 1);
    ctx.gpr[psx::SP] = STACK - 24;
    // The exit reloads its return address from sp+16 and releases 24 bytes, so both must be
    // prepared by hand here.
    poke(STACK - 24 + 16, STOP);
    ctx.gpr[psx::A1] = 1;
    // entering entry 11 directly (as the table jump does) with the frame already made
    EXPECT_EQ(resume(MODULE_ENTRIES + 0x28 * 11), Outcome::RETURNED);
    EXPECT_EQ(g_psx_last_fn_entry, MODULE_ENTRIES + 0x28 * 11);
    EXPECT_EQ(calls_to(0x80158DE8)[0].ra, 0x8005847Cu);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(ModuleSetupTest, TheSecondBodyIgnoresAnAddressThatIsNoEntry)
{
    snapshot_ram();
    ctx.pc = 0;
    const auto before = save_prefix();
    // An address 4 bytes into an entry matches no entry start, so registers, pc and memory must
    // all stay as they were.
    game_objects::module_entries(&ctx, MODULE_ENTRIES + 4);
    const auto after = save_prefix();
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(0, std::memcmp(before.words, after.words, sizeof before.words));
    expect_only_changed({});
}

} // namespace
