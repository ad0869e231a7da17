/*
 * Checks closing a sound bank, asking whether a sound-RAM transfer has ended, and the mono switch.
 * The tests write the bank tables directly instead of opening a bank, run the routine and read the
 * tables back. The status tests share the idle word, which is 0 while a transfer is pending, and
 * script the answers of the event test.
 */
#include "bank_image.h"

namespace {

using namespace voice_rig;

constexpr uint32_t IDLE = sdk_sound::TRANSFER_IDLE;

TEST_F(VoiceTest, ClosingAReadyBankFreesItsArea)
{
    run(AREA_TABLE_START, {AREA_SETUP_CAPACITY, AREA_ENTRIES});
    EXPECT_EQ(run(ALLOCATE_AREA, {0x800}), 0x1010u);
    poke_byte(BANK_STATE + 6, BANK_READY);
    poke(BANK_SPU_ADDRESS + 24, 0x1010);
    poke_half(OPEN_BANKS, 2);
    // The id's low 16 bits count, so this closes bank 6, whose table words lie at 4 * 6 = 24. The
    // result is the number of banks still open.
    EXPECT_EQ(run(CLOSE_BANK, {0xFFFF0006}), 1u);
    EXPECT_EQ(peek_byte(BANK_STATE + 6), 0u);
    EXPECT_EQ(peek_half(OPEN_BANKS), 1u);
    EXPECT_EQ(peek(AREA_ENTRIES), AREA_END | 0x1010);
    EXPECT_EQ(peek(AREA_ENTRIES + 4), SPU_RAM_BYTES - SPU_RAM_FIRST);
    EXPECT_EQ(peek(BANK_SPU_ADDRESS + 24), 0x1010u);
}

TEST_F(VoiceTest, CloseIgnoresOtherStatesAndIds)
{
    poke_byte(BANK_STATE + 2, BANK_OPENED);
    poke_half(OPEN_BANKS, 1);
    EXPECT_EQ(run(CLOSE_BANK, {2}), 8u);
    EXPECT_EQ(peek_byte(BANK_STATE + 2), BANK_OPENED);
    EXPECT_EQ(run(CLOSE_BANK, {16}), 0u);
    EXPECT_EQ(peek_half(OPEN_BANKS), 1u);
    // A count of 0 wraps.
    run(AREA_TABLE_START, {AREA_SETUP_CAPACITY, AREA_ENTRIES});
    poke_byte(BANK_STATE + 1, BANK_READY);
    poke_half(OPEN_BANKS, 0);
    EXPECT_EQ(run(CLOSE_BANK, {1}), 0xFFFFFFFFu);
    EXPECT_EQ(peek_half(OPEN_BANKS), 0xFFFFu);
}

TEST_F(VoiceTest, StatusReportsTheEndOfTheTransferOnceTheEventArrived)
{
    poke(sdk_sound::SPU_TRANSFER_EVENT, 0xF1000005);
    poke(IDLE, 0);
    stub(TEST_EVENT, {{}, {0, 1}, {}, false});
    // The low half of 0x10000 is 0, so this asks without waiting and tests the event once. The
    // third call below finds the idle word set and makes no test, hence two in all.
    EXPECT_EQ(run(TRANSFER_STATUS, {0x10000}), 0u);
    EXPECT_EQ(peek(IDLE), 0u);
    EXPECT_EQ(run(TRANSFER_STATUS, {0}), 1u);
    EXPECT_EQ(peek(IDLE), 1u);
    EXPECT_EQ(run(TRANSFER_STATUS, {0}), 1u);
    EXPECT_EQ(count(TEST_EVENT), 2u);
    EXPECT_EQ(calls_to(TEST_EVENT).at(0).a[0], 0xF1000005u);
}

TEST_F(VoiceTest, StatusWithWaitTestsUntilTheEvent)
{
    poke(IDLE, 0);
    stub(TEST_EVENT, {{}, {0, 0, 0, 1}, {}, false});
    EXPECT_EQ(run(TRANSFER_STATUS, {1}), 1u);
    EXPECT_EQ(count(TEST_EVENT), 4u);
    EXPECT_EQ(peek(IDLE), 1u);
}

TEST_F(VoiceTest, StatusAfterTheDataPortModeNeedsNoEvent)
{
    poke(IDLE, 0);
    poke(sdk_sound::TRANSFER_SETUP_WORD, 1);
    EXPECT_EQ(run(TRANSFER_STATUS_WORD, {1}), 1u);
    EXPECT_EQ(count(TEST_EVENT), 0u);
    EXPECT_EQ(peek(IDLE), 0u);
}

TEST_F(VoiceTest, MonoFlag)
{
    EXPECT_EQ(run(SET_MONO, {}), 1u);
    EXPECT_EQ(peek_half(MONO_FLAG), 1u);
    // A marker to show that SET_STEREO leaves V0 alone.
    ctx.gpr[psx::V0] = 0x55;
    EXPECT_EQ(run(SET_STEREO, {}), 0x55u);
    EXPECT_EQ(peek_half(MONO_FLAG), 0u);
}

} // namespace
