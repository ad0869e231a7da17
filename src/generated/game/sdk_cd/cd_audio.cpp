// The CD-audio player: the disc's track table read from the controller, a list of up to 99
// tracks played in CD-audio mode with auto-pause (the end of each track reported as a data end),
// once or repeated, a check that resumes play after the lid was opened and closed, and a stop.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

// A word of the play state through the base in s1 (1 instruction).
inline bool al(CPUState* ctx, uint32_t rt, uint32_t field) { return lw(ctx, here(), rt, S1, lo_part(field)); }
inline bool asw(CPUState* ctx, uint32_t rt, uint32_t field) { return sw(ctx, here(), rt, S1, lo_part(field)); }

inline bool save_frame(CPUState* ctx, uint32_t frame, int16_t first, int count, int16_t ra_slot)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - frame);
    for (int r = 0; r < count; ++r)
        if (!sw(ctx, here(), S0 + r, SP, static_cast<int16_t>(first + 4 * r)))
            return false;
    return sw(ctx, here(), RA, SP, ra_slot);
}

inline bool restore_frame(CPUState* ctx, uint32_t frame, int16_t first, int count, int16_t ra_slot)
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

// The operation's frame, then lui s1: 7.
inline bool open_audio_frame(CPUState* ctx)
{
    if (!save_frame(ctx, 48, 24, 4, 40))
        return false;
    lui(ctx, S1, hi_part(PLAY_COUNT));
    return true;
}
inline bool close_audio_frame(CPUState* ctx) { return restore_frame(ctx, 48, 24, 4, 40); }
inline bool open_table_frame(CPUState* ctx) { return save_frame(ctx, 64, 28, 6, 52); }
inline bool close_table_frame(CPUState* ctx) { return restore_frame(ctx, 64, 28, 6, 52); }

// True below trace level 2: lui; lw; slti; bnez; nop: 5.
inline bool below_two(CPUState* ctx)
{
    if (!load_word(ctx, V0, TRACE_LEVEL))
        return true;
    steps(ctx, 3);
    return static_cast<int32_t>(reg(ctx, V0)) < 2;
}

constexpr uint32_t from_bcd(uint32_t b) { return (b >> 4) * 10 + (b & 0xF); }

// Response bytes 1 and 2 as minute and second of the entry at dst, frame 0: 5.
inline void store_track(CPUState* ctx, uint32_t dst)
{
    lb(ctx, V0, SP, 17, false);
    sb(ctx, here(), V0, dst, 0);
    lb(ctx, V0, SP, 18, false);
    sb(ctx, here(), V0, dst, 1);
    sb(ctx, here(), ZERO, dst, 2);
}

} // namespace

