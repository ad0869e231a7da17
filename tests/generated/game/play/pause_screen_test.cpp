/*
 * Runs whole pauses through PAUSE_CHECK and follows the pause screen pass by pass until it resumes
 * (result 0) or leaves by quit or reset (result 5). The neighbours are stubs: READ_PADS feeds one
 * scripted entry per call into the screen's two input records, and the mapping, edge, hold and
 * menu stubs do just enough work on those records for the screen to react. The tests then read the
 * call log, the darkening levels, the volumes and the live records. Because the first pass reads
 * no input, the first script entry belongs to pass 2.
 */
#include "pause_side_rig.h"

#include <deque>

namespace {

using namespace pause_side_rig;

// The screen keeps its two input records inside its own stack frame, 0x128 bytes apart, separate
// from the live ones. The tests tell the two sets apart by these addresses.
constexpr uint32_t FRAME = RoutineTest::STACK - 0x298;
constexpr uint32_t RECORD_A = FRAME + 0x18, RECORD_B = FRAME + 0x140;
// Nonzero, so that restoring the option can be told from muting with 0.
constexpr uint32_t CD_VOLUME_OPTION = 0x5A;
constexpr uint8_t PRESENT0 = 0x41, PRESENT1 = 0x73, MISSING = 0x40;

// One pass's pads as the read leaves them: both port words and both type bytes.
struct Pads {
    // A default entry is an idle pass: no buttons, both controllers present.
    uint16_t pad0 = 0, pad1 = 0;
    uint8_t type0 = PRESENT0, type1 = PRESENT1;
};

class PauseScreenTest : public PlayTest {
protected:
    // Must never be empty when a read happens, since the stub takes the front entry without
    // checking.
    std::deque<Pads> script; // one entry per read; the last repeats
    // One answer per menu call, the last repeating; it needs at least one entry. In these tests 0
    // keeps the menu open, 1 resumes and 2 quits.
    std::vector<uint32_t> menu_answers{0};
    std::vector<std::vector<uint16_t>> first_edges; // A and B as the entry's edge calls see them

