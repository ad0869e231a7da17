// Widescreen site hooks of the interpreter: an instruction at a configured site gets the
// widened result of the widescreen engine in place of its plain one, and screen-cull and
// backdrop computations are also recognised from the surrounding code (cached per PC).
// The interpreter asks them through the core's site hooks, which the GPU registers.
#include "core/core.h"
#include "core/device_hooks.h"
#include "core/guest.h"
#include "core/routine_contract.h"

#include "gpu/gpu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using psx::PHYS_MASK;
using psx::RAM_FOLD;

constexpr uint32_t REG_S0 = 16;

uint32_t fetch_word(uint32_t offset)
{
    uint32_t v;
    std::memcpy(&v, g_psx_ram + (offset & RAM_FOLD & ~3u), 4);
    return v;
}

// The caches are direct mapped by instruction word and cover 32 KiB of code. PCs 0x80010000 and
// 0x80018000 share entry 0 and displace each other.
constexpr uint32_t CACHE_SIZE = 8192;
constexpr uint32_t RAM_BYTES = 0x200000;
constexpr uint32_t LAST_WORD = RAM_BYTES - 4;
constexpr uint32_t WINDOW_BEFORE = 512;
constexpr uint32_t CULL_AFTER = 508;
constexpr uint32_t BACKDROP_AFTER = 512;
// The window is at most (512 + 508) / 4 + 1 = 256 words, so the buffer has one to spare. Raise
// this together with WINDOW_BEFORE or CULL_AFTER.
constexpr uint32_t CULL_WINDOW_MAX = 257;
// Here the largest window is (512 + 512) / 4 + 1 = 257 words.
constexpr uint32_t BACKDROP_WINDOW_MAX = 258;
constexpr uint32_t NOT_RAM_BITS = 0x1F800000;

// The backdrop computation: x * 0x66666667 >> 32 >> 5, a division by 80, from a half-word at 0x176.
constexpr uint32_t DIV_MAGIC_HI = 0x6666, DIV_MAGIC_LO = 0x6667;
constexpr uint32_t SOURCE_OFFSET = 0x176;
constexpr uint32_t DIV_SHIFT = 5;
constexpr int LOOK_BACK = 32, SCAN_SHIFT = 16, SCAN_ADJUST = 8;
constexpr int SITE_MAX = 32;

constexpr uint32_t SCRATCH_CAMERA_WORD = 0x1F800174;
constexpr int BACKDROP_COUNT_MAX = 256;
constexpr uint32_t BACKDROP_LIST_TAIL = 0x400;
constexpr uint32_t REG_S4 = 20, REG_S7 = 23;

enum : uint32_t {
    OP_SPECIAL = 0x00, OP_ADDI = 0x08, OP_ADDIU = 0x09, OP_ORI = 0x0D, OP_LUI = 0x0F, OP_LH = 0x21, OP_LHU = 0x25,
};
enum : uint32_t { F_SRA = 0x03, F_JR = 0x08, F_JALR = 0x09, F_MFHI = 0x10, F_MULT = 0x18, F_ADDU = 0x21, F_SUBU = 0x23, F_OR = 0x25 };

inline uint32_t op_of(uint32_t w) { return w >> 26; }
inline uint32_t funct_of(uint32_t w) { return w & 63; }
inline uint32_t rs_of(uint32_t w) { return (w >> 21) & 31; }
inline uint32_t rt_of(uint32_t w) { return (w >> 16) & 31; }
inline uint32_t rd_of(uint32_t w) { return (w >> 11) & 31; }
inline uint32_t sa_of(uint32_t w) { return (w >> 6) & 31; }
inline uint32_t imm_of(uint32_t w) { return w & 0xFFFF; }
// Sign-extends the immediate: 0xFFB0 is -80.
inline int32_t simm_of(uint32_t w) { return int16_t(w & 0xFFFF); }
inline bool special(uint32_t w, uint32_t f) { return op_of(w) == OP_SPECIAL && funct_of(w) == f; }

// A cached answer together with the PC, code generation and instruction word it was derived from.
struct SiteEntry {
    bool valid;
    uint32_t pc, gen, word;
    uint8_t result;
};
struct BackdropEntry {
    bool valid;
    uint32_t pc, gen, word;
    int8_t kind;
    int16_t magnitude;
};

