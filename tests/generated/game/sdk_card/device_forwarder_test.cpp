/*
 * Checks the forwarder that stands in for a device's routine: it searches the device table for the
 * name at DEVICE_NAME_TEXT, puts the saved routine back into the first matching entry and passes
 * the call on to that routine. Each test lays out a table and a flag word, then goes through
 * run(), which checks the forwarded arguments and the result. The forwarding takes place whether
 * or not an entry matches.
 */
#include "sdk_card_test.h"

#include <string>

namespace {

using namespace card_test;

constexpr uint32_t TABLE = 0x80070000, NAMES = 0x80071000, SAVED = 0x80052000, FLAG_WORD = 0x80060000;

class DeviceForwarderTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        poke_string(DEVICE_NAME_TEXT, "bu");
        poke_string(NAMES, "cdrom");
        poke_string(NAMES + 0x10, "bu");
        poke_string(NAMES + 0x20, "tty");
        poke(SAVED_DEVICE_ROUTINE, SAVED);
        // The routine's own result, 0x5AFE, must come back as the forwarder's V0.
        stub(SAVED, {{}, {0x5AFE}, {}, false});
        // Stands in for the text comparison with 0 for equal and 1 for different, the only
        // distinction the search needs.
        stub(CALL_TEXT_COMPARE, {[](CPUState& c) {
                                     c.gpr[psx::V0] = peek_string(c.gpr[psx::A0]) == peek_string(c.gpr[psx::A1]) ? 0 : 1;
                                 },
                                 {},
                                 {},
                                 false});
    }
    // entries' name words; the routine words hold 0x7777000i
    void table(std::initializer_list<uint32_t> names, uint32_t size)
    {
        // An entry is 80 bytes, with the name pointer at 0 and the routine at 0x34. The size in
        // bytes is given separately, so a test can declare fewer entries than it writes.
        uint32_t i = 0;
        for (uint32_t name : names) {
            poke(TABLE + 80 * i, name);
            poke(TABLE + 80 * i + 0x34, 0x77770000 + i);
            ++i;
        }
        poke(DEVICE_TABLE, TABLE);
        poke(DEVICE_TABLE_SIZE, size);
    }
    void run(uint32_t flag)
    {
        // The first argument points to the flag word. The forwarder turns a 0 there into 1 and
        // leaves other values alone.
        poke(FLAG_WORD, flag);
        ctx.gpr[psx::A0] = FLAG_WORD;
        ctx.gpr[psx::A1] = 0xA1;
        ctx.gpr[psx::A2] = 0xA2;
        ASSERT_EQ(call(DEVICE_FORWARDER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0x5AFEu);
        const std::vector<Call> fw = calls_to(SAVED);
        ASSERT_EQ(fw.size(), 1u);
        EXPECT_EQ(fw[0].a[0], FLAG_WORD);
        EXPECT_EQ(fw[0].a[1], 0xA1u);
        EXPECT_EQ(fw[0].a[2], 0xA2u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
};

TEST_F(DeviceForwarderTest, RestoresTheFirstMatchingEntryAndForwards)
{
    // The null name must be skipped without a comparison, and of the two matching entries only the
    // first may be restored.
    table({NAMES, 0, NAMES + 0x10, NAMES + 0x10}, 4 * 80);
    run(0);
    EXPECT_EQ(peek(FLAG_WORD), 1u);
    EXPECT_EQ(peek(TABLE + 0x34), 0x77770000u);
    EXPECT_EQ(peek(TABLE + 80 + 0x34), 0x77770001u);
    EXPECT_EQ(peek(TABLE + 160 + 0x34), SAVED);
    EXPECT_EQ(peek(TABLE + 240 + 0x34), 0x77770003u);  // behind the match: not compared
    EXPECT_EQ(count(CALL_TEXT_COMPARE), 2u);            // the empty entry is passed over
    EXPECT_EQ(calls[0].a[1], DEVICE_NAME_TEXT);
}

TEST_F(DeviceForwarderTest, ANonZeroFlagWordIsLeftAlone)
{
    table({NAMES + 0x10}, 80);
    run(7);
    EXPECT_EQ(peek(FLAG_WORD), 7u);
}

TEST_F(DeviceForwarderTest, SmallOrUnevenTablesCountWholeEntriesOnly)
{
    // The size divided by 80 rounds down, so 79 bytes hold no entry although a matching one lies
    // there.
    for (uint32_t size : {0u, 79u}) {
        calls.clear();
        table({NAMES + 0x10, NAMES + 0x10}, size);
        run(0);
        EXPECT_EQ(count(CALL_TEXT_COMPARE), 0u) << size;
        EXPECT_EQ(peek(TABLE + 0x34), 0x77770000u);
    }
    // 2 entries and a remainder: the third (matching) entry is not searched
    calls.clear();
    // 239 bytes make two whole entries.
    table({NAMES, NAMES + 0x20, NAMES + 0x10}, 2 * 80 + 79);
    run(0);
    EXPECT_EQ(count(CALL_TEXT_COMPARE), 2u);
    EXPECT_EQ(peek(TABLE + 160 + 0x34), 0x77770002u);
}

TEST_F(DeviceForwarderTest, NoMatchChangesNoEntryButStillForwards)
{
    table({NAMES, NAMES + 0x20}, 2 * 80);
    // Set before the snapshot, so that the same write inside run() does not show up as a change.
    poke(FLAG_WORD, 1);
    snapshot_ram();
    run(1);
    EXPECT_EQ(count(CALL_TEXT_COMPARE), 2u);
    expect_only_changed({{STACK - 0x60, 0x60}});
}

} // namespace
