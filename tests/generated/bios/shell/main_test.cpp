// Shell main routine: set-up, the pass schedule of the exit sequence and the outline, the disc
// status look, the ramps, the intro and spin matrices, and the face order. Each pass ends at the
// vertical-blank wait (stubbed to leave the run); the test resumes it pass by pass.
#include "shell_rig.h"

#include <functional>
#include <map>
#include <utility>

namespace {

using namespace shell_test;

constexpr uint32_t MAIN = 0x80030064;
constexpr uint32_t PRINT = 0x80033B50, PRESET = 0x80031C10, MUSIC_START = 0x80032740, MUSIC_STOP = 0x80032874;
constexpr uint32_t ORDER_OUTLINE = 0x8003288C, ORDER_LOOP = 0x800328EC, ORDER_ENDING = 0x80032920,
                   ORDER_PROBLEM = 0x80032978;
constexpr uint32_t CD_INIT = 0x80030D18, CD_STEP = 0x80030DB0, CD_PROBLEM = 0x80030D50, CD_IDENT = 0x80030D80,
                   CD_REJECT = 0x80030D98;
constexpr uint32_t VBLANK_WAIT = 0x800315A8, VERTEX = 0x80031BDC, ROTATION = 0x80031EC0, SCALE = 0x80032328,
                   DEPTH = 0x800325B0;
constexpr uint32_t REGION = 0xBFC7FF52;
constexpr uint32_t FRAME_RATE = 0x80044DD8, RAMP_UNIT = 0x80044DD4, INTRO_DONE = 0x80044DDC,
                   FRAME_COUNT = 0x80044DE0;
constexpr uint32_t SHADE = 0x80044DC8, LIGHT = 0x80044DCC, BACK = 0x80044DD0;
constexpr uint32_t ANGLE_0 = 0x80044DB8, ANGLE_1 = 0x80044DB4, ANGLE_2 = 0x80043D20;
constexpr uint32_t RATE_0 = 0x80043D2C, RATE_1 = 0x80043D28, RATE_2 = 0x80043D24;
constexpr uint32_t FACE_CORNERS = 0x8004366C, RAMPS = 0x80043C74;

// The defaulted comparison takes in both members, so a whole list of these can be checked against
// a literal one, pass numbers included.
struct Event {
    uint32_t pass, value;
    bool operator==(const Event&) const = default;
};

class ShellMain : public ShellTest {
protected:
    // With these stubs alone the routine sees no problem, no identified disc and a region byte
    // that gives 60 frames a second. A test lays its own answers over them after this, since a
    // later stub for an address takes the place of the earlier one.
    void SetUp() override
    {
        ShellTest::SetUp();
        cycle_budget = 1ull << 40;
        seam(GP1, [](unsigned) { return 0x14000000u; });   // ready for commands
        for (uint32_t a : {PRINT, MUSIC_START, MUSIC_STOP, ORDER_OUTLINE, ORDER_LOOP, ORDER_ENDING, ORDER_PROBLEM,
                           CD_INIT, CD_STEP})
            stub_result(a, 0);
        // The final true makes the stub leave the run instead of returning. The caller then gets
        // ESCAPED while ra still holds the return address, which is where run_passes resumes.
        stub(VBLANK_WAIT, {{}, {}, {}, true});
        // The sequence sets t1 in the delay slot of its preset calls and goes on with it after
        // the return: the preset changes a1, v0 and v1 but leaves t1 alone.
        stub(PRESET, {[this](CPUState& c) { presets.push_back({passes, c.gpr[4]}); }, {}, {}, false,
                      rk::mask(psx::T1)});
        answer(CD_PROBLEM, [](uint32_t) { return 0u; });
        answer(CD_IDENT, [](uint32_t) { return 0u; });
        answer(CD_REJECT, [](uint32_t) { return 0u; });
        rom.bytes(REGION, {0x00});
    }

    // A query answered by pass number.
    void answer(uint32_t address, std::function<uint32_t(uint32_t)> by_pass)
    {
        // The pass number is read when the routine asks, not when the stub is installed, so one
        // function can describe a whole run. The answer goes to v0.
        stub(address, {[this, by_pass](CPUState& c) { c.gpr[2] = by_pass(passes); }, {}, {}, false});
    }

