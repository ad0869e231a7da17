// String replacement at function entry: a0-a3 pointing at a translated string
// are redirected to a converted copy written below the guest stack pointer.
#include "xlate/xlate.h"
#include "xlate/xlate_state.h"

#include "core/core.h"
#include "core/cpu_state.h"

#include <cstdlib>
#include <cstring>

namespace xlate {

namespace {

// The first copy of a call starts this far below sp, and further copies go lower still.
constexpr uint32_t SCRATCH_BELOW_SP = 0x900;
constexpr uint32_t SCRATCH_ALIGN_MASK = ~7u;
constexpr uint32_t SP_FLOOR = 0x80001000u;
// The lowest place a copy may start: below it lies kernel memory.
constexpr uint32_t COPY_FLOOR = SP_FLOOR - SCRATCH_BELOW_SP;
// Number of recent copies remembered; after that the oldest slot is reused.
constexpr uint32_t SCRATCH_RING = 32;
constexpr uint32_t SCRATCH_SPAN = 516;

// Start addresses of recent copies; 0 marks an unused slot.
uint32_t g_scratch_ring[SCRATCH_RING] = {};
std::atomic<uint32_t> g_scratch_pos{0};

// Read-once switches; -1 until first need.
int g_allow_nul = -1;
int g_le = -1;

bool env_flag(const char* name)
{
    const char* v = std::getenv(name);
    return v && v[0] == '1';
}

bool allow_nul()
{
    if (g_allow_nul < 0) g_allow_nul = env_flag("PSX_XLATE_ALLOW_NUL");
    return g_allow_nul != 0;
}

bool little_endian_codes()
{
    if (g_le < 0) g_le = env_flag("PSX_XLATE_LE");
    return g_le != 0;
}

// Recognises pointers into our own copies, which the game may pass on to further functions.
// Without this they would be read as guest text and captured. e <= p is tested first so that the
// unsigned difference cannot wrap.
bool in_scratch_copy(uint32_t p)
{
    for (uint32_t e : g_scratch_ring)
        if (e != 0 && e <= p && p - e < SCRATCH_SPAN) return true;
    return false;
}

uint8_t ram_at(const uint8_t* ram, uint32_t a) { return ram[a & RAM_MASK]; }

// A string starts at the window's edge or right after a NUL or 0xFF 0xFF. This keeps pointers into
// the middle of a text out of the inventory; replacement does not ask for it.
bool starts_string(const uint8_t* ram, uint32_t p)
{
    if (!in_window(p - 1) || ram_at(ram, p - 1) == 0x00) return true;
    return in_window(p - 2) && ram_at(ram, p - 1) == 0xFF && ram_at(ram, p - 2) == 0xFF;
}

// The caller holds g_mtx. A known string only gets its last address and callers updated and its
// count raised, which goes on even when the inventory is full.
void capture_locked(const uint8_t* bytes, uint32_t len, Term term, uint64_t hash, uint32_t p, uint32_t pc,
                    uint32_t ra)
{
    auto it = g_inv.find(hash);
    if (it != g_inv.end()) {
        it->second.addr = p;
        it->second.pc = pc;
        it->second.ra = ra;
        ++it->second.count;
        return;
    }
    if (g_inv.size() >= CAPTURE_MAX_RECORDS) return;
    CaptureRecord rec;
    // Only the first CAPTURE_KEEP bytes are stored, while len keeps the full length.
    rec.kept = static_cast<uint8_t>(len < CAPTURE_KEEP ? len : CAPTURE_KEEP);
    std::memcpy(rec.text, bytes, rec.kept);
    rec.len = static_cast<uint16_t>(len);
    rec.addr = p;
    rec.pc = pc;
    rec.ra = ra;
    rec.count = 1;
    rec.term = term;
    rec.translated = g_table.count(hash) != 0;
    g_inv.emplace(hash, rec);
}

// Control bytes other than line feed and 0x10 mean the string is not plain text.
bool has_foreign_controls(const uint8_t* bytes, uint32_t len)
{
    for (uint32_t i = 0; i < len;) {
        const uint8_t b = bytes[i];
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead) {
            // A lead byte at the very end has no trail byte to step over, and nothing is left to
            // check.
            if (i + 1 >= len) return false;
            i += 2;
            continue;
        }
        if (b <= 0x1F && b != 0x0A && b != 0x10) return true;
        ++i;
    }
    return false;
}

// The text can be scanned byte by byte because both bytes of a code from sj_glyph_code are 0x40 or
// above, so 0x0C or 0x0D can only be a control. Codes go out low byte first: 0xFC30 as 0x30, 0xFC.
void rewrite_controls(const std::vector<uint8_t>& in, Term kind, std::vector<uint8_t>& out)
{
    for (uint8_t b : in) {
        if (b == 0x0A) {
            if (kind == TERM_FFFF) out.insert(out.end(), {0xFE, 0xFF});
        } else if (b == 0x0C) {
            out.insert(out.end(), {0x30, 0xFC});
        } else if (b == 0x0D) {
            out.insert(out.end(), {0x10, 0xFC});
        } else {
            out.push_back(b);
        }
    }
}

// Places a copy of n bytes plus terminator below `below` (exclusive), aligned to 8,
// never under the floor. Returns 0 when it does not fit.
uint32_t place_copy(uint32_t below, uint32_t n)
{
    const uint32_t need = n + 2;
    // Written as a sum so that below - need cannot fall under the floor or wrap. For below
    // 0x801FF600 and n 20, need is 22 and the copy starts at 0x801FF5E8.
    if (below < COPY_FLOOR + need) return 0;
    const uint32_t y = (below - need) & SCRATCH_ALIGN_MASK;
    return y >= COPY_FLOOR ? y : 0;
}

// Lives for one dispatch and is shared by a0 to a3, so that their copies do not overlap.
struct CallScratch {
    uint32_t sp = 0;
    uint32_t next_below = 0;  // 0 until the first copy of this call
};

// On failure neither RAM nor the register changes, and the game goes on with the original string.
bool write_copy(uint8_t* ram, CallScratch& cs, const std::vector<uint8_t>& bytes, Term kind, uint32_t& reg)
{
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    // sp is compared with the floor before the subtraction, which therefore cannot wrap.
    if (n < 1 || n > RECORD_MAX || cs.sp < SP_FLOOR || !in_window(cs.sp - SCRATCH_BELOW_SP)) return false;
    uint32_t y = 0;
    if (cs.next_below == 0)
        y = (cs.sp - SCRATCH_BELOW_SP) & SCRATCH_ALIGN_MASK;
    else
        y = place_copy(cs.next_below, n);
    if (y == 0 || !in_window(y) || !in_window(y + n + 2)) return false;
    for (uint32_t i = 0; i < n; ++i) ram[(y + i) & RAM_MASK] = bytes[i];
    ram[(y + n) & RAM_MASK] = kind == TERM_FFFF ? 0xFF : 0x00;
    if (kind == TERM_FFFF) ram[(y + n + 1) & RAM_MASK] = 0xFF;
    // Recorded so that in_scratch_copy knows this address on later dispatches.
    g_scratch_ring[g_scratch_pos.fetch_add(1) % SCRATCH_RING] = y;
    cs.next_below = y;
    reg = y;
    g_hits.fetch_add(1);
    return true;
}

void replace_register(uint8_t* ram, CallScratch& cs, const uint8_t* bytes, uint32_t len, Term rec_term,
                      uint64_t hash, uint32_t& reg)
{
    XlateEntry entry;
    {
        // The entry is copied under the lock and converted after it is released, so a table reload
        // cannot pull the text away.
        std::lock_guard<std::mutex> lock(g_mtx);
        auto it = g_table.find(hash);
        if (it == g_table.end()) return;
        entry = it->second;
    }
    // A NUL-ended match with control bytes may be binary data, so it is left alone unless
    // PSX_XLATE_ALLOW_NUL starts with 1.
    if (rec_term != TERM_FFFF && !allow_nul() && has_foreign_controls(bytes, len)) return;
    std::vector<uint8_t> converted;
    sj_transcode(entry.text, converted, little_endian_codes());
    if (converted.empty()) return;
    // TERM_NUL is also what term_of gives when a record names no terminator, so it means: end the
    // copy as the guest's string ended.
    const Term kind = entry.term == TERM_NUL ? rec_term : entry.term;
    std::vector<uint8_t> out;
    out.reserve(converted.size() + 8);
    rewrite_controls(converted, kind, out);
    write_copy(ram, cs, out, kind, reg);
}

void scan_register(uint8_t* ram, CallScratch& cs, CPUState& cpu, int r, uint32_t pc)
{
    // A reference, so a new address stored through it becomes the argument the called function
    // sees.
    uint32_t& reg = cpu.gpr[r];
    const uint32_t p = reg;
    if (!in_window(p) || !sj_first_byte_textish(ram_at(ram, p)) || in_scratch_copy(p)) return;
    uint8_t bytes[RECORD_MAX];
    uint32_t len = 0;
    Term term = TERM_NUL;
    if (!sj_read_record(ram, p, bytes, len, term)) return;
    // Taken over the raw bytes without the terminator, just as load_entries hashes src_hex; the
    // two must agree for a match.
    const uint64_t hash = source_hash(bytes, len);
    if (g_capture_on && starts_string(ram, p) && sj_capture_worthy(bytes, len)) {
        std::lock_guard<std::mutex> lock(g_mtx);
        capture_locked(bytes, len, term, hash, p, pc, cpu.gpr[psx::RA]);
    }
    if (g_apply_armed) replace_register(ram, cs, bytes, len, term, hash, reg);
}

}  // namespace

