// The kernel's two heaps: best-fit allocation with splitting, release merging both neighbours,
// resize in place where the neighbouring free block allows, initialise, allocate cleared, and
// the entry routines that fix the heap number.
#include "kernel_records.h"

#include <algorithm>

namespace kern {

using namespace rk;

constexpr uint32_t ALLOCATE = 0x2088, RELEASE = 0x21B0, RESIZE = 0x2308, ALLOCATE_HEAP0 = 0x2580;
constexpr uint32_t SIZE_ROUND = 15, SIZE_MASK = 0xFFFFFFF8;

// Stores register r into the head word of the heap in register heap_reg.
static bool store_head(CPUState* ctx, uint32_t pc, uint32_t r, uint32_t heap_reg)
{
    return sw(ctx, pc, r, ZERO, head_word(reg(ctx, heap_reg)));
}

// Registers: a0 need, a1 heap, v1 cur, t0 best, t1 predecessor of best, t2 prev, t3 the last
// size seen, t5 best's size.
//@psx routine kern::heap_allocate 0x2088:0x128
//@psx bios 0x00002088 kern::heap_allocate
//@psx cont kern::heap_allocate 0x2088 0x2090
//@psx cont kern::heap_allocate 0x2088 0x209C
//@psx cont kern::heap_allocate 0x2088 0x20BC
//@psx cont kern::heap_allocate 0x2088 0x20C4
//@psx cont kern::heap_allocate 0x2088 0x20CC
//@psx cont kern::heap_allocate 0x2088 0x20D4
//@psx cont kern::heap_allocate 0x2088 0x20E4
//@psx cont kern::heap_allocate 0x2088 0x20EC
//@psx cont kern::heap_allocate 0x2088 0x20F4
//@psx cont kern::heap_allocate 0x2088 0x20F8
//@psx cont kern::heap_allocate 0x2088 0x2100
//@psx cont kern::heap_allocate 0x2088 0x2108
//@psx cont kern::heap_allocate 0x2088 0x2114
//@psx cont kern::heap_allocate 0x2088 0x2128
//@psx cont kern::heap_allocate 0x2088 0x2130
//@psx cont kern::heap_allocate 0x2088 0x2144
//@psx cont kern::heap_allocate 0x2088 0x2148
//@psx cont kern::heap_allocate 0x2088 0x215C
//@psx cont kern::heap_allocate 0x2088 0x2164
//@psx cont kern::heap_allocate 0x2088 0x2170
//@psx cont kern::heap_allocate 0x2088 0x2178
//@psx cont kern::heap_allocate 0x2088 0x218C
//@psx cont kern::heap_allocate 0x2088 0x2194
//@psx cont kern::heap_allocate 0x2088 0x219C
//@psx cont kern::heap_allocate 0x2088 0x21A8
void heap_allocate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2088)
    PSX_BLOCK(ctx, 0xBFC2005C, 2) {
        steps(ctx, 2);
        // The request plus the header, rounded up to 8; wraps above 0xFFFFFFF8.
        set(ctx, A0, (reg(ctx, A0) + SIZE_ROUND) & SIZE_MASK);
        PSX_GOTO(ctx, 0xBFC20064);
    }
    PSX_RESUME(0xBFC20064) // 0x2090
    PSX_BLOCK(ctx, 0xBFC20064, 3) {
        steps(ctx, 3);
        set(ctx, T0, 0);
        set(ctx, T1, 0);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0xBFC20090, 0xBFC20070);
    }
    PSX_RESUME(0xBFC20070) // 0x209C: heap 0
    PSX_BLOCK(ctx, 0xBFC20070, 8) {
        if (!lw(ctx, 0xBFC20070, V1, ZERO, W_HEAP0_HEAD))
            PSX_LEAVE();
        steps(ctx, 7);
        set(ctx, T2, 0);
        set(ctx, T3, 0);
        PSX_GOTO(ctx, 0xBFC20098);
    }
    PSX_RESUME(0xBFC20090) // 0x20BC: heap 1
    PSX_BLOCK(ctx, 0xBFC20090, 2) {
        if (!lw(ctx, 0xBFC20090, V1, ZERO, W_HEAP1_HEAD))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T2, 0);
        set(ctx, T3, 0);
        PSX_GOTO(ctx, 0xBFC20098);
    }
    PSX_RESUME(0xBFC20098) // 0x20C4: a heap never initialised has nothing to give
    PSX_BLOCK(ctx, 0xBFC20098, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC20168, 0xBFC200A0);
    }
    PSX_RESUME(0xBFC200A0) // 0x20CC: loop; an exact fit in the previous step stops it
    PSX_BLOCK(ctx, 0xBFC200A0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, T3), 0xBFC200DC, 0xBFC200A8);
    }
    PSX_RESUME(0xBFC200A8) // 0x20D4
    PSX_BLOCK(ctx, 0xBFC200A8, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, V1) == HEAP_END, 0xBFC200DC, 0xBFC200B8);
    }
    PSX_RESUME(0xBFC200B8) // 0x20E4
    PSX_BLOCK(ctx, 0xBFC200B8, 2) {
        if (!lw(ctx, 0xBFC200B8, T3, V1, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T3) < reg(ctx, A0), 0xBFC200D4, 0xBFC200C0);
    }
    PSX_RESUME(0xBFC200C0) // 0x20EC
    PSX_BLOCK(ctx, 0xBFC200C0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC200CC, 0xBFC200C8);
    }
    PSX_RESUME(0xBFC200C8) // 0x20F4: only a smaller block replaces the best (ties: lowest)
    PSX_BLOCK(ctx, 0xBFC200C8, 1) {
        if (!lw(ctx, 0xBFC200C8, T5, T0, BLK_SIZE))
            PSX_LEAVE();
        PSX_BRANCH(ctx, !(reg(ctx, T3) < reg(ctx, T5)), 0xBFC200D4, 0xBFC200CC);
    }
    PSX_RESUME(0xBFC200CC) // 0x20F8: best = cur
    PSX_BLOCK(ctx, 0xBFC200CC, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, V1));
        set(ctx, T1, reg(ctx, T2));
        PSX_GOTO(ctx, 0xBFC200D4);
    }
    PSX_RESUME(0xBFC200D4) // 0x2100: prev = cur, cur = cur's next
    PSX_BLOCK(ctx, 0xBFC200D4, 2) {
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, V1));
        if (!lw(ctx, 0xBFC200D8, V1, V1, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC200A0);
    }
    PSX_RESUME(0xBFC200DC) // 0x2108: end of the walk
    PSX_BLOCK(ctx, 0xBFC200DC, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC20168, 0xBFC200E8);
    }
    PSX_RESUME(0xBFC200E8) // 0x2114
    PSX_BLOCK(ctx, 0xBFC200E8, 5) {
        if (!lw(ctx, 0xBFC200E8, T5, T0, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, T5) != reg(ctx, A0), 0xBFC2011C, 0xBFC200FC);
    }
    PSX_RESUME(0xBFC200FC) // 0x2128: exact fit, unlinked
    PSX_BLOCK(ctx, 0xBFC200FC, 2) {
        if (!lw(ctx, 0xBFC200FC, V1, T0, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC20118, 0xBFC20104);
    }
    PSX_RESUME(0xBFC20104) // 0x2130: best was the head
    PSX_BLOCK(ctx, 0xBFC20104, 5) {
        steps(ctx, 4);
        if (!store_head(ctx, 0xBFC20110, V1, A1))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20170);
    }
    PSX_RESUME(0xBFC20118) // 0x2144
    PSX_BLOCK(ctx, 0xBFC20118, 1) {
        if (!sw(ctx, 0xBFC20118, V1, T1, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20170);
    }
    PSX_RESUME(0xBFC2011C) // 0x2148: split; the rest takes best's place
    PSX_BLOCK(ctx, 0xBFC2011C, 5) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, T0) + reg(ctx, A0));
        if (!lw(ctx, 0xBFC20120, T4, T0, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 2);
        if (!sw(ctx, 0xBFC2012C, T4, V1, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20130);
    }
    PSX_RESUME(0xBFC20130) // 0x215C
    PSX_BLOCK(ctx, 0xBFC20130, 2) {
        steps(ctx, 1);
        set(ctx, T4, reg(ctx, T5) - reg(ctx, A0));
        if (!sw(ctx, 0xBFC20134, T4, V1, BLK_SIZE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20138);
    }
    PSX_RESUME(0xBFC20138) // 0x2164: after the predecessor, or the head of heap 0 or 1
    PSX_BLOCK(ctx, 0xBFC20138, 3) {
        steps(ctx, 3);
        if (reg(ctx, T1) != 0)
            PSX_GOTO(ctx, 0xBFC20144);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0xBFC20160, 0xBFC2014C);
    }
    PSX_RESUME(0xBFC20144) // 0x2170
    PSX_BLOCK(ctx, 0xBFC20144, 2) {
        steps(ctx, 1);
        if (!sw(ctx, 0xBFC20148, V1, T1, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20170);
    }
    PSX_RESUME(0xBFC2014C) // 0x2178
    PSX_BLOCK(ctx, 0xBFC2014C, 5) {
        steps(ctx, 4);
        if (!sw(ctx, 0xBFC2015C, V1, ZERO, W_HEAP0_HEAD))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20170);
    }
    PSX_RESUME(0xBFC20160) // 0x218C
    PSX_BLOCK(ctx, 0xBFC20160, 2) {
        steps(ctx, 1);
        if (!sw(ctx, 0xBFC20164, V1, ZERO, W_HEAP1_HEAD))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20170);
    }
    PSX_RESUME(0xBFC20168) // 0x2194: nothing large enough
    PSX_BLOCK(ctx, 0xBFC20168, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC20170) // 0x219C
    PSX_BLOCK(ctx, 0xBFC20170, 3) {
        if (!sw(ctx, 0xBFC20170, A0, T0, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC2017C);
    }
    PSX_RESUME(0xBFC2017C) // 0x21A8
    PSX_BLOCK(ctx, 0xBFC2017C, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, T0) + BLK_HEADER);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Registers: a1 heap, t0 the released block, v1 head, t1 prev, t2 cur, t3 and t4 sizes/ends.
