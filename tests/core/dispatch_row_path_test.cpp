// The dispatch loop's in-place path for an intact game row and a native call's resume at its
// return make what the loop's full path makes: the same dispatch records, interrupt-check
// counters, registers, RAM and clock. The full path is forced by a BIOS-call hook that never
// takes a call (the loop asks it at every PC, and only this runtime's own hook is known to pass).
#include "interpreter_fixture.h"
#include "test_bios_unit.h"

#include "core/call_chain.h"

#include "core/game_rows.h"
#include "core/routine_kit.h"

#include <array>
#include <utility>
#include <vector>

extern const RoutineTables k_test_routine_tables;

namespace {

using namespace mips;

// A chain of LINKS routines at FIRST, SPACING apart, each calling the next.
constexpr uint32_t LINKS = 4;
constexpr uint32_t FIRST = 0x80020000;
constexpr uint32_t SPACING = 0x40;
constexpr uint32_t TEXT_OFF = 0x10000;
constexpr uint32_t TEXT_BYTES = 0x20000;
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t STACK = 0x801FFF00;
constexpr uint32_t S1 = 17;
constexpr uint32_t I_MASK_REGISTER = 0x1F801074;
constexpr uint32_t VBLANK_LINE = 0;

using Chain = call_chain::Chain<FIRST, SPACING, LINKS>;
using Tables = Chain::Tables;
constexpr uint32_t address_of(uint32_t i) { return Chain::address_of(i); }
std::vector<uint32_t> code_of(uint32_t i) { return Chain::code_of(i); }

// The program's BIOS table has no row in the game's text; the test BIOS's has.
const BiosDispatchEntry NO_BIOS_ROWS[] = {{0, 0, nullptr}};

int s_hook_asks = 0;

int32_t passing_hook(CPUState*, uint32_t)
{
    ++s_hook_asks;
    return 0;
}

struct Outcome {
    uint32_t s1, sp, ra, pc;
    uint64_t cycles;
    std::vector<uint8_t> ram;
    std::vector<DispatchTailRecord> records;
    uint64_t irq_entries, irq_quiet;
    uint32_t last_fn_entry;
    uint64_t interpreted;
    int exec_phase, interp_active, mixed_depth, bb_defer;
};

class DispatchRowPathTest : public InterpreterTest {
protected:
    const GameDispatchEntry* saved_rows = g_game_rows.table;
    const GameCodeRange* saved_ranges = g_game_rows.ranges;
    std::vector<uint8_t> text;

    void SetUp() override
    {
        InterpreterTest::SetUp();
        ASSERT_EQ(psx_bios_activate(&test_bios::BACKEND), 1);
        psx_bios_table_install(NO_BIOS_ROWS);
    }

    void TearDown() override
    {
        g_psx_bios_hle_hook = nullptr;
        psx_bios_table_install(k_test_routine_tables.bios);
        psx_game_tables_install(saved_rows, saved_ranges);
        dirty_ram_reset_for_boot();
        psx_mem::psx_text_image_reset_for_tests();
        InterpreterTest::TearDown();
    }

    // A fresh machine with the chain in RAM, its rows and the text image; pending: an
    // interrupt raised and enabled in the mask but held off by SR, so that every check at a
    // routine entry takes the general path.
    void load(const Tables& t, bool pending)
    {
        psx_cycles_reset_for_boot();
        interrupts_init();
        dirty_ram_reset_for_boot();
        dirty_ram_run_reset_for_tests();
        fntrace_reset_for_tests();
        ctx.cop0[COP0_SR] = 0;
        ctx.cop0[COP0_CAUSE] = 0;
        psx_game_tables_install(t.rows.data(), t.ranges.data());
        for (uint32_t i = 0; i < LINKS; ++i) {
            const std::vector<uint32_t> code = code_of(i);
            for (uint32_t w = 0; w < code.size(); ++w)
                put_ram_word((address_of(i) & psx::RAM_FOLD) + 4 * w, code[w]);
        }
        text.assign(g_psx_ram + TEXT_OFF, g_psx_ram + TEXT_OFF + TEXT_BYTES);
        dirty_ram_register_text_image(TEXT_OFF, text.data(), TEXT_BYTES);
        fntrace_set_game_range(FIRST, 0);
        fntrace_mark_game_started(&ctx);
        // Every row checked once, as earlier dispatches there would have.
        for (const GameDispatchEntry& row : t.rows)
            if (row.routine)
                (void)psx_game_text_native_ok(row.address);
        if (pending) {
            psx_write_word(I_MASK_REGISTER, 1u << VBLANK_LINE);
            psx_irq_raise(VBLANK_LINE, 0);
        }
    }