    void SetUp() override
    {
        PlayTest::SetUp();
        // The hold tests run 122 passes inside a single call, so the budget has to be large.
        cycle_budget = 50000000;
        stub_plain({SAVE_EFFECT, END_EFFECT, RESTORE_EFFECT, DEFAULT_MAP, PAUSE_TEXTS, PAUSE_CAPTION, RING_0, RING_1,
                    CAPTIONS, COUNTER_ROWS, MATCH_HUD, GAUGES, LAYER_STEP, LINK_PACKET, DRAW_OBJECT_FRAME, FRAME_FLIP,
                    SLOW_DOWN, LOADER_STEP, MISSING_TEXT, CD_VOLUME, PLAY_SOUND, FULL_SCREEN_FLAT, READ_PADS});
        stub_result(FIGHT_PHASE, 1);
        stub_result(HUD_UP, 0);
        // With 0xFF the screen draws no object frame: the quit test sees NEWEST_OBJECT followed
        // directly by FRAME_FLIP.
        stub_result(NEWEST_OBJECT, 0xFF);
        stub(CLEAR_INPUT, {[](CPUState& c) {
                               for (uint32_t off = 0; off < 0x20; off += 2)
                                   poke_half(c.gpr[psx::A0] + off, 0);
                               // The halfword at +0x124 is the counter that the HOLD_RESET stub
                               // keeps.
                               poke_half(c.gpr[psx::A0] + 0x124, 0);
                           },
                           {}, {}, false});
        stub(EDGES, {[this](CPUState& c) {
                         const uint32_t r = c.gpr[psx::A0];
                         // Captured before the edges are computed, so the values are the seeds the
                         // screen put there.
                         if (first_edges.size() < 2)
                             first_edges.push_back({static_cast<uint16_t>(peek_half(r + 2)),
                                                    static_cast<uint16_t>(peek_half(r + 6)),
                                                    static_cast<uint16_t>(peek_half(r + 0xC)),
                                                    static_cast<uint16_t>(peek_half(r + 0x14)),
                                                    static_cast<uint16_t>(peek_half(r + 0x120))});
                         edges(r);
                     },
                     {}, {}, false});
        stub(READ_PADS, {[this](CPUState& c) {
                             const Pads p = script.front();
                             // Keeps the last entry in place, which is how a single entry stands
                             // for a button held over many passes.
                             if (script.size() > 1)
                                 script.pop_front();
                             poke_byte(RECORD + REC_PAD0_TYPE, p.type0);
                             poke_byte(RECORD + REC_PAD1_TYPE, p.type1);
                             for (uint32_t i = 0; i < 2; ++i) {
                                 const uint32_t r = c.gpr[psx::A0 + i];
                                 poke_half(r + 2, peek_half(r));
                                 poke_half(r, i ? p.pad1 : p.pad0);
                                 // The mapped buttons move to the previous slot here, before
                                 // MAP_BUTTONS overwrites +6. Without this step a held button
                                 // would not stop counting as a new press.
                                 poke_half(r + 0xC, peek_half(r + 6));
                             }
                         },
                         {}, {}, false});
        // Mapping as identity, with the edges.
        stub(MAP_BUTTONS, {[](CPUState& c) {
                               // The records come in a0 and a2; the button maps in a1 and a3 are
                               // ignored, so raw and mapped bits are the same.
                               for (uint32_t r : {c.gpr[psx::A0], c.gpr[psx::A2]}) {
                                   poke_half(r + 6, peek_half(r));
                                   edges(r);
                               }
                           },
                           {}, {}, false});
        stub(HOLD_RESET, {[](CPUState& c) {
                              const uint32_t r = c.gpr[psx::A0];
                              // Counts passes in a row with exactly Start and Select (0x0800 +
                              // 0x0100). Any other word sets the count back to 0, and the 121st
                              // pass in a row is the first to return 1.
                              const uint32_t n = peek_half(r) == 0x0900 ? peek_half(r + 0x124) + 1 : 0;
                              poke_half(r + 0x124, n);
                              c.gpr[psx::V0] = n > 120 ? 1 : 0;
                          },
                          {}, {}, false});
        stub(PAUSE_MENU, {[this](CPUState& c) {
                              // The running call is already in the log, so the first call gives
                              // index 0.
                              const size_t n = count(PAUSE_MENU) - 1;
                              c.gpr[psx::V0] = menu_answers[std::min(n, menu_answers.size() - 1)];
                          },
                          {}, {}, false});
        // Different values, so the test can see that each object's halfword goes with its own
        // record in the mapping call.
        poke_half(OBJECT_0 + 8, 0x2000);
        poke_half(OBJECT_1 + 8, 0x8000);
        poke_byte(RECORD + REC_CD_VOLUME, CD_VOLUME_OPTION);
        // Nonzero, so that both an unchanged byte after resuming and a cleared one after leaving
        // are visible.
        poke_byte(RECORD + REC_DRAW_CLASS, 0x33);
        poke_byte(RECORD + REC_MODE, 2);
        poke_byte(RECORD + REC_PAD0_TYPE, PRESENT0);
        poke_byte(RECORD + REC_PAD1_TYPE, PRESENT1);
        script.push_back({});
    }

    static void edges(uint32_t r)
    {
        // Keeps the bits that are set now and were not set before: 0x0810 after 0x0010 gives
        // 0x0800.
        const uint32_t now = peek_half(r + 6), before = peek_half(r + 0xC);
        poke_half(r + 0xE, (now ^ before) & now);
    }

    // The pause opened by side 0's Start (or side 1's, or by a missing port 1 with no Start).
    uint32_t pause(int by = 0)
    {
        poke_half(LIVE_INPUT_0 + IN_NOW, 0x0810);
        poke_half(LIVE_INPUT_0 + IN_MAPPED, 0x0010);
        poke_half(LIVE_INPUT_0 + IN_PRESSED, by == 0 ? 0x0800 : 0);
        poke_half(LIVE_INPUT_1 + IN_PRESSED, by == 1 ? 0x0800 : 0);
        // Leftovers that the way out has to clear.
        poke_half(LIVE_INPUT_0 + IN_HELD_BACK, 0x1234);
        poke_half(LIVE_INPUT_1 + IN_HELD_BACK, 0x1234);
        if (by == 2)
            poke_byte(RECORD + REC_PAD0_TYPE, MISSING);
        // run expects a normal return, so the script has to bring the pause to an end.
        return run(PAUSE_CHECK, {RECORD});
    }

    std::vector<uint32_t> fades() const
    {
        std::vector<uint32_t> out;
        // The three levels must be equal, so one number describes each pass's darkening.
        for (const Call& c : calls_to(FULL_SCREEN_FLAT)) {
            EXPECT_EQ(c.a[1], c.a[0]);
            EXPECT_EQ(c.a[2], c.a[0]);
            EXPECT_EQ(c.a[3], 2u);
            out.push_back(c.a[0]);
        }
        return out;
    }

    // The calls after the last call to address.
    std::vector<uint32_t> after_last(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls) {
            // Each hit drops what was collected so far, leaving the tail after the last one. If
            // the address was never called, the whole log comes back.
            if (c.address == address)
                out.clear();
            else
                out.push_back(c.address);
        }
        return out;
    }
};

