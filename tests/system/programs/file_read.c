// Reads DATA.BIN from the disc through the BIOS file calls and records what it got.
#include "guest.h"

int open(const char* name, int mode);
int read(int fd, void* buffer, int count);
int close(int fd);
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(read, 0xB0, 0x34)
BIOS_STUB(close, 0xB0, 0x36)

static unsigned char buffer[4096];

void _start(void)
{
    exit_critical();
    int fd = open("cdrom:\\DATA.BIN;1", 1);
    RESULT[1] = (u32)fd;
    int got = fd >= 0 ? read(fd, buffer, 4096) : -1;
    RESULT[2] = (u32)got;
    u32 sum = 0;
    for (int i = 0; i < 4096; ++i)
        sum = sum * 31 + buffer[i];
    RESULT[3] = sum;
    RESULT[4] = fd >= 0 ? (u32)close(fd) : 0;
    RESULT[0] = RESULT_DONE;
    halt_here();
}
