// Data shards: memoised guest routine calls. A capture records the bytes a call read (before
// the call) and wrote (at its return), its registers and cycles; a later call with the same key
// and arguments whose inputs still hold in memory is replayed instead of run.
#include "core/core.h"

#include "platform/platform.h"
#include "core/records.h"
#include "platform/json_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <vector>

// Saves running a guest routine again when an earlier call with the same key, arguments and input
// bytes was captured. psx_datashard_enter replays a matching shard or arms a capture; the ds_note
// hooks then mark the RAM and scratchpad bytes the running call touches, and psx_datashard_ret
// turns the marks into a shard, kept in memory and written to disk. One capture exists at a time,
// in file-level state, so calls nested in it count as part of it. What a list of bytes can't
// express poisons the capture, which then yields no shard. Each change of this flag is followed by
// psx_store_hooks_changed.
int32_t g_ds_recording = 0;

// One memoised call, newest first in its bucket.
struct DataShard {
    // A stretch of adjacent bytes. The bytes themselves lie in the matching data vector, run after
    // run without gaps, so a reader keeps a running position that grows by each length.
    struct Run {
        uint32_t start; // in the combined space
        uint32_t length;
    };
    // The bucket list owns its shards through this raw link; ds_reset_for_tests is what deletes
    // them.
    DataShard* next;
    uint32_t key;
    uint32_t args[4]; // r4-r7 at entry
    uint32_t crc;     // of the read data
    std::vector<Run> read_runs;
    std::vector<uint8_t> read_data; // values before the call
    std::vector<Run> write_runs;
    std::vector<uint8_t> write_data; // values at the return
    uint32_t regs[19];               // r1-r15, r24, r25, hi, lo
    uint64_t cycles;
    uint64_t replays;
};

