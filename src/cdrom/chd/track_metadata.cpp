// CD track metadata text (CHT2 and the older CHTR) and the track types'
// frame layouts.
#include "cdrom/chd/chd.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

struct TrackTypeInfo {
    const char* name;
    uint32_t user_offset; // where the 2,048 user bytes start in the frame
    bool raw;             // the frame holds a whole 2,352-byte sector
};

// Cooked types hold their data from byte 0 of the frame (MODE2 and
// MODE2_FORM_MIX start with the 8-byte subheader); raw Mode 1 sectors carry
// user data after sync and header, raw Mode 2 sectors after the subheader too.
// Audio is read at the Mode 2 offset.
constexpr TrackTypeInfo k_track_types[] = {
    {"MODE1", 0, false},       {"MODE1_RAW", 16, true},     {"MODE2", 8, false},
    {"MODE2_FORM1", 0, false}, {"MODE2_FORM2", 0, false},   {"MODE2_FORM_MIX", 8, false},
    {"MODE2_RAW", 24, true},   {"AUDIO", 24, true},
};
constexpr size_t k_max_word = 63;
constexpr int64_t k_max_track = 99;
constexpr int64_t k_max_frames = INT32_MAX;

void skip_spaces(const char*& p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
}

bool key(const char*& p, const char* name)
{
    skip_spaces(p);
    size_t n = std::strlen(name);
    if (std::strncmp(p, name, n) != 0)
        return false;
    p += n;
    return true;
}

bool number(const char*& p, int64_t lo, int64_t hi, uint32_t* out)
{
    skip_spaces(p);
    const char* end = p;
    while (std::isdigit(uint8_t(*end)) || (end == p && (*end == '-' || *end == '+')))
        ++end;
    int64_t v = 0;
    const char* from = *p == '+' ? p + 1 : p;
    auto r = std::from_chars(from, end, v);
    if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi)
        return false;
    p = end;
    *out = uint32_t(v);
    return true;
}

bool word(const char*& p, std::string* out)
{
    skip_spaces(p);
    const char* end = p;
    while (*end && !std::isspace(uint8_t(*end)))
        ++end;
    if (end == p || size_t(end - p) > k_max_word)
        return false;
    out->assign(p, end);
    p = end;
    return true;
}

} // namespace

bool chd_parse_track_metadata(const char* text, bool with_gaps, ChdTrackMetadata* out)
{
    const char* p = text;
    uint32_t track = 0;
    std::string type;
    ChdTrackMetadata m;
    if (!key(p, "TRACK:") || !number(p, 1, k_max_track, &track) || !key(p, "TYPE:") ||
        !word(p, &type) || !key(p, "SUBTYPE:") || !word(p, &m.subtype) || !key(p, "FRAMES:") ||
        !number(p, 1, k_max_frames, &m.frames))
        return false;
    if (with_gaps &&
        (!key(p, "PREGAP:") || !number(p, 0, k_max_frames, &m.pregap) || !key(p, "PGTYPE:") ||
         !word(p, &m.pgtype) || !key(p, "PGSUB:") || !word(p, &m.pgsub) ||
         !key(p, "POSTGAP:") || !number(p, 0, k_max_frames, &m.postgap)))
        return false;
    m.track = int(track);
    for (size_t i = 0; i < std::size(k_track_types); ++i) {
        if (type == k_track_types[i].name) {
            m.type = ChdTrackType(i);
            *out = m;
            return true;
        }
    }
    return false;
}

const char* chd_track_type_name(ChdTrackType type)
{
    return k_track_types[size_t(type)].name;
}

uint32_t chd_track_user_offset(ChdTrackType type)
{
    return k_track_types[size_t(type)].user_offset;
}

bool chd_track_is_raw(ChdTrackType type)
{
    return k_track_types[size_t(type)].raw;
}
