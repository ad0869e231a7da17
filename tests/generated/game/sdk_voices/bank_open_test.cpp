/*
 * Opens synthetic sound banks and checks what that leaves in the bank tables, in the bank's own
 * records and in the sound-RAM area table. Set-up starts the area table; each test then plants an
 * image, opens it through one of three entry points and reads guest memory back. A successful open
 * leaves the transfer lock taken, with the idle word at 0, so a test has to set that word to 1
 * before another open can succeed.
 */
#include "bank_image.h"

namespace {

using namespace voice_rig;

constexpr uint32_t H = 0x80100000;
constexpr uint32_t IDLE = sdk_sound::TRANSFER_IDLE;

class OpenTest : public VoiceTest {
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        run(AREA_TABLE_START, {AREA_SETUP_CAPACITY, AREA_ENTRIES});
    }
    uint32_t open_at(uint32_t id, uint32_t address) { return run(OPEN_BANK_AT, {H, id, address}); }
};

struct KindCase {
    uint32_t kind_low;
    int32_t version;
    uint32_t slots, unit;
};

class OpenKindTest : public OpenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(OpenKindTest, SlotCountAndSizeUnitFollowTheHeader)
{
    const KindCase& c = GetParam();
    // Sizes 3 and 5 add up to 8 units, which makes 32 bytes with 4-byte units and 64 with 8-byte
    // units.
    BankImage b{c.kind_low, c.version, 2, {}, {3, 5}};
    plant_bank(H, b);
    EXPECT_EQ(run(OPEN_BANK, {H, 0xFFFF}), 0u);
    EXPECT_EQ(peek_half(PROGRAM_SLOTS), c.slots);
    EXPECT_EQ(peek(BANK_PROGRAMS), H + 0x20);
    EXPECT_EQ(peek(BANK_TONES), H + 0x20 + 16 * c.slots);
    EXPECT_EQ(peek(BANK_SAMPLE_SIZE), 8 * c.unit);
    EXPECT_EQ(peek(BANK_SPU_ADDRESS), SPU_RAM_FIRST);
    EXPECT_EQ(peek(AREA_ENTRIES + 4), 8 * c.unit);  // allocated in mode 0
    EXPECT_EQ(peek_byte(BANK_STATE), BANK_OPENED);
    EXPECT_EQ(peek_half(OPEN_BANKS), 1u);
    EXPECT_EQ(peek(IDLE), 0u);  // the lock stays taken until the transfer has ended
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenKindTest,
                         ::testing::Values(KindCase{0x70, 4, 0x40, 4}, KindCase{0x70, 5, 0x80, 8},
                                           KindCase{0x00, 5, 0x40, 8}));

TEST_F(OpenTest, SampleValuesAndToneBlockIndicesAreWrittenIntoTheRecords)
{
    // In 8-byte units the samples end 16, 48, 96 and 160 bytes from the start. Each end address is
    // stored shifted right by 3, two to a 16-byte record: the first is 0x2010 >> 3 = 0x402.
    BankImage b{0x70, 5, 1, {1, 0, 3, 0, 2}, {2, 4, 6, 8}};
    plant_bank(H, b);
    EXPECT_EQ(open_at(0xFFFF, 0x2000), 0u);
    EXPECT_EQ(peek(BANK_SAMPLE_SIZE), 160u);
    EXPECT_EQ(peek_half(H + 0x20 + 0x0C), (0x2000u + 16) >> 3);
    EXPECT_EQ(peek_half(H + 0x20 + 0x0E), (0x2000u + 48) >> 3);
    EXPECT_EQ(peek_half(H + 0x30 + 0x0C), (0x2000u + 96) >> 3);
    EXPECT_EQ(peek_half(H + 0x30 + 0x0E), (0x2000u + 160) >> 3);
    // A record's index is the number of records before it that have tones. With counts 1, 0, 3, 0,
    // 2 it steps up after records 0, 2 and 4 and stays at 3 to the last slot.
    const uint32_t blocks[] = {0, 1, 1, 2, 2, 3, 3};
    for (uint32_t p = 0; p < 7; ++p)
        EXPECT_EQ(peek(H + 0x20 + 16 * p + 8), blocks[p]) << p;
    EXPECT_EQ(peek(H + 0x20 + 16 * 0x7F + 8), 3u);
    EXPECT_EQ(peek(BANK_SPU_ADDRESS), 0x2000u);
    EXPECT_EQ(peek(AREA_ENTRIES), AREA_END | SPU_RAM_FIRST);  // mode 1 allocates nothing
}

