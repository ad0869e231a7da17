// Synchronous disc file services: CD library start, the three file slots (take, read on from a
// remembered position, free, small accessors), the file-size look-up, the whole-file read and
// the name composition. Every CD step that the library refuses is issued again at once.
#include "frame.h"

#include "core/routine_kit_unaligned.h"

namespace game_frame {

using namespace rk;

namespace {

constexpr uint32_t CD_INIT = 0x800630CC;
constexpr uint32_t CD_TRACE_LEVEL = 0x80063294;
constexpr uint32_t CD_COMMAND = 0x80063378;
constexpr uint32_t CD_COMMAND_WAIT = 0x800635E8;
constexpr uint32_t CD_SYNC = 0x80063310;
constexpr uint32_t CD_SEARCH = 0x800650BC;
constexpr uint32_t CD_POSITION_TO_SECTOR = 0x800638DC;
constexpr uint32_t CD_SECTOR_TO_POSITION = 0x800637D8;
constexpr uint32_t CD_READ = 0x80065FDC;
constexpr uint32_t CD_READ_SYNC = 0x800660DC;
constexpr uint32_t FREE_SLOT_SEARCH = 0x8001AC40;
constexpr uint32_t SLOT_RECORD = 0x8001AC24;
constexpr uint32_t CLEAR_IN_USE = 0x8001ABA8;

constexpr uint32_t CD_STATUS = 0x01, CD_SET_LOCATION = 0x02, CD_SET_MODE = 0x0E, CD_SEEK = 0x15;
constexpr uint32_t CD_MODE_DOUBLE_SPEED = 0x80;
constexpr uint32_t SYNC_FRAMES = 3;

constexpr uint32_t SLOTS = 0x8007C870;
constexpr uint32_t SLOT_BYTES = 24;
constexpr uint32_t SLOT_COUNT = 3;
constexpr uint32_t IN_USE = 0x8007BD78;
constexpr uint32_t NAME_BUFFER = 0x8007C630;
constexpr uint32_t NAME_SUFFIX = 0x8007B9F0;
constexpr uint32_t CD_START_FAILED = 0x8007B9E0;
constexpr uint32_t CD_STARTED = 0x800102C8;
constexpr uint32_t FILE_NOT_FOUND = 0x800102D4;
constexpr uint32_t READ_ERROR = 0x800102FC;

// n / 2048 rounded up: the quotient truncated toward zero, plus one when it falls short.
// Estimate: sign fix, shift, multiply back, compare, add.
constexpr uint32_t SECTOR_COUNT_STEPS = 6;
void sector_count(CPUState* ctx, uint32_t sectors, uint32_t bytes)
{
    steps(ctx, SECTOR_COUNT_STEPS);
    const int32_t n = static_cast<int32_t>(reg(ctx, bytes));
    const int32_t q = n / 2048;
    set(ctx, sectors, static_cast<uint32_t>(q * 2048 < n ? q + 1 : q));
}

// v0 := 0x8007C870 + 24 x a0: sll; addu; sll (3), then lui; addiu; addu (3).
void slot_address(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, A0) << 1);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
    li(ctx, V0, reg(ctx, V0) << 3);
}

} // namespace

