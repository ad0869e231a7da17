// The continuation entries of the interrupt, counter, chain and fill routines against their
// parents, and the fallback entries.
#include "irq_counter_fixture.h"

#include "diagnostics/diagnostics.h"

#include <cstring>
#include <vector>

namespace kernel_irq_test {
namespace {

// Runs recompiled kernel routines straight from the test's dispatch table and compares the
// registers, next PC, interrupt controller and RAM they leave. The reference for a continuation
// entry is its parent, resumed at the same point through its PC. Both runs must start from equal
// state, so guest_state has to come before each run: it puts back the RAM saved at the end of
// SetUp and plants the registers. Split pieces are checked against a table of expected next PCs.
// The fallback entries are checked by the PC they end on and the unknown-dispatch records they
// add.
constexpr uint32_t ROM_FORM = 0xBFC1DFD4;
constexpr uint32_t DEST = 0x80100000;
constexpr uint32_t COUNT_REG = 0x1F801100;

struct Parent {
    uint32_t entry;
    std::vector<uint32_t> resumes;
};

// Each row gives a parent's entry and the RAM addresses at which its body can be resumed. The
// resume lists add up to the 102 entries the first test expects, so a change here changes that
// number too.
const Parent PARENTS[] = {
    {0x540, {0x548, 0x554, 0x55C, 0x568, 0x56C, 0x5B8, 0x5C0, 0x5C8, 0x5D0, 0x5D4, 0x5D8, 0x6E0, 0x6E8, 0x6F0}},
    {0x16E4, {0x1710, 0x171C, 0x1730, 0x1740, 0x1744, 0x1760, 0x176C, 0x1780, 0x1790, 0x17B0, 0x17BC, 0x17D0,
              0x17E0, 0x17E4}},
    {0x1850, {0x185C}},
    {0x1880, {0x1884, 0x18A0, 0x18AC, 0x18C0, 0x18D0, 0x18F0, 0x18FC, 0x1910, 0x1920, 0x1924, 0x1940, 0x194C,
              0x1960, 0x1970, 0x1990, 0x199C, 0x19B0, 0x19C0, 0x19C4, 0x19E0, 0x19EC, 0x1A00, 0x1A10, 0x1A30,
              0x1A3C, 0x1A50, 0x1A60}},
    {0x1A74, {0x1A8C, 0x1AA0, 0x1AB4, 0x1AC4}},
    {0x1ACC, {0x1AE4, 0x1AF8, 0x1B0C, 0x1B1C}},
    {0x1B24, {0x1B3C, 0x1B50, 0x1B64, 0x1B74}},
    {0x1B7C, {0x1B94, 0x1BA8, 0x1BB8, 0x1BC8}},
    {0x1BD0, {0x1BE4, 0x1BFC}},
    {0x1C1C, {0x1C30}},
    {0x1C58, {0x1C64}},
    {0x1C78, {0x1C80, 0x1C98}},
    {0x1CA0, {0x1CB0, 0x1CC0}},
    {0x1CE0, {0x1D20, 0x1D30, 0x1D44}},
    {0x1DA0, {0x1DAC, 0x1DBC}},
    {0x1DC4, {0x1DD4, 0x1E10, 0x1E14, 0x1E1C}},
    {0x1E8C, {0x1E9C, 0x1EB0}},
    {0x1EDC, {0x1EFC, 0x1F04, 0x1F10, 0x1F20, 0x1F24, 0x1F2C, 0x1F3C, 0x1F40, 0x1F48, 0x1F5C, 0x1F64}},
};

// Scans to the row whose routine is null, which ends the table. Keys are matched exactly, so a ROM
// routine is found by its physical address 0x1FC095F8 and not by 0xBFC095F8.
GuestRoutine routine_at(uint32_t key)
{
    for (const BiosDispatchEntry* row = k_test_routine_tables.bios; row->routine; ++row)
        if (row->address == key)
            return row->routine;
    return nullptr;
}

// Unlike the dispatch table, this one is bounded by a count. Null means that the key has no kernel
// body, which is the expected answer for an entry in ROM outside the kernel image.
const BiosKernelBody* body_of(uint32_t key)
{
    for (uint32_t i = 0; i < k_test_routine_tables.kernel_body_count; ++i)
        if (k_test_routine_tables.kernel_bodies[i].entry == key)
            return &k_test_routine_tables.kernel_bodies[i];
    return nullptr;
}

// What one run leaves: registers, next PC, the interrupt controller and all of RAM.
struct Leaves {
    uint32_t gpr[32];
    uint32_t pc;
    uint32_t i_stat, i_mask;
    std::vector<uint8_t> ram;
};

class KernelEntriesTest : public KernelIrqTest {
protected:
    void SetUp() override
    {
        KernelIrqTest::SetUp();
        // The three counters get different values, 0x8000 at 0x1F801100, 0x8001 at 0x1F801110 and
        // 0x8002 at 0x1F801120, so that they can be told apart.
        for (uint32_t n = 0; n < 3; ++n)
            seam_values(COUNT_REG + 16 * n, {0x8000 + n});
        // Must stay last: the saved RAM has to hold the booted kernel and the chain table word,
        // because guest_state puts this copy back before each run.
        std::memcpy(ram_start_.data(), g_psx_ram, ram_start_.size());
    }

