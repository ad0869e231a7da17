// MDEC: state and functions shared by the mdec_*.cpp files.
#pragma once

#include <cstdint>

#include "devices/devices.h"

namespace mdec {

// ---- command word ----

constexpr uint32_t CMD_SHIFT = 29;
constexpr uint32_t CMD_DECODE = 1;
constexpr uint32_t CMD_SET_QUANT = 2;
constexpr uint32_t CMD_SET_SCALE = 3;
constexpr uint32_t DEPTH_SHIFT = 27;
constexpr uint32_t DEPTH_MASK = 3;
constexpr uint32_t SIGNED_BIT = 1u << 26;
constexpr uint32_t BIT15_BIT = 1u << 25;
constexpr uint32_t COUNT_MASK = 0xFFFF;
constexpr uint32_t QUANT_WITH_CHROMA = 1u << 0;

constexpr uint32_t DEPTH_4 = 0;
constexpr uint32_t DEPTH_8 = 1;
constexpr uint32_t DEPTH_24 = 2;
constexpr uint32_t DEPTH_15 = 3;

constexpr uint32_t CURRENT_BLOCK_RESET = 4;

// ---- control and status ----

constexpr uint32_t REG_DATA = 0x1F801820;
constexpr uint32_t PORT_SELECT_MASK = 7; // address bits 0-2 zero: the data port
constexpr uint32_t CTRL_RESET = 1u << 31;
constexpr uint32_t CTRL_DMA_IN = 1u << 30;
constexpr uint32_t CTRL_DMA_OUT = 1u << 29;

constexpr uint32_t STAT_WORDS_LEFT = 0xFFFF;
constexpr uint32_t STAT_BLOCK_SHIFT = 16;
constexpr uint32_t STAT_BIT15_SHIFT = 23;
constexpr uint32_t STAT_SIGNED_SHIFT = 24;
constexpr uint32_t STAT_DEPTH_SHIFT = 25;
constexpr uint32_t STAT_DMA_OUT_REQ = 1u << 27;
constexpr uint32_t STAT_DMA_IN_REQ = 1u << 28;
constexpr uint32_t STAT_BUSY = 1u << 29;
constexpr uint32_t STAT_IN_FULL = 1u << 30;
constexpr uint32_t STAT_OUT_EMPTY = 1u << 31;

// ---- decoding ----

constexpr uint16_t RLE_END = 0xFE00; // end of block, or padding before a DC word
constexpr uint32_t BLOCK_SAMPLES = 64;
constexpr uint32_t MONO_BLOCK_BYTES = 64;
constexpr uint32_t MB24_BYTES = 768;
constexpr uint32_t MB15_BYTES = 512;
constexpr uint32_t PARAM_FIRST_ALLOC = 256;    // halfwords
constexpr uint32_t OUTPUT_FIRST_ALLOC = 4096;  // bytes

constexpr uint32_t STOP_NORMAL = 1;
constexpr uint32_t STOP_AFTER_ONE_BLOCK = 3; // 3..7: parameters ran out after 1..5 blocks

// Stamp of "no colour decode ever" (-1000 as unsigned).
constexpr uint64_t NEVER_DECODED = uint64_t(0) - 1000;

struct MdecState : MdecDecodeStats {
    uint32_t command;
    uint32_t output_depth;
    uint32_t output_signed;
    uint32_t output_bit15;
    uint32_t current_block;
    uint32_t busy;
    uint32_t input_full;
    uint32_t enable_dma_in;
    uint32_t enable_dma_out;
    uint32_t last_status;

    uint16_t* params;
    uint32_t params_alloc; // halfwords
    uint32_t expected_halfwords;
    uint32_t input_count;

    uint8_t luma_q[64];
    uint8_t chroma_q[64];
    int16_t scale[64]; // natural order: scale[u * 8 + x] = S[u][x]

    uint8_t* output;
    uint32_t output_alloc;
    uint32_t output_size;
    uint32_t output_pos;
};

extern MdecState g_mdec;
extern uint64_t g_mdec_decode_count;
extern uint64_t mdec_last_color_decode_cycle;

// ---- mdec_decode.cpp ----

// One word of the command/parameter stream (data port and DMA input).
void write_data(uint32_t word);
// Runs the collected command and returns to idle.
void execute_command();
// Grows the parameter buffer to hold at least n halfwords; false when allocation fails.
bool grow_params(uint32_t n);
// Grows the output buffer to hold at least n bytes; false when allocation fails.
bool grow_output(uint32_t n);
// Sets the command word's output fields.
void take_output_format(uint32_t word);

// ---- mdec_transform.cpp ----

// Decodes one block from params[p..end) into natural-order coefficients and transforms it.
void decode_rle_block(int16_t block[64], const uint8_t q[64], uint32_t& p, uint32_t end);
// The two transform passes in place: the vectorised form and the plain reference.
void idct_block_sse2(int16_t block[64], const int16_t scale[64]);
void idct_block_reference(int16_t block[64], const int16_t scale[64]);
void idct_block_dc_only(int16_t block[64], const int16_t scale[64]);
bool ac_all_zero(const int16_t block[64]);

// ---- mdec_color.cpp ----

// One pixel: 2 bytes (depth 3) or 3 bytes (other depths); returns out advanced.
uint8_t* emit_rgb_pixel(uint8_t* out, int32_t y, int32_t cr, int32_t cb);
// 8 pixels of a 24-bit row from 8 Y, 4 Cb and 4 Cr samples; 24 bytes out.
void mdec_encode_row24_sse2(const int16_t y_row[8], const int16_t cb_row[4],
                            const int16_t cr_row[4], uint8_t signed_xor, uint8_t* out);
// 8 pixels of a 15-bit row; toggle holds the signed XOR (0x4210) and bit 15; 16 bytes out.
void mdec_encode_row15_sse2(const int16_t y_row[8], const int16_t cb_row[4],
                            const int16_t cr_row[4], uint16_t toggle, uint8_t* out);
// A colour macroblock from Cr, Cb and Y1-Y4 samples, in the current output depth.
void convert_macroblock(const int16_t blocks[6][64], uint8_t* out);
// A monochrome block, one byte per sample.
void convert_mono(const int16_t block[64], uint8_t* out);

// ---- mdec_selfcheck.cpp ----

using IdctFn = void (*)(int16_t block[64], const int16_t scale[64]);
using Row24Fn = void (*)(const int16_t y_row[8], const int16_t cb_row[4], const int16_t cr_row[4],
                         uint8_t signed_xor, uint8_t* out);
// The start-up checks of the optimised transform and row encoder against their plain
// forms; a mismatch ends the run through the fatal path with a message.
void selfcheck_transform(IdctFn optimised);
void selfcheck_color(Row24Fn optimised);

} // namespace mdec
