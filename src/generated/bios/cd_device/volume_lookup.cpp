// The ISO9660 lookup engine: the volume load (primary volume descriptor, disc identity and the
// path-table cache) and the path lookup (path-table walk, the one-directory cache and the
// wildcard match of the final component).
#include "cd_device.h"

namespace cdd {

namespace {

constexpr uint32_t DESCRIPTOR_SECTOR = 16;
constexpr int16_t PVD_ID = 1, PVD_VOLUME_SIZE = 80, PVD_PATH_TABLE = 140;
constexpr uint32_t ID_LENGTH = 5;
constexpr uint32_t SECTOR_WORDS = 512;
// Path-table record: length, extended-attribute length, extent, parent, identifier.
constexpr int16_t PTR_LENGTH = 0, PTR_EXTENT = 2, PTR_PARENT = 6, PTR_NAME = 8;
// Directory record: length, extent, data length, identifier length, identifier.
constexpr int16_t DR_LENGTH = 0, DR_EXTENT = 2, DR_SIZE = 10, DR_NAME_LENGTH = 32, DR_NAME = 33;
constexpr uint32_t BACKSLASH = 0x5C, QUESTION = 0x3F;
constexpr uint32_t MAX_DEPTH = 8;

// Copies of identifiers stop before the area behind their cache: the terminator's byte is the
// last one a copy may write.
inline uint32_t bounded_copy(uint32_t dest, uint32_t length, uint32_t area_end)
{
    return dest + length < area_end ? length : area_end - 1 - dest;
}

// Whether the joined path fits the path buffer (127 characters and NUL).
inline bool joined_path_fits(uint32_t path)
{
    uint32_t n = guest_strlen(path, PATH_LIMIT);
    if (peek_byte(path) != BACKSLASH)
        n += guest_strlen(KSEG0 | CURRENT_DIR, PATH_LIMIT) + guest_strlen(SEPARATOR, PATH_LIMIT);
    return n <= PATH_LIMIT;
}

} // namespace

// a0 = directory-cache index the final search starts at, a1 = path (absolute with a leading
// backslash, else joined to the current directory). Returns the matching entry's index (also
// stored at 0x52A8) or -1. A joined path over 127 characters or a component over 43 fails.
//@psx routine cdd::lookup_path 0xBFC0310C:0x2F8
//@psx bios 0x1FC0310C cdd::lookup_path
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03150
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03154
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03168
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC0316C
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03188
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03190
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031A0
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031A8
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031B4
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031C0
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031D4
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031E4
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031F0
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031F8
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC031FC
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03204
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03218
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03248
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03254
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03264
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03274
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03280
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03298
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC032B4
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC032D4
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC032E0
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC032EC
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC0330C
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03318
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03320
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03330
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03338
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03340
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC0334C
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03354
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03360
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03370
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03378
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC0338C
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC03398
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC033A4
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC033A8
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC033DC
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC033E8
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC033F0
//@psx cont cdd::lookup_path 0x1FC0310C 0xBFC033F8
void lookup_path(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0310C)
    // s0 = start index, s1 = path, s2 = path-table count, s3 = depth left, s4 = directory
    // number, s5 = parse position, s6 = component end, s7 = cache entry, fp = index.
    PSX_BLOCK(ctx, 0xBFC0310C, 17) {
        set(ctx, SP, reg(ctx, SP) - 112);
        CD_MEM(sw(ctx, 0xBFC03110, RA, SP, 104) && sw(ctx, 0xBFC03114, FP, SP, 100) &&
               sw(ctx, 0xBFC03118, S7, SP, 96) && sw(ctx, 0xBFC0311C, S6, SP, 92) &&
               sw(ctx, 0xBFC03120, S5, SP, 88) && sw(ctx, 0xBFC03124, S4, SP, 84) &&
               sw(ctx, 0xBFC03128, S3, SP, 80) && sw(ctx, 0xBFC0312C, S2, SP, 76) &&
               sw(ctx, 0xBFC03130, S1, SP, 72) && sw(ctx, 0xBFC03134, S0, SP, 68));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        CD_REST();
        if (!joined_path_fits(reg(ctx, S1)))
            PSX_GOTO(ctx, 0xBFC033F0);
        PSX_GOTO(ctx, 0xBFC03150);
    }
    PSX_RESUME(0xBFC03150)
    PSX_BLOCK(ctx, 0xBFC03150, 1) {
        CD_MEM(lw_at(ctx, 0xBFC03150, S2, PT_COUNT));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03154);
    }
    PSX_RESUME(0xBFC03154)
    PSX_BLOCK(ctx, 0xBFC03154, 1) {
        sb(ctx, 0xBFC03154, ZERO, SP, 16);
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03168);
    }
    PSX_RESUME(0xBFC03168)
    PSX_BLOCK(ctx, 0xBFC03168, 1) {
        CD_REST();
        set(ctx, S3, MAX_DEPTH);
        PSX_GOTO(ctx, 0xBFC0316C);
    }
    PSX_RESUME(0xBFC0316C)
    PSX_BLOCK(ctx, 0xBFC0316C, 1) {
        CD_REST();
        set(ctx, S4, 1);
        PSX_GOTO(ctx, 0xBFC03188);
    }
    // The joined path in the path buffer.
    PSX_RESUME(0xBFC03188)
    PSX_BLOCK(ctx, 0xBFC03188, 4) {
        CD_MEM(lbu(ctx, T6, S1, 0));
        CD_REST();
        set(ctx, A0, PATH_BUFFER);
        PSX_BRANCH(ctx, reg(ctx, T6) == BACKSLASH, 0xBFC03190, 0xBFC031B4);
    }
    PSX_RESUME(0xBFC03190)
    PSX_BLOCK(ctx, 0xBFC03190, 1) {
        CD_REST();
        set(ctx, A1, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC031A0);
    }
    PSX_RESUME(0xBFC031A0)
    PSX_BLOCK(ctx, 0xBFC031A0, 5) {
        CD_MEM(lbu(ctx, T6, A1, 0));
        sb(ctx, 0xBFC031A4, T6, A0, 0);
        CD_REST();
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC031A0, 0xBFC031A8);
    }
    PSX_RESUME(0xBFC031A8)
    PSX_BLOCK(ctx, 0xBFC031A8, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC031F8);
    }
    PSX_RESUME(0xBFC031B4)
    PSX_BLOCK(ctx, 0xBFC031B4, 2) {
        CD_REST();
        set(ctx, A1, KSEG0 | CURRENT_DIR);
        PSX_GOTO(ctx, 0xBFC031C0);
    }
    PSX_RESUME(0xBFC031C0)
    PSX_BLOCK(ctx, 0xBFC031C0, 5) {
        CD_MEM(lbu(ctx, T6, A1, 0));
        sb(ctx, 0xBFC031C4, T6, A0, 0);
        CD_REST();
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC031C0, 0xBFC031D4);
    }
    PSX_RESUME(0xBFC031D4)
    PSX_BLOCK(ctx, 0xBFC031D4, 4) {
        CD_REST();
        set(ctx, A0, PATH_BUFFER);
        set(ctx, A1, SEPARATOR);
        PSX_CALL(ctx, APPEND, 0xBFC031E4);
    }
    PSX_RESUME(0xBFC031E4)
    PSX_BLOCK(ctx, 0xBFC031E4, 3) {
        CD_REST();
        set(ctx, A0, PATH_BUFFER);
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, APPEND, 0xBFC031F0);
    }
    PSX_RESUME(0xBFC031F0)
    PSX_BLOCK(ctx, 0xBFC031F0, 1) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC031F8);
    }
    // The first character is skipped as the leading backslash.
    PSX_RESUME(0xBFC031F8)
    PSX_BLOCK(ctx, 0xBFC031F8, 1) {
        CD_REST();
        set(ctx, S5, PATH_BUFFER + 1);
        PSX_GOTO(ctx, 0xBFC031FC);
    }
    // One component into the buffer at sp + 16, up to a backslash or the terminator.
    PSX_RESUME(0xBFC031FC)
    PSX_BLOCK(ctx, 0xBFC031FC, 2) {
        CD_REST();
        set(ctx, S6, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0xBFC03204);
    }
    PSX_RESUME(0xBFC03204)
    PSX_BLOCK(ctx, 0xBFC03204, 5) {
        CD_MEM(lbu(ctx, T6, S5, 0));
        uint32_t c = reg(ctx, T6);
        if (c == BACKSLASH || c == 0) {
            CD_REST();
            PSX_GOTO(ctx, 0xBFC03218);
        }
        if (reg(ctx, S6) - (reg(ctx, SP) + 16) >= COMPONENT_LIMIT) {
            CD_REST();
            PSX_GOTO(ctx, 0xBFC033F0);
        }
        sb(ctx, 0xBFC03210, T6, S6, 0);
        CD_REST();
        set(ctx, S6, reg(ctx, S6) + 1);
        set(ctx, S5, reg(ctx, S5) + 1);
        PSX_GOTO(ctx, 0xBFC03204);
    }
    // A backslash ends a directory component; the terminator the final one, whose directory
    // is read into the directory cache unless it is the cached one.
    PSX_RESUME(0xBFC03218)
    PSX_BLOCK(ctx, 0xBFC03218, 12) {
        sb(ctx, 0xBFC03218, ZERO, S6, 0);
        if (reg(ctx, T6) == BACKSLASH) {
            CD_REST();
            PSX_GOTO(ctx, 0xBFC03318);
        }
        CD_MEM(lw(ctx, 0xBFC03220, T7, ZERO, static_cast<int16_t>(DIR_NUMBER)));
        if (reg(ctx, T7) == reg(ctx, S4)) {
            CD_REST();
            PSX_GOTO(ctx, 0xBFC0338C);
        }
        set(ctx, T8, PT_ENTRY);
        multu(ctx, S4, T8);
        mflo(ctx, T8);
        set(ctx, T8, reg(ctx, T8) + PT_CACHE - PT_ENTRY);
        CD_MEM(lw(ctx, 0xBFC03238, A1, T8, PE_SECTOR));
        CD_REST();
        set(ctx, A0, 1);
        set(ctx, A2, SECTOR_BUFFER);
        PSX_CALL(ctx, SECTOR_READ, 0xBFC03248);
    }
    PSX_RESUME(0xBFC03248)
    PSX_BLOCK(ctx, 0xBFC03248, 3) {
        CD_REST();
        set(ctx, T6, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T6), 0xBFC0338C, 0xBFC03254);
    }
    // Fill: s5 = record, s7 = entry, fp = count.
    PSX_RESUME(0xBFC03254)
    PSX_BLOCK(ctx, 0xBFC03254, 5) {
        steps(ctx, 1);
        set(ctx, S5, SECTOR_BUFFER);
        CD_MEM(lbu(ctx, T6, S5, DR_LENGTH));
        CD_REST();
        set(ctx, S7, DIR_CACHE);
        set(ctx, FP, 0);
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC0330C, 0xBFC03264);
    }
    PSX_RESUME(0xBFC03264)
    PSX_BLOCK(ctx, 0xBFC03264, 2) {
        CD_REST();
        set(ctx, A0, reg(ctx, SP) + 60);
        PSX_GOTO(ctx, 0xBFC03274);
    }
    PSX_RESUME(0xBFC03274)
    PSX_BLOCK(ctx, 0xBFC03274, 3) {
        CD_REST();
        set(ctx, A1, reg(ctx, S5) + DR_EXTENT);
        set(ctx, A2, 4);
        PSX_CALL(ctx, COPY, 0xBFC03280);
    }
    PSX_RESUME(0xBFC03280)
    PSX_BLOCK(ctx, 0xBFC03280, 6) {
        CD_MEM(lw(ctx, 0xBFC03280, T6, SP, 60) && sw(ctx, 0xBFC03284, T6, S7, DE_SECTOR));
        CD_REST();
        set(ctx, A0, reg(ctx, SP) + 60);
        set(ctx, A1, reg(ctx, S5) + DR_SIZE);
        set(ctx, A2, 4);
        PSX_CALL(ctx, COPY, 0xBFC03298);
    }
    PSX_RESUME(0xBFC03298)
    PSX_BLOCK(ctx, 0xBFC03298, 7) {
        CD_MEM(lw(ctx, 0xBFC03298, T6, SP, 60) && sw(ctx, 0xBFC0329C, T6, S7, DE_SIZE) &&
               lbu(ctx, A2, S5, DR_NAME_LENGTH));
        set(ctx, A0, reg(ctx, S7) + DE_NAME);
        set(ctx, A2, bounded_copy(reg(ctx, A0), reg(ctx, A2), PT_CACHE));
        CD_MEM(sw(ctx, 0xBFC032A4, A2, SP, 64));
        CD_REST();
        set(ctx, A1, reg(ctx, S5) + DR_NAME);
        PSX_CALL(ctx, COPY, 0xBFC032B4);
    }
    PSX_RESUME(0xBFC032B4)
    PSX_BLOCK(ctx, 0xBFC032B4, 8) {
        CD_MEM(lw(ctx, 0xBFC032B4, T6, SP, 64));
        steps(ctx, 1);
        set(ctx, T6, reg(ctx, T6) + reg(ctx, S7));
        sb(ctx, 0xBFC032BC, ZERO, T6, DE_NAME);
        CD_MEM(lbu(ctx, T7, S5, DR_LENGTH));
        CD_REST();
        set(ctx, S5, reg(ctx, S5) + reg(ctx, T7));
        set(ctx, FP, reg(ctx, FP) + 1);
        set(ctx, S7, reg(ctx, S7) + DIR_ENTRY);
        PSX_GOTO(ctx, 0xBFC032D4);
    }
    PSX_RESUME(0xBFC032D4)
    PSX_BLOCK(ctx, 0xBFC032D4, 3) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, S5) >= SECTOR_END, 0xBFC0330C, 0xBFC032E0);
    }
    PSX_RESUME(0xBFC032E0)
    PSX_BLOCK(ctx, 0xBFC032E0, 3) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, FP) == DIR_MAX, 0xBFC0330C, 0xBFC032EC);
    }
    PSX_RESUME(0xBFC032EC)
    PSX_BLOCK(ctx, 0xBFC032EC, 3) {
        CD_MEM(lbu(ctx, T6, S5, DR_LENGTH));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC03264, 0xBFC0330C);
    }
    PSX_RESUME(0xBFC0330C)
    PSX_BLOCK(ctx, 0xBFC0330C, 3) {
        CD_MEM(sw(ctx, 0xBFC0330C, FP, ZERO, static_cast<int16_t>(DIR_COUNT)) &&
               sw(ctx, 0xBFC03310, S4, ZERO, static_cast<int16_t>(DIR_NUMBER)));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC0338C);
    }
    // Directory component: the first path-table entry with this parent and this exact name.
    PSX_RESUME(0xBFC03318)
    PSX_BLOCK(ctx, 0xBFC03318, 2) {
        CD_REST();
        set(ctx, FP, 0);
        set(ctx, S7, PT_CACHE);
        PSX_GOTO(ctx, 0xBFC03320);
    }
    PSX_RESUME(0xBFC03320)
    PSX_BLOCK(ctx, 0xBFC03320, 3) {
        CD_REST();
        PSX_BRANCH(ctx, sreg(ctx, FP) < sreg(ctx, S2), 0xBFC03330, 0xBFC033F0);
    }
    PSX_RESUME(0xBFC03330)
    PSX_BLOCK(ctx, 0xBFC03330, 3) {
        CD_MEM(lw(ctx, 0xBFC03330, T6, S7, PE_PARENT));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == reg(ctx, S4), 0xBFC03338, 0xBFC03360);
    }
    PSX_RESUME(0xBFC03338)
    PSX_BLOCK(ctx, 0xBFC03338, 2) {
        CD_REST();
        set(ctx, T8, reg(ctx, S7) + PE_NAME);
        set(ctx, T9, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0xBFC03340);
    }
    PSX_RESUME(0xBFC03340)
    PSX_BLOCK(ctx, 0xBFC03340, 4) {
        CD_MEM(lbu(ctx, T6, T8, 0) && lbu(ctx, T7, T9, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) != reg(ctx, T7), 0xBFC03360, 0xBFC0334C);
    }
    PSX_RESUME(0xBFC0334C)
    PSX_BLOCK(ctx, 0xBFC0334C, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC03370, 0xBFC03354);
    }
    PSX_RESUME(0xBFC03354)
    PSX_BLOCK(ctx, 0xBFC03354, 3) {
        CD_REST();
        set(ctx, T8, reg(ctx, T8) + 1);
        set(ctx, T9, reg(ctx, T9) + 1);
        PSX_GOTO(ctx, 0xBFC03340);
    }
    PSX_RESUME(0xBFC03360)
    PSX_BLOCK(ctx, 0xBFC03360, 3) {
        CD_REST();
        set(ctx, FP, reg(ctx, FP) + 1);
        set(ctx, S7, reg(ctx, S7) + PT_ENTRY);
        PSX_GOTO(ctx, 0xBFC03320);
    }
    PSX_RESUME(0xBFC03370)
    PSX_BLOCK(ctx, 0xBFC03370, 2) {
        CD_REST();
        set(ctx, S3, reg(ctx, S3) - 1);
        set(ctx, S4, reg(ctx, FP) + 1);
        PSX_GOTO(ctx, 0xBFC03378);
    }
    PSX_RESUME(0xBFC03378)
    PSX_BLOCK(ctx, 0xBFC03378, 4) {
        CD_REST();
        set(ctx, S5, reg(ctx, S5) + 1);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0xBFC033F0, 0xBFC031FC);
    }
    // Final component: the lowest directory-cache index from s0 on whose name it matches.
    PSX_RESUME(0xBFC0338C)
    PSX_BLOCK(ctx, 0xBFC0338C, 5) {
        steps(ctx, 1);
        set(ctx, FP, reg(ctx, S0));
        set(ctx, T6, DIR_ENTRY);
        multu(ctx, S0, T6);
        mflo(ctx, T6);
        CD_REST();
        set(ctx, S7, reg(ctx, T6) + DIR_CACHE);
        PSX_GOTO(ctx, 0xBFC03398);
    }
    PSX_RESUME(0xBFC03398)
    PSX_BLOCK(ctx, 0xBFC03398, 3) {
        CD_MEM(lw(ctx, 0xBFC03398, T6, ZERO, static_cast<int16_t>(DIR_COUNT)));
        CD_REST();
        PSX_BRANCH(ctx, sreg(ctx, FP) < sreg(ctx, T6), 0xBFC033A4, 0xBFC033F0);
    }
    PSX_RESUME(0xBFC033A4)
    PSX_BLOCK(ctx, 0xBFC033A4, 2) {
        CD_REST();
        set(ctx, T8, reg(ctx, S7) + DE_NAME);
        set(ctx, T9, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0xBFC033A8);
    }
    // n = cached name, c = component: a name end matches an end or '?'; '?' matches any
    // character; a component ending first does not match.
    PSX_RESUME(0xBFC033A8)
    PSX_BLOCK(ctx, 0xBFC033A8, 10) {
        CD_MEM(lbu(ctx, T6, T8, 0) && lbu(ctx, T7, T9, 0));
        CD_REST();
        uint32_t n = reg(ctx, T6), c = reg(ctx, T7);
        if (n == 0)
            PSX_BRANCH(ctx, c == 0 || c == QUESTION, 0xBFC033DC, 0xBFC033E8);
        if (c == 0 || (c != QUESTION && c != n))
            PSX_GOTO(ctx, 0xBFC033E8);
        set(ctx, T8, reg(ctx, T8) + 1);
        set(ctx, T9, reg(ctx, T9) + 1);
        PSX_GOTO(ctx, 0xBFC033A8);
    }
    PSX_RESUME(0xBFC033DC)
    PSX_BLOCK(ctx, 0xBFC033DC, 3) {
        CD_MEM(sw(ctx, 0xBFC033DC, FP, ZERO, static_cast<int16_t>(LAST_MATCH)));
        CD_REST();
        set(ctx, V0, reg(ctx, FP));
        PSX_GOTO(ctx, 0xBFC033F8);
    }
    PSX_RESUME(0xBFC033E8)
    PSX_BLOCK(ctx, 0xBFC033E8, 3) {
        CD_REST();
        set(ctx, FP, reg(ctx, FP) + 1);
        set(ctx, S7, reg(ctx, S7) + DIR_ENTRY);
        PSX_GOTO(ctx, 0xBFC03398);
    }
    PSX_RESUME(0xBFC033F0)
    PSX_BLOCK(ctx, 0xBFC033F0, 1) {
        CD_REST();
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC033F8);
    }
    PSX_RESUME(0xBFC033F8)
    PSX_BLOCK(ctx, 0xBFC033F8, 12) {
        CD_MEM(lw(ctx, 0xBFC033F8, RA, SP, 104) && lw(ctx, 0xBFC033FC, FP, SP, 100) &&
               lw(ctx, 0xBFC03400, S7, SP, 96) && lw(ctx, 0xBFC03404, S6, SP, 92) &&
               lw(ctx, 0xBFC03408, S5, SP, 88) && lw(ctx, 0xBFC0340C, S4, SP, 84) &&
               lw(ctx, 0xBFC03410, S3, SP, 80) && lw(ctx, 0xBFC03414, S2, SP, 76) &&
               lw(ctx, 0xBFC03418, S1, SP, 72) && lw(ctx, 0xBFC0341C, S0, SP, 68));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 112);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// No arguments. Reads the volume descriptor and the first path-table sector, stores the disc
