/*
 * Checks the routines that write a 24-bit voice mask as a pair of 16-bit SPU registers, low half
 * first. The mode argument selects clearing (0), setting (1) or replacing (8) bits, and other
 * modes just read; the result is the pair's 24-bit value. When KEY_FLAG_WORD is set, the same
 * routines work on copies in RAM and note which pair changed, and no register is touched. The key
 * writer differs: it writes its mask whole and keeps track of the keyed voices separately.
 */
#include "voice_rig.h"

namespace {

using namespace voice_rig;

constexpr uint32_t COPY = SPU_COPY_REGISTERS;

struct PairCase {
    uint32_t mode, mask, low, high;        // a0, a1, the pair's values read
    uint32_t result;                       // v0
    std::vector<uint32_t> low_writes, high_writes;
};

class PairWriterTest : public VoiceTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairWriterTest, WritesThePairAndReturnsItsValue)
{
    const PairCase& c = GetParam();
    // The registers are given values to read, since clearing and setting start from what the pair
    // holds.
    seam_values(NOISE_REG, {c.low});
    seam_values(NOISE_HI_REG, {c.high});
    // 0xCA and 0xCB are register numbers in halfwords: 2 * 0xCA = 0x194, the offset of NOISE_REG.
    EXPECT_EQ(run(MASK_PAIR_WRITER, {c.mode, c.mask, 0xCA, 0xCB}), c.result);
    EXPECT_EQ(writes_to(NOISE_REG), c.low_writes);
    EXPECT_EQ(writes_to(NOISE_HI_REG), c.high_writes);
}

// The mask is cut to 24 bits first. In the first row 0xFFFF8000 becomes 0xFF8000: bit 15 goes from
// the low half, 0xFFFF to 0x7FFF, and the high half keeps just bit 8, 0x01FF to 0x0100, which the
// 24-bit result leaves out. Modes 2 and -1 return the value read and write nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, PairWriterTest,
    ::testing::Values(PairCase{0, 0xFFFF8000, 0xFFFF, 0x01FF, 0x007FFF, {0x7FFF}, {0x0100}},
                      PairCase{1, 0x010000, 0x0003, 0, 0x010003, {0x0003}, {0x0001}},
                      PairCase{8, 0x1ABCDEF, 0x1111, 0x22, 0xABCDEF, {0xCDEF}, {0xAB}},
                      PairCase{2, 0xFFFFFF, 0x1234, 0x0156, 0x561234, {}, {}},
                      PairCase{0xFFFFFFFF, 1, 0x0001, 0, 0x000001, {}, {}}));

TEST_F(VoiceTest, NoiseAndReverbWritersNameTheirPairs)
{
    EXPECT_EQ(run(NOISE_MASK_WRITER, {8, 1}), 1u);
    EXPECT_EQ(writes_to(NOISE_REG), (std::vector<uint32_t>{1}));
    EXPECT_EQ(writes_to(NOISE_HI_REG), (std::vector<uint32_t>{0}));
    io.clear();
    EXPECT_EQ(run(REVERB_MASK_WRITER, {8, 0x820001}), 0x820001u);
    EXPECT_EQ(writes_to(REVERB_REG), (std::vector<uint32_t>{1}));
    EXPECT_EQ(writes_to(REVERB_HI_REG), (std::vector<uint32_t>{0x82}));
}

TEST_F(VoiceTest, CopyPathWritesTheRamCopyAndItsChangedBit)
{
    poke(sdk_sound::KEY_FLAG_WORD, 1);
    poke_half(COPY + 2 * 0xCC, 0x0010);
    poke_half(COPY + 2 * 0xCD, 0x0300);
    // Mode 1 merges into the copies: 0x0010 | 1 = 0x0011 and 0x0300 | 2 = 0x0302. The stray upper
    // bits of the high copy stay there but are missing from the result.
    EXPECT_EQ(run(REVERB_MASK_WRITER, {1, 0x20001}), 0x020011u);
    EXPECT_EQ(peek_half(COPY + 2 * 0xCC), 0x0011u);
    EXPECT_EQ(peek_half(COPY + 2 * 0xCD), 0x0302u);
    EXPECT_EQ(peek(sdk_sound::KEY_VOICE_MASK_160), 1u << 3);  // (0xCC - 0xC6) >> 1
    EXPECT_TRUE(io.empty());
}

TEST_F(VoiceTest, KeyWriterWritesTheMaskWholeAndKeepsTheKeyedMask)
{
    // Voice 4 counts as keyed from the start. Keying voice 0 on writes 1 and not 0x11, because the
    // key registers get the new mask without the voices already keyed; bit 24 of the argument is
    // dropped.
    poke(sdk_sound::VOICE_STATE_134, 0x10);
    run(KEY_WRITER, {1, 0x1000001});
    EXPECT_EQ(mask_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{KEY_ON_REG, 1}, {KEY_ON_HI_REG, 0}}));
    EXPECT_EQ(peek(sdk_sound::VOICE_STATE_134), 0x11u);
    io.clear();
    // A zero mask still writes both key-off registers.
    run(KEY_WRITER, {0, 0});
    EXPECT_EQ(mask_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{KEY_OFF_REG, 0}, {KEY_OFF_HI_REG, 0}}));
    EXPECT_EQ(peek(sdk_sound::VOICE_STATE_134), 0x11u);
    run(KEY_WRITER, {0, 0x10});
    EXPECT_EQ(peek(sdk_sound::VOICE_STATE_134), 0x01u);
    io.clear();
    // Mode 2 touches no register.
    EXPECT_EQ(run(KEY_WRITER, {2, 0xFFFFFF}), 1u);
    EXPECT_TRUE(io.empty());
}

TEST_F(VoiceTest, KeyWriterCopyPathDropsTheOtherPairsBits)
{
    poke(sdk_sound::KEY_FLAG_WORD, 1);
    // The words at +0 and +2 hold the key-on pair, those at +4 and +6 the key-off pair. Key-off
    // bits for voices 3 and 16 are already waiting.
    poke_half(sdk_sound::KEY_MASK_WORDS + 4, 0x0008);
    poke_half(sdk_sound::KEY_MASK_WORDS + 6, 0x0001);
    // Keying voice 3 on withdraws its waiting key-off, while voice 16 keeps its own. Without this
    // a voice would stand in both pairs at once.
    run(KEY_WRITER, {1, 0x8});
    EXPECT_EQ(peek_half(sdk_sound::KEY_MASK_WORDS), 0x0008u);
    EXPECT_EQ(peek_half(sdk_sound::KEY_MASK_WORDS + 4), 0u);
    EXPECT_EQ(peek_half(sdk_sound::KEY_MASK_WORDS + 6), 0x0001u);  // no high bit shared
    EXPECT_EQ(peek(sdk_sound::KEY_VOICE_MASK_160), 1u);
    EXPECT_EQ(peek(sdk_sound::KEY_VOICE_MASK_15C), 0x8u);
    // The other way round, keying off voices 3 and 16 takes voice 3 out of the key-on pair and out
    // of the keyed mask.
    run(KEY_WRITER, {0, 0x10008});
    EXPECT_EQ(peek_half(sdk_sound::KEY_MASK_WORDS + 4), 0x0008u);
    EXPECT_EQ(peek_half(sdk_sound::KEY_MASK_WORDS + 6), 0x0001u);
    EXPECT_EQ(peek_half(sdk_sound::KEY_MASK_WORDS), 0u);
    EXPECT_EQ(peek(sdk_sound::KEY_VOICE_MASK_15C), 0u);
    EXPECT_TRUE(io.empty());
}

} // namespace
