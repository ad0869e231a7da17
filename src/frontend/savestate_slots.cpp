/*
 * Queues one save and one load of the machine state and carries them out later, when
 * savestate_poll runs with the CPU context. savestate_configure must come first, because it sets
 * the folder, BIOS checksum and entry PC from which file names and validity checks are built.
 * Request functions only record a slot or a memory blob; the poll then picks a resume address,
 * writes or restores the state and calls the frontend hooks. Results stay behind as status fields
 * and as flags that are cleared when read. A successful load ends by jumping into the scheduler,
 * so all its bookkeeping is done before that.
 */
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "core/records.h"
#include "platform/json_text.h"
#include "platform/platform.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Folder strings hold at most 511 characters. Path buffers add 64, which covers the longest file
// part: separator, "state_", 8 hex digits, a 15-character disc token, "_slot", two digits and
// ".pst", 41 in all.
constexpr size_t PATH_CAP = 512;
constexpr size_t TOKEN_CAP = 32;
// "_disc" plus the ten digits of the largest int is 15 characters, so the token and its terminator
// just fit.
constexpr size_t DISC_TOKEN_CAP = 16;

int s_configured = 0;
uint32_t s_entry_pc = 0;
uint32_t s_bios_checksum = 0;
char s_bios_token[TOKEN_CAP] = "";
uint32_t s_zozodira_wordsum = 0;
char s_root[PATH_CAP] = "";
char s_dir[PATH_CAP] = "";
char s_disc_token[DISC_TOKEN_CAP] = "";
// For the pending and deferred slots, -1 means none, because 0 is a valid slot.
int s_save_pending = -1;
int s_load_pending = -1;
// Names the slot whose deferral clock is running, so poll_save can tell a new deferral from one
// already under way.
int s_save_defer_slot = -1;
uint32_t s_last_save_pc = 0;
int s_save_failed = 0;
int s_load_failed = 0;
int s_load_completed = 0;
// Goes up once for each finished save or load, so a reader of the status can tell two equal
// results in a row apart.
uint32_t s_status_generation = 0;
int s_status_pending = 0;
int s_status_last_ok = 0;
int s_status_last_load = 0;
int s_status_last_slot = -1;
// Owned here and allocated with malloc. A non-null pointer makes poll_load use it instead of a
// slot file.
uint8_t* s_load_blob = nullptr;
size_t s_load_blob_len = 0;

constexpr size_t BLOB_MAX_BYTES = 64u << 20;
constexpr long SLOT_READ_MAX_BYTES = 8l << 20;
constexpr const char* ZOZODIRA_TOKEN = "zozodira";
constexpr const char* SCPH1001_TOKEN = "scph1001";
constexpr const char* MIGRATION_MARKER = ".pst_bios_isolated";

bool is_sep(char c) { return c == '/' || c == '\\'; }

// A null source gives an empty string, and text that is too long is cut to fit.
void copy_text(char* dst, size_t cap, const char* src)
{
    std::snprintf(dst, cap, "%s", src ? src : "");
}

void strip_trailing_seps(char* path)
{
    size_t n = std::strlen(path);
    // The n > 1 test keeps a lone "/" from becoming an empty path.
    while (n > 1 && is_sep(path[n - 1]))
        path[--n] = 0;
}

// Creates every prefix ending before a separator, then the whole path; errors such as an
// existing folder are ignored.
void make_dirs(const char* dir)
{
    char path[PATH_CAP];
    copy_text(path, sizeof path, dir);
    strip_trailing_seps(path);
    size_t n = std::strlen(path);
    // For "C:/x" the scan starts after the drive root. Otherwise it starts at 1, so a leading '/'
    // never yields an empty prefix.
    size_t start = (n > 2 && path[1] == ':' && is_sep(path[2])) ? 3 : 1;
    for (size_t i = start; i < n; ++i) {
        if (!is_sep(path[i]))
            continue;
        path[i] = 0;
        mkdir(path, 0777);
        // Puts the separator back as '/', so a backslash path is normalised in this local copy as
        // the scan moves on.
        path[i] = '/';
    }
    if (n)
        mkdir(path, 0777);
}

