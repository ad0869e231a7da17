// The disc stream player: one step per call, at most one CD command issued or polled (the file
// search of state 2 excepted). States 0..32 go through the table at 0x800100CC; any other
// state word goes to the idle handler. Issue states advance when the command is accepted (1),
// poll states when it has completed (2). The whole region is one body; the call returns, the
// shared tails (parameterless issue, accepted test, increment, exit) and the table targets are
// its entries and resume points.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr uint32_t PLAYER_TABLE = 0x800100CC;
constexpr uint32_t IDLE = 0x8001318C;
constexpr uint32_t NOT_FOUND_TEXT = 0x80010030;
constexpr uint32_t CD_ISSUE = 0x80063378;
constexpr uint32_t CD_POLL = 0x80063310;
constexpr uint32_t CD_FIND = 0x800650BC;
constexpr uint32_t BCD_TO_SECTOR = 0x800638DC;
constexpr uint32_t SECTOR_TO_BCD = 0x800637D8;
constexpr uint32_t RESULT = STREAM_BASE + 0x204;
constexpr uint32_t FILE_RECORD = STREAM_BASE + 0x214;
constexpr uint32_t PAGE = 0x80080000;

#define SP_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

// lui v0; addiu s0, v0, result; addiu a0, zero, 1; jal poll; move a1, s0
void poll(CPUState* ctx)
{
    steps(ctx, 5);
    set(ctx, V0, PAGE);
    set(ctx, S0, RESULT);
    set(ctx, A0, 1);
    set(ctx, A1, reg(ctx, S0));
}

// lui v0; addiu s0, v0, file record; addiu a0, zero, command; move a1, s0; jal issue;
// addiu a2, s0, -0x10
void issue_at_record(CPUState* ctx, uint32_t command)
{
    steps(ctx, 6);
    set(ctx, V0, PAGE);
    set(ctx, S0, FILE_RECORD);
    set(ctx, A0, command);
    set(ctx, A1, reg(ctx, S0));
    set(ctx, A2, reg(ctx, S0) - 0x10);
}

} // namespace

