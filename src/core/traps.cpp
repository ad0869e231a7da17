// Traps and fatal guest conditions: BREAK, overflow and misaligned access end the run with
// psx_crash.txt; unknown dispatch targets are resolved when they are the exception sentinel
// or a simple jump stub in RAM and end the run otherwise; the ledger of wild-PC bails.
//
// Escape rule (see escape_points.h): the sentinel case leaves by longjmp; these frames hold
// nothing that needs cleanup. Messages live in static buffers because the fatal path keeps
// the reason pointer.
#include "core/env_switches.h"
#include "core/escape_points.h"

#include "core/records.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace psx_esc;

// Fatal conditions format a message into a static buffer and pass it to trap_crash, which writes
// the crash file and then halts. psx_unknown_dispatch first looks for a way to go on: it sets
// ctx->pc to 0, or to the place a decoded stub would jump to, and its caller continues from there.
// Only a target that none of this explains is recorded and, unless the environment switch turns
// that off, ends the run. The bail ledger and the $ra tripwire stop nothing; they count events and
// keep the details of the first one in globals. All of this state is plain statics without a lock.
uint64_t g_sentinel_reach_traps = 0;
// Snapshot of the first bail, filled once by psx_bail_record under s_bail_latched; later bails
// only change the ledger.
uint32_t g_bail_first_wild_pc = 0;
uint32_t g_bail_first_site_ra = 0;
uint32_t g_bail_first_site_sp = 0;
uint32_t g_bail_first_guest_sp = 0;
uint32_t g_bail_first_frame = 0;
uint32_t g_bail_first_in_exc = 0;
uint32_t g_ra_tw_latched = 0;
uint32_t g_ra_tw_site = 0;
uint32_t g_ra_tw_prev_ra = 0;
uint32_t g_ra_tw_pc = 0;
uint32_t g_ra_tw_frame = 0;
uint32_t g_ra_tw_in_exc = 0;
uint32_t g_ra_tw_sp = 0;

namespace {

constexpr const char* CRASH_FILE = "psx_crash.txt";
constexpr int MAX_UNALIGNED_REPORTS = 3;
// Game words the misaligned-access report prints: a callback table and its mask.
constexpr uint32_t CALLBACK_TABLE = 0x800DFEE0;
// 11 words take 44 (0x2C) bytes, so the table ends at 0x800DFF0C, exactly where the mask word
// lies.
constexpr int CALLBACK_TABLE_WORDS = 11;
constexpr uint32_t CALLBACK_MASK = 0x800DFF0C;
// The kernel RAM address the dispatcher reaches when a handler table entry is empty.
constexpr uint32_t KERNEL_EMPTY_SLOT_KEY = 0xE10;
constexpr int DISPATCH_TAIL = 32;
constexpr int RAM_SCAN_LINES = 16;
constexpr uint32_t RAM_BYTES = 2 * 1024 * 1024;
constexpr uint32_t KSEG0 = 0x80000000;

constexpr uint32_t REG_S0 = 16, REG_S1 = 17, REG_S2 = 18, REG_T9 = 25;
constexpr uint32_t REG_A2 = 6, REG_A3 = 7;

// Instruction fields.
constexpr uint32_t OP_SPECIAL = 0x00, OP_J = 0x02, OP_ADDIU = 0x09, OP_ORI = 0x0D, OP_LUI = 0x0F, OP_LW = 0x23;
constexpr uint32_t FN_SLL = 0x00, FN_JR = 0x08, FN_ADD = 0x20, FN_ADDU = 0x21;
constexpr uint32_t JUMP_TABLE_SHIFT = 2;

uint32_t op(uint32_t w) { return w >> 26; }
uint32_t rs(uint32_t w) { return (w >> 21) & 0x1F; }
uint32_t rt(uint32_t w) { return (w >> 16) & 0x1F; }
uint32_t rd(uint32_t w) { return (w >> 11) & 0x1F; }
uint32_t sa(uint32_t w) { return (w >> 6) & 0x1F; }
uint32_t funct(uint32_t w) { return w & 0x3F; }
// Sign-extends the 16-bit immediate and returns it unsigned, so adding it wraps modulo 2^32:
// 0xFFFC becomes 0xFFFFFFFC, which subtracts 4.
uint32_t simm(uint32_t w) { return uint32_t(int32_t(int16_t(w & 0xFFFF))); }
// The mask 0x1FFFC0 covers bits 6 to 20, which must be zero for the word to count as a plain jr.
bool is_jr(uint32_t w, uint32_t reg) { return op(w) == OP_SPECIAL && funct(w) == FN_JR && rs(w) == reg && (w & 0x1FFFC0) == 0; }

constexpr size_t SHORT_MESSAGE_BYTES = 256;
constexpr size_t ADEL_MESSAGE_BYTES = 1024;
constexpr size_t DISPATCH_REPORT_BYTES = 16 * 1024;
char s_short_message[SHORT_MESSAGE_BYTES];
char s_adel_message[ADEL_MESSAGE_BYTES];
char s_dispatch_report[DISPATCH_REPORT_BYTES];
int s_unaligned_reports = 0;
int s_fail_fast = -1;

// Appends formatted text, cut at the buffer's end.
struct Report {
    char* buf;
    size_t cap;
    size_t len;
    // vsnprintf returns the length the text would have had, so len is clamped to cap - 1. With cap
    // 256 and len 250, a 20-character piece sets len to 255, and later calls return at once.
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (len + 1 >= cap)
            return;
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(buf + len, cap - len, format, args);
        va_end(args);
        if (n > 0)
            len = (len + size_t(n) < cap) ? len + size_t(n) : cap - 1;
    }
};

