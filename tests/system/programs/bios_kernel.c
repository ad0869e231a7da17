// Calls the kernel's services the way programs do: events (open, enable, deliver, test, wait,
// un-deliver, disable, close, handlers, bad handles, a full table), threads (open, switch there
// and back, close, a full table, a bad handle), system calls, the root counters and their
// events, a handler record in a chain, the exception-exit buffer (a program's own buffer taking
// the end of every counter interrupt for a while), the vector and table services,
// the game-code patch engine with its patch and replacement routines, and a counter interrupt
// whose handler switches threads in the middle of the counter and heap services, which resume
// there when switched back to. Results go to RESULT[1...]
// in call order. Last, a load from an odd address: the exception's event reaches the program's
// handler, then the kernel hands the exception on to an A0 function with no routine, whose
// report stops the program.
#include "guest.h"

typedef u32 (*fn)(u32, u32, u32, u32);
#define ROM(address) ((fn)(address))

u32 a0_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 number);
u32 b0_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 number);
u32 c0_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 number);
// The function number travels in the fifth argument slot (the caller's sp + 16).
__asm__(".set push\n.set noreorder\n"
        ".global a0_call\na0_call:\n  lw $t1, 16($sp)\n  li $t2, 0xA0\n  jr $t2\n  nop\n"
        ".global b0_call\nb0_call:\n  lw $t1, 16($sp)\n  li $t2, 0xB0\n  jr $t2\n  nop\n"
        ".global c0_call\nc0_call:\n  lw $t1, 16($sp)\n  li $t2, 0xC0\n  jr $t2\n  nop\n"
        ".set pop\n");
#define A0(n, a, b, c, d) a0_call((u32)(a), (u32)(b), (u32)(c), (u32)(d), n)
#define B0(n, a, b, c, d) b0_call((u32)(a), (u32)(b), (u32)(c), (u32)(d), n)
#define C0(n, a, b, c, d) c0_call((u32)(a), (u32)(b), (u32)(c), (u32)(d), n)

#define WORD(address) (*(volatile u32*)(address))

static u32 slot;
static void put(u32 value) { RESULT[slot++] = value; }
static u32 addr(const void* p) { return (u32)p; }

static u32 open_event(u32 cls, u32 spec, u32 mode, void* handler) { return B0(0x08, cls, spec, mode, handler); }
static u32 close_event(u32 h) { return B0(0x09, h, 0, 0, 0); }
static u32 wait_event(u32 h) { return B0(0x0A, h, 0, 0, 0); }
static u32 test_event(u32 h) { return B0(0x0B, h, 0, 0, 0); }
static u32 enable_event(u32 h) { return B0(0x0C, h, 0, 0, 0); }
static u32 disable_event(u32 h) { return B0(0x0D, h, 0, 0, 0); }
static void deliver(u32 cls, u32 spec) { B0(0x07, cls, spec, 0, 0); }
static u32 status_of(u32 h) { return WORD((WORD(0x80000120) | 0x80000000) + 28 * (h & 0xFFFF) + 4); }

static void syscall_with(u32 function)
{
    register u32 a0 __asm__("a0") = function;
    __asm__ volatile("syscall" : "+r"(a0) : : "v0", "memory");
}

#define CLASS 0xF0001234
#define SPEC 0x10

static volatile u32 handler_calls, handler_class, handler_spec;
static void on_event(u32 cls, u32 spec)
{
    ++handler_calls;
    handler_class = cls;
    handler_spec = spec;
}

