// Starts the card driver, opens the file card_write.c left on the first card, reads its first
// frame and closes it; the result block gets the calls' results and the frame's checksum.
#include "guest.h"

int init_card(int pad_enable);
int start_card(void);
int open(const char* name, int mode);
int read(int fd, void* buffer, int count);
int close(int fd);
BIOS_STUB(init_card, 0xB0, 0x4A)
BIOS_STUB(start_card, 0xB0, 0x4B)
BIOS_STUB(open, 0xB0, 0x32)
BIOS_STUB(read, 0xB0, 0x34)
BIOS_STUB(close, 0xB0, 0x36)

#define READ 0x1

static unsigned char frame[128];

void _start(void)
{
    exit_critical();
    init_card(0);
    start_card();
    int fd = open("bu00:SYSTEMTEST", READ);
    RESULT[1] = (u32)fd;
    RESULT[2] = fd >= 0 ? (u32)read(fd, frame, 128) : 0xFFFFFFFF;
    RESULT[3] = fd >= 0 ? (u32)close(fd) : 0xFFFFFFFF;
    u32 sum = 0;
    for (int i = 0; i < 128; ++i)
        sum = sum * 31 + frame[i];
    RESULT[4] = sum;
    RESULT[0] = RESULT_DONE;
    halt_here();
}
