/*
 * Looks inside operation 4's starter by replacing the step push with a stub that copies s0 to s7
 * at that moment. A start fills the registers with known patterns, passes distinct arguments, and
 * then compares the copy, the operation's record and the registers after the return. The refusal
 * cases stop before the push and check the registers handed to the print call instead.
 */
#include "sdk_card_test.h"

#include <array>
#include <string>

namespace {

using namespace card_test;

class StartFileOp4Test : public CardTest {
protected:
    static constexpr uint32_t NAME = 0x80062000, DATA = 0x80040000;
    // Static, so the push stub's lambda can fill it without a capture.
    static inline std::array<uint32_t, 8> seen{};

    void SetUp() override
    {
        CardTest::SetUp();
        poke_string(NAME_TEMPLATE, "bu##:");
        poke_string(NAME, "SAVE04");
        stub(CALL_TEXT_APPEND, {[](CPUState& c) {
                                    const uint32_t dest = c.gpr[psx::A0];
                                    poke_string(dest + uint32_t(peek_string(dest).size()),
                                                peek_string(c.gpr[psx::A1]));
                                },
                                {},
                                {},
                                false});
        // the push as a stub: what the starter keeps in s0-s7 while it calls it
        stub(PUSH_STEP, {[](CPUState& c) {
                             for (uint32_t i = 0; i < 8; ++i)
                                 seen[i] = c.gpr[psx::S0 + i];
                         },
                         {0x800A0500},
                         {},
                         false});
        poke_words(OPERATION, {0, 9, 1, 0x33, 0xFFFFFFFF});
        // A different pattern in each register tells an untouched one from one restored out of the
        // wrong slot.
        for (uint32_t i = 0; i < 8; ++i)
            ctx.gpr[psx::S0 + i] = 0x5A000000 + i;
    }
    Outcome start(uint32_t channel, uint32_t offset, uint32_t count)
    {
        ctx.gpr[psx::A0] = channel;
        ctx.gpr[psx::A1] = NAME;
        ctx.gpr[psx::A2] = DATA;
        ctx.gpr[psx::A3] = offset;
        poke(STACK + 0x10, count);
        return call(START_FILE_OP4);
    }
};

TEST_F(StartFileOp4Test, KeepsItsArgumentsInS6S5S7S4AndTheCountInS3)
{
    // All five arguments differ, so a swap of two registers shows; offset and count are multiples
    // of 0x80, as the starter demands.
    ASSERT_EQ(start(0x10, 0x180, 0x200), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    // s1 = the record base, s3 count, s4 offset, s5 name, s6 channel, s7 buffer; s0, s2 untouched
    EXPECT_EQ(seen, (std::array<uint32_t, 8>{0x5A000000, OPERATION, 0x5A000002, 0x200, 0x180, NAME, 0x10, DATA}));
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ctx.gpr[psx::S0 + i], 0x5A000000 + i) << "s" << i << " restored";
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // In order: operation, two words cleared from 9 and 1, channel over the old 0x33, the handle
    // still free, offset, count and buffer.
    const std::vector<uint32_t> record{4, 0, 0, 0x10, 0xFFFFFFFF, 0x180, 0x200, DATA};
    for (uint32_t i = 0; i < record.size(); ++i)
        EXPECT_EQ(peek(OPERATION + 4 * i), record[i]) << "record word " << i;
    EXPECT_EQ(peek_string(PATH), "bu10:SAVE04");
    ASSERT_EQ(calls_to(PUSH_STEP).size(), 1u);
    EXPECT_EQ(calls_to(PUSH_STEP)[0].a[0], FILE_OP4_STEP);
}

TEST_F(StartFileOp4Test, RefusalsPrintInOrderWithTheCallersA1ToA3)
{
    // Each later row passes the checks before it: the third is neither busy nor holding a file,
    // and its bad count 0x81 is reported ahead of its bad offset 0x40.
    const struct {
        uint32_t operation, handle, offset, count, message;
    } cases[] = {
        {4, 0xFFFFFFFF, 0, 0x80, MSG_BUSY_2},
        {0, 0, 0, 0x80, MSG_FILE_OPEN},
        {0xFFFFFFFF, 0xFFFFFFFF, 0x40, 0x81, MSG_COUNT},
        {0, 0xFFFFFFFF, 0x40, 0x80, MSG_OFFSET},
    };
    for (const auto& c : cases) {
        calls.clear();
        poke(OPERATION, c.operation);
        poke(FILE_HANDLE, c.handle);
        poke(STACK + 0x10, c.count);
        snapshot_ram();
        ASSERT_EQ(start(1, c.offset, c.count), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
        EXPECT_EQ(calls[0].a[0], c.message);
        // The checks must leave a1 to a3 alone, since the print call receives them as the caller
        // set them.
        EXPECT_EQ(calls[0].a[1], NAME);
        EXPECT_EQ(calls[0].a[2], DATA);
        EXPECT_EQ(calls[0].a[3], c.offset);
        expect_only_changed({{STACK - 0x38, 0x38}});
    }
}

} // namespace
