/*
 * Drives the voice attribute writer with a record in emulated memory and checks which values reach
 * the sound registers. A record starts with a word of voice bits and a word of attribute bits, and
 * the values follow at fixed offsets. Tests poke the values, call the writer through write() and
 * read the I/O log, which keeps growing until io.clear().
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t REC = 0x80100000;

class WriterTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (uint32_t c = 0; c < 7; ++c) {
            poke(LEFT_VOLUME_TABLE + 4 * c, 0x8005CFB8 + 8 * c);
            poke(RIGHT_VOLUME_TABLE + 4 * c, 0x8005D098 + 8 * c);
        }
        for (uint32_t i = 0; i < 64; i += 4)
            poke(REC + i, 0);
        for (uint32_t v = 0; v < 24; ++v)
            poke_half(VOICE_BASE_NOTES + 2 * v, 0xC000);
    }
    static uint32_t voice_reg(uint32_t v, uint32_t off) { return SPU + 16 * v + off; }
    void write(uint32_t voices, uint32_t mask)
    {
        poke(REC, voices);
        poke(REC + 4, mask);
        run(VOICE_ATTRIBUTE_WRITER, {REC});
    }
};

TEST_F(WriterTest, VolumeWordsByModeBit)
{
    struct Case {
        uint32_t mask;
        uint16_t volume, mode, word;
    };
    // Bit 0x1 alone masks the volume to 15 bits (0x8123 gives 0x0123) and ignores the mode. With
    // 0x4 too, mode 3 caps 200 at 127 and adds 0xA000, while 0xFFFB counts as -5 and becomes 0.
    const Case cases[] = {
        {0x1, 0x8123, 3, 0x0123}, {0x5, 200, 3, 0xA07F}, {0x5, 0xFFFB, 7, 0xE000},
        {0x5, 0x1234, 0, 0x1234}, {0x5, 0x1234, 8, 0x1234}, {0x5, 10, 1, 0x800A},
    };
    for (const Case& c : cases) {
        io.clear();
        poke_half(REC + 8, c.volume);
        poke_half(REC + 12, c.mode);
        write(1u << 2, c.mask);
        EXPECT_EQ(writes_to(voice_reg(2, 0)), (std::vector<uint32_t>{c.word})) << c.volume << " " << c.mode;
    }
    io.clear();
    poke_half(REC + 10, 300);
    poke_half(REC + 14, 6);
    write(1u << 23, 0xA);
    EXPECT_EQ(writes_to(voice_reg(23, 2)), (std::vector<uint32_t>{0xD07F}));
}

TEST_F(WriterTest, NotePitchUsesTheStoredBaseNote)
{
    poke_half(REC + 22, 61 << 8);
    poke_half(REC + 24, 60 << 8);
    poke_half(VOICE_BASE_NOTES + 2, 61 << 8);
    // With 0x20 alone the base note 61 stored for voice 1 applies, so note 61 gives the unshifted
    // pitch 0x1000. Adding 0x40 stores the record's 60 first, which puts the note one semitone
    // higher.
    write(0x2, 0x20);
    EXPECT_EQ(writes_to(voice_reg(1, 4)), (std::vector<uint32_t>{0x1000}));
    io.clear();
    write(0x2, 0x60);
    EXPECT_EQ(peek_half(VOICE_BASE_NOTES + 2), 60u << 8);
    EXPECT_EQ(writes_to(voice_reg(1, 4)), (std::vector<uint32_t>{0x10EF}));
}

TEST_F(WriterTest, AddressesGoThroughTheConversion)
{
    // Addresses are rounded up to 8-byte units: (0x1001 + 7) >> 3 is 0x201.
    poke(REC + 28, 0x1001);
    poke(REC + 32, 0x2000);
    write(1u << 5, 0x10080);
    EXPECT_EQ(writes_to(voice_reg(5, 6)), (std::vector<uint32_t>{0x201}));
    EXPECT_EQ(writes_to(voice_reg(5, 14)), (std::vector<uint32_t>{0x400}));
}

TEST_F(WriterTest, EnvelopeFieldsAreClampedIntoTheRegisters)
{
    seam_values(voice_reg(0, 8), {0x1234});
    seam_values(voice_reg(0, 10), {0xFFFF});
    poke_half(REC + 48, 200);   // attack rate
    poke(REC + 36, 5);          // exponential attack, honoured with 0x100
    poke_half(REC + 54, 40);    // release rate
    poke(REC + 44, 7);          // exponential release, honoured with 0x400
    poke_half(REC + 56, 20);    // sustain level
    write(1, 0x800 | 0x100 | 0x4000 | 0x400 | 0x8000);
    // Each field update starts from a register read that the rig keeps answering with 0x1234:
    // attack 200 is capped at 127 and joined by the exponential bit (0xFF34), then sustain level
    // 20 is capped at 15 (0x123F).
    EXPECT_EQ(writes_to(voice_reg(0, 8)), (std::vector<uint32_t>{0xFF34, 0x123F}));
    EXPECT_EQ(writes_to(voice_reg(0, 10)), (std::vector<uint32_t>{0xFFFF}));
    io.clear();
    poke_half(REC + 52, 3);      // sustain rate
    poke(REC + 40, 5);           // ignored without 0x200: linear decrease
    write(1, 0x2000);
    // Rate 3 lands at bit 6 as 0xC0 over the kept release bits 0x3F, and linear decrease adds
    // 0x4000.
    EXPECT_EQ(writes_to(voice_reg(0, 10)), (std::vector<uint32_t>{0x40FF}));
    io.clear();
    write(1, 0x2000 | 0x200);
    EXPECT_EQ(writes_to(voice_reg(0, 10)), (std::vector<uint32_t>{0x80FF}));
}

TEST_F(WriterTest, MaskZeroWritesEverythingInOrder)
{
    seam_values(voice_reg(3, 8), {0});
    seam_values(voice_reg(3, 10), {0});
    poke_half(REC + 8, 50);
    poke_half(REC + 10, 60);
    poke_half(REC + 12, 0);
    poke_half(REC + 14, 0);
    poke_half(REC + 20, 0x1234);
    poke_half(REC + 22, 72 << 8);
    poke_half(REC + 24, 60 << 8);
    poke(REC + 28, 0x1000);
    poke(REC + 32, 0x1800);
    poke(REC + 44, 7);
    poke_half(REC + 54, 3);
    poke_half(REC + 58, 0x80FF);
    poke_half(REC + 60, 0x4000);
    write(1u << 3, 0);
    std::vector<uint32_t> order;
    for (const IoAccess& a : io)
        if (a.write)
            order.push_back(a.address - voice_reg(3, 0));
    // The raw pitch precedes the note pitch, and whole envelope words precede the single-field
    // updates, so the later write wins where both are asked for.
    EXPECT_EQ(order, (std::vector<uint32_t>{4, 4, 0, 2, 6, 14, 8, 10, 8, 8, 10, 10, 8}));
    EXPECT_EQ(writes_to(voice_reg(3, 4)), (std::vector<uint32_t>{0x1234, 0x2000}));
    EXPECT_EQ(writes_to(voice_reg(3, 10)), (std::vector<uint32_t>{0x4000, 0x4000, 0x0023}));
}

TEST_F(WriterTest, NoVoiceStillRunsTheClosingWait)
{
    // Bits 24 to 31 name no voice, so no register is written; two words left in the 56-byte stack
    // frame show that the wait ran.
    write(0xFF000000, 0);
    EXPECT_TRUE(io_writes().empty());
    EXPECT_EQ(peek(STACK - 56 + 16), 2u);
    EXPECT_EQ(peek(STACK - 56 + 20), 169u);
}

} // namespace
