/*
 * Checks which BIOS file the launcher settles on, which backend becomes active and what the user
 * is told on stderr. Two synthetic images with different contents stand for a shipped BIOS and one
 * the user supplies, and each is registered by size and CRC. A test selects the registry with
 * use(), places files under the temporary folder, then calls resolve() and reads the returned
 * path, psx_bios_active and err.
 */
#include "app_test_support.h"

#include "cdrom/cdrom.h"
#include "core/core.h"

namespace {

using namespace corv_app;

constexpr uint32_t kImageBytes = 512 * 1024;

// Byte i is seed + 7 * i, cut to eight bits: seed 1 starts 1, 8, 15 and seed 2 starts 2, 9, 16.
// The two images therefore have the same size but differ in each byte, and only their contents can
// tell them apart.
std::string synthetic_image(char seed)
{
    std::string bytes(kImageBytes, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

uint32_t crc_of(const std::string& bytes)
{
    return crc32_compute(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

class BiosResolutionTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        shipped_bytes = synthetic_image(1);
        user_bytes = synthetic_image(2);
        shipped_image = {0, 0, 0, 0, 0, kImageBytes, crc_of(shipped_bytes), 0, "", "ZOZODIRA", 1};
        user_image = {0, 0, 0, 0, 0, kImageBytes, crc_of(user_bytes), 0, "", "SCPH1001", 0};
        // The backends point at the image members of this fixture, so both stay valid until the
        // test object is destroyed.
        shipped = {&shipped_image, nullptr, nullptr, nullptr, 0};
        user = {&user_image, nullptr, nullptr, nullptr, 0};
        exe = root / "exe";
        fs::create_directories(exe);
        set_exe_dir_for_tests(exe);
        s_zozodira_allowed = true;
        psx_bios_active = nullptr;
        use({&shipped});
    }
    void TearDown() override
    {
        // The installed list points into the registry member, so it is withdrawn before the
        // fixture and its vector go away.
        psx_bios_registry_install(nullptr, 0);
        psx_bios_active = nullptr;
        s_zozodira_allowed = true;
        AppFolderTest::TearDown();
    }
    void use(std::vector<const BiosBackend*> list)
    {
        // The vector is kept in a member because the install call receives a pointer to its
        // elements, not the vector itself.
        registry = std::move(list);
        psx_bios_registry_install(registry.data(), static_cast<uint32_t>(registry.size()));
    }
    fs::path resolve(const char* arg, bool chosen)
    {
        ::testing::internal::CaptureStderr();
        // err is replaced on each call, so a test must check it before resolving again.
        fs::path p = resolve_bios_for_runtime(arg, nullptr, chosen);
        err = ::testing::internal::GetCapturedStderr();
        return p;
    }
    std::string shipped_bytes, user_bytes, err;
    BiosImage shipped_image{}, user_image{};
    BiosBackend shipped{}, user{};
    std::vector<const BiosBackend*> registry;
    fs::path exe;
};

TEST_F(BiosResolutionTest, ShippedImageWinsWhileAllowed)
{
    write_file(exe / "bios" / "zozodira.bin", shipped_bytes);
    write_file(root / "other.bin", user_bytes);
    write_file(exe / "bios.cfg", (root / "other.bin").string() + "\n");
    // Both the argument and bios.cfg name the other image, yet the shipped one next to the
    // executable is returned without a message.
    EXPECT_EQ(resolve((root / "other.bin").c_str(), true), exe / "bios" / "zozodira.bin");
    EXPECT_EQ(psx_bios_active, &shipped);
    EXPECT_EQ(err, "");
}

TEST_F(BiosResolutionTest, MissingOrReplacedShippedImage)
{
    // The first round has no file at all. The second has one with the right name and size but the
    // contents of the other image, so only the CRC can reject it. Both rounds must end in the same
    // message.
    for (const bool present : {false, true}) {
        if (present) write_file(exe / "bios" / "zozodira.bin", user_bytes);
        EXPECT_TRUE(resolve(nullptr, false).empty());
        EXPECT_EQ(err, "Bundled BIOS Missing: This build ships its own BIOS (ZOZODIRA), but the bundled image is "
                       "missing or does not match.\n\nExpected next to the executable:\nbios/zozodira.bin\n\n"
                       "Reinstall or rebuild.\n");
        EXPECT_EQ(psx_bios_active, nullptr);
    }
}

TEST_F(BiosResolutionTest, ChosenImageAcceptedWhenShippedNotAllowed)
{
    s_zozodira_allowed = false;
    use({&shipped, &user});
    write_file(root / "my bios.bin", user_bytes);
    EXPECT_EQ(resolve((root / "my bios.bin").c_str(), true), root / "my bios.bin");
    EXPECT_EQ(psx_bios_active, &user);
    EXPECT_FALSE(fs::exists(exe / "bios.cfg"));  // a command-line choice is not remembered

    write_file(root / "shipped.bin", shipped_bytes);
    // The CRLF ending must be stripped from the remembered path, or the file would not be found.
    // The image is recognised by its contents, since its name and folder are not those of the
    // bundled file.
    write_file(exe / "bios.cfg", (root / "shipped.bin").string() + "\r\n");
    EXPECT_EQ(resolve(nullptr, false), root / "shipped.bin");
    EXPECT_EQ(psx_bios_active, &shipped);
}

TEST_F(BiosResolutionTest, WrongFileRefusedWithItsMessage)
{
    s_zozodira_allowed = false;
    use({&shipped, &user});
    // The file has the accepted size of 512 * 1024 = 524288 bytes, so the refusal has to come from
    // the CRC.
    const std::string wrong = std::string(kImageBytes, 'w');
    write_file(root / "wrong.bin", wrong);
    EXPECT_TRUE(resolve((root / "wrong.bin").c_str(), true).empty());
    char expected[600];
    std::snprintf(expected, sizeof(expected),
                  "BIOS Mismatch: That BIOS (524288 bytes, CRC32 %08X) is not an image this build was compiled "
                  "from.\n\nThis build accepts: SCPH1001 (512 KB)\n\nThe compiled-in code would execute against "
                  "mismatched data and crash.\n",
                  crc_of(wrong));
    EXPECT_EQ(err, expected);
    EXPECT_EQ(err.find("Step 1 of 2"), std::string::npos);  // no dialog after a mismatch

    // A file of another size is hashed in pieces; the message still has its CRC.
    const std::string big(kImageBytes * 3 + 5, 'b');
    // 3 * 524288 + 5 = 1572869 bytes, so the length is no multiple of the image size and a short
    // last piece must be counted too.
    write_file(root / "big.bin", big);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(validate_bios_for_launch(root / "big.bin"));
    std::snprintf(expected, sizeof(expected), "(%zu bytes, CRC32 %08X)", big.size(), crc_of(big));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(expected), std::string::npos);

    // With no bytes to hash the CRC is 0, and the message still prints it with eight digits.
    write_file(root / "empty.bin", "");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(validate_bios_for_launch(root / "empty.bin"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("(0 bytes, CRC32 00000000)"), std::string::npos);
}

TEST_F(BiosResolutionTest, NothingFound)
{
    s_zozodira_allowed = false;
    // Headless mode cannot open a dialog, so the text the user would have seen is expected on
    // stderr, including the accepted image list in the title.
    use({&user});
    EXPECT_TRUE(resolve(nullptr, false).empty());
    EXPECT_NE(err.find("Corvantis — PlayStation BIOS needed: Corvantis requires a PlayStation BIOS."),
              std::string::npos);
    EXPECT_NE(err.find("cannot prompt for 'Corvantis — Step 1 of 2: select PlayStation BIOS (SCPH1001 (512 KB))'"),
              std::string::npos);
    use({});
    EXPECT_TRUE(resolve(nullptr, false).empty());
    // rfind with start position 0 matches only at the beginning, so nothing may be printed ahead
    // of this message.
    EXPECT_EQ(err.rfind("Setup host — finish Generate & rebuild: This executable is the first-run setup host", 0), 0u);
}

TEST_F(BiosResolutionTest, AcceptedImageList)
{
    BiosImage second = user_image;
    second.image_id = "SCPH5501";
    const BiosBackend other{&second, nullptr, nullptr, nullptr, 0};
    // The null entry must be skipped, and the shipped image is left out of the list although it is
    // registered.
    use({&shipped, &user, nullptr, &other});
    EXPECT_EQ(bios_accepted_images(), "SCPH1001 (512 KB), SCPH5501 (512 KB)");
    use({&shipped});
    EXPECT_EQ(bios_accepted_images(), "(this build ships its own BIOS)");
}

TEST_F(BiosResolutionTest, ArgumentFoundByModelToken)
{
    fs::current_path(root);
    write_file(root / "bios" / "psx-SCPH1001.rom", user_bytes);
    // This file carries the model token as well, but its .txt name must not be picked over the
    // .rom image.
    write_file(root / "bios" / "SCPH1001.txt", "x");
    EXPECT_EQ(resolve_bios_path("bios/scph1001.bin", nullptr), root / "bios" / "psx-SCPH1001.rom");
    // Writing this file creates the folder that becomes the working folder below. No bios folder
    // exists there, so the relative argument has to be found at the executable folder instead.
    write_file(exe / "deep" / "x", "");
    write_file(root / "exe" / "bios" / "zozodira.bin", "z");
    fs::current_path(exe / "deep");
    EXPECT_EQ(resolve_bios_path("bios/zozodira.bin", nullptr), exe / "bios" / "zozodira.bin");
}

}  // namespace
