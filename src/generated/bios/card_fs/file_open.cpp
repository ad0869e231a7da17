// The card device's registration and its open, which also creates a file: the common start
// (error word 16, busy test, card check, search set-up), the name search, and for a create the
// first-fit allocation written back through the guard.
#include "card_device.h"

namespace cardfs {

namespace {

// Frame of open, delete and rename: the changed-entries array at +16, saved registers from +80.
constexpr uint32_t OP_FRAME = 112;
constexpr int16_t OP_ARRAY = 16, OP_SAVED = 80;

} // namespace

// a0 = FCB, a1 = name, a2 = mode. Result 0 with the FCB's first block, position, error and size
// set, or 1 with the reason in the error word. s0 = FCB, s1 = name, s2 = mode, s3 = port index,
// s4 = unit, s5 = blocks asked, s6 = first taken index; a create's loop: a3 = index, t0 = entry,
// t1 = changed word, v1 = count, t5 = previous taken entry.
//@psx routine cardfs::open_file 0xBFC01BC4:0x328
//@psx bios 0x1FC01BC4 cardfs::open_file
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C04
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C08
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C1C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C24
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C30
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C38
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C40
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C50
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C5C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C6C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C78
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01C9C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01CA8
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01CB0
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01CB4
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01CDC
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01CEC
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01CF8
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D00
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D10
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D24
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D28
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D40
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D54
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D5C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D6C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D78
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D8C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01D94
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01DBC
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01DC8
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01DE0
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01DE8
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01DF4
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E04
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E20
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E28
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E3C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E50
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E58
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E68
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E74
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E7C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01E9C
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01EAC
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01EB8
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01ECC
//@psx cont cardfs::open_file 0x1FC01BC4 0xBFC01EE4
void open_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC01BC4)
    PSX_BLOCK(ctx, 0xBFC01BC4, 1+8+1+1+1+4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - OP_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC01BC4, OP_SAVED, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC01BC8, T0, A0, FCB_ERROR));
        CFS_MEM(lw(ctx, 0xBFC01BCC, S4, A0, FCB_UNIT));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, V0, reg(ctx, S4));
        PSX_BRANCH(ctx, sreg(ctx, S4) >= 0, 0xBFC01C08, 0xBFC01C04);
    }
    PSX_RESUME(0xBFC01C04)
    PSX_BLOCK(ctx, 0xBFC01C04, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S4) + 15);
        PSX_GOTO(ctx, 0xBFC01C08);
    }
    PSX_RESUME(0xBFC01C08)
    PSX_BLOCK(ctx, 0xBFC01C08, 2+1+2) {
        steps(ctx, 2);
        set(ctx, S3, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, T0, reg(ctx, S3) << 2);
        CFS_MEM(lw(ctx, 0xBFC01C08, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC01CB0, 0xBFC01C1C);
    }
    PSX_RESUME(0xBFC01C1C)
    PSX_BLOCK(ctx, 0xBFC01C1C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC01C24);
    }
    PSX_RESUME(0xBFC01C24)
    PSX_BLOCK(ctx, 0xBFC01C24, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S2) & MODE_ASYNC);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC01C40, 0xBFC01C30);
    }
    PSX_RESUME(0xBFC01C30)
    PSX_BLOCK(ctx, 0xBFC01C30, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, CHECK, 0xBFC01C38);
    }
    PSX_RESUME(0xBFC01C38)
    PSX_BLOCK(ctx, 0xBFC01C38, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01CB0, 0xBFC01C40);
    }
    PSX_RESUME(0xBFC01C40)
    PSX_BLOCK(ctx, 0xBFC01C40, 1+3) {
        steps(ctx, 1);
        set(ctx, A0, 0);
        c0_setup(ctx, C0_SEARCH_SETUP);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC01C50);
    }
    PSX_RESUME(0xBFC01C50)
    PSX_BLOCK(ctx, 0xBFC01C50, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S2) & MODE_CREATE);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC01CDC, 0xBFC01C5C);
    }
    PSX_RESUME(0xBFC01C5C)
    PSX_BLOCK(ctx, 0xBFC01C5C, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, SEARCH, 0xBFC01C6C);
    }
    PSX_RESUME(0xBFC01C6C)
    PSX_BLOCK(ctx, 0xBFC01C6C, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC01CA8, 0xBFC01C78);
    }
    PSX_RESUME(0xBFC01C78)
    PSX_BLOCK(ctx, 0xBFC01C78, 5+4) {
        steps(ctx, 5);
        set(ctx, T0, cache_entry(reg(ctx, S3), reg(ctx, V0)));
        CFS_MEM(sw(ctx, 0xBFC01C78, V0, S0, FCB_FIRST_BLOCK) && sw(ctx, 0xBFC01C7C, ZERO, S0, FCB_POSITION) &&
                sw(ctx, 0xBFC01C80, ZERO, S0, FCB_ERROR) && lw(ctx, 0xBFC01C84, T0, T0, ENTRY_SIZE));
        PSX_GOTO(ctx, 0xBFC01C9C);
    }
    PSX_RESUME(0xBFC01C9C)
    PSX_BLOCK(ctx, 0xBFC01C9C, 1+2) {
        CFS_MEM(sw(ctx, 0xBFC01C9C, T0, S0, FCB_SIZE));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC01CB4);
    }
    PSX_RESUME(0xBFC01CA8)
    PSX_BLOCK(ctx, 0xBFC01CA8, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_FILE);
        CFS_MEM(sw(ctx, 0xBFC01CA8, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01CB0);
    }
    PSX_RESUME(0xBFC01CB0)
    PSX_BLOCK(ctx, 0xBFC01CB0, 1) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC01CB4);
    }
    PSX_RESUME(0xBFC01CB4)
    PSX_BLOCK(ctx, 0xBFC01CB4, 8+2) {
        CFS_MEM(load_regs(ctx, 0xBFC01CB4, OP_SAVED, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + OP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC01CDC)
    PSX_BLOCK(ctx, 0xBFC01CDC, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, SEARCH, 0xBFC01CEC);
    }
    PSX_RESUME(0xBFC01CEC)
    PSX_BLOCK(ctx, 0xBFC01CEC, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0xBFC01CF8, 0xBFC01D00);
    }
    PSX_RESUME(0xBFC01CF8)
    PSX_BLOCK(ctx, 0xBFC01CF8, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_EXISTS);
        CFS_MEM(sw(ctx, 0xBFC01CF8, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01CB0);
    }
    PSX_RESUME(0xBFC01D00)
    PSX_BLOCK(ctx, 0xBFC01D00, 4) {
        // The changed words cleared and the free entries counted.
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), 0));
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, A3, 0);
        set(ctx, V1, 0);
        PSX_GOTO(ctx, 0xBFC01D10);
    }
    PSX_RESUME(0xBFC01D10)
    PSX_BLOCK(ctx, 0xBFC01D10, 2+3) {
        CFS_MEM(sw(ctx, 0xBFC01D10, ZERO, T1, 0) && lw(ctx, 0xBFC01D14, T3, T0, ENTRY_STATE));
        steps(ctx, 3);
        set(ctx, T3, reg(ctx, T3) & FAMILY_MASK);
        set(ctx, AT, FAMILY_FREE);
        PSX_BRANCH(ctx, reg(ctx, T3) != reg(ctx, AT), 0xBFC01D28, 0xBFC01D24);
    }
    PSX_RESUME(0xBFC01D24)
    PSX_BLOCK(ctx, 0xBFC01D24, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_GOTO(ctx, 0xBFC01D28);
    }
    PSX_RESUME(0xBFC01D28)
    PSX_BLOCK(ctx, 0xBFC01D28, 6) {
        steps(ctx, 6);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, T0, reg(ctx, T0) + ENTRY_BYTES);
        set(ctx, T1, reg(ctx, T1) + 4);
        set(ctx, AT, reg(ctx, A3) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC01D10, 0xBFC01D40);
    }
    PSX_RESUME(0xBFC01D40)
    PSX_BLOCK(ctx, 0xBFC01D40, 2+1+2) {
        // The size is stored before the free test, so it stays on failure.
        steps(ctx, 2);
        set(ctx, S5, reg(ctx, S2) >> 16);
        set(ctx, T4, reg(ctx, S5) << BLOCK_SHIFT);
        CFS_MEM(sw(ctx, 0xBFC01D40, T4, S0, FCB_SIZE));
        steps(ctx, 2);
        set(ctx, AT, reg(ctx, V1) < reg(ctx, S5));
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC01D54, 0xBFC01D5C);
    }
    PSX_RESUME(0xBFC01D54)
    PSX_BLOCK(ctx, 0xBFC01D54, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_SPACE);
        CFS_MEM(sw(ctx, 0xBFC01D54, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01CB0);
    }
    PSX_RESUME(0xBFC01D5C)
    PSX_BLOCK(ctx, 0xBFC01D5C, 4) {
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), 0));
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, A3, 0);
        set(ctx, V1, 0);
        PSX_GOTO(ctx, 0xBFC01D6C);
    }
    PSX_RESUME(0xBFC01D6C)
    PSX_BLOCK(ctx, 0xBFC01D6C, 3) {
        // With no blocks asked for and no free entry the scan runs out: no file, error 28.
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, A3) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC01D54, 0xBFC01D78);
    }
    PSX_RESUME(0xBFC01D78)
    PSX_BLOCK(ctx, 0xBFC01D78, 1+4) {
        CFS_MEM(lw(ctx, 0xBFC01D78, T3, T0, ENTRY_STATE));
        steps(ctx, 4);
        set(ctx, T3, reg(ctx, T3) & FAMILY_MASK);
        set(ctx, AT, FAMILY_FREE);
        PSX_BRANCH(ctx, reg(ctx, T3) != reg(ctx, AT), 0xBFC01E58, 0xBFC01D8C);
    }
    PSX_RESUME(0xBFC01D8C)
    PSX_BLOCK(ctx, 0xBFC01D8C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0xBFC01E04, 0xBFC01D94);
    }
    PSX_RESUME(0xBFC01D94)
    PSX_BLOCK(ctx, 0xBFC01D94, 3+2+1+1+3) {
        steps(ctx, 1);
        set(ctx, T3, STATE_FIRST);
        CFS_MEM(sw(ctx, 0xBFC01D94, T3, T0, ENTRY_STATE) && lw(ctx, 0xBFC01D98, T4, S0, FCB_SIZE) &&
                sw(ctx, 0xBFC01D9C, T4, T0, ENTRY_SIZE));
        steps(ctx, 2);
        set(ctx, T3, MARK_FIRST);
        set(ctx, S6, reg(ctx, A3));
        CFS_MEM(sw(ctx, 0xBFC01DA0, T3, T1, 0));
        steps(ctx, 3);
        set(ctx, T8, reg(ctx, S1));
        set(ctx, T9, reg(ctx, T0) + ENTRY_NAME);
        set(ctx, T7, 0);
        PSX_GOTO(ctx, 0xBFC01DBC);
    }
    PSX_RESUME(0xBFC01DBC)
    PSX_BLOCK(ctx, 0xBFC01DBC, 3) {
        // The name to its zero, then zeros, 20 bytes in all.
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T7) < NAME_BYTES);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC01E28, 0xBFC01DC8);
    }
    PSX_RESUME(0xBFC01DC8)
    PSX_BLOCK(ctx, 0xBFC01DC8, 2+4) {
        lb(ctx, T3, T8, 0, true);
        sb(ctx, 0xBFC01DC8, T3, T9, 0);
        steps(ctx, 4);
        set(ctx, T9, reg(ctx, T9) + 1);
        set(ctx, T7, reg(ctx, T7) + 1);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC01DE8, 0xBFC01DE0);
    }
    PSX_RESUME(0xBFC01DE0)
    PSX_BLOCK(ctx, 0xBFC01DE0, 2) {
        steps(ctx, 2);
        set(ctx, T8, reg(ctx, T8) + 1);
        PSX_GOTO(ctx, 0xBFC01DBC);
    }
    PSX_RESUME(0xBFC01DE8)
    PSX_BLOCK(ctx, 0xBFC01DE8, 3) {
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T7) < NAME_BYTES);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC01E28, 0xBFC01DF4);
    }
    PSX_RESUME(0xBFC01DF4)
    PSX_BLOCK(ctx, 0xBFC01DF4, 1+3) {
        sb(ctx, 0xBFC01DF4, ZERO, T9, 0);
        steps(ctx, 3);
        set(ctx, T9, reg(ctx, T9) + 1);
        set(ctx, T7, reg(ctx, T7) + 1);
        PSX_GOTO(ctx, 0xBFC01DE8);
    }
    PSX_RESUME(0xBFC01E04)
    PSX_BLOCK(ctx, 0xBFC01E04, 1+1+1+1+3) {
        CFS_MEM(sh(ctx, 0xBFC01E04, A3, T5, ENTRY_LINK));
        steps(ctx, 1);
        set(ctx, T3, STATE_MIDDLE);
        CFS_MEM(sw(ctx, 0xBFC01E08, T3, T0, ENTRY_STATE) && lw(ctx, 0xBFC01E0C, T3, T1, 0));
        steps(ctx, 3);
        set(ctx, AT, MARK_FIRST);
        PSX_BRANCH(ctx, reg(ctx, T3) == reg(ctx, AT), 0xBFC01E28, 0xBFC01E20);
    }
    PSX_RESUME(0xBFC01E20)
    PSX_BLOCK(ctx, 0xBFC01E20, 1+1) {
        steps(ctx, 1);
        set(ctx, T3, MARK_CHAIN);
        CFS_MEM(sw(ctx, 0xBFC01E20, T3, T1, 0));
        PSX_GOTO(ctx, 0xBFC01E28);
    }
    PSX_RESUME(0xBFC01E28)
    PSX_BLOCK(ctx, 0xBFC01E28, 5) {
        steps(ctx, 5);
        set(ctx, V1, reg(ctx, V1) + 1);
        set(ctx, T5, reg(ctx, T0));
        set(ctx, AT, reg(ctx, V1) < reg(ctx, S5));
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC01E58, 0xBFC01E3C);
    }
    PSX_RESUME(0xBFC01E3C)
    PSX_BLOCK(ctx, 0xBFC01E3C, 1+1+3) {
        // The last block: link 0xFFFF; 0x53 only for a file of two or more blocks.
        steps(ctx, 1);
        set(ctx, T3, LINK_END);
        CFS_MEM(sh(ctx, 0xBFC01E3C, T3, T0, ENTRY_LINK));
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, V1) < 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC01E68, 0xBFC01E50);
    }
    PSX_RESUME(0xBFC01E50)
    PSX_BLOCK(ctx, 0xBFC01E50, 1+1) {
        steps(ctx, 1);
        set(ctx, T3, STATE_LAST);
        CFS_MEM(sw(ctx, 0xBFC01E50, T3, T0, ENTRY_STATE));
        PSX_GOTO(ctx, 0xBFC01E68);
    }
    PSX_RESUME(0xBFC01E58)
    PSX_BLOCK(ctx, 0xBFC01E58, 4) {
        steps(ctx, 4);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, T0, reg(ctx, T0) + ENTRY_BYTES);
        set(ctx, T1, reg(ctx, T1) + 4);
        PSX_GOTO(ctx, 0xBFC01D6C);
    }
    PSX_RESUME(0xBFC01E68)
    PSX_BLOCK(ctx, 0xBFC01E68, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4));
        set(ctx, A1, reg(ctx, SP) + OP_ARRAY);
        PSX_CALL(ctx, GUARD, 0xBFC01E74);
    }
    PSX_RESUME(0xBFC01E74)
    PSX_BLOCK(ctx, 0xBFC01E74, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC01E9C, 0xBFC01E7C);
    }
    PSX_RESUME(0xBFC01E7C)
    PSX_BLOCK(ctx, 0xBFC01E7C, 4+4) {
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), reg(ctx, S6)));
        CFS_MEM(sw(ctx, 0xBFC01E7C, S6, S0, FCB_FIRST_BLOCK) && sw(ctx, 0xBFC01E80, ZERO, S0, FCB_POSITION) &&
                sw(ctx, 0xBFC01E84, ZERO, S0, FCB_ERROR) && lw(ctx, 0xBFC01E88, T0, T0, ENTRY_SIZE));
        PSX_GOTO(ctx, 0xBFC01C9C);
    }
    PSX_RESUME(0xBFC01E9C)
    PSX_BLOCK(ctx, 0xBFC01E9C, 4) {
        // The write-back failed: every taken entry free again.
        steps(ctx, 4);
        set(ctx, T0, cache_entry(reg(ctx, S3), 0));
        set(ctx, T1, reg(ctx, SP) + OP_ARRAY);
        set(ctx, A3, 0);
        PSX_GOTO(ctx, 0xBFC01EAC);
    }
    PSX_RESUME(0xBFC01EAC)
    PSX_BLOCK(ctx, 0xBFC01EAC, 1+2) {
        CFS_MEM(lw(ctx, 0xBFC01EAC, T3, T1, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC01ECC, 0xBFC01EB8);
    }
    PSX_RESUME(0xBFC01EB8)
    PSX_BLOCK(ctx, 0xBFC01EB8, 2+3) {
        steps(ctx, 2);
        set(ctx, T3, STATE_FREE);
        set(ctx, T4, LINK_END);
        CFS_MEM(sw(ctx, 0xBFC01EB8, T3, T0, ENTRY_STATE) && sw(ctx, 0xBFC01EBC, ZERO, T0, ENTRY_SIZE) &&
                sh(ctx, 0xBFC01EC0, T4, T0, ENTRY_LINK));
        PSX_GOTO(ctx, 0xBFC01ECC);
    }
    PSX_RESUME(0xBFC01ECC)
    PSX_BLOCK(ctx, 0xBFC01ECC, 6) {
        steps(ctx, 6);
        set(ctx, A3, reg(ctx, A3) + 1);
        set(ctx, T0, reg(ctx, T0) + ENTRY_BYTES);
        set(ctx, T1, reg(ctx, T1) + 4);
        set(ctx, AT, reg(ctx, A3) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC01EAC, 0xBFC01EE4);
    }
    PSX_RESUME(0xBFC01EE4)
    PSX_BLOCK(ctx, 0xBFC01EE4, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC01EE4, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC01CB0);
    }
    PSX_ROUTINE_END(ctx)
}

// Adds the card device: a jump to B0 function 0x47 with the descriptor in ROM; its result is
// the caller's.
//@psx routine cardfs::register_card_device 0xBFC02DD8:0x14
//@psx bios 0x1FC02DD8 cardfs::register_card_device
void register_card_device(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02DD8)
    PSX_BLOCK(ctx, 0xBFC02DD8, 2 + 3) {
        steps(ctx, 2);
        set(ctx, A0, CARD_DESCRIPTOR);
        b0_setup(ctx, B0_ADD_DEVICE);
        PSX_JUMP(ctx, B0_VECTOR);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