static void events(void)
{
    u32 k = ROM(0xBFC05600)(0, 0, 0, 0); // the first free record
    put(k < 16);
    u32 h1 = open_event(CLASS, SPEC, 0x2000, 0);
    u32 h2 = open_event(CLASS, SPEC, 0x2000, 0);
    put(h1 == (0xF1000000 | k));
    put(h2 - h1);
    put(status_of(h1));
    put(test_event(h1)); // open but disabled
    put(wait_event(h1));
    put(enable_event(h1));
    enable_event(h2);
    put(status_of(h1));
    deliver(CLASS, SPEC);
    put(status_of(h1));
    put(status_of(h2)); // both records of the pair
    put(test_event(h1));
    put(test_event(h1)); // taken
    put(wait_event(h2)); // already delivered: at once
    put(status_of(h2));
    deliver(CLASS, SPEC);
    B0(0x20, CLASS, SPEC, 0, 0); // un-deliver
    put(status_of(h1));
    put(test_event(h1));
    deliver(CLASS, SPEC + 1); // another spec
    put(test_event(h1 & 0xFFFF));
    deliver(CLASS, SPEC);
    put(test_event(h1 & 0xFFFF)); // the index alone is the handle
    put(disable_event(h1));
    deliver(CLASS, SPEC);
    put(status_of(h1));
    put(status_of(h2));
    put(enable_event(h2)); // enabling a delivered record re-arms it
    put(status_of(h2));
    // A handler record: called with the class and spec, the status stays enabled.
    u32 h3 = open_event(0xF0005678, 0x20, 0x1000, (void*)on_event);
    u32 h4 = open_event(0xF0005678, 0x20, 0x1000, 0);
    enable_event(h3);
    enable_event(h4);
    handler_calls = 0;
    deliver(0xF0005678, 0x20);
    put(handler_calls);
    put(handler_class);
    put(handler_spec);
    put(status_of(h3));
    put(status_of(h4));
    put(close_event(h1));
    close_event(h2);
    close_event(h3);
    close_event(h4);
    put(status_of(h1));
    put(enable_event(h1)); // a free record stays free
    put(status_of(h1));
    u32 again = open_event(CLASS, SPEC, 0x2000, 0);
    put(again == h1); // the lowest free index again
    close_event(again);
    // Handles beyond the table are refused.
    u32 count = WORD(0x80000124) / 28;
    put(count);
    u32 beyond = 0xF1000000 | count;
    put(enable_event(beyond));
    put(disable_event(beyond));
    put(test_event(beyond));
    put(wait_event(beyond));
    put(close_event(0xF100FFFF));
    // A full table.
    static u32 opened[64];
    u32 n = 0, h;
    while (n < 64 && (h = open_event(CLASS, SPEC, 0x2000, 0)) != 0xFFFFFFFF)
        opened[n++] = h;
    put(n + k == count);
    put(open_event(CLASS, SPEC, 0x2000, 0));
    put(ROM(0xBFC05600)(0, 0, 0, 0));
    for (u32 i = 0; i < n; ++i)
        close_event(opened[i]);
    put(ROM(0xBFC05600)(0, 0, 0, 0) == k);
}

static volatile u32 thread_steps, thread_sp;
static u32 thread_stack[256];

static void thread_main(void)
{
    u32 sp;
    __asm__ volatile("move %0, $sp" : "=r"(sp));
    thread_sp = sp;
    for (;;) {
        ++thread_steps;
        B0(0x10, 0xFF000000, 0, 0, 0); // back to the first thread
    }
}

static void threads(void)
{
    u32 base = WORD(0x80000110) | 0x80000000;
    u32 top = addr(&thread_stack[252]);
    put(ROM(0xBFC06834)(0, 0, 0, 0)); // the first free block
    u32 t = B0(0x0E, thread_main, top, 0x12345678, 0);
    put(t);
    volatile u32* tcb = (volatile u32*)(base + 192 * (t & 0xFFFF));
    put(tcb[0]);
    put(tcb[1]);
    put(tcb[31] == top && tcb[32] == top);
    put(tcb[34] == addr(thread_main));
    put(tcb[30]);
    thread_steps = 0;
    B0(0x10, t, 0, 0, 0);
    put(thread_steps);
    put(top - thread_sp < 64);
    B0(0x10, t, 0, 0, 0);
    put(thread_steps);
    put(B0(0x0F, t, 0, 0, 0));
    put(tcb[0]);
    u32 t2 = B0(0x0E, thread_main, top, 0, 0);
    put(t2 == t);
    put(B0(0x0E, thread_main, top, 0, 0));
    put(B0(0x0E, thread_main, top, 0, 0));
    put(B0(0x0E, thread_main, top, 0, 0)); // four blocks: none left
    put(ROM(0xBFC06834)(0, 0, 0, 0));
    for (u32 i = 1; i < 4; ++i)
        B0(0x0F, 0xFF000000 | i, 0, 0, 0);
    put(B0(0x0F, 0xFF000004, 0, 0, 0)); // beyond the table: refused
    put(ROM(0xBFC06834)(0, 0, 0, 0));
}

