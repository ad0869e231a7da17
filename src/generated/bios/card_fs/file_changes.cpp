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
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F28
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F2C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F40
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F48
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F50
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F58
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F68
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F78
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F88
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F90
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01F94
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01FBC
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01FC8
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC01FD8
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC0200C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02010
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC0201C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC0203C
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02048
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02058
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02064
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02084
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02090
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC02098
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020A4
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020B4
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020C0
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020D4
//@psx cont cardfs::delete_file 0x1FC01EEC 0xBFC020EC
void delete_file(CPUState* ctx)
#define NEWNAME A1
{
    PSX_ROUTINE(ctx, 0x1FC01EEC)
    PSX_BLOCK(ctx, 0xBFC01EEC, 1+7+1+1+1+1+3) {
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
        PSX_BRANCH(ctx, sreg(ctx, S4) >= 0, 0xBFC01F2C, 0xBFC01F28);
    }
    PSX_RESUME(0xBFC01F28)
    PSX_BLOCK(ctx, 0xBFC01F28, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S4) + 15);
        PSX_GOTO(ctx, 0xBFC01F2C);
    }
    PSX_RESUME(0xBFC01F2C)
    PSX_BLOCK(ctx, 0xBFC01F2C, 2+1+2) {
        steps(ctx, 2);
        set(ctx, S3, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, T0, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC01F2C, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC01F90, 0xBFC01F40);
    }
    PSX_RESUME(0xBFC01F40)
    PSX_BLOCK(ctx, 0xBFC01F40, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC01F48);
    }
    PSX_RESUME(0xBFC01F48)
    PSX_BLOCK(ctx, 0xBFC01F48, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, CHECK, 0xBFC01F50);
    }
    PSX_RESUME(0xBFC01F50)
    PSX_BLOCK(ctx, 0xBFC01F50, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01F90, 0xBFC01F58);
    }
    PSX_RESUME(0xBFC01F58)
    PSX_BLOCK(ctx, 0xBFC01F58, 1+3) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        c0_setup(ctx, C0_SEARCH_SETUP);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC01F68);
    }
    PSX_RESUME(0xBFC01F68)
    PSX_BLOCK(ctx, 0xBFC01F68, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, SEARCH, 0xBFC01F78);
    }
    PSX_RESUME(0xBFC01F78)
    PSX_BLOCK(ctx, 0xBFC01F78, 4) {
        steps(ctx, 4);
        set(ctx, AT, 0xFFFFFFFF);
        set(ctx, S5, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC01F88, 0xBFC01FBC);
    }
    PSX_RESUME(0xBFC01F88)
    PSX_BLOCK(ctx, 0xBFC01F88, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_FILE);
        CFS_MEM(sw(ctx, 0xBFC01F88, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01F90);
    }
    PSX_RESUME(0xBFC01F90)
    PSX_BLOCK(ctx, 0xBFC01F90, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC01F94);
    }
    PSX_RESUME(0xBFC01F94)
    PSX_BLOCK(ctx, 0xBFC01F94, 8+2) {
        CFS_MEM(load_regs(ctx, 0xBFC01F94, OP_SAVED, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + OP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC01FBC)
    PSX_BLOCK(ctx, 0xBFC01FBC, 3) {
        // The changed-entries array cleared; t1 runs over it.
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, T2, reg(ctx, SP) + OP_ARRAY + 4 * ENTRIES);
        PSX_GOTO(ctx, 0xBFC01FC8);
    }
    PSX_RESUME(0xBFC01FC8)
    PSX_BLOCK(ctx, 0xBFC01FC8, 1+3) {
        CFS_MEM(sw(ctx, 0xBFC01FC8, ZERO, T1, 0));
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, T2), 0xBFC01FC8, 0xBFC01FD8);
    }
    PSX_RESUME(0xBFC01FD8)
    PSX_BLOCK(ctx, 0xBFC01FD8, 5+1+1+1+1+4) {
        // The first entry: 0xA1, mark 0x51; then size / 8,192 - 1 blocks along the chain.
        steps(ctx, 5);
        set(ctx, T0, cache_entry(reg(ctx, S3), reg(ctx, S5)));
        set(ctx, T3, STATE_DELETED_FIRST);
        CFS_MEM(sw(ctx, 0xBFC01FD8, T3, T0, ENTRY_STATE));
        steps(ctx, 1);
        set(ctx, T3, MARK_FIRST);
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY + 4 * reg(ctx, S5));
        CFS_MEM(sw(ctx, 0xBFC01FDC, T3, T1, 0) && lw(ctx, 0xBFC01FE0, T4, T0, ENTRY_SIZE));
        steps(ctx, 4);
        set(ctx, S6, static_cast<uint32_t>(blocks_of(reg(ctx, T4)) - 1));
        PSX_BRANCH(ctx, sreg(ctx, S6) <= 0, 0xBFC02084, 0xBFC0200C);
    }
    PSX_RESUME(0xBFC0200C)
    PSX_BLOCK(ctx, 0xBFC0200C, 1) {
        lh(ctx, 0xBFC0200C, T6, T0, ENTRY_LINK, true);
        PSX_GOTO(ctx, 0xBFC02010);
    }
    PSX_RESUME(0xBFC02010)
    PSX_BLOCK(ctx, 0xBFC02010, 3) {
        // A link outside the directory ends the chain.
        steps(ctx, 3);
        PSX_BRANCH(ctx, !link_valid(reg(ctx, T6)), 0xBFC02084, 0xBFC0201C);
    }
    PSX_RESUME(0xBFC0201C)
    PSX_BLOCK(ctx, 0xBFC0201C, 4+2+2) {
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), reg(ctx, T6)));
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY + 4 * reg(ctx, T6));
        lh(ctx, 0xBFC0201C, T7, T0, ENTRY_LINK, true);
        CFS_MEM(lw(ctx, 0xBFC02020, T3, T0, ENTRY_STATE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T7) != -1, 0xBFC02058, 0xBFC0203C);
    }
    PSX_RESUME(0xBFC0203C)
    PSX_BLOCK(ctx, 0xBFC0203C, 3) {
        steps(ctx, 3);
        set(ctx, AT, STATE_LAST);
        PSX_BRANCH(ctx, reg(ctx, T3) != reg(ctx, AT), 0xBFC02084, 0xBFC02048);
    }
    PSX_RESUME(0xBFC02048)
    PSX_BLOCK(ctx, 0xBFC02048, 2+2) {
        steps(ctx, 2);
        set(ctx, T3, STATE_DELETED_LAST);
        set(ctx, T4, MARK_CHAIN);
        CFS_MEM(sw(ctx, 0xBFC02048, T3, T0, ENTRY_STATE) && sw(ctx, 0xBFC0204C, T4, T1, 0));
        PSX_GOTO(ctx, 0xBFC02084);
    }
    PSX_RESUME(0xBFC02058)
    PSX_BLOCK(ctx, 0xBFC02058, 3) {
        steps(ctx, 3);
        set(ctx, AT, STATE_MIDDLE);
        PSX_BRANCH(ctx, reg(ctx, T3) != reg(ctx, AT), 0xBFC02084, 0xBFC02064);
    }
    PSX_RESUME(0xBFC02064)
    PSX_BLOCK(ctx, 0xBFC02064, 2+2+4) {
        steps(ctx, 2);
        set(ctx, T3, STATE_DELETED_MIDDLE);
        set(ctx, T4, MARK_CHAIN);
        CFS_MEM(sw(ctx, 0xBFC02064, T3, T0, ENTRY_STATE) && sw(ctx, 0xBFC02068, T4, T1, 0));
        steps(ctx, 4);
        set(ctx, S6, reg(ctx, S6) - 1);
        set(ctx, T6, reg(ctx, T7));
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC02084, 0xBFC02010);
    }
    PSX_RESUME(0xBFC02084)
    PSX_BLOCK(ctx, 0xBFC02084, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, SP) + OP_ARRAY);
        PSX_CALL(ctx, GUARD, 0xBFC02090);
    }
    PSX_RESUME(0xBFC02090)
    PSX_BLOCK(ctx, 0xBFC02090, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC020A4, 0xBFC02098);
    }
    PSX_RESUME(0xBFC02098)
    PSX_BLOCK(ctx, 0xBFC02098, 1+2) {
        CFS_MEM(sw(ctx, 0xBFC02098, ZERO, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC01F94);
    }
    PSX_RESUME(0xBFC020A4)
    PSX_BLOCK(ctx, 0xBFC020A4, 4) {
        // The write-back failed: every marked entry free.
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), 0));
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, A3, 0);
        PSX_GOTO(ctx, 0xBFC020B4);
    }
    PSX_RESUME(0xBFC020B4)
    PSX_BLOCK(ctx, 0xBFC020B4, 1+2) {
        CFS_MEM(lw(ctx, 0xBFC020B4, T3, T1, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC020D4, 0xBFC020C0);
    }
    PSX_RESUME(0xBFC020C0)
    PSX_BLOCK(ctx, 0xBFC020C0, 2+3) {
        steps(ctx, 2);
        set(ctx, T3, STATE_FREE);
        set(ctx, T4, LINK_END);
        CFS_MEM(sw(ctx, 0xBFC020C0, ZERO, T0, ENTRY_SIZE) && sh(ctx, 0xBFC020C4, T4, T0, ENTRY_LINK) &&
                sw(ctx, 0xBFC020C8, T3, T0, ENTRY_STATE));
        PSX_GOTO(ctx, 0xBFC020D4);
    }
    PSX_RESUME(0xBFC020D4)
    PSX_BLOCK(ctx, 0xBFC020D4, 6) {
        steps(ctx, 6);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, T0, reg(ctx, T0) + ENTRY_BYTES);
        set(ctx, T1, reg(ctx, T1) + 4);
        set(ctx, AT, reg(ctx, A3) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC020B4, 0xBFC020EC);
    }
    PSX_RESUME(0xBFC020EC)
    PSX_BLOCK(ctx, 0xBFC020EC, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC020EC, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01F90);
    }
    PSX_ROUTINE_END(ctx)
}
#undef NEWNAME

