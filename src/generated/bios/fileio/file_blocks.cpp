// File control blocks and the device table: the initialiser, descriptor to block, the free-block
// search, the path split, device lookup, removal and listing, the failure report and the abort.
#include "fileio.h"

namespace fio {

// a0 = console kind. Result: A0 function 0x97's (a tail call).
//@psx routine fio::init_file_layer 0xBFC04080:0xCC
//@psx bios 0x1FC04080 fio::init_file_layer
//@psx cont fio::init_file_layer 0x1FC04080 0xBFC040B4
//@psx cont fio::init_file_layer 0x1FC04080 0xBFC040C4
//@psx cont fio::init_file_layer 0x1FC04080 0xBFC040CC
//@psx cont fio::init_file_layer 0x1FC04080 0xBFC040E4
//@psx cont fio::init_file_layer 0x1FC04080 0xBFC040F8
//@psx cont fio::init_file_layer 0x1FC04080 0xBFC0411C
void init_file_layer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04080)
    PSX_BLOCK(ctx, 0xBFC04080, 10 + 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04084, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, T0, BLOCKS_END - BLOCKS);
        set(ctx, T1, DEVICE_TABLE);
        FIO_MEM(sw(ctx, 0xBFC04090, T0, ZERO, SYS_BLOCKS_SIZE) && sw(ctx, 0xBFC04094, T1, ZERO, SYS_DEVICES));
        steps(ctx, 1);
        set(ctx, T0, BLOCKS);
        FIO_MEM(sw(ctx, 0xBFC0409C, T0, ZERO, SYS_DEVICES_END) && sw(ctx, 0xBFC040A0, T0, ZERO, SYS_BLOCKS) &&
                sw(ctx, 0xBFC040A4, A0, ZERO, CONSOLE_KIND));
        steps(ctx, 6);
        set(ctx, T1, BLOCKS_END);
        PSX_GOTO(ctx, 0xBFC040B4);
    }
    PSX_RESUME(0xBFC040B4)
    PSX_BLOCK(ctx, 0xBFC040B4, 3 + 1) {
        FIO_MEM(sbx(ctx, 0xBFC040B4, ZERO, T0, 0));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) + 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC040B4, 0xBFC040C4);
    }
    PSX_RESUME(0xBFC040C4)
    PSX_BLOCK(ctx, 0xBFC040C4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        set(ctx, V1, BLOCKS + FCB_DESCRIPTOR);
        PSX_GOTO(ctx, 0xBFC040CC);
    }
    PSX_RESUME(0xBFC040CC)
    PSX_BLOCK(ctx, 0xBFC040CC, 5 + 1) {
        FIO_MEM(sw(ctx, 0xBFC040CC, V0, V1, 0));
        steps(ctx, 5);
        set(ctx, V0, reg(ctx, V0) + 1);
        set(ctx, V1, reg(ctx, V1) + BLOCK_BYTES);
        set(ctx, T2, reg(ctx, V0) < BLOCK_COUNT);
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0xBFC040CC, 0xBFC040E4);
    }
    PSX_RESUME(0xBFC040E4)
    PSX_BLOCK(ctx, 0xBFC040E4, 4 + 1) {
        steps(ctx, 2);
        set(ctx, AT, POST_BASE);
        set(ctx, T0, 1);
        FIO_MEM(sbx(ctx, 0xBFC040EC, T0, AT, POST_OFFSET));
        steps(ctx, 2);
        PSX_CALL(ctx, CONSOLE_RESET, 0xBFC040F8);
    }
    PSX_RESUME(0xBFC040F8)
    PSX_BLOCK(ctx, 0xBFC040F8, 6 + 3) {
        steps(ctx, 2);
        set(ctx, AT, POST_BASE);
        set(ctx, T0, 2);
        FIO_MEM(sbx(ctx, 0xBFC04100, T0, AT, POST_OFFSET) && sw(ctx, 0xBFC04104, ZERO, ZERO, SEARCH_BLOCK) &&
                sw(ctx, 0xBFC04108, ZERO, ZERO, SPARE_WORD));
        steps(ctx, 4);
        set(ctx, T1, 0x96);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC0411C);
    }
    PSX_RESUME(0xBFC0411C)
    PSX_BLOCK(ctx, 0xBFC0411C, 4 + 1) {
        FIO_MEM(lw(ctx, 0xBFC0411C, RA, SP, 0x10));
        steps(ctx, 4);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        set(ctx, T1, 0x97);
        PSX_JUMP(ctx, A0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// Result: the word at 0x5F14.
//@psx routine fio::read_spare_word 0xBFC0414C:0x10
//@psx bios 0x1FC0414C fio::read_spare_word
void read_spare_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0414C)
    PSX_BLOCK(ctx, 0xBFC0414C, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC0414C, V0, ZERO, SPARE_WORD));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = new value of the word at 0x5F14. Result 0.
