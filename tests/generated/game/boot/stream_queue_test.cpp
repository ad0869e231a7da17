/*
 * Checks how a play request is written into the two-slot ring that the stream player reads, and
 * how the ring is reset. The queue routine joins prefix, name and ";1" at the start of the write
 * slot, stores four words from offset 0xEC and then flips the write index. The helper sets up the
 * arguments and runs it, and the tests inspect the slot, the indices and the memory left
 * untouched.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <string>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t NAME = 0x80100000;

class StreamQueueTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        stub(PRINT, {});
    }

    // The first four arguments go in a0 to a3 and the fifth at stack offset 16, as the MIPS
    // calling convention demands. The defaults all differ, so a field stored in the wrong place
    // shows up.
    Outcome queue(const std::string& prefix, const std::string& name, uint32_t start = 0x11111111,
                  uint32_t length = 0x22222222, uint32_t channel = 0x33333333, uint32_t loop = 0x44444444)
    {
        poke_string(STREAM_PREFIX, prefix);
        poke_string(NAME, name);
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::A0] = NAME;
        ctx.gpr[psx::A1] = start;
        ctx.gpr[psx::A2] = length;
        ctx.gpr[psx::A3] = channel;
        poke(STACK + 16, loop);
        return call(STREAM_QUEUE);
    }

    static uint32_t slot(uint32_t i) { return STREAM_BASE + 256 * i; }
};

TEST_F(StreamQueueTest, ShortPathAndFieldsGoIntoTheWriteSlot)
{
    // These are the same values that queue() writes again, so its own setup does not count as a
    // change against the snapshot.
    poke_string(STREAM_PREFIX, "P");
    poke_string(NAME, "N");
    poke(STACK + 16, 1);
    snapshot_ram();
    ASSERT_EQ(queue("P", "N", 5, 100, 0x0102, 1), Outcome::RETURNED);
    // Read as a little-endian word, the bytes 0x50, 0x4E, 0x3B and 0x31 are "PN;1".
    EXPECT_EQ(peek(slot(0)), 0x313B4E50u);
    EXPECT_EQ(peek_byte(slot(0) + 4), 0u);
    EXPECT_EQ(peek(slot(0) + 0xEC), 5u);
    EXPECT_EQ(peek(slot(0) + 0xF0), 100u);
    EXPECT_EQ(peek(slot(0) + 0xF4), 0x0102u);
    EXPECT_EQ(peek(slot(0) + 0xF8), 1u);
    EXPECT_EQ(peek(STREAM_WRITE), 1u);
    EXPECT_EQ(count(PRINT), 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The last range is the routine's own stack frame below STACK.
    expect_only_changed({{slot(0), 5}, {slot(0) + 0xEC, 16}, {STREAM_WRITE, 4}, {STACK - 24, 24}});
}

TEST_F(StreamQueueTest, SecondSlotAndFullRing)
{
    // The write index wraps from 1 to 0 and meets the read index, but slot 1 has already been
    // filled by then.
    poke(STREAM_WRITE, 1);
    poke(STREAM_READ, 0);
    ASSERT_EQ(queue("D\\", "S.XA", 7, 8, 9, 0), Outcome::RETURNED);
    EXPECT_EQ(peek_string(slot(1)), "D\\S.XA;1");
    EXPECT_EQ(peek(slot(1) + 0xF8), 0u);
    EXPECT_EQ(peek(STREAM_WRITE), 0u);
    ASSERT_EQ(count(PRINT), 1u);  // caught up with the read index: message, request kept
    EXPECT_EQ(calls_to(PRINT)[0].a[0], STREAM_RING_FULL_TEXT);
    EXPECT_EQ(peek(slot(0)), 0u);
}

TEST_F(StreamQueueTest, EmptyPrefixStoresItsZeroThenTheName)
{
    poke(slot(0), 0xFFFFFFFF);
    // The name must begin at offset 0, over the terminator of the empty prefix; otherwise the
    // string would read as empty.
    ASSERT_EQ(queue("", "AB"), Outcome::RETURNED);
    EXPECT_EQ(peek_string(slot(0)), "AB;1");
}

struct LengthCase {
    uint32_t prefix, name;
};

class StreamQueueLengthTest : public StreamQueueTest, public ::testing::WithParamInterface<LengthCase> {};

// Up to 0xEC characters of prefix and name; ";1" and the zero follow, and the start word
// written afterwards overwrites whatever of them reaches offset 0xEC.
TEST_P(StreamQueueLengthTest, LongPathsAreCutAndTheStartWordWins)
{
    const LengthCase c = GetParam();
    ASSERT_EQ(queue(std::string(c.prefix, 'p'), std::string(c.name, 'n'), 0xA1A2A3A4), Outcome::RETURNED);
    const uint32_t n = std::min(c.prefix + c.name, PATH_LIMIT);
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_EQ(peek_byte(slot(0) + i), i < c.prefix ? uint32_t('p') : uint32_t('n')) << i;
    const uint8_t suffix[3] = {';', '1', 0};
    // Suffix bytes at or past the limit are skipped because the start word replaces them. With
    // 0xEA characters, ";" and "1" land at 0xEA and 0xEB and are checked, while the zero at 0xEC
    // is gone.
    for (uint32_t i = 0; i < 3; ++i)
        if (n + i < PATH_LIMIT) {
            EXPECT_EQ(peek_byte(slot(0) + n + i), suffix[i]) << n + i;
        }
    EXPECT_EQ(peek(slot(0) + 0xEC), 0xA1A2A3A4u);
    EXPECT_EQ(peek(slot(0) + 0xF0), 0x22222222u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, StreamQueueLengthTest,
                         ::testing::Values(LengthCase{0x40, 0xA9},  // 0xE9: suffix ends at 0xEB
                                           LengthCase{0x40, 0xAA},  // 0xEA: the zero lies in the start
                                           LengthCase{0x40, 0xAC},  // 0xEC: name cut, suffix lost
                                           LengthCase{0xEC, 3},     // prefix alone fills the field
                                           LengthCase{0xF0, 0}));

TEST_F(StreamQueueTest, ResetMakesThePlayerIdleAndKeepsTheSlots)
{
    poke(slot(0), 0x12345678);
    poke(STREAM_READ, 1);
    poke(STREAM_WRITE, 1);
    poke(STREAM_STATE, 5);
    snapshot_ram();
    ASSERT_EQ(call(STREAM_RESET), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], STREAM_BASE);
    EXPECT_EQ(peek(STREAM_READ), 0u);
    EXPECT_EQ(peek(STREAM_WRITE), 0u);
    EXPECT_EQ(peek(STREAM_STATE), 0xFFFFFFFFu);
    // The eight bytes from STREAM_READ cover both indices, so the old slot contents must survive
    // the reset.
    expect_only_changed({{STREAM_STATE, 4}, {STREAM_READ, 8}});
}

} // namespace
