/*
 * Checks how the launcher finds a disc image, compares its serial with the expected one and
 * decides which file the drive mounts. Images that need a readable serial are built with xorriso,
 * while plain files serve where only names or sizes count. Headless mode turns each dialog into
 * text on stderr, so the tests tell from the captured messages which route was taken and where the
 * search stopped.
 */
#include "app_test_support.h"

namespace {

using namespace corv_app;

class DiscResolutionTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        corv_app::set_exe_dir_for_tests(root / "exe");
        fs::create_directories(root / "exe");
        // The serial table is global, so it is emptied before and after each test.
        g_disc_serials.clear();
    }
    void TearDown() override
    {
        g_disc_serials.clear();
        AppFolderTest::TearDown();
    }
    // Builds a disc whose SYSTEM.CNF boots SLUS_012.34, which is the serial the checks read back.
    // The source folder is named after the image, so that two images in one test do not share
    // files. EXPECT is used because ASSERT cannot return from a function that has a result.
    fs::path game_iso(const fs::path& out)
    {
        EXPECT_TRUE(make_iso(root / ("tree_" + out.stem().string()),
                             {{"SYSTEM.CNF", "BOOT = cdrom:\\SLUS_012.34;1\r\n"}, {"SLUS_012.34", std::string(4096, 'x')}},
                             out));
        return out;
    }
    fs::path resolve(const std::string& configured, const char* arg, const std::string& id, std::string& err)
    {
        ::testing::internal::CaptureStderr();
        fs::path p = resolve_disc_for_runtime(configured, arg, id, nullptr);
        err = ::testing::internal::GetCapturedStderr();
        return p;
    }
};

TEST_F(DiscResolutionTest, MissingArgumentNamesThePathAndStops)
{
    // A remembered disc is present in disc.cfg, but a wrong path given by the user has to end the
    // search and not fall through to it.
    write_file(root / "exe" / "disc.cfg", (root / "elsewhere.iso").string() + "\n");
    std::string err;
    const std::string missing = (root / "none.iso").string();
    EXPECT_TRUE(resolve("", missing.c_str(), "SLUS_012.34", err).empty());
    EXPECT_NE(err.find("Disc Image Not Found: "), std::string::npos);
    EXPECT_NE(err.find("\n\nSelected path:\n" + missing + "\n"), std::string::npos);
    EXPECT_EQ(err.find("Step 2 of 2"), std::string::npos);  // no dialog
}

TEST_F(DiscResolutionTest, CueIsNormalisedToItsBin)
{
    write_file(root / "a.cue", "x");
    write_file(root / "a.bin", "x");
    EXPECT_EQ(normalize_disc_path_for_launch(root / "a.cue"), root / "a.bin");
    // Neither extension is in lower case, so both the check for a sheet and the search for its
    // image must ignore case.
    write_file(root / "b.CuE", "x");
    write_file(root / "b.BIN", "x");
    EXPECT_EQ(normalize_disc_path_for_launch(root / "b.CuE"), root / "b.BIN");
    // With no image beside it the sheet itself is returned. The next check uses a file that is not
    // a sheet, which stays as it is although a.bin lies next to it.
    write_file(root / "c.cue", "x");
    EXPECT_EQ(normalize_disc_path_for_launch(root / "c.cue"), root / "c.cue");
    EXPECT_EQ(normalize_disc_path_for_launch(root / "a.iso"), root / "a.iso");
}

