// Crash, abort and soft-exit signal handlers, and the exit handler. The signal handlers
// run on an alternate stack and use only async-signal-safe calls and static buffers.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "diagnostics/crash_internal.h"
#include "platform/text_out.h"

namespace {

// Time the emulation thread has to act on a soft exit before the process ends directly.
constexpr unsigned kSoftExitGraceSeconds = 3;
constexpr size_t kAltStackBytes = 256 * 1024;
constexpr size_t kSignalReasonBytes = 64;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
// SIGHUP is the closing of the controlling terminal.
constexpr int kSoftExitSignals[] = {SIGINT, SIGTERM, SIGHUP};

enum SoftExitState : int { kSoftExitNone = 0, kSoftExitRequested = 1, kSoftExitTaken = 2 };

alignas(16) char s_alt_stack[kAltStackBytes];
char s_signal_reason[kSignalReasonBytes];
std::atomic<int> s_soft_exit{kSoftExitNone};
std::atomic<bool> s_installed{false};

uint64_t interrupted_stack(const CrashException& e)
{
    CrashRegisters regs{};
    return crash_registers(&e, &regs) ? regs.rsp : 0;
}

// Claims the fatal reason; false when an earlier fatal condition holds it, in which case
// its report stays.
bool claim_fatal_reason(const char* reason)
{
    const char* none = nullptr;
    return g_psx_fatal_reason.compare_exchange_strong(none, reason);
}

void end_with_default_action(int sig)
{
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // Delivered when the handler returns (the signal is blocked until then); a fault
    // simply recurs under the default action.
    raise(sig);
}

void crash_signal_handler(int sig, siginfo_t* info, void* context)
{
    const CrashException e{sig, info, static_cast<const ucontext_t*>(context)};
    if (claim_fatal_reason("seh")) {
        crash_report_write("seh", &e, interrupted_stack(e));
        freeze_heartbeat_fatal_dump("seh");
    }
    end_with_default_action(sig);
}

void abort_signal_handler(int sig, siginfo_t* info, void* context)
{
    const CrashException e{sig, info, static_cast<const ucontext_t*>(context)};
    TextOut reason(s_signal_reason, kSignalReasonBytes);
    reason.lit("signal_").sdec(sig);
    if (claim_fatal_reason(s_signal_reason)) {
        crash_report_write(s_signal_reason, nullptr, interrupted_stack(e));
        freeze_heartbeat_fatal_dump(s_signal_reason);
    }
    end_with_default_action(sig);
}

// The emulation thread did not act on the soft exit: report as an orderly exit would,
// then end without running exit handlers that could race the guest.
[[noreturn]] void exit_directly(void* context)
{
    const CrashException e{0, nullptr, static_cast<const ucontext_t*>(context)};
    if (g_psx_fatal_reason.load() == nullptr) crash_report_write("atexit", nullptr, interrupted_stack(e));
    _exit(0);
}

void soft_exit_handler(int, siginfo_t*, void* context)
{
    int expected = kSoftExitNone;
    if (s_soft_exit.compare_exchange_strong(expected, kSoftExitRequested)) {
        alarm(kSoftExitGraceSeconds);
        return;
    }
    exit_directly(context);
}

void soft_exit_deadline_handler(int, siginfo_t*, void* context)
{
    if (s_soft_exit.load() == kSoftExitRequested) exit_directly(context);
}

void psx_atexit_handler()
{
    if (g_psx_fatal_reason.load() == nullptr) psx_crash_trace_dump("atexit", nullptr);
}

void install(int sig, void (*handler)(int, siginfo_t*, void*), int extra_flags)
{
    struct sigaction sa{};
    sa.sa_sigaction = handler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | extra_flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

} // namespace

bool psx_soft_exit_requested()
{
    const int state = s_soft_exit.load(std::memory_order_relaxed);
    if (state == kSoftExitNone) return false;
    int expected = kSoftExitRequested;
    if (state == kSoftExitRequested && s_soft_exit.compare_exchange_strong(expected, kSoftExitTaken)) alarm(0);
    return true;
}

void crash_register_fatal_records()
{
    DiagnosticsHooks hooks{};
    hooks.crash_report = [](const char* reason) { psx_crash_trace_dump(reason, nullptr); };
    hooks.fatal_dump = freeze_heartbeat_fatal_dump;
    diagnostics_register_hooks(hooks);
}

int psx_crash_trace_install_handlers()
{
    if (s_installed.exchange(true)) return 0;
    crash_register_fatal_records();
    DiagnosticsHooks hooks{};
    hooks.soft_exit_requested = psx_soft_exit_requested;
    diagnostics_register_hooks(hooks);
    crash_platform_prepare();
    stack_t alt{};
    alt.ss_sp = s_alt_stack;
    alt.ss_size = sizeof s_alt_stack;
    sigaltstack(&alt, nullptr);
    for (int sig : kSoftExitSignals) install(sig, soft_exit_handler, SA_RESTART);
    install(SIGALRM, soft_exit_deadline_handler, SA_RESTART);
    install(SIGABRT, abort_signal_handler, 0);
    for (int sig : kCrashSignals) install(sig, crash_signal_handler, 0);
    return std::atexit(psx_atexit_handler);
}
