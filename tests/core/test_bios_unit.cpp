// The synthetic BIOS unit: routines follow the generated-routine contract (resume switch,
// entry note, per-instruction steps, block end with flush and interrupt check, defer end).
#include "test_bios_unit.h"

#include "core/escape_points.h"

namespace test_bios {

uint32_t hits[H_COUNT];
uint32_t handler_flags = 0;
uint32_t handler_switch_to = 0;
uint32_t handler_k0 = 0;
int32_t handler_depth = 0;
void reset_hits()
{
    for (uint32_t& h : hits)
        h = 0;
    handler_depth = 0;
}

namespace {

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t REG_A0 = 4, REG_S0 = 16, REG_K0 = 26, REG_SP = 29, REG_RA = 31;
constexpr uint32_t I_STAT_ADDRESS = 0x1F801070;
constexpr uint32_t SYSCALL_CHANGE_THREAD = 3;
constexpr uint32_t SYS_PROCESS_PTR = 0x108;
constexpr uint32_t CAUSE_EXCCODE = 0x7C, EXCCODE_SYSCALL = 8u << 2;
constexpr uint32_t SCRATCH_SP = 0x1F800300;

// Routine entry: returns the resume address (0 at the start) and notes a start.
uint32_t enter(CPUState* ctx, uint32_t address)
{
    ++g_psx_cyc_bb_defer;
    uint32_t resume = ctx->pc;
    ctx->pc = 0;
    if (resume == 0)
        g_psx_last_fn_entry = KSEG0 | address;
    psx_icache_fetch(ctx, KSEG0 | address);
    return resume;
}

// Block end leaving for the successor.
void leave(CPUState* ctx, uint32_t successor)
{
    psx_cyc_batch_flush();
    psx_check_interrupts_at(ctx, successor);
    ctx->pc = successor;
    psx_cyc_bb_defer_end();
}

// jr ra; nop
void return_to_ra(CPUState* ctx, Hit hit)
{
    ++hits[hit];
    psx_cyc_step(ctx, 1u << REG_RA);
    psx_cyc_step(ctx, 0);
    leave(ctx, ctx->gpr[REG_RA]);
}

} // namespace

void r_vector(CPUState* ctx) { enter(ctx, PATCHED_VECTOR); return_to_ra(ctx, H_VECTOR); }
void r_kernel(CPUState* ctx) { enter(ctx, KERNEL_LEAF); return_to_ra(ctx, H_KERNEL); }
void r_leaf(CPUState* ctx) { enter(ctx, LEAF); return_to_ra(ctx, H_LEAF); }
void r_shell(CPUState* ctx) { enter(ctx, SHELL_LEAF); return_to_ra(ctx, H_SHELL); }

// move s0, ra; jal LEAF; nop  /  CALLER_RETURN: jr s0; nop
void r_caller(CPUState* ctx)
{
    if (enter(ctx, CALLER) == (KSEG0 | CALLER_RETURN)) {
        psx_cyc_step(ctx, 1u << REG_S0);
        psx_cyc_step(ctx, 0);
        leave(ctx, ctx->gpr[REG_S0]);
        return;
    }
    ++hits[H_CALLER];
    psx_cyc_step(ctx, (1u << REG_S0) | (1u << REG_RA));
    ctx->gpr[REG_S0] = ctx->gpr[REG_RA];
    psx_cyc_step(ctx, 1u << REG_RA);
    ctx->gpr[REG_RA] = KSEG0 | CALLER_RETURN;
    psx_cyc_step(ctx, 0);
    leave(ctx, KSEG0 | LEAF);
}

void r_caller_return(CPUState* ctx)
{
    ctx->pc = KSEG0 | CALLER_RETURN;
    r_caller(ctx);
}

// lui sp, 0x1F80; ori sp, sp, 0x300; jr ra; nop
void r_scratch(CPUState* ctx)
{
    enter(ctx, SCRATCH_SWITCH);
    psx_cyc_step(ctx, 1u << REG_SP);
    psx_cyc_step(ctx, 1u << REG_SP);
    ctx->gpr[REG_SP] = SCRATCH_SP;
    return_to_ra(ctx, H_SCRATCH);
}

// Host-side guest call of RUNAWAY; when it never comes back, leaves with the pc it unwound to.
void r_nested(CPUState* ctx)
{
    enter(ctx, NESTED_CALLER);
    ++hits[H_NESTED];
    uint32_t own_ra = ctx->gpr[REG_RA];
    ctx->gpr[REG_RA] = KSEG0 | NESTED_RETURN;
    psx_dispatch_call(ctx, KSEG0 | RUNAWAY, KSEG0 | NESTED_RETURN);
    if (ctx->pc != 0) {
        psx_cyc_bb_defer_end();
        return;
    }
    leave(ctx, own_ra);
}

// lui ra, hi(TERMINAL); ori ra, lo(TERMINAL); then ends with nothing pending.
void r_runaway(CPUState* ctx)
{
    enter(ctx, RUNAWAY);
    ++hits[H_RUNAWAY];
    psx_cyc_step(ctx, 1u << REG_RA);
    ctx->gpr[REG_RA] = KSEG0 | TERMINAL;
    leave(ctx, 0);
}

void r_terminal(CPUState* ctx)
{
    enter(ctx, TERMINAL);
    ++hits[H_TERMINAL];
    psx_cyc_step(ctx, 0);
    leave(ctx, 0);
}

// li a0, 3; li ra, MAIN_AFTER; syscall  /  jr ra; nop  /  MAIN_AFTER: ends the run
void r_thread_main(CPUState* ctx)
{
    if (enter(ctx, THREAD_MAIN) == (KSEG0 | MAIN_AFTER)) {
        ++hits[H_MAIN_AFTER];
        psx_cyc_step(ctx, 0);
        leave(ctx, 0);
        return;
    }
    ++hits[H_MAIN];
    psx_cyc_step(ctx, 1u << REG_A0);
    ctx->gpr[REG_A0] = SYSCALL_CHANGE_THREAD;
    psx_cyc_step(ctx, 1u << REG_RA);
    ctx->gpr[REG_RA] = KSEG0 | MAIN_AFTER;
    psx_cyc_step(ctx, 0);
    ctx->pc = KSEG0 | (THREAD_MAIN + 8);
    if (psx_syscall(ctx, ctx->gpr[2])) {
        psx_cyc_bb_defer_end();
        return;
    }
    psx_cyc_step(ctx, 1u << REG_RA);
    psx_cyc_step(ctx, 0);
    leave(ctx, ctx->gpr[REG_RA]);
}

void r_main_after(CPUState* ctx)
{
    ctx->pc = KSEG0 | MAIN_AFTER;
    r_thread_main(ctx);
}

void r_thread_b(CPUState* ctx)
{
    enter(ctx, THREAD_B);
    ++hits[H_THREAD_B];
    psx_cyc_step(ctx, 0);
    leave(ctx, 0);
}

// The kernel's exception handler reduced to its shape: optional mid-handler block end with
// IEc set, optional restore-state escape, acknowledge and thread switch, then the
// return-from-exception point and jr to EPC (EPC + 4 after a system call).
void r_handler(CPUState* ctx)
{
    if (enter(ctx, HANDLER) != (KSEG0 | HANDLER_TAIL)) {
        ++hits[H_HANDLER];
        handler_k0 = ctx->gpr[REG_K0];
        if (exception_nest_depth > handler_depth)
            handler_depth = exception_nest_depth;
        if (handler_flags & HF_REENABLE) {
            psx_cyc_step(ctx, 0);
            ctx->cop0[COP0_SR] |= 1;
            psx_cyc_batch_flush();
            psx_check_interrupts_at(ctx, KSEG0 | HANDLER_TAIL);
        }
        if (handler_flags & HF_RESTORE) {
            handler_flags &= ~HF_RESTORE;
            ctx->pc = KSEG0 | HANDLER_TAIL;
            psx_restore_state_escape();
        }
    }
    if (handler_flags & HF_ACK)
        ctx->write_word(I_STAT_ADDRESS, 0);
    if (handler_flags & HF_SWITCH)
        ctx->write_word(ctx->read_word(SYS_PROCESS_PTR), handler_switch_to);
    psx_cyc_step(ctx, 1u << REG_K0);
    psx_rfe_mark_escape();
    bool syscall = (ctx->cop0[COP0_CAUSE] & CAUSE_EXCCODE) == EXCCODE_SYSCALL;
    leave(ctx, ctx->cop0[COP0_EPC] + (syscall ? 4 : 0));
}

void r_handler_tail(CPUState* ctx)
{
    ctx->pc = KSEG0 | HANDLER_TAIL;
    r_handler(ctx);
}

constexpr uint32_t VECTOR_LUI_K0 = 0x3C1A8000;  // lui k0, 0x8000

// j HANDLER; nop. A test that put its own handler code at the vector (anything but nothing or
// the vector words install_vector writes) gets it run by the interpreter, as a kernel whose
// vector was overwritten would.
void r_exc_vector(CPUState* ctx)
{
    const uint32_t word = memory_get_ram_ptr()[EXC_VECTOR] | memory_get_ram_ptr()[EXC_VECTOR + 1] << 8 |
                          memory_get_ram_ptr()[EXC_VECTOR + 2] << 16 |
                          uint32_t(memory_get_ram_ptr()[EXC_VECTOR + 3]) << 24;
    if (word != 0 && word != VECTOR_LUI_K0 && dirty_ram_dispatch(ctx, KSEG0 | EXC_VECTOR, 0))
        return;
    enter(ctx, EXC_VECTOR);
    psx_cyc_step(ctx, 0);
    psx_cyc_step(ctx, 0);
    leave(ctx, KSEG0 | HANDLER);
}

void r_native_add(CPUState* ctx)
{
    enter(ctx, NATIVE_ADD);
    ++hits[H_NATIVE_ADD];
    psx_cyc_step(ctx, 1u << 2 | 1u << 4 | 1u << 5);
    ctx->gpr[2] = ctx->gpr[4] + ctx->gpr[5];
    leave(ctx, 0);
}

void r_native_breach(CPUState* ctx)
{
    enter(ctx, NATIVE_BREACH);
    ++hits[H_NATIVE_BREACH];
    psx_cyc_step(ctx, 1u << REG_SP);
    ctx->gpr[REG_SP] -= 16;
    leave(ctx, 0);
}

namespace {

const BiosKernelBody KERNEL_BODIES[] = {
    {KERNEL_LEAF, KERNEL_LEAF, KERNEL_LEAF + 8},
};

void test_dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }
void test_dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop) { psx_dispatch_impl(ctx, pc, stop); }

} // namespace

