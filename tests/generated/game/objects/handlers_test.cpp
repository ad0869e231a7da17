/*
 * Exercises the per-type object handlers: emitters that create further objects, sways that move a
 * layer or an object, and placements that pin scene objects to layers. SetUp replaces what
 * creation calls, resets the pool and takes objects 0 to 2, so OBJ is live and the next creation
 * gets object 3. The tests plant work fields, counters and tables, run one handler on OBJ, and
 * read the results from RAM and from the recorded calls. The emitter tests reset the pool again
 * for each case, because the live count is one of their conditions.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t RANDOM = 0x8006C0FC;
constexpr uint32_t SINE = 0x800677EC, COSINE = 0x800678BC;
constexpr uint32_t EFFECT_STATE = psx::GAME_GP + 0x460;
constexpr uint32_t FRAME_COUNTER = psx::GAME_GP + 0x48;
constexpr uint32_t FRAME_STAMP = psx::GAME_GP + 0x48C;
constexpr uint32_t THIRD_OBJECT = psx::GAME_GP + 0x48A;
constexpr uint32_t LAYER_LIST = 0x80088C90;
constexpr uint32_t LAYERS = 0x80100000;  // three layer records, 0x20 apart
constexpr uint32_t OBJ = 0x80089228;     // object 2
constexpr uint32_t RECORD = 9;

class HandlersTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // creation's neighbours
        stub(FLAG_BIT_0, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub_result(RECORD_INDEX, RECORD);
        stub_result(RECORD_VALUE, 0x100);
        stub(SCRIPT_START, {});
        // Creation finds its boxes through the list of the stubbed record index, so that list
        // needs a valid frame 0.
        poke(BOX_LISTS + 4 * RECORD, 0x80100800);
        poke(0x80100800, 0x80100900);  // frame 0: no boxes
        run(POOL_RESET);
        for (int i = 0; i < 3; ++i)
            run(ALLOCATE);
        for (uint32_t k = 0; k < 3; ++k)
            poke(LAYER_LIST + 4 * k, LAYERS + 0x20 * k);
        // Drops the calls made during set-up, so the tests count only what their handler does.
        calls.clear();
    }
    // Allocations until the live count is n.
    void live(uint32_t n)
    {
        // This only adds objects, so a lower count needs a POOL_RESET first, and n must not exceed
        // what the pool can hold.
        while (live_count() < n)
            run(ALLOCATE);
    }
    std::vector<Call> creations() const
    {
        std::vector<Call> out;
        // Each creation looks up its record index once, so these calls stand for the objects
        // created.
        for (const Call& c : calls)
            if (c.address == RECORD_INDEX)
                out.push_back(c);
        return out;
    }
};

TEST_F(HandlersTest, EffectStateCheck)
{
    // States 0, 1, 2 and 5 pass. 0xFFFFFFFF must fail, which rules out a signed "below 3"
    // comparison.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 1}, {1, 1}, {2, 1}, {5, 1}, {3, 0}, {4, 0}, {6, 0}, {0xFFFFFFFF, 0}};
    for (auto [state, result] : cases) {
        poke(EFFECT_STATE, state);
        EXPECT_EQ(run(EFFECT_STATE_CHECK, OBJ), result) << state;
    }
}

TEST_F(HandlersTest, FollowEmitterByte)
{
    struct Case {
        uint32_t b4e, b6a, after_4e, after_6a;
    };
    // A work byte of 1 sets both bytes to 0xFF, whatever the script byte holds. Any other value is
    // overwritten by the script byte, as 3 with 7 becomes 7.
    const Case cases[] = {
        {1, 0, 0xFF, 0xFF}, {0, 0, 0, 0}, {0, 0x80, 0x80, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF}, {1, 0xFF, 0xFF, 0xFF}, {3, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b4e);
        poke_byte(OBJ + OBJ_WORK_B0, c.b4e);
        poke_byte(OBJ + OBJ_SCRIPT_6A, c.b6a);
        // The counter varies with the script byte, for example 0x12B4 for 0x80, and the stamp must
        // match it even when neither byte changes.
        poke(FRAME_COUNTER, 0x1234 + c.b6a);
        run(FOLLOW_EMITTER_BYTE, OBJ);
        EXPECT_EQ(peek_byte(OBJ + OBJ_WORK_B0), c.after_4e);
        EXPECT_EQ(peek_byte(OBJ + OBJ_SCRIPT_6A), c.after_6a);
        EXPECT_EQ(peek(FRAME_STAMP), 0x1234 + c.b6a);
    }
}

TEST_F(HandlersTest, GroupEmitterConditions)
{
    struct Case {
        uint32_t r1, enable0, enable1, live;
        bool emits;
    };
    // Emission needs a first random number that passes (0 and 220 do, 219 does not), at least one
    // enable byte set, and no more than 8 live objects.
    const Case cases[] = {
        {0, 1, 0, 8, true},  {220, 0, 1, 8, true}, {219, 1, 1, 3, false},
        {0, 0, 0, 3, false}, {0, 1, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r1);
        run(POOL_RESET);
        live(c.live);
        calls.clear();
        poke_byte(0x80088F03, c.enable0);
        poke_byte(0x8008902B, c.enable1);
        stub(RANDOM, {{}, {c.r1, 5, 40, 70}, {}, false});
        run(EMIT_GROUPS, OBJ);
        // A refused run still draws the first number; the other three are drawn only when the
        // group is created.
        EXPECT_EQ(count(RANDOM), c.emits ? 4u : 1u);
        EXPECT_EQ(creations().size(), c.emits ? 4u : 0u);
        EXPECT_EQ(live_count(), c.live + (c.emits ? 4 : 0));
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(HandlersTest, GroupEmitterPlacesFourObjectsAtOnePlace)
{
    poke_words(0x800104CC, {100, 200, 300});  // x
    poke_words(0x800104D8, {10, 20, 30});     // y
    poke_words(0x800104E4, {6, 7, 8});        // depth
    poke_byte(0x80088F03, 1);
    // place 5 mod 3 = 2, jitter x 40 mod 32 = 8, y 70 mod 64 - 32 = -26
    stub(RANDOM, {{}, {440, 5, 40, 70}, {}, false});
    // S3 is callee-saved in the MIPS calling convention, so the handler must restore it.
    ctx.gpr[psx::S3] = 0x3333;
    run(EMIT_GROUPS, OBJ);
    EXPECT_EQ(ctx.gpr[psx::S3], 0x3333u);
    // The position is drawn once and shared: x is 300 + 8 and y is 30 - 26 = 4, both shifted left
    // by 8. The four objects differ only in their script number.
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const uint32_t o = object_address(3 + i);
        EXPECT_EQ(peek_half(o + OBJ_TYPE), 1810u);
        EXPECT_EQ(peek_half(o + OBJ_KEY), 1810u);
        EXPECT_EQ(peek(o + OBJ_X), (300u + 8) << 8);
        EXPECT_EQ(peek(o + OBJ_Y), static_cast<uint32_t>((30 - 26) << 8));
        EXPECT_EQ(peek(o + OBJ_DEPTH), 8u);
        EXPECT_EQ(peek_byte(o + OBJ_OWNER), 3u);
        EXPECT_EQ(peek_half(o + OBJ_SIDE_SLOT), 0xFFFFu);
        EXPECT_EQ(peek_byte(o + OBJ_EFFECT_CHECK), 1u);
        EXPECT_EQ(peek_byte(o + OBJ_WORK_B0), 1u);
        EXPECT_EQ(calls_to(SCRIPT_START)[i].a[2], i);  // script number i
    }
}

TEST_F(HandlersTest, PeriodicEmitter)
{
    struct Case {
        uint32_t variant, frame, live;
        bool emits;
    };
    // The emitter needs variant 30, a frame count such as 0 or 48 (47 fails), and at most 32 live
    // objects.
    const Case cases[] = {{30, 48, 32, true}, {30, 0, 3, true}, {30, 47, 3, false}, {29, 48, 3, false}, {30, 48, 33, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << " " << c.frame << " " << c.live);
        run(POOL_RESET);
        live(c.live);
        calls.clear();
        poke_half(OBJ + OBJ_SCRIPT_VARIANT, c.variant);
        poke(OBJ + OBJ_WORK_W0, 29);
        poke(FRAME_COUNTER, c.frame);
        run(EMIT_PERIODIC, OBJ);
        // The work word counts emissions: it moves from 29 to 30 on success and keeps its value
        // when any condition fails.
        EXPECT_EQ(peek(OBJ + OBJ_WORK_W0), c.emits ? 30u : 29u);
        EXPECT_EQ(count(SCRIPT_START), c.emits ? 1u : 0u);
        if (c.emits) {
            // Objects 0 to live - 1 are taken after the reset, so the new one has index live.
            const uint32_t o = object_address(c.live);
            EXPECT_EQ(calls_to(SCRIPT_START)[0].a[2], 0u);  // 30 mod 30
            EXPECT_EQ(peek_half(o + OBJ_TYPE), 2600u);
            EXPECT_EQ(peek(o + OBJ_DEPTH), 1u);
            EXPECT_EQ(peek(o + OBJ_X), 0u);
            EXPECT_EQ(peek_byte(o + OBJ_EFFECT_CHECK), 1u);
        }
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(HandlersTest, SwayOfLayerZero)
{
    struct Case {
        int32_t s, step;
    };
    // The step is the sine divided by 128: 4096 gives 32, -128 gives -1, and 127 is too small to
    // move the layer.
    for (const Case& c : {Case{-4096, -32}, Case{127, 0}, Case{-128, -1}, Case{4096, 32}}) {
        SCOPED_TRACE(c.s);
        stub_result(SINE, static_cast<uint32_t>(c.s));
        calls.clear();
        poke(OBJ + OBJ_WORK_W0, 100);
        poke(LAYERS + 0x04, 0x1000);
        run(SWAY_LAYER_0, OBJ);
        EXPECT_EQ(peek(OBJ + OBJ_WORK_W0), 84u);
        // The angle drops by 16 before the lookup, so SINE sees 84 and not the planted 100.
        EXPECT_EQ(calls_to(SINE)[0].a[0], 84u);
        EXPECT_EQ(static_cast<int32_t>(peek(LAYERS + 0x04)), 0x1000 + c.step);
        // Nothing was planted at +0x18, so the full sum here shows that it receives the new +0x04
        // value and not just the step.
        EXPECT_EQ(static_cast<int32_t>(peek(LAYERS + 0x18)), 0x1000 + c.step);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(HandlersTest, SwayAlongALineAndAroundACircle)
{
    // type 2030: both moves from the sine of the new +0x54, asked twice
    stub(SINE, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] == static_cast<uint32_t>(-8) ? 1000 : 0; }, {}, {}, false});
    poke(OBJ + OBJ_WORK_W0, 0);
    poke(OBJ + OBJ_WORK_W1, 0);
    poke(OBJ + OBJ_X, 0x100);
    poke(OBJ + OBJ_Y, 0x200);
    ctx.gpr[psx::S0] = 0x5050;
    run(SWAY_LINE, OBJ);
    EXPECT_EQ(static_cast<int32_t>(peek(OBJ + OBJ_WORK_W1)), -8);
    EXPECT_EQ(static_cast<int32_t>(peek(OBJ + OBJ_WORK_W0)), -128);
    EXPECT_EQ(peek(OBJ + OBJ_Y), 0x200u + (1000 * 32 >> 12));
    EXPECT_EQ(peek(OBJ + OBJ_X), 0x100u + (1000 * 64 >> 12));
    EXPECT_EQ(count(SINE), 2u);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);

    // type 2020: sine of +0x50 - 8 for y, cosine of +0x54 - 16 for x
    stub_result(SINE, static_cast<uint32_t>(-2000));
    stub_result(COSINE, 3000);
    calls.clear();
    // Only the angles restart; x and y keep the moves of the line sway, which is why the sums
    // below contain both.
    poke(OBJ + OBJ_WORK_W0, 0);
    poke(OBJ + OBJ_WORK_W1, 0);
    run(SWAY_CIRCLE, OBJ);
    EXPECT_EQ(calls_to(SINE)[0].a[0], static_cast<uint32_t>(-8));
    EXPECT_EQ(calls_to(COSINE)[0].a[0], static_cast<uint32_t>(-16));
    // -2000 * 16 / 4096 is about -7.8 and the object moves by -7, so this rounds toward zero; an
    // arithmetic shift would give -8.
    EXPECT_EQ(static_cast<int32_t>(peek(OBJ + OBJ_Y)), 0x200 + (1000 * 32 >> 12) - (2000 * 16 >> 12));
    EXPECT_EQ(static_cast<int32_t>(peek(OBJ + OBJ_X)), 0x100 + (1000 * 64 >> 12) + (3000 * 16 >> 12));
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(HandlersTest, Placements)
{
    const uint32_t slots[3] = {object_address(0), object_address(1), object_address(2)};
    for (uint32_t k = 0; k < 3; ++k) {
        poke(SCENE_SLOTS + 4 * k, slots[k]);
        // Every layer gets its own x and y, so a result reveals which layer an object was attached
        // to: 0x20000 means layer 1, 0x30000 layer 2.
        poke(LAYERS + 0x20 * k + 0x14, 0x10000 * (k + 1));
        poke(LAYERS + 0x20 * k + 0x18, 0x1000 * (k + 1));
    }
    poke_words(0x8001048C, {1, 2, 3, 4});                 // 1500: x, x, y, y
    poke_words(0x8001052C, {5, 6, 7, 8, 9, 10});          // 2200: x0-2, y0-2
    // Stored as 0xFFF6; without sign extension the object would land far to the right instead of
    // 10 pixels left.
    poke_half(0x800727D4, static_cast<uint32_t>(-10));    // 2400: signed halves
    poke_half(0x800727D6, 20);
    poke_half(0x800727D8, 0);

    run(PLACE_ON_LAYER_1, OBJ);
    EXPECT_EQ(peek(slots[0] + OBJ_X), 0x20000u + (1 << 8));
    EXPECT_EQ(peek(slots[0] + OBJ_Y), 0x2000u + (3 << 8));
    EXPECT_EQ(peek(slots[1] + OBJ_X), 0x20000u + (2 << 8));
    EXPECT_EQ(peek(slots[1] + OBJ_Y), 0x2000u + (4 << 8));

    poke_byte(THIRD_OBJECT, 0);
    // The marker must survive the first run, because a zero THIRD_OBJECT byte leaves slot 2 alone.
    poke(slots[2] + OBJ_X, 0x77);
    run(PLACE_ON_LAYERS_1_2, OBJ);
    EXPECT_EQ(peek(slots[0] + OBJ_X), 0x20000u + (5 << 8));
    EXPECT_EQ(peek(slots[0] + OBJ_Y), 0x2000u + (8 << 8));
    EXPECT_EQ(peek(slots[1] + OBJ_X), 0x30000u + (6 << 8));
    EXPECT_EQ(peek(slots[1] + OBJ_Y), 0x3000u + (9 << 8));
    EXPECT_EQ(peek(slots[2] + OBJ_X), 0x77u);
    poke_byte(THIRD_OBJECT, 1);
    run(PLACE_ON_LAYERS_1_2, OBJ);
    // Slot 2 goes back to layer 1 like slot 0; only slot 1 follows layer 2.
    EXPECT_EQ(peek(slots[2] + OBJ_X), 0x20000u + (7 << 8));
    EXPECT_EQ(peek(slots[2] + OBJ_Y), 0x2000u + (10 << 8));

    run(PLACE_ON_LAYER_2, OBJ);
    EXPECT_EQ(peek(slots[0] + OBJ_X), 0x30000u - (10 << 8));
    EXPECT_EQ(peek(slots[1] + OBJ_X), 0x30000u + (20 << 8));
    EXPECT_EQ(peek(slots[2] + OBJ_X), 0x30000u);
    // All three share one height: 0xC200 is 194 pixels with 8 fraction bits, added to the layer's
    // y.
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(peek(slots[k] + OBJ_Y), 0x3000u + 0xC200);
}

} // namespace
