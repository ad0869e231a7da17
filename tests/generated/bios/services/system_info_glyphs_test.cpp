// System information through the ROM's table, the memory-size setting and its messages, and
// the glyph lookups on a synthetic range table and font.
#include "services_rig.h"

#include <vector>

namespace {

constexpr uint32_t INFO = 0xBFC06220, SET_SIZE = 0xBFC062A8, PRINT = 0xBFC04F64;
constexpr uint32_t INFO_TABLE = 0xBFC0A2DC, MEMORY_KB = 0xBFC06278;
constexpr uint32_t RAM_SIZE_REG = 0x1F801060, SIZE_SET_TEXT = 0xBFC09A14, SIZE_BAD_TEXT = 0xBFC099E8;
constexpr uint32_t GLYPH_NUMBER = 0xBFC03DE0, GLYPH_ADDRESS = 0xBFC03E70, RANGES = 0xBFC0A1B8;

class SystemInfo : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        const uint32_t answers[9] = {0xBFC06248, 0xBFC06254, 0xBFC06260, 0xBFC06270, 0xBFC06278,
                                     0xBFC06288, 0xBFC06290, 0xBFC06298, 0xBFC062A0};
        // The table names the nine answers, then the first six again.
        for (uint32_t i = 0; i < 15; ++i)
            rom.word(INFO_TABLE + 4 * i, answers[i % 9]);
        // The size setter's v0 is this 0x77, because it ends by jumping to the print routine with
        // the caller's ra.
        stub_result(PRINT, 0x77);
    }
};

TEST_F(SystemInfo, EachIndexAnswersThroughItsRoutine)
{
    // The word at 0x60 holds the memory size in megabytes; indices 4 and 13 turn it into
    // kilobytes, 2 * 1024 = 2048.
    poke(0x60, 2);
    ctx.cop0[15] = 0x00000002;
    const uint32_t expected[15] = {0x20260101, 0xBFC0A318, 2, 0, 2048, 1024, 512, 1, 3,
                                   0x20260101, 0xBFC0A318, 2, 0, 2048, 1024};
    for (uint32_t i = 0; i < 15; ++i) {
        mark({i});
        ctx.cop0[15] = 2;
        ASSERT_EQ(call(INFO), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], expected[i]) << i;
    }
    // Indices with the top bit set also give 0, so a negative index must not pass the bound check
    // and read before the table.
    for (uint32_t i : {15u, 16u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(run(INFO, {i}), 0u) << i;
}

TEST_F(SystemInfo, MemorySizeSetsTheSizeBitsAndTheSizeWord)
{
    struct Case {
        uint32_t size, written;
    };
    // Only bits 8 to 10 vary: 3 for 8 MB, 0 for 2, 4 for 4 and 7 for 16. The remaining 0x888 is
    // kept from the value read first.
    const Case cases[] = {{8, 0xB88}, {2, 0x888}, {4, 0xC88}, {16, 0xF88}};
    for (const Case& c : cases) {
        // Each case starts from the same register value, and clearing io afterwards keeps this
        // setup write out of the count of two accesses.
        ctx.write_word(RAM_SIZE_REG, 0xB88);
        io.clear();
        calls.clear();
        EXPECT_EQ(run(SET_SIZE, {c.size}), 0x77u);
        ASSERT_EQ(io.size(), 2u) << c.size;
        EXPECT_FALSE(io[0].write);
        EXPECT_TRUE(io[1].write);
        EXPECT_EQ(io[1].address, RAM_SIZE_REG);
        EXPECT_EQ(io[1].value, c.written) << c.size;
        EXPECT_EQ(peek(0x60), c.size);
        ASSERT_EQ(count(PRINT), 1u);
        EXPECT_EQ(calls[0].a[0], SIZE_SET_TEXT);
        EXPECT_EQ(calls[0].a[1], c.size);
        EXPECT_EQ(calls[0].ra, STOP);
    }
    EXPECT_EQ(run(MEMORY_KB, {}), 16384u);
    run(SET_SIZE, {4});
    EXPECT_EQ(run(MEMORY_KB, {}), 4096u);
}

TEST_F(SystemInfo, OtherSizesWriteNothing)
{
    // The second number is what a1 holds at the print, not the size. 0xFFFFFFFF behaves like the
    // small sizes, as a signed -1 would, and 0xF88 equals the register's 0xB88 with bits 8 to 10
    // set.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 4}, {1, 4}, {3, 4}, {7, 4}, {9, 0xF88}, {32, 0xF88}, {0xFFFFFFFF, 4}};
    ctx.write_word(RAM_SIZE_REG, 0xB88);
    poke(0x60, 8);
    for (auto [size, a1] : cases) {
        io.clear();
        calls.clear();
        snapshot_ram();
        run(SET_SIZE, {size});
        expect_only_changed({});
        ASSERT_EQ(io.size(), 1u) << size;
        EXPECT_FALSE(io[0].write);
        ASSERT_EQ(count(PRINT), 1u);
        EXPECT_EQ(calls[0].a[0], SIZE_BAD_TEXT) << size;
        EXPECT_EQ(calls[0].a[1], a1) << size;
    }
}

class Glyphs : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Rows: first code, glyph number; the last row lies above every code asked about.
        const std::vector<std::pair<uint16_t, uint16_t>> rows = {
            {0x8141, 3}, {0x8150, 16}, {0x84BF, 400}, {0x889F, 0}, {0x9000, 2000}, {0xFFFF, 0}};
        // The code fills the low half and the glyph number the high half: {0x8150, 16} becomes
        // 0x00108150.
        for (size_t i = 0; i < rows.size(); ++i)
            rom.word(RANGES + 4 * uint32_t(i), uint32_t(rows[i].second) << 16 | rows[i].first);
    }
};