    // Registers that keep every access of every entry aligned and every loop short.
    void guest_state(uint32_t parent, uint32_t resume)
    {
        std::memcpy(g_psx_ram, ram_start_.data(), ram_start_.size());
        // Each register gets its own word-aligned RAM address, for example a0 (register 4)
        // 0x80100400. The lines below then replace those that need a special value, so their order
        // matters.
        for (uint32_t r = 1; r < 32; ++r)
            ctx.gpr[r] = DEST + 0x100 * r;
        ctx.gpr[SP] = STACK;
        ctx.gpr[RA] = STOP;
        ctx.gpr[S0] = IO_BASE;
        // A run that starts past the prologue pops a frame that was never pushed. With STOP in the
        // 16 words from the stack pointer up, whichever of them is loaded into ra ends the run at
        // STOP.
        for (uint32_t i = 0; i < 16; ++i)  // saved return addresses of the frames
            poke(STACK + 4 * i, STOP);
        i_mask = ALL_LINES;
        i_stat = ALL_LINES;
        // The 15 words run from 0x64FC up to 0x6538: four counter words, then from 0x650C the
        // eleven words of the interrupt acknowledge table, one for each bit of ALL_LINES.
        for (uint32_t i = 0; i < 15; ++i)
            poke(COUNTER_ACK_TABLE + 4 * i, 1);
        switch (parent) {
        case 0x540:
            // The low bits of the destination must fit the alignment target being entered: 0x5B8
            // stores three bytes, so it needs an address that is 1 past a word (1 + 3 = 4), 0x5C0
            // needs 2 and 0x5C8 needs 3.
            ctx.gpr[A0] = DEST + (resume == 0x5B8 ? 1 : resume == 0x5C0 ? 2 : resume == 0x5C8 ? 3 : 0);
            // Small values go only to 0x548 and 0x554 (20) and to 0x56C (40). The other resume
            // points get the address DEST + 5, a few bytes past a0.
            ctx.gpr[A2] = resume == 0x548 || resume == 0x554 ? 20 : resume == 0x56C ? 40 : DEST + 5;
            ctx.gpr[T0] = 1;
            ctx.gpr[T1] = 3;
            break;
        case 0x1A74: case 0x1ACC: case 0x1B24: case 0x1B7C:
            ctx.gpr[V1] = IO_BASE;
            break;
        case 0x1CA0:
            // v1 is the end of the acknowledge table (0x650C + 4 * 11 = 0x6538) and v0 lies two
            // words before it, which leaves a short stretch between them.
            ctx.gpr[V0] = 0x6530;
            ctx.gpr[V1] = 0x6538;
            break;
        case 0x1DA0:
            ctx.gpr[A0] = 1;
            break;
        case 0x1DC4: case 0x1E8C:
            ctx.gpr[A0] = 0x10;
            ctx.gpr[A2] = 0;
            break;
        default:
            break;
        }
    }

