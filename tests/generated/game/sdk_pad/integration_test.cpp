// The library over the SIO0 device with emulated pads: start-up, start, then vertical blanks
// raised through the interrupt controller, each running the verifier and the handler with the
// exchanges of both polled ports on the real device registers and root counter 2.
#include "pad_test.h"

#include "core/core.h"
#include "devices/devices.h"

namespace {

using namespace pad_test;

constexpr uint32_t I_STAT_ADDR = 0x1F801070, SIO0_ADDR = 0x1F801040;
constexpr uint32_t BUFFER_1 = 0x80090800, BUFFER_2 = BUFFER_1 + 0x34;

class PadIntegrationTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        // Game data of the library.
        poke(I_STAT_PTR, I_STAT_ADDR);
        poke(SIO_PTR, SIO0_ADDR);
        poke(FINAL_BYTE_REG, SIO0_ADDR);
        poke(FINISH_REGS_PTR, SIO0_ADDR);
        poke_words(STEP_TABLE, {STEP_ADDRESS, STEP_COMMAND, STEP_IDENTIFY, STEP_FIRST_DATA, STEP_DATA});
        poke_words(VERIFIER_HOOK, {0, 0, 0});
        poke(STEP1_HOOK_SWITCH, 0);
        poke_words(PARSE_COUNTS, {0xFFFFFFFF, 0xFFFFFFFF});
        poke_words(FIRST_PORT, {0, 1});
        // BIOS A0 0x28: zero fill.
        fake_bios(0xA0, 0x28, effect([](CPUState& c) {
                      for (uint32_t i = 0; i < c.gpr[psx::A1]; ++i)
                          poke_byte(c.gpr[psx::A0] + i, 0);
                  }));
        interrupts_init();
        i_stat = 0;
        i_mask = 0;
        timers_init();
        sio_init();
        sio_set_legacy_cfg(0);
        cycle_budget = 20000000;
    }

    void start(bool pad_1, bool pad_2)
    {
        sio_set_pad_connected(0, pad_1);
        sio_set_pad_connected(1, pad_2);
        ctx.gpr[psx::A0] = BUFFER_1;
        ctx.gpr[psx::A1] = BUFFER_2;
        ASSERT_EQ(call(LIBRARY_STARTUP), Outcome::RETURNED);
        ASSERT_EQ(call(START_POLLING), Outcome::RETURNED);
        ASSERT_EQ(i_mask & 1, 1u);
    }

    // One vertical blank: line 0 raised, the chain-2 record's verifier and handler at exception
    // level, with gp = 0 as the kernel's chain walk runs them; then the acknowledge the system's
    // own vertical-blank handling gives. Keeps the bytes written to the SIO0 data register for
    // each port.
    void vblank()
    {
        ctx.cop0[COP0_SR] = 0;
        ctx.gpr[psx::GP] = 0;
        psx_irq_raise(0, 0);
        ASSERT_EQ(call(VBLANK_VERIFIER), Outcome::RETURNED);
        ASSERT_EQ(ctx.gpr[psx::V0], 1u);
        io.clear();
        ASSERT_EQ(call(VBLANK_HANDLER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        ctx.gpr[psx::GP] = GP;
        i_stat &= ~1u;
        ++vblanks;
        sent[0].clear();
        sent[1].clear();
        int port = -1;
        for (const IoAccess& a : io) {
            if (a.write && a.address == SIO0_ADDR + SIO_CTRL && (a.value & 0x3003) == 0x1003)
                port = 0;
            else if (a.write && a.address == SIO0_ADDR + SIO_CTRL && (a.value & 0x3003) == 0x3003)
                port = 1;
            else if (a.write && a.address == SIO0_ADDR && port >= 0)
                sent[port].push_back(a.value & 0xFF);
        }
    }

    std::vector<uint32_t> bytes(uint32_t address, uint32_t n)
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < n; ++i)
            out.push_back(peek_byte(address + i));
        return out;
    }

    uint32_t vblanks = 0;
    std::vector<uint32_t> sent[2];
};

using Bytes = std::vector<uint32_t>;

