// The shell's SPU layer: set-up, voice clear, voice volume, key-on wait, sample upload by DMA
// channel 4 and the sound stop.
#include "music_kit.h"

#include <utility>

using namespace music;

namespace {

constexpr int16_t DPCR = 0x10F0, D4_MADR = 0x10C0, D4_BCR = 0x10C4, D4_CHCR = 0x10C8, SPU_DELAY = 0x1014;
constexpr int16_t MAIN_VOL_L = 0x1D80, MAIN_VOL_R = 0x1D82, KOFF_LO = 0x1D8C, KOFF_HI = 0x1D8E,
                  PMON_LO = 0x1D90, PMON_HI = 0x1D92, NOISE_LO = 0x1D94, NOISE_HI = 0x1D96,
                  REVERB_LO = 0x1D98, REVERB_HI = 0x1D9A, TRANSFER_ADDR = 0x1DA6, TRANSFER_CTRL = 0x1DAC,
                  CD_VOL_L = 0x1DB0, CD_VOL_R = 0x1DB2, EXT_VOL_L = 0x1DB4, EXT_VOL_R = 0x1DB6;
constexpr uint32_t DMA4_ENABLE = 0x000B0000, MAIN_VOLUME = 0x3800, ALL_KEYS = 0xFFFF;
constexpr uint32_t SPU_ON_MUTED = 0x8000, TRANSFER_NORMAL = 4;
constexpr uint32_t ADSR_LOW_CLEARED = 0x000F, KEY_ON_DELAY = 0x7FD, SPUSTAT_BUSY = 0x7FF;
constexpr uint32_t SAMPLE_BASE = 0x202, TRANSFER_MODE = 0x30, DMA_WRITE = 0x20, SPU_DELAY_KEEP = 0xF0FFFFFF;
constexpr uint32_t BLOCK_WORDS = 0x10, CHCR_TO_DEVICE = 0x01000201, CHCR_BUSY = 0x01000000;
constexpr uint32_t VOICE_COUNT = 24, STOP_FRAME = 24;

} // namespace

