// The CD interrupt handler: reads the settled cause and up to 8 response bytes, acknowledges,
// keeps the status byte (and the lid-open count), and records the interrupt as a kind with its
// response. Its cases are reached through the game's jump table by cause; they and the common
// epilogue live in an alias body entered at the table's targets. v0: 0 nothing, 1 acknowledged
// with completion to come, 2 completion due, 4 ready due, 6 both due.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

// Frame (48 bytes): the cause byte at sp+16, the response buffer at sp+24..31, s0 (response
// bytes read) at sp+32, s1 (error bits of the status) at sp+36, ra at sp+40.
constexpr uint32_t HANDLER_FRAME = 48;
constexpr int16_t CAUSE_SLOT = 16, BUFFER = 24;

// The buffer copied to the area: lui a0; addiu a0; move v1, zero: 3 (then the copy loop).
constexpr uint32_t COPY_SETUP = 3;
inline void copy_setup(CPUState* ctx, uint32_t area)
{
    la(ctx, A0, area);
    steps(ctx, 1);
    set(ctx, V1, 0);
}

// One byte of the copy: addu t0, sp, v1; lbu t0, 24(t0); addu t1, a0, v1; sb t0, 0(t1);
// addiu v1, 1; slti t1, v1, 8; bnez t1; nop: 8. v1 = the next index, t1 = more to copy.
constexpr uint32_t COPY_STEP = 8;
inline void copy_step(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, T0, reg(ctx, SP) + reg(ctx, V1));
    lb(ctx, T0, T0, BUFFER, false);
    steps(ctx, 1);
    set(ctx, T1, reg(ctx, A0) + reg(ctx, V1));
    sb(ctx, here(), T0, T1, 0);
    steps(ctx, 4);
    set(ctx, V1, reg(ctx, V1) + 1);
    set(ctx, T1, static_cast<int32_t>(reg(ctx, V1)) < 8);
}

} // namespace

