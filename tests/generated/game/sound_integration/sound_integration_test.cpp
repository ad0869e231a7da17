// The sound driver over the SDK system layer and the console's devices: the sequencer tick
// raised by the real root counter 2 and delivered as an interrupt (the exception vector leads to
// a stand-in for the kernel's exception exit into the system layer's dispatcher, whose return
// from the exception is a stand-in too); and a DMA upload whose transfer event goes through the
// system layer's BIOS call stubs to the runtime's emulation of the kernel's event calls.
#include "core/core.h"
#include "devices/devices.h"
#include "generated/game/sdk_sound/sound_rig.h"
#include "generated/game/sdk_system/sdk_system.h"

#include <vector>

namespace {

using namespace sound_rig;
namespace sys = sdk_system;

constexpr uint32_t I_STAT_REG = 0x1F801070, I_MASK_REG = 0x1F801074, DICR = 0x1F8010F4;
constexpr uint32_t COUNTER_BASE = 0x1F801100, COUNTER2_MODE = 0x1F801124, COUNTER2_TARGET = 0x1F801128;
constexpr uint32_t SERVICE_TABLE = 0x80090000;
constexpr uint32_t KERNEL_EXIT = 0x8000E000;  // stand-in for the kernel's exception handling
constexpr uint32_t LINE_ROOT_COUNTER_2 = 1u << 6;
constexpr uint32_t SR_INTERRUPTS = 0x401;      // IEc, IM2
constexpr uint32_t TICK_CYCLES = 35280 * 8;    // target 35,280 at the system clock / 8
constexpr uint32_t TRACKS = 0x80120000, DATA = 0x80130000, NOTE_ON = 0x80042000, OTHER = 0x80042100;
constexpr uint32_t EVENTS = 0x7600, EVENT_BYTES = 28, EVENT_COUNT = 16;
constexpr uint32_t SOURCE = 0x80100000;

class SoundIntegrationTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        poke(sys::SERVICE_TABLE_PTR, SERVICE_TABLE);
        poke_words(SERVICE_TABLE, {0, sys::SET_DMA, sys::SET_LINE, sys::SERVICE_START, sys::SERVICE_STOP,
                                   sys::SET_VBLANK_SLOT, sys::SERVICE_RESTART});
        poke(sys::I_STAT_PTR, I_STAT_REG);
        poke(sys::I_MASK_PTR, I_MASK_REG);
        poke(sys::DICR_PTR, DICR);
        poke(sys::RC_BASE_PTR, COUNTER_BASE);
        ctx.cop0[COP0_SR] = 0;
        i_stat = 0;
        i_mask = 0;
    }
};

// ---- the tick on root counter 2 ----

