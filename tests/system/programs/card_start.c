// Starts the card driver (which writes its call into the kernel's exception entry), then
// counts the vertical-blank counter event's deliveries with interrupts on, as vblank_count.c.
#include "guest.h"

int init_card(int pad_enable);
int start_card(void);
u32 open_event(u32 cls, u32 spec, u32 mode, void (*handler)(void));
u32 enable_event(u32 handle);
BIOS_STUB(init_card, 0xB0, 0x4A)
BIOS_STUB(start_card, 0xB0, 0x4B)
BIOS_STUB(open_event, 0xB0, 0x08)
BIOS_STUB(enable_event, 0xB0, 0x0C)

static void on_vblank(void)
{
    RESULT[1] = RESULT[1] + 1;
}

void _start(void)
{
    RESULT[1] = 0;
    RESULT[2] = (u32)init_card(0);
    RESULT[3] = (u32)start_card();
    u32 handle = open_event(0xF2000003, 2, 0x1000, on_vblank);
    RESULT[4] = enable_event(handle);
    *(volatile u32*)0x1F801074 |= 1;  // I_MASK: vertical blank
    exit_critical();
    RESULT[0] = RESULT_DONE;
    halt_here();
}
