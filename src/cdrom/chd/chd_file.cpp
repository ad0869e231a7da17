// Opening a version 5 CHD (header, hunk map, codecs) and reading its hunks.
#include "cdrom/chd/chd_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// ---- header layout (all integers big-endian) ----
constexpr char k_magic[8] = {'M', 'C', 'o', 'm', 'p', 'r', 'H', 'D'};
constexpr size_t k_magic_bytes = 8;
constexpr size_t k_length_offset = 8;
constexpr size_t k_version_offset = 12;
constexpr size_t k_compressors_offset = 16;
constexpr size_t k_logicalbytes_offset = 32;
constexpr size_t k_mapoffset_offset = 40;
constexpr size_t k_metaoffset_offset = 48;
constexpr size_t k_hunkbytes_offset = 56;
constexpr size_t k_unitbytes_offset = 60;
constexpr size_t k_rawsha1_offset = 64;
constexpr size_t k_sha1_offset = 84;
constexpr size_t k_parentsha1_offset = 104;
constexpr size_t k_sha1_bytes = 20;
constexpr uint32_t k_version = 5;
constexpr uint32_t k_header_bytes = 124;
// Header lengths of versions 1-4, which are recognised only to refuse them.
constexpr uint32_t k_old_header_bytes[5] = {0, 76, 80, 120, 108};

// Bounds that keep a damaged header from asking for absurd memory: hunks of
// CD images are a few dozen KB, and a CD holds well under a million frames.
constexpr uint32_t k_max_hunk_bytes = 1u << 24;
constexpr uint64_t k_max_hunks = 1u << 22;

// ---- compressed map ----
constexpr size_t k_map_header_bytes = 16;
// One type byte, 3 bytes of length, 6 of offset and 2 of CRC, in that order.
constexpr size_t k_map_record_bytes = 12; // expanded entry, input of the map CRC
constexpr int k_map_symbols = 16;
constexpr int k_map_maxbits = 8;
constexpr int k_max_field_bits = 32;
constexpr int k_crc_bits = 16;
// A type symbol, or a run of up to 274 hunks in three symbols of at least one
// bit: no map describes more than this many hunks per bit.
constexpr uint64_t k_max_hunks_per_map_bit = 92;
constexpr uint64_t k_max_run = 274;

// Symbols 0-3 are not listed because they name the codec slots directly. Symbols 7 and 8 are used
// up while the types are decoded, and 9-13 are shorthand that the field pass rewrites to a plain
// self or parent entry, so none of these reaches the finished map.
enum MapSymbol : uint32_t {
    SYM_UNCOMPRESSED = 4,
    SYM_SELF = 5,
    SYM_PARENT = 6,
    SYM_RLE_SMALL = 7,
    SYM_RLE_LARGE = 8,
    SYM_SELF_SAME = 9,
    SYM_SELF_NEXT = 10,
    SYM_PARENT_SELF = 11,
    SYM_PARENT_SAME = 12,
    SYM_PARENT_NEXT = 13,
    SYM_INVALID_FIRST = 14,
};
// The hunk at the run symbol itself also takes the repeated type, so a small run covers 3 to 18
// hunks and a large one 19 to 274. The two ranges meet without overlapping.
constexpr uint32_t k_rle_small_base = 2;
constexpr uint32_t k_rle_large_base = 2 + 16;

