// The file-type filter of the file-open dialog, as the callers write it: a list of
// description and pattern pairs, each NUL-terminated, the list ended by an empty
// description ("Images (*.iso)\0*.iso;*.cue\0All Files (*.*)\0*.*\0").
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FileFilter {
    std::string name;
    // Shell patterns matched against the file name, case-sensitively.
    std::vector<std::string> patterns;

    bool operator==(const FileFilter&) const = default;
};

// The pairs of a filter list, in order. Patterns are split at ';' and written so
// that a case-sensitive matcher takes names in any case, as the list means them
// ("*.cue" becomes "*.[cC][uU][eE]"; "*.*", any name, becomes "*"). Reads at most
// limit bytes; a pair cut off by the limit, or one without patterns, is dropped.
std::vector<FileFilter> parse_file_filter(const char* list, size_t limit = 65536);

}  // namespace platform
