// Boot sequence with every neighbour stubbed by address or number: the order of its steps and
// POST codes, the configuration file cases, the boot line, every error code, and the mends.
#include "boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Drives the boot sequence through stubbed stages and checks the order of steps, the POST bytes,
// the boot data in RAM and the code given to the failure stop. SetUp prepares ROM defaults, keys,
// names and stubs; a test then adds a configuration file or swaps a stub, calls boot() and reads
// the results. Since the stubbed program start returns, even a good boot ends in the failure stop,
// which escapes from the run. Tests that resume in the middle first need a boot that escaped in
// the shell.
constexpr uint32_t BOOT_SEQUENCE = 0xBFC06C7C;
constexpr uint32_t SOUND_MUTE = 0xBFC069F4, INSTALL_KERNEL = 0xBFC05E10, INSTALL_A0 = 0xBFC05E54,
                   INSTALL_VECTORS = 0xBFC05B24, HANDLER_TABLE = 0xBFC06A38, EVENT_TABLE = 0xBFC05578,
                   THREAD_TABLE = 0xBFC06728, SHELL_HANDOFF = 0xBFC074DC, CD_STARTUP = 0xBFC02FB8,
                   CD_DRIVER = 0xBFC02E70, EXPANSION = 0xBFC07484, PRINT = 0xBFC04F64,
                   FAILURE_STOP = 0xBFC06A10, KERNEL_FILL = 0x540, LOAD_BY_NAME = 0xBFC063E4,
                   PROGRAM_START = 0xBFC06C54, STRING_COPY = 0xBFC06A8C, KEY_READER = 0xBFC06AE4,
                   MEM_COPY = 0xBFC085D8, MEM_FILL = 0xBFC086C4;
// Resume points of our layout: the checkpoint before the POST 9 write, the shell's return.
constexpr uint32_t CHECKPOINT_POST9_RESUME = 0xBFC06EA8, SHELL_RETURN = 0xBFC06E50;

// The two names stand in the boot entry's frame, above the boot sequence's stack.
constexpr uint32_t CONFIG_NAME = 0x801FFF10, DEFAULT_NAME = 0x801FFF60;
// These areas touch, so overruns show in the neighbour. The 2048 text bytes end where RECORD
// starts (0x8598 + 0x800 = 0x8D98), and 128 name bytes from 0xADD8 end at the jump buffer, 0xAE58,
// which is followed by the configuration at 0xAE88.
constexpr uint32_t BOOT_NAME = 0xADD8, BOOT_ARGS = 0x180, BOOT_CONFIG = 0xAE88, RECORD = 0x8D98,
                   TEXT = 0x8598;
constexpr uint32_t MSG_CONFIG_FILE = 0xBFC09B24, MSG_BOOT_NAME = 0xBFC09B54, MSG_ARGUMENTS = 0xBFC09B60,
                   MSG_RETURNED = 0xBFC09C04, MSG_KERNEL_SETUP = 0xBFC09B00;

class BootSequence : public BootRig {
protected:
    // Filled by boot() after the run and not emptied there, so a test that boots repeatedly and
    // compares the codes must clear it in between.
    std::vector<uint32_t> post;      // POST display bytes in order
    std::vector<std::string> steps;  // stubbed calls in order

    void SetUp() override
    {
        BootRig::SetUp();
        cycle_budget = 50000000;
        // ROM data: defaults, keys, the 8 text bytes.
        rom_word(0xBFC095F8, 4);
        rom_word(0xBFC095FC, 16);
        rom_word(0xBFC09600, 0x801FFF00);
        rom_string(0xBFC09B38, "TCB");
        rom_string(0xBFC09B3C, "EVENT");
        rom_string(0xBFC09B44, "STACK");
        rom_string(0xBFC09B4C, "BOOT");
        rom_string(0xBFC09C14, "BOOTING");
        ram_string(CONFIG_NAME, "cdrom:SYSTEM.CNF;1");
        ram_string(DEFAULT_NAME, "cdrom:PSX.EXE;1");
        stages();
        returns(PRINT, 0);
        escape_at(FAILURE_STOP);
    }