uint64_t be(const unsigned char* p, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Writes the low n bytes of `v`; higher bytes are dropped.
void put_be(unsigned char* p, uint64_t v, int n)
{
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        p[i] = uint8_t(v);
}

std::string hex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

bool all_zero(const unsigned char* p, size_t n)
{
    return std::all_of(p, p + n, [](unsigned char c) { return c == 0; });
}

// ---- header ----

ChdError check_version(ChdFile* chd, const unsigned char* h, size_t got)
{
    // The signature and both fields read below need 16 bytes, so a shorter file is refused before
    // its length and version are looked at.
    if (got < k_version_offset + 4 || std::memcmp(h, k_magic, k_magic_bytes) != 0)
        return chd->fail(CHDERR_INVALID_FILE, "not a CHD file (no MComprHD signature)");
    uint32_t length = uint32_t(be(h + k_length_offset, 4));
    uint32_t version = uint32_t(be(h + k_version_offset, 4));
    // The range test on the version comes first because it guards the table index. A version of
    // 1-4 whose length does not match the table falls through to the message about a corrupt
    // header.
    if (version >= 1 && version < k_version && length == k_old_header_bytes[version])
        return chd->fail(CHDERR_UNSUPPORTED_VERSION,
                         "CHD version " + std::to_string(version) +
                             " is not supported (only version 5 is); upgrade it with "
                             "`chdman copy -i old.chd -o new.chd`");
    if (version != k_version)
        return chd->fail(CHDERR_INVALID_FILE,
                         "unknown or corrupt CHD header (version " + std::to_string(version) +
                             ", header length " + std::to_string(length) + ")");
    if (length != k_header_bytes)
        return chd->fail(CHDERR_INVALID_FILE, "corrupt CHD header (length " +
                                                  std::to_string(length) + ", expected 124)");
    // Tested last because the older headers are shorter than 124 bytes: a tiny file of version 1-4
    // still gets the message about its version instead of one about a cut-off header.
    if (got < k_header_bytes)
        return chd->fail(CHDERR_INVALID_FILE, "the file ends inside the CHD header");
    return CHDERR_NONE;
}

ChdError parse_header(ChdFile* chd, const unsigned char* h)
{
    ChdHeader& hd = chd->header;
    hd.length = uint32_t(be(h + k_length_offset, 4));
    hd.version = uint32_t(be(h + k_version_offset, 4));
    for (int i = 0; i < CHD_CODEC_SLOTS; ++i)
        hd.compression[i] = uint32_t(be(h + k_compressors_offset + 4 * i, 4));
    hd.logicalbytes = be(h + k_logicalbytes_offset, 8);
    hd.mapoffset = be(h + k_mapoffset_offset, 8);
    hd.metaoffset = be(h + k_metaoffset_offset, 8);
    hd.hunkbytes = uint32_t(be(h + k_hunkbytes_offset, 4));
    hd.unitbytes = uint32_t(be(h + k_unitbytes_offset, 4));
    std::memcpy(hd.rawsha1, h + k_rawsha1_offset, k_sha1_bytes);
    std::memcpy(hd.sha1, h + k_sha1_offset, k_sha1_bytes);
    std::memcpy(hd.parentsha1, h + k_parentsha1_offset, k_sha1_bytes);

    // The zero tests must stand first, since the remainder here and the division below would
    // otherwise divide by zero. Whole units per hunk are also what the parent offsets in the
    // compressed map count in.
    if (hd.hunkbytes == 0 || hd.unitbytes == 0 || hd.hunkbytes % hd.unitbytes != 0)
        return chd->fail(CHDERR_INVALID_FILE,
                         "bad hunk size " + std::to_string(hd.hunkbytes) + " / unit size " +
                             std::to_string(hd.unitbytes));
    if (hd.hunkbytes > k_max_hunk_bytes)
        return chd->fail(CHDERR_INVALID_FILE,
                         "hunk size " + std::to_string(hd.hunkbytes) + " is too large");
    // Rounds up without an addition that could overflow: 50,000 logical bytes in hunks of 19,584
    // give 2 full hunks and 1 for the remainder, so 3.
    uint64_t hunks = hd.logicalbytes / hd.hunkbytes + (hd.logicalbytes % hd.hunkbytes != 0);
    if (hunks > k_max_hunks)
        return chd->fail(CHDERR_INVALID_FILE, "logical size " + std::to_string(hd.logicalbytes) +
                                                  " is too large for a CD image");
    hd.hunkcount = uint32_t(hunks);
    if (!all_zero(hd.parentsha1, k_sha1_bytes))
        return chd->fail(CHDERR_REQUIRES_PARENT,
                         "this CHD needs its parent CHD (parent SHA-1 " +
                             hex(hd.parentsha1, k_sha1_bytes) +
                             "); CHDs with a parent are not supported");
    // Both map readers subtract this offset from the file size in unsigned arithmetic, so it has
    // to be proved smaller here first.
    if (hd.mapoffset < k_header_bytes || hd.mapoffset >= chd->file_size)
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map offset lies outside the file");
    if (hd.metaoffset != 0 && (hd.metaoffset < k_header_bytes || hd.metaoffset >= chd->file_size))
        return chd->fail(CHDERR_INVALID_FILE, "the metadata offset lies outside the file");
    return CHDERR_NONE;
}

ChdError make_codecs(ChdFile* chd)
{
    // An empty slot keeps its null pointer and the slot numbers stay as in the header, because map
    // entries choose their codec by slot. An entry that names an empty slot is refused later, in
    // check_map_entries.
    for (int i = 0; i < CHD_CODEC_SLOTS; ++i) {
        uint32_t code = chd->header.compression[i];
        if (code == CHD_CODEC_NONE)
            continue;
        std::string why;
        chd->codecs[i] = chd_make_codec(code, chd->header.hunkbytes, &why);
        if (!chd->codecs[i])
            return chd->fail(CHDERR_UNSUPPORTED_CODEC, why);
    }
    return CHDERR_NONE;
}

// ---- maps ----

ChdError read_uncompressed_map(ChdFile* chd)
{
    const ChdHeader& hd = chd->header;
    const size_t entry_bytes = 4;
    uint64_t bytes = uint64_t(hd.hunkcount) * entry_bytes;
    // Compared before the buffer is allocated, so a damaged hunk count cannot ask for more memory
    // than the file has bytes left.
    if (bytes > chd->file_size - hd.mapoffset)
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map runs past the end of the file");
    std::vector<unsigned char> raw(bytes);
    if (!chd->read_at(hd.mapoffset, raw.data(), raw.size()))
        return chd->fail(CHDERR_READ_ERROR, "cannot read the hunk map");
    chd->map.resize(hd.hunkcount);
    for (uint32_t i = 0; i < hd.hunkcount; ++i) {
        uint64_t e = be(raw.data() + size_t(i) * entry_bytes, entry_bytes);
        ChdMapEntry& m = chd->map[i];
        if (e == 0) // unstored hunk: zeros (no parent)
            continue;
        m.type = CHD_HUNK_UNCOMPRESSED;
        // Entries count in whole hunks from the start of the file: entry 3 with 19,584-byte hunks
        // means byte 58,752. A 32-bit entry times at most 2^24 stays far below the 64-bit limit.
        m.offset = e * hd.hunkbytes;
        m.length = hd.hunkbytes;
        if (m.offset + hd.hunkbytes > chd->file_size)
            return chd->fail(CHDERR_INVALID_FILE,
                             "hunk " + std::to_string(i) + " lies outside the file");
    }
    return CHDERR_NONE;
}

// First pass over the bitstream: one type per hunk, with run-length codes.
bool decode_map_types(ChdBitReader& bits, const ChdHuffman& code, uint32_t hunks,
                      std::vector<uint8_t>* types)
{
    types->resize(hunks);
    // A run symbol before any plain type repeats the starting value 0, which is codec slot 0.
    uint32_t last = 0, repeat = 0;
    for (uint32_t i = 0; i < hunks; ++i) {
        if (repeat > 0) {
            (*types)[i] = uint8_t(last);
            --repeat;
            continue;
        }
        int s = code.decode(bits);
        if (s < 0 || bits.overrun() || uint32_t(s) >= SYM_INVALID_FIRST)
            return false;
        if (s == SYM_RLE_SMALL || s == SYM_RLE_LARGE) {
            int hi = code.decode(bits);
            int lo = s == SYM_RLE_LARGE ? code.decode(bits) : 0;
            if (hi < 0 || lo < 0)
                return false;
            // Repeats counted here come after the current hunk. A large run with hi = 1 and lo = 5
            // gives 18 + 16 + 5 = 39 repeats, so 40 hunks in all. Repeats left over after the last
            // hunk are dropped.
            repeat = s == SYM_RLE_SMALL ? k_rle_small_base + uint32_t(hi)
                                        : k_rle_large_base + 16 * uint32_t(hi) + uint32_t(lo);
        } else {
            last = uint32_t(s);
        }
        (*types)[i] = uint8_t(last);
    }
    // The reads inside a run symbol are not tested for overrun on the spot, so this last test also
    // covers them.
    return !bits.overrun();
}

struct MapFieldBits {
    int length, self, parent;
};

// Second pass, straight on in the same bitstream: each hunk's fields. Also
// folds each expanded record into the map CRC.
void decode_map_fields(ChdFile* chd, ChdBitReader& bits, const std::vector<uint8_t>& types,
                       const MapFieldBits& fb, uint64_t datastart, uint16_t* crc)
{
    const ChdHeader& hd = chd->header;
    const uint64_t units_per_hunk = hd.hunkbytes / hd.unitbytes;
    // Stored hunks carry no offset in the bitstream; they lie back to back from `datastart` in
    // hunk order. With a start of 1,000 and lengths of 5,000 and 700, the offsets are 1,000 and
    // 6,000, and the next hunk begins at 6,700.
    uint64_t cur = datastart, last_self = 0, last_parent = 0;
    *crc = 0xFFFF;
    for (uint32_t i = 0; i < hd.hunkcount; ++i) {
        ChdMapEntry& m = chd->map[i];
        uint32_t t = types[i];
        // The symbol is stored as the entry type unchanged, so CHD_HUNK_UNCOMPRESSED,
        // CHD_HUNK_SELF and CHD_HUNK_PARENT have to equal symbols 4, 5 and 6. Renumbering either
        // set alone would break the later type tests and the map CRC.
        m.type = uint8_t(t);
        if (t <= SYM_UNCOMPRESSED) { // codec slots 0-3, or stored as is
            m.length = t == SYM_UNCOMPRESSED ? hd.hunkbytes : bits.read(fb.length);
            m.crc = uint16_t(bits.read(k_crc_bits));
            m.has_crc = true;
            m.offset = cur;
            cur += m.length;
        } else if (t == SYM_SELF) {
            m.offset = last_self = bits.read(fb.self);
        } else if (t == SYM_PARENT) {
            m.offset = last_parent = bits.read(fb.parent);
        } else if (t == SYM_SELF_SAME || t == SYM_SELF_NEXT) {
            // The reference moves on by one hunk before use: after a self entry for hunk 40, a
            // "next" names 41 and a following "same" names 41 again.
            if (t == SYM_SELF_NEXT)
                ++last_self;
            m.type = CHD_HUNK_SELF;
            m.offset = last_self;
        } else {
            // Parent offsets count units, not hunks. With 8 units per hunk, hunk 10 referring to
            // its own position gives 80, and a "next" after it gives 88.
            if (t == SYM_PARENT_SELF)
                last_parent = uint64_t(i) * units_per_hunk;
            else if (t == SYM_PARENT_NEXT)
                last_parent += units_per_hunk;
            m.type = CHD_HUNK_PARENT;
            m.offset = last_parent;
        }
        // The CRC covers the expanded entry, after the shorthand types have been rewritten and
        // with the fields in big-endian order, and each record continues from the previous value.
        // Changing the order or the widths makes valid maps fail.
        unsigned char rec[k_map_record_bytes];
        rec[0] = m.type;
        put_be(rec + 1, m.length, 3);
        put_be(rec + 4, m.offset, 6);
        put_be(rec + 10, m.crc, 2);
        *crc = chd_crc16(rec, sizeof rec, *crc);
    }
}

ChdError read_compressed_map(ChdFile* chd)
{
    const ChdHeader& hd = chd->header;
    unsigned char mh[k_map_header_bytes];
    // This size test also keeps the subtraction in the map length test below from wrapping around.
    if (k_map_header_bytes > chd->file_size - hd.mapoffset ||
        !chd->read_at(hd.mapoffset, mh, sizeof mh))
        return chd->fail(CHDERR_INVALID_FILE, "the file ends inside the hunk map header");
    uint64_t map_bytes = be(mh, 4);
    uint64_t datastart = be(mh + 4, 6);
    uint16_t stored_crc = uint16_t(be(mh + 10, 2));
    MapFieldBits fb{mh[12], mh[13], mh[14]};
    if (map_bytes > chd->file_size - hd.mapoffset - k_map_header_bytes)
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map runs past the end of the file");
    // The widths come from the file as whole bytes, up to 255, and the fields are read into 32-bit
    // values.
    if (fb.length > k_max_field_bits || fb.self > k_max_field_bits ||
        fb.parent > k_max_field_bits)
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map header is corrupt");
    // Limits the tables sized by the hunk count to what the map could describe. A map of 10 bytes
    // allows at most 80 * 92 + 274 = 7,634 hunks.
    if (hd.hunkcount > map_bytes * 8 * k_max_hunks_per_map_bit + k_max_run)
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map is too short for the logical size");
    std::vector<unsigned char> raw(map_bytes);
    if (!chd->read_at(hd.mapoffset + k_map_header_bytes, raw.data(), raw.size()))
        return chd->fail(CHDERR_READ_ERROR, "cannot read the hunk map");

    ChdBitReader bits(raw.data(), raw.size());
    ChdHuffman code(k_map_symbols, k_map_maxbits);
    std::vector<uint8_t> types;
    // The code table, the types and the fields follow each other in one bitstream without
    // alignment, so these reads must keep this order and share the same reader.
    if (!code.import_rle(bits) || !decode_map_types(bits, code, hd.hunkcount, &types))
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map is corrupt");
    chd->map.resize(hd.hunkcount);
    uint16_t crc = 0;
    decode_map_fields(chd, bits, types, fb, datastart, &crc);
    // decode_map_fields does not stop at the end of the data, so its result counts only once this
    // test and the CRC comparison have passed.
    if (bits.overrun())
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map is truncated");
    if (crc != stored_crc)
        return chd->fail(CHDERR_INVALID_FILE, "the hunk map fails its CRC check");
    return CHDERR_NONE;
}

// A compressed hunk larger than this is damage: the writer stores a hunk
// uncompressed when no codec makes it smaller.
uint64_t max_compressed_bytes(const ChdHeader& hd)
{
    const uint64_t slack = 4096;
    return uint64_t(hd.hunkbytes) * 2 + slack;
}

// Runs once over the finished map so that chd_read can use codec slots, lengths and offsets
// without testing them again. It must come before resolve_self_references, which follows self
// offsets as indices and relies on them being below the hunk count.
ChdError check_map_entries(ChdFile* chd)
{
    const ChdHeader& hd = chd->header;
    size_t largest = 0;
    for (uint32_t i = 0; i < hd.hunkcount; ++i) {
        const ChdMapEntry& m = chd->map[i];
        std::string where = "hunk " + std::to_string(i);
        if (m.type == CHD_HUNK_PARENT)
            return chd->fail(CHDERR_REQUIRES_PARENT,
                             "this CHD needs its parent CHD (" + where +
                                 " refers to it); CHDs with a parent are not supported");
        if (m.type < CHD_CODEC_SLOTS) {
            if (!chd->codecs[m.type])
                return chd->fail(CHDERR_INVALID_FILE, where + " uses empty codec slot " +
                                                          std::to_string(m.type));
            if (m.length == 0 || m.length > max_compressed_bytes(hd))
                return chd->fail(CHDERR_INVALID_FILE, where + " has a bad compressed length");
            largest = std::max<size_t>(largest, m.length);
        }
        if ((m.type < CHD_CODEC_SLOTS || m.type == CHD_HUNK_UNCOMPRESSED) &&
            (m.offset > chd->file_size || m.length > chd->file_size - m.offset))
            return chd->fail(CHDERR_INVALID_FILE, where + " lies outside the file");
        if (m.type == CHD_HUNK_SELF && m.offset >= hd.hunkcount)
            return chd->fail(CHDERR_INVALID_FILE, where + " refers to a hunk past the end");
    }
    // One buffer for the largest compressed hunk is allocated at open, so chd_read can read any
    // hunk into it without resizing.
    chd->compressed.resize(largest);
    return CHDERR_NONE;
}

// Replaces every self reference by the entry it finally names, failing on
// reference loops. Each entry is walked once.
ChdError resolve_self_references(ChdFile* chd)
{
    enum : uint8_t { OPEN = 0, WALKING = 1, DONE = 2 };
    std::vector<ChdMapEntry>& map = chd->map;
    std::vector<uint8_t> state(map.size(), OPEN);
    std::vector<uint32_t> path;
    for (uint32_t i = 0; i < map.size(); ++i) {
        uint32_t at = i;
        path.clear();
        // If hunk 2 refers to 5 and 5 to 9, a stored hunk, the walk from 2 collects 2 and 5 and
        // stops at 9; both then become copies of entry 9. Reaching a WALKING entry means the path
        // has returned to itself, as when hunk 4 refers to 4.
        while (map[at].type == CHD_HUNK_SELF && state[at] != DONE) {
            if (state[at] == WALKING)
                return chd->fail(CHDERR_INVALID_FILE,
                                 "hunk " + std::to_string(i) + " is part of a reference loop");
            state[at] = WALKING;
            path.push_back(at);
            at = uint32_t(map[at].offset);
        }
        const ChdMapEntry target = map[at];
        for (uint32_t p : path) {
            // The whole entry is copied, including its CRC, so a former reference is read and
            // checked exactly like its target. No self entry is left after the loop.
            map[p] = target;
            state[p] = DONE;
        }
        state[i] = DONE;
    }
    return CHDERR_NONE;
}

ChdError open_file(ChdFile* chd)
{
    chd->file.open(chd->path, std::ios::binary);
    if (!chd->file)
        return chd->fail(CHDERR_FILE_NOT_FOUND, "cannot open the file");
    chd->file.seekg(0, std::ios::end);
    std::streamoff size = chd->file.tellg();
    if (size < 0)
        return chd->fail(CHDERR_READ_ERROR, "cannot find the file's size");
    chd->file_size = uint64_t(size);
    // Zeroed because a short file fills only the first `got` bytes; check_version gets that count
    // as well and refuses such a file.
    unsigned char h[k_header_bytes] = {};
    size_t got = size_t(std::min<uint64_t>(chd->file_size, k_header_bytes));
    if (!chd->read_at(0, h, got))
        return chd->fail(CHDERR_READ_ERROR, "cannot read the header");
    ChdError err = check_version(chd, h, got);
    if (err == CHDERR_NONE)
        err = parse_header(chd, h);
    // Codecs come before the map because check_map_entries tests that the slots in use are filled,
    // and they need the hunk size that parse_header has validated.
    if (err == CHDERR_NONE)
        err = make_codecs(chd);
    if (err != CHDERR_NONE)
        return err;
    // The first codec slot alone decides the map format: when it is empty, the map is the plain
    // table of 4-byte entries.
    bool compressed = chd->header.compression[0] != CHD_CODEC_NONE;
    err = compressed ? read_compressed_map(chd) : read_uncompressed_map(chd);
    if (err == CHDERR_NONE)
        err = check_map_entries(chd);
    if (err == CHDERR_NONE)
        err = resolve_self_references(chd);
    std::string why;
    if (err == CHDERR_NONE && !chd_read_metadata_chain(chd, &why))
        err = chd->fail(CHDERR_INVALID_FILE, why);
    return err;
}

} // namespace