static void system_calls(void)
{
    syscall_with(0);
    put(1);
    u32 h = open_event(0xF0000010, 0x4000, 0x2000, 0);
    enable_event(h);
    syscall_with(5);
    put(test_event(h));
    syscall_with(0x80000000);
    put(test_event(h));
    close_event(h);
}

static volatile u32 record_calls;
static u32 count_exceptions(void)
{
    ++record_calls;
    return 0;
}

static void counters(void)
{
    put(B0(0x02, 3, 0x100, 0x1000, 0)); // no counter 3
    put(B0(0x02, 1, 0x400, 0x1000, 0));
    put(WORD(0xBF801114) & 0x3FF);
    put(WORD(0xBF801118));
    u32 h[3], e6;
    for (u32 k = 0; k < 3; ++k) {
        h[k] = open_event(0xF2000000 + k, 2, 0x2000, 0);
        enable_event(h[k]);
        B0(0x02, k, 0x800, 0x1000, 0);
    }
    e6 = open_event(0xF0000006, 0x1000, 0x2000, 0);
    enable_event(e6);
    put(B0(0x04, 0, 0, 0, 0));
    put(B0(0x04, 1, 0, 0, 0));
    put(B0(0x04, 2, 0, 0, 0));
    put(B0(0x04, 3, 0, 0, 0)); // the vertical blank's mask, result 0
    put(WORD(0xBF801074) & 0x71);
    u32 seen = 0;
    for (u32 spin = 0; spin < 20000 && seen != 7; ++spin)
        for (u32 k = 0; k < 3; ++k)
            if (test_event(h[k]))
                seen |= 1u << k;
    put(seen);
    put(B0(0x03, 0, 0, 0, 0) <= 0x800);
    put(B0(0x03, 5, 0, 0, 0));
    // The counter routines called over and over while the counters interrupt: the exceptions
    // land at their block ends and the kernel resumes them there.
    u32 odd = 0;
    for (u32 i = 0; i < 3000; ++i) {
        odd |= B0(0x03, i % 3, 0, 0, 0) > 0x800;
        odd |= B0(0x03, 7, 0, 0, 0);
        odd |= B0(0x02, 1, 0x800, 0x1000, 0) ^ 1;
        odd |= B0(0x06, 2, 0, 0, 0) ^ 1;
        odd |= B0(0x06, 9, 0, 0, 0);
    }
    put(odd);
    // Counter 2 without its acknowledge: its handler returns and the interrupt dispatch takes
    // the line (its automatic acknowledge on), delivering the line's event.
    B0(0x05, 0, 0, 0, 0);
    B0(0x05, 1, 0, 0, 0);
    C0(0x0D, 6, 1, 0, 0);
    put(C0(0x0A, 2, 0, 0, 0));
    test_event(h[2]);
    test_event(e6);
    seen = 0;
    for (u32 spin = 0; spin < 20000 && seen != 3; ++spin) {
        if (test_event(h[2])) seen |= 1;
        if (test_event(e6)) seen |= 2;
    }
    put(seen);
    put(WORD(0x80006524));
    put(C0(0x0A, 2, 1, 0, 0));
    C0(0x0D, 6, 0, 0, 0);
    for (u32 k = 0; k < 3; ++k)
        put(B0(0x05, k, 0, 0, 0));
    put(WORD(0xBF801074) & 0x70);
    put(B0(0x06, 0, 0, 0, 0));
    put(B0(0x03, 0, 0, 0, 0) < 0x100);
    put(B0(0x06, 3, 0, 0, 0));
    for (u32 k = 0; k < 3; ++k)
        close_event(h[k]);
    close_event(e6);
    // A record of our own at the head of chain 0: its verifier sees every exception.
    static u32 record[4];
    record[0] = 0;
    record[1] = 0;
    record[2] = addr(count_exceptions);
    record_calls = 0;
    put(C0(0x02, 0, record, 0, 0));
    put(WORD(WORD(0x80000100) | 0x80000000) == addr(record));
    for (volatile u32 spin = 0; spin < 200000 && record_calls < 3; ++spin) {
    }
    put(record_calls >= 3);
    put(C0(0x03, 0, record, 0, 0) == addr(record));
    put(C0(0x03, 0, record, 0, 0));
    u32 calls = record_calls;
    for (volatile u32 spin = 0; spin < 20000; ++spin) {
    }
    put(record_calls == calls);
}