TEST_F(PauseScreenTest, TheOwnersStartResumesFromTheSecondPassAndHandsTheButtonsBack)
{
    // Pass 2 maps 0x0810 over the seeded 0x0010, so the edge is 0x0800 and the owner's Start
    // counts as new.
    script = {{0x0810, 0}};
    EXPECT_EQ(pause(), 0u);
    EXPECT_EQ(count(FRAME_FLIP), 2u);
    EXPECT_EQ(count(READ_PADS), 1u); // the first pass reads no input
    EXPECT_EQ(fades(), (std::vector<uint32_t>{4, 8}));
    const Call read = calls_to(READ_PADS)[0];
    EXPECT_EQ(read.a[0], RECORD_A);
    EXPECT_EQ(read.a[1], RECORD_B);
    const Call map = calls_to(MAP_BUTTONS)[0];
    EXPECT_EQ(map.a[1], 0x2000u);
    EXPECT_EQ(map.a[3], 0x8000u);
    // The screen's records were seeded from the live ones: the opening Start is no new press.
    ASSERT_GE(first_edges.size(), 2u);
    // In order these are +2, +6, +0xC, +0x14 and +0x120. Equal words at +6 and +0xC give an empty
    // edge.
    EXPECT_EQ(first_edges[0], (std::vector<uint16_t>{0x0810, 0x0010, 0x0010, 0, 0}));
    // Muted each pass, restored once on the way out, after the effect state came back.
    std::vector<uint32_t> volumes;
    for (const Call& c : calls_to(CD_VOLUME)) {
        EXPECT_EQ(c.a[1], c.a[0]);
        volumes.push_back(c.a[0]);
    }
    EXPECT_EQ(volumes, (std::vector<uint32_t>{0, 0, CD_VOLUME_OPTION}));
    // Fixes the closing order: volume first, then the sound, then RESTORE_EFFECT as the last
    // stubbed call.
    EXPECT_EQ(after_last(CD_VOLUME), (std::vector<uint32_t>{PLAY_SOUND, RESTORE_EFFECT}));
    EXPECT_EQ(count(PLAY_SOUND), 2u);
    EXPECT_EQ(calls_to(PLAY_SOUND)[1].a[2], 0x24u);
    EXPECT_EQ(count(SAVE_EFFECT), 1u);
    EXPECT_EQ(count(END_EFFECT), 1u);
    // The live records hold the screen's last buttons as current and previous.
    EXPECT_EQ(peek_half(LIVE_INPUT_0 + IN_BEFORE), 0x0810u);
    EXPECT_EQ(peek_half(LIVE_INPUT_0 + IN_MAPPED), 0x0810u);
    EXPECT_EQ(peek_half(LIVE_INPUT_0 + IN_MAPPED_BEFORE), 0x0810u);
    // Current and previous mapped words are both 0x0810, so the Start that closed the pause is not
    // a fresh press for the game.
    EXPECT_EQ(peek_half(LIVE_INPUT_0 + IN_PRESSED), 0u);
    EXPECT_EQ(peek_half(LIVE_INPUT_0 + IN_HELD_BACK), 0u);
    EXPECT_EQ(peek_half(LIVE_INPUT_1 + IN_HELD_BACK), 0u);
    EXPECT_EQ(peek_byte(RECORD + REC_DRAW_CLASS), 0x33u);
}

TEST_F(PauseScreenTest, TheDarkeningGrowsByFourToEightyFour)
{
    // Drops the idle entry from SetUp so that the number of reads is exact: 24 idle ones and one
    // Start, which with the unread first pass makes 26 passes.
    script = {};
    for (int i = 0; i < 24; ++i)
        script.push_back({});
    script.push_back({0x0800, 0});
    EXPECT_EQ(pause(), 0u);
    std::vector<uint32_t> expected;
    // The level reaches 84 in pass 21 (4 * 21) and stays there through pass 26.
    for (uint32_t i = 1; i <= 26; ++i)
        expected.push_back(std::min(4 * i, 84u));
    EXPECT_EQ(fades(), expected);
}

TEST_F(PauseScreenTest, OnlyAnOwnersStartEndsThePause)
{
    struct Case {
        int by;
        uint16_t first0, first1;
        uint32_t passes;
    };
    // The non-owner's Start in pass 2 does nothing; the owner's in pass 3 resumes.
    for (const Case& k : {Case{0, 0, 0x0800, 3}, Case{1, 0x0800, 0, 3}, Case{0, 0x0800, 0, 2}}) {
        // The log would otherwise carry the previous case's flips into the count.
        calls.clear();
        const uint16_t owner0 = k.by == 0 ? 0x0800 : 0, owner1 = k.by == 1 ? 0x0800 : 0;
        script = {{k.first0, k.first1}, {owner0, owner1}};
        EXPECT_EQ(pause(k.by), 0u);
        EXPECT_EQ(count(FRAME_FLIP), k.passes) << k.by;
    }
}

