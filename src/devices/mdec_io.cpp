// MDEC ports: data and control/status registers, DMA word paths and readiness, the
// recent-movie test and the debug accessors.
#include "devices/devices.h"
#include "devices/mdec_internal.h"

#include "core/core.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace mdec;

// Serves the data and control/status ports and the DMA word paths, all over the one shared g_mdec.
// Input goes through write_data or, in bulk, straight into the parameter buffer; once the expected
// halfword count is reached, execute_command runs. Output bytes are then drained by the read
// paths, and the bulk writer takes no input until they are gone. Status is derived from the same
// counters on every read, so it has no copy to keep in step. The debug accessors work on a
// separate trace ring.
static_assert(std::endian::native == std::endian::little, "output words are copied as host words");

namespace {

// 10 ms and 5 ms of the 33.8688 MHz CPU clock.
constexpr uint64_t CYCLES_10MS = 338688;
constexpr uint64_t CYCLES_5MS = 169344;

MdecTraceRecord mdec_trace[MDEC_TRACE_RING_SIZE];
// Total appended since the last clear, hence the sequence number of the next record; only the slot
// index wraps, not this count.
uint64_t mdec_trace_seq;

bool output_pending() { return g_mdec.output_pos < g_mdec.output_size; }

bool collecting() { return g_mdec.busy && g_mdec.input_count < g_mdec.expected_halfwords; }

// Keeps the buffers' storage and the tables; zeroes everything else.
void reset_state()
{
    MdecState keep = g_mdec;
    std::memset(&g_mdec, 0, sizeof g_mdec);
    // Storage outlives a reset: without these four lines the buffers would be lost while later
    // code still expects them.
    g_mdec.params = keep.params;
    g_mdec.params_alloc = keep.params_alloc;
    g_mdec.output = keep.output;
    g_mdec.output_alloc = keep.output_alloc;
    std::memcpy(g_mdec.luma_q, keep.luma_q, sizeof g_mdec.luma_q);
    std::memcpy(g_mdec.chroma_q, keep.chroma_q, sizeof g_mdec.chroma_q);
    std::memcpy(g_mdec.scale, keep.scale, sizeof g_mdec.scale);
    g_mdec.output_depth = DEPTH_15;
    g_mdec.current_block = CURRENT_BLOCK_RESET;
}

void write_control(uint32_t value)
{
    // The reset comes first because it clears both DMA enables; they are then taken from the same
    // word, so a reset can also switch DMA on.
    if (value & CTRL_RESET)
        reset_state();
    g_mdec.enable_dma_in = (value & CTRL_DMA_IN) ? 1 : 0;
    g_mdec.enable_dma_out = (value & CTRL_DMA_OUT) ? 1 : 0;
}

// Three exclusive input states once no output is pending: parameters complete, still collecting,
// and idle. Idle also raises the input request, so that DMA can deliver the command word itself.
// Pending output overrides them all and withholds the input request.
uint32_t status_flags()
{
    if (output_pending())
        return STAT_IN_FULL | (g_mdec.busy ? STAT_BUSY : 0) |
               (g_mdec.enable_dma_out ? STAT_DMA_OUT_REQ : 0);
    uint32_t s = STAT_OUT_EMPTY;
    uint32_t dma_in = g_mdec.enable_dma_in ? STAT_DMA_IN_REQ : 0;
    if (g_mdec.busy && !collecting())
        s |= STAT_IN_FULL | STAT_BUSY;
    else if (g_mdec.busy)
        s |= STAT_BUSY | dma_in;
    else
        s |= dma_in;
    return s;
}

uint32_t read_status()
{
    uint32_t words_left = STAT_WORDS_LEFT;
    // Words still missing, rounded up, minus one: 64 halfwords with none received gives 31, and
    // the last missing word reads as 0. The collecting test guarantees at least one halfword, so
    // the subtraction can't wrap.
    if (collecting())
        words_left = ((g_mdec.expected_halfwords - g_mdec.input_count + 1) / 2 - 1) & STAT_WORDS_LEFT;
    // The bit-15 and signed fields are shifted in unmasked, so they must hold 0 or 1.
    uint32_t s = words_left | (g_mdec.current_block & 7) << STAT_BLOCK_SHIFT |
                 g_mdec.output_bit15 << STAT_BIT15_SHIFT | g_mdec.output_signed << STAT_SIGNED_SHIFT |
                 (g_mdec.output_depth & DEPTH_MASK) << STAT_DEPTH_SHIFT | status_flags();
    g_mdec.last_status = s;
    return s;
}

bool is_data_port(uint32_t address) { return (address & PORT_SELECT_MASK) == 0; }

// Copies halfword pairs of whole words into the parameters; the high half only while
// the count is short. Returns the words taken.
uint32_t take_parameter_words(const uint8_t* source, uint32_t words)
{
    // Needs input_count below expected_halfwords, and a buffer that already holds
    // expected_halfwords entries. Rounding up covers an odd count: 3 halfwords take 2 words, and
    // the high half of the second is dropped.
    uint32_t want = (g_mdec.expected_halfwords - g_mdec.input_count + 1) / 2;
    uint32_t n = std::min(words, want);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* w = source + 4 * i;
        g_mdec.params[g_mdec.input_count++] = uint16_t(w[0] | w[1] << 8);
        if (g_mdec.input_count < g_mdec.expected_halfwords)
            g_mdec.params[g_mdec.input_count++] = uint16_t(w[2] | w[3] << 8);
    }
    // The command runs inside this call, so output may be pending and the busy state gone when the
    // caller's loop looks again.
    if (g_mdec.input_count == g_mdec.expected_halfwords)
        execute_command();
    return n;
}

