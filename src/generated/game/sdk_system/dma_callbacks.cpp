// The DMA part of the interrupt-service manager: its start-up, the line-3 dispatcher that
// acknowledges each flagged channel just before its callback, and the channel setter.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

constexpr uint32_t DICR_LOW_BITS = 0x00FFFFFF;
constexpr uint32_t DICR_MASTER_ENABLE = 0x00800000;
constexpr uint32_t DICR_BUS_ERROR = 0x8000;
constexpr uint32_t DICR_MASTER_ONLY = 0x80;

// flags := (DICR >> 24) & 0x7F into s0: lw v0, dicr(gp); nop; lw v0, 0(v0); nop; srl; andi
bool read_flags(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, GP, gp(DICR_PTR)))
        return false;
    steps(ctx, 1);
    if (!lw(ctx, here(), V0, V0, 0))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) >> 24, mask(V0));
    li(ctx, S0, reg(ctx, V0) & 0x7F, mask(V0));
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DMA part start-up: callbacks cleared, DICR := 0, line 3 := the DMA dispatcher; returns the
// channel setter.

//@psx routine sdk_system::start_dma_part 0x80062DCC:0x4C
//@psx game 0x80062DCC sdk_system::start_dma_part
//@psx game-resume 0x80062DE4 sdk_system::start_dma_part
//@psx game-resume 0x80062E00 sdk_system::start_dma_part
void start_dma_part(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_START)
    PSX_BLOCK(ctx, 0x80062DCC, 6) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        lui(ctx, A0, DMA_CALLBACKS);
        li(ctx, A0, DMA_CALLBACKS, mask(A0));
        step(ctx, 0);
        li(ctx, A1, 8);
        PSX_CALL(ctx, CLEAR_WORDS_3, 0x80062DE4);
    }
    PSX_RESUME(0x80062DE4)
    PSX_BLOCK(ctx, 0x80062DE4, 7) {
        if (!lw(ctx, here(), V0, GP, gp(DICR_PTR)))
            PSX_LEAVE();
        li(ctx, A0, 3);
        if (!sw(ctx, here(), ZERO, V0, 0))
            PSX_LEAVE();
        lui(ctx, A1, DMA_DISPATCH);
        li(ctx, A1, DMA_DISPATCH, mask(A1));
        steps(ctx, 2);
        PSX_CALL(ctx, FORWARD_SET_LINE, 0x80062E00);
    }
    PSX_RESUME(0x80062E00)
    PSX_BLOCK(ctx, 0x80062E00, 5) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        lui(ctx, V0, SET_DMA);
        li(ctx, V0, SET_DMA, mask(V0));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// DMA dispatcher (line 3): s0 = flags, s1 = channel, s2 = the channel's callback word.

