/*
 * Checks the cue sheet parser by writing small sheets to disk, parsing them and comparing the file
 * and track lists that come back. The sheets are real files because FILE names resolve against the
 * sheet's folder, and whether a named file exists decides if the sheet is usable. Track files that
 * should count as present are therefore written before the parse. Malformed input is expected to
 * drop the affected entry or to saturate a number, while the rest of the sheet still parses.
 */
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace CorvantisV4;
using fixtures::TempDir;

// Puts the sheet in the same folder as the test's track files, so relative FILE names resolve to
// them. A second call with the same name overwrites the first sheet.
CueSheet parse_text(const TempDir& dir, const std::string& text, const std::string& name = "game.cue")
{
    fixtures::write_text(dir / name, text);
    return parse_cue_sheet(dir / name);
}

TEST(CueSheet, LowerCaseCrlfAndIndex00)
{
    TempDir dir;
    // One byte is enough, since these checks look at whether the file exists and not at its size.
    // It has to be there before the parse for exists and usable() to hold.
    fixtures::write_text(dir / "Game (Track 1).bin", "x");
    const CueSheet s = parse_text(dir,
                                  "file \"Game (Track 1).bin\" binary\r\n"
                                  "  track 01 mode2/2352\r\n"
                                  "    index 01 00:00:00\r\n"
                                  "  track 02 audio\r\n"
                                  "    index 00 00:00:00\r\n"
                                  "    index 01 00:02:00\r\n"
                                  "  track 03 audio\r\n"
                                  "    index 01 01:02:03\r\n");
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].name, "Game (Track 1).bin");
    EXPECT_TRUE(s.files[0].is_binary);
    EXPECT_TRUE(s.files[0].exists);
    EXPECT_TRUE(s.usable());
    ASSERT_EQ(s.tracks.size(), 3u);
    EXPECT_FALSE(s.tracks[0].audio);
    EXPECT_EQ(s.tracks[1].number, 2);
    EXPECT_TRUE(s.tracks[1].audio);
    // Times are counted in frames, 75 to the second, so 00:02:00 becomes 2 * 75 = 150.
    EXPECT_EQ(s.tracks[1].index01, 150);
    EXPECT_EQ(s.tracks[1].index00, 0);
    // Track 2 has a real INDEX 00 at frame 0, so the value alone cannot show whether the line was
    // present. Readers must ask has_index00 first.
    EXPECT_TRUE(s.tracks[1].has_index00);
    EXPECT_FALSE(s.tracks[2].has_index00);
    // 01:02:03 is 62 seconds and 3 frames: 62 * 75 + 3 = 4653.
    EXPECT_EQ(s.tracks[2].index01, (1 * 60 + 2) * 75 + 3);
}

TEST(CueSheet, OnlyALineStartingWithFileIsAFileLine)
{
    TempDir dir;
    // The word FILE appears here after REM, inside a quoted title and within "Profile". Matching
    // it anywhere but at the start of a line would add false files or end track 1 before its INDEX
    // 01 is read.
    const CueSheet s = parse_text(dir,
                                  "REM FILE \"notes.bin\" BINARY\n"
                                  "TITLE \"My File\"\n"
                                  "FILE \"a.bin\" BINARY\n"
                                  "  TRACK 01 MODE2/2352\n"
                                  "    REM the FILE below is the same\n"
                                  "    TITLE \"Profile\"\n"
                                  "    INDEX 01 00:00:00\n");
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].name, "a.bin");
    ASSERT_EQ(s.tracks.size(), 1u); // the REM and TITLE lines did not close the track
    EXPECT_EQ(s.tracks[0].number, 1);
}

