// The kind dispatch of the computer side: the kind (the object's type half) selects one of
// thirteen case blocks through the game's kind table; each calls its kind's routine with a0-a3
// as received. Kinds 0, 4 and 10 have bare returns.
#include "cpu_kinds.h"

namespace cpu_kinds {

using namespace rk;

void kind_cases(CPUState* ctx, uint32_t entry);

// a0 = control record, a1 = the computer side's object, a2 = its side, a3 = the other side.
//@psx routine cpu_kinds::dispatch_kind 0x80054DA8:0x110
//@psx game 0x80054DA8 cpu_kinds::dispatch_kind
void dispatch_kind(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DISPATCH_KIND)
    // addiu sp, -24; sw ra, 16(sp); lhu v1, 0x5C(a1); nop; sltiu v0, v1, 13; beq v0, zero; sll v0, v1, 2
    PSX_BLOCK(ctx, 0x80054DA8, 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CPU_TRY(sw(ctx, 0x80054DAC, RA, SP, 16));
        CPU_TRY(lh(ctx, 0x80054DB0, V1, A1, 0x5C, false));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V1) < KIND_COUNT ? 1 : 0);
        const bool past = reg(ctx, V0) == 0;
        set(ctx, V0, reg(ctx, V1) << 2);
        PSX_BRANCH(ctx, past, 0x80054EA8, 0x80054DC4);
    }
    // lui at; addu at, at, v0; lw v0, table(at); nop; jr v0; nop; nop
    PSX_RESUME(0x80054DC4)
    PSX_BLOCK(ctx, 0x80054DC4, 7) {
        steps(ctx, 2);
        set(ctx, AT, hi_part(KIND_TABLE) + reg(ctx, V0));
        CPU_TRY(lw(ctx, 0x80054DCC, V0, AT, lo_part(KIND_TABLE)));
        steps(ctx, 4);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // lw ra, 16(sp); addiu sp, 24; jr ra; nop
    PSX_RESUME(0x80054EA8)
    PSX_BLOCK(ctx, 0x80054EA8, 4) {
        CPU_TRY(lw(ctx, 0x80054EA8, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The case blocks: jal the kind's routine; nop; then (kinds 0-11) b return; nop.
//@psx alias cpu_kinds::kind_cases 0x80054DA8:0x110
//@psx game 0x80054DE0 cpu_kinds::kind_cases
//@psx game-resume 0x80054DE8 cpu_kinds::kind_cases
//@psx game 0x80054DF0 cpu_kinds::kind_cases
//@psx game-resume 0x80054DF8 cpu_kinds::kind_cases
//@psx game 0x80054E00 cpu_kinds::kind_cases
//@psx game-resume 0x80054E08 cpu_kinds::kind_cases
//@psx game 0x80054E10 cpu_kinds::kind_cases
//@psx game-resume 0x80054E18 cpu_kinds::kind_cases
//@psx game 0x80054E20 cpu_kinds::kind_cases
//@psx game-resume 0x80054E28 cpu_kinds::kind_cases
//@psx game 0x80054E30 cpu_kinds::kind_cases
//@psx game-resume 0x80054E38 cpu_kinds::kind_cases
//@psx game 0x80054E40 cpu_kinds::kind_cases
//@psx game-resume 0x80054E48 cpu_kinds::kind_cases
//@psx game 0x80054E50 cpu_kinds::kind_cases
//@psx game-resume 0x80054E58 cpu_kinds::kind_cases
//@psx game 0x80054E60 cpu_kinds::kind_cases
//@psx game-resume 0x80054E68 cpu_kinds::kind_cases
//@psx game 0x80054E70 cpu_kinds::kind_cases
//@psx game-resume 0x80054E78 cpu_kinds::kind_cases
//@psx game 0x80054E80 cpu_kinds::kind_cases
//@psx game-resume 0x80054E88 cpu_kinds::kind_cases
//@psx game 0x80054E90 cpu_kinds::kind_cases
//@psx game-resume 0x80054E98 cpu_kinds::kind_cases
//@psx game 0x80054EA0 cpu_kinds::kind_cases
//@psx game-resume 0x80054EA8 cpu_kinds::kind_cases
void kind_cases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80054DE0)
    PSX_BLOCK(ctx, 0x80054DE0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[0], 0x80054DE8);
    }
    PSX_RESUME(0x80054DE8)
    PSX_BLOCK(ctx, 0x80054DE8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054DF0)
    PSX_BLOCK(ctx, 0x80054DF0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[1], 0x80054DF8);
    }
    PSX_RESUME(0x80054DF8)
    PSX_BLOCK(ctx, 0x80054DF8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E00)
    PSX_BLOCK(ctx, 0x80054E00, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[2], 0x80054E08);
    }
    PSX_RESUME(0x80054E08)
    PSX_BLOCK(ctx, 0x80054E08, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E10)
    PSX_BLOCK(ctx, 0x80054E10, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[3], 0x80054E18);
    }
    PSX_RESUME(0x80054E18)
    PSX_BLOCK(ctx, 0x80054E18, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E20)
    PSX_BLOCK(ctx, 0x80054E20, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[4], 0x80054E28);
    }
    PSX_RESUME(0x80054E28)
    PSX_BLOCK(ctx, 0x80054E28, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E30)
    PSX_BLOCK(ctx, 0x80054E30, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[5], 0x80054E38);
    }
    PSX_RESUME(0x80054E38)
    PSX_BLOCK(ctx, 0x80054E38, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E40)
    PSX_BLOCK(ctx, 0x80054E40, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[6], 0x80054E48);
    }
    PSX_RESUME(0x80054E48)
    PSX_BLOCK(ctx, 0x80054E48, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E50)
    PSX_BLOCK(ctx, 0x80054E50, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[7], 0x80054E58);
    }
    PSX_RESUME(0x80054E58)
    PSX_BLOCK(ctx, 0x80054E58, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E60)
    PSX_BLOCK(ctx, 0x80054E60, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[8], 0x80054E68);
    }
    PSX_RESUME(0x80054E68)
    PSX_BLOCK(ctx, 0x80054E68, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E70)
    PSX_BLOCK(ctx, 0x80054E70, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[9], 0x80054E78);
    }
    PSX_RESUME(0x80054E78)
    PSX_BLOCK(ctx, 0x80054E78, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E80)
    PSX_BLOCK(ctx, 0x80054E80, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[10], 0x80054E88);
    }
    PSX_RESUME(0x80054E88)
    PSX_BLOCK(ctx, 0x80054E88, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054E90)
    PSX_BLOCK(ctx, 0x80054E90, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[11], 0x80054E98);
    }
    PSX_RESUME(0x80054E98)
    PSX_BLOCK(ctx, 0x80054E98, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80054EA8);
    }
    PSX_ALIAS_ENTRY(0x80054EA0)
    PSX_BLOCK(ctx, 0x80054EA0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, KIND_ROUTINES[12], 0x80054EA8);
    }
    // lw ra, 16(sp); addiu sp, 24; jr ra; nop
    PSX_RESUME(0x80054EA8)
    PSX_BLOCK(ctx, 0x80054EA8, 4) {
        CPU_TRY(lw(ctx, 0x80054EA8, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// jr ra; nop
//@psx routine cpu_kinds::kind_0_routine 0x80054EF4:0x8
//@psx game 0x80054EF4 cpu_kinds::kind_0_routine
void kind_0_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_0_ROUTINE)
    PSX_BLOCK(ctx, 0x80054EF4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; nop
//@psx routine cpu_kinds::kind_4_routine 0x80055750:0x8
//@psx game 0x80055750 cpu_kinds::kind_4_routine
void kind_4_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_4_ROUTINE)
    PSX_BLOCK(ctx, 0x80055750, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; nop
//@psx routine cpu_kinds::kind_10_routine 0x80056D78:0x8
//@psx game 0x80056D78 cpu_kinds::kind_10_routine
void kind_10_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KIND_10_ROUTINE)
    PSX_BLOCK(ctx, 0x80056D78, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cpu_kinds
