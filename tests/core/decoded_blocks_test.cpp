// Decoded blocks of RAM code: self-modifying code runs the bytes now in RAM, and the decoded
// path agrees with the plain one instruction by instruction on the benchmark workloads.
#include "guest_program.h"
#include "interpreter_fixture.h"
#include "interpreter_workloads.h"
#include "test_bios_unit.h"

#include "core/env_switches.h"
#include "devices/devices.h"
#include "gpu/widescreen.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace mips;
using namespace interp_workloads;

constexpr uint32_t CODE = 0x80100000;
constexpr uint32_t CODE_OFF = 0x100000;
constexpr uint32_t KERNEL_CODE = 0x8000F000;
constexpr uint32_t KERNEL_OFF = 0xF000;
constexpr uint32_t OP_ADDIU = 0x09, OP_LUI = 0x0F, OP_ORI = 0x0D, OP_SW = 0x2B, OP_BEQ = 0x04, OP_J = 0x02;
constexpr uint32_t F_JR = 0x08;
// Interrupt line 2 (CD-ROM), which nothing here raises or acknowledges.
constexpr uint32_t IRQ_LINE = 1u << 2;

uint32_t set_v0(uint32_t v) { return i_type(OP_ADDIU, 0, V0, v); }
const uint32_t OLD = set_v0(1), NEW = set_v0(2);
const uint32_t RETURN = r_type(F_JR, RA, 0, 0);

void put(uint32_t offset, const std::vector<uint32_t>& words)
{
    std::memcpy(g_psx_ram + offset, words.data(), 4 * words.size());
}

// t1 = NEW; t0 = base.
std::vector<uint32_t> load_new(uint32_t base)
{
    return {i_type(OP_LUI, 0, T0, base >> 16), i_type(OP_ORI, T0, T0, base & 0xFFFF), i_type(OP_LUI, 0, T1, NEW >> 16),
            i_type(OP_ORI, T1, T1, NEW & 0xFFFF)};
}

class DecodedBlocksTest : public InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        interp_blocks_enable(true);
        ctx.gpr[SP] = WORKLOAD_STACK;
    }

    void TearDown() override
    {
        interp_blocks_enable(true);
        g_interp_step_observer = nullptr;
        InterpreterTest::TearDown();
    }

    // Dispatches from pc until the guest returns to address 0.
    void run_from(uint32_t pc)
    {
        ctx.gpr[RA] = 0;
        for (int guard = 0; pc != 0 && guard < 1000; ++guard) {
            ASSERT_EQ(dirty_ram_dispatch(&ctx, pc, 0), 1) << std::hex << pc;
            pc = ctx.pc;
        }
        ASSERT_EQ(pc, 0u);
    }
};

struct SmcCase {
    const char* name;
    // Writes the program; returns the entry the test primes (runs once first) or 0.
    std::function<uint32_t()> write;
    // Between the priming run and the checked run.
    std::function<void()> between;
    uint32_t entry;
};

