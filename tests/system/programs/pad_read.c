// Registers two pad buffers with the BIOS pad driver, starts it and copies the first pad's
// status, identifier and button bytes into the result block, over and over.
#include "guest.h"

int init_pad(void* buffer0, int length0, void* buffer1, int length1);
int start_pad(void);
BIOS_STUB(init_pad, 0xB0, 0x12)
BIOS_STUB(start_pad, 0xB0, 0x13)

static volatile unsigned char pad0[34], pad1[34];

void _start(void)
{
    RESULT[2] = 0xEEEEEEEE;
    RESULT[1] = (u32)init_pad((void*)pad0, 34, (void*)pad1, 34);
    start_pad();
    exit_critical();
    RESULT[0] = RESULT_DONE;
    for (;;) {
        RESULT[2] = (u32)(pad0[0] | pad0[1] << 8 | pad0[2] << 16 | pad0[3] << 24);
    }
}
