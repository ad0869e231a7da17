// MDEC ports: status word, control reset, output words and underflows, narrow writes,
// the bulk DMA input path, the recent-movie test and the snapshot.
#include "core/core.h"
#include "devices/devices.h"
#include "devices/mdec_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t DATA = 0x1F801820;
constexpr uint32_t CTRL = 0x1F801824;

class MdecPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        psx_cycle_count = 10000000;
        mdec_init();
    }

    MdecDebugState state()
    {
        MdecDebugState s;
        mdec_debug_get_state(&s);
        return s;
    }

    // Puts bytes in the output buffer as a decode would.
    void set_output(std::vector<uint8_t> bytes)
    {
        ASSERT_TRUE(mdec::grow_output(uint32_t(bytes.size())));
        std::memcpy(mdec::g_mdec.output, bytes.data(), bytes.size());
        mdec::g_mdec.output_size = uint32_t(bytes.size());
        mdec::g_mdec.output_pos = 0;
    }

    // A colour decode of one macroblock of DC-only blocks (512 bytes of 15-bit output).
    void decode_one_macroblock()
    {
        mdec_write(DATA, 0x38000006); // decode 6 words, depth 3
        for (int i = 0; i < 6; ++i)
            mdec_write(DATA, 0xFE000000);
    }

    std::vector<uint8_t> snapshot()
    {
        std::vector<uint8_t> buf(mdec_snapshot_bytes());
        mdec_snapshot_write(buf.data());
        return buf;
    }
};

TEST_F(MdecPorts, StatusAfterResetAndWhileCollecting)
{
    mdec_write(CTRL, 0x80000000);
    EXPECT_EQ(mdec_read(CTRL), 0x8604FFFFu);
    mdec_write(CTRL, 0xC0000000);
    EXPECT_EQ(mdec_read(CTRL), 0x9604FFFFu);

    mdec_write(DATA, 0x20000002); // decode 2 words: 4 halfwords to collect
    uint32_t s = mdec_read(CTRL);
    EXPECT_EQ(s & 0x30000000, 0x30000000u);
    EXPECT_EQ(s & 0xFFFF, 1u);
    mdec_write(DATA, 0xFE00FE00);
    EXPECT_EQ(mdec_read(CTRL) & 0xFFFF, 0u);
    EXPECT_EQ(state().last_status, mdec_read(CTRL));

    // The control reset keeps the tables and the decode count.
    mdec::g_mdec.luma_q[3] = 9;
    int decodes = mdec_get_decode_count();
    mdec_write(CTRL, 0x80000000);
    EXPECT_EQ(state().busy, 0u);
    EXPECT_EQ(mdec::g_mdec.luma_q[3], 9);
    EXPECT_EQ(mdec_get_decode_count(), decodes);
}

TEST_F(MdecPorts, StatusWithOutputPending)
{
    mdec_write(CTRL, 0x20000000); // DMA out enabled
    decode_one_macroblock();
    uint32_t s = mdec_read(CTRL);
    EXPECT_EQ(s >> 27, 0x9u); // bit 30 and bit 27, no bits 31, 29 or 28
    EXPECT_EQ(mdec_dma_read_ready(), 1);
    EXPECT_EQ(mdec_dma_write_ready(), 0);
}

