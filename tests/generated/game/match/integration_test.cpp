// 120 frames of the match update through the dispatcher, with stand-ins for the neighbours of
// other areas; the sides' boxes meet from frame 30.
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, OBJ1 = 0x8008912C, SE0 = 0x80091270,
                   SE1 = 0x8009131C, OT0 = 0x800913C8, OT1 = 0x800919C8, FREEZE_HALF = 0x8007BB5C;
constexpr uint32_t FA = 0x80100000, FB = 0x80100010, FT = 0x80100020;
constexpr uint32_t TABLE_A = OBJECTS + OBJECT_SIZE * 40, TABLE_B = OBJECTS + OBJECT_SIZE * 41;

class MatchIntegrationTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // Neighbours of other areas.
        for (uint32_t a : {0x80036B24u, 0x8001BD44u, 0x8001C7C0u, 0x80046298u, 0x8001C720u, 0x80033F98u, 0x80035058u,
                           0x80039BD4u, 0x80038224u, 0x800475DCu, 0x80050C40u, 0x80023958u, 0x80030034u,
                           0x80035618u, 0x80035780u, 0x80035824u})
            stub(a, {});
        for (uint32_t a : {0x8002779Cu, 0x800197F8u, 0x8002BD6Cu, 0x8004630Cu, 0x8002F064u, 0x8002EDDCu, 0x8002EF8Cu,
                           0x8002F078u, 0x8002F08Cu, 0x8006C0FCu, 0x800217ACu})
            stub_result(a, 0);
        stub_result(0x80046084, 0xFFFFFFFF);
        stub_result(0x800367A0, 4);
        stub(0x800367C8, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(int32_t(peek(c.gpr[psx::A0] + 0x10)) / 256); }, {}, {}, false});
        stub(WHOLE_UNITS, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(int32_t(c.gpr[psx::A0]) / 256); }, {}, {}, false});
        stub(0x8001D1A4, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub(0x8002EF2C, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(c.gpr[psx::A0]) >> 6; }, {}, {}, false});
        stub(0x80026690, {[](CPUState& c) {
                              auto h = [](uint32_t a) { return int16_t(peek_half(a)); };
                              const uint32_t a = c.gpr[psx::A0], b = c.gpr[psx::A1];
                              c.gpr[psx::V0] = h(a) < h(b + 4) && h(b) < h(a + 4) && h(a + 2) < h(b + 6) && h(b + 2) < h(a + 6);
                          },
                          {}, {}, false});
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        poke_half(FREEZE_HALF, 0xFFFF);
    }
    static void box(uint32_t obj, int16_t x0, int16_t x1)
    {
        poke(obj + 0x70, 1);
        poke_half(obj + 0x74, uint16_t(x0));
        poke_half(obj + 0x76, 0);
        poke_half(obj + 0x78, uint16_t(x1));
        poke_half(obj + 0x7A, 40);
        poke_half(obj + 0x7C, 0);
    }
};

TEST_F(MatchIntegrationTest, BoxesMeetFromFrameThirty)
{
    run(RESET_MATCH);
    run(BIND_SIDE, {0, OBJ0});
    run(BIND_SIDE, {1, OBJ1});
    EXPECT_EQ(run(REGISTER_OBJECT, {0, TABLE_A}), 0u);
    EXPECT_EQ(run(REGISTER_OBJECT, {1, TABLE_B}), 0u);
    poke(OBJ0 + 0x3C, FA);
    poke(OBJ1 + 0x3C, FB);
    poke(TABLE_A + 0x3C, FT);
    poke(TABLE_B + 0x3C, FT);
    poke(FA, 0x40);  // the attacker's class 1: countdown 11
    poke(OBJ0 + 0x6C, 3);
    poke(OBJ1 + 0x6C, 3);
    poke(TABLE_A + 0x6C, 3);
    poke(TABLE_B + 0x6C, 3);
    box(OBJ1, 60, 80);
    box(TABLE_B, 60, 80);

    std::vector<int> clash_frames, contact_frames, countdown_frames;
    for (int f = 0; f < 120; ++f) {
        // The object boxes as the box builder would leave them: side 0 moves right by one unit.
        box(OBJ0, int16_t(f + 11), int16_t(f + 31));
        box(TABLE_A, int16_t(f + 11), int16_t(f + 31));
        run(STEP_COUNTDOWN);
        run(MATCH_FRAME_UPDATE);
        if (peek_byte(SE0 + 0x30) & 8)
            clash_frames.push_back(f);
        if (peek_byte(OT0 + 0x100) == 3 && peek_byte(OT1 + 0x100) == 3)
            contact_frames.push_back(f);
        if (run(COUNTDOWN_RUNS))
            countdown_frames.push_back(f);
    }
    // One clash, at frame 30: it disarms both main objects for good here (no script re-arms them).
    EXPECT_EQ(clash_frames, std::vector<int>{30});
    EXPECT_EQ(peek(OBJ0 + 0x6C), 2u);
    EXPECT_EQ(peek(OBJ1 + 0x6C), 2u);
    // The table objects touch while their boxes overlap: frames 30 to 68 (x0 = f + 11 below 80).
    ASSERT_FALSE(contact_frames.empty());
    EXPECT_EQ(contact_frames.front(), 30);
    EXPECT_EQ(contact_frames.back(), 68);
    EXPECT_EQ(contact_frames.size(), 39u);
    EXPECT_EQ(peek(OT0 + 0x100 + 0x10), TABLE_B);
    // The countdown set in frame 30 runs through frame 40 and ends with the step of frame 41.
    std::vector<int> expected;
    for (int f = 30; f <= 40; ++f)
        expected.push_back(f);
    EXPECT_EQ(countdown_frames, expected);
    EXPECT_EQ(count(0x80033F98), 240u);  // the reaction step of both sides every frame
}

} // namespace
