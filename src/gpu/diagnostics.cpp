/*
 * Records what the GPU command stream did, for later inspection: running counters by command class
 * and opcode, a ring of recent GP0 commands, and short histories of A0 and C0 transfers. Ring
 * records and histories also capture the guest function, registers or stack at that moment, to
 * show who issued the command. The ring overwrites its oldest records, while the histories keep
 * the first transfers and then stop. A transfer is recorded by an open call, one note call per
 * data word, then a close. All state is file-level and has no locking.
 */
#include "core/core.h"
#include "core/guest.h"
#include "core/records.h"
#include "gpu/diagnostics_internal.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int GP0_RING_CAPACITY = 1 << 20;
constexpr int GP0_RING_MAX_WORDS = 12;
constexpr int CALL_CHAIN_WORDS = 6;
// Searches 255 words, 1020 bytes, upwards from the stack pointer.
constexpr int STACK_SEARCH_WORDS = 255;
constexpr uint32_t CALL_RETURN_BASE = 0x80010000;
// Added to the base this gives 0x8011FFFF, the last address accepted.
constexpr uint32_t CALL_RETURN_SPAN = 0x10FFFF;
constexpr uint32_t RAM_BYTES = 2 * 1024 * 1024;
constexpr uint8_t OPCODE_VRAM_COPY = 0x80;

constexpr int A0_HISTORY_MAX = 128;
constexpr int C0_HISTORY_MAX = 32;
constexpr int KEPT_WORDS = 4;
constexpr int A0_STACK_WORDS = 10;

// MIPS register numbers.

struct Counters {
    uint64_t gp0_write_count, gp0_nop_count, gp0_fill_count, gp0_draw_count, gp0_env_count, gp0_copy_count;
    uint32_t gp0_opcode_count[256];
};
Counters s_counters{};

GpuGp0RingRecord* gp0_ring = nullptr;
bool gp0_ring_failed = false;
// Slot the next record goes into. gp0_ring_seq counts all records written, so it also tells
// whether the ring has wrapped.
int gp0_ring_head = 0;
uint64_t gp0_ring_seq = 0;
// A replacement must return zeroed memory that std::free accepts, since the reset below frees it
// that way.
void* (*s_ring_alloc)(size_t, size_t) = std::calloc;
// Off when nothing can read the ring (the program runs without its debug server).
bool s_ring_enabled = true;

// count is the number of words noted, which can exceed the KEPT_WORDS stored. gpu_a0_open fills
// this by position, so field order matters.
struct A0Record {
    uint16_t x, y, w, h;
    uint32_t words[KEPT_WORDS];
    int count;
    uint32_t function, sp, ra, s1, s2, a0, a1, frame;
    uint32_t stack[A0_STACK_WORDS];
};
A0Record a0_history[A0_HISTORY_MAX];
int a0_history_count = 0;
// Index of the record now receiving words, or -1 when none is open or the history was full.
int a0_capture_slot = -1;

struct C0Record {
    uint16_t x, y, w, h;
    uint32_t function, sp, s1;
    uint32_t words[KEPT_WORDS];
    int count;
};
C0Record c0_history_fwd[C0_HISTORY_MAX];
int c0_history_count_fwd = 0;
int c0_capture_slot_fwd = -1;

// The ring is large: it is taken once, on first use, and never retried after a failure.
bool ring_ready()
{
    if (gp0_ring)
        return true;
    if (gp0_ring_failed)
        return false;
    gp0_ring = static_cast<GpuGp0RingRecord*>(s_ring_alloc(GP0_RING_CAPACITY, sizeof(GpuGp0RingRecord)));
    gp0_ring_failed = gp0_ring == nullptr;
    return gp0_ring != nullptr;
}

// Reads 0 when no CPU state is attached, so a stored 0 may mean unknown.
uint32_t reg(int index) { return debug_cpu_ptr ? debug_cpu_ptr->gpr[index] : 0; }

// Masks the address to a physical offset and fails outside the 2 MB of RAM, leaving *out
// unchanged. memcpy allows unaligned addresses.
bool ram_word(uint32_t addr, uint32_t* out)
{
    const uint8_t* ram = memory_get_ram_ptr();
    uint32_t off = addr & psx::PHYS_MASK;
    if (!ram || off + 4 > RAM_BYTES)
        return false;
    std::memcpy(out, ram + off, 4);
    return true;
}

