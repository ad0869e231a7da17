/*
 * Composes file names for a side, an index and a kind, and compares the text with one put together
 * from tagged pieces. SetUp plants a distinct tag at the address of each piece, so the finished
 * name shows which pieces were used and in what order. The kind picks a target from a table in
 * emulated memory, which the tests fill themselves and may redirect. Appends go through a stub, so
 * their source addresses can be checked as well as the text.
 */
#include "characters_rig.h"

#include <string>
#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t KIND_TABLE = 0x8001173C, CODE_TABLE = 0x80072E2C;
constexpr uint32_t BUFFER = 0x800A0000;

// The 18 kind targets in address order; the test's kind table maps kind i to target i.
const std::vector<uint32_t> TARGETS = {0x80046CD8, 0x80046CE8, 0x80046CF8, 0x80046D08, 0x80046D18, 0x80046D28,
                                       0x80046D7C, 0x80046DD0, 0x80046DF0, 0x80046E10, 0x80046E20, 0x80046E30,
                                       0x80046E40, 0x80046E9C, 0x80046ED4, 0x80046F0C, 0x80046F44, 0x80046F7C};

// Each piece holds its own short tag.
const std::vector<std::pair<uint32_t, std::string>> PIECES = {
    {0x8007BB64, "[64]"}, {0x8007BB6C, "[6C]"}, {0x8007BB74, "[74]"}, {0x8007BB7C, "[7C]"}, {0x8007BB84, "[84]"},
    {0x8007BB8C, "<8>"} /* 4 bytes to the next piece */, {0x8007BB90, "[90]"}, {0x8007BB98, "[98]"}, {0x8007BBA0, "[A0]"}, {0x8007BBA8, "[A8]"},
    {0x8007BBB0, "[B0]"}, {0x8007BBB8, ".X"},   {0x8001169C, "{9C}"}, {0x800116A8, "{A8}"}, {0x800116B4, "{B4}"},
    {0x800116C0, "{C0}"}, {0x800116CC, "{CC}"}, {0x800116D8, "{D8}"}, {0x800116E4, "{E4}"}, {0x800116F0, "{F0}"},
    {0x800116FC, "{FC}"}, {0x80011708, "{08}"}, {0x80011714, "{14}"}, {0x80011720, "{20}"}, {0x8001172C, "{2C}"}};

class FileNameTest : public CharactersTest {
protected:
    void SetUp() override
    {
        CharactersTest::SetUp();
        stub_append();
        stub_result(GAME_STATE_RECORD, GAME_STATE);
        poke_byte(0x8007BB60, '\\');
        poke_byte(0x8007BB61, 0);
        for (const auto& [at, text] : PIECES)
            poke_string(at, text);
        // Kind i reaches target i because of this loop; the expected names by kind depend on that
        // mapping.
        for (uint32_t i = 0; i < TARGETS.size(); ++i)
            poke(KIND_TABLE + 4 * i, TARGETS[i]);
        // Entries are 3 bytes, two letters and a terminator, so index 2 reads as Cc and index 11
        // as Ll.
        for (uint32_t i = 0; i < 12; ++i) {
            poke_byte(CODE_TABLE + 3 * i, 'A' + i);
            poke_byte(CODE_TABLE + 3 * i + 1, 'a' + i);
            poke_byte(CODE_TABLE + 3 * i + 2, 0);
        }
        // These bytes supply the digit of kinds 5 and 6: the first for side 0, the second for side
        // 1. They hold the number, and the routine adds 0x30 to make the character.
        poke_byte(GAME_STATE + 0x1F, 3);
        poke_byte(GAME_STATE + 0x53, 9);
    }

    // The old text is planted so that a routine appending to the buffer without first replacing
    // its contents would fail the comparison.
    std::string compose(uint32_t side, uint32_t index, uint32_t kind)
    {
        poke_string(BUFFER, "old contents of the buffer");
        calls.clear();
        run(COMPOSE_FILE_NAME, side, index, kind, BUFFER);
        return peek_string(BUFFER);
    }
};

