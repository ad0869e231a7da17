// The ROM's memory routines: byte order of copies, unsigned compares, the guarded front ends'
// null and count rules, and the registers each routine may change.
#include "generated/bios/startup/boot_rig.h"

#include <gtest/gtest.h>

namespace {

// Checks the ROM's copy, compare, fill and search routines and the guarded front ends that test
// their arguments first. Behaviour tests place text in BUF and OTHER, call run_routine and compare
// v0 and RAM, using snapshot_ram before a call and expect_only_changed after it to catch stray
// writes. The last test goes through run_marked instead, which fills the registers with known
// values and reports the ones that differ afterwards.
constexpr uint32_t COPY = 0xBFC085D8, MOVE = 0xBFC08604, COMPARE = 0xBFC08674, FILL = 0xBFC086C4,
                   SEARCH = 0xBFC05894, GUARDED_COPY = 0xBFC0604C, GUARDED_CLEAR = 0xBFC06084,
                   GUARDED_COMPARE = 0xBFC060C4;
constexpr uint32_t BUF = 0x80100000, OTHER = 0x80100100;

// Uses the boot rig but puts the real ROM code back for the memory routines, which the rig
// otherwise replaces.
class MemoryRoutines : public BootRig {
protected:
    // The routines under test, not their stand-ins.
    void SetUp() override
    {
        BootRig::SetUp();
        for (uint32_t a : {MEM_COPY, MEM_FILL, BootRig::GUARDED_CLEAR})
            unstub(a);
    }
    // Distinct values in every register the routine is not given, to see what it changes.
    void mark_registers()
    {
        // Registers 4 to 7 are skipped as argument registers. Register 7 keeps what it held
        // before, which is still enough to notice a change, since run_marked compares with a copy
        // taken before the call.
        for (uint32_t r = 1; r < 32; ++r)
            if (r < 4 || r > 7)
                ctx.gpr[r] = 0x5A000000 + r;
        // Has to follow the loop, which also marks register 29; the routine needs a real stack.
        ctx.gpr[29] = STACK;
    }
    // Registers that differ from their marked or given value, besides v0, sp and ra.
    uint32_t changed(const uint32_t (&before)[32]) const
    {
        // Bit r stands for register r, so changes to 3 and 4 give 0x18. A register rewritten with
        // its old value does not show.
        uint32_t mask = 0;
        for (uint32_t r = 1; r < 32; ++r)
            if (r != 2 && r != 29 && r != 31 && ctx.gpr[r] != before[r])
                mask |= 1u << r;
        return mask;
    }
    uint32_t run_marked(uint32_t entry, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t& changed_mask)
    {
        mark_registers();
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        uint32_t before[32];
        // Taken after the arguments are set, so a routine that advances a0 is reported as changing
        // register 4.
        std::memcpy(before, ctx.gpr, sizeof before);
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[29], STACK);
        changed_mask = changed(before);
        return ctx.gpr[2];
    }
};

constexpr uint32_t R(uint32_t r) { return 1u << r; }

TEST_F(MemoryRoutines, CopyWithCountZeroChangesNothingAndReturnsTheDestination)
{
    ram_string(BUF, "abc");
    snapshot_ram();
    EXPECT_EQ(run_routine(COPY, {BUF, OTHER, 0}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], BUF);
    expect_only_changed({});
}

// The plain copy runs upwards: w goes to offset 1, is read from there for offset 2, and again for
// offset 3. The overlap-safe one starts at the top end, so each byte is read before it is
// overwritten and the result is wwxy.
TEST_F(MemoryRoutines, ForwardCopyOntoItselfShiftedUpRepeatsTheFirstByte)
{
    ram_string(BUF, "wxyz");
    EXPECT_EQ(run_routine(COPY, {BUF + 1, BUF, 3}), Outcome::RETURNED);
    EXPECT_EQ(ram_text(BUF), "wwww");
    // The first copy destroyed the source text, so it is written again.
    ram_string(BUF, "wxyz");
    EXPECT_EQ(run_routine(MOVE, {BUF + 1, BUF, 3}), Outcome::RETURNED);
    EXPECT_EQ(ram_text(BUF), "wwxy");
    EXPECT_EQ(ctx.gpr[2], BUF + 1);
}

TEST_F(MemoryRoutines, OverlapSafeCopyForwardWhenTheDestinationLiesBelow)
{
    ram_string(BUF, "wxyz");
    EXPECT_EQ(run_routine(MOVE, {BUF, BUF + 1, 3}), Outcome::RETURNED);
    // The last z is the old byte at offset 3, outside the three bytes written.
    EXPECT_EQ(ram_text(BUF), "xyzz");
}

TEST_F(MemoryRoutines, OverlapSafeCopyOntoItselfReturnsAtOnceWhateverTheCount)
{
    snapshot_ram();
    // Far too few cycles for 0x7FFFFFFF bytes, so RETURNED proves that equal addresses skip the
    // loop.
    cycle_budget = 10000;
    EXPECT_EQ(run_routine(MOVE, {BUF, BUF, 0x7FFFFFFF}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], BUF);
    expect_only_changed({});
}