bool slot_ok(int slot) { return slot >= 0 && slot < SAVESTATE_SLOT_COUNT; }

// Only the plain request functions ask this. The _protocol variants skip it, so that synchronised
// netplay code can still queue work.
bool netplay_refuses()
{
    if (!psx_netplay_active())
        return false;
    std::fprintf(stderr, "savestate: during netplay use host Shift+F / F (synced path)\n");
    return true;
}

constexpr double SAVE_DEFER_LIMIT_MS = 2000.0;
constexpr uint32_t KSEG0_BASE = 0x80000000u;
constexpr uint32_t BIOS_EXCEPTION_VECTOR = 0xBFC00180u;
constexpr uint32_t RAM_EXCEPTION_VECTOR = 0x80000080u;
double s_save_defer_t0 = 0.0;

double now_ms()
{
    return static_cast<double>(platform::perf_counter()) * 1000.0 / static_cast<double>(platform::perf_frequency());
}

bool pc_usable(uint32_t pc)
{
    // Rejects addresses that cannot serve as a resume point: null, the bare KSEG0 base, both
    // exception vectors, anything not on a 4-byte boundary (0x80010002 leaves 2) and anything the
    // dispatcher does not accept.
    return pc != 0 && pc != KSEG0_BASE && pc % 4 == 0 && pc != BIOS_EXCEPTION_VECTOR &&
           pc != RAM_EXCEPTION_VECTOR && psx_is_dispatchable(pc);
}

uint32_t pick_resume_pc(const CPUState* ctx, uint32_t hint)
{
    // The order is the preference: the interrupt snapshot's address if there is one, the caller's
    // hint, the current PC, the interrupt and netplay records, and last the return address in
    // register 31. The first usable one wins.
    const uint32_t candidates[] = {
        psx_irq_resume_context_snapshot_site() ? psx_irq_resume_context_snapshot_pc() : 0, hint,
        ctx ? ctx->pc : 0, psx_compiled_irq_resume_pc(), psx_last_irq_check_pc(), psx_netplay_rb_sticky_bb_pc(),
        ctx ? ctx->gpr[31] : 0};
    for (uint32_t pc : candidates)
        if (pc_usable(pc))
            return pc;
    // Zero is a clear "none", since pc_usable never accepts it.
    return 0;
}

// Every save or load that ends passes through here, so the generation, pending and result fields
// change together.
void finish(int ok)
{
    s_status_generation++;
    s_status_pending = 0;
    s_status_last_ok = ok;
}

void save_failed_bookkeeping()
{
    s_last_save_pc = 0;
    s_save_failed = 1;
    finish(0);
}

// Printed when a deferral starts and again when it times out. It lists the candidate addresses so
// the log shows why none would do.
void report_no_safe_pc(const char* head, int slot, const CPUState* ctx, uint32_t hint, uint32_t pc)
{
    std::fprintf(stderr,
                 "savestate: %s slot %d — no safe resume PC (hint=0x%08X cpu=0x%08X compiled=0x%08X last=0x%08X "
                 "sticky=0x%08X ra=0x%08X safe=%d site=%d)\n",
                 head, slot, hint, ctx ? ctx->pc : 0, psx_compiled_irq_resume_pc(), psx_last_irq_check_pc(),
                 psx_netplay_rb_sticky_bb_pc(), ctx ? ctx->gpr[31] : 0,
                 pc ? psx_irq_resume_context_snapshot_safe_at(pc) : 0, psx_irq_resume_context_snapshot_site());
}