namespace {

// Combined space: RAM offsets, then the scratchpad from 0x200000.
constexpr uint32_t RAM_BYTES = 0x200000;
constexpr uint32_t SCRATCH_BYTES = 0x400;
constexpr uint32_t SPACE_BYTES = RAM_BYTES + SCRATCH_BYTES;
constexpr uint32_t PAGE_SHIFT = 12;
constexpr uint32_t PAGE_BYTES = 1u << PAGE_SHIFT;
constexpr uint32_t PAGE_COUNT = (SPACE_BYTES + PAGE_BYTES - 1) >> PAGE_SHIFT; // 513
constexpr uint32_t RAM_PAGES = RAM_BYTES >> PAGE_SHIFT;

constexpr uint32_t NOT_RAM_BITS = 0x1F800000;
constexpr uint32_t SCRATCH_PHYS = 0x1F800000;
constexpr uint32_t ROM_PHYS = 0x1FC00000;
constexpr uint32_t RAM_GUEST = 0x80000000;
constexpr uint32_t SCRATCH_GUEST = 0x1F800000;

// Limit on marks, not on distinct bytes: a byte read first and written later counts twice, a byte
// written first counts once.
constexpr uint32_t BUDGET = 0x400000;
// Upper bound on the guest cycles a replay lets pass between two interrupt checks.
constexpr uint32_t CHARGE_CHUNK = 2048;
// Ten seconds of guest time: a replay charges a shard's cycles chunk by chunk, so a
// file's count is bounded; a call that runs longer gains nothing from a shard.
constexpr uint64_t MAX_CYCLES = 33868800ull * 10;
constexpr uint32_t BUCKETS = 64;
constexpr uint32_t MAGIC = 0x31534450; // "PDS1"
constexpr size_t HEADER_BYTES = 32;
constexpr int SAVED_REGS = 19;

// Counters for ds_stats_json. A poisoned capture adds one to captures_poisoned and one to the
// poison_ counter of its first reason.
struct Stats {
    uint64_t enters, replays, captures_armed, captures_ok, captures_poisoned, verify_fail, bytes_replayed,
        cyc_credited;
    uint32_t last_key, last_poison_key, shards, poison_mmio, poison_dma, poison_thread, poison_budget,
        poison_stale;
};

int s_enabled = 0;
Stats s_st = {};
DataShard* s_buckets[BUCKETS] = {};
// Keys whose files were already looked for, so the directory is listed once per key even when it
// held nothing.
std::set<uint32_t> s_loaded_keys;
std::string s_dir;

// One byte per byte of the combined space. s_rd_orig has meaning only where s_rd_flag is set, so
// it is neither zeroed nor cleared.
std::unique_ptr<uint8_t[]> s_rd_flag, s_wr_flag, s_rd_orig;
uint8_t s_page_touched[PAGE_COUNT] = {};
// Touched pages in the order of first touch; s_page_touched keeps each page in the list once, so
// s_npages can't pass PAGE_COUNT.
uint32_t s_pages[PAGE_COUNT] = {};
uint32_t s_npages = 0;
uint32_t s_bytes_touched = 0;
// The capture has failed but g_ds_recording stays set; the matching return or the next enter ends
// it.
bool s_poisoned = false;

// Identity of the captured call. The stack pointer and return address at entry tell its own return
// from those of calls nested in it.
CPUState* s_arm_cpu = nullptr;
uint32_t s_arm_key = 0, s_arm_sp = 0, s_arm_ra = 0;
uint32_t s_arm_args[4] = {};
uint64_t s_arm_cyc0 = 0;

// Drops the low two bits before masking, so keys four apart fall into neighbouring buckets:
// 0x80010008 gives 2, 0x8001000C gives 3.
uint32_t bucket_of(uint32_t key) { return (key >> 2) & (BUCKETS - 1); }

// The pointer is good for a whole run only if the run stays in one space, since RAM and the
// scratchpad are separate blocks of host memory.
uint8_t* space_byte(uint32_t offset)
{
    return offset < RAM_BYTES ? g_psx_ram + offset : memory_get_scratchpad_ptr() + (offset - RAM_BYTES);
}

// A run lies wholly in RAM or wholly in the scratchpad.
bool run_in_one_space(const DataShard::Run& r)
{
    if (r.length == 0)
        return false;
    // The sum is 64 bits wide so that a start near 2^32 from a file can't wrap to a small end. A
    // run at 0x1FFFFF of length 2 ends at 0x200001 and is refused, as it starts in RAM and ends in
    // the scratchpad.
    uint64_t end = uint64_t(r.start) + r.length;
    return end <= RAM_BYTES || (r.start >= RAM_BYTES && end <= SPACE_BYTES);
}

// Only the first reason counts: later calls return at once, as do calls with no capture running,
// so the hooks may call it at any time.
void poison(uint32_t& counter)
{
    if (!g_ds_recording || s_poisoned)
        return;
    ++s_st.captures_poisoned;
    ++counter;
    s_poisoned = true;
    s_st.last_poison_key = s_arm_key;
}

// Clears the flags of the touched pages only, which spares wiping two arrays of over 2 MiB for
// each capture. This relies on every flag set being followed by count_new_mark, which lists its
// page.
void clear_capture()
{
    for (uint32_t i = 0; i < s_npages; ++i) {
        uint32_t p = s_pages[i];
        uint32_t base = p << PAGE_SHIFT;
        // The last page is partial: page 512 starts at 0x200000 and has 0x400 bytes, so a full
        // page would run past the arrays.
        uint32_t len = std::min(PAGE_BYTES, SPACE_BYTES - base);
        std::memset(s_rd_flag.get() + base, 0, len);
        std::memset(s_wr_flag.get() + base, 0, len);
        s_page_touched[p] = 0;
    }
    s_npages = 0;
    s_bytes_touched = 0;
    s_poisoned = false;
}

// All three arrays or none: s_rd_flag alone is the test for their presence, so a partial failure
// releases the others too.
bool allocate_arrays()
{
    if (s_rd_flag)
        return true;
    s_rd_flag.reset(new (std::nothrow) uint8_t[SPACE_BYTES]());
    s_wr_flag.reset(new (std::nothrow) uint8_t[SPACE_BYTES]());
    s_rd_orig.reset(new (std::nothrow) uint8_t[SPACE_BYTES]);
    if (s_rd_flag && s_wr_flag && s_rd_orig)
        return true;
    s_rd_flag.reset();
    s_wr_flag.reset();
    s_rd_orig.reset();
    return false;
}

// The combined-space offset of a guest address; -1 ignored (ROM and above), -2 I/O.
int64_t map_address(uint32_t address)
{
    uint32_t phys = address & psx::PHYS_MASK;
    // Masking folds the RAM mirrors together: physical 0x00200010 and 0x00000010 both give offset
    // 0x10, so a byte has one mark whichever mirror is used.
    if ((phys & NOT_RAM_BITS) == 0)
        return phys & (RAM_BYTES - 1);
    if (phys >= SCRATCH_PHYS && phys < SCRATCH_PHYS + SCRATCH_BYTES)
        return RAM_BYTES + (phys - SCRATCH_PHYS);
    if (phys >= ROM_PHYS)
        return -1;
    return -2;
}

// Lists the page before the budget check, so that clear_capture also finds the mark that poisoned
// the capture.
void count_new_mark(uint32_t offset)
{
    uint32_t page = offset >> PAGE_SHIFT;
    if (!s_page_touched[page]) {
        s_page_touched[page] = 1;
        s_pages[s_npages++] = page;
    }
    if (++s_bytes_touched > BUDGET)
        poison(s_st.poison_budget);
}

// Works byte by byte, so an access that overlaps earlier ones marks just its new bytes. The loop
// also stops when count_new_mark poisons the capture.
void note_access(uint32_t address, int width, bool write)
{
    if (!g_ds_recording || s_poisoned)
        return;
    for (int i = 0; i < width && !s_poisoned; ++i) {
        int64_t m = map_address(address + uint32_t(i));
        if (m == -1)
            continue;
        if (m == -2) {
            poison(s_st.poison_mmio);
            return;
        }
        uint32_t off = uint32_t(m);
        if (write) {
            // A read mark on the same byte stays: the byte is then both an input, with its old
            // value in s_rd_orig, and an output.
            if (s_wr_flag[off])
                continue;
            s_wr_flag[off] = 1;
        } else {
            // A byte the call wrote itself is no input, and for one already read the first value
            // is the one that counts.
            if (s_wr_flag[off] || s_rd_flag[off])
                continue;
            s_rd_flag[off] = 1;
            s_rd_orig[off] = *space_byte(off);
        }
        count_new_mark(off);
    }
}

// Maximal runs of flagged bytes over the touched pages (ascending); a run goes on into the next
// page when it is adjacent, but never from RAM into the scratchpad.
void collect_runs(const uint8_t* flags, const uint32_t* pages, uint32_t n, std::vector<DataShard::Run>& runs)
{
    bool open = false;
    uint32_t prev_page = 0;
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t p = pages[k];
        // An open run survives the page border only into the very next page. Bytes 0x0FFF and
        // 0x1000 make one run of length 2; 0x0FFF and 0x2000 make two runs, since page 1 was not
        // touched.
        if (open && (p != prev_page + 1 || p == RAM_PAGES))
            open = false;
        uint32_t base = p << PAGE_SHIFT;
        uint32_t end = std::min(base + PAGE_BYTES, SPACE_BYTES);
        for (uint32_t a = base; a < end; ++a) {
            if (!flags[a]) {
                open = false;
                continue;
            }
            if (open)
                ++runs.back().length;
            else
                runs.push_back({a, 1});
            open = true;
        }
        prev_page = p;
    }
}

