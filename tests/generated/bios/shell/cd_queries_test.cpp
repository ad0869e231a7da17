// The disc check's start routine and its three queries.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t CD_START = 0x80030D18, FAILURE = 0x80030D50, SUCCESS = 0x80030D80, REJECTED = 0x80030D98;
constexpr uint32_t CD_STATE = 0x80043D8C, CD_ERRORS = 0x80044590, CD_DELAY = 0x80044594;

class ShellCdQueries : public ShellTest {};

TEST_F(ShellCdQueries, StartAcknowledgesEnablesAndSendsInit)
{
    // Nonzero values show that the start routine leaves the error count and the retry delay as
    // they are; the final check allows a change in CD_STATE only.
    poke(CD_ERRORS, 7);
    poke(CD_DELAY, 3);
    snapshot_ram();
    ASSERT_EQ(call(CD_START), Outcome::RETURNED);
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    for (const IoAccess& a : io)
        if (a.write)
            writes.push_back({a.address & 0x1FFFFFFF, a.value});
    // The same six writes as the step's retry in states 1 and 2.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {0x1F801800, 1}, {0x1F801803, 0x1F}, {0x1F801800, 1}, {0x1F801802, 0x1F},
        {0x1F801800, 0}, {0x1F801801, 0x0A},
    };
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(peek(CD_STATE), 1u);
    expect_only_changed({{CD_STATE, 4}});
}

TEST_F(ShellCdQueries, QueriesByStateAndErrorCount)
{
    struct Case {
        uint32_t state, errors, failure, success, rejected;
    };
    // Failure starts at 10 errors, compared unsigned, so 0xFFFFFFFF fails too. Success holds in
    // states 14 and 15, rejection in 15 alone, and 16 satisfies none. The last case shows that the
    // queries are independent: 12 errors report failure while state 14 still reports success.
    const Case cases[] = {
        {0, 0, 1, 0, 0},   // state 0 fails without any error
        {1, 9, 0, 0, 0},  {1, 10, 1, 0, 0}, {7, 0xFFFFFFFF, 1, 0, 0},
        {13, 0, 0, 0, 0}, {14, 0, 0, 1, 0}, {15, 0, 0, 1, 1},  {16, 0, 0, 0, 0},
        {14, 12, 1, 1, 0},
    };
    for (const Case& c : cases) {
        poke(CD_STATE, c.state);
        poke(CD_ERRORS, c.errors);
        ASSERT_EQ(call(FAILURE), Outcome::RETURNED);
        // Register 2 is v0, where each query leaves its answer.
        EXPECT_EQ(ctx.gpr[2], c.failure) << c.state << " " << c.errors;
        ASSERT_EQ(call(SUCCESS), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.success) << c.state;
        ASSERT_EQ(call(REJECTED), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.rejected) << c.state;
    }
}

} // namespace
