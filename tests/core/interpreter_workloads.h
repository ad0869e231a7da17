// Guest workloads for the interpreter: C programs for the mipsel cross compiler, linked at
// WORKLOAD_LOAD and run from RAM until _start returns to address 0. The benchmark measures
// them; the core tests run them on the decoded and the plain path and compare.
#pragma once

#include <cstdint>

namespace interp_workloads {

constexpr uint32_t WORKLOAD_LOAD = 0x80100000;
constexpr uint32_t WORKLOAD_STACK = 0x801FFF00;
// Where each program leaves its results.
constexpr uint32_t WORKLOAD_OUT = 0x80110000;

struct Workload {
    const char* name;
    const char* source;
};

// Checksum, copy and insertion sort.
inline const char* const MIXED = R"(
typedef unsigned int u32;
#define WORDS 4096
#define SORTED 256
static u32 src[WORDS], dst[WORDS];
static int keys[SORTED];
void _start(void) {
    volatile u32* out = (u32*)0x80110000;
    u32 seed = 12345;
    for (int i = 0; i < WORDS; i++) { seed = seed * 1103515245u + 12345u; src[i] = seed; }
    for (int i = 0; i < WORDS; i++) dst[i] = src[i];
    u32 sum = 0;
    for (int i = 0; i < WORDS; i++) sum = (sum << 1 | sum >> 31) ^ dst[i];
    for (int i = 0; i < SORTED; i++) keys[i] = (int)(src[i] >> 8);
    for (int i = 1; i < SORTED; i++) {
        int k = keys[i], j = i - 1;
        while (j >= 0 && keys[j] > k) { keys[j + 1] = keys[j]; j--; }
        keys[j + 1] = k;
    }
    out[0] = sum;
    out[1] = (u32)keys[0];
}
)";

// Short blocks: data-dependent branches, bit loops and a small state machine.
inline const char* const BRANCHY = R"(
typedef unsigned int u32;
static int classify(u32 v) {
    if (v & 1) return (v & 2) ? 3 : 1;
    if (v & 4) return 2;
    return (v & 8) ? 4 : 0;
}
void _start(void) {
    volatile u32* out = (u32*)0x80110000;
    u32 seed = 987654321u, bits = 0, steps = 0, state = 0, counts[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 6000; i++) {
        seed ^= seed << 13; seed ^= seed >> 17; seed ^= seed << 5;
        for (u32 v = seed & 0xFFFF; v != 0; v &= v - 1) bits++;
        u32 n = (seed & 0xFF) + 1;
        while (n != 1 && steps < 0x7FFFFFFF) { n = (n & 1) ? 3 * n + 1 : n >> 1; steps++; }
        counts[classify(seed)]++;
        switch (state) {
        case 0: state = (seed & 3) ? 1 : 2; break;
        case 1: state = (seed & 4) ? 2 : 0; break;
        default: state = 0; break;
        }
    }
    out[0] = bits;
    out[1] = steps;
    out[2] = counts[0] + 3 * counts[3] + 7 * counts[4];
    out[3] = state;
}
)";

// Loads and stores of every width: byte and halfword copies, a word fill, structure moves.
inline const char* const MEMORY = R"(
typedef unsigned int u32;
typedef unsigned short u16;
typedef unsigned char u8;
struct rec { u32 a; u16 b; u8 c, d; u32 e; };
static u8 bytes[8192];
static u16 halves[4096];
static u32 words[4096];
static struct rec recs[512], moved[512];
void _start(void) {
    volatile u32* out = (u32*)0x80110000;
    for (int i = 0; i < 8192; i++) bytes[i] = (u8)(i * 7);
    for (int i = 0; i < 4096; i++) halves[i] = (u16)(bytes[i] | bytes[i + 1] << 8);
    for (int i = 0; i < 4096; i++) words[i] = halves[i] ^ (u32)halves[4095 - i] << 16;
    for (int i = 0; i < 512; i++) {
        recs[i].a = words[i]; recs[i].b = halves[i]; recs[i].c = bytes[i]; recs[i].d = bytes[i + 9];
        recs[i].e = words[i + 1];
    }
    for (int r = 0; r < 4; r++)
        for (int i = 0; i < 512; i++) moved[(i + r) & 511] = recs[i];
    u32 sum = 0;
    for (int i = 0; i < 512; i++) sum += moved[i].a + moved[i].b + moved[i].c + moved[i].d + moved[i].e;
    for (int i = 0; i < 8192; i++) sum += bytes[i];
    out[0] = sum;
}
)";

inline constexpr Workload ALL[] = {{"mixed", MIXED}, {"branchy", BRANCHY}, {"memory", MEMORY}};

} // namespace interp_workloads
