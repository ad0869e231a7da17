/*
 * Tests which file gets mounted for a path the user picked, which file holds the data track, and
 * what note explains a substitution. A usable cue is mounted as it is, a bare image gives way to a
 * usable cue that lists it, and an unusable cue falls back to an image where one can be found. The
 * tests lay out small files in a temporary folder, and their contents do not matter because only
 * names, sheets and existence are examined.
 */
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace CorvantisV4;
using fixtures::TempDir;

// Builds a sheet whose track numbers run on across files. Only track 1 is data: two files with one
// track each give TRACK 1 MODE2/2352 in the first and TRACK 2 AUDIO in the second. Names are
// quoted so that they may contain blanks.
std::string cue_of(const std::vector<std::pair<std::string, std::string>>& files_and_types, int tracks_per_file)
{
    std::string s;
    int n = 1;
    for (const auto& [name, type] : files_and_types) {
        s += "FILE \"" + name + "\" " + type + "\n";
        for (int t = 0; t < tracks_per_file; ++t, ++n)
            s += "  TRACK " + std::to_string(n) + (n == 1 ? " MODE2/2352\n" : " AUDIO\n") + "    INDEX 01 00:00:00\n";
    }
    return s;
}

TEST(DiscPath, EmptyAndChdAreUntouched)
{
    const DiscPathResolution empty = resolve_disc_path("");
    EXPECT_TRUE(empty.requested_path.empty());
    EXPECT_TRUE(empty.mount_path.empty());
    EXPECT_FALSE(empty.mounted_cue || empty.replaced_bare_image || empty.fell_back_to_image);
    EXPECT_EQ(empty.note, "");

    TempDir dir;
    // The file is not created, which shows that a CHD path passes through without being checked,
    // and that the extension matches in capitals too.
    const DiscPathResolution chd = resolve_disc_path(dir / "Game.CHD");
    EXPECT_EQ(chd.mount_path, dir / "Game.CHD");
    EXPECT_EQ(chd.data_path, dir / "Game.CHD");
    EXPECT_EQ(chd.note, "");
}

TEST(DiscPath, UsableCueWithDataInSecondFile)
{
    TempDir dir;
    fixtures::write_text(dir / "a.bin", "a");
    fixtures::write_text(dir / "b.bin", "b");
    fixtures::write_text(dir / "g.cue", "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                        "FILE b.bin BINARY\n TRACK 02 MODE2/2352\n  INDEX 01 00:00:00\n");
    const DiscPathResolution r = resolve_disc_path(dir / "g.cue");
    EXPECT_TRUE(r.mounted_cue);
    EXPECT_FALSE(r.fell_back_to_image);
    EXPECT_EQ(r.mount_path, dir / "g.cue");
    // The data path follows the data track into the second file, while the path to mount stays the
    // cue itself.
    EXPECT_EQ(r.data_path, dir / "b.bin");
    EXPECT_EQ(r.note, "");
}

TEST(DiscPath, BareImageReplacedByItsOwningCue)
{
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "Game (Track " + std::to_string(i) + ").bin";
        // All 20 files have to exist, since one missing track file would make the sheet unusable
        // and leave the bare image mounted.
        fixtures::write_text(dir / name, "x");
        files.push_back({name, "BINARY"});
    }
    fixtures::write_text(dir / "Game.cue", cue_of(files, 1));
    const DiscPathResolution r = resolve_disc_path(dir / "Game (Track 1).bin");
    EXPECT_EQ(r.mount_path, dir / "Game.cue");
    EXPECT_EQ(r.data_path, dir / "Game (Track 1).bin");
    EXPECT_TRUE(r.mounted_cue);
    EXPECT_TRUE(r.replaced_bare_image);
    // The number in the note comes from the tracks listed in the sheet, here one for each of the
    // 20 files.
    EXPECT_EQ(r.note, "Mounting \"Game.cue\" instead of \"Game (Track 1).bin\" so the disc's 20 tracks "
                      "(including CD audio) are available.");
}

