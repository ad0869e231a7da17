// Debug commands for the native overlay loader, native execution control, the capture store
// and the compile job, the host's load transitions, dumps of changed RAM pages and the
// watches around the dirty-RAM dispatcher.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "core/guest.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"
#include "overlays/compile.h"
#include "overlays/overlays.h"
#include "platform/platform.h"

uint32_t g_insn_freeze_on_target = 0;
uint32_t g_freeze_snap_valid = 0, g_freeze_snap_pc = 0, g_freeze_snap_insn = 0, g_freeze_snap_tcb = 0;
uint32_t g_freeze_snap_gpr[32] = {};
uint32_t g_s3_smear_lo = 0, g_s3_smear_hi = 0, g_s3_smear_excl = 0;
uint32_t g_s3_smear_valid = 0, g_s3_smear_pc = 0, g_s3_smear_insn = 0, g_s3_smear_old = 0, g_s3_smear_new = 0,
         g_s3_smear_tgt = 0, g_s3_smear_frame = 0;
uint32_t g_ra_load_watch = 0;
uint32_t g_ra_load_snap_valid = 0, g_ra_load_snap_pc = 0, g_ra_load_snap_insn = 0, g_ra_load_snap_before_ra = 0,
         g_ra_load_snap_srcaddr = 0;
uint32_t g_ra_load_snap_gpr[32] = {};
uint32_t g_insn_gate_lo = 0, g_insn_gate_hi = 0;

namespace {

constexpr size_t kHexKeyChars = 32;
constexpr size_t kStatusBytes = 4096;
constexpr size_t kCacheDirChars = 511;
constexpr size_t kCacheDirEscaped = 767;
constexpr size_t kGameIdChars = 63;
constexpr size_t kLastMsgEscaped = 511;
constexpr int kCheckedShown = 8;
constexpr int kCandidatesBytes = 65536;
constexpr int kNativeRingBytes = 2097152;
constexpr int kShadowBytes = 262144;
constexpr int kShadowDetailBytes = 8192;
constexpr int kCompileStatusBytes = 4096;
constexpr int kNativeBlockMax = 64;
constexpr size_t kNativeBlockReply = 1200;
constexpr uint64_t kWedgedAfterMs = 30000;
constexpr int kTransitionsDefault = 128;
constexpr int kTransitionsMax = LOAD_TRANSITION_RING_SIZE;
constexpr uint32_t kPageBytes = 4096;
constexpr uint32_t kRamPages = 512;
constexpr uint32_t kDumpDefaultLo = 152 * kPageBytes;
constexpr const char* kDumpDefaultDir = "overlays";

constexpr const char* kRegNames[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
                                       "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
                                       "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

// The loader's text dumps are placed into the reply from these buffers.
char s_candidates_text[kCandidatesBytes];
char s_shadow_text[kShadowBytes];
char s_shadow_detail_text[kShadowDetailBytes];
char s_compile_text[kCompileStatusBytes];

// JSON-escapes text onto out, at most limit characters, never cutting an escape in half.
void append_regs(std::string& out, const uint32_t* gpr)
{
    JsonWriter w(out);
    w.begin_object();
    for (int r = 0; r < 32; ++r) w.hex(kRegNames[r], gpr[r]);
    w.end_object();
}

// {"id":N,"ok":true,"key":<text>} with a line feed of its own when lf.
void send_text_reply(int id, const char* key, const char* text, bool lf)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).raw_member(key, text).end_object().text(lf ? "\n" : "");
    });
}

void append_status_loader(std::string& out)
{
    JsonWriter w(out);
    int active = 0, registered = 0, checked = 0, checked_n = 0, file_found = 0;
    char dir[kCacheDirChars + 1] = "";
    char game[kGameIdChars + 1] = "";
    uint32_t regions[kCheckedShown] = {};
    uint32_t last_crc = 0;
    overlay_loader_get_status(&active, &registered, &checked, dir, sizeof(dir), game, sizeof(game), regions,
                              kCheckedShown, &checked_n, &last_crc, &file_found);
    w.num("active", active).num("registered", registered).num("regions_checked", checked)
        .hex("last_crc", last_crc).num("file_found", file_found);
    w.str("cache_dir", dir, kCacheDirEscaped).str("game_id", game, kGameIdChars * 6)
        .str("last_msg", overlay_loader_last_msg(), kLastMsgEscaped);
    if (checked > 0) {
        w.key("checked").begin_array();
        for (int i = 0; i < checked_n; ++i) w.hex(regions[i], 8);
        w.end_array();
    }
}