//@psx routine sdk_cd::interrupt_handler 0x8006395C:0x55C
//@psx game 0x8006395C sdk_cd::interrupt_handler
//@psx game-resume 0x80063998 sdk_cd::interrupt_handler
//@psx game-resume 0x800639A0 sdk_cd::interrupt_handler
//@psx game-resume 0x800639BC sdk_cd::interrupt_handler
//@psx game-resume 0x800639D8 sdk_cd::interrupt_handler
//@psx game-resume 0x800639DC sdk_cd::interrupt_handler
//@psx game-resume 0x800639F4 sdk_cd::interrupt_handler
//@psx game-resume 0x80063A18 sdk_cd::interrupt_handler
//@psx game-resume 0x80063A28 sdk_cd::interrupt_handler
//@psx game-resume 0x80063A40 sdk_cd::interrupt_handler
//@psx game-resume 0x80063A7C sdk_cd::interrupt_handler
//@psx game-resume 0x80063A9C sdk_cd::interrupt_handler
//@psx game-resume 0x80063AB0 sdk_cd::interrupt_handler
//@psx game-resume 0x80063AC0 sdk_cd::interrupt_handler
//@psx game-resume 0x80063AD4 sdk_cd::interrupt_handler
//@psx game-resume 0x80063AF0 sdk_cd::interrupt_handler
//@psx game-resume 0x80063B00 sdk_cd::interrupt_handler
//@psx game-resume 0x80063B10 sdk_cd::interrupt_handler
//@psx game-resume 0x80063B1C sdk_cd::interrupt_handler
//@psx game-resume 0x80063B2C sdk_cd::interrupt_handler
//@psx game-resume 0x80063B60 sdk_cd::interrupt_handler
//@psx game-resume 0x80063B74 sdk_cd::interrupt_handler
//@psx game-resume 0x80063B88 sdk_cd::interrupt_handler
//@psx game-resume 0x80063B94 sdk_cd::interrupt_handler
//@psx game-resume 0x80063BA4 sdk_cd::interrupt_handler
void interrupt_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, HANDLER)
    // Frame; index 1; the cause (0: nothing pending).
    PSX_BLOCK(ctx, 0x8006395C, 15) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - HANDLER_FRAME);
        CD_TRY(sw(ctx, here(), S1, SP, 36));
        CD_TRY(sw(ctx, here(), S0, SP, 32));
        CD_TRY(sw(ctx, here(), RA, SP, 40));
        li1(ctx, V0, 1);
        CD_TRY(cd_write(ctx, V0, REG0_WORD));
        CD_TRY(cd_read(ctx, V0, REG3_WORD));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & REG3_CAUSE);
        sb(ctx, here(), V0, SP, CAUSE_SLOT);
        steps(ctx, 2);
        set(ctx, S1, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800639A0, 0x80063998);
    }
    PSX_RESUME(0x80063998)
    PSX_BLOCK(ctx, 0x80063998, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_JUMP(ctx, HANDLER_EPILOGUE);
    }
    // The cause is taken when two consecutive reads agree.
    PSX_RESUME(0x800639A0)
    PSX_BLOCK(ctx, 0x800639A0, 7) {
        CD_TRY(cd_read(ctx, V0, REG3_WORD));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & REG3_CAUSE);
        lb(ctx, V1, SP, CAUSE_SLOT, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800639D8, 0x800639BC);
    }
    PSX_RESUME(0x800639BC)
    PSX_BLOCK(ctx, 0x800639BC, 7) {
        CD_TRY(cd_read(ctx, V0, REG3_WORD));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & REG3_CAUSE);
        sb(ctx, here(), V0, SP, CAUSE_SLOT);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800639A0);
    }
    // The response: at most 8 bytes while bit 0x20 of register 0 is set.
    PSX_RESUME(0x800639D8)
    PSX_BLOCK(ctx, 0x800639D8, 1) {
        steps(ctx, 1);
        set(ctx, S0, 0);
        PSX_GOTO(ctx, 0x800639DC);
    }
    PSX_RESUME(0x800639DC)
    PSX_BLOCK(ctx, 0x800639DC, 6) {
        CD_TRY(cd_read(ctx, V0, REG0_WORD));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & REG0_RESPONSE_WAITING);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063A18, 0x800639F4);
    }
    PSX_RESUME(0x800639F4)
    PSX_BLOCK(ctx, 0x800639F4, 9) {
        CD_TRY(cd_read(ctx, V0, REG1_WORD));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, SP) + reg(ctx, S0));
        sb(ctx, here(), V0, V1, BUFFER);
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, S0) + 1);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < 8);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800639DC, 0x80063A18);
    }
    // The rest of the 8 bytes zeroed.
    PSX_RESUME(0x80063A18)
    PSX_BLOCK(ctx, 0x80063A18, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, S0));
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < 8);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063A40, 0x80063A28);
    }
    PSX_RESUME(0x80063A28)
    PSX_BLOCK(ctx, 0x80063A28, 6) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, SP) + reg(ctx, V1));
        sb(ctx, here(), ZERO, V0, BUFFER);
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, V1) + 1);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < 8);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80063A28, 0x80063A40);
    }
    // Acknowledge; the status update unless an acknowledge of a command without status.
    PSX_RESUME(0x80063A40)
    PSX_BLOCK(ctx, 0x80063A40, 15) {
        li1(ctx, V0, 1);
        CD_TRY(cd_write(ctx, V0, REG0_WORD));
        li1(ctx, V0, 7);
        CD_TRY(cd_write(ctx, V0, REG3_WORD));
        CD_TRY(cd_write(ctx, V0, REG2_WORD));
        lb(ctx, V0, SP, CAUSE_SLOT, false);
        li1(ctx, V1, 3);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80063A9C, 0x80063A7C);
    }
    PSX_RESUME(0x80063A7C)
    PSX_BLOCK(ctx, 0x80063A7C, 8) {
        load_byte(ctx, V0, LAST_COMMAND);
        CD_TRY(table_word(ctx, V0, STATUS_FLAGS, V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063AF0, 0x80063A9C);
    }
    PSX_RESUME(0x80063A9C)
    PSX_BLOCK(ctx, 0x80063A9C, 5) {
        CD_TRY(load_word(ctx, V0, LAST_STATUS));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80063AD4, 0x80063AB0);
    }
    PSX_RESUME(0x80063AB0)
    PSX_BLOCK(ctx, 0x80063AB0, 4) {
        lb(ctx, V0, SP, BUFFER, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063AD4, 0x80063AC0);
    }
    PSX_RESUME(0x80063AC0)
    PSX_BLOCK(ctx, 0x80063AC0, 5) {
        CD_TRY(load_word(ctx, V0, LID_OPEN_COUNT));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + 1);
        CD_TRY(store_word(ctx, V0, LID_OPEN_COUNT));
        PSX_GOTO(ctx, 0x80063AD4);
    }
    PSX_RESUME(0x80063AD4)
    PSX_BLOCK(ctx, 0x80063AD4, 7) {
        lb(ctx, V0, SP, BUFFER, false);
        lb(ctx, V1, SP, BUFFER + 1, false);
        CD_TRY(store_word(ctx, V0, LAST_STATUS));
        CD_TRY(store_word(ctx, V1, LAST_STATUS_2));
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, V0) & STATUS_ERROR_BITS);
        PSX_GOTO(ctx, 0x80063AF0);
    }
    // Error trace for cause 5.
    PSX_RESUME(0x80063AF0)
    PSX_BLOCK(ctx, 0x80063AF0, 4) {
        lb(ctx, V0, SP, CAUSE_SLOT, false);
        li1(ctx, V1, 5);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80063B60, 0x80063B00);
    }
    PSX_RESUME(0x80063B00)
    PSX_BLOCK(ctx, 0x80063B00, 4) {
        CD_TRY(load_word(ctx, V0, TRACE_LEVEL));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x80063B1C, 0x80063B10);
    }
    PSX_RESUME(0x80063B10)
    PSX_BLOCK(ctx, 0x80063B10, 3) {
        steps(ctx, 3);
        set(ctx, A0, ERROR_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80063B1C);
    }
    PSX_RESUME(0x80063B1C)
    PSX_BLOCK(ctx, 0x80063B1C, 4) {
        CD_TRY(load_word(ctx, V0, TRACE_LEVEL));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x80063B60, 0x80063B2C);
    }
    PSX_RESUME(0x80063B2C)
    PSX_BLOCK(ctx, 0x80063B2C, 13) {
        load_byte(ctx, V0, LAST_COMMAND);
        CD_TRY(table_word(ctx, A1, COMMAND_NAMES, V0));
        CD_TRY(load_word(ctx, A2, LAST_STATUS));
        CD_TRY(load_word(ctx, A3, LAST_STATUS_2));
        steps(ctx, 3);
        set(ctx, A0, ERROR_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80063B60);
    }
    // Dispatch by cause through the game's jump table; causes 0, 6 and 7 take the default.
    PSX_RESUME(0x80063B60)
    PSX_BLOCK(ctx, 0x80063B60, 5) {
        lb(ctx, V0, SP, CAUSE_SLOT, false);
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, V0) - 1);
        set(ctx, V0, reg(ctx, V1) < 5);
        set(ctx, V1, reg(ctx, V1) << 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80063B88, 0x80063B74);
    }
    PSX_RESUME(0x80063B74)
    PSX_BLOCK(ctx, 0x80063B74, 5) {
        steps(ctx, 2);
        set(ctx, AT, hi_part(CAUSE_JUMP_TABLE) + reg(ctx, V1));
        CD_TRY(lw(ctx, here(), V0, AT, lo_part(CAUSE_JUMP_TABLE)));
        steps(ctx, 2);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0x80063B88)
    PSX_BLOCK(ctx, 0x80063B88, 3) {
        steps(ctx, 3);
        set(ctx, A0, UNEXPECTED_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80063B94);
    }
    PSX_RESUME(0x80063B94)
    PSX_BLOCK(ctx, 0x80063B94, 4) {
        lb(ctx, A1, SP, CAUSE_SLOT, false);
        steps(ctx, 3);
        set(ctx, A0, UNEXPECTED_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80063BA4);
    }
    PSX_RESUME(0x80063BA4)
    PSX_BLOCK(ctx, 0x80063BA4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_JUMP(ctx, HANDLER_EPILOGUE);
    }
    PSX_ROUTINE_END(ctx)
}