    // Runs the main routine from its start until the wait of pass `limit` (or its return).
    Outcome run_passes(uint32_t limit)
    {
        // Pass 0 reaches from the routine's start to its first wait, so a limit of 0 resumes
        // nothing. The pass counter is not reset here: a test that starts the routine again after
        // some passes must set it to 0 itself.
        ctx.gpr[29] = STACK;
        Outcome o = call(MAIN);
        while (o == Outcome::ESCAPED && passes < limit) {
            // Counted before the resume, so that stubs called in the resumed stretch see the
            // number of the new pass.
            ++passes;
            o = resume(ctx.gpr[31]);
        }
        return o;
    }
    // Passes in which a tracked routine was called.
    std::vector<uint32_t> passes_of(uint32_t address) { return seen[address]; }
    // Notes the current pass at each call, so a routine called twice in one pass appears twice in
    // its list. This replaces an answer set earlier for the same address: a tracked query gives
    // the fixed v0.
    void track_calls(std::initializer_list<uint32_t> addresses, uint32_t v0 = 0)
    {
        for (uint32_t a : addresses)
            stub(a, {[this, a](CPUState&) { seen[a].push_back(passes); }, {v0}, {}, false});
    }

    uint32_t passes = 0;
    std::vector<Event> presets;
    std::map<uint32_t, std::vector<uint32_t>> seen;
};

TEST_F(ShellMain, SetUpByRegionByte)
{
    struct Case {
        uint8_t region;
        uint32_t rate, unit, mode;
    };
    // The units are 2^24 * 4 / 50 = 0x147AE1 and 2^24 * 4 / 60 = 0x111111, so a ramp from 0 to
    // 0x01000000 takes about a quarter of a second at either rate. The two display modes differ in
    // bit 3, the PAL bit. Only 0x45 selects 50; the other three bytes, 0xFF among them, give 60.
    const Case cases[] = {
        {0x45, 50, 0x147AE1, 0x0800002F},
        {0x41, 60, 0x111111, 0x08000027},
        {0x00, 60, 0x111111, 0x08000027},
        {0xFF, 60, 0x111111, 0x08000027},
    };
    for (const Case& c : cases) {
        rom.bytes(REGION, {c.region});
        // The checks below use the first call, the first preset and the second GP1 write, so the
        // records of the case before must go.
        io.clear();
        calls.clear();
        presets.clear();
        // Three different words, top bytes included: the full-word comparisons below then show
        // that the colours were really made equal and not just found so.
        poke_words(SHADE, {0x11111111, 0x22222222, 0x33333333});
        // The run leaves at the wait with the routine's 208-byte frame still open. The old sp is
        // needed to find the saved interrupt state in that frame and to give the next case the
        // same stack.
        const uint32_t sp = ctx.gpr[29];
        ASSERT_EQ(call(MAIN), Outcome::ESCAPED);
        EXPECT_EQ(peek(FRAME_RATE), c.rate);
        EXPECT_EQ(peek(RAMP_UNIT), c.unit);
        const std::vector<uint32_t> gp1 = written(GP1);
        ASSERT_GE(gp1.size(), 6u);
        EXPECT_EQ(gp1[1], c.mode);
        EXPECT_EQ(gp1.back(), 0x03000000u) << "display on last";
        // The mask drops the segment bits, so a call through the cached or the uncached address
        // counts the same.
        EXPECT_EQ(calls[0].address & 0x1FFFFFFF, PRINT & 0x1FFFFFFF);
        EXPECT_EQ(calls[0].a[0], 0x80043504u);
        EXPECT_EQ(presets.front(), (Event{0, 0}));
        EXPECT_EQ(peek(SHADE) & 0xFFFFFF, 0u);
        EXPECT_EQ(peek(LIGHT), peek(SHADE));
        EXPECT_EQ(peek(BACK), peek(SHADE));
        EXPECT_EQ(peek(0x80044598), 0x01000000u) << "cosine table built";
        EXPECT_EQ(peek(sp - 208 + 0xA0), 0u) << "interrupts were off";
        ctx.gpr[29] = sp;
    }
}

TEST_F(ShellMain, ExitScheduleAfterTheDiscIsAccepted)
{
    struct Case {
        uint8_t region;
        uint32_t identified, first, ending, black, last;
    };
    // With rate r the sequence starts at pass r + 1 at the earliest: a disc identified in pass 10
    // waits until 61, one identified in pass 500 goes on at 501. From there the steps follow after
    // r, r and 2r passes, as in 61, 121, 181, 301 for r = 60 and 51, 101, 151, 251 for r = 50.
    const Case cases[] = {
        {0x00, 10, 61, 121, 181, 301},
        {0x00, 500, 501, 561, 621, 741},
        {0x45, 10, 51, 101, 151, 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identified);
        rom.bytes(REGION, {c.region});
        // The routine's variables outlive a run, and a frame count left from the case before would
        // shift the whole schedule. The range starts above the ramp entries and the spin rates,
        // which keep their contents.
        for (uint32_t a = 0x80043D44; a < 0x80045088; a += 4)
            poke(a, 0);
        passes = 0;
        presets.clear();
        seen.clear();
        calls.clear();
        // Tracking CD_REJECT also makes it return 0, which is what lets the disc be accepted here.
        track_calls({ORDER_ENDING, MUSIC_STOP, PRINT, CD_REJECT});
        answer(CD_IDENT, [c](uint32_t p) { return p >= c.identified ? 1u : 0u; });
        // The limit of 2000 is far above the longest schedule, so a sequence that does not end
        // shows as ESCAPED and not as a hang.
        ASSERT_EQ(run_passes(2000), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], 0u);
        EXPECT_EQ(ctx.gpr[29], STACK);
        EXPECT_EQ(passes, c.last) << "the last pass neither waits nor draws";
        EXPECT_EQ(presets, (std::vector<Event>{{0, 0}, {c.first, 1}, {c.ending, 3}, {c.black, 4}}));
        EXPECT_EQ(passes_of(ORDER_ENDING), std::vector<uint32_t>{c.ending});
        EXPECT_EQ(passes_of(MUSIC_STOP), std::vector<uint32_t>{c.last});
        EXPECT_EQ(passes_of(CD_REJECT), std::vector<uint32_t>{c.identified}) << "asked once";
        // The second print comes in the pass that identifies the disc, not in the later pass that
        // starts the exit.
        EXPECT_EQ(passes_of(PRINT), (std::vector<uint32_t>{0, c.identified}));
        EXPECT_EQ(calls_to(PRINT).back().a[0], 0x80043588u);
        for (uint32_t a : {0x80044DC4u, 0x80044DC0u, 0x80044DBCu})
            EXPECT_EQ(peek(a), 2503u);
    }
}

