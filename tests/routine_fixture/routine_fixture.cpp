#include "routine_fixture.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <cstring>

namespace routine_test {

namespace {

using psx::PHYS_MASK;

constexpr uint32_t RA = psx::RA, SP = psx::SP, V0 = psx::V0, T0 = psx::T0, T1 = psx::T1, T2 = psx::T2;
using psx::AT, psx::V1, psx::A0, psx::A1, psx::A2, psx::A3, psx::T3, psx::T4, psx::T5, psx::T6, psx::T7, psx::T8,
    psx::T9, psx::S0, psx::S1, psx::S2, psx::S3, psx::S4, psx::S5, psx::S6, psx::S7, psx::GP, psx::FP;
constexpr uint32_t STACK_ARGS = 0x10;
// The call-vector stub this BIOS installs: addiu t0, zero, dispatcher; jr t0; nop; nop.
constexpr uint32_t ADDIU_T0_ZERO = 0x24080000;
constexpr uint32_t JR_T0 = 0x01000008;

void fixture_dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }
void fixture_dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop) { psx_dispatch_impl(ctx, pc, stop); }

uint32_t ram_at(uint32_t address) { return address & psx::RAM_FOLD; }

// The BIOS-table key of a pc, as the dispatcher forms it.
uint32_t bios_key(uint32_t pc)
{
    const uint32_t phys = pc & PHYS_MASK;
    if (psx::is_ram(pc)) {
        const uint32_t key = psx::ram_offset(pc);
        return key >= psx::SHELL_RAM_LO && key < psx::SHELL_RAM_END ? key - psx::SHELL_RAM_LO + psx::SHELL_ROM_LO
                                                                     : key;
    }
    return rk::canonical(phys);
}

bool has_bios_row(uint32_t key)
{
    for (const BiosDispatchEntry* row = k_test_routine_tables.bios; row && (row->address || row->routine); ++row)
        if (row->address == key)
            return true;
    return false;
}

// Inside the code of a routine under test: where the interpreter runs it once its RAM changed.
bool inside_routine_code(uint32_t pc)
{
    const uint32_t phys = pc & PHYS_MASK, key = bios_key(pc);
    for (const GameCodeRange* r = k_test_routine_tables.game_ranges; r && (r->start || r->length); ++r)
        if (phys - (r->start & PHYS_MASK) < r->length)
            return true;
    for (uint32_t i = 0; i < k_test_routine_tables.kernel_body_count; ++i) {
        const BiosKernelBody& b = k_test_routine_tables.kernel_bodies[i];
        if (key >= b.start && key < b.end)
            return true;
    }
    return false;
}

// Intact call-vector stub at a vector address: the dispatcher executes it itself.
bool vector_stub_intact(const CPUState* ctx, uint32_t phys)
{
    if (phys != psx::VECTOR_A0 && phys != psx::VECTOR_B0 && phys != psx::VECTOR_C0)
        return false;
    const uint32_t w0 = ctx->read_word(phys), w1 = ctx->read_word(phys + 4), w2 = ctx->read_word(phys + 8);
    const bool lui_form = w0 >> 16 == 0x3C08 && w1 >> 16 == 0x2508 && w2 == JR_T0 && ctx->read_word(phys + 12) == 0;
    const bool addiu_form = w0 >> 16 == ADDIU_T0_ZERO >> 16 && w1 == JR_T0 && w2 == 0;
    return lui_form || addiu_form;
}

// ---- the convention checks ----

// Registers a stub's return fills where its effect left them as they were (the effect reads
// the call's registers, and what it sets stays). v0 is the stub's result: it is filled only
// when the stub has neither results nor an effect, since an effect may set v0 to what it held.
constexpr uint32_t SCRATCH = rk::mask(AT, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7, T8, T9);

// A fresh value for register r at stubbed return number seq: differs per call and per register.
constexpr uint32_t scratch_value(uint32_t seq, uint32_t r)
{
    uint32_t x = seq * 0x9E3779B9u + (r + 1) * 0x85EBCA6Bu;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    return x;
}

void fill(CPUState* c, uint32_t regs, uint32_t seq)
{
    for (uint32_t m = regs; m; m &= m - 1) {
        const uint32_t r = uint32_t(__builtin_ctz(m));
        c->gpr[r] = scratch_value(seq, r);
    }
}

// What the caller's s0-s7 and fp hold before a test sets them: 0x5A5A1000, 0x5A5A1100, ... fp 0x5A5A1E00.
constexpr uint32_t CALLER_SAVED_BASE = 0x5A5A0000;

