// The screenshot request handed from any thread to the presenter.
#include "frontend/frontend.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t kPathCapacity = 512;

std::mutex s_present_shot_mtx;
bool s_present_shot_pending = false;
char s_present_shot_path[kPathCapacity] = {};
std::atomic<uint32_t> s_present_shot_seq{0};
uint32_t s_present_shot_ok = 0;

}  // namespace

int present_shot_request(const char* path)
{
    // A null or empty path is refused with 0, as is a request while g_headless or g_vk_active is
    // set. A second request before the presenter's take replaces the path of the first.
    if (!path || !*path || g_headless || g_vk_active)
        return 0;
    std::lock_guard<std::mutex> lock(s_present_shot_mtx);
    std::strncpy(s_present_shot_path, path, kPathCapacity - 1);
    s_present_shot_path[kPathCapacity - 1] = '\0';
    s_present_shot_pending = true;
    return 1;
}

int present_shot_take(char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    std::lock_guard<std::mutex> lock(s_present_shot_mtx);
    if (!s_present_shot_pending)
        return 0;
    // A path that does not fit is cut to size - 1 characters, and the call still returns 1.
    std::strncpy(buffer, s_present_shot_path, size - 1);
    buffer[size - 1] = '\0';
    s_present_shot_pending = false;
    return 1;
}

void present_shot_done(int ok)
{
    // Set before the counter rises, so a caller that waits for a new sequence number finds this
    // result.
    s_present_shot_ok = ok != 0 ? 1 : 0;
    s_present_shot_seq.fetch_add(1);
}

uint32_t present_shot_seq() { return s_present_shot_seq.load(); }

uint32_t present_shot_ok() { return s_present_shot_ok; }
