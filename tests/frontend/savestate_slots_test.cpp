/*
 * Exercises the save-state slot layer on real files: path naming, queued requests, thumbnails, the
 * one-time sorting of old states into BIOS folders, and states passed as raw bytes. A request only
 * marks work as pending; savestate_poll carries it out and leaves the outcome in the take_*
 * results and the status JSON. Configuration, pending work and counters are shared by the whole
 * process, so each test begins and ends with savestate_reset_for_tests and has to configure before
 * slots are usable. Temp folders carry the process id, which keeps parallel runs apart.
 */
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(SaveStateSlots, NamingWithTokenAndDiscScope)
{
    savestate_reset_for_tests();
    fs::path root = fs::temp_directory_path() / ("corv_slots_" + std::to_string(getpid()));
    // The two trailing slashes must be dropped, because the path checks below compare text and
    // expect a single separator before the BIOS folder.
    savestate_configure((root.string() + "//").c_str(), 1, 0x80010000, "zozodira", 0);
    EXPECT_TRUE(fs::is_directory(root / "zozodira"));
    char path[600];
    ASSERT_EQ(savestate_slot_path(3, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), (root / "zozodira" / "state_80010000_slot03.pst").string());
    // A non-zero scope puts a disc token between the entry address and the slot number; scope 0,
    // set again below, goes with names that have no token.
    savestate_set_disc_scope(2);
    ASSERT_EQ(savestate_slot_path(11, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), (root / "zozodira" / "state_80010000_disc2_slot11.pst").string());
    // Slots run from 0 to 11, so 12 is the first one refused.
    EXPECT_EQ(savestate_slot_path(12, path, sizeof path), 0);
    EXPECT_EQ(savestate_slot_exists(3), 0);
    savestate_set_disc_scope(0);
    fs::remove_all(root);

    // With an empty folder and no BIOS name the path is a bare file name, relative to the working
    // directory.
    savestate_configure("", 1, 0x80012345, nullptr, 0);
    ASSERT_EQ(savestate_slot_path(0, path, sizeof path), 1);
    EXPECT_STREQ(path, "state_80012345_slot00.pst");
    savestate_reset_for_tests();
}

TEST(SaveStateSlots, RequestsAndStatus)
{
    savestate_reset_for_tests();
    char json[200];
    EXPECT_EQ(savestate_request_save(1), 0);  // not configured
    savestate_configure("", 1, 0x80010000, nullptr, 0);
    // A refused request leaves no trace: nothing is pending and last_slot keeps its initial -1.
    EXPECT_EQ(savestate_request_save(12), 0);
    EXPECT_EQ(savestate_pending(), 0);
    savestate_status_json(json, sizeof json);
    EXPECT_STREQ(json, "\"generation\":0,\"pending\":0,\"last_ok\":0,\"last_op\":\"save\",\"last_slot\":-1");
    EXPECT_EQ(savestate_request_save(5), 1);
    EXPECT_EQ(savestate_pending(), 1);
    // Accepting a request records its slot at once, while generation stays 0 because no poll has
    // finished an operation yet.
    savestate_status_json(json, sizeof json);
    EXPECT_STREQ(json, "\"generation\":0,\"pending\":1,\"last_ok\":0,\"last_op\":\"save\",\"last_slot\":5");
    savestate_reset_for_tests();
}

TEST(SaveStateThumbnail, WrittenReadAndSized)
{
    savestate_reset_for_tests();
    fs::path root = fs::temp_directory_path() / ("corv_thumb_" + std::to_string(getpid()));
    savestate_configure(root.c_str(), 1, 0x80010000, "scph1001", 0);
    static uint32_t px[THUMB_WIDTH * THUMB_HEIGHT];
    // The caller's dimensions must match the stored ones exactly; 127 is one column short and is
    // refused whether or not a file exists.
    EXPECT_EQ(savestate_read_thumb(2, px, 127, 96), 0);
    EXPECT_EQ(savestate_read_thumb(2, px, 128, 96), 0);  // no file yet
    ASSERT_EQ(savestate_capture_thumb(2), 1);
    fs::path file = root / "scph1001" / "state_80010000_slot02.thumb";
    // 128 x 96 pixels of 4 bytes make 49152, and 12 more bytes precede or follow them in the file,
    // giving 49164.
    EXPECT_EQ(fs::file_size(file), 49164u);
    ASSERT_EQ(savestate_read_thumb(2, px, 128, 96), 1);
    // The top byte is alpha, so every pixel must come back fully opaque.
    for (uint32_t p : px)
        ASSERT_EQ(p >> 24, 0xFFu);
    fs::resize_file(file, 49000);  // truncated file refused
    EXPECT_EQ(savestate_read_thumb(2, px, 128, 96), 0);
    fs::remove_all(root);
    savestate_reset_for_tests();
}

