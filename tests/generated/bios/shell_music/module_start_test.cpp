// Module start, channel count and tempo.
#include "music_rig.h"

#include <string>

namespace {

using namespace music_test;

// Checks how the player's state is built from a module laid out in RAM. The fixture settles a
// video mode and region, and its helpers write just the tag and the sample headers. The tests poke
// whatever else they need, run a routine by address, then read back registers, player variables
// and logged SPU writes. SAMPLE_UPLOAD is stubbed where an upload is expected, so its arguments
// can be checked without moving data.
class ModuleStartTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        seam_values(0x1F801814, {1u << 20});   // PAL
        // 0x45 is ASCII E. Together with the video mode it decides the tick interval, 312 at tempo
        // 125 for this pair.
        rom.bytes(0xBFC7FF52, {0x45});
    }
    void tag(const std::string& t)
    {
        for (size_t i = 0; i < 4; ++i)
            poke_byte(MODULE + 1080 + static_cast<uint32_t>(i), static_cast<uint8_t>(t[i]));
    }
    void header(uint32_t i, uint32_t length, uint32_t finetune, uint32_t volume)
    {
        // Headers are 30 bytes each from offset 20, so i runs from 0 to 30 and the last one ends
        // at 950, where the song length byte sits.
        const uint32_t h = MODULE + 20 + 30 * i;
        // The length is big-endian: 0x100 is stored as 01 00.
        poke_byte(h + 22, length >> 8);
        poke_byte(h + 23, length & 0xFF);
        poke_byte(h + 24, finetune);
        poke_byte(h + 25, volume);
    }
};

