// The second run after card_files.c: reads back the files it left on both cards and lists
// them. With the second card missing its file calls and its format fail instead (a third run).
// The last act is the exit call, or without the second card a format through the file layer,
// which the card device traps.
#include "rom_calls.h"

int init_card(int pad_enable);
int start_card(void);
int open(const char* name, int mode);
int lseek(int fd, int offset, int origin);
int read(int fd, void* buffer, int count);
int close(int fd);
void* firstfile(const char* pattern, void* record);
void* nextfile(void* record);
int format(const char* path);
int format_operation(const Fcb* fcb);
void exit_program(int status);
BIOS_STUB(init_card, 0xB0, 0x4A)
BIOS_STUB(start_card, 0xB0, 0x4B)
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(lseek, 0xB0, 0x33)
BIOS_STUB(read, 0xB0, 0x34)
BIOS_STUB(close, 0xB0, 0x36)
BIOS_STUB(firstfile, 0xB0, 0x42)
BIOS_STUB(nextfile, 0xB0, 0x43)
BIOS_STUB(format, 0xB0, 0x41)
ROM_STUB(format_operation, 0xBFC019B4)
BIOS_STUB(exit_program, 0xA0, 0x3A)

typedef struct {
    char name[20];
    u32 attributes, size;
    u32 next, sector;
    char system[4];
} DirEntry;

static unsigned char back[256];
static DirEntry entry;

static int r = 1;
static void put(u32 v) { RESULT[r++] = v; }

static u32 sum(const unsigned char* p, int n)
{
    u32 s = 0;
    for (int i = 0; i < n; ++i)
        s = s * 31 + p[i];
    return s;
}

static void listing(const char* pattern)
{
    u32 count = 0, hash = 0;
    for (DirEntry* e = firstfile(pattern, &entry); e && count < 16; e = nextfile(&entry)) {
        for (int i = 0; entry.name[i] && i < 20; ++i)
            hash = hash * 31 + (unsigned char)entry.name[i];
        hash = hash * 31 + entry.size;
        ++count;
    }
    put(count);
    put(hash);
}

void _start(void)
{
    exit_critical();
    init_card(1);
    start_card();
    int fd = open("bu00:GAMMA", 1);
    put((u32)fd);                      // 1
    put(lseek(fd, 8192, 0));           // 2
    put(read(fd, back, 256));          // 3
    put(sum(back, 256));               // 4
    close(fd);
    fd = open("bu10:DELTA", 1);
    put((u32)fd);                      // 5
    put(read(fd, back, 128));          // 6
    put(sum(back, 128));               // 7
    close(fd);
    listing("bu00:*");                 // 8, 9
    listing("bu10:*");                 // 10, 11
    put(LAST_ERROR);                   // 12
    static Fcb second = {.unit = 0x10};
    if (RESULT[5] == 0xFFFFFFFF)       // the second card missing: its format fails
        put(format_operation(&second)); // 13
    RESULT[0] = RESULT_DONE;

    // Both cards there: the program ends through the exit call with status 0. Without the
    // second: the card device has no whole-unit operation, and its trap reports the call and stops.
    if (RESULT[5] != 0xFFFFFFFF)
        exit_program(0);
    format("bu00:");
    halt_here();
}
