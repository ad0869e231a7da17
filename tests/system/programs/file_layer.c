// The BIOS file layer over devices of the program's own: a character device, a block device
// and a direct-I/O device installed through the B0 calls, the console moved onto a device that
// records what is written and answers reads from a script, the formatted print, the serial
// console, and the failures a program can cause. Results go to the result block, console output
// to CONSOLE, device calls to CALLS. The last act exhausts the file control blocks, whose
// failure report ends in the unimplemented-call report.
#include "rom_calls.h"

int add_device(const Device* device);
int remove_device(const char* name);
void list_devices(void);
int open(const char* name, int mode);
int lseek(int fd, int offset, int origin);
int read(int fd, void* buffer, int count);
int write(int fd, const void* buffer, int count);
int close(int fd);
int ioctl(int fd, int request, int argument);
int getc(int fd);
int putc(int c, int fd);
int getchar(void);
void putchar(int c);
char* gets(char* buffer);
void puts(const char* text);
int printf(const char* format, ...);
int format(const char* path);
void* firstfile(const char* pattern, void* record);
void* nextfile(void* record);
int rename(const char* from, const char* to);
int erase(const char* path);
int a0_putchar(int c);
int a0_register_serial(void);
int console_reset(int kind);
int reopen_standard(void);
int device_flag(int fd);
u32 spare_read(void);
u32 spare_write(u32 value);
int pad_stop(void);
int pad_setup(u32 type, volatile u32* state);
u32 register_pad_output(void* output, int unused, void* second);
int cd_read(int count, void* buffer, int mode);
int cd_get_status(unsigned char* status);
u32 swap_exit_flag(int index, u32 value);
u32 get_error_bytes(unsigned char* first, unsigned char* second);
int test_event(u32 handle);

// The CD controller's registers and the driver's words, for commands the driver did not send.
#define CD_INDEX (*(volatile unsigned char*)0x1F801800)
#define CD_COMMAND (*(volatile unsigned char*)0x1F801801)
#define CD_PARAMETER (*(volatile unsigned char*)0x1F801802)
#define CD_CURRENT (*(volatile u32*)0x5F10)
#define CD_PARKED (*(volatile u32*)0x5F0C)
#define CD_STATUS_DESTINATION (*(volatile u32*)0x5F00)
#define CD_EVENTS ((volatile u32*)0x4BD4)
#define CD_ERROR 0
#define CD_EVENT_READ 2
#define CD_COMPLETE 3

// A command written straight to the controller while the driver's current operation says code.
static void cd_command(u32 code, u32 command)
{
    CD_CURRENT = code;
    CD_INDEX = 0;
    CD_COMMAND = (unsigned char)command;
}

static int wait_cd(int i)
{
    for (int n = 0; n < 2000000; ++n)
        if (test_event(CD_EVENTS[i]) == 1)
            return 1;
    return 0;
}
BIOS_STUB(add_device, 0xB0, 0x47)
BIOS_STUB(remove_device, 0xB0, 0x48)
BIOS_STUB(list_devices, 0xB0, 0x49)
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(lseek, 0xB0, 0x33)
BIOS_STUB(read, 0xB0, 0x34)
BIOS_STUB(write, 0xB0, 0x35)
BIOS_STUB(close, 0xB0, 0x36)
BIOS_STUB(ioctl, 0xB0, 0x37)
BIOS_STUB(getc, 0xB0, 0x3A)
BIOS_STUB(putc, 0xB0, 0x3B)
BIOS_STUB(getchar, 0xB0, 0x3C)
BIOS_STUB(putchar, 0xB0, 0x3D)
BIOS_STUB(gets, 0xB0, 0x3E)
BIOS_STUB(puts, 0xB0, 0x3F)
BIOS_STUB(format, 0xB0, 0x41)
BIOS_STUB(firstfile, 0xB0, 0x42)
BIOS_STUB(nextfile, 0xB0, 0x43)
BIOS_STUB(rename, 0xB0, 0x44)
BIOS_STUB(erase, 0xB0, 0x45)
BIOS_STUB(printf, 0xA0, 0x3F)
BIOS_STUB(a0_putchar, 0xA0, 0x3C)
BIOS_STUB(a0_register_serial, 0xA0, 0x98)
ROM_STUB(console_reset, 0xBFC04B84)
ROM_STUB(reopen_standard, 0xBFC04B2C)
ROM_STUB(device_flag, 0xBFC0459C)
ROM_STUB(spare_read, 0xBFC0414C)
ROM_STUB(spare_write, 0xBFC0415C)
BIOS_STUB(pad_stop, 0xB0, 0x14)
BIOS_STUB(pad_setup, 0xB0, 0x15)
BIOS_STUB(register_pad_output, 0xB0, 0x16)
BIOS_STUB(cd_read, 0xA0, 0x7E)
BIOS_STUB(cd_get_status, 0xA0, 0x7C)
ROM_STUB(swap_exit_flag, 0xBFC03D0C)
ROM_STUB(get_error_bytes, 0xBFC03CEC)
BIOS_STUB(test_event, 0xB0, 0x0B)

