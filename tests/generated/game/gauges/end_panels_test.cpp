#include "panels_rig.h"

namespace {

using namespace panels_rig;

constexpr uint32_t SHARED_LETTER = 0x80093E98;  // panel A's second word, panel B's word

class EndPanelsTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        text_words(PANEL_B_STATES,
                   {0x80041774, 0x800417EC, 0x800418E8, 0x800419D4, 0x80041A04, 0x80041B44, 0x80041C30, 0x80041D64});
        poke_string(PANEL_A_WORD, "WINS");
        poke_string(PANEL_A_SHORT_WORD, "OK");
        poke_string(PANEL_B_WORD, "DRAW");
        poke_string(PANEL_C_WORD, "VICTORY");
    }
};

// The builds run in the in-play sequence's orders; the one that ran last owns the shared state,
// the band quad, the draw mode and the shared letter rectangles.
TEST_F(EndPanelsTest, TheLastBuildOwnsTheSharedPackets)
{
    const struct {
        std::vector<uint32_t> builds;
        uint32_t step, finish_call;
        int32_t shared_x;
    } orders[] = {
        {{PANEL_B_BUILD, PANEL_A_BUILD}, PANEL_A_STEP, 130, 192},
        {{PANEL_A_BUILD, PANEL_B_BUILD}, PANEL_B_STEP, 127, 144},
        {{PANEL_A_BUILD, PANEL_B_BUILD, PANEL_C_BUILD}, PANEL_C_STEP, 241, 144},
    };
    for (const auto& o : orders) {
        init_pool();
        for (uint32_t build : o.builds)
            run(build);
        EXPECT_EQ(shalf(SHARED_LETTER + 8), o.shared_x) << std::hex << o.step;
        if (o.step == PANEL_C_STEP) {
            for (uint32_t k = 0; k < 4; ++k)
                EXPECT_EQ(shalf(PANEL_QUAD + 8 + 8 * k), 0) << "panel B's band: zero wide";
        }
        uint32_t first_done = 0;
        for (uint32_t n = 1; n <= o.finish_call + 2; ++n)
            if (step(o.step, n & 1) == 1 && first_done == 0)
                first_done = n;
        EXPECT_EQ(first_done, o.finish_call) << std::hex << o.step;
    }
}

} // namespace