TEST_F(ShellMain, RejectedDiscIsNeverAccepted)
{
    answer(CD_IDENT, [](uint32_t p) { return p >= 5 ? 1u : 0u; });
    track_calls({CD_REJECT}, 1);
    // An accepted disc would have returned by pass 301, so 400 passes are enough to show that the
    // sequence did not start.
    EXPECT_EQ(run_passes(400), Outcome::ESCAPED);
    EXPECT_EQ(passes_of(CD_REJECT), std::vector<uint32_t>{5});
    EXPECT_EQ(presets.size(), 1u);
    EXPECT_EQ(peek(0x80044DB0), 0u);
}

TEST_F(ShellMain, OutlineStartsEveryFiveSeconds)
{
    for (uint8_t region : {0x00, 0x45}) {
        rom.bytes(REGION, {region});
        for (uint32_t a = 0x80043D44; a < 0x80045088; a += 4)
            poke(a, 0);
        passes = 0;
        seen.clear();
        calls.clear();
        track_calls({ORDER_OUTLINE});
        // Five seconds are 300 passes at 60 and 250 at 50. Each limit lies a little past the
        // second start, at 361 or 301, and well before a third.
        EXPECT_EQ(run_passes(region == 0x45 ? 310 : 370), Outcome::ESCAPED);
        EXPECT_EQ(passes_of(ORDER_OUTLINE),
                  region == 0x45 ? (std::vector<uint32_t>{51, 301}) : (std::vector<uint32_t>{61, 361}));
    }
}

