/*
 * Runs the routines that load and release sound banks, with the disc, bank and upload calls
 * stubbed, and checks call order, arguments and results. The disc stub writes file_size and
 * programs into the buffer, and the load derives the addresses of the bank's body and of its place
 * in SPU memory from them. NEXT_SPU links the loads: a mode 2 load sets it, and later side banks
 * are placed from it.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t BUFFER = 0x800B0000, NAME = 0x80010054;
constexpr uint32_t NEXT_SPU = VOICE_TABLE + TABLE_NEXT_SPU;

class SoundBankTest : public SoundTest {
protected:
    // The expected body offsets fit 0xA20 + 0x200 * programs: three programs give 0x1020, none
    // gives 0xA20.
    uint32_t programs = 3, file_size = 0x11A20;

    void SetUp() override
    {
        SoundTest::SetUp();
        // The reader fills the two header fields the load reads.
        stub(READ_DISC_FILE, {[this](CPUState& c) {
                                  const uint32_t b = c.gpr[psx::A1];
                                  for (int i = 0; i < 4; ++i)
                                      poke_byte(b + 0x0C + i, (file_size >> (8 * i)) & 0xFF);
                                  poke_half(b + 0x12, programs);
                              },
                              {}, {}, false});
        // Returning the requested id is what the load takes as a successful open.
        stub(OPEN_BANK, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A1]; }, {}, {}, false});
        stub_result(UPLOAD_BANK, 0);
        stub_result(UPLOAD_DONE, 1);
    }
};

struct PlacementCase {
    uint32_t mode, next_spu, id, spu_address;
};

TEST_F(SoundBankTest, PlacesEachBankByItsMode)
{
    // Mode 0 places its bank 0x10 above NEXT_SPU and mode 1 places it 0x37300 above. Modes 5 and
    // 0xFFFFFFFF fall back to id 0 at address 0x10, whatever NEXT_SPU holds.
    for (const PlacementCase& c : std::vector<PlacementCase>{{0, 0x11A10, 0, 0x11A20},
                                                             {1, 0x11A10, 1, 0x48D10},
                                                             {0, 0, 0, 0x10},
                                                             {5, 0x11A10, 0, 0x10},
                                                             {0xFFFFFFFF, 0x11A10, 0, 0x10}}) {
        SCOPED_TRACE(c.mode);
        calls.clear();
        poke(NEXT_SPU, c.next_spu);
        EXPECT_EQ(run(LOAD_BANK, {c.mode, NAME, BUFFER, 7}), BUFFER + 0x1020);
        EXPECT_EQ(order(), (std::vector<uint32_t>{READ_DISC_FILE, OPEN_BANK, UPLOAD_BANK, UPLOAD_DONE}));
        EXPECT_EQ(calls[0].a[0], NAME);
        EXPECT_EQ(calls[0].a[1], BUFFER);
        EXPECT_EQ(calls[1].a[0], BUFFER);
        EXPECT_EQ(calls[1].a[1], c.id);
        EXPECT_EQ(calls[1].a[2], c.spu_address);
        EXPECT_EQ(calls[2].a[0], BUFFER + 0x1020);
        EXPECT_EQ(calls[2].a[1], c.id);
        EXPECT_EQ(calls[3].a[0], 0u);
        // None of these modes moves NEXT_SPU, so loading a side bank again reuses the same place.
        EXPECT_EQ(peek(NEXT_SPU), c.next_spu);
    }
}

TEST_F(SoundBankTest, TheCommonBankSetsWhereTheSideBanksGo)
{
    EXPECT_EQ(run(LOAD_BANK, {2, NAME, BUFFER, 0}), BUFFER + 0x1020);
    EXPECT_EQ(calls[1].a[1], 2u);
    EXPECT_EQ(calls[1].a[2], 0x1020u);
    // The body is 0x11A20 - 0x1020 = 0x10A00 bytes long, so from 0x1020 it ends at 0x11A20.
    // NEXT_SPU keeps 0x10 less, which the mode 0 load below adds back.
    EXPECT_EQ(peek(NEXT_SPU), 0x11A10u);
    calls.clear();
    programs = 0;
    EXPECT_EQ(run(LOAD_BANK, {0, NAME, BUFFER, 0}), BUFFER + 0xA20);
    EXPECT_EQ(calls[1].a[2], 0x11A20u);
}

TEST_F(SoundBankTest, WaitsForTheUploadWithoutLimit)
{
    // Only the low half of the answer counts: 0x10000 still means not done, and 0x00010001 ends
    // the wait at the fourth poll.
    stub(UPLOAD_DONE, {{}, {0, 0x10000, 0, 0x00010001}, {}, false});
    EXPECT_EQ(run(LOAD_BANK, {1, NAME, BUFFER, 0}), BUFFER + 0x1020);
    EXPECT_EQ(count(UPLOAD_DONE), 4u);
}

TEST_F(SoundBankTest, AFailedOpenGoesToTheFatalScreen)
{
    // The high half equals the requested id but must not be taken for it. The load then stops
    // before any upload and returns -2.
    stub_result(OPEN_BANK, 0x00010002); // low half 2, asked for 1
    stub(FATAL_SCREEN, {});
    EXPECT_EQ(run(LOAD_BANK, {1, NAME, BUFFER, 0}), 0xFFFFFFFEu);
    EXPECT_EQ(order(), (std::vector<uint32_t>{READ_DISC_FILE, OPEN_BANK, FATAL_SCREEN}));
    EXPECT_EQ(calls[2].a[0], BANK_OPEN_MESSAGE);
    EXPECT_EQ(calls[2].a[1], 0u);
}

TEST_F(SoundBankTest, AnOpenReturningTheIdInItsLowHalfIsAccepted)
{
    stub_result(OPEN_BANK, 0xFFFF0001);
    run(LOAD_BANK, {1, NAME, BUFFER, 0});
    EXPECT_EQ(count(UPLOAD_BANK), 1u);
}

TEST_F(SoundBankTest, ReleaseResetsEveryEntryThenClosesTheBank)
{
    stub(CLOSE_BANK, {{}, {0x77}, {}, false});
    for (uint32_t v = 0; v < VOICE_COUNT; ++v) {
        poke_half(entry(v) + ENTRY_INDEX, v);
        poke_half(entry(v) + ENTRY_SDK_VOICE, v);
        poke_half(entry(v) + ENTRY_PAN, v);
        poke(entry(v) + ENTRY_AGE, 100 + v);
    }
    // Entry 24 lies just past the last voice, so its age shows whether the reset loop runs too
    // far.
    poke(entry(24) + ENTRY_AGE, 9);
    EXPECT_EQ(run(RELEASE_BANK, {0x00020001}), 0x77u);
    EXPECT_EQ(order(), std::vector<uint32_t>{CLOSE_BANK});
    // The argument 0x00020001 is cut to its low half before the close call.
    EXPECT_EQ(calls[0].a[0], 1u);
    for (uint32_t v = 0; v < VOICE_COUNT; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(peek_half(entry(v) + ENTRY_PAN), PAN_CENTRE);
        EXPECT_EQ(peek(entry(v) + ENTRY_AGE), 0u);
        EXPECT_EQ(peek_half(entry(v) + ENTRY_SDK_VOICE), v);
        EXPECT_EQ(peek_half(entry(v) + ENTRY_INDEX), v);
    }
    EXPECT_EQ(peek(entry(24) + ENTRY_AGE), 9u);
}

TEST_F(SoundBankTest, TheLibraryVoiceResetPassesItsResultOn)
{
    stub_result(RESET_FREE_VOICES, 5);
    EXPECT_EQ(run(RESET_LIBRARY_VOICES, {0x1234}), 5u);
    // The caller's 0x1234 must not reach the library, which gets 0.
    EXPECT_EQ(calls[0].a[0], 0u);
}

} // namespace