TEST_F(OpenTest, ANarrowBankWithManySamplesWritesIntoItsToneTable)
{
    // This kind has 0x40 records, room for 128 values at two each. Sample 128 ends 129 * 8 = 0x408
    // bytes in, so its value is 0x2408 >> 3 = 0x481.
    BankImage b{0x00, 5, 1, {}, std::vector<uint32_t>(131, 1)};
    plant_bank(H, b);
    EXPECT_EQ(open_at(0xFFFF, 0x2000), 0u);
    // Samples 128-130 land in "records" 64 and 65: the first bytes of the tone table.
    EXPECT_EQ(peek_half(b.tones(H) + 0x0C), (0x2000u + 129 * 8) >> 3);
    EXPECT_EQ(peek_half(b.tones(H) + 0x0E), (0x2000u + 130 * 8) >> 3);
    EXPECT_EQ(peek_half(b.tones(H) + 16 + 0x0C), (0x2000u + 131 * 8) >> 3);
}

TEST_F(OpenTest, IdsAndTheTransferLock)
{
    BankImage b{0x70, 5, 1, {1}, {1}};
    plant_bank(H, b);
    poke_byte(BANK_STATE + 0, 1);
    poke_byte(BANK_STATE + 1, 2);
    poke_half(OPEN_BANKS, 2);
    // 0xFFFF asks for a free id. States 1 and 2 both count as in use, so the first free one is 2.
    EXPECT_EQ(open_at(0xFFFF, 0x3000), 2u);
    EXPECT_EQ(peek_half(OPEN_BANKS), 3u);
    EXPECT_EQ(peek(BANK_HEADER + 8), H);
    // Refused while the lock is held, nothing changed.
    snapshot_ram();
    EXPECT_EQ(open_at(5, 0x3000), 0xFFFFFFFFu);
    expect_only_changed({{STACK - 0x500, 0x500}});
    // Releases the lock that the first open left taken, so that the refusals below come from the
    // id itself.
    poke(IDLE, 1);
    EXPECT_EQ(open_at(1, 0x3000), 0xFFFFFFFFu);  // in use
    EXPECT_EQ(peek(IDLE), 1u);
    EXPECT_EQ(open_at(16, 0x3000), 0xFFFFFFFFu);
    EXPECT_EQ(peek(IDLE), 1u);
    EXPECT_EQ(peek_half(OPEN_BANKS), 3u);
    EXPECT_EQ(open_at(0x10007, 0x3000), 7u);  // the id's low 16 bits
}

TEST_F(OpenTest, IdMinusTwoOpensWithItsTableWordsBelowTheTables)
{
    BankImage b{0x70, 5, 1, {1}, {1}};
    plant_bank(H, b);
    EXPECT_EQ(open_at(0xFFFE, 0x3000), 0xFFFFFFFEu);
    EXPECT_EQ(peek_byte(BANK_STATE - 2), BANK_OPENED);
    EXPECT_EQ(peek(BANK_HEADER - 8), H);
    EXPECT_EQ(peek(BANK_SPU_ADDRESS - 8), 0x3000u);
}

TEST_F(OpenTest, FailuresFreeTheIdAndGiveTheLockBack)
{
    BankImage b{0x70, 5, 3, {1}, {1}};
    plant_bank(H, b);
    poke(H, 0x56414370);  // wrong kind
    EXPECT_EQ(open_at(4, 0x3000), 0xFFFFFFFFu);
    // The header address is stored before the kind is checked, so it stays behind after the
    // failure, while the state byte and the open count read 0.
    EXPECT_EQ(peek(BANK_HEADER + 16), H);
    EXPECT_EQ(peek_byte(BANK_STATE + 4), 0u);
    EXPECT_EQ(peek_half(OPEN_BANKS), 0u);
    EXPECT_EQ(peek(IDLE), 1u);
    // Too many tone blocks for 0x40 slots: the slot count stays written.
    plant_bank(H, BankImage{0x00, 5, 0x41, {1}, {1}});
    EXPECT_EQ(open_at(4, 0x3000), 0xFFFFFFFFu);
    EXPECT_EQ(peek_half(PROGRAM_SLOTS), 0x40u);
    EXPECT_EQ(peek(IDLE), 1u);
}

