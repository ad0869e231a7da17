// Executable loading: the 2048-byte header read into the header buffer and its record words
// copied out, load by name (header, then the text image, then the cache flush), the run
// routine that starts a record and comes back when the program returns, and load-and-run.
// File access goes through the B0 vector: 0x32 open, 0x34 read, 0x36 close.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t READ_HEADER = 0xBFC06324, LOAD_BY_NAME = 0xBFC063E4, RUN_EXECUTABLE = 0xBFC06634;
constexpr uint32_t HEADER_RECORD_WORDS = 0x85A8; // header offset 0x10
constexpr uint32_t RECORD_BYTES = 60;
constexpr uint32_t OPEN_READ = 1;
// ExecutableRecord offsets.
constexpr int16_t R_ENTRY = 0, R_GP = 4, R_TEXT = 8, R_TEXT_SIZE = 12, R_BSS = 24, R_BSS_SIZE = 28,
                  R_STACK = 32, R_STACK_SIZE = 36, R_SP = 40, R_FP = 44, R_GP_SAVED = 48, R_RA = 52,
                  R_S0 = 56;

// Load-and-run: its record, the two words that keep the previous load's stack fields, its
// messages, and the 36-byte working copy of the name at sp+16 of its 64-byte frame.
constexpr uint32_t LAR_RECORD = 0x8558;
constexpr int16_t LAR_SAVED_STACK = -4, LAR_SAVED_STACK_SIZE = -8; // 0x8554, 0x8550
constexpr uint32_t LAR_FAILED = 0xBFC09A3C, LAR_RETRY = 0xBFC09A4C, LAR_GIVE_UP = 0xBFC09A68;
constexpr int16_t LAR_NAME = 16;
constexpr uint32_t LAR_NAME_BYTES = 36;
constexpr uint32_t CHAR_COLON = 0x3A, CHAR_SEMICOLON = 0x3B, CHAR_ONE = 0x31;
constexpr uint32_t LOWER_A = 0x61, LETTERS = 26, CASE_BIT = 0x20;
constexpr uint32_t SYS_INTERRUPTS_ON = 2;

} // namespace

