/*
 * Resets a side whose object and record were filled with leftovers, then sorts the result into
 * groups: fields put back to start values, binding fields that must survive, and record fields
 * that end at 0 or 1. The script stub writes into the record during the run, which shows whether a
 * clear comes too late. Last, the complete call order is compared, and the arguments are read by
 * position in that list.
 */
#include "pause_side_rig.h"

namespace {

using namespace pause_side_rig;

constexpr uint32_t ROW_21_TABLE = 0x80072B88;

class SideResetTest : public SideTest {
protected:
    void SetUp() override
    {
        SideTest::SetUp();
        // The getter is stubbed over a table of bytes, which the test fills for the character in
        // use.
        stub_getter({ROW_21_GETTER, ROW_21_TABLE, 'b'});
    }
};

TEST_F(SideResetTest, PutsTheSideBackAtItsStartWithAFullGaugeKeepingTheBinding)
{
    struct Case {
        uint32_t side, character;
        uint16_t facing, half_0a;
        uint32_t x, word_18;
        uint8_t flag_2c5;
    };
    // Facing and position depend on the side: side 0 starts at 0xF000 facing 0x2000, side 1 at
    // 0x19000 facing 0x8000. The last two cases share a side and differ in character, so the
    // change of the final flag from 0 to 1 comes from the character.
    for (const Case& k : {Case{0, 0, 0x2000, 1, 0xF000, 0x12, 0}, Case{1, 11, 0x8000, 0, 0x19000, 0x0E, 0},
                          Case{1, 5, 0x8000, 0, 0x19000, 0x0E, 1}}) {
        calls.clear();
        const uint32_t object = OBJECTS + OBJECT_SIZE * k.side, record = SIDE_RECORDS + SIDE_RECORD_SIZE * k.side;
        poke_byte(object + 0x58, k.side);
        poke_half(object + 0x5C, k.character);
        // 0x66 differs from the character in the next half, so the two fields cannot be mistaken
        // for each other when both are checked later.
        poke_half(object + 0x5A, 0x66);
        poke(object + 0x00, 9);
        poke_half(object + 0x0C, 0x1234);
        poke(object + 0xE4, 0x3F);
        poke_byte(object + 0x65, 0x44);
        // The run must add the low three bits to what is there: 0x20 | 7 is 0x27.
        poke(object + 0x6C, 0x20);
        poke_half(record + 0x00, 3);
        poke_byte(record + 0x2C5, 0x33);
        poke_byte(ROW_21_TABLE + k.character, 0xC0 + k.character);
        // The fields that must end at 0 are filled first; otherwise memory that was already 0
        // would hide a missing clear.
        for (uint32_t off : {0x10u, 0x22u, 0x113u, 0x14Fu, 0x2B8u, 0xEDu, 0xFAu, 0xFBu})
            poke_byte(record + off, 0x5A);
        for (uint32_t off : {0x20u, 0x28u, 0x2Au, 0x2Cu, 0x110u})
            poke_half(record + off, 0x5A5A);
        for (uint32_t off : {0x48u, 0x4Cu, 0x7Cu, 0x80u, 0x84u, 0x114u})
            poke(record + off, 0x5A5A5A5A);
        stub(RUN_SCRIPT, {[record](CPUState&) { poke_byte(record + 0x260, 0x77); }, {}, {}, false});
        // The second argument ends up in the object at 0x46. The third picks the script: 0 gives
        // SCRIPT_0, with the read position 8 bytes into it.
        run(RESET_SIDE, {k.side, 0x226, 0});

        EXPECT_EQ(peek_half(record + 0x00), 0xBCu);
        EXPECT_EQ(peek_half(object + 0x08), k.facing);
        EXPECT_EQ(peek_half(record + 0x138), k.facing);
        EXPECT_EQ(peek_half(object + 0x0A), k.half_0a);
        EXPECT_EQ(peek(object + 0x10), k.x);
        EXPECT_EQ(peek(object + 0x14), 0xD200u);
        EXPECT_EQ(peek(object + 0x18), k.word_18);
        EXPECT_EQ(peek(object + 0x3C), SCRIPT_0);
        EXPECT_EQ(peek(object + 0x34), SCRIPT_0 + 8);
        EXPECT_EQ(peek_half(object + 0x44), 0u);
        EXPECT_EQ(peek_half(object + 0x46), 0x226u);
        EXPECT_EQ(peek_byte(object + 0x04), k.side);
        EXPECT_EQ(peek_byte(object + 0x65), 0u);
        EXPECT_EQ(peek(object + 0x6C), 0x27u);
        // The mask keeps the three bytes at 0x5E to 0x60, since RAM is little-endian; the byte at
        // 0x61 is not compared.
        EXPECT_EQ(peek(object + 0x5E) & 0xFFFFFF, 0x7F7F7Fu);
        // The binding of the set-up stays.
        EXPECT_EQ(peek(object + 0x00), 9u);
        EXPECT_EQ(peek_half(object + 0x5A), 0x66u);
        EXPECT_EQ(peek_half(object + 0x5C), k.character);
        EXPECT_EQ(peek_half(object + 0x0C), 0x1234u);
        EXPECT_EQ(peek(object + 0xE4), 0x3Fu);
        // The record's in-play fields.
        EXPECT_EQ(peek_byte(record + 0x2C5), k.flag_2c5) << k.character;
        // The table byte is widened without sign: character 11 gives 0x00CB, not 0xFFCB.
        EXPECT_EQ(peek_half(record + 0x2E), 0xC0u + k.character);
        for (uint32_t off : {0x10u, 0x22u, 0x113u, 0x14Fu, 0x2B8u, 0xEDu, 0xFAu, 0xFBu})
            EXPECT_EQ(peek_byte(record + off), 0u) << std::hex << off;
        for (uint32_t off : {0x20u, 0x28u, 0x2Au, 0x2Cu, 0x110u})
            EXPECT_EQ(peek_half(record + off), 0u) << std::hex << off;
        for (uint32_t off : {0x48u, 0x4Cu, 0x7Cu, 0x80u, 0x84u, 0x114u})
            EXPECT_EQ(peek(record + off), 0u) << std::hex << off;
        for (uint32_t off : {0x12Au, 0x2BDu, 0x2BFu})
            EXPECT_EQ(peek_byte(record + off), 1u) << std::hex << off;
        // The script's first writes after the second clear stay.
        EXPECT_EQ(peek_byte(record + 0x260), 0x77u);

        const uint32_t input = LIVE_INPUT_0 + INPUT_SIZE * k.side;
        // CLEAR_SEQUENCE_BYTES appears twice, and its second call has to stay ahead of RUN_SCRIPT,
        // or it would wipe what the script has just written.
        EXPECT_EQ(order(), (std::vector<uint32_t>{CLEAR_INPUT, ENTRY_FLAG_3A, ENTRY_FLAG_BIT0, ENTRY_FLAG_BIT2,
                                                  ENTRY_FLAG_BIT3, CLEAR_SIDE_BYTE, CLEAR_SEQUENCE_BYTES, KEY_INDEX,
                                                  CLEAR_FLAG_0010, START_FLAGS, CLEAR_SIDE_WORDS, CLEAR_SEQUENCE_BYTES,
                                                  RUN_SCRIPT, CLEAR_SIDE_12D, ROW_21_GETTER, CLEAR_OBJECT_SLOTS,
                                                  SET_INPUT_FLAG_1, SET_INPUT_FLAG_0}));
        EXPECT_EQ(calls[0].a[0], input);
        // Calls 1 to 4 are the four entry flags in list order; their values alternate 0, 1, 0, 1.
        for (uint32_t i = 1; i <= 4; ++i) {
            EXPECT_EQ(calls[i].a[0], k.side);
            EXPECT_EQ(calls[i].a[1], i & 1 ? 0u : 1u);
        }
        // These positions refer to the list above: 7 is KEY_INDEX, 12 RUN_SCRIPT, 16 and 17 the
        // two input flags. A change of order has to be carried over to them.
        EXPECT_EQ(calls[7].a[0], k.character);
        EXPECT_EQ(calls[12].a[0], object);
        EXPECT_EQ(calls[16].a[0], input);
        EXPECT_EQ(calls[16].a[1], 0u);
        EXPECT_EQ(calls[17].a[0], input);
    }
}

} // namespace