bool is_call_instruction(uint32_t insn)
{
    constexpr uint32_t OP_JAL = 3, SPECIAL_JALR = 9;
    // JAL is identified by the top six bits; JALR has 0 there and 9 in the low six.
    return (insn >> 26) == OP_JAL || ((insn >> 26) == 0 && (insn & 0x3F) == SPECIAL_JALR);
}

// One unsigned comparison checks both ends: an address below the base, such as 0x8000FFFC, wraps
// to 0xFFFFFFFC and fails. Instructions are word-aligned, hence the low-bit test.
bool code_address(uint32_t w) { return w - CALL_RETURN_BASE <= CALL_RETURN_SPAN && (w & 3) == 0; }

// Return addresses on the guest stack: words after a JAL or JALR, else any code-range words.
void find_call_chain(uint32_t sp, uint32_t chain[CALL_CHAIN_WORDS])
{
    if ((sp & psx::PHYS_MASK) >= RAM_BYTES)
        return;
    int found = 0;
    for (int i = 0; i < STACK_SEARCH_WORDS && found < CALL_CHAIN_WORDS; ++i) {
        uint32_t w = 0, insn = 0;
        if (!ram_word(sp + 4u * i, &w))
            break;
        // A MIPS call returns past its delay slot, so the call sits 8 bytes before the return
        // address: a return to 0x80010010 needs a JAL or JALR at 0x80010008.
        if (code_address(w) && ram_word(w - 8, &insn) && is_call_instruction(insn))
            chain[found++] = w;
    }
    // The weaker second pass runs only when no word was confirmed, so a chain never mixes
    // confirmed and guessed entries. Unfilled entries keep the zeros the caller put there.
    if (found > 0)
        return;
    for (int i = 0; i < STACK_SEARCH_WORDS && found < CALL_CHAIN_WORDS; ++i) {
        uint32_t w = 0;
        if (!ram_word(sp + 4u * i, &w))
            break;
        if (code_address(w))
            chain[found++] = w;
    }
}

} // namespace

// ---- counters ----

void gpu_count_gp0_write() { ++s_counters.gp0_write_count; }
void gpu_count_opcode(uint32_t opcode) { ++s_counters.gp0_opcode_count[opcode & 0xFF]; }

// A polyline opcode such as 0x48 also lies in the draw range of gpu_count_command_class; calling
// both for one command would count it as two draws.
void gpu_count_polyline_command(uint32_t opcode)
{
    ++s_counters.gp0_draw_count;
    gpu_count_opcode(opcode);
}

// Expects the bare 8-bit opcode. Values outside these ranges, such as 0x1F or 0xE0, add to no
// class.
void gpu_count_command_class(uint32_t op)
{
    if (op <= 0x01)
        ++s_counters.gp0_nop_count;
    else if (op == 0x02)
        ++s_counters.gp0_fill_count;
    else if (op >= 0x20 && op <= 0x7F)
        ++s_counters.gp0_draw_count;
    else if (op >= 0x80 && op <= 0xDF)
        ++s_counters.gp0_copy_count;
    else if (op >= 0xE1 && op <= 0xE6)
        ++s_counters.gp0_env_count;
}

uint64_t gpu_get_gp0_count() { return s_counters.gp0_write_count; }
void gpu_counters_reset_for_tests() { s_counters = Counters{}; }

void gpu_get_gp0_stats(uint64_t* nop, uint64_t* fill, uint64_t* draw, uint64_t* env, uint64_t* copy)
{
    if (nop) *nop = s_counters.gp0_nop_count;
    if (fill) *fill = s_counters.gp0_fill_count;
    if (draw) *draw = s_counters.gp0_draw_count;
    if (env) *env = s_counters.gp0_env_count;
    if (copy) *copy = s_counters.gp0_copy_count;
}

int gpu_get_opcode_count(uint32_t opcode) { return static_cast<int>(s_counters.gp0_opcode_count[opcode & 0xFF]); }

// ---- GP0 ring ----

void gpu_gp0_ring_set_enabled(bool on) { s_ring_enabled = on; }

