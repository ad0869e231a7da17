// The disc check's interrupt poll, dispatch through the shell's tables and state handlers, run
// inside a service-step frame that the shared epilogue releases.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t POLL = 0x80030F10, INT1 = 0x80030F84, INT2 = 0x80030FD0, INT3 = 0x800312A0,
                   INT5 = 0x80031388;
constexpr uint32_t STATE1 = 0x80031014, STATE2 = 0x80031038, STATE4 = 0x80031058, STATE3_ACK = 0x800312EC,
                   STATE5_ACK = 0x80031310, STATE6_ACK = 0x80031344, STATE10_ACK = 0x80031368,
                   DROP_ONE = 0x800312D4, STOP_HANDLER = 0x80031380;
constexpr uint32_t SECTOR_TRANSFER = 0x80030C84;
constexpr uint32_t IRQ_TABLE = 0x800435B4, COMPLETE_TABLE = 0x800435C8, ACK_TABLE = 0x800435FC;
constexpr uint32_t CD_STATE = 0x80043D8C, CD_ERRORS = 0x80044590, CD_DELAY = 0x80044594;
constexpr uint32_t CD_INDEX = 0x1F801800, CD_REG1 = 0x1F801801, CD_REG2 = 0x1F801802, CD_REG3 = 0x1F801803;

