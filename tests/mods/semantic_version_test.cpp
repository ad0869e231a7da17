#include "mods/mods.h"

#include <gtest/gtest.h>

using namespace CorvantisV4;

TEST(SemanticVersion, Grammar) {
    struct Case { const char* text; bool valid; int64_t major, minor, patch; const char* pre; };
    const Case cases[] = {
        {"1.2.3", true, 1, 2, 3, ""}, {"0.0.0", true, 0, 0, 0, ""}, {"01.002.3", true, 1, 2, 3, ""},
        {"1.2.3-beta.2", true, 1, 2, 3, "beta.2"}, {"1.2.3-", true, 1, 2, 3, ""},
        {"1.2.3-rc+build", true, 1, 2, 3, "rc+build"}, {"0000000000000000000001.0.0", true, 1, 0, 0, ""},
        {"9223372036854775807.0.0", true, INT64_MAX, 0, 0, ""},
        {"1.2", false, 0, 0, 0, ""}, {"1.2.3.4", false, 0, 0, 0, ""}, {"1.2.3.", false, 0, 0, 0, ""}, {"r1.2.3", false, 0, 0, 0, ""}, {"1..3", false, 0, 0, 0, ""},
        {"1.2.3+build", false, 0, 0, 0, ""}, {"-1.2.3", false, 0, 0, 0, ""}, {"1.2.x", false, 0, 0, 0, ""}, {"9223372036854775808.0.0", false, 0, 0, 0, ""},
        {"", false, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SemanticVersion v = parse_semver(c.text);
        EXPECT_EQ(v.valid, c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.patch, c.patch) << c.text;
        EXPECT_EQ(v.prerelease, c.pre) << c.text;
    }
}

TEST(SemanticVersion, Ordering) {
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        {"1.10.0", "1.9.0", 1}, {"2.0.0", "1.99.99", 1}, {"1.0.0-alpha", "1.0.0", -1},
        {"1.0.0-alpha", "1.0.0-alpha.1", -1}, {"1.0.0-rc.10", "1.0.0-rc.9", -1},
        {"1.2.3", "1.2.3-", 0}, {"01.2.3", "1.2.3", 0}, {"1.0.0", "abc", -1}, {"10.0.0", "9", -1},
        {"1.0.0-\xC3\xA9", "1.0.0-a", 1},
    };
    for (const Case& c : cases) {
        int r = compare_semver(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        int back = compare_semver(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(SemanticVersion, Requirements) {
    struct Case { const char* version; const char* requirement; bool ok; };
    const Case cases[] = {
        {"0.0.1", "", true}, {"x", "*", true}, {"1.2.0", ">=1.2.0", true}, {"1.5.0", ">=1.2.0", true},
        {"1.2.0-rc.1", ">=1.2.0", false}, {"1.0.0", ">= 1.2.0", true}, {"1.2.0", "<=1.2.0", true},
        {"1.3.0", "<=1.2.0", false}, {"1.2.1", ">1.2.0", true}, {"1.2.0", ">1.2.0", false},
        {"1.1.9", "<1.2.0", true}, {"1.2.0", "<1.2.0", false}, {"1.2.0", "^1.2.0", true},
        {"1.9.9", "^1.2.0", true}, {"1.1.0", "^1.2.0", false}, {"2.0.0", "^1.2.0", false},
        {"0.9.0", "^0.2.0", true}, {"abc", "^abc", false}, {"1.2.3", "1.2.3", true},
        {"01.2.3", "1.2.3", false}, {"1.0.0", "**", false}, {"**", "**", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(version_satisfies(c.version, c.requirement), c.ok) << c.version << " " << c.requirement;
}
