// The default compile command and the splitting of a command into its argument vector.
#include "overlays/compile.h"

#include "core/core.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Applies to compile_command_token only; compile_command_argv passes no limit, so its long
// arguments arrive whole.
constexpr size_t TOKEN_MAX = 259;

std::string join(const std::string& dir, const char* name) { return dir + "/" + name; }

bool has_quote(const std::string& s) { return s.find('"') != std::string::npos; }

// Reads one token; cap limits the characters kept (the rest is still skipped).
const char* read_token(const char* p, std::string* token, size_t cap)
{
    token->clear();
    // A quote has meaning only at the start of a token, and there is no escape for it. Inside an
    // unquoted run it is an ordinary character: a"b c gives a"b and c.
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') {
            if (token->size() < cap) token->push_back(*p);
            ++p;
        }
        // Steps over the closing quote, but stays on the terminating null if the quote was never
        // closed, so callers can go on reading from the result.
        return *p == '"' ? p + 1 : p;
    }
    while (*p && *p != ' ') {
        if (token->size() < cap) token->push_back(*p);
        ++p;
    }
    return p;
}

}  // namespace

std::string overlay_toolchain_dir(const std::string& exe_dir) { return join(exe_dir, "overlay_toolchain"); }

std::string overlay_toolchain_interpreter(const std::string& toolchain)
{
    return join(join(toolchain, "python"), "python");
}

// Every tier other than gcc takes the tcc branch. A configured command is returned as it stands,
// without looking for the interpreter.
std::string overlay_choose_compile_command(int tier, const char* configured_gcc, const char* configured_tcc,
                                           const DefaultCompileInputs& in)
{
    const bool gcc = tier == OVERLAY_BACKEND_GCC;
    const char* configured = gcc ? configured_gcc : configured_tcc;
    if (configured && *configured) return configured;
    struct stat st {};
    const bool interpreter = stat(in.interpreter.c_str(), &st) == 0;
    const char* t = in.toolchain.c_str();
    if (!interpreter) {
        // The gcc tier returns without a command and without a message here.
        if (!gcc) printf("corvantis: tcc tier active but no bundled toolchain at %s (overlay gaps -> interpreter)\n", t);
        fflush(stdout);
        return {};
    }
    if (gcc) printf("corvantis: gcc tier using bundled toolchain (%s) with gcc from PATH\n", t);
    else printf("corvantis: tcc tier using bundled toolchain (%s)\n", t);
    fflush(stdout);
    return build_default_compile_command(in, gcc ? "gcc" : "tcc");
}

std::string quote_arg(const std::string& text) { return "\"" + text + "\""; }

std::string build_default_compile_command(const DefaultCompileInputs& in, const char* compiler)
{
    const std::string& t = in.toolchain;
    // The fallback is a relative name, so it is looked up from the job's working folder.
    const std::string game = in.game_toml ? in.game_toml : "game.toml";
    // The order matters, as the command below picks its paths by index.
    const std::string paths[] = {in.interpreter, join(t, "compile_overlays.py"), in.captures, game,
                                 join(t, "corvantis-game"), join(t, "include"), join(in.exe_dir, "cache"),
                                 join(join(t, "tcc"), "tcc")};
    // The token reader would end an argument at an inner quote: "a"b" would split into a and b".
    // All paths are checked, including the tcc one that a gcc command leaves out.
    for (const std::string& p : paths) {
        if (has_quote(p)) {
            fprintf(stdout, "corvantis: ERROR: overlay compile path holds a double quote, no default command: %s\n",
                    p.c_str());
            fflush(stdout);
            return {};
        }
    }
    std::string cmd = quote_arg(paths[0]) + " " + quote_arg(paths[1]);
    cmd += " --captures " + quote_arg(paths[2]);
    cmd += " --game-toml " + quote_arg(paths[3]);
    cmd += " --recompiler " + quote_arg(paths[4]);
    cmd += " --runtime-include " + quote_arg(paths[5]);
    cmd += " --out-dir " + quote_arg(paths[6]);
    if (g_psx_cps_mode) cmd += " --cps";
    cmd += std::string(" --compiler ") + (compiler ? compiler : "");
    if (compiler && strcmp(compiler, "tcc") == 0) cmd += " --tcc " + quote_arg(paths[7]);
    return cmd;
}

const char* compile_command_token(const char* text, std::string* token)
{
    return read_token(text, token, TOKEN_MAX);
}

// A null command gives an empty vector. As an example, "my dir/python" x --cps gives three
// arguments, the first without its quotes.
std::vector<std::string> compile_command_argv(const char* cmd)
{
    std::vector<std::string> argv;
    const char* p = cmd ? cmd : "";
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        std::string token;
        // Noted before p moves on, since the token text no longer shows whether it was quoted.
        bool quoted = *p == '"';
        p = read_token(p, &token, std::string::npos);
        // A quoted empty argument ("") is an argument; an unquoted one cannot occur.
        if (quoted || !token.empty()) argv.push_back(std::move(token));
    }
    return argv;
}
