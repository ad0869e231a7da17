// Operations that take a path: open, the search pair, the whole-unit, one-name and two-name
// operations, with their failure codes.
#include "fio_test.h"

using namespace fiot;

namespace {

constexpr uint32_t OPEN = 0xBFC046C0, SEARCH_START = 0xBFC03F00, SEARCH_NEXT = 0xBFC03FB0,
                   UNIT_OPERATION = 0xBFC03FD4, NAME_OPERATION = 0xBFC050DC, TWO_NAME = 0xBFC04FA4;
constexpr uint32_t PATH = DATA + 0x200, PATH2 = DATA + 0x300;

class PathOps : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        init_descriptors();
        install(0, "cdrom", 0x14);
        install(1, "bu", 0);
        poke(LAST_ERROR, 0xEEEE);
    }
    uint32_t run(uint32_t entry, const std::string& path, uint32_t a1 = 0)
    {
        poke_string(PATH, path);
        ctx.gpr[4] = PATH;
        ctx.gpr[5] = a1;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        return ctx.gpr[2];
    }
    void all_blocks_busy()
    {
        for (uint32_t i = 0; i < 16; ++i)
            poke(block(i), 1);
        a0_calls[0xB2] = {};
    }
};

TEST_F(PathOps, OpenClaimsTheFirstFreeBlock)
{
    poke(block(0), 3);
    poke(block(1) + 16, 999);
    Call seen{};
    device_fn(0, W_OPEN, 0, [&](CPUState* c) {
        seen.a[0] = c->gpr[4], seen.a[1] = c->gpr[5], seen.a[2] = c->gpr[6];
        seen.t1 = peek(c->gpr[4]); // mode already stored
    });
    EXPECT_EQ(run(OPEN, "cdrom2:\\FILE.EXE;1", 0x201), 1u);
    EXPECT_EQ(seen.a[0], block(1));
    EXPECT_EQ(peek_string(seen.a[1]), "\\FILE.EXE;1");
    EXPECT_EQ(seen.a[2], 0x201u);
    EXPECT_EQ(seen.t1, 0x201u);
    EXPECT_EQ(peek(block(1) + 0), 0x201u);
    EXPECT_EQ(peek(block(1) + 4), 2u);
    EXPECT_EQ(peek(block(1) + 16), 0u);
    EXPECT_EQ(peek(block(1) + 20), 0x14u);
    EXPECT_EQ(peek(block(1) + 28), slot(0));
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu); // success never writes the code
}

TEST_F(PathOps, OpenFailures)
{
    // The device refuses with its own code: the block is freed again.
    device_fn(0, W_OPEN, 1, [](CPUState* c) { poke(c->gpr[4] + 24, 2); });
    EXPECT_EQ(run(OPEN, "cdrom:X", 1), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LAST_ERROR), 2u);
    EXPECT_EQ(peek(block(0)), 0u);
    // No such device: 19, and the block stays free.
    EXPECT_EQ(run(OPEN, "nul:X", 1), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LAST_ERROR), 19u);
    EXPECT_EQ(peek(block(0)), 0u);
    // No free block: 24.
    all_blocks_busy();
    EXPECT_EQ(run(OPEN, "cdrom:X", 1), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LAST_ERROR), 24u);
    EXPECT_EQ(calls_to(fn(0, W_OPEN)).size(), 1u);
}

TEST_F(PathOps, SearchKeepsItsBlock)
{
    Call first{};
    device_fn(1, W_SEARCH_FIRST, 0x1111, [&](CPUState* c) { first.a[0] = c->gpr[4], first.a[1] = c->gpr[5], first.a[2] = c->gpr[6]; });
    EXPECT_EQ(run(SEARCH_START, "bu1:A*", 0x77), 0x1111u);
    EXPECT_EQ(peek(SEARCH_BLOCK), block(0));
    EXPECT_EQ(first.a[0], block(0));
    EXPECT_EQ(peek_string(first.a[1]), "A*");
    EXPECT_EQ(first.a[2], 0x77u);
    EXPECT_EQ(peek(block(0) + 4), 1u);
    EXPECT_EQ(peek(block(0) + 28), slot(1));
    EXPECT_EQ(peek(block(0)), 0u); // not claimed

    // A second start with no free block left still reaches the device through the kept block.
    all_blocks_busy();
    EXPECT_EQ(run(SEARCH_START, "bu:B*", 0), 0x1111u);
    EXPECT_EQ(calls_to(fn(1, W_SEARCH_FIRST)).size(), 2u);

    // The continuation hands the caller's value to search_next and its result back.
    Call next{};
    device_fn(1, W_SEARCH_NEXT, 0x2222, [&](CPUState* c) { next.a[0] = c->gpr[4], next.a[1] = c->gpr[5]; });
    ctx.gpr[4] = 0x99;
    ASSERT_EQ(call(SEARCH_NEXT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x2222u);
    EXPECT_EQ(next.a[0], block(0));
    EXPECT_EQ(next.a[1], 0x99u);
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu);
}

