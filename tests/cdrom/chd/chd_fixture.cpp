/*
 * Builds CD sectors, cue/bin images and CHD files byte by byte, and runs outside programs with
 * their output sent to a log. The cue/bin writer takes its frames from the sector makers, which
 * share the header, fill and checksum helpers. The CHD builders reserve the 124-byte header first,
 * append the other parts while noting their offsets, and copy the finished header over the front
 * last, since it holds those offsets. The builders keep no changing state, so the same arguments
 * give the same bytes.
 */
#include "chd_fixture.h"

#include "cdrom/chd/chd_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the child
// gets this process's environment.
extern char** environ;

namespace chdtest {

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "corv_chd_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so dir_ can be set from tmpl only after the
    // call.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary directory");
    dir_ = tmpl;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

int run_program(const std::vector<std::string>& argv, const std::string& log)
{
    std::vector<char*> args;
    // The pointers borrow from the strings in argv, which outlive the spawn call; the cast only
    // fits the char* type of the interface. The list must end in a null pointer.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // Appending lets several runs share one log. The file actions run in the order they were
    // added, so stdout must be opened before stderr is made a copy of it.
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    // A child ended by a signal has no exit status and is reported as -1 too.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool have_chdman()
{
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "";
    size_t start = 0;
    // The <= lets the last entry, which has no colon after it, end the loop by itself. For "/a:/b"
    // start is 0, then 3, then 6, which is past the size of 5.
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos)
            end = p.size();
        if (access((p.substr(start, end - start) + "/chdman").c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

Bytes read_file(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const Bytes& data)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// ---- sectors ----

uint32_t cd_edc(const unsigned char* data, size_t len)
{
    // Works lowest bit first from a start value of 0 with no final inversion, so a run of zero
    // bytes has a checksum of 0.
    uint32_t crc = 0;
    for (size_t i = 0; i < len; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (crc >> 1) ^ 0xD8018001u : crc >> 1;
    }
    return crc;
}

namespace {

unsigned char bcd(unsigned v)
{
    // Holds for 0 to 99: 42 becomes 0x42.
    return static_cast<unsigned char>(((v / 10) << 4) | (v % 10));
}

void put_le32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void sector_header(unsigned char* s, uint32_t lba, unsigned char mode)
{
    std::memcpy(s, cd_sync_pattern, 12);
    // Disc addresses count from two seconds before LBA 0, so LBA 0 is written as 00:02:00 and LBA
    // 4350 as 01:00:00. A minute has 60 x 75 = 4,500 frames.
    uint32_t a = lba + 150;
    s[12] = bcd(a / 4500);
    s[13] = bcd((a / 75) % 60);
    s[14] = bcd(a % 75);
    s[15] = mode;
}

// Text-like, compressible user data.
void fill_user(unsigned char* p, size_t n, uint32_t lba, uint32_t seed)
{
    char line[64];
    // Two ten-digit numbers give 53 characters, so the text always fits in line and len never
    // points past it.
    int len = std::snprintf(line, sizeof line, "sector %06u of the test disc, seed %u. ", lba, seed);
    // The last quarter is zero: of 2,048 bytes, 1,536 are text and 512 are padding.
    for (size_t i = 0; i < n; ++i)
        p[i] = i < n * 3 / 4 ? static_cast<unsigned char>(line[i % size_t(len)]) : 0;
}

} // namespace

Bytes mode1_sector(uint32_t lba, uint32_t seed)
{
    Bytes s(2352, 0);
    sector_header(s.data(), lba, 1);
    fill_user(s.data() + 16, 2048, lba, seed);
    // The EDC covers the 16 bytes of sync and header and the 2,048 user bytes. It must be in place
    // before the ECC, whose parity covers it as well.
    put_le32(s.data() + 0x810, cd_edc(s.data(), 0x810));
    cd_sector_generate_ecc(s.data());
    return s;
}

Bytes mode2_sector(uint32_t lba, uint32_t seed, bool form2)
{
    Bytes s(2352, 0);
    sector_header(s.data(), lba, 2);
    const unsigned char submode = form2 ? 0x20 : 0x08;
    // The subheader is stored twice, four bytes apart, so both copies of the submode byte must
    // match. 0x20 marks Form 2 and 0x08 marks data.
    s[0x12] = s[0x16] = submode;
    if (form2) {
        fill_user(s.data() + 0x18, 2324, lba, seed);
        // The EDC starts at the subheader and leaves out sync and header: 8 + 2,324 bytes is
        // 0x91C, which ends exactly at 0x92C. Form 2 has no ECC.
        put_le32(s.data() + 0x92C, cd_edc(s.data() + 0x10, 0x91C));
    } else {
        fill_user(s.data() + 0x18, 2048, lba, seed);
        put_le32(s.data() + 0x818, cd_edc(s.data() + 0x10, 0x808));
        cd_sector_generate_ecc(s.data());
    }
    return s;
}

Bytes audio_sector(uint32_t index, uint32_t seed)
{
    Bytes s(2352);
    for (uint32_t i = 0; i < 588; ++i) {
        // Time runs on from one index to the next, so consecutive sectors join into one wave
        // without a jump.
        double t = double(index * 588 + i) / 44100.0;
        int16_t l = int16_t(8000 * std::sin(t * 2 * M_PI * (220.0 + seed)));
        int16_t r = int16_t(6000 * std::sin(t * 2 * M_PI * (330.0 + seed)));
        s[i * 4] = uint8_t(l);
        s[i * 4 + 1] = uint8_t(uint16_t(l) >> 8);
        s[i * 4 + 2] = uint8_t(r);
        s[i * 4 + 3] = uint8_t(uint16_t(r) >> 8);
    }
    return s;
}

// ---- cue/bin ----

const std::vector<CueTrackSpec>& mixed_disc()
{
    // The bin file holds 40 + 74 + 37 + 21 = 172 frames; the 75-frame pregap and the 10-frame
    // postgap appear only as cue commands.
    static const std::vector<CueTrackSpec> disc = {
        {"MODE2/2352", 0, 0, 40, 0},
        {"AUDIO", 24, 0, 50, 0},
        {"AUDIO", 0, 75, 37, 0},
        {"MODE1/2352", 0, 0, 21, 10},
    };
    return disc;
}

namespace {

// Times here count from the start of the file, without the 150 frames that sector_header adds: 114
// becomes 00:01:39.
std::string msf(uint32_t frames)
{
    char t[16];
    std::snprintf(t, sizeof t, "%02u:%02u:%02u", frames / 4500, (frames / 75) % 60, frames % 75);
    return t;
}

} // namespace

std::string write_cue_bin(const TempDir& dir, const std::string& name,
                          const std::vector<CueTrackSpec>& tracks)
{
    Bytes bin;
    std::string cue = "FILE \"" + name + ".bin\" BINARY\n";
    // Counts stored frames only, so PREGAP and POSTGAP do not move it. For mixed_disc, track 2 has
    // INDEX 00 at frame 40 and INDEX 01 at 64, and track 3 has INDEX 01 at 114.
    uint32_t pos = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const CueTrackSpec& tr = tracks[t];
        char head[64];
        std::snprintf(head, sizeof head, "  TRACK %02zu %s\n", t + 1, tr.type);
        cue += head;
        if (tr.pregap)
            cue += "    PREGAP " + msf(tr.pregap) + "\n";
        if (tr.index00)
            cue += "    INDEX 00 " + msf(pos) + "\n";
        cue += "    INDEX 01 " + msf(pos + tr.index00) + "\n";
        if (tr.postgap)
            cue += "    POSTGAP " + msf(tr.postgap) + "\n";
        bool audio = std::strcmp(tr.type, "AUDIO") == 0;
        bool mode1 = std::strcmp(tr.type, "MODE1/2352") == 0;
        for (uint32_t i = 0; i < tr.index00 + tr.frames; ++i, ++pos) {
            Bytes s;
            // A stored audio pregap is silent, and the wave starts at index i, not 0. In Mode 2
            // tracks frames 3, 8, 13 and so on are Form 2, so both forms occur in one track.
            if (audio)
                s = i < tr.index00 ? Bytes(2352, 0) : audio_sector(i, uint32_t(t));
            else if (mode1)
                s = mode1_sector(pos, uint32_t(t));
            else
                s = mode2_sector(pos, uint32_t(t), i % 5 == 3);
            bin.insert(bin.end(), s.begin(), s.end());
        }
    }
    write_file(dir.path(name + ".bin"), bin);
    std::string cue_path = dir.path(name + ".cue");
    std::ofstream(cue_path) << cue;
    return cue_path;
}

// ---- hand-made CHDs ----

namespace {

void put_be(Bytes& b, size_t at, uint64_t v, int n)
{
    // Fills from the last byte back, so b must already reach at + n; append_be grows it first.
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        b[at + size_t(i)] = uint8_t(v);
}

void append_be(Bytes& b, uint64_t v, int n)
{
    b.resize(b.size() + size_t(n));
    put_be(b, b.size() - size_t(n), v, n);
}

// Packs values highest bit first: put(1, 4) and then put(4, 4) give the single byte 0x14. Unused
// bits of the last byte stay zero.
class BitWriter {
public:
    void put(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            if (bits_ % 8 == 0)
                out.push_back(0);
            if ((v >> i) & 1)
                out.back() |= uint8_t(0x80 >> (bits_ % 8));
            ++bits_;
        }
    }
    Bytes out;

private:
    uint64_t bits_ = 0;
};

Bytes header(const uint32_t comp[4], uint64_t logical, uint64_t mapoff, uint64_t metaoff,
             uint32_t hunkbytes, uint32_t unitbytes)
{
    Bytes h(124, 0);
    std::memcpy(h.data(), "MComprHD", 8);
    put_be(h, 8, 124, 4);
    put_be(h, 12, 5, 4);
    for (int i = 0; i < 4; ++i)
        put_be(h, 16 + 4 * size_t(i), comp[i], 4);
    put_be(h, 32, logical, 8);
    put_be(h, 40, mapoff, 8);
    put_be(h, 48, metaoff, 8);
    put_be(h, 56, hunkbytes, 4);
    put_be(h, 60, unitbytes, 4);
    return h;
}

// Appends the metadata chain at the end of `file`; returns its offset (0 if none).
uint64_t append_metadata(Bytes& file, const std::vector<std::string>& texts,
                         uint32_t tag = CHD_META_CD_TRACK2)
{
    if (texts.empty())
        return 0;
    uint64_t first = file.size();
    for (size_t i = 0; i < texts.size(); ++i) {
        uint64_t at = file.size();
        uint32_t len = uint32_t(texts[i].size() + 1);
        // An entry has 16 bytes of header before its text, and len counts the closing zero. A
        // 10-character text thus puts the next entry 27 bytes on, and 0 ends the chain.
        uint64_t next = i + 1 < texts.size() ? at + 16 + len : 0;
        append_be(file, tag, 4);
        append_be(file, (1u << 24) | len, 4);
        append_be(file, next, 8);
        file.insert(file.end(), texts[i].begin(), texts[i].end());
        file.push_back(0);
    }
    return first;
}

} // namespace

Bytes build_chd(const ChdSpec& spec)
{
    // put writes only the low bits of a value, so a hunk length must stay below 2^24 and a self or
    // parent number below 65,536.
    const int lengthbits = 24, selfbits = 16, parentbits = 16;
    Bytes file(124, 0);
    uint64_t metaoff = append_metadata(file, spec.cht2);
    uint64_t datastart = file.size();
    for (const HunkSpec& h : spec.hunks)
        if (h.type <= 4)
            file.insert(file.end(), h.data.begin(), h.data.end());
    uint64_t mapoff = file.size();

    BitWriter bits;
    // Lengths in run form: escape, length 4, run of 13 + 3: all 16 symbols
    // get 4-bit codes, and symbol s is code s.
    bits.put(1, 4);
    bits.put(4, 4);
    bits.put(13, 4);
    // The symbols of all hunks come first; the lengths, CRCs and references follow in a second
    // pass over the same hunks.
    for (const HunkSpec& h : spec.hunks)
        bits.put(h.type, 4);
    // This CRC covers the expanded 12-byte records and not the packed bits, so the loop must build
    // the same records a reader would.
    uint16_t crc = 0xFFFF;
    uint64_t cur = datastart, last_self = 0, last_parent = 0;
    const uint64_t units = spec.hunkbytes / spec.unitbytes;
    for (size_t i = 0; i < spec.hunks.size(); ++i) {
        const HunkSpec& h = spec.hunks[i];
        uint8_t type = h.type;
        uint64_t offset = 0, length = 0;
        uint16_t hcrc = 0;
        if (h.type <= 4) {
            length = h.type == 4 ? spec.hunkbytes : h.data.size();
            // A stored hunk always has the full hunk size, so only types 0 to 3 spend bits on a
            // length.
            if (h.type < 4)
                bits.put(length, lengthbits);
            bits.put(h.crc, 16);
            hcrc = h.crc;
            offset = cur;
            cur += h.data.size();
        } else if (h.type == 5) {
            bits.put(h.field, selfbits);
            offset = last_self = h.field;
        } else if (h.type == 6) {
            bits.put(h.field, parentbits);
            offset = last_parent = h.field;
        } else if (h.type == 9 || h.type == 10) {
            // These types write no bits, as the target follows from the last one: after a self
            // reference to hunk 3, type 10 means hunk 4 and a following type 9 means 4 again. The
            // record holds plain type 5.
            last_self += h.type == 10;
            type = 5;
            offset = last_self;
        } else if (h.type >= 11 && h.type <= 13) {
            // Type 11 points at the same position in the parent, 12 repeats the last target and 13
            // moves on by one hunk. With 8 units a hunk, hunk 2 as type 11 gives unit 16, and a
            // following 13 gives 24.
            if (h.type == 11)
                last_parent = i * units;
            if (h.type == 13)
                last_parent += units;
            type = 6;
            offset = last_parent;
        }
        Bytes rec(12, 0);
        rec[0] = type;
        put_be(rec, 1, length, 3);
        put_be(rec, 4, offset, 6);
        put_be(rec, 10, hcrc, 2);
        crc = chd_crc16(rec.data(), rec.size(), crc);
    }
    // The map starts with 16 bytes: packed size, offset of the first hunk, CRC, the three bit
    // widths and a zero. The packed bits follow directly.
    append_be(file, bits.out.size(), 4);
    append_be(file, datastart, 6);
    append_be(file, crc, 2);
    file.push_back(uint8_t(lengthbits));
    file.push_back(uint8_t(selfbits));
    file.push_back(uint8_t(parentbits));
    file.push_back(0);
    file.insert(file.end(), bits.out.begin(), bits.out.end());

    // An explicit size allows a disc that ends inside its last hunk.
    uint64_t logical = spec.logicalbytes ? spec.logicalbytes
                                         : uint64_t(spec.hunks.size()) * spec.hunkbytes;
    Bytes h = header(spec.compressors, logical, mapoff, metaoff, spec.hunkbytes, spec.unitbytes);
    std::copy(h.begin(), h.end(), file.begin());
    return file;
}

uint64_t zero_chd_metadata_offset(uint64_t frames, uint32_t hunkbytes)
{
    // Rounds up to whole hunks, with 4 map bytes for each. Ten frames at 19,584 bytes a hunk need
    // 2 hunks, so the metadata starts at 124 + 8 = 132.
    uint64_t hunks = (frames * 2448 + hunkbytes - 1) / hunkbytes;
    return 124 + hunks * 4;
}

Bytes build_zero_chd(uint64_t frames, uint32_t hunkbytes, const std::vector<std::string>& cht2,
                     uint32_t tag)
{
    // With no compressor in the first slot, the map is read as plain 4-byte entries.
    const uint32_t none[4] = {};
    uint64_t logical = frames * 2448;
    Bytes file(zero_chd_metadata_offset(frames, hunkbytes), 0); // every entry 0: unstored
    uint64_t metaoff = append_metadata(file, cht2, tag);
    Bytes h = header(none, logical, 124, metaoff, hunkbytes, 2448);
    std::copy(h.begin(), h.end(), file.begin());
    return file;
}

} // namespace chdtest
