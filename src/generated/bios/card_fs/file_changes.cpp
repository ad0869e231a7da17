// Delete and rename on the card device: the common start (error word 16, busy test, card
// check, search set-up), the name search, the directory change and its write-back through the
// guard, and the repair of the cache when the write-back fails.
#include "card_device.h"

namespace cardfs {

namespace {

// Frame of delete and rename: the changed-entries array at +16, saved registers from +80.
constexpr uint32_t OP_FRAME = 112;
constexpr int16_t OP_ARRAY = 16, OP_SAVED = 80;

} // namespace

// a0 = FCB, a1 = name. Result 0, or 1 with the reason in the error word. s0 = FCB, s1 = name,
// s3 = port index, s4 = unit, s5 = the file's first entry, s6 = blocks still to delete;
// t6 = chain entry, t7 = its link.
//@psx routine cardfs::delete_file 0xBFC01EEC:0x258
//@psx bios 0x1FC01EEC cardfs::delete_file
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F24
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F28
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F3C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F44
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F4C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F54
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F64
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F74
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F84
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F8C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F90
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01FB8
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01FC4
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01FD4
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02008
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC0200C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02018
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02038
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02044
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02054
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02060
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02080
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC0208C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02094
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020A0
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020B0
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020BC
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020D0
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020E8
void delete_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01EEC)
    PSX_BLOCK(ctx, 0xBFC01EEC, 1+7+1+1+1+3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - OP_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC01EEC, OP_SAVED, {S0, S1, S2, S3, S4, S5, S6}));
        CFS_MEM(sw(ctx, 0xBFC01EF0, RA, SP, OP_SAVED + 28));
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC01EF4, T0, A0, FCB_ERROR));
        CFS_MEM(lw(ctx, 0xBFC01EF8, S4, A0, FCB_UNIT));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A1));
        set(ctx, V0, reg(ctx, S4));
        PSX_BRANCH(ctx, sreg(ctx, S4) >= 0, 0xBFC01F28, 0xBFC01F24);
    }
    PSX_RESUME(0xBFC01F24)
    PSX_BLOCK(ctx, 0xBFC01F24, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S4) + 15);
        PSX_GOTO(ctx, 0xBFC01F28);
    }
    PSX_RESUME(0xBFC01F28)
    PSX_BLOCK(ctx, 0xBFC01F28, 2+1+2) {
        steps(ctx, 2);
        set(ctx, S3, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, T0, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC01F28, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC01F8C, 0xBFC01F3C);
    }
    PSX_RESUME(0xBFC01F3C)
    PSX_BLOCK(ctx, 0xBFC01F3C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC01F44);
    }
    PSX_RESUME(0xBFC01F44)
    PSX_BLOCK(ctx, 0xBFC01F44, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, CHECK, 0xBFC01F4C);
    }
    PSX_RESUME(0xBFC01F4C)
    PSX_BLOCK(ctx, 0xBFC01F4C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01F8C, 0xBFC01F54);
    }
    PSX_RESUME(0xBFC01F54)
    PSX_BLOCK(ctx, 0xBFC01F54, 1+3) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        c0_setup(ctx, C0_SEARCH_SETUP);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC01F64);
    }
    PSX_RESUME(0xBFC01F64)
    PSX_BLOCK(ctx, 0xBFC01F64, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, SEARCH, 0xBFC01F74);
    }
    PSX_RESUME(0xBFC01F74)
    PSX_BLOCK(ctx, 0xBFC01F74, 4) {
        steps(ctx, 4);
        set(ctx, AT, 0xFFFFFFFF);
        set(ctx, S5, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC01F84, 0xBFC01FB8);
    }
    PSX_RESUME(0xBFC01F84)
    PSX_BLOCK(ctx, 0xBFC01F84, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_FILE);
        CFS_MEM(sw(ctx, 0xBFC01F84, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01F8C);
    }
    PSX_RESUME(0xBFC01F8C)
    PSX_BLOCK(ctx, 0xBFC01F8C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC01F90);
    }
    PSX_RESUME(0xBFC01F90)
    PSX_BLOCK(ctx, 0xBFC01F90, 8+2) {
        CFS_MEM(load_regs(ctx, 0xBFC01F90, OP_SAVED, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + OP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC01FB8)
    PSX_BLOCK(ctx, 0xBFC01FB8, 3) {
        // The changed-entries array cleared; t1 runs over it.
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, T2, reg(ctx, SP) + OP_ARRAY + 4 * ENTRIES);
        PSX_GOTO(ctx, 0xBFC01FC4);
    }
    PSX_RESUME(0xBFC01FC4)
    PSX_BLOCK(ctx, 0xBFC01FC4, 1+3) {
        CFS_MEM(sw(ctx, 0xBFC01FC4, ZERO, T1, 0));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, T2), 0xBFC01FC4, 0xBFC01FD4);
    }
    PSX_RESUME(0xBFC01FD4)
    PSX_BLOCK(ctx, 0xBFC01FD4, 5+1+1+1+1+4) {
        // The first entry: 0xA1, mark 0x51; then size / 8,192 - 1 blocks along the chain.
        steps(ctx, 5);
        set(ctx, T0, cache_entry(reg(ctx, S3), reg(ctx, S5)));
        set(ctx, T3, STATE_DELETED_FIRST);
        CFS_MEM(sw(ctx, 0xBFC01FD4, T3, T0, ENTRY_STATE));
        steps(ctx, 1);
        set(ctx, T3, MARK_FIRST);
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY + 4 * reg(ctx, S5));
        CFS_MEM(sw(ctx, 0xBFC01FD8, T3, T1, 0) && lw(ctx, 0xBFC01FDC, T4, T0, ENTRY_SIZE));
        steps(ctx, 4);
        set(ctx, S6, static_cast<uint32_t>(blocks_of(reg(ctx, T4)) - 1));
        PSX_BRANCH(ctx, sreg(ctx, S6) <= 0, 0xBFC02080, 0xBFC02008);
    }
    PSX_RESUME(0xBFC02008)
    PSX_BLOCK(ctx, 0xBFC02008, 1) {
        lh(ctx, 0xBFC02008, T6, T0, ENTRY_LINK, true);
        PSX_GOTO(ctx, 0xBFC0200C);
    }
    PSX_RESUME(0xBFC0200C)
    PSX_BLOCK(ctx, 0xBFC0200C, 3) {
        // A link outside the directory ends the chain.
        steps(ctx, 3);
        PSX_BRANCH(ctx, !link_valid(reg(ctx, T6)), 0xBFC02080, 0xBFC02018);
    }
    PSX_RESUME(0xBFC02018)
    PSX_BLOCK(ctx, 0xBFC02018, 4+2+2) {
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), reg(ctx, T6)));
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY + 4 * reg(ctx, T6));
        lh(ctx, 0xBFC02018, T7, T0, ENTRY_LINK, true);
        CFS_MEM(lw(ctx, 0xBFC0201C, T3, T0, ENTRY_STATE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T7) != -1, 0xBFC02054, 0xBFC02038);
    }
    PSX_RESUME(0xBFC02038)
    PSX_BLOCK(ctx, 0xBFC02038, 3) {
        steps(ctx, 3);
        set(ctx, AT, STATE_LAST);
        PSX_BRANCH(ctx, reg(ctx, T3) != reg(ctx, AT), 0xBFC02080, 0xBFC02044);
    }
    PSX_RESUME(0xBFC02044)
    PSX_BLOCK(ctx, 0xBFC02044, 2+2) {
        steps(ctx, 2);
        set(ctx, T3, STATE_DELETED_LAST);
        set(ctx, T4, MARK_CHAIN);
        CFS_MEM(sw(ctx, 0xBFC02044, T3, T0, ENTRY_STATE) && sw(ctx, 0xBFC02048, T4, T1, 0));
        PSX_GOTO(ctx, 0xBFC02080);
    }
    PSX_RESUME(0xBFC02054)
    PSX_BLOCK(ctx, 0xBFC02054, 3) {
        steps(ctx, 3);
        set(ctx, AT, STATE_MIDDLE);
        PSX_BRANCH(ctx, reg(ctx, T3) != reg(ctx, AT), 0xBFC02080, 0xBFC02060);
    }
    PSX_RESUME(0xBFC02060)
    PSX_BLOCK(ctx, 0xBFC02060, 2+2+4) {
        steps(ctx, 2);
        set(ctx, T3, STATE_DELETED_MIDDLE);
        set(ctx, T4, MARK_CHAIN);
        CFS_MEM(sw(ctx, 0xBFC02060, T3, T0, ENTRY_STATE) && sw(ctx, 0xBFC02064, T4, T1, 0));
        steps(ctx, 4);
        set(ctx, S6, reg(ctx, S6) - 1);
        set(ctx, T6, reg(ctx, T7));
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC02080, 0xBFC0200C);
    }
    PSX_RESUME(0xBFC02080)
    PSX_BLOCK(ctx, 0xBFC02080, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, SP) + OP_ARRAY);
        PSX_CALL(ctx, GUARD, 0xBFC0208C);
    }
    PSX_RESUME(0xBFC0208C)
    PSX_BLOCK(ctx, 0xBFC0208C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC020A0, 0xBFC02094);
    }
    PSX_RESUME(0xBFC02094)
    PSX_BLOCK(ctx, 0xBFC02094, 1+2) {
        CFS_MEM(sw(ctx, 0xBFC02094, ZERO, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC01F90);
    }
    PSX_RESUME(0xBFC020A0)
    PSX_BLOCK(ctx, 0xBFC020A0, 4) {
        // The write-back failed: every marked entry free.
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), 0));
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, A3, 0);
        PSX_GOTO(ctx, 0xBFC020B0);
    }
    PSX_RESUME(0xBFC020B0)
    PSX_BLOCK(ctx, 0xBFC020B0, 1+2) {
        CFS_MEM(lw(ctx, 0xBFC020B0, T3, T1, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC020D0, 0xBFC020BC);
    }
    PSX_RESUME(0xBFC020BC)
    PSX_BLOCK(ctx, 0xBFC020BC, 2+3) {
        steps(ctx, 2);
        set(ctx, T3, STATE_FREE);
        set(ctx, T4, LINK_END);
        CFS_MEM(sw(ctx, 0xBFC020BC, ZERO, T0, ENTRY_SIZE) && sh(ctx, 0xBFC020C0, T4, T0, ENTRY_LINK) &&
                sw(ctx, 0xBFC020C4, T3, T0, ENTRY_STATE));
        PSX_GOTO(ctx, 0xBFC020D0);
    }
    PSX_RESUME(0xBFC020D0)
    PSX_BLOCK(ctx, 0xBFC020D0, 6) {
        steps(ctx, 6);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, T0, reg(ctx, T0) + ENTRY_BYTES);
        set(ctx, T1, reg(ctx, T1) + 4);
        set(ctx, AT, reg(ctx, A3) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC020B0, 0xBFC020E8);
    }
    PSX_RESUME(0xBFC020E8)
    PSX_BLOCK(ctx, 0xBFC020E8, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC020E8, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01F8C);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = FCB of the old path, a1 = old name, a2 = FCB of the new path (unused), a3 = new name.
