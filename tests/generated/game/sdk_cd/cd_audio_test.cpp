/*
 * Runs the CD audio routines over a stubbed command layer that plays a disc of tracks 1 to 12. The
 * stub answers the track count and track start commands and logs what is sent. A test plants a
 * track list at LIST, starts it through CD_AUDIO and, where it needs a controller report, calls
 * AUDIO_READY by hand. The logged play commands are then turned back into track numbers and
 * compared. Calling SetUp again inside a test starts over with an empty log and fresh stubs.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t LIST = 0x80100500;

class CdAudioTest : public CdLibraryTest {
protected:
    uint8_t first = 0x01, last = 0x12;  // BCD
    std::vector<std::pair<uint32_t, uint32_t>> issued;  // (command, a1)
    std::vector<uint32_t> pause_results;

    void SetUp() override
    {
        CdLibraryTest::SetUp();
        issued.clear();
        stub(ISSUE_AND_COMPLETE, {[this](CPUState& c) {
                                      // The stub sees the raw call: a0 is the command, a1 its
                                      // parameter block, a2 the response buffer. Answers start at
                                      // buf + 1, and byte 0 is left as it was.
                                      const uint32_t cmd = c.gpr[psx::A0], buf = c.gpr[psx::A2];
                                      if (cmd == CMD_GET_TRACK_COUNT) {
                                          poke_byte(buf + 1, first);
                                          poke_byte(buf + 2, last);
                                      } else if (cmd == CMD_GET_TRACK_START) {
                                          const uint32_t t = peek_byte(c.gpr[psx::A1]);
                                          poke_byte(buf + 1, t == 0 ? 0x60 : t);  // minute: the BCD track
                                          poke_byte(buf + 2, 0x02);
                                      }
                                      issued.emplace_back(cmd, c.gpr[psx::A1]);
                                  },
                                  {1}, {}, false});
        // The two plain issue routines log into the same list, so plays() finds a play command
        // whichever routine sent it.
        for (uint32_t routine : {ISSUE, ISSUE_NO_WAIT})
            stub(routine, {[this](CPUState& c) { issued.emplace_back(c.gpr[psx::A0], c.gpr[psx::A1]); }, {1}, {}, false});
        stub_result(COMPLETION_PASS_THROUGH, 0);
    }

    // No terminator is added: a short list must bring its own closing 0, as in {5, 0}.
    void list(std::vector<uint32_t> tracks)
    {
        for (size_t i = 0; i < tracks.size(); ++i)
            poke(LIST + 4 * static_cast<uint32_t>(i), tracks[i]);
    }

    std::vector<uint32_t> plays() const
    {
        std::vector<uint32_t> out;
        for (const auto& [cmd, a1] : issued)
            if (cmd == CMD_PLAY)
                out.push_back((a1 - TRACK_TABLE) / 4);
        return out;
    }
};

TEST_F(CdAudioTest, TrackTableHoldsTheDiscEndAndEachTrackStart)
{
    EXPECT_EQ(run(READ_TRACKS, {TRACK_TABLE}), 12u);
    EXPECT_EQ(bytes(TRACK_TABLE, 3), (std::vector<uint8_t>{0x60, 0x02, 0}));
    // Entry 12 holds minute 0x12, which shows that the routine asked for track 12 in BCD while
    // indexing the table in binary.
    EXPECT_EQ(bytes(TRACK_TABLE + 4 * 12, 3), (std::vector<uint8_t>{0x12, 0x02, 0}));
    EXPECT_EQ(peek(COMPLETION_CALLBACK), 0u);
    // First 5 and last 4 give 4 - 5 + 1 = 0 tracks, the result that callers take as failure.
    first = 0x05;
    last = 0x04;
    EXPECT_EQ(run(READ_TRACKS, {TRACK_TABLE}), 0u);
}

TEST_F(CdAudioTest, PlayOnceEndsAfterTheLastEntryRepeatStartsAgain)
{
    // Operation 1 plays the list once, operation 2 repeats it. The data end report moves past the
    // single entry: once leaves the index at -1, repeat wraps to 0 and sends track 5 a second
    // time.
    for (uint32_t op : {1u, 2u}) {
        SetUp();
        list({5, 0});
        EXPECT_EQ(run(CD_AUDIO, {op, LIST, 0}), 0u);
        EXPECT_EQ(peek(TRACK_COUNT), 12u);
        EXPECT_EQ(peek(READY_CALLBACK), AUDIO_READY);
        run(AUDIO_READY, {KIND_DATA_END, READY_RESPONSE});
        EXPECT_EQ(peek(PLAY_INDEX), op == 1 ? 0xFFFFFFFFu : 0u);
        const std::vector<uint32_t> expected = op == 1 ? std::vector<uint32_t>{5} : std::vector<uint32_t>{5, 5};
        EXPECT_EQ(plays(), expected);
    }
}

TEST_F(CdAudioTest, ListIsCutAtNinetyNineAndStartIsClamped)
{
    // 120 entries without a terminator: 99 are copied (0 to 98) and entry 99 is the closing 0. The
    // start 0xFFFFFFFB is -5 and is raised to 0.
    std::vector<uint32_t> many(120, 3);
    list(many);
    EXPECT_EQ(run(CD_AUDIO, {2, LIST, 0xFFFFFFFB}), 0u);
    EXPECT_EQ(peek(PLAY_LIST + 4 * 98), 3u);
    EXPECT_EQ(peek(PLAY_LIST + 4 * 99), 0u);
    SetUp();
    list({4, 0});
    EXPECT_EQ(run(CD_AUDIO, {1, LIST, 7}), 0xFFFFFFFFu);  // past the end, played once: nothing
    EXPECT_TRUE(plays().empty());
}

TEST_F(CdAudioTest, TrackAboveTheCountPlaysTheLastTrack)
{
    list({13, 0});
    run(CD_AUDIO, {2, LIST, 0});
    EXPECT_EQ(plays(), std::vector<uint32_t>{12});
    // The copied list is corrected too, so a later repeat finds 12 instead of 13.
    EXPECT_EQ(peek(PLAY_LIST), 12u);
    EXPECT_EQ(calls_to(BIOS_PRINTF).back().a[0], TRACK_RANGE_TEXT);
}

TEST_F(CdAudioTest, UnreadableTableFailsThePlay)
{
    // Result 0 makes the track count command fail, so no table can be built and nothing starts.
    stub(ISSUE_AND_COMPLETE, {{}, {0}, {}, false});
    list({1, 0});
    EXPECT_EQ(run(CD_AUDIO, {2, LIST, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(peek(PLAY_INDEX), 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(BIOS_PRINTF).back().a[0], TABLE_FAILED_TEXT);
}

TEST_F(CdAudioTest, ErrorReportsReplayUnlessTheLidIsOpen)
{
    list({2, 0});
    run(CD_AUDIO, {2, LIST, 0});
    // Status bit 0x10 is the open lid. 0x01 changes nothing, 0x02 replays the track, and 0x12 has
    // the lid bit as well, so playback is marked ended and no command is sent.
    struct Case {
        uint8_t status;
        uint32_t ended;  // a replay clears the flag again
        bool replayed;
    } cases[] = {{0x01, 0, false}, {0x02, 0, true}, {0x12, 1, false}};
    for (const Case& c : cases) {
        // The cases share one running playback, so the log and the ended flag are reset by hand.
        issued.clear();
        poke(PLAY_ENDED, 0);
        poke_byte(READY_RESPONSE, c.status);
        run(AUDIO_READY, {KIND_ERROR, READY_RESPONSE});
        EXPECT_EQ(peek(PLAY_ENDED), c.ended) << int(c.status);
        EXPECT_EQ(!plays().empty(), c.replayed) << int(c.status);
    }
}

TEST_F(CdAudioTest, CheckWithNothingPlayingSendsNothing)
{
    poke(PLAY_INDEX, 0xFFFFFFFF);
    EXPECT_EQ(run(CD_AUDIO, {3, 0, 0}), 0xFFFFFFFFu);
    EXPECT_TRUE(issued.empty());
}

TEST_F(CdAudioTest, StopRepeatsThePauseUntilItCompletes)
{
    poke(PLAY_INDEX, 0);
    // The pause fails twice and then succeeds, hence three calls. Only after that are the callback
    // and index checked.
    stub(ISSUE_AND_COMPLETE, {[this](CPUState& c) { issued.emplace_back(c.gpr[psx::A0], 0); }, {0, 0, 1}, {}, false});
    EXPECT_EQ(run(CD_AUDIO, {0, 0, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(count(ISSUE_AND_COMPLETE), 3u);
    EXPECT_EQ(peek(READY_CALLBACK), 0u);
    EXPECT_EQ(peek(PLAY_INDEX), 0xFFFFFFFFu);
}

} // namespace
