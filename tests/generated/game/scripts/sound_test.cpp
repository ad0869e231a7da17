/*
 * Checks how script sound instructions turn their code byte and flag half into calls of the sound
 * player, into a randomly chosen tone, or into values stored in the object's four slots. The
 * players and the random source are stubbed, so the logged arguments are the result under test.
 * The small flag-test routines are also run by themselves.
 */
#include "scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t INS = 0x80108000, OBJ = object(1), GAME_STATE = 0x80096298;

class SoundTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        poke_byte(OBJ + OBJ_OWNER, 0);
        poke_byte(OBJ + OBJ_POOL_INDEX, 1);
    }
};

TEST_F(SoundTest, PlayNowChoosesBankAndVoiceByTheFlags)
{
    stub_result(PLAY_SOUND, 7);
    // Bit 0x8000 selects bank 2 in place of the owner byte, here 5; bit 0x0800 selects voice 5 in
    // place of 3. 0x77FF sets every other bit, to show that none of them matters.
    struct Case {
        uint32_t flags, bank, voice;
    } cases[] = {{0x8800, 2, 5}, {0x0000, 5, 3}, {0x8000, 2, 3}, {0x0800, 5, 5}, {0x77FF, 5, 3}};
    poke_byte(OBJ + OBJ_OWNER, 5);
    for (const Case& c : cases) {
        poke(INS, 0x50 | 0x2B << 8 | c.flags << 16);
        calls.clear();
        EXPECT_EQ(run(0x8002E2E8, {INS, OBJ}), 7u);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].a[0], c.voice) << std::hex << c.flags;
        EXPECT_EQ(calls[0].a[1], c.bank) << std::hex << c.flags;
        EXPECT_EQ(calls[0].a[2], 0x2Bu);
    }
}

TEST_F(SoundTest, RandomToneInTheObjectsBank)
{
    poke(0x8007BD88, GAME_STATE);
    poke_byte(GAME_STATE + 0x99, 0x64);
    stub(SPLIT_BY_16, {[](CPUState& s) {
                           const int16_t v = static_cast<int16_t>(s.gpr[psx::A0]);
                           poke_half(s.gpr[psx::A1], static_cast<uint16_t>(v >> 4));
                           poke_half(s.gpr[psx::A2], static_cast<uint16_t>(v % 16));
                       },
                       {},
                       {},
                       false});
    stub_result(KEY_ON_TONE, 0);
    // Only the low 16 bits decide whether a tone plays: 0x1FFFF counts as -1 just as 0xFFFFFFFF
    // does, so no key-on follows and V0 is -1.
    for (uint32_t outcome : {0u, 1u, 2u, 0xFFFFFFFFu, 0x1FFFFu}) {
        stub_result(RANDOM_PICK, outcome);
        poke(INS, 0x51 | 9 << 8);
        calls.clear();
        run(0x8002E374, {INS, OBJ});
        EXPECT_EQ(calls_to(RANDOM_PICK)[0].a[0], 9u);
        const auto keys = calls_to(KEY_ON_TONE);
        if ((outcome & 0xFFFF) == 0xFFFF) {
            EXPECT_TRUE(keys.empty());
            EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu);
            continue;
        }
        ASSERT_EQ(keys.size(), 1u);
        // The pick is offset by 3 before the split, so outcome 2 gives 5, which splits into 0 and
        // 5.
        EXPECT_EQ(calls_to(SPLIT_BY_16)[0].a[0], outcome + 3);
        EXPECT_EQ(keys[0].a[0], 1u);
        EXPECT_EQ(keys[0].a[1], 0u);
        EXPECT_EQ(keys[0].a[2], outcome + 3);
        EXPECT_EQ(keys[0].a[3], 60u);
        EXPECT_EQ(keys[0].stack[0], 0u);
        EXPECT_EQ(keys[0].stack[1], 0x64u);
        EXPECT_EQ(keys[0].stack[2], 0x64u);
    }
}

TEST_F(SoundTest, SlotSettersWriteCodeThenFlags)
{
    const uint32_t setters[] = {0x8002E400, 0x8002E418, 0x8002E430, 0x8002E448};
    poke(INS, 0x52 | 0xFF << 8 | 0x8000u << 16);
    for (uint32_t n = 0; n < 4; ++n) {
        snapshot_ram();
        EXPECT_EQ(run(setters[n], {INS, OBJ}), 0x8000u);
        EXPECT_EQ(peek_half(OBJ + 0xE8 + 4 * n), 0x8000u);
        EXPECT_EQ(peek_half(OBJ + 0xEA + 4 * n), 0x00FFu);
        // The setters stand 24 bytes apart, so the last store sits in the sixth word, after the
        // code has been written.
        EXPECT_EQ(g_debug_last_store_pc, setters[n] + 20);
        expect_only_changed({{OBJ + 0xE8 + 4 * n, 4}});
    }
}

TEST_F(SoundTest, FlagTests)
{
    struct Case {
        uint32_t routine, a0, v0_in, v0;
    } cases[] = {
        {0x8002E2C0, 0x18000, 0, 2}, {0x8002E2C0, 0x7FFF, 0, 1},   {0x8002E2D8, 0xFFFF, 0, 0x800},
        {0x8002E2D8, 0x0800, 0, 0x800}, {0x8002E2D8, 0xF7FF, 0, 0}, {0x8002E2A8, 0x2000, 0, 1},
        {0x8002E2A8, 0xDFFF, 0, 0},  {0x8002E2B4, 0x1000, 0, 1},    {0x8002E2B4, 0xEFFF, 0, 0},
        {0x8002E2B0, 0x1000, 0, 1},  {0x8002E2B0, 0x0FFF, 5, 0},
    };
    for (const Case& c : cases) {
        // V0 is seeded because 0x8002E2B0 enters one word ahead of 0x8002E2B4: the 5 must not
        // survive into the answer.
        ctx.gpr[psx::V0] = c.v0_in;
        EXPECT_EQ(run(c.routine, {c.a0}), c.v0) << std::hex << c.routine << " " << c.a0;
    }
    // The routine masks A0 in place, so the caller's 0xFFFF comes back as 0x8000.
    run(0x8002E2C0, {0xFFFF});
    EXPECT_EQ(ctx.gpr[psx::A0], 0x8000u);
}

} // namespace
