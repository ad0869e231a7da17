/*
 * Runs the routine at LOAD_CPU_TABLE against stubs and checks which load addresses and sizes it
 * accepts, which file name it builds and in what order it makes its calls. The load pointer is a
 * word in emulated memory that the stubs read, advance and round, so the routine's effect on it
 * can be checked there. load() sets that word and the size the read will report, then starts the
 * routine; the tests afterwards look at the recorded calls, registers and memory.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t LOAD_POINTER_WORD = 0x8007BA1C;
constexpr uint32_t CODE_TABLE = 0x80072E2C;
// The name is built in the routine's own stack frame, so this address holds only for a run that
// starts with SP equal to STACK.
constexpr uint32_t NAME_BUFFER = RoutineTest::STACK - 96 + 0x10;

class CpuTableLoaderTest : public CharactersTest {
protected:
    uint32_t file_size = 0;

    void SetUp() override
    {
        CharactersTest::SetUp();
        stub_append();
        stub_result(GAME_STATE_RECORD, GAME_STATE);
        poke_byte(0x8007BB60, '\\');
        poke(0x8001173C + 4 * 13, 0x80046E10);  // kind 13: one piece
        poke_string(0x8007BB98, "CPU");
        poke_string(0x8007BBB8, ".BIN");
        stub(LOAD_POINTER, {[](CPUState& c) { c.gpr[psx::V0] = peek(LOAD_POINTER_WORD); }, {}, {}, false});
        // Capturing this makes the stub look the size up when it runs, so load() can change it
        // after SetUp.
        stub(READ_FILE, {[this](CPUState& c) { c.gpr[psx::V0] = file_size; }, {}, {}, false});
        stub(ADVANCE_LOAD_POINTER, {[](CPUState& c) { poke(LOAD_POINTER_WORD, peek(LOAD_POINTER_WORD) + c.gpr[psx::A0]); }, {}, {}, false});
        // Rounds up to a multiple of 4: 0x80100006 becomes 0x80100008, and an aligned address
        // stays as it is.
        stub(ROUND_LOAD_POINTER, {[](CPUState&) { poke(LOAD_POINTER_WORD, (peek(LOAD_POINTER_WORD) + 3) & ~3u); }, {}, {}, false});
        // The last field makes this call abandon the routine, which call() reports as ESCAPED.
        stub(TEXT_SCREEN, {{}, {}, {}, true});
        stub(PARSE_CPU_TABLE, {});
    }

    // Clearing the recorded calls first makes the counts in a loop over cases belong to one run.
    Outcome load(uint32_t side, uint32_t selection, uint32_t at, uint32_t size)
    {
        calls.clear();
        poke(LOAD_POINTER_WORD, at);
        file_size = size;
        ctx.gpr[psx::SP] = STACK;  // an escaped run leaves its frame
        ctx.gpr[psx::A0] = side;
        ctx.gpr[psx::A1] = selection;
        return call(LOAD_CPU_TABLE);
    }
};

TEST_F(CpuTableLoaderTest, LimitsPerSide)
{
    struct Case {
        uint32_t side, at, size;
        uint32_t message, argument;  // 0: accepted, parsed
    };
    // End limits are inclusive: 0x800B5F00 + 0x100 = 0x800B6000 passes, and one byte more fails
    // with the unrounded end 0x800B6001 as argument. The row at 0x8015DF00 breaks both of side 1's
    // limits and expects the end message, so the end test has to come first.
    const std::vector<Case> cases = {
        {0, 0x800B5F00, 0x100, 0, 0},
        {0, 0x800B5F00, 0x101, 0x800117FC, 0x800B6001},
        // Side 0's start limit 0x080B5800 is never exceeded by a load address.
        {0, 0x800B6000, 0, 0, 0},
        {1, 0x8015D800, 0x800, 0, 0},
        {1, 0x8015D804, 0x10, 0x80011834, 0x8015D804},
        {1, 0x8015DF00, 0x104, 0x800117FC, 0x8015E004},
        {2, 0x8015D804, 0x10, 0x80011834, 0x8015D804},  // any side but 0 has side 1's limits
    };
    for (const Case& c : cases) {
        const Outcome o = load(c.side, 0, c.at, c.size);
        // The pointer has moved (and been rounded) before any test.
        EXPECT_EQ(peek(LOAD_POINTER_WORD), (c.at + c.size + 3) & ~3u) << std::hex << c.at;
        if (c.message == 0) {
            EXPECT_EQ(o, Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[psx::SP], STACK);
            ASSERT_EQ(count(PARSE_CPU_TABLE), 1u);
            const Call p = calls_to(PARSE_CPU_TABLE)[0];
            EXPECT_EQ(p.a[0], 0x80095B90u);
            EXPECT_EQ(p.a[1], 0x80095D90u);
            // The parser gets the address where the file was placed, not the pointer after its
            // advance.
            EXPECT_EQ(p.a[2], c.at);
            EXPECT_EQ(count(TEXT_SCREEN), 0u);
        } else {
            EXPECT_EQ(o, Outcome::ESCAPED);
            ASSERT_EQ(count(TEXT_SCREEN), 1u) << std::hex << c.at;
            EXPECT_EQ(calls_to(TEXT_SCREEN)[0].a[0], c.message);
            EXPECT_EQ(calls_to(TEXT_SCREEN)[0].a[1], c.argument);
            EXPECT_EQ(count(PARSE_CPU_TABLE), 0u);
        }
    }
}

TEST_F(CpuTableLoaderTest, ReadsTheKind13NameAtTheLoadPointer)
{
    ASSERT_EQ(load(1, 0, 0x80100000, 6), Outcome::RETURNED);
    EXPECT_EQ(peek_string(NAME_BUFFER), "\\\\\\\\CPU.BIN");
    ASSERT_EQ(count(READ_FILE), 1u);
    EXPECT_EQ(calls_to(READ_FILE)[0].a[0], NAME_BUFFER);
    EXPECT_EQ(calls_to(READ_FILE)[0].a[1], 0x80100000u);
    EXPECT_EQ(calls_to(ADVANCE_LOAD_POINTER)[0].a[0], 6u);
    EXPECT_EQ(peek(LOAD_POINTER_WORD), 0x80100008u);
    // Order: name, pointer, read, advance, round, parse.
    std::vector<uint32_t> order;
    for (const Call& c : calls)
        if (c.address != STRING_APPEND)
            order.push_back(c.address);
    EXPECT_EQ(order, (std::vector<uint32_t>{GAME_STATE_RECORD, LOAD_POINTER, READ_FILE, ADVANCE_LOAD_POINTER,
                                            ROUND_LOAD_POINTER, PARSE_CPU_TABLE}));
}

// The upper half of the argument is dropped: 0x00010003 acts as 3 and gives offset 9, while 0xFFFF
// acts as -1 and gives offset -3.
TEST_F(CpuTableLoaderTest, TheSelectionIsSignExtendedFrom16Bits)
{
    // The name's code entry is 0x80072E2C + 3 x selection: seen in the fourth append.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0x00010003, CODE_TABLE + 9}, {0x0000FFFF, CODE_TABLE - 3}, {0x7FFF, CODE_TABLE + 3 * 0x7FFF}};
    for (const auto& [selection, entry] : cases) {
        ASSERT_EQ(load(0, selection, 0x80090000, 4), Outcome::RETURNED);
        EXPECT_EQ(calls_to(STRING_APPEND)[3].a[1], entry) << std::hex << selection;
    }
}

} // namespace