TEST_F(MemoryRoutines, CompareGivesMinusOneZeroOrOneOnUnsignedBytes)
{
    struct Case {
        const char* a;
        const char* b;
        uint32_t count, result;
    };
    // The pair 0x80 and 0x01 gives 1 because bytes count as unsigned; as signed bytes, -128 would
    // lie below 1. A count of 2 hides the difference in the third byte, and a count of 0 gives
    // equality for any text.
    const Case cases[] = {
        {"abc", "abd", 3, 0xFFFFFFFF}, {"abc", "abd", 2, 0},     {"abd", "abc", 3, 1},
        {"\x80", "\x01", 1, 1},        {"\x01", "\x80", 1, 0xFFFFFFFF}, {"zz", "aa", 0, 0},
    };
    for (const Case& c : cases) {
        ram_string(BUF, c.a);
        ram_string(OTHER, c.b);
        EXPECT_EQ(run_routine(COMPARE, {BUF, OTHER, c.count}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << c.a << " / " << c.b << " over " << c.count;
        EXPECT_EQ(run_routine(GUARDED_COMPARE, {BUF, OTHER, c.count}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << "guarded " << c.a << " / " << c.b;
    }
}

TEST_F(MemoryRoutines, GuardedCompareWithANullRegionGivesZero)
{
    ram_string(BUF, "abc");
    // Address 0 is readable RAM here, so different text is placed there: a compare that really
    // read it would give a non-zero result.
    ram_string(0, "xyz");
    EXPECT_EQ(run_routine(GUARDED_COMPARE, {0, BUF, 3}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(run_routine(GUARDED_COMPARE, {BUF, 0, 3}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
}

TEST_F(MemoryRoutines, FillStoresTheLowByteOfTheValue)
{
    snapshot_ram();
    EXPECT_EQ(run_routine(FILL, {BUF, 0x1234, 5}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], BUF);
    // The low byte 0x34 is the character 4. The fill adds no terminator, as the check of exactly
    // five changed bytes confirms.
    EXPECT_EQ(ram_text(BUF), "44444");
    expect_only_changed({{BUF, 5}});
}

TEST_F(MemoryRoutines, ByteSearchComparesTheWholeValue)
{
    const uint8_t bytes[] = {1, 2, 0xFF, 4};
    ram_bytes(BUF, bytes, sizeof bytes);
    EXPECT_EQ(run_routine(SEARCH, {BUF, 0xFF, 4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], BUF + 2);
    // Bytes are zero-extended before the comparison, so 0xFF can match but 0xFFFFFFFF cannot.
    EXPECT_EQ(run_routine(SEARCH, {BUF, 0xFFFFFFFF, 4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(run_routine(SEARCH, {BUF, 0xFF, 2}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
}

TEST_F(MemoryRoutines, GuardedClearRefusesNullAndCountsBelowOne)
{
    ram_string(BUF, "abcdef");
    snapshot_ram();
    // The second count is -5 when read as signed; taken as unsigned it would clear almost the
    // whole address space.
    for (uint32_t count : {0u, 0xFFFFFFFBu}) {
        EXPECT_EQ(run_routine(GUARDED_CLEAR, {BUF, count}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0u);
    }
    EXPECT_EQ(run_routine(GUARDED_CLEAR, {0, 4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    // The refused calls may touch just the 24 bytes below the stack pointer, the front end's own
    // frame. The check must precede the successful clear, which changes BUF.
    expect_only_changed({{STACK - 24, 24}});
    EXPECT_EQ(run_routine(GUARDED_CLEAR, {BUF, 4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], BUF);
    EXPECT_EQ(ram_text(BUF + 4), "ef");
    EXPECT_EQ(ram_byte(BUF + 3), 0);
}

TEST_F(MemoryRoutines, GuardedCopyTakesTheSourceFirstAndReturnsIt)
{
    ram_string(BUF, "abcd");
    ram_string(OTHER, "wxyz");
    snapshot_ram();
    // A count of -1 copies nothing yet still returns the source, so the result does not tell
    // whether bytes were copied; the guarded clear returns 0 in that case.
    EXPECT_EQ(run_routine(GUARDED_COPY, {BUF, OTHER, 0xFFFFFFFF}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], BUF);
    EXPECT_EQ(run_routine(GUARDED_COPY, {0, OTHER, 4}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    expect_only_changed({{STACK - 24, 24}});
    EXPECT_EQ(run_routine(GUARDED_COPY, {BUF, OTHER, 2}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], BUF);
    EXPECT_EQ(ram_text(OTHER), "abyz");
}

TEST_F(MemoryRoutines, OnlyTheListedRegistersChange)
{
    ram_string(BUF, "abcdefgh");
    ram_string(OTHER, "abcdefgX");
    struct Case {
        uint32_t entry, a0, a1, a2, allowed;
    };
    // Both directions of the overlap-safe copy are listed, since each takes its own loop. Cases
    // share memory and run in order: after the copy and the two moves BUF holds abcddfgh, so the
    // compare stops at offset 4.
    const Case cases[] = {
        {COPY, OTHER, BUF, 8, R(3) | R(4) | R(7)},
        {MOVE, BUF + 1, BUF, 4, R(3) | R(4) | R(5) | R(7)},
        {MOVE, BUF, BUF + 1, 4, R(3) | R(4) | R(5) | R(7)},
        {COMPARE, BUF, OTHER, 8, R(3) | R(7) | R(8)},
        {FILL, OTHER, 0x41, 3, R(3) | R(6)},
        {SEARCH, BUF, 'e', 8, R(3) | R(6)},
        {GUARDED_COPY, BUF, OTHER, 8, R(3) | R(4) | R(5) | R(7)},
        {GUARDED_CLEAR, OTHER, 3, 0, R(3) | R(5) | R(6)},
        {GUARDED_COMPARE, BUF, OTHER, 8, R(3) | R(7) | R(8)},
    };
    for (const Case& c : cases) {
        uint32_t mask = 0;
        run_marked(c.entry, c.a0, c.a1, c.a2, mask);
        // The test works one way: a register outside the allowed set must not change, but an
        // allowed one may stay the same.
        EXPECT_EQ(mask & ~c.allowed, 0u) << std::hex << "routine 0x" << c.entry << " changed 0x" << mask;
    }
}

} // namespace