TEST(SaveStatePoll, SaveThenLoadThroughSlot)
{
    savestate_reset_for_tests();
    fs::path root = fs::temp_directory_path() / ("corv_poll_" + std::to_string(getpid()));
    savestate_configure(root.c_str(), 7, 0x80010000, "scph1001", 0);
    CPUState ctx{};
    ctx.pc = 0x80020000;
    ctx.gpr[2] = 42;
    ASSERT_EQ(savestate_request_save(4), 1);
    savestate_poll(&ctx, 0x80030000);  // the hint comes first
    EXPECT_EQ(savestate_pending(), 0);
    // ctx.pc held 0x80020000, yet the hint 0x80030000 is what gets saved, and the load below
    // resumes there.
    EXPECT_EQ(savestate_last_save_pc(), 0x80030000u);
    EXPECT_EQ(savestate_slot_exists(4), 1);
    EXPECT_TRUE(fs::exists(root / "scph1001" / "state_80010000_slot04.thumb"));

    CPUState back{};
    ASSERT_EQ(savestate_request_load(4), 1);
    // On a load the hint plays no part in the result: back.pc becomes the saved 0x80030000, not
    // 0x80040000.
    savestate_poll(&back, 0x80040000);
    EXPECT_EQ(savestate_take_load_completed(), 1);
    EXPECT_EQ(back.pc, 0x80030000u);
    EXPECT_EQ(back.gpr[2], 42u);

    // A damaged slot file is refused and the context is untouched.
    fs::resize_file(root / "scph1001" / "state_80010000_slot04.pst", 1000);
    CPUState keep{};
    // 9 differs from the 42 in the file, so even a partial restore from the damaged state would
    // show up.
    keep.gpr[2] = 9;
    ASSERT_EQ(savestate_request_load(4), 1);
    savestate_poll(&keep, 0x80040000);
    EXPECT_EQ(savestate_take_load_failed(), 1);
    EXPECT_EQ(keep.gpr[2], 9u);
    char json[200];
    savestate_status_json(json, sizeof json);
    // Generation 3 counts the save, the good load and the refused load: a failed operation
    // advances it too.
    EXPECT_STREQ(json, "\"generation\":3,\"pending\":0,\"last_ok\":0,\"last_op\":\"load\",\"last_slot\":4");
    fs::remove_all(root);
    savestate_reset_for_tests();
}

TEST(SaveStatePoll, SaveWithoutSafePcDefersThenFails)
{
    savestate_reset_for_tests();
    savestate_configure("", 7, 0x80010000, nullptr, 0);
    CPUState ctx{};  // pc 0, ra 0: no candidate
    ASSERT_EQ(savestate_request_save(1), 1);
    ASSERT_EQ(savestate_request_load(2), 1);
    savestate_poll(&ctx, 0);
    // Both a save and a load are queued here, so pending is a yes/no flag and not a count.
    EXPECT_EQ(savestate_pending(), 1);
    EXPECT_EQ(savestate_take_load_failed(), 0);  // the load waits behind the deferred save
    // A save without a resume address is retried on later polls until it gives up. The loop stops
    // at the first reported failure, and 400 turns of 10 ms bound the wait at roughly four seconds
    // plus polling time.
    for (int i = 0; i < 400 && savestate_take_save_failed() == 0; ++i) {
        platform::sleep_ms(10);
        savestate_poll(&ctx, 0);
    }
    // The loop exits right after the poll that gave up the save, without another poll, so that
    // same poll must also have run the waiting load.
    EXPECT_EQ(savestate_pending(), 0);
    EXPECT_EQ(savestate_take_load_failed(), 1);  // no slot file in the working folder
    savestate_reset_for_tests();
}

