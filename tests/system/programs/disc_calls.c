// The disc through the BIOS: the file calls on "cdrom:" (open, read, seek, listing, the
// failures), the CD device's change of directory and sector reads, the CD driver's A0 calls
// with their events, executable loading (header, load, run) of CHILD.EXE, the boot
// configuration and the system information. The last act is load-and-run of CHILD.EXE, which
// records its arguments and ends the run through the close-all reset.
#include "rom_calls.h"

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
int format(const char* path);
int cd_seek(const unsigned char* position);
int cd_get_status(unsigned char* status);
int cd_read(int count, void* buffer, int mode);
int cd_set_mode(int mode);
u32 system_info(int index);
int set_memory_size(int megabytes);
int set_jump(u32* buffer);
void long_jump(u32* buffer, int value);
void clear_word_24(u32* words);
u32 rom_constant(void);
u32 clear_through_pointer(void);
int template_a0_strlen(const char* s);
int template_b0_test_event(u32 handle);
int template_c0_zero(void);
int test_event(u32 handle);
int unlink_cd_handlers(void);
int link_cd_handlers(void);
int read_sectors(int count, int sector, void* buffer);
int query_status(void);
int change_directory(int unused, const char* path);
int read_header(const char* name, void* record);
int load(const char* name, void* record);
int run_record(void* record, int a0, int a1);
void load_and_run(const char* name, u32 stack, u32 size);
u32 set_config(u32 events, u32 threads, u32 stack);
u32 get_config(u32* events, u32* threads, u32* stack);
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(lseek, 0xB0, 0x33)
BIOS_STUB(read, 0xB0, 0x34)
BIOS_STUB(write, 0xB0, 0x35)
BIOS_STUB(close, 0xB0, 0x36)
BIOS_STUB(ioctl, 0xB0, 0x37)
BIOS_STUB(format, 0xB0, 0x41)
BIOS_STUB(firstfile, 0xB0, 0x42)
BIOS_STUB(nextfile, 0xB0, 0x43)
BIOS_STUB(rename, 0xB0, 0x44)
BIOS_STUB(erase, 0xB0, 0x45)
BIOS_STUB(test_event, 0xB0, 0x0B)
BIOS_STUB(cd_seek, 0xA0, 0x78)
BIOS_STUB(cd_get_status, 0xA0, 0x7C)
BIOS_STUB(cd_read, 0xA0, 0x7E)
BIOS_STUB(system_info, 0xA0, 0xB4)
BIOS_STUB(set_memory_size, 0xA0, 0x9F)
BIOS_STUB(link_cd_handlers, 0xA0, 0xA2)
BIOS_STUB(unlink_cd_handlers, 0xA0, 0xA3)
ROM_STUB(read_sectors, 0xBFC03A78)
ROM_STUB(query_status, 0xBFC03000)
ROM_STUB(change_directory, 0xBFC03A30)
ROM_STUB(read_header, 0xBFC0637C)
ROM_STUB(load, 0xBFC063E4)
ROM_STUB(run_record, 0xBFC06634)
ROM_STUB(load_and_run, 0xBFC0648C)
ROM_STUB(set_config, 0xBFC073E0)
ROM_STUB(get_config, 0xBFC073F8)
ROM_STUB(cd_set_mode, 0x000014C8)
ROM_STUB(long_jump, 0xBFC066EC)
ROM_STUB(clear_word_24, 0xBFC05B94)
ROM_STUB(rom_constant, 0xBFC05BA4)
ROM_STUB(clear_through_pointer, 0xBFC0019C)
BIOS_STUB(set_jump, 0xA0, 0x13)

