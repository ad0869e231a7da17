/*
 * Turns manifest text into a table of functions, each with an entry address, a CRC and the RAM
 * ranges of its code. The text is cut into lines, and each goes through length and byte checks, a
 * look for a provenance header, and then its record letter: P sets the pair id, F opens a
 * function, R adds a range to the latest F. After the last line, checks over the whole table
 * decide whether it is handed out. The caller's result is written only on success; a failure
 * yields a message instead.
 */
#include "overlays/overlay_manifest.h"

#include <cstdio>
#include <cstring>
#include <set>
#include "core/guest.h"

namespace {
constexpr size_t MAX_LINE_BYTES = 159;
// A line without a carriage return may thus hold 128 bytes; with one at or before that point,
// whatever follows it may take the line up to 159.
constexpr size_t MAX_BYTES_BEFORE_CR = 128;
// A manifest of the largest cache would stay far below this; bigger files are refused unread.
constexpr long MAX_MANIFEST_BYTES = 64L << 20;
constexpr size_t INITIAL_FUNCTIONS = 1024;
constexpr int PAIR_DIGITS = 16;
constexpr int FIELD_DIGITS = 8;
constexpr uint32_t KSEG0 = 0x80000000u;
constexpr uint32_t RAM_SIZE = 0x200000u;
constexpr uint32_t NOT_RAM_BITS = 0x1FE00000u;
// Equality with KSEG0 under this mask means a word-aligned address in the first 2 MB of KSEG0:
// 0x80010002 leaves 0x80000002 and fails.
constexpr uint32_t ENTRY_SHAPE_MASK = 0xFFE00003u;
constexpr const char* PROVENANCE_PREFIX = "# corvantis overlay provenance ";
constexpr size_t PROVENANCE_PREFIX_LEN = 31;
struct ProvenanceName {
    const char* line;
    int value;
};
constexpr ProvenanceName PROVENANCES[] = {
    {"# corvantis overlay provenance hosted-v1", MANIFEST_PROVENANCE_HOSTED},
    {"# corvantis overlay provenance orphan-v1", MANIFEST_PROVENANCE_ORPHAN},
};

bool is_blank(char c) { return c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the hexadecimal fields of one record line after its letter.
bool read_fields(const std::string& line, size_t pos, int count, int max_digits, uint64_t* out)
{
    for (int f = 0; f < count; ++f) {
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        uint64_t v = 0;
        int digits = 0;
        for (; pos < line.size() && hex_digit(line[pos]) >= 0; ++pos, ++digits) {
            // Leading zeros count as digits, so 080010000 is refused with a limit of 8. The limit
            // also keeps v from losing high bits: 16 digits fill 64 bits exactly.
            if (digits == max_digits) return false;
            v = (v << 4) | uint64_t(hex_digit(line[pos]));
        }
        if (digits == 0) return false;
        // A 0x prefix fails here: the 0 is read as a field and the x is not blank.
        if (pos < line.size() && !is_blank(line[pos])) return false;
        out[f] = v;
    }
    for (; pos < line.size(); ++pos)
        if (!is_blank(line[pos])) return false;
    return true;
}

struct ParseState {
    ParsedManifest* out = nullptr;
    int headers = 0;
    std::string problem;
};

void note_provenance(ParseState& st, const std::string& line)
{
    size_t n = line.size();
    if (n && line[n - 1] == '\r') --n;
    if (n <= PROVENANCE_PREFIX_LEN - 1 || line.compare(0, PROVENANCE_PREFIX_LEN, PROVENANCE_PREFIX) != 0) return;
    int value = MANIFEST_PROVENANCE_OTHER;
    for (const ProvenanceName& p : PROVENANCES)
        if (line.compare(0, n, p.line) == 0 && n == strlen(p.line)) value = p.value;
    // A second header makes the provenance OTHER even if it repeats the first.
    st.out->provenance = st.headers++ == 0 ? value : MANIFEST_PROVENANCE_OTHER;
}

bool record_line(ParseState& st, char letter, const std::string& line, size_t pos)
{
    uint64_t v[2] = {};
    ParsedManifest& m = *st.out;
    if (letter == 'P') {
        if (!read_fields(line, pos, 1, PAIR_DIGITS, v)) return st.problem = "bad pair line", false;
        if (m.has_pair) return st.problem = "second pair line", false;
        m.has_pair = true;
        m.pair_id = v[0];
        return true;
    }
    // The fields must be well formed even for a range that is then ignored for want of a function.
    if (!read_fields(line, pos, 2, FIELD_DIGITS, v)) return st.problem = "bad field", false;
    if (letter == 'F') {
        if (m.funcs.size() == m.funcs.capacity()) m.funcs.reserve(m.funcs.capacity() * 2);
        ManifestFunction f;
        // The entry is moved to KSEG0 whatever segment it was written in, while range starts are
        // kept as written.
        f.entry = (uint32_t(v[0]) & psx::PHYS_MASK) | KSEG0;
        f.crc = uint32_t(v[1]);
        f.valid = 1;
        m.funcs.push_back(f);
        return true;
    }
    if (m.funcs.empty()) return true;  // a range before any function is ignored
    ManifestFunction& f = m.funcs.back();
    if (v[1] == 0) return st.problem = "range of length 0", false;
    if (f.nranges == OVERLAY_MAX_RANGES) return st.problem = "more than 16 ranges for one function", false;
    f.start[f.nranges] = uint32_t(v[0]);
    f.len[f.nranges] = uint32_t(v[1]);
    ++f.nranges;
    return true;
}

bool parse_line(ParseState& st, const std::string& line)
{
    if (line.empty()) return true;
    size_t cr = line.find('\r');
    if ((cr == std::string::npos ? line.size() : cr) > MAX_BYTES_BEFORE_CR)
        return st.problem = "line too long", false;
    // Unsigned, so that bytes from 0x80 up do not compare as negative.
    for (unsigned char c : line)
        if (c == 0 || c >= 0x80) return st.problem = "NUL or non-ASCII byte", false;
    note_provenance(st, line);
    size_t pos = 0;
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos == line.size()) return true;
    char letter = line[pos];
    if (letter != 'P' && letter != 'F' && letter != 'R') return true;
    // A word such as Foo is skipped as unknown text, but a lone F goes on and fails as a bad
    // field.
    if (pos + 1 < line.size() && !is_blank(line[pos + 1])) return true;
    return record_line(st, letter, line, pos + 1);
}

bool in_range(uint32_t addr, uint32_t start, uint32_t len)
{
    return addr >= start && uint64_t(addr) < uint64_t(start) + len;
}

// The checks over the whole manifest after its last line.
bool whole_manifest_ok(const ParsedManifest& m, std::string* problem)
{
    if (m.funcs.empty()) return *problem = "no function lines", false;
    // The strict shape check is applied to the last function alone; the loop below holds the
    // looser checks that cover the whole table.
    if (!man_structurally_valid(m.funcs.back())) return *problem = "last function is malformed", false;
    std::set<uint32_t> entries;
    for (const ManifestFunction& f : m.funcs) {
        char where[48];
        snprintf(where, sizeof where, "function 0x%08X: ", f.entry);
        if (f.nranges == 0) return *problem = std::string(where) + "no ranges", false;
        uint32_t entry = f.entry & psx::PHYS_MASK;
        bool covered = false;
        for (int r = 0; r < f.nranges; ++r) {
            uint32_t s = f.start[r] & psx::PHYS_MASK;
            if ((f.start[r] & NOT_RAM_BITS) || uint64_t(s) + f.len[r] > RAM_SIZE)
                return *problem = std::string(where) + "range outside RAM", false;
            covered |= in_range(entry, s, f.len[r]);
        }
        if (!covered) return *problem = std::string(where) + "entry outside its ranges", false;
        if (!entries.insert(entry).second) return *problem = std::string(where) + "duplicate entry", false;
    }
    return true;
}
}  // namespace

