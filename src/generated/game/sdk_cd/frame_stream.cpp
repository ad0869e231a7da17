// Small routines of the frame stream: slot clearing, the stream configuration words and the
// word copy used for sectors taken from memory.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

// a0 first slot, a1 slots: a zero word at the start of each slot record (the buffer address
// read again each pass); v0 = 0 after at least one store, unchanged for none.
//@psx routine sdk_cd::clear_stream_slots 0x80066BDC:0x34
//@psx game 0x80066BDC sdk_cd::clear_stream_slots
//@psx game-resume 0x80066BE4 sdk_cd::clear_stream_slots
//@psx game-resume 0x80066C08 sdk_cd::clear_stream_slots
void clear_stream_slots(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_STREAM_SLOTS)
    PSX_BLOCK(ctx, 0x80066BDC, 2) {
        steps(ctx, 2);
        set(ctx, V1, 0);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80066C08, 0x80066BE4);
    }
    PSX_RESUME(0x80066BE4)
    PSX_BLOCK(ctx, 0x80066BE4, 9) {
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, A0) + reg(ctx, V1));
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        steps(ctx, 5);
        set(ctx, T0, reg(ctx, V0) + (reg(ctx, T0) << 5));
        set(ctx, V1, reg(ctx, V1) + 1);
        set(ctx, V0, reg(ctx, V1) < reg(ctx, A1));
        CD_TRY(sw(ctx, here(), ZERO, T0, 0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80066BE4, 0x80066C08);
    }
    PSX_RESUME(0x80066C08)
    PSX_BLOCK(ctx, 0x80066C08, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0, a1, a2 stored in the stream's seeking, start-frame and end-frame words.
//@psx routine sdk_cd::stream_config_words 0x80066CDC:0x1C
//@psx game 0x80066CDC sdk_cd::stream_config_words
void stream_config_words(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_CONFIG_WORDS)
    PSX_BLOCK(ctx, 0x80066CDC, 5) {
        lui(ctx, AT, hi_part(STREAM_SEEKING));
        CD_TRY(sw(ctx, here(), A0, AT, lo_part(STREAM_SEEKING)));
        CD_TRY(sw(ctx, here(), A1, AT, lo_part(STREAM_START_FRAME)));
        steps(ctx, 1);
        CD_TRY(sw(ctx, here(), A2, AT, lo_part(STREAM_END_FRAME)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 destination, a1 source, a2 words (unsigned): copied upwards a word at a time; v0 = 0 after
// a copy.
//@psx routine sdk_cd::copy_words 0x80067618:0x2C
//@psx game 0x80067618 sdk_cd::copy_words
//@psx game-resume 0x80067620 sdk_cd::copy_words
//@psx game-resume 0x8006763C sdk_cd::copy_words
void copy_words(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_WORDS)
    PSX_BLOCK(ctx, 0x80067618, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8006763C, 0x80067620);
    }
    PSX_RESUME(0x80067620)
    PSX_BLOCK(ctx, 0x80067620, 7) {
        CD_TRY(lw(ctx, here(), T0, A1, 0));
        steps(ctx, 1);
        set(ctx, A2, reg(ctx, A2) - 1);
        CD_TRY(sw(ctx, here(), T0, A0, 0));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A1) + 4);
        set(ctx, V0, reg(ctx, A2) != 0);
        set(ctx, A0, reg(ctx, A0) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80067620, 0x8006763C);
    }
    PSX_RESUME(0x8006763C)
    PSX_BLOCK(ctx, 0x8006763C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
