// Bank and program selection for the key-on path: a ready bank below 16 and a program below the
// slot count of the bank opened last; the bank's tables and the program's tone block go to the
// key-on block.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_half;
using sdk_sound::load_word;

// a0 = bank id, a1 = program (16 bits each). v0 = 0, or -1 with nothing written. No frame.
// t0 = bank as s16, t1 = program as s16.
//@psx routine sdk_voices::select_bank_program 0x800612AC:0xC0
//@psx game 0x800612AC sdk_voices::select_bank_program
//@psx game-resume 0x800612BC sdk_voices::select_bank_program
//@psx game-resume 0x800612DC sdk_voices::select_bank_program
//@psx game-resume 0x800612F8 sdk_voices::select_bank_program
//@psx game-resume 0x80061350 sdk_voices::select_bank_program
void select_bank_program(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECT_BANK_PROGRAM)
    PSX_BLOCK(ctx, 0x800612AC, 4) {
        op(ctx, V0, reg(ctx, A0) & 0xFFFF);
        op(ctx, V0, reg(ctx, V0) < BANK_SLOTS ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061350, 0x800612BC);
    }
    PSX_RESUME(0x800612BC)
    PSX_BLOCK(ctx, 0x800612BC, 8) {
        op(ctx, T0, reg(ctx, A0) << 16);
        op(ctx, T0, sx16(reg(ctx, T0) >> 16));
        op(ctx, AT, hi_part(BANK_STATE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T0));
        lb(ctx, V1, AT, lo_part(BANK_STATE), false);
        op(ctx, V0, BANK_READY);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80061350, 0x800612DC);
    }
    PSX_RESUME(0x800612DC)
    PSX_BLOCK(ctx, 0x800612DC, 7) {
        op(ctx, T1, reg(ctx, A1) << 16);
        op(ctx, T1, sx16(reg(ctx, T1) >> 16));
        SND_TRY(load_half(ctx, V0, PROGRAM_SLOTS, true));
        op(ctx, V0, sreg(ctx, T1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80061350, 0x800612F8);
    }
    PSX_RESUME(0x800612F8)
    PSX_BLOCK(ctx, 0x800612F8, 22) {
        op(ctx, T2, reg(ctx, T0) << 2);
        op(ctx, AT, hi_part(BANK_HEADER));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T2));
        SND_TRY(lw(ctx, here(), V0, AT, lo_part(BANK_HEADER)));
        op(ctx, AT, hi_part(BANK_PROGRAMS));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T2));
        SND_TRY(lw(ctx, here(), V1, AT, lo_part(BANK_PROGRAMS)));
        op(ctx, AT, hi_part(BANK_TONES));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, T2));
        SND_TRY(lw(ctx, here(), T2, AT, lo_part(BANK_TONES)));
        op(ctx, AT, hi_part(KEY_ON_BLOCK));
        sb(ctx, here(), A0, AT, lo_part(KB_BANK));
        sb(ctx, here(), A1, AT, lo_part(KB_PROGRAM));
        SND_TRY(sw(ctx, here(), T2, AT, lo_part(SELECTED_TONES)));
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(SELECTED_HEADER)));
        SND_TRY(sw(ctx, here(), V1, AT, lo_part(SELECTED_PROGRAMS)));
        op(ctx, T1, reg(ctx, T1) << 4);
        op(ctx, T1, reg(ctx, T1) + reg(ctx, V1));
        lb(ctx, T1, T1, PR_TONE_BLOCK, false);
        sb(ctx, here(), T1, AT, lo_part(KB_TONE_BLOCK));
        steps(ctx, 1);
        op(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80061350)
    PSX_BLOCK(ctx, 0x80061350, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
