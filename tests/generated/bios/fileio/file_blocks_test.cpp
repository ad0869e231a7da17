// File control blocks and the device table: descriptor to block, the free-block search, the
// path split and device lookup, removal, listing, the failure report and the initialiser.
#include "fio_test.h"

using namespace fiot;

namespace {

// Runs file-layer routines of the guest BIOS one at a time: a test plants device slots and control
// blocks in guest RAM, loads the argument registers, calls the routine's ROM address, then reads
// v0 and RAM back. Calls that leave the routine land in stubs or per-number fakes, many of which
// log their arguments. The fixture wraps the string compare fake so that path tests can also see
// which device name was searched for. Its set-up installs the defaults, so a test replaces a stub
// or fake only afterwards.
constexpr uint32_t DESCRIPTOR_BLOCK = 0xBFC04304, FREE_BLOCK = 0xBFC04374, SPLIT_PATH = 0xBFC043D0,
                   REMOVE_DEVICE = 0xBFC04270, INIT = 0xBFC04080, ABORT = 0xBFC04330,
                   READ_SPARE = 0xBFC0414C, WRITE_SPARE = 0xBFC0415C;
// The split routine stores two results through pointers, so each gets its own word in guest RAM,
// clear of the path text.
constexpr uint32_t SLOT_WORD = DATA + 0x100, UNIT_WORD = DATA + 0x104, PATH = DATA + 0x200;

class FileBlocks : public FileLayerTest {
protected:
    std::vector<std::string> looked_up; // names searched for, in order

    void SetUp() override
    {
        FileLayerTest::SetUp();
        // Keep the base class's compare fake before replacing it: the wrapper logs the name in a1
        // and must still give the true result, or lookups could not match.
        auto compare = a0_calls[0x17];
        a0_calls[0x17] = [this, compare](CPUState* c) {
            looked_up.push_back(peek_string(c->gpr[5]));
            compare(c);
        };
    }

