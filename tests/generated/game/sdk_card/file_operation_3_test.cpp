#include "sdk_card_test.h"

namespace {

using namespace card_test;

constexpr uint32_t RECORD = WORK_RECORDS;

class FileOperation3Test : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        fake_bios(0xB0, 0x32, {{}, {2}, {}, false});
        fake_bios(0xB0, 0x36, {{}, {1}, {}, false});
        poke_words(OPERATION, {3, 0, 0, 0, 0xFFFFFFFF});
    }
    uint32_t step(uint32_t state)
    {
        poke(RECORD, state);
        ctx.gpr[psx::A0] = RECORD;
        EXPECT_EQ(call(FILE_OP3_STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    std::vector<Call> b0(uint32_t number) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == number)
                out.push_back(c);
        return out;
    }
};

TEST_F(FileOperation3Test, CloseFileClosesOnlyAnOpenFile)
{
    poke(FILE_HANDLE, 2);
    ASSERT_EQ(call(CLOSE_FILE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu);
    ASSERT_EQ(b0(0x36).size(), 1u);
    EXPECT_EQ(b0(0x36)[0].a[0], 2u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    calls.clear();
    snapshot_ram();
    ASSERT_EQ(call(CLOSE_FILE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x800A0000u);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 0x18, 0x18}});
}

TEST_F(FileOperation3Test, StateZeroPushesTheStatusStep)
{
    poke(LIST_INDEX, 0);
    poke(FILE_OP3_MARK, 9);
    EXPECT_EQ(step(0), 0u);
    EXPECT_EQ(peek(RECORD), 10u);
    EXPECT_EQ(peek(FILE_OP3_MARK), 0u);
    EXPECT_EQ(peek(LIST_INDEX), 1u);
    EXPECT_EQ(peek(STEP_ROUTINES + 4), STATUS_STEP);
}

TEST_F(FileOperation3Test, AFailedStatusCheckEndsWithoutAnOpen)
{
    poke(RESULT, 3);
    EXPECT_EQ(step(10), 1u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(peek(RESULT), 3u);
}

TEST_F(FileOperation3Test, AFailedOpenGivesFive)
{
    fake_bios(0xB0, 0x32, {{}, {0xFFFFFFFF}, {}, false});
    poke(LIST_INDEX, 0);
    EXPECT_EQ(step(10), 1u);
    EXPECT_EQ(peek(RESULT), 5u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LIST_INDEX), 0u);
    ASSERT_EQ(b0(0x32).size(), 1u);
    EXPECT_EQ(b0(0x32)[0].a[0], PATH);
    EXPECT_EQ(b0(0x32)[0].a[1], 0x8001u);
}

TEST_F(FileOperation3Test, AnOpenFilePushesTheTransferStepThenCloses)
{
    poke(LIST_INDEX, 0);
    EXPECT_EQ(step(10), 0u);
    EXPECT_EQ(peek(FILE_HANDLE), 2u);
    EXPECT_EQ(peek(RECORD), 20u);
    EXPECT_EQ(peek(LIST_INDEX), 1u);
    EXPECT_EQ(peek(STEP_ROUTINES + 4), WRITE_STEP);
    // state 11 goes straight to the push
    calls.clear();
    poke(LIST_INDEX, 0);
    EXPECT_EQ(step(11), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(peek(RECORD), 20u);
    EXPECT_EQ(peek(LIST_INDEX), 1u);
    // state 20: close, the transfer's result kept
    poke(RESULT, 2);
    EXPECT_EQ(step(20), 1u);
    ASSERT_EQ(b0(0x36).size(), 1u);
    EXPECT_EQ(b0(0x36)[0].a[0], 2u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    EXPECT_EQ(peek(RESULT), 2u);
}

TEST_F(FileOperation3Test, OtherStatesDoNothing)
{
    for (uint32_t state : {1u, 12u, 21u, 0xFFFFFFFFu}) {
        poke(RECORD, state);
        snapshot_ram();
        EXPECT_EQ(step(state), 0u);
        EXPECT_TRUE(calls.empty());
        expect_only_changed({{STACK - 0x20, 0x20}});
    }
}

} // namespace
