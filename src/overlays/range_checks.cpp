/*
 * Hashes and vets the stretches of guest RAM that hold a piece of MIPS code. One function folds
 * the bytes of the ranges into a single CRC; the other walks the ranges word by word and tells
 * whether each branch has a permitted delay slot that also lies inside them. Neither keeps state:
 * both read the caller's RAM image and range arrays, and mask the starts to physical addresses
 * before use.
 */
#include "cdrom/cdrom.h"
#include "overlays/overlay_manifest.h"
#include "core/guest.h"

namespace {
constexpr uint32_t RAM_SIZE = 0x200000u;
constexpr uint32_t NOT_RAM_BITS = 0x1FE00000u;
constexpr uint32_t LAST_WORD = 0x1FFFFCu;

// MIPS R3000 instruction fields.
constexpr uint32_t opcode(uint32_t w) { return w >> 26; }
constexpr uint32_t rs(uint32_t w) { return (w >> 21) & 31; }
constexpr uint32_t rt(uint32_t w) { return (w >> 16) & 31; }
constexpr uint32_t funct(uint32_t w) { return w & 63; }
constexpr uint32_t OP_SPECIAL = 0, OP_REGIMM = 1, OP_J = 2, OP_LAST_BRANCH = 7;
constexpr uint32_t OP_COP0 = 16, OP_COP3 = 19, OP_BAD_FIRST = 20, OP_BAD_LAST = 23;
constexpr uint32_t FUNCT_JR = 8, FUNCT_JALR = 9;
constexpr uint32_t RS_COP_BRANCH = 8;

bool regimm_branch(uint32_t w)
{
    uint32_t t = rt(w);
    return t == 0 || t == 1 || t == 16 || t == 17;
}
bool cop_branch(uint32_t w) { return opcode(w) >= OP_COP0 && opcode(w) <= OP_COP3 && rs(w) == RS_COP_BRANCH; }
bool undefined_op(uint32_t w) { return opcode(w) >= OP_BAD_FIRST && opcode(w) <= OP_BAD_LAST; }
bool jump_register(uint32_t w) { return opcode(w) == OP_SPECIAL && (funct(w) == FUNCT_JR || funct(w) == FUNCT_JALR); }

bool is_branch(uint32_t w)
{
    return jump_register(w) || (opcode(w) == OP_REGIMM && regimm_branch(w)) ||
           (opcode(w) >= OP_J && opcode(w) <= OP_LAST_BRANCH);
}
// Words a delay slot may not hold.
bool bad_in_delay_slot(uint32_t w)
{
    return jump_register(w) || (opcode(w) >= OP_REGIMM && opcode(w) <= OP_LAST_BRANCH) || undefined_op(w) ||
           cop_branch(w);
}

uint32_t ram_word(const uint8_t* ram, uint32_t a)
{
    return uint32_t(ram[a]) | uint32_t(ram[a + 1]) << 8 | uint32_t(ram[a + 2]) << 16 | uint32_t(ram[a + 3]) << 24;
}

bool slot_in_ranges(uint32_t a, const uint32_t* start, const uint32_t* len, int n)
{
    // The upper bound keeps the four byte reads of ram_word inside the 2 MB image when the last
    // word of RAM is itself a branch.
    if (a & 3 || a > LAST_WORD) return false;
    for (int r = 0; r < n; ++r) {
        uint32_t s = start[r] & psx::PHYS_MASK;
        if (a >= s && uint64_t(a) + 4 <= uint64_t(s) + len[r]) return true;
    }
    return false;
}
}  // namespace

uint32_t ranges_crc(const uint8_t* ram, const uint32_t* start, const uint32_t* len, int nranges)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (int r = 0; ram && r < nranges && r < OVERLAY_MAX_RANGES; ++r) {
        uint32_t s = start[r] & psx::PHYS_MASK;
        if (s >= RAM_SIZE) continue;
        // A range running past the end of RAM is cut: with s at 0x1FFFF0 and a length of 0x20,
        // 0x10 bytes are hashed. The subtraction cannot wrap, since s is below RAM_SIZE here.
        uint32_t n = len[r] < RAM_SIZE - s ? len[r] : RAM_SIZE - s;
        crc = crc32_update(crc, ram + s, n);
    }
    return ~crc;
}

int ranges_delay_slots_hashed(const uint8_t* ram, const uint32_t* start, const uint32_t* len, int nranges)
{
    if (!ram || nranges < 1 || nranges > OVERLAY_MAX_RANGES) return 0;
    for (int r = 0; r < nranges; ++r) {
        uint32_t s = start[r] & psx::PHYS_MASK;
        // Checked for the whole set before a word is read, so the scan below can add lengths
        // without overflow and look a slot up in a later range.
        if ((start[r] & NOT_RAM_BITS) || (s | len[r]) & 3 || len[r] < 4 || uint64_t(s) + len[r] > RAM_SIZE)
            return 0;
    }
    for (int r = 0; r < nranges; ++r) {
        uint32_t s = start[r] & psx::PHYS_MASK;
        for (uint32_t a = s; a < s + len[r]; a += 4) {
            uint32_t w = ram_word(ram, a);
            if ((opcode(w) == OP_REGIMM && !regimm_branch(w)) || cop_branch(w) || undefined_op(w)) return 0;
            if (!is_branch(w)) continue;
            // The slot may sit in another range. A branch at 0x1000C, the last word of a range at
            // 0x10000 with length 0x10, needs 0x10010 to be covered by some other one.
            if (!slot_in_ranges(a + 4, start, len, nranges)) return 0;
            if (bad_in_delay_slot(ram_word(ram, a + 4))) return 0;
        }
    }
    return 1;
}
