// Loaded and run by disc_calls.c at 0x80120000: counts its runs, records its two arguments and
// returns; its second run (from load-and-run) ends through the close-all reset instead, with a status that stops in the endless loop.
#include "rom_calls.h"

void close_all(int status);
ROM_STUB(close_all, 0xBFC04538)

void _start(u32 a0, u32 a1)
{
    u32 runs = RESULT[100] + 1;
    RESULT[100] = runs;
    RESULT[99 + 2 * runs] = a0;
    RESULT[100 + 2 * runs] = a1;
    if (runs == 2)
        close_all(7);
}