void save_now(const CPUState* ctx, int slot, uint32_t pc, uint32_t hint)
{
    // The request is cleared before the work starts, so whatever the outcome, the next poll does
    // not repeat it.
    s_save_pending = -1;
    s_save_defer_slot = -1;
    char path[PATH_CAP + 64];
    if (!savestate_slot_path(slot, path, sizeof path)) {
        save_failed_bookkeeping();
        return;
    }
    if (hint == 0)
        std::fprintf(stderr, "savestate: slot %d resume_pc was 0 — using fallback pc=0x%08X\n", slot, pc);
    // The resume address goes into a copy, so the running CPU keeps its own PC. A null context
    // saves a zeroed register set with only the PC filled in.
    CPUState copy = ctx ? *ctx : CPUState{};
    copy.pc = pc;
    int ok = boot_state_save(&copy, s_bios_checksum, s_entry_pc, path);
    if (ok) {
        s_last_save_pc = pc;
        // The thumbnail is taken only once the state is on disk, and failing to take it does not
        // make the save fail.
        if (!savestate_capture_thumb(slot)) {
            // A stale thumbnail beside the new state would show the wrong picture.
            char thumb[PATH_CAP + 64];
            if (savestate_thumb_path(slot, thumb, sizeof thumb))
                std::remove(thumb);
        }
        finish(1);
    } else {
        save_failed_bookkeeping();
    }
    std::fprintf(stderr, "savestate: %s slot %d @ pc=0x%08X -> %s\n", ok ? "SAVED" : "SAVE FAILED", slot, pc, path);
}

// Returns false while the save is being deferred (a pending load waits too).
bool poll_save(CPUState* ctx, uint32_t hint)
{
    int slot = s_save_pending;
    uint32_t pc = pick_resume_pc(ctx, hint);
    bool same_place = ctx && (pc & psx::PHYS_MASK) == (ctx->pc & psx::PHYS_MASK);
    // The address must be safe for a snapshot and also either backed by a caller's hint or equal
    // to the current PC under PHYS_MASK. Without a hint, an address from elsewhere, such as the
    // return register, is not enough.
    if (pc && psx_irq_resume_context_snapshot_safe_at(pc) && (hint != 0 || same_place)) {
        save_now(ctx, slot, pc, hint);
        // save_now has already called finish, so s_status_last_ok holds this save's result.
        psx_frontend_on_savestate_notify(0, slot, s_status_last_ok);
        return true;
    }
    // The clock starts once per deferral, and later polls for the same slot leave it alone. A new
    // request resets s_save_defer_slot and so gets the full time again.
    if (slot != s_save_defer_slot) {
        s_save_defer_slot = slot;
        s_save_defer_t0 = now_ms();
        report_no_safe_pc("deferring", slot, ctx, hint, pc);
    }
    // The limit is checked only on a poll. At 1999 ms the save still waits, and the first poll at
    // 2000 ms or later gives up.
    if (now_ms() - s_save_defer_t0 < SAVE_DEFER_LIMIT_MS)
        return false;
    s_save_pending = -1;
    s_save_defer_slot = -1;
    save_failed_bookkeeping();
    report_no_safe_pc("SAVE FAILED", slot, ctx, hint, pc);
    psx_frontend_on_savestate_notify(0, slot, 0);
    return true;
}

void drop_blob()
{
    std::free(s_load_blob);
    s_load_blob = nullptr;
    s_load_blob_len = 0;
}

void load_failed(int slot)
{
    s_load_failed = 1;
    // The frontend is told before finish runs, so during this callback the status still carries
    // the old generation. A save does it the other way round.
    psx_frontend_on_savestate_notify(1, slot, 0);
    finish(0);
}

