/*
 * Runs the intro screen routine with graphics, sound and stream calls stubbed, and checks the
 * primitives it builds and the sequence of frames it shows. SetUp installs stubs that imitate just
 * enough of the library to leave readable primitives in memory. The flip stub closes each frame by
 * recording the flat quad's level and the running link count, then swaps the buffer index. Tests
 * either stop at the background call, when the set-up is complete, or run through all 525 frames.
 * run() must come before the logs or frame_sp are read, since it resets them.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t IMAGE = 0x800A4400;
constexpr uint32_t IMAGE_NAME = 0x800100AC;
constexpr uint32_t STRIPS = 0x801F4800;
constexpr uint32_t BUFFER = 0x8007B9F8;
constexpr uint32_t OT = 0x80081130;
constexpr uint32_t OT_STRIDE = 0x3DE8;
constexpr uint32_t UPLOAD_CLUT = 0x800680F4;
constexpr uint32_t UPLOAD_IMAGE = 0x8006800C;
constexpr uint32_t INIT_FLAT = 0x8006BEBC;
constexpr uint32_t INIT_TEXTURED = 0x8006BEDC;
constexpr uint32_t INIT_DRAW_MODE = 0x80069F7C;
constexpr uint32_t SET_SEMI = 0x8006BDFC;
constexpr uint32_t SET_RAW = 0x8006BE2C;
constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t CLUT_ID = 0x8006BD7C;
constexpr uint32_t LINK = 0x8006BD9C;
constexpr uint32_t BACKGROUND = 0x8002233C;
constexpr uint32_t FLIP = 0x8001B4BC;
constexpr uint32_t SOUND_EFFECT = 0x80050C40;
constexpr uint32_t SINE = 0x800677EC;
constexpr uint32_t REC = 0x80096298;
constexpr uint32_t TPAGE = 0x1234;
constexpr uint32_t CLUT = 0x7A21;

int32_t sine_of(uint32_t angle)
{
    static const int32_t values[7] = {4096, -4096, 4095, -4095, 511, -511, 0};
    return values[angle % 7];
}

struct Frame {
    uint32_t level;
    bool semi;
    // In a recorded frame this is the running total, not the count for that frame; the expected
    // frames leave it 0 and do not compare it.
    size_t links;
};

class IntroScreenTest : public GameRoutineTest {
protected:
    std::vector<Frame> frames;
    // Stack pointer inside the routine, 0xF8 below the caller's. The image quads are at +0x20, the
    // flat quads at +0x70 and the draw modes at +0xA0, with two of each.
    uint32_t frame_sp = 0;
    size_t links = 0;

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // A full run computes 303 times 240 strip positions, so it needs a large budget.
        cycle_budget = 400000000;
        for (uint32_t r : {READ_FILE, UPLOAD_CLUT, BACKGROUND, SOUND_EFFECT, STREAM_QUEUE, FRAME_SYNC, CD_APPLY_MIX,
                           INIT_DRAW_MODE})
            stub(r, {});
        // The upper half is filled with junk so that the checks show only the low 16 bits reaching
        // the texture page field.
        stub_result(UPLOAD_IMAGE, 0xABCD0000 | TPAGE);
        stub_result(TEXTURE_PAGE, 0x0040);
        stub_result(CLUT_ID, CLUT);
        // primitive set-up as the graphics library does it: code byte, semi-transparency bit
        stub(INIT_FLAT, {[](CPUState& c) { poke_byte(c.gpr[psx::A0] + 7, 0x28); }, {}, {}, false});
        stub(INIT_TEXTURED, {[](CPUState& c) { poke_byte(c.gpr[psx::A0] + 7, 0x2C); }, {}, {}, false});
        // Bit 1 of the code byte is semi-transparency: a nonzero argument turns 0x2C into 0x2E,
        // and zero turns it back.
        stub(SET_SEMI, {[](CPUState& c) {
                            const uint32_t a = c.gpr[psx::A0] + 7;
                            poke_byte(a, c.gpr[psx::A1] ? (peek_byte(a) | 2) : (peek_byte(a) & ~2u));
                        },
                        {}, {}, false});
        stub(SET_RAW, {[](CPUState& c) { poke_byte(c.gpr[psx::A0] + 7, peek_byte(c.gpr[psx::A0] + 7) | 1); },
                       {}, {}, false});
        stub(LINK, {[this](CPUState&) { ++links; }, {}, {}, false});
        stub(SINE, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(sine_of(c.gpr[psx::A0])); }, {}, {},
                    false});
        // the flip records the flat quad of the finished set and swaps the buffers
        stub(FLIP, {[this](CPUState&) {
                        // The index must be read before the swap below, because the finished quad
                        // belongs to the set still current: set 0 at +0x70, set 1 at +0x88.
                        const uint32_t i = peek(BUFFER);
                        const uint32_t f = frame_sp + 0x70 + 24 * i;
                        frames.push_back({peek_byte(f + 4), (peek_byte(f + 7) & 2) != 0, links});
                        // Only the first colour byte is recorded, so the other two are checked
                        // here to be equal to it, which makes the level a grey.
                        EXPECT_EQ(peek_byte(f + 5), peek_byte(f + 4));
                        EXPECT_EQ(peek_byte(f + 6), peek_byte(f + 4));
                        poke(BUFFER, i ^ 1);
                    },
                    {}, {}, false});
        stub(STREAM_STEP, {});
        poke(STREAM_STATE, 0xFFFFFFFF);
        poke(BUFFER, 0);
        poke(GAME_STATE_POINTER, REC);
        poke_byte(REC + 0x9A, 0x55);
        // Each entry of three words spells its own index; entry 17 is 1017, 117, 17, the values
        // the music test expects to be queued.
        for (uint32_t t = 0; t < 20; ++t)
            poke_words(TRACK_TABLE + 12 * t, {1000 + t, 100 + t, t});
        image(70, 300, 16, 100);
    }

    // Writes the header fields the routine reads. w4 counts units of four pixels, so 16 means a
    // quad 64 pixels wide.
    static void image(int16_t x, int16_t y, int16_t w4, int16_t h)
    {
        poke_half(IMAGE + 0x0C, 0x140);
        poke_half(IMAGE + 0x0E, 0x1F0);
        poke_half(IMAGE + 0x38, static_cast<uint16_t>(x));
        poke_half(IMAGE + 0x3A, static_cast<uint16_t>(y));
        poke_half(IMAGE + 0x3C, static_cast<uint16_t>(w4));
        poke_half(IMAGE + 0x3E, static_cast<uint16_t>(h));
    }

    Outcome run()
    {
        calls.clear();
        frames.clear();
        links = 0;
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::A0] = REC;
        frame_sp = STACK - 0xF8;
        return call(INTRO_SCREEN);
    }

    // the set-up alone: the background call ends the run
    Outcome set_up()
    {
        // Escaping here leaves the primitives as the set-up built them, before a frame can change
        // them. The stub stays in place, so a test that calls this cannot run the whole routine
        // afterwards without stubbing BACKGROUND again.
        stub(BACKGROUND, {{}, {}, {}, true});
        return run();
    }
};

TEST_F(IntroScreenTest, SetUpReadsAndUploadsTheImage)
{
    ASSERT_EQ(set_up(), Outcome::ESCAPED);
    const Call r = calls_to(READ_FILE).at(0);
    EXPECT_EQ(r.a[0], IMAGE_NAME);
    EXPECT_EQ(r.a[1], IMAGE);
    const Call c = calls_to(UPLOAD_CLUT).at(0);
    EXPECT_EQ(c.a[0], IMAGE + 0x14);
    EXPECT_EQ(c.a[1], 0x140u);
    EXPECT_EQ(c.a[2], 0x1F0u);
    const Call u = calls_to(UPLOAD_IMAGE).at(0);
    EXPECT_EQ(u.a[0], IMAGE + 0x40);
    EXPECT_EQ(u.a[1], 0u);
    EXPECT_EQ(u.a[2], 2u);
    EXPECT_EQ(u.a[3], 70u);
    // The first four arguments travel in registers and the rest on the stack, so x is in a[3]
    // while y, width and height are stack words.
    EXPECT_EQ(u.stack[0], 300u);
    EXPECT_EQ(u.stack[1], 64u);
    EXPECT_EQ(u.stack[2], 100u);
    const Call t = calls_to(TEXTURE_PAGE).at(0);
    EXPECT_EQ((std::vector<uint32_t>{t.a[0], t.a[1], t.a[2], t.a[3]}), (std::vector<uint32_t>{0, 2, 0, 0}));
    ASSERT_EQ(count(INIT_DRAW_MODE), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const Call d = calls_to(INIT_DRAW_MODE)[i];
        EXPECT_EQ(d.a[0], frame_sp + 0xA0 + 12 * i);
        EXPECT_EQ(d.a[1], 0u);
        EXPECT_EQ(d.a[2], 0u);
        EXPECT_EQ(d.a[3], 0x40u);
        EXPECT_EQ(d.stack[0], 0u);
        const uint32_t f = frame_sp + 0x70 + 24 * i;
        // The low 24 bits are the colour; the mask drops the code byte above them.
        EXPECT_EQ(peek(f + 4) & 0xFFFFFF, 0x7F7F7Fu);
        EXPECT_EQ(peek_byte(f + 7) & 2, 0u);
        // Each corner is one word with x in the low half and y in the high half, so these four
        // span 320 by 240.
        EXPECT_EQ((std::vector<uint32_t>{peek(f + 8), peek(f + 12), peek(f + 16), peek(f + 20)}),
                  (std::vector<uint32_t>{0, 320, 240u << 16, 320 | (240u << 16)}));
    }
    // Two image quads, one per set, plus 240 strips for each of the two sets.
    EXPECT_EQ(count(INIT_TEXTURED), 2u + 480u);
    const Call b = calls_to(BACKGROUND).at(0);
    EXPECT_EQ((std::vector<uint32_t>{b.a[0], b.a[1], b.a[2]}), (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(IntroScreenTest, ImageQuadTextureStartsAtTheRemainders)
{
    struct Case {
        int16_t x, y, w4, h;
        uint8_t u, v;
    };
    // u is four times the remainder of x by 64, and v the remainder of y by 256. For 70, 300 that
    // gives 6 * 4 = 24 and 44. Remainders keep the sign: -70 gives -6 * 4 = -24, stored as 0xE8,
    // and -20 is stored as 0xEC.
    for (Case k : {Case{70, 300, 16, 100, 24, 44}, Case{64, 256, 64, 240, 0, 0}, Case{-70, -20, 8, 16, 0xE8, 0xEC},
                   Case{0, 511, 1, 1, 0, 255}}) {
        image(k.x, k.y, k.w4, k.h);
        ASSERT_EQ(set_up(), Outcome::ESCAPED);
        const uint32_t w = 4 * k.w4;
        for (uint32_t i = 0; i < 2; ++i) {
            const uint32_t q = frame_sp + 0x20 + 40 * i;
            EXPECT_EQ(peek_byte(q + 7), 0x2Du) << "raw, opaque";
            EXPECT_EQ(peek(q + 4) & 0xFFFFFF, 0x7F7F7Fu);
            EXPECT_EQ(peek_half(q + 14), CLUT);
            EXPECT_EQ(peek_half(q + 22), TPAGE);
            EXPECT_EQ(peek(q + 8), 32u | (8u << 16));
            EXPECT_EQ(peek(q + 16), ((32 + w) & 0xFFFF) | (8u << 16));
            EXPECT_EQ(peek(q + 24), 32u | ((8u + k.h) << 16));
            EXPECT_EQ(peek(q + 32), ((32 + w) & 0xFFFF) | ((8u + k.h) << 16));
            // The far edge is inclusive, hence the minus one: 24 + 64 - 1 = 87 across and 44 + 100
            // - 1 = 143 down. The sum wraps in a byte, so 0xE8 + 32 - 1 becomes 7.
            const uint8_t ur = static_cast<uint8_t>(k.u + w - 1), vb = static_cast<uint8_t>(k.v + k.h - 1);
            EXPECT_EQ(peek_half(q + 12), k.u | (k.v << 8)) << k.x << "," << k.y;
            EXPECT_EQ(peek_half(q + 20), ur | (k.v << 8));
            EXPECT_EQ(peek_half(q + 28), k.u | (vb << 8));
            EXPECT_EQ(peek_half(q + 36), ur | (vb << 8));
        }
    }
}

TEST_F(IntroScreenTest, StripsCoverEveryRowOfBothSets)
{
    ASSERT_EQ(set_up(), Outcome::ESCAPED);
    for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t r : {0u, 1u, 128u, 239u}) {
            // Strips are 40 bytes each and set 1 follows the 240 strips of set 0, so its last row
            // is strip 479.
            const uint32_t p = STRIPS + 40 * (240 * i + r);
            EXPECT_EQ(peek(p + 4), 0x2C7F7F7Fu);
            EXPECT_EQ(peek(p + 8), 32u | ((r + 8) << 16));
            // The right edge is 32 + 255, matching the last texture column.
            EXPECT_EQ(peek(p + 16), 287u | ((r + 8) << 16));
            EXPECT_EQ(peek(p + 24), 32u | ((r + 9) << 16));
            EXPECT_EQ(peek(p + 32), 287u | ((r + 9) << 16));
            EXPECT_EQ(peek(p + 12), (CLUT << 16) | (r << 8));
            EXPECT_EQ(peek(p + 20), (TPAGE << 16) | (r << 8) | 255u);
            EXPECT_EQ(peek_half(p + 28), ((r + 1) & 0xFF) << 8);
            EXPECT_EQ(peek_half(p + 36), (((r + 1) & 0xFF) << 8) | 255u);
        }
    EXPECT_EQ(peek(STRIPS + 40 * 480 + 4), 0u) << "nothing past the array";
}

TEST_F(IntroScreenTest, FadesFlashAndWaveFrameByFrame)
{
    ASSERT_EQ(run(), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 14u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    ASSERT_EQ(frames.size(), 32u + 64u + 126u + 303u);
    std::vector<Frame> want;
    // Rising in steps of 8 gives 31 frames up to 248; the next step would pass 255, so the 32nd
    // frame is held at 255.
    for (uint32_t s = 8; s <= 248; s += 8)
        want.push_back({s, false, 0});
    want.push_back({255, false, 0});
    // Falling in steps of 4 from 251 gives 63 frames down to 3, and a clamped 0 makes 64.
    for (int s = 251; s > 0; s -= 4)
        want.push_back({static_cast<uint32_t>(s), false, 0});
    want.push_back({0, false, 0});
    // 126 semi-transparent frames that stop at level 1; no frame at level 0 is shown here.
    for (uint32_t s = 126; s >= 1; --s)
        want.push_back({s, true, 0});
    // The wave's 303 frames start with seven opaque white ones, for c from -1 to 5, and go on with
    // a semi-transparent quad at level 0.
    for (int c = -1; c <= 301; ++c)
        want.push_back(c < 6 ? Frame{255, false, 0} : Frame{0, true, 0});
    size_t last_links = 0;
    for (size_t k = 0; k < want.size(); ++k) {
        // The size check above is an ASSERT, so indexing frames by the length of want stays in
        // range.
        EXPECT_EQ(frames[k].level, want[k].level) << "frame " << k;
        EXPECT_EQ(frames[k].semi, want[k].semi) << "frame " << k;
        // flat quad and draw mode; the image quad while fading in; 240 strips in the wave
        const size_t links = frames[k].links - last_links;
        last_links = frames[k].links;
        EXPECT_EQ(links, k < 96 ? 2u : k < 222 ? 3u : 242u) << "frame " << k;
    }
    EXPECT_EQ(count(SINE), 303u * 240u);
    EXPECT_EQ(count(FRAME_SYNC), 3u) << "an idle player drains at once";
    EXPECT_EQ(count(STREAM_STEP), 126u + 302u + 1u);
}

TEST_F(IntroScreenTest, LinksGoToTheCurrentBuffersEntries)
{
    ASSERT_EQ(run(), Outcome::RETURNED);
    // Two links a frame for the first 96 frames put the first fade-in link at index 192; three a
    // frame for the next 126 put the first wave link at 192 + 378 = 570.
    const std::vector<Call> l = calls_to(LINK);
    // first frame, set 0: flat quad then draw mode into entry 2
    EXPECT_EQ(l[0].a[0], OT + 8);
    EXPECT_EQ(l[0].a[1], frame_sp + 0x70);
    EXPECT_EQ(l[1].a[0], OT + 8);
    EXPECT_EQ(l[1].a[1], frame_sp + 0xA0);
    // second frame, set 1
    EXPECT_EQ(l[2].a[0], OT + OT_STRIDE + 8);
    EXPECT_EQ(l[3].a[1], frame_sp + 0xA0 + 12);
    // first fade-in frame (frame 96, set 0): image quad into entry 1
    EXPECT_EQ(l[192].a[0], OT + 4);
    EXPECT_EQ(l[192].a[1], frame_sp + 0x20);
    // first wave frame (frame 222, set 0): strips into entry 0, row 0 first
    const size_t w = 192 + 3 * 126;
    // Strips are linked before the flat quad and draw mode, so the first wave frame takes links
    // 570 to 809 for its rows, then 810 and 811, and the next frame starts at 812.
    for (uint32_t r = 0; r < 240; ++r) {
        EXPECT_EQ(l[w + r].a[0], OT);
        EXPECT_EQ(l[w + r].a[1], STRIPS + 40 * r);
    }
    EXPECT_EQ(l[w + 240].a[1], frame_sp + 0x70);
    EXPECT_EQ(l[w + 242].a[1], STRIPS + 40 * 240) << "next frame, set 1";
}

TEST_F(IntroScreenTest, WaveShiftsByTheTruncatedSine)
{
    ASSERT_EQ(run(), Outcome::RETURNED);
    // last wave frame: phase 32 * 302, set 0 (525 frames from set 0)
    const uint32_t p = 32 * 302;
    for (uint32_t r = 0; r < 240; ++r) {
        // Signed integer division drops the fraction toward zero: 4095 * 8 / 4096 is 7, and -4095
        // gives -7. The result is a shift of at most 8 pixels either way.
        const int32_t d = sine_of(p + 24 * r) * 8 / 4096;
        const uint32_t s = STRIPS + 40 * r;
        EXPECT_EQ(static_cast<int16_t>(peek_half(s + 8)), 32 + d) << r;
        EXPECT_EQ(static_cast<int16_t>(peek_half(s + 24)), 32 + d) << r;
        EXPECT_EQ(static_cast<int16_t>(peek_half(s + 16)), 287 + d) << r;
        EXPECT_EQ(static_cast<int16_t>(peek_half(s + 32)), 287 + d) << r;
        EXPECT_EQ(peek_half(s + 10), r + 8) << "rows stay";
    }
    // toward zero: -4095 gives -7 (not -8), -511 gives 0 (not -1)
    for (auto [value_index, x] : {std::pair{3u, 25}, std::pair{5u, 32}, std::pair{1u, 24}, std::pair{0u, 40}}) {
        // Finds a row whose angle picks the wanted value. The search ends within seven rows
        // because 24 and 7 share no factor. The phase 9664 leaves remainder 4, so value 3 is met
        // at row 2, where 4 + 2 * 3 = 10 leaves 3.
        uint32_t r = 0;
        while ((p + 24 * r) % 7 != value_index)
            ++r;
        EXPECT_EQ(static_cast<int16_t>(peek_half(STRIPS + 40 * r + 8)), x) << value_index;
    }
    const std::vector<Call> sines = calls_to(SINE);
    EXPECT_EQ(sines[0].a[0], 0u);
    EXPECT_EQ(sines[1].a[0], 24u);
    EXPECT_EQ(sines[240].a[0], 32u) << "phase moves 32 a frame";
}

TEST_F(IntroScreenTest, MusicStartsOnceInTheFirstWaveFrame)
{
    // Holds the number of finished frames when the sound effect is called, which places the call
    // after the fade-in and before the first wave flip.
    size_t flips_at_sound = 0;
    stub(SOUND_EFFECT, {[&](CPUState&) { flips_at_sound = frames.size(); }, {}, {}, false});
    ASSERT_EQ(run(), Outcome::RETURNED);
    EXPECT_EQ(flips_at_sound, 32u + 64u + 126u);
    const Call s = calls_to(SOUND_EFFECT).at(0);
    EXPECT_EQ(count(SOUND_EFFECT), 1u);
    EXPECT_EQ((std::vector<uint32_t>{s.a[0], s.a[1], s.a[2]}), (std::vector<uint32_t>{3, 2, 0x1B}));
    ASSERT_EQ(count(STREAM_QUEUE), 1u);
    const Call q = calls_to(STREAM_QUEUE).at(0);
    EXPECT_EQ(q.a[0], STREAM_FILE_NAME);
    EXPECT_EQ((std::vector<uint32_t>{q.a[1], q.a[2], q.a[3], q.stack[0]}),
              (std::vector<uint32_t>{1017, 117, 17, 0}));
    // The byte 0x55 that SetUp put at REC + 0x9A appears in both halves of the mix word.
    EXPECT_EQ(peek(CD_MIX), 0x00550055u);
    ASSERT_EQ(count(CD_APPLY_MIX), 1u);
}

TEST_F(IntroScreenTest, ResumesAfterTheFirstFlip)
{
    stub(FLIP, {{}, {}, {}, true});
    ASSERT_EQ(run(), Outcome::ESCAPED);
    // The return address left by the escaped flip is the point where the run must be picked up
    // again.
    EXPECT_EQ(ctx.gpr[psx::RA], 0x80018678u);
    stub(FLIP, {});
    ASSERT_EQ(resume(0x80018678), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 14u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // resume() does not go through run(), which would clear the log, so the flip that escaped is
    // counted with the 524 later ones.
    EXPECT_EQ(count(FLIP), 525u);
}

TEST_F(IntroScreenTest, DrainOfTheStreamPlayer)
{
    struct Case {
        uint32_t state;
        bool goes_idle;
        // Frame syncs spent waiting for the player, on top of the three that happen even when it
        // is idle.
        size_t waits;
        uint32_t first;  // the state the first step after the sound effect meets
    };
    // a player still at 29 stops during the fade-in; a stuck one holds the first wave frame
    for (Case k : {Case{0xFFFFFFFF, true, 0, 0xFFFFFFFF}, Case{5, true, 3, 28}, Case{29, true, 0, 0xFFFFFFFF},
                   Case{5, false, 240, 28}, Case{29, false, 240, 29}}) {
        poke(STREAM_STATE, k.state);
        // Steps before the sound effect are ignored, because the player is also stepped during the
        // fade-in.
        bool armed = false;
        uint32_t first = 0x12345678;
        // A player at 5 is told to stop and is met at 28; it then goes 28, 29, 30, idle, which
        // takes three waits. One at 29 that can go idle has done so before this point. A stuck
        // player costs 240 waits, and one already at 29 is not put back to 28.
        stub(SOUND_EFFECT, {[&armed](CPUState&) { armed = true; }, {}, {}, false});
        // a stopping player (28 on) moves on to 30 and then idle, or keeps its state
        stub(STREAM_STEP, {[k, &armed, &first](CPUState&) {
                               // Read before the state is advanced, so that first holds what the
                               // step met and not what it left.
                               const uint32_t s = peek(STREAM_STATE);
                               if (armed && first == 0x12345678)
                                   first = s;
                               if (k.goes_idle && s >= 28 && s != 0xFFFFFFFF)
                                   poke(STREAM_STATE, s >= 30 ? 0xFFFFFFFF : s + 1);
                           },
                           {}, {}, false});
        uint32_t queued_at = 0;
        // Samples the state at the moment of queueing, since a new track must be queued only once
        // the player is idle.
        stub(STREAM_QUEUE, {[&queued_at](CPUState&) { queued_at = peek(STREAM_STATE); }, {}, {}, false});
        ASSERT_EQ(run(), Outcome::RETURNED);
        EXPECT_EQ(count(FRAME_SYNC), k.waits + 3) << k.state;
        EXPECT_EQ(first, k.first) << k.state;
        EXPECT_EQ(queued_at, 0xFFFFFFFFu) << "idle or forced idle";
        EXPECT_EQ(frames.size(), 525u);
        EXPECT_EQ(ctx.gpr[psx::V0], 14u);
    }
}

} // namespace