    // Every stage stubbed: each logs its name and returns; the program start returns as well,
    // so every boot ends in the failure stop (0x38C once the program has been started).
    void stages()
    {
        // Calling stages() again puts back the stubs listed here after a test has replaced them.
        // The key reader is not among them: it runs for real unless a test stubs it.
        serve_files();
        auto step = [this](uint32_t address, const char* name, uint32_t v0 = 0) {
            neighbour(address, [this, name, v0](CPUState* c) {
                steps.push_back(name);
                c->gpr[2] = v0;
            });
        };
        step(SOUND_MUTE, "mute", 0x1F800000);
        step(INSTALL_KERNEL, "kernel");
        step(INSTALL_A0, "a0 table");
        step(INSTALL_VECTORS, "vectors");
        step(HANDLER_TABLE, "handlers", 0x100);
        step(EVENT_TABLE, "events");
        step(THREAD_TABLE, "threads");
        step(SHELL_HANDOFF, "shell");
        step(CD_STARTUP, "cd start");
        step(CD_DRIVER, "cd driver");
        step(EXPANSION, "expansion");
        step(KERNEL_FILL, "clear ram");
        step(LOAD_BY_NAME, "load", 1);
        step(PROGRAM_START, "start", 1);
        // This stub has to do the copy, because tests read the default name from RAM afterwards.
        neighbour(STRING_COPY, [this](CPUState* c) {
            steps.push_back("default name");
            ram_string(c->gpr[4], ram_text(c->gpr[5]));
        });
        // The logged names use decimal numbers: 0x1C appears as C0:28, 0x12 as C0:18, and C0:12
        // stands for 0x0C.
        for (uint32_t n : {0x1Cu, 0x07u, 0x12u, 0x08u, 0x01u, 0x0Cu, 0x00u})
            by_number(0xC0, n, [this, n](CPUState*) { steps.push_back("C0:" + std::to_string(n)); });
        by_number(0xB0, 0x18, [this](CPUState*) { steps.push_back("B0:24"); });
    }

    Outcome boot()
    {
        // Starts every run from the same stack, whatever an escaped run left in sp; the frame
        // figures in the tests count from STACK.
        ctx.gpr[29] = STACK;
        Outcome o = run_routine(BOOT_SEQUENCE, {CONFIG_NAME, DEFAULT_NAME});
        for (const IoAccess& a : io)
            if (a.write && a.size == 1 && a.address == 0x1F802041)
                post.push_back(a.value);
        return o;
    }
    // The code the boot failure stop received, or 0 when the program was started.
    uint32_t failure_code() const
    {
        // The mask drops the segment bits, so a call through a cached or uncached alias of the
        // same address matches. The first call counts, and 0 means that the stop was not reached.
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == (FAILURE_STOP & 0x1FFFFFFF))
                return c.a[0];
        return 0;
    }
    bool started() const { return !calls_to(PROGRAM_START).empty(); }
    std::vector<uint32_t> print_formats() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : log)
            if ((c.address & 0x1FFFFFFF) == (PRINT & 0x1FFFFFFF))
                out.push_back(c.a[0]);
        return out;
    }
    bool printed(uint32_t format) const
    {
        auto f = print_formats();
        return std::find(f.begin(), f.end(), format) != f.end();
    }
    void config(const std::string& text)
    {
        // Must run before boot(). Without this entry the open call returns -1 and the sequence
        // falls back to the defaults.
        files.files["cdrom:SYSTEM.CNF;1"] = std::vector<uint8_t>(text.begin(), text.end());
    }
};