// CD-audio operation: a0 0 stop, 3 check, 1 play once, else play with repeat; a1 the caller's
// track list (ended by 0), a2 the entry to start with. v0 = the index now playing, -1 when
// nothing plays. The stop repeats the pause without bound while the lid is closed. Frame (48
// bytes): buffer at sp+16..23, s0 operation, s1 state base, s2 list, s3 start at sp+24..36, ra
// at sp+40.
//@psx routine sdk_cd::cd_audio 0x8006628C:0x208
//@psx game 0x8006628C sdk_cd::cd_audio
//@psx game-resume 0x800662BC sdk_cd::cd_audio
//@psx game-resume 0x800662C8 sdk_cd::cd_audio
//@psx game-resume 0x800662D8 sdk_cd::cd_audio
//@psx game-resume 0x800662E8 sdk_cd::cd_audio
//@psx game-resume 0x800662F4 sdk_cd::cd_audio
//@psx game-resume 0x800662FC sdk_cd::cd_audio
//@psx game-resume 0x8006630C sdk_cd::cd_audio
//@psx game-resume 0x80066314 sdk_cd::cd_audio
//@psx game-resume 0x80066320 sdk_cd::cd_audio
//@psx game-resume 0x80066330 sdk_cd::cd_audio
//@psx game-resume 0x80066338 sdk_cd::cd_audio
//@psx game-resume 0x80066340 sdk_cd::cd_audio
//@psx game-resume 0x8006634C sdk_cd::cd_audio
//@psx game-resume 0x80066354 sdk_cd::cd_audio
//@psx game-resume 0x80066360 sdk_cd::cd_audio
//@psx game-resume 0x80066370 sdk_cd::cd_audio
//@psx game-resume 0x80066380 sdk_cd::cd_audio
//@psx game-resume 0x8006638C sdk_cd::cd_audio
//@psx game-resume 0x8006639C sdk_cd::cd_audio
//@psx game-resume 0x800663A4 sdk_cd::cd_audio
//@psx game-resume 0x800663C0 sdk_cd::cd_audio
//@psx game-resume 0x800663CC sdk_cd::cd_audio
//@psx game-resume 0x800663DC sdk_cd::cd_audio
//@psx game-resume 0x800663E8 sdk_cd::cd_audio
//@psx game-resume 0x800663F0 sdk_cd::cd_audio
//@psx game-resume 0x80066400 sdk_cd::cd_audio
//@psx game-resume 0x80066414 sdk_cd::cd_audio
//@psx game-resume 0x80066430 sdk_cd::cd_audio
//@psx game-resume 0x80066444 sdk_cd::cd_audio
//@psx game-resume 0x8006644C sdk_cd::cd_audio
//@psx game-resume 0x80066458 sdk_cd::cd_audio
//@psx game-resume 0x8006645C sdk_cd::cd_audio
//@psx game-resume 0x80066478 sdk_cd::cd_audio
//@psx game-resume 0x80066484 sdk_cd::cd_audio
//@psx game-resume 0x8006648C sdk_cd::cd_audio
void cd_audio(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CD_AUDIO)
    PSX_BLOCK(ctx, 0x8006628C, 12) {
        CD_TRY(open_audio_frame(ctx));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S2, reg(ctx, A1));
        set(ctx, S3, reg(ctx, A2));
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80066354, 0x800662BC);
    }
    PSX_RESUME(0x800662BC)
    PSX_BLOCK(ctx, 0x800662BC, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, S0) != 3, 0x800663C0, 0x800662C8);
    }
    PSX_RESUME(0x800662C8)
    PSX_BLOCK(ctx, 0x800662C8, 4) {
        CD_TRY(al(ctx, V0, PLAY_INDEX));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0xFFFFFFFF, 0x8006634C, 0x800662D8);
    }
    PSX_RESUME(0x800662D8)
    PSX_BLOCK(ctx, 0x800662D8, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_GET_STATUS);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x800662E8);
    }
    PSX_RESUME(0x800662E8)
    PSX_BLOCK(ctx, 0x800662E8, 3) {
        steps(ctx, 3);
        set(ctx, A0, 1);
        set(ctx, A1, reg(ctx, SP) + 16);
        PSX_CALL(ctx, COMPLETION_PASS_THROUGH, 0x800662F4);
    }
    PSX_RESUME(0x800662F4)
    PSX_BLOCK(ctx, 0x800662F4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006634C, 0x800662FC);
    }
    PSX_RESUME(0x800662FC)
    PSX_BLOCK(ctx, 0x800662FC, 4) {
        lb(ctx, V0, SP, 16, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 0xC0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80066314, 0x8006630C);
    }
    PSX_RESUME(0x8006630C)
    PSX_BLOCK(ctx, 0x8006630C, 2) {
        li1(ctx, V0, 1);
        CD_TRY(asw(ctx, V0, PLAY_ENDED));
        PSX_GOTO(ctx, 0x80066314);
    }
    PSX_RESUME(0x80066314)
    PSX_BLOCK(ctx, 0x80066314, 3) {
        CD_TRY(al(ctx, V0, PLAY_ENDED));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066340, 0x80066320);
    }
    PSX_RESUME(0x80066320)
    PSX_BLOCK(ctx, 0x80066320, 4) {
        lb(ctx, V0, SP, 16, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80066340, 0x80066330);
    }
    PSX_RESUME(0x80066330)
    PSX_BLOCK(ctx, 0x80066330, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PLAY_ENTRY, 0x80066338);
    }
    PSX_RESUME(0x80066338)
    PSX_BLOCK(ctx, 0x80066338, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006634C);
    }
    PSX_RESUME(0x80066340)
    PSX_BLOCK(ctx, 0x80066340, 3) {
        steps(ctx, 3);
        set(ctx, A0, CMD_GET_STATUS);
        set(ctx, A1, 0);
        PSX_CALL(ctx, ISSUE_NO_WAIT, 0x8006634C);
    }
    PSX_RESUME(0x8006634C)
    PSX_BLOCK(ctx, 0x8006634C, 2) {
        steps(ctx, 1);
        CD_TRY(al(ctx, V0, PLAY_INDEX));
        PSX_GOTO(ctx, 0x800663A4);
    }
    PSX_RESUME(0x80066354)
    PSX_BLOCK(ctx, 0x80066354, 3) {
        CD_TRY(asw(ctx, ZERO, PLAY_ENDED));
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80066360);
    }
    PSX_RESUME(0x80066360)
    PSX_BLOCK(ctx, 0x80066360, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_GET_STATUS);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80066370);
    }
    PSX_RESUME(0x80066370)
    PSX_BLOCK(ctx, 0x80066370, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_PAUSE);
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, ISSUE_AND_COMPLETE, 0x80066380);
    }
    PSX_RESUME(0x80066380)
    PSX_BLOCK(ctx, 0x80066380, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 1, 0x8006639C, 0x8006638C);
    }
    PSX_RESUME(0x8006638C)
    PSX_BLOCK(ctx, 0x8006638C, 4) {
        lb(ctx, V0, SP, 16, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & STATUS_LID_OPEN);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066370, 0x8006639C);
    }
    PSX_RESUME(0x8006639C)
    PSX_BLOCK(ctx, 0x8006639C, 2) {
        li1(ctx, V0, 0xFFFFFFFF);
        CD_TRY(asw(ctx, V0, PLAY_INDEX));
        PSX_GOTO(ctx, 0x800663A4);
    }
    PSX_RESUME(0x800663A4)
    PSX_BLOCK(ctx, 0x800663A4, 7) {
        CD_TRY(close_audio_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800663C0)
    PSX_BLOCK(ctx, 0x800663C0, 3) {
        steps(ctx, 3);
        set(ctx, A0, TRACK_TABLE);
        PSX_CALL(ctx, READ_TRACKS, 0x800663CC);
    }
    PSX_RESUME(0x800663CC)
    PSX_BLOCK(ctx, 0x800663CC, 4) {
        CD_TRY(store_word(ctx, V0, TRACK_COUNT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800663F0, 0x800663DC);
    }
    PSX_RESUME(0x800663DC)
    PSX_BLOCK(ctx, 0x800663DC, 3) {
        steps(ctx, 3);
        set(ctx, A0, TABLE_FAILED_TEXT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800663E8);
    }
    PSX_RESUME(0x800663E8)
    PSX_BLOCK(ctx, 0x800663E8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006639C);
    }
    PSX_RESUME(0x800663F0)
    PSX_BLOCK(ctx, 0x800663F0, 4) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S0) != 1);
        CD_TRY(asw(ctx, V0, PLAY_REPEAT));
        steps(ctx, 1);
        set(ctx, V1, 0);
        PSX_GOTO(ctx, 0x80066400);
    }
    PSX_RESUME(0x80066400)
    PSX_BLOCK(ctx, 0x80066400, 5) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S2) + (reg(ctx, V1) << 2));
        CD_TRY(lw(ctx, here(), A0, V0, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80066430, 0x80066414);
    }
    PSX_RESUME(0x80066414)
    PSX_BLOCK(ctx, 0x80066414, 7) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S1) + (reg(ctx, V1) << 2));
        CD_TRY(sw(ctx, here(), A0, V0, lo_part(PLAY_LIST)));
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(PLAY_LIST_MAX), 0x80066400, 0x80066430);
    }
    PSX_RESUME(0x80066430)
    PSX_BLOCK(ctx, 0x80066430, 5) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S1) + (reg(ctx, V1) << 2));
        CD_TRY(sw(ctx, here(), ZERO, V0, lo_part(PLAY_LIST)));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S3)) >= 0, 0x8006644C, 0x80066444);
    }
    PSX_RESUME(0x80066444)
    PSX_BLOCK(ctx, 0x80066444, 2) {
        steps(ctx, 2);
        set(ctx, S3, 0);
        PSX_GOTO(ctx, 0x8006645C);
    }
    PSX_RESUME(0x8006644C)
    PSX_BLOCK(ctx, 0x8006644C, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, S3)), 0x80066458, 0x8006645C);
    }
    PSX_RESUME(0x80066458)
    PSX_BLOCK(ctx, 0x80066458, 1) {
        steps(ctx, 1);
        set(ctx, S3, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8006645C);
    }
    PSX_RESUME(0x8006645C)
    PSX_BLOCK(ctx, 0x8006645C, 7) {
        CD_TRY(asw(ctx, S3, PLAY_INDEX));
        li1(ctx, V0, AUDIO_MODE);
        sb(ctx, here(), V0, SP, 16);
        steps(ctx, 4);
        set(ctx, A0, CMD_SET_MODE);
        set(ctx, A1, reg(ctx, SP) + 16);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80066478);
    }
    PSX_RESUME(0x80066478)
    PSX_BLOCK(ctx, 0x80066478, 3) {
        steps(ctx, 3);
        set(ctx, A0, AUDIO_READY);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80066484);
    }
    PSX_RESUME(0x80066484)
    PSX_BLOCK(ctx, 0x80066484, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PLAY_ENTRY, 0x8006648C);
    }
    PSX_RESUME(0x8006648C)
    PSX_BLOCK(ctx, 0x8006648C, 2) {
        steps(ctx, 1);
        CD_TRY(al(ctx, V0, PLAY_INDEX));
        PSX_GOTO(ctx, 0x800663A4);
    }
    PSX_ROUTINE_END(ctx)
}

