// Cue sheets: the lenient FILE / TRACK / INDEX parser, file-name resolution
// against the sheet's folder, and the case-insensitive extension test.
#include "cdrom/cdrom.h"

#include <cctype>
#include <climits>
#include <system_error>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

constexpr size_t kTrackTypeMax = 31; // the type word is read up to 31 characters
constexpr int kFramesPerSecond = 75;
constexpr int kSecondsPerMinute = 60;

char ascii_upper(char c)
{
    // ASCII only and free of the locale: bytes above 0x7F, such as UTF-8 in file names, pass
    // unchanged, and the length stays the same.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ascii_upper(const std::string& s)
{
    std::string u = s;
    for (char& c : u)
        c = ascii_upper(c);
    return u;
}

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A tiny scanner with the field rules of scanf: a numeric or word field skips
// leading white space, a blank in the pattern matches any white space (or
// none), other characters must match exactly. Numbers saturate instead of
// overflowing.
struct Scanner {
    const char* p;

    void blanks()
    {
        while (*p && is_blank(*p))
            ++p;
    }

    // Moves p only on a full match. The terminating zero never equals a pattern character, so the
    // comparison cannot run past the end.
    bool literal(const char* text)
    {
        const char* q = p;
        for (; *text; ++text, ++q)
            if (*q != *text)
                return false;
        p = q;
        return true;
    }

    bool number(int& out)
    {
        blanks();
        const char* q = p;
        bool negative = false;
        if (*q == '+' || *q == '-')
            negative = *q++ == '-';
        if (!std::isdigit(static_cast<unsigned char>(*q)))
            return false;
        long long v = 0;
        // Digits past the limit are read but no longer added, so v stays below about 2.2e10.
        // "99999999999" stops growing at 9999999999 and comes out as INT_MAX.
        for (; std::isdigit(static_cast<unsigned char>(*q)); ++q)
            if (v <= INT_MAX)
                v = v * 10 + (*q - '0');
        v = negative ? -v : v;
        out = static_cast<int>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
        p = q;
        return true;
    }

    bool word(std::string& out, size_t max)
    {
        blanks();
        out.clear();
        while (*p && !is_blank(*p) && out.size() < max)
            out.push_back(*p++);
        return !out.empty();
    }
};

// " TRACK %d %31s"
bool scan_track_line(const std::string& upper, int& number, std::string& type)
{
    Scanner s{upper.c_str()};
    s.blanks();
    if (!s.literal("TRACK") || !s.number(number))
        return false;
    return s.word(type, kTrackTypeMax);
}

// " INDEX %d %d:%d:%d"
bool scan_index_line(const std::string& upper, int& index, int& frames)
{
    Scanner s{upper.c_str()};
    int mm = 0, ss = 0, ff = 0;
    s.blanks();
    // Only number() skips blanks, so "00:02: 10" is accepted and "00 :02:10" is not.
    if (!s.literal("INDEX") || !s.number(index) || !s.number(mm) || !s.literal(":") || !s.number(ss) ||
        !s.literal(":") || !s.number(ff))
        return false;
    // 02:03:10 gives (2 * 60 + 3) * 75 + 10 = 9,235 frames. The fields are not range-checked, so
    // the sum is formed in long long and then clamped.
    const long long f = (static_cast<long long>(mm) * kSecondsPerMinute + ss) * kFramesPerSecond + ff;
    frames = static_cast<int>(f > INT_MAX ? INT_MAX : (f < INT_MIN ? INT_MIN : f));
    return true;
}

// A FILE line is one whose first word is FILE; returns the position after it.
bool file_keyword(const std::string& upper, size_t& after)
{
    size_t i = 0;
    while (i < upper.size() && is_blank(upper[i]))
        ++i;
    if (upper.compare(i, 4, "FILE") != 0)
        return false;
    after = i + 4;
    // FILE"a.bin" passes without a blank, FILENAME does not.
    return after == upper.size() || is_blank(upper[after]) || upper[after] == '"';
}

// The first white-space-delimited word at or after pos; npos start when none.
std::string next_word(const std::string& line, size_t pos, size_t& end)
{
    while (pos < line.size() && is_blank(line[pos]))
        ++pos;
    size_t e = pos;
    while (e < line.size() && !is_blank(line[e]))
        ++e;
    end = e;
    // The clamp matters because substr throws for a start beyond the end; with nothing left the
    // result is an empty word.
    return line.substr(pos < line.size() ? pos : line.size(), e - pos);
}

// Name and type of a FILE line, taken from the line as written.
bool parse_file_fields(const std::string& line, size_t p, std::string& name, std::string& type)
{
    size_t end = std::string::npos;
    // A quote anywhere after the keyword decides the form. FILE "My Game.bin" BINARY yields My
    // Game.bin and BINARY; unquoted, the name would be My and the type Game.bin.
    const size_t quote = line.find('"', p);
    if (quote != std::string::npos) {
        const size_t close = line.find('"', quote + 1);
        if (close == std::string::npos || close == quote + 1)
            return false;
        name = line.substr(quote + 1, close - quote - 1);
        end = close + 1;
    } else {
        name = next_word(line, p, end);
        if (name.empty())
            return false;
    }
    size_t type_end = 0;
    // A missing type is no error here; the empty string later makes is_binary false.
    type = next_word(line, end, type_end);
    return true;
}

bool exists_not_directory(const fs::path& p)
{
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

} // namespace

CueSheet parse_cue_sheet(const fs::path& cue)
{
    CueSheet sheet;
    std::ifstream in(cue);
    if (!in)
        return sheet;
    sheet.ok = true;
    const fs::path base = cue.parent_path();

    // The open track's number, or -1 when INDEX lines have nothing to belong to.
    int track = -1;
    int pending00 = 0;
    bool has00 = false;
    bool audio = false;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of CRLF sheets on platforms without text translation.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string upper = ascii_upper(line);
        size_t after = 0;
        int number = 0, frames = 0;
        std::string type;
        if (file_keyword(upper, after)) {
            std::string name;
            if (parse_file_fields(line, after, name, type)) {
                CueFileRef ref;
                ref.name = name;
                ref.resolved = resolve_cue_relative_file(base, name);
                ref.is_binary = ascii_upper(type) == "BINARY";
                ref.exists = exists_not_directory(ref.resolved);
                sheet.files.push_back(std::move(ref));
            }
            // A FILE line closes the open track even when its fields did not parse, since index
            // times count from the start of their own file.
            track = -1;
            pending00 = 0;
            has00 = false;
        } else if (scan_track_line(upper, number, type)) {
            track = number;
            audio = type.find("AUDIO") != std::string::npos;
            pending00 = 0;
            has00 = false;
        } else if (scan_index_line(upper, number, frames) && track > 0 && !sheet.files.empty()) {
            // INDEX 00 is held back until INDEX 01 records the track; has00 tells a pregap at
            // frame 0 from none at all.
            if (number == 0) {
                pending00 = frames;
                has00 = true;
            } else if (number == 1) {
                sheet.tracks.push_back(CueTrack{track, audio, sheet.files.size() - 1, frames, pending00, has00});
                // Closes the track, so INDEX 02 and higher or a repeated INDEX 01 add nothing.
                track = -1;
            }
        }
    }
    return sheet;
}

