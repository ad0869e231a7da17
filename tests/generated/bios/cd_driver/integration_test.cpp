// The driver against the CD-ROM controller and DMA channel 3 over an ISO9660 image, with its
// handler records in chain 0 walked by the kernel stand-in on every interrupt.
#include "cd_driver_rig.h"
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"
#include "kernel_standin.h"

#include <string>

namespace cd_driver_test {
namespace {

constexpr uint32_t CHAIN_TABLE_WORD = 0x100, CHAIN_TABLE = 0x7000;
// Each record is four words: the next record, the handler, the verifier and a zero. The two lie
// 0x10 apart, so they sit side by side in RAM.
constexpr uint32_t DMA_RECORD = 0x5EB8, CD_RECORD = 0x5EC8;
constexpr uint32_t BUFFER = 0x80100000, STATUS_BYTE = 0x80009000, POSITION = 0x80009010;

class DriverOnTheController : public CdDriverTest {
protected:
    void SetUp() override
    {
        CdDriverTest::SetUp();
        const auto iso = fixtures::build_iso(dir, fixtures::game_tree(), "CDDRIVER");
        fixtures::write_file(dir / "disc.iso", iso);
        cdrom_init((dir / "disc.iso").string().c_str());
        ASSERT_EQ(cdrom_has_disc(), 1);

        // The exception vector's lui/addiu names the stand-in entry.
        poke_words(0x80, {0x3C1A0000, 0x275A0000 | cd_standin::EXCEPTION_WALK, 0, 0});
        // The walk finds its first record through two reads: the word at 0x100 gives 0x7000, and
        // the word there gives the DMA record. That record links to the CD record, whose next word
        // of 0 ends the walk.
        poke(CHAIN_TABLE_WORD, CHAIN_TABLE);
        poke_words(CHAIN_TABLE, {DMA_RECORD, 0, 0, 0, 0, 0, 0, 0});
        poke_words(DMA_RECORD, {CD_RECORD, DMA_HANDLER, DMA_VERIFIER, 0});
        poke_words(CD_RECORD, {0, CD_HANDLER, CD_VERIFIER, 0});

        // This fake ORs the spec in a1 into SEEN, the word the wait loop polls. Without it the
        // loop would never see an event.
        Stub deliver;
        deliver.effect = [](CPUState& c) { poke(cd_standin::SEEN, peek(cd_standin::SEEN) | c.gpr[A1]); };
        fake_bios(psx::VECTOR_B0, 0x07, deliver);
        Stub leave;
        leave.jump_to = [](const CPUState&) { return cd_standin::RETURN_FROM_EXCEPTION; };
        fake_bios(psx::VECTOR_B0, 0x17, leave);

        install_vectors();
        fake_table_dispatchers();
        call_table(psx::VECTOR_A0, 0x95, INIT);
        call_table(psx::VECTOR_A0, 0x78, SEEK);
        call_table(psx::VECTOR_A0, 0x7C, GET_STATUS);
        call_table(psx::VECTOR_A0, 0x7E, READ);
        // Both lines start masked and quiet; the driver's start-up sets bits 2 and 3 of I_MASK
        // itself.
        i_mask = 0;
        i_stat = 0;
        cycle_budget = 40000000;
    }
    void TearDown() override
    {
        cdrom_init("");
        CdDriverTest::TearDown();
    }

    // Goes through the A0 vector with a function number, so the call takes the table route set up
    // above and not the routine's address.
    Outcome a0(uint32_t number, uint32_t a0v, uint32_t a1v = 0, uint32_t a2v = 0)
    {
        ctx.gpr[A0] = a0v;
        ctx.gpr[A1] = a1v;
        ctx.gpr[A2] = a2v;
        return call_vector(psx::VECTOR_A0, number);
    }
    // Runs the wait loop until an event of one of the specs arrives.
    void wait_for(uint32_t specs)
    {
        // The loop tests SEEN without clearing it, so a spec that came earlier ends the wait at
        // once. Clear SEEN before the call that starts an operation, not after it, or an event
        // that has already come is lost.
        ctx.gpr[A0] = specs;
        ASSERT_EQ(call(cd_standin::WAIT_FOR_EVENT), Outcome::RETURNED) << std::hex << "waiting for 0x" << specs;
    }
    void clear_seen() { poke(cd_standin::SEEN, 0); }

