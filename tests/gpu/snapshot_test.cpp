/*
 * Checks that the GPU state survives a trip through its byte record. take() captures the record
 * and dump() renders the live state as text; the restore tests save, wipe the state with gpu_init,
 * read the record back, and then compare or send more words to see the interrupted command go on.
 * Where backend calls are compared, g_rec is cleared just before the step under test.
 */
#include "gpu/gpu_state.h"
#include "gpu_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class Snapshot : public GpuTest {};

std::vector<uint8_t> take()
{
    std::vector<uint8_t> bytes(gpu_snapshot_bytes());
    gpu_snapshot_write(bytes.data());
    return bytes;
}

std::string dump()
{
    std::vector<char> text(8192);
    gpu_cosim_dump(text.data(), static_cast<int32_t>(text.size()));
    return text.data();
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    // Assembled byte by byte because fields may sit at unaligned offsets such as 226. The top byte
    // is cast first, since shifting a value of 0x80 or more by 24 would overflow int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST_F(Snapshot, RecordLayoutAndRoundTrip)
{
    EXPECT_EQ(gpu_snapshot_bytes(), 288u);
    // Area corners and the offset pack x in the low bits and y above it. The offset is signed in
    // 11 bits, so 0x7FE means -2.
    gp0({0xE1000123, 0xE2000ABC, 0xE3000000 | (4 << 10) | 3, 0xE4000000 | (200 << 10) | 300,
         0xE5000000 | (0x7FFu << 11) | 0x7FE, 0xE6000001});
    gp1({0x05000000 | 64 | (8 << 10), 0x08000011});
    // Opens a flat polyline with a single vertex, leaving it unfinished in the record. Red 0x34
    // and green 0x12 drop to 6 and 2 in five bits, giving 2 << 5 | 6 = 0x46; x 7 with offset -2
    // gives 5.
    gp0({0x48001234, vtx(7, 9)});
    std::vector<uint8_t> bytes = take();
    const std::string before = dump();
    EXPECT_EQ(le32(bytes, 0), 3u) << "texpage_x";
    EXPECT_EQ(le32(bytes, 28), 0xABCu) << "texture_window_value";
    EXPECT_EQ(le32(bytes, 64), 0xFFFFFFFEu) << "draw_offset_x";
    EXPECT_EQ(le32(bytes, 112), 64u) << "display_area_x";
    EXPECT_EQ(le32(bytes, 140), 3u) << "gp0_state: flat polyline";
    EXPECT_EQ(bytes[224] | bytes[225] << 8, 0x0046) << "polyline_color, two bytes";
    EXPECT_EQ(le32(bytes, 226), 5u) << "polyline_prev_x after the offset";

    gpu_init();
    // Makes sure the reset really changed the state, or the equality after the read would prove
    // nothing.
    EXPECT_NE(dump(), before);
    ASSERT_EQ(gpu_snapshot_read(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(take(), bytes);
}

TEST_F(Snapshot, WrongSizesAndNullBuffersAreRefused)
{
    gp0({0xE5000000 | 9});
    std::vector<uint8_t> bytes = take();
    // The live offset now differs from the recorded 9, so a refused read that still applied some
    // of the record would show in the dump.
    gp0({0xE5000000 | 1});
    const std::string before = dump();
    g_rec.clear();
    // Grows the buffer to 289 bytes so that the oversized read still has that many bytes behind
    // it.
    bytes.push_back(0);
    EXPECT_EQ(gpu_snapshot_read(bytes.data(), 289), 0);
    EXPECT_EQ(gpu_snapshot_read(bytes.data(), 287), 0);
    EXPECT_EQ(gpu_snapshot_read(nullptr, 288), 0);
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(g_rec.calls.empty());
}

// The backend only knows what it was last sent, so a restore hands it the restored drawing state.
TEST_F(Snapshot, ReadPushesTheRestoredDrawingStateToTheBackend)
{
    gp0({0xE3000000 | (2 << 10) | 1, 0xE4000000 | (20 << 10) | 10, 0xE6000003, 0xE2000055, 0xE1000040});
    // Opens a semi-transparent polyline, so the restored command brings flag 1 together with mode
    // 2, which comes from bits 5 and 6 of 0xE1000040.
    gp0({0x4A000000, vtx(0, 0)});
    std::vector<uint8_t> bytes = take();
    gpu_init();
    g_rec.clear();
    ASSERT_EQ(gpu_snapshot_read(bytes.data(), 288), 1);
    const std::vector<std::string> expected = {call("set_draw_area", 1, 2, 10, 20), call("set_mask_bits", 1, 1),
                                               call("set_texture_window", 0x55),
                                               call("set_semi_transparency", 1, 2),
                                               call("wide_disable_target")};
    EXPECT_EQ(g_rec.calls, expected);
}

TEST_F(Snapshot, HalfDoneTransferContinuesAfterARestore)
{
    // Four pixels need two data words, but only the first is sent, so the record is taken with
    // pixels 1 and 2 in and 3 and 4 still due.
    gp0({0xA0000000, vtx(100, 50), (1u << 16) | 4, 0x00020001});
    std::vector<uint8_t> bytes = take();
    gpu_init();
    ASSERT_EQ(gpu_snapshot_read(bytes.data(), 288), 1);
    g_rec.clear();
    gp0({0x00040003});
    EXPECT_EQ(g_rec.named("vram_transfer_in"), (std::vector<std::string>{call("vram_transfer_in", 100, 50, 4, 1)}));
    EXPECT_EQ(gpu_get_vram()[50 * 1024 + 103], 4);
}

TEST_F(Snapshot, PolylineContinuesFromTheRestoredVertex)
{
    full_draw_area();
    // Stops after the second colour, with its vertex still owed. The line can only be drawn if the
    // first vertex, its colour 0x1F and the pending colour 0x3E0 all come back.
    gp0({0x580000FF, vtx(1, 2), 0x0000FF00});
    std::vector<uint8_t> bytes = take();
    gpu_init();
    ASSERT_EQ(gpu_snapshot_read(bytes.data(), 288), 1);
    g_rec.clear();
    gp0({vtx(5, 6), 0x50005000});
    EXPECT_EQ(g_rec.draws(), (std::vector<std::string>{call("draw_shaded_line", 1, 2, 0x1F, 5, 6, 0x3E0)}));
}

TEST_F(Snapshot, CosimDumpFormatting)
{
    gp0({0xE5000000 | 0x7FF});
    const std::string text = dump();
    EXPECT_EQ(text.rfind(" texpage_x 0 texpage_y 0", 0), 0u);
    EXPECT_NE(text.find(" draw_offset_x ffffffff "), std::string::npos);
    EXPECT_NE(text.find(" gp0_next_source_addr ffffffff "), std::string::npos);
    EXPECT_NE(text.find(" gp0_cmd_buf15 00000000 gp0_words_collected 1"), std::string::npos);
    EXPECT_NE(text.find(" vram_read_row 0\n"), std::string::npos);
    EXPECT_EQ(text.find("s_d24"), std::string::npos);

    char small[16];
    // Filled with a non-zero byte so that the terminator has to come from the dump itself.
    std::memset(small, 'x', sizeof small);
    gpu_cosim_dump(small, 1);
    EXPECT_STREQ(small, "");
    // " texpage_x 0" takes 12 characters; with one byte kept for the terminator, the remaining 3
    // cannot hold the next piece.
    gpu_cosim_dump(small, 16);
    EXPECT_STREQ(small, " texpage_x 0") << "stops before the piece that does not fit";
    gpu_cosim_dump(nullptr, 16);
}

} // namespace
