// Descriptor operations: the descriptor check, read and write with the drain pass, direct
// I/O and block devices, seek, control, close, the one-byte calls, the flag query and
// device installation.
#include "fio_test.h"

using namespace fiot;

namespace {

// Exercises the descriptor calls against fake devices whose functions are stubs. A call takes a
// descriptor number, finds its block, and goes through the block's device slot to a device
// function, which receives the block's address. Tests set up the block first, run the call, then
// check the result, the block's words and the last-error word. In the block, word 0 is the mode,
// +8 the buffer, +12 the count, +16 the position and +24 the device's error code.
constexpr uint32_t READ = 0xBFC04840, WRITE = 0xBFC04974, SEEK = 0xBFC04790, CONTROL = 0xBFC04C0C,
                   CLOSE = 0xBFC04AA8, READ_BYTE = 0xBFC04CBC, WRITE_BYTE = 0xBFC04CF0,
                   FLAG_QUERY = 0xBFC0459C, INSTALL = 0xBFC045E0;
constexpr uint32_t BUFFER = DATA + 0x400, DESCRIPTOR = DATA + 0x800;

// Three devices cover the variants: slot 0 is plain, slot 1 works in 2048-byte blocks, and slot 2
// carries flags 0x12 and serves the direct I/O test.
class DescriptorOps : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        init_descriptors();
        install(0, "tty", 0);
        install(1, "cdrom", 0x4, 2048);
        install(2, "pad", 0x12);
        // A marker no call produces, so a test can tell that the error word was left alone.
        poke(LAST_ERROR, 0xEEEE);
    }
    uint32_t run(uint32_t entry, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0)
    {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        return ctx.gpr[2];
    }
};

TEST_F(DescriptorOps, BadDescriptorsGiveCode9)
{
    open_block(3, 0, 0); // mode 0: closed
    for (uint32_t entry : {READ, WRITE, SEEK, CONTROL, CLOSE}) {
        // 16 is the first number past the table, 0xFFFFFFFF is negative one, and 3 is in range but
        // closed.
        for (uint32_t d : {16u, 0xFFFFFFFFu, 3u}) {
            poke(LAST_ERROR, 0);
            EXPECT_EQ(run(entry, d, BUFFER, 1), 0xFFFFFFFFu) << std::hex << entry << " " << d;
            EXPECT_EQ(peek(LAST_ERROR), 9u);
        }
    }
    EXPECT_TRUE(calls_to(fn(0, W_TRANSFER)).empty());
    EXPECT_TRUE(calls_to(fn(0, W_CLOSE)).empty());
}

TEST_F(DescriptorOps, ReadDrainsFlaggedBlocksThenTransfers)
{
    // Mode bit 0x1000 selects the blocks to drain, so 2 and 9 get the control call and 5 does not,
    // whichever descriptor is being read.
    open_block(2, 0, 0x1001);
    open_block(5, 0, 0x1);
    open_block(9, 0, 0x1002);
    poke(block(2) + 16, 10);
    std::vector<uint32_t> drained;
    device_fn(0, W_CONTROL, 0, [&](CPUState* c) {
        EXPECT_EQ(c->gpr[5], 0x6602u);
        EXPECT_EQ(c->gpr[6], 0u);
        drained.push_back(c->gpr[4]);
    });
    uint32_t seen_buffer = 0, seen_count = 0;
    // Buffer and count reach the device inside the block; only the direction, 1 for read, is a
    // separate argument.
    device_fn(0, W_TRANSFER, 7, [&](CPUState* c) {
        EXPECT_EQ(c->gpr[5], 1u);
        seen_buffer = peek(c->gpr[4] + 8);
        seen_count = peek(c->gpr[4] + 12);
    });
    EXPECT_EQ(run(READ, 2, BUFFER, 20), 7u);
    EXPECT_EQ(drained, (std::vector<uint32_t>{block(2), block(9)}));
    EXPECT_EQ(seen_buffer, BUFFER);
    EXPECT_EQ(seen_count, 20u);
    // The position advances by what the device returned, 10 + 7, and not by the 20 requested.
    EXPECT_EQ(peek(block(2) + 16), 17u);
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu);
}

