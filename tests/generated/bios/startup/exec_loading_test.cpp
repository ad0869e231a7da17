// Executable loading: header reads, text loads, the run routine's bss clear, stack and return,
// and load-and-run's name rules.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Tests run ROM routines by address with run_routine, then check registers, guest RAM and the logs
// of file and stub calls. executable() builds the input: it is served whole as a file for the
// loaders, or its bytes from 0x10 on are copied straight into the record for the run routine. The
// fixture stubs printing and the cache flush, and program() stands in for the loaded code,
// recording what it is given on entry.
constexpr uint32_t READ_HEADER = 0xBFC06324, HEADER_BY_NAME = 0xBFC0637C, LOAD_BY_NAME = 0xBFC063E4,
                   RUN = 0xBFC06634, LOAD_AND_RUN = 0xBFC0648C, PRINT = 0xBFC04F64,
                   ICACHE_FLUSH = 0xBFC057F0;
// The record is the 60 bytes from header offset 0x10 on, so each header field sits 0x10 lower in
// it: the text size at 0x1C becomes offset 12, the stack base at 0x30 becomes 32. The run routine
// saves registers from offset 40 up, ra at 52 for example.
constexpr uint32_t RECORD = 0x80100000, NAME = 0x80100100;
constexpr uint32_t PROGRAM = 0x80020000; // the program's entry (a stubbed routine)
constexpr uint32_t LAR_RECORD = 0x8558;

// A header: entry, gp, text address and size, bss address and size, stack base and size.
std::vector<uint8_t> executable(uint32_t text_size, uint32_t bss = 0, uint32_t bss_size = 0,
                                uint32_t stack = 0, uint32_t stack_size = 0)
{
    std::vector<uint8_t> bytes(0x800 + text_size, 0);
    auto word = [&](uint32_t offset, uint32_t v) { std::memcpy(bytes.data() + offset, &v, 4); };
    // The sixteen characters end just before the entry word at 0x10, without their terminator.
    // Loads succeed with this text, so the routines do not ask for a signature.
    std::memcpy(bytes.data(), "ANY HEADER BYTES", 16);
    word(0x10, PROGRAM);
    word(0x14, 0x8007B9AC);
    word(0x18, 0x80030000);
    word(0x1C, text_size);
    word(0x28, bss);
    word(0x2C, bss_size);
    word(0x30, stack);
    word(0x34, stack_size);
    for (uint32_t i = 0; i < text_size; ++i)
        bytes[0x800 + i] = uint8_t(i + 1);
    return bytes;
}

class ExecLoading : public BootRig {
protected:
    void SetUp() override
    {
        BootRig::SetUp();
        serve_files();
        returns(PRINT, 0);
        returns(ICACHE_FLUSH, 0);
    }
    // The program: records its registers and returns with v0 = 9 and s0 as it found it.
    struct Entry {
        uint32_t a0, a1, sp, fp, gp, s0;
    };
    std::vector<Entry> entries;
    void program(uint32_t address = PROGRAM)
    {
        neighbour(address, [this](CPUState* c) {
            entries.push_back({c->gpr[4], c->gpr[5], c->gpr[29], c->gpr[30], c->gpr[28], c->gpr[16]});
            // Differs from the 1 the run routine returns, so a v0 passed through from the program
            // would show.
            c->gpr[2] = 9;
            c->gpr[29] = 0x1234; // the program may leave sp anywhere: it is reloaded
        });
    }
};

