// The sector read engine: a run of sectors read in the background from the position last set.
// The start records the request and starts the run; the data callback (the ready callback during
// a run) checks each sector's header in 2048-byte mode and copies it by DMA; the restart begins
// the run again; the status routine waits (restarting a stalled or failed run, giving up after
// 1200 vblanks); the DMA-completion callback books sectors in completion mode; the stop ends a
// run. The state words are reached from the library's upper half in s1.
#include "cd_library.h"
#include "sync_pass.h"

namespace sdk_cd {

using namespace rk;

namespace {

// A word of the read state through the base in s1 (1 instruction).
inline bool rl(CPUState* ctx, uint32_t rt, uint32_t field) { return lw(ctx, here(), rt, S1, lo_part(field)); }
inline bool rsw(CPUState* ctx, uint32_t rt, uint32_t field) { return sw(ctx, here(), rt, S1, lo_part(field)); }

// Frame (40 bytes): s0 at sp+28, s1 at sp+32, ra at sp+36; then lui s1: 5.
inline bool open_engine_frame(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 40);
    if (!sw(ctx, here(), S0, SP, 28) || !sw(ctx, here(), S1, SP, 32) || !sw(ctx, here(), RA, SP, 36))
        return false;
    lui(ctx, S1, hi_part(R_COUNT));
    return true;
}

// lw ra; lw s1; lw s0; jr ra; addiu sp: 5.
inline bool close_engine_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 36) || !lw(ctx, here(), S1, SP, 32) || !lw(ctx, here(), S0, SP, 28))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 40);
    return true;
}

// Status frame (40 bytes): s0-s3 at sp+16..28, ra at sp+32; then lui s1: 7.
inline bool open_status_frame(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 40);
    for (int16_t r = 0; r < 4; ++r)
        if (!sw(ctx, here(), S0 + r, SP, static_cast<int16_t>(16 + 4 * r)))
            return false;
    if (!sw(ctx, here(), RA, SP, 32))
        return false;
    lui(ctx, S1, hi_part(R_COUNT));
    return true;
}

// lw ra; lw s3 .. s0; jr ra; addiu sp: 7.
inline bool close_status_frame(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 32))
        return false;
    for (int16_t r = 3; r >= 0; --r)
        if (!lw(ctx, here(), S0 + r, SP, static_cast<int16_t>(16 + 4 * r)))
            return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 40);
    return true;
}

// v0 = bit 0 of the transfer-mode word (completion mode): lw; andi; b; nop: 4.
inline bool transfer_test(CPUState* ctx)
{
    if (!rl(ctx, V0, R_TRANSFER))
        return false;
    steps(ctx, 3);
    set(ctx, V0, reg(ctx, V0) & 1);
    return true;
}

// v1 = 1 when the run's start plus 1200 is below the count in v0 (signed):
// lw v1; addiu v1, 1200; slt v1, v1, v0; b; (delay slot): 5.
inline bool total_time_passed(CPUState* ctx)
{
    if (!rl(ctx, V1, R_START))
        return false;
    steps(ctx, 4);
    set(ctx, V1, static_cast<int32_t>(reg(ctx, V1) + TOTAL_VBLANKS) < static_cast<int32_t>(reg(ctx, V0)));
    return true;
}

// A sector booked: destination += length x 4, left - 1, expected + 1: 11.
inline bool book_sector(CPUState* ctx)
{
    if (!rl(ctx, V0, R_LENGTH))
        return false;
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) << 2);
    if (!rl(ctx, V1, R_DEST))
        return false;
    steps(ctx, 1);
    set(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
    if (!rsw(ctx, V1, R_DEST) || !rl(ctx, V0, R_LEFT))
        return false;
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) - 1);
    if (!rsw(ctx, V0, R_LEFT) || !rl(ctx, V0, R_EXPECTED))
        return false;
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) + 1);
    return rsw(ctx, V0, R_EXPECTED);
}

} // namespace

