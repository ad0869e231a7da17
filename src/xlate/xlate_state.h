// Text translation: shared state of the translation layer (internal).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xlate {

enum Term : uint8_t { TERM_NONE = 0, TERM_NUL = 1, TERM_FFFF = 2 };

struct XlateEntry {
    std::string text;
    Term term = TERM_NUL;
};

struct GlyphLabel {
    uint32_t addr = 0;
    uint32_t width = 0;
    std::vector<uint8_t> src;
    std::string text;
    bool patched = false;
};

struct MsgInplace {
    uint32_t addr = 0;
    std::vector<uint8_t> src;
    std::string text;
    Term term = TERM_NUL;
    bool patched = false;
};

struct MsgSep {
    uint32_t addr = 0;
    bool applied = false;
};

struct VramPatch {
    int32_t x = 0, y = 0, w = 0, h = 0;
    std::vector<uint16_t> src;
    std::vector<uint16_t> dst;
    uint64_t applied = 0;
};

constexpr uint32_t CAPTURE_KEEP = 96;
constexpr size_t CAPTURE_MAX_RECORDS = 60000;

struct CaptureRecord {
    uint8_t text[CAPTURE_KEEP] = {};
    uint8_t kept = 0;
    uint16_t len = 0;
    uint32_t addr = 0;
    uint32_t pc = 0;
    uint32_t ra = 0;
    uint64_t count = 0;
    Term term = TERM_NUL;
    bool translated = false;
};

// Everything below is guarded by g_mtx except the atomics.
extern std::mutex g_mtx;
extern std::string g_lang;
extern std::string g_dir;
extern bool g_capture_on;
extern bool g_apply_armed;
extern std::unordered_map<uint64_t, XlateEntry> g_table;
extern std::vector<GlyphLabel> g_glyph_labels;
extern std::vector<MsgInplace> g_msg_inplace;
extern std::vector<MsgSep> g_msg_seps;
extern std::vector<VramPatch> g_vram_patches;
extern int32_t g_glyph_pending, g_msg_inplace_pending, g_msg_sep_pending;
extern int32_t g_vram_patch_n;
extern std::unordered_map<uint64_t, CaptureRecord> g_inv;
extern std::atomic<uint64_t> g_calls;
extern std::atomic<uint64_t> g_hits;

// ---- translation_tables.cpp ----
uint64_t source_hash(const uint8_t* bytes, size_t len);
std::vector<uint8_t> hex_to_bytes(std::string_view text);
std::vector<uint16_t> hex_to_halfwords(std::string_view text);
void load_tables_locked();
// The dispatcher calls the translation hook only while capture or apply is on.
void sync_dispatch_listener();

// ---- guest_text.cpp ----
constexpr uint32_t WINDOW_MASK = 0x1F800000u;
constexpr uint32_t RAM_MASK = 0x1FFFFFu;
constexpr uint32_t RECORD_MAX = 512;
inline bool in_window(uint32_t a) { return (a & WINDOW_MASK) == 0; }
bool sj_first_byte_textish(uint8_t b);
bool sj_read_record(const uint8_t* ram, uint32_t addr, uint8_t* out, uint32_t& out_len, Term& out_term);
bool sj_capture_worthy(const uint8_t* bytes, uint32_t len);
// Appends the Shift-JIS form of text; le puts the low byte of each code first.
void sj_transcode(std::string_view text, std::vector<uint8_t>& out, bool le);
// The 16-bit code of one code point for glyph and message text (0x8140 when unmapped).
uint16_t sj_glyph_code(uint32_t cp);
// Decodes one code point at pos, advancing it.
uint32_t utf8_next(std::string_view text, size_t& pos);

// ---- fixed_patches.cpp ----
void run_ram_passes(uint8_t* ram);
int32_t vram_patches_apply_locked(int32_t x, int32_t y, int32_t w, int32_t h, bool force);

// Tests only: forgets all state, the capture inventory and the latched switches.
void reset_for_tests();

}  // namespace xlate