// A digital pad in port 1, an analog one in port 2, neither taking configuration commands.
TEST_F(PadIntegrationTest, BothPortsAreExchangedInEachVerticalBlank)
{
    sio_set_pad_config_capable(0, 0);
    sio_set_pad_config_capable(1, 0);
    sio_set_pad_state_slot(0, 0xFFFE);
    sio_set_pad_state_slot(1, 0xBFFF);
    sio_set_pad_analog(1, 1, 0x10, 0x20, 0x30, 0x40);
    start(true, true);
    EXPECT_EQ(bytes(BUFFER_1, 2), (Bytes{0xFF, 0}));
    EXPECT_EQ(bytes(BUFFER_2, 2), (Bytes{0xFF, 0}));

    vblank();
    EXPECT_EQ(sent[0], (Bytes{0x01, 0x42, 0, 0, 0}));
    EXPECT_EQ(sent[1], (Bytes{0x01, 0x42, 0, 0, 0, 0, 0, 0, 0}));
    // Port 1's reply is parsed between port 2's data bytes; port 2's at its next exchange.
    EXPECT_EQ(bytes(BUFFER_1, 4), (Bytes{0x00, 0x41, 0xFE, 0xFF}));
    EXPECT_EQ(bytes(BUFFER_2, 2), (Bytes{0xFF, 0}));
    EXPECT_EQ(peek(VBLANK_SEEN), 1u);
    EXPECT_EQ(psx_read_half(SIO0_ADDR + SIO_BAUD_OFFSET), SIO_BAUD_IDLE);

    vblank();
    EXPECT_EQ(bytes(BUFFER_1, 4), (Bytes{0x00, 0x41, 0xFE, 0xFF}));
    EXPECT_EQ(bytes(BUFFER_2, 8), (Bytes{0x00, 0x73, 0xFF, 0xBF, 0x30, 0x40, 0x10, 0x20}));
    EXPECT_EQ(peek_byte(PORT_1 + REC_KIND), 4u);
    EXPECT_EQ(peek_byte(PORT_2 + REC_KIND), 7u);
    // Both ports now ask to enter configuration; the pads do not answer 0x43.
    EXPECT_EQ(sent[0], (Bytes{0x01, 0x43}));
    EXPECT_EQ(sent[1], (Bytes{0x01, 0x43}));

    // Three refusals give the ports up; plain polls go on and the buffers keep the last replies.
    vblank();
    vblank();
    for (uint32_t record : {PORT_1, PORT_2}) {
        EXPECT_EQ(peek_byte(record + REC_CONFIG_STEP), 0xFFu);
        EXPECT_EQ(peek_byte(record + REC_CONFIG_STATUS), 2u);
    }
    sio_set_pad_state_slot(0, 0xFFFF);
    vblank();
    vblank();
    EXPECT_EQ(sent[0], (Bytes{0x01, 0x42, 0, 0, 0}));
    EXPECT_EQ(bytes(BUFFER_1, 4), (Bytes{0x00, 0x41, 0xFF, 0xFF}));
    EXPECT_EQ(bytes(BUFFER_2, 4), (Bytes{0x00, 0x73, 0xFF, 0xBF}));
}

// An analog pad in port 1, port 2 empty: one configuration command per vertical blank.
TEST_F(PadIntegrationTest, AnAnalogPadIsConfiguredOverSuccessiveVerticalBlanks)
{
    sio_set_pad_config_capable(0, 1);
    sio_set_pad_analog(0, 1, 0x80, 0x80, 0x80, 0x80);
    start(true, false);
    struct Frame {
        uint32_t command, parameter;   // bytes 1 and 3 of port 1's frame
    };
    const Frame frames[] = {
        {0x42, 0},   // plain poll: kind 7
        {0x43, 1},   // enter configuration
        {0x45, 0},   // counts: 1 identifier, current index 1, 2 actuators, 1 data block
        {0x4C, 1},   // current identifier (index 1): 0x0004
        {0x47, 0},   // block 0: length 2, 32 bytes of tables in all: laid out
        {0x4C, 0},   // identifier 0
        {0x46, 0},   // actuator 0
        {0x46, 1},   // actuator 1
        {0x47, 0},   // block 0's two bytes: status 6
        {0x43, 0},   // leave configuration
        {0x42, 0},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(vblanks);
        vblank();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GE(sent[0].size(), 4u);
        EXPECT_EQ(sent[0][1], f.command);
        EXPECT_EQ(sent[0][3], f.parameter);
        EXPECT_EQ(sent[0].size(), 9u);   // six data bytes after 0x73 or 0xF3
        EXPECT_EQ(sent[1], (Bytes{0x01}));   // no pad: the address byte goes unanswered
    }
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), 6u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 0xFFu);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ID_COUNT), 1u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ID_INDEX), 1u);
    EXPECT_EQ(peek_half(PORT_1 + REC_ID_CURRENT), 4u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ACT_COUNT), 2u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_BLOCK_COUNT), 1u);
    EXPECT_EQ(peek(PORT_1 + REC_BLOCK_BYTES), 12u);
    const uint32_t ta = PORT_1 + 0x64, tb = ta + 4, tc = tb + 12;
    EXPECT_EQ(peek(PORT_1 + REC_ID_TABLE), ta);
    EXPECT_EQ(peek(PORT_1 + REC_ACT_TABLE), tb);
    EXPECT_EQ(peek(PORT_1 + REC_BLOCK_TABLE), tc);
    EXPECT_EQ(peek_half(ta), 4u);
    EXPECT_EQ(bytes(tb, 10), (Bytes{0x01, 0x02, 0x00, 0x0A, 0, 0x01, 0x02, 0x00, 0x0A, 0}));
    EXPECT_EQ(peek_byte(tc), 2u);
    EXPECT_EQ(peek(tc + 4), tc + 8);
    EXPECT_EQ(bytes(tc + 8, 2), (Bytes{0x00, 0x01}));

    // Configured: plain polls, the replies in the caller's buffer.
    sio_set_pad_state_slot(0, 0xFFEF);
    vblank();
    vblank();
    EXPECT_EQ(sent[0][1], 0x42u);
    EXPECT_EQ(bytes(BUFFER_1, 8), (Bytes{0x00, 0x73, 0xEF, 0xFF, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), 6u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 0xFFu);
}

} // namespace
