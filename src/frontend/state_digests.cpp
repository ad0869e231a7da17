// Per-part CRC-32 fingerprints of the machine, compared by the rollback self-check.
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "devices/devices.h"
#include "gpu/gpu.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t RAM_BYTES = 2u << 20;
constexpr size_t SCRATCHPAD_BYTES = 1024;
constexpr size_t VRAM_BYTES = 1024 * 512 * 2;
constexpr int SIO_PARTS = 5;

// A running CRC-32: starts inverted, inverted again at the end.
struct Crc {
    uint32_t v = 0xFFFFFFFFu;
    void bytes(const void* p, size_t n) { v = crc32_update(v, static_cast<const unsigned char*>(p), n); }
    void u32(uint32_t x)
    {
        // Splitting the word by shifts fixes the byte order whatever the host's: 0x11223344 is
        // hashed as 44 33 22 11.
        const unsigned char b[4] = {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)};
        bytes(b, 4);
    }
    void u16(uint16_t x)
    {
        const unsigned char b[2] = {uint8_t(x), uint8_t(x >> 8)};
        bytes(b, 2);
    }
    void u64(uint64_t x)
    {
        // Low half first, which continues the little-endian order of u32.
        u32(uint32_t(x));
        u32(uint32_t(x >> 32));
    }
    void words(const uint32_t* w, size_t n)
    {
        for (size_t i = 0; i < n; ++i) u32(w[i]);
    }
    // Leaves v unchanged, so reading the result does not end the run.
    uint32_t done() const { return ~v; }
};

// A scratch buffer that only grows and stays allocated between calls.
struct Scratch {
    uint8_t* data = nullptr;
    size_t capacity = 0;
    uint8_t* fit(size_t size)
    {
        if (size > capacity) {
            // The result goes into its own variable because a failed realloc leaves the old block
            // allocated; data and capacity then still describe it.
            void* grown = std::realloc(data, size);
            if (!grown)
                return nullptr;
            data = static_cast<uint8_t*>(grown);
            capacity = size;
        }
        return data;
    }
};

// These buffers are shared by later calls, so digests must not run on two threads at once.
// s_shared can serve three devices because snapshot_crc finishes hashing before the next snapshot
// overwrites it.
Scratch s_gpu, s_cdrom, s_shared, s_sio_parts, s_sio_whole;

template <typename Write>
uint32_t snapshot_crc(Scratch& scratch, uint32_t size, Write write)
{
    // An absent snapshot and a failed allocation both yield 0, so a zero here does not tell the
    // two apart.
    uint8_t* buf = size ? scratch.fit(size) : nullptr;
    if (!buf)
        return 0;
    write(buf);
    return crc32_compute(buf, size);
}

uint32_t mdec_crc()
{
    return snapshot_crc(s_shared, mdec_snapshot_bytes(), [](uint8_t* b) { mdec_snapshot_write(b); });
}

uint32_t spu_snapshot_crc()
{
    return snapshot_crc(s_shared, spu_snapshot_bytes(), [](uint8_t* b) { spu_snapshot_write(b); });
}

int s_regs_only = -1;  // read once from the environment

bool spu_regs_only()
{
    int& cached = s_regs_only;
    // -1 means not read yet. Just the exact text "1" turns the mode on; an unset variable or
    // another value stores 0.
    if (cached < 0) {
        const char* v = std::getenv("PSX_RB_SPU_DIG_REGS_ONLY");
        cached = v && std::strcmp(v, "1") == 0 ? 1 : 0;
        if (cached)
            std::fprintf(stderr, "corvantis: rb SPU digest REGS-ONLY (PSX_RB_SPU_DIG_REGS_ONLY=1 — skip SPU RAM in spu/aux)\n");
    }
    return cached == 1;
}

// Writes the serial-port snapshot into scratch; its size, 0 when there is none.
uint32_t sio_write(Scratch& scratch)
{
    uint32_t size = sio_snapshot_bytes();
    uint8_t* buf = size ? scratch.fit(size) : nullptr;
    if (!buf)
        return 0;
    sio_snapshot_write(buf);
    return size;
}

