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

namespace {

constexpr uint32_t STEP_TABLE = 0x80011CF4;

class CpuStepDriverTest : public CpuStepActionTest {
protected:
    void SetUp() override
    {
        CpuStepActionTest::SetUp();
        const std::vector<uint32_t> targets = {0x80049770, 0x80049788, 0x8004979C, 0x800497B0};
        for (uint32_t code = 1; code <= 11; ++code)
            poke(STEP_TABLE + 4 * (code - 1), code <= 4 ? targets[code - 1] : 0x800497BC);
        poke_half(TRACKER + 2, 3);     // three steps
        poke_byte(TRACKER + 0xA, 2);   // the next step's action code
        poke_half(TRACKER + 0xC, 0x1020);
        poke_half(PROGRESS + 4, 0x17);
    }
    void drive() { run(DRIVE_STEP, 0, TRACKER, PROGRESS, RECORD); }
};

TEST_F(CpuStepDriverTest, ActionsThenTheNextStepOrTheEnd)
{
    struct Case {
        uint8_t code, toggle;
        uint16_t step, command;
        uint8_t script;
        uint32_t code_after, busy_after, command_after, direction;
        const char* what;
    };
    const std::vector<Case> cases = {
        {2, 0, 1, 0x25, 0, 2, 1, 0x25, 0x1000, "one-call step, next code from the tracker"},
        {1, 0, 1, 0x25, 0, 1, 1, 0x25, 0x1000, "tracker pad, state 0x17: not done"},
        {3, 1, 1, 0x25, 0, 3, 1, 0x25, 0, "release call"},
        {4, 0, 1, 0x25, 0, 4, 1, 0x25, 0x1000, "no press yet"},
        {2, 0, 3, 0x25, 0, 10, 0, 0x25, 0x1000, "last step: the move ends"},
        {2, 0, 3, 0x25, 1, 10, 1, 0x25, 0x1000, "a script keeps the busy byte"},
        {2, 0, 4, 42, 0, 10, 1, 249, 0x1000, "command 42 ends as 249"},
        {9, 0, 1, 0x25, 0, 2, 1, 0x25, 0xAAAA, "code 9: no action, next code"},
        {0, 0, 1, 0x25, 0, 0, 1, 0x25, 0xAAAA, "code 0: nothing"},
        {12, 0, 1, 0x25, 0, 12, 1, 0x25, 0xAAAA, "code 12: nothing"},
    };
    for (const Case& c : cases) {
        plant(c.toggle, c.code);
        poke_byte(RECORD + 1, 1);
        poke_byte(RECORD + 3, c.script);
        poke_byte(RECORD + 0x2C, 5);
        poke_half(RECORD + 0xA, c.command);
        poke_half(PROGRESS, c.step);
        drive();
        EXPECT_EQ(peek_byte(RECORD + 0x1B), c.code_after) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 1), c.busy_after) << c.what;
        EXPECT_EQ(peek_half(RECORD + 0xA), c.command_after) << c.what;
        EXPECT_EQ(peek_half(RECORD + 6), c.direction) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 0x2C), c.command == 42 ? 0u : 5u) << c.what;
    }
}

} // namespace
