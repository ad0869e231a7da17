// Compile job diagnostics: start-up checks of the command, the degraded reason, the broken-job
// warning and the status object.
#include "overlays/compile_job.h"

#include "platform/json_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace autocompile {
namespace {

// count_failure raises the streak before it asks for the report, so the third failure in a row is
// the one that triggers it.
constexpr uint32_t BROKEN_AFTER = 3;
constexpr int REASON_ESCAPE_CAP = 720;
constexpr int TAIL_ESCAPE_CAP = 2048;
constexpr int STATUS_TAIL = 900;
constexpr int BROKEN_TAIL = OUT_CAP - 1;
constexpr const char* PATH_OPTIONS[] = {"--recompiler", "--runtime-include"};

const char* state_name(int state)
{
    return state == STATE_RUNNING ? "running" : state == STATE_DONE ? "done" : "idle";
}

bool executable_file(const std::string& path)
{
    // stat follows symbolic links, so a link to a program passes. The regular-file test is needed
    // because folders usually carry the execute bit too.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program as the child start will find it: a name with a slash as it stands, else the
// first executable file of that name in a PATH folder (an empty entry is the current folder).
std::string search_executable(const std::string& name)
{
    if (name.find('/') != std::string::npos) {
        // A relative program is started from the job's working folder.
        std::string path = name[0] == '/' || !s_job.cwd[0] ? name : std::string(s_job.cwd) + "/" + name;
        // An empty string means "not found" to the caller. A name with a slash is never looked up
        // on PATH.
        return executable_file(path) ? path : std::string();
    }
    const char* path = getenv("PATH");
    // An unset PATH behaves like an empty one: the loop runs once and tries only the current
    // folder.
    std::string rest = path ? path : "";
    for (;;) {
        size_t sep = rest.find(':');
        // Without a colon, sep is npos and substr takes the whole rest. PATH "/usr/bin::/opt"
        // gives "/usr/bin", then "" (tried as "."), then "/opt".
        std::string dir = rest.substr(0, sep);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (executable_file(candidate)) return candidate;
        // This test comes after the candidate was tried, so the last folder is searched before
        // giving up.
        if (sep == std::string::npos) return {};
        rest.erase(0, sep + 1);
    }
}

// The last min(length, max) bytes of the output tail, under the lock.
std::string tail_copy(int max)
{
    // The mutex is not recursive, so a caller must not already hold the job lock.
    std::lock_guard<std::mutex> hold(s_job.lock);
    int n = std::min(s_job.out_len, max);
    // With 8192 bytes stored and max 900, the copy starts at offset 7292.
    return std::string(s_job.out + (s_job.out_len - n), size_t(n));
}

// Looks at the first place where the option's text occurs in the raw command line and accepts both
// "--recompiler path" and "--recompiler=path". A problem is only reported; the command stays
// configured and can still be requested.
void check_path_option(const char* option)
{
    const char* at = strstr(s_job.cmd, option);
    if (!at) return;
    at += strlen(option);
    while (*at == ' ' || *at == '=') ++at;
    std::string token;
    compile_command_token(at, &token);
    if (token.empty()) return;
    // The child is started in the job's working folder, so a relative value must be checked from
    // there: with cwd "/game", "tools/x" becomes "/game/tools/x".
    std::string path = token[0] == '/' || !s_job.cwd[0] ? token : std::string(s_job.cwd) + "/" + token;
    struct stat st {};
    // Existence is enough here; a folder passes as well as a file.
    if (stat(path.c_str(), &st) == 0) return;
    autocompile_set_degraded("overlay autocompile cannot start: %s \"%s\" does not exist (resolved to \"%s\"). "
                             "Every compile will fail and overlay execution will stay in the interpreter. Fix the "
                             "path in [runtime] overlay_autocompile_cmd, or build the recompiler where it points.",
                             option, token.c_str(), path.c_str());
    // Printed even when an earlier reason was kept, so if both options point nowhere the console
    // shows two warnings while the status shows the first.
    fprintf(stdout,
            "corvantis: WARNING: overlay autocompile %s \"%s\" does not exist (resolved to \"%s\").\n"
            "  Every overlay compile will fail and execution will stay in the interpreter.\n"
            "  Query the debug server's autocompile_status (\"degraded_reason\") to see this without a console.\n",
            option, token.c_str(), path.c_str());
    fflush(stdout);
}

}  // namespace
}  // namespace autocompile

using namespace autocompile;

void autocompile_set_degraded(const char* format, ...)
{
    // The first reason stays, so a start-up finding is not replaced by the run failures that
    // follow from it.
    if (s_job.degraded[0]) return;
    va_list ap;
    va_start(ap, format);
    // A longer message is cut to DEGRADED_CAP - 1 = 599 characters and still terminated.
    vsnprintf(s_job.degraded, sizeof s_job.degraded, format, ap);
    va_end(ap);
}

// Null means no reason has been recorded. The pointer refers to the shared buffer, so the caller
// must not free it.
const char* autocompile_degraded_reason() { return s_job.degraded[0] ? s_job.degraded : nullptr; }

