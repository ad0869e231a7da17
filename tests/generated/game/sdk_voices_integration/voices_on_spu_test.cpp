// The voice library over the sound driver's own routines, the SPU and DMA channel 4: the
// voice-table set-up gives the voices their defaults through the driver's attribute writer, the
// driver's tick runs the per-tick service that keys a released voice off, and a bank is opened,
// uploaded by DMA into its allocated area, seen finished through the SPU transfer event and
// closed; a key-on of a planted bank reaches the voice's registers and the key-on register at
// the next tick, and a release by program and note keys it off at the tick after. The event
// calls go through the system layer's call stubs and the B0 table to the kernel's event
// delivery and the event test.
#include "generated/game/sdk_sound/sound_driver.h"
#include "generated/game/sdk_voices/voice_tables.h"
#include "routine_fixture.h"

#include "core/core.h"
#include "devices/devices.h"

namespace {

using namespace routine_test;
using namespace sdk_voices;

constexpr uint32_t SPU = 0x1F801C00;
constexpr uint32_t DMA4_MADR = 0x1F8010C0, DMA4_BCR = 0x1F8010C4, DMA4_CHCR = 0x1F8010C8, DPCR = 0x1F8010F0;
constexpr uint32_t DICR = 0x1F8010F4, BUS_DELAY = 0x1F801014, SPUCNT = 0x1F801DAA;
constexpr uint32_t DICR_CH4_ENABLE = 0x00900000, DICR_CH4_FLAG = 0x10000000;
constexpr uint32_t KEY_OFF_REG = SPU + 0x18C;
constexpr uint32_t H = 0x80100000;
// The kernel's event table: four records of class, status, spec, mode, handler; record 2 is the
// driver's SPU transfer event (handle 0xF1000002), armed without a handler.
constexpr uint32_t EVENTS_WORD = 0x120, EVENTS_SIZE_WORD = 0x124, EVENTS = 0x7600, EVENT_BYTES = 28;
constexpr uint32_t TRANSFER_EVENT_RECORD = EVENTS + 2 * EVENT_BYTES;
constexpr uint32_t EV_ARMED = 0x2000, EV_DELIVERED = 0x4000;
constexpr uint32_t KERNEL_DELIVER_EVENT = 0x2610, TEST_EVENT_SERVICE = 0xBFC0574C;

class VoicesOnSpuTest : public GameOnBiosTest {
protected:
    void SetUp() override
    {
        GameOnBiosTest::SetUp();
        cycle_budget = 50000000;
        poke_words(sdk_sound::SPU_REG_BASE, {SPU, DMA4_MADR, DMA4_BCR, DMA4_CHCR, DPCR, BUS_DELAY});
        poke_words(sdk_sound::ALIGN_ENABLE, {0, 3, 8, 7});
        poke(sdk_sound::TRANSFER_IDLE, 1);
        poke(sdk_sound::SPU_TRANSFER_EVENT, 0xF1000002);
        call_table(psx::VECTOR_B0, 0x07, KERNEL_DELIVER_EVENT);
        call_table(psx::VECTOR_B0, 0x0B, TEST_EVENT_SERVICE);
        boot_kernel();
        install_vectors();
        poke(EVENTS_WORD, EVENTS);
        poke(EVENTS_SIZE_WORD, 4 * EVENT_BYTES);
        poke_words(TRANSFER_EVENT_RECORD, {sdk_sound::SPU_TRANSFER_EVENT_CLASS, EV_ARMED,
                                           sdk_sound::SPU_TRANSFER_EVENT_SPEC, EV_ARMED, 0});
        psx_write_word(DICR, DICR_CH4_ENABLE);
        psx_write_word(DPCR, psx_read_word(DPCR) | 0x000B0000);
        psx_write_half(SPUCNT, 0xC000);
    }

    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        ctx.gpr[psx::SP] = STACK;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }
};

