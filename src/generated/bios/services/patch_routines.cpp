// The patch routines named by the patch tables' rows (a0 = the code site; 1: rewritten, the
// engine finishes the site; 2: nothing to do) and the replacement routines they call or plant
// into the game's variables. A branch N is the word 0x10000000 + N at +8 with its delay slot
// +12 cleared; a pointer (p, q) is (word at +p << 16) + the sign-extended half at +q, read
// before anything is overwritten.
#include "services.h"

namespace svc {

namespace {
constexpr uint32_t BRANCH = 0x10000000;
constexpr uint32_t PATCH_DONE = 1, PATCH_NOTHING = 2;
constexpr uint32_t SET_AEF4 = 0xBFC07704, SET_AEF0 = 0xBFC07714, SET_AEEC = 0xBFC07724, RAISE_AEE8 = 0xBFC07734,
                   LOWER_AEE8 = 0xBFC07744;
constexpr uint32_t CARD_ENTRY = 0x000040B0;  // the pad and memory-card driver's routine
constexpr int16_t WORD_4BFC = 0x4BFC, WORD_4C04 = 0x4C04, WORD_4C44 = 0x4C44;
// Replacement frame: the site in the caller's home slot (+24), ra at +16.
constexpr int16_t P_RA = 16, P_SITE = 24;
// Driver words above 0x8000: base 0x10000 and a negative offset.
constexpr uint32_t HIGH_BASE = 0x10000;
constexpr int16_t high(uint32_t word) { return static_cast<int16_t>(word - HIGH_BASE); }

// t = (word at a0 + p << 16) + half at a0 + q (sign-extended); the value stored there.
// 7 instructions: the two loads, four to form the address and the value, the store.
bool plant(CPUState* ctx, uint32_t pc, int16_t p, int16_t q, uint32_t value)
{
    if (!lw(ctx, pc, V0, A0, p) || !lh(ctx, pc + 4, V1, A0, q, true))
        return false;
    steps(ctx, 4);
    set(ctx, V0, (reg(ctx, V0) << 16) + reg(ctx, V1));
    set(ctx, V1, value);
    return sw(ctx, pc + 24, V1, V0, 0);
}
} // namespace

// 0xAEF4 = 1 in the delay slot of the return; v0 keeps the base 0x10000.
//@psx routine svc::set_card_word_aef4 0xBFC07704:0x10
//@psx bios 0x1FC07704 svc::set_card_word_aef4
void set_card_word_aef4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07704)
    PSX_BLOCK(ctx, 0xBFC07704, 4) {
        steps(ctx, 2);
        set(ctx, V0, HIGH_BASE);
        set(ctx, V1, 1);
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC07710, V1, V0, high(0xAEF4)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEF0 = 1.
//@psx routine svc::set_card_word_aef0 0xBFC07714:0x10
//@psx bios 0x1FC07714 svc::set_card_word_aef0
void set_card_word_aef0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07714)
    PSX_BLOCK(ctx, 0xBFC07714, 4) {
        steps(ctx, 2);
        set(ctx, V0, HIGH_BASE);
        set(ctx, V1, 1);
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC07720, V1, V0, high(0xAEF0)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEEC = 1.
//@psx routine svc::set_card_word_aeec 0xBFC07724:0x10
//@psx bios 0x1FC07724 svc::set_card_word_aeec
void set_card_word_aeec(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07724)
    PSX_BLOCK(ctx, 0xBFC07724, 4) {
        steps(ctx, 2);
        set(ctx, V0, HIGH_BASE);
        set(ctx, V1, 1);
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC07730, V1, V0, high(0xAEEC)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEE8 = 1 (planted into game variables, with its pair below).
//@psx routine svc::raise_card_word_aee8 0xBFC07734:0x10
//@psx bios 0x1FC07734 svc::raise_card_word_aee8
void raise_card_word_aee8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07734)
    PSX_BLOCK(ctx, 0xBFC07734, 4) {
        steps(ctx, 2);
        set(ctx, V0, HIGH_BASE);
        set(ctx, V1, 1);
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC07740, V1, V0, high(0xAEE8)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEE8 = 0.
//@psx routine svc::lower_card_word_aee8 0xBFC07744:0xC
//@psx bios 0x1FC07744 svc::lower_card_word_aee8
void lower_card_word_aee8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07744)
    PSX_BLOCK(ctx, 0xBFC07744, 3) {
        steps(ctx, 1);
        set(ctx, V0, HIGH_BASE);
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC0774C, ZERO, V0, high(0xAEE8)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0x4C44 = 1; v0 = 0. Named by no routine of the ROM.
//@psx routine svc::set_kernel_word_4c44 0xBFC07750:0x10
//@psx bios 0x1FC07750 svc::set_kernel_word_4c44
void set_kernel_word_4c44(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07750)
    PSX_BLOCK(ctx, 0xBFC07750, 4) {
        steps(ctx, 3);
        set(ctx, V0, 0);
        set(ctx, V1, 1);
        SVC_MEM(sw(ctx, 0xBFC0775C, V1, V0, WORD_4C44));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Known sequences that need nothing.
//@psx routine svc::patch_known_1 0xBFC08060:0x8
//@psx bios 0x1FC08060 svc::patch_known_1
void patch_known_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08060)
    PSX_BLOCK(ctx, 0xBFC08060, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine svc::patch_known_2 0xBFC08068:0x8
//@psx bios 0x1FC08068 svc::patch_known_2
void patch_known_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08068)
    PSX_BLOCK(ctx, 0xBFC08068, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine svc::patch_known_3 0xBFC08070:0x8
//@psx bios 0x1FC08070 svc::patch_known_3
void patch_known_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08070)
    PSX_BLOCK(ctx, 0xBFC08070, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Branch 0 at +8; 0x4BFC = 1; +12 and +20 cleared.
//@psx routine svc::patch_branch_over_exchange 0xBFC08078:0x24
//@psx bios 0x1FC08078 svc::patch_branch_over_exchange
void patch_branch_over_exchange(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08078)
    PSX_BLOCK(ctx, 0xBFC08078, 7) {
        steps(ctx, 1);
        set(ctx, V0, BRANCH);
        SVC_MEM(sw(ctx, 0xBFC0807C, V0, A0, 8));
        steps(ctx, 1);
        set(ctx, V0, PATCH_DONE);
        SVC_MEM(sw(ctx, 0xBFC08084, V0, ZERO, WORD_4BFC));
        SVC_MEM(sw(ctx, 0xBFC08088, ZERO, A0, 12));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC08090, ZERO, A0, 20));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Known sequences that need nothing.
//@psx routine svc::patch_known_4 0xBFC0809C:0x8
//@psx bios 0x1FC0809C svc::patch_known_4
void patch_known_4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0809C)
    PSX_BLOCK(ctx, 0xBFC0809C, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine svc::patch_known_5 0xBFC080A4:0x8
//@psx bios 0x1FC080A4 svc::patch_known_5
void patch_known_5(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC080A4)
    PSX_BLOCK(ctx, 0xBFC080A4, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Branch 9 at +8 (on at +48); 0x4C04 = 200; +12 cleared.
//@psx routine svc::patch_card_timing_200 0xBFC080AC:0x24
//@psx bios 0x1FC080AC svc::patch_card_timing_200
void patch_card_timing_200(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC080AC)
    PSX_BLOCK(ctx, 0xBFC080AC, 8) {
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 9);
        SVC_MEM(sw(ctx, 0xBFC080B4, V0, A0, 8));
        steps(ctx, 1);
        set(ctx, V0, 200);
        SVC_MEM(sw(ctx, 0xBFC080BC, V0, ZERO, WORD_4C04));
        SVC_MEM(sw(ctx, 0xBFC080C0, ZERO, A0, 12));
        steps(ctx, 2);
        set(ctx, V0, PATCH_DONE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Branch 9 at +8 (on at +48); 0x4C04 = 40; +12 cleared.
//@psx routine svc::patch_card_timing_40 0xBFC080D0:0x24
//@psx bios 0x1FC080D0 svc::patch_card_timing_40
void patch_card_timing_40(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC080D0)
    PSX_BLOCK(ctx, 0xBFC080D0, 8) {
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 9);
        SVC_MEM(sw(ctx, 0xBFC080D8, V0, A0, 8));
        steps(ctx, 1);
        set(ctx, V0, 40);
        SVC_MEM(sw(ctx, 0xBFC080E0, V0, ZERO, WORD_4C04));
        SVC_MEM(sw(ctx, 0xBFC080E4, ZERO, A0, 12));
        steps(ctx, 2);
        set(ctx, V0, PATCH_DONE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Known sequences that need nothing.
//@psx routine svc::patch_known_6 0xBFC080F4:0x8
//@psx bios 0x1FC080F4 svc::patch_known_6
void patch_known_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC080F4)
    PSX_BLOCK(ctx, 0xBFC080F4, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine svc::patch_known_7 0xBFC080FC:0x8
//@psx bios 0x1FC080FC svc::patch_known_7
void patch_known_7(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC080FC)
    PSX_BLOCK(ctx, 0xBFC080FC, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine svc::patch_known_8 0xBFC08104:0x8
//@psx bios 0x1FC08104 svc::patch_known_8
void patch_known_8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08104)
    PSX_BLOCK(ctx, 0xBFC08104, 2) {
        steps(ctx, 2);
        set(ctx, V0, PATCH_NOTHING);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEF0 = 1; the raise and lower routines planted through (12, 16) and (24, 28); branch 11.
//@psx routine svc::patch_card_pair_a 0xBFC0810C:0x70
//@psx bios 0x1FC0810C svc::patch_card_pair_a
//@psx cont svc::patch_card_pair_a 0x1FC0810C 0xBFC0811C
void patch_card_pair_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0810C)
    PSX_BLOCK(ctx, 0xBFC0810C, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC08110, RA, SP, P_RA));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC08118, A0, SP, P_SITE));
        PSX_CALL(ctx, SET_AEF0, 0xBFC0811C);
    }
    PSX_RESUME(0xBFC0811C)
    PSX_BLOCK(ctx, 0xBFC0811C, 23) {
        SVC_MEM(lw(ctx, 0xBFC0811C, A0, SP, P_SITE));
        SVC_MEM(plant(ctx, 0xBFC08120, 12, 16, RAISE_AEE8));
        SVC_MEM(plant(ctx, 0xBFC0813C, 24, 28, LOWER_AEE8));
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 11);
        SVC_MEM(sw(ctx, 0xBFC08160, V0, A0, 8));
        SVC_MEM(sw(ctx, 0xBFC08164, ZERO, A0, 12));
        SVC_MEM(lw(ctx, 0xBFC08168, RA, SP, P_RA));
        steps(ctx, 3);
        set(ctx, V0, PATCH_DONE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEF0 = 1; the raise and lower routines planted through (4, 12) and (16, 28); branch 10.
//@psx routine svc::patch_card_pair_b 0xBFC0817C:0x70
//@psx bios 0x1FC0817C svc::patch_card_pair_b
//@psx cont svc::patch_card_pair_b 0x1FC0817C 0xBFC0818C
void patch_card_pair_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0817C)
    PSX_BLOCK(ctx, 0xBFC0817C, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC08180, RA, SP, P_RA));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC08188, A0, SP, P_SITE));
        PSX_CALL(ctx, SET_AEF0, 0xBFC0818C);
    }
    PSX_RESUME(0xBFC0818C)
    PSX_BLOCK(ctx, 0xBFC0818C, 23) {
        SVC_MEM(lw(ctx, 0xBFC0818C, A0, SP, P_SITE));
        SVC_MEM(plant(ctx, 0xBFC08190, 4, 12, RAISE_AEE8));
        SVC_MEM(plant(ctx, 0xBFC081AC, 16, 28, LOWER_AEE8));
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 10);
        SVC_MEM(sw(ctx, 0xBFC081D0, V0, A0, 8));
        SVC_MEM(sw(ctx, 0xBFC081D4, ZERO, A0, 12));
        SVC_MEM(lw(ctx, 0xBFC081D8, RA, SP, P_RA));
        steps(ctx, 3);
        set(ctx, V0, PATCH_DONE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEF0 = 1; branch 2.
//@psx routine svc::patch_card_skip_2 0xBFC081EC:0x34
//@psx bios 0x1FC081EC svc::patch_card_skip_2
//@psx cont svc::patch_card_skip_2 0x1FC081EC 0xBFC081FC
void patch_card_skip_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC081EC)
    PSX_BLOCK(ctx, 0xBFC081EC, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC081F0, RA, SP, P_RA));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC081F8, A0, SP, P_SITE));
        PSX_CALL(ctx, SET_AEF0, 0xBFC081FC);
    }
    PSX_RESUME(0xBFC081FC)
    PSX_BLOCK(ctx, 0xBFC081FC, 9) {
        SVC_MEM(lw(ctx, 0xBFC081FC, A0, SP, P_SITE));
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 2);
        SVC_MEM(sw(ctx, 0xBFC08208, V0, A0, 8));
        SVC_MEM(sw(ctx, 0xBFC0820C, ZERO, A0, 12));
        SVC_MEM(lw(ctx, 0xBFC08210, RA, SP, P_RA));
        steps(ctx, 3);
        set(ctx, V0, PATCH_DONE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEF4 = 1; branch 7.
//@psx routine svc::patch_card_skip_7 0xBFC08220:0x34
//@psx bios 0x1FC08220 svc::patch_card_skip_7
//@psx cont svc::patch_card_skip_7 0x1FC08220 0xBFC08230
void patch_card_skip_7(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08220)
    PSX_BLOCK(ctx, 0xBFC08220, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC08224, RA, SP, P_RA));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC0822C, A0, SP, P_SITE));
        PSX_CALL(ctx, SET_AEF4, 0xBFC08230);
    }
    PSX_RESUME(0xBFC08230)
    PSX_BLOCK(ctx, 0xBFC08230, 9) {
        SVC_MEM(lw(ctx, 0xBFC08230, A0, SP, P_SITE));
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 7);
        SVC_MEM(sw(ctx, 0xBFC0823C, V0, A0, 8));
        SVC_MEM(sw(ctx, 0xBFC08240, ZERO, A0, 12));
        SVC_MEM(lw(ctx, 0xBFC08244, RA, SP, P_RA));
        steps(ctx, 3);
        set(ctx, V0, PATCH_DONE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEF4 = 1; branch 5.
//@psx routine svc::patch_card_skip_5 0xBFC08254:0x34
//@psx bios 0x1FC08254 svc::patch_card_skip_5
//@psx cont svc::patch_card_skip_5 0x1FC08254 0xBFC08264
void patch_card_skip_5(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08254)
    PSX_BLOCK(ctx, 0xBFC08254, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC08258, RA, SP, P_RA));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC08260, A0, SP, P_SITE));
        PSX_CALL(ctx, SET_AEF4, 0xBFC08264);
    }
    PSX_RESUME(0xBFC08264)
    PSX_BLOCK(ctx, 0xBFC08264, 9) {
        SVC_MEM(lw(ctx, 0xBFC08264, A0, SP, P_SITE));
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 5);
        SVC_MEM(sw(ctx, 0xBFC08270, V0, A0, 8));
        SVC_MEM(sw(ctx, 0xBFC08274, ZERO, A0, 12));
        SVC_MEM(lw(ctx, 0xBFC08278, RA, SP, P_RA));
        steps(ctx, 3);
        set(ctx, V0, PATCH_DONE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEEC = 1; the driver routine planted through (28, 32); branch 15.
//@psx routine svc::patch_card_entry_a 0xBFC08288:0x54
//@psx bios 0x1FC08288 svc::patch_card_entry_a
//@psx cont svc::patch_card_entry_a 0x1FC08288 0xBFC08298
void patch_card_entry_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08288)
    PSX_BLOCK(ctx, 0xBFC08288, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC0828C, RA, SP, P_RA));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC08294, A0, SP, P_SITE));
        PSX_CALL(ctx, SET_AEEC, 0xBFC08298);
    }
    PSX_RESUME(0xBFC08298)
    PSX_BLOCK(ctx, 0xBFC08298, 16) {
        SVC_MEM(lw(ctx, 0xBFC08298, A0, SP, P_SITE));
        SVC_MEM(plant(ctx, 0xBFC0829C, 28, 32, CARD_ENTRY));
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 15);
        SVC_MEM(sw(ctx, 0xBFC082C0, V0, A0, 8));
        SVC_MEM(sw(ctx, 0xBFC082C4, ZERO, A0, 12));
        SVC_MEM(lw(ctx, 0xBFC082C8, RA, SP, P_RA));
        steps(ctx, 3);
        set(ctx, V0, PATCH_DONE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 0xAEEC = 1; the driver routine planted through (12, 28); branch 12.
//@psx routine svc::patch_card_entry_b 0xBFC082DC:0x54
//@psx bios 0x1FC082DC svc::patch_card_entry_b
//@psx cont svc::patch_card_entry_b 0x1FC082DC 0xBFC082EC
void patch_card_entry_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC082DC)
    PSX_BLOCK(ctx, 0xBFC082DC, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC082E0, RA, SP, P_RA));
        steps(ctx, 1);
        SVC_MEM(sw(ctx, 0xBFC082E8, A0, SP, P_SITE));
        PSX_CALL(ctx, SET_AEEC, 0xBFC082EC);
    }
    PSX_RESUME(0xBFC082EC)
    PSX_BLOCK(ctx, 0xBFC082EC, 16) {
        SVC_MEM(lw(ctx, 0xBFC082EC, A0, SP, P_SITE));
        SVC_MEM(plant(ctx, 0xBFC082F0, 12, 28, CARD_ENTRY));
        steps(ctx, 2);
        set(ctx, V0, BRANCH + 12);
        SVC_MEM(sw(ctx, 0xBFC08314, V0, A0, 8));
        SVC_MEM(sw(ctx, 0xBFC08318, ZERO, A0, 12));
        SVC_MEM(lw(ctx, 0xBFC0831C, RA, SP, P_RA));
        steps(ctx, 3);
        set(ctx, V0, PATCH_DONE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace svc
