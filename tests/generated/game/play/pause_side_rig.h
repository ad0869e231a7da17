// Test rig of the side and pause share of game play: guest addresses, a run helper, the call
// order and plain stand-ins for the neighbours.
#pragma once

#include "generated/game/play/pause_side.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <vector>

namespace pause_side_rig {

using namespace routine_test;
using namespace game_pause_side;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t RECORD = 0x80096298;
constexpr uint32_t SIDE_RECORD_0 = SIDE_RECORDS, SIDE_RECORD_1 = SIDE_RECORDS + SIDE_RECORD_SIZE;
constexpr uint32_t OBJECT_0 = OBJECTS, OBJECT_1 = OBJECTS + OBJECT_SIZE;
constexpr uint32_t BUFFER_INDEX = GP + GP_BUFFER_INDEX, MENU_OPEN = GP + GP_MENU_OPEN,
                   MISSING_PASS = GP + GP_MISSING_PASS, MISSING_0 = GP + GP_MISSING_0,
                   MISSING_1 = GP + GP_MISSING_1;

class PlayTest : public GameRoutineTest {
protected:
    // Calls address with a0.. = args; expects a return with sp restored; gives v0.
    uint32_t run(uint32_t address, std::initializer_list<uint32_t> args = {})
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        EXPECT_EQ(call(address), Outcome::RETURNED) << std::hex << address;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    // Plain returns for every address.
    void stub_plain(std::initializer_list<uint32_t> addresses)
    {
        for (uint32_t a : addresses)
            stub(a, {});
    }

    // The stubbed calls' addresses in order.
    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }

    // The stubbed calls' addresses in order, only those in the given set.
    std::vector<uint32_t> order_of(std::initializer_list<uint32_t> wanted) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            for (uint32_t w : wanted)
                if (c.address == w)
                    out.push_back(c.address);
        return out;
    }
};

// Side set-up and reset: the neighbours as plain stand-ins with the effects the routines rely
// on, a key registered at index 5 with a two-script list, and the per-character tables read
// by getter stand-ins by their element type.
constexpr uint32_t KEY_SLOT = 5, SCRIPT_LIST = 0x80120000, SCRIPT_0 = 0x80120100, SCRIPT_2 = 0x80120200;
constexpr uint32_t PALETTE = 0x7A40;

struct TableRow {
    uint32_t getter, table;
    char type; // 'b' unsigned byte, 'h' signed half, 'H' unsigned half, 'w' word
};

class SideTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        stub_plain({CLEAR_SIDE_BYTE, BIND_SIDE_ENTRY, SET_HUD_PALETTE, START_FLAGS,
                    CLEAR_FLAG_0010, CLEAR_SIDE_WORDS, CLEAR_SIDE_12D, CLEAR_OBJECT_SLOTS, RUN_SCRIPT,
                    SET_INPUT_FLAG_1, SET_INPUT_FLAG_0, SET_COUNTER_GLYPHS, COPY_CAPTION, CLEAR_INPUT, ENTRY_FLAG_3A,
                    ENTRY_FLAG_BIT0, ENTRY_FLAG_BIT2, ENTRY_FLAG_BIT3});
        stub(CLEAR_SEQUENCE_BYTES, {[](CPUState& c) {
                                        for (uint32_t off = 0x256; off < 0x278; ++off)
                                            poke_byte(c.gpr[psx::A0] + off, 0);
                                    },
                                    {}, {}, false});
        stub_result(KEY_INDEX, KEY_SLOT);
        stub_result(SIDE_PALETTE, PALETTE);
        stub(SET_FLAG_279, {[](CPUState& c) { poke_byte(c.gpr[psx::A0] + 0x279, 1); }, {}, {}, false});
        stub(CLEAR_FLAG_279, {[](CPUState& c) { poke_byte(c.gpr[psx::A0] + 0x279, 0); }, {}, {}, false});
        stub(CAPTION_TEXT, {[](CPUState& c) { c.gpr[psx::V0] = 0x80072AE4 + 10 * c.gpr[psx::A0]; }, {}, {}, false});
        poke(KEYED_LISTS + 4 * KEY_SLOT, SCRIPT_LIST);
        poke_words(SCRIPT_LIST, {SCRIPT_0, 0x80120180, SCRIPT_2});
    }

    // A getter stand-in: element a0 (signed 16-bit index) of its table, of its type.
    void stub_getter(const TableRow& row)
    {
        stub(row.getter, {[row](CPUState& c) {
                              const int32_t i = static_cast<int16_t>(c.gpr[psx::A0]);
                              switch (row.type) {
                              case 'b': c.gpr[psx::V0] = peek_byte(row.table + i); break;
                              case 'h':
                                  c.gpr[psx::V0] = static_cast<uint32_t>(
                                      static_cast<int32_t>(static_cast<int16_t>(peek_half(row.table + 2 * i))));
                                  break;
                              case 'H': c.gpr[psx::V0] = peek_half(row.table + 2 * i); break;
                              default: c.gpr[psx::V0] = peek(row.table + 4 * i); break;
                              }
                          },
                          {}, {}, false});
    }
};

} // namespace pause_side_rig
