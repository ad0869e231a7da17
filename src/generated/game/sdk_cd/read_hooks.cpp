// The read engine's hook and transfer-mode setters, the stream read start (mode set, stream
// callbacks installed, continuous read sent) and the stream's ready callback.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

constexpr uint32_t STREAM_CALLBACKS = 0x100;  // mode bit: install the stream's callbacks
constexpr uint32_t STREAM_WHOLE_SECTOR = 0x20;  // mode bit: read mode word 0 instead of 1

} // namespace

// lui v1; lw v0, lo(v1); sw a0, lo(v1); jr ra; nop: 5.
#define CD_HOOK_SETTER(fn, entry, variable)                                                        \
    void fn(CPUState* ctx)                                                                         \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, entry, 5) {                                                                 \
            lui(ctx, V1, hi_part(variable));                                                       \
            CD_TRY(lw(ctx, here(), V0, V1, lo_part(variable)));                                    \
            CD_TRY(sw(ctx, here(), A0, V1, lo_part(variable)));                                    \
            steps(ctx, 2);                                                                         \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine sdk_cd::set_read_end_hook 0x800661A4:0x14
//@psx game 0x800661A4 sdk_cd::set_read_end_hook
CD_HOOK_SETTER(set_read_end_hook, SET_READ_END_HOOK, READ_END_HOOK)

//@psx routine sdk_cd::set_read_transfer_mode 0x800661B8:0x24
//@psx game 0x800661B8 sdk_cd::set_read_transfer_mode
CD_HOOK_SETTER(set_read_transfer_mode, SET_READ_TRANSFER_MODE, READ_TRANSFER_MODE)

// a0 stream mode: set mode with its low byte (result ignored); with bit 0x100 the read-mode word
// (1, or 0 with bit 0x20) and the stream's DMA and ready callbacks; then command 0x1B through
// the issue routine, whose result is returned. Frame (32 bytes): the mode byte at sp+16, s0 at
// sp+24, ra at sp+28.
//@psx routine sdk_cd::stream_read_start 0x800661DC:0x84
//@psx game 0x800661DC sdk_cd::stream_read_start
//@psx game-resume 0x80066200 sdk_cd::stream_read_start
//@psx game-resume 0x8006620C sdk_cd::stream_read_start
//@psx game-resume 0x80066224 sdk_cd::stream_read_start
//@psx game-resume 0x80066230 sdk_cd::stream_read_start
//@psx game-resume 0x80066240 sdk_cd::stream_read_start
void stream_read_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_READ_START)
    PSX_BLOCK(ctx, 0x800661DC, 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_TRY(sw(ctx, here(), S0, SP, 24));
        CD_TRY(sw(ctx, here(), RA, SP, 28));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        sb(ctx, here(), A0, SP, 16);
        steps(ctx, 4);
        set(ctx, A0, CMD_SET_MODE);
        set(ctx, A1, reg(ctx, SP) + 16);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80066200);
    }
    PSX_RESUME(0x80066200)
    PSX_BLOCK(ctx, 0x80066200, 3) {
        steps(ctx, 3);
        const bool callbacks = (reg(ctx, S0) & STREAM_CALLBACKS) != 0;
        set(ctx, V0, reg(ctx, S0) & STREAM_WHOLE_SECTOR);
        PSX_BRANCH(ctx, !callbacks, 0x80066230, 0x8006620C);
    }
    PSX_RESUME(0x8006620C)
    PSX_BLOCK(ctx, 0x8006620C, 6) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) == 0);
        CD_TRY(store_word(ctx, V0, STREAM_READ_MODE));
        steps(ctx, 3);
        set(ctx, A0, STREAM_HAND_OFF);
        PSX_CALL(ctx, SET_CD_DMA_CALLBACK, 0x80066224);
    }
    PSX_RESUME(0x80066224)
    PSX_BLOCK(ctx, 0x80066224, 3) {
        steps(ctx, 3);
        set(ctx, A0, STREAM_READY_CALLBACK);
        PSX_CALL(ctx, SET_READY_CALLBACK, 0x80066230);
    }
    PSX_RESUME(0x80066230)
    PSX_BLOCK(ctx, 0x80066230, 4) {
        steps(ctx, 4);
        set(ctx, A0, CMD_READ_NO_RETRY);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ISSUE, 0x80066240);
    }
    PSX_RESUME(0x80066240)
    PSX_BLOCK(ctx, 0x80066240, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 28));
        CD_TRY(lw(ctx, here(), S0, SP, 24));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The stream's ready callback: a0, a1 passed on to the stream's data-ready routine.
//@psx routine sdk_cd::stream_ready_callback 0x80066260:0x2C
//@psx game 0x80066260 sdk_cd::stream_ready_callback
//@psx game-resume 0x80066270 sdk_cd::stream_ready_callback
void stream_ready_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_READY_CALLBACK)
    PSX_BLOCK(ctx, 0x80066260, 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), RA, SP, 16));
        steps(ctx, 2);
        PSX_CALL(ctx, STREAM_DATA_READY, 0x80066270);
    }
    PSX_RESUME(0x80066270)
    PSX_BLOCK(ctx, 0x80066270, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
