// MDEC command reception, table uploads and the decode of macroblock streams; reset
// and start-up self-check.
#include "devices/devices.h"
#include "devices/mdec_internal.h"

#include "core/core.h"

#include <cstdlib>
#include <cstring>

namespace mdec {

MdecState g_mdec;
// Counts colour and monochrome decodes alike; mdec_init does not reset it.
uint64_t g_mdec_decode_count = 0;
uint64_t mdec_last_color_decode_cycle = NEVER_DECODED;

namespace {

constexpr uint32_t QUANT_TABLE_BYTES = 64;
constexpr int SCALE_UPLOAD_SHIFT = 3;

uint32_t command_of(uint32_t word) { return word >> CMD_SHIFT; }

// Halfwords a command collects.
uint32_t halfwords_for(uint32_t word)
{
    switch (command_of(word)) {
    case CMD_DECODE: return 2 * (word & COUNT_MASK);
    case CMD_SET_QUANT: return (word & QUANT_WITH_CHROMA) ? 64 : 32;
    case CMD_SET_SCALE: return 64;
    default: return 0;
    }
}

// With busy cleared, write_data treats the next word as a command. The command word and output
// format are left in place.
void go_idle()
{
    g_mdec.expected_halfwords = 0;
    g_mdec.input_count = 0;
    g_mdec.busy = 0;
}

void start_command(uint32_t word)
{
    g_mdec.command = word;
    g_mdec.current_block = CURRENT_BLOCK_RESET;
    g_mdec.busy = 1;
    g_mdec.input_full = 0;
    g_mdec.input_count = 0;
    // Taken from every command word, including those that go idle straight away.
    take_output_format(word);
    uint32_t need = halfwords_for(word);
    // The buffer is grown to the full count before expected_halfwords is set, which is why
    // store_halfword needs no bounds check.
    if (need == 0 || !grow_params(need)) {
        go_idle();
        return;
    }
    g_mdec.expected_halfwords = need;
}

void store_halfword(uint16_t h) { g_mdec.params[g_mdec.input_count++] = h; }

// Parameter bytes are packed low byte first: byte 0 is the low half of halfword 0 and byte 1 the
// high half.
uint8_t param_byte(uint32_t i)
{
    uint16_t h = g_mdec.params[i / 2];
    return uint8_t((i & 1) ? h >> 8 : h);
}

void set_quant_tables()
{
    for (uint32_t i = 0; i < QUANT_TABLE_BYTES; ++i)
        g_mdec.luma_q[i] = param_byte(i);
    if (g_mdec.command & QUANT_WITH_CHROMA) {
        for (uint32_t i = 0; i < QUANT_TABLE_BYTES; ++i)
            g_mdec.chroma_q[i] = param_byte(QUANT_TABLE_BYTES + i);
    } else {
        std::memcpy(g_mdec.chroma_q, g_mdec.luma_q, QUANT_TABLE_BYTES);
    }
}

void set_scale_table()
{
    // The halfword is taken as signed before the shift, so negative entries stay negative; 0x5A82
    // (23170) is stored as 2896.
    for (uint32_t i = 0; i < BLOCK_SAMPLES; ++i)
        g_mdec.scale[i] = int16_t(int16_t(g_mdec.params[i]) >> SCALE_UPLOAD_SHIFT);
}

// Reserves n more output bytes; null (the bytes are skipped) when allocation fails.
uint8_t* output_slot(uint32_t n)
{
    if (!grow_output(g_mdec.output_size + n))
        return nullptr;
    uint8_t* at = g_mdec.output + g_mdec.output_size;
    g_mdec.output_size += n;
    return at;
}

// decode_rle_block advances p through the reference, and that progress is what ends the loop. A
// block whose output could not be allocated is still counted.
void decode_mono(uint32_t& p, uint32_t end)
{
    int16_t block[64];
    while (p < end) {
        decode_rle_block(block, g_mdec.luma_q, p, end);
        if (uint8_t* out = output_slot(MONO_BLOCK_BYTES))
            convert_mono(block, out);
        ++g_mdec.decode_macroblocks;
    }
    g_mdec.decode_stop_reason = STOP_NORMAL;
}

// Cr, Cb, then Y1-Y4; a macroblock cut short by the end of the parameters gives no output.
void decode_color(uint32_t& p, uint32_t end)
{
    int16_t blocks[6][64];
    uint32_t bytes = g_mdec.output_depth == DEPTH_15 ? MB15_BYTES : MB24_BYTES;
    while (p < end) {
        for (int b = 0; b < 6; ++b) {
            const uint8_t* q = b < 2 ? g_mdec.chroma_q : g_mdec.luma_q;
            decode_rle_block(blocks[b], q, p, end);
            // Running out after the sixth block is a normal end, so b = 5 is exempt. Otherwise the
            // reason tells how many blocks were decoded: b = 2 gives STOP_AFTER_ONE_BLOCK + 2,
            // meaning three.
            if (b < 5 && p >= end) {
                g_mdec.decode_stop_reason = STOP_AFTER_ONE_BLOCK + uint32_t(b);
                return;
            }
        }
        if (uint8_t* out = output_slot(bytes))
            convert_macroblock(blocks, out);
        ++g_mdec.decode_macroblocks;
    }
    g_mdec.decode_stop_reason = STOP_NORMAL;
}

void execute_decode()
{
    ++g_mdec_decode_count;
    g_mdec.decode_macroblocks = g_mdec.decode_blocks = 0;
    g_mdec.decode_stop_reason = g_mdec.decode_input_pos = 0;
    // Output of the previous decode that has not been read yet is discarded here.
    g_mdec.output_size = g_mdec.output_pos = 0;
    g_mdec.decode_input_end = g_mdec.input_count;
    g_mdec.dma_out_words = g_mdec.dma_read_underflows = 0;
    uint32_t p = 0;
    uint32_t end = g_mdec.input_count;
    bool color = g_mdec.output_depth == DEPTH_24 || g_mdec.output_depth == DEPTH_15;
    if (!color) {
        decode_mono(p, end);
        g_mdec.decode_input_pos = p;
        return;
    }
    decode_color(p, end);
    g_mdec.decode_input_pos = p;
    mdec_last_color_decode_cycle = psx_cycle_count;
}

// Grows a buffer from first (or its allocation) by doubling until it holds need units.
template <typename T>
bool grow(T*& buffer, uint32_t& alloc, uint32_t need, uint32_t first)
{
    if (alloc >= need)
        return true;
    // Held in 64 bits so that doubling past 2^31 cannot wrap to 0 and loop forever. first must not
    // be 0 for the same reason.
    uint64_t size = alloc ? alloc : first;
    while (size < need)
        size *= 2;
    // Kept apart from buffer because a failed realloc leaves the old block allocated; buffer and
    // alloc then stay valid together.
    void* next = std::realloc(buffer, size_t(size) * sizeof(T));
    if (!next)
        return false;
    buffer = static_cast<T*>(next);
    alloc = uint32_t(size);
    return true;
}

} // namespace

bool grow_params(uint32_t n) { return grow(g_mdec.params, g_mdec.params_alloc, n, PARAM_FIRST_ALLOC); }

bool grow_output(uint32_t n) { return grow(g_mdec.output, g_mdec.output_alloc, n, OUTPUT_FIRST_ALLOC); }

void take_output_format(uint32_t word)
{
    g_mdec.output_bit15 = (word & BIT15_BIT) ? 1 : 0;
    g_mdec.output_signed = (word & SIGNED_BIT) ? 1 : 0;
    g_mdec.output_depth = (word >> DEPTH_SHIFT) & DEPTH_MASK;
}

// A word is either a command or two parameter halfwords, low half first. The write that delivers
// the last halfword runs the command before returning.
void write_data(uint32_t word)
{
    if (!g_mdec.busy || g_mdec.input_count >= g_mdec.expected_halfwords) {
        start_command(word);
        return;
    }
    store_halfword(uint16_t(word));
    if (g_mdec.input_count < g_mdec.expected_halfwords)
        store_halfword(uint16_t(word >> 16));
    if (g_mdec.input_count == g_mdec.expected_halfwords)
        execute_command();
}

void execute_command()
{
    switch (command_of(g_mdec.command)) {
    case CMD_SET_QUANT: set_quant_tables(); break;
    case CMD_SET_SCALE: set_scale_table(); break;
    case CMD_DECODE: execute_decode(); break;
    default: break;
    }
    // Has to follow the command, because execute_decode takes the end of its input from
    // input_count, which go_idle clears.
    go_idle();
    g_mdec.input_full = 0;
}

} // namespace mdec

using namespace mdec;

void mdec_init()
{
    // Freed before the memset, which would otherwise wipe the pointers and leak both buffers. It
    // zeroes the allocation sizes too, so grow starts afresh.
    std::free(g_mdec.params);
    std::free(g_mdec.output);
    std::memset(&g_mdec, 0, sizeof g_mdec);
    mdec_debug_clear();
    g_mdec.output_depth = DEPTH_15;
    g_mdec.current_block = CURRENT_BLOCK_RESET;
    std::memset(g_mdec.luma_q, 1, sizeof g_mdec.luma_q);
    std::memset(g_mdec.chroma_q, 1, sizeof g_mdec.chroma_q);
    mdec_last_color_decode_cycle = NEVER_DECODED;

    selfcheck_transform(idct_block_sse2);
    selfcheck_color(mdec_encode_row24_sse2);

    // Set again after the self-checks, so that nothing they leave in these fields reaches the
    // first command.
    g_mdec.output_signed = 0;
    g_mdec.output_depth = DEPTH_15;
    std::memset(g_mdec.scale, 0, sizeof g_mdec.scale);
}

int mdec_get_decode_count() { return int(g_mdec_decode_count); }
