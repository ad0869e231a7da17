// Host platform layer: the process, file, timing, dialog, library and fiber
// services the rest of the program takes from the operating system.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <sys/types.h>

namespace platform {

// ---- env.cpp ----

// How the value of an environment switch turns it on. Unset means the
// variable does not exist; an empty value is a set variable.
enum class SwitchRule {
    NotZero,        // on for a non-empty value not starting with '0'; default off
    DefaultOn,      // off only for a value starting with '0'; default on
    DefaultOnNotNo, // off for a value starting with '0', 'N' or 'n'; default on
    StartsWithOne,  // on only for a value starting with '1'
    ExactlyOne,     // on only for exactly "1"
    NotExactlyZero, // off only for exactly "0"; default on
    YesLetter,      // on for a first character among 1 o O t T y Y
    YesWord,        // on when the trimmed, lower-cased value is 1, true, yes or on
    Number,         // on when the value read as a decimal number is not 0
};

// Applies a rule to a value; a null value means the variable is unset.
bool env_rule_on(const char* value, SwitchRule rule);

// Reads the switch once into cache and returns 0 or 1 from then on. The
// cache is a static (it must live as long as the program) starting at -1.
// Safe to call from several threads.
int env_switch(int& cache, const char* name, SwitchRule rule);

// A switch that only overrides a configured value: Unset when the variable
// does not exist (or is empty, when empty_is_unset), else Off or On by rule.
enum class EnvOverride { Unset, Off, On };
EnvOverride env_override(int& cache, const char* name, SwitchRule rule,
                         bool empty_is_unset = false);

// A number read once, as atol would read it (leading blanks, sign, digits,
// anything after ignored; out-of-range values clamp). An unset or empty
// variable gives the fallback. The cache is a static, as for switches.
struct EnvNumber {
    int state = -1;
    long value = 0;
};
long env_long(EnvNumber& cache, const char* name, long fallback);
// The same, clamped to the int range (atoi).
int env_int(EnvNumber& cache, const char* name, int fallback);

// Tests only: forgets every value read so far so the next call reads again.
void env_reset_for_tests();

// ---- files.cpp ----

// Replaces path atomically: writer fills a temporary file in the same folder,
// which is flushed, synced and renamed over path; the folder is then synced.
// The writer returns false to abandon the write. On any failure the old file
// stays intact, the temporary file is removed, and error names the problem.
bool atomic_replace(const std::string& path, const std::function<bool(FILE*)>& writer,
                    std::string* error = nullptr);
bool atomic_replace_bytes(const std::string& path, const void* data, size_t size,
                          std::string* error = nullptr);

// Full path of the running program; empty when it cannot be had.
std::string program_path();
// The folder that holds the running program; empty when it cannot be had.
std::string program_dir();

// ---- clock.cpp ----

// Monotonic high-resolution counter and its ticks per second.
uint64_t perf_counter();
uint64_t perf_frequency();
// Monotonic milliseconds.
uint64_t tick_ms();
// Sleeps; 0 returns at once.
void sleep_ms(uint32_t ms);
void sleep_us(uint64_t us);
// Sleeps until perf_counter() reaches deadline (returns at once when past).
void sleep_until(uint64_t deadline);

// ---- dialogs.cpp ----

enum class MessageKind { Warning, Information };

// Prints "caption: text" on stderr; unless headless, and when a display
// exists, also shows it in a message box and waits for the player (GTK 3's
// where it loads, else SDL's).
void message_box(const char* caption, const char* text, MessageKind kind, bool headless);

// True when a graphical display is reachable (an X11 or Wayland session).
bool display_available();

// File-open dialog for an existing file: GTK 3's native file chooser (the desktop
// portal's where one runs), with the title and the filter list (description and
// pattern pairs, each NUL-terminated, ended by an empty description). True with the
// chosen path in out; false when cancelled, out untouched. Where no dialog can be
// shown (no display, no GTK 3) it prints where the path can come from (the
// command-line option, and the remembered-path file when one is given) and
// reports cancelled.
bool open_file_dialog(const char* title, const char* filter, const char* option, const char* remembered_file,
                      std::string& out);

// ---- dynlib.cpp ----

// Opens a shared library (symbols resolved now, kept local); null on failure.
void* dynlib_open(const char* path);
// Address of an exported symbol; null when missing.
void* dynlib_symbol(void* lib, const char* name);
// Closes a library; false on failure. Null is ignored (true).
bool dynlib_close(void* lib);
// Text of the last failure of the calls above on this thread.
std::string dynlib_last_error();

// ---- process.cpp ----

struct ProcessSpec {
    // argv[0] is the program: a path, or a bare name looked up on PATH.
    std::vector<std::string> argv;
    // "NAME=value" entries set on top of the program's own environment.
    std::vector<std::string> env;
    // Working folder; empty keeps the program's.
    std::string cwd;
    // Standard output and error into one pipe (else inherited).
    bool capture_output = true;
    // Run the child below normal priority.
    bool lower_priority = false;
    // The child is killed when the thread that started it ends (the whole
    // program, when the starting thread lives as long as the program).
    bool die_with_parent = false;
};

// A started child. It leads its own process group; stdin is /dev/null and
// only the standard streams are inherited.
struct Process {
    pid_t pid = -1;
    int output_fd = -1;  // read end of the output pipe, -1 without capture
    bool reaped = false;
    int exit_code = -1;  // exit status, or 128 + signal number
    int term_signal = 0; // the signal that ended the child, 0 when it exited
    int start_error = 0; // errno of a failed start
};

// Starts the child directly (never through a shell). False with error set
// when the program cannot be started.
bool process_start(const ProcessSpec& spec, Process& proc, std::string* error = nullptr);
// Waits for the child to end: 1 when it ended (exit_code set), 0 when
// timeout_ms passed first, -1 on error. A negative time-out waits forever.
int process_wait(Process& proc, int timeout_ms);
// 1 when the child has ended, 0 while it runs, -1 on error. The child is not
// reaped, so its process group id stays reserved until process_wait.
int process_exited(const Process& proc);
// Sends SIGKILL to the child's whole process group (grandchildren too, also
// after the child itself has ended); false when no member was left.
bool process_kill_group(Process& proc);
// Appends what the child writes until end of file or until this call has
// read max bytes; false on a read error. Blocks while the output stays open.
bool process_read_output(Process& proc, std::string& out, size_t max = SIZE_MAX);
// Closes the pipe and reaps a child that has ended; does not kill.
void process_close(Process& proc);

// ---- thread.cpp ----

// Names the calling thread (cut to 15 characters, the kernel's limit).
void thread_set_name(const char* name);
std::string thread_name();

// The calling thread's or fiber's stack: low is the lowest usable address,
// high the base the stack grows down from.
struct StackRange {
    uintptr_t low = 0;
    uintptr_t high = 0;
};
bool current_stack(StackRange& out);

// ---- fiber.cpp ----

// Cooperative fibers on one thread. A fiber's entry must never return: it
// ends by switching away, and another fiber destroys it.
struct Fiber;
using FiberEntry = void (*)(void* param);

// Turns the calling thread into a fiber; when it already is one, returns the
// running fiber. Null on failure.
Fiber* fiber_convert_thread();
// A fiber that will run entry(param) on its own stack of stack_bytes
// (0 gives 1 MiB; raised to at least 64 KiB and rounded up to whole pages,
// with an inaccessible guard page below). Null on failure or above 1 GiB.
Fiber* fiber_create(size_t stack_bytes, FiberEntry entry, void* param);
// Suspends the running fiber and resumes target; returns when something
// switches back. The thread must have been converted.
void fiber_switch(Fiber* target);
// The running fiber; null on a thread never converted.
Fiber* fiber_current();
// Deletes a fiber that is not running; null is ignored. Returns false (and
// does nothing) for the running fiber.
bool fiber_destroy(Fiber* fiber);

// ---- reserve.cpp ----

// Reserves zero-filled memory whose pages cost nothing until first touched; null on failure.
void* memory_reserve_zeroed(size_t bytes);
void memory_release(void* block, size_t bytes);
// Gives a reserved block's pages back and leaves it mapped and reading as zeros; readers
// holding its address stay valid. A block not from memory_reserve_zeroed is zeroed in place.
void memory_discard(void* block, size_t bytes);

// Reserves a lazy ring's block once and publishes it in base; a caller that loses the race
// gets the winner's block. On failure prints one message naming the ring, sets failed and
// returns null, as does every later call.
void* lazy_ring_reserve(std::atomic<void*>& base, std::atomic<bool>& failed, size_t bytes, const char* name);

// A ring of N records of T whose memory is reserved zero-filled when first written (or
// when its switch turns it on) instead of being carried as static storage. Once reserved
// it keeps its address for the life of the process, and clearing keeps it too, so readers
// without a lock (heartbeat, fatal path, other threads) see null or the whole ring.
// Writers take reserve() and record nothing when it is null; readers take get().
template <class T, size_t N>
class LazyRing {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                  "a lazy ring holds plain records that start as zeros");

public:
    static constexpr size_t entries = N;
    static constexpr size_t bytes = sizeof(T) * N;

