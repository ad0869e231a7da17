// Memory-card files: two raw 131,072-byte card images bound to files, created formatted
// when missing and replaced atomically on every flush. The card protocol's flushes go to
// the card writer thread; every other flush writes before it returns.
#include "devices/devices.h"
#include "devices/memcard_writer.h"

#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Keeps the card images in memory, so sector reads and writes touch no file; a write marks its
// slot dirty and gives the image a new number. A flush turns a dirty image into a file write,
// either directly or through the queue of memcard_writer, which reports the number it last wrote.
// Comparing that with the slot's own number decides whether dirty can be cleared. Before a slot's
// file is loaded or written directly, the writer is drained, so that an older queued image cannot
// land afterwards. Sector access depends on present, file access on a non-empty path.
MemcardSlot cards[MEMCARD_SLOTS];
// Names each image state: raised on every change, never reused, so that the writer's
// report of the newest state written tells whether the file has caught up.
uint64_t image_gen[MEMCARD_SLOTS];
// Shared by both slots and raised before use, so the first change gets 1 and the writer's 0 for
// "nothing written" cannot match a changed image.
uint64_t last_gen;

constexpr size_t FRAME_BYTES = 128;
constexpr size_t FRAMES = MEMCARD_IMAGE_BYTES / FRAME_BYTES;
// 131,072 / 128 gives 1,024 frames, so sectors run from 0 to 1023.
constexpr uint32_t LAST_SECTOR = FRAMES - 1;
// Counts the terminating null, so the longest path that fits has PATH_CAP - 1 characters.
constexpr size_t PATH_CAP = sizeof(MemcardSlot::path);
constexpr size_t CHECKSUM_BYTE = FRAME_BYTES - 1;

// Card layout: header frame, 15 directory frames, 20 broken-sector frames, spare copy of
// the header at frame 63, data blocks from frame 64.
constexpr size_t DIR_FIRST = 1;
constexpr size_t DIR_LAST = 15;
constexpr size_t BROKEN_FIRST = 16;
constexpr size_t BROKEN_LAST = 35;
constexpr size_t HEADER_COPY = 63;
constexpr size_t DATA_FIRST = 64;
constexpr uint8_t DIR_FREE = 0xA0;
constexpr uint8_t DIR_IN_USE_NIBBLE = 0x5;

bool valid_slot(int slot) { return slot == 0 || slot == 1; }

uint8_t* frame(uint8_t* image, size_t n) { return image + n * FRAME_BYTES; }

// XORs bytes 0 to 126 into byte 127, so it has to run after the frame's other bytes are set. A
// header with only 'M' (0x4D) and 'C' (0x43) gets 0x0E.
void seal_frame(uint8_t* f)
{
    uint8_t x = 0;
    for (size_t i = 0; i < CHECKSUM_BYTE; ++i)
        x ^= f[i];
    f[CHECKSUM_BYTE] = x;
}

void report(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "corvantis: memory card: %s: %s\n", what, detail.c_str());
}

// Copies text into a path buffer; false (with a message) when it does not fit.
bool store_path(char (&dst)[PATH_CAP], const std::string& text, int slot_number)
{
    // Tested before anything is copied, so dst keeps its old text on failure; the rebind functions
    // rely on that to keep the old binding.
    if (text.size() >= PATH_CAP) {
        std::fprintf(stderr,
                     "corvantis: memory card %d: path is longer than %zu characters, slot left "
                     "without a card: %s\n",
                     slot_number, PATH_CAP - 1, text.c_str());
        return false;
    }
    std::memcpy(dst, text.c_str(), text.size() + 1);
    return true;
}

bool write_image(const char* path, const uint8_t* image)
{
    std::string error;
    if (platform::atomic_replace_bytes(path, image, MEMCARD_IMAGE_BYTES, &error))
        return true;
    report("write failed, the previous file is kept", error);
    return false;
}

// Creates dir and its missing ancestors; separators become '/', a drive letter's
// separator is left alone. Existing folders are no error.
void create_folders(const std::string& dir)
{
    std::string d = dir;
    // Stops at one character, so that "/" stays the root instead of becoming empty.
    while (d.size() > 1 && (d.back() == '/' || d.back() == '\\'))
        d.pop_back();
    for (char& c : d) {
        if (c == '\\')
            c = '/';
    }
    // Starts at 1 because a leading '/' has no folder name before it. For "C:/a/b" the separator
    // at 2 is skipped, the one at 4 creates "C:/a", and the call after the loop creates "C:/a/b".
    for (size_t i = 1; i < d.size(); ++i) {
        if (d[i] != '/' || (i == 2 && d[1] == ':'))
            continue;
        mkdir(d.substr(0, i).c_str(), 0777);
    }
    mkdir(d.c_str(), 0777);
}

