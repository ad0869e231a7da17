/*
 * Turns keyboard and mouse state into pad words and stick bytes for five players, using two
 * binding tables that are loaded from and saved to an ini file. Each input has a primary and an
 * alternate code, and either one asserts it. Init fills the default rows, derives the file path,
 * then lets the file override the rows; the getters and setters work on the same tables in memory,
 * and nothing reaches disk until a save. The sampling functions read the tables afresh on each
 * call, so a rebind takes effect at the next sample.
 */
#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

#include <unistd.h>

namespace {

constexpr int kPlayers = 5;
constexpr int kInputs = PSX_KEYBIND_INPUTS;
constexpr int kLineMax = 255;
constexpr int kAliasMax = 31;
constexpr int kScancodeLimit = 512;  // codes 1..511 index the keyboard state
// Code 512 lies between the two ranges and is never held; mouse code c tests bit c - 513 of the
// button mask.
constexpr int kMouseFirst = 513;
constexpr int kMouseLast = 517;
constexpr const char* kFileName = "keybinds.ini";

// One bindable input: its ini key, its display label, the pad-word bit it clears and its default
// scancode. A bit of 0 marks a stick direction, which the pad word skips.
struct KeybindButton {
    const char* name;
    const char* label;
    uint16_t bit;
    int default_code;
};

// The 24 inputs in file order; the default keys are SDL scancodes.
constexpr KeybindButton s_buttons[kInputs] = {
    {"up", "Up", 0x0010, SDL_SCANCODE_UP},
    {"down", "Down", 0x0040, SDL_SCANCODE_DOWN},
    {"left", "Left", 0x0080, SDL_SCANCODE_LEFT},
    {"right", "Right", 0x0020, SDL_SCANCODE_RIGHT},
    {"cross", "Cross (X)", 0x4000, SDL_SCANCODE_X},
    {"circle", "Circle (O)", 0x2000, SDL_SCANCODE_S},
    {"square", "Square", 0x8000, SDL_SCANCODE_Z},
    {"triangle", "Triangle", 0x1000, SDL_SCANCODE_A},
    {"l1", "L1", 0x0400, SDL_SCANCODE_Q},
    {"r1", "R1", 0x0800, SDL_SCANCODE_W},
    {"l2", "L2", 0x0100, SDL_SCANCODE_E},
    {"r2", "R2", 0x0200, SDL_SCANCODE_R},
    {"l3", "L3 (stick)", 0x0002, SDL_SCANCODE_T},
    {"r3", "R3 (stick)", 0x0004, SDL_SCANCODE_Y},
    {"start", "Start", 0x0008, SDL_SCANCODE_RETURN},
    {"select", "Select", 0x0001, SDL_SCANCODE_RSHIFT},
    {"ls_up", "L-Stick Up", 0, SDL_SCANCODE_UP},
    {"ls_down", "L-Stick Down", 0, SDL_SCANCODE_DOWN},
    {"ls_left", "L-Stick Left", 0, SDL_SCANCODE_LEFT},
    {"ls_right", "L-Stick Right", 0, SDL_SCANCODE_RIGHT},
    {"rs_up", "R-Stick Up", 0, 0},
    {"rs_down", "R-Stick Down", 0, 0},
    {"rs_left", "R-Stick Left", 0, 0},
    {"rs_right", "R-Stick Right", 0, 0},
};

// Row numbers into s_buttons, so they must follow its order. The jump to 16 passes over the twelve
// buttons from cross to select.
enum : int {
    kUp = 0, kDown, kLeft, kRight,
    kLsUp = 16, kLsDown, kLsLeft, kLsRight, kRsUp, kRsDown, kRsLeft, kRsRight,
};

struct Alias {
    const char* name;
    int code;
};
// Searched only after SDL's own key names have failed to match. The text is lowered before the
// comparison, so an entry with a capital letter could never match.
constexpr Alias kAliases[] = {
    {"enter", 40},   {"return", 40},       {"tab", 43},          {"space", 44},
    {"lshift", 225}, {"rshift", 229},      {"lctrl", 224},       {"rctrl", 228},
    {"lalt", 226},   {"ralt", 230},        {"backslash", 49},    {"escape", 41},
    {"esc", 41},     {"backspace", 42},    {"none", 0},          {"lmb", 513},
    {"mouse left", 513}, {"mmb", 514},     {"mouse middle", 514}, {"rmb", 515},
    {"mouse right", 515}, {"mouse x1", 516}, {"mouse x2", 517},
};

// Written at the top of each saved file. The lines start with # or are blank, so read_ini skips
// them.
constexpr char kHeader[] =
    "# Corvantis Keyboard Keybinds (keyboard -> DualShock).\n"
    "# Edit values and restart, or rebind live in the launcher's Controls page.\n"
    "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
    "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
    "# Backspace, Escape, Backslash. Use \"None\" to leave an input unbound.\n"
    "# Mouse buttons also bind: Mouse1 (left), Mouse2 (middle), Mouse3 (right),\n"
    "# Mouse4/Mouse5 (side); aliases LMB, MMB, RMB.\n"
    "# Each input accepts an optional SECOND binding after a comma - both\n"
    "# assert the input:  cross = X, Mouse1\n"
    "#\n"
    "# Buttons: up/down/left/right, cross/circle/square/triangle, l1/r1/l2/r2,\n"
    "# l3/r3 (stick clicks), start/select. ls_* / rs_* are the left/right\n"
    "# analog-stick DIRECTIONS driven from the keyboard (analog pad modes).\n"
    "#\n"
    "# Every player slot defaults to the same keyboard map. Rebind per slot\n"
    "# for simultaneous multi-keyboard play (route a port to \"Keyboard\").\n"
    "\n";

int s_binds[kPlayers][kInputs];
// Alternates have no defaults: 0 means unbound, which static storage already provides, so this
// table needs no ensure_rows.
int s_alt_binds[kPlayers][kInputs];
std::string s_ini_path;
bool s_rows_ready = false;

uint32_t sdl_mouse_buttons() { return SDL_GetMouseState(nullptr, nullptr); }
// A replaceable reader, so that tests can supply a button mask without a real mouse.
uint32_t (*s_mouse_source)() = sdl_mouse_buttons;

void default_row(int* row) {
    for (int i = 0; i < kInputs; ++i) row[i] = s_buttons[i].default_code;
}

// Fills the primary rows once, on first use. Setters must call it before they write, or a later
// first fill would overwrite their change with the defaults.
void ensure_rows() {
    if (s_rows_ready) return;
    for (int p = 0; p < kPlayers; ++p) default_row(s_binds[p]);
    s_rows_ready = true;
}

bool valid_player(unsigned player) { return player >= 1 && player <= kPlayers; }

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A last path part without a dot is taken as a directory. So "/opt/game/run.exe" and "/opt/game"
// both give "/opt/game/keybinds.ini", while a bare "run.exe" or an empty path gives just the file
// name, relative to the working directory.
std::string derive_ini_path(const char* program_path) {
    if (!program_path || !*program_path) return kFileName;
    const std::string p = program_path;
    const size_t sep = p.find_last_of("/\\");
    if (p.back() == '/' || p.back() == '\\') return p + kFileName;
    const std::string last = sep == std::string::npos ? p : p.substr(sep + 1);
    if (last.find('.') == std::string::npos) return p + "/" + kFileName;
    return (sep == std::string::npos ? std::string() : p.substr(0, sep + 1)) + kFileName;
}

// Tries SDL's key names, then Mouse1 to Mouse5, then the aliases. "Mouse3" has '3' - '1' = 2 and
// so becomes 515. Text that matches nothing yields 0, the same as an unbound input.
int code_from_name(const std::string& name) {
    if (name.empty()) return 0;
    const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    const std::string l = lower(name.substr(0, kAliasMax));
    if (l.size() == 6 && l.rfind("mouse", 0) == 0 && l[5] >= '1' && l[5] <= '5')
        return kMouseFirst + (l[5] - '1');
    for (const auto& a : kAliases)
        if (l == a.name) return a.code;
    return 0;
}

// The inverse of code_from_name for the file. A code for which SDL has no name is written as None
// and therefore reads back as unbound.
std::string code_name(int code) {
    if (code == 0) return "None";
    if (code >= kMouseFirst && code <= kMouseLast) return "Mouse" + std::to_string(code - kMouseFirst + 1);
    const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return (n && *n) ? n : "None";
}

int find_input(const std::string& key) {
    for (int i = 0; i < kInputs; ++i)
        if (key == s_buttons[i].name) return i;
    return -1;
}

// "[player<n>" with n 1..5 read as atoi reads it; 0 for any other header.
int player_from_header(const std::string& line) {
    const size_t close = line.find(']');
    const std::string inner = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (inner.rfind("player", 0) != 0) return 0;
    // The text after the six letters of "player" is parsed, and atoi stops at the first non-digit,
    // so "[player2 left]" still selects player 2.
    const int n = std::atoi(inner.c_str() + 6);
    return (n >= 1 && n <= kPlayers) ? n : 0;
}

// Lines before a valid player header, without '=' or with an unknown key are ignored, leaving that
// input's earlier binding in place.
void apply_line(int player, const std::string& line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || player == 0) return;
    const int input = find_input(lower(trim_copy(line.substr(0, eq))));
    if (input < 0) return;
    const std::string value = trim_copy(line.substr(eq + 1));
    const size_t comma = value.find(',');
    // With no comma the substr count is npos, so the whole value names the primary.
    s_binds[player - 1][input] = code_from_name(trim_copy(value.substr(0, comma)));
    // A line sets both bindings: leaving out the comma clears the alternate instead of keeping an
    // old one.
    s_alt_binds[player - 1][input] =
        comma == std::string::npos ? 0 : code_from_name(trim_copy(value.substr(comma + 1)));
}

