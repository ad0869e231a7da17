/*
 * Checks small lookup routines that take an id in a0 and hand back one table element, widened to
 * 32 bits, in v0. A list pairs each routine's entry with its table address and element kind;
 * plant() writes raw values into emulated RAM where that pairing says they belong, and run() from
 * the rig calls the routine. The last test covers a routine that returns a record's address
 * instead of a loaded value.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

enum Kind { SH, UH, B, W };

struct Getter {
    uint32_t entry, table;
    Kind kind;
};

// Later tests pick rows 0, 9, 12, 15 and 16 by index for their kind, so a row inserted in the
// middle changes what they check.
const std::vector<Getter> GETTERS = {
    {0x80046760, 0x8001152C, SH}, {0x80046780, 0x80011548, SH}, {0x800467A0, 0x80011564, SH},
    {0x800467C0, 0x80011580, SH}, {0x800467E0, 0x8001159C, SH}, {0x80046800, 0x8001160C, SH},
    {0x80046820, 0x80011628, SH}, {0x80046840, 0x80011654, SH}, {0x80046860, 0x80011670, SH},
    {0x800468A4, 0x80072B68, B},  {0x800468C4, 0x80072B78, B},  {0x800468E4, 0x80072B88, B},
    {0x80046904, 0x80072B98, UH}, {0x80046924, 0x80072BB4, B},  {0x80046944, 0x80072BC4, B},
    {0x80046964, 0x80072BD4, W},  {0x80046984, 0x80072C08, W},  {0x800469A4, 0x80072C3C, W},
    {0x800469C4, 0x80072C70, W},  {0x800469E4, 0x80072CA4, B},  {0x80046A04, 0x80072CB4, B},
    {0x80046A24, 0x80072CC4, W},  {0x80046A44, 0x80072CF8, W},  {0x80046A64, 0x80072D2C, B},
    {0x80046A84, 0x8001168C, B},  {0x80046AA4, 0x800115B8, SH}, {0x80046AC4, 0x800115D4, SH},
    {0x80046AE4, 0x800115F0, SH}, {0x80046B04, 0x80072D3C, SH}, {0x80046B24, 0x80072D58, SH},
    {0x80046B44, 0x80072D74, SH}, {0x80046B64, 0x80011644, B},  {0x80046B84, 0x80072D90, W},
    {0x80046BA4, 0x80072DC4, W},  {0x80046BC4, 0x80072DF8, W},
};

uint32_t size_of(Kind k) { return k == W ? 4 : k == B ? 1 : 2; }

void plant(const Getter& g, int32_t id, uint32_t raw)
{
    const uint32_t at = g.table + static_cast<uint32_t>(id) * size_of(g.kind);
    if (g.kind == W)
        RoutineTest::poke(at, raw);
    else if (g.kind == B)
        RoutineTest::poke_byte(at, raw);
    else
        RoutineTest::poke_half(at, raw);
}

// The widened result of a stored element of all ones in its width.
uint32_t all_ones(Kind k)
{
    switch (k) {
    case SH: return 0xFFFFFFFF;
    case UH: return 0xFFFF;
    case B: return 0xFF;
    case W: return 0xFFFFFFFF;
    }
    return 0;
}

class CharacterTableTest : public CharactersTest {};

TEST_F(CharacterTableTest, EveryGetterReadsItsTableByIdWithItsWidth)
{
    ASSERT_EQ(GETTERS.size(), 35u);
    for (const Getter& g : GETTERS) {
        plant(g, 0, 0x11);
        plant(g, 3, 0x7B);
        // Word tables such as 0x80072BD4 and 0x80072C08 start 0x34 bytes apart, so id 12, at
        // offset 48, is the last word before the next table.
        plant(g, 12, 0xFFFFFFFF);
        // Taken after planting, so the empty change list below means the three calls wrote nothing
        // to RAM.
        snapshot_ram();
        EXPECT_EQ(run(g.entry, 0), 0x11u) << std::hex << g.entry;
        EXPECT_EQ(run(g.entry, 12), all_ones(g.kind)) << std::hex << g.entry;
        // Only the low 16 bits count.
        EXPECT_EQ(run(g.entry, 0x00010003), 0x7Bu) << std::hex << g.entry;
        EXPECT_EQ(g_psx_last_fn_entry, g.entry);
        expect_only_changed({});
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(CharacterTableTest, ATopBitElementIsSignExtendedOnlyForSignedHalves)
{
    const std::vector<std::pair<Getter, uint32_t>> cases = {
        {GETTERS[0], 0xFFFF8000},   // signed half
        {GETTERS[12], 0x8000},      // unsigned half
        {GETTERS[9], 0x80},         // byte
        {GETTERS[15], 0x80000000},  // word
    };
    for (const auto& [g, expected] : cases) {
        // Sets only the top bit of the element's width: 0x8000 widens to 0xFFFF8000 as a signed
        // half and stays 0x8000 as an unsigned one.
        plant(g, 5, g.kind == W ? 0x80000000 : g.kind == B ? 0x80 : 0x8000);
        EXPECT_EQ(run(g.entry, 5), expected) << std::hex << g.entry;
    }
}

TEST_F(CharacterTableTest, AnIdBelowZeroReadsBeforeTheTable)
{
    // No range check: id 0xFFFF is -1.
    const Getter& g = GETTERS[16];  // words at 0x80072C08
    // -1 times 4 leads to 0x80072C04, which is also id 12 of the table starting at 0x80072BD4.
    poke(g.table - 4, 0x12345678);
    EXPECT_EQ(run(g.entry, 0xFFFF), 0x12345678u);
}

TEST_F(CharacterTableTest, TheNameGetterReturnsTheRecordAddressWithoutLoading)
{
    snapshot_ram();
    // Records lie 10 bytes apart: 12 gives +120, 0x00010002 is cut to 2 and gives +20, and 0xFFFF
    // counts as -1 and gives -10.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0, 0x80072AE4}, {12, 0x80072AE4 + 120}, {0x00010002, 0x80072AE4 + 20}, {0xFFFF, 0x80072AE4 - 10}};
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(run(0x80046880, id), expected) << id;
    expect_only_changed({});
}

} // namespace