// Calls through the ROM's own templates of the three call stubs (t1 = the function number).
#define TEMPLATE_STUB(name, template, num)                                                        \
    __asm__(".set push\n.set noreorder\n.global " #name "\n.type " #name ",@function\n" #name  \
            ":\n  lui $t2, %hi(" #template ")\n  addiu $t2, $t2, %lo(" #template ")\n  jr $t2\n" \
            "  li $t1, " #num "\n.set pop\n");
TEMPLATE_STUB(template_a0_strlen, 0xBFC06960, 0x1B)
TEMPLATE_STUB(template_b0_test_event, 0xBFC06970, 0x0B)
TEMPLATE_STUB(template_c0_zero, 0xBFC06980, 0x1A)

// The CD driver's five event handles: completion, data end, data ready, error, the fifth.
#define CD_EVENTS ((volatile u32*)0x4BD4)

typedef struct {
    char name[20];
    u32 attributes, size;
    u32 next, sector;
    char system[4];
} DirEntry;

typedef struct {
    u32 entry, gp, text, text_size, data, data_size, bss, bss_size, stack, stack_size;
    u32 saved[5];
} Record;

static unsigned char buffer[8192];
static DirEntry entry;
static Record record;

static u32 sum(const unsigned char* p, int n)
{
    u32 s = 0;
    for (int i = 0; i < n; ++i)
        s = s * 31 + p[i];
    return s;
}

static u32 name_word(const char* s)
{
    u32 w = 0;
    for (int i = 0; i < 4 && s[i]; ++i)
        w |= (u32)(unsigned char)s[i] << (8 * i);
    return w;
}

// Waits for the driver's event i (a handle at CD_EVENTS): 1 when delivered, 0 after many polls.
static int wait_cd(int i)
{
    for (int n = 0; n < 2000000; ++n)
        if (test_event(CD_EVENTS[i]) == 1)
            return 1;
    return 0;
}

#define COMPLETE 3
#define SECTORS_MOVED 4

// An asynchronous call refused while the drive is still busy is made again.
#define RETRY(call) ({ int n_ = 0, ok_ = 0; while (!(ok_ = (call)) && ++n_ < 100000) {} ok_; })

static int r = 1;
static void put(u32 v) { RESULT[r++] = v; }

void _start(void)
{
    exit_critical();

    // The file calls on the disc.
    int fd = open("cdrom:\\DATA.BIN;1", 1);
    put((u32)fd);                                              // 1
    put(read(fd, buffer, 2048));                               // 2
    put(sum(buffer, 2048));                                    // 3
    put(lseek(fd, 4096, 0));                                   // 4
    put(read(fd, buffer, 4096));                               // 5: cut at the file's end
    put(sum(buffer, 5000 - 4096));                             // 6
    put(lseek(fd, 0, 1));                                      // 7
    put(lseek(fd, 10, 0));                                     // 8
    put(read(fd, buffer, 2048));                               // 9: not on a sector
    put(lseek(fd, 2048, 0) + read(fd, buffer, 100) * 0x10000); // 10: not whole sectors
    put(LAST_ERROR);                                           // 11
    put(write(fd, buffer, 2048));                              // 12: a read-only device
    put(ioctl(fd, 0x6601, 1));                                 // 13
    put(close(fd) == fd);                                      // 14
    put(open("cdrom:\\NOPE.BIN;1", 1));                        // 15
    put(LAST_ERROR);                                           // 16
    put(open("cdrom:\\AVERYLONGFILENAMETHATDOESNOTFITTHEBUFFER.BIN;1", 1)); // 17
    put(LAST_ERROR);                                           // 18
    put(open("cdrom:data.bin", 1));                            // 19: lower case, no version
    close(RESULT[19]);

    // The root listing.
    u32 names = 0, count = 0;
    for (DirEntry* e = firstfile("cdrom:\\*", &entry); e && count < 8; e = nextfile(&entry)) {
        names = names * 31 + name_word(entry.name);
        if (entry.name[0] == 'D' && entry.name[1] == 'A')
            put(entry.size);                                   // 20: DATA.BIN's size
        ++count;
    }
    put(count);                                                // 21
    put(names);                                                // 22
    put(firstfile("cdrom:\\DIR\\S*", &entry) != 0);            // 23
    put(name_word(entry.name));                                // 24
    put(nextfile(&entry) != 0);                                // 25

    // Change of directory; a relative open.
    put(change_directory(0, "\\dir"));                         // 26
    fd = open("cdrom:SUB.TXT;1", 1);
    put((u32)fd);                                              // 27
    put(read(fd, buffer, 2048));                               // 28
    put(name_word((const char*)buffer));                       // 29
    close(fd);
    change_directory(0, "\\");
    static char deep[140];
    for (int i = 0; i < 130; ++i)
        deep[i] = i % 8 ? 'D' : '\\';
    RESULT[79] = change_directory(0, deep);                    // over 127 characters: refused

    // Operations the CD device has no function for.
    put(rename("cdrom:\\A", "cdrom:\\B") + 2 * erase("cdrom:\\A") + 4 * format("cdrom:")); // 30

    // Sector reads through the device and the status query.
    put(read_sectors(1, 16, buffer));                          // 31
    put(name_word((const char*)buffer + 1));                   // 32: "CD00"
    put(query_status());                                       // 33

    // Executable loading: the header, the load, the run; a missing file.
    put(read_header("cdrom:\\CHILD.EXE;1", &record));          // 34
    put(record.entry);                                         // 35
    put(load("cdrom:\\CHILD.EXE;1", &record));                 // 36
    put(record.text);                                          // 37
    record.stack = 0;
    put(run_record(&record, 7, 9));                            // 38
    put(RESULT[100]);                                          // 39
    put(load("cdrom:\\NOTHERE.EXE;1", &record));               // 40

    // The driver's A0 calls, each waited for through its events.
    static unsigned char status, position[3] = {0x00, 0x02, 0x16};
    put(RETRY(cd_get_status(&status)));                               // 41
    RESULT[70] = cd_get_status(&status) + 2 * cd_set_mode(0x80) + 4 * cd_read(1, buffer, 0x80); // busy
    put(wait_cd(COMPLETE));                                    // 42
    put(status);                                               // 43
    put(RETRY(cd_seek(position)));                                    // 44
    put(wait_cd(COMPLETE));                                    // 45
    put(RETRY(cd_read(1, buffer, 0x80)));                             // 46
    put(wait_cd(SECTORS_MOVED) + 2 * wait_cd(COMPLETE));       // 47
    put(name_word((const char*)buffer + 1));                   // 48
    put(cd_read(0, buffer, 0x80));                             // 49: no sectors
    put(RETRY(cd_set_mode(0x80)));                                    // 50
    put(wait_cd(COMPLETE));                                    // 51
    put(*(volatile u32*)0x5F10);                               // 52
    RESULT[71] = RETRY(cd_seek(position)) + 2 * wait_cd(COMPLETE);
    RESULT[72] = RETRY(cd_read(3, buffer, 0x80)) + 2 * wait_cd(SECTORS_MOVED) + 4 * wait_cd(COMPLETE);
    RESULT[73] = name_word((const char*)buffer + 2048 + 1);  // the volume set terminator
    put(read_sectors(1, 16, buffer));                          // 53
    put(unlink_cd_handlers() | 0x100);                         // 54
    put(link_cd_handlers() | 0x100);                           // 55
    put(read_sectors(1, 16, buffer));                          // 56: the driver still answers

    // The boot configuration and the system information.
    u32 events = 0, threads = 0, stack = 0;
    get_config(&events, &threads, &stack);
    put(events);                                               // 57
    put(threads);                                              // 58
    put(stack);                                                // 59
    set_config(events, threads, 0x801FFE00);
    get_config(&events, &threads, &stack);
    put(stack);                                                // 60
    u32 info = 0;
    for (int i = 0; i < 16; ++i)
        if (i != 2)                                        // the processor's identification
            info = info * 31 + system_info(i);
    put(info);                                                 // 61
    put(set_memory_size(8));                                   // 62: refused
    put(set_memory_size(2));                                   // 63
    put(system_info(4));                                       // 64: kilobytes
    // A jump buffer saved and restored; three small start-up routines; the call-stub templates.
    static u32 jump_buffer[12];
    static volatile int jumps;
    jumps = 0;
    int value = set_jump(jump_buffer);
    if (++jumps == 1)
        long_jump(jump_buffer, 5);
    RESULT[74] = (u32)value | jumps << 8;
    static u32 words[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    clear_word_24(words);
    RESULT[75] = words[6] | words[5] << 8 | words[7] << 16;
    RESULT[76] = rom_constant();
    RESULT[77] = clear_through_pointer();
    RESULT[78] = template_a0_strlen("seven!!") | template_c0_zero() << 8 | template_b0_test_event(CD_EVENTS[0]) << 16;
    RESULT[0] = RESULT_DONE;

    load_and_run("cdrom:\\child.exe", 0x801E0000, 0x1000);
    halt_here();
}