TEST_F(DescriptorOps, TransferResults)
{
    // A result of zero or more moves the position and leaves the error word alone. A negative one,
    // -2 as well as -1, keeps the position and copies the block's error word to the last error.
    struct Case {
        uint32_t entry, direction, result, error, position, code;
    } cases[] = {
        {READ, 1, 0, 0, 100, 0xEEEE},
        {READ, 1, 0xFFFFFFFF, 5, 100, 5},
        {WRITE, 2, 3, 0, 103, 0xEEEE},
        {WRITE, 2, 0xFFFFFFFE, 8, 100, 8},
    };
    for (const Case& c : cases) {
        open_block(4, 0, 3);
        poke(block(4) + 16, 100);
        poke(LAST_ERROR, 0xEEEE);
        device_fn(0, W_TRANSFER, c.result, [&](CPUState* cpu) {
            EXPECT_EQ(cpu->gpr[5], c.direction);
            poke(cpu->gpr[4] + 24, c.error);
        });
        EXPECT_EQ(run(c.entry, 4, BUFFER, 3), c.result);
        EXPECT_EQ(peek(block(4) + 16), c.position);
        EXPECT_EQ(peek(LAST_ERROR), c.code);
    }
}

TEST_F(DescriptorOps, DirectIoLeavesTheBlockAlone)
{
    open_block(1, 2, 3, 0x10);
    // Markers in the buffer and count words: direct I/O passes both as arguments and must not
    // store them in the block. The position also stays at 50 although 3 bytes moved.
    poke(block(1) + 8, 0x1111);
    poke(block(1) + 12, 0x2222);
    poke(block(1) + 16, 50);
    Call seen{};
    device_fn(2, W_READ_DIRECT, 3, [&](CPUState* c) { seen.a[0] = c->gpr[4], seen.a[1] = c->gpr[5], seen.a[2] = c->gpr[6]; });
    EXPECT_EQ(run(READ, 1, BUFFER, 9), 3u);
    EXPECT_EQ(seen.a[0], block(1));
    EXPECT_EQ(seen.a[1], BUFFER);
    EXPECT_EQ(seen.a[2], 9u);
    EXPECT_EQ(peek(block(1) + 8), 0x1111u);
    EXPECT_EQ(peek(block(1) + 12), 0x2222u);
    EXPECT_EQ(peek(block(1) + 16), 50u);
    // A failing direct call still has its error copied from the block.
    device_fn(2, W_WRITE_DIRECT, 0xFFFFFFFF, [](CPUState* c) { poke(c->gpr[4] + 24, 4); });
    EXPECT_EQ(run(WRITE, 1, BUFFER, 9), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LAST_ERROR), 4u);
}

