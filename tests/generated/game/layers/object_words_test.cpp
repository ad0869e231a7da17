/*
 * Checks small routines that each read or write a few fields of a record: a tolerance compare, an
 * owner lookup, a colour store, bit tests, a pause counter and a test for diagonal directions. The
 * tests plant the fields in emulated memory, call the routine and compare its result, with edge
 * values for signs, wrap and table ends. The bit tests also need their jump table planted before
 * the call.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t REC = 0x80100000, FLAGS = 0x80100400, OBJ = 0x80089030 + 3 * 0xFC, PAUSE = 0x8007BE58;
constexpr uint32_t TESTS[5] = {0x8002703C, 0x80027048, 0x80027054, 0x80027060, 0x8002706C};

using ObjectWordsTest = LayersTest;

TEST_F(ObjectWordsTest, ToleranceTest)
{
    poke_half(REC + 0x28A, 10);
    struct Case {
        int32_t a, b;
        uint32_t limit, result;
    } cases[] = {{5, 5, 0, 1}, {5, 15, 10, 1}, {15, 5, 10, 1}, {5, 16, 10, 0}, {-20, -9, 10, 0},
                 {0, static_cast<int32_t>(0x80000000), 0, 1}};  // -INT_MIN stays negative
    // The result is 1 while the distance between a and b is at most the half at 0x28A: 5 and 15
    // pass at limit 10, -20 and -9 are 11 apart and fail.
    for (const Case& c : cases) {
        poke_half(REC + 0x28A, c.limit);
        EXPECT_EQ(run(WITHIN_TOLERANCE, REC, static_cast<uint32_t>(c.a), static_cast<uint32_t>(c.b)), c.result)
            << c.a << " " << c.b;
    }
}

TEST_F(ObjectWordsTest, OwnerAndColour)
{
    // The byte at offset 4 is an index into the object table with stride 0xFC, so 95 gives the
    // table start plus 95 * 0xFC.
    poke_byte(OBJ + 4, 95);
    EXPECT_EQ(run(OWNER_OBJECT, OBJ), 0x80089030u + 95 * 0xFC);
    snapshot_ram();
    // Values above a byte show that just the low byte is stored: 0x101 becomes 1.
    run(SET_OBJECT_COLOUR, OBJ, 0x101, 0x202, 0x303);
    EXPECT_EQ(peek_bytes(OBJ + 0x5E, 3), (std::vector<uint8_t>{1, 2, 3}));
    expect_only_changed({{OBJ + 0x5E, 3}});
}

TEST_F(ObjectWordsTest, FlagTestsGoThroughTheCaseTable)
{
    // Flag values 0-4 to the bit tests in reverse, the rest to the common return.
    for (uint32_t i = 0; i < 17; ++i)
        text_word(0x800106E0 + 4 * i, i < 5 ? TESTS[4 - i] : FLAG_TEST_RETURN);
    // Through the reversed table, flag f tests bit 4 - f: flag 0 tests 0x10 and flag 4 tests 0x1.
    // Flags 17 and 0xFFFFFFFF lie past the 17 table entries and must give 0.
    struct Case {
        uint32_t flag, word, result;
    } cases[] = {{0, 0x10, 1}, {0, 0xEF, 0}, {4, 0x1, 1}, {2, 0x4, 1}, {2, 0xFB, 0}, {5, 0xFFFFFFFF, 0},
                 {16, 0xFFFFFFFF, 0}, {17, 0xFFFFFFFF, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0}};
    for (const Case& c : cases) {
        poke(FLAGS, c.word);
        // A stale value in A2 proves that the routine writes its result there as well as to V0.
        ctx.gpr[psx::A2] = 0x77;
        ctx.gpr[psx::A0] = FLAGS;
        ctx.gpr[psx::A1] = c.flag;
        ASSERT_EQ(call(FLAG_TEST), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.result) << c.flag;
        EXPECT_EQ(ctx.gpr[psx::A2], c.result) << c.flag;
    }
}

TEST_F(ObjectWordsTest, StepPauseCountsDownPositiveValuesOnly)
{
    run(SET_STEP_PAUSE, 3);
    EXPECT_EQ(run(STEP_PAUSE), 3u);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(run(TICK_STEP_PAUSE));
    EXPECT_EQ(seen, (std::vector<uint32_t>{2, 1, 0, 0}));
    // -2 as a signed word: it is returned and stored unchanged, not counted further down.
    poke(PAUSE, 0xFFFFFFFE);
    EXPECT_EQ(run(TICK_STEP_PAUSE), 0xFFFFFFFEu);
    EXPECT_EQ(peek(PAUSE), 0xFFFFFFFEu);
}

TEST_F(ObjectWordsTest, DiagonalTest)
{
    // The low half must equal one of four pairs of neighbouring bits, where 0x9000 joins the top
    // and bottom bit of the nibble. Bits above the half are ignored (0x13000), but a stray low bit
    // fails (0x3001).
    struct Case {
        uint32_t word, result;
    } cases[] = {{0xC000, 1}, {0x6000, 1}, {0x9000, 1}, {0x3000, 1}, {0x13000, 1},
                 {0x1000, 0}, {0xF000, 0}, {0x3001, 0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(run(IS_DIAGONAL, c.word), c.result) << std::hex << c.word;
}

} // namespace
