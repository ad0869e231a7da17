#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t RECORD = 0x80095DD0;
constexpr uint32_t TRACKER = 0x8008F658 + 0x282 + 18 * 2, PROGRESS = 0x8008F658 + 0x3A2 + 6 * 2;
constexpr uint32_t RESTART_ENTRY = 0x80027EC4;

class CpuStepActionTest : public CharactersTest {
protected:
    static void plant(uint8_t toggle, uint8_t code)
    {
        poke_half(RECORD + 6, 0xAAAA);
        poke_half(RECORD + 8, 0xBBBB);
        poke_byte(RECORD + 0x1A, toggle);
        poke_byte(RECORD + 0x1B, code);
    }
    static void expect(uint32_t direction, uint32_t buttons, uint32_t toggle, uint32_t code, const char* what)
    {
        EXPECT_EQ(peek_half(RECORD + 6), direction) << what;
        EXPECT_EQ(peek_half(RECORD + 8), buttons) << what;
        EXPECT_EQ(peek_byte(RECORD + 0x1A), toggle) << what;
        EXPECT_EQ(peek_byte(RECORD + 0x1B), code) << what;
    }
};

TEST_F(CpuStepActionTest, TrackerPadIsDoneAtState16)
{
    poke_half(TRACKER + 0xC, 0x2010);
    for (const auto& [state, code] : std::vector<std::pair<uint32_t, uint32_t>>{{0x17, 1}, {0x16, 9}, {0x14, 1}}) {
        plant(0, 4);
        poke_half(PROGRESS + 4, state);
        run(STEP_TRACKER_PAD, RECORD, TRACKER, PROGRESS);
        expect(0x2000, 0x10, 0, code, "tracker pad");
    }
}

TEST_F(CpuStepActionTest, PadWordActions)
{
    struct Case {
        uint32_t entry;
        uint8_t toggle;
        uint32_t direction, buttons, toggle_after, code;
        const char* what;
    };
    const std::vector<Case> cases = {
        {STEP_ONCE, 1, 0x8000, 0x40, 1, 9, "once"},
        {STEP_PRESS_RELEASE, 0, 0x8000, 0x40, 1, 9, "press"},
        {STEP_PRESS_RELEASE, 1, 0, 0, 0, 4, "release call"},
        {STEP_AFTER_PRESS, 1, 0x8000, 0x40, 1, 9, "after a press"},
        {STEP_AFTER_PRESS, 0, 0x8000, 0x40, 0, 4, "no press yet"},
    };
    for (const Case& c : cases) {
        plant(c.toggle, 4);
        run(c.entry, RECORD, 0x12348040);  // only the low 16 bits count
        expect(c.direction, c.buttons, c.toggle_after, c.code, c.what);
    }
}

TEST_F(CpuStepActionTest, RestartEntrySetsTheCodesAndPassesItsArguments)
{
    stub(RESTART_ENTRY, {});
    poke_byte(RECORD + 0x18, 0);
    poke_byte(RECORD + 0x19, 7);
    plant(1, 3);
    poke_half(RECORD + 0xA, 0x25);
    run(RESTART_STEP_ENTRY, 1, TRACKER, PROGRESS, RECORD);
    EXPECT_EQ(peek_byte(RECORD + 0x1B), 9u);
    EXPECT_EQ(peek_byte(RECORD + 0x1A), 0u);
    EXPECT_EQ(peek_byte(RECORD + 0x18), 1u);
    EXPECT_EQ(peek_byte(RECORD + 0x19), 7u);
    EXPECT_EQ(peek_half(RECORD + 0xA), 0x25u);
    ASSERT_EQ(count(RESTART_ENTRY), 1u);
    const Call c = calls_to(RESTART_ENTRY)[0];
    EXPECT_EQ(c.a[0], 1u);
    EXPECT_EQ(c.a[1], TRACKER);
    EXPECT_EQ(c.a[2], PROGRESS);
}

} // namespace
