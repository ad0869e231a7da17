// The kit's steps and loads in a routine body (which skip the scoreboard's work while it is
// known to be calm) against the clock's own step and load, over random instruction mixes: the
// same cycles and the same scoreboard after every instruction.
#include "runtime_fixture.h"

#include "core/routine_kit.h"

#include <array>
#include <random>
#include <vector>

namespace {

constexpr uint32_t BLOCK_PC = 0x80010000;
constexpr uint32_t DATA = 0x80001000;
constexpr uint32_t SCRATCH_DATA = 0x1F800100;
// Neither base register is in REGS, so no random load can overwrite an address. Registers 8 and 9
// are in it although they feed the multiply, so a load may change its operand and with it the
// latency.
constexpr uint32_t BASE = rk::SP;
constexpr uint32_t SCRATCH_BASE = rk::A0;
constexpr std::array<uint32_t, 6> REGS = {0, 2, 8, 9, 16, 31};

enum class Kind { Step, Word, Half, Byte, MultiplyThenLo };

struct Op {
    Kind kind;
    uint32_t reg;
    // Used by Step only; the loads and the multiply name their own registers.
    uint32_t mask;
    bool scratch; // a load from the scratchpad (the out-of-line load) instead of RAM
};

// What must agree after each instruction: the clock and the load scoreboard. Register values
// aren't compared.
struct Seen {
    uint64_t cycles;
    std::array<uint8_t, 33> credit;
    uint8_t wait, last, pending;
    uint32_t latency;
    bool operator==(const Seen&) const = default;
};

Seen seen(const CPUState& c)
{
    Seen s{psx_get_cycle_count(), {}, uint8_t(c.ld_wait_reg), uint8_t(c.ld_last_reg), uint8_t(c.ld_pending_reg),
           c.ld_pending_latency};
    for (size_t i = 0; i < s.credit.size(); ++i)
        s.credit[i] = uint8_t(c.ld_credit[i]);
    return s;
}

class RoutineStepsTest : public RuntimeTest {
protected:
    // Both ways of running must begin from one and the same state, or their clocks couldn't be
    // compared. The load fields need LD_NO_REG because the 0 left by memset is itself a register
    // number.
    void fresh()
    {
        psx_cycles_reset_for_boot();
        psx_icache_reset();
        std::memset(&ctx, 0, sizeof ctx);
        ctx.ld_pending_reg = LD_NO_REG;
        ctx.ld_last_reg = LD_NO_REG;
        ctx.gpr[BASE] = DATA;
        ctx.gpr[SCRATCH_BASE] = SCRATCH_DATA;
        ctx.gpr[8] = 7;
        ctx.gpr[9] = 3;
        // Puts the next service far ahead, so that it doesn't fall among the ops.
        settle();
    }

    static uint32_t base(const Op& op) { return op.scratch ? SCRATCH_BASE : BASE; }
    static uint32_t address(const Op& op) { return op.scratch ? SCRATCH_DATA : DATA; }

    // The clock's own forms of each instruction.
    void reference(const Op& op)
    {
        switch (op.kind) {
        case Kind::Step:
            rk::advance(&ctx);
            psx_cyc_step(&ctx, op.mask);
            break;
        case Kind::Word:
            rk::advance(&ctx);
            rk::set(&ctx, op.reg, psx_cyc_load_word(&ctx, address(op), op.reg, rk::mask(base(op))));
            break;
        case Kind::Half:
            rk::advance(&ctx);
            rk::set(&ctx, op.reg, psx_cyc_load_half(&ctx, address(op), op.reg, rk::mask(base(op))));
            break;
        case Kind::Byte:
            rk::advance(&ctx);
            rk::set(&ctx, op.reg, psx_cyc_load_byte(&ctx, address(op), op.reg, rk::mask(base(op))) & 0xFF);
            break;
        case Kind::MultiplyThenLo:
            rk::advance(&ctx);
            // Two instructions in one op: the multiply reads 8 and 9 and sets a latency from
            // register 8, the stall waits it out, and a second advance and step stand for the move
            // from lo.
            psx_cyc_step(&ctx, rk::mask(8, 9));
            psx_muldiv_set(&ctx, psx_mult_latency_s(int32_t(ctx.gpr[8])));
            psx_muldiv_stall(&ctx);
            rk::advance(&ctx);
            psx_cyc_step(&ctx, rk::mask(op.reg));
            rk::set(&ctx, op.reg, ctx.lo);
            break;
        }
    }