// Ready callback during play: a0 kind, a1 response. A data end (the track ended) moves to the
// next entry; an error report with status bit 0 clear sets the ended flag, prints, and plays the
// entry again unless the status shows an error or the lid open. Frame (32 bytes): s0 response
// at sp+24, ra at sp+28.
//@psx routine sdk_cd::audio_ready 0x80066494:0xCC
//@psx game 0x80066494 sdk_cd::audio_ready
//@psx game-resume 0x800664B4 sdk_cd::audio_ready
//@psx game-resume 0x800664BC sdk_cd::audio_ready
//@psx game-resume 0x800664D4 sdk_cd::audio_ready
//@psx game-resume 0x800664EC sdk_cd::audio_ready
//@psx game-resume 0x800664F8 sdk_cd::audio_ready
//@psx game-resume 0x80066508 sdk_cd::audio_ready
//@psx game-resume 0x8006651C sdk_cd::audio_ready
//@psx game-resume 0x80066534 sdk_cd::audio_ready
//@psx game-resume 0x80066544 sdk_cd::audio_ready
//@psx game-resume 0x8006654C sdk_cd::audio_ready
void audio_ready(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AUDIO_READY)
    PSX_BLOCK(ctx, 0x80066494, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_TRY(sw(ctx, here(), S0, SP, 24));
        CD_TRY(sw(ctx, here(), RA, SP, 28));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A1));
        set(ctx, V0, reg(ctx, A0) & 0xFF);
        set(ctx, V1, KIND_DATA_END);
        PSX_BRANCH(ctx, reg(ctx, V0) != KIND_DATA_END, 0x800664EC, 0x800664B4);
    }
    PSX_RESUME(0x800664B4)
    PSX_BLOCK(ctx, 0x800664B4, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0xFFFFFFFF);
        PSX_CALL(ctx, FRAME_SYNC, 0x800664BC);
    }
    PSX_RESUME(0x800664BC)
    PSX_BLOCK(ctx, 0x800664BC, 6) {
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, V0));
        CD_TRY(load_word(ctx, A1, PLAY_INDEX));
        steps(ctx, 3);
        set(ctx, A0, TRACK_END_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800664D4);
    }
    PSX_RESUME(0x800664D4)
    PSX_BLOCK(ctx, 0x800664D4, 6) {
        lui(ctx, V1, hi_part(PLAY_INDEX));
        CD_TRY(lw(ctx, here(), V0, V1, lo_part(PLAY_INDEX)));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + 1);
        CD_TRY(sw(ctx, here(), V0, V1, lo_part(PLAY_INDEX)));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80066544);
    }
    PSX_RESUME(0x800664EC)
    PSX_BLOCK(ctx, 0x800664EC, 3) {
        li1(ctx, V1, KIND_ERROR);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8006654C, 0x800664F8);
    }
    PSX_RESUME(0x800664F8)
    PSX_BLOCK(ctx, 0x800664F8, 4) {
        lb(ctx, V0, S0, 0, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006654C, 0x80066508);
    }
    PSX_RESUME(0x80066508)
    PSX_BLOCK(ctx, 0x80066508, 5) {
        li1(ctx, V0, 1);
        CD_TRY(store_word(ctx, V0, PLAY_ENDED));
        steps(ctx, 2);
        set(ctx, A0, KIND_ERROR);
        PSX_CALL(ctx, KIND_NAME, 0x8006651C);
    }
    PSX_RESUME(0x8006651C)
    PSX_BLOCK(ctx, 0x8006651C, 6) {
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, V0));
        lb(ctx, A2, S0, 0, false);
        lb(ctx, A3, S0, 1, false);
        steps(ctx, 3);
        set(ctx, A0, AUDIO_ERROR_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80066534);
    }
    PSX_RESUME(0x80066534)
    PSX_BLOCK(ctx, 0x80066534, 4) {
        lb(ctx, V0, S0, 0, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & (STATUS_LID_OPEN | 1));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006654C, 0x80066544);
    }
    PSX_RESUME(0x80066544)
    PSX_BLOCK(ctx, 0x80066544, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, PLAY_ENTRY, 0x8006654C);
    }
    PSX_RESUME(0x8006654C)
    PSX_BLOCK(ctx, 0x8006654C, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 28));
        CD_TRY(lw(ctx, here(), S0, SP, 24));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Plays the entry at the index: -1 without playing when the index is negative or the list
