// Stream buffer control: the stream state's reset, the start configuration, the stop (inside a
// critical section), the hand-off of a ready slot to the game's callback and the position query.
#include "cd_library.h"

#include <initializer_list>

namespace sdk_cd {

using namespace rk;

namespace {

// addiu sp, -24; sw ra, 16(sp): 2.
inline bool open_small(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 24);
    return sw(ctx, here(), RA, SP, 16);
}

// lw ra, 16(sp); nop; jr ra; addiu sp, 24: 4.
inline bool close_small(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    steps(ctx, 3);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

} // namespace

// Stream reset: the hand-off's indexes and flag cleared, every slot state cleared through the
// slot clear (its v0 returned), then the remaining stream words.
//@psx routine sdk_cd::stream_reset 0x800668CC:0x60
//@psx game 0x800668CC sdk_cd::stream_reset
//@psx game-resume 0x800668F8 sdk_cd::stream_reset
void stream_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_RESET)
    PSX_BLOCK(ctx, 0x800668CC, 11) {
        CD_TRY(open_small(ctx));
        lui(ctx, AT, hi_part(STREAM_FLAG));
        for (uint32_t word : {STREAM_WORD_54, STREAM_MARK_INDEX, STREAM_TAKEOVER_INDEX, STREAM_FLAG})
        CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(word)));
        CD_TRY(load_word(ctx, A1, STREAM_SLOTS));
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, CLEAR_STREAM_SLOTS, 0x800668F8);
    }
    PSX_RESUME(0x800668F8)
    PSX_BLOCK(ctx, 0x800668F8, 8) {
        lui(ctx, AT, hi_part(STREAM_WORD_34));
        CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(STREAM_WORD_34)));
        CD_TRY(sh(ctx, here(), ZERO, AT, lo_part(STREAM_HALF_2C)));
        CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(STREAM_WORD_28)));
        CD_TRY(close_small(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stream stop, inside a critical section: the slot-3 DMA callback and the ready callback (or,
// with the selector 1, the movie decoder's DMA callback and hook) cleared, and the two bytes
// the image names cleared.
//@psx routine sdk_cd::stream_stop 0x8006692C:0x80
//@psx game 0x8006692C sdk_cd::stream_stop
//@psx game-resume 0x8006693C sdk_cd::stream_stop
//@psx game-resume 0x80066950 sdk_cd::stream_stop
//@psx game-resume 0x80066958 sdk_cd::stream_stop
//@psx game-resume 0x80066960 sdk_cd::stream_stop
//@psx game-resume 0x80066968 sdk_cd::stream_stop
//@psx game-resume 0x80066970 sdk_cd::stream_stop
//@psx game-resume 0x80066978 sdk_cd::stream_stop
//@psx game-resume 0x80066998 sdk_cd::stream_stop
void stream_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_STOP)
    PSX_BLOCK(ctx, 0x8006692C, 4) {
        CD_TRY(open_small(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x8006693C);
    }
    PSX_RESUME(0x8006693C)
    PSX_BLOCK(ctx, 0x8006693C, 5) {
        CD_TRY(load_word(ctx, V0, STOP_SELECTOR));
        li1(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 1, 0x80066968, 0x80066950);
    }
    PSX_RESUME(0x80066950)
    PSX_BLOCK(ctx, 0x80066950, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, MOVIE_DMA_CALLBACK, 0x80066958);
    }
    PSX_RESUME(0x80066958)
    PSX_BLOCK(ctx, 0x80066958, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, MOVIE_HOOK, 0x80066960);
    }
    PSX_RESUME(0x80066960)
    PSX_BLOCK(ctx, 0x80066960, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80066978);
    }
    PSX_RESUME(0x80066968)
    PSX_BLOCK(ctx, 0x80066968, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80066970);
    }
    PSX_RESUME(0x80066970)
    PSX_BLOCK(ctx, 0x80066970, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80066978);
    }
    PSX_RESUME(0x80066978)
    PSX_BLOCK(ctx, 0x80066978, 8) {
        CD_TRY(load_word(ctx, V0, STOP_BYTE_1));
        sb(ctx, here(), ZERO, V0, 0);
        CD_TRY(load_word(ctx, V0, STOP_BYTE_2));
        sb(ctx, here(), ZERO, V0, 0);
        steps(ctx, 2);
        PSX_CALL(ctx, EXIT_CRITICAL, 0x80066998);
    }
    PSX_RESUME(0x80066998)
    PSX_BLOCK(ctx, 0x80066998, 4) {
        CD_TRY(close_small(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Hand-off: the marked slot set ready (2), its position (unaligned) and value recorded, the
// slot index moved on, the game's callback called (a0 holding its own address), the flag
// cleared.
//@psx routine sdk_cd::stream_hand_off 0x800669AC:0x8C
//@psx game 0x800669AC sdk_cd::stream_hand_off
//@psx game-resume 0x80066A18 sdk_cd::stream_hand_off
//@psx game-resume 0x80066A20 sdk_cd::stream_hand_off
void stream_hand_off(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_HAND_OFF)
    PSX_BLOCK(ctx, 0x800669AC, 27) {
        CD_TRY(open_small(ctx));
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        CD_TRY(load_word(ctx, V1, STREAM_MARK_INDEX));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + (reg(ctx, V1) << 5));
        li1(ctx, V1, SLOT_READY);
        CD_TRY(sh(ctx, here(), V1, V0, 0));
        load_unaligned(ctx, T0, V0, 28);
        lui(ctx, AT, hi_part(HANDED_POSITION));
        store_unaligned(ctx, T0, AT, lo_part(HANDED_POSITION));
        CD_TRY(lw(ctx, here(), T0, V0, 8));
        CD_TRY(store_word(ctx, T0, HANDED_VALUE));
        CD_TRY(load_word(ctx, V0, STREAM_TAKEOVER_INDEX));
        CD_TRY(store_word(ctx, V0, STREAM_MARK_INDEX));
        CD_TRY(load_word(ctx, A0, HAND_OFF_CALLBACK));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80066A20, 0x80066A18);
    }
    PSX_RESUME(0x80066A18)
    PSX_BLOCK(ctx, 0x80066A18, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, A0), 0x80066A20);
    }
    PSX_RESUME(0x80066A20)
    PSX_BLOCK(ctx, 0x80066A20, 6) {
        CD_TRY(store_word(ctx, ZERO, STREAM_FLAG));
        CD_TRY(close_small(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Position query: a0 location. -1 in read mode (nothing written); else the sector after the
// last handed-off one written to a0 and the handed-off value returned. Frame (24 bytes): s0 at
// sp+16, ra at sp+20.
//@psx routine sdk_cd::stream_position 0x80066A38:0x64
//@psx game 0x80066A38 sdk_cd::stream_position
//@psx game-resume 0x80066A58 sdk_cd::stream_position
//@psx game-resume 0x80066A60 sdk_cd::stream_position
//@psx game-resume 0x80066A6C sdk_cd::stream_position
//@psx game-resume 0x80066A78 sdk_cd::stream_position
//@psx game-resume 0x80066A80 sdk_cd::stream_position
void stream_position(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_POSITION)
    PSX_BLOCK(ctx, 0x80066A38, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), S0, SP, 16));
        CD_TRY(sw(ctx, here(), RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        CD_TRY(load_word(ctx, V0, STREAM_READ_MODE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80066A60, 0x80066A58);
    }
    PSX_RESUME(0x80066A58)
    PSX_BLOCK(ctx, 0x80066A58, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80066A80);
    }
    PSX_RESUME(0x80066A60)
    PSX_BLOCK(ctx, 0x80066A60, 3) {
        steps(ctx, 3);
        set(ctx, A0, HANDED_POSITION);
        PSX_CALL(ctx, LOCATION_TO_SECTOR, 0x80066A6C);
    }
    PSX_RESUME(0x80066A6C)
    PSX_BLOCK(ctx, 0x80066A6C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, V0) + 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, SECTOR_TO_LOCATION, 0x80066A78);
    }
    PSX_RESUME(0x80066A78)
    PSX_BLOCK(ctx, 0x80066A78, 2) {
        CD_TRY(load_word(ctx, V0, HANDED_VALUE));
        PSX_GOTO(ctx, 0x80066A80);
    }
    PSX_RESUME(0x80066A80)
    PSX_BLOCK(ctx, 0x80066A80, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 20));
        CD_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Start configuration: a0 flags (bit 0 kept), a1 and a2 through the configuration words, a3 the