// Result 0, or 1 with the reason in the error word. s0 = FCB, s1 = old name, s2 = new name,
// s3 = port index, s4 = unit, s5 = the file's entry, s6 = the name to copy back.
//@psx routine cardfs::rename_file 0xBFC023C8:0x18C
//@psx bios 0x1FC023C8 cardfs::rename_file
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02400
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02404
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02418
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02420
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02428
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02430
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02440
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02450
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0245C
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02464
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02474
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02484
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0248C
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02490
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024B8
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024C4
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024D4
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024E8
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024F8
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02500
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02518
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02524
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02530
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02538
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02544
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0254C
void rename_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC023C8)
    PSX_BLOCK(ctx, 0xBFC023C8, 1+7+1+1+1+3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - OP_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC023C8, OP_SAVED, {S0, S1, S2, S3, S4, S5, S6}));
        CFS_MEM(sw(ctx, 0xBFC023CC, RA, SP, OP_SAVED + 28));
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC023D0, T0, A0, FCB_ERROR));
        CFS_MEM(lw(ctx, 0xBFC023D4, S4, A0, FCB_UNIT));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A3));
        set(ctx, V0, reg(ctx, S4));
        PSX_BRANCH(ctx, sreg(ctx, S4) >= 0, 0xBFC02404, 0xBFC02400);
    }
    PSX_RESUME(0xBFC02400)
    PSX_BLOCK(ctx, 0xBFC02400, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S4) + 15);
        PSX_GOTO(ctx, 0xBFC02404);
    }
    PSX_RESUME(0xBFC02404)
    PSX_BLOCK(ctx, 0xBFC02404, 2+1+2) {
        steps(ctx, 2);
        set(ctx, S3, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, T0, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC02404, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC0248C, 0xBFC02418);
    }
    PSX_RESUME(0xBFC02418)
    PSX_BLOCK(ctx, 0xBFC02418, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC02420);
    }
    PSX_RESUME(0xBFC02420)
    PSX_BLOCK(ctx, 0xBFC02420, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, CHECK, 0xBFC02428);
    }
    PSX_RESUME(0xBFC02428)
    PSX_BLOCK(ctx, 0xBFC02428, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0248C, 0xBFC02430);
    }
    PSX_RESUME(0xBFC02430)
    PSX_BLOCK(ctx, 0xBFC02430, 1+3) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        c0_setup(ctx, C0_SEARCH_SETUP);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC02440);
    }
    PSX_RESUME(0xBFC02440)
    PSX_BLOCK(ctx, 0xBFC02440, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, SEARCH, 0xBFC02450);
    }
    PSX_RESUME(0xBFC02450)
    PSX_BLOCK(ctx, 0xBFC02450, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0xBFC0245C, 0xBFC02464);
    }
    PSX_RESUME(0xBFC0245C)
    PSX_BLOCK(ctx, 0xBFC0245C, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_EXISTS);
        CFS_MEM(sw(ctx, 0xBFC0245C, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC0248C);
    }
    PSX_RESUME(0xBFC02464)
    PSX_BLOCK(ctx, 0xBFC02464, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, SEARCH, 0xBFC02474);
    }
    PSX_RESUME(0xBFC02474)
    PSX_BLOCK(ctx, 0xBFC02474, 4) {
        steps(ctx, 4);
        set(ctx, AT, 0xFFFFFFFF);
        set(ctx, S5, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC02484, 0xBFC024B8);
    }
    PSX_RESUME(0xBFC02484)
    PSX_BLOCK(ctx, 0xBFC02484, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_FILE);
        CFS_MEM(sw(ctx, 0xBFC02484, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC0248C);
    }
    PSX_RESUME(0xBFC0248C)
    PSX_BLOCK(ctx, 0xBFC0248C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC02490);
    }
    PSX_RESUME(0xBFC02490)
    PSX_BLOCK(ctx, 0xBFC02490, 8+2) {
        CFS_MEM(load_regs(ctx, 0xBFC02490, OP_SAVED, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + OP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC024B8)
    PSX_BLOCK(ctx, 0xBFC024B8, 3) {
        // The changed-entries array cleared; t1 runs over it.
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, T2, reg(ctx, SP) + OP_ARRAY + 4 * ENTRIES);
        PSX_GOTO(ctx, 0xBFC024C4);
    }
    PSX_RESUME(0xBFC024C4)
    PSX_BLOCK(ctx, 0xBFC024C4, 1+3) {
        CFS_MEM(sw(ctx, 0xBFC024C4, ZERO, T1, 0));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, T2), 0xBFC024C4, 0xBFC024D4);
    }
    PSX_RESUME(0xBFC024D4)
    PSX_BLOCK(ctx, 0xBFC024D4, 4+1) {
        steps(ctx, 4);
        set(ctx, T3, MARK_FIRST);
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY + 4 * reg(ctx, S5));
        set(ctx, S6, reg(ctx, S2));
        CFS_MEM(sw(ctx, 0xBFC024D4, T3, T1, 0));
        PSX_GOTO(ctx, 0xBFC024E8);
    }
    PSX_RESUME(0xBFC024E8)
    PSX_BLOCK(ctx, 0xBFC024E8, 4) {
        // The name in s6 with its zero into the entry's name field, never past the entry's end.
        steps(ctx, 4);
        set(ctx, T9, cache_entry(reg(ctx, S3), reg(ctx, S5)) + ENTRY_NAME);
        set(ctx, T7, cache_entry(reg(ctx, S3), reg(ctx, S5)) + ENTRY_BYTES);
        set(ctx, T8, reg(ctx, S6));
        PSX_GOTO(ctx, 0xBFC024F8);
    }
    PSX_RESUME(0xBFC024F8)
    PSX_BLOCK(ctx, 0xBFC024F8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T9) == reg(ctx, T7), 0xBFC02518, 0xBFC02500);
    }
    PSX_RESUME(0xBFC02500)
    PSX_BLOCK(ctx, 0xBFC02500, 2+4) {
        lb(ctx, T3, T8, 0, true);
        sb(ctx, 0xBFC02500, T3, T9, 0);
        steps(ctx, 4);
        set(ctx, T8, reg(ctx, T8) + 1);
        set(ctx, T9, reg(ctx, T9) + 1);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0xBFC024F8, 0xBFC02518);
    }
    PSX_RESUME(0xBFC02518)
    PSX_BLOCK(ctx, 0xBFC02518, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, S6) != reg(ctx, S2), 0xBFC0254C, 0xBFC02524);
    }
    PSX_RESUME(0xBFC02524)
    PSX_BLOCK(ctx, 0xBFC02524, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, SP) + OP_ARRAY);
        PSX_CALL(ctx, GUARD, 0xBFC02530);
    }
    PSX_RESUME(0xBFC02530)
    PSX_BLOCK(ctx, 0xBFC02530, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC02544, 0xBFC02538);
    }
    PSX_RESUME(0xBFC02538)
    PSX_BLOCK(ctx, 0xBFC02538, 1+2) {
        CFS_MEM(sw(ctx, 0xBFC02538, ZERO, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC02490);
    }
    PSX_RESUME(0xBFC02544)
    PSX_BLOCK(ctx, 0xBFC02544, 2) {
        // The write-back failed: the old name back.
        steps(ctx, 2);
        set(ctx, S6, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC024E8);
    }
    PSX_RESUME(0xBFC0254C)
    PSX_BLOCK(ctx, 0xBFC0254C, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC0254C, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC0248C);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