// Restores from the queued blob or the slot file; 0 on failure (message printed).
int restore(int slot, CPUState* ctx, bool blob)
{
    // A blob is good for one attempt: it is freed whether or not the restore works. Its length is
    // printed first because drop_blob resets it.
    if (blob) {
        int ok = ctx && boot_state_load_buffer(s_load_blob, s_load_blob_len, s_bios_checksum, s_entry_pc, ctx);
        if (!ok)
            std::fprintf(stderr, "savestate: LOAD FAILED blob (%zu bytes, entry=%08X)\n", s_load_blob_len, s_entry_pc);
        drop_blob();
        return ok;
    }
    char path[PATH_CAP + 64];
    if (!savestate_slot_path(slot, path, sizeof path)) {
        std::fprintf(stderr, "savestate: LOAD FAILED slot %d (no path)\n", slot);
        return 0;
    }
    if (!ctx || !boot_state_load(path, s_bios_checksum, s_entry_pc, ctx)) {
        std::fprintf(stderr, "savestate: LOAD FAILED slot %d %s\n", slot, path);
        return 0;
    }
    return 1;
}

// Nothing with a destructor lives in this frame: a successful load leaves it by long jump.
void poll_load(CPUState* ctx)
{
    int slot = s_load_pending;
    // Cleared at the start, because a successful load never returns here to do it and would
    // otherwise run again on the next poll.
    s_load_pending = -1;
    double t0 = now_ms();
    bool blob = s_load_blob != nullptr;
    const char* suffix = blob ? " [blob]" : "";
    if (!restore(slot, ctx, blob)) {
        load_failed(slot);
        return;
    }
    uint32_t pc = ctx->pc;
    // The same rules as pc_usable, applied to the address stored in the state. No other candidate
    // is tried, since the restored registers and memory belong to this one.
    if (pc == 0 || pc % 4 != 0 || !psx_is_dispatchable(pc) || pc == KSEG0_BASE || pc == RAM_EXCEPTION_VECTOR ||
        pc == BIOS_EXCEPTION_VECTOR) {
        std::fprintf(stderr, "savestate: LOAD FAILED slot %d — resume pc=0x%08X (null/undispatchable)%s\n", slot, pc,
                     suffix);
        load_failed(slot);
        return;
    }
    double t_boot = now_ms();
    // The restore replaced the machine state, so cycle counting and interrupts are brought in line
    // with it before the frontend hooks run and the guest continues.
    psx_cycles_resync_after_restore(ctx);
    interrupts_resync_after_restore();
    cdrom_accelerate_after_savestate();
    // The completion flag and status are set before the jump at the end, which is the last chance
    // to record anything.
    s_load_completed = 1;
    finish(1);
    psx_frontend_on_savestate_loaded();
    double t_end = now_ms();
    std::fprintf(stderr,
                 "savestate: LOADED slot %d -> resuming pc=0x%08X (boot=%.1f frontend=%.1f poll_total=%.1f ms)%s\n",
                 slot, pc, t_boot - t0, t_end - t_boot, t_end - t0, suffix);
    psx_frontend_on_savestate_notify(1, slot, 1);
    // Must stay the last statement, since code after it would not run on a successful load.
    psx_scheduler_resume_at(pc);
}

// "state_" + 1..8 hex digits + optional disc token + "_slot" + two digits + ".pst".
bool is_state_name(const std::string& name, bool allow_disc_token)
{
    static constexpr const char* PREFIX = "state_";
    static constexpr const char* SUFFIX = ".pst";
    // The length test comes before the suffix test, whose start position would wrap around for a
    // name under four characters. It is only a lower bound; the exact shape is checked at the end.
    if (name.compare(0, 6, PREFIX) != 0 || name.size() < 6 + 1 + 9 || name.compare(name.size() - 4, 4, SUFFIX) != 0)
        return false;
    // Up to nine digits are counted so that a ninth is noticed and refused, rather than left in
    // the rest of the name.
    size_t i = 6, hex = 0;
    while (i < name.size() && std::isxdigit(static_cast<unsigned char>(name[i])) && hex < 9) ++i, ++hex;
    if (hex < 1 || hex > 8)
        return false;
    // For "state_80010000_slot03.pst", i is 14 and the rest is "_slot03". The dot of the suffix
    // stops the digit scan, so the length here cannot go negative.
    std::string rest = name.substr(i, name.size() - 4 - i);
    // "_disc12_slot03" is cut to "_slot03". When tokens are not allowed, the same name fails the
    // seven-character test below.
    if (allow_disc_token && rest.compare(0, 5, "_disc") == 0) {
        size_t k = 5;
        while (k < rest.size() && std::isdigit(static_cast<unsigned char>(rest[k]))) ++k;
        if (k == 5)
            return false;
        rest = rest.substr(k);
    }
    return rest.size() == 7 && rest.compare(0, 5, "_slot") == 0 && std::isdigit(static_cast<unsigned char>(rest[5])) &&
           std::isdigit(static_cast<unsigned char>(rest[6]));
}

