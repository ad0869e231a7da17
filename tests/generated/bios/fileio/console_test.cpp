// The console routines: character and string output, character and line input, the output
// routine and print front end, and the console set-up.
#include "fio_test.h"

using namespace fiot;

namespace {

// Calls the guest console routines by address and watches them through stubs placed on the
// routines they depend on. The fixture replaces read and write, so a test scripts keystrokes in
// one string and compares the echoed bytes in another. The guest column word is state shared
// between calls, so tests that check it seed it first. Tests of the print front end, the reset and
// the reopen path put their own stubs on the next layer and compare arguments or call order.
constexpr uint32_t PUT_CHAR = 0xBFC04D1C, PUT_STRING = 0xBFC04F1C, GET_CHAR = 0xBFC04DA0,
                   GET_LINE = 0xBFC04DCC, CONSOLE_WRITE = 0xBFC04668, PRINT = 0xBFC04F64,
                   CONSOLE_RESET = 0xBFC04B84, REOPEN = 0xBFC04B2C, CLOSE_ALL = 0xBFC04538;
constexpr uint32_t READ = 0xBFC04840, WRITE = 0xBFC04974, OPEN = 0xBFC046C0, CLOSE = 0xBFC04AA8,
                   REMOVE = 0xBFC04270, FORMAT = 0xBFC088F0;
constexpr uint32_t LINE = DATA + 0x400;

// Stubs set here stay in place for the whole test unless the test installs another on the same
// address, as LineEnds does for write.
class Console : public FileLayerTest {
protected:
    std::string written;        // bytes handed to write on descriptor 1
    std::string input;          // bytes read returns, one per call
    // Call log filled by the stubs of the sequencing tests; clear it before each run that is
    // compared.
    std::vector<std::string> order;