// Reads exactly `len` bytes or returns false. The state is cleared before and after, since a
// stream left in a failed state would refuse later seeks and reads too.
bool ChdFile::read_at(uint64_t offset, void* dst, size_t len)
{
    if (offset > file_size || len > file_size - offset)
        return false;
    file.clear();
    file.seekg(std::streamoff(offset));
    file.read(static_cast<char*>(dst), std::streamsize(len));
    bool ok = file.good() && size_t(file.gcount()) == len;
    file.clear();
    return ok;
}

// Returns the code it was given so that callers can record the message and leave in one statement.
// Each call replaces the previous message, and a later success does not clear it.
ChdError ChdFile::fail(ChdError err, const std::string& what)
{
    last_error = path + ": " + what;
    return err;
}

ChdError chd_open(const char* path, ChdFile** out, std::string* message)
{
    if (!out)
        return CHDERR_INVALID_PARAMETER;
    *out = nullptr;
    if (!path) {
        if (message)
            *message = "no CHD path given";
        return CHDERR_INVALID_PARAMETER;
    }
    auto chd = std::make_unique<ChdFile>();
    chd->path = path;
    ChdError err = open_file(chd.get());
    if (err != CHDERR_NONE) {
        // The message has to be copied here, because the ChdFile that holds it is destroyed on
        // return.
        if (message)
            *message = chd->last_error;
        return err;
    }
    *out = chd.release();
    return CHDERR_NONE;
}

