/*
 * Tests the setter and getter for the global sound registers and the small wrappers around the
 * same registers. A record holds a mask at offset 0 and the values behind it; the setter writes
 * what the mask selects, or every attribute when the mask is 0, and the getter fills the record
 * without touching the mask. The wrappers for main volume, input volume and switches take plain
 * arguments and scale or narrow them. Register reads are scripted through seam_values, and writes
 * are checked in the I/O log.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t REC = 0x80100000;
constexpr uint32_t MAIN_L = 0x1F801D80, MAIN_R = 0x1F801D82;
constexpr uint32_t CD_L = 0x1F801DB0, CD_R = 0x1F801DB2, EXT_L = 0x1F801DB4, EXT_R = 0x1F801DB6;

class AttributeTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // the jump tables map each mode to the case of the same number (mode 0: the direct case)
        for (uint32_t m = 0; m < 8; ++m) {
            poke(LEFT_MODE_TABLE + 4 * m, m == 0 ? 0x8005AD0C : 0x8005ACD4 + 8 * (m - 1));
            poke(RIGHT_MODE_TABLE + 4 * m, m == 0 ? 0x8005ADCC : 0x8005AD94 + 8 * (m - 1));
        }
        seam_values(SPUCNT, {0xC000});
    }
    // Fills the first twelve bytes only; input volumes and switches, from offset 0x10 on, are
    // poked by the tests that need them.
    void record(uint32_t mask, int16_t left, int16_t right, int16_t mode_left, int16_t mode_right)
    {
        poke(REC, mask);
        poke_half(REC + 4, static_cast<uint16_t>(left));
        poke_half(REC + 6, static_cast<uint16_t>(right));
        poke_half(REC + 8, static_cast<uint16_t>(mode_left));
        poke_half(REC + 10, static_cast<uint16_t>(mode_right));
    }
};

TEST_F(AttributeTest, MainVolumeWordsByMaskAndMode)
{
    struct Case {
        uint32_t mask;
        int16_t volume, mode;
        int32_t left;  // -1: not written
    };
    // Bit 0x1 selects the left volume and 0x4 its mode. A sweep mode m adds 0x8000 + 0x1000 * (m -
    // 1) to a rate held in 0 to 127, so mode 5 with 200 gives 0xC000 + 0x7F. Direct values keep
    // their low 15 bits.
    const Case cases[] = {
        {0x0005, 200, 5, 0xC07F},   // sweep rate capped at 127
        {0x0005, -5, 5, 0xC000},    // negative rate -> 0
        {0x0005, 10, 7, 0xE00A},
        {0x0005, 10, 1, 0x800A},
        {0x0005, 0x1234, 9, 0x1234},  // out of range: direct
        {0x0005, 0x1234, -1, 0x1234},
        {0x0005, 0x1234, 0, 0x1234},
        {0x0001, -1, 5, 0x7FFF},    // no mode bit: direct whatever the mode
        {0x0004, 10, 5, -1},        // mode bit alone writes nothing
        {0x0000, 200, 3, 0xA07F},   // mask 0: the mode path
    };
    for (const Case& c : cases) {
        io.clear();
        record(c.mask, c.volume, 0, c.mode, 0);
        run(SET_GLOBAL_ATTRIBUTES, {REC});
        if (c.left < 0)
            EXPECT_TRUE(writes_to(MAIN_L).empty());
        else
            EXPECT_EQ(writes_to(MAIN_L), (std::vector<uint32_t>{static_cast<uint32_t>(c.left)}))
                << std::hex << c.mask << " " << c.volume << " " << c.mode;
    }
}

TEST_F(AttributeTest, RightSideHasItsOwnBitsAndTable)
{
    // Bits 0x2 and 0x8 are the right-hand counterparts: mode 6 gives 0xD000 + 64 = 0xD040, and
    // without 0x8 the value -2 is cut to 0x7FFE.
    record(0x000A, 0, 64, 0, 6);
    run(SET_GLOBAL_ATTRIBUTES, {REC});
    EXPECT_TRUE(writes_to(MAIN_L).empty());
    EXPECT_EQ(writes_to(MAIN_R), (std::vector<uint32_t>{0xD040}));
    io.clear();
    record(0x0002, 0, -2, 0, 6);
    run(SET_GLOBAL_ATTRIBUTES, {REC});
    EXPECT_EQ(writes_to(MAIN_R), (std::vector<uint32_t>{0x7FFE}));
}

TEST_F(AttributeTest, MaskZeroWritesEveryAttributeInOrder)
{
    record(0, 100, 100, 0, 0);
    poke_half(REC + 0x10, 0x1111);
    poke_half(REC + 0x12, 0x2222);
    poke(REC + 0x14, 1);
    poke(REC + 0x18, 0);
    poke_half(REC + 0x1C, 0x3333);
    poke_half(REC + 0x1E, 0x4444);
    poke(REC + 0x20, 0);
    poke(REC + 0x24, 7);
    // Four reads answer four separate read-modify-write steps: set bit 2 (0xC00F), clear bit 0
    // (0xC00B to 0xC00A), clear bit 3 (0xC00A to 0xC002), set bit 1 (0xC002). The value 7 sets
    // just that one bit.
    seam_values(SPUCNT, {0xC00F, 0xC00B, 0xC00A, 0xC002});
    run(SET_GLOBAL_ATTRIBUTES, {REC});
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {MAIN_L, 100}, {MAIN_R, 100}, {CD_L, 0x1111}, {CD_R, 0x2222}, {EXT_L, 0x3333}, {EXT_R, 0x4444},
        {SPUCNT, 0xC00F}, {SPUCNT, 0xC00A}, {SPUCNT, 0xC002}, {SPUCNT, 0xC002},
    };
    EXPECT_EQ(io_writes(), expected);
}

TEST_F(AttributeTest, GetterDecodesModesAndValues)
{
    struct Case {
        uint32_t reg, volume, mode;
    };
    // A set top bit means that bits 12 to 14 hold the mode less one: 0xC07F has 4 there, so mode 5
    // with volume 0x7F. Otherwise bit 14 is the sign, and 0x7FFF reads as -1.
    const Case cases[] = {{0xC07F, 0x7F, 5}, {0x7FFF, 0xFFFF, 0}, {0xF010, 0x10, 7}, {0x8000, 0, 1}, {0x3FFF, 0x3FFF, 0}};
    for (const Case& c : cases) {
        seam_values(MAIN_L, {c.reg});
        seam_values(MAIN_R, {0x0100});
        seam_values(SPUCNT, {0x000A});
        poke(REC, 0x1234);
        run(GET_GLOBAL_ATTRIBUTES, {REC});
        EXPECT_EQ(peek_half(REC + 4), c.volume) << std::hex << c.reg;
        EXPECT_EQ(peek_half(REC + 8), c.mode) << std::hex << c.reg;
        EXPECT_EQ(peek_half(REC + 6), 0x100u);
        EXPECT_EQ(peek_half(REC + 10), 0u);
        EXPECT_EQ(peek(REC), 0x1234u);
        EXPECT_EQ(peek(REC + 0x14), 0u);  // control bit 2
        EXPECT_EQ(peek(REC + 0x18), 0u);  // bit 0
        EXPECT_EQ(peek(REC + 0x20), 1u);  // bit 3
        EXPECT_EQ(peek(REC + 0x24), 1u);  // bit 1
    }
    // One read for each of the four switches, per case; the log is not cleared between cases.
    EXPECT_EQ(reads_of(SPUCNT), 5u * 4u);
}

TEST_F(AttributeTest, MainVolumeWrapperScalesBy129WithoutClamp)
{
    run(SET_MAIN_VOLUME, {127, 127});
    EXPECT_EQ(writes_to(MAIN_L), (std::vector<uint32_t>{0x3FFF}));
    EXPECT_EQ(writes_to(MAIN_R), (std::vector<uint32_t>{0x3FFF}));
    io.clear();
    // 200 * 129 = 25800 = 0x64C8 goes out uncapped, and 0x10000 has only zeros in its low half.
    run(SET_MAIN_VOLUME, {200, 0x10000});
    EXPECT_EQ(writes_to(MAIN_L), (std::vector<uint32_t>{0x64C8}));
    EXPECT_EQ(writes_to(MAIN_R), (std::vector<uint32_t>{0}));
}

TEST_F(AttributeTest, MainVolumeReadBackDividesBy129TowardZero)
{
    seam_values(MAIN_L, {127 * 129});
    seam_values(MAIN_R, {64 * 129});
    poke(REC, 0xFFFFFFFF);
    run(GET_MAIN_VOLUME, {REC});
    EXPECT_EQ(peek_half(REC), 127u);
    EXPECT_EQ(peek_half(REC + 2), 64u);
    // 0x7FFF reads as -1: -1 / 129 is 0; 0x6000 reads as -0x2000: -63
    seam_values(MAIN_L, {0x7FFF});
    seam_values(MAIN_R, {0x6000});
    run(GET_MAIN_VOLUME, {REC});
    EXPECT_EQ(peek_half(REC), 0u);
    // -8192 / 129 is about -63.5, and division toward zero gives -63, not -64.
    EXPECT_EQ(peek_half(REC + 2), static_cast<uint16_t>(-63));
}

TEST_F(AttributeTest, InputVolumeWrapperCapsAbove127AndScalesBy258)
{
    run(SET_INPUT_VOLUME, {0, 127, 127});
    EXPECT_EQ(writes_to(CD_L), (std::vector<uint32_t>{0x7FFE}));
    EXPECT_EQ(writes_to(CD_R), (std::vector<uint32_t>{0x7FFE}));
    io.clear();
    // Only the low byte of the input number counts, so 0x100 is input 0. 200 is capped to 127, but
    // 0xFFFD is -3 and goes through as -774 = 0xFCFA: there is no lower cap.
    run(SET_INPUT_VOLUME, {0x100, 200, 0xFFFD});
    EXPECT_EQ(writes_to(CD_L), (std::vector<uint32_t>{0x7FFE}));
    EXPECT_EQ(writes_to(CD_R), (std::vector<uint32_t>{0xFCFA}));
    io.clear();
    run(SET_INPUT_VOLUME, {1, 1, 2});
    EXPECT_TRUE(writes_to(CD_L).empty());
    EXPECT_EQ(writes_to(EXT_L), (std::vector<uint32_t>{258}));
    EXPECT_EQ(writes_to(EXT_R), (std::vector<uint32_t>{516}));
}

TEST_F(AttributeTest, SwitchWrapperSetsOneControlBit)
{
    struct Case {
        uint32_t input, sw, value, before, after;
    };
    // The control bit is 1 << (2 * sw + input): input 1 with switch 1 gives 8, input 0 with switch
    // 1 gives 4.
    const Case cases[] = {
        {1, 1, 1, 0xC000, 0xC008},
        {0, 0, 0, 0xC00F, 0xC00E},
        {0, 1, 1, 0xC000, 0xC004},
        {1, 0, 1, 0xC000, 0xC002},
        {0, 0, 0x100, 0xC001, 0xC000},  // only the low byte counts
    };
    for (const Case& c : cases) {
        io.clear();
        seam_values(SPUCNT, {c.before});
        run(SET_INPUT_SWITCH, {c.input, c.sw, c.value});
        EXPECT_EQ(io_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{SPUCNT, c.after}}))
            << c.input << c.sw << c.value;
    }
}

TEST_F(AttributeTest, AnUnknownInputLeavesTheMaskAsTheStackHeldIt)
{
    // the record's mask slot is sp - 64 + 16 in the wrapper's frame
    poke(STACK - 48, 0x0040);
    // Input 2 matches neither known input, so the mask poked into the frame stays in force; 0x40
    // selects the left CD volume at record offset 0x10.
    poke_half(STACK - 48 + 0x10, 0x1357);
    run(SET_INPUT_SWITCH, {2, 0, 1});
    EXPECT_EQ(writes_to(CD_L), (std::vector<uint32_t>{0x1357}));
}

} // namespace
