/*
 * Sets up a side and compares the filled record and object with a table of expectations. That
 * table lists, in call order, the getters the routine asks for and the record fields their results
 * go into; the fixture uses it to stub the getters and plant their source data, and the first test
 * walks it again to predict calls and stored values. The script stub runs in the middle of the
 * routine and samples the record, which separates values stored before the script from those
 * stored after it. A test has to call prepare before running the routine, because the stub works
 * on the record and object chosen there.
 */
#include "pause_side_rig.h"

#include <algorithm>

namespace {

using namespace pause_side_rig;

// Ties a getter and its table to the record fields that receive the element. One result may go
// into two fields, as the second value does at 0x60 and 0x0C, and a field may be wider than the
// table element.
struct Value {
    TableRow row;
    std::vector<std::pair<uint32_t, int>> into; // SideRecord offset and width (1, 2, 4)
};

// The order matters: it is the expected order of the getter calls, and the first test counts
// positions in it. START_FLAGS belongs after index 11 and RUN_SCRIPT after index 31, which leaves
// the last three entries as the late values. An inserted row shifts these positions.
const std::vector<Value> VALUES = {
    {{0x80046A64, 0x80072D2C, 'b'}, {{0x11, 1}}},
    {{0x800467E0, 0x8001159C, 'h'}, {{0x60, 4}, {0x0C, 4}}},
    {{0x800467A0, 0x80011564, 'h'}, {{0x58, 4}, {0x50, 4}}},
    {{0x800467C0, 0x80011580, 'h'}, {{0x5C, 4}, {0x54, 4}}},
    {{0x80046AA4, 0x800115B8, 'h'}, {{0x64, 4}}},
    {{0x80046AC4, 0x800115D4, 'h'}, {{0x68, 4}}},
    {{0x80046AE4, 0x800115F0, 'h'}, {{0x6C, 4}}},
    {{0x80046B04, 0x80072D3C, 'h'}, {{0x70, 4}}},
    {{0x80046B24, 0x80072D58, 'h'}, {{0x74, 4}}},
    {{0x80046B44, 0x80072D74, 'h'}, {{0x78, 4}}},
    {{0x80046760, 0x8001152C, 'h'}, {{0x18, 4}}},
    {{0x80046780, 0x80011548, 'h'}, {{0x1C, 4}}},
    {{0x800468A4, 0x80072B68, 'b'}, {{0x38, 1}}},
    {{0x800468C4, 0x80072B78, 'b'}, {{0x39, 1}}},
    {{0x80046800, 0x8001160C, 'h'}, {{0x104, 4}}},
    {{0x80046820, 0x80011628, 'h'}, {{0x10C, 4}}},
    {{0x80046B64, 0x80011644, 'b'}, {{0x2B9, 1}}},
    {{0x80046840, 0x80011654, 'h'}, {{0x11C, 4}}},
    {{0x80046860, 0x80011670, 'h'}, {{0x120, 4}}},
    {{0x80046A84, 0x8001168C, 'b'}, {{0x125, 1}}},
    {{0x800468E4, 0x80072B88, 'b'}, {{0x2E, 2}}},
    {{0x80046904, 0x80072B98, 'H'}, {{0x28A, 2}}},
    {{0x80046924, 0x80072BB4, 'b'}, {{0x27C, 1}}},
    {{0x80046944, 0x80072BC4, 'b'}, {{0x27D, 1}}},
    {{0x80046964, 0x80072BD4, 'w'}, {{0x290, 4}}},
    {{0x80046984, 0x80072C08, 'w'}, {{0x294, 4}}},
    {{0x800469A4, 0x80072C3C, 'w'}, {{0x298, 4}}},
    {{0x800469C4, 0x80072C70, 'w'}, {{0x2A4, 4}}},
    {{0x800469E4, 0x80072CA4, 'b'}, {{0x27E, 1}}},
    {{0x80046A04, 0x80072CB4, 'b'}, {{0x28C, 1}}},
    {{0x80046A24, 0x80072CC4, 'w'}, {{0x2A0, 4}}},
    {{0x80046A44, 0x80072CF8, 'w'}, {{0x29C, 4}}},
    {{0x80046BC4, 0x80072DF8, 'w'}, {{0x2B0, 4}}},
    {{0x80046BA4, 0x80072DC4, 'w'}, {{0x2AC, 4}}},
    {{0x80046B84, 0x80072D90, 'w'}, {{0x2A8, 4}}},
};

// Both 'h' and 'H' take 2 bytes; they differ in sign handling, which as_stored deals with.
uint32_t element_size(char type) { return type == 'b' ? 1 : type == 'w' ? 4 : 2; }

// Element c of value n: distinct, with the top bit set except for every fifth value.
uint32_t planted(size_t n, uint32_t c)
{
    const uint32_t base = n % 5 == 3 ? 0x10 : 0x80;
    // Repeats one byte over the word and adds the character: n = 20 and c = 4 give 0x94949494 + 4
    // = 0x94949498. For the same c, no two values share their low byte, so a result stored in the
    // wrong field is noticed at any width.
    return (base + n) * 0x01010101u + c;
}

uint32_t read(uint32_t address, int width)
{
    return width == 1   ? RoutineTest::peek_byte(address)
           : width == 2 ? RoutineTest::peek_half(address)
                        : RoutineTest::peek(address);
}

// Follows a value through load and store: the element is widened to 32 bits by its type, then cut
// to the width of the field. Just 'h' extends the sign, so the half 0x8185 becomes 0xFFFF8185 in a
// 4-byte field, while a byte 0x98 stored as a half stays 0x0098.
uint32_t as_stored(char type, uint32_t element, int width)
{
    uint32_t v = type == 'b' ? element & 0xFF
               : type == 'h' ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(element)))
               : type == 'H' ? element & 0xFFFF
                             : element;
    return width == 1 ? v & 0xFF : width == 2 ? v & 0xFFFF : v;
}