    // The pc must be the op's own address, as lw and lh take it; run keeps it in step. A failed
    // ASSERT here leaves only this method, while run goes on.
    void kit(const Op& op, uint32_t pc)
    {
        switch (op.kind) {
        case Kind::Step:
            rk::step(&ctx, op.mask);
            break;
        case Kind::Word:
            ASSERT_TRUE(rk::lw(&ctx, pc, op.reg, base(op), 0));
            break;
        case Kind::Half:
            ASSERT_TRUE(rk::lh(&ctx, pc, op.reg, base(op), 0, false));
            break;
        case Kind::Byte:
            rk::lb(&ctx, op.reg, base(op), 0, false);
            break;
        case Kind::MultiplyThenLo:
            rk::mult(&ctx, 8, 9);
            rk::mflo(&ctx, op.reg);
            break;
        }
    }

    // Runs the prefix by the clock's own forms, enters a body and runs the ops one way.
    std::vector<Seen> run(const std::vector<Op>& prefix, const std::vector<Op>& ops, bool by_kit)
    {
        fresh();
        // Raised by hand for the run and set back to 0 at its end, so that the next run starts
        // level.
        ++g_psx_cyc_bb_defer;
        // The prefix has the 64 words just below BLOCK_PC, from 0x8000FF00.
        rk::block_start(&ctx, BLOCK_PC - 4 * 64, 64);
        for (const Op& op : prefix)
            reference(op);
        // Entered only after the prefix, so the body has to pick up a scoreboard on which a load
        // may still be pending. The prefix uses the clock's forms both ways, so a difference can
        // come only from the body.
        rk::enter(&ctx);
        rk::block_start(&ctx, BLOCK_PC, 64);
        std::vector<Seen> out;
        uint32_t pc = BLOCK_PC;
        for (const Op& op : ops) {
            if (by_kit)
                kit(op, pc);
            else
                reference(op);
            // A multiply with its move fills two words. Even 24 of them, the longest mix, take 48
            // of the block's 64.
            pc += op.kind == Kind::MultiplyThenLo ? 8 : 4;
            out.push_back(seen(ctx));
        }
        g_psx_cyc_bb_defer = 0;
        return out;
    }
};

TEST_F(RoutineStepsTest, KitMatchesTheClockOverRandomMixes)
{
    // The fixed seed makes a failing sequence number repeatable.
    std::mt19937 rng(1234);
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    auto random_op = [&] {
        Op op{};
        // Of 11 equal chances, 5 give a step, 3 a word load and one each the other kinds.
        const uint32_t k = pick(11);
        op.kind = k < 5 ? Kind::Step
                  : k < 8 ? Kind::Word
                  : k < 9 ? Kind::Half
                  : k < 10 ? Kind::Byte
                           : Kind::MultiplyThenLo;
        op.reg = REGS[pick(REGS.size())];
        op.scratch = pick(8) == 0;
        for (uint32_t r : REGS)
            if (pick(4) == 0)
                op.mask |= 1u << r;
        return op;
    };
    const int delay_switch = g_psx_load_delay_switch;
    for (int sequence = 0; sequence < 300; ++sequence) {
        // Every tenth sequence runs with the load delay off.
        g_psx_load_delay_switch = sequence % 10 == 9 ? 0 : 1;
        std::vector<Op> prefix(pick(4)), ops(1 + pick(24));
        for (Op& op : prefix)
            op = random_op();
        for (Op& op : ops)
            op = random_op();
        // The same ops go both ways and run starts afresh each time, so only the way of running
        // differs.
        const std::vector<Seen> want = run(prefix, ops, false), got = run(prefix, ops, true);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_TRUE(got[i] == want[i]) << "sequence " << sequence << ", instruction " << i << ": cycles "
                                           << got[i].cycles << " against " << want[i].cycles << ", wait "
                                           << int(got[i].wait) << "/" << int(want[i].wait) << ", last "
                                           << int(got[i].last) << "/" << int(want[i].last) << ", pending "
                                           << int(got[i].pending) << "/" << int(want[i].pending);
    }
    g_psx_load_delay_switch = delay_switch;
}

constexpr uint32_t CALLEE_PC = 0x80020000;

// A callee whose first steps name registers a caller's load may still be waiting on.
void callee(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALLEE_PC)
    PSX_BLOCK(ctx, CALLEE_PC, 4) {
        rk::step(ctx, rk::mask(9));
        rk::step(ctx, rk::mask(8, 16));
        rk::step(ctx, rk::mask(31));
        rk::step(ctx, 0);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

// A callee called by name takes its caller's step state at its entry: it runs as it does when it
// works the state out itself, after any mix of steps and loads in its caller's last block.
TEST_F(RoutineStepsTest, ACalleeCalledByNameTakesItsCallersState)
{
    std::mt19937 rng(99);
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    for (int sequence = 0; sequence < 200; ++sequence) {
        std::vector<Op> ops(1 + pick(6));
        for (Op& op : ops) {
            // Each of these kinds is a single instruction, which is why pc can move by 4 every
            // time below.
            const uint32_t k = pick(3);
            op.kind = k == 0 ? Kind::Step : k == 1 ? Kind::Word : Kind::Half;
            op.reg = REGS[pick(REGS.size())];
            op.mask = pick(2) ? rk::mask(REGS[pick(REGS.size())]) : 0;
            op.scratch = pick(8) == 0;
        }
        auto run_call = [&](bool by_name) {
            fresh();
            ctx.gpr[rk::RA] = BLOCK_PC + 0x100;
            rk::enter(&ctx);
            rk::block_start(&ctx, BLOCK_PC, 64);
            uint32_t pc = BLOCK_PC;
            for (const Op& op : ops) {
                kit(op, pc);
                pc += 4;
            }
            // Ends the caller's block towards the callee, ahead of either way of entering it.
            // call_routine then hands the step state on, while the plain call leaves callee to
            // work it out.
            psx_block_end(&ctx, CALLEE_PC);
            if (by_name)
                rk::call_routine(&ctx, callee);
            else
                callee(&ctx);
            const Seen after = seen(ctx);
            g_psx_cyc_bb_defer = 0;
            return after;
        };
        const Seen worked_out = run_call(false), handed = run_call(true);
        ASSERT_TRUE(handed == worked_out) << "sequence " << sequence << ": cycles " << handed.cycles << " against "
                                          << worked_out.cycles << ", wait " << int(handed.wait) << "/"
                                          << int(worked_out.wait) << ", last " << int(handed.last) << "/"
                                          << int(worked_out.last);
    }
}

// A mode that makes each charge exact, turned on in the body, is honoured from the next step.
TEST_F(RoutineStepsTest, ExactModeTurnedOnInABodyIsHonoured)
{
    fresh();
    rk::enter(&ctx);
    rk::block_start(&ctx, BLOCK_PC, 8);
    rk::step(&ctx, 0);
    // Shows that the quick path is in use; otherwise the check on the batch below would prove
    // nothing.
    EXPECT_EQ(g_psx_step_calm, STEP_CALM);
    const uint32_t batch = g_psx_cyc_batch;
    setenv("PSX_EVENT_STEP_CONSERVATIVE", "1", 1);
    // Setting the variable isn't enough: this call takes it up in the middle of the body. TearDown
    // in RuntimeTest removes both the variable and the mode.
    psx_event_step_conservative_env_init();
    rk::step(&ctx, 0);
    EXPECT_EQ(g_psx_cyc_batch, batch) << "the cycle goes to the clock, not the batch";
    g_psx_cyc_bb_defer = 0;
}

} // namespace
