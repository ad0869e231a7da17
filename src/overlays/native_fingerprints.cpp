// Native-call fingerprints: registers before and after calls at native-function entries, native
// and interpreted alike, kept in a ring and written as JSON for offline comparison of two runs.
#include "overlays/shadow_diff.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t FP_RING = 65536;
constexpr uint32_t ADDR_MASK = 0x1FFFFFFFu;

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

void write_regs(FILE* f, const uint32_t* regs)
{
    for (int i = 0; i < OVERLAY_FP_REGS; ++i) fprintf(f, "%s\"0x%08X\"", i ? "," : "", regs[i]);
}

}  // namespace

int overlay_fp_enabled()
{
    return platform::env_switch(s_fp_enabled, "PSX_OVERLAY_FP_LOG", platform::SwitchRule::NotZero);
}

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

int overlay_loader_write_fp_file(const char* path)
{
    FILE* f = path ? fopen(path, "w") : nullptr;
    if (!f) return -1;
    fputc('[', f);
    const FingerprintRecord* ring = s_fp.get();
    uint64_t first = s_fp_seq > FP_RING ? s_fp_seq - FP_RING : 0;
    int written = 0;
    for (uint64_t seq = first; ring && seq < s_fp_seq; ++seq) {
        const FingerprintRecord& r = ring[seq % FP_RING];
        fprintf(f,
                "%s{\"seq\":%llu,\"cycle\":%llu,\"addr\":\"0x%08X\",\"in\":\"0x%08X\",\"out\":\"0x%08X\","
                "\"native\":%d,\"in_regs\":[",
                written ? ",\n" : "", (unsigned long long)r.seq, (unsigned long long)r.cycle, r.addr, r.in_crc,
                r.out_crc, r.native);
        write_regs(f, r.in_regs);
        fputs("],\"out_regs\":[", f);
        write_regs(f, r.out_regs);
        fputs("]}", f);
        ++written;
    }
    fputs("]\n", f);
    // A write that failed (disk full, I/O error) counts as no file.
    const bool ok = !ferror(f);
    return fclose(f) == 0 && ok ? written : -1;
}

void overlay_fp_reset_for_tests(int enabled)
{
    s_fp_seq = 0;
    s_fp_enabled = enabled;
}
