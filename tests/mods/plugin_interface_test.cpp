/*
 * Tests the functions that plugins call for options, resources, entry callbacks and display
 * values, and the hashing of disc images. Option queries answer from a plan, which takes three
 * steps in order: initialize the runtime, fill the store, commit. Runtime and GPU state outlive a
 * single test, so they are reset around their use. The hashing test works on small image files it
 * writes itself.
 */
#include "gpu/gpu.h"
#include "mods/mod_runtime.h"
#include "mod_fixtures.h"

#include <gtest/gtest.h>

using namespace mod_fixtures;

namespace {

std::vector<uint32_t> g_fired;
void on_entry_a(CPUState*, uint32_t pc) { g_fired.push_back(pc); }
void on_entry_registering(CPUState*, uint32_t pc) {
    g_fired.push_back(pc | 1);
    // The address grows with g_fired, so successive calls register different entries instead of
    // repeating one. With one hit already in the list, the first call makes it two and registers
    // 0x80011008.
    psx_mod_register_function_entry_plugin("test.grow", 0x80011000 + static_cast<uint32_t>(g_fired.size()) * 4,
                                           on_entry_a);
}

class PluginInterface : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Clears what earlier tests left; the first check of OptionValueBufferEdges relies on
        // there being no plan.
        mod_runtime_reset_for_tests();
    }
    void TearDown() override {
        mod_runtime_reset_for_tests();
        TempDirTest::TearDown();
    }
};

}  // namespace