//@psx routine sdk_system::dispatch_dma 0x80062E18:0x180
//@psx game 0x80062E18 sdk_system::dispatch_dma
//@psx game-resume 0x80062E58 sdk_system::dispatch_dma
//@psx game-resume 0x80062E64 sdk_system::dispatch_dma
//@psx game-resume 0x80062E70 sdk_system::dispatch_dma
//@psx game-resume 0x80062E7C sdk_system::dispatch_dma
//@psx game-resume 0x80062E84 sdk_system::dispatch_dma
//@psx game-resume 0x80062EBC sdk_system::dispatch_dma
//@psx game-resume 0x80062EC4 sdk_system::dispatch_dma
//@psx game-resume 0x80062ED0 sdk_system::dispatch_dma
//@psx game-resume 0x80062EF0 sdk_system::dispatch_dma
//@psx game-resume 0x80062F10 sdk_system::dispatch_dma
//@psx game-resume 0x80062F24 sdk_system::dispatch_dma
//@psx game-resume 0x80062F38 sdk_system::dispatch_dma
//@psx game-resume 0x80062F3C sdk_system::dispatch_dma
//@psx game-resume 0x80062F5C sdk_system::dispatch_dma
//@psx game-resume 0x80062F6C sdk_system::dispatch_dma
void dispatch_dma(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_DISPATCH)
    // 48-byte frame (s0-s5, ra); flags
    PSX_BLOCK(ctx, 0x80062E18, 16) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 48);
        if (!sw(ctx, here(), S0, SP, 16) || !sw(ctx, here(), S1, SP, 20) || !sw(ctx, here(), S2, SP, 24) ||
            !sw(ctx, here(), S3, SP, 28) || !sw(ctx, here(), S4, SP, 32) || !sw(ctx, here(), S5, SP, 36) ||
            !sw(ctx, here(), RA, SP, 40) || !read_flags(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0x80062EF0, 0x80062E58);
    }
    // one pass: channel 0
    PSX_RESUME(0x80062E58)
    PSX_BLOCK(ctx, 0x80062E58, 3) {
        li(ctx, S1, 0);
        lui(ctx, S2, DMA_CALLBACKS);
        li(ctx, S2, DMA_CALLBACKS, mask(S2));
        PSX_GOTO(ctx, 0x80062E64);
    }
    PSX_RESUME(0x80062E64)
    PSX_BLOCK(ctx, 0x80062E64, 3) {
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S1)) < 7 ? 1 : 0, mask(S1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062ED0, 0x80062E70);
    }
    PSX_RESUME(0x80062E70)
    PSX_BLOCK(ctx, 0x80062E70, 3) {
        li(ctx, V0, reg(ctx, S0) >> (reg(ctx, S1) & 31), mask(S0, S1));
        const bool rest = reg(ctx, V0) != 0;
        step(ctx, mask(V0));
        li(ctx, V0, reg(ctx, V0) & 1, mask(V0));
        PSX_BRANCH(ctx, !rest, 0x80062ED0, 0x80062E7C);
    }
    PSX_RESUME(0x80062E7C)
    PSX_BLOCK(ctx, 0x80062E7C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062EC4, 0x80062E84);
    }
    // DICR := DICR & ((1 << (channel + 24)) | 0x00FFFFFF); then the callback word
    PSX_RESUME(0x80062E84)
    PSX_BLOCK(ctx, 0x80062E84, 14) {
        if (!lw(ctx, here(), A0, GP, gp(DICR_PTR)))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, S1) + 24, mask(S1));
        if (!lw(ctx, here(), V0, A0, 0))
            PSX_LEAVE();
        li(ctx, A1, 1);
        li(ctx, A1, 1u << (reg(ctx, V1) & 31), mask(A1, V1));
        lui(ctx, V1, DICR_LOW_BITS);
        li(ctx, V1, DICR_LOW_BITS, mask(V1));
        li(ctx, A1, reg(ctx, A1) | reg(ctx, V1), mask(A1, V1));
        li(ctx, V0, reg(ctx, V0) & reg(ctx, A1), mask(V0, A1));
        if (!sw(ctx, here(), V0, A0, 0) || !lw(ctx, here(), V0, S2, 0))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062EC4, 0x80062EBC);
    }
    PSX_RESUME(0x80062EBC)
    PSX_BLOCK(ctx, 0x80062EBC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80062EC4);
    }
    PSX_RESUME(0x80062EC4)
    PSX_BLOCK(ctx, 0x80062EC4, 3) {
        li(ctx, S1, reg(ctx, S1) + 1, mask(S1));
        steps(ctx, 1);
        li(ctx, S2, reg(ctx, S2) + 4, mask(S2));
        PSX_GOTO(ctx, 0x80062E64);
    }
    // flags again
    PSX_RESUME(0x80062ED0)
    PSX_BLOCK(ctx, 0x80062ED0, 8) {
        if (!read_flags(ctx))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80062E58, 0x80062EF0);
    }
    // error test: top byte exactly 0x80 ...
    PSX_RESUME(0x80062EF0)
    PSX_BLOCK(ctx, 0x80062EF0, 8) {
        if (!lw(ctx, here(), V1, GP, gp(DICR_PTR)))
            PSX_LEAVE();
        steps(ctx, 1);
        if (!lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) >> 24, mask(V0));
        li(ctx, A0, DICR_MASTER_ONLY);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A0), 0x80062F24, 0x80062F10);
    }
    // ... or, read once more, the bus-error bit
    PSX_RESUME(0x80062F10)
    PSX_BLOCK(ctx, 0x80062F10, 5) {
        if (!lw(ctx, here(), V0, V1, 0))
            PSX_LEAVE();
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & DICR_BUS_ERROR, mask(V0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80062F6C, 0x80062F24);
    }
    // report the register (A0 0x3F)
    PSX_RESUME(0x80062F24)
    PSX_BLOCK(ctx, 0x80062F24, 5) {
        if (!lw(ctx, here(), V0, GP, gp(DICR_PTR)))
            PSX_LEAVE();
        lui(ctx, A0, MSG_DMA_ERROR);
        if (!lw(ctx, here(), A1, V0, 0))
            PSX_LEAVE();
        step(ctx, 0);
        li(ctx, A0, MSG_DMA_ERROR, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x80062F38);
    }
    PSX_RESUME(0x80062F38)
    PSX_BLOCK(ctx, 0x80062F38, 1) {
        li(ctx, S0, 0);
        PSX_GOTO(ctx, 0x80062F3C);
    }
    // channel s0 and the first word of its register block
    PSX_RESUME(0x80062F3C)
    PSX_BLOCK(ctx, 0x80062F3C, 8) {
        if (!lw(ctx, here(), V0, GP, gp(DMA_CHANNELS_PTR)))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, S0) << 4, mask(S0));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        if (!lw(ctx, here(), A2, V0, 0))
            PSX_LEAVE();
        lui(ctx, A0, MSG_DMA_CHANNEL);
        li(ctx, A1, reg(ctx, S0), mask(S0));
        step(ctx, 0);
        li(ctx, A0, MSG_DMA_CHANNEL, mask(A0));
        PSX_CALL(ctx, CALL_PRINT, 0x80062F5C);
    }
    PSX_RESUME(0x80062F5C)
    PSX_BLOCK(ctx, 0x80062F5C, 4) {
        li(ctx, S0, reg(ctx, S0) + 1, mask(S0));
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S0)) < 7 ? 1 : 0, mask(S0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80062F3C, 0x80062F6C);
    }
    PSX_RESUME(0x80062F6C)
    PSX_BLOCK(ctx, 0x80062F6C, 9) {
        if (!lw(ctx, here(), RA, SP, 40) || !lw(ctx, here(), S5, SP, 36) || !lw(ctx, here(), S4, SP, 32) ||
            !lw(ctx, here(), S3, SP, 28) || !lw(ctx, here(), S2, SP, 24) || !lw(ctx, here(), S1, SP, 20) ||
            !lw(ctx, here(), S0, SP, 16))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// ---------------------------------------------------------------------------------------------
// Channel setter (a0 channel, a1 routine or 0): returns the old routine; the DICR write keeps
// bits 0-23, sets or clears the channel's enable, sets the master enable, acknowledges nothing.

//@psx routine sdk_system::set_dma_callback 0x80062F98:0xAC
//@psx game 0x80062F98 sdk_system::set_dma_callback
//@psx game-resume 0x80062FB4 sdk_system::set_dma_callback
//@psx game-resume 0x80062FBC sdk_system::set_dma_callback
//@psx game-resume 0x80062FF4 sdk_system::set_dma_callback
//@psx game-resume 0x8006302C sdk_system::set_dma_callback
void set_dma_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_DMA)
    PSX_BLOCK(ctx, 0x80062F98, 7) {
        li(ctx, V1, reg(ctx, A0) << 2, mask(A0));
        lui(ctx, AT, DMA_CALLBACKS);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1), mask(AT, V1));
        if (!lw(ctx, here(), V0, AT, lo(DMA_CALLBACKS)))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x8006302C, 0x80062FB4);
    }
    PSX_RESUME(0x80062FB4)
    PSX_BLOCK(ctx, 0x80062FB4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80062FF4, 0x80062FBC);
    }
    // install: enable on, master on
    PSX_RESUME(0x80062FBC)
    PSX_BLOCK(ctx, 0x80062FBC, 14) {
        if (!sw(ctx, here(), A1, AT, lo(DMA_CALLBACKS)) || !lw(ctx, here(), A2, GP, gp(DICR_PTR)))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, A0) + 16, mask(A0));
        if (!lw(ctx, here(), A3, A2, 0))
            PSX_LEAVE();
        li(ctx, T0, 1);
        li(ctx, T0, 1u << (reg(ctx, V1) & 31), mask(T0, V1));
        lui(ctx, V1, DICR_LOW_BITS);
        li(ctx, V1, DICR_LOW_BITS, mask(V1));
        li(ctx, A3, reg(ctx, A3) & reg(ctx, V1), mask(A3, V1));
        li(ctx, A3, reg(ctx, A3) | reg(ctx, T0), mask(A3, T0));
        lui(ctx, V1, DICR_MASTER_ENABLE);
        li(ctx, A3, reg(ctx, A3) | reg(ctx, V1), mask(A3, V1));
        steps(ctx, 1);
        if (!sw(ctx, here(), A3, A2, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006302C);
    }
    // removal: enable off, master left on
    PSX_RESUME(0x80062FF4)
    PSX_BLOCK(ctx, 0x80062FF4, 14) {
        if (!sw(ctx, here(), ZERO, AT, lo(DMA_CALLBACKS)) || !lw(ctx, here(), A2, GP, gp(DICR_PTR)))
            PSX_LEAVE();
        li(ctx, V1, reg(ctx, A0) + 16, mask(A0));
        if (!lw(ctx, here(), A3, A2, 0))
            PSX_LEAVE();
        li(ctx, T0, 1);
        li(ctx, T0, 1u << (reg(ctx, V1) & 31), mask(T0, V1));
        lui(ctx, V1, DICR_LOW_BITS);
        li(ctx, V1, DICR_LOW_BITS, mask(V1));
        li(ctx, A3, reg(ctx, A3) & reg(ctx, V1), mask(A3, V1));
        lui(ctx, V1, DICR_MASTER_ENABLE);
        li(ctx, A3, reg(ctx, A3) | reg(ctx, V1), mask(A3, V1));
        li(ctx, T0, ~reg(ctx, T0), mask(T0));
        li(ctx, A3, reg(ctx, A3) & reg(ctx, T0), mask(A3, T0));
        if (!sw(ctx, here(), A3, A2, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8006302C);
    }
    PSX_RESUME(0x8006302C)
    PSX_BLOCK(ctx, 0x8006302C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