TEST_F(BootSequence, StepsAndPostCodesInOrder)
{
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_TRUE(started());
    EXPECT_EQ(post, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // This set-up runs twice: before the shell, and again once the configuration is known, so that
    // the tables follow the configured counts. Tests look at index 1 of the table calls for the
    // second pass.
    const std::vector<std::string> setup = {"C0:8", "handlers", "C0:1", "C0:12", "events", "threads", "C0:0"};
    std::vector<std::string> expected = {"mute", "kernel", "a0 table", "vectors", "C0:28", "C0:7", "B0:24",
                                         "mute", "C0:18", "mute"};
    expected.insert(expected.end(), setup.begin(), setup.end());
    for (const char* s : {"mute", "shell", "cd start", "expansion", "default name"})
        expected.push_back(s);
    expected.insert(expected.end(), setup.begin(), setup.end());
    for (const char* s : {"cd driver", "clear ram", "load", "start"})
        expected.push_back(s);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(calls_to(SHELL_HANDOFF)[0].a[0], 7u);
    EXPECT_EQ(calls_to(0xC0)[2].a[0], peek(0x4C68)) << "C0 0x12 gets the word at 0x4C68";
    EXPECT_EQ(calls_to(PROGRAM_START)[0].a[0], RECORD);
    EXPECT_EQ(calls_to(PROGRAM_START)[0].a[1], 1u);
    EXPECT_EQ(calls_to(PROGRAM_START)[0].a[2], 0u);
    EXPECT_EQ(ctx.cop0[12] & 0x401, 0u) << "interrupts off, as system call 1 left them";
    EXPECT_EQ(failure_code(), 0x38Cu) << "the stubbed program returned";
}

TEST_F(BootSequence, SrLosesInterruptEnableAndTheHardwareMaskBit)
{
    // Bits 30, 11, 10 and 0 are set; bits 10 and 0 must go and the others stay. Escaping at the
    // first step catches SR before later steps can change it.
    ctx.cop0[12] = 0x40000C01;
    escape_at(SOUND_MUTE);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_EQ(ctx.cop0[12], 0x40000800u);
}

TEST_F(BootSequence, WithoutAConfigurationFileTheRomDefaultsAndTheDefaultNameAreUsed)
{
    // Old text in the argument buffer shows that the missing-file path really writes a zero there.
    poke(BOOT_ARGS, 0x41414141);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_TRUE(started());
    EXPECT_EQ(peek(BOOT_CONFIG), 4u);
    EXPECT_EQ(peek(BOOT_CONFIG + 4), 16u);
    EXPECT_EQ(peek(BOOT_CONFIG + 8), 0x801FFF00u);
    EXPECT_EQ(ram_text(BOOT_NAME), "cdrom:PSX.EXE;1");
    EXPECT_EQ(peek(BOOT_ARGS), 0u);
    EXPECT_FALSE(printed(MSG_CONFIG_FILE));
    EXPECT_FALSE(printed(MSG_BOOT_NAME));
    EXPECT_FALSE(printed(MSG_ARGUMENTS));
    // The second set-up takes the defaults; the program gets the stack word.
    auto threads = calls_to(THREAD_TABLE);
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[1].a[0], 1u);
    EXPECT_EQ(threads[1].a[1], 4u);
    EXPECT_EQ(calls_to(EVENT_TABLE)[1].a[0], 16u);
    EXPECT_EQ(peek(RECORD + 32), 0x801FFF00u);
    EXPECT_EQ(peek(RECORD + 36), 0u);
}