// Data callback, the ready callback during a run: a0 kind, a1 response. A sector of kind 1 is
// taken while sectors are left: in 2048-byte mode its header position checked (a mismatch
// fails the run, the data still copied), then its data copied (plain mode: waited DMA and
// booked here; completion mode: started, booked by the DMA callback). A failed run restarts at
// once; past the total time-out, or with nothing left, the run ends: callbacks back, pause, end
// hook with 2 (done) or 5. Frame (40 bytes): header at sp+16..27, s0 response, s1 state base.
//@psx routine sdk_cd::read_data_ready 0x80065A2C:0x260
//@psx game 0x80065A2C sdk_cd::read_data_ready
//@psx game-resume 0x80065A58 sdk_cd::read_data_ready
//@psx game-resume 0x80065A68 sdk_cd::read_data_ready
//@psx game-resume 0x80065A74 sdk_cd::read_data_ready
//@psx game-resume 0x80065A84 sdk_cd::read_data_ready
//@psx game-resume 0x80065A94 sdk_cd::read_data_ready
//@psx game-resume 0x80065A9C sdk_cd::read_data_ready
//@psx game-resume 0x80065AA8 sdk_cd::read_data_ready
//@psx game-resume 0x80065AB0 sdk_cd::read_data_ready
//@psx game-resume 0x80065ABC sdk_cd::read_data_ready
//@psx game-resume 0x80065AC4 sdk_cd::read_data_ready
//@psx game-resume 0x80065AD0 sdk_cd::read_data_ready
//@psx game-resume 0x80065AD8 sdk_cd::read_data_ready
//@psx game-resume 0x80065AE4 sdk_cd::read_data_ready
//@psx game-resume 0x80065AF0 sdk_cd::read_data_ready
//@psx game-resume 0x80065AF8 sdk_cd::read_data_ready
//@psx game-resume 0x80065B08 sdk_cd::read_data_ready
//@psx game-resume 0x80065B18 sdk_cd::read_data_ready
//@psx game-resume 0x80065B4C sdk_cd::read_data_ready
//@psx game-resume 0x80065B5C sdk_cd::read_data_ready
//@psx game-resume 0x80065B64 sdk_cd::read_data_ready
//@psx game-resume 0x80065B74 sdk_cd::read_data_ready
//@psx game-resume 0x80065B7C sdk_cd::read_data_ready
//@psx game-resume 0x80065B84 sdk_cd::read_data_ready
//@psx game-resume 0x80065B98 sdk_cd::read_data_ready
//@psx game-resume 0x80065BA0 sdk_cd::read_data_ready
//@psx game-resume 0x80065BAC sdk_cd::read_data_ready
//@psx game-resume 0x80065BB4 sdk_cd::read_data_ready
//@psx game-resume 0x80065BC8 sdk_cd::read_data_ready
//@psx game-resume 0x80065BD4 sdk_cd::read_data_ready
//@psx game-resume 0x80065BE0 sdk_cd::read_data_ready
//@psx game-resume 0x80065BF0 sdk_cd::read_data_ready
//@psx game-resume 0x80065BFC sdk_cd::read_data_ready
//@psx game-resume 0x80065C08 sdk_cd::read_data_ready
//@psx game-resume 0x80065C14 sdk_cd::read_data_ready
//@psx game-resume 0x80065C34 sdk_cd::read_data_ready
void read_data_ready(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_DATA_READY)
    PSX_BLOCK(ctx, 0x80065A2C, 11) {
        CD_TRY(open_engine_frame(ctx));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A1));
        CD_TRY(rsw(ctx, A1, R_RESPONSE));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, A0) & 0xFF);
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 1, 0x80065A68, 0x80065A58);
    }
    PSX_RESUME(0x80065A58)
    PSX_BLOCK(ctx, 0x80065A58, 4) {
        li1(ctx, V0, 0xFFFFFFFF);
        CD_TRY(rsw(ctx, V0, R_LEFT));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065B5C);
    }
    PSX_RESUME(0x80065A68)
    PSX_BLOCK(ctx, 0x80065A68, 3) {
        CD_TRY(rl(ctx, V0, R_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) <= 0, 0x80065B5C, 0x80065A74);
    }
    PSX_RESUME(0x80065A74)
    PSX_BLOCK(ctx, 0x80065A74, 4) {
        CD_TRY(rl(ctx, V0, R_LENGTH));
        li1(ctx, V1, LENGTH_DATA);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80065AF8, 0x80065A84);
    }
    PSX_RESUME(0x80065A84)
    PSX_BLOCK(ctx, 0x80065A84, 4) {
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065AC4, 0x80065A94);
    }
    PSX_RESUME(0x80065A94)
    PSX_BLOCK(ctx, 0x80065A94, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80065A9C);
    }
    PSX_RESUME(0x80065A9C)
    PSX_BLOCK(ctx, 0x80065A9C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, SP) + 16);
        set(ctx, A1, 3);
        PSX_CALL(ctx, START_SECTOR_DATA, 0x80065AA8);
    }
    PSX_RESUME(0x80065AA8)
    PSX_BLOCK(ctx, 0x80065AA8, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, WAIT_SECTOR_DATA, 0x80065AB0);
    }
    PSX_RESUME(0x80065AB0)
    PSX_BLOCK(ctx, 0x80065AB0, 3) {
        steps(ctx, 3);
        set(ctx, A0, READ_DMA_DONE);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80065ABC);
    }
    PSX_RESUME(0x80065ABC)
    PSX_BLOCK(ctx, 0x80065ABC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065AD0);
    }
    PSX_RESUME(0x80065AC4)
    PSX_BLOCK(ctx, 0x80065AC4, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, SP) + 16);
        set(ctx, A1, 3);
        PSX_CALL(ctx, READ_SECTOR_DATA, 0x80065AD0);
    }
    PSX_RESUME(0x80065AD0)
    PSX_BLOCK(ctx, 0x80065AD0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, SP) + 16);
        PSX_CALL(ctx, LOCATION_TO_SECTOR, 0x80065AD8);
    }
    PSX_RESUME(0x80065AD8)
    PSX_BLOCK(ctx, 0x80065AD8, 3) {
        CD_TRY(rl(ctx, V1, R_EXPECTED));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x80065AF8, 0x80065AE4);
    }
    PSX_RESUME(0x80065AE4)
    PSX_BLOCK(ctx, 0x80065AE4, 3) {
        steps(ctx, 3);
        set(ctx, A0, HEADER_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80065AF0);
    }
    PSX_RESUME(0x80065AF0)
    PSX_BLOCK(ctx, 0x80065AF0, 2) {
        li1(ctx, V0, 0xFFFFFFFF);
        CD_TRY(rsw(ctx, V0, R_LEFT));
        PSX_GOTO(ctx, 0x80065AF8);
    }
    PSX_RESUME(0x80065AF8)
    PSX_BLOCK(ctx, 0x80065AF8, 4) {
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80065B4C, 0x80065B08);
    }
    PSX_RESUME(0x80065B08)
    PSX_BLOCK(ctx, 0x80065B08, 4) {
        CD_TRY(rl(ctx, A0, R_DEST));
        CD_TRY(rl(ctx, A1, R_LENGTH));
        steps(ctx, 2);
        PSX_CALL(ctx, READ_SECTOR_DATA, 0x80065B18);
    }
    PSX_RESUME(0x80065B18)
    PSX_BLOCK(ctx, 0x80065B18, 13) {
        CD_TRY(book_sector(ctx));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065B5C);
    }
    PSX_RESUME(0x80065B4C)
    PSX_BLOCK(ctx, 0x80065B4C, 4) {
        CD_TRY(rl(ctx, A0, R_DEST));
        CD_TRY(rl(ctx, A1, R_LENGTH));
        steps(ctx, 2);
        PSX_CALL(ctx, START_SECTOR_DATA, 0x80065B5C);
    }
    PSX_RESUME(0x80065B5C)
    PSX_BLOCK(ctx, 0x80065B5C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80065B64);
    }
    PSX_RESUME(0x80065B64)
    PSX_BLOCK(ctx, 0x80065B64, 4) {
        CD_TRY(rsw(ctx, V0, R_PROGRESS));
        CD_TRY(rl(ctx, V0, R_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x80065B7C, 0x80065B74);
    }
    PSX_RESUME(0x80065B74)
    PSX_BLOCK(ctx, 0x80065B74, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, READ_RESTART, 0x80065B7C);
    }
    PSX_RESUME(0x80065B7C)
    PSX_BLOCK(ctx, 0x80065B7C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80065B84);
    }
    PSX_RESUME(0x80065B84)
    PSX_BLOCK(ctx, 0x80065B84, 5) {
        CD_TRY(total_time_passed(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80065BA0, 0x80065B98);
    }
    PSX_RESUME(0x80065B98)
    PSX_BLOCK(ctx, 0x80065B98, 2) {
        li1(ctx, V0, 0xFFFFFFFF);
        CD_TRY(rsw(ctx, V0, R_LEFT));
        PSX_GOTO(ctx, 0x80065BA0);
    }
    PSX_RESUME(0x80065BA0)
    PSX_BLOCK(ctx, 0x80065BA0, 3) {
        CD_TRY(rl(ctx, V0, R_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065BC8, 0x80065BAC);
    }
    PSX_RESUME(0x80065BAC)
    PSX_BLOCK(ctx, 0x80065BAC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80065BB4);
    }
    PSX_RESUME(0x80065BB4)
    PSX_BLOCK(ctx, 0x80065BB4, 5) {
        CD_TRY(total_time_passed(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80065C34, 0x80065BC8);
    }
    PSX_RESUME(0x80065BC8)
    PSX_BLOCK(ctx, 0x80065BC8, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_COMPLETION));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x80065BD4);
    }
    PSX_RESUME(0x80065BD4)
    PSX_BLOCK(ctx, 0x80065BD4, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_READY));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80065BE0);
    }
    PSX_RESUME(0x80065BE0)
    PSX_BLOCK(ctx, 0x80065BE0, 4) {
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065BFC, 0x80065BF0);
    }
    PSX_RESUME(0x80065BF0)
    PSX_BLOCK(ctx, 0x80065BF0, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_DMA));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80065BFC);
    }
    PSX_RESUME(0x80065BFC)
    PSX_BLOCK(ctx, 0x80065BFC, 3) {
        steps(ctx, 3);
        set(ctx, A0, CMD_PAUSE);
        set(ctx, A1, 0);
        PSX_CALL(ctx, ISSUE_NO_WAIT, 0x80065C08);
    }
    PSX_RESUME(0x80065C08)
    PSX_BLOCK(ctx, 0x80065C08, 3) {
        CD_TRY(rl(ctx, V0, READ_END_HOOK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065C34, 0x80065C14);
    }
    PSX_RESUME(0x80065C14)
    PSX_BLOCK(ctx, 0x80065C14, 8) {
        CD_TRY(rl(ctx, V1, R_LEFT));
        steps(ctx, 7);
        set(ctx, A0, reg(ctx, V1) == 0 ? KIND_COMPLETE : KIND_ERROR);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80065C34);
    }
    PSX_RESUME(0x80065C34)
    PSX_BLOCK(ctx, 0x80065C34, 5) {
        CD_TRY(close_engine_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// DMA-completion callback (completion mode): books the sector; with nothing left the run ends
// (callbacks back, pause, end hook with 2). Neither time-out nor a failed count is checked.
//@psx routine sdk_cd::read_dma_done 0x80065C8C:0xCC
//@psx game 0x80065C8C sdk_cd::read_dma_done
//@psx game-resume 0x80065CD8 sdk_cd::read_dma_done
//@psx game-resume 0x80065CE4 sdk_cd::read_dma_done
//@psx game-resume 0x80065CF0 sdk_cd::read_dma_done
//@psx game-resume 0x80065D00 sdk_cd::read_dma_done
//@psx game-resume 0x80065D0C sdk_cd::read_dma_done
//@psx game-resume 0x80065D18 sdk_cd::read_dma_done
//@psx game-resume 0x80065D24 sdk_cd::read_dma_done
//@psx game-resume 0x80065D34 sdk_cd::read_dma_done
void read_dma_done(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_DMA_DONE)
    PSX_BLOCK(ctx, 0x80065C8C, 19) {
        CD_TRY(open_engine_frame(ctx));
        CD_TRY(book_sector(ctx));
        CD_TRY(rl(ctx, V0, R_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80065D34, 0x80065CD8);
    }
    PSX_RESUME(0x80065CD8)
    PSX_BLOCK(ctx, 0x80065CD8, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_COMPLETION));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x80065CE4);
    }
    PSX_RESUME(0x80065CE4)
    PSX_BLOCK(ctx, 0x80065CE4, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_READY));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80065CF0);
    }
    PSX_RESUME(0x80065CF0)
    PSX_BLOCK(ctx, 0x80065CF0, 4) {
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065D0C, 0x80065D00);
    }
    PSX_RESUME(0x80065D00)
    PSX_BLOCK(ctx, 0x80065D00, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_DMA));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80065D0C);
    }
    PSX_RESUME(0x80065D0C)
    PSX_BLOCK(ctx, 0x80065D0C, 3) {
        steps(ctx, 3);
        set(ctx, A0, CMD_PAUSE);
        set(ctx, A1, 0);
        PSX_CALL(ctx, ISSUE_NO_WAIT, 0x80065D18);
    }
    PSX_RESUME(0x80065D18)
    PSX_BLOCK(ctx, 0x80065D18, 3) {
        CD_TRY(rl(ctx, V0, READ_END_HOOK));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065D34, 0x80065D24);
    }
    PSX_RESUME(0x80065D24)
    PSX_BLOCK(ctx, 0x80065D24, 4) {
        li1(ctx, A0, KIND_COMPLETE);
        CD_TRY(rl(ctx, A1, R_RESPONSE));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80065D34);
    }
    PSX_RESUME(0x80065D34)
    PSX_BLOCK(ctx, 0x80065D34, 5) {
        CD_TRY(close_engine_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start and restart: a0 = 0 first start, else restart. Callbacks cleared; with the lid open
// the lid text (every 64 vblanks), get status, a new start time and -1; a restart pauses and
// goes back to the run's first position; the flush; set mode when it differs (or on restart);
// the expected sector, the data callback, the destination reset, command 6, then the count
// (returned) and the progress time. Frame (40 bytes): the mode byte at sp+16, s0 restart flag,
// s1 state base.
//@psx routine sdk_cd::read_restart 0x80065D58:0x1F0
//@psx game 0x80065D58 sdk_cd::read_restart
//@psx game-resume 0x80065D78 sdk_cd::read_restart
//@psx game-resume 0x80065D80 sdk_cd::read_restart
//@psx game-resume 0x80065D90 sdk_cd::read_restart
//@psx game-resume 0x80065D98 sdk_cd::read_restart
//@psx game-resume 0x80065DA0 sdk_cd::read_restart
//@psx game-resume 0x80065DAC sdk_cd::read_restart
//@psx game-resume 0x80065DB4 sdk_cd::read_restart
//@psx game-resume 0x80065DC0 sdk_cd::read_restart
//@psx game-resume 0x80065DCC sdk_cd::read_restart
//@psx game-resume 0x80065DD8 sdk_cd::read_restart
//@psx game-resume 0x80065DE0 sdk_cd::read_restart
//@psx game-resume 0x80065DEC sdk_cd::read_restart
//@psx game-resume 0x80065DF4 sdk_cd::read_restart
//@psx game-resume 0x80065E00 sdk_cd::read_restart
//@psx game-resume 0x80065E10 sdk_cd::read_restart
//@psx game-resume 0x80065E24 sdk_cd::read_restart
//@psx game-resume 0x80065E2C sdk_cd::read_restart
//@psx game-resume 0x80065E34 sdk_cd::read_restart
//@psx game-resume 0x80065E44 sdk_cd::read_restart
//@psx game-resume 0x80065E50 sdk_cd::read_restart
//@psx game-resume 0x80065E58 sdk_cd::read_restart
//@psx game-resume 0x80065E68 sdk_cd::read_restart
//@psx game-resume 0x80065E70 sdk_cd::read_restart
//@psx game-resume 0x80065E78 sdk_cd::read_restart
//@psx game-resume 0x80065E80 sdk_cd::read_restart
//@psx game-resume 0x80065E90 sdk_cd::read_restart
//@psx game-resume 0x80065EA0 sdk_cd::read_restart
//@psx game-resume 0x80065EAC sdk_cd::read_restart
//@psx game-resume 0x80065EC0 sdk_cd::read_restart
//@psx game-resume 0x80065ED0 sdk_cd::read_restart
//@psx game-resume 0x80065EE0 sdk_cd::read_restart
//@psx game-resume 0x80065EE8 sdk_cd::read_restart
void read_restart(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_RESTART)
    PSX_BLOCK(ctx, 0x80065D58, 8) {
        CD_TRY(open_engine_frame(ctx));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x80065D78);
    }
    PSX_RESUME(0x80065D78)
    PSX_BLOCK(ctx, 0x80065D78, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80065D80);
    }
    PSX_RESUME(0x80065D80)
    PSX_BLOCK(ctx, 0x80065D80, 4) {
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065D98, 0x80065D90);
    }
    PSX_RESUME(0x80065D90)
    PSX_BLOCK(ctx, 0x80065D90, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80065D98);
    }
    PSX_RESUME(0x80065D98)
    PSX_BLOCK(ctx, 0x80065D98, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GET_LAST_STATUS, 0x80065DA0);
    }
    PSX_RESUME(0x80065DA0)
    PSX_BLOCK(ctx, 0x80065DA0, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065DEC, 0x80065DAC);
    }
    PSX_RESUME(0x80065DAC)
    PSX_BLOCK(ctx, 0x80065DAC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80065DB4);
    }
    PSX_RESUME(0x80065DB4)
    PSX_BLOCK(ctx, 0x80065DB4, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 0x3F);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80065DCC, 0x80065DC0);
    }
    PSX_RESUME(0x80065DC0)
    PSX_BLOCK(ctx, 0x80065DC0, 3) {
        steps(ctx, 3);
        set(ctx, A0, LID_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80065DCC);
    }
    PSX_RESUME(0x80065DCC)
    PSX_BLOCK(ctx, 0x80065DCC, 3) {
        steps(ctx, 3);
        set(ctx, A0, CMD_GET_STATUS);
        set(ctx, A1, 0);
        PSX_CALL(ctx, ISSUE_NO_WAIT, 0x80065DD8);
    }
    PSX_RESUME(0x80065DD8)
    PSX_BLOCK(ctx, 0x80065DD8, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80065DE0);
    }
    PSX_RESUME(0x80065DE0)
    PSX_BLOCK(ctx, 0x80065DE0, 3) {
        CD_TRY(rsw(ctx, V0, R_START));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065EE0);
    }
    PSX_RESUME(0x80065DEC)
    PSX_BLOCK(ctx, 0x80065DEC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80065E2C, 0x80065DF4);
    }
    PSX_RESUME(0x80065DF4)
    PSX_BLOCK(ctx, 0x80065DF4, 3) {
        steps(ctx, 3);
        set(ctx, A0, RESTART_TEXT);
        PSX_CALL(ctx, BIOS_PRINT_TEXT, 0x80065E00);
    }
    PSX_RESUME(0x80065E00)
    PSX_BLOCK(ctx, 0x80065E00, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_PAUSE);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80065E10);
    }
    PSX_RESUME(0x80065E10)
    PSX_BLOCK(ctx, 0x80065E10, 5) {
        steps(ctx, 5);
        set(ctx, A0, CMD_SET_POSITION);
        set(ctx, A1, LAST_POSITION);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80065E24);
    }
    PSX_RESUME(0x80065E24)
    PSX_BLOCK(ctx, 0x80065E24, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065EE0, 0x80065E2C);
    }
    PSX_RESUME(0x80065E2C)
    PSX_BLOCK(ctx, 0x80065E2C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FLUSH_PASS_THROUGH, 0x80065E34);
    }
    PSX_RESUME(0x80065E34)
    PSX_BLOCK(ctx, 0x80065E34, 4) {
        lb(ctx, V0, S1, lo_part(R_MODE), false);
        sb(ctx, here(), V0, SP, 16);
        steps(ctx, 2);
        PSX_CALL(ctx, GET_LAST_MODE, 0x80065E44);
    }
    PSX_RESUME(0x80065E44)
    PSX_BLOCK(ctx, 0x80065E44, 3) {
        lb(ctx, V1, SP, 16, false);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80065E58, 0x80065E50);
    }
    PSX_RESUME(0x80065E50)
    PSX_BLOCK(ctx, 0x80065E50, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80065E70, 0x80065E58);
    }
    PSX_RESUME(0x80065E58)
    PSX_BLOCK(ctx, 0x80065E58, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_SET_MODE);
        set(ctx, A1, reg(ctx, SP) + 16);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80065E68);
    }
    PSX_RESUME(0x80065E68)
    PSX_BLOCK(ctx, 0x80065E68, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065EE0, 0x80065E70);
    }
    PSX_RESUME(0x80065E70)
    PSX_BLOCK(ctx, 0x80065E70, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GET_LAST_POSITION, 0x80065E78);
    }
    PSX_RESUME(0x80065E78)
    PSX_BLOCK(ctx, 0x80065E78, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, LOCATION_TO_SECTOR, 0x80065E80);
    }
    PSX_RESUME(0x80065E80)
    PSX_BLOCK(ctx, 0x80065E80, 4) {
        CD_TRY(rsw(ctx, V0, R_EXPECTED));
        steps(ctx, 3);
        set(ctx, A0, READ_DATA_READY);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80065E90);
    }
    PSX_RESUME(0x80065E90)
    PSX_BLOCK(ctx, 0x80065E90, 4) {
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065EAC, 0x80065EA0);
    }
    PSX_RESUME(0x80065EA0)
    PSX_BLOCK(ctx, 0x80065EA0, 3) {
        steps(ctx, 3);
        set(ctx, A0, READ_DMA_DONE);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80065EAC);
    }
    PSX_RESUME(0x80065EAC)
    PSX_BLOCK(ctx, 0x80065EAC, 5) {
        CD_TRY(rl(ctx, V0, R_BUFFER));
        CD_TRY(rsw(ctx, V0, R_DEST));
        steps(ctx, 3);
        set(ctx, A0, CMD_READ);
        set(ctx, A1, 0);
        PSX_CALL(ctx, ISSUE_NO_WAIT, 0x80065EC0);
    }
    PSX_RESUME(0x80065EC0)
    PSX_BLOCK(ctx, 0x80065EC0, 4) {
        CD_TRY(rl(ctx, V0, R_COUNT));
        CD_TRY(rsw(ctx, V0, R_LEFT));
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80065ED0);
    }
    PSX_RESUME(0x80065ED0)
    PSX_BLOCK(ctx, 0x80065ED0, 4) {
        CD_TRY(rsw(ctx, V0, R_PROGRESS));
        CD_TRY(rl(ctx, V0, R_LEFT));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80065EE8);
    }
    PSX_RESUME(0x80065EE0)
    PSX_BLOCK(ctx, 0x80065EE0, 2) {
        li1(ctx, V0, 0xFFFFFFFF);
        CD_TRY(rsw(ctx, V0, R_LEFT));
        PSX_GOTO(ctx, 0x80065EE8);
    }
    PSX_RESUME(0x80065EE8)
    PSX_BLOCK(ctx, 0x80065EE8, 5) {
        CD_TRY(close_engine_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop: (completion mode: the DMA waited for) nothing left, callbacks back, pause through the
// no-wait issue (its result returned); no end hook.
//@psx routine sdk_cd::read_stop 0x80065F48:0x94
//@psx game 0x80065F48 sdk_cd::read_stop
//@psx game-resume 0x80065F6C sdk_cd::read_stop
//@psx game-resume 0x80065F74 sdk_cd::read_stop
//@psx game-resume 0x80065F84 sdk_cd::read_stop
//@psx game-resume 0x80065F90 sdk_cd::read_stop
//@psx game-resume 0x80065FA0 sdk_cd::read_stop
//@psx game-resume 0x80065FAC sdk_cd::read_stop
//@psx game-resume 0x80065FB8 sdk_cd::read_stop
void read_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_STOP)
    PSX_BLOCK(ctx, 0x80065F48, 9) {
        CD_TRY(open_engine_frame(ctx));
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065F74, 0x80065F6C);
    }
    PSX_RESUME(0x80065F6C)
    PSX_BLOCK(ctx, 0x80065F6C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, WAIT_SECTOR_DATA, 0x80065F74);
    }
    PSX_RESUME(0x80065F74)
    PSX_BLOCK(ctx, 0x80065F74, 4) {
        CD_TRY(rsw(ctx, ZERO, R_LEFT));
        CD_TRY(rl(ctx, A0, R_SAVED_COMPLETION));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x80065F84);
    }
    PSX_RESUME(0x80065F84)
    PSX_BLOCK(ctx, 0x80065F84, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_READY));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80065F90);
    }
    PSX_RESUME(0x80065F90)
    PSX_BLOCK(ctx, 0x80065F90, 4) {
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80065FAC, 0x80065FA0);
    }
    PSX_RESUME(0x80065FA0)
    PSX_BLOCK(ctx, 0x80065FA0, 3) {
        CD_TRY(rl(ctx, A0, R_SAVED_DMA));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80065FAC);
    }
    PSX_RESUME(0x80065FAC)
    PSX_BLOCK(ctx, 0x80065FAC, 3) {
        steps(ctx, 3);
        set(ctx, A0, CMD_PAUSE);
        set(ctx, A1, 0);
        PSX_CALL(ctx, ISSUE_NO_WAIT, 0x80065FB8);
    }
    PSX_RESUME(0x80065FB8)
    PSX_BLOCK(ctx, 0x80065FB8, 5) {
        CD_TRY(close_engine_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start: a0 sectors, a1 buffer, a2 mode. The request recorded (sector length by mode & 0x30,
// bit 0x20 added to the mode), the callbacks saved and cleared, the start time taken, a busy
// drive paused (waiting for its completion), then the first start; v0 = 1 when it reported
// sectors to read.
//@psx routine sdk_cd::read_start 0x80065FDC:0x100
//@psx game 0x80065FDC sdk_cd::read_start
//@psx game-resume 0x80066000 sdk_cd::read_start
//@psx game-resume 0x8006600C sdk_cd::read_start
//@psx game-resume 0x80066010 sdk_cd::read_start
//@psx game-resume 0x80066030 sdk_cd::read_start
//@psx game-resume 0x8006603C sdk_cd::read_start
//@psx game-resume 0x80066050 sdk_cd::read_start
//@psx game-resume 0x80066058 sdk_cd::read_start
//@psx game-resume 0x8006605C sdk_cd::read_start
//@psx game-resume 0x80066064 sdk_cd::read_start
//@psx game-resume 0x80066070 sdk_cd::read_start
//@psx game-resume 0x8006607C sdk_cd::read_start
//@psx game-resume 0x8006608C sdk_cd::read_start
//@psx game-resume 0x80066094 sdk_cd::read_start
void read_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_START)
    PSX_BLOCK(ctx, 0x80065FDC, 9) {
        CD_TRY(open_engine_frame(ctx));
        CD_TRY(rsw(ctx, A2, R_MODE));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A2) & 0x30);
        set(ctx, V1, LENGTH_DATA);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066010, 0x80066000);
    }
    PSX_RESUME(0x80066000)
    PSX_BLOCK(ctx, 0x80066000, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0x20);
        set(ctx, V1, LENGTH_WHOLE);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0x20, 0x80066010, 0x8006600C);
    }
    PSX_RESUME(0x8006600C)
    PSX_BLOCK(ctx, 0x8006600C, 1) {
        li1(ctx, V1, LENGTH_RAW);
        PSX_GOTO(ctx, 0x80066010);
    }
    PSX_RESUME(0x80066010)
    PSX_BLOCK(ctx, 0x80066010, 8) {
        CD_TRY(rsw(ctx, V1, R_LENGTH));
        CD_TRY(rl(ctx, V0, R_MODE));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | 0x20);
        CD_TRY(rsw(ctx, V0, R_MODE));
        CD_TRY(rsw(ctx, A1, R_BUFFER));
        CD_TRY(rsw(ctx, A0, R_COUNT));
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x80066030);
    }
    PSX_RESUME(0x80066030)
    PSX_BLOCK(ctx, 0x80066030, 3) {
        CD_TRY(rsw(ctx, V0, R_SAVED_COMPLETION));
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x8006603C);
    }
    PSX_RESUME(0x8006603C)
    PSX_BLOCK(ctx, 0x8006603C, 5) {
        CD_TRY(rsw(ctx, V0, R_SAVED_READY));
        CD_TRY(transfer_test(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006605C, 0x80066050);
    }
    PSX_RESUME(0x80066050)
    PSX_BLOCK(ctx, 0x80066050, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80066058);
    }
    PSX_RESUME(0x80066058)
    PSX_BLOCK(ctx, 0x80066058, 1) {
        CD_TRY(rsw(ctx, V0, R_SAVED_DMA));
        PSX_GOTO(ctx, 0x8006605C);
    }
    PSX_RESUME(0x8006605C)
    PSX_BLOCK(ctx, 0x8006605C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80066064);
    }
    PSX_RESUME(0x80066064)
    PSX_BLOCK(ctx, 0x80066064, 3) {
        CD_TRY(rsw(ctx, V0, R_START));
        steps(ctx, 2);
        PSX_CALL(ctx, GET_LAST_STATUS, 0x80066070);
    }
    PSX_RESUME(0x80066070)
    PSX_BLOCK(ctx, 0x80066070, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_BUSY_BITS);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006608C, 0x8006607C);
    }
    PSX_RESUME(0x8006607C)
    PSX_BLOCK(ctx, 0x8006607C, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_PAUSE);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE_AND_COMPLETE, 0x8006608C);
    }
    PSX_RESUME(0x8006608C)
    PSX_BLOCK(ctx, 0x8006608C, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, READ_RESTART, 0x80066094);
    }
    PSX_RESUME(0x80066094)
    PSX_BLOCK(ctx, 0x80066094, 6) {
        steps(ctx, 1);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) > 0);
        CD_TRY(close_engine_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// A pass of the status wait's loop: two count queries, the state words compared, no store of
// its own. False when the pass is not of that form.
PsxPollSite s_status_loop{};

bool status_pass(const CPUState* ctx, PsxPollShape* shape)
{
    *shape = psx_idle_pass();
    return add_sync_queries(ctx, 2, shape);
}

} // namespace

