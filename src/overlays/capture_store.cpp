/*
 * Turns snapshots of guest RAM into JSON capture files and keeps a history of them. A snapshot is
 * first written whole to a temporary file, then capture_commit_temp signs that file, copies it
 * into the ".d" folder beside the capture path under its signature, and renames it over the
 * capture path unless a later sequence is already there. If history is enabled, the commit ends
 * with a line in the addendum. Commits share one mutex, which covers the latest sequence and the
 * history counters. The capture path has to be set before history is configured, because the
 * addendum's folder is taken from it.
 */
#include "overlays/capture_internal.h"
#include "overlays/overlays.h"

#include "core/core.h"
#include "platform/json_text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The caps on path parts keep the names built here well inside the 2048-byte buffer of format,
// which would otherwise cut them off silently.
constexpr size_t STORE_PATH_CAP = 767;
constexpr size_t PERSIST_CAP = 599;
constexpr size_t ADDENDUM_DIR_CAP = 511;
constexpr size_t GAME_ID_CAP = 63;
constexpr size_t BLOCK = 64 * 1024;
constexpr uint64_t FNV_BASIS = 0x14650fb0739d0383ull;
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;
constexpr uint32_t LOW_PAGES_END = 16;  // the first 64 KiB
constexpr uint32_t LAST_PAGE_START = 0x1FF000;
constexpr const char* SCHEMA = "corvantis overlay capture v2";

std::string s_capture_path;
std::mutex s_commit_mutex;
std::atomic<uint64_t> s_snapshot_seq{0};
// Highest sequence that has become the latest file; read and written under s_commit_mutex.
uint64_t s_latest_commit_seq = 0;
int s_history_enabled = 0;
std::string s_history_persist_dir;
std::string s_history_game_id = "UNKNOWN";
std::string s_history_session;
std::string s_history_addendum;
uint32_t s_history_sequence = 0;
uint64_t s_history_last_sig = 0;
// Tells whether s_history_last_sig holds a recorded signature yet.
int s_history_written = 0;
uint64_t (*s_sig_fn)(const std::string&) = nullptr;

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Flush, commit to disk and close; false when any of them fails.
bool finish(FILE* f)
{
    // fflush has to come before fsync, which only sees data that has left the stdio buffer. An
    // earlier failed fwrite shows up here through ferror, so writers need not check each call.
    bool ok = !ferror(f) && fflush(f) == 0 && fsync(fileno(f)) == 0;
    // fclose stands first in the condition so that the handle is released even when ok is already
    // false.
    return fclose(f) == 0 && ok;
}

