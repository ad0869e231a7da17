// Calls the BIOS library the way programs do: the string, memory, number, sorting and random
// routines through the A0 table (the ones without a row directly at their ROM address), the
// jump buffers, the programs' heap and the kernel heap, system information and memory size, the
// glyph look-up and the GPU command routines. Every result goes to RESULT[1...] in call order;
// the test holds the table of what each word must be. Last, a call through the fourth table,
// whose report of an unimplemented call stops the program.
#include "guest.h"

typedef u32 (*fn)(u32, u32, u32, u32);
typedef u32 (*fn5)(u32, u32, u32, u32, u32);
#define ROM(address) ((fn)(address))
#define ROM5(address) ((fn5)(address))

u32 a0_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 number);
u32 b0_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 number);
// The function number travels in the fifth argument slot (the caller's sp + 16).
__asm__(".set push\n.set noreorder\n"
        ".global a0_call\na0_call:\n  lw $t1, 16($sp)\n  li $t2, 0xA0\n  jr $t2\n  nop\n"
        ".global b0_call\nb0_call:\n  lw $t1, 16($sp)\n  li $t2, 0xB0\n  jr $t2\n  nop\n"
        ".global template_call\ntemplate_call:\n  move $t1, $a1\n  jr $a2\n  nop\n"
        ".set pop\n");
// A call through one of the ROM's call-stub templates with function number `number`.
u32 template_call(u32 a0, u32 number, u32 stub);
#define A0(n, a, b, c) a0_call((u32)(a), (u32)(b), (u32)(c), 0, n)
#define B0(n, a, b, c) b0_call((u32)(a), (u32)(b), (u32)(c), 0, n)

u32 save_jump(u32* buffer);
BIOS_STUB(save_jump, 0xA0, 0x13)

