// Operations on an open descriptor: read, write, seek, control and close, the drain pass run
// before every read and write, the device-flag query, the one-byte read and write, and device
// installation. The descriptor check: a block for 0-15 whose mode is not 0, else code 9 and -1.
#include "fileio.h"

namespace fio {

// Sends the drain request to every block whose mode has the drain bit, descriptors 0 to 15.
//@psx routine fio::drain_pass 0xBFC044D0:0x68
//@psx bios 0x1FC044D0 fio::drain_pass
//@psx cont fio::drain_pass 0x1FC044D0 0xBFC044E8
//@psx cont fio::drain_pass 0x1FC044D0 0xBFC044F8
//@psx cont fio::drain_pass 0x1FC044D0 0xBFC04508
//@psx cont fio::drain_pass 0x1FC044D0 0xBFC0451C
void drain_pass(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC044D0)
    PSX_BLOCK(ctx, 0xBFC044D0, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(save_regs(ctx, 0xBFC044D4, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, S0, 0);
        set(ctx, S1, BLOCKS);
        PSX_GOTO(ctx, 0xBFC044E8);
    }
    PSX_RESUME(0xBFC044E8)
    PSX_BLOCK(ctx, 0xBFC044E8, 3 + 1) {
        FIO_MEM(lw(ctx, 0xBFC044E8, V0, S1, FCB_MODE));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & MODE_DRAIN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04508, 0xBFC044F8);
    }
    PSX_RESUME(0xBFC044F8)
    PSX_BLOCK(ctx, 0xBFC044F8, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, REQ_DRAIN);
        set(ctx, A2, 0);
        PSX_CALL(ctx, CONTROL, 0xBFC04508);
    }
    PSX_RESUME(0xBFC04508)
    PSX_BLOCK(ctx, 0xBFC04508, 5) {
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, S0) + 1);
        set(ctx, S1, reg(ctx, S1) + BLOCK_BYTES);
        set(ctx, V0, reg(ctx, S0) < BLOCK_COUNT);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC044E8, 0xBFC0451C);
    }
    PSX_RESUME(0xBFC0451C)
    PSX_BLOCK(ctx, 0xBFC0451C, 2 + 3) {
        FIO_MEM(load_regs(ctx, 0xBFC0451C, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = descriptor. Result 1 when the device its block last named has flag 0x2, else 0; the
// mode is not looked at, so a never-opened block reads the flags of slot address 0.
//@psx routine fio::device_flag_query 0xBFC0459C:0x44
//@psx bios 0x1FC0459C fio::device_flag_query
//@psx cont fio::device_flag_query 0x1FC0459C 0xBFC045AC
//@psx cont fio::device_flag_query 0x1FC0459C 0xBFC045B4
//@psx cont fio::device_flag_query 0x1FC0459C 0xBFC045C8
void device_flag_query(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0459C)
    PSX_BLOCK(ctx, 0xBFC0459C, 3 + 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC045A0, RA, SP, 0x10));
        steps(ctx, 2);
        PSX_CALL(ctx, DESCRIPTOR_BLOCK, 0xBFC045AC);
    }
    PSX_RESUME(0xBFC045AC)
    PSX_BLOCK(ctx, 0xBFC045AC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC045C8, 0xBFC045B4);
    }
    PSX_RESUME(0xBFC045B4)
    PSX_BLOCK(ctx, 0xBFC045B4, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC045B4, T0, V0, FCB_DEVICE) && lw(ctx, 0xBFC045B8, T1, T0, DEV_FLAGS));
        steps(ctx, 2);
        set(ctx, V0, (reg(ctx, T1) >> 1) & 1);
        PSX_GOTO(ctx, 0xBFC045C8);
    }
    PSX_RESUME(0xBFC045C8)
    PSX_BLOCK(ctx, 0xBFC045C8, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC045C8, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = an 80-byte DeviceDescriptor. Copies it into the first free slot, then A0 function 0x44
// and the slot's init. Result 1, or 0 when all ten slots are named.
//@psx routine fio::install_device 0xBFC045E0:0x88
//@psx bios 0x1FC045E0 fio::install_device
//@psx cont fio::install_device 0x1FC045E0 0xBFC045F8
//@psx cont fio::install_device 0x1FC045E0 0xBFC04604
//@psx cont fio::install_device 0x1FC045E0 0xBFC04610
//@psx cont fio::install_device 0x1FC045E0 0xBFC0461C
//@psx cont fio::install_device 0x1FC045E0 0xBFC04634
//@psx cont fio::install_device 0x1FC045E0 0xBFC04640
//@psx cont fio::install_device 0x1FC045E0 0xBFC04648
//@psx cont fio::install_device 0x1FC045E0 0xBFC0464C
void install_device(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC045E0)
    PSX_BLOCK(ctx, 0xBFC045E0, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(save_regs(ctx, 0xBFC045E4, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S0, DEVICE_TABLE);
        PSX_GOTO(ctx, 0xBFC045F8);
    }
    PSX_RESUME(0xBFC045F8)
    PSX_BLOCK(ctx, 0xBFC045F8, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC045F8, V0, S0, DEV_NAME));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0461C, 0xBFC04604);
    }
    PSX_RESUME(0xBFC04604)
    PSX_BLOCK(ctx, 0xBFC04604, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) + SLOT_BYTES);
        PSX_BRANCH(ctx, reg(ctx, S0) != BLOCKS, 0xBFC045F8, 0xBFC04610);
    }
    PSX_RESUME(0xBFC04610)
    PSX_BLOCK(ctx, 0xBFC04610, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC0464C);
    }
    PSX_RESUME(0xBFC0461C)
    PSX_BLOCK(ctx, 0xBFC0461C, 6) {
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A2, SLOT_BYTES);
        set(ctx, T1, 0x2A);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC04634);
    }
    PSX_RESUME(0xBFC04634)
    PSX_BLOCK(ctx, 0xBFC04634, 3) {
        steps(ctx, 3);
        set(ctx, T1, 0x44);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC04640);
    }
    PSX_RESUME(0xBFC04640)
    PSX_BLOCK(ctx, 0xBFC04640, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04640, T0, S0, DEV_INIT));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC04648);
    }
    PSX_RESUME(0xBFC04648)
    PSX_BLOCK(ctx, 0xBFC04648, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC0464C);
    }
    PSX_RESUME(0xBFC0464C)
    PSX_BLOCK(ctx, 0xBFC0464C, 2 + 3) {
        FIO_MEM(load_regs(ctx, 0xBFC0464C, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = descriptor, a1 = offset, a2 = origin (0 set, 1 move, 2 keep). Result: the position, or -1.
//@psx routine fio::seek_file 0xBFC04790:0xB0
//@psx bios 0x1FC04790 fio::seek_file
//@psx cont fio::seek_file 0x1FC04790 0xBFC047B0
//@psx cont fio::seek_file 0x1FC04790 0xBFC047BC
//@psx cont fio::seek_file 0x1FC04790 0xBFC047C8
//@psx cont fio::seek_file 0x1FC04790 0xBFC047D0
//@psx cont fio::seek_file 0x1FC04790 0xBFC047DC
//@psx cont fio::seek_file 0x1FC04790 0xBFC047E8
//@psx cont fio::seek_file 0x1FC04790 0xBFC04800
//@psx cont fio::seek_file 0x1FC04790 0xBFC04804
//@psx cont fio::seek_file 0x1FC04790 0xBFC04810
//@psx cont fio::seek_file 0x1FC04790 0xBFC0481C
//@psx cont fio::seek_file 0x1FC04790 0xBFC04824
//@psx cont fio::seek_file 0x1FC04790 0xBFC04830
void seek_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04790)
    PSX_BLOCK(ctx, 0xBFC04790, 5 + 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC04794, 0x10, {S0, S1, S2, RA}));
        steps(ctx, 4);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        PSX_CALL(ctx, DESCRIPTOR_BLOCK, 0xBFC047B0);
    }
    PSX_RESUME(0xBFC047B0)
    PSX_BLOCK(ctx, 0xBFC047B0, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04824, 0xBFC047BC);
    }
    PSX_RESUME(0xBFC047BC)
    PSX_BLOCK(ctx, 0xBFC047BC, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC047BC, T0, S0, FCB_MODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04824, 0xBFC047C8);
    }
    PSX_RESUME(0xBFC047C8)
    PSX_BLOCK(ctx, 0xBFC047C8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0xBFC04804, 0xBFC047D0);
    }
    PSX_RESUME(0xBFC047D0)
    PSX_BLOCK(ctx, 0xBFC047D0, 3) {
        steps(ctx, 3);
        set(ctx, T1, 1);
        PSX_BRANCH(ctx, reg(ctx, S2) == reg(ctx, T1), 0xBFC04810, 0xBFC047DC);
    }
    PSX_RESUME(0xBFC047DC)
    PSX_BLOCK(ctx, 0xBFC047DC, 3) {
        steps(ctx, 3);
        set(ctx, T1, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == reg(ctx, T1), 0xBFC0481C, 0xBFC047E8);
    }
    PSX_RESUME(0xBFC047E8)
    PSX_BLOCK(ctx, 0xBFC047E8, 6) {
        steps(ctx, 6);
        set(ctx, A0, 0xBFC0976C);
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, PRINT_STUB, 0xBFC04800);
    }
    PSX_RESUME(0xBFC04800)
    PSX_BLOCK(ctx, 0xBFC04800, 2 + 2) {
        steps(ctx, 1);
        set(ctx, T0, ERR_INVALID);
        FIO_MEM(sw(ctx, 0xBFC04804, T0, ZERO, LAST_ERROR) && sw(ctx, 0xBFC04808, T0, S0, FCB_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04830);
    }
    PSX_RESUME(0xBFC04804)
    PSX_BLOCK(ctx, 0xBFC04804, 2 + 1) {
        FIO_MEM(sw(ctx, 0xBFC04804, S1, S0, FCB_POSITION));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC0481C);
    }
    PSX_RESUME(0xBFC04810)
    PSX_BLOCK(ctx, 0xBFC04810, 1 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04810, T0, S0, FCB_POSITION));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, S1));
        FIO_MEM(sw(ctx, 0xBFC04818, T0, S0, FCB_POSITION));
        PSX_GOTO(ctx, 0xBFC0481C);
    }
    PSX_RESUME(0xBFC0481C)
    PSX_BLOCK(ctx, 0xBFC0481C, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC0481C, V0, S0, FCB_POSITION));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04830);
    }
    PSX_RESUME(0xBFC04824)
    PSX_BLOCK(ctx, 0xBFC04824, 2 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BAD_DESCRIPTOR);
        FIO_MEM(sw(ctx, 0xBFC04828, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04830);
    }
    PSX_RESUME(0xBFC04830)
    PSX_BLOCK(ctx, 0xBFC04830, 2 + 4) {
        FIO_MEM(load_regs(ctx, 0xBFC04830, 0x10, {S0, S1, S2, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = descriptor, a1 = destination, a2 = count. Result: the device's (positive results move
// the position), -1 on a layer failure. Frame: s0 block, s1 buffer, s2 count, s3 slot.
//@psx routine fio::read_file 0xBFC04840:0x134
//@psx bios 0x1FC04840 fio::read_file
//@psx cont fio::read_file 0x1FC04840 0xBFC04860
//@psx cont fio::read_file 0x1FC04840 0xBFC04868
//@psx cont fio::read_file 0x1FC04840 0xBFC04870
//@psx cont fio::read_file 0x1FC04840 0xBFC04878
//@psx cont fio::read_file 0x1FC04840 0xBFC0488C
//@psx cont fio::read_file 0x1FC04840 0xBFC048A4
//@psx cont fio::read_file 0x1FC04840 0xBFC048C4
//@psx cont fio::read_file 0x1FC04840 0xBFC048D0
//@psx cont fio::read_file 0x1FC04840 0xBFC048E0
//@psx cont fio::read_file 0x1FC04840 0xBFC048EC
//@psx cont fio::read_file 0x1FC04840 0xBFC048FC
//@psx cont fio::read_file 0x1FC04840 0xBFC04904
//@psx cont fio::read_file 0x1FC04840 0xBFC04918
//@psx cont fio::read_file 0x1FC04840 0xBFC04920
//@psx cont fio::read_file 0x1FC04840 0xBFC04928
//@psx cont fio::read_file 0x1FC04840 0xBFC0493C
//@psx cont fio::read_file 0x1FC04840 0xBFC04944
//@psx cont fio::read_file 0x1FC04840 0xBFC04950
void read_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04840)
    PSX_BLOCK(ctx, 0xBFC04840, 5 + 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC04844, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 4);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        PSX_CALL(ctx, DESCRIPTOR_BLOCK, 0xBFC04860);
    }
    PSX_RESUME(0xBFC04860)
    PSX_BLOCK(ctx, 0xBFC04860, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04944, 0xBFC04868);
    }
    PSX_RESUME(0xBFC04868)
    PSX_BLOCK(ctx, 0xBFC04868, 1 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04868, T0, S0, FCB_MODE));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04944, 0xBFC04870);
    }
    PSX_RESUME(0xBFC04870)
    PSX_BLOCK(ctx, 0xBFC04870, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, DRAIN_PASS, 0xBFC04878);
    }
    PSX_RESUME(0xBFC04878)
    PSX_BLOCK(ctx, 0xBFC04878, 3 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04878, T0, S0, FCB_DEVICE_FLAGS) && lw(ctx, 0xBFC0487C, S3, S0, FCB_DEVICE));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) & DEVF_DIRECT);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC04928, 0xBFC0488C);
    }
    PSX_RESUME(0xBFC0488C)
    PSX_BLOCK(ctx, 0xBFC0488C, 3 + 3) {
        FIO_MEM(sw(ctx, 0xBFC0488C, S1, S0, FCB_BUFFER) && sw(ctx, 0xBFC04890, S2, S0, FCB_COUNT) &&
                lw(ctx, 0xBFC04894, T1, S3, DEV_FLAGS));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T1) & DEVF_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0xBFC048EC, 0xBFC048A4);
    }
    // Block device: the position must be a multiple of the block size.
    PSX_RESUME(0xBFC048A4)
    PSX_BLOCK(ctx, 0xBFC048A4, 5 + 2) {
        FIO_MEM(lw(ctx, 0xBFC048A4, T2, S3, DEV_BLOCK_SIZE) && lw(ctx, 0xBFC048A8, T3, S0, FCB_POSITION));
        steps(ctx, 1);
        if (reg(ctx, T2) == 0)
            psx_break(ctx, BREAK_DIV_ZERO, 0xBFC048B4);
        divu(ctx, T3, T2);
        mfhi(ctx, T4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0xBFC048D0, 0xBFC048C4);
    }
    PSX_RESUME(0xBFC048C4)
    PSX_BLOCK(ctx, 0xBFC048C4, 2 + 1) {
        divu(ctx, S2, T2);
        mflo(ctx, T5);
        FIO_MEM(sw(ctx, 0xBFC048CC, T5, S0, FCB_COUNT));
        PSX_GOTO(ctx, 0xBFC048EC);
    }
    PSX_RESUME(0xBFC048D0)
    PSX_BLOCK(ctx, 0xBFC048D0, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0xBFC09780);
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, PRINT_STUB, 0xBFC048E0);
    }
    PSX_RESUME(0xBFC048E0)
    PSX_BLOCK(ctx, 0xBFC048E0, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04950);
    }
    PSX_RESUME(0xBFC048EC)
    PSX_BLOCK(ctx, 0xBFC048EC, 3 + 1) {
        FIO_MEM(lw(ctx, 0xBFC048EC, T0, S3, DEV_TRANSFER));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, 1);
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC048FC);
    }
    PSX_RESUME(0xBFC048FC)
    PSX_BLOCK(ctx, 0xBFC048FC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0xBFC04918, 0xBFC04904);
    }
    PSX_RESUME(0xBFC04904)
    PSX_BLOCK(ctx, 0xBFC04904, 3 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04904, T0, S0, FCB_POSITION));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        FIO_MEM(sw(ctx, 0xBFC0490C, T0, S0, FCB_POSITION));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04950);
    }
    PSX_RESUME(0xBFC04918)
    PSX_BLOCK(ctx, 0xBFC04918, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC04950, 0xBFC04920);
    }
    PSX_RESUME(0xBFC04920)
    PSX_BLOCK(ctx, 0xBFC04920, 0 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04920, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC04924, T0, ZERO, LAST_ERROR));
        PSX_GOTO(ctx, 0xBFC04950);
    }
    // Direct I/O: buffer, count and position are left alone.
    PSX_RESUME(0xBFC04928)
    PSX_BLOCK(ctx, 0xBFC04928, 5 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04928, T0, S3, DEV_READ_DIRECT));
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC0493C);
    }
    PSX_RESUME(0xBFC0493C)
    PSX_BLOCK(ctx, 0xBFC0493C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04918);
    }
    PSX_RESUME(0xBFC04944)
    PSX_BLOCK(ctx, 0xBFC04944, 2 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BAD_DESCRIPTOR);
        FIO_MEM(sw(ctx, 0xBFC04948, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04950);
    }
    PSX_RESUME(0xBFC04950)
    PSX_BLOCK(ctx, 0xBFC04950, 2 + 5) {
        FIO_MEM(load_regs(ctx, 0xBFC04950, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = descriptor, a1 = source, a2 = count. As read, with write_direct and direction 2.
//@psx routine fio::write_file 0xBFC04974:0x134
//@psx bios 0x1FC04974 fio::write_file
//@psx cont fio::write_file 0x1FC04974 0xBFC04994
//@psx cont fio::write_file 0x1FC04974 0xBFC0499C
//@psx cont fio::write_file 0x1FC04974 0xBFC049A4
//@psx cont fio::write_file 0x1FC04974 0xBFC049AC
//@psx cont fio::write_file 0x1FC04974 0xBFC049C0
//@psx cont fio::write_file 0x1FC04974 0xBFC049D8
//@psx cont fio::write_file 0x1FC04974 0xBFC049F8
//@psx cont fio::write_file 0x1FC04974 0xBFC04A04
//@psx cont fio::write_file 0x1FC04974 0xBFC04A14
//@psx cont fio::write_file 0x1FC04974 0xBFC04A20
//@psx cont fio::write_file 0x1FC04974 0xBFC04A30
//@psx cont fio::write_file 0x1FC04974 0xBFC04A38
//@psx cont fio::write_file 0x1FC04974 0xBFC04A4C
//@psx cont fio::write_file 0x1FC04974 0xBFC04A54
//@psx cont fio::write_file 0x1FC04974 0xBFC04A5C
//@psx cont fio::write_file 0x1FC04974 0xBFC04A70
//@psx cont fio::write_file 0x1FC04974 0xBFC04A78
//@psx cont fio::write_file 0x1FC04974 0xBFC04A84
void write_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04974)
    PSX_BLOCK(ctx, 0xBFC04974, 5 + 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC04978, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 4);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        PSX_CALL(ctx, DESCRIPTOR_BLOCK, 0xBFC04994);
    }
    PSX_RESUME(0xBFC04994)
    PSX_BLOCK(ctx, 0xBFC04994, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04A78, 0xBFC0499C);
    }
    PSX_RESUME(0xBFC0499C)
    PSX_BLOCK(ctx, 0xBFC0499C, 1 + 1) {
        FIO_MEM(lw(ctx, 0xBFC0499C, T0, S0, FCB_MODE));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04A78, 0xBFC049A4);
    }
    PSX_RESUME(0xBFC049A4)
    PSX_BLOCK(ctx, 0xBFC049A4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, DRAIN_PASS, 0xBFC049AC);
    }
    PSX_RESUME(0xBFC049AC)
    PSX_BLOCK(ctx, 0xBFC049AC, 3 + 2) {
        FIO_MEM(lw(ctx, 0xBFC049AC, T0, S0, FCB_DEVICE_FLAGS) && lw(ctx, 0xBFC049B0, S3, S0, FCB_DEVICE));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) & DEVF_DIRECT);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC04A5C, 0xBFC049C0);
    }
    PSX_RESUME(0xBFC049C0)
    PSX_BLOCK(ctx, 0xBFC049C0, 3 + 3) {
        FIO_MEM(sw(ctx, 0xBFC049C0, S1, S0, FCB_BUFFER) && sw(ctx, 0xBFC049C4, S2, S0, FCB_COUNT) &&
                lw(ctx, 0xBFC049C8, T1, S3, DEV_FLAGS));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T1) & DEVF_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0xBFC04A20, 0xBFC049D8);
    }
    // Block device: the position must be a multiple of the block size.
    PSX_RESUME(0xBFC049D8)
    PSX_BLOCK(ctx, 0xBFC049D8, 5 + 2) {
        FIO_MEM(lw(ctx, 0xBFC049D8, T2, S3, DEV_BLOCK_SIZE) && lw(ctx, 0xBFC049DC, T3, S0, FCB_POSITION));
        steps(ctx, 1);
        if (reg(ctx, T2) == 0)
            psx_break(ctx, BREAK_DIV_ZERO, 0xBFC049E8);
        divu(ctx, T3, T2);
        mfhi(ctx, T4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0xBFC04A04, 0xBFC049F8);
    }
    PSX_RESUME(0xBFC049F8)
    PSX_BLOCK(ctx, 0xBFC049F8, 2 + 1) {
        divu(ctx, S2, T2);
        mflo(ctx, T5);
        FIO_MEM(sw(ctx, 0xBFC04A00, T5, S0, FCB_COUNT));
        PSX_GOTO(ctx, 0xBFC04A20);
    }
    PSX_RESUME(0xBFC04A04)
    PSX_BLOCK(ctx, 0xBFC04A04, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0xBFC09780);
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, PRINT_STUB, 0xBFC04A14);
    }
    PSX_RESUME(0xBFC04A14)
    PSX_BLOCK(ctx, 0xBFC04A14, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04A84);
    }
    PSX_RESUME(0xBFC04A20)
    PSX_BLOCK(ctx, 0xBFC04A20, 3 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04A20, T0, S3, DEV_TRANSFER));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, 2);
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC04A30);
    }
    PSX_RESUME(0xBFC04A30)
    PSX_BLOCK(ctx, 0xBFC04A30, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0xBFC04A4C, 0xBFC04A38);
    }
    PSX_RESUME(0xBFC04A38)
    PSX_BLOCK(ctx, 0xBFC04A38, 3 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04A38, T0, S0, FCB_POSITION));
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        FIO_MEM(sw(ctx, 0xBFC04A40, T0, S0, FCB_POSITION));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04A84);
    }
    PSX_RESUME(0xBFC04A4C)
    PSX_BLOCK(ctx, 0xBFC04A4C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC04A84, 0xBFC04A54);
    }
    PSX_RESUME(0xBFC04A54)
    PSX_BLOCK(ctx, 0xBFC04A54, 0 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04A54, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC04A58, T0, ZERO, LAST_ERROR));
        PSX_GOTO(ctx, 0xBFC04A84);
    }
    // Direct I/O: buffer, count and position are left alone.
    PSX_RESUME(0xBFC04A5C)
    PSX_BLOCK(ctx, 0xBFC04A5C, 5 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04A5C, T0, S3, DEV_WRITE_DIRECT));
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC04A70);
    }
    PSX_RESUME(0xBFC04A70)
    PSX_BLOCK(ctx, 0xBFC04A70, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC04A4C);
    }
    PSX_RESUME(0xBFC04A78)
    PSX_BLOCK(ctx, 0xBFC04A78, 2 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BAD_DESCRIPTOR);
        FIO_MEM(sw(ctx, 0xBFC04A7C, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04A84);
    }
    PSX_RESUME(0xBFC04A84)
    PSX_BLOCK(ctx, 0xBFC04A84, 2 + 5) {
        FIO_MEM(load_regs(ctx, 0xBFC04A84, 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


// a0 = descriptor. Calls the device's close and frees the block whatever it answers.
// Result: the descriptor, or -1.
//@psx routine fio::close_file 0xBFC04AA8:0x84
//@psx bios 0x1FC04AA8 fio::close_file
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04AC4
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04ACC
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04AD4
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04AE8
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04AF4
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04AFC
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04B0C
//@psx cont fio::close_file 0x1FC04AA8 0xBFC04B18
void close_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04AA8)
    PSX_BLOCK(ctx, 0xBFC04AA8, 4 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(save_regs(ctx, 0xBFC04AAC, 0x10, {S0, S1, RA}));
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, A0));
        PSX_CALL(ctx, DESCRIPTOR_BLOCK, 0xBFC04AC4);
    }
    PSX_RESUME(0xBFC04AC4)
    PSX_BLOCK(ctx, 0xBFC04AC4, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04B0C, 0xBFC04ACC);
    }
    PSX_RESUME(0xBFC04ACC)
    PSX_BLOCK(ctx, 0xBFC04ACC, 1 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04ACC, T0, S0, FCB_MODE));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04B0C, 0xBFC04AD4);
    }
    PSX_RESUME(0xBFC04AD4)
    PSX_BLOCK(ctx, 0xBFC04AD4, 3 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04AD4, T0, S0, FCB_DEVICE) && lw(ctx, 0xBFC04AD8, T1, T0, DEV_CLOSE));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, T1), 0xBFC04AE8);
    }
    PSX_RESUME(0xBFC04AE8)
    PSX_BLOCK(ctx, 0xBFC04AE8, 2 + 1) {
        FIO_MEM(sw(ctx, 0xBFC04AE8, ZERO, S0, FCB_MODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC04AFC, 0xBFC04AF4);
    }
    PSX_RESUME(0xBFC04AF4)
    PSX_BLOCK(ctx, 0xBFC04AF4, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC04B18);
    }
    PSX_RESUME(0xBFC04AFC)
    PSX_BLOCK(ctx, 0xBFC04AFC, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04AFC, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC04B00, T0, ZERO, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04B18);
    }
    PSX_RESUME(0xBFC04B0C)
    PSX_BLOCK(ctx, 0xBFC04B0C, 2 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BAD_DESCRIPTOR);
        FIO_MEM(sw(ctx, 0xBFC04B10, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04B18);
    }
    PSX_RESUME(0xBFC04B18)
    PSX_BLOCK(ctx, 0xBFC04B18, 2 + 3) {
        FIO_MEM(load_regs(ctx, 0xBFC04B18, 0x10, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = descriptor, a1 = request, a2 = argument. Request 0x6601 sets or clears the no-wait bit
// of the mode here; any other goes to the device. Result 1 done, 0 the device failed, -1.
//@psx routine fio::control_file 0xBFC04C0C:0xB0
//@psx bios 0x1FC04C0C fio::control_file
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C2C
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C34
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C3C
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C48
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C64
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C6C
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C74
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C80
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C88
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04C94
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04CA0
//@psx cont fio::control_file 0x1FC04C0C 0xBFC04CAC
void control_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04C0C)
    PSX_BLOCK(ctx, 0xBFC04C0C, 5 + 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC04C10, 0x10, {S0, S1, S2, RA}));
        steps(ctx, 4);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        PSX_CALL(ctx, DESCRIPTOR_BLOCK, 0xBFC04C2C);
    }
    PSX_RESUME(0xBFC04C2C)
    PSX_BLOCK(ctx, 0xBFC04C2C, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04CA0, 0xBFC04C34);
    }
    PSX_RESUME(0xBFC04C34)
    PSX_BLOCK(ctx, 0xBFC04C34, 1 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04C34, T0, S0, FCB_MODE));
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC04CA0, 0xBFC04C3C);
    }
    PSX_RESUME(0xBFC04C3C)
    PSX_BLOCK(ctx, 0xBFC04C3C, 3) {
        steps(ctx, 3);
        set(ctx, T0, REQ_NO_WAIT);
        PSX_BRANCH(ctx, reg(ctx, S1) == reg(ctx, T0), 0xBFC04C80, 0xBFC04C48);
    }
    PSX_RESUME(0xBFC04C48)
    PSX_BLOCK(ctx, 0xBFC04C48, 5 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04C48, T0, S0, FCB_DEVICE) && lw(ctx, 0xBFC04C4C, T1, T0, DEV_CONTROL));
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, reg(ctx, T1), 0xBFC04C64);
    }
    PSX_RESUME(0xBFC04C64)
    PSX_BLOCK(ctx, 0xBFC04C64, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0xBFC04C74, 0xBFC04C6C);
    }
    PSX_RESUME(0xBFC04C6C)
    PSX_BLOCK(ctx, 0xBFC04C6C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC04CAC);
    }
    PSX_RESUME(0xBFC04C74)
    PSX_BLOCK(ctx, 0xBFC04C74, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC04C74, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC04C78, T0, ZERO, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC04CAC);
    }
    PSX_RESUME(0xBFC04C80)
    PSX_BLOCK(ctx, 0xBFC04C80, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04C80, T0, S0, FCB_MODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0xBFC04C94, 0xBFC04C88);
    }
    PSX_RESUME(0xBFC04C88)
    PSX_BLOCK(ctx, 0xBFC04C88, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) | MODE_NO_WAIT);
        FIO_MEM(sw(ctx, 0xBFC04C8C, T0, S0, FCB_MODE));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC04CAC);
    }
    PSX_RESUME(0xBFC04C94)
    PSX_BLOCK(ctx, 0xBFC04C94, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) & ~MODE_NO_WAIT);
        FIO_MEM(sw(ctx, 0xBFC04C98, T0, S0, FCB_MODE));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC04CAC);
    }
    PSX_RESUME(0xBFC04CA0)
    PSX_BLOCK(ctx, 0xBFC04CA0, 2 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BAD_DESCRIPTOR);
        FIO_MEM(sw(ctx, 0xBFC04CA4, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04CAC);
    }
    PSX_RESUME(0xBFC04CAC)
    PSX_BLOCK(ctx, 0xBFC04CAC, 2 + 4) {
        FIO_MEM(load_regs(ctx, 0xBFC04CAC, 0x10, {S0, S1, S2, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = descriptor. Reads one byte into the frame: the byte sign-extended, or -1 when read
// returned 0 or less.
//@psx routine fio::read_byte 0xBFC04CBC:0x34
//@psx bios 0x1FC04CBC fio::read_byte
//@psx cont fio::read_byte 0x1FC04CBC 0xBFC04CD4
//@psx cont fio::read_byte 0x1FC04CBC 0xBFC04CDC
//@psx cont fio::read_byte 0x1FC04CBC 0xBFC04CE4
//@psx cont fio::read_byte 0x1FC04CBC 0xBFC04CE8
void read_byte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04CBC)
    PSX_BLOCK(ctx, 0xBFC04CBC, 5 + 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04CC0, RA, SP, 0x14));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, 1);
        PSX_CALL(ctx, READ, 0xBFC04CD4);
    }
    PSX_RESUME(0xBFC04CD4)
    PSX_BLOCK(ctx, 0xBFC04CD4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0xBFC04CE4, 0xBFC04CDC);
    }
    PSX_RESUME(0xBFC04CDC)
    PSX_BLOCK(ctx, 0xBFC04CDC, 1 + 1) {
        FIO_MEM(lbx(ctx, V0, SP, 0x10, true));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC04CE8);
    }
    PSX_RESUME(0xBFC04CE4)
    PSX_BLOCK(ctx, 0xBFC04CE4, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04CE8);
    }
    PSX_RESUME(0xBFC04CE8)
    PSX_BLOCK(ctx, 0xBFC04CE8, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04CE8, RA, SP, 0x14));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = byte, a1 = descriptor (in this order). Result: write's.
//@psx routine fio::write_byte 0xBFC04CF0:0x2C
//@psx bios 0x1FC04CF0 fio::write_byte
//@psx cont fio::write_byte 0x1FC04CF0 0xBFC04D0C
void write_byte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04CF0)
    PSX_BLOCK(ctx, 0xBFC04CF0, 6 + 2) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04CF4, RA, SP, 0x14) && sbx(ctx, 0xBFC04CF8, A0, SP, 0x10));
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, 1);
        PSX_CALL(ctx, WRITE, 0xBFC04D0C);
    }
    PSX_RESUME(0xBFC04D0C)
    PSX_BLOCK(ctx, 0xBFC04D0C, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04D0C, RA, SP, 0x14));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
