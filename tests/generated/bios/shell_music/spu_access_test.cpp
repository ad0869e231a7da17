// The shell's SPU layer: register order, volume scaling, the key-on wait and the sample upload.
#include "music_rig.h"

namespace {

using namespace music_test;

// Runs the sound routines against logged hardware registers and compares what they write, mostly
// as whole ordered lists, so an extra, lost or moved write fails. Status registers are fed through
// seam_values, a queue of read results that lets a polling loop see busy states before it ends.
// SOUND_STOP is checked last with its real parts: the register set-up, then the clearing of the 24
// voices.
class SpuAccessTest : public MusicTest {
protected:
    std::vector<std::pair<uint32_t, uint32_t>> writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const IoAccess& a : io)
            if (a.write)
                out.emplace_back(a.address & 0x1FFFFFFF, a.value);
        return out;
    }
};

TEST_F(SpuAccessTest, SetUpWritesInOrder)
{
    seam_values(0x1F8010F0, {0x00000321});
    ASSERT_EQ(run(SPU_SETUP), Outcome::RETURNED);
    const std::vector<std::pair<uint32_t, uint32_t>> want = {
        {0x1F8010F0, 0x000B0321}, {0x1F801D80, 0x3800}, {0x1F801D82, 0x3800}, {0x1F801DAA, 0},
        {0x1F801D88, 0},          {0x1F801D8A, 0},      {0x1F801D8C, 0xFFFF}, {0x1F801D8E, 0xFFFF},
        {0x1F801DAC, 4},          {0x1F801DB0, 0},      {0x1F801DB2, 0},      {0x1F801D90, 0},
        {0x1F801D92, 0},          {0x1F801D94, 0},      {0x1F801D96, 0},      {0x1F801D98, 0},
        {0x1F801D9A, 0},          {0x1F801DB4, 0},      {0x1F801DB6, 0},      {0x1F801DAA, 0x8000}};
    EXPECT_EQ(writes(), want);
}

TEST_F(SpuAccessTest, VoiceClearLeavesAdsrLowAt15AndWritesAdsrHighLast)
{
    ASSERT_EQ(run(VOICE_CLEAR, {5}), Outcome::RETURNED);
    // Voice registers are 16 bytes apart, so voice 5 starts at 0x50.
    const uint32_t b = VOICES + 0x50;
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{b, 0},      {b + 2, 0},   {b + 4, 0},    {b + 6, 0},
                                                             {b + 8, 15}, {b + 12, 0}, {b + 14, 0}, {b + 10, 0}};
    EXPECT_EQ(writes(), want);
    EXPECT_EQ(ctx.gpr[psx::V0], 15u);
    EXPECT_EQ(ctx.gpr[psx::A0], b);
}

TEST_F(SpuAccessTest, VoiceVolumeScalesByTheMasterVolume)
{
    struct Case { uint32_t master, left, right, want_left, want_right; };
    // Each side is (volume * master) >> 16 with a signed volume, cut to 16 bits: 0x3F00 at half
    // scale gives 0x1F80, and -0x100 at a quarter gives -0x40, written as 0xFFC0.
    for (const Case c : {Case{0x10000, 0x2800, 0x1000, 0x2800, 0x1000}, Case{0x8000, 0x2800, 0x3F00, 0x1400, 0x1F80},
                         Case{0x10000, 0xFFFFC000, 0, 0xC000, 0}, Case{0x4000, 0xFFFFFF00, 0x100, 0xFFC0, 0x40}}) {
        plant(MASTER, c.master);
        io.clear();
        ASSERT_EQ(run(VOICE_VOLUME, {3, c.left, c.right}), Outcome::RETURNED);
        const std::vector<std::pair<uint32_t, uint32_t>> want = {{VOICES + 0x30, c.want_left},
                                                                 {VOICES + 0x32, c.want_right}};
        EXPECT_EQ(writes(), want) << std::hex << c.master << " " << c.left;
        EXPECT_EQ(ctx.gpr[psx::V1], c.master);
    }
}

TEST_F(SpuAccessTest, KeyOnWaitPollsUntilTheStatusBitsClear)
{
    // Bit 10 and bit 0 each keep the loop waiting, while 0xF800 ends it: bits 11 to 15 are
    // ignored.
    seam_values(0x1F801DAE, {0x0400, 0xF801, 0xF800});
    ctx.gpr[psx::A0] = 0x800437D4;
    ctx.gpr[psx::A1] = 0x1F800000;
    ASSERT_EQ(run(KEY_ON_WAIT), Outcome::RETURNED);
    size_t reads = 0;
    for (const IoAccess& a : io)
        reads += !a.write && (a.address & 0x1FFFFFFF) == 0x1F801DAE;
    EXPECT_EQ(reads, 3u);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x7FDu);
    EXPECT_EQ(ctx.gpr[psx::V1], 0x1F800000u);
    EXPECT_EQ(ctx.gpr[psx::A0], 0x800437D4u);
    EXPECT_EQ(ctx.gpr[psx::A1], 0x1F800000u);
}

TEST_F(SpuAccessTest, UploadProgramsWholeBlocks)
{
    struct Case { uint32_t bytes, bcr; };
    // The high half is the block count and the low half the block size, 0x10 words or 64 bytes.
    // The length is rounded up, so 65 bytes take two blocks and 0 bytes give a count of 0.
    for (const Case c : {Case{0, 0x10}, Case{64, 0x10010}, Case{65, 0x20010}}) {
        seam_values(0x1F801014, {0x2F0F3F00});
        seam_values(0x1F801DAA, {0x8000, 0x8000, 0x8020});   // the mode shows on the third poll
        seam_values(0x1F8010C8, {0x01000201, 0x00000201});   // busy once
        io.clear();
        ASSERT_EQ(run(SAMPLE_UPLOAD, {MODULE, c.bytes}), Outcome::RETURNED) << c.bytes;
        // The transfer address counts 8-byte units, so 0x202 is byte 0x1010 of sound RAM.
        EXPECT_EQ(written(0x1F801DA6), std::vector<uint32_t>{0x202});
        ASSERT_FALSE(written(0x1F801DAA).empty());
        EXPECT_EQ(written(0x1F801DAA).back() & 0x30, 0x20u);
        // Only bits 24 to 27 of the delay register are cleared; the rest is written back as read.
        EXPECT_EQ(written(0x1F801014), std::vector<uint32_t>{0x200F3F00});
        EXPECT_EQ(written(0x1F8010C0), std::vector<uint32_t>{MODULE});
        EXPECT_EQ(written(0x1F8010C4), std::vector<uint32_t>{c.bcr}) << c.bytes;
        EXPECT_EQ(written(0x1F8010C8), std::vector<uint32_t>{0x01000201});
    }
}

TEST_F(SpuAccessTest, SoundStopSetsUpAndClearsEveryVoice)
{
    ctx.gpr[psx::RA] = 0;
    ASSERT_EQ(run(SOUND_STOP), Outcome::RETURNED);
    EXPECT_EQ(written(0x1F801DAA).back(), 0x8000u);
    for (uint32_t v = 0; v < 24; ++v)
        EXPECT_EQ(written(VOICES + 16 * v + 8), std::vector<uint32_t>{15}) << v;
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(ctx.gpr[psx::V1], 24u);
}

} // namespace
