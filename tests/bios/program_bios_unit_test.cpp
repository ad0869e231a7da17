// The program's generated BIOS unit: its image record and registry, and the launch code
// against that real registry.
#include "app/app_test_support.h"

#include "cdrom/cdrom.h"
#include "core/core.h"

#include <array>
#include <cstring>

extern const BiosBackend ZozoDIRA_psx_bios_backend;
extern const BiosImage ZozoDIRA_psx_bios_image;

namespace {

using namespace corv_app;

constexpr uint32_t IMAGE_BYTES = 0x80000;
constexpr uint32_t IMAGE_CRC = 0x37157331;

// A 512 KB image whose last four bytes make its CRC-32 the given value.
std::string image_with_crc(uint32_t target)
{
    std::string bytes(IMAGE_BYTES, '\0');
    for (size_t i = 0; i + 4 < bytes.size(); ++i)
        bytes[i] = char(i * 13 + (i >> 9));
    std::array<uint32_t, 256> table{};
    std::array<uint8_t, 256> by_top{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
        by_top[c >> 24] = uint8_t(n);
    }
    const uint32_t reached =
        crc32_compute(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() - 4) ^ 0xFFFFFFFFu;
    // Walk the register back from the target over four bytes, then pick the bytes that lead there.
    uint32_t reg = target ^ 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) {
        const uint8_t n = by_top[reg >> 24];
        reg = ((reg ^ table[n]) << 8) | n;
    }
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = char(((reached ^ reg) >> (8 * i)) & 0xFF);
    return bytes;
}

uint32_t word_sum(const std::string& bytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t w;
        std::memcpy(&w, bytes.data() + i, 4);
        sum += w;
    }
    return sum;
}

TEST(ProgramBiosUnit, TheRegistryHoldsTheImageTheRoutinesAreWrittenFor)
{
    ASSERT_EQ(psx_bios_registry_size(), 1u);
    EXPECT_EQ(psx_bios_registry_entry(0), &ZozoDIRA_psx_bios_backend);
    EXPECT_EQ(psx_bios_bundled(), &ZozoDIRA_psx_bios_backend);
    EXPECT_EQ(psx_bios_find("ZOZODIRA"), &ZozoDIRA_psx_bios_backend);
    EXPECT_EQ(psx_bios_has_selectable(), 0);
    const BiosImage& i = ZozoDIRA_psx_bios_image;
    EXPECT_EQ(ZozoDIRA_psx_bios_backend.image, &i);
    EXPECT_EQ(i.kbless_ram_lo, 0x500u);
    EXPECT_EQ(i.kbless_ram_hi, 0x4BA0u);
    EXPECT_EQ(i.kbless_rom_off, 0x1E4D4u);
    EXPECT_EQ(i.shell_entry_phys, 0x30000u);
    EXPECT_EQ(i.deliver_event_ret, 0u);
    EXPECT_EQ(i.size, IMAGE_BYTES);
    EXPECT_EQ(i.crc32, IMAGE_CRC);
    EXPECT_EQ(i.image_wordsum, 0u);
    EXPECT_STREQ(i.sha256, "71af94d1e47a68c11e8fdb9f8368040601514a42a5a399cda48c7d3bff1e99d3");
    EXPECT_STREQ(i.image_id, "ZOZODIRA");
    EXPECT_EQ(i.bundled, 1u);
    EXPECT_EQ(g_psx_cps_mode, 1);
}

class ProgramBiosLaunchTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        exe = root / "exe";
        fs::create_directories(exe);
        set_exe_dir_for_tests(exe);
        s_zozodira_allowed = true;
        psx_bios_active = nullptr;
        psx_bios_image = {};
    }
    void TearDown() override
    {
        psx_bios_active = nullptr;
        psx_bios_image = {};
        AppFolderTest::TearDown();
    }
    fs::path resolve()
    {
        ::testing::internal::CaptureStderr();
        fs::path p = resolve_bios_for_runtime(nullptr, nullptr, false);
        err = ::testing::internal::GetCapturedStderr();
        return p;
    }
    fs::path exe;
    std::string err;
};

TEST_F(ProgramBiosLaunchTest, TheAcceptedImageIsActivatedWithItsWordSum)
{
    const std::string bytes = image_with_crc(IMAGE_CRC);
    ASSERT_EQ(crc32_compute(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), IMAGE_CRC);
    write_file(exe / "bios" / "zozodira.bin", bytes);
    EXPECT_EQ(resolve(), exe / "bios" / "zozodira.bin");
    EXPECT_EQ(err, "");
    EXPECT_EQ(psx_bios_active, &ZozoDIRA_psx_bios_backend);
    EXPECT_EQ(psx_bios_image.crc32, IMAGE_CRC);
    EXPECT_EQ(psx_bios_image.image_wordsum, word_sum(bytes));
    EXPECT_EQ(ZozoDIRA_psx_bios_image.image_wordsum, 0u);
}

TEST_F(ProgramBiosLaunchTest, AnImageWithAnotherCrcIsRefused)
{
    const std::string bytes = image_with_crc(IMAGE_CRC ^ 1);
    write_file(exe / "bios" / "zozodira.bin", bytes);
    EXPECT_TRUE(resolve().empty());
    EXPECT_EQ(err, "Bundled BIOS Missing: This build ships its own BIOS (ZOZODIRA), but the bundled image is "
                   "missing or does not match.\n\nExpected next to the executable:\nbios/zozodira.bin\n\n"
                   "Reinstall or rebuild.\n");
    EXPECT_EQ(psx_bios_active, nullptr);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(validate_bios_for_launch(exe / "bios" / "zozodira.bin"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "BIOS Mismatch: That BIOS (524288 bytes, CRC32 37157330) is not an image this build was compiled "
              "from.\n\nThis build accepts: (this build ships its own BIOS)\n\nThe compiled-in code would execute "
              "against mismatched data and crash.\n");
}

} // namespace
