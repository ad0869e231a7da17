// The report's exception record, filled from a crash signal's information and the
// interrupted context.
#include <cstring>

#include "diagnostics/crash_internal.h"
#include "diagnostics/text_out.h"

namespace {

// Exception codes the report uses, by the signal that stands for them.
constexpr uint32_t kCodeAccessViolation = 0xC0000005;
constexpr uint32_t kCodeInPageError = 0xC0000006;
constexpr uint32_t kCodeIllegalInstruction = 0xC000001D;
constexpr uint32_t kCodeIntDivideByZero = 0xC0000094;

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

uint64_t s_scan_slots[kStackScanSlots];
char s_module_text[kModulePathMax + 1];
char s_scan_name[kModulePathMax + 1];

uint32_t exception_code(int signal)
{
    for (const SignalCode& sc : kSignalCodes)
        if (sc.signal == signal) return sc.code;
    return 0;
}

const char* access_kind(uint32_t code, uint64_t error_code)
{
    if (code != kCodeAccessViolation) return "?";
    if (error_code & kPfInstructionFetch) return "execute";
    return (error_code & kPfWrite) ? "write" : "read";
}

const char* file_part(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void write_stack_scan(TextOut& out, uint64_t rsp)
{
    out.piece([](TextOut& o) { o.lit("    \"stack_scan\": ["); });
    const size_t got = rsp ? safe_memory_copy(s_scan_slots, rsp, sizeof s_scan_slots) : 0;
    const int slots = static_cast<int>(got / sizeof(uint64_t));
    int entries = 0;
    for (int i = 0; i < slots && entries < kStackScanEntries; ++i) {
        const uint64_t v = s_scan_slots[i];
        ModuleHit hit{};
        if (v <= kLowestCodeAddress || !crash_module_of(v, true, &hit)) continue;
        json_escape(file_part(hit.path), s_scan_name, kModulePathMax);
        const bool first = entries == 0;
        out.piece([&](TextOut& o) {
            o.lit(first ? "" : ",").lit("\n      {\"module\": \"").lit(s_scan_name);
            o.lit("\", \"offset\": \"0x").hex(v - hit.base).lit("\"}");
        });
        ++entries;
    }
    out.piece([](TextOut& o) { o.lit("\n    ]\n  },\n"); });
}

} // namespace

void report_exception_record(TextOut& out, const CrashException& exception)
{
    CrashRegisters regs{};
    crash_registers(&exception, &regs);
    const uint32_t code = exception_code(exception.signal);
    const uint64_t fault_at = exception.info ? reinterpret_cast<uint64_t>(exception.info->si_addr) : 0;
    const uint64_t address = regs.rip ? regs.rip : fault_at;
    const uint64_t fault_addr = code == kCodeAccessViolation ? fault_at : 0;
    ThreadStackBounds stack{};
    crash_thread_stack(&stack);
    ModuleHit module{};
    const bool have_module = crash_module_of(address, false, &module);
    json_escape(have_module ? module.path : "", s_module_text, kModulePathMax);

    out.piece([](TextOut& o) { o.lit("  \"seh\": {\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"code\": \"0x").hex(code, 8).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"address\": \"").ptr(address).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"access\": \"").lit(access_kind(code, regs.error_code)).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"fault_addr\": \"0x").ptr(fault_addr).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"rip\": \"0x").hex(regs.rip).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"rsp\": \"0x").hex(regs.rsp).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"stack_base\": \"0x").hex(stack.base).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"stack_limit\": \"0x").hex(stack.limit).lit("\",\n"); });
    out.piece([&](TextOut& o) {
        o.lit("    \"thread_id\": ").dec(crash_thread_id()).lit(",\n");
        o.lit("    \"registers\": {\"rax\":\"0x").hex(regs.rax).lit("\",\"rcx\":\"0x").hex(regs.rcx);
        o.lit("\",\"rdx\":\"0x").hex(regs.rdx).lit("\",\"r8\":\"0x").hex(regs.r8);
        o.lit("\",\"r9\":\"0x").hex(regs.r9).lit("\"},\n");
    });
    out.piece([&](TextOut& o) { o.lit("    \"module\": \"").lit(s_module_text).lit("\",\n"); });
    out.piece([&](TextOut& o) { o.lit("    \"module_base\": \"").ptr(module.base).lit("\",\n"); });
    out.piece([&](TextOut& o) {
        o.lit("    \"module_offset\": \"0x").hex(have_module ? address - module.base : address).lit("\",\n");
    });
    write_stack_scan(out, regs.rsp);
}