void read_ini(FILE* f) {
    char buf[kLineMax + 1];
    int player = 0;
    while (std::fgets(buf, sizeof buf, f)) {
        const std::string line = trim_copy(buf);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // An unrecognised header sets player to 0, so the lines under it are dropped and not
            // credited to the previous player.
            player = player_from_header(line);
            continue;
        }
        apply_line(player, line);
    }
    // A player whose primaries are all unbound gets the default row back. Alternates are neither
    // counted nor changed here.
    for (auto& row : s_binds) {
        bool any = false;
        for (int code : row) any = any || code != 0;
        if (!any) default_row(row);
    }
}

// Writes all five players and all 24 inputs, whatever the loaded file contained, so unknown keys
// and user comments do not survive a save.
std::string ini_text() {
    std::string text = kHeader;
    char line[128];
    for (int p = 0; p < kPlayers; ++p) {
        text += "[player" + std::to_string(p + 1) + "]\n";
        for (int i = 0; i < kInputs; ++i) {
            const std::string primary = code_name(s_binds[p][i]);
            // The second name appears only for a bound alternate, matching apply_line, where a
            // missing comma means none.
            if (s_alt_binds[p][i] != 0)
                std::snprintf(line, sizeof line, "%-9s = %s, %s\n", s_buttons[i].name, primary.c_str(),
                              code_name(s_alt_binds[p][i]).c_str());
            else
                std::snprintf(line, sizeof line, "%-9s = %s\n", s_buttons[i].name, primary.c_str());
            text += line;
        }
        text += "\n";
    }
    return text;
}