TEST_F(BootSequence, AConfigurationFileGivesTheKeysTheNameAndTheArguments)
{
    // Numbers in the file are hexadecimal, so EVENT = 20 asks for 32 events. The first white space
    // after the name splits off the arguments, and the space inside "one two" stays.
    config("TCB = 8\nEVENT = 20\nSTACK = 801FFE00\nBOOT = cdrom:\\GAME.EXE;1 one two\n");
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_TRUE(started());
    EXPECT_EQ(peek(BOOT_CONFIG), 8u);
    EXPECT_EQ(peek(BOOT_CONFIG + 4), 0x20u);
    EXPECT_EQ(peek(BOOT_CONFIG + 8), 0x801FFE00u);
    EXPECT_EQ(ram_text(BOOT_NAME), "cdrom:\\GAME.EXE;1");
    EXPECT_EQ(ram_text(BOOT_ARGS), "one two");
    EXPECT_TRUE(printed(MSG_CONFIG_FILE));
    EXPECT_TRUE(printed(MSG_BOOT_NAME));
    EXPECT_TRUE(printed(MSG_ARGUMENTS));
    EXPECT_EQ(files.closed.size(), 1u);
    EXPECT_EQ(calls_to(THREAD_TABLE)[1].a[1], 8u);
    EXPECT_EQ(calls_to(EVENT_TABLE)[1].a[0], 0x20u);
    EXPECT_EQ(calls_to(LOAD_BY_NAME)[0].a[0], BOOT_NAME);
    EXPECT_EQ(calls_to(LOAD_BY_NAME)[0].a[1], RECORD);
    EXPECT_EQ(peek(RECORD + 32), 0x801FFE00u);
}

// Boot lines: what lands in the name and argument buffers.
TEST_F(BootSequence, BootLineEdges)
{
    const std::string long_args(200, 'a');
    struct Case {
        std::string text, name, args;
    };
    // A rejected or missing BOOT line gives an empty name, not the default one, because the file
    // itself was read. In the control-character case the escape \xE9 ends at z, which is no
    // hexadecimal digit.
    const std::vector<Case> cases = {
        {"BOOT = cdrom:A.EXE\r\nTCB = 2\r\n", "cdrom:A.EXE", ""},
        {"TCB = 2\r\nBOOT=cdrom:B.EXE\tx  y\r\n", "cdrom:B.EXE", "x  y"},
        {"BOOT =\n  cdrom:C.EXE\n", "cdrom:C.EXE", ""},                 // the name on the next line
        {" BOOT = cdrom:D.EXE\n", "", ""},                             // key only at a line start
        {"BOOT x = cdrom:E.EXE\n", "", ""},                            // malformed
        {"BOOT = a\x0B\x0C\xE9z b", "a\x0B\x0C\xE9z", "b"},             // 11, 12, 0x80-0xFF kept
        {"BOOT = n " + long_args, "n", long_args.substr(0, 127)},       // 127 argument bytes
        {"BOOT = ", "", ""},
        {"BOOT", "", ""},                                               // ends before '='
        {std::string("BOOT\0 X.EXE", 11), "X.EXE", ""},                 // ... read on past its zero
    };
    for (const Case& c : cases) {
        post.clear();
        io.clear();
        calls.clear();
        log.clear();
        // The scan can run past the text's zero, so old bytes matter: "BOOT" follows the
        // 200-character case here and would pick up its remains. The extra byte is the one behind
        // a full buffer.
        std::memset(g_psx_ram + TEXT, 0, 0x800 + 1);
        // Filler in the name buffer, so that an empty name proves a zero was written.
        poke(BOOT_NAME, 0x55555555);
        config(c.text);
        EXPECT_EQ(boot(), Outcome::ESCAPED);
        EXPECT_EQ(ram_text(BOOT_NAME), c.name) << c.text;
        EXPECT_EQ(ram_text(BOOT_ARGS), c.args) << c.text;
    }
    EXPECT_EQ(ram_byte(0x1FF), 0) << "200 argument characters: a zero at 0x1FF";
}

TEST_F(BootSequence, AMissingKeyLeavesItsWordZeroOnceAFileIsRead)
{
    // The ROM defaults are not mixed in: with a file read, the words start at zero and the key
    // reader leaves the target of a missing key alone.
    config("EVENT = 9\nBOOT = x\n");
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_EQ(peek(BOOT_CONFIG), 0u);
    EXPECT_EQ(peek(BOOT_CONFIG + 4), 9u);
    EXPECT_EQ(peek(BOOT_CONFIG + 8), 0u);
}

