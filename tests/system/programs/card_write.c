// Starts the card driver, creates a one-block file on the first card through the BIOS card
// filesystem, writes a frame into it and closes it.
#include "guest.h"

int init_card(int pad_enable);
int start_card(void);
int open(const char* name, int mode);
int write(int fd, const void* buffer, int count);
int close(int fd);
BIOS_STUB(init_card, 0xB0, 0x4A)
BIOS_STUB(start_card, 0xB0, 0x4B)
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(write, 0xB0, 0x35)
BIOS_STUB(close, 0xB0, 0x36)

#define CREATE 0x200
#define WRITE 0x2
#define BLOCKS(n) ((n) << 16)

static unsigned char frame[128];

void _start(void)
{
    exit_critical();
    init_card(0);
    start_card();
    for (int i = 0; i < 128; ++i)
        frame[i] = (unsigned char)(i * 3 + 1);
    int fd = open("bu00:SYSTEMTEST", CREATE | WRITE | BLOCKS(1));
    RESULT[1] = (u32)fd;
    RESULT[2] = fd >= 0 ? (u32)write(fd, frame, 128) : 0xFFFFFFFF;
    RESULT[3] = fd >= 0 ? (u32)close(fd) : 0xFFFFFFFF;
    RESULT[0] = RESULT_DONE;
    halt_here();
}
