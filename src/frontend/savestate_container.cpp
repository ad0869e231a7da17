/*
 * Writes and restores emulator save states: a fixed header of little-endian words, then tagged
 * sections carrying an id, a compression flag and a stored length. Saving walks the machine state
 * and pushes each section through one sink that is either a file or a growing memory buffer.
 * Loading checks the header, unpacks every section into memory, validates the whole set and only
 * then applies it in file order, so a rejected state leaves the running machine untouched. Raw
 * saves and VRAM restores share a mirror of VRAM together with the GPU's dirty-row marks, and both
 * must change together or later raw saves would store stale rows.
 */
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "core/cycles_inline.h"
#include "devices/devices.h"
#include "gpu/gpu.h"
#include "gte/gte.h"
#include "platform/platform.h"

#include <zlib.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Starting sizes only, not limits: sink_write doubles a buffer that outgrows them. Uncompressed
// RAM and VRAM alone take 2097152 + 1048576 = 3145728 bytes, hence the larger start for raw saves.
constexpr size_t MEM_INITIAL_CAPACITY = 262144;
constexpr size_t SAVE_BUFFER_CAPACITY = 2097152;
constexpr size_t SAVE_BUFFER_RAW_CAPACITY = 5242880;
constexpr size_t COMPRESS_MIN_BYTES = 256;
constexpr int COMPRESS_LEVEL = 1;
constexpr uint32_t CPU_WORDS = 131;
constexpr uint32_t RAM_BYTES = 2097152;
constexpr uint32_t SCRATCH_BYTES = 1024;
constexpr int VRAM_W = 1024;
constexpr int VRAM_H = 512;
constexpr uint32_t VRAM_BYTES = VRAM_W * VRAM_H * 2;
constexpr uint32_t ICACHE_WORDS = 1024;
constexpr uint32_t MDEC_LAYOUT_VERSION = 1;
constexpr uint32_t MDEC_MIN_BYTES = 340;
// A serial section exactly this many bytes shorter than the current layout is still accepted on
// load.
constexpr uint32_t SIO_OLD_LAYOUT_SHORTER = 16;
constexpr uint32_t TIMER_SECTION_BYTES = 48;
constexpr uint32_t IRQ_SECTION_BYTES = 12;
constexpr uint32_t IRQ_SECTION_BYTES_OLD = 8;
// One bit per section id. SEC_ICACHE is id 16 and falls outside the mask, so a state without it
// still loads.
constexpr uint32_t REQUIRED_SECTIONS = 0xFFFEu;  // ids 1-15

// These values are stored in the files, so inserting or reordering entries changes the meaning of
// existing states. New ids belong at the end; ids from 32 up do not fit the presence mask built in
// validate.
enum SectionId : uint32_t {
    SEC_CPU = 1, SEC_RAM, SEC_SCRATCH, SEC_IRQ, SEC_TIMERS, SEC_CLOCK, SEC_GPU, SEC_VRAM,
    SEC_SPU, SEC_SPU_RAM, SEC_CDROM, SEC_DMA, SEC_SIO, SEC_DIRTY, SEC_MDEC, SEC_ICACHE,
};

// Writes byte by byte, lowest first, so the stored order does not depend on the host and p needs
// no alignment.
void put_u32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put_u64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// The top byte is widened to unsigned before its shift, because a value of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t get_u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t get_u64(const uint8_t* p) { return get_u32(p) | (uint64_t(get_u32(p + 4)) << 32); }

// ---- writing ----

int sink_write(StateWriter* w, const void* src, size_t n)
{
    // With a file set, the memory fields are not used at all.
    if (w->file)
        return std::fwrite(src, 1, n, w->file) == n ? 1 : 0;
    // Rules out wraparound, so the sums used + n below are exact.
    if (n > SIZE_MAX - w->used)
        return 0;
    if (w->used + n > w->capacity) {
        // Doubles until the data fits: with 262000 bytes used, 1000 more and a capacity of 262144,
        // the need is 263000 and the new capacity 524288. A writer that starts with no capacity
        // begins from the default, since doubling zero would never end.
        size_t cap = w->capacity ? w->capacity : MEM_INITIAL_CAPACITY;
        while (cap < w->used + n) {
            if (cap > SIZE_MAX / 2)
                return 0;
            cap *= 2;
        }
        // The result is held apart from w->data because a failed realloc leaves the old block
        // alive; the writer still owns it and save_buffer frees it.
        auto* grown = static_cast<uint8_t*>(std::realloc(w->data, cap));
        if (!grown)
            return 0;
        w->data = grown;
        w->capacity = cap;
    }
    // An empty section may come with a null source, which memcpy must not be given.
    if (n)
        std::memcpy(w->data + w->used, src, n);
    w->used += n;
    return 1;
}