static volatile u32 exit_passes;
static u32 exit_stack[64];

// Where every exception ends while the program's exit buffer is set: the kernel's restore of
// the buffer's registers lands here, on the buffer's stack, and the pass returns from the
// exception to the interrupted code.
static void exit_code(void)
{
    ++exit_passes;
    B0(0x17, 0, 0, 0, 0);
}

// Counter 1 interrupts many times with its handler's acknowledge word cleared: the handler
// returns, the interrupt dispatch takes the line (its automatic acknowledge on), and every pass
// ends through the program's exit buffer.
static void custom_exit(void)
{
    static u32 exit_buffer[12];
    exit_buffer[0] = addr(exit_code);
    exit_buffer[1] = addr(&exit_stack[60]);
    __asm__ volatile("sw $gp, %0" : "=m"(exit_buffer[11]));
    u32 h = open_event(0xF2000001, 2, 0x2000, 0);
    enable_event(h);
    C0(0x0A, 1, 0, 0, 0);
    C0(0x0D, 5, 1, 0, 0);
    B0(0x02, 1, 0x1000, 0x1000, 0);
    exit_passes = 0;
    B0(0x19, exit_buffer, 0, 0, 0); // the exception-exit buffer
    put(WORD(0x80004BF8) == addr(exit_buffer));
    B0(0x04, 1, 0, 0, 0);
    volatile u32 steps = 0;
    u32 odd = 0;
    for (u32 spin = 0; spin < 4000000 && exit_passes < 2000; ++spin) {
        odd |= B0(0x03, 1, 0, 0, 0) > 0x1000;
        ++steps;
    }
    B0(0x05, 1, 0, 0, 0);
    B0(0x18, 0, 0, 0, 0);
    put(exit_passes >= 2000);
    put(steps > 2000 && !odd);
    put(test_event(h));
    close_event(h);
    C0(0x0D, 5, 0, 0, 0);
    C0(0x0A, 1, 1, 0, 0);
}

static void kernel_services(void)
{
    custom_exit();
    B0(0x18, 0, 0, 0, 0);
    put(WORD(0x80004BF8));
    A0(0x44, 0, 0, 0, 0); // cache flush
    A0(0x45, 0, 0, 0, 0); // call vectors
    C0(0x07, 0, 0, 0, 0); // exception vector
    C0(0x1C, 0, 0, 0, 0); // A0 file rows from the B0 table
    put(WORD(0x80000200) == WORD(0x800049CC + 4 * 0x32));
    A0(0x49, 0, 0, 0, 0); // the empty hook
    put(C0(0x1A, 0, 0, 0, 0));
    // Kernel addresses with no code of their own: a return planted there is followed.
    static const u32 bare[] = {0x46A0, 0x4800, 0x4810};
    for (int i = 0; i < 3; ++i) {
        WORD(0x80000000 | bare[i]) = 0x03E00008; // jr ra
        WORD(0x80000004 | bare[i]) = 0;
        ROM(bare[i])(0, 0, 0, 0);
        put(1);
    }
    // The table addresses: no known code follows these calls, and the engine goes on.
    put(B0(0x56, 0, 0, 0, 0));
    put(B0(0x57, 0, 0, 0, 0));
}

