// Cooperative fibers on ucontext, with AddressSanitizer told of every switch.
#include "platform/platform.h"
#include "platform/fiber_stack.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(CORV_SANITIZE) || defined(__SANITIZE_ADDRESS__)
#define PLATFORM_ASAN_FIBERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_ASAN_FIBERS 1
#endif
#endif

#if PLATFORM_ASAN_FIBERS
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {

struct Fiber {
    ucontext_t context{};
    bool thread_fiber = false;
    // Created fibers: the whole mapping (guard page first) and its usable part.
    void* mapping = nullptr;
    size_t mapping_size = 0;
    StackRange stack;
    FiberEntry entry = nullptr;
    void* param = nullptr;
};

namespace {

constexpr size_t kDefaultStackBytes = 1u << 20;
constexpr size_t kMinStackBytes = 64u << 10;
constexpr size_t kMaxStackBytes = 1u << 30;
constexpr size_t kGuardPages = 1;

thread_local Fiber* t_current = nullptr;
thread_local Fiber* t_thread_fiber = nullptr;
// The fiber that made the latest switch on this thread.
thread_local Fiber* t_switched_from = nullptr;

size_t page_size()
{
    long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<size_t>(p) : 4096;
}

size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "corvantis: ERROR: %s\n", what);
    std::abort();
}

// ---- sanitizer bookkeeping ----
//
// A thread's own stack is known to the sanitizer better than to us, so its
// bounds are taken from what the sanitizer reports when we leave it.

#if PLATFORM_ASAN_FIBERS
thread_local const void* t_thread_stack_bottom = nullptr;
thread_local size_t t_thread_stack_size = 0;

void announce_switch(void** fake_stack_save, const Fiber* to)
{
    if (to->thread_fiber) {
        __sanitizer_start_switch_fiber(fake_stack_save, t_thread_stack_bottom, t_thread_stack_size);
    } else {
        __sanitizer_start_switch_fiber(fake_stack_save, reinterpret_cast<const void*>(to->stack.low),
                                       to->stack.high - to->stack.low);
    }
}

void complete_switch(void* fake_stack_save)
{
    const void* bottom = nullptr;
    size_t size = 0;
    __sanitizer_finish_switch_fiber(fake_stack_save, &bottom, &size);
    if (t_switched_from && t_switched_from->thread_fiber) {
        t_thread_stack_bottom = bottom;
        t_thread_stack_size = size;
    }
}

void forget_stack(const Fiber* f)
{
    // Frames left on a dead stack stay poisoned; memory mapped there later
    // must not inherit that.
    __asan_unpoison_memory_region(f->mapping, f->mapping_size);
}

void seed_thread_stack()
{
    StackRange r;
    if (current_stack(r)) {
        t_thread_stack_bottom = reinterpret_cast<const void*>(r.low);
        t_thread_stack_size = r.high - r.low;
    }
}
#else
void announce_switch(void**, const Fiber*) {}
void complete_switch(void*) {}
void forget_stack(const Fiber*) {}
void seed_thread_stack() {}
#endif

void fiber_start()
{
    complete_switch(nullptr);
    Fiber* self = t_current;
    self->entry(self->param);
    fail("a fiber's entry routine returned");
}

bool map_stack(Fiber& f, size_t stack_bytes)
{
    const size_t page = page_size();
    const size_t usable = round_up(stack_bytes, page);
    const size_t guard = kGuardPages * page;
    void* m = mmap(nullptr, usable + guard, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (m == MAP_FAILED) return false;
    // The lowest page stays inaccessible so an overflow faults at once.
    if (mprotect(m, guard, PROT_NONE) != 0) {
        munmap(m, usable + guard);
        return false;
    }
    f.mapping = m;
    f.mapping_size = usable + guard;
    f.stack.low = reinterpret_cast<uintptr_t>(m) + guard;
    f.stack.high = f.stack.low + usable;
    return true;
}

}  // namespace

Fiber* fiber_convert_thread()
{
    if (t_current) return t_current;
    Fiber* f = new (std::nothrow) Fiber;
    if (!f) return nullptr;
    f->thread_fiber = true;
    seed_thread_stack();
    t_thread_fiber = f;
    t_current = f;
    return f;
}

Fiber* fiber_create(size_t stack_bytes, FiberEntry entry, void* param)
{
    if (entry == nullptr || stack_bytes > kMaxStackBytes) return nullptr;
    if (stack_bytes == 0) stack_bytes = kDefaultStackBytes;
    if (stack_bytes < kMinStackBytes) stack_bytes = kMinStackBytes;
    Fiber* f = new (std::nothrow) Fiber;
    if (!f) return nullptr;
    if (getcontext(&f->context) != 0 || !map_stack(*f, stack_bytes)) {
        delete f;
        return nullptr;
    }
    f->entry = entry;
    f->param = param;
    f->context.uc_stack.ss_sp = reinterpret_cast<void*>(f->stack.low);
    f->context.uc_stack.ss_size = f->stack.high - f->stack.low;
    f->context.uc_link = nullptr;
    makecontext(&f->context, fiber_start, 0);
    // makecontext has placed the stack in the saved registers; the sanitizer's
    // swapcontext hook would wipe the shadow of a described stack (suspended
    // frames included) around every switch, hiding overflows there.
    f->context.uc_stack.ss_sp = nullptr;
    f->context.uc_stack.ss_size = 0;
    return f;
}

void fiber_switch(Fiber* target)
{
    Fiber* from = t_current;
    if (from == nullptr) fail("fiber switch on a thread that is not a fiber");
    if (target == nullptr) fail("fiber switch to no fiber");
    if (target == from) return;
    t_switched_from = from;
    t_current = target;
    void* fake_stack_save = nullptr;
    announce_switch(&fake_stack_save, target);
    if (swapcontext(&from->context, &target->context) != 0) fail("fiber switch failed");
    complete_switch(fake_stack_save);
}

Fiber* fiber_current() { return t_current; }

bool fiber_destroy(Fiber* fiber)
{
    if (fiber == nullptr) return true;
    if (fiber == t_current) return false;
    if (fiber == t_thread_fiber) t_thread_fiber = nullptr;
    if (fiber->mapping) {
        forget_stack(fiber);
        munmap(fiber->mapping, fiber->mapping_size);
    }
    delete fiber;
    return true;
}

bool running_fiber_stack(StackRange& out)
{
    if (t_current == nullptr || t_current->thread_fiber) return false;
    out = t_current->stack;
    return true;
}

}  // namespace platform