//@psx routine fio::write_spare_word 0xBFC0415C:0xC
//@psx bios 0x1FC0415C fio::write_spare_word
void write_spare_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0415C)
    PSX_BLOCK(ctx, 0xBFC0415C, 2 + 1) {
        FIO_MEM(sw(ctx, 0xBFC0415C, A0, ZERO, SPARE_WORD));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Prints the name and description of every installed device.
//@psx routine fio::list_devices 0xBFC04168:0x68
//@psx bios 0x1FC04168 fio::list_devices
//@psx cont fio::list_devices 0x1FC04168 0xBFC04180
//@psx cont fio::list_devices 0x1FC04168 0xBFC0418C
//@psx cont fio::list_devices 0x1FC04168 0xBFC041A0
//@psx cont fio::list_devices 0x1FC04168 0xBFC041AC
void list_devices(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04168)
    PSX_BLOCK(ctx, 0xBFC04168, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(sw(ctx, 0xBFC0416C, S0, SP, 0x10) && sw(ctx, 0xBFC04170, S1, SP, 0x14) &&
                sw(ctx, 0xBFC04174, RA, SP, 0x18));
        steps(ctx, 2);
        set(ctx, S0, DEVICE_TABLE);
        set(ctx, S1, BLOCKS);
        PSX_GOTO(ctx, 0xBFC04180);
    }
    PSX_RESUME(0xBFC04180)
    PSX_BLOCK(ctx, 0xBFC04180, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04180, A1, S0, DEV_NAME));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC041A0, 0xBFC0418C);
    }
    PSX_RESUME(0xBFC0418C)
    PSX_BLOCK(ctx, 0xBFC0418C, 4 + 1) {
        FIO_MEM(lw(ctx, 0xBFC0418C, A2, S0, DEV_DESCRIPTION));
        steps(ctx, 4);
        set(ctx, A0, 0xBFC09704);
        PSX_CALL(ctx, PRINT_STUB, 0xBFC041A0);
    }
    PSX_RESUME(0xBFC041A0)
    PSX_BLOCK(ctx, 0xBFC041A0, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) + SLOT_BYTES);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, S1), 0xBFC04180, 0xBFC041AC);
    }
    PSX_RESUME(0xBFC041AC)
    PSX_BLOCK(ctx, 0xBFC041AC, 3 + 3) {
        FIO_MEM(lw(ctx, 0xBFC041AC, RA, SP, 0x18) && lw(ctx, 0xBFC041B0, S1, SP, 0x14) &&
                lw(ctx, 0xBFC041B4, S0, SP, 0x10));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = device name. Result: its slot, or 0 after the not-found messages and the device list.
//@psx routine fio::find_device 0xBFC041D0:0xA0
//@psx bios 0x1FC041D0 fio::find_device
//@psx cont fio::find_device 0x1FC041D0 0xBFC041E8
//@psx cont fio::find_device 0x1FC041D0 0xBFC041F4
//@psx cont fio::find_device 0x1FC041D0 0xBFC04200
//@psx cont fio::find_device 0x1FC041D0 0xBFC04208
//@psx cont fio::find_device 0x1FC041D0 0xBFC04214
//@psx cont fio::find_device 0x1FC041D0 0xBFC04228
//@psx cont fio::find_device 0x1FC041D0 0xBFC04238
//@psx cont fio::find_device 0x1FC041D0 0xBFC04240
//@psx cont fio::find_device 0x1FC041D0 0xBFC04254
//@psx cont fio::find_device 0x1FC041D0 0xBFC04258
void find_device(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC041D0)
    PSX_BLOCK(ctx, 0xBFC041D0, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(sw(ctx, 0xBFC041D4, S0, SP, 0x10) && sw(ctx, 0xBFC041D8, S1, SP, 0x14) &&
                sw(ctx, 0xBFC041DC, RA, SP, 0x18));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S0, DEVICE_TABLE);
        PSX_GOTO(ctx, 0xBFC041E8);
    }
    PSX_RESUME(0xBFC041E8)
    PSX_BLOCK(ctx, 0xBFC041E8, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC041E8, A0, S0, DEV_NAME));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC04208, 0xBFC041F4);
    }
    PSX_RESUME(0xBFC041F4)
    PSX_BLOCK(ctx, 0xBFC041F4, 4) {
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, S1));
        set(ctx, T1, 0x17);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC04200);
    }
    PSX_RESUME(0xBFC04200)
    PSX_BLOCK(ctx, 0xBFC04200, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04254, 0xBFC04208);
    }
    PSX_RESUME(0xBFC04208)
    PSX_BLOCK(ctx, 0xBFC04208, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) + SLOT_BYTES);
        PSX_BRANCH(ctx, reg(ctx, S0) != BLOCKS, 0xBFC041E8, 0xBFC04214);
    }
    PSX_RESUME(0xBFC04214)
    PSX_BLOCK(ctx, 0xBFC04214, 5) {
        steps(ctx, 5);
        set(ctx, A0, 0xBFC09710);
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, PRINT_STUB, 0xBFC04228);
    }
    PSX_RESUME(0xBFC04228)
    PSX_BLOCK(ctx, 0xBFC04228, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0xBFC09728);
        PSX_CALL(ctx, PRINT_STUB, 0xBFC04238);
    }
    PSX_RESUME(0xBFC04238)
    PSX_BLOCK(ctx, 0xBFC04238, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LIST_DEVICES, 0xBFC04240);
    }
    PSX_RESUME(0xBFC04240)
    PSX_BLOCK(ctx, 0xBFC04240, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC04258);
    }
    PSX_RESUME(0xBFC04254)
    PSX_BLOCK(ctx, 0xBFC04254, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        PSX_GOTO(ctx, 0xBFC04258);
    }
    PSX_RESUME(0xBFC04258)
    PSX_BLOCK(ctx, 0xBFC04258, 3 + 3) {
        FIO_MEM(lw(ctx, 0xBFC04258, RA, SP, 0x18) && lw(ctx, 0xBFC0425C, S1, SP, 0x14) &&
                lw(ctx, 0xBFC04260, S0, SP, 0x10));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = device name. Calls the device's remove word and frees its slot: 1; no such device: 0.
//@psx routine fio::remove_device 0xBFC04270:0x94
//@psx bios 0x1FC04270 fio::remove_device
//@psx cont fio::remove_device 0x1FC04270 0xBFC04288
//@psx cont fio::remove_device 0x1FC04270 0xBFC04294
//@psx cont fio::remove_device 0x1FC04270 0xBFC042A0
//@psx cont fio::remove_device 0x1FC04270 0xBFC042A8
//@psx cont fio::remove_device 0x1FC04270 0xBFC042B8
//@psx cont fio::remove_device 0x1FC04270 0xBFC042D0
//@psx cont fio::remove_device 0x1FC04270 0xBFC042DC
//@psx cont fio::remove_device 0x1FC04270 0xBFC042E4
void remove_device(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04270)
    PSX_BLOCK(ctx, 0xBFC04270, 3 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x20);
        FIO_MEM(sw(ctx, 0xBFC04274, S0, SP, 0x10) && sw(ctx, 0xBFC04278, S1, SP, 0x14) &&
                sw(ctx, 0xBFC0427C, RA, SP, 0x18));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S0, DEVICE_TABLE);
        PSX_GOTO(ctx, 0xBFC04288);
    }
    PSX_RESUME(0xBFC04288)
    PSX_BLOCK(ctx, 0xBFC04288, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04288, A1, S0, DEV_NAME));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC042D0, 0xBFC04294);
    }
    PSX_RESUME(0xBFC04294)
    PSX_BLOCK(ctx, 0xBFC04294, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, T1, 0x17);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC042A0);
    }
    PSX_RESUME(0xBFC042A0)
    PSX_BLOCK(ctx, 0xBFC042A0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC042D0, 0xBFC042A8);
    }
    PSX_RESUME(0xBFC042A8)
    PSX_BLOCK(ctx, 0xBFC042A8, 3 + 1) {
        FIO_MEM(lw(ctx, 0xBFC042A8, T0, S0, DEV_REMOVE));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC042B8);
    }
    PSX_RESUME(0xBFC042B8)
    PSX_BLOCK(ctx, 0xBFC042B8, 2 + 1) {
        FIO_MEM(sw(ctx, 0xBFC042B8, ZERO, S0, DEV_NAME));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC042E4);
    }
    PSX_RESUME(0xBFC042D0)
    PSX_BLOCK(ctx, 0xBFC042D0, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) + SLOT_BYTES);
        PSX_BRANCH(ctx, reg(ctx, S0) != BLOCKS, 0xBFC04288, 0xBFC042DC);
    }
    PSX_RESUME(0xBFC042DC)
    PSX_BLOCK(ctx, 0xBFC042DC, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC042E4);
    }
    PSX_RESUME(0xBFC042E4)
    PSX_BLOCK(ctx, 0xBFC042E4, 3 + 3) {
        FIO_MEM(lw(ctx, 0xBFC042E4, RA, SP, 0x18) && lw(ctx, 0xBFC042E8, S1, SP, 0x14) &&
                lw(ctx, 0xBFC042EC, S0, SP, 0x10));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = descriptor. Result: its block for 0-15 (unsigned), else 0; the mode is not looked at.
//@psx routine fio::descriptor_block 0xBFC04304:0x2C
//@psx bios 0x1FC04304 fio::descriptor_block
//@psx cont fio::descriptor_block 0x1FC04304 0xBFC04314
//@psx cont fio::descriptor_block 0x1FC04304 0xBFC04328
void descriptor_block(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04304)
    PSX_BLOCK(ctx, 0xBFC04304, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, A0) < BLOCK_COUNT);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC04328, 0xBFC04314);
    }
    PSX_RESUME(0xBFC04314)
    PSX_BLOCK(ctx, 0xBFC04314, 5) {
        steps(ctx, 5);
        set(ctx, V0, BLOCKS + reg(ctx, A0) * BLOCK_BYTES);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC04328)
    PSX_BLOCK(ctx, 0xBFC04328, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = value. Restores the kernel's I/O abort buffer with it; does not come back.
//@psx routine fio::abort_io 0xBFC04330:0x18
//@psx bios 0x1FC04330 fio::abort_io
void abort_io(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04330)
    PSX_BLOCK(ctx, 0xBFC04330, 4) {
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, IO_ABORT_BUFFER);
        PSX_JUMP(ctx, JUMP_RESTORE);
    }
    PSX_ROUTINE_END(ctx)
}