TEST_F(DescriptorOps, BlockDeviceCountsInBlocks)
{
    // 5000 bytes are passed to the device as 5000 / 2048 = 2 whole blocks, and the remainder is
    // dropped. The position, 4096, is a multiple of 2048 as the check requires.
    open_block(0, 1, 1);
    poke(block(0) + 16, 4096);
    uint32_t count = 0;
    device_fn(1, W_TRANSFER, 2, [&](CPUState* c) { count = peek(c->gpr[4] + 12); });
    EXPECT_EQ(run(READ, 0, BUFFER, 5000), 2u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(peek(block(0) + 16), 4098u);

    // A position that is not a multiple: the warning (a2 = the count), -1, no code.
    uint32_t warning_a2 = 0;
    stub(PRINT_STUB, [&](CPUState* c) {
        prints.push_back(hex(c->gpr[4]));
        warning_a2 = c->gpr[6];
    });
    // 100 is not a multiple of 2048. The count word still holds 5000 afterwards, so the check
    // comes before the division, and the device is not called again.
    poke(block(0) + 16, 100);
    EXPECT_EQ(run(READ, 0, BUFFER, 5000), 0xFFFFFFFFu);
    EXPECT_EQ(prints, std::vector<std::string>{"BFC09780"});
    EXPECT_EQ(warning_a2, 5000u);
    EXPECT_EQ(peek(block(0) + 12), 5000u);
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu);
    EXPECT_EQ(calls_to(fn(1, W_TRANSFER)).size(), 1u);

    // Write checks the same way.
    poke(block(0) + 16, 2048);
    EXPECT_EQ(run(WRITE, 0, BUFFER, 4096), 2u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(peek(block(0) + 16), 2050u);
    // The write above left the position at 2050, which is no multiple of 2048, so the same call
    // now takes the warning path.
    EXPECT_EQ(run(WRITE, 0, BUFFER, 4096), 0xFFFFFFFFu);
    EXPECT_EQ(prints.size(), 2u);
    EXPECT_EQ(warning_a2, 4096u);
}

TEST_F(DescriptorOps, SeekOrigins)
{
    open_block(6, 0, 1);
    // The cases share one block and must run in order. Origin 0 sets 10, origin 1 adds 0xFFFFFFFC,
    // which is -4, to reach 6, and origin 2 ignores its offset and returns the current 6.
    struct Case {
        uint32_t offset, origin, result, position;
    } cases[] = {
        {10, 0, 10, 10}, {0xFFFFFFFC, 1, 6, 6}, {12345, 2, 6, 6}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(SEEK, 6, c.offset, c.origin), c.result);
        EXPECT_EQ(peek(block(6) + 16), c.position);
    }
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu);
    std::vector<uint32_t> args;
    stub(PRINT_STUB, [&](CPUState* c) { args = {c->gpr[4], c->gpr[5], c->gpr[6]}; });
    // An unknown origin prints a warning with the offset and origin, and stores code 22 both in
    // the block and in the last-error word.
    EXPECT_EQ(run(SEEK, 6, 77, 3), 0xFFFFFFFFu);
    EXPECT_EQ(args, (std::vector<uint32_t>{0xBFC0976C, 77, 3}));
    EXPECT_EQ(peek(LAST_ERROR), 22u);
    EXPECT_EQ(peek(block(6) + 24), 22u);
    EXPECT_TRUE(calls_to(fn(0, W_CONTROL)).empty());
}

TEST_F(DescriptorOps, Control)
{
    open_block(7, 0, 1);
    // Request 0x6601 is handled without the device: argument 5 turns the mode word from 1 into 5,
    // and argument 0 brings it back to 1.
    EXPECT_EQ(run(CONTROL, 7, 0x6601, 5), 1u);
    EXPECT_EQ(peek(block(7)), 5u);
    EXPECT_EQ(run(CONTROL, 7, 0x6601, 0), 1u);
    EXPECT_EQ(peek(block(7)), 1u);
    EXPECT_TRUE(calls_to(fn(0, W_CONTROL)).empty());
    // For other requests the device's result is turned into a flag: -1 becomes 0 with the error
    // copied, and 0 becomes 1 with the error word untouched.
    device_fn(0, W_CONTROL, 0xFFFFFFFF, [](CPUState* c) { poke(c->gpr[4] + 24, 22); });
    EXPECT_EQ(run(CONTROL, 7, 0x1234, 9), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 22u);
    Call c = calls_to(fn(0, W_CONTROL))[0];
    EXPECT_EQ(c.a[1], 0x1234u);
    EXPECT_EQ(c.a[2], 9u);
    poke(LAST_ERROR, 0xEEEE);
    device_fn(0, W_CONTROL, 0);
    EXPECT_EQ(run(CONTROL, 7, 0x1234, 9), 1u);
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu);
}

TEST_F(DescriptorOps, CloseFreesEvenOnFailure)
{
    open_block(3, 0, 2);
    // Any close result other than the 0 used below is represented here by 1, which counts as
    // failure. The block is freed all the same, so the second close fails the descriptor check
    // with code 9.
    device_fn(0, W_CLOSE, 1, [](CPUState* c) { poke(c->gpr[4] + 24, 16); });
    EXPECT_EQ(run(CLOSE, 3), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LAST_ERROR), 16u);
    EXPECT_EQ(peek(block(3)), 0u);
    EXPECT_EQ(run(CLOSE, 3), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LAST_ERROR), 9u);
    open_block(3, 0, 2);
    device_fn(0, W_CLOSE, 0);
    poke(LAST_ERROR, 0xEEEE);
    // A successful close returns the descriptor number itself.
    EXPECT_EQ(run(CLOSE, 3), 3u);
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu);
}

