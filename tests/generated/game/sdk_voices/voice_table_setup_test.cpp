/*
 * Runs the voice-table set-up and the transfer-lock pair in the rig and checks what they leave
 * behind. The set-up tests call the routine with a voice count, then compare the captured
 * attribute writes, the table memory and the register writes made by the tick that set-up itself
 * performs. The lock test depends on its order of calls, because each result follows from the lock
 * state left by the call before.
 */
#include "voice_rig.h"

namespace {

using namespace voice_rig;

// Only the low byte of a0 counts: 0x118 gives 0x18, so 24, and 0x105 gives 5. The out-of-range
// bytes here end as 24: 0x7F is too large, while 0xFF and 0x80 are negative as signed bytes. Zero
// stays zero.
struct CountCase {
    uint32_t a0, count;
};

class SetupCountTest : public VoiceTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SetupCountTest, TakesTheLowByteAsASignedCount)
{
    run(VOICE_TABLE_SETUP, {GetParam().a0});
    EXPECT_EQ(peek_byte(VOICE_COUNT), GetParam().count);
    EXPECT_EQ(attributes.size(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Counts, SetupCountTest,
                         ::testing::Values(CountCase{24, 24}, CountCase{0x118, 24}, CountCase{0x7F, 24},
                                           CountCase{5, 5}, CountCase{0x105, 5}, CountCase{0xFF, 24},
                                           CountCase{0x80, 24}, CountCase{0, 0}));

TEST_F(VoiceTest, SetupClearsTheTablesAndGivesEveryVoiceItsDefaults)
{
    // These fields start away from their expected values, since memory that was already zero would
    // pass without being cleared.
    for (uint32_t a = CHANGE_FLAGS; a < CHANGE_FLAGS + VOICES; ++a)
        poke_byte(a, 0x3F);
    for (uint32_t id = 0; id < BANK_SLOTS; ++id)
        poke_byte(BANK_STATE + id, 1);
    poke_half(OPEN_BANKS, 3);
    poke_half(change(4) + VC_PITCH, 0x1111);
    poke_byte(END_DETECTION_OFF, 1);
    poke_half(MONO_FLAG, 1);
    poke_half(REVERB_LO, 0xFF);
    poke_half(ENVELOPE_ADJUST, 9);
    poke(sdk_sound::TRANSFER_IDLE, 0);
    // Set-up must leave these two fields alone, so a wholesale clear of the voice record would
    // fail the checks further down.
    poke_half(record(3) + VR_NOTE, 0x77);
    poke_half(record(3) + VR_BANK, 0x66);
    run(VOICE_TABLE_SETUP, {24});
    ASSERT_EQ(attributes.size(), 24u);
    for (uint32_t v = 0; v < VOICES; ++v) {
        EXPECT_EQ(attributes[v].voices, 1u << v);
        EXPECT_EQ(attributes[v].mask, 0x60093u);
        EXPECT_EQ(attributes[v].left, 0u);
        EXPECT_EQ(attributes[v].pitch, 0x1000u);
        EXPECT_EQ(attributes[v].start, 0x1000u);
        EXPECT_EQ(attributes[v].adsr1, 0x80FFu);
        EXPECT_EQ(attributes[v].adsr2, 0x4000u);
        const uint32_t r = record(v);
        EXPECT_EQ(peek_half(r + VR_SAMPLE), 0u);
        EXPECT_EQ(peek_half(r + VR_AGE), 24u);
        EXPECT_EQ(peek_byte(r + VR_PAN), 0x40u);
        EXPECT_EQ(peek_half(r + VR_OWNER), 0xFFFFu);
        EXPECT_EQ(peek_half(r + VR_TONE), 0xFFu);
        EXPECT_EQ(peek_byte(r + VR_STATE), 0u);
        EXPECT_EQ(peek_byte(CHANGE_FLAGS + v), 0u);
    }
    EXPECT_EQ(peek_half(record(3) + VR_NOTE), 0x77u);
    EXPECT_EQ(peek_half(record(3) + VR_BANK), 0x66u);
    EXPECT_EQ(peek_half(change(4) + VC_PITCH), 0u);
    for (uint32_t id = 0; id < BANK_SLOTS; ++id)
        EXPECT_EQ(peek_byte(BANK_STATE + id), 0u);
    EXPECT_EQ(peek_half(OPEN_BANKS), 0u);
    // The index of the last voice set up stays behind: 23 after 24 voices.
    EXPECT_EQ(peek_half(CURRENT_VOICE), 23u);
    EXPECT_EQ(peek_byte(END_DETECTION_OFF), 0u);
    EXPECT_EQ(peek_half(MONO_FLAG), 0u);
    EXPECT_EQ(peek_half(PROGRAM_SLOTS), 0x80u);
    EXPECT_EQ(peek_half(REVERB_LO), 0u);
    EXPECT_EQ(peek_half(ENVELOPE_ADJUST), 0u);
    EXPECT_EQ(peek_half(VOICE_HALF_D50), 0x3FFFu);
    EXPECT_EQ(peek_half(VOICE_HALF_D52), 0x3FFFu);
    EXPECT_EQ(peek(sdk_sound::TRANSFER_IDLE), 1u);
    EXPECT_EQ(peek(AREA_ENTRIES), AREA_END | SPU_RAM_FIRST);
    EXPECT_EQ(peek(AREA_CAPACITY), AREA_SETUP_CAPACITY);
    // Only the low key-off half was cleared: voices 16-23 are keyed off at the set-up's tick.
    EXPECT_EQ(writes_to(KEY_OFF_REG), (std::vector<uint32_t>{0}));
    // Bits 0 to 7 of the high half stand for voices 16 to 23, hence 0xFF; the pending half is
    // empty once written out.
    EXPECT_EQ(writes_to(KEY_OFF_HI_REG), (std::vector<uint32_t>{0xFF}));
    EXPECT_EQ(peek_half(KEY_OFF_HI), 0u);
}

TEST_F(VoiceTest, SetupWithNoVoicesStillClearsAndTicks)
{
    // Bit 4 of the high half is voice 20. With no voices to set up, this planted key-off must
    // survive and reach the register at the tick.
    poke_half(KEY_OFF_HI, 0x10);
    run(VOICE_TABLE_SETUP, {0});
    EXPECT_TRUE(attributes.empty());
    EXPECT_EQ(peek_half(CURRENT_VOICE), 0u);
    EXPECT_EQ(writes_to(KEY_OFF_HI_REG), (std::vector<uint32_t>{0x10}));
    EXPECT_EQ(writes_to(NOISE_REG), (std::vector<uint32_t>{0}));
}

TEST_F(VoiceTest, TransferLockSetAndTest)
{
    // The lock is the inverse of the idle word: argument 1 clears that word and 2 sets it. The
    // setter returns 1 both times, so its result is neither the argument nor the previous lock
    // state.
    EXPECT_EQ(run(TEST_TRANSFER_LOCK, {}), 0u);
    EXPECT_EQ(run(SET_TRANSFER_LOCK, {1}), 1u);
    EXPECT_EQ(peek(sdk_sound::TRANSFER_IDLE), 0u);
    EXPECT_EQ(run(TEST_TRANSFER_LOCK, {}), 1u);
    EXPECT_EQ(run(SET_TRANSFER_LOCK, {2}), 1u);
    EXPECT_EQ(peek(sdk_sound::TRANSFER_IDLE), 1u);
    EXPECT_EQ(run(TEST_TRANSFER_LOCK, {}), 0u);
}

} // namespace