// Returns false without a message if the replacement fails; the bindings in memory are unaffected.
bool write_ini() {
    const std::string text = ini_text();
    if (!platform::atomic_replace_bytes(s_ini_path, text.data(), text.size())) return false;
    std::printf("[Keybinds] Wrote %s\n", s_ini_path.c_str());
    std::fflush(stdout);
    return true;
}

// The range checks keep 0, negative and other unknown codes from indexing the key array, which
// must hold 512 entries. For mouse code 515 the mask is shifted by 2.
bool code_held(const uint8_t* keys, int code, uint32_t mouse) {
    if (code >= 1 && code < kScancodeLimit) return keys[code] != 0;
    if (code >= kMouseFirst && code <= kMouseLast) return (mouse >> (code - kMouseFirst)) & 1u;
    return false;
}

bool held(const uint8_t* keys, unsigned player, int input, uint32_t mouse) {
    return code_held(keys, s_binds[player - 1][input], mouse) ||
           code_held(keys, s_alt_binds[player - 1][input], mouse);
}

}  // namespace

// The defaults go in before the file is read, so inputs it does not mention keep a usable binding.
void psx_keybinds_init(const char* program_path) {
    ensure_rows();
    s_ini_path = derive_ini_path(program_path);
    FILE* f = std::fopen(s_ini_path.c_str(), "rb");
    if (!f) {
        // Only a missing file gets the defaults; an unreadable one is kept as it is.
        if (access(s_ini_path.c_str(), F_OK) != 0) write_ini();
        return;
    }
    read_ini(f);
    std::fclose(f);
    std::printf("[Keybinds] Loaded %s\n", s_ini_path.c_str());
    std::fflush(stdout);
}