int write_section_header(StateWriter* w, uint32_t id, uint32_t compressed, uint64_t stored)
{
    // Layout: id at byte 0, compression flag at 4, 64-bit stored length at 8. read_sections uses
    // the same offsets.
    uint8_t h[SAVESTATE_SECTION_HEADER_BYTES];
    put_u32(h, id & 0xFF);
    put_u32(h + 4, compressed);
    put_u64(h + 8, stored);
    return sink_write(w, h, sizeof h);
}

// Compressed form: raw length, then one zlib stream; kept even when not smaller.
int write_section(StateWriter* w, uint32_t id, const void* data, size_t n)
{
    // Small sections such as the 8-byte clock or the 48-byte timers are stored plain, while the
    // 524-byte CPU block qualifies for packing. The upper limit exists because the raw length is
    // kept in 32 bits.
    if (!w->raw && n >= COMPRESS_MIN_BYTES && n < (uint64_t(1) << 32)) {
        uLongf bound = compressBound(static_cast<uLong>(n));
        // The four extra bytes in front of the stream hold the raw length. A failed allocation
        // gives null here instead of throwing, and the section then falls through to plain
        // storage.
        std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[bound + 4]);
        if (packed && compress2(packed.get() + 4, &bound, static_cast<const Bytef*>(data),
                                static_cast<uLong>(n), COMPRESS_LEVEL) == Z_OK) {
            put_u32(packed.get(), static_cast<uint32_t>(n));
            // compress2 has replaced the worst-case size in bound with the actual stream length,
            // so the stored length is that plus the 4-byte prefix.
            return write_section_header(w, id, 1, bound + 4) && sink_write(w, packed.get(), bound + 4);
        }
    }
    return write_section_header(w, id, 0, n) && sink_write(w, data, n);
}

// Asks the device for its snapshot size, lets it fill a buffer of that size and stores the result.
// For most devices section_size_ok later compares the stored size with the same size function, so
// a changed snapshot size makes older states unloadable.
template <typename Size, typename Write>
int write_device_section(StateWriter* w, uint32_t id, Size size_fn, Write write_fn)
{
    uint32_t n = size_fn();
    // At least one byte is allocated so that write_fn gets a real pointer even for an empty
    // snapshot; the section is still written with length n.
    std::vector<uint8_t> buf(n ? n : 1);
    write_fn(buf.data());
    return write_section(w, id, buf.data(), n);
}

// Nine words of 4 bytes fill the 36-byte header. The section count is word 7, at byte 28, where
// read_sections looks for it; it must equal the number of sections the two section writers emit,
// six here and ten for the devices.
int write_header(StateWriter* w, uint32_t bios, uint32_t entry)
{
    uint8_t h[SAVESTATE_HEADER_BYTES] = {};
    const uint32_t words[9] = {SAVESTATE_MAGIC, SAVESTATE_VERSION, bios, entry, SAVESTATE_CODEGEN_HASH,
                               static_cast<uint32_t>(SAVESTATE_ABI_TAG), SAVESTATE_CODEGEN_VERSION,
                               SAVESTATE_SECTION_COUNT, 0};
    for (int i = 0; i < 9; ++i)
        put_u32(h + 4 * i, words[i]);
    return sink_write(w, h, sizeof h);
}

