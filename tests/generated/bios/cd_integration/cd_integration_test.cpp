// The CD device over the CD driver, the CD-ROM controller and DMA channel 3, with an ISO9660
// image made by xorriso. The kernel's exception entry, chain walk, chain insertion, event
// delivery and withdrawal, return from exception and table dispatchers run as well, with the
// event services that open, close, enable and test events; the byte copy is the ROM's own.
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"
#include "core/core.h"
#include "devices/devices.h"
#include "routine_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cd_integration_test {
namespace {

using namespace routine_test;
using enum psx::Reg;

// The device.
constexpr uint32_t REMOVE = 0xBFC02DEC, START = 0xBFC02FB8, OPEN = 0xBFC035B4, READ = 0xBFC036E0, NEXT_MATCH = 0xBFC037F0,
                   FIRST_MATCH = 0xBFC038FC, CHDIR = 0xBFC03A30, LINK = 0xBFC03D28, UNLINK = 0xBFC03DA0;
constexpr uint32_t EV_HANDLES = 0x4BD4;  // five words: specs 0x8000, 0x80, 0x40, 0x20, 0x10
constexpr uint32_t PT_COUNT = 0x5E30, IDENTITY = 0x5E34, CURRENT_DIR = 0x5E38;
constexpr uint32_t DMA_RECORD = 0x5EB8, CD_RECORD = 0x5EC8;
// Byte offsets into the file control block that open fills and read uses; the last one, 36, makes
// it at least ten words long.
constexpr uint32_t F_IDENTITY = 4, F_POSITION = 16, F_ERROR = 24, F_SIZE = 32, F_SECTOR = 36;

// The driver.
constexpr uint32_t SEEK = 0x12BC, GET_STATUS = 0x1398, DRIVE_READ = 0x13F4, INIT = 0x1594;
constexpr uint32_t DMA_HANDLER = 0x0A50, DMA_VERIFIER = 0x0978, CD_HANDLER = 0x0A14, CD_VERIFIER = 0x0A8C;
constexpr uint32_t CURRENT = 0x5F10, PARKED = 0x5F0C, IDLE = 0xFFFF;
// The type table is five words, 0x14 bytes, so the command table begins right where it ends.
constexpr uint32_t TYPE_TABLE = 0xBFC0A070, COMMAND_TABLE = 0xBFC0A084;
constexpr uint32_t DATA_READY = 0x0B7C, COMPLETION = 0x0CC0, ACKNOWLEDGE = 0x0DF0, DATA_END = 0x1128,
                   ERROR = 0x121C;
constexpr uint32_t CASE_NOWHERE = 0x0F28, CASE_GETSTAT = 0x0F40, CASE_TRACK_TIME = 0x0F60,
                   CASE_TRACK_RANGE = 0x1008, CASE_IDLE_COMPLETE = 0x0DB4;
constexpr uint32_t CD_CMD = 0x1F801801;

// The kernel.
constexpr uint32_t EXCEPTION_ENTRY = 0x27AC, DELIVER_EVENT = 0x2610, UNDELIVER_EVENT = 0x26E4,
                   RETURN_FROM_EXCEPTION = 0x29CC, CHAIN_INSERT = 0x1EB8, CHAIN_REMOVE = 0x1EDC;
// The event services: a record is class, status, spec, mode, handler; status 0 free, 0x1000
// open, 0x2000 armed, 0x4000 delivered.
constexpr uint32_t OPEN_EVENT = 0xBFC05648, ENABLE_EVENT = 0xBFC056B4, CLOSE_EVENT = 0xBFC05724,
                   TEST_EVENT = 0xBFC0574C;
// Fixed low-memory words through which the kernel finds its tables. The test points them at the
// areas set out below.
constexpr uint32_t CHAIN_TABLE_WORD = 0x100, PROCESS_WORD = 0x108, EVENTS_WORD = 0x120,
                   EVENTS_SIZE_WORD = 0x124, KERNEL_STACK_WORD = 0x4B84, EXIT_BUFFER_WORD = 0x4BF8;
// The areas must not overlap. Sixteen events of 28 bytes take 0x1C0 bytes, so they end at 0x77C0,
// below the exit buffer at 0x7800.
constexpr uint32_t CHAIN_TABLE = 0x7000, PROCESS = 0x7300, TCB = 0x7400, EVENTS = 0x7600,
                   EXIT_BUFFER = 0x7800;
constexpr uint32_t KERNEL_STACK = 0x801FE000, WALK_END = 0x80007900;
constexpr uint32_t EVENT_BYTES = 28, EVENT_COUNT = 16;
constexpr uint32_t CD_CLASS = 0xF0000003;

// Test memory.
constexpr uint32_t NAME = 0x80100000, FCB = 0x80100100, RECORD = 0x80100200, BUFFER = 0x80110000;

class CdIntegrationTest : public BiosRoutineTest {
protected:
    void SetUp() override
    {
        BiosRoutineTest::SetUp();
        dma_init();
        const auto iso = fixtures::build_iso(dir, fixtures::game_tree(), "CDINTEG");
        ASSERT_FALSE(iso.empty()) << "xorriso did not make the test image";
        fixtures::write_file(dir / "disc.iso", iso);
        cdrom_init((dir / "disc.iso").string().c_str());
        ASSERT_EQ(cdrom_has_disc(), 1);

        // ROM data: the driver's response types and command cases, the device's strings.
        rom.words(TYPE_TABLE, {DATA_READY, COMPLETION, ACKNOWLEDGE, DATA_END, ERROR});
        // Every command first gets the case that stores nothing. The four real cases must be set
        // after this loop, which would otherwise overwrite them.
        for (uint32_t i = 0; i < 25; ++i)
            rom.word(COMMAND_TABLE + 4 * i, CASE_NOWHERE);
        command_case(0x01, CASE_GETSTAT);
        command_case(0x0E, CASE_IDLE_COMPLETE);
        command_case(0x13, CASE_TRACK_RANGE);
        command_case(0x14, CASE_TRACK_TIME);
        rom.string(0xBFC096F4, "\\");
        rom.string(0xBFC096F8, "CD001");
        rom.string(0xBFC09700, ";1");
        rom.kernel_word(KERNEL_STACK_WORD, KERNEL_STACK);
        boot_kernel();

        // The kernel's records: exception vector, chains, process, events, exit buffer.
        poke_words(0x80, {0x3C1A0000, 0x275A0000 | EXCEPTION_ENTRY, 0x03400008, 0});
        // No driver record is planted in the chains here; the device's start-up has to link both,
        // and the first test checks that it did.
        poke(CHAIN_TABLE_WORD, CHAIN_TABLE);
        // Two steps lead to the thread's block: the word at 0x108 points to the process, whose
        // first word points to the block.
        poke(PROCESS_WORD, PROCESS);
        poke(PROCESS, TCB);
        poke(EVENTS_WORD, EVENTS);
        // The size is in bytes and not in records: 16 * 28 = 448.
        poke(EVENTS_SIZE_WORD, EVENT_COUNT * EVENT_BYTES);
        poke(EXIT_BUFFER_WORD, EXIT_BUFFER);
        // The first word is where the kernel goes when the chain walk ends and the second is the
        // stack it uses there. The stub at that address passes straight on to the return from
        // exception.
        poke_words(EXIT_BUFFER, {WALK_END, KERNEL_STACK});
        Stub walk_end;
        walk_end.jump_to = [](const CPUState&) { return RETURN_FROM_EXCEPTION; };
        stub(WALK_END, walk_end);

        install_vectors();
        call_table(psx::VECTOR_A0, 0x78, SEEK);
        call_table(psx::VECTOR_A0, 0x7C, GET_STATUS);
        call_table(psx::VECTOR_A0, 0x7E, DRIVE_READ);
        call_table(psx::VECTOR_A0, 0x95, INIT);
        call_table(psx::VECTOR_A0, 0xA2, LINK);
        call_table(psx::VECTOR_A0, 0xA3, UNLINK);
        call_table(psx::VECTOR_B0, 0x07, DELIVER_EVENT);
        call_table(psx::VECTOR_B0, 0x17, RETURN_FROM_EXCEPTION);
        call_table(psx::VECTOR_B0, 0x20, UNDELIVER_EVENT);
        call_table(psx::VECTOR_C0, 0x02, CHAIN_INSERT);
        call_table(psx::VECTOR_C0, 0x03, CHAIN_REMOVE);
        call_table(psx::VECTOR_B0, 0x08, OPEN_EVENT);
        call_table(psx::VECTOR_B0, 0x09, CLOSE_EVENT);
        call_table(psx::VECTOR_B0, 0x0B, TEST_EVENT);
        call_table(psx::VECTOR_B0, 0x0C, ENABLE_EVENT);
        // Error reports are only recorded, so a test can show that a run made none.
        Stub report;
        report.effect = [this](CPUState& c) { reports.push_back({c.gpr[A0], c.gpr[A1]}); };
        fake_bios(psx::VECTOR_A0, 0xA1, report);

        i_mask = 0;
        i_stat = 0;
        // Register 12 is the status register; at 0 the processor takes no interrupts until the
        // code under test enables them.
        ctx.cop0[12] = 0;
        cycle_budget = 2000000000ull;
    }
    void TearDown() override
    {
        cdrom_init("");
        BiosRoutineTest::TearDown();
    }

