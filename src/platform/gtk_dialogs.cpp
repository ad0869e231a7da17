// GTK 3 dialogs through dlopen. The few entry points used are declared here with
// GTK's documented C signatures; every object is an opaque pointer.
//
// GTK shares the process with SDL: it is initialised on first use only, with the
// process locale left as it is, on the thread that first asks, and its main loop runs
// only while a dialog is up. Its display connection stays open afterwards (GTK cannot
// be unloaded); SDL's window uses a connection of its own.
#include "platform/gtk_dialogs.h"

#include <mutex>
#include <thread>

#include "platform/file_filter.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr const char* kGtkLibrary = "libgtk-3.so.0";

// GTK's enum values (gtkenums.h, gtkdialog.h, gtkmessagedialog.h).
constexpr int GTK_FILE_CHOOSER_ACTION_OPEN = 0;
constexpr int GTK_RESPONSE_ACCEPT = -3;
constexpr int GTK_MESSAGE_INFO = 0;
constexpr int GTK_MESSAGE_WARNING = 1;
constexpr int GTK_BUTTONS_OK = 1;
constexpr int GTK_DIALOG_MODAL = 1;
constexpr unsigned G_LOG_LEVEL_MESSAGE = 1u << 5;

// A bound on the events handled after a dialog closes (its unmap and destroy).
constexpr int kDrainLimit = 1000;

using LogFunc = void (*)(const char*, unsigned, const char*, void*);

struct GtkApi {
    void (*disable_setlocale)();
    int (*init_check)(int*, char***);
    void* (*file_chooser_native_new)(const char*, void*, int, const char*, const char*);
    int (*native_dialog_run)(void*);
    void (*native_dialog_destroy)(void*);
    char* (*file_chooser_get_filename)(void*);
    void (*file_chooser_add_filter)(void*, void*);
    void* (*file_filter_new)();
    void (*file_filter_set_name)(void*, const char*);
    void (*file_filter_add_pattern)(void*, const char*);
    void* (*message_dialog_new)(void*, int, int, int, const char*, ...);
    void (*window_set_title)(void*, const char*);
    int (*dialog_run)(void*);
    void (*widget_destroy)(void*);
    int (*events_pending)();
    int (*main_iteration_do)(int);
    void* (*display_get_default)();
    void (*display_sync)(void*);
    void (*object_unref)(void*);
    void (*free)(void*);
    unsigned (*log_set_handler)(const char*, unsigned, LogFunc, void*);
    char* (*utf8_make_valid)(const char*, long);
};

struct State {
    std::mutex mutex;
    bool tried = false;
    bool ready = false;
    std::thread::id owner;
    const char* library = kGtkLibrary;
    GtkApi api{};
};

State& state()
{
    static State s;
    return s;
}

template <typename Fn>
bool bind(void* lib, const char* name, Fn& slot)
{
    slot = reinterpret_cast<Fn>(dynlib_symbol(lib, name));
    return slot != nullptr;
}

bool bind_all(void* lib, GtkApi& a)
{
    return bind(lib, "gtk_disable_setlocale", a.disable_setlocale) && bind(lib, "gtk_init_check", a.init_check) &&
           bind(lib, "gtk_file_chooser_native_new", a.file_chooser_native_new) &&
           bind(lib, "gtk_native_dialog_run", a.native_dialog_run) &&
           bind(lib, "gtk_native_dialog_destroy", a.native_dialog_destroy) &&
           bind(lib, "gtk_file_chooser_get_filename", a.file_chooser_get_filename) &&
           bind(lib, "gtk_file_chooser_add_filter", a.file_chooser_add_filter) &&
           bind(lib, "gtk_file_filter_new", a.file_filter_new) &&
           bind(lib, "gtk_file_filter_set_name", a.file_filter_set_name) &&
           bind(lib, "gtk_file_filter_add_pattern", a.file_filter_add_pattern) &&
           bind(lib, "gtk_message_dialog_new", a.message_dialog_new) &&
           bind(lib, "gtk_window_set_title", a.window_set_title) && bind(lib, "gtk_dialog_run", a.dialog_run) &&
           bind(lib, "gtk_widget_destroy", a.widget_destroy) && bind(lib, "gtk_events_pending", a.events_pending) &&
           bind(lib, "gtk_main_iteration_do", a.main_iteration_do) &&
           bind(lib, "gdk_display_get_default", a.display_get_default) && bind(lib, "gdk_display_sync", a.display_sync) &&
           bind(lib, "g_object_unref", a.object_unref) && bind(lib, "g_free", a.free) &&
           bind(lib, "g_log_set_handler", a.log_set_handler) && bind(lib, "g_utf8_make_valid", a.utf8_make_valid);
}

