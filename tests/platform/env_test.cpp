/*
 * Checks how environment variables become switches, three-state overrides and numbers. The rules
 * are first tested on plain strings, without touching the environment. The fixture tests then set
 * one real variable and read it through caches that the caller owns. A value is read once and kept
 * until a reset, so each test that changes the variable must reset or use a fresh cache to see the
 * change.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <iterator>

namespace {

using platform::SwitchRule;

// A null value and an empty one are separate inputs, since a rule may treat them differently.
struct RuleCase {
    const char* value;  // null: unset
    SwitchRule rule;
    bool on;
};

// Near-miss rows tell similar rules apart. "00" is off under NotZero but on under NotExactlyZero,
// "10" is on under StartsWithOne but off under ExactlyOne, and "no" is on under DefaultOn but off
// under DefaultOnNotNo. Blanks count as characters for most rules: " 0" is on under NotZero,
// whereas YesWord trims and accepts " TRUE\t".
const RuleCase kRuleCases[] = {
    // System rule.
    {nullptr, SwitchRule::NotZero, false},
    {"", SwitchRule::NotZero, false},
    {"1", SwitchRule::NotZero, true},
    {"0", SwitchRule::NotZero, false},
    {"00", SwitchRule::NotZero, false},
    {"0x1", SwitchRule::NotZero, false},
    {"yes", SwitchRule::NotZero, true},
    {" 0", SwitchRule::NotZero, true},
    // On by default, off by a leading 0.
    {nullptr, SwitchRule::DefaultOn, true},
    {"", SwitchRule::DefaultOn, true},
    {"0", SwitchRule::DefaultOn, false},
    {"0ff", SwitchRule::DefaultOn, false},
    {"no", SwitchRule::DefaultOn, true},
    {"1", SwitchRule::DefaultOn, true},
    // On by default, off by 0, N or n.
    {nullptr, SwitchRule::DefaultOnNotNo, true},
    {"", SwitchRule::DefaultOnNotNo, true},
    {"0", SwitchRule::DefaultOnNotNo, false},
    {"no", SwitchRule::DefaultOnNotNo, false},
    {"No", SwitchRule::DefaultOnNotNo, false},
    {"off", SwitchRule::DefaultOnNotNo, true},
    {"1", SwitchRule::DefaultOnNotNo, true},
    // Only a leading 1.
    {nullptr, SwitchRule::StartsWithOne, false},
    {"", SwitchRule::StartsWithOne, false},
    {"1", SwitchRule::StartsWithOne, true},
    {"10", SwitchRule::StartsWithOne, true},
    {"2", SwitchRule::StartsWithOne, false},
    {"yes", SwitchRule::StartsWithOne, false},
    {" 1", SwitchRule::StartsWithOne, false},
    // Exactly "1".
    {nullptr, SwitchRule::ExactlyOne, false},
    {"1", SwitchRule::ExactlyOne, true},
    {"10", SwitchRule::ExactlyOne, false},
    {"1 ", SwitchRule::ExactlyOne, false},
    {"", SwitchRule::ExactlyOne, false},
    // Off only for exactly "0".
    {nullptr, SwitchRule::NotExactlyZero, true},
    {"", SwitchRule::NotExactlyZero, true},
    {"0", SwitchRule::NotExactlyZero, false},
    {"00", SwitchRule::NotExactlyZero, true},
    {"0 ", SwitchRule::NotExactlyZero, true},
    {"false", SwitchRule::NotExactlyZero, true},
    // First character among 1 o O t T y Y.
    {nullptr, SwitchRule::YesLetter, false},
    {"", SwitchRule::YesLetter, false},
    {"1", SwitchRule::YesLetter, true},
    {"on", SwitchRule::YesLetter, true},
    {"On", SwitchRule::YesLetter, true},
    {"true", SwitchRule::YesLetter, true},
    {"TRUE", SwitchRule::YesLetter, true},
    {"yes", SwitchRule::YesLetter, true},
    {"Y", SwitchRule::YesLetter, true},
    {"2", SwitchRule::YesLetter, false},
    {"no", SwitchRule::YesLetter, false},
    {"false", SwitchRule::YesLetter, false},
    {" 1", SwitchRule::YesLetter, false},
    // Trimmed, lower-cased word.
    {nullptr, SwitchRule::YesWord, false},
    {"1", SwitchRule::YesWord, true},
    {" TRUE\t", SwitchRule::YesWord, true},
    {"Yes", SwitchRule::YesWord, true},
    {"on", SwitchRule::YesWord, true},
    {"onx", SwitchRule::YesWord, false},
    {"y", SwitchRule::YesWord, false},
    {"10", SwitchRule::YesWord, false},
    {"", SwitchRule::YesWord, false},
    // A number, non-zero on.
    {nullptr, SwitchRule::Number, false},
    {"", SwitchRule::Number, false},
    {"0", SwitchRule::Number, false},
    {"000", SwitchRule::Number, false},
    {"2", SwitchRule::Number, true},
    {" -1", SwitchRule::Number, true},
    {"abc", SwitchRule::Number, false},
    {"0x10", SwitchRule::Number, false},
};

TEST(EnvSwitch, RulesTable)
{
    for (const RuleCase& c : kRuleCases) {
        // A null pointer must not be streamed as a string, so the failure text substitutes a word
        // for it.
        EXPECT_EQ(platform::env_rule_on(c.value, c.rule), c.on)
            << "value " << (c.value ? c.value : "<unset>") << " rule " << static_cast<int>(c.rule);
    }
}

// Removes the variable and then clears the caches after each test, so neither a value nor a cached
// answer reaches the next one.
class EnvTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        unsetenv(kName);
        platform::env_reset_for_tests();
    }
    static constexpr const char* kName = "CORV_PLATFORM_TEST_SWITCH";
};

TEST_F(EnvTest, SwitchIsReadOnceUntilReset)
{
    // Static because the library remembers the address of the cache: the reset below takes no
    // argument and still writes -1 into it. A local variable would leave that address dangling for
    // the next reset, including the one in TearDown.
    static int cache = -1;
    setenv(kName, "1", 1);
    EXPECT_EQ(platform::env_switch(cache, kName, SwitchRule::NotZero), 1);
    setenv(kName, "0", 1);
    // The variable now says "0", but the cached 1 wins.
    EXPECT_EQ(platform::env_switch(cache, kName, SwitchRule::NotZero), 1);
    EXPECT_EQ(cache, 1);
    platform::env_reset_for_tests();
    EXPECT_EQ(cache, -1);
    EXPECT_EQ(platform::env_switch(cache, kName, SwitchRule::NotZero), 0);
    unsetenv(kName);
    platform::env_reset_for_tests();
    // With the variable gone the rule's default applies. The 0 cached before the reset would have
    // given the opposite answer.
    EXPECT_EQ(platform::env_switch(cache, kName, SwitchRule::DefaultOn), 1);
}

// An override has a third state for "not given", and empty_is_unset decides where an empty string
// belongs: "" gives Off when it is false and Unset when it is true. "0" stays Off even when it is
// true.
TEST_F(EnvTest, OverrideKeepsUnsetApart)
{
    using platform::EnvOverride;
    struct Case {
        const char* value;
        bool empty_is_unset;
        EnvOverride expect;
    } cases[] = {
        {nullptr, false, EnvOverride::Unset}, {"", false, EnvOverride::Off},
        {"", true, EnvOverride::Unset},       {"0", true, EnvOverride::Off},
        {"1", false, EnvOverride::On},        {"x", true, EnvOverride::On},
    };
    // Caches must outlive every reset, as the program's statics do.
    static int caches[sizeof cases / sizeof cases[0]];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        int& cache = caches[i];
        // -1 is the state a reset leaves, meaning not yet read. Static storage starts as zeros, so
        // it has to be set by hand.
        cache = -1;
        if (c.value) setenv(kName, c.value, 1);
        else unsetenv(kName);
        EXPECT_EQ(platform::env_override(cache, kName, SwitchRule::NotZero, c.empty_is_unset), c.expect)
            << (c.value ? c.value : "<unset>");
        // Cached: a later change of the variable is not seen.
        setenv(kName, "1", 1);
        EXPECT_EQ(platform::env_override(cache, kName, SwitchRule::NotZero, c.empty_is_unset), c.expect);
    }
}

// Reading skips leading blanks, takes a sign and stops at the first character that is not a digit,
// so "  -7xyz" gives -7 and "0x20" gives 0. The fallback 77 is for unset or empty values only;
// "abc" gives 0.
TEST_F(EnvTest, NumbersReadAsAtolWithClamping)
{
    struct Case {
        const char* value;
        // The columns differ once a value leaves the int range. 4294967296 is 2 to the power 32:
        // it fits a 64-bit long, but cutting it to 32 bits would give 0, so the int reading clamps
        // to INT_MAX.
        long expect_long;
        int expect_int;
    } cases[] = {
        {nullptr, 77, 77},
        {"", 77, 77},
        {"42", 42, 42},
        {"  -7xyz", -7, -7},
        {"+12", 12, 12},
        {"abc", 0, 0},
        {"0x20", 0, 0},
        {"4294967296", 4294967296L, INT_MAX},
        {"-4294967296", -4294967296L, INT_MIN},
        {"99999999999999999999999", LONG_MAX, INT_MAX},
    };
    // The long and the int reading have a cache each, so one cannot answer from what the other
    // stored. They are static for the same reason as the switch caches.
    static platform::EnvNumber longs[sizeof cases / sizeof cases[0]], ints[sizeof cases / sizeof cases[0]];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        platform::EnvNumber& as_long = longs[i];
        platform::EnvNumber& as_int = ints[i];
        as_long.state = as_int.state = -1;
        if (c.value) setenv(kName, c.value, 1);
        else unsetenv(kName);
        EXPECT_EQ(platform::env_long(as_long, kName, 77), c.expect_long) << (c.value ? c.value : "<unset>");
        EXPECT_EQ(platform::env_int(as_int, kName, 77), c.expect_int) << (c.value ? c.value : "<unset>");
        // 5 is not an expected result of any row, so a second read of the variable would show up
        // as a mismatch.
        setenv(kName, "5", 1);
        EXPECT_EQ(platform::env_long(as_long, kName, 77), c.expect_long);
    }
}

}  // namespace