// Gathers the CPU, memory, interrupt, timer and clock state. Missing RAM or scratchpad fails the
// save before any of these sections is written.
int write_machine_sections(StateWriter* w, const CPUState* ctx)
{
    uint8_t* ram = memory_get_ram_ptr();
    uint8_t* scratch = memory_get_scratchpad_ptr();
    if (!ram || !scratch)
        return 0;
    uint8_t cpu[CPU_WORDS * 4];
    std::memcpy(cpu, ctx, sizeof cpu);  // the pinned architectural prefix
    uint8_t irq[IRQ_SECTION_BYTES];
    put_u32(irq, i_stat);
    put_u32(irq + 4, i_mask);
    put_u32(irq + 8, interrupts_get_cycles_since_vblank());
    uint16_t counts[3], targets[3];
    uint32_t modes[3], irqs[3], rems[3];
    timers_get_snapshot(counts, modes, targets, irqs, rems);
    uint8_t tim[TIMER_SECTION_BYTES];
    // Packs field by field, three timers at a time: 6 bytes of counts, 12 of modes, 6 of targets,
    // 12 of irqs and 12 of rems, 48 in all. apply_timers must read in the same order.
    uint8_t* p = tim;
    for (uint16_t c : counts) { *p++ = uint8_t(c); *p++ = uint8_t(c >> 8); }
    for (uint32_t m : modes) { put_u32(p, m); p += 4; }
    for (uint16_t t : targets) { *p++ = uint8_t(t); *p++ = uint8_t(t >> 8); }
    for (uint32_t s : irqs) { put_u32(p, s); p += 4; }
    for (uint32_t r : rems) { put_u32(p, r); p += 4; }
    // Cycles still held in the batch must reach psx_cycle_count before it is read, or the stored
    // clock would lag behind.
    psx_cyc_batch_flush();
    uint8_t clock[8];
    put_u64(clock, psx_cycle_count);
    return write_section(w, SEC_CPU, cpu, sizeof cpu) && write_section(w, SEC_RAM, ram, RAM_BYTES) &&
           write_section(w, SEC_SCRATCH, scratch, SCRATCH_BYTES) && write_section(w, SEC_IRQ, irq, sizeof irq) &&
           write_section(w, SEC_TIMERS, tim, sizeof tim) && write_section(w, SEC_CLOCK, clock, sizeof clock);
}

// VRAM mirror kept by raw writers while dirty-row tracking is on.
uint16_t* s_vram_mirror = nullptr;
// Separate from the pointer: the buffer stays allocated when its contents go stale, and a zero
// here makes the next refresh copy everything.
int s_vram_mirror_valid = 0;
// Statistics on the latest VRAM capture. VRAM_H with the incremental flag at 0 stands for a full
// copy and is also the starting value.
uint32_t s_last_vram_dirty_rows = VRAM_H;
int s_last_vram_incremental = 0;

// One-shot capture armed by boot_state_set_capture.
constexpr size_t CAPTURE_PATH_CAP = 512;
// An empty string means nothing is armed.
char s_capture_path[CAPTURE_PATH_CAP] = "";
uint32_t s_capture_bios = 0;
uint32_t s_capture_entry = 0;

// Allocates on first use and keeps the buffer from then on. Fresh memory is uninitialised, so
// callers must fill it before setting s_vram_mirror_valid.
bool mirror_alloc()
{
    if (!s_vram_mirror)
        s_vram_mirror = static_cast<uint16_t*>(std::malloc(VRAM_BYTES));
    return s_vram_mirror != nullptr;
}

// Refreshes the mirror from the GPU's VRAM: all of it, or only the dirty rows.
bool mirror_refresh()
{
    if (!mirror_alloc())
        return false;
    const uint16_t* vram = gpu_get_vram_ptr();
    const int dirty = gpu_vram_dirty_row_count();
    if (!vram) {
        // Without a direct VRAM pointer there is no row to copy selectively, so the whole image is
        // read back through the renderer.
        gr_vram_transfer_out(0, 0, VRAM_W, VRAM_H, s_vram_mirror);
        s_last_vram_dirty_rows = VRAM_H;
        s_last_vram_incremental = 0;
    } else if (!s_vram_mirror_valid || dirty > VRAM_H - 1) {
        // A full copy is needed when the mirror has no valid base to patch, and one block copy
        // also serves when all 512 rows are dirty.
        std::memcpy(s_vram_mirror, vram, VRAM_BYTES);
        s_last_vram_dirty_rows = VRAM_H;
        s_last_vram_incremental = 0;
    } else {
        const uint64_t* mask = gpu_vram_dirty_mask();
        // The mask holds 64 rows per word: row 70 is bit 6 of word 1. Each marked row copies 1024
        // pixels, 2048 bytes; unmarked rows keep what the previous refresh or load left there.
        for (int row = 0; row < VRAM_H; ++row)
            if (mask[row >> 6] >> (row & 63) & 1)
                std::memcpy(s_vram_mirror + row * VRAM_W, vram + row * VRAM_W, VRAM_W * 2);
        s_last_vram_dirty_rows = static_cast<uint32_t>(dirty);
        s_last_vram_incremental = 1;
    }
    // Optional cross-check against a full read through the renderer. On a mismatch the mirror
    // takes the renderer's image, so the save that follows stores that one.
    if (gpu_vram_dirty_verify_enabled()) {
        std::vector<uint16_t> check(VRAM_W * VRAM_H);
        gr_vram_transfer_out(0, 0, VRAM_W, VRAM_H, check.data());
        if (std::memcmp(check.data(), s_vram_mirror, VRAM_BYTES) != 0) {
            std::fprintf(stderr, "corvantis: VRAM dirty VERIFY FAIL dirty_rows=%u incr=%d — forcing full mirror\n",
                         s_last_vram_dirty_rows, s_last_vram_incremental);
            std::memcpy(s_vram_mirror, check.data(), VRAM_BYTES);
            s_last_vram_dirty_rows = VRAM_H;
            s_last_vram_incremental = 0;
        }
    }
    // The marks are cleared only once the mirror is up to date, because from here on they mean
    // rows changed since this copy. Clearing them earlier, or anywhere else without updating the
    // mirror, would lose rows from the next incremental save.
    s_vram_mirror_valid = 1;
    gpu_vram_dirty_clear();
    return true;
}