// Runs the poll and the interrupt handlers on their own, without the step routine that normally
// sets up their frame. SetUp plants the three handler tables, so a test picks a handler just by
// choosing the interrupt type and CD_STATE.
class ShellCdDriver : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Entry k serves interrupt type k + 1: type 2 reads offset 4 and reaches INT2. Type 4 has
        // no handler of its own here and gets the drop-one handler.
        const uint32_t irq[5] = {INT1, INT2, INT3, DROP_ONE, INT5};
        for (uint32_t k = 0; k < 5; ++k)
            plant(IRQ_TABLE + 4 * k, irq[k]);
        // All 13 slots get the stop handler first, and the three states with a real completion are
        // then overwritten. The slot is state - 1, so state 4 sits at offset 12 and state 3 keeps
        // the stop handler.
        for (uint32_t k = 0; k < 13; ++k)
            plant(COMPLETE_TABLE + 4 * k, STOP_HANDLER);
        plant(COMPLETE_TABLE + 0, STATE1);
        plant(COMPLETE_TABLE + 4, STATE2);
        plant(COMPLETE_TABLE + 12, STATE4);
        // Ten slots, again indexed by state - 1, so states 1 to 10 are covered and state 10 sits
        // at offset 36. State 11 already lies past the end, which the INT3 cases rely on.
        for (uint32_t k = 0; k < 10; ++k)
            plant(ACK_TABLE + 4 * k, DROP_ONE);
        plant(ACK_TABLE + 8, STATE3_ACK);
        plant(ACK_TABLE + 16, STATE5_ACK);
        plant(ACK_TABLE + 20, STATE6_ACK);
        plant(ACK_TABLE + 36, STATE10_ACK);
        seam_values(CD_REG1, {0x42});
    }

    // Runs entry inside a service-step frame (s0 = s2 = the variable page, s1 = the I/O page); true when the
    // epilogue returned to the step's caller with the frame released and s0-s5 restored.
    bool run_in_frame(uint32_t entry, uint32_t a1 = 0)
    {
        // The frame is 56 bytes: s0-s5 at sp + 28 to sp + 48 and the return address at sp + 52.
        // The handlers leave through the epilogue that unloads this layout, so the offsets here
        // must match it.
        const uint32_t sp = STACK - 56;
        // Distinct values per slot, so a register restored from the wrong slot is caught as well
        // as one not restored.
        for (uint32_t k = 0; k < 6; ++k)
            poke(sp + 28 + 4 * k, 0x5000 + k);
        poke(sp + 52, STOP);
        ctx.gpr[29] = sp;
        ctx.gpr[16] = ctx.gpr[18] = 0x80040000;
        ctx.gpr[17] = 0x1F800000;
        ctx.gpr[5] = a1;
        // The access log is emptied here, so cd_writes() and reads_of() cover only the latest run.
        io.clear();
        ctx.gpr[31] = 0;                                  // the epilogue's ra comes from the frame
        const Outcome o = resume(entry);
        bool ok = o == Outcome::RETURNED && ctx.gpr[29] == STACK;
        for (uint32_t k = 0; k < 6; ++k)
            ok = ok && ctx.gpr[16 + k] == 0x5000 + k;
        return ok;
    }
    // The controller writes, as (register, value).
    std::vector<std::pair<uint32_t, uint32_t>> cd_writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        // The mask drops the segment bits of the address, so an access through a mirrored segment
        // compares equal to the physical register address.
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) >= CD_INDEX && (a.address & 0x1FFFFFFF) <= CD_REG3)
                out.push_back({a.address & 0x1FFFFFFF, a.value});
        return out;
    }
};

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(ShellCdDriver, PollAcknowledgesAndDispatchesByType)
{
    // Type 2 with both further flags: acknowledged, then the completion handler of state 1.
    poke(CD_STATE, 1);
    poke(CD_ERRORS, 5);
    // 0x1A is type 2 in the low three bits plus the flags 0x08 and 0x10. The type is acknowledged
    // by writing 7 and the two flags by a separate write of 0x18.
    seam_values(CD_REG3, {0x1A});
    ASSERT_TRUE(run_in_frame(POLL, 1));
    // The first index write precedes the flag read, and the next two pairs acknowledge. Of the two
    // writes of index 0, one comes from the type 2 handler and one from the state 1 handler, which
    // then sends 0x0A.
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 1}, {CD_INDEX, 1}, {CD_REG3, 7}, {CD_INDEX, 1}, {CD_REG3, 0x18},
                                   {CD_INDEX, 0}, {CD_INDEX, 0}, {CD_REG1, 0x0A}}));
    EXPECT_EQ(peek(CD_STATE), 2u);
    EXPECT_EQ(peek(CD_ERRORS), 0u);

    // No flag: one read, nothing written but the index, no variable changed.
    seam_values(CD_REG3, {0xE0});
    snapshot_ram();
    ASSERT_TRUE(run_in_frame(POLL, 1));
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 1}}));
    EXPECT_EQ(reads_of(CD_REG3), 1u);
    // The frame has to be allowed for because run_in_frame fills it after the snapshot was taken.
    expect_only_changed({{STACK - 56, 56}});

    // Types 6 and 7 are acknowledged but not dispatched.
    seam_values(CD_REG3, {0x07});
    // Bits 3 and 4 are clear in 0x07, so the second acknowledge with 0x18 is absent here.
    ASSERT_TRUE(run_in_frame(POLL, 1));
    EXPECT_EQ(cd_writes(), (Writes{{CD_INDEX, 1}, {CD_INDEX, 1}, {CD_REG3, 7}}));
    // The state is still the 2 left by the first part; a dispatched completion would have moved it
    // on.
    EXPECT_EQ(peek(CD_STATE), 2u);
}

