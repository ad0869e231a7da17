// An upload by DMA channel 4 to the real SPU emulation: the transfer commands program the
// channel, the bytes land in sound RAM, and the completion callback (run as the system layer's
// interrupt manager would, on the channel 4 flag) stops the transfer mode and delivers the SPU
// transfer event.
#include "sound_rig.h"

#include "core/core.h"
#include "devices/devices.h"

namespace {

using namespace sound_rig;

constexpr uint32_t DICR = 0x1F8010F4;
constexpr uint32_t DICR_CH4_ENABLE = 0x00900000;  // master enable, channel 4 enable
constexpr uint32_t DICR_CH4_FLAG = 0x10000000;
constexpr uint32_t SOURCE = 0x80100000;

TEST_F(SoundTest, AnUploadByDmaReachesSoundRamAndEndsWithTheEvent)
{
    cycle_budget = 50000000;
    psx_write_word(DICR, DICR_CH4_ENABLE);
    psx_write_word(DPCR, psx_read_word(DPCR) | 0x000B0000);
    psx_write_half(SPUCNT, 0xC000);
    for (uint32_t i = 0; i < 128; i += 4)
        poke(SOURCE + i, 0xA5000000 | (i << 8) | i);
    poke(TRANSFER_MODE, 0);
    poke_half(TRANSFER_ADDRESS, 0x400);
    EXPECT_EQ(run(UPLOAD, {SOURCE, 128}), 128u);
    EXPECT_EQ(writes_to(DMA4_CHCR), (std::vector<uint32_t>{DMA4_WRITE}));
    for (int i = 0; i < 10000 && (psx_read_word(DICR) & DICR_CH4_FLAG) == 0; ++i)
        psx_advance_cycles(64);
    ASSERT_NE(psx_read_word(DICR) & DICR_CH4_FLAG, 0u);
    uint8_t ram[128] = {};
    spu_ram_peek(0x400 << 3, ram, sizeof ram);
    for (uint32_t i = 0; i < 128; ++i)
        ASSERT_EQ(ram[i], peek_byte(SOURCE + i)) << i;
    run(DMA_DONE, {});
    EXPECT_EQ(psx_read_half(SPUCNT) & 0x30, 0u);
    const auto ev = calls_to(DELIVER_EVENT);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].a[0], SPU_TRANSFER_EVENT_CLASS);
    EXPECT_EQ(ev[0].a[1], SPU_TRANSFER_EVENT_SPEC);
}

} // namespace
