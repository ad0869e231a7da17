// The movie library's MDEC control: reset and table upload, decode start through DMA channel 0,
// pixel transfer through DMA channel 1, the bounded waits with their quick-reset recovery, the
// state queries, the DMA completion callback installers and the three hook-word swaps. Every
// register is reached through its address word.
#include "movie_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

// A register store through its address word: lui v1; lw v1, word; sw rt, 0(v1): 3.
inline bool mdec_store(CPUState* ctx, uint32_t rt, uint32_t word)
{
    return load_word(ctx, V1, word) && sw(ctx, here(), rt, V1, 0);
}

// addiu sp, -24; sw ra, 16(sp): 2.
inline bool open_frame24(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 24);
    return sw(ctx, here(), RA, SP, 16);
}

// lw ra, 16(sp); nop; jr ra; addiu sp, 24: 4.
inline bool close_frame24(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 16))
        return false;
    steps(ctx, 3);
    set(ctx, SP, reg(ctx, SP) + 24);
    return true;
}

// addiu sp, -32; sw s0, 16; sw s1, 20; sw ra, 24: 4.
inline bool open_frame32(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 32);
    return sw(ctx, here(), S0, SP, 16) && sw(ctx, here(), S1, SP, 20) && sw(ctx, here(), RA, SP, 24);
}

// lw ra; lw s1; lw s0; jr ra; addiu sp: 5.
inline bool close_frame32(CPUState* ctx)
{
    if (!lw(ctx, here(), RA, SP, 24) || !lw(ctx, here(), S1, SP, 20) || !lw(ctx, here(), S0, SP, 16))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 32);
    return true;
}

// The quick reset: MDEC reset, both channels stopped, channel 1's control read once (unused),
// DMA requests enabled: 17.
inline bool quick_reset(CPUState* ctx)
{
    lui(ctx, V0, MDEC_CTRL_RESET);
    if (!mdec_store(ctx, V0, MDEC_CONTROL_WORD) || !mdec_store(ctx, ZERO, DMA0_CHCR_WORD) ||
        !mdec_store(ctx, ZERO, DMA1_CHCR_WORD))
        return false;
    if (!load_word(ctx, V0, DMA1_CHCR_WORD) || !lw(ctx, here(), V0, V0, 0))
        return false;
    lui(ctx, V0, MDEC_CTRL_REQUESTS);
    return mdec_store(ctx, V0, MDEC_CONTROL_WORD);
}

// DPCR |= 0x88: lui v1; lw v1, word; lw v0, 0(v1); ori; sw: 5.
inline bool enable_channels(CPUState* ctx)
{
    if (!load_word(ctx, V1, MDEC_DPCR_WORD) || !lw(ctx, here(), V0, V1, 0))
        return false;
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) | DPCR_MDEC_CHANNELS);
    return sw(ctx, here(), V0, V1, 0);
}

// v0 = register & mask: lui v0; lw v0, word; lw v0, 0(v0); lui v1; and; b; nop: 7.
inline bool busy(CPUState* ctx, uint32_t word, uint32_t mask_bits)
{
    if (!load_word(ctx, V0, word) || !lw(ctx, here(), V0, V0, 0))
        return false;
    lui(ctx, V1, mask_bits);
    steps(ctx, 3);
    set(ctx, V0, reg(ctx, V0) & mask_bits);
    return true;
}

// One word copied from src to dst, both advanced, a2 counted down:
// lw t0; addiu src; sw t0; addiu a2; bnez; addiu dst (delay slot): 6.
inline bool copy_word_step(CPUState* ctx, uint32_t dst, uint32_t src)
{
    if (!lw(ctx, here(), T0, src, 0))
        return false;
    steps(ctx, 1);
    set(ctx, src, reg(ctx, src) + 4);
    if (!sw(ctx, here(), T0, dst, 0))
        return false;
    steps(ctx, 3);
    set(ctx, A2, reg(ctx, A2) - 1);
    set(ctx, dst, reg(ctx, dst) + 4);
    return true;
}

} // namespace