bool CueSheet::usable() const
{
    if (!ok || files.empty())
        return false;
    for (const CueFileRef& f : files)
        if (!f.is_binary || !f.exists)
            return false;
    return true;
}

bool CueSheet::has_non_binary_file() const
{
    for (const CueFileRef& f : files)
        if (!f.is_binary)
            return true;
    return false;
}

// Falls back to 0 when there is no data track, and also for an empty sheet, so files must be
// checked before indexing with it.
size_t CueSheet::data_file_index() const
{
    for (const CueTrack& t : tracks)
        if (!t.audio && t.file_index < files.size())
            return t.file_index;
    return 0;
}

fs::path resolve_cue_relative_file(const fs::path& base, const std::string& name)
{
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    const fs::path named(slashed);
    // A name without a root name takes the second branch, where operator/ lets an absolute path
    // replace base: on POSIX "/img/a.bin" still comes out as written.
    const fs::path candidate = (named.has_root_name() && named.has_root_directory()) ? named : base / named;

    std::error_code ec;
    const fs::file_status st = fs::status(candidate, ec);
    // An exact match wins; the folder is searched only when the name as written is missing.
    if (fs::exists(st))
        return candidate;

    const fs::path parent = candidate.parent_path();
    if (!fs::is_directory(parent, ec))
        return candidate;
    const std::string wanted = ascii_upper(candidate.filename().string());
    // Directory order is unspecified, so among entries that differ only in case either may be
    // returned. A read error ends the search and the unresolved candidate goes back.
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() == wanted.size() && ascii_upper(entry) == wanted)
            return it->path();
    }
    return candidate;
}

// ext must include the dot, as extension() does: ".cue" matches GAME.CUE, "cue" matches nothing.
bool path_has_extension_ci(const fs::path& p, const char* ext)
{
    const std::string have = p.extension().string();
    const std::string want = ext;
    return have.size() == want.size() && ascii_upper(have) == ascii_upper(want);
}

} // namespace CorvantisV4
