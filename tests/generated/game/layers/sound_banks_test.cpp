/*
 * Checks loading sound bank headers, uploading samples and shutting sound down, with file, disc
 * and sound routines replaced by stubs. A header load reads a file to the data pointer, opens it
 * as a bank, records address and id, and moves the pointer past it. An upload sends the file in
 * 2048-byte pieces through a stack buffer and polls until each transfer is done. The stubs share
 * the fixture's members, so a test sets file_size before a call and reads the recorded calls
 * afterwards.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t HEADERS = 0x8008F4F0, IDS = 0x8007BDF8, LOADED = 0x8007BE00, NAME = 0x80100000;

class SoundBanksTest : public LayersTest {
protected:
    uint32_t pointer = 0x80120001;  // any alignment: the advance is exact
    uint32_t file_size = 0;
    std::vector<uint32_t> sent_first_bytes;
    // Number of "not done" answers left; a send resets it to 2.
    int polls_left = 0;

    void SetUp() override
    {
        LayersTest::SetUp();
        // The slot handed out is 2, so the tests can check that this same slot is read from and
        // freed.
        stub(TAKE_FILE_SLOT, {{}, {2}, {}, false});
        stub(FREE_FILE_SLOT, {{}, {0}, {}, false});
        stub(FILE_SLOT_SIZE, {[this](CPUState& c) { c.gpr[psx::V0] = file_size; }, {}, {}, false});
        stub(FIND_FILE_SIZE, {[this](CPUState& c) { c.gpr[psx::V0] = file_size; }, {}, {}, false});
        stub(DATA_POINTER, {[this](CPUState& c) { c.gpr[psx::V0] = pointer; }, {}, {}, false});
        // Moves the pointer as the header loads ask, so that the next header lands behind the last
        // one.
        stub(ADVANCE_DATA, {[this](CPUState& c) { pointer += c.gpr[psx::A0]; }, {}, {}, false});
        stub(READ_SECTORS, {[](CPUState& c) {
                                // The counter is static and runs on through later loads and tests,
                                // so checks compare neighbouring sectors and not fixed values.
                                static uint32_t sector = 0;
                                poke_byte(c.gpr[psx::A1], 0x40 + sector++);
                                c.gpr[psx::V0] = c.gpr[psx::A2];
                            },
                            {},
                            {},
                            false});
        stub(SEND_SAMPLES, {[this](CPUState& c) {
                                // The byte is taken at send time, because the next read overwrites
                                // the same buffer.
                                sent_first_bytes.push_back(peek_byte(c.gpr[psx::A0]));
                                polls_left = 2;
                            },
                            {0xFFFFFFFE},
                            {},
                            false});
        // Not done twice per piece, then done (as 0x10001: compared as a signed half).
        stub(TRANSFER_STATUS, {[this](CPUState& c) { c.gpr[psx::V0] = polls_left-- > 0 ? 0 : 0x10001; }, {}, {}, false});
        stub(FATAL_SCREEN, {{}, {}, {}, true});
    }
};

TEST_F(SoundBanksTest, HeaderLoadsFillTheFourLoadedBanks)
{
    // The ids are used as signed halves: 0x12340009 comes back as 9, and 0xFFFFFFFF stays -1 and
    // still takes up a place.
    stub(OPEN_SOUND_BANK, {{}, {5, 6, 0xFFFFFFFF, 0x12340009}, {}, false});
    const uint32_t sizes[] = {1001, 4096, 7, 20000};
    const uint32_t ids[] = {5, 6, 0xFFFFFFFF, 9};
    for (uint32_t k = 0; k < 4; ++k) {
        file_size = sizes[k];
        // Kept before the call, since loading moves the pointer.
        const uint32_t header = pointer;
        // The loaded count is handed over in V0, which run() does not set.
        ctx.gpr[psx::V0] = peek(LOADED);
        calls.clear();
        EXPECT_EQ(run(LOAD_BANK_HEADER, NAME, 0x77), ids[k]) << k;
        EXPECT_EQ(peek(LOADED), k + 1);
        EXPECT_EQ(peek(HEADERS + 4 * k), header);
        EXPECT_EQ(peek_half(IDS + 2 * k), ids[k] & 0xFFFF);
        EXPECT_EQ(pointer, header + sizes[k]);
        const auto reads = calls_to(READ_SECTORS);
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].a[0], 2u);
        EXPECT_EQ(reads[0].a[1], header);
        // The size passed is the exact byte count, not rounded up to sectors.
        EXPECT_EQ(reads[0].a[2], sizes[k]);
        const auto opens = calls_to(OPEN_SOUND_BANK);
        EXPECT_EQ(opens[0].a[0], header);
        EXPECT_EQ(opens[0].a[1], 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(FREE_FILE_SLOT)[0].a[0], 2u);
    }
    // A fifth load stops at the fatal-error screen before the disc is touched.
    ctx.gpr[psx::V0] = peek(LOADED);
    snapshot_ram();
    calls.clear();
    ctx.gpr[psx::A0] = NAME;
    EXPECT_EQ(call(LOAD_BANK_HEADER), Outcome::ESCAPED);
    // The fatal screen is the sole call: no slot was taken and nothing was read.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a[0], 0x80010480u);
    EXPECT_EQ(calls[0].a[1], 0u);
    EXPECT_EQ(peek(LOADED), 4u);
}

TEST_F(SoundBanksTest, SampleUploadsSendWholeSectorsAndWaitForEach)
{
    // Sizes round up to 2048-byte pieces: 5000 bytes take 3 pieces and the routine returns 6144.
    // An empty file sends nothing, yet its slot must still be freed.
    struct Case {
        uint32_t size, pieces;
    } cases[] = {{0, 0}, {4096, 2}, {5000, 3}, {2048, 1}};
    for (const Case& c : cases) {
        file_size = c.size;
        calls.clear();
        sent_first_bytes.clear();
        EXPECT_EQ(run(UPLOAD_SAMPLES, NAME, 0x1FFFF), c.pieces * 2048) << c.size;
        EXPECT_EQ(count(READ_SECTORS), c.pieces);
        const auto sends = calls_to(SEND_SAMPLES);
        ASSERT_EQ(sends.size(), c.pieces);
        for (const auto& s : sends) {
            // The buffer sits 16 bytes into a 2088-byte stack frame, and each piece reuses it.
            EXPECT_EQ(s.a[0], STACK - 2088 + 16);
            EXPECT_EQ(s.a[1], 2048u);
            EXPECT_EQ(s.a[2], 0xFFFFFFFFu);  // the id as a signed half
        }
        // Two polls answer "not done" and the third ends the wait, for each piece.
        EXPECT_EQ(count(TRANSFER_STATUS), 3 * c.pieces);
        for (const auto& p : calls_to(TRANSFER_STATUS))
            EXPECT_EQ(p.a[0], 0u);
        ASSERT_EQ(count(FREE_FILE_SLOT), 1u);
        EXPECT_EQ(calls_to(FREE_FILE_SLOT)[0].a[0], 2u);
        // A rise of one per piece shows that every sector read was sent before the next one
        // replaced it.
        for (size_t i = 1; i < sent_first_bytes.size(); ++i)
            EXPECT_EQ(sent_first_bytes[i], sent_first_bytes[i - 1] + 1);  // each sector in turn
    }
}

TEST_F(SoundBanksTest, ShutDownAndSlotSize)
{
    const uint32_t order[] = {CLOSE_SEQUENCE, CLOSE_SOUND_BANK, STOP_SEQUENCER, SPU_SHUTDOWN};
    for (uint32_t a : order)
        stub(a, {});
    // An id other than 0 shows that the close call passes a fixed 0 and not the stored id.
    poke_half(IDS, 7);
    run(SOUND_SHUTDOWN);
    ASSERT_EQ(calls.size(), 4u);
    // The calls must come in this order; masking the top three bits compares addresses without
    // their segment.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(calls[i].address & 0x1FFFFFFF, order[i] & 0x1FFFFFFF);
    EXPECT_EQ(calls[0].a[0], 0u);
    EXPECT_EQ(calls[1].a[0], 0u);  // bank 0, whatever was loaded
    file_size = 12345;
    EXPECT_EQ(run(SLOT_FILE_SIZE, 1), 12345u);
    EXPECT_EQ(calls_to(FILE_SLOT_SIZE).back().a[0], 1u);
}

} // namespace