// A legacy state whose header carries the ZozoDIRA word sum belongs to that BIOS.
const char* legacy_token(const std::filesystem::path& file)
{
    // Three little-endian 32-bit words are needed: magic, version and BIOS word sum. A file that
    // cannot be opened or is too short falls through to the SCPH1001 folder.
    uint8_t head[12] = {};
    FILE* f = std::fopen(file.c_str(), "rb");
    bool read = f && std::fread(head, 1, sizeof head, f) == sizeof head;
    if (f)
        std::fclose(f);
    auto word = [&](int i) {
        // Bytes are joined lowest first, so 78 56 34 12 gives 0x12345678 on any host.
        return uint32_t(head[i * 4]) | uint32_t(head[i * 4 + 1]) << 8 | uint32_t(head[i * 4 + 2]) << 16 |
               uint32_t(head[i * 4 + 3]) << 24;
    };
    // A word sum of 0 means none was supplied and never matches.
    if (read && word(0) == SAVESTATE_MAGIC && word(1) == SAVESTATE_VERSION && s_zozodira_wordsum != 0 &&
        word(2) == s_zozodira_wordsum)
        return ZOZODIRA_TOKEN;
    return SCPH1001_TOKEN;
}

// Moves the root's state files into per-BIOS folders, once per root.
void migrate_legacy_states()
{
    namespace fs = std::filesystem;
    std::string marker = std::string(s_root) + "/" + MIGRATION_MARKER;
    std::error_code ec;
    if (fs::exists(marker, ec))
        return;
    int moved = 0, skipped = 0;
    // With the error code passed in, a root that cannot be opened gives an empty loop instead of
    // an exception.
    for (const fs::directory_entry& e : fs::directory_iterator(s_root, ec)) {
        std::error_code fec;
        // Names that carry a disc token are not matched and stay where they are.
        if (!e.is_regular_file(fec) || !is_state_name(e.path().filename().string(), false))
            continue;
        // The folder follows from the file's own header, not from the BIOS now in use, so one pass
        // can fill both folders.
        fs::path dir = fs::path(s_root) / legacy_token(e.path());
        make_dirs(dir.c_str());
        fs::path dest = dir / e.path().filename();
        // An existing file at the destination is never replaced. The legacy file then stays in the
        // root and counts as skipped.
        if (!fs::exists(dest, fec) && std::rename(e.path().c_str(), dest.c_str()) == 0)
            ++moved;
        else
            ++skipped;
    }
    char text[96];
    int n = std::snprintf(text, sizeof text, "corvantis-pst-bios-isolated-v1\nmoved=%d\nskipped=%d\n", moved, skipped);
    // The marker is written even when nothing moved, so later starts return early and skipped
    // files are not tried again. The text is at most 67 characters, so n stays within the buffer.
    platform::atomic_replace_bytes(marker, text, static_cast<size_t>(n));
    if (moved || skipped)
        std::printf("corvantis: savestate BIOS isolate — migrated %d legacy .pst (skipped %d) under %s\n", moved,
                    skipped, s_root);
}

// States named without a disc token predate per-disc naming.
void note_unscoped_states()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    int count = 0;
    // Only counts and reports; no file is renamed or moved.
    for (const fs::directory_entry& e : fs::directory_iterator(s_dir, ec))
        if (is_state_name(e.path().filename().string(), false))
            ++count;
    if (count > 0)
        std::printf("corvantis: %d savestate(s) in %s predate per-disc naming and are not listed; nothing in them "
                    "says which disc they were taken on, so rename with the disc token to use one.\n",
                    count, s_dir);
}

} // namespace

