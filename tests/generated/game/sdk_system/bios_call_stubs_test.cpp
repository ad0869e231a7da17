/*
 * Checks the short guest routines that pass a call number to a BIOS vector, together with the
 * critical-section pair that sits among them. Faked BIOS entries record the registers they are
 * reached with. The table of stubs drives two loops: one calls each stub from its start, the other
 * enters at its last word and expects to fall into the following routine. Separate tests cover the
 * ends of the contiguous runs, a following stub whose text was changed, and the status register
 * around critical sections.
 */
#include "sdk_system_test.h"

namespace {

using namespace sdk_test;

// One stub: its address, the vector it jumps to (0xA0, 0xB0 or 0xC0), the function number it puts
// in t1, and the address just past its last word.
struct StubCase {
    uint32_t address, vector, number, next;
};

// Every BIOS call stub with the routine its unreached last word runs on into.
const StubCase STUBS[] = {
    {0x8006C04C, 0xB0, 0x38, 0x8006C064}, {0x8006C064, 0xB0, 0x3F, 0x8006C07C}, {0x8006C07C, 0xA0, 0x13, 0x8006C08C},
    {0x8006C08C, 0xA0, 0x15, 0x8006C09C}, {0x8006C09C, 0xA0, 0x17, 0x8006C0AC}, {0x8006C0AC, 0xA0, 0x18, 0x8006C0BC},
    {0x8006C0BC, 0xA0, 0x19, 0x8006C0CC}, {0x8006C0CC, 0xA0, 0x1B, 0x8006C0DC}, {0x8006C0DC, 0xA0, 0x2A, 0x8006C0EC},
    {0x8006C0EC, 0xA0, 0x2B, 0x8006C0FC}, {0x8006C0FC, 0xA0, 0x2F, 0x8006C10C}, {0x8006C10C, 0xA0, 0x30, 0x8006C11C},
    {0x8006C11C, 0xA0, 0x33, 0x8006C12C}, {0x8006C12C, 0xA0, 0x34, 0x8006C13C}, {0x8006C13C, 0xA0, 0x3F, 0x8006C14C},
    {0x8006C14C, 0xA0, 0x39, 0x8006C15C}, {0x8006C15C, 0xA0, 0x44, 0x8006C16C}, {0x8006C16C, 0xA0, 0x49, 0x8006C184},
    {0x8006C184, 0xA0, 0x72, 0x8006C19C}, {0x8006C19C, 0xA0, 0x9F, 0x8006C1AC}, {0x8006C1AC, 0xB0, 0x07, 0x8006C1BC},
    {0x8006C1BC, 0xB0, 0x08, 0x8006C1CC}, {0x8006C1CC, 0xB0, 0x09, 0x8006C1DC}, {0x8006C1DC, 0xB0, 0x0B, 0x8006C1EC},
    {0x8006C1EC, 0xB0, 0x0C, 0x8006C1FC}, {0x8006C1FC, 0xB0, 0x0D, 0x8006C20C}, {0x8006C20C, 0xB0, 0x16, 0x8006C21C},
    {0x8006C21C, 0xB0, 0x17, 0x8006C22C}, {0x8006C22C, 0xB0, 0x18, 0x8006C23C}, {0x8006C23C, 0xB0, 0x19, 0x8006C24C},
    {0x8006C26C, 0xB0, 0x5B, 0x8006C27C}, {0x8006C27C, 0xC0, 0x0A, 0x8006C28C}, {0x8006C6FC, 0xB0, 0x12, 0x8006C70C},
    {0x8006C70C, 0xB0, 0x13, 0x8006C71C}, {0x8006C71C, 0xB0, 0x14, 0x8006C72C}, {0x8006C72C, 0xB0, 0x15, 0x8006C73C},
    {0x8006C73C, 0xC0, 0x02, 0x8006C74C}, {0x8006C74C, 0xC0, 0x03, 0x8006C75C},
};

class BiosCallStubTest : public SdkTest {};

TEST_F(BiosCallStubTest, EachStubReachesItsVectorWithTheCallersRegisters)
{
    for (const StubCase& s : STUBS) {
        SCOPED_TRACE(testing::Message() << std::hex << s.address);
        calls.clear();
        // The result is derived from the stub's address, so v0 differs from row to row and a value
        // left by the previous stub cannot pass.
        fake_bios(s.vector, s.number, {{}, {s.address ^ 0x5555}, {}, false});
        ctx.gpr[psx::A0] = 0x11;
        ctx.gpr[psx::A1] = 0x22;
        ctx.gpr[psx::A2] = 0x33;
        ctx.gpr[psx::A3] = 0x44;
        ASSERT_EQ(call(s.address), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], s.address ^ 0x5555);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].address & 0xFF, s.vector);
        EXPECT_EQ(calls[0].t2, s.vector);
        EXPECT_EQ(calls[0].t1, s.number);
        EXPECT_EQ(calls[0].a[0], 0x11u);
        EXPECT_EQ(calls[0].a[3], 0x44u);
        // The stub jumps without linking and uses no stack, so the BIOS routine must see the
        // caller's own ra and sp and returns straight to that caller.
        EXPECT_EQ(calls[0].ra, STOP);
        EXPECT_EQ(calls[0].sp, STACK);
        EXPECT_EQ(g_psx_last_fn_entry, s.address);
    }
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

