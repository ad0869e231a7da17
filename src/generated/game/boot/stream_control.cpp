// Steering the disc stream player from outside: a stop request, the stop-and-drain loop (two
// identical copies), the wait until a new stream runs and a single step; the track switch, the
// music start and the CD-audio mix record.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr uint32_t PAGE = 0x80080000;
constexpr int16_t STATE_WORD = static_cast<int16_t>(STREAM_STATE - PAGE);
constexpr uint32_t STOP_STATE = 28;
constexpr uint32_t RUNNING_STATE = 14;

#define SC_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

// v0 = (v1 < 28, signed)
void below_stop(CPUState* ctx)
{
    set(ctx, V0, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(STOP_STATE) ? 1 : 0);
}

// sb src, 0(a0); sb zero, 1(a0); sb src, 2(a0); sb zero, 3(a0) in the given order of offsets
void mix_bytes(CPUState* ctx, uint32_t pc, uint32_t left, uint32_t right)
{
    sb(ctx, pc, left, A0, 0);
    sb(ctx, pc + 4, ZERO, A0, 1);
    sb(ctx, pc + 8, right, A0, 2);
    sb(ctx, pc + 12, ZERO, A0, 3);
}

// The track entry's three words and the loop flag at sp+16, then the queue call with the
// stream file's name. sll v0, track, 1; addu; sll 2; lui v1; addiu v1; addu v1, v1, v0;
// lw a1; lw a2; lw a3
bool track_request(CPUState* ctx, uint32_t pc, uint32_t track)
{
    steps(ctx, 6);
    set(ctx, V0, reg(ctx, track) * 12);
    set(ctx, V1, TRACK_TABLE + reg(ctx, V0));
    return lw(ctx, pc + 24, A1, V1, 0) && lw(ctx, pc + 28, A2, V1, 4) && lw(ctx, pc + 32, A3, V1, 8);
}

} // namespace