void reset_for_tests()
{
    std::lock_guard<std::mutex> lock(g_mtx);
    g_lang = "en";
    g_dir.clear();
    g_capture_on = false;
    g_apply_armed = false;
    g_table.clear();
    g_glyph_labels.clear();
    g_msg_inplace.clear();
    g_msg_seps.clear();
    g_vram_patches.clear();
    g_glyph_pending = g_msg_inplace_pending = g_msg_sep_pending = g_vram_patch_n = 0;
    g_inv.clear();
    g_calls = 0;
    g_hits = 0;
    std::memset(g_scratch_ring, 0, sizeof g_scratch_ring);
    g_scratch_pos = 0;
    g_allow_nul = -1;
    g_le = -1;
    // Comes after both flags are cleared, so the dispatch listener is switched off.
    sync_dispatch_listener();
}

}  // namespace xlate

using namespace xlate;

void text_xlate_on_dispatch(CPUState& cpu, uint32_t pc)
{
    if (!g_capture_on && !g_apply_armed) return;
    uint8_t* ram = memory_get_ram_ptr();
    if (!ram) return;
    const uint64_t n = g_calls.fetch_add(1);
    // Runs on call 0, 512, 1024 and so on, because comparing each pending patch on every dispatch
    // would be costly.
    if (g_apply_armed && n % 512 == 0) run_ram_passes(ram);
    CallScratch cs;
    cs.sp = cpu.gpr[psx::SP];
    for (int r = psx::A0; r <= int(psx::A3); ++r) scan_register(ram, cs, cpu, r, pc);
}