// Only raw saves with tracking on go through the mirror. Other saves read all of VRAM into a
// temporary buffer and leave mirror, valid flag and dirty marks alone, so they do not disturb a
// later incremental save.
int write_vram_section(StateWriter* w)
{
    if (w->raw && gpu_vram_dirty_tracking())
        return mirror_refresh() && write_section(w, SEC_VRAM, s_vram_mirror, VRAM_BYTES);
    std::vector<uint16_t> vram(VRAM_W * VRAM_H);
    gr_vram_transfer_out(0, 0, VRAM_W, VRAM_H, vram.data());
    s_last_vram_dirty_rows = VRAM_H;
    s_last_vram_incremental = 0;
    return write_section(w, SEC_VRAM, vram.data(), VRAM_BYTES);
}

int write_device_sections(StateWriter* w)
{
    if (!write_device_section(w, SEC_GPU, gpu_snapshot_bytes, gpu_snapshot_write) || !write_vram_section(w))
        return 0;
    uint8_t* spu_ram = spu_get_ram_ptr();
    uint32_t spu_ram_bytes = spu_get_ram_bytes();
    // A sound RAM of size zero may have no pointer; a missing pointer with a nonzero size fails
    // the save.
    if (!spu_ram && spu_ram_bytes)
        return 0;
    uint32_t dirty[16];
    uint32_t dirty_words = dirty_ram_get_bitmap_word_count();
    // Bounds the copy to the local array, so at most 16 words or 64 bytes are stored.
    if (dirty_words > 16)
        dirty_words = 16;
    for (uint32_t i = 0; i < dirty_words; ++i)
        dirty[i] = dirty_ram_get_bitmap_word(i);
    // Loading applies sections in file order, so the dirty-RAM bitmap, written last, is restored
    // after RAM itself.
    return write_device_section(w, SEC_SPU, spu_snapshot_bytes, spu_snapshot_write) &&
           write_section(w, SEC_SPU_RAM, spu_ram, spu_ram_bytes) &&
           write_device_section(w, SEC_CDROM, cdrom_snapshot_bytes, cdrom_snapshot_write) &&
           write_device_section(w, SEC_DMA, dma_snapshot_bytes, dma_snapshot_write) &&
           write_device_section(w, SEC_SIO, sio_snapshot_bytes, sio_snapshot_write) &&
           write_device_section(w, SEC_MDEC, mdec_snapshot_bytes, mdec_snapshot_write) &&
           write_section(w, SEC_ICACHE, g_psx_icache_tv, ICACHE_WORDS * 4) &&
           write_section(w, SEC_DIRTY, dirty, dirty_words * 4);
}

// On success the malloc'd buffer passes to the caller through out. On failure it is freed here and
// out and out_size stay unwritten.
int save_buffer(const CPUState* ctx, uint32_t bios, uint32_t entry, uint8_t** out, size_t* out_size,
                size_t capacity, int raw)
{
    StateWriter w{nullptr, static_cast<uint8_t*>(std::malloc(capacity)), 0, capacity, raw};
    if (!w.data)
        return 0;
    if (!boot_state_save_to(&w, ctx, bios, entry)) {
        // Frees w.data rather than a saved copy of the first pointer, since growth may have moved
        // the block.
        std::free(w.data);
        return 0;
    }
    *out = w.data;
    *out_size = w.used;
    return 1;
}

// ---- checking ----