// Reads the environment once and caches the answer; -1 means not read yet. An unset variable gives
// 1, and a value that begins with '0' gives 0.
bool fail_fast()
{
    if (s_fail_fast < 0) {
        const char* v = std::getenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH");
        s_fail_fast = !(v && v[0] == '0');
    }
    return s_fail_fast != 0;
}

// Lists the aligned RAM words equal to value, to show where a bad pointer may be stored. It stops
// after RAM_SCAN_LINES hits, and a null RAM pointer ends as "not found".
void add_ram_scan(Report& r, uint32_t value)
{
    r.add("\n  RAM scan for 0x%08X:\n", value);
    const uint8_t* ram = memory_get_ram_ptr();
    int found = 0;
    for (uint32_t off = 0; ram && off < RAM_BYTES && found < RAM_SCAN_LINES; off += 4) {
        uint32_t w;
        std::memcpy(&w, ram + off, 4);
        if (w == value) {
            r.add("    RAM[0x%08X] = 0x%08X\n", KSEG0 | off, w);
            ++found;
        }
    }
    if (found == 0)
        r.add("    (not found in 2MB PSX RAM)\n");
}

[[noreturn]] void misaligned_target(CPUState* ctx, uint32_t pc, uint32_t key)
{
    Report r{s_dispatch_report, sizeof s_dispatch_report, 0};
    const uint32_t* g = ctx->gpr;
    r.add("DISPATCH FATAL: misaligned target 0x%08X\n  aligned form: 0x%08X\n  physical:     0x%08X\n"
          "  cpu->pc:      0x%08X\n  $ra:          0x%08X\n  $t9:          0x%08X\n  $v0:          0x%08X\n"
          "  $a0:          0x%08X\n  $a1:          0x%08X\n  $a2:          0x%08X\n  $a3:          0x%08X\n"
          "  COP0_EPC:     0x%08X\n  COP0_SR:      0x%08X\n  COP0_Cause:   0x%08X\n",
          pc, pc & ~3u, key, ctx->pc, g[REG_RA], g[REG_T9], g[REG_V0], g[REG_A0], g[REG_A1], g[REG_A2], g[REG_A3],
          ctx->cop0[COP0_EPC], ctx->cop0[COP0_SR], ctx->cop0[COP0_CAUSE]);
    uint64_t seq = crash_trace_dispatch_seq_get();
    // The tail holds the newest dispatches, oldest first: with seq 100 it reads entries 68 to 99,
    // and with seq 5 only 0 to 4.
    int tail = seq < DISPATCH_TAIL ? int(seq) : DISPATCH_TAIL;
    r.add("\n  dispatch_tail (last %d of %llu):\n", tail, (unsigned long long)seq);
    for (int i = 0; i < tail; ++i)
        r.add("    [%3d] 0x%08X\n", i, crash_trace_dispatch_ring_get(seq - uint64_t(tail) + uint64_t(i)));
    add_ram_scan(r, pc);
    add_ram_scan(r, pc & ~3u);
    std::fputs(s_dispatch_report, stderr);
    trap_crash(s_dispatch_report);
}