// Returns 1 when a record was stored, 0 when the ring is disabled or could not be allocated.
// words[0] is read whatever the count, so at least one word must be present.
int gp0_ring_record(const uint32_t* words, int count)
{
    if (!s_ring_enabled || !ring_ready())
        return 0;
    GpuGp0RingRecord& r = gp0_ring[gp0_ring_head];
    // Clears what the overwritten record held, so unused words, sp and the call chain read as 0.
    r = GpuGp0RingRecord{};
    r.frame = static_cast<uint32_t>(s_frame_count);
    r.seq = static_cast<uint32_t>(gp0_ring_seq);
    r.source = static_cast<uint32_t>(g_gpu.gp0_cmd_source_addr);
    r.store_pc = g_debug_last_store_pc;
    r.function = g_debug_current_func_addr;
    r.return_address = debug_guest_ra();
    r.opcode = static_cast<uint8_t>(gp0_opcode(words[0]));
    // A negative count is stored as one word. Larger counts saturate at 255 although at most 12
    // words are copied: 300 gives word_count 255 with 12 words.
    r.word_count = static_cast<uint8_t>(count < 0 ? 1 : std::min(count, 255));
    r.ot_rank = gp0_ot_rank;
    int copied = count < 0 ? 1 : std::min(count, GP0_RING_MAX_WORDS);
    std::memcpy(r.words, words, sizeof(uint32_t) * copied);
    // The stack search can read hundreds of words, so it is limited to opcode 0x80 rather than run
    // for each command.
    if (r.opcode == OPCODE_VRAM_COPY) {
        r.sp = debug_guest_sp();
        find_call_chain(r.sp, r.call_chain);
    }
    ++gp0_ring_seq;
    gp0_ring_head = (gp0_ring_head + 1) % GP0_RING_CAPACITY;
    return 1;
}

uint64_t gpu_gp0_ring_total() { return gp0_ring_seq; }
int gpu_gp0_ring_capacity() { return GP0_RING_CAPACITY; }
int gpu_gp0_ring_max_words() { return GP0_RING_MAX_WORDS; }

// Gives the frames of the oldest and newest records held, or 0 and 0 when the ring is empty.
void gpu_gp0_ring_frame_span(uint32_t* first, uint32_t* last)
{
    uint32_t f = 0, l = 0;
    if (gp0_ring && gp0_ring_seq > 0) {
        // Once the ring has wrapped, the next slot to overwrite holds the oldest record; before
        // that it is slot 0.
        int oldest = gp0_ring_seq >= GP0_RING_CAPACITY ? gp0_ring_head : 0;
        f = gp0_ring[oldest].frame;
        // Adding the capacity keeps the index from going negative when the head is 0.
        l = gp0_ring[(gp0_ring_head + GP0_RING_CAPACITY - 1) % GP0_RING_CAPACITY].frame;
    }
    if (first) *first = f;
    if (last) *last = l;
}

// Copies matching records oldest first and returns how many. It scans all records held until max
// is reached, so a rare frame can cost about a million comparisons.
int gpu_gp0_ring_dump_frame(int frame, GpuGp0RingRecord* out, int max)
{
    if (!gp0_ring || !out || max <= 0)
        return 0;
    uint64_t held = std::min<uint64_t>(gp0_ring_seq, GP0_RING_CAPACITY);
    int oldest = gp0_ring_seq >= GP0_RING_CAPACITY ? gp0_ring_head : 0;
    int n = 0;
    for (uint64_t i = 0; i < held && n < max; ++i) {
        const GpuGp0RingRecord& r = gp0_ring[(oldest + i) % GP0_RING_CAPACITY];
        if (r.frame == static_cast<uint32_t>(frame))
            out[n++] = r;
    }
    return n;
}

// Also turns recording back on. A null alloc restores std::calloc.
void gp0_ring_reset_for_tests(void* (*alloc)(size_t, size_t))
{
    std::free(gp0_ring);
    gp0_ring = nullptr;
    gp0_ring_failed = false;
    gp0_ring_head = 0;
    gp0_ring_seq = 0;
    s_ring_alloc = alloc ? alloc : std::calloc;
    s_ring_enabled = true;
}

// ---- transfer histories ----

void gpu_a0_open(uint16_t x, uint16_t y, uint16_t w, uint16_t h)
{
    // Dropping the previous slot first means that when the history is full, later words are
    // ignored instead of landing in an older record.
    a0_capture_slot = -1;
    if (a0_history_count >= A0_HISTORY_MAX)
        return;
    A0Record& r = a0_history[a0_history_count];
    r = A0Record{x, y, w, h, {}, 0, g_debug_current_func_addr, reg(psx::SP), reg(psx::RA), reg(psx::S1),
                 reg(psx::S2), reg(psx::A0), reg(psx::A1), static_cast<uint32_t>(s_frame_count), {}};
    // The copy happens in the loop condition and stops at the first unreadable word; the rest stay
    // 0 from the initialiser.
    for (int i = 0; i < A0_STACK_WORDS && ram_word(r.sp + 4u * i, &r.stack[i]); ++i) {
    }
    a0_capture_slot = a0_history_count++;
}