#define CONSOLE ((volatile char*)0x80181000)
#define CONSOLE_LENGTH RESULT[63]
#define CALLS ((volatile u32*)0x80182000)
#define CALL_COUNT RESULT[62]

static void note(u32 a, u32 b, u32 c)
{
    u32 n = CALL_COUNT;
    if (n < 200) {
        CALLS[3 * n] = a;
        CALLS[3 * n + 1] = b;
        CALLS[3 * n + 2] = c;
        CALL_COUNT = n + 1;
    }
}

static u32 text_word(const char* s)
{
    u32 w = 0;
    for (int i = 0; i < 4 && s && s[i]; ++i)
        w |= (u32)(unsigned char)s[i] << (8 * i);
    return w;
}

// ---- the console device: writes recorded, reads from the script ----
static const char* script;

static int con_init(void) { return 0; }
static int con_open(Fcb* f, const char* name, int mode) { (void)f; (void)name; (void)mode; return 0; }
static int con_transfer(Fcb* f, int direction)
{
    if (direction == 2) {
        for (int i = 0; i < f->count; ++i) {
            u32 n = CONSOLE_LENGTH;
            if (n < 4000) {
                CONSOLE[n] = (char)f->buffer[i];
                CONSOLE_LENGTH = n + 1;
            }
        }
        return f->count;
    }
    int i = 0;
    for (; i < f->count && script && *script; ++i)
        f->buffer[i] = (unsigned char)*script++;
    return i;
}
static int con_close(Fcb* f) { (void)f; return 0; }
static int con_control(Fcb* f, int request, int argument) { (void)f; (void)request; (void)argument; return 0; }

static const Device console_device = {"con", 0x1, 0, "capture", con_init, con_open, con_transfer, con_close,
                                      con_control};

// ---- the test devices ----
// Unit 1 makes close fail (error 7), unit 2 makes transfers fail (error 5); the name "missing"
// makes open fail (error 2).
static int tst_init(void)
{
    note(0x11, 0, 0);
    return 0;
}
static int tst_open(Fcb* f, const char* name, int mode)
{
    note(0x12, text_word(name), (u32)mode);
    if (name[0] == 'm' && name[1] == 'i') {
        f->error = 2;
        return -1;
    }
    return 0;
}
static int tst_transfer(Fcb* f, int direction)
{
    note(0x13, (u32)direction, (u32)f->count);
    note(0x13, f->position, f->unit);
    if (f->unit == 2) {
        f->error = 5;
        return -1;
    }
    if (direction == 1)
        for (int i = 0; i < f->count && i < 64; ++i)
            f->buffer[i] = (unsigned char)(0x40 + i);
    return f->count;
}
static int tst_close(Fcb* f)
{
    note(0x14, f->unit, 0);
    if (f->unit == 1) {
        f->error = 7;
        return 1;
    }
    return 0;
}
static int tst_control(Fcb* f, int request, int argument)
{
    note(0x15, (u32)request, (u32)argument);
    if (request == 0x1234) {
        f->error = 22;
        return -1;
    }
    return 0;
}
static int tst_read_direct(Fcb* f, void* buffer, int count)
{
    (void)f;
    note(0x16, (u32)buffer, (u32)count);
    return 3;
}
static int tst_write_direct(Fcb* f, void* buffer, int count)
{
    (void)f;
    note(0x17, (u32)buffer, (u32)count);
    return 4;
}
static int tst_name_operation(Fcb* f, const char* name)
{
    note(0x18, text_word(name), f->unit);
    return name[0] == 'n' ? 1 : 0;
}
static u32 record_name;
static void* tst_search_first(Fcb* f, const char* name, void* record)
{
    note(0x19, text_word(name), (u32)record);
    ((char*)record)[0] = 'F';
    ((char*)record)[1] = 0;
    record_name = (u32)f;
    return record;
}
static void* tst_search_next(Fcb* f, void* record)
{
    note(0x1A, (u32)f == record_name, (u32)record);
    return 0;
}
static int tst_unit_operation(Fcb* f)
{
    note(0x1B, f->unit, 0);
    return 0;
}
static int tst_two_name_operation(Fcb* f1, const char* n1, Fcb* f2, const char* n2)
{
    note(0x1C, text_word(n1), text_word(n2));
    note(0x1C, f1 == f2, 0);
    return 0;
}
static void tst_remove(const char* name) { note(0x1D, text_word(name), 0); }

