// CD-ROM drive and disc images: public interface.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- crc32.cpp ----

// Advances a reflected CRC-32 register (polynomial 0xEDB88320) over len bytes,
// without inversion on entry or exit.
uint32_t crc32_update(uint32_t crc, const unsigned char* data, size_t len);
// The standard CRC-32 of the buffer (same value as zlib's crc32).
uint32_t crc32_compute(const unsigned char* data, size_t len);

// ---- sha256.cpp ----

struct Sha256Context {
    uint32_t state[8];
    uint64_t total;
    unsigned char buffer[64];
    uint64_t buffered;
};

void psx_sha256_init(Sha256Context* ctx);
void psx_sha256_update(Sha256Context* ctx, const void* data, size_t len);
// Writes the 32-byte digest; the context is not reset.
void psx_sha256_final(Sha256Context* ctx, unsigned char out[32]);
void psx_sha256_compute(const void* data, size_t len, unsigned char out[32]);

// ---- not built yet (standins.cpp) ----

// Advances the CD-ROM controller by elapsed cycles.
void cdrom_advance(uint32_t cycles);
// Cycles to the controller's next event when the mask has bit 2; all ones for none.
uint32_t cdrom_cycles_to_irq(uint32_t mask);
