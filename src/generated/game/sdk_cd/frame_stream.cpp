// The frame stream's consumer (get and release a frame), its slot clearing, its configuration
// words and the word copy used for sectors taken from memory.
#include "cd_library.h"

namespace sdk_cd {

using namespace rk;

// Release: a0 the data slot address handed out. Its index by a reciprocal division of the word
// offset by 504; v0 = 1 when that slot is not taken; else its sector_count slots freed and the
// read slot moved past them, v0 = 0.
//@psx routine sdk_cd::stream_release_frame 0x80066B2C:0xAC
//@psx game 0x80066B2C sdk_cd::stream_release_frame
//@psx game-resume 0x80066B80 sdk_cd::stream_release_frame
//@psx game-resume 0x80066B90 sdk_cd::stream_release_frame
//@psx game-resume 0x80066BB8 sdk_cd::stream_release_frame
//@psx game-resume 0x80066BCC sdk_cd::stream_release_frame
void stream_release_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_RELEASE_FRAME)
    PSX_BLOCK(ctx, 0x80066B2C, 21) {
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        CD_TRY(load_word(ctx, V1, STREAM_SLOTS));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V0) + (reg(ctx, V1) << 5));
        steps(ctx, 2);
        set(ctx, T0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A0) - reg(ctx, V1)) >> 2));
        steps(ctx, 2);
        set(ctx, AT, 0x82082083);
        mult(ctx, T0, AT);
        mfhi(ctx, T1);
        steps(ctx, 3);
        set(ctx, T1, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, T0)) / static_cast<int32_t>(STREAM_DATA_BYTES / 4)));
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, V0) + (reg(ctx, T1) << 5));
        CD_TRY(lh(ctx, here(), T3, T2, 0, true));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T3) != SLOT_TAKEN, 0x80066BCC, 0x80066B80);
    }
    PSX_RESUME(0x80066B80)
    PSX_BLOCK(ctx, 0x80066B80, 4) {
        CD_TRY(lh(ctx, here(), T3, T2, 6, true));
        steps(ctx, 3);
        set(ctx, T4, 0);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T3)) <= 0, 0x80066BB8, 0x80066B90);
    }
    PSX_RESUME(0x80066B90)
    PSX_BLOCK(ctx, 0x80066B90, 10) {
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        steps(ctx, 3);
        set(ctx, T5, reg(ctx, V0) + ((reg(ctx, T1) + reg(ctx, T4)) << 5));
        CD_TRY(sh(ctx, here(), ZERO, T5, 0));
        steps(ctx, 4);
        set(ctx, T4, reg(ctx, T4) + 1);
        set(ctx, AT, static_cast<int32_t>(reg(ctx, T4)) < static_cast<int32_t>(reg(ctx, T3)));
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80066B90, 0x80066BB8);
    }
    PSX_RESUME(0x80066BB8)
    PSX_BLOCK(ctx, 0x80066BB8, 5) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, T1) + reg(ctx, T4));
        CD_TRY(store_word(ctx, V0, STREAM_READ_SLOT));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80066BCC)
    PSX_BLOCK(ctx, 0x80066BCC, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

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

// Next complete frame: a0 receives its data slot address, a1 its header slot address; v0 = 0,
// or 1 when none is ready. A wrap marker sends the read slot to 0 (cleared only when an end
// frame is set). The read slot does not move: the slot is marked taken (4).
//@psx routine sdk_cd::stream_get_frame 0x80066C1C:0xB8
//@psx game 0x80066C1C sdk_cd::stream_get_frame
//@psx game-resume 0x80066C44 sdk_cd::stream_get_frame
//@psx game-resume 0x80066C5C sdk_cd::stream_get_frame
//@psx game-resume 0x80066C60 sdk_cd::stream_get_frame
//@psx game-resume 0x80066C70 sdk_cd::stream_get_frame
//@psx game-resume 0x80066C7C sdk_cd::stream_get_frame
//@psx game-resume 0x80066CC4 sdk_cd::stream_get_frame
void stream_get_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_GET_FRAME)
    PSX_BLOCK(ctx, 0x80066C1C, 10) {
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        CD_TRY(load_word(ctx, V1, STREAM_READ_SLOT));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V0) + (reg(ctx, V1) << 5));
        CD_TRY(lh(ctx, here(), T0, V1, 0, false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T0) != SLOT_WRAP, 0x80066C70, 0x80066C44);
    }
    PSX_RESUME(0x80066C44)
    PSX_BLOCK(ctx, 0x80066C44, 6) {
        CD_TRY(store_word(ctx, ZERO, STREAM_READ_SLOT));
        CD_TRY(load_word(ctx, T1, STREAM_END_FRAME));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80066C60, 0x80066C5C);
    }
    PSX_RESUME(0x80066C5C)
    PSX_BLOCK(ctx, 0x80066C5C, 1) {
        CD_TRY(sh(ctx, here(), ZERO, V1, 0));
        PSX_GOTO(ctx, 0x80066C60);
    }
    PSX_RESUME(0x80066C60)
    PSX_BLOCK(ctx, 0x80066C60, 4) {
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V0));
        CD_TRY(lh(ctx, here(), T0, V1, 0, false));
        PSX_GOTO(ctx, 0x80066C70);
    }
    PSX_RESUME(0x80066C70)
    PSX_BLOCK(ctx, 0x80066C70, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T0) != SLOT_READY, 0x80066CC4, 0x80066C7C);
    }
    PSX_RESUME(0x80066C7C)
    PSX_BLOCK(ctx, 0x80066C7C, 18) {
        li1(ctx, AT, SLOT_TAKEN);
        CD_TRY(sh(ctx, here(), AT, V1, 0));
        CD_TRY(load_word(ctx, V0, STREAM_BUFFER));
        CD_TRY(load_word(ctx, T1, STREAM_SLOTS));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + (reg(ctx, T1) << 5));
        CD_TRY(load_word(ctx, T1, STREAM_READ_SLOT));
        li1(ctx, AT, STREAM_DATA_BYTES);
        mult(ctx, T1, AT);
        mflo(ctx, T1);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, T1));
        CD_TRY(sw(ctx, here(), V0, A0, 0));
        CD_TRY(sw(ctx, here(), V1, A1, 0));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80066CC4)
    PSX_BLOCK(ctx, 0x80066CC4, 2) {
        steps(ctx, 2);
        set(ctx, V0, 1);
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

// DMA start: a0 channel, a1 RAM address, a2 block count, a3 block size; the caller's sp+16 the
// channel-control word, the byte at sp+20 the completion-interrupt flag. A busy channel is polled
// 65,536 times at most (then reported and taken as free); the interrupt enable set or cleared;
// the channel enabled; address and block word written; then, without a time-out, the wait for
// data in the CD controller's FIFO; the control word written and read back (v0). Frame (48
// bytes): s0-s4 at sp+24..40, ra at sp+44.
//@psx routine sdk_cd::stream_dma_start 0x80067644:0x1A8
//@psx game 0x80067644 sdk_cd::stream_dma_start
//@psx game-resume 0x80067694 sdk_cd::stream_dma_start
//@psx game-resume 0x800676A8 sdk_cd::stream_dma_start
//@psx game-resume 0x800676B4 sdk_cd::stream_dma_start
//@psx game-resume 0x800676C4 sdk_cd::stream_dma_start
//@psx game-resume 0x800676E8 sdk_cd::stream_dma_start
//@psx game-resume 0x800676F4 sdk_cd::stream_dma_start
//@psx game-resume 0x800676FC sdk_cd::stream_dma_start
//@psx game-resume 0x80067748 sdk_cd::stream_dma_start
//@psx game-resume 0x80067760 sdk_cd::stream_dma_start
void stream_dma_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_DMA_START)
    PSX_BLOCK(ctx, 0x80067644, 20) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 48);
        for (int16_t r = 0; r < 5; ++r)
        CD_TRY(sw(ctx, here(), S0 + r, SP, static_cast<int16_t>(24 + 4 * r)));
        CD_TRY(sw(ctx, here(), RA, SP, 44));
        steps(ctx, 8);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        set(ctx, V1, DMA_CHCR_BASE + 16 * reg(ctx, S0));
        CD_TRY(lw(ctx, here(), V0, V1, 0));
        steps(ctx, 4);
        set(ctx, S4, 0);
        PSX_BRANCH(ctx, (reg(ctx, V0) & CHCR_BUSY) == 0, 0x800676C4, 0x80067694);
    }
    PSX_RESUME(0x80067694)
    PSX_BLOCK(ctx, 0x80067694, 5) {
        CD_TRY(lw(ctx, here(), V0, V1, 0));
        steps(ctx, 4);
        set(ctx, AT, reg(ctx, V0) & CHCR_BUSY);
        set(ctx, S4, reg(ctx, S4) + 1);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x800676C4, 0x800676A8);
    }
    PSX_RESUME(0x800676A8)
    PSX_BLOCK(ctx, 0x800676A8, 3) {
        steps(ctx, 3);
        set(ctx, AT, DMA_START_POLLS);
        PSX_BRANCH(ctx, reg(ctx, S4) != DMA_START_POLLS, 0x80067694, 0x800676B4);
    }
    PSX_RESUME(0x800676B4)
    PSX_BLOCK(ctx, 0x800676B4, 4) {
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, V0));
        set(ctx, A0, DMA_BUSY_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x800676C4);
    }
    PSX_RESUME(0x800676C4)
    PSX_BLOCK(ctx, 0x800676C4, 9) {
        CD_TRY(load_word(ctx, V0, STREAM_DICR_WORD));
        lb(ctx, V1, V0, 2, false);
        lb(ctx, T0, SP, 68, false);
        steps(ctx, 5);
        set(ctx, AT, 1);
        set(ctx, T1, 1u << (reg(ctx, S0) & 31));
        PSX_BRANCH(ctx, reg(ctx, T0) != 1, 0x800676F4, 0x800676E8);
    }
    PSX_RESUME(0x800676E8)
    PSX_BLOCK(ctx, 0x800676E8, 3) {
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, V1) | reg(ctx, T1));
        PSX_GOTO(ctx, 0x800676FC);
    }
    PSX_RESUME(0x800676F4)
    PSX_BLOCK(ctx, 0x800676F4, 2) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) & ~reg(ctx, T1));
        PSX_GOTO(ctx, 0x800676FC);
    }
    PSX_RESUME(0x800676FC)
    PSX_BLOCK(ctx, 0x800676FC, 19) {
        sb(ctx, here(), V1, V0, 2);
        CD_TRY(lw(ctx, here(), V1, V0, 0));
        CD_TRY(sw(ctx, here(), V1, SP, 16));
        CD_TRY(load_word(ctx, V0, STREAM_DPCR_WORD));
        CD_TRY(lw(ctx, here(), V1, V0, 0));
        steps(ctx, 5);
        set(ctx, V1, reg(ctx, V1) | 1u << ((4 * reg(ctx, S0) + 3) & 31));
        CD_TRY(sw(ctx, here(), V1, V0, 0));
        steps(ctx, 3);
        set(ctx, T0, DMA_REGISTER_BASE + 16 * reg(ctx, S0));
        CD_TRY(sw(ctx, here(), S1, T0, 0));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, S2) << 16 | reg(ctx, S3));
        CD_TRY(sw(ctx, here(), V1, T0, 4));
        PSX_GOTO(ctx, 0x80067748);
    }
    PSX_RESUME(0x80067748)
    PSX_BLOCK(ctx, 0x80067748, 6) {
        CD_TRY(load_word(ctx, V0, STREAM_CD_INDEX_WORD));
        lb(ctx, V0, V0, 0, false);
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & REG0_DATA_WAITING);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80067748, 0x80067760);
    }
    PSX_RESUME(0x80067760)
    PSX_BLOCK(ctx, 0x80067760, 11) {
        CD_TRY(lw(ctx, here(), V1, SP, 64));
        CD_TRY(sw(ctx, here(), V1, T0, 8));
        CD_TRY(lw(ctx, here(), V0, T0, 8));
        CD_TRY(lw(ctx, here(), RA, SP, 44));
        for (int16_t r = 4; r >= 0; --r)
        CD_TRY(lw(ctx, here(), S0 + r, SP, static_cast<int16_t>(24 + 4 * r)));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
