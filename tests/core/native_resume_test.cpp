// A native call's return to its caller: the caller goes on at its return label itself when the
// dispatcher would only resume it there, and every run leaves the registers, RAM and clock the
// interpreter leaves for the same code.
#include "interpreter_fixture.h"
#include "test_bios_unit.h"

#include "core/dispatch_trace.h"
#include "core/game_rows.h"
#include "core/records.h"
#include "core/routine_kit.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace mips;

constexpr uint32_t CALLER = 0x80020000;
constexpr uint32_t CALLER_RETURN = 0x80020010;
constexpr uint32_t CALLEE = 0x80020040;
// Interpreted code that calls CALLER, on a page of its own.
constexpr uint32_t OUTER = 0x80021000;
constexpr uint32_t TEXT_OFF = 0x10000;
constexpr uint32_t TEXT_BYTES = 0x20000;
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t STACK = 0x801FFF00;
constexpr uint32_t S1 = 17;

// The caller's last word, the return's delay slot: addiu s1, s1, 0x100.
constexpr uint32_t RETURN_DELAY_SLOT = CALLER_RETURN + 12;
constexpr uint32_t ADD_0x100 = 0x26310100;
constexpr uint32_t ADD_0x200 = 0x26310200;

// addiu sp, sp, -8; sw ra, 0(sp); jal CALLEE; addiu s1, s1, 1
// lw ra, 0(sp); addiu sp, sp, 8; jr ra; addiu s1, s1, 0x100
const uint32_t CALLER_CODE[] = {0x27BDFFF8, 0xAFBF0000, 0x0C000000 | ((CALLEE >> 2) & 0x03FFFFFF), 0x26310001,
                                0x8FBF0000, 0x27BD0008, 0x03E00008, ADD_0x100};
// sw t1, 0x1C(t0); jr ra; addiu s1, s1, 1 (t0 = CALLER: the store lands on the caller's last word)
const uint32_t CALLEE_CODE[] = {0xAD09001C, 0x03E00008, 0x26310001};
// addiu sp, sp, -8; sw ra, 0(sp); jal CALLER; nop; lw ra, 0(sp); addiu sp, sp, 8; jr ra; nop
const uint32_t OUTER_CODE[] = {0x27BDFFF8, 0xAFBF0000, 0x0C000000 | ((CALLER >> 2) & 0x03FFFFFF), NOP,
                               0x8FBF0000, 0x27BD0008, 0x03E00008, NOP};

// Entries of the caller's routine, and of its copy, at its start or its return label.
int s_caller_entries = 0;
int s_copy_entries = 0;

void callee(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALLEE)
    PSX_BLOCK(ctx, CALLEE, 3) {
        if (!rk::sw(ctx, CALLEE, rk::T1, rk::T0, 0x1C))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, rk::mask(rk::S1));
        rk::set(ctx, rk::S1, ctx->gpr[rk::S1] + 1);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

template <int* ENTRIES>
void caller_of(CPUState* ctx)
{
    ++*ENTRIES;
    PSX_ROUTINE(ctx, CALLER)
    PSX_BLOCK(ctx, CALLER, 4) {
        rk::step(ctx, rk::mask(rk::SP));
        rk::set(ctx, rk::SP, ctx->gpr[rk::SP] - 8);
        if (!rk::sw(ctx, CALLER + 4, rk::RA, rk::SP, 0))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, rk::mask(rk::S1));
        rk::set(ctx, rk::S1, ctx->gpr[rk::S1] + 1);
        PSX_CALL_NATIVE(ctx, CALLEE, CALLER_RETURN, callee);
    }
    PSX_RESUME(0x80020010)
    PSX_BLOCK(ctx, CALLER_RETURN, 4) {
        if (!rk::lw(ctx, CALLER_RETURN, rk::RA, rk::SP, 0))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::SP));
        rk::set(ctx, rk::SP, ctx->gpr[rk::SP] + 8);
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, rk::mask(rk::S1));
        rk::set(ctx, rk::S1, ctx->gpr[rk::S1] + 0x100);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

constexpr GuestRoutine caller = caller_of<&s_caller_entries>;
constexpr GuestRoutine caller_copy = caller_of<&s_copy_entries>;

const GameDispatchEntry ROWS[] = {
    {CALLER, 0, 0, 1, caller},
    {CALLER_RETURN, CALLER_RETURN, 0, 1, caller},
    {CALLEE, 0, 1, 1, callee},
    {0, 0, 0, 0, nullptr},
};
// The return label's row names the copy: the caller is not the routine the dispatcher would
// resume there.
const GameDispatchEntry ROWS_RETURN_COPY[] = {
    {CALLER, 0, 0, 1, caller},
    {CALLER_RETURN, CALLER_RETURN, 0, 1, caller_copy},
    {CALLEE, 0, 1, 1, callee},
    {0, 0, 0, 0, nullptr},
};
const GameCodeRange RANGES[] = {{CALLER, sizeof CALLER_CODE}, {CALLEE, sizeof CALLEE_CODE}, {0, 0}};

