#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t INDEX = 0x8007B9F8, STATE_RECORD = 0x80096298, LENGTHS = 0x8007BE74, SIDES = 0x8007C8B8;

class CaptionsIndicatorsTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        stub(LINK_PACKET, {});
        stub(GAME_STATE, {{}, {STATE_RECORD}, {}, false});
        stub(DIGIT_CELL, {[](CPUState& c) {
                              poke_byte(c.gpr[psx::A1], 8 * c.gpr[psx::A0]);
                              poke_byte(c.gpr[psx::A2], 0xF0);
                          },
                          {},
                          {},
                          false});
    }
    std::vector<uint32_t> linked() const
    {
        std::vector<uint32_t> out;
        for (const auto& c : calls_to(LINK_PACKET))
            out.push_back(c.a[1]);
        return out;
    }
};

TEST_F(CaptionsIndicatorsTest, CaptionLinksFollowTheLengthsAndTheMode)
{
    poke_byte(LENGTHS, 2);
    poke_byte(LENGTHS + 1, 1);
    poke(INDEX, 1);
    poke_byte(STATE_RECORD + 4, 0);
    run(LINK_CAPTIONS);
    EXPECT_EQ(linked(), (std::vector<uint32_t>{0x8009006C, 0x80090090, 0x800900B0, 0x800901D0}));
    for (const auto& c : calls_to(LINK_PACKET))
        EXPECT_EQ(c.a[0], 0x80081130u + 0x3DE8 + 0x28);
    calls.clear();
    poke(INDEX, 0);
    poke_byte(STATE_RECORD + 4, 3);  // caption 0 hidden
    poke_byte(LENGTHS + 1, 0);
    run(LINK_CAPTIONS);
    EXPECT_EQ(linked(), (std::vector<uint32_t>{0x80090060}));
}

TEST_F(CaptionsIndicatorsTest, IndicatorDigitAndBarWidth)
{
    struct Case {
        uint32_t count;
        uint8_t amount, scale;
        uint32_t digit, width;
    } cases[] = {{0xFFFFFFFF, 1, 1, 0, 64}, {0, 1, 3, 1, 21}, {1, 3, 3, 2, 63}, {0, 100, 200, 1, 31},
                 {0, 200, 2, 1, 64},        {0, 200, 0, 1, 200}, {2, 0, 0, 3, 64}, {0xFFFFFFFE, 0, 0, 3, 64}};
    for (const Case& c : cases) {
        poke_byte(SIDES + 0x2D0 + 0x2C2, c.amount);
        poke_byte(SIDES + 0x2D0 + 0x27C, c.scale);
        poke(INDEX, 1);
        calls.clear();
        run(INDICATOR_STEP, 1, c.count);
        EXPECT_EQ(calls_to(DIGIT_CELL)[0].a[0], c.digit) << c.count;
        EXPECT_EQ(peek_half(0x80090590 + 0xC), c.width) << int(c.amount) << "/" << int(c.scale);
        const uint32_t quad = 0x80090538;
        EXPECT_EQ(peek_bytes(quad + 0xC, 2), (std::vector<uint8_t>{static_cast<uint8_t>(8 * c.digit), 0xF0}));
        EXPECT_EQ(peek_bytes(quad + 0x24, 2),
                  (std::vector<uint8_t>{static_cast<uint8_t>(8 * c.digit + 7), 0xFF}));
        EXPECT_EQ(linked(), (std::vector<uint32_t>{quad, 0x8009040C, 0x80090434, 0x8009045C, 0x80090484, 0x800904AC,
                                                   0x80090324, 0x80090590}));
        for (const auto& l : calls_to(LINK_PACKET))
            EXPECT_EQ(l.a[0], 0x80081130u + 0x3DE8 + 0x58);
    }
}

} // namespace