// SPU set-up: DMA channel 4 on, SPU off and all keys off, every extra input and effect off,
// then the SPU on with its output muted. Uses v0, v1, a0.
//@psx routine ZozoDIRA_func_1FC0CE9C
//@psx bios 0x1FC0CE9C ZozoDIRA_func_1FC0CE9C
void ZozoDIRA_func_1FC0CE9C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CE9C)
    PSX_BLOCK(ctx, 0x8003299C, 30) {
        set(ctx, V1, IO_PAGE);
        if (!lw(ctx, here(), V0, V1, DPCR))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, V0) | DMA4_ENABLE);
        if (!sw(ctx, here(), V0, V1, DPCR))
            PSX_LEAVE();
        set(ctx, A0, MAIN_VOLUME);
        set(ctx, V0, ALL_KEYS);
        for (auto [r, offset] : {std::pair{A0, MAIN_VOL_L}, {A0, MAIN_VOL_R}, {ZERO, SPUCNT}, {ZERO, KON_LO},
                                 {ZERO, KON_HI}, {V0, KOFF_LO}, {V0, KOFF_HI}}) {
            if (!sh(ctx, here(), r, V1, offset))
                PSX_LEAVE();
        }
        set(ctx, A0, TRANSFER_NORMAL);
        if (!sh(ctx, here(), A0, V1, TRANSFER_CTRL))
            PSX_LEAVE();
        for (int16_t offset : {CD_VOL_L, CD_VOL_R, PMON_LO, PMON_HI, NOISE_LO, NOISE_HI, REVERB_LO, REVERB_HI,
                               EXT_VOL_L, EXT_VOL_R}) {
            if (!sh(ctx, here(), ZERO, V1, offset))
                PSX_LEAVE();
        }
        set(ctx, V0, SPU_ON_MUTED);
        if (!sh(ctx, here(), V0, V1, SPUCNT))
            PSX_LEAVE();
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Voice clear of voice a0: ADSR low 0x000F, ADSR high written last. v0 = 15, a0 = the base.
//@psx routine ZozoDIRA_func_1FC0CF14
//@psx bios 0x1FC0CF14 ZozoDIRA_func_1FC0CF14
void ZozoDIRA_func_1FC0CF14(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CF14)
    PSX_BLOCK(ctx, 0x80032A14, 15) {
        set(ctx, A0, VOICES + (reg(ctx, A0) << 4));
        set(ctx, V0, ADSR_LOW_CLEARED);
        for (auto [r, offset] : {std::pair{ZERO, 0}, {ZERO, 2}, {ZERO, 4}, {ZERO, 6}, {V0, 8}, {ZERO, 0xC},
                                 {ZERO, 0xE}, {ZERO, 0xA}}) {
            if (!sh(ctx, here(), r, A0, static_cast<int16_t>(offset)))
                PSX_LEAVE();
        }
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Voice volume: bits 16-31 of master x a1 to the left register, of master x a2 to the right.
//@psx routine ZozoDIRA_func_1FC0CF50
//@psx bios 0x1FC0CF50 ZozoDIRA_func_1FC0CF50
void ZozoDIRA_func_1FC0CF50(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CF50)
    PSX_BLOCK(ctx, 0x80032A50, 16) {
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, here(), V1, V1, MASTER_VOLUME))
            PSX_LEAVE();
        set(ctx, A0, VOICES + (reg(ctx, A0) << 4));
        mult(ctx, V1, A1);
        mflo(ctx, A1);
        set(ctx, A1, reg(ctx, A1) >> 16);
        if (!sh(ctx, here(), A1, A0, 0))
            PSX_LEAVE();
        mult(ctx, V1, A2);
        mflo(ctx, A2);
        set(ctx, A2, reg(ctx, A2) >> 16);
        if (!sh(ctx, here(), A2, A0, 2))
            PSX_LEAVE();
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Key-on wait: 2,045 counts, then again until SPUSTAT & 0x7FF reads zero. a0-a3 kept.
//@psx routine ZozoDIRA_func_1FC0CF90
//@psx bios 0x1FC0CF90 ZozoDIRA_func_1FC0CF90
//@psx cont ZozoDIRA_func_1FC0CF90 0x1FC0CF90 0xBFC0CF98
//@psx cont ZozoDIRA_func_1FC0CF90 0x1FC0CF90 0xBFC0CFA4
//@psx cont ZozoDIRA_func_1FC0CF90 0x1FC0CF90 0xBFC0CFB8
void ZozoDIRA_func_1FC0CF90(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0CF90)
    PSX_BLOCK(ctx, 0x80032A90, 2) {
        rest(ctx);
        set(ctx, V0, KEY_ON_DELAY);
        set(ctx, V1, IO_PAGE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0CF98)
    PSX_BLOCK(ctx, 0x80032A98, 3) {
        rest(ctx);
        set(ctx, V0, reg(ctx, V0) - 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0CF98, 0xBFC0CFA4);
    }
    PSX_RESUME(0xBFC0CFA4)
    PSX_BLOCK(ctx, 0x80032AA4, 5) {
        if (!lh(ctx, here(), V0, V1, SPUSTAT, false))
            PSX_LEAVE();
        rest(ctx);
        const bool busy = (reg(ctx, V0) & SPUSTAT_BUSY) != 0;
        set(ctx, V0, KEY_ON_DELAY);
        PSX_BRANCH(ctx, busy, 0xBFC0CF98, 0xBFC0CFB8);
    }
    PSX_RESUME(0xBFC0CFB8)
    PSX_BLOCK(ctx, 0x80032AB8, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sample upload of a1 bytes from a0 to sound RAM 0x1010, in 64-byte blocks.
//@psx routine ZozoDIRA_func_1FC0D588
//@psx bios 0x1FC0D588 ZozoDIRA_func_1FC0D588
//@psx cont ZozoDIRA_func_1FC0D588 0x1FC0D588 0xBFC0D5C4
//@psx cont ZozoDIRA_func_1FC0D588 0x1FC0D588 0xBFC0D5D8
//@psx cont ZozoDIRA_func_1FC0D588 0x1FC0D588 0xBFC0D608
//@psx cont ZozoDIRA_func_1FC0D588 0x1FC0D588 0xBFC0D61C
void ZozoDIRA_func_1FC0D588(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D588)
    PSX_BLOCK(ctx, 0x80033088, 15) {                    // blocks in a2; transfer address; DMA write mode
        set(ctx, A2, (reg(ctx, A1) >> 6) + ((reg(ctx, A1) & 63) != 0 ? 1 : 0));
        set(ctx, V1, IO_PAGE);
        set(ctx, V0, SAMPLE_BASE);
        if (!sh(ctx, here(), V0, V1, TRANSFER_ADDR) || !lh(ctx, here(), V0, V1, SPUCNT, false))
            PSX_LEAVE();
        set(ctx, V0, (reg(ctx, V0) & ~TRANSFER_MODE) | DMA_WRITE);
        if (!sh(ctx, here(), V0, V1, SPUCNT))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D5C4)                              // until SPUCNT shows the mode
    PSX_BLOCK(ctx, 0x800330C4, 5) {
        if (!lh(ctx, here(), V0, V1, SPUCNT, false))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, (reg(ctx, V0) & TRANSFER_MODE) != DMA_WRITE, 0xBFC0D5C4, 0xBFC0D5D8);
    }
    PSX_RESUME(0xBFC0D5D8)
    PSX_BLOCK(ctx, 0x800330D8, 12) {
        if (!lw(ctx, here(), V0, V1, SPU_DELAY))
            PSX_LEAVE();
        set(ctx, V0, reg(ctx, V0) & SPU_DELAY_KEEP);
        if (!sw(ctx, here(), V0, V1, SPU_DELAY) || !sw(ctx, here(), A0, V1, D4_MADR))
            PSX_LEAVE();
        set(ctx, V0, (reg(ctx, A2) << 16) | BLOCK_WORDS);
        if (!sw(ctx, here(), V0, V1, D4_BCR))
            PSX_LEAVE();
        set(ctx, V0, CHCR_TO_DEVICE);
        if (!sw(ctx, here(), V0, V1, D4_CHCR))
            PSX_LEAVE();
        rest(ctx);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D608)                              // until the channel is idle
    PSX_BLOCK(ctx, 0x80033108, 5) {
        if (!lw(ctx, here(), V0, V1, D4_CHCR))
            PSX_LEAVE();
        rest(ctx);
        PSX_BRANCH(ctx, (reg(ctx, V0) & CHCR_BUSY) != 0, 0xBFC0D608, 0xBFC0D61C);
    }
    PSX_RESUME(0xBFC0D61C)
    PSX_BLOCK(ctx, 0x8003311C, 2) {
        rest(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Sound stop: set-up, then every voice cleared (a1 = 24, v1 = voice).
//@psx routine ZozoDIRA_func_1FC0D88C
//@psx bios 0x1FC0D88C ZozoDIRA_func_1FC0D88C
//@psx cont ZozoDIRA_func_1FC0D88C 0x1FC0D88C 0xBFC0D89C
//@psx cont ZozoDIRA_func_1FC0D88C 0x1FC0D88C 0xBFC0D8A4
//@psx cont ZozoDIRA_func_1FC0D88C 0x1FC0D88C 0xBFC0D8AC
//@psx cont ZozoDIRA_func_1FC0D88C 0x1FC0D88C 0xBFC0D8B4
void ZozoDIRA_func_1FC0D88C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0D88C)
    PSX_BLOCK(ctx, 0x8003338C, 4) {
        set(ctx, SP, reg(ctx, SP) - STOP_FRAME);
        if (!sw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        rest(ctx);
        PSX_CALL(ctx, SPU_SETUP, 0x8003339C);
    }
    PSX_RESUME(0xBFC0D89C)
    PSX_BLOCK(ctx, 0x8003339C, 2) {
        rest(ctx);
        set(ctx, V1, 0);
        set(ctx, A1, VOICE_COUNT);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0D8A4)
    PSX_BLOCK(ctx, 0x800333A4, 2) {
        rest(ctx);
        set(ctx, A0, reg(ctx, V1));
        PSX_CALL(ctx, VOICE_CLEAR, 0x800333AC);
    }
    PSX_RESUME(0xBFC0D8AC)
    PSX_BLOCK(ctx, 0x800333AC, 2) {
        rest(ctx);
        set(ctx, V1, reg(ctx, V1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A1), 0xBFC0D8A4, 0xBFC0D8B4);
    }
    PSX_RESUME(0xBFC0D8B4)
    PSX_BLOCK(ctx, 0x800333B4, 4) {
        if (!lw(ctx, here(), RA, SP, 16))
            PSX_LEAVE();
        rest(ctx);
        set(ctx, SP, reg(ctx, SP) + STOP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
