// The exception pass's scene, shared by the native routines' tests and the planted code's: a
// current thread, the four chains, a kernel stack and an exit buffer, and a thread state with a
// distinct value in every register.
#pragma once

#include "kernel_core_rig.h"

namespace exception_scene {

constexpr uint32_t ENTRY = 0x800027AC, RETURN_FROM_EXCEPTION = 0x800029CC;
constexpr uint32_t PROCESS = 0x7000, TCB = 0x7100, BASE = TCB + 8, CHAINS = 0x7400;
constexpr uint32_t KSTACK = 0x80007F00, EXIT_BUFFER = 0x4B4C, EPC = 0x80012340;
constexpr uint32_t SR_PUSHED = 0x40C, CAUSE_IRQ = 0x400;

class ExceptionScene : public KernelCoreRig {
protected:
    void plant_scene()
    {
        poke(0x108, PROCESS);
        poke(PROCESS, TCB);
        poke(0x100, CHAINS);
        poke(0x4B84, KSTACK);
        poke(0x4BF8, EXIT_BUFFER);
        const uint32_t buffer[12] = {STOP, STACK, 0xF0F0, 0x5000, 0x5001, 0x5002, 0x5003,
                                     0x5004, 0x5005, 0x5006, 0x5007, 0x6060};
        for (uint32_t i = 0; i < 12; ++i)
            poke(EXIT_BUFFER + 4 * i, buffer[i]);
        for (uint32_t r = 1; r < 32; ++r)
            ctx.gpr[r] = 0x01010101 * r;
        ctx.hi = 0x4141;
        ctx.lo = 0x4242;
        ctx.cop0[COP0_SR] = SR_PUSHED;
        ctx.cop0[COP0_CAUSE] = CAUSE_IRQ;
        ctx.cop0[COP0_EPC] = EPC;
    }

    // A HandlerRecord at a: next, handler, verifier.
    static void record(uint32_t a, uint32_t next, uint32_t handler, uint32_t verifier)
    {
        poke(a, next);
        poke(a + 4, handler);
        poke(a + 8, verifier);
    }

    // A verifier that ends the exception through the return: the thread resumes intact after the
    // GTE command it was interrupted at.
    void expect_entry_and_return_round_trip()
    {
        constexpr uint32_t V = 0x80008000, AT_GTE = STOP - 4;
        stub(V, Stub{{}, {}, [](const CPUState&) { return RETURN_FROM_EXCEPTION; }, false});
        record(0x7500, 0, 0, V);
        poke(CHAINS, 0x7500);
        poke(AT_GTE, 0x4A000000);
        ctx.cop0[COP0_EPC] = AT_GTE;
        ctx.gpr[29] = STACK;
        const CPUState before = ctx;
        ASSERT_EQ(resume(ENTRY), Outcome::RETURNED);
        for (uint32_t r = 1; r < 32; ++r)
            if (r != 26) {
                EXPECT_EQ(ctx.gpr[r], before.gpr[r]) << "register " << r;
            }
        EXPECT_EQ(ctx.gpr[26], STOP) << "k0 holds the resume PC";
        EXPECT_EQ(ctx.hi, before.hi);
        EXPECT_EQ(ctx.lo, before.lo);
        EXPECT_EQ(ctx.cop0[COP0_SR], 0x403u);
    }
};

} // namespace exception_scene
