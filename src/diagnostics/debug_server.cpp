// The debug server's transport: the loopback listener and its I/O thread, the hand-off of
// one request at a time to the emulation thread's poll, and the reply writers.
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"
#include "diagnostics/crash_internal.h"
#include "platform/platform.h"

namespace {

constexpr int kDefaultPort = 4370;
constexpr int kBacklog = 16;
constexpr size_t kRequestBytes = 8192;
constexpr size_t kReplyStart = 65536;
constexpr size_t kReplyLimit = 67108864;
constexpr uint32_t kReplyWaitMs = 30000;
constexpr uint32_t kReplyWaitStepMs = 1000;
constexpr int kAcceptPollMs = 100;
constexpr int kSendStepMs = 2000;
constexpr uint64_t kSendTotalMs = 15000;
constexpr size_t kSendPiece = 1048576;
// Covers the longest send: the total is checked before each piece, so one begun just under 15000
// ms can run a further 2000 ms step.
constexpr uint64_t kQuitSendWaitMs = kSendTotalMs + 2000;
constexpr size_t kFmtLocal = 65536;

// Sent as it stands by the I/O thread, so its id is 0 whatever id the request carried.
const char kPingReply[] = "{\"id\":0,\"ok\":true,\"pong\":true,\"io_thread\":true}\n";
const char kBusyReply[] = "{\"ok\":false,\"err\":\"emu busy or frozen\"}\n";

// A request moves the state from idle to pending in hand_off, then to ready in debug_server_poll,
// and back to idle when hand_off takes the reply.
enum IoState { IO_IDLE = 0, IO_PENDING = 1, IO_READY = 2 };

int s_port = kDefaultPort;
std::atomic<platform::Socket> s_listen{platform::kNoSocket};
std::atomic<int> s_listen_err{0};
std::atomic<int> s_io_running{0};
std::atomic<bool> s_started{false};
// Never destroyed: the process may end without a shutdown.
std::thread* s_io_thread = nullptr;

// Guards everything below up to the reply side.
std::mutex s_io_mutex;
std::condition_variable s_io_req_cv;
// Signals three things: a reply is ready, a reply has been sent, or the server is stopping.
// Waiters therefore test their own condition after each wake.
std::condition_variable s_io_resp_cv;
int s_io_state = IO_IDLE;
char s_io_req[kRequestBytes];
uint64_t s_io_tag = 0;           // tag of the request in s_io_req
uint64_t s_io_next_tag = 0;
uint64_t s_io_abandoned_tag = 0; // answered busy: its late reply is dropped
uint64_t s_io_sent_tag = 0;      // last request whose reply went out
std::string s_io_reply;          // the finished reply, handed to the I/O thread

// Emulation side: the reply being built.
std::string s_resp;
bool s_resp_overflow = false;
// Set while a request runs. The writers drop text when it is 0, and a nested poll returns early
// when it is not.
int s_in_command = 0;
bool s_quit_pending = false;
// The program's orderly teardown, run by "quit" once its reply is out.
void (*s_quit_teardown)() = nullptr;
size_t s_reply_limit = kReplyLimit;
std::atomic<uint32_t> s_reply_wait_ms{kReplyWaitMs};

std::atomic<uint64_t> s_tcp_send_stall_ms{0};
std::atomic<uint32_t> s_tcp_drops{0};

// ---- the command run ----

void run_command(int id, const char* line)
{
    char name[64];
    // Without a "cmd" key the line itself is the command name, less trailing spaces and carriage
    // returns, so a plain text client can send "pause" alone.
    if (!json_get_str(line, "cmd", name, sizeof(name))) {
        std::strncpy(name, line, sizeof(name) - 1);
        name[sizeof(name) - 1] = '\0';
        size_t n = std::strlen(name);
        while (n > 0 && (name[n - 1] == '\r' || name[n - 1] == ' ')) name[--n] = '\0';
    }
    // The table ends at a row with a null name, and the first match wins, so a second row of the
    // same name would not be reached.
    for (const DebugCommand* row = s_commands; row->name; ++row) {
        if (std::strcmp(row->name, name) != 0) continue;
        ls_suppress_begin();
        row->handler(id, line);
        ls_suppress_end();
        return;
    }
    debug_reply_error(id, "unknown command");
}

// Runs one request line into s_resp; an over-long reply becomes an error reply.
void serve_line(const char* line)
{
    s_resp.clear();
    s_resp_overflow = false;
    s_in_command = 1;
    const int id = json_get_int(line, "id", 0);
    // An empty line runs nothing and leaves the reply empty; serve_connection then closes without
    // sending.
    if (line[0] != '\0') run_command(id, line);
    s_in_command = 0;
    // The partial text is dropped whole, since half a JSON reply could not be parsed. The error is
    // written straight to s_resp, past the limit check that has just failed.
    if (s_resp_overflow) {
        s_resp.clear();
        const std::string text = "reply exceeds " + std::to_string(s_reply_limit) + " bytes";
        JsonWriter(s_resp).begin_object().num("id", id).boolean("ok", false).str("error", text.c_str()).end_object()
            .text("\n");
    }
}

// ---- the I/O thread ----

bool is_io_ping(const char* line)
{
    // A longer name is cut to seven characters, which still cannot equal "ping", so the short
    // buffer causes no false match.
    char name[8];
    return json_get_str(line, "cmd", name, sizeof(name)) && std::strcmp(name, "ping") == 0;
}

// Reads one request line; false when the peer closed or failed first or the server stops.
bool read_request(platform::Socket c, char* line)
{
    size_t have = 0;
    // One byte is held back for the terminating NUL.
    const size_t cap = kRequestBytes - 1;
    while (have < cap) {
        const int ready = platform::tcp_wait_readable(c, kAcceptPollMs);
        if (ready < 0) return false;
        if (ready == 0) {
            // The wait ends every 100 ms so that a shutdown is noticed while a client is silent.
            if (!s_io_running.load()) return false;
            continue;
        }
        const long n = platform::tcp_recv(c, line + have, cap - have);
        if (n <= 0) return false;
        line[have + static_cast<size_t>(n)] = '\0';
        // Searching the new bytes is enough, since earlier pieces held no newline. Anything
        // received after the newline is ignored.
        char* nl = static_cast<char*>(std::memchr(line + have, '\n', static_cast<size_t>(n)));
        have += static_cast<size_t>(n);
        if (nl) {
            *nl = '\0';
            if (nl > line && nl[-1] == '\r') nl[-1] = '\0';
            return true;
        }
    }
    // A request that fills the buffer without a newline is served as it is, as a line of 8191
    // bytes.
    line[cap] = '\0';
    if (line[cap - 1] == '\r') line[cap - 1] = '\0';
    return true;
}

void send_reply(platform::Socket c, const char* data, size_t len)
{
    const uint64_t start = platform::tick_ms();
    size_t sent = 0;
    while (sent < len) {
        if (platform::tick_ms() - start >= kSendTotalMs) break;
        const size_t piece = len - sent < kSendPiece ? len - sent : kSendPiece;
        const long n = platform::tcp_send_some(c, data + sent, piece, kSendStepMs);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
        // Progress on a long reply counts as a sign of life for the starvation watchdog.
        starvation_watchdog_heartbeat();
    }
    s_tcp_send_stall_ms += platform::tick_ms() - start;
    if (sent < len) {
        ++s_tcp_drops;
        std::fprintf(stderr, "corvantis: debug server reply cut short (%zu of %zu bytes sent)\n", sent, len);
    }
}

// Places the line for the emulation thread and waits for its reply; false after the
// time-out or a shutdown (the request is then abandoned: a late reply is dropped).
bool hand_off(const char* line, std::string& reply, uint64_t& tag)
{
    std::unique_lock<std::mutex> lock(s_io_mutex);
    tag = ++s_io_next_tag;
    std::strncpy(s_io_req, line, kRequestBytes - 1);
    s_io_req[kRequestBytes - 1] = '\0';
    s_io_tag = tag;
    s_io_state = IO_PENDING;
    s_io_req_cv.notify_all();
    const uint32_t limit = s_reply_wait_ms.load();
    // Waiting in steps lets waited add up time-outs. The limit is rounded up to whole steps: 2500
    // ms gives up after three steps, at 3000 ms.
    const uint32_t step = limit < kReplyWaitStepMs ? (limit ? limit : 1) : kReplyWaitStepMs;
    uint32_t waited = 0;
    // The tag is compared as well as the state, so that a reply to another request is not taken
    // for this one.
    while (!(s_io_state == IO_READY && s_io_tag == tag) && s_io_running.load()) {
        if (s_io_resp_cv.wait_for(lock, std::chrono::milliseconds(step)) == std::cv_status::timeout) {
            waited += step;
            if (waited >= limit) break;
        }
    }
    if (s_io_state == IO_READY && s_io_tag == tag) {
        reply.swap(s_io_reply);
        s_io_reply.clear();
        s_io_state = IO_IDLE;
        return true;
    }
    // The state stays pending, so the emulation thread may still run the command later. The poll
    // recognises this tag and discards the reply, but the command's effects remain.
    s_io_abandoned_tag = tag;
    return false;
}

void mark_sent(uint64_t tag)
{
    std::lock_guard<std::mutex> lock(s_io_mutex);
    s_io_sent_tag = tag;
    s_io_resp_cv.notify_all();
}

void serve_connection(platform::Socket c)
{
    // Static to keep 8 KiB off the thread's stack; this works because the I/O thread serves one
    // connection at a time.
    static char line[kRequestBytes];
    if (!read_request(c, line)) return;
    if (is_io_ping(line)) {
        send_reply(c, kPingReply, sizeof(kPingReply) - 1);
        return;
    }
    std::string reply;
    uint64_t tag = 0;
    if (hand_off(line, reply, tag)) {
        if (!reply.empty()) send_reply(c, reply.data(), reply.size());
    } else {
        send_reply(c, kBusyReply, sizeof(kBusyReply) - 1);
    }
    // Marked for busy and empty replies too, so that finish_quit does not wait for a send that
    // will not come.
    mark_sent(tag);
}

void io_thread_main()
{
    platform::thread_set_name("psx-dbg-io");
    while (s_io_running.load()) {
        const platform::Socket listener = s_listen.load();
        if (listener == platform::kNoSocket) break;
        const int ready = platform::tcp_wait_readable(listener, kAcceptPollMs);
        if (ready == 0) continue;
        const platform::Socket c = ready > 0 ? platform::tcp_accept(listener) : platform::kNoSocket;
        if (c == platform::kNoSocket) {
            // Keeps a listener that goes on failing from turning this loop into a busy spin.
            platform::sleep_ms(5);
            continue;
        }
        serve_connection(c);
        platform::tcp_close(c);
    }
}

// ---- start-up steps read from the environment ----

void read_record_frame_env()
{
    const char* v = std::getenv("PSX_RECORD_FRAME");
    if (!v || !*v) return;
    s_rec_frame = std::strtoll(v, nullptr, 0);
    s_rec_count = 0;
    s_rec_overflow = 0;
}

void read_read_watch_env()
{
    const char* v = std::getenv("PSX_READ_WATCH");
    if (!v || !*v) return;
    char text[64];
    std::strncpy(text, v, 63);
    text[63] = '\0';
    char* comma = std::strchr(text, ',');
    if (!comma) return;
    *comma = '\0';
    s_rwatch_lo = static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
    s_rwatch_hi = static_cast<uint32_t>(std::strtoul(comma + 1, nullptr, 0));
    // The watch needs a "lo,hi" pair with lo below hi: "0x1000,0x2000" turns it on, while an equal
    // or reversed pair stores the bounds and leaves it as it was.
    if (s_rwatch_lo < s_rwatch_hi) g_ram_read_watch_active = 1;
}

void read_pc_probe_env()
{
    const char* kq = std::getenv("PSX_KQ_INTRO_PROBE");
    const char* pcs = std::getenv("PSX_PC_PROBE");
    // A value starting with 0 counts as off, so "0x2" does not select list 2.
    const bool kq_on = kq && *kq && kq[0] != '0';
    const bool pcs_on = pcs && *pcs;
    if (!kq_on && !pcs_on) return;
    int list = 0;
    if (kq_on) {
        const long v = std::strtol(kq, nullptr, 0);
        // Lists 2 to 5 are chosen by number; anything else that is on means list 1, so "3" gives 3
        // while "9" and "yes" give 1.
        list = (v >= 2 && v <= 5) ? static_cast<int>(v) : 1;
    }
    const int n = pc_probe_setup(48, list, pcs_on ? pcs : nullptr);
    if (n > 0) {
        std::printf("corvantis: pc_probe armed (%d pcs)\n", n);
        std::fflush(stdout);
    }
}

bool open_listener()
{
    int error = 0;
    bool bind_failed = false;
    const platform::Socket s = platform::tcp_listen_loopback(s_port, kBacklog, &error, &bind_failed);
    if (s == platform::kNoSocket) {
        s_listen_err = error;
        if (bind_failed)
            std::printf("corvantis: debug server bind(%d) FAILED\n", s_port);
        else
            std::printf("corvantis: debug server socket() FAILED\n");
        std::fflush(stdout);
        return false;
    }
    s_listen = s;
    std::printf("corvantis: debug server LISTENING on 127.0.0.1:%d\n", s_port);
    std::fflush(stdout);
    return true;
}

// Quitting a server kept alive after a fatal end does not turn the run into a success.
int quit_status() { return g_psx_fatal_reason.load() != nullptr ? 1 : 0; }

// Once the I/O thread has sent the quit reply (when it was handed over): the program's
// orderly teardown, as for a closed window, then the end of the process.
[[noreturn]] void finish_quit(bool handed, uint64_t tag)
{
    // The reply is sent by the other thread, so exiting at once could cut it off. The wait also
    // ends on shutdown or after 17000 ms, so a client that stops reading cannot hold the process.
    if (handed) {
        std::unique_lock<std::mutex> lock(s_io_mutex);
        s_io_resp_cv.wait_for(lock, std::chrono::milliseconds(kQuitSendWaitMs),
                              [tag] { return s_io_sent_tag >= tag || !s_io_running.load(); });
    }
    // The teardown comes first, while the server still stands; the shutdown then joins the I/O
    // thread before exit starts destroying static objects that thread uses.
    if (s_quit_teardown) s_quit_teardown();
    debug_server_shutdown();
    std::exit(quit_status());
}

} // namespace

