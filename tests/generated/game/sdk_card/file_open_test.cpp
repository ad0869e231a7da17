/*
 * Drives the blocking file open with the BIOS's B0:32 faked and the card-information calls
 * stubbed, so a list of open results and a list of outcomes script a whole run. open() makes the
 * call, and the recorded calls then show how often the routine tried. A failed open leads to
 * START_INFO and COLLECT, and the collected outcome decides between another attempt and giving up.
 */
#include "sdk_card_test.h"

#include <string>

namespace {

using namespace card_test;

constexpr uint32_t NAME = 0x80062000;

class FileOpenTest : public CardTest {
protected:
    std::vector<uint32_t> outcomes;
    size_t next_outcome = 0;

    void SetUp() override
    {
        CardTest::SetUp();
        poke_string(NAME_TEMPLATE, "bu##:");
        poke_string(NAME, "SAVE01");
        stub(CALL_TEXT_APPEND, {[](CPUState& c) {
                                    const uint32_t dest = c.gpr[psx::A0];
                                    poke_string(dest + uint32_t(peek_string(dest).size()), peek_string(c.gpr[psx::A1]));
                                },
                                {},
                                {},
                                false});
        stub_result(HOOK_OFF, 0);
        stub_result(HOOK_ON, 0);
        stub_result(START_INFO, 1);
        // Hands out the outcomes in order and repeats the last one, so {2} answers all five
        // attempts. The list must hold at least one entry before a failed open, because the index
        // is clamped to size() - 1.
        stub(COLLECT, {[this](CPUState& c) {
                           poke(c.gpr[psx::A2], outcomes[std::min(next_outcome, outcomes.size() - 1)]);
                           ++next_outcome;
                       },
                       {1},
                       {},
                       false});
        poke(FILE_HANDLE, 0xFFFFFFFF);
    }
    uint32_t open(std::vector<uint32_t> open_results)
    {
        fake_bios(0xB0, 0x32, {{}, open_results, {}, false});
        ctx.gpr[psx::A0] = 0x10;
        ctx.gpr[psx::A1] = NAME;
        ctx.gpr[psx::A2] = 1;
        EXPECT_EQ(call(OPEN_FILE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    size_t opens() const
    {
        size_t n = 0;
        // The mask drops the segment bits, so a call counts whichever mirror of the B0 vector it
        // goes through; t1 carries the function number.
        for (const Call& c : calls)
            n += (c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == 0x32;
        return n;
    }
};

TEST_F(FileOpenTest, AHeldFileRefuses)
{
    // Handle 0 already counts as a held file; 0xFFFFFFFF is the free value.
    poke(FILE_HANDLE, 0);
    snapshot_ram();
    EXPECT_EQ(open({3}), 0xFFFFFFFFu);
    ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
    EXPECT_EQ(calls[0].a[0], MSG_FILE_OPEN);
    expect_only_changed({{STACK - 0x60, 0x60}});
}

TEST_F(FileOpenTest, AFirstOpenThatSucceeds)
{
    EXPECT_EQ(open({3}), 0u);
    EXPECT_EQ(peek(FILE_HANDLE), 3u);
    EXPECT_EQ(peek(CHANNEL), 0x10u);
    // The two # give way to the channel in hexadecimal: 0x10 becomes "10".
    EXPECT_EQ(peek_string(PATH), "bu10:SAVE01");
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(count(CALL_TEST_EVENT), 8u);
    EXPECT_EQ(count(START_INFO), 0u);
    for (const Call& c : calls)
        if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == 0x32) {
            EXPECT_EQ(c.a[0], PATH);
            EXPECT_EQ(c.a[1], 0x8001u);
        }
}

TEST_F(FileOpenTest, FailuresFollowTheCardInformationOutcome)
{
    // Outcomes 2 and 3 lead to another open, up to five attempts; 0 becomes result 5, and 1 and
    // 0x8005 come back unchanged after one attempt.
    const struct {
        std::vector<uint32_t> opens, outcomes;
        uint32_t result;
        size_t attempts;
    } cases[] = {
        {{0xFFFFFFFF}, {0}, 5, 1},
        {{0xFFFFFFFF}, {2}, 2, 5},
        {{0xFFFFFFFF, 4}, {3}, 0, 2},
        {{0xFFFFFFFF}, {1}, 1, 1},
        {{0xFFFFFFFF}, {0x8005}, 0x8005, 1},
        {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 6}, {3, 2, 3}, 0, 4},
    };
    for (const auto& c : cases) {
        calls.clear();
        outcomes = c.outcomes;
        next_outcome = 0;
        // A case that succeeds leaves its handle stored, and the next open would be refused
        // without this.
        poke(FILE_HANDLE, 0xFFFFFFFF);
        EXPECT_EQ(open(c.opens), c.result);
        EXPECT_EQ(opens(), c.attempts);
        // Information is requested after a failed open only: four attempts with the last one good
        // make three requests.
        EXPECT_EQ(count(START_INFO), c.attempts - (c.result == 0 ? 1 : 0));
        EXPECT_EQ(count(HOOK_OFF), count(HOOK_ON));
        for (const Call& info : calls_to(START_INFO))
            EXPECT_EQ(info.a[0], 0x10u);
        for (const Call& wait : calls_to(COLLECT)) {
            EXPECT_EQ(wait.a[0], 0u);
            EXPECT_EQ(wait.a[1], 0u);
            EXPECT_EQ(wait.a[2], STACK - 0x38 + 0x10);
        }
    }
}

} // namespace
