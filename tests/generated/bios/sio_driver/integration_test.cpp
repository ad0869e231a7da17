// The driver over the real SIO0 device: a pad in port 0, a card file in slot 0, vertical blanks
// raised through the interrupt controller and a test exception path standing in for the
// patched exception entry (the data phase first, then chains 1 and 2).
#include "sio_fixture.h"

#include "core/core.h"
#include "devices/devices.h"

#include <cstdio>
#include <filesystem>

namespace sio_test {
namespace {

constexpr uint32_t DATA_PHASE = 0x3554, CARD_VERIFIER = 0x36D8, CARD_HANDLER = 0x3834, VBLANK_VERIFIER = 0x371C,
                   VBLANK_HANDLER = 0x3E6C, PAD_SETUP = 0x44C8;
constexpr uint32_t STATE_WORD = 0x9F00, SECTOR_BUFFER = 0xA000, READ_BUFFER = 0xA100;
constexpr uint32_t PROCESS_BLOCK = 0x7A00, TCB = 0x7B00, TCB_RA_MARK = 0xCAFE0000;

class SioIntegrationTest : public SioTest {
protected:
    std::string dir;

    void SetUp() override
    {
        SioTest::SetUp();
        unseam(DATA);
        unseam(STAT);
        interrupts_init();
        i_stat = 0;
        i_mask = 0;
        sio_init();
        stub(PRINT, {});
        stub(FILL, Stub{[](CPUState& c) {
                            for (uint32_t i = 0; i < c.gpr[A2]; ++i)
                                poke_byte(c.gpr[A0] + i, c.gpr[A1]);
                        },
                        {}, {}, false});
        stub(SET_AUTO_ACK, {});
        poke(0x108, PROCESS_BLOCK);
        poke(PROCESS_BLOCK, TCB);
        poke(TCB + 0x84, TCB_RA_MARK);
        poke(TCB + 0x88, STOP);
        // handlers run at exception level: interrupts off
        ctx.cop0[COP0_SR] = 0;
    }
    void TearDown() override
    {
        memcard_init_slots(nullptr, nullptr);
        if (!dir.empty())
            std::filesystem::remove_all(dir);
        SioTest::TearDown();
    }
    void insert_card(bool present)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sio_drv_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        const MemcardSlotConfig configs[2] = {{nullptr, present ? 1 : 0}, {nullptr, 0}};
        memcard_init_slots(dir.c_str(), configs);
        ASSERT_EQ(memcard_is_present(0), present ? 1 : 0);
    }

    // One vertical blank: line 0 raised, chain 2's verifier and handler.
    void vblank()
    {
        ctx.cop0[COP0_SR] = 0;  // exception level: interrupts off
        i_mask |= 1;
        psx_irq_raise(0, 0);
        ASSERT_EQ(call(VBLANK_VERIFIER), Outcome::RETURNED);
        ASSERT_EQ(ctx.gpr[V0], 1u);
        ASSERT_EQ(call(VBLANK_HANDLER), Outcome::RETURNED);
    }

    // The test exception path for SIO0: the data phase first, else chain 1.
    void sio_exception()
    {
        ctx.gpr[RA] = STOP;
        ASSERT_EQ(call(DATA_PHASE), Outcome::RETURNED);
        if (ctx.gpr[RA] == TCB_RA_MARK)
            return;
        ASSERT_EQ(call(CARD_VERIFIER), Outcome::RETURNED);
        if (ctx.gpr[V0] != 0) {
            ASSERT_EQ(call(CARD_HANDLER), Outcome::RETURNED);
        }
    }

    // Runs a transfer to its end: device time until line 7, then the exception path.
    void run_transfer(uint32_t p)
    {
        for (int guard = 0; guard < 2000 && (peek_byte(B_STATUS + p) & 1) == 0; ++guard) {
            for (int t = 0; t < 1000 && (i_stat & i_mask & 0x80) == 0; ++t)
                sio_advance(64);
            if ((i_stat & i_mask & 0x80) == 0)
                break;  // no more acknowledges
            sio_exception();
        }
    }

