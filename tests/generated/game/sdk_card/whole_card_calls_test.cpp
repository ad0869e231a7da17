/*
 * Tests two blocking calls that work on a whole card instead of a file, both waiting for group-B
 * events. One passes a device path to B0 0x41 and returns the mapped event code. The other writes
 * a buffer of 0xFF to sectors 0 to 14, one at a time, and stops at the first bad answer. The faked
 * BIOS calls raise the next planned set of flags themselves, so the wait that follows finds its
 * answer.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

// The second four of the eight flag words, 16 bytes after the first.
constexpr uint32_t GROUP_B_FLAGS = EVENT_FLAGS + 0x10;

// The BIOS calls answered by group-B events: each call sets the flags of the next answer.
class WholeCardCallTest : public CardTest {
protected:
    // One set of four flags per BIOS call, the last set repeating. The list must hold at least one
    // set.
    std::vector<std::vector<uint32_t>> answers{{1, 0, 0, 0}};
    size_t next_answer = 0;
    std::vector<uint8_t> buffer_at_first_sector;

    void answer()
    {
        const auto& flags = answers[std::min(next_answer, answers.size() - 1)];
        for (uint32_t i = 0; i < 4; ++i)
            poke(GROUP_B_FLAGS + 4 * i, flags[i]);
        ++next_answer;
    }
    void SetUp() override
    {
        CardTest::SetUp();
        poke_string(NAME_TEMPLATE, "bu##:");
        fake_bios(0xB0, 0x41, {[this](CPUState&) { answer(); }, {1}, {}, false});
        fake_bios(0xB0, 0x50, {{}, {1}, {}, false});
        fake_bios(0xB0, 0x4E, {[this](CPUState& c) {
                                   // The buffer lies in the routine's stack frame, so it is copied
                                   // during the first sector call, when the BIOS would read it,
                                   // and not after the return.
                                   if (buffer_at_first_sector.empty())
                                       for (uint32_t i = 0; i < 0x80; ++i)
                                           buffer_at_first_sector.push_back(peek_byte(c.gpr[psx::A2] + i));
                                   answer();
                               },
                               {1},
                               {},
                               false});
        poke(CHANNEL, 0x10);
        poke(PORT_BITS, 1);
    }
    uint32_t run(uint32_t routine, uint32_t channel = 0x01)
    {
        ctx.gpr[psx::A0] = channel;
        EXPECT_EQ(call(routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    std::vector<Call> bios(uint32_t number) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == number)
                out.push_back(c);
        return out;
    }
};

TEST_F(WholeCardCallTest, BothRefuseWhileAnOperationIsSet)
{
    for (uint32_t routine : {CARD_CALL_41, CLEAR_SECTORS}) {
        calls.clear();
        poke(OPERATION, 0xFFFFFFFF);
        snapshot_ram();
        EXPECT_EQ(run(routine), 0xFFFFFFFFu);
        ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
        EXPECT_EQ(calls[0].a[0], MSG_BUSY_2);
        // 0xA0 is the larger of the two frames; the path call's is 0x58, so one range covers both
        // routines.
        expect_only_changed({{STACK - 0xA0, 0xA0}});  // no port bit, no fill
        // This byte is where the 0xFF fill would begin, so a 0 shows that the refusal came before
        // it.
        EXPECT_EQ(peek_byte(STACK - 0xA0 + 0x10), 0u);
    }
}

TEST_F(WholeCardCallTest, TheB041CallGivesTheMappedEventCode)
{
    // Flags 0 to 3 map to results 0, 2, 1 and 3. Flags 1 and 2 together make code 3, which is
    // returned as 0x8003.
    const struct {
        std::vector<uint32_t> flags;
        uint32_t result;
    } cases[] = {
        {{1, 0, 0, 0}, 0}, {{0, 0, 1, 0}, 1}, {{0, 1, 0, 0}, 2}, {{0, 0, 0, 1}, 3}, {{0, 1, 1, 0}, 0x8003},
    };
    for (const auto& c : cases) {
        calls.clear();
        answers = {c.flags};
        next_answer = 0;
        poke(PORT_BITS, 1);
        EXPECT_EQ(run(CARD_CALL_41), c.result);
        ASSERT_EQ(bios(0x41).size(), 1u);
        // This routine's frame is 0x58 bytes and the path starts 0x10 into it. The device number
        // in the path comes from a0, 0x01, while the port bit comes from the channel word, 0x10.
        EXPECT_EQ(bios(0x41)[0].a[0], STACK - 0x58 + 0x10);
        EXPECT_EQ(peek_string(STACK - 0x58 + 0x10), "bu01:");
        EXPECT_EQ(peek(PORT_BITS), 0x10001u);  // the channel word's bit
        EXPECT_EQ(count(CALL_TEST_EVENT), 8u + 4u);  // the clear, then the group-B wait
        EXPECT_EQ(flags(), std::vector<uint32_t>(8, 0));
    }
}

TEST_F(WholeCardCallTest, FifteenSectorsOfFFWhenEveryWaitGivesZero)
{
    ctx.gpr[psx::S0] = 0;  // the word above the buffer is s0's saved copy
    EXPECT_EQ(run(CLEAR_SECTORS, 0x11), 1u);
    const auto sectors = bios(0x4E);
    ASSERT_EQ(sectors.size(), 15u);
    for (uint32_t s = 0; s < 15; ++s) {
        EXPECT_EQ(sectors[s].a[0], 0x11u);
        EXPECT_EQ(sectors[s].a[1], s);
        EXPECT_EQ(sectors[s].a[2], STACK - 0xA0 + 0x10);
    }
    EXPECT_EQ(buffer_at_first_sector, std::vector<uint8_t>(0x80, 0xFF));
    EXPECT_EQ(peek_byte(STACK - 0xA0 + 0x0F), 0u);  // nothing below the buffer
    EXPECT_EQ(peek(STACK - 0xA0 + 0x90), 0u);  // nor above it (s0's saved word)
    // B0 0x50 gets the a0 the event clear left: the last event test's handle
    const auto clears = bios(0x50);
    ASSERT_EQ(clears.size(), 15u);
    EXPECT_EQ(clears[0].a[0], HANDLE_BASE + 7);
    // Each sector tests eight events for the clear and four for the wait: 15 times 12 is 180.
    EXPECT_EQ(count(CALL_TEST_EVENT), 15u * 12u);
    EXPECT_EQ(peek(PORT_BITS), 1u);  // not touched
}

TEST_F(WholeCardCallTest, TheFirstNonZeroCodeStopsTheSectors)
{
    // Three good answers and then a failure: sectors 0 to 3 are sent, nothing follows, and v0 is 0
    // where a full run gives 1.
    answers = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}};
    EXPECT_EQ(run(CLEAR_SECTORS), 0u);
    const auto sectors = bios(0x4E);
    ASSERT_EQ(sectors.size(), 4u);
    EXPECT_EQ(sectors[3].a[1], 3u);
}

} // namespace