class SideSetupTest : public SideTest {
protected:
    // Filled by the RUN_SCRIPT stub with the three late fields, in the order 0x2B0, 0x2AC, 0x2A8,
    // as they stand when the script starts.
    uint32_t script_saw[3] = {};
    uint32_t record = 0, object = 0;

    void SetUp() override
    {
        SideTest::SetUp();
        for (const Value& v : VALUES)
            stub_getter(v.row);
    }

    // Brings calls, tables and leftovers to a known state for one side and character, and points
    // record and object at that side. It is repeated for each case because the previous run has
    // overwritten the fields.
    void prepare(uint32_t side, uint32_t character)
    {
        calls.clear();
        object = OBJECTS + OBJECT_SIZE * side;
        record = SIDE_RECORDS + SIDE_RECORD_SIZE * side;
        poke_byte(object + 0x58, side);
        // The extra bits 0x300 must not reach the getters, which are expected to receive the bare
        // character.
        stub_result(SIDE_ENTRY_ID, 0x300 | character);
        for (size_t n = 0; n < VALUES.size(); ++n) {
            const TableRow& row = VALUES[n].row;
            // Thirteen elements cover characters 0 to 12, the highest used in the cases.
            for (uint32_t c = 0; c < 13; ++c) {
                const uint32_t e = planted(n, c), at = row.table + element_size(row.type) * c;
                if (row.type == 'b')
                    poke_byte(at, e);
                else if (row.type == 'w')
                    poke(at, e);
                else
                    poke_half(at, e);
            }
        }
        // This value is expected again as the second argument of SIDE_PALETTE.
        poke_byte(record + 0x2BE, 3);
        poke(object + 0x6C, 0x100);
        // Each late field is marked with its own offset, so the sample taken by the script stub
        // shows that the field was still untouched and which one was read.
        for (uint32_t off : {0x2B0u, 0x2ACu, 0x2A8u})
            poke(record + off, 0xABCD0000 + off);
        // Covers 0x256 to 0x277 with a nonzero fill, so that cleared bytes stand out; 0x260 and
        // 0x261 lie inside.
        for (uint32_t off = 0x256; off < 0x278; ++off)
            poke_byte(record + off, 0x55);
        // The script's first instructions: what the three late values held, and writes of its own.
        stub(RUN_SCRIPT, {[this](CPUState& c) {
                              const uint32_t r = record;
                              script_saw[0] = peek(r + 0x2B0);
                              script_saw[1] = peek(r + 0x2AC);
                              script_saw[2] = peek(r + 0x2A8);
                              // The late getter result must replace this write. The byte at 0x260
                              // on the next line must stay, as nothing may clear that area after
                              // the script.
                              poke(r + 0x2B0, 0x11111111);
                              poke_byte(r + 0x260, 0x77);
                              EXPECT_EQ(c.gpr[psx::A0], object);
                          },
                          {}, {}, false});
    }
};