TEST_F(PauseScreenTest, APersonsSelectOpensTheMenuThatOnlyTheOwnersSteer)
{
    struct Case {
        uint8_t computer1;
        uint32_t menu_calls;
    };
    // With a computer on side 1 its Select opens nothing, so the Start in pass 3 resumes directly.
    // With a person there the menu is called in passes 2 and 3, and its second answer, 1, resumes.
    // Both take three passes.
    for (const Case& k : {Case{0, 2}, Case{1, 0}}) {
        calls.clear();
        poke_byte(RECORD + REC_COMPUTER1, k.computer1);
        menu_answers = {0, 1};
        // Pass 2: side 1's Select; pass 3: the owner's Start (ends nothing while the menu is open).
        script = {{0, 0x0100}, {0x0800, 0}};
        EXPECT_EQ(pause(), 0u);
        EXPECT_EQ(count(PAUSE_MENU), k.menu_calls);
        EXPECT_EQ(count(FRAME_FLIP), 3u);
        EXPECT_EQ(peek(MENU_OPEN), 0u);
        for (const Call& c : calls_to(PAUSE_MENU)) {
            EXPECT_EQ(c.a[0], RECORD_A);
            // The flag after each record says whether that side may steer. Side 1 opened the menu,
            // yet only side 0, the owner, gets 1.
            EXPECT_EQ(c.a[1], 1u);
            EXPECT_EQ(c.a[2], RECORD_B);
            EXPECT_EQ(c.a[3], 0u);
            EXPECT_EQ(c.stack[0], 0u);
        }
    }
    poke_byte(RECORD + REC_COMPUTER1, 0);
}

TEST_F(PauseScreenTest, QuitDrawsOneMoreFrameWithoutThePauseGraphics)
{
    menu_answers = {2};
    script = {{0x0100, 0}};
    // Makes the extra frame draw the HUD, so that its calls appear in the expected tail.
    stub_result(HUD_UP, 1);
    EXPECT_EQ(pause(), 5u);
    EXPECT_EQ(peek_byte(RECORD + REC_DRAW_CLASS), 0u);
    // Quit and reset both return 5; this byte is what tells them apart.
    EXPECT_EQ(peek_byte(RECORD + REC_SOFT_RESET), 0u);
    EXPECT_EQ(after_last(PAUSE_MENU),
              (std::vector<uint32_t>{EDGES, EDGES, HUD_UP, RING_0, RING_1, CAPTIONS, COUNTER_ROWS, MATCH_HUD, GAUGES,
                                     LAYER_STEP, NEWEST_OBJECT, FRAME_FLIP, SLOW_DOWN}));
    EXPECT_EQ(calls_to(EDGES).back().a[0], LIVE_INPUT_1);
    // Leaving for good skips the effect restore and the volume restore that a resume performs.
    EXPECT_EQ(count(RESTORE_EFFECT), 0u);
    EXPECT_EQ(count(CD_VOLUME), 1u); // pass 1's mute only
    EXPECT_EQ(peek_half(LIVE_INPUT_0 + IN_BEFORE), 0x0100u);
}

TEST_F(PauseScreenTest, StartAndSelectHeldForOneHundredTwentyOnePassesResetsAlsoOnAComputersPad)
{
    poke_byte(RECORD + REC_COMPUTER1, 1);
    script = {{0, 0x0900}};
    EXPECT_EQ(pause(), 5u);
    // One pass without input plus 121 reads. The flip comes before the read within a pass, so the
    // pass that resets has already flipped.
    EXPECT_EQ(count(FRAME_FLIP), 122u);
    EXPECT_EQ(peek_byte(RECORD + REC_SOFT_RESET), 1u);
    EXPECT_EQ(peek_byte(RECORD + REC_DRAW_CLASS), 0u);
    EXPECT_EQ(count(PAUSE_MENU), 0u);
    EXPECT_EQ(after_last(HOLD_RESET), (std::vector<uint32_t>{EDGES, EDGES}));
    // One fewer than the flips, because the resetting pass leaves before it reaches its mute.
    EXPECT_EQ(count(CD_VOLUME), 121u);
    EXPECT_EQ(count(RESTORE_EFFECT), 0u);
    EXPECT_EQ(peek_half(LIVE_INPUT_1 + IN_BEFORE), 0x0900u);
    poke_byte(RECORD + REC_COMPUTER1, 0);
}