TEST_F(DescriptorOps, OneByteCalls)
{
    open_block(0, 0, 1);
    // The byte is sign-extended, so a real 0xFF gives the same 0xFFFFFFFF as a failed read. In the
    // last case the device stores 0x41 but reports nothing moved, and the byte is discarded.
    struct Case {
        uint8_t byte;
        uint32_t transferred, result;
    } cases[] = {{0x41, 1, 0x41}, {0xFF, 1, 0xFFFFFFFF}, {0x80, 1, 0xFFFFFF80}, {0x41, 0, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        device_fn(0, W_TRANSFER, c.transferred, [&](CPUState* cpu) {
            EXPECT_EQ(peek(cpu->gpr[4] + 12), 1u);
            g_psx_ram[peek(cpu->gpr[4] + 8) & 0x1FFFFF] = c.byte;
        });
        EXPECT_EQ(run(READ_BYTE, 0), c.result);
    }
    // Only the low byte of the argument is sent: 0x1234 arrives as 0x34.
    uint32_t written = 0;
    device_fn(0, W_TRANSFER, 1, [&](CPUState* cpu) { written = g_psx_ram[peek(cpu->gpr[4] + 8) & 0x1FFFFF]; });
    EXPECT_EQ(run(WRITE_BYTE, 0x1234, 0), 1u); // (byte, descriptor)
    EXPECT_EQ(written, 0x34u);
}

// Guest fault reproduced: a never-opened block names slot address 0, so the query reports
// bit 0x2 of the word at address 4.
TEST_F(DescriptorOps, FlagQuery)
{
    // The answer is bit 0x2 of the device's flags: slot 2 has 0x12 and gives 1, slot 0 has none
    // and gives 0.
    open_block(1, 2, 1);
    EXPECT_EQ(run(FLAG_QUERY, 1), 1u);
    open_block(1, 0, 0); // closed: answers for the device it was last opened on
    EXPECT_EQ(run(FLAG_QUERY, 1), 0u);
    EXPECT_EQ(run(FLAG_QUERY, 16), 0u);
    poke(4, 2);
    EXPECT_EQ(run(FLAG_QUERY, 12), 1u);
    poke(4, 0xFFFFFFFD);
    EXPECT_EQ(run(FLAG_QUERY, 12), 0u);
}

TEST_F(DescriptorOps, InstallationTakesTheFirstFreeSlot)
{
    // Slots 3 to 9 join the fixture's three to fill the table; clearing the first word of slot 3
    // then makes it the only free one.
    for (uint32_t k = 3; k < 10; ++k)
        install(k, "dev" + std::to_string(k));
    poke(slot(3), 0);
    for (uint32_t w = 0; w < 20; ++w)
        poke(DESCRIPTOR + 4 * w, 0x100 + w);
    // Word 4 is the init function, called during installation, so it must point at a stub and not
    // at the filler value.
    poke(DESCRIPTOR + 16, fn(9, W_INIT));
    std::vector<std::string> order;
    // The capture keeps the existing handler before this entry replaces it, so the copy is both
    // logged and carried out.
    a0_calls[0x2A] = [&, copy = a0_calls[0x2A]](CPUState* c) {
        order.push_back("copy " + hex(c->gpr[4]) + " " + hex(c->gpr[5]) + " " + std::to_string(c->gpr[6]));
        copy(c);
    };
    a0_calls[0x44] = [&](CPUState*) { order.push_back("44"); };
    device_fn(9, W_INIT, 0, [&](CPUState*) { order.push_back("init"); });
    EXPECT_EQ(run(INSTALL, DESCRIPTOR), 1u);
    // Init runs last, after the 80 bytes (20 words) are in the slot and function 0x44 has been
    // called.
    EXPECT_EQ(order, (std::vector<std::string>{"copy 00006008 80030800 80", "44", "init"}));
    EXPECT_EQ(ram_bytes(0x6008, 80), ram_bytes(DESCRIPTOR, 80));
    calls.clear();
    // The copied first word, 0x100, marks slot 3 as taken, so the table is full: the result is 0
    // and no call is made.
    EXPECT_EQ(run(INSTALL, DESCRIPTOR), 0u);
    EXPECT_EQ(calls.size(), 0u);
}

} // namespace