// The registers a routine returns as it got them, in the order CallEntry::regs holds them.
constexpr uint32_t SAVED[] = {S0, S1, S2, S3, S4, S5, S6, S7, GP, SP, FP};
constexpr const char* SAVED_NAMES[] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "gp", "sp", "fp"};

// Routines whose guest code returns with a saved register changed: the routine (its row
// address as call() enters it, or the call-table word a vector call reaches), the registers,
// and why.
struct SavedException {
    uint32_t routine;
    uint32_t regs;
    const char* reason;
};
constexpr SavedException SAVED_EXCEPTIONS[] = {
    {0x1FC066EC, rk::mask(S0, S1, S2, S3, S4, S5, S6, S7, GP, SP, FP),
     "restoring a jump buffer loads s0-s7, fp, gp and sp from the buffer: it returns as the save did"},
    {0x365EC, rk::mask(S0), "more than 32 choices overrun the pair sort's 32-word work array into the saved s0, "
                            "which the return restores from the overwritten word"},
    {0x6DB10, rk::mask(S0), "a file name longer than the frame's name buffer runs over the saved s0, which the "
                            "return restores from the overwritten word"},
    {0xB200, rk::mask(S1), "the kit's own-copy continuation example keeps its return address in s1 across "
                           "its call, as the boot code does, and returns through it"},
};

uint32_t excepted_regs(uint32_t routine)
{
    uint32_t regs = 0;
    for (const SavedException& e : SAVED_EXCEPTIONS)
        if (e.reason && e.routine == routine)
            regs |= e.regs;
    return regs;
}

// The call-table bases the vector stubs' dispatchers index with t1.
uint32_t vector_table(uint32_t phys)
{
    return phys == psx::VECTOR_A0 ? 0x200 : phys == psx::VECTOR_B0 ? 0x49CC : phys == psx::VECTOR_C0 ? 0x494C : 0;
}

} // namespace

RoutineTest* RoutineTest::self_ = nullptr;

void RoutineTest::SetUp()
{
    MemoryTest::SetUp();
    setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
    psx_bios_table_install(k_test_routine_tables.bios);
    psx_game_tables_install(k_test_routine_tables.game, k_test_routine_tables.game_ranges);
    std::memset(psx_mem::bios_rom, 0, psx_mem::BIOS_ROM_BYTES);
    image_ = {psx::KERNEL_RAM_LO, psx::KERNEL_RAM_END, psx::KERNEL_ROM_OFFSET, psx::SHELL_RAM_LO, 0, psx::ROM_SIZE,
              0, 0, "", "FIXTURE", 1};
    backend_ = {&image_, fixture_dispatch, fixture_dispatch_call, k_test_routine_tables.kernel_bodies,
                k_test_routine_tables.kernel_body_count};
    ASSERT_EQ(psx_bios_activate(&backend_), 1);
    psx_kernel_bless_reset_for_boot();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    self_ = this;
    g_psx_bios_hle_hook = hook;
    psx_mem::g_io_read_observer = note_io_read;
    psx_mem::g_io_read_seam = read_seam;
    ctx.read_word = psx_read_word;
    ctx.read_half = psx_read_half;
    ctx.read_byte = psx_read_byte;
    ctx.write_word = write_word;
    ctx.write_half = write_half;
    ctx.write_byte = write_byte;
    ctx.gpr[SP] = STACK;
    // The caller's saved registers hold values of their own, so a routine that returns one
    // changed (zeroed, say) is seen.
    for (uint32_t r : {S0, S1, S2, S3, S4, S5, S6, S7, FP})
        ctx.gpr[r] = CALLER_SAVED_BASE + (r << 8);
}

void RoutineTest::TearDown()
{
    g_psx_bios_hle_hook = nullptr;
    psx_mem::g_io_read_observer = nullptr;
    psx_mem::g_io_read_seam = nullptr;
    psx_bios_table_install(nullptr);
    psx_game_tables_install(nullptr, nullptr);
    self_ = nullptr;
    MemoryTest::TearDown();
}

// ---- guest memory ----

void RoutineTest::poke(uint32_t address, uint32_t value) { std::memcpy(g_psx_ram + ram_at(address), &value, 4); }
void RoutineTest::poke_half(uint32_t address, uint32_t value)
{
    const uint16_t v = uint16_t(value);
    std::memcpy(g_psx_ram + ram_at(address), &v, 2);
}
void RoutineTest::poke_byte(uint32_t address, uint32_t value) { g_psx_ram[ram_at(address)] = uint8_t(value); }

