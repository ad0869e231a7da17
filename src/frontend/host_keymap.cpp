/*
 * Keeps a table of up to four key bindings per host action and answers whether a key event or a
 * keyboard snapshot triggers an action. host_keymap_load fills the table from the [keymap] section
 * of a text file and then gives the built-in bindings to actions left without one. It has to run
 * before the queries, since the table starts with no bindings. The match functions compare key and
 * modifier groups, and the label function turns an action's first binding into display text.
 */
#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kActions = HOST_ACTION_COUNT;
constexpr int kMaxBindings = 4;
constexpr int kLineMax = 511;
constexpr size_t kValueMax = 255;
constexpr int kScancodeLimit = 512;

constexpr unsigned kModShift = KMOD_LSHIFT | KMOD_RSHIFT;  // 0x003
constexpr unsigned kModCtrl = KMOD_LCTRL | KMOD_RCTRL;     // 0x0C0
constexpr unsigned kModAlt = KMOD_LALT | KMOD_RALT;        // 0x300
// Each group holds the left and right key of one modifier, and mods_match treats the two as equal.
constexpr unsigned kModGroups[] = {kModShift, kModCtrl, kModAlt};

struct Binding {
    int keycode;
    int scancode;
    unsigned mods;
};

struct Action {
    Binding bindings[kMaxBindings];
    int count;
};

// The position in this list is used as the action number, so the order must follow the HOST_ACTION
// values.
constexpr const char* kActionNames[kActions] = {
    "Fullscreen", "Turbo", "VolumeUp", "VolumeDown", "DisplayPerf", "Rewind", "SaveStateMenu", "Scanlines",
};

struct DefaultBinding {
    unsigned action;
    Binding binding;
};
// Rows of one action are added in this order, and the first becomes its label, so fullscreen shows
// as "Alt+RETURN". Plain F and Ctrl+F can serve two actions because modifiers must match exactly.
constexpr DefaultBinding kDefaults[] = {
    {HOST_ACTION_FULLSCREEN, {SDLK_RETURN, SDL_SCANCODE_RETURN, kModAlt}},
    {HOST_ACTION_FULLSCREEN, {SDLK_f, SDL_SCANCODE_F, kModCtrl}},
    {HOST_ACTION_TURBO, {SDLK_TAB, SDL_SCANCODE_TAB, 0}},
    {HOST_ACTION_VOLUME_UP, {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0}},
    {HOST_ACTION_VOLUME_DOWN, {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0}},
    {HOST_ACTION_DISPLAY_PERF, {SDLK_f, SDL_SCANCODE_F, 0}},
    {HOST_ACTION_SAVE_STATE_MENU, {SDLK_F7, SDL_SCANCODE_F7, 0}},
    {HOST_ACTION_SCANLINES, {SDLK_F6, SDL_SCANCODE_F6, 0}},
};

struct Prefix {
    const char* text;
    unsigned mods;
};
constexpr Prefix kPrefixes[] = {{"shift+", kModShift}, {"ctrl+", kModCtrl}, {"alt+", kModAlt}};

// Words shown in place of one-character key names.
struct PunctWord {
    const char* chars;
    const char* word;
};
constexpr PunctWord kPunctWords[] = {
    {"\"'", "APOS"}, {"+", "PLUS"},  {",<", "COMMA"}, {"-_", "MINUS"}, {".>", "DOT"},  {"/?", "SLASH"},
    {":;", "SEMI"},  {"=", "EQUAL"}, {"[{", "LBRK"},  {"\\|", "BSLH"}, {"]}", "RBRK"}, {"`~", "GRAVE"},
};

Action s_actions[kActions];

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s, const char* set) {
    const size_t a = s.find_first_not_of(set);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(set) - a + 1);
}

int find_action(const std::string& key) {
    const std::string k = lower(key);
    for (unsigned i = 0; i < kActions; ++i)
        if (k == lower(kActionNames[i])) return static_cast<int>(i);
    return -1;
}

// Parses one binding such as "Ctrl+Shift+F5" and appends it. Empty pieces add nothing.
void add_piece(Action& action, std::string piece) {
    piece = trim(piece, " \t\r\n");
    if (piece.empty()) return;
    const std::string lp = lower(piece);
    if (lp == "(unbound)" || lp == "none") return;
    unsigned mods = 0;
    // Runs until a whole round strips nothing, so prefixes may come in any order. For
    // "Ctrl+Shift+F5" the first round removes "Ctrl+", the second "Shift+", and the third ends the
    // loop with mods 0x0C3 and the name "F5".
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const auto& pre : kPrefixes) {
            const size_t n = std::strlen(pre.text);
            if (lower(piece.substr(0, n)) == pre.text) {
                mods |= pre.mods;
                piece = piece.substr(n);
                stripped = true;
            }
        }
    }
    const std::string name = trim(piece, " \t\r\n");
    if (name.empty()) return;
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    // An unknown name costs only this piece; the other bindings in the list are still taken.
    if (key == SDLK_UNKNOWN) {
        std::fprintf(stderr, "host_keymap: unknown key '%s'\n", name.c_str());
        std::fflush(stderr);
        return;
    }
    // Bindings beyond the fourth are dropped silently.
    if (action.count >= kMaxBindings) return;
    action.bindings[action.count++] = {key, SDL_GetScancodeFromName(name.c_str()), mods};
}