TEST(CueSheet, TwoFilesAndTheDataFile)
{
    TempDir dir;
    const CueSheet s = parse_text(dir,
                                  "FILE \"audio.bin\" BINARY\n"
                                  "  TRACK 01 AUDIO\n"
                                  "    INDEX 01 00:00:00\n"
                                  "FILE data.bin BINARY\n"
                                  "  TRACK 02 MODE1/2352\n"
                                  "    INDEX 00 00:00:10\n"
                                  "    INDEX 01 00:02:00\n");
    ASSERT_EQ(s.files.size(), 2u);
    EXPECT_EQ(s.files[1].name, "data.bin");
    ASSERT_EQ(s.tracks.size(), 2u);
    EXPECT_EQ(s.tracks[1].file_index, 1u);
    EXPECT_EQ(s.tracks[1].index00, 10);
    // Times stay relative to the file that holds the track: 00:02:00 gives 150 in the second file,
    // with nothing added for the first.
    EXPECT_EQ(s.tracks[1].index01, 150);
    // Track 2 is the data track and lies in the second file, so the answer is 1 and not simply the
    // first file listed.
    EXPECT_EQ(s.data_file_index(), 1u);
    EXPECT_FALSE(s.usable()); // neither file exists
}

TEST(CueSheet, WaveFilesAreNotBinary)
{
    TempDir dir;
    // Both files exist, which leaves the WAVE type as the only reason for usable() to be false.
    fixtures::write_text(dir / "t.bin", "x");
    fixtures::write_text(dir / "t2.wav", "x");
    const CueSheet s = parse_text(dir,
                                  "FILE \"t.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                                  "FILE \"t2.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    ASSERT_EQ(s.files.size(), 2u);
    EXPECT_FALSE(s.files[1].is_binary);
    EXPECT_TRUE(s.has_non_binary_file());
    EXPECT_FALSE(s.usable());
    PS1::ISOReader reader;
    // The reader has to refuse the same sheet that the parser reports as unusable, although track
    // 1 on its own is a BINARY data track.
    EXPECT_FALSE(reader.Open((dir / "game.cue").string()));
}

// One malformed or unusual sheet with the number of files and tracks that must survive it.
struct IgnoredLinesCase {
    const char* what;
    const char* sheet;
    size_t files;
    size_t tracks;
};

// A track counts only once its INDEX 01 has been read. In the unterminated quote case the second
// FILE line adds no file but still ends track 1, so the INDEX 01 after it belongs to no track and
// the result is one file and no tracks.
TEST(CueSheet, LinesThatAddNothing)
{
    const IgnoredLinesCase cases[] = {
        {"index 00 after index 01, index 2",
         "FILE a.bin BINARY\nTRACK 1 AUDIO\nINDEX 01 00:00:00\nINDEX 00 00:01:00\nINDEX 02 00:03:00\n", 1, 1},
        {"track number 0", "FILE a.bin BINARY\nTRACK 0 MODE1/2048\nINDEX 01 00:00:00\n", 1, 0},
        {"index before any file", "TRACK 1 MODE1/2048\nINDEX 01 00:00:00\n", 0, 0},
        {"unterminated quote closes the track",
         "FILE a.bin BINARY\nTRACK 1 MODE1/2048\nFILE \"b.bin BINARY\nINDEX 01 00:00:00\n", 1, 0},
        {"empty quoted name", "FILE \"\" BINARY\n", 0, 0},
        {"FILE without a name", "FILE\n", 0, 0},
        {"track without index 01", "FILE a.bin BINARY\nTRACK 1 MODE1/2048\nTRACK 2 AUDIO\nINDEX 01 00:00:00\n", 1,
         1},
        {"pregap and postgap", "FILE a.bin BINARY\nTRACK 1 AUDIO\nPREGAP 00:02:00\nINDEX 01 00:00:00\n", 1, 1},
        {"binary junk", "\x01\x02\xff FILEX\nINDEX\nTRACK\n", 0, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const CueSheet s = parse_text(dir, c.sheet);
        EXPECT_EQ(s.files.size(), c.files) << c.what;
        EXPECT_EQ(s.tracks.size(), c.tracks) << c.what;
        if (!s.tracks.empty()) {
            // Each surviving track has INDEX 01 at zero. This also shows that a late INDEX 00 or
            // an INDEX 02 does not replace it, and that a two-second PREGAP is not added to it.
            EXPECT_EQ(s.tracks[0].index01, 0) << c.what;
        }
    }
}

// The type keyword matches in any letter case, so "Binary" counts. A missing type or MOTOROLA
// keeps the file in the list but marks it as not binary.
TEST(CueSheet, NamesAndTypes)
{
    TempDir dir;
    const CueSheet s = parse_text(dir,
                                  "FILE plain.bin BINARY\n"
                                  "FILE \"with blanks (1).bin\" Binary\n"
                                  "FILE untyped.bin\n"
                                  "FILE \"x.img\" MOTOROLA\n");
    ASSERT_EQ(s.files.size(), 4u);
    EXPECT_EQ(s.files[0].name, "plain.bin");
    EXPECT_EQ(s.files[1].name, "with blanks (1).bin");
    EXPECT_TRUE(s.files[1].is_binary);
    EXPECT_FALSE(s.files[2].is_binary);
    EXPECT_FALSE(s.files[3].is_binary);
}

TEST(CueSheet, HugeTimesSaturateInsteadOfOverflowing)
{
    TempDir dir;
    // Each number has eleven digits and exceeds a 32-bit int. Both reading the digits and
    // converting minutes and seconds to frames must therefore clamp at INT_MAX, as signed overflow
    // is undefined behaviour.
    const CueSheet s =
        parse_text(dir, "FILE a.bin BINARY\nTRACK 99999999999 AUDIO\nINDEX 1 99999999999:99999999999:99999999999\n");
    ASSERT_EQ(s.tracks.size(), 1u);
    EXPECT_EQ(s.tracks[0].number, INT_MAX);
    EXPECT_EQ(s.tracks[0].index01, INT_MAX);
}

TEST(CueSheet, UnreadableSheet)
{
    TempDir dir;
    const CueSheet s = parse_cue_sheet(dir / "missing.cue");
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.usable());
    // Index 0 is also the answer for a sheet that could not be read, so it does not prove that
    // files[0] exists. Check ok or the size of the list before using it.
    EXPECT_EQ(s.data_file_index(), 0u);
}

TEST(CueSheet, ResolvesBackslashesAndLetterCase)
{
    TempDir dir;
    fixtures::write_text(dir / "sub" / "game.bin", "x");
    // After C++ escaping the sheet holds single backslashes, which the parser must turn into
    // folder separators. The two lines vary the case of the file name and of the folder in turn,
    // so the test needs a case-sensitive file system.
    const CueSheet s = parse_text(dir, "FILE \"sub\\GAME.BIN\" BINARY\nFILE \"SUB\\game.bin\" BINARY\n");
    ASSERT_EQ(s.files.size(), 2u);
    EXPECT_TRUE(s.files[0].exists);
    // The resolved path carries the spelling found on disk, not the GAME.BIN written in the sheet.
    EXPECT_EQ(s.files[0].resolved, dir / "sub" / "game.bin");
    // The fallback matches the last component only; the folder must exist as written.
    EXPECT_FALSE(s.files[1].exists);
    EXPECT_EQ(s.files[1].resolved, dir / "SUB" / "game.bin");
}

TEST(CueSheet, ExtensionTest)
{
    // Only the final extension of the last path component counts: ".cue" inside a folder name or
    // before ".bak" must not match, and neither may the shorter ".cu".
    struct {
        const char* path;
        const char* ext;
        bool match;
    } cases[] = {
        {"/a/GAME.CUE", ".cue", true},   {"/a/game.cue.bak", ".cue", false}, {"/a/game", "", true},
        {"/a/game", ".cue", false},      {"/a/game.Chd", ".chd", true},      {"/a/game.cu", ".cue", false},
        {"/a.cue/game.bin", ".cue", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(path_has_extension_ci(c.path, c.ext), c.match) << c.path << " " << c.ext;
}

} // namespace