    constexpr explicit LazyRing(const char* name) : name_(name) {}
    LazyRing(const LazyRing&) = delete;
    LazyRing& operator=(const LazyRing&) = delete;

    // The ring, or null while nothing has reserved it.
    T* get() const { return static_cast<T*>(base_.load(std::memory_order_acquire)); }
    // The ring, reserved on first call; null when it could not be reserved.
    T* reserve()
    {
        T* ring = get();
        return ring ? ring : static_cast<T*>(lazy_ring_reserve(base_, failed_, bytes, name_));
    }
    // Gives the ring's pages back; it stays at its address and reads as zeros.
    void clear() { memory_discard(get(), bytes); }
    const char* name() const { return name_; }

private:
    const char* name_;
    std::atomic<void*> base_{nullptr};
    std::atomic<bool> failed_{false};
};

// ---- socket.cpp: loopback TCP ----

// A socket descriptor; kNoSocket when there is none.
using Socket = int;
constexpr Socket kNoSocket = -1;

// Listens on 127.0.0.1:port with SO_REUSEADDR and the given backlog. On failure
// returns kNoSocket, *error = the system error and *bind_failed = whether the socket
// existed and only the bind or listen failed.
Socket tcp_listen_loopback(int port, int backlog, int* error, bool* bind_failed);
// Connects to 127.0.0.1:port; kNoSocket on failure.
Socket tcp_connect_loopback(int port);
// The port a socket is bound to; 0 on failure.
int tcp_local_port(Socket s);
// 1 when s is readable (or a listener has a connection), 0 after timeout_ms, -1 on error.
int tcp_wait_readable(Socket s, int timeout_ms);
// Accepts one connection; kNoSocket on failure.
Socket tcp_accept(Socket listener);
// Receives at most len bytes: the count, 0 at end of stream, -1 on error.
long tcp_recv(Socket s, char* buf, size_t len);
// Sends at most len bytes, waiting at most timeout_ms for room: the bytes sent, 0 when
// the time ran out, -1 on error or a closed peer (no signal is raised).
long tcp_send_some(Socket s, const char* data, size_t len, int timeout_ms);
void tcp_close(Socket s);

}  // namespace platform

// ---- crc32.cpp ----

// Advances a reflected CRC-32 register (polynomial 0xEDB88320) over len bytes,
// without inversion on entry or exit.
uint32_t crc32_update(uint32_t crc, const unsigned char* data, size_t len);
// The standard CRC-32 of the buffer (same value as zlib's crc32).
uint32_t crc32_compute(const unsigned char* data, size_t len);

// ---- png_writer.cpp ----

// A complete 8-bit RGB PNG (rows stored uncompressed); 1 on success, 0 when memory ran
// out or any write failed.
int png_write_rgb(FILE* file, const uint8_t* pixels, int width, int height);
// Writes the PNG to path; on any failure (open, write or close) removes the partial file. 1/0.
int png_write_rgb_file(const char* path, const uint8_t* pixels, int width, int height);
