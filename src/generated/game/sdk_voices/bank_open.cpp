// Sound-bank open: the transfer lock taken, a bank id taken, the bank header tested, the program
// records' tone-block indices written, the sample sizes summed, an SPU area placed (allocated, or
// the caller's address) and each sample's start value written into the program records.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;
using sdk_sound::store_half;

namespace {

constexpr uint32_t FRAME = 0x430;
constexpr int16_t SIZE_TABLE = 0x10;  // 256 words of sample byte sizes on the frame
constexpr uint32_t SIZE_ENTRIES = 256;
constexpr uint32_t MIN_VERSION_FOR_SLOTS = 5;

// A word of a per-id table: sll v1, id, 2; lui at; addu at, v1; lw/sw rt, lo(at) (4).
bool id_word(CPUState* ctx, uint32_t rt, uint32_t table, uint32_t id, bool store)
{
    op(ctx, V1, reg(ctx, id) << 2);
    op(ctx, AT, hi_part(table));
    op(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
    return store ? sw(ctx, here(), rt, AT, lo_part(table)) : lw(ctx, here(), rt, AT, lo_part(table));
}

// The state byte of an id: lui at; addu at, id; lbu/sb (3).
void id_state(CPUState* ctx, uint32_t rt, uint32_t id, bool store)
{
    op(ctx, AT, hi_part(BANK_STATE));
    op(ctx, AT, reg(ctx, AT) + reg(ctx, id));
    if (store)
        sb(ctx, here(), rt, AT, lo_part(BANK_STATE));
    else
        lb(ctx, rt, AT, lo_part(BANK_STATE), false);
}

} // namespace

// a0 = header, a1 = requested id (-1 any): mode 0 (allocate). v0 = id or -1 as s16.
// Frame 0x18: ra at sp+0x10.
//@psx routine sdk_voices::open_bank 0x8006178C:0x30
//@psx game 0x8006178C sdk_voices::open_bank
//@psx game-resume 0x800617A8 sdk_voices::open_bank
void open_bank(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPEN_BANK)
    PSX_BLOCK(ctx, 0x8006178C, 7) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        op(ctx, A1, reg(ctx, A1) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        op(ctx, A2, 0);
        steps(ctx, 1);
        op(ctx, A3, 0);
        PSX_CALL_NATIVE(ctx, OPEN_BANK_MODE, 0x800617A8, open_bank_mode);
    }
    PSX_RESUME(0x800617A8)
    PSX_BLOCK(ctx, 0x800617A8, 5) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = header, a1 = requested id, a2 = SPU byte address: mode 1. Two identical copies.
// Frame 0x18: ra at sp+0x10.
//@psx shared sdk_voices::open_bank_at 0x800617BC 0x800617EC 0x800617BC:0x30 0x800617EC:0x30
//@psx game 0x800617BC sdk_voices::open_bank_at
//@psx game-resume 0x800617D8 sdk_voices::open_bank_at
//@psx game 0x800617EC sdk_voices::open_bank_at
//@psx game-resume 0x80061808 sdk_voices::open_bank_at
void open_bank_at(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x800617BC, 0x800617EC)
    PSX_BLOCK(ctx, PSX_AT(0x800617BC), 7) {
        op(ctx, SP, reg(ctx, SP) - 0x18);
        SND_TRY(sw(ctx, here(), RA, SP, 0x10));
        op(ctx, A3, reg(ctx, A2));
        op(ctx, A1, reg(ctx, A1) << 16);
        op(ctx, A1, sx16(reg(ctx, A1) >> 16));
        steps(ctx, 1);
        op(ctx, A2, 1);
        PSX_CALL_NATIVE(ctx, OPEN_BANK_MODE, PSX_AT(0x800617D8), open_bank_mode);
    }
    PSX_RESUME(0x800617D8)
    PSX_BLOCK(ctx, PSX_AT(0x800617D8), 5) {
        SND_TRY(lw(ctx, here(), RA, SP, 0x10));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, sx16(reg(ctx, V0) >> 16));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + 0x18);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = header H, a1 = requested id, a2 = mode (low 16 bits: 0 allocate), a3 = SPU address for
