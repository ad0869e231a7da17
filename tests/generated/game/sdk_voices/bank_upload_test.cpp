/*
 * Runs the bank upload routines against planted bank state and checks their return values, the
 * recorded transfer calls and the words left in memory. A whole upload sends a bank's area in one
 * call, while a piecewise one spreads it over several calls that share PIECE_REMAINING and
 * PIECE_BANK. Both need a bank in the opened state and turn it to ready once the area is sent. The
 * last test drives the lower transfer routines directly for their limits on counts, addresses and
 * modes.
 */
#include "bank_image.h"

namespace {

using namespace voice_rig;

constexpr uint32_t H = 0x80100000, DATA = 0x80110000;
constexpr uint32_t IDLE = sdk_sound::TRANSFER_IDLE;

class UploadTest : public VoiceTest {
protected:
    // Bank id opened at the SPU address 0x2000 with `bytes` of samples (state 2, lock held).
    void opened(uint32_t id, uint32_t bytes)
    {
        poke_byte(BANK_STATE + id, BANK_OPENED);
        poke(BANK_SPU_ADDRESS + 4 * id, 0x2000);
        poke(BANK_SAMPLE_SIZE + 4 * id, bytes);
        poke(IDLE, 0);
    }
    std::vector<std::pair<uint32_t, uint32_t>> uploads() const
    {
        // Each pair is the source address and byte count of one UPLOAD call, in call order, so
        // comparisons also catch extra or reordered transfers.
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const Call& c : calls_to(sdk_sound::UPLOAD))
            out.emplace_back(c.a[0], c.a[1]);
        return out;
    }
};

TEST_F(UploadTest, AWholeUploadSendsTheAreaAndMakesTheBankReady)
{
    opened(3, 0x1900);
    poke(IDLE, 1);
    poke(sdk_sound::TRANSFER_MODE, 1);
    // Only the low 16 bits of the id count, so 0x30003 uploads bank 3.
    EXPECT_EQ(run(UPLOAD_BANK, {DATA, 0x30003}), 3u);
    EXPECT_EQ(uploads(), (std::vector<std::pair<uint32_t, uint32_t>>{{DATA, 0x1900}}));
    EXPECT_EQ(calls_to(sdk_sound::WRITE_ADDRESS_REGISTER).at(0).a[0], 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(sdk_sound::WRITE_ADDRESS_REGISTER).at(0).a[1], 0x2000u);
    // The transfer address is kept in units of 8 bytes: 0x2000 >> 3 = 0x400.
    EXPECT_EQ(peek_half(sdk_sound::TRANSFER_ADDRESS), 0x400u);
    EXPECT_EQ(peek(sdk_sound::TRANSFER_MODE), 0u);
    EXPECT_EQ(peek(sdk_sound::TRANSFER_SETUP_WORD), 0u);
    EXPECT_EQ(peek_byte(BANK_STATE + 3), BANK_READY);
    EXPECT_EQ(peek(IDLE), 0u);
}

TEST_F(UploadTest, ACompletionCallbackLeavesTheIdleWord)
{
    opened(3, 0x100);
    poke(IDLE, 7);
    poke(sdk_sound::TRANSFER_CALLBACK, 0x80150000);
    EXPECT_EQ(run(UPLOAD_BANK, {DATA, 3}), 3u);
    // With a callback set the idle word keeps its 7; without one the upload clears it to 0.
    EXPECT_EQ(peek(IDLE), 7u);
}

TEST_F(UploadTest, OnlyAnOpenedBankIsUploaded)
{
    for (uint32_t state : {0u, 1u}) {
        poke_byte(BANK_STATE + 2, state);
        poke(IDLE, 0);
        EXPECT_EQ(run(UPLOAD_BANK, {DATA, 2}), 0xFFFFFFFFu);
        EXPECT_EQ(run(UPLOAD_BANK_PIECE, {DATA, 0x800, 2}), 0xFFFFFFFFu);
        // A refusal sets the idle word to 1, so a caller waiting on it is not held up by a
        // transfer that never began.
        EXPECT_EQ(peek(IDLE), 1u);
    }
    EXPECT_EQ(run(UPLOAD_BANK, {DATA, 17}), 0xFFFFFFFFu);
    EXPECT_TRUE(uploads().empty());
}

TEST_F(UploadTest, IdSixteenReadsTheEndDetectionByteAsItsState)
{
    EXPECT_EQ(run(UPLOAD_BANK, {DATA, 16}), 0xFFFFFFFFu);
    poke_byte(END_DETECTION_OFF, BANK_OPENED);
    // Id 16 passes the range check while 17 does not, and its state byte falls on
    // END_DETECTION_OFF.
    EXPECT_EQ(run(UPLOAD_BANK, {DATA, 16}), 16u);
    EXPECT_EQ(peek_byte(END_DETECTION_OFF), BANK_READY);
}