    uint32_t split(const std::string& path)
    {
        poke_string(PATH, path);
        // 0xDEAD is neither a slot address nor a unit expected here, so a result word the routine
        // leaves unwritten shows up, also where the expected value is 0.
        poke(SLOT_WORD, 0xDEAD);
        poke(UNIT_WORD, 0xDEAD);
        ctx.gpr[4] = PATH;
        ctx.gpr[5] = SLOT_WORD;
        ctx.gpr[6] = UNIT_WORD;
        EXPECT_EQ(call(SPLIT_PATH), Outcome::RETURNED);
        return ctx.gpr[2];
    }
};

TEST_F(FileBlocks, DescriptorToBlockChecksTheRangeUnsigned)
{
    struct Case {
        // Block i lies at 0x6238 + 44 * i, so 15 gives 0x64CC. The last two descriptors are
        // negative as signed numbers and would pass a signed test for below 16.
        uint32_t descriptor, block;
    } cases[] = {{0, 0x6238}, {1, 0x6264}, {15, 0x64CC}, {16, 0}, {0xFFFFFFFF, 0}, {0x80000000, 0}};
    for (const Case& c : cases) {
        ctx.gpr[4] = c.descriptor;
        ASSERT_EQ(call(DESCRIPTOR_BLOCK), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.block) << c.descriptor;
    }
}

TEST_F(FileBlocks, FreeBlockSearchClaimsNothing)
{
    poke(block(0), 1);
    poke(block(1), 2);
    ASSERT_EQ(call(FREE_BLOCK), Outcome::RETURNED);
    // A nonzero first word marks blocks 0 and 1 as taken, which leaves block 2 at 0x6238 + 88 =
    // 0x6290. The second search finds it again because the first left that word 0.
    EXPECT_EQ(ctx.gpr[2], 0x6290u);
    EXPECT_EQ(peek(block(2)), 0u);
    ASSERT_EQ(call(FREE_BLOCK), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x6290u);
    EXPECT_TRUE(prints.empty());
}

TEST_F(FileBlocks, NoFreeBlockReportsAndReturnsZero)
{
    for (uint32_t i = 0; i < 16; ++i)
        poke(block(i), 1);
    uint32_t report_a1 = 0, b2_a0 = 0;
    stub(PRINT_STUB, [&](CPUState* c) {
        prints.push_back(hex(c->gpr[4]));
        report_a1 = c->gpr[5];
    });
    a0_calls[0xB2] = [&](CPUState* c) {
        b2_a0 = c->gpr[4];
        // This nonzero v0 would reach the caller if the search did not set its own 0 after the
        // call.
        c->gpr[2] = 77;
    };
    ASSERT_EQ(call(FREE_BLOCK), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(prints, std::vector<std::string>{"BFC0973C"});
    EXPECT_EQ(report_a1, 0xBFC09D04u);
    EXPECT_EQ(b2_a0, 1u);
}

TEST_F(FileBlocks, PathSplitEdges)
{
    install(0, "xy");
    // A name ending in digits shows that a path without a colon is matched whole, with no unit
    // split off.
    install(1, "cd12");
    install(2, "ab");
    install(3, "\tab");
    install(4, "");
    struct Case {
        std::string path, name;
        // The offset counts from the start of the path, blanks included: "   xy10:file" has 3 + 2
        // + 2 + 1 = 8 characters before its file part.
        uint32_t unit, file_offset, slot;
    } cases[] = {
        {"   xy10:file", "xy", 0x10, 8, slot(0)},     // blanks skipped, digits one hex place each
        {"ab1z:f", "ab", 0x10, 5, slot(2)},           // a letter after the digit counts 0
        {"ab:", "ab", 0, 3, slot(2)},                 // empty file part: the path's NUL
        {"cd12", "cd12", 0, 4, slot(1)},              // no colon: looked up whole, unit 0
        {":", "", 0, 1, slot(4)},                     // a colon only: the empty name
        {"\tab:x", "\tab", 0, 4, slot(3)},            // tabs are not skipped
        {"xy4294967297:", "xy", 0x94967297, 13, slot(0)}, // places beyond 32 bits lost
    };
    for (const Case& c : cases) {
        looked_up.clear();
        uint32_t v0 = split(c.path);
        EXPECT_EQ(v0, PATH + c.file_offset) << c.path;
        EXPECT_EQ(peek(UNIT_WORD), c.unit) << c.path;
        EXPECT_EQ(peek(SLOT_WORD), c.slot) << c.path;
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(looked_up.empty()) << c.path;
        EXPECT_EQ(looked_up.back(), c.name) << c.path;
    }
}

TEST_F(FileBlocks, UnknownDeviceListsTheDevices)
{
    install(0, "cdrom");
    // Slot 1 stays empty between the two devices, and the listing has to pass over it: one heading
    // and two device lines follow the report.
    install(2, "tty");
    // Replaces the stub address that install put in word 3, so the listing's second argument can
    // be told apart. Only the pointer is compared.
    poke(slot(0) + 12, NAMES + 0x200);
    std::vector<std::pair<uint32_t, uint32_t>> args;
    stub(PRINT_STUB, [&](CPUState* c) {
        prints.push_back(hex(c->gpr[4]));
        args.push_back({c->gpr[5], c->gpr[6]});
    });
    EXPECT_EQ(split("bu3:name"), 0xFFFFFFFFu);
    EXPECT_EQ(peek(SLOT_WORD), 0u);
    EXPECT_EQ(peek(UNIT_WORD), 3u);
    EXPECT_EQ(prints, (std::vector<std::string>{"BFC09710", "BFC09728", "BFC09704", "BFC09704"}));
    EXPECT_EQ(peek_string(args[0].first), "bu");
    EXPECT_EQ(args[2], std::make_pair(NAMES + 0u, NAMES + 0x200u));
    EXPECT_EQ(args[3].first, NAMES + 0x80u);
}

// The device part has room for 31 characters; a longer one names no device (mended: the
// ROM copies it past the buffer).
TEST_F(FileBlocks, LongDevicePartIsNoSuchDevice)
{
    std::string name31(31, 'd');
    install(0, name31);
    EXPECT_EQ(split(name31 + ":f"), PATH + 32);
    EXPECT_EQ(peek(SLOT_WORD), slot(0));
    looked_up.clear();
    EXPECT_EQ(split(std::string(32, 'd') + ":f"), 0xFFFFFFFFu);
    EXPECT_EQ(peek(SLOT_WORD), 0u);
    EXPECT_EQ(peek(UNIT_WORD), 0u);
    // The 32-character part is refused before a single name is compared.
    EXPECT_TRUE(looked_up.empty());
    // Registers 16 to 19 are s0 to s3, which a MIPS routine must hand back unchanged. Distinct
    // values, 0x5010 to 0x5013, also reveal a swap.
    for (uint32_t r = 16; r < 20; ++r)
        ctx.gpr[r] = 0x5000 + r;
    EXPECT_EQ(split(std::string(200, 'x')), 0xFFFFFFFFu);
    for (uint32_t r = 16; r < 20; ++r)
        EXPECT_EQ(ctx.gpr[r], 0x5000 + r); // the saved registers above the buffer survive
}

TEST_F(FileBlocks, RemovalCallsRemoveOnceAndClearsOnlyTheName)
{
    install(1, "tty");
    uint32_t removed_a0 = 0;
    // The device returns 5 but the removal must return 1, so its result is not simply the
    // device's.
    device_fn(1, W_REMOVE, 5, [&](CPUState* c) { removed_a0 = c->gpr[4]; });
    poke_string(PATH, "tty");
    // The 76 bytes are the 80-byte slot without its name word; a zero name word alone makes the
    // slot empty.
    std::string rest = ram_bytes(slot(1) + 4, 76);
    ctx.gpr[4] = PATH;
    ASSERT_EQ(call(REMOVE_DEVICE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(removed_a0, PATH);
    EXPECT_EQ(peek(slot(1)), 0u);
    EXPECT_EQ(ram_bytes(slot(1) + 4, 76), rest);
    ctx.gpr[4] = PATH;
    ASSERT_EQ(call(REMOVE_DEVICE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(calls_to(fn(1, W_REMOVE)).size(), 1u);
}

TEST_F(FileBlocks, InitialiserSetsUpTheLayer)
{
    install(2, "cdrom");
    // Fill all 704 bytes of the 16 blocks with junk, so that the zeros checked below must come
    // from the initialiser.
    for (uint32_t a = BLOCKS; a < COLUMN; a += 4)
        poke(a, 0xA5A5A5A5);
    poke(SEARCH_BLOCK, 0x6238);
    poke(SPARE, 9);
    std::vector<std::string> order;
    stub(0xBFC04B84, [&](CPUState* c) { order.push_back("reset " + std::to_string(c->gpr[4])); });
    a0_calls[0x96] = [&](CPUState*) { order.push_back("96"); };
    a0_calls[0x97] = [&](CPUState* c) {
        order.push_back("97");
        // The initialiser is expected to end with this call's v0 as its own, hence the
        // recognisable value.
        c->gpr[2] = 0x97;
    };
    ctx.gpr[4] = 1;
    ASSERT_EQ(call(INIT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x97u);
    EXPECT_EQ(order, (std::vector<std::string>{"reset 1", "96", "97"}));
    EXPECT_EQ(peek(0x140), 0x6238u);
    EXPECT_EQ(peek(0x144), 704u);
    EXPECT_EQ(peek(0x150), 0x5F18u);
    EXPECT_EQ(peek(0x154), 0x6238u);
    EXPECT_EQ(peek(CONSOLE_KIND), 1u);
    EXPECT_EQ(peek(SEARCH_BLOCK), 0u);
    EXPECT_EQ(peek(SPARE), 0u);
    // Word 10, at offset 40, holds the block's own index; the other ten words are cleared.
    for (uint32_t i = 0; i < 16; ++i)
        for (uint32_t w = 0; w < 11; ++w)
            ASSERT_EQ(peek(block(i) + 4 * w), w == 10 ? i : 0u) << i << " " << w;
    // The device planted beforehand keeps its name: setting up the blocks does not empty this
    // slot.
    EXPECT_EQ(peek(slot(2)), NAMES + 0x80u);
    std::vector<uint32_t> posts;
    for (const Io& a : io)
        if (a.write && a.address == 0x1F802041)
            posts.push_back(a.value);
    EXPECT_EQ(posts, (std::vector<uint32_t>{1, 2}));
}

TEST_F(FileBlocks, SpareWordCalls)
{
    ctx.gpr[4] = 0x1234;
    ASSERT_EQ(call(WRITE_SPARE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    ASSERT_EQ(call(READ_SPARE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x1234u);
}

TEST_F(FileBlocks, AbortRestoresTheIoAbortBuffer)
{
    uint32_t a0 = 0, a1 = 0;
    // The stub simply returns, so the abort returns too and its arguments can be checked.
    stub(0xBFC066EC, [&](CPUState* c) {
        a0 = c->gpr[4];
        a1 = c->gpr[5];
    });
    ctx.gpr[4] = 42;
    ASSERT_EQ(call(ABORT), Outcome::RETURNED);
    EXPECT_EQ(a0, 0xAE58u);
    EXPECT_EQ(a1, 42u);
}

} // namespace