// mode 1; v0 = id or -1. s0 = H, s1 = id, s2 = mode then the area's address A, s3 = a3,
// s4 = slots, s5 = total size, s6 = the last sample entry n (kept across the allocation).
// Frame 0x430: sizes at sp+0x10, s0-s6 and ra at sp+0x410..0x42C.
//@psx routine sdk_voices::open_bank_mode 0x8006181C:0x3D0
//@psx game 0x8006181C sdk_voices::open_bank_mode
//@psx game-resume 0x80061854 sdk_voices::open_bank_mode
//@psx game-resume 0x80061860 sdk_voices::open_bank_mode
//@psx game-resume 0x80061868 sdk_voices::open_bank_mode
//@psx game-resume 0x80061870 sdk_voices::open_bank_mode
//@psx game-resume 0x80061884 sdk_voices::open_bank_mode
//@psx game-resume 0x8006188C sdk_voices::open_bank_mode
//@psx game-resume 0x80061894 sdk_voices::open_bank_mode
//@psx game-resume 0x800618A0 sdk_voices::open_bank_mode
//@psx game-resume 0x800618A4 sdk_voices::open_bank_mode
//@psx game-resume 0x800618B8 sdk_voices::open_bank_mode
//@psx game-resume 0x800618C8 sdk_voices::open_bank_mode
//@psx game-resume 0x800618D4 sdk_voices::open_bank_mode
//@psx game-resume 0x800618E8 sdk_voices::open_bank_mode
//@psx game-resume 0x80061934 sdk_voices::open_bank_mode
//@psx game-resume 0x80061944 sdk_voices::open_bank_mode
//@psx game-resume 0x80061954 sdk_voices::open_bank_mode
//@psx game-resume 0x80061958 sdk_voices::open_bank_mode
//@psx game-resume 0x80061978 sdk_voices::open_bank_mode
//@psx game-resume 0x8006199C sdk_voices::open_bank_mode
//@psx game-resume 0x800619AC sdk_voices::open_bank_mode
//@psx game-resume 0x800619B0 sdk_voices::open_bank_mode
//@psx game-resume 0x800619C4 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A00 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A04 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A10 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A1C sdk_voices::open_bank_mode
//@psx game-resume 0x80061A40 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A50 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A5C sdk_voices::open_bank_mode
//@psx game-resume 0x80061A64 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A70 sdk_voices::open_bank_mode
//@psx game-resume 0x80061A84 sdk_voices::open_bank_mode
//@psx game-resume 0x80061AA4 sdk_voices::open_bank_mode
//@psx game-resume 0x80061AB0 sdk_voices::open_bank_mode
//@psx game-resume 0x80061AE0 sdk_voices::open_bank_mode
//@psx game-resume 0x80061AEC sdk_voices::open_bank_mode
//@psx game-resume 0x80061AF0 sdk_voices::open_bank_mode
//@psx game-resume 0x80061AFC sdk_voices::open_bank_mode
//@psx game-resume 0x80061B28 sdk_voices::open_bank_mode
//@psx game-resume 0x80061B3C sdk_voices::open_bank_mode
//@psx game-resume 0x80061B54 sdk_voices::open_bank_mode
void open_bank_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPEN_BANK_MODE)
    PSX_BLOCK(ctx, 0x8006181C, 14) {
        op(ctx, SP, reg(ctx, SP) - FRAME);
        SND_TRY(save_regs(ctx, here(), 0x410, {S0, S1, S2, S3, S4, S5, S6, RA}));
        op(ctx, S0, reg(ctx, A0));
        op(ctx, S1, reg(ctx, A1));
        op(ctx, S2, reg(ctx, A2));
        steps(ctx, 1);
        op(ctx, S3, reg(ctx, A3));  // delay slot
        PSX_CALL_NATIVE(ctx, TEST_TRANSFER_LOCK, 0x80061854, test_transfer_lock);
    }
    PSX_RESUME(0x80061854)
    PSX_BLOCK(ctx, 0x80061854, 3) {
        op(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80061868, 0x80061860);
    }
    PSX_RESUME(0x80061860)
    PSX_BLOCK(ctx, 0x80061860, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80061B54);
    }
    PSX_RESUME(0x80061868)
    PSX_BLOCK(ctx, 0x80061868, 2) {
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_LOCK, 0x80061870, set_transfer_lock);
    }
    // The id: 16 and above refused; -1 the first free; others taken when free (below 0 too).
    PSX_RESUME(0x80061870)
    PSX_BLOCK(ctx, 0x80061870, 5) {
        op(ctx, S1, reg(ctx, S1) << 16);
        op(ctx, S1, sx16(reg(ctx, S1) >> 16));
        op(ctx, V0, s32(reg(ctx, S1)) < s32(BANK_SLOTS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061894, 0x80061884);
    }
    PSX_RESUME(0x80061884)
    PSX_BLOCK(ctx, 0x80061884, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_LOCK, 0x8006188C, set_transfer_lock);
    }
    PSX_RESUME(0x8006188C)
    PSX_BLOCK(ctx, 0x8006188C, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80061B54);
    }
    PSX_RESUME(0x80061894)
    PSX_BLOCK(ctx, 0x80061894, 3) {
        op(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V0), 0x800618D4, 0x800618A0);
    }
    PSX_RESUME(0x800618A0)
    PSX_BLOCK(ctx, 0x800618A0, 1) {
        op(ctx, V1, 0);
        PSX_GOTO(ctx, 0x800618A4);
    }
    PSX_RESUME(0x800618A4)
    PSX_BLOCK(ctx, 0x800618A4, 5) {
        id_state(ctx, V0, V1, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800618C8, 0x800618B8);
    }
    PSX_RESUME(0x800618B8)
    PSX_BLOCK(ctx, 0x800618B8, 4) {
        op(ctx, V1, reg(ctx, V1) + 1);
        op(ctx, V0, s32(reg(ctx, V1)) < s32(BANK_SLOTS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800618A4, 0x80061884);
    }
    PSX_RESUME(0x800618C8)
    PSX_BLOCK(ctx, 0x800618C8, 3) {
        op(ctx, S1, reg(ctx, V1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800618E8);
    }
    PSX_RESUME(0x800618D4)
    PSX_BLOCK(ctx, 0x800618D4, 5) {
        id_state(ctx, V0, S1, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061884, 0x800618E8);
    }
    // The id taken, the header recorded, its kind word tested.
    PSX_RESUME(0x800618E8)
    PSX_BLOCK(ctx, 0x800618E8, 19) {
        op(ctx, V0, BANK_READY);
        id_state(ctx, V0, S1, true);
        SND_TRY(load_half(ctx, V0, OPEN_BANKS, false));
        op(ctx, V0, reg(ctx, V0) + 1);
        SND_TRY(store_half(ctx, V0, OPEN_BANKS));
        SND_TRY(id_word(ctx, S0, BANK_HEADER, S1, true));
        SND_TRY(lw(ctx, here(), V0, S0, BH_KIND));
        op(ctx, V1, reg(ctx, V0) >> 8);
        op(ctx, AT, BANK_KIND & 0xFFFF0000);
        op(ctx, AT, BANK_KIND);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, AT), 0x80061B28, 0x80061934);
    }
    PSX_RESUME(0x80061934)
    PSX_BLOCK(ctx, 0x80061934, 4) {
        op(ctx, V0, reg(ctx, V0) & 0xFF);
        op(ctx, V1, KIND_SLOTS_BY_VERSION);
        steps(ctx, 1);
        op(ctx, S4, 0x40);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80061958, 0x80061944);
    }
    PSX_RESUME(0x80061944)
    PSX_BLOCK(ctx, 0x80061944, 4) {
        SND_TRY(lw(ctx, here(), V0, S0, BH_VERSION));
        op(ctx, V0, s32(reg(ctx, V0)) < s32(MIN_VERSION_FOR_SLOTS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061958, 0x80061954);
    }
    PSX_RESUME(0x80061954)
    PSX_BLOCK(ctx, 0x80061954, 1) {
        op(ctx, S4, 0x80);
        PSX_GOTO(ctx, 0x80061958);
    }
    // The slot count for all banks; too many tone blocks fail.
    PSX_RESUME(0x80061958)
    PSX_BLOCK(ctx, 0x80061958, 8) {
        SND_TRY(store_half(ctx, S4, PROGRAM_SLOTS));
        SND_TRY(load_half(ctx, S4, PROGRAM_SLOTS, true));
        SND_TRY(lh(ctx, here(), V0, S0, BH_TONE_BLOCKS, false));
        op(ctx, V0, s32(reg(ctx, S4)) < s32(reg(ctx, V0)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061B28, 0x80061978);
    }
    // Tone-block index of each program record: the count of used records before it.
    PSX_RESUME(0x80061978)
    PSX_BLOCK(ctx, 0x80061978, 9) {
        op(ctx, T0, reg(ctx, S0) + BANK_HEADER_BYTES);
        SND_TRY(id_word(ctx, T0, BANK_PROGRAMS, S1, true));
        op(ctx, V0, 0);
        op(ctx, T1, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, S4)) <= 0, 0x800619C4, 0x8006199C);
    }
    PSX_RESUME(0x8006199C)
    PSX_BLOCK(ctx, 0x8006199C, 4) {
        SND_TRY(sw(ctx, here(), V0, T0, PR_TONE_BLOCK));
        lb(ctx, V1, T0, PR_TONES, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800619B0, 0x800619AC);
    }
    PSX_RESUME(0x800619AC)
    PSX_BLOCK(ctx, 0x800619AC, 1) {
        op(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0x800619B0);
    }
    PSX_RESUME(0x800619B0)
    PSX_BLOCK(ctx, 0x800619B0, 5) {
        op(ctx, T1, reg(ctx, T1) + 1);
        op(ctx, T0, reg(ctx, T0) + PROGRAM_BYTES);
        op(ctx, V1, s32(reg(ctx, T1)) < s32(reg(ctx, S4)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006199C, 0x800619C4);
    }
    // Tone table; the size table behind its blocks; n and the size unit.
    PSX_RESUME(0x800619C4)
    PSX_BLOCK(ctx, 0x800619C4, 15) {
        op(ctx, V0, reg(ctx, S4) << 4);
        op(ctx, V0, reg(ctx, S0) + reg(ctx, V0));
        op(ctx, V0, reg(ctx, V0) + BANK_HEADER_BYTES);
        SND_TRY(id_word(ctx, V0, BANK_TONES, S1, true));
        SND_TRY(lh(ctx, here(), V1, S0, BH_TONE_BLOCKS, false));
        op(ctx, V1, reg(ctx, V1) << 9);
        op(ctx, T2, reg(ctx, V0) + reg(ctx, V1));
        lb(ctx, S6, S0, BH_LAST_SAMPLE, false);
        SND_TRY(lw(ctx, here(), V0, S0, BH_VERSION));
        op(ctx, V0, s32(reg(ctx, V0)) < s32(MIN_VERSION_FOR_SLOTS) ? 1 : 0);
        steps(ctx, 1);
        op(ctx, T4, 8);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061A00, 0x80061A04);
    }
    PSX_RESUME(0x80061A00)
    PSX_BLOCK(ctx, 0x80061A00, 1) {
        op(ctx, T4, 4);
        PSX_GOTO(ctx, 0x80061A04);
    }
    PSX_RESUME(0x80061A04)
    PSX_BLOCK(ctx, 0x80061A04, 3) {
        op(ctx, S5, 0);
        op(ctx, T1, 0);
        op(ctx, T5, reg(ctx, SP) + SIZE_TABLE);
        PSX_GOTO(ctx, 0x80061A10);
    }
    // Entries 0-n into the frame's table and the total; the words above n keep their values.
    PSX_RESUME(0x80061A10)
    PSX_BLOCK(ctx, 0x80061A10, 3) {
        op(ctx, V0, s32(reg(ctx, S6)) < s32(reg(ctx, T1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061A40, 0x80061A1C);
    }
    PSX_RESUME(0x80061A1C)
    PSX_BLOCK(ctx, 0x80061A1C, 9) {
        op(ctx, V0, reg(ctx, T1) << 1);
        op(ctx, V0, reg(ctx, T2) + reg(ctx, V0));
        SND_TRY(lh(ctx, here(), V0, V0, 0, false));
        multu(ctx, V0, T4);
        mflo(ctx, V0);
        op(ctx, V1, reg(ctx, T1) << 2);
        op(ctx, V1, reg(ctx, T5) + reg(ctx, V1));
        SND_TRY(sw(ctx, here(), V0, V1, 0));
        op(ctx, S5, reg(ctx, S5) + reg(ctx, V0));
        PSX_GOTO(ctx, 0x80061A40);
    }
    PSX_RESUME(0x80061A40)
    PSX_BLOCK(ctx, 0x80061A40, 4) {
        op(ctx, T1, reg(ctx, T1) + 1);
        op(ctx, V0, s32(reg(ctx, T1)) < s32(SIZE_ENTRIES) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061A10, 0x80061A50);
    }
    // The area: allocated in mode 0, else the caller's address unchanged.
    PSX_RESUME(0x80061A50)
    PSX_BLOCK(ctx, 0x80061A50, 3) {
        op(ctx, V0, reg(ctx, S2) & 0xFFFF);
        steps(ctx, 1);
        const bool given = reg(ctx, V0) != 0;
        op(ctx, V0, reg(ctx, S3));
        PSX_BRANCH(ctx, given, 0x80061A70, 0x80061A5C);
    }
    PSX_RESUME(0x80061A5C)
    PSX_BLOCK(ctx, 0x80061A5C, 2) {
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, S5));
        PSX_CALL_NATIVE(ctx, ALLOCATE_AREA, 0x80061A64, allocate_area);
    }
    PSX_RESUME(0x80061A64)
    PSX_BLOCK(ctx, 0x80061A64, 3) {
        op(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80061B28, 0x80061A70);
    }
    PSX_RESUME(0x80061A70)
    PSX_BLOCK(ctx, 0x80061A70, 5) {
        op(ctx, V1, reg(ctx, S5) + reg(ctx, V0));
        op(ctx, AT, SPU_RAM_BYTES);
        op(ctx, V1, reg(ctx, AT) < reg(ctx, V1) ? 1 : 0);
        steps(ctx, 1);
        op(ctx, S2, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80061B28, 0x80061A84);
    }
    // Sample i's start value (A + run) >> 3 into record i >> 1, +0x0C even, +0x0E odd.
    PSX_RESUME(0x80061A84)
    PSX_BLOCK(ctx, 0x80061A84, 8) {
        SND_TRY(id_word(ctx, S2, BANK_SPU_ADDRESS, S1, true));
        op(ctx, T1, 0);
        op(ctx, A0, 0);
        op(ctx, T5, reg(ctx, SP) + SIZE_TABLE);
        op(ctx, T0, reg(ctx, S0) + BANK_HEADER_BYTES);
        PSX_GOTO(ctx, 0x80061AA4);
    }
    PSX_RESUME(0x80061AA4)
    PSX_BLOCK(ctx, 0x80061AA4, 3) {
        op(ctx, V0, s32(reg(ctx, S6)) < s32(reg(ctx, T1)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80061AFC, 0x80061AB0);
    }
    PSX_RESUME(0x80061AB0)
    PSX_BLOCK(ctx, 0x80061AB0, 12) {
        op(ctx, V0, reg(ctx, T1) << 2);
        op(ctx, V0, reg(ctx, T5) + reg(ctx, V0));
        SND_TRY(lw(ctx, here(), V0, V0, 0));
        op(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        op(ctx, V1, reg(ctx, S2) + reg(ctx, A0));
        op(ctx, V1, reg(ctx, V1) >> 3);
        op(ctx, V0, reg(ctx, T1) >> 1);
        op(ctx, V0, reg(ctx, V0) << 4);
        op(ctx, V0, reg(ctx, T0) + reg(ctx, V0));
        op(ctx, A1, reg(ctx, T1) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80061AEC, 0x80061AE0);
    }
    PSX_RESUME(0x80061AE0)
    PSX_BLOCK(ctx, 0x80061AE0, 3) {
        SND_TRY(sh(ctx, here(), V1, V0, PR_SAMPLE_EVEN));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80061AF0);
    }
    PSX_RESUME(0x80061AEC)
    PSX_BLOCK(ctx, 0x80061AEC, 1) {
        SND_TRY(sh(ctx, here(), V1, V0, PR_SAMPLE_ODD));
        PSX_GOTO(ctx, 0x80061AF0);
    }
    PSX_RESUME(0x80061AF0)
    PSX_BLOCK(ctx, 0x80061AF0, 3) {
        op(ctx, T1, reg(ctx, T1) + 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80061AA4);
    }
    PSX_RESUME(0x80061AFC)
    PSX_BLOCK(ctx, 0x80061AFC, 11) {
        SND_TRY(id_word(ctx, A0, BANK_SAMPLE_SIZE, S1, true));
        op(ctx, V0, BANK_OPENED);
        id_state(ctx, V0, S1, true);
        op(ctx, V0, reg(ctx, S1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80061B54);
    }
    // Failure after the id was taken: the id freed, the lock given back, the count down.
    PSX_RESUME(0x80061B28)
    PSX_BLOCK(ctx, 0x80061B28, 5) {
        id_state(ctx, ZERO, S1, true);
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, SET_TRANSFER_LOCK, 0x80061B3C, set_transfer_lock);
    }
    PSX_RESUME(0x80061B3C)
    PSX_BLOCK(ctx, 0x80061B3C, 6) {
        SND_TRY(load_half(ctx, V0, OPEN_BANKS, false));
        op(ctx, V0, reg(ctx, V0) - 1);
        SND_TRY(store_half(ctx, V0, OPEN_BANKS));
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80061B54);
    }
    PSX_RESUME(0x80061B54)
    PSX_BLOCK(ctx, 0x80061B54, 10) {
        SND_TRY(load_regs(ctx, here(), 0x410, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