SiteEntry s_cull_cache[CACHE_SIZE];
// Kept apart from the cull cache because the two answer different questions for the same PC:
// whether the surrounding code culls at all, and whether this very branch belongs to the culling.
SiteEntry s_bltz_cache[CACHE_SIZE];
BackdropEntry s_backdrop_cache[CACHE_SIZE];
uint32_t s_cull_window[CULL_WINDOW_MAX];
uint32_t s_bltz_window[CULL_WINDOW_MAX];
uint32_t s_backdrop_window[BACKDROP_WINDOW_MAX];

struct BackdropSite {
    uint32_t address;
    int kind;
    int magnitude;
};
// Scratch list of the sites found in one window, rebuilt by each psx_ws_backdrop_kind_at call.
BackdropSite s_sites[SITE_MAX];
int s_site_n = 0;

// Rejects the scratchpad and the BIOS ROM, whose addresses have some of these bits set. Mirrored
// RAM addresses pass and are folded by ram_offset.
bool ram_pc(uint32_t pc) { return (pc & PHYS_MASK & NOT_RAM_BITS) == 0; }
uint32_t ram_offset(uint32_t pc) { return pc & (RAM_BYTES - 1) & ~3u; }
uint32_t cache_index(uint32_t pc) { return (pc >> 2) & (CACHE_SIZE - 1); }

// All of the PC, the generation and the word must match. The PC test separates addresses that
// share an entry, and the word test catches a changed instruction even if the generation did not
// move.
template <class E> bool cache_hit(const E& e, uint32_t pc)
{
    return e.valid && e.pc == pc && e.gen == g_dirty_ram_code_gen && e.word == fetch_word(ram_offset(pc));
}

// Stores only the identity of the entry; the caller has to set the result as well, or the old
// answer would pass as current.
template <class E> void cache_fill(E& e, uint32_t pc)
{
    e.valid = true;
    e.pc = pc;
    e.gen = g_dirty_ram_code_gen;
    e.word = fetch_word(ram_offset(pc));
}

// The window around a RAM offset: from offset - 512 (0 near the start) through offset + after,
// never past the end of RAM. Returns the word count; *start is the first word's offset.
int read_window(uint32_t offset, uint32_t after, uint32_t* words, uint32_t* start)
{
    // For offset 0x1000 the window runs from 0xE00 to offset + after; with 508 that ends at 0x11FC
    // and gives 256 words.
    uint32_t first = offset <= WINDOW_BEFORE ? 0 : offset - WINDOW_BEFORE;
    uint32_t last = std::min(offset + after, LAST_WORD);
    int n = int((last - first) / 4 + 1);
    for (int i = 0; i < n; ++i)
        words[i] = fetch_word(first + 4 * uint32_t(i));
    *start = first;
    return n;
}

// Classification of one screen-cull routine window (cull-site or BLTZ cache).
uint8_t classify_cull(uint32_t pc, uint32_t* words, bool bltz)
{
    uint32_t start = 0;
    uint32_t offset = ram_offset(pc);
    int n = read_window(offset, CULL_AFTER, words, &start);
    int has = psx_ws_func_has_screen_cull(words, n);
    // The cull question concerns the window as a whole, so the instruction's position does not
    // matter.
    if (!bltz)
        return has ? 1 : 0;
    if (!has)
        return 0;
    // The index is the instruction's place in the window: 128 normally, less near the start of RAM
    // where the window is cut short.
    return psx_ws_cull_bltz_at(words, n, int((offset - start) / 4)) ? 1 : 0;
}

bool bltz_is_screen_cull(uint32_t pc)
{
    if (!ram_pc(pc))
        return false;
    SiteEntry& e = s_bltz_cache[cache_index(pc)];
    if (!cache_hit(e, pc)) {
        // The result may be 0 and is cached all the same, so an ordinary branch does not cost a
        // window scan each time it runs.
        e.result = classify_cull(pc, s_bltz_window, true);
        cache_fill(e, pc);
    }
    return e.result != 0;
}

// ---- backdrop classifier ----

