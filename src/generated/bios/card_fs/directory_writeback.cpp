// Directory write-back: the changed entries chosen by a predicate go to their directory frames,
// then a card-information request closes the write; a failure leaves through the caller's jump
// buffer. Also the two predicates and the start of the filesystem's card-information request.
#include "card_fs.h"

namespace cardfs {

namespace {

constexpr uint32_t WRITE_BACK_FRAME = 40;

} // namespace

// a0 = a changed-entries word. Result 0 for a middle or last entry (0x52), else 1.
//@psx routine cardfs::pick_chain_entries 0xBFC00514:0xC
//@psx bios 0x1FC00514 cardfs::pick_chain_entries
void pick_chain_entries(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00514)
    PSX_BLOCK(ctx, 0xBFC00514, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A0) != STATE_MIDDLE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = a changed-entries word. Result 0 for a first entry (0x51), else 1.
//@psx routine cardfs::pick_first_entries 0xBFC00520:0xC
//@psx bios 0x1FC00520 cardfs::pick_first_entries
void pick_first_entries(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00520)
    PSX_BLOCK(ctx, 0xBFC00520, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A0) != STATE_FIRST);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = port number. Busy word 1, then B0 function 0x4D; a refusal puts the busy word back to 0.
// Result 1 accepted, 0 refused. s0 = 4 x port index across the call.
//@psx routine cardfs::start_info_request 0xBFC00CFC:0x64
//@psx bios 0x1FC00CFC cardfs::start_info_request
//@psx cont cardfs::start_info_request 0x1FC00CFC 0xBFC00D10
//@psx cont cardfs::start_info_request 0x1FC00CFC 0xBFC00D14
//@psx cont cardfs::start_info_request 0x1FC00CFC 0xBFC00D40
//@psx cont cardfs::start_info_request 0x1FC00CFC 0xBFC00D48
//@psx cont cardfs::start_info_request 0x1FC00CFC 0xBFC00D4C
void start_info_request(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00CFC)
    PSX_BLOCK(ctx, 0xBFC00CFC, 1 + 2 + 2) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC00D00, RA, SP, 20) && sw(ctx, 0xBFC00D04, S0, SP, 16));
        steps(ctx, 2);  // bgez a0; move v0, a0
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC00D14, 0xBFC00D10);
    }
    PSX_RESUME(0xBFC00D10)
    PSX_BLOCK(ctx, 0xBFC00D10, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + 15);
        PSX_GOTO(ctx, 0xBFC00D14);
    }
    PSX_RESUME(0xBFC00D14)
    PSX_BLOCK(ctx, 0xBFC00D14, 3 + 1 + 3) {
        steps(ctx, 3);
        set(ctx, S0, static_cast<uint32_t>(sreg(ctx, V0) >> 4) << 2);
        set(ctx, T0, BUSY_INFO);
        CFS_MEM(sw(ctx, 0xBFC00D20, T0, S0, BUSY));
        b0_setup(ctx, B0_INFO);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00D40);
    }
    PSX_RESUME(0xBFC00D40)
    PSX_BLOCK(ctx, 0xBFC00D40, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC00D4C, 0xBFC00D48);
    }
    PSX_RESUME(0xBFC00D48)
    PSX_BLOCK(ctx, 0xBFC00D48, 1) {
        CFS_MEM(sw(ctx, 0xBFC00D48, ZERO, S0, BUSY));
        PSX_GOTO(ctx, 0xBFC00D4C);
    }
    PSX_RESUME(0xBFC00D4C)
    PSX_BLOCK(ctx, 0xBFC00D4C, 4) {
        CFS_MEM(lw(ctx, 0xBFC00D4C, RA, SP, 20) && lw(ctx, 0xBFC00D50, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = port number, a1 = jump buffer, a2 = predicate, a3 = changed-entries array. Every entry
// the predicate answers 0 for is copied over the first 32 bytes of the port frame buffer (the
// rest keeps the last transfer's bytes) and written to its frame; then the closing
// card-information request. Result 1; a refused or failed request restores the jump buffer with 1.
// s0 = port, s1 = jump buffer, s2 = predicate, s3 = array word, s4 = entry index,
// s5 = port frame buffer, s6 = cache entry.
//@psx routine cardfs::write_back_directory 0xBFC00D60:0x138
//@psx bios 0x1FC00D60 cardfs::write_back_directory
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00DBC
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00DC8
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00DD0
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00DE4
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00DEC
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E04
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E0C
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E14
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E1C
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E34
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E3C
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E44
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E4C
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E54
//@psx cont cardfs::write_back_directory 0x1FC00D60 0xBFC00E80
void write_back_directory(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00D60)
    PSX_BLOCK(ctx, 0xBFC00D60, 1 + 8 + 4 + 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - WRITE_BACK_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC00D60 + 4, 8, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 14);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        const uint32_t p = port_index(reg(ctx, A0));
        set(ctx, S5, PORT_BUFFER + (p << 7));
        set(ctx, S6, DIR_CACHE + (p << 9) - (p << 5));
        set(ctx, S4, 0);
        PSX_GOTO(ctx, 0xBFC00DBC);
    }
    PSX_RESUME(0xBFC00DBC)
    PSX_BLOCK(ctx, 0xBFC00DBC, 3) {
        CFS_MEM(lw(ctx, 0xBFC00DBC, A0, S3, 0));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, S2), 0xBFC00DC8);
    }
    PSX_RESUME(0xBFC00DC8)
    PSX_BLOCK(ctx, 0xBFC00DC8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC00E1C, 0xBFC00DD0);
    }
    PSX_RESUME(0xBFC00DD0)
    PSX_BLOCK(ctx, 0xBFC00DD0, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S5));
        set(ctx, A1, reg(ctx, S6));
        set(ctx, A2, ENTRY_BYTES);
        PSX_CALL(ctx, BYTE_COPY, 0xBFC00DE4);
    }
    PSX_RESUME(0xBFC00DE4)
    PSX_BLOCK(ctx, 0xBFC00DE4, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, SET_CHECKSUM, 0xBFC00DEC);
    }
    PSX_RESUME(0xBFC00DEC)
    PSX_BLOCK(ctx, 0xBFC00DEC, 3 + 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S4) + FIRST_DIR_FRAME);
        set(ctx, A2, reg(ctx, S5));
        b0_setup(ctx, B0_WRITE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00E04);
    }
    PSX_RESUME(0xBFC00E04)
    PSX_BLOCK(ctx, 0xBFC00E04, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00E80, 0xBFC00E0C);
    }
    PSX_RESUME(0xBFC00E0C)
    PSX_BLOCK(ctx, 0xBFC00E0C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC00E14);
    }
    PSX_RESUME(0xBFC00E14)
    PSX_BLOCK(ctx, 0xBFC00E14, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00E80, 0xBFC00E1C);
    }
    PSX_RESUME(0xBFC00E1C)
    PSX_BLOCK(ctx, 0xBFC00E1C, 6) {
        steps(ctx, 6);
        set(ctx, S4, reg(ctx, S4) + 1);
        set(ctx, S3, reg(ctx, S3) + 4);
        set(ctx, S6, reg(ctx, S6) + ENTRY_BYTES);
        set(ctx, T0, reg(ctx, S4) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00DBC, 0xBFC00E34);
    }
    PSX_RESUME(0xBFC00E34)
    PSX_BLOCK(ctx, 0xBFC00E34, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, INFO_START, 0xBFC00E3C);
    }
    PSX_RESUME(0xBFC00E3C)
    PSX_BLOCK(ctx, 0xBFC00E3C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00E80, 0xBFC00E44);
    }
    PSX_RESUME(0xBFC00E44)
    PSX_BLOCK(ctx, 0xBFC00E44, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC00E4C);
    }
    PSX_RESUME(0xBFC00E4C)
    PSX_BLOCK(ctx, 0xBFC00E4C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00E80, 0xBFC00E54);
    }
    PSX_RESUME(0xBFC00E54)
    PSX_BLOCK(ctx, 0xBFC00E54, 1 + 8 + 2) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        CFS_MEM(load_regs(ctx, 0xBFC00E54 + 4, 8, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + WRITE_BACK_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC00E80)
    PSX_BLOCK(ctx, 0xBFC00E80, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, 1);
        PSX_JUMP(ctx, JUMP_RESTORE);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