void chd_close(ChdFile* chd)
{
    delete chd;
}

const ChdHeader* chd_get_header(const ChdFile* chd)
{
    return chd ? &chd->header : nullptr;
}

// Looks the hunk up in the resolved map, then zeroes, reads or decompresses it and compares the
// CRC if the entry has one. Calls on one ChdFile share its stream position and its buffer for
// compressed data, so they must not overlap. After a failure the caller's buffer may already have
// been written to.
ChdError chd_read(ChdFile* chd, uint32_t hunk, void* buffer)
{
    if (!chd || !buffer)
        return CHDERR_INVALID_PARAMETER;
    const ChdHeader& hd = chd->header;
    auto hunk_fail = [&](ChdError err, const char* what) {
        return chd->fail(err, "hunk " + std::to_string(hunk) + what);
    };
    if (hunk >= hd.hunkcount)
        return hunk_fail(CHDERR_HUNK_OUT_OF_RANGE, " is past the end of the CHD");
    const ChdMapEntry& m = chd->map[hunk];
    unsigned char* dst = static_cast<unsigned char*>(buffer);
    if (m.type == CHD_HUNK_ZERO) {
        std::memset(dst, 0, hd.hunkbytes);
        return CHDERR_NONE;
    }
    // Opening has refused parent entries and replaced self entries, so what is left after this
    // test is a codec slot from 0 to 3 and a valid index into the codecs.
    if (m.type == CHD_HUNK_UNCOMPRESSED) {
        if (!chd->read_at(m.offset, dst, hd.hunkbytes))
            return hunk_fail(CHDERR_READ_ERROR, " cannot be read");
    } else {
        if (!chd->read_at(m.offset, chd->compressed.data(), m.length))
            return hunk_fail(CHDERR_READ_ERROR, " cannot be read");
        if (!chd->codecs[m.type]->decompress(chd->compressed.data(), m.length, dst, hd.hunkbytes))
            return chd->fail(CHDERR_DECOMPRESSION_ERROR,
                             "hunk " + std::to_string(hunk) + " does not decompress (codec " +
                                 chd_fourcc_text(hd.compression[m.type]) + ")");
    }
    // The CRC is taken over the whole unpacked hunk, not the compressed bytes, so it also catches
    // a codec that reports success with wrong output.
    if (m.has_crc && chd_crc16(dst, hd.hunkbytes) != m.crc)
        return hunk_fail(CHDERR_DECOMPRESSION_ERROR, " fails its CRC check");
    return CHDERR_NONE;
}

const std::string& chd_last_error(const ChdFile* chd)
{
    // A static empty string gives the null case something to refer to after the return. Otherwise
    // the reference is good only while the ChdFile exists, and its text changes with the next
    // failure.
    static const std::string none;
    return chd ? chd->last_error : none;
}

const char* chd_error_string(ChdError err)
{
    switch (err) {
    case CHDERR_NONE: return "no error";
    case CHDERR_FILE_NOT_FOUND: return "file not found";
    case CHDERR_READ_ERROR: return "read error";
    case CHDERR_INVALID_FILE: return "invalid or damaged CHD file";
    case CHDERR_UNSUPPORTED_VERSION: return "unsupported CHD version";
    case CHDERR_REQUIRES_PARENT: return "CHD needs a parent";
    case CHDERR_UNSUPPORTED_CODEC: return "unsupported codec";
    case CHDERR_INVALID_PARAMETER: return "invalid parameter";
    case CHDERR_HUNK_OUT_OF_RANGE: return "hunk out of range";
    case CHDERR_DECOMPRESSION_ERROR: return "decompression error";
    case CHDERR_METADATA_NOT_FOUND: return "metadata not found";
    }
    // Reached for values outside the enumeration, such as an integer cast to ChdError.
    return "unknown error";
}
