/*
 * Runs the guest's disc file routines against the synthetic disc and checks their results, the
 * bytes delivered and the library calls made. A whole-file read goes from name to data in one
 * call, while a slot keeps position and size between calls, so it has to be taken before it is
 * read and freed afterwards. Replies of the faked CD library are scripted per test to force
 * retries, waits and errors. Further tests cover the slot helpers, name composing and the library
 * start.
 */
#include "disc_rig.h"

#include "generated/game/guest_code_check.h"

namespace {

using namespace disc_rig;

constexpr uint32_t NAME = 0x80100000, DEST = 0x80110000;
// Planted in the destination before a read; the first word past the delivered sectors must still
// hold it.
constexpr uint32_t SENTINEL = 0xC5C5C5C5;

class DiscFilesTest : public DiscTest {
protected:
    void plant_name(const std::string& name) { poke_string(NAME, "\\" + name); }
    // Writes whole words, so the byte count should be a multiple of 4.
    void fill_dest(uint32_t bytes)
    {
        for (uint32_t a = DEST; a < DEST + bytes; a += 4)
            poke(a, SENTINEL);
    }
    uint32_t run_read_file(const std::string& name)
    {
        plant_name(name);
        ctx.gpr[psx::A0] = NAME;
        ctx.gpr[psx::A1] = DEST;
        EXPECT_EQ(call(READ_FILE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // Puts the arguments into consecutive registers from A0 on; four fit before the MIPS argument
    // registers run out. The stack pointer check catches a routine that does not release its
    // frame.
    uint32_t run_slot(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(DiscFilesTest, WholeFileReadDeliversWholeSectors)
{
    struct Case {
        const char* name;
        // The return value is the exact size, but memory receives whole sectors: 2049 bytes need
        // two sectors, so 4096 bytes are written. The caller's buffer must have room for the
        // rounded size.
        uint32_t size, written;
    } cases[] = {{"ONE.BIN;1", 2049, 4096}, {"FULL.BIN;1", 4096, 4096}, {"TINY.BIN;1", 1, 2048}};
    for (const Case& c : cases) {
        fill_dest(0x3000);
        reads.clear();
        EXPECT_EQ(run_read_file(c.name), c.size) << c.name;
        EXPECT_EQ(ram(DEST, c.written), disc_bytes(c.name, 0, c.written)) << c.name;
        EXPECT_EQ(peek(DEST + c.written), SENTINEL) << c.name;
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].second, c.written / 2048);
        const Call read = calls_to(CD_READ)[0];
        EXPECT_EQ(read.a[2], 0x80u);
    }
}

TEST_F(DiscFilesTest, WholeFileReadOrderAndRetries)
{
    // A 0 is a refusal and the last entry repeats, so {0, 0, 1} makes the routine issue command
    // 0x0E three times before it goes on.
    refusals[0x0E] = {0, 0, 1};
    refusals[0x02] = {0, 1};
    refusals[0x15] = {0, 0, 0, 1};
    stub(CD_READ_SYNC, {{}, {0xFFFFFFFB}, {}, false});  // an error is not looked at
    // The first two searches fail, so the third one finds the file and the count below is 3. The
    // counter is captured by reference and must outlive the run.
    unsigned misses = 2;
    auto real_search = [this, &misses](CPUState& c) {
        if (misses > 0) {
            --misses;
            c.gpr[psx::V0] = 0;
            return;
        }
        const auto f = files.at("LONG.BIN;1");
        sector_to_position(f.sector, c.gpr[psx::A0]);
        poke(c.gpr[psx::A0] + 4, f.size);
        c.gpr[psx::V0] = 1;
    };
    stub(CD_SEARCH, {real_search, {}, {}, false});
    EXPECT_EQ(run_read_file("LONG.BIN;1"), 9000u);
    EXPECT_EQ(commands, (std::vector<uint32_t>{0x01, 0x0E, 0x0E, 0x0E, 0x02, 0x02, 0x15, 0x15, 0x15, 0x15}));
    EXPECT_EQ(count(CD_SEARCH), 3u);
    // One status call is enough although it returned a negative value, and the size still comes
    // back as the result.
    EXPECT_EQ(count(CD_READ_SYNC), 1u);
    ASSERT_EQ(count(FRAME_SYNC), 1u);
    EXPECT_EQ(calls_to(FRAME_SYNC)[0].a[0], 3u);
    const Call mode = calls_to(CD_COMMAND_WAIT)[0];
    EXPECT_EQ(peek_byte(mode.a[1]), 0x80u);
    // Four sectors hold 8192 bytes, so 9000 bytes take a fifth.
    EXPECT_EQ(reads.at(0).second, 5u);
    EXPECT_EQ(ram(DEST, 9000), disc_bytes("LONG.BIN;1", 0, 9000));
    // The search comes after the three-frame wait, the read after the seek's completion wait.
    std::vector<uint32_t> steps;
    for (const Call& c : calls)
        if (c.address == FRAME_SYNC || c.address == CD_SYNC || c.address == CD_READ)
            steps.push_back(c.address);
    EXPECT_EQ(steps, (std::vector<uint32_t>{FRAME_SYNC, CD_SYNC, CD_READ}));
}

TEST_F(DiscFilesTest, SlotReadsMoveOnByWholeSectors)
{
    poke_string(NAME, "\\LONG.BIN;1");
    EXPECT_EQ(run_slot(TAKE_SLOT, {NAME, 0}), 0u);
    EXPECT_EQ(peek_byte(IN_USE), 1u);
    EXPECT_EQ(run_slot(SLOT_SIZE, {0}), 9000u);
    fill_dest(0x4000);
    // 3000 bytes round up to two sectors, yet the result is the count asked for and not the 4096
    // bytes written. Callers cannot learn the delivered amount from it.
    EXPECT_EQ(run_slot(READ_SLOT, {0, DEST, 3000}), 3000u);
    EXPECT_EQ(ram(DEST, 4096), disc_bytes("LONG.BIN;1", 0, 4096));
    EXPECT_EQ(peek(DEST + 4096), SENTINEL);
    // The next piece starts with sector 2: bytes 3000-4095 are never at its start.
    EXPECT_EQ(run_slot(READ_SLOT, {0, DEST, 3000}), 3000u);
    EXPECT_EQ(ram(DEST, 4096), disc_bytes("LONG.BIN;1", 4096, 4096));
    const uint32_t first = files.at("LONG.BIN;1").sector;
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0], std::make_pair(first, 2u));
    EXPECT_EQ(reads[1], std::make_pair(first + 2, 2u));
    // The count is not compared with the size: a read runs on past the file's end.
    EXPECT_EQ(run_slot(READ_SLOT, {0, DEST, 2048 * 3}), 6144u);
    // The file occupies sectors first to first + 4. This read covers first + 4 to first + 6, so
    // its last two sectors lie behind the file; the image has to reach that far, since the read
    // stub throws beyond its end.
    EXPECT_EQ(reads[2], std::make_pair(first + 4, 3u));
    EXPECT_EQ(run_slot(FREE_SLOT, {0}), 0u);
    EXPECT_EQ(peek_byte(IN_USE), 0u);
}

TEST_F(DiscFilesTest, SlotReadRetriesAndReadError)
{
    poke_string(NAME, "\\FULL.BIN;1");
    ASSERT_EQ(run_slot(TAKE_SLOT, {NAME, 0}), 0u);
    refusals[0x02] = {0, 0, 1};
    refusals[0x15] = {0, 1};
    // Two refused reads, then an accepted one. This stub copies no data and logs a count of 0, so
    // only calls and results can be checked here.
    stub(CD_READ, {[this](CPUState&) { reads.push_back({located, 0}); }, {0, 0, 1}, {}, false});
    // Positive replies mean that the read is still going on: 2 and 1 make the routine ask again, 0
    // ends the wait after three calls.
    stub(CD_READ_SYNC, {{}, {2, 1, 0}, {}, false});
    EXPECT_EQ(run_slot(READ_SLOT, {0, DEST, 4096}), 4096u);
    EXPECT_EQ(commands, (std::vector<uint32_t>{0x02, 0x02, 0x02, 0x15, 0x15}));
    EXPECT_EQ(count(CD_READ), 3u);
    EXPECT_EQ(count(CD_READ_SYNC), 3u);
    EXPECT_EQ(count(BIOS_EXIT), 0u);
    // A read error: printed with the result, the BIOS exit (stubbed to return), count returned;
    // the position has moved on already.
    calls.clear();
    // The 1 keeps the wait going and the negative reply ends it. Clearing the calls does not
    // rewind the scripted refusals, so both commands are now at their final, accepting entry.
    stub(CD_READ_SYNC, {{}, {1, 0xFFFFFFFE}, {}, false});
    const uint32_t before = position_to_sector(SLOTS);
    EXPECT_EQ(run_slot(READ_SLOT, {0, DEST, 100}), 100u);
    // 100 bytes round up to one sector, so the stored position moves on by one even though the
    // read failed. A second try would start behind the lost data.
    EXPECT_EQ(position_to_sector(SLOTS), before + 1);
    ASSERT_EQ(count(FORMATTED_PRINT), 1u);
    EXPECT_EQ(calls_to(FORMATTED_PRINT)[0].a[0], 0x800102FCu);
    EXPECT_EQ(calls_to(FORMATTED_PRINT)[0].a[1], 0xFFFFFFFEu);
    ASSERT_EQ(count(BIOS_EXIT), 1u);
    EXPECT_EQ(calls_to(BIOS_EXIT)[0].a[0], 0xFFFFFFFFu);
}

// Both readers wait for the read with no result buffer: a1 is 0 at every status call, whatever
// the registers held before (a pointer left there would receive the drive's reply bytes).
TEST_F(DiscFilesTest, ReadStatusGetsNoResultBuffer)
{
    stub(CD_READ_SYNC, {{}, {1, 0}, {}, false});
    EXPECT_EQ(run_read_file("FULL.BIN;1"), 4096u);
    poke_string(NAME, "\\FULL.BIN;1");
    ASSERT_EQ(run_slot(TAKE_SLOT, {NAME, 0}), 0u);
    stub(CD_READ_SYNC, {{}, {2, 1, 0}, {}, false});
    EXPECT_EQ(run_slot(READ_SLOT, {0, DEST, 4096}), 4096u);
    const std::vector<Call> waits = calls_to(CD_READ_SYNC);
    // The whole-file read asks once and does not repeat on the scripted 1; the slot read asks
    // three times for 2, 1 and 0. Together that makes four.
    ASSERT_EQ(waits.size(), 4u);
    for (const Call& wait : waits) {
        EXPECT_EQ(wait.a[0], 0u);
        EXPECT_EQ(wait.a[1], 0u);
    }
}

TEST_F(DiscFilesTest, TakingAndFreeingSlots)
{
    poke_string(NAME, "\\TINY.BIN;1");
    struct Case {
        uint8_t in_use[3];
        uint32_t taken;
    } cases[] = {{{0, 0, 0}, 0}, {{1, 0, 1}, 1}, {{1, 1, 0}, 2}, {{1, 1, 1}, 0xFFFFFFFF}, {{0, 1, 1}, 0}};
    for (const Case& c : cases) {
        calls.clear();
        for (uint32_t i = 0; i < 3; ++i)
            poke_byte(IN_USE + i, c.in_use[i]);
        EXPECT_EQ(run_slot(TAKE_SLOT, {NAME, 0}), c.taken);
        if (c.taken == 0xFFFFFFFF) {
            EXPECT_EQ(count(CD_SEARCH), 0u);
        } else {
            EXPECT_EQ(peek_byte(IN_USE + c.taken), 1u);
            // The search writes straight into the slot's 24-byte record, so slot 2 is filled at
            // SLOTS + 48, with the size at offset 4.
            EXPECT_EQ(calls_to(CD_SEARCH).at(0).a[0], SLOTS + 24 * c.taken);
            EXPECT_EQ(peek(SLOTS + 24 * c.taken + 4), 1u);
        }
    }
    // Freed slot 0 is taken again first.
    run_slot(FREE_SLOT, {0});
    // The last case left the three slots in use, so the slot just freed is the only one on offer.
    EXPECT_EQ(run_slot(TAKE_SLOT, {NAME, 0}), 0u);
}

TEST_F(DiscFilesTest, TheFreeSlotSearchStoresTheIndexOnlyWhenItTakesOne)
{
    constexpr uint32_t WORD = 0x80100100;
    poke(WORD, 0x77);
    // One word write clears the three flag bytes and the byte after them.
    poke_words(IN_USE & ~3u, {0});
    poke_byte(IN_USE, 1);
    // Slot 0 is busy, so slot 1 is taken: the result is its record address, and its index goes to
    // the word passed in.
    EXPECT_EQ(run_slot(TAKE_FREE_SLOT, {WORD}), SLOTS + 24);
    EXPECT_EQ(peek(WORD), 1u);
    poke_byte(IN_USE + 2, 1);
    // Slot 1 was taken above and slot 2 is marked here, so nothing is free and the result is 0 in
    // place of a record address.
    EXPECT_EQ(run_slot(TAKE_FREE_SLOT, {WORD + 4}), 0u);
    EXPECT_EQ(peek(WORD + 4), 0u);
    for (uint32_t n = 0; n < 3; ++n)
        EXPECT_EQ(run_slot(SLOT_RECORD, {n}), SLOTS + 24 * n);
    run_slot(CLEAR_IN_USE, {1});
    EXPECT_EQ(peek_byte(IN_USE + 1), 0u);
    EXPECT_EQ(peek_byte(IN_USE + 2), 1u);
    // The routine must leave V0 alone, so the value planted here has to come back.
    ctx.gpr[psx::V0] = 0x1234;
    EXPECT_EQ(run_slot(SLOT_NOTHING, {}), 0x1234u);
}

TEST_F(DiscFilesTest, SlotPositionAtAnyAlignment)
{
    poke_words(SLOTS + 48, {0x00321002});
    for (uint32_t offset : {0u, 1u, 2u, 3u}) {
        const uint32_t out = 0x80100200 + offset;
        // The two words cover 8 bytes, enough for four copied bytes at offset 3 and the guard byte
        // behind them, which must stay 0xFF.
        poke_words(0x80100200, {0xFFFFFFFF, 0xFFFFFFFF});
        // The result is the slot's record address and not the destination.
        EXPECT_EQ(run_slot(SLOT_POSITION, {2, out}), SLOTS + 48);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(peek_byte(out + i), (0x00321002u >> (8 * i)) & 0xFF) << offset;
        EXPECT_EQ(peek_byte(out + 4), 0xFFu);
    }
}

TEST_F(DiscFilesTest, SlotPositionAccessesMemoryAsItsGuestCode)
{
    // For a0 = 1 the first three words give (1 x 2 + 1) x 8 = 24, the offset of slot 1. The upper
    // half is loaded as 0x8008 because the low half 0xC870 is sign-extended: 0x80080000 - 0x3790 =
    // 0x8007C870, which is SLOTS.
    static constexpr uint32_t CODE[] = {
        0x00041040, 0x00441021, 0x000210C0, 0x3C038008,  // v0 = 24 x a0; lui v1
        0x2463C870, 0x00431021, 0x88430003, 0x98430000,  // v0 += slots; lwl/lwr v1
        0xA8A30003, 0xB8A30000, 0x03E00008, 0x00000000,  // swl/swr v1 at a1; jr ra; nop
    };
    poke_words(SLOTS + 24, {0x00321002});
    for (uint32_t out : {0x80100200u, 0x80100201u, 0x80100203u}) {
        SCOPED_TRACE(out);
        ctx.gpr[psx::A0] = 1;
        ctx.gpr[psx::A1] = out;
        const auto r = guest_code::expect_same_as_guest_code(
            ctx, [this] { return call(SLOT_POSITION) == Outcome::RETURNED; },
            [this] {
                for (uint32_t i = 0; i < std::size(CODE); ++i)
                    change_text_word(SLOT_POSITION + 4 * i, CODE[i]);
            });
        EXPECT_EQ(r.accesses, 6);  // lwl, lwr; swl and swr each read and write the word
        for (uint32_t i = 0; i < std::size(CODE); ++i)
            text_word(SLOT_POSITION + 4 * i, 0);
    }
}

TEST_F(DiscFilesTest, FindsNamesInFreedSlots)
{
    // The callers only need zero for equal names, so the stub does not order unequal ones.
    stub(STRING_COMPARE, {[](CPUState& c) {
                              c.gpr[psx::V0] = peek_string(c.gpr[psx::A0]) == peek_string(c.gpr[psx::A1]) ? 0 : 1;
                          },
                          {}, {}, false});
    poke_string(SLOTS + 8, "A.BIN;1");
    poke_string(SLOTS + 24 + 8, "B.BIN;1");
    // The same name stands in slots 1 and 2; the lower index has to be returned.
    poke_string(SLOTS + 48 + 8, "B.BIN;1");
    struct Case {
        const char* name;
        uint32_t index;
    } cases[] = {{"A.BIN;1", 0}, {"B.BIN;1", 1}, {"C.BIN;1", 0xFFFFFFFF}};
    for (const Case& c : cases) {
        poke_string(NAME, c.name);
        EXPECT_EQ(run_slot(FIND_SLOT, {NAME}), c.index) << c.name;
    }
    // No slot was ever taken, so the matches above show that the lookup goes by name alone,
    // whatever the flags say.
    EXPECT_EQ(peek_byte(IN_USE), 0u);
}

TEST_F(DiscFilesTest, FileSizeLookUp)
{
    poke_string(NAME, "\\LONG.BIN;1");
    EXPECT_EQ(run_slot(FILE_SIZE, {NAME}), 9000u);
    EXPECT_EQ(count(CD_SEARCH), 1u);
    EXPECT_EQ(count(FATAL_SCREEN), 0u);
    poke_string(NAME, "\\NONE.BIN;1");
    run_slot(FILE_SIZE, {NAME});
    // A miss costs one search and then the fatal screen, with no retry. That screen is a stub that
    // returns here, so the size result of this run is not checked.
    EXPECT_EQ(count(CD_SEARCH), 2u);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x800102D4u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], NAME);
}