void RoutineTest::poke_words(uint32_t address, std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words) {
        poke(address, w);
        address += 4;
    }
}

void RoutineTest::poke_string(uint32_t address, const std::string& text)
{
    for (char c : text)
        poke_byte(address++, uint8_t(c));
    poke_byte(address, 0);
}

uint32_t RoutineTest::peek(uint32_t address)
{
    uint32_t v;
    std::memcpy(&v, g_psx_ram + ram_at(address), 4);
    return v;
}

uint32_t RoutineTest::peek_half(uint32_t address)
{
    uint16_t v;
    std::memcpy(&v, g_psx_ram + ram_at(address), 2);
    return v;
}

uint32_t RoutineTest::peek_byte(uint32_t address) { return g_psx_ram[ram_at(address)]; }

std::string RoutineTest::peek_string(uint32_t address, size_t limit)
{
    std::string s;
    for (uint32_t c; s.size() < limit && (c = peek_byte(address)) != 0; ++address)
        s.push_back(char(c));
    return s;
}

// ---- stubs and seams ----

void RoutineTest::stub(uint32_t address, Stub s) { stubs_[address & PHYS_MASK] = {std::move(s), 0}; }
void RoutineTest::unstub(uint32_t address) { stubs_.erase(address & PHYS_MASK); }

void RoutineTest::fake_bios(uint32_t vector, uint32_t number, Stub s)
{
    fakes_[(vector & 0xFF) << 16 | (number & 0xFFFF)] = {std::move(s), 0};
}

std::vector<RoutineTest::Call> RoutineTest::calls_to(uint32_t address) const
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (((c.address ^ address) & PHYS_MASK) == 0)
            out.push_back(c);
    return out;
}

void RoutineTest::seam(uint32_t address, std::function<uint32_t(unsigned)> read)
{
    seams_[address & PHYS_MASK] = {std::move(read)};
}

void RoutineTest::seam_values(uint32_t address, std::vector<uint32_t> values)
{
    auto next = std::make_shared<size_t>(0);
    seam(address, [values = std::move(values), next](unsigned) {
        const uint32_t v = values.empty() ? 0 : values[std::min(*next, values.size() - 1)];
        ++*next;
        return v;
    });
}

void RoutineTest::unseam(uint32_t address) { seams_.erase(address & PHYS_MASK); }

// ---- running ----

RoutineTest::Outcome RoutineTest::call(uint32_t entry)
{
    ctx.gpr[RA] = STOP;
    note_entry(entry);
    scramble_seq_ = 0;  // the same run gives the same values
    return run(entry);
}

// The resumed run has no frame of its own to return from: it ends when control reaches STOP,
// the return of the call it continues when that call escaped.
RoutineTest::Outcome RoutineTest::resume(uint32_t address)
{
    resuming_ = true;
    Outcome o = run(address);
    resuming_ = false;
    return o;
}

// A vector call is checked as the routine its call table names.
void RoutineTest::note_entry(uint32_t entry)
{
    const uint32_t phys = entry & PHYS_MASK, table = vector_table(phys);
    entry_.routine = (table ? peek(table + 4 * ctx.gpr[T1]) : entry) & PHYS_MASK;
    for (size_t i = 0; i < std::size(SAVED); ++i)
        entry_.regs[i] = ctx.gpr[SAVED[i]];
    entry_.valid = true;
}

void RoutineTest::check_entry_regs()
{
    const uint32_t excepted = excepted_regs(entry_.routine);
    for (size_t i = 0; i < std::size(SAVED); ++i) {
        const uint32_t r = SAVED[i];
        if (excepted >> r & 1)
            continue;
        EXPECT_EQ(ctx.gpr[r], entry_.regs[i])
            << std::hex << "the routine at 0x" << entry_.routine << " returned " << SAVED_NAMES[i] << " = 0x"
            << ctx.gpr[r] << ", called with 0x" << entry_.regs[i]
            << " (a routine returns s0-s7, fp, gp and sp as it got them)";
    }
}