std::string dir_of(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Moves from over to, replacing it, and commits the folder entry to disk.
bool move_replace(const std::string& from, const std::string& to)
{
    // The rename replaces the target in one step, so a reader sees either the old file or the new
    // one. Both names must be on the same file system.
    if (rename(from.c_str(), to.c_str()) != 0) return false;
    // The result of the folder sync is not reported, since the rename has already taken effect by
    // then.
    int d = open(dir_of(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        fsync(d);
        close(d);
    }
    return true;
}

// The result becomes part of a file name, so everything but ASCII letters, digits, '-' and '_'
// turns into '_': "AB 1.2" gives "AB_1_2". A null or empty id gives "UNKNOWN".
std::string sanitise_game_id(const char* id)
{
    if (!id || !id[0]) return "UNKNOWN";
    std::string out;
    for (const char* p = id; *p && out.size() < GAME_ID_CAP; ++p) {
        // The character functions need a non-negative value, which a plain char above 127 may not
        // be.
        unsigned char c = static_cast<unsigned char>(*p);
        out += (isascii(c) && (isalnum(c) || c == '-' || c == '_')) ? char(c) : '_';
    }
    return out;
}

const char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const uint8_t* p, size_t n)
{
    std::string out;
    out.reserve((n + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        out += B64[v >> 18];
        out += B64[(v >> 12) & 63];
        out += B64[(v >> 6) & 63];
        out += B64[v & 63];
    }
    // One or two bytes are left over. A single 0x4D gives v = 0x4D0000, hence indexes 19 and 16,
    // and the output "TQ==".
    if (i < n) {
        uint32_t v = uint32_t(p[i]) << 16 | (i + 1 < n ? uint32_t(p[i + 1]) << 8 : 0);
        out += B64[v >> 18];
        out += B64[(v >> 12) & 63];
        out += i + 1 < n ? B64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// addr is a byte offset into RAM, not a guest address. One bitmap word covers 32 RAM words, or 128
// bytes: 0x10084 lands in word 513, bit 1.
bool bit(const uint32_t* bitmap, uint32_t addr) { return (bitmap[addr >> 7] >> ((addr >> 2) & 31)) & 1; }

// Lists the set words of the range in ascending order, as addresses with 0x80000000 added to the
// RAM offset.
void write_pc_list(JsonWriter& w, const uint32_t* bitmap, uint32_t start, uint32_t length)
{
    w.begin_array();
    bool first = true;
    for (uint32_t a = start; a < start + length; a += 4) {
        if (!bit(bitmap, a)) continue;
        w.gap(first ? "" : " ").hex(0x80000000u | a, 8);
        first = false;
    }
    w.end_array();
}

// Windows of the page range [first_page, end_page): runs of pages whose page bit is set.
void write_json_window(std::string& text, FILE* f, uint32_t first_page, uint32_t end_page, const uint32_t* page_bitmap,
                       const uint32_t* dispatch_bitmap, const uint32_t* executed_bitmap, const uint8_t* ram)
{
    auto page_set = [&](uint32_t p) { return (page_bitmap[p >> 5] >> (p & 31)) & 1; };
    JsonWriter w(text, JSON_SPACED);
    for (uint32_t p = first_page; p < end_page;) {
        if (!page_set(p)) {
            ++p;
            continue;
        }
        // A run stops at end_page even if the next page is set, so pages that cross a window
        // boundary come out as two objects.
        uint32_t p1 = p;
        while (p1 < end_page && page_set(p1)) ++p1;
        uint32_t start = p * CAPTURE_PAGE_BYTES, length = (p1 - p) * CAPTURE_PAGE_BYTES;
        // Pages 16 and 17 give start 0x10000 and length 0x2000, which becomes 0x2004. A run that
        // reaches the end of RAM at 0x200000 gets no extra word, because reading it would pass the
        // end of ram and of the bitmaps.
        if (start + length <= LAST_PAGE_START) length += 4;  // the word after the run
        // Advance before the evidence test, since its continue would otherwise loop on the same
        // run forever.
        p = p1;
        // A run is written only if at least one of its words, the extra one included, was
        // dispatched or executed.
        bool evidence = false;
        for (uint32_t a = start; a < start + length && !evidence; a += 4)
            evidence = bit(dispatch_bitmap, a) || bit(executed_bitmap, a);
        if (!evidence) continue;
        w.gap(w.after_value() ? "\n  " : "  ").begin_object().gap("\n    ").str("schema", SCHEMA).gap("\n    ")
            .hex("load_addr", 0x80000000u | start).gap("\n    ").num("size", length).gap("\n    ")
            .str("bytes_b64", base64(ram + start, length).c_str()).gap("\n    ").key("executed_pcs");
        write_pc_list(w, executed_bitmap, start, length);
        w.gap("\n    ").key("dispatch_entry_pcs");
        write_pc_list(w, dispatch_bitmap, start, length);
        w.gap("\n    ").key("function_entry_pcs").begin_array().end_array().gap("\n    ").key("seeds");
        // The seeds are the dispatch entries again, from the same bitmap.
        write_pc_list(w, dispatch_bitmap, start, length);
        w.text("\n  ").end_object();
        // Flushing after each object keeps no more than one object's text in memory.
        json_flush_but_last(text, f);
    }
}

// An empty file gives the basis, not 0, so 0 is left to report a failed open or read.
uint64_t fnv_file(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return 0;
    uint64_t h = FNV_BASIS;
    std::vector<unsigned char> buf(BLOCK);
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0)
        for (size_t i = 0; i < n; ++i) h = (h ^ buf[i]) * FNV_PRIME;
    bool bad = ferror(f);
    fclose(f);
    return bad ? 0 : h;
}

// The history copy name for content T: the first free name or the one already holding it.
std::string history_name(const std::string& dir, uint64_t sig, const std::string& temp)
{
    // Two different contents with signature 0x1A get 000000000000001A.json and
    // 000000000000001A-1.json. The caller holds the commit lock, so no other commit in this
    // process can take a free name before it is used.
    std::string name = format("%s/%016llX.json", dir.c_str(), static_cast<unsigned long long>(sig));
    for (unsigned k = 1; exists(name) && !capture_files_equal(name, temp); ++k)
        name = format("%s/%016llX-%u.json", dir.c_str(), static_cast<unsigned long long>(sig), k);
    return name;
}

// Opens the addendum for appending, first ending a last line that lacks its line feed.
FILE* addendum_open()
{
    // Append mode with reading allows a look at the last byte, while each write still goes to the
    // end of the file.
    FILE* f = fopen(s_history_addendum.c_str(), "ab+");
    if (!f) return nullptr;
    if (fseek(f, 0, SEEK_END) == 0 && ftell(f) > 0 && fseek(f, -1, SEEK_END) == 0) {
        int last = fgetc(f);
        // C requires a reposition between a read and a write on the same stream.
        fseek(f, 0, SEEK_END);
        if (last != '\n') fputc('\n', f);
    }
    return f;
}

// Leaves the object open, so the caller has to add its own keys and the closing brace. The
// sequence must already have been advanced for this record.
std::string line_head(const char* schema, const char* reason, uint64_t sig)
{
    std::string text;
    JsonWriter(text).begin_object().str("schema", schema).str("game", s_history_game_id.c_str())
        .str("session", s_history_session.c_str()).num("sequence", s_history_sequence).str("reason", reason)
        .hex("fnv64", sig, 16, JSON_HEX_BARE);
    return text;
}

bool append_reference(const char* reason, uint64_t sig, const std::string& persist)
{
    FILE* f = addendum_open();
    if (!f) return false;
    std::string line = line_head("corvantis overlay capture addendum v2", reason, sig);
    JsonWriter(line).str("snapshot", persist.c_str()).end_object().text("\n");
    fwrite(line.data(), 1, line.size(), f);
    return finish(f);
}

// Copies the capture JSON minified: white space outside strings is dropped.
bool copy_minified(FILE* in, FILE* out)
{
    // Both flags carry over from character to character. In "a\" b" the escaped quote does not end
    // the string, so the space after it is kept.
    bool in_string = false, escaped = false;
    int c;
    while ((c = fgetc(in)) != EOF) {
        if (in_string) {
            fputc(c, out);
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        } else {
            fputc(c, out);
            in_string = c == '"';
        }
    }
    // Input that ends inside a string counts as a failure. Write errors on out are left for finish
    // to find.
    return !ferror(in) && !in_string;
}

bool append_embedded(const char* reason, uint64_t sig, const std::string& history_copy)
{
    // The input is opened first, so an unreadable copy leaves the addendum untouched.
    FILE* in = fopen(history_copy.c_str(), "rb");
    if (!in) return false;
    FILE* f = addendum_open();
    if (!f) {
        fclose(in);
        return false;
    }
    std::string head = line_head("corvantis overlay capture addendum v1", reason, sig);
    JsonWriter(head).key("captures");
    fwrite(head.data(), 1, head.size(), f);
    bool ok = copy_minified(in, f);
    fclose(in);
    // Written even after a failed copy, so that the next record still starts on a line of its own.
    fputs("}\n", f);
    return finish(f) && ok;
}

// Steps 9-16 of a commit: the history record of a committed snapshot.
void record_history(const char* reason, uint64_t sig, const std::string& history_copy)
{
    if (!s_history_enabled) return;
    // Only a repeat of the last recorded content is skipped; contents A, B, A give three records.
    if (s_history_written && s_history_last_sig == sig) return;
    // Advanced before anything is written, so a record that fails leaves a gap in the numbers.
    ++s_history_sequence;
    bool persist_failed = false;
    bool ok;
    if (!s_history_persist_dir.empty()) {
        std::string persist = format("%s/%s_%s_%04u_%016llX.json", s_history_persist_dir.c_str(),
                                     s_history_game_id.c_str(), s_history_session.c_str(), s_history_sequence,
                                     static_cast<unsigned long long>(sig));
        if (copy_file_atomic(history_copy, persist)) {
            ok = append_reference(reason, sig, persist);
            if (ok) {
                s_history_last_sig = sig;
                s_history_written = 1;
            } else {
                fprintf(stderr, "corvantis: failed to append overlay capture history %s\n", s_history_addendum.c_str());
            }
            // Once the persistent copy exists there is no fallback to an embedded record, even if
            // the reference line failed. The signature then stays unrecorded, and the next commit
            // of the same content tries again.
            return;
        }
        fprintf(stderr, "corvantis: failed to persist overlay capture snapshot %s\n", persist.c_str());
        persist_failed = true;
    }
    ok = append_embedded(reason, sig, history_copy);
    if (!ok) {
        fprintf(stderr, "corvantis: failed to append overlay capture history %s\n", s_history_addendum.c_str());
        return;
    }
    // After a failed persistent copy the embedded record stands in, but the signature is not
    // remembered, so the same content gets another chance to be persisted.
    if (!persist_failed) {
        s_history_last_sig = sig;
        s_history_written = 1;
    }
}
}  // namespace

uint64_t capture_next_sequence() { return ++s_snapshot_seq; }
const std::string& capture_store_path() { return s_capture_path; }

int overlay_capture_set_path(const char* path)
{
    // Null or empty selects overlay_captures.json in the working folder. A path that is too long
    // is refused and the previous one stays in force.
    std::string p = path && path[0] ? path : "overlay_captures.json";
    if (p.size() > STORE_PATH_CAP) {
        fprintf(stderr, "corvantis: overlay capture path is too long (%zu bytes)\n", p.size());
        return 0;
    }
    s_capture_path = p;
    // The path is assigned before the writer is started, since commits build their file names from
    // it.
    preserve_writer_start();
    return 1;
}

void overlay_capture_set_out_dir(const char* dir)
{
    s_capture_path = (std::string(dir ? dir : ".") + "/overlay_captures.json").substr(0, STORE_PATH_CAP);
    preserve_writer_start();
}

void overlay_capture_init(const char* dir) { overlay_capture_set_out_dir(dir); }

// Starts a new history session: numbering begins again at 1 and the last signature is forgotten.
// Call it after the capture path is set, or the addendum goes to the working folder.
int overlay_capture_configure_history(int enabled, const char* persist_dir, const char* game_id)
{
    s_history_persist_dir.clear();
    s_history_sequence = 0;
    s_history_last_sig = 0;
    s_history_written = 0;
    s_history_enabled = enabled != 0;
    s_history_game_id = sanitise_game_id(game_id);
    if (persist_dir && persist_dir[0]) s_history_persist_dir = std::string(persist_dir).substr(0, PERSIST_CAP);
    std::string dir = s_capture_path.empty() ? "." : dir_of(s_capture_path).substr(0, ADDENDUM_DIR_CAP);
    s_history_addendum = dir + "/overlay_captures.addendum.jsonl";
    char stamp[32];
    time_t now = time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // UTC time and process id tell apart the records of different runs, whose sequences all start
    // at 1.
    s_history_session = format("%s-p%d", stamp, int(getpid()));
    if (s_history_enabled)
        printf("corvantis: durable overlay capture history enabled (%s%s%s)\n", s_history_addendum.c_str(),
               s_history_persist_dir.empty() ? "" : "; immutable dir=", s_history_persist_dir.c_str());
    return s_history_enabled;
}

int write_json_snapshot(const std::string& path, uint32_t page_bitmap_words, const uint32_t* page_bitmap,
                        const uint32_t* dispatch_bitmap, const uint32_t* executed_bitmap, const uint8_t* ram)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::vector<char> buffer(BLOCK);
    // The buffer has to be set before the first write and must outlive the stream; finish closes f
    // before buffer is destroyed.
    setvbuf(f, buffer.data(), _IOFBF, buffer.size());
    // 16 bitmap words cover all 512 pages. More words are ignored, and fewer limit the capture to
    // the pages they describe.
    const uint32_t end = std::min(page_bitmap_words * 32, CAPTURE_PAGES);
    // The floor is clamped to the page bitmap so that the three ranges stay inside it.
    const uint32_t floor_page = std::clamp(g_overlay_region_floor / CAPTURE_PAGE_BYTES, LOW_PAGES_END, end);
    std::string text = "[\n";
    // Three adjoining windows: the first 64 KiB, the pages up to the region floor, and the rest.
    // Text carries over from one to the next, so they form a single array.
    write_json_window(text, f, 0, std::min(LOW_PAGES_END, end), page_bitmap, dispatch_bitmap, executed_bitmap, ram);
    write_json_window(text, f, LOW_PAGES_END, floor_page, page_bitmap, dispatch_bitmap, executed_bitmap, ram);
    write_json_window(text, f, floor_page, end, page_bitmap, dispatch_bitmap, executed_bitmap, ram);
    // Adds to the character held back by the last flush. If no window was written, the result is
    // an empty array.
    JsonWriter(text).text("\n").end_array().text("\n");
    fwrite(text.data(), 1, text.size(), f);
    bool ok = finish(f);
    return ok ? 1 : 0;
}

uint64_t write_and_commit_snapshot(uint32_t page_bitmap_words, const uint32_t* page_bitmap,
                                   const uint32_t* dispatch_bitmap, const uint32_t* executed_bitmap,
                                   const uint8_t* ram, const char* reason, uint64_t sequence)
{
    // Process id and sequence keep concurrent writers apart, and a name beside the capture file
    // lets the commit finish with a rename.
    std::string temp = format("%s.%lu.%llu.tmp", s_capture_path.c_str(), static_cast<unsigned long>(getpid()),
                              static_cast<unsigned long long>(sequence));
    if (!write_json_snapshot(temp, page_bitmap_words, page_bitmap, dispatch_bitmap, executed_bitmap, ram)) return 0;
    return capture_commit_temp(temp, reason, sequence);
}

// Takes over temp, which is gone from its name on every return. Returns the signature, or 0 if
// temp could not be signed or its history copy failed; a failure to replace the latest file is
// only printed.
uint64_t capture_commit_temp(const std::string& temp, const char* reason, uint64_t sequence)
{
    // Hashing is done before the lock is taken, so a large file does not hold up other commits.
    uint64_t sig = capture_file_sig(temp);
    if (sig == 0) {
        unlink(temp.c_str());
        return 0;
    }
    // The whole commit runs under the lock, so history sequences and addendum lines never interleave.
    std::lock_guard<std::mutex> lock(s_commit_mutex);
    const std::string dir = s_capture_path + ".d";
    // The result is not checked: the folder usually exists already, and a real failure shows up
    // when the copy is written.
    mkdir(dir.c_str(), 0777);
    const std::string copy = history_name(dir, sig, temp);
    bool history_failed = false;
    // An existing name means equal content, so there is nothing to copy. This step must come
    // before temp is moved or deleted below, because it reads temp.
    if (!exists(copy)) {
        std::string copy_temp = format("%s.%lu.%llu.tmp", copy.c_str(), static_cast<unsigned long>(getpid()),
                                       static_cast<unsigned long long>(sequence));
        // The copy gets its final name only when complete, so history_name does not meet
        // half-written files under such names.
        if (!capture_copy_file(temp, copy_temp) || !move_replace(copy_temp, copy)) {
            unlink(copy_temp.c_str());
            fprintf(stderr, "corvantis: ERROR: additive capture history write failed: %s\n", copy.c_str());
            history_failed = true;
        }
    }
    // Writers can finish out of order. If 5 is committed before 4, then 4 still gets its history
    // copy and record, but the latest file stays at 5.
    if (sequence < s_latest_commit_seq) {
        unlink(temp.c_str());
    } else if (move_replace(temp, s_capture_path)) {
        s_latest_commit_seq = sequence;
    } else {
        unlink(temp.c_str());
        fprintf(stderr, "corvantis: ERROR: latest capture write failed: %s\n", s_capture_path.c_str());
    }
    // record_history reads the copy, so it cannot run without one. The latest file may have been
    // replaced all the same.
    if (history_failed) return 0;
    record_history(reason, sig, copy);
    return sig;
}

// A text ending in "}" is written up to that brace, which stays as the new start of text. With
// fewer than two characters there is nothing to write.
void json_flush_but_last(std::string& text, FILE* f)
{
    if (text.size() < 2) return;
    fwrite(text.data(), 1, text.size() - 1, f);
    text.erase(0, text.size() - 1);
}

uint64_t capture_file_sig(const std::string& path) { return s_sig_fn ? s_sig_fn(path) : fnv_file(path); }

// A file that cannot be opened or read equals nothing, while two empty files are equal.
int capture_files_equal(const std::string& a, const std::string& b)
{
    FILE* fa = fopen(a.c_str(), "rb");
    FILE* fb = fopen(b.c_str(), "rb");
    bool equal = fa && fb;
    std::vector<char> ba(BLOCK), bb(BLOCK);
    while (equal) {
        size_t na = fread(ba.data(), 1, BLOCK, fa), nb = fread(bb.data(), 1, BLOCK, fb);
        // Differing counts mean differing lengths; testing them first also keeps memcmp within
        // what both reads delivered.
        if (na != nb || memcmp(ba.data(), bb.data(), na) != 0 || ferror(fa) || ferror(fb)) equal = false;
        if (na == 0) break;
    }
    if (fa) fclose(fa);
    if (fb) fclose(fb);
    return equal ? 1 : 0;
}

// Writes straight into the target and deletes it on failure, so an existing target is lost. Use
// copy_file_atomic where the old content has to survive a failed copy.
int capture_copy_file(const std::string& from, const std::string& to)
{
    FILE* in = fopen(from.c_str(), "rb");
    if (!in) return 0;
    FILE* out = fopen(to.c_str(), "wb");
    if (!out) {
        fclose(in);
        return 0;
    }
    std::vector<char> buf(BLOCK);
    size_t n;
    bool ok = true;
    while (ok && (n = fread(buf.data(), 1, buf.size(), in)) > 0) ok = fwrite(buf.data(), 1, n, out) == n;
    ok = ok && !ferror(in);
    fclose(in);
    ok = finish(out) && ok;
    if (!ok) unlink(to.c_str());
    return ok ? 1 : 0;
}

int copy_file_atomic(const std::string& from, const std::string& to)
{
    // The temporary name is in the target's folder, so the rename stays on one file system.
    std::string temp = format("%s.tmp-p%d", to.c_str(), int(getpid()));
    if (capture_copy_file(from, temp) && move_replace(temp, to)) return 1;
    unlink(temp.c_str());
    return 0;
}

void capture_set_sig_fn_for_tests(uint64_t (*fn)(const std::string&)) { s_sig_fn = fn; }

void capture_store_reset_for_tests()
{
    std::lock_guard<std::mutex> lock(s_commit_mutex);
    // Lets low sequences become the latest file again. The sequence counter, the paths and the
    // history state keep their values.
    s_latest_commit_seq = 0;
}