TEST_F(DiscFilesTest, ComposedNamesShareOneBuffer)
{
    stub(STRING_COPY, {[](CPUState& c) { poke_string(c.gpr[psx::A0], peek_string(c.gpr[psx::A1])); }, {}, {}, false});
    stub(STRING_APPEND, {[](CPUState& c) {
                             poke_string(c.gpr[psx::A0], peek_string(c.gpr[psx::A0]) + peek_string(c.gpr[psx::A1]));
                         },
                         {}, {}, false});
    // The version suffix is read from guest memory, so it must be planted before a name is
    // composed.
    poke_string(0x8007B9F0, ";1");
    poke_string(NAME, "\\DATA\\");
    poke_string(NAME + 0x20, "STAGE01.BIN");
    poke_string(NAME + 0x40, "X");
    EXPECT_EQ(run_slot(COMPOSE_NAME, {NAME, NAME + 0x20}), NAME_BUFFER);
    EXPECT_EQ(peek_string(NAME_BUFFER), "\\DATA\\STAGE01.BIN;1");
    // Both calls return the same buffer, and the second one overwrites the first name. A caller
    // has to use or copy a name before it composes the next.
    EXPECT_EQ(run_slot(COMPOSE_NAME, {NAME + 0x40, NAME + 0x40}), NAME_BUFFER);
    EXPECT_EQ(peek_string(NAME_BUFFER), "XX;1");
}