void add_reason(char* reason, size_t cap, const char* fmt, ...)
{
    if (!reason || cap == 0)
        return;
    size_t len = std::strlen(reason);
    if (len + 1 >= cap)
        return;
    if (len) {
        reason[len++] = ',';
        reason[len] = 0;
        if (len + 1 >= cap)
            return;
    }
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(reason + len, cap - len, fmt, ap);
    va_end(ap);
}

// ---- loading ----

double now_ms()
{
    return static_cast<double>(platform::perf_counter()) * 1000.0 / static_cast<double>(platform::perf_frequency());
}

struct Section {
    uint32_t id;
    std::vector<uint8_t> bytes;
};

// Always returns false so that callers can log and reject in one statement. The number is usually
// a section id, but for a truncated header it is the section's index, as the id could not be read.
bool fail(const char* what, uint32_t id = 0)
{
    std::fprintf(stderr, "boot_state: reject — %s (section %u)\n", what, id);
    return false;
}

// Splits the buffer into unpacked sections. The caller must have checked that len covers the file
// header; after that off never passes len, because each advance is first compared with the bytes
// left, and so len - off cannot wrap.
bool read_sections(const uint8_t* buf, size_t len, std::vector<Section>& out)
{
    uint32_t count = get_u32(buf + 28);
    size_t off = SAVESTATE_HEADER_BYTES;
    // Every section is held at once: their total, not only each one, stays within a state's
    // bound, so a small file of many compressed sections cannot claim gigabytes.
    size_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (len - off < SAVESTATE_SECTION_HEADER_BYTES)
            return fail("truncated section header", i);
        uint32_t id = get_u32(buf + off);
        uint32_t compressed = get_u32(buf + off + 4);
        uint64_t stored = get_u64(buf + off + 8);
        off += SAVESTATE_SECTION_HEADER_BYTES;
        // Tested against the remaining bytes before off moves, so a huge 64-bit length cannot wrap
        // the offset.
        if (stored > SAVESTATE_MAX_BYTES || stored > len - off)
            return fail("section length beyond the file", id);
        const uint8_t* p = buf + off;
        off += stored;
        Section s{id, {}};
        if (compressed == 0) {
            s.bytes.assign(p, p + stored);
        } else if (compressed == 1) {
            if (stored < 4)
                return fail("compressed section too short", id);
            uint32_t raw = get_u32(p);
            // The claimed size is checked before the resize, so a false length cannot trigger a
            // huge allocation. Zero is refused too, as the writer packs nothing under 256 bytes.
            if (raw == 0 || raw > SAVESTATE_MAX_BYTES)
                return fail("bad raw length", id);
            // The limit is 64 MiB for all sections together: with 60 MiB already unpacked, a
            // section claiming 5 MiB is refused because only 4 remain.
            if (raw > SAVESTATE_MAX_BYTES - total)
                return fail("sections larger than a state", id);
            s.bytes.resize(raw);
            // uncompress takes the room available in got and returns the bytes produced. A stream
            // that ends early must be refused as well, hence the comparison with raw.
            uLongf got = raw;
            if (uncompress(s.bytes.data(), &got, p + 4, static_cast<uLong>(stored - 4)) != Z_OK || got != raw)
                return fail("corrupt compressed data", id);
        } else {
            return fail("unknown compression flag", id);
        }
        if (s.bytes.size() > SAVESTATE_MAX_BYTES - total)
            return fail("sections larger than a state", id);
        total += s.bytes.size();
        out.push_back(std::move(s));
    }
    return true;
}

// The size each section's restore accepts; readers refuse only by size, so a size that
// passes here cannot fail part-way.
bool section_size_ok(const Section& s)
{
    size_t n = s.bytes.size();
    switch (s.id) {
    case SEC_CPU: return n == CPU_WORDS * 4;
    case SEC_RAM: return n == RAM_BYTES;
    case SEC_SCRATCH: return n == SCRATCH_BYTES;
    case SEC_IRQ: return n == IRQ_SECTION_BYTES || n == IRQ_SECTION_BYTES_OLD;
    case SEC_TIMERS: return n == TIMER_SECTION_BYTES;
    case SEC_CLOCK: return n == 8;
    case SEC_GPU: return n == gpu_snapshot_bytes();
    case SEC_VRAM: return n == VRAM_BYTES;
    case SEC_SPU: return n == spu_snapshot_bytes();
    // Also demands a destination pointer, unless there is nothing to copy.
    case SEC_SPU_RAM: return n == spu_get_ram_bytes() && (spu_get_ram_ptr() || n == 0);
    case SEC_CDROM: return n == cdrom_snapshot_bytes();
    case SEC_DMA: return n == dma_snapshot_bytes();
    case SEC_SIO: {
        uint32_t cur = sio_snapshot_bytes();
        // Accepts the current size or the shorter old one. Testing cur first keeps the unsigned
        // subtraction from wrapping.
        return n == cur || (cur >= SIO_OLD_LAYOUT_SHORTER && n == cur - SIO_OLD_LAYOUT_SHORTER);
    }
    case SEC_DIRTY: return n % 4 == 0;
    // The length test must come first, since it guarantees that the version word can be read.
    case SEC_MDEC: return n >= MDEC_MIN_BYTES && get_u32(s.bytes.data()) == MDEC_LAYOUT_VERSION;
    case SEC_ICACHE: return n == ICACHE_WORDS * 4;
    default: return true;  // skipped
    }
}