TEST_F(ShellCdDriver, HandlersSendTheNextCommand)
{
    struct Case {
        uint32_t entry, state, next_state;
        // Number of reads of CD_REG1 that the handler must make, which differs by state: 3 in
        // state 3, 8 in state 4.
        size_t reads;
        Writes writes;
    };
    // The type 2 handler selects index 0 itself before it dispatches, so its cases start with one
    // extra index write, even where nothing is sent. In state 5 the parameters 0, 2, 0x16 are a
    // BCD minute, second and frame: 2 * 75 + 16 - 150 = sector 16, where ISO 9660 places the first
    // volume descriptor.
    const Case cases[] = {
        {INT2, 1, 2, 1, {{CD_INDEX, 0}, {CD_INDEX, 0}, {CD_REG1, 0x0A}}},
        {INT2, 2, 3, 1, {{CD_INDEX, 0}, {CD_INDEX, 0}, {CD_REG1, 0x13}}},
        {INT3, 3, 4, 3, {{CD_INDEX, 0}, {CD_REG1, 0x1A}}},
        {INT2, 4, 5, 8, {{CD_INDEX, 0}, {CD_INDEX, 0}, {CD_REG2, 0}, {CD_REG1, 0x0E}}},
        {INT3, 5, 6, 1, {{CD_INDEX, 0}, {CD_REG2, 0}, {CD_REG2, 2}, {CD_REG2, 0x16}, {CD_REG1, 0x02}}},
        {INT3, 6, 7, 1, {{CD_INDEX, 0}, {CD_REG1, 0x06}}},
        {INT3, 10, 11, 1, {{CD_INDEX, 0}, {CD_REG1, 0x06}}},
        {INT3, 1, 1, 1, {}},                               // the drop-one handler
        {INT2, 3, 0, 1, {{CD_INDEX, 0}}},                  // the stop handler
        {INT2, 14, 14, 1, {{CD_INDEX, 0}}},                // past the completion table
        {INT3, 11, 11, 0, {}},                             // past the acknowledge table: no read
        {INT3, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        poke(CD_STATE, c.state);
        // A nonzero count makes a reset visible. The type 2 handler clears it in states 1 and 2
        // and leaves it alone in later states; the type 3 handler leaves it at 3 throughout.
        poke(CD_ERRORS, 3);
        ASSERT_TRUE(run_in_frame(c.entry)) << c.state;
        EXPECT_EQ(peek(CD_STATE), c.next_state) << std::hex << c.entry << " in state " << std::dec << c.state;
        EXPECT_EQ(reads_of(CD_REG1), c.reads) << c.state;
        EXPECT_EQ(cd_writes(), c.writes) << c.state;
        EXPECT_EQ(peek(CD_ERRORS), c.entry == INT2 && c.state <= 2 ? 0u : 3u) << c.state;
    }
}

TEST_F(ShellCdDriver, DataReadyTransfersInStates7And11Only)
{
    // The transfer routine is replaced, so only the decision to call it is under test; its
    // register writes are checked in ShellCdStep.
    stub(SECTOR_TRANSFER, {});
    const std::pair<uint32_t, uint32_t> cases[] = {{7, 8}, {11, 12}, {5, 5}, {12, 12}};
    for (auto [state, next] : cases) {
        // The call log accumulates over the loop, and count() would otherwise include the
        // transfers of earlier cases.
        calls.clear();
        poke(CD_STATE, state);
        ASSERT_TRUE(run_in_frame(INT1)) << state;
        EXPECT_EQ(peek(CD_STATE), next);
        EXPECT_EQ(count(SECTOR_TRANSFER), state == 7 || state == 11 ? 1u : 0u) << state;
        // The response is read once even in states where no sector is transferred.
        EXPECT_EQ(reads_of(CD_REG1), 1u);
    }
}

TEST_F(ShellCdDriver, ErrorsAreCountedAndThe21stRestarts)
{
    struct Case {
        uint32_t errors, state, next_state;
    };
    // The restart is tied to the count becoming exactly 21. From 20 the error makes it 21 and the
    // state returns to 1; from 21 it becomes 22 and state 7 stays.
    for (const Case c : {Case{0, 4, 4}, Case{19, 7, 7}, Case{20, 7, 1}, Case{21, 7, 7}}) {
        poke(CD_ERRORS, c.errors);
        poke(CD_STATE, c.state);
        poke(CD_DELAY, 0);
        ASSERT_TRUE(run_in_frame(INT5));
        EXPECT_EQ(peek(CD_ERRORS), c.errors + 1);
        EXPECT_EQ(peek(CD_STATE), c.next_state) << c.errors;
        // Going from 0 to 1 starts the retry delay that the service step counts on from there.
        EXPECT_EQ(peek(CD_DELAY), 1u);
        EXPECT_EQ(reads_of(CD_REG1), 2u);
    }
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t STEP = 0x80030DB0, TRANSFER = 0x80030C84;
constexpr uint32_t DMA3_CONTROL = 0x1F8010B8, DICR = 0x1F8010F4;

// Calls the service step from its entry, so the step builds and releases its own frame. The
// default seams describe a quiet machine: no interrupt flag, DMA channel 3 idle.
class ShellCdStep : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        seam_values(CD_REG3, {0});
        seam_values(DMA3_CONTROL, {0});
        // A recognisable pattern, so the tests can tell which bits of the DMA interrupt register
        // are carried over and which are forced.
        seam_values(DICR, {0x12345678});
    }
    Outcome step(uint32_t delay_arg)
    {
        io.clear();
        const uint32_t sp = ctx.gpr[29];
        // Marks s0-s5 (registers 16 to 21), which the step must hand back unchanged whichever path
        // it takes.
        for (uint32_t r = 16; r <= 21; ++r)
            ctx.gpr[r] = 0x700 + r;
        const Outcome o = run(STEP, {delay_arg});
        EXPECT_EQ(ctx.gpr[29], sp);
        for (uint32_t r = 16; r <= 21; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x700 + r);
        return o;
    }
    std::vector<std::pair<uint32_t, uint32_t>> writes_to(uint32_t lo, uint32_t hi) const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const IoAccess& a : io)
            if (a.write && (a.address & 0x1FFFFFFF) >= lo && (a.address & 0x1FFFFFFF) <= hi)
                out.push_back({a.address & 0x1FFFFFFF, a.value});
        return out;
    }
};