// Six code sequences the patch tables know (B0 rows, then C0 rows).
static const u32 known[6][16] = {
    {0x6598F801, 0xFD116BEA, 0x2B1F46BD, 0x45DD65DE, 0xE62F992E, 0x950C95BB, 0x20F3DD2F, 0x2263BE35, 0x801EE870,
     0x9F887A22, 0x9013B16C, 0x36FE4513, 0xD8D82744, 0xCC2F1929, 0x95E5E0CB, 0x7F4C6214},
    {0xA7655849, 0xBFBEE011, 0xAB98861E, 0x6BE69519, 0x89CFBEC9, 0xA0E152C7, 0x842C4CFF, 0xF247DE41, 0x90107715,
     0x8EAF5188, 0x2AEE6741, 0xFF34DA86, 0xAE446696, 0x55251FB0, 0xF964957E, 0x9EC6ECBB},
    {0xE121B88C, 0x7A5E2ACF, 0x341A377B, 0x19EA8614, 0xBD68D3BC, 0x7CC30BEB, 0x1F5F7A4F, 0x821A7B91, 0xE009C6B7,
     0xBDC2AD52, 0x4DC540B6, 0x8760286E, 0x33A01A71, 0xDE2305BB, 0x2CE4CA36, 0x3E376D5E},
    {0x8284F0D8, 0x26BE26A6, 0xCEEDD910, 0xEDC93556, 0xF2ABED08, 0x528B19B6, 0x7E269B92, 0xC052BF85, 0x610EB0CA,
     0xA5723DFE, 0x17FAFE07, 0x6203D2EA, 0x200DB1D6, 0xE80F8824, 0xF6CC299D, 0x8777D3F7},
    {0xCC4F5103, 0xE166E6C6, 0x4F6B11BB, 0x93D04491, 0xE648B2EA, 0x6E6756C4, 0xD15E3779, 0x9036DDD1, 0x71040F8E,
     0x5491104C, 0xAAD716AA, 0x2A3562BE, 0xB56A8FE7, 0x710A8EC5, 0xDA4B3C0B, 0x26E75D98},
    {0x0E0F31C3, 0xAC072832, 0xCFE1589E, 0x81D957AC, 0x89EA87A3, 0x3A41AFEF, 0xB48A74CD, 0xA0157BE1, 0x41039ECD,
     0x7BAC0E16, 0xCDAC13DC, 0xF26EF005, 0x3ACE8107, 0xFA0094AE, 0x0DCF9364, 0x4658DE3D},
};

static u32 site[20];
static volatile u32 targets[4];

// A pointer field pair: a lui at +p and a 16-bit immediate at +q that build the address.
static void plant_pointer(u32 p, u32 q, u32 target)
{
    site[p / 4] = 0x3C000000 | target >> 16;
    site[q / 4] = (site[q / 4] & 0xFFFF0000) | (target & 0xFFFF);
}

static void clear_site(void)
{
    for (int i = 0; i < 20; ++i)
        site[i] = 0;
    site[0] = site[1] = site[3] = 0x11111111;
}

