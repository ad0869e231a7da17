// Launch and start-up: public interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frontend/frontend.h"

// Program-wide headless flag: no window, renderer, audio device, box or dialog.
extern int g_headless;

namespace corv_app {

// ---- command_line.cpp ----

// Launch values filled by the command line.
struct LaunchOptions {
    const char* bios_argument = "bios/SCPH1001.BIN";
    bool bios_chosen = false;
    const char* game_path = nullptr;
    const char* disc_path = nullptr;
    const char* memcard_dir = nullptr;
    int renderer = -1;  // 0 software, 1 opengl, 2 vulkan
    const char* window_title = nullptr;
    // --debug-port: given, and its value (-1 when it is not a plain number).
    bool debug_port_given = false;
    int debug_port = 0;
};

// Parses argv into options and netplay; joined path values are stored in
// owned (reserved to argc by the caller) and stay valid while it lives.
// Sets g_headless for --headless or the PSX_HEADLESS switch.
void parse_command_line(int argc, char** argv, LaunchOptions& options, PsxNetConfig& netplay,
                        std::vector<std::string>& owned);

// The longest run of arguments from index+1 on, joined with single spaces,
// that names an existing path; else argv[index+1] alone. last gets the index
// of the last argument used.
std::string join_path_argument(int argc, char** argv, int index, int& last);

// ---- runtime_files.cpp ----

// True when a status query succeeds and reports a type other than none/not found.
bool path_exists(const std::filesystem::path& path);
std::filesystem::path exe_dir_from_argv(const char* argv0);
// Tests only: a non-empty folder replaces the executable folder; empty restores it.
void set_exe_dir_for_tests(const std::filesystem::path& dir);
std::filesystem::path find_upward(const std::filesystem::path& start,
                                  const std::filesystem::path& relative);
std::filesystem::path resolve_existing_runtime_path(const char* value, const char* argv0);
std::filesystem::path read_cached_path(const char* argv0, const char* file_name);
void write_cached_path(const char* argv0, const char* file_name, const std::filesystem::path& path);
bool pick_runtime_file(const char* title, const char* filter, std::filesystem::path& out,
                       const char* option);

}  // namespace corv_app

namespace corv_app {

// ---- disc_resolution.cpp ----

// Game name in the prompt texts ("Corvantis" until the game description names one).
extern std::string s_picker_game_name;
// Upper-cased disc-file stem to the serial that disc must carry; empty means
// every disc carries the game id.
extern std::map<std::string, std::string> g_disc_serials;

std::string uppercase_ascii(const std::string& text);
std::filesystem::path normalize_disc_path_for_launch(const std::filesystem::path& path);
std::string expected_serial_for_disc(const std::filesystem::path& path, const std::string& game_id);
// False only when the image cannot be opened; warns when it lacks an ISO9660
// header or the expected serial. serial_matched (optional) gets whether the
// disc carried the expected serial.
bool validate_disc_for_launch(const std::filesystem::path& path, const std::string& game_id,
                              bool* serial_matched = nullptr);
std::filesystem::path resolve_disc_for_runtime(const std::string& configured_disc,
                                               const char* disc_argument, const std::string& game_id,
                                               const char* argv0);
// The file the drive mounts for a chosen disc: the cue sheet that owns a bare image (so the
// disc keeps its audio tracks), or the image a broken sheet falls back to, with the reason on
// stderr when it is another file than the one chosen.
std::string disc_mount_path(const std::string& disc);

}  // namespace corv_app

struct BiosBackend;

namespace corv_app {

// ---- bios_resolution.cpp ----

// Whether the shipped image may be used (the game description's [runtime] zozodira).
extern bool s_zozodira_allowed;
// Where the shipped image lives, relative to the executable folder.
extern std::string s_bundled_bios_rel;

// The BIOS file the run uses, validated and its backend activated; empty when there is none.
// With bytes, the file's contents as read for the validation.
std::filesystem::path resolve_bios_for_runtime(const char* bios_argument, const char* argv0,
                                               bool bios_chosen, std::vector<uint8_t>* bytes = nullptr);
bool validate_bios_for_launch(const std::filesystem::path& path, std::vector<uint8_t>* bytes = nullptr);
// The registered backend whose image has the file's size and CRC-32, or null. With bytes, the
// contents of a matching file.
const BiosBackend* bios_backend_for_file(const std::filesystem::path& path, uint32_t* crc = nullptr,
                                         uint64_t* size = nullptr, std::vector<uint8_t>* bytes = nullptr);
std::string bios_accepted_images();
std::filesystem::path resolve_bios_path(const char* argument, const char* argv0);

}  // namespace corv_app

namespace corv_app {

// ---- text_image_guard.cpp ----

// Hands the game executable's text bytes to the code-validity tracking: from
// the local executable, else from the disc's boot executable when it matches
// the game description (destination load_address, text size rounded up to
// 4 KiB equal to text_size, and the disc's serial matched).
void arm_text_image_guard(const std::string& exe_path, uint32_t load_address, const std::string& disc_path,
                          uint32_t text_size, bool disc_serial_matched);

}  // namespace corv_app
// ---- run_teardown.cpp ----

// The orderly teardown: after the run, and before a window-close exit.
void shutdown_runtime();
// Prints "title: text" on stderr; unless headless, also shows a warning box.
void launcher_warning(const char* title, const std::string& text);

// ---- startup.cpp ----

// The game description in use (null: none).
extern const char* g_active_config_path;

// ---- window_icon.cpp ----

struct SDL_Window;
// The icon file beside the program, found once per process (empty: none).
const char* psx_window_icon_path(const char* argv0);
// Sets the icon on the window; every failure leaves the default icon.
void psx_apply_window_icon(SDL_Window* window, const char* argv0);