//@psx routine kern::heap_release 0x21B0:0x158
//@psx bios 0x000021B0 kern::heap_release
//@psx cont kern::heap_release 0x21B0 0x21B8
//@psx cont kern::heap_release 0x21B0 0x21C4
//@psx cont kern::heap_release 0x21B0 0x21D8
//@psx cont kern::heap_release 0x21B0 0x21DC
//@psx cont kern::heap_release 0x21B0 0x21E4
//@psx cont kern::heap_release 0x21B0 0x21F8
//@psx cont kern::heap_release 0x21B0 0x2200
//@psx cont kern::heap_release 0x21B0 0x2208
//@psx cont kern::heap_release 0x21B0 0x2214
//@psx cont kern::heap_release 0x21B0 0x2220
//@psx cont kern::heap_release 0x21B0 0x2234
//@psx cont kern::heap_release 0x21B0 0x223C
//@psx cont kern::heap_release 0x21B0 0x2248
//@psx cont kern::heap_release 0x21B0 0x2254
//@psx cont kern::heap_release 0x21B0 0x225C
//@psx cont kern::heap_release 0x21B0 0x2270
//@psx cont kern::heap_release 0x21B0 0x2280
//@psx cont kern::heap_release 0x21B0 0x229C
//@psx cont kern::heap_release 0x21B0 0x22A8
//@psx cont kern::heap_release 0x21B0 0x22C4
//@psx cont kern::heap_release 0x21B0 0x22C8
//@psx cont kern::heap_release 0x21B0 0x22D0
//@psx cont kern::heap_release 0x21B0 0x22E4
//@psx cont kern::heap_release 0x21B0 0x22F8
//@psx cont kern::heap_release 0x21B0 0x2300
void heap_release(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x21B0)
    PSX_BLOCK(ctx, 0xBFC20184, 2) {
        steps(ctx, 2); // beq a0, zero, 0x2300; addiu t0, a0, -8
        set(ctx, T0, reg(ctx, A0) - BLK_HEADER);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC202D4, 0xBFC2018C);
    }
    PSX_RESUME(0xBFC2018C) // 0x21B8
    PSX_BLOCK(ctx, 0xBFC2018C, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0xBFC201AC, 0xBFC20198);
    }
    PSX_RESUME(0xBFC20198) // 0x21C4: heap 0
    PSX_BLOCK(ctx, 0xBFC20198, 5) {
        if (!lw(ctx, 0xBFC20198, V1, ZERO, W_HEAP0_HEAD))
            PSX_LEAVE();
        steps(ctx, 4);
        PSX_GOTO(ctx, 0xBFC201B0);
    }
    PSX_RESUME(0xBFC201AC) // 0x21D8: heap 1
    PSX_BLOCK(ctx, 0xBFC201AC, 1) {
        if (!lw(ctx, 0xBFC201AC, V1, ZERO, W_HEAP1_HEAD))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC201B0);
    }
    PSX_RESUME(0xBFC201B0) // 0x21DC
    PSX_BLOCK(ctx, 0xBFC201B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != HEAP_END, 0xBFC201CC, 0xBFC201B8);
    }
    PSX_RESUME(0xBFC201B8) // 0x21E4: no free memory: the block is the whole list
    PSX_BLOCK(ctx, 0xBFC201B8, 5) {
        if (!store_head(ctx, 0xBFC201B8, T0, A1))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T3, HEAP_END);
        if (!sw(ctx, 0xBFC201C0, T3, T0, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC202D4);
    }
    PSX_RESUME(0xBFC201CC) // 0x21F8: a heap never initialised
    PSX_BLOCK(ctx, 0xBFC201CC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC202D4, 0xBFC201D4);
    }
    PSX_RESUME(0xBFC201D4) // 0x2200
    PSX_BLOCK(ctx, 0xBFC201D4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, !(reg(ctx, T0) < reg(ctx, V1)), 0xBFC2021C, 0xBFC201DC);
    }
    PSX_RESUME(0xBFC201DC) // 0x2208: below the head; touching it?
    PSX_BLOCK(ctx, 0xBFC201DC, 3) {
        if (!lw(ctx, 0xBFC201DC, T3, T0, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T4, reg(ctx, T0) + reg(ctx, T3));
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, V1), 0xBFC20208, 0xBFC201E8);
    }
    PSX_RESUME(0xBFC201E8) // 0x2214
    PSX_BLOCK(ctx, 0xBFC201E8, 3) {
        if (!lw(ctx, 0xBFC201E8, T4, V1, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T3, reg(ctx, T3) + reg(ctx, T4));
        if (!sw(ctx, 0xBFC201F0, T3, T0, BLK_SIZE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC201F4);
    }
    PSX_RESUME(0xBFC201F4) // 0x2220
    PSX_BLOCK(ctx, 0xBFC201F4, 5) {
        if (!lw(ctx, 0xBFC201F4, T4, V1, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 3);
        if (!sw(ctx, 0xBFC20204, T4, T0, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20210);
    }
    PSX_RESUME(0xBFC20208) // 0x2234
    PSX_BLOCK(ctx, 0xBFC20208, 2) {
        steps(ctx, 1);
        if (!sw(ctx, 0xBFC2020C, V1, T0, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20210);
    }
    PSX_RESUME(0xBFC20210) // 0x223C: the block becomes the head
    PSX_BLOCK(ctx, 0xBFC20210, 3) {
        steps(ctx, 2);
        if (!store_head(ctx, 0xBFC20218, T0, A1))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC202D4);
    }
    PSX_RESUME(0xBFC2021C) // 0x2248: walk from the head
    PSX_BLOCK(ctx, 0xBFC2021C, 3) {
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, V1));
        PSX_GOTO(ctx, 0xBFC20228);
    }
    PSX_RESUME(0xBFC20228) // 0x2254
    PSX_BLOCK(ctx, 0xBFC20228, 2) {
        if (!lw(ctx, 0xBFC20228, T2, T1, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC20230);
    }
    PSX_RESUME(0xBFC20230) // 0x225C
    PSX_BLOCK(ctx, 0xBFC20230, 5) {
        steps(ctx, 5);
        PSX_BRANCH(ctx, reg(ctx, T2) != HEAP_END, 0xBFC2027C, 0xBFC20244);
    }
    PSX_RESUME(0xBFC20244) // 0x2270: after the last free block
    PSX_BLOCK(ctx, 0xBFC20244, 4) {
        if (!lw(ctx, 0xBFC20244, T3, T1, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, T4, reg(ctx, T1) + reg(ctx, T3));
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, T0), 0xBFC20270, 0xBFC20254);
    }
    PSX_RESUME(0xBFC20254) // 0x2280: prev grows over the block
    PSX_BLOCK(ctx, 0xBFC20254, 7) {
        if (!lw(ctx, 0xBFC20254, T4, T0, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T3, reg(ctx, T3) + reg(ctx, T4));
        if (!sw(ctx, 0xBFC20260, T3, T1, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_GOTO(ctx, 0xBFC202D4);
    }
    PSX_RESUME(0xBFC20270) // 0x229C: the block ends the list
    PSX_BLOCK(ctx, 0xBFC20270, 3) {
        steps(ctx, 1);
        set(ctx, T3, HEAP_END);
        if (!sw(ctx, 0xBFC20274, T3, T0, BLK_NEXT) || !sw(ctx, 0xBFC20278, T0, T1, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC202D4);
    }
    PSX_RESUME(0xBFC2027C) // 0x22A8: insert before cur, or walk on
    PSX_BLOCK(ctx, 0xBFC2027C, 7) {
        steps(ctx, 7);
        if (reg(ctx, T0) < reg(ctx, T2))
            PSX_GOTO(ctx, 0xBFC20298);
        set(ctx, T1, reg(ctx, T2));
        PSX_GOTO(ctx, 0xBFC20228);
    }
    PSX_RESUME(0xBFC20298) // 0x22C4: prev touching the block?
    PSX_BLOCK(ctx, 0xBFC20298, 1) {
        if (!lw(ctx, 0xBFC20298, T3, T1, BLK_SIZE))
            PSX_LEAVE();
        set(ctx, T4, reg(ctx, T1) + reg(ctx, T3));
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, T0), 0xBFC202B8, 0xBFC2029C);
    }
    PSX_RESUME(0xBFC2029C) // 0x22C8: prev grows over the block
    PSX_BLOCK(ctx, 0xBFC2029C, 2) {
        if (!lw(ctx, 0xBFC2029C, T4, T0, BLK_SIZE))
            PSX_LEAVE();
        set(ctx, T3, reg(ctx, T3) + reg(ctx, T4));
        if (!sw(ctx, 0xBFC202A0, T3, T1, BLK_SIZE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC202A4);
    }
    PSX_RESUME(0xBFC202A4) // 0x22D0: and over cur when it now touches it
    PSX_BLOCK(ctx, 0xBFC202A4, 5) {
        steps(ctx, 1);
        set(ctx, T4, reg(ctx, T1) + reg(ctx, T3));
        if (reg(ctx, T4) != reg(ctx, T2)) {
            steps(ctx, 4);
            PSX_GOTO(ctx, 0xBFC202D4);
        }
        if (!lw(ctx, 0xBFC202A8, T4, T2, BLK_SIZE))
            PSX_LEAVE();
        set(ctx, T3, reg(ctx, T3) + reg(ctx, T4));
        if (!sw(ctx, 0xBFC202AC, T3, T1, BLK_SIZE) || !lw(ctx, 0xBFC202B0, T4, T2, BLK_NEXT) ||
            !sw(ctx, 0xBFC202B4, T4, T1, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC202D4);
    }
    PSX_RESUME(0xBFC202B8) // 0x22E4: the block touching cur takes it over
    PSX_BLOCK(ctx, 0xBFC202B8, 5) {
        if (!lw(ctx, 0xBFC202B8, T3, T0, BLK_SIZE))
            PSX_LEAVE();
        set(ctx, T4, reg(ctx, T0) + reg(ctx, T3));
        if (reg(ctx, T4) != reg(ctx, T2)) {
            steps(ctx, 4);
            set(ctx, T4, reg(ctx, T2));
            PSX_GOTO(ctx, 0xBFC202CC);
        }
        if (!lw(ctx, 0xBFC202BC, T4, T2, BLK_NEXT) || !lw(ctx, 0xBFC202C0, T5, T2, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T3, reg(ctx, T3) + reg(ctx, T5));
        if (!sw(ctx, 0xBFC202C8, T3, T0, BLK_SIZE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC202CC);
    }
    PSX_RESUME(0xBFC202CC) // 0x22F8: linked after prev, before t4
    PSX_BLOCK(ctx, 0xBFC202CC, 2) {
        if (!sw(ctx, 0xBFC202CC, T4, T0, BLK_NEXT) || !sw(ctx, 0xBFC202D0, T0, T1, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC202D4);
    }
    PSX_RESUME(0xBFC202D4) // 0x2300
    PSX_BLOCK(ctx, 0xBFC202D4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Registers: a0 payload, a1 new size, a2 heap, t0 the block, t1 its old size, t2 need, v1 head,
// t3 the predecessor (0: the head word), t4 the neighbour, t7 a rest block. Frame: ra, the heap,
// the old and the new payload across the calls.
constexpr int16_t RS_FRAME = 0x20, RS_HEAP = 0x10, RS_OLD = 0x14, RS_NEW = 0x18, RS_RA = 0x1C;

//@psx routine kern::heap_resize 0x2308:0x218
//@psx bios 0x00002308 kern::heap_resize
//@psx cont kern::heap_resize 0x2308 0x2314
//@psx cont kern::heap_resize 0x2308 0x231C
//@psx cont kern::heap_resize 0x2308 0x2328
//@psx cont kern::heap_resize 0x2308 0x2330
//@psx cont kern::heap_resize 0x2308 0x2334
//@psx cont kern::heap_resize 0x2308 0x2344
//@psx cont kern::heap_resize 0x2308 0x235C
//@psx cont kern::heap_resize 0x2308 0x2364
//@psx cont kern::heap_resize 0x2308 0x2370
//@psx cont kern::heap_resize 0x2308 0x237C
//@psx cont kern::heap_resize 0x2308 0x2388
//@psx cont kern::heap_resize 0x2308 0x2390
//@psx cont kern::heap_resize 0x2308 0x2398
//@psx cont kern::heap_resize 0x2308 0x23A4
//@psx cont kern::heap_resize 0x2308 0x23B4
//@psx cont kern::heap_resize 0x2308 0x23C0
//@psx cont kern::heap_resize 0x2308 0x23CC
//@psx cont kern::heap_resize 0x2308 0x23D8
//@psx cont kern::heap_resize 0x2308 0x23E4
//@psx cont kern::heap_resize 0x2308 0x23F0
//@psx cont kern::heap_resize 0x2308 0x23F8
//@psx cont kern::heap_resize 0x2308 0x2400
//@psx cont kern::heap_resize 0x2308 0x2414
//@psx cont kern::heap_resize 0x2308 0x2420
//@psx cont kern::heap_resize 0x2308 0x2428
//@psx cont kern::heap_resize 0x2308 0x242C
//@psx cont kern::heap_resize 0x2308 0x2430
//@psx cont kern::heap_resize 0x2308 0x2438
//@psx cont kern::heap_resize 0x2308 0x2444
//@psx cont kern::heap_resize 0x2308 0x2454
//@psx cont kern::heap_resize 0x2308 0x2460
//@psx cont kern::heap_resize 0x2308 0x2468
//@psx cont kern::heap_resize 0x2308 0x2470
//@psx cont kern::heap_resize 0x2308 0x2474
//@psx cont kern::heap_resize 0x2308 0x2484
//@psx cont kern::heap_resize 0x2308 0x2490
//@psx cont kern::heap_resize 0x2308 0x2494
//@psx cont kern::heap_resize 0x2308 0x249C
//@psx cont kern::heap_resize 0x2308 0x24B0
//@psx cont kern::heap_resize 0x2308 0x24B8
//@psx cont kern::heap_resize 0x2308 0x24C0
//@psx cont kern::heap_resize 0x2308 0x24C8
//@psx cont kern::heap_resize 0x2308 0x24D4
//@psx cont kern::heap_resize 0x2308 0x24E0
//@psx cont kern::heap_resize 0x2308 0x24EC
//@psx cont kern::heap_resize 0x2308 0x2504
//@psx cont kern::heap_resize 0x2308 0x2510
//@psx cont kern::heap_resize 0x2308 0x2518
void heap_resize(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2308)
    PSX_BLOCK(ctx, 0xBFC202DC, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0xBFC202F0, 0xBFC202E8);
    }
    PSX_RESUME(0xBFC202E8) // 0x2314: no block yet: allocate, returning to the caller
    PSX_BLOCK(ctx, 0xBFC202E8, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A2));
        PSX_JUMP(ctx, k0seg(ALLOCATE));
    }
    PSX_RESUME(0xBFC202F0) // 0x231C
    PSX_BLOCK(ctx, 0xBFC202F0, 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - RS_FRAME);
        if (!sw(ctx, 0xBFC202F4, RA, SP, RS_RA) || !sw(ctx, 0xBFC202F8, A2, SP, RS_HEAP))
            PSX_LEAVE();
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0xBFC20308, 0xBFC202FC);
    }
    PSX_RESUME(0xBFC202FC) // 0x2328: new size 0: release
    PSX_BLOCK(ctx, 0xBFC202FC, 2) {
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A2));
        PSX_CALL(ctx, k0seg(RELEASE), k0seg(0x2330));
    }
    PSX_RESUME(0xBFC20304) // 0x2330
    PSX_BLOCK(ctx, 0xBFC20304, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC204E4);
    }
    PSX_RESUME(0xBFC20308) // 0x2334: the same block size keeps the block
    PSX_BLOCK(ctx, 0xBFC20308, 4) {
        if (!lw(ctx, 0xBFC20308, T1, A0, -4))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, T2, (reg(ctx, A1) + SIZE_ROUND) & SIZE_MASK);
        PSX_BRANCH(ctx, reg(ctx, T2) == reg(ctx, T1), 0xBFC20404, 0xBFC20318);
    }
    PSX_RESUME(0xBFC20318) // 0x2344
    PSX_BLOCK(ctx, 0xBFC20318, 6) {
        steps(ctx, 6);
        set(ctx, T0, reg(ctx, A0) - BLK_HEADER);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0xBFC20338, 0xBFC20330);
    }
    PSX_RESUME(0xBFC20330) // 0x235C: heap 0
    PSX_BLOCK(ctx, 0xBFC20330, 2) {
        if (!lw(ctx, 0xBFC20330, V1, ZERO, W_HEAP0_HEAD))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC20344);
    }
    PSX_RESUME(0xBFC20338) // 0x2364: heap 1
    PSX_BLOCK(ctx, 0xBFC20338, 3) {
        if (!lw(ctx, 0xBFC20338, V1, ZERO, W_HEAP1_HEAD))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC20344);
    }
    PSX_RESUME(0xBFC20344) // 0x2370: a heap never initialised is left alone
    PSX_BLOCK(ctx, 0xBFC20344, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC2049C, 0xBFC20350);
    }
    PSX_RESUME(0xBFC20350) // 0x237C
    PSX_BLOCK(ctx, 0xBFC20350, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != HEAP_END, 0xBFC2036C, 0xBFC2035C);
    }
    PSX_RESUME(0xBFC2035C) // 0x2388: no free memory: only shrinking works
    PSX_BLOCK(ctx, 0xBFC2035C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, !(reg(ctx, T2) < reg(ctx, T1)), 0xBFC2049C, 0xBFC20364);
    }
    PSX_RESUME(0xBFC20364) // 0x2390
    PSX_BLOCK(ctx, 0xBFC20364, 2) {
        steps(ctx, 2);
        set(ctx, T4, HEAP_END);
        set(ctx, T3, 0);
        PSX_GOTO(ctx, 0xBFC2040C);
    }
    PSX_RESUME(0xBFC2036C) // 0x2398
    PSX_BLOCK(ctx, 0xBFC2036C, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, !(reg(ctx, T0) < reg(ctx, V1)), 0xBFC20388, 0xBFC20378);
    }
    PSX_RESUME(0xBFC20378) // 0x23A4: below the head: the head is the neighbour
    PSX_BLOCK(ctx, 0xBFC20378, 4) {
        steps(ctx, 4);
        set(ctx, T4, reg(ctx, V1));
        set(ctx, T3, 0);
        PSX_GOTO(ctx, 0xBFC203C4);
    }
    PSX_RESUME(0xBFC20388) // 0x23B4: walk from the head
    PSX_BLOCK(ctx, 0xBFC20388, 3) {
        steps(ctx, 3);
        set(ctx, T3, reg(ctx, V1));
        PSX_GOTO(ctx, 0xBFC20394);
    }
    PSX_RESUME(0xBFC20394) // 0x23C0
    PSX_BLOCK(ctx, 0xBFC20394, 3) {
        if (!lw(ctx, 0xBFC20394, T4, T3, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0xBFC203C4, 0xBFC203A0);
    }
    PSX_RESUME(0xBFC203A0) // 0x23CC
    PSX_BLOCK(ctx, 0xBFC203A0, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T0) < reg(ctx, T4), 0xBFC203C4, 0xBFC203AC);
    }
    PSX_RESUME(0xBFC203AC) // 0x23D8
    PSX_BLOCK(ctx, 0xBFC203AC, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T4) == HEAP_END, 0xBFC203C4, 0xBFC203B8);
    }
    PSX_RESUME(0xBFC203B8) // 0x23E4
    PSX_BLOCK(ctx, 0xBFC203B8, 3) {
        steps(ctx, 3);
        set(ctx, T3, reg(ctx, T4));
        PSX_GOTO(ctx, 0xBFC20394);
    }
    PSX_RESUME(0xBFC203C4) // 0x23F0: neighbour found
    PSX_BLOCK(ctx, 0xBFC203C4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) < reg(ctx, T1), 0xBFC2040C, 0xBFC203CC);
    }
    PSX_RESUME(0xBFC203CC) // 0x23F8: growing in place needs a touching, large enough neighbour
    PSX_BLOCK(ctx, 0xBFC203CC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) == HEAP_END, 0xBFC20464, 0xBFC203D4);
    }
    PSX_RESUME(0xBFC203D4) // 0x2400
    PSX_BLOCK(ctx, 0xBFC203D4, 5) {
        steps(ctx, 5);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0xBFC20464, 0xBFC203E8);
    }
    PSX_RESUME(0xBFC203E8) // 0x2414
    PSX_BLOCK(ctx, 0xBFC203E8, 3) {
        steps(ctx, 3);
        set(ctx, T5, reg(ctx, T0) + reg(ctx, T1));
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, T5), 0xBFC20464, 0xBFC203F4);
    }
    PSX_RESUME(0xBFC203F4) // 0x2420
    PSX_BLOCK(ctx, 0xBFC203F4, 2) {
        if (!lw(ctx, 0xBFC203F4, T6, T4, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T5, reg(ctx, T2) - reg(ctx, T1));
        PSX_BRANCH(ctx, reg(ctx, T6) < reg(ctx, T5), 0xBFC20464, 0xBFC203FC);
    }
    PSX_RESUME(0xBFC203FC) // 0x2428: grown in place by the continuation at 0x2520
    PSX_BLOCK(ctx, 0xBFC203FC, 1) {
        steps(ctx, 1);
        PSX_JUMP(ctx, 0xBFC204F4);
    }
    PSX_RESUME(0xBFC20400) // 0x242C
    PSX_BLOCK(ctx, 0xBFC20400, 1) {
        if (!sw(ctx, 0xBFC20400, T2, T0, BLK_SIZE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20404);
    }
    PSX_RESUME(0xBFC20404) // 0x2430: the same payload
    PSX_BLOCK(ctx, 0xBFC20404, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_GOTO(ctx, 0xBFC204E4);
    }
    PSX_RESUME(0xBFC2040C) // 0x2438: shrink: the tail becomes a free block
    PSX_BLOCK(ctx, 0xBFC2040C, 3) {
        steps(ctx, 3);
        set(ctx, T7, reg(ctx, T0) + reg(ctx, T2));
        set(ctx, T6, reg(ctx, T1) - reg(ctx, T2));
        set(ctx, V1, reg(ctx, T4));
        set(ctx, T5, 0);
        PSX_GOTO(ctx, 0xBFC20418);
    }
    PSX_RESUME(0xBFC20418) // 0x2444
    PSX_BLOCK(ctx, 0xBFC20418, 4) {
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, T4) == HEAP_END, 0xBFC2043C, 0xBFC20428);
    }
    PSX_RESUME(0xBFC20428) // 0x2454
    PSX_BLOCK(ctx, 0xBFC20428, 3) {
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T0) + reg(ctx, T1));
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, AT), 0xBFC2043C, 0xBFC20434);
    }
    PSX_RESUME(0xBFC20434) // 0x2460: the rest absorbs the touching neighbour
    PSX_BLOCK(ctx, 0xBFC20434, 2) {
        if (!lw(ctx, 0xBFC20434, V1, T4, BLK_NEXT) || !lw(ctx, 0xBFC20438, T5, T4, BLK_SIZE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC2043C);
    }
    PSX_RESUME(0xBFC2043C) // 0x2468
    PSX_BLOCK(ctx, 0xBFC2043C, 2) {
        steps(ctx, 1);
        set(ctx, T6, reg(ctx, T6) + reg(ctx, T5));
        if (!sw(ctx, 0xBFC20440, V1, T7, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20444);
    }
    PSX_RESUME(0xBFC20444) // 0x2470
    PSX_BLOCK(ctx, 0xBFC20444, 1) {
        if (!sw(ctx, 0xBFC20444, T6, T7, BLK_SIZE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20448);
    }
    PSX_RESUME(0xBFC20448) // 0x2474: linked after the predecessor, or as the head
    PSX_BLOCK(ctx, 0xBFC20448, 4) {
        steps(ctx, 2);
        if (reg(ctx, T3) == 0) {
            steps(ctx, 2);
            PSX_GOTO(ctx, 0xBFC20458);
        }
        if (!sw(ctx, 0xBFC20450, T7, T3, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC20400);
    }
    PSX_RESUME(0xBFC20458) // 0x2484
    PSX_BLOCK(ctx, 0xBFC20458, 3) {
        steps(ctx, 2);
        if (!store_head(ctx, 0xBFC20460, T7, A2))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20400);
    }
    PSX_RESUME(0xBFC20464) // 0x2490: move
    PSX_BLOCK(ctx, 0xBFC20464, 1) {
        if (!sw(ctx, 0xBFC20464, A0, SP, RS_OLD))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20468);
    }
    PSX_RESUME(0xBFC20468) // 0x2494
    PSX_BLOCK(ctx, 0xBFC20468, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A2));
        PSX_CALL(ctx, k0seg(ALLOCATE), k0seg(0x249C));
    }
    PSX_RESUME(0xBFC20470) // 0x249C: after the allocation
    PSX_BLOCK(ctx, 0xBFC20470, 5) {
        if (!sw(ctx, 0xBFC20470, V0, SP, RS_NEW) || !lw(ctx, 0xBFC20474, A0, SP, RS_OLD))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, T5, reg(ctx, V0));
        set(ctx, T0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC204D8, 0xBFC20484);
    }
    PSX_RESUME(0xBFC20484) // 0x24B0: the old payload, old size - 8 bytes
    PSX_BLOCK(ctx, 0xBFC20484, 2) {
        if (!lw(ctx, 0xBFC20484, T1, A0, -4))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T1, reg(ctx, T1) - BLK_HEADER);
        PSX_GOTO(ctx, 0xBFC204A8);
    }
    PSX_RESUME(0xBFC2048C) // 0x24B8: release the old block
    PSX_BLOCK(ctx, 0xBFC2048C, 2) {
        steps(ctx, 1);
        if (!lw(ctx, 0xBFC20490, A1, SP, RS_HEAP))
            PSX_LEAVE();
        PSX_CALL(ctx, k0seg(RELEASE), k0seg(0x24C0));
    }
    PSX_RESUME(0xBFC20494) // 0x24C0
    PSX_BLOCK(ctx, 0xBFC20494, 2) {
        if (!lw(ctx, 0xBFC20494, V0, SP, RS_NEW))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC204E4);
    }
    PSX_RESUME(0xBFC2049C) // 0x24C8
    PSX_BLOCK(ctx, 0xBFC2049C, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC204E4);
    }
    PSX_RESUME(0xBFC204A8) // 0x24D4: copy loop, one word at a time, ascending
    PSX_BLOCK(ctx, 0xBFC204A8, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T1)) <= 0, 0xBFC2048C, 0xBFC204B4);
    }
    PSX_RESUME(0xBFC204B4) // 0x24E0
    PSX_BLOCK(ctx, 0xBFC204B4, 3) {
        if (!lw(ctx, 0xBFC204B4, T6, T0, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!sw(ctx, 0xBFC204BC, T6, T5, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC204C0);
    }
    PSX_RESUME(0xBFC204C0) // 0x24EC
    PSX_BLOCK(ctx, 0xBFC204C0, 6) {
        steps(ctx, 6);
        set(ctx, T0, reg(ctx, T0) + 4);
        set(ctx, T5, reg(ctx, T5) + 4);
        set(ctx, T1, reg(ctx, T1) - 4);
        PSX_GOTO(ctx, 0xBFC204A8);
    }
    PSX_RESUME(0xBFC204D8) // 0x2504: no room anywhere: the old block stays
    PSX_BLOCK(ctx, 0xBFC204D8, 3) {
        steps(ctx, 3);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC204E4);
    }
    PSX_RESUME(0xBFC204E4) // 0x2510
    PSX_BLOCK(ctx, 0xBFC204E4, 2) {
        if (!lw(ctx, 0xBFC204E4, RA, SP, RS_RA))
            PSX_LEAVE();
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC204EC);
    }
    PSX_RESUME(0xBFC204EC) // 0x2518
    PSX_BLOCK(ctx, 0xBFC204EC, 2) {
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + RS_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The exact growth links v1 (the unlinked neighbour's next, or the rest block) after the
// predecessor, then sets the size at 0x242C.
static bool link_after_predecessor(CPUState* ctx)
{
    steps(ctx, 1); // b 0x242C
    return sw(ctx, 0xBFC2053C, V1, T3, BLK_NEXT);
}

// Resize's growth in place (continued from 0x2428; same registers).
//@psx routine kern::heap_resize_grow 0x2520:0x60
//@psx bios 0x00002520 kern::heap_resize_grow
//@psx cont kern::heap_resize_grow 0x2520 0x252C
//@psx cont kern::heap_resize_grow 0x2520 0x2540
//@psx cont kern::heap_resize_grow 0x2520 0x254C
void heap_resize_grow(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2520)
    PSX_BLOCK(ctx, 0xBFC204F4, 3) {
        if (!lw(ctx, 0xBFC204F4, T6, T4, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, T5, reg(ctx, T2) - reg(ctx, T1));
        PSX_BRANCH(ctx, reg(ctx, T6) == reg(ctx, T5), 0xBFC20520, 0xBFC20500);
    }
    PSX_RESUME(0xBFC20500) // 0x252C: larger: the rest replaces the neighbour
    PSX_BLOCK(ctx, 0xBFC20500, 5) {
        steps(ctx, 1);
        set(ctx, T7, reg(ctx, T0) + reg(ctx, T2));
        if (!lw(ctx, 0xBFC20504, T5, T4, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 2);
        if (!sw(ctx, 0xBFC20510, T5, T7, BLK_NEXT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20514);
    }
    PSX_RESUME(0xBFC20514) // 0x2540
    PSX_BLOCK(ctx, 0xBFC20514, 3) {
        if (!lw(ctx, 0xBFC20514, T5, T4, BLK_SIZE))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, T6, reg(ctx, T1) - reg(ctx, T2) + reg(ctx, T5));
        if (!sw(ctx, 0xBFC2051C, T6, T7, BLK_SIZE))
            PSX_LEAVE();
        set(ctx, V1, reg(ctx, T7));
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC20540, 0xBFC20538);
    }
    PSX_RESUME(0xBFC20520) // 0x254C: exactly large enough: the neighbour is unlinked
    PSX_BLOCK(ctx, 0xBFC20520, 6) {
        if (!lw(ctx, 0xBFC20520, V1, T4, BLK_NEXT))
            PSX_LEAVE();
        steps(ctx, 5);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC20540, 0xBFC20538);
    }
    PSX_RESUME(0xBFC20538) // 0x2564
    PSX_BLOCK(ctx, 0xBFC20538, 2) {
        if (!link_after_predecessor(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20400); // 0x242C
    }
    PSX_RESUME(0xBFC20540) // 0x256C: or as the head
    PSX_BLOCK(ctx, 0xBFC20540, 5) {
        steps(ctx, 4);
        if (!store_head(ctx, 0xBFC20550, V1, A2))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20400);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::heap_resize_grow_cont_BFC20538 0x2520:0x60
//@psx bios 0x00002564 kern::heap_resize_grow_cont_BFC20538
//@psx cont kern::heap_resize_grow 0x2520 0x256C
void heap_resize_grow_cont_BFC20538(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2520)
    PSX_BLOCK(ctx, 0xBFC20538, 2) {
        if (!link_after_predecessor(ctx))
            PSX_LEAVE();
        PSX_JUMP(ctx, 0xBFC20400);
    }
    PSX_ROUTINE_END(ctx)
}

// The entry routines: the heap argument in the jump's delay slot.
#define KERN_HEAP_ENTRY(name, entry, block, target, heap_reg, heap)                                \
    void name(CPUState* ctx)                                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, block, 2) {                                                                 \
            steps(ctx, 2);                                                                         \
            set(ctx, heap_reg, heap);                                                              \
            PSX_JUMP(ctx, k0seg(target));                                                          \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine kern::heap0_allocate 0x2580:0x8
//@psx bios 0x00002580 kern::heap0_allocate
KERN_HEAP_ENTRY(heap0_allocate, 0x2580, 0xBFC20554, ALLOCATE, A1, 0)
//@psx routine kern::heap0_release 0x2588:0x8
//@psx bios 0x00002588 kern::heap0_release
KERN_HEAP_ENTRY(heap0_release, 0x2588, 0xBFC2055C, RELEASE, A1, 0)
//@psx routine kern::heap0_resize 0x2590:0x8
//@psx bios 0x00002590 kern::heap0_resize
KERN_HEAP_ENTRY(heap0_resize, 0x2590, 0xBFC20564, RESIZE, A2, 0)

// Initialise: the region rounded up to 8 becomes one free block. A start that is not a
// multiple of 8, or a size below 8, would give a block reaching past the region (the size is
// not reduced by the rounding, and a size of 0 wraps): the block then ends at or below the
// region's end, and the heap is left empty when no 8-byte block fits.
constexpr uint32_t INIT_BLOCK = 12;

static bool init_heap(CPUState* ctx, uint32_t block, int16_t head)
{
    const uint32_t start = reg(ctx, A0), length = reg(ctx, A1);
    const uint32_t first = (start + 7) & SIZE_MASK, size = (length - 1) & SIZE_MASK;
    uint32_t fitted = size;
    if ((start & 7) != 0 || length < BLK_HEADER) {
        const uint64_t lo = (uint64_t(start) + 7) & ~uint64_t(7);
        const uint64_t end = std::min<uint64_t>(uint64_t(start) + length, uint64_t(1) << 32);
        fitted = lo < end ? std::min<uint64_t>(size, (end - lo) & ~uint64_t(7)) : 0;
    }
    steps(ctx, 3); // addiu a0, a0, 7; li at, -8; and a0, a0, at
    set(ctx, A0, first);
    if (fitted < BLK_HEADER) {
        set(ctx, V0, HEAP_END);
        steps(ctx, 1);
        if (!sw(ctx, block + 16, V0, ZERO, head))
            return false;
        steps(ctx, INIT_BLOCK - 5);
        return true;
    }
    if (!sw(ctx, block + 12, A0, ZERO, head))
        return false;
    steps(ctx, 1);
    set(ctx, V0, HEAP_END);
    if (!sw(ctx, block + 20, V0, A0, BLK_NEXT))
        return false;
    steps(ctx, 2);
    set(ctx, A1, fitted);
    if (!sw(ctx, block + 32, A1, A0, BLK_SIZE))
        return false;
    steps(ctx, INIT_BLOCK - 9);
    return true;
}

//@psx routine kern::heap0_initialise 0x2598:0x30
//@psx bios 0x00002598 kern::heap0_initialise
void heap0_initialise(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2598)
    PSX_BLOCK(ctx, 0xBFC2056C, INIT_BLOCK) {
        if (!init_heap(ctx, 0xBFC2056C, W_HEAP0_HEAD))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::heap1_allocate 0x25C8:0x8
//@psx bios 0x000025C8 kern::heap1_allocate
KERN_HEAP_ENTRY(heap1_allocate, 0x25C8, 0xBFC2059C, ALLOCATE, A1, 1)
//@psx routine kern::heap1_release 0x25D0:0x8
//@psx bios 0x000025D0 kern::heap1_release
KERN_HEAP_ENTRY(heap1_release, 0x25D0, 0xBFC205A4, RELEASE, A1, 1)
//@psx routine kern::heap1_resize 0x25D8:0x8
//@psx bios 0x000025D8 kern::heap1_resize
KERN_HEAP_ENTRY(heap1_resize, 0x25D8, 0xBFC205AC, RESIZE, A2, 1)

#undef KERN_HEAP_ENTRY

//@psx routine kern::heap1_initialise 0x25E0:0x30
//@psx bios 0x000025E0 kern::heap1_initialise
void heap1_initialise(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x25E0)
    PSX_BLOCK(ctx, 0xBFC205B4, INIT_BLOCK) {
        if (!init_heap(ctx, 0xBFC205B4, W_HEAP1_HEAD))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Allocate cleared: count * size from heap 0, then A0 function 0x2B fills it with 0 and returns
// straight to the caller. A failed allocation, and a size above 0xFFFFFFF8 (the block size
// would wrap to a header-only block the fill overruns), return 0 with no fill.
constexpr int16_t CL_FRAME = 0x18, CL_S0 = 0x10, CL_RA = 0x14;
constexpr uint32_t LARGEST_SIZE = 0xFFFFFFF8;

static bool clear_and_return(CPUState* ctx)
{
    if (reg(ctx, V0) == 0) {
        if (!lw(ctx, 0xBFC20750, RA, SP, CL_RA) || !lw(ctx, 0xBFC20754, S0, SP, CL_S0))
            return false;
        steps(ctx, 7);
        set(ctx, SP, reg(ctx, SP) + CL_FRAME);
        return true;
    }
    steps(ctx, 1);
    set(ctx, T1, A0_FILL);
    if (!lw(ctx, 0xBFC20750, RA, SP, CL_RA))
        return false;
    steps(ctx, 1);
    set(ctx, A2, reg(ctx, S0));
    if (!lw(ctx, 0xBFC20758, S0, SP, CL_S0))
        return false;
    steps(ctx, 5); // move a1, zero; move a0, v0; li t2, 0xA0; jr t2; addiu sp, sp, 0x18
    set(ctx, A1, 0);
    set(ctx, A0, reg(ctx, V0));
    set(ctx, T2, VECTOR_A0);
    set(ctx, SP, reg(ctx, SP) + CL_FRAME);
    return true;
}

//@psx routine kern::heap_allocate_cleared 0x275C:0x40
//@psx bios 0x0000275C kern::heap_allocate_cleared
void heap_allocate_cleared(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x275C)
    PSX_BLOCK(ctx, 0xBFC20730, 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - CL_FRAME);
        if (!sw(ctx, 0xBFC20734, S0, SP, CL_S0) || !sw(ctx, 0xBFC20738, RA, SP, CL_RA))
            PSX_LEAVE();
        mult(ctx, A0, A1);
        mflo(ctx, S0);
        steps(ctx, 2); // jal 0x2580; move a0, s0
        set(ctx, A0, reg(ctx, S0));
        if (reg(ctx, S0) > LARGEST_SIZE) {
            set(ctx, V0, 0);
            PSX_GOTO(ctx, 0xBFC2074C);
        }
        PSX_CALL(ctx, k0seg(ALLOCATE_HEAP0), k0seg(0x2778));
    }
    PSX_RESUME(0xBFC2074C) // 0x2778
    PSX_BLOCK(ctx, 0xBFC2074C, 9) {
        if (!clear_and_return(ctx))
            PSX_LEAVE();
        if (reg(ctx, V0) == 0)
            PSX_RETURN(ctx, RA);
        PSX_JUMP(ctx, reg(ctx, T2));
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine kern::heap_allocate_cleared_cont_BFC2074C 0x275C:0x40
//@psx bios 0x00002778 kern::heap_allocate_cleared_cont_BFC2074C
void heap_allocate_cleared_cont_BFC2074C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x275C)
    PSX_BLOCK(ctx, 0xBFC2074C, 9) {
        if (!clear_and_return(ctx))
            PSX_LEAVE();
        if (reg(ctx, V0) == 0)
            PSX_RETURN(ctx, RA);
        PSX_JUMP(ctx, reg(ctx, T2));
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace kern