// identity (volume size XOR the sector's 512 words) and fills the path-table cache; 1 when
// done, 0 on a failed read or a wrong standard identifier.
//@psx routine cdd::load_volume 0xBFC03404:0x1B0
//@psx bios 0x1FC03404 cdd::load_volume
//@psx cont cdd::load_volume 0x1FC03404 0xBFC0343C
//@psx cont cdd::load_volume 0x1FC03404 0xBFC03448
//@psx cont cdd::load_volume 0x1FC03404 0xBFC0344C
//@psx cont cdd::load_volume 0x1FC03404 0xBFC03478
//@psx cont cdd::load_volume 0x1FC03404 0xBFC0348C
//@psx cont cdd::load_volume 0x1FC03404 0xBFC034A4
//@psx cont cdd::load_volume 0x1FC03404 0xBFC034AC
//@psx cont cdd::load_volume 0x1FC03404 0xBFC034B8
//@psx cont cdd::load_volume 0x1FC03404 0xBFC034DC
//@psx cont cdd::load_volume 0x1FC03404 0xBFC034EC
//@psx cont cdd::load_volume 0x1FC03404 0xBFC034F8
//@psx cont cdd::load_volume 0x1FC03404 0xBFC03508
//@psx cont cdd::load_volume 0x1FC03404 0xBFC0351C
//@psx cont cdd::load_volume 0x1FC03404 0xBFC0352C
//@psx cont cdd::load_volume 0x1FC03404 0xBFC03538
//@psx cont cdd::load_volume 0x1FC03404 0xBFC03564
//@psx cont cdd::load_volume 0x1FC03404 0xBFC03578
//@psx cont cdd::load_volume 0x1FC03404 0xBFC0357C
//@psx cont cdd::load_volume 0x1FC03404 0xBFC0358C
//@psx cont cdd::load_volume 0x1FC03404 0xBFC03594
//@psx cont cdd::load_volume 0x1FC03404 0xBFC035AC
void load_volume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03404)
    PSX_BLOCK(ctx, 0xBFC03404, 14) {
        set(ctx, SP, reg(ctx, SP) - 56);
        CD_MEM(sw(ctx, 0xBFC03408, RA, SP, 48) && sw(ctx, 0xBFC0340C, S6, SP, 44) &&
               sw(ctx, 0xBFC03410, S5, SP, 40) && sw(ctx, 0xBFC03414, S4, SP, 36) &&
               sw(ctx, 0xBFC03418, S3, SP, 32) && sw(ctx, 0xBFC0341C, S2, SP, 28) &&
               sw(ctx, 0xBFC03420, S1, SP, 24) && sw(ctx, 0xBFC03424, S0, SP, 20));
        CD_REST();
        set(ctx, A0, 1);
        set(ctx, A1, DESCRIPTOR_SECTOR);
        set(ctx, A2, SECTOR_BUFFER);
        PSX_CALL(ctx, SECTOR_READ, 0xBFC0343C);
    }
    PSX_RESUME(0xBFC0343C)
    PSX_BLOCK(ctx, 0xBFC0343C, 3) {
        CD_REST();
        set(ctx, T6, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T6), 0xBFC034AC, 0xBFC03448);
    }
    // The standard identifier: five bytes from offset 1, equal at a zero common to both.
    PSX_RESUME(0xBFC03448)
    PSX_BLOCK(ctx, 0xBFC03448, 3) {
        CD_REST();
        set(ctx, S0, SECTOR_BUFFER + PVD_ID);
        set(ctx, S1, STANDARD_ID);
        set(ctx, S2, ID_LENGTH);
        PSX_GOTO(ctx, 0xBFC0344C);
    }
    PSX_RESUME(0xBFC0344C)
    PSX_BLOCK(ctx, 0xBFC0344C, 4) {
        CD_MEM(lbu(ctx, T6, S0, 0) && lbu(ctx, T7, S1, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) != reg(ctx, T7), 0xBFC034A4, 0xBFC03478);
    }
    PSX_RESUME(0xBFC03478)
    PSX_BLOCK(ctx, 0xBFC03478, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC034B8, 0xBFC0348C);
    }
    PSX_RESUME(0xBFC0348C)
    PSX_BLOCK(ctx, 0xBFC0348C, 5) {
        CD_REST();
        set(ctx, S0, reg(ctx, S0) + 1);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) - 1);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0xBFC0344C, 0xBFC034B8);
    }
    PSX_RESUME(0xBFC034A4)
    PSX_BLOCK(ctx, 0xBFC034A4, 2) {
        CD_REST();
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC035AC);
    }
    PSX_RESUME(0xBFC034AC)
    PSX_BLOCK(ctx, 0xBFC034AC, 2) {
        CD_REST();
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC035AC);
    }
    // Volume size to the identity word; the Type L path table's first sector.
    PSX_RESUME(0xBFC034B8)
    PSX_BLOCK(ctx, 0xBFC034B8, 9) {
        steps(ctx, 1);
        set(ctx, S0, SECTOR_BUFFER);
        load_unaligned(ctx, T6, S0, PVD_VOLUME_SIZE);  // the fields lie on word boundaries
        load_unaligned(ctx, A1, S0, PVD_PATH_TABLE);
        CD_MEM(sw_at(ctx, 0xBFC034C8, T6, IDENTITY));
        CD_REST();
        set(ctx, A0, 1);
        set(ctx, A2, SECTOR_BUFFER);
        PSX_CALL(ctx, SECTOR_READ, 0xBFC034DC);
    }
    PSX_RESUME(0xBFC034DC)
    PSX_BLOCK(ctx, 0xBFC034DC, 7) {
        CD_MEM(lw_at(ctx, 0xBFC034DC, V1, IDENTITY));
        CD_REST();
        set(ctx, S0, SECTOR_BUFFER);
        set(ctx, S1, SECTOR_WORDS);
        set(ctx, T6, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T6), 0xBFC034AC, 0xBFC034EC);
    }
    PSX_RESUME(0xBFC034EC)
    PSX_BLOCK(ctx, 0xBFC034EC, 6) {
        CD_MEM(lw(ctx, 0xBFC034EC, T6, S0, 0));
        CD_REST();
        set(ctx, V1, reg(ctx, V1) ^ reg(ctx, T6));
        set(ctx, S0, reg(ctx, S0) + 4);
        set(ctx, S1, reg(ctx, S1) - 1);
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0xBFC034EC, 0xBFC034F8);
    }
    // Records: s0 = record, s1 = k, s2 = cache entry.
    PSX_RESUME(0xBFC034F8)
    PSX_BLOCK(ctx, 0xBFC034F8, 8) {
        CD_MEM(sw_at(ctx, 0xBFC034F8, V1, IDENTITY));
        set(ctx, S0, SECTOR_BUFFER);
        CD_MEM(lbu(ctx, S3, S0, PTR_LENGTH));
        CD_REST();
        set(ctx, S1, 1);
        set(ctx, S2, PT_CACHE);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0xBFC03594, 0xBFC03508);
    }
    PSX_RESUME(0xBFC03508)
    PSX_BLOCK(ctx, 0xBFC03508, 5) {
        CD_REST();
        set(ctx, A0, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0xBFC0351C);
    }
    PSX_RESUME(0xBFC0351C)
    PSX_BLOCK(ctx, 0xBFC0351C, 4) {
        CD_REST();
        set(ctx, A1, reg(ctx, S0) + PTR_EXTENT);
        PSX_GOTO(ctx, 0xBFC0352C);
    }
    PSX_RESUME(0xBFC0352C)
    PSX_BLOCK(ctx, 0xBFC0352C, 3) {
        CD_REST();
        set(ctx, A2, 4);
        PSX_CALL(ctx, COPY, 0xBFC03538);
    }
    PSX_RESUME(0xBFC03538)
    PSX_BLOCK(ctx, 0xBFC03538, 14) {
        CD_MEM(lw(ctx, 0xBFC03538, T6, SP, 16) && sw(ctx, 0xBFC0353C, T6, S2, PE_SECTOR) &&
               sw(ctx, 0xBFC03540, S1, S2, PE_NUMBER) && lbu(ctx, T7, S0, PTR_PARENT) &&
               lbu(ctx, T8, S0, PTR_PARENT + 1));
        steps(ctx, 2);
        set(ctx, T7, reg(ctx, T7) | (reg(ctx, T8) << 8));
        CD_MEM(sw(ctx, 0xBFC03554, T7, S2, PE_PARENT));
        CD_REST();
        set(ctx, A0, reg(ctx, S2) + PE_NAME);
        set(ctx, A1, reg(ctx, S0) + PTR_NAME);
        set(ctx, S4, bounded_copy(reg(ctx, A0), reg(ctx, S3), PT_COUNT + 4));
        set(ctx, A2, reg(ctx, S4));
        PSX_CALL(ctx, COPY, 0xBFC03564);
    }
    // Terminator, then the next record: 8 + length, one more for an odd length.
    PSX_RESUME(0xBFC03564)
    PSX_BLOCK(ctx, 0xBFC03564, 6) {
        steps(ctx, 1);
        set(ctx, T6, reg(ctx, S2) + reg(ctx, S4));
        sb(ctx, 0xBFC03568, ZERO, T6, PE_NAME);
        CD_REST();
        set(ctx, S0, reg(ctx, S0) + 8 + reg(ctx, S3));
        PSX_BRANCH(ctx, (reg(ctx, S3) & 1) != 0, 0xBFC03578, 0xBFC0357C);
    }
    PSX_RESUME(0xBFC03578)
    PSX_BLOCK(ctx, 0xBFC03578, 1) {
        CD_REST();
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_GOTO(ctx, 0xBFC0357C);
    }
    PSX_RESUME(0xBFC0357C)
    PSX_BLOCK(ctx, 0xBFC0357C, 6) {
        CD_REST();
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) + PT_ENTRY);
        bool stop = reg(ctx, S0) >= SECTOR_END || reg(ctx, S1) == PT_MAX + 1;
        PSX_BRANCH(ctx, stop, 0xBFC03594, 0xBFC0358C);
    }
    PSX_RESUME(0xBFC0358C)
    PSX_BLOCK(ctx, 0xBFC0358C, 3) {
        CD_MEM(lbu(ctx, S3, S0, PTR_LENGTH));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, S3) != 0, 0xBFC03508, 0xBFC03594);
    }
    PSX_RESUME(0xBFC03594)
    PSX_BLOCK(ctx, 0xBFC03594, 6) {
        CD_MEM(sw(ctx, 0xBFC03594, ZERO, ZERO, static_cast<int16_t>(DIR_NUMBER)));
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, S1) - 1);
        CD_MEM(sw_at(ctx, 0xBFC0359C, S1, PT_COUNT));
        CD_REST();
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC035AC);
    }
    PSX_RESUME(0xBFC035AC)
    PSX_BLOCK(ctx, 0xBFC035AC, 10) {
        CD_MEM(lw(ctx, 0xBFC035AC, RA, SP, 48) && lw(ctx, 0xBFC035B0, S6, SP, 44) &&
               lw(ctx, 0xBFC035B4, S5, SP, 40) && lw(ctx, 0xBFC035B8, S4, SP, 36) &&
               lw(ctx, 0xBFC035BC, S3, SP, 32) && lw(ctx, 0xBFC035C0, S2, SP, 28) &&
               lw(ctx, 0xBFC035C4, S1, SP, 24) && lw(ctx, 0xBFC035C8, S0, SP, 20));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cdd
