/*
 * Checks the runner that loads and enters the main module and turns the selector left by it into
 * the next state through a jump table. Before that it may run a first module and restore images,
 * and it sets up the sound volumes. A skip flag in the record cuts this short, either on entry or
 * after the module. The tests place the table, flags and record in guest RAM, let the module stubs
 * write what a real module would leave behind, and check the returned state, the call order and
 * the cleared fields.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

constexpr uint32_t REC = GAME_RECORD;
// The runner's frame is 128 bytes; the name buffer lies at +0x20 and the rectangle at +0x60.
constexpr uint32_t FRAME_BASE = GameRoutineTest::STACK - 128;
constexpr uint32_t FIRST_MODULE = GP, RECORD_WORD = GP + GP_RECORD_WORD;

class ScreenRunnerTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        prepare();
    }
    void prepare()
    {
        calls.clear();
        for (uint32_t a : {STREAM_STEP, FRAME_SYNC, COMPOSE_NAME, READ_FILE, FIRST_MODULE_ENTRY, LOAD_CLUT, LOAD_IMAGE,
                           LOAD_RECT, SET_CD_VOLUME, SET_CD_MIX, SET_MAIN_VOLUME, SET_CD_ATTENUATION})
            stub(a, {});
        // The runner stores selector 1 before this call and reads the byte again afterwards, so
        // the stub's 2 decides the default state, 10.
        stub(MAIN_MODULE_ENTRY, {[](CPUState&) { poke_byte(REC + REC_SELECTOR, 2); }, {}, {}, false});
        // Code addresses by selector 0 to 11. Several selectors share a case: 0 and 9, 6 and 11, 7
        // and 10.
        const uint32_t cases[12] = {RUNNER_CASE_27, RUNNER_CASE_20, RUNNER_CASE_10, RUNNER_CASE_16,
                                    RUNNER_CASE_2,  RUNNER_CASE_6,  RUNNER_CASE_5,  RUNNER_CASE_23,
                                    RUNNER_FINAL,   RUNNER_CASE_27, RUNNER_CASE_23, RUNNER_CASE_5};
        for (uint32_t i = 0; i < 12; ++i)
            poke(RUNNER_TABLE + 4 * i, cases[i]);
        poke(LOADER_STATE, 0xFFFFFFFF);
        poke(FIRST_MODULE, 0);
        poke(RECORD_WORD, REC);
        poke_byte(REC + REC_CD_VOLUME, 0x55);
        poke_byte(REC + REC_SKIP, 0);
        poke_byte(REC + REC_MODE, 0);
        poke_byte(REC + REC_MODULE_RESIDENT, 0);
        // Position, stop, reset and the two side words start nonzero, so that a later 0 proves
        // that the runner cleared them.
        poke_byte(REC + REC_POSITION, 6);
        poke_byte(REC + REC_STOP, 4);
        poke_byte(REC + REC_RESET, 1);
        poke(SIDE_WORD0, 0x1111);
        poke(SIDE_WORD1, 0x2222);
    }
    void selector_left(uint8_t value)
    {
        stub(MAIN_MODULE_ENTRY, {[value](CPUState&) { poke_byte(REC + REC_SELECTOR, value); }, {}, {}, false});
    }
};

TEST_F(ScreenRunnerTest, SelectorThroughTheTable)
{
    struct Case {
        uint8_t selector;
        uint32_t state;
    };
    // Selector 8 has a table entry but still gives NO_STATE. 12 is the first value past the table,
    // and 0x80 and 0xFF show that large bytes are also kept from indexing it.
    for (const Case& c : {Case{0, 27}, Case{1, 20}, Case{2, 10}, Case{3, 16}, Case{4, 2}, Case{5, 6}, Case{6, 5},
                          Case{7, 23}, Case{8, NO_STATE}, Case{9, 27}, Case{10, 23}, Case{11, 5}, Case{12, NO_STATE},
                          Case{0x80, NO_STATE}, Case{0xFF, NO_STATE}}) {
        prepare();
        selector_left(c.selector);
        EXPECT_EQ(run(SCREEN_RUNNER, {REC}), c.state) << int(c.selector);
    }
}

TEST_F(ScreenRunnerTest, MainPathOrderAndWrites)
{
    // Looks at the record at the moment of entry: position and stop must already be cleared by
    // then.
    stub(MAIN_MODULE_ENTRY, {[](CPUState& c) {
                                 EXPECT_EQ(c.gpr[psx::A0], REC);
                                 EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 1u);
                                 EXPECT_EQ(peek_byte(REC + REC_STOP), 0u);
                                 EXPECT_EQ(peek_byte(REC + REC_POSITION), 0u);
                                 // Must be gone after the return, which shows that the position is
                                 // cleared again behind the module.
                                 poke_byte(REC + REC_POSITION, 3);
                                 poke_byte(REC + REC_SELECTOR, 1);
                             },
                             {}, {}, false});
    EXPECT_EQ(run(SCREEN_RUNNER, {REC}), 20u);
    EXPECT_EQ(order(), (std::vector<uint32_t>{COMPOSE_NAME, READ_FILE, SET_CD_VOLUME, SET_CD_MIX, SET_MAIN_VOLUME,
                                              SET_CD_ATTENUATION, MAIN_MODULE_ENTRY}));
    EXPECT_EQ(calls[0].a[2], 12u);
    EXPECT_EQ(calls[0].a[3], FRAME_BASE + 0x20);
    EXPECT_EQ(calls[1].a[0], FRAME_BASE + 0x20);
    EXPECT_EQ(calls[1].a[1], MODULE_ADDRESS);
    EXPECT_EQ((std::vector<uint32_t>{calls[2].a[0], calls[2].a[1], calls[2].a[2]}), (std::vector<uint32_t>{0, 127, 127}));
    EXPECT_EQ((std::vector<uint32_t>{calls[3].a[0], calls[3].a[1], calls[3].a[2]}), (std::vector<uint32_t>{0, 0, 1}));
    EXPECT_EQ((std::vector<uint32_t>{calls[4].a[0], calls[4].a[1]}), (std::vector<uint32_t>{127, 127}));
    EXPECT_EQ(calls[5].a[0], CD_MIX_RECORD);
    // The volume byte 0x55 goes into both halfwords of the word.
    EXPECT_EQ(peek(CD_MIX_RECORD), 0x00550055u);
    EXPECT_EQ(peek(SIDE_WORD0), 0u);
    EXPECT_EQ(peek(SIDE_WORD1), 0u);
    EXPECT_EQ(peek_byte(REC + REC_POSITION), 0u);
    EXPECT_EQ(peek_byte(REC + REC_RESET), 0u);
}

TEST_F(ScreenRunnerTest, ResidentModuleSkipsTheReadNotTheCall)
{
    struct Case {
        uint8_t resident;
        bool reads;
    };
    // Values 1 and 2 count as resident; 0, 3 and 0xFF lead to a read.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}, Case{0xFF, true}}) {
        prepare();
        poke_byte(REC + REC_MODULE_RESIDENT, c.resident);
        run(SCREEN_RUNNER, {REC});
        EXPECT_EQ(count(READ_FILE), c.reads ? 1u : 0u) << int(c.resident);
        EXPECT_EQ(count(MAIN_MODULE_ENTRY), 1u);
    }
}

TEST_F(ScreenRunnerTest, FirstModuleAndImageRestore)
{
    poke(FIRST_MODULE, 1);
    // Nine words with distinct values, so each argument checked below can be traced to its word:
    // word 1 is the address for LOAD_CLUT and words 4 and 5 its position, word 2 the address for
    // LOAD_IMAGE.
    const uint32_t image[9] = {1, 0x80123400, 0x80140000, 64, 16, 480, 128, 320, 256};
    for (uint32_t i = 0; i < 9; ++i)
        poke(RESIDENT_IMAGE + 4 * i, image[i]);
    std::vector<uint32_t> rect;
    stub(FIRST_MODULE_ENTRY, {[](CPUState&) { EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 13u); }, {}, {}, false});
    stub(LOAD_RECT, {[&rect](CPUState& c) {
                         const uint32_t r = c.gpr[psx::A0];
                         // Copied during the call because the rectangle lives in the runner's
                         // stack frame, which later code may overwrite.
                         rect = {peek_half(r), peek_half(r + 2), peek_half(r + 4), peek_half(r + 6)};
                     },
                     {}, {}, false});
    EXPECT_EQ(run(SCREEN_RUNNER, {REC}), 10u);
    // The request word is cleared, so a second run would not enter the first module again.
    EXPECT_EQ(peek(FIRST_MODULE), 0u);
    const std::vector<uint32_t> o = order();
    // Six calls for the first module and the images, then the seven of the main path.
    ASSERT_EQ(o.size(), 13u);
    EXPECT_EQ(std::vector<uint32_t>(o.begin(), o.begin() + 6),
              (std::vector<uint32_t>{COMPOSE_NAME, READ_FILE, FIRST_MODULE_ENTRY, LOAD_CLUT, LOAD_IMAGE, LOAD_RECT}));
    EXPECT_EQ(calls[0].a[2], 17u);
    EXPECT_EQ((std::vector<uint32_t>{calls[3].a[0], calls[3].a[1], calls[3].a[2]}),
              (std::vector<uint32_t>{0x80123400, 16, 480}));
    const Call& im = calls[4];
    // Seven arguments, the first four in registers and three on the stack. Words 7, 8, 6 and 3 of
    // the image record arrive in that order, so 128 comes before 64.
    EXPECT_EQ((std::vector<uint32_t>{im.a[0], im.a[1], im.a[2], im.a[3], im.stack[0], im.stack[1], im.stack[2]}),
              (std::vector<uint32_t>{0x80140000, 1, 2, 320, 256, 128, 64}));
    EXPECT_EQ(calls[5].a[0], FRAME_BASE + 0x60);
    EXPECT_EQ(calls[5].a[1], SAVED_STRIP);
    EXPECT_EQ(rect, (std::vector<uint32_t>{0, 456, 320, 32}));
}

TEST_F(ScreenRunnerTest, SkipFlagOnEntryOrFromTheModule)
{
    struct Case {
        uint8_t mode;
        bool on_entry;
        uint32_t state;
    };
    // Mode 3 gives state 23 and the other modes tried here give 11, whether the flag was set
    // before the run or by the module.
    for (const Case& c : {Case{3, true, 23}, Case{0, true, 11}, Case{5, true, 11}, Case{3, false, 23}, Case{1, false, 11}}) {
        prepare();
        poke_byte(REC + REC_MODE, c.mode);
        poke(LOADER_STATE, 40);
        // Without this stub the loader word would stay at 40 and the wait would have nothing to
        // end it.
        stub(STREAM_STEP, {[](CPUState&) { poke(LOADER_STATE, 0xFFFFFFFF); }, {}, {}, false});
        if (c.on_entry)
            poke_byte(REC + REC_SKIP, 1);
        else
            stub(MAIN_MODULE_ENTRY, {[](CPUState&) {
                                         // 2 instead of 1 shows that the flag is tested for
                                         // nonzero. Selector 0 alone would give state 27, so 23 or
                                         // 11 proves that the skip is looked at first.
                                         poke_byte(REC + REC_SKIP, 2);
                                         poke_byte(REC + REC_SELECTOR, 0);
                                     },
                                     {}, {}, false});
        EXPECT_EQ(run(SCREEN_RUNNER, {REC}), c.state);
        EXPECT_EQ(count(STREAM_STEP), 1u);
        EXPECT_EQ(peek(SIDE_WORD0), 0u);
        EXPECT_EQ(peek_byte(REC + REC_POSITION), 0u);
        if (c.on_entry) {
            EXPECT_EQ(order(), (std::vector<uint32_t>{STREAM_STEP, FRAME_SYNC}));
            // Still 1: the main path, which clears it, was not taken, although the side words and
            // the position were cleared.
            EXPECT_EQ(peek_byte(REC + REC_RESET), 1u);
        }
    }
}

} // namespace