// ---- life cycle ----

// The core polls the server, reports watched reads and serves it after a fatal halt.
static int32_t post_mortem_port()
{
    int32_t listening = 0;
    int32_t port = 0;
    debug_server_get_status(&listening, &port, nullptr);
    return listening ? port : 0;
}

static void register_server_hooks()
{
    DiagnosticsHooks hooks{};
    hooks.debug_poll = debug_server_poll;
    hooks.ram_read_watch = debug_server_trace_ram_read_watch;
    hooks.post_mortem_port = post_mortem_port;
    hooks.input_override = debug_server_get_input_override;
    hooks.axis_override = debug_server_get_axis_override;
    hooks.turbo_enabled = debug_server_turbo_enabled;
    diagnostics_register_hooks(hooks);
    crash_register_fatal_records();
}

void debug_server_init(int port)
{
    // Runs before the early returns, so the core has its hooks even when the server is already up
    // or the port cannot be opened.
    register_server_hooks();
    if (port > 0) s_port = port;
    if (s_started.load() || s_listen.load() != platform::kNoSocket) return;
    read_record_frame_env();
    read_read_watch_env();
    read_pc_probe_env();
    // Nothing costly happens before this point: without a listener there is no sampler thread and
    // no ring memory.
    if (!open_listener()) return;
    debug_phase_sampler_start();
    s_resp.reserve(kReplyStart);
    debug_rings_init();
    fntrace_arm_from_env("PSX_FNTRACE_ARM");
    fn_trace_init_from_env();
    for (Watchpoint& w : s_watchpoints) w = Watchpoint{};
    for (int i = 0; i < SNAPSHOT_SLOTS; ++i) {
        s_snapshot_addrs[i] = 0;
        s_snapshot_active[i] = 0;
    }
    s_history_count = 0;
    // Published last: from here the poll takes requests.
    s_started.store(true);
    s_io_running = 1;
    try {
        s_io_thread = new std::thread(io_thread_main);
    } catch (...) {
        s_io_running = 0;
    }
}