std::string default_card_path(const char* dir, int slot_number)
{
    return std::string(dir) + "/card" + std::to_string(slot_number) + ".mcd";
}

// Reads exactly one card image; the count of bytes read, or -1 when the file cannot be opened.
long read_image(const char* path, uint8_t* image, bool* too_long)
{
    // On failure errno is left as fopen set it; load_or_create reads it to tell a missing file
    // from one that cannot be opened.
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return -1;
    // A short file still overwrites the start of image, so callers go by the count and not by the
    // buffer.
    size_t n = std::fread(image, 1, MEMCARD_IMAGE_BYTES, f);
    *too_long = n == MEMCARD_IMAGE_BYTES && std::fgetc(f) != EOF;
    std::fclose(f);
    return long(n);
}

// Loads the slot's bound file, or creates it formatted when it does not exist.
void load_or_create(MemcardSlot& card)
{
    bool too_long = false;
    long n = read_image(card.path, card.image, &too_long);
    // Only a missing file leads to a new card. Any other failure, such as denied permission, may
    // hide an existing card that must not be replaced.
    if (n < 0 && errno == ENOENT) {
        memcard_format(card.image);
        // The card counts as inserted only if its file could be created; otherwise the path stays
        // bound but present stays 0.
        card.present = write_image(card.path, card.image) ? 1 : 0;
        return;
    }
    if (n < 0) {
        report(card.path, std::string("cannot be opened: ") + std::strerror(errno));
        return;
    }
    if (n != long(MEMCARD_IMAGE_BYTES) || too_long) {
        // Not a raw card image: leave it alone rather than overwrite it.
        report(card.path, "not a raw card image of 131072 bytes, slot left without a card");
        return;
    }
    card.present = 1;
}

// The new number also outdates an image already queued. If 5 is waiting and a write raises the
// slot to 6, the writer's report of 5 is below 6 and the slot stays dirty.
void mark_dirty(int slot)
{
    cards[slot].dirty = 1;
    image_gen[slot] = ++last_gen;
}

// Clears dirty once the writer has put the image's current state in the file.
void sync_dirty(int slot)
{
    if (cards[slot].dirty && memcard_writer::written_gen(slot) >= image_gen[slot])
        cards[slot].dirty = 0;
}

// Empties the path first, so a path that does not fit leaves the slot unbound, which flush and
// reload treat as having no file.
bool bind_slot(MemcardSlot& card, const std::string& path, int slot_number)
{
    card.path[0] = '\0';
    return store_path(card.path, path, slot_number);
}

}  // namespace

// Fills a whole image of MEMCARD_IMAGE_BYTES supplied by the caller and touches no slot. The first
// 64 frames (8,192 bytes) are zeroed, the remaining 122,880 bytes become 0xFF.
void memcard_format(uint8_t* image)
{
    std::memset(image, 0, DATA_FIRST * FRAME_BYTES);
    std::memset(image + DATA_FIRST * FRAME_BYTES, 0xFF, (FRAMES - DATA_FIRST) * FRAME_BYTES);
    uint8_t* header = frame(image, 0);
    header[0] = 'M';
    header[1] = 'C';
    seal_frame(header);
    for (size_t n = DIR_FIRST; n <= DIR_LAST; ++n) {
        uint8_t* f = frame(image, n);
        f[0] = DIR_FREE;
        f[8] = 0xFF;
        f[9] = 0xFF;
        // The two 0xFF bytes cancel out in the XOR, so a free entry's checksum is 0xA0.
        seal_frame(f);
    }
    for (size_t n = BROKEN_FIRST; n <= BROKEN_LAST; ++n) {
        uint8_t* f = frame(image, n);
        std::memset(f, 0xFF, 4);
        f[8] = 0xFF;
        f[9] = 0xFF;
        seal_frame(f);
    }
    // Copied after sealing, so that the copy carries the checksum too.
    std::memcpy(frame(image, HEADER_COPY), header, FRAME_BYTES);
}

