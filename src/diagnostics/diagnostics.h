// Diagnostics and debug server: public interface.
#pragma once

// ---- fatal path ----

// The one fatal path: records the reason ("(fatal)" when null) and ends the run.
[[noreturn]] void psx_fatal_halt(const char* reason);