// Escapes leave the dispatcher and the routines by longjmp, as the runtime's own escapes do;
// the nesting state they held is then reset as a state restore resets it.
RoutineTest::Outcome RoutineTest::run(uint32_t pc)
{
    outcome_ = Outcome::RETURNED;
    cycle_start_ = psx_get_cycle_count();
    running_ = true;
    if (setjmp(escape_) == 0) {
        psx_dispatch_call(&ctx, pc, STOP);
    } else {
        g_psx_dispatch_depth = 0;
        g_psx_call_bail = 0;
        if (outcome_ != Outcome::RETURNED)
            g_psx_cyc_bb_defer = 0;
    }
    running_ = false;
    in_stub_ = false;
    if (restore_ra_) {
        ctx.gpr[RA] = saved_ra_;
        restore_ra_ = false;
    }
    if (outcome_ == Outcome::RETURNED && entry_.valid && check_saved)
        check_entry_regs();
    entry_.valid &= outcome_ == Outcome::ESCAPED;
    return outcome_;
}

void RoutineTest::leave(Outcome o)
{
    outcome_ = o;
    std::longjmp(escape_, 1);
}

// Whether the dispatcher has something for pc: a BIOS row, a game row, an intact vector stub,
// or the code of a routine under test that the interpreter runs.
bool RoutineTest::served(const CPUState* c, uint32_t pc) const
{
    const uint32_t phys = pc & PHYS_MASK;
    return has_bios_row(bios_key(pc)) || psx_game_is_function_entry(pc) || vector_stub_intact(c, phys) ||
           inside_routine_code(pc);
}

int32_t RoutineTest::serve(CPUState* c, StubState& s, uint32_t pc)
{
    const uint32_t* g = c->gpr;
    const uint32_t sp = g[SP];
    Call call{pc, g[T0], g[T1], g[T2], {g[4], g[5], g[6], g[7]}, sp, g[RA], {}};
    for (uint32_t i = 0; i < 4; ++i)
        call.stack[i] = peek(sp + STACK_ARGS + 4 * i);
    calls.push_back(call);
    const size_t n = s.calls++;
    if (s.stub.escape)
        leave(Outcome::ESCAPED);
    // A stub that returns leaves the callee's scratch registers changed.
    const bool returns = scramble_scratch && !s.stub.jump_to;
    const uint32_t seq = ++scramble_seq_;
    uint32_t args[32], hi = c->hi, lo = c->lo;
    if (returns)
        std::memcpy(args, c->gpr, sizeof args);
    in_stub_ = true;
    if (s.stub.effect)
        s.stub.effect(*c);
    in_stub_ = false;
    if (!s.stub.results.empty())
        c->gpr[V0] = s.stub.results[std::min(n, s.stub.results.size() - 1)];
    if (returns) {
        uint32_t unset = 0;
        for (uint32_t m = SCRATCH & ~s.stub.keep; m; m &= m - 1) {
            const uint32_t r = uint32_t(__builtin_ctz(m));
            unset |= uint32_t(c->gpr[r] == args[r]) << r;
        }
        if (!s.stub.effect && s.stub.results.empty())
            unset |= rk::mask(V0) & ~s.stub.keep;
        fill(c, unset, seq);
        if (!s.stub.keep_hi_lo) {
            if (c->hi == hi)
                c->hi = scratch_value(seq, 32);
            if (c->lo == lo)
                c->lo = scratch_value(seq, 33);
        }
    }
    if (s.stub.jump_to) {
        // The dispatcher continues at ra: ra holds the target until the next dispatch.
        saved_ra_ = c->gpr[RA];
        restore_ra_ = true;
        c->gpr[RA] = s.stub.jump_to(*c);
    }
    return 1;
}

// Runs at every dispatch: ra after a stub's jump, the cycle guard, the stop of a resumed run,
// stubs, BIOS-call fakes, then strict mode.
int32_t RoutineTest::hook(CPUState* c, uint32_t phys)
{
    RoutineTest* r = self_;
    if (r->restore_ra_) {
        c->gpr[RA] = r->saved_ra_;
        r->restore_ra_ = false;
    }
    const uint32_t pc = g_disp_tail[(g_disp_tail_seq - 1) & (DISPATCH_TAIL_SIZE - 1)].pc;
    if (psx_get_cycle_count() - r->cycle_start_ > r->cycle_budget)
        r->leave(Outcome::RUNAWAY);
    if (r->resuming_ && phys == (STOP & PHYS_MASK)) {
        c->pc = 0;
        r->leave(Outcome::RETURNED);
    }
    if (auto it = r->stubs_.find(phys); it != r->stubs_.end())
        return r->serve(c, it->second, pc);
    if (phys == psx::VECTOR_A0 || phys == psx::VECTOR_B0 || phys == psx::VECTOR_C0) {
        if (auto it = r->fakes_.find(phys << 16 | (c->gpr[T1] & 0xFFFF)); it != r->fakes_.end())
            return r->serve(c, it->second, pc);
    }
    if (!r->served(c, pc)) {
        r->unhandled.push_back(pc);
        if (r->strict) {
            ADD_FAILURE() << std::hex << "dispatch to 0x" << pc << " (ra 0x" << c->gpr[RA]
                          << "): no routine row and no stub";
            r->leave(Outcome::UNHANDLED);
        }
    }
    return 0;
}

