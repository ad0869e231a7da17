// MDEC snapshot: a 340-byte head (fields, tables, counts, colour-decode age) followed by
// the queued parameter halfwords and the whole output buffer.
#include "core/snapshot_stream.h"
#include "devices/devices.h"
#include "devices/mdec_internal.h"

#include "core/core.h"

#include <algorithm>

using namespace mdec;

namespace {

// Saves and restores the decoder as one little block of fixed fields plus two variable tails,
// whose lengths stand in the head. Writer and reader list the fields separately and must keep the
// same order and widths. The reader works on a copy of the state and replaces g_mdec only after
// the limits, the size and the allocations have passed. The time of the last colour decode is
// stored as an age and turned back into a stamp against the current cycle count.
constexpr uint32_t SNAPSHOT_VERSION = 1;
// Version 4, fourteen words 56, flags 8, quantiser tables 128, scale table 128, two counts 8 and
// the age 8 make 340. A change to any field must change this sum, or the size check and the tail
// would no longer fit.
constexpr uint32_t HEAD_BYTES = 340;
constexpr uint32_t MAX_PARAM_HALFWORDS = 0x400000;
constexpr uint32_t MAX_OUTPUT_BYTES = 0x800000;
// The most a command collects: a decode of 0xFFFF words.
constexpr uint32_t MAX_COMMAND_HALFWORDS = 2 * 0xFFFF;
// Age written when the stamp lies after now; older states use it for "never" too.
constexpr uint64_t AGE_FUTURE = 1000;
// Age written for "no colour decode ever".
constexpr uint64_t AGE_NEVER = ~uint64_t(0);
// Longer ages are cut to 2^40 cycles, about nine hours of the CPU clock.
constexpr uint64_t AGE_LIMIT = uint64_t(1) << 40;

uint64_t age_for_snapshot()
{
    uint64_t now = psx_cycle_count;
    if (mdec_last_color_decode_cycle == NEVER_DECODED)
        return AGE_NEVER;
    if (mdec_last_color_decode_cycle > now)
        return AGE_FUTURE;
    return now - mdec_last_color_decode_cycle;
}

void restore_stamp(uint64_t age)
{
    // This test must precede the clamp, which would turn "never" into an ordinary old stamp.
    if (age == AGE_NEVER) {
        mdec_last_color_decode_cycle = NEVER_DECODED;
        return;
    }
    uint64_t now = psx_cycle_count;
    age = std::min(age, AGE_LIMIT);
    // An age reaching back past cycle 0 gives 0 instead of wrapping: age 1000 gives 4000 at cycle
    // 5000, but 0 at cycle 600.
    mdec_last_color_decode_cycle = age < now ? now - age : 0;
}

void put_flag_bytes(SnapshotWriter& w)
{
    const MdecState& m = g_mdec;
    // Each field is stored as one byte; get_flag_bytes must list them in the same order.
    for (uint32_t v : {m.output_bit15, m.output_signed, m.output_depth, m.current_block, m.busy,
                       m.input_full, m.enable_dma_in, m.enable_dma_out})
        w.u8(v);
}

void get_flag_bytes(SnapshotReader& r, MdecState& m)
{
    for (uint32_t* f : {&m.output_bit15, &m.output_signed, &m.output_depth, &m.current_block, &m.busy,
                        &m.input_full, &m.enable_dma_in, &m.enable_dma_out})
        *f = r.u8();
}

// Storage order of the scale table: entry r*8+c holds S[c][r].
void put_scale(SnapshotWriter& w)
{
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            w.u16(uint16_t(g_mdec.scale[c * 8 + r]));
}

void get_scale(SnapshotReader& r, MdecState& m)
{
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 8; ++c)
            m.scale[c * 8 + row] = int16_t(r.u16());
}

// Summed in 64 bits, as twice a 32-bit count can exceed 32 bits.
uint64_t snapshot_size() { return HEAD_BYTES + 2 * uint64_t(g_mdec.input_count) + g_mdec.output_size; }

} // namespace

