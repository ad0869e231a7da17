// The stock disc's tracks kept by a derived disc (internal): the cue sheet
// beside the cached image, and a CHD's raw sectors as the decoder's source.
#pragma once

#include "cdrom/cdrom.h"

#include <filesystem>
#include <string>
#include <vector>

namespace CorvantisV4 {

// The files and tracks the drive mounts for the stock disc.
struct DerivedDiscLayout {
    struct File {
        std::filesystem::path path;
        bool derived = false;  // the derived image takes its place
    };
    std::filesystem::path chd;     // a CHD stock: the decoder reads its raw sectors
    std::vector<File> files;       // none: the derived image is mounted on its own
    std::vector<CueTrack> tracks;  // INDEX frames count from the start of their file
};

// The stock's layout: the cue sheet the drive mounts for it (also the sheet
// that owns a bare image), its file raw_image_path names replaced; a CHD's
// tracks as one file of all its sectors; nothing for a plain image.
bool read_stock_layout(const std::filesystem::path& stock, DerivedDiscLayout& layout, std::string* error);

// Writes every raw sector of the CHD, in disc order, to a new file at out
// (which must not exist yet): the layout of the CHD's one-file sheet.
bool extract_chd_sectors(const std::filesystem::path& chd, const std::filesystem::path& out, std::string* error);

// The sheet beside a cached image: its name with ".cue".
std::filesystem::path derived_sheet_path(const std::filesystem::path& image);

// The sheet's text for the cached image: the layout's files (the derived image
// by its name, the others by paths the sheet resolves to them) and tracks.
bool derived_sheet_text(const DerivedDiscLayout& layout, const std::filesystem::path& image, std::string& text,
                        std::string* error);

// Replaces the sheet beside the image with the layout's, or removes it when
// the layout has no files.
bool publish_derived_sheet(const DerivedDiscLayout& layout, const std::filesystem::path& image, std::string* error);

}  // namespace CorvantisV4
