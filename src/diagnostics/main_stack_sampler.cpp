// Stack walks of the emulation thread taken from the heartbeat thread. The emulation
// thread is asked with a signal whose handler records its own backtrace into a static
// buffer; the heartbeat waits with a time-out and symbolises afterwards, so nothing it
// does while waiting can need a lock the emulation thread holds.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "diagnostics/freeze_internal.h"
#include "platform/json_text.h"

namespace {

constexpr int kMaxFrames = 128;
constexpr int kSymbolChars = 510;
constexpr int kWaitMs = 500;
// Real-time signal no library here uses.
int sample_signal() { return SIGRTMIN + 7; }

enum SampleState : int { IDLE = 0, REQUESTED = 1, WRITING = 2, DONE = 3 };

std::atomic<int> s_state{IDLE};
void* s_frames[kMaxFrames];
int s_frame_count = 0;
pthread_t s_main_thread;
std::atomic<bool> s_prepared{false};

void on_sample_signal(int)
{
    int expected = REQUESTED;
    if (!s_state.compare_exchange_strong(expected, WRITING)) return;
    const int saved = errno;
    s_frame_count = backtrace(s_frames, kMaxFrames);
    errno = saved;
    s_state.store(DONE);
}

void sleep_ms(long ms)
{
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {}
}

// Asks the emulation thread for its stack; returns the frames captured (0 on time-out).
int take_sample()
{
    int expected = IDLE;
    if (!s_state.compare_exchange_strong(expected, REQUESTED)) return 0;
    if (pthread_kill(s_main_thread, sample_signal()) != 0) {
        s_state.store(IDLE);
        return 0;
    }
    for (int waited = 0; waited < kWaitMs; ++waited) {
        if (s_state.load() == DONE) break;
        sleep_ms(1);
    }
    expected = REQUESTED;
    if (s_state.compare_exchange_strong(expected, IDLE)) return 0; // never answered
    while (s_state.load() == WRITING) sleep_ms(1);
    const int n = s_frame_count;
    s_state.store(IDLE);
    return n;
}

void write_frame(TextOut& o, int depth, void* addr)
{
    const auto a = reinterpret_cast<uintptr_t>(addr);
    JsonTextOut w(o);
    w.begin_object().num("depth", depth).hex("addr", a, 16);
    Dl_info info{};
    if (dladdr(addr, &info) != 0 && info.dli_sname && info.dli_saddr) {
        int status = -1;
        char* plain = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        w.str("symbol", status == 0 && plain ? plain : info.dli_sname, kSymbolChars);
        std::free(plain);
        w.num("displacement", a - reinterpret_cast<uintptr_t>(info.dli_saddr));
    }
    if (info.dli_fname && info.dli_fname[0])
        w.str("module", info.dli_fname, kSymbolChars).hex("rva", a - reinterpret_cast<uintptr_t>(info.dli_fbase), 1);
    w.end_object();
}

} // namespace

bool main_stack_sampler_prepare()
{
    // backtrace loads its unwinder on first use, which must not happen in the handler.
    void* prime[2];
    backtrace(prime, 2);
    struct sigaction sa {};
    sa.sa_handler = on_sample_signal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    if (sigaction(sample_signal(), &sa, nullptr) != 0) return false;
    s_main_thread = pthread_self();
    s_prepared.store(true);
    return true;
}

void freeze_dump_main_stack_json(DumpFile& file)
{
    if (!s_prepared.load() || pthread_equal(pthread_self(), s_main_thread)) {
        JsonTextOut(file.out()).begin_array().end_array();
        return;
    }
    const int n = take_sample();
    JsonTextOut(file.out()).begin_array();
    for (int i = 0; i < n && s_frames[i]; ++i) write_frame(file.out(), i, s_frames[i]);
    JsonTextOut(file.out()).end_array();
}
