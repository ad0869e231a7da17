// The chain check of one directory entry of the cache: a first block whose chain runs into an
// entry of the other family is dropped with its chain. It uses only t0-t2, v0, v1 and a0-a3.
#include "card_fs.h"

namespace cardfs {

// a0 = port index, a1 = entry index. Result 1 when the chain was freed, else 0.
// a0 = the port's cache, a2 = the head, a3 = the foreign family, v1 = blocks - 1, t0 = link,
// t1 = entries visited (then freed), t2 = the entry visited.
//@psx routine cardfs::chain_check 0xBFC003F8:0x11C
//@psx bios 0x1FC003F8 cardfs::chain_check
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00428
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00438
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00444
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00448
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00458
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00464
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00480
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC0048C
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00498
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC004A0
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC004C4
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC004D0
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC004DC
//@psx cont cardfs::chain_check 0x1FC003F8 0xBFC00504
void chain_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC003F8)
    PSX_BLOCK(ctx, 0xBFC003F8, 12) {
        steps(ctx, 7);
        set(ctx, T0, (reg(ctx, A0) << 9) - (reg(ctx, A0) << 5) + DIR_CACHE);
        set(ctx, T1, reg(ctx, A1) << 5);
        set(ctx, A2, reg(ctx, T0) + reg(ctx, T1));
        set(ctx, A0, reg(ctx, T0));
        CFS_MEM(lw(ctx, 0xBFC00414, V0, A2, ENTRY_STATE));
        steps(ctx, 4);
        set(ctx, T0, STATE_FIRST);
        set(ctx, A3, FAMILY_FREE);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0xBFC00438, 0xBFC00428);
    }
    PSX_RESUME(0xBFC00428)
    PSX_BLOCK(ctx, 0xBFC00428, 3) {
        steps(ctx, 3);
        set(ctx, T0, STATE_DELETED_FIRST);
        set(ctx, A3, FAMILY_USED);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T0), 0xBFC00498, 0xBFC00438);
    }
    PSX_RESUME(0xBFC00438)
    PSX_BLOCK(ctx, 0xBFC00438, 3) {
        CFS_MEM(lw(ctx, 0xBFC00438, V1, A2, ENTRY_SIZE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V1) >= 0, 0xBFC00448, 0xBFC00444);
    }
    PSX_RESUME(0xBFC00444)
    PSX_BLOCK(ctx, 0xBFC00444, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + BLOCK_ROUND);
        PSX_GOTO(ctx, 0xBFC00448);
    }
    PSX_RESUME(0xBFC00448)
    PSX_BLOCK(ctx, 0xBFC00448, 4) {
        steps(ctx, 3);
        set(ctx, V1, static_cast<uint32_t>((sreg(ctx, V1) >> BLOCK_SHIFT) - 1));
        CFS_MEM(lh(ctx, 0xBFC00454, T0, A2, ENTRY_LINK, true));
        PSX_BRANCH(ctx, sreg(ctx, V1) <= 0, 0xBFC00498, 0xBFC00458);
    }
    PSX_RESUME(0xBFC00458)
    PSX_BLOCK(ctx, 0xBFC00458, 3) {
        steps(ctx, 3);
        set(ctx, T2, link_valid(reg(ctx, T0)));
        set(ctx, T1, 0);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0xBFC00498, 0xBFC00464);
    }
    PSX_RESUME(0xBFC00464)
    PSX_BLOCK(ctx, 0xBFC00464, 7) {
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, A0) + (reg(ctx, T0) << 5));
        CFS_MEM(lw(ctx, 0xBFC0046C, V0, T2, ENTRY_STATE));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & FAMILY_MASK);
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A3), 0xBFC004A0, 0xBFC00480);
    }
    PSX_RESUME(0xBFC00480)
    PSX_BLOCK(ctx, 0xBFC00480, 3) {
        steps(ctx, 2);
        set(ctx, V0, sreg(ctx, V1) < sreg(ctx, T1));
        CFS_MEM(lh(ctx, 0xBFC00488, T0, T2, ENTRY_LINK, true));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC00498, 0xBFC0048C);
    }
    PSX_RESUME(0xBFC0048C)
    PSX_BLOCK(ctx, 0xBFC0048C, 3) {
        steps(ctx, 3);
        set(ctx, V0, link_valid(reg(ctx, T0)));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC00464, 0xBFC00498);
    }
    PSX_RESUME(0xBFC00498)
    PSX_BLOCK(ctx, 0xBFC00498, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    // Free the head (its name's first byte too), then up to blocks - 1 entries from its link.
    PSX_RESUME(0xBFC004A0)
    PSX_BLOCK(ctx, 0xBFC004A0, 9) {
        steps(ctx, 1);
        set(ctx, T0, STATE_FREE);
        CFS_MEM(sw(ctx, 0xBFC004A4, T0, A2, ENTRY_STATE) && sbx(ctx, 0xBFC004A8, ZERO, A2, ENTRY_NAME) &&
                sw(ctx, 0xBFC004AC, ZERO, A2, ENTRY_SIZE) && lh(ctx, 0xBFC004B0, T0, A2, ENTRY_LINK, true));
        steps(ctx, 1);
        set(ctx, T1, 0xFFFFFFFF);
        CFS_MEM(sh(ctx, 0xBFC004B8, T1, A2, ENTRY_LINK));
        steps(ctx, 2);
        set(ctx, T1, 0);
        PSX_GOTO(ctx, 0xBFC004C4);
    }
    PSX_RESUME(0xBFC004C4)
    PSX_BLOCK(ctx, 0xBFC004C4, 3) {
        steps(ctx, 3);
        set(ctx, V0, sreg(ctx, T1) < sreg(ctx, V1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00504, 0xBFC004D0);
    }
    PSX_RESUME(0xBFC004D0)
    PSX_BLOCK(ctx, 0xBFC004D0, 3) {
        steps(ctx, 3);
        set(ctx, V0, link_valid(reg(ctx, T0)));
        set(ctx, T2, reg(ctx, T0) << 5);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00504, 0xBFC004DC);
    }
    PSX_RESUME(0xBFC004DC)
    PSX_BLOCK(ctx, 0xBFC004DC, 9) {
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) + reg(ctx, A0));
        CFS_MEM(lh(ctx, 0xBFC004E0, T0, T2, ENTRY_LINK, true));
        steps(ctx, 1);
        set(ctx, V0, STATE_FREE);
        CFS_MEM(sw(ctx, 0xBFC004E8, V0, T2, ENTRY_STATE) && sw(ctx, 0xBFC004EC, ZERO, T2, ENTRY_SIZE));
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        CFS_MEM(sh(ctx, 0xBFC004F4, V0, T2, ENTRY_LINK));
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, T1) + 1);
        PSX_GOTO(ctx, 0xBFC004C4);
    }
    PSX_RESUME(0xBFC00504)
    PSX_BLOCK(ctx, 0xBFC00504, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