// A slot's own configured path wins over the default name in dir. A null configs enables both
// slots; a disabled slot, or one with no path to use, stays empty.
void memcard_init_slots(const char* dir, const MemcardSlotConfig* configs)
{
    // Images still on their way belong to the old binding and must land first.
    memcard_writer::drain();
    // Changes that were never queued are dropped here with the old binding; the drain above covers
    // queued images only.
    std::memset(cards, 0, sizeof cards);
    bool have_dir = dir != nullptr;
    if (dir && dir[0]) {
        if (std::strlen(dir) >= PATH_CAP) {
            std::fprintf(stderr,
                         "corvantis: memory card folder is longer than %zu characters, not used: "
                         "%s\n",
                         PATH_CAP - 1, dir);
            have_dir = false;
        } else {
            create_folders(dir);
        }
    }
    for (int slot = 0; slot < MEMCARD_SLOTS; ++slot) {
        int number = slot + 1;
        const MemcardSlotConfig* cfg = configs ? &configs[slot] : nullptr;
        if (cfg && !cfg->enabled)
            continue;
        std::string path;
        if (cfg && cfg->path && cfg->path[0])
            path = cfg->path;
        else if (have_dir)
            path = default_card_path(dir, number);
        else
            continue;
        if (bind_slot(cards[slot], path, number))
            load_or_create(cards[slot]);
    }
}

void memcard_init(const char* dir) { memcard_init_slots(dir, nullptr); }

int memcard_read_sector(int slot, uint32_t sector, uint8_t* out128)
{
    if (!valid_slot(slot) || !cards[slot].present || sector > LAST_SECTOR)
        return -1;
    std::memcpy(out128, frame(cards[slot].image, sector), FRAME_BYTES);
    return 0;
}

int memcard_write_sector(int slot, uint32_t sector, const uint8_t* in128)
{
    if (!valid_slot(slot) || !cards[slot].present || sector > LAST_SECTOR)
        return -1;
    std::memcpy(frame(cards[slot].image, sector), in128, FRAME_BYTES);
    mark_dirty(slot);
    return 0;
}

// Writes on the calling thread. After the drain the writer's report is final, so an image it has
// already written is not written twice, and one it failed to write is still dirty and is tried
// again here.
int memcard_flush(int slot)
{
    if (!valid_slot(slot))
        return -1;
    memcard_writer::drain();
    sync_dirty(slot);
    MemcardSlot& card = cards[slot];
    if (!card.dirty || !card.path[0])
        return 0;
    if (!write_image(card.path, card.image))
        return -1;
    card.dirty = 0;
    return 0;
}

// A 0 here can mean queued, not written. Dirty stays set until sync_dirty sees the writer's
// report, so a failed background write is not forgotten. If the queue refuses the image, it is
// written before returning.
int memcard_flush_later(int slot)
{
    if (!valid_slot(slot))
        return -1;
    MemcardSlot& card = cards[slot];
    if (!card.dirty || !card.path[0])
        return 0;
    if (memcard_writer::queue(slot, card.path, card.image, image_gen[slot]))
        return 0;
    return memcard_flush(slot);
}

int memcard_flush_all()
{
    // Both flushes run before the results are combined, so a failure in slot 0 does not keep slot
    // 1 from being saved.
    int r0 = memcard_flush(0);
    int r1 = memcard_flush(1);
    return (r0 == 0 && r1 == 0) ? 0 : -1;
}

int memcard_is_present(int slot) { return valid_slot(slot) ? cards[slot].present : 0; }

int memcard_debug_info(int slot, const char** path, uint8_t* two_bytes, int* present, int* dirty)
{
    if (!valid_slot(slot))
        return -1;
    const MemcardSlot& card = cards[slot];
    if (path)
        *path = card.path;
    if (two_bytes) {
        two_bytes[0] = card.image[0];
        two_bytes[1] = card.image[1];
    }
    if (present)
        *present = card.present;
    if (dirty) {
        // Picks up the writer's progress without waiting for it, so dirty may still read 1 while a
        // write is under way.
        sync_dirty(slot);
        *dirty = card.dirty;
    }
    return 0;
}

int memcard_debug_read_buffer(int slot, uint32_t offset, uint32_t len, uint8_t* dst)
{
    if (!valid_slot(slot) || !cards[slot].present || !dst || offset >= MEMCARD_IMAGE_BYTES)
        return 0;
    // The offset check above keeps the subtraction from wrapping. Offset 131,000 with length 128
    // yields 72 bytes.
    uint32_t n = std::min<uint32_t>(len, MEMCARD_IMAGE_BYTES - offset);
    std::memcpy(dst, cards[slot].image + offset, n);
    return int(n);
}

