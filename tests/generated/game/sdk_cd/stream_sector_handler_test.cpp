// The frame stream's sector handler over a scripted drive: the ready interrupt's collection,
// the DMA start and the end callback are stubbed; the header and data "transfers" write the
// test's sector into the ring, the slot clear and the word copy run as they are.
#include "cd_rig.h"

#include <array>

namespace {

using namespace cd_rig;

constexpr uint32_t RING = 0x80100000;
constexpr uint32_t WATCH_REG = 0x1F8010A8, DMA3_CHCR = 0x1F8010B8, CD_DELAY = 0x1F801018;
constexpr uint32_t END_CALLBACK = 0x80042000, MEMORY = 0x80140000;
constexpr uint32_t S_FRAME = 0x80098028, S_EXPECTED = 0x8009802C, S_BURST = 0x80098030, S_CONFLICT = 0x80098034,
                   S_NEXT_CHANNEL = 0x80098038, S_CHANNEL = 0x80098040, S_PENDING = 0x80098044,
                   S_MEMORY_SECTOR = 0x80098048, S_WRITE = 0x8009804C, S_FIRST = 0x80098050,
                   S_MEMORY = 0x80098058, S_DATA = 0x80098064, S_END_CALLBACK = 0x8009A65C,
                   S_HEADER = 0x8009A660, S_OUTCOME = 0x80074BA8;
// Planted in the outcome word before a run. The outcomes tested here go from 1 to 10, so finding
// 0xEE afterwards means that the handler returned without storing one.
constexpr uint32_t UNCHANGED = 0xEE;

// What the scripted drive holds. The defaults make a complete frame of one sector on channel 0, so
// a test spells out only what it needs to differ. The frame number is 32 bits wide, though the
// handler compares just its low half.
struct Sector {
    uint16_t state = 0x0160;
    uint16_t channel = 0;
    uint16_t index = 0;
    uint16_t count = 1;
    uint32_t frame = 1;
    uint8_t fill = 0x30;  // data byte i is fill + i (mod 256)
};

// Keeps the handler's variables, the ring and the scripted drive. A test sets the variables, then
// calls deliver(), which stores the sector that the DMA stub will write and runs the handler once.
// State carries over from one delivery to the next, as it would between interrupts.
class StreamHandlerTest : public CdLibraryTest {
protected:
    Sector sector;
    uint32_t ready_type = KIND_DATA_READY;
    uint8_t drive_status = 0x22;
    uint32_t slots = 16;

    void SetUp() override
    {
        CdLibraryTest::SetUp();
        // Set again here although the members have initialisers: several tests call SetUp()
        // between the cases of a loop, on the same object, and an earlier case may have changed
        // these.
        ready_type = KIND_DATA_READY;
        drive_status = 0x22;
        poke_words(0x80074B60, {CD_REG0, 0, CD_REG2, CD_REG3, CD_DELAY, BUS_DELAY, 0, 0, WATCH_REG});
        poke(0x80074B90, DMA3_CHCR);
        seam_values(DMA3_CHCR, {0});
        seam_values(WATCH_REG, {0});
        // The first four bytes are the sector's position, which ends up in the last word of the
        // slot's header. Read in this order they make 0xA4A3A2A1, low byte first.
        seam_values(CD_REG2, {0xA1, 0xA2, 0xA3, 0xA4, 0, 0, 0, 0, 0, 0, 0, 0});
        ring(16);
        for (uint32_t w = 0x80098028; w < 0x80098070; w += 4)
            poke(w, 0);
        poke(STREAM_BUFFER, RING);
        poke(STREAM_SLOTS, slots);
        poke(STREAM_READ_MODE, 0);
        poke(S_END_CALLBACK, END_CALLBACK);
        poke(S_OUTCOME, UNCHANGED);
        stub_result(END_CALLBACK, 0);
        stub_result(STREAM_HAND_OFF, 0);
        // Stands in for the collection of the interrupt: it fills the eight response bytes at a1,
        // the drive status first, and returns the kind of interrupt. Tests steer it through
        // drive_status and ready_type, which are read when the stub runs, not when it is
        // installed.
        stub(DATA_READY_PASS_THROUGH, {[this](CPUState& c) {
                                           for (uint32_t i = 0; i < 8; ++i)
                                               poke_byte(c.gpr[psx::A1] + i, i == 0 ? drive_status : 0x50 + i);
                                           c.gpr[psx::V0] = ready_type;
                                       },
                                       {}, {}, false});
        // The word count in a3 tells the two transfers of a sector apart: 8 words are the header,
        // anything else is the data. The sector is in the ring as soon as the stub returns, so the
        // handler can examine the header at once. The result is the control word from sp+16, as
        // the real routine returns it when the register reads back what was written.
        stub(STREAM_DMA_START, {[this](CPUState& c) {
                                    if (c.gpr[psx::A3] == 8)
                                        put_header(c.gpr[psx::A1], sector);
                                    else
                                        put_data(c.gpr[psx::A1], sector);
                                    c.gpr[psx::V0] = peek(c.gpr[psx::SP] + 16);
                                },
                                {}, {}, false});
    }