// a0 mode: mode 0 first calls the service entry +0x0C with 0; then the reset with the mode.
// Frame (24 bytes): s0 mode at sp+16, ra at sp+20.
//@psx routine sdk_cd::mdec_start 0x80071A4C:0x34
//@psx game 0x80071A4C sdk_cd::mdec_start
//@psx game-resume 0x80071A60 sdk_cd::mdec_start
//@psx game-resume 0x80071A68 sdk_cd::mdec_start
//@psx game-resume 0x80071A70 sdk_cd::mdec_start
void mdec_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_START)
    PSX_BLOCK(ctx, 0x80071A4C, 5) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), S0, SP, 16));
        CD_TRY(sw(ctx, here(), RA, SP, 20));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80071A68, 0x80071A60);
    }
    PSX_RESUME(0x80071A60)
    PSX_BLOCK(ctx, 0x80071A60, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, INTERRUPT_SERVICE_PREPARE, 0x80071A68);
    }
    PSX_RESUME(0x80071A68)
    PSX_BLOCK(ctx, 0x80071A68, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, MDEC_RESET, 0x80071A70);
    }
    PSX_RESUME(0x80071A70)
    PSX_BLOCK(ctx, 0x80071A70, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 20));
        CD_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 table set: the library's luminance, chrominance and scale tables copied into it; v0 = a0.
//@psx routine sdk_cd::mdec_read_tables 0x80071A80:0x8C
//@psx game 0x80071A80 sdk_cd::mdec_read_tables
//@psx game-resume 0x80071A90 sdk_cd::mdec_read_tables
//@psx game-resume 0x80071AA8 sdk_cd::mdec_read_tables
//@psx game-resume 0x80071AB8 sdk_cd::mdec_read_tables
//@psx game-resume 0x80071AD0 sdk_cd::mdec_read_tables
//@psx game-resume 0x80071AE0 sdk_cd::mdec_read_tables
//@psx game-resume 0x80071AF8 sdk_cd::mdec_read_tables
void mdec_read_tables(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_READ_TABLES)
    PSX_BLOCK(ctx, 0x80071A80, 4) {
        steps(ctx, 4);
        set(ctx, V1, reg(ctx, A0));
        set(ctx, A1, MDEC_LUMA);
        set(ctx, A2, 16);
        PSX_GOTO(ctx, 0x80071A90);
    }
    PSX_RESUME(0x80071A90)
    PSX_BLOCK(ctx, 0x80071A90, 6) {
        CD_TRY(copy_word_step(ctx, V1, A1));
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80071A90, 0x80071AA8);
    }
    PSX_RESUME(0x80071AA8)
    PSX_BLOCK(ctx, 0x80071AA8, 4) {
        steps(ctx, 4);
        set(ctx, A1, MDEC_CHROMA);
        set(ctx, A2, 16);
        set(ctx, V1, reg(ctx, A0) + 64);
        PSX_GOTO(ctx, 0x80071AB8);
    }
    PSX_RESUME(0x80071AB8)
    PSX_BLOCK(ctx, 0x80071AB8, 6) {
        CD_TRY(copy_word_step(ctx, V1, A1));
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80071AB8, 0x80071AD0);
    }
    PSX_RESUME(0x80071AD0)
    PSX_BLOCK(ctx, 0x80071AD0, 4) {
        steps(ctx, 4);
        set(ctx, A1, MDEC_SCALE);
        set(ctx, A2, 32);
        set(ctx, V1, reg(ctx, A0) + 128);
        PSX_GOTO(ctx, 0x80071AE0);
    }
    PSX_RESUME(0x80071AE0)
    PSX_BLOCK(ctx, 0x80071AE0, 6) {
        CD_TRY(copy_word_step(ctx, V1, A1));
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80071AE0, 0x80071AF8);
    }
    PSX_RESUME(0x80071AF8)
    PSX_BLOCK(ctx, 0x80071AF8, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 table set: its quantisation tables copied into the library block (its scale table not
// read), then both library blocks sent; v0 = a0. Frame (24 bytes): s0 at sp+16, ra at sp+20.
//@psx routine sdk_cd::mdec_write_tables 0x80071B0C:0x98
//@psx game 0x80071B0C sdk_cd::mdec_write_tables
//@psx game-resume 0x80071B2C sdk_cd::mdec_write_tables
//@psx game-resume 0x80071B44 sdk_cd::mdec_write_tables
//@psx game-resume 0x80071B54 sdk_cd::mdec_write_tables
//@psx game-resume 0x80071B6C sdk_cd::mdec_write_tables
//@psx game-resume 0x80071B7C sdk_cd::mdec_write_tables
//@psx game-resume 0x80071B8C sdk_cd::mdec_write_tables
void mdec_write_tables(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_WRITE_TABLES)
    PSX_BLOCK(ctx, 0x80071B0C, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), S0, SP, 16));
        CD_TRY(sw(ctx, here(), RA, SP, 20));
        steps(ctx, 5);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V1, MDEC_LUMA);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A2, 16);
        PSX_GOTO(ctx, 0x80071B2C);
    }
    PSX_RESUME(0x80071B2C)
    PSX_BLOCK(ctx, 0x80071B2C, 6) {
        CD_TRY(copy_word_step(ctx, V1, A1));
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80071B2C, 0x80071B44);
    }
    PSX_RESUME(0x80071B44)
    PSX_BLOCK(ctx, 0x80071B44, 4) {
        steps(ctx, 4);
        set(ctx, V1, MDEC_CHROMA);
        set(ctx, A1, reg(ctx, S0) + 64);
        set(ctx, A2, 16);
        PSX_GOTO(ctx, 0x80071B54);
    }
    PSX_RESUME(0x80071B54)
    PSX_BLOCK(ctx, 0x80071B54, 6) {
        CD_TRY(copy_word_step(ctx, V1, A1));
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80071B54, 0x80071B6C);
    }
    PSX_RESUME(0x80071B6C)
    PSX_BLOCK(ctx, 0x80071B6C, 4) {
        steps(ctx, 4);
        set(ctx, A0, MDEC_QUANT_BLOCK);
        set(ctx, A1, MDEC_TABLE_WORDS);
        PSX_CALL(ctx, MDEC_SEND, 0x80071B7C);
    }
    PSX_RESUME(0x80071B7C)
    PSX_BLOCK(ctx, 0x80071B7C, 4) {
        steps(ctx, 4);
        set(ctx, A0, MDEC_SCALE_BLOCK);
        set(ctx, A1, MDEC_TABLE_WORDS);
        PSX_CALL(ctx, MDEC_SEND, 0x80071B8C);
    }
    PSX_RESUME(0x80071B8C)
    PSX_BLOCK(ctx, 0x80071B8C, 5) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        CD_TRY(lw(ctx, here(), RA, SP, 20));
        CD_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the u16 at a0.
