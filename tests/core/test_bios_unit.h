// A synthetic generated BIOS unit for the runtime tests: its tables, image record, backend and
// a handful of routines written to the generated-routine contract.
#pragma once

#include "core/core.h"

namespace test_bios {

// The image: 512 KB of the memory fixture's pattern bytes.
constexpr uint32_t IMAGE_SIZE = 0x80000;
constexpr uint32_t IMAGE_CRC32 = 0x5C1FF9A1;
constexpr uint32_t IMAGE_WORDSUM = 0xFFFF0000;

// Routine addresses (physical BIOS-table keys).
constexpr uint32_t PATCHED_VECTOR = 0x000000A0; // what a patched A0 vector holds
constexpr uint32_t KERNEL_LEAF = 0x00000548;    // a kernel routine in its RAM copy
constexpr uint32_t LEAF = 0x00006000;           // returns to ra
constexpr uint32_t CALLER = 0x00006100;         // calls LEAF, then returns to its own ra
constexpr uint32_t CALLER_RETURN = 0x00006108;  // CALLER's interior continuation
constexpr uint32_t SCRATCH_SWITCH = 0x00006200; // moves sp into the scratchpad, returns to ra
constexpr uint32_t NESTED_CALLER = 0x00006300;  // guest-calls RUNAWAY from host code
constexpr uint32_t NESTED_RETURN = 0x00006308;  // the stop address of that call
constexpr uint32_t RUNAWAY = 0x00006400;        // leaves for TERMINAL without returning
constexpr uint32_t TERMINAL = 0x00006600;       // ends the run (pc 0)
constexpr uint32_t SHELL_LEAF = 0x1FC0A500;     // the boot shell's first routine (ROM key)

// Game routines for calls from interpreted code: v0 = a0 + a1 with nothing left in pc; and
// one that returns with sp moved (a broken call contract).
constexpr uint32_t NATIVE_ADD = 0x80010200;
constexpr uint32_t NATIVE_BREACH = 0x80010300;

enum Hit { H_VECTOR, H_KERNEL, H_LEAF, H_CALLER, H_SCRATCH, H_NESTED, H_RUNAWAY, H_TERMINAL, H_SHELL, H_NATIVE_ADD, H_NATIVE_BREACH, H_COUNT };
extern uint32_t hits[H_COUNT];
void reset_hits();

extern const BiosImage IMAGE;
extern const BiosBackend BACKEND;

} // namespace test_bios