int debug_server_start(int port)
{
    if (port < 1 || port > 65535) {
        std::fprintf(stderr, "corvantis: debug port %d refused (expected 1..65535); debug server not started\n", port);
        return 0;
    }
    debug_server_init(port);
    return s_listen.load() != platform::kNoSocket ? 1 : 0;
}

// The command line wins outright. A refused command-line port does not fall back to the runtime
// setting, and with neither given the server stays off.
int debug_server_start_configured(bool cli_given, int cli_port, bool runtime_given, int runtime_port)
{
    if (cli_given) return debug_server_start(cli_port);
    if (runtime_given) return debug_server_start(runtime_port);
    return 0;
}

// Gives -1 unless the whole text is a decimal number that fits an int, so "4370x" fails. The port
// range is left to debug_server_start: 70000 passes here and is refused there.
int debug_port_from_text(const char* text)
{
    if (!text || !*text) return -1;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return -1;
    return static_cast<int>(v);
}

void debug_server_poll()
{
    // Sent before any test, so polling feeds the watchdog even if the server was not started.
    starvation_watchdog_heartbeat();
    if (!s_started.load() || s_in_command) return;
    static char line[kRequestBytes];
    uint64_t tag = 0;
    {
        // The line is copied and the lock released before the command runs, so the I/O thread can
        // time out or post another request meanwhile.
        std::lock_guard<std::mutex> lock(s_io_mutex);
        if (s_io_state != IO_PENDING) return;
        std::memcpy(line, s_io_req, kRequestBytes);
        tag = s_io_tag;
    }
    serve_line(line);
    bool handed = false;
    {
        std::lock_guard<std::mutex> lock(s_io_mutex);
        // A newer request replaced this one while it ran: its reply is stale.
        if (s_io_state == IO_PENDING && s_io_tag == tag) {
            if (tag == s_io_abandoned_tag) {
                s_io_state = IO_IDLE;
            } else {
                // The swap hands over the reply without copying it and gives s_resp the old buffer
                // to reuse.
                s_io_reply.swap(s_resp);
                s_io_state = IO_READY;
                handed = true;
                s_io_resp_cv.notify_all();
            }
        }
    }
    if (s_quit_pending) {
        s_quit_pending = false;
        finish_quit(handed, tag);
    }
}