// ended (repeat goes back to entry 0); a track above the count is replaced by the last track
// (printed); command 3 with the track's start through the issue routine, whose v0 is
// returned. Frame (32 bytes): s0 track at sp+20, s1 state base at sp+24, ra at sp+28.
//@psx routine sdk_cd::play_entry 0x80066560:0x11C
//@psx game 0x80066560 sdk_cd::play_entry
//@psx game-resume 0x80066584 sdk_cd::play_entry
//@psx game-resume 0x8006658C sdk_cd::play_entry
//@psx game-resume 0x800665A0 sdk_cd::play_entry
//@psx game-resume 0x800665AC sdk_cd::play_entry
//@psx game-resume 0x800665B4 sdk_cd::play_entry
//@psx game-resume 0x800665D4 sdk_cd::play_entry
//@psx game-resume 0x800665E0 sdk_cd::play_entry
//@psx game-resume 0x800665F8 sdk_cd::play_entry
//@psx game-resume 0x80066614 sdk_cd::play_entry
//@psx game-resume 0x8006661C sdk_cd::play_entry
//@psx game-resume 0x80066624 sdk_cd::play_entry
void play_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_ENTRY)
    PSX_BLOCK(ctx, 0x80066560, 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_TRY(sw(ctx, here(), S0, SP, 20));
        CD_TRY(sw(ctx, here(), S1, SP, 24));
        CD_TRY(sw(ctx, here(), RA, SP, 28));
        lui(ctx, S1, hi_part(PLAY_COUNT));
        CD_TRY(asw(ctx, ZERO, PLAY_ENDED));
        CD_TRY(al(ctx, V0, PLAY_INDEX));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x8006658C, 0x80066584);
    }
    PSX_RESUME(0x80066584)
    PSX_BLOCK(ctx, 0x80066584, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80066624);
    }
    PSX_RESUME(0x8006658C)
    PSX_BLOCK(ctx, 0x8006658C, 5) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S1) + (reg(ctx, V0) << 2));
        CD_TRY(lw(ctx, here(), S0, V0, lo_part(PLAY_LIST)));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x800665B4, 0x800665A0);
    }
    PSX_RESUME(0x800665A0)
    PSX_BLOCK(ctx, 0x800665A0, 3) {
        CD_TRY(al(ctx, V0, PLAY_REPEAT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006661C, 0x800665AC);
    }
    PSX_RESUME(0x800665AC)
    PSX_BLOCK(ctx, 0x800665AC, 2) {
        CD_TRY(asw(ctx, ZERO, PLAY_INDEX));
        CD_TRY(al(ctx, S0, PLAY_LIST));
        PSX_GOTO(ctx, 0x800665B4);
    }
    PSX_RESUME(0x800665B4)
    PSX_BLOCK(ctx, 0x800665B4, 8) {
        CD_TRY(al(ctx, V0, PLAY_COUNT));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + 1);
        CD_TRY(asw(ctx, V0, PLAY_COUNT));
        CD_TRY(load_word(ctx, V1, TRACK_COUNT));
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, S0)));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800665F8, 0x800665D4);
    }
    PSX_RESUME(0x800665D4)
    PSX_BLOCK(ctx, 0x800665D4, 3) {
        steps(ctx, 3);
        set(ctx, A0, TRACK_RANGE_TEXT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800665E0);
    }
    PSX_RESUME(0x800665E0)
    PSX_BLOCK(ctx, 0x800665E0, 6) {
        CD_TRY(load_word(ctx, S0, TRACK_COUNT));
        CD_TRY(al(ctx, V0, PLAY_INDEX));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S1) + (reg(ctx, V0) << 2));
        CD_TRY(sw(ctx, here(), S0, V0, lo_part(PLAY_LIST)));
        PSX_GOTO(ctx, 0x800665F8);
    }
    PSX_RESUME(0x800665F8)
    PSX_BLOCK(ctx, 0x800665F8, 7) {
        steps(ctx, 7);
        set(ctx, A0, CMD_PLAY);
        set(ctx, A1, TRACK_TABLE + 4 * reg(ctx, S0));
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80066614);
    }
    PSX_RESUME(0x80066614)
    PSX_BLOCK(ctx, 0x80066614, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80066624);
    }
    PSX_RESUME(0x8006661C)
    PSX_BLOCK(ctx, 0x8006661C, 2) {
        li1(ctx, V0, 0xFFFFFFFF);
        CD_TRY(asw(ctx, V0, PLAY_INDEX));
        PSX_GOTO(ctx, 0x80066624);
    }
    PSX_RESUME(0x80066624)
    PSX_BLOCK(ctx, 0x80066624, 5) {
        CD_TRY(lw(ctx, here(), RA, SP, 28));
        CD_TRY(lw(ctx, here(), S1, SP, 24));
        CD_TRY(lw(ctx, here(), S0, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 track table: the track-table read with (1, a0).
//@psx routine sdk_cd::read_tracks 0x8006667C:0x24
//@psx game 0x8006667C sdk_cd::read_tracks
//@psx game-resume 0x80066690 sdk_cd::read_tracks
void read_tracks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_TRACKS)
    PSX_BLOCK(ctx, 0x8006667C, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, 1);
        PSX_CALL(ctx, READ_TRACK_TABLE, 0x80066690);
    }
    PSX_RESUME(0x80066690)
    PSX_BLOCK(ctx, 0x80066690, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Track table: a1 table (a0 unused). First and last track (command 0x13), the disc's end
// (0x14 with 0) in entry 0 and each track's start in the next entries (minute, second, frame 0);
// v0 = last - first + 1 (0 when last is below first), 0 when a command did not complete. The
// completion callback is held back and put back. Frame (64 bytes): response at sp+16..23, the
// parameter byte at sp+24, s0 callback, s1 table, s2 track (then the count), s3 last, s4 first
// (then the print index), s5 entry at sp+28..48, ra at sp+52.
//@psx routine sdk_cd::read_track_table 0x800666A0:0x22C
//@psx game 0x800666A0 sdk_cd::read_track_table
//@psx game-resume 0x800666CC sdk_cd::read_track_table
//@psx game-resume 0x800666E0 sdk_cd::read_track_table
//@psx game-resume 0x800666EC sdk_cd::read_track_table
//@psx game-resume 0x80066738 sdk_cd::read_track_table
//@psx game-resume 0x8006674C sdk_cd::read_track_table
//@psx game-resume 0x80066760 sdk_cd::read_track_table
//@psx game-resume 0x8006676C sdk_cd::read_track_table
//@psx game-resume 0x80066788 sdk_cd::read_track_table
//@psx game-resume 0x80066794 sdk_cd::read_track_table
//@psx game-resume 0x800667C0 sdk_cd::read_track_table
//@psx game-resume 0x800667CC sdk_cd::read_track_table
//@psx game-resume 0x800667EC sdk_cd::read_track_table
//@psx game-resume 0x80066800 sdk_cd::read_track_table
//@psx game-resume 0x80066804 sdk_cd::read_track_table
//@psx game-resume 0x80066818 sdk_cd::read_track_table
//@psx game-resume 0x80066820 sdk_cd::read_track_table
//@psx game-resume 0x80066834 sdk_cd::read_track_table
//@psx game-resume 0x80066848 sdk_cd::read_track_table
//@psx game-resume 0x80066854 sdk_cd::read_track_table
//@psx game-resume 0x8006685C sdk_cd::read_track_table
//@psx game-resume 0x8006686C sdk_cd::read_track_table
//@psx game-resume 0x80066878 sdk_cd::read_track_table
//@psx game-resume 0x80066884 sdk_cd::read_track_table
//@psx game-resume 0x80066888 sdk_cd::read_track_table
void read_track_table(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_TRACK_TABLE)
    PSX_BLOCK(ctx, 0x800666A0, 11) {
        CD_TRY(open_table_frame(ctx));
        steps(ctx, 3);
        set(ctx, S1, reg(ctx, A1));
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x800666CC);
    }
    PSX_RESUME(0x800666CC)
    PSX_BLOCK(ctx, 0x800666CC, 5) {
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, V0));
        set(ctx, A0, CMD_GET_TRACK_COUNT);
        set(ctx, A1, 0);
        set(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, ISSUE_AND_COMPLETE, 0x800666E0);
    }
    PSX_RESUME(0x800666E0)
    PSX_BLOCK(ctx, 0x800666E0, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x8006685C, 0x800666EC);
    }
    PSX_RESUME(0x800666EC)
    PSX_BLOCK(ctx, 0x800666EC, 19) {
        lb(ctx, V0, SP, 17, false);
        steps(ctx, 6);
        set(ctx, S4, from_bcd(reg(ctx, V0)));
        lb(ctx, V0, SP, 18, false);
        steps(ctx, 6);
        set(ctx, S3, from_bcd(reg(ctx, V0)));
        const bool skip = below_two(ctx);
        PSX_BRANCH(ctx, skip, 0x8006674C, 0x80066738);
    }
    PSX_RESUME(0x80066738)
    PSX_BLOCK(ctx, 0x80066738, 5) {
        steps(ctx, 5);
        set(ctx, A1, reg(ctx, S4));
        set(ctx, A2, reg(ctx, S3));
        set(ctx, A0, TRACKS_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x8006674C);
    }
    PSX_RESUME(0x8006674C)
    PSX_BLOCK(ctx, 0x8006674C, 5) {
        sb(ctx, here(), ZERO, SP, 24);
        steps(ctx, 4);
        set(ctx, A0, CMD_GET_TRACK_START);
        set(ctx, A1, reg(ctx, SP) + 24);
        set(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, ISSUE_AND_COMPLETE, 0x80066760);
    }
    PSX_RESUME(0x80066760)
    PSX_BLOCK(ctx, 0x80066760, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x8006685C, 0x8006676C);
    }
    PSX_RESUME(0x8006676C)
    PSX_BLOCK(ctx, 0x8006676C, 7) {
        store_track(ctx, S1);
        steps(ctx, 2);
        set(ctx, S2, reg(ctx, S4));
        set(ctx, S5, reg(ctx, S1) + 4);
        PSX_GOTO(ctx, 0x80066788);
    }
    PSX_RESUME(0x80066788)
    PSX_BLOCK(ctx, 0x80066788, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S3)) < static_cast<int32_t>(reg(ctx, S2)), 0x800667EC, 0x80066794);
    }
    PSX_RESUME(0x80066794)
    PSX_BLOCK(ctx, 0x80066794, 11) {
        li1(ctx, AT, 10);
        rk::div(ctx, S2, AT);
        mflo(ctx, V0);
        mfhi(ctx, V1);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) << 4 | reg(ctx, V1));
        sb(ctx, here(), V0, SP, 24);
        steps(ctx, 4);
        set(ctx, A0, CMD_GET_TRACK_START);
        set(ctx, A1, reg(ctx, SP) + 24);
        set(ctx, A2, reg(ctx, SP) + 16);
        PSX_CALL(ctx, ISSUE_AND_COMPLETE, 0x800667C0);
    }
    PSX_RESUME(0x800667C0)
    PSX_BLOCK(ctx, 0x800667C0, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x8006685C, 0x800667CC);
    }
    PSX_RESUME(0x800667CC)
    PSX_BLOCK(ctx, 0x800667CC, 8) {
        store_track(ctx, S5);
        steps(ctx, 3);
        set(ctx, S5, reg(ctx, S5) + 4);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0x80066788);
    }
    PSX_RESUME(0x800667EC)
    PSX_BLOCK(ctx, 0x800667EC, 5) {
        steps(ctx, 5);
        set(ctx, S2, reg(ctx, S3) - reg(ctx, S4) + 1);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S3)) >= static_cast<int32_t>(reg(ctx, S4)), 0x80066804, 0x80066800);
    }
    PSX_RESUME(0x80066800)
    PSX_BLOCK(ctx, 0x80066800, 1) {
        steps(ctx, 1);
        set(ctx, S2, 0);
        PSX_GOTO(ctx, 0x80066804);
    }
    PSX_RESUME(0x80066804)
    PSX_BLOCK(ctx, 0x80066804, 5) {
        const bool skip = below_two(ctx);
        PSX_BRANCH(ctx, skip, 0x80066848, 0x80066818);
    }
    PSX_RESUME(0x80066818)
    PSX_BLOCK(ctx, 0x80066818, 2) {
        steps(ctx, 2);
        set(ctx, S4, 0);
        set(ctx, S5, reg(ctx, S1));
        PSX_GOTO(ctx, 0x80066820);
    }
    PSX_RESUME(0x80066820)
    PSX_BLOCK(ctx, 0x80066820, 5) {
        lb(ctx, A1, S5, 0, false);
        lb(ctx, A2, S5, 1, false);
        steps(ctx, 3);
        set(ctx, A0, TRACK_ENTRY_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80066834);
    }
    PSX_RESUME(0x80066834)
    PSX_BLOCK(ctx, 0x80066834, 5) {
        steps(ctx, 5);
        set(ctx, S4, reg(ctx, S4) + 1);
        set(ctx, S5, reg(ctx, S5) + 4);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S2)) >= static_cast<int32_t>(reg(ctx, S4)), 0x80066820, 0x80066848);
    }
    PSX_RESUME(0x80066848)
    PSX_BLOCK(ctx, 0x80066848, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x80066854);
    }
    PSX_RESUME(0x80066854)
    PSX_BLOCK(ctx, 0x80066854, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S2));
        PSX_GOTO(ctx, 0x80066888);
    }
    PSX_RESUME(0x8006685C)
    PSX_BLOCK(ctx, 0x8006685C, 4) {
        CD_TRY(load_word(ctx, V0, TRACE_LEVEL));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066878, 0x8006686C);
    }
    PSX_RESUME(0x8006686C)
    PSX_BLOCK(ctx, 0x8006686C, 3) {
        steps(ctx, 3);
        set(ctx, A0, TRACKS_FAILED_TEXT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80066878);
    }
    PSX_RESUME(0x80066878)
    PSX_BLOCK(ctx, 0x80066878, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SET_COMPLETION_CALLBACK, 0x80066884);
    }
    PSX_RESUME(0x80066884)
    PSX_BLOCK(ctx, 0x80066884, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80066888);
    }
    PSX_RESUME(0x80066888)
    PSX_BLOCK(ctx, 0x80066888, 9) {
        CD_TRY(close_table_frame(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
