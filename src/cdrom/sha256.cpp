/*
 * Computes SHA-256 digests, in one call or over data that arrives in pieces. Init must come first;
 * update may then run repeatedly with pieces of varying length, compressing full 64-byte blocks
 * and keeping the remainder in the context's buffer; final pads that remainder, compresses it and
 * writes the 32 bytes. Between calls the context carries all progress: the eight state words, the
 * total byte count and fewer than 64 buffered bytes.
 */
#include "cdrom/cdrom.h"

#include <cstring>

namespace {

constexpr uint32_t k_round[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must stay within 1 to 31: with 0 the left shift would be by 32 bits, which is undefined for
// this type.
constexpr uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Compresses one 64-byte block into the state.
void block(Sha256Context* ctx, const unsigned char* p)
{
    uint32_t w[64];
    // Words are read big-endian whatever the host's byte order. The casts come before the shifts
    // because a byte promoted to int and shifted by 24 could reach the sign bit.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 |
               uint32_t(p[4 * i + 2]) << 8 | uint32_t(p[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
    uint32_t e = ctx->state[4], f = ctx->state[5], g = ctx->state[6], h = ctx->state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                      k_round[i] + w[i];
        uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The moves run from h down so that each copies the old value before it is overwritten; e
        // likewise takes d + t1 before d is replaced.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
    ctx->state[4] += e;
    ctx->state[5] += f;
    ctx->state[6] += g;
    ctx->state[7] += h;
}

} // namespace

void psx_sha256_init(Sha256Context* ctx)
{
    static constexpr uint32_t k_initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(ctx->state, k_initial, sizeof k_initial);
    ctx->total = 0;
    ctx->buffered = 0;
}

void psx_sha256_update(Sha256Context* ctx, const void* data, size_t len)
{
    auto p = static_cast<const unsigned char*>(data);
    ctx->total += len;
    if (ctx->buffered > 0) {
        // With 60 bytes buffered and 10 arriving, take is 4: the block is completed and
        // compressed, and the other 6 bytes go to the tail copy below.
        size_t take = 64 - ctx->buffered;
        if (take > len)
            take = len;
        std::memcpy(ctx->buffer + ctx->buffered, p, take);
        ctx->buffered += take;
        p += take;
        len -= take;
        if (ctx->buffered < 64)
            return;
        block(ctx, ctx->buffer);
        ctx->buffered = 0;
    }
    for (; len >= 64; p += 64, len -= 64)
        block(ctx, p);
    // The buffer is empty whenever this point is reached, so the tail can start at offset 0.
    if (len > 0) {
        std::memcpy(ctx->buffer, p, len);
        ctx->buffered = len;
    }
}

// The padding blocks are compressed into ctx->state itself, so the context needs a new init before
// it can hash anything else.
void psx_sha256_final(Sha256Context* ctx, unsigned char out[32])
{
    unsigned char pad[128] = {};
    size_t n = ctx->buffered;
    std::memcpy(pad, ctx->buffer, n);
    pad[n] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes after the data: 55 + 9 = 64 still fits one
    // block, while 56 needs a second.
    size_t blocks = n > 55 ? 2 : 1;
    uint64_t bits = ctx->total * 8;
    for (int i = 0; i < 8; ++i)
        pad[blocks * 64 - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    for (size_t b = 0; b < blocks; ++b)
        block(ctx, pad + 64 * b);
    for (int i = 0; i < 8; ++i) {
        out[4 * i] = static_cast<unsigned char>(ctx->state[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(ctx->state[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(ctx->state[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(ctx->state[i]);
    }
}

void psx_sha256_compute(const void* data, size_t len, unsigned char out[32])
{
    Sha256Context ctx;
    psx_sha256_init(&ctx);
    psx_sha256_update(&ctx, data, len);
    psx_sha256_final(&ctx, out);
}