void debug_server_request_quit()
{
    s_quit_pending = true;
}

void debug_server_set_quit_teardown(void (*teardown)())
{
    s_quit_teardown = teardown;
}

void debug_server_shutdown()
{
    // Cleared before the wake-up below, so that waiters testing it leave their loops.
    s_io_running = 0;
    // The exchange makes a repeated call harmless to the listener: the second one finds kNoSocket.
    const platform::Socket listener = s_listen.exchange(platform::kNoSocket);
    if (s_io_thread && s_io_thread->joinable()) {
        {
            std::lock_guard<std::mutex> lock(s_io_mutex);
            s_io_resp_cv.notify_all();
        }
        // A thread cannot join itself, so if the shutdown comes from the I/O thread that thread is
        // detached. Otherwise the listener is closed after the thread has ended and no longer
        // waits on it.
        if (s_io_thread->get_id() != std::this_thread::get_id())
            s_io_thread->join();
        else
            s_io_thread->detach();
    }
    platform::tcp_close(listener);
}

void debug_server_get_status(int32_t* listening, int32_t* port, int32_t* last_error)
{
    if (listening) *listening = s_listen.load() != platform::kNoSocket ? 1 : 0;
    if (port) *port = s_port;
    if (last_error) *last_error = s_listen_err.load();
}