int memcard_format_file(const char* path)
{
    if (!path || !path[0])
        return -1;
    static uint8_t image[MEMCARD_IMAGE_BYTES];
    memcard_format(image);
    return write_image(path, image) ? 0 : -1;
}

// Returns 0 for a missing or unformatted file as well; callers look at exists and formatted. Only
// a null out gives -1.
int memcard_summary_path(const char* path, MemcardSummary* out)
{
    if (!out)
        return -1;
    std::memset(out, 0, sizeof *out);
    out->entry_count = MEMCARD_DIR_ENTRIES;
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    out->exists = 1;
    static uint8_t image[MEMCARD_IMAGE_BYTES];
    size_t n = std::fread(image, 1, MEMCARD_IMAGE_BYTES, f);
    std::fclose(f);
    out->bytes_read = int64_t(n);
    struct stat st;
    if (stat(path, &st) == 0)
        out->mtime = int64_t(st.st_mtime);
    if (n != MEMCARD_IMAGE_BYTES || image[0] != 'M' || image[1] != 'C')
        return 0;
    out->formatted = 1;
    for (size_t e = 0; e < MEMCARD_DIR_ENTRIES; ++e) {
        uint8_t state = frame(image, DIR_FIRST + e)[0];
        // The high four bits decide: 0x51 gives 5 and counts as in use, the 0xA0 of a fresh card
        // gives 0xA and does not.
        out->in_use[e] = (state >> 4) == DIR_IN_USE_NIBBLE;
        out->used_count += out->in_use[e];
    }
    return 0;
}

int memcard_export_raw(int slot, uint8_t* dst)
{
    if (!valid_slot(slot) || !cards[slot].present || !dst)
        return -1;
    std::memcpy(dst, cards[slot].image, MEMCARD_IMAGE_BYTES);
    return 0;
}

// Needs a bound path but no present card, so it can fill an empty slot. If the write fails, the
// imported image stays in memory, dirty, and -1 is returned.
int memcard_import_raw(int slot, const uint8_t* src)
{
    if (!valid_slot(slot) || !src || !cards[slot].path[0])
        return -1;
    MemcardSlot& card = cards[slot];
    std::memcpy(card.image, src, MEMCARD_IMAGE_BYTES);
    card.present = 1;
    mark_dirty(slot);
    return memcard_flush(slot);
}

int memcard_rebind_dir(const char* dir)
{
    if (!dir || !dir[0])
        return -1;
    if (std::strlen(dir) >= PATH_CAP) {
        report("folder is too long, not used", dir);
        return -1;
    }
    create_folders(dir);
    int result = 0;
    for (int slot = 0; slot < MEMCARD_SLOTS; ++slot) {
        MemcardSlot& card = cards[slot];
        if (!card.present && !card.path[0])
            continue;
        // Built in a local buffer so that a path that is too long leaves the old binding in place.
        char path[PATH_CAP];
        if (!store_path(path, default_card_path(dir, slot + 1), slot + 1)) {
            result = -1;
            continue;
        }
        std::memcpy(card.path, path, PATH_CAP);
        // The new number is essential: an image queued earlier carries the old path, and its
        // report must not pass for a write to the new file. It also forces unchanged images to be
        // written.
        mark_dirty(slot);
        if (memcard_flush(slot) != 0)
            result = -1;
    }
    return result;
}

// Changes paths only, with no file read or written and nothing marked dirty; memcard_reload_bound
// then loads the images. A null or empty path keeps that slot's binding.
int memcard_rebind_paths(const char* path1, const char* path2)
{
    const char* paths[MEMCARD_SLOTS] = {path1, path2};
    int result = 0;
    for (int slot = 0; slot < MEMCARD_SLOTS; ++slot) {
        if (paths[slot] && paths[slot][0] && !store_path(cards[slot].path, paths[slot], slot + 1))
            result = -1;
    }
    return result;
}

// Replaces the images with what the files hold, dropping changes never queued. A missing or
// wrongly sized file clears present but is not created, and the path stays bound.
void memcard_reload_bound()
{
    memcard_writer::drain();
    for (MemcardSlot& card : cards) {
        if (!card.path[0])
            continue;
        bool too_long = false;
        long n = read_image(card.path, card.image, &too_long);
        card.present = (n == long(MEMCARD_IMAGE_BYTES) && !too_long) ? 1 : 0;
        card.dirty = 0;
    }
}