bool manifest_parse_text(const std::string& text, ParsedManifest* out, std::string* error)
{
    // Filled locally, so a failed parse leaves the caller's manifest untouched.
    ParsedManifest m;
    m.funcs.reserve(INITIAL_FUNCTIONS);
    ParseState st;
    st.out = &m;
    std::string line;
    int line_no = 1;
    bool ok = true;
    // Runs one step past the text so that a last line without a newline is parsed too; after a
    // final newline the leftover line is empty and is dropped.
    for (size_t i = 0; ok && i <= text.size(); ++i) {
        bool end = i == text.size();
        if (!end && text[i] != '\n') {
            if (line.size() == MAX_LINE_BYTES) st.problem = "line too long", ok = false;
            else line.push_back(text[i]);
            continue;
        }
        if (end && line.empty()) break;
        ok = parse_line(st, line);
        line.clear();
        // Stays put on failure, so the message names the line that failed.
        if (ok) ++line_no;
    }
    if (!ok) {
        if (error) *error = "line " + std::to_string(line_no) + ": " + st.problem;
        return false;
    }
    std::string problem;
    if (!whole_manifest_ok(m, &problem)) {
        if (error) *error = problem;
        return false;
    }
    *out = std::move(m);
    return true;
}

bool manifest_parse_file(const std::string& path, ParsedManifest* out, std::string* error)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = path + ": cannot open";
        return false;
    }
    std::string text;
    char buf[4096];
    size_t got;
    bool too_big = false;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so the text held in memory stays within the limit.
        if (long(text.size() + got) > MAX_MANIFEST_BYTES) {
            too_big = true;
            break;
        }
        text.append(buf, got);
    }
    fclose(f);
    if (too_big) {
        if (error) *error = path + ": manifest too large";
        return false;
    }
    std::string why;
    if (!manifest_parse_text(text, out, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return true;
}

// Stricter than the parser's loop over the table: ranges must start in KSEG0, be word-aligned and
// not overlap, and the entry's full four bytes must lie in one range.
int man_structurally_valid(const ManifestFunction& f)
{
    if (!f.valid || f.nranges < 1 || f.nranges > OVERLAY_MAX_RANGES) return 0;
    if ((f.entry & ENTRY_SHAPE_MASK) != KSEG0) return 0;
    uint32_t entry = f.entry & psx::PHYS_MASK;
    bool holds_entry = false;
    for (int r = 0; r < f.nranges; ++r) {
        uint32_t w = f.start[r], len = f.len[r];
        if (w < KSEG0 || w >= KSEG0 + RAM_SIZE) return 0;
        uint32_t s = w & psx::PHYS_MASK;
        if ((s | len) & 3 || len < 4 || uint64_t(s) + len > RAM_SIZE) return 0;
        for (int q = 0; q < r; ++q) {
            uint32_t qs = f.start[q] & psx::PHYS_MASK;
            // Touching ranges pass: 0x10000 with length 0x10 and 0x10010 with length 8 share no
            // byte, as 0x10010 < 0x10010 is false. Each pair is tested once, since q stays below
            // r.
            if (uint64_t(s) < uint64_t(qs) + f.len[q] && uint64_t(qs) < uint64_t(s) + len) return 0;
        }
        holds_entry |= entry >= s && uint64_t(entry) + 4 <= uint64_t(s) + len;
    }
    return holds_entry ? 1 : 0;
}
