/*
 * Records the blocks that DMA loads into RAM and saves evidence of executed code before a transfer
 * replaces it. The hook ahead of a transfer takes a snapshot if code ran in the affected pages,
 * queues it for a background writer and clears that evidence. The hook that receives the bytes
 * stores them in a table and has the loader check its cache. One mutex guards the queue and the
 * writer's flags, while an atomic count publishes table entries. At the end,
 * overlay_capture_wait_pending queues an unwritten periodic job, lets the writer drain the queue
 * and joins it.
 */
#include "overlays/capture_internal.h"
#include "overlays/overlays.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "platform/platform.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/resource.h>
#include <thread>
#include <utility>

namespace {
constexpr int DMA_TABLE_CAP = 4096;
constexpr int PRESERVE_QUEUE_CAP = 16;
// During shutdown a snapshot is given up at its fifth failed attempt, counting those made before
// the stop.
constexpr uint32_t SHUTDOWN_ATTEMPTS = 4;
constexpr uint32_t LONG_RETRY_FROM = 4;
constexpr uint32_t LONG_RETRY_UNITS = 10;
constexpr int BELOW_NORMAL_NICE = 10;
// Strips the segment bits, so 0x80012345 becomes 0x12345. PAGE_MASK also drops the offset within
// the page, giving 0x12000.
constexpr uint32_t RAM_MASK = 0x1FFFFF;
constexpr uint32_t PAGE_MASK = 0x1FF000;

struct DmaBlockRecord {
    uint32_t start;
    uint32_t length;
    std::vector<uint8_t> bytes;
};

int s_enabled = 0;
int s_active = 0;
DmaBlockRecord s_entries[DMA_TABLE_CAP];
std::atomic<int> s_count{0};
// The writer may still run while the process exits, so its lock and signal are never destroyed.
std::mutex& s_preserve_mutex = *new std::mutex;
std::condition_variable& s_preserve_cond = *new std::condition_variable;
// List linked through next, which owns its snapshots. Head and tail are both null when it is
// empty.
CaptureSnapshot* s_preserve_head = nullptr;
CaptureSnapshot* s_preserve_tail = nullptr;
int s_preserve_length = 0;
std::thread* s_preserve_thread = nullptr;
// True from a successful start until the wait takes the thread away to join it.
bool s_preserve_running = false;
int s_preserve_stop = 0;
uint32_t s_retry_unit_ms = 100;

uint32_t words() { return dirty_ram_get_bitmap_word_count(); }

// One bit stands for 4 bytes and one element for 128: address 0x12344 is bit 17 of element 0x246.
bool any_executed(uint32_t start, uint32_t end)
{
    for (uint32_t a = start; a < end; a += 4)
        if ((g_dirty_ram_exec_pc_bitmap[a >> 7] >> ((a >> 2) & 31)) & 1) return true;
    return false;
}

// The end address is exclusive but last_page is inclusive. Both must describe the same pages, or
// the word and page bitmaps would disagree.
void clear_evidence(uint32_t page_start, uint32_t end, uint32_t first_page, uint32_t last_page)
{
    for (uint32_t a = page_start; a < end; a += 4) {
        uint32_t mask = ~(1u << ((a >> 2) & 31));
        g_dirty_ram_exec_pc_bitmap[a >> 7] &= mask;
        g_dirty_ram_dispatch_pc_bitmap[a >> 7] &= mask;
    }
    for (uint32_t p = first_page; p <= last_page; ++p) g_dirty_ram_exec_page_bitmap[p >> 5] &= ~(1u << (p & 31));
}

// The caller must hold the lock, and owns the snapshot it gets.
CaptureSnapshot* pop_locked()
{
    CaptureSnapshot* s = s_preserve_head;
    if (!s) return nullptr;
    s_preserve_head = s->next;
    // Without this, the next push would link onto a snapshot that has already been handed out.
    if (!s_preserve_head) s_preserve_tail = nullptr;
    s->next = nullptr;
    --s_preserve_length;
    return s;
}

// Appends under the lock; beyond the cap the oldest snapshot is dropped.
void push_locked(CaptureSnapshot* s)
{
    if (s_preserve_length >= PRESERVE_QUEUE_CAP) {
        CaptureSnapshot* old = pop_locked();
        fprintf(stderr,
                "corvantis: ERROR: overlay preserve queue full (%d snapshots); dropping the oldest (sequence %llu)\n",
                PRESERVE_QUEUE_CAP, static_cast<unsigned long long>(old->sequence));
        delete old;
    }
    s->next = nullptr;
    if (s_preserve_tail)
        s_preserve_tail->next = s;
    else
        s_preserve_head = s;
    s_preserve_tail = s;
    ++s_preserve_length;
}

// Takes one snapshot at a time and writes it without the lock, so the DMA hook can go on queuing
// meanwhile.
void preserve_write_thread_main()
{
    platform::thread_set_name("overlay-preserve-write");
    setpriority(PRIO_PROCESS, 0, BELOW_NORMAL_NICE);
    for (;;) {
        CaptureSnapshot* s;
        {
            std::unique_lock<std::mutex> lock(s_preserve_mutex);
            // A stop also wakes the writer, but the thread ends only when the pop finds nothing,
            // so what is queued is still processed first.
            s_preserve_cond.wait(lock, [] { return s_preserve_head || s_preserve_stop; });
            s = pop_locked();
            if (!s) return;
        }
        s->result = write_and_commit_snapshot(s->page_bitmap_words, s->page_bitmap.data(), s->dispatch_bitmap.data(),
                                              s->executed_bitmap.data(), s->ram.data(), "preserve-outgoing",
                                              s->sequence);
        if (s->result) {
            delete s;
            continue;
        }
        // Kept in a local because, once the snapshot is queued again and the lock released, a push
        // from another thread may drop and delete it.
        uint32_t attempts = ++s->preserve_attempts;
        {
            std::unique_lock<std::mutex> lock(s_preserve_mutex);
            if (s_preserve_stop && attempts > SHUTDOWN_ATTEMPTS) {
                lock.unlock();
                fprintf(stderr,
                        "corvantis: ERROR: outgoing overlay snapshot could not be retained after shutdown retries\n");
                delete s;
                continue;
            }
            // Goes behind newer snapshots, so one that keeps failing does not hold up the others.
            push_locked(s);
        }
        // With the unit at 100 ms the waits are 100, 200 and 300 ms, then 1000 ms from the fourth
        // failure on.
        platform::sleep_ms(s_retry_unit_ms * (attempts >= LONG_RETRY_FROM ? LONG_RETRY_UNITS : attempts));
    }
}

// The preserve snapshot written directly from live state when the writer cannot take it.
void preserve_sync_fallback(uint32_t page_start, uint32_t end)
{
    uint64_t result = 0;
    try {
        // Allocates just the page bitmap instead of a copy of RAM. The write reads the live
        // bitmaps on the caller's thread, so it must finish before they are cleared.
        std::vector<uint32_t> pages(words());
        capture_executed_pages(pages.data(), words(), g_dirty_ram_exec_pc_bitmap, page_start, end, true);
        result = write_and_commit_snapshot(words(), pages.data(), g_dirty_ram_dispatch_pc_bitmap,
                                           g_dirty_ram_exec_pc_bitmap, memory_get_ram_ptr(), "preserve-sync-fallback",
                                           capture_next_sequence());
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (!result)
        fprintf(stderr, "corvantis: ERROR: could not preserve outgoing overlay evidence; discarding stale epoch\n");
}
}  // namespace

void overlay_capture_set_enabled(int on) { s_enabled = on != 0; }
int overlay_capture_active() { return s_active; }
void overlay_capture_set_active_for_tests(int on) { s_active = on != 0; }
void preserve_set_retry_unit_ms_for_tests(uint32_t ms) { s_retry_unit_ms = ms; }

// Marks the pages in the range that hold at least one executed word. Widening also looks at one
// neighbour on each side, which is marked only if code ran there too.
void capture_executed_pages(uint32_t* out, uint32_t out_elements, const uint32_t* executed_bitmap, uint32_t start,
                            uint32_t end, bool widen)
{
    memset(out, 0, out_elements * sizeof *out);
    if (start >= end) return;
    uint32_t first = start / CAPTURE_PAGE_BYTES, last = (end - 1) / CAPTURE_PAGE_BYTES;
    if (widen && first > 0) --first;
    if (widen && last < CAPTURE_PAGES - 1) ++last;
    for (uint32_t p = first; p <= last && p < CAPTURE_PAGES; ++p) {
        // A bitmap too short for a page leaves that page out instead of being written past its
        // end.
        if ((p >> 5) >= out_elements) continue;
        const uint32_t* elems = executed_bitmap + p * 32;  // 32 elements cover one page
        for (int i = 0; i < 32; ++i)
            if (elems[i]) {
                out[p >> 5] |= 1u << (p & 31);
                break;
            }
    }
}

// The range limits just the page bitmap; RAM and both word bitmaps are copied whole. The caller
// owns the result.
CaptureSnapshot* capture_snapshot_create(uint32_t start, uint32_t end)
{
    try {
        auto* s = new CaptureSnapshot;
        const uint8_t* ram = memory_get_ram_ptr();
        s->ram.assign(ram, ram + CAPTURE_RAM_BYTES);
        s->dispatch_bitmap.assign(g_dirty_ram_dispatch_pc_bitmap, g_dirty_ram_dispatch_pc_bitmap + CAPTURE_BITMAP_WORDS);
        s->executed_bitmap.assign(g_dirty_ram_exec_pc_bitmap, g_dirty_ram_exec_pc_bitmap + CAPTURE_BITMAP_WORDS);
        s->page_bitmap_words = words();
        s->page_bitmap.assign(s->page_bitmap_words, 0);
        capture_executed_pages(s->page_bitmap.data(), s->page_bitmap_words, s->executed_bitmap.data(), start, end,
                               true);
        s->sequence = capture_next_sequence();
        return s;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int preserve_writer_start()
{
    std::lock_guard<std::mutex> lock(s_preserve_mutex);
    if (s_preserve_running) return 1;
    // Cleared before the thread starts, or a writer started after an earlier shutdown would exit
    // as soon as its queue was empty.
    s_preserve_stop = 0;
    try {
        s_preserve_thread = new std::thread(preserve_write_thread_main);
    } catch (const std::exception&) {
        return 0;
    }
    s_preserve_running = true;
    return 1;
}

// Takes ownership of the snapshot, and may delete the oldest one to make room.
bool preserve_enqueue(CaptureSnapshot* snap)
{
    {
        std::lock_guard<std::mutex> lock(s_preserve_mutex);
        push_locked(snap);
    }
    s_preserve_cond.notify_one();
    return true;
}

int preserve_queue_length()
{
    std::lock_guard<std::mutex> lock(s_preserve_mutex);
    return s_preserve_length;
}

void overlay_capture_on_dma(uint32_t address, uint32_t length, const uint8_t* bytes)
{
    if (!s_enabled || length == 0 || !bytes) return;
    // Recording begins with the first transfer seen after the game has started, and no later
    // transfer switches it off.
    if (!s_active) {
        if (!fntrace_is_game_started()) return;
        s_active = 1;
    }
    int n = s_count.load();
    for (int i = 0; i < n; ++i) {
        DmaBlockRecord& e = s_entries[i];
        if (e.start != address) continue;
        // The same bytes at the same address need neither a new copy nor another cache check.
        if (e.length == length && memcmp(e.bytes.data(), bytes, length) == 0) return;
        try {
            e.bytes.assign(bytes, bytes + length);
        } catch (const std::bad_alloc&) {
            return;
        }
        e.length = length;
        overlay_loader_check_cache(address, length, bytes);
        return;
    }
    // A full table ignores new addresses, while known ones are still updated by the loop above.
    if (n >= DMA_TABLE_CAP) return;
    try {
        s_entries[n].bytes.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return;
    }
    s_entries[n].start = address;
    s_entries[n].length = length;
    // Published last, so a reader that loads the new count finds the entry already filled in.
    s_count.store(n + 1);
    overlay_loader_check_cache(address, length, bytes);
}

void overlay_capture_before_dma(uint32_t address, uint32_t length)
{
    if (!s_enabled || !s_active || length == 0) return;
    const uint32_t p = address & RAM_MASK;
    // Summed in 64 bits so that a huge length cannot wrap round to a small end.
    const uint64_t e = uint64_t(p) + length;
    uint32_t last_page, end;
    // Address 0x80012345 with length 0x1000 ends at 0x13345, so the last page is 0x13, end is
    // 0x14000 and page_start is 0x12000. A transfer running past the end of RAM is cut there.
    if (e <= CAPTURE_RAM_BYTES) {
        last_page = uint32_t((e - 1) / CAPTURE_PAGE_BYTES);
        end = (last_page + 1) * CAPTURE_PAGE_BYTES;
    } else {
        last_page = CAPTURE_PAGES - 1;
        end = CAPTURE_RAM_BYTES;
    }
    const uint32_t page_start = address & PAGE_MASK;
    if (page_start >= end) return;
    if (!any_executed(page_start, end)) return;
    CaptureSnapshot* snap = preserve_writer_start() ? capture_snapshot_create(page_start, end) : nullptr;
    if (snap)
        preserve_enqueue(snap);
    else
        preserve_sync_fallback(page_start, end);
    // Must follow the save, which reads these bitmaps. It runs even if the save failed, so old
    // evidence is not mixed with that of the incoming code.
    clear_evidence(page_start, end, p / CAPTURE_PAGE_BYTES, last_page);
}

// Writes the live state on the calling thread, covers all of RAM and clears no evidence.
void overlay_capture_write_json()
{
    if (!s_active) return;
    std::vector<uint32_t> pages(words());
    capture_executed_pages(pages.data(), words(), g_dirty_ram_exec_pc_bitmap, 0, CAPTURE_RAM_BYTES, false);
    write_and_commit_snapshot(words(), pages.data(), g_dirty_ram_dispatch_pc_bitmap, g_dirty_ram_exec_pc_bitmap,
                              memory_get_ram_ptr(), "shutdown-or-manual", capture_next_sequence());
}

void overlay_capture_wait_pending()
{
    if (CaptureSnapshot* job = autocapture_take_waiting_job()) {
        // A nonzero result means the periodic job was committed before it was taken, so queuing it
        // would write it twice.
        if (job->result) {
            delete job;
        } else if (preserve_writer_start()) {
            preserve_enqueue(job);
        } else {
            fprintf(stderr, "corvantis: ERROR: periodic overlay snapshot could not be queued for shutdown retry\n");
            delete job;
        }
    }
    std::thread* writer;
    {
        std::lock_guard<std::mutex> lock(s_preserve_mutex);
        if (!s_preserve_running) return;
        s_preserve_stop = 1;
        // Taken under the lock but joined after its release, because the writer needs the same
        // mutex to finish.
        writer = std::exchange(s_preserve_thread, nullptr);
        s_preserve_running = false;
    }
    s_preserve_cond.notify_all();
    writer->join();
    delete writer;
}

unsigned overlay_capture_count() { return unsigned(s_count.load()); }

// Rebuilds the region from the recorded blocks. Gaps count as zero bytes, and where blocks overlap
// the later table entry wins.
uint32_t overlay_capture_get_region_crc(uint32_t address, uint32_t size)
{
    std::vector<uint8_t> buf;
    try {
        buf.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    int n = s_count.load();
    for (int i = 0; i < n; ++i) {
        const DmaBlockRecord& e = s_entries[i];
        if (e.start < address || e.start - address >= size) continue;
        uint32_t off = e.start - address;
        // Cuts the block at the region's end: with a size of 0x100, a block at offset 0xF0
        // supplies at most 0x10 bytes.
        memcpy(buf.data() + off, e.bytes.data(), std::min<uint64_t>(e.length, size - off));
    }
    return crc32_compute(buf.data(), buf.size());
}