class TickInterruptTest : public SoundIntegrationTest {
protected:
    void SetUp() override
    {
        SoundIntegrationTest::SetUp();
        // The system layer's dispatcher running, no line served yet; its kernel calls quiet.
        poke_half(sys::SERVICE_STATE, 1);
        poke_half(sys::ENABLED_LINES, 0);
        for (uint32_t line = 0; line < 11; ++line)
            poke(sys::LINE_CALLBACKS + 4 * line, 0);
        fake_bios(0xC0, 0x0A, {{}, {0}, {}, false});
        // The exception vector: lui k0; addiu k0; jr k0; nop, to the kernel stand-in, which
        // leaves the exception through the system layer's exit into its dispatcher.
        poke_words(0x80, {0x3C1A0000 | (KERNEL_EXIT + 0x8000) >> 16, 0x275A0000 | (KERNEL_EXIT & 0xFFFF), 0x03400008,
                          0});
        Stub exit;
        exit.effect = [this](CPUState& c) {
            ++exceptions;
            c.gpr[psx::V0] = 1;
            c.gpr[psx::SP] = sys::SERVICE_STACK_TOP;
            c.gpr[psx::S0] = sys::SERVICE_STATE;
            c.gpr[psx::GP] = GP;
        };
        exit.jump_to = [](const CPUState&) { return sys::SERVICE_EXIT_RESUME; };
        stub(KERNEL_EXIT, exit);
        // Return from the exception: rfe and back to the interrupted code.
        Stub rfe;
        rfe.effect = [](CPUState& c) {
            const uint32_t sr = c.cop0[COP0_SR];
            c.cop0[COP0_SR] = (sr & ~0xFu) | ((sr >> 2) & 0xF);
            psx_rfe_mark_escape();
            c.gpr[psx::RA] = c.cop0[COP0_EPC];
        };
        fake_bios(0xB0, 0x17, rfe);

        // The tick: mode 120 on root counter 2, the sequencer's own handler.
        poke(TICK_HANDLER, TICK_HANDLER_ROUTINE);
        poke_byte(TICK_LINE, NO_TICK_LINE);
        poke(TICK_MODE, 120);
        poke(MANUAL_TICK, 0);

        // One sequence of one track, its events going to stubbed handlers.
        for (uint32_t a : {VOICE_SERVICE, RELEASE_TRACK_VOICES, CLEAR_VOICE_SETUP_HALF, NOTE_ON, OTHER})
            stub_result(a, 0);
        poke_words(EVENT_HANDLERS, {NOTE_ON, OTHER, OTHER, OTHER, OTHER});
        poke_half(SEQUENCE_COUNT, 1);
        poke_half(TRACKS_PER_SEQUENCE, 1);
        poke(OPEN_SEQUENCE_MASK, 1);
        poke(SEQUENCE_TRACKS, TRACKS);
        const uint8_t stream[] = {0x90, 0x3C, 0x40, 0x08, 0x3E, 0x40, 0x00, 0x40, 0x40, 0x10, 0xFF, 0x2F};
        for (uint32_t i = 0; i < sizeof stream; ++i)
            poke_byte(DATA + i, stream[i]);
        poke(TRACKS + TR_DATA_START, DATA);
        poke_half(TRACKS + TR_TICK_STEP, 80);
        poke_half(TRACKS + TR_INITIAL_TICK_STEP, 80);
        poke_half(TRACKS + TR_TICK_DIVIDER, 0xFFFF);
        poke_byte(TRACKS + TR_CHAIN_SEQUENCE, 0xFF);
        poke(TRACKS + TR_WAIT, 0);
        run(START_TRACK, {0, 0});
        cycle_budget = 200000000;
    }

    unsigned exceptions = 0;

    std::vector<uint32_t> notes() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(NOTE_ON))
            out.push_back(c.a[2]);
        return out;
    }

    // Main-flow code while the counter runs (the in-dispatch getter), called until the
    // counter's interrupt has been taken once more.
    void run_until_tick()
    {
        const unsigned before = exceptions;
        for (int i = 0; i < 64 && exceptions == before; ++i) {
            psx_advance_cycles(TICK_CYCLES / 16);
            ctx.gpr[psx::SP] = STACK;
            ASSERT_EQ(call(sys::GET_IN_DISPATCH), Outcome::RETURNED);
        }
        ASSERT_EQ(exceptions, before + 1);
    }
};

TEST_F(TickInterruptTest, RootCounter2PlaysTheSequenceTickByTick)
{
    ASSERT_EQ(run(START_TICK, {1}), 0u);
    EXPECT_EQ(psx_read_half(COUNTER2_TARGET), 35280u);
    EXPECT_EQ(psx_read_half(COUNTER2_MODE) & 0x3FF, 0x258u);
    EXPECT_EQ(peek(sys::LINE_CALLBACKS + 4 * 6), TICK_HANDLER_ROUTINE);
    EXPECT_EQ(i_mask & LINE_ROOT_COUNTER_2, LINE_ROOT_COUNTER_2);
    ctx.cop0[COP0_SR] = SR_INTERRUPTS;

    run_until_tick();
    EXPECT_EQ(notes(), (std::vector<uint32_t>{0x3C}));
    EXPECT_EQ(i_stat & LINE_ROOT_COUNTER_2, 0u);  // acknowledged by the dispatcher
    run_until_tick();
    EXPECT_EQ(notes(), (std::vector<uint32_t>{0x3C, 0x3E, 0x40}));
    EXPECT_EQ(peek(TRACKS + TR_FLAGS), FLAG_PLAYING);
    run_until_tick();
    EXPECT_EQ(peek(TRACKS + TR_FLAGS), 0u);
    EXPECT_EQ(count(VOICE_SERVICE), 3u);
    EXPECT_EQ(peek(SOUND_BUSY), 0u);
    EXPECT_EQ(peek_half(sys::IN_DISPATCH), 0u);
    EXPECT_EQ(ctx.cop0[COP0_SR] & SR_INTERRUPTS, SR_INTERRUPTS);
    run_until_tick();
    EXPECT_EQ(notes().size(), 3u);
    EXPECT_EQ(count(VOICE_SERVICE), 4u);
}

