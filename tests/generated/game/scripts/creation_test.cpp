/*
 * Checks three script instruction handlers that create or free objects, with the create, free and
 * side-lookup routines replaced by stubs. The tests compare the arguments those stubs receive,
 * which shows how instruction fields and object fields are widened and ordered.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

// ENTRY is the side entry for index 1, matching what the SIDE_ENTRY_OF stub computes from the
// owner byte.
constexpr uint32_t INS = 0x80108000, CREATOR = object(1), ENTRY = 0x80091270 + 0xAC;

class CreationTest : public ScriptsTest {};

TEST_F(CreationTest, CreateArgumentsFromTheInstruction)
{
    stub_result(CREATE_OBJECT, 0x80089500);
    struct Case {
        uint32_t script, type, key, word, variant, reg, flip;
    } cases[] = {
        {0x8001, 0x8001, 0x0023, 0x10, 0x00F0, 1, 0xFFFF},
        {0x0002, 0x0005, 0xFFFF, 0x6A, 0x8000, 0xFFFF, 0x0001},
    };
    for (const Case& c : cases) {
        // Each instruction word packs two halves, low half first; only the third is passed on
        // whole.
        poke_words(INS, {0x20 | c.script << 16, c.type | c.key << 16, c.word, c.variant | c.reg << 16});
        poke_byte(CREATOR + OBJ_POOL_INDEX, 1);
        poke_half(CREATOR + OBJ_FLIP, c.flip);
        calls.clear();
        EXPECT_EQ(run(0x8002E214, {INS, CREATOR}), 0x80089500u);
        ASSERT_EQ(calls.size(), 1u);
        const Call& k = calls[0];
        // Type, key, flip and reg are sign-extended, while script and variant are zero-extended:
        // 0x8001 arrives as 0xFFFF8001 for the type but stays 0x8001 for the script.
        auto sx = [](uint32_t h) { return static_cast<uint32_t>(static_cast<int16_t>(h)); };
        EXPECT_EQ(k.a[0], sx(c.type));
        EXPECT_EQ(k.a[1], sx(c.key));
        EXPECT_EQ(k.a[2], c.word);
        EXPECT_EQ(k.a[3], c.variant);
        EXPECT_EQ(k.stack[0], c.script);
        EXPECT_EQ(k.stack[1], 1u);
        EXPECT_EQ(k.stack[2], sx(c.flip));
        EXPECT_EQ(k.stack[3], sx(c.reg));
        // The three stack arguments after the register field must be written as zero.
        for (uint32_t w = 0x20; w <= 0x28; w += 4)
            EXPECT_EQ(peek(k.sp + w), 0u);
    }
}

TEST_F(CreationTest, FreeByKeyPassesTheObjectAndTheSignedKey)
{
    stub_result(FREE_SIDE_OBJECTS_BY_KEY, 0);
    poke(INS, 0x21 | 0xFF80u << 16);
    run(0x8002E280, {INS, CREATOR});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a[0], CREATOR);
    EXPECT_EQ(calls[0].a[1], 0xFFFFFF80u);
}

TEST_F(CreationTest, FreeByMaskVisitsAllTwentySlotsOfTheOwnersSide)
{
    stub(SIDE_ENTRY_OF, {[](CPUState& s) { s.gpr[psx::V0] = 0x80091270 + 0xAC * s.gpr[psx::A0]; }, {}, {}, false});
    stub_result(FREE_OBJECT, 0);
    const uint32_t effect = object(30);
    poke_byte(effect + OBJ_OWNER, 1);
    // The pool index differs from the owner byte, so using the wrong one selects another side
    // entry.
    poke_byte(effect + OBJ_POOL_INDEX, 30);
    // The mask 0x6A covers bits 1, 3, 5 and 6. The list holds each bit alone, then the full mask
    // and its complement 0x95.
    const uint32_t modes[] = {0x02, 0x01, 0x08, 0x04, 0x20, 0x10, 0x40, 0x80, 0x6A, 0x95};
    std::vector<uint32_t> freed;
    for (uint32_t i = 0; i < 20; ++i) {
        // Odd slots are empty, so the routine must skip a null pointer and carry on to the later
        // slots.
        const uint32_t o = i % 2 ? 0 : object(40 + i);
        poke(ENTRY + 0x5C + 4 * i, o);
        if (o != 0) {
            poke(o, modes[i / 2]);
            if (modes[i / 2] & 0x6A)
                freed.push_back(o);
        }
    }
    snapshot_ram();
    EXPECT_EQ(run(0x8002E5BC, {INS, effect}), 0u);
    EXPECT_EQ(calls_to(SIDE_ENTRY_OF)[0].a[0], 1u);
    std::vector<uint32_t> got;
    for (const Call& c : calls_to(FREE_OBJECT))
        got.push_back(c.a[0]);
    // Comparing whole lists also fixes the order of the frees, which follows the slots.
    EXPECT_EQ(got, freed);
    expect_only_changed({{STACK - 32, 32}});
}

} // namespace