const SmcCase SMC_CASES[] = {
    {"store into the running block",
     [] {
         std::vector<uint32_t> code = load_new(CODE);
         code.insert(code.end(), {i_type(OP_SW, T0, T1, 7 * 4), NOP, NOP, OLD, RETURN, NOP});
         put(CODE_OFF, code);
         return 0u;
     },
     [] {}, CODE},
    {"DMA into a decoded block",
     [] {
         put(CODE_OFF, {NOP, OLD, RETURN, NOP});
         return CODE;
     },
     [] {
         // As a DMA channel writes RAM: through the bus, then the range marked as code.
         ++g_dma_exec_depth;
         psx_write_word(CODE + 4, NEW);
         --g_dma_exec_depth;
         dirty_ram_mark_executable_range(CODE_OFF + 4, 4);
     },
     CODE},
    {"store into the next block",
     [] {
         std::vector<uint32_t> code = load_new(CODE);
         code.insert(code.end(), {i_type(OP_SW, T0, T1, 9 * 4), i_type(OP_BEQ, 0, 0, 2), NOP, NOP, NOP, OLD, RETURN, NOP});
         put(CODE_OFF, code);
         return CODE + 8 * 4;
     },
     [] {}, CODE},
    {"RAM written around the bus",
     [] {
         put(CODE_OFF, {NOP, NOP, OLD, RETURN, NOP});
         return CODE;
     },
     [] { put(CODE_OFF + 8, {NEW}); }, CODE},
    {"store into a kernel page",
     [] {
         put(KERNEL_OFF, {OLD, RETURN, NOP});
         std::vector<uint32_t> code = load_new(KERNEL_CODE);
         code.insert(code.end(), {i_type(OP_SW, T0, T1, 0), j_type(OP_J, KERNEL_CODE), NOP});
         put(CODE_OFF, code);
         // A bus store makes the kernel page dirty, so its code may be dispatched.
         psx_write_word(KERNEL_CODE + 8, NOP);
         return KERNEL_CODE;
     },
     [] {}, CODE},
};

TEST_F(DecodedBlocksTest, SelfModifiedCodeRunsTheNewBytes)
{
    for (bool blocks : {true, false}) {
        for (const SmcCase& c : SMC_CASES) {
            SCOPED_TRACE(std::string(c.name) + (blocks ? " (decoded)" : " (plain)"));
            memory_init(bios_path().c_str());
            interp_blocks_enable(blocks);
            uint32_t prime = c.write();
            if (prime != 0) {
                run_from(prime);
                EXPECT_EQ(ctx.gpr[V0], 1u);
            }
            c.between();
            ctx.gpr[V0] = 0;
            run_from(c.entry);
            EXPECT_EQ(ctx.gpr[V0], 2u);
        }
    }
}

// Interpreted text falling through into an intact routine entry at a block's end hands back to
// the routine there, as the plain path does at every instruction; so does a branch to it, also
// once the routine's own code has run interpreted while it was changed.
TEST_F(DecodedBlocksTest, RoutineEntriesAfterABlockHandBack)
{
    constexpr uint32_t TEXT_OFF = 0x10000, ENTRY = 0x80010100, INCREMENTS = 0x800100F0, BRANCHES = 0x800100C0;
    const uint32_t inc = i_type(OP_ADDIU, V0, V0, 1);
    std::vector<uint32_t> text(0x80, NOP);
    auto at = [&](uint32_t pc) -> uint32_t& { return text[(pc & 0xFFFF) / 4]; };
    for (uint32_t i = 0; i < 4; ++i)
        at(INCREMENTS + 4 * i) = inc;
    // inc; beq zero, zero, ENTRY; inc (the slot)
    at(BRANCHES) = inc;
    at(BRANCHES + 4) = i_type(OP_BEQ, 0, 0, (ENTRY - (BRANCHES + 8)) / 4);
    at(BRANCHES + 8) = inc;
    // The routine's guest code: jr ra; nop.
    at(ENTRY) = RETURN;
    put(TEXT_OFF, text);
    std::vector<uint8_t> image(4 * text.size());
    std::memcpy(image.data(), text.data(), image.size());
    dirty_ram_register_text_image(TEXT_OFF, image.data(), uint32_t(image.size()));
    // Every page above the kernel is interpreted, the routine's own bytes compared with the image.
    setenv("PSX_FORCE_INTERP", "1", 1);
    platform::env_reset_for_tests();
    auto run = [&](uint32_t from, uint32_t increments, uint32_t entered) {
        test_bios::hits[test_bios::H_TERMINAL] = 0;
        ctx.gpr[V0] = 0;
        ctx.gpr[RA] = 0;
        const uint64_t handoffs = g_dirty_ram_native_handoffs;
        EXPECT_EQ(dirty_ram_dispatch(&ctx, from, 0), 1);
        EXPECT_EQ(ctx.gpr[V0], increments);
        EXPECT_EQ(test_bios::hits[test_bios::H_TERMINAL], entered);
        EXPECT_EQ(g_dirty_ram_native_handoffs, handoffs + entered);
    };
    for (bool blocks : {true, false}) {
        SCOPED_TRACE(blocks ? "decoded" : "plain");
        interp_blocks_enable(blocks);
        run(INCREMENTS, 4, 1);
        run(BRANCHES, 2, 1);
        // Changed, the routine runs as guest code; restored, it is entered again.
        psx_write_word(ENTRY + 8, inc);
        run(BRANCHES, 2, 0);
        psx_write_word(ENTRY + 8, NOP);
        run(BRANCHES, 2, 1);
    }
    unsetenv("PSX_FORCE_INTERP");
    platform::env_reset_for_tests();
    psx_mem::psx_text_image_reset_for_tests();
}