// GTK's informational notes (a dialog without a parent window) are not the player's concern.
void drop_message(const char*, unsigned, const char*, void*) {}

// The library, bound and initialised, on the calling thread; null when GTK cannot serve.
const GtkApi* api()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.tried) return s.ready && s.owner == std::this_thread::get_id() ? &s.api : nullptr;
    s.tried = true;
    if (!display_available()) return nullptr;
    void* lib = dynlib_open(s.library);
    if (lib == nullptr) return nullptr;
    if (!bind_all(lib, s.api)) {
        dynlib_close(lib);
        return nullptr;
    }
    // GTK would otherwise switch the whole process to the user's locale (number formats).
    s.api.disable_setlocale();
    if (!s.api.init_check(nullptr, nullptr)) return nullptr;
    s.api.log_set_handler("Gtk", G_LOG_LEVEL_MESSAGE, drop_message, nullptr);
    s.owner = std::this_thread::get_id();
    s.ready = true;
    return &s.api;
}

// Takes a destroyed dialog's window off the screen before control goes back to the caller.
// Nothing runs GTK's main loop afterwards, and the requests that unmap and destroy the
// window are only queued on the display connection until something sends them: left there,
// the window stays on the screen, unanswered, for the rest of the run. So the server is made
// to handle every request queued so far (one round trip: when it returns, the window is gone
// there), then the events that came back are handled, at most kDrainLimit of them.
void settle(const GtkApi& a)
{
    if (void* display = a.display_get_default()) a.display_sync(display);
    for (int i = 0; i < kDrainLimit && a.events_pending(); ++i) a.main_iteration_do(0);
}

// GTK takes UTF-8 only; other bytes (a path in another encoding) become U+FFFD.
std::string utf8(const GtkApi& a, const char* text)
{
    char* valid = a.utf8_make_valid(text ? text : "", -1);
    std::string out = valid ? valid : "";
    a.free(valid);
    return out;
}

}  // namespace

GtkOutcome gtk_open_file(const char* title, const char* filter, std::string& out)
{
    const GtkApi* a = api();
    if (a == nullptr) return GtkOutcome::Unavailable;
    void* dialog = a->file_chooser_native_new(utf8(*a, title).c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
                                              nullptr, nullptr);
    if (dialog == nullptr) return GtkOutcome::Unavailable;
    for (const FileFilter& f : parse_file_filter(filter)) {
        void* gf = a->file_filter_new();
        a->file_filter_set_name(gf, utf8(*a, f.name.c_str()).c_str());
        for (const std::string& p : f.patterns) a->file_filter_add_pattern(gf, p.c_str());
        a->file_chooser_add_filter(dialog, gf);
    }
    GtkOutcome outcome = GtkOutcome::Cancelled;
    if (a->native_dialog_run(dialog) == GTK_RESPONSE_ACCEPT) {
        if (char* name = a->file_chooser_get_filename(dialog)) {
            out = name;
            a->free(name);
            outcome = GtkOutcome::Chosen;
        }
    }
    // Hidden and its window destroyed whatever else still holds the object; the last
    // reference goes with the unref.
    a->native_dialog_destroy(dialog);
    a->object_unref(dialog);
    settle(*a);
    return outcome;
}

bool gtk_message(const char* caption, const char* text, bool warning)
{
    const GtkApi* a = api();
    if (a == nullptr) return false;
    void* box = a->message_dialog_new(nullptr, GTK_DIALOG_MODAL, warning ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO,
                                      GTK_BUTTONS_OK, "%s", utf8(*a, text).c_str());
    if (box == nullptr) return false;
    a->window_set_title(box, utf8(*a, caption).c_str());
    a->dialog_run(box);
    a->widget_destroy(box);
    settle(*a);
    return true;
}

void gtk_dialogs_reset_for_tests(const char* library)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.tried = false;
    s.ready = false;
    s.owner = std::thread::id();
    s.library = library != nullptr ? library : kGtkLibrary;
}

}  // namespace platform