TEST_F(SideSetupTest, FillsTheRecordWithTheThirtyFiveValuesInTableOrder)
{
    prepare(0, 4);
    // S4 is callee-saved by the MIPS convention, so the marker has to be there again at the end.
    ctx.gpr[psx::S4] = 0x4444;
    // The second argument is stored as a byte at record + 0x27B, the third goes to object + 0x46,
    // and the fourth is the script number.
    run(SET_UP_SIDE, {0, 0x9C, 0x226, 2});
    // Getters in table order, the flag half's starting state after value 12, the script after
    // value 32, each getter with the character.
    std::vector<uint32_t> expected, getters;
    for (size_t n = 0; n < VALUES.size(); ++n) {
        getters.push_back(VALUES[n].row.getter);
        expected.push_back(VALUES[n].row.getter);
        if (n == 11)
            expected.push_back(START_FLAGS);
        if (n == 31)
            expected.push_back(RUN_SCRIPT);
    }
    // Other neighbours are filtered out, so this test fixes the order of the getters, START_FLAGS
    // and RUN_SCRIPT among themselves and leaves calls in between free.
    std::vector<uint32_t> wanted(getters);
    wanted.insert(wanted.end(), {START_FLAGS, RUN_SCRIPT});
    std::vector<uint32_t> seen;
    for (const Call& c : calls) {
        if (std::find(wanted.begin(), wanted.end(), c.address) != wanted.end()) {
            seen.push_back(c.address);
            if (c.address != START_FLAGS && c.address != RUN_SCRIPT) {
                EXPECT_EQ(c.a[0], 4u) << std::hex << c.address;
            }
        }
    }
    EXPECT_EQ(seen, expected);
    for (size_t n = 0; n < VALUES.size(); ++n)
        for (const auto& [off, width] : VALUES[n].into) {
            EXPECT_EQ(read(record + off, width), as_stored(VALUES[n].row.type, planted(n, 4), width))
                << "value " << n + 1 << " at +" << std::hex << off;
        }
    // Top-bit elements: a signed half fills the upper bits, a byte stays 128-255.
    EXPECT_EQ(peek(record + 0x60) >> 16, 0xFFFFu);
    // Value 21 has index 20, so character 4 gives 0x80 + 20 + 4 = 0x98, widened without sign.
    EXPECT_EQ(peek_half(record + 0x2E), 0x98u);
    // The late values are copied after the script ran; its other writes stay.
    EXPECT_EQ(script_saw[0], 0xABCD02B0u);
    EXPECT_EQ(script_saw[2], 0xABCD02A8u);
    EXPECT_EQ(peek_byte(record + 0x260), 0x77u);
    EXPECT_EQ(peek_byte(record + 0x261), 0u); // cleared twice before the script
    EXPECT_EQ(count(CLEAR_SEQUENCE_BYTES), 2u);
    EXPECT_EQ(peek_byte(record + 0x27B), 0x9Cu);
    EXPECT_EQ(ctx.gpr[psx::S4], 0x4444u);
}

