// The device's file operations, reached through its descriptor: open, read of whole sectors,
// directory listing (first and next match) and change directory.
#include "cd_device.h"

namespace cdd {

namespace {

constexpr uint32_t SEMICOLON = 0x3B, ASTERISK = 0x2A, QUESTION = 0x3F;
constexpr uint32_t SECTOR_MASK = 0x7FF, SECTOR_SHIFT = 11;

// Upper-casing: a-z lose bit 5, everything else is kept.
inline bool lower_case(uint32_t c) { return c - 'a' < 26; }
constexpr uint32_t UPPER_MASK = 0xDF;

// Whether the open name, with the suffix that open appends to a name without a semicolon,
// fits the 36-byte name buffer.
inline bool open_name_fits(uint32_t name)
{
    uint32_t n = guest_strlen(name, OPEN_NAME_LIMIT);
    if (n > OPEN_NAME_LIMIT)
        return false;
    for (uint32_t i = 0; i < n; ++i)
        if (peek_byte(name + i) == SEMICOLON)
            return true;
    return n + guest_strlen(VERSION_SUFFIX, OPEN_NAME_LIMIT) <= OPEN_NAME_LIMIT;
}

} // namespace

// a0 = FileControlBlock, a1 = name. 0 or -1 (error 16: lid event and no volume; 2: not found
// or a name too long for the name buffer). On success +36, +16, +32, +24, +4 in that order.
//@psx routine cdd::open_file 0xBFC035B4:0x12C
//@psx bios 0x1FC035B4 cdd::open_file
//@psx cont cdd::open_file 0x1FC035B4 0xBFC035D0
//@psx cont cdd::open_file 0x1FC035B4 0xBFC035DC
//@psx cont cdd::open_file 0x1FC035B4 0xBFC035E4
//@psx cont cdd::open_file 0x1FC035B4 0xBFC035EC
//@psx cont cdd::open_file 0x1FC035B4 0xBFC035F8
//@psx cont cdd::open_file 0x1FC035B4 0xBFC0360C
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03610
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03628
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03634
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03640
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03648
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03658
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03660
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03664
//@psx cont cdd::open_file 0x1FC035B4 0xBFC0366C
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03678
//@psx cont cdd::open_file 0x1FC035B4 0xBFC03680
//@psx cont cdd::open_file 0x1FC035B4 0xBFC036C8
//@psx cont cdd::open_file 0x1FC035B4 0xBFC036D8
void open_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC035B4)
    // s0 = control block, s1 = name; the name buffer is at sp + 16.
    PSX_BLOCK(ctx, 0xBFC035B4, 7) {
        set(ctx, SP, reg(ctx, SP) - 64);
        CD_MEM(sw(ctx, 0xBFC035B8, RA, SP, 60) && sw(ctx, 0xBFC035BC, S1, SP, 56) &&
               sw(ctx, 0xBFC035C0, S0, SP, 52));
        CD_REST();
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, STATUS, 0xBFC035D0);
    }
    PSX_RESUME(0xBFC035D0)
    PSX_BLOCK(ctx, 0xBFC035D0, 3) {
        CD_REST();
        PSX_BRANCH(ctx, (reg(ctx, V0) & LID_BIT) != 0, 0xBFC035DC, 0xBFC035F8);
    }
    PSX_RESUME(0xBFC035DC)
    PSX_BLOCK(ctx, 0xBFC035DC, 2) {
        CD_REST();
        PSX_CALL(ctx, VOLUME_LOAD, 0xBFC035E4);
    }
    PSX_RESUME(0xBFC035E4)
    PSX_BLOCK(ctx, 0xBFC035E4, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC035F8, 0xBFC035EC);
    }
    PSX_RESUME(0xBFC035EC)
    PSX_BLOCK(ctx, 0xBFC035EC, 9) {
        steps(ctx, 1);
        set(ctx, T6, ERR_DISC);
        CD_MEM(sw(ctx, 0xBFC035F0, T6, S0, FCB_ERROR) && lw(ctx, 0xBFC035F4, RA, SP, 60) &&
               lw(ctx, 0xBFC035F8, S1, SP, 56) && lw(ctx, 0xBFC035FC, S0, SP, 52));
        CD_REST();
        set(ctx, V0, 0xFFFFFFFFu);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    // The name, upper-cased, into the name buffer (refused when it and its suffix do not fit).
    PSX_RESUME(0xBFC035F8)
    PSX_BLOCK(ctx, 0xBFC035F8, 3) {
        CD_REST();
        if (!open_name_fits(reg(ctx, S1)))
            PSX_GOTO(ctx, 0xBFC03678);
        set(ctx, A0, reg(ctx, SP) + 16);
        set(ctx, A1, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC0360C);
    }
    PSX_RESUME(0xBFC0360C)
    PSX_BLOCK(ctx, 0xBFC0360C, 4) {
        CD_MEM(lbu(ctx, T6, A1, 0));
        CD_REST();
        PSX_BRANCH(ctx, lower_case(reg(ctx, T6)), 0xBFC03610, 0xBFC03628);
    }
    PSX_RESUME(0xBFC03610)
    PSX_BLOCK(ctx, 0xBFC03610, 1) {
        CD_REST();
        set(ctx, T6, reg(ctx, T6) & UPPER_MASK);
        PSX_GOTO(ctx, 0xBFC03628);
    }
    PSX_RESUME(0xBFC03628)
    PSX_BLOCK(ctx, 0xBFC03628, 5) {
        sb(ctx, 0xBFC03628, T6, A0, 0);
        CD_REST();
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_BRANCH(ctx, reg(ctx, T6) != 0, 0xBFC0360C, 0xBFC03634);
    }
    // A name without a semicolon gets the version suffix.
    PSX_RESUME(0xBFC03634)
    PSX_BLOCK(ctx, 0xBFC03634, 1) {
        CD_REST();
        set(ctx, A0, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0xBFC03640);
    }
    PSX_RESUME(0xBFC03640)
    PSX_BLOCK(ctx, 0xBFC03640, 3) {
        CD_MEM(lbu(ctx, T6, A0, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC03658, 0xBFC03648);
    }
    PSX_RESUME(0xBFC03648)
    PSX_BLOCK(ctx, 0xBFC03648, 4) {
        CD_REST();
        bool semicolon = reg(ctx, T6) == SEMICOLON;
        set(ctx, A0, reg(ctx, A0) + 1);             // the delay slot
        PSX_BRANCH(ctx, semicolon, 0xBFC03664, 0xBFC03640);
    }
    PSX_RESUME(0xBFC03658)
    PSX_BLOCK(ctx, 0xBFC03658, 2) {
        CD_REST();
        set(ctx, A0, reg(ctx, SP) + 16);
        PSX_GOTO(ctx, 0xBFC03660);
    }
    PSX_RESUME(0xBFC03660)
    PSX_BLOCK(ctx, 0xBFC03660, 1) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC036C8);
    }
    PSX_RESUME(0xBFC03664)
    PSX_BLOCK(ctx, 0xBFC03664, 3) {
        CD_REST();
        set(ctx, A0, 0);
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, LOOKUP, 0xBFC0366C);
    }
    PSX_RESUME(0xBFC0366C)
    PSX_BLOCK(ctx, 0xBFC0366C, 3) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0xFFFFFFFFu, 0xBFC03678, 0xBFC03680);
    }
    PSX_RESUME(0xBFC03678)
    PSX_BLOCK(ctx, 0xBFC03678, 9) {
        steps(ctx, 1);
        set(ctx, T6, ERR_NOT_FOUND);
        CD_MEM(sw(ctx, 0xBFC03678, T6, S0, FCB_ERROR) && lw(ctx, 0xBFC0367C, RA, SP, 60) &&
               lw(ctx, 0xBFC03680, S1, SP, 56) && lw(ctx, 0xBFC03684, S0, SP, 52));
        CD_REST();
        set(ctx, V0, 0xFFFFFFFFu);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC03680)
    PSX_BLOCK(ctx, 0xBFC03680, 18) {
        set(ctx, T6, DIR_ENTRY);
        multu(ctx, V0, T6);
        mflo(ctx, T6);
        steps(ctx, 1);
        set(ctx, T6, reg(ctx, T6) + DIR_CACHE);
        CD_MEM(lw(ctx, 0xBFC03690, T7, T6, DE_SECTOR) && sw(ctx, 0xBFC03694, T7, S0, FCB_SECTOR) &&
               sw(ctx, 0xBFC03698, ZERO, S0, FCB_POSITION) && lw(ctx, 0xBFC0369C, T8, T6, DE_SIZE) &&
               sw(ctx, 0xBFC036A0, T8, S0, FCB_SIZE) && sw(ctx, 0xBFC036A4, ZERO, S0, FCB_ERROR) &&
               lw_at(ctx, 0xBFC036A8, T9, IDENTITY) && sw(ctx, 0xBFC036B0, T9, S0, FCB_IDENTITY) &&
               lw(ctx, 0xBFC036B4, RA, SP, 60) && lw(ctx, 0xBFC036B8, S1, SP, 56) &&
               lw(ctx, 0xBFC036BC, S0, SP, 52));
        CD_REST();
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC036C8)
    PSX_BLOCK(ctx, 0xBFC036C8, 4) {
        CD_REST();
        set(ctx, A1, VERSION_SUFFIX);
        PSX_CALL(ctx, APPEND, 0xBFC036D8);
    }
    PSX_RESUME(0xBFC036D8)
    PSX_BLOCK(ctx, 0xBFC036D8, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03664);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = FileControlBlock, a1 = buffer, a2 = byte count (whole sectors). Checks the request
