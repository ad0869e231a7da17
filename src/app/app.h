// Launch and start-up: public interface.
#pragma once

// ---- not built yet (standins.cpp) ----

// The orderly teardown before a window-close exit.
void shutdown_runtime();
