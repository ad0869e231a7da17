// Opens and enables the vertical-blank counter event (class 0xF2000003, spec 2) with a
// handler that counts its deliveries, enables interrupts and waits for the count to grow.
#include "guest.h"

u32 open_event(u32 cls, u32 spec, u32 mode, void (*handler)(void));
u32 enable_event(u32 handle);
BIOS_STUB(open_event, 0xB0, 0x08)
BIOS_STUB(enable_event, 0xB0, 0x0C)

static void on_vblank(void)
{
    RESULT[1] = RESULT[1] + 1;
}

void _start(void)
{
    RESULT[1] = 0;
    u32 handle = open_event(0xF2000003, 2, 0x1000, on_vblank);
    RESULT[2] = handle;
    RESULT[3] = enable_event(handle);
    *(volatile u32*)0x1F801074 = 1;  // I_MASK: vertical blank
    exit_critical();
    RESULT[0] = RESULT_DONE;
    halt_here();
}