    void ring(uint32_t n)
    {
        // The member must follow the guest's slot count, because data() is computed from it. Call
        // this after SetUp(), which sets 16 slots again. Clearing the first two words of each
        // header leaves state 0, a free slot.
        slots = n;
        poke(STREAM_SLOTS, n);
        for (uint32_t i = 0; i < n; ++i)
            poke_words(header(i), {0, 0});
    }
    uint32_t header(uint32_t i) const { return RING + 32 * i; }
    // The data areas follow the whole table of 32-byte headers, so their start moves with the slot
    // count. With 16 slots, slot 3 has its data at 0x80100000 + 0x200 + 3 * 2016 = 0x801019A0.
    uint32_t data(uint32_t i) const { return RING + 32 * slots + STREAM_DATA_BYTES * i; }

    static void put_header(uint32_t at, const Sector& s)
    {
        poke_half(at, s.state);
        // The channel sits from bit 10 up: channel 1 gives 0x8401.
        poke_half(at + 2, s.channel << 10 | 0x8001);
        poke_half(at + 4, s.index);
        poke_half(at + 6, s.count);
        poke(at + 8, s.frame);
        // Words that differ from each other, so that a copied header can be recognised. The last
        // one, at offset 28, is replaced by the position bytes when the handler accepts a sector
        // from the drive.
        for (uint32_t i = 12; i < 32; i += 4)
            poke(at + i, 0xC0DE0000 + i);
    }
    static void put_data(uint32_t at, const Sector& s)
    {
        for (uint32_t i = 0; i < STREAM_DATA_BYTES; ++i)
            poke_byte(at + i, static_cast<uint8_t>(s.fill + i));
    }
    bool data_is(uint32_t at, const Sector& s) const
    {
        for (uint32_t i = 0; i < STREAM_DATA_BYTES; ++i)
            if (peek_byte(at + i) != static_cast<uint8_t>(s.fill + i))
                return false;
        return true;
    }