TEST_F(PathOps, SearchFailures)
{
    poke(SEARCH_BLOCK, block(3));
    EXPECT_EQ(run(SEARCH_START, "zz:A", 0), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 19u);
    EXPECT_EQ(peek(SEARCH_BLOCK), block(3));
    poke(SEARCH_BLOCK, 0);
    all_blocks_busy();
    EXPECT_EQ(run(SEARCH_START, "bu:A", 0), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 24u);
    EXPECT_EQ(peek(SEARCH_BLOCK), 0u);
}

// Guest fault reproduced: before any search start the block word is 0, so the continuation
// takes the slot from the word at 0x1C and calls what it names.
TEST_F(PathOps, SearchNextBeforeAnyStartReadsAddress0x1C)
{
    poke(0x1C, slot(1));
    device_fn(1, W_SEARCH_NEXT, 0x3333);
    ASSERT_EQ(call(SEARCH_NEXT), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0x3333u);
    EXPECT_EQ(calls_to(fn(1, W_SEARCH_NEXT))[0].a[0], 0u);
}

TEST_F(PathOps, NameLevelOperations)
{
    struct Case {
        uint32_t entry, word;
        std::string path;
        uint32_t device_result, device_error, result, code;
    } cases[] = {
        {UNIT_OPERATION, W_UNIT_OP, "bu1:", 0, 0, 1, 0xEEEE},
        {UNIT_OPERATION, W_UNIT_OP, "bu", 0, 0, 1, 0xEEEE}, // no colon: the whole text, unit 0
        {UNIT_OPERATION, W_UNIT_OP, "bu:", 1, 5, 0, 5},
        {UNIT_OPERATION, W_UNIT_OP, "zz:", 0, 0, 0, 19},
        {NAME_OPERATION, W_NAME_OP, "bu:F", 0, 0, 1, 0xEEEE},
        {NAME_OPERATION, W_NAME_OP, "bu:F", 7, 6, 0, 6},
        {NAME_OPERATION, W_NAME_OP, "zz:F", 0, 0, 0, 19},
    };
    for (const Case& c : cases) {
        poke(LAST_ERROR, 0xEEEE);
        calls.clear();
        device_fn(1, c.word, c.device_result, [&](CPUState* cpu) { poke(cpu->gpr[4] + 24, c.device_error); });
        EXPECT_EQ(run(c.entry, c.path), c.result) << c.path;
        EXPECT_EQ(peek(LAST_ERROR), c.code) << c.path;
        EXPECT_EQ(peek(block(0)), 0u) << c.path;
        if (c.code != 19) {
            ASSERT_EQ(calls_to(fn(1, c.word)).size(), 1u) << c.path;
            EXPECT_EQ(calls_to(fn(1, c.word))[0].a[0], block(0));
        }
    }
    EXPECT_EQ(peek(block(0) + 4), 0u);
    all_blocks_busy();
    EXPECT_EQ(run(NAME_OPERATION, "bu:F"), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 24u);
    EXPECT_EQ(run(UNIT_OPERATION, "bu:"), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 24u);
}

TEST_F(PathOps, TwoNameOperation)
{
    auto two = [&](const std::string& p1, const std::string& p2) {
        poke_string(PATH, p1);
        poke_string(PATH2, p2);
        ctx.gpr[4] = PATH;
        ctx.gpr[5] = PATH2;
        EXPECT_EQ(call(TWO_NAME), Outcome::RETURNED);
        return ctx.gpr[2];
    };
    // Units differ: 18, before the second device is checked.
    EXPECT_EQ(two("bu0:A", "zz1:B"), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 18u);
    EXPECT_EQ(two("bu:A", "zz:B"), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 19u);
    EXPECT_EQ(two("zz:A", "bu:B"), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 19u);
    // Different devices, equal units: the first device's operation with one block for both,
    // carrying the second path's slot.
    Call seen{};
    uint32_t device_seen = 0;
    device_fn(1, W_TWO_NAME_OP, 0, [&](CPUState* c) {
        for (int i = 0; i < 4; ++i)
            seen.a[i] = c->gpr[4 + i];
        device_seen = peek(c->gpr[6] + 28);
    });
    poke(LAST_ERROR, 0xEEEE);
    EXPECT_EQ(two("bu1:OLD", "cdrom1:NEW"), 1u);
    EXPECT_EQ(seen.a[0], block(0));
    EXPECT_EQ(seen.a[2], block(0));
    EXPECT_EQ(peek_string(seen.a[1]), "OLD");
    EXPECT_EQ(peek_string(seen.a[3]), "NEW");
    EXPECT_EQ(device_seen, slot(0));
    EXPECT_EQ(peek(LAST_ERROR), 0xEEEEu);
    EXPECT_EQ(peek(block(0)), 0u);
    device_fn(1, W_TWO_NAME_OP, 3, [](CPUState* c) { poke(c->gpr[4] + 24, 13); });
    EXPECT_EQ(two("bu:A", "bu:B"), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 13u);
    all_blocks_busy();
    EXPECT_EQ(two("bu:A", "bu:B"), 0u);
    EXPECT_EQ(peek(LAST_ERROR), 24u);
}

} // namespace
