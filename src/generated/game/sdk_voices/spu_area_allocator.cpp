// The SPU-RAM area table: first-fit allocation (else from the free tail below the reserved top),
// free by address, and the upkeep after each change (merge free neighbours, drop empty entries,
// sort by address, compact, fold free areas into the free tail).
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_word;
using sdk_sound::store_word;

namespace {

// lui at, hi; ori at, lo: 2 instructions.
void load_constant(CPUState* ctx, uint32_t rt, uint32_t value)
{
    op(ctx, rt, value & 0xFFFF0000);
    op(ctx, rt, value);
}

// rd := array + 8 * index (sll; addu: 2).
void area_entry(CPUState* ctx, uint32_t rd, uint32_t array, uint32_t index)
{
    op(ctx, rd, reg(ctx, index) << 3);
    op(ctx, rd, reg(ctx, array) + reg(ctx, rd));
}

bool is_free(uint32_t word) { return (word & AREA_FREE) != 0; }
bool is_end(uint32_t word) { return (word & AREA_END) != 0; }

} // namespace

// a0 = SPU byte address of an area in use: its entry marked free, then the upkeep.
// v1 = index, t1 = entry. Frame 0x18: ra at sp+0x10.
//@psx routine sdk_voices::free_area 0x8006140C:0x80
//@psx game 0x8006140C sdk_voices::free_area
//@psx game-resume 0x80061428 sdk_voices::free_area
//@psx game-resume 0x8006144C sdk_voices::free_area
//@psx game-resume 0x80061454 sdk_voices::free_area
//@psx game-resume 0x80061460 sdk_voices::free_area
//@psx game-resume 0x80061478 sdk_voices::free_area
//@psx game-resume 0x80061480 sdk_voices::free_area
void free_area(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_AREA)
    PSX_BLOCK(ctx, 0x8006140C, 7) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        SND_TRY(load_word(ctx, V0, AREA_CAPACITY));
        op(ctx, V1, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x80061478, 0x80061428);
    }
    PSX_RESUME(0x80061428)
    PSX_BLOCK(ctx, 0x80061428, 9) {
        SND_TRY(load_word(ctx, T0, AREA_ARRAY));
        area_entry(ctx, T1, T0, V1);
        SND_TRY(lw(ctx, here(), T2, T1, 0));
        load_constant(ctx, AT, AREA_END);
        steps(ctx, 2);
        PSX_BRANCH(ctx, is_end(reg(ctx, T2)), 0x80061478, 0x8006144C);
    }
    PSX_RESUME(0x8006144C)
    PSX_BLOCK(ctx, 0x8006144C, 2) {
        steps(ctx, 1);
        op(ctx, AT, AREA_FREE);
        PSX_BRANCH(ctx, reg(ctx, T2) != reg(ctx, A0), 0x80061460, 0x80061454);
    }
    PSX_RESUME(0x80061454)
    PSX_BLOCK(ctx, 0x80061454, 3) {
        op(ctx, T2, reg(ctx, A0) | reg(ctx, AT));
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), T2, T1, 0));
        PSX_GOTO(ctx, 0x80061478);
    }
    PSX_RESUME(0x80061460)
    PSX_BLOCK(ctx, 0x80061460, 6) {
        op(ctx, V1, reg(ctx, V1) + 1);
        SND_TRY(load_word(ctx, V0, AREA_CAPACITY));
        op(ctx, V0, s32(reg(ctx, V1)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061428, 0x80061478);
    }
    PSX_RESUME(0x80061478)
    PSX_BLOCK(ctx, 0x80061478, 2) {
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, TIDY_AREAS, 0x80061480, tidy_areas);
    }
    PSX_RESUME(0x80061480)
    PSX_BLOCK(ctx, 0x80061480, 3) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The upkeep's five passes over entries 0-N (each skipped when N < 0). t0 = array, t1 = N,