// Takes ownership. Inserting at the head means a new capture is tried before older shards of its
// key.
void push_shard(DataShard* s)
{
    DataShard*& head = s_buckets[bucket_of(s->key)];
    s->next = head;
    head = s;
    ++s_st.shards;
}

// Compares the bytes themselves and stops at the first run that differs. A shard without read runs
// matches on key and arguments alone.
bool runs_match(const DataShard& s)
{
    size_t pos = 0;
    for (const DataShard::Run& r : s.read_runs) {
        if (std::memcmp(space_byte(r.start), s.read_data.data() + pos, r.length) != 0)
            return false;
        pos += r.length;
    }
    return true;
}

// The order must mirror get_saved_regs and is also the order in the file. Registers not listed,
// among them the stack pointer and return address, keep the current caller's values.
void set_saved_regs(CPUState* cpu, const uint32_t* regs)
{
    for (int i = 0; i < 15; ++i)
        cpu->gpr[1 + i] = regs[i];
    cpu->gpr[24] = regs[15];
    cpu->gpr[25] = regs[16];
    cpu->hi = regs[17];
    cpu->lo = regs[18];
}

void get_saved_regs(const CPUState* cpu, uint32_t* regs)
{
    for (int i = 0; i < 15; ++i)
        regs[i] = cpu->gpr[1 + i];
    regs[15] = cpu->gpr[24];
    regs[16] = cpu->gpr[25];
    regs[17] = cpu->hi;
    regs[18] = cpu->lo;
}

