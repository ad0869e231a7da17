// Test programs that call the BIOS's services on the booted synthetic BIOS,
// through the A0, B0 and C0 tables and at the ROM addresses of the routines no
// table row names, and write every result to their result block; the tests
// compare the block with what each call must give.
#include "system/game_support.h"

namespace {

using namespace system_test;

// Upper limit in seconds, not a fixed delay: the waits that use it end as soon as their condition
// holds. It has to cover the whole boot as well as the program's own work, because the clock
// starts when the process has just been launched.
constexpr int kBootSeconds = 240;

// One row of a result table. A row carries no index: its position is its address, row 0 being
// result word 1 at kResult + 4. The guest program has to write its words in exactly this order, so
// a call added to or removed from the program needs its row changed at the same place.
struct Expect {
    // Compared as raw 32 bits, so a negative result is entered in two's complement: the decimal
    // -42 stands in the table as 0xFFFFFFD6.
    uint32_t value;
    // Used only in the failure message. The rows hold string literals, which live as long as the
    // program, so the bare pointer stays valid.
    const char* what;
};

// A marker a program writes after each family of calls, so that a misplaced word shows where.
constexpr uint32_t mark(uint32_t family)
{
    // The family number goes in the low half, so mark(3) is 0xAAAA0003. It is ORed in and must
    // stay below 0x10000, or it would disturb the 0xAAAA pattern. If a program writes one word too
    // many or too few, the marker's row fails too, which tells a shift from a single wrong result.
    return 0xAAAA0000 | family;
}

// Fixture for the guest programs. A test whose program runs to its end marker by itself uses boot
// and then expect_results. A test that has to act while the program is still running uses start
// and does its own waiting, as the save state test does.
class SystemBiosServices : public SystemTest {
protected:
    // Boots programs/<source> as GAME.EXE with the fast boot on and waits for its end marker.
    void boot(Program& program, const std::string& source)
    {
        start(program, source);
        // The marker is the block's word 0, and the results follow from word 1. Seeing it is what
        // allows the table to be read afterwards, so a program must write it after the last word
        // its table covers. On a timeout the emulator's output is added to the failure.
        ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
    }

    // Starts programs/<source> as GAME.EXE with the fast boot on.
    void start(Program& program, const std::string& source)
    {
        const fs::path exe = build_program(source);
        // The stack address here is the one the STACK line below gives. The boot tests pair the
        // two in the same way, with 801FFE00, so change both together. The true switches the fast
        // boot on, and the last argument is the built file's size.
        write_game_description(exe, 0x801FFF00, true, static_cast<uint32_t>(fs::file_size(exe)));
        // The kernel reads these numbers as hexadecimal: EVENT = 16 makes 0x16, or 22, event
        // records, the count the kernel table expects. TCB = 4 leaves three blocks beside the
        // running thread's, so the kernel program opens threads 1 to 3 and is refused a fourth.
        // Changing either number changes those rows. In the literal, \\n is a backslash followed
        // by an n, not a line break.
        const std::string cnf = "BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n";
        // The name given to the file on the disc has to match the BOOT line above, or the BIOS
        // finds nothing to load. The configuration goes in by address; a null pointer there builds
        // a disc without SYSTEM.CNF, as the boot tests' fallback case does.
        const auto discs = build_disc("program", {{"GAME.EXE", exe}}, &cnf);
        // Checked before the at() below, which would throw on a missing key instead of giving a
        // readable test failure.
        ASSERT_EQ(discs.count("iso"), 1u);
        ASSERT_TRUE(program.start(dir, disc_args(discs.at("iso")))) << program.output();
    }