static u32 slot;
static void put(u32 value) { RESULT[slot++] = value; }
static u32 addr(const void* p) { return (u32)p; }
static u32 bytes4(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

static unsigned char buf[64];
static void fill_buf(void)
{
    for (int i = 0; i < 64; ++i)
        buf[i] = 0xEE;
}

static const char hello[] = "hello";
static const char digits[] = "0123456789";

// ---- sorting and searching callbacks ----
static u32 compare_calls;
static int compare_words(u32 a, u32 b)
{
    ++compare_calls;
    return *(int*)a - *(int*)b;
}
static int compare_bytes3(u32 a, u32 b)
{
    ++compare_calls;
    return *(unsigned char*)a - *(unsigned char*)b;
}
static u32 scan_log;
static u32 scan_hit(u32 a0, u32 a1, u32 index)
{
    (void)a0;
    (void)a1;
    scan_log = scan_log << 4 | (index + 1);
    return index == 1;
}
static u32 scan_none(u32 a0, u32 a1, u32 index)
{
    (void)a0;
    (void)a1;
    scan_log = scan_log << 4 | (index + 1);
    return 0;
}
// Element first, key second: positive moves the search up.
static int search_compare(u32 element, u32 key)
{
    ++compare_calls;
    return (int)key - *(int*)element;
}

static void strings(void)
{
    put(A0(0x25, 0x7A, 0, 0));     // to upper
    put(A0(0x25, 0xFA, 0, 0));
    put(A0(0x25, 0x161, 0, 0));
    put(A0(0x26, 0x41, 0, 0));     // to lower
    put(A0(0x26, 0x5B, 0, 0));
    put(A0(0x1B, "", 0, 0));       // length
    put(A0(0x1B, hello, 0, 0));
    fill_buf();
    put(A0(0x19, buf, "abc", 0) - addr(buf));  // copy string
    put(bytes4(buf));
    fill_buf();
    A0(0x19, buf, "ab", 0);
    put(A0(0x15, buf, "cd", 0) - addr(buf));   // append
    put(bytes4(buf));
    put(buf[4] | buf[5] << 8);
    fill_buf();
    put(A0(0x1A, buf, "ab", 5) - addr(buf));   // bounded copy, short source
    put(bytes4(buf));
    put(buf[4] | buf[5] << 8);
    fill_buf();
    A0(0x1A, buf, "ab", 1);
    put(buf[0] | buf[1] << 8);
    fill_buf();
    A0(0x19, buf, "ab", 0);
    put(A0(0x16, buf, "cdef", 2) - addr(buf)); // bounded append
    put(bytes4(buf));
    put(buf[4] | buf[5] << 8);
    fill_buf();
    A0(0x19, buf, "ab", 0);
    A0(0x16, buf, "cd", 0);
    put(bytes4(buf));
    put(A0(0x17, "ab", "a", 0));    // compare
    put(A0(0x17, "", "", 0));
    put(A0(0x17, "\x80", "\x01", 0));
    put(A0(0x18, "abc", "abd", 2)); // bounded compare
    put(A0(0x18, "abc", "abd", 3));
    put(A0(0x18, "abc", "xyz", 0));
    put(A0(0x1C, hello, 'l', 0) - addr(hello));  // find character
    put(A0(0x1C, hello, 0, 0));
    put(A0(0x1E, "\xE9", 0xE9, 0));
    put(A0(0x1E, "x\xE9", 0xFFFFFFE9, 0) != 0);
    put(A0(0x1D, hello, 'l', 0) - addr(hello));  // find last character
    put(A0(0x1F, hello, 'z', 0));
    put(A0(0x20, hello, "ol", 0) - addr(hello)); // find any of a set
    put(A0(0x20, hello, "", 0));
    put(A0(0x21, "a12b3456c", digits, 0));        // longest run inside
    put(A0(0x21, "a12b3456c", "", 0));
    put(A0(0x22, "a12b3456c", digits, 0));        // longest run outside
    put(A0(0x22, "a12b3456c", "", 0));
    put(A0(0x24, hello, "ll", 0) - addr(hello));  // find substring
    put(A0(0x24, hello, "", 0) - addr(hello));
    put(A0(0x24, "", "", 0));
    put(A0(0x24, hello, "lo!", 0));
    // Tokenizer: the delimiter becomes a zero byte; the saved position is the kernel word 0x854C.
    fill_buf();
    A0(0x19, buf, "ab,cd", 0);
    put(A0(0x23, buf, ",", 0) - addr(buf));
    put(buf[2]);
    put(*(volatile u32*)0x8000854C - addr(buf));
    put(A0(0x23, 0, ",", 0) - addr(buf)); // goes on at the delimiter: an empty token
    put(*(volatile u32*)0x8000854C);
    A0(0x19, buf, "xyz", 0);
    put(A0(0x23, buf, ",", 0) - addr(buf));
    put(*(volatile u32*)0x8000854C);
    put(A0(0x23, 0, ",", 0)); // no saved position
    put(ROM(0xBFC05E6C)(1, 2, 3, 4)); // returns 0
}

static void memory(void)
{
    unsigned char* p = buf;
    fill_buf();
    A0(0x19, p, "wxyz", 0);
    put(A0(0x2A, p + 1, p, 0) - addr(p + 1));   // copy, count 0
    put(bytes4(p));
    A0(0x2A, p + 1, p, 3);                        // copy up by one repeats the first byte
    put(bytes4(p));
    A0(0x19, p, "wxyz", 0);
    put(ROM(0xBFC08604)(addr(p + 1), addr(p), 3, 0) - addr(p + 1)); // overlap-safe copy
    put(bytes4(p));
    put(ROM(0xBFC08604)(addr(p), addr(p), 0x7FFFFFFF, 0) - addr(p));
    ROM(0xBFC08604)(addr(p), addr(p + 1), 3, 0);
    put(bytes4(p));
    put(ROM(0xBFC08674)(addr("abc"), addr("abd"), 3, 0)); // compare
    put(ROM(0xBFC08674)(addr("abc"), addr("abd"), 2, 0));
    put(ROM(0xBFC08674)(addr("\x80"), addr("\x01"), 1, 0));
    fill_buf();
    put(A0(0x2B, p, 0x1234, 3) - addr(p));        // fill
    put(bytes4(p));
    p[1] = 0xFF;
    put(A0(0x2E, p, 0xFF, 4) - addr(p));          // byte search
    put(A0(0x2E, p, 0xFFFFFFFF, 4));
    fill_buf();
    put(A0(0x27, 0, p, 4));                       // guarded copy, source first
    put(A0(0x27, "abcd", p, -1) - addr("abcd"));
    put(bytes4(p));
    put(A0(0x27, "abcd", p, 4) - addr("abcd"));
    put(bytes4(p));
    put(A0(0x28, p, 0, 0));                       // guarded clear
    put(A0(0x28, p, -5, 0));
    put(A0(0x28, 0, 4, 0));
    put(bytes4(p));
    put(A0(0x28, p, 2, 0) - addr(p));
    put(bytes4(p));
    put(A0(0x29, 0, "x", 1));                     // guarded compare
    put(A0(0x29, "a", "b", 1));
}

static void numbers(void)
{
    volatile u32* error = (volatile u32*)0x80004C74;
    volatile u32* second = (volatile u32*)(*(volatile u32*)0x80004B88 | 0x80000000);
    u32 end = 0;
    const char* s123 = "123";
    put(A0(0x0E, -5, 0, 0)); // absolute value
    put(A0(0x0E, 0x80000000, 0, 0));
    put(A0(0x10, "12abc", 0, 0));
    put(A0(0x11, "-42", 0, 0));
    fn strtol = ROM(0xBFC086E8);
    put(strtol(addr(s123), addr(&end), 10, 0));
    put(end - addr(s123));
    put(strtol(addr("017"), 0, 0, 0));
    put(strtol(addr("0x1F"), 0, 0, 0));
    put(strtol(addr("00x1F"), 0, 0, 0));
    put(strtol(addr("  -0x1F"), 0, 0, 0));
    put(strtol(addr("0x1F"), 0, 16, 0));
    put(strtol(addr("ff"), 0, 16, 0));
    put(strtol(addr("z"), 0, 36, 0));
    put(strtol(addr("- 5"), 0, 10, 0));
    *error = 0;
    *second = 0;
    put(strtol(addr("2147483646"), 0, 10, 0));
    put(*error);
    end = 0x5A5A;
    put(strtol(addr("2147483647"), addr(&end), 10, 0));
    put(*error);
    put(*second);
    put(end - addr("2147483647"));
    *error = 0;
    put(strtol(addr("-2147483648"), 0, 10, 0));
    put(*error);
    *error = 0;
    *second = 0;
    end = 0x5A5A;
    put(strtol(addr("7"), addr(&end), 1, 0)); // bad bases
    put(*error);
    put(*second);
    put(end);
    *error = 0;
    put(strtol(addr("7"), 0, 37, 0));
    put(*error);
    put(strtol(addr("7"), 0, -1, 0));
    u32 value = 0;
    const char* s77 = "77x";
    put(ROM(0xBFC05ED4)(addr(s77), addr(&value), 0, 0) - addr(s77)); // stored number
    put(value);
    fn hex = ROM(0xBFC05E74);
    put(hex(0x39, 0, 0, 0));
    put(hex(0x61, 0, 0, 0));
    put(hex(0x46, 0, 0, 0));
    put(hex(0x67, 0, 0, 0));
    put(hex(0x130, 0, 0, 0));
}

static void sorting(void)
{
    static int words[10] = {5, 9, 1, 7, 3, 8, 2, 6, 0, 4};
    static int two[2] = {2, 1};
    static unsigned char triples[9] = {3, 'c', 'C', 1, 'a', 'A', 2, 'b', 'B'};
    compare_calls = 0;
    a0_call(addr(words), 10, 4, addr(compare_words), 0x31);
    u32 sorted = 1;
    for (int i = 0; i < 10; ++i)
        sorted &= words[i] == i;
    put(sorted);
    put(compare_calls != 0);
    a0_call(addr(two), 2, 4, addr(compare_words), 0x31);
    put(two[0] << 8 | two[1]);
    a0_call(addr(triples), 3, 3, addr(compare_bytes3), 0x31);
    put(bytes4(triples));
    put(bytes4(triples + 4));
    put(triples[8]);
    compare_calls = 0;
    a0_call(addr(two), 1, 4, addr(compare_words), 0x31);
    a0_call(addr(two), 2, 0, addr(compare_words), 0x31);
    put(compare_calls);
    // Countdown scan: indexes count - 1 down, a1 back on a hit.
    fn5 scan = ROM5(0xBFC0611C);
    scan_log = 0;
    put(scan(7, 0x1234, 3, 0, addr(scan_hit)));
    put(scan_log);
    scan_log = 0;
    put(scan(7, 0x1234, 3, 0, addr(scan_none)));
    put(scan_log);
    scan_log = 0;
    put(scan(7, 0x1234, 0, 0, addr(scan_hit)));
    put(scan_log);
    // Binary search over 1, 3, 5, 7, 9: every element is found, a missing key is not.
    static int odd[5] = {1, 3, 5, 7, 9};
    fn5 search = ROM5(0xBFC06180);
    u32 found = 0;
    for (int k = 0; k < 5; ++k)
        if (search(odd[k], addr(odd), 5, 4, addr(search_compare)) == addr(&odd[k]))
            found |= 1u << k;
    put(found);
    put(search(4, addr(odd), 5, 4, addr(search_compare)));
    compare_calls = 0;
    put(search(1, addr(odd), 0, 4, addr(search_compare)));
    put(search(1, addr(odd), -3, 4, addr(search_compare)));
    put(compare_calls);
    put(search(1, addr(odd), 1, 4, addr(search_compare)) - addr(odd));
    // Random numbers from seed 0, then from seed 1.
    A0(0x30, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        put(A0(0x2F, 0, 0, 0));
    A0(0x30, 1, 0, 0);
    put(A0(0x2F, 0, 0, 0));
}

static void jumps(void)
{
    static u32 jump[12];
    static volatile u32 passes;
    static volatile u32 got[3];
    register u32 kept __asm__("s3") = 0x5EED0003;
    __asm__ volatile("" : "+r"(kept));
    passes = 0;
    u32 r = save_jump(jump);
    got[passes] = r;
    passes = passes + 1;
    if (passes == 1)
        ROM(0xBFC066EC)(addr(jump), 5, 0, 0);
    if (passes == 2)
        ROM(0xBFC066EC)(addr(jump), 0, 0, 0);
    __asm__ volatile("" : "+r"(kept));
    put(passes);
    put(got[0]);
    put(got[1]);
    put(got[2]);
    put(kept);
    put(jump[6]); // s3's slot
}

static void heap(void)
{
    static unsigned long long region[512]; // 4096 bytes, 8-aligned
    u32 base = addr(region);
    A0(0x39, base, 4096, 0); // initialise heap 0
    put(*(volatile u32*)0x80006544 - base);
    put(((volatile u32*)region)[1]);
    u32 a = A0(0x33, 16, 0, 0);
    u32 b = A0(0x33, 32, 0, 0);
    put(a - base);
    put(b - base);
    A0(0x34, a, 0, 0);
    u32 c = A0(0x33, 8, 0, 0); // best fit takes the front of a's block
    put(c - base);
    put(A0(0x33, 8192, 0, 0)); // out of memory
    put(A0(0x38, b, 32, 0) - base); // same size
    put(A0(0x38, b, 64, 0) - base); // grows in place into the free block after it
    put(((volatile u32*)(b - 4))[0]);
    put(A0(0x38, b, 8000, 0)); // no room: 0, block kept
    put(((volatile u32*)(b - 4))[0]);
    put(A0(0x38, b, 8, 0) - base); // shrinks in place
    put(((volatile u32*)(b - 4))[0]);
    u32 d = A0(0x38, 0, 16, 0); // no block: allocates
    put(d != 0);
    put(A0(0x38, d, 0, 0)); // size 0: released
    ((volatile u32*)c)[0] = 0xFFFFFFFF;
    ((volatile u32*)c)[1] = 0xFFFFFFFF;
    A0(0x34, c, 0, 0);
    u32 e = A0(0x37, 2, 4, 0); // allocate cleared: a's block again, zeroed
    put(e - base);
    put(((volatile u32*)e)[0] | ((volatile u32*)e)[1]);
    A0(0x34, 0, 0, 0); // release 0 does nothing
    // Growing a block whose neighbour is in use moves it: copied, the old block released.
    u32 x = A0(0x33, 16, 0, 0), y = A0(0x33, 16, 0, 0);
    ((volatile u32*)x)[0] = 0x600D0001;
    ((volatile u32*)x)[3] = 0x600D0004;
    u32 moved = A0(0x38, x, 200, 0);
    put(moved != x && moved != 0);
    put(((volatile u32*)moved)[0] == 0x600D0001 && ((volatile u32*)moved)[3] == 0x600D0004);
    put(A0(0x33, 16, 0, 0) == x); // the old block is free again
    (void)y;
    // The kernel heap of the B0 table.
    u32 k = B0(0x00, 24, 0, 0);
    put(k != 0);
    B0(0x01, k, 0, 0);
    put(B0(0x00, 24, 0, 0) == k);
    u32 k2 = ((fn)0x25D8)(k, 24, 0, 0); // heap 1 resize, same size
    put(k2 == k);
    B0(0x01, k, 0, 0);
}

static void system_info(void)
{
    for (u32 i = 0; i < 15; ++i) {
        put(A0(0xB4, i, 0, 0));
    }
    put(A0(0xB4, 15, 0, 0));
    put(A0(0xB4, 0xFFFFFFFF, 0, 0));
    volatile u32* size_reg = (volatile u32*)0xBF801060;
    u32 was = *size_reg;
    A0(0x9F, 3, 0, 0); // refused
    put(*size_reg == was);
    A0(0x9F, 2, 0, 0);
    put(*size_reg & 0x700);
    put(*(volatile u32*)0x80000060);
    A0(0x9F, 16, 0, 0);
    put(*size_reg & 0x700);
    A0(0x9F, 4, 0, 0);
    put(A0(0xB4, 4, 0, 0));
    A0(0x9F, 8, 0, 0);
    put(*size_reg == was);
    put(*(volatile u32*)0x80000060);
}

static void glyphs(void)
{
    fn number = ROM(0xBFC03DE0), address = ROM(0xBFC03E70);
    put(number(0x8140, 0, 0, 0));
    put(number(0x8145, 0, 0, 0));
    put(number(0x00018145, 0, 0, 0));
    put(number(0x889F, 0, 0, 0));
    put(number(0x88A1, 0, 0, 0));
    put(number(0x9873, 0, 0, 0));
    put(address(0x8142, 0, 0, 0));
    put(address(0x88A1, 0, 0, 0));
    put(address(0x84BF, 0, 0, 0));
    put(address(0x8000, 0, 0, 0));
}

static void gpu(void)
{
    static u32 pixels[64];
    static u32 list[4];
    static u32 words[2] = {0xE1000000, 0xE2000000};
    put((ROM(0xBFC052E4)(0, 0, 0, 0) & 0x14000000) == 0x14000000); // status: ready bits
    ROM(0xBFC05190)(0x02000000, 0, 0, 0); // control word
    ROM(0xBFC051A0)(0, 0, 0, 0);          // reset
    put(*(volatile u32*)0xBF8010A8);
    put(ROM(0xBFC052F4)(0, 0, 0, 0));     // wait until idle
    put(ROM(0xBFC05474)(0xE1000000, 0, 0, 0));
    ROM(0xBFC054A0)(addr(words), 2, 0, 0);
    ROM(0xBFC054A0)(addr(words), 0, 0, 0);
    for (int i = 0; i < 64; ++i)
        pixels[i] = 0x7C1F03E0 + i;
    put(ROM5(0xBFC051F8)(0, 0, 3, 1, addr(pixels)));
    ROM5(0xBFC053C4)(0, 8, 64, 2, addr(pixels));
    put(*(volatile u32*)0xBF8010A4);
    put(ROM(0xBFC052F4)(0, 0, 0, 0));
    list[0] = 0x01000000 | (addr(&list[2]) & 0xFFFFFF);
    list[1] = 0xE1000000;
    list[2] = 0x00FFFFFF;
    ROM(0xBFC054F4)(addr(list), 0, 0, 0); // linked list
    put(ROM(0xBFC052F4)(0, 0, 0, 0));
    ROM(0xBFC051CC)(0xBFC097CC, 0, 0, 0);  // timeout report, then the reset
    put(*(volatile u32*)0xBF8010A8);
}

// The kernel-installation helpers, the ROM's call-stub templates and the debug output.
static void kernel_helpers(void)
{
    static u32 words[8];
    for (int i = 0; i < 8; ++i)
        words[i] = 0x11111111 * (i + 1);
    put(ROM(0xBFC05AFC)(addr(words), addr(&words[4]), 0, 0)); // 16-byte stub copy
    put(words[4] == 0x11111111 && words[7] == 0x44444444);
    words[6] = 7;
    ROM(0xBFC05B94)(addr(words), 0, 0, 0); // clears a0 + 24
    put(words[6]);
    put(ROM(0xBFC05B9C)(0, 0, 0, 0));
    put(ROM(0xBFC05BA4)(0, 0, 0, 0));
    put(template_call(addr(hello), 0x1B, 0xBFC06960)); // A0 length through the template
    u32 block = template_call(24, 0x00, 0xBFC06970);    // B0 kernel allocation
    put(block != 0);
    B0(0x01, block, 0, 0);
    put(template_call(0, 0x1A, 0xBFC06980));             // C0 constant zero
    static const u32 hooks[] = {0xBFC08330, 0xBFC08370, 0xBFC08378, 0xBFC08380, 0xBFC08388,
                                0xBFC08398, 0xBFC083A0, 0xBFC083A8, 0xBFC083B0};
    for (unsigned i = 0; i < sizeof hooks / sizeof hooks[0]; ++i)
        ROM(hooks[i])(1, 2, 3, 4);
    put(ROM(0xBFC08360)('!', 0, 0, 0)); // debug character
    ROM(0xBFC08338)(addr("debug text\n"), 0, 0, 0);
    put(ROM(0xBFC06990)(addr("%d-%x\n"), 12, 0xAB, 0)); // formatted print through its stub
}

void _start(void)
{
    slot = 1;
    exit_critical();
    strings();
    put(0xAAAA0001);
    memory();
    put(0xAAAA0002);
    numbers();
    put(0xAAAA0003);
    sorting();
    put(0xAAAA0004);
    jumps();
    put(0xAAAA0005);
    heap();
    put(0xAAAA0006);
    system_info();
    put(0xAAAA0007);
    glyphs();
    put(0xAAAA0008);
    gpu();
    put(0xAAAA0009);
    kernel_helpers();
    put(0xAAAA000A);
    RESULT[0] = RESULT_DONE;
    // Last, the fourth table's dispatcher: its rows name the unimplemented-call stub, whose
    // report stops the program.
    __asm__ volatile("li $t1, 1\n li $t2, 0x2AE0\n jalr $t2\n nop\n" ::: "t0", "t1", "t2", "ra", "memory");
    RESULT[0x3F2] = 0xBAD;
    halt_here();
}