// hand-off callback, the fifth argument (caller's sp+16) kept. Frame (32 bytes): s0-s2 at
// sp+16..24, ra at sp+28.
//@psx routine sdk_cd::stream_configure 0x80066A9C:0x90
//@psx game 0x80066A9C sdk_cd::stream_configure
//@psx game-resume 0x80066AC4 sdk_cd::stream_configure
void stream_configure(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_CONFIGURE)
    PSX_BLOCK(ctx, 0x80066A9C, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        for (int16_t r = 0; r < 3; ++r)
        CD_TRY(sw(ctx, here(), S0 + r, SP, static_cast<int16_t>(16 + 4 * r)));
        CD_TRY(sw(ctx, here(), RA, SP, 28));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A3));
        CD_TRY(lw(ctx, here(), S2, SP, 48));
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, STREAM_CONFIG_WORDS, 0x80066AC4);
    }
    PSX_RESUME(0x80066AC4)
    PSX_BLOCK(ctx, 0x80066AC4, 20) {
        CD_TRY(store_word(ctx, ZERO, STREAM_WORD_58));
        CD_TRY(store_word(ctx, S1, HAND_OFF_CALLBACK));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0) & 1);
        CD_TRY(store_word(ctx, V0, STREAM_START_FLAG));
        lui(ctx, AT, hi_part(STREAM_WORD_40));
        CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(STREAM_WORD_40)));
        CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(STREAM_WORD_38)));
        CD_TRY(sh(ctx, here(), ZERO, AT, lo_part(STREAM_HALF_2C)));
        CD_TRY(sw(ctx, here(), ZERO, AT, lo_part(STREAM_WORD_28)));
        CD_TRY(store_word(ctx, S2, STREAM_FIFTH));
        CD_TRY(lw(ctx, here(), RA, SP, 28));
        for (int16_t r = 2; r >= 0; --r)
        CD_TRY(lw(ctx, here(), S0 + r, SP, static_cast<int16_t>(16 + 4 * r)));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