// Read the header from descriptor a0 into record a1 (kept at sp+28): 2048 bytes to the header
// buffer; fewer (signed, so errors too) give 0 with the record untouched.
//@psx routine ZozoDIRA_func_1FC06324
//@psx bios 0x1FC06324 ZozoDIRA_func_1FC06324
//@psx cont ZozoDIRA_func_1FC06324 0x1FC06324 0xBFC06344
//@psx cont ZozoDIRA_func_1FC06324 0x1FC06324 0xBFC06350
//@psx cont ZozoDIRA_func_1FC06324 0x1FC06324 0xBFC06360
//@psx cont ZozoDIRA_func_1FC06324 0x1FC06324 0xBFC06368
//@psx cont ZozoDIRA_func_1FC06324 0x1FC06324 0xBFC0636C
void ZozoDIRA_func_1FC06324(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06324)
    PSX_BLOCK(ctx, 0xBFC06324, 8) {
        SU_STEPS(6);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC06328, RA, SP, 16);
        SU_SW(0xBFC0632C, A1, SP, 28);
        set(ctx, A1, TEXT_BUFFER);
        set(ctx, A2, TEXT_BUFFER_SIZE);
        set(ctx, T1, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06344);
    }
    PSX_RESUME(0xBFC06344)
    PSX_BLOCK(ctx, 0xBFC06344, 3) {
        SU_STEPS(3);
        bool short_read = sreg(ctx, V0) < static_cast<int32_t>(TEXT_BUFFER_SIZE);
        set(ctx, V0, short_read ? 1 : 0);
        PSX_BRANCH(ctx, short_read, 0xBFC06368, 0xBFC06350);
    }
    PSX_RESUME(0xBFC06350)
    PSX_BLOCK(ctx, 0xBFC06350, 4) {
        SU_STEPS(3);
        SU_LW(0xBFC06350, A0, SP, 28);
        set(ctx, A1, HEADER_RECORD_WORDS);
        set(ctx, A2, RECORD_BYTES);
        PSX_CALL(ctx, MEM_COPY, 0xBFC06360);
    }
    PSX_RESUME(0xBFC06360)
    PSX_BLOCK(ctx, 0xBFC06360, 2) {
        SU_STEPS(2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC0636C);
    }
    PSX_RESUME(0xBFC06368)
    PSX_BLOCK(ctx, 0xBFC06368, 1) {
        SU_STEPS(1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0636C)
    PSX_BLOCK(ctx, 0xBFC0636C, 3) {
        SU_STEPS(2);
        SU_LW(0xBFC0636C, RA, SP, 16);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read the header by name (a0 name, a1 record): open, header, close whatever the header gave.
//@psx routine ZozoDIRA_func_1FC0637C
//@psx bios 0x1FC0637C ZozoDIRA_func_1FC0637C
//@psx cont ZozoDIRA_func_1FC0637C 0x1FC0637C 0xBFC0639C
//@psx cont ZozoDIRA_func_1FC0637C 0x1FC0637C 0xBFC063A4
//@psx cont ZozoDIRA_func_1FC0637C 0x1FC0637C 0xBFC063B0
//@psx cont ZozoDIRA_func_1FC0637C 0x1FC0637C 0xBFC063C4
//@psx cont ZozoDIRA_func_1FC0637C 0x1FC0637C 0xBFC063CC
//@psx cont ZozoDIRA_func_1FC0637C 0x1FC0637C 0xBFC063D0
void ZozoDIRA_func_1FC0637C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0637C)
    PSX_BLOCK(ctx, 0xBFC0637C, 8) {
        SU_STEPS(5);
        set(ctx, SP, reg(ctx, SP) - 32);
        SU_SW(0xBFC06380, RA, SP, 24);
        SU_SW(0xBFC06384, S0, SP, 16);
        SU_SW(0xBFC06388, S1, SP, 20);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, T1, B0_OPEN);
        set(ctx, A1, OPEN_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC0639C);
    }
    PSX_RESUME(0xBFC0639C)
    PSX_BLOCK(ctx, 0xBFC0639C, 2) {
        SU_STEPS(2);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0xBFC063CC, 0xBFC063A4);
    }
    PSX_RESUME(0xBFC063A4)
    PSX_BLOCK(ctx, 0xBFC063A4, 3) {
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, READ_HEADER, 0xBFC063B0);
    }
    PSX_RESUME(0xBFC063B0)
    PSX_BLOCK(ctx, 0xBFC063B0, 5) {
        SU_STEPS(5);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, S1, reg(ctx, V0));
        set(ctx, T1, B0_CLOSE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC063C4);
    }
    PSX_RESUME(0xBFC063C4)
    PSX_BLOCK(ctx, 0xBFC063C4, 2) {
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC063D0);
    }
    PSX_RESUME(0xBFC063CC)
    PSX_BLOCK(ctx, 0xBFC063CC, 1) {
        SU_STEPS(1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC063D0)
    PSX_BLOCK(ctx, 0xBFC063D0, 5) {
        SU_STEPS(2);
        SU_LW(0xBFC063D0, RA, SP, 24);
        SU_LW(0xBFC063D4, S1, SP, 20);
        SU_LW(0xBFC063D8, S0, SP, 16);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Load by name (a0 name, a1 record; s0 descriptor, s1 record): the text read's result is not
// checked, so a short or failed text read still counts as loaded.
//@psx routine ZozoDIRA_func_1FC063E4
//@psx bios 0x1FC063E4 ZozoDIRA_func_1FC063E4
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06404
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC0640C
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06418
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06420
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06438
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06448
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06450
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06458
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC06468
//@psx cont ZozoDIRA_func_1FC063E4 0x1FC063E4 0xBFC0646C
void ZozoDIRA_func_1FC063E4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC063E4)
    PSX_BLOCK(ctx, 0xBFC063E4, 8) {
        SU_STEPS(5);
        set(ctx, SP, reg(ctx, SP) - 32);
        SU_SW(0xBFC063E8, RA, SP, 24);
        SU_SW(0xBFC063EC, S0, SP, 16);
        SU_SW(0xBFC063F0, S1, SP, 20);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, T1, B0_OPEN);
        set(ctx, A1, OPEN_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06404);
    }
    PSX_RESUME(0xBFC06404)
    PSX_BLOCK(ctx, 0xBFC06404, 2) {
        SU_STEPS(2);
        set(ctx, S0, reg(ctx, V0));
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0xBFC06468, 0xBFC0640C);
    }
    PSX_RESUME(0xBFC0640C)
    PSX_BLOCK(ctx, 0xBFC0640C, 3) {
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, READ_HEADER, 0xBFC06418);
    }
    PSX_RESUME(0xBFC06418)
    PSX_BLOCK(ctx, 0xBFC06418, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06458, 0xBFC06420);
    }
    PSX_RESUME(0xBFC06420)
    PSX_BLOCK(ctx, 0xBFC06420, 6) {
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, S0));
        SU_LW(0xBFC06424, A1, S1, R_TEXT);
        SU_LW(0xBFC06428, A2, S1, R_TEXT_SIZE);
        set(ctx, T1, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06438);
    }
    PSX_RESUME(0xBFC06438)
    PSX_BLOCK(ctx, 0xBFC06438, 4) {
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, T1, B0_CLOSE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06448);
    }
    PSX_RESUME(0xBFC06448)
    PSX_BLOCK(ctx, 0xBFC06448, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, ICACHE_FLUSH, 0xBFC06450);
    }
    PSX_RESUME(0xBFC06450)
    PSX_BLOCK(ctx, 0xBFC06450, 2) {
        SU_STEPS(2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC0646C);
    }
    PSX_RESUME(0xBFC06458)
    PSX_BLOCK(ctx, 0xBFC06458, 4) {
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, T1, B0_CLOSE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06468);
    }
    PSX_RESUME(0xBFC06468)
    PSX_BLOCK(ctx, 0xBFC06468, 1) {
        SU_STEPS(1);
        set(ctx, V0, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0646C)
    PSX_BLOCK(ctx, 0xBFC0646C, 5) {
        SU_STEPS(2);
        SU_LW(0xBFC0646C, RA, SP, 24);
        SU_LW(0xBFC06470, S1, SP, 20);
        SU_LW(0xBFC06474, S0, SP, 16);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Load and run (a0 name, a1 stack base, a2 stack size; kept in s0, s1): the name is copied to
// sp+16, upper-cased from the first ':' on (t2 = ':' seen, t3 = bytes copied), ";1" appended
// unless a ';' stands anywhere; the stack fields of the previous load are kept at 0x8554/0x8550;
// then load, run, and whatever happens the retry with the name at address 0 and the endless
// loop. A name whose copy would not fit the 36 bytes (t4 = 1) is not copied on past them: it
// takes the failed-load path, as the ROM's unchecked copy would run into the saved registers.
//@psx routine ZozoDIRA_func_1FC0648C
//@psx bios 0x1FC0648C ZozoDIRA_func_1FC0648C
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064B4
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064C0
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064CC
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064D0
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064D8
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064E4
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064E8
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC064FC
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06504
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06514
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC0651C
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06528
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06540
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06548
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC0655C
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06564
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC0656C
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06578
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06580
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06598
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC065A0
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC065AC
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC065BC
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC065C4
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC065D0
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC065D8
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC065F8
//@psx cont ZozoDIRA_func_1FC0648C 0x1FC0648C 0xBFC06604
void ZozoDIRA_func_1FC0648C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0648C)
    PSX_BLOCK(ctx, 0xBFC0648C, 10) {
        SU_STEPS(7);
        set(ctx, SP, reg(ctx, SP) - 64);
        SU_SW(0xBFC06490, RA, SP, 60);
        SU_SW(0xBFC06494, S0, SP, 52);
        SU_SW(0xBFC06498, S1, SP, 56);
        set(ctx, S0, reg(ctx, A1));
        set(ctx, S1, reg(ctx, A2));
        set(ctx, V1, reg(ctx, SP) + LAR_NAME);
        set(ctx, T2, 0);
        set(ctx, T3, 0);
        set(ctx, T4, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC064B4)
    PSX_BLOCK(ctx, 0xBFC064B4, 3) {
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, T3) - LAR_NAME_BYTES);
        lb(ctx, T0, A0, 0, true);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC06540, 0xBFC064C0);
    }
    PSX_RESUME(0xBFC064C0)
    PSX_BLOCK(ctx, 0xBFC064C0, 3) {
        SU_STEPS(3);
        set(ctx, V0, CHAR_COLON);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, V0), 0xBFC064D0, 0xBFC064CC);
    }
    PSX_RESUME(0xBFC064CC)
    PSX_BLOCK(ctx, 0xBFC064CC, 1) {
        SU_STEPS(1);
        set(ctx, T2, 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC064D0)
    PSX_BLOCK(ctx, 0xBFC064D0, 2) {
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, T0) - LOWER_A);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0xBFC064E8, 0xBFC064D8);
    }
    PSX_RESUME(0xBFC064D8)
    PSX_BLOCK(ctx, 0xBFC064D8, 3) {
        SU_STEPS(3);
        set(ctx, V0, reg(ctx, V0) < LETTERS ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC064E8, 0xBFC064E4);
    }
    PSX_RESUME(0xBFC064E4)
    PSX_BLOCK(ctx, 0xBFC064E4, 1) {
        SU_STEPS(1);
        set(ctx, T0, reg(ctx, T0) & ~CASE_BIT);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC064E8)
    PSX_BLOCK(ctx, 0xBFC064E8, 5) {
        SU_STEPS(4);
        sb(ctx, 0xBFC064E8, T0, V1, 0);
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, V1, reg(ctx, V1) + 1);
        set(ctx, T3, reg(ctx, T3) + 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC064B4, 0xBFC064FC);
    }
    PSX_RESUME(0xBFC064FC)
    PSX_BLOCK(ctx, 0xBFC064FC, 2) {
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, SP) + LAR_NAME);
        set(ctx, T0, CHAR_SEMICOLON);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06504)
    PSX_BLOCK(ctx, 0xBFC06504, 4) {
        SU_STEPS(3);
        lb(ctx, A3, V0, 0, true);
        set(ctx, V0, reg(ctx, V0) + 1);
        PSX_BRANCH(ctx, reg(ctx, A3) == reg(ctx, T0), 0xBFC06548, 0xBFC06514);
    }
    PSX_RESUME(0xBFC06514)
    PSX_BLOCK(ctx, 0xBFC06514, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, A3) != 0, 0xBFC06504, 0xBFC0651C);
    }
    PSX_RESUME(0xBFC0651C)
    PSX_BLOCK(ctx, 0xBFC0651C, 3) {
        SU_STEPS(3);
        bool room = reg(ctx, T3) < LAR_NAME_BYTES - 1;
        set(ctx, V0, room ? 1 : 0);
        set(ctx, V1, reg(ctx, V1) - 1);
        PSX_BRANCH(ctx, !room, 0xBFC06540, 0xBFC06528);
    }
    PSX_RESUME(0xBFC06528)
    PSX_BLOCK(ctx, 0xBFC06528, 6) {
        SU_STEPS(3);
        set(ctx, V0, CHAR_SEMICOLON);
        sb(ctx, 0xBFC0652C, V0, V1, 0);
        set(ctx, V0, CHAR_ONE);
        sb(ctx, 0xBFC06534, V0, V1, 1);
        sb(ctx, 0xBFC0653C, ZERO, V1, 2);
        PSX_GOTO(ctx, 0xBFC06548);
    }
    PSX_RESUME(0xBFC06540)
    PSX_BLOCK(ctx, 0xBFC06540, 2) {
        SU_STEPS(2);
        set(ctx, T4, 1);
        PSX_GOTO(ctx, 0xBFC06548);
    }
    PSX_RESUME(0xBFC06548)
    PSX_BLOCK(ctx, 0xBFC06548, 5) {
        SU_STEPS(1);
        set(ctx, V0, LAR_RECORD);
        SU_LW(0xBFC0654C, V1, V0, R_STACK);
        SU_LW(0xBFC06550, A3, V0, R_STACK_SIZE);
        SU_SW(0xBFC06554, V1, V0, LAR_SAVED_STACK);
        SU_SW(0xBFC06558, A3, V0, LAR_SAVED_STACK_SIZE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0655C)
    PSX_BLOCK(ctx, 0xBFC0655C, 2) {
        SU_STEPS(1);
        set(ctx, A0, SYS_INTERRUPTS_ON);
        if (bios_syscall(ctx, 0xBFC06560))
        PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC06564);
    }
    PSX_RESUME(0xBFC06564)
    PSX_BLOCK(ctx, 0xBFC06564, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0xBFC065A0, 0xBFC0656C);
    }
    PSX_RESUME(0xBFC0656C)
    PSX_BLOCK(ctx, 0xBFC0656C, 3) {
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, SP) + LAR_NAME);
        set(ctx, A1, LAR_RECORD);
        PSX_CALL(ctx, LOAD_BY_NAME, 0xBFC06578);
    }
    PSX_RESUME(0xBFC06578)
    PSX_BLOCK(ctx, 0xBFC06578, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC065A0, 0xBFC06580);
    }
    PSX_RESUME(0xBFC06580)
    PSX_BLOCK(ctx, 0xBFC06580, 6) {
        SU_STEPS(4);
        set(ctx, A0, LAR_RECORD);
        SU_SW(0xBFC06584, S0, A0, R_STACK);
        SU_SW(0xBFC06588, S1, A0, R_STACK_SIZE);
        set(ctx, A1, 1);
        set(ctx, A2, 0);
        PSX_CALL(ctx, RUN_EXECUTABLE, 0xBFC06598);
    }
    PSX_RESUME(0xBFC06598)
    PSX_BLOCK(ctx, 0xBFC06598, 2) {
        SU_STEPS(2);
        PSX_GOTO(ctx, 0xBFC065AC);
    }
    PSX_RESUME(0xBFC065A0)
    PSX_BLOCK(ctx, 0xBFC065A0, 3) {
        SU_STEPS(3);
        set(ctx, A0, LAR_FAILED);
        PSX_CALL(ctx, PRINT, 0xBFC065AC);
    }
    PSX_RESUME(0xBFC065AC)
    PSX_BLOCK(ctx, 0xBFC065AC, 4) {
        SU_STEPS(4);
        set(ctx, A0, LAR_RETRY);
        set(ctx, A1, 0);
        PSX_CALL(ctx, PRINT, 0xBFC065BC);
    }
    PSX_RESUME(0xBFC065BC)
    PSX_BLOCK(ctx, 0xBFC065BC, 2) {
        SU_STEPS(1);
        set(ctx, A0, SYS_INTERRUPTS_ON);
        if (bios_syscall(ctx, 0xBFC065C0))
        PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC065C4);
    }
    PSX_RESUME(0xBFC065C4)
    PSX_BLOCK(ctx, 0xBFC065C4, 3) {
        SU_STEPS(3);
        set(ctx, A0, 0);
        set(ctx, A1, LAR_RECORD);
        PSX_CALL(ctx, LOAD_BY_NAME, 0xBFC065D0);
    }
    PSX_RESUME(0xBFC065D0)
    PSX_BLOCK(ctx, 0xBFC065D0, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC065F8, 0xBFC065D8);
    }
    PSX_RESUME(0xBFC065D8)
    PSX_BLOCK(ctx, 0xBFC065D8, 8) {
        SU_STEPS(4);
        set(ctx, A0, LAR_RECORD);
        SU_LW(0xBFC065DC, V1, A0, LAR_SAVED_STACK);
        SU_LW(0xBFC065E0, A3, A0, LAR_SAVED_STACK_SIZE);
        SU_SW(0xBFC065E4, V1, A0, R_STACK);
        SU_SW(0xBFC065E8, A3, A0, R_STACK_SIZE);
        set(ctx, A1, 1);
        set(ctx, A2, 0);
        PSX_CALL(ctx, RUN_EXECUTABLE, 0xBFC065F8);
    }
    PSX_RESUME(0xBFC065F8)
    PSX_BLOCK(ctx, 0xBFC065F8, 3) {
        SU_STEPS(3);
        set(ctx, A0, LAR_GIVE_UP);
        PSX_CALL(ctx, PRINT, 0xBFC06604);
    }
    PSX_RESUME(0xBFC06604)
    PSX_BLOCK(ctx, 0xBFC06604, 2) {
        SU_STEPS(2);
        PSX_JUMP(ctx, 0xBFC06604);
    }
    PSX_ROUTINE_END(ctx)
}

