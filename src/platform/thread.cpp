// Thread names and the stack query.
#include "platform/platform.h"
#include "platform/fiber_stack.h"
#include "platform/thread_id.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// The kernel keeps 15 characters of a thread name.
constexpr size_t kThreadNameMax = 15;

}  // namespace

void thread_set_name(const char* name)
{
    if (name == nullptr) return;
    std::string cut(name);
    if (cut.size() > kThreadNameMax) cut.resize(kThreadNameMax);
    pthread_setname_np(pthread_self(), cut.c_str());
}

std::string thread_name()
{
    char buf[kThreadNameMax + 1] = {};
    if (pthread_getname_np(pthread_self(), buf, sizeof buf) != 0) return {};
    return buf;
}

uint64_t thread_id()
{
    return static_cast<uint64_t>(syscall(SYS_gettid));
}

bool current_stack(StackRange& out)
{
    if (running_fiber_stack(out)) return true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
    void* addr = nullptr;
    size_t size = 0;
    int rc = pthread_attr_getstack(&attr, &addr, &size);
    pthread_attr_destroy(&attr);
    if (rc != 0) return false;
    out.low = reinterpret_cast<uintptr_t>(addr);
    out.high = out.low + size;
    return true;
}

}  // namespace platform
