// Reed-Solomon P and Q parity of Mode 1 / Mode 2 Form 1 sectors, rebuilt for
// sectors whose sync and ECC the CD codecs left out. Arithmetic in GF(2^8)
// with polynomial x^8+x^4+x^3+x^2+1.
#include "cdrom/chd/chd_internal.h"

#include <array>
#include <cstring>

const unsigned char cd_sync_pattern[CD_SYNC_BYTES] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

namespace {

constexpr unsigned k_header_offset = 12; // parity covers bytes from the header on
constexpr unsigned k_header_bytes = 4;
constexpr unsigned k_mode_offset = 15;
constexpr unsigned char k_mode2 = 2;

// P: 86 vectors of 24 bytes (43 word columns x 24 rows, byte planes apart).
constexpr unsigned k_p_vectors = 86;
constexpr unsigned k_p_length = 24;
constexpr unsigned k_p_offset = 0x81C;
// Q: 52 vectors of 43 bytes along the diagonals, covering P as well.
constexpr unsigned k_q_vectors = 52;
constexpr unsigned k_q_length = 43;
constexpr unsigned k_q_offset = 0x8C8;
constexpr unsigned k_q_words = 1118;

struct Tables {
    std::array<uint8_t, 256> mul2{};
    std::array<uint8_t, 256> div3{};
    uint16_t p_index[k_p_vectors][k_p_length]{};
    uint16_t q_index[k_q_vectors][k_q_length]{};
};

constexpr Tables make_tables()
{
    Tables t{};
    for (unsigned x = 0; x < 256; ++x) {
        unsigned m = (x << 1) ^ ((x & 0x80) ? 0x11D : 0);
        t.mul2[x] = uint8_t(m & 0xFF);
    }
    for (unsigned x = 0; x < 256; ++x)
        t.div3[t.mul2[x] ^ x] = uint8_t(x);
    for (unsigned b = 0; b < k_p_vectors; ++b)
        for (unsigned r = 0; r < k_p_length; ++r)
            t.p_index[b][r] = uint16_t(k_header_offset + b + k_p_vectors * r);
    for (unsigned b = 0; b < k_q_vectors; ++b) {
        unsigned d = b >> 1, plane = b & 1;
        for (unsigned k = 0; k < k_q_length; ++k)
            t.q_index[b][k] =
                uint16_t(k_header_offset + 2 * ((44 * k + 43 * d) % k_q_words) + plane);
    }
    return t;
}

constexpr Tables k_tables = make_tables();

// The two parity bytes that make sum(c) = 0 and sum(c * a^(N-1-i)) = 0.
template <unsigned N>
void parity_pair(const unsigned char* sector, const uint16_t (&index)[N], unsigned char* p0,
                 unsigned char* p1)
{
    uint8_t a = 0, s = 0;
    for (unsigned i = 0; i < N; ++i) {
        uint8_t d = sector[index[i]];
        a = k_tables.mul2[a ^ d];
        s ^= d;
    }
    uint8_t first = k_tables.div3[k_tables.mul2[a] ^ s];
    *p0 = first;
    *p1 = uint8_t(s ^ first);
}

} // namespace

void cd_sector_generate_ecc(unsigned char* sector)
{
    unsigned char saved[k_header_bytes] = {};
    bool mode2 = sector[k_mode_offset] == k_mode2;
    if (mode2) {
        std::memcpy(saved, sector + k_header_offset, k_header_bytes);
        std::memset(sector + k_header_offset, 0, k_header_bytes);
    }
    for (unsigned b = 0; b < k_p_vectors; ++b)
        parity_pair(sector, k_tables.p_index[b], sector + k_p_offset + b,
                    sector + k_p_offset + k_p_vectors + b);
    for (unsigned b = 0; b < k_q_vectors; ++b)
        parity_pair(sector, k_tables.q_index[b], sector + k_q_offset + b,
                    sector + k_q_offset + k_q_vectors + b);
    if (mode2)
        std::memcpy(sector + k_header_offset, saved, k_header_bytes);
}
