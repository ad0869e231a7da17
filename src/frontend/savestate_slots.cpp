#include "frontend/frontend.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t PATH_CAP = 512;
constexpr size_t TOKEN_CAP = 32;
constexpr size_t DISC_TOKEN_CAP = 16;

int s_configured = 0;
uint32_t s_entry_pc = 0;
uint32_t s_bios_checksum = 0;
char s_bios_token[TOKEN_CAP] = "";
uint32_t s_zozodira_wordsum = 0;
char s_root[PATH_CAP] = "";
char s_dir[PATH_CAP] = "";
char s_disc_token[DISC_TOKEN_CAP] = "";
int s_save_pending = -1;
int s_load_pending = -1;
int s_save_defer_slot = -1;
uint32_t s_last_save_pc = 0;
int s_save_failed = 0;
int s_load_failed = 0;
int s_load_completed = 0;
uint32_t s_status_generation = 0;
int s_status_pending = 0;
int s_status_last_ok = 0;
int s_status_last_load = 0;
int s_status_last_slot = -1;

bool is_sep(char c) { return c == '/' || c == '\\'; }

void copy_text(char* dst, size_t cap, const char* src)
{
    std::snprintf(dst, cap, "%s", src ? src : "");
}

void strip_trailing_seps(char* path)
{
    size_t n = std::strlen(path);
    while (n > 1 && is_sep(path[n - 1]))
        path[--n] = 0;
}

// Creates every prefix ending before a separator, then the whole path; errors such as an
// existing folder are ignored.
void make_dirs(const char* dir)
{
    char path[PATH_CAP];
    copy_text(path, sizeof path, dir);
    strip_trailing_seps(path);
    size_t n = std::strlen(path);
    size_t start = (n > 2 && path[1] == ':' && is_sep(path[2])) ? 3 : 1;
    for (size_t i = start; i < n; ++i) {
        if (!is_sep(path[i]))
            continue;
        path[i] = 0;
        mkdir(path, 0777);
        path[i] = '/';
    }
    if (n)
        mkdir(path, 0777);
}

bool slot_ok(int slot) { return slot >= 0 && slot < SAVESTATE_SLOT_COUNT; }

bool netplay_refuses()
{
    if (!psx_netplay_active())
        return false;
    std::fprintf(stderr, "savestate: during netplay use host Shift+F / F (synced path)\n");
    return true;
}

} // namespace

void savestate_configure(const char* root, uint32_t bios_checksum, uint32_t entry_pc,
                         const char* bios_token, uint32_t zozodira_wordsum)
{
    s_configured = 1;
    s_bios_checksum = bios_checksum;
    s_entry_pc = entry_pc;
    if (!root || !root[0]) {
        s_root[0] = 0;
        s_dir[0] = 0;
        return;
    }
    copy_text(s_root, sizeof s_root, root);
    strip_trailing_seps(s_root);
    if (bios_token && bios_token[0]) {
        copy_text(s_bios_token, sizeof s_bios_token, bios_token);
        s_zozodira_wordsum = zozodira_wordsum;
        int n = std::snprintf(s_dir, sizeof s_dir, "%s/%s", s_root, s_bios_token);
        if (n < 0 || static_cast<size_t>(n) >= sizeof s_dir)
            copy_text(s_dir, sizeof s_dir, s_root);
    } else {
        copy_text(s_dir, sizeof s_dir, s_root);
    }
    make_dirs(s_dir);
}

void savestate_set_disc_scope(int disc)
{
    if (disc > 0)
        std::snprintf(s_disc_token, sizeof s_disc_token, "_disc%d", disc);
    else
        s_disc_token[0] = 0;
}

int savestate_request_save_protocol(int slot)
{
    if (!s_configured) {
        std::fprintf(stderr, "savestate: not configured\n");
        return 0;
    }
    if (!slot_ok(slot))
        return 0;
    s_save_failed = 0;
    s_last_save_pc = 0;
    s_save_defer_slot = -1;
    s_save_pending = slot;
    s_status_pending = 1;
    s_status_last_load = 0;
    s_status_last_slot = slot;
    return 1;
}

int savestate_request_save(int slot)
{
    return netplay_refuses() ? 0 : savestate_request_save_protocol(slot);
}

int savestate_pending() { return s_save_pending >= 0 || s_load_pending >= 0 ? 1 : 0; }

static int take(int& flag)
{
    int v = flag;
    flag = 0;
    return v;
}
int savestate_take_load_completed() { return take(s_load_completed); }
int savestate_take_load_failed() { return take(s_load_failed); }
int savestate_take_save_failed() { return take(s_save_failed); }
uint32_t savestate_last_save_pc() { return s_last_save_pc; }

int savestate_status_json(char* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    int n = std::snprintf(buffer, static_cast<size_t>(capacity),
                          "\"generation\":%u,\"pending\":%d,\"last_ok\":%d,\"last_op\":\"%s\",\"last_slot\":%d",
                          s_status_generation, s_status_pending, s_status_last_ok,
                          s_status_last_load ? "load" : "save", s_status_last_slot);
    return n < 0 ? 0 : (n < capacity ? n : capacity - 1);
}

int savestate_slot_path(int slot, char* buffer, int capacity)
{
    if (!s_configured || !slot_ok(slot) || !buffer || capacity <= 0)
        return 0;
    int n = std::snprintf(buffer, static_cast<size_t>(capacity), "%s%sstate_%08X%s_slot%02d.pst", s_dir,
                          s_dir[0] ? "/" : "", s_entry_pc, s_disc_token, slot);
    return n >= 0 && n < capacity ? 1 : 0;
}

int savestate_slot_exists(int slot)
{
    char path[PATH_CAP + 64];
    struct stat st;
    if (!savestate_slot_path(slot, path, sizeof path) || stat(path, &st) != 0)
        return 0;
    return S_ISREG(st.st_mode) && st.st_size > 0 ? 1 : 0;
}

void savestate_get_integrity(uint32_t* bios_checksum, uint32_t* entry_pc)
{
    if (bios_checksum)
        *bios_checksum = s_bios_checksum;
    if (entry_pc)
        *entry_pc = s_entry_pc;
}

const char* savestate_dir() { return s_dir; }
const char* savestate_root_dir() { return s_root; }
const char* savestate_bios_token() { return s_bios_token; }
uint32_t savestate_zozodira_wordsum() { return s_zozodira_wordsum; }

void savestate_reset_for_tests()
{
    s_configured = 0;
    s_root[0] = s_dir[0] = s_bios_token[0] = s_disc_token[0] = 0;
    s_save_pending = s_load_pending = s_save_defer_slot = -1;
    s_status_generation = 0;
    s_status_pending = s_status_last_ok = s_status_last_load = 0;
    s_status_last_slot = -1;
    s_save_failed = s_load_failed = s_load_completed = 0;
    s_last_save_pc = 0;
}
