// The CHD metadata chain: 16-byte entry headers (tag, flags, 24-bit length,
// offset of the next entry) each followed by its data.
#include "cdrom/chd/chd_internal.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

constexpr size_t k_entry_header_bytes = 16;
constexpr uint32_t k_length_mask = 0x00FFFFFF;
constexpr int k_flags_shift = 24;
// Far more entries than any CD image carries (one per track, up to 99).
constexpr size_t k_max_entries = 1u << 16;

// Reads n bytes as a big-endian number; n may be at most 8 before high bytes are lost.
uint64_t be(const unsigned char* p, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

bool chd_read_metadata_chain(ChdFile* chd, std::string* why)
{
    std::unordered_set<uint64_t> seen;
    // A next offset of zero ends the chain, so a file whose metaoffset is zero simply yields no
    // entries.
    for (uint64_t at = chd->header.metaoffset; at != 0;) {
        // A repeated offset proves a loop; the entry limit also bounds a chain that never repeats.
        if (chd->metadata.size() >= k_max_entries || !seen.insert(at).second) {
            *why = "the metadata chain loops";
            return false;
        }
        unsigned char h[k_entry_header_bytes];
        // Testing `at` first keeps the subtraction from wrapping around.
        if (at > chd->file_size || k_entry_header_bytes > chd->file_size - at ||
            !chd->read_at(at, h, sizeof h)) {
            *why = "a metadata entry lies outside the file";
            return false;
        }
        // Flags and length share one word: 0x0100005A means flags 1 and length 90.
        uint32_t word = uint32_t(be(h + 4, 4));
        ChdMetadataEntry e;
        e.tag = uint32_t(be(h, 4));
        e.flags = uint8_t(word >> k_flags_shift);
        e.length = word & k_length_mask;
        e.data_offset = at + k_entry_header_bytes;
        if (e.length > chd->file_size - e.data_offset) {
            *why = "a metadata entry runs past the end of the file";
            return false;
        }
        chd->metadata.push_back(e);
        at = be(h + 8, 8);
    }
    return true;
}

ChdError chd_get_metadata(ChdFile* chd, uint32_t tag, uint32_t index, void* out, uint32_t outlen,
                          uint32_t* resultlen, uint32_t* resulttag, uint8_t* resultflags)
{
    if (!chd || (!out && outlen > 0))
        return CHDERR_INVALID_PARAMETER;
    uint32_t seen = 0;
    for (const ChdMetadataEntry& e : chd->metadata) {
        // The counter advances only on entries with a matching tag, so index counts within that
        // tag, from zero.
        if (e.tag != tag || seen++ != index)
            continue;
        // Longer data is cut to outlen and no terminator is added. resultlen still reports the
        // full length, so a caller can notice the cut, or ask for the length alone with a null out
        // and outlen 0.
        uint32_t n = std::min(outlen, e.length);
        if (n > 0 && !chd->read_at(e.data_offset, out, n))
            return chd->fail(CHDERR_READ_ERROR, "cannot read metadata");
        if (resultlen)
            *resultlen = e.length;
        if (resulttag)
            *resulttag = e.tag;
        if (resultflags)
            *resultflags = e.flags;
        return CHDERR_NONE;
    }
    chd->fail(CHDERR_METADATA_NOT_FOUND, "metadata entry '" + chd_fourcc_text(tag) + "' #" +
                                             std::to_string(index) + " not found");
    return CHDERR_METADATA_NOT_FOUND;
}