    // One data-ready run of the handler with the drive holding s.
    uint32_t deliver(const Sector& s)
    {
        // The outcome word is not reset between deliveries. If a run stores no outcome, the value
        // of the run before is returned, and UNCHANGED can only be seen when nothing was stored
        // since SetUp().
        sector = s;
        run(STREAM_DATA_READY, {1, READY_RESPONSE});
        return peek(S_OUTCOME);
    }
    // A frame of n sectors at once.
    void deliver_frame(uint32_t frame, uint16_t n)
    {
        for (uint16_t i = 0; i < n; ++i) {
            EXPECT_EQ(deliver({0x0160, 0, i, n, frame, static_cast<uint8_t>(i)}), 10u) << frame << " " << i;
            poke(S_PENDING, 0);  // the frame-complete routine's part
            // The next frame starts at the write slot. Without this step a later gap would rewind
            // into the finished frame and free its slots.
            if (i + 1 == n)
                poke(S_FIRST, peek(S_WRITE));
        }
    }
};

TEST_F(StreamHandlerTest, AFrameOfTwoSectorsFillsItsSlotsAndRaisesTheCompletionOnTheLast)
{
    poke(S_WRITE, 3);
    poke(S_FIRST, 3);
    poke(S_NEXT_CHANNEL, 2);
    // The upper half of the frame number tells the two copies apart: the slot's header keeps
    // 0x00010005, while the handler's own variable holds 5.
    const Sector first{0x0160, 0, 0, 2, 0x00010005, 0x10};
    EXPECT_EQ(deliver(first), 10u);
    EXPECT_EQ(peek(S_HEADER), 0x80100060u);
    EXPECT_EQ(peek(S_DATA), 0x801019A0u);
    EXPECT_EQ(peek_half(header(3)), 3u);
    EXPECT_EQ(peek(header(3) + 8), 0x00010005u);
    EXPECT_EQ(peek(header(3) + 28), 0xA4A3A2A1u);  // the position bytes from the FIFO
    EXPECT_TRUE(data_is(data(3), first));
    EXPECT_EQ(peek(S_FRAME), 5u);
    EXPECT_EQ(peek_half(S_EXPECTED), 1u);
    EXPECT_EQ(peek(S_WRITE), 4u);
    EXPECT_EQ(peek(S_FIRST), 3u);
    EXPECT_EQ(peek(S_PENDING), 0u);

    Sector second = first;
    second.index = 1;
    second.fill = 0x77;
    EXPECT_EQ(deliver(second), 10u);
    EXPECT_TRUE(data_is(data(4), second));
    // The last sector, index 1 of 2, marks the frame as pending and resets the frame number and
    // the expected sector for the next frame. The channel asked for in S_NEXT_CHANNEL takes effect
    // only now, so a frame is not split between two channels.
    EXPECT_EQ(peek(S_PENDING), 1u);
    EXPECT_EQ(peek(S_FRAME), 0u);
    EXPECT_EQ(peek_half(S_EXPECTED), 0u);
    EXPECT_EQ(peek(S_CHANNEL), 2u);
    EXPECT_EQ(peek(S_WRITE), 5u);

    const auto dma = calls_to(STREAM_DMA_START);
    ASSERT_EQ(dma.size(), 4u);
    // Two transfers for each sector, header and then data. Only the data of the frame's last
    // sector asks for the completion interrupt, which is why the flag is 1 in the fourth row
    // alone.
    struct Want {
        uint32_t address, words, control, flag;
    } want[] = {{0x80100060, 8, CHCR_WAITED_READ, 0},
                {0x801019A0, 504, CHCR_STARTED_READ, 0},
                {0x80100080, 8, CHCR_WAITED_READ, 0},
                {0x801019A0 + STREAM_DATA_BYTES, 504, CHCR_STARTED_READ, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dma[i].a[0], 3u) << i;
        EXPECT_EQ(dma[i].a[1], want[i].address) << i;
        EXPECT_EQ(dma[i].a[2], 0u) << i;
        EXPECT_EQ(dma[i].a[3], want[i].words) << i;
        EXPECT_EQ(dma[i].stack[0], want[i].control) << i;
        EXPECT_EQ(dma[i].stack[1] & 0xFF, want[i].flag) << i;
        EXPECT_EQ(dma[i].stack[2], 0u) << i;
    }
    EXPECT_EQ(calls_to(DATA_READY_PASS_THROUGH)[0].a[0], 1u);
    EXPECT_EQ(writes_to(CD_REG0), (std::vector<uint32_t>{0, 0, 0, 0}));
    // For each sector the data request is dropped and then raised again with bit 7, so that the
    // FIFO is loaded with the new sector.
    EXPECT_EQ(writes_to(CD_REG3), (std::vector<uint32_t>{0, 0x80, 0, 0x80}));
    // Three settings for each sector, the third one for the data transfer. In burst mode that
    // third write is 0x20943 instead, as the next test shows.
    EXPECT_EQ(writes_to(CD_DELAY), (std::vector<uint32_t>{0x20943, 0x20843, 0x21020843, 0x20943, 0x20843,
                                                         0x21020843}));
    EXPECT_EQ(writes_to(BUS_DELAY), (std::vector<uint32_t>{0x1323, 0x1325, 0x1325, 0x1323, 0x1325, 0x1325}));
    EXPECT_EQ(count(STREAM_HAND_OFF), 0u);
}

TEST_F(StreamHandlerTest, BurstTransfersUseTheWaitedBusSettingAndDataOnlyReadsNoLeadingBytes)
{
    poke(S_BURST, 1);
    poke(STREAM_READ_MODE, 1);
    poke(header(0) + 28, 0);
    poke(STACK - 64 + 40, 0x12345678);  // what the frame's position bytes hold before the run
    EXPECT_EQ(deliver({0x0160, 0, 0, 1, 9, 0}), 10u);
    EXPECT_EQ(calls_to(STREAM_DMA_START)[1].stack[0], CHCR_WAITED_READ);
    EXPECT_EQ(writes_to(CD_DELAY), (std::vector<uint32_t>{0x20943, 0x20843, 0x20943}));
    EXPECT_EQ(writes_to(BUS_DELAY), (std::vector<uint32_t>{0x1323, 0x1325, 0x1323, 0x1325}));
    size_t fifo_reads = 0;
    for (const IoAccess& a : io)
        fifo_reads += !a.write && a.address == CD_REG2;
    EXPECT_EQ(fifo_reads, 0u);
    // No byte was read from the FIFO, so the handler's local word is copied into the header as it
    // stood. It replaces the pattern word 0xC0DE001C that put_header() left there.
    EXPECT_EQ(peek(header(0) + 28), 0x12345678u);
}

TEST_F(StreamHandlerTest, APendingFrameHoldsTheHandlerOffEntirely)
{
    poke(S_PENDING, 1);
    snapshot_ram();
    deliver({});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(io.empty());
    // Only the handler's own 64-byte stack frame may differ, so the outcome word and the ring are
    // covered too.
    expect_only_changed({{STACK - 64, 64}});
}

TEST_F(StreamHandlerTest, SkippedSectorsAndTheirOutcomes)
{
    // The two register values differ around bit 24, the busy bit of a DMA channel: 0x01000000
    // holds the sector off and 0x00FFFFFF does not. The register matters only in burst mode.
    // Status 0x26 is the usual 0x22 with bit 2 added.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        uint32_t outcome, dma_calls;
    } cases[] = {
        {"watched register busy", [&] { poke(S_BURST, 1); seam_values(WATCH_REG, {0x01000000}); }, 1, 0},
        {"watched register free", [&] { poke(S_BURST, 1); seam_values(WATCH_REG, {0x00FFFFFF}); }, 10, 2},
        {"busy but not in burst mode", [&] { seam_values(WATCH_REG, {0x01000000}); }, 10, 2},
        {"error interrupt", [&] { ready_type = KIND_ERROR; }, UNCHANGED, 0},
        {"no interrupt recorded", [&] { ready_type = 0; }, 10, 2},
        {"data end", [&] { ready_type = KIND_DATA_END; }, 10, 2},
        {"status bit 2", [&] { drive_status = 0x26; }, 3, 0},
        {"slot not free", [&] { poke_half(header(0), 2); }, 4, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        c.arrange();
        const uint32_t outcome = deliver({0x0160, 0, 0, 2, 4, 0});
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(count(STREAM_DMA_START), c.dma_calls) << c.name;
        EXPECT_EQ(peek(S_CONFLICT), c.outcome == 1 ? 1u : 0u) << c.name;
    }
}

TEST_F(StreamHandlerTest, RejectedSectorsFreeTheirSlot)
{
    struct Case {
        const char* name;
        Sector s;
        uint32_t outcome;
    } cases[] = {
        {"not a stream sector", {0x0161, 0, 0, 1, 5, 0}, 5},
        {"another channel", {0x0160, 1, 0, 1, 5, 0}, 5},
        {"not the first sector", {0x0160, 0, 1, 2, 5, 0}, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        poke(S_WRITE, 2);
        poke(S_FIRST, 2);
        EXPECT_EQ(deliver(c.s), c.outcome) << c.name;
        // The header transfer has already written the sector's state into the slot. It must go
        // back to 0, or the next sector would find the slot taken and end with outcome 4.
        EXPECT_EQ(peek_half(header(2)), 0u) << c.name;
        EXPECT_EQ(peek(S_WRITE), 2u) << c.name;
        EXPECT_EQ(count(STREAM_DMA_START), 1u) << c.name;  // the header only
    }
}

TEST_F(StreamHandlerTest, AGapDiscardsThePartialFrameUntilANewFrameStarts)
{
    deliver_frame(7, 1);
    ASSERT_EQ(peek(S_WRITE), 1u);
    EXPECT_EQ(deliver({0x0160, 0, 0, 3, 8, 1}), 10u);
    EXPECT_EQ(deliver({0x0160, 0, 1, 3, 8, 2}), 10u);
    // Frame 7 keeps slot 0, and sectors 0 and 1 of frame 8 are in slots 1 and 2. Sector 2 was
    // expected, so this header in slot 3 is refused, slots 1 to 3 are freed and writing goes back
    // to slot 1.
    EXPECT_EQ(deliver({0x0160, 0, 0, 3, 9, 3}), 6u);  // a new frame before the last one ended
    for (uint32_t i = 1; i < 4; ++i)
        EXPECT_EQ(peek_half(header(i)), 0u) << i;
    EXPECT_EQ(peek_half(header(0)), 3u);
    EXPECT_EQ(peek(S_WRITE), 1u);
    EXPECT_EQ(peek(S_FRAME), 0u);
    EXPECT_EQ(peek_half(S_EXPECTED), 0u);
    // The sector that revealed the gap was dropped as well, so sector 0 is expected again and
    // sector 1 is refused. Frame 9 is taken up only when its first sector is delivered once more.
    EXPECT_EQ(deliver({0x0160, 0, 1, 3, 9, 4}), 6u);
    EXPECT_EQ(deliver({0x0160, 0, 0, 3, 9, 5}), 10u);
    EXPECT_EQ(peek(S_FIRST), 1u);
}

TEST_F(StreamHandlerTest, FrameNumbersCompareInTheirLow16Bits)
{
    EXPECT_EQ(deliver({0x0160, 0, 0, 3, 5, 0}), 10u);
    EXPECT_EQ(deliver({0x0160, 0, 1, 3, 0x00010005, 1}), 10u);
    // Sector 2 is the expected index, so the frame number alone causes the refusal: 6 differs from
    // 5, whereas 0x00010005 did not.
    EXPECT_EQ(deliver({0x0160, 0, 2, 3, 6, 2}), 6u);
}

TEST_F(StreamHandlerTest, AnExpectedSectorAbove0x7FFFNeverMatches)
{
    deliver_frame(3, 1);
    poke(S_FRAME, 3);
    poke_half(S_EXPECTED, 0x8000);
    // Both sides hold the same 16 bits and the frame number agrees, yet the sector is refused. The
    // comparison is therefore wider than 16 bits, with the two values extended differently.
    EXPECT_EQ(deliver({0x0160, 0, 0x8000, 0x9000, 3, 0}), 6u);
}

TEST_F(StreamHandlerTest, TheStartSeekDropsFramesBeforeTheStartFrame)
{
    poke(STREAM_SEEKING, 1);
    poke(STREAM_START_FRAME, 20);
    EXPECT_EQ(deliver({0x0160, 0, 0, 1, 19, 0}), UNCHANGED);
    EXPECT_EQ(peek_half(header(0)), 0u);
    EXPECT_EQ(peek(STREAM_SEEKING), 1u);
    // The low half of 0x00020014 is 20, the start frame, so the seek ends and this same sector is
    // kept.
    EXPECT_EQ(deliver({0x0160, 0, 0, 1, 0x00020014, 0}), 10u);
    EXPECT_EQ(peek(STREAM_SEEKING), 0u);

    SetUp();
    poke(STREAM_SEEKING, 1);
    // A start frame of 0 means that there is nothing to wait for: the sector is accepted, but the
    // seeking flag stays set.
    poke(STREAM_START_FRAME, 0);
    EXPECT_EQ(deliver({0x0160, 0, 0, 1, 19, 0}), 10u);
    EXPECT_EQ(peek(STREAM_SEEKING), 1u);
}

TEST_F(StreamHandlerTest, TheEndFrameEndsTheStream)
{
    poke(STREAM_END_FRAME, 100);
    deliver_frame(99, 1);
    EXPECT_EQ(deliver({0x0160, 0, 0, 2, 100, 0}), 7u);
    EXPECT_EQ(peek_half(header(1)), 0u);
    EXPECT_EQ(peek(S_WRITE), 1u);
    EXPECT_EQ(peek(S_FRAME), 0u);
    EXPECT_EQ(peek(STREAM_SEEKING), 1u);
    EXPECT_EQ(count(END_CALLBACK), 1u);
    poke(S_END_CALLBACK, 0);
    // The end test is at or above, and unsigned: as a signed number 0xFFFF would be -1 and pass
    // below 100. With no callback set the stream still ends with outcome 7, and the call is
    // skipped.
    EXPECT_EQ(deliver({0x0160, 0, 0, 2, 0xFFFF, 0}), 7u);
    EXPECT_EQ(count(END_CALLBACK), 1u);
}

TEST_F(StreamHandlerTest, ARingOfTenSlotsTakesNineSectorFramesFromSlotZeroButNotTen)
{
    for (uint16_t n : {9, 10}) {
        SetUp();
        ring(10);
        // The write slot plus the sector count must stay below the number of slots. 0 + 9 is below
        // 10, but 0 + 10 is not, although ten slots are free.
        EXPECT_EQ(deliver({0x0160, 0, 0, n, 1, 0}), n == 9 ? 10u : 8u) << n;
        EXPECT_EQ(count(END_CALLBACK), n == 9 ? 0u : 1u) << n;
    }
}

TEST_F(StreamHandlerTest, AFrameThatDoesNotFitAtSlot7Of10WrapsOrEndsTheStream)
{
    // A frame of 3 at slot 7 reaches 10 and does not fit. With an end frame set and slot 0 free,
    // slot 7 becomes the wrap marker and the frame starts over at slot 0. With no end frame the
    // stream ends and the marker stays. With slot 0 in use the sector is dropped and slot 7 is
    // freed.
    struct Case {
        uint32_t end_frame;
        uint16_t slot0_state;
        uint32_t outcome, write, slot7, slot0;
    } cases[] = {
        {50, 0, 10, 1, SLOT_WRAP, 3},
        {0, 0, 8, 7, SLOT_WRAP, 0},
        {50, 2, 9, 7, 0, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        ring(10);
        poke(STREAM_END_FRAME, c.end_frame);
        poke(S_WRITE, 7);
        poke(S_FIRST, 7);
        poke_half(header(0), c.slot0_state);
        const Sector s{0x0160, 0, 0, 3, 11, 0x40};
        EXPECT_EQ(deliver(s), c.outcome) << c.end_frame;
        EXPECT_EQ(peek(S_WRITE), c.write) << c.end_frame;
        EXPECT_EQ(peek_half(header(7)), c.slot7) << c.end_frame;
        EXPECT_EQ(peek_half(header(0)), c.slot0) << c.end_frame;
        EXPECT_EQ(count(END_CALLBACK), c.outcome == 8 ? 1u : 0u) << c.end_frame;
        if (c.outcome == 10) {
            EXPECT_EQ(peek(S_HEADER), header(0));
            EXPECT_EQ(peek(S_FIRST), 0u);
            EXPECT_EQ(peek(header(0) + 8), 11u);
            // The header had already arrived in slot 7, so it is copied to slot 0 rather than
            // transferred again. The pattern word shows that the copy goes beyond the fields the
            // handler checks.
            EXPECT_EQ(peek(header(0) + 12), peek(header(7) + 12));
            EXPECT_TRUE(data_is(data(0), s));
        }
        if (c.outcome == 8) {
            EXPECT_EQ(peek(STREAM_SEEKING), 1u);
            EXPECT_EQ(deliver({0x0160, 0, 0, 1, 12, 0}), 4u);  // the marker holds the write slot
        }
    }
}

TEST_F(StreamHandlerTest, SectorsFromMemoryAreCopiedAndTheFrameHandedOnAtOnce)
{
    // A source address other than 0 replaces the drive. Each record takes 2048 bytes, a 32-byte
    // header and 2016 bytes of data, so sector 1 is read from MEMORY + 2048.
    poke(S_MEMORY, MEMORY);
    poke(S_MEMORY_SECTOR, 1);
    put_header(MEMORY + 2048, {0x0160, 0, 0, 2, 21, 0});
    put_data(MEMORY + 2048 + 32, {0x0160, 0, 0, 2, 21, 0x11});
    put_header(MEMORY + 4096, {0x0160, 0, 1, 2, 21, 0});
    put_data(MEMORY + 4096 + 32, {0x0160, 0, 1, 2, 21, 0x22});
    put_header(MEMORY + 6144, {0x0150, 0, 0, 2, 22, 0});
    EXPECT_EQ(deliver({}), 10u);
    EXPECT_EQ(peek(S_MEMORY_SECTOR), 2u);
    EXPECT_EQ(count(STREAM_HAND_OFF), 0u);
    EXPECT_EQ(deliver({}), 10u);
    EXPECT_EQ(peek(S_MEMORY_SECTOR), 3u);
    // No DMA runs here, so no completion interrupt could follow the last sector. The handler calls
    // the hand-off itself.
    EXPECT_EQ(count(STREAM_HAND_OFF), 1u);
    EXPECT_EQ(count(STREAM_DMA_START), 0u);
    EXPECT_EQ(peek(header(1) + 8), 21u);
    EXPECT_TRUE(data_is(data(0), {0x0160, 0, 0, 2, 21, 0x11}));
    EXPECT_TRUE(data_is(data(1), {0x0160, 0, 1, 2, 21, 0x22}));
    EXPECT_EQ(peek(S_PENDING), 1u);
    // Needed before the next delivery, since a pending frame would make the handler return before
    // it looks at the record.
    poke(S_PENDING, 0);
    EXPECT_EQ(deliver({}), 5u);  // not a stream sector: the memory stream starts again
    EXPECT_EQ(peek(S_MEMORY_SECTOR), 0u);
    EXPECT_EQ(peek_half(header(2)), 0u);
}

TEST_F(StreamHandlerTest, SkippedSectorsUseUpTheirMemoryRecord)
{
    poke(S_MEMORY, MEMORY);
    poke(S_MEMORY_SECTOR, 4);
    poke_half(header(0), 3);
    EXPECT_EQ(deliver({}), 4u);
    EXPECT_EQ(peek(S_MEMORY_SECTOR), 5u);
    poke_half(header(0), 0);
    poke(STREAM_SEEKING, 1);
    poke(STREAM_START_FRAME, 30);
    put_header(MEMORY + 5 * 2048, {0x0160, 0, 0, 1, 29, 0});
    // The seek drops frame 29 without storing an outcome, so this 4 is left from the delivery
    // before. The record counter, now 6, is what shows that the sector was consumed.
    EXPECT_EQ(deliver({}), 4u);
    EXPECT_EQ(peek(S_MEMORY_SECTOR), 6u);
}

} // namespace
