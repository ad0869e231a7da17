// Calls the kernel's counter and heap services over and over until the test lets it go on;
// meanwhile the test takes save states and loads each at once: a load resumes the processor
// where its save found it, in the program or at a block inside one of these routines. Every
// pass checks the services' results. RESULT[1] counts the passes; at the end RESULT[2] is
// nonzero when a service gave another result than it must.
#include "guest.h"

u32 a0_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 number);
// The function number travels in the fifth argument slot (the caller's sp + 16).
__asm__(".set push\n.set noreorder\n"
        ".global a0_call\na0_call:\n  lw $t1, 16($sp)\n  li $t2, 0xA0\n  jr $t2\n  nop\n"
        ".set pop\n");
#define A0(n, a, b) a0_call((u32)(a), (u32)(b), 0, 0, n)

// A byte the test sets once it has loaded its last state.
#define RELEASE (*(volatile unsigned char*)&RESULT[0x3F0])

static u32 heap[1024];
static u32 first_block;

// The counter services back to back, each result stored in got[0...6]: program counter a0
// (target 0x800, reset at target), read it, reset it, read it, then the same three for a0 + 3,
// which names no counter. Few instructions of the program's own lie between the calls.
void counter_calls(u32 k, u32* got);
__asm__(".set push\n.set noreorder\n"
        ".global counter_calls\ncounter_calls:\n"
        "  addiu $sp, $sp, -24\n  sw $ra, 20($sp)\n  sw $s0, 16($sp)\n  sw $s1, 12($sp)\n"
        "  move $s0, $a0\n  move $s1, $a1\n  li $t2, 0xB0\n"
        "  move $a0, $s0\n  li $a1, 0x800\n  li $a2, 0x1000\n  jalr $t2\n  li $t1, 2\n"
        "  sw $v0, 0($s1)\n  li $t2, 0xB0\n  move $a0, $s0\n  jalr $t2\n  li $t1, 3\n"
        "  sw $v0, 4($s1)\n  li $t2, 0xB0\n  move $a0, $s0\n  jalr $t2\n  li $t1, 6\n"
        "  sw $v0, 8($s1)\n  li $t2, 0xB0\n  move $a0, $s0\n  jalr $t2\n  li $t1, 3\n"
        "  sw $v0, 12($s1)\n  addiu $s0, $s0, 3\n  li $t2, 0xB0\n"
        "  move $a0, $s0\n  li $a1, 0x800\n  li $a2, 0x1000\n  jalr $t2\n  li $t1, 2\n"
        "  sw $v0, 16($s1)\n  li $t2, 0xB0\n  move $a0, $s0\n  jalr $t2\n  li $t1, 3\n"
        "  sw $v0, 20($s1)\n  li $t2, 0xB0\n  move $a0, $s0\n  jalr $t2\n  li $t1, 6\n"
        "  sw $v0, 24($s1)\n"
        "  lw $s1, 12($sp)\n  lw $s0, 16($sp)\n  lw $ra, 20($sp)\n  jr $ra\n  addiu $sp, $sp, 24\n"
        ".set pop\n");

// One pass; nonzero when a service gave another result than it must.
static u32 pass(u32 i)
{
    static u32 got[7];
    u32 odd = 0;
    for (u32 k = 0; k < 3; ++k) {
        counter_calls(k, got);
        odd |= (got[0] ^ 1) | (got[1] > 0x800) | (got[2] ^ 1) | (got[3] > 0x800) | got[4] | got[5] | got[6];
    }
    if (i % 8)
        return odd;
    u32 a = A0(0x33, 16, 0);       // a block at the heap's start
    u32 b = A0(0x33, 32, 0);       // and one after it
    odd |= A0(0x38, b, 96) != b;   // grows in place into the free rest
    A0(0x34, a, 0);
    odd |= A0(0x38, b, 160) != b;  // grows again, a free block before it
    A0(0x34, b, 0);
    if (!first_block)
        first_block = a;
    odd |= a != first_block || a < (u32)heap || b <= a;
    return odd;
}

void _start(void)
{
    exit_critical();
    a0_call((u32)heap, sizeof heap, 0, 0, 0x39); // initialise heap 0
    RELEASE = 0;
    u32 odd = 0, passes = 0;
    while (!RELEASE) {
        odd |= pass(passes);
        RESULT[1] = ++passes;
    }
    RESULT[2] = odd;
    RESULT[0] = RESULT_DONE;
    halt_here();
}
