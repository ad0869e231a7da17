/*
 * Saves, restores and prints the GPU's register and command state held in g_gpu. Tables of field
 * descriptors drive all three jobs, so binary record and text dump follow the same order. The
 * record's size comes from running the writer on a null cursor, and callers use that size to
 * allocate a buffer before writing. A restore accepts only a record of exactly that size, fills
 * g_gpu, then hands the drawing state to the active backend. VRAM pixels are not among the fields.
 */
#include "core/snapshot_stream.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <cstdio>
#include <cstring>

namespace {

// ---- the record's fields, in stream order ----

struct SnapField {
    // The member's own spelling, made by the macro. It appears only in the text dump, so renaming
    // a member changes the dump but not the binary record.
    const char* name;
    // Points straight into the global g_gpu, so a read through the table changes live state.
    void* field;
    // Must match the member's real width, because reads and writes touch exactly this many bytes.
    int bytes; // 4 or 2
};

// Reordering entries changes the record's layout but not its size, so the size check in
// gpu_snapshot_read would still accept a record written in the old order.
#define FIELD32(f) SnapField{#f, &g_gpu.f, 4}
#define FIELD16(f) SnapField{#f, &g_gpu.f, 2}

// Fields before the command buffer.
const SnapField kHeadFields[] = {
    FIELD32(texpage_x),          FIELD32(texpage_y),        FIELD32(semi_transparency),
    FIELD32(texpage_colors),     FIELD32(dither_enabled),   FIELD32(draw_to_display),
    FIELD32(texture_disable),    FIELD32(texture_window_value), FIELD32(set_mask_bit),
    FIELD32(check_mask_bit),     FIELD32(interlace_field),  FIELD32(reverse_flag),
    FIELD32(draw_area_left),     FIELD32(draw_area_top),    FIELD32(draw_area_right),
    FIELD32(draw_area_bottom),   FIELD32(draw_offset_x),    FIELD32(draw_offset_y),
    FIELD32(hres1),              FIELD32(hres2),            FIELD32(vres),
    FIELD32(video_mode),         FIELD32(display_depth),    FIELD32(vertical_interlace),
    FIELD32(display_disabled),   FIELD32(irq1_flag),        FIELD32(dma_direction),
    FIELD32(lcf),                FIELD32(display_area_x),   FIELD32(display_area_y),
    FIELD32(h_display_x1),       FIELD32(h_display_x2),     FIELD32(v_display_y1),
    FIELD32(v_display_y2),       FIELD32(gpuread_latch),    FIELD32(gp0_state),
};

// Fields after the command buffer that the text dump shows.
const SnapField kTailFields[] = {
    FIELD32(gp0_words_collected), FIELD32(gp0_words_needed), FIELD32(gp0_next_source_addr),
    FIELD32(gp0_cmd_source_addr), FIELD16(polyline_color),   FIELD32(polyline_prev_x),
    FIELD32(polyline_prev_y),     FIELD16(polyline_prev_c),  FIELD32(polyline_semi_trans),
    FIELD32(polyline_has_prev),   FIELD16(vram_write_x),     FIELD16(vram_write_y),
    FIELD16(vram_write_w),        FIELD16(vram_write_h),     FIELD16(vram_write_col),
    FIELD16(vram_write_row),      FIELD32(vram_write_remaining), FIELD32(vram_read_active),
    FIELD16(vram_read_x),         FIELD16(vram_read_y),      FIELD16(vram_read_w),
    FIELD16(vram_read_h),         FIELD16(vram_read_col),    FIELD16(vram_read_row),
};

// The 24-bit bookkeeping closes the record and is not dumped.
const SnapField kD24Fields[] = {
    FIELD32(s_d24_upload_x1),
    FIELD32(s_d24_present_hold),
    FIELD32(s_d24_prev_disp_h),
};

#undef FIELD32
#undef FIELD16

uint32_t field_value(const SnapField& f)
{
    // Zero-extended, so a 16-bit 0xFFFF prints as ffff.
    if (f.bytes == 2)
        return *static_cast<const uint16_t*>(f.field);
    // Copying the bytes lets signed and unsigned members share one path; a signed -1 comes out as
    // 0xFFFFFFFF.
    uint32_t v;
    std::memcpy(&v, f.field, 4);
    return v;
}

int emit_fields(SnapshotCursor* c, const SnapField* fields, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = field_value(fields[i]);
        // The width picks the writer, so a 16-bit field takes two bytes in the stream with no
        // padding to four.
        if (!(fields[i].bytes == 2 ? pst_w_u16(c, static_cast<uint16_t>(v)) : pst_w_u32(c, v)))
            return 0;
    }
    return 1;
}

int read_fields(SnapshotCursor* c, const SnapField* fields, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (fields[i].bytes == 2) {
            if (!pst_r_u16(c, static_cast<uint16_t*>(fields[i].field)))
                return 0;
        } else {
            // Read into a local first, so the member is assigned only after the read succeeded.
            uint32_t v;
            if (!pst_r_u32(c, &v))
                return 0;
            std::memcpy(fields[i].field, &v, 4);
        }
    }
    return 1;
}

// Takes the array by reference, so passing a plain pointer fails to compile instead of giving a
// wrong count.
template <size_t N>
constexpr size_t count_of(const SnapField (&)[N])
{
    return N;
}

