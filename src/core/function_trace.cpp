// The dispatcher's trace hook: mod and translation hooks, the recent-dispatch and stack-switch
// rings, the note of flattened call bails, game-start detection and the function-trace ring
// of armed targets; and the parity trace's host callbacks.
#include "core/interpreter_internal.h"
#include "core/extension_hooks.h"
#include "core/dispatch_listeners.h"
#include "core/dispatch_trace.h"
#include "core/row_verdicts.h"

#include "core/records.h"
#include "platform/platform.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

// Keeps short histories of guest control flow in rings that share one scheme: a running sequence
// number masked to a slot, so ring sizes must be powers of two and new records overwrite the
// oldest. g_dispatch_trace carries what one dispatch leaves for the next: listener bits, the last
// noted stack pointer and the bail count seen. The arming functions choose which PCs reach the
// function ring.
DispatchTailRecord g_disp_tail[DISPATCH_TAIL_SIZE] = {};
uint64_t g_disp_tail_seq = 0;
StackDomainRecord g_spdom_ring[STACK_DOMAIN_RING_SIZE] = {};
uint64_t g_spdom_seq = 0;
FnTraceRecord* g_fntrace_ring = nullptr;
uint64_t g_fntrace_seq = 0;
constinit DispatchTrace g_dispatch_trace = {0, -1, 0, 0};

namespace {

using namespace interp;

constexpr uint32_t ARM_CLEAR = 0;
constexpr uint32_t ARM_ALL = 0xFFFFFFFF;
constexpr uint32_t MAX_ARMED = 32;
// Guest word holding the address of the current thread's TCB pointer.
constexpr uint32_t CURRENT_THREAD_PTR = 0x108;
constexpr uint32_t REG_A1 = 5, REG_A2 = 6, REG_A3 = 7;
constexpr const char* LIST_SEPARATORS = "\t\n\r ,;";

// The listener beside those of DispatchListener: armed trace targets or record-all.
constexpr uint32_t LISTEN_TRACE = 1u << 31;

uint32_t s_arm_targets[MAX_ARMED] = {};
uint32_t s_arm_count = 0;
int s_arm_record_all = 0;

// Follows two guest pointers: the word at 0x108 gives an address, and the word there is the
// result. Without a read callback, or with a zero first word, the answer is 0.
uint32_t current_thread_word(const CPUState* ctx)
{
    if (!ctx->read_word)
        return 0;
    uint32_t at = ctx->read_word(CURRENT_THREAD_PTR);
    return at ? ctx->read_word(at) : 0;
}

// The clock read in place (psx_get_cycle_count): this runs at every dispatch.
uint64_t cycle_now() { return psx_cycle_count + g_psx_cyc_batch; }

void note_tail(const CPUState* ctx, uint32_t pc)
{
    g_disp_tail[g_disp_tail_seq++ & (DISPATCH_TAIL_SIZE - 1)] = {cycle_now(), pc, ctx->gpr[REG_RA], ctx->gpr[REG_SP]};
}

bool armed(uint32_t pc)
{
    // Whole addresses are compared, so a target armed as 0x80010000 does not match a dispatch at
    // 0x00010000.
    for (uint32_t i = 0; i < s_arm_count; ++i)
        if (s_arm_targets[i] == pc)
            return true;
    return false;
}

bool fntrace_all_switch()
{
    return platform::env_switch(g_dispatch_trace.fntrace_all, "PSX_FNTRACE_ALL", platform::SwitchRule::NotZero);
}

void set_listener(uint32_t listener, bool on)
{
    uint32_t& bits = g_dispatch_trace.listeners;
    bits = on ? bits | listener : bits & ~listener;
}

// Must run after every change to the target count or the record-all flag, since the listener bit
// is derived from both.
void sync_trace_listener() { set_listener(LISTEN_TRACE, s_arm_count != 0 || s_arm_record_all); }

bool selected(uint32_t pc)
{
    if (s_arm_record_all || fntrace_all_switch())
        return true;
    return s_arm_count != 0 && armed(pc);
}

void note_function(const CPUState* ctx, uint32_t pc)
{
    // The ring is allocated at the first record, so its pointer is null until then. A failed
    // allocation drops the record without moving the sequence, and the next call tries again.
    if (!g_fntrace_ring) {
        g_fntrace_ring = static_cast<FnTraceRecord*>(std::calloc(FNTRACE_RING_SIZE, sizeof(FnTraceRecord)));
        if (!g_fntrace_ring)
            return;
    }
    const uint32_t* r = ctx->gpr;
    g_fntrace_ring[g_fntrace_seq++ & (FNTRACE_RING_SIZE - 1)] = {
        uint32_t(s_frame_count), pc, r[REG_RA], r[REG_A0], r[REG_A1], r[REG_A2], r[REG_A3], r[REG_S3], r[REG_SP]};
}

// strchr also finds the terminating null, so without the first test the end of the text would
// count as a separator and the list parser would step past it.
bool is_separator(char c) { return c != '\0' && std::strchr(LIST_SEPARATORS, c) != nullptr; }

// "ALL" in any case, ended by a separator or the end of the text.
bool is_all_token(const char* p)
{
    return std::toupper(p[0]) == 'A' && std::toupper(p[1]) == 'L' && std::toupper(p[2]) == 'L' &&
           (p[3] == '\0' || is_separator(p[3]));
}

} // namespace