// ---- RAM diff and prefix ----

void RoutineTest::snapshot_ram() { ram_before_.assign(g_psx_ram, g_psx_ram + psx::RAM_SIZE); }

void RoutineTest::expect_only_changed(std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) const
{
    ASSERT_EQ(ram_before_.size(), size_t(psx::RAM_SIZE)) << "snapshot_ram was not called";
    for (uint32_t i = 0; i < psx::RAM_SIZE; ++i) {
        if (g_psx_ram[i] == ram_before_[i])
            continue;
        bool expected = false;
        for (const auto& [start, length] : ranges)
            expected |= i - ram_at(start) < length;
        EXPECT_TRUE(expected) << std::hex << "unexpected change at RAM 0x" << i << ": 0x" << int(ram_before_[i])
                              << " -> 0x" << int(g_psx_ram[i]);
    }
}

RoutineTest::Prefix RoutineTest::save_prefix() const
{
    Prefix p;
    std::memcpy(p.words, &ctx, sizeof p.words);
    return p;
}

void RoutineTest::load_prefix(const Prefix& p) { std::memcpy(static_cast<void*>(&ctx), p.words, sizeof p.words); }

// ---- I/O log and seam ----

void RoutineTest::note_io(bool write, uint32_t size, uint32_t address, uint32_t value)
{
    const uint32_t phys = address & PHYS_MASK;
    if (self_ && self_->running_ && !self_->in_stub_ && phys >= psx::IO_LO && phys < psx::IO_END)
        self_->io.push_back({write, size, phys, value});
}

// Every I/O read reaches the bus: through the context's accessors and through timed loads.
void RoutineTest::note_io_read(uint32_t phys, uint32_t value, unsigned width) { note_io(false, width, phys, value); }

bool RoutineTest::read_seam(uint32_t phys, unsigned width, uint32_t* value)
{
    if (!self_)
        return false;
    auto it = self_->seams_.find(phys);
    if (it == self_->seams_.end())
        return false;
    *value = it->second.read(width);
    return true;
}

void RoutineTest::write_word(uint32_t a, uint32_t v)
{
    note_io(true, 4, a, v);
    psx_write_word(a, v);
}

void RoutineTest::write_half(uint32_t a, uint32_t v)
{
    note_io(true, 2, a, v);
    psx_write_half(a, v);
}

void RoutineTest::write_byte(uint32_t a, uint32_t v)
{
    note_io(true, 1, a, v);
    psx_write_byte(a, v);
}

// ---- the synthetic ROM ----

uint32_t RomBuilder::offset(uint32_t address, uint32_t size)
{
    const uint32_t phys = address & PHYS_MASK;
    const uint32_t off = phys - psx::ROM_LO;
    if (phys < psx::ROM_LO || off + size > psx::ROM_SIZE) {
        ADD_FAILURE() << std::hex << "ROM address 0x" << address << " lies outside the ROM";
        return psx::ROM_SIZE - 4;
    }
    return off;
}

void RomBuilder::word(uint32_t address, uint32_t value)
{
    std::memcpy(psx_mem::bios_rom + offset(address, 4), &value, 4);
}

void RomBuilder::words(uint32_t address, std::initializer_list<uint32_t> values)
{
    for (uint32_t v : values) {
        word(address, v);
        address += 4;
    }
}

void RomBuilder::bytes(uint32_t address, const std::vector<uint8_t>& values)
{
    if (values.empty())
        return;
    std::memcpy(psx_mem::bios_rom + offset(address, uint32_t(values.size())), values.data(), values.size());
}

void RomBuilder::string(uint32_t address, const std::string& text)
{
    std::vector<uint8_t> b(text.begin(), text.end());
    b.push_back(0);
    bytes(address, b);
}

