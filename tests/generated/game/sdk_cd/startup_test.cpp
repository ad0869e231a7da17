/*
 * Covers library start-up with its repeated resets, the choice of reset by mode, the callbacks
 * that deliver BIOS events, and two small stream and flush entry points. Start-up installs the
 * event-delivering callbacks and the read-end hook only after a reset has succeeded. Lower
 * routines are stubbed with scripted results, and call counts show how far each sequence got.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

class StartUpTest : public CdLibraryTest {
protected:
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        // These stubs store their argument in the real words, so a test can check the outcome of
        // start-up without caring which setter wrote it.
        stub(SET_READ_END_HOOK, {[](CPUState& c) { poke(READ_END_HOOK, c.gpr[psx::A0]); }, {0}, {}, false});
        stub(SET_READ_TRANSFER_MODE, {[](CPUState& c) { poke(READ_TRANSFER_MODE, c.gpr[psx::A0]); }, {0}, {}, false});
    }
};

TEST_F(StartUpTest, RetriesTheResetFiveTimesAtMost)
{
    // A non-zero entry is a failed reset, and the last entry repeats: {1, 1, 1, 1, 0} succeeds on
    // the fifth attempt, while {1} fails five times and start-up returns 0.
    struct Case {
        std::vector<uint32_t> resets;
        uint32_t result;
        size_t attempts;
    } cases[] = {{{0}, 1, 1}, {{1, 1, 1, 1, 0}, 1, 5}, {{1}, 0, 5}};
    for (const Case& c : cases) {
        SetUp();
        // Markers that must survive a failed start-up, which may not install callbacks or change
        // the transfer mode.
        poke(COMPLETION_CALLBACK, 0x1111);
        poke(READY_CALLBACK, 0x2222);
        poke(READ_TRANSFER_MODE, 1);
        std::vector<uint32_t> answers;
        for (uint32_t r : c.resets)
            answers.push_back(r ? 0 : 1);  // the reset's v0: 1 success
        stub(RESET_BY_MODE, {{}, answers, {}, false});
        EXPECT_EQ(run(START_UP), c.result);
        EXPECT_EQ(count(RESET_BY_MODE), c.attempts);
        for (const Call& r : calls_to(RESET_BY_MODE))
            EXPECT_EQ(r.a[0], 1u);
        const bool started = c.result == 1;
        EXPECT_EQ(peek(COMPLETION_CALLBACK), started ? DELIVER_COMMAND_END : 0x1111u);
        EXPECT_EQ(peek(READY_CALLBACK), started ? DELIVER_DATA_READY : 0x2222u);
        EXPECT_EQ(peek(READ_END_HOOK), started ? DELIVER_READ_END : 0u);
        EXPECT_EQ(peek(READ_TRANSFER_MODE), started ? 0u : 1u);
        EXPECT_EQ(count(BIOS_PRINTF), started ? 0u : 1u);
        if (!started) {
            EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[0], STARTUP_FAILED_TEXT);
        }
    }
}

TEST_F(StartUpTest, ResetByModeStopsAtTheFirstFailure)
{
    // Mode 1 does the full reset and then the sound defaults, skipping the latter if the reset
    // fails. Mode 2 does only the light reset, and its result of 5 does not count as a failure.
    // Modes 0 and 3 stop after the full reset.
    struct Case {
        uint32_t mode, reset, sound, light;
        uint32_t result;
        size_t resets, sounds, lights;
    } cases[] = {
        {1, 0, 0, 0, 1, 1, 1, 0}, {1, 1, 0, 0, 0, 1, 0, 0}, {1, 0, 1, 0, 0, 1, 1, 0},
        {0, 0, 0, 0, 1, 1, 0, 0}, {2, 0, 0, 5, 1, 0, 0, 1}, {3, 0, 0, 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        stub_result(RESET, c.reset);
        stub_result(SOUND_DEFAULTS, c.sound);
        stub_result(LIGHT_RESET, c.light);
        EXPECT_EQ(run(RESET_BY_MODE, {c.mode}), c.result) << c.mode;
        EXPECT_EQ(count(RESET), c.resets) << c.mode;
        EXPECT_EQ(count(SOUND_DEFAULTS), c.sounds) << c.mode;
        EXPECT_EQ(count(LIGHT_RESET), c.lights) << c.mode;
    }
}

TEST_F(StartUpTest, DeliveriesSendTheCdClassWithTheirSpec)
{
    // The end of a read is delivered under the same spec as data ready, so a listener cannot tell
    // the two apart by spec.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {DELIVER_COMMAND_END, EVENT_COMMAND_END}, {DELIVER_DATA_READY, EVENT_DATA_READY}, {DELIVER_READ_END, EVENT_DATA_READY}};
    for (const auto& [routine, spec] : cases) {
        SetUp();
        stub_result(BIOS_DELIVER_EVENT, 0x77);
        EXPECT_EQ(run(routine, {5, READY_RESPONSE}), 0x77u);
        ASSERT_EQ(count(BIOS_DELIVER_EVENT), 1u);
        EXPECT_EQ(calls_to(BIOS_DELIVER_EVENT)[0].a[0], CD_EVENT_CLASS);
        EXPECT_EQ(calls_to(BIOS_DELIVER_EVENT)[0].a[1], spec);
    }
}

TEST_F(StartUpTest, StreamBufferStoredBeforeTheStreamReset)
{
    // The stub adds the two words at the moment it is called, so 0x80120000 + 10 comes back only
    // if both were stored before the reset.
    stub(STREAM_RESET, {[](CPUState& c) { c.gpr[psx::V0] = peek(STREAM_BUFFER) + peek(STREAM_SLOTS); }, {}, {}, false});
    EXPECT_EQ(run(SET_STREAM_BUFFER, {0x80120000, 10}), 0x8012000Au);
}

TEST_F(StartUpTest, FlushPassThroughReturnsTheFlushResult)
{
    set_kinds(5, 1, 4);
    // The flush returns the bus delay value, and the 2 in the first kind byte below is the state
    // it leaves behind.
    EXPECT_EQ(run(FLUSH_PASS_THROUGH), BUS_DELAY_NORMAL);
    EXPECT_EQ(bytes(COMPLETION_KIND, 3), (std::vector<uint8_t>{2, 0, 0}));
}

} // namespace