void gpu_a0_note_word(uint32_t word)
{
    if (a0_capture_slot < 0)
        return;
    A0Record& r = a0_history[a0_capture_slot];
    // Words past the fourth are counted but not stored: a six-word transfer ends with count 6 and
    // its first four words.
    if (r.count < KEPT_WORDS)
        r.words[r.count] = word;
    ++r.count;
}

void gpu_a0_close() { a0_capture_slot = -1; }

void gpu_c0_open(uint16_t x, uint16_t y, uint16_t w, uint16_t h)
{
    c0_capture_slot_fwd = -1;
    if (c0_history_count_fwd >= C0_HISTORY_MAX)
        return;
    // Unlike A0Record, the words and count come last in this positional initialiser. No stack,
    // return address or frame is captured.
    c0_history_fwd[c0_history_count_fwd] =
        C0Record{x, y, w, h, g_debug_current_func_addr, reg(psx::SP), reg(psx::S1), {}, 0};
    c0_capture_slot_fwd = c0_history_count_fwd++;
}

void gpu_c0_note_word(uint32_t word)
{
    if (c0_capture_slot_fwd < 0)
        return;
    C0Record& r = c0_history_fwd[c0_capture_slot_fwd];
    if (r.count < KEPT_WORDS)
        r.words[r.count] = word;
    ++r.count;
}

void gpu_c0_close() { c0_capture_slot_fwd = -1; }

int gpu_get_a0_count() { return a0_history_count; }

// Index 0 is the earliest transfer. Out of range returns 0 and writes nothing; null outputs are
// skipped. The same holds for the two A0 getters below and gpu_get_c0_history.
int gpu_get_a0_history(int i, int* x, int* y, int* w, int* h, uint32_t* word0, uint32_t* word1, int* count)
{
    if (i < 0 || i >= a0_history_count)
        return 0;
    const A0Record& r = a0_history[i];
    if (x) *x = r.x;
    if (y) *y = r.y;
    if (w) *w = r.w;
    if (h) *h = r.h;
    if (word0) *word0 = r.words[0];
    if (word1) *word1 = r.words[1];
    if (count) *count = r.count;
    return 1;
}

int gpu_get_a0_extra(int i, uint32_t* function, uint32_t* sp, uint32_t* ra, uint32_t* s1,
                     uint32_t stack_words[10])
{
    if (i < 0 || i >= a0_history_count)
        return 0;
    const A0Record& r = a0_history[i];
    if (function) *function = r.function;
    if (sp) *sp = r.sp;
    if (ra) *ra = r.ra;
    if (s1) *s1 = r.s1;
    // Copies all ten words, so the caller's array must have room for them.
    if (stack_words)
        std::memcpy(stack_words, r.stack, sizeof r.stack);
    return 1;
}

int gpu_get_a0_src(int i, uint32_t* s2, uint32_t* a0, uint32_t* a1, uint32_t* frame)
{
    if (i < 0 || i >= a0_history_count)
        return 0;
    const A0Record& r = a0_history[i];
    if (s2) *s2 = r.s2;
    if (a0) *a0 = r.a0;
    if (a1) *a1 = r.a1;
    if (frame) *frame = r.frame;
    return 1;
}

int gpu_a0_kept_word(int i, int k)
{
    // 0 can mean a bad index, a word that never arrived or a real zero; compare k with the
    // record's count to tell them apart.
    return (i >= 0 && i < a0_history_count && k >= 0 && k < KEPT_WORDS) ? static_cast<int>(a0_history[i].words[k])
                                                                          : 0;
}

int gpu_get_c0_count() { return c0_history_count_fwd; }

int gpu_get_c0_history(int i, int* x, int* y, int* w, int* h, uint32_t* function, uint32_t* sp, uint32_t* s1,
                       uint32_t* word0, uint32_t* word1, int* count)
{
    if (i < 0 || i >= c0_history_count_fwd)
        return 0;
    const C0Record& r = c0_history_fwd[i];
    if (x) *x = r.x;
    if (y) *y = r.y;
    if (w) *w = r.w;
    if (h) *h = r.h;
    if (function) *function = r.function;
    if (sp) *sp = r.sp;
    if (s1) *s1 = r.s1;
    if (word0) *word0 = r.words[0];
    if (word1) *word1 = r.words[1];
    // This is the total noted, so it may be above the two words returned here and the four stored.
    if (count) *count = r.count;
    return 1;
}