// ---- the transfer event through the emulated kernel calls ----

int32_t (*s_fixture_hook)(CPUState*, uint32_t) = nullptr;

// The emulation first at the B0 vector, as the runtime's dispatcher hook; the fixture's hook
// for everything else.
int32_t emulated_events_hook(CPUState* c, uint32_t phys)
{
    if (phys == psx::VECTOR_B0 && bios_hle_dispatch(c, phys))
        return 1;
    return s_fixture_hook(c, phys);
}

class TransferEventTest : public SoundIntegrationTest {
protected:
    void SetUp() override
    {
        SoundIntegrationTest::SetUp();
        // The kernel's event array, empty.
        poke(0x120, EVENTS);
        poke(0x124, EVENT_COUNT * EVENT_BYTES);
        for (uint32_t i = 0; i < EVENT_COUNT * EVENT_BYTES; i += 4)
            poke(EVENTS + i, 0);
        psx_bios_image.deliver_event_ret = 0x80001000;
        s_fixture_hook = g_psx_bios_hle_hook;
        psx_bios_hle_configure(1, 0);
        ASSERT_EQ(psx_bios_hle_enabled(), 1);
        g_psx_bios_hle_hook = emulated_events_hook;
        // The system layer's B0 stubs run (no stand-ins for the event calls).
        for (uint32_t a : {DELIVER_EVENT, OPEN_EVENT, ENABLE_EVENT})
            unstub(a);
    }
    void TearDown() override
    {
        psx_bios_hle_configure(0, 0);
        psx_bios_image.deliver_event_ret = 0;
        SoundIntegrationTest::TearDown();
    }
    static uint32_t event(uint32_t i) { return EVENTS + EVENT_BYTES * i; }
};

TEST_F(TransferEventTest, StartUpOpensTheEventAndAnUploadByDmaDeliversIt)
{
    // Start-up against a quiet SPU: the event opened and enabled through the emulation.
    seam_values(SPUSTAT, {0});
    seam_values(SPUCNT, {0xC000});
    seam_values(DPCR, {0x07604321});
    poke(REVERB_WORK_START_DEFAULT, 0xE000);
    run(LIBRARY_START, {});
    unseam(SPUSTAT);
    unseam(SPUCNT);
    unseam(DPCR);
    const uint32_t handle = peek(SPU_TRANSFER_EVENT);
    ASSERT_EQ(handle & 0xFFFF0000, 0xF1000000u);
    const uint32_t record = event(handle & 0xFFFF);
    EXPECT_EQ(peek(record), SPU_TRANSFER_EVENT_CLASS);
    EXPECT_EQ(peek(record + 4), 0x2000u);  // enabled
    EXPECT_EQ(peek(record + 8), SPU_TRANSFER_EVENT_SPEC);
    EXPECT_EQ(peek(record + 12), 0x2000u);  // mode: mark delivered

    // The upload to the real SPU by DMA channel 4.
    cycle_budget = 50000000;
    psx_write_word(DICR, 0x00900000);
    psx_write_word(DPCR, psx_read_word(DPCR) | 0x000B0000);
    psx_write_half(SPUCNT, 0xC000);
    for (uint32_t i = 0; i < 128; i += 4)
        poke(SOURCE + i, 0x5A000000 | (i << 8) | i);
    poke(TRANSFER_MODE, 0);
    poke_half(TRANSFER_ADDRESS, 0x400);
    EXPECT_EQ(run(UPLOAD, {SOURCE, 128}), 128u);
    for (int i = 0; i < 10000 && (psx_read_word(DICR) & 0x10000000) == 0; ++i)
        psx_advance_cycles(64);
    ASSERT_NE(psx_read_word(DICR) & 0x10000000, 0u);
    uint8_t ram[128] = {};
    spu_ram_peek(0x400 << 3, ram, sizeof ram);
    for (uint32_t i = 0; i < 128; ++i)
        ASSERT_EQ(ram[i], peek_byte(SOURCE + i)) << i;
    EXPECT_EQ(peek(record + 4), 0x2000u);

    // The channel's completion callback, as the system layer's DMA dispatcher calls it.
    run(DMA_DONE, {});
    EXPECT_EQ(peek(record + 4), 0x4000u);  // delivered
    EXPECT_EQ(psx_read_half(SPUCNT) & 0x30, 0u);
    EXPECT_TRUE(calls_to(DELIVER_EVENT).empty());
}

} // namespace
