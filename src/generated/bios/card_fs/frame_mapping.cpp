// A file's frame offset to its card frame along the directory links, and a card frame to the
// replacement frame that holds its data. Leaf routines: no frame, no calls.
#include "card_device.h"

namespace cardfs {

// a0 = port index, a1 = first block, a2 = frame offset. Result the card frame, or -1 when the
// chain ends first. The links are followed as the directory holds them (reads only).
// t0 = the port's directory cache.
//@psx routine cardfs::map_file_frame 0xBFC02594:0x58
//@psx bios 0x1FC02594 cardfs::map_file_frame
//@psx cont cardfs::map_file_frame 0x1FC02594 0xBFC025A4
void map_file_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02594)
    PSX_BLOCK(ctx, 0xBFC02594, 4) {
        steps(ctx, 4);
        set(ctx, T0, DIR_CACHE + (reg(ctx, A0) << 9) - (reg(ctx, A0) << 5));
        PSX_GOTO(ctx, 0xBFC025A4);
    }
    PSX_RESUME(0xBFC025A4)
    PSX_BLOCK(ctx, 0xBFC025A4, 5) {
        steps(ctx, 5);
        set(ctx, AT, sreg(ctx, A2) < static_cast<int32_t>(FRAMES_PER_BLOCK));
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC025C8, 0xBFC025B8);
    }
    PSX_RESUME(0xBFC025B8)
    PSX_BLOCK(ctx, 0xBFC025B8, 4) {
        steps(ctx, 4);
        set(ctx, V0, (reg(ctx, A1) << 6) + reg(ctx, A2) + FRAMES_PER_BLOCK);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC025C8)
    PSX_BLOCK(ctx, 0xBFC025C8, 2 + 1 + 4) {
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, T0) + (reg(ctx, A1) << 5));
        CFS_MEM(lh(ctx, 0xBFC025D0, A1, T1, ENTRY_LINK, true));
        steps(ctx, 4);
        set(ctx, A2, reg(ctx, A2) - FRAMES_PER_BLOCK);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, A1) == reg(ctx, AT), 0xBFC025E4, 0xBFC025A4);
    }
    PSX_RESUME(0xBFC025E4)
    PSX_BLOCK(ctx, 0xBFC025E4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The mapping's final computation from 0xBFC025B8, its own copy.
//@psx routine cardfs::map_file_frame_found 0xBFC025B8:0x10
//@psx bios 0x1FC025B8 cardfs::map_file_frame_found
//@psx cont cardfs::map_file_frame 0x1FC02594 0xBFC025C8
void map_file_frame_found(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02594)
    PSX_BLOCK(ctx, 0xBFC025B8, 4) {
        steps(ctx, 4);
        set(ctx, V0, (reg(ctx, A1) << 6) + reg(ctx, A2) + FRAMES_PER_BLOCK);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The mapping's return of -1 from 0xBFC025E4, its own copy.
//@psx routine cardfs::map_file_frame_none 0xBFC025E4:0x8
//@psx bios 0x1FC025E4 cardfs::map_file_frame_none
void map_file_frame_none(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02594)
    PSX_BLOCK(ctx, 0xBFC025E4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = port index, a1 = card frame. Result 36 + k for the first relocation slot k holding the
// frame, else -1. t0 = slot, v1 = k.
//@psx routine cardfs::find_spare_frame 0xBFC025EC:0x54
//@psx bios 0x1FC025EC cardfs::find_spare_frame
//@psx cont cardfs::find_spare_frame 0x1FC025EC 0xBFC025F8
//@psx cont cardfs::find_spare_frame 0x1FC025EC 0xBFC02608
void find_spare_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC025EC)
    PSX_BLOCK(ctx, 0xBFC025EC, 3) {
        steps(ctx, 3);
        set(ctx, T0, RELOC + reg(ctx, A0) * RELOC_BYTES);
        set(ctx, V1, 0);
        PSX_GOTO(ctx, 0xBFC025F8);
    }
    PSX_RESUME(0xBFC025F8)
    PSX_BLOCK(ctx, 0xBFC025F8, 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC025F8, T1, T0, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T1) == reg(ctx, A1), 0xBFC02624, 0xBFC02608);
    }
    PSX_RESUME(0xBFC02608)
    PSX_BLOCK(ctx, 0xBFC02608, 5) {
        steps(ctx, 5);
        set(ctx, V1, reg(ctx, V1) + 1);
        set(ctx, T0, reg(ctx, T0) + 4);
        set(ctx, AT, reg(ctx, V1) < RELOC_SLOTS);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC025F8, 0xBFC02638);
    }
    PSX_RESUME(0xBFC02624)
    PSX_BLOCK(ctx, 0xBFC02624, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V1) + FIRST_SPARE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC02638)
    PSX_BLOCK(ctx, 0xBFC02638, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The look-up's return of 36 + k from 0xBFC02624, its own copy.
//@psx routine cardfs::find_spare_frame_found 0xBFC02624:0x8
//@psx bios 0x1FC02624 cardfs::find_spare_frame_found
void find_spare_frame_found(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC025EC)
    PSX_BLOCK(ctx, 0xBFC02624, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V1) + FIRST_SPARE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The look-up's return of -1 from 0xBFC02638, its own copy.
//@psx routine cardfs::find_spare_frame_none 0xBFC02638:0x8
//@psx bios 0x1FC02638 cardfs::find_spare_frame_none
void find_spare_frame_none(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC025EC)
    PSX_BLOCK(ctx, 0xBFC02638, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