int debug_server_is_connected()
{
    return 0;
}

uint64_t debug_server_get_tcp_stall_ms()
{
    return s_tcp_send_stall_ms.load();
}

uint32_t debug_server_get_tcp_drops()
{
    return s_tcp_drops.load();
}

// ---- writers ----

void debug_server_send_line(const char* text)
{
    if (!s_in_command || !text) return;
    const size_t len = std::strlen(text);
    // An overflow sets a flag and keeps what is there; serve_line turns it into the error reply
    // once the handler ends. The 2 covers the newline and one spare byte.
    if (s_resp.size() + len + 2 > s_reply_limit) {
        s_resp_overflow = true;
        return;
    }
    try {
        s_resp.append(text, len);
        s_resp.push_back('\n');
    } catch (...) {
        s_resp_overflow = true;
    }
}

void debug_server_send_fmt(const char* format, ...)
{
    if (!s_in_command) return;
    // Kept between calls to avoid a 64 KiB allocation for each line.
    static std::vector<char> local(kFmtLocal);
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass, for text longer than the local buffer,
    // needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(local.data(), local.size(), format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < local.size()) {
        debug_server_send_line(local.data());
    } else if (n >= 0) {
        std::vector<char> heap;
        try {
            heap.resize(static_cast<size_t>(n) + 1);
        } catch (...) {
            s_resp_overflow = true;
        }
        if (!heap.empty() && std::vsnprintf(heap.data(), heap.size(), format, again) == n)
            debug_server_send_line(heap.data());
    }
    va_end(again);
}