TEST(DiscPath, OwningCueFoundByFolderScan)
{
    TempDir dir;
    // Neither cue shares the stem "disc", so the owner can only be found by reading the sheets in
    // the folder.
    fixtures::write_text(dir / "disc.img", "x");
    // A cue that lists the image but is not usable is passed over.
    fixtures::write_text(dir / "broken.cue", cue_of({{"disc.img", "BINARY"}, {"gone.bin", "BINARY"}}, 1));
    fixtures::write_text(dir / "other.cue", cue_of({{"disc.img", "BINARY"}}, 1));
    const DiscPathResolution r = resolve_disc_path(dir / "disc.img");
    EXPECT_EQ(r.mount_path, dir / "other.cue");
    EXPECT_TRUE(r.replaced_bare_image);
    EXPECT_EQ(r.note, ""); // a single-track sheet is used silently

    // Both cues are still in the folder but neither lists this image, so it must be mounted bare.
    // A cue that merely sits beside an image is not enough.
    fixtures::write_text(dir / "lonely.iso", "x");
    const DiscPathResolution alone = resolve_disc_path(dir / "lonely.iso");
    EXPECT_EQ(alone.mount_path, dir / "lonely.iso");
    EXPECT_FALSE(alone.mounted_cue);
}

struct UnusableCueCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // name, type
    std::vector<std::string> present;                        // files created beside the sheet
    // The name "game.cue" here also means that no fallback is expected.
    const char* mount;                                       // expected mount file name
    const char* note;
};

// Fallback candidates are a data file named by the sheet that exists, as with t.bin, or an image
// with the cue's own stem, as with game.bin, which the sheet does not name. If neither is there,
// the cue path is kept and the note gives the reason. A WAVE entry is reported ahead of a missing
// file: in the third case t.bin is absent too, but the note speaks of the payload type.
TEST(DiscPath, UnusableCueFallsBackOrExplains)
{
    const UnusableCueCase cases[] = {
        {"missing files, sibling image",
         {{"a.bin", "BINARY"}, {"b.bin", "BINARY"}},
         {"game.bin"},
         "game.bin",
         "The cue sheet \"game.cue\" does not resolve to a usable BINARY payload; falling back to \"game.bin\". "
         "CD audio tracks described by the cue will not be available."},
        {"missing files, nothing beside",
         {{"a.bin", "BINARY"}, {"b.bin", "BINARY"}},
         {},
         "game.cue",
         "The cue sheet \"game.cue\" references files that are not next to it: \"a.bin\", \"b.bin\"."},
        {"wave file, nothing beside",
         {{"t.bin", "BINARY"}, {"t2.wav", "WAVE"}},
         {"t2.wav"},
         "game.cue",
         "The cue sheet \"game.cue\" references a non-BINARY track payload (WAVE/MP3), which has no fixed sector "
         "geometry and cannot be mounted."},
        {"wave file, binary data present",
         {{"t.bin", "BINARY"}, {"t2.wav", "WAVE"}},
         {"t.bin", "t2.wav"},
         "t.bin",
         "The cue sheet \"game.cue\" does not resolve to a usable BINARY payload; falling back to \"t.bin\". CD "
         "audio tracks described by the cue will not be available."},
        {"no FILE at all", {}, {}, "game.cue", "The cue sheet \"game.cue\" names no FILE."},
        {"sibling found by scan, stem exact",
         {{"a.bin", "BINARY"}},
         {"GAME.bin", "game.BIN"},
         "game.BIN",
         "The cue sheet \"game.cue\" does not resolve to a usable BINARY payload; falling back to \"game.BIN\". CD "
         "audio tracks described by the cue will not be available."},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, because an image left over from an earlier case could be
        // picked as the fallback.
        TempDir dir;
        // The last case creates GAME.bin and game.BIN side by side, which needs a case-sensitive
        // file system. The extension may differ in case, but the stem must match exactly, so
        // game.BIN wins.
        for (const std::string& f : c.present)
            fixtures::write_text(dir / f, "x");
        fixtures::write_text(dir / "game.cue", cue_of(c.files, 1));
        const DiscPathResolution r = resolve_disc_path(dir / "game.cue");
        EXPECT_EQ(r.mount_path, dir / c.mount) << c.what;
        // Holds with and without a fallback: if no image is found, both paths name the cue.
        EXPECT_EQ(r.data_path, r.mount_path) << c.what;
        EXPECT_EQ(r.fell_back_to_image, std::string(c.mount) != "game.cue") << c.what;
        EXPECT_FALSE(r.mounted_cue) << c.what;
        EXPECT_EQ(r.note, c.note) << c.what;
    }
}

TEST(DiscPath, UnreadableCue)
{
    TempDir dir;
    // The link exists but its target does not, so the sheet cannot be opened. The path must come
    // back unchanged with a note about reading, not one about missing track files.
    std::filesystem::create_symlink(dir / "nowhere.cue", dir / "dangling.cue");
    const DiscPathResolution r = resolve_disc_path(dir / "dangling.cue");
    EXPECT_EQ(r.mount_path, dir / "dangling.cue");
    EXPECT_EQ(r.note, "The cue sheet \"dangling.cue\" could not be read.");
}

} // namespace
