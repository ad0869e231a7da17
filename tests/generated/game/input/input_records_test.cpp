/*
 * Runs the guest routines that clear, fill, latch and compare the two input records, by address,
 * and checks guest memory afterwards. Each test plants values in RAM, calls one routine through
 * the fixture and reads the fields back. Where a snapshot is taken, it comes after the planting,
 * so the list given to expect_only_changed bounds what the routine itself may write. The per-frame
 * tests also depend on the fixture's port states, because the routine reads both pads.
 */
#include "input_test.h"

namespace {

using namespace input_test;

// Written in mode 5 only, with the live pads' masked word; in the other tested mode it keeps its
// old value.
constexpr uint32_t LIVE_PAD_WORD = psx::GAME_GP + GP_LIVE_PAD_WORD;
// Counts words, not bytes: index 7 selects the word at REPLAY_TABLE + 28.
constexpr uint32_t REPLAY_INDEX = psx::GAME_GP + GP_REPLAY_INDEX;

class InputRecordsTest : public InputTest {
protected:
    // Fills the whole record with a pattern of its own.
    static void fill(uint32_t record, uint8_t seed)
    {
        // The step 7 is odd, so a value recurs only after 256 bytes and neighbouring offsets
        // always differ. Seed 0x31 gives 0x31, 0x38, 0x3F and so on.
        for (uint32_t i = 0; i < INPUT_RECORD_BYTES; ++i)
            poke_byte(record + i, (seed + i * 7) & 0xFF);
    }
};

TEST_F(InputRecordsTest, ClearZeroesTheListedFieldsAndBothPadRecords)
{
    fill(RECORD_1, 0x31);
    // These 0x68 bytes take in the pad fields checked below, so a cleared byte reads 0 and an
    // untouched one 0xEE.
    for (uint32_t i = 0; i < 0x34 * 2; ++i)
        poke_byte(GAME_RECORD + 0x1C + i, 0xEE);
    // The kept fields are compared with this copy, which has to be taken before the call.
    std::vector<uint8_t> before(INPUT_RECORD_BYTES);
    for (uint32_t i = 0; i < INPUT_RECORD_BYTES; ++i)
        before[i] = peek_byte(RECORD_1 + i);
    snapshot_ram();
    run(CLEAR_RECORD, RECORD_1);
    // Kept: +0x04, +0x14, the map +0x42..+0x55, +0xB6, +0x120..+0x123, +0x126.
    auto kept = [](uint32_t i) {
        // Ranges are in bytes with an exclusive end, so 0x42 to 0x56 is the 20 bytes of ten 16-bit
        // map entries. Everything from 0x126 on is kept.
        return (i >= 0x04 && i < 0x06) || (i >= 0x14 && i < 0x16) || (i >= 0x42 && i < 0x56) ||
               (i >= 0xB6 && i < 0xB8) || (i >= 0x120 && i < 0x124) || i >= 0x126;
    };
    for (uint32_t i = 0; i < INPUT_RECORD_BYTES; ++i)
        EXPECT_EQ(peek_byte(RECORD_1 + i), kept(i) ? before[i] : 0u) << std::hex << i;
    // Clearing one input record resets the button and output bytes of both ports, not just those
    // of its own side. The enable and type bytes survive.
    for (uint32_t pad : {PAD_0, PAD_1}) {
        for (int16_t offset : {PAD_BUTTONS_HI, PAD_BUTTONS_LO, PAD_OUT_0, PAD_OUT_1, PAD_OUT_READY})
            EXPECT_EQ(peek_byte(pad + offset), 0u) << std::hex << pad << " " << offset;
        EXPECT_EQ(peek_byte(pad + PAD_OUT_ENABLE), 0xEEu);
        EXPECT_EQ(peek_byte(pad + PAD_TYPE), 0xEEu);
    }
    // The stack range allows for the routine's own frame just below the entry stack pointer.
    expect_only_changed({{RECORD_1, INPUT_RECORD_BYTES}, {PAD_0 + 2, 2}, {PAD_0 + PAD_OUT_0, 3}, {PAD_1 + 2, 2},
                         {PAD_1 + PAD_OUT_0, 3}, {STACK - 0x20, 0x20}});
}

TEST_F(InputRecordsTest, DefaultMapGoesIntoBothRecords)
{
    // Each entry gets its own value (entry 3 is 0x0404), so a shifted or reordered copy shows.
    for (uint32_t k = 0; k < 10; ++k)
        poke_half(DEFAULT_MAP + 2 * k, 0x0101 * (k + 1));
    snapshot_ram();
    run(COPY_DEFAULT_MAP, RECORD_0, RECORD_1);
    for (uint32_t k = 0; k < 10; ++k) {
        EXPECT_EQ(half(RECORD_0, IN_MAP + 2 * k), 0x0101 * (k + 1));
        EXPECT_EQ(half(RECORD_1, IN_MAP + 2 * k), 0x0101 * (k + 1));
    }
    // No stack range is listed, so the copy must work without writing to the stack.
    expect_only_changed({{RECORD_0 + IN_MAP, 20}, {RECORD_1 + IN_MAP, 20}});
}

TEST_F(InputRecordsTest, PerFrameInput)
{
    // A player's side takes its pad half with bits 9 and 10 dropped. A computer side keeps its old
    // raw word and adds only bits 8 and 11 of the input: 0x0840 & 0x0900 is 0x0800, and with the
    // old 0x0010 that makes 0x0810. In replay the low half of the table word is side 0 and the
    // high half side 1.
    struct Case {
        uint32_t mode, pad0, pad1, computer0, computer1, raw0_before, raw1_before, replay, raw0, raw1;
    } cases[] = {
        {2, 0x2040, 0x0810, 0, 0, 0x1111, 0x2222, 0, 0x2040, 0x0810},
        {2, 0x0640, 0x0200, 0, 0, 0, 0, 0, 0x0040, 0x0000},                           // l3, r3 dropped
        {2, 0x0000, 0x0840, 0, 1, 0, 0x0010, 0, 0x0000, 0x0810},                      // computer side 1
        {2, 0x0900, 0x0000, 2, 0, 0x8001, 0, 0, 0x8901, 0x0000},                      // computer side 0
        {5, 0x0040, 0x0000, 0, 0, 0, 0, 0x0640A0F0, 0xA0F0, 0x0640},                  // replay, unmasked
        {5, 0x0000, 0x0000, 0, 1, 0, 0x0020, 0x0941FFFF, 0xFFFF, 0x0920},             // replay, computer side
    };
    for (const Case& c : cases) {
        poke_byte(GAME_RECORD + GAME_MODE, c.mode);
        port_state = {2, 2};
        // With the set-up flags already 1 and state 2, the pad read does not register the output
        // bytes again.
        poke_byte(PAD_0 + PAD_OUT_READY, 1);
        poke_byte(PAD_1 + PAD_OUT_READY, 1);
        plant_pad(PAD_0, 0x41, c.pad0);
        plant_pad(PAD_1, 0x41, c.pad1);
        poke(REPLAY_INDEX, 7);
        poke(REPLAY_TABLE + 4 * 7, c.replay);
        poke(LIVE_PAD_WORD, 0xDEADBEEF);
        set_half(RECORD_0, IN_COMPUTER, c.computer0);
        set_half(RECORD_1, IN_COMPUTER, c.computer1);
        set_half(RECORD_0, IN_RAW, c.raw0_before);
        set_half(RECORD_1, IN_RAW, c.raw1_before);
        set_half(RECORD_0, IN_MAPPED, 0x1234);
        set_half(RECORD_1, IN_MAPPED, 0x4321);
        run(READ_INPUT, RECORD_0, RECORD_1);
        EXPECT_EQ(half(RECORD_0, IN_RAW), c.raw0) << std::hex << c.pad0;
        EXPECT_EQ(half(RECORD_1, IN_RAW), c.raw1) << std::hex << c.pad1;
        // The raw latch takes the new raw word, not the one from before the call: 0x2040 in the
        // first case, not 0x1111. The mapped latch takes the mapped word as it stood on entry.
        EXPECT_EQ(half(RECORD_0, IN_RAW_LATCH), c.raw0);
        EXPECT_EQ(half(RECORD_1, IN_RAW_LATCH), c.raw1);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED_LATCH), 0x1234u);
        EXPECT_EQ(half(RECORD_1, IN_MAPPED_LATCH), 0x4321u);
        // The shift binds before the OR, so port 2 lands in the high half. The mask drops bits 9
        // and 10 of both halves.
        EXPECT_EQ(peek(LIVE_PAD_WORD), c.mode == 5 ? ((c.pad1 << 16 | c.pad0) & 0xF9FFF9FF) : 0xDEADBEEF);
    }
}