    Outcome run(const Tables& t, bool pending, bool full_path)
    {
        load(t, pending);
        g_psx_bios_hle_hook = full_path ? passing_hook : nullptr;
        s_hook_asks = 0;
        ctx.gpr[SP] = STACK;
        ctx.gpr[RA] = STOP;
        ctx.gpr[S1] = 0;
        const uint64_t c0 = psx_get_cycle_count(), seq0 = g_disp_tail_seq;
        const uint64_t entries0 = g_irq_path_entry, quiet0 = g_irq_path_fast_none;
        const uint64_t interpreted0 = g_dirty_ram_insns_run;
        psx_dispatch_call(&ctx, FIRST, STOP);
        g_psx_bios_hle_hook = nullptr;
        Outcome o{ctx.gpr[S1], ctx.gpr[SP], ctx.gpr[RA], ctx.pc, psx_get_cycle_count() - c0,
                  std::vector<uint8_t>(g_psx_ram, g_psx_ram + psx::RAM_SIZE), {},
                  g_irq_path_entry - entries0, g_irq_path_fast_none - quiet0, g_psx_last_fn_entry,
                  g_dirty_ram_insns_run - interpreted0, g_exec_phase, g_dirty_interp_active, g_mixed_depth,
                  g_psx_cyc_bb_defer};
        for (uint64_t s = seq0; s < g_disp_tail_seq; ++s)
            o.records.push_back(g_disp_tail[s & (DISPATCH_TAIL_SIZE - 1)]);
        return o;
    }
};

TEST_F(DispatchRowPathTest, InPlaceDispatchesAndResumesMatchTheFullPath)
{
    const Tables dispatched = Chain::make_tables<false>();
    const Tables native = Chain::make_tables<true>();
    struct Case {
        const char* name;
        const Tables* tables;
        bool pending;
        // Dispatches the full path makes: each call and each return (natively called routines
        // enter without one).
        size_t records;
    };
    const Case cases[] = {
        {"every call and return dispatched", &dispatched, false, 2 * LINKS - 1},
        {"dispatched, an interrupt held off by SR", &dispatched, true, 2 * LINKS - 1},
        {"native calls resumed at their returns", &native, false, LINKS},
        {"native calls, an interrupt held off by SR", &native, true, LINKS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome full = run(*c.tables, c.pending, true);
        EXPECT_GT(s_hook_asks, 0);
        const Outcome in_place = run(*c.tables, c.pending, false);
        EXPECT_EQ(in_place.s1, LINKS);
        EXPECT_EQ(in_place.pc, 0u);
        EXPECT_EQ(in_place.s1, full.s1);
        EXPECT_EQ(in_place.sp, full.sp);
        EXPECT_EQ(in_place.ra, full.ra);
        EXPECT_EQ(in_place.cycles, full.cycles);
        EXPECT_TRUE(in_place.ram == full.ram);
        ASSERT_EQ(full.records.size(), c.records);
        ASSERT_EQ(in_place.records.size(), full.records.size());
        for (size_t i = 0; i < full.records.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(in_place.records[i].pc, full.records[i].pc);
            EXPECT_EQ(in_place.records[i].ra, full.records[i].ra);
            EXPECT_EQ(in_place.records[i].sp, full.records[i].sp);
            EXPECT_EQ(in_place.records[i].cycle, full.records[i].cycle);
        }
        EXPECT_EQ(in_place.irq_entries, full.irq_entries);
        EXPECT_EQ(in_place.irq_quiet, full.irq_quiet);
        EXPECT_EQ(in_place.last_fn_entry, full.last_fn_entry);
        EXPECT_EQ(in_place.interpreted, 0u);
        EXPECT_EQ(full.interpreted, 0u);
        EXPECT_EQ(in_place.exec_phase, full.exec_phase);
        EXPECT_EQ(in_place.interp_active, full.interp_active);
        EXPECT_EQ(in_place.mixed_depth, full.mixed_depth);
        EXPECT_EQ(in_place.bb_defer, 0);
    }
}

} // namespace