// a0 = FCB of the old path, a1 = old name, a2 = FCB of the new path (unused), a3 = new name.
// Result 0, or 1 with the reason in the error word. s0 = FCB, s1 = old name, s2 = new name,
// s3 = port index, s4 = unit, s5 = the file's entry, s6 = the name to copy back.
//@psx routine cardfs::rename_file 0xBFC023C8:0x18C
//@psx bios 0x1FC023C8 cardfs::rename_file
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02404
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02408
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0241C
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02424
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0242C
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02434
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02444
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02454
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02460
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02468
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02478
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02484
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0248C
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02490
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024B8
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024C4
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024D4
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024EC
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC024FC
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02504
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0251C
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02524
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02530
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02538
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC02544
//@psx cont cardfs::rename_file 0x1FC023C8 0xBFC0254C
void rename_file(CPUState* ctx)
#define NEWNAME A3
{
    PSX_ROUTINE(ctx, 0x1FC023C8)
    PSX_BLOCK(ctx, 0xBFC023C8, 1+7+1+1+1+1+3) {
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
        PSX_BRANCH(ctx, sreg(ctx, S4) >= 0, 0xBFC02408, 0xBFC02404);
    }
    PSX_RESUME(0xBFC02404)
    PSX_BLOCK(ctx, 0xBFC02404, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S4) + 15);
        PSX_GOTO(ctx, 0xBFC02408);
    }
    PSX_RESUME(0xBFC02408)
    PSX_BLOCK(ctx, 0xBFC02408, 2+1+2) {
        steps(ctx, 2);
        set(ctx, S3, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, T0, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC02408, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC0248C, 0xBFC0241C);
    }
    PSX_RESUME(0xBFC0241C)
    PSX_BLOCK(ctx, 0xBFC0241C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC02424);
    }
    PSX_RESUME(0xBFC02424)
    PSX_BLOCK(ctx, 0xBFC02424, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, CHECK, 0xBFC0242C);
    }
    PSX_RESUME(0xBFC0242C)
    PSX_BLOCK(ctx, 0xBFC0242C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0248C, 0xBFC02434);
    }
    PSX_RESUME(0xBFC02434)
    PSX_BLOCK(ctx, 0xBFC02434, 1+3) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        c0_setup(ctx, C0_SEARCH_SETUP);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC02444);
    }
    PSX_RESUME(0xBFC02444)
    PSX_BLOCK(ctx, 0xBFC02444, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S2));
        PSX_CALL(ctx, SEARCH, 0xBFC02454);
    }
    PSX_RESUME(0xBFC02454)
    PSX_BLOCK(ctx, 0xBFC02454, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0xBFC02460, 0xBFC02468);
    }
    PSX_RESUME(0xBFC02460)
    PSX_BLOCK(ctx, 0xBFC02460, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_EXISTS);
        CFS_MEM(sw(ctx, 0xBFC02460, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC0248C);
    }
    PSX_RESUME(0xBFC02468)
    PSX_BLOCK(ctx, 0xBFC02468, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, SEARCH, 0xBFC02478);
    }
    PSX_RESUME(0xBFC02478)
    PSX_BLOCK(ctx, 0xBFC02478, 3) {
        steps(ctx, 3);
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
    PSX_BLOCK(ctx, 0xBFC024D4, 5+1) {
        steps(ctx, 5);
        set(ctx, T3, MARK_FIRST);
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY + 4 * reg(ctx, S5));
        set(ctx, S6, reg(ctx, S2));
        CFS_MEM(sw(ctx, 0xBFC024D4, T3, T1, 0));
        PSX_GOTO(ctx, 0xBFC024EC);
    }
    PSX_RESUME(0xBFC024EC)
    PSX_BLOCK(ctx, 0xBFC024EC, 4) {
        // The name in s6 with its zero into the entry's name field, never past the entry's end.
        steps(ctx, 4);
        set(ctx, T9, cache_entry(reg(ctx, S3), reg(ctx, S5)) + ENTRY_NAME);
        set(ctx, T7, cache_entry(reg(ctx, S3), reg(ctx, S5)) + ENTRY_BYTES);
        set(ctx, T8, reg(ctx, S6));
        PSX_GOTO(ctx, 0xBFC024FC);
    }
    PSX_RESUME(0xBFC024FC)
    PSX_BLOCK(ctx, 0xBFC024FC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T9) == reg(ctx, T7), 0xBFC0251C, 0xBFC02504);
    }
    PSX_RESUME(0xBFC02504)
    PSX_BLOCK(ctx, 0xBFC02504, 2+4) {
        lb(ctx, T3, T8, 0, true);
        sb(ctx, 0xBFC02504, T3, T9, 0);
        steps(ctx, 4);
        set(ctx, T8, reg(ctx, T8) + 1);
        set(ctx, T9, reg(ctx, T9) + 1);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0xBFC024FC, 0xBFC0251C);
    }
    PSX_RESUME(0xBFC0251C)
    PSX_BLOCK(ctx, 0xBFC0251C, 2) {
        steps(ctx, 2);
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
        PSX_GOTO(ctx, 0xBFC024EC);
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
#undef NEWNAME

} // namespace cardfs
