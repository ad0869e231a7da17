/*
 * Checks the text converters of the configuration code directly, without a TOML file. They differ
 * in how they refuse input: parse_hex throws with the field's name, parse_aspect_ratio returns
 * false and leaves its outputs alone, and the pad mode functions return the caller's fallback or
 * throw.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

using namespace CorvantisV4;

namespace {

struct HexCase {
    const char* text;
    uint32_t value;
};

TEST(ParseHex, ReadsAsThirtyTwoBitStrtoul)
{
    // Negation works modulo 2^32: "-FFFFFFFF" gives 0x100000000 - 0xFFFFFFFF = 1.
    const HexCase cases[] = {
        {"0x80010000", 0x80010000},
        {"80010000", 0x80010000},
        {"  \t0XaBc", 0xABC},
        {"+10", 0x10},
        {"-1", 0xFFFFFFFF},  // a negative value wraps modulo 2^32
        {"-0x10", 0xFFFFFFF0},
        {"-FFFFFFFF", 1},
        {"FFFFFFFF", 0xFFFFFFFF},
        {"000000000000001f", 0x1F},  // leading zeros are not significant
        {"12_34", 0x12},             // conversion stops at the first non-digit
        {"1g", 1},
        {"0x", 0},  // the 0 is the number, the x what follows
        {"0xg", 0},
    };
    for (const HexCase& c : cases) {
        // EDOM is a marker that a conversion would not set itself, so both clearing errno and
        // leaving ERANGE in it would show.
        errno = EDOM;
        EXPECT_EQ(parse_hex(c.text, "f"), c.value) << c.text;
        EXPECT_EQ(errno, EDOM) << "errno changed by " << c.text;
    }
}

TEST(ParseHex, FailureNamesFieldAndText)
{
    // Either no digit can be read, or the number needs more than 32 bits. A minus sign does not
    // help: "-100000000" is refused by its magnitude.
    const char* bad[] = {
        "", "   ", "zz", "-", "+", "_1", "x10", "100000000", "0x1FFFFFFFF", "-100000000", "ffffffffffffffffffff"};
    for (const char* text : bad) {
        try {
            parse_hex(text, "game.load_address");
            // Reached when no exception was thrown; without it an accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("config field 'game.load_address': expected hex string, got '") + text + "' (stoul)");
        }
    }
}

TEST(ParseAspectRatio, AcceptsFourThreeToThirtyTwoNine)
{
    struct Case {
        const char* text;
        int w, h;
    };
    // Space and a plus sign may precede a number, and 99:30 = 3.3 lies inside the limits.
    const Case good[] = {{"4:3", 4, 3},     {"16:9", 16, 9},  {"21:9", 21, 9},  {"32:9", 32, 9},
                         {" 16:+9", 16, 9}, {"16: 9", 16, 9}, {"99:30", 99, 30}};
    for (const Case& c : good) {
        int w = -1, h = -1;
        EXPECT_TRUE(parse_aspect_ratio(c.text, w, h)) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
}

TEST(ParseAspectRatio, RefusesWithoutTouchingOutputs)
{
    // 5:4 = 1.25 is too narrow and 33:9 = 3.67 too wide. 100:75 equals 4:3 but is refused all the
    // same.
    const char* bad[] = {"5:4",   "33:9",   "100:75", "0:1", "-16:9",         ":9",     "16:", "16", "16 :9",
                         "16:9 ", "16:9:1", "a:b",    "",    "99999999999:9", "16:0x9", "1:0"};
    for (const char* text : bad) {
        int w = -1, h = -1;
        EXPECT_FALSE(parse_aspect_ratio(text, w, h)) << text;
        EXPECT_EQ(w, -1) << text;
        EXPECT_EQ(h, -1) << text;
    }
}

TEST(PadModes, GameAndSettingsWords)
{
    // The second argument is the fallback, returned unchanged for an unknown word.
    EXPECT_EQ(pad_mode_from_string("Analog", 7), PAD_MODE_ANALOG);
    EXPECT_EQ(pad_mode_from_string("DIGITAL", 7), PAD_MODE_DIGITAL);
    EXPECT_EQ(pad_mode_from_string("dualshock", 7), 7);
    // "hybrid" is an error in this function, while the settings variant maps it to analog.
    EXPECT_THROW(pad_mode_from_string("HyBrid", 1), std::runtime_error);

    EXPECT_EQ(pad_mode_from_settings_string("HYBRID", 2), PAD_MODE_ANALOG);
    EXPECT_EQ(pad_mode_from_settings_string("analog", 2), PAD_MODE_ANALOG);
    EXPECT_EQ(pad_mode_from_settings_string("Digital", 1), PAD_MODE_DIGITAL);
    EXPECT_EQ(pad_mode_from_settings_string("", 2), 2);

    EXPECT_STREQ(pad_mode_to_string(PAD_MODE_DIGITAL), "digital");
    EXPECT_STREQ(pad_mode_to_string(PAD_MODE_ANALOG), "analog");
    EXPECT_STREQ(pad_mode_to_string(0), "analog");
}

}  // namespace
