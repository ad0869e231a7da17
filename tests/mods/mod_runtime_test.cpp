/*
 * Checks how the mod runtime commits a plan, applies its writes to guest memory and patches disc
 * sectors as they are read. Commit tests go through the package store and a small disc image in
 * the temporary folder, while the others place a hand-built plan in the runtime state with
 * activate(). Guest memory is a map behind the runtime's bus, so stores and marked ranges can be
 * inspected afterwards. The runtime state is global, so the fixture resets it around each test,
 * and init() comes before activate() or any commit that should do real work.
 */
#include "core/core.h"
#include "mods/mod_runtime.h"
#include "mod_fixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace mod_fixtures;

namespace {

using Bytes = std::vector<unsigned char>;

// Passed both to the runtime in init() and to a direct resolve() call, so the two resolve for the
// same game.
const char* const GAME = "SLUS-00001";

// Fake guest RAM behind the runtime's bus.
std::map<uint32_t, uint8_t> g_ram;
// Address and length of each range the runtime reports through the bus after storing to it.
std::vector<std::pair<uint32_t, uint32_t>> g_marked;

// Unset addresses read as 0 and are not inserted, so an empty g_ram after a test step proves that
// nothing was stored. Addresses are used as given, without folding segments: 0x80010000 and
// 0x00010000 are different keys.
uint32_t fake_read(uint32_t address) { return g_ram.count(address) ? g_ram[address] : 0; }
// Each entry holds one byte, so only the low eight bits of the value are kept.
void fake_store(uint32_t address, uint32_t value) { g_ram[address] = static_cast<uint8_t>(value); }
void fake_mark(uint32_t address, uint32_t length) { g_marked.emplace_back(address, length); }

ModResolution::Write main_write(uint64_t address, Bytes expected, Bytes replace) {
    ModResolution::Write w;
    w.target = ModPatchTarget::main_exe;
    w.address = address;
    w.expected = std::move(expected);
    w.replace = std::move(replace);
    return w;
}

// The offset counts bytes from the start of the image in the target's own sector size: 2352 per
// sector for disc_raw and 2048 for disc_user. User offset 4096 is therefore the start of sector 2.
ModResolution::Write disc_write(ModPatchTarget target, uint64_t offset, Bytes expected, Bytes replace) {
    ModResolution::Write w = main_write(offset, std::move(expected), std::move(replace));
    w.target = target;
    return w;
}

// Unlike a write, an overlay built here carries no expected bytes, so it has no guard that could
// reject the plan.
ModResolution::Overlay overlay(ModPatchTarget target, uint64_t offset, Bytes payload) {
    ModResolution::Overlay o;
    o.target = target;
    o.offset = offset;
    o.payload = std::move(payload);
    return o;
}

// Gives each test a reset runtime, an empty fake memory and its own folder.
class Runtime : public TempDirTest {
protected:
    // The reset comes before the fake bus is installed, and the recorded memory and marks are
    // emptied so that no test sees another's stores.
    void SetUp() override {
        TempDirTest::SetUp();
        mod_runtime_reset_for_tests();
        g_ram.clear();
        g_marked.clear();
        runtime_bus() = RuntimeBus{fake_read, {fake_store, fake_mark}};
    }
    // Undoes SetUp in reverse: the runtime lets go of its state and the real bus returns before
    // the folder is removed.
    void TearDown() override {
        mod_runtime_reset_for_tests();
        reset_runtime_bus();
        TempDirTest::TearDown();
    }
    // Reports the runtime's error text itself and also returns the result, so that
    // ASSERT_TRUE(init()) can stop the test. Neither the mods folder nor game.exe is created
    // beforehand.
    bool init(uint32_t entry = 0x80010000) {
        std::string error;
        const bool ok = mod_runtime_initialize(dir_ / "mods", GAME, entry, dir_ / "game.exe", &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Activates a plan directly, as a successful commit would.
    void activate(ModResolution plan) {
        RuntimeMods& state = runtime_state();
        // These fields are set by hand because no resolve has run. The fixed fingerprint is what
        // the expected console messages contain.
        plan.ok = true;
        plan.fingerprint = "f1f1";
        state.plan = std::move(plan);
        // The indices hold positions in the plan's write and overlay lists, so they have to be
        // rebuilt after the new plan is in place.
        clear_sector_indices(state);
        build_sector_indices(state);
        // Arms the plan again, so the next dispatch of the entry address applies its main writes.
        state.main_writes_done = false;
    }
    // Each call rewrites the same file, so a test has one image path however often it calls this.
    fs::path disc(const std::string& bytes) {
        spit(dir_ / "game.bin", bytes);
        return dir_ / "game.bin";
    }
};

}  // namespace

// The entry address is stored without its segment bits, so 0xA0010000 becomes 0x00010000. A
// successful commit leaves the caller's error text alone, and with no mods there is no replacement
// disc path.
TEST_F(Runtime, InitializeAndCommitOnEmptyModsFolder) {
    ASSERT_TRUE(init(0xA0010000));
    EXPECT_TRUE(runtime_state().exe_sha256.empty());
    EXPECT_TRUE(runtime_state().last_error.empty());
    EXPECT_EQ(runtime_state().entry_address, 0x00010000u);
    std::string error = "untouched";
    ASSERT_TRUE(mod_runtime_commit(disc("abc"), &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(mod_runtime_effective_disc_path().empty());
    EXPECT_TRUE(fs::exists(dir_ / "mods" / "state.toml"));
    EXPECT_TRUE(runtime_state().plan.ok);
    // sha256("abc")
    EXPECT_EQ(runtime_state().disc_sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Without init(), both calls succeed quietly. They differ in the error text: commit leaves it as
// it was, while the netplay clear empties it.
TEST_F(Runtime, UninitializedRuntimeDoesNothing) {
    std::string error = "x";
    EXPECT_TRUE(mod_runtime_commit(dir_ / "none.bin", &error));
    EXPECT_EQ(error, "x");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mod_runtime_clear_for_netplay(&error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(error.empty());
}

// A second commit of the same path reuses the stored hash. A different path counts as a new
// attempt even when the file does not exist, and then the old hash must not survive.
TEST_F(Runtime, CommitTwiceFingerprintsDiscOnce) {
    ASSERT_TRUE(init());
    const fs::path image = disc("abc");
    ASSERT_TRUE(mod_runtime_commit(image, nullptr));
    ASSERT_TRUE(mod_runtime_commit(image, nullptr));
    EXPECT_EQ(mod_runtime_disc_fingerprint_count(), 1u);
    ASSERT_TRUE(mod_runtime_commit(dir_ / "other.bin", nullptr));
    EXPECT_EQ(mod_runtime_disc_fingerprint_count(), 2u);
    EXPECT_TRUE(runtime_state().disc_sha256.empty());
}

TEST_F(Runtime, ResolutionErrorsJoinedAndPreviousPlanKept) {
    ASSERT_TRUE(init());
    ASSERT_TRUE(mod_runtime_commit(disc("abc"), nullptr));
    const std::string kept = mod_runtime_fingerprint();
    ModPackageManager& store = runtime_state().store;
    ModPackage a = package("a");
    a.dependencies.push_back({"missing-one", "*"});
    a.dependencies.push_back({"missing-two", "*"});
    install(store, a);
    store.selections["a"].enabled = true;
    // Resolving directly yields the messages the commit should report, so the test does not depend
    // on their wording.
    const ModResolution probe = store.resolve(GAME, "", runtime_state().disc_sha256);
    // With fewer than two errors, the newline joining below would go untested.
    ASSERT_GE(probe.errors.size(), 2u);
    std::string expected;
    for (size_t i = 0; i < probe.errors.size(); ++i) expected += (i ? "\n" : "") + probe.errors[i];
    std::string error;
    EXPECT_FALSE(mod_runtime_commit(disc("abc"), &error));
    EXPECT_EQ(error, expected);
    EXPECT_EQ(runtime_state().last_error, expected);
    // The failed commit must leave the earlier plan active, which its unchanged fingerprint shows.
    EXPECT_EQ(mod_runtime_fingerprint(), kept);
}

// Takes one overlay through four commits, editing the installed package in between; each commit
// resolves again and sees the edit.
TEST_F(Runtime, OverlayStockRangeCheck) {
    ASSERT_TRUE(init());
    std::string bytes(4096, 'S');
    const fs::path image = disc(bytes);
    ModPackageManager& store = runtime_state().store;
    ModPackage p = package("ov", "1.0.0", {feature("f", true)});
    p.directory = dir_ / "pkg";
    spit(p.directory / "payload.bin", "NEW");
    ModOverlay o;
    o.feature = "f";
    o.target = ModPatchTarget::disc_raw;
    o.offset = 100;
    o.file = p.directory / "payload.bin";
    o.payload_size = 3;
    o.sha256 = fingerprint_text("NEW", 3);
    o.expected_sha256 = fingerprint_text("SSS", 3);
    p.overlays.push_back(o);
    install(store, p);
    store.selections["ov"].enabled = true;
    std::string error;
    ASSERT_TRUE(mod_runtime_commit(image, &error)) << error;
    // Offset 100 lies within the first 2352 bytes, so the overlay is indexed under raw sector 0.
    ASSERT_EQ(runtime_state().raw_overlay_index.count(0), 1u);

    store.packages["ov"]["1.0.0"].overlays[0].expected_sha256 = fingerprint_text("XXX", 3);
    EXPECT_FALSE(mod_runtime_commit(image, &error));
    EXPECT_EQ(error, "ov/f: stock overlay range checksum failed");

    // Three bytes from 4094 end at 4097, past the 4096-byte image. The checksum is still the wrong
    // one, so this also shows that the range error is reported first.
    store.packages["ov"]["1.0.0"].overlays[0].offset = 4094;
    EXPECT_FALSE(mod_runtime_commit(image, &error));
    EXPECT_EQ(error, "overlay expected range exceeds stock image");

    // The range is checked only as part of the stock checksum, so without an expected hash the
    // same offset commits.
    store.packages["ov"]["1.0.0"].overlays[0].expected_sha256.clear();
    EXPECT_TRUE(mod_runtime_commit(image, &error)) << error;
}

TEST_F(Runtime, SectorIndexing) {
    ASSERT_TRUE(init());
    ModResolution plan;
    plan.overlays.push_back(overlay(ModPatchTarget::disc_raw, 1000, Bytes(2352, 1)));
    plan.overlays.push_back(overlay(ModPatchTarget::disc_raw, 2351, Bytes(1, 1)));
    plan.writes.push_back(disc_write(ModPatchTarget::disc_user, 4096, {0}, {1}));
    plan.writes.push_back(main_write(0x80010000, {0}, {1}));
    activate(std::move(plan));
    const RuntimeMods& s = runtime_state();
    // The first overlay covers bytes 1000 to 3351, which touches sectors 0 and 1; the second is
    // the last byte of sector 0. The user write at 4096 falls in sector 2 (4096 / 2048), and the
    // main_exe write appears in no index.
    EXPECT_EQ(s.raw_overlay_index, (SectorIndex{{0, {0, 1}}, {1, {0}}}));
    EXPECT_EQ(s.user_write_index, (SectorIndex{{2, {0}}}));
    EXPECT_TRUE(s.raw_write_index.empty());
    EXPECT_TRUE(s.user_overlay_index.empty());
}

TEST_F(Runtime, ClearForNetplayDropsPlan) {
    ASSERT_TRUE(init());
    ModResolution plan;
    plan.writes.push_back(main_write(0x80010000, {0}, {1}));
    activate(std::move(plan));
    mod_runtime_enable_disc_patches();
    std::string error = "x";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mod_runtime_clear_for_netplay(&error));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "corvantis: mods cleared for netplay (vanilla session)\n");
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(runtime_state().plan.ok);
    EXPECT_FALSE(runtime_state().disc_patches_enabled);
    // The entry address would have applied the plan's write, so the empty memory shows that the
    // plan is really gone.
    mod_runtime_on_dispatch(0x80010000);
    EXPECT_TRUE(g_ram.empty());
}

TEST_F(Runtime, EntryAddressAppliesInAnySegment) {
    ASSERT_TRUE(init(0x80010000));
    ModResolution plan;
    plan.writes.push_back(main_write(0x80010000, {0, 0}, {7, 8}));
    activate(std::move(plan));
    // Only the entry address itself triggers the writes; four bytes further on nothing happens.
    mod_runtime_on_dispatch(0x80010004);
    EXPECT_TRUE(g_ram.empty());
    testing::internal::CaptureStdout();
    // The same address in another segment: both reduce to 0x00010000, so it counts as the entry.
    mod_runtime_on_dispatch(0xA0010000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "corvantis: applied mod plan f1f1\n");
    EXPECT_EQ(g_ram[0x80010000], 7);
    EXPECT_EQ(g_ram[0x80010001], 8);
    // Stores use the address from the plan, but the marked range is reported without segment bits,
    // once for the whole two-byte write.
    EXPECT_EQ(g_marked, (std::vector<std::pair<uint32_t, uint32_t>>{{0x00010000, 2}}));
    g_ram.clear();
    mod_runtime_on_dispatch(0x80010000);  // once per commit
    EXPECT_TRUE(g_ram.empty());
}

// The dispatcher's trace hook reaches the runtime while it waits for the entry address.
TEST_F(Runtime, DispatchesReachTheEntryHook) {
    ASSERT_TRUE(init(0x80010000));
    ModResolution plan;
    plan.writes.push_back(main_write(0x80010000, {0}, {7}));
    activate(std::move(plan));
    CPUState ctx{};
    testing::internal::CaptureStdout();
    fntrace_record(&ctx, 0x80010000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "corvantis: applied mod plan f1f1\n");
    EXPECT_EQ(g_ram[0x80010000], 7);
}

TEST_F(Runtime, EntryAddressOneBadGuardAppliesNothing) {
    ASSERT_TRUE(init(0x80010000));
    // Breaks the guard of the second write at its second byte, while the first write's guard still
    // matches. Nothing may be stored, so all guards have to be checked before the first store.
    g_ram[0x80020001] = 5;
    ModResolution plan;
    plan.writes.push_back(main_write(0x80010000, {0}, {1}));
    plan.writes.push_back(main_write(0x80020000, {0, 0}, {2, 2}));
    activate(std::move(plan));
    testing::internal::CaptureStderr();
    mod_runtime_on_dispatch(0x80010000);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantis: mod plan f1f1 rejected at 0x80020001 (expected-byte guard failed; booting unmodified)\n");
    // The one entry is the byte seeded above.
    EXPECT_EQ(g_ram.size(), 1u);
    // A rejected plan counts as done too, so later dispatches do not try it again.
    EXPECT_TRUE(runtime_state().main_writes_done);
}

TEST_F(Runtime, EntryAddressWithoutWritesOnlyMarksDone) {
    ASSERT_TRUE(init(0x80010000));
    // An empty plan has nothing to report, so the entry address sets the flag without printing.
    activate(ModResolution());
    testing::internal::CaptureStdout();
    mod_runtime_on_dispatch(0x80010000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(runtime_state().main_writes_done);
}

TEST_F(Runtime, StateLoadBeforeEntryWithPlannedBytesReapplies) {
    ASSERT_TRUE(init(0x80010000));
    // The first byte already holds its replacement and the second still reads as the stock 0. Both
    // are accepted, so a loaded state may mix planned and stock bytes.
    g_ram[0x80010000] = 1;  // saved with the plan applied
    ModResolution plan;
    plan.writes.push_back(main_write(0x80010000, {0, 0}, {1, 2}));
    activate(std::move(plan));
    testing::internal::CaptureStdout();
    mod_runtime_on_savestate_loaded();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "corvantis: reapplied mod plan f1f1 after savestate restore\n");
    EXPECT_EQ(g_ram[0x80010001], 2);
    EXPECT_TRUE(runtime_state().main_writes_done);
}

TEST_F(Runtime, StateLoadWithForeignBytesAppliesNothing) {
    ASSERT_TRUE(init(0x80010000));
    ModResolution plan;
    plan.writes.push_back(main_write(0x80010000, {0, 0}, {1, 2}));
    activate(std::move(plan));
    mod_runtime_on_dispatch(0x80010000);  // applied
    // 9 is neither the stock 0 nor the planned 1, so the whole write is refused, although the
    // second byte is stock.
    g_ram[0x80010000] = 9;                // a state from another build
    g_ram[0x80010001] = 0;
    testing::internal::CaptureStderr();
    mod_runtime_on_savestate_loaded();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantis: mod plan f1f1 rejected after savestate restore at 0x80010000 (expected-byte guard failed)\n");
    EXPECT_EQ(g_ram[0x80010001], 0);
    // The flag was set by the dispatch above. Clearing it lets a later dispatch of the entry
    // address check the guards again.
    EXPECT_FALSE(runtime_state().main_writes_done);
}

TEST_F(Runtime, RejectedPlanStaysUnappliedAfterStateLoad) {
    ASSERT_TRUE(init(0x80010000));
    // Fails the guard, which expects 0, so the dispatch below rejects the plan.
    g_ram[0x80010000] = 5;
    ModResolution plan;
    plan.writes.push_back(main_write(0x80010000, {0}, {1}));
    activate(std::move(plan));
    testing::internal::CaptureStderr();
    mod_runtime_on_dispatch(0x80010000);
    testing::internal::GetCapturedStderr();
    g_ram[0x80010000] = 0;  // even a stock-looking state gets no unguarded write
    mod_runtime_on_savestate_loaded();
    EXPECT_EQ(g_ram[0x80010000], 0);
}

namespace {

// A blank raw sector in which byte 18 tells the two forms apart: bit 0x20 is set for form 2 only.
Bytes raw_sector(bool form2) {
    Bytes s(2352, 0);
    s[15] = 2;
    s[18] = form2 ? 0x20 : 0x08;
    return s;
}

}  // namespace

TEST_F(Runtime, SectorHookForm1AndForm2) {
    ASSERT_TRUE(init());
    ModResolution plan;
    // Both edits land in sector 3: the overlay at user byte 10, the write at raw byte 100.
    plan.overlays.push_back(overlay(ModPatchTarget::disc_user, 2048 * 3 + 10, {0xAA, 0xBB}));
    plan.writes.push_back(disc_write(ModPatchTarget::disc_raw, 2352 * 3 + 100, {0}, {0xCC}));
    activate(std::move(plan));
    Bytes before = raw_sector(false);
    mod_runtime_patch_disc_sector(3, 1, before.data(), 2352);
    EXPECT_EQ(before, raw_sector(false));  // not enabled yet
    mod_runtime_enable_disc_patches();

    Bytes form1 = raw_sector(false);
    mod_runtime_patch_disc_sector(3, 1, form1.data(), 2352);
    // User data starts 24 bytes into a raw form 1 sector, so user byte 10 shows up at raw byte 34.
    EXPECT_EQ(form1[24 + 10], 0xAA);
    EXPECT_EQ(form1[24 + 11], 0xBB);
    EXPECT_EQ(form1[100], 0xCC);

    Bytes form2 = raw_sector(true);
    mod_runtime_patch_disc_sector(3, 1, form2.data(), 2352);
    // On a form 2 sector the user overlay is skipped and only the raw write applies. Comparing the
    // whole sector also catches stray changes elsewhere.
    Bytes expected = raw_sector(true);
    expected[100] = 0xCC;
    EXPECT_EQ(form2, expected);

    Bytes user(2048, 0);
    // A 2048-byte read has no header in front, so user offsets apply without the shift of 24.
    mod_runtime_patch_disc_sector(3, 0, user.data(), 2048);
    EXPECT_EQ(user[10], 0xAA);
    EXPECT_EQ(user[100], 0);  // a raw write never shows in user reads
}

TEST_F(Runtime, SectorHookOverlaySpanningTwoSectors) {
    ASSERT_TRUE(init());
    ModResolution plan;
    // Covers raw bytes 2350 to 2353, two on each side of the sector boundary at 2352. Each sector
    // is patched by its own call, so the second has to start at payload byte 2 and buffer byte 0.
    plan.overlays.push_back(overlay(ModPatchTarget::disc_raw, 2350, {1, 2, 3, 4}));
    activate(std::move(plan));
    mod_runtime_enable_disc_patches();
    Bytes s0(2352, 0), s1(2352, 0);
    mod_runtime_patch_disc_sector(0, 1, s0.data(), 2352);
    mod_runtime_patch_disc_sector(1, 1, s1.data(), 2352);
    EXPECT_EQ(s0[2350], 1);
    EXPECT_EQ(s0[2351], 2);
    EXPECT_EQ(s1[0], 3);
    EXPECT_EQ(s1[1], 4);
}

TEST_F(Runtime, SectorGuardFailureStopsAllDiscPatching) {
    ASSERT_TRUE(init());
    ModResolution plan;
    // The guard wants 7 but the buffer holds 0, so the plan fails on the first sector read.
    plan.writes.push_back(disc_write(ModPatchTarget::disc_user, 5, {7}, {8}));
    plan.overlays.push_back(overlay(ModPatchTarget::disc_user, 2048 + 1, {9}));
    activate(std::move(plan));
    mod_runtime_enable_disc_patches();
    Bytes s0(2048, 0);
    testing::internal::CaptureStderr();
    mod_runtime_patch_disc_sector(0, 0, s0.data(), 2048);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantis: disc mod plan f1f1 rejected at LBA 0+5 (expected-byte guard failed; disc overlay disabled)\n");
    EXPECT_EQ(s0, Bytes(2048, 0));
    // The overlay would put 9 at byte 1 of this sector and has no guard of its own. The byte
    // staying 0 shows that one failed guard turns off patching for the later sectors as well.
    Bytes s1(2048, 0);
    mod_runtime_patch_disc_sector(1, 0, s1.data(), 2048);
    EXPECT_EQ(s1[1], 0);
}