void append_status_counters(std::string& out)
{
    JsonWriter w(out);
    uint32_t libraries = 0, invalidations = 0, no_manifest = 0, write_pc = 0, write_addr = 0, write_size = 0;
    uint32_t libraries2 = 0, revalidations = 0;
    uint64_t native = 0, interpreted = 0, stale = 0;
    overlay_loader_get_counters(&libraries, &invalidations, &no_manifest, &native, &interpreted, &stale, &write_pc,
                                &write_addr, &write_size, &libraries2, &revalidations);
    w.num("regions", static_cast<int>(libraries)).num("loads", libraries2)
        .num("invalidations", invalidations).num("revalidations", revalidations).num("unregistered_funcs", no_manifest)
        .num("dispatch_native", native).num("dispatch_interp_fallback", interpreted).num("stale_blocked", stale)
        .hex("last_write_pc", write_pc).hex("last_write_addr", write_addr).num("last_write_size", write_size);
    int valid = 0, candidates = 0;
    uint32_t selfmod = 0, loaded = 0, crc = 0, rehashes = 0, misses = 0, crc2 = 0;
    overlay_loader_get_reload_debug(&valid, &selfmod, &candidates, &loaded, &crc, &rehashes, &misses, &crc2);
    w.num("r0_valid", valid).num("r0_writes_since_invalid", selfmod)
        .hex("r0_fn_lo", static_cast<uint32_t>(candidates)).hex("r0_fn_hi", loaded).hex("r0_crc_live", crc)
        .num("reval_attempts", rehashes).num("reval_crc_miss", misses).hex("last_reval_crc", crc2);
    w.num("gen_fastpath", overlay_loader_gen_fastpath())
        .num("range_links", overlay_loader_range_link_count())
        .num("range_index_overflow", overlay_loader_range_index_overflow())
        .num("lazy_manifests", overlay_loader_lazy_manifest_count())
        .num("lazy_manifest_overflow", overlay_loader_lazy_manifest_overflow())
        .num("candidate_overflow", overlay_loader_candidate_overflow())
        .num("pair_aliases", overlay_loader_pair_aliases());
    uint64_t defer = 0, delivery = 0, none = 0, sr = 0, cooldown = 0, nested = 0;
    psx_interrupt_delivery_diag(&defer, &delivery, &none, &sr, &cooldown, &nested);
    w.num("irq_need_defer", defer).num("irq_need_delivery", delivery).num("irq_skip_none", none)
        .num("irq_skip_sr", sr).num("irq_skip_cooldown", cooldown).num("irq_skip_nested", nested)
        .num("image_warm_loaded", g_overlay_image_warm_loaded.load())
        .num("image_warm_pending", g_overlay_image_warm_pending.load());
}

// A dump that filled its buffer may end cut; the reply then carries null in its place.
const char* whole_text(const char* text, int len, int size)
{
    return len >= 0 && len < size ? text : "null";
}

} // namespace

// ---- loader state ----

void handle_overlay_loader_status(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    out.reserve(kStatusBytes);
    w.begin_object().num("id", id).boolean("ok", true);
    append_status_loader(out);
    append_status_counters(out);
    w.end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_overlay_candidates(int id, const char* line)
{
    uint32_t pc = 0;
    const bool have_pc = json_get_hex32(line, "pc", &pc);
    const bool lazy = json_get_int(line, "lazy", 0) != 0;
    int len = 0;
    if (!have_pc)
        len = overlay_loader_dump_candidates(s_candidates_text, kCandidatesBytes);
    else if (lazy)
        len = overlay_loader_dump_lazy_at(pc, s_candidates_text, kCandidatesBytes);
    else
        len = overlay_loader_dump_candidates_at(pc, s_candidates_text, kCandidatesBytes);
    send_text_reply(id, "candidates", whole_text(s_candidates_text, len, kCandidatesBytes), true);
}

void handle_overlay_native_ring(int id, const char*)
{
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kNativeRingBytes]);
    if (!buf) {
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", false).str("error", "oom").end_object().text("\n");
        });
        return;
    }
    const int len = overlay_loader_dump_native_ring(buf.get(), kNativeRingBytes);
    send_text_reply(id, "ring", whole_text(buf.get(), len, kNativeRingBytes), false);
}

void handle_overlay_shadow_dump(int id, const char*)
{
    const int len = overlay_loader_dump_shadow(s_shadow_text, kShadowBytes);
    send_text_reply(id, "shadow", whole_text(s_shadow_text, len, kShadowBytes), true);
}

