// The memory cards through the BIOS card filesystem and the card access calls: files created,
// written, read, listed, renamed and deleted on both cards, the second card formatted first
// (its file starts unformatted), a full card, asynchronous transfers finished by the completion
// handler, raw frame requests with their events, and the failures a program can cause.
// card_check.c reads the files back in a second run. The last act is the I/O abort.
#include "rom_calls.h"

int init_card(int pad_enable);
int start_card(void);
int stop_card(void);
int open(const char* name, int mode);
int lseek(int fd, int offset, int origin);
int read(int fd, void* buffer, int count);
int write(int fd, const void* buffer, int count);
int close(int fd);
int ioctl(int fd, int request, int argument);
void* firstfile(const char* pattern, void* record);
void* nextfile(void* record);
int rename(const char* from, const char* to);
int erase(const char* path);
u32 open_event(u32 cls, u32 spec, u32 mode, void* handler);
int enable_event(u32 handle);
int test_event(u32 handle);
int card_info(int port);
int card_write(int port, int frame, const void* buffer);
int card_read(int port, int frame, void* buffer);
int card_last_port(void);
int set_auto_format(int on);
int busy_test(const Fcb* fcb);
int start_directory_load(int port);
int port_status(int port);
int port_status_wait(int port);
void abort_io(int value);
BIOS_STUB(init_card, 0xB0, 0x4A)
BIOS_STUB(start_card, 0xB0, 0x4B)
BIOS_STUB(stop_card, 0xB0, 0x4C)
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(lseek, 0xB0, 0x33)
BIOS_STUB(read, 0xB0, 0x34)
BIOS_STUB(write, 0xB0, 0x35)
BIOS_STUB(close, 0xB0, 0x36)
BIOS_STUB(ioctl, 0xB0, 0x37)
BIOS_STUB(firstfile, 0xB0, 0x42)
BIOS_STUB(nextfile, 0xB0, 0x43)
BIOS_STUB(rename, 0xB0, 0x44)
BIOS_STUB(erase, 0xB0, 0x45)
BIOS_STUB(open_event, 0xB0, 0x08)
BIOS_STUB(enable_event, 0xB0, 0x0C)
BIOS_STUB(test_event, 0xB0, 0x0B)
BIOS_STUB(card_info, 0xB0, 0x4D)
BIOS_STUB(card_write, 0xB0, 0x4E)
BIOS_STUB(card_read, 0xB0, 0x4F)
BIOS_STUB(card_last_port, 0xB0, 0x58)
ROM_STUB(set_auto_format, 0xBFC017C0)
ROM_STUB(busy_test, 0xBFC017D0)
ROM_STUB(start_directory_load, 0xBFC016C0)
ROM_STUB(port_status, 0x0000350C)
ROM_STUB(port_status_wait, 0x00003524)
ROM_STUB(abort_io, 0xBFC04330)

#define READ 0x1
#define WRITE 0x2
#define CREATE 0x200
#define ASYNC 0x8000
#define BLOCKS(n) ((n) << 16)

typedef struct {
    char name[20];
    u32 attributes, size;
    u32 next, sector;
    char system[4];
} DirEntry;

static unsigned char frames[3 * 128], back[3 * 128], raw[128];
static DirEntry entry;
static u32 done_event, error_event, timeout_event, new_card_event;
static u32 hw_events[4];

static int r = 1;
static void put(u32 v) { RESULT[r++] = v; }

static u32 sum(const unsigned char* p, int n)
{
    u32 s = 0;
    for (int i = 0; i < n; ++i)
        s = s * 31 + p[i];
    return s;
}

// The first card event delivered: 0 done, 1 error, 2 timeout, 3 new card; 9 after many polls.
static int wait_card(void)
{
    for (int n = 0; n < 1000000; ++n) {
        if (test_event(done_event) == 1)
            return 0;
        if (test_event(error_event) == 1)
            return 1;
        if (test_event(timeout_event) == 1)
            return 2;
        if (test_event(new_card_event) == 1)
            return 3;
    }
    return 9;
}

// The same for the driver's events of a raw request.
static int wait_hw(void)
{
    for (int n = 0; n < 1000000; ++n)
        for (int i = 0; i < 4; ++i)
            if (test_event(hw_events[i]) == 1)
                return i;
    return 9;
}

// A request refused while the port is still busy is made again; the number of tries.
static int retry_write(int port, int frame, const void* buffer)
{
    int n = 1;
    while (!card_write(port, frame, buffer) && n < 100000)
        ++n;
    return n;
}

static int retry_read(int port, int frame, void* buffer)
{
    int n = 1;
    while (!card_read(port, frame, buffer) && n < 100000)
        ++n;
    return n;
}

