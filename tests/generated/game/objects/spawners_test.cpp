/*
 * Calls the spawner routines one at a time and compares the objects they create with the tables
 * and constants behind them. The fixture holds the outside calls at known results, fills the
 * tables with recognisable numbers and allocates two objects, so a group starts at pool index 2.
 * The stubbed script start dirties two work fields, which reveals the spawners that write them
 * afterwards. Between groups a test resets the pool and allocates the same two objects again;
 * where script arguments are looked up by position, the call log has to be cleared as well.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t MATCH_COUNTER = 0x80036A48;
constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t THIRD_OBJECT = psx::GAME_GP + 0x48A;
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr uint32_t LAYERS = 0x80100000;
constexpr uint32_t RECORD = 9;
constexpr uint32_t FIRST = 2;  // pool index of the first object a spawner creates

class SpawnersTest : public ObjectsTest {
protected:
    uint32_t counter = 0;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        stub(FLAG_BIT_0, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub_result(RECORD_INDEX, RECORD);
        stub_result(RECORD_VALUE, 0x100);
        // the script's first step writes fields the spawners then override
        stub(SCRIPT_START, {[](CPUState& c) {
                                poke(c.gpr[psx::A0] + OBJ_WORK_W0, 0x55);
                                poke_byte(c.gpr[psx::A0] + OBJ_WORK_B0, 0x66);
                            },
                            {},
                            {},
                            false});
        stub(MATCH_COUNTER, {[this](CPUState& c) { c.gpr[psx::V0] = counter; }, {}, {}, false});
        // 0 is a multiple of 5, so SPAWN_SLOT_OBJECTS makes its third object unless a test changes
        // this result.
        stub_result(RANDOM, 0);
        poke(BOX_LISTS + 4 * RECORD, 0x80100800);
        poke(0x80100800, 0x80100900);
        for (uint32_t k = 0; k < 3; ++k)
            poke(LAYER_LIST + 4 * k, LAYERS + 0x20 * k);
        poke(LAYERS + 0x20 + 0x14, 0x30000);  // layer 1's current x, y
        poke(LAYERS + 0x20 + 0x18, 0x4000);
        poke_half(VIEW_ZOOM_HALF, 0xF0);
        // tables: words k+1 (x) and k+11 (y), halves -1, 2, 3, 4 ...
        for (uint32_t a = 0x8001048C; a < 0x80010584; a += 4)
            poke(a, 1 + (a - 0x8001048C) / 4);
        // 0x800104F4 and 0x800104F8 overlap, as do 0x80010524 and 0x80010528: the later poke
        // replaces the second word of the earlier one. From 0x800104F4 the halves therefore read
        // -1, 2, -1, 2, 3, 4, and the order of this list matters.
        for (uint32_t a : {0x800104F4u, 0x800104F8u, 0x80010524u, 0x80010528u, 0x80010544u, 0x8001054Cu})
            poke_words(a, {0x0002FFFF, 0x00040003});
        // The low half comes first in memory: 0x07D0076C is 0x076C = 1900 followed by 0x07D0 =
        // 2000.
        poke_words(0x8001051C, {0x07D0076C, 0x07E407DA});      // types 1900 2000 2010 2020
        poke_words(0x80010574, {0x05DD05DC, 0x05DF05DE});      // types 1500 1501 1502 1503
        poke_words(0x800727D4, {0x0014FFF6, 0x00000000});      // -10, 20, 0
        run(POOL_RESET);
        run(ALLOCATE);
        run(ALLOCATE);
        calls.clear();
    }
    uint32_t spawn(uint32_t entry)
    {
        // s0 to s7 belong to the caller under the MIPS calling convention. Distinct values also
        // expose a register restored from the wrong stack slot.
        for (uint32_t r = 16; r < 24; ++r)
            ctx.gpr[r] = 0x5000 + r;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        for (uint32_t r = 16; r < 24; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x5000 + r) << std::hex << entry << " s" << r - 16;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }
    static uint32_t obj(uint32_t n) { return object_address(FIRST + n); }
    static int32_t word(uint32_t a) { return static_cast<int32_t>(peek(a)); }
};

TEST_F(SpawnersTest, EveryGroupGetsFacingZoomAndTheCheckEnable)
{
    struct Case {
        uint32_t entry, count, first_type;
    };
    const Case cases[] = {
        {SPAWN_LAYER_1_PAIR, 2, 1500}, {SPAWN_1610, 3, 1610},          {SPAWN_1700, 3, 1700},
        {SPAWN_EMITTER_PAIRS, 4, 1810}, {SPAWN_1900_PAIRS, 4, 1900},   {SPAWN_TYPED_FOUR, 4, 1900},
        {SPAWN_2120_PAIR, 2, 2120},    {SPAWN_SLOT_OBJECTS, 3, 2200},  {SPAWN_2300, 3, 2300},
        {SPAWN_LAYER_2_THREE, 3, 2400}, {SPAWN_TABLE_TYPED, 4, 1503},
    };
    // The counter is judged by its low byte: 0x100 behaves like 0 and gives zoom 0, while 1 gives
    // the 0xF0 stored at VIEW_ZOOM_HALF.
    for (uint32_t c_counter : {0u, 0x100u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.entry << " counter " << c_counter);
            counter = c_counter;
            run(POOL_RESET);
            run(ALLOCATE);
            run(ALLOCATE);
            spawn(c.entry);
            ASSERT_EQ(live_count(), 2 + c.count);
            EXPECT_EQ(peek_half(obj(0) + OBJ_TYPE), c.first_type);
            const bool zero = (c_counter & 0xFF) == 0;
            for (uint32_t n = 0; n < c.count; ++n) {
                EXPECT_EQ(peek_half(obj(n) + OBJ_FACING), 0x8000u) << n;
                EXPECT_EQ(peek_half(obj(n) + OBJ_ZOOM), zero ? 0u : 0xF0u) << n;
                // With a non-zero counter byte the slot group enables the check on its first
                // object alone; the other groups here enable it on all of theirs.
                const bool enabled = zero || c.entry != SPAWN_SLOT_OBJECTS || n == 0;
                EXPECT_EQ(peek_byte(obj(n) + OBJ_EFFECT_CHECK), enabled ? 1u : 0u) << n;
                EXPECT_EQ(peek_byte(obj(n) + OBJ_OWNER), 3u);
                EXPECT_EQ(peek_half(obj(n) + OBJ_SIDE_SLOT), 0xFFFFu);
            }
        }
    }
}

TEST_F(SpawnersTest, TheThirdSlotObjectByChance)
{
    struct Case {
        int32_t random;
        bool third;
    };
    // The third object appears when the signed remainder by 5 is 0. The negative cases pin the
    // sign: taken as unsigned 32-bit numbers, -5 leaves 1 and -1 leaves 0, which would reverse
    // both results.
    const Case cases[] = {{0, true}, {5, true}, {10, true}, {-5, true}, {1, false}, {4, false}, {6, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.random);
        run(POOL_RESET);
        run(ALLOCATE);
        run(ALLOCATE);
        // A marker in the third slot shows that the slot is left as it was when no third object is
        // made.
        poke(SCENE_SLOTS + 8, 0x1234);
        stub_result(RANDOM, static_cast<uint32_t>(c.random));
        spawn(SPAWN_SLOT_OBJECTS);
        EXPECT_EQ(live_count(), c.third ? 5u : 4u);
        EXPECT_EQ(peek_byte(THIRD_OBJECT), c.third ? 1u : 0u);
        EXPECT_EQ(peek(SCENE_SLOTS), obj(0));
        EXPECT_EQ(peek(SCENE_SLOTS + 4), obj(1));
        EXPECT_EQ(peek(SCENE_SLOTS + 8), c.third ? obj(2) : 0x1234u);
        if (c.third) {
            EXPECT_EQ(peek_half(obj(2) + OBJ_TYPE), 2220u);
            EXPECT_EQ(peek(obj(2) + OBJ_DEPTH), 2u);
            // The table word is 0xA8 / 4 + 1 = 43, so x is 43 pixels, or 0x2B00. The depth above
            // is taken without a shift.
            EXPECT_EQ(peek(obj(2) + OBJ_X), peek(0x80010534) << 8);
        }
    }
}

TEST_F(SpawnersTest, GroupPositionsAndScripts)
{
    spawn(SPAWN_1610);
    for (uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(calls_to(SCRIPT_START)[n].a[2], n);
        // 0x9A00 is 154 pixels with 8 fraction bits.
        EXPECT_EQ(peek(obj(n) + OBJ_Y), 0x9A00u);
        EXPECT_EQ(peek(obj(n) + OBJ_X), peek(0x8001049C + 4 * n) << 8);
        EXPECT_EQ(peek(obj(n) + OBJ_DEPTH), 8u);
    }
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    calls.clear();
    spawn(SPAWN_1700);
    for (uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(calls_to(SCRIPT_START)[n].a[2], 0u);
        // Three tables of three words lie back to back. Object 0 takes 8, 11 and 14 from them: x
        // 0x800, y 0xB00 and depth 14.
        EXPECT_EQ(peek(obj(n) + OBJ_X), peek(0x800104A8 + 4 * n) << 8);
        EXPECT_EQ(peek(obj(n) + OBJ_Y), peek(0x800104B4 + 4 * n) << 8);
        EXPECT_EQ(peek(obj(n) + OBJ_DEPTH), peek(0x800104C0 + 4 * n));  // not shifted
    }
}

TEST_F(SpawnersTest, OwnWritesOfTheSceneGroups)
{
    // layer-1 pair: create got the offsets, the object ends relative to layer 1
    spawn(SPAWN_LAYER_1_PAIR);
    // The table offset 2 becomes 0x200, so x is 0x30200; y is 0x4000 + 0x400 = 0x4400.
    EXPECT_EQ(word(obj(1) + OBJ_X), 0x30000 + (2 << 8));
    EXPECT_EQ(word(obj(1) + OBJ_Y), 0x4000 + (4 << 8));
    EXPECT_EQ(peek(SCENE_SLOTS + 4), obj(1));
    EXPECT_EQ(calls_to(SCRIPT_START)[1].a[2], 1u);

    // emitter pairs: scripts 0, 1 then 0, 0; +0x4E = 1 on all four
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    calls.clear();
    spawn(SPAWN_EMITTER_PAIRS);
    const uint32_t scripts[4] = {0, 1, 0, 0};
    const uint32_t types[4] = {1810, 1810, 1800, 1800};
    for (uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(calls_to(SCRIPT_START)[n].a[2], scripts[n]);
        EXPECT_EQ(peek_half(obj(n) + OBJ_TYPE), types[n]);
        // The script start left 0x66 here, so the spawner's write has to come after it.
        EXPECT_EQ(peek_byte(obj(n) + OBJ_WORK_B0), 1u);
    }
    EXPECT_EQ(peek(obj(2) + OBJ_X), 210u << 8);
    EXPECT_EQ(peek(obj(3) + OBJ_X), 428u << 8);
    EXPECT_EQ(peek(obj(3) + OBJ_Y), 0x8000u);
    EXPECT_EQ(peek(obj(3) + OBJ_DEPTH), 6u);
    EXPECT_EQ(peek(obj(1) + OBJ_DEPTH), peek(0x800104E8));

    // 1900 pairs: y 126 then 188 pixels, scripts k
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    calls.clear();
    spawn(SPAWN_1900_PAIRS);
    EXPECT_EQ(peek(obj(1) + OBJ_Y), 0x7E00u);
    EXPECT_EQ(peek(obj(3) + OBJ_Y), 0xBC00u);
    EXPECT_EQ(peek_half(obj(2) + OBJ_TYPE), 1910u);
    EXPECT_EQ(calls_to(SCRIPT_START)[3].a[2], 1u);
    EXPECT_EQ(word(obj(0) + OBJ_X), -0x100);

    // four typed objects: layer 0 first, depth 8, 8, 1, 1, work fields cleared
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    spawn(SPAWN_TYPED_FOUR);
    // The spawner writes to a layer besides its objects: the word at +4 of layer 0 becomes -90
    // pixels.
    EXPECT_EQ(word(LAYERS + 0x04), -0x5A00);
    const uint32_t depths[4] = {8, 8, 1, 1};
    for (uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(peek(obj(n) + OBJ_DEPTH), depths[n]);
        EXPECT_EQ(peek(obj(n) + OBJ_WORK_W0), 0u);
        EXPECT_EQ(peek_byte(obj(n) + OBJ_WORK_B0), 0u);
    }
    EXPECT_EQ(peek_half(obj(3) + OBJ_TYPE), 2020u);

    // the 2120 pair takes its types from its local table
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    spawn(SPAWN_2120_PAIR);
    EXPECT_EQ(peek_half(obj(1) + OBJ_TYPE), 2130u);
    EXPECT_EQ(word(obj(0) + OBJ_Y), -0x100);

    // the table-typed group: element 3 first, y less 88 pixels
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    spawn(SPAWN_TABLE_TYPED);
    for (uint32_t n = 0; n < 4; ++n)
        EXPECT_EQ(peek_half(obj(n) + OBJ_TYPE), 1503u - n);
    // The group is built backwards, so object 3 comes from element 0. Its y word is 55, and 55 -
    // 88 = -33 pixels gives -0x2100.
    EXPECT_EQ(word(obj(3) + OBJ_Y), (static_cast<int32_t>(peek(0x80010564)) - 88) << 8);
    // Object 0 comes from element 3, whose x word is 54, or 0x3600 after the shift. The y table
    // begins right behind it.
    EXPECT_EQ(word(obj(0) + OBJ_X), static_cast<int32_t>(peek(0x80010560)) << 8);

    // half tables are sign-extended: -1 pixel is -0x100
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    spawn(SPAWN_2300);
    EXPECT_EQ(word(obj(0) + OBJ_X), -0x100);
    EXPECT_EQ(word(obj(1) + OBJ_Y), 0x200);

    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    spawn(SPAWN_LAYER_2_THREE);
    EXPECT_EQ(word(obj(0) + OBJ_X), -10 << 8);
    EXPECT_EQ(peek(obj(2) + OBJ_Y), 0xC200u);
    EXPECT_EQ(peek(SCENE_SLOTS + 8), obj(2));
}

TEST_F(SpawnersTest, TheCutEntriesOfTheType1610Group)
{
    // entered at the delay-slot store: only the x argument is written, then the return part
    // runs with v0 as the object just made
    run(POOL_RESET);
    run(ALLOCATE);
    run(ALLOCATE);
    const uint32_t o = run(ALLOCATE);
    calls.clear();
    // Builds the stack frame that the skipped start of the routine would have opened: 64 bytes,
    // with the saved registers from +48. STOP in the ra slot is where the final return leads,
    // which ends the run.
    ctx.gpr[psx::SP] = STACK - 64;
    poke_words(STACK - 64 + 48, {0x5010, 0x5011, 0x4000001C, STOP});  // s0, s1, s2 (table), ra
    // s1 is the loop index. Starting at 2 leaves one pass, so the routine counts to 3 and returns
    // instead of making another object.
    ctx.gpr[psx::S1] = 2;
    // Element 2 of the x table at 0x8001049C, matching the index in s1.
    ctx.gpr[psx::S2] = 0x800104A4;
    ctx.gpr[psx::V0] = o;
    ctx.gpr[psx::V1] = 0x7700;
    EXPECT_EQ(resume(SPAWN_1610_STORE), Outcome::RETURNED);
    EXPECT_EQ(peek(STACK - 64 + 32), 0x7700u);
    EXPECT_EQ(peek_half(o + OBJ_FACING), 0x8000u);
    EXPECT_EQ(peek_byte(o + OBJ_EFFECT_CHECK), 1u);
    EXPECT_EQ(count(MATCH_COUNTER), 1u);
    EXPECT_EQ(live_count(), 3u);  // s1 reached 3: no further object
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x5010u);
}

TEST_F(SpawnersTest, TheType2600ObjectReturnsItself)
{
    EXPECT_EQ(spawn(SPAWN_2600), obj(0));
    EXPECT_EQ(peek(obj(0) + OBJ_WORK_W0), 0u);  // after the script wrote 0x55
    EXPECT_EQ(peek_half(obj(0) + OBJ_SCRIPT_VARIANT) , 0u);  // the stubbed start stores nothing
    EXPECT_EQ(calls_to(SCRIPT_START)[0].a[1], 30u);
    EXPECT_EQ(calls_to(SCRIPT_START)[0].a[2], 30u);
    EXPECT_EQ(count(MATCH_COUNTER), 0u);
    // Entry 3 has not been handed out since the pool reset, so an equal facing shows that this
    // spawner leaves the field alone.
    EXPECT_EQ(peek_half(obj(0) + OBJ_FACING), peek_half(object_address(3) + OBJ_FACING));
}

} // namespace