TEST_F(ShellMain, ProblemLookComesAndGoes)
{
    // The problem lasts from pass 20 to pass 39. The checks below expect work on the two changes
    // alone: preset 2 and its order when it appears, preset 0 and the loop order when it has gone,
    // nothing in the passes between.
    answer(CD_PROBLEM, [](uint32_t p) { return p >= 20 && p < 40 ? 1u : 0u; });
    track_calls({ORDER_PROBLEM, ORDER_LOOP});
    EXPECT_EQ(run_passes(45), Outcome::ESCAPED);
    EXPECT_EQ(presets, (std::vector<Event>{{0, 0}, {20, 2}, {40, 0}}));
    EXPECT_EQ(passes_of(ORDER_PROBLEM), std::vector<uint32_t>{20});
    EXPECT_EQ(passes_of(ORDER_LOOP), std::vector<uint32_t>{40});
    EXPECT_EQ(peek(0x80044DA8), 0u);
}

TEST_F(ShellMain, DiscIdentifiedWhileTheProblemLookIsOnIsAccepted)
{
    answer(CD_PROBLEM, [](uint32_t p) { return p >= 20 ? 1u : 0u; });
    answer(CD_IDENT, [](uint32_t p) { return p >= 30 ? 1u : 0u; });
    // Pass 31 is still before the earliest start of the exit at 61, so the accepted flag is seen
    // while the routine is waiting.
    EXPECT_EQ(run_passes(31), Outcome::ESCAPED);
    EXPECT_EQ(peek(0x80044DB0), 1u) << "accepted in pass 30";
    EXPECT_EQ(peek(0x80044DA8), 1u) << "the look stays on";
}

TEST_F(ShellMain, RampsApplyOnceMoreAtTheEnd)
{
    constexpr uint32_t LIVE = 0x80046000;
    // Offset 16 of a 24-byte entry is its step, and 0 makes the entry idle. The other words are
    // start, target, address of the live variable, progress and kind, at 0, 4, 8, 12 and 20.
    for (int e = 0; e < 7; ++e)
        plant(RAMPS + 24 * e + 16, 0);
    // Entry 3: an integer ramp one step before its end; entry 4: an 8.24 ramp half way.
    poke_words(RAMPS + 24 * 3, {0x100, 0x200, LIVE, 0x00FF0000, 0x111111, 0});
    // Progress 0x00800000 is one half, so the live value must be midway between 1.0 and 3.0, which
    // is 0x02000000.
    poke_words(RAMPS + 24 * 4, {0x01000000, 0x03000000, LIVE + 4, 0x00800000, 0x10000, 2});
    // Every run_passes(0) starts the routine anew and applies the ramps once. The preset call in
    // the set-up is a stub, so the planted entries survive it.
    EXPECT_EQ(run_passes(0), Outcome::ESCAPED);
    // Progress 0x00FF0000 gives weight 255 of 256, hence 0x1FF, one short of the target. The value
    // is written before the progress moves on, and the progress is then held at 0x01000000 with
    // the step kept. That is why one more pass is needed to land on 0x200 and go idle.
    EXPECT_EQ(peek(LIVE), (0x100u * 1 + 0x200u * 255) >> 8);
    EXPECT_EQ(peek(LIVE + 4), 0x02000000u);
    EXPECT_EQ(peek(RAMPS + 24 * 3 + 12), 0x01000000u);
    EXPECT_EQ(peek(RAMPS + 24 * 3 + 16), 0x111111u);
    EXPECT_EQ(run_passes(0), Outcome::ESCAPED);
    EXPECT_EQ(peek(LIVE), 0x200u) << "the target exactly";
    EXPECT_EQ(peek(RAMPS + 24 * 3 + 16), 0u) << "then idle";
    EXPECT_EQ(peek(RAMPS + 24 * 3 + 12), 0x01000000u);
}

