/*
 * Drives the guest's volume ramps, up and down, on one track record whose volume pair lives in
 * RAM. A test lays down a ramp state, runs single ticks of an entry and compares the pair and the
 * flags. The stubbed setter and getter carry the pair between routine and record, and the setter
 * also logs the raw requests in sets. A positive step is the number of ticks per unit of volume,
 * while a negative step is the number of units moved on each tick. An ending ramp drops its own
 * flag.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t TRACKS = 0x80120000;
constexpr uint32_t SEQ = 1, TRK = 1;
constexpr uint32_t REC = TRACKS + TRACK_BYTES * TRK;

// The voice layer's volume setter and getter as the tests keep them: the pair in the record,
// the setter limiting each side to 127.
class VolumeRampTest : public SoundTest {
protected:
    std::vector<std::pair<uint32_t, uint32_t>> sets;

    void SetUp() override
    {
        SoundTest::SetUp();
        poke(SEQUENCE_TRACKS + 4 * SEQ, TRACKS);
        stub(SET_TRACK_VOLUME, {[this](CPUState& c) {
                                    // Sequence and track arrive packed in one argument, the track
                                    // in the high byte, so for these tests it must be 0x101.
                                    EXPECT_EQ(c.gpr[psx::A0], SEQ | (TRK << 8));
                                    const uint32_t l = c.gpr[psx::A1] & 0xFFFF, r = c.gpr[psx::A2] & 0xFFFF;
                                    sets.emplace_back(l, r);
                                    // Only the upper side is limited here. A side passed as -2
                                    // would arrive as 0xFFFE and be stored as 127, so the ramp
                                    // routine itself has to stop at zero on the way down.
                                    poke_half(REC + TR_VOLUME_LEFT, l >= 127 ? 127 : l);
                                    poke_half(REC + TR_VOLUME_RIGHT, r >= 127 ? 127 : r);
                                },
                                {0}, {}, false});
        stub(GET_TRACK_VOLUME, {[](CPUState& c) {
                                    // The getter returns the pair through the two pointers in a1
                                    // and a2, so the routine must pass writable guest addresses.
                                    poke_half(c.gpr[psx::A1], peek_half(REC + TR_VOLUME_LEFT));
                                    poke_half(c.gpr[psx::A2], peek_half(REC + TR_VOLUME_RIGHT));
                                    c.gpr[psx::V0] = c.gpr[psx::A0];
                                },
                                {}, {}, false});
    }
    // Writes a complete ramp state, so a test can call it again to start afresh. The ticks left
    // and the full length get the same value, as at the start of a ramp, and flags other than
    // FLAG_PLAYING and the given ones are dropped.
    void ramp(uint32_t flag, int16_t step, uint32_t left, int16_t count, uint32_t l, uint32_t r)
    {
        poke(REC + TR_FLAGS, FLAG_PLAYING | flag);
        poke_half(REC + TR_VOLUME_RAMP_STEP, static_cast<uint16_t>(step));
        poke(REC + TR_VOLUME_RAMP_LEFT, left);
        poke(REC + TR_VOLUME_RAMP_LENGTH, left);
        poke_half(REC + TR_VOLUME_RAMP_COUNT, static_cast<uint16_t>(count));
        poke_half(REC + TR_VOLUME_RAMP_TARGET, 1000);
        poke_half(REC + TR_VOLUME_LEFT, l);
        poke_half(REC + TR_VOLUME_RIGHT, r);
    }
    std::pair<uint32_t, uint32_t> pair() const { return {peek_half(REC + TR_VOLUME_LEFT), peek_half(REC + TR_VOLUME_RIGHT)}; }
    // The pair of halfwords in which an ending ramp leaves the volume it reached.
    std::pair<uint32_t, uint32_t> snapshot() const { return {peek_half(REC + 0x5C), peek_half(REC + 0x5E)}; }
    void tick(uint32_t entry) { run(entry, {SEQ, TRK}); }
};

TEST_F(VolumeRampTest, UpWithAPositiveStep)
{
    // With a step of 2 and 4 ticks, the volume can move on the second and fourth ticks. The second
    // raises it to 101 and takes the count from 2 to 1. The fourth uses up both count and ticks,
    // so the ramp ends at 101.
    ramp(FLAG_VOLUME_UP, 2, 4, 2, 100, 100);
    tick(VOLUME_RAMP_UP);
    EXPECT_EQ(peek(REC + TR_VOLUME_RAMP_LEFT), 3u);
    EXPECT_TRUE(sets.empty());
    tick(VOLUME_RAMP_UP);
    EXPECT_EQ(pair(), std::make_pair(101u, 101u));
    EXPECT_EQ(peek_half(REC + TR_VOLUME_RAMP_COUNT), 1u);
    tick(VOLUME_RAMP_UP);
    tick(VOLUME_RAMP_UP);
    EXPECT_EQ(sets.size(), 1u);  // count 0: nothing set
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
    EXPECT_EQ(snapshot(), std::make_pair(101u, 101u));
}

TEST_F(VolumeRampTest, ACountRunningOutSetsTheEndVolume)
{
    // With the count already at 0, the first due step jumps straight to the end of the range
    // instead of moving by one. The log shows the routine asking for exactly 127, so the value
    // does not come from the setter's limit.
    ramp(FLAG_VOLUME_UP, 1, 10, 0, 50, 60);
    tick(VOLUME_RAMP_UP);
    EXPECT_EQ(sets, (std::vector<std::pair<uint32_t, uint32_t>>{{127, 127}}));
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
    ramp(FLAG_VOLUME_DOWN, 1, 10, 0, 50, 60);
    tick(VOLUME_RAMP_DOWN);
    EXPECT_EQ(pair(), std::make_pair(0u, 0u));
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
}

TEST_F(VolumeRampTest, DownWithANegativeStepStopsAtZero)
{
    ramp(FLAG_VOLUME_DOWN, -4, 20, 100, 10, 10);
    tick(VOLUME_RAMP_DOWN);
    EXPECT_EQ(pair(), std::make_pair(6u, 6u));
    tick(VOLUME_RAMP_DOWN);
    EXPECT_EQ(pair(), std::make_pair(2u, 2u));
    tick(VOLUME_RAMP_DOWN);
    // The third tick would give 2 - 4 = -2 and must stop at 0. With both sides at 0 the ramp ends
    // in that same tick.
    EXPECT_EQ(pair(), std::make_pair(0u, 0u));
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
    EXPECT_EQ(snapshot(), std::make_pair(0u, 0u));
}

TEST_F(VolumeRampTest, DownEndsWhenOneSideIsZero)
{
    ramp(FLAG_VOLUME_DOWN, -4, 20, 100, 2, 50);
    // The left side reaches 0 while the right is still at 46, and the flag stays for now. The next
    // tick finds a side at 0 and ends the ramp without moving the other, so 46 remains.
    tick(VOLUME_RAMP_DOWN);
    EXPECT_EQ(pair(), std::make_pair(0u, 46u));
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING | FLAG_VOLUME_DOWN);
    tick(VOLUME_RAMP_DOWN);
    EXPECT_EQ(pair(), std::make_pair(0u, 46u));
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
}

TEST_F(VolumeRampTest, UpWithANegativeStepReachesTheLimit)
{
    ramp(FLAG_VOLUME_UP, -10, 20, 100, 100, 110);
    tick(VOLUME_RAMP_UP);
    EXPECT_EQ(pair(), std::make_pair(110u, 120u));
    tick(VOLUME_RAMP_UP);
    // The sides move independently: 110 + 10 = 120, while 120 + 10 is held at 127. One side at the
    // limit does not end an upward ramp; it ends once both are there.
    EXPECT_EQ(pair(), std::make_pair(120u, 127u));
    tick(VOLUME_RAMP_UP);
    EXPECT_EQ(pair(), std::make_pair(127u, 127u));
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING);
}

TEST_F(VolumeRampTest, ARampWithNoTicksLeftEndsAtOnce)
{
    // Both direction flags are set to show that the upward entry clears only its own. With no
    // ticks left it sets no volume, yet still records the current pair.
    ramp(FLAG_VOLUME_UP | FLAG_VOLUME_DOWN, 1, 0, 5, 30, 40);
    tick(VOLUME_RAMP_UP);
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING | FLAG_VOLUME_DOWN);
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(snapshot(), std::make_pair(30u, 40u));
    ramp(FLAG_VOLUME_DOWN, 0, 3, 5, 30, 40);
    tick(VOLUME_RAMP_DOWN);  // a zero step never moves the volume
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_PLAYING | FLAG_VOLUME_DOWN);
}

} // namespace