    fixtures::TempDir dir;
};

TEST_F(DriverOnTheController, StartsStatusAndReadsThreeSectors)
{
    ASSERT_EQ(a0(0x95, 0), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[V0], 1u) << "the start-up Init completes on the first call";
    EXPECT_EQ(peek(CURRENT), IDLE);

    clear_seen();
    // All bits are set first so that the check of the upper 24 bits shows the answer stored one
    // byte and no more.
    poke(STATUS_BYTE, 0xFFFFFFFF);
    ASSERT_EQ(a0(0x7C, STATUS_BYTE), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[V0], 1u);
    wait_for(0x20);
    EXPECT_EQ(peek(STATUS_BYTE) & 0xFFFFFF00u, 0xFFFFFF00u);
    EXPECT_NE(peek_byte(STATUS_BYTE) & 0x02u, 0u) << "motor on";
    EXPECT_EQ(peek(CURRENT), IDLE);

    // Sector 16 is 00:02:16.
    clear_seen();
    // Stored low byte first, 0x00160200 is the BCD bytes 00, 02, 16. Sector 16 plus the 150 frames
    // of lead-in is frame 166, which is 2 seconds of 75 frames and 16 more.
    poke_words(POSITION, {0x00160200});
    ASSERT_EQ(a0(0x78, POSITION), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[V0], 1u);
    wait_for(0x20);
    EXPECT_EQ(peek(CURRENT), IDLE);

    clear_seen();
    // Both logs are emptied here so that the event, command and DMA checks below count the read
    // alone, without the start-up, status or seek.
    calls.clear();
    io.clear();
    for (uint32_t a = BUFFER; a < BUFFER + 3 * 2048 + 16; a += 4)
        poke(a, 0xA5A5A5A5);
    ASSERT_EQ(a0(0x7E, 3, BUFFER, 0x80), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[V0], 1u);
    // SEEN keeps its bits, so these two waits hold in whichever order the events come; the order
    // itself is checked through delivered() below.
    wait_for(0x10);
    wait_for(0x20);
    // Sector 16 holds the volume descriptor: a type byte of 1, then the identifier.
    EXPECT_EQ(peek_string(BUFFER + 1, 5), "CD001");
    EXPECT_EQ(peek_byte(BUFFER), 0x01u);
    // Three sectors are 6144 bytes, so this is the first word past them, and it must keep its
    // fill.
    EXPECT_EQ(peek(BUFFER + 3 * 2048), 0xA5A5A5A5u);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_EQ(peek(PARKED), IDLE);
    EXPECT_EQ(peek(DMA_COUNT), 0u);
    EXPECT_EQ(peek(DEST), BUFFER + 3 * 2048);
    std::vector<uint32_t> specs = delivered();
    ASSERT_EQ(specs, (std::vector<uint32_t>{0x10, 0x20}));
    EXPECT_EQ(writes_to(CD_CMD), (std::vector<uint32_t>{0x0E, 0x06, 0x09})); // Setmode, ReadN, Pause
    // One start of DMA channel 3 for each of the three sectors.
    EXPECT_EQ(writes_to(CHCR3), (std::vector<uint32_t>(3, 0x11000000)));
}

// With both exit flags 0 the handlers return and the chain walk goes on to its end.
TEST_F(DriverOnTheController, HandlersLeaveTheExceptionToTheWalkWhenTheExitFlagsAreClear)
{
    ASSERT_EQ(a0(0x95, 0), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[V0], 1u);
    // The start-up sets both flags to 1, so they can only be cleared after it has run.
    poke(CD_EXIT, 0);
    poke(DMA_EXIT, 0);
    clear_seen();
    calls.clear();
    ASSERT_EQ(a0(0x7C, STATUS_BYTE), Outcome::RETURNED);
    wait_for(0x20);
    EXPECT_EQ(peek(CURRENT), IDLE);
    for (const Event& e : b0())
        EXPECT_NE(e.function, 0x17u);
}

} // namespace
} // namespace cd_driver_test