TEST_F(UploadTest, APiecewiseUploadSendsChunksUntilTheAreaIsFull)
{
    opened(5, 0x1900);
    // 0xFFFFFFFE means more data is wanted; the last call returns the bank id. Three chunks of
    // 0x800 leave 0x100 of 0x1900, so the fourth is cut to that size.
    const uint32_t expect[] = {0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 5};
    for (uint32_t i = 0; i < 4; ++i) {
        poke(IDLE, 1);
        EXPECT_EQ(run(UPLOAD_BANK_PIECE, {DATA + 0x800 * i, 0x800, 5}), expect[i]) << i;
        EXPECT_EQ(peek(IDLE), 0u);
    }
    EXPECT_EQ(uploads(), (std::vector<std::pair<uint32_t, uint32_t>>{
                             {DATA, 0x800}, {DATA + 0x800, 0x800}, {DATA + 0x1000, 0x800}, {DATA + 0x1800, 0x100}}));
    // The address has moved past all that was sent: 0x3900 >> 3 = 0x720.
    EXPECT_EQ(peek_half(sdk_sound::TRANSFER_ADDRESS), (0x2000u + 0x1900) >> 3);
    EXPECT_EQ(peek_byte(BANK_STATE + 5), BANK_READY);
    EXPECT_EQ(peek(PIECE_REMAINING), 0u);
    EXPECT_EQ(peek_half(PIECE_BANK), 0xFFFFu);
}

TEST_F(UploadTest, AnotherBankWaitsForThePiecewiseUploadUnderWay)
{
    opened(2, 0x1000);
    opened(4, 0x1000);
    EXPECT_EQ(run(UPLOAD_BANK_PIECE, {DATA, 0x800, 2}), 0xFFFFFFFEu);
    // Bank 4 is opened too, but bank 2 still has 0x800 bytes to come, so the call is refused and
    // bank 4 keeps its state.
    EXPECT_EQ(run(UPLOAD_BANK_PIECE, {DATA, 0x800, 4}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(IDLE), 1u);
    EXPECT_EQ(run(UPLOAD_BANK_PIECE, {DATA, 0, 2}), 0xFFFFFFFEu);  // a chunk of 0 sends nothing
    EXPECT_EQ(run(UPLOAD_BANK_PIECE, {DATA + 0x800, 0x800, 2}), 2u);
    EXPECT_EQ(uploads(), (std::vector<std::pair<uint32_t, uint32_t>>{{DATA, 0x800}, {DATA, 0}, {DATA + 0x800, 0x800}}));
    EXPECT_EQ(peek_byte(BANK_STATE + 4), BANK_OPENED);
}

TEST_F(UploadTest, TransferFormsBoundCountsAndAddresses)
{
    // The count is capped at 0x80000 - 0x1010 = 0x7EFF0 bytes, and the capped count is returned.
    EXPECT_EQ(run(SEND_SAMPLES, {DATA, 0x80000}), 0x80000u - 0x1010);
    EXPECT_EQ(calls_to(sdk_sound::UPLOAD).at(0).a[1], 0x80000u - 0x1010);
    EXPECT_EQ(run(SEND_CHUNK, {DATA, 0x7EFF1}), 0x7EFF0u);
    poke_half(sdk_sound::TRANSFER_ADDRESS, 0x1234);
    // Valid starts run from 0x1010 to 0x7FFF8 inclusive; others return 0 and leave the stored
    // address alone.
    for (uint32_t bad : {0x100Fu, 0x7FFF9u, 0u})
        EXPECT_EQ(run(SET_TRANSFER_START, {bad}), 0u) << std::hex << bad;
    EXPECT_EQ(peek_half(sdk_sound::TRANSFER_ADDRESS), 0x1234u);
    EXPECT_EQ(run(SET_TRANSFER_START, {0x7FFF8}), 0x7FFF8u);
    EXPECT_EQ(run(SET_TRANSFER_START, {0x1010}), 0x1010u);
    EXPECT_EQ(run(SET_TRANSFER_MODE, {1}), 1u);
    EXPECT_EQ(peek(sdk_sound::TRANSFER_MODE), 1u);
    EXPECT_EQ(run(SET_TRANSFER_MODE, {2}), 0u);
    // The setup word keeps the raw argument 2, although the call returns 0 for it.
    EXPECT_EQ(peek(sdk_sound::TRANSFER_SETUP_WORD), 2u);
}

} // namespace
