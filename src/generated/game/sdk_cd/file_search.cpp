// The ISO9660 file search: an absolute path looked up through the path-table copy (reloaded
// when the lid was opened since), the directory's file records cached (one directory), the file
// matched on 12 characters and its record copied to the caller. Every disc access is one
// 2048-byte sector through the read engine. Names and path components are copied without a
// bound, as the game's code does.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

// Trace gates: lw v0, level; (slti v0, v0, 2); b..; nop. True when the line is to be skipped.
constexpr uint32_t GATE_1 = 4, GATE_2 = 5;
inline bool below_level(CPUState* ctx, int32_t level)
{
    if (!load_word(ctx, V0, TRACE_LEVEL))
        return true;
    steps(ctx, level >= 2 ? 3 : 2);
    return static_cast<int32_t>(reg(ctx, V0)) < level;
}

// lui a0; addiu a0 (the format; one more in a delay slot where the caller says): 2.
inline void format(CPUState* ctx, uint32_t text)
{
    steps(ctx, 2);
    set(ctx, A0, text);
}

// A little-endian word at an even offset: lhu; lhu; sll; or: 4.
inline bool half_pair(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    if (!lh(ctx, here(), rt, base, offset, false) || !lh(ctx, here(), V1, base, static_cast<int16_t>(offset + 2), false))
        return false;
    steps(ctx, 2);
    set(ctx, rt, reg(ctx, rt) | reg(ctx, V1) << 16);
    return true;
}

inline bool save_registers(CPUState* ctx, uint32_t frame, int16_t first, int count, int16_t ra_slot)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - frame);
    for (int r = 0; r < count; ++r)
        if (!sw(ctx, here(), S0 + r, SP, static_cast<int16_t>(first + 4 * r)))
            return false;
    return sw(ctx, here(), RA, SP, ra_slot);
}

inline bool restore_registers(CPUState* ctx, uint32_t frame, int16_t first, int count, int16_t ra_slot)
{
    if (!lw(ctx, here(), RA, SP, ra_slot))
        return false;
    for (int r = count - 1; r >= 0; --r)
        if (!lw(ctx, here(), S0 + r, SP, static_cast<int16_t>(first + 4 * r)))
            return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + frame);
    return true;
}

} // namespace