struct Outcome {
    uint32_t s1, sp, ra;
    uint64_t cycles;
    std::vector<uint8_t> ram;
};

class NativeResumeTest : public InterpreterTest {
protected:
    const GameDispatchEntry* saved_rows = g_game_rows.table;
    const GameCodeRange* saved_ranges = g_game_rows.ranges;
    std::vector<uint8_t> text;

    void SetUp() override
    {
        InterpreterTest::SetUp();
        ASSERT_EQ(psx_bios_activate(&test_bios::BACKEND), 1);
    }

    void TearDown() override
    {
        psx_game_tables_install(saved_rows, saved_ranges);
        dirty_ram_reset_for_boot();
        psx_mem::psx_text_image_reset_for_tests();
        InterpreterTest::TearDown();
    }

    // The code in RAM and the text image; native: the rows installed, else none (the interpreter
    // runs everything).
    void load(bool native, const GameDispatchEntry* rows)
    {
        dirty_ram_reset_for_boot();
        psx_game_tables_install(native ? rows : nullptr, native ? RANGES : nullptr);
        auto put = [](uint32_t at, const uint32_t* words, size_t n) {
            for (size_t i = 0; i < n; ++i)
                put_ram_word((at & psx::RAM_FOLD) + 4 * uint32_t(i), words[i]);
        };
        put(CALLER, CALLER_CODE, std::size(CALLER_CODE));
        put(CALLEE, CALLEE_CODE, std::size(CALLEE_CODE));
        put(OUTER, OUTER_CODE, std::size(OUTER_CODE));
        text.assign(g_psx_ram + TEXT_OFF, g_psx_ram + TEXT_OFF + TEXT_BYTES);
        dirty_ram_register_text_image(TEXT_OFF, text.data(), TEXT_BYTES);
        fntrace_set_game_range(CALLER, 0);
        fntrace_mark_game_started(&ctx);
        dirty_ram_mark_executable_range(OUTER & psx::RAM_FOLD, sizeof OUTER_CODE);
        // The return row checked once, as an earlier dispatch there would have.
        (void)psx_game_text_native_ok(CALLER_RETURN);
        if (!native)
            dirty_ram_mark_executable_range(CALLER & psx::RAM_FOLD, 0x100);
    }

    // Runs from entry until the return to STOP, with t1 the word the callee stores over the
    // caller's last one.
    Outcome run(uint32_t entry, bool native, uint32_t stored_word, const GameDispatchEntry* rows = ROWS,
                uint32_t stack = STACK)
    {
        load(native, rows);
        ctx.gpr[SP] = stack;
        ctx.gpr[RA] = STOP;
        ctx.gpr[S1] = 0;
        ctx.gpr[T0] = CALLER;
        ctx.gpr[T1] = stored_word;
        s_caller_entries = 0;
        s_copy_entries = 0;
        const uint64_t c0 = psx_get_cycle_count();
        psx_dispatch_call(&ctx, entry, STOP);
        return {ctx.gpr[S1], ctx.gpr[SP], ctx.gpr[RA], psx_get_cycle_count() - c0,
                std::vector<uint8_t>(g_psx_ram, g_psx_ram + psx::RAM_SIZE)};
    }
};

