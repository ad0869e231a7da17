// The dispatcher: guest PC to generated routine, looping on the PC each routine leaves.
//
// Escapes leave host frames by long jump, and this loop's frame is one of those that can be
// jumped over: no C++ object with a destructor may live in it or in anything it calls between
// a setjmp and its longjmp.
#include "core/core.h"
#include "core/dispatch_trace.h"
#include "core/game_rows.h"
#include "core/interpreter_internal.h"
#include "core/interrupt_quiet.h"
#include "core/memory_internal.h"
#include "core/records.h"

#include <vector>

namespace {

// RAM and its mirrors have none of these bits set; the 2 MB fold.
constexpr uint32_t NON_RAM_BITS = 0x1F800000;
constexpr uint32_t RAM_FOLD = 0x1FFFFF;
// The boot shell's RAM copy and the ROM address its routines are listed under.
constexpr uint32_t SHELL_RAM_LO = 0x30000;
constexpr uint32_t SHELL_RAM_HI = 0x43D43;
constexpr uint32_t SHELL_RAM_TO_ROM = 0x1FBDA500;
// The kernel's image inside the ROM and the RAM range it is copied to.
constexpr uint32_t KERNEL_ROM_LO = 0x1FC1E4D4;
constexpr uint32_t KERNEL_ROM_HI = 0x1FC22B73;
constexpr uint32_t KERNEL_ROM_TO_RAM = 0x1FC1DFD4;
constexpr uint32_t KERNEL_RAM_LO = 0x500;
constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t KERNEL_RAM_HI = 0x4B9F;
constexpr uint32_t SCRATCH_LO = 0x1F800000;
constexpr uint32_t SCRATCH_HI = 0x1F8003FF;
// The call-vector stubs: lui t0,hi; addiu t0,t0,lo; jr t0; nop - or the form this BIOS installs,
// addiu t0,zero,address; jr t0; nop (its fourth word is never executed).
constexpr uint32_t VECTOR_A0 = 0xA0;
constexpr uint32_t VECTOR_B0 = 0xB0;
constexpr uint32_t VECTOR_C0 = 0xC0;
constexpr uint32_t STUB_LUI_T0 = 0x3C08;
constexpr uint32_t STUB_ADDIU_T0 = 0x2508;
constexpr uint32_t STUB_ADDIU_T0_ZERO = 0x2408;
constexpr uint32_t STUB_JR_T0 = 0x01000008;
constexpr uint32_t STUB_NOP = 0;
constexpr uint32_t T0_MASK = 1u << psx::T0;

const BiosDispatchEntry NO_BIOS_ROWS[] = {{0, 0, nullptr}};
const GameDispatchEntry NO_GAME_ROWS[] = {{0, 0, 0, 0, nullptr}};
// Changes with every installed game or BIOS table (call sites keep their callee's and return
// address's rows under it).
uint32_t s_game_rows_stamp = 1;

// The installed BIOS table, its row count (up to the terminating zero row) and its index; the
// game table's are in g_game_rows.
const BiosDispatchEntry* s_bios_table = NO_BIOS_ROWS;
uint32_t s_bios_rows = 0;
// Whether any BIOS row is keyed inside the game's text image (none in this program's table).
bool s_bios_rows_in_text = false;
constinit LastingRowIndex s_bios_index;

// Rows up to the table's terminator (address 0 with no routine).
template <class Row>
uint32_t count_rows(const Row* table)
{
    uint32_t n = 0;
    while (table[n].address != 0 || table[n].routine)
        ++n;
    return n;
}

// The search a table the index does not suit is looked up with.
const BiosDispatchEntry* bios_search(uint32_t key)
{
    uint32_t n = s_bios_rows;
    if (n == 0)
        return nullptr;
    int64_t lo = 0, hi = int64_t(n) - 1;
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        uint32_t a = s_bios_table[mid].address;
        if (a == key)
            return &s_bios_table[mid];
        if (a < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

const GameDispatchEntry* game_search(uint32_t key)
{
    const GameRows& g = g_game_rows;
    uint32_t lo = 0, hi = g.rows;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        uint32_t m = g.table[mid].address & psx::PHYS_MASK;
        if (m == key)
            return &g.table[mid];
        if (m < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

inline const BiosDispatchEntry* bios_find(uint32_t key)
{
    if (PSX_UNLIKELY(s_bios_index.get().searched()))
        return bios_search(key);
    int32_t row = s_bios_index.get().find(key);
    return row < 0 ? nullptr : &s_bios_table[row];
}

inline const GameDispatchEntry* game_find(uint32_t a)
{
    const int32_t row = game_row_of(a);
    return row < 0 ? nullptr : &g_game_rows.table[row];
}

bool in_shell(uint32_t phys) { return phys >= SHELL_RAM_LO && phys <= SHELL_RAM_HI; }
// psx_game_address_in_text in place.
bool in_game_text(uint32_t pc)
{
    const uint32_t phys = pc & psx::PHYS_MASK;
    return phys >= psx::GAME_TEXT_LO && phys < psx::GAME_TEXT_END;
}
bool in_scratch(uint32_t a) { return (a & psx::PHYS_MASK) >= SCRATCH_LO && (a & psx::PHYS_MASK) <= SCRATCH_HI; }
bool low_match(uint32_t a, uint32_t b) { return ((a ^ b) & psx::PHYS_MASK) == 0; }

// The BIOS-table key of a PC: RAM mirrors fold to 2 MB, the shell's RAM copy maps to its ROM
// rows, the kernel's ROM image to its RAM rows.
uint32_t bios_key(uint32_t pc)
{
    uint32_t phys = pc & psx::PHYS_MASK;
    if ((pc & NON_RAM_BITS) == 0) {
        uint32_t key = pc & RAM_FOLD;
        return in_shell(key) ? key + SHELL_RAM_TO_ROM : key;
    }
    if (phys >= KERNEL_ROM_LO && phys <= KERNEL_ROM_HI)
        return phys - KERNEL_ROM_TO_RAM;
    return phys;
}

// The address the interpreter runs pc at: kernel code named by its ROM-image form is its RAM
// copy, which is what runs once the copy no longer matches the image.
uint32_t ram_code_pc(uint32_t pc)
{
    uint32_t phys = pc & psx::PHYS_MASK;
    if (phys >= KERNEL_ROM_LO && phys <= KERNEL_ROM_HI)
        return KSEG0 | (phys - KERNEL_ROM_TO_RAM);
    return pc;
}

uint32_t sign_extended(uint32_t word) { return uint32_t(int32_t(int16_t(word & 0xFFFF))); }

// Executes an intact call-vector stub; false when the vector's words are neither stub form.
bool run_vector_stub(CPUState* ctx, uint32_t pc, uint32_t phys)
{
    if (phys != VECTOR_A0 && phys != VECTOR_B0 && phys != VECTOR_C0)
        return false;
    const uint32_t w0 = ctx->read_word(phys), w1 = ctx->read_word(phys + 4), w2 = ctx->read_word(phys + 8);
    uint32_t target;
    if (w0 >> 16 == STUB_LUI_T0 && w1 >> 16 == STUB_ADDIU_T0 && w2 == STUB_JR_T0 &&
        ctx->read_word(phys + 12) == STUB_NOP) {
        psx_icache_fetch(ctx, pc);
        psx_cyc_step(ctx, T0_MASK);
        psx_cyc_step(ctx, T0_MASK);
        target = (w0 << 16) + sign_extended(w1);
    } else if (w0 >> 16 == STUB_ADDIU_T0_ZERO && w1 == STUB_JR_T0 && w2 == STUB_NOP) {
        psx_icache_fetch(ctx, pc);
        psx_cyc_step(ctx, T0_MASK);
        target = sign_extended(w0);
    } else {
        return false;
    }
    psx_cyc_step(ctx, T0_MASK); // jr t0
    psx_cyc_step(ctx, 0);       // nop
    ctx->gpr[psx::T0] = target;
    ctx->pc = target;
    return true;
}

bool bios_hle_takes(CPUState* ctx, uint32_t phys)
{
    // The runtime's own hook is not called where it would pass phys by.
    if (!g_psx_bios_hle_hook || psx_bios_hle_passes(phys) || !g_psx_bios_hle_hook(ctx, phys))
        return false;
    ctx->pc = ctx->gpr[psx::RA];
    if (in_shell(phys))
        (void)dirty_ram_text_native_ok(phys);
    return true;
}

// Whether the RAM-code dispatcher gets the first look at pc.
bool ram_code_first(uint32_t pc, uint32_t phys)
{
    bool shell = in_shell(phys);
    if (shell && fntrace_is_game_started())
        return true;
    if (shell && dirty_ram_text_native_ok(phys))
        return true;
    return in_game_text(pc) && dirty_ram_is_dirty(phys);
}

bool run_bios_row(CPUState* ctx, uint32_t key)
{
    const BiosDispatchEntry* row = bios_find(key);
    if (!row || !row->routine)
        return false;
    if (key >= KERNEL_RAM_LO && key <= KERNEL_RAM_HI && !psx_kernel_bless_dispatchable(key))
        return false;
    g_debug_current_func_addr = key;
    debug_server_trace_dispatch(key);
    const PsxResumeOwner owner = g_psx_resume_owner;
    g_psx_resume_owner = {0, 0};
    g_psx_entered_routine = row->routine;
    row->routine(ctx);
    g_psx_resume_owner = owner;
    ++g_dispatch_static_hits;
    return true;
}

// The RAM-code dispatcher called for this loop.
int loop_ram_dispatch(CPUState* ctx, uint32_t pc, uint32_t stop)
{
    g_dirty_dispatch_from_loop = 1;
    return dirty_ram_dispatch(ctx, pc, stop);
}

// One PC: emulation hook, vector stub, RAM code, BIOS table, unknown.
void dispatch_one(CPUState* ctx, uint32_t pc, uint32_t stop)
{
    fntrace_note_dispatch(ctx, pc);
    ctx->pc = 0;
    uint32_t phys = pc & psx::PHYS_MASK;
    if (bios_hle_takes(ctx, phys) || run_vector_stub(ctx, pc, phys))
        return;
    uint32_t key = bios_key(pc);
    // Game text outside the shell's copy with no BIOS row goes to the RAM-code dispatcher
    // whether its page is dirty or not: the dirty test decides only between it and a BIOS row.
    if (!in_shell(phys) && in_game_text(pc) && (!s_bios_rows_in_text || !bios_find(key))) {
        if (!loop_ram_dispatch(ctx, pc, stop))
            psx_unknown_dispatch(ctx, pc, key);
        return;
    }
    if (ram_code_first(pc, phys) && loop_ram_dispatch(ctx, pc, stop))
        return;
    if (run_bios_row(ctx, key))
        return;
    if (!loop_ram_dispatch(ctx, ram_code_pc(pc), stop))
        psx_unknown_dispatch(ctx, pc, key);
}

// dispatch_one for a PC of game text outside the shell's copy whose row is intact, in the
// common case: no dispatch listener, function trace or pending game start, no emulation hook
// that would act, the RAM-code dispatcher's recursion limit read and not reached (the depth is
// at least 1 here, so an unread limit of 0 fails the test too), and no PC it counts. Its steps
// in place, in its order; false with nothing done otherwise.
inline bool dispatch_intact_row(CPUState* ctx, uint32_t pc, uint32_t stop)
{
    const uint32_t phys = pc & psx::PHYS_MASK;
    if (!in_game_text(pc) || in_shell(phys) || s_bios_rows_in_text)
        return false;
    if (fntrace_dispatch_heard() || g_game_start_pending || g_psx_dispatch_depth > g_dirty_recursion_limit ||
        pc == DIRTY_HOT_LOOP_PC || pc == DIRTY_HOT_CALL_PC || (g_psx_bios_hle_hook && !psx_bios_hle_passes(phys)))
        return false;
    const int32_t row = game_row_find_once(pc);
    if (row < 0 || !row_verdict_holds(uint32_t(row)))
        return false;
    fntrace_note_dispatch_unheard(ctx, pc);
    ctx->pc = 0;
    const int saved_active = g_dirty_interp_active, saved_phase = g_exec_phase;
    g_dirty_interp_active = 1;
    g_exec_phase = 1;
    dirty_ram_run_intact_row(ctx, pc, stop, 1, uint32_t(row), saved_active, saved_phase);
    return true;
}

void finish(CPUState* ctx, int32_t depth_before, uint32_t stop)
{
    --g_psx_dispatch_depth;
    ctx->pc = 0;
    if (depth_before != 0)
        return;
    psx_check_interrupts_at(ctx, stop);
    if (low_match(ctx->pc, stop))
        ctx->pc = 0;
}

bool returned_to_stop(const CPUState* ctx, uint32_t sp0, uint32_t stop)
{
    uint32_t sp = ctx->gpr[psx::SP];
    if (sp == sp0)
        return true;
    return in_scratch(sp0) != in_scratch(sp) && low_match(ctx->gpr[psx::RA], stop);
}

// The row a native call's return address resumes at with the dispatcher's common steps only:
// an interior row of game text outside the shell's copy entered at exactly that address, with
// no BIOS row under its key, and not an address the RAM-code dispatcher's re-entry counts. (An
// address of game text is never one of the low vectors that freeze the instruction log.)
int32_t resume_row_of(uint32_t a)
{
    static_assert((psx::GAME_TEXT_LO & FNTRACE_LOW_VECTOR_BITS) != 0, "game text lies above the low vectors");
    const int32_t row = game_row_of(a);
    if (row < 0 || g_game_rows.table[row].resume_pc != a || !in_game_text(a) || in_shell(a & psx::PHYS_MASK) ||
        (s_bios_rows_in_text && bios_find(bios_key(a))) || !dirty_ram_native_reentry_pc_quiet(a))
        return RowIndex::NONE;
    return row;
}

// Nothing the dispatch loop and its game-row path would do between a routine's exit at a and
// its entry there beyond the dispatch record and the entry's interrupt check: no batch left to
// flush, no bail, escape, emulation hook, BIOS row in the text, stop address at a, listener,
// lockstep hook or recording, game-start test or accelerator for a (a BIOS row under a's key
// is ruled out with the site's row).
bool resume_is_plain(uint32_t a)
{
    const DispatchTrace& t = g_dispatch_trace;
    const uint32_t stop = g_psx_resume_owner.stop;
    const int fntrace_all = std::atomic_ref<const int>(t.fntrace_all).load(std::memory_order_relaxed);
    const bool unusual = (g_psx_cyc_batch | g_psx_call_bail | g_rfe_escape_pending | uint32_t(g_lsf_hooked) |
                          uint32_t(g_game_start_pending) | uint32_t(g_ls_mode) | uint32_t(g_ls_replay_active) |
                          t.listeners | uint32_t(fntrace_all)) != 0;
    return !unusual && (!g_psx_bios_hle_hook || psx_bios_hle_passes(a & psx::PHYS_MASK)) &&
           g_vsync_query_func != a && (stop == 0 || !low_match(a, stop));
}

} // namespace

constinit PsxResumeOwner g_psx_resume_owner = {0, 0};
constinit GuestRoutine g_psx_entered_routine = nullptr;

namespace {

// The resume's steps after the dispatch record's ring entry, when one of its notes or the
// entry's general interrupt check is due (out of the common path, which calls nothing).
__attribute__((noinline)) int resume_finish(CPUState* ctx, uint32_t a, int32_t row)
{
    fntrace_note_dispatch_rest(ctx, a);
    ctx->pc = 0;
    if (!psx_interrupt_check_quiet(ctx, a))
        psx_check_interrupts_unquiet_at(ctx, a);
    ctx->pc = 0;
    g_game_rows.last_key = a & psx::PHYS_MASK;
    g_game_rows.last_row = row;
    return 1;
}

// The site's row and routine looked up again for the installed table, then the resume.
__attribute__((noinline)) int resume_relearn(CPUState* ctx, PsxReturnSite* site, uint32_t a, GuestRoutine self)
{
    site->row = resume_row_of(a);
    site->routine = site->row < 0 ? nullptr : g_game_rows.table[site->row].routine;
    site->stamp = s_game_rows_stamp;
    return psx_native_resume(ctx, site, a, self);
}

} // namespace

// The common case calls nothing, so that it needs no saved registers: every rarer step is a
// tail call.
int psx_native_resume(CPUState* ctx, PsxReturnSite* site, uint32_t a, GuestRoutine self)
{
    if (ctx->pc != a || g_psx_resume_owner.local == 0)
        return 0;
    if (PSX_UNLIKELY(site->stamp != s_game_rows_stamp))
        return resume_relearn(ctx, site, a, self);
    const int32_t row = site->row;
    if (row < 0 || site->routine != self || !resume_is_plain(a) ||
        !row_verdict_holds(uint32_t(row)) || !dirty_ram_native_reentry_gap_quiet())
        return 0;
    // As the dispatch of a: its record with pc still a (nobody hears it, as tested above), then
    // pc 0 through the entry's check. The plain test above found no batch (nothing to flush) and
    // no game start pending, and game text lies above the low vectors: of the record's later
    // steps only its two notes can be due.
    fntrace_dispatch_ring_entry(ctx, a);
    if (PSX_UNLIKELY(fntrace_dispatch_notes_due(ctx->gpr[interp::REG_SP])))
        return resume_finish(ctx, a, row);
    ctx->pc = 0;
    if (!psx_interrupt_checked_now(a) &&
        (PSX_UNLIKELY(g_psx_netplay_hooked != 0) || !psx_interrupt_quiet_pass(ctx)))
        return resume_finish(ctx, a, row);
    g_game_rows.last_key = a & psx::PHYS_MASK;
    g_game_rows.last_row = row;
    return 1;
}

constinit GameRows g_game_rows = {NO_GAME_ROWS, nullptr, 0, ~0u, RowIndex::NONE};
constinit LastingRowIndex g_game_row_index;

void psx_dispatch_impl(CPUState* ctx, uint32_t pc, uint32_t stop)
{
    int32_t depth_before = g_psx_dispatch_depth++;
    uint32_t sp0 = ctx->gpr[psx::SP];
    for (;;) {
        if (!dispatch_intact_row(ctx, pc, stop))
            dispatch_one(ctx, pc, stop);
        if (g_rfe_escape_pending)
            psx_rfe_escape_check(ctx);
        if (g_psx_call_bail) {
            if (stop != 0 && low_match(ctx->pc, stop) && ctx->gpr[psx::SP] == sp0) {
                ctx->pc = 0;
                g_psx_call_bail = 0;
                ++g_psx_bail_resolved;
                finish(ctx, depth_before, stop);
                return;
            }
            if (depth_before != 0) {
                --g_psx_dispatch_depth;
                return;
            }
            g_psx_call_bail = 0;
            ++g_psx_bail_flattened;
        }
        pc = ctx->pc;
        if (pc != 0) {
            if (stop != 0 && pc == stop && returned_to_stop(ctx, sp0, stop)) {
                finish(ctx, depth_before, stop);
                return;
            }
            continue;
        }
        if (stop == 0) {
            --g_psx_dispatch_depth;
            if (depth_before == 0)
                psx_check_interrupts(ctx);
            return;
        }
        if (ctx->gpr[psx::SP] == sp0 && low_match(ctx->gpr[psx::RA], stop)) {
            finish(ctx, depth_before, stop);
            return;
        }
        pc = ctx->gpr[psx::RA];
        ctx->pc = pc;
        g_psx_call_bail = 1;
        ++g_psx_bail_first;
        if (depth_before != 0) {
            --g_psx_dispatch_depth;
            return;
        }
        g_psx_call_bail = 0;
        ++g_psx_bail_flattened;
    }
}

void psx_bios_table_install(const BiosDispatchEntry* table)
{
    s_bios_table = table ? table : NO_BIOS_ROWS;
    s_bios_rows = count_rows(s_bios_table);
    std::vector<uint32_t> keys(s_bios_rows);
    s_bios_rows_in_text = false;
    for (uint32_t i = 0; i < s_bios_rows; ++i) {
        keys[i] = s_bios_table[i].address;
        s_bios_rows_in_text |= keys[i] >= psx::GAME_TEXT_LO && keys[i] < psx::GAME_TEXT_END;
    }
    s_bios_index.get().build(keys);
    ++s_game_rows_stamp;
}

void psx_game_tables_install(const GameDispatchEntry* rows, const GameCodeRange* ranges)
{
    GameRows& g = g_game_rows;
    g.table = rows && ranges ? rows : NO_GAME_ROWS;
    g.ranges = ranges;
    g.rows = count_rows(g.table);
    g.last_key = ~0u;
    ++s_game_rows_stamp;
    std::vector<uint32_t> keys(g.rows);
    for (uint32_t i = 0; i < g.rows; ++i)
        keys[i] = g.table[i].address & psx::PHYS_MASK;
    g_game_row_index.get().build(keys);
    row_verdicts_build(g.table, g.rows, g.ranges);
    // Decoded blocks end at routine entries and record which entries they meet.
    interp_blocks_flush();
}

int32_t game_row_searched(uint32_t key)
{
    const GameDispatchEntry* found = game_search(key);
    return found ? int32_t(found - g_game_rows.table) : RowIndex::NONE;
}

int game_row_check_text(uint32_t i)
{
    const GameRows& g = g_game_rows;
    const GameDispatchEntry& row = g.table[i];
    const GameCodeRange* ranges = &g.ranges[row.first_range];
    if (!dirty_ram_text_native_ok_ranges(ranges, int(row.range_count)))
        return 0;
    row_verdicts_note_pass(i, ranges, row.range_count);
    return 1;
}

int psx_game_is_function_entry(uint32_t a) { return game_find(a) ? 1 : 0; }

int psx_game_text_native_ok(uint32_t a) { return game_text_native_ok(a); }

namespace {

// The site's row looked up again for the installed table or another address, then the answer.
__attribute__((noinline)) int callee_relearn(PsxCalleeRow* site, uint32_t a)
{
    site->row = game_row_of(a);
    site->key = a;
    site->stamp = s_game_rows_stamp;
    return psx_game_text_native_ok_at(site, a);
}

// The range check of a callee with no kept pass, out of the common path.
__attribute__((noinline)) int callee_check_text(uint32_t row) { return game_row_check_text(row); }

} // namespace

// The common case (a kept pass) calls nothing; the rest are tail calls.
int psx_game_text_native_ok_at(PsxCalleeRow* site, uint32_t a)
{
    if (PSX_UNLIKELY(site->stamp != s_game_rows_stamp || site->key != a))
        return callee_relearn(site, a);
    const int32_t row = site->row;
    if (row < 0)
        return 0;
    return __builtin_expect(row_verdict_holds(uint32_t(row)), 1) ? 1 : callee_check_text(uint32_t(row));
}

int psx_game_call_native_ok_at(PsxCalleeRow* site, uint32_t a)
{
    if (PSX_UNLIKELY(fntrace_dispatch_heard()))
        return 0;
    return psx_game_text_native_ok_at(site, a);
}

int psx_game_text_native_ok_full(uint32_t a) { return psx_game_text_native_ok(a); }

int psx_dispatch_game_compiled(CPUState* ctx, uint32_t a)
{
    if (!psx_game_text_native_ok(a))
        return 0;
    return psx_dispatch_game_intact(ctx, a);
}

int psx_dispatch_game_intact(CPUState* ctx, uint32_t a)
{
    const int32_t row = game_row_of(a);
    if (row < 0)
        return 0;
    game_row_run(ctx, a, uint32_t(row));
    return 1;
}

const BiosDispatchEntry* psx_bios_row_find(uint32_t key) { return bios_find(key); }

const GameDispatchEntry* psx_game_row_find(uint32_t address) { return game_find(address); }