// The part end offsets, when they describe the snapshot of the given size.
bool sio_ends(uint32_t size, uint32_t ends[SIO_PARTS])
{
    sio_snapshot_section_ends(ends);
    // The ends must close at the snapshot size and must not go backwards. For a size of 40, {10,
    // 20, 20, 30, 40} is accepted, with an empty third part, while {10, 8, 20, 30, 40} is
    // rejected.
    if (ends[SIO_PARTS - 1] != size)
        return false;
    uint32_t prev = 0;
    for (int i = 0; i < SIO_PARTS; ++i) {
        if (ends[i] < prev || ends[i] > size)
            return false;
        prev = ends[i];
    }
    return true;
}

}  // namespace

// Hashes five parts separately, then folds their CRCs into combined_crc, so a mismatch can be
// traced to one part. The output is cleared first, and a null ctx leaves it all zero.
void netplay_core_digest_parts(const CPUState* ctx, CoreDigestParts* out)
{
    if (!out)
        return;
    *out = CoreDigestParts{};
    if (!ctx)
        return;
    Crc cpu;
    // The order of the fields is part of the result: moving, adding or dropping one changes the
    // digest even for equal machine states.
    cpu.words(ctx->gpr, 32);
    cpu.u32(ctx->pc);
    cpu.u32(ctx->hi);
    cpu.u32(ctx->lo);
    cpu.u32(ctx->cop0[COP0_SR]);
    cpu.u32(ctx->cop0[COP0_CAUSE]);
    cpu.u32(ctx->cop0[COP0_EPC]);
    cpu.words(ctx->gte_data, 32);
    cpu.words(ctx->gte_ctrl, 32);
    out->cpu_crc = cpu.done();

    Crc clock;
    clock.u64(psx_cycle_count);
    clock.u32(i_stat);
    clock.u32(i_mask);
    clock.u32(interrupts_get_cycles_since_vblank());
    // The instruction-cache words are hashed with the cycle and interrupt state, so a cache
    // difference shows up in clock_crc.
    clock.words(g_psx_icache_tv, 1024);
    out->clock_crc = clock.done();

    uint16_t counts[3], targets[3];
    uint32_t modes[3], irq[3], rem[3];
    timers_get_snapshot(counts, modes, targets, irq, rem);
    Crc timers;
    // Counts and targets go in as 16-bit values, the rest as 32-bit words; a change of width would
    // alter the digest.
    for (uint16_t c : counts) timers.u16(c);
    timers.words(modes, 3);
    for (uint16_t t : targets) timers.u16(t);
    timers.words(irq, 3);
    timers.words(rem, 3);
    out->timers_crc = timers.done();

    const uint8_t* ram = memory_get_ram_ptr();
    // Missing RAM gives 0 rather than a failure, and that 0 still enters the combined value.
    out->ram_crc = ram ? crc32_compute(ram, RAM_BYTES) : 0;

    Crc dirty;
    const uint32_t n = dirty_ram_get_bitmap_word_count();
    for (uint32_t i = 0; i < n; ++i) dirty.u32(dirty_ram_get_bitmap_word(i));
    out->dirty_crc = dirty.done();

    Crc all;
    // Folds the part CRCs rather than the raw data, so RAM is not hashed a second time.
    for (uint32_t v : {out->cpu_crc, out->clock_crc, out->timers_crc, out->ram_crc, out->dirty_crc}) all.u32(v);
    out->combined_crc = all.done();
}

uint32_t netplay_core_digest(const CPUState* ctx)
{
    if (!ctx)
        return 0;
    CoreDigestParts parts;
    netplay_core_digest_parts(ctx, &parts);
    return parts.combined_crc;
}

