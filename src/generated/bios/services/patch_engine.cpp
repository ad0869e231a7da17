// The game-code patch engine: a masked hash of the 16 instructions after a table-address call,
// looked up in the ROM's B0 or C0 patch table; a matching row's patch routine rewrites the game
// code or sets pad and memory-card driver words. Unknown sequences are reported and stop the
// machine unless the kernel word 0x4C70 is set.
#include "services.h"

namespace svc {

namespace {
constexpr uint32_t HASH_START = 0x5810D659, MIX_XOR = 0x3D, MIX_MULTIPLIER = 0x27D4EB2F,
                   COMBINE_MULTIPLIER = 0xB503198F;
constexpr uint32_t MASK_USED_UP = 0x100;
constexpr uint32_t HASH = 0xBFC07DBC;
constexpr uint32_t SITE_WORDS = 16;

// Table kinds: rows, first row, mask bytes, character printed.
constexpr uint32_t B0_ROWS = 10, B0_TABLE = 0xBFC0A480, B0_MASKS = 0xBFC0A4FC, B0_CHAR = 0x42;
constexpr uint32_t C0_ROWS = 8, C0_TABLE = 0xBFC0A420, C0_MASKS = 0xBFC0A4F8, C0_CHAR = 0x43;
constexpr uint32_t OTHER_CHAR = 0x78;
constexpr int16_t ROW_HASH = 0, ROW_PATCH = 4, ROW_NOTE = 8;
constexpr uint32_t ROW_BYTES = 12;
constexpr uint32_t PATCH_NOTHING = 2;

constexpr uint32_t MATCH_TEXT = 0xBFC09D2C, UNMATCHED_TEXT = 0xBFC09D6C, GOING_ON_TEXT = 0xBFC09DA0,
                   STOP_TEXT = 0xBFC09DC8;
constexpr int16_t CONTINUE_UNMATCHED = 0x4C70;
constexpr uint32_t FLUSH_FUNCTION = 0x44;
constexpr uint32_t EXPANSION_BASE = 0xBF800000;
constexpr int16_t DEBUG_STOP_BYTE = 0x2081;

// Engine frame (48 bytes): the print's fifth argument at +16, the hash at +20, s0-s3 from +24,
// ra at +40.
constexpr uint32_t ENGINE_FRAME = 48;
constexpr int16_t E_FIFTH = 16, E_HASH = 20, E_SAVES = 24, E_RA = 40;
} // namespace

// v0 = h, a0 the word, a1 the mask bytes, a2 the count, v1 = the mask register m, t0 = the
// word, t1/t2 scratch.
//@psx routine svc::patch_hash 0xBFC07DBC:0xC8
//@psx bios 0x1FC07DBC svc::patch_hash
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07DCC
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07DDC
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07DE8
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07DF4
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07DFC
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07E04
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07E10
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07E18
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07E1C
//@psx cont svc::patch_hash 0x1FC07DBC 0xBFC07E78
void patch_hash(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07DBC)
    PSX_BLOCK(ctx, 0xBFC07DBC, 4) {
        steps(ctx, 4);
        set(ctx, V0, HASH_START);
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0xBFC07E78, 0xBFC07DCC);
    }
    PSX_RESUME(0xBFC07DCC)
    PSX_BLOCK(ctx, 0xBFC07DCC, 4) {
        SVC_MEM(lw(ctx, 0xBFC07DCC, T0, A0, 0));
        steps(ctx, 3);
        set(ctx, T1, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T1), 0xBFC07DE8, 0xBFC07DDC);
    }
    // A new mask byte for words 0, 4, 8 ...
    PSX_RESUME(0xBFC07DDC)
    PSX_BLOCK(ctx, 0xBFC07DDC, 3) {
        lb(ctx, V1, A1, 0, false);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, V1, reg(ctx, V1) | MASK_USED_UP);
    }
    [[fallthrough]];
    // Mask codes: 0 whole word, 1 upper half, 2 opcode, 3 nothing.
    PSX_RESUME(0xBFC07DE8)
    PSX_BLOCK(ctx, 0xBFC07DE8, 3) {
        steps(ctx, 3);
        set(ctx, T1, reg(ctx, V1) & 3);
        set(ctx, T2, 1);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0xBFC07E1C, 0xBFC07DF4);
    }
    PSX_RESUME(0xBFC07DF4)
    PSX_BLOCK(ctx, 0xBFC07DF4, 2) {
        steps(ctx, 2);
        bool other = reg(ctx, T1) != reg(ctx, T2);
        set(ctx, T2, 0xFFFF0000);
        PSX_BRANCH(ctx, other, 0xBFC07E04, 0xBFC07DFC);
    }
    PSX_RESUME(0xBFC07DFC)
    PSX_BLOCK(ctx, 0xBFC07DFC, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, T0) & reg(ctx, T2));
        PSX_GOTO(ctx, 0xBFC07E1C);
    }
    PSX_RESUME(0xBFC07E04)
    PSX_BLOCK(ctx, 0xBFC07E04, 3) {
        steps(ctx, 3);
        set(ctx, T2, 2);
        bool other = reg(ctx, T1) != reg(ctx, T2);
        set(ctx, T2, 0xFC000000);
        PSX_BRANCH(ctx, other, 0xBFC07E18, 0xBFC07E10);
    }
    PSX_RESUME(0xBFC07E10)
    PSX_BLOCK(ctx, 0xBFC07E10, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, T0) & reg(ctx, T2));
        PSX_GOTO(ctx, 0xBFC07E1C);
    }
    PSX_RESUME(0xBFC07E18)
    PSX_BLOCK(ctx, 0xBFC07E18, 1) {
        steps(ctx, 1);
        set(ctx, T0, 0);
    }
    [[fallthrough]];
    // Mix the word, combine it into h, next word.
    PSX_RESUME(0xBFC07E1C)
    PSX_BLOCK(ctx, 0xBFC07E1C, 23) {
        steps(ctx, 9);
        set(ctx, T1, ((reg(ctx, T0) >> 16) ^ reg(ctx, T0) ^ MIX_XOR) * 9);
        set(ctx, T1, reg(ctx, T1) ^ (reg(ctx, T1) >> 4));
        set(ctx, T2, MIX_MULTIPLIER);
        multu(ctx, T1, T2);
        mflo(ctx, T1);
        steps(ctx, 5);
        set(ctx, T1, reg(ctx, T1) ^ (reg(ctx, T1) >> 15));
        set(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
        set(ctx, T2, COMBINE_MULTIPLIER);
        multu(ctx, V0, T2);
        mflo(ctx, V0);
        steps(ctx, 5);
        set(ctx, V1, reg(ctx, V1) >> 2);
        set(ctx, A2, reg(ctx, A2) - 1);
        set(ctx, A0, reg(ctx, A0) + 4);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0xBFC07DCC, 0xBFC07E78);
    }
    PSX_RESUME(0xBFC07E78)
    PSX_BLOCK(ctx, 0xBFC07E78, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the code site (s0), a1 = the table kind. s1 = the row, s2 = rows left, s3 = the
// character; the hash waits in the frame.
//@psx routine svc::patch_engine 0xBFC07E84:0x1DC
//@psx bios 0x1FC07E84 svc::patch_engine
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07EB0
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07EC0
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07ED0
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07ED8
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07EF4
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07EFC
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F18
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F28
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F34
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F38
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F40
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F54
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F74
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F84
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F90
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07F98
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07FC4
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07FD0
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07FE8
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC07FF8
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC08010
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC08018
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC08020
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC08028
//@psx cont svc::patch_engine 0x1FC07E84 0xBFC08040
void patch_engine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07E84)
    // A site whose words +0, +4 and +12 are all 0 is patched already.
    PSX_BLOCK(ctx, 0xBFC07E84, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - ENGINE_FRAME);
        for (uint32_t i = 0; i < 4; ++i)
            SVC_MEM(sw(ctx, 0xBFC07E88 + 4 * i, S0 + i, SP, static_cast<int16_t>(E_SAVES + 4 * i)));
        SVC_MEM(sw(ctx, 0xBFC07E98, RA, SP, E_RA));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        SVC_MEM(lw(ctx, 0xBFC07EA0, V0, A0, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07ED0, 0xBFC07EB0);
    }
    PSX_RESUME(0xBFC07EB0)
    PSX_BLOCK(ctx, 0xBFC07EB0, 4) {
        SVC_MEM(lw(ctx, 0xBFC07EB0, V0, S0, 4));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07ED0, 0xBFC07EC0);
    }
    PSX_RESUME(0xBFC07EC0)
    PSX_BLOCK(ctx, 0xBFC07EC0, 4) {
        SVC_MEM(lw(ctx, 0xBFC07EC0, V0, S0, 12));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC08040, 0xBFC07ED0);
    }
    // The table by kind.
    PSX_RESUME(0xBFC07ED0)
    PSX_BLOCK(ctx, 0xBFC07ED0, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0xBFC07EF4, 0xBFC07ED8);
    }
    PSX_RESUME(0xBFC07ED8)
    PSX_BLOCK(ctx, 0xBFC07ED8, 7) {
        steps(ctx, 7);
        set(ctx, S1, B0_TABLE);
        set(ctx, S2, B0_ROWS);
        set(ctx, A1, B0_MASKS);
        set(ctx, S3, B0_CHAR);
        PSX_GOTO(ctx, 0xBFC07F28);
    }
    PSX_RESUME(0xBFC07EF4)
    PSX_BLOCK(ctx, 0xBFC07EF4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) != reg(ctx, V0), 0xBFC07F18, 0xBFC07EFC);
    }
    PSX_RESUME(0xBFC07EFC)
    PSX_BLOCK(ctx, 0xBFC07EFC, 7) {
        steps(ctx, 7);
        set(ctx, S1, C0_TABLE);
        set(ctx, S2, C0_ROWS);
        set(ctx, A1, C0_MASKS);
        set(ctx, S3, C0_CHAR);
        PSX_GOTO(ctx, 0xBFC07F28);
    }
    PSX_RESUME(0xBFC07F18)
    PSX_BLOCK(ctx, 0xBFC07F18, 4) {
        steps(ctx, 4);
        set(ctx, S1, 0);
        set(ctx, S2, 0);
        set(ctx, A1, 0);
        set(ctx, S3, OTHER_CHAR);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC07F28)
    PSX_BLOCK(ctx, 0xBFC07F28, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A2, SITE_WORDS);
        PSX_CALL(ctx, HASH, 0xBFC07F34);
    }
    PSX_RESUME(0xBFC07F34)
    PSX_BLOCK(ctx, 0xBFC07F34, 1) {
        SVC_MEM(sw(ctx, 0xBFC07F34, V0, SP, E_HASH));
    }
    [[fallthrough]];
    // The rows in order: the first whose hash matches and whose patch answers 1 or 2 ends it.
    PSX_RESUME(0xBFC07F38)
    PSX_BLOCK(ctx, 0xBFC07F38, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0xBFC07FD0, 0xBFC07F40);
    }
    PSX_RESUME(0xBFC07F40)
    PSX_BLOCK(ctx, 0xBFC07F40, 5) {
        SVC_MEM(lw(ctx, 0xBFC07F40, V1, S1, ROW_HASH));
        SVC_MEM(lw(ctx, 0xBFC07F44, V0, SP, E_HASH));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC07FC4, 0xBFC07F54);
    }
    PSX_RESUME(0xBFC07F54)
    PSX_BLOCK(ctx, 0xBFC07F54, 8) {
        steps(ctx, 4);
        set(ctx, A0, MATCH_TEXT);
        set(ctx, A1, reg(ctx, S3));
        set(ctx, A2, reg(ctx, V0));
        SVC_MEM(lw(ctx, 0xBFC07F64, A3, S1, ROW_NOTE));
        SVC_MEM(sw(ctx, 0xBFC07F68, S0, SP, E_FIFTH));
        steps(ctx, 2);
        PSX_CALL(ctx, PRINT_STUB, 0xBFC07F74);
    }
    PSX_RESUME(0xBFC07F74)
    PSX_BLOCK(ctx, 0xBFC07F74, 4) {
        SVC_MEM(lw(ctx, 0xBFC07F74, V0, S1, ROW_PATCH));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0xBFC07F84);
    }
    PSX_RESUME(0xBFC07F84)
    PSX_BLOCK(ctx, 0xBFC07F84, 3) {
        steps(ctx, 3);
        set(ctx, V1, PATCH_NOTHING);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC08040, 0xBFC07F90);
    }
    PSX_RESUME(0xBFC07F90)
    PSX_BLOCK(ctx, 0xBFC07F90, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC07FC4, 0xBFC07F98);
    }
    // Rewritten: the two words after the call become 0, then A0 function 0x44 returns
    // straight to the engine's caller.
    PSX_RESUME(0xBFC07F98)
    PSX_BLOCK(ctx, 0xBFC07F98, 11) {
        SVC_MEM(sw(ctx, 0xBFC07F98, ZERO, S0, 0));
        SVC_MEM(sw(ctx, 0xBFC07F9C, ZERO, S0, 4));
        SVC_MEM(lw(ctx, 0xBFC07FA0, RA, SP, E_RA));
        for (uint32_t i = 0; i < 4; ++i)
            SVC_MEM(lw(ctx, 0xBFC07FA4 + 4 * i, S0 + i, SP, static_cast<int16_t>(E_SAVES + 4 * i)));
        steps(ctx, 4);
        set(ctx, SP, reg(ctx, SP) + ENGINE_FRAME);
        set(ctx, T2, A0_VECTOR);
        set(ctx, T1, FLUSH_FUNCTION);
        PSX_JUMP(ctx, A0_VECTOR);
    }
    PSX_RESUME(0xBFC07FC4)
    PSX_BLOCK(ctx, 0xBFC07FC4, 3) {
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, S1) + ROW_BYTES);
        set(ctx, S2, reg(ctx, S2) - 1);
        PSX_GOTO(ctx, 0xBFC07F38);
    }
    // No row: report, then go on or stop by the word at 0x4C70.
    PSX_RESUME(0xBFC07FD0)
    PSX_BLOCK(ctx, 0xBFC07FD0, 6) {
        steps(ctx, 3);
        set(ctx, A0, UNMATCHED_TEXT);
        set(ctx, A1, reg(ctx, S3));
        SVC_MEM(lw(ctx, 0xBFC07FDC, A2, SP, E_HASH));
        steps(ctx, 2);
        set(ctx, A3, reg(ctx, S0));
        PSX_CALL(ctx, PRINT_STUB, 0xBFC07FE8);
    }
    PSX_RESUME(0xBFC07FE8)
    PSX_BLOCK(ctx, 0xBFC07FE8, 4) {
        SVC_MEM(lw(ctx, 0xBFC07FE8, V0, ZERO, CONTINUE_UNMATCHED));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC08028, 0xBFC07FF8);
    }
    PSX_RESUME(0xBFC07FF8)
    PSX_BLOCK(ctx, 0xBFC07FF8, 6) {
        steps(ctx, 3);
        set(ctx, A0, STOP_TEXT);
        set(ctx, A1, reg(ctx, S3));
        SVC_MEM(lw(ctx, 0xBFC08004, A2, SP, E_HASH));
        steps(ctx, 2);
        PSX_CALL(ctx, PRINT_STUB, 0xBFC08010);
    }
    PSX_RESUME(0xBFC08010)
    PSX_BLOCK(ctx, 0xBFC08010, 2) {
        steps(ctx, 1);
        set(ctx, A0, 1);
        if (bios_syscall(ctx, 0xBFC08014))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC08018);
    }
    PSX_RESUME(0xBFC08018)
    PSX_BLOCK(ctx, 0xBFC08018, 2) {
        steps(ctx, 1);
        set(ctx, V0, EXPANSION_BASE);
        sb(ctx, 0xBFC0801C, ZERO, V0, DEBUG_STOP_BYTE);
    }
    [[fallthrough]];
    // Stopped: a branch to itself, through the dispatcher on every pass.
    PSX_RESUME(0xBFC08020)
    PSX_BLOCK(ctx, 0xBFC08020, 2) {
        steps(ctx, 2);
        PSX_JUMP(ctx, 0xBFC08020);
    }
    PSX_RESUME(0xBFC08028)
    PSX_BLOCK(ctx, 0xBFC08028, 6) {
        steps(ctx, 3);
        set(ctx, A0, GOING_ON_TEXT);
        set(ctx, A1, reg(ctx, S3));
        SVC_MEM(lw(ctx, 0xBFC08034, A2, SP, E_HASH));
        steps(ctx, 2);
        PSX_CALL(ctx, PRINT_STUB, 0xBFC08040);
    }
    PSX_RESUME(0xBFC08040)
    PSX_BLOCK(ctx, 0xBFC08040, 7) {
        SVC_MEM(lw(ctx, 0xBFC08040, RA, SP, E_RA));
        for (uint32_t i = 0; i < 4; ++i)
            SVC_MEM(lw(ctx, 0xBFC08044 + 4 * i, S0 + i, SP, static_cast<int16_t>(E_SAVES + 4 * i)));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + ENGINE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace svc