TEST_F(DiscResolutionTest, SerialWarnings)
{
    const fs::path iso = game_iso(root / "game.iso");
    std::string err;
    bool matched = false;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(validate_disc_for_launch(iso, "SLUS_012.34", &matched));
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(matched);
    EXPECT_EQ(err, "");

    ::testing::internal::CaptureStderr();
    // A wrong serial is only a warning: the call still returns true, and the mismatch is reported
    // through matched.
    EXPECT_TRUE(validate_disc_for_launch(iso, "scus_999.99", &matched));
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(matched);
    EXPECT_NE(err.find("Disc Image Warning: "), std::string::npos);
    EXPECT_NE(err.find("The runtime will try to run it anyway."), std::string::npos);

    // A table without this disc's stem expects no serial at all.
    g_disc_serials["OTHER"] = "SCUS_999.99";
    ::testing::internal::CaptureStderr();
    // The same serial caused a warning above while the table was empty. Now the table has entries
    // but none for GAME, so nothing is compared.
    EXPECT_TRUE(validate_disc_for_launch(iso, "SCUS_999.99"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The key is the file name without extension in upper case, so game.iso is looked up as GAME,
    // and the entry wins over the id passed in.
    g_disc_serials["GAME"] = "SCUS_999.99";
    EXPECT_EQ(expected_serial_for_disc(iso, "X"), "SCUS_999.99");
}

TEST_F(DiscResolutionTest, NoHeaderWarnsButIsAccepted)
{
    // An image of zeros has no header to read a serial from, which must not stop the launch.
    write_file(root / "plain.bin", std::string(64 * 1024, '\0'));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(validate_disc_for_launch(root / "plain.bin", ""));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Disc Image Warning"), std::string::npos);
}

TEST_F(DiscResolutionTest, RoutesInOrder)
{
    const fs::path iso = game_iso(root / "exe" / "game.iso");
    std::string err;
    fs::current_path(root);
    // A relative configured path found beside the executable.
    EXPECT_EQ(resolve("game.iso", nullptr, "SLUS_012.34", err), iso);
    // A remembered path pointing to a deleted image is passed over; headless gives up.
    write_file(root / "exe" / "disc.cfg", (root / "gone.iso").string() + "\n");
    // The configured name does not exist and the remembered image is gone. Unlike a wrong
    // argument, neither produces the not-found message; the search goes on to the dialog, which
    // headless mode cannot show.
    EXPECT_TRUE(resolve("missing.iso", nullptr, "SLUS_012.34", err).empty());
    EXPECT_EQ(err.find("Disc Image Not Found"), std::string::npos);
    EXPECT_NE(err.find("Step 2 of 2 — game disc image"), std::string::npos);
    EXPECT_NE(err.find("cannot prompt for 'Corvantis — Step 2 of 2: select Corvantis disc image"),
              std::string::npos);
    // With an empty configured path the remembered image is used as soon as it exists.
    write_file(root / "exe" / "disc.cfg", iso.string() + "\n");
    EXPECT_EQ(resolve("", nullptr, "SLUS_012.34", err), iso);
}

// The drive mounts the cue sheet that owns a chosen image, saying so when the sheet has more
// tracks; other images and a sheet given itself are mounted as they are, silently.
TEST_F(DiscResolutionTest, MountPathIsTheSheetThatOwnsTheImage)
{
    // The file holds three sectors of 2352 bytes. The second track starts at 00:00:02, which is
    // frame 2, so it owns the last sector and the first track the two before it.
    write_file(root / "two.bin", std::string(3 * 2352, '\0'));
    write_file(root / "two.cue", "FILE \"two.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                                 "  TRACK 02 AUDIO\n    INDEX 01 00:00:02\n");
    write_file(root / "one.bin", std::string(2352, '\0'));
    write_file(root / "one.cue", "FILE \"one.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    write_file(root / "lone.iso", std::string(2048, '\0'));
    struct Case {
        const char* chosen;
        const char* mounted;
        const char* note;
    } cases[] = {
        {"two.bin", "two.cue", "corvantis: Mounting \"two.cue\" instead of \"two.bin\" so the disc's 2 tracks"},
        {"one.bin", "one.cue", ""},
        {"two.cue", "two.cue", ""},
        {"lone.iso", "lone.iso", ""},
        {"game.chd", "game.chd", ""},
    };
    // game.chd is never created, so its path has to come back unchanged without the file being
    // opened successfully.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(disc_mount_path((root / c.chosen).string()), (root / c.mounted).string());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind(c.note, 0), 0u) << err;
        // An empty note matches the start of any text, so silence needs a check of its own.
        if (*c.note == '\0') {
            EXPECT_EQ(err, "");
        }
    }
}

}  // namespace