TEST_F(PauseScreenTest, AMissingControllerIsWatchedEachPassAndItsSideBecomesAnOwner)
{
    struct Case {
        uint8_t mode;
        std::deque<Pads> script;
        uint32_t texts, missing0, missing1;
    };
    // The middle entry of each script releases Start, so that the press in pass 4 is a new edge.
    constexpr uint16_t S = 0x0800;
    const Case cases[] = {
        // Port 1 missing in passes 2 and 3: its Start there is not looked at; pass 4 resumes.
        {2, {{S, 0, MISSING, PRESENT1}, {0, 0, MISSING, PRESENT1}, {S, 0}}, 2, 9, 9},
        // Port 2 missing: side 1 becomes an owner, and its Start resumes in pass 4.
        {2, {{0, S, PRESENT0, MISSING}, {0, 0, PRESENT0, MISSING}, {0, S}}, 2, 7, 11},
        // Game mode 3 watches port 1 only: side 1 never owns; the owner's Start resumes.
        {3, {{0, S, PRESENT0, MISSING}, {0, 0, PRESENT0, MISSING}, {S, S}}, 0, 7, 9},
    };
    for (const Case& k : cases) {
        calls.clear();
        poke_byte(RECORD + REC_MODE, k.mode);
        // Arbitrary starting counts. Each watched pass with a missing controller adds one, so two
        // such passes turn 7 into 9 or 9 into 11, and the other port's count must not move.
        poke_half(MISSING_0, 7);
        poke_half(MISSING_1, 9);
        script = k.script;
        EXPECT_EQ(pause(), 0u) << int(k.mode);
        EXPECT_EQ(count(FRAME_FLIP), 4u) << int(k.mode);
        EXPECT_EQ(count(MISSING_TEXT), k.texts) << int(k.mode);
        EXPECT_EQ(peek_half(MISSING_0), k.missing0);
        EXPECT_EQ(peek_half(MISSING_1), k.missing1);
    }
    poke_byte(RECORD + REC_MODE, 2);
}

TEST_F(PauseScreenTest, APauseForAMissingControllerBackBeforeTheWatchEndsOnlyByTheHold)
{
    // The controller is back (the library's type byte) before the first pass's watch. No owner:
    // Start and the menu cannot end it; Start+Select held resets.
    stub(LOADER_STEP, {[](CPUState&) { poke_byte(RECORD + REC_PAD0_TYPE, PRESENT0); }, {}, {}, false});
    // Select in this word also opens the menu, since side 0 is a person, but the default answer 0
    // never closes it.
    script = {{0x0900, 0}};
    EXPECT_EQ(pause(2), 5u);
    EXPECT_EQ(count(FRAME_FLIP), 122u);
    EXPECT_EQ(peek_byte(RECORD + REC_SOFT_RESET), 1u);
    EXPECT_EQ(count(MISSING_TEXT), 0u);
    ASSERT_GT(count(PAUSE_MENU), 0u);
    // Neither side owns this pause, so both steering flags are 0.
    EXPECT_EQ(calls_to(PAUSE_MENU)[0].a[1], 0u);
    EXPECT_EQ(calls_to(PAUSE_MENU)[0].a[3], 0u);
}

TEST_F(PauseScreenTest, APassLeftAtTheFlipGoesOnFromItsReturnWithTheGuestStateOnly)
{
    script = {{0x0810, 0}};
    // Makes the run stop at the first flip, in the middle of pass 1.
    stub(FRAME_FLIP, {{}, {}, {}, true});
    poke_half(LIVE_INPUT_0 + IN_PRESSED, 0x0800);
    poke_half(LIVE_INPUT_0 + IN_NOW, 0x0810);
    poke_half(LIVE_INPUT_0 + IN_MAPPED, 0x0010);
    // Started by hand because pause() goes through run(), which expects a return and not an
    // escape.
    ctx.gpr[psx::A0] = RECORD;
    ASSERT_EQ(call(PAUSE_CHECK), Outcome::ESCAPED);
    stub(FRAME_FLIP, {});
    ASSERT_EQ(resume(0x80014724), Outcome::RETURNED); // the flip's return in the pass
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The flip that stopped the run is counted too, so two flips mean that pass 1 was not
    // repeated.
    EXPECT_EQ(count(FRAME_FLIP), 2u);
    // The darkening goes on from 4 to 8, so its level survived in guest registers or memory.
    EXPECT_EQ(fades(), (std::vector<uint32_t>{4, 8}));
}

} // namespace