TEST_F(BootSequence, A2048ByteFileHasItsZeroAtTheRecordsFirstByte)
{
    // Nine characters and 2039 spaces fill the buffer exactly, so the closing zero goes to TEXT +
    // 2048, which is RECORD.
    std::string text = "BOOT = x\n" + std::string(2048 - 9, ' ');
    config(text);
    // Stops at the RAM clear, before the load and the steps after it can write to the record.
    escape_at(KERNEL_FILL);
    poke(RECORD, 0xFFFFFFFF);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_EQ(ram_byte(RECORD), 0);
    EXPECT_EQ(ram_byte(TEXT + 2047), ' ');
}

TEST_F(BootSequence, AZeroByteReadKeepsTheDefaultsAndTheFileOpen)
{
    config("TCB = 8\n");
    // The device still moves the bytes and just reports 0, so TCB = 8 stands in the buffer and
    // must be ignored. Unlike a missing file, this path leaves the argument buffer alone.
    files.read_results = {0};
    poke(BOOT_ARGS, 0x41414141);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_TRUE(started());
    EXPECT_EQ(peek(BOOT_CONFIG), 4u);
    EXPECT_EQ(ram_text(BOOT_NAME), "cdrom:PSX.EXE;1");
    EXPECT_EQ(peek(BOOT_ARGS), 0x41414141u) << "the argument text is left as it was";
    EXPECT_TRUE(files.closed.empty());
}

// Mend: a failed read counts as 0 bytes (the ROM would store its zero before the buffer).
TEST_F(BootSequence, ANegativeReadCountsAsZeroBytes)
{
    config("TCB = 8\n");
    files.read_results = {-1};
    // Marks the word before the buffer: with a count of -1 the closing zero would go to TEXT - 1,
    // the top byte of this word.
    poke(TEXT - 4, 0x77777777);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_TRUE(started());
    EXPECT_EQ(peek(TEXT - 4), 0x77777777u);
    EXPECT_EQ(peek(BOOT_CONFIG), 4u);
    EXPECT_TRUE(files.closed.empty());
}

// Mend: the boot file name keeps 127 characters and its zero; the jump buffer and the boot
// configuration behind the buffer stay intact.
TEST_F(BootSequence, ALongBootNameIsCutAt127Characters)
{
    // Uncut, 300 characters from 0xADD8 would reach 0xAF03, across the jump buffer and the
    // configuration at 0xAE88. The surplus is skipped up to the space, so the argument is still
    // found.
    config("TCB = 3\nBOOT = " + std::string(300, 'N') + " arg\n");
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_TRUE(started());
    EXPECT_EQ(ram_text(BOOT_NAME), std::string(127, 'N'));
    EXPECT_EQ(ram_text(BOOT_ARGS), "arg");
    EXPECT_EQ(peek(BOOT_CONFIG), 3u);
}

TEST_F(BootSequence, UserRamIsClearedUpToTheStack)
{
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    auto fill = calls_to(KERNEL_FILL);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].a[0], 0xA0010000u);
    EXPECT_EQ(fill[0].a[1], 0u);
    // The length is the physical stack address minus 0x10000, so the clear ends at the sequence's
    // own sp and spares its live frame and the names above it.
    EXPECT_EQ(fill[0].a[2], (fill[0].sp & 0x3FFFFFFF) - 0x10000);
    EXPECT_EQ(fill[0].sp, STACK - 112);
}

TEST_F(BootSequence, ALoadFailureStopsWith38A)
{
    // A load that returns 0 gives 0x38A; one that leaves through the jump buffer gives 0x389, as
    // the table in the last test shows.
    returns(LOAD_BY_NAME, 0);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_EQ(failure_code(), 0x38Au);
    EXPECT_FALSE(started());
}

TEST_F(BootSequence, AReturningProgramStopsWith38C)
{
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    EXPECT_TRUE(started());
    EXPECT_EQ(failure_code(), 0x38Cu);
    auto formats = print_formats();
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.back(), MSG_RETURNED);
}