// Last gate before anything is applied. apply_section checks no sizes and ignores the readers'
// results, so any new section type needs its size rule in section_size_ok.
bool validate(const std::vector<Section>& sections)
{
    uint32_t mask = 0;
    for (const Section& s : sections) {
        if (!section_size_ok(s))
            return fail("section size or layout not accepted", s.id);
        // The resume PC is word 32 of the CPU block, byte 128. The size test above has already
        // ensured that it is there.
        if (s.id == SEC_CPU && !psx_is_dispatchable(get_u32(s.bytes.data() + 32 * 4)))
            return fail("resume PC not dispatchable", s.id);
        // Unknown ids are tolerated, but a shift by 32 or more would be undefined.
        if (s.id < 32)
            mask |= 1u << s.id;
    }
    uint32_t missing = REQUIRED_SECTIONS & ~mask;
    // Reports the lowest missing id: if ids 5 and 8 are absent, missing is 0x120 and the message
    // names section 5. The zero test is needed because __builtin_ctz has no defined result for 0.
    if (missing)
        return fail("required section missing", static_cast<uint32_t>(__builtin_ctz(missing)));
    return true;
}

void apply_timers(const uint8_t* p)
{
    uint16_t counts[3], targets[3];
    uint32_t modes[3], irqs[3], rems[3];
    for (auto& c : counts) { c = uint16_t(p[0] | (p[1] << 8)); p += 2; }
    for (auto& m : modes) { m = get_u32(p); p += 4; }
    for (auto& t : targets) { t = uint16_t(p[0] | (p[1] << 8)); p += 2; }
    for (auto& s : irqs) { s = get_u32(p); p += 4; }
    for (auto& r : rems) { r = get_u32(p); p += 4; }
    timers_set_snapshot(counts, modes, targets, irqs, rems);
}

// Copies one section into the live machine. It relies on validate having accepted the sizes, since
// the fixed-length copies do not look at n.
void apply_section(const Section& s, CPUState* ctx)
{
    const uint8_t* p = s.bytes.data();
    uint32_t n = static_cast<uint32_t>(s.bytes.size());
    switch (s.id) {
    case SEC_CPU:
        std::memcpy(ctx, p, CPU_WORDS * 4);
        // Runs after the copy because it works on the freshly restored registers.
        gte_canonicalize_cpu_state(ctx);
        break;
    case SEC_RAM:
        std::memcpy(memory_get_ram_ptr(), p, RAM_BYTES);
        psx_kernel_bless_note_range(0, RAM_BYTES);
        break;
    case SEC_SCRATCH: std::memcpy(memory_get_scratchpad_ptr(), p, SCRATCH_BYTES); break;
    case SEC_IRQ:
        i_stat = get_u32(p);
        i_mask = get_u32(p + 4);
        // The older 8-byte form ends after i_mask, so the count since vblank restarts at 0.
        interrupts_set_cycles_since_vblank(n == IRQ_SECTION_BYTES ? get_u32(p + 8) : 0);
        break;
    case SEC_TIMERS: apply_timers(p); break;
    case SEC_CLOCK: psx_cycle_count = get_u64(p); break;
    case SEC_GPU: gpu_snapshot_read(p, n); break;
    case SEC_VRAM: {
        std::vector<uint16_t> px(VRAM_W * VRAM_H);
        std::memcpy(px.data(), p, VRAM_BYTES);
        gr_vram_transfer_in(0, 0, VRAM_W, VRAM_H, px.data());
        // The mirror now equals the restored VRAM, so the next raw save can go row by row from
        // here. The marks are cleared after the transfer, so that any rows it marked do not count
        // as later changes. Without tracking or memory the mirror is declared stale instead.
        if (gpu_vram_dirty_tracking() && mirror_alloc()) {
            std::memcpy(s_vram_mirror, p, VRAM_BYTES);
            s_vram_mirror_valid = 1;
            gpu_vram_dirty_clear();
        } else {
            s_vram_mirror_valid = 0;
        }
        break;
    }
    case SEC_SPU: spu_snapshot_read(p, n); break;
    case SEC_SPU_RAM: if (n) std::memcpy(spu_get_ram_ptr(), p, n); break;
    case SEC_CDROM: cdrom_snapshot_read(p, n); break;
    case SEC_DMA: dma_snapshot_read(p, n); break;
    case SEC_SIO: sio_snapshot_read(p, n); break;
    case SEC_MDEC: mdec_snapshot_read(p, n); break;
    case SEC_DIRTY: {
        std::vector<uint32_t> words(n / 4);
        for (uint32_t i = 0; i < n / 4; ++i)
            words[i] = get_u32(p + 4 * i);
        dirty_ram_set_bitmap_words(words.data(), n / 4);
        break;
    }
    case SEC_ICACHE: std::memcpy(g_psx_icache_tv, p, ICACHE_WORDS * 4); break;
    default: break;
    }
}

} // namespace

