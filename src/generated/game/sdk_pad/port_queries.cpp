// Entry points taking a port number: port status, multitap check, item, actuator and data-block
// queries, and the per-port commands that forward to the configuration routines.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

// addiu sp, -32; sw s0, 16(sp); sw s1, 20(sp); sw ra, 24(sp); s0 = a1; s1 = a2; the record
// lookup through slot 5 (lui v0; lw v0, slot 5(v0); jalr v0; nop): 10 instructions less `trim`.
bool lookup_prologue(CPUState* ctx, uint32_t a1, uint32_t a2, uint32_t trim)
{
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) - 32);
    if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), RA, SP, 24))
        return false;
    li(ctx, S0, a1, mask(S0, A1));
    li(ctx, S1, a2, mask(S1, A2));
    if (!load_global(ctx, V0, SLOT_PORT_RECORD))
        return false;
    steps(ctx, 2 - trim);
    return true;
}

// lw ra; lw s1; lw s0; jr ra; addiu sp, 32 (plus `extra` instructions)
bool lookup_epilogue(CPUState* ctx, uint32_t extra)
{
    if (!lw(ctx, here(), RA, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
        return false;
    steps(ctx, 1 + extra);
    step(ctx, mask(SP));
    set(ctx, SP, reg(ctx, SP) + 32);
    return true;
}

} // namespace

// Multitap check: request word set and the port's kind 8 (record by a0 >> 4).

//@psx routine sdk_pad::multitap_check 0x8006EF2C:0x4C
//@psx game 0x8006EF2C sdk_pad::multitap_check
//@psx game-resume 0x8006EF40 sdk_pad::multitap_check
//@psx game-resume 0x8006EF48 sdk_pad::multitap_check
//@psx game-resume 0x8006EF70 sdk_pad::multitap_check
void multitap_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MULTITAP_CHECK)
    // v0 = request word; bnez v0 -> kind test; nop
    PSX_BLOCK(ctx, 0x8006EF2C, 5) {
        if (!load_global(ctx, V0, MULTITAP_REQUEST))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006EF48, 0x8006EF40);
    }
    // b return; move v0, zero
    PSX_RESUME(0x8006EF40)
    PSX_BLOCK(ctx, 0x8006EF40, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006EF70);
    }
    // record = records + (a0 >> 4) * 0xF0; v0 = kind == 8
    PSX_RESUME(0x8006EF48)
    PSX_BLOCK(ctx, 0x8006EF48, 10) {
        if (!load_global(ctx, V1, PORT_RECORDS_PTR))
            PSX_LEAVE();
        steps(ctx, 3);
        li(ctx, V1, reg(ctx, V1) + static_cast<uint32_t>(signed_word(reg(ctx, A0)) >> 4) * PORT_RECORD_SIZE,
           mask(V1, A0));
        lb(ctx, V0, V1, REC_KIND, false);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) ^ 8, mask(V0));
        li(ctx, V0, reg(ctx, V0) == 0, mask(V0));
        PSX_GOTO(ctx, 0x8006EF70);
    }
    PSX_RESUME(0x8006EF70)
    PSX_BLOCK(ctx, 0x8006EF70, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Port status: the configuration status, mapped (2, 3 -> 1; 6 -> 4) while the port is not
// settled. Frame 24 with ra; v0 = the record after the lookup.

//@psx routine sdk_pad::port_status 0x8006EF78:0xC0
//@psx game 0x8006EF78 sdk_pad::port_status
//@psx game-resume 0x8006EF90 sdk_pad::port_status
//@psx game-resume 0x8006EFA8 sdk_pad::port_status
//@psx game-resume 0x8006EFB8 sdk_pad::port_status
//@psx game-resume 0x8006EFC8 sdk_pad::port_status
//@psx game-resume 0x8006EFE0 sdk_pad::port_status
//@psx game-resume 0x8006EFF0 sdk_pad::port_status
//@psx game-resume 0x8006EFF8 sdk_pad::port_status
//@psx game-resume 0x8006F000 sdk_pad::port_status
//@psx game-resume 0x8006F008 sdk_pad::port_status
//@psx game-resume 0x8006F014 sdk_pad::port_status
//@psx game-resume 0x8006F01C sdk_pad::port_status
//@psx game-resume 0x8006F024 sdk_pad::port_status
//@psx game-resume 0x8006F028 sdk_pad::port_status
void port_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORT_STATUS)
    // frame; jalr slot 5
    PSX_BLOCK(ctx, 0x8006EF78, 6) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16) || !load_global(ctx, V0, SLOT_PORT_RECORD))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006EF90);
    }
    // the word at +0x34, upper half: a pending or taken command -> map
    PSX_RESUME(0x8006EF90)
    PSX_BLOCK(ctx, 0x8006EF90, 6) {
        if (!lw(ctx, here(), V1, V0, REC_COMMANDS))
            PSX_LEAVE();
        steps(ctx, 2);
        li(ctx, V1, reg(ctx, V1) & 0xFFFF0000, mask(V1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006EFF0, 0x8006EFA8);
    }
    // own-address word == record -> receive byte test
    PSX_RESUME(0x8006EFA8)
    PSX_BLOCK(ctx, 0x8006EFA8, 4) {
        if (!lw(ctx, here(), V1, V0, REC_SELF))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8006EFC8, 0x8006EFB8);
    }
    // status flag set -> map
    PSX_RESUME(0x8006EFB8)
    PSX_BLOCK(ctx, 0x8006EFB8, 4) {
        lb(ctx, V1, V0, REC_STATUS_FLAG, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006EFF0, 0x8006EFC8);
    }
    // receive buffer byte 0 non-zero -> map
    PSX_RESUME(0x8006EFC8)
    PSX_BLOCK(ctx, 0x8006EFC8, 6) {
        if (!lw(ctx, here(), V1, V0, REC_RECEIVE))
            PSX_LEAVE();
        steps(ctx, 1);
        lb(ctx, V1, V1, 0, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006EFF0, 0x8006EFE0);
    }
    // settled: the status as stored
    PSX_RESUME(0x8006EFE0)
    PSX_BLOCK(ctx, 0x8006EFE0, 4) {
        lb(ctx, V0, V0, REC_CONFIG_STATUS, false);
        steps(ctx, 3);
        PSX_GOTO(ctx, 0x8006F028);
    }
    // lbu v1, status; li a0, 2
    PSX_RESUME(0x8006EFF0)
    PSX_BLOCK(ctx, 0x8006EFF0, 2) {
        lb(ctx, V1, V0, REC_CONFIG_STATUS, false);
        li(ctx, A0, 2);
        PSX_GOTO(ctx, 0x8006EFF8);
    }
    // beq v1, a0 -> 1; li a0, 3
    PSX_RESUME(0x8006EFF8)
    PSX_BLOCK(ctx, 0x8006EFF8, 2) {
        const bool two = reg(ctx, V1) == reg(ctx, A0);
        step(ctx, mask(V1, A0));
        li(ctx, A0, 3);
        PSX_BRANCH(ctx, two, 0x8006F024, 0x8006F000);
    }
    // beq v1, a0 -> 1; nop
    PSX_RESUME(0x8006F000)
    PSX_BLOCK(ctx, 0x8006F000, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A0), 0x8006F024, 0x8006F008);
    }
    // li a0, 6; bne v1, a0 -> unchanged; nop
    PSX_RESUME(0x8006F008)
    PSX_BLOCK(ctx, 0x8006F008, 3) {
        li(ctx, A0, 6);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x8006F01C, 0x8006F014);
    }
    // b return; li v0, 4
    PSX_RESUME(0x8006F014)
    PSX_BLOCK(ctx, 0x8006F014, 2) {
        steps(ctx, 1);
        li(ctx, V0, 4);
        PSX_GOTO(ctx, 0x8006F028);
    }
    // b return; move v0, v1
    PSX_RESUME(0x8006F01C)
    PSX_BLOCK(ctx, 0x8006F01C, 2) {
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1), mask(V0, V1));
        PSX_GOTO(ctx, 0x8006F028);
    }
    // li v0, 1
    PSX_RESUME(0x8006F024)
    PSX_BLOCK(ctx, 0x8006F024, 1) {
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8006F028);
    }
    // lw ra; nop; jr ra; addiu sp, 24
    PSX_RESUME(0x8006F028)
    PSX_BLOCK(ctx, 0x8006F028, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Item query: a1 = item (3, < 4, 1, 2; then 4, 100), a2 = index for item 4. s0 = a1, s1 = a2.

//@psx routine sdk_pad::item_query 0x8006F038:0xF8
//@psx game 0x8006F038 sdk_pad::item_query
//@psx game-resume 0x8006F05C sdk_pad::item_query
//@psx game-resume 0x8006F06C sdk_pad::item_query
//@psx game-resume 0x8006F074 sdk_pad::item_query
//@psx game-resume 0x8006F07C sdk_pad::item_query
//@psx game-resume 0x8006F084 sdk_pad::item_query
//@psx game-resume 0x8006F08C sdk_pad::item_query
//@psx game-resume 0x8006F098 sdk_pad::item_query
//@psx game-resume 0x8006F0A0 sdk_pad::item_query
//@psx game-resume 0x8006F0A8 sdk_pad::item_query
//@psx game-resume 0x8006F0B4 sdk_pad::item_query
//@psx game-resume 0x8006F0C0 sdk_pad::item_query
//@psx game-resume 0x8006F0CC sdk_pad::item_query
//@psx game-resume 0x8006F0D4 sdk_pad::item_query
//@psx game-resume 0x8006F0E0 sdk_pad::item_query
//@psx game-resume 0x8006F0F4 sdk_pad::item_query
//@psx game-resume 0x8006F10C sdk_pad::item_query
//@psx game-resume 0x8006F118 sdk_pad::item_query
//@psx game-resume 0x8006F11C sdk_pad::item_query
void item_query(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ITEM_QUERY)
    PSX_BLOCK(ctx, 0x8006F038, 9) {
        if (!lookup_prologue(ctx, reg(ctx, A1), reg(ctx, A2), 1))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F05C);
    }
    // li v1, 3; beq s0, v1 -> item 3; slti v1, s0, 4; nop
    PSX_RESUME(0x8006F05C)
    PSX_BLOCK(ctx, 0x8006F05C, 4) {
        const bool three = reg(ctx, S0) == 3;
        li(ctx, V1, 3);
        steps(ctx, 1);
        li(ctx, V1, signed_word(reg(ctx, S0)) < 4, mask(V1, S0));
        steps(ctx, 1);
        PSX_BRANCH(ctx, three, 0x8006F0D4, 0x8006F06C);
    }
    // beqz v1 -> 4 and above; li v1, 1
    PSX_RESUME(0x8006F06C)
    PSX_BLOCK(ctx, 0x8006F06C, 2) {
        const bool high = reg(ctx, V1) == 0;
        steps(ctx, 1);
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, high, 0x8006F08C, 0x8006F074);
    }
    // beq s0, v1 -> kind; li v1, 2
    PSX_RESUME(0x8006F074)
    PSX_BLOCK(ctx, 0x8006F074, 2) {
        const bool one = reg(ctx, S0) == reg(ctx, V1);
        steps(ctx, 1);
        li(ctx, V1, 2);
        PSX_BRANCH(ctx, one, 0x8006F0C0, 0x8006F07C);
    }
    // beq s0, v1 -> identifier; nop
    PSX_RESUME(0x8006F07C)
    PSX_BLOCK(ctx, 0x8006F07C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == reg(ctx, V1), 0x8006F0CC, 0x8006F084);
    }
    // b return; move v0, zero
    PSX_RESUME(0x8006F084)
    PSX_BLOCK(ctx, 0x8006F084, 2) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006F118);
    }
    // li v1, 4; bne s0, v1 -> item 100; nop
    PSX_RESUME(0x8006F08C)
    PSX_BLOCK(ctx, 0x8006F08C, 3) {
        li(ctx, V1, 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V1), 0x8006F0E0, 0x8006F098);
    }
    // bgez s1 -> index; nop
    PSX_RESUME(0x8006F098)
    PSX_BLOCK(ctx, 0x8006F098, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S1)) >= 0, 0x8006F0A8, 0x8006F0A0);
    }
    // b return; lbu v0, count(v0)
    PSX_RESUME(0x8006F0A0)
    PSX_BLOCK(ctx, 0x8006F0A0, 2) {
        steps(ctx, 1);
        lb(ctx, V0, V0, REC_ID_COUNT, false);
        PSX_GOTO(ctx, 0x8006F118);
    }
    // lbu v1, count(v0); nop; slt v1, s1, v1
    PSX_RESUME(0x8006F0A8)
    PSX_BLOCK(ctx, 0x8006F0A8, 3) {
        lb(ctx, V1, V0, REC_ID_COUNT, false);
        steps(ctx, 1);
        li(ctx, V1, signed_word(reg(ctx, S1)) < signed_word(reg(ctx, V1)), mask(V1, S1));
        PSX_GOTO(ctx, 0x8006F0B4);
    }
    // bnez v1 -> entry; nop; nop
    PSX_RESUME(0x8006F0B4)
    PSX_BLOCK(ctx, 0x8006F0B4, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8006F0F4, 0x8006F10C);
    }
    // lbu v0, kind(v0); b return; nop
    PSX_RESUME(0x8006F0C0)
    PSX_BLOCK(ctx, 0x8006F0C0, 3) {
        lb(ctx, V0, V0, REC_KIND, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F118);
    }
    // b return; lhu v0, identifier(v0)
    PSX_RESUME(0x8006F0CC)
    PSX_BLOCK(ctx, 0x8006F0CC, 2) {
        steps(ctx, 1);
        if (!lh(ctx, here(), V0, V0, REC_ID_CURRENT, false))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F118);
    }
    // lbu v0, index(v0); b return; nop
    PSX_RESUME(0x8006F0D4)
    PSX_BLOCK(ctx, 0x8006F0D4, 3) {
        lb(ctx, V0, V0, REC_ID_INDEX, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F118);
    }
    // li v1, 100; bne s0, v1 -> 0; nop; b return; lw v0, failures(v0)
    PSX_RESUME(0x8006F0E0)
    PSX_BLOCK(ctx, 0x8006F0E0, 5) {
        li(ctx, V1, 100);
        steps(ctx, 2);
        if (reg(ctx, S0) != reg(ctx, V1)) {
            steps(ctx, 2);
            PSX_GOTO(ctx, 0x8006F10C);
        }
        steps(ctx, 1);
        if (!lw(ctx, here(), V0, V0, REC_FAILURES))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006F118);
    }
    // v0 = identifier table entry s1
    PSX_RESUME(0x8006F0F4)
    PSX_BLOCK(ctx, 0x8006F0F4, 6) {
        if (!lw(ctx, here(), V1, V0, REC_ID_TABLE))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S1) << 1, mask(A0, S1));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A0), mask(V1, A0));
        if (!lh(ctx, here(), V0, V1, 0, false))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F118);
    }
    // b return; move v0, zero; nop
    PSX_RESUME(0x8006F10C)
    PSX_BLOCK(ctx, 0x8006F10C, 3) {
        steps(ctx, 1);
        li(ctx, V0, 0);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8006F118);
    }
    PSX_RESUME(0x8006F118)
    PSX_BLOCK(ctx, 0x8006F118, 1) {
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8006F11C);
    }
    PSX_RESUME(0x8006F11C)
    PSX_BLOCK(ctx, 0x8006F11C, 5) {
        if (!lookup_epilogue(ctx, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Actuator query: a1 < 0 -> count; a1 >= count -> 0; a2 - 1 >= 5 (unsigned) -> 0; else byte
// a2 - 1 of the entry through the game's jump table, whose targets are interior entries of this
// body. v1 = the entry across the jump.

//@psx alias sdk_pad::actuator_query 0x8006F130:0xD4
//@psx game 0x8006F130 sdk_pad::actuator_query
//@psx game-resume 0x8006F154 sdk_pad::actuator_query
//@psx game-resume 0x8006F15C sdk_pad::actuator_query
//@psx game-resume 0x8006F168 sdk_pad::actuator_query
//@psx game-resume 0x8006F17C sdk_pad::actuator_query
//@psx game-resume 0x8006F198 sdk_pad::actuator_query
//@psx game 0x8006F1B0 sdk_pad::actuator_query
//@psx game 0x8006F1BC sdk_pad::actuator_query
//@psx game 0x8006F1C8 sdk_pad::actuator_query
//@psx game 0x8006F1D4 sdk_pad::actuator_query
//@psx game 0x8006F1E0 sdk_pad::actuator_query
//@psx game-resume 0x8006F1EC sdk_pad::actuator_query
//@psx game 0x8006F1F0 sdk_pad::actuator_query
void actuator_query(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x8006F130)
    PSX_BLOCK(ctx, 0x8006F130, 9) {
        if (!lookup_prologue(ctx, reg(ctx, A1), reg(ctx, A2), 1))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F154);
    }
    // bgez s0 -> bound; nop
    PSX_RESUME(0x8006F154)
    PSX_BLOCK(ctx, 0x8006F154, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S0)) >= 0, 0x8006F168, 0x8006F15C);
    }
    // lbu v0, count(v0); b return; nop
    PSX_RESUME(0x8006F15C)
    PSX_BLOCK(ctx, 0x8006F15C, 3) {
        lb(ctx, V0, V0, REC_ACT_COUNT, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F1F0);
    }
    // lbu v1, count(v0); nop; slt v1, s0, v1; beqz v1 -> 0; nop
    PSX_RESUME(0x8006F168)
    PSX_BLOCK(ctx, 0x8006F168, 5) {
        lb(ctx, V1, V0, REC_ACT_COUNT, false);
        steps(ctx, 1);
        li(ctx, V1, signed_word(reg(ctx, S0)) < signed_word(reg(ctx, V1)), mask(V1, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006F1EC, 0x8006F17C);
    }
    // v1 = table + 5 * s0; a0 = s1 - 1; v0 = a0 < 5 (unsigned); beqz v0 -> 0; nop
    PSX_RESUME(0x8006F17C)
    PSX_BLOCK(ctx, 0x8006F17C, 7) {
        if (!lw(ctx, here(), V1, V0, REC_ACT_TABLE))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0) * 5, mask(A0, S0));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A0), mask(V1, A0));
        li(ctx, A0, reg(ctx, S1) - 1, mask(A0, S1));
        li(ctx, V0, reg(ctx, A0) < 5, mask(V0, A0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006F1EC, 0x8006F198);
    }
    // jump through the game's table
    PSX_RESUME(0x8006F198)
    PSX_BLOCK(ctx, 0x8006F198, 6) {
        lui(ctx, AT, ACTUATOR_JUMP_TABLE);
        li(ctx, A0, reg(ctx, A0) << 2, mask(A0));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, A0), mask(AT, A0));
        if (!lw(ctx, here(), V0, AT, lo(ACTUATOR_JUMP_TABLE)))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // lbu v0, n(v1); b return; nop
    PSX_ALIAS_ENTRY(0x8006F1B0)
    PSX_BLOCK(ctx, 0x8006F1B0, 3) {
        lb(ctx, V0, V1, 0, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F1F0);
    }
    PSX_ALIAS_ENTRY(0x8006F1BC)
    PSX_BLOCK(ctx, 0x8006F1BC, 3) {
        lb(ctx, V0, V1, 1, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F1F0);
    }
    PSX_ALIAS_ENTRY(0x8006F1C8)
    PSX_BLOCK(ctx, 0x8006F1C8, 3) {
        lb(ctx, V0, V1, 2, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F1F0);
    }
    PSX_ALIAS_ENTRY(0x8006F1D4)
    PSX_BLOCK(ctx, 0x8006F1D4, 3) {
        lb(ctx, V0, V1, 3, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F1F0);
    }
    PSX_ALIAS_ENTRY(0x8006F1E0)
    PSX_BLOCK(ctx, 0x8006F1E0, 3) {
        lb(ctx, V0, V1, 4, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F1F0);
    }
    // move v0, zero
    PSX_RESUME(0x8006F1EC)
    PSX_BLOCK(ctx, 0x8006F1EC, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006F1F0);
    }
    PSX_ALIAS_ENTRY(0x8006F1F0)
    PSX_BLOCK(ctx, 0x8006F1F0, 5) {
        if (!lookup_epilogue(ctx, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// Data-block query: a1 < 0 -> count; a1 >= count -> 0; a2 < 0 -> length; a2 >= length -> 0;
// else data byte a2 of block a1. v1 = the entry, then its data address.

//@psx routine sdk_pad::data_block_query 0x8006F204:0xA8
//@psx game 0x8006F204 sdk_pad::data_block_query
//@psx game-resume 0x8006F228 sdk_pad::data_block_query
//@psx game-resume 0x8006F230 sdk_pad::data_block_query
//@psx game-resume 0x8006F23C sdk_pad::data_block_query
//@psx game-resume 0x8006F250 sdk_pad::data_block_query
//@psx game-resume 0x8006F25C sdk_pad::data_block_query
//@psx game-resume 0x8006F268 sdk_pad::data_block_query
//@psx game-resume 0x8006F27C sdk_pad::data_block_query
//@psx game-resume 0x8006F294 sdk_pad::data_block_query
//@psx game-resume 0x8006F298 sdk_pad::data_block_query
void data_block_query(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DATA_BLOCK_QUERY)
    PSX_BLOCK(ctx, 0x8006F204, 9) {
        if (!lookup_prologue(ctx, reg(ctx, A1), reg(ctx, A2), 1))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F228);
    }
    PSX_RESUME(0x8006F228)
    PSX_BLOCK(ctx, 0x8006F228, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S0)) >= 0, 0x8006F23C, 0x8006F230);
    }
    PSX_RESUME(0x8006F230)
    PSX_BLOCK(ctx, 0x8006F230, 3) {
        lb(ctx, V0, V0, REC_BLOCK_COUNT, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F298);
    }
    PSX_RESUME(0x8006F23C)
    PSX_BLOCK(ctx, 0x8006F23C, 5) {
        lb(ctx, V1, V0, REC_BLOCK_COUNT, false);
        steps(ctx, 1);
        li(ctx, V1, signed_word(reg(ctx, S0)) < signed_word(reg(ctx, V1)), mask(V1, S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8006F294, 0x8006F250);
    }
    // lw v1, table(v0); sll a0, s0, 3; addu v1, a0
    PSX_RESUME(0x8006F250)
    PSX_BLOCK(ctx, 0x8006F250, 3) {
        if (!lw(ctx, here(), V1, V0, REC_BLOCK_TABLE))
            PSX_LEAVE();
        li(ctx, A0, reg(ctx, S0) << 3, mask(A0, S0));
        li(ctx, V1, reg(ctx, V1) + reg(ctx, A0), mask(V1, A0));
        PSX_GOTO(ctx, 0x8006F25C);
    }
    // lbu v0, 0(v1); bltz s1 -> return (the length); nop
    PSX_RESUME(0x8006F25C)
    PSX_BLOCK(ctx, 0x8006F25C, 3) {
        lb(ctx, V0, V1, 0, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S1)) < 0, 0x8006F298, 0x8006F268);
    }
    // slt a0, s1, v0; beqz a0 -> 0; nop
    PSX_RESUME(0x8006F268)
    PSX_BLOCK(ctx, 0x8006F268, 5) {
        li(ctx, A0, signed_word(reg(ctx, S1)) < signed_word(reg(ctx, V0)), mask(A0, S1, V0));
        steps(ctx, 4);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8006F294, 0x8006F27C);
    }
    // lw v1, 4(v1); nop; addu v1, s1; lbu v0, 0(v1); b return; nop
    PSX_RESUME(0x8006F27C)
    PSX_BLOCK(ctx, 0x8006F27C, 6) {
        if (!lw(ctx, here(), V1, V1, 4))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S1), mask(V1, S1));
        lb(ctx, V0, V1, 0, false);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006F298);
    }
    PSX_RESUME(0x8006F294)
    PSX_BLOCK(ctx, 0x8006F294, 1) {
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006F298);
    }
    PSX_RESUME(0x8006F298)
    PSX_BLOCK(ctx, 0x8006F298, 5) {
        if (!lookup_epilogue(ctx, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Per-port commands: the record through slot 5, then the configuration routine with a0 = the
// record and the caller's a1, a2 (masked to 8 bits for the mode request only).

//@psx routine sdk_pad::port_actuator_map 0x8006F2AC:0x38
//@psx game 0x8006F2AC sdk_pad::port_actuator_map
//@psx game-resume 0x8006F2C8 sdk_pad::port_actuator_map
//@psx game-resume 0x8006F2D4 sdk_pad::port_actuator_map
void port_actuator_map(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORT_ACTUATOR_MAP)
    // addiu sp, -24; sw s0, 16(sp); sw ra, 20(sp); lui v0; lw v0, slot 5(v0); jalr v0; move s0, a1
    PSX_BLOCK(ctx, 0x8006F2AC, 7) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), RA, SP, 20) ||
            !load_global(ctx, V0, SLOT_PORT_RECORD))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, A1), mask(S0, A1));
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F2C8);
    }
    // move a0, v0; jal; move a1, s0
    PSX_RESUME(0x8006F2C8)
    PSX_BLOCK(ctx, 0x8006F2C8, 3) {
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S0), mask(A1, S0));
        PSX_CALL(ctx, SET_ACTUATOR_MAP, 0x8006F2D4);
    }
    // lw ra, 20(sp); lw s0, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x8006F2D4)
    PSX_BLOCK(ctx, 0x8006F2D4, 4) {
        if (!lw(ctx, here(), RA, SP, 20) || !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 1);
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::port_mode_request 0x8006F2E4:0x48
//@psx game 0x8006F2E4 sdk_pad::port_mode_request
//@psx game-resume 0x8006F308 sdk_pad::port_mode_request
//@psx game-resume 0x8006F318 sdk_pad::port_mode_request
void port_mode_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORT_MODE_REQUEST)
    PSX_BLOCK(ctx, 0x8006F2E4, 9) {
        if (!lookup_prologue(ctx, reg(ctx, A1) & 0xFF, reg(ctx, A2) & 0xFF, 1))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F308);
    }
    PSX_RESUME(0x8006F308)
    PSX_BLOCK(ctx, 0x8006F308, 4) {
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        li(ctx, A1, reg(ctx, S0), mask(A1, S0));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S1), mask(A2, S1));
        PSX_CALL(ctx, MODE_REQUEST, 0x8006F318);
    }
    PSX_RESUME(0x8006F318)
    PSX_BLOCK(ctx, 0x8006F318, 5) {
        if (!lookup_epilogue(ctx, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine sdk_pad::port_actuator_values 0x8006F32C:0x50
//@psx game 0x8006F32C sdk_pad::port_actuator_values
//@psx game-resume 0x8006F350 sdk_pad::port_actuator_values
//@psx game-resume 0x8006F360 sdk_pad::port_actuator_values
void port_actuator_values(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PORT_ACTUATOR_VALUES)
    PSX_BLOCK(ctx, 0x8006F32C, 9) {
        if (!lookup_prologue(ctx, reg(ctx, A1), reg(ctx, A2), 1))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), 0x8006F350);
    }
    PSX_RESUME(0x8006F350)
    PSX_BLOCK(ctx, 0x8006F350, 4) {
        li(ctx, A0, reg(ctx, V0), mask(A0, V0));
        li(ctx, A1, reg(ctx, S0), mask(A1, S0));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S1), mask(A2, S1));
        PSX_CALL(ctx, SET_ACTUATOR_VALUES, 0x8006F360);
    }
    PSX_RESUME(0x8006F360)
    PSX_BLOCK(ctx, 0x8006F360, 7) {
        if (!lookup_epilogue(ctx, 2))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