// One executed instruction as the step observer saw it.
struct Step {
    uint32_t pc;
    uint64_t cycle;
    uint64_t stores;
    uint32_t regs; // hash of the general registers, hi and lo
    // Since the run began: interrupt checks recorded, quiet passes, instructions counted.
    uint64_t checks;
    uint32_t passes;
    uint64_t insns;
    bool operator==(const Step&) const = default;
};

std::vector<Step>* s_trace = nullptr;
Step s_base{};

uint32_t hash_regs(const CPUState* ctx)
{
    uint32_t h = 2166136261u;
    auto mix = [&](uint32_t v) { h = (h ^ v) * 16777619u; };
    for (uint32_t r : ctx->gpr)
        mix(r);
    mix(ctx->hi);
    mix(ctx->lo);
    return h;
}

void record_step(const CPUState* ctx, uint32_t pc)
{
    s_trace->push_back({pc, psx_get_cycle_count(), g_guest_store_count, hash_regs(ctx),
                        psx_interrupt_total_checks() - s_base.checks, psx_interrupt_fast_maintenance() - s_base.passes,
                        g_dirty_ram_insns_run - s_base.insns});
}

struct LockstepRun {
    std::vector<Step> trace;
    std::vector<uint8_t> ram;
    CPUState end;
    Step last; // the counters at the end, as a step records them
    std::vector<uint32_t> marks; // executed-code and dispatch bitmaps at the end
};

// Workload, instruction cache on, an interrupt line pending (masked in, refused by SR) so that
// every control transfer takes the general check rather than its quiet pass.
class DecodedBlocksLockstep : public DecodedBlocksTest,
                              public testing::WithParamInterface<std::tuple<int, bool, bool>> {
protected:
    // observe: record every step (the runner then takes its observed path).
    LockstepRun run(const std::vector<uint8_t>& image, bool blocks, bool icache, bool pending, bool observe = true)
    {
        setenv("PSX_ICACHE", icache ? "1" : "0", 1);
        psx_icache_switch_reset();
        memory_init(bios_path().c_str());
        psx_cycles_reset_for_boot();
        interrupts_init();
        timers_init();
        psx_icache_reset();
        dirty_ram_ld_delay_discard();
        dirty_ram_run_reset_for_tests();
        g_guest_store_count = 0;
        std::memset(&ctx, 0, sizeof ctx);
        SetUpAccessors();
        ctx.gpr[SP] = WORKLOAD_STACK;
        std::memcpy(g_psx_ram + (WORKLOAD_LOAD & 0x1FFFFF), image.data(), image.size());
        interp_blocks_enable(blocks);
        if (pending) {
            i_mask |= IRQ_LINE;
            i_stat |= IRQ_LINE;
        }
        LockstepRun out;
        s_base = {0, 0, 0, 0, psx_interrupt_total_checks(), psx_interrupt_fast_maintenance(), g_dirty_ram_insns_run};
        s_trace = &out.trace;
        g_interp_step_observer = observe ? record_step : nullptr;
        run_from(WORKLOAD_LOAD);
        g_interp_step_observer = nullptr;
        record_step(&ctx, 0);
        out.last = out.trace.back();
        out.trace.pop_back();
        s_trace = nullptr;
        i_mask &= ~IRQ_LINE;
        i_stat &= ~IRQ_LINE;
        out.ram.assign(g_psx_ram, g_psx_ram + 2 * 1024 * 1024);
        for (const auto* bitmap : {&g_dirty_ram_exec_pc_bitmap, &g_dirty_ram_dispatch_pc_bitmap})
            out.marks.insert(out.marks.end(), std::begin(*bitmap), std::end(*bitmap));
        out.marks.insert(out.marks.end(), std::begin(g_dirty_ram_exec_page_bitmap), std::end(g_dirty_ram_exec_page_bitmap));
        out.end = ctx;
        return out;
    }

    void SetUpAccessors()
    {
        ctx.ld_pending_reg = LD_NO_REG;
        ctx.ld_last_reg = LD_NO_REG;
        ctx.read_word = psx_read_word;
        ctx.write_word = psx_write_word;
        ctx.read_half = psx_read_half;
        ctx.write_half = psx_write_half;
        ctx.read_byte = psx_read_byte;
        ctx.write_byte = psx_write_byte;
    }
};