TEST_F(MdecPorts, OutputWordsAndUnderflows)
{
    EXPECT_EQ(mdec_read(DATA), 0u);
    EXPECT_EQ(state().dma_read_underflows, 1u);

    set_output({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(mdec_read(DATA), 0x04030201u);
    EXPECT_EQ(mdec_read(DATA), 0x00000605u);
    EXPECT_EQ(state().output_size, 0u);
    EXPECT_EQ(state().output_pos, 0u);
    EXPECT_EQ(mdec_dma_read_ready(), 0);
    EXPECT_EQ(state().dma_out_words, 3u);

    set_output({1, 2, 3, 4, 5, 6, 7, 8, 9});
    uint32_t words[8];
    EXPECT_EQ(mdec_dma_read_words(words, 8), 3u);
    EXPECT_EQ(words[2], 9u);
    EXPECT_EQ(state().dma_read_underflows, 1u);
}

TEST_F(MdecPorts, NarrowDataWriteDoesNotConsumeOutput)
{
    set_output({1, 2, 3, 4, 5, 6, 7, 8});
    mdec_write_narrow(DATA, 0x0000AB00, 0x0000FF00); // a byte store to 0x1F801821
    EXPECT_EQ(state().output_pos, 0u);
    EXPECT_EQ(state().dma_out_words, 0u);
    EXPECT_EQ(state().command, 0x0000AB00u); // the other lanes carry zeros
    EXPECT_EQ(mdec_read(DATA), 0x04030201u);

    // A halfword store delivers a parameter word with the upper half zero.
    mdec_read(DATA);
    mdec_write(DATA, 0x60000000); // scale upload
    mdec_write_narrow(DATA, 0x00000040, 0x0000FFFF);
    EXPECT_EQ(state().input_count, 2u);
    EXPECT_EQ(mdec::g_mdec.params[0], 0x40);
    EXPECT_EQ(mdec::g_mdec.params[1], 0);

    // A narrow control write leaves the status bits out of the control word.
    mdec_write_narrow(CTRL, 0x00000000, 0x000000FF);
    EXPECT_EQ(state().input_count, 2u); // no reset
}

TEST_F(MdecPorts, BulkInputStopsAtCompletedDecode)
{
    // A decode of 2 words, then a second command that must wait for the output to drain.
    uint32_t words[4] = {0x20000002, 0xFE000000, 0xFE000000, 0x20000001};
    uint8_t bytes[16];
    std::memcpy(bytes, words, sizeof bytes);
    EXPECT_EQ(mdec_dma_write_words(bytes, 4), 3u);
    EXPECT_EQ(state().output_size, 128u); // two monochrome blocks
}

TEST_F(MdecPorts, RecentlyActiveWindows)
{
    EXPECT_EQ(mdec_recently_active(2), 0);
    decode_one_macroblock();
    EXPECT_EQ(mdec_recently_active(0), 1);
    psx_cycle_count += 2 * 338688 + 169344;
    EXPECT_EQ(mdec_recently_active(2), 1);
    psx_cycle_count += 1;
    EXPECT_EQ(mdec_recently_active(2), 0);
    EXPECT_EQ(mdec_color_age_cycles(), 2u * 338688 + 169344 + 1);
}

TEST_F(MdecPorts, SnapshotRoundTrip)
{
    uint8_t q[64];
    for (int i = 0; i < 64; ++i)
        q[i] = uint8_t(3 * i);
    std::memcpy(mdec::g_mdec.chroma_q, q, 64);
    mdec::g_mdec.scale[1] = -77; // S[0][1]
    decode_one_macroblock();
    mdec_read(DATA);
    mdec_write(DATA, 0x20000004); // collecting 8 halfwords
    mdec_write(DATA, 0x12345678);
    psx_cycle_count += 5000;
    std::vector<uint8_t> buf = snapshot();
    ASSERT_EQ(buf.size(), 340u + 2 * 2 + 512);
    EXPECT_EQ(buf[196 + 2 * 8], uint8_t(-77)); // storage order: entry r*8+c holds S[c][r]

    MdecDebugState before = state();
    mdec_init();
    psx_cycle_count += 100;
    buf.resize(buf.size() + 10); // longer buffers are accepted
    ASSERT_EQ(mdec_snapshot_read(buf.data(), buf.size()), 1);
    MdecDebugState after = state();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(mdec::g_mdec.scale[1], -77);
    EXPECT_EQ(std::memcmp(mdec::g_mdec.chroma_q, q, 64), 0);
    EXPECT_EQ(mdec_color_age_cycles(), 5000u); // the age, counted from the load
    mdec_write(DATA, 0x0000FE00); // collection goes on where it stopped
    mdec_write(DATA, 0xFE000000);
    mdec_write(DATA, 0xFE000000);
    EXPECT_EQ(state().busy, 0u);
}

TEST_F(MdecPorts, SnapshotOfNoColourDecodeRestoresAsNever)
{
    std::vector<uint8_t> buf = snapshot();
    decode_one_macroblock();
    ASSERT_EQ(mdec_snapshot_read(buf.data(), buf.size()), 1);
    EXPECT_EQ(mdec_recently_active(2), 0);
    EXPECT_EQ(mdec_color_age_cycles(), ~uint64_t(0));

    // An older state that stored 1,000 for "never" still restores as 1,000 cycles ago.
    for (int i = 0; i < 8; ++i)
        buf[332 + i] = uint8_t(uint64_t(1000) >> (8 * i));
    ASSERT_EQ(mdec_snapshot_read(buf.data(), buf.size()), 1);
    EXPECT_EQ(mdec_recently_active(2), 1);
    EXPECT_EQ(mdec_color_age_cycles(), 1000u);
}

TEST_F(MdecPorts, SnapshotRefusals)
{
    decode_one_macroblock();
    std::vector<uint8_t> good = snapshot();
    auto refused = [&](std::vector<uint8_t> buf, size_t size) {
        mdec_init();
        std::vector<uint8_t> before = snapshot();
        EXPECT_EQ(mdec_snapshot_read(buf.data(), size), 0);
        EXPECT_EQ(snapshot(), before);
    };
    refused(good, 339);
    refused(good, good.size() - 1); // output bytes cut short
    std::vector<uint8_t> v2 = good;
    v2[0] = 2;
    refused(v2, v2.size());
    std::vector<uint8_t> bad_pos = good;
    bad_pos[48] = 0xFF; // output_pos beyond output_size
    bad_pos[49] = 0xFF;
    refused(bad_pos, bad_pos.size());
    std::vector<uint8_t> bad_expect = good;
    bad_expect[64] = 1;    // busy
    bad_expect[11] = 0x7F; // expected halfwords far beyond any command
    refused(bad_expect, bad_expect.size());
    EXPECT_EQ(mdec_snapshot_read(nullptr, 400), 0);
}

} // namespace
