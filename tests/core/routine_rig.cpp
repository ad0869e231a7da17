/*
 * Runs guest routines under the dispatcher and gets control back either by a normal return or by a
 * longjmp to the setjmp in run. SetUp installs static callbacks, which find the rig through self_,
 * so one rig can be live at a time and TearDown must unhook them. I/O reads are logged by the bus
 * observer and writes by the context's wrappers, both ending in note_io.
 */
#include "routine_rig.h"

RoutineRig* RoutineRig::self_ = nullptr;

void RoutineRig::SetUp()
{
    MemoryTest::SetUp();
    setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
    ASSERT_EQ(psx_bios_activate(&test_bios::BACKEND), 1);
    psx_kernel_bless_reset_for_boot();
    test_bios::reset_hits();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    self_ = this;
    g_psx_bios_hle_hook = hook;
    psx_mem::g_io_read_observer = note_io_read;
    ctx.read_word = psx_read_word;
    ctx.read_half = psx_read_half;
    ctx.read_byte = psx_read_byte;
    ctx.write_word = write_word;
    ctx.write_half = write_half;
    ctx.write_byte = write_byte;
    ctx.gpr[29] = STACK;
}

void RoutineRig::TearDown()
{
    g_psx_bios_hle_hook = nullptr;
    psx_mem::g_io_read_observer = nullptr;
    self_ = nullptr;
    MemoryTest::TearDown();
}

void RoutineRig::poke_words(uint32_t address, std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words) {
        poke(address, w);
        address += 4;
    }
}

RoutineRig::Outcome RoutineRig::call(uint32_t entry)
{
    ctx.gpr[31] = STOP;
    return run(entry);
}

// The resumed run has no frame of its own to return from: it ends when control reaches STOP.
RoutineRig::Outcome RoutineRig::resume(uint32_t address)
{
    resuming_ = true;
    Outcome o = run(address);
    resuming_ = false;
    return o;
}

// The escape leaves the dispatcher and the routines by longjmp, as the runtime's own escapes
// do; the nesting state they held is then reset as a state restore resets it.
RoutineRig::Outcome RoutineRig::run(uint32_t pc)
{
    outcome_ = Outcome::RETURNED;
    // The budget counts from here, so each call or resume gets the whole of it.
    cycle_start_ = psx_get_cycle_count();
    if (setjmp(escape_) == 0) {
        psx_dispatch_call(&ctx, pc, STOP);
    } else {
        g_psx_dispatch_depth = 0;
        g_psx_call_bail = 0;
        // A resume that reaches STOP also arrives by longjmp, but as RETURNED, and keeps its
        // deferral count; an escape or a runaway has it cleared.
        if (outcome_ != Outcome::RETURNED)
            g_psx_cyc_bb_defer = 0;
    }
    return outcome_;
}

// Runs at every dispatch: the cycle guard, then the stubs.
int32_t RoutineRig::hook(CPUState* ctx, uint32_t phys_pc)
{
    RoutineRig* r = self_;
    if (psx_get_cycle_count() - r->cycle_start_ > r->cycle_budget) {
        r->outcome_ = Outcome::RUNAWAY;
        std::longjmp(r->escape_, 1);
    }
    if (r->resuming_ && phys_pc == (STOP & PHYS)) {
        ctx->pc = 0;
        std::longjmp(r->escape_, 1);
    }
    // The first stub registered for an address wins; a later one for the same address has no
    // effect.
    for (const Stub& s : r->stubs_) {
        if (s.address != phys_pc)
            continue;
        const uint32_t* g = ctx->gpr;
        // Logged before the script is carried out, so a call that escapes is recorded too.
        r->calls.push_back({phys_pc | 0x80000000, {g[4], g[5], g[6], g[7]}, g[29], g[31]});
        if (s.script.escape) {
            r->outcome_ = Outcome::ESCAPED;
            std::longjmp(r->escape_, 1);
        }
        ctx->gpr[2] = s.script.v0;
        ctx->gpr[3] = s.script.v1;
        return 1;
    }
    return 0;
}

void RoutineRig::snapshot_ram() { ram_before_.assign(g_psx_ram, g_psx_ram + RAM_BYTES_MASK + 1); }

void RoutineRig::expect_only_changed(std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) const
{
    ASSERT_EQ(ram_before_.size(), size_t(RAM_BYTES_MASK + 1)) << "snapshot_ram was not called";
    for (uint32_t i = 0; i <= RAM_BYTES_MASK; ++i) {
        if (g_psx_ram[i] == ram_before_[i])
            continue;
        bool expected = false;
        // Unsigned subtraction tests both ends of a range at once: with start 0x10000 and length
        // 4, byte 0xFFFF gives 0xFFFFFFFF, which isn't below 4.
        for (const auto& [start, length] : ranges)
            expected |= i - (start & RAM_BYTES_MASK) < length;
        EXPECT_TRUE(expected) << "unexpected change at RAM 0x" << std::hex << i;
    }
}

// Copies the first 131 words (524 bytes) of the context, so it depends on CPUState keeping those
// fields at its start and in the same order.
RoutineRig::Prefix RoutineRig::save_prefix() const
{
    Prefix p;
    std::memcpy(p.words, &ctx, sizeof p.words);
    return p;
}

// Fields past the prefix keep their present values.
void RoutineRig::load_prefix(const Prefix& p) { std::memcpy(static_cast<void*>(&ctx), p.words, sizeof p.words); }

void RoutineRig::note_io(bool write, uint32_t size, uint32_t address, uint32_t value)
{
    uint32_t phys = address & PHYS;
    if (self_ && phys >= IO_LO && phys < IO_HI)
        self_->io.push_back({write, size, phys, value});
}

// Every I/O read reaches the bus: through the context's accessors and through timed loads.
void RoutineRig::note_io_read(uint32_t phys, uint32_t value, unsigned width) { note_io(false, width, phys, value); }

void RoutineRig::write_word(uint32_t a, uint32_t v)
{
    // Logged first, so the entry comes before whatever the write sets off.
    note_io(true, 4, a, v);
    psx_write_word(a, v);
}

void RoutineRig::write_half(uint32_t a, uint32_t v)
{
    note_io(true, 2, a, v);
    psx_write_half(a, v);
}

void RoutineRig::write_byte(uint32_t a, uint32_t v)
{
    note_io(true, 1, a, v);
    psx_write_byte(a, v);
}
