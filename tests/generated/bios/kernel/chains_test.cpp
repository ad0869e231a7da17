#include "irq_counter_fixture.h"

namespace kernel_irq_test {
namespace {

constexpr uint32_t A = 0x7100, B = 0x7110, C = 0x7120;
// Another table named by the word at 0x100.
constexpr uint32_t OTHER_TABLE = 0x7200;

class ChainsTest : public KernelIrqTest {
protected:
    // Links records into chain p in the given order; next words of the last is 0.
    void link(uint32_t p, std::initializer_list<uint32_t> records)
    {
        uint32_t at = slot(p);
        for (uint32_t r : records) {
            poke(at, r);
            at = r;
        }
        poke(at, 0);
    }

    uint32_t insert(uint32_t p, uint32_t record)
    {
        EXPECT_EQ(call2(CHAIN_INSERT, p, record), Outcome::RETURNED);
        return ctx.gpr[V0];
    }

    uint32_t remove(uint32_t p, uint32_t record)
    {
        EXPECT_EQ(call2(CHAIN_REMOVE, p, record), Outcome::RETURNED);
        return ctx.gpr[V0];
    }
};

TEST_F(ChainsTest, InsertLinksAtTheHead)
{
    poke(A, 0xDEAD);  // an unlinked record's next word is overwritten
    EXPECT_EQ(insert(3, A), 0u);
    EXPECT_EQ(chain(3), (std::vector<uint32_t>{A}));
    EXPECT_EQ(insert(3, B), 0u);
    EXPECT_EQ(chain(3), (std::vector<uint32_t>{B, A}));
    EXPECT_TRUE(chain(2).empty());
}

TEST_F(ChainsTest, InsertReadsTheTableWordAfresh)
{
    poke(CHAIN_TABLE_WORD, OTHER_TABLE);
    snapshot_ram();
    insert(1, A);
    EXPECT_EQ(peek(OTHER_TABLE + CHAIN_SLOT), A);
    expect_only_changed({{OTHER_TABLE + CHAIN_SLOT, 4}, {A, 4}});
}

TEST_F(ChainsTest, RemoveUnlinksTheFirstMatchAndLeavesItsNextWord)
{
    struct Case {
        std::initializer_list<uint32_t> before;
        uint32_t record, v0;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        {{A, B, C}, A, A, {B, C}},   // the head
        {{A, B, C}, B, B, {A, C}},   // the middle
        {{A, B, C}, C, C, {A, B}},   // the last
        {{A}, A, A, {}},             // the only one
        {{}, A, 0, {}},              // empty chain
        {{A, B}, C, 0, {A, B}},      // not linked
        {{A}, B, 0, {A}},            // not linked, one record
        {{A}, 0, 0, {A}},            // record 0 on one record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "remove 0x" << c.record << " from "
                                          << c.before.size() << " records");
        link(0, c.before);
        const uint32_t next_before = c.record ? peek(c.record) : 0;
        EXPECT_EQ(remove(0, c.record), c.v0);
        EXPECT_EQ(chain(0), c.after);
        if (c.record) {
            EXPECT_EQ(peek(c.record), next_before);
        }
    }
}

TEST_F(ChainsTest, RemovingRecordZeroStoresTheWordAtAddressZeroInTheLastRecord)
{
    // The kernel's own behaviour, kept: the end of a chain of two or more records counts as
    // a match at address 0.
    poke(0, 0xCAFE0000);
    link(1, {A, B, C});
    EXPECT_EQ(remove(1, 0), 0u);
    EXPECT_EQ(peek(C), 0xCAFE0000u);
    EXPECT_EQ(peek(slot(1)), A);
}

} // namespace
} // namespace kernel_irq_test
