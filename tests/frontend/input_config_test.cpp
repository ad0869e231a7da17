#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr PsxSource B(uint32_t i) { return {PSX_SRC_BUTTON, i}; }
constexpr PsxSource P(uint32_t i) { return {PSX_SRC_AXIS_POS, i}; }
constexpr PsxSource N(uint32_t i) { return {PSX_SRC_AXIS_NEG, i}; }

struct SourceCase {
    const char* text;
    std::vector<PsxSource> want;
};

TEST(SourceList, Grammar) {
    const SourceCase cases[] = {
        {"none", {}},
        {"", {}},
        {"disabled, a", {B(0)}},
        {"lefttrigger-", {N(4)}},
        {"lefttrigger", {P(4)}},
        {"LeftTrigger+", {P(4)}},
        {"lefty", {}},
        {"lefty-, lefty+", {N(1), P(1)}},
        {"x+", {B(2)}},
        {"a, a", {B(0), B(0)}},
        {" b ,, y ", {B(1), B(3)}},
        {"view,menu,lb,rb,dpadup", {B(4), B(6), B(9), B(10), B(11)}},
        {"lsleft+", {N(0)}},
        {"rsdown", {P(3)}},
        {"rt-", {N(5)}},
        {"+", {}},
        {"-", {}},
        {"paddle1", {B(16)}},
        {"bogus", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_source_list(c.text), c.want) << c.text;
}

TEST(SourceList, TrimCopy) {
    EXPECT_EQ(trim_copy(" \t\v\f\r\nab c\n "), "ab c");
    EXPECT_EQ(trim_copy(" \t "), "");
}

class InputIni : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("corv_input_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        exe_ = (dir_ / "corvantis").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& text) { std::ofstream(dir_ / "input.ini", std::ios::binary) << text; }
    std::string read(const char* name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    const std::vector<PsxSource>& row(int i) { return controller_map[i].sources; }
    fs::path dir_;
    std::string exe_;
};

TEST_F(InputIni, DefaultFileWrittenExactlyWhenMissing) {
    load_input_config(exe_.c_str());
    const std::string text = read("input.ini");
    EXPECT_EQ(text.size(), 872u);
    EXPECT_EQ(text.rfind("; Corvantis input mapping.", 0), 0u);
    EXPECT_NE(text.find("+/\xE2\x88\x92; both"), std::string::npos);
    EXPECT_NE(text.find("\n[mapping]\nup = dpup\ndown = dpdown\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 19), "rs_right = rightx+\n");
    EXPECT_EQ(row(4), (std::vector<PsxSource>{B(0)}));
    EXPECT_EQ(row(16), (std::vector<PsxSource>{N(1)}));
    // The default file reads back as the defaults.
    load_input_config(exe_.c_str());
    EXPECT_EQ(row(10), (std::vector<PsxSource>{P(4)}));
    EXPECT_EQ(read("input.ini").size(), 872u);
}

TEST_F(InputIni, MappingLinesSectionsAndComments) {
    write("[MAPPING]\n"
          "Cross = none\n"
          "circle =\n"
          "l2 = lefttrigger- ; axis capture\n"
          "ls_up = lefty # no suffix\n"
          "square = x+\n"
          "triangle = a, a\n"
          "garbage line\n"
          "unknown = a\n"
          "[other]\n"
          "r1 = a\n");
    load_input_config(exe_.c_str());
    EXPECT_TRUE(row(4).empty());
    EXPECT_TRUE(row(5).empty());
    EXPECT_EQ(row(10), (std::vector<PsxSource>{N(4)}));
    EXPECT_TRUE(row(16).empty());
    EXPECT_EQ(row(6), (std::vector<PsxSource>{B(2)}));
    EXPECT_EQ(row(7), (std::vector<PsxSource>{B(0), B(0)}));
    EXPECT_EQ(row(9), (std::vector<PsxSource>{B(10)}));
}

TEST_F(InputIni, PerDeviceMapsCopyTheMapAtTheirPosition) {
    write("[mapping.AAAA]\n"
          "up = a\n"
          "[mapping]\n"
          "down = b\n"
          "[mapping.bbbb]\n"
          "left = x\n"
          "[mapping.aaaa]\n"
          "right = y\n"
          "[mapping.]\n"
          "start = a\n");
    load_input_config(exe_.c_str());
    ASSERT_EQ(controller_maps_by_guid.size(), 2u);
    const auto& a = controller_maps_by_guid.at("aaaa");
    EXPECT_EQ(a[0].sources, (std::vector<PsxSource>{B(0)}));
    EXPECT_EQ(a[1].sources, (std::vector<PsxSource>{B(12)}));  // built-in default
    EXPECT_EQ(a[3].sources, (std::vector<PsxSource>{B(3)}));
    EXPECT_EQ(a[16].digital_alias, 0x0010);
    const auto& b = controller_maps_by_guid.at("bbbb");
    EXPECT_EQ(b[1].sources, (std::vector<PsxSource>{B(1)}));  // file's mapping line
    EXPECT_EQ(b[2].sources, (std::vector<PsxSource>{B(2)}));
    EXPECT_EQ(row(0), (std::vector<PsxSource>{B(11)}));
    EXPECT_EQ(row(14), (std::vector<PsxSource>{B(6)}));
}

struct EnabledCase {
    const char* body;
    bool sources_kept;
    int deadzone;
};

TEST_F(InputIni, ControllerSection) {
    const EnabledCase cases[] = {
        {"[Controller]\nENABLED = OFF\n", false, 3277},
        {"[controller]\nenabled = off\nenabled = maybe\n", false, 3277},
        {"[controller]\nenabled = no\nenabled = On\n", true, 3277},
        {"[controller]\ndeadzone = 40000\n", true, 32767},
        {"[controller]\ndeadzone = -5\n", true, 0},
        {"[controller]\ndeadzone = abc\ndevice = 3\n", true, 0},
    };
    for (const auto& c : cases) {
        controller_deadzone = 3277;
        write(std::string(c.body) + "[mapping.cc]\n");
        load_input_config(exe_.c_str());
        EXPECT_EQ(!row(4).empty(), c.sources_kept) << c.body;
        EXPECT_EQ(!controller_maps_by_guid.at("cc")[4].sources.empty(), c.sources_kept) << c.body;
        EXPECT_EQ(controller_deadzone, c.deadzone) << c.body;
    }
    controller_deadzone = 3277;
}

}  // namespace
