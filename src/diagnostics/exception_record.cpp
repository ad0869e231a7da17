// The report's exception record, filled from a crash signal's information and the
// interrupted context.
#include <cstring>

#include "diagnostics/crash_internal.h"
#include "platform/json_text.h"

namespace {

// Exception codes the report uses, by the signal that stands for them.
constexpr uint32_t kCodeAccessViolation = 0xC0000005;
constexpr uint32_t kCodeInPageError = 0xC0000006;
constexpr uint32_t kCodeIllegalInstruction = 0xC000001D;
constexpr uint32_t kCodeIntDivideByZero = 0xC0000094;

// Pairs a signal with its report code; exception_code scans the pairs in order and takes the first
// match.
struct SignalCode {
    int signal;
    uint32_t code;
};
// x86-64 raises SIGFPE only for integer division faults under the default FP masks.
constexpr SignalCode kSignalCodes[] = {
    {SIGSEGV, kCodeAccessViolation},
    {SIGBUS, kCodeInPageError},
    {SIGILL, kCodeIllegalInstruction},
    {SIGFPE, kCodeIntDivideByZero},
};

// Page-fault error-code bits of the faulting access.
constexpr uint64_t kPfWrite = 1u << 1;
constexpr uint64_t kPfInstructionFetch = 1u << 4;

constexpr int kStackScanSlots = 512;
constexpr int kStackScanEntries = 24;
constexpr uint64_t kLowestCodeAddress = 0xFFFF;
constexpr size_t kModulePathMax = 519;

// Static, so its 4096 bytes (512 slots of 8) take no room on the stack of the signal handler;
// every scan overwrites it.
uint64_t s_scan_slots[kStackScanSlots];

uint32_t exception_code(int signal)
{
    for (const SignalCode& sc : kSignalCodes)
        if (sc.signal == signal) return sc.code;
    // A signal outside the table, such as SIGABRT, gets code 0, which also makes the access "?"
    // and the fault address 0 in the report.
    return 0;
}

const char* access_kind(uint32_t code, uint64_t error_code)
{
    if (code != kCodeAccessViolation) return "?";
    // Tested before the write bit, so a fetch is never reported as a read: error code 0x14 gives
    // "execute", 0x6 gives "write" and 0x4 gives "read".
    if (error_code & kPfInstructionFetch) return "execute";
    return (error_code & kPfWrite) ? "write" : "read";
}

const char* file_part(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// A member line of the record: its indent, the member, then the comma and line end.
template <class Member> void record_line(TextOut& out, Member&& member)
{
    out.piece([&](TextOut& o) {
        JsonTextOut w(o, JSON_SPACED);
        w.gap("\n    ");
        member(w);
    });
}

// Walks the stack upwards from rsp and lists the words that fall inside a module, as likely return
// addresses; stale values left on the stack can appear too.
void write_stack_scan(TextOut& out, uint64_t rsp)
{
    out.piece([](TextOut& o) { JsonTextOut(o, JSON_SPACED).gap("\n    ").key("stack_scan").begin_array(); });
    const size_t got = rsp ? safe_memory_copy(s_scan_slots, rsp, sizeof s_scan_slots) : 0;
    // The copy may come back short, so only whole words that were really read are scanned: 100
    // bytes give 12 slots.
    const int slots = static_cast<int>(got / sizeof(uint64_t));
    int entries = 0;
    for (int i = 0; i < slots && entries < kStackScanEntries; ++i) {
        const uint64_t v = s_scan_slots[i];
        ModuleHit hit{};
        // The cheap comparison comes first and spares the module lookup for zeros and small
        // integers.
        if (v <= kLowestCodeAddress || !crash_module_of(v, true, &hit)) continue;
        out.piece([&](TextOut& o) {
            JsonTextOut w(o, JSON_SPACED);
            w.gap("\n      ").begin_object().str("module", file_part(hit.path), kModulePathMax);
            // Relative to the module's base, so the offset stays comparable between runs that load
            // the module at different addresses.
            w.gap(" ").hex("offset", v - hit.base, 1).end_object();
        });
        ++entries;
    }
    // Closes the array and then the "seh" object that report_exception_record opened, so the scan
    // has to be the last thing written into the record.
    out.piece([](TextOut& o) {
        JsonTextOut(o).text("\n    ").end_array().text("\n  ").end_object();
    });
}

} // namespace

// Gathers all values first, then writes the record member by member as separate pieces of the
// output; write_stack_scan supplies the closing brace.
void report_exception_record(TextOut& out, const CrashException& exception)
{
    CrashRegisters regs{};
    crash_registers(&exception, &regs);
    const uint32_t code = exception_code(exception.signal);
    const uint64_t fault_at = exception.info ? reinterpret_cast<uint64_t>(exception.info->si_addr) : 0;
    // Without a usable instruction pointer the signal's own address stands in, and the module
    // lookup below then works on that.
    const uint64_t address = regs.rip ? regs.rip : fault_at;
    // Only SIGSEGV maps to this code, so a SIGBUS is reported with a fault address of 0 even when
    // si_addr is set.
    const uint64_t fault_addr = code == kCodeAccessViolation ? fault_at : 0;
    ThreadStackBounds stack{};
    crash_thread_stack(&stack);
    ModuleHit module{};
    const bool have_module = crash_module_of(address, false, &module);
    // When no module contains the address, the offset carries the full address and the "module"
    // member is an empty string.
    const uint64_t module_offset = have_module ? address - module.base : address;

    out.piece([](TextOut& o) { JsonTextOut(o, JSON_SPACED).gap("\n  ").key("seh").begin_object(); });
    record_line(out, [&](JsonTextOut& w) { w.hex("code", code, 8); });
    record_line(out, [&](JsonTextOut& w) { w.hex("address", address, 16, JSON_HEX_BARE); });
    record_line(out, [&](JsonTextOut& w) { w.str("access", access_kind(code, regs.error_code)); });
    record_line(out, [&](JsonTextOut& w) { w.hex("fault_addr", fault_addr, 16); });
    record_line(out, [&](JsonTextOut& w) { w.hex("rip", regs.rip, 1); });
    record_line(out, [&](JsonTextOut& w) { w.hex("rsp", regs.rsp, 1); });
    record_line(out, [&](JsonTextOut& w) { w.hex("stack_base", stack.base, 1); });
    record_line(out, [&](JsonTextOut& w) { w.hex("stack_limit", stack.limit, 1); });
    out.piece([&](TextOut& o) {
        JsonTextOut w(o, JSON_SPACED);
        w.gap("\n    ").num("thread_id", crash_thread_id()).gap("\n    ").key("registers");
        JsonTextOut(o).begin_object().hex("rax", regs.rax, 1).hex("rcx", regs.rcx, 1).hex("rdx", regs.rdx, 1)
            .hex("r8", regs.r8, 1).hex("r9", regs.r9, 1).end_object();
    });
    record_line(out, [&](JsonTextOut& w) { w.str("module", have_module ? module.path : "", kModulePathMax); });
    record_line(out, [&](JsonTextOut& w) { w.hex("module_base", module.base, 16, JSON_HEX_BARE); });
    record_line(out, [&](JsonTextOut& w) { w.hex("module_offset", module_offset, 1); });
    write_stack_scan(out, regs.rsp);
}