// Memory and registers get their final values before any cycle is charged, so whatever an
// interrupt check runs finds the state the call left.
void replay(CPUState* cpu, DataShard& s)
{
    ++s.replays;
    ++s_st.replays;
    size_t pos = 0;
    for (const DataShard::Run& r : s.write_runs) {
        bool ram = r.start < RAM_BYTES;
        // psx_write_byte takes guest addresses: offset 0x200010 becomes 0x1F800010, while RAM
        // offset 0x10 becomes 0x80000010.
        uint32_t guest = ram ? RAM_GUEST + r.start : SCRATCH_GUEST + (r.start - RAM_BYTES);
        for (uint32_t i = 0; i < r.length; ++i)
            psx_write_byte(guest + i, s.write_data[pos + i]);
        if (ram)
            dirty_ram_mark_executable_range(r.start, r.length);
        pos += r.length;
    }
    set_saved_regs(cpu, s.regs);
    s_st.bytes_replayed += s.write_data.size();
    uint64_t left = s.cycles;
    s_st.cyc_credited += s.cycles;
    // 5000 cycles are charged as 2048, 2048 and 904, with an interrupt check after each. A shard
    // of zero cycles makes no check.
    while (left > 0) {
        uint32_t chunk = uint32_t(std::min<uint64_t>(left, CHARGE_CHUNK));
        psx_advance_cycles(chunk);
        left -= chunk;
        psx_check_interrupts_at(cpu, cpu->gpr[psx::RA]);
    }
    cpu->pc = cpu->gpr[psx::RA];
}

// If the arrays can't be allocated, nothing is armed and the call simply runs. The flag is set
// last, once the marks are clear and the entry state is saved.
void arm_capture(CPUState* cpu, uint32_t key)
{
    if (!allocate_arrays())
        return;
    clear_capture();
    s_arm_cpu = cpu;
    s_arm_key = key;
    s_arm_sp = cpu->gpr[psx::SP];
    s_arm_ra = cpu->gpr[psx::RA];
    for (int i = 0; i < 4; ++i)
        s_arm_args[i] = cpu->gpr[psx::A0 + i];
    s_arm_cyc0 = psx_get_cycle_count();
    ++s_st.captures_armed;
    g_ds_recording = 1;
    psx_store_hooks_changed();
}

void build_shard(CPUState* cpu)
{
    // Sorted in a copy because collect_runs needs ascending pages to join runs across a border.
    uint32_t pages[PAGE_COUNT];
    std::memcpy(pages, s_pages, s_npages * sizeof pages[0]);
    std::sort(pages, pages + s_npages);
    DataShard* s = new (std::nothrow) DataShard{};
    if (!s)
        return;
    collect_runs(s_rd_flag.get(), pages, s_npages, s->read_runs);
    collect_runs(s_wr_flag.get(), pages, s_npages, s->write_runs);
    // Inputs come from the values saved at the first read, as the call may have overwritten them
    // since; outputs are taken from memory as it stands at the return.
    for (const DataShard::Run& r : s->read_runs)
        s->read_data.insert(s->read_data.end(), s_rd_orig.get() + r.start, s_rd_orig.get() + r.start + r.length);
    for (const DataShard::Run& r : s->write_runs)
        s->write_data.insert(s->write_data.end(), space_byte(r.start), space_byte(r.start) + r.length);
    s->key = s_arm_key;
    std::memcpy(s->args, s_arm_args, sizeof s->args);
    // The checksum goes into the file name; matching doesn't use it.
    s->crc = crc32_compute(s->read_data.data(), s->read_data.size());
    get_saved_regs(cpu, s->regs);
    s->cycles = psx_get_cycle_count() - s_arm_cyc0;
    ++s_st.captures_ok;
    push_shard(s);
    ds_persist(s);
}