// CD library start; on failure the fatal-error screen, else the start-up text; trace level 0.
//@psx routine game_frame::start_cd 0x8001A654:0x50
//@psx game 0x8001A654 game_frame::start_cd
//@psx game-resume 0x8001A664 game_frame::start_cd
//@psx game-resume 0x8001A66C game_frame::start_cd
//@psx game-resume 0x8001A678 game_frame::start_cd
//@psx game-resume 0x8001A680 game_frame::start_cd
//@psx game-resume 0x8001A68C game_frame::start_cd
//@psx game-resume 0x8001A69C game_frame::start_cd
void start_cd(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_CD)
    PSX_BLOCK(ctx, 0x8001A654, 4) {
        open_frame(ctx, 24);
        FRAME_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, CD_INIT, 0x8001A664);
    }
    PSX_RESUME(0x8001A664)
    PSX_BLOCK(ctx, 0x8001A664, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A68C, 0x8001A66C);
    }
    PSX_RESUME(0x8001A66C)
    PSX_BLOCK(ctx, 0x8001A66C, 3) {
        li(ctx, A0, hi_part(CD_STARTED));
        steps(ctx, 1);  // jal
        li(ctx, A0, CD_STARTED);
        PSX_CALL(ctx, FORMATTED_PRINT, 0x8001A678);
    }
    PSX_RESUME(0x8001A678)
    PSX_BLOCK(ctx, 0x8001A678, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, CD_TRACE_LEVEL, 0x8001A680);
    }
    PSX_RESUME(0x8001A680)
    PSX_BLOCK(ctx, 0x8001A680, 3) {
        FRAME_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8001A68C)
    PSX_BLOCK(ctx, 0x8001A68C, 4) {
        la(ctx, A0, CD_START_FAILED);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001A69C);
    }
    PSX_RESUME(0x8001A69C)
    PSX_BLOCK(ctx, 0x8001A69C, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8001A678);
    }
    PSX_ROUTINE_END(ctx)
}

