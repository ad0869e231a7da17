/*
 * Exercises the reader of a MIDI-style event stream together with the routines that start, resume
 * and stop a track. The reader takes bytes at the track record's read pointer and keeps channel
 * and running status in the record. It reads a note-on through to its delta time, but leaves other
 * events to a handler after the first data byte. Its result is 0 after an ordinary event, 1 at the
 * end of the track and -1 at the loop end. The handlers are stubs, so just the reader's own
 * effects on the record show.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t TRACKS = 0x80120000;
constexpr uint32_t SEQ = 1, TRK = 2;
constexpr uint32_t REC = TRACKS + TRACK_BYTES * TRK;
constexpr uint32_t DATA = 0x80130000;
// These addresses serve as markers: they reach the reader through EVENT_HANDLERS, so a call
// recorded at one of them shows which table slot was used.
constexpr uint32_t NOTE_ON = 0x80042000, PROGRAM = 0x80042100, BEND = 0x80042200, META = 0x80042300,
                   CONTROL = 0x80042400;

class EventReaderTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        poke(SEQUENCE_TRACKS + 4 * SEQ, TRACKS);
        poke_words(EVENT_HANDLERS, {NOTE_ON, PROGRAM, BEND, META, CONTROL});
        for (uint32_t a : {NOTE_ON, PROGRAM, BEND, META, CONTROL, END_OF_TRACK, RELEASE_TRACK_VOICES,
                           CLEAR_VOICE_SETUP_HALF})
            stub_result(a, 0x77);
        poke(REC + TR_READ_PTR, DATA);
        poke(REC + TR_DATA_START, DATA);
        poke(REC + TR_FLAGS, FLAG_PLAYING);
    }
    // Loads bytes and rewinds the read pointer, leaving running status, wait and flags as the last
    // event left them.
    void stream(std::initializer_list<uint8_t> bytes)
    {
        uint32_t a = DATA;
        for (uint8_t b : bytes)
            poke_byte(a++, b);
        poke(REC + TR_READ_PTR, DATA);
    }
    // The set bits above the sequence number must be dropped, because the handlers are expected to
    // receive plain SEQ.
    uint32_t event() { return run(READ_EVENT, {0x70000 | SEQ, TRK}); }
    uint32_t consumed() const { return peek(REC + TR_READ_PTR) - DATA; }
};

TEST_F(EventReaderTest, NoteOnIsCompletedHere)
{
    stream({0x93, 0x3C, 0x64, 0x00, 0x40, 0x00, 0x81, 0x00});
    poke(REC + TR_ELAPSED_TIME, 5);
    EXPECT_EQ(event(), 0u);
    EXPECT_EQ(consumed(), 4u);
    EXPECT_EQ(peek_byte(REC + TR_CHANNEL), 3u);
    EXPECT_EQ(peek_byte(REC + TR_RUNNING_STATUS), 0x90u);
    EXPECT_EQ(peek(REC + TR_WAIT), 0u);
    EXPECT_EQ(peek(REC + TR_ELAPSED_TIME), 5u);
    auto c = calls_to(NOTE_ON);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].a[0], SEQ);
    EXPECT_EQ(c[0].a[1], TRK);
    EXPECT_EQ(c[0].a[2], 0x3Cu);
    EXPECT_EQ(c[0].a[3], 0x64u);
    // running status: note 0x40, velocity 0, delta 128
    EXPECT_EQ(event(), 0u);
    // The delta 0x81 0x00 is (1 << 7) + 0 = 128 and is stored as 1280; elapsed time grows from 5
    // to 1285.
    EXPECT_EQ(consumed(), 8u);
    EXPECT_EQ(peek(REC + TR_WAIT), 1280u);
    EXPECT_EQ(peek(REC + TR_ELAPSED_TIME), 1285u);
    c = calls_to(NOTE_ON);
    EXPECT_EQ(c[1].a[2], 0x40u);
    EXPECT_EQ(c[1].a[3], 0u);
}

TEST_F(EventReaderTest, OtherKindsGoToTheirHandlers)
{
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t handler, consumed, channel, status;
        int32_t a2;  // -1: not checked
    };
    // Just the status and first data byte are consumed and the wait stays 99, so the delta time is
    // left to the handler. Status 0xFF is kept whole, while the others lose their channel nibble.
    const Case cases[] = {
        {{0xB1, 0x07}, CONTROL, 2, 1, 0xB0, 7},
        {{0xC4, 0x11}, PROGRAM, 2, 4, 0xC0, 0x11},
        {{0xE2, 0x55}, BEND, 2, 2, 0xE0, -1},
        {{0xFF, 0x51}, META, 2, 15, 0xFF, 0x51},
    };
    for (const Case& c : cases) {
        calls.clear();
        uint32_t a = DATA;
        for (uint8_t b : c.bytes)
            poke_byte(a++, b);
        poke(REC + TR_READ_PTR, DATA);
        poke(REC + TR_WAIT, 99);
        EXPECT_EQ(event(), 0u);
        ASSERT_EQ(calls.size(), 1u) << std::hex << int(c.bytes[0]);
        EXPECT_EQ(calls[0].address, c.handler);
        if (c.a2 >= 0) {
            EXPECT_EQ(calls[0].a[2], static_cast<uint32_t>(c.a2));
        }
        EXPECT_EQ(consumed(), c.consumed);
        EXPECT_EQ(peek_byte(REC + TR_CHANNEL), c.channel);
        EXPECT_EQ(peek_byte(REC + TR_RUNNING_STATUS), c.status);
        EXPECT_EQ(peek(REC + TR_WAIT), 99u);
    }
}

TEST_F(EventReaderTest, EndOfTrackAndRunningMeta)
{
    // The first event stops after 0x51, because the META stub reads nothing; that leaves 0x2F to
    // arrive as running-status data.
    stream({0xFF, 0x51, 0x2F});
    EXPECT_EQ(event(), 0u);
    EXPECT_EQ(event(), 1u);  // the data byte 0x2F under running status 0xFF
    EXPECT_EQ(consumed(), 3u);
    ASSERT_EQ(count(END_OF_TRACK), 1u);
    EXPECT_EQ(calls_to(END_OF_TRACK)[0].a[0], SEQ);
    stream({0xFF, 0x2F});
    EXPECT_EQ(event(), 1u);
    EXPECT_EQ(count(END_OF_TRACK), 2u);
}

TEST_F(EventReaderTest, UnhandledStatusAndStrayDataReadNothingMore)
{
    poke_byte(REC + TR_RUNNING_STATUS, 0xB0);
    // Status 0x85 updates the channel but not the running status, and 0x33 stays unread. Further
    // down, with running status 0, a data byte is consumed and dropped.
    stream({0x85, 0x33});
    EXPECT_EQ(event(), 0u);
    EXPECT_EQ(consumed(), 1u);
    EXPECT_EQ(peek_byte(REC + TR_CHANNEL), 5u);
    EXPECT_EQ(peek_byte(REC + TR_RUNNING_STATUS), 0xB0u);
    poke_byte(REC + TR_RUNNING_STATUS, 0);
    stream({0x33, 0x44});
    EXPECT_EQ(event(), 0u);
    EXPECT_EQ(consumed(), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventReaderTest, TheLoopEndByteIsNotInterpreted)
{
    stream({0x93, 0x3C, 0x64, 0x00});
    poke(REC + TR_LOOP_END_PTR, DATA);
    // The loop end counts only with FLAG_LOOP set: the byte at that address is stepped over,
    // END_OF_TRACK is called and -1 returned. Without the flag the same byte starts a normal
    // note-on.
    poke(REC + TR_FLAGS, FLAG_PLAYING | FLAG_LOOP);
    EXPECT_EQ(event(), 0xFFFFFFFFu);
    EXPECT_EQ(consumed(), 1u);
    EXPECT_EQ(count(END_OF_TRACK), 1u);
    EXPECT_EQ(count(NOTE_ON), 0u);
    poke(REC + TR_FLAGS, FLAG_PLAYING);
    poke(REC + TR_READ_PTR, DATA);
    EXPECT_EQ(event(), 0u);
    EXPECT_EQ(count(NOTE_ON), 1u);
}

TEST_F(EventReaderTest, DeltaTimes)
{
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t result, consumed;
    };
    // Each byte gives seven bits and a set top bit means more follow: 0x81 0x80 0x00 is 1 << 14 =
    // 16384, times ten 163840.
    const Case cases[] = {
        {{0x00}, 0, 1}, {{0x80, 0x00}, 0, 2}, {{0x7F}, 1270, 1}, {{0x81, 0x80, 0x00}, 163840, 3},
    };
    for (const Case& c : cases) {
        uint32_t a = DATA;
        for (uint8_t b : c.bytes)
            poke_byte(a++, b);
        poke(REC + TR_READ_PTR, DATA);
        poke(REC + TR_ELAPSED_TIME, 7);
        EXPECT_EQ(run(READ_DELTA, {SEQ, TRK}), c.result);
        EXPECT_EQ(consumed(), c.consumed);
        EXPECT_EQ(peek(REC + TR_ELAPSED_TIME), 7 + c.result);
    }
}

TEST_F(EventReaderTest, StartPlaysTheTrackOnceFromItsFirstEvent)
{
    // Every flag but bit 0 starts set, so both effects are visible: bit 0 is set and the bits of
    // 0x30E are cleared.
    poke(REC + TR_FLAGS, 0xFFFFFFFE);
    poke(REC + TR_READ_PTR, 0x80139999);
    poke_byte(REC + TR_PLAY_COUNT, 4);
    poke(REC + TR_WAIT, 33);
    run(START_TRACK, {SEQ, TRK});
    EXPECT_EQ(peek(REC + TR_FLAGS), 0xFFFFFFFFu & ~0x30Eu);
    EXPECT_EQ(peek(REC + TR_READ_PTR), DATA);
    EXPECT_EQ(peek_byte(REC + TR_PLAY_LIMIT), 1u);
    EXPECT_EQ(peek_byte(REC + TR_PLAY_COUNT), 0u);
    EXPECT_EQ(peek_byte(REC + TR_SOUNDING), 1u);
    EXPECT_EQ(peek(REC + TR_WAIT), 33u);
}

TEST_F(EventReaderTest, ResumeSetsSoundingAndClearsItsRequest)
{
    poke(REC + TR_FLAGS, FLAG_RESUME | FLAG_SILENCE);
    run(RESUME_TRACK, {SEQ, TRK});
    EXPECT_EQ(peek_byte(REC + TR_SOUNDING), 1u);
    EXPECT_EQ(peek(REC + TR_FLAGS), FLAG_SILENCE);
}

TEST_F(EventReaderTest, StopResetsTheRecord)
{
    // The low eleven bits all start set, so the cleared 0x40B shows here; that the stop bit gets
    // set shows in the tests below.
    poke(REC + TR_FLAGS, 0x7FF);
    poke(REC + TR_INITIAL_WAIT, 40);
    poke(REC + TR_INITIAL_TEMPO, 120);
    poke_half(REC + TR_INITIAL_TICK_STEP, 0x8001);
    poke(REC + TR_READ_PTR, 0x80139999);
    // The 0xAA fill separates the bytes that stop resets from those it must keep, such as the play
    // limit.
    for (uint32_t off = 0x14; off < 0x48; ++off)
        poke_byte(REC + off, 0xAA);
    poke(REC + TR_ELAPSED_TIME, 5);
    run(STOP_SEQUENCE_TRACK, {SEQ, TRK});
    EXPECT_EQ(peek(REC + TR_FLAGS), 0x7FFu & ~0x40Bu);
    EXPECT_EQ(calls_to(RELEASE_TRACK_VOICES)[0].a[0], 0x201u);
    EXPECT_EQ(count(CLEAR_VOICE_SETUP_HALF), 1u);
    EXPECT_EQ(peek(REC + TR_READ_PTR), DATA);
    EXPECT_EQ(peek(REC + TR_REWIND_PTR), DATA);
    EXPECT_EQ(peek(REC + TR_WAIT), 40u);
    EXPECT_EQ(peek(REC + TR_TEMPO), 120u);
    EXPECT_EQ(peek_half(REC + TR_TICK_STEP), 0x8001u);
    EXPECT_EQ(peek(REC + TR_ELAPSED_TIME), 0u);
    for (uint32_t off = 0x14; off < 0x20; ++off)
        EXPECT_EQ(peek_byte(REC + off), 0u) << off;
    EXPECT_EQ(peek_byte(REC + TR_PLAY_LIMIT), 0xAAu);
    EXPECT_EQ(peek_byte(REC + TR_PLAY_COUNT), 0u);
    EXPECT_EQ(peek_byte(REC + 0x24), 0xAAu);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(peek_byte(REC + 0x37 + i), i);
        EXPECT_EQ(peek_byte(REC + 0x27 + i), 64u);
        EXPECT_EQ(peek_half(REC + 0x60 + 2 * i), 127u);
    }
    EXPECT_EQ(peek_half(REC + 0x5C), 127u);
    EXPECT_EQ(peek_half(REC + 0x5E), 127u);
}

// Each flag write finds the record anew: with the record's flags word on the table word itself,
// clearing 0x400 moves the table word, and the stop bit lands in the moved record.
TEST_F(EventReaderTest, StopLocatesTheRecordAfreshForEachFlagWrite)
{
    constexpr uint32_t FIRST = SEQUENCE_TRACKS - TR_FLAGS, MOVED = FIRST - 0x400;
    // Bit 0x400 must be set in this address, so that clearing it lowers the pointer by exactly
    // 0x400, to 0x80096910.
    static_assert(FIRST == 0x80096D10);
    poke(SEQUENCE_TRACKS, FIRST);
    poke(MOVED + TR_FLAGS, 0);
    run(STOP_TRACK, {0, 0});
    EXPECT_EQ(peek(SEQUENCE_TRACKS), MOVED);
    EXPECT_EQ(peek(MOVED + TR_FLAGS), FLAG_STOP);
}

TEST_F(EventReaderTest, StopOfTrackZeroDropsTheHighHalf)
{
    poke(SEQUENCE_TRACKS + 4 * 3, TRACKS);
    // 0x10003 is cut to sequence 3, and track 0 adds nothing to the packed release argument (0 <<
    // 8) | 3.
    run(STOP_SEQUENCE_TRACK0, {0x10003});
    EXPECT_EQ(calls_to(RELEASE_TRACK_VOICES)[0].a[0], 3u);
    EXPECT_EQ(peek(TRACKS + TR_FLAGS), FLAG_STOP);
}

} // namespace