uint32_t window_word(uint32_t start, int i) { return fetch_word(start + 4 * uint32_t(i)); }

// A LUI h 0x6666, an ORI h,h 0x6667 and a LH/LHU o, 0x176 among the 32 words before index i.
bool divisor_pair(uint32_t start, int i, uint32_t h, uint32_t o)
{
    bool lui = false, ori = false, load = false;
    // The three instructions may come in any order, and intervening writes to the registers are
    // not checked. The scan stops at the window's first word.
    for (int j = i - 1; j >= 0 && j >= i - LOOK_BACK; --j) {
        uint32_t w = window_word(start, j);
        uint32_t op = op_of(w);
        if (op == OP_LUI && rt_of(w) == h && imm_of(w) == DIV_MAGIC_HI)
            lui = true;
        else if (op == OP_ORI && rs_of(w) == h && rt_of(w) == h && imm_of(w) == DIV_MAGIC_LO)
            ori = true;
        else if ((op == OP_LH || op == OP_LHU) && rt_of(w) == o && imm_of(w) == SOURCE_OFFSET)
            load = true;
    }
    return lui && ori && load;
}

bool is_branch_or_jump(uint32_t w)
{
    uint32_t op = op_of(w);
    // Opcodes 1 to 7 are the branches and the direct jumps; the register jumps are
    // special-function instructions.
    return (op >= 1 && op <= 7) || special(w, F_JR) || special(w, F_JALR);
}

// The index of the SRA by 5 of the MFHI result after the MULT at i, and its destination; -1 none.
int find_shift(uint32_t start, int count, int i, uint32_t* dest)
{
    int hi_reg = -1;
    // Looks at no more than 16 instructions after the multiplication and gives up at a branch or
    // jump, beyond which straight-line order no longer holds.
    for (int j = i + 1; j < count && j <= i + SCAN_SHIFT; ++j) {
        uint32_t w = window_word(start, j);
        if (is_branch_or_jump(w))
            return -1;
        if (special(w, F_MFHI)) {
            // A later MFHI replaces an earlier one, so the shift must use the most recent copy.
            hi_reg = int(rd_of(w));
        } else if (special(w, F_SRA) && hi_reg >= 0 && rt_of(w) == uint32_t(hi_reg) && sa_of(w) == DIV_SHIFT) {
            *dest = rd_of(w);
            return j;
        }
    }
    return -1;
}

void add_site(uint32_t address, int kind, int magnitude)
{
    // The first classification of an address wins, and sites past SITE_MAX are dropped.
    for (int i = 0; i < s_site_n; ++i)
        if (s_sites[i].address == address)
            return;
    if (s_site_n < SITE_MAX)
        s_sites[s_site_n++] = {address, kind, magnitude};
}

// From the shift at j: the move M of the quotient and the adjustment A with its immediate.
void find_move_and_adjust(uint32_t start, int count, int j, uint32_t d)
{
    // Follows the quotient from register to register, since the sign correction after the shift
    // may leave it elsewhere.
    uint32_t tracked = d;
    int move = -1, adjust = -1;
    uint32_t move_dest = 0;
    int32_t k = 0;
    for (int x = j + 1; x < count && x <= j + SCAN_ADJUST && (move < 0 || adjust < 0); ++x) {
        uint32_t w = window_word(start, x);
        uint32_t rs = rs_of(w), rt = rt_of(w);
        bool is_addu = special(w, F_ADDU), is_or = special(w, F_OR);
        // An ADDU of two real registers is arithmetic on the quotient; with register zero as one
        // operand it is a plain copy, handled as the move below.
        if (is_addu && rs != 0 && rt != 0 && (rs == tracked || rt == tracked)) {
            tracked = rd_of(w);
        } else if (special(w, F_SUBU) && (rs == tracked || rt == tracked)) {
            tracked = rd_of(w);
        } else if ((is_addu || is_or) && move < 0 &&
                   ((rs == tracked && rt == 0) || (rt == tracked && rs == 0))) {
            move = x;
            move_dest = rd_of(w);
        } else if ((op_of(w) == OP_ADDI || op_of(w) == OP_ADDIU) && adjust < 0 &&
                   (rs == tracked || (move >= 0 && rs == move_dest))) {
            adjust = x;
            k = simm_of(w);
        }
    }
    // Both halves are required, and an adjustment by 0 does not tell a lower bound from an upper
    // one.
    if (move < 0 || adjust < 0 || k == 0)
        return;
    int magnitude = std::abs(k);
    // Kind 1 marks the smaller of the two values and kind 2 the larger. With k = -2 the move keeps
    // the larger value and gets 2, while the add gets 1; with k = 2 it is the other way round.
    add_site(start + 4 * uint32_t(move), k < 0 ? 2 : 1, magnitude);
    add_site(start + 4 * uint32_t(adjust), k < 0 ? 1 : 2, magnitude);
}