uint32_t netplay_av_digest()
{
    const uint16_t* vram = gpu_get_vram();
    uint32_t size = gpu_snapshot_bytes();
    uint8_t* buf = size ? s_gpu.fit(size) : nullptr;
    Crc crc;
    // Without a snapshot buffer VRAM alone is hashed. With neither, nothing is added and the
    // result is ~0xFFFFFFFF = 0.
    if (buf) {
        gpu_snapshot_write(buf);
        crc.bytes(buf, size);
    }
    if (vram)
        crc.bytes(vram, VRAM_BYTES);
    return crc.done();
}

uint32_t netplay_cdrom_digest()
{
    return snapshot_crc(s_cdrom, cdrom_snapshot_bytes(), [](uint8_t* b) { cdrom_snapshot_write(b); });
}

uint32_t netplay_dma_digest()
{
    return snapshot_crc(s_shared, dma_snapshot_bytes(), [](uint8_t* b) { dma_snapshot_write(b); });
}

uint32_t netplay_mdec_digest() { return mdec_crc(); }

uint32_t netplay_spu_regs_digest() { return spu_snapshot_crc(); }

uint32_t netplay_spu_digest()
{
    Crc crc;
    crc.u32(spu_snapshot_crc());
    const uint8_t* ram = spu_get_ram_ptr();
    // The regs-only setting changes this value, and with it the aux and baseline digests, so two
    // runs compare meaningfully only under the same setting.
    if (!spu_regs_only() && ram)
        crc.bytes(ram, spu_get_ram_bytes());
    return crc.done();
}

uint32_t netplay_aux_digest()
{
    Crc crc;
    crc.u32(netplay_spu_digest());
    crc.u32(mdec_crc());
    return crc.done();
}

uint32_t netplay_spad_digest()
{
    const uint8_t* spad = memory_get_scratchpad_ptr();
    return spad ? crc32_compute(spad, SCRATCHPAD_BYTES) : 0;
}

uint32_t netplay_sio_digest_parts(uint32_t out[SIO_PARTS])
{
    // A null array turns the call into a size query: it returns the snapshot's bytes, not a CRC.
    if (!out)
        return sio_snapshot_bytes();
    // Cleared before the checks, so a missing or inconsistent snapshot leaves five zeros along
    // with the 0 result.
    std::memset(out, 0, sizeof(uint32_t) * SIO_PARTS);
    uint32_t size = sio_write(s_sio_parts);
    uint32_t ends[SIO_PARTS];
    if (!size || !sio_ends(size, ends))
        return 0;
    uint32_t start = 0;
    for (int i = 0; i < SIO_PARTS; ++i) {
        // Each part covers the bytes from the previous end up to its own; the call returns the CRC
        // of the last part.
        out[i] = crc32_compute(s_sio_parts.data + start, ends[i] - start);
        start = ends[i];
    }
    return out[SIO_PARTS - 1];
}

uint32_t netplay_sio_digest()
{
    uint32_t size = sio_write(s_sio_whole);
    if (!size)
        return 0;
    uint32_t ends[SIO_PARTS];
    // Leaves out the last part when the ends are valid: with ends 10, 20, 20, 30, 40 the first 30
    // bytes are hashed. Otherwise the whole snapshot is used.
    uint32_t len = sio_ends(size, ends) ? ends[SIO_PARTS - 2] : size;
    return crc32_compute(s_sio_whole.data, len);
}

// Folds the device digests that netplay_core_digest does not cover, apart from the GPU, which has
// netplay_av_digest. The order of the list is part of the value.
uint32_t netplay_baseline_ext_digest()
{
    Crc crc;
    for (uint32_t v : {netplay_aux_digest(), netplay_cdrom_digest(), netplay_spad_digest(), netplay_dma_digest(),
                       netplay_sio_digest()})
        crc.u32(v);
    return crc.done();
}

uint32_t netplay_master_digest(const CPUState* ctx)
{
    // A null context gives 0 without taking the CD-ROM snapshot.
    if (!ctx)
        return 0;
    Crc crc;
    crc.u32(netplay_core_digest(ctx));
    crc.u32(netplay_cdrom_digest());
    return crc.done();
}

// Makes the next SPU digest read the environment again; the scratch buffers keep their memory.
void netplay_digest_reset_for_tests() { s_regs_only = -1; }
