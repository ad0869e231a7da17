/*
 * Tests the closing of a sequence, the wrappers that unpack key words, and the voice reset, each
 * with its callees stubbed so that the arguments can be inspected. Sequence 2 is given three track
 * records, and a fourth record behind them acts as a guard against writing too far. The 0x5A fill
 * makes reset and untouched fields distinguishable.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t TRACKS = 0x80120000;

class CloseTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The stub result 0x66 lets the wrapper test see that a callee's return value is passed
        // back.
        for (uint32_t a : {SET_TRACK_VOLUME, RELEASE_TRACK_VOICES, KEY_OFF_BY_KEYS, KEY_ON_BY_KEYS,
                           VOICE_ATTRIBUTE_WRITER, KEY_OFF_CURRENT_VOICE})
            stub_result(a, 0x66);
        poke(SEQUENCE_TRACKS + 8, TRACKS);
        poke_half(TRACKS_PER_SEQUENCE, 3);
        for (uint32_t t = 0; t < 4; ++t)
            for (uint32_t off = 0; off < TRACK_BYTES; off += 4)
                poke(TRACKS + TRACK_BYTES * t + off, 0x5A5A5A5A);
    }
};

TEST_F(CloseTest, CloseSilencesTrackZeroAndResetsEveryRecord)
{
    poke(OPEN_SEQUENCE_MASK, 0x7);
    // The high half of the argument is dropped: 0x10002 closes sequence 2, clearing bit 2 of the
    // open mask (7 becomes 3).
    run(CLOSE_SEQUENCE_ENTRY, {0x10002});
    const auto vol = calls_to(SET_TRACK_VOLUME);
    ASSERT_EQ(vol.size(), 1u);
    EXPECT_EQ(vol[0].a[0], 2u);
    EXPECT_EQ(vol[0].a[1], 0u);
    EXPECT_EQ(vol[0].a[2], 0u);
    EXPECT_EQ(vol[0].a[3], 1u);
    EXPECT_EQ(calls_to(RELEASE_TRACK_VOICES).at(0).a[0], 2u);
    EXPECT_EQ(peek(OPEN_SEQUENCE_MASK), 0x3u);
    for (uint32_t t = 0; t < 3; ++t) {
        const uint32_t r = TRACKS + TRACK_BYTES * t;
        EXPECT_EQ(peek(r + TR_FLAGS), 0u);
        EXPECT_EQ(peek_byte(r + TR_CHAIN_SEQUENCE), 0xFFu);
        EXPECT_EQ(peek_byte(r + TR_CHAIN_TRACK), 0u);
        for (uint32_t off : {0x48u, 0x4Au, 0x4Cu, 0x4Eu})
            EXPECT_EQ(peek_half(r + off), 0u);
        for (uint32_t off : {0x9Cu, 0xA0u, 0xA4u, 0xA8u, 0xACu})
            EXPECT_EQ(peek(r + off), 0u);
        EXPECT_EQ(peek_half(r + TR_VOLUME_LEFT), 127u);
        EXPECT_EQ(peek_half(r + TR_VOLUME_RIGHT), 127u);
        EXPECT_EQ(peek(r + TR_READ_PTR), 0x5A5A5A5Au);  // other fields untouched
    }
    EXPECT_EQ(peek(TRACKS + 3 * TRACK_BYTES + TR_FLAGS), 0x5A5A5A5Au);
}

TEST_F(CloseTest, NoTracksStillSilencesAndClearsTheBit)
{
    // With no tracks there is no record to reset, but the volume and release calls do not depend
    // on the count.
    poke_half(TRACKS_PER_SEQUENCE, 0);
    poke(OPEN_SEQUENCE_MASK, 0x4);
    run(CLOSE_SEQUENCE_ENTRY_2, {2});
    EXPECT_EQ(peek(OPEN_SEQUENCE_MASK), 0u);
    EXPECT_EQ(count(SET_TRACK_VOLUME), 1u);
    EXPECT_EQ(count(RELEASE_TRACK_VOICES), 1u);
    EXPECT_EQ(peek(TRACKS + TR_FLAGS), 0x5A5A5A5Au);
}

TEST_F(CloseTest, KeyWrappersUnpackTheKeyWords)
{
    // A key word carries a 16-bit value in bits 8 to 23 and a byte below it; the top byte is
    // ignored, so 0xAB never reaches the callee.
    const uint32_t first = 0xAB000000 | (300 << 8) | 5, second = 0xCD000000 | (700 << 8) | 9;
    EXPECT_EQ(run(KEY_OFF_WRAPPER, {first, second}), 0x66u);
    auto c = calls_to(KEY_OFF_BY_KEYS).at(0);
    EXPECT_EQ(c.a[0], 300u);
    EXPECT_EQ(c.a[1], 5u);
    EXPECT_EQ(c.a[2], 700u);
    EXPECT_EQ(c.a[3], 9u);
    // 40000 exceeds the signed 16-bit range: the first word's value arrives as -25536, the
    // second's stays 40000. Arguments five and six travel on the stack, cut to 0x2345 and 0x40.
    EXPECT_EQ(run(KEY_ON_WRAPPER, {(40000 << 8) | 1, (40000 << 8) | 2, 0x12345, 0x10040}), 0x66u);
    c = calls_to(KEY_ON_BY_KEYS).at(0);
    EXPECT_EQ(c.a[0], static_cast<uint32_t>(40000 - 65536));
    EXPECT_EQ(c.a[1], 1u);
    EXPECT_EQ(c.a[2], 40000u);
    EXPECT_EQ(c.a[3], 2u);
    EXPECT_EQ(c.stack[0], 0x2345u);
    EXPECT_EQ(c.stack[1], 0x40u);
}

TEST_F(CloseTest, VoiceResetSkipsReservedVoices)
{
    poke_byte(VOICE_COUNT, 24);
    poke(RESERVED_VOICES, 0xFF);
    std::vector<uint32_t> masks, currents;
    // The record is checked inside the stub, while it still holds what was passed for this voice.
    stub(VOICE_ATTRIBUTE_WRITER, {[&](CPUState& c) {
                                      const uint32_t rec = c.gpr[psx::A0];
                                      masks.push_back(peek(rec));
                                      EXPECT_EQ(peek(rec + 4), 0x60093u);
                                      EXPECT_EQ(peek_half(rec + 8), 0u);
                                      EXPECT_EQ(peek_half(rec + 20), 0x1000u);
                                      EXPECT_EQ(peek(rec + 28), 0x1000u);
                                      EXPECT_EQ(peek_half(rec + 58), 0x80FFu);
                                      EXPECT_EQ(peek_half(rec + 60), 0x4000u);
                                  },
                                  {0}, {}, false});
    // CURRENT_VOICE is sampled at the call, so it must already name the voice being keyed off.
    stub(KEY_OFF_CURRENT_VOICE, {[&](CPUState&) { currents.push_back(peek_half(CURRENT_VOICE)); }, {0}, {}, false});
    run(RESET_VOICES, {});
    ASSERT_EQ(masks.size(), 16u);
    // Reserved bits 0 to 7 leave voices 8 to 23, hence 16 calls starting at bit 8.
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(masks[i], 1u << (i + 8));
        EXPECT_EQ(currents[i], i + 8);
    }
    const uint32_t v9 = VOICE_TABLE + 54 * 9;
    EXPECT_EQ(peek_half(v9 + 0x12), 24u);
    EXPECT_EQ(peek_half(v9 + 0x20), 0xFFu);
    EXPECT_EQ(peek_half(v9 + 0x26), 0xFFu);
    EXPECT_EQ(peek_half(VOICE_TABLE + 0x12), 0u);  // reserved voice 0 untouched

    calls.clear();
    // The count is a signed byte: 0x80 is -128, so the loop ends before its first voice.
    poke_byte(VOICE_COUNT, 0x80);
    run(RESET_VOICES, {});
    EXPECT_TRUE(calls.empty());
}

} // namespace