// The checkpoint before the POST 9 write: a return through the buffer there (only an
// interrupt's code could make one) reports 0x386.
TEST_F(BootSequence, TheCheckpointBeforePost9Reports386)
{
    escape_at(SHELL_HANDOFF);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    // Acts as the second return from the checkpoint: a saved jump buffer comes back with a nonzero
    // v0. The boot up to the shell was needed to build the frame that the resumed code uses.
    ctx.gpr[2] = 1;
    EXPECT_EQ(resume(CHECKPOINT_POST9_RESUME), Outcome::ESCAPED);
    EXPECT_EQ(failure_code(), 0x386u);
}

// A save state taken while the shell runs holds everything the sequence needs: restored into
// a clobbered context and resumed at the shell's return, the boot ends as an unbroken one.
TEST_F(BootSequence, ResumesFromASaveStateTakenInTheShell)
{
    config("TCB = 5\nBOOT = cdrom:X.EXE;1 y\n");
    escape_at(SHELL_HANDOFF);
    EXPECT_EQ(boot(), Outcome::ESCAPED);
    Prefix saved = save_prefix();
    // Gives each register except zero a wrong value, so a register the saved state fails to
    // restore would upset the rest of the boot.
    for (uint32_t r = 1; r < 32; ++r)
        ctx.gpr[r] = 0xBAD00000 + r;
    load_prefix(saved);
    // Swaps the shell's escape for the returning stub. The run goes on behind the shell call, and
    // the configuration file is read after that point.
    stages();
    EXPECT_EQ(resume(SHELL_RETURN), Outcome::ESCAPED);
    EXPECT_EQ(failure_code(), 0x38Cu);
    EXPECT_TRUE(started());
    EXPECT_EQ(peek(BOOT_CONFIG), 5u);
    EXPECT_EQ(ram_text(BOOT_NAME), "cdrom:X.EXE;1");
    EXPECT_EQ(ram_text(BOOT_ARGS), "y");
}

// Each stage's failure: the stubbed stage returns through the boot jump buffer.
TEST_F(BootSequence, EveryStageReportsItsCode)
{
    struct Case {
        uint32_t address, number, code;
        const char* config;
    };
    // Neighbouring stages can share a code because one checkpoint covers them, such as the shell
    // and the CD start-up with 0x385. Read, close and key reader are reached with a file, the
    // default name copy without one. The key reader's failing stub stays in place for the cases
    // after it, so those must have no file; a new case with a file belongs before it.
    const Case cases[] = {
        {SHELL_HANDOFF, 0, 0x385, nullptr},     {CD_STARTUP, 0, 0x385, nullptr},
        {EXPANSION, 0, 0x399, nullptr},         {0xB0, 0x32, 0x387, nullptr},
        {STRING_COPY, 0, 0x391, nullptr},       {0xB0, 0x34, 0x38F, "TCB = 1\n"},
        {0xB0, 0x36, 0x38F, "TCB = 1\n"},       {KEY_READER, 0, 0x390, "TCB = 1\n"},
        {CD_DRIVER, 0, 0x388, nullptr},         {KERNEL_FILL, 0, 0x389, nullptr},
        {LOAD_BY_NAME, 0, 0x389, nullptr},     {PROGRAM_START, 0, 0x38B, nullptr},
    };
    for (const Case& c : cases) {
        calls.clear();
        log.clear();
        // Drops the previous case's file and descriptors, so a case without a text finds no file
        // to open.
        files = {};
        stages();
        if (c.config)
            config(c.config);
        // Calls through a vector are told apart by their number in t1, so they need fake_bios; the
        // others are stubbed at their own address. Both leave through the boot jump buffer at
        // 0xAE58 with the value 1.
        if (c.number || c.address == 0xB0)
            fake_bios(c.address, c.number, through_buffer(0xAE58, 1));
        else
            stub(c.address, through_buffer(0xAE58, 1));
        EXPECT_EQ(boot(), Outcome::ESCAPED);
        EXPECT_EQ(failure_code(), c.code) << std::hex << c.address << " " << c.number;
    }
}

} // namespace