TEST_F(Glyphs, NumbersComeFromTheRowAtOrBelowTheCode)
{
    // The number is the row's own plus the distance from its first code: 0x814F gives 3 + 14 = 17,
    // and 0x8140 gives 3 - 1 = 2. Only the low 16 bits of the code count. 0x8140 and 0x9872 are
    // still accepted, while 0x8139 and 0x9873 give 0.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x8140, 2},  // row 0 applies although its first code lies above: it is never compared
        {0x814F, 17},      {0x8150, 16},      {0x8151, 17},    {0x00018150, 16},
        {0x84BE, 16 + 0x84BE - 0x8150},       {0x84BF, 400},   {0x889E, 400 + 0x889E - 0x84BF},
        {0x889F, 0},       {0x9000, 2000},    {0x9872, 2000 + 0x872},
        {0x8139, 0},       {0x9873, 0},       {0x0000, 0},     {0xFFFF, 0},
    };
    for (auto [code, number] : cases)
        EXPECT_EQ(run(GLYPH_NUMBER, {code}), number) << std::hex << code;
}

TEST_F(Glyphs, AddressesLieInTheTwoFontSections)
{
    // A glyph takes 30 bytes, so 0x8150 with number 16 lies 480 bytes into the first section.
    // Codes from 0x889F use the second base. 0x84BF and 0x889E have glyph numbers but fall between
    // the sections, so the address is -1.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x8150, 0xBFC66000 + 30 * 16}, {0x00018151, 0xBFC66000 + 30 * 17}, {0x84BE, 0xBFC66000 + 30 * (16 + 0x36E)},
        {0x889F, 0xBFC69D68},           {0x9000, 0xBFC69D68 + 30 * 2000},
        {0x84BF, 0xFFFFFFFF},           {0x889E, 0xFFFFFFFF},                {0x8139, 0xFFFFFFFF},
        {0x9873, 0xFFFFFFFF},
    };
    for (auto [code, address] : cases) {
        EXPECT_EQ(run(GLYPH_ADDRESS, {code}), address) << std::hex << code;
        EXPECT_EQ(ctx.gpr[16], before_[16]);
    }
}

} // namespace