    // Result words 1... against the table, each mismatch named.
    static void expect_results(Program& program, const std::vector<Expect>& table)
    {
        // Starts one word past the end marker, so got[0] is result word 1 and lines up with
        // table[0].
        const std::vector<uint32_t> got = program.words(kResult + 4, static_cast<int>(table.size()));
        // A short read stops here, because the loop indexes got by the table's size.
        ASSERT_EQ(got.size(), table.size()) << program.output();
        // EXPECT lets the loop run on, so one run lists every mismatch. The word number is printed
        // before std::hex and is therefore decimal, while both values come out in hexadecimal.
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(got[i], table[i].value) << "word " << i + 1 << ": " << table[i].what << std::hex << " (got 0x"
                                              << got[i] << ", want 0x" << table[i].value << ")";
    }
};

// Text is read as little-endian words, so abcd is 0x64636261, and 0xEE bytes are ones the call
// must leave alone. Comparing 0x80 with 0x01 as signed bytes gives -128 - 1 = -129, or 0xFFFFFF7F.
// The random rows fit x = x * 1103515245 + 12345 with bits 16 to 30 as the result: seed 0 gives
// 12345, whose upper bits are 0, then 21468; seed 1 gives 16838. 2147483647 already counts as an
// overflow, with range error 34, although the value itself would fit.
const std::vector<Expect> kLibrary = {
    // strings
    {0x5A, "to upper z"},
    {0xFA, "to upper 0xFA"},
    {0x161, "to upper 0x161"},
    {0x61, "to lower A"},
    {0x5B, "to lower ["},
    {0, "length of empty"},
    {5, "length of hello"},
    {0, "copy returns the destination"},
    {0x00636261, "copied abc"},
    {0, "append returns the destination"},
    {0x64636261, "appended abcd"},
    {0xEE00, "terminator, then untouched"},
    {0, "bounded copy returns the destination"},
    {0x00006261, "ab then zeros"},
    {0xEE00, "count 5 writes 5 bytes"},
    {0xEE61, "count 1 writes a only"},
    {0, "bounded append returns the destination"},
    {0x64636261, "ab + cd"},
    {0xEE00, "terminator after count"},
    {0xEE006261, "count 0 writes only the terminator"},
    {0x62, "compare ab, a"},
    {0, "compare empty strings"},
    {0xFFFFFF7F, "compare 0x80, 0x01 (signed bytes)"},
    {0, "bounded compare, 2"},
    {0xFFFFFFFF, "bounded compare, 3"},
    {0, "bounded compare, 0"},
    {2, "find l"},
    {0, "find 0"},
    {0, "find 0xE9 as 0xE9"},
    {1, "find 0xE9 sign-extended"},
    {3, "find last l"},
    {0, "find last z"},
    {2, "find any of ol"},
    {0, "find any of empty set"},
    {4, "longest run of digits"},
    {0, "longest run inside empty set"},
    {1, "longest run outside digits"},
    {9, "longest run outside empty set"},
    {2, "substring ll"},
    {0, "empty pattern"},
    {0, "empty in empty"},
    {0, "substring missing"},
    {0, "token start"},
    {0, "delimiter zeroed"},
    {2, "saved position: the delimiter"},
    {2, "continued at the delimiter: empty token"},
    {0, "saved position cleared"},
    {0, "token without delimiter"},
    {0, "saved position cleared"},
    {0, "no saved position: 0"},
    {0, "constant zero routine"},
    {mark(1), "strings"},
    // memory
    {0, "copy 0 returns the destination"},
    {0x7A797877, "copy 0 changes nothing"},
    {0x77777777, "copy up repeats"},
    {0, "overlap-safe returns the destination"},
    {0x79787777, "overlap-safe up"},
    {0, "same region at once"},
    {0x79797877, "overlap-safe down"},
    {0xFFFFFFFF, "compare abc abd 3"},
    {0, "compare abc abd 2"},
    {1, "compare 0x80 0x01 unsigned"},
    {0, "fill returns the destination"},
    {0xEE343434, "fill low byte"},
    {1, "byte search 0xFF"},
    {0, "byte search -1"},
    {0, "guarded copy, null source"},
    {0, "guarded copy, negative count returns the source"},
    {0xEEEEEEEE, "nothing copied"},
    {0, "guarded copy returns the source"},
    {0x64636261, "copied"},
    {0, "guarded clear 0"},
    {0, "guarded clear -5"},
    {0, "guarded clear null"},
    {0x64636261, "nothing cleared"},
    {0, "guarded clear returns the destination"},
    {0x64630000, "two bytes cleared"},
    {0, "guarded compare null"},
    {0xFFFFFFFF, "guarded compare a b"},
    {mark(2), "memory"},
    // numbers
    {5, "abs -5"},
    {0x80000000, "abs min"},
    {12, "decimal 12abc"},
    {0xFFFFFFD6, "decimal -42"},
    {123, "123"},
    {4, "end one past the zero"},
    {15, "017 octal"},
    {31, "0x1F"},
    {31, "00x1F"},
    {0xFFFFFFE1, "  -0x1F"},
    {0, "base 16 stops at x"},
    {255, "ff"},
    {35, "z base 36"},
    {0, "- 5"},
    {0x7FFFFFFE, "2147483646"},
    {0, "no error"},
    {0x7FFFFFFF, "2147483647 overflows"},
    {34, "range error"},
    {34, "range error, second word"},
    {10, "end after the overflowing digit"},
    {0x80000000, "-2147483648"},
    {34, "range error"},
    {0, "base 1"},
    {22, "base error"},
    {22, "base error, second word"},
    {0x5A5A, "end word untouched"},
    {0, "base 37"},
    {22, "base error"},
    {0, "base -1"},
    {3, "stored number's end"},
    {77, "stored number"},
    {9, "hex 9"},
    {10, "hex a"},
    {15, "hex F"},
    {9999999, "hex g"},
    {9999999, "hex 0x130"},
    {mark(3), "numbers"},
    // sorting, searching, random numbers
    {1, "ten words sorted"},
    {1, "comparisons made"},
    {0x102, "two exchanged"},
    {0x02416101, "3-byte elements"},
    {0x63034262, "3-byte elements"},
    {0x43, "3-byte elements"},
    {0, "no comparison for count 1 or size 0"},
    {0x1234, "scan hit returns a1"},
    {0x32, "scan indexes 2, 1"},
    {0, "scan without hit"},
    {0x321, "scan indexes 2, 1, 0"},
    {0, "scan count 0"},
    {0, "no scan call"},
    {0x1F, "every element found"},
    {0, "missing key"},
    {0, "count 0"},
    {0, "negative count"},
    {0, "no comparison"},
    {0, "count 1"},
    {0, "random from seed 0"},
    {21468, "random"},
    {9988, "random"},
    {22117, "random"},
    {16838, "random from seed 1"},
    {mark(4), "sorting"},
    // jump buffers
    {3, "three returns"},
    {0, "first return"},
    {5, "return with 5"},
    {0, "return with 0"},
    {0x5EED0003, "s3 restored"},
    {0x5EED0003, "s3 saved"},
    {mark(5), "jump buffers"},
    // heap
    {0, "head at the region"},
    {4088, "first block size"},
    {8, "first allocation"},
    {32, "second allocation"},
    {8, "best fit reuses the front"},
    {0, "out of memory"},
    {32, "resize to the same size"},
    {32, "grown in place"},
    {72, "grown block size"},
    {0, "grow without room"},
    {72, "block kept"},
    {32, "shrunk in place"},
    {16, "shrunk block size"},
    {1, "resize of 0 allocates"},
    {0, "resize to 0 releases"},
    {8, "allocate cleared"},
    {0, "cleared"},
    {1, "grown by moving"},
    {1, "contents moved"},
    {1, "old block released"},
    {1, "kernel heap allocates"},
    {1, "released and reused"},
    {1, "kernel heap resize, same size"},
    {mark(6), "heap"},
    // system information and memory size
    {0x20260101, "info 0"},
    {0xBFC0A318, "info 1"},
    {0, "info 2, the processor identification the CPU state holds"},
    {0, "info 3"},
    {2048, "info 4, the boot's 2 MB in KB"},
    {1024, "info 5"},
    {512, "info 6"},
    {1, "info 7"},
    {3, "info 8"},
    {0, "info 9"},
    {0, "info 10"},
    {0, "info 11"},
    {0, "info 12"},
    {0, "info 13"},
    {0, "info 14"},
    {0, "info 15"},
    {0, "info -1"},
    {1, "size 3 refused"},
    {0, "size 2 bits"},
    {2, "size word"},
    {0x700, "size 16 bits"},
    {4096, "4 MB in KB"},
    {1, "size 8 restores the register"},
    {8, "size word"},
    {mark(7), "system information"},
    // glyphs
    {0, "glyph 0x8140"},
    {5, "glyph 0x8145"},
    {5, "high bits ignored"},
    {0, "glyph 0x889F"},
    {2, "glyph 0x88A1"},
    {0, "outside"},
    {0xBFC6603C, "symbol address"},
    {0xBFC69DA4, "kanji address"},
    {0xFFFFFFFF, "gap"},
    {0xFFFFFFFF, "below"},
    {mark(8), "glyphs"},
    // GPU
    {1, "status ready bits"},
    {0x401, "reset channel control"},
    {0, "wait until idle"},
    {0, "command sent"},
    {0, "rectangle by GP0"},
    {0x00040010, "DMA rectangle blocks"},
    {0, "wait after DMA"},
    {0, "wait after list"},
    {0x401, "timeout report resets"},
    {mark(9), "GPU"},
    // kernel-installation helpers, call-stub templates, debug output
    {16, "stub copy's count"},
    {1, "four words copied"},
    {0, "word at +24 cleared"},
    {0, "constant zero"},
    {0xBFC00080, "constant ROM address"},
    {5, "A0 call through its template"},
    {1, "B0 call through its template"},
    {0, "C0 call through its template"},
    {0x1F800000, "debug character"},
    {6, "formatted print through its stub"},
    {mark(10), "helpers"},
};

// The library program: strings, memory, numbers, sorting, jump buffers, heaps,
// system information, glyphs and GPU commands, one call after another.
TEST_F(SystemBiosServices, LibraryCallsGiveTheirResults)
{
    Program program;
    boot(program, "bios_library.c");
    expect_results(program, kLibrary);
    // Half a second of the guest's frames for the call to come back in.
    program.wait_frames(30);
    // The program makes this call after its end marker, so the table is already complete. The word
    // lies at byte offset 0xFC8, far past the table's last row, and would become nonzero if the
    // call came back.
    EXPECT_EQ(program.word(kResult + 4 * 0x3F2), 0u) << "the unimplemented call did not return";
    // The guest is stuck in its last call by now, yet the emulator must still answer the request
    // and exit with status 0.
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// An event record's state reads 0x1000 when disabled, 0x2000 when enabled, 0x4000 when delivered
// and 0 when free. Handles carry the index in their low bits: 0xFF000001 is thread block 1. The
// I_MASK row 0x71 is bit 0 for the vertical blank plus bits 4, 5 and 6 for the three counters. A
// patch row such as 0x10000009 is the MIPS instruction beq zero, zero with offset 9, counted in
// words from the delay slot. In the last family, 0x7F is seven bits, one for each resume point.
const std::vector<Expect> kKernel = {
    {1, "first free record"},
    {1, "first handle"},
    {1, "next handle"},
    {0x1000, "opened disabled"},
    {0, "test disabled"},
    {0, "wait disabled: at once"},
    {1, "enable"},
    {0x2000, "enabled"},
    {0x4000, "delivered"},
    {0x4000, "both records of the pair"},
    {1, "test delivered"},
    {0, "taken"},
    {1, "wait delivered"},
    {0x2000, "wait re-arms"},
    {0x2000, "un-delivered"},
    {0, "test un-delivered"},
    {0, "another spec"},
    {1, "index alone as handle"},
    {1, "disable"},
    {0x1000, "disabled record not delivered"},
    {0x4000, "enabled record delivered"},
    {1, "enable"},
    {0x2000, "enable re-arms a delivered record"},
    {1, "handler called once"},
    {0xF0005678, "handler's class"},
    {0x20, "handler's spec"},
    {0x2000, "handler record stays enabled"},
    {0x2000, "record without handler skipped"},
    {1, "close"},
    {0, "closed"},
    {1, "enable closed"},
    {0, "stays free"},
    {1, "lowest free index again"},
    {0x16, "records in the table"},
    {0, "enable beyond the table"},
    {0, "disable beyond"},
    {0, "test beyond"},
    {0, "wait beyond: no spin"},
    {0, "close beyond"},
    {1, "every free record opened"},
    {0xFFFFFFFF, "open on a full table"},
    {0xFFFFFFFF, "no free record"},
    {1, "first free record again"},
    {mark(1), "events"},
    {1, "first free block"},
    {0xFF000001, "thread handle"},
    {0x4000, "in use"},
    {0x1000, "second word"},
    {1, "sp and fp"},
    {1, "resume address"},
    {0x12345678, "gp"},
    {1, "thread ran"},
    {1, "on its own stack"},
    {2, "thread resumed after its switch"},
    {1, "close thread"},
    {0x1000, "freed"},
    {1, "same block again"},
    {0xFF000002, "second thread"},
    {0xFF000003, "third thread"},
    {0xFFFFFFFF, "no block left"},
    {0xFFFFFFFF, "no free block"},
    {0, "close beyond the table"},
    {1, "first free block again"},
    {mark(2), "threads"},
    {1, "system call 0 returns"},
    {1, "system call 5 delivers"},
    {1, "system call 0x80000000 delivers"},
    {mark(3), "system calls"},
    {0, "no counter 3"},
    {1, "counter 1 programmed"},
    {0x58, "its mode"},
    {0x400, "its target"},
    {1, "counter 0 interrupt on"},
    {1, "counter 1 interrupt on"},
    {1, "counter 2 interrupt on"},
    {0, "vertical blank mask, result 0"},
    {0x71, "I_MASK lines"},
    {7, "every counter's event"},
    {1, "count read"},
    {0, "no counter 5"},
    {0, "counter routines interrupted and resumed"},
    {1, "acknowledge word's previous value"},
    {3, "counter event and line event"},
    {1, "automatic acknowledge word"},
    {0, "acknowledge word's previous value"},
    {1, "counter 0 stopped"},
    {1, "counter 1 stopped"},
    {1, "counter 2 stopped"},
    {0, "I_MASK lines off"},
    {1, "count reset"},
    {1, "count after reset"},
    {0, "no counter 3 to reset"},
    {0, "record inserted"},
    {1, "record at the chain's head"},
    {1, "its verifier sees exceptions"},
    {1, "removed"},
    {0, "removed already"},
    {1, "no calls after removal"},
    {mark(4), "counters and chains"},
    {1, "custom exception exit"},
    {1, "every counter pass left through the program's exit buffer"},
    {1, "the interrupted loop went on between the passes, its counter reads in range"},
    {1, "the counter's event delivered before each exit"},
    {0x4B4C, "default exception exit"},
    {1, "A0 file rows from the B0 table"},
    {0, "constant zero"},
    {1, "return planted at 0x46A0 followed"},
    {1, "return planted at 0x4800 followed"},
    {1, "return planted at 0x4810 followed"},
    {0x494C, "C0 table address"},
    {0x49CC, "B0 table address"},
    {mark(5), "kernel services"},
    {1, "known B0 sequence"},
    {1, "known B0 sequence"},
    {1, "known B0 sequence"},
    {1, "known C0 sequence"},
    {1, "known C0 sequence"},
    {1, "known C0 sequence"},
    {0x5555, "cleared site at once"},
    {1, "branch-over patch"},
    {0x10000000, "branch 0"},
    {0, "cleared words"},
    {1, "card timing patch"},
    {0x10000009, "branch 9"},
    {0, "cleared"},
    {1, "card timing patch"},
    {0x10000009, "branch 9"},
    {0, "cleared"},
    {1, "skip patch"},
    {0x10000002, "branch 2"},
    {0, "cleared"},
    {1, "skip patch"},
    {0x10000007, "branch 7"},
    {0, "cleared"},
    {1, "skip patch"},
    {0x10000005, "branch 5"},
    {0, "cleared"},
    {1, "word 0x4BFC"},
    {40, "word 0x4C04"},
    {1, "word 0xAEF0"},
    {1, "word 0xAEF4"},
    {1, "pair patch"},
    {0xBFC07734, "raise routine planted"},
    {0xBFC07744, "lower routine planted"},
    {0x1000000B, "branch 11"},
    {1, "pair patch"},
    {0xBFC07734, "raise routine planted"},
    {0xBFC07744, "lower routine planted"},
    {0x1000000A, "branch 10"},
    {1, "entry patch"},
    {0x40B0, "kernel routine planted"},
    {0x1000000F, "branch 15"},
    {1, "entry patch"},
    {0x40B0, "kernel routine planted"},
    {0x1000000C, "branch 12"},
    {1, "word 0xAEEC"},
    {2, "acknowledging routine"},
    {2, "acknowledging routine"},
    {0x10000, "raise"},
    {1, "word 0xAEE8 raised"},
    {0x10000, "lower"},
    {0, "word 0xAEE8 lowered"},
    {0, "kernel-word routine"},
    {1, "word 0x4C44"},
    {mark(6), "patches"},
    {0x7F, "a thread switch taken at each resume point of the counter and heap services"},
    {0, "the interrupted services resumed there with their results"},
    {1, "many switches"},
    {1, "the second thread ran once for each switch"},
    {1, "second thread closed"},
    {mark(7), "preemption"},
};

// The kernel program: events, threads, system calls, root counters, a handler
// chain, the kernel's vector and table services and the patch engine; last an
// address error, whose event reaches the program's handler before the report of
// the A0 function without a routine stops the program.
TEST_F(SystemBiosServices, KernelCallsGiveTheirResults)
{
    Program program;
    boot(program, "bios_kernel.c");
    // Compared before the wait for the address error, so a wrong service result is reported even
    // if that last step never happens.
    expect_results(program, kKernel);
    // The address error's event, then the report's endless loop: nothing after
    // the load runs.
    ASSERT_TRUE(program.wait_word(kResult + 4 * 0x3F0, 1, 30)) << program.output();
    EXPECT_EQ(program.word(kResult + 4 * 0x3F1), 0x1000u) << "spec of an exception other than a system call";
    // Half a second of the guest's frames for anything after the load to show.
    program.wait_frames(30);
    // The same word reached 1 before the wait. Reading it again shows that the faulting load was
    // not retried, since each further exception would have raised the count.
    EXPECT_EQ(program.word(kResult + 4 * 0x3F0), 1u) << "one exception";
    // This word would be set by code after the load; it stays 0 because the report does not
    // return.
    EXPECT_EQ(program.word(kResult + 4 * 0x3F2), 0u) << "the program did not go on";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The resume program: while it calls the counter and heap services in a loop, save states are
// taken and each loaded at once. A load resumes the processor where its save found it (in the
// program, or at a block inside one of the services), and the loop's checks go on passing.
TEST_F(SystemBiosServices, StatesTakenWhileTheKernelsServicesRunResumeThem)
{
    Program program;
    // Plain start, because this program loops until it is told to stop and its end marker comes
    // only then. An ASSERT inside start leaves only start, so this wrapper is what ends the test
    // when the launch fails.
    ASSERT_NO_FATAL_FAILURE(start(program, "kernel_resume.c"));
    // In this program result word 1 is a running count of loop passes, not a table row. Each call
    // reads it afresh from the guest.
    auto passes = [&] { return program.word(kResult + 4); };
    // Twenty passes show that the loop is well under way, so the first save falls among the
    // service calls and not in the boot.
    ASSERT_TRUE(poll_until(program, [&] { return passes() >= 20; }, kBootSeconds, "the loop"));
    // The saves are not timed to any point of the loop; repeating them gives them the chance to
    // land at different places.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(state_op(program, "save")) << program.output();
        ASSERT_TRUE(state_op(program, "load")) << program.output();
        // Read after the load, because loading also puts the count back. If the save held 25 and
        // the guest had reached 27 by the time of the load, the count is 25 again, and 26 already
        // proves that the loop resumed.
        const uint32_t at = passes();
        ASSERT_TRUE(poll_until(program, [&] { return passes() > at; }, 60, "the loop after a load"));
    }
    // Releases the loop: the byte becomes 1 and the program finishes with its end marker. It must
    // come after the last round, as every round needs the loop still running.
    program.request("{\"cmd\":\"write_ram\",\"id\":1,\"addr\":\"0x80180FC0\",\"val\":\"0x01\"}");
    ASSERT_TRUE(program.wait_word(kResult, kResultDone, 60)) << program.output();
    // Result word 2 stays 0 as long as the loop's checks pass. It is read after the end marker,
    // when no further pass can change it.
    EXPECT_EQ(program.word(kResult + 8), 0u) << "every pass's services gave their results";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