//@psx routine sdk_cd::mdec_frame_words 0x80071BA4:0xC
//@psx game 0x80071BA4 sdk_cd::mdec_frame_words
void mdec_frame_words(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_FRAME_WORDS)
    PSX_BLOCK(ctx, 0x80071BA4, 3) {
        CD_TRY(lh(ctx, here(), V0, A0, 0, false));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 run-length buffer, a1 mode bits: bit 0 clears bit 27 of the command word (else sets it),
// bit 1 sets bit 25 (else clears it), in place; then the buffer is sent with the command's low
// half as its parameter count. Frame (24 bytes): s0 at sp+16, ra at sp+20.
//@psx routine sdk_cd::mdec_decode 0x80071BB0:0x7C
//@psx game 0x80071BB0 sdk_cd::mdec_decode
//@psx game-resume 0x80071BD0 sdk_cd::mdec_decode
//@psx game-resume 0x80071BE0 sdk_cd::mdec_decode
//@psx game-resume 0x80071BE4 sdk_cd::mdec_decode
//@psx game-resume 0x80071BF8 sdk_cd::mdec_decode
//@psx game-resume 0x80071C04 sdk_cd::mdec_decode
//@psx game-resume 0x80071C0C sdk_cd::mdec_decode
//@psx game-resume 0x80071C1C sdk_cd::mdec_decode
void mdec_decode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_DECODE)
    PSX_BLOCK(ctx, 0x80071BB0, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CD_TRY(sw(ctx, here(), S0, SP, 16));
        CD_TRY(sw(ctx, here(), RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        CD_TRY(lw(ctx, here(), V0, A0, 0));
        steps(ctx, 3);
        set(ctx, V1, MDEC_DEPTH_BIT);
        PSX_BRANCH(ctx, (reg(ctx, A1) & 1) == 0, 0x80071BE0, 0x80071BD0);
    }
    PSX_RESUME(0x80071BD0)
    PSX_BLOCK(ctx, 0x80071BD0, 4) {
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V0) & ~MDEC_DEPTH_BIT);
        PSX_GOTO(ctx, 0x80071BE4);
    }
    PSX_RESUME(0x80071BE0)
    PSX_BLOCK(ctx, 0x80071BE0, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | MDEC_DEPTH_BIT);
        PSX_GOTO(ctx, 0x80071BE4);
    }
    PSX_RESUME(0x80071BE4)
    PSX_BLOCK(ctx, 0x80071BE4, 5) {
        CD_TRY(sw(ctx, here(), V0, S0, 0));
        CD_TRY(lw(ctx, here(), V0, S0, 0));
        steps(ctx, 3);
        set(ctx, V1, MDEC_BIT15_BIT);
        PSX_BRANCH(ctx, (reg(ctx, A1) & 2) == 0, 0x80071C04, 0x80071BF8);
    }
    PSX_RESUME(0x80071BF8)
    PSX_BLOCK(ctx, 0x80071BF8, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) | MDEC_BIT15_BIT);
        PSX_GOTO(ctx, 0x80071C0C);
    }
    PSX_RESUME(0x80071C04)
    PSX_BLOCK(ctx, 0x80071C04, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) & ~MDEC_BIT15_BIT);
        PSX_GOTO(ctx, 0x80071C0C);
    }
    PSX_RESUME(0x80071C0C)
    PSX_BLOCK(ctx, 0x80071C0C, 4) {
        CD_TRY(sw(ctx, here(), V0, S0, 0));
        CD_TRY(lh(ctx, here(), A1, S0, 0, false));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, MDEC_SEND, 0x80071C1C);
    }
    PSX_RESUME(0x80071C1C)
    PSX_BLOCK(ctx, 0x80071C1C, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 20));
        CD_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 destination, a1 words: the receive with a0, a1 unchanged.