// Order is head fields, command buffer, tail fields, 24-bit fields. gpu_snap_read walks the same
// sequence and both must change together, since the stream carries no tags to resynchronise on.
int gpu_snap_emit(SnapshotCursor* c)
{
    if (!emit_fields(c, kHeadFields, count_of(kHeadFields)))
        return 0;
    for (uint32_t word : g_gpu.gp0_cmd_buf)
        if (!pst_w_u32(c, word))
            return 0;
    return emit_fields(c, kTailFields, count_of(kTailFields)) && emit_fields(c, kD24Fields, count_of(kD24Fields));
}

int gpu_snap_read(SnapshotCursor* c)
{
    if (!read_fields(c, kHeadFields, count_of(kHeadFields)))
        return 0;
    for (uint32_t& word : g_gpu.gp0_cmd_buf)
        if (!pst_r_u32(c, &word))
            return 0;
    return read_fields(c, kTailFields, count_of(kTailFields)) && read_fields(c, kD24Fields, count_of(kD24Fields));
}

uint32_t dry_run_size()
{
    // Null start and end make this a counting pass: the normal writer runs, nothing is stored, and
    // the size is read back from the cursor.
    SnapshotCursor c{nullptr, nullptr, 0};
    gpu_snap_emit(&c);
    return static_cast<uint32_t>(c.size);
}

// The backend keeps only what it was last sent: hand it the restored drawing state.
void push_restored_state()
{
    gr_set_draw_area(g_gpu.draw_area_left, g_gpu.draw_area_top, g_gpu.draw_area_right, g_gpu.draw_area_bottom);
    gr_set_mask_bits(g_gpu.set_mask_bit, g_gpu.check_mask_bit);
    gr_set_texture_window(static_cast<uint32_t>(g_gpu.texture_window_value));
    // In the middle of a polyline the command word that chose blending is already consumed, so the
    // saved flag has to be sent again before further segments are drawn.
    if (g_gpu.gp0_state == GP0_FLAT_POLYLINE || g_gpu.gp0_state == GP0_SHADED_POLYLINE)
        gr_set_semi_transparency(g_gpu.polyline_semi_trans, g_gpu.semi_transparency);
    // Comes last, once g_gpu and the backend's drawing area hold the restored values.
    ws_nw_sync_target();
}

// Appends one formatted piece; false when it does not fit (or the formatter failed).
template <typename... Args>
bool append(char* text, int32_t capacity, int32_t& pos, const char* format, Args... args)
{
    int n = std::snprintf(text + pos, static_cast<size_t>(capacity - pos), format, args...);
    if (n < 0) {
        // A formatter error empties the whole text, while running out of room below keeps the
        // earlier pieces.
        text[0] = '\0';
        return false;
    }
    // snprintf returns the length it wanted, without the terminator. With capacity 16 and pos 10
    // there is room for 5 characters and the terminator, so n = 6 is too long and the text is cut
    // back to position 10.
    if (n >= capacity - pos) {
        text[pos] = '\0';
        return false;
    }
    pos += n;
    return true;
}

bool append_fields(char* text, int32_t capacity, int32_t& pos, const SnapField* fields, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!append(text, capacity, pos, " %s %llx", fields[i].name,
                    static_cast<unsigned long long>(field_value(fields[i]))))
            return false;
    return true;
}

} // namespace

uint32_t gpu_snapshot_bytes() { return dry_run_size(); }

// The caller must provide at least gpu_snapshot_bytes() bytes, as no capacity is passed in. A null
// buffer writes nothing.
void gpu_snapshot_write(uint8_t* buffer)
{
    uint32_t size = dry_run_size();
    if (!buffer)
        return;
    SnapshotCursor c{buffer, buffer + size, 0};
    gpu_snap_emit(&c);
}

int gpu_snapshot_read(const uint8_t* buffer, uint32_t size)
{
    // Checked before any field is read, so a null buffer or a record of another length leaves
    // g_gpu untouched.
    if (!buffer || size != dry_run_size())
        return 0;
    // Reads never write through the cursor.
    uint8_t* start = const_cast<uint8_t*>(buffer);
    SnapshotCursor c{start, start + size, 0};
    if (!gpu_snap_read(&c))
        return 0;
    // Only after a complete read, so the backend is never given values from a partly read record.
    push_restored_state();
    return 1;
}

uint32_t gpu_cosim_snapshot_bytes() { return gpu_snapshot_bytes(); }
void gpu_cosim_snapshot_write(uint8_t* buffer) { gpu_snapshot_write(buffer); }

void gpu_cosim_dump(char* text, int32_t capacity)
{
    if (!text || capacity < 1)
        return;
    // Gives a valid empty string even if the first piece does not fit.
    text[0] = '\0';
    int32_t pos = 0;
    if (!append_fields(text, capacity, pos, kHeadFields, count_of(kHeadFields)))
        return;
    for (int i = 0; i < GP0_CMD_BUF_WORDS; ++i)
        if (!append(text, capacity, pos, " gp0_cmd_buf%d %08x", i, g_gpu.gp0_cmd_buf[i]))
            return;
    if (!append_fields(text, capacity, pos, kTailFields, count_of(kTailFields)))
        return;
    // The closing newline is the last piece and the only newline, so a dump without it was cut
    // short.
    append(text, capacity, pos, "%s", "\n");
}