// ---- shard files ----

void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The top byte is cast first because shifting a value of 0x80 or more left by 24 would not fit a
// signed int.
uint32_t get_u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Key 0x80012340 with checksum 0x0000BEEF gives 80012340_0000BEEF.dss. key_files relies on the
// eight-digit key and the underscore.
std::string shard_path(uint32_t key, uint32_t crc)
{
    char name[32];
    std::snprintf(name, sizeof name, "%08X_%08X.dss", key, crc);
    return (std::filesystem::path(s_dir) / name).string();
}

void skip_file(const std::string& path, const char* problem)
{
    std::fprintf(stderr, "corvantis: data shard %s skipped: %s\n", path.c_str(), problem);
}

// Zero bytes succeed without a call to fread, since an empty vector's data() may be null.
bool read_exact(FILE* f, void* out, size_t n) { return n == 0 || std::fread(out, 1, n, f) == n; }

bool read_runs(FILE* f, uint32_t count, std::vector<DataShard::Run>& runs)
{
    std::vector<uint8_t> raw(size_t(count) * 8);
    if (!read_exact(f, raw.data(), raw.size()))
        return false;
    runs.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        runs[i] = {get_u32(&raw[8 * i]), get_u32(&raw[8 * i + 4])};
    return true;
}

// Every run wholly in RAM or the scratchpad, the lengths adding up to the data length.
bool runs_valid(const std::vector<DataShard::Run>& runs, uint32_t data_length)
{
    uint64_t sum = 0;
    for (const DataShard::Run& r : runs) {
        if (!run_in_one_space(r))
            return false;
        sum += r.length;
    }
    return sum == data_length;
}

// Reads one shard file; null (after a message naming it) when it is bad.
DataShard* load_file(const std::string& path, uint32_t key)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        skip_file(path, "cannot be opened");
        return nullptr;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> closer(f, std::fclose);
    uint8_t h[HEADER_BYTES];
    if (!read_exact(f, h, sizeof h)) {
        skip_file(path, "short header");
        return nullptr;
    }
    if (get_u32(h) != MAGIC) {
        skip_file(path, "bad magic");
        return nullptr;
    }
    if (get_u32(h + 4) != key) {
        skip_file(path, "key differs from its name");
        return nullptr;
    }
    // Applies the limit psx_datashard_ret sets for captures, so the chunk loop in replay stays
    // bounded for loaded shards too.
    const uint64_t cycles = get_u32(h + 8) | uint64_t(get_u32(h + 12)) << 32;
    if (cycles > MAX_CYCLES) {
        skip_file(path, "cycle count out of range");
        return nullptr;
    }
    uint32_t rc = get_u32(h + 16), wc = get_u32(h + 20), rdl = get_u32(h + 24), wdl = get_u32(h + 28);
    // Every run holds at least one byte, and no data exceeds the combined space.
    if (rdl > SPACE_BYTES || wdl > SPACE_BYTES || rc > rdl || wc > wdl) {
        skip_file(path, "run counts or data lengths out of range");
        return nullptr;
    }
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(path, ec);
    // Header, arguments, registers, then runs and data of the reads and of the writes. The fixed
    // part is 32 + 16 + 76 = 124 bytes; one read run of 4 bytes and one write run of 1 byte make
    // it 145. Checked before the vectors are sized from the header's counts.
    uint64_t need = HEADER_BYTES + 4 * 4 + SAVED_REGS * 4 + 8ull * rc + rdl + 8ull * wc + wdl;
    if (ec || size < need) {
        skip_file(path, "file shorter than its header says");
        return nullptr;
    }
    std::unique_ptr<DataShard> s(new (std::nothrow) DataShard{});
    if (!s) {
        skip_file(path, "out of memory");
        return nullptr;
    }
    s->key = key;
    s->cycles = cycles;
    uint8_t fixed[(4 + SAVED_REGS) * 4];
    bool ok = read_exact(f, fixed, sizeof fixed) && read_runs(f, rc, s->read_runs);
    if (ok) {
        s->read_data.resize(rdl);
        ok = read_exact(f, s->read_data.data(), rdl) && read_runs(f, wc, s->write_runs);
    }
    if (ok) {
        s->write_data.resize(wdl);
        ok = read_exact(f, s->write_data.data(), wdl);
    }
    if (!ok) {
        skip_file(path, "truncated");
        return nullptr;
    }
    for (int i = 0; i < 4; ++i)
        s->args[i] = get_u32(fixed + 4 * i);
    for (int i = 0; i < SAVED_REGS; ++i)
        s->regs[i] = get_u32(fixed + 16 + 4 * i);
    // Has to pass before the shard is used, because space_byte does no range check of its own.
    if (!runs_valid(s->read_runs, rdl) || !runs_valid(s->write_runs, wdl)) {
        skip_file(path, "a run leaves RAM and scratchpad or the run lengths do not add up to the data");
        return nullptr;
    }
    s->crc = crc32_compute(s->read_data.data(), s->read_data.size());
    return s.release();
}