// a1 = argument of the failure message. Result: A0 function 0xB2's, entered with a0 = 1.
//@psx routine fio::report_failure 0xBFC04348:0x2C
//@psx bios 0x1FC04348 fio::report_failure
//@psx cont fio::report_failure 0x1FC04348 0xBFC0435C
void report_failure(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04348)
    PSX_BLOCK(ctx, 0xBFC04348, 4 + 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC0434C, RA, SP, 0x10));
        steps(ctx, 3);
        set(ctx, A0, 0xBFC0973C);
        PSX_CALL(ctx, PRINT_STUB, 0xBFC0435C);
    }
    PSX_RESUME(0xBFC0435C)
    PSX_BLOCK(ctx, 0xBFC0435C, 5 + 1) {
        FIO_MEM(lw(ctx, 0xBFC0435C, RA, SP, 0x10));
        steps(ctx, 5);
        set(ctx, T1, 0xB2);
        set(ctx, A0, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_JUMP(ctx, A0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

// Result: the first block whose mode is 0 (not claimed), else 0 after the failure report.
//@psx routine fio::free_block 0xBFC04374:0x5C
//@psx bios 0x1FC04374 fio::free_block
//@psx cont fio::free_block 0x1FC04374 0xBFC04384
//@psx cont fio::free_block 0x1FC04374 0xBFC04390
//@psx cont fio::free_block 0x1FC04374 0xBFC0439C
//@psx cont fio::free_block 0x1FC04374 0xBFC043B4
//@psx cont fio::free_block 0x1FC04374 0xBFC043C0
//@psx cont fio::free_block 0x1FC04374 0xBFC043C4
void free_block(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04374)
    PSX_BLOCK(ctx, 0xBFC04374, 3 + 1) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x18);
        FIO_MEM(sw(ctx, 0xBFC04378, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, V1, BLOCKS);
        set(ctx, T0, BLOCKS_END);
        PSX_GOTO(ctx, 0xBFC04384);
    }
    PSX_RESUME(0xBFC04384)
    PSX_BLOCK(ctx, 0xBFC04384, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC04384, V0, V1, FCB_MODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC043C0, 0xBFC04390);
    }
    PSX_RESUME(0xBFC04390)
    PSX_BLOCK(ctx, 0xBFC04390, 3) {
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, V1) + BLOCK_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0xBFC04384, 0xBFC0439C);
    }
    PSX_RESUME(0xBFC0439C)
    PSX_BLOCK(ctx, 0xBFC0439C, 6) {
        steps(ctx, 6);
        set(ctx, A0, 0xBFC09754);
        set(ctx, A1, 0xBFC09D04);
        PSX_CALL(ctx, REPORT_FAILURE, 0xBFC043B4);
    }
    PSX_RESUME(0xBFC043B4)
    PSX_BLOCK(ctx, 0xBFC043B4, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC043C4);
    }
    PSX_RESUME(0xBFC043C0)
    PSX_BLOCK(ctx, 0xBFC043C0, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0xBFC043C4);
    }
    PSX_RESUME(0xBFC043C4)
    PSX_BLOCK(ctx, 0xBFC043C4, 2 + 1) {
        FIO_MEM(lw(ctx, 0xBFC043C4, RA, SP, 0x10));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = path, a1 = word receiving the device's slot, a2 = word receiving the unit.
// Result: the file-name part inside the path, or -1 when no device of that name is installed.
// Frame: the 32-byte device-name buffer at sp + 0x10; s0-s3 and ra above it.
// A device part of 32 or more characters would not fit the buffer: it names no device.
//@psx routine fio::split_path 0xBFC043D0:0x100
//@psx bios 0x1FC043D0 fio::split_path
//@psx cont fio::split_path 0x1FC043D0 0xBFC043F8
//@psx cont fio::split_path 0x1FC043D0 0xBFC04408
//@psx cont fio::split_path 0x1FC043D0 0xBFC04414
//@psx cont fio::split_path 0x1FC043D0 0xBFC04420
//@psx cont fio::split_path 0x1FC043D0 0xBFC0442C
//@psx cont fio::split_path 0x1FC043D0 0xBFC04434
//@psx cont fio::split_path 0x1FC043D0 0xBFC04448
//@psx cont fio::split_path 0x1FC043D0 0xBFC04454
//@psx cont fio::split_path 0x1FC043D0 0xBFC0445C
//@psx cont fio::split_path 0x1FC043D0 0xBFC04468
//@psx cont fio::split_path 0x1FC043D0 0xBFC04474
//@psx cont fio::split_path 0x1FC043D0 0xBFC04480
//@psx cont fio::split_path 0x1FC043D0 0xBFC04484
//@psx cont fio::split_path 0x1FC043D0 0xBFC04490
//@psx cont fio::split_path 0x1FC043D0 0xBFC0449C
//@psx cont fio::split_path 0x1FC043D0 0xBFC044A0
//@psx cont fio::split_path 0x1FC043D0 0xBFC044B0
//@psx cont fio::split_path 0x1FC043D0 0xBFC044C4
//@psx cont fio::split_path 0x1FC043D0 0xBFC044CC
void split_path(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC043D0)
    PSX_BLOCK(ctx, 0xBFC043D0, 5 + 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x48);
        FIO_MEM(sw(ctx, 0xBFC043D4, S0, SP, 0x30) && sw(ctx, 0xBFC043D8, S1, SP, 0x34) &&
                sw(ctx, 0xBFC043DC, S2, SP, 0x38) && sw(ctx, 0xBFC043E0, S3, SP, 0x3C) &&
                sw(ctx, 0xBFC043E4, RA, SP, 0x40));
        steps(ctx, 4);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V1, ' ');
        PSX_GOTO(ctx, 0xBFC043F8);
    }
    // Skip blanks: the cursor passes the first other character and steps back onto it.
    PSX_RESUME(0xBFC043F8)
    PSX_BLOCK(ctx, 0xBFC043F8, 3 + 1) {
        FIO_MEM(lbx(ctx, V0, S0, 0, true));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC043F8, 0xBFC04408);
    }
    PSX_RESUME(0xBFC04408)
    PSX_BLOCK(ctx, 0xBFC04408, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, S0) - 1);
        set(ctx, T0, reg(ctx, SP) + 0x10);
        set(ctx, T3, reg(ctx, SP) + 0x2F);
        PSX_GOTO(ctx, 0xBFC04414);
    }
    // Copy the device part up to the colon or the NUL.
    PSX_RESUME(0xBFC04414)
    PSX_BLOCK(ctx, 0xBFC04414, 2 + 1) {
        FIO_MEM(lbx(ctx, V0, S0, 0, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04448, 0xBFC04420);
    }
    PSX_RESUME(0xBFC04420)
    PSX_BLOCK(ctx, 0xBFC04420, 3) {
        steps(ctx, 3);
        set(ctx, V1, ':');
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC04448, 0xBFC0442C);
    }
    PSX_RESUME(0xBFC0442C)
    PSX_BLOCK(ctx, 0xBFC0442C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T3), 0xBFC044C4, 0xBFC04434);
    }
    PSX_RESUME(0xBFC04434)
    PSX_BLOCK(ctx, 0xBFC04434, 4 + 1) {
        FIO_MEM(sbx(ctx, 0xBFC04434, V0, T0, 0));
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0xBFC04414);
    }
    PSX_RESUME(0xBFC04448)
    PSX_BLOCK(ctx, 0xBFC04448, 2 + 1) {
        FIO_MEM(sbx(ctx, 0xBFC04448, ZERO, T0, 0));
        steps(ctx, 2);
        set(ctx, S3, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC044A0, 0xBFC04454);
    }
    // After the colon: the unit starts at the first decimal digit of the name.
    PSX_RESUME(0xBFC04454)
    PSX_BLOCK(ctx, 0xBFC04454, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        set(ctx, T0, reg(ctx, SP) + 0x10);
        PSX_GOTO(ctx, 0xBFC0445C);
    }
    PSX_RESUME(0xBFC0445C)
    PSX_BLOCK(ctx, 0xBFC0445C, 2 + 1) {
        FIO_MEM(lbx(ctx, V0, T0, 0, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC044A0, 0xBFC04468);
    }
    PSX_RESUME(0xBFC04468)
    PSX_BLOCK(ctx, 0xBFC04468, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, V0) - '0');
        set(ctx, V1, reg(ctx, V1) < 10);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC04480, 0xBFC04474);
    }
    PSX_RESUME(0xBFC04474)
    PSX_BLOCK(ctx, 0xBFC04474, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) + 1);
        PSX_GOTO(ctx, 0xBFC0445C);
    }
    PSX_RESUME(0xBFC04480)
    PSX_BLOCK(ctx, 0xBFC04480, 1) {
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T0));
        PSX_GOTO(ctx, 0xBFC04484);
    }
    PSX_RESUME(0xBFC04484)
    PSX_BLOCK(ctx, 0xBFC04484, 2 + 1) {
        FIO_MEM(lbx(ctx, V0, T1, 0, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0449C, 0xBFC04490);
    }
    PSX_RESUME(0xBFC04490)
    PSX_BLOCK(ctx, 0xBFC04490, 5) {
        steps(ctx, 5);
        set(ctx, S3, reg(ctx, S3) << 4);
        set(ctx, V1, reg(ctx, V0) - '0');
        set(ctx, T2, reg(ctx, V1) < 10);
        if (reg(ctx, T2) != 0)
            set(ctx, S3, reg(ctx, S3) + reg(ctx, V1));
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_GOTO(ctx, 0xBFC04484);
    }
    PSX_RESUME(0xBFC0449C)
    PSX_BLOCK(ctx, 0xBFC0449C, 0 + 1) {
        FIO_MEM(sbx(ctx, 0xBFC0449C, ZERO, T0, 0));
        PSX_GOTO(ctx, 0xBFC044A0);
    }
    PSX_RESUME(0xBFC044A0)
    PSX_BLOCK(ctx, 0xBFC044A0, 3 + 1) {
        FIO_MEM(sw(ctx, 0xBFC044A0, S3, S2, 0));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, SP) + 0x10);
        PSX_CALL(ctx, FIND_DEVICE, 0xBFC044B0);
    }
    PSX_RESUME(0xBFC044B0)
    PSX_BLOCK(ctx, 0xBFC044B0, 3 + 1) {
        FIO_MEM(sw(ctx, 0xBFC044B0, V0, S1, 0));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) == 0 ? 0xFFFFFFFFu : reg(ctx, S0));
        PSX_GOTO(ctx, 0xBFC044CC);
    }
    // Device part too long for the buffer.
    PSX_RESUME(0xBFC044C4)
    PSX_BLOCK(ctx, 0xBFC044C4, 1 + 2) {
        FIO_MEM(sw(ctx, 0xBFC044C4, ZERO, S2, 0) && sw(ctx, 0xBFC044C8, ZERO, S1, 0));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC044CC);
    }
    PSX_RESUME(0xBFC044CC)
    PSX_BLOCK(ctx, 0xBFC044CC, 2 + 5) {
        FIO_MEM(lw(ctx, 0xBFC044CC, RA, SP, 0x40) && lw(ctx, 0xBFC044CC, S3, SP, 0x3C) &&
                lw(ctx, 0xBFC044CC, S2, SP, 0x38) && lw(ctx, 0xBFC044CC, S1, SP, 0x34) &&
                lw(ctx, 0xBFC044CC, S0, SP, 0x30));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
