// Shared pieces of the system-test programs: BIOS call stubs and the result block the tests
// read through the debug server.
#pragma once

typedef unsigned int u32;

// Words the tests read: [0] a marker that the program reached its end state, then results.
#define RESULT ((volatile u32*)0x80180000)
#define RESULT_DONE 0x600DF00D

// A call through vector VEC with function number NUM; arguments and result as for a C call.
#define BIOS_STUB(name, vec, num)                                                              \
    __asm__(".set push\n.set noreorder\n.global " #name "\n.type " #name ",@function\n" #name  \
            ":\n  li $t2, " #vec "\n  jr $t2\n  li $t1, " #num "\n.set pop\n");

// The program starts with interrupts off; system call 2 leaves the critical section.
static inline void exit_critical(void)
{
    __asm__ volatile("li $a0, 2\n syscall\n" ::: "a0", "v0", "memory");
}

static inline void halt_here(void)
{
    for (;;)
        __asm__ volatile("");
}