TEST_F(ModuleStartTest, ChannelCountFromTheTag)
{
    struct Case { const char* tag; uint32_t count; };
    // One wrong letter is enough for a count of 0. HM30 still yields 30 because this routine
    // applies no upper limit; the limit of 24 belongs to the module start.
    for (const Case c : {Case{"HIT4", 4}, Case{"HM08", 8}, Case{"HM24", 24}, Case{"HIX4", 0}, Case{"XIT4", 0},
                         Case{"HQ08", 0}, Case{"HM30", 30}}) {
        tag(c.tag);
        ASSERT_EQ(run(CHANNEL_COUNT_OF, {MODULE}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.count) << c.tag;
    }
}

TEST_F(ModuleStartTest, UnknownTagOrMoreThan24ChannelsIsRefused)
{
    for (const char* t : {"HIX4", "HM30", "HIT0"}) {
        tag(t);
        // Nonzero marks: a refusal must zero the channel count yet leave the speed as it was.
        poke(CHANNEL_COUNT, 7);
        poke(SPEED, 3);
        io.clear();
        ASSERT_EQ(run(MODULE_START, {MODULE, 0xFFFFFFFF}), Outcome::RETURNED) << t;
        EXPECT_EQ(ctx.gpr[psx::V0], 0u) << t;
        EXPECT_EQ(peek(CHANNEL_COUNT), 0u) << t;
        EXPECT_EQ(peek(SPEED), 3u) << t;
        ASSERT_FALSE(written(0x1F801DAA).empty());
        EXPECT_EQ(written(0x1F801DAA).back(), 0x8000u);   // set up, still muted
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(ModuleStartTest, StartsThePlayer)
{
    stub(SAMPLE_UPLOAD, {});
    tag("HIT4");
    header(0, 0x18, 3, 40);
    header(1, 0x100, 0, 64);
    header(30, 0x20, 1, 2);
    poke_byte(MODULE + 950, 2);
    poke_byte(MODULE + 952, 1);
    poke_byte(MODULE + 953, 0);
    // The pattern count comes from the highest order byte, here 5, so six patterns precede the
    // sample data.
    poke_byte(MODULE + 952 + 100, 5);   // beyond the song length, still counted
    // Set bits at both ends of the 384-byte channel block show that the start clears it.
    poke_words(CHANNELS, {0xFFFFFFFF, 0xFFFFFFFF});
    poke(CHANNELS + 380, 0xFFFFFFFF);
    poke(JUMP_PENDING, 1);
    poke(LOOP_COUNT, 2);
    poke_byte(PATTERN_DELAY, 3);
    ASSERT_EQ(run(START_ENTRY, {MODULE}), Outcome::RETURNED);
    // The result is the distance from the order table to the sample data: 132 bytes up to offset
    // 1084, then six patterns of 256 bytes per channel.
    EXPECT_EQ(ctx.gpr[psx::V0], 132u + 256 * 6 * 4);
    EXPECT_EQ(peek(CHANNEL_COUNT), 4u);
    EXPECT_EQ(peek(SONG_LENGTH), 2u);
    EXPECT_EQ(peek(ORDER_TABLE), MODULE + 952);
    EXPECT_EQ(peek(ORDER_POS), 0u);
    EXPECT_EQ(peek(PATTERN), 1u);
    EXPECT_EQ(peek(ROW), 0u);
    EXPECT_EQ(peek(SPEED), 6u);
    // The tick starts equal to the speed, so the first due tick plays row 0 at once.
    EXPECT_EQ(peek(TICK), 6u);
    EXPECT_EQ(peek(ROW_CELLS), MODULE + 952 + 132 + 256 * 4);
    EXPECT_EQ(peek(JUMP_PENDING), 0u);
    EXPECT_EQ(peek(LOOP_COUNT), 0u);
    EXPECT_EQ(peek_byte(PATTERN_DELAY), 0u);
    EXPECT_EQ(peek(CHANNELS), 0u);
    EXPECT_EQ(peek(CHANNELS + 380), 0u);
    EXPECT_EQ(peek_half(SAMPLES), 0x101u);
    EXPECT_EQ(peek_byte(SAMPLES + 2), 3u);
    EXPECT_EQ(peek_byte(SAMPLES + 3), 40u);
    // Sample addresses add up from 0x1010 and are kept in 16-byte units: 0x1028 >> 4 = 0x102.
    EXPECT_EQ(peek_half(SAMPLES + 4), (0x1010u + 0x18) >> 4);   // truncated to 16 bytes
    EXPECT_EQ(peek_half(SAMPLES + 8), (0x1010u + 0x118) >> 4);
    EXPECT_EQ(peek_half(SAMPLES + 4 * 30), (0x1010u + 0x118) >> 4);
    EXPECT_EQ(peek_byte(SAMPLES + 4 * 30 + 3), 2u);
    ASSERT_EQ(calls_to(SAMPLE_UPLOAD).size(), 1u);
    EXPECT_EQ(calls_to(SAMPLE_UPLOAD)[0].a[0], MODULE + 1084 + 256 * 4 * 6);
    // The upload size is the sum of the header lengths, 0x18 + 0x100 + 0x20.
    EXPECT_EQ(calls_to(SAMPLE_UPLOAD)[0].a[1], 0x138u);
    EXPECT_EQ(written(0x1F801DAA).back(), 0xC000u);
    for (uint32_t v = 0; v < 24; ++v)
        EXPECT_EQ(written(0x1F801C08 + 16 * v), std::vector<uint32_t>{15}) << v;
    EXPECT_EQ(peek(TEMPO), 125u);
    EXPECT_EQ(peek(TICK_INTERVAL), 312u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(ModuleStartTest, UploadSourceChoice)
{
    stub(SAMPLE_UPLOAD, {});
    tag("HM02");
    header(0, 0x40, 0, 0);
    struct Case { uint32_t a1; size_t uploads; uint32_t source; };
    // Zero means the data behind the patterns, 0xFFFFFFFF means no upload, and another value is
    // itself the source.
    for (const Case c : {Case{0, 1, MODULE + 1084 + 256 * 2}, Case{0x80120000, 1, 0x80120000},
                         Case{0xFFFFFFFF, 0, 0}}) {
        calls.clear();
        ASSERT_EQ(run(MODULE_START, {MODULE, c.a1}), Outcome::RETURNED);
        ASSERT_EQ(count(SAMPLE_UPLOAD), c.uploads) << std::hex << c.a1;
        if (c.uploads) {
            EXPECT_EQ(calls_to(SAMPLE_UPLOAD)[0].a[0], c.source);
            EXPECT_EQ(calls_to(SAMPLE_UPLOAD)[0].a[1], 0x40u);
        }
        EXPECT_EQ(peek_half(SAMPLES + 4), 0x105u);   // the table is built either way
    }
}

TEST_F(ModuleStartTest, TempoByVideoModeAndRegion)
{
    struct Case { uint32_t gpustat; uint8_t region; uint32_t tempo, interval; };
    // Mode and region both shift the interval, which then shrinks as tempo grows: 39336 / 125
    // gives 314 and 39336 / 255 gives 154.
    for (const Case c : {Case{1u << 20, 0x45, 125, 312}, Case{0, 0x41, 125, 314}, Case{1u << 20, 0x41, 125, 315},
                         Case{0, 0x45, 125, 311}, Case{1u << 20, 0x45, 32, 1220}, Case{0, 0x41, 255, 154}}) {
        seam_values(0x1F801814, {c.gpustat});
        rom.bytes(0xBFC7FF52, {c.region});
        ASSERT_EQ(run(TEMPO_SET, {c.tempo}), Outcome::RETURNED);
        EXPECT_EQ(peek(TEMPO), c.tempo);
        EXPECT_EQ(peek(TICK_INTERVAL), c.interval) << c.gpustat << " " << int(c.region) << " " << c.tempo;
    }
}

} // namespace
