// The report's native stack walk: every stack slot that holds a return address into the
// program's own code, as runs and a histogram of relative addresses.
#include "diagnostics/crash_internal.h"
#include "platform/json_text.h"

namespace {

// Scans a thread's stack slot by slot instead of unwinding it, and writes the result as JSON.
// report_native_stack clears the shared walk record and calls walk, which copies memory in chunks
// and passes values that look like return addresses to note_frame. Equal neighbouring hits are
// folded there into one pending run, so the last run is still unwritten when the scan ends and
// report_native_stack has to flush it. The chunk buffer and walk record are static, so two reports
// must not run at once.
constexpr int kMaxRuns = 256;
constexpr int kHistogramSlots = 24;
constexpr uint32_t kMaxFrames = 300000;
// Reading stops here when the thread's stack bounds are unknown.
constexpr uint64_t kUnboundedWalkBytes = 16u << 20;
constexpr size_t kChunkSlots = 8192;
// A return address sits at least this far into the code (the longest call form).
constexpr uint64_t kMinCallLength = 7;

// x86-64 call forms, as the opcode bytes just before the return address.
constexpr uint8_t kCallRel32 = 0xE8;
constexpr uint8_t kGroup5 = 0xFF;
constexpr uint8_t kModRmRipRel = 0x15;

uint64_t s_chunk[kChunkSlots];

struct HistogramEntry {
    uint32_t rva;
    uint32_t count;
};

struct Walk {
    uint32_t total_frames = 0;
    int runs_emitted = 0;
    int runs_written = 0;
    bool have_run = false;
    uint32_t run_rva = 0;
    uint32_t run_count = 0;
    HistogramEntry histogram[kHistogramSlots] = {};
    int histogram_used = 0;
};

Walk s_walk;

bool in_range(uint8_t b, uint8_t lo, uint8_t hi)
{
    return b >= lo && b <= hi;
}

bool follows_call(uint64_t v)
{
    // The caller must first prove that v lies at least kMinCallLength into the code, because bytes
    // before v are read directly. With the E8 form, a call at 0x1000 is five bytes long and
    // returns to 0x1005, which puts its opcode at p[-5].
    const auto* p = reinterpret_cast<const uint8_t*>(v);
    return p[-5] == kCallRel32 ||
           (p[-3] == kGroup5 && (in_range(p[-2], 0xD0, 0xD7) || in_range(p[-2], 0x10, 0x17))) ||
           (p[-6] == kGroup5 && p[-5] == kModRmRipRel) || (p[-4] == kGroup5 && in_range(p[-3], 0x50, 0x57));
}

void write_run(TextOut& out, Walk& w)
{
    // Past the cap runs are dropped from the list, while total_frames and the histogram go on
    // counting.
    if (w.runs_written >= kMaxRuns) return;
    out.piece([&](TextOut& o) { JsonTextOut(o).begin_object().hex("rva", w.run_rva, 1).num("n", w.run_count).end_object(); });
    ++w.runs_written;
}

// Entries go to the first 24 distinct addresses met, not to the most frequent. A 25th address is
// left out, but known ones keep counting.
void count_in_histogram(Walk& w, uint32_t rva)
{
    for (int i = 0; i < w.histogram_used; ++i) {
        if (w.histogram[i].rva == rva) {
            ++w.histogram[i].count;
            return;
        }
    }
    if (w.histogram_used < kHistogramSlots) w.histogram[w.histogram_used++] = {rva, 1};
}

// Hits A, A, B leave A pending with count 2, write it when B arrives, and keep B pending with
// count 1.
void note_frame(TextOut& out, Walk& w, uint32_t rva)
{
    ++w.total_frames;
    count_in_histogram(w, rva);
    if (w.have_run && rva == w.run_rva) {
        ++w.run_count;
        return;
    }
    if (w.have_run) {
        const int before = w.runs_written;
        write_run(out, w);
        if (w.runs_written > before) ++w.runs_emitted;
    }
    w.have_run = true;
    w.run_rva = rva;
    w.run_count = 1;
}

// The end of the walk: the thread's stack base when known, else a fixed distance.
uint64_t walk_end(uint64_t start)
{
    ThreadStackBounds stack{};
    // A start outside the reported bounds gets the fixed distance instead.
    if (crash_thread_stack(&stack) && start >= stack.limit && start < stack.base) return stack.base;
    return start + kUnboundedWalkBytes;
}

void walk(TextOut& out, Walk& w, const OwnText& text, uint64_t start)
{
    const uint64_t end = walk_end(start);
    for (uint64_t at = start; at + sizeof(uint64_t) <= end && w.total_frames < kMaxFrames;) {
        const uint64_t want = (end - at) / sizeof(uint64_t) < kChunkSlots ? end - at : sizeof s_chunk;
        const size_t got = safe_memory_copy(s_chunk, at, want - want % sizeof(uint64_t));
        const size_t slots = got / sizeof(uint64_t);
        for (size_t i = 0; i < slots && w.total_frames < kMaxFrames; ++i) {
            const uint64_t v = s_chunk[i];
            const uint64_t rva = v - text.base;
            // The subtraction wraps when v is below the base, so that case is tested first;
            // follows_call reads memory and must come last.
            if (v < text.base || rva < text.lo + kMinCallLength || rva >= text.hi || !follows_call(v)) continue;
            note_frame(out, w, static_cast<uint32_t>(rva));
        }
        // After a short copy the slots that did arrive have already been scanned, and the walk
        // ends.
        if (got < want || slots == 0) break;
        at += got;
    }
}

} // namespace

void report_native_stack(TextOut& out, uint64_t start)
{
    Walk& w = s_walk;
    w = Walk{};
    OwnText text{};
    const bool have_text = crash_own_text(&text);
    out.piece([&](TextOut& o) {
        JsonTextOut(o, JSON_SPACED).gap("\n  ").key("native_stack").begin_object().gap("\n    ")
            .hex("module_base", text.base, 1).gap("\n    ").hex("text_lo_rva", text.lo, 1).gap("\n    ")
            .hex("text_hi_rva", text.hi, 1);
    });
    out.piece([](TextOut& o) { JsonTextOut(o, JSON_SPACED).gap("\n    ").key("frames").begin_array(); });
    // Rounds down to a slot boundary, 0x1005 to 0x1000; a start that rounds to 0 gives an empty
    // frames array.
    start &= ~uint64_t{7};
    if (have_text && start >= 8) walk(out, w, text, start);
    if (w.have_run) write_run(out, w);
    out.piece([&](TextOut& o) {
        JsonTextOut(o, JSON_SPACED).end_array().gap("\n    ").num("total_frames", w.total_frames).gap("\n    ")
            .num("runs_emitted", w.runs_emitted).gap("\n    ").key("histogram").begin_array();
    });
    for (int i = 0; i < w.histogram_used; ++i) {
        out.piece([&](TextOut& o) {
            JsonTextOut(o).begin_object().hex("rva", w.histogram[i].rva, 1).num("n", w.histogram[i].count).end_object();
        });
    }
    out.piece([](TextOut& o) { JsonTextOut(o).end_array().text("\n  ").end_object(); });
}
