// SPU global attributes: the setter (the mask selects the attributes; 0 means all) with its
// sweep-mode cases reached through the game's jump tables, the getter, and the wrappers the
// game calls: main volume on a 0-127 scale, input volume on a 0-127 scale, one mix or reverb
// switch.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

void attribute_body(CPUState* ctx, uint32_t entry);

// Continues the setter in its shared body at address (natively while the text is intact).
#define SND_ENTER_BODY(ctx, address)                                                               \
    do {                                                                                           \
        rk::block_end(ctx, address);                                                               \
        (ctx)->pc = (address);                                                                     \
        if (psx_game_text_native_ok(address))                                                      \
            attribute_body(ctx, 0);                                                                \
        goto psx_exit_;                                                                            \
    } while (0)

// Setter: a0 = the record. v1 = mask; the left main volume's mode path leaves through the
// jump table, whose cases are entries of the shared body.
//@psx routine sdk_sound::set_global_attributes 0x8005AC7C:0x37C
//@psx game 0x8005AC7C sdk_sound::set_global_attributes
//@psx game-resume 0x8005AC94 sdk_sound::set_global_attributes
//@psx game-resume 0x8005ACA0 sdk_sound::set_global_attributes
//@psx game-resume 0x8005ACA8 sdk_sound::set_global_attributes
//@psx game-resume 0x8005ACBC sdk_sound::set_global_attributes
void set_global_attributes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_GLOBAL_ATTRIBUTES)
    PSX_BLOCK(ctx, 0x8005AC7C, 6) {
        SND_TRY(lw(ctx, 0x8005AC7C, T0, A0, 0));
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, T0));
        op(ctx, V0, reg(ctx, T0) & 0x0001);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x8005ACA8, 0x8005AC94);
    }
    PSX_RESUME(0x8005AC94)
    PSX_BLOCK(ctx, 0x8005AC94, 3) {
        steps(ctx, 2);
        op(ctx, V0, reg(ctx, V1) & 0x0004);
        if ((reg(ctx, V1) & 0x0001) == 0)
            SND_ENTER_BODY(ctx, 0x8005AD54);
        PSX_GOTO(ctx, 0x8005ACA0);
    }
    PSX_RESUME(0x8005ACA0)
    PSX_BLOCK(ctx, 0x8005ACA0, 2) {
        steps(ctx, 2);
        if (reg(ctx, V0) == 0)
            SND_ENTER_BODY(ctx, 0x8005AD0C);
        PSX_GOTO(ctx, 0x8005ACA8);
    }
    // mode path: modes above 7 (unsigned) take the direct path
    PSX_RESUME(0x8005ACA8)
    PSX_BLOCK(ctx, 0x8005ACA8, 5) {
        SND_TRY(lh(ctx, 0x8005ACA8, V0, A0, 0x08, true));
        steps(ctx, 1);
        op(ctx, T1, reg(ctx, V0) < 8 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) << 2);
        if (reg(ctx, T1) == 0)
            SND_ENTER_BODY(ctx, 0x8005AD0C);
        PSX_GOTO(ctx, 0x8005ACBC);
    }
    // the table jump at 0x8005ACCC: the case's entry becomes the next pc
    PSX_RESUME(0x8005ACBC)
    PSX_BLOCK(ctx, 0x8005ACBC, 6) {
        op(ctx, AT, hi_part(LEFT_MODE_TABLE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, 0x8005ACC4, V0, AT, lo_part(LEFT_MODE_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The setter's shared body: the 16 mode cases, both sides' common code and the remaining
// attributes. a0 = record, v1 = mask, t2 = sweep code, t3 = value.
//@psx alias sdk_sound::attribute_body 0x8005AC7C:0x37C
//@psx game 0x8005ACD4 sdk_sound::attribute_body
//@psx game 0x8005ACDC sdk_sound::attribute_body
//@psx game 0x8005ACE4 sdk_sound::attribute_body
//@psx game 0x8005ACEC sdk_sound::attribute_body
//@psx game 0x8005ACF4 sdk_sound::attribute_body
//@psx game 0x8005ACFC sdk_sound::attribute_body
//@psx game 0x8005AD04 sdk_sound::attribute_body
//@psx game 0x8005AD0C sdk_sound::attribute_body
//@psx game-resume 0x8005AD14 sdk_sound::attribute_body
//@psx game-resume 0x8005AD54 sdk_sound::attribute_body
//@psx game 0x8005AD94 sdk_sound::attribute_body
//@psx game 0x8005AD9C sdk_sound::attribute_body
//@psx game 0x8005ADA4 sdk_sound::attribute_body
//@psx game 0x8005ADAC sdk_sound::attribute_body
//@psx game 0x8005ADB4 sdk_sound::attribute_body
//@psx game 0x8005ADBC sdk_sound::attribute_body
//@psx game 0x8005ADC4 sdk_sound::attribute_body
//@psx game 0x8005ADCC sdk_sound::attribute_body
//@psx game-resume 0x8005ADD4 sdk_sound::attribute_body
void attribute_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x8005ACD4)  // left, mode 1
    PSX_BLOCK(ctx, 0x8005ACD4, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0x8000);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    PSX_ALIAS_ENTRY(0x8005ACDC)  // left, mode 2
    PSX_BLOCK(ctx, 0x8005ACDC, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0x9000);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    PSX_ALIAS_ENTRY(0x8005ACE4)  // left, mode 3
    PSX_BLOCK(ctx, 0x8005ACE4, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xa000);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    PSX_ALIAS_ENTRY(0x8005ACEC)  // left, mode 4
    PSX_BLOCK(ctx, 0x8005ACEC, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xb000);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    PSX_ALIAS_ENTRY(0x8005ACF4)  // left, mode 5
    PSX_BLOCK(ctx, 0x8005ACF4, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xc000);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    PSX_ALIAS_ENTRY(0x8005ACFC)  // left, mode 6
    PSX_BLOCK(ctx, 0x8005ACFC, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xd000);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    PSX_ALIAS_ENTRY(0x8005AD04)  // left, mode 7
    PSX_BLOCK(ctx, 0x8005AD04, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xe000);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    PSX_ALIAS_ENTRY(0x8005AD0C)  // left, mode 0 and out-of-range modes: direct
    PSX_BLOCK(ctx, 0x8005AD0C, 2) {
        SND_TRY(lh(ctx, 0x8005AD0C, T3, A0, 4, false));
        op(ctx, T2, 0);
        PSX_GOTO(ctx, 0x8005AD14);
    }
    // left main volume: t2 = sweep code (0 = direct, t3 already loaded as u16)
    PSX_RESUME(0x8005AD14)
    PSX_BLOCK(ctx, 0x8005AD14, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8005AD40, 0x8005AD1C);
    }
    PSX_RESUME(0x8005AD1C)
    PSX_BLOCK(ctx, 0x8005AD1C, 4) {
        SND_TRY(lh(ctx, 0x8005AD1C, T3, A0, 4, true));
        op(ctx, T1, s32(reg(ctx, T3)) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8005AD34, 0x8005AD2C);
    }
    PSX_RESUME(0x8005AD2C)
    PSX_BLOCK(ctx, 0x8005AD2C, 2) {
        steps(ctx, 1);
        op(ctx, T3, 127);
        PSX_GOTO(ctx, 0x8005AD40);
    }
    PSX_RESUME(0x8005AD34)
    PSX_BLOCK(ctx, 0x8005AD34, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, T3)) >= 0, 0x8005AD40, 0x8005AD3C);
    }
    PSX_RESUME(0x8005AD3C)
    PSX_BLOCK(ctx, 0x8005AD3C, 1) {
        op(ctx, T3, 0);
        PSX_GOTO(ctx, 0x8005AD40);
    }
    PSX_RESUME(0x8005AD40)
    PSX_BLOCK(ctx, 0x8005AD40, 5) {
        op(ctx, T3, reg(ctx, T3) & 0x7FFF);
        op(ctx, T3, reg(ctx, T3) | reg(ctx, T2));
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AD50, T3, T1, SPU_MAIN_VOL_L));
        PSX_GOTO(ctx, 0x8005AD54);
    }
    // main volume right: mask 0 takes the mode path; 0x0002 without 0x0008 the direct path
    PSX_RESUME(0x8005AD54)
    PSX_BLOCK(ctx, 0x8005AD54, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0002);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AD6C, 0x8005AD5C);
    }
    PSX_RESUME(0x8005AD5C)
    PSX_BLOCK(ctx, 0x8005AD5C, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0008);
        PSX_BRANCH(ctx, (reg(ctx, V1) & 0x0002) == 0, 0x8005AE14, 0x8005AD64);
    }
    PSX_RESUME(0x8005AD64)
    PSX_BLOCK(ctx, 0x8005AD64, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005ADCC, 0x8005AD6C);
    }
    PSX_RESUME(0x8005AD6C)
    PSX_BLOCK(ctx, 0x8005AD6C, 4) {
        SND_TRY(lh(ctx, 0x8005AD6C, V0, A0, 0x0A, true));
        op(ctx, T1, reg(ctx, V0) < 8 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x8005ADCC, 0x8005AD7C);
    }
    // the table jump: the case's entry becomes the next pc
    PSX_RESUME(0x8005AD7C)
    PSX_BLOCK(ctx, 0x8005AD7C, 6) {
        op(ctx, AT, hi_part(RIGHT_MODE_TABLE));
        op(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SND_TRY(lw(ctx, 0x8005AD84, V0, AT, lo_part(RIGHT_MODE_TABLE)));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ALIAS_ENTRY(0x8005AD94)  // right, mode 1
    PSX_BLOCK(ctx, 0x8005AD94, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0x8000);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    PSX_ALIAS_ENTRY(0x8005AD9C)  // right, mode 2
    PSX_BLOCK(ctx, 0x8005AD9C, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0x9000);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    PSX_ALIAS_ENTRY(0x8005ADA4)  // right, mode 3
    PSX_BLOCK(ctx, 0x8005ADA4, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xa000);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    PSX_ALIAS_ENTRY(0x8005ADAC)  // right, mode 4
    PSX_BLOCK(ctx, 0x8005ADAC, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xb000);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    PSX_ALIAS_ENTRY(0x8005ADB4)  // right, mode 5
    PSX_BLOCK(ctx, 0x8005ADB4, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xc000);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    PSX_ALIAS_ENTRY(0x8005ADBC)  // right, mode 6
    PSX_BLOCK(ctx, 0x8005ADBC, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xd000);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    PSX_ALIAS_ENTRY(0x8005ADC4)  // right, mode 7
    PSX_BLOCK(ctx, 0x8005ADC4, 2) {
        steps(ctx, 1);
        op(ctx, T2, 0xe000);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    PSX_ALIAS_ENTRY(0x8005ADCC)  // right, mode 0 and out-of-range modes: direct
    PSX_BLOCK(ctx, 0x8005ADCC, 2) {
        SND_TRY(lh(ctx, 0x8005ADCC, T3, A0, 6, false));
        op(ctx, T2, 0);
        PSX_GOTO(ctx, 0x8005ADD4);
    }
    // right main volume: t2 = sweep code (0 = direct, t3 already loaded as u16)
    PSX_RESUME(0x8005ADD4)
    PSX_BLOCK(ctx, 0x8005ADD4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8005AE00, 0x8005ADDC);
    }
    PSX_RESUME(0x8005ADDC)
    PSX_BLOCK(ctx, 0x8005ADDC, 4) {
        SND_TRY(lh(ctx, 0x8005ADDC, T3, A0, 6, true));
        op(ctx, T1, s32(reg(ctx, T3)) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8005ADF4, 0x8005ADEC);
    }
    PSX_RESUME(0x8005ADEC)
    PSX_BLOCK(ctx, 0x8005ADEC, 2) {
        steps(ctx, 1);
        op(ctx, T3, 127);
        PSX_GOTO(ctx, 0x8005AE00);
    }
    PSX_RESUME(0x8005ADF4)
    PSX_BLOCK(ctx, 0x8005ADF4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, s32(reg(ctx, T3)) >= 0, 0x8005AE00, 0x8005ADFC);
    }
    PSX_RESUME(0x8005ADFC)
    PSX_BLOCK(ctx, 0x8005ADFC, 1) {
        op(ctx, T3, 0);
        PSX_GOTO(ctx, 0x8005AE00);
    }
    PSX_RESUME(0x8005AE00)
    PSX_BLOCK(ctx, 0x8005AE00, 5) {
        op(ctx, T3, reg(ctx, T3) & 0x7FFF);
        op(ctx, T3, reg(ctx, T3) | reg(ctx, T2));
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AE10, T3, T1, SPU_MAIN_VOL_R));
        PSX_GOTO(ctx, 0x8005AE14);
    }
    // CD volume left (0x0040)
    PSX_RESUME(0x8005AE14)
    PSX_BLOCK(ctx, 0x8005AE14, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0040);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AE24, 0x8005AE1C);
    }
    PSX_RESUME(0x8005AE1C)
    PSX_BLOCK(ctx, 0x8005AE1C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AE34, 0x8005AE24);
    }
    PSX_RESUME(0x8005AE24)
    PSX_BLOCK(ctx, 0x8005AE24, 4) {
        SND_TRY(lh(ctx, 0x8005AE24, T3, A0, 0x10, false));
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AE30, T3, T1, SPU_CD_VOL_L));
        PSX_GOTO(ctx, 0x8005AE34);
    }
    // CD volume right (0x0080)
    PSX_RESUME(0x8005AE34)
    PSX_BLOCK(ctx, 0x8005AE34, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0080);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AE44, 0x8005AE3C);
    }
    PSX_RESUME(0x8005AE3C)
    PSX_BLOCK(ctx, 0x8005AE3C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AE54, 0x8005AE44);
    }
    PSX_RESUME(0x8005AE44)
    PSX_BLOCK(ctx, 0x8005AE44, 4) {
        SND_TRY(lh(ctx, 0x8005AE44, T3, A0, 0x12, false));
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AE50, T3, T1, SPU_CD_VOL_R));
        PSX_GOTO(ctx, 0x8005AE54);
    }
    // external volume left (0x0400)
    PSX_RESUME(0x8005AE54)
    PSX_BLOCK(ctx, 0x8005AE54, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0400);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AE64, 0x8005AE5C);
    }
    PSX_RESUME(0x8005AE5C)
    PSX_BLOCK(ctx, 0x8005AE5C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AE74, 0x8005AE64);
    }
    PSX_RESUME(0x8005AE64)
    PSX_BLOCK(ctx, 0x8005AE64, 4) {
        SND_TRY(lh(ctx, 0x8005AE64, T3, A0, 0x1c, false));
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AE70, T3, T1, SPU_EXT_VOL_L));
        PSX_GOTO(ctx, 0x8005AE74);
    }
    // external volume right (0x0800)
    PSX_RESUME(0x8005AE74)
    PSX_BLOCK(ctx, 0x8005AE74, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0800);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AE84, 0x8005AE7C);
    }
    PSX_RESUME(0x8005AE7C)
    PSX_BLOCK(ctx, 0x8005AE7C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AE94, 0x8005AE84);
    }
    PSX_RESUME(0x8005AE84)
    PSX_BLOCK(ctx, 0x8005AE84, 4) {
        SND_TRY(lh(ctx, 0x8005AE84, T3, A0, 0x1e, false));
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AE90, T3, T1, SPU_EXT_VOL_R));
        PSX_GOTO(ctx, 0x8005AE94);
    }
    // CD reverb (0x0100): control bit 0x4, its own read-modify-write
    PSX_RESUME(0x8005AE94)
    PSX_BLOCK(ctx, 0x8005AE94, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0100);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AEA4, 0x8005AE9C);
    }
    PSX_RESUME(0x8005AE9C)
    PSX_BLOCK(ctx, 0x8005AE9C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AEDC, 0x8005AEA4);
    }
    PSX_RESUME(0x8005AEA4)
    PSX_BLOCK(ctx, 0x8005AEA4, 7) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(lh(ctx, 0x8005AEAC, T3, T1, SPU_CONTROL, false));
        SND_TRY(lw(ctx, 0x8005AEB0, T4, A0, 0x14));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x8005AECC, 0x8005AEC0);
    }
    PSX_RESUME(0x8005AEC0)
    PSX_BLOCK(ctx, 0x8005AEC0, 3) {
        op(ctx, T3, reg(ctx, T3) | 0x4);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005AED0);
    }
    PSX_RESUME(0x8005AECC)
    PSX_BLOCK(ctx, 0x8005AECC, 1) {
        op(ctx, T3, reg(ctx, T3) & 0xfffb);
        PSX_GOTO(ctx, 0x8005AED0);
    }
    PSX_RESUME(0x8005AED0)
    PSX_BLOCK(ctx, 0x8005AED0, 3) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AED8, T3, T1, SPU_CONTROL));
        PSX_GOTO(ctx, 0x8005AEDC);
    }
    // CD mix (0x0200): control bit 0x1, its own read-modify-write
    PSX_RESUME(0x8005AEDC)
    PSX_BLOCK(ctx, 0x8005AEDC, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x0200);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AEEC, 0x8005AEE4);
    }
    PSX_RESUME(0x8005AEE4)
    PSX_BLOCK(ctx, 0x8005AEE4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AF24, 0x8005AEEC);
    }
    PSX_RESUME(0x8005AEEC)
    PSX_BLOCK(ctx, 0x8005AEEC, 7) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(lh(ctx, 0x8005AEF4, T3, T1, SPU_CONTROL, false));
        SND_TRY(lw(ctx, 0x8005AEF8, T4, A0, 0x18));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x8005AF14, 0x8005AF08);
    }
    PSX_RESUME(0x8005AF08)
    PSX_BLOCK(ctx, 0x8005AF08, 3) {
        op(ctx, T3, reg(ctx, T3) | 0x1);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005AF18);
    }
    PSX_RESUME(0x8005AF14)
    PSX_BLOCK(ctx, 0x8005AF14, 1) {
        op(ctx, T3, reg(ctx, T3) & 0xfffe);
        PSX_GOTO(ctx, 0x8005AF18);
    }
    PSX_RESUME(0x8005AF18)
    PSX_BLOCK(ctx, 0x8005AF18, 3) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AF20, T3, T1, SPU_CONTROL));
        PSX_GOTO(ctx, 0x8005AF24);
    }
    // external reverb (0x1000): control bit 0x8, its own read-modify-write
    PSX_RESUME(0x8005AF24)
    PSX_BLOCK(ctx, 0x8005AF24, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x1000);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AF34, 0x8005AF2C);
    }
    PSX_RESUME(0x8005AF2C)
    PSX_BLOCK(ctx, 0x8005AF2C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AF6C, 0x8005AF34);
    }
    PSX_RESUME(0x8005AF34)
    PSX_BLOCK(ctx, 0x8005AF34, 7) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(lh(ctx, 0x8005AF3C, T3, T1, SPU_CONTROL, false));
        SND_TRY(lw(ctx, 0x8005AF40, T4, A0, 0x20));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x8005AF5C, 0x8005AF50);
    }
    PSX_RESUME(0x8005AF50)
    PSX_BLOCK(ctx, 0x8005AF50, 3) {
        op(ctx, T3, reg(ctx, T3) | 0x8);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005AF60);
    }
    PSX_RESUME(0x8005AF5C)
    PSX_BLOCK(ctx, 0x8005AF5C, 1) {
        op(ctx, T3, reg(ctx, T3) & 0xfff7);
        PSX_GOTO(ctx, 0x8005AF60);
    }
    PSX_RESUME(0x8005AF60)
    PSX_BLOCK(ctx, 0x8005AF60, 3) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AF68, T3, T1, SPU_CONTROL));
        PSX_GOTO(ctx, 0x8005AF6C);
    }
    // external mix (0x2000): control bit 0x2, its own read-modify-write
    PSX_RESUME(0x8005AF6C)
    PSX_BLOCK(ctx, 0x8005AF6C, 2) {
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V1) & 0x2000);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005AF7C, 0x8005AF74);
    }
    PSX_RESUME(0x8005AF74)
    PSX_BLOCK(ctx, 0x8005AF74, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005AFB4, 0x8005AF7C);
    }
    PSX_RESUME(0x8005AF7C)
    PSX_BLOCK(ctx, 0x8005AF7C, 7) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(lh(ctx, 0x8005AF84, T3, T1, SPU_CONTROL, false));
        SND_TRY(lw(ctx, 0x8005AF88, T4, A0, 0x24));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0x8005AFA4, 0x8005AF98);
    }
    PSX_RESUME(0x8005AF98)
    PSX_BLOCK(ctx, 0x8005AF98, 3) {
        op(ctx, T3, reg(ctx, T3) | 0x2);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005AFA8);
    }
    PSX_RESUME(0x8005AFA4)
    PSX_BLOCK(ctx, 0x8005AFA4, 1) {
        op(ctx, T3, reg(ctx, T3) & 0xfffd);
        PSX_GOTO(ctx, 0x8005AFA8);
    }
    PSX_RESUME(0x8005AFA8)
    PSX_BLOCK(ctx, 0x8005AFA8, 3) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(sh(ctx, 0x8005AFB0, T3, T1, SPU_CONTROL));
        PSX_GOTO(ctx, 0x8005AFB4);
    }
    PSX_RESUME(0x8005AFB4)
    PSX_BLOCK(ctx, 0x8005AFB4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace sdk_sound