// Take a free slot and search the file a0 into it, the search repeated without limit;
// v0 = the slot index or -1. Frame 32 bytes: index word sp+16, record sp+20, s0 +24, ra +28.
//@psx routine game_frame::take_slot 0x8001A6A4:0x50
//@psx game 0x8001A6A4 game_frame::take_slot
//@psx game-resume 0x8001A6BC game_frame::take_slot
//@psx game-resume 0x8001A6C4 game_frame::take_slot
//@psx game-resume 0x8001A6D0 game_frame::take_slot
//@psx game-resume 0x8001A6D8 game_frame::take_slot
//@psx game-resume 0x8001A6E0 game_frame::take_slot
//@psx game-resume 0x8001A6E4 game_frame::take_slot
void take_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A6A4)
    PSX_BLOCK(ctx, 0x8001A6A4, 6) {
        open_frame(ctx, 32);
        FRAME_TRY(sw_at(ctx, S0, SP, 24));
        FRAME_TRY(sw_at(ctx, RA, SP, 28));
        li(ctx, S0, reg(ctx, A0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, SP) + 16);
        PSX_CALL(ctx, FREE_SLOT_SEARCH, 0x8001A6BC);
    }
    PSX_RESUME(0x8001A6BC)
    PSX_BLOCK(ctx, 0x8001A6BC, 2) {
        steps(ctx, 1);  // beqz
        FRAME_TRY(sw_at(ctx, V0, SP, 20));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A6E0, 0x8001A6C4);
    }
    PSX_RESUME(0x8001A6C4)
    PSX_BLOCK(ctx, 0x8001A6C4, 3) {
        FRAME_TRY(lw_at(ctx, A0, SP, 20));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, CD_SEARCH, 0x8001A6D0);
    }
    PSX_RESUME(0x8001A6D0)
    PSX_BLOCK(ctx, 0x8001A6D0, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A6C4, 0x8001A6D8);
    }
    PSX_RESUME(0x8001A6D8)
    PSX_BLOCK(ctx, 0x8001A6D8, 2) {
        steps(ctx, 1);  // b
        FRAME_TRY(lw_at(ctx, V0, SP, 16));
        PSX_GOTO(ctx, 0x8001A6E4);
    }
    PSX_RESUME(0x8001A6E0)
    PSX_BLOCK(ctx, 0x8001A6E0, 1) {
        li(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8001A6E4);
    }
    PSX_RESUME(0x8001A6E4)
    PSX_BLOCK(ctx, 0x8001A6E4, 4) {
        FRAME_TRY(lw_at(ctx, RA, SP, 28));
        FRAME_TRY(lw_at(ctx, S0, SP, 24));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Free slot a0 (its in-use byte only); v0 = 0.
//@psx routine game_frame::free_slot 0x8001A6F4:0x20
//@psx game 0x8001A6F4 game_frame::free_slot
//@psx game-resume 0x8001A704 game_frame::free_slot
void free_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A6F4)
    PSX_BLOCK(ctx, 0x8001A6F4, 4) {
        open_frame(ctx, 24);
        FRAME_TRY(sw_at(ctx, RA, SP, 16));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, CLEAR_IN_USE, 0x8001A704);
    }
    PSX_RESUME(0x8001A704)
    PSX_BLOCK(ctx, 0x8001A704, 4) {
        FRAME_TRY(lw_at(ctx, RA, SP, 16));
        li(ctx, V0, 0);
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Slot read: slot a0, destination a1, a2 bytes in whole sectors; the slot's position moves
// on before the read starts. v0 = a2. A read error prints and calls the BIOS exit.
// Frame 48 bytes: result buffer sp+16, s0 (record) +24, s1 (destination) +28, s2 (count)
// +32, s3 (sectors) +36, ra +40.
//@psx routine game_frame::read_slot 0x8001A714:0x108
//@psx game 0x8001A714 game_frame::read_slot
//@psx game-resume 0x8001A73C game_frame::read_slot
//@psx game-resume 0x8001A740 game_frame::read_slot
//@psx game-resume 0x8001A750 game_frame::read_slot
//@psx game-resume 0x8001A758 game_frame::read_slot
//@psx game-resume 0x8001A768 game_frame::read_slot
//@psx game-resume 0x8001A770 game_frame::read_slot
//@psx game-resume 0x8001A794 game_frame::read_slot
//@psx game-resume 0x8001A7A0 game_frame::read_slot
//@psx game-resume 0x8001A7AC game_frame::read_slot
//@psx game-resume 0x8001A7BC game_frame::read_slot
//@psx game-resume 0x8001A7C4 game_frame::read_slot
//@psx game-resume 0x8001A7CC game_frame::read_slot
//@psx game-resume 0x8001A7D4 game_frame::read_slot
//@psx game-resume 0x8001A7DC game_frame::read_slot
//@psx game-resume 0x8001A7EC game_frame::read_slot
//@psx game-resume 0x8001A7F4 game_frame::read_slot
void read_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A714)
    PSX_BLOCK(ctx, 0x8001A714, 10) {
        open_frame(ctx, 48);
        FRAME_TRY(sw_at(ctx, S0, SP, 24));
        FRAME_TRY(sw_at(ctx, S1, SP, 28));
        FRAME_TRY(sw_at(ctx, S2, SP, 32));
        FRAME_TRY(sw_at(ctx, S3, SP, 36));
        FRAME_TRY(sw_at(ctx, RA, SP, 40));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SLOT_RECORD, 0x8001A73C);
    }
    PSX_RESUME(0x8001A73C)
    PSX_BLOCK(ctx, 0x8001A73C, 1) {
        li(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x8001A740);
    }
    PSX_RESUME(0x8001A740)
    PSX_BLOCK(ctx, 0x8001A740, 4) {
        li(ctx, A0, CD_SET_LOCATION);
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_COMMAND, 0x8001A750);
    }
    PSX_RESUME(0x8001A750)
    PSX_BLOCK(ctx, 0x8001A750, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A740, 0x8001A758);
    }
    PSX_RESUME(0x8001A758)
    PSX_BLOCK(ctx, 0x8001A758, 4) {
        li(ctx, A0, CD_SEEK);
        li(ctx, A1, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_COMMAND, 0x8001A768);
    }
    PSX_RESUME(0x8001A768)
    PSX_BLOCK(ctx, 0x8001A768, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A758, 0x8001A770);
    }
    // Move the position on by the sectors this read delivers.
    PSX_RESUME(0x8001A770)
    PSX_BLOCK(ctx, 0x8001A770, 9) {
        sector_count(ctx, S3, S2);
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, CD_POSITION_TO_SECTOR, 0x8001A794);
    }
    PSX_RESUME(0x8001A794)
    PSX_BLOCK(ctx, 0x8001A794, 3) {
        li(ctx, A0, reg(ctx, V0) + reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, CD_SECTOR_TO_POSITION, 0x8001A7A0);
    }
    PSX_RESUME(0x8001A7A0)
    PSX_BLOCK(ctx, 0x8001A7A0, 3) {
        li(ctx, A0, 0);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_SYNC, 0x8001A7AC);
    }
    PSX_RESUME(0x8001A7AC)
    PSX_BLOCK(ctx, 0x8001A7AC, 4) {
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, reg(ctx, S1));
        steps(ctx, 1);  // jal
        li(ctx, A2, CD_MODE_DOUBLE_SPEED);
        PSX_CALL(ctx, CD_READ, 0x8001A7BC);
    }
    PSX_RESUME(0x8001A7BC)
    PSX_BLOCK(ctx, 0x8001A7BC, 2) {
        steps(ctx, 1);  // beqz
        li(ctx, A1, 0);  // no result buffer for the read status
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A7AC, 0x8001A7C4);
    }
    PSX_RESUME(0x8001A7C4)
    PSX_BLOCK(ctx, 0x8001A7C4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, CD_READ_SYNC, 0x8001A7CC);
    }
    PSX_RESUME(0x8001A7CC)
    PSX_BLOCK(ctx, 0x8001A7CC, 2) {
        steps(ctx, 1);  // bgtz
        li(ctx, A1, 0);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) > 0, 0x8001A7C4, 0x8001A7D4);
    }
    PSX_RESUME(0x8001A7D4)
    PSX_BLOCK(ctx, 0x8001A7D4, 2) {
        steps(ctx, 1);  // beqz
        li(ctx, A1, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A7F4, 0x8001A7DC);
    }
    PSX_RESUME(0x8001A7DC)
    PSX_BLOCK(ctx, 0x8001A7DC, 4) {
        la(ctx, A0, READ_ERROR);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FORMATTED_PRINT, 0x8001A7EC);
    }
    PSX_RESUME(0x8001A7EC)
    PSX_BLOCK(ctx, 0x8001A7EC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, BIOS_EXIT, 0x8001A7F4);
    }
    PSX_RESUME(0x8001A7F4)
    PSX_BLOCK(ctx, 0x8001A7F4, 8) {
        li(ctx, V0, reg(ctx, S2));
        FRAME_TRY(lw_at(ctx, RA, SP, 40));
        FRAME_TRY(lw_at(ctx, S3, SP, 36));
        FRAME_TRY(lw_at(ctx, S2, SP, 32));
        FRAME_TRY(lw_at(ctx, S1, SP, 28));
        FRAME_TRY(lw_at(ctx, S0, SP, 24));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Size of the file a0 (searched once); a missing file ends on the fatal-error screen with the
// name. Frame 48 bytes: the record at sp+16, s0 +40, ra +44.
//@psx routine game_frame::file_size 0x8001A81C:0x48
//@psx game 0x8001A81C game_frame::file_size
//@psx game-resume 0x8001A838 game_frame::file_size
//@psx game-resume 0x8001A840 game_frame::file_size
//@psx game-resume 0x8001A850 game_frame::file_size
void file_size(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A81C)
    PSX_BLOCK(ctx, 0x8001A81C, 7) {
        open_frame(ctx, 48);
        FRAME_TRY(sw_at(ctx, S0, SP, 40));
        FRAME_TRY(sw_at(ctx, RA, SP, 44));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, A0, reg(ctx, SP) + 16);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, CD_SEARCH, 0x8001A838);
    }
    PSX_RESUME(0x8001A838)
    PSX_BLOCK(ctx, 0x8001A838, 2) {
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001A850, 0x8001A840);
    }
    PSX_RESUME(0x8001A840)
    PSX_BLOCK(ctx, 0x8001A840, 4) {
        la(ctx, A0, FILE_NOT_FOUND);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001A850);
    }
    PSX_RESUME(0x8001A850)
    PSX_BLOCK(ctx, 0x8001A850, 5) {
        FRAME_TRY(lw_at(ctx, V0, SP, 20));
        FRAME_TRY(lw_at(ctx, RA, SP, 44));
        FRAME_TRY(lw_at(ctx, S0, SP, 40));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Whole-file read of a0 into a1: status query once, mode 0x80, three vertical blanks, the
// search (repeated without limit), set location, seek, read of the whole sectors, one read
// wait whose outcome is not looked at. v0 = the file size. Frame 80 bytes: result buffer
// sp+16, mode byte +24, record +32, s0 (name) +56, s1 (destination) +60, s2 (size) +64,
// s3 (sectors) +68, ra +72.
//@psx routine game_frame::read_file 0x8001A864:0x10C
//@psx game 0x8001A864 game_frame::read_file
//@psx game-resume 0x8001A894 game_frame::read_file
//@psx game-resume 0x8001A89C game_frame::read_file
//@psx game-resume 0x8001A8AC game_frame::read_file
//@psx game-resume 0x8001A8B4 game_frame::read_file
//@psx game-resume 0x8001A8BC game_frame::read_file
//@psx game-resume 0x8001A8C8 game_frame::read_file
//@psx game-resume 0x8001A8D0 game_frame::read_file
//@psx game-resume 0x8001A8D4 game_frame::read_file
//@psx game-resume 0x8001A8E4 game_frame::read_file
//@psx game-resume 0x8001A8EC game_frame::read_file
//@psx game-resume 0x8001A8FC game_frame::read_file
//@psx game-resume 0x8001A904 game_frame::read_file
//@psx game-resume 0x8001A928 game_frame::read_file
//@psx game-resume 0x8001A938 game_frame::read_file
//@psx game-resume 0x8001A940 game_frame::read_file
//@psx game-resume 0x8001A948 game_frame::read_file
void read_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A864)
    PSX_BLOCK(ctx, 0x8001A864, 12) {
        open_frame(ctx, 80);
        FRAME_TRY(sw_at(ctx, S0, SP, 56));
        FRAME_TRY(sw_at(ctx, S1, SP, 60));
        FRAME_TRY(sw_at(ctx, S2, SP, 64));
        FRAME_TRY(sw_at(ctx, S3, SP, 68));
        FRAME_TRY(sw_at(ctx, RA, SP, 72));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, A0, CD_STATUS);
        li(ctx, A1, 0);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_COMMAND, 0x8001A894);
    }
    PSX_RESUME(0x8001A894)
    PSX_BLOCK(ctx, 0x8001A894, 2) {
        li(ctx, V0, CD_MODE_DOUBLE_SPEED);
        sb_at(ctx, V0, SP, 24);
        PSX_GOTO(ctx, 0x8001A89C);
    }
    PSX_RESUME(0x8001A89C)
    PSX_BLOCK(ctx, 0x8001A89C, 4) {
        li(ctx, A0, CD_SET_MODE);
        li(ctx, A1, reg(ctx, SP) + 24);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_COMMAND_WAIT, 0x8001A8AC);
    }
    PSX_RESUME(0x8001A8AC)
    PSX_BLOCK(ctx, 0x8001A8AC, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A89C, 0x8001A8B4);
    }
    PSX_RESUME(0x8001A8B4)
    PSX_BLOCK(ctx, 0x8001A8B4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, SYNC_FRAMES);
        PSX_CALL(ctx, FRAME_SYNC, 0x8001A8BC);
    }
    PSX_RESUME(0x8001A8BC)
    PSX_BLOCK(ctx, 0x8001A8BC, 3) {
        li(ctx, A0, reg(ctx, SP) + 32);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, CD_SEARCH, 0x8001A8C8);
    }
    PSX_RESUME(0x8001A8C8)
    PSX_BLOCK(ctx, 0x8001A8C8, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A8BC, 0x8001A8D0);
    }
    PSX_RESUME(0x8001A8D0)
    PSX_BLOCK(ctx, 0x8001A8D0, 1) {
        FRAME_TRY(lw_at(ctx, S2, SP, 36));
        PSX_GOTO(ctx, 0x8001A8D4);
    }
    PSX_RESUME(0x8001A8D4)
    PSX_BLOCK(ctx, 0x8001A8D4, 4) {
        li(ctx, A0, CD_SET_LOCATION);
        li(ctx, A1, reg(ctx, SP) + 32);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_COMMAND, 0x8001A8E4);
    }
    PSX_RESUME(0x8001A8E4)
    PSX_BLOCK(ctx, 0x8001A8E4, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A8D4, 0x8001A8EC);
    }
    PSX_RESUME(0x8001A8EC)
    PSX_BLOCK(ctx, 0x8001A8EC, 4) {
        li(ctx, A0, CD_SEEK);
        li(ctx, A1, reg(ctx, SP) + 32);
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_COMMAND, 0x8001A8FC);
    }
    PSX_RESUME(0x8001A8FC)
    PSX_BLOCK(ctx, 0x8001A8FC, 2) {
        steps(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A8EC, 0x8001A904);
    }
    PSX_RESUME(0x8001A904)
    PSX_BLOCK(ctx, 0x8001A904, 9) {
        sector_count(ctx, S3, S2);
        li(ctx, A0, 0);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, CD_SYNC, 0x8001A928);
    }
    PSX_RESUME(0x8001A928)
    PSX_BLOCK(ctx, 0x8001A928, 4) {
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, reg(ctx, S1));
        steps(ctx, 1);  // jal
        li(ctx, A2, CD_MODE_DOUBLE_SPEED);
        PSX_CALL(ctx, CD_READ, 0x8001A938);
    }
    PSX_RESUME(0x8001A938)
    PSX_BLOCK(ctx, 0x8001A938, 2) {
        steps(ctx, 1);  // beqz
        li(ctx, A1, 0);  // no result buffer for the read status
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001A928, 0x8001A940);
    }
    PSX_RESUME(0x8001A940)
    PSX_BLOCK(ctx, 0x8001A940, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, CD_READ_SYNC, 0x8001A948);
    }
    PSX_RESUME(0x8001A948)
    PSX_BLOCK(ctx, 0x8001A948, 8) {
        li(ctx, V0, reg(ctx, S2));
        FRAME_TRY(lw_at(ctx, RA, SP, 72));
        FRAME_TRY(lw_at(ctx, S3, SP, 68));
        FRAME_TRY(lw_at(ctx, S2, SP, 64));
        FRAME_TRY(lw_at(ctx, S1, SP, 60));
        FRAME_TRY(lw_at(ctx, S0, SP, 56));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Name composition: prefix a0, name a1 and the suffix into the 64-byte name buffer (no
// length check); v0 = the buffer. Frame 24 bytes: s0 (the name) +16, ra +20.
//@psx routine game_frame::compose_name 0x8001A970:0x64
//@psx game 0x8001A970 game_frame::compose_name
//@psx game-resume 0x8001A990 game_frame::compose_name
//@psx game-resume 0x8001A9A0 game_frame::compose_name
//@psx game-resume 0x8001A9B8 game_frame::compose_name
void compose_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A970)
    PSX_BLOCK(ctx, 0x8001A970, 8) {
        open_frame(ctx, 24);
        FRAME_TRY(sw_at(ctx, S0, SP, 16));
        FRAME_TRY(sw_at(ctx, RA, SP, 20));
        li(ctx, S0, reg(ctx, A1));
        li(ctx, A1, reg(ctx, A0));
        li(ctx, A0, hi_part(NAME_BUFFER));
        steps(ctx, 1);  // jal
        li(ctx, A0, NAME_BUFFER);
        PSX_CALL(ctx, STRING_COPY, 0x8001A990);
    }
    PSX_RESUME(0x8001A990)
    PSX_BLOCK(ctx, 0x8001A990, 4) {
        la(ctx, A0, NAME_BUFFER);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, STRING_APPEND, 0x8001A9A0);
    }
    PSX_RESUME(0x8001A9A0)
    PSX_BLOCK(ctx, 0x8001A9A0, 6) {
        la(ctx, A0, NAME_BUFFER);
        la(ctx, A1, NAME_SUFFIX);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, STRING_APPEND, 0x8001A9B8);
    }
    PSX_RESUME(0x8001A9B8)
    PSX_BLOCK(ctx, 0x8001A9B8, 6) {
        la(ctx, V0, NAME_BUFFER);
        FRAME_TRY(lw_at(ctx, RA, SP, 20));
        FRAME_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Returns at once.
//@psx routine game_frame::slot_nothing 0x8001AB4C:0x8
//@psx game 0x8001AB4C game_frame::slot_nothing
void slot_nothing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001AB4C)
    PSX_BLOCK(ctx, 0x8001AB4C, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the size word of slot a0.
//@psx routine game_frame::slot_size 0x8001AB54:0x24
//@psx game 0x8001AB54 game_frame::slot_size
void slot_size(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001AB54)
    PSX_BLOCK(ctx, 0x8001AB54, 8) {
        slot_address(ctx);
        li(ctx, AT, hi_part(SLOTS + 4));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        FRAME_TRY(lw_at(ctx, V0, AT, lo_part(SLOTS + 4)));
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The slot's position (4 bytes) to a1 at any alignment; v0 = the slot's record.
//@psx routine game_frame::slot_position 0x8001AB78:0x30
//@psx game 0x8001AB78 game_frame::slot_position
void slot_position(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001AB78)
    PSX_BLOCK(ctx, 0x8001AB78, 12) {
        slot_address(ctx);
        li(ctx, V1, hi_part(SLOTS));
        li(ctx, V1, SLOTS);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        // lwl/lwr, swl/swr: four bytes to a1, whatever its alignment.
        load_unaligned(ctx, V1, V0, 0);
        store_unaligned(ctx, V1, A1, 0);
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Clears the in-use byte of slot a0.
//@psx routine game_frame::clear_slot_in_use 0x8001ABA8:0x14
//@psx game 0x8001ABA8 game_frame::clear_slot_in_use
void clear_slot_in_use(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_IN_USE)
    PSX_BLOCK(ctx, 0x8001ABA8, 4) {
        li(ctx, AT, hi_part(IN_USE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, A0));
        steps(ctx, 1);  // jr ra
        sb_at(ctx, ZERO, AT, lo_part(IN_USE));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Index of the first slot whose name field equals a0 (in-use bytes not looked at), else -1.
// Frame 32 bytes: s0 (index) +16, s1 (name) +20, s2 (slot name field) +24, ra +28.
//@psx routine game_frame::find_slot_by_name 0x8001ABBC:0x68
//@psx game 0x8001ABBC game_frame::find_slot_by_name
//@psx game-resume 0x8001ABE0 game_frame::find_slot_by_name
//@psx game-resume 0x8001ABEC game_frame::find_slot_by_name
//@psx game-resume 0x8001ABF4 game_frame::find_slot_by_name
//@psx game-resume 0x8001AC08 game_frame::find_slot_by_name
void find_slot_by_name(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001ABBC)
    PSX_BLOCK(ctx, 0x8001ABBC, 9) {
        open_frame(ctx, 32);
        FRAME_TRY(sw_at(ctx, S0, SP, 16));
        FRAME_TRY(sw_at(ctx, S1, SP, 20));
        FRAME_TRY(sw_at(ctx, S2, SP, 24));
        FRAME_TRY(sw_at(ctx, RA, SP, 28));
        li(ctx, S1, reg(ctx, A0));
        li(ctx, S0, 0);
        la(ctx, S2, SLOTS + 8);
        PSX_GOTO(ctx, 0x8001ABE0);
    }
    PSX_RESUME(0x8001ABE0)
    PSX_BLOCK(ctx, 0x8001ABE0, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, STRING_COMPARE, 0x8001ABEC);
    }
    PSX_RESUME(0x8001ABEC)
    PSX_BLOCK(ctx, 0x8001ABEC, 2) {
        steps(ctx, 1);  // beqz
        const bool equal = reg(ctx, V0) == 0;
        li(ctx, V0, reg(ctx, S0));
        PSX_BRANCH(ctx, equal, 0x8001AC08, 0x8001ABF4);
    }
    PSX_RESUME(0x8001ABF4)
    PSX_BLOCK(ctx, 0x8001ABF4, 5) {
        li(ctx, S0, reg(ctx, S0) + 1);
        li(ctx, S2, reg(ctx, S2) + SLOT_BYTES);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(SLOT_COUNT) ? 1 : 0);
        steps(ctx, 1);  // bnez
        const bool more = reg(ctx, V0) != 0;
        li(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, more, 0x8001ABE0, 0x8001AC08);
    }
    PSX_RESUME(0x8001AC08)
    PSX_BLOCK(ctx, 0x8001AC08, 6) {
        FRAME_TRY(lw_at(ctx, RA, SP, 28));
        FRAME_TRY(lw_at(ctx, S2, SP, 24));
        FRAME_TRY(lw_at(ctx, S1, SP, 20));
        FRAME_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the record of slot a0.
//@psx routine game_frame::slot_record 0x8001AC24:0x1C
//@psx game 0x8001AC24 game_frame::slot_record
void slot_record(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SLOT_RECORD)
    PSX_BLOCK(ctx, 0x8001AC24, 7) {
        slot_address(ctx);
        la(ctx, V1, SLOTS);
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Takes the first free slot: its in-use byte set, its index stored at a0; v0 = its record,
// or 0 (nothing stored) when all three are in use. a1 walks the in-use bytes, a2 the records.
//@psx routine game_frame::take_free_slot 0x8001AC40:0x4C
//@psx game 0x8001AC40 game_frame::take_free_slot
//@psx game-resume 0x8001AC54 game_frame::take_free_slot
//@psx game-resume 0x8001AC64 game_frame::take_free_slot
//@psx game-resume 0x8001AC74 game_frame::take_free_slot
//@psx game-resume 0x8001AC84 game_frame::take_free_slot
void take_free_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_SLOT_SEARCH)
    PSX_BLOCK(ctx, 0x8001AC40, 5) {
        li(ctx, V1, 0);
        la(ctx, A1, IN_USE);
        la(ctx, A2, SLOTS);
        PSX_GOTO(ctx, 0x8001AC54);
    }
    PSX_RESUME(0x8001AC54)
    PSX_BLOCK(ctx, 0x8001AC54, 4) {
        lb(ctx, V0, A1, 0, false);
        li(ctx, A1, reg(ctx, A1) + 1);
        steps(ctx, 1);  // bnez
        const bool in_use = reg(ctx, V0) != 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, in_use, 0x8001AC74, 0x8001AC64);
    }
    PSX_RESUME(0x8001AC64)
    PSX_BLOCK(ctx, 0x8001AC64, 4) {
        sb_at(ctx, V0, A1, -1);
        FRAME_TRY(sw_at(ctx, V1, A0, 0));
        steps(ctx, 1);  // jr ra
        li(ctx, V0, reg(ctx, A2));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8001AC74)
    PSX_BLOCK(ctx, 0x8001AC74, 4) {
        li(ctx, V1, reg(ctx, V1) + 1);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(SLOT_COUNT) ? 1 : 0);
        steps(ctx, 1);  // bnez
        const bool more = reg(ctx, V0) != 0;
        li(ctx, A2, reg(ctx, A2) + SLOT_BYTES);
        PSX_BRANCH(ctx, more, 0x8001AC54, 0x8001AC84);
    }
    PSX_RESUME(0x8001AC84)
    PSX_BLOCK(ctx, 0x8001AC84, 2) {
        steps(ctx, 1);  // jr ra
        li(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