    // Commands are numbered from 1 but the table from 0: command 0x14 has its entry at 0xBFC0A084
    // + 4 * 0x13 = 0xBFC0A0D0.
    void command_case(uint32_t command, uint32_t entry) { rom.word(COMMAND_TABLE + 4 * (command - 1), entry); }

    static uint32_t event(uint32_t i) { return EVENTS + EVENT_BYTES * i; }
    // The low half of a handle is the record's index: for 3 the record is at 0x7600 + 3 * 28 =
    // 0x7654.
    static uint32_t event_of(uint32_t handle) { return event(handle & 0xFFFF); }

    // The records of chain 0, head first.
    static std::vector<uint32_t> chain0()
    {
        // A record's first word points to the next one. The limit of eight ends the loop if a bad
        // link makes the chain a ring.
        std::vector<uint32_t> out;
        for (uint32_t r = peek(CHAIN_TABLE); r != 0 && out.size() < 8; r = peek(r))
            out.push_back(r);
        return out;
    }

    // Lists the command bytes in the order sent since the access log was last cleared, so clear it
    // first to look at a single operation.
    std::vector<uint32_t> commands() const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == CD_CMD)
                out.push_back(a.value);
        return out;
    }

    Outcome run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        // Arguments go into consecutive registers from a0 upwards. Registers not given keep what
        // the last call left in them.
        uint32_t r = A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        return call(entry);
    }
    uint32_t v0() const { return ctx.gpr[V0]; }

    void start()
    {
        ASSERT_EQ(run(START), Outcome::RETURNED);
        ASSERT_EQ(v0(), 1u);
    }
    // Gives 0 when the file was found and 0xFFFFFFFF when it was not; the control block then holds
    // the error code.
    uint32_t open(const std::string& name)
    {
        poke_string(NAME, name);
        EXPECT_EQ(run(OPEN, {FCB, NAME}), Outcome::RETURNED);
        return v0();
    }
    // The count is in bytes, and the result is how many of them belong to the file. Whole sectors
    // are transferred, so the buffer needs room for the last one in full.
    uint32_t read(uint32_t count)
    {
        EXPECT_EQ(run(READ, {FCB, BUFFER, count}), Outcome::RETURNED);
        return v0();
    }
    std::vector<std::string> listing(const std::string& pattern)
    {
        std::vector<std::string> names;
        poke_string(NAME, pattern);
        EXPECT_EQ(run(FIRST_MATCH, {0, NAME, RECORD}), Outcome::RETURNED);
        // Each match reuses the same record, so its name is copied out before the next search. The
        // limit of 100 ends a search that never answers 0.
        while (v0() != 0 && names.size() < 100) {
            names.push_back(peek_string(RECORD));
            EXPECT_EQ(run(NEXT_MATCH, {0, RECORD}), Outcome::RETURNED);
        }
        return names;
    }

    fixtures::TempDir dir;
    std::vector<std::pair<uint32_t, uint32_t>> reports;  // A0:A1 (letter, code)
};

