// The sequencer's routines together: the tick handler advances a planted track through the
// event reader, the delta reader, the end of track and the stop, with the voice layer and the
// game's event handlers stubbed.
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t TRACKS = 0x80120000, DATA = 0x80130000;
constexpr uint32_t NOTE_ON = 0x80042000, OTHER = 0x80042100;

class SequencerTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (uint32_t a : {VOICE_SERVICE, RELEASE_TRACK_VOICES, CLEAR_VOICE_SETUP_HALF, NOTE_ON, OTHER})
            stub_result(a, 0);
        poke_words(EVENT_HANDLERS, {NOTE_ON, OTHER, OTHER, OTHER, OTHER});
        poke_half(SEQUENCE_COUNT, 1);
        poke_half(TRACKS_PER_SEQUENCE, 1);
        poke(OPEN_SEQUENCE_MASK, 1);
        poke(SEQUENCE_TRACKS, TRACKS);
        const uint8_t stream[] = {0x90, 0x3C, 0x40, 0x08, 0x3E, 0x40, 0x00, 0x40, 0x40, 0x10, 0xFF, 0x2F};
        for (uint32_t i = 0; i < sizeof stream; ++i)
            poke_byte(DATA + i, stream[i]);
        poke(TRACKS + TR_DATA_START, DATA);
        poke_half(TRACKS + TR_TICK_STEP, 80);
        poke_half(TRACKS + TR_INITIAL_TICK_STEP, 80);
        poke_half(TRACKS + TR_TICK_DIVIDER, 0xFFFF);
        poke_byte(TRACKS + TR_CHAIN_SEQUENCE, 0xFF);
        poke(TRACKS + TR_WAIT, 0);
        run(START_TRACK, {0, 0});
    }
    std::vector<uint32_t> notes() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(NOTE_ON))
            out.push_back(c.a[2]);
        return out;
    }
};

TEST_F(SequencerTest, ATrackPlaysToItsEndAndIsStopped)
{
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(notes(), (std::vector<uint32_t>{0x3C}));
    EXPECT_EQ(peek(TRACKS + TR_WAIT), 0u);
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(notes(), (std::vector<uint32_t>{0x3C, 0x3E, 0x40}));
    EXPECT_EQ(peek(TRACKS + TR_WAIT), 80u);
    EXPECT_EQ(peek(TRACKS + TR_FLAGS), FLAG_PLAYING);
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(peek(TRACKS + TR_FLAGS), 0u);  // ended, stopped and cleared in the same tick
    EXPECT_EQ(peek(TRACKS + TR_READ_PTR), DATA);
    EXPECT_EQ(peek_byte(TRACKS + TR_PLAY_COUNT), 0u);
    EXPECT_EQ(count(RELEASE_TRACK_VOICES), 2u);  // end of track, then the stop
    EXPECT_EQ(count(VOICE_SERVICE), 3u);
    EXPECT_EQ(peek(SOUND_BUSY), 0u);
    run(TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(notes().size(), 3u);
}

} // namespace