TEST_F(PluginInterface, OptionValueBufferEdges) {
    char buffer[8] = "junk";
    EXPECT_EQ(psx_mod_option_value("p", "f", "o", buffer, sizeof buffer), 0);  // no plan
    EXPECT_STREQ(buffer, "");
    ASSERT_TRUE(mod_runtime_initialize(dir_ / "mods", "G", 0, {}, nullptr));
    ModPackageManager& store = runtime_state().store;
    ModPackage p = package("p", "1.0.0", {feature("f", true)});
    p.options.push_back(integer_option("f", "o", 0, 9999, "1234"));
    install(store, p);
    store.selections["p"].enabled = true;
    ASSERT_TRUE(mod_runtime_commit(dir_ / "d.bin", nullptr));
    EXPECT_EQ(psx_mod_option_value("p", "f", "o", buffer, 5), 1);  // exactly length + 1
    EXPECT_STREQ(buffer, "1234");
    // Four bytes cannot hold 1234 and its terminator; the value is not cut short but replaced by
    // an empty string.
    EXPECT_EQ(psx_mod_option_value("p", "f", "o", buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(psx_mod_option_value("q", "f", "o", buffer, 8), 0);  // not selected
    char path[64] = "junk";
    EXPECT_EQ(psx_mod_current_resource_path("r", path, sizeof path), 0);  // outside a callback
    EXPECT_STREQ(path, "");
}

TEST_F(PluginInterface, FunctionEntryRegistrationAndWalk) {
    EXPECT_EQ(psx_mod_register_function_entry_plugin("test.a", 0x80010000, on_entry_a), 1);
    // The same name and address are refused as a repeat, while the same name at another address is
    // taken.
    EXPECT_EQ(psx_mod_register_function_entry_plugin("test.a", 0x80010000, on_entry_a), 0);
    EXPECT_EQ(psx_mod_register_function_entry_plugin("test.a", 0x80010004, on_entry_a), 1);
    EXPECT_EQ(psx_mod_register_function_entry_plugin("", 0x80010008, on_entry_a), 0);
    EXPECT_EQ(psx_mod_register_function_entry_plugin("test.b", 0, on_entry_a), 0);
    EXPECT_EQ(psx_mod_register_function_entry_plugin("test.c", 0x80010010, on_entry_registering), 1);
    CPUState cpu{};
    g_fired.clear();
    // On MIPS 0x80010000 maps to physical 0x00010000, yet the two do not match here.
    psx_mod_function_entry(&cpu, 0x00010000);  // exact address only
    psx_mod_function_entry(&cpu, 0x80010004);
    // A null CPU state fires nothing even at a registered address.
    psx_mod_function_entry(nullptr, 0x80010000);
    EXPECT_EQ(g_fired, std::vector<uint32_t>{0x80010004});
    // A callback that registers more entries does not upset the walk.
    for (int i = 0; i < 40; ++i) psx_mod_function_entry(&cpu, 0x80010010);
    // One earlier hit at 0x80010004 plus 40 calls makes 41.
    EXPECT_EQ(g_fired.size(), 41u);
}

TEST_F(PluginInterface, DisplayFunctionsReportGpuValues) {
    gpu_ws_set_margin_override(37);
    EXPECT_EQ(psx_mod_widescreen_x_margin(), 37u);
    // -1 ends the override, so the margin from psx_ws_x_margin is reported again.
    gpu_ws_set_margin_override(-1);
    EXPECT_EQ(psx_mod_widescreen_x_margin(), static_cast<uint32_t>(psx_ws_x_margin()));
    gpu_reset_state(0);
    gpu_write_gp1(0x08000003);  // 640 pixels wide
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    // Equal sizes would let swapped width and height pass unnoticed.
    ASSERT_NE(info.width, info.height);
    EXPECT_EQ(psx_mod_display_width(), static_cast<uint32_t>(info.width));
    EXPECT_EQ(psx_mod_display_height(), static_cast<uint32_t>(info.height));
    gpu_reset_state(0);
}

TEST_F(PluginInterface, CueFingerprintEqualsDataFile) {
    spit(dir_ / "my game.bin", std::string(4704, 'Z'));
    // The first line has no closing quote and is passed over, so the second one names the image.
    spit(dir_ / "my game.cue", "file \"broken.bin BINARY\nFILE \"my game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    std::string error;
    EXPECT_EQ(raw_image_path(dir_ / "my game.cue", &error), dir_ / "my game.bin");
    std::string cue_hash, bin_hash;
    ASSERT_TRUE(sha256_file(dir_ / "my game.cue", cue_hash, &error)) << error;
    ASSERT_TRUE(sha256_file(dir_ / "my game.bin", bin_hash, &error)) << error;
    EXPECT_EQ(cue_hash, bin_hash);
    EXPECT_EQ(bin_hash, fingerprint_text(std::string(4704, 'Z').data(), 4704));
    std::string empty = "x";
    EXPECT_TRUE(sha256_file({}, empty, &error));
    EXPECT_TRUE(empty.empty());
    // disc_user over raw sectors: user offset 2040, 16 bytes -> file 2064..2071 and 2376..2383.
    std::string image(4704, '\0');
    // Neighbouring bytes differ, so a range shifted by one byte gives different data.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
    spit(dir_ / "raw.bin", image);
    std::string range;
    // A raw sector here holds 2048 user bytes from byte 24 on. Offset 2040 leaves 8 bytes in the
    // first sector, at 24 + 2040 = 2064; the other 8 start at 2352 + 24 = 2376.
    ASSERT_TRUE(sha256_disc_range(dir_ / "raw.bin", ModPatchTarget::disc_user, 2040, 16, range, &error)) << error;
    const std::string expected = image.substr(2064, 8) + image.substr(2376, 8);
    EXPECT_EQ(range, fingerprint_text(expected.data(), expected.size()));
    // 4700 + 5 is one past the 4704 bytes, while 4700 + 4 ends exactly on them.
    EXPECT_FALSE(sha256_disc_range(dir_ / "raw.bin", ModPatchTarget::disc_raw, 4700, 5, range, &error));
    EXPECT_EQ(error, "overlay expected range exceeds stock image");
    EXPECT_TRUE(sha256_disc_range(dir_ / "raw.bin", ModPatchTarget::disc_raw, 4700, 4, range, &error));
}