TEST_F(OpenTest, ACallersAreaMayEndExactlyAtTheTopOfSoundRam)
{
    BankImage b{0x70, 5, 1, {1}, {2}};  // 16 bytes
    plant_bank(H, b);
    // The limit is inclusive: 0x7FFF0 + 16 is exactly 0x80000, and a start one byte later would
    // end past it.
    EXPECT_EQ(open_at(0, 0x80000 - 16), 0u);
    poke(IDLE, 1);
    EXPECT_EQ(open_at(1, 0x80000 - 15), 0xFFFFFFFFu);
    EXPECT_EQ(peek_byte(BANK_STATE + 1), 0u);
    EXPECT_EQ(peek(BANK_PROGRAMS + 4), H + 0x20);  // written before the failure
    EXPECT_EQ(peek(IDLE), 1u);
}

// Mode 0 onto a table that already holds an area: the allocator's upkeep runs (and uses the
// scratch registers) before n is needed again for the sample values.
TEST_F(OpenTest, AModeZeroOpenAfterAnAreaInUseWritesOnlyItsSampleValues)
{
    constexpr uint32_t IMAGE = 0x80102000;
    BankImage b{0x70, 5, 2, {}, {2, 4, 6, 8}};
    plant_bank(IMAGE, b);
    // One area of 0x100 bytes is in use and the free tail starts right after it, at 0x1110.
    // AREA_LAST has to be the index of that tail entry, here 1.
    poke_words(AREA_ENTRIES, {SPU_RAM_FIRST, 0x100, AREA_END | 0x1110, SPU_RAM_BYTES - 0x1110});
    poke(AREA_LAST, 1);
    poke_byte(BANK_STATE, BANK_READY);
    poke_half(OPEN_BANKS, 1);
    // S0 to S7 belong to the caller under the MIPS calling convention, so the open must hand them
    // back unchanged.
    const uint32_t saved[] = {0x5A000001, 0x5A000002, 0x5A000003, 0x5A000004, 0x5A000005, 0x5A000006, 0x5A000007, 0x5A000008};
    for (uint32_t i = 0; i < 8; ++i)
        ctx.gpr[psx::S0 + i] = saved[i];
    snapshot_ram();
    EXPECT_EQ(run(OPEN_BANK_MODE, {IMAGE, 0xFFFF, 0, 0}), 1u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ctx.gpr[psx::S0 + i], saved[i]) << "s" << i;
    EXPECT_EQ(peek(BANK_SPU_ADDRESS + 4), 0x1110u);
    EXPECT_EQ(peek(BANK_SAMPLE_SIZE + 4), 0xA0u);
    EXPECT_EQ(peek_half(IMAGE + 0x20 + 0x0C), 0x224u);
    EXPECT_EQ(peek_half(IMAGE + 0x20 + 0x0E), 0x228u);
    EXPECT_EQ(peek_half(IMAGE + 0x30 + 0x0C), 0x22Eu);
    EXPECT_EQ(peek_half(IMAGE + 0x30 + 0x0E), 0x236u);
    EXPECT_EQ(peek_byte(BANK_STATE + 1), BANK_OPENED);
    EXPECT_EQ(peek(AREA_ENTRIES + 8), 0x1110u);
    EXPECT_EQ(peek(AREA_ENTRIES + 12), 0xA0u);
    // The bank took 0xA0 bytes off the tail, which now starts at 0x1110 + 0xA0 = 0x11B0, one entry
    // further on.
    EXPECT_EQ(peek(AREA_ENTRIES + 16), AREA_END | 0x11B0);
    EXPECT_EQ(peek(AREA_LAST), 2u);
    // The four sample values are the image's only change; the voice library's tables, the
    // lock and the stack change besides.
    expect_only_changed({{IMAGE + 0x2C, 4},
                         {IMAGE + 0x3C, 4},
                         {BANK_PROGRAMS, AREA_ENTRIES + 0x20 - BANK_PROGRAMS},
                         {AREA_LAST, 4},
                         {IDLE, 4},
                         {STACK - 0x500, 0x500}});
}

TEST_F(OpenTest, AFailedAllocationFailsTheOpen)
{
    BankImage b{0x70, 5, 1, {1}, {0xFFFF}};
    plant_bank(H, b);
    // The one sample needs 0xFFFF * 8 = 0x7FFF8 bytes, far more than the 0x100 left here.
    poke(AREA_ENTRIES + 4, 0x100);  // a small tail
    EXPECT_EQ(run(OPEN_BANK, {H, 3}), 0xFFFFFFFFu);
    EXPECT_EQ(peek_byte(BANK_STATE + 3), 0u);
    EXPECT_EQ(peek(IDLE), 1u);
}

} // namespace
