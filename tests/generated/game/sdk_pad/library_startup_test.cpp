/*
 * Checks the memory that library start-up leaves behind: the routine table, both port records, the
 * callers' buffers and the handler record. The records are cleared through a BIOS zero fill, which
 * is faked to write to RAM so that the result can be compared byte by byte. A second test enters
 * the code partway and sees the later table entries written from there.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t CALLER_1 = 0x80090700, CALLER_2 = CALLER_1 + 0x34;

class LibraryStartupTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        fake_bios(0xA0, 0x28, effect([](CPUState& c) {
                      for (uint32_t i = 0; i < c.gpr[psx::A1]; ++i)
                          poke_byte(c.gpr[psx::A0] + i, 0);
                  }));
    }
};

TEST_F(LibraryStartupTest, PreparesTheTableTheRecordsAndTheCallersBuffers)
{
    // A nonzero pattern in both records exposes a byte that start-up neither clears nor sets.
    for (uint32_t i = 0; i < 2 * PORT_RECORD_SIZE; i += 4)
        poke(PORT_1 + i, 0xA5A5A5A5);
    poke_words(CALLER_1, {0xCCCCCCCC});
    poke_words(CALLER_2, {0xCCCCCCCC});
    poke(MULTITAP_REQUEST, 7);
    poke(LIBRARY_ACTIVE, 5);
    // 9 is neither flag value, so reading 0 later proves that the fill ran and sampled the flag.
    uint32_t active_during = 9;
    unstub(RESET_STUB);
    fake_bios(0xA0, 0x28, effect([&](CPUState& c) {
                  active_during = peek(LIBRARY_ACTIVE);
                  for (uint32_t i = 0; i < c.gpr[psx::A1]; ++i)
                      poke_byte(c.gpr[psx::A0] + i, 0);
              }));
    ctx.gpr[psx::A0] = CALLER_1;
    ctx.gpr[psx::A1] = CALLER_2;
    ASSERT_EQ(call(LIBRARY_STARTUP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The flag must be down while the records are cleared, because the vertical-blank handler
    // exchanges with the ports when it is set.
    EXPECT_EQ(active_during, 0u);
    EXPECT_EQ(peek(LIBRARY_ACTIVE), 1u);
    EXPECT_EQ(peek(MULTITAP_REQUEST), 0u);
    const uint32_t slots[] = {FINISH_PORT,      RESET_PORT,  BYTE_TO_SEND, SEND_ENABLES, PORT_CODE,
                              LOOKUP_RECORD,    BUILDER_DISPATCH, READY_CHECK, PARSE_REPLY, POST_PARSE};
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(peek(ROUTINE_TABLE + 4 * i), slots[i]) << i;
    EXPECT_EQ(peek(PORT_RECORDS_PTR), PORT_1);
    for (uint32_t port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        const uint32_t rec = PORT_1 + port * PORT_RECORD_SIZE;
        const uint32_t caller = port ? CALLER_2 : CALLER_1;
        // Pointers are compared a byte at a time in little-endian order: for port 1 at 0x800A0630,
        // offsets 0x10 to 0x13 hold 0x30, 0x06, 0x0A and 0x80. The six 0xFF bytes from 0x5D are
        // the parameters that the mode builder later sends with command 0x4D.
        for (uint32_t off = 0; off < PORT_RECORD_SIZE; ++off) {
            uint32_t want = 0;
            if (off >= 0x5D && off <= 0x62)
                want = 0xFF;
            else if (off >= 0x10 && off < 0x14)
                want = (rec >> (8 * (off - 0x10))) & 0xFF;
            else if (off >= 0x30 && off < 0x34)
                want = (caller >> (8 * (off - 0x30))) & 0xFF;
            else if (off >= 0x3C && off < 0x40)
                want = ((RX_BUFFERS + 35 * port) >> (8 * (off - 0x3C))) & 0xFF;
            else if (off >= 0x40 && off < 0x44)
                want = ((TX_RECORDS + 35 * port) >> (8 * (off - 0x40))) & 0xFF;
            EXPECT_EQ(peek_byte(rec + off), want) << off;
        }
        // The low byte becomes 0xFF and the next 0; the upper two bytes keep the caller's 0xCC.
        EXPECT_EQ(peek(caller), 0xCCCC00FFu);
    }
    EXPECT_EQ(peek(HANDLER_RECORD + 4), VBLANK_HANDLER);
    EXPECT_EQ(peek(HANDLER_RECORD + 8), VBLANK_VERIFIER);
}

TEST_F(LibraryStartupTest, TheZeroFillStubRunsOnIntoTheTableTail)
{
    poke(SLOT_BUILDER, 0);
    // resume() enters in the middle of the code, so the return address has to be planted by hand.
    ctx.gpr[psx::RA] = STOP;
    ASSERT_EQ(resume(ZERO_FILL_RUN_ON), Outcome::RETURNED);
    EXPECT_EQ(peek(SLOT_BUILDER), BUILDER_DISPATCH);
    EXPECT_EQ(peek(SLOT_BUILDER + 4), READY_CHECK);
    EXPECT_EQ(peek(SLOT_PARSE_REPLY), PARSE_REPLY);
}

} // namespace
