// The snapshot stream: bounded little-endian fields over one device snapshot buffer, for the
// devices' snapshots and the save-state container above them.
#pragma once

#include <cstddef>
#include <cstdint>

// One pass over a device snapshot. A null cur only counts bytes (sizing pass).
struct SnapshotCursor {
    uint8_t* cur;
    uint8_t* end;
    uint64_t size;
};

// Each returns 1 on success, 0 on failure with the cursor unchanged.
int pst_w_u32(SnapshotCursor* c, uint32_t value);
int pst_w_u16(SnapshotCursor* c, uint16_t value);
int pst_w_u8(SnapshotCursor* c, uint8_t value);
int pst_w_bytes(SnapshotCursor* c, const void* src, size_t n);
int pst_r_u32(SnapshotCursor* c, uint32_t* out);
int pst_r_u16(SnapshotCursor* c, uint16_t* out);
int pst_r_u8(SnapshotCursor* c, uint8_t* out);
// A null destination skips n bytes.
int pst_r_bytes(SnapshotCursor* c, void* dst, size_t n);

// Field-by-field writing of a snapshot whose size the caller knows. A field that does not fit
// ends the pass: it and every later field are dropped.
class SnapshotWriter {
public:
    SnapshotWriter(void* out, size_t size)
        : c_{static_cast<uint8_t*>(out), static_cast<uint8_t*>(out) + size, 0}
    {
    }
    void u8(uint32_t v) { ok_ = ok_ && pst_w_u8(&c_, uint8_t(v)); }
    void u16(uint32_t v) { ok_ = ok_ && pst_w_u16(&c_, uint16_t(v)); }
    void u32(uint32_t v) { ok_ = ok_ && pst_w_u32(&c_, v); }
    void u64(uint64_t v)
    {
        u32(uint32_t(v));
        u32(uint32_t(v >> 32));
    }
    void bytes(const void* src, size_t n) { ok_ = ok_ && pst_w_bytes(&c_, src, n); }
    bool ok() const { return ok_; }

private:
    SnapshotCursor c_;
    bool ok_ = true;
};

// Field-by-field reading of a snapshot whose size the caller has checked. A field past the end
// ends the pass: it and every later field read as zero.
class SnapshotReader {
public:
    SnapshotReader(const void* in, size_t size)
        : c_{const_cast<uint8_t*>(static_cast<const uint8_t*>(in)),
             const_cast<uint8_t*>(static_cast<const uint8_t*>(in)) + size, 0}
    {
    }
    uint8_t u8()
    {
        uint8_t v = 0;
        ok_ = ok_ && pst_r_u8(&c_, &v);
        return ok_ ? v : 0;
    }
    uint16_t u16()
    {
        uint16_t v = 0;
        ok_ = ok_ && pst_r_u16(&c_, &v);
        return ok_ ? v : 0;
    }
    uint32_t u32()
    {
        uint32_t v = 0;
        ok_ = ok_ && pst_r_u32(&c_, &v);
        return ok_ ? v : 0;
    }
    uint64_t u64()
    {
        uint64_t lo = u32();
        return lo | uint64_t(u32()) << 32;
    }
    void bytes(void* dst, size_t n) { ok_ = ok_ && pst_r_bytes(&c_, dst, n); }
    void skip(size_t n) { bytes(nullptr, n); }
    bool ok() const { return ok_; }

private:
    SnapshotCursor c_;
    bool ok_ = true;
};