//@psx alias boot::stream_step 0x80012DB8:0x414
//@psx game 0x80012DB8 boot::stream_step
//@psx game-resume 0x80012DD8 boot::stream_step
//@psx game 0x80012DF8 boot::stream_step
//@psx game 0x80012E00 boot::stream_step
//@psx game 0x80012E10 boot::stream_step
//@psx game 0x80012E14 boot::stream_step
//@psx game 0x80012E1C boot::stream_step
//@psx game 0x80012E20 boot::stream_step
//@psx game-resume 0x80012E3C boot::stream_step
//@psx game-resume 0x80012E48 boot::stream_step
//@psx game-resume 0x80012E60 boot::stream_step
//@psx game-resume 0x80012E68 boot::stream_step
//@psx game-resume 0x80012E70 boot::stream_step
//@psx game-resume 0x80012E78 boot::stream_step
//@psx game-resume 0x80012E9C boot::stream_step
//@psx game 0x80012EAC boot::stream_step
//@psx game-resume 0x80012EB0 boot::stream_step
//@psx game 0x80012ECC boot::stream_step
//@psx game-resume 0x80012EE0 boot::stream_step
//@psx game 0x80012EE8 boot::stream_step
//@psx game 0x80012EF4 boot::stream_step
//@psx game-resume 0x80012F0C boot::stream_step
//@psx game-resume 0x80012F18 boot::stream_step
//@psx game 0x80012F20 boot::stream_step
//@psx game-resume 0x80012F34 boot::stream_step
//@psx game 0x80012F3C boot::stream_step
//@psx game-resume 0x80012F54 boot::stream_step
//@psx game-resume 0x80012F60 boot::stream_step
//@psx game 0x80012F68 boot::stream_step
//@psx game-resume 0x80012F7C boot::stream_step
//@psx game 0x80012F84 boot::stream_step
//@psx game-resume 0x80012FB8 boot::stream_step
//@psx game-resume 0x80012FC0 boot::stream_step
//@psx game-resume 0x80012FCC boot::stream_step
//@psx game 0x80012FE0 boot::stream_step
//@psx game-resume 0x80012FF4 boot::stream_step
//@psx game 0x80012FFC boot::stream_step
//@psx game 0x80013004 boot::stream_step
//@psx game-resume 0x80013018 boot::stream_step
//@psx game 0x80013020 boot::stream_step
//@psx game 0x80013028 boot::stream_step
//@psx game-resume 0x8001303C boot::stream_step
//@psx game 0x80013044 boot::stream_step
//@psx game 0x80013050 boot::stream_step
//@psx game 0x80013058 boot::stream_step
//@psx game-resume 0x8001306C boot::stream_step
//@psx game-resume 0x80013078 boot::stream_step
//@psx game-resume 0x80013080 boot::stream_step
//@psx game-resume 0x800130A8 boot::stream_step
//@psx game-resume 0x800130B8 boot::stream_step
//@psx game-resume 0x800130CC boot::stream_step
//@psx game 0x800130D8 boot::stream_step
//@psx game 0x800130E0 boot::stream_step
//@psx game-resume 0x800130F4 boot::stream_step
//@psx game 0x800130FC boot::stream_step
//@psx game 0x80013100 boot::stream_step
//@psx game-resume 0x80013114 boot::stream_step
//@psx game 0x80013118 boot::stream_step
//@psx game-resume 0x80013120 boot::stream_step
//@psx game 0x80013124 boot::stream_step
//@psx game 0x80013138 boot::stream_step
//@psx game-resume 0x8001314C boot::stream_step
//@psx game-resume 0x80013158 boot::stream_step
//@psx game 0x8001318C boot::stream_step
//@psx game 0x800131A8 boot::stream_step
//@psx game 0x800131AC boot::stream_step
//@psx game 0x800131B0 boot::stream_step
void stream_step(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // lui v0; lw v1, state; addiu sp, -32; sw ra, 24(sp); sw s1, 20(sp); sltiu v0, v1, 33;
    // beqz v0, idle; sw s0, 16(sp)
    PSX_ALIAS_ENTRY(0x80012DB8)
    PSX_BLOCK(ctx, 0x80012DB8, 8) {
        steps(ctx, 1);
        set(ctx, V0, PAGE);
        SP_TRY(lw(ctx, 0x80012DBC, V1, V0, static_cast<int16_t>(STREAM_STATE - PAGE)));
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SP_TRY(sw(ctx, 0x80012DC4, RA, SP, 24));
        SP_TRY(sw(ctx, 0x80012DC8, S1, SP, 20));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V1) < 33 ? 1 : 0);
        SP_TRY(sw(ctx, 0x80012DD4, S0, SP, 16));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001318C, 0x80012DD8);
    }
    // sll v0, v1, 2; lui at; addu at, at, v0; lw v0, table(at); nop; jr v0; nop; nop
    PSX_RESUME(0x80012DD8)
    PSX_BLOCK(ctx, 0x80012DD8, 8) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V1) << 2);
        set(ctx, AT, (PLAYER_TABLE & 0xFFFF0000) + reg(ctx, V0));
        SP_TRY(lw(ctx, 0x80012DE4, V0, AT, static_cast<int16_t>(PLAYER_TABLE & 0xFFFF)));
        steps(ctx, 4);
        PSX_JUMP(ctx, reg(ctx, V0));
    }

    // state 0: j issue; addiu a0, zero, 0x0B (mute)
    PSX_ALIAS_ENTRY(0x80012DF8)
    PSX_BLOCK(ctx, 0x80012DF8, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0x0B);
        PSX_GOTO(ctx, 0x80013100);
    }
    // state 1: poll (its delay slot at 0x80012E10 is an entry of its own)
    PSX_ALIAS_ENTRY(0x80012E00)
    PSX_BLOCK(ctx, 0x80012E00, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x80012E14);
    }
    PSX_ALIAS_ENTRY(0x80012E10)
    PSX_BLOCK(ctx, 0x80012E10, 1) {
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_GOTO(ctx, 0x80012E14);
    }
    // j accepted test; addiu v1, zero, 2
    PSX_ALIAS_ENTRY(0x80012E14)
    PSX_BLOCK(ctx, 0x80012E14, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }

    // state 2: find the read slot's file, compute the start position
    PSX_ALIAS_ENTRY(0x80012E1C)
    PSX_BLOCK(ctx, 0x80012E1C, 1) {
        steps(ctx, 1);
        set(ctx, V0, PAGE);
        PSX_GOTO(ctx, 0x80012E20);
    }
    // addiu s0, v0, base; lw v1, read(s0); addiu s1, s0, 0x214; sll v1, 8; addu a1, s0, v1;
    // jal find; move a0, s1
    PSX_ALIAS_ENTRY(0x80012E20)
    PSX_BLOCK(ctx, 0x80012E20, 7) {
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, V0) + (STREAM_BASE - PAGE));
        SP_TRY(lw(ctx, 0x80012E24, V1, S0, 0x238));
        steps(ctx, 5);
        set(ctx, S1, reg(ctx, S0) + 0x214);
        set(ctx, A1, reg(ctx, S0) + (reg(ctx, V1) << 8));
        set(ctx, A0, reg(ctx, S1));
        PSX_CALL(ctx, CD_FIND, 0x80012E3C);
    }
    // nop; bnez v0, found; nop
    PSX_RESUME(0x80012E3C)
    PSX_BLOCK(ctx, 0x80012E3C, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80012E68, 0x80012E48);
    }
    // lui a0; lw v1, read(s0); addiu a0, text; sll v1, 8; jal print; addu a1, s0, v1
    PSX_RESUME(0x80012E48)
    PSX_BLOCK(ctx, 0x80012E48, 6) {
        steps(ctx, 1);
        SP_TRY(lw(ctx, 0x80012E4C, V1, S0, 0x238));
        steps(ctx, 4);
        set(ctx, A0, NOT_FOUND_TEXT);
        set(ctx, A1, reg(ctx, S0) + (reg(ctx, V1) << 8));
        PSX_CALL(ctx, PRINT, 0x80012E60);
    }
    // j state 3's action; nop
    PSX_RESUME(0x80012E60)
    PSX_BLOCK(ctx, 0x80012E60, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80012EAC);
    }
    // move a0, s1; nop
    PSX_RESUME(0x80012E68)
    PSX_BLOCK(ctx, 0x80012E68, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S1));
        PSX_GOTO(ctx, 0x80012E70);
    }
    // jal bcd to sector; nop
    PSX_RESUME(0x80012E70)
    PSX_BLOCK(ctx, 0x80012E70, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, BCD_TO_SECTOR, 0x80012E78);
    }
    // lw v1, read(s0); nop; sll v1, 8; addu v1, s0, v1; lw v1, 0xEC(v1); move a1, s1;
    // addu a0, v0, v1; jal sector to bcd; sw a0, 0x234(s0)
    PSX_RESUME(0x80012E78)
    PSX_BLOCK(ctx, 0x80012E78, 9) {
        SP_TRY(lw(ctx, 0x80012E78, V1, S0, 0x238));
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, S0) + (reg(ctx, V1) << 8));
        SP_TRY(lw(ctx, 0x80012E88, V1, V1, 0xEC));
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A0, reg(ctx, V0) + reg(ctx, V1));
        SP_TRY(sw(ctx, 0x80012E98, A0, S0, 0x234));
        PSX_CALL(ctx, SECTOR_TO_BCD, 0x80012E9C);
    }
    // lw v0, state(s0); nop; addiu v0, 1; sw v0, state(s0)
    PSX_RESUME(0x80012E9C)
    PSX_BLOCK(ctx, 0x80012E9C, 4) {
        SP_TRY(lw(ctx, 0x80012E9C, V0, S0, 0x200));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        SP_TRY(sw(ctx, 0x80012EA8, V0, S0, 0x200));
        PSX_GOTO(ctx, 0x80012EAC);
    }

    // state 3: mode 0xC8, issued through the shared call of state 10
    PSX_ALIAS_ENTRY(0x80012EAC)
    PSX_BLOCK(ctx, 0x80012EAC, 1) {
        steps(ctx, 1);
        set(ctx, V0, PAGE);
        PSX_GOTO(ctx, 0x80012EB0);
    }
    // addiu s0, v0, base; addiu v0, zero, 0xC8; sb v0, 0x20C(s0); addiu a0, zero, 0x0E; nop;
    // j issue call; addiu a1, s0, 0x20C
    PSX_RESUME(0x80012EB0)
    PSX_BLOCK(ctx, 0x80012EB0, 7) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, V0) + (STREAM_BASE - PAGE));
        set(ctx, V0, 0xC8);
        sb(ctx, 0x80012EB8, V0, S0, 0x20C);
        steps(ctx, 4);
        set(ctx, A0, 0x0E);
        set(ctx, A1, reg(ctx, S0) + 0x20C);
        PSX_GOTO(ctx, 0x80012FB8);
    }

    // state 4: poll
    PSX_ALIAS_ENTRY(0x80012ECC)
    PSX_BLOCK(ctx, 0x80012ECC, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x80012EE0);
    }
    PSX_RESUME(0x80012EE0)
    PSX_BLOCK(ctx, 0x80012EE0, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }
    // state 5: lui v1; j increment; addiu v1, base
    PSX_ALIAS_ENTRY(0x80012EE8)
    PSX_BLOCK(ctx, 0x80012EE8, 3) {
        steps(ctx, 3);
        set(ctx, V1, STREAM_BASE);
        PSX_GOTO(ctx, 0x80013124);
    }

    // state 6: target position
    PSX_ALIAS_ENTRY(0x80012EF4)
    PSX_BLOCK(ctx, 0x80012EF4, 6) {
        issue_at_record(ctx, 0x02);
        PSX_CALL(ctx, CD_ISSUE, 0x80012F0C);
    }
    // addiu v1, zero, 1; bne v0, v1, exit; lui v0
    PSX_RESUME(0x80012F0C)
    PSX_BLOCK(ctx, 0x80012F0C, 3) {
        steps(ctx, 3);
        const bool refused = reg(ctx, V0) != 1;
        set(ctx, V1, 1);
        set(ctx, V0, PAGE);
        PSX_BRANCH(ctx, refused, 0x800131B0, 0x80012F18);
    }
    // j increment; addiu v1, s0, -0x214
    PSX_RESUME(0x80012F18)
    PSX_BLOCK(ctx, 0x80012F18, 2) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, S0) - 0x214);
        PSX_GOTO(ctx, 0x80013124);
    }
    // state 7: poll
    PSX_ALIAS_ENTRY(0x80012F20)
    PSX_BLOCK(ctx, 0x80012F20, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x80012F34);
    }
    PSX_RESUME(0x80012F34)
    PSX_BLOCK(ctx, 0x80012F34, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }
    // state 8: seek
    PSX_ALIAS_ENTRY(0x80012F3C)
    PSX_BLOCK(ctx, 0x80012F3C, 6) {
        issue_at_record(ctx, 0x15);
        PSX_CALL(ctx, CD_ISSUE, 0x80012F54);
    }
    PSX_RESUME(0x80012F54)
    PSX_BLOCK(ctx, 0x80012F54, 3) {
        steps(ctx, 3);
        const bool refused = reg(ctx, V0) != 1;
        set(ctx, V1, 1);
        set(ctx, V0, PAGE);
        PSX_BRANCH(ctx, refused, 0x800131B0, 0x80012F60);
    }
    PSX_RESUME(0x80012F60)
    PSX_BLOCK(ctx, 0x80012F60, 2) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, S0) - 0x214);
        PSX_GOTO(ctx, 0x80013124);
    }
    // state 9: poll
    PSX_ALIAS_ENTRY(0x80012F68)
    PSX_BLOCK(ctx, 0x80012F68, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x80012F7C);
    }
    PSX_RESUME(0x80012F7C)
    PSX_BLOCK(ctx, 0x80012F7C, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }

    // state 10: filter file 1 and the slot's channel byte
    PSX_ALIAS_ENTRY(0x80012F84)
    PSX_BLOCK(ctx, 0x80012F84, 13) {
        steps(ctx, 2);
        set(ctx, S0, STREAM_BASE);
        SP_TRY(lw(ctx, 0x80012F8C, V1, S0, 0x238));
        steps(ctx, 1);
        set(ctx, V0, 1);
        sb(ctx, 0x80012F94, V0, S0, 0x22C);
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, S0) + (reg(ctx, V1) << 8));
        lb(ctx, V1, V1, 0xF4, false);
        steps(ctx, 1);
        sb(ctx, 0x80012FA8, V1, S0, 0x22D);
        SP_TRY(sh(ctx, 0x80012FAC, ZERO, S0, 0x22E));
        steps(ctx, 2);
        set(ctx, A0, 0x0D);
        set(ctx, A1, reg(ctx, S0) + 0x22C);
        PSX_GOTO(ctx, 0x80012FB8);
    }
    // jal issue; addiu a2, s0, 0x204
    PSX_RESUME(0x80012FB8)
    PSX_BLOCK(ctx, 0x80012FB8, 2) {
        steps(ctx, 2);
        set(ctx, A2, reg(ctx, S0) + 0x204);
        PSX_CALL(ctx, CD_ISSUE, 0x80012FC0);
    }
    PSX_RESUME(0x80012FC0)
    PSX_BLOCK(ctx, 0x80012FC0, 3) {
        steps(ctx, 3);
        const bool refused = reg(ctx, V0) != 1;
        set(ctx, V1, 1);
        set(ctx, V0, PAGE);
        PSX_BRANCH(ctx, refused, 0x800131B0, 0x80012FCC);
    }
    // lw v1, state(s0); nop; addiu v1, 1; j exit; sw v1, state(s0)
    PSX_RESUME(0x80012FCC)
    PSX_BLOCK(ctx, 0x80012FCC, 5) {
        SP_TRY(lw(ctx, 0x80012FCC, V1, S0, 0x200));
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, V1) + 1);
        SP_TRY(sw(ctx, 0x80012FDC, V1, S0, 0x200));
        PSX_GOTO(ctx, 0x800131AC);
    }
    // state 11: poll
    PSX_ALIAS_ENTRY(0x80012FE0)
    PSX_BLOCK(ctx, 0x80012FE0, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x80012FF4);
    }
    PSX_RESUME(0x80012FF4)
    PSX_BLOCK(ctx, 0x80012FF4, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }
    // state 12: read
    PSX_ALIAS_ENTRY(0x80012FFC)
    PSX_BLOCK(ctx, 0x80012FFC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0x1B);
        PSX_GOTO(ctx, 0x80013100);
    }
    // state 13: poll
    PSX_ALIAS_ENTRY(0x80013004)
    PSX_BLOCK(ctx, 0x80013004, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x80013018);
    }
    PSX_RESUME(0x80013018)
    PSX_BLOCK(ctx, 0x80013018, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }
    // state 14: un-mute
    PSX_ALIAS_ENTRY(0x80013020)
    PSX_BLOCK(ctx, 0x80013020, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0x0C);
        PSX_GOTO(ctx, 0x80013100);
    }
    // state 15: poll
    PSX_ALIAS_ENTRY(0x80013028)
    PSX_BLOCK(ctx, 0x80013028, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x8001303C);
    }
    PSX_RESUME(0x8001303C)
    PSX_BLOCK(ctx, 0x8001303C, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }
    // states 16..25: no action
    PSX_ALIAS_ENTRY(0x80013044)
    PSX_BLOCK(ctx, 0x80013044, 3) {
        steps(ctx, 3);
        set(ctx, V1, STREAM_BASE);
        PSX_GOTO(ctx, 0x80013124);
    }
    // state 26: sector header report
    PSX_ALIAS_ENTRY(0x80013050)
    PSX_BLOCK(ctx, 0x80013050, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0x10);
        PSX_GOTO(ctx, 0x80013100);
    }
    // state 27: poll, then the position test
    PSX_ALIAS_ENTRY(0x80013058)
    PSX_BLOCK(ctx, 0x80013058, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x8001306C);
    }
    // addiu v1, zero, 2; bne v0, v1, exit; nop
    PSX_RESUME(0x8001306C)
    PSX_BLOCK(ctx, 0x8001306C, 3) {
        steps(ctx, 3);
        set(ctx, V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800131AC, 0x80013078);
    }
    // jal bcd to sector; move a0, s0 (the reported header)
    PSX_RESUME(0x80013078)
    PSX_BLOCK(ctx, 0x80013078, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, BCD_TO_SECTOR, 0x80013080);
    }
    // lw v1, start(s0); lw a0, read(s0); subu v0, v0, v1; sll a0, 8; addu a0, s0, a0;
    // lw a1, length(a0); nop; slt v0, a1, v0; beqz v0, again; nop
    PSX_RESUME(0x80013080)
    PSX_BLOCK(ctx, 0x80013080, 10) {
        SP_TRY(lw(ctx, 0x80013080, V1, S0, 0x30));
        SP_TRY(lw(ctx, 0x80013084, A0, S0, 0x34));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        set(ctx, A0, reg(ctx, S0) + (reg(ctx, A0) << 8));
        SP_TRY(lw(ctx, 0x80013094, A1, A0, -0x114));
        steps(ctx, 4);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, A1)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800130CC, 0x800130A8);
    }
    // lw v1, loop(a0); addiu v0, zero, 1; beq v1, v0, restart; addiu a1, s0, -0x204
    PSX_RESUME(0x800130A8)
    PSX_BLOCK(ctx, 0x800130A8, 4) {
        SP_TRY(lw(ctx, 0x800130A8, V1, A0, -0x10C));
        steps(ctx, 3);
        set(ctx, V0, 1);
        set(ctx, A1, reg(ctx, S0) - 0x204);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800131A8, 0x800130B8);
    }
    // lw v0, state(s0); nop; addiu v0, 1; j exit; sw v0, state(s0)
    PSX_RESUME(0x800130B8)
    PSX_BLOCK(ctx, 0x800130B8, 5) {
        SP_TRY(lw(ctx, 0x800130B8, V0, S0, -4));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) + 1);
        SP_TRY(sw(ctx, 0x800130C8, V0, S0, -4));
        PSX_GOTO(ctx, 0x800131AC);
    }
    // addiu v0, zero, 18; j exit; sw v0, state(s0)
    PSX_RESUME(0x800130CC)
    PSX_BLOCK(ctx, 0x800130CC, 3) {
        steps(ctx, 2);
        set(ctx, V0, 18);
        SP_TRY(sw(ctx, 0x800130D4, V0, S0, -4));
        PSX_GOTO(ctx, 0x800131AC);
    }
    // state 28: mute, start of the stop sequence
    PSX_ALIAS_ENTRY(0x800130D8)
    PSX_BLOCK(ctx, 0x800130D8, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0x0B);
        PSX_GOTO(ctx, 0x80013100);
    }
    // state 29: poll
    PSX_ALIAS_ENTRY(0x800130E0)
    PSX_BLOCK(ctx, 0x800130E0, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x800130F4);
    }
    PSX_RESUME(0x800130F4)
    PSX_BLOCK(ctx, 0x800130F4, 2) {
        steps(ctx, 2);
        set(ctx, V1, 2);
        PSX_GOTO(ctx, 0x80013118);
    }
    // state 30: addiu a0, zero, 9 (pause), on into the issue
    PSX_ALIAS_ENTRY(0x800130FC)
    PSX_BLOCK(ctx, 0x800130FC, 1) {
        steps(ctx, 1);
        set(ctx, A0, 0x09);
        PSX_GOTO(ctx, 0x80013100);
    }

    // ---- shared tails ----
    // move a1, zero; lui v0; addiu s0, v0, result; jal issue; move a2, s0
    PSX_ALIAS_ENTRY(0x80013100)
    PSX_BLOCK(ctx, 0x80013100, 5) {
        steps(ctx, 5);
        set(ctx, A1, 0);
        set(ctx, V0, PAGE);
        set(ctx, S0, RESULT);
        set(ctx, A2, reg(ctx, S0));
        PSX_CALL(ctx, CD_ISSUE, 0x80013114);
    }
    PSX_RESUME(0x80013114)
    PSX_BLOCK(ctx, 0x80013114, 1) {
        steps(ctx, 1);
        set(ctx, V1, 1);
        PSX_GOTO(ctx, 0x80013118);
    }
    // bne v1, v0, exit; lui v0 (delay)
    PSX_ALIAS_ENTRY(0x80013118)
    PSX_BLOCK(ctx, 0x80013118, 2) {
        steps(ctx, 2);
        const bool differ = reg(ctx, V1) != reg(ctx, V0);
        set(ctx, V0, PAGE);
        PSX_BRANCH(ctx, differ, 0x800131B0, 0x80013120);
    }
    PSX_RESUME(0x80013120)
    PSX_BLOCK(ctx, 0x80013120, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, S0) - 0x204);
        PSX_GOTO(ctx, 0x80013124);
    }
    // lw v0, state(v1); nop; addiu v0, 1; j exit; sw v0, state(v1)
    PSX_ALIAS_ENTRY(0x80013124)
    PSX_BLOCK(ctx, 0x80013124, 5) {
        SP_TRY(lw(ctx, 0x80013124, V0, V1, 0x200));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) + 1);
        SP_TRY(sw(ctx, 0x80013134, V0, V1, 0x200));
        PSX_GOTO(ctx, 0x800131AC);
    }
    // state 31: poll; when completed, state 32 and the read index moves on
    PSX_ALIAS_ENTRY(0x80013138)
    PSX_BLOCK(ctx, 0x80013138, 5) {
        poll(ctx);
        PSX_CALL(ctx, CD_POLL, 0x8001314C);
    }
    PSX_RESUME(0x8001314C)
    PSX_BLOCK(ctx, 0x8001314C, 3) {
        steps(ctx, 3);
        set(ctx, V1, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800131AC, 0x80013158);
    }
    // lw v0, state(s0); addiu v0, 1; sw v0, state(s0); lw v0, read(s0); nop; addiu v0, 1;
    // nop; srl v1, v0, 31; addu v1, v0, v1; sra v1, 1; sll v1, 1; subu v0, v0, v1; j exit;
    // sw v0, read(s0)
    PSX_RESUME(0x80013158)
    PSX_BLOCK(ctx, 0x80013158, 13) {
        SP_TRY(lw(ctx, 0x80013158, V0, S0, -4));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + 1);
        SP_TRY(sw(ctx, 0x80013160, V0, S0, -4));
        SP_TRY(lw(ctx, 0x80013164, V0, S0, 0x34));
        steps(ctx, 8);
        {
            const uint32_t v = reg(ctx, V0) + 1;
            const uint32_t half = static_cast<uint32_t>(static_cast<int32_t>(v + (v >> 31)) >> 1);
            set(ctx, V1, half << 1);
            set(ctx, V0, v - (half << 1));
        }
        SP_TRY(sw(ctx, 0x80013188, V0, S0, 0x34));
        PSX_GOTO(ctx, 0x800131AC);
    }
    // idle handler: lui a1; addiu a1, base; lw v1, write(a1); lw v0, read(a1);
    // addiu a0, zero, -1; beq v1, v0, exit; sw a0, state(a1)
    PSX_ALIAS_ENTRY(0x8001318C)
    PSX_BLOCK(ctx, 0x8001318C, 7) {
        steps(ctx, 2);
        set(ctx, A1, STREAM_BASE);
        SP_TRY(lw(ctx, 0x80013194, V1, A1, 0x23C));
        SP_TRY(lw(ctx, 0x80013198, V0, A1, 0x238));
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        SP_TRY(sw(ctx, 0x800131A4, A0, A1, 0x200));
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x800131AC, 0x800131A8);
    }
    PSX_ALIAS_ENTRY(0x800131A8)
    PSX_BLOCK(ctx, 0x800131A8, 1) {
        SP_TRY(sw(ctx, 0x800131A8, ZERO, A1, 0x200));
        PSX_GOTO(ctx, 0x800131AC);
    }
    PSX_ALIAS_ENTRY(0x800131AC)
    PSX_BLOCK(ctx, 0x800131AC, 1) {
        steps(ctx, 1);
        set(ctx, V0, PAGE);
        PSX_GOTO(ctx, 0x800131B0);
    }
    // lw v0, -0x3C90(v0); lw ra, 24(sp); lw s1, 20(sp); lw s0, 16(sp); nop; jr ra; addiu sp, 32
    PSX_ALIAS_ENTRY(0x800131B0)
    PSX_BLOCK(ctx, 0x800131B0, 7) {
        SP_TRY(lw(ctx, 0x800131B0, V0, V0, -0x3C90));
        SP_TRY(lw(ctx, 0x800131B4, RA, SP, 24));
        SP_TRY(lw(ctx, 0x800131B8, S1, SP, 20));
        SP_TRY(lw(ctx, 0x800131BC, S0, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

#undef SP_TRY

} // namespace boot
