// The fiber services of the guest thread scheduler, on the platform layer's fibers.
#include "frontend/frontend.h"
#include "frontend/host_internal.h"

#include "platform/platform.h"

void* psx_fiber_convert_thread() { return platform::fiber_convert_thread(); }

void* psx_fiber_current() { return platform::fiber_current(); }

void* psx_fiber_create(uint64_t stack_bytes, void (*entry)(void*), void* param)
{
    // Where size_t has 32 bits, the cast below would turn a request of 4294967296 bytes into 0, so
    // such sizes are refused with null.
    if (!entry || stack_bytes > SIZE_MAX)
        return nullptr;
    return platform::fiber_create(static_cast<size_t>(stack_bytes), entry, param);
}

void psx_fiber_switch(void* fiber)
{
    // A null fiber is ignored, and the caller simply carries on in its current fiber.
    if (fiber)
        platform::fiber_switch(static_cast<platform::Fiber*>(fiber));
}

void psx_fiber_destroy(void* fiber)
{
    if (fiber)
        platform::fiber_destroy(static_cast<platform::Fiber*>(fiber));
}