static void patches(void)
{
    fn engine = ROM(0xBFC07E84);
    for (int i = 0; i < 6; ++i) {
        for (int w = 0; w < 16; ++w)
            site[w] = known[i][w];
        engine(addr(site), i >= 3, 0, 0);
        put(site[0] == known[i][0] && site[2] == known[i][2]); // acknowledged, unchanged
    }
    clear_site();
    site[0] = site[1] = site[3] = 0;
    site[2] = 0x5555;
    engine(addr(site), 0, 0, 0); // zero words at +0, +4, +12: at once
    put(site[2]);
    // The rewriting routines, each on a site of its own; v0 and the rewritten words.
    static const u32 simple[] = {0xBFC08078, 0xBFC080AC, 0xBFC080D0, 0xBFC081EC, 0xBFC08220, 0xBFC08254};
    for (int i = 0; i < 6; ++i) {
        clear_site();
        put(ROM(simple[i])(addr(site), 0, 0, 0));
        put(site[2]);
        put(site[3] | site[5]);
    }
    put(WORD(0x80004BFC));
    put(WORD(0x80004C04));
    put(WORD(0x8000AEF0));
    put(WORD(0x8000AEF4));
    // Pointer fields: the routines plant replacement-routine addresses, or the kernel routine.
    clear_site();
    plant_pointer(12, 16, addr(&targets[0]));
    plant_pointer(24, 28, addr(&targets[1]));
    put(ROM(0xBFC0810C)(addr(site), 0, 0, 0));
    put(targets[0]);
    put(targets[1]);
    put(site[2]);
    clear_site();
    plant_pointer(4, 12, addr(&targets[2]));
    plant_pointer(16, 28, addr(&targets[3]));
    put(ROM(0xBFC0817C)(addr(site), 0, 0, 0));
    put(targets[2]);
    put(targets[3]);
    put(site[2]);
    clear_site();
    plant_pointer(28, 32, addr(&targets[0]));
    put(ROM(0xBFC08288)(addr(site), 0, 0, 0));
    put(targets[0]);
    put(site[2]);
    clear_site();
    plant_pointer(12, 28, addr(&targets[1]));
    put(ROM(0xBFC082DC)(addr(site), 0, 0, 0));
    put(targets[1]);
    put(site[2]);
    put(WORD(0x8000AEEC));
    // The acknowledging routines no table row names, and the replacement routines.
    put(ROM(0xBFC080FC)(addr(site), 0, 0, 0));
    put(ROM(0xBFC08104)(addr(site), 0, 0, 0));
    put(ROM(0xBFC07734)(0, 0, 0, 0));
    put(WORD(0x8000AEE8));
    put(ROM(0xBFC07744)(0, 0, 0, 0));
    put(WORD(0x8000AEE8));
    put(ROM(0xBFC07750)(0, 0, 0, 0));
    put(WORD(0x80004C44));
}

// ---- preemption: a counter interrupt switches threads in the middle of the kernel's services ----

static volatile u32 tick_switches, tick_seen, second_runs;
static u32 first_tcb, second_tcb;
static u32 second_stack[256];
static u32 preempt_heap[256];

// Where the counter, reset and heap services resume after an interrupt taken at one of their
// block ends; the phase runs until an interrupt has switched threads at each of them.
static const u32 resume_points[] = {0x1DAC, 0x1DBC, 0x1E10, 0x1E14, 0x1E1C, 0x1EB0, 0x2564};
#define ALL_RESUME_POINTS 0x7F
// Kernel RAM address R also runs as R + this (its ROM image), as the resume address may name it.
#define KERNEL_ROM_FORM 0x1FC1DFD4

// The counter-1 event's handler, run inside the exception. While the first thread runs, it
// notes where the exception found it and makes the second thread current, as the kernel's own
// thread change does: the return from exception then resumes the second thread, and the first
// goes on from its saved resume address once the second switches back.
static void on_tick(u32 cls, u32 spec)
{
    (void)cls;
    (void)spec;
    volatile u32* process = (volatile u32*)(WORD(0x80000108) | 0x80000000);
    if (*process != first_tcb)
        return;
    u32 epc = WORD((first_tcb | 0x80000000) + 136) & 0x1FFFFFFF;
    if (epc >= KERNEL_ROM_FORM)
        epc -= KERNEL_ROM_FORM; // the kernel's ROM-image form of the address
    for (u32 i = 0; i < sizeof resume_points / sizeof resume_points[0]; ++i)
        if (epc == resume_points[i])
            tick_seen |= 1u << i;
    ++tick_switches;
    *process = second_tcb;
}

static void second_thread(void)
{
    for (;;) {
        ++second_runs;
        B0(0x10, 0xFF000000, 0, 0, 0); // back to the first thread
    }
}