// The top byte is widened before its shift, as 0x80 and above would not fit a signed int.
uint32_t le_word(const uint8_t* p) { return uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

} // namespace

uint32_t mdec_read(uint32_t address)
{
    // A CPU read of the data port takes the DMA path, so it counts in the DMA output and underflow
    // statistics too.
    return is_data_port(address) ? mdec_dma_read_word() : read_status();
}

void mdec_write(uint32_t address, uint32_t value)
{
    if (is_data_port(address))
        write_data(value);
    else
        write_control(value);
}

void mdec_write_narrow(uint32_t address, uint32_t value, uint32_t mask)
{
    // A narrow write still counts as one whole word, with the bits outside the mask zero.
    mdec_write(address, value & mask);
}

void mdec_dma_write_word(uint32_t word) { write_data(word); }

// Returns the words taken, which may be fewer than n; the caller keeps the rest. One call can
// carry several commands, since the state is examined again after each step.
uint32_t mdec_dma_write_words(const uint8_t* source, uint32_t n)
{
    uint32_t taken = 0;
    while (taken < n) {
        if (output_pending())
            break;
        // When idle, the next word is a command, which must pass through write_data to set the
        // expected count.
        if (!g_mdec.busy) {
            write_data(le_word(source + 4 * taken));
            ++taken;
            continue;
        }
        // take_parameter_words needs a halfword still missing; with none it would take zero words
        // and run the command from here.
        if (g_mdec.input_count >= g_mdec.expected_halfwords)
            break;
        taken += take_parameter_words(source + 4 * taken, n - taken);
    }
    return taken;
}

uint32_t mdec_dma_read_word()
{
    ++g_mdec.dma_out_words;
    if (!output_pending()) {
        ++g_mdec.dma_read_underflows;
        g_mdec.output_size = g_mdec.output_pos = 0;
        return 0;
    }
    uint32_t left = g_mdec.output_size - g_mdec.output_pos;
    const uint8_t* p = g_mdec.output + g_mdec.output_pos;
    uint32_t word = 0;
    if (left >= 4) {
        std::memcpy(&word, p, 4); // output bytes are little-endian, as is the host
        g_mdec.output_pos += 4;
    } else {
        // The last 1 to 3 bytes are padded with zeros at the top: 11 22 33 (hex) reads as
        // 0x00332211.
        for (uint32_t i = 0; i < left; ++i)
            word |= uint32_t(p[i]) << (8 * i);
        g_mdec.output_pos += left;
    }
    // Rewinding both counters when drained keeps the empty state at 0/0.
    if (g_mdec.output_pos == g_mdec.output_size)
        g_mdec.output_size = g_mdec.output_pos = 0;
    return word;
}