void handle_overlay_shadow_detail(int id, const char*)
{
    const int len = overlay_loader_dump_shadow_detail(s_shadow_detail_text, kShadowDetailBytes);
    send_text_reply(id, "detail", whole_text(s_shadow_detail_text, len, kShadowDetailBytes), true);
}

void handle_overlay_fp_dump(int id, const char* line)
{
    char path[256];
    if (!debug_request_file_name(id, line, "path", "overlay_fp.json", path)) return;
    const int written = overlay_loader_write_fp_file(path);
    if (written < 0) return reply_error_naming(id, "overlay_fp file not written: ", path);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).str("file", path, REPLY_TEXT_LIMIT).num("entries", written)
            .end_object().text("\n");
    });
}

void handle_overlay_rescan(int id, const char*)
{
    overlay_loader_rescan();
    debug_send_json([&](JsonWriter& w) { w.begin_object().num("id", id).boolean("ok", true).end_object().text("\n"); });
}

// ---- native execution control ----

void handle_overlay_native_on(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("native_exec", overlay_loader_set_native_exec(1))
            .end_object().text("\n");
    });
}

void handle_overlay_native_off(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("native_exec", overlay_loader_set_native_exec(0))
            .end_object().text("\n");
    });
}

void handle_overlay_native_block(int id, const char* line)
{
    if (json_get_int(line, "clear", 0) != 0) overlay_loader_native_block_clear();
    uint32_t addr = 0;
    if (json_get_hex32(line, "addr", &addr)) overlay_loader_native_block_add(addr & psx::PHYS_MASK);
    uint32_t list[kNativeBlockMax];
    const int count = overlay_loader_native_block_list(list, kNativeBlockMax);
    std::string out;
    JsonWriter w(out);
    out.reserve(kNativeBlockReply);
    w.begin_object().num("id", id).boolean("ok", true).num("count", count)
        .num("hits", overlay_loader_native_block_hits()).key("blocked").begin_array();
    for (int i = 0; i < count && i < kNativeBlockMax; ++i) w.hex(list[i], 8);
    w.end_array().end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_overlay_irq_suppress_on(int id, const char*)
{
    overlay_loader_set_irq_suppress(1, 0);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("irq_suppress", 1).end_object().text("\n");
    });
}

void handle_overlay_irq_suppress_off(int id, const char*)
{
    uint64_t suppressed = 0;
    overlay_loader_get_irq_suppress(nullptr, nullptr, &suppressed);
    overlay_loader_set_irq_suppress(0, 0);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("irq_suppress", 0).num("was_suppressed", suppressed)
            .end_object().text("\n");
    });
}

void handle_overlay_irq_ratelimit(int id, const char* line)
{
    int n = json_get_int(line, "n", 1);
    if (n < 1) n = 1;
    overlay_loader_set_irq_suppress(1, static_cast<uint32_t>(n));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("irq_suppress", 1).num("ratelimit", n).end_object()
            .text("\n");
    });
}

void handle_overlay_native_event_granularity(int id, const char* line)
{
    char mode[kHexKeyChars];
    if (!json_get_str(line, "mode", mode, sizeof(mode)))
        return debug_reply_error(id, "missing mode (conservative|normal)");
    g_event_step_conservative = std::strcmp(mode, "conservative") == 0 ? 1 : 0;
    g_psx_step_calm = STEP_UNKNOWN;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true)
            .str("event_granularity", g_event_step_conservative ? "conservative" : "normal").end_object().text("\n");
    });
}

void handle_overlay_diff_on(int id, const char*)
{
    overlay_loader_set_diff_mode(1);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("diff_mode", 1).end_object().text("\n");
    });
}

void handle_overlay_diff_off(int id, const char*)
{
    overlay_loader_set_diff_mode(0);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("diff_mode", 0).end_object().text("\n");
    });
}

void handle_overlay_cps_probe(int id, const char* line)
{
    uint32_t addr = 0;
    if (json_get_hex32(line, "addr", &addr)) overlay_loader_cps_probe_set(addr);
    uint32_t pc = 0, count = 0, chosen = 0;
    int ci = 0, nranges = 0, matched = 0, outcome = 0, in_range = 0;
    overlay_loader_cps_probe_get(&pc, &count, &chosen, &ci, &nranges, &matched, &outcome, &in_range);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("probe_pc", pc).num("count", count)
            .hex("chosen_addr", chosen).num("ci", ci).num("chosen_nranges", nranges).num("cands_in_range", in_range)
            .num("crc_matched", matched).num("outcome", outcome).end_object().text("\n");
    });
}