TEST_F(ShellCdStep, CheckedStateReturnsAtOnceAndAnIdleStepOnlyPolls)
{
    poke(CD_STATE, 14);
    snapshot_ram();
    ASSERT_EQ(step(60), Outcome::RETURNED);
    EXPECT_TRUE(io.empty());

    poke(CD_STATE, 5);
    snapshot_ram();
    ASSERT_EQ(step(60), Outcome::RETURNED);
    // The single write selects index 1 for the flag read; with no flag set, nothing is
    // acknowledged.
    EXPECT_EQ(writes_to(CD_INDEX, CD_REG3), (std::vector<std::pair<uint32_t, uint32_t>>{{CD_INDEX, 1}}));
    EXPECT_EQ(reads_of(CD_REG3), 1u);
    expect_only_changed({{RoutineTest::STACK - 56, 56}});
}

TEST_F(ShellCdStep, RetryDelayCountsMainLoopStepsOnly)
{
    poke(CD_STATE, 4);
    poke(CD_DELAY, 1);
    ASSERT_EQ(step(0), Outcome::RETURNED);
    EXPECT_EQ(peek(CD_DELAY), 1u) << "a zero argument does not advance it";
    int steps = 0;
    // The limit of 100 keeps a delay that never returns to 0 from hanging the test.
    while (peek(CD_DELAY) != 0 && steps < 100) {
        ASSERT_EQ(step(60), Outcome::RETURNED);
        ++steps;
    }
    // The count goes from 1 to 60 in 59 steps; the 60th step finds it at its argument, sends the
    // retry and clears it.
    EXPECT_EQ(steps, 60) << "59 increments, then the retry";
    // step() empties the log, so these are the writes of the last step alone. There is no write of
    // index 1, so a step that retries does not poll as well.
    EXPECT_EQ(writes_to(CD_INDEX, CD_REG1), (std::vector<std::pair<uint32_t, uint32_t>>{{CD_INDEX, 0}, {CD_REG1, 0x1A}}));
}