TEST_F(SideSetupTest, BindsTheObjectAtTheSideStartWithTheScriptAndFlagsByCharacter)
{
    struct Case {
        uint32_t side, character;
        uint16_t facing, half_0a;
        uint32_t x, word_18;
        uint8_t flag_279, flag_2c5;
    };
    // Placement follows the side, the two flags follow the character: the first is 0 for character
    // 1 and 1 for 0, 11 and 12, the second is 1 for 1 and 12 and 0 for 0 and 11.
    for (const Case& k : {Case{0, 1, 0x2000, 1, 0xF000, 0x12, 0, 1}, Case{1, 0, 0x8000, 0, 0x19000, 0x0E, 1, 0},
                          Case{1, 11, 0x8000, 0, 0x19000, 0x0E, 1, 0}, Case{0, 12, 0x2000, 1, 0xF000, 0x12, 1, 1}}) {
        prepare(k.side, k.character);
        // 0x33 is neither 0 nor 1, so the routine has to write both flags even when the result is
        // 0.
        poke_byte(record + 0x279, 0x33);
        poke_byte(record + 0x2C5, 0x33);
        run(SET_UP_SIDE, {k.side, 0, 0x226, 2});
        EXPECT_EQ(peek(object + 0x00), 1u);
        EXPECT_EQ(peek_byte(object + 0x04), k.side);
        EXPECT_EQ(peek_half(object + 0x06), 0u);
        EXPECT_EQ(peek_half(object + 0x08), k.facing);
        EXPECT_EQ(peek_half(record + 0x138), k.facing);
        EXPECT_EQ(peek_half(object + 0x0A), k.half_0a);
        EXPECT_EQ(peek_half(object + 0x0C), PALETTE);
        EXPECT_EQ(peek(object + 0x10), k.x);
        EXPECT_EQ(peek(object + 0x14), 0xD200u);
        EXPECT_EQ(peek(object + 0x18), k.word_18);
        EXPECT_EQ(peek_half(object + 0x1E), 0x100u);
        // Script number 2 selects SCRIPT_2; the object keeps its start, a read position 8 bytes
        // further on, and the number itself.
        EXPECT_EQ(peek(object + 0x3C), SCRIPT_2);
        EXPECT_EQ(peek(object + 0x34), SCRIPT_2 + 8);
        EXPECT_EQ(peek_half(object + 0x44), 2u);
        EXPECT_EQ(peek_half(object + 0x46), 0x226u);
        EXPECT_EQ(peek_byte(object + 0x4A), 1u);
        EXPECT_EQ(peek_half(object + 0x5A), k.character);
        EXPECT_EQ(peek_half(object + 0x5C), k.character);
        EXPECT_EQ(peek(object + 0x5E) & 0xFFFFFF, 0x7F7F7Fu);
        EXPECT_EQ(peek_byte(object + 0x61), 0xFFu);
        EXPECT_EQ(peek_byte(object + 0x6A), 0xFFu);
        // The planted 0x100 survives, and the low three bits are added to it.
        EXPECT_EQ(peek(object + 0x6C), 0x107u);
        EXPECT_EQ(peek(object + 0xD0), 1u);
        EXPECT_EQ(peek(object + 0xE4), KEY_SLOT);
        EXPECT_EQ(peek_byte(record + 0x279), k.flag_279) << k.character;
        EXPECT_EQ(peek_byte(record + 0x2C5), k.flag_2c5) << k.character;
        EXPECT_EQ(peek_byte(record + 0x2BD), 1u);
        EXPECT_EQ(calls_to(SIDE_PALETTE)[0].a[0], k.side);
        EXPECT_EQ(calls_to(SIDE_PALETTE)[0].a[1], 3u);
        EXPECT_EQ(calls_to(KEY_INDEX)[0].a[0], k.character);
        EXPECT_EQ(calls_to(BIND_SIDE_ENTRY)[0].a[1], object);
        EXPECT_EQ(calls_to(SET_INPUT_FLAG_1)[0].a[0], LIVE_INPUT_0 + INPUT_SIZE * k.side);
        EXPECT_EQ(calls_to(SET_INPUT_FLAG_0)[0].a[0], LIVE_INPUT_0 + INPUT_SIZE * k.side);
        const std::vector<Call> glyphs = calls_to(SET_COUNTER_GLYPHS);
        ASSERT_EQ(glyphs.size(), 2u);
        // The side gets two glyph calls, 0 and then 1, with the same number in the second and
        // third argument.
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(glyphs[i].a[0], k.side);
            EXPECT_EQ(glyphs[i].a[1], i);
            EXPECT_EQ(glyphs[i].a[2], i);
        }
        // Captions lie 10 bytes apart by character, so character 12 is expected at 0x80072AE4 +
        // 120 = 0x80072B5C.
        EXPECT_EQ(calls_to(COPY_CAPTION)[0].a[1], 0x80072AE4 + 10 * k.character);
    }
}

TEST_F(SideSetupTest, ASideByteOtherThanZeroOrOneKeepsThePlacement)
{
    // Side 2 matches neither start position. The facing and the words at 0x10 and 0x18 must keep
    // their planted values, while the script is still bound.
    prepare(2, 3);
    const uint32_t obj = OBJECTS + 2 * OBJECT_SIZE;
    poke_half(obj + 0x08, 0x1234);
    poke(obj + 0x10, 0x5678);
    poke(obj + 0x18, 0x9A);
    run(SET_UP_SIDE, {2, 0, 0x226, 0});
    EXPECT_EQ(peek_half(obj + 0x08), 0x1234u);
    EXPECT_EQ(peek(obj + 0x10), 0x5678u);
    EXPECT_EQ(peek(obj + 0x18), 0x9Au);
    EXPECT_EQ(peek(obj + 0x3C), SCRIPT_0);
}

} // namespace
