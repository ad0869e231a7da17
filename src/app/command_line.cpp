/*
 * Turns the argument vector into launch options and netplay settings. parse_command_line walks the
 * arguments, and apply_option looks each one up in a table that pairs a name with a value kind and
 * a setter. The lookup returns the index of the last argument it used, which lets the walk jump
 * over values. Paths that arrive split at their spaces are put together again by testing
 * candidates against the file system. PSX_HEADLESS is read after the walk.
 */
#include "app/app.h"
#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace corv_app {

namespace {

// Decides how many arguments an option takes: None takes no value, Word and Number take the next
// argument, JoinedPath may take several. Number text is converted in the setter, not in the
// lookup.
enum class ValueKind { None, JoinedPath, Word, Number };

// Holds references, so the setters write straight into the caller's structures. The setters are
// plain function pointers and can capture nothing, hence this parameter.
struct ParseState {
    LaunchOptions& options;
    PsxNetConfig& netplay;
};

using Apply = void (*)(ParseState&, const char* value);

struct OptionRule {
    const char* name;
    ValueKind kind;
    Apply apply;
};

// strncpy adds no terminator when the value fills the space, so the last byte is written by hand.
// A 70-character address is cut to 63.
void copy_address(char (&field)[64], const char* value)
{
    std::strncpy(field, value, sizeof(field) - 1);
    field[sizeof(field) - 1] = '\0';
}

// Matching is case-sensitive, and an unknown word keeps the renderer chosen so far.
int renderer_from_word(const char* word, int current)
{
    if (std::strcmp(word, "software") == 0) return 0;
    if (std::strcmp(word, "opengl") == 0) return 1;
    if (std::strcmp(word, "vulkan") == 0) return 2;
    return current;
}

// Tested in this order for every argument.
const OptionRule kOptions[] = {
    {"--bios", ValueKind::JoinedPath,
     [](ParseState& s, const char* v) { s.options.bios_argument = v; s.options.bios_chosen = true; }},
    {"--game", ValueKind::JoinedPath, [](ParseState& s, const char* v) { s.options.game_path = v; }},
    {"--disc", ValueKind::JoinedPath, [](ParseState& s, const char* v) { s.options.disc_path = v; }},
    {"--debug-port", ValueKind::Number,
     [](ParseState& s, const char* v) {
         s.options.debug_port = debug_port_from_text(v);
         s.options.debug_port_given = true;
     }},
    {"--memcard-dir", ValueKind::JoinedPath,
     [](ParseState& s, const char* v) { s.options.memcard_dir = v; }},
    {"--renderer", ValueKind::Word,
     [](ParseState& s, const char* v) { s.options.renderer = renderer_from_word(v, s.options.renderer); }},
    {"--window-title", ValueKind::Word, [](ParseState& s, const char* v) { s.options.window_title = v; }},
    {"--launcher", ValueKind::None, [](ParseState&, const char*) {}},
    {"--no-launcher", ValueKind::None, [](ParseState&, const char*) {}},
    {"--headless", ValueKind::None, [](ParseState&, const char*) { g_headless = 1; }},
    {"--netplay", ValueKind::None, [](ParseState& s, const char*) { s.netplay.enabled = 1; }},
    {"--net-slot", ValueKind::Number,
     [](ParseState& s, const char* v) { s.netplay.slot = std::atoi(v); s.netplay.enabled = 1; }},
    {"--net-input-player", ValueKind::Number,
     [](ParseState& s, const char* v) { s.netplay.input_player = std::atoi(v); s.netplay.enabled = 1; }},
    {"--net-bind", ValueKind::Word,
     [](ParseState& s, const char* v) { copy_address(s.netplay.bind, v); s.netplay.enabled = 1; }},
    {"--net-peer", ValueKind::Word,
     [](ParseState& s, const char* v) { copy_address(s.netplay.peer, v); s.netplay.enabled = 1; }},
    {"--net-delay", ValueKind::Number,
     [](ParseState& s, const char* v) { s.netplay.delay = std::atoi(v); s.netplay.enabled = 1; }},
    {"--net-session-id", ValueKind::Number,
     [](ParseState& s, const char* v) {
         s.netplay.session_id = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
         s.netplay.enabled = 1;
     }},
};

// Returns the index of the last argument consumed, or -1 when argv[i] is no option.
int apply_option(int argc, char** argv, int i, ParseState& state, std::vector<std::string>& owned)
{
    const bool has_value = i + 1 < argc;
    for (const OptionRule& rule : kOptions) {
        if (std::strcmp(argv[i], rule.name) != 0) continue;
        if (rule.kind == ValueKind::None) {
            rule.apply(state, nullptr);
            return i;
        }
        // An option that lacks its value matches no later rule either, so the result is -1 and the
        // caller reports it as unknown.
        if (!has_value) continue;
        if (rule.kind == ValueKind::JoinedPath) {
            int last = i + 1;
            owned.push_back(join_path_argument(argc, argv, i, last));
            rule.apply(state, owned.back().c_str());
            return last;
        }
        rule.apply(state, argv[i + 1]);
        return i + 1;
    }
    return -1;
}

// Unset, empty or starting with 0 means off; other text, even "false", means on.
bool headless_switch_set()
{
    const char* value = std::getenv("PSX_HEADLESS");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

}  // namespace

// Needs index + 1 < argc, which apply_option checks first. Keeps the longest run of words that
// exists: for "--game My Game.cue --headless" it tries "My", then "My Game.cue", and stops before
// the next "--" word.
std::string join_path_argument(int argc, char** argv, int index, int& last)
{
    std::string text;
    std::string best;
    bool found = false;
    for (int j = index + 1; j < argc; ++j) {
        if (!text.empty()) text += ' ';
        text += argv[j];
        if (path_exists(text)) {
            best = text;
            last = j;
            found = true;
        }
        if (j + 1 >= argc || std::strncmp(argv[j + 1], "--", 2) == 0) break;
    }
    // With no existing candidate, one word is taken and the rest return to the main walk.
    if (!found) {
        last = index + 1;
        return argv[index + 1];
    }
    return best;
}

void parse_command_line(int argc, char** argv, LaunchOptions& options, PsxNetConfig& netplay,
                        std::vector<std::string>& owned)
{
    ParseState state{options, netplay};
    for (int i = 1; i < argc; ++i) {
        const int last = apply_option(argc, argv, i, state, owned);
        if (last >= 0) {
            i = last;
            continue;
        }
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "corvantis: ignoring unknown option: %s\n", argv[i]);
            continue;
        }
        // A bare argument names the BIOS unless one is already chosen; a later --bios still
        // replaces it.
        if (!options.bios_chosen) {
            options.bios_argument = argv[i];
            options.bios_chosen = true;
            continue;
        }
        std::fprintf(stderr, "corvantis: ignoring unexpected positional argument after BIOS selection: %s\n",
                     argv[i]);
    }
    if (headless_switch_set()) g_headless = 1;
}

}  // namespace corv_app