TEST_F(ShellCdStep, RetryByState)
{
    struct Case {
        uint32_t state, after;
        std::vector<std::pair<uint32_t, uint32_t>> writes;
    };
    // States 1 and 2 both repeat the full start sequence, which puts state 2 back to 1. States 3
    // and 4 resend their own command, and the other states listed only have the delay cleared.
    const Case cases[] = {
        {0, 0, {}},
        {1, 1, {{CD_INDEX, 1}, {0x1F801803, 0x1F}, {CD_INDEX, 1}, {0x1F801802, 0x1F}, {CD_INDEX, 0}, {CD_REG1, 0x0A}}},
        {2, 1, {{CD_INDEX, 1}, {0x1F801803, 0x1F}, {CD_INDEX, 1}, {0x1F801802, 0x1F}, {CD_INDEX, 0}, {CD_REG1, 0x0A}}},
        {3, 3, {{CD_INDEX, 0}, {CD_REG1, 0x13}}},
        {4, 4, {{CD_INDEX, 0}, {CD_REG1, 0x1A}}},
        {5, 5, {}},
        {7, 7, {}},
        {13, 13, {}},
    };
    for (const Case& c : cases) {
        poke(CD_STATE, c.state);
        // The delay already equals the step's argument, so the retry is due on this very step.
        poke(CD_DELAY, 60);
        poke(CD_ERRORS, 4);
        ASSERT_EQ(step(60), Outcome::RETURNED) << c.state;
        EXPECT_EQ(peek(CD_DELAY), 0u);
        EXPECT_EQ(peek(CD_STATE), c.after) << c.state;
        EXPECT_EQ(peek(CD_ERRORS), 4u);
        EXPECT_EQ(writes_to(CD_INDEX, CD_REG3), c.writes) << c.state;
    }
}

TEST_F(ShellCdStep, DmaEndOfStates8And12)
{
    struct Case {
        uint32_t state, control, after;
        bool acknowledged;
    };
    // Only bit 24 of the channel control decides: 0x10000000 counts as finished although bit 28 is
    // set, while 0x01000000 is still running.
    const Case cases[] = {
        {8, 0x11000000, 8, false}, {8, 0x10000000, 9, true}, {12, 0x01000000, 12, false}, {12, 0, 13, true},
    };
    for (const Case& c : cases) {
        poke(CD_STATE, c.state);
        poke(CD_DELAY, 0);
        seam_values(DMA3_CONTROL, {c.control});
        ASSERT_EQ(step(60), Outcome::RETURNED);
        EXPECT_EQ(peek(CD_STATE), c.after) << c.state;
        // The low 24 bits are kept and the top byte is replaced: 0x12345678 becomes 0x88345678.
        // While the channel runs, the register is not written at all.
        EXPECT_EQ(written(DICR), c.acknowledged ? std::vector<uint32_t>{0x88345678} : std::vector<uint32_t>{});
        EXPECT_EQ(reads_of(CD_REG3), 1u) << "then the poll";
    }
}

TEST_F(ShellCdStep, SectorTransferProgramsChannel3AndPauses)
{
    // The old value must survive in the result: 0x0321 with bit 15 added gives 0x8321, which
    // enables channel 3 and leaves the other channels as they were.
    seam_values(0x1F8010F0, {0x00000321});
    ASSERT_EQ(call(TRANSFER), Outcome::RETURNED);
    std::vector<std::pair<uint32_t, uint32_t>> all;
    for (const IoAccess& a : io)
        if (a.write)
            all.push_back({a.address & 0x1FFFFFFF, a.value});
    // The order is part of the check. 0x00010200 is one block of 0x200 words, or 2048 bytes, one
    // sector. The start bit is written after address and size are set, and command 0x09 goes out
    // last. The interrupt register becomes 0x00BC5678: the old low 24 bits with 0x880000 added.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {0x1F801018, 0x00020943}, {0x1F801020, 0x0000132C}, {CD_INDEX, 0}, {CD_REG3, 0}, {CD_INDEX, 0},
        {CD_REG3, 0x80},          {DICR, 0x00BC5678},      {0x1F8010F0, 0x8321}, {0x1F8010B0, 0x80043D90},
        {0x1F8010B4, 0x00010200}, {DMA3_CONTROL, 0x11000000}, {CD_INDEX, 0}, {CD_REG1, 0x09},
    };
    EXPECT_EQ(all, expected);
}

} // namespace