void savestate_poll(CPUState* ctx, uint32_t hint_pc)
{
    // A save goes first and holds back a load while it waits, so a load cannot replace the machine
    // before the queued save has captured it.
    if (s_save_pending >= 0 && !poll_save(ctx, hint_pc))
        return;
    if (s_load_pending >= 0)
        poll_load(ctx);
}

int savestate_request_load_protocol(int slot)
{
    if (!s_configured) {
        std::fprintf(stderr, "savestate: not configured\n");
        return 0;
    }
    // poll_load prefers a queued blob, so a request for a slot file has to discard it first.
    drop_blob();
    if (!slot_ok(slot))
        return 0;
    // A load resumes through psx_scheduler_resume_at, so it is refused here when the scheduler is
    // off.
    if (!psx_hle_scheduler_enabled()) {
        std::fprintf(stderr, "savestate: load requires the HLE scheduler (default); PSX_HLE_SCHEDULER=0 run cannot "
                             "load states.\n");
        return 0;
    }
    // There is room for one load only, so a later request replaces an earlier one that has not
    // been polled yet.
    s_load_pending = slot;
    s_status_last_slot = slot;
    s_load_failed = 0;
    s_load_completed = 0;
    s_status_pending = 1;
    s_status_last_load = 1;
    return 1;
}

int savestate_request_load(int slot)
{
    return netplay_refuses() ? 0 : savestate_request_load_protocol(slot);
}

void savestate_configure(const char* root, uint32_t bios_checksum, uint32_t entry_pc,
                         const char* bios_token, uint32_t zozodira_wordsum)
{
    // Set even when no root is given. Both folder strings are then empty, and slot paths are
    // relative to the working directory.
    s_configured = 1;
    s_bios_checksum = bios_checksum;
    s_entry_pc = entry_pc;
    if (!root || !root[0]) {
        s_root[0] = 0;
        s_dir[0] = 0;
        return;
    }
    copy_text(s_root, sizeof s_root, root);
    strip_trailing_seps(s_root);
    if (bios_token && bios_token[0]) {
        copy_text(s_bios_token, sizeof s_bios_token, bios_token);
        // The word sum must be stored before the migration, because legacy_token compares file
        // headers with it.
        s_zozodira_wordsum = zozodira_wordsum;
        // The root has to exist before the migration scans it and writes its marker there.
        make_dirs(s_root);
        migrate_legacy_states();
        int n = std::snprintf(s_dir, sizeof s_dir, "%s/%s", s_root, s_bios_token);
        // If root and token together do not fit, states go straight into the root instead of a
        // cut-off folder name.
        if (n < 0 || static_cast<size_t>(n) >= sizeof s_dir)
            copy_text(s_dir, sizeof s_dir, s_root);
        make_dirs(s_dir);
        // The note appears only if savestate_set_disc_scope was called before this function.
        if (s_disc_token[0])
            note_unscoped_states();
        return;
    }
    copy_text(s_dir, sizeof s_dir, s_root);
    make_dirs(s_dir);
}

// The bytes are copied, so the caller may release its buffer as soon as this returns.
int savestate_request_load_blob_protocol(const uint8_t* bytes, size_t length)
{
    if (!s_configured) {
        std::fprintf(stderr, "savestate: load_blob — not configured\n");
        return 0;
    }
    if (!bytes || length < 1 || length > BLOB_MAX_BYTES)
        return 0;
    if (!psx_hle_scheduler_enabled()) {
        std::fprintf(stderr, "savestate: load_blob requires the HLE scheduler\n");
        return 0;
    }
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(length));
    // The copy is made before the old blob is dropped, so running out of memory leaves an earlier
    // queued blob in place.
    if (!copy) {
        std::fprintf(stderr, "savestate: load_blob malloc(%zu) failed\n", length);
        return 0;
    }
    std::memcpy(copy, bytes, length);
    drop_blob();
    s_load_blob = copy;
    s_load_blob_len = length;
    s_load_failed = 0;
    s_load_completed = 0;
    // Slot 0 only marks a load as pending. poll_load sees the blob and does not open the slot 0
    // file, though its messages do name slot 0.
    s_load_pending = 0;
    return 1;
}