TEST_F(CdIntegrationTest, StartUpLinksTheDriverInitialisesTheDriveAndLoadsTheVolume)
{
    start();
    // The DMA record has to come ahead of the CD record, so its verifier is asked first at each
    // interrupt.
    EXPECT_EQ(chain0(), (std::vector<uint32_t>{DMA_RECORD, CD_RECORD}));
    EXPECT_EQ(peek(DMA_RECORD + 4), DMA_HANDLER);
    EXPECT_EQ(peek(DMA_RECORD + 8), DMA_VERIFIER);
    EXPECT_EQ(peek(CD_RECORD + 4), CD_HANDLER);
    EXPECT_EQ(peek(CD_RECORD + 8), CD_VERIFIER);
    // The five events: the completions the device waited for were taken; the data-ready
    // event of the reads stays delivered (nothing tests it).
    const uint32_t specs[] = {0x8000, 0x80, 0x40, 0x20, 0x10};
    const uint32_t status[] = {0x2000, 0x2000, 0x2000, 0x2000, 0x4000};
    for (uint32_t i = 0; i < 5; ++i) {
        // The records are found through the handles the device saved, so this does not depend on
        // which slots the events were given.
        const uint32_t e = event_of(peek(EV_HANDLES + 4 * i));
        EXPECT_EQ(peek(e), CD_CLASS);
        EXPECT_EQ(peek(e + 8), specs[i]);
        EXPECT_EQ(peek(e + 4), status[i]) << "spec 0x" << std::hex << specs[i];
    }
    // One Init: the drive answered the first initialisation.
    const std::vector<uint32_t> sent = commands();
    // A start-up that had to try again would have sent command 0x0A more than once.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x0Au), 1);
    // The volume: an identity, and the root, DATA, SUB and BIG in the path-table cache.
    EXPECT_NE(peek(IDENTITY), 0u);
    EXPECT_EQ(peek(PT_COUNT), 4u);
    EXPECT_EQ(peek_byte(CURRENT_DIR), 0u);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_EQ(peek(PARKED), IDLE);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(CdIntegrationTest, OpenAndReadGiveTheFileBytes)
{
    start();
    // Ten words of 0xAA cover the block up to the sector field, so the zero error and position
    // below must have been written by open.
    poke_words(FCB, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
    ASSERT_EQ(open("\\DATA\\FILE.TXT"), 0u);
    EXPECT_EQ(peek(FCB + F_ERROR), 0u);
    EXPECT_EQ(peek(FCB + F_SIZE), 5000u);
    EXPECT_EQ(peek(FCB + F_POSITION), 0u);
    EXPECT_EQ(peek(FCB + F_IDENTITY), peek(IDENTITY));
    EXPECT_NE(peek(FCB + F_SECTOR), 0u);

    // The odd value shows that a read which succeeds leaves the error field alone.
    poke(FCB + F_ERROR, 0x77);
    for (uint32_t a = BUFFER; a < BUFFER + 3 * 2048 + 16; a += 4)
        poke(a, 0xA5A5A5A5);
    io.clear();
    // Asks for 6144 bytes of a 5000-byte file: three sectors are transferred, and the answer and
    // the position stop at 5000.
    ASSERT_EQ(read(3 * 2048), 5000u);
    EXPECT_EQ(peek(FCB + F_POSITION), 5000u);
    EXPECT_EQ(peek(FCB + F_ERROR), 0x77u);
    const fixtures::Bytes expected = fixtures::file_txt_content();
    ASSERT_EQ(expected.size(), 5000u);
    size_t mismatches = 0;
    for (uint32_t i = 0; i < expected.size(); ++i)
        mismatches += peek_byte(BUFFER + i) != expected[i];
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(peek(BUFFER + 3 * 2048), 0xA5A5A5A5u) << "three sectors, no more";
    const std::vector<uint32_t> sent = commands();
    // The log was cleared after open, so all three read commands belong to this one call.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x06u), 3) << "descriptor, path table (the volume reloaded), file";
    EXPECT_EQ(sent.back(), 0x09u) << "Pause after the last sector";
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(CdIntegrationTest, ReadingOnFromThePositionGivesTheRestOfTheFile)
{
    start();
    // The lower-case path has to find the same file as the upper-case one.
    ASSERT_EQ(open("\\data\\file.txt"), 0u);
    ASSERT_EQ(read(2048), 2048u);
    // The buffer is filled again so that bytes left by the first read cannot pass for the second
    // one's.
    for (uint32_t a = BUFFER; a < BUFFER + 2 * 2048; a += 4)
        poke(a, 0xA5A5A5A5);
    // The position is now 2048, so 2952 bytes remain although 4096 are asked for.
    ASSERT_EQ(read(2 * 2048), 5000u - 2048u);
    const fixtures::Bytes expected = fixtures::file_txt_content();
    size_t mismatches = 0;
    for (uint32_t i = 2048; i < expected.size(); ++i)
        mismatches += peek_byte(BUFFER + i - 2048) != expected[i];
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(peek(FCB + F_POSITION), 5000u);
}

TEST_F(CdIntegrationTest, ChangeDirectoryAndListing)
{
    start();
    EXPECT_EQ(listing("S*"), (std::vector<std::string>{"SLUS_123.45;1", "SYSTEM.CNF;1"}));
    poke_string(NAME, "\\DATA");
    ASSERT_EQ(run(CHDIR, {0, NAME}), Outcome::RETURNED);
    EXPECT_EQ(v0(), 1u);
    // The name with the single byte 1 is the ISO9660 entry for the parent directory. Files carry a
    // version suffix, while the directory SUB has none.
    EXPECT_EQ(listing(""), (std::vector<std::string>{"\x01", "FILE.TXT;1", "SUB"}));
    // The name has no path, so it is only found if the change of directory took effect.
    EXPECT_EQ(open("FILE.TXT"), 0u);
    EXPECT_EQ(peek(FCB + F_SIZE), 5000u);
}

TEST_F(CdIntegrationTest, RemovalClosesTheEventsAndUnlinksTheRecords)
{
    start();
    ASSERT_EQ(run(REMOVE), Outcome::RETURNED);
    EXPECT_TRUE(chain0().empty());
    // All sixteen records are checked and not just the device's five, so an event left open in
    // another slot would show up too.
    for (uint32_t i = 0; i < EVENT_COUNT; ++i)
        EXPECT_EQ(peek(event(i) + 4), 0u) << "event " << i << " closed";
    // Bit 0 of the status register enables interrupts; the removal returns with it clear.
    EXPECT_EQ(ctx.cop0[12] & 1, 0u) << "left inside the critical section";
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(CdIntegrationTest, AMissingFileFailsWithError2)
{
    start();
    // The directory exists and only the file is missing, so the failure comes from the search
    // inside DATA.
    EXPECT_EQ(open("\\DATA\\NONE.TXT"), 0xFFFFFFFFu);
    EXPECT_EQ(peek(FCB + F_ERROR), 2u);
}

} // namespace
} // namespace cd_integration_test