// The word after the jump's delay slot runs on into the next stub (a direct call while the
// next text is intact), which makes its own BIOS call.
TEST_F(BiosCallStubTest, TheLastWordRunsOnIntoTheNextStub)
{
    for (size_t i = 0; i + 1 < std::size(STUBS); ++i) {
        const StubCase& s = STUBS[i];
        // Rows at the end of a run have another kind of neighbour; the next test enters those by
        // address.
        if (s.next != STUBS[i + 1].address)
            continue;
        SCOPED_TRACE(testing::Message() << std::hex << s.address);
        calls.clear();
        fake_bios(STUBS[i + 1].vector, STUBS[i + 1].number, {{}, {7}, {}, false});
        const uint32_t size = s.next - s.address;
        ctx.gpr[psx::RA] = STOP;
        // Offset 12 is the fourth word, after the vector load, the jump and its delay slot. Entry
        // is in the middle of a stub, so ra is set by hand beforehand for the BIOS return to find
        // STOP.
        ASSERT_EQ(resume(s.address + 12), Outcome::RETURNED);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].t1, STUBS[i + 1].number);
        EXPECT_EQ(calls[0].ra, STOP);
        // Stubs are four words long, or six where two more words precede the next one: 0x8006C04C
        // to 0x8006C064 is 24 bytes.
        EXPECT_TRUE(size == 16 || size == 24);
    }
}

TEST_F(BiosCallStubTest, TheLastStubsOfTheRunsGoOnIntoTheirNeighbours)
{
    // B0 0x19 -> the critical-section entry
    ctx.cop0[COP0_SR] = 0x401;
    ctx.gpr[psx::RA] = STOP;
    // This is 0x8006C23C + 12. The routine behind it clears bit 0 of the status register and
    // returns 1 because the bit was set.
    ASSERT_EQ(resume(0x8006C248), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(ctx.cop0[COP0_SR], 0x400u);
    // C0 0x0A -> programming a root counter (counter 3: refused, v0 = 0)
    ctx.gpr[psx::A0] = 3;
    ctx.gpr[psx::RA] = STOP;
    ASSERT_EQ(resume(0x8006C288), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    // C0 0x03 -> the jump through hook A
    poke(HOOK_A, 0x80095000);
    stub_result(0x80095000, 0x99);
    ctx.gpr[psx::RA] = STOP;
    // 0x8006C74C + 12 falls into code that jumps to the address held in HOOK_A, so a stubbed
    // target is planted there first.
    ASSERT_EQ(resume(0x8006C758), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x99u);
}

// With the next stub's text changed the run-on leaves its address to the dispatcher, and the
// changed code runs in the interpreter.
TEST_F(BiosCallStubTest, TheRunOnGoesThroughTheDispatcherWhenTheNextTextChanged)
{
    // addiu t2, zero, 0xA0; jr t2; addiu t1, zero, 0x30; nop
    text_words(0x8006C10C, {0x240A00A0, 0x01400008, 0x24090030, 0});
    // Replaces the delay-slot word, turning call number 0x30 into 0x31. Only 0x31 is faked for
    // this test, so running the unchanged stub would show in t1 and v0.
    change_text_word(0x8006C114, 0x24090031);
    fake_bios(0xA0, 0x31, {{}, {0x31}, {}, false});
    const uint64_t interpreted = g_dirty_ram_insns_run;
    ctx.gpr[psx::RA] = STOP;
    // The last word of the stub at 0x8006C0FC, directly before the changed one.
    ASSERT_EQ(resume(0x8006C108), Outcome::RETURNED);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].t1, 0x31u);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x31u);
    // The counter has to grow; the right BIOS number alone would not show that the interpreter ran
    // the code.
    EXPECT_GT(g_dirty_ram_insns_run, interpreted);
}

struct SectionCase {
    uint32_t entry, sr_before, sr_after, v0;
};

TEST_F(BiosCallStubTest, CriticalSections)
{
    // Entering clears bit 0 alone, and v0 reports its old state even when bit 10 is off, as the
    // third row shows. Leaving sets both bits and gives v0 = 0. Higher bits such as 0x40000000
    // must survive both.
    const SectionCase cases[] = {
        {ENTER_CRITICAL, 0x40000401, 0x40000400, 1},  // enabled: cleared, v0 = 1
        {ENTER_CRITICAL, 0x40000400, 0x40000400, 0},  // already off: unchanged, v0 = 0
        {ENTER_CRITICAL, 0x00000001, 0x00000000, 1},
        {LEAVE_CRITICAL, 0x00000000, 0x00000401, 0},  // leave sets bits 0 and 10
        {LEAVE_CRITICAL, 0x40000401, 0x40000401, 0},
        {LEAVE_CRITICAL, 0x40000400, 0x40000401, 0},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.sr_before);
        ctx.cop0[COP0_SR] = c.sr_before;
        // A junk value in v0 makes sure that an expected 0 was really written by the routine.
        ctx.gpr[psx::V0] = 0xDEAD;
        ctx.gpr[psx::A0] = 0;
        ASSERT_EQ(call(c.entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.cop0[COP0_SR], c.sr_after);
        EXPECT_EQ(ctx.gpr[psx::V0], c.v0);
        // The routines leave their system call number in a0: 1 for entering, 2 for leaving.
        EXPECT_EQ(ctx.gpr[psx::A0], c.entry == ENTER_CRITICAL ? 1u : 2u);
        EXPECT_TRUE(calls.empty());
    }
}

} // namespace
