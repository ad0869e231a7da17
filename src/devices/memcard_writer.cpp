// The card writer: one thread that replaces card files atomically, so that the
// ~10 ms write and sync of a 131,072-byte card never stalls the emulation thread.
// Each slot has one waiting image at most; a newer one replaces it, and the writer
// takes images in the order they were queued, so a file only ever moves forward.
#include "devices/memcard_writer.h"

#include "devices/devices.h"
#include "platform/platform.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <pthread.h>
#include <unistd.h>

namespace memcard_writer {

namespace {

constexpr size_t PATH_CAP = sizeof(MemcardSlot::path);

struct Job {
    uint8_t image[MEMCARD_IMAGE_BYTES];
    char path[PATH_CAP];
    uint64_t gen;
};

struct SlotQueue {
    Job waiting;
    bool has_waiting;
    uint64_t order;  // when it was queued, for taking slots in order
    uint64_t written;
};

class Writer {
public:
    ~Writer() { shutdown(); }

    bool queue(int slot, const char* path, const uint8_t* image, uint64_t gen)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_ || foreign()) return false;
        if (!started_ && !start()) return false;
        SlotQueue& q = slots_[slot];
        std::memcpy(q.waiting.image, image, MEMCARD_IMAGE_BYTES);
        std::snprintf(q.waiting.path, PATH_CAP, "%s", path);
        q.waiting.gen = gen;
        if (!q.has_waiting) q.order = ++next_order_;
        q.has_waiting = true;
        wake_.notify_one();
        return true;
    }

    void drain()
    {
        if (foreign()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return (!pending() || !started_) && !busy_; });
    }

    uint64_t written_gen(int slot)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return slots_[slot].written;
    }

    void shutdown()
    {
        if (foreign()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        hold_ = false;
        wake_.notify_one();
        idle_.wait(lock, [this] { return (!pending() || !started_) && !busy_; });
        stopped_ = true;
        wake_.notify_one();
        const bool join = started_;
        started_ = false;
        lock.unlock();
        if (join) pthread_join(thread_, nullptr);
    }

    void hold(bool on)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hold_ = on;
        wake_.notify_one();
    }

private:
    // A forked child has no writer thread of its own: it must neither wait for nor
    // hand work to its parent's.
    bool foreign() const { return started_ && getpid() != owner_; }

    bool pending() const { return slots_[0].has_waiting || slots_[1].has_waiting; }

    // The slot whose image has waited longest; -1 when none waits.
    int oldest() const
    {
        int pick = -1;
        for (int s = 0; s < MEMCARD_SLOTS; ++s) {
            if (slots_[s].has_waiting && (pick < 0 || slots_[s].order < slots_[pick].order)) pick = s;
        }
        return pick;
    }

    bool start()
    {
        auto entry = [](void* self) -> void* {
            static_cast<Writer*>(self)->run();
            return nullptr;
        };
        if (pthread_create(&thread_, nullptr, entry, this) != 0) return false;
        owner_ = getpid();
        started_ = true;
        return true;
    }

    void run()
    {
        platform::thread_set_name("card writer");
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopped_ || (pending() && !hold_); });
            if (stopped_) return;
            const int slot = oldest();
            // The copy keeps the waiting buffer free for the next image while this one is written.
            std::memcpy(&job_, &slots_[slot].waiting, sizeof job_);
            slots_[slot].has_waiting = false;
            busy_ = true;
            lock.unlock();
            const bool ok = write(job_);
            lock.lock();
            busy_ = false;
            if (ok && job_.gen > slots_[slot].written) slots_[slot].written = job_.gen;
            idle_.notify_all();
        }
    }

    static bool write(const Job& job)
    {
        std::string error;
        if (platform::atomic_replace_bytes(job.path, job.image, MEMCARD_IMAGE_BYTES, &error)) return true;
        std::fprintf(stderr, "corvantis: memory card: write failed, the previous file is kept: %s\n",
                     error.c_str());
        return false;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    pthread_t thread_{};
    // Read without the lock by foreign(), which must not wait for a lock a forked child
    // may never see released.
    std::atomic<pid_t> owner_{0};
    std::atomic<bool> started_{false};
    SlotQueue slots_[MEMCARD_SLOTS]{};
    Job job_{};
    uint64_t next_order_ = 0;
    bool busy_ = false;
    bool hold_ = false;
    bool stopped_ = false;
};

Writer writer;

}  // namespace

bool queue(int slot, const char* path, const uint8_t* image, uint64_t gen)
{
    return writer.queue(slot, path, image, gen);
}
void drain() { writer.drain(); }
uint64_t written_gen(int slot) { return writer.written_gen(slot); }
void shutdown() { writer.shutdown(); }
void hold_for_tests(bool hold) { writer.hold(hold); }

}  // namespace memcard_writer
