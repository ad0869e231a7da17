// Shared set-up of the script tests: the game's tables planted with synthetic contents, object
// and side-record addresses, stand-ins for the handlers and neighbours other areas own, and
// a small script writer.
#pragma once

#include "generated/game/scripts/scripts.h"
#include "routine_fixture.h"

#include <algorithm>
#include <vector>

namespace scripts_rig {

using namespace routine_test;
using namespace game_scripts;

constexpr uint32_t OBJ_0 = OBJECT_POOL, OBJ_1 = OBJECT_POOL + OBJECT_SIZE;
constexpr uint32_t object(uint32_t n) { return OBJECT_POOL + OBJECT_SIZE * n; }
constexpr uint32_t SIDE_0 = SIDE_RECORDS, SIDE_1 = SIDE_RECORDS + SIDE_RECORD_SIZE;

// The 50 case entries in address order and the handler each calls (0: none).
struct CaseEntry {
    uint32_t entry, handler;
};
inline const std::vector<CaseEntry>& case_entries()
{
    static const std::vector<CaseEntry> list = [] {
        const uint32_t handlers[] = {
            0x8002D96C, 0x8002DA40, 0x8002DA50, 0x8002DB2C, 0x8002DB9C, 0x8002DBB0, 0x8002DBD4, 0x8002DBE0,
            0x8002DBEC, 0x8002DBF8, 0x8002DCE8, 0x8002DD5C, 0x8002DD70, 0x8002DE74, 0x8002DE88, 0x8002DE9C,
            0x8002DEEC, 0x8002DF10, 0x8002DF34, 0x8002DF64, 0x8002DF88, 0x8002DFC4, 0x8002E020, 0x8002E07C,
            0x8002E168, 0x8002E214, 0x8002E280, 0x8002E2E8, 0x8002E400, 0x8002E418, 0x8002E430, 0x8002E448,
            0x8002E374, 0x8002E490, 0x8002E4CC, 0x8002E508, 0x8002E544, 0x8002E580, 0x8002E468, 0x8002E5BC,
            0x8002E630, 0x8002E6D8, 0x8002E6E4, 0x8002E728, 0x8002E76C, 0x8002E780, 0x8002E470, 0x8002E484,
            0x8002E890};
        std::vector<CaseEntry> v;
        for (uint32_t k = 0; k < 49; ++k)
            v.push_back({k < 13 ? 0x8002D4B4 + 16 * k : 0x8002D588 + 16 * (k - 13), handlers[k]});
        v.push_back({CASE_NONE, 0});
        return v;
    }();
    return list;
}

// Synthetic opcodes: opcode k (0-49) selects case entry k; 0xFF the end case; the rest none.
// Lengths: 4, except 0x40-0x4F (8), 0x50-0x5F (16) and 0xFD (the fatal entry).
constexpr uint32_t OP_FRAME = 0, OP_YIELD = 1, OP_HOLD = 11, OP_GO_BACK = 12, OP_RETURN = 40, OP_END = 0xFF,
                   OP_NONE = 0x60, OP_LONG8 = 0x40, OP_LONG16 = 0x50, OP_BAD_LENGTH = 0xFD;
constexpr uint32_t LENGTH_16 = 0x8002D3C4, LENGTH_8 = 0x8002D3CC, LENGTH_4 = 0x8002D3D4, LENGTH_FATAL = 0x8002D3DC;

inline uint32_t length_of(uint32_t opcode)
{
    return (opcode & 0xF0) == 0x40 ? 8 : (opcode & 0xF0) == 0x50 ? 16 : 4;
}

// The interpreter's case and length tables in the text, for the synthetic opcodes.
inline void plant_script_tables(GameRoutineTest& t)
{
    for (uint32_t op = 0; op < 256; ++op) {
        const uint32_t c = op < 50 ? case_entries()[op].entry : op == OP_END ? CASE_END : CASE_NONE;
        t.text_word(CASE_TABLE + 4 * op, c);
        const uint32_t len = op == OP_BAD_LENGTH ? LENGTH_FATAL
                             : length_of(op) == 8 ? LENGTH_8
                             : length_of(op) == 16 ? LENGTH_16
                                                   : LENGTH_4;
        t.text_word(LENGTH_TABLE + 4 * op, len);
    }
}

class ScriptsTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        plant_script_tables(*this);
    }

    // Runs entry with the arguments; expects a return with sp balanced; gives v0.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    // Stubs every handler but the given ones (routines of this area under test); each stub
    // leaves 0x0C in v0, which a plain case drops. The yield stub also stores a0 in yield_ptr.
    void stub_handlers(std::initializer_list<uint32_t> keep = {})
    {
        for (const CaseEntry& c : case_entries()) {
            if (c.handler == 0 || std::find(keep.begin(), keep.end(), c.handler) != keep.end())
                continue;
            if (c.handler == YIELD)
                stub(c.handler, {[](CPUState& s) { poke(s.gpr[psx::A1] + OBJ_YIELD_PTR, s.gpr[psx::A0]); },
                                 {STATUS_JUMPED},
                                 {},
                                 false});
            else
                stub_result(c.handler, STATUS_JUMPED);
        }
    }

    // The side test as the game has it: 1 for an index below 2.
    void stub_is_side()
    {
        stub(IS_SIDE_INDEX, {[](CPUState& s) { s.gpr[psx::V0] = s.gpr[psx::A0] < 2 ? 1 : 0; }, {}, {}, false});
    }

    // Script list of keyed record ki at list: script n's record at record.
    static void plant_list(uint32_t ki, uint32_t list) { poke(SCRIPT_LISTS + 4 * ki, list); }
    static void plant_record(uint32_t list, uint32_t n, uint32_t record) { poke(list + 4 * n, record); }

    // Handler addresses called, in order (stubs only).
    std::vector<uint32_t> called() const
    {
        std::vector<uint32_t> v;
        for (const Call& c : calls)
            v.push_back(c.address);
        return v;
    }

public:
    // Writes instructions (opcode, byte 1, half 2, padded to the opcode's length) from at;
    // gives the address after them.
    struct Ins {
        uint32_t op, b1 = 0, h2 = 0;
    };
    static uint32_t write_script(uint32_t at, std::initializer_list<Ins> script)
    {
        for (const Ins& i : script) {
            poke(at, i.op | (i.b1 & 0xFF) << 8 | (i.h2 & 0xFFFF) << 16);
            for (uint32_t k = 4; k < length_of(i.op); k += 4)
                poke(at + k, 0x01010101);
            at += length_of(i.op);
        }
        return at;
    }
};

} // namespace scripts_rig