int boot_state_save_to(StateWriter* w, const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc)
{
    return write_header(w, bios_checksum, entry_pc) && write_machine_sections(w, ctx) &&
           write_device_sections(w);
}

// Saves compressed to a file through an atomic replace: the callback's result tells
// platform::atomic_replace whether the contents were written completely. A null path returns 0
// without a message.
int boot_state_save(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc, const char* path)
{
    if (!path)
        return 0;
    std::string error;
    bool ok = platform::atomic_replace(path, [&](FILE* f) {
        StateWriter w{f, nullptr, 0, 0, 0};
        return boot_state_save_to(&w, ctx, bios_checksum, entry_pc) == 1;
    }, &error);
    if (!ok)
        std::fprintf(stderr, "boot_state: save to %s failed: %s\n", path, error.c_str());
    return ok ? 1 : 0;
}

// Arming again replaces an earlier request, and a null or empty path cancels it.
void boot_state_set_capture(const char* path, uint32_t bios_checksum, uint32_t entry_pc)
{
    std::snprintf(s_capture_path, sizeof s_capture_path, "%s", path ? path : "");
    s_capture_bios = bios_checksum;
    s_capture_entry = entry_pc;
}

void boot_state_trigger_capture(const CPUState* ctx)
{
    if (!s_capture_path[0] || !ctx)
        return;
    char path[CAPTURE_PATH_CAP];
    // The path is copied out and disarmed before the save starts, so the request is used up even
    // if the save fails.
    std::memcpy(path, s_capture_path, sizeof path);
    s_capture_path[0] = 0;
    boot_state_save(ctx, s_capture_bios, s_capture_entry, path);
}

uint32_t boot_state_last_vram_dirty_rows() { return s_last_vram_dirty_rows; }
int boot_state_last_vram_incremental() { return s_last_vram_incremental; }

// Forces the next raw save to copy all of VRAM. The buffer itself is kept for reuse.
void boot_state_vram_mirror_reset()
{
    s_vram_mirror_valid = 0;
    s_last_vram_dirty_rows = VRAM_H;
    s_last_vram_incremental = 0;
}

// Compressed form, produced without touching the VRAM mirror.
int boot_state_save_buffer(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                           uint8_t** out, size_t* out_size)
{
    return save_buffer(ctx, bios_checksum, entry_pc, out, out_size, SAVE_BUFFER_CAPACITY, 0);
}

// Uncompressed form, and the only kind of save that can use and refresh the VRAM mirror.
int boot_state_save_buffer_raw(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                               uint8_t** out, size_t* out_size)
{
    return save_buffer(ctx, bios_checksum, entry_pc, out, out_size, SAVE_BUFFER_RAW_CAPACITY, 1);
}

