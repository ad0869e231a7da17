// Internal: the stack of the running fiber, for the stack query.
#pragma once

#include "platform/platform.h"

namespace platform {

// Fills out and returns true when a fiber made by fiber_create is running on
// this thread; false on a thread's own stack.
bool running_fiber_stack(StackRange& out);

}  // namespace platform
