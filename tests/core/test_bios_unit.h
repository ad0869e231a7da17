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
constexpr uint32_t EXC_VECTOR = 0x00000080;     // the RAM exception vector: jumps to HANDLER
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
constexpr uint32_t THREAD_MAIN = 0x00006700;    // ChangeThread(a1) with ra = MAIN_AFTER, then jr ra
constexpr uint32_t MAIN_AFTER = 0x00006708;     // THREAD_MAIN's interior continuation: ends the run
constexpr uint32_t THREAD_B = 0x00006800;       // another thread's body: ends with nothing pending
constexpr uint32_t HANDLER = 0x00007000;        // interrupt handler: optional ack, rfe to EPC
constexpr uint32_t HANDLER_TAIL = 0x00007010;   // the handler's block after its mid-handler block end
constexpr uint32_t HIGH_LEAF = 0x00016600;      // a second LEAF above the kernel's low 64 KB
constexpr uint32_t SHELL_LEAF = 0x1FC0A500;     // the boot shell's first routine (ROM key)

// Game routines for calls from interpreted code: v0 = a0 + a1 with nothing left in pc; and
// one that returns with sp moved (a broken call contract).
constexpr uint32_t NATIVE_ADD = 0x80010200;
constexpr uint32_t NATIVE_BREACH = 0x80010300;

enum Hit {
    H_VECTOR, H_KERNEL, H_LEAF, H_CALLER, H_SCRATCH, H_NESTED, H_RUNAWAY, H_TERMINAL, H_SHELL,
    H_MAIN, H_MAIN_AFTER, H_THREAD_B, H_HANDLER, H_NATIVE_ADD, H_NATIVE_BREACH, H_COUNT
};
extern uint32_t hits[H_COUNT];
void reset_hits();

// What HANDLER does: acknowledge every I_STAT line before rfe; set SR.IEc and end a block
// in the middle (where a nested interrupt can be taken).
// HF_RESTORE: leave once through the restore-state escape to HANDLER_TAIL. HF_SWITCH: make
// handler_switch_to the current TCB (a thread switch made by the handler).
enum HandlerFlag : uint32_t { HF_ACK = 1, HF_REENABLE = 2, HF_RESTORE = 4, HF_SWITCH = 8 };
extern uint32_t handler_flags;
extern uint32_t handler_switch_to;
// k0 when HANDLER last started; the deepest exception nesting it ran at since reset_hits.
extern uint32_t handler_k0;
extern int32_t handler_depth;

extern const BiosImage IMAGE;
extern const BiosBackend BACKEND;

} // namespace test_bios
