// The system-call handler as a chain record's routine, over a current TCB planted as the
// exception entry leaves it.
#include "kernel_core_rig.h"

namespace {

// Calls the handler on a thread block filled in by hand and checks what it writes back there. The
// word at 0x108 leads to the process, whose first word is the current TCB. System calls finish in
// the stubbed return from exception, which ends the run as ESCAPED. Interrupts and other
// exceptions return to the caller, the latter by way of the event delivery and A0 function 0x40.
constexpr uint32_t HANDLER = 0x80001F6C, INSTALL = 0x8000207C;
constexpr uint32_t PROCESS = 0x7000, TCB = 0x7100, OTHER_TCB = 0x7200;
constexpr uint32_t RETURN_FROM_EXCEPTION = 0x800029CC, DELIVER = 0x80002610, CHAIN_INSERT = 0x80001EB8;
constexpr uint32_t EPC = 0x80012340;

class SyscallHandlerTest : public KernelCoreRig {
protected:
    void SetUp() override
    {
        KernelCoreRig::SetUp();
        poke(0x108, PROCESS);
        poke(PROCESS, TCB);
        stub_end(RETURN_FROM_EXCEPTION);
        stub(DELIVER, [](CPUState& c) { c.gpr[2] = 0; });
        // A distinctive result, so that a test can tell that it reaches the handler's caller
        // unchanged.
        stub(0xA0, [](CPUState& c) { c.gpr[2] = 0x4040; });
    }
    // The thread as the exception entry saved it.
    void thread(uint32_t code, uint32_t a0, uint32_t a1, uint32_t sr)
    {
        // The exception code sits in bits 2 to 6 of the cause, so code 8 is stored as 0x420. The
        // extra 0x400 is a pending interrupt bit, which the handler has to mask off when it reads
        // the code.
        poke(TCB + 0x98, code << 2 | 0x400);
        poke(TCB + 0x88, EPC);
        poke(TCB + 0x18, a0);
        poke(TCB + 0x1C, a1);
        poke(TCB + 0x94, sr);
        // A marker in the saved v0: functions that give no result must leave it there.
        poke(TCB + 0x10, 0x5A5A);
    }
};

TEST_F(SyscallHandlerTest, FunctionsZeroToThree)
{
    struct Case {
        uint32_t a0, a1, sr, sr_after, v0_after, current_after;
    };
    // Function 1 clears 0x404 in the saved SR and returns 1 only if both bits were set: 0x40D
    // gives 0x009 and 1, while 0x409 and 0x00C each lack one bit and give 0. Function 2 sets both
    // bits, 0x001 becoming 0x405, and leaves v0 alone. Function 3 makes a1 the current block and
    // puts its result 1 in the block of the thread that called.
    const Case cases[] = {
        {0, 0, 0x40C, 0x40C, 0x5A5A, TCB},
        {1, 0, 0x40D, 0x009, 1, TCB},
        {1, 0, 0x409, 0x009, 0, TCB},
        {1, 0, 0x00C, 0x008, 0, TCB},
        {2, 0, 0x001, 0x405, 0x5A5A, TCB},
        {3, OTHER_TCB, 0x40C, 0x40C, 1, OTHER_TCB},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Function 3 replaces the current block, so it is put back for each case.
        poke(PROCESS, TCB);
        thread(8, c.a0, c.a1, c.sr);
        ASSERT_EQ(call(HANDLER), Outcome::ESCAPED) << "the return from exception does not come back";
        EXPECT_EQ(calls.back().ra, 0x80001FDCu);
        // Moves the saved PC past the syscall instruction, which would otherwise run again on
        // return.
        EXPECT_EQ(peek(TCB + 0x88), EPC + 4) << c.a0;
        EXPECT_EQ(peek(TCB + 0x94), c.sr_after) << c.a0;
        EXPECT_EQ(peek(TCB + 0x10), c.v0_after) << c.a0;
        EXPECT_EQ(peek(PROCESS), c.current_after) << c.a0;
        EXPECT_EQ(called(), std::vector<uint32_t>{RETURN_FROM_EXCEPTION}) << c.a0;
        EXPECT_EQ(peek(STACK - 4), STOP) << "ra saved in the handler's frame";
    }
}

TEST_F(SyscallHandlerTest, FunctionsFourAndAboveDeliverAnEvent)
{
    // The two large values would be negative in a signed comparison and fall below 4; they must be
    // handled like 4 and 5.
    for (uint32_t a0 : {4u, 5u, 0x80000000u, 0xFFFFFFFFu}) {
        calls.clear();
        thread(8, a0, 0, 0x40C);
        ASSERT_EQ(call(HANDLER), Outcome::ESCAPED);
        ASSERT_EQ(called(), (std::vector<uint32_t>{DELIVER, RETURN_FROM_EXCEPTION})) << a0;
        EXPECT_EQ(calls[0].a[0], 0xF0000010u);
        EXPECT_EQ(calls[0].a[1], 0x4000u);
        EXPECT_EQ(calls[0].ra, 0x80001FF4u);
        EXPECT_EQ(calls[1].ra, 0x80001FDCu);
        EXPECT_EQ(peek(TCB + 0x88), EPC + 4);
        EXPECT_EQ(peek(TCB + 0x10), 0x5A5Au);
        EXPECT_EQ(peek(TCB + 0x94), 0x40Cu);
    }
}

TEST_F(SyscallHandlerTest, AnInterruptPassesThrough)
{
    thread(0, 5, 0, 0x40C);
    ctx.gpr[2] = 0x99;
    snapshot();
    ASSERT_EQ(call(HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ctx.gpr[29], STACK);
    EXPECT_TRUE(calls.empty());
    // Holds for the stack as well: this path leaves no saved ra behind.
    expect_unchanged();
}

TEST_F(SyscallHandlerTest, OtherExceptionsGoToA0Function40)
{
    for (uint32_t code : {4u, 5u, 6u, 9u, 10u, 12u, 15u}) {
        calls.clear();
        thread(code, 5, 0, 0x40C);
        ASSERT_EQ(call(HANDLER), Outcome::RETURNED) << code;
        ASSERT_EQ(called(), (std::vector<uint32_t>{DELIVER, 0x800000A0})) << code;
        EXPECT_EQ(calls[0].a[0], 0xF0000010u);
        EXPECT_EQ(calls[0].a[1], 0x1000u);
        EXPECT_EQ(calls[0].ra, 0x80002060u);
        EXPECT_EQ(calls[1].t1, 0x40u);
        // ra and sp are already the caller's when 0xA0 is entered, so the handler jumps there with
        // its frame released and the function returns straight to the handler's caller.
        EXPECT_EQ(calls[1].ra, STOP);
        EXPECT_EQ(calls[1].sp, STACK);
        EXPECT_EQ(ctx.gpr[2], 0x4040u) << "A0 function 0x40's result is the routine's";
        EXPECT_EQ(peek(TCB + 0x88), EPC) << "no +4 outside system calls";
    }
}

TEST_F(SyscallHandlerTest, InstallLinksTheRecordThroughTheChainInsert)
{
    stub(CHAIN_INSERT, [](CPUState& c) { c.gpr[2] = 0; });
    ctx.gpr[4] = 2;
    ASSERT_EQ(call(INSTALL), Outcome::RETURNED);
    ASSERT_EQ(called(), std::vector<uint32_t>{CHAIN_INSERT});
    EXPECT_EQ(calls[0].a[0], 2u);
    EXPECT_EQ(calls[0].a[1], 0x463Cu);
    // The chain insert is reached by a jump that keeps the caller's ra, so its result goes
    // directly back to the caller.
    EXPECT_EQ(calls[0].ra, STOP);
}

} // namespace
