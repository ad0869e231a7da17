/*
 * Checks the guest routines that start CD music, change its volumes and fade it out. The drive and
 * mixer calls are stubbed, and the stubs copy what their pointer arguments refer to while the call
 * is running. Three state bytes link the routines: left volume, right volume and a faded flag.
 * Starting clears the flag, a fade sets it, and a fade that finds it set returns at once.
 */
#include "sound_rig.h"

#include <array>
#include <utility>

namespace {

using namespace sound_rig;

using Mix = std::array<uint32_t, 4>;

// Keeps the data handed over by pointer, since the call records hold just the addresses. Tests
// that loop over cases must clear these vectors as well as calls.
class CdMusicTest : public SoundTest {
protected:
    std::vector<Mix> mixes;
    std::vector<uint32_t> set_mode_params;
    std::vector<uint32_t> list;

    void SetUp() override
    {
        SoundTest::SetUp();
        // Bytes 0 and 2 of the record carry the left and right volumes; the other two are expected
        // to be 0.
        stub(CD_MIX, {[this](CPUState& c) {
                          const uint32_t r = c.gpr[psx::A0];
                          mixes.push_back({peek_byte(r), peek_byte(r + 1), peek_byte(r + 2), peek_byte(r + 3)});
                      },
                      {1}, {}, false});
        stub(CD_PLAY, {[this](CPUState& c) {
                           // The two words lie in the caller's stack frame, so they are read here
                           // and not after the routine has returned.
                           list = {peek(c.gpr[psx::A1]), peek(c.gpr[psx::A1] + 4)};
                       },
                       {0}, {}, false});
        stub(CD_COMMAND, {[this](CPUState& c) { set_mode_params.push_back(peek_byte(c.gpr[psx::A1])); }, {1}, {},
                          false});
        stub(FRAME_SYNC, {});
        stub(SET_INPUT_VOLUME, {});
        stub(SET_INPUT_SWITCH, {});
    }
    void mix_state(uint32_t left, uint32_t right, uint32_t faded)
    {
        poke_byte(CD_MIX_STATE, left);
        poke_byte(CD_MIX_STATE + 1, right);
        poke_byte(CD_MIX_STATE + 2, faded);
    }
    // Uses Mix for a different layout from the mixer records: left, right and flag in the first
    // three places, with a 0 to fill the fourth.
    Mix state() const { return {peek_byte(CD_MIX_STATE), peek_byte(CD_MIX_STATE + 1), peek_byte(CD_MIX_STATE + 2), 0}; }
};

TEST_F(CdMusicTest, StartSetsTheInputTheStateTheMixAndPlaysARepeatingList)
{
    // Old volumes and a set flag, so the check on the state proves that starting replaces all
    // three bytes.
    mix_state(0x11, 0x22, 1);
    // The left volume 0x180 is kept as a byte, so the state and the mix both show 0x80.
    EXPECT_EQ(run(START_MUSIC, {5, 0x1234, 0x180, 0x80}), 0u);
    EXPECT_EQ(order(), (std::vector<uint32_t>{SET_INPUT_VOLUME, SET_INPUT_SWITCH, CD_MIX, CD_PLAY}));
    EXPECT_EQ((std::vector<uint32_t>{calls[0].a[0], calls[0].a[1], calls[0].a[2]}),
              (std::vector<uint32_t>{0, 0x7F, 0x7F}));
    EXPECT_EQ((std::vector<uint32_t>{calls[1].a[0], calls[1].a[1], calls[1].a[2]}), (std::vector<uint32_t>{0, 0, 1}));
    EXPECT_EQ(state(), (Mix{0x80, 0x80, 0, 0}));
    EXPECT_EQ(mixes, std::vector<Mix>{(Mix{0x80, 0, 0x80, 0})});
    EXPECT_EQ(calls[3].a[0], 2u);
    EXPECT_EQ(calls[3].a[1], STACK - 0x30 + 0x10);
    EXPECT_EQ(calls[3].a[2], 0u);
    // The track number followed by a 0 word.
    EXPECT_EQ(list, (std::vector<uint32_t>{5, 0}));
}

TEST_F(CdMusicTest, StartPassesAFailedPlayOn)
{
    // The state is written before the play call, so the new volumes and the cleared flag remain
    // although the routine returns the failure.
    stub_result(CD_PLAY, 0xFFFFFFFF);
    EXPECT_EQ(run(START_MUSIC, {7, 0, 0x40, 0x30}), 0xFFFFFFFFu);
    EXPECT_EQ(state(), (Mix{0x40, 0x30, 0, 0}));
}

TEST_F(CdMusicTest, VolumesChangeTheMixButNotTheFlag)
{
    // The flag is set beforehand so that the test can tell a volume change from a start, which
    // would clear it.
    mix_state(0, 0, 1);
    EXPECT_EQ(run(SET_MUSIC_VOLUMES, {0x180, 0x7F}), 1u);
    EXPECT_EQ(state(), (Mix{0x80, 0x7F, 1, 0}));
    EXPECT_EQ(mixes, std::vector<Mix>{(Mix{0x80, 0, 0x7F, 0})});
    EXPECT_TRUE(calls_to(CD_COMMAND).empty());
    // The next fade-out returns at once: the volumes stay.
    run(FADE_OUT_MUSIC);
    EXPECT_EQ(state(), (Mix{0x80, 0x7F, 1, 0}));
    EXPECT_EQ(mixes.size(), 1u);
}

// Starting volumes, the number of mixer calls the fade makes, and the first pair it sends.
struct RampCase {
    uint32_t left, right, passes;
    Mix first_pair;
};

TEST_F(CdMusicTest, FadeRampsBothVolumesToZeroThenSetsTheModeAndWaits)
{
    // Each pass takes 2 from both volumes and stops at 0. From 0x80 that is 64 passes. From 0x7F
    // it is 64 too: 63 passes leave 127 - 126 = 1, and the last one goes to 0 and not below. With
    // both at 0 there is no pass, but the flag, the mode command and the wait still follow.
    for (const RampCase& c : std::vector<RampCase>{{0x80, 0x80, 64, {126, 0, 126, 0}},
                                                    {0x7F, 0x7F, 64, {125, 0, 125, 0}},
                                                    {0x80, 0x7F, 64, {126, 0, 125, 0}},
                                                    {1, 1, 1, {0, 0, 0, 0}},
                                                    {0, 0, 0, {}}}) {
        SCOPED_TRACE(c.left * 1000 + c.right);
        mixes.clear();
        set_mode_params.clear();
        calls.clear();
        mix_state(c.left, c.right, 0);
        run(FADE_OUT_MUSIC);
        ASSERT_EQ(mixes.size(), c.passes);
        if (c.passes) {
            EXPECT_EQ(mixes.front(), c.first_pair);
            EXPECT_EQ(mixes.back(), (Mix{0, 0, 0, 0}));
        }
        // Pins the odd ramp just before its end, where taking 2 from 1 has to give 0.
        if (c.left == 0x7F && c.passes >= 2) {
            EXPECT_EQ(mixes[c.passes - 2], (Mix{1, 0, 1, 0}));
        }
        EXPECT_EQ(state(), (Mix{0, 0, 1, 0}));
        EXPECT_EQ(set_mode_params, std::vector<uint32_t>{0x80});
        ASSERT_EQ(count(FRAME_SYNC), 1u);
        EXPECT_EQ(calls_to(FRAME_SYNC)[0].a[0], 3u);
        EXPECT_EQ(order().back(), FRAME_SYNC);
        EXPECT_EQ(calls_to(CD_COMMAND)[0].a[0], 0x0Eu);
    }
}

// Volumes whose ramps never meet: the one that reaches 0 first stays there, the other ramps
// on to 0, and the routine goes on to the drive mode and the wait. Ramps that meet (0 and 255)
// run as the guest's: the 0 wraps to 254.
TEST_F(CdMusicTest, FadeOfVolumesThatNeverMeetEndsWithBothZero)
{
    struct Case {
        uint32_t left, right, passes;
        // Only the passes worth pinning are listed, such as the one where a volume first reaches 0
        // and the one after it.
        std::vector<std::pair<uint32_t, Mix>> pairs;  // pass index, pair handed to the drive
    };
    // With 0x80 and 0x40, pass index 31 has taken off 64, giving 64 and 0; index 32 gives 62 and
    // still 0. With 0 and 255, the wrapped 254 and the 255 both come to 0 on the 128th pass.
    for (const Case& c : std::vector<Case>{
             {0x80, 0x40, 64, {{0, {126, 0, 62, 0}}, {31, {64, 0, 0, 0}}, {32, {62, 0, 0, 0}}}},
             {0, 2, 1, {{0, {0, 0, 0, 0}}}},
             {2, 0, 1, {{0, {0, 0, 0, 0}}}},
             {255, 1, 128, {{0, {253, 0, 0, 0}}, {1, {251, 0, 0, 0}}, {126, {1, 0, 0, 0}}}},
             {3, 0, 2, {{0, {1, 0, 0, 0}}, {1, {0, 0, 0, 0}}}},
             {0, 255, 128, {{0, {254, 0, 253, 0}}, {126, {2, 0, 1, 0}}}}}) {
        SCOPED_TRACE(c.left * 1000 + c.right);
        mixes.clear();
        set_mode_params.clear();
        calls.clear();
        mix_state(c.left, c.right, 0);
        run(FADE_OUT_MUSIC);
        ASSERT_EQ(mixes.size(), c.passes);
        EXPECT_EQ(mixes.back(), (Mix{0, 0, 0, 0}));
        for (const auto& [pass, pair] : c.pairs)
            EXPECT_EQ(mixes[pass], pair) << pass;
        EXPECT_EQ(state(), (Mix{0, 0, 1, 0}));
        EXPECT_EQ(set_mode_params, std::vector<uint32_t>{0x80});
        ASSERT_EQ(count(FRAME_SYNC), 1u);
        EXPECT_EQ(order().back(), FRAME_SYNC);
    }
}

TEST_F(CdMusicTest, AFadedOutTrackIsNotFadedAgain)
{
    mix_state(0x40, 0x40, 1);
    // Taken after the state is poked, so that those writes do not count as changes made by the
    // routine.
    snapshot_ram();
    run(FADE_OUT_MUSIC);
    EXPECT_TRUE(calls.empty());
    // The sole memory change allowed is one word in the routine's own stack frame.
    expect_only_changed({{STACK - 0x30 + 0x28, 4}});
}

TEST_F(CdMusicTest, SetModeIsRetriedUntilItCompletes)
{
    // The stub reports 0 twice and then 1, so the command has to be sent three times with the same
    // parameter before the single wait.
    stub(CD_COMMAND, {[this](CPUState& c) { set_mode_params.push_back(peek_byte(c.gpr[psx::A1])); }, {0, 0, 1}, {},
                      false});
    // Zero volumes skip the ramp and leave just the command loop to test.
    mix_state(0, 0, 0);
    run(FADE_OUT_MUSIC);
    EXPECT_EQ(set_mode_params, (std::vector<uint32_t>{0x80, 0x80, 0x80}));
    EXPECT_EQ(count(FRAME_SYNC), 1u);
}

} // namespace
