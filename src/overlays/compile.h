// Native overlay compile job: tier, code provider, default command, runner, output protocol
// and diagnostics.
#pragma once

#include "overlays/overlays.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- compile_tier.cpp ----

// Tier codes; a resolution only ever gives OVERLAY_BACKEND_GCC or OVERLAY_BACKEND_TCC.
enum OverlayBackend : int {
    OVERLAY_BACKEND_AUTO = 0,
    OVERLAY_BACKEND_GCC = 1,
    OVERLAY_BACKEND_TCC = 3,
    OVERLAY_BACKEND_AUTO_NO_GCC = 4,
};

// Resolves the tier from the wanted name (may be null), PSX_OVERLAY_BACKEND and the tool-chain
// flag; records and returns it (1 or 3).
int overlay_backend_resolve(const char* want, int gcc_toolchain);
// "gcc", "tcc", "auto-no-gcc", else "auto".
const char* overlay_backend_name(int code);
// The tier of the last resolution, 0 before any.
int overlay_backend_active();
// 1 when gcc, cc or clang is an executable file in a PATH folder; probed once per process.
int autocompile_toolchain_available();
// Resolves the tier again and makes the gcc provider active.
void code_provider_init(const char* want, int gcc_toolchain);

// ---- compile_command.cpp ----

// What the default command is built from, relative to the program's folder.
struct DefaultCompileInputs {
    std::string interpreter;   // P: overlay_toolchain/python/python
    std::string toolchain;     // T: overlay_toolchain
    std::string captures;      // S: the capture store
    const char* game_toml;     // G: the --game path, null when none was given
    std::string exe_dir;       // E: the program's folder
};

// The tool-chain folder beside the program and the interpreter inside it.
std::string overlay_toolchain_dir(const std::string& exe_dir);
std::string overlay_toolchain_interpreter(const std::string& toolchain);
// The default command for compiler "gcc" or "tcc"; empty when a path holds a double quote
// (it could not be one argument).
std::string build_default_compile_command(const DefaultCompileInputs& in, const char* compiler);
// The command for the resolved tier: the configured one when not empty, else the default one
// when the interpreter exists, else none (empty). Prints which, as the set-up reports it.
std::string overlay_choose_compile_command(int tier, const char* configured_gcc, const char* configured_tcc,
                                           const DefaultCompileInputs& in);
// The text with a double quote before and after.
std::string quote_arg(const std::string& text);
// Reads one token at text: a double-quoted run up to the next quote (or the end), else the run
// up to the next space; at most 259 characters. Returns where reading stopped.
const char* compile_command_token(const char* text, std::string* token);
// Splits a command into its argument vector with the token rules above.
std::vector<std::string> compile_command_argv(const char* cmd);

// ---- compile_job.cpp ----

void autocompile_set_cache_paths(const char* cache_dir, const char* captures);
void autocompile_configure(const char* cmd, const char* cwd);
int autocompile_configured();
int autocompile_busy();
// Starts one run; 1 when started.
int autocompile_request();
// Commits at most one published library, then collects a finished run.
void autocompile_poll_main();
// Kills the running job's process group and joins its threads.
void autocompile_shutdown();
// A run longer than this is killed and counted as failed (default 30 minutes).
void autocompile_set_run_limit_ms(uint64_t ms);
// How long the output is still read after the job's own process ended (default 3 seconds).
void autocompile_set_exit_grace_ms(uint64_t ms);

// ---- compile_diagnostics.cpp ----

void autocompile_set_degraded(const char* format, ...) __attribute__((format(printf, 1, 2)));
void autocompile_report_interpreter();
void autocompile_check_path_args();
void autocompile_report_broken_once();
// The status object; returns what the bounded print returns.
int autocompile_status_json(char* buf, int size);

// ---- compile_output.cpp ----

// 1 and the three numbers when line is a valid result line.
int shard_result_values(const char* line, uint32_t* ok, uint32_t* failed, uint32_t* skipped);
// Drops everything queued; 0 when a preparation or commit is in progress.
int publish_discard_all();