void RomBuilder::kernel_word(uint32_t ram_address, uint32_t value)
{
    const uint32_t r = ram_at(ram_address);
    if (r < psx::KERNEL_RAM_LO || r + 4 > psx::KERNEL_RAM_END) {
        ADD_FAILURE() << std::hex << "0x" << ram_address << " lies outside the kernel's RAM copy";
        return;
    }
    word(psx::KSEG1 | (psx::ROM_LO + psx::KERNEL_ROM_OFFSET + r - psx::KERNEL_RAM_LO), value);
}

void RomBuilder::kernel_words(uint32_t ram_address, std::initializer_list<uint32_t> values)
{
    for (uint32_t v : values) {
        kernel_word(ram_address, v);
        ram_address += 4;
    }
}

uint32_t RomBuilder::read_word(uint32_t address) const
{
    uint32_t v;
    std::memcpy(&v, psx_mem::bios_rom + offset(address, 4), 4);
    return v;
}

// ---- BIOS ----

void BiosRoutineTest::SetUp() { RoutineTest::SetUp(); }

void BiosSide::boot_kernel()
{
    constexpr uint32_t size = psx::KERNEL_RAM_END - psx::KERNEL_RAM_LO;
    std::memcpy(g_psx_ram + psx::KERNEL_RAM_LO, psx_mem::bios_rom + psx::KERNEL_ROM_OFFSET, size);
    dirty_ram_mark_executable_range(psx::KERNEL_RAM_LO, size);
}

void BiosSide::install_vectors()
{
    const std::pair<uint32_t, uint32_t> vectors[] = {
        {psx::VECTOR_A0, DISPATCH_A0}, {psx::VECTOR_B0, DISPATCH_B0}, {psx::VECTOR_C0, DISPATCH_C0}};
    for (const auto& [vector, dispatcher] : vectors)
        RoutineTest::poke_words(vector, {ADDIU_T0_ZERO | dispatcher, JR_T0, 0, 0});
}

void BiosSide::call_table(uint32_t vector, uint32_t number, uint32_t address)
{
    const uint32_t base = vector == psx::VECTOR_A0 ? TABLE_A0 : vector == psx::VECTOR_B0 ? TABLE_B0 : TABLE_C0;
    const uint32_t at = base + 4 * number;
    RoutineTest::poke(at, address);
    if (at >= psx::KERNEL_RAM_LO && at + 4 <= psx::KERNEL_RAM_END)
        rom.kernel_word(at, address);
}

void BiosRoutineTest::fake_table_dispatchers()
{
    const std::pair<uint32_t, uint32_t> dispatchers[] = {
        {DISPATCH_A0, psx::VECTOR_A0}, {DISPATCH_B0, psx::VECTOR_B0}, {DISPATCH_C0, psx::VECTOR_C0}};
    for (const auto& [dispatcher, vector] : dispatchers) {
        const uint32_t base = vector == psx::VECTOR_A0 ? TABLE_A0 : vector == psx::VECTOR_B0 ? TABLE_B0 : TABLE_C0;
        Stub s;
        s.effect = [base, vector](CPUState& c) {
            c.gpr[T2] = peek(base + 4 * c.gpr[T1]);
            c.gpr[T0] = vector;
        };
        s.jump_to = [](const CPUState& c) { return c.gpr[T2]; };
        stub(dispatcher, std::move(s));
    }
}

RoutineTest::Outcome BiosRoutineTest::call_vector(uint32_t vector, uint32_t number)
{
    ctx.gpr[T1] = number;
    return call(vector);
}

// ---- game ----

void GameRoutineTest::SetUp()
{
    RoutineTest::SetUp();
    ctx.gpr[psx::GP] = GP;
    text_.assign(psx::GAME_TEXT_END - psx::GAME_TEXT_LO, 0);
    dirty_ram_register_text_image(psx::GAME_TEXT_LO, text_.data(), uint32_t(text_.size()));
}

void GameRoutineTest::text_word(uint32_t address, uint32_t value)
{
    const uint32_t r = ram_at(address);
    if (r < psx::GAME_TEXT_LO || r + 4 > psx::GAME_TEXT_END) {
        ADD_FAILURE() << std::hex << "0x" << address << " lies outside the game's text";
        return;
    }
    poke(address, value);
    std::memcpy(text_.data() + (r - psx::GAME_TEXT_LO), &value, 4);
}

void GameRoutineTest::text_words(uint32_t address, std::initializer_list<uint32_t> values)
{
    for (uint32_t v : values) {
        text_word(address, v);
        address += 4;
    }
}

void GameRoutineTest::change_text_word(uint32_t address, uint32_t value)
{
    psx_write_word(psx::KSEG0 | ram_at(address), value);
}

} // namespace routine_test