#define TEST_FUNCTIONS                                                                            \
    tst_init, tst_open, tst_transfer, tst_close, tst_control, tst_read_direct, tst_write_direct,     \
        tst_name_operation, 0, tst_search_first, tst_search_next, tst_unit_operation, 0,            \
        tst_two_name_operation, tst_remove, 0
static const Device tst_device = {"tst", 0x2, 0, "test", TEST_FUNCTIONS};
static const Device blk_device = {"blk", 0x4, 512, "blocks", TEST_FUNCTIONS};
static const Device dio_device = {"dio", 0x10, 0, "direct", TEST_FUNCTIONS};

static unsigned char data[1024];
static char line[128];
static u32 counted;

static int r = 1;
static void put(u32 v) { RESULT[r++] = v; }

void _start(void)
{
    exit_critical();
    CONSOLE_LENGTH = 0;
    CALL_COUNT = 0;

    // The serial console: registered by the console reset of kind 1, opened for descriptors 0
    // and 1, a no-wait read with nothing received, its control requests; then the quiet
    // console of kind 0 again.
    console_reset(1);
    put(*(volatile u32*)0xB050);                               // 1: status register pointer
    put(ioctl(0, 0x6601, 1));                                  // 2: no-wait on
    put(read(0, line, 4));                                     // 3: nothing there
    put(ioctl(0, 0x7401, 5));                                  // 4
    put(*(volatile u32*)0xAF40);                               // 5: ring flags bit 0
    put(ioctl(0, 0x7402, 0));                                  // 6
    put(ioctl(0, 0x7403, 0));                                  // 7: reopen
    put(ioctl(0, 0x7777, 0));                                  // 8: unknown request: the device fails
    put(LAST_ERROR);                                           // 9
    console_reset(0);
    put(a0_register_serial());                                 // 10: a second serial slot
    put(remove_device("tty") + 2 * remove_device("tty"));      // 11: both tty slots
    put(open("tty:", 1));                                      // 12: no console device now
    put(LAST_ERROR);                                           // 13

    // Descriptors 0 and 1 on the capture device.
    close(0);
    close(1);
    put(add_device(&console_device));                          // 14
    put(open("con:", 1));                                      // 15
    put(open("con:", 2));                                      // 16

    // The formatted print and the console character output.
    int n = printf("A%dB%5dC%-4xD%05dE%#xF%oG%cH%sI%.2sJ%%K%pL%bM%NN%SO%nP%qQ%=6sR%*dS%.3cT\n", 42, -7, 0xAB,
                   -12, 255, 8, 'z', "str", "abcdef", 0x1234, 5, 1, "\x01x\x7f", &counted, "ab", -4, 9, 'w');
    put((u32)n);                                               // 17
    put(counted);                                              // 18
    puts("ab\tc\n");
    a0_putchar('Z');
    putchar('\n');
    puts(0);
    putchar('\n');
    script = "ab\bc\r\xC1";
    put((u32)gets(line) == (u32)line);                         // 19
    put(text_word(line));                                      // 20: "ac"
    put((u32)getchar());                                       // 21: 0xC1 as 0x41
    put(CONSOLE_LENGTH);                                       // 22: the text so far

    // Devices of the program's own.
    put(add_device(&tst_device) + 2 * add_device(&blk_device) + 4 * add_device(&dio_device)); // 23
    list_devices();
    int fd = open("tst:file", 3);
    put((u32)fd);                                              // 24
    put(write(fd, "xyz", 3));                                  // 25
    put(lseek(fd, 0, 1));                                      // 26: position 3
    put(lseek(fd, -1, 1));                                     // 27
    put(lseek(fd, 100, 2));                                    // 28: unchanged
    put(lseek(fd, 1, 3));                                      // 29: bad origin
    put(LAST_ERROR);                                           // 30
    put(read(fd, data, 5));                                    // 31
    put(data[0] | data[4] << 8);                               // 32
    put(getc(fd));                                             // 33: the byte 0x40
    put(putc(0x141, fd));                                      // 34
    put(ioctl(fd, 0x6601, 1));                                 // 35
    put(*(volatile u32*)(0x6238 + 44 * fd));                   // 36: mode with the no-wait bit
    put(ioctl(fd, 0x6601, 0));                                 // 37
    put(ioctl(fd, 0x55, 9));                                   // 38: to the device
    put(ioctl(fd, 0x1234, 0));                                 // 39: the device fails
    put(LAST_ERROR);                                           // 40
    put(device_flag(fd) + 2 * device_flag(16));                // 41
    put(close(fd) == fd);                                      // 42
    put(close(fd));                                            // 43: closed already
    put(LAST_ERROR);                                           // 44
    LAST_ERROR = 0;
    put(read(16, data, 1) + read(-1, data, 1) + write(5, data, 1) + lseek(16, 0, 0) + ioctl(-1, 0, 0)); // 45
    put(LAST_ERROR);                                           // 46

    fd = open("tst1:a", 1);                           // close fails
    put(close(fd));                                            // 47
    put(LAST_ERROR);                                           // 48
    fd = open("tst2:a", 1);                           // transfers fail
    put(read(fd, data, 4));                                    // 49
    put(LAST_ERROR);                                           // 50
    close(fd);
    put(open("tst:missing", 1));                               // 51
    put(LAST_ERROR);                                           // 52

    fd = open("blk:b", 1);
    put(read(fd, data, 1024));                                 // 53: two blocks
    put(lseek(fd, 100, 0));                                    // 54
    put(read(fd, data, 512));                                  // 55: not on a block
    put(device_flag(fd));                                      // 56
    close(fd);
    fd = open("dio:d", 3);
    put(read(fd, data, 9) + 16 * write(fd, data, 9));          // 57
    put(lseek(fd, 0, 1));                                      // 58: position untouched
    close(fd);

    put(rename("tst:old", "tst:new"));                         // 59
    put(rename("tst:old", "tst1:new"));                        // 60: different units
    put(LAST_ERROR);                                           // 61
    LAST_ERROR = 0;
    RESULT[64] = erase("tst:gone");                   // 64
    RESULT[65] = erase("tst:no");                     // 65: the device refuses
    RESULT[66] = LAST_ERROR;                          // 66
    RESULT[67] = format("tst3:");                     // 67
    RESULT[68] = (u32)firstfile("tst:*", line) == (u32)line; // 68
    RESULT[69] = (u32)nextfile(line);                 // 69
    RESULT[70] = open("nodev:x", 1);                  // 70
    RESULT[71] = LAST_ERROR;                          // 71
    LAST_ERROR = 0;
    RESULT[72] = open("averyveryverylongdevicenamethatfillsmorethanthirtytwobytes:x", 1); // 72
    RESULT[73] = LAST_ERROR;                          // 73
    RESULT[74] = spare_write(0x5A5A);                 // 74
    RESULT[75] = spare_read();                        // 75
    RESULT[76] = remove_device("blk") + 2 * remove_device("blk"); // 76
    RESULT[77] = open("blk:b", 1);                    // 77
    RESULT[80] = (u32)printf("<%6f>\n", 1, 2, 3);     // 80: an 8-byte argument skipped

    // The pad set-up: the driver builds the pad-state word every frame; a refused type.
    static volatile u32 state = 0x12345678;
    RESULT[81] = (u32)pad_setup(0x20000000, &state);  // 81
    for (int n = 0; n < 3000000 && state == 0x12345678; ++n)
        ;
    RESULT[82] = state;                               // 82
    RESULT[83] = (u32)pad_stop();                     // 83
    RESULT[84] = (u32)pad_setup(7, &state);           // 84
    RESULT[85] = register_pad_output(data, 0, data + 64); // 85

    // Answers the driver's own calls do not produce: an error while idle (an unknown command)
    // and its recovery; the track-time walk; the parked operation restored; a Pause completing
    // while a read with events is parked; data for a parked read while another command is current.
    static unsigned char status_byte;
    CD_STATUS_DESTINATION = (u32)&status_byte;
    cd_command(0xFFFF, 0x1F);
    RESULT[91] = wait_cd(CD_ERROR) | (CD_CURRENT == 0xFFFF) << 1;
    cd_command(0x13, 0x13);
    RESULT[92] = wait_cd(CD_COMPLETE) | (CD_CURRENT == 0xFFFF) << 1;
    CD_PARKED = 0xFFFF;
    cd_command(0x50, 0x01);
    RESULT[93] = wait_cd(CD_COMPLETE) | (CD_CURRENT == 0xFFFF) << 1;
    CD_PARKED = 0xE6;
    cd_command(0x09, 0x09);
    RESULT[94] = wait_cd(CD_COMPLETE) + wait_cd(CD_COMPLETE) | (CD_PARKED == 0xFFFF) << 2;
    CD_PARKED = 0xE6;
    cd_command(0x01, 0x06);
    RESULT[95] = wait_cd(CD_EVENT_READ);
    CD_PARKED = 0xFFFF;
    cd_command(0x09, 0x09);
    RESULT[96] = wait_cd(CD_COMPLETE) + wait_cd(CD_COMPLETE);

    // Answers with nowhere to go (codes no driver routine enters), each followed by idle again;
    // data for a read with events that is current.
    static const u32 nowhere[][2] = {{0x10, 0x01}, {0x11, 0x01}, {0xF14, 0x01}, {0x1A, 0x0A}};
    for (int i = 0; i < 4; ++i) {
        cd_command(nowhere[i][0], nowhere[i][1]);
        for (volatile int n = 0; n < 300000; ++n)
            ;
    }
    CD_PARKED = 0xFFFF;
    cd_command(0xE6, 0x06);
    RESULT[97] = wait_cd(CD_EVENT_READ);
    cd_command(0x09, 0x09);
    RESULT[98] = wait_cd(CD_COMPLETE) + wait_cd(CD_COMPLETE);
    CD_CURRENT = 0xFFFF;

    // The CD driver's exit flags: with them set its handlers acknowledge their interrupts and end
    // the exception at once (the driver hears nothing more).
    static unsigned char status, first, second;
    RESULT[86] = swap_exit_flag(1, 1);                // 86: the DMA flag
    RESULT[87] = cd_read(1, data, 0x80);              // 87
    for (volatile int n = 0; n < 200000; ++n)
        ;
    RESULT[88] = swap_exit_flag(0, 1);                // 88: the controller's flag
    RESULT[89] = cd_get_status(&status);              // 89
    for (volatile int n = 0; n < 200000; ++n)
        ;
    RESULT[90] = get_error_bytes(&first, &second) | first << 8; // 90
    RESULT[78] = CALL_COUNT;                          // 78
    RESULT[79] = CONSOLE_LENGTH;                      // 79
    RESULT[0] = RESULT_DONE;

    // Every file control block taken: the free-block search's report ends in the unimplemented
    // call it makes.
    for (int i = 0; i < 17; ++i)
        open("tst:f", 1);
    halt_here();
}