    void SetUp() override
    {
        FileLayerTest::SetUp();
        // Output must arrive as one-byte writes on descriptor 1. The mask turns a guest address
        // into an index into the 2 MB of RAM.
        stub(WRITE, [this](CPUState* c) {
            EXPECT_EQ(c->gpr[4], 1u);
            EXPECT_EQ(c->gpr[6], 1u);
            written += char(g_psx_ram[c->gpr[5] & 0x1FFFFF]);
            c->gpr[2] = 1;
        });
        stub(READ, [this](CPUState* c) {
            EXPECT_EQ(c->gpr[4], 0u);
            EXPECT_EQ(c->gpr[6], 1u);
            // An exhausted script returns 0 and leaves the caller's buffer as it was;
            // CharacterInput depends on that.
            if (input.empty()) {
                c->gpr[2] = 0;
                return;
            }
            g_psx_ram[c->gpr[5] & 0x1FFFFF] = uint8_t(input[0]);
            input.erase(0, 1);
            c->gpr[2] = 1;
        });
    }
    uint32_t run(uint32_t entry, uint32_t a0 = 0)
    {
        ctx.gpr[4] = a0;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        return ctx.gpr[2];
    }
    // Picks the values written to 0x1F802041 out of the I/O log, in order, so reads and other
    // ports don't disturb the comparison.
    std::vector<uint32_t> posts() const
    {
        std::vector<uint32_t> p;
        for (const Io& a : io)
            if (a.write && a.address == 0x1F802041)
                p.push_back(a.value);
        return p;
    }
};

TEST_F(Console, TabPadsToTheNextMultipleOfEight)
{
    // The padding is 8 - column % 8: column 5 gives 3 spaces and ends at 8, while column 8 is
    // already on a stop and gets a full 8.
    struct Case {
        uint32_t column, spaces;
    } cases[] = {{5, 3}, {8, 8}, {0, 8}, {7, 1}};
    for (const Case& c : cases) {
        written.clear();
        poke(COLUMN, c.column);
        EXPECT_EQ(run(PUT_CHAR, 9), 0u);
        EXPECT_EQ(written, std::string(c.spaces, ' ')) << c.column;
        EXPECT_EQ(peek(COLUMN), c.column + c.spaces);
    }
}

TEST_F(Console, LineEnds)
{
    poke(COLUMN, 12);
    // Returning 0x77 instead of the usual 1 shows that the result of write is passed back to the
    // caller.
    stub(WRITE, [this](CPUState* c) {
        written += char(g_psx_ram[c->gpr[5] & 0x1FFFFF]);
        c->gpr[2] = 0x77;
    });
    // Character 10 goes out as 13 and sets the column to 0.
    EXPECT_EQ(run(PUT_CHAR, 10), 0x77u);
    EXPECT_EQ(written, "\r");
    EXPECT_EQ(peek(COLUMN), 0u);
    // A 13 passed in directly is written unchanged and counted like a printable character, so the
    // column goes from 0 to 1.
    EXPECT_EQ(run(PUT_CHAR, 13), 0x77u);
    EXPECT_EQ(written, "\r\r");
    EXPECT_EQ(peek(COLUMN), 1u);
    // Only the whole register value 9 or 10 is special.
    EXPECT_EQ(run(PUT_CHAR, 0x10A), 0x77u);
    EXPECT_EQ(written, "\r\r\n");
    EXPECT_EQ(peek(COLUMN), 2u);
}

TEST_F(Console, StringOutput)
{
    poke_string(LINE, "ab\n");
    run(PUT_STRING, LINE);
    EXPECT_EQ(written, "ab\r");
    written.clear();
    // A null string pointer prints the text at this ROM address.
    rom_string(0xBFC097AC, "<NULL>");
    run(PUT_STRING, 0);
    EXPECT_EQ(written, "<NULL>");
}

// Guest fault reproduced: a read that moved nothing returns the slot's old byte.
TEST_F(Console, CharacterInput)
{
    // Bit 7 is stripped from the byte read: 0xC1 comes back as 0x41.
    input = "\xC1";
    EXPECT_EQ(run(GET_CHAR), 0x41u);
    g_psx_ram[(STACK - 16) & 0x1FFFFF] = 0xD5;
    EXPECT_EQ(run(GET_CHAR), 0x55u);
}

TEST_F(Console, LineEditor)
{
    // Backspace removes a stored character and echoes "\b \b", or rings the bell on an empty line.
    // A tab is stored as a space, other control bytes such as 0x01 only ring, and 0x16 makes the
    // next byte be stored literally. 0x7F is ordinary text. Of 130 characters typed, 125 are kept
    // and five ring.
    struct Case {
        std::string typed, stored, echoed;
    } cases[] = {
        {"ab\bc\r", "ac", "ab\b \bc\r"},
        {"\bx\n", "x", "\ax\r"},
        {"\x7Fx\r", "\x7Fx", "\x7Fx\r"},
        {"a\x01\tb\r", "a b", "a\a b\r"},
        {std::string("\x16\n", 2) + "z\r", "\nz", "\rz\r"}, // the echo of 10 is a line end
        {std::string(130, 'q') + "\r", std::string(125, 'q'), std::string(125, 'q') + "\a\a\a\a\a\r"},
    };
    for (const Case& c : cases) {
        input = c.typed;
        written.clear();
        poke(COLUMN, 9);
        // The fill exposes stray writes: 125 characters and the terminator occupy offsets 0 to
        // 125, so offset 126 must still hold 0xEE.
        std::memset(g_psx_ram + (LINE & 0x1FFFFF), 0xEE, 200);
        EXPECT_EQ(run(GET_LINE, LINE), LINE);
        EXPECT_EQ(peek_string(LINE), c.stored);
        EXPECT_EQ(written, c.echoed);
        EXPECT_EQ(peek(COLUMN), 0u);
        EXPECT_EQ(g_psx_ram[(LINE + 126) & 0x1FFFFF], 0xEE);
    }
}

TEST_F(Console, OutputRoutineSendsEachCharacterThroughB0)
{
    std::vector<uint32_t> sent;
    b0_calls[0x3D] = [&](CPUState* c) {
        sent.push_back(c->gpr[4]);
        c->gpr[2] = sent.size();
    };
    // 0xF0 has bit 7 set, so it shows that characters are sign-extended to 0xFFFFFFF0 on their way
    // to the call.
    poke_bytes(LINE, "A\xF0z");
    ctx.gpr[5] = 3;
    EXPECT_EQ(run(CONSOLE_WRITE, LINE), 3u);
    EXPECT_EQ(sent, (std::vector<uint32_t>{0x41, 0xFFFFFFF0, 0x7A}));
    sent.clear();
    // A count of zero must send nothing, not even a first character.
    ctx.gpr[5] = 0;
    run(CONSOLE_WRITE, LINE);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Console, PrintFrontEndPassesOneArgumentList)
{
    std::vector<uint32_t> seen, list;
    // The list has to be read inside the stub, while the front end's frame is still live.
    stub(FORMAT, [&](CPUState* c) {
        seen = {c->gpr[4], c->gpr[5], c->gpr[6]};
        for (uint32_t i = 0; i < 4; ++i)
            list.push_back(peek(c->gpr[7] + 4 * i));
        c->gpr[2] = 42;
    });
    ctx.gpr[5] = 11, ctx.gpr[6] = 22, ctx.gpr[7] = 33;
    // The fifth argument lies at STACK + 16, right after the home slots of a1 to a3. Spilling
    // those registers makes one contiguous list from STACK + 4.
    poke(STACK + 16, 44);
    EXPECT_EQ(run(PRINT, LINE), 42u);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xBFC04668, 0, LINE}));
    EXPECT_EQ(list, (std::vector<uint32_t>{11, 22, 33, 44}));
    EXPECT_EQ(calls_to(FORMAT)[0].a[3], STACK + 4);
}