// The five cases and the epilogue, on the handler's frame and its s0/s1. Each stores its kind
// byte, then copies the response buffer to the kind's area.
//@psx alias sdk_cd::handler_cases 0x80063BB8:0x300
//@psx game 0x80063BB8 sdk_cd::handler_cases
//@psx game-resume 0x80063BC4 sdk_cd::handler_cases
//@psx game-resume 0x80063BE8 sdk_cd::handler_cases
//@psx game-resume 0x80063BEC sdk_cd::handler_cases
//@psx game-resume 0x80063C00 sdk_cd::handler_cases
//@psx game-resume 0x80063C20 sdk_cd::handler_cases
//@psx game-resume 0x80063C2C sdk_cd::handler_cases
//@psx game-resume 0x80063C34 sdk_cd::handler_cases
//@psx game 0x80063CB8 sdk_cd::handler_cases
//@psx game-resume 0x80063CC4 sdk_cd::handler_cases
//@psx game-resume 0x80063CC8 sdk_cd::handler_cases
//@psx game-resume 0x80063CDC sdk_cd::handler_cases
//@psx game-resume 0x80063CFC sdk_cd::handler_cases
//@psx game 0x80063D04 sdk_cd::handler_cases
//@psx game-resume 0x80063D10 sdk_cd::handler_cases
//@psx game-resume 0x80063D18 sdk_cd::handler_cases
//@psx game-resume 0x80063D1C sdk_cd::handler_cases
//@psx game-resume 0x80063D28 sdk_cd::handler_cases
//@psx game-resume 0x80063D2C sdk_cd::handler_cases
//@psx game-resume 0x80063D40 sdk_cd::handler_cases
//@psx game-resume 0x80063D60 sdk_cd::handler_cases
//@psx game 0x80063D84 sdk_cd::handler_cases
//@psx game-resume 0x80063D9C sdk_cd::handler_cases
//@psx game-resume 0x80063DBC sdk_cd::handler_cases
//@psx game-resume 0x80063DD0 sdk_cd::handler_cases
//@psx game-resume 0x80063DF0 sdk_cd::handler_cases
//@psx game 0x80063E04 sdk_cd::handler_cases
//@psx game-resume 0x80063E24 sdk_cd::handler_cases
//@psx game-resume 0x80063E44 sdk_cd::handler_cases
//@psx game-resume 0x80063E50 sdk_cd::handler_cases
//@psx game-resume 0x80063E70 sdk_cd::handler_cases
//@psx game-resume 0x80063EA4 sdk_cd::handler_cases
void handler_cases(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // Cause 3, acknowledge: 5 with error bits; else 3 when the command has a second response
    // to come (result 1), else 2 (result 2).
    PSX_ALIAS_ENTRY(0x80063BB8)
    PSX_BLOCK(ctx, 0x80063BB8, 3) {
        li1(ctx, V0, KIND_ERROR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x80063BEC, 0x80063BC4);
    }
    PSX_RESUME(0x80063BC4)
    PSX_BLOCK(ctx, 0x80063BC4, 9) {
        load_byte(ctx, V1, LAST_COMMAND);
        CD_TRY(table_word(ctx, V1, SECOND_RESPONSE_FLAGS, V1));
        li1(ctx, V0, KIND_COMPLETE);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80063BEC, 0x80063BE8);
    }
    PSX_RESUME(0x80063BE8)
    PSX_BLOCK(ctx, 0x80063BE8, 1) {
        li1(ctx, V0, KIND_ACKNOWLEDGED);
        PSX_GOTO(ctx, 0x80063BEC);
    }
    PSX_RESUME(0x80063BEC)
    PSX_BLOCK(ctx, 0x80063BEC, 2 + COPY_SETUP) {
        store_byte(ctx, V0, COMPLETION_KIND);
        copy_setup(ctx, COMPLETION_RESPONSE);
        PSX_GOTO(ctx, 0x80063C00);
    }
    PSX_RESUME(0x80063C00)
    PSX_BLOCK(ctx, 0x80063C00, COPY_STEP) {
        copy_step(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80063C00, 0x80063C20);
    }
    PSX_RESUME(0x80063C20)
    PSX_BLOCK(ctx, 0x80063C20, 3) {
        li1(ctx, V1, KIND_ACKNOWLEDGED);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80063C34, 0x80063C2C);
    }
    PSX_RESUME(0x80063C2C)
    PSX_BLOCK(ctx, 0x80063C2C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 2);
        PSX_GOTO(ctx, 0x80063EA4);
    }
    PSX_RESUME(0x80063C34)
    PSX_BLOCK(ctx, 0x80063C34, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80063EA4);
    }
    // Cause 2, complete: 5 with error bits, else 2.
    PSX_ALIAS_ENTRY(0x80063CB8)
    PSX_BLOCK(ctx, 0x80063CB8, 3) {
        li1(ctx, V0, KIND_ERROR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x80063CC8, 0x80063CC4);
    }
    PSX_RESUME(0x80063CC4)
    PSX_BLOCK(ctx, 0x80063CC4, 1) {
        li1(ctx, V0, KIND_COMPLETE);
        PSX_GOTO(ctx, 0x80063CC8);
    }
    PSX_RESUME(0x80063CC8)
    PSX_BLOCK(ctx, 0x80063CC8, 2 + COPY_SETUP) {
        store_byte(ctx, V0, COMPLETION_KIND);
        copy_setup(ctx, COMPLETION_RESPONSE);
        PSX_GOTO(ctx, 0x80063CDC);
    }
    PSX_RESUME(0x80063CDC)
    PSX_BLOCK(ctx, 0x80063CDC, COPY_STEP) {
        copy_step(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80063CDC, 0x80063CFC);
    }
    PSX_RESUME(0x80063CFC)
    PSX_BLOCK(ctx, 0x80063CFC, 2) {
        steps(ctx, 2);
        set(ctx, V0, 2);
        PSX_GOTO(ctx, 0x80063EA4);
    }
    // Cause 1, data ready: a single response byte clears the error bits; 5 with error bits,
    // else 1; then index 0 and the request register 0.
    PSX_ALIAS_ENTRY(0x80063D04)
    PSX_BLOCK(ctx, 0x80063D04, 3) {
        li1(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x80063D1C, 0x80063D10);
    }
    PSX_RESUME(0x80063D10)
    PSX_BLOCK(ctx, 0x80063D10, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x80063D1C, 0x80063D18);
    }
    PSX_RESUME(0x80063D18)
    PSX_BLOCK(ctx, 0x80063D18, 1) {
        steps(ctx, 1);
        set(ctx, S1, 0);
        PSX_GOTO(ctx, 0x80063D1C);
    }
    PSX_RESUME(0x80063D1C)
    PSX_BLOCK(ctx, 0x80063D1C, 3) {
        li1(ctx, V0, KIND_ERROR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0x80063D2C, 0x80063D28);
    }
    PSX_RESUME(0x80063D28)
    PSX_BLOCK(ctx, 0x80063D28, 1) {
        li1(ctx, V0, KIND_DATA_READY);
        PSX_GOTO(ctx, 0x80063D2C);
    }
    PSX_RESUME(0x80063D2C)
    PSX_BLOCK(ctx, 0x80063D2C, 2 + COPY_SETUP) {
        store_byte(ctx, V0, READY_KIND);
        copy_setup(ctx, READY_RESPONSE);
        PSX_GOTO(ctx, 0x80063D40);
    }
    PSX_RESUME(0x80063D40)
    PSX_BLOCK(ctx, 0x80063D40, COPY_STEP) {
        copy_step(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80063D40, 0x80063D60);
    }
    PSX_RESUME(0x80063D60)
    PSX_BLOCK(ctx, 0x80063D60, 8) {
        CD_TRY(cd_write(ctx, ZERO, REG0_WORD));
        CD_TRY(cd_write(ctx, ZERO, REG3_WORD));
        steps(ctx, 2);
        set(ctx, V0, 4);
        PSX_GOTO(ctx, 0x80063EA4);
    }
    // Cause 4, data end: both the data-end and the ready kind 4, the same bytes in both areas.
    PSX_ALIAS_ENTRY(0x80063D84)
    PSX_BLOCK(ctx, 0x80063D84, 3 + COPY_SETUP) {
        li1(ctx, V0, KIND_DATA_END);
        store_byte(ctx, V0, DATA_END_KIND);
        copy_setup(ctx, DATA_END_RESPONSE);
        PSX_GOTO(ctx, 0x80063D9C);
    }
    PSX_RESUME(0x80063D9C)
    PSX_BLOCK(ctx, 0x80063D9C, COPY_STEP) {
        copy_step(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80063D9C, 0x80063DBC);
    }
    PSX_RESUME(0x80063DBC)
    PSX_BLOCK(ctx, 0x80063DBC, 2 + COPY_SETUP) {
        store_byte(ctx, V0, READY_KIND);
        copy_setup(ctx, READY_RESPONSE);
        PSX_GOTO(ctx, 0x80063DD0);
    }
    PSX_RESUME(0x80063DD0)
    PSX_BLOCK(ctx, 0x80063DD0, COPY_STEP) {
        copy_step(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80063DD0, 0x80063DF0);
    }
    PSX_RESUME(0x80063DF0)
    PSX_BLOCK(ctx, 0x80063DF0, 2) {
        steps(ctx, 2);
        set(ctx, V0, 4);
        PSX_GOTO(ctx, 0x80063EA4);
    }
    // Cause 5, error: both kinds 5, both callbacks due.
    PSX_ALIAS_ENTRY(0x80063E04)
    PSX_BLOCK(ctx, 0x80063E04, 5 + COPY_SETUP) {
        li1(ctx, V0, KIND_ERROR);
        store_byte(ctx, V0, READY_KIND);
        store_byte(ctx, V0, COMPLETION_KIND);
        copy_setup(ctx, COMPLETION_RESPONSE);
        PSX_GOTO(ctx, 0x80063E24);
    }
    PSX_RESUME(0x80063E24)
    PSX_BLOCK(ctx, 0x80063E24, COPY_STEP) {
        copy_step(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80063E24, 0x80063E44);
    }
    PSX_RESUME(0x80063E44)
    PSX_BLOCK(ctx, 0x80063E44, COPY_SETUP) {
        copy_setup(ctx, READY_RESPONSE);
        PSX_GOTO(ctx, 0x80063E50);
    }
    PSX_RESUME(0x80063E50)
    PSX_BLOCK(ctx, 0x80063E50, COPY_STEP) {
        copy_step(ctx);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80063E50, 0x80063E70);
    }
    PSX_RESUME(0x80063E70)
    PSX_BLOCK(ctx, 0x80063E70, 2) {
        steps(ctx, 2);
        set(ctx, V0, 6);
        PSX_GOTO(ctx, 0x80063EA4);
    }
    // Epilogue of the handler.
    PSX_RESUME(0x80063EA4)
    PSX_BLOCK(ctx, 0x80063EA4, 5) {
        CD_TRY(lw(ctx, here(), RA, SP, 40));
        CD_TRY(lw(ctx, here(), S1, SP, 36));
        CD_TRY(lw(ctx, here(), S0, SP, 32));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + HANDLER_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace sdk_cd