// ---- capture and compile job ----

void handle_overlay_capture_dump(int id, const char*)
{
    overlay_capture_write_json();
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true)
            .num("capture_entries", static_cast<int>(overlay_capture_count())).end_object().text("\n");
    });
}

void handle_autocompile_status(int id, const char*)
{
    uint32_t enabled = 0, triggers = 0;
    uint64_t pressure = 0;
    overlay_autocapture_get_status(&enabled, &triggers, &pressure);
    int backoff = 0, futile = 0;
    overlay_autocapture_get_futility(&backoff, &futile);
    int active = 0, write_state = 0, job_pending = 0, job_attempts = 0, provider_pending = 0, provider_attempts = 0;
    overlay_autocapture_get_gates(&active, &write_state, &job_pending, &job_attempts, &provider_pending,
                                  &provider_attempts);
    const uint64_t since = overlay_autocapture_ms_since_sample();
    const int wedged = enabled && since > kWedgedAfterMs ? 1 : 0;
    const int len = autocompile_status_json(s_compile_text, kCompileStatusBytes);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("autocapture_enabled", static_cast<int>(enabled))
            .num("triggers", triggers).num("futile_skips", static_cast<uint32_t>(futile))
            .num("backoff_mult", static_cast<uint32_t>(backoff)).num("last_pressure", pressure)
            .num("last_insns_pressure", overlay_autocapture_last_insns_delta()).key("autocapture").begin_object()
            .num("wedged", wedged).str("gate", overlay_autocapture_gate_name(), REPLY_TEXT_LIMIT)
            .num("ms_since_sample", since).num("capture_active", active).num("write_state", write_state)
            .num("write_job_pending", job_pending).num("write_job_attempts", static_cast<uint32_t>(job_attempts))
            .num("provider_pending", provider_pending)
            .num("provider_attempts", static_cast<uint32_t>(provider_attempts)).end_object()
            .raw_member("compile", whole_text(s_compile_text, len, kCompileStatusBytes)).end_object().text("\n");
    });
}

void handle_autocompile_run(int id, const char*)
{
    const CodeProvider* provider = code_provider_active();
    const int started = provider && provider->request ? provider->request() : 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("started", started)
            .str("backend", provider ? provider->name : "", REPLY_TEXT_LIMIT).end_object().text("\n");
    });
}

void handle_load_transitions(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kTransitionsDefault), 1, kTransitionsMax);
    const uint64_t total = load_transition_total();
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).key("edges").begin_array();
    });
    const uint64_t from = total > static_cast<uint64_t>(count) ? total - static_cast<uint64_t>(count) : 0;
    bool first = true;
    for (uint64_t seq = from; seq < total; ++seq) {
        LoadTransitionEntry e{};
        if (!load_transition_get(seq, &e)) continue;
        debug_send_json([&](JsonWriter& w) {
            w.text(first ? "" : ",").begin_object().num("seq", seq).num("frame", e.frame).num("host_ms", e.host_ms)
                .num("read", e.read).num("load", e.load).num("turbo", e.turbo).num("load_run", e.load_run).end_object();
        });
        first = false;
    }
    debug_send_list_end(true);
}

// ---- RAM page dump ----

void handle_overlay_dump(int id, const char* line)
{
    char lo_text[kHexKeyChars];
    const uint64_t lo =
        json_get_str(line, "lo", lo_text, sizeof(lo_text)) ? std::strtoull(lo_text, nullptr, 0) : kDumpDefaultLo;
    char dir[256];
    if (!debug_request_file_name(id, line, "dir", kDumpDefaultDir, dir)) return;
    // A folder that cannot be made shows as region files not written.
    std::error_code ignored;
    std::filesystem::create_directory(dir, ignored);
    const uint8_t* ram = memory_get_ram_ptr();
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).key("regions").begin_array();
    std::string failed;
    uint32_t page = lo / kPageBytes < kRamPages ? static_cast<uint32_t>(lo / kPageBytes) : kRamPages;
    while (page < kRamPages) {
        auto dirty = [](uint32_t p) { return (dirty_ram_get_bitmap_word(p / 32) >> (p % 32)) & 1u; };
        if (!dirty(page)) {
            ++page;
            continue;
        }
        const uint32_t start = page;
        while (page < kRamPages && dirty(page)) ++page;
        const uint32_t addr = start * kPageBytes;
        const uint32_t size = (page - start) * kPageBytes;
        const uint32_t crc = ram ? crc32_compute(ram + addr, size) : 0;
        char name[16];
        std::snprintf(name, sizeof(name), "%08X.bin", crc);
        const std::string path = std::string(dir) + "/" + name;
        if ((!ram || !platform::atomic_replace_bytes(path, ram + addr, size)) && failed.empty()) failed = path;
        w.begin_object().hex("addr", addr).num("size", size).hex("crc32", crc).str("file", name).end_object();
    }
    if (!failed.empty()) {
        const std::string text = "overlay_dump region file not written: " + failed;
        return debug_reply_error(id, text.c_str());
    }
    w.end_array().end_object().text("\n");
    debug_server_send_line(out.c_str());
}