TEST_F(DiscFilesTest, CdLibraryStart)
{
    stub_result(CD_INIT, 1);
    run_slot(START_CD, {});
    EXPECT_EQ(order(), (std::vector<uint32_t>{CD_INIT, FORMATTED_PRINT, CD_TRACE_LEVEL}));
    EXPECT_EQ(calls[1].a[0], 0x800102C8u);
    EXPECT_EQ(calls[2].a[0], 0u);
    calls.clear();
    // A result of 0 is a failed start: the fatal screen takes the place of the printed message,
    // and the trace level is still set after it.
    stub_result(CD_INIT, 0);
    run_slot(START_CD, {});
    EXPECT_EQ(order(), (std::vector<uint32_t>{CD_INIT, FATAL_SCREEN, CD_TRACE_LEVEL}));
    EXPECT_EQ(calls[1].a[0], 0x8007B9E0u);
    EXPECT_EQ(calls[1].a[1], 0u);
}

} // namespace

namespace {

using namespace disc_rig;

// A file missing from the disc keeps the take's and the whole-file read's searches going: the
// run only ends at the cycle guard.
TEST_F(DiscTest, AMissingFileIsSearchedForWithoutEnd)
{
    constexpr uint32_t MISSING = 0x80100000;
    poke_string(MISSING, "\\NONE.BIN;1");
    // The budget turns the endless loop into a RUNAWAY outcome; it must stay large enough for more
    // than ten searches.
    cycle_budget = 200000;
    for (uint32_t entry : {TAKE_SLOT, READ_FILE}) {
        calls.clear();
        ctx.gpr[psx::A0] = MISSING;
        // The second argument is 0 for the slot take and a destination address for the whole-file
        // read.
        ctx.gpr[psx::A1] = entry == TAKE_SLOT ? 0 : 0x80110000;
        EXPECT_EQ(call(entry), Outcome::RUNAWAY) << std::hex << entry;
        EXPECT_GT(count(CD_SEARCH), 10u) << std::hex << entry;
        EXPECT_EQ(count(CD_READ), 0u);
    }
}

} // namespace