TEST_F(NativeResumeTest, TheCallerGoesOnAtItsReturnOnlyWhereTheDispatcherWouldJustResumeIt)
{
    struct Case {
        const char* name;
        uint32_t entry;
        uint32_t stored_word;
        uint32_t s1;
        int caller_entries;
        const GameDispatchEntry* rows = ROWS;
        int copy_entries = 0;
    };
    const Case cases[] = {
        // Entered by the dispatcher: the callee's return is resumed in place.
        {"dispatched", CALLER, ADD_0x100, 0x102, 1},
        // The callee changed the caller's code after the call: the interpreter runs the rest.
        {"caller's code changed", CALLER, ADD_0x200, 0x202, 1},
        // Entered from interpreted code: the caller leaves at the return, the dispatcher resumes it.
        {"entered by the interpreter", OUTER, ADD_0x100, 0x102, 2},
        // A later table gives the return label another routine: the caller leaves, the
        // dispatcher runs that routine there (the site's earlier answer is not used).
        {"return row of another routine", CALLER, ADD_0x100, 0x102, 1, ROWS_RETURN_COPY, 1},
        {"first table again", CALLER, ADD_0x100, 0x102, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t interpreted_before = g_dirty_ram_insns_run;
        const Outcome native = run(c.entry, true, c.stored_word, c.rows);
        const uint64_t interpreted = g_dirty_ram_insns_run - interpreted_before;
        EXPECT_EQ(s_caller_entries, c.caller_entries);
        EXPECT_EQ(s_copy_entries, c.copy_entries);
        EXPECT_EQ(ctx.pc, 0u);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        EXPECT_EQ(g_psx_resume_owner.local, 0);
        EXPECT_EQ(native.s1, c.s1);
        EXPECT_EQ(ram_word(RETURN_DELAY_SLOT & psx::RAM_FOLD), c.stored_word);
        if (c.entry == CALLER && c.stored_word == ADD_0x100)
            EXPECT_EQ(interpreted, 0u);
        else
            EXPECT_GT(interpreted, 0u);
        const Outcome reference = run(c.entry, false, c.stored_word);
        EXPECT_EQ(native.s1, reference.s1);
        EXPECT_EQ(native.sp, reference.sp);
        EXPECT_EQ(native.ra, reference.ra);
        EXPECT_EQ(native.cycles, reference.cycles);
        EXPECT_TRUE(native.ram == reference.ram);
    }
}

// The host polls of the entry checks: the dispatches recorded when each came.
std::vector<uint64_t> s_polls;
void note_poll() { s_polls.push_back(g_disp_tail_seq); }

// What the dispatcher records of a dispatch and of its entry's interrupt check.
struct Records {
    std::vector<uint64_t> polls;
    uint64_t tail_seq, spdom_seq, irq_entry, irq_fast_none;
    uint32_t irq_maintenance;
    std::vector<DispatchTailRecord> tail;
    std::vector<StackDomainRecord> spdom;
    uint32_t spdom_prev_sp;
    Outcome outcome;
};

bool same_records(const Records& a, const Records& b)
{
    auto same_tail = [](const DispatchTailRecord& x, const DispatchTailRecord& y) {
        return x.cycle == y.cycle && x.pc == y.pc && x.ra == y.ra && x.sp == y.sp;
    };
    auto same_spdom = [](const StackDomainRecord& x, const StackDomainRecord& y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    return a.polls == b.polls && a.tail_seq == b.tail_seq && a.spdom_seq == b.spdom_seq && a.irq_entry == b.irq_entry &&
           a.irq_fast_none == b.irq_fast_none && a.irq_maintenance == b.irq_maintenance &&
           std::equal(a.tail.begin(), a.tail.end(), b.tail.begin(), b.tail.end(), same_tail) &&
           std::equal(a.spdom.begin(), a.spdom.end(), b.spdom.begin(), b.spdom.end(), same_spdom) &&
           a.spdom_prev_sp == b.spdom_prev_sp && a.outcome.s1 == b.outcome.s1 && a.outcome.sp == b.outcome.sp &&
           a.outcome.ra == b.outcome.ra && a.outcome.cycles == b.outcome.cycles && a.outcome.ram == b.outcome.ram;
}

class NativeResumeRecordsTest : public NativeResumeTest {
protected:
    // A run from the caller's start with the poll counter, the interrupt lines and the stack
    // given; every other record starts from the same state.
    Records run_recorded(const GameDispatchEntry* rows, uint32_t maintenance, uint32_t pending, uint32_t stack)
    {
        g_disp_tail_seq = 0;
        std::memset(g_disp_tail, 0, sizeof g_disp_tail);
        g_spdom_seq = 0;
        std::memset(g_spdom_ring, 0, sizeof g_spdom_ring);
        g_dispatch_trace.spdom_prev_sp = STACK;
        g_irq_fast_maintenance = maintenance;
        ctx.cop0[COP0_SR] &= ~1u; // interrupts off: a pending line is checked, never taken
        i_stat = pending;
        i_mask = pending;
        const uint64_t entry0 = g_irq_path_entry, fast0 = g_irq_path_fast_none;
        Records r;
        const uint64_t c0 = psx_get_cycle_count();
        s_polls.clear();
        void (*const saved_poll)() = g_diagnostics_hooks.debug_poll;
        g_diagnostics_hooks.debug_poll = note_poll;
        r.outcome = run(CALLER, true, ADD_0x100, rows, stack);
        g_diagnostics_hooks.debug_poll = saved_poll;
        r.polls = s_polls;
        i_stat = 0;
        i_mask = 0;
        r.tail_seq = g_disp_tail_seq;
        r.spdom_seq = g_spdom_seq;
        r.irq_entry = g_irq_path_entry - entry0;
        r.irq_fast_none = g_irq_path_fast_none - fast0;
        r.irq_maintenance = g_irq_fast_maintenance - maintenance;
        r.tail.assign(g_disp_tail, g_disp_tail + std::min<uint64_t>(g_disp_tail_seq, DISPATCH_TAIL_SIZE));
        r.spdom.assign(g_spdom_ring, g_spdom_ring + std::min<uint64_t>(g_spdom_seq, STACK_DOMAIN_RING_SIZE));
        // Cycles from the run's start.
        for (DispatchTailRecord& t : r.tail)
            t.cycle -= c0;
        for (StackDomainRecord& t : r.spdom)
            t.cycle -= c0;
        r.spdom_prev_sp = g_dispatch_trace.spdom_prev_sp;
        return r;
    }
};

// The return resumed in place leaves the records the dispatcher leaves when it resumes the same
// code there (the copy named by the other table's return row): the dispatch ring, the stack
// switches, the entry checks' counters and host polls, with the host poll due at each check in
// turn, a pending line the check looks at, and a stack switch noted at the return itself.
TEST_F(NativeResumeRecordsTest, TheResumeInPlaceRecordsWhatTheDispatchersResumeRecords)
{
    struct Case {
        const char* name;
        uint32_t pending;
        uint32_t stack;
    };
    // 0x801F0004 - 8 lies in the 64 KB domain below the caller's entry stack.
    bool polled_at_return = false;
    const Case cases[] = {{"plain", 0, STACK}, {"line pending", 1, STACK}, {"stack switch at the return", 0, 0x801F0004}};
    for (const Case& c : cases) {
        for (uint32_t before_poll = 0; before_poll < 8; ++before_poll) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(before_poll);
            const uint32_t maintenance = (PSX_IRQ_POLL_PERIOD_MASK - before_poll) & PSX_IRQ_POLL_PERIOD_MASK;
            const Records in_place = run_recorded(ROWS, maintenance, c.pending, c.stack);
            EXPECT_EQ(s_caller_entries, 1);
            EXPECT_EQ(s_copy_entries, 0);
            const Records dispatched = run_recorded(ROWS_RETURN_COPY, maintenance, c.pending, c.stack);
            EXPECT_EQ(s_copy_entries, 1);
            EXPECT_TRUE(same_records(in_place, dispatched));
            EXPECT_GE(in_place.tail_seq, 2u);
            EXPECT_EQ(in_place.tail.back().pc, CALLER_RETURN);
            EXPECT_EQ(in_place.spdom_seq, c.stack != STACK ? 1u : 0u);
            polled_at_return |= in_place.polls == std::vector<uint64_t>{2};
        }
    }
    EXPECT_TRUE(polled_at_return);
}

void empty_body(CPUState*) {}

// At a return address whose re-entry the RAM-code dispatcher counts the caller always leaves,
// with nothing recorded; a row beside it is resumed in place.
TEST_F(NativeResumeTest, NoResumeInPlaceWhereTheRamCodeDispatcherCountsTheEntry)
{
    constexpr uint32_t HOT = DIRTY_HOT_CALL_PC;
    constexpr uint32_t PLAIN = HOT + 0x10;
    constexpr uint32_t IMAGE_OFF = 0x40000, IMAGE_BYTES = 0x10000;
    const GameDispatchEntry rows[] = {
        {HOT, HOT, 0, 1, empty_body}, {PLAIN, PLAIN, 0, 1, empty_body}, {0, 0, 0, 0, nullptr}};
    const GameCodeRange ranges[] = {{HOT, 0x20}, {0, 0}};
    // A run first, whose dispatches read the dispatcher's switches.
    run(CALLER, true, ADD_0x100);
    dirty_ram_reset_for_boot();
    psx_game_tables_install(rows, ranges);
    text.assign(g_psx_ram + IMAGE_OFF, g_psx_ram + IMAGE_OFF + IMAGE_BYTES);
    dirty_ram_register_text_image(IMAGE_OFF, text.data(), IMAGE_BYTES);
    fntrace_set_game_range(HOT, 0);
    fntrace_mark_game_started(&ctx);
    const PsxResumeOwner owner = g_psx_resume_owner;
    g_psx_resume_owner = {1, 0};
    for (const auto& [address, resumed] : {std::pair{HOT, 0}, std::pair{PLAIN, 1}}) {
        SCOPED_TRACE(address);
        ASSERT_EQ(psx_game_text_native_ok(address), 1);
        PsxReturnSite site{0, -1, nullptr};
        const uint64_t records = g_disp_tail_seq;
        ctx.pc = address;
        EXPECT_EQ(psx_native_resume(&ctx, &site, address, empty_body), resumed);
        EXPECT_EQ(g_disp_tail_seq - records, uint64_t(resumed));
        EXPECT_EQ(ctx.pc, resumed ? 0u : address);
    }
    g_psx_resume_owner = owner;
}

} // namespace
