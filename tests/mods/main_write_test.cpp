/*
 * Tests how a resolved write reaches memory and how the touched code range is reported. A fake bus
 * records each stored byte by its full address and each report as an address and length, so both
 * records can be compared exactly. Stores keep the address they were given, while reports carry
 * physical addresses with the RAM mirrors folded together. The bus takes plain functions, so the
 * records are globals and must be cleared before each use.
 */
#include "mods/mods.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace CorvantisV4;

namespace {

// A fake bus: bytes by address and the reported code ranges.
std::map<uint32_t, uint8_t> g_memory;
std::vector<std::pair<uint32_t, uint32_t>> g_marked;

void fake_store(uint32_t address, uint32_t value) { g_memory[address] = static_cast<uint8_t>(value); }
void fake_mark(uint32_t address, uint32_t length) { g_marked.emplace_back(address, length); }

const MainWriteBus FAKE_BUS{fake_store, fake_mark};

class MainWrite : public ::testing::Test {
protected:
    void SetUp() override {
        g_memory.clear();
        g_marked.clear();
    }
};

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;

}  // namespace

TEST_F(MainWrite, WholeWindowStoresAndMarksPhysicalRange) {
    ModResolution::Write w;
    w.address = 0x80010000;
    w.expected = {0, 0, 0, 0};
    w.replace = {1, 2, 3, 4};
    apply_main_write(w, FAKE_BUS);
    EXPECT_EQ(g_memory, (std::map<uint32_t, uint8_t>{{0x80010000, 1}, {0x80010001, 2}, {0x80010002, 3}, {0x80010003, 4}}));
    EXPECT_EQ(g_marked, (Ranges{{0x00010000, 4}}));
}

TEST_F(MainWrite, SparseWriteTouchesOnlyFields) {
    ModResolution::Write w;
    w.address = 0x80020000;
    // The guard spans 8 bytes but the fields cover bytes 0-1 and 4-5, so bytes 2-3 and 6-7 must
    // show up neither in memory nor in the marked ranges.
    w.expected = std::vector<unsigned char>(8, 0);
    w.fields = {{0, {0xA, 0xB}}, {4, {0xC, 0xD}}};
    apply_main_write(w, FAKE_BUS);
    EXPECT_EQ(g_memory, (std::map<uint32_t, uint8_t>{{0x80020000, 0xA}, {0x80020001, 0xB}, {0x80020004, 0xC}, {0x80020005, 0xD}}));
    EXPECT_EQ(g_marked, (Ranges{{0x00020000, 2}, {0x00020004, 2}}));
}

TEST_F(MainWrite, MirrorAddressesFoldOntoRam) {
    ModResolution::Write w;
    w.address = 0x80610000;  // third mirror of RAM
    w.expected = {0};
    w.replace = {7};
    apply_main_write(w, FAKE_BUS);
    EXPECT_EQ(g_memory.at(0x80610000), 7);  // the store itself goes through the bus unchanged
    EXPECT_EQ(g_marked, (Ranges{{0x00010000, 1}}));
}

TEST(ChangedCode, RunsSplitAtMirrorBoundaries) {
    struct Case {
        uint32_t address;
        uint32_t length;
        Ranges expected;
    };
    // 0xA01FFFFE has two bytes left before the 2 MB RAM end, so four bytes become two at 0x1FFFFE
    // and two at 0. A zero length still gives one report.
    const Case cases[] = {
        {0xA01FFFFE, 4, {{0x1FFFFE, 2}, {0x000000, 2}}},  // RAM end into the first mirror
        {0x003FFFFF, 2, {{0x1FFFFF, 1}, {0x000000, 1}}},
        {0x007FFFFF, 2, {{0x1FFFFF, 1}, {0x800000, 1}}},  // last mirror byte, then beyond the mirrors
        {0x1F800000, 4, {{0x1F800000, 4}}},               // scratchpad: not RAM, passed on
        {0x80000100, 0, {{0x100, 0}}},
    };
    for (const Case& c : cases) {
        g_marked.clear();
        mark_changed_code(c.address, c.length, fake_mark);
        EXPECT_EQ(g_marked, c.expected) << std::hex << c.address;
    }
}