// LUI/ADDIU (or ORI) composes value in reg; the stub then jumps through reg or a jump table.
bool resolve_lui_stub(CPUState* ctx, uint32_t pc, uint32_t w0, uint32_t w1, uint32_t w2)
{
    uint32_t reg = rt(w0);
    bool addiu = op(w1) == OP_ADDIU, ori = op(w1) == OP_ORI;
    if (reg == 0 || !(addiu || ori) || rs(w1) != reg || rt(w1) != reg)
        return false;
    // ADDIU sign-extends and ORI does not: LUI 0x8001 with immediate 0x8000 gives 0x80008000
    // through ADDIU, but 0x80018000 through ORI.
    uint32_t value = addiu ? (w0 << 16) + simm(w1) : (w0 << 16) | (w1 & 0xFFFF);
    if (is_jr(w2, reg)) {
        ctx->pc = value;
        return true;
    }
    // sll d, i, 2; add(u) reg, reg, d; lw reg, off(reg); [nop]; jr reg
    uint32_t w3 = ctx->read_word(pc + 12), w4 = ctx->read_word(pc + 16);
    uint32_t w5 = ctx->read_word(pc + 20), w6 = ctx->read_word(pc + 24);
    uint32_t d = rd(w2), index = rt(w2);
    bool sll = op(w2) == OP_SPECIAL && funct(w2) == FN_SLL && sa(w2) == JUMP_TABLE_SHIFT && rs(w2) == 0;
    bool add = op(w3) == OP_SPECIAL && (funct(w3) == FN_ADD || funct(w3) == FN_ADDU) && rd(w3) == reg && rs(w3) == reg &&
               rt(w3) == d;
    bool lw = op(w4) == OP_LW && rs(w4) == reg && rt(w4) == reg;
    // The nop is optional because a loaded value reaches its register one instruction late on this
    // CPU, and stubs may fill that slot.
    bool jr = is_jr(w5, reg) || (w5 == 0 && is_jr(w6, reg));
    if (!(sll && add && lw && jr))
        return false;
    // The target is read from the table: value 0x80010000, index register 3 and offset 8 load the
    // word at 0x80010014.
    ctx->pc = ctx->read_word(value + 4 * ctx->gpr[index] + simm(w4));
    return true;
}

// Simple jump stubs in RAM without a generated routine.
bool resolve_stub(CPUState* ctx, uint32_t pc)
{
    uint32_t w0 = ctx->read_word(pc), w1 = ctx->read_word(pc + 4), w2 = ctx->read_word(pc + 8);
    if (op(w0) == OP_J) {
        // The 26-bit field counts words and the top four bits come from pc: a field of 0x4000 at
        // 0x80012340 gives 0x80010000.
        ctx->pc = (pc & 0xF0000000) | ((w0 & 0x3FFFFFF) << 2);
        return true;
    }
    if (op(w0) == OP_SPECIAL && funct(w0) == FN_JR && (w0 & 0x1FFFC0) == 0) {
        ctx->pc = ctx->gpr[rs(w0)];
        return true;
    }
    if (op(w0) == OP_ADDIU && rs(w0) == 0 && rt(w0) != 0 && is_jr(w1, rt(w0))) {
        // The word after jr is its delay slot, which runs before the target does. A constant load
        // there is therefore applied here, or the target would see the old register value.
        if (op(w2) == OP_ADDIU && rs(w2) == 0 && rt(w2) != 0)
            ctx->gpr[rt(w2)] = simm(w2);
        ctx->pc = simm(w0);
        return true;
    }
    if (op(w0) == OP_LUI)
        return resolve_lui_stub(ctx, pc, w0, w1, w2);
    return false;
}

} // namespace

