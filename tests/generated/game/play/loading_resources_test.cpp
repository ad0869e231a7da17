/*
 * Checks how LOAD_SIDE and LOAD_SCENE choose files, load addresses and variants, with the file and
 * sound routines replaced by stubs. The stubs keep the load pointers in emulated RAM and move them
 * as a load would, so each address depends on the steps before it. Each loader stub records the
 * name and pointers it saw, and the tests compare these records with the expected layout. The
 * record vectors are separate from the general call list, so a test that loops over cases must
 * clear them too.
 */
#include "play_rig.h"

#include <string>
#include <tuple>

namespace {

using namespace play_rig;

constexpr uint32_t LOAD = GP + GP_LOAD, TABLES = GP + GP_TABLES, RESIDENT_END = GP + GP_RESIDENT_END;
// The bank end is deliberately not a multiple of 4, so a missing alignment step shows: 0x800B5123
// must become 0x800B5124. The scene size is simply how far the scene stub moves the load pointer.
constexpr uint32_t BANK_END = 0x800B5123, SCENE_FILE_SIZE = 0x3000;

// What a loader saw: the name in its buffer, its arguments and the load pointers at the call.
struct Load {
    std::string name;
    uint32_t a0, a1, a2, a3, load, tables;
};

// Gives the loaders a small working model of the pointer routines. Setters store into RAM,
// LOAD_POINTER reads back from it, and the file stubs record first and advance afterwards.
class LoadingTest : public PlayTest {
protected:
    std::vector<Load> reads, banks, scenes, layers;

    void SetUp() override
    {
        PlayTest::SetUp();
        // Names "k<kind> s<side> n<number>" (number signed) into the buffer.
        stub(FILE_NAME, {[](CPUState& c) {
                             const std::string name = "k" + std::to_string(c.gpr[psx::A2]) + " s" +
                                                      std::to_string(c.gpr[psx::A0]) + " n" +
                                                      std::to_string(static_cast<int32_t>(c.gpr[psx::A1]));
                             // The name spells out the kind, side and number that were asked for,
                             // so a later comparison of names checks those three arguments at
                             // once.
                             poke_string(c.gpr[psx::A3], name);
                         },
                         {},
                         {},
                         false});
        stub(SET_LOAD_POINTER, {[](CPUState& c) { poke(LOAD, c.gpr[psx::A0]); }, {}, {}, false});
        stub(SET_TABLE_AREA, {[](CPUState& c) { poke(TABLES, c.gpr[psx::A0]); }, {}, {}, false});
        stub(SET_RESIDENT_END, {[](CPUState& c) { poke(RESIDENT_END, c.gpr[psx::A0]); }, {}, {}, false});
        stub(LOAD_POINTER, {[](CPUState& c) { c.gpr[psx::V0] = peek(LOAD); }, {}, {}, false});
        // Rounds up to the next multiple of 4 and leaves an aligned pointer as it is.
        stub(ALIGN_LOAD_POINTER, {[](CPUState&) { poke(LOAD, (peek(LOAD) + 3) & ~3u); }, {}, {}, false});
        // These reads go to an address passed in a1, so the stub leaves the load pointer alone.
        stub(READ_FILE, {record(reads), {}, {}, false});
        stub(SOUND_BANK_LOAD, {record(banks), {BANK_END}, {}, false});
        stub(SCENE_FILE, {[this](CPUState& c) {
                              // Recording must come before the advance; otherwise the entry would
                              // show where the scene ended instead of where it was loaded.
                              record(scenes)(c);
                              poke(LOAD, peek(LOAD) + SCENE_FILE_SIZE);
                          },
                          {},
                          {},
                          false});
        stub(LAYER_FILE, {[this](CPUState& c) {
                              // The layer loader gets its name in a2, where record() does not
                              // look, so the entry is built by hand.
                              layers.push_back({peek_string(c.gpr[psx::A2]), c.gpr[psx::A0], c.gpr[psx::A1],
                                                c.gpr[psx::A2], c.gpr[psx::A3], peek(LOAD), peek(TABLES)});
                              poke(LOAD, peek(LOAD) + 0x5000);
                          },
                          {},
                          {},
                          false});
        // One target address per side, indexed by side number, for the file that is read whole.
        poke(SIDE_FILE_TARGETS, 0x80180000);
        poke(SIDE_FILE_TARGETS + 4, 0x80190000);
    }