// Stop request: v0 = -1 when idle, else 0; 28 written below 28 unless idle.
//@psx routine boot::request_stop 0x800131CC:0x44
//@psx game 0x800131CC boot::request_stop
//@psx game-resume 0x800131E8 boot::request_stop
//@psx game-resume 0x800131EC boot::request_stop
//@psx game-resume 0x800131F8 boot::request_stop
//@psx game-resume 0x80013200 boot::request_stop
//@psx game-resume 0x80013208 boot::request_stop
void request_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_STOP)
    // lui a1; addiu a1, base; lw v1, state(a1); addiu a0, zero, -1; move v0, zero;
    // bne v1, a0, test; nop
    PSX_BLOCK(ctx, 0x800131CC, 7) {
        steps(ctx, 2);
        set(ctx, A1, STREAM_BASE);
        SC_TRY(lw(ctx, 0x800131D4, V1, A1, 0x200));
        steps(ctx, 4);
        set(ctx, A0, 0xFFFFFFFF);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x800131EC, 0x800131E8);
    }
    PSX_RESUME(0x800131E8)
    PSX_BLOCK(ctx, 0x800131E8, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x800131EC);
    }
    // slti a2, v1, 28; beqz a2, out; nop
    PSX_RESUME(0x800131EC)
    PSX_BLOCK(ctx, 0x800131EC, 3) {
        steps(ctx, 3);
        set(ctx, A2, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(STOP_STATE) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80013208, 0x800131F8);
    }
    // beq v1, a0, out; addiu a2, zero, 28
    PSX_RESUME(0x800131F8)
    PSX_BLOCK(ctx, 0x800131F8, 2) {
        steps(ctx, 2);
        set(ctx, A2, STOP_STATE);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A0), 0x80013208, 0x80013200);
    }
    // sw a2, state(a1); nop
    PSX_RESUME(0x80013200)
    PSX_BLOCK(ctx, 0x80013200, 2) {
        SC_TRY(sw(ctx, 0x80013200, A2, A1, 0x200));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x80013208);
    }
    PSX_RESUME(0x80013208)
    PSX_BLOCK(ctx, 0x80013208, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// CD-audio mix {left, 0, right, 0}; v0 = the apply routine's result.
//@psx routine boot::set_cd_mix 0x80013210:0x38
//@psx game 0x80013210 boot::set_cd_mix
//@psx game-resume 0x80013238 boot::set_cd_mix
void set_cd_mix(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_MIX)
    // addiu sp, -24; sw ra, 16(sp); lui a2; addiu a2, mix; four byte stores; jal; move a0, a2
    PSX_BLOCK(ctx, 0x80013210, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SC_TRY(sw(ctx, 0x80013214, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, A2, CD_MIX);
        sb(ctx, 0x80013220, A0, A2, 0);
        sb(ctx, 0x80013224, ZERO, A2, 1);
        sb(ctx, 0x80013228, A1, A2, 2);
        sb(ctx, 0x8001322C, ZERO, A2, 3);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A2));
        PSX_CALL(ctx, CD_APPLY_MIX, 0x80013238);
    }
    PSX_RESUME(0x80013238)
    PSX_BLOCK(ctx, 0x80013238, 4) {
        SC_TRY(lw(ctx, 0x80013238, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Switch track: stop without waiting, queue the track with the loop flag, both volumes.
// Frame 40: ra 32, s1 (loop) 28, s0 (volume) 24, the queue's fifth argument at 16.
//@psx routine boot::switch_track 0x80013248:0xA4
//@psx game 0x80013248 boot::switch_track
//@psx game-resume 0x80013278 boot::switch_track
//@psx game-resume 0x80013280 boot::switch_track
//@psx game-resume 0x80013284 boot::switch_track
//@psx game-resume 0x800132B8 boot::switch_track
//@psx game-resume 0x800132D8 boot::switch_track
void switch_track(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_TRACK)
    // addiu sp; sw ra; sw s1; sw s0; move s0, a2; move s1, a1; lui a3; lw v1, state(a3); nop;
    // slti v0, v1, 28; beqz v0, queue; addiu v0, zero, -1
    PSX_BLOCK(ctx, 0x80013248, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        SC_TRY(sw(ctx, 0x8001324C, RA, SP, 32));
        SC_TRY(sw(ctx, 0x80013250, S1, SP, 28));
        SC_TRY(sw(ctx, 0x80013254, S0, SP, 24));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A2));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, A3, PAGE);
        SC_TRY(lw(ctx, 0x80013264, V1, A3, STATE_WORD));
        steps(ctx, 4);
        below_stop(ctx);
        {
            const bool stop = reg(ctx, V0) != 0;
            set(ctx, V0, 0xFFFFFFFF);
            PSX_BRANCH(ctx, !stop, 0x80013284, 0x80013278);
        }
    }
    // beq v1, v0, queue; addiu v0, zero, 28
    PSX_RESUME(0x80013278)
    PSX_BLOCK(ctx, 0x80013278, 2) {
        steps(ctx, 2);
        {
            const bool idle = reg(ctx, V1) == reg(ctx, V0);
            set(ctx, V0, STOP_STATE);
            PSX_BRANCH(ctx, idle, 0x80013284, 0x80013280);
        }
    }
    PSX_RESUME(0x80013280)
    PSX_BLOCK(ctx, 0x80013280, 1) {
        SC_TRY(sw(ctx, 0x80013280, V0, A3, STATE_WORD));
        PSX_GOTO(ctx, 0x80013284);
    }
    // the entry, sw s1, 16(sp); lui a0; jal queue; addiu a0, name
    PSX_RESUME(0x80013284)
    PSX_BLOCK(ctx, 0x80013284, 13) {
        SC_TRY(track_request(ctx, 0x80013284, A0));
        SC_TRY(sw(ctx, 0x800132A8, S1, SP, 16));
        steps(ctx, 3);
        set(ctx, A0, STREAM_FILE_NAME);
        PSX_CALL(ctx, STREAM_QUEUE, 0x800132B8);
    }
    // lui a0; addiu a0, mix; {s0, 0, s0, 0}; jal apply; nop
    PSX_RESUME(0x800132B8)
    PSX_BLOCK(ctx, 0x800132B8, 8) {
        steps(ctx, 2);
        set(ctx, A0, CD_MIX);
        mix_bytes(ctx, 0x800132C0, S0, S0);
        steps(ctx, 2);
        PSX_CALL(ctx, CD_APPLY_MIX, 0x800132D8);
    }
    PSX_RESUME(0x800132D8)
    PSX_BLOCK(ctx, 0x800132D8, 5) {
        SC_TRY(lw(ctx, 0x800132D8, RA, SP, 32));
        SC_TRY(lw(ctx, 0x800132DC, S1, SP, 28));
        SC_TRY(lw(ctx, 0x800132E0, S0, SP, 24));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stop and drain: 28 written before every step below 28 unless idle; 28 when idle, 0 when
// 240 steps forced the player idle. s0 = steps, s1 = 0x80080000, s2 = -1.
//@psx shared boot::drain_stream 0x800132EC 0x80013400 0x800132EC:0x90 0x80013400:0x90
//@psx game 0x800132EC boot::drain_stream
//@psx game-resume 0x80013310 boot::drain_stream
//@psx game-resume 0x80013320 boot::drain_stream
//@psx game-resume 0x80013324 boot::drain_stream
//@psx game-resume 0x8001332C boot::drain_stream
//@psx game-resume 0x80013334 boot::drain_stream
//@psx game-resume 0x80013338 boot::drain_stream
//@psx game-resume 0x80013340 boot::drain_stream
//@psx game-resume 0x80013348 boot::drain_stream
//@psx game-resume 0x80013350 boot::drain_stream
//@psx game-resume 0x8001335C boot::drain_stream
//@psx game-resume 0x80013360 boot::drain_stream
void drain_stream(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x800132EC, 0x80013400)
    // addiu sp, -32; sw ra, 28; sw s2, 24; sw s1, 20; sw s0, 16; lui s1; move s0, zero;
    // addiu s2, zero, -1; nop
    PSX_BLOCK(ctx, PSX_AT(0x800132EC), 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SC_TRY(sw(ctx, PSX_AT(0x800132F0), RA, SP, 28));
        SC_TRY(sw(ctx, PSX_AT(0x800132F4), S2, SP, 24));
        SC_TRY(sw(ctx, PSX_AT(0x800132F8), S1, SP, 20));
        SC_TRY(sw(ctx, PSX_AT(0x800132FC), S0, SP, 16));
        steps(ctx, 4);
        set(ctx, S1, PAGE);
        set(ctx, S0, 0);
        set(ctx, S2, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80013310);
    }
    // lw v1, state(s1); addiu a1, zero, 28; nop; slt v0, v1, a1
    PSX_RESUME(0x80013310)
    PSX_BLOCK(ctx, PSX_AT(0x80013310), 4) {
        SC_TRY(lw(ctx, PSX_AT(0x80013310), V1, S1, STATE_WORD));
        steps(ctx, 3);
        set(ctx, A1, STOP_STATE);
        below_stop(ctx);
        PSX_GOTO(ctx, 0x80013320);
    }
    // xor a2, v1, s2 (0 when idle)
    PSX_RESUME(0x80013320)
    PSX_BLOCK(ctx, PSX_AT(0x80013320), 1) {
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, V1) ^ reg(ctx, S2));
        PSX_GOTO(ctx, 0x80013324);
    }
    PSX_RESUME(0x80013324)
    PSX_BLOCK(ctx, PSX_AT(0x80013324), 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80013338, 0x8001332C);
    }
    PSX_RESUME(0x8001332C)
    PSX_BLOCK(ctx, PSX_AT(0x8001332C), 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80013338, 0x80013334);
    }
    PSX_RESUME(0x80013334)
    PSX_BLOCK(ctx, PSX_AT(0x80013334), 1) {
        SC_TRY(sw(ctx, PSX_AT(0x80013334), A1, S1, STATE_WORD));
        PSX_GOTO(ctx, 0x80013338);
    }
    // beqz a2, out; addiu v0, zero, 28
    PSX_RESUME(0x80013338)
    PSX_BLOCK(ctx, PSX_AT(0x80013338), 2) {
        steps(ctx, 2);
        set(ctx, V0, STOP_STATE);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80013360, 0x80013340);
    }
    // jal step; addiu s0, s0, 1
    PSX_RESUME(0x80013340)
    PSX_BLOCK(ctx, PSX_AT(0x80013340), 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, STREAM_STEP, PSX_AT(0x80013348));
    }
    PSX_RESUME(0x80013348)
    PSX_BLOCK(ctx, PSX_AT(0x80013348), 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, PSX_AT(0x80013350));
    }
    // slti v0, s0, 240; bnez v0, loop; move v0, zero
    PSX_RESUME(0x80013350)
    PSX_BLOCK(ctx, PSX_AT(0x80013350), 3) {
        steps(ctx, 3);
        {
            const bool more = static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(DRAIN_STEPS);
            set(ctx, V0, 0);
            PSX_BRANCH(ctx, more, 0x80013310, 0x8001335C);
        }
    }
    PSX_RESUME(0x8001335C)
    PSX_BLOCK(ctx, PSX_AT(0x8001335C), 1) {
        SC_TRY(sw(ctx, PSX_AT(0x8001335C), S2, S1, STATE_WORD));
        PSX_GOTO(ctx, 0x80013360);
    }
    // lw ra; lw s2; lw s1; lw s0; nop; jr ra; addiu sp, 32
    PSX_RESUME(0x80013360)
    PSX_BLOCK(ctx, PSX_AT(0x80013360), 7) {
        SC_TRY(lw(ctx, PSX_AT(0x80013360), RA, SP, 28));
        SC_TRY(lw(ctx, PSX_AT(0x80013364), S2, SP, 24));
        SC_TRY(lw(ctx, PSX_AT(0x80013368), S1, SP, 20));
        SC_TRY(lw(ctx, PSX_AT(0x8001336C), S0, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}


// Wait until the new stream runs: 14 when the first step gives 14 or -1, 1 when a later step
// gives 14 or -1, 0 after 240 frames. s0 = steps after the first, s1 = result, s2 = r - 14.
//@psx routine boot::wait_stream_running 0x8001337C:0x84
//@psx game 0x8001337C boot::wait_stream_running
//@psx game-resume 0x8001339C boot::wait_stream_running
//@psx game-resume 0x800133AC boot::wait_stream_running
//@psx game-resume 0x800133B0 boot::wait_stream_running
//@psx game-resume 0x800133B8 boot::wait_stream_running
//@psx game-resume 0x800133C0 boot::wait_stream_running
//@psx game-resume 0x800133CC boot::wait_stream_running
//@psx game-resume 0x800133D8 boot::wait_stream_running
//@psx game-resume 0x800133E0 boot::wait_stream_running
void wait_stream_running(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_WAIT_RUNNING)
    // addiu sp, -32; sw ra, 28; sw s2, 24; sw s1, 20; sw s0, 16; move s0, zero; jal step;
    // addiu s1, zero, 14
    PSX_BLOCK(ctx, 0x8001337C, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SC_TRY(sw(ctx, 0x80013380, RA, SP, 28));
        SC_TRY(sw(ctx, 0x80013384, S2, SP, 24));
        SC_TRY(sw(ctx, 0x80013388, S1, SP, 20));
        SC_TRY(sw(ctx, 0x8001338C, S0, SP, 16));
        steps(ctx, 3);
        set(ctx, S0, 0);
        set(ctx, S1, RUNNING_STATE);
        PSX_CALL(ctx, STREAM_STEP, 0x8001339C);
    }
    // addiu s2, v0, -14; nop; beqz s2, out; nop
    PSX_RESUME(0x8001339C)
    PSX_BLOCK(ctx, 0x8001339C, 4) {
        steps(ctx, 4);
        set(ctx, S2, reg(ctx, V0) - RUNNING_STATE);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x800133E0, 0x800133AC);
    }
    // addiu v1, s2, 15 (0 when the state is -1)
    PSX_RESUME(0x800133AC)
    PSX_BLOCK(ctx, 0x800133AC, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, S2) + 15);
        PSX_GOTO(ctx, 0x800133B0);
    }
    // beqz v1, out; addiu s0, s0, 1
    PSX_RESUME(0x800133B0)
    PSX_BLOCK(ctx, 0x800133B0, 2) {
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800133E0, 0x800133B8);
    }
    PSX_RESUME(0x800133B8)
    PSX_BLOCK(ctx, 0x800133B8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_STEP, 0x800133C0);
    }
    // addiu s2, v0, -14; jal frame sync; move a0, zero
    PSX_RESUME(0x800133C0)
    PSX_BLOCK(ctx, 0x800133C0, 3) {
        steps(ctx, 3);
        set(ctx, S2, reg(ctx, V0) - RUNNING_STATE);
        set(ctx, A0, 0);
        PSX_CALL(ctx, FRAME_SYNC, 0x800133CC);
    }
    // slti v1, s0, 240; beqz v1, out; move s1, zero
    PSX_RESUME(0x800133CC)
    PSX_BLOCK(ctx, 0x800133CC, 3) {
        steps(ctx, 3);
        set(ctx, V1, static_cast<int32_t>(reg(ctx, S0)) < static_cast<int32_t>(DRAIN_STEPS) ? 1 : 0);
        set(ctx, S1, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800133E0, 0x800133D8);
    }
    // bnez s2, loop; addiu s1, zero, 1
    PSX_RESUME(0x800133D8)
    PSX_BLOCK(ctx, 0x800133D8, 2) {
        steps(ctx, 2);
        set(ctx, S1, 1);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x800133AC, 0x800133E0);
    }
    // move v0, s1; lw ra; lw s2; lw s1; lw s0; nop; jr ra; addiu sp, 32
    PSX_RESUME(0x800133E0)
    PSX_BLOCK(ctx, 0x800133E0, 8) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S1));
        SC_TRY(lw(ctx, 0x800133E4, RA, SP, 28));
        SC_TRY(lw(ctx, 0x800133E8, S2, SP, 24));
        SC_TRY(lw(ctx, 0x800133EC, S1, SP, 20));
        SC_TRY(lw(ctx, 0x800133F0, S0, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx game 0x80013400 boot::drain_stream
//@psx game-resume 0x80013424 boot::drain_stream
//@psx game-resume 0x80013434 boot::drain_stream
//@psx game-resume 0x80013438 boot::drain_stream
//@psx game-resume 0x80013440 boot::drain_stream
//@psx game-resume 0x80013448 boot::drain_stream
//@psx game-resume 0x8001344C boot::drain_stream
//@psx game-resume 0x80013454 boot::drain_stream
//@psx game-resume 0x8001345C boot::drain_stream
//@psx game-resume 0x80013464 boot::drain_stream
//@psx game-resume 0x80013470 boot::drain_stream
//@psx game-resume 0x80013474 boot::drain_stream
// Start a looping music track at the music volume option, the SPU's CD input at full level;
// one state machine step. Frame 32: ra 24, s0 (track) 20, the fifth argument at 16.
//@psx routine boot::start_music 0x80013490:0xE4
//@psx game 0x80013490 boot::start_music
//@psx game-resume 0x800134B0 boot::start_music
//@psx game-resume 0x800134C0 boot::start_music
//@psx game-resume 0x800134DC boot::start_music
//@psx game-resume 0x800134E4 boot::start_music
//@psx game-resume 0x800134E8 boot::start_music
//@psx game-resume 0x80013520 boot::start_music
//@psx game-resume 0x8001354C boot::start_music
//@psx game-resume 0x80013554 boot::start_music
//@psx game-resume 0x80013560 boot::start_music
void start_music(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_MUSIC)
    // addiu sp; sw ra; sw s0; move s0, a0; move a0, zero; addiu a1, 127; jal; addiu a2, 127
    PSX_BLOCK(ctx, 0x80013490, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SC_TRY(sw(ctx, 0x80013494, RA, SP, 24));
        SC_TRY(sw(ctx, 0x80013498, S0, SP, 20));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, A0, 0);
        set(ctx, A1, 127);
        set(ctx, A2, 127);
        PSX_CALL(ctx, SPU_CD_VOLUME, 0x800134B0);
    }
    PSX_RESUME(0x800134B0)
    PSX_BLOCK(ctx, 0x800134B0, 4) {
        steps(ctx, 4);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A2, 1);
        PSX_CALL(ctx, SPU_CD_MIX, 0x800134C0);
    }
    // lui a3; lw v1, state(a3); nop; slti v0, v1, 28; nop; beqz v0, queue; addiu v0, zero, -1
    PSX_RESUME(0x800134C0)
    PSX_BLOCK(ctx, 0x800134C0, 7) {
        steps(ctx, 1);
        set(ctx, A3, PAGE);
        SC_TRY(lw(ctx, 0x800134C4, V1, A3, STATE_WORD));
        steps(ctx, 5);
        below_stop(ctx);
        {
            const bool stop = reg(ctx, V0) != 0;
            set(ctx, V0, 0xFFFFFFFF);
            PSX_BRANCH(ctx, !stop, 0x800134E8, 0x800134DC);
        }
    }
    PSX_RESUME(0x800134DC)
    PSX_BLOCK(ctx, 0x800134DC, 2) {
        steps(ctx, 2);
        {
            const bool idle = reg(ctx, V1) == reg(ctx, V0);
            set(ctx, V0, STOP_STATE);
            PSX_BRANCH(ctx, idle, 0x800134E8, 0x800134E4);
        }
    }
    PSX_RESUME(0x800134E4)
    PSX_BLOCK(ctx, 0x800134E4, 1) {
        SC_TRY(sw(ctx, 0x800134E4, V0, A3, STATE_WORD));
        PSX_GOTO(ctx, 0x800134E8);
    }
    // the entry; addiu v0, zero, 1; sw v0, 16(sp); lui a0; jal queue; addiu a0, name
    PSX_RESUME(0x800134E8)
    PSX_BLOCK(ctx, 0x800134E8, 14) {
        SC_TRY(track_request(ctx, 0x800134E8, S0));
        steps(ctx, 1);
        set(ctx, V0, 1);
        SC_TRY(sw(ctx, 0x80013510, V0, SP, 16));
        steps(ctx, 3);
        set(ctx, A0, STREAM_FILE_NAME);
        PSX_CALL(ctx, STREAM_QUEUE, 0x80013520);
    }
    // lui v0; lw v0, record pointer; lui a0; lbu v1, 0x9A(v0); addiu a0, mix;
    // sb zero, 1(a0); sb v1, 0(a0); sb zero, 3(a0); sb v1, 2(a0); jal apply; nop
    PSX_RESUME(0x80013520)
    PSX_BLOCK(ctx, 0x80013520, 11) {
        steps(ctx, 1);
        set(ctx, V0, PAGE);
        SC_TRY(lw(ctx, 0x80013524, V0, V0, static_cast<int16_t>(GAME_STATE_POINTER - PAGE)));
        steps(ctx, 1);
        lb(ctx, V1, V0, 0x9A, false);
        steps(ctx, 1);
        set(ctx, A0, CD_MIX);
        sb(ctx, 0x80013534, ZERO, A0, 1);
        sb(ctx, 0x80013538, V1, A0, 0);
        sb(ctx, 0x8001353C, ZERO, A0, 3);
        sb(ctx, 0x80013540, V1, A0, 2);
        steps(ctx, 2);
        PSX_CALL(ctx, CD_APPLY_MIX, 0x8001354C);
    }
    PSX_RESUME(0x8001354C)
    PSX_BLOCK(ctx, 0x8001354C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_STEP_ONCE, 0x80013554);
    }
    // slti v0, v0, 18; bnez v0, again; nop
    PSX_RESUME(0x80013554)
    PSX_BLOCK(ctx, 0x80013554, 3) {
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) < 18 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001354C, 0x80013560);
    }
    PSX_RESUME(0x80013560)
    PSX_BLOCK(ctx, 0x80013560, 5) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        SC_TRY(lw(ctx, 0x80013564, RA, SP, 24));
        SC_TRY(lw(ctx, 0x80013568, S0, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One state machine step; always 20.
//@psx routine boot::step_stream_once 0x80013574:0x20
//@psx game 0x80013574 boot::step_stream_once
//@psx game-resume 0x80013584 boot::step_stream_once
void step_stream_once(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_STEP_ONCE)
    PSX_BLOCK(ctx, 0x80013574, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SC_TRY(sw(ctx, 0x80013578, RA, SP, 16));
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_STEP, 0x80013584);
    }
    // lw ra, 16(sp); addiu v0, zero, 20; jr ra; addiu sp, 24
    PSX_RESUME(0x80013584)
    PSX_BLOCK(ctx, 0x80013584, 4) {
        SC_TRY(lw(ctx, 0x80013584, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, 20);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef SC_TRY

} // namespace boot