TEST_F(Console, ResetByKind)
{
    stub(REMOVE, [&](CPUState* c) {
        order.push_back("remove " + hex(c->gpr[4]));
        c->gpr[2] = 1;
    });
    stub(REOPEN, [&](CPUState*) { order.push_back("reopen"); });
    a0_calls[0x99] = [&](CPUState*) { order.push_back("99"); };
    a0_calls[0x98] = [&](CPUState*) { order.push_back("98"); };
    // Kinds 0 and 1 differ only in the A0 function called, 0x99 or 0x98. Kind 2 stops after the
    // removal, with no reopen and only the first two posts.
    struct Case {
        uint32_t kind;
        std::vector<std::string> order;
        std::vector<uint32_t> posts;
    } cases[] = {
        {0, {"remove BFC097A8", "99", "reopen"}, {3, 4, 5, 6}},
        {1, {"remove BFC097A8", "98", "reopen"}, {3, 4, 5, 6}},
        {2, {"remove BFC097A8"}, {3, 4}},
    };
    for (const Case& c : cases) {
        order.clear();
        io.clear();
        poke(COLUMN, 5);
        run(CONSOLE_RESET, c.kind);
        EXPECT_EQ(order, c.order) << c.kind;
        EXPECT_EQ(posts(), c.posts) << c.kind;
        EXPECT_EQ(peek(COLUMN), 0u);
    }
}

TEST_F(Console, ReopenAndCloseAll)
{
    stub(CLOSE, [&](CPUState* c) { order.push_back("close " + std::to_string(c->gpr[4])); });
    uint32_t open_result = 0;
    stub(OPEN, [&](CPUState* c) {
        order.push_back("open " + hex(c->gpr[4]) + " " + std::to_string(c->gpr[5]));
        c->gpr[2] = open_result++;
    });
    // The opens return 0 and then 1, and the routine hands back the second result.
    EXPECT_EQ(run(REOPEN), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"close 0", "close 1", "open BFC097A0 1", "open BFC097A0 2"}));
    order.clear();
    // The first open now fails, so the second is skipped: two closes and one open make three
    // entries.
    open_result = 0xFFFFFFFF;
    EXPECT_EQ(run(REOPEN), 0xFFFFFFFFu);
    EXPECT_EQ(order.size(), 3u);

    order.clear();
    poke(CONSOLE_KIND, 1);
    // Stubbing the reset keeps the real one from running. The kind comes from the guest word set
    // above, while the caller's 7 must survive all sixteen closes to reach A0 function 0x3A.
    stub(CONSOLE_RESET, [&](CPUState* c) { order.push_back("reset " + std::to_string(c->gpr[4])); });
    a0_calls[0x3A] = [&](CPUState* c) {
        order.push_back("3A " + std::to_string(c->gpr[4]));
        c->gpr[2] = 0x3A;
    };
    EXPECT_EQ(run(CLOSE_ALL, 7), 0x3Au);
    ASSERT_EQ(order.size(), 18u);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(order[i], "close " + std::to_string(i));
    EXPECT_EQ(order[16], "reset 1");
    EXPECT_EQ(order[17], "3A 7");
}

} // namespace