uint32_t mdec_snapshot_bytes()
{
    uint64_t n = snapshot_size();
    // Zero means "too large to write"; it can't be a real size, since the head alone is 340 bytes.
    return n > 0xFFFFFFFFu ? 0 : uint32_t(n);
}

void mdec_snapshot_write(void* buffer)
{
    if (!buffer || mdec_snapshot_bytes() == 0)
        return;
    const MdecState& m = g_mdec;
    SnapshotWriter w(buffer, mdec_snapshot_bytes());
    w.u32(SNAPSHOT_VERSION);
    for (uint32_t v : {m.command, m.expected_halfwords, m.last_status, m.decode_macroblocks,
                       m.decode_blocks, m.decode_stop_reason, m.decode_input_pos, m.decode_input_end,
                       m.dma_in_words, m.dma_out_words, m.dma_read_underflows, m.output_pos, 0u, 0u})
        w.u32(v);
    put_flag_bytes(w);
    w.bytes(m.luma_q, sizeof m.luma_q);
    w.bytes(m.chroma_q, sizeof m.chroma_q);
    put_scale(w);
    w.u32(m.input_count);
    w.u32(m.output_size);
    w.u64(age_for_snapshot());
    for (uint32_t i = 0; i < m.input_count; ++i)
        w.u16(m.params[i]);
    w.bytes(m.output, m.output_size);
}

int mdec_snapshot_read(const void* buffer, size_t size)
{
    if (!buffer || size < HEAD_BYTES)
        return 0;
    SnapshotReader r(buffer, size);
    if (r.u32() != SNAPSHOT_VERSION)
        return 0;
    // Read into a copy so that a refused snapshot changes nothing.
    MdecState m = g_mdec;
    for (uint32_t* f : {&m.command, &m.expected_halfwords, &m.last_status, &m.decode_macroblocks,
                        &m.decode_blocks, &m.decode_stop_reason, &m.decode_input_pos,
                        &m.decode_input_end, &m.dma_in_words, &m.dma_out_words,
                        &m.dma_read_underflows, &m.output_pos})
        *f = r.u32();
    // Steps over the two zero words that the writer puts after output_pos.
    r.skip(8);
    get_flag_bytes(r, m);
    r.bytes(m.luma_q, sizeof m.luma_q);
    r.bytes(m.chroma_q, sizeof m.chroma_q);
    get_scale(r, m);
    uint32_t n = r.u32();
    uint32_t out_bytes = r.u32();
    uint64_t age = r.u64();
    // Computed in 64 bits so that large counts can't wrap and slip under the size test.
    uint64_t tail = uint64_t(2) * n + out_bytes;
    // out_bytes must reach output_pos, because the readers subtract the position from the size.
    // The head was checked above, so size - HEAD_BYTES can't wrap; extra bytes at the end are
    // accepted.
    if (n > MAX_PARAM_HALFWORDS || out_bytes > MAX_OUTPUT_BYTES || out_bytes < m.output_pos ||
        size - HEAD_BYTES < tail)
        return 0;
    // A command still collecting parameters stores up to its expected count.
    if (m.busy && m.expected_halfwords > MAX_COMMAND_HALFWORDS)
        return 0;
    // A busy command goes on storing after the restore, so there must be room for its full count:
    // 10 halfwords queued out of 64 need 64 entries.
    uint32_t param_room = std::max({n, m.busy ? m.expected_halfwords : 0u, 1u});
    if (!grow_params(param_room) || !grow_output(std::max(out_bytes, 1u)))
        return 0;
    // The copy was taken before the buffers could grow, so its pointers and capacities may be
    // stale; assigning it to g_mdec without this would bring the old ones back.
    m.params = g_mdec.params;
    m.params_alloc = g_mdec.params_alloc;
    m.output = g_mdec.output;
    m.output_alloc = g_mdec.output_alloc;
    for (uint32_t i = 0; i < n; ++i)
        m.params[i] = r.u16();
    r.bytes(m.output, out_bytes);
    m.input_count = n;
    m.output_size = out_bytes;
    g_mdec = m;
    restore_stamp(age);
    return 1;
}