// Names and sizes of the files a listing finds: count, then a hash of the names and sizes.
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
    done_event = open_event(0xF4000001, 0x0004, 0x2000, 0);
    error_event = open_event(0xF4000001, 0x8000, 0x2000, 0);
    timeout_event = open_event(0xF4000001, 0x0100, 0x2000, 0);
    new_card_event = open_event(0xF4000001, 0x2000, 0x2000, 0);
    enable_event(done_event);
    enable_event(error_event);
    enable_event(timeout_event);
    enable_event(new_card_event);
    static const u32 specs[4] = {0x0004, 0x8000, 0x0100, 0x2000};
    for (int i = 0; i < 4; ++i) {
        hw_events[i] = open_event(0xF0000011, specs[i], 0x2000, 0);
        enable_event(hw_events[i]);
    }
    init_card(1);
    start_card();
    for (int i = 0; i < 3 * 128; ++i)
        frames[i] = (unsigned char)(i * 5 + 3);

    // The first card: a file of three frames written, read back from its second frame.
    int fd = open("bu00:ALPHA", CREATE | WRITE | BLOCKS(1));
    put((u32)fd);                                              // 1
    put(write(fd, frames, 3 * 128));                           // 2
    put(close(fd) == fd);                                      // 3
    fd = open("bu00:ALPHA", READ);
    put(lseek(fd, 128, 0));                                    // 4
    put(read(fd, back, 2 * 128));                              // 5
    put(sum(back, 256) == sum(frames + 128, 256));             // 6
    put(read(fd, back, 100));                                  // 7: not a whole frame
    close(fd);
    // A file of two blocks, its second block written asynchronously (no-wait mode).
    fd = open("bu00:BETA", CREATE | WRITE | ASYNC | BLOCKS(2));
    put((u32)fd);                                              // 8
    put(lseek(fd, 8192, 0));                                   // 9
    put(write(fd, frames, 2 * 128));                           // 10: started
    static Fcb probe = {.unit = 0x00};
    RESULT[60] = busy_test(&probe);                            // an asynchronous write runs
    put(wait_card());                                          // 11
    RESULT[61] = busy_test(&probe);
    put(close(fd) == fd);                                      // 12
    fd = open("bu00:BETA", READ);
    put(lseek(fd, 8192, 0));                                   // 13
    put(read(fd, back, 2 * 128));                              // 14
    put(sum(back, 256) == sum(frames, 256));                   // 15
    close(fd);
    fd = open("bu00:BETA", READ | ASYNC);
    put(lseek(fd, 8192 + 128, 0));                             // 16
    put(read(fd, back, 128));                                  // 17: started
    put(wait_card());                                          // 18
    put(sum(back, 128) == sum(frames + 128, 128));             // 19
    put(close(fd) == fd);                                      // 20
    listing("bu00:*");                                         // 21, 22
    put(rename("bu00:BETA", "bu00:GAMMA"));                    // 23
    put(erase("bu00:ALPHA"));                                  // 24
    put(erase("bu00:NOPE"));                                   // 25
    put(open("bu00:NOPE", READ));                              // 26
    put(open("bu00:GAMMA", CREATE | WRITE | BLOCKS(1)));       // 27: exists already
    listing("bu00:G*");                                        // 28, 29

    // The second card starts unformatted: the auto-format makes it usable.
    put(set_auto_format(1));                                   // 30
    fd = open("bu10:DELTA", CREATE | WRITE | BLOCKS(1));
    put((u32)fd);                                              // 31
    put(write(fd, frames, 128));                               // 32
    close(fd);
    set_auto_format(0);
    put(open("bu10:BIG", CREATE | WRITE | BLOCKS(15)));        // 33: 14 blocks free
    fd = open("bu10:BIG", CREATE | WRITE | BLOCKS(14));
    put((u32)fd);                                              // 34
    close(fd);
    put(open("bu10:MORE", CREATE | WRITE | BLOCKS(1)));        // 35: full
    put(erase("bu10:BIG"));                                    // 36
    fd = open("bu10:ANAMEMUCHLONGERTHANTHEDIRECTORYFIELD", CREATE | WRITE | BLOCKS(1));
    put((u32)fd);                                              // 37
    close(fd);
    listing("bu10:*");                                         // 38, 39
    put(rename("bu00:GAMMA", "bu10:GAMMA"));                   // 40: different units

    // Raw frames: information, a write and its read back on the second card's last frame.
    // Events the filesystem's own requests left delivered are taken first.
    for (int i = 0; i < 4; ++i)
        test_event(hw_events[i]);
    put(card_info(0x10));                                      // 41
    put(wait_hw());                                            // 42

    put(retry_write(0x10, 1023, frames));                      // 43
    put(wait_hw());                                            // 44
    put(retry_read(0x10, 1023, raw));                          // 45
    put(wait_hw());                                            // 46
    put(sum(raw, 128) == sum(frames, 128));                    // 47

    put(card_last_port());                                     // 48
    put(card_read(0x00, 2000, raw));                           // 49: no such frame
    put(card_info(0x01));                                      // 50: a port with no card
    put(wait_hw());                                            // 51
    RESULT[62] = port_status(0) | port_status(1) << 8;
    RESULT[63] = port_status_wait(0);
    RESULT[64] = start_directory_load(0x00);
    RESULT[65] = wait_card();
    put(stop_card());                                          // 52
    RESULT[0] = RESULT_DONE;

    // The I/O abort: back through the boot's jump buffer to its checkpoint, whose failure stop
    // ends in the unimplemented-call report.
    abort_io(5);
    halt_here();
}