TEST_F(InputRecordsTest, PerFrameInputDecaysBothPortsFirst)
{
    // The fixture leaves both ports at state 0, where the pad read does not touch the output
    // bytes, so the drop of ten comes from the decay alone.
    poke_byte(PAD_0 + PAD_OUT_0, 40);
    poke_byte(PAD_0 + PAD_OUT_1, 40);
    poke_byte(PAD_1 + PAD_OUT_0, 20);
    poke_byte(PAD_1 + PAD_OUT_1, 20);
    run(READ_INPUT, RECORD_0, RECORD_1);
    EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_0), 30u);
    EXPECT_EQ(peek_byte(PAD_1 + PAD_OUT_1), 10u);
    EXPECT_EQ(count(PAD_PORT_STATE), 2u);
}

TEST_F(InputRecordsTest, Edges)
{
    // Held is raw AND its latch, pressed is mapped without its latch, released is the latch
    // without mapped. The high parts are cut differently: pressed 0xF0F0 gives 0xF000, while
    // released 0x1840 gives 0x0840, losing bit 12 but keeping bit 6.
    struct Case {
        uint32_t raw, raw_latch, mapped, mapped_latch;
        uint32_t held, pressed, pressed_hi, pressed_lo, released, released_hi, released_lo;
    } cases[] = {
        {0, 0, 0x1040, 0x1000, 0, 0x0040, 0, 0x0040, 0, 0, 0},
        {0, 0, 0, 0x1840, 0, 0, 0, 0, 0x1840, 0x0840, 0x0040},
        {0x0041, 0x0040, 0, 0, 0x0040, 0, 0, 0, 0, 0, 0},
        {0xFFFF, 0xFFFF, 0xF0F0, 0x0F0F, 0xFFFF, 0xF0F0, 0xF000, 0x00F0, 0x0F0F, 0x0F00, 0x000F},
    };
    for (const Case& c : cases) {
        set_half(RECORD_0, IN_RAW, c.raw);
        set_half(RECORD_0, IN_RAW_LATCH, c.raw_latch);
        set_half(RECORD_0, IN_MAPPED, c.mapped);
        set_half(RECORD_0, IN_MAPPED_LATCH, c.mapped_latch);
        snapshot_ram();
        run(RECORD_EDGES, RECORD_0);
        EXPECT_EQ(half(RECORD_0, IN_RAW_HELD), c.held);
        EXPECT_EQ(half(RECORD_0, IN_PRESSED), c.pressed);
        EXPECT_EQ(half(RECORD_0, IN_PRESSED_HI), c.pressed_hi);
        EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), c.pressed_lo);
        EXPECT_EQ(half(RECORD_0, IN_RELEASED), c.released);
        EXPECT_EQ(half(RECORD_0, IN_RELEASED_HI), c.released_hi);
        EXPECT_EQ(half(RECORD_0, IN_RELEASED_LO), c.released_lo);
        // Each 6-byte range is a whole field with its high and low parts. The latches are not
        // listed, so this routine must not advance them.
        expect_only_changed({{RECORD_0 + IN_RAW_HELD, 2}, {RECORD_0 + IN_PRESSED, 6}, {RECORD_0 + IN_RELEASED, 6}});
    }
}

TEST_F(InputRecordsTest, LatchOfAPair)
{
    // Four different values, so a swap of sides or of raw and mapped would show.
    set_half(RECORD_0, IN_RAW, 0x1111);
    set_half(RECORD_0, IN_MAPPED, 0x2222);
    set_half(RECORD_1, IN_RAW, 0x3333);
    set_half(RECORD_1, IN_MAPPED, 0x4444);
    snapshot_ram();
    run(LATCH_PAIR, RECORD_0, RECORD_1);
    EXPECT_EQ(half(RECORD_0, IN_RAW_LATCH), 0x1111u);
    EXPECT_EQ(half(RECORD_0, IN_MAPPED_LATCH), 0x2222u);
    EXPECT_EQ(half(RECORD_1, IN_RAW_LATCH), 0x3333u);
    EXPECT_EQ(half(RECORD_1, IN_MAPPED_LATCH), 0x4444u);
    expect_only_changed({{RECORD_0 + 2, 2}, {RECORD_0 + 0xC, 2}, {RECORD_1 + 2, 2}, {RECORD_1 + 0xC, 2}});
}

} // namespace