// a0 the caller's record, a1 the path. v0 = the matching cache record (copied to a0) or 0.
// Frame (80 bytes): the name buffer at sp+16..47, s0 record, s1 cursor, s2 directory (then the
// scan index), s3 lookups, s4 buffer write pointer (then the scanned record), s5 path; at
// sp+48..68, ra at sp+72.
//@psx routine sdk_cd::file_search 0x800650BC:0x2D8
//@psx game 0x800650BC sdk_cd::file_search
//@psx game-resume 0x80065100 sdk_cd::file_search
//@psx game-resume 0x80065108 sdk_cd::file_search
//@psx game-resume 0x80065110 sdk_cd::file_search
//@psx game-resume 0x80065120 sdk_cd::file_search
//@psx game-resume 0x80065130 sdk_cd::file_search
//@psx game-resume 0x80065140 sdk_cd::file_search
//@psx game-resume 0x80065150 sdk_cd::file_search
//@psx game-resume 0x80065164 sdk_cd::file_search
//@psx game-resume 0x80065170 sdk_cd::file_search
//@psx game-resume 0x8006517C sdk_cd::file_search
//@psx game-resume 0x80065194 sdk_cd::file_search
//@psx game-resume 0x8006519C sdk_cd::file_search
//@psx game-resume 0x800651A8 sdk_cd::file_search
//@psx game-resume 0x800651B0 sdk_cd::file_search
//@psx game-resume 0x800651C0 sdk_cd::file_search
//@psx game-resume 0x800651CC sdk_cd::file_search
//@psx game-resume 0x800651DC sdk_cd::file_search
//@psx game-resume 0x800651F0 sdk_cd::file_search
//@psx game-resume 0x800651F8 sdk_cd::file_search
//@psx game-resume 0x80065204 sdk_cd::file_search
//@psx game-resume 0x80065214 sdk_cd::file_search
//@psx game-resume 0x80065224 sdk_cd::file_search
//@psx game-resume 0x8006522C sdk_cd::file_search
//@psx game-resume 0x80065238 sdk_cd::file_search
//@psx game-resume 0x80065240 sdk_cd::file_search
//@psx game-resume 0x80065250 sdk_cd::file_search
//@psx game-resume 0x8006525C sdk_cd::file_search
//@psx game-resume 0x80065264 sdk_cd::file_search
//@psx game-resume 0x80065278 sdk_cd::file_search
//@psx game-resume 0x80065288 sdk_cd::file_search
//@psx game-resume 0x80065294 sdk_cd::file_search
//@psx game-resume 0x800652A0 sdk_cd::file_search
//@psx game-resume 0x800652AC sdk_cd::file_search
//@psx game-resume 0x800652B4 sdk_cd::file_search
//@psx game-resume 0x800652C8 sdk_cd::file_search
//@psx game-resume 0x800652D8 sdk_cd::file_search
//@psx game-resume 0x800652E8 sdk_cd::file_search
//@psx game-resume 0x800652F0 sdk_cd::file_search
//@psx game-resume 0x80065304 sdk_cd::file_search
//@psx game-resume 0x80065314 sdk_cd::file_search
//@psx game-resume 0x8006534C sdk_cd::file_search
//@psx game-resume 0x80065350 sdk_cd::file_search
void file_search(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILE_SEARCH)
    PSX_BLOCK(ctx, 0x800650BC, 17) {
        CD_TRY(save_registers(ctx, 80, 48, 6, 72));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S5, reg(ctx, A1));
        CD_TRY(load_word(ctx, V0, LID_OPEN_COUNT));
        CD_TRY(load_word(ctx, V1, LOADED_LID_COUNT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80065120, 0x80065100);
    }
    // The lid was opened: the volume again.
    PSX_RESUME(0x80065100)
    PSX_BLOCK(ctx, 0x80065100, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, VOLUME_LOAD, 0x80065108);
    }
    PSX_RESUME(0x80065108)
    PSX_BLOCK(ctx, 0x80065108, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006534C, 0x80065110);
    }
    PSX_RESUME(0x80065110)
    PSX_BLOCK(ctx, 0x80065110, 4) {
        CD_TRY(load_word(ctx, V0, LID_OPEN_COUNT));
        CD_TRY(store_word(ctx, V0, LOADED_LID_COUNT));
        PSX_GOTO(ctx, 0x80065120);
    }
    PSX_RESUME(0x80065120)
    PSX_BLOCK(ctx, 0x80065120, 4) {
        lb(ctx, V0, S1, 0, false);
        li1(ctx, V1, PATH_SEPARATOR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006534C, 0x80065130);
    }
    PSX_RESUME(0x80065130)
    PSX_BLOCK(ctx, 0x80065130, 4) {
        sb(ctx, here(), ZERO, SP, 16);
        steps(ctx, 3);
        set(ctx, S2, 1);
        set(ctx, S3, 0);
        set(ctx, S4, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0x80065140);
    }
    // Component loop: a backslash ends the component copied so far.
    PSX_RESUME(0x80065140)
    PSX_BLOCK(ctx, 0x80065140, 4) {
        lb(ctx, V0, S1, 0, false);
        li1(ctx, V1, PATH_SEPARATOR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006519C, 0x80065150);
    }
    PSX_RESUME(0x80065150)
    PSX_BLOCK(ctx, 0x80065150, 5) {
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, S1) + 1);
        sb(ctx, here(), ZERO, S4, 0);
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, DIRECTORY_LOOKUP, 0x80065164);
    }
    PSX_RESUME(0x80065164)
    PSX_BLOCK(ctx, 0x80065164, 3) {
        li1(ctx, V1, 0xFFFFFFFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006517C, 0x80065170);
    }
    PSX_RESUME(0x80065170)
    PSX_BLOCK(ctx, 0x80065170, 3) {
        sb(ctx, here(), ZERO, SP, 16);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800651C0);
    }
    PSX_RESUME(0x8006517C)
    PSX_BLOCK(ctx, 0x8006517C, 6) {
        steps(ctx, 6);
        set(ctx, S2, reg(ctx, V0));
        set(ctx, S3, reg(ctx, S3) + 1);
        set(ctx, S4, reg(ctx, SP) + 16);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S3)) < static_cast<int32_t>(MAX_LOOKUPS));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800651C0, 0x80065194);
    }
    PSX_RESUME(0x80065194)
    PSX_BLOCK(ctx, 0x80065194, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065140);
    }
    // Characters copied up to a backslash or the end.
    PSX_RESUME(0x8006519C)
    PSX_BLOCK(ctx, 0x8006519C, 3) {
        lb(ctx, V0, S1, 0, false);
        steps(ctx, 2);
        set(ctx, V1, PATH_SEPARATOR);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800651C0, 0x800651A8);
    }
    PSX_RESUME(0x800651A8)
    PSX_BLOCK(ctx, 0x800651A8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80065150, 0x800651B0);
    }
    PSX_RESUME(0x800651B0)
    PSX_BLOCK(ctx, 0x800651B0, 4) {
        sb(ctx, here(), V0, S4, 0);
        steps(ctx, 3);
        set(ctx, S4, reg(ctx, S4) + 1);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0x8006519C);
    }
    // Too deep, or no name: the search fails.
    PSX_RESUME(0x800651C0)
    PSX_BLOCK(ctx, 0x800651C0, 3) {
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S3)) < static_cast<int32_t>(MAX_LOOKUPS));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800651F8, 0x800651CC);
    }
    PSX_RESUME(0x800651CC)
    PSX_BLOCK(ctx, 0x800651CC, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x8006534C, 0x800651DC);
    }
    PSX_RESUME(0x800651DC)
    PSX_BLOCK(ctx, 0x800651DC, 5) {
        format(ctx, TOO_DEEP_FORMAT);
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, S5));
        set(ctx, A2, reg(ctx, S3));
        PSX_CALL(ctx, BIOS_PRINTF, 0x800651F0);
    }
    PSX_RESUME(0x800651F0)
    PSX_BLOCK(ctx, 0x800651F0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006534C);
    }
    PSX_RESUME(0x800651F8)
    PSX_BLOCK(ctx, 0x800651F8, 3) {
        lb(ctx, V0, SP, 16, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006522C, 0x80065204);
    }
    PSX_RESUME(0x80065204)
    PSX_BLOCK(ctx, 0x80065204, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x8006534C, 0x80065214);
    }
    PSX_RESUME(0x80065214)
    PSX_BLOCK(ctx, 0x80065214, 4) {
        format(ctx, NOT_FOUND_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, BIOS_PRINTF, 0x80065224);
    }
    PSX_RESUME(0x80065224)
    PSX_BLOCK(ctx, 0x80065224, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006534C);
    }
    // The file name terminated; its directory made current.
    PSX_RESUME(0x8006522C)
    PSX_BLOCK(ctx, 0x8006522C, 3) {
        sb(ctx, here(), ZERO, S4, 0);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, DIRECTORY_LOAD, 0x80065238);
    }
    PSX_RESUME(0x80065238)
    PSX_BLOCK(ctx, 0x80065238, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80065264, 0x80065240);
    }
    PSX_RESUME(0x80065240)
    PSX_BLOCK(ctx, 0x80065240, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x8006534C, 0x80065250);
    }
    PSX_RESUME(0x80065250)
    PSX_BLOCK(ctx, 0x80065250, 3) {
        format(ctx, DIR_LOAD_FAILED_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x8006525C);
    }
    PSX_RESUME(0x8006525C)
    PSX_BLOCK(ctx, 0x8006525C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006534C);
    }
    PSX_RESUME(0x80065264)
    PSX_BLOCK(ctx, 0x80065264, GATE_2) {
        const bool skip = below_level(ctx, 2);
        PSX_BRANCH(ctx, skip, 0x80065288, 0x80065278);
    }
    PSX_RESUME(0x80065278)
    PSX_BLOCK(ctx, 0x80065278, 4) {
        format(ctx, SEARCHING_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80065288);
    }
    // The cache scanned: a name beginning with 0 or the 64th record ends it.
    PSX_RESUME(0x80065288)
    PSX_BLOCK(ctx, 0x80065288, 3) {
        steps(ctx, 3);
        set(ctx, S2, 0);
        set(ctx, S4, FILE_CACHE);
        PSX_GOTO(ctx, 0x80065294);
    }
    PSX_RESUME(0x80065294)
    PSX_BLOCK(ctx, 0x80065294, 3) {
        lb(ctx, V0, S4, 8, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800652C8, 0x800652A0);
    }
    PSX_RESUME(0x800652A0)
    PSX_BLOCK(ctx, 0x800652A0, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S4) + 8);
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, NAME_COMPARE, 0x800652AC);
    }
    PSX_RESUME(0x800652AC)
    PSX_BLOCK(ctx, 0x800652AC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800652F0, 0x800652B4);
    }
    PSX_RESUME(0x800652B4)
    PSX_BLOCK(ctx, 0x800652B4, 5) {
        steps(ctx, 5);
        set(ctx, S2, reg(ctx, S2) + 1);
        set(ctx, S4, reg(ctx, S4) + FILE_RECORD_BYTES);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S2)) < static_cast<int32_t>(FILE_CACHE_RECORDS));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80065294, 0x800652C8);
    }
    PSX_RESUME(0x800652C8)
    PSX_BLOCK(ctx, 0x800652C8, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x8006534C, 0x800652D8);
    }
    PSX_RESUME(0x800652D8)
    PSX_BLOCK(ctx, 0x800652D8, 4) {
        format(ctx, NOT_IN_DIR_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800652E8);
    }
    PSX_RESUME(0x800652E8)
    PSX_BLOCK(ctx, 0x800652E8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006534C);
    }
    PSX_RESUME(0x800652F0)
    PSX_BLOCK(ctx, 0x800652F0, GATE_2) {
        const bool skip = below_level(ctx, 2);
        PSX_BRANCH(ctx, skip, 0x80065314, 0x80065304);
    }
    PSX_RESUME(0x80065304)
    PSX_BLOCK(ctx, 0x80065304, 4) {
        format(ctx, FOUND_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80065314);
    }
    // Found: the record's six words copied to the caller.
    PSX_RESUME(0x80065314)
    PSX_BLOCK(ctx, 0x80065314, 14) {
        for (int16_t i = 0; i < 24; i += 4) {
            CD_TRY(lw(ctx, here(), V0, S4, i));
            CD_TRY(sw(ctx, here(), V0, S0, i));
        }
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S4));
        PSX_GOTO(ctx, 0x80065350);
    }
    PSX_RESUME(0x8006534C)
    PSX_BLOCK(ctx, 0x8006534C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80065350);
    }
    PSX_RESUME(0x80065350)
    PSX_BLOCK(ctx, 0x80065350, 9) {
        CD_TRY(restore_registers(ctx, 80, 48, 6, 72));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 1 when the names agree in their first 12 characters.
//@psx routine sdk_cd::name_compare 0x80065394:0x20
//@psx game 0x80065394 sdk_cd::name_compare
//@psx game-resume 0x800653A4 sdk_cd::name_compare
void name_compare(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NAME_COMPARE)
    PSX_BLOCK(ctx, 0x80065394, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), RA, SP, 16));
        steps(ctx, 2);
        set(ctx, A2, FILE_NAME_COMPARE);
        PSX_CALL(ctx, BIOS_STRNCMP, 0x800653A4);
    }
    PSX_RESUME(0x800653A4)
    PSX_BLOCK(ctx, 0x800653A4, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) == 0);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Volume load: the descriptor (sector 16) checked, the path table's first sector parsed into
