// Dispatch-table entries for addresses with no code of their own: each hands its address, as
// the PC and as the table address, to the runtime's fallback, which follows a jump or trampoline
// found there or ends the run.
#include "kernel_blocks.h"

//@psx routine ZozoDIRA_func_000046A0 0x46A0:0x4
//@psx bios 0x000046A0 ZozoDIRA_func_000046A0
void ZozoDIRA_func_000046A0(CPUState* ctx) { psx_unknown_dispatch(ctx, kernel::rom(0x46A0), 0x46A0); }

//@psx routine ZozoDIRA_func_00004800 0x4800:0x4
//@psx bios 0x00004800 ZozoDIRA_func_00004800
void ZozoDIRA_func_00004800(CPUState* ctx) { psx_unknown_dispatch(ctx, kernel::rom(0x4800), 0x4800); }

//@psx routine ZozoDIRA_func_00004810 0x4810:0x4
//@psx bios 0x00004810 ZozoDIRA_func_00004810
void ZozoDIRA_func_00004810(CPUState* ctx) { psx_unknown_dispatch(ctx, kernel::rom(0x4810), 0x4810); }

// A ROM address outside the kernel image.
//@psx routine ZozoDIRA_func_1FC095F8
//@psx bios 0x1FC095F8 ZozoDIRA_func_1FC095F8
void ZozoDIRA_func_1FC095F8(CPUState* ctx) { psx_unknown_dispatch(ctx, 0xBFC095F8, 0x1FC095F8); }