uint32_t mdec_dma_read_words(uint32_t* destination, uint32_t n)
{
    if (!destination)
        return 0;
    // Whole words are copied in bulk; the loop below leaves a short tail to mdec_dma_read_word,
    // which pads and counts it. With 10 bytes pending and n = 4, two words are copied, one padded
    // word follows and 3 is returned. The loop stops when output ends, so no underflow is counted.
    uint32_t whole = std::min(n, (g_mdec.output_size - g_mdec.output_pos) / 4);
    if (output_pending() && whole > 0) {
        std::memcpy(destination, g_mdec.output + g_mdec.output_pos, size_t(whole) * 4);
        g_mdec.output_pos += whole * 4;
        g_mdec.dma_out_words += whole;
        if (g_mdec.output_pos == g_mdec.output_size)
            g_mdec.output_size = g_mdec.output_pos = 0;
    }
    uint32_t copied = whole;
    while (copied < n && output_pending())
        destination[copied++] = mdec_dma_read_word();
    return copied;
}

int mdec_dma_write_ready() { return !output_pending() && (!g_mdec.busy || collecting()) ? 1 : 0; }

int mdec_dma_read_ready() { return output_pending() ? 1 : 0; }

void mdec_debug_dma_in_end(uint32_t, uint32_t words) { g_mdec.dma_in_words += words; }

int mdec_recently_active(unsigned n)
{
    uint64_t now = psx_cycle_count;
    uint64_t last = mdec_last_color_decode_cycle;
    // NEVER_DECODED lies just below 2^64, so this test also answers "no" before the first colour
    // decode.
    if (now < last)
        return 0;
    // The limit is n steps of 10 ms plus half a step: n = 2 allows 846720 cycles, or 25 ms.
    return now - last <= uint64_t(n) * CYCLES_10MS + CYCLES_5MS ? 1 : 0;
}

uint64_t mdec_color_age_cycles()
{
    uint64_t now = psx_cycle_count;
    uint64_t last = mdec_last_color_decode_cycle;
    if (last == NEVER_DECODED || last > now)
        return ~uint64_t(0);
    return now - last;
}

void mdec_debug_get_state(MdecDebugState* r)
{
    if (!r)
        return;
    const MdecState& m = g_mdec;
    *r = {};
    static_cast<MdecDecodeStats&>(*r) = m;
    r->command = m.command;
    r->expected_halfwords = m.expected_halfwords;
    r->input_count = m.input_count;
    r->output_size = m.output_size;
    r->output_pos = m.output_pos;
    r->output_depth = m.output_depth;
    r->output_signed = m.output_signed;
    r->output_bit15 = m.output_bit15;
    r->busy = m.busy;
    r->input_full = m.input_full;
    r->enable_dma_in = m.enable_dma_in;
    r->enable_dma_out = m.enable_dma_out;
    r->last_status = m.last_status;
}

uint64_t mdec_debug_get_event_total() { return mdec_trace_seq; }

uint32_t mdec_debug_copy_events(uint64_t from, uint64_t to, MdecTraceRecord* records,
                                uint32_t capacity)
{
    if (!records || capacity == 0)
        return 0;
    // The ring keeps the newest MDEC_TRACE_RING_SIZE records: with 5 more than that appended, the
    // oldest left is number 5. Requests before it start there, so a caller sees lost records as a
    // gap; the end of the range is exclusive.
    uint64_t oldest = mdec_trace_seq > MDEC_TRACE_RING_SIZE ? mdec_trace_seq - MDEC_TRACE_RING_SIZE : 0;
    uint64_t first = std::max(from, oldest);
    uint64_t last = std::min(to, mdec_trace_seq);
    uint32_t count = 0;
    for (uint64_t s = first; s < last && count < capacity; ++s)
        records[count++] = mdec_trace[s % MDEC_TRACE_RING_SIZE];
    return count;
}

void mdec_debug_clear()
{
    std::memset(mdec_trace, 0, sizeof mdec_trace);
    mdec_trace_seq = 0;
}

void mdec_debug_append_for_tests(MdecTraceRecord record)
{
    // The caller's seq is replaced, so that a record's number matches the slot from which
    // mdec_debug_copy_events reads it.
    record.seq = mdec_trace_seq;
    mdec_trace[mdec_trace_seq++ % MDEC_TRACE_RING_SIZE] = record;
}
