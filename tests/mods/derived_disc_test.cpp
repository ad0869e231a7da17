/*
 * Drives materialize_derived_disc, which turns a stock image and an xdelta3 patch into a cached
 * image named after the plan's fingerprint. The base fixture encodes a real delta and keeps its
 * size and hashes in recipe_; tests alter that state or the decoder, then check the result, the
 * printed lines, the verification count and what is left in the cache. One derived fixture goes
 * through mod_runtime_commit instead, and another repeats the build for three stock forms and
 * compares the tracks. The decoder variable and the runtime are shared by the process, so SetUp
 * and TearDown reset both.
 */
#include "mods/derived_disc_layout.h"
#include "mods/mod_runtime.h"
#include "mod_fixtures.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace mod_fixtures;

namespace {

const char* const PACKAGE = "demo";
const std::string FINGERPRINT(64, 'a');

std::string stock_bytes() {
    std::string bytes(3 * 2352, '\0');
    uint32_t x = 12345;
    // A fixed generator gives the same bytes on each call, so tests can call this again for the
    // expected contents instead of keeping a copy. The higher bits are used because the low bits
    // of such a generator repeat quickly.
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

std::string derived_bytes() {
    std::string bytes = stock_bytes();
    // Six letters replace five bytes, so the rest moves by one: 7056 + 1 + 17 = 7074 bytes. The
    // patch thus has to handle shifted data and a size that differs from the stock's.
    bytes.replace(100, 5, "MODDED");
    bytes += "and a longer tail";
    return bytes;
}

std::string sha256_of(const fs::path& path) {
    std::string out;
    EXPECT_TRUE(sha256_file(path, out, nullptr)) << path;
    return out;
}

// Runs a program to its end; its exit code.
int run(const std::vector<std::string>& argv) {
    platform::ProcessSpec spec;
    spec.argv = argv;
    spec.capture_output = false;
    platform::Process proc;
    std::string error;
    EXPECT_TRUE(platform::process_start(spec, proc, &error)) << error;
    EXPECT_EQ(platform::process_wait(proc, -1), 1);
    platform::process_close(proc);
    return proc.exit_code;
}

std::vector<std::string> temporary_files(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder does not exist, ec is set and the iterator equals the end, so the result is
    // empty and nothing is thrown.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().find(".tmp.") != std::string::npos) names.push_back(e.path().string());
    return names;
}

// Gives each test a stock image, a valid patch and a runtime state of its own. state_ is filled by
// hand, so materialize works without mod_runtime_initialize.
class DerivedDisc : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Tests compare absolute verification counts, so nothing may carry over from an earlier
        // test in the same process.
        mod_runtime_reset_for_tests();
        ::unsetenv("CORVANTIS_XDELTA3");
        // Spaces everywhere: the decoder gets its paths as separate arguments.
        base_ = dir_ / "game folder";
        root_ = base_ / "mods";
        stock_ = base_ / "stock disc.bin";
        patch_ = base_ / "pack data" / "delta file.vcdiff";
        spit(stock_, stock_bytes());
        spit(base_ / "derived.bin", derived_bytes());
        fs::create_directories(patch_.parent_path());
        // A real patch is encoded here, so these tests need the xdelta3 program. ASSERT ends SetUp
        // on failure, and the test body is then not run.
        ASSERT_EQ(run({"xdelta3", "-e", "-f", "-s", stock_.string(), (base_ / "derived.bin").string(),
                       patch_.string()}),
                  0);
        recipe_ = {"vcdiff", patch_, sha256_of(patch_), derived_bytes().size(), sha256_of(base_ / "derived.bin"),
                   PACKAGE};
        state_.store.set_root(root_);
        state_.disc_path = stock_;
    }
    void TearDown() override {
        ::unsetenv("CORVANTIS_XDELTA3");
        mod_runtime_reset_for_tests();
        TempDirTest::TearDown();
    }
    ModResolution plan() const {
        ModResolution p;
        p.ok = true;
        p.fingerprint = FINGERPRINT;
        p.derived_discs.push_back(recipe_);
        return p;
    }
    fs::path cache() const { return root_ / "cache"; }
    fs::path cached_image() const { return cache() / (FINGERPRINT + ".bin"); }
    // A decoder stand-in: a shell script with the given body.
    void fake_decoder(const std::string& body) {
        const fs::path script = base_ / "fake xdelta3";
        // The script gets the same arguments as the real decoder; the seventh, $7, is the file to
        // write.
        spit(script, "#!/bin/sh\n" + body + "\n");
        fs::permissions(script, fs::perms::owner_all);
        ::setenv("CORVANTIS_XDELTA3", script.c_str(), 1);
    }
    bool materialize(fs::path& out, std::string& error) {
        return materialize_derived_disc(state_, plan(), out, &error);
    }