TEST_F(ShellMain, IntroScaleAndAngle)
{
    std::vector<uint32_t> angles, scales;
    // The angle and the scale are both the second argument, a1.
    stub(ROTATION, {[&](CPUState& c) { angles.push_back(c.gpr[5]); }, {}, {}, false});
    stub(SCALE, {[&](CPUState& c) { scales.push_back(c.gpr[5]); }, {}, {}, false});
    EXPECT_EQ(run_passes(0), Outcome::ESCAPED);
    EXPECT_EQ(angles, std::vector<uint32_t>{0x800});
    EXPECT_EQ(scales, std::vector<uint32_t>{0x01947AE1});
    // The set-up leaves the frame count as it finds it, so a test can enter the intro at any frame
    // without running the earlier ones.
    poke(FRAME_COUNT, 59);
    angles.clear();
    EXPECT_EQ(run_passes(0), Outcome::ESCAPED);
    EXPECT_EQ(angles, std::vector<uint32_t>{0x800 - 753});
}

TEST_F(ShellMain, SpinAnglesStayInOneTurn)
{
    poke(INTRO_DONE, 1);
    poke(FRAME_COUNT, 100);
    poke(ANGLE_0, 0x01000000);
    plant(RATE_0, 5);
    plant(RATE_1, 0xFFFFFFFD);
    plant(ANGLE_2, 0x00FFFFFF);
    plant(RATE_2, 0x02000001);
    // The rate is added and the top byte dropped, so 0x01000000 is one full turn: 0x01000000 + 5
    // gives 5, 0 - 3 gives 0x00FFFFFD, and 0x00FFFFFF + 0x02000001 = 0x03000000 gives 0.
    EXPECT_EQ(run_passes(0), Outcome::ESCAPED);
    EXPECT_EQ(peek(ANGLE_0), 5u);
    EXPECT_EQ(peek(ANGLE_1), 0x00FFFFFDu);
    EXPECT_EQ(peek(ANGLE_2), 0x00000000u);
}

TEST_F(ShellMain, VisibleFacesDrawnFarthestFirst)
{
    poke(INTRO_DONE, 1);
    poke(FRAME_COUNT, 100);
    for (uint32_t f = 0; f < 6; ++f)
        for (uint32_t k = 0; k < 4; ++k)
            plant(FACE_CORNERS + 16 * f + 4 * k, (f + k) % 8);
    // One depth for each face in turn. Faces 1 (negative) and 3 (zero) are left out; the others go
    // by rising depth, 2, 0, 5, 4, and the equal depths of 0 and 5 keep face order.
    stub(DEPTH, {{}, {0x10000, 0xFFFFFFFB, 0x8000, 0, 0x20000, 0x10000}, {}, false});
    std::vector<uint32_t> vertices;
    // Corner records are 8 bytes each, so the address gives the corner number. The GPU takes the
    // corners of a quad in zigzag order, so face 2 with corners 2, 3, 4, 5 is sent as 2, 3, 5, 4.
    stub(VERTEX, {[&](CPUState& c) { vertices.push_back((c.gpr[4] - 0x80044E04) / 8); }, {}, {}, false});
    // A pass draws after its wait, so what pass 0 sorted reaches the GPU only in the stretch
    // counted as pass 1.
    EXPECT_EQ(run_passes(1), Outcome::ESCAPED);
    EXPECT_EQ(vertices, (std::vector<uint32_t>{2, 3, 5, 4, 0, 1, 3, 2, 5, 6, 0, 7, 4, 5, 7, 6}));
    size_t quads = 0;
    for (uint32_t w : written(GP0))
        quads += (w >> 24) == 0x28;
    EXPECT_EQ(quads, 4u);
}

} // namespace

namespace {

using namespace shell_test;

class ShellMainCritical : public ShellMain {};

TEST_F(ShellMainCritical, InterruptsEnabledBeforeAreEnabledAgainOnReturn)
{
    // The mask bit, 0x400, is not set here, so finding it at the end shows that the exit from the
    // critical section ran.
    ctx.cop0[12] = 1;   // IEc
    answer(CD_IDENT, [](uint32_t) { return 1u; });
    ASSERT_EQ(run_passes(400), Outcome::RETURNED);
    EXPECT_EQ(passes, 301u);
    EXPECT_EQ(ctx.cop0[12] & 0x401, 0x401u) << "left the critical section";
}

} // namespace