// ---- backdrop hook ----

void note_backdrop(CPUState* ctx, uint32_t pc, int kind, int magnitude, uint32_t source, uint32_t v)
{
    uint32_t* r = ctx->gpr;
    int count = int16_t(r[REG_S7] & 0xFFFF);
    // The upper half of this word is the half-word at offset 0x176, the same one the classifier
    // looks for as the source.
    int camera = int16_t(psx_read_word_raw(SCRATCH_CAMERA_WORD) >> 16);
    uint32_t byte = psx_read_byte_raw((r[REG_S0] + 3) & PHYS_MASK);
    psx_ws_backdrop_ring_note(pc, kind, magnitude, source, v, count, camera, byte, r[REG_S4], r[REG_S0]);
    // The count is used as an index into the list at S4, so an implausible one leaves the previous
    // bounds in place.
    if (count >= 1 && count <= BACKDROP_COUNT_MAX) {
        g_ws_backdrop_lo = r[REG_S4];
        // The end is the list's base plus the offset stored in entry number count, plus a fixed
        // tail.
        g_ws_backdrop_hi = r[REG_S4] + psx_read_word_raw((r[REG_S4] + 4 * uint32_t(count)) & PHYS_MASK) +
                           BACKDROP_LIST_TAIL;
    }
}

} // namespace

// Scans a window for the division by 80 and returns the kind of the site at address, or 0 if it is
// none. The address must be a RAM offset like window_start after folding, not a full PC, because
// the sites are recorded in that form.
int psx_ws_backdrop_kind_at(int count, uint32_t window_start, uint32_t address, int* magnitude)
{
    window_start &= (RAM_BYTES - 1) & ~3u;
    // Limits the scan to the words left before the end of RAM; a negative count becomes 0.
    count = std::clamp(count, 0, int((RAM_BYTES - window_start) / 4));
    s_site_n = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t w = window_word(window_start, i);
        // The magic number and the dividend are in different registers, so a register multiplied
        // by itself cannot match.
        if (!special(w, F_MULT) || rs_of(w) == rt_of(w))
            continue;
        uint32_t rs = rs_of(w), rt = rt_of(w);
        // MULT accepts its operands in either order, so both assignments are tried.
        if (!divisor_pair(window_start, i, rs, rt) && !divisor_pair(window_start, i, rt, rs))
            continue;
        uint32_t d = 0;
        int j = find_shift(window_start, count, i, &d);
        if (j >= 0)
            find_move_and_adjust(window_start, count, j, d);
    }
    for (int i = 0; i < s_site_n; ++i) {
        if (s_sites[i].address == address) {
            if (magnitude)
                *magnitude = s_sites[i].magnitude;
            return s_sites[i].kind;
        }
    }
    return 0;
}

// Says whether the code around pc culls against the screen, not whether this instruction does. The
// callers therefore test the immediate as well.
int ws_cull_site(uint32_t pc)
{
    if (!ram_pc(pc))
        return 0;
    SiteEntry& e = s_cull_cache[cache_index(pc)];
    if (!cache_hit(e, pc)) {
        e.result = classify_cull(pc, s_cull_window, false);
        cache_fill(e, pc);
    }
    return e.result;
}

void ws_hooks_reset_for_tests()
{
    // Emptied together, since a test may place new code at the same PC without a new generation.
    std::fill(std::begin(s_cull_cache), std::end(s_cull_cache), SiteEntry{});
    std::fill(std::begin(s_bltz_cache), std::end(s_bltz_cache), SiteEntry{});
    std::fill(std::begin(s_backdrop_cache), std::end(s_backdrop_cache), BackdropEntry{});
    s_site_n = 0;
}