    fs::path base_, root_, stock_, patch_;
    ModResolution::DerivedDisc recipe_;
    RuntimeMods state_;
};

}  // namespace

TEST_F(DerivedDisc, PlanWithoutRecipeTouchesNothing) {
    ModResolution p;
    p.fingerprint = FINGERPRINT;
    // A stale value shows that the call clears out even when there is nothing to build.
    fs::path out = "stale";
    std::string error;
    EXPECT_TRUE(materialize_derived_disc(state_, p, out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(fs::exists(cache()));
}

TEST_F(DerivedDisc, DebianXdelta3RoundTripThenCacheHit) {
    ::setenv("CORVANTIS_XDELTA3", "", 1);  // empty: the default search
    fs::path out;
    std::string error;
    // The capture ends before any check, so that a failure shows what was printed.
    testing::internal::CaptureStdout();
    bool built = materialize(out, error);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(built) << error << "\nprinted: " << printed;
    EXPECT_EQ(printed, "corvantis: building derived disc for demo...\ncorvantis: cached derived disc " +
                           cached_image().string() + "\n");
    EXPECT_EQ(out, cached_image());
    EXPECT_EQ(slurp(out), derived_bytes());
    EXPECT_TRUE(temporary_files(cache()).empty());

    // Built images carry their verification record: the hit hashes nothing.
    testing::internal::CaptureStdout();
    built = materialize(out, error);
    printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(built) << error << "\nprinted: " << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(out, cached_image());
    // The count stays at zero, as neither the build nor the hit on a recorded image counts as a
    // verification.
    EXPECT_EQ(derived_disc_verification_count(), 0u);
}

TEST_F(DerivedDisc, UnrecordedCacheHitVerifiedOnce) {
    // Written by hand, the image has no verification record, so the first hit must hash it. The
    // next two rely on that result, and the count stays at 1.
    spit(cached_image(), derived_bytes());
    ::setenv("CORVANTIS_XDELTA3", (base_ / "no decoder").c_str(), 1);  // a hit never runs it
    fs::path out;
    std::string error;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(materialize(out, error)) << error;
        EXPECT_EQ(out, cached_image());
    }
    EXPECT_EQ(derived_disc_verification_count(), 1u);
}

TEST_F(DerivedDisc, DamagedCachedImageRebuilt) {
    fs::path out;
    std::string error;
    ASSERT_TRUE(materialize(out, error)) << error;
    std::string damaged = derived_bytes();
    // One flipped bit keeps the size, so a check of the size alone would accept the image.
    damaged[7] ^= 1;
    spit(cached_image(), damaged);  // same size, new contents
    testing::internal::CaptureStdout();
    const bool rebuilt = materialize(out, error);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(rebuilt) << error << "\nprinted: " << printed;
    EXPECT_NE(printed.find("building derived disc"), std::string::npos) << printed;
    EXPECT_EQ(slurp(out), derived_bytes());
    // The single count is the failed check of the damaged image. The rebuilt image is recorded, so
    // the call after it adds none.
    EXPECT_EQ(derived_disc_verification_count(), 1u);
    ASSERT_TRUE(materialize(out, error)) << error;
    EXPECT_EQ(derived_disc_verification_count(), 1u);
}

TEST_F(DerivedDisc, WrongPatchHashFailsBeforeCache) {
    // A good image is already cached, yet the call fails: the patch is checked first, and the
    // count of zero shows that the image was not hashed.
    spit(cached_image(), derived_bytes());
    recipe_.patch_sha256 = std::string(64, '0');
    fs::path out = "stale";
    std::string error;
    EXPECT_FALSE(materialize(out, error));
    EXPECT_EQ(error, "demo: derived-disc patch checksum failed");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(derived_disc_verification_count(), 0u);
}

TEST_F(DerivedDisc, DecoderFailuresLeaveNoTemporaryFile) {
    const std::string size = std::to_string(derived_bytes().size());
    // The checks run in the order exit code, size, checksum. A partial file with exit code 3
    // reports the code, and only output of the right size, here zeros, gets as far as the
    // checksum. A decoder killed by signal 9 reports 128 + 9 = 137.
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {"exit 3", "trusted xdelta3 decoder failed with exit code 3"},
        {"printf part > \"$7\"; exit 3", "trusted xdelta3 decoder failed with exit code 3"},
        {"exit 0", "demo: derived disc has the wrong output size"},
        {"printf part > \"$7\"", "demo: derived disc has the wrong output size"},
        {"head -c " + size + " /dev/zero > \"$7\"", "demo: derived disc checksum failed"},
        {"kill -9 $$", "trusted xdelta3 decoder failed with exit code 137"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        fake_decoder(c.body);
        fs::path out = "stale";
        std::string error;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(materialize(out, error));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(temporary_files(cache()).empty());
        EXPECT_FALSE(fs::exists(cached_image()));
    }
}

TEST_F(DerivedDisc, DecoderGetsAbsolutePathsAsSeparateArguments) {
    // A cue sheet's data file is the source image.
    spit(base_ / "stock disc.cue", "FILE \"stock disc.bin\" BINARY\n  TRACK 01 MODE2/2352\n");
    state_.disc_path = base_ / "stock disc.cue";
    const fs::path log = base_ / "arguments.txt";
    // Each argument goes on a line of its own, so a path split at its spaces would show as extra
    // lines. Exit code 3 makes the build fail, which does not matter here as the log is written
    // first.
    fake_decoder("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.string() + "'; exit 3");
    fs::path out;
    std::string error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(materialize(out, error));
    testing::internal::GetCapturedStdout();
    // The process number in the name is the test's own, as the builder picks the name and not the
    // decoder.
    const std::string temporary = (cache() / (FINGERPRINT + ".tmp." + std::to_string(::getpid()))).string();
    EXPECT_EQ(slurp(log), "-f\n-n\n-d\n-s\n" + stock_.string() + "\n" + patch_.string() + "\n" + temporary + "\n");
}

TEST_F(DerivedDisc, MissingOrUnstartableDecoder) {
    const fs::path missing = base_ / "no decoder";
    ::setenv("CORVANTIS_XDELTA3", missing.c_str(), 1);
    fs::path out;
    std::string error;
    EXPECT_FALSE(materialize(out, error));
    EXPECT_EQ(error, "this mod needs the trusted xdelta3 decoder, but it is missing: " + missing.string());

    fake_decoder("exit 0");
    // The file is there but not executable, so the check for a missing decoder passes and the
    // start itself fails with error 13.
    fs::permissions(base_ / "fake xdelta3", fs::perms::owner_read | fs::perms::owner_write);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(materialize(out, error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "cannot start trusted xdelta3 decoder (error 13: Permission denied)");
    EXPECT_TRUE(temporary_files(cache()).empty());
}

namespace {

// Runs the same patch through the runtime: a package with the recipe is installed and enabled, and
// mod_runtime_commit makes its own plan. The state_ of the base fixture plays no part here.
class DerivedDiscCommit : public DerivedDisc {
protected:
    void SetUp() override {
        DerivedDisc::SetUp();
        std::string error;
        ASSERT_TRUE(mod_runtime_initialize(root_, "SLUS-00001", 0x80010000, base_ / "game.exe", &error)) << error;
        ModPackage p = package(PACKAGE);
        ModDerivedDisc disc;
        disc.kind = "vcdiff";
        disc.patch = patch_;
        disc.patch_sha256 = recipe_.patch_sha256;
        disc.output_size = recipe_.output_size;
        disc.output_sha256 = recipe_.output_sha256;
        p.derived_discs.push_back(disc);
        install(runtime_state().store, p);
        runtime_state().store.selections[PACKAGE].enabled = true;
    }
};

}  // namespace

TEST_F(DerivedDiscCommit, CommitMountsDerivedImage) {
    std::string error;
    testing::internal::CaptureStdout();
    const bool committed = mod_runtime_commit(stock_, &error);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(committed) << error << "\nprinted: " << printed;
    const fs::path mounted = mod_runtime_effective_disc_path();
    EXPECT_EQ(mounted.parent_path(), root_ / "cache");
    // The commit computes its own fingerprint, so the constant used by the other tests does not
    // apply.
    EXPECT_EQ(mounted.filename(), mod_runtime_fingerprint() + ".bin");
    EXPECT_EQ(slurp(mounted), derived_bytes());
}

TEST_F(DerivedDiscCommit, HungDecoderKilledAndCommitFails) {
    derived_disc_set_decoder_limit_for_tests(300);
    // Part of the output is written before the script hangs, so the test also covers removing an
    // unfinished file. The sleep is far longer than the 300 ms limit.
    fake_decoder("printf part > \"$7\"; sleep 60");
    std::string error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mod_runtime_commit(stock_, &error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "trusted xdelta3 decoder did not finish within 300 ms and was stopped");
    EXPECT_TRUE(mod_runtime_effective_disc_path().empty());
    EXPECT_TRUE(temporary_files(cache()).empty());
}

// ---- the stock disc's tracks on the derived disc ----

namespace {

constexpr size_t RAW = 2352;
constexpr size_t DATA_SECTORS = 80, AUDIO_SECTORS = 90;
// Track 2 has a pregap of 10 sectors inside its file (INDEX 00), as a one-file rip holds it.
constexpr size_t PREGAP = 10;
// Lies within the 80 data sectors, so the change falls in the derived image for the one-file and
// the per-track form alike.
constexpr size_t CHANGED_SECTOR = 20;

// Raw Mode 2 sectors (sync, header) with filler, or CD-DA filler.
std::string track_bytes(size_t sectors, bool data, uint32_t seed) {
    std::string bytes(sectors * RAW, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    // The loop does not run for audio. In a data sector bytes 0 and 11 are zero with ten 0xFF
    // between them, the CD sync pattern, and byte 15 is the mode; bytes 12 to 14 keep their
    // filler.
    for (size_t s = 0; data && s < sectors; ++s) {
        char* sector = &bytes[s * RAW];
        sector[0] = sector[11] = 0;
        std::memset(sector + 1, 0xFF, 10);
        sector[15] = 2;
    }
    return bytes;
}

std::string msf_text(size_t frames) {
    char text[64];
    // 75 frames make a second and 4500 a minute: 170 frames give 00:02:20.
    std::snprintf(text, sizeof text, "%02zu:%02zu:%02zu", frames / 4500, frames / 75 % 60, frames % 75);
    return text;
}

enum class StockForm { one_file, per_track, chd };

struct TracksCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    StockForm form;
};

// A three-track stock disc (data, then two audio tracks) in a folder with spaces, a recipe that
// changes one data sector, and the stock in the form of the case.
class DerivedDiscTracks : public DerivedDisc, public ::testing::WithParamInterface<TracksCase> {
protected:
    void SetUp() override {
        DerivedDisc::SetUp();
        tracks_ = {track_bytes(DATA_SECTORS, true, 1), track_bytes(AUDIO_SECTORS, false, 2),
                   track_bytes(AUDIO_SECTORS, false, 3)};
        whole_ = tracks_[0] + tracks_[1] + tracks_[2];
        // In the one file, track 2 starts at frame 80 with its pregap, its INDEX 01 is at 80 + 10
        // = 90, and track 3 follows at 80 + 90 = 170.
        const size_t audio2 = DATA_SECTORS, audio3 = DATA_SECTORS + AUDIO_SECTORS;
        spit(base_ / "one file.bin", whole_);
        spit(base_ / "one file.cue", "FILE \"one file.bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n"
                                     "  TRACK 02 AUDIO\r\n    INDEX 00 " + msf_text(audio2) + "\r\n    INDEX 01 " +
                                         msf_text(audio2 + PREGAP) + "\r\n  TRACK 03 AUDIO\r\n    INDEX 01 " +
                                         msf_text(audio3) + "\r\n");
        std::string sheet;
        for (size_t i = 0; i < tracks_.size(); ++i) {
            const std::string file = "per track (Track 0" + std::to_string(i + 1) + ").bin";
            spit(base_ / file, tracks_[i]);
            sheet += "FILE \"" + file + "\" BINARY\n  TRACK 0" + std::to_string(i + 1) + (i ? " AUDIO\n" : " MODE2/2352\n");
            // Times count from the start of each file, so here the pregap starts at zero and INDEX
            // 01 is at 00:00:10.
            if (i == 1) sheet += "    INDEX 00 00:00:00\n    INDEX 01 " + msf_text(PREGAP) + "\n";
            else sheet += "    INDEX 01 00:00:00\n";
        }
        spit(base_ / "per track.cue", sheet);

        // The delta is made against the file the derived image replaces: the whole disc, or the
        // data track's file. The CHD takes the one-file sheet's delta.
        const bool per_track = GetParam().form == StockForm::per_track;
        const std::string stock = per_track ? tracks_[0] : whole_;
        derived_ = stock;
        // Six bytes replace six, so the size and the sector positions stay as they were. Offset 24
        // is past the sync and header bytes, which are left intact.
        derived_.replace(CHANGED_SECTOR * RAW + 24, 6, "MODDED");
        spit(base_ / "derived.bin", derived_);
        const fs::path source = base_ / (per_track ? "per track (Track 01).bin" : "one file.bin");
        ASSERT_EQ(run({"xdelta3", "-e", "-f", "-s", source.string(), (base_ / "derived.bin").string(), patch_.string()}),
                  0);
        recipe_ = {"vcdiff", patch_, sha256_of(patch_), derived_.size(), sha256_of(base_ / "derived.bin"), PACKAGE};
        stock_ = base_ / (per_track ? "per track.cue" : "one file.cue");
        // The patch was made against the one-file image, so the build succeeds only if the sectors
        // read from the CHD match that file byte for byte, audio included.
        if (GetParam().form == StockForm::chd) {
            stock_ = base_ / "one file.chd";
            ASSERT_EQ(run({"chdman", "createcd", "-f", "-i", (base_ / "one file.cue").string(), "-o", stock_.string()}),
                      0);
        }
        state_.disc_path = stock_;
    }

    // Every sector and track of the derived disc as the drive mounts it, against the stock's: the
    // same tracks, the same sectors but the changed one, which is the derived image's.
    void expect_stock_tracks(const fs::path& mounted) {
        PS1::ISOReader stock, derived;
        ASSERT_TRUE(stock.Open(stock_.string()));
        ASSERT_TRUE(derived.Open(mounted.string())) << slurp(mounted);
        ASSERT_EQ(derived.TrackCount(), 3u);
        for (int t = 1; t <= 3; ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(derived.TrackIsAudio(t), stock.TrackIsAudio(t));
            EXPECT_EQ(derived.TrackStartLBA(t), stock.TrackStartLBA(t));
            EXPECT_EQ(derived.TrackPregapLBA(t), stock.TrackPregapLBA(t));
        }
        // Checks the pregap by its number too, since the comparison above would also pass if both
        // readers had lost it.
        EXPECT_EQ(derived.TrackPregapLBA(2) + PREGAP, derived.TrackStartLBA(2));
        ASSERT_EQ(derived.GetSectorCount(), stock.GetSectorCount());
        std::string a(RAW, '\0'), b(RAW, '\0');
        for (unsigned lba = 0; lba < stock.GetSectorCount(); ++lba) {
            ASSERT_TRUE(stock.ReadRawSector(lba, reinterpret_cast<unsigned char*>(a.data())));
            ASSERT_TRUE(derived.ReadRawSector(lba, reinterpret_cast<unsigned char*>(b.data())));
            // Each form puts the data track first, so the sector number gives the offset in
            // derived_ directly.
            if (lba == CHANGED_SECTOR) a = derived_.substr(lba * RAW, RAW);
            // Compared inside ASSERT_TRUE so that a mismatch prints the sector number and not the
            // raw bytes of both sectors.
            ASSERT_TRUE(a == b) << "sector " << lba;
        }
    }

    std::vector<std::string> tracks_;
    // derived_ is the exact content expected in the cached image: the changed whole disc, or the
    // changed data track for the per-track form.
    std::string whole_, derived_;
};

}  // namespace

// Built from each stock form: the cached image is the decoder's output, and the sheet beside it
// (which the start-up mounts for the bare image) has the stock's tracks. A cache hit with the
// sheet gone, as an image cached without one, writes it again.
TEST_P(DerivedDiscTracks, DerivedDiscKeepsTheStockTracks) {
    fs::path out;
    std::string error;
    testing::internal::CaptureStdout();
    bool ok = materialize(out, error);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("building derived disc"), std::string::npos);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(out, cached_image());
    EXPECT_TRUE(slurp(out) == derived_);
    EXPECT_TRUE(temporary_files(cache()).empty());
    const fs::path sheet = cache() / (FINGERPRINT + ".cue");
    // Given the bare image, resolve_disc_path must pick the sheet next to it, or the audio tracks
    // would not be mounted.
    EXPECT_EQ(resolve_disc_path(out).mount_path, sheet);
    expect_stock_tracks(sheet);
    const std::string text = slurp(sheet);

    fs::remove(sheet);
    testing::internal::CaptureStdout();
    ok = materialize(out, error);
    // Nothing is printed, so the sheet was written again without building the image anew.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(out, cached_image());
    EXPECT_EQ(slurp(sheet), text);
}

INSTANTIATE_TEST_SUITE_P(Forms, DerivedDiscTracks,
                         ::testing::Values(TracksCase{"one_file", StockForm::one_file},
                                           TracksCase{"per_track", StockForm::per_track},
                                           TracksCase{"chd", StockForm::chd}),
                         [](const ::testing::TestParamInfo<TracksCase>& info) { return std::string(info.param.name); });

// The sheets name the derived image by its name and the other files by their absolute paths,
// quoted; a path a sheet cannot hold (a quote in a folder name) by its path from the sheet's
// folder, and where that cannot be written either the commit fails naming the file.
TEST_F(DerivedDisc, SheetNamesTheStockFilesAsItCan) {
    std::string audio(RAW, '\x5A');
    const struct {
        std::string folder;  // of the stock, below the test's folder
        std::string root;    // the mods root, below the test's folder
        std::string name;    // of the audio file in the sheet; empty: not to be named
    } cases[] = {
        {"plain folder", "plain folder/mods", "@/plain folder/music track.bin"},
        {"say \"hi\"", "say \"hi\"/mods", "../../music track.bin"},
        {"say \"hi\"", "elsewhere/mods", ""},
    };
    // The second sheet lies below the folder with the quotes, so ../../ leads from mods/cache to
    // the audio file without naming that folder. From elsewhere/mods/cache even the relative path
    // has to name it, so neither form can be written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.root);
        const fs::path folder = dir_ / c.folder;
        spit(folder / "data.bin", stock_bytes());
        spit(folder / "music track.bin", audio);
        // One file name is bare and the other quoted, so the reader has to take both.
        spit(folder / "game.cue", "FILE data.bin BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                                  "FILE \"music track.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
        const fs::path image = dir_ / c.root / "cache" / (FINGERPRINT + ".bin");
        spit(image, stock_bytes());
        DerivedDiscLayout layout;
        std::string error;
        ASSERT_TRUE(read_stock_layout(folder / "game.cue", layout, &error)) << error;
        std::string text;
        if (c.name.empty()) {
            EXPECT_FALSE(publish_derived_sheet(layout, image, &error));
            EXPECT_EQ(error, "cannot name " + (folder / "music track.bin").string() +
                                 " in the derived disc's cue sheet " + derived_sheet_path(image).string());
            EXPECT_FALSE(fs::exists(derived_sheet_path(image)));
            continue;
        }
        std::string name = c.name;
        if (name[0] == '@') name = dir_.string() + name.substr(1);
        ASSERT_TRUE(publish_derived_sheet(layout, image, &error)) << error;
        EXPECT_EQ(slurp(derived_sheet_path(image)),
                  "FILE \"" + FINGERPRINT + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                  "FILE \"" + name + "\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
    }
}

// A stock image without a sheet mounts the derived image on its own: no sheet, and one left by
// an earlier commit goes.
TEST_F(DerivedDisc, PlainStockImageHasNoSheet) {
    const fs::path sheet = cache() / (FINGERPRINT + ".cue");
    // The old sheet names the same image, so if it stayed, the next start would mount that sheet
    // and not the bare image.
    spit(sheet, "FILE \"" + FINGERPRINT + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    fs::path out;
    std::string error;
    testing::internal::CaptureStdout();
    const bool ok = materialize(out, error);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(out, cached_image());
    EXPECT_FALSE(fs::exists(sheet));
}

// A CHD whose sectors cannot be decoded fails the build naming it; neither its extracted sectors
// nor the decoder's output stay behind.
TEST_F(DerivedDisc, UndecodableChdNamedAndNothingLeft) {
    spit(base_ / "bad.bin", track_bytes(DATA_SECTORS, true, 7) + track_bytes(AUDIO_SECTORS, false, 8));
    spit(base_ / "bad.cue", "FILE \"bad.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                            "  TRACK 02 AUDIO\n    INDEX 01 " + msf_text(DATA_SECTORS) + "\n");
    const fs::path chd = base_ / "bad disc.chd";
    ASSERT_EQ(run({"chdman", "createcd", "-f", "-i", (base_ / "bad.cue").string(), "-o", chd.string()}), 0);
    // Hunk data follows the 124-byte header; the map and the metadata come after it.
    std::string bytes = slurp(chd);
    // Inverting changes each of the 64 bytes for certain, while the header stays intact, so the
    // file still opens as a CHD and fails only when a sector is decoded.
    for (size_t i = 1024; i < 1088; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    spit(chd, bytes);
    state_.disc_path = chd;
    fs::path out = "stale";
    std::string error;
    EXPECT_FALSE(materialize(out, error));
    // rfind with position 0 tests for a prefix. The sector number is not compared, as it depends
    // on how chdman lays out the hunks.
    EXPECT_TRUE(error.rfind("cannot decode sector ", 0) == 0 && error.find(" of stock CHD: " + chd.string()) != std::string::npos)
        << error;
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(temporary_files(cache()).empty());
    EXPECT_FALSE(fs::exists(cached_image()));
}