TEST_F(FileNameTest, EveryKindBuildsItsName)
{
    const std::string common = "\\\\[64]\\Cc\\Cc";  // P P [64] P E P E, index 2
    // Kinds 0 to 11 extend the common start, kind 12 uses the index as a digit, and kinds 13 to 17
    // have one separator and no code entry. The table has 18 rows, so 18 and 0xFFFFFFFF lie
    // outside it and get the common start and the suffix with no piece between.
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0, common + "[6C].X"},
        {1, common + "{9C}.X"},
        {2, common + "{A8}.X"},
        {3, common + "[74].X"},
        {4, common + "[7C].X"},
        {5, common + "[84]3<8>.X"},
        {6, common + "[90]3<8>.X"},
        {7, common + "{B4}.X"},
        {8, common + "{CC}.X"},
        {9, common + "[98].X"},
        {10, common + "{E4}.X"},
        {11, common + "{F0}.X"},
        {12, "\\\\{FC}2[A0].X"},
        {13, "\\[A8]{08}.X"},
        {14, "\\[A8]{14}.X"},
        {15, "\\[A8]{20}.X"},
        {16, "\\[A8]{2C}.X"},
        {17, "\\[A8][B0].X"},
        {18, common + ".X"},
        {0xFFFFFFFF, common + ".X"},
    };
    for (const auto& [kind, name] : cases) {
        EXPECT_EQ(compose(0, 2, kind), name) << kind;
        // The game state is fetched once for every kind, including those whose name has no digit
        // from it.
        EXPECT_EQ(count(GAME_STATE_RECORD), 1u);
        for (const Call& c : calls_to(STRING_APPEND))
            EXPECT_EQ(c.a[0], BUFFER);
    }
}

TEST_F(FileNameTest, SideAndIndexSelectTheirPieces)
{
    struct Case {
        uint32_t side, index, kind;
        std::string name;
    };
    // Side 2 takes the same piece for kind 7 as side 1 would, since the choice is between zero and
    // non-zero.
    const std::vector<Case> cases = {
        {1, 0, 5, "\\\\[64]\\Aa\\Aa[84]9<8>.X"},   // side 1's digit from record +0x53
        {2, 1, 7, "\\\\[64]\\Bb\\Bb{C0}.X"},        // any side but 0 takes the second piece
        {1, 1, 8, "\\\\[64]\\Bb\\Bb{D8}.X"},
        {0, 7, 12, "\\\\{FC}7[A0].X"},
        {0, 10, 12, "\\\\{FC}:[A0].X"},             // a1 = 10 gives 0x3A
        {1, 11, 16, "\\[A8]{2C}.X"},                // no code entry whatever a1 is
    };
    for (const Case& c : cases)
        EXPECT_EQ(compose(c.side, c.index, c.kind), c.name) << c.kind;
}

TEST_F(FileNameTest, AppendsGoThroughTheLocalPAndTheCodeEntry)
{
    compose(0, 4, 9);
    const auto appends = calls_to(STRING_APPEND);
    // The name has nine pieces but eight appends, because the first separator reaches the buffer
    // without STRING_APPEND.
    ASSERT_EQ(appends.size(), 8u);
    // Index 4 x 3 bytes gives entry offset 12.
    const uint32_t local_p = STACK - 64 + 0x10, entry = CODE_TABLE + 12;
    const std::vector<uint32_t> sources = {local_p, 0x8007BB64, local_p, entry, local_p, entry, 0x8007BB98};
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(appends[i].a[1], sources[i]) << i;
    EXPECT_EQ(appends[7].a[1], 0x8007BBB8u);
    EXPECT_EQ(peek_byte(local_p), uint32_t('\\'));
}

TEST_F(FileNameTest, TheDigitIsTheLowByteOfTheValuePlus0x30)
{
    const uint32_t digit = STACK - 64 + 0x18;
    compose(0, 0, 5);
    EXPECT_EQ(peek_byte(digit), uint32_t('3'));
    EXPECT_EQ(peek_byte(digit + 1), 0u);
    compose(0, 0x1D0, 12);  // (a1 + 0x30) & 0xFF = 0x00: the digit string is empty
    EXPECT_EQ(peek_byte(digit), 0u);
    EXPECT_EQ(peek_string(BUFFER), "\\\\{FC}[A0].X");
}

TEST_F(FileNameTest, AKindTargetEnteredByItsOwnRowRunsTheSecondBody)
{
    // The kind table can name a target for any kind: kind 3 reaching the restart at 0x80046E9C.
    poke(KIND_TABLE + 12, 0x80046E9C);
    // Nothing of the common start is left: the redirected target begins the name again and gives
    // what kind 13 gives.
    EXPECT_EQ(compose(0, 0, 3), "\\[A8]{08}.X");
}

} // namespace