void fntrace_note_stack_switch(const CPUState* ctx, uint32_t pc, uint32_t sp)
{
    DispatchTrace& t = g_dispatch_trace;
    // Zero means no stack has been noted yet: the first call only stores sp, because a record
    // needs both sides of a switch.
    if (t.spdom_prev_sp != 0) {
        StackDomainRecord& r = g_spdom_ring[g_spdom_seq & (STACK_DOMAIN_RING_SIZE - 1)];
        r = {g_spdom_seq, psx_get_cycle_count(), t.spdom_prev_sp, sp, pc, ctx->gpr[REG_RA],
             current_thread_word(ctx), uint32_t(s_frame_count)};
        ++g_spdom_seq;
    }
    t.spdom_prev_sp = sp;
}

void fntrace_note_bail(const CPUState* ctx, uint32_t pc)
{
    // Catching up with the counter, instead of adding one, makes several bails between two
    // dispatches give a single record.
    g_dispatch_trace.seen_bail_flattened = g_psx_bail_flattened;
    psx_bail_record(g_debug_current_func_addr, ctx->gpr[REG_SP], pc, ctx->gpr[REG_RA]);
}

// The hook with a listener: every step in its order.
void fntrace_record_listened(CPUState* ctx, uint32_t pc)
{
    g_mod_hooks.on_dispatch(pc);
    note_tail(ctx, pc);
    const uint32_t sp = ctx->gpr[REG_SP];
    if ((sp ^ g_dispatch_trace.spdom_prev_sp) > FNTRACE_STACK_DOMAIN_BITS)
        fntrace_note_stack_switch(ctx, pc, sp);
    g_xlate_hooks.on_dispatch(*ctx, pc);
    if (parity_trace_is_armed())
        parity_trace_record(PARITY_DISPATCH, pc, ctx->gpr[REG_RA], ctx->gpr[REG_SP], pc, parity_rw_cb, ctx);
    if (g_psx_bail_flattened != g_dispatch_trace.seen_bail_flattened)
        fntrace_note_bail(ctx, pc);
    game_start_test(ctx, pc);
    // Read before the low-vector test, so the dispatch that freezes the log can still get its
    // function record, while later ones get none until the flag is cleared.
    int frozen_before = g_insn_log_frozen;
    if ((pc & FNTRACE_LOW_VECTOR_BITS) == 0)
        g_insn_log_frozen = 1;
    if (!frozen_before && selected(pc))
        note_function(ctx, pc);
}

void fntrace_record(CPUState* ctx, uint32_t pc) { fntrace_note_dispatch(ctx, pc); }

void psx_dispatch_listen(uint32_t listener, bool on)
{
    set_listener(listener, on);
    // Translation writes RAM directly while it listens.
    if (listener & DISPATCH_LISTEN_XLATE)
        row_verdicts_suspend(on);
}

void fntrace_arm(uint32_t target)
{
    // 0 and 0xFFFFFFFF act as commands, so neither can be armed as an address.
    if (target == ARM_CLEAR) {
        fntrace_arm_clear();
        return;
    }
    if (target == ARM_ALL) {
        s_arm_record_all = 1;
        sync_trace_listener();
        return;
    }
    if (armed(target) || s_arm_count >= MAX_ARMED)
        return;
    s_arm_targets[s_arm_count++] = target;
    sync_trace_listener();
}

void fntrace_arm_clear()
{
    s_arm_count = 0;
    s_arm_record_all = 0;
    sync_trace_listener();
}

int fntrace_arm_count() { return int(s_arm_count); }

uint32_t fntrace_arm_get(int i) { return i >= 0 && uint32_t(i) < s_arm_count ? s_arm_targets[i] : 0; }

int fntrace_record_all() { return s_arm_record_all; }

void fntrace_arm_from_env(const char* name)
{
    const char* p = name ? std::getenv(name) : nullptr;
    if (!p)
        return;
    while (*p) {
        if (is_separator(*p)) {
            ++p;
            continue;
        }
        if (is_all_token(p)) {
            fntrace_arm(ARM_ALL);
            p += 3;
            continue;
        }
        char* end = nullptr;
        // Base 0 accepts decimal, 0x hex and leading-zero octal. In "0x80010000,12z;16" the first
        // and last tokens are armed, while 12z is skipped whole because parsing stops at z. A
        // token of 0 clears what was armed before it.
        unsigned long v = std::strtoul(p, &end, 0);
        if (end != p && (*end == '\0' || is_separator(*end))) {
            fntrace_arm(uint32_t(v));
            p = end;
            continue;
        }
        while (*p && !is_separator(*p))
            ++p;
    }
}

// Old records stay in the ring; only the sequence tells a reader which slots count.
void fntrace_clear() { g_fntrace_seq = 0; }

void fntrace_reset_for_tests()
{
    fntrace_arm_clear();
    g_dispatch_trace.spdom_prev_sp = 0;
    // Takes the current count, not 0, so bails from before the reset are not reported at the next
    // dispatch.
    g_dispatch_trace.seen_bail_flattened = g_psx_bail_flattened;
    g_insn_log_frozen = 0;
    g_fntrace_seq = 0;
}

uint32_t parity_host_frame() { return uint32_t(s_frame_count); }

uint64_t parity_host_cycle() { return psx_get_cycle_count(); }

uint32_t parity_rw_cb(CPUState* ctx, uint32_t address) { return ctx->read_word(address); }