const BiosImage IMAGE = {
    0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, IMAGE_SIZE, IMAGE_CRC32, IMAGE_WORDSUM,
    "89427e655cf2b5b23afd3153a878a84a6e34f8eefb0bb00dc980794002e80f77", "TESTBIOS", 1,
};

const BiosBackend BACKEND = {&IMAGE, test_dispatch, test_dispatch_call, KERNEL_BODIES, 1};

} // namespace test_bios

using namespace test_bios;

extern const RoutineTables k_test_routine_tables;

// The BIOS table is generated from these markers (tools/gen_dispatch.py).
//@psx routine test_bios::r_caller
//@psx routine test_bios::r_caller_return
//@psx routine test_bios::r_exc_vector
//@psx routine test_bios::r_handler
//@psx routine test_bios::r_handler_tail
//@psx routine test_bios::r_kernel
//@psx routine test_bios::r_leaf
//@psx routine test_bios::r_main_after
//@psx routine test_bios::r_nested
//@psx routine test_bios::r_runaway
//@psx routine test_bios::r_scratch
//@psx routine test_bios::r_shell
//@psx routine test_bios::r_terminal
//@psx routine test_bios::r_thread_b
//@psx routine test_bios::r_thread_main
//@psx routine test_bios::r_vector
//@psx bios 0x00000080 test_bios::r_exc_vector
//@psx bios 0x000000A0 test_bios::r_vector
//@psx bios 0x00000548 test_bios::r_kernel body 0x548-0x550
//@psx bios 0x00006000 test_bios::r_leaf
//@psx bios 0x00006100 test_bios::r_caller
//@psx bios 0x00006108 test_bios::r_caller_return
//@psx bios 0x00006200 test_bios::r_scratch
//@psx bios 0x00006300 test_bios::r_nested
//@psx bios 0x00006400 test_bios::r_runaway
//@psx bios 0x00006600 test_bios::r_terminal
//@psx bios 0x00006700 test_bios::r_thread_main
//@psx bios 0x00006708 test_bios::r_main_after
//@psx bios 0x00006800 test_bios::r_thread_b
//@psx bios 0x00007000 test_bios::r_handler
//@psx bios 0x00007010 test_bios::r_handler_tail
//@psx bios 0x00016600 test_bios::r_leaf
//@psx bios 0x1FC0A500 test_bios::r_shell

// Two game routines in the text image; the first has an interior entry. Written by hand: one
// routine stands behind rows of different code ranges.
namespace {

const GameCodeRange GAME_RANGES[] = {
    {0x80010000, 0x20},
    {0x80010100, 0x10},
    {NATIVE_ADD, 0x10},
    {NATIVE_BREACH, 0x10},
};

const GameDispatchEntry GAME_ROWS[] = {
    {0x80010000, 0, 0, 1, r_terminal},
    {0x80010010, 0x80010010, 0, 1, r_terminal},
    {0x80010100, 0, 1, 1, r_terminal},
    {NATIVE_ADD, 0, 2, 1, r_native_add},
    {NATIVE_BREACH, 0, 3, 1, r_native_breach},
    {0, 0, 0, 0, nullptr},
};

const BiosBackend* const REGISTRY[] = {&BACKEND};

// Installed before main, as the program's generated units install theirs.
[[maybe_unused]] const int installed = [] {
    psx_bios_table_install(k_test_routine_tables.bios);
    psx_game_tables_install(GAME_ROWS, GAME_RANGES);
    psx_bios_registry_install(REGISTRY, 1);
    return 0;
}();

} // namespace
