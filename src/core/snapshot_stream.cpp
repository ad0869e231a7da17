// The snapshot stream's bounded fields.
#include "core/snapshot_stream.h"

#include <cstring>

// Moves fixed-width integers and raw byte runs between host values and a snapshot buffer. The 16-
// and 32-bit functions go through a small byte array and leave the bounds check and the cursor
// advance to the two byte-run functions, so a field moves whole or not at all. With a null cur a
// write only adds to size, while a read fails.
int pst_w_bytes(SnapshotCursor* c, const void* src, size_t n)
{
    if (!c->cur) {
        c->size += n;
        return 1;
    }
    // Comparing the room left with n, rather than forming cur + n, keeps a huge n from overflowing
    // the pointer.
    if (!c->end || c->end < c->cur || static_cast<size_t>(c->end - c->cur) < n)
        return 0;
    if (n)
        std::memcpy(c->cur, src, n);
    c->cur += n;
    c->size += n;
    return 1;
}

int pst_w_u32(SnapshotCursor* c, uint32_t value)
{
    // Shifts make the order independent of the host: 0x11223344 is stored as 44 33 22 11.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return pst_w_bytes(c, bytes, sizeof bytes);
}

int pst_w_u16(SnapshotCursor* c, uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return pst_w_bytes(c, bytes, sizeof bytes);
}

int pst_w_u8(SnapshotCursor* c, uint8_t value) { return pst_w_bytes(c, &value, 1); }

int pst_r_bytes(SnapshotCursor* c, void* dst, size_t n)
{
    if (!c->cur || !c->end || c->end < c->cur || static_cast<size_t>(c->end - c->cur) < n)
        return 0;
    if (dst && n)
        std::memcpy(dst, c->cur, n);
    c->cur += n;
    return 1;
}

int pst_r_u32(SnapshotCursor* c, uint32_t* out)
{
    uint8_t b[4];
    if (!pst_r_bytes(c, b, sizeof b))
        return 0;
    *out = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return 1;
}

int pst_r_u16(SnapshotCursor* c, uint16_t* out)
{
    uint8_t b[2];
    if (!pst_r_bytes(c, b, sizeof b))
        return 0;
    *out = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return 1;
}

int pst_r_u8(SnapshotCursor* c, uint8_t* out) { return pst_r_bytes(c, out, 1); }