    // The PC set here selects where the routine starts: a resume address in ROM form, or 0 for its
    // own entry. The result is a full copy, since the next guest_state overwrites both the
    // registers and RAM.
    Leaves run(GuestRoutine routine, uint32_t pc)
    {
        ctx.pc = pc;
        routine(&ctx);
        Leaves o{};
        std::memcpy(o.gpr, ctx.gpr, sizeof o.gpr);
        o.pc = ctx.pc;
        o.i_stat = i_stat;
        o.i_mask = i_mask;
        o.ram.assign(g_psx_ram, g_psx_ram + psx::RAM_SIZE);
        return o;
    }

private:
    std::vector<uint8_t> ram_start_ = std::vector<uint8_t>(psx::RAM_SIZE);
};

TEST_F(KernelEntriesTest, EveryContinuationEntryLeavesWhatItsParentLeavesFromThere)
{
    size_t entries = 0;
    for (const Parent& p : PARENTS) {
        const GuestRoutine parent = routine_at(p.entry);
        ASSERT_NE(parent, nullptr) << std::hex << p.entry;
        for (uint32_t resume : p.resumes) {
            SCOPED_TRACE(::testing::Message() << std::hex << "parent 0x" << p.entry << " entry 0x" << resume);
            const GuestRoutine entry = routine_at(resume);
            ASSERT_NE(entry, nullptr);
            ++entries;

            guest_state(p.entry, resume);
            // The parent recognizes a resume point by its ROM form, so 0x548 is passed as 0x548 +
            // 0xBFC1DFD4 = 0xBFC1E51C.
            const Leaves want = run(parent, resume + ROM_FORM);
            guest_state(p.entry, resume);
            // Cleared after the parent's run, so that the check below can only be met by what the
            // entry itself notes.
            g_psx_last_fn_entry = 0;
            const Leaves got = run(entry, 0);

            EXPECT_EQ(g_psx_last_fn_entry, p.entry);  // the entry notes its parent
            EXPECT_EQ(got.pc, want.pc);
            // Both runs agreeing on 0 would satisfy the comparison above, yet 0 is the value the
            // entry started with and names no place to go on.
            EXPECT_NE(got.pc, 0u);
            for (uint32_t r = 1; r < 32; ++r)
                EXPECT_EQ(got.gpr[r], want.gpr[r]) << "register " << r;
            EXPECT_EQ(got.i_stat, want.i_stat);
            EXPECT_EQ(got.i_mask, want.i_mask);
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of two RAM
            // images.
            EXPECT_TRUE(got.ram == want.ram);
            EXPECT_EQ(g_psx_cyc_bb_defer, 0);

            const BiosKernelBody* body = body_of(resume);
            const BiosKernelBody* parent_body = body_of(p.entry);
            ASSERT_NE(body, nullptr);
            ASSERT_NE(parent_body, nullptr);
            // An entry shares the address span of its parent's body; it does not get a shorter
            // span that starts at the resume point.
            EXPECT_EQ(body->start, parent_body->start);
            EXPECT_EQ(body->end, parent_body->end);
        }
    }
    EXPECT_EQ(entries, 102u);
}

TEST_F(KernelEntriesTest, AParentEnteredWithAnUnknownPcStartsAtItsEntry)
{
    guest_state(0x1EDC, 0);
    ctx.gpr[A0] = 0;
    ctx.gpr[A1] = 0x7100;
    const Leaves fresh = run(routine_at(0x1EDC), 0);
    guest_state(0x1EDC, 0);
    ctx.gpr[A0] = 0;
    ctx.gpr[A1] = 0x7100;
    const Leaves odd = run(routine_at(0x1EDC), 0x1EFC);  // the RAM form is no resume label
    EXPECT_EQ(odd.pc, fresh.pc);
    EXPECT_EQ(std::memcmp(odd.gpr, fresh.gpr, sizeof odd.gpr), 0);
    // ctx still holds the end of the second run, so this shows that the run with the unknown PC
    // also returned to its caller.
    EXPECT_EQ(ctx.pc, STOP);
}

// Each piece of a split routine runs to the end of its body (a final delay slot included) and
// leaves the next PC: the ROM-image form when it runs off its end, else the RAM target.
TEST_F(KernelEntriesTest, SplitPiecesLeaveTheNextPc)
{
    struct Case {
        uint32_t entry;
        uint32_t v0_in;
        uint32_t next;
        uint32_t reg, value;  // a register the piece sets
    };
    // The two forms of next can differ for one address. From 0x1C44 with v0 = 1 the branch is not
    // taken and leaves 0x1C4C, past its delay slot; 0x1C48, that delay slot run alone, falls off
    // its end and leaves 0x1C4C + ROM_FORM. In the value column A0 and V1 are register numbers:
    // DEST + 0x100 * A0 is the 0x80100400 that guest_state planted, so the piece at 0x1808 leaves
    // 0x8010040A.
    const Case cases[] = {
        {0x1800, 0, 0x1804 + ROM_FORM, A0, 0xF0000000},
        {0x1808, 0, 0x180C + ROM_FORM, A0, DEST + 0x100 * A0 + 0xA},
        {0x180C, 7, 0x1810 + ROM_FORM, V0, 0},
        {0x1814, 7, 0x1818 + ROM_FORM, V0, 7},
        {0x1818, 0, 0x1830, V0, 0},
        {0x1818, 1, 0x1820, V0, 1},
        {0x1830, 0, 0x1834 + ROM_FORM, S0, IO_BASE},
        {0x1840, 0x30, 0x1844 + ROM_FORM, V0, 0x30 & (DEST + 0x100 * V1)},
        {0x1844, 0x1F0, 0x1848 + ROM_FORM, V0, 0x100},
        {0x1848, 0, 0x1884, A1, 0x1000},
        {0x1848, 1, 0x1850, A1, 0x1000},
        {0x1C00, 0, 0x1C04 + ROM_FORM, V0, 0},
        {0x1C14, 0, 0x1C18 + ROM_FORM, V0, IO_BASE},
        {0x1C18, 0, 0x1C1C + ROM_FORM, SP, STACK - 0x18},
        {0x1C34, 0, 0x1C38 + ROM_FORM, V0, 0},
        {0x1C44, 0, 0x1C64, V0, IO_BASE},
        {0x1C44, 1, 0x1C4C, V0, IO_BASE},
        {0x1C48, 0, 0x1C4C + ROM_FORM, V0, IO_BASE},
        {0x1C6C, 7, 0x1C70 + ROM_FORM, V0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "entry 0x" << c.entry << " v0 0x" << c.v0_in);
        guest_state(c.entry, 0);
        // Has to follow guest_state, which writes v0 along with the other registers.
        ctx.gpr[V0] = c.v0_in;
        const Leaves after = run(routine_at(c.entry), 0);
        EXPECT_EQ(after.pc, c.next);
        EXPECT_EQ(after.gpr[c.reg], c.value);
    }
}

TEST_F(KernelEntriesTest, AKernelRoutineIsReachedThroughItsRomImageForm)
{
    ASSERT_EQ(call2(0x1CC8 + ROM_FORM, 2, 5), Outcome::RETURNED);
    // Index 2 of the acknowledge table: 0x650C + 4 * 2 = 0x6514.
    EXPECT_EQ(peek(0x6514), 5u);
}

// The four addresses without code: their words in ROM decide where the fallback goes on.
class FallbackEntriesTest : public KernelEntriesTest {
protected:
    static constexpr uint32_t JR_RA = 0x03E00008;
    void plant_rom() override
    {
        // This runs before the kernel is booted, so the word planted for 0x4800 is also in the
        // kernel's RAM copy.
        KernelEntriesTest::plant_rom();
        rom.kernel_word(0x4800, JR_RA);
        rom.word(0xBFC095F8, JR_RA);
    }
};

TEST_F(FallbackEntriesTest, EachPassesItsPcAndItsTableAddressToTheFallback)
{
    struct Case {
        uint32_t key, pc;
        bool has_body;
    };
    // For the kernel entries pc is the key plus ROM_FORM, as in 0x4800 + 0xBFC1DFD4 = 0xBFC227D4.
    // The last key is the physical form of its own ROM address.
    const Case cases[] = {
        {0x46A0, 0xBFC22674, true},
        {0x4800, 0xBFC227D4, true},
        {0x4810, 0xBFC227E4, true},
        {0x1FC095F8, 0xBFC095F8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "entry 0x" << c.key);
        const GuestRoutine routine = routine_at(c.key);
        ASSERT_NE(routine, nullptr);
        const BiosKernelBody* body = body_of(c.key);
        if (c.has_body) {
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->start, c.key);
            EXPECT_EQ(body->end, c.key + 4);
        } else {
            EXPECT_EQ(body, nullptr);
        }
        // Read before the run: it is both the count to compare with and the number under which the
        // next unknown dispatch is recorded.
        const uint64_t seq = crash_trace_unknown_seq_get();
        ctx.gpr[RA] = STOP;
        // With no PC handed in, the address in the record can only come from the entry itself.
        ctx.pc = 0;
        routine(&ctx);
        const bool resolves = c.key == 0x4800 || c.key == 0x1FC095F8;  // jr ra planted there
        if (resolves) {
            EXPECT_EQ(ctx.pc, STOP);
            EXPECT_EQ(crash_trace_unknown_seq_get(), seq);
        } else {
            // An address that cannot be resolved leaves the PC at 0 and adds exactly one record.
            EXPECT_EQ(ctx.pc, 0u);
            ASSERT_EQ(crash_trace_unknown_seq_get(), seq + 1);
            const UnknownDispatchRecord r = crash_trace_unknown_get(seq);
            EXPECT_EQ(r.addr, c.pc);
            EXPECT_EQ(r.phys, c.key);
        }
    }
}

TEST_F(FallbackEntriesTest, ADispatchToAFallbackEntryGoesOnThroughTheWordThere)
{
    // The planted jr ra returns to the caller. The second address is given in its ROM form,
    // although its table key is the physical one.
    ASSERT_EQ(call(0x4800), Outcome::RETURNED);
    ASSERT_EQ(call(0xBFC095F8), Outcome::RETURNED);
}

} // namespace
} // namespace kernel_irq_test
