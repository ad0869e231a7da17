// The global-attribute getter and the wrappers over the setter and getter: main volume on a
// 0-127 scale (set and read back), input volume on a 0-127 scale, one mix or reverb switch.
// The wrappers build the record in a 64-byte frame at sp+16, ra at sp+56.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

namespace {
constexpr int16_t RECORD = 16;
}

// Main volume read back on the 0-127 scale: a0 = two s16, each volume / 129 (toward zero).
// Frame: the record at sp+16, ra at sp+56, s0 = a0 at sp+60.
//@psx routine sdk_sound::get_main_volume 0x8005997C:0x7C
//@psx game 0x8005997C sdk_sound::get_main_volume
//@psx game-resume 0x80059994 sdk_sound::get_main_volume
void get_main_volume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_MAIN_VOLUME)
    PSX_BLOCK(ctx, 0x8005997C, 6) {
        op(ctx, SP, reg(ctx, SP) - 64);
        SND_TRY(sw(ctx, 0x80059980, RA, SP, 56));
        SND_TRY(sw(ctx, 0x80059984, S0, SP, 60));
        op(ctx, S0, reg(ctx, A0));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, SP) + RECORD);
        PSX_CALL_NATIVE(ctx, GET_GLOBAL_ATTRIBUTES, 0x80059994, get_global_attributes);
    }
    PSX_RESUME(0x80059994)
    PSX_BLOCK(ctx, 0x80059994, 20) {
        steps(ctx, 2);
        set(ctx, T0, 0x0FE03F81);
        for (int16_t side = 0; side < 4; side += 2) {
            SND_TRY(lh(ctx, here(), V1, SP, static_cast<int16_t>(RECORD + 4 + side), true));
            mult(ctx, V1, T0);
            mfhi(ctx, T1);
            op(ctx, T1, static_cast<uint32_t>(s32(reg(ctx, T1)) >> 3));
            op(ctx, V0, static_cast<uint32_t>(s32(reg(ctx, V1)) >> 31));
            op(ctx, T1, reg(ctx, T1) - reg(ctx, V0));
            SND_TRY(sh(ctx, here(), T1, S0, side));
        }
        SND_TRY(lw(ctx, here(), RA, SP, 56));
        SND_TRY(lw(ctx, here(), S0, SP, 60));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Getter: a0 = the record to fill (the mask is left alone). Main volumes with their modes
// (bit 15 clear: mode 0, the value whole; else the mode from bits 15-12, 0xF000 read as 7, and
// the low 12 bits), values from 0x4000 on stored as value - 0x8000; the other registers
// copied; each switch from a fresh read of the control register.
//@psx routine sdk_sound::get_global_attributes 0x800599FC:0x304
//@psx game 0x800599FC sdk_sound::get_global_attributes
void get_global_attributes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_GLOBAL_ATTRIBUTES)
    // left: t3 value, t4 mode
    PSX_BLOCK(ctx, 0x800599FC, 6) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(lh(ctx, 0x80059A04, T3, T1, SPU_MAIN_VOL_L, false));
        op(ctx, V0, reg(ctx, T3) & 0x8000);
        steps(ctx, 1);
        op(ctx, T4, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059A14, 0x80059A30);
    }
    PSX_RESUME(0x80059A14)
    PSX_BLOCK(ctx, 0x80059A14, 6) {
        op(ctx, V0, reg(ctx, T3) & 0xF000);
        op(ctx, V0, reg(ctx, V0) >> 12);
        op(ctx, T4, reg(ctx, V0) - 7);
        op(ctx, T1, s32(reg(ctx, T4)) < 8 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, T3, reg(ctx, T3) & 0x0FFF);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80059A30, 0x80059A2C);
    }
    PSX_RESUME(0x80059A2C)
    PSX_BLOCK(ctx, 0x80059A2C, 1) {
        op(ctx, T4, 7);
        PSX_GOTO(ctx, 0x80059A30);
    }
    PSX_RESUME(0x80059A30)
    PSX_BLOCK(ctx, 0x80059A30, 3) {
        op(ctx, T1, s32(reg(ctx, T3)) < 0x4000 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80059A40, 0x80059A3C);
    }
    PSX_RESUME(0x80059A3C)
    PSX_BLOCK(ctx, 0x80059A3C, 1) {
        op(ctx, T3, reg(ctx, T3) - 0x8000);
        PSX_GOTO(ctx, 0x80059A40);
    }
    // right: t5 value, t6 mode
    PSX_RESUME(0x80059A40)
    PSX_BLOCK(ctx, 0x80059A40, 6) {
        SND_TRY(spu_base(ctx, T1));
        SND_TRY(lh(ctx, 0x80059A48, T5, T1, SPU_MAIN_VOL_R, false));
        op(ctx, V0, reg(ctx, T5) & 0x8000);
        steps(ctx, 1);
        op(ctx, T6, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059A58, 0x80059A74);
    }
    PSX_RESUME(0x80059A58)
    PSX_BLOCK(ctx, 0x80059A58, 6) {
        op(ctx, V0, reg(ctx, T5) & 0xF000);
        op(ctx, V0, reg(ctx, V0) >> 12);
        op(ctx, T6, reg(ctx, V0) - 7);
        op(ctx, T1, s32(reg(ctx, T6)) < 8 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, T5, reg(ctx, T5) & 0x0FFF);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80059A74, 0x80059A70);
    }
    PSX_RESUME(0x80059A70)
    PSX_BLOCK(ctx, 0x80059A70, 1) {
        op(ctx, T6, 7);
        PSX_GOTO(ctx, 0x80059A74);
    }
    PSX_RESUME(0x80059A74)
    PSX_BLOCK(ctx, 0x80059A74, 3) {
        op(ctx, T1, s32(reg(ctx, T5)) < 0x4000 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80059A84, 0x80059A80);
    }
    PSX_RESUME(0x80059A80)
    PSX_BLOCK(ctx, 0x80059A80, 1) {
        op(ctx, T5, reg(ctx, T5) - 0x8000);
        PSX_GOTO(ctx, 0x80059A84);
    }
    // the stores, the copies and the switches
    PSX_RESUME(0x80059A84)
    PSX_BLOCK(ctx, 0x80059A84, 54) {
        SND_TRY(sh(ctx, here(), T3, A0, 0x04));
        SND_TRY(sh(ctx, here(), T5, A0, 0x06));
        SND_TRY(sh(ctx, here(), T4, A0, 0x08));
        SND_TRY(sh(ctx, here(), T6, A0, 0x0A));
        struct Copy {
            int16_t reg_offset, field;
        };
        struct Flag {
            uint32_t bit;
            int16_t field;
        };
        const auto copy = [&](Copy c) {
            return spu_base(ctx, T1) && lh(ctx, here(), V0, T1, c.reg_offset, false) &&
                   sh(ctx, here(), V0, A0, c.field);
        };
        const auto flag = [&](Flag f) {
            if (!spu_base(ctx, T1) || !lh(ctx, here(), V0, T1, SPU_CONTROL, false))
                return false;
            op(ctx, V0, reg(ctx, V0) >> f.bit);
            op(ctx, V0, reg(ctx, V0) & 1);
            return sw(ctx, here(), V0, A0, f.field);
        };
        for (Copy c : {Copy{SPU_CUR_VOL_L, 0x0C}, Copy{SPU_CUR_VOL_R, 0x0E}, Copy{SPU_CD_VOL_L, 0x10},
                       Copy{SPU_CD_VOL_R, 0x12}})
            SND_TRY(copy(c));
        SND_TRY(flag({2, 0x14}));
        SND_TRY(flag({0, 0x18}));
        SND_TRY(copy({SPU_EXT_VOL_L, 0x1C}));
        SND_TRY(copy({SPU_EXT_VOL_R, 0x1E}));
        SND_TRY(flag({3, 0x20}));
        SND_TRY(flag({1, 0x24}));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One switch: a0 input (0 CD, 1 external), a1 switch (0 mix, 1 reverb), a2 value (low byte,
// sign-extended). Other inputs or switches leave the mask as the stack held it.
//@psx routine sdk_sound::set_input_switch 0x8005ABBC:0xC0
//@psx game 0x8005ABBC sdk_sound::set_input_switch
//@psx game-resume 0x8005AC60 sdk_sound::set_input_switch
void set_input_switch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_INPUT_SWITCH)
    PSX_BLOCK(ctx, 0x8005ABBC, 10) {
        op(ctx, SP, reg(ctx, SP) - 64);
        SND_TRY(sw(ctx, 0x8005ABC0, RA, SP, 56));
        steps(ctx, 1);
        op(ctx, A2, sx8(reg(ctx, A2)));
        steps(ctx, 1);
        op(ctx, A0, sx8(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, A1, sx8(reg(ctx, A1)));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x8005AC18, 0x8005ABE4);
    }
    PSX_RESUME(0x8005ABE4)
    PSX_BLOCK(ctx, 0x8005ABE4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8005ABFC, 0x8005ABEC);
    }
    PSX_RESUME(0x8005ABEC)
    PSX_BLOCK(ctx, 0x8005ABEC, 4) {
        op(ctx, T0, 0x0200);
        SND_TRY(sw(ctx, 0x8005ABF0, T0, SP, RECORD));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005ABF8, A2, SP, RECORD + 0x18));
        PSX_GOTO(ctx, 0x8005AC58);
    }
    PSX_RESUME(0x8005ABFC)
    PSX_BLOCK(ctx, 0x8005ABFC, 3) {
        op(ctx, T0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x8005AC58, 0x8005AC08);
    }
    PSX_RESUME(0x8005AC08)
    PSX_BLOCK(ctx, 0x8005AC08, 4) {
        op(ctx, T0, 0x0100);
        SND_TRY(sw(ctx, 0x8005AC0C, T0, SP, RECORD));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005AC14, A2, SP, RECORD + 0x14));
        PSX_GOTO(ctx, 0x8005AC58);
    }
    PSX_RESUME(0x8005AC18)
    PSX_BLOCK(ctx, 0x8005AC18, 3) {
        op(ctx, T0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 1, 0x8005AC58, 0x8005AC24);
    }
    PSX_RESUME(0x8005AC24)
    PSX_BLOCK(ctx, 0x8005AC24, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8005AC3C, 0x8005AC2C);
    }
    PSX_RESUME(0x8005AC2C)
    PSX_BLOCK(ctx, 0x8005AC2C, 4) {
        op(ctx, T0, 0x2000);
        SND_TRY(sw(ctx, 0x8005AC30, T0, SP, RECORD));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005AC38, A2, SP, RECORD + 0x24));
        PSX_GOTO(ctx, 0x8005AC58);
    }
    PSX_RESUME(0x8005AC3C)
    PSX_BLOCK(ctx, 0x8005AC3C, 3) {
        op(ctx, T0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != 1, 0x8005AC58, 0x8005AC48);
    }
    PSX_RESUME(0x8005AC48)
    PSX_BLOCK(ctx, 0x8005AC48, 4) {
        op(ctx, T0, 0x1000);
        SND_TRY(sw(ctx, 0x8005AC4C, T0, SP, RECORD));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005AC54, A2, SP, RECORD + 0x20));
        PSX_GOTO(ctx, 0x8005AC58);
    }
    PSX_RESUME(0x8005AC58)
    PSX_BLOCK(ctx, 0x8005AC58, 2) {
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, SP) + RECORD);
        PSX_CALL_NATIVE(ctx, SET_GLOBAL_ATTRIBUTES, 0x8005AC60, set_global_attributes);
    }
    PSX_RESUME(0x8005AC60)
    PSX_BLOCK(ctx, 0x8005AC60, 3) {
        SND_TRY(lw(ctx, 0x8005AC60, RA, SP, 56));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Main volume on the 0-127 scale: mask 3, each side (s16) x 129 (no clamp), direct path.
//@psx routine sdk_sound::set_main_volume 0x8005AFFC:0x50
//@psx game 0x8005AFFC sdk_sound::set_main_volume
//@psx game-resume 0x8005B03C sdk_sound::set_main_volume
void set_main_volume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_MAIN_VOLUME)
    PSX_BLOCK(ctx, 0x8005AFFC, 16) {
        op(ctx, SP, reg(ctx, SP) - 64);
        SND_TRY(sw(ctx, 0x8005B000, RA, SP, 56));
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, A0) * 129);
        steps(ctx, 1);
        op(ctx, A1, sx16(reg(ctx, A1)));
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, A1) * 129);
        op(ctx, T0, 3);
        SND_TRY(sw(ctx, 0x8005B028, T0, SP, RECORD));
        SND_TRY(sh(ctx, 0x8005B02C, V0, SP, RECORD + 4));
        SND_TRY(sh(ctx, 0x8005B030, V1, SP, RECORD + 6));
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, SP) + RECORD);
        PSX_CALL_NATIVE(ctx, SET_GLOBAL_ATTRIBUTES, 0x8005B03C, set_global_attributes);
    }
    PSX_RESUME(0x8005B03C)
    PSX_BLOCK(ctx, 0x8005B03C, 3) {
        SND_TRY(lw(ctx, 0x8005B03C, RA, SP, 56));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Input volume on the 0-127 scale: a0 input (0 CD, 1 external), a1/a2 (s16, capped at 127
// above, no lower bound) x 258. Other inputs leave the mask as the stack held it.
//@psx routine sdk_sound::set_input_volume 0x8005C82C:0x104
//@psx game 0x8005C82C sdk_sound::set_input_volume
//@psx game-resume 0x8005C8C0 sdk_sound::set_input_volume
void set_input_volume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_INPUT_VOLUME)
    PSX_BLOCK(ctx, 0x8005C82C, 9) {
        op(ctx, SP, reg(ctx, SP) - 64);
        SND_TRY(sw(ctx, 0x8005C830, RA, SP, 56));
        steps(ctx, 1);
        op(ctx, A1, sx16(reg(ctx, A1)));
        steps(ctx, 1);
        op(ctx, A2, sx16(reg(ctx, A2)));
        op(ctx, V0, s32(reg(ctx, A1)) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005C854, 0x8005C850);
    }
    PSX_RESUME(0x8005C850)
    PSX_BLOCK(ctx, 0x8005C850, 1) {
        op(ctx, A1, 127);
        PSX_GOTO(ctx, 0x8005C854);
    }
    PSX_RESUME(0x8005C854)
    PSX_BLOCK(ctx, 0x8005C854, 3) {
        op(ctx, V0, s32(reg(ctx, A2)) < 128 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005C864, 0x8005C860);
    }
    PSX_RESUME(0x8005C860)
    PSX_BLOCK(ctx, 0x8005C860, 1) {
        op(ctx, A2, 127);
        PSX_GOTO(ctx, 0x8005C864);
    }
    PSX_RESUME(0x8005C864)
    PSX_BLOCK(ctx, 0x8005C864, 10) {
        steps(ctx, 1);
        op(ctx, A0, sx8(reg(ctx, A0)));
        steps(ctx, 2);
        op(ctx, V0, reg(ctx, A1) * 258);
        steps(ctx, 2);
        op(ctx, V1, reg(ctx, A2) * 258);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x8005C89C, 0x8005C88C);
    }
    PSX_RESUME(0x8005C88C)
    PSX_BLOCK(ctx, 0x8005C88C, 4) {
        op(ctx, T0, 0x00C0);
        SND_TRY(sw(ctx, 0x8005C890, T0, SP, RECORD));
        SND_TRY(sh(ctx, 0x8005C894, V0, SP, RECORD + 0x10));
        SND_TRY(sh(ctx, 0x8005C898, V1, SP, RECORD + 0x12));
        PSX_GOTO(ctx, 0x8005C89C);
    }
    PSX_RESUME(0x8005C89C)
    PSX_BLOCK(ctx, 0x8005C89C, 3) {
        op(ctx, T0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != 1, 0x8005C8B8, 0x8005C8A8);
    }
    PSX_RESUME(0x8005C8A8)
    PSX_BLOCK(ctx, 0x8005C8A8, 4) {
        op(ctx, T0, 0x0C00);
        SND_TRY(sw(ctx, 0x8005C8AC, T0, SP, RECORD));
        SND_TRY(sh(ctx, 0x8005C8B0, V0, SP, RECORD + 0x1C));
        SND_TRY(sh(ctx, 0x8005C8B4, V1, SP, RECORD + 0x1E));
        PSX_GOTO(ctx, 0x8005C8B8);
    }
    PSX_RESUME(0x8005C8B8)
    PSX_BLOCK(ctx, 0x8005C8B8, 2) {
        steps(ctx, 1);
        op(ctx, A0, reg(ctx, SP) + RECORD);
        PSX_CALL_NATIVE(ctx, SET_GLOBAL_ATTRIBUTES, 0x8005C8C0, set_global_attributes);
    }
    PSX_RESUME(0x8005C8C0)
    PSX_BLOCK(ctx, 0x8005C8C0, 3) {
        SND_TRY(lw(ctx, 0x8005C8C0, RA, SP, 56));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
