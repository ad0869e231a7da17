// Operations that take a path: open, the search pair, the whole-unit, one-name and two-name
// operations. Each takes a free block, splits the path into slot, unit and file-name part
// (the split writes slot and unit into two words of the caller's frame) and calls the device.
#include "fileio.h"

namespace fio {

// a0 = path, a1 = value for the device. Result: search_first's, or 0 on a layer error.
// The block is taken once and kept in the search block word.
//@psx routine fio::search_start 0xBFC03F00:0xB0
//@psx bios 0x1FC03F00 fio::search_start
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F2C
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F34
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F38
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F4C
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F58
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F74
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F84
//@psx cont fio::search_start 0x1FC03F00 0xBFC03F94
void search_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03F00)
    PSX_BLOCK(ctx, 0xBFC03F00, 5 + 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x30);
        FIO_MEM(save_regs(ctx, 0xBFC03F04, 0x18, {S0, S1, S2, RA}));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S2, reg(ctx, A1));
        FIO_MEM(lw(ctx, 0xBFC03F1C, S0, ZERO, SEARCH_BLOCK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0xBFC03F38, 0xBFC03F2C);
    }
    PSX_RESUME(0xBFC03F2C)
    PSX_BLOCK(ctx, 0xBFC03F2C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREE_BLOCK, 0xBFC03F34);
    }
    PSX_RESUME(0xBFC03F34)
    PSX_BLOCK(ctx, 0xBFC03F34, 3 + 1) {
        FIO_MEM(sw(ctx, 0xBFC03F34, V0, ZERO, SEARCH_BLOCK));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC03F94, 0xBFC03F38);
    }
    PSX_RESUME(0xBFC03F38)
    PSX_BLOCK(ctx, 0xBFC03F38, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, reg(ctx, SP) + 0x14);
        PSX_CALL(ctx, SPLIT_PATH, 0xBFC03F4C);
    }
    PSX_RESUME(0xBFC03F4C)
    PSX_BLOCK(ctx, 0xBFC03F4C, 3) {
        steps(ctx, 3);
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC03F84, 0xBFC03F58);
    }
    PSX_RESUME(0xBFC03F58)
    PSX_BLOCK(ctx, 0xBFC03F58, 6 + 5) {
        FIO_MEM(lw(ctx, 0xBFC03F58, T1, SP, 0x14) && lw(ctx, 0xBFC03F5C, T0, SP, 0x10) &&
                sw(ctx, 0xBFC03F60, T1, S0, FCB_UNIT) && sw(ctx, 0xBFC03F64, T0, S0, FCB_DEVICE) &&
                lw(ctx, 0xBFC03F68, T2, T0, DEV_SEARCH_FIRST));
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, V0));
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, reg(ctx, T2), 0xBFC03F74);
    }
    PSX_RESUME(0xBFC03F74)
    PSX_BLOCK(ctx, 0xBFC03F74, 2 + 4) {
        FIO_MEM(load_regs(ctx, 0xBFC03F74, 0x18, {S0, S1, S2, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC03F84)
    PSX_BLOCK(ctx, 0xBFC03F84, 3 + 2) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_DEVICE);
        FIO_MEM(sw(ctx, 0xBFC03F88, T0, ZERO, LAST_ERROR) && sw(ctx, 0xBFC03F8C, ZERO, S0, FCB_MODE));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC03F74);
    }
    PSX_RESUME(0xBFC03F94)
    PSX_BLOCK(ctx, 0xBFC03F94, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_BLOCK);
        FIO_MEM(sw(ctx, 0xBFC03F98, T0, ZERO, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC03F74);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = value for the device. Tail call of the search block's search_next, nothing checked:
// before any search start the block is 0 and its slot comes from the word at 0x1C.
//@psx routine fio::search_next 0xBFC03FB0:0x24
//@psx bios 0x1FC03FB0 fio::search_next
void search_next(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03FB0)
    PSX_BLOCK(ctx, 0xBFC03FB0, 4 + 3) {
        FIO_MEM(lw(ctx, 0xBFC03FB0, V0, ZERO, SEARCH_BLOCK));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, A0));
        FIO_MEM(lw(ctx, 0xBFC03FB8, V1, V0, FCB_DEVICE));
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, V0));
        FIO_MEM(lw(ctx, 0xBFC03FC0, T0, V1, DEV_SEARCH_NEXT));
        steps(ctx, 2);
        PSX_JUMP(ctx, reg(ctx, T0));
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = path; only its device part matters. Result 1 done, 0 failed.
//@psx routine fio::unit_operation 0xBFC03FD4:0xAC
//@psx bios 0x1FC03FD4 fio::unit_operation
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC03FF0
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC03FFC
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC04010
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC0401C
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC0403C
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC04044
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC0404C
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC04054
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC04064
//@psx cont fio::unit_operation 0x1FC03FD4 0xBFC04070
void unit_operation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03FD4)
    PSX_BLOCK(ctx, 0xBFC03FD4, 4 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC03FD8, 0x18, {S0, S1, RA}));
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, A0));
        PSX_CALL(ctx, FREE_BLOCK, 0xBFC03FF0);
    }
    PSX_RESUME(0xBFC03FF0)
    PSX_BLOCK(ctx, 0xBFC03FF0, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04064, 0xBFC03FFC);
    }
    PSX_RESUME(0xBFC03FFC)
    PSX_BLOCK(ctx, 0xBFC03FFC, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, reg(ctx, SP) + 0x14);
        PSX_CALL(ctx, SPLIT_PATH, 0xBFC04010);
    }
    PSX_RESUME(0xBFC04010)
    PSX_BLOCK(ctx, 0xBFC04010, 3) {
        steps(ctx, 3);
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC04054, 0xBFC0401C);
    }
    PSX_RESUME(0xBFC0401C)
    PSX_BLOCK(ctx, 0xBFC0401C, 3 + 5) {
        FIO_MEM(lw(ctx, 0xBFC0401C, T1, SP, 0x14) && lw(ctx, 0xBFC04020, T0, SP, 0x10) &&
                sw(ctx, 0xBFC04024, T1, S0, FCB_UNIT) && sw(ctx, 0xBFC04028, T0, S0, FCB_DEVICE) &&
                lw(ctx, 0xBFC0402C, T2, T0, DEV_UNIT_OPERATION));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, T2), 0xBFC0403C);
    }
    PSX_RESUME(0xBFC0403C)
    PSX_BLOCK(ctx, 0xBFC0403C, 2 + 1) {
        FIO_MEM(sw(ctx, 0xBFC0403C, ZERO, S0, FCB_MODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0404C, 0xBFC04044);
    }
    PSX_RESUME(0xBFC04044)
    PSX_BLOCK(ctx, 0xBFC04044, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC04070);
    }
    PSX_RESUME(0xBFC0404C)
    PSX_BLOCK(ctx, 0xBFC0404C, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC0404C, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC04050, T0, ZERO, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC04070);
    }
    PSX_RESUME(0xBFC04054)
    PSX_BLOCK(ctx, 0xBFC04054, 3 + 2) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_DEVICE);
        FIO_MEM(sw(ctx, 0xBFC04058, T0, ZERO, LAST_ERROR) && sw(ctx, 0xBFC0405C, ZERO, S0, FCB_MODE));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC04070);
    }
    PSX_RESUME(0xBFC04064)
    PSX_BLOCK(ctx, 0xBFC04064, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_BLOCK);
        FIO_MEM(sw(ctx, 0xBFC04068, T0, ZERO, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC04070);
    }
    PSX_RESUME(0xBFC04070)
    PSX_BLOCK(ctx, 0xBFC04070, 2 + 3) {
        FIO_MEM(load_regs(ctx, 0xBFC04070, 0x18, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = path, a1 = mode. Result: the descriptor, or -1.
//@psx routine fio::open_file 0xBFC046C0:0xD0
//@psx bios 0x1FC046C0 fio::open_file
//@psx cont fio::open_file 0x1FC046C0 0xBFC046E4
//@psx cont fio::open_file 0x1FC046C0 0xBFC046F0
//@psx cont fio::open_file 0x1FC046C0 0xBFC04704
//@psx cont fio::open_file 0x1FC046C0 0xBFC04710
//@psx cont fio::open_file 0x1FC046C0 0xBFC04744
//@psx cont fio::open_file 0x1FC046C0 0xBFC0474C
//@psx cont fio::open_file 0x1FC046C0 0xBFC04754
//@psx cont fio::open_file 0x1FC046C0 0xBFC04764
//@psx cont fio::open_file 0x1FC046C0 0xBFC04774
//@psx cont fio::open_file 0x1FC046C0 0xBFC04780
void open_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC046C0)
    PSX_BLOCK(ctx, 0xBFC046C0, 5 + 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x30);
        FIO_MEM(save_regs(ctx, 0xBFC046C4, 0x18, {S0, S1, S2, RA}));
        steps(ctx, 4);
        set(ctx, S1, reg(ctx, A0));
        set(ctx, S2, reg(ctx, A1));
        PSX_CALL(ctx, FREE_BLOCK, 0xBFC046E4);
    }
    PSX_RESUME(0xBFC046E4)
    PSX_BLOCK(ctx, 0xBFC046E4, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC04774, 0xBFC046F0);
    }
    PSX_RESUME(0xBFC046F0)
    PSX_BLOCK(ctx, 0xBFC046F0, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, reg(ctx, SP) + 0x14);
        PSX_CALL(ctx, SPLIT_PATH, 0xBFC04704);
    }
    PSX_RESUME(0xBFC04704)
    PSX_BLOCK(ctx, 0xBFC04704, 3) {
        steps(ctx, 3);
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC04764, 0xBFC04710);
    }
    PSX_RESUME(0xBFC04710)
    PSX_BLOCK(ctx, 0xBFC04710, 5 + 8) {
        FIO_MEM(lw(ctx, 0xBFC04710, T0, SP, 0x10) && lw(ctx, 0xBFC04714, T1, SP, 0x14) &&
                sw(ctx, 0xBFC04718, S2, S0, FCB_MODE) && sw(ctx, 0xBFC0471C, T1, S0, FCB_UNIT) &&
                sw(ctx, 0xBFC04720, T0, S0, FCB_DEVICE) && lw(ctx, 0xBFC04724, T2, T0, DEV_FLAGS) &&
                sw(ctx, 0xBFC04728, T2, S0, FCB_DEVICE_FLAGS) && lw(ctx, 0xBFC0472C, T3, T0, DEV_OPEN));
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, V0));
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, reg(ctx, T3), 0xBFC04744);
    }
    PSX_RESUME(0xBFC04744)
    PSX_BLOCK(ctx, 0xBFC04744, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC04754, 0xBFC0474C);
    }
    PSX_RESUME(0xBFC0474C)
    PSX_BLOCK(ctx, 0xBFC0474C, 0 + 2) {
        FIO_MEM(sw(ctx, 0xBFC0474C, ZERO, S0, FCB_POSITION) && lw(ctx, 0xBFC04750, V0, S0, FCB_DESCRIPTOR));
        PSX_GOTO(ctx, 0xBFC04780);
    }
    PSX_RESUME(0xBFC04754)
    PSX_BLOCK(ctx, 0xBFC04754, 1 + 3) {
        FIO_MEM(lw(ctx, 0xBFC04754, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC04758, T0, ZERO, LAST_ERROR) &&
                sw(ctx, 0xBFC0475C, ZERO, S0, FCB_MODE));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04780);
    }
    PSX_RESUME(0xBFC04764)
    PSX_BLOCK(ctx, 0xBFC04764, 2 + 2) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_DEVICE);
        FIO_MEM(sw(ctx, 0xBFC04768, T0, ZERO, LAST_ERROR) && sw(ctx, 0xBFC0476C, ZERO, S0, FCB_MODE));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04780);
    }
    PSX_RESUME(0xBFC04774)
    PSX_BLOCK(ctx, 0xBFC04774, 2 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_BLOCK);
        FIO_MEM(sw(ctx, 0xBFC04778, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC04780);
    }
    PSX_RESUME(0xBFC04780)
    PSX_BLOCK(ctx, 0xBFC04780, 2 + 4) {
        FIO_MEM(load_regs(ctx, 0xBFC04780, 0x18, {S0, S1, S2, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = first path, a1 = second path. Result 1 done, 0 failed. The two free-block searches
// claim nothing in between, so the two blocks are normally one.
// Frame: slot 1, unit 1, slot 2, unit 2 at sp + 0x10; s0 block 1, s1 block 2, s2 and s3 the
// paths, s4 the first file-name part.
//@psx routine fio::two_name_operation 0xBFC04FA4:0x138
//@psx bios 0x1FC04FA4 fio::two_name_operation
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC04FCC
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC04FD8
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC04FE0
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC04FEC
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC05000
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC0500C
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC05024
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC05034
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC05040
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC05078
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC05080
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC0508C
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC05090
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC0509C
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC050AC
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC050BC
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC050D0
//@psx cont fio::two_name_operation 0x1FC04FA4 0xBFC050D4
void two_name_operation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC04FA4)
    PSX_BLOCK(ctx, 0xBFC04FA4, 5 + 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x40);
        FIO_MEM(save_regs(ctx, 0xBFC04FA8, 0x20, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 4);
        set(ctx, S2, reg(ctx, A0));
        set(ctx, S3, reg(ctx, A1));
        PSX_CALL(ctx, FREE_BLOCK, 0xBFC04FCC);
    }
    PSX_RESUME(0xBFC04FCC)
    PSX_BLOCK(ctx, 0xBFC04FCC, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC050D0, 0xBFC04FD8);
    }
    PSX_RESUME(0xBFC04FD8)
    PSX_BLOCK(ctx, 0xBFC04FD8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREE_BLOCK, 0xBFC04FE0);
    }
    PSX_RESUME(0xBFC04FE0)
    PSX_BLOCK(ctx, 0xBFC04FE0, 3) {
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC050BC, 0xBFC04FEC);
    }
    PSX_RESUME(0xBFC04FEC)
    PSX_BLOCK(ctx, 0xBFC04FEC, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, reg(ctx, SP) + 0x14);
        PSX_CALL(ctx, SPLIT_PATH, 0xBFC05000);
    }
    PSX_RESUME(0xBFC05000)
    PSX_BLOCK(ctx, 0xBFC05000, 3) {
        steps(ctx, 3);
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC050AC, 0xBFC0500C);
    }
    PSX_RESUME(0xBFC0500C)
    PSX_BLOCK(ctx, 0xBFC0500C, 6) {
        steps(ctx, 6);
        set(ctx, S4, reg(ctx, V0));
        set(ctx, A0, reg(ctx, S3));
        set(ctx, A1, reg(ctx, SP) + 0x18);
        set(ctx, A2, reg(ctx, SP) + 0x1C);
        PSX_CALL(ctx, SPLIT_PATH, 0xBFC05024);
    }
    PSX_RESUME(0xBFC05024)
    PSX_BLOCK(ctx, 0xBFC05024, 2 + 2) {
        FIO_MEM(lw(ctx, 0xBFC05024, T0, SP, 0x14) && lw(ctx, 0xBFC05028, T1, SP, 0x1C));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC0509C, 0xBFC05034);
    }
    PSX_RESUME(0xBFC05034)
    PSX_BLOCK(ctx, 0xBFC05034, 3) {
        steps(ctx, 3);
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC050AC, 0xBFC05040);
    }
    PSX_RESUME(0xBFC05040)
    PSX_BLOCK(ctx, 0xBFC05040, 6 + 8) {
        FIO_MEM(lw(ctx, 0xBFC05040, T0, SP, 0x14) && lw(ctx, 0xBFC05044, T1, SP, 0x10) &&
                lw(ctx, 0xBFC05048, T2, SP, 0x18) && sw(ctx, 0xBFC0504C, T0, S0, FCB_UNIT) &&
                sw(ctx, 0xBFC05050, T1, S0, FCB_DEVICE) && sw(ctx, 0xBFC05054, T0, S1, FCB_UNIT) &&
                sw(ctx, 0xBFC05058, T2, S1, FCB_DEVICE) && lw(ctx, 0xBFC0505C, T3, T1, DEV_TWO_NAME_OPERATION));
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S4));
        set(ctx, A2, reg(ctx, S1));
        set(ctx, A3, reg(ctx, V0));
        PSX_CALL(ctx, reg(ctx, T3), 0xBFC05078);
    }
    PSX_RESUME(0xBFC05078)
    PSX_BLOCK(ctx, 0xBFC05078, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0508C, 0xBFC05080);
    }
    PSX_RESUME(0xBFC05080)
    PSX_BLOCK(ctx, 0xBFC05080, 1 + 2) {
        FIO_MEM(lw(ctx, 0xBFC05080, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC05084, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC05090);
    }
    PSX_RESUME(0xBFC0508C)
    PSX_BLOCK(ctx, 0xBFC0508C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC05090);
    }
    // Both blocks given back, then the epilogue.
    PSX_RESUME(0xBFC05090)
    PSX_BLOCK(ctx, 0xBFC05090, 2 + 8) {
        FIO_MEM(sw(ctx, 0xBFC05090, ZERO, S0, FCB_MODE) && sw(ctx, 0xBFC05094, ZERO, S1, FCB_MODE) &&
                load_regs(ctx, 0xBFC05098, 0x20, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x40);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0509C)
    PSX_BLOCK(ctx, 0xBFC0509C, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_CROSS_UNIT);
        FIO_MEM(sw(ctx, 0xBFC050A0, T0, ZERO, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC05090);
    }
    PSX_RESUME(0xBFC050AC)
    PSX_BLOCK(ctx, 0xBFC050AC, 3 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_DEVICE);
        FIO_MEM(sw(ctx, 0xBFC050B0, T0, ZERO, LAST_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC05090);
    }
    // The second block failed: only the first is given back.
    PSX_RESUME(0xBFC050BC)
    PSX_BLOCK(ctx, 0xBFC050BC, 3 + 2) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_BLOCK);
        FIO_MEM(sw(ctx, 0xBFC050C0, T0, ZERO, LAST_ERROR) && sw(ctx, 0xBFC050C4, ZERO, S0, FCB_MODE));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC050D4);
    }
    PSX_RESUME(0xBFC050D0)
    PSX_BLOCK(ctx, 0xBFC050D0, 2 + 1) {
        steps(ctx, 2);
        set(ctx, T0, ERR_NO_BLOCK);
        FIO_MEM(sw(ctx, 0xBFC050D0, T0, ZERO, LAST_ERROR));
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC050D4);
    }
    PSX_RESUME(0xBFC050D4)
    PSX_BLOCK(ctx, 0xBFC050D4, 1 + 6) {
        FIO_MEM(load_regs(ctx, 0xBFC050D4, 0x20, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = path. Result 1 done, 0 failed.
//@psx routine fio::name_operation 0xBFC050DC:0xAC
//@psx bios 0x1FC050DC fio::name_operation
//@psx cont fio::name_operation 0x1FC050DC 0xBFC050F8
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05104
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05118
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05124
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05148
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05150
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05154
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05160
//@psx cont fio::name_operation 0x1FC050DC 0xBFC05170
//@psx cont fio::name_operation 0x1FC050DC 0xBFC0517C
void name_operation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC050DC)
    PSX_BLOCK(ctx, 0xBFC050DC, 4 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 0x28);
        FIO_MEM(save_regs(ctx, 0xBFC050E0, 0x18, {S0, S1, RA}));
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, A0));
        PSX_CALL(ctx, FREE_BLOCK, 0xBFC050F8);
    }
    PSX_RESUME(0xBFC050F8)
    PSX_BLOCK(ctx, 0xBFC050F8, 3) {
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC05170, 0xBFC05104);
    }
    PSX_RESUME(0xBFC05104)
    PSX_BLOCK(ctx, 0xBFC05104, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, SP) + 0x10);
        set(ctx, A2, reg(ctx, SP) + 0x14);
        PSX_CALL(ctx, SPLIT_PATH, 0xBFC05118);
    }
    PSX_RESUME(0xBFC05118)
    PSX_BLOCK(ctx, 0xBFC05118, 3) {
        steps(ctx, 3);
        set(ctx, V1, 0xFFFFFFFFu);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC05160, 0xBFC05124);
    }
    PSX_RESUME(0xBFC05124)
    PSX_BLOCK(ctx, 0xBFC05124, 4 + 5) {
        FIO_MEM(lw(ctx, 0xBFC05124, T1, SP, 0x14) && lw(ctx, 0xBFC05128, T0, SP, 0x10) &&
                sw(ctx, 0xBFC0512C, T1, S0, FCB_UNIT) && sw(ctx, 0xBFC05130, T0, S0, FCB_DEVICE) &&
                lw(ctx, 0xBFC05134, T2, T0, DEV_NAME_OPERATION));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, V0));
        PSX_CALL(ctx, reg(ctx, T2), 0xBFC05148);
    }
    PSX_RESUME(0xBFC05148)
    PSX_BLOCK(ctx, 0xBFC05148, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC05154, 0xBFC05150);
    }
    PSX_RESUME(0xBFC05150)
    PSX_BLOCK(ctx, 0xBFC05150, 1 + 1) {
        FIO_MEM(sw(ctx, 0xBFC05150, ZERO, S0, FCB_MODE));
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC0517C);
    }
    PSX_RESUME(0xBFC05154)
    PSX_BLOCK(ctx, 0xBFC05154, 1 + 3) {
        FIO_MEM(lw(ctx, 0xBFC05154, T0, S0, FCB_ERROR) && sw(ctx, 0xBFC05158, T0, ZERO, LAST_ERROR) &&
                sw(ctx, 0xBFC0515C, ZERO, S0, FCB_MODE));
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC0517C);
    }
    PSX_RESUME(0xBFC05160)
    PSX_BLOCK(ctx, 0xBFC05160, 3 + 2) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_DEVICE);
        FIO_MEM(sw(ctx, 0xBFC05164, T0, ZERO, LAST_ERROR) && sw(ctx, 0xBFC05168, ZERO, S0, FCB_MODE));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC0517C);
    }
    PSX_RESUME(0xBFC05170)
    PSX_BLOCK(ctx, 0xBFC05170, 2 + 1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_BLOCK);
        FIO_MEM(sw(ctx, 0xBFC05174, T0, ZERO, LAST_ERROR));
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC0517C);
    }
    PSX_RESUME(0xBFC0517C)
    PSX_BLOCK(ctx, 0xBFC0517C, 2 + 3) {
        FIO_MEM(load_regs(ctx, 0xBFC0517C, 0x18, {S0, S1, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace fio
