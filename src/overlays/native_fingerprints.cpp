// Native-call fingerprints: registers before and after calls at native-function entries, native
// and interpreted alike, kept in a ring and written as JSON for offline comparison of two runs.
#include "overlays/capture_internal.h"
#include "overlays/shadow_diff.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "platform/json_text.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t FP_RING = 65536;
constexpr uint32_t ADDR_MASK = 0x1FFFFFFFu;

// Holds the full registers as well as both CRCs, so a difference found by CRC can be traced to a
// register.
struct FingerprintRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t addr;
    uint32_t in_crc;
    uint32_t out_crc;
    int native;
    uint32_t in_regs[OVERLAY_FP_REGS];
    uint32_t out_regs[OVERLAY_FP_REGS];
};

platform::LazyRing<FingerprintRecord, FP_RING> s_fp{"native-call fingerprint"};
uint64_t s_fp_seq = 0;
int s_fp_enabled = -1;

// r1-r31, HI, LO as little-endian bytes (r0 left out).
uint32_t snapshot_crc(const uint32_t* regs)
{
    unsigned char bytes[(OVERLAY_FP_REGS - 1) * 4];
    for (int i = 1; i < OVERLAY_FP_REGS; ++i)
        for (int b = 0; b < 4; ++b) bytes[(i - 1) * 4 + b] = static_cast<unsigned char>(regs[i] >> (8 * b));
    return crc32_compute(bytes, sizeof bytes);
}

void write_regs(JsonWriter& w, const char* name, const uint32_t* regs)
{
    w.key(name).begin_array();
    for (int i = 0; i < OVERLAY_FP_REGS; ++i) w.hex(regs[i], 8);
    w.end_array();
}

}  // namespace

int overlay_fp_enabled()
{
    return platform::env_switch(s_fp_enabled, "PSX_OVERLAY_FP_LOG", platform::SwitchRule::NotZero);
}

// Entries 0 to 31 are the general registers, followed by HI and LO; the buffer must hold
// OVERLAY_FP_REGS words.
void overlay_regs_snap(uint32_t* snapshot, const CPUState* cpu)
{
    memcpy(snapshot, cpu->gpr, sizeof cpu->gpr);
    snapshot[32] = cpu->hi;
    snapshot[33] = cpu->lo;
}

uint32_t overlay_regs_crc(const CPUState* cpu)
{
    uint32_t regs[OVERLAY_FP_REGS];
    overlay_regs_snap(regs, cpu);
    return snapshot_crc(regs);
}

uint32_t overlay_fp_log(uint32_t address, const uint32_t* before, const CPUState* cpu, int native)
{
    FingerprintRecord* ring = s_fp.reserve();
    // Without ring memory nothing is recorded, but the caller still gets the CRC of the current
    // registers.
    if (!ring) return overlay_regs_crc(cpu);
    FingerprintRecord& r = ring[s_fp_seq % FP_RING];
    r.seq = s_fp_seq++;
    r.cycle = psx_get_cycle_count();
    r.addr = address & ADDR_MASK;
    memcpy(r.in_regs, before, sizeof r.in_regs);
    overlay_regs_snap(r.out_regs, cpu);
    r.in_crc = snapshot_crc(r.in_regs);
    r.out_crc = snapshot_crc(r.out_regs);
    r.native = native;
    return r.out_crc;
}

// Returns the number of records written, or -1 on failure; with no records the file holds an empty
// array.
int overlay_loader_write_fp_file(const char* path)
{
    FILE* f = path ? fopen(path, "w") : nullptr;
    if (!f) return -1;
    std::string text;
    JsonWriter w(text);
    w.begin_array();
    const FingerprintRecord* ring = s_fp.get();
    // The oldest record still in the ring. After 65540 calls, records 0 to 3 have been overwritten
    // and writing starts at 4.
    uint64_t first = s_fp_seq > FP_RING ? s_fp_seq - FP_RING : 0;
    int written = 0;
    for (uint64_t seq = first; ring && seq < s_fp_seq; ++seq) {
        const FingerprintRecord& r = ring[seq % FP_RING];
        if (written) w.gap("\n");
        w.begin_object().num("seq", r.seq).num("cycle", r.cycle).hex("addr", r.addr).hex("in", r.in_crc)
            .hex("out", r.out_crc).num("native", r.native);
        write_regs(w, "in_regs", r.in_regs);
        write_regs(w, "out_regs", r.out_regs);
        w.end_object();
        // Flushing after each record keeps the text from growing to the size of the whole ring;
        // the remainder is written after the loop.
        json_flush_but_last(text, f);
        ++written;
    }
    w.end_array().text("\n");
    fwrite(text.data(), 1, text.size(), f);
    // A write that failed (disk full, I/O error) counts as no file.
    const bool ok = !ferror(f);
    // The close comes first in the condition so that the file is closed even after a failed write.
    return fclose(f) == 0 && ok ? written : -1;
}

// Old records stay in memory but are out of reach, since the writer only visits sequence numbers
// below the counter.
void overlay_fp_reset_for_tests(int enabled)
{
    s_fp_seq = 0;
    s_fp_enabled = enabled;
}