TEST_F(ExecLoading, AHeaderBelow2048BytesFailsAndLeavesTheRecord)
{
    struct Case {
        size_t size;
        int32_t result;
        uint32_t v0;
    };
    // The count the read reports decides, and it is compared as signed: 0x7FF is one short, -1
    // fails although it would be the largest unsigned value, and 0x7FFFFFFF passes.
    const Case cases[] = {{0x800, 0x800, 1}, {0x7FF, 0x7FF, 0}, {0x800, -1, 0}, {0x800, 0x7FFFFFFF, 1}};
    for (const Case& c : cases) {
        files.files["dev:a"] = executable(0);
        files.files["dev:a"].resize(c.size);
        files.read_results = {c.result};
        // The 0xEE fill shows whether a failed read left the record alone. The mask turns
        // 0x80100000 into the RAM offset 0x100000.
        std::memset(g_psx_ram + (RECORD & 0x1FFFFF), 0xEE, 60);
        ram_string(NAME, "dev:a");
        EXPECT_EQ(run_routine(HEADER_BY_NAME, {NAME, RECORD}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.v0) << c.size << " " << c.result;
        EXPECT_EQ(peek(RECORD), c.v0 ? PROGRAM : 0xEEEEEEEEu);
        EXPECT_EQ(files.closed.size(), files.opened.size()) << "closed whatever the header gave";
    }
}

TEST_F(ExecLoading, OpenFailureReturnsZeroAndClosesNothing)
{
    ram_string(NAME, "dev:missing");
    EXPECT_EQ(run_routine(LOAD_BY_NAME, {NAME, RECORD}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_TRUE(files.closed.empty());
    EXPECT_EQ(run_routine(HEADER_BY_NAME, {NAME, RECORD}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
}

TEST_F(ExecLoading, LoadReadsTheTextFlushesTheCacheAndCountsAShortTextAsLoaded)
{
    for (uint32_t size : {0u, 16u}) {
        files.files["dev:b"] = executable(size);
        files.closed.clear();
        // The text address 0x80030000 is this RAM offset. Clearing it keeps earlier contents from
        // passing as loaded text.
        std::memset(g_psx_ram + 0x30000, 0, 32);
        log.clear();
        ram_string(NAME, "dev:b");
        EXPECT_EQ(run_routine(LOAD_BY_NAME, {NAME, RECORD}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 1u) << size;
        EXPECT_EQ(peek(RECORD + 12), size);
        EXPECT_EQ(ram_byte(0x30000), size ? 1 : 0);
        EXPECT_EQ(ram_byte(0x30000 + 15), size ? 16 : 0);
        EXPECT_EQ(files.closed.size(), 1u);
        EXPECT_EQ(calls_to(ICACHE_FLUSH).size(), 1u);
    }
    // The header promises 64 text bytes but only 10 follow it. Unlike the header read, the text
    // read's count does not affect the result.
    files.files["dev:b"] = executable(64);
    files.files["dev:b"].resize(0x800 + 10);
    EXPECT_EQ(run_routine(LOAD_BY_NAME, {NAME, RECORD}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 1u) << "a short text read still loads";
}

TEST_F(ExecLoading, RunClearsBssWordsWhileTheCounterStaysAboveZero)
{
    struct Case {
        uint32_t size, cleared;
    };
    // A size of zero skips the loop; otherwise a word is cleared, 4 is taken off, and the loop
    // repeats while the counter is above zero as a signed number. Size 5 goes 5, 1, -3 and clears
    // two words; 0xFFFFFFF0 is -16, so one word is cleared before the test ends the loop.
    const Case cases[] = {{0, 0}, {4, 4}, {5, 8}, {8, 8}, {0xFFFFFFF0, 4}};
    for (const Case& c : cases) {
        std::memset(g_psx_ram + 0x40000, 0xAB, 32);
        ram_bytes(RECORD, executable(0, 0x80040000, c.size).data() + 0x10, 60);
        program();
        EXPECT_EQ(run_routine(RUN, {RECORD, 1, 0}), Outcome::RETURNED);
        uint32_t cleared = 0;
        while (cleared < 32 && ram_byte(0x40000 + cleared) == 0)
            ++cleared;
        EXPECT_EQ(cleared, c.cleared) << std::hex << c.size;
    }
}

TEST_F(ExecLoading, RunStartsTheProgramAndComesBackWithOne)
{
    ram_bytes(RECORD, executable(0, 0, 0, 0x801F0000, 0x100).data() + 0x10, 60);
    program();
    ctx.gpr[16] = 0x5050;
    ctx.gpr[28] = 0x1111;
    ctx.gpr[30] = 0x801FFEF0;
    EXPECT_EQ(run_routine(RUN, {RECORD, 1, 0}), Outcome::RETURNED);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].a0, 1u);
    EXPECT_EQ(entries[0].a1, 0u);
    // Both sp and fp start at the stack's upper end, base plus size: 0x801F0000 + 0x100.
    EXPECT_EQ(entries[0].sp, 0x801F0100u);
    EXPECT_EQ(entries[0].fp, 0x801F0100u);
    EXPECT_EQ(entries[0].gp, 0x8007B9ACu);
    // The record's address stays in s0 across the program; the saved registers are found through
    // it afterwards, whatever sp has become.
    EXPECT_EQ(entries[0].s0, RECORD);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(ctx.gpr[29], STACK);
    EXPECT_EQ(ctx.gpr[30], 0x801FFEF0u);
    EXPECT_EQ(ctx.gpr[28], 0x1111u);
    EXPECT_EQ(ctx.gpr[16], 0x5050u);
    EXPECT_EQ(peek(RECORD + 52), STOP);
}

TEST_F(ExecLoading, StackBaseZeroKeepsTheCallersStack)
{
    ram_bytes(RECORD, executable(0).data() + 0x10, 60);
    program();
    ctx.gpr[30] = 0x801FFEF0;
    EXPECT_EQ(run_routine(RUN, {RECORD, 1, 0}), Outcome::RETURNED);
    ASSERT_EQ(entries.size(), 1u);
    // The program sees exactly the caller's sp, so the run routine has no stack frame open: its
    // saves live in the record.
    EXPECT_EQ(entries[0].sp, STACK);
    EXPECT_EQ(entries[0].fp, 0x801FFEF0u);
}

// The return reloads through the s0 the program left: a program that points s0 at another
// record returns with that record's saved registers.
TEST_F(ExecLoading, TheReturnReloadsThroughTheProgramsS0)
{
    ram_bytes(RECORD, executable(0).data() + 0x10, 60);
    constexpr uint32_t OTHER = 0x80100200;
    poke(OTHER + 40, STACK);      // sp
    poke(OTHER + 44, 0x801E0000); // fp
    poke(OTHER + 52, STOP);       // ra
    poke(OTHER + 56, 0x4242);     // s0
    neighbour(PROGRAM, [](CPUState* c) { c->gpr[16] = OTHER; });
    check_saved = false;  // the program leaves s0 changed: the caller's registers cannot come back
    EXPECT_EQ(run_routine(RUN, {RECORD, 1, 0}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[30], 0x801E0000u);
    EXPECT_EQ(ctx.gpr[16], 0x4242u);
}

TEST_F(ExecLoading, LoadAndRunNames)
{
    struct Case {
        const char* given;
        const char* loaded;
    };
    // Letters after the colon go to upper case, and ";1" is added when the name has no ';'
    // anywhere, even before the colon as in "ab;c:d". Without a colon the case stays, and byte
    // 0xE1 is not treated as a letter. The last name is 33 characters, so ";1" and the terminator
    // bring it to 36.
    const Case cases[] = {
        {"dev:\\abc.exe", "dev:\\ABC.EXE;1"},
        {"dev:\\abc.exe;2", "dev:\\ABC.EXE;2"},
        {"abc", "abc;1"},
        {"ab;c:d", "ab;c:D"},
        {"x:\xe1z", "x:\xe1Z;1"},
        {"12345678901234567890123456789012:", "12345678901234567890123456789012:;1"}, // 36 bytes
    };
    for (const Case& c : cases) {
        files.opened.clear();
        ram_string(NAME, c.given);
        // The routine does not return, so running out of this budget is what ends the run; it must
        // be large enough to reach the retry.
        cycle_budget = 200000;
        EXPECT_EQ(run_routine(LOAD_AND_RUN, {NAME, 0, 0}), Outcome::RUNAWAY) << "ends in its loop";
        ASSERT_EQ(files.opened.size(), 2u) << c.given;
        EXPECT_EQ(files.opened[0], c.loaded);
        EXPECT_EQ(files.opened[1], ram_text(0)) << "the retry takes the name at address 0";
    }
}

// Mend: a name whose working copy does not fit the 36 bytes is not loaded; the failed-load
// message follows and the routine goes on as after any failed load.
TEST_F(ExecLoading, ANameTooLongForTheCopyTakesTheFailedLoadPath)
{
    // The first name has 34 characters, and ";1" and the terminator make 37. The second already
    // has its version, and its 37 characters and terminator make 38.
    for (const char* name : {"123456789012345678901234567890123:", "12345678901234567890123456789012345;1"}) {
        files.opened.clear();
        log.clear();
        ram_string(NAME, name);
        cycle_budget = 200000;
        EXPECT_EQ(run_routine(LOAD_AND_RUN, {NAME, 0, 0}), Outcome::RUNAWAY);
        ASSERT_EQ(files.opened.size(), 1u) << name;
        EXPECT_EQ(files.opened[0], ram_text(0));
        auto prints = calls_to(PRINT);
        ASSERT_GE(prints.size(), 2u);
        EXPECT_EQ(prints[0].a[0], 0xBFC09A3Cu);
        EXPECT_EQ(prints[1].a[0], 0xBFC09A4Cu);
        EXPECT_EQ(peek(STACK - 64 + 60), STOP) << "the saved ra is intact";
    }
}

TEST_F(ExecLoading, LoadAndRunReplacesTheStackFieldsAndPassesOneAndZero)
{
    files.files["dev:G.EXE;1"] = executable(8, 0, 0, 0x801C0000, 0x800);
    // The record's old stack words must reach 0x8554 and 0x8550 before the header load overwrites
    // them with the file's 0x801C0000 and 0x800.
    poke(LAR_RECORD + 32, 0x11110000);
    poke(LAR_RECORD + 36, 0x2222);
    program();
    ram_string(NAME, "dev:g.exe");
    cycle_budget = 200000;
    EXPECT_EQ(run_routine(LOAD_AND_RUN, {NAME, 0x801D0000, 0x100}), Outcome::RUNAWAY);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].a0, 1u);
    EXPECT_EQ(entries[0].a1, 0u);
    EXPECT_EQ(entries[0].sp, 0x801D0100u);
    EXPECT_EQ(peek(0x8554), 0x11110000u);
    EXPECT_EQ(peek(0x8550), 0x2222u);
    auto prints = calls_to(PRINT);
    ASSERT_EQ(prints.size(), 2u) << "after the program returns: the retry message, then the final one";
    EXPECT_EQ(prints[0].a[0], 0xBFC09A4Cu);
    EXPECT_EQ(prints[0].a[1], 0u);
    EXPECT_EQ(prints[1].a[0], 0xBFC09A68u);
}

} // namespace
