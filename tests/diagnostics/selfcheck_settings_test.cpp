// Self-check settings clamps and the input mash generator.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "diagnostics/selfcheck_internal.h"

namespace {

std::map<std::string, std::string> g_env;

const char* fake_get(const char* name)
{
    auto it = g_env.find(name);
    return it == g_env.end() ? nullptr : it->second.c_str();
}

SelfcheckSettings with(std::map<std::string, std::string> env)
{
    g_env = std::move(env);
    return selfcheck_read_settings(fake_get);
}

TEST(SelfcheckSettings, MasterSwitch)
{
    EXPECT_FALSE(with({}).enabled);
    EXPECT_FALSE(with({{"PSX_RB_SELFCHECK", ""}}).enabled);
    EXPECT_FALSE(with({{"PSX_RB_SELFCHECK", "0x"}}).enabled);
    EXPECT_TRUE(with({{"PSX_RB_SELFCHECK", "1"}}).enabled);
    EXPECT_TRUE(with({{"PSX_RB_SELFCHECK", "yes"}}).enabled);
}

struct ClampCase {
    const char* var;
    const char* value;
    uint32_t SelfcheckSettings::*field;
    uint32_t expected;
};

TEST(SelfcheckSettings, ClampTable)
{
    const ClampCase cases[] = {
        {"PSX_RB_SELFCHECK_INTERVAL", nullptr, &SelfcheckSettings::interval, 600},
        {"PSX_RB_SELFCHECK_INTERVAL", "50", &SelfcheckSettings::interval, 120},
        {"PSX_RB_SELFCHECK_INTERVAL", "2000000", &SelfcheckSettings::interval, 1000000},
        {"PSX_RB_SELFCHECK_INTERVAL", "99999999999999999999", &SelfcheckSettings::interval, 1000000},
        {"PSX_RB_SELFCHECK_INTERVAL", "abc", &SelfcheckSettings::interval, 600},
        {"PSX_RB_SELFCHECK_INTERVAL", "", &SelfcheckSettings::interval, 600},
        {"PSX_RB_SELFCHECK_SPAN", nullptr, &SelfcheckSettings::span, 32},
        {"PSX_RB_SELFCHECK_SPAN", "2", &SelfcheckSettings::span, 4},
        {"PSX_RB_SELFCHECK_SPAN", "500", &SelfcheckSettings::span, 120},
        {"PSX_RB_SELFCHECK_SPAN", "-5", &SelfcheckSettings::span, 32},
        {"PSX_RB_SELFCHECK_PRIME", nullptr, &SelfcheckSettings::prime, 1},
        {"PSX_RB_SELFCHECK_PRIME", "0", &SelfcheckSettings::prime, 0},
        {"PSX_RB_SELFCHECK_PRIME", "9", &SelfcheckSettings::prime, 4},
        {"PSX_RB_SELFCHECK_MASH_RATE", nullptr, &SelfcheckSettings::mash_rate, 75},
        {"PSX_RB_SELFCHECK_MASH_RATE", "0", &SelfcheckSettings::mash_rate, 1},
        {"PSX_RB_SELFCHECK_MASH_RATE", "150", &SelfcheckSettings::mash_rate, 100},
        {"PSX_RB_SELFCHECK_MASH_SEED", nullptr, &SelfcheckSettings::mash_seed, 0xC0FFEE},
        {"PSX_RB_SELFCHECK_MASH_SEED", "0", &SelfcheckSettings::mash_seed, 1},
        {"PSX_RB_SELFCHECK_MASH_SEED", "7", &SelfcheckSettings::mash_seed, 7},
    };
    for (const ClampCase& c : cases) {
        std::map<std::string, std::string> env;
        if (c.value) env[c.var] = c.value;
        EXPECT_EQ(with(env).*c.field, c.expected) << c.var << "=" << (c.value ? c.value : "(unset)");
    }
    EXPECT_EQ(with({{"PSX_RB_SELFCHECK_FAULT", "3"}}).fault, 1);
    EXPECT_EQ(with({{"PSX_RB_SELFCHECK_FAULT", "0"}}).fault, 0);
    EXPECT_EQ(with({{"PSX_RB_SELFCHECK_MASH", "1"}}).mash, 1);
}

std::vector<uint16_t> mash_words(uint32_t seed, uint32_t rate, uint32_t frames)
{
    SelfcheckMash m = selfcheck_mash_start(seed);
    std::vector<uint16_t> words;
    for (uint32_t b = 0; b < frames; ++b) {
        const uint16_t w = selfcheck_mash_word(&m, b, rate);
        EXPECT_EQ(selfcheck_mash_word(&m, b, rate), w); // same boundary, same word
        words.push_back(w);
    }
    return words;
}

TEST(SelfcheckMash, GeneratorStepAndReproducibleSequence)
{
    uint32_t x = 1;
    EXPECT_EQ(selfcheck_mash_next(&x), 270369u); // 1 ^ 1<<13, then >>17, then <<5
    EXPECT_EQ(x, 270369u);
    EXPECT_EQ(mash_words(1, 75, 200), mash_words(1, 75, 200));
    EXPECT_NE(mash_words(1, 75, 200), mash_words(2, 75, 200));
}

TEST(SelfcheckMash, RateHundredAlwaysPressesAndCountsEdges)
{
    SelfcheckMash m = selfcheck_mash_start(1);
    for (uint32_t b = 0; b < 300; ++b) EXPECT_NE(selfcheck_mash_word(&m, b, 100), 0xFFFF) << b;
    EXPECT_GT(m.edges, 0u);
}

} // namespace