// Starts from all released and clears one bit per held input. With only the default cross key
// down, 0xFFFF & ~0x4000 gives 0xBFFF.
int psx_keybinds_pad_word(const uint8_t* keys, unsigned player) {
    if (!keys || !valid_player(player)) return 0xFFFF;
    ensure_rows();
    // The mouse is read once, so the inputs of one sample see the same button mask.
    const uint32_t mouse = s_mouse_source();
    int word = 0xFFFF;
    for (int i = 0; i < kInputs; ++i)
        if (s_buttons[i].bit && held(keys, player, i, mouse)) word &= ~s_buttons[i].bit;
    return word;
}

// Writes only the axes whose direction is held; the others keep what the caller put there, so the
// caller must fill the array first. Byte order is left x, left y, right x, right y.
void psx_keybinds_sticks(const uint8_t* keys, unsigned player, uint8_t sticks[4]) {
    if (!keys || !sticks || !valid_player(player)) return;
    ensure_rows();
    const uint32_t mouse = s_mouse_source();
    // Later directions win, so right and down beat left and up.
    static constexpr struct { int input; int byte; uint8_t value; } kOrder[] = {
        {kLsLeft, 0, 0}, {kLsRight, 0, 255}, {kLsUp, 1, 0}, {kLsDown, 1, 255},
        {kRsLeft, 2, 0}, {kRsRight, 2, 255}, {kRsUp, 3, 0}, {kRsDown, 3, 255},
    };
    for (const auto& o : kOrder)
        if (held(keys, player, o.input, mouse)) sticks[o.byte] = o.value;
}

// Looks at the four d-pad rows alone, though by default the left-stick rows share the same arrow
// keys.
int psx_keybinds_dpad_active(const uint8_t* keys, unsigned player) {
    if (!keys || !valid_player(player)) return 0;
    ensure_rows();
    const uint32_t mouse = s_mouse_source();
    for (int i : {kUp, kDown, kLeft, kRight})
        if (held(keys, player, i, mouse)) return 1;
    return 0;
}

// Exposes the live primary table: row 0 is player 1, and writes through the pointer change the
// bindings directly. Alternates are not part of it.
int (*psx_keybinds_get())[PSX_KEYBIND_INPUTS] {
    ensure_rows();
    return s_binds;
}

int psx_keybinds_button_count() { return kInputs; }

const char* psx_keybinds_button_name(unsigned index) {
    return index < kInputs ? s_buttons[index].name : "?";
}

const char* psx_keybinds_button_label(unsigned index) {
    return index < kInputs ? s_buttons[index].label : "?";
}

int psx_keybinds_get_button(unsigned player, unsigned index) {
    if (!valid_player(player) || index >= kInputs) return 0;
    ensure_rows();
    return s_binds[player - 1][index];
}

// Stores the code without checking its range; code_held treats one outside the two known ranges as
// not held.
void psx_keybinds_set_button(unsigned player, unsigned index, int code) {
    if (!valid_player(player) || index >= kInputs) return;
    ensure_rows();
    s_binds[player - 1][index] = code;
}

int psx_keybinds_get_button_alt(unsigned player, unsigned index) {
    if (!valid_player(player) || index >= kInputs) return 0;
    return s_alt_binds[player - 1][index];
}

void psx_keybinds_set_button_alt(unsigned player, unsigned index, int code) {
    if (!valid_player(player) || index >= kInputs) return;
    s_alt_binds[player - 1][index] = code;
}

// Restores the default primaries and drops the alternates, in memory only until the next save.
void psx_keybinds_reset_player(unsigned player) {
    if (!valid_player(player)) return;
    ensure_rows();
    default_row(s_binds[player - 1]);
    for (int& c : s_alt_binds[player - 1]) c = 0;
}

void psx_keybinds_save() {
    ensure_rows();
    // Without an earlier init there is no path yet, so the file goes to the working directory.
    if (s_ini_path.empty()) s_ini_path = kFileName;
    write_ini();
}

void psx_keybinds_set_mouse_source_for_tests(uint32_t (*source)()) {
    s_mouse_source = source ? source : sdl_mouse_buttons;
}

void psx_keybinds_reset_for_tests() {
    // The primary rows keep their old contents until the next ensure_rows refills them.
    s_rows_ready = false;
    for (auto& row : s_alt_binds)
        for (int& c : row) c = 0;
    s_ini_path.clear();
    s_mouse_source = sdl_mouse_buttons;
}