// Takes the first token of the command as the program and resolves it ahead of any run, so a wrong
// set-up shows at configuration time. Like the path check, it only reports.
void autocompile_report_interpreter()
{
    std::string token;
    compile_command_token(s_job.cmd, &token);
    if (token.empty()) return;
    std::string resolved = search_executable(token);
    if (resolved.empty()) {
        autocompile_set_degraded("overlay autocompile interpreter \"%s\" does not resolve on PATH; every compile "
                                 "run will fail and overlay execution will stay in the interpreter.",
                                 token.c_str());
        fprintf(stdout,
                "corvantis: overlay autocompile interpreter '%s' does not resolve on PATH — every compile run will "
                "fail.\n",
                token.c_str());
        fflush(stdout);
        return;
    }
    fprintf(stdout, "corvantis: overlay autocompile interpreter: %s\n", resolved.c_str());
    fflush(stdout);
}

void autocompile_check_path_args()
{
    for (const char* option : PATH_OPTIONS) check_path_option(option);
}

// count_failure calls this after every failure without holding the lock, which tail_copy needs to
// take. Failures one and two return at once; the third reports.
void autocompile_report_broken_once()
{
    if (s_job.reported_broken || s_job.consecutive_fails < BROKEN_AFTER) return;
    // A clean run resets the failure streak but not this flag, so a later streak does not print
    // the warning again.
    s_job.reported_broken = 1;
    int exit_code = s_job.exit_code.load();
    autocompile_set_degraded("overlay autocompile failed %u consecutive runs (last exit %d); nothing is being "
                             "compiled to native code, so overlay execution stays in the interpreter. Check "
                             "[runtime] overlay_autocompile_cmd in game.toml: every path in it must resolve from "
                             "the process working directory.",
                             s_job.consecutive_fails, exit_code);
    // The tail is fetched only once the job has been configured; otherwise the placeholder below
    // is printed.
    std::string tail = s_job.lock_init ? tail_copy(BROKEN_TAIL) : std::string();
    const char* newline = "";
    if (tail.empty()) tail = "    (no output captured)\n";
    else if (tail.back() != '\n') newline = "\n";
    fprintf(stdout,
            "corvantis: WARNING: overlay autocompile has failed %u consecutive runs (last exit %d).\n"
            "  Nothing is being compiled to native code, so overlay execution stays in the interpreter and\n"
            "  frame times will be far worse than this build is capable of.\n"
            "  Check [runtime] overlay_autocompile_cmd in game.toml: every path in it must resolve from the\n"
            "  process working directory, and the recompiler and tools/compile_overlays.py it names must exist.\n"
            "  Last compiler output:\n%s%s",
            s_job.consecutive_fails, exit_code, tail.c_str(), newline);
    fflush(stdout);
}

// Builds the whole object first, then copies as much as fits. The return value is the full length
// without the terminator, so a result of size or more means the text in buf was cut.
int autocompile_status_json(char* buf, int size)
{
    std::string tail;
    uint32_t ready = 0, highwater = 0, preparing = 0, count = 0, fail = 0, retry = 0, giveup = 0;
    unsigned long long total = 0, longest = 0, last = 0;
    if (s_job.lock_init) {
        // tail_copy takes and releases the lock itself, so it has to run before the guard below;
        // called after it, this thread would block on its own mutex. Tail and counters therefore
        // come from two separate lock holds.
        tail = tail_copy(STATUS_TAIL);
        std::lock_guard<std::mutex> hold(s_job.lock);
        ready = s_job.ready_count;
        highwater = s_job.ready_highwater;
        preparing = s_job.preparing;
        count = s_job.prepare_count;
        fail = s_job.prepare_fail;
        retry = s_job.prepare_retry;
        giveup = s_job.prepare_giveup;
        total = s_job.prepare_total_us;
        longest = s_job.prepare_max_us;
        last = s_job.prepare_last_us;
    }
    uint64_t now = now_ms();
    // The comparison keeps the unsigned subtraction from wrapping: a retry time of 5000 at tick
    // 3200 gives 1800, and a time already passed gives 0.
    unsigned long long retry_ms = s_job.retry_not_before_ms > now ? s_job.retry_not_before_ms - now : 0;
    std::string text;
    JsonWriter(text).begin_object().num("degraded", s_job.degraded[0] ? 1 : 0)
        .str("degraded_reason", s_job.degraded, REASON_ESCAPE_CAP - 1).num("configured", s_job.cmd[0] ? 1 : 0)
        .str("state", state_name(s_job.state.load())).num("runs", s_job.runs).num("fails", s_job.fails)
        .num("rescans", s_job.rescans).num("last_exit", s_job.exit_code.load())
        .num("consecutive_fails", s_job.consecutive_fails).num("retry_ms", retry_ms).num("shard_ok", s_job.shard_ok)
        .num("shard_fail", s_job.shard_fail).num("shard_skipped", s_job.shard_skipped)
        .num("shard_fail_total", s_job.shard_fail_total).num("shard_result_seen", s_job.shard_result_seen)
        .num("publish_ready", ready).num("publish_ready_highwater", highwater).num("publish_preparing", preparing)
        .num("publish_prepare_count", count).num("publish_prepare_fail", fail).num("publish_prepare_retry", retry)
        .num("publish_prepare_giveup", giveup).num("publish_prepare_total_us", total)
        .num("publish_prepare_max_us", longest).num("publish_prepare_last_us", last)
        .str("output_tail", tail.c_str(), TAIL_ESCAPE_CAP - 1).num("last_signal", s_job.last_signal.load())
        .num("timed_out", s_job.timed_out.load()).end_object();
    // A negative size is turned into 0, for which snprintf writes nothing and still returns the
    // length needed.
    return snprintf(buf, size_t(std::max(size, 0)), "%s", text.c_str());
}