namespace {

using namespace shell_test;

class ShellMainDrawing : public ShellMain {};

constexpr uint32_t OUTLINE_FRAME = 0x80044DE4, OUTLINE_COUNT = 0x80044DE8, HULL_LIST = 0x80044E44;
constexpr int32_t PIXEL = 131072;

// Moves the origin to the screen position (320, 240) and packs y above x: (-10, -20) becomes 220
// and 310, that is 0x00DC0136.
uint32_t vertex_word(int32_t x, int32_t y) { return uint32_t(y + 240) << 16 | (uint32_t(x + 320) & 0xFFFF); }

TEST_F(ShellMainDrawing, OutlineAtItsFirstPassIsTheHullInTheLightColour)
{
    poke(FRAME_COUNT, 100);   // not a start pass: the planted outline stays
    poke(OUTLINE_COUNT, 5);
    const int32_t pts[5][2] = {{-10, -20}, {30, -5}, {25, 40}, {-15, 35}, {-40, 0}};
    for (uint32_t j = 0; j < 5; ++j)
        poke_words(HULL_LIST + 8 * j, {uint32_t(pts[j][0] * PIXEL), uint32_t(pts[j][1] * PIXEL)});
    stub(DEPTH, {{}, {0xFF000000}, {}, false});   // no face visible
    poke(INTRO_DONE, 1);
    // The light colour as the ramps leave it: entries 0-2 idle.
    for (int e = 0; e < 7; ++e)
        plant(RAMPS + 24 * e + 16, 0);
    EXPECT_EQ(run_passes(0), Outcome::ESCAPED);
    // Set after pass 0 because the set-up turns the three colours black, and before the resume
    // because that is where the drawing happens.
    poke(LIGHT, 0x00563412);
    io.clear();
    // Resumed by hand, since run_passes would start the routine from the beginning and lose the
    // poked colour.
    ++passes;
    ASSERT_EQ(resume(ctx.gpr[31]), Outcome::ESCAPED);
    std::vector<uint32_t> expected = {0x48563412};
    for (uint32_t j = 0; j < 5; ++j)
        expected.push_back(vertex_word(pts[j][0], pts[j][1]));
    // A polyline does not close by itself, so the first point is sent again before the end word.
    expected.push_back(vertex_word(pts[0][0], pts[0][1]));
    expected.push_back(0x50005000);
    const std::vector<uint32_t> gp0 = written(GP0);   // after the clear's three words
    ASSERT_GE(gp0.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(gp0.begin() + 3, gp0.end()), expected);
    EXPECT_EQ(peek(OUTLINE_FRAME), 1u);
    EXPECT_EQ(peek(OUTLINE_COUNT), 5u);
}

TEST_F(ShellMainDrawing, OutlineEndsAfterItsFortyFirstPass)
{
    poke(FRAME_COUNT, 100);
    poke(OUTLINE_COUNT, 3);
    poke(OUTLINE_FRAME, 40);
    // Frames count from 0, so frame 40 is the forty-first. The count moves on after the wait,
    // which is why pass 1 is needed to reach 41 and clear the outline.
    EXPECT_EQ(run_passes(1), Outcome::ESCAPED);
    EXPECT_EQ(peek(OUTLINE_COUNT), 0u);
    EXPECT_EQ(peek(OUTLINE_FRAME), 41u);
    io.clear();
    ++passes;
    ASSERT_EQ(resume(ctx.gpr[31]), Outcome::ESCAPED);
    for (uint32_t w : written(GP0))
        EXPECT_NE(w >> 24, 0x48u) << "no polyline once the count is 0";
}

TEST_F(ShellMainDrawing, IntroDrawsTheFrontFaceInTheLightColour)
{
    for (int e = 0; e < 7; ++e)
        plant(RAMPS + 24 * e + 16, 0);
    EXPECT_EQ(run_passes(0), Outcome::ESCAPED);
    poke(SHADE, 0x00010101);
    poke(LIGHT, 0x00ABCDEF);
    io.clear();
    ++passes;
    ASSERT_EQ(resume(ctx.gpr[31]), Outcome::ESCAPED);
    std::vector<uint32_t> quads;
    for (uint32_t w : written(GP0))
        if ((w >> 24) == 0x28)
            quads.push_back(w);
    // The intro blends the shade with the light colour. At weight 256 nothing of the shade is
    // left, so the poked 0x010101 must not show.
    EXPECT_EQ(quads, std::vector<uint32_t>{0x28ABCDEF}) << "face 0 only, weight 256";
}

} // namespace