void trap_crash(const char* message)
{
    // The file is written before the halt, since nothing later would write it. If it cannot be
    // opened, the halt still gets the message.
    if (FILE* f = std::fopen(CRASH_FILE, "w")) {
        std::fputs(message, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
    psx_fatal_halt(message);
}

void psx_break(CPUState*, uint32_t code, uint32_t pc)
{
    std::snprintf(s_short_message, sizeof s_short_message, "BREAK @ PC=0x%08X, code=0x%05X", pc, code);
    trap_crash(s_short_message);
}

void psx_arith_overflow(CPUState* ctx)
{
    std::snprintf(s_short_message, sizeof s_short_message, "OVERFLOW @ PC=0x%08X", ctx->pc);
    trap_crash(s_short_message);
}

void psx_unaligned_access(CPUState* ctx, uint32_t address, uint32_t pc)
{
    if (s_unaligned_reports >= MAX_UNALIGNED_REPORTS)
        return;
    int hit = ++s_unaligned_reports;
    const uint32_t* g = ctx->gpr;
    Report r{s_adel_message, sizeof s_adel_message, 0};
    r.add("ADEL: addr=0x%08X PC=0x%08X ra=0x%08X v0=0x%08X a0=0x%08X t9=0x%08X (hit #%d)\n  Callback table at 0x%08X:",
          address, pc, g[REG_RA], g[REG_V0], g[REG_A0], g[REG_T9], hit, CALLBACK_TABLE);
    for (int i = 0; i < CALLBACK_TABLE_WORDS; ++i)
        r.add(" [%d]=0x%08X", i, ctx->read_word(CALLBACK_TABLE + 4 * uint32_t(i)));
    r.add("\n  Mask=0x%08X s0=0x%08X s1=0x%08X s2=0x%08X", ctx->read_word(CALLBACK_MASK), g[REG_S0], g[REG_S1],
          g[REG_S2]);
    trap_crash(s_adel_message);
}

// The order of the checks matters. Zero, the sentinel and the empty-slot key are settled before
// any guest code is read, and the alignment check comes before resolve_stub, which reads whole
// words at pc.
void psx_unknown_dispatch(CPUState* ctx, uint32_t pc, uint32_t key)
{
    if (pc == 0) {
        g_pc0_reason = 4;
        ctx->pc = 0;
        return;
    }
    if (pc == SENTINEL) {
        // Inside an exception the sentinel leaves through the longjmp. Outside one it is only
        // counted, and the checks below go on with it like any other target.
        if (in_exception) {
            ctx->pc = 0;
            psx_exception_longjmp();
        }
        ++g_sentinel_reach_traps;
    }
    if (key == KERNEL_EMPTY_SLOT_KEY) {
        ctx->pc = 0;
        return;
    }
    if (pc & 3)
        misaligned_target(ctx, pc, key);
    if (resolve_stub(ctx, pc))
        return;
    const uint32_t* g = ctx->gpr;
    // Recorded before the switch is tested, so a run that goes on keeps a trace of the target too.
    psx_unknown_dispatch_record(pc, key, g[REG_RA], g[REG_A0], g[REG_A1]);
    if (!fail_fast()) {
        g_pc0_reason = 4;
        ctx->pc = 0;
        return;
    }
    g_diagnostics_hooks.crash_report("fail_fast_unknown_dispatch");
    // Cut at 256 characters like every short message.
    Report r{s_short_message, sizeof s_short_message, 0};
    r.add("FAIL-FAST unknown dispatch: addr=0x%08X phys=0x%08X ra=0x%08X a0=0x%08X a1=0x%08X\n"
          "The address has no routine. Report: psx_last_run_report.json in the working directory; "
          "PSX_FAIL_FAST_UNKNOWN_DISPATCH=0 logs and goes on.\n",
          pc, key, g[REG_RA], g[REG_A0], g[REG_A1]);
    trap_crash(s_short_message);
}

// ---- bail ledger ----

namespace {

constexpr uint32_t LEDGER_SLOTS = 1024;
constexpr uint32_t LEDGER_PROBES = 16;

// One entry stands for one pair of site_ra and wild_pc. The stack pointers and the frame are those
// of the pair's first bail; repeats raise only count. With count at offset 16 the fields need no
// inner padding, which keeps the entry at 32 bytes.
struct BailEntry {
    uint32_t site_ra;
    uint32_t wild_pc;
    uint32_t site_sp;
    uint32_t guest_sp;
    uint64_t count;
    uint32_t frame;
    uint8_t in_use;
};
static_assert(sizeof(BailEntry) == 32);

BailEntry s_bail_ledger[LEDGER_SLOTS];
uint32_t s_bail_unique = 0;
bool s_bail_latched = false;

} // namespace

void psx_bail_record(uint32_t site_ra, uint32_t site_sp, uint32_t wild_pc, uint32_t guest_sp)
{
    uint32_t frame = uint32_t(s_frame_count);
    if (!s_bail_latched) {
        s_bail_latched = true;
        g_bail_first_wild_pc = wild_pc;
        g_bail_first_site_ra = site_ra;
        g_bail_first_site_sp = site_sp;
        g_bail_first_guest_sp = guest_sp;
        g_bail_first_frame = frame;
        g_bail_first_in_exc = in_exception;
    }
    // The unsigned products wrap and the mask keeps ten bits, which needs LEDGER_SLOTS to be a
    // power of two. wild_pc 4 and site_ra 16 give 220 ^ 784 = 972.
    uint32_t first = (wild_pc * uint32_t(-457) ^ site_ra * 433u) & (LEDGER_SLOTS - 1);
    for (uint32_t i = 0; i < LEDGER_PROBES; ++i) {
        BailEntry& e = s_bail_ledger[(first + i) & (LEDGER_SLOTS - 1)];
        // Entries are never removed, so a free slot proves that the pair is not stored further
        // along the probe run.
        if (!e.in_use) {
            e = BailEntry{site_ra, wild_pc, site_sp, guest_sp, 1, frame, 1};
            ++s_bail_unique;
            return;
        }
        if (e.site_ra == site_ra && e.wild_pc == wild_pc) {
            ++e.count;
            return;
        }
    }
    // When all 16 probed slots belong to other pairs, the bail is added to the first slot's count.
    // The sum of the counts still equals the number of bails, but s_bail_unique does not rise.
    ++s_bail_ledger[first].count;
}

void psx_bail_ledger_top(uint32_t* site_ra, uint32_t* wild_pc, uint32_t* site_sp, uint32_t* guest_sp, uint64_t* count,
                         uint32_t* unique)
{
    const BailEntry* top = nullptr;
    for (const BailEntry& e : s_bail_ledger)
        if (e.in_use && (!top || e.count > top->count))
            top = &e;
    BailEntry none{};
    if (!top)
        top = &none;
    if (site_ra)
        *site_ra = top->site_ra;
    if (wild_pc)
        *wild_pc = top->wild_pc;
    if (site_sp)
        *site_sp = top->site_sp;
    if (guest_sp)
        *guest_sp = top->guest_sp;
    if (count)
        *count = top->count;
    if (unique)
        *unique = s_bail_unique;
}

void psx_ra_tripwire(CPUState* ctx, uint32_t prev_ra, uint32_t pc, uint32_t site)
{
    // Fires only on the change of $ra from another value to 1, and only while the latch is clear,
    // so the globals describe the first such change.
    if (g_ra_tw_latched || ctx->gpr[REG_RA] != 1 || prev_ra == 1)
        return;
    g_ra_tw_latched = 1;
    g_ra_tw_site = site;
    g_ra_tw_prev_ra = prev_ra;
    g_ra_tw_pc = pc;
    g_ra_tw_frame = uint32_t(s_frame_count);
    g_ra_tw_in_exc = in_exception;
    g_ra_tw_sp = ctx->gpr[REG_SP];
}

void psx_trap_switches_reset()
{
    // Makes fail_fast read the environment again and allows new misaligned-access reports. The
    // ledger and the latched first-event globals keep their contents.
    s_fail_fast = -1;
    s_unaligned_reports = 0;
}
