#include "frontend/frontend.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(SaveStateSlots, NamingWithTokenAndDiscScope)
{
    savestate_reset_for_tests();
    fs::path root = fs::temp_directory_path() / ("corv_slots_" + std::to_string(getpid()));
    savestate_configure((root.string() + "//").c_str(), 1, 0x80010000, "zozodira", 0);
    EXPECT_TRUE(fs::is_directory(root / "zozodira"));
    char path[600];
    ASSERT_EQ(savestate_slot_path(3, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), (root / "zozodira" / "state_80010000_slot03.pst").string());
    savestate_set_disc_scope(2);
    ASSERT_EQ(savestate_slot_path(11, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), (root / "zozodira" / "state_80010000_disc2_slot11.pst").string());
    EXPECT_EQ(savestate_slot_path(12, path, sizeof path), 0);
    EXPECT_EQ(savestate_slot_exists(3), 0);
    savestate_set_disc_scope(0);
    fs::remove_all(root);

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
    EXPECT_EQ(savestate_request_save(12), 0);
    EXPECT_EQ(savestate_pending(), 0);
    savestate_status_json(json, sizeof json);
    EXPECT_STREQ(json, "\"generation\":0,\"pending\":0,\"last_ok\":0,\"last_op\":\"save\",\"last_slot\":-1");
    EXPECT_EQ(savestate_request_save(5), 1);
    EXPECT_EQ(savestate_pending(), 1);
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
    EXPECT_EQ(savestate_read_thumb(2, px, 127, 96), 0);
    EXPECT_EQ(savestate_read_thumb(2, px, 128, 96), 0);  // no file yet
    ASSERT_EQ(savestate_capture_thumb(2), 1);
    fs::path file = root / "scph1001" / "state_80010000_slot02.thumb";
    EXPECT_EQ(fs::file_size(file), 49164u);
    ASSERT_EQ(savestate_read_thumb(2, px, 128, 96), 1);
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
    EXPECT_EQ(savestate_last_save_pc(), 0x80030000u);
    EXPECT_EQ(savestate_slot_exists(4), 1);
    EXPECT_TRUE(fs::exists(root / "scph1001" / "state_80010000_slot04.thumb"));

    CPUState back{};
    ASSERT_EQ(savestate_request_load(4), 1);
    savestate_poll(&back, 0x80040000);
    EXPECT_EQ(savestate_take_load_completed(), 1);
    EXPECT_EQ(back.pc, 0x80030000u);
    EXPECT_EQ(back.gpr[2], 42u);

    // A damaged slot file is refused and the context is untouched.
    fs::resize_file(root / "scph1001" / "state_80010000_slot04.pst", 1000);
    CPUState keep{};
    keep.gpr[2] = 9;
    ASSERT_EQ(savestate_request_load(4), 1);
    savestate_poll(&keep, 0x80040000);
    EXPECT_EQ(savestate_take_load_failed(), 1);
    EXPECT_EQ(keep.gpr[2], 9u);
    char json[200];
    savestate_status_json(json, sizeof json);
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
    EXPECT_EQ(savestate_pending(), 1);
    EXPECT_EQ(savestate_take_load_failed(), 0);  // the load waits behind the deferred save
    for (int i = 0; i < 400 && savestate_take_save_failed() == 0; ++i) {
        platform::sleep_ms(10);
        savestate_poll(&ctx, 0);
    }
    EXPECT_EQ(savestate_pending(), 0);
    EXPECT_EQ(savestate_take_load_failed(), 1);  // no slot file in the working folder
    savestate_reset_for_tests();
}
