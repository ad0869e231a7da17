// Process facts the crash paths need, gathered once at installation so that a signal
// handler reads them from static tables without locks or allocation.
#include "diagnostics/crash_internal.h"

#include <elf.h>
#include <link.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace {

// Capacity of the static table. Segments found after it is full are dropped without a report, so
// addresses in them later match no module.
constexpr int kMaxSegments = 512;
constexpr size_t kNamePool = 64 * 1024;

struct Segment {
    uint64_t lo;
    uint64_t hi;
    uint64_t module_base;
    uint32_t name_offset;
    bool exec;
};

Segment s_segments[kMaxSegments];
int s_segment_count = 0;
char s_names[kNamePool];
size_t s_names_used = 0;

bool s_have_stack = false;
ThreadStackBounds s_stack{};
uint64_t s_stack_tid = 0;

bool s_have_text = false;
OwnText s_text{};

// Copies the name with its terminator into the pool and returns its offset. When the name does not
// fit it returns 0, which is the empty string that crash_platform_prepare stores first, so
// name_offset is valid either way.
uint32_t add_name(const char* name)
{
    const size_t n = std::strlen(name);
    if (s_names_used + n + 1 > kNamePool) return 0;
    const auto at = static_cast<uint32_t>(s_names_used);
    std::memcpy(s_names + at, name, n + 1);
    s_names_used += n + 1;
    return at;
}

// Adds the load bias to the lowest PT_LOAD address. A bias of 0 with a lowest address of 0x400000
// gives 0x400000; an image linked from 0 gives the bias itself.
uint64_t image_base(const dl_phdr_info* info)
{
    uint64_t lowest = UINT64_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
            lowest = info->dlpi_phdr[i].p_vaddr;
    return info->dlpi_addr + (lowest == UINT64_MAX ? 0 : lowest);
}

// Records only the first executable PT_LOAD segment. With a lowest address of 0, a segment at
// 0x1000 of size 0x2000 gives lo 0x1000 and hi 0x3000, both relative to base.
void note_own_text(const dl_phdr_info* info)
{
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        s_text.base = image_base(info);
        s_text.lo = info->dlpi_addr + ph.p_vaddr - s_text.base;
        s_text.hi = s_text.lo + ph.p_memsz;
        s_have_text = true;
        return;
    }
}

int note_module(dl_phdr_info* info, size_t, void* first_flag)
{
    // The first entry is the program itself; its name is empty.
    auto* first = static_cast<bool*>(first_flag);
    char exe[4096];
    const char* name = info->dlpi_name;
    if (*first) {
        *first = false;
        note_own_text(info);
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        // readlink does not terminate its result, hence the byte kept free above; a failed call
        // leaves an empty name.
        exe[n > 0 ? n : 0] = '\0';
        name = exe;
    }
    const uint32_t name_at = add_name(name ? name : "");
    const uint64_t base = image_base(info);
    for (int i = 0; i < info->dlpi_phnum && s_segment_count < kMaxSegments; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        const uint64_t lo = info->dlpi_addr + ph.p_vaddr;
        s_segments[s_segment_count++] = {lo, lo + ph.p_memsz, base, name_at, (ph.p_flags & PF_X) != 0};
    }
    // A nonzero result would end dl_iterate_phdr before the remaining modules are seen.
    return 0;
}

void note_stack_bounds()
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) {
        // pthread_attr_getstack reports the lowest address, so the exclusive top is that plus the
        // size.
        s_stack.limit = reinterpret_cast<uint64_t>(addr);
        s_stack.base = s_stack.limit + size;
        s_stack_tid = crash_thread_id();
        s_have_stack = true;
    }
    pthread_attr_destroy(&attr);
}

} // namespace

// The empty name must be the first one added after the pool is reset, because offset 0 doubles as
// the fallback of add_name.
void crash_platform_prepare()
{
    s_segment_count = 0;
    s_names_used = 0;
    add_name("");
    bool first = true;
    dl_iterate_phdr(note_module, &first);
    note_stack_bounds();
}

bool crash_registers(const CrashException* exception, CrashRegisters* out)
{
    *out = {};
    if (!exception || !exception->context) return false;
#if defined(__x86_64__)
    const greg_t* g = exception->context->uc_mcontext.gregs;
    *out = {static_cast<uint64_t>(g[REG_RIP]), static_cast<uint64_t>(g[REG_RSP]), static_cast<uint64_t>(g[REG_RAX]),
            static_cast<uint64_t>(g[REG_RCX]), static_cast<uint64_t>(g[REG_RDX]), static_cast<uint64_t>(g[REG_R8]),
            static_cast<uint64_t>(g[REG_R9]),  static_cast<uint64_t>(g[REG_ERR])};
    return true;
#else
    return false;
#endif
}

uint64_t crash_thread_id()
{
    return static_cast<uint64_t>(syscall(SYS_gettid));
}

bool crash_thread_stack(ThreadStackBounds* out)
{
    // The bounds describe one thread's stack only, so a caller with another kernel thread id gets
    // false.
    if (!s_have_stack || crash_thread_id() != s_stack_tid) return false;
    *out = s_stack;
    return true;
}

// Linear search with lo inclusive and hi exclusive. The returned path points into s_names, so it
// stays readable until the next crash_platform_prepare.
bool crash_module_of(uint64_t addr, bool exec_only, ModuleHit* out)
{
    for (int i = 0; i < s_segment_count; ++i) {
        const Segment& s = s_segments[i];
        if (addr < s.lo || addr >= s.hi || (exec_only && !s.exec)) continue;
        *out = {s_names + s.name_offset, s.module_base};
        return true;
    }
    return false;
}

bool crash_own_text(OwnText* out)
{
    if (!s_have_text) return false;
    *out = s_text;
    return true;
}
