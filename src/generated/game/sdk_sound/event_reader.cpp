// Sequence events: the reader that handles one event of a track (status or running-status
// data byte, the loop end, note on completed here, the other kinds handed to the game's event
// handlers), the delta-time reader, and the track start.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// One event of track a1 of sequence a0. v0 = -1 at the loop end, 1 at the end-of-track meta
// event, else 0. s0 = sequence, s1 = track, s2 = record, s3 = the byte read, s4 = note,
// s5 = velocity. Frame: s0-s5 at sp+16..36, ra at sp+40.
//@psx routine sdk_sound::read_event 0x8005C08C:0x3AC
//@psx game 0x8005C08C sdk_sound::read_event
//@psx game-resume 0x8005C128 sdk_sound::read_event
//@psx game-resume 0x8005C2B0 sdk_sound::read_event
//@psx game-resume 0x8005C2D0 sdk_sound::read_event
//@psx game-resume 0x8005C2F0 sdk_sound::read_event
//@psx game-resume 0x8005C30C sdk_sound::read_event
//@psx game-resume 0x8005C328 sdk_sound::read_event
//@psx game-resume 0x8005C344 sdk_sound::read_event
//@psx game-resume 0x8005C360 sdk_sound::read_event
void read_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_EVENT)
    PSX_BLOCK(ctx, 0x8005C08C, 31) {
        op(ctx, SP, reg(ctx, SP) - 48);
        int16_t slot = 16;
        for (uint32_t r : {S0, S1, S2, S3, S4, S5, RA}) {
            SND_TRY(sw(ctx, here(), r, SP, slot));
            slot = static_cast<int16_t>(slot + 4);
        }
        steps(ctx, 1);
        op(ctx, S0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, S1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, S2, S0, S1));
        SND_TRY(stream_byte(ctx, S3, S2));
        SND_TRY(lw(ctx, here(), V0, S2, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) & (FLAG_LOOP | FLAG_PLAYING));
        op(ctx, A2, FLAG_LOOP | FLAG_PLAYING);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A2), 0x8005C130, 0x8005C108);
    }
    // the loop end: the byte at loop_end_ptr is not interpreted
    PSX_RESUME(0x8005C108)
    PSX_BLOCK(ctx, 0x8005C108, 5) {
        SND_TRY(lw(ctx, 0x8005C108, V0, S2, TR_LOOP_END_PTR));
        SND_TRY(lw(ctx, 0x8005C10C, V1, S2, TR_READ_PTR));
        op(ctx, V0, reg(ctx, V0) + 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8005C130, 0x8005C11C);
    }
    PSX_RESUME(0x8005C11C)
    PSX_BLOCK(ctx, 0x8005C11C, 3) {
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, END_OF_TRACK, 0x8005C128);
    }
    PSX_RESUME(0x8005C128)
    PSX_BLOCK(ctx, 0x8005C128, 2) {
        steps(ctx, 1);
        op(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8005C364);
    }
    PSX_RESUME(0x8005C130)
    PSX_BLOCK(ctx, 0x8005C130, 3) {
        op(ctx, V0, reg(ctx, S3) & 0x80);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005C22C, 0x8005C13C);
    }
    // a status byte: its channel, then the kind (0xC0 first, then below or above it)
    PSX_RESUME(0x8005C13C)
    PSX_BLOCK(ctx, 0x8005C13C, 6) {
        op(ctx, V0, reg(ctx, S3) & 0x0F);
        sb(ctx, 0x8005C140, V0, S2, TR_CHANNEL);
        op(ctx, A3, reg(ctx, S3) & 0xF0);
        op(ctx, V0, 0xC0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0xC0, 0x8005C1F4, 0x8005C154);
    }
    PSX_RESUME(0x8005C154)
    PSX_BLOCK(ctx, 0x8005C154, 3) {
        op(ctx, V0, reg(ctx, A3) < 0xC1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005C180, 0x8005C160);
    }
    PSX_RESUME(0x8005C160)
    PSX_BLOCK(ctx, 0x8005C160, 3) {
        op(ctx, V0, 0x90);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0x90, 0x8005C1B4, 0x8005C16C);
    }
    PSX_RESUME(0x8005C16C)
    PSX_BLOCK(ctx, 0x8005C16C, 3) {
        op(ctx, V0, 0xB0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0xB0, 0x8005C1D4, 0x8005C178);
    }
    PSX_RESUME(0x8005C178)
    PSX_BLOCK(ctx, 0x8005C178, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C360);
    }
    PSX_RESUME(0x8005C180)
    PSX_BLOCK(ctx, 0x8005C180, 3) {
        op(ctx, V0, 0xE0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0xE0, 0x8005C214, 0x8005C18C);
    }
    PSX_RESUME(0x8005C18C)
    PSX_BLOCK(ctx, 0x8005C18C, 3) {
        op(ctx, V0, 0xF0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) != 0xF0, 0x8005C360, 0x8005C198);
    }
    // meta: the type byte
    PSX_RESUME(0x8005C198)
    PSX_BLOCK(ctx, 0x8005C198, 7) {
        op(ctx, V0, 0xFF);
        sb(ctx, 0x8005C19C, V0, S2, TR_RUNNING_STATUS);
        SND_TRY(stream_byte(ctx, A2, S2));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8005C2D8);
    }
    // note on: the note byte
    PSX_RESUME(0x8005C1B4)
    PSX_BLOCK(ctx, 0x8005C1B4, 8) {
        op(ctx, V0, 0x90);
        sb(ctx, 0x8005C1B8, V0, S2, TR_RUNNING_STATUS);
        SND_TRY(stream_byte(ctx, S4, S2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C294);
    }
    // control change: the controller byte
    PSX_RESUME(0x8005C1D4)
    PSX_BLOCK(ctx, 0x8005C1D4, 8) {
        op(ctx, V0, 0xB0);
        sb(ctx, 0x8005C1D8, V0, S2, TR_RUNNING_STATUS);
        SND_TRY(stream_byte(ctx, A2, S2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C314);
    }
    // program change: the program byte
    PSX_RESUME(0x8005C1F4)
    PSX_BLOCK(ctx, 0x8005C1F4, 8) {
        op(ctx, V0, 0xC0);
        sb(ctx, 0x8005C1F8, V0, S2, TR_RUNNING_STATUS);
        SND_TRY(stream_byte(ctx, A2, S2));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C330);
    }
    // pitch bend: one byte passed over unread
    PSX_RESUME(0x8005C214)
    PSX_BLOCK(ctx, 0x8005C214, 6) {
        op(ctx, V0, 0xE0);
        sb(ctx, 0x8005C218, V0, S2, TR_RUNNING_STATUS);
        SND_TRY(lw(ctx, 0x8005C21C, V1, S2, TR_READ_PTR));
        op(ctx, V1, reg(ctx, V1) + 1);
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005C228, V1, S2, TR_READ_PTR));
        PSX_GOTO(ctx, 0x8005C34C);
    }
    // a data byte: running status (0xC0 first, then below or above it)
    PSX_RESUME(0x8005C22C)
    PSX_BLOCK(ctx, 0x8005C22C, 4) {
        lb(ctx, V1, S2, TR_RUNNING_STATUS, false);
        op(ctx, V0, 0xC0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0xC0, 0x8005C288, 0x8005C23C);
    }
    PSX_RESUME(0x8005C23C)
    PSX_BLOCK(ctx, 0x8005C23C, 3) {
        op(ctx, V0, reg(ctx, V1) < 0xC1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005C268, 0x8005C248);
    }
    PSX_RESUME(0x8005C248)
    PSX_BLOCK(ctx, 0x8005C248, 3) {
        op(ctx, V0, 0x90);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0x90, 0x8005C290, 0x8005C254);
    }
    PSX_RESUME(0x8005C254)
    PSX_BLOCK(ctx, 0x8005C254, 3) {
        op(ctx, V0, 0xB0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0xB0, 0x8005C360, 0x8005C260);
    }
    PSX_RESUME(0x8005C260)
    PSX_BLOCK(ctx, 0x8005C260, 2) {
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, S3));
        PSX_GOTO(ctx, 0x8005C314);
    }
    PSX_RESUME(0x8005C268)
    PSX_BLOCK(ctx, 0x8005C268, 3) {
        op(ctx, V0, 0xE0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0xE0, 0x8005C34C, 0x8005C274);
    }
    PSX_RESUME(0x8005C274)
    PSX_BLOCK(ctx, 0x8005C274, 3) {
        op(ctx, V0, 0xFF);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0xFF, 0x8005C360, 0x8005C280);
    }
    PSX_RESUME(0x8005C280)
    PSX_BLOCK(ctx, 0x8005C280, 2) {
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, S3));
        PSX_GOTO(ctx, 0x8005C2D8);
    }
    PSX_RESUME(0x8005C288)
    PSX_BLOCK(ctx, 0x8005C288, 2) {
        steps(ctx, 1);
        op(ctx, A2, reg(ctx, S3));
        PSX_GOTO(ctx, 0x8005C330);
    }
    PSX_RESUME(0x8005C290)
    PSX_BLOCK(ctx, 0x8005C290, 1) {
        op(ctx, S4, reg(ctx, S3));
        PSX_GOTO(ctx, 0x8005C294);
    }
    // note on: the velocity, the delta time into wait, then handler slot 0
    PSX_RESUME(0x8005C294)
    PSX_BLOCK(ctx, 0x8005C294, 7) {
        SND_TRY(stream_byte(ctx, S5, S2));
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, READ_DELTA, 0x8005C2B0);
    }
    PSX_RESUME(0x8005C2B0)
    PSX_BLOCK(ctx, 0x8005C2B0, 8) {
        SND_TRY(sw(ctx, 0x8005C2B0, V0, S2, TR_WAIT));
        SND_TRY(load_word(ctx, V0, EVENT_HANDLERS));
        op(ctx, A0, reg(ctx, S0));
        op(ctx, A1, reg(ctx, S1));
        op(ctx, A2, reg(ctx, S4));
        steps(ctx, 1);
        op(ctx, A3, reg(ctx, S5));
        PSX_CALL(ctx, reg(ctx, V0), 0x8005C2D0);
    }
    PSX_RESUME(0x8005C2D0)
    PSX_BLOCK(ctx, 0x8005C2D0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C360);
    }
    // meta type in a2: 0x2F ends the track
    PSX_RESUME(0x8005C2D8)
    PSX_BLOCK(ctx, 0x8005C2D8, 3) {
        op(ctx, V0, 0x2F);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0x2F, 0x8005C2F8, 0x8005C2E4);
    }
    PSX_RESUME(0x8005C2E4)
    PSX_BLOCK(ctx, 0x8005C2E4, 3) {
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, END_OF_TRACK, 0x8005C2F0);
    }
    PSX_RESUME(0x8005C2F0)
    PSX_BLOCK(ctx, 0x8005C2F0, 2) {
        steps(ctx, 1);
        op(ctx, V0, 1);
        PSX_GOTO(ctx, 0x8005C364);
    }
    PSX_RESUME(0x8005C2F8)
    PSX_BLOCK(ctx, 0x8005C2F8, 5) {
        SND_TRY(load_word(ctx, V0, EVENT_HANDLERS + 12));
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x8005C30C);
    }
    PSX_RESUME(0x8005C30C)
    PSX_BLOCK(ctx, 0x8005C30C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C360);
    }
    PSX_RESUME(0x8005C314)
    PSX_BLOCK(ctx, 0x8005C314, 5) {
        SND_TRY(load_word(ctx, V0, EVENT_HANDLERS + 16));
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x8005C328);
    }
    PSX_RESUME(0x8005C328)
    PSX_BLOCK(ctx, 0x8005C328, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C360);
    }
    PSX_RESUME(0x8005C330)
    PSX_BLOCK(ctx, 0x8005C330, 5) {
        SND_TRY(load_word(ctx, V0, EVENT_HANDLERS + 4));
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x8005C344);
    }
    PSX_RESUME(0x8005C344)
    PSX_BLOCK(ctx, 0x8005C344, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005C360);
    }
    PSX_RESUME(0x8005C34C)
    PSX_BLOCK(ctx, 0x8005C34C, 5) {
        SND_TRY(load_word(ctx, V0, EVENT_HANDLERS + 8));
        op(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x8005C360);
    }
    PSX_RESUME(0x8005C360)
    PSX_BLOCK(ctx, 0x8005C360, 1) {
        op(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8005C364);
    }
    PSX_RESUME(0x8005C364)
    PSX_BLOCK(ctx, 0x8005C364, 9) {
        int16_t slot = 40;
        for (uint32_t r : {RA, S5, S4, S3, S2, S1, S0}) {
            SND_TRY(lw(ctx, here(), r, SP, slot));
            slot = static_cast<int16_t>(slot - 4);
        }
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Delta time at the read pointer (seven bits a byte, most significant first); v0 = delta x 10,
// also added to elapsed_time; a single 0 byte returns 0 at once. A leaf; t0 = record.
//@psx routine sdk_sound::read_delta 0x8005C43C:0xA4
//@psx game 0x8005C43C sdk_sound::read_delta
void read_delta(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_DELTA)
    PSX_BLOCK(ctx, 0x8005C43C, 20) {
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, A1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, T0, A0, A1));
        SND_TRY(stream_byte(ctx, V0, T0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005C494, 0x8005C48C);
    }
    PSX_RESUME(0x8005C48C)
    PSX_BLOCK(ctx, 0x8005C48C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8005C494)
    PSX_BLOCK(ctx, 0x8005C494, 3) {
        op(ctx, A2, reg(ctx, V0) & 0x80);
        steps(ctx, 1);
        op(ctx, A3, reg(ctx, V0) & 0x7F);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8005C4C4, 0x8005C4A0);
    }
    PSX_RESUME(0x8005C4A0)
    PSX_BLOCK(ctx, 0x8005C4A0, 9) {
        SND_TRY(lw(ctx, 0x8005C4A0, V1, T0, TR_READ_PTR));
        op(ctx, A3, reg(ctx, A3) << 7);
        lb(ctx, V0, V1, 0, false);
        op(ctx, V1, reg(ctx, V1) + 1);
        SND_TRY(sw(ctx, 0x8005C4B0, V1, T0, TR_READ_PTR));
        op(ctx, A2, reg(ctx, V0) & 0x7F);
        op(ctx, V1, reg(ctx, V0) & 0x80);
        steps(ctx, 1);
        op(ctx, A3, reg(ctx, A3) + reg(ctx, A2));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005C4A0, 0x8005C4C4);
    }
    PSX_RESUME(0x8005C4C4)
    PSX_BLOCK(ctx, 0x8005C4C4, 7) {
        op(ctx, V0, reg(ctx, A3) << 2);
        op(ctx, V0, reg(ctx, V0) + reg(ctx, A3));
        op(ctx, V0, reg(ctx, V0) << 1);
        SND_TRY(lw(ctx, 0x8005C4D0, V1, T0, TR_ELAPSED_TIME));
        op(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        steps(ctx, 1);
        SND_TRY(sw(ctx, 0x8005C4DC, V1, T0, TR_ELAPSED_TIME));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Track start, played once: play_limit 1, play_count 0, flags 0x100, 0x8, 0x2, 0x4, 0x200
// cleared one by one, sounding 1, read_ptr := data_start, playing set. A leaf; t0 = record.
//@psx routine sdk_sound::start_track 0x8005C4EC:0xFC
//@psx game 0x8005C4EC sdk_sound::start_track
void start_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_TRACK)
    PSX_BLOCK(ctx, 0x8005C4EC, 45) {
        steps(ctx, 1);
        op(ctx, A0, sx16(reg(ctx, A0)));
        steps(ctx, 1);
        op(ctx, A1, sx16(reg(ctx, A1)));
        SND_TRY(track_record(ctx, T0, A0, A1));
        op(ctx, V0, 1);
        sb(ctx, here(), V0, T0, TR_PLAY_LIMIT);
        sb(ctx, here(), ZERO, T0, TR_PLAY_COUNT);
        for (uint32_t bit : {0x100u, FLAG_RESUME, FLAG_SILENCE, FLAG_STOP, FLAG_FINISHED})
            SND_TRY(clear_flag(ctx, T0, bit));
        op(ctx, V0, 1);
        sb(ctx, here(), V0, T0, TR_SOUNDING);
        SND_TRY(lw(ctx, here(), V0, T0, TR_DATA_START));
        SND_TRY(sw(ctx, here(), V0, T0, TR_READ_PTR));
        SND_TRY(lw(ctx, here(), V0, T0, TR_FLAGS));
        op(ctx, V0, reg(ctx, V0) | FLAG_PLAYING);
        steps(ctx, 1);
        SND_TRY(sw(ctx, here(), V0, T0, TR_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