int savestate_slot_mtime(int slot, int64_t* out_time)
{
    char path[PATH_CAP + 64];
    struct stat st;
    // Succeeds only for a regular file that is not empty. On any failure *out_time is left as it
    // was.
    if (!out_time || !savestate_slot_path(slot, path, sizeof path) || stat(path, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size <= 0)
        return 0;
    *out_time = static_cast<int64_t>(st.st_mtime);
    return 1;
}

// On success the caller owns the buffer and must release it with free. A failure after the
// arguments pass leaves a null pointer and size 0.
int savestate_read_slot(int slot, uint8_t** out, size_t* out_size)
{
    char path[PATH_CAP + 64];
    if (!out || !out_size || !savestate_slot_path(slot, path, sizeof path))
        return 0;
    *out = nullptr;
    *out_size = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    // Accepts 1 byte to 8 MiB. A failed seek or tell leaves size at -1, which falls outside the
    // range and so ends in the common failure path.
    uint8_t* data = size >= 1 && size <= SLOT_READ_MAX_BYTES ? static_cast<uint8_t*>(std::malloc(size_t(size))) : nullptr;
    bool ok = data && std::fseek(f, 0, SEEK_SET) == 0 && std::fread(data, 1, size_t(size), f) == size_t(size);
    std::fclose(f);
    if (!ok) {
        // The pointer may be null here, which free accepts.
        std::free(data);
        return 0;
    }
    *out = data;
    *out_size = size_t(size);
    return 1;
}

// Writes at once and does not touch the pending request or the status fields.
int savestate_write_slot(int slot, const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return 0;
    char path[PATH_CAP + 64];
    if (!savestate_slot_path(slot, path, sizeof path)) {
        std::fprintf(stderr, "savestate: write_slot=%d failed (not configured / bad slot) dir='%s' configured=%d\n",
                     slot, s_dir, s_configured);
        return 0;
    }
    // The folder is created again if it has gone since configuration. An empty s_dir stands for
    // the working directory and needs none.
    if (s_dir[0])
        make_dirs(s_dir);
    // The old slot file stays intact until the new one is complete.
    std::string error;
    if (!platform::atomic_replace_bytes(path, bytes, length, &error)) {
        std::fprintf(stderr, "savestate: write_slot fopen('%s') failed: %s\n", path, error.c_str());
        return 0;
    }
    return 1;
}

int savestate_slot_compatible(int slot, char* reason, size_t reason_capacity)
{
    auto say = [&](const char* text) {
        // The reason is optional. The helper returns 0 so that each early exit can set the text
        // and return in one statement.
        if (reason && reason_capacity)
            std::snprintf(reason, reason_capacity, "%s", text);
        return 0;
    };
    if (!s_configured)
        return say("not_configured");
    uint8_t* data = nullptr;
    size_t size = 0;
    // "missing" also covers an empty file, one over the read limit and one that cannot be read.
    if (!savestate_read_slot(slot, &data, &size))
        return say("missing");
    int ok = boot_state_check_buffer(data, size, s_bios_checksum, s_entry_pc, reason, reason_capacity);
    std::free(data);
    return ok;
}

void savestate_set_disc_scope(int disc)
{
    // Disc 2 gives "_disc2", and zero or a negative number removes the token. Paths are built when
    // they are needed, so a change also applies to a request that is still waiting.
    if (disc > 0)
        std::snprintf(s_disc_token, sizeof s_disc_token, "_disc%d", disc);
    else
        s_disc_token[0] = 0;
}

int savestate_request_save_protocol(int slot)
{
    if (!s_configured) {
        std::fprintf(stderr, "savestate: not configured\n");
        return 0;
    }
    if (!slot_ok(slot))
        return 0;
    s_save_failed = 0;
    s_last_save_pc = 0;
    // Forgetting the earlier deferral gives this request its full waiting time, even for the same
    // slot.
    s_save_defer_slot = -1;
    s_save_pending = slot;
    s_status_pending = 1;
    s_status_last_load = 0;
    s_status_last_slot = slot;
    return 1;
}

int savestate_request_save(int slot)
{
    return netplay_refuses() ? 0 : savestate_request_save_protocol(slot);
}

// A save that is being deferred still counts as pending.
int savestate_pending() { return s_save_pending >= 0 || s_load_pending >= 0 ? 1 : 0; }

// Reading clears the flag, so each event is reported to one caller only.
static int take(int& flag)
{
    int v = flag;
    flag = 0;
    return v;
}
int savestate_take_load_completed() { return take(s_load_completed); }
int savestate_take_load_failed() { return take(s_load_failed); }
int savestate_take_save_failed() { return take(s_save_failed); }
uint32_t savestate_last_save_pc() { return s_last_save_pc; }

int savestate_status_json(char* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    JsonBuffer text(buffer, static_cast<size_t>(capacity));
    JsonBufferWriter(text).num("generation", s_status_generation).num("pending", s_status_pending)
        .num("last_ok", s_status_last_ok).str("last_op", s_status_last_load ? "load" : "save")
        .num("last_slot", s_status_last_slot);
    return static_cast<int>(text.kept());
}

int savestate_slot_path(int slot, char* buffer, int capacity)
{
    if (!s_configured || !slot_ok(slot) || !buffer || capacity <= 0)
        return 0;
    // Entry PC 0x80010000, disc 2 and slot 3 give "state_80010000_disc2_slot03.pst". The number in
    // the file is the zero-based slot, so the menu shows this one as slot 4.
    int n = std::snprintf(buffer, static_cast<size_t>(capacity), "%s%sstate_%08X%s_slot%02d.pst", s_dir,
                          s_dir[0] ? "/" : "", s_entry_pc, s_disc_token, slot);
    // A path that was cut off counts as a failure, so callers never open a shortened name.
    return n >= 0 && n < capacity ? 1 : 0;
}

int savestate_slot_exists(int slot)
{
    char path[PATH_CAP + 64];
    struct stat st;
    if (!savestate_slot_path(slot, path, sizeof path) || stat(path, &st) != 0)
        return 0;
    // An empty file counts as no save, in line with savestate_slot_mtime, so the menu's date and
    // its load check agree.
    return S_ISREG(st.st_mode) && st.st_size > 0 ? 1 : 0;
}

void savestate_get_integrity(uint32_t* bios_checksum, uint32_t* entry_pc)
{
    if (bios_checksum)
        *bios_checksum = s_bios_checksum;
    if (entry_pc)
        *entry_pc = s_entry_pc;
}

// These getters return pointers to static buffers, whose text changes with the next configuration.
const char* savestate_dir() { return s_dir; }
const char* savestate_root_dir() { return s_root; }
const char* savestate_bios_token() { return s_bios_token; }
uint32_t savestate_zozodira_wordsum() { return s_zozodira_wordsum; }

void savestate_reset_for_tests()
{
    s_configured = 0;
    s_root[0] = s_dir[0] = s_bios_token[0] = s_disc_token[0] = 0;
    // The deferral start time needs no reset, because poll_save sets it again whenever the
    // deferred slot differs from the pending one.
    s_save_pending = s_load_pending = s_save_defer_slot = -1;
    s_status_generation = 0;
    s_status_pending = s_status_last_ok = s_status_last_load = 0;
    s_status_last_slot = -1;
    s_save_failed = s_load_failed = s_load_completed = 0;
    s_last_save_pc = 0;
    drop_blob();
}