// (22), the lid (16), reloads the volume and compares the disc identity (16), reads the
// sectors straight into the buffer (16 when short) and advances the position by the count
// cut at the file's end; returns that, or -1.
//@psx routine cdd::read_file 0xBFC036E0:0x110
//@psx bios 0x1FC036E0 cdd::read_file
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03700
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03714
//@psx cont cdd::read_file 0x1FC036E0 0xBFC0371C
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03730
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03734
//@psx cont cdd::read_file 0x1FC036E0 0xBFC0373C
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03750
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03758
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03764
//@psx cont cdd::read_file 0x1FC036E0 0xBFC0376C
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03774
//@psx cont cdd::read_file 0x1FC036E0 0xBFC0377C
//@psx cont cdd::read_file 0x1FC036E0 0xBFC03794
//@psx cont cdd::read_file 0x1FC036E0 0xBFC037B0
//@psx cont cdd::read_file 0x1FC036E0 0xBFC037C0
//@psx cont cdd::read_file 0x1FC036E0 0xBFC037E0
//@psx cont cdd::read_file 0x1FC036E0 0xBFC037E4
void read_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC036E0)
    // s0 = control block, s1 = count; the buffer goes to the caller's slot at sp + 44.
    PSX_BLOCK(ctx, 0xBFC036E0, 8) {
        set(ctx, SP, reg(ctx, SP) - 40);
        CD_MEM(sw(ctx, 0xBFC036E4, RA, SP, 32) && sw(ctx, 0xBFC036E8, S1, SP, 28) &&
               sw(ctx, 0xBFC036EC, S0, SP, 24) && sw(ctx, 0xBFC036F0, A1, SP, 44));
        CD_REST();
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A2));
        PSX_BRANCH(ctx, (reg(ctx, A2) & SECTOR_MASK) != 0, 0xBFC03730, 0xBFC03700);
    }
    PSX_RESUME(0xBFC03700)
    PSX_BLOCK(ctx, 0xBFC03700, 4) {
        CD_MEM(lw(ctx, 0xBFC03700, T6, S0, FCB_POSITION));
        CD_REST();
        PSX_BRANCH(ctx, (reg(ctx, T6) & SECTOR_MASK) != 0, 0xBFC03730, 0xBFC03714);
    }
    PSX_RESUME(0xBFC03714)
    PSX_BLOCK(ctx, 0xBFC03714, 2) {
        CD_REST();
        PSX_BRANCH(ctx, sreg(ctx, S1) < 0, 0xBFC03730, 0xBFC0371C);
    }
    PSX_RESUME(0xBFC0371C)
    PSX_BLOCK(ctx, 0xBFC0371C, 4) {
        CD_MEM(lw(ctx, 0xBFC0371C, T7, S0, FCB_SIZE));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) < reg(ctx, T7), 0xBFC03750, 0xBFC03730);
    }
    PSX_RESUME(0xBFC03730)
    PSX_BLOCK(ctx, 0xBFC03730, 1) {
        CD_REST();
        set(ctx, T6, ERR_INVALID);
        PSX_GOTO(ctx, 0xBFC03734);
    }
    PSX_RESUME(0xBFC03734)
    PSX_BLOCK(ctx, 0xBFC03734, 2) {
        CD_MEM(sw(ctx, 0xBFC03734, T6, S0, FCB_ERROR));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC0373C);
    }
    PSX_RESUME(0xBFC0373C)
    PSX_BLOCK(ctx, 0xBFC0373C, 2) {
        CD_REST();
        set(ctx, V0, 0xFFFFFFFFu);
        PSX_GOTO(ctx, 0xBFC037E4);
    }
    PSX_RESUME(0xBFC03750)
    PSX_BLOCK(ctx, 0xBFC03750, 2) {
        CD_REST();
        PSX_CALL(ctx, STATUS, 0xBFC03758);
    }
    PSX_RESUME(0xBFC03758)
    PSX_BLOCK(ctx, 0xBFC03758, 3) {
        CD_REST();
        PSX_BRANCH(ctx, (reg(ctx, V0) & LID_BIT) != 0, 0xBFC03764, 0xBFC0376C);
    }
    PSX_RESUME(0xBFC03764)
    PSX_BLOCK(ctx, 0xBFC03764, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC037E0);
    }
    PSX_RESUME(0xBFC0376C)
    PSX_BLOCK(ctx, 0xBFC0376C, 2) {
        CD_REST();
        PSX_CALL(ctx, VOLUME_LOAD, 0xBFC03774);
    }
    PSX_RESUME(0xBFC03774)
    PSX_BLOCK(ctx, 0xBFC03774, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC037E0, 0xBFC0377C);
    }
    PSX_RESUME(0xBFC0377C)
    PSX_BLOCK(ctx, 0xBFC0377C, 5) {
        CD_MEM(lw_at(ctx, 0xBFC0377C, T6, IDENTITY) && lw(ctx, 0xBFC03784, T7, S0, FCB_IDENTITY));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) != reg(ctx, T7), 0xBFC037E0, 0xBFC03794);
    }
    // Sectors: count >> 11 (arithmetic) from the file's sector + position >> 11 (logical).
    PSX_RESUME(0xBFC03794)
    PSX_BLOCK(ctx, 0xBFC03794, 9) {
        CD_MEM(lw(ctx, 0xBFC03794, T6, S0, FCB_POSITION) && lw(ctx, 0xBFC03798, T7, S0, FCB_SECTOR));
        steps(ctx, 3);
        set(ctx, A0, static_cast<uint32_t>(sreg(ctx, S1) >> SECTOR_SHIFT));
        set(ctx, A1, reg(ctx, T7) + (reg(ctx, T6) >> SECTOR_SHIFT));
        CD_MEM(sw(ctx, 0xBFC037A8, A0, SP, 16) && lw(ctx, 0xBFC037A4, A2, SP, 44));
        CD_REST();
        PSX_CALL(ctx, SECTOR_READ, 0xBFC037B0);
    }
    PSX_RESUME(0xBFC037B0)
    PSX_BLOCK(ctx, 0xBFC037B0, 3) {
        CD_MEM(lw(ctx, 0xBFC037B0, T6, SP, 16));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T6), 0xBFC037E0, 0xBFC037C0);
    }
    // The count, cut at the end of the file, advances the position.
    PSX_RESUME(0xBFC037C0)
    PSX_BLOCK(ctx, 0xBFC037C0, 9) {
        CD_MEM(lw(ctx, 0xBFC037C0, T6, S0, FCB_POSITION) && lw(ctx, 0xBFC037C4, T7, S0, FCB_SIZE));
        set(ctx, V0, reg(ctx, S1));
        if (reg(ctx, T6) + reg(ctx, S1) > reg(ctx, T7))
            set(ctx, V0, reg(ctx, T7) - reg(ctx, T6));
        set(ctx, T6, reg(ctx, T6) + reg(ctx, V0));
        CD_MEM(sw(ctx, 0xBFC037DC, T6, S0, FCB_POSITION));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC037E4);
    }
    PSX_RESUME(0xBFC037E0)
    PSX_BLOCK(ctx, 0xBFC037E0, 1) {
        CD_REST();
        set(ctx, T6, ERR_DISC);
        PSX_GOTO(ctx, 0xBFC03734);
    }
    PSX_RESUME(0xBFC037E4)
    PSX_BLOCK(ctx, 0xBFC037E4, 5) {
        CD_MEM(lw(ctx, 0xBFC037E4, RA, SP, 32) && lw(ctx, 0xBFC037E8, S1, SP, 28) &&
               lw(ctx, 0xBFC037EC, S0, SP, 24));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 not read, a1 = DirectoryEntry. The next entry of the listing that matches the pattern,
// written to the record: non-zero (past the cached name's terminator), or 0 when none is left,
// the listed directory left the cache, or a lid event brought another disc.
//@psx routine cdd::next_match 0xBFC037F0:0x10C
//@psx bios 0x1FC037F0 cdd::next_match
//@psx cont cdd::next_match 0x1FC037F0 0xBFC0380C
//@psx cont cdd::next_match 0x1FC037F0 0xBFC03818
//@psx cont cdd::next_match 0x1FC037F0 0xBFC03824
//@psx cont cdd::next_match 0x1FC037F0 0xBFC0382C
//@psx cont cdd::next_match 0x1FC037F0 0xBFC0383C
//@psx cont cdd::next_match 0x1FC037F0 0xBFC03840
//@psx cont cdd::next_match 0x1FC037F0 0xBFC03848
//@psx cont cdd::next_match 0x1FC037F0 0xBFC0385C
//@psx cont cdd::next_match 0x1FC037F0 0xBFC03874
//@psx cont cdd::next_match 0x1FC037F0 0xBFC03890
//@psx cont cdd::next_match 0x1FC037F0 0xBFC0389C
//@psx cont cdd::next_match 0x1FC037F0 0xBFC038D0
//@psx cont cdd::next_match 0x1FC037F0 0xBFC038E4
void next_match(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC037F0)
    // s0 = record, s1 = identity before a reload.
    PSX_BLOCK(ctx, 0xBFC037F0, 7) {
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_MEM(sw(ctx, 0xBFC037F4, RA, SP, 28) && sw(ctx, 0xBFC037F8, S2, SP, 24) &&
               sw(ctx, 0xBFC037FC, S1, SP, 20) && sw(ctx, 0xBFC03800, S0, SP, 16));
        CD_REST();
        set(ctx, S0, reg(ctx, A1));
        PSX_CALL(ctx, STATUS, 0xBFC0380C);
    }
    PSX_RESUME(0xBFC0380C)
    PSX_BLOCK(ctx, 0xBFC0380C, 3) {
        CD_REST();
        PSX_BRANCH(ctx, (reg(ctx, V0) & LID_BIT) != 0, 0xBFC03818, 0xBFC03848);
    }
    PSX_RESUME(0xBFC03818)
    PSX_BLOCK(ctx, 0xBFC03818, 4) {
        CD_MEM(lw_at(ctx, 0xBFC03818, S1, IDENTITY));
        CD_REST();
        PSX_CALL(ctx, VOLUME_LOAD, 0xBFC03824);
    }
    PSX_RESUME(0xBFC03824)
    PSX_BLOCK(ctx, 0xBFC03824, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC038E4, 0xBFC0382C);
    }
    PSX_RESUME(0xBFC0382C)
    PSX_BLOCK(ctx, 0xBFC0382C, 4) {
        CD_MEM(lw_at(ctx, 0xBFC0382C, T6, IDENTITY));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) != reg(ctx, S1), 0xBFC0383C, 0xBFC03848);
    }
    PSX_RESUME(0xBFC0383C)
    PSX_BLOCK(ctx, 0xBFC0383C, 1) {
        CD_MEM(sw_at(ctx, 0xBFC0383C, S1, IDENTITY));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03840);
    }
    PSX_RESUME(0xBFC03840)
    PSX_BLOCK(ctx, 0xBFC03840, 2) {
        CD_REST();
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC038E4);
    }
    // Except on the first call, the listed directory must still be the cached one.
    PSX_RESUME(0xBFC03848)
    PSX_BLOCK(ctx, 0xBFC03848, 8) {
        CD_MEM(lw(ctx, 0xBFC03848, T6, ZERO, static_cast<int16_t>(FIRST_CALL)));
        if (reg(ctx, T6) != 0) {
            CD_REST();
            PSX_GOTO(ctx, 0xBFC0385C);
        }
        CD_MEM(lw(ctx, 0xBFC03854, T7, ZERO, static_cast<int16_t>(DIR_NUMBER)) &&
               lw(ctx, 0xBFC03858, T8, ZERO, static_cast<int16_t>(LIST_DIR)));
        CD_REST();
        bool same = reg(ctx, T7) == reg(ctx, T8);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, same, 0xBFC0385C, 0xBFC038E4);
    }
    PSX_RESUME(0xBFC0385C)
    PSX_BLOCK(ctx, 0xBFC0385C, 4) {
        CD_MEM(sw(ctx, 0xBFC0385C, ZERO, ZERO, static_cast<int16_t>(FIRST_CALL)) &&
               lw(ctx, 0xBFC03860, A0, ZERO, static_cast<int16_t>(LAST_MATCH)));
        CD_REST();
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_GOTO(ctx, 0xBFC03874);
    }
    PSX_RESUME(0xBFC03874)
    PSX_BLOCK(ctx, 0xBFC03874, 4) {
        CD_REST();
        set(ctx, A1, KSEG0 | PATTERN);
        PSX_CALL(ctx, LOOKUP, 0xBFC03890);
    }
    PSX_RESUME(0xBFC03890)
    PSX_BLOCK(ctx, 0xBFC03890, 3) {
        CD_REST();
        bool none = reg(ctx, V0) == 0xFFFFFFFFu;
        if (none)
            set(ctx, V0, 0);
        PSX_BRANCH(ctx, none, 0xBFC038E4, 0xBFC0389C);
    }
    // The record: +20 = 0, +32 sector, +24 size, then the name with its terminator.
    PSX_RESUME(0xBFC0389C)
    PSX_BLOCK(ctx, 0xBFC0389C, 13) {
        CD_MEM(sw(ctx, 0xBFC0389C, V0, ZERO, static_cast<int16_t>(LAST_MATCH)));
        set(ctx, T6, DIR_ENTRY);
        multu(ctx, V0, T6);
        mflo(ctx, T6);
        steps(ctx, 1);
        set(ctx, T6, reg(ctx, T6) + DIR_CACHE);
        CD_MEM(sw(ctx, 0xBFC038B0, ZERO, S0, DIRENT_ZERO) && lw(ctx, 0xBFC038B4, T7, T6, DE_SECTOR) &&
               sw(ctx, 0xBFC038B8, T7, S0, DIRENT_SECTOR) && lw(ctx, 0xBFC038BC, T8, T6, DE_SIZE) &&
               sw(ctx, 0xBFC038C0, T8, S0, DIRENT_SIZE));
        CD_REST();
        set(ctx, V0, reg(ctx, T6) + DE_NAME);
        set(ctx, V1, reg(ctx, S0) + DIRENT_NAME);
        PSX_GOTO(ctx, 0xBFC038D0);
    }
    PSX_RESUME(0xBFC038D0)
    PSX_BLOCK(ctx, 0xBFC038D0, 5) {
        CD_MEM(lbu(ctx, T7, V0, 0));
        sb(ctx, 0xBFC038D8, T7, V1, 0);
        CD_REST();
        set(ctx, V0, reg(ctx, V0) + 1);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_BRANCH(ctx, reg(ctx, T7) != 0, 0xBFC038D0, 0xBFC038E4);
    }
    PSX_RESUME(0xBFC038E4)
    PSX_BLOCK(ctx, 0xBFC038E4, 6) {
        CD_MEM(lw(ctx, 0xBFC038E4, RA, SP, 28) && lw(ctx, 0xBFC038E8, S2, SP, 24) &&
               lw(ctx, 0xBFC038EC, S1, SP, 20) && lw(ctx, 0xBFC038F0, S0, SP, 16));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 passed on, a1 = pattern, a2 = DirectoryEntry. Reloads the volume (0 when that fails),
// builds the pattern at 0x5288 (empty or '*': question marks to 20 characters; cut at 20) and
// runs next match from the parent record on; then notes the listed directory.
//@psx routine cdd::first_match 0xBFC038FC:0x134
//@psx bios 0x1FC038FC cdd::first_match
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03918
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03924
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03930
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03944
//@psx cont cdd::first_match 0x1FC038FC 0xBFC0394C
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03954
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03964
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03968
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03980
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03990
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039A0
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039A8
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039B0
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039BC
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039C8
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039D0
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039E0
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039E8
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039F4
//@psx cont cdd::first_match 0x1FC038FC 0xBFC039FC
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03A08
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03A14
//@psx cont cdd::first_match 0x1FC038FC 0xBFC03A1C
void first_match(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC038FC)
    // s0 = pattern; a0 and a2 wait in the caller's slots at sp + 24 and sp + 32.
    PSX_BLOCK(ctx, 0xBFC038FC, 7) {
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_MEM(sw(ctx, 0xBFC03900, RA, SP, 20) && sw(ctx, 0xBFC03904, S0, SP, 16) &&
               sw(ctx, 0xBFC03908, A0, SP, 24) && sw(ctx, 0xBFC0390C, A2, SP, 32));
        CD_REST();
        set(ctx, S0, reg(ctx, A1));
        PSX_CALL(ctx, VOLUME_LOAD, 0xBFC03918);
    }
    PSX_RESUME(0xBFC03918)
    PSX_BLOCK(ctx, 0xBFC03918, 2) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC03990, 0xBFC03924);
    }
    PSX_RESUME(0xBFC03924)
    PSX_BLOCK(ctx, 0xBFC03924, 3) {
        CD_MEM(lbu(ctx, T6, S0, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC039A0, 0xBFC039A8);
    }
    // Listing state: last match 0 (the search starts at 1), first call.
    PSX_RESUME(0xBFC03930)
    PSX_BLOCK(ctx, 0xBFC03930, 1) {
        CD_MEM(sw(ctx, 0xBFC03930, ZERO, ZERO, static_cast<int16_t>(LAST_MATCH)));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03944);
    }
    PSX_RESUME(0xBFC03944)
    PSX_BLOCK(ctx, 0xBFC03944, 2) {
        steps(ctx, 1);
        set(ctx, T6, 1);
        CD_MEM(sw(ctx, 0xBFC03948, T6, ZERO, static_cast<int16_t>(FIRST_CALL)));
        PSX_GOTO(ctx, 0xBFC0394C);
    }
    PSX_RESUME(0xBFC0394C)
    PSX_BLOCK(ctx, 0xBFC0394C, 1) {
        CD_MEM(lw(ctx, 0xBFC0394C, A0, SP, 24));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03954);
    }
    PSX_RESUME(0xBFC03954)
    PSX_BLOCK(ctx, 0xBFC03954, 1) {
        CD_MEM(lw(ctx, 0xBFC03954, A1, SP, 32));
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03964);
    }
    PSX_RESUME(0xBFC03964)
    PSX_BLOCK(ctx, 0xBFC03964, 1) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03968);
    }
    PSX_RESUME(0xBFC03968)
    PSX_BLOCK(ctx, 0xBFC03968, 2) {
        CD_REST();
        PSX_CALL(ctx, NEXT_MATCH, 0xBFC03980);
    }
    PSX_RESUME(0xBFC03980)
    PSX_BLOCK(ctx, 0xBFC03980, 2) {
        CD_MEM(lw(ctx, 0xBFC03980, T6, ZERO, static_cast<int16_t>(DIR_NUMBER)) &&
               sw(ctx, 0xBFC03984, T6, ZERO, static_cast<int16_t>(LIST_DIR)));
        PSX_GOTO(ctx, 0xBFC03990);
    }
    PSX_RESUME(0xBFC03990)
    PSX_BLOCK(ctx, 0xBFC03990, 4) {
        CD_MEM(lw(ctx, 0xBFC03990, RA, SP, 20) && lw(ctx, 0xBFC03994, S0, SP, 16));
        CD_REST();
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    // An empty pattern: question marks from the start.
    PSX_RESUME(0xBFC039A0)
    PSX_BLOCK(ctx, 0xBFC039A0, 2) {
        CD_REST();
        set(ctx, A0, KSEG0 | PATTERN);
        PSX_GOTO(ctx, 0xBFC039E8);
    }
    // Copy upper-cased up to the terminator, an asterisk or the pattern's 20 characters.
    PSX_RESUME(0xBFC039A8)
    PSX_BLOCK(ctx, 0xBFC039A8, 2) {
        CD_REST();
        set(ctx, A0, KSEG0 | PATTERN);
        set(ctx, A1, reg(ctx, S0));
        PSX_GOTO(ctx, 0xBFC039B0);
    }
    PSX_RESUME(0xBFC039B0)
    PSX_BLOCK(ctx, 0xBFC039B0, 3) {
        CD_MEM(lbu(ctx, T6, A1, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC03A14, 0xBFC039BC);
    }
    PSX_RESUME(0xBFC039BC)
    PSX_BLOCK(ctx, 0xBFC039BC, 3) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == ASTERISK, 0xBFC039E8, 0xBFC039C8);
    }
    PSX_RESUME(0xBFC039C8)
    PSX_BLOCK(ctx, 0xBFC039C8, 2) {
        CD_REST();
        if (reg(ctx, A0) >= (KSEG0 | PATTERN_END))
            PSX_GOTO(ctx, 0xBFC03A14);
        PSX_BRANCH(ctx, lower_case(reg(ctx, T6)), 0xBFC039D0, 0xBFC039E0);
    }
    PSX_RESUME(0xBFC039D0)
    PSX_BLOCK(ctx, 0xBFC039D0, 1) {
        CD_REST();
        set(ctx, T6, reg(ctx, T6) & UPPER_MASK);
        PSX_GOTO(ctx, 0xBFC039E0);
    }
    PSX_RESUME(0xBFC039E0)
    PSX_BLOCK(ctx, 0xBFC039E0, 4) {
        sb(ctx, 0xBFC039E0, T6, A0, 0);
        CD_REST();
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_GOTO(ctx, 0xBFC039B0);
    }
    // Question marks up to the pattern's end, the terminator there; or the terminator right
    // after characters that already reach it.
    PSX_RESUME(0xBFC039E8)
    PSX_BLOCK(ctx, 0xBFC039E8, 3) {
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, A0) >= (KSEG0 | PATTERN_END), 0xBFC03A14, 0xBFC039F4);
    }
    PSX_RESUME(0xBFC039F4)
    PSX_BLOCK(ctx, 0xBFC039F4, 2) {
        steps(ctx, 1);
        set(ctx, T6, QUESTION);
        sb(ctx, 0xBFC039F8, T6, A0, 0);
        PSX_GOTO(ctx, 0xBFC039FC);
    }
    PSX_RESUME(0xBFC039FC)
    PSX_BLOCK(ctx, 0xBFC039FC, 3) {
        CD_REST();
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, A0) < (KSEG0 | PATTERN_END), 0xBFC039F4, 0xBFC03A08);
    }
    PSX_RESUME(0xBFC03A08)
    PSX_BLOCK(ctx, 0xBFC03A08, 3) {
        steps(ctx, 1);
        set(ctx, T6, KSEG0 | PATTERN_END);
        sb(ctx, 0xBFC03A0C, ZERO, T6, 0);
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03930);
    }
    PSX_RESUME(0xBFC03A14)
    PSX_BLOCK(ctx, 0xBFC03A14, 2) {
        sb(ctx, 0xBFC03A14, ZERO, A0, 0);
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03A1C);
    }
    PSX_RESUME(0xBFC03A1C)
    PSX_BLOCK(ctx, 0xBFC03A1C, 2) {
        CD_REST();
        PSX_GOTO(ctx, 0xBFC03930);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 not read, a1 = path. The path upper-cased becomes the current directory (unchecked;
// refused when over 127 characters: 0, string kept), then a tail jump to the volume load.
//@psx routine cdd::change_directory 0xBFC03A30:0x48
//@psx bios 0x1FC03A30 cdd::change_directory
//@psx cont cdd::change_directory 0x1FC03A30 0xBFC03A3C
void change_directory(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03A30)
    PSX_BLOCK(ctx, 0xBFC03A30, 3) {
        CD_REST();
        if (guest_strlen(reg(ctx, A1), PATH_LIMIT) > PATH_LIMIT) {
            set(ctx, V0, 0);
            PSX_RETURN(ctx, RA);
        }
        set(ctx, A0, KSEG0 | CURRENT_DIR);
        PSX_GOTO(ctx, 0xBFC03A3C);
    }
    PSX_RESUME(0xBFC03A3C)
    PSX_BLOCK(ctx, 0xBFC03A3C, 4) {
        CD_MEM(lbu(ctx, T6, A1, 0));
        CD_REST();
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0xBFC03A4C, 0xBFC03A54);
    }
    PSX_RESUME(0xBFC03A4C)
    PSX_BLOCK(ctx, 0xBFC03A4C, 3) {
        sb(ctx, 0xBFC03A4C, ZERO, A0, 0);
        CD_REST();
        PSX_JUMP(ctx, VOLUME_LOAD);
    }
    PSX_RESUME(0xBFC03A54)
    PSX_BLOCK(ctx, 0xBFC03A54, 3) {
        CD_REST();
        PSX_BRANCH(ctx, lower_case(reg(ctx, T6)), 0xBFC03A60, 0xBFC03A6C);
    }
    PSX_RESUME(0xBFC03A60)
    PSX_BLOCK(ctx, 0xBFC03A60, 1) {
        CD_REST();
        set(ctx, T6, reg(ctx, T6) & UPPER_MASK);
        PSX_GOTO(ctx, 0xBFC03A6C);
    }
    PSX_RESUME(0xBFC03A6C)
    PSX_BLOCK(ctx, 0xBFC03A6C, 4) {
        sb(ctx, 0xBFC03A6C, T6, A0, 0);
        CD_REST();
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_GOTO(ctx, 0xBFC03A3C);
    }
    PSX_ROUTINE_END(ctx)
}

// The change of directory at the path's end: an own copy that stores the terminator and jumps
// to the volume load.
//@psx routine cdd::change_directory_cont_BFC03A4C 0xBFC03A30:0x48
//@psx bios 0x1FC03A4C cdd::change_directory_cont_BFC03A4C
//@psx cont cdd::change_directory 0x1FC03A30 0xBFC03A54
//@psx cont cdd::change_directory 0x1FC03A30 0xBFC03A60
//@psx cont cdd::change_directory 0x1FC03A30 0xBFC03A6C
void change_directory_cont_BFC03A4C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03A30)
    PSX_BLOCK(ctx, 0xBFC03A4C, 3) {
        sb(ctx, 0xBFC03A4C, ZERO, A0, 0);
        CD_REST();
        PSX_JUMP(ctx, VOLUME_LOAD);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cdd