// Run a loaded record (a0): the caller's s0, ra, sp, fp, gp kept in the record; bss cleared a
// word at a time while the counter (trapping subtract of 4) stays above 0; sp = fp = stack base
// + size when the base is set; the program starts with gp, a0 = a1, a1 = a2, s0 = the record.
// On its return everything is reloaded through the s0 the program left.
//@psx routine ZozoDIRA_func_1FC06634
//@psx bios 0x1FC06634 ZozoDIRA_func_1FC06634
//@psx cont ZozoDIRA_func_1FC06634 0x1FC06634 0xBFC06654
//@psx cont ZozoDIRA_func_1FC06634 0x1FC06634 0xBFC06664
//@psx cont ZozoDIRA_func_1FC06634 0x1FC06634 0xBFC06670
//@psx cont ZozoDIRA_func_1FC06634 0x1FC06634 0xBFC06678
//@psx cont ZozoDIRA_func_1FC06634 0x1FC06634 0xBFC06694
void ZozoDIRA_func_1FC06634(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06634)
    PSX_BLOCK(ctx, 0xBFC06634, 8) {
        SU_STEPS(1);
        SU_SW(0xBFC06634, S0, A0, R_S0);
        SU_SW(0xBFC06638, RA, A0, R_RA);
        SU_SW(0xBFC0663C, SP, A0, R_SP);
        SU_SW(0xBFC06640, FP, A0, R_FP);
        SU_SW(0xBFC06644, GP, A0, R_GP_SAVED);
        SU_LW(0xBFC06648, T0, A0, R_BSS_SIZE);
        SU_LW(0xBFC06650, T1, A0, R_BSS);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC06664, 0xBFC06654);
    }
    PSX_RESUME(0xBFC06654)
    PSX_BLOCK(ctx, 0xBFC06654, 4) {
        SU_STEPS(3);
        add_trap(ctx, 0xBFC06654, T0, reg(ctx, T0), static_cast<uint32_t>(-4));
        SU_SW(0xBFC06658, ZERO, T1, 0);
        bool more = sreg(ctx, T0) > 0;
        add_trap(ctx, 0xBFC06660, T1, reg(ctx, T1), 4);
        PSX_BRANCH(ctx, more, 0xBFC06654, 0xBFC06664);
    }
    PSX_RESUME(0xBFC06664)
    PSX_BLOCK(ctx, 0xBFC06664, 3) {
        SU_STEPS(1);
        SU_LW(0xBFC06664, T0, A0, R_STACK);
        SU_LW(0xBFC0666C, T1, A0, R_STACK_SIZE);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC06678, 0xBFC06670);
    }
    PSX_RESUME(0xBFC06670)
    PSX_BLOCK(ctx, 0xBFC06670, 2) {
        SU_STEPS(2);
        add_trap(ctx, 0xBFC06670, SP, reg(ctx, T0), reg(ctx, T1));
        set(ctx, FP, reg(ctx, SP));
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06678)
    PSX_BLOCK(ctx, 0xBFC06678, 7) {
        SU_STEPS(5);
        SU_LW(0xBFC06678, GP, A0, R_GP);
        set(ctx, S0, reg(ctx, A0));
        SU_LW(0xBFC06680, T0, A0, R_ENTRY);
        set(ctx, A0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A2));
        PSX_CALL(ctx, reg(ctx, T0), 0xBFC06694);
    }
    PSX_RESUME(0xBFC06694)
    PSX_BLOCK(ctx, 0xBFC06694, 7) {
        SU_STEPS(2);
        SU_LW(0xBFC06694, RA, S0, R_RA);
        SU_LW(0xBFC06698, SP, S0, R_SP);
        SU_LW(0xBFC0669C, FP, S0, R_FP);
        SU_LW(0xBFC066A0, GP, S0, R_GP_SAVED);
        SU_LW(0xBFC066A4, S0, S0, R_S0);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