// Examines the header alone, so a state that passes can still be refused for its sections on load.
// After the length checks the tests do not stop at the first mismatch, so reason can list several
// at once.
int boot_state_check_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                            uint32_t want_entry, char* reason, size_t reason_capacity)
{
    // add_reason appends, so the text must start out empty.
    if (reason && reason_capacity)
        reason[0] = 0;
    if (!buffer || length < SAVESTATE_HEADER_BYTES) {
        add_reason(reason, reason_capacity, "missing_or_truncated");
        return 0;
    }
    if (length > SAVESTATE_MAX_BYTES) {
        add_reason(reason, reason_capacity, "too_large");
        return 0;
    }
    int ok = 1;
    auto field = [&](int i) { return get_u32(buffer + 4 * i); };
    if (field(0) != SAVESTATE_MAGIC)
        ok = 0, add_reason(reason, reason_capacity, "magic=%08X(want %08X)", field(0), SAVESTATE_MAGIC);
    if (field(1) != SAVESTATE_VERSION)
        ok = 0, add_reason(reason, reason_capacity, "version=%u(want %u..%u)", field(1), SAVESTATE_VERSION,
                           SAVESTATE_VERSION);
    if (field(2) != want_bios)
        ok = 0, add_reason(reason, reason_capacity, "bios=%08X(want %08X)", field(2), want_bios);
    if (field(3) != want_entry)
        ok = 0, add_reason(reason, reason_capacity, "entry=%08X(want %08X)", field(3), want_entry);
    if (field(4) != SAVESTATE_CODEGEN_HASH)
        ok = 0, add_reason(reason, reason_capacity, "codegen_hash=%08X(want %08X)", field(4),
                           SAVESTATE_CODEGEN_HASH);
    // Compared and printed as signed, matching the type of SAVESTATE_ABI_TAG.
    if (static_cast<int32_t>(field(5)) != SAVESTATE_ABI_TAG)
        ok = 0, add_reason(reason, reason_capacity, "abi_tag=%d(want %d)", static_cast<int32_t>(field(5)),
                           SAVESTATE_ABI_TAG);
    if (field(6) != SAVESTATE_CODEGEN_VERSION)
        ok = 0, add_reason(reason, reason_capacity, "codegen_ver=%u(want %u)", field(6),
                           SAVESTATE_CODEGEN_VERSION);
    return ok;
}

int boot_state_load_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                           uint32_t want_entry, CPUState* ctx)
{
    char reason[256];
    if (!boot_state_check_buffer(buffer, length, want_bios, want_entry, reason, sizeof reason)) {
        std::fprintf(stderr, "boot_state: reject — %s\n", reason[0] ? reason : "unknown");
        return 0;
    }
    double t0 = now_ms();
    std::vector<Section> sections;
    // Nothing in the machine has changed up to this point. Every check that can reject a state
    // must stay above the apply loop, because there is no way back once a section has been
    // applied.
    if (!read_sections(buffer, length, sections) || !validate(sections))
        return 0;
    double t_inflate = now_ms();
    double spent[4] = {};  // RAM, VRAM, sound RAM, the rest
    for (const Section& s : sections) {
        double t = now_ms();
        apply_section(s, ctx);
        int slot = s.id == SEC_RAM ? 0 : s.id == SEC_VRAM ? 1 : s.id == SEC_SPU_RAM ? 2 : 3;
        spent[slot] += now_ms() - t;
    }
    // RAM was replaced by a plain copy, so overlay tracking is told only after all sections are in
    // place.
    overlay_watch_invalidate_after_ram_restore();
    // The read time is fixed at 0.0 because the data is already in memory here, and the inflate
    // time includes validation.
    std::fprintf(stderr,
                 "savestate: load_timing read=0.0 inflate=%.1f apply_ram=%.1f apply_vram=%.1f apply_spuram=%.1f "
                 "apply_other=%.1f total=%.1f ms (file=%zu)\n",
                 t_inflate - t0, spent[0], spent[1], spent[2], spent[3], now_ms() - t0, length);
    return 1;
}

int boot_state_load(const char* path, uint32_t want_bios, uint32_t want_entry, CPUState* ctx)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        std::fprintf(stderr, "boot_state: reject — missing %s\n", path ? path : "(null)");
        return 0;
    }
    // Stays -1 when seeking or telling fails, which the range test below rejects. That test casts
    // its limits to long because in an unsigned comparison -1 would become a huge value.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size < static_cast<long>(SAVESTATE_HEADER_BYTES) || size > static_cast<long>(SAVESTATE_MAX_BYTES)) {
        std::fprintf(stderr, "boot_state: reject — bad size %ld for %s\n", size, path);
        std::fclose(f);
        return 0;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    // Rewinds first, as measuring the size left the position at the end. A short read counts as
    // failure.
    bool read = std::fseek(f, 0, SEEK_SET) == 0 && std::fread(data.data(), 1, data.size(), f) == data.size();
    std::fclose(f);
    if (!read)
        return 0;
    return boot_state_load_buffer(data.data(), data.size(), want_bios, want_entry, ctx);
}