namespace {

// Returns 1 when it has written the destination register, and 0 with the registers untouched when
// the instruction is to run normally.
int ws_backdrop_hook(CPUState* ctx, uint32_t pc, uint32_t w)
{
    if (!ram_pc(pc))
        return 0;
    BackdropEntry& e = s_backdrop_cache[cache_index(pc)];
    if (!cache_hit(e, pc)) {
        uint32_t start = 0;
        uint32_t offset = ram_offset(pc);
        int n = read_window(offset, BACKDROP_AFTER, s_backdrop_window, &start);
        int magnitude = 0;
        int kind = psx_ws_backdrop_kind_at(n, start, offset, &magnitude);
        // Kind 0 is cached too, so instructions that are not backdrop sites are scanned once and
        // not on each execution.
        e.kind = int8_t(kind);
        e.magnitude = int16_t(kind ? magnitude : 0);
        cache_fill(e, pc);
    }
    if (e.kind == 0)
        return 0;
    uint32_t* r = ctx->gpr;
    uint32_t source, dest;
    // A move copies whichever operand is not register zero. For an ADDI or ADDIU the source is the
    // finished sum, so psx_ws_backdrop_value starts from the instruction's ordinary result in both
    // cases.
    if (op_of(w) == OP_SPECIAL) {
        source = rt_of(w) != 0 ? r[rt_of(w)] : r[rs_of(w)];
        dest = rd_of(w);
    } else {
        source = r[rs_of(w)] + uint32_t(simm_of(w));
        dest = rt_of(w);
    }
    g_ws_bd_from_interp = 1;
    uint32_t v = uint32_t(psx_ws_backdrop_value(int(source), e.kind == 2 ? 1 : 0, e.magnitude));
    r[dest] = v;
    // The destination could be register zero, which must keep reading as 0.
    r[0] = 0;
    // Comes after the write, so the note sees the registers as the next instruction will.
    note_backdrop(ctx, pc, e.kind, e.magnitude, source, v);
    return 1;
}

uint32_t ws_addi_result(uint32_t pc, uint32_t w, uint32_t s)
{
    uint32_t v = 0;
    // An angle site replaces the result outright, so the cull margin is not added to it.
    if (psx_ws_angle_site(pc, w, &v))
        return v;
    uint32_t r = s + uint32_t(simm_of(w));
    if (psx_ws_is_cull_bias_site(pc))
        r += psx_ws_activation_margin();
    return r;
}

uint32_t ws_slti_result(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t s, uint32_t plain)
{
    int out = int(plain);
    // The two hooks with a say over the finished comparison come first; the second is asked only
    // if the first declines.
    if (psx_ws_aspect_cone_site(ctx, pc, w, int(plain), &out) || psx_ws_cull_keep_site(pc, w, int(plain), &out))
        return uint32_t(out);
    int32_t rs = int32_t(s);
    if (psx_ws_is_cull_depth_site(pc))
        return rs < psx_ws_depth_bound(simm_of(w)) ? 1 : 0;
    if (psx_ws_is_cull_slti_lower_site(pc))
        return uint32_t(psx_ws_cull_slti_lower(rs, w));
    if (psx_ws_is_cull_slti_site(pc))
        return uint32_t(psx_ws_cull_slti(rs, simm_of(w)));
    // Automatic recognition comes after the configured sites. The cheap tests stand in front,
    // because ws_cull_site may have to scan a whole window.
    if (psx_ws_auto_cull_on() && psx_ws_is_cull_w_imm(imm_of(w)) && ws_cull_site(pc))
        return uint32_t(psx_ws_cull_slti(rs, simm_of(w)));
    return plain;
}

uint32_t ws_sltiu_result(uint32_t pc, uint32_t w, uint32_t s, uint32_t plain)
{
    int out = int(plain);
    if (psx_ws_cull_keep_site(pc, w, int(plain), &out))
        return uint32_t(out);
    if (psx_ws_is_cull_depth_site(pc))
        return s < uint32_t(psx_ws_depth_bound(simm_of(w))) ? 1 : 0;
    // This bound is passed zero-extended, unlike the sign-extended immediates of the other cases.
    if (psx_ws_is_cull_vxrange_site(pc))
        return uint32_t(psx_ws_cull_vxrange(int32_t(s), int32_t(imm_of(w))));
    // Twice the margin pairs with the single margin that ws_addi_result adds to a biased value.
    // With width 320 and margin 53, x = -50 becomes 3 and passes 3 < 426, while x = -60 becomes
    // -7, a huge unsigned number, and fails.
    if (psx_ws_is_cull_range_site(pc))
        return s < uint32_t(simm_of(w)) + 2 * psx_ws_activation_margin() ? 1 : 0;
    if (psx_ws_auto_cull_on() && psx_ws_is_cull_w_imm(imm_of(w)) && ws_cull_site(pc))
        return uint32_t(psx_ws_cull_sltiu(int32_t(s), simm_of(w)));
    return plain;
}

uint32_t ws_lui_result(uint32_t pc, uint32_t w, uint32_t plain)
{
    if (psx_ws_is_signed_x_bound_site(pc, w))
        return uint32_t(psx_ws_player_x_bound(int32_t(plain)));
    return plain;
}

uint32_t ws_negsub_result(uint32_t pc, uint32_t t, uint32_t plain)
{
    // Moves the negated bound outwards: with a margin of 53 and t = 100 the result is -153 instead
    // of -100.
    if (psx_ws_is_cull_negsub_site(pc))
        return 0u - (uint32_t(psx_ws_x_margin()) + t);
    return plain;
}

uint32_t ws_slt_result(CPUState* ctx, uint32_t pc, uint32_t w, uint32_t plain)
{
    // Starts as the plain result, which is what is returned when neither hook sets it.
    int out = int(plain);
    if (!psx_ws_aspect_cone_site(ctx, pc, w, int(plain), &out))
        psx_ws_cull_keep_site(pc, w, int(plain), &out);
    return uint32_t(out);
}

uint32_t ws_sltu_result(uint32_t pc, uint32_t w, uint32_t plain)
{
    int out = int(plain);
    psx_ws_cull_keep_site(pc, w, int(plain), &out);
    return uint32_t(out);
}

bool ws_bltz_taken(uint32_t pc, uint32_t s)
{
    // Only a branch recognised as part of a screen cull gets the widened test; others keep the
    // plain sign test.
    if (psx_ws_auto_cull_on() && bltz_is_screen_cull(pc))
        return psx_ws_cull_bltz(int32_t(s)) != 0;
    return int32_t(s) < 0;
}

uint32_t ws_lw_result(uint32_t pc, uint32_t loaded)
{
    // The plane test precedes the clip test, so a PC configured as both is treated as a plane
    // component.
    if (psx_ws_is_cull_plane_nx_site(pc))
        return uint32_t(psx_ws_plane_nx(int32_t(loaded)));
    if (psx_ws_is_cull_xclip_load_site(pc))
        return uint32_t(psx_ws_xclip_bound(int32_t(loaded)));
    return loaded;
}

uint32_t ws_sh_value(uint32_t pc, uint32_t t)
{
    // The stored half-word is widened as a signed x and cut back to 16 bits, since the store
    // writes no more than that.
    if (psx_ws_is_backdrop_site(pc))
        return uint32_t(psx_ws_backdrop_x(int16_t(t & 0xFFFF))) & 0xFFFF;
    return t & 0xFFFF;
}

} // namespace

void gpu_register_site_hooks()
{
    // The whole table is assigned at once, so a hook missing from this list would be reset to
    // null. A new hook has to be added here.
    g_ws_site_hooks = {
        .backdrop_preload = psx_ws_backdrop_preload,
        .backdrop_hook = ws_backdrop_hook,
        .addi_result = ws_addi_result,
        .slti_result = ws_slti_result,
        .sltiu_result = ws_sltiu_result,
        .lui_result = ws_lui_result,
        .negsub_result = ws_negsub_result,
        .slt_result = ws_slt_result,
        .sltu_result = ws_sltu_result,
        .bltz_taken = ws_bltz_taken,
        .lw_result = ws_lw_result,
        .sh_value = ws_sh_value,
    };
}