    void queue(uint32_t p, uint32_t status, uint32_t entry, uint32_t sector, uint32_t buffer)
    {
        poke_byte(B_STATUS + p, status);
        card_request(p, p << 4, sector, buffer, entry);
        poke(W_PORT, 1 - p);  // the next pass flips to p
        poke(W_STEP, 0);
    }
};

TEST_F(SioIntegrationTest, PadSetupReadsThePressedButtons)
{
    insert_card(false);
    sio_set_pad_connected(0, 1);
    sio_set_pad_connected(1, 0);
    ctx.gpr[A0] = 0x20000001;
    ctx.gpr[A1] = STATE_WORD;
    ASSERT_EQ(call(PAD_SETUP), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[V0], 2u);
    i_mask |= 1;
    uint32_t words[2];
    for (uint32_t i = 0; i < 2; ++i) {
        sio_set_pad_state_slot(0, i == 0 ? 0xFFFF : 0xFFFE);
        vblank();
        EXPECT_EQ(peek_byte(PAD_BUFFER_0), 0u);
        EXPECT_EQ(peek_byte(PAD_BUFFER_0 + 1), 0x41u);
        EXPECT_EQ(peek_byte(PAD_BUFFER_1), 0xFFu);  // nothing in port 1
        words[i] = peek(STATE_WORD);
        EXPECT_EQ(words[i] >> 16, 0u);
        EXPECT_EQ(words[i] & 0xFFFF, (peek_byte(PAD_BUFFER_0 + 2) << 8) | peek_byte(PAD_BUFFER_0 + 3));
    }
    EXPECT_NE(words[0], words[1]);  // the pressed button shows
}

TEST_F(SioIntegrationTest, SectorWrittenAndReadBack)
{
    insert_card(true);
    sio_set_pad_connected(0, 0);
    sio_set_pad_connected(1, 0);
    poke(CARD_SERVICE, 1);
    for (uint32_t i = 0; i < 128; ++i)
        poke_byte(SECTOR_BUFFER + i, (i * 13 + 5) & 0xFF);
    queue(0, 4, WRITE_ENTRY, 0x123, SECTOR_BUFFER);
    poke(W_BYPASS, 1);  // a fresh card reports itself new until its first write
    vblank();
    run_transfer(0);
    ASSERT_EQ(peek_byte(B_STATUS), 1u);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x0004}));
    // the card file holds it at sector * 128
    ASSERT_EQ(memcard_flush_all(), 0);
    std::vector<uint8_t> file;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::FILE* f = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        file.resize(MEMCARD_IMAGE_BYTES);
        ASSERT_EQ(std::fread(file.data(), 1, file.size(), f), file.size());
        std::fclose(f);
    }
    ASSERT_EQ(file.size(), MEMCARD_IMAGE_BYTES);
    for (uint32_t i = 0; i < 128; ++i)
        EXPECT_EQ(file[0x123 * 128 + i], (i * 13 + 5) & 0xFF) << i;

    calls.clear();
    queue(0, 2, READ_ENTRY, 0x123, READ_BUFFER);
    vblank();
    run_transfer(0);
    ASSERT_EQ(peek_byte(B_STATUS), 1u);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x0004}));
    for (uint32_t i = 0; i < 128; ++i)
        EXPECT_EQ(peek_byte(READ_BUFFER + i), (i * 13 + 5) & 0xFF) << i;
}

TEST_F(SioIntegrationTest, NoCardIsAbortedAtTheNextVerticalBlank)
{
    insert_card(false);
    sio_set_pad_connected(0, 0);
    sio_set_pad_connected(1, 0);
    poke(CARD_SERVICE, 1);
    queue(0, 2, READ_ENTRY, 5, READ_BUFFER);
    vblank();
    run_transfer(0);
    EXPECT_EQ(peek_byte(B_STATUS), 2u);
    EXPECT_EQ(peek(W_ACTIVE), 1u);
    calls.clear();
    vblank();
    EXPECT_EQ(peek_byte(B_STATUS), 0x11u);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x0100}));
}

} // namespace
} // namespace sio_test
