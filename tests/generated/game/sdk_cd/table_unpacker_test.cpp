/*
 * Checks the guest's table unpacker against a model of its two stages. A packed byte stream is
 * first expanded into literals and back references, then a running XOR goes over the whole
 * destination block. The tests build the expanded bytes by hand and pass them to xor_layer() for
 * the expected halfwords.
 */
#include "cd_rig.h"
#include "generated/game/sdk_cd/movie_library.h"

namespace {

using namespace cd_rig;

constexpr uint32_t DEST = 0x80160000;

class TableUnpackerTest : public CdLibraryTest {
protected:
    // The expected result: the first layer's bytes, then the XOR layer over the whole block.
    static std::vector<uint16_t> xor_layer(std::vector<uint8_t> bytes)
    {
        bytes.resize(DECODE_TABLE_BYTES, 0);
        std::vector<uint16_t> h(DECODE_TABLE_BYTES / 2);
        for (size_t i = 0; i < h.size(); ++i)
            h[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        // Each halfword is combined with the result four places back, not with the original, so
        // the order must be ascending. Halfword 8 ends up as h0 ^ h4 ^ h8.
        for (size_t i = 4; i <= UNPACK_LAST_HALF; ++i)
            h[i] ^= h[i - 4];
        return h;
    }
};

TEST_F(TableUnpackerTest, LiteralsBackReferencesAndTheXorLayer)
{
    // "AB" literal; distance 1 and 9 more copies of 'B'; literals again: 'C'; distance 3
    // (241, 2) copying 4 bytes; end.
    const std::vector<uint8_t> packed = {1, 'A', 'B', 241, 0, 9, 240, 0, 'C', 241, 2, 3, 255, 255};
    for (size_t i = 0; i < packed.size(); ++i)
        poke_byte(PACKED_TABLES + static_cast<uint32_t>(i), packed[i]);
    for (uint32_t i = 0; i < DECODE_TABLE_BYTES; i += 4)
        poke(DEST + i, 0);
    cycle_budget = 4000000000ull;
    EXPECT_EQ(run(UNPACK_TABLES, {DEST}), 1u);
    std::vector<uint8_t> first = {'A', 'B'};
    for (int i = 0; i < 10; ++i)
        first.push_back('B');
    first.push_back('C');
    // The copy overlaps its own output. From ...B B C it appends B, B, C and then the B it has
    // just written.
    for (int i = 0; i < 4; ++i)
        first.push_back(first[first.size() - 3]);
    const std::vector<uint16_t> expected = xor_layer(first);
    for (uint32_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(peek_half(DEST + 2 * i), expected[i]) << i;
}

TEST_F(TableUnpackerTest, AnImmediateEndStillTransformsTheDestination)
{
    poke_byte(PACKED_TABLES, 0xFF);
    poke_byte(PACKED_TABLES + 1, 0xFF);
    std::vector<uint8_t> existing(64);
    for (uint32_t i = 0; i < DECODE_TABLE_BYTES; i += 4)
        poke(DEST + i, 0);
    for (uint32_t i = 0; i < existing.size(); ++i) {
        existing[i] = static_cast<uint8_t>(i * 7 + 1);
        poke_byte(DEST + i, existing[i]);
    }
    cycle_budget = 4000000000ull;
    run(UNPACK_TABLES, {DEST});
    const std::vector<uint16_t> expected = xor_layer(existing);
    // Goes 8 halfwords past the 32 that were filled, where the XOR carries earlier values into
    // zeros.
    for (uint32_t i = 0; i < 40; ++i)
        ASSERT_EQ(peek_half(DEST + 2 * i), expected[i]) << i;
    EXPECT_EQ(peek_half(DEST + 2 * UNPACK_LAST_HALF), expected[UNPACK_LAST_HALF]);
}

} // namespace