    // A loader's call: its name is in a0, or in a1 where a0 is the side (the sound bank).
    std::function<void(CPUState&)> record(std::vector<Load>& into)
    {
        return [&into](CPUState& c) {
            // Side numbers are 0 or 1, while emulated RAM addresses start at 0x80000000, so the
            // size of a0 tells which register holds the name.
            const uint32_t name = c.gpr[psx::A0] >= 0x80000000 ? c.gpr[psx::A0] : c.gpr[psx::A1];
            into.push_back({peek_string(name), c.gpr[psx::A0], c.gpr[psx::A1], c.gpr[psx::A2], c.gpr[psx::A3],
                            peek(LOAD), peek(TABLES)});
        };
    }

    void select(uint32_t side0, uint32_t side1)
    {
        poke_byte(GAME_RECORD + G_SIDE0, side0);
        poke_byte(GAME_RECORD + G_SIDE1, side1);
    }
};

// The layout moves only side 0's area, from 0x800B4000 to 0x800B6000; side 1 stays at 0x8015E000.
// The bank stub returns the same end address for both sides, so the scene addresses after it do
// not vary with the area.
TEST_F(LoadingTest, ASideLoadsItsFilesIntoItsAreaInOrder)
{
    // side, layout -> first load address.
    for (const auto& [side, layout, area] : {std::tuple{0u, 0u, 0x800B4000u}, {0u, 1u, 0x800B6000u},
                                             {1u, 0u, 0x8015E000u}, {1u, 1u, 0x8015E000u}}) {
        calls.clear();
        reads.clear();
        banks.clear();
        scenes.clear();
        // The selection byte is signed: 0xFC must reach the file name as -4, while 5 stays 5.
        select(5, 0xFC);
        poke_byte(GAME_RECORD + G_LAYOUT, layout);
        poke_half(SOUND_KIND_HALF, 0);
        run(LOAD_SIDE, {side, GAME_RECORD});
        const std::string sel = side ? "n-4" : "n5";
        const std::string s = " s" + std::to_string(side) + " ";
        EXPECT_EQ(first_args(RELEASE_GROUP), (std::vector<uint32_t>{side}));
        EXPECT_EQ(count(side ? CLUT_RESET_1 : CLUT_RESET_0), 1u);
        EXPECT_EQ(count(side ? CLUT_RESET_0 : CLUT_RESET_1), 0u);
        EXPECT_EQ(first_args(SET_LOAD_POINTER)[0], area) << side << layout;
        // Whole file and sequence table.
        ASSERT_EQ(reads.size(), 2u);
        EXPECT_EQ(reads[0].name, "k3" + s + sel);
        EXPECT_EQ(reads[0].a1, side ? 0x80190000u : 0x80180000u);
        EXPECT_EQ(reads[1].name, "k2" + s + sel);
        EXPECT_EQ(reads[1].a1, SEQUENCE_SCRATCH);
        ASSERT_EQ(count(SEQUENCE_TABLE), 1u);
        EXPECT_EQ(calls_to(SEQUENCE_TABLE)[0].a[0], side);
        EXPECT_EQ(calls_to(SEQUENCE_TABLE)[0].a[1], SEQUENCE_SCRATCH);
        // The bank after the side's old bank closed, at the area's start.
        EXPECT_EQ(first_args(SOUND_BANK_CLOSE), (std::vector<uint32_t>{side}));
        ASSERT_EQ(banks.size(), 1u);
        EXPECT_EQ(banks[0].name, "k7" + s + sel);
        EXPECT_EQ(banks[0].a0, side);
        EXPECT_EQ(banks[0].a2, area);
        // Record scene: tables from the aligned bank end, data 0x800 later; the character scene
        // 0x2800 after where the first ended.
        ASSERT_EQ(scenes.size(), 2u);
        // With the stub values the record scene has tables at 0x800B5124 and data at 0x800B5924,
        // ending at 0x800B8924. The character scene's tables start there, its data at 0x800BB124,
        // and the pointer ends at 0x800BE124.
        EXPECT_EQ(scenes[0].name, "k1" + s + sel);
        EXPECT_EQ(scenes[0].tables, BANK_END + 1);
        EXPECT_EQ(scenes[0].load, BANK_END + 1 + 0x800);
        EXPECT_EQ(scenes[0].a1, 0u);
        EXPECT_EQ(scenes[0].a2, 0x10000u);
        EXPECT_EQ(scenes[0].a3, side);
        EXPECT_EQ(scenes[1].name, "k0" + s + sel);
        EXPECT_EQ(scenes[1].tables, BANK_END + 1 + 0x800 + SCENE_FILE_SIZE);
        EXPECT_EQ(scenes[1].load, BANK_END + 1 + 0x800 + SCENE_FILE_SIZE + 0x2800);
        EXPECT_EQ(scenes[1].a2, 0x50000u);
        EXPECT_EQ(scenes[1].a3, side);
        EXPECT_EQ(peek(LOAD), BANK_END + 1 + 0x800 + 2 * SCENE_FILE_SIZE + 0x2800);
    }
}

// The first range in each list is the routine's stack use. Loading a side may change two pointer
// words from LOAD on, and loading a scene three, since it also sets the resident end.
TEST_F(LoadingTest, LoadingWritesOnlyTheVariantTheFrameAndTheLoadWords)
{
    select(6, 7);
    stub_result(RANDOM, 2);
    snapshot_ram();
    run(LOAD_SIDE, {1, GAME_RECORD});
    expect_only_changed({{STACK - 0xA8, 0xA8}, {LOAD, 8}, {GAME_RECORD + G_VARIANT1, 1}});
    EXPECT_EQ(peek_byte(GAME_RECORD + G_VARIANT1), 2u);

    snapshot_ram();
    run(LOAD_SCENE, {GAME_RECORD});
    expect_only_changed({{STACK - 0x50, 0x50}, {LOAD, 12}, {GAME_RECORD + G_SCENE_LOADED, 1}});
}

// Any nonzero option picks kind 16 in place of 7. The value 0x8000 guards against testing only the
// low bit or the low byte.
TEST_F(LoadingTest, TheOptionHalfChoosesTheAlternateSoundBank)
{
    for (const auto& [option, kind] : {std::pair{0u, "k7"}, {1u, "k16"}, {0x8000u, "k16"}}) {
        banks.clear();
        select(2, 3);
        poke_half(SOUND_KIND_HALF, option);
        run(LOAD_SIDE, {0, GAME_RECORD});
        ASSERT_EQ(banks.size(), 1u);
        EXPECT_EQ(banks[0].name, std::string(kind) + " s0 n2");
    }
}

// The variant is normally the draw modulo 3: 5 gives 2, 4 gives 1 and 0x7FFF gives 1. Selection 4
// takes a draw but ends at 2 regardless. Selection 6 does not keep a 1: it draws again and uses 0
// for an even number and 2 for an odd one, so {4, 8} gives 0 and {1, 3} gives 2.
TEST_F(LoadingTest, TheVariantIsDrawnAfterTheSequenceTableAndFixedForSelectionsFourAndSix)
{
    // selection, draws -> variant, draws taken.
    const std::tuple<uint32_t, std::vector<uint32_t>, uint32_t, size_t> cases[] = {
        {0, {5}, 2, 1},     {0, {4}, 1, 1},     {0, {0x7FFF}, 1, 1}, {4, {0}, 2, 1},  {4, {7}, 2, 1},
        {6, {4, 8}, 0, 2},  {6, {1, 3}, 2, 2},  {6, {2}, 2, 1},      {6, {3}, 0, 1},  {12, {7}, 1, 1},
    };
    for (const auto& [sel, draws, variant, taken] : cases) {
        calls.clear();
        select(sel, 0);
        stub(RANDOM, {{}, draws, {}, false});
        run(LOAD_SIDE, {0, GAME_RECORD});
        EXPECT_EQ(peek_byte(GAME_RECORD + G_VARIANT0), variant) << sel << " " << draws[0];
        // The number of draws matters as well as the result, because an extra draw would shift the
        // random numbers that later code receives.
        EXPECT_EQ(count(RANDOM), taken) << sel;
        EXPECT_EQ(order({SEQUENCE_TABLE, RANDOM, SOUND_BANK_CLOSE})[0], SEQUENCE_TABLE);
        EXPECT_EQ(order({SEQUENCE_TABLE, RANDOM, SOUND_BANK_CLOSE}).back(), SOUND_BANK_CLOSE);
    }
}

// When the sides are 1 and 7, in either order, side 1 copies side 0's variant, so its draw of 1 is
// replaced by 2. Side 0's variant must therefore be set before side 1 is loaded. The other
// pairings, including 1 with 1 and 7 with 7, keep the draw.
TEST_F(LoadingTest, SideOneTakesSideZerosVariantForTheOneSevenPairings)
{
    // side 0, side 1 -> side 1's variant with side 0's at 2 and a draw of 1.
    for (const auto& [s0, s1, variant] : {std::tuple{1u, 7u, 2u}, {7u, 1u, 2u}, {1u, 1u, 1u}, {7u, 7u, 1u},
                                          {2u, 7u, 1u}, {1u, 8u, 1u}}) {
        select(s0, s1);
        poke_byte(GAME_RECORD + G_VARIANT0, 2);
        stub_result(RANDOM, 1);
        run(LOAD_SIDE, {1, GAME_RECORD});
        EXPECT_EQ(peek_byte(GAME_RECORD + G_VARIANT1), variant) << s0 << ", " << s1;
        EXPECT_EQ(peek_byte(GAME_RECORD + G_VARIANT0), 2u);
    }
}

// The layout picks the table address, and the scene data starts 0x200 after it. Layout 1 uses
// 0x800B4000, which is where side 0 loads in layout 0, so both loaders have to see the same layout
// byte.
TEST_F(LoadingTest, TheSceneGoesToTheAreaOfTheLayoutAndRecordsItsNumber)
{
    for (const auto& [layout, tables, data] : {std::tuple{0u, 0x8015C000u, 0x8015C200u},
                                               {1u, 0x800B4000u, 0x800B4200u}}) {
        calls.clear();
        scenes.clear();
        layers.clear();
        poke_byte(GAME_RECORD + G_LAYOUT, layout);
        // The scene number is signed in the file name, 0xF7 giving -9, but is stored back as the
        // raw byte. The loaded number starts at 1 so that the store can be seen.
        poke_byte(GAME_RECORD + G_SCENE, 0xF7);
        poke_byte(GAME_RECORD + G_SCENE_LOADED, 1);
        run(LOAD_SCENE, {GAME_RECORD});
        EXPECT_EQ(first_args(RELEASE_GROUP), (std::vector<uint32_t>{3}));
        EXPECT_EQ(count(CLUT_RESET_3), 1u);
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].name, "k9 s0 n-9");
        EXPECT_EQ(scenes[0].tables, tables);
        EXPECT_EQ(scenes[0].load, data);
        EXPECT_EQ(scenes[0].a1, 0u);
        EXPECT_EQ(scenes[0].a2, 0x10000u);
        EXPECT_EQ(scenes[0].a3, 3u);
        ASSERT_EQ(layers.size(), 1u);
        EXPECT_EQ(layers[0].name, "k8 s0 n-9");
        // The layer loader is handed an address 0x1000 past the scene's end, while the load
        // pointer itself stays at that end. The stub then adds 0x5000 to the pointer, and that
        // result becomes the resident end.
        EXPECT_EQ(layers[0].a1, data + SCENE_FILE_SIZE + 0x1000);
        EXPECT_EQ(peek(RESIDENT_END), data + SCENE_FILE_SIZE + 0x5000);
        EXPECT_EQ(peek_byte(GAME_RECORD + G_SCENE_LOADED), 0xF7u);
        // The old group is released before the pointers move, and the resident end is set last
        // because it depends on where the layer load left the pointer.
        EXPECT_EQ(order({RELEASE_GROUP, CLUT_RESET_3, SET_TABLE_AREA, SET_LOAD_POINTER, SCENE_FILE, LAYER_FILE,
                         SET_RESIDENT_END}),
                  (std::vector<uint32_t>{RELEASE_GROUP, CLUT_RESET_3, SET_TABLE_AREA, SET_LOAD_POINTER, SCENE_FILE,
                                         LAYER_FILE, SET_RESIDENT_END}));
    }
}

} // namespace
