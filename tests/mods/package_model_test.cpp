/*
 * Pins the rules for package data held in memory, from identifiers and option values to ordering
 * constraints and moves. The integer rule carries over to options, since an integer option refuses
 * +5 and 05 just as the parser refuses +1 and 01. Constraints get their values through a callback
 * and take the labels for their messages from the package's options.
 */
#include "mods/mods.h"

#include <gtest/gtest.h>

#include <map>

using namespace CorvantisV4;

TEST(ModPackageModel, IdentifierRule) {
    // Dots may repeat inside an identifier but not stand at either end, and 96 characters is the
    // longest accepted length.
    const std::pair<std::string, bool> cases[] = {
        {"a", true}, {"7", true}, {"-", true}, {"_", true}, {"a..b", true}, {"a.b-c_d", true},
        {std::string(96, 'x'), true}, {"", false}, {".", false}, {".a", false}, {"a.", false},
        {"aB", false}, {"a b", false}, {"a/b", false}, {"a\xC3\xA9", false}, {std::string(97, 'x'), false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(valid_id(text), ok) << text;
}

TEST(ModPackageModel, CanonicalIntegers) {
    const std::pair<std::string, bool> cases[] = {
        {"0", true}, {"-5", true}, {"9223372036854775807", true}, {"-9223372036854775808", true},
        {"9223372036854775808", false}, {"-0", false}, {"+1", false}, {"01", false}, {" 1", false},
        {"1 ", false}, {"", false}, {"x", false}, {"1x", false},
    };
    for (const auto& [text, ok] : cases) {
        int64_t v = 0;
        EXPECT_EQ(parse_canonical_int64(text, v), ok) << text;
    }
    int64_t v = 0;
    // Callers must go by the result, since a refused text can still change v.
    EXPECT_FALSE(parse_canonical_int64("+12", v));
    EXPECT_EQ(v, 12);  // stored although not canonical
}

TEST(ModPackageModel, OptionValues) {
    ModOption grid;
    grid.type = ModOptionType::integer;
    grid.min = -10;
    grid.max = 10;
    grid.step = 5;
    // The step counts from min: 5 is 15 above -10, a multiple of 5, while 3 is 13 above it. 15 and
    // -15 fit the step but lie outside the range.
    for (const char* ok : {"-10", "-5", "0", "5", "10"}) EXPECT_TRUE(valid_option_value(grid, ok)) << ok;
    for (const char* bad : {"3", "15", "+5", "05", "-15"}) EXPECT_FALSE(valid_option_value(grid, bad)) << bad;

    ModOption wide;
    wide.type = ModOptionType::integer;
    // max - min is 2^64 - 1 here, so a check done with int64_t subtraction would overflow.
    wide.min = INT64_MIN;
    wide.max = INT64_MAX;
    EXPECT_TRUE(valid_option_value(wide, "-9223372036854775808"));
    EXPECT_TRUE(valid_option_value(wide, "9223372036854775807"));

    ModOption flag;
    EXPECT_TRUE(valid_option_value(flag, "true"));
    EXPECT_FALSE(valid_option_value(flag, "True"));

    ModOption pick;
    pick.type = ModOptionType::choice;
    // An empty value has no special standing: it is refused here and accepted once a choice lists
    // it.
    EXPECT_FALSE(valid_option_value(pick, ""));
    pick.choices = {{"fast", "Fast"}, {"", "None"}};
    EXPECT_TRUE(valid_option_value(pick, "fast"));
    EXPECT_TRUE(valid_option_value(pick, ""));
    EXPECT_FALSE(valid_option_value(pick, "slow"));
}

TEST(ModPackageModel, LookupsReturnFirstMatch) {
    ModPackage p;
    ModFeature first, second;
    first.id = second.id = "f";
    first.name = "first";
    second.name = "second";
    p.features = {first, second};
    ModOption a, b;
    a.feature = b.feature = "f";
    a.id = b.id = "o";
    a.label = "A";
    b.label = "B";
    p.options = {a, b};
    ASSERT_NE(find_feature(p, "f"), nullptr);
    EXPECT_EQ(find_feature(p, "f")->name, "first");
    EXPECT_EQ(find_feature(p, "F"), nullptr);
    EXPECT_EQ(find_option(p, "f", "o")->label, "A");
    EXPECT_EQ(find_option(p, "g", "o"), nullptr);
}

TEST(ModPackageModel, OrderingConstraint) {
    ModPackage p;
    for (const char* id : {"lo", "mid", "hi"}) {
        ModOption o;
        o.feature = "f";
        o.id = id;
        o.label = std::string("L-") + id;
        o.type = ModOptionType::integer;
        p.options.push_back(o);
    }
    ModConstraint c;
    c.feature = "f";
    c.direction = ModConstraintDirection::nonincreasing;
    c.options = {"lo", "mid", "hi"};
    // Neighbours are compared in the listed order: 5 >= 5 holds, then 5 >= 6 fails, so the message
    // names mid and hi.
    std::map<std::string, std::string> values{{"lo", "5"}, {"mid", "5"}, {"hi", "6"}};
    auto lookup = [&](const std::string& id) { return values[id]; };
    std::string reason = "untouched";
    EXPECT_FALSE(constraint_satisfied(p, c, lookup, &reason));
    EXPECT_EQ(reason, "L-mid must be greater than or equal to L-hi");
    values = {{"lo", "6"}, {"mid", "5"}, {"hi", "5"}};
    EXPECT_TRUE(constraint_satisfied(p, c, lookup, &reason));

    c.direction = ModConstraintDirection::nondecreasing;
    // No option has the id ghost, so the message shows the id where a label would stand.
    c.options = {"hi", "ghost"};
    values = {{"hi", "5"}, {"ghost", "3"}};
    EXPECT_FALSE(constraint_satisfied(p, c, lookup, &reason));
    EXPECT_EQ(reason, "L-hi must be less than or equal to ghost");
    values["ghost"] = "x";
    EXPECT_FALSE(constraint_satisfied(p, c, lookup, &reason));
    EXPECT_EQ(reason, "constraint references a non-integer value");

    // A single option forms no pair, so there is nothing to violate.
    c.options = {"hi"};
    EXPECT_TRUE(constraint_satisfied(p, c, lookup, nullptr));
    c.kind = ModConstraintKind::requires_feature;
    // This kind is refused without a reason, so a false result does not imply that reason was
    // written.
    reason = "keep";
    EXPECT_FALSE(constraint_satisfied(p, c, lookup, &reason));
    EXPECT_EQ(reason, "keep");
}

TEST(ModPackageModel, MoveLeavesSourceEmpty) {
    ModPackage p;
    p.id = "x";
    p.resolver = "builtin:y";
    p.targets.emplace_back();
    ModPackage q = std::move(p);
    EXPECT_EQ(q.id, "x");
    EXPECT_EQ(q.targets.size(), 1u);
    EXPECT_TRUE(p.id.empty());
    EXPECT_TRUE(p.targets.empty());
    // The source returns to its default state, not just to empty strings; a defaulted move would
    // leave the resolver's text unspecified.
    EXPECT_EQ(p.resolver, "declarative");
}
