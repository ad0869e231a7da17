#include "app_test_support.h"

#include "core/core.h"
#include "core/memory_internal.h"

namespace {

using corv_app::arm_text_image_guard;

constexpr uint32_t kLoad = 0x80010000;

// A PS-X EXE: 2,048-byte header (destination and text size) and text bytes.
std::string make_exe(uint32_t destination, uint32_t text_bytes)
{
    std::string exe(2048 + text_bytes, '\0');
    std::memcpy(exe.data(), "PS-X EXE", 8);
    for (int i = 0; i < 4; ++i) {
        exe[0x18 + i] = static_cast<char>(destination >> (8 * i));
        exe[0x1C + i] = static_cast<char>(text_bytes >> (8 * i));
    }
    for (uint32_t i = 0; i < text_bytes; ++i) exe[2048 + i] = static_cast<char>(i * 3 + 1);
    return exe;
}

class TextImageGuardTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        psx_mem::psx_text_image_reset_for_tests();
    }
    void TearDown() override
    {
        psx_mem::psx_text_image_reset_for_tests();
        AppFolderTest::TearDown();
    }
    std::string arm(const std::string& exe, const std::string& disc, uint32_t text_size, bool matched)
    {
        ::testing::internal::CaptureStdout();
        arm_text_image_guard(exe, kLoad, disc, text_size, matched);
        return ::testing::internal::GetCapturedStdout();
    }
    std::string disc_with(const std::string& boot_line, const std::string& exe_name, const std::string& exe)
    {
        const fs::path iso = root / "disc.iso";
        EXPECT_TRUE(make_iso(root / "tree", {{"SYSTEM.CNF", boot_line}, {exe_name, exe}}, iso));
        return iso.string();
    }
};

TEST_F(TextImageGuardTest, LocalExecutable)
{
    write_file(root / "GAME.EXE", make_exe(kLoad, 8192));
    EXPECT_EQ(arm((root / "GAME.EXE").string(), "", 0, false),
              "corvantis: text image guard armed (0x80010000..0x80012000, local EXE)\n");
    EXPECT_EQ(dirty_ram_text_image_registered(), 1);
}

TEST_F(TextImageGuardTest, NothingToReadLeavesItUnarmed)
{
    write_file(root / "SHORT.EXE", std::string(2048, 'x'));
    const std::string warning = "corvantis: WARNING: text image guard NOT armed (no local EXE, no disc boot EXE) — "
                                "native text dispatch will be conservative\n";
    EXPECT_EQ(arm("", "", 0, false), warning);
    EXPECT_EQ(arm((root / "SHORT.EXE").string(), (root / "none.iso").string(), 0, false), warning);
    EXPECT_EQ(dirty_ram_text_image_registered(), 0);
}

TEST_F(TextImageGuardTest, DiscBootFileFromSystemCnf)
{
    const std::vector<std::string> lines = {"BOOT = cdrom:\\SLUS_012.34;1\r\nTCB = 4\r\n", "BOOT=CDROM:SLUS_012.34 \n"};
    for (const std::string& line : lines) {
        psx_mem::psx_text_image_reset_for_tests();
        fs::remove_all(root / "tree");
        const std::string iso = disc_with(line, "SLUS_012.34", make_exe(kLoad, 6000));
        EXPECT_EQ(arm("", iso, 8192, true),
                  "corvantis: text image guard armed (0x80010000..0x80011770, disc SLUS_012.34)\n");
        EXPECT_EQ(dirty_ram_text_image_registered(), 1);
    }
}

TEST_F(TextImageGuardTest, MismatchingDiscExecutableStaysUnarmed)
{
    struct Case {
        uint32_t destination;
        uint32_t text_size;
        bool serial_matched;
    };
    const std::string iso = disc_with("BOOT = cdrom:\\SLUS_012.34;1\r\n", "SLUS_012.34", make_exe(kLoad, 6000));
    for (const Case& c : {Case{kLoad + 0x1000, 8192, true}, Case{kLoad, 4096, true}, Case{kLoad, 8192, false}}) {
        ::testing::internal::CaptureStdout();
        arm_text_image_guard("", c.destination, iso, c.text_size, c.serial_matched);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("NOT armed (disc executable SLUS_012.34 does not match"), std::string::npos) << out;
        EXPECT_EQ(dirty_ram_text_image_registered(), 0);
    }
}

}  // namespace
