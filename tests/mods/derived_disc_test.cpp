#include "mods/mod_runtime.h"
#include "mod_fixtures.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace mod_fixtures;

namespace {

const char* const PACKAGE = "demo";
const std::string FINGERPRINT(64, 'a');

std::string stock_bytes() {
    std::string bytes(3 * 2352, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

std::string derived_bytes() {
    std::string bytes = stock_bytes();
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
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().find(".tmp.") != std::string::npos) names.push_back(e.path().string());
    return names;
}

class DerivedDisc : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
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
    testing::internal::CaptureStdout();
    ASSERT_TRUE(materialize(out, error)) << error;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "corvantis: building derived disc for demo...\ncorvantis: cached derived disc " +
                  cached_image().string() + "\n");
    EXPECT_EQ(out, cached_image());
    EXPECT_EQ(slurp(out), derived_bytes());
    EXPECT_TRUE(temporary_files(cache()).empty());

    // Built images carry their verification record: the hit hashes nothing.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(materialize(out, error)) << error;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(out, cached_image());
    EXPECT_EQ(derived_disc_verification_count(), 0u);
}

TEST_F(DerivedDisc, UnrecordedCacheHitVerifiedOnce) {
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
    damaged[7] ^= 1;
    spit(cached_image(), damaged);  // same size, new contents
    testing::internal::CaptureStdout();
    ASSERT_TRUE(materialize(out, error)) << error;
    EXPECT_NE(testing::internal::GetCapturedStdout().find("building derived disc"), std::string::npos);
    EXPECT_EQ(slurp(out), derived_bytes());
    EXPECT_EQ(derived_disc_verification_count(), 1u);
    ASSERT_TRUE(materialize(out, error)) << error;
    EXPECT_EQ(derived_disc_verification_count(), 1u);
}

TEST_F(DerivedDisc, WrongPatchHashFailsBeforeCache) {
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
    fake_decoder("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.string() + "'; exit 3");
    fs::path out;
    std::string error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(materialize(out, error));
    testing::internal::GetCapturedStdout();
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
    fs::permissions(base_ / "fake xdelta3", fs::perms::owner_read | fs::perms::owner_write);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(materialize(out, error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "cannot start trusted xdelta3 decoder (error 13: Permission denied)");
    EXPECT_TRUE(temporary_files(cache()).empty());
}

namespace {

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
    ASSERT_TRUE(mod_runtime_commit(stock_, &error)) << error;
    testing::internal::GetCapturedStdout();
    const fs::path mounted = mod_runtime_effective_disc_path();
    EXPECT_EQ(mounted.parent_path(), root_ / "cache");
    EXPECT_EQ(mounted.filename(), mod_runtime_fingerprint() + ".bin");
    EXPECT_EQ(slurp(mounted), derived_bytes());
}

TEST_F(DerivedDiscCommit, HungDecoderKilledAndCommitFails) {
    derived_disc_set_decoder_limit_for_tests(300);
    fake_decoder("printf part > \"$7\"; sleep 60");
    std::string error;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mod_runtime_commit(stock_, &error));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "trusted xdelta3 decoder did not finish within 300 ms and was stopped");
    EXPECT_TRUE(mod_runtime_effective_disc_path().empty());
    EXPECT_TRUE(temporary_files(cache()).empty());
}