// the copy (at most 128 entries), the held directory forgotten. v0 = 1 or 0. Frame (40 bytes):
// sp+16 the trace's fifth value, s0 entry, s1 record, s2 count at sp+24..32, ra at sp+36.
//@psx routine sdk_cd::volume_load 0x800653B4:0x2C4
//@psx game 0x800653B4 sdk_cd::volume_load
//@psx game-resume 0x800653DC sdk_cd::volume_load
//@psx game-resume 0x800653E4 sdk_cd::volume_load
//@psx game-resume 0x800653F4 sdk_cd::volume_load
//@psx game-resume 0x80065400 sdk_cd::volume_load
//@psx game-resume 0x80065408 sdk_cd::volume_load
//@psx game-resume 0x80065420 sdk_cd::volume_load
//@psx game-resume 0x80065428 sdk_cd::volume_load
//@psx game-resume 0x80065438 sdk_cd::volume_load
//@psx game-resume 0x80065444 sdk_cd::volume_load
//@psx game-resume 0x8006544C sdk_cd::volume_load
//@psx game-resume 0x80065468 sdk_cd::volume_load
//@psx game-resume 0x80065470 sdk_cd::volume_load
//@psx game-resume 0x80065480 sdk_cd::volume_load
//@psx game-resume 0x80065490 sdk_cd::volume_load
//@psx game-resume 0x80065498 sdk_cd::volume_load
//@psx game-resume 0x800654AC sdk_cd::volume_load
//@psx game-resume 0x800654B8 sdk_cd::volume_load
//@psx game-resume 0x800654CC sdk_cd::volume_load
//@psx game-resume 0x80065500 sdk_cd::volume_load
//@psx game-resume 0x80065520 sdk_cd::volume_load
//@psx game-resume 0x80065540 sdk_cd::volume_load
//@psx game-resume 0x80065568 sdk_cd::volume_load
//@psx game-resume 0x8006557C sdk_cd::volume_load
//@psx game-resume 0x80065588 sdk_cd::volume_load
//@psx game-resume 0x80065594 sdk_cd::volume_load
//@psx game-resume 0x80065598 sdk_cd::volume_load
//@psx game-resume 0x800655B4 sdk_cd::volume_load
//@psx game-resume 0x800655C4 sdk_cd::volume_load
//@psx game-resume 0x800655CC sdk_cd::volume_load
//@psx game-resume 0x800655D0 sdk_cd::volume_load
void volume_load(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VOLUME_LOAD)
    PSX_BLOCK(ctx, 0x800653B4, 10) {
        CD_TRY(save_registers(ctx, 40, 24, 3, 36));
        steps(ctx, 5);
        set(ctx, A0, 1);
        set(ctx, A1, VOLUME_DESCRIPTOR_SECTOR);
        set(ctx, A2, SECTOR_BUFFER);
        PSX_CALL(ctx, SECTOR_READ, 0x800653DC);
    }
    PSX_RESUME(0x800653DC)
    PSX_BLOCK(ctx, 0x800653DC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80065408, 0x800653E4);
    }
    PSX_RESUME(0x800653E4)
    PSX_BLOCK(ctx, 0x800653E4, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x800655CC, 0x800653F4);
    }
    PSX_RESUME(0x800653F4)
    PSX_BLOCK(ctx, 0x800653F4, 3) {
        format(ctx, DESCRIPTOR_FAILED_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80065400);
    }
    PSX_RESUME(0x80065400)
    PSX_BLOCK(ctx, 0x80065400, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800655CC);
    }
    // Bytes 1-5 against the standard identifier.
    PSX_RESUME(0x80065408)
    PSX_BLOCK(ctx, 0x80065408, 6) {
        steps(ctx, 6);
        set(ctx, A0, SECTOR_BUFFER + 1);
        set(ctx, A1, STANDARD_ID_TEXT);
        set(ctx, A2, 5);
        PSX_CALL(ctx, BIOS_STRNCMP, 0x80065420);
    }
    PSX_RESUME(0x80065420)
    PSX_BLOCK(ctx, 0x80065420, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006544C, 0x80065428);
    }
    PSX_RESUME(0x80065428)
    PSX_BLOCK(ctx, 0x80065428, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x800655CC, 0x80065438);
    }
    PSX_RESUME(0x80065438)
    PSX_BLOCK(ctx, 0x80065438, 3) {
        format(ctx, NOT_ISO_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80065444);
    }
    PSX_RESUME(0x80065444)
    PSX_BLOCK(ctx, 0x80065444, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800655CC);
    }
    // The path table's sector (bytes 140-143, little-endian).
    PSX_RESUME(0x8006544C)
    PSX_BLOCK(ctx, 0x8006544C, 7) {
        CD_TRY(load_word(ctx, S0, SECTOR_BUFFER + 140));
        steps(ctx, 5);
        set(ctx, A0, 1);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A2, SECTOR_BUFFER);
        PSX_CALL(ctx, SECTOR_READ, 0x80065468);
    }
    PSX_RESUME(0x80065468)
    PSX_BLOCK(ctx, 0x80065468, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80065498, 0x80065470);
    }
    PSX_RESUME(0x80065470)
    PSX_BLOCK(ctx, 0x80065470, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x800655CC, 0x80065480);
    }
    PSX_RESUME(0x80065480)
    PSX_BLOCK(ctx, 0x80065480, 4) {
        format(ctx, PATH_TABLE_FAILED_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, BIOS_PRINTF, 0x80065490);
    }
    PSX_RESUME(0x80065490)
    PSX_BLOCK(ctx, 0x80065490, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800655CC);
    }
    PSX_RESUME(0x80065498)
    PSX_BLOCK(ctx, 0x80065498, GATE_2) {
        const bool skip = below_level(ctx, 2);
        PSX_BRANCH(ctx, skip, 0x800654B8, 0x800654AC);
    }
    PSX_RESUME(0x800654AC)
    PSX_BLOCK(ctx, 0x800654AC, 3) {
        format(ctx, PATH_TABLE_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800654B8);
    }
    PSX_RESUME(0x800654B8)
    PSX_BLOCK(ctx, 0x800654B8, 5) {
        steps(ctx, 5);
        set(ctx, S1, SECTOR_BUFFER);
        set(ctx, S0, PATH_TABLE);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0x800654CC);
    }
    // One path-table record into one entry; the identifier copied with its length.
    PSX_RESUME(0x800654CC)
    PSX_BLOCK(ctx, 0x800654CC, 13) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2) + 1);
        CD_TRY(sw(ctx, here(), V0, S0, 0));
        lb(ctx, V0, S1, 6, false);
        CD_TRY(sw(ctx, here(), V0, S0, 4));
        CD_TRY(half_pair(ctx, V0, S1, 2));
        CD_TRY(sw(ctx, here(), V0, S0, 8));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0) + 12);
        set(ctx, A1, reg(ctx, S1) + 8);
        lb(ctx, A2, S1, 0, false);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x80065500);
    }
    PSX_RESUME(0x80065500)
    PSX_BLOCK(ctx, 0x80065500, 8) {
        lb(ctx, V0, S1, 0, false);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0) + reg(ctx, V0));
        sb(ctx, here(), ZERO, V0, 12);
        CD_TRY(load_word(ctx, V1, TRACE_LEVEL));
        steps(ctx, 3);
        set(ctx, V1, static_cast<int32_t>(reg(ctx, V1)) < 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80065540, 0x80065520);
    }
    PSX_RESUME(0x80065520)
    PSX_BLOCK(ctx, 0x80065520, 8) {
        CD_TRY(lw(ctx, here(), A1, S0, 8));
        CD_TRY(lw(ctx, here(), A2, S0, 0));
        CD_TRY(lw(ctx, here(), A3, S0, 4));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0) + 12);
        CD_TRY(sw(ctx, here(), V0, SP, 16));
        format(ctx, PATH_ENTRY_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80065540);
    }
    // Advance by 8 + n + (n & 1) while room, inside the sector and a record follows.
    PSX_RESUME(0x80065540)
    PSX_BLOCK(ctx, 0x80065540, 10) {
        lb(ctx, V0, S1, 0, false);
        steps(ctx, 9);
        set(ctx, S1, reg(ctx, S1) + 8 + reg(ctx, V0) + (reg(ctx, V0) & 1));
        set(ctx, S2, reg(ctx, S2) + 1);
        set(ctx, S0, reg(ctx, S0) + PATH_ENTRY_BYTES);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S2)) < static_cast<int32_t>(PATH_TABLE_ENTRIES));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065588, 0x80065568);
    }
    PSX_RESUME(0x80065568)
    PSX_BLOCK(ctx, 0x80065568, 5) {
        steps(ctx, 5);
        set(ctx, V0, reg(ctx, S1) < SECTOR_BUFFER + SECTOR_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065588, 0x8006557C);
    }
    PSX_RESUME(0x8006557C)
    PSX_BLOCK(ctx, 0x8006557C, 3) {
        lb(ctx, V0, S1, 0, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800654CC, 0x80065588);
    }
    PSX_RESUME(0x80065588)
    PSX_BLOCK(ctx, 0x80065588, 3) {
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S2)) < static_cast<int32_t>(PATH_TABLE_ENTRIES));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065598, 0x80065594);
    }
    PSX_RESUME(0x80065594)
    PSX_BLOCK(ctx, 0x80065594, 1) {
        CD_TRY(sw(ctx, here(), ZERO, S0, 4));
        PSX_GOTO(ctx, 0x80065598);
    }
    PSX_RESUME(0x80065598)
    PSX_BLOCK(ctx, 0x80065598, 2 + GATE_2) {
        CD_TRY(store_word(ctx, ZERO, HELD_DIRECTORY));
        const bool skip = below_level(ctx, 2);
        PSX_BRANCH(ctx, skip, 0x800655C4, 0x800655B4);
    }
    PSX_RESUME(0x800655B4)
    PSX_BLOCK(ctx, 0x800655B4, 4) {
        format(ctx, PATH_COUNT_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, BIOS_PRINTF, 0x800655C4);
    }
    PSX_RESUME(0x800655C4)
    PSX_BLOCK(ctx, 0x800655C4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x800655D0);
    }
    PSX_RESUME(0x800655CC)
    PSX_BLOCK(ctx, 0x800655CC, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x800655D0);
    }
    PSX_RESUME(0x800655D0)
    PSX_BLOCK(ctx, 0x800655D0, 6) {
        CD_TRY(restore_registers(ctx, 40, 24, 3, 36));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Directory lookup: a0 parent number, a1 name. v0 = the first entry's number (index + 1) with
// that parent and that whole name, or -1; an entry with parent 0 ends the scan. Frame (40
// bytes): s0 parent, s1 name, s2 index, s3 entry at sp+16..28, ra at sp+32.
//@psx routine sdk_cd::directory_lookup 0x80065678:0xA4
//@psx game 0x80065678 sdk_cd::directory_lookup
//@psx game-resume 0x800656A4 sdk_cd::directory_lookup
//@psx game-resume 0x800656B0 sdk_cd::directory_lookup
//@psx game-resume 0x800656B8 sdk_cd::directory_lookup
//@psx game-resume 0x800656C4 sdk_cd::directory_lookup
//@psx game-resume 0x800656CC sdk_cd::directory_lookup
//@psx game-resume 0x800656D4 sdk_cd::directory_lookup
//@psx game-resume 0x800656E8 sdk_cd::directory_lookup
//@psx game-resume 0x800656EC sdk_cd::directory_lookup
void directory_lookup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIRECTORY_LOOKUP)
    PSX_BLOCK(ctx, 0x80065678, 11) {
        CD_TRY(save_registers(ctx, 40, 16, 4, 32));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, 0);
        set(ctx, S3, PATH_TABLE);
        PSX_GOTO(ctx, 0x800656A4);
    }
    PSX_RESUME(0x800656A4)
    PSX_BLOCK(ctx, 0x800656A4, 3) {
        CD_TRY(lw(ctx, here(), V0, S3, 4));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800656E8, 0x800656B0);
    }
    PSX_RESUME(0x800656B0)
    PSX_BLOCK(ctx, 0x800656B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S0), 0x800656D4, 0x800656B8);
    }
    PSX_RESUME(0x800656B8)
    PSX_BLOCK(ctx, 0x800656B8, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S3) + 12);
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, BIOS_STRCMP, 0x800656C4);
    }
    PSX_RESUME(0x800656C4)
    PSX_BLOCK(ctx, 0x800656C4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800656D4, 0x800656CC);
    }
    PSX_RESUME(0x800656CC)
    PSX_BLOCK(ctx, 0x800656CC, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0x800656EC);
    }
    PSX_RESUME(0x800656D4)
    PSX_BLOCK(ctx, 0x800656D4, 5) {
        steps(ctx, 5);
        set(ctx, S2, reg(ctx, S2) + 1);
        set(ctx, S3, reg(ctx, S3) + PATH_ENTRY_BYTES);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S2)) < static_cast<int32_t>(PATH_TABLE_ENTRIES));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800656A4, 0x800656E8);
    }
    PSX_RESUME(0x800656E8)
    PSX_BLOCK(ctx, 0x800656E8, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x800656EC);
    }
    PSX_RESUME(0x800656EC)
    PSX_BLOCK(ctx, 0x800656EC, 7) {
        CD_TRY(restore_registers(ctx, 40, 16, 4, 32));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Directory load: a0 directory number. v0 = 1 when its records are cached (no disc access when
// it is the one held), 0 when its sector was not read. Records 0 and 1 take the fixed names.
// Frame (48 bytes): sp+16, sp+20 the trace's further values, s0 number, s1 record, s2 cache
// record, s3 count at sp+24..36, ra at sp+40.
//@psx routine sdk_cd::directory_load 0x8006571C:0x29C
//@psx game 0x8006571C sdk_cd::directory_load
//@psx game-resume 0x80065748 sdk_cd::directory_load
//@psx game-resume 0x80065750 sdk_cd::directory_load
//@psx game-resume 0x80065780 sdk_cd::directory_load
//@psx game-resume 0x80065788 sdk_cd::directory_load
//@psx game-resume 0x80065798 sdk_cd::directory_load
//@psx game-resume 0x800657A4 sdk_cd::directory_load
//@psx game-resume 0x800657AC sdk_cd::directory_load
//@psx game-resume 0x800657C0 sdk_cd::directory_load
//@psx game-resume 0x800657CC sdk_cd::directory_load
//@psx game-resume 0x800657E0 sdk_cd::directory_load
//@psx game-resume 0x800657FC sdk_cd::directory_load
//@psx game-resume 0x80065818 sdk_cd::directory_load
//@psx game-resume 0x8006582C sdk_cd::directory_load
//@psx game-resume 0x80065834 sdk_cd::directory_load
//@psx game-resume 0x80065840 sdk_cd::directory_load
//@psx game-resume 0x80065854 sdk_cd::directory_load
//@psx game-resume 0x8006585C sdk_cd::directory_load
//@psx game-resume 0x8006586C sdk_cd::directory_load
//@psx game-resume 0x80065878 sdk_cd::directory_load
//@psx game-resume 0x8006588C sdk_cd::directory_load
//@psx game-resume 0x800658B4 sdk_cd::directory_load
//@psx game-resume 0x800658D0 sdk_cd::directory_load
//@psx game-resume 0x800658E4 sdk_cd::directory_load
//@psx game-resume 0x800658F0 sdk_cd::directory_load
//@psx game-resume 0x80065904 sdk_cd::directory_load
//@psx game-resume 0x80065908 sdk_cd::directory_load
//@psx game-resume 0x8006591C sdk_cd::directory_load
//@psx game-resume 0x8006592C sdk_cd::directory_load
//@psx game-resume 0x80065930 sdk_cd::directory_load
void directory_load(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DIRECTORY_LOAD)
    PSX_BLOCK(ctx, 0x8006571C, 11) {
        CD_TRY(save_registers(ctx, 48, 24, 4, 40));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        CD_TRY(load_word(ctx, V0, HELD_DIRECTORY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S0), 0x80065750, 0x80065748);
    }
    PSX_RESUME(0x80065748)
    PSX_BLOCK(ctx, 0x80065748, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80065930);
    }
    // The first sector of entry a0 - 1's extent.
    PSX_RESUME(0x80065750)
    PSX_BLOCK(ctx, 0x80065750, 12) {
        steps(ctx, 7);
        set(ctx, AT, hi_part(PATH_TABLE) + (reg(ctx, S0) - 1) * PATH_ENTRY_BYTES);
        CD_TRY(lw(ctx, here(), A1, AT, lo_part(PATH_TABLE + 8)));
        steps(ctx, 4);
        set(ctx, A0, 1);
        set(ctx, A2, SECTOR_BUFFER);
        PSX_CALL(ctx, SECTOR_READ, 0x80065780);
    }
    PSX_RESUME(0x80065780)
    PSX_BLOCK(ctx, 0x80065780, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800657AC, 0x80065788);
    }
    PSX_RESUME(0x80065788)
    PSX_BLOCK(ctx, 0x80065788, GATE_1) {
        const bool skip = below_level(ctx, 1);
        PSX_BRANCH(ctx, skip, 0x800657A4, 0x80065798);
    }
    PSX_RESUME(0x80065798)
    PSX_BLOCK(ctx, 0x80065798, 3) {
        format(ctx, DIR_FAILED_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800657A4);
    }
    PSX_RESUME(0x800657A4)
    PSX_BLOCK(ctx, 0x800657A4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80065930);
    }
    PSX_RESUME(0x800657AC)
    PSX_BLOCK(ctx, 0x800657AC, GATE_2) {
        const bool skip = below_level(ctx, 2);
        PSX_BRANCH(ctx, skip, 0x800657CC, 0x800657C0);
    }
    PSX_RESUME(0x800657C0)
    PSX_BLOCK(ctx, 0x800657C0, 3) {
        format(ctx, DIR_READ_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800657CC);
    }
    PSX_RESUME(0x800657CC)
    PSX_BLOCK(ctx, 0x800657CC, 5) {
        steps(ctx, 5);
        set(ctx, S1, SECTOR_BUFFER);
        set(ctx, S2, FILE_CACHE);
        set(ctx, S3, 0);
        PSX_GOTO(ctx, 0x800657E0);
    }
    // One directory record: the extent as a location, the size, the name.
    PSX_RESUME(0x800657E0)
    PSX_BLOCK(ctx, 0x800657E0, 7) {
        CD_TRY(half_pair(ctx, V0, S1, 2));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, V0));
        set(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, SECTOR_TO_LOCATION, 0x800657FC);
    }
    PSX_RESUME(0x800657FC)
    PSX_BLOCK(ctx, 0x800657FC, 7) {
        CD_TRY(half_pair(ctx, V0, S1, 10));
        CD_TRY(sw(ctx, here(), V0, S2, 4));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) != 0, 0x80065834, 0x80065818);
    }
    PSX_RESUME(0x80065818)
    PSX_BLOCK(ctx, 0x80065818, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S2) + 8);
        set(ctx, A1, OWN_ENTRY_NAME);
        set(ctx, A2, 2);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x8006582C);
    }
    PSX_RESUME(0x8006582C)
    PSX_BLOCK(ctx, 0x8006582C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065878);
    }
    PSX_RESUME(0x80065834)
    PSX_BLOCK(ctx, 0x80065834, 3) {
        li1(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) != reg(ctx, V0), 0x8006585C, 0x80065840);
    }
    PSX_RESUME(0x80065840)
    PSX_BLOCK(ctx, 0x80065840, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S2) + 8);
        set(ctx, A1, PARENT_ENTRY_NAME);
        set(ctx, A2, 3);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x80065854);
    }
    PSX_RESUME(0x80065854)
    PSX_BLOCK(ctx, 0x80065854, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065878);
    }
    PSX_RESUME(0x8006585C)
    PSX_BLOCK(ctx, 0x8006585C, 4) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S2) + 8);
        set(ctx, A1, reg(ctx, S1) + 33);
        lb(ctx, A2, S1, 32, false);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x8006586C);
    }
    PSX_RESUME(0x8006586C)
    PSX_BLOCK(ctx, 0x8006586C, 3) {
        lb(ctx, V0, S1, 32, false);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2) + reg(ctx, V0));
        sb(ctx, here(), ZERO, V0, 8);
        PSX_GOTO(ctx, 0x80065878);
    }
    PSX_RESUME(0x80065878)
    PSX_BLOCK(ctx, 0x80065878, GATE_2) {
        const bool skip = below_level(ctx, 2);
        PSX_BRANCH(ctx, skip, 0x800658B4, 0x8006588C);
    }
    PSX_RESUME(0x8006588C)
    PSX_BLOCK(ctx, 0x8006588C, 10) {
        lb(ctx, A1, S2, 0, false);
        lb(ctx, A2, S2, 1, false);
        lb(ctx, A3, S2, 2, false);
        CD_TRY(lw(ctx, here(), V0, S2, 4));
        CD_TRY(sw(ctx, here(), V0, SP, 16));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2) + 8);
        CD_TRY(sw(ctx, here(), V0, SP, 20));
        format(ctx, DIR_RECORD_FORMAT);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800658B4);
    }
    // Advance by the record length while room, a record follows and it lies in the sector.
    PSX_RESUME(0x800658B4)
    PSX_BLOCK(ctx, 0x800658B4, 7) {
        lb(ctx, V0, S1, 0, false);
        steps(ctx, 6);
        set(ctx, S1, reg(ctx, S1) + reg(ctx, V0));
        set(ctx, S3, reg(ctx, S3) + 1);
        set(ctx, S2, reg(ctx, S2) + FILE_RECORD_BYTES);
        set(ctx, V1, static_cast<int32_t>(reg(ctx, S3)) < static_cast<int32_t>(FILE_CACHE_RECORDS));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800658F0, 0x800658D0);
    }
    PSX_RESUME(0x800658D0)
    PSX_BLOCK(ctx, 0x800658D0, 5) {
        steps(ctx, 5);
        set(ctx, V0, reg(ctx, S1) < SECTOR_BUFFER + SECTOR_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800658F0, 0x800658E4);
    }
    PSX_RESUME(0x800658E4)
    PSX_BLOCK(ctx, 0x800658E4, 3) {
        lb(ctx, V0, S1, 0, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800657E0, 0x800658F0);
    }
    PSX_RESUME(0x800658F0)
    PSX_BLOCK(ctx, 0x800658F0, 5) {
        CD_TRY(store_word(ctx, S0, HELD_DIRECTORY));
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, S3)) < static_cast<int32_t>(FILE_CACHE_RECORDS));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065908, 0x80065904);
    }
    PSX_RESUME(0x80065904)
    PSX_BLOCK(ctx, 0x80065904, 1) {
        sb(ctx, here(), ZERO, S2, 8);
        PSX_GOTO(ctx, 0x80065908);
    }
    PSX_RESUME(0x80065908)
    PSX_BLOCK(ctx, 0x80065908, GATE_2) {
        const bool skip = below_level(ctx, 2);
        PSX_BRANCH(ctx, skip, 0x8006592C, 0x8006591C);
    }
    PSX_RESUME(0x8006591C)
    PSX_BLOCK(ctx, 0x8006591C, 4) {
        format(ctx, DIR_COUNT_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, BIOS_PRINTF, 0x8006592C);
    }
    PSX_RESUME(0x8006592C)
    PSX_BLOCK(ctx, 0x8006592C, 1) {
        li1(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80065930);
    }
    PSX_RESUME(0x80065930)
    PSX_BLOCK(ctx, 0x80065930, 7) {
        CD_TRY(restore_registers(ctx, 48, 24, 4, 40));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sector read: a0 count, a1 first sector, a2 destination. The position set (its result not
// looked at), the read started in 2048-byte mode and waited for; v0 = 1 when no sector is left.
// Frame (40 bytes): the location at sp+16, s0 count at sp+24, s1 destination at sp+28, ra at
// sp+32.
//@psx routine sdk_cd::sector_read 0x800659B8:0x74
//@psx game 0x800659B8 sdk_cd::sector_read
//@psx game-resume 0x800659DC sdk_cd::sector_read
//@psx game-resume 0x800659EC sdk_cd::sector_read
//@psx game-resume 0x800659FC sdk_cd::sector_read
//@psx game-resume 0x80065A08 sdk_cd::sector_read
void sector_read(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SECTOR_READ)
    PSX_BLOCK(ctx, 0x800659B8, 9) {
        CD_TRY(save_registers(ctx, 40, 24, 2, 32));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A2));
        set(ctx, A0, reg(ctx, A1));
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, SECTOR_TO_LOCATION, 0x800659DC);
    }
    PSX_RESUME(0x800659DC)
    PSX_BLOCK(ctx, 0x800659DC, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_SET_POSITION);
        set(ctx, A1, reg(ctx, SP) + 16);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x800659EC);
    }
    PSX_RESUME(0x800659EC)
    PSX_BLOCK(ctx, 0x800659EC, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        set(ctx, A2, READ_MODE_DATA);
        PSX_CALL(ctx, READ_START, 0x800659FC);
    }
    PSX_RESUME(0x800659FC)
    PSX_BLOCK(ctx, 0x800659FC, 3) {
        steps(ctx, 3);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        PSX_CALL(ctx, READ_WAIT, 0x80065A08);
    }
    PSX_RESUME(0x80065A08)
    PSX_BLOCK(ctx, 0x80065A08, 6) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) == 0);
        CD_TRY(restore_registers(ctx, 40, 24, 2, 32));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
