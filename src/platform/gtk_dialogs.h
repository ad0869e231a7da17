// GTK 3's file chooser and message dialog, loaded at run time so that the program
// neither links GTK nor needs it: without the library, or without a display GTK can
// open, every call here reports "not shown" and the caller takes its own route.
#pragma once

#include <string>

namespace platform {

enum class GtkOutcome { Unavailable, Cancelled, Chosen };

// Open-file chooser (existing files only) with the title and the filter list of
// open_file_dialog. Chosen stores the file's local path in out; otherwise out is
// untouched.
GtkOutcome gtk_open_file(const char* title, const char* filter, std::string& out);

// Message box with one OK button; false when it could not be shown.
bool gtk_message(const char* caption, const char* text, bool warning);

// Tests only: the library name to load on first use (the next first use, after a
// reset); null restores the installed GTK 3.
void gtk_dialogs_reset_for_tests(const char* library);

}  // namespace platform