namespace {

// ASSERT_NE needs a function returning void, and a failure leaves only this helper while the
// calling test carries on. The parent folder must already exist.
void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A 12-byte legacy header: magic, version, BIOS word sum.
std::vector<uint8_t> legacy_header(uint32_t wordsum)
{
    std::vector<uint8_t> h;
    // Each word is stored lowest byte first, so 0xC0FFEE becomes EE FF C0 00.
    for (uint32_t w : {SAVESTATE_MAGIC, SAVESTATE_VERSION, wordsum})
        for (int i = 0; i < 4; ++i) h.push_back(uint8_t(w >> (8 * i)));
    return h;
}

}  // namespace

TEST(SaveStateSlots, LegacyStatesMoveOnceIntoBiosFolders)
{
    savestate_reset_for_tests();
    fs::path root = fs::temp_directory_path() / ("corv_migrate_" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since an old marker file
    // would stop the migration.
    fs::remove_all(root);
    fs::create_directories(root / "scph1001");
    struct Case {
        const char* name;
        uint32_t wordsum;
        const char* lands_in;  // "" stays in the root
    };
    // The word sum in the header picks the folder: 0xC0FFEE equals the sum given to
    // savestate_configure and goes to zozodira, while 0x1234 differs and goes to scph1001. The
    // files hold nothing after the header, so that alone must be enough to sort them.
    const Case cases[] = {
        {"state_1A2B_slot07.pst", 0xC0FFEE, "zozodira"},
        {"state_80010000_slot00.pst", 0x1234, "scph1001"},
        {"state_1A2B_slot7.pst", 0xC0FFEE, ""},       // one slot digit
        {"state_123456789_slot01.pst", 0xC0FFEE, ""},  // nine hex digits
        {"state_ABCD_slot02.pst", 0x1234, ""},         // a file of that name already exists there: skipped
    };
    for (const Case& c : cases) write_bytes(root / c.name, legacy_header(c.wordsum));
    write_bytes(root / "scph1001" / "state_ABCD_slot02.pst", {1});
    ::testing::internal::CaptureStdout();
    savestate_configure(root.c_str(), 1, 0x80010000, "zozodira", 0xC0FFEE);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The first two cases are moved and the name collision is the one skipped; the two badly
    // formed names count in neither number.
    EXPECT_EQ(out, "corvantis: savestate BIOS isolate — migrated 2 legacy .pst (skipped 1) under " + root.string() + "\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(fs::exists((c.lands_in[0] ? root / c.lands_in : root) / c.name));
    }
    std::ifstream marker(root / ".pst_bios_isolated");
    std::string text((std::istreambuf_iterator<char>(marker)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "corvantis-pst-bios-isolated-v1\nmoved=2\nskipped=1\n");

    // The second start finds the marker and moves nothing.
    write_bytes(root / "state_9_slot03.pst", legacy_header(0xC0FFEE));
    ::testing::internal::CaptureStdout();
    savestate_configure(root.c_str(), 1, 0x80010000, "zozodira", 0xC0FFEE);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(fs::exists(root / "state_9_slot03.pst"));

    // With a disc scope, states named without a disc token are pointed out.
    write_bytes(root / "zozodira" / "state_80010000_disc1_slot00.pst", {1});
    savestate_set_disc_scope(1);
    ::testing::internal::CaptureStdout();
    savestate_configure(root.c_str(), 1, 0x80010000, "zozodira", 0xC0FFEE);
    // The one state counted is state_1A2B_slot07.pst, moved into this folder by the first start;
    // the file with the disc1 token is not counted.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "corvantis: 1 savestate(s) in " + (root / "zozodira").string() +
                  " predate per-disc naming and are not listed; nothing in them says which disc they were taken on, "
                  "so rename with the disc token to use one.\n");
    fs::remove_all(root);
    savestate_reset_for_tests();
}

TEST(SaveStateSlots, SlotBytesBlobLoadsAndCompatibility)
{
    savestate_reset_for_tests();
    char reason[64] = "";
    EXPECT_EQ(savestate_slot_compatible(0, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "not_configured");
    EXPECT_EQ(savestate_request_load_blob_protocol(reinterpret_cast<const uint8_t*>("x"), 1), 0);

    fs::path root = fs::temp_directory_path() / ("corv_blob_" + std::to_string(getpid()));
    fs::remove_all(root);
    savestate_configure(root.c_str(), 7, 0x80010000, "scph1001", 0);
    EXPECT_EQ(savestate_slot_compatible(1, reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "missing");

    CPUState ctx{};
    ctx.pc = 0x80020000;
    ctx.gpr[3] = 77;
    uint8_t* state = nullptr;
    size_t size = 0;
    // The call allocates the buffer and the caller must free it, which is done before the pointer
    // is reused further down.
    ASSERT_EQ(boot_state_save_buffer(&ctx, 7, 0x80010000, &state, &size), 1);

    // Slot bytes are written directly, without a request or a poll, and must read back unchanged.
    ASSERT_EQ(savestate_write_slot(1, state, size), 1);
    EXPECT_EQ(savestate_slot_compatible(1, reason, sizeof reason), 1);
    int64_t mtime = 0;
    EXPECT_EQ(savestate_slot_mtime(1, &mtime), 1);
    EXPECT_GT(mtime, 0);
    uint8_t* back = nullptr;
    size_t back_size = 0;
    ASSERT_EQ(savestate_read_slot(1, &back, &back_size), 1);
    EXPECT_EQ(back_size, size);
    EXPECT_EQ(std::memcmp(back, state, size), 0);
    std::free(back);
    // Both an out-of-range slot and a zero length are refused.
    EXPECT_EQ(savestate_write_slot(12, state, size), 0);
    EXPECT_EQ(savestate_write_slot(1, state, 0), 0);

    // A queued blob is loaded by the next poll.
    ASSERT_EQ(savestate_request_load(5), 1);
    ASSERT_EQ(savestate_request_load_blob_protocol(state, size), 1);
    CPUState restored{};
    ::testing::internal::CaptureStderr();
    savestate_poll(&restored, 0x80040000);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("savestate: LOADED slot 0 -> resuming pc=0x80020000"),
              std::string::npos);
    EXPECT_EQ(restored.gpr[3], 77u);
    EXPECT_EQ(savestate_take_load_completed(), 1);

    // A damaged blob fails with its own line; the status keeps the last recorded slot.
    state[size / 2] ^= 0xFF;
    ASSERT_EQ(savestate_request_load_blob_protocol(state, size), 1);
    ::testing::internal::CaptureStderr();
    savestate_poll(&restored, 0x80040000);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("savestate: LOAD FAILED blob (" + std::to_string(size) +
                                                            " bytes, entry=80010000)"),
              std::string::npos);
    EXPECT_EQ(savestate_take_load_failed(), 1);
    char json[200];
    savestate_status_json(json, sizeof json);
    EXPECT_STREQ(json, "\"generation\":2,\"pending\":0,\"last_ok\":0,\"last_op\":\"load\",\"last_slot\":5");
    std::free(state);

    // A state that would resume at the exception vector is refused after the restore.
    ctx.pc = 0x80000080;
    ASSERT_EQ(boot_state_save_buffer(&ctx, 7, 0x80010000, &state, &size), 1);
    ASSERT_EQ(savestate_request_load_blob_protocol(state, size), 1);
    ::testing::internal::CaptureStderr();
    savestate_poll(&restored, 0x80040000);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "savestate: LOAD FAILED slot 0 — resume pc=0x80000080 (null/undispatchable) [blob]"),
              std::string::npos);
    EXPECT_EQ(savestate_take_load_failed(), 1);
    std::free(state);

    // A slot whose folder cannot be made is not written.
    savestate_reset_for_tests();
    // A plain file used as a parent makes folder creation fail even for a user whom permissions
    // would not stop.
    write_bytes(root / "plain_file", {1});
    savestate_configure((root / "plain_file" / "sub").c_str(), 7, 0x80010000, nullptr, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(savestate_write_slot(0, reinterpret_cast<const uint8_t*>("abc"), 3), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("savestate: write_slot"), std::string::npos);
    fs::remove_all(root);
    savestate_reset_for_tests();
}