// A short wait of a varying length, so that the interrupts land all over the calls.
static u32 delay_seed = 1;
static void delay(void)
{
    delay_seed = delay_seed * 1103515245 + 12345;
    for (volatile u32 n = (delay_seed >> 16) & 31; n; --n) {
    }
}

// One pass of the services, each after a delay; nonzero when one gave another result than it must.
static u32 preempted_pass(u32 i, u32 first_block)
{
    u32 k = (i & 1) ? 2 : 0, flags = (i & 2) ? 0x1000 : 0, odd = 0;
    delay();
    odd |= B0(0x02, k, 0x800, flags, 0) ^ 1;
    odd |= (WORD(0xBF801104 + 16 * k) & 0x3FF) ^ (flags ? 0x58 : 0x48);
    delay();
    odd |= B0(0x02, 3 + i % 5, 0x800, 0x1000, 0); // no such counter
    delay();
    odd |= B0(0x03, k, 0, 0, 0) > 0x800;
    delay();
    odd |= B0(0x03, 3 + i % 7, 0, 0, 0);
    delay();
    odd |= B0(0x06, k, 0, 0, 0) ^ 1;
    delay();
    odd |= B0(0x06, 3 + i % 9, 0, 0, 0);
    u32 a = A0(0x33, 16, 0, 0, 0);
    u32 b = A0(0x33, 32, 0, 0, 0);
    delay();
    odd |= A0(0x38, b, 96, 0, 0) != b; // grows in place into the free rest
    A0(0x34, a, 0, 0, 0);
    delay();
    odd |= A0(0x38, b, 160, 0, 0) != b; // grows again, a free block before it
    A0(0x34, b, 0, 0, 0);
    odd |= a != first_block || b <= a;
    return odd;
}

static void preemption(void)
{
    u32 second = B0(0x0E, second_thread, addr(&second_stack[252]), 0, 0);
    first_tcb = WORD(WORD(0x80000108) | 0x80000000);
    second_tcb = WORD(0x80000110) + 192 * (second & 0xFFFF);
    A0(0x39, preempt_heap, sizeof preempt_heap, 0, 0);
    u32 first_block = A0(0x33, 16, 0, 0, 0);
    A0(0x34, first_block, 0, 0, 0);
    u32 h = open_event(0xF2000001, 2, 0x1000, (void*)on_tick);
    enable_event(h);
    B0(0x02, 1, 0x700, 0x1000, 0);
    B0(0x04, 1, 0, 0, 0);
    u32 odd = 0, passes = 0;
    while (passes < 20000 && (tick_seen != ALL_RESUME_POINTS || passes < 100))
        odd |= preempted_pass(passes++, first_block);
    B0(0x05, 1, 0, 0, 0);
    close_event(h);
    put(tick_seen);
    put(odd);
    put(tick_switches > 100);
    put(second_runs == tick_switches);
    put(B0(0x0F, second, 0, 0, 0));
}

static volatile u32 exception_calls, exception_spec;
static void on_exception(u32 cls, u32 spec)
{
    (void)cls;
    ++exception_calls;
    exception_spec = spec;
    RESULT[0x3F0] = exception_calls;
    RESULT[0x3F1] = spec;
}

void _start(void)
{
    slot = 1;
    exit_critical();
    events();
    put(0xAAAA0001);
    threads();
    put(0xAAAA0002);
    system_calls();
    put(0xAAAA0003);
    counters();
    put(0xAAAA0004);
    WORD(0x80004C70) = 1; // an unknown call site is reported, not fatal
    kernel_services();
    put(0xAAAA0005);
    patches();
    put(0xAAAA0006);
    preemption();
    put(0xAAAA0007);
    u32 h = open_event(0xF0000010, 0x1000, 0x1000, (void*)on_exception);
    enable_event(h);
    RESULT[0] = RESULT_DONE;
    __asm__ volatile("lui $t0, 0x8001\n lw $t0, 1($t0)\n" ::: "t0", "memory");
    RESULT[0x3F2] = 0xBAD;
    halt_here();
}