std::vector<std::string> key_files(uint32_t key)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08X_", key);
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code forms don't throw: a missing directory gives an empty list, and an error
    // midway ends the listing with the names found so far.
    for (std::filesystem::directory_iterator it(s_dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > 9 + 4 && name.compare(0, 9, prefix) == 0 && name.compare(name.size() - 4, 4, ".dss") == 0)
            out.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the order in which shards enter the bucket
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Without both names s_dir is left as it was; while it is empty, shards live in memory only.
void ds_init(const char* cache, const char* game)
{
    if (!cache || !game)
        return;
    std::filesystem::path dir = std::filesystem::path(cache) / game / "datashards";
    s_dir = dir.string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
}

void ds_set_enabled(int on) { s_enabled = on; }

// Returns 1 when the call was replayed, with pc already at the return address, and 0 when the
// routine has to run.
int psx_datashard_enter(CPUState* cpu, uint32_t key)
{
    if (!s_enabled)
        return 0;
    ++s_st.enters;
    s_st.last_key = key;
    if (g_ds_recording && !s_poisoned) {
        // Another key on the same CPU is a nested call: it runs normally and its accesses belong
        // to the outer capture. The same key again, or another CPU, poisons the capture instead.
        if (key != s_arm_key && cpu == s_arm_cpu)
            return 0;
        poison(s_st.poison_stale);
        return 0;
    }
    g_ds_recording = 0; // a poisoned capture ends here
    psx_store_hooks_changed();
    // Comes before the search and before any capture of this key, so a file written later in the
    // session is not loaded as a second copy.
    ds_load_key(key);
    for (DataShard* s = s_buckets[bucket_of(key)]; s; s = s->next) {
        if (s->key != key || std::memcmp(s->args, &cpu->gpr[psx::A0], sizeof s->args) != 0)
            continue;
        if (!runs_match(*s)) {
            // Counts shards, not calls: one enter adds one for each shard whose arguments match
            // but whose input bytes differ.
            ++s_st.verify_fail;
            continue;
        }
        replay(cpu, *s);
        return 1;
    }
    arm_capture(cpu, key);
    return 0;
}

// A return that doesn't match the armed CPU, stack pointer and return address is ignored, and the
// capture goes on.
void psx_datashard_ret(CPUState* cpu)
{
    if (!g_ds_recording || cpu != s_arm_cpu || cpu->gpr[psx::SP] != s_arm_sp || cpu->gpr[psx::RA] != s_arm_ra)
        return;
    // Must precede the clearing of g_ds_recording, as poison does nothing once that is 0.
    if (psx_get_cycle_count() - s_arm_cyc0 > MAX_CYCLES)
        poison(s_st.poison_budget);
    g_ds_recording = 0;
    psx_store_hooks_changed();
    if (!s_poisoned)
        build_shard(cpu);
    // Comes after build_shard, which still needs the marks and the page list.
    clear_capture();
}

// Must be called before the byte is changed, because the first read saves the value found in
// memory. For writes the moment doesn't matter, as the value is taken at the return.
void ds_note_read(uint32_t address, int width) { note_access(address, width, false); }
void ds_note_write(uint32_t address, int width) { note_access(address, width, true); }
void ds_note_dma_write() { poison(s_st.poison_dma); }
void ds_note_thread_switch() { poison(s_st.poison_thread); }
void ds_note_mmio() { poison(s_st.poison_mmio); }

void ds_load_key(uint32_t key)
{
    // The key is entered in the set even when there is no directory, so setting one later doesn't
    // make this key load until a reset.
    if (!s_loaded_keys.insert(key).second || s_dir.empty())
        return;
    for (const std::string& path : key_files(key))
        if (DataShard* s = load_file(path, key))
            push_shard(s);
}

// The sequence of fields is the one load_file reads back. If the file can't be opened, the shard
// still serves from memory.
void ds_persist(const DataShard* s)
{
    if (s_dir.empty())
        return;
    std::vector<uint8_t> out;
    put_u32(out, MAGIC);
    put_u32(out, s->key);
    put_u32(out, uint32_t(s->cycles));
    put_u32(out, uint32_t(s->cycles >> 32));
    put_u32(out, uint32_t(s->read_runs.size()));
    put_u32(out, uint32_t(s->write_runs.size()));
    put_u32(out, uint32_t(s->read_data.size()));
    put_u32(out, uint32_t(s->write_data.size()));
    for (uint32_t a : s->args)
        put_u32(out, a);
    for (uint32_t r : s->regs)
        put_u32(out, r);
    auto put_part = [&out](const std::vector<DataShard::Run>& runs, const std::vector<uint8_t>& data) {
        for (const DataShard::Run& r : runs) {
            put_u32(out, r.start);
            put_u32(out, r.length);
        }
        out.insert(out.end(), data.begin(), data.end());
    };
    put_part(s->read_runs, s->read_data);
    put_part(s->write_runs, s->write_data);
    FILE* f = std::fopen(shard_path(s->key, s->crc).c_str(), "wb");
    if (!f)
        return;
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
}

int ds_stats_json(char* buffer, int size)
{
    const Stats& t = s_st;
    // A negative size becomes 0 here; cast directly it would turn into a huge size_t.
    JsonBuffer text(buffer, static_cast<size_t>(std::max(size, 0)));
    JsonBufferWriter(text).num("enabled", s_enabled).num("enters", t.enters).num("replays", t.replays)
        .num("captures_armed", t.captures_armed).num("captures_ok", t.captures_ok)
        .num("captures_poisoned", t.captures_poisoned).num("verify_fail", t.verify_fail).num("shards", t.shards)
        .num("bytes_replayed", t.bytes_replayed).num("cyc_credited", t.cyc_credited).num("recording", g_ds_recording)
        .hex("last_key", t.last_key).hex("last_poison_key", t.last_poison_key).num("poison_mmio", t.poison_mmio)
        .num("poison_dma", t.poison_dma).num("poison_thread", t.poison_thread).num("poison_budget", t.poison_budget)
        .num("poison_stale", t.poison_stale);
    return static_cast<int>(text.length());
}

// Leaves the mark arrays allocated but clean for the next capture. The directory is forgotten as
// well, so ds_init and ds_set_enabled are needed again.
void ds_reset_for_tests()
{
    for (DataShard*& head : s_buckets) {
        while (head) {
            DataShard* next = head->next;
            delete head;
            head = next;
        }
    }
    if (s_rd_flag)
        clear_capture();
    s_loaded_keys.clear();
    s_dir.clear();
    s_st = {};
    s_enabled = 0;
    g_ds_recording = 0;
    psx_store_hooks_changed();
    s_arm_cpu = nullptr;
}