TEST_F(VoicesOnSpuTest, SetUpGivesDefaultsAndTheDriversTickKeysAReleasedVoiceOff)
{
    run(VOICE_TABLE_SETUP, {24});
    for (uint32_t v : {0u, 5u, 23u}) {
        const uint32_t r = SPU + 16 * v;
        EXPECT_EQ(psx_read_half(r + 4), 0x1000u) << v;
        EXPECT_EQ(psx_read_half(r + 6), 0x1000u >> 3) << v;
        EXPECT_EQ(psx_read_half(r + 8), 0x80FFu) << v;
        EXPECT_EQ(psx_read_half(r + 0xA), 0x4000u) << v;
    }
    EXPECT_EQ(writes_to(KEY_OFF_REG + 2), (std::vector<uint32_t>{0xFF}));
    io.clear();
    EXPECT_EQ(run(RELEASE_VOICE, {3}), 0u);
    run(sdk_sound::TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(writes_to(KEY_OFF_REG), (std::vector<uint32_t>{0x0008}));
    EXPECT_EQ(peek(sdk_sound::SOUND_BUSY), 0u);
    EXPECT_EQ(peek_half(KEY_OFF_LO), 0u);
}

TEST_F(VoicesOnSpuTest, ABankIsOpenedUploadedByDmaAndClosed)
{
    run(VOICE_TABLE_SETUP, {24});
    // Version 5, 0x80 slots, one tone block, samples 0 and 1 of 8 and 16 units (192 bytes).
    const uint32_t tones = H + 0x20 + 16 * 0x80, sizes = tones + 512, data = sizes + 512;
    for (uint32_t a = H; a < data; a += 4)
        poke(a, 0);
    poke_words(H, {(BANK_KIND << 8) | 0x70, 5});
    poke_half(H + 0x12, 1);
    poke_byte(H + 0x16, 1);
    poke_byte(H + 0x20, 1);
    poke_half(sizes, 8);
    poke_half(sizes + 2, 16);
    for (uint32_t i = 0; i < 192; i += 4)
        poke(data + i, 0xC3000000 | (i << 8) | i);
    EXPECT_EQ(run(OPEN_BANK, {H, 0xFFFF}), 0u);
    EXPECT_EQ(peek(BANK_SPU_ADDRESS), SPU_RAM_FIRST);
    EXPECT_EQ(peek_half(H + 0x20 + 0x0C), (SPU_RAM_FIRST + 64) >> 3);
    EXPECT_EQ(run(UPLOAD_BANK, {data, 0}), 0u);
    EXPECT_EQ(run(TRANSFER_STATUS, {0}), 0u);
    for (int i = 0; i < 10000 && (psx_read_word(DICR) & DICR_CH4_FLAG) == 0; ++i)
        psx_advance_cycles(64);
    ASSERT_NE(psx_read_word(DICR) & DICR_CH4_FLAG, 0u);
    run(sdk_sound::DMA_DONE, {});
    EXPECT_EQ(peek(TRANSFER_EVENT_RECORD + 4), EV_DELIVERED);
    EXPECT_EQ(run(TRANSFER_STATUS, {1}), 1u);
    EXPECT_EQ(peek(TRANSFER_EVENT_RECORD + 4), EV_ARMED);
    EXPECT_EQ(peek(sdk_sound::TRANSFER_IDLE), 1u);
    uint8_t ram[192] = {};
    spu_ram_peek(SPU_RAM_FIRST, ram, sizeof ram);
    for (uint32_t i = 0; i < sizeof ram; ++i)
        ASSERT_EQ(ram[i], peek_byte(data + i)) << i;
    EXPECT_EQ(peek_byte(BANK_STATE), BANK_READY);
    run(CLOSE_BANK, {0});
    EXPECT_EQ(peek_byte(BANK_STATE), 0u);
    EXPECT_EQ(peek(AREA_ENTRIES), AREA_END | SPU_RAM_FIRST);
    EXPECT_EQ(peek_half(OPEN_BANKS), 0u);
}

TEST_F(VoicesOnSpuTest, AKeyOnReachesTheSpuAtTheNextTickAndAReleaseKeysItOff)
{
    run(VOICE_TABLE_SETUP, {24});
    // A ready bank 0 planted: program 0 with tone 0 (sample 1 at SPU address 0x2020), 0x80 slots.
    const uint32_t programs = H + 0x20, tones = programs + 16 * 0x80;
    for (uint32_t a = H; a < tones + 512; a += 4)
        poke(a, 0);
    poke_byte(H + 0x18, 127);
    poke_byte(programs, 1);
    poke_byte(programs + 1, 127);
    poke_byte(programs + 4, 64);
    poke_half(programs + 0x0C, 0x2020 >> 3);
    poke_words(tones, {0x407F0005, 0x7F00003C});  // priority 5, volume 127, pan 64, centre 60, range 0-127
    poke_half(tones + 0x10, 0x80FF);
    poke_half(tones + 0x12, 0x5FC0);
    poke_half(tones + 0x16, 1);
    poke_byte(BANK_STATE, BANK_READY);
    poke(BANK_HEADER, H);
    poke(BANK_PROGRAMS, programs);
    poke(BANK_TONES, tones);
    poke_half(PROGRAM_SLOTS, 0x80);
    poke_half(PITCH_TABLE, 0x1000);  // entry 0
    poke(STACK + 0x10, 0);
    poke(STACK + 0x14, 127);
    poke(STACK + 0x18, 127);
    io.clear();
    EXPECT_EQ(run(KEY_ON_PICKED, {0, 0, 0, 72}), 0u);
    EXPECT_TRUE(writes_to(SPU + 0x188).empty());
    run(sdk_sound::TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(psx_read_half(SPU + 0), 0x3FFFu);
    EXPECT_EQ(psx_read_half(SPU + 2), 0x3FFFu);
    EXPECT_EQ(psx_read_half(SPU + 4), 0x2000u);
    EXPECT_EQ(psx_read_half(SPU + 6), 0x2020u >> 3);
    EXPECT_EQ(psx_read_half(SPU + 8), 0x80FFu);
    EXPECT_EQ(psx_read_half(SPU + 0xA), 0x5FC0u);
    EXPECT_EQ(writes_to(SPU + 0x188), (std::vector<uint32_t>{0x0001}));
    io.clear();
    EXPECT_EQ(run(RELEASE_BY_NOTE, {0, 0, 72}), 1u);
    EXPECT_TRUE(writes_to(KEY_OFF_REG).empty());
    run(sdk_sound::TICK_HANDLER_ROUTINE, {});
    EXPECT_EQ(writes_to(KEY_OFF_REG), (std::vector<uint32_t>{0x0001}));
}

} // namespace
