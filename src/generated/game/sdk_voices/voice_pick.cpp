// Voice pick: the first free voice, else the busy voice of the lowest priority at or below the
// tone's, then the lowest envelope level, then the largest age; ages every unreserved voice and
// stamps the picked one.
#include "voice_tables.h"

namespace sdk_voices {

using namespace rk;
using sdk_sound::load_word;

namespace {
constexpr uint32_t NONE = 99;  // start value of the free and best voices
}

// No arguments. v0 = the voice, or the voice count (also 99, see the loop) when none is taken.
// t0 = free, t1 = best, t2 = candidates, t3 = best level, t4 = best age, t5 = priority threshold,
// a1 = voice count, a2 = voice, a3 = reserved mask, t6 = record. No frame.
//@psx routine sdk_voices::pick_voice 0x8005E22C:0x290
//@psx game 0x8005E22C sdk_voices::pick_voice
//@psx game-resume 0x8005E25C sdk_voices::pick_voice
//@psx game-resume 0x8005E264 sdk_voices::pick_voice
//@psx game-resume 0x8005E274 sdk_voices::pick_voice
//@psx game-resume 0x8005E2A4 sdk_voices::pick_voice
//@psx game-resume 0x8005E2AC sdk_voices::pick_voice
//@psx game-resume 0x8005E2B4 sdk_voices::pick_voice
//@psx game-resume 0x8005E2C8 sdk_voices::pick_voice
//@psx game-resume 0x8005E2E4 sdk_voices::pick_voice
//@psx game-resume 0x8005E2EC sdk_voices::pick_voice
//@psx game-resume 0x8005E300 sdk_voices::pick_voice
//@psx game-resume 0x8005E310 sdk_voices::pick_voice
//@psx game-resume 0x8005E318 sdk_voices::pick_voice
//@psx game-resume 0x8005E324 sdk_voices::pick_voice
//@psx game-resume 0x8005E32C sdk_voices::pick_voice
//@psx game-resume 0x8005E340 sdk_voices::pick_voice
//@psx game-resume 0x8005E350 sdk_voices::pick_voice
//@psx game-resume 0x8005E360 sdk_voices::pick_voice
//@psx game-resume 0x8005E368 sdk_voices::pick_voice
//@psx game-resume 0x8005E378 sdk_voices::pick_voice
//@psx game-resume 0x8005E384 sdk_voices::pick_voice
//@psx game-resume 0x8005E394 sdk_voices::pick_voice
//@psx game-resume 0x8005E3C0 sdk_voices::pick_voice
//@psx game-resume 0x8005E3D0 sdk_voices::pick_voice
//@psx game-resume 0x8005E414 sdk_voices::pick_voice
void pick_voice(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PICK_VOICE)
    PSX_BLOCK(ctx, 0x8005E22C, 12) {
        op(ctx, T0, NONE);
        op(ctx, T1, NONE);
        op(ctx, T2, 0);
        op(ctx, T3, 0xFFFF);
        op(ctx, T4, 0);
        load_s8(ctx, T5, KB_PRIORITY);
        load_s8(ctx, A1, VOICE_COUNT);
        op(ctx, A2, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, A1) <= 0, 0x8005E340, 0x8005E25C);
    }
    PSX_RESUME(0x8005E25C)
    PSX_BLOCK(ctx, 0x8005E25C, 2) {
        SND_TRY(load_word(ctx, A3, sdk_sound::RESERVED_VOICES));
        PSX_GOTO(ctx, 0x8005E264);
    }
    // Loop head: voice a2.
    PSX_RESUME(0x8005E264)
    PSX_BLOCK(ctx, 0x8005E264, 4) {
        op(ctx, V0, reg(ctx, A3) >> (reg(ctx, A2) & 31));
        op(ctx, V0, reg(ctx, V0) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E32C, 0x8005E274);
    }
    PSX_RESUME(0x8005E274)
    PSX_BLOCK(ctx, 0x8005E274, 12) {
        voice_record(ctx, T6, A2);
        lb(ctx, V0, T6, VR_STATE, true);
        SND_TRY(lh(ctx, here(), V1, T6, VR_LEVEL, false));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005E2B4, 0x8005E2A4);
    }
    PSX_RESUME(0x8005E2A4)
    PSX_BLOCK(ctx, 0x8005E2A4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005E2B4, 0x8005E2AC);
    }
    // A free voice ends the scan.
    PSX_RESUME(0x8005E2AC)
    PSX_BLOCK(ctx, 0x8005E2AC, 2) {
        steps(ctx, 1);
        op(ctx, T0, reg(ctx, A2));
        PSX_GOTO(ctx, 0x8005E340);
    }
    PSX_RESUME(0x8005E2B4)
    PSX_BLOCK(ctx, 0x8005E2B4, 5) {
        SND_TRY(lh(ctx, here(), V0, T6, VR_PRIORITY, true));
        op(ctx, V1, reg(ctx, T5) & 0xFFFF);
        op(ctx, AT, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005E2E4, 0x8005E2C8);
    }
    // A lower priority: the new best.
    PSX_RESUME(0x8005E2C8)
    PSX_BLOCK(ctx, 0x8005E2C8, 7) {
        op(ctx, T5, reg(ctx, V0) & 0xFFFF);
        op(ctx, T1, reg(ctx, A2));
        SND_TRY(lh(ctx, here(), T3, T6, VR_LEVEL, false));
        SND_TRY(lh(ctx, here(), T4, T6, VR_AGE, false));
        op(ctx, T2, 1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005E32C);
    }
    PSX_RESUME(0x8005E2E4)
    PSX_BLOCK(ctx, 0x8005E2E4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8005E32C, 0x8005E2EC);
    }
    // The same priority: a lower level, or the same level and an older voice.
    PSX_RESUME(0x8005E2EC)
    PSX_BLOCK(ctx, 0x8005E2EC, 5) {
        op(ctx, T2, reg(ctx, T2) + 1);
        SND_TRY(lh(ctx, here(), V0, T6, VR_LEVEL, false));
        op(ctx, AT, reg(ctx, V0) < reg(ctx, T3) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005E310, 0x8005E300);
    }
    PSX_RESUME(0x8005E300)
    PSX_BLOCK(ctx, 0x8005E300, 4) {
        SND_TRY(lh(ctx, here(), T4, T6, VR_AGE, false));
        op(ctx, T3, reg(ctx, V0));
        steps(ctx, 1);
        op(ctx, T1, reg(ctx, A2));
        PSX_GOTO(ctx, 0x8005E32C);
    }
    PSX_RESUME(0x8005E310)
    PSX_BLOCK(ctx, 0x8005E310, 2) {
        steps(ctx, 1);
        SND_TRY(lh(ctx, here(), V1, T6, VR_AGE, true));
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T3), 0x8005E32C, 0x8005E318);
    }
    PSX_RESUME(0x8005E318)
    PSX_BLOCK(ctx, 0x8005E318, 3) {
        op(ctx, AT, sreg(ctx, T4) < sreg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005E32C, 0x8005E324);
    }
    PSX_RESUME(0x8005E324)
    PSX_BLOCK(ctx, 0x8005E324, 2) {
        op(ctx, T4, reg(ctx, V1) & 0xFFFF);
        op(ctx, T1, reg(ctx, A2));
        PSX_GOTO(ctx, 0x8005E32C);
    }
    PSX_RESUME(0x8005E32C)
    PSX_BLOCK(ctx, 0x8005E32C, 5) {
        op(ctx, A2, reg(ctx, A2) + 1);
        op(ctx, A2, reg(ctx, A2) & 0xFF);
        op(ctx, AT, sreg(ctx, A2) < sreg(ctx, A1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005E264, 0x8005E340);
    }
    // The result: the free voice, else the best, else (no candidate) the voice count.
    PSX_RESUME(0x8005E340)
    PSX_BLOCK(ctx, 0x8005E340, 4) {
        op(ctx, V0, reg(ctx, T0));
        op(ctx, AT, NONE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, AT), 0x8005E368, 0x8005E350);
    }
    PSX_RESUME(0x8005E350)
    PSX_BLOCK(ctx, 0x8005E350, 4) {
        op(ctx, V0, reg(ctx, T1));
        op(ctx, AT, reg(ctx, T2) & 0xFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005E368, 0x8005E360);
    }
    PSX_RESUME(0x8005E360)
    PSX_BLOCK(ctx, 0x8005E360, 2) {
        load_u8(ctx, V0, VOICE_COUNT);
        PSX_GOTO(ctx, 0x8005E368);
    }
    PSX_RESUME(0x8005E368)
    PSX_BLOCK(ctx, 0x8005E368, 4) {
        op(ctx, V1, reg(ctx, V0) & 0xFF);
        op(ctx, AT, sreg(ctx, V1) < sreg(ctx, A1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x8005E414, 0x8005E378);
    }
    // Every unreserved voice ages by one.
    PSX_RESUME(0x8005E378)
    PSX_BLOCK(ctx, 0x8005E378, 3) {
        SND_TRY(load_word(ctx, A3, sdk_sound::RESERVED_VOICES));
        op(ctx, A2, 0);
        PSX_GOTO(ctx, 0x8005E384);
    }
    PSX_RESUME(0x8005E384)
    PSX_BLOCK(ctx, 0x8005E384, 4) {
        op(ctx, T7, reg(ctx, A3) >> (reg(ctx, A2) & 31));
        op(ctx, T7, reg(ctx, T7) & 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T7) != 0, 0x8005E3C0, 0x8005E394);
    }
    PSX_RESUME(0x8005E394)
    PSX_BLOCK(ctx, 0x8005E394, 11) {
        voice_record(ctx, T6, A2);
        SND_TRY(lh(ctx, here(), T7, T6, VR_AGE, false));
        op(ctx, T7, reg(ctx, T7) + 1);
        SND_TRY(sh(ctx, here(), T7, T6, VR_AGE));
        PSX_GOTO(ctx, 0x8005E3C0);
    }
    PSX_RESUME(0x8005E3C0)
    PSX_BLOCK(ctx, 0x8005E3C0, 4) {
        op(ctx, A2, reg(ctx, A2) + 1);
        op(ctx, AT, sreg(ctx, A2) < sreg(ctx, A1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x8005E384, 0x8005E3D0);
    }
    // The picked voice: age and hook flags cleared, the tone's priority.
    PSX_RESUME(0x8005E3D0)
    PSX_BLOCK(ctx, 0x8005E3D0, 17) {
        op(ctx, V0, reg(ctx, V1));
        voice_record(ctx, T6, V0);
        SND_TRY(sh(ctx, here(), ZERO, T6, VR_AGE));
        SND_TRY(sh(ctx, here(), ZERO, T6, VR_HOOK_A));
        SND_TRY(sh(ctx, here(), ZERO, T6, VR_HOOK_B));
        load_s8(ctx, T7, KB_PRIORITY);
        SND_TRY(sh(ctx, here(), T7, T6, VR_PRIORITY));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005E414)
    PSX_BLOCK(ctx, 0x8005E414, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_voices