void apply_value(Action& action, std::string value) {
    // The list is replaced, not extended, so the last line for an action wins.
    action.count = 0;
    value = value.substr(0, kValueMax);
    size_t start = 0;
    // With <= an empty value still makes one pass, whose empty piece is ignored. After the last
    // piece start is size + 1, which ends the loop.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        add_piece(action, value.substr(start, comma - start));
        start = comma + 1;
    }
}

void read_file(FILE* f) {
    char buf[kLineMax + 1];
    bool active = false;
    while (std::fgets(buf, sizeof buf, f)) {
        std::string line = buf;
        const size_t lead = line.find_first_not_of(" \t");
        if (lead == std::string::npos) continue;
        line = line.substr(lead);
        if (line[0] == '#' || line[0] == ';' || line[0] == '\r' || line[0] == '\n') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // Only lines below a [keymap] header count; any other header switches reading off
            // again.
            active = close != std::string::npos && lower(line.substr(1, close - 1)) == "keymap";
            continue;
        }
        // Splits at the first equals sign, so "VolumeUp = =" binds the equals key itself.
        const size_t eq = line.find('=');
        if (!active || eq == std::string::npos) continue;
        const int a = find_action(trim(line.substr(0, eq), " \t\r\n"));
        if (a >= 0) apply_value(s_actions[a], trim(line.substr(eq + 1), " \t\r\n"));
    }
}

// Each group must be held in both or in neither, so a plain F binding does not fire with Ctrl
// down. Left Ctrl alone (0x040) satisfies a Ctrl binding (0x0C0). Modifiers outside the groups,
// such as Num Lock, are ignored.
bool mods_match(unsigned binding, unsigned event) {
    for (unsigned g : kModGroups)
        if (((event & g) != 0) != ((binding & g) != 0)) return false;
    return true;
}

const Action* action_at(unsigned action) {
    if (action >= kActions || s_actions[action].count == 0) return nullptr;
    return &s_actions[action];
}

const char* punct_word(char c) {
    for (const auto& p : kPunctWords)
        if (std::strchr(p.chars, c)) return p.word;
    return nullptr;
}

// Keeps the text within the range from space to "Z": lower case is raised, and other characters,
// including each byte of a non-ASCII name, become "?".
char label_char(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c == ' ' || (c > ' ' && c <= 'Z')) return c;
    return '?';
}

}  // namespace

void host_keymap_load(const char* path) {
    for (auto& a : s_actions) a.count = 0;
    if (path && *path) {
        // A file that cannot be opened is no error; every action then gets its defaults.
        if (FILE* f = std::fopen(path, "rb")) {
            read_file(f);
            std::fclose(f);
        }
    }
    // Taken before defaults are added. Testing the live count instead would let the first
    // fullscreen default block the second.
    bool had[kActions];
    for (unsigned i = 0; i < kActions; ++i) had[i] = s_actions[i].count > 0;
    for (const auto& d : kDefaults) {
        Action& a = s_actions[d.action];
        if (!had[d.action] && a.count < kMaxBindings) a.bindings[a.count++] = d.binding;
    }
}

int host_keymap_match_event(unsigned action, int keycode, int scancode, unsigned modifiers) {
    const Action* a = action_at(action);
    if (!a) return 0;
    for (int i = 0; i < a->count; ++i) {
        const Binding& b = a->bindings[i];
        // With a scancode either code may match, so a binding holds by key meaning or by position.
        // A scancode of 0 means none is known, as host_keymap_match passes it, and then only the
        // keycode counts.
        const bool key = scancode > 0 ? (keycode == b.keycode || scancode == b.scancode) : keycode == b.keycode;
        if (key && mods_match(b.mods, modifiers)) return 1;
    }
    return 0;
}

int host_keymap_match(unsigned action, int keycode, unsigned modifiers) {
    return host_keymap_match_event(action, keycode, 0, modifiers);
}

int host_keymap_down(unsigned action, const uint8_t* keyboard_state, unsigned modifiers) {
    const Action* a = action_at(action);
    if (!a || !keyboard_state) return 0;
    for (int i = 0; i < a->count; ++i) {
        const Binding& b = a->bindings[i];
        // The range is checked before the scancode is used as an index. Bindings without a
        // scancode can therefore match events but never a snapshot.
        if (b.scancode >= 1 && b.scancode < kScancodeLimit && keyboard_state[b.scancode] &&
            mods_match(b.mods, modifiers))
            return 1;
    }
    return 0;
}

const char* host_keymap_label(unsigned action, char* buffer, size_t size) {
    if (!buffer || size == 0) return "";
    buffer[0] = '\0';
    if (action >= kActions) return buffer;
    std::string text;
    if (s_actions[action].count == 0) {
        if (action == HOST_ACTION_SAVE_STATE_MENU) text = "F7";
    } else {
        const Binding& b = s_actions[action].bindings[0];
        if (b.mods & kModCtrl) text += "Ctrl+";
        if (b.mods & kModAlt) text += "Alt+";
        if (b.mods & kModShift) text += "Shift+";
        const char* name = SDL_GetKeyName(b.keycode);
        std::string key = (name && *name) ? name : "?";
        // Only one-character names are replaced: "=" becomes "EQUAL", while longer names keep
        // their characters and go through label_char.
        if (key.size() == 1)
            if (const char* w = punct_word(key[0])) key = w;
        for (char c : key) text += label_char(c);
    }
    // A label too long for the buffer is cut and still terminated.
    std::snprintf(buffer, size, "%s", text.c_str());
    return buffer;
}