//@psx routine sdk_cd::mdec_output 0x80071C2C:0x20
//@psx game 0x80071C2C sdk_cd::mdec_output
//@psx game-resume 0x80071C3C sdk_cd::mdec_output
void mdec_output(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_OUTPUT)
    PSX_BLOCK(ctx, 0x80071C2C, 4) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 2);
        PSX_CALL(ctx, MDEC_RECEIVE, 0x80071C3C);
    }
    PSX_RESUME(0x80071C3C)
    PSX_BLOCK(ctx, 0x80071C3C, 4) {
        CD_TRY(close_frame24(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = 0: the wait of its side (0 or -1); else status bit 29 read once.
//@psx routine sdk_cd::mdec_input_state 0x80071C4C:0x3C
//@psx game 0x80071C4C sdk_cd::mdec_input_state
//@psx game-resume 0x80071C5C sdk_cd::mdec_input_state
//@psx game-resume 0x80071C64 sdk_cd::mdec_input_state
//@psx game-resume 0x80071C70 sdk_cd::mdec_input_state
//@psx game-resume 0x80071C78 sdk_cd::mdec_input_state
void mdec_input_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_INPUT_STATE)
    PSX_BLOCK(ctx, 0x80071C4C, 4) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80071C70, 0x80071C5C);
    }
    PSX_RESUME(0x80071C5C)
    PSX_BLOCK(ctx, 0x80071C5C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MDEC_STATUS, 0x80071C64);
    }
    PSX_RESUME(0x80071C64)
    PSX_BLOCK(ctx, 0x80071C64, 3) {
        steps(ctx, 3);
        set(ctx, V0, (reg(ctx, V0) >> 29) & 1);
        PSX_GOTO(ctx, 0x80071C78);
    }
    PSX_RESUME(0x80071C70)
    PSX_BLOCK(ctx, 0x80071C70, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MDEC_WAIT_INPUT, 0x80071C78);
    }
    PSX_RESUME(0x80071C78)
    PSX_BLOCK(ctx, 0x80071C78, 4) {
        CD_TRY(close_frame24(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = 0: the wait of its side (0 or -1); else status bit 24 read once.
//@psx routine sdk_cd::mdec_output_state 0x80071C88:0x3C
//@psx game 0x80071C88 sdk_cd::mdec_output_state
//@psx game-resume 0x80071C98 sdk_cd::mdec_output_state
//@psx game-resume 0x80071CA0 sdk_cd::mdec_output_state
//@psx game-resume 0x80071CAC sdk_cd::mdec_output_state
//@psx game-resume 0x80071CB4 sdk_cd::mdec_output_state
void mdec_output_state(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_OUTPUT_STATE)
    PSX_BLOCK(ctx, 0x80071C88, 4) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x80071CAC, 0x80071C98);
    }
    PSX_RESUME(0x80071C98)
    PSX_BLOCK(ctx, 0x80071C98, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MDEC_STATUS, 0x80071CA0);
    }
    PSX_RESUME(0x80071CA0)
    PSX_BLOCK(ctx, 0x80071CA0, 3) {
        steps(ctx, 3);
        set(ctx, V0, (reg(ctx, V0) >> 24) & 1);
        PSX_GOTO(ctx, 0x80071CB4);
    }
    PSX_RESUME(0x80071CAC)
    PSX_BLOCK(ctx, 0x80071CAC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MDEC_WAIT_OUTPUT, 0x80071CB4);
    }
    PSX_RESUME(0x80071CB4)
    PSX_BLOCK(ctx, 0x80071CB4, 4) {
        CD_TRY(close_frame24(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 callback: installed for DMA channel 0; v0 as the installer returns it.
//@psx routine sdk_cd::mdec_in_callback 0x80071CC4:0x24
//@psx game 0x80071CC4 sdk_cd::mdec_in_callback
//@psx game-resume 0x80071CD8 sdk_cd::mdec_in_callback
void mdec_in_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_IN_CALLBACK)
    PSX_BLOCK(ctx, 0x80071CC4, 5) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, 0);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x80071CD8);
    }
    PSX_RESUME(0x80071CD8)
    PSX_BLOCK(ctx, 0x80071CD8, 4) {
        CD_TRY(close_frame24(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 callback: installed for DMA channel 1; v0 as the installer returns it.
//@psx routine sdk_cd::mdec_out_callback 0x80071CE8:0x24
//@psx game 0x80071CE8 sdk_cd::mdec_out_callback
//@psx game-resume 0x80071CFC sdk_cd::mdec_out_callback
void mdec_out_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_OUT_CALLBACK)
    PSX_BLOCK(ctx, 0x80071CE8, 5) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, 1);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x80071CFC);
    }
    PSX_RESUME(0x80071CFC)
    PSX_BLOCK(ctx, 0x80071CFC, 4) {
        CD_TRY(close_frame24(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reset: mode 0 full (reset, channels stopped, requests enabled, both tables sent), mode 1 quick
// (tables kept), any other mode the bad-mode message only (a1 = mode).
//@psx routine sdk_cd::mdec_reset 0x80071D0C:0xF0
//@psx game 0x80071D0C sdk_cd::mdec_reset
//@psx game-resume 0x80071D20 sdk_cd::mdec_reset
//@psx game-resume 0x80071D68 sdk_cd::mdec_reset
//@psx game-resume 0x80071D78 sdk_cd::mdec_reset
//@psx game-resume 0x80071D80 sdk_cd::mdec_reset
//@psx game-resume 0x80071D8C sdk_cd::mdec_reset
//@psx game-resume 0x80071DD8 sdk_cd::mdec_reset
//@psx game-resume 0x80071DE4 sdk_cd::mdec_reset
void mdec_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_RESET)
    PSX_BLOCK(ctx, 0x80071D0C, 5) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A0));
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0x80071D80, 0x80071D20);
    }
    PSX_RESUME(0x80071D20)
    PSX_BLOCK(ctx, 0x80071D20, 18) {
        lui(ctx, V0, MDEC_CTRL_RESET);
        CD_TRY(mdec_store(ctx, V0, MDEC_CONTROL_WORD));
        CD_TRY(mdec_store(ctx, ZERO, DMA0_CHCR_WORD));
        CD_TRY(mdec_store(ctx, ZERO, DMA1_CHCR_WORD));
        lui(ctx, V0, MDEC_CTRL_REQUESTS);
        CD_TRY(mdec_store(ctx, V0, MDEC_CONTROL_WORD));
        steps(ctx, 4);
        set(ctx, A0, MDEC_QUANT_BLOCK);
        set(ctx, A1, MDEC_TABLE_WORDS);
        PSX_CALL(ctx, MDEC_SEND, 0x80071D68);
    }
    PSX_RESUME(0x80071D68)
    PSX_BLOCK(ctx, 0x80071D68, 4) {
        steps(ctx, 4);
        set(ctx, A0, MDEC_SCALE_BLOCK);
        set(ctx, A1, MDEC_TABLE_WORDS);
        PSX_CALL(ctx, MDEC_SEND, 0x80071D78);
    }
    PSX_RESUME(0x80071D78)
    PSX_BLOCK(ctx, 0x80071D78, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80071DE4);
    }
    PSX_RESUME(0x80071D80)
    PSX_BLOCK(ctx, 0x80071D80, 3) {
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A0) != 1, 0x80071DD8, 0x80071D8C);
    }
    PSX_RESUME(0x80071D8C)
    PSX_BLOCK(ctx, 0x80071D8C, 19) {
        CD_TRY(quick_reset(ctx));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80071DE4);
    }
    PSX_RESUME(0x80071DD8)
    PSX_BLOCK(ctx, 0x80071DD8, 3) {
        steps(ctx, 3);
        set(ctx, A0, MDEC_BAD_MODE_TEXT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80071DE4);
    }
    PSX_RESUME(0x80071DE4)
    PSX_BLOCK(ctx, 0x80071DE4, 4) {
        CD_TRY(close_frame24(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 command block, a1 parameter words: the input side waited for (result ignored), channels 0
// and 1 enabled, channel 0 from block + 4 in n / 32 blocks of 32 words, the command word stored,
// the channel started. Frame (32 bytes): s0 block at sp+16, s1 count at sp+20, ra at sp+24.
//@psx routine sdk_cd::mdec_send 0x80071DFC:0x90
//@psx game 0x80071DFC sdk_cd::mdec_send
//@psx game-resume 0x80071E18 sdk_cd::mdec_send
void mdec_send(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_SEND)
    PSX_BLOCK(ctx, 0x80071DFC, 7) {
        CD_TRY(open_frame32(ctx));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, MDEC_WAIT_INPUT, 0x80071E18);
    }
    PSX_RESUME(0x80071E18)
    PSX_BLOCK(ctx, 0x80071E18, 29) {
        CD_TRY(enable_channels(ctx));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0) + 4);
        CD_TRY(mdec_store(ctx, V0, DMA0_MADR_WORD));
        steps(ctx, 3);
        set(ctx, V0, block_control(reg(ctx, S1)));
        CD_TRY(mdec_store(ctx, V0, DMA0_BCR_WORD));
        CD_TRY(lw(ctx, here(), V0, S0, 0));
        CD_TRY(mdec_store(ctx, V0, MDEC_COMMAND_WORD));
        steps(ctx, 2);
        set(ctx, V0, CHCR_MDEC_IN);
        CD_TRY(mdec_store(ctx, V0, DMA0_CHCR_WORD));
        CD_TRY(close_frame32(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 destination, a1 words: the output side waited for (result ignored), channels enabled,
// channel 1 stopped, then started into a0 in n / 32 blocks of 32 words.
//@psx routine sdk_cd::mdec_receive 0x80071E8C:0x8C
//@psx game 0x80071E8C sdk_cd::mdec_receive
//@psx game-resume 0x80071EA8 sdk_cd::mdec_receive
void mdec_receive(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_RECEIVE)
    PSX_BLOCK(ctx, 0x80071E8C, 7) {
        CD_TRY(open_frame32(ctx));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_CALL(ctx, MDEC_WAIT_OUTPUT, 0x80071EA8);
    }
    PSX_RESUME(0x80071EA8)
    PSX_BLOCK(ctx, 0x80071EA8, 27) {
        CD_TRY(enable_channels(ctx));
        CD_TRY(mdec_store(ctx, ZERO, DMA1_CHCR_WORD));
        CD_TRY(mdec_store(ctx, S0, DMA1_MADR_WORD));
        steps(ctx, 3);
        set(ctx, V0, block_control(reg(ctx, S1)));
        CD_TRY(mdec_store(ctx, V0, DMA1_BCR_WORD));
        steps(ctx, 2);
        set(ctx, V0, CHCR_MDEC_OUT);
        CD_TRY(mdec_store(ctx, V0, DMA1_CHCR_WORD));
        CD_TRY(close_frame32(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Waits while the busy bit is set: at most 1,048,577 reads; the time-out (on the 1,048,577th
// decrement of the frame counter) reports and resets quickly, v0 = -1. Frame (32 bytes): the
// counter at sp+16, ra at sp+24.
//@psx routine sdk_cd::mdec_wait_input 0x80071F18:0x94
//@psx game 0x80071F18 sdk_cd::mdec_wait_input
//@psx game-resume 0x80071F44 sdk_cd::mdec_wait_input
//@psx game-resume 0x80071F60 sdk_cd::mdec_wait_input
//@psx game-resume 0x80071F7C sdk_cd::mdec_wait_input
//@psx game-resume 0x80071F84 sdk_cd::mdec_wait_input
//@psx game-resume 0x80071F90 sdk_cd::mdec_wait_input
//@psx game-resume 0x80071F94 sdk_cd::mdec_wait_input
void mdec_wait_input(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_WAIT_INPUT)
    PSX_BLOCK(ctx, 0x80071F18, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_TRY(sw(ctx, here(), RA, SP, 24));
        lui(ctx, V0, MDEC_WAIT_COUNT);
        CD_TRY(sw(ctx, here(), V0, SP, 16));
        CD_TRY(busy(ctx, MDEC_CONTROL_WORD, MDEC_STATUS_BUSY));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80071F7C, 0x80071F44);
    }
    PSX_RESUME(0x80071F44)
    PSX_BLOCK(ctx, 0x80071F44, 7) {
        CD_TRY(lw(ctx, here(), V0, SP, 16));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) - 1);
        CD_TRY(sw(ctx, here(), V0, SP, 16));
        CD_TRY(lw(ctx, here(), V1, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80071F84, 0x80071F60);
    }
    PSX_RESUME(0x80071F60)
    PSX_BLOCK(ctx, 0x80071F60, 7) {
        CD_TRY(busy(ctx, MDEC_CONTROL_WORD, MDEC_STATUS_BUSY));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80071F44, 0x80071F7C);
    }
    PSX_RESUME(0x80071F7C)
    PSX_BLOCK(ctx, 0x80071F7C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80071F94);
    }
    PSX_RESUME(0x80071F84)
    PSX_BLOCK(ctx, 0x80071F84, 3) {
        steps(ctx, 3);
        set(ctx, A0, MDEC_INPUT_NAME);
        PSX_CALL(ctx, MDEC_RECOVER, 0x80071F90);
    }
    PSX_RESUME(0x80071F90)
    PSX_BLOCK(ctx, 0x80071F90, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80071F94);
    }
    PSX_RESUME(0x80071F94)
    PSX_BLOCK(ctx, 0x80071F94, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 24));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Waits while the busy bit is set: at most 1,048,577 reads; the time-out (on the 1,048,577th
// decrement of the frame counter) reports and resets quickly, v0 = -1. Frame (32 bytes): the
// counter at sp+16, ra at sp+24.
//@psx routine sdk_cd::mdec_wait_output 0x80071FAC:0x94
//@psx game 0x80071FAC sdk_cd::mdec_wait_output
//@psx game-resume 0x80071FD8 sdk_cd::mdec_wait_output
//@psx game-resume 0x80071FF4 sdk_cd::mdec_wait_output
//@psx game-resume 0x80072010 sdk_cd::mdec_wait_output
//@psx game-resume 0x80072018 sdk_cd::mdec_wait_output
//@psx game-resume 0x80072024 sdk_cd::mdec_wait_output
//@psx game-resume 0x80072028 sdk_cd::mdec_wait_output
void mdec_wait_output(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_WAIT_OUTPUT)
    PSX_BLOCK(ctx, 0x80071FAC, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        CD_TRY(sw(ctx, here(), RA, SP, 24));
        lui(ctx, V0, MDEC_WAIT_COUNT);
        CD_TRY(sw(ctx, here(), V0, SP, 16));
        CD_TRY(busy(ctx, DMA1_CHCR_WORD, CHCR_BUSY));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80072010, 0x80071FD8);
    }
    PSX_RESUME(0x80071FD8)
    PSX_BLOCK(ctx, 0x80071FD8, 7) {
        CD_TRY(lw(ctx, here(), V0, SP, 16));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) - 1);
        CD_TRY(sw(ctx, here(), V0, SP, 16));
        CD_TRY(lw(ctx, here(), V1, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80072018, 0x80071FF4);
    }
    PSX_RESUME(0x80071FF4)
    PSX_BLOCK(ctx, 0x80071FF4, 7) {
        CD_TRY(busy(ctx, DMA1_CHCR_WORD, CHCR_BUSY));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80071FD8, 0x80072010);
    }
    PSX_RESUME(0x80072010)
    PSX_BLOCK(ctx, 0x80072010, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80072028);
    }
    PSX_RESUME(0x80072018)
    PSX_BLOCK(ctx, 0x80072018, 3) {
        steps(ctx, 3);
        set(ctx, A0, MDEC_OUTPUT_NAME);
        PSX_CALL(ctx, MDEC_RECOVER, 0x80072024);
    }
    PSX_RESUME(0x80072024)
    PSX_BLOCK(ctx, 0x80072024, 1) {
        li1(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80072028);
    }
    PSX_RESUME(0x80072028)
    PSX_BLOCK(ctx, 0x80072028, 4) {
        CD_TRY(lw(ctx, here(), RA, SP, 24));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the MDEC status word.
//@psx routine sdk_cd::mdec_status 0x80072040:0x18
//@psx game 0x80072040 sdk_cd::mdec_status
void mdec_status(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_STATUS)
    PSX_BLOCK(ctx, 0x80072040, 5) {
        CD_TRY(load_word(ctx, V0, MDEC_CONTROL_WORD));
        CD_TRY(lw(ctx, here(), V0, V0, 0));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 routine-name text: the time-out line, then the quick reset; v0 = 0.
//@psx routine sdk_cd::mdec_recover 0x80072058:0x7C
//@psx game 0x80072058 sdk_cd::mdec_recover
//@psx game-resume 0x80072070 sdk_cd::mdec_recover
void mdec_recover(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MDEC_RECOVER)
    PSX_BLOCK(ctx, 0x80072058, 6) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, MDEC_TIMEOUT_FORMAT);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80072070);
    }
    PSX_RESUME(0x80072070)
    PSX_BLOCK(ctx, 0x80072070, 21) {
        CD_TRY(quick_reset(ctx));
        CD_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 new value: v0 = the old word (the store in the return's delay slot).
//@psx routine sdk_cd::swap_hook_1 0x8007255C:0x14
//@psx game 0x8007255C sdk_cd::swap_hook_1
void swap_hook_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWAP_HOOK_1)
    PSX_BLOCK(ctx, 0x8007255C, 5) {
        lui(ctx, V1, hi_part(HOOK_1));
        CD_TRY(lw(ctx, here(), V0, V1, lo_part(HOOK_1)));
        steps(ctx, 2);
        CD_TRY(sw(ctx, here(), A0, V1, lo_part(HOOK_1)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 new value: v0 = the old word (the store in the return's delay slot).
//@psx routine sdk_cd::swap_hook_2 0x80072570:0x14
//@psx game 0x80072570 sdk_cd::swap_hook_2
void swap_hook_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MOVIE_HOOK)
    PSX_BLOCK(ctx, 0x80072570, 5) {
        lui(ctx, V1, hi_part(HOOK_2));
        CD_TRY(lw(ctx, here(), V0, V1, lo_part(HOOK_2)));
        steps(ctx, 2);
        CD_TRY(sw(ctx, here(), A0, V1, lo_part(HOOK_2)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 new value: v0 = the old word (the store in the return's delay slot).
//@psx routine sdk_cd::swap_hook_3 0x80072584:0x14
//@psx game 0x80072584 sdk_cd::swap_hook_3
void swap_hook_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWAP_HOOK_3)
    PSX_BLOCK(ctx, 0x80072584, 5) {
        lui(ctx, V1, hi_part(HOOK_3));
        CD_TRY(lw(ctx, here(), V0, V1, lo_part(HOOK_3)));
        steps(ctx, 2);
        CD_TRY(sw(ctx, here(), A0, V1, lo_part(HOOK_3)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 callback: installed for DMA channel 3 (the CD-ROM); v0 as the installer returns it.
//@psx routine sdk_cd::mdec_cd_callback 0x80072598:0x24
//@psx game 0x80072598 sdk_cd::mdec_cd_callback
//@psx game-resume 0x800725AC sdk_cd::mdec_cd_callback
void mdec_cd_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MOVIE_DMA_CALLBACK)
    PSX_BLOCK(ctx, 0x80072598, 5) {
        CD_TRY(open_frame24(ctx));
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, DMA_SLOT_CD);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x800725AC);
    }
    PSX_RESUME(0x800725AC)
    PSX_BLOCK(ctx, 0x800725AC, 4) {
        CD_TRY(close_frame24(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
