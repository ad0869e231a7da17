// Loads CODE.BIN (code the test lays out) to 0x80100000 and runs it: the word at 0x80100000 is
// the vertical-blank event's handler, the one at 0x80100100 a step the main loop calls with its
// count. Once the test sets RESULT[4] to 1, the loop copies the words at 0x80100200 over the step
// (another step) and records the count it had then in RESULT[3]; once it sets 2, the loop reads
// CODE.BIN again (the first step back) and records the count in RESULT[5]. Built with
// WAIT_FOR_START (programs/overlay_code_held.c), it waits after the first read, before it sets the
// handler, until the test sets RESULT[7].
#include "guest.h"

int open(const char* name, int mode);
int read(int fd, void* buffer, int count);
int close(int fd);
u32 open_event(u32 cls, u32 spec, u32 mode, void (*handler)(void));
u32 enable_event(u32 handle);
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(read, 0xB0, 0x34)
BIOS_STUB(close, 0xB0, 0x36)
BIOS_STUB(open_event, 0xB0, 0x08)
BIOS_STUB(enable_event, 0xB0, 0x0C)

#define CODE ((volatile u32*)0x80100000)
#define STEP_WORD 0x40
#define OTHER_STEP_WORD 0x80
#define STEP_WORDS 3
#define I_MASK (*(volatile u32*)0x1F801074)

typedef u32 (*step_fn)(u32);

// A copy of the count beside the loop's code, so that every capture of that page differs.
static volatile u32 s_count;

static u32 load_code(void)
{
    int fd = open("cdrom:\\CODE.BIN;1", 1);
    u32 got = (u32)(fd >= 0 ? read(fd, (void*)CODE, 2048) : -1);
    if (fd >= 0)
        close(fd);
    return got;
}

void _start(void)
{
    exit_critical();
    RESULT[6] = 0;
    RESULT[1] = load_code();
#ifdef WAIT_FOR_START
    while (RESULT[7] == 0) {
    }
#endif
    u32 handle = open_event(0xF2000003, 2, 0x1000, (void (*)(void))CODE);
    enable_event(handle);
    I_MASK = I_MASK | 1;
    RESULT[0] = RESULT_DONE;
    step_fn step = (step_fn)(CODE + STEP_WORD);
    u32 count = 0;
    int swapped = 0;
    for (;;) {
        count = step(count);
        RESULT[2] = count;
        s_count = count;
        if (swapped == 0 && RESULT[4] == 1) {
            for (int i = 0; i < STEP_WORDS; ++i)
                CODE[STEP_WORD + i] = CODE[OTHER_STEP_WORD + i];
            swapped = 1;
            RESULT[3] = count;
        } else if (swapped == 1 && RESULT[4] == 2) {
            load_code();
            swapped = 2;
            RESULT[5] = count;
        }
    }
}