void debug_reply_error(int id, const char* text)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", false).str("error", text, REPLY_TEXT_LIMIT).end_object();
    });
}

void debug_send_list_end(bool blank_line)
{
    debug_send_json([&](JsonWriter& w) {
        w.end_array().end_object();
        if (blank_line) w.text("\n");
    });
}

void reply_error_naming(int id, const char* text, const char* name)
{
    const std::string message = std::string(text) + (name ? name : "");
    debug_send_json([&](JsonWriter& w) {
        // The limit is raised by the length of the fixed text, so a long name cannot use up the
        // room for the message itself.
        w.begin_object().num("id", id).boolean("ok", false)
            .str("error", message.c_str(), std::strlen(text) + REPLY_TEXT_LIMIT).end_object();
    });
}

bool debug_reserve(std::string& out, size_t bytes)
{
    try {
        out.reserve(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// On false the "oom" error has already been sent, so the caller just returns.
bool debug_reserve_or_oom(int id, std::string& out, size_t bytes)
{
    if (debug_reserve(out, bytes)) return true;
    debug_reply_error(id, "oom");
    return false;
}

void debug_reply_ok(int id)
{
    debug_send_json([&](JsonWriter& w) { w.begin_object().num("id", id).boolean("ok", true).end_object(); });
}

// Four digits a word, highest first and without separators: 0x12 and 0xABCD give "0012abcd".
std::string hex_words16(const uint16_t* words, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(4 * n, '0');
    for (size_t i = 0; i < n; ++i)
        for (int d = 0; d < 4; ++d) text[4 * i + d] = kDigits[(words[i] >> (12 - 4 * d)) & 0xF];
    return text;
}

// Refuses empty names, both slashes, control characters and ".." anywhere, so "a..b" is refused
// too.
bool debug_bare_file_name(const char* name)
{
    if (!name || !*name) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || static_cast<unsigned char>(*p) < 0x20) return false;
    return std::strstr(name, "..") == nullptr;
}

// A missing key takes the fallback, which passes through the same name test. Names longer than 255
// bytes are cut before the test.
bool debug_request_file_name(int id, const char* line, const char* key, const char* fallback, char (&out)[256])
{
    if (!json_get_str(line, key, out, sizeof(out))) {
        std::strncpy(out, fallback, sizeof(out) - 1);
        out[sizeof(out) - 1] = '\0';
    }
    if (debug_bare_file_name(out)) return true;
    reply_error_naming(id, "not a bare file name in the working folder: ", out);
    return false;
}

// ---- tests ----

void debug_server_set_limits_for_tests(size_t reply_limit, uint32_t wait_ms)
{
    // Passing 0 restores the normal limit.
    s_reply_limit = reply_limit ? reply_limit : kReplyLimit;
    s_reply_wait_ms = wait_ms ? wait_ms : kReplyWaitMs;
}

// Runs on the caller's thread without sockets or hand-off. The returned pointer goes stale with
// the next reply built.
const char* debug_server_run_line_for_tests(const char* line)
{
    serve_line(line);
    return s_resp.c_str();
}

const char* debug_server_fmt_for_tests(size_t chars)
{
    const std::string text(chars, 'x');
    s_resp.clear();
    s_resp_overflow = false;
    s_in_command = 1;
    debug_send_json([&](JsonWriter& w) { w.raw(text.c_str()); });
    s_in_command = 0;
    return s_resp.c_str();
}