// a0 = i, a1 = entry i, a2 = j, a3 = entry j.
//@psx routine sdk_voices::tidy_areas 0x8006148C:0x300
//@psx game 0x8006148C sdk_voices::tidy_areas
//@psx game-resume 0x800614A4 sdk_voices::tidy_areas
//@psx game-resume 0x800614B8 sdk_voices::tidy_areas
//@psx game-resume 0x800614BC sdk_voices::tidy_areas
//@psx game-resume 0x800614C8 sdk_voices::tidy_areas
//@psx game-resume 0x800614E0 sdk_voices::tidy_areas
//@psx game-resume 0x800614EC sdk_voices::tidy_areas
//@psx game-resume 0x800614F4 sdk_voices::tidy_areas
//@psx game-resume 0x80061518 sdk_voices::tidy_areas
//@psx game-resume 0x80061534 sdk_voices::tidy_areas
//@psx game-resume 0x80061544 sdk_voices::tidy_areas
//@psx game-resume 0x80061554 sdk_voices::tidy_areas
//@psx game-resume 0x80061568 sdk_voices::tidy_areas
//@psx game-resume 0x80061570 sdk_voices::tidy_areas
//@psx game-resume 0x80061580 sdk_voices::tidy_areas
//@psx game-resume 0x80061590 sdk_voices::tidy_areas
//@psx game-resume 0x800615AC sdk_voices::tidy_areas
//@psx game-resume 0x800615B8 sdk_voices::tidy_areas
//@psx game-resume 0x800615D0 sdk_voices::tidy_areas
//@psx game-resume 0x800615F0 sdk_voices::tidy_areas
//@psx game-resume 0x80061608 sdk_voices::tidy_areas
//@psx game-resume 0x80061614 sdk_voices::tidy_areas
//@psx game-resume 0x80061624 sdk_voices::tidy_areas
//@psx game-resume 0x80061634 sdk_voices::tidy_areas
//@psx game-resume 0x80061650 sdk_voices::tidy_areas
//@psx game-resume 0x80061660 sdk_voices::tidy_areas
//@psx game-resume 0x80061688 sdk_voices::tidy_areas
//@psx game-resume 0x80061698 sdk_voices::tidy_areas
//@psx game-resume 0x800616A8 sdk_voices::tidy_areas
//@psx game-resume 0x800616B0 sdk_voices::tidy_areas
//@psx game-resume 0x800616C0 sdk_voices::tidy_areas
//@psx game-resume 0x80061708 sdk_voices::tidy_areas
void tidy_areas(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TIDY_AREAS)
    // Merge: a free entry absorbs the next live entry while that is free and adjacent.
    PSX_BLOCK(ctx, 0x8006148C, 6) {
        SND_TRY(load_word(ctx, T1, AREA_LAST));
        SND_TRY(load_word(ctx, T0, AREA_ARRAY));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, T1)) < 0, 0x80061544, 0x800614A4);
    }
    PSX_RESUME(0x800614A4)
    PSX_BLOCK(ctx, 0x800614A4, 5) {
        area_entry(ctx, A1, T0, A0);
        SND_TRY(lw(ctx, here(), V0, A1, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, !is_free(reg(ctx, V0)), 0x80061534, 0x800614B8);
    }
    PSX_RESUME(0x800614B8)
    PSX_BLOCK(ctx, 0x800614B8, 1) {
        op(ctx, A2, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0x800614BC);
    }
    PSX_RESUME(0x800614BC)
    PSX_BLOCK(ctx, 0x800614BC, 3) {
        op(ctx, V0, s32(reg(ctx, T1)) < s32(reg(ctx, A2)) ? 1 : 0);
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, A2) << 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061534, 0x800614C8);
    }
    PSX_RESUME(0x800614C8)
    PSX_BLOCK(ctx, 0x800614C8, 6) {
        op(ctx, A3, reg(ctx, T0) + reg(ctx, V1));
        SND_TRY(lw(ctx, here(), V0, A3, 0));
        load_constant(ctx, AT, AREA_DELETED);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x800614EC, 0x800614E0);
    }
    PSX_RESUME(0x800614E0)
    PSX_BLOCK(ctx, 0x800614E0, 3) {
        op(ctx, A2, reg(ctx, A2) + 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800614BC);
    }
    PSX_RESUME(0x800614EC)
    PSX_BLOCK(ctx, 0x800614EC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, !is_free(reg(ctx, V0)), 0x80061534, 0x800614F4);
    }
    PSX_RESUME(0x800614F4)
    PSX_BLOCK(ctx, 0x800614F4, 9) {
        SND_TRY(lw(ctx, here(), V1, A1, 0));
        load_constant(ctx, AT, AREA_ADDRESS_MASK);
        op(ctx, V1, reg(ctx, V1) & reg(ctx, AT));
        SND_TRY(lw(ctx, here(), T2, A1, 4));
        op(ctx, V1, reg(ctx, V1) + reg(ctx, T2));
        op(ctx, V0, reg(ctx, V0) & reg(ctx, AT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80061534, 0x80061518);
    }
    PSX_RESUME(0x80061518)
    PSX_BLOCK(ctx, 0x80061518, 7) {
        SND_TRY(lw(ctx, here(), T3, A3, 4));
        load_constant(ctx, AT, AREA_DELETED);
        SND_TRY(sw(ctx, here(), AT, A3, 0));
        op(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), T2, A1, 4));
        PSX_GOTO(ctx, 0x800614A4);
    }
    PSX_RESUME(0x80061534)
    PSX_BLOCK(ctx, 0x80061534, 4) {
        op(ctx, A0, reg(ctx, A0) + 1);
        op(ctx, V0, s32(reg(ctx, T1)) < s32(reg(ctx, A0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800614A4, 0x80061544);
    }
    // Drop empty: size 0 makes an entry deleted (the end marker too).
    PSX_RESUME(0x80061544)
    PSX_BLOCK(ctx, 0x80061544, 4) {
        SND_TRY(load_word(ctx, T1, AREA_LAST));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, T1)) < 0, 0x80061580, 0x80061554);
    }
    PSX_RESUME(0x80061554)
    PSX_BLOCK(ctx, 0x80061554, 5) {
        area_entry(ctx, A1, T0, A0);
        SND_TRY(lw(ctx, here(), V0, A1, 4));
        steps(ctx, 1);
        op(ctx, AT, AREA_DELETED & 0xFFFF0000);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061570, 0x80061568);
    }
    PSX_RESUME(0x80061568)
    PSX_BLOCK(ctx, 0x80061568, 2) {
        op(ctx, AT, AREA_DELETED);
        SND_TRY(sw(ctx, here(), AT, A1, 0));
        PSX_GOTO(ctx, 0x80061570);
    }
    PSX_RESUME(0x80061570)
    PSX_BLOCK(ctx, 0x80061570, 4) {
        op(ctx, A0, reg(ctx, A0) + 1);
        op(ctx, V0, s32(reg(ctx, T1)) < s32(reg(ctx, A0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061554, 0x80061580);
    }
    // Sort by address up to the first end marker; the compare uses the entry now at i.
    PSX_RESUME(0x80061580)
    PSX_BLOCK(ctx, 0x80061580, 4) {
        SND_TRY(load_word(ctx, T1, AREA_LAST));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, T1)) < 0, 0x80061624, 0x80061590);
    }
    PSX_RESUME(0x80061590)
    PSX_BLOCK(ctx, 0x80061590, 7) {
        area_entry(ctx, A1, T0, A0);
        SND_TRY(lw(ctx, here(), V0, A1, 0));
        load_constant(ctx, AT, AREA_END);
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, is_end(reg(ctx, V0)), 0x80061624, 0x800615AC);
    }
    PSX_RESUME(0x800615AC)
    PSX_BLOCK(ctx, 0x800615AC, 3) {
        op(ctx, V0, s32(reg(ctx, T1)) < s32(reg(ctx, A2)) ? 1 : 0);
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, A2) << 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061614, 0x800615B8);
    }
    PSX_RESUME(0x800615B8)
    PSX_BLOCK(ctx, 0x800615B8, 6) {
        op(ctx, A3, reg(ctx, T0) + reg(ctx, V1));
        SND_TRY(lw(ctx, here(), V1, A3, 0));
        load_constant(ctx, AT, AREA_END);
        steps(ctx, 2);
        PSX_BRANCH(ctx, is_end(reg(ctx, V1)), 0x80061614, 0x800615D0);
    }
    PSX_RESUME(0x800615D0)
    PSX_BLOCK(ctx, 0x800615D0, 8) {
        SND_TRY(lw(ctx, here(), V0, A1, 0));
        load_constant(ctx, AT, AREA_ADDRESS_MASK);
        op(ctx, T2, reg(ctx, V0) & reg(ctx, AT));
        op(ctx, T3, reg(ctx, V1) & reg(ctx, AT));
        op(ctx, T2, reg(ctx, T3) < reg(ctx, T2) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x80061608, 0x800615F0);
    }
    PSX_RESUME(0x800615F0)
    PSX_BLOCK(ctx, 0x800615F0, 6) {
        SND_TRY(lw(ctx, here(), T2, A1, 4));
        SND_TRY(lw(ctx, here(), T3, A3, 4));
        SND_TRY(sw(ctx, here(), V1, A1, 0));
        SND_TRY(sw(ctx, here(), T3, A1, 4));
        SND_TRY(sw(ctx, here(), V0, A3, 0));
        SND_TRY(sw(ctx, here(), T2, A3, 4));
        PSX_GOTO(ctx, 0x80061608);
    }
    PSX_RESUME(0x80061608)
    PSX_BLOCK(ctx, 0x80061608, 3) {
        op(ctx, A2, reg(ctx, A2) + 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800615AC);
    }
    PSX_RESUME(0x80061614)
    PSX_BLOCK(ctx, 0x80061614, 4) {
        op(ctx, A0, reg(ctx, A0) + 1);
        op(ctx, V0, s32(reg(ctx, T1)) < s32(reg(ctx, A0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061590, 0x80061624);
    }
    // Compact: the first deleted entry before the end marker takes entry N's words.
    PSX_RESUME(0x80061624)
    PSX_BLOCK(ctx, 0x80061624, 4) {
        SND_TRY(load_word(ctx, T1, AREA_LAST));
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, T1)) < 0, 0x80061698, 0x80061634);
    }
    PSX_RESUME(0x80061634)
    PSX_BLOCK(ctx, 0x80061634, 7) {
        area_entry(ctx, A1, T0, A0);
        SND_TRY(lw(ctx, here(), V0, A1, 0));
        load_constant(ctx, AT, AREA_END);
        steps(ctx, 2);
        PSX_BRANCH(ctx, is_end(reg(ctx, V0)), 0x80061698, 0x80061650);
    }
    PSX_RESUME(0x80061650)
    PSX_BLOCK(ctx, 0x80061650, 4) {
        load_constant(ctx, AT, AREA_DELETED);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x80061688, 0x80061660);
    }
    PSX_RESUME(0x80061660)
    PSX_BLOCK(ctx, 0x80061660, 10) {
        area_entry(ctx, V1, T0, T1);
        SND_TRY(lw(ctx, here(), V0, V1, 0));
        SND_TRY(lw(ctx, here(), V1, V1, 4));
        SND_TRY(sw(ctx, here(), V0, A1, 0));
        SND_TRY(sw(ctx, here(), V1, A1, 4));
        SND_TRY(store_word(ctx, A0, AREA_LAST));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80061698);
    }
    PSX_RESUME(0x80061688)
    PSX_BLOCK(ctx, 0x80061688, 4) {
        op(ctx, A0, reg(ctx, A0) + 1);
        op(ctx, V0, s32(reg(ctx, T1)) < s32(reg(ctx, A0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061634, 0x80061698);
    }
    // Fold: free entries directly below the end marker join it, from N - 1 down.
    PSX_RESUME(0x80061698)
    PSX_BLOCK(ctx, 0x80061698, 4) {
        SND_TRY(load_word(ctx, T1, AREA_LAST));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, T1) - 1);
        PSX_BRANCH(ctx, s32(reg(ctx, T1)) < 0, 0x80061708, 0x800616A8);
    }
    PSX_RESUME(0x800616A8)
    PSX_BLOCK(ctx, 0x800616A8, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, A0) << 3);
        PSX_BRANCH(ctx, s32(reg(ctx, A0)) < 0, 0x80061708, 0x800616B0);
    }
    PSX_RESUME(0x800616B0)
    PSX_BLOCK(ctx, 0x800616B0, 4) {
        op(ctx, A1, reg(ctx, T0) + reg(ctx, V0));
        SND_TRY(lw(ctx, here(), V0, A1, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, !is_free(reg(ctx, V0)), 0x80061708, 0x800616C0);
    }
    PSX_RESUME(0x800616C0)
    PSX_BLOCK(ctx, 0x800616C0, 18) {
        area_entry(ctx, V1, T0, T1);
        SND_TRY(lw(ctx, here(), V1, V1, 4));
        SND_TRY(lw(ctx, here(), T2, A1, 4));
        op(ctx, T2, reg(ctx, T2) + reg(ctx, V1));
        load_constant(ctx, AT, AREA_ADDRESS_MASK);
        op(ctx, V0, reg(ctx, V0) & reg(ctx, AT));
        load_constant(ctx, AT, AREA_END);
        op(ctx, V0, reg(ctx, V0) | reg(ctx, AT));
        SND_TRY(sw(ctx, here(), V0, A1, 0));
        SND_TRY(sw(ctx, here(), T2, A1, 4));
        op(ctx, T1, reg(ctx, A0));
        SND_TRY(store_word(ctx, A0, AREA_LAST));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, A0) - 1);
        PSX_GOTO(ctx, 0x800616A8);
    }
    PSX_RESUME(0x80061708)
    PSX_BLOCK(ctx, 0x80061708, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = size in bytes; v0 = the area's SPU byte address or -1. s0 = rounded size, s1 = reserved
// top size, s2 = k, v1 = entry k, t0/t1 = its words. Frame 0x28: s0-s3 at sp+0x10..0x1C, ra at
// sp+0x20.
//@psx routine sdk_voices::allocate_area 0x80061BEC:0x2D0
//@psx game 0x80061BEC sdk_voices::allocate_area
//@psx game-resume 0x80061C14 sdk_voices::allocate_area
//@psx game-resume 0x80061C30 sdk_voices::allocate_area
//@psx game-resume 0x80061C48 sdk_voices::allocate_area
//@psx game-resume 0x80061C4C sdk_voices::allocate_area
//@psx game-resume 0x80061C78 sdk_voices::allocate_area
//@psx game-resume 0x80061C80 sdk_voices::allocate_area
//@psx game-resume 0x80061C94 sdk_voices::allocate_area
//@psx game-resume 0x80061CB8 sdk_voices::allocate_area
//@psx game-resume 0x80061CC0 sdk_voices::allocate_area
//@psx game-resume 0x80061CD0 sdk_voices::allocate_area
//@psx game-resume 0x80061CE8 sdk_voices::allocate_area
//@psx game-resume 0x80061CF0 sdk_voices::allocate_area
//@psx game-resume 0x80061D14 sdk_voices::allocate_area
//@psx game-resume 0x80061D28 sdk_voices::allocate_area
//@psx game-resume 0x80061D3C sdk_voices::allocate_area
//@psx game-resume 0x80061D7C sdk_voices::allocate_area
//@psx game-resume 0x80061D8C sdk_voices::allocate_area
//@psx game-resume 0x80061DA8 sdk_voices::allocate_area
//@psx game-resume 0x80061DF0 sdk_voices::allocate_area
//@psx game-resume 0x80061E08 sdk_voices::allocate_area
//@psx game-resume 0x80061E10 sdk_voices::allocate_area
//@psx game-resume 0x80061E24 sdk_voices::allocate_area
void allocate_area(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ALLOCATE_AREA)
    PSX_BLOCK(ctx, 0x80061BEC, 10) {
        op(ctx, SP, reg(ctx, SP) - 0x28);
        SND_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        SND_TRY(load_word(ctx, V0, sdk_sound::ALLOCATOR_FLAG));
        steps(ctx, 1);
        op(ctx, S1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061C30, 0x80061C14);
    }
    // R = (0x10000 - reserved start) << shift.
    PSX_RESUME(0x80061C14)
    PSX_BLOCK(ctx, 0x80061C14, 7) {
        SND_TRY(load_word(ctx, V1, sdk_sound::REVERB_WORK_START));
        op(ctx, V0, 0x10000);
        op(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        SND_TRY(load_word(ctx, V1, sdk_sound::ADDRESS_SHIFT));
        op(ctx, S1, reg(ctx, V0) << (reg(ctx, V1) & 31));
        PSX_GOTO(ctx, 0x80061C30);
    }
    // Sizes of 8 and more round up to 8; 1-7 become 0.
    PSX_RESUME(0x80061C30)
    PSX_BLOCK(ctx, 0x80061C30, 6) {
        SND_TRY(load_word(ctx, V0, sdk_sound::ALIGN_MASK));
        op(ctx, V1, ~reg(ctx, V0));
        op(ctx, V1, reg(ctx, A0) & reg(ctx, V1));
        steps(ctx, 1);
        op(ctx, S0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80061C4C, 0x80061C48);
    }
    PSX_RESUME(0x80061C48)
    PSX_BLOCK(ctx, 0x80061C48, 1) {
        op(ctx, S0, reg(ctx, S0) + reg(ctx, V0));
        PSX_GOTO(ctx, 0x80061C4C);
    }
    PSX_RESUME(0x80061C4C)
    PSX_BLOCK(ctx, 0x80061C4C, 11) {
        SND_TRY(load_word(ctx, V1, sdk_sound::ADDRESS_SHIFT));
        op(ctx, S0, static_cast<uint32_t>(s32(reg(ctx, S0)) >> (reg(ctx, V1) & 31)));
        op(ctx, S0, reg(ctx, S0) << (reg(ctx, V1) & 31));
        SND_TRY(load_word(ctx, V0, AREA_ARRAY));
        SND_TRY(lw(ctx, here(), V0, V0, 0));
        op(ctx, V1, AREA_END);
        op(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        steps(ctx, 1);
        op(ctx, S2, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061CF0, 0x80061C78);
    }
    PSX_RESUME(0x80061C78)
    PSX_BLOCK(ctx, 0x80061C78, 2) {
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, TIDY_AREAS, 0x80061C80, tidy_areas);
    }
    // First fit in index order: the end marker, or a free area not smaller than the request.
    PSX_RESUME(0x80061C80)
    PSX_BLOCK(ctx, 0x80061C80, 5) {
        SND_TRY(load_word(ctx, V0, AREA_CAPACITY));
        op(ctx, S2, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, V0)) <= 0, 0x80061CE8, 0x80061C94);
    }
    PSX_RESUME(0x80061C94)
    PSX_BLOCK(ctx, 0x80061C94, 9) {
        SND_TRY(load_word(ctx, V0, AREA_ARRAY));
        op(ctx, V1, reg(ctx, S2) << 3);
        op(ctx, V1, reg(ctx, V0) + reg(ctx, V1));
        SND_TRY(lw(ctx, here(), V0, V1, 0));
        load_constant(ctx, AT, AREA_END);
        steps(ctx, 2);
        PSX_BRANCH(ctx, is_end(reg(ctx, V0)), 0x80061CF0, 0x80061CB8);
    }
    PSX_RESUME(0x80061CB8)
    PSX_BLOCK(ctx, 0x80061CB8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, !is_free(reg(ctx, V0)), 0x80061CD0, 0x80061CC0);
    }
    PSX_RESUME(0x80061CC0)
    PSX_BLOCK(ctx, 0x80061CC0, 4) {
        SND_TRY(lw(ctx, here(), V0, V1, 4));
        op(ctx, V0, reg(ctx, V0) < reg(ctx, S0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061CF0, 0x80061CD0);
    }
    PSX_RESUME(0x80061CD0)
    PSX_BLOCK(ctx, 0x80061CD0, 6) {
        op(ctx, S2, reg(ctx, S2) + 1);
        SND_TRY(load_word(ctx, V0, AREA_CAPACITY));
        op(ctx, V0, s32(reg(ctx, S2)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061C94, 0x80061CE8);
    }
    PSX_RESUME(0x80061CE8)
    PSX_BLOCK(ctx, 0x80061CE8, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80061E24);
    }
    // Entry k: the end marker (tail allocation) or a free area.
    PSX_RESUME(0x80061CF0)
    PSX_BLOCK(ctx, 0x80061CF0, 9) {
        SND_TRY(load_word(ctx, V0, AREA_ARRAY));
        area_entry(ctx, V1, V0, S2);
        SND_TRY(lw(ctx, here(), T0, V1, 0));
        load_constant(ctx, AT, AREA_END);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !is_end(reg(ctx, T0)), 0x80061D7C, 0x80061D14);
    }
    // Only k is compared with the capacity: the new end marker may land past the array.
    PSX_RESUME(0x80061D14)
    PSX_BLOCK(ctx, 0x80061D14, 5) {
        SND_TRY(load_word(ctx, V0, AREA_CAPACITY));
        op(ctx, V0, s32(reg(ctx, S2)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061CE8, 0x80061D28);
    }
    PSX_RESUME(0x80061D28)
    PSX_BLOCK(ctx, 0x80061D28, 5) {
        SND_TRY(lw(ctx, here(), T1, V1, 4));
        op(ctx, V0, reg(ctx, T1) - reg(ctx, S1));
        op(ctx, V0, reg(ctx, V0) < reg(ctx, S0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061CE8, 0x80061D3C);
    }
    PSX_RESUME(0x80061D3C)
    PSX_BLOCK(ctx, 0x80061D3C, 16) {
        load_constant(ctx, AT, AREA_ADDRESS_MASK);
        op(ctx, T0, reg(ctx, T0) & reg(ctx, AT));
        op(ctx, V0, reg(ctx, T0) + reg(ctx, S0));
        load_constant(ctx, AT, AREA_END);
        op(ctx, V0, reg(ctx, V0) | reg(ctx, AT));
        SND_TRY(sw(ctx, here(), V0, V1, 8));
        op(ctx, T1, reg(ctx, T1) - reg(ctx, S0));
        SND_TRY(sw(ctx, here(), T1, V1, 12));
        op(ctx, V0, reg(ctx, S2) + 1);
        SND_TRY(store_word(ctx, V0, AREA_LAST));
        SND_TRY(sw(ctx, here(), T0, V1, 0));
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), S0, V1, 4));
        PSX_GOTO(ctx, 0x80061E08);
    }
    // A free area: the rest split off into entry N, the end marker moved to N + 1.
    PSX_RESUME(0x80061D7C)
    PSX_BLOCK(ctx, 0x80061D7C, 4) {
        SND_TRY(lw(ctx, here(), T1, V1, 4));
        op(ctx, V0, reg(ctx, S0) < reg(ctx, T1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061DF0, 0x80061D8C);
    }
    PSX_RESUME(0x80061D8C)
    PSX_BLOCK(ctx, 0x80061D8C, 7) {
        SND_TRY(load_word(ctx, V0, AREA_LAST));
        SND_TRY(load_word(ctx, A0, AREA_CAPACITY));
        op(ctx, A0, s32(reg(ctx, V0)) < s32(reg(ctx, A0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80061DF0, 0x80061DA8);
    }
    PSX_RESUME(0x80061DA8)
    PSX_BLOCK(ctx, 0x80061DA8, 18) {
        SND_TRY(load_word(ctx, A1, AREA_ARRAY));
        area_entry(ctx, A2, A1, V0);
        SND_TRY(lw(ctx, here(), A3, A2, 0));
        SND_TRY(lw(ctx, here(), T2, A2, 4));
        SND_TRY(sw(ctx, here(), A3, A2, 8));
        SND_TRY(sw(ctx, here(), T2, A2, 12));
        op(ctx, A3, reg(ctx, T0) + reg(ctx, S0));
        load_constant(ctx, AT, AREA_FREE);
        op(ctx, A3, reg(ctx, A3) | reg(ctx, AT));
        SND_TRY(sw(ctx, here(), A3, A2, 0));
        op(ctx, T2, reg(ctx, T1) - reg(ctx, S0));
        SND_TRY(sw(ctx, here(), T2, A2, 4));
        op(ctx, V0, reg(ctx, V0) + 1);
        SND_TRY(store_word(ctx, V0, AREA_LAST));
        PSX_GOTO(ctx, 0x80061DF0);
    }
    PSX_RESUME(0x80061DF0)
    PSX_BLOCK(ctx, 0x80061DF0, 6) {
        load_constant(ctx, AT, AREA_ADDRESS_MASK);
        op(ctx, T0, reg(ctx, T0) & reg(ctx, AT));
        SND_TRY(sw(ctx, here(), T0, V1, 0));
        SND_TRY(sw(ctx, here(), S0, V1, 4));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80061E08);
    }
    PSX_RESUME(0x80061E08)
    PSX_BLOCK(ctx, 0x80061E08, 2) {
        steps(ctx, 2);
        PSX_CALL_NATIVE(ctx, TIDY_AREAS, 0x80061E10, tidy_areas);
    }
    // The word of entry k as the upkeep left it.
    PSX_RESUME(0x80061E10)
    PSX_BLOCK(ctx, 0x80061E10, 5) {
        SND_TRY(load_word(ctx, V0, AREA_ARRAY));
        area_entry(ctx, V1, V0, S2);
        SND_TRY(lw(ctx, here(), V0, V1, 0));
        PSX_GOTO(ctx, 0x80061E24);
    }
    PSX_RESUME(0x80061E24)
    PSX_BLOCK(ctx, 0x80061E24, 7) {
        SND_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x28);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