// Status and wait: a0 = 0 wait while sectors are left, else one round; a1 result buffer. -1
// past the total time-out (no restart); a failed run or more than 60 vblanks without a sector
// restarts it (the request count taken); else the sectors left. Then one data-ready check with
// the buffer. Frame (40 bytes): s0 wait flag, s1 state base, s2 buffer, s3 result.
//@psx routine sdk_cd::read_status 0x800660DC:0xC8
//@psx game 0x800660DC sdk_cd::read_status
//@psx game-resume 0x80066100 sdk_cd::read_status
//@psx game-resume 0x80066108 sdk_cd::read_status
//@psx game-resume 0x8006611C sdk_cd::read_status
//@psx game-resume 0x80066128 sdk_cd::read_status
//@psx game-resume 0x80066130 sdk_cd::read_status
//@psx game-resume 0x80066138 sdk_cd::read_status
//@psx game-resume 0x80066140 sdk_cd::read_status
//@psx game-resume 0x80066154 sdk_cd::read_status
//@psx game-resume 0x8006615C sdk_cd::read_status
//@psx game-resume 0x80066164 sdk_cd::read_status
//@psx game-resume 0x80066168 sdk_cd::read_status
//@psx game-resume 0x80066170 sdk_cd::read_status
//@psx game-resume 0x80066178 sdk_cd::read_status
//@psx game-resume 0x80066184 sdk_cd::read_status
void read_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_STATUS)
    PSX_BLOCK(ctx, 0x800660DC, 9) {
        CD_TRY(open_status_frame(ctx));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S2, reg(ctx, A1));
        PSX_GOTO(ctx, 0x80066100);
    }
    PSX_RESUME(0x80066100)
    PSX_BLOCK(ctx, 0x80066100, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80066108);
    }
    PSX_RESUME(0x80066108)
    PSX_BLOCK(ctx, 0x80066108, 5) {
        CD_TRY(total_time_passed(ctx));
        set(ctx, S3, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80066168, 0x8006611C);
    }
    PSX_RESUME(0x8006611C)
    PSX_BLOCK(ctx, 0x8006611C, 3) {
        CD_TRY(rl(ctx, V0, R_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x80066138, 0x80066128);
    }
    PSX_RESUME(0x80066128)
    PSX_BLOCK(ctx, 0x80066128, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, READ_RESTART, 0x80066130);
    }
    PSX_RESUME(0x80066130)
    PSX_BLOCK(ctx, 0x80066130, 2) {
        steps(ctx, 1);
        CD_TRY(rl(ctx, S3, R_COUNT));
        PSX_GOTO(ctx, 0x80066168);
    }
    PSX_RESUME(0x80066138)
    PSX_BLOCK(ctx, 0x80066138, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x80066140);
    }
    PSX_RESUME(0x80066140)
    PSX_BLOCK(ctx, 0x80066140, 5) {
        CD_TRY(rl(ctx, V1, R_PROGRESS));
        steps(ctx, 4);
        set(ctx, V1, static_cast<int32_t>(reg(ctx, V1) + STALL_VBLANKS) < static_cast<int32_t>(reg(ctx, V0)));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80066164, 0x80066154);
    }
    PSX_RESUME(0x80066154)
    PSX_BLOCK(ctx, 0x80066154, 2) {
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, READ_RESTART, 0x8006615C);
    }
    PSX_RESUME(0x8006615C)
    PSX_BLOCK(ctx, 0x8006615C, 2) {
        steps(ctx, 1);
        CD_TRY(rl(ctx, S3, R_COUNT));
        PSX_GOTO(ctx, 0x80066168);
    }
    PSX_RESUME(0x80066164)
    PSX_BLOCK(ctx, 0x80066164, 1) {
        CD_TRY(rl(ctx, S3, R_LEFT));
        PSX_GOTO(ctx, 0x80066168);
    }
    PSX_RESUME(0x80066168)
    PSX_BLOCK(ctx, 0x80066168, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80066178, 0x80066170);
    }
    PSX_RESUME(0x80066170)
    PSX_BLOCK(ctx, 0x80066170, 2) {
        steps(ctx, 2);
        PsxPollShape pass;
        if (static_cast<int32_t>(reg(ctx, S3)) > 0 && status_pass(ctx, &pass))
            PSX_GOTO_POLL(ctx, 0x80066100, s_status_loop, pass);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S3)) > 0, 0x80066100, 0x80066178);
    }
    PSX_RESUME(0x80066178)
    PSX_BLOCK(ctx, 0x80066178, 3) {
        steps(ctx, 3);
        set(ctx, A0, 1);
        set(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, DATA_READY_PASS_THROUGH, 0x80066184);
    }
    PSX_RESUME(0x80066184)
    PSX_BLOCK(ctx, 0x80066184, 8) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S3));
        CD_TRY(close_status_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