TEST_P(DecodedBlocksLockstep, DecodedAndPlainPathsAgreeStepByStep)
{
    const Workload& w = ALL[std::get<0>(GetParam())];
    const bool icache = std::get<1>(GetParam());
    const bool pending = std::get<2>(GetParam());
    std::string log;
    std::vector<uint8_t> image = guest_program::build(std::string(w.name) + ".c", w.source, WORKLOAD_LOAD, &log);
    ASSERT_FALSE(image.empty()) << log;
    LockstepRun plain = run(image, false, icache, pending);
    LockstepRun decoded = run(image, true, icache, pending);
    ASSERT_GT(plain.trace.size(), 10000u);
    ASSERT_EQ(decoded.trace.size(), plain.trace.size());
    for (size_t i = 0; i < plain.trace.size(); ++i) {
        const Step &p = plain.trace[i], &d = decoded.trace[i];
        ASSERT_TRUE(p == d) << "step " << i << " pc " << std::hex << p.pc << "/" << d.pc << std::dec << " cycle "
                            << p.cycle << "/" << d.cycle << " stores " << p.stores << "/" << d.stores << " checks "
                            << p.checks << "/" << d.checks << " passes " << p.passes << "/" << d.passes << " insns " << p.insns
                            << "/" << d.insns;
    }
    // The same decoded run unobserved, which takes the runner's other path, ends where the plain one does;
    // so does it with a widescreen hook live (no sites: the records it may change go to the executor).
    LockstepRun unobserved = run(image, true, icache, pending, false);
    ws_interp_hooks_set(WS_HOOKS_CULL_SITES, true);
    LockstepRun hooked = run(image, true, icache, pending, false);
    ws_interp_hooks_set(WS_HOOKS_CULL_SITES, false);
    for (const LockstepRun* r : {&decoded, &unobserved, &hooked}) {
        EXPECT_TRUE(plain.ram == r->ram);
        EXPECT_TRUE(plain.marks == r->marks);
        EXPECT_EQ(std::memcmp(&plain.end, &r->end, CPU_STATE_ARCH_BYTES), 0);
        EXPECT_EQ(std::memcmp(plain.end.ld_credit, r->end.ld_credit, offsetof(CPUState, ld_pending_latency) + 4 -
                                                                         offsetof(CPUState, ld_credit)),
                  0);
        EXPECT_TRUE(plain.last == r->last) << "cycle " << plain.last.cycle << "/" << r->last.cycle << " checks "
                                           << plain.last.checks << "/" << r->last.checks << " insns "
                                           << plain.last.insns << "/" << r->last.insns;
    }
}

INSTANTIATE_TEST_SUITE_P(Workloads, DecodedBlocksLockstep,
                         testing::Combine(testing::Range(0, int(std::size(ALL))), testing::Bool(), testing::Bool()));

} // namespace