// ---- watches around the dirty-RAM dispatcher ----

void handle_insn_freeze(int id, const char* line)
{
    uint32_t addr = 0;
    if (json_get_hex32(line, "addr", &addr)) g_insn_freeze_addr = addr & psx::PHYS_MASK;
    g_insn_freeze_nth = static_cast<uint32_t>(json_get_int(line, "nth", 1));
    g_insn_freeze_count = 0;
    g_insn_log_frozen = 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("freeze_addr", g_insn_freeze_addr)
            .num("nth", g_insn_freeze_nth).end_object().text("\n");
    });
}

void handle_insn_freeze_status(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("freeze_addr", g_insn_freeze_addr)
            .num("nth", g_insn_freeze_nth).num("count", g_insn_freeze_count).num("frozen", g_insn_log_frozen)
            .num("insn_log_seq", g_dirty_ram_insn_log_seq).end_object().text("\n");
    });
}

void handle_insn_freeze_target(int id, const char* line)
{
    uint32_t target = 0;
    if (json_get_hex32(line, "target", &target)) g_insn_freeze_on_target = target;
    g_insn_log_frozen = 0;
    g_freeze_snap_valid = 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("freeze_on_target", g_insn_freeze_on_target)
            .end_object().text("\n");
    });
}

void handle_insn_freeze_snapshot(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("valid", static_cast<int>(g_freeze_snap_valid))
        .hex("pc", g_freeze_snap_pc).hex("insn", g_freeze_snap_insn).hex("tcb", g_freeze_snap_tcb)
        .hex("target", g_insn_freeze_on_target).key("regs");
    append_regs(out, g_freeze_snap_gpr);
    w.end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_s3_smear_watch(int id, const char* line)
{
    uint32_t lo = 0;
    if (json_get_hex32(line, "lo", &lo)) {
        uint32_t hi = 0, excl = 0;
        json_get_hex32(line, "hi", &hi);
        json_get_hex32(line, "excl", &excl);
        g_s3_smear_lo = lo;
        g_s3_smear_hi = hi;
        g_s3_smear_excl = excl;
        g_s3_smear_valid = 0;
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true)
            .boolean("armed", g_s3_smear_lo < g_s3_smear_hi).hex("lo", g_s3_smear_lo)
            .hex("hi", g_s3_smear_hi).hex("excl", g_s3_smear_excl).num("valid", static_cast<int>(g_s3_smear_valid))
            .hex("pc", g_s3_smear_pc).hex("insn", g_s3_smear_insn).hex("s3_old", g_s3_smear_old)
            .hex("s3_new", g_s3_smear_new).hex("call_target", g_s3_smear_tgt).num("frame", g_s3_smear_frame)
            .end_object().text("\n");
    });
}

void handle_ra_load_watch(int id, const char* line)
{
    uint32_t value = 0;
    if (json_get_hex32(line, "value", &value)) {
        g_ra_load_watch = value;
        g_ra_load_snap_valid = 0;
    }
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).hex("watch", g_ra_load_watch)
        .num("valid", static_cast<int>(g_ra_load_snap_valid)).hex("load_pc", g_ra_load_snap_pc)
        .hex("insn", g_ra_load_snap_insn).hex("before_ra", g_ra_load_snap_before_ra)
        .hex("src_addr", g_ra_load_snap_srcaddr).key("regs");
    append_regs(out, g_ra_load_snap_gpr);
    w.end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_dirty_insn_gate(int id, const char* line)
{
    json_get_hex32(line, "lo", &g_insn_gate_lo);
    json_get_hex32(line, "hi", &g_insn_gate_hi);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("gate_lo", g_insn_gate_lo)
            .hex("gate_hi", g_insn_gate_hi).end_object().text("\n");
    });
}
