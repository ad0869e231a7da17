// The kernel's id of the calling thread.
#pragma once

#include <cstdint>

namespace platform {

// Safe inside a signal handler.
uint64_t thread_id();

}  // namespace platform
