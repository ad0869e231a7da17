// Little-endian field writer and reader over a flat snapshot buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace devices {

// Moves integers and raw byte runs to and from memory through a cursor that advances past each
// field, lowest byte first whatever the host's byte order. No tags or lengths are stored, so reads
// must repeat the writer's order and widths.
class ByteWriter {
public:
    explicit ByteWriter(uint8_t* out) : p_(out) {}
    void u8(uint32_t v) { *p_++ = uint8_t(v); }
    void u16(uint32_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void u64(uint64_t v) { put(v, 8); }
    void bytes(const void* src, size_t n)
    {
        // memcpy requires valid pointers even for zero bytes; the test lets an empty run pass
        // null.
        if (n)
            std::memcpy(p_, src, n);
        p_ += n;
    }
    uint8_t* position() const { return p_; }

private:
    void put(uint64_t v, int n)
    {
        // With n = 2, 0x1234 is stored as 0x34, 0x12; higher bits are dropped.
        for (int i = 0; i < n; ++i)
            *p_++ = uint8_t(v >> (8 * i));
    }
    uint8_t* p_;
};

// The caller checks the size before reading; the reader does not bound itself.
class ByteReader {
public:
    explicit ByteReader(const uint8_t* in) : p_(in) {}
    uint8_t u8() { return *p_++; }
    uint16_t u16() { return uint16_t(get(2)); }
    uint32_t u32() { return uint32_t(get(4)); }
    uint64_t u64() { return get(8); }
    void bytes(void* dst, size_t n)
    {
        if (n)
            std::memcpy(dst, p_, n);
        p_ += n;
    }
    void skip(size_t n) { p_ += n; }
    const uint8_t* position() const { return p_; }

private:
    uint64_t get(int n)
    {
        uint64_t v = 0;
        // Each byte is widened before shifting, because bytes 4 to 7 shift by 32 or more, too far
        // for an int.
        for (int i = 0; i < n; ++i)
            v |= uint64_t(*p_++) << (8 * i);
        return v;
    }
    const uint8_t* p_;
};

} // namespace devices
