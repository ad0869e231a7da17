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

// DMA port of channel 3: the next little-endian word of the current sector slot
// (0 with nothing to read), whether a word can be read, and the words a CD DMA
// block should move.
uint32_t cdrom_dma_read();
int cdrom_dma_ready();
uint32_t cdrom_dma_sector_word_count();
// The sector of the last Setloc (logged with each CD transfer).
int32_t cdrom_get_setloc_lba();

// The controller's debug record; the fields the DMA history reads.
struct CdromDebugSnapshot {
    uint32_t mode_reg;
    uint32_t slot_read_pos;
    uint32_t slot_has_unread;
    uint32_t slot_size;
    int32_t last_sector_lba;
    uint32_t last_sector_size;
    uint8_t last_sector_mode;
};
// Fills the debug record (zeroed first); returns out (null for null).
CdromDebugSnapshot* cdrom_debug_snapshot(CdromDebugSnapshot* out);
