// Shared set-up of the scene tests: the area's addresses, its guest words and stand-ins for the
// neighbours other areas own.
#pragma once

#include "generated/game/scene/scene.h"
#include "routine_fixture.h"

#include <vector>

namespace scene_rig {

using namespace routine_test;
using namespace game_scene;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t BUFFER_INDEX = 0x8007B9F8, LINKED_BUFFER = 0x8007BA00, QUAD_COUNT = 0x8007BA04,
                   POOL_COUNT_2 = 0x8007BA08, POOL_COUNT_3 = 0x8007BA0C, POOL_COUNT_4 = 0x8007BA10,
                   DATA_PTR = 0x8007BA1C, TABLE_PTR = 0x8007BA20, SAVED_PTR = 0x8007BA24,
                   AUX_WORD = 0x8007BA28;
constexpr uint32_t BUFFER_0 = 0x800810C0;

class SceneTest : public GameRoutineTest {
protected:
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    // The SDK's packet link: the packet takes the entry's chain, the entry the packet.
    void stub_link_packet()
    {
        stub(LINK_PACKET, {[](CPUState& c) {
                               const uint32_t entry = c.gpr[psx::A0], packet = c.gpr[psx::A1];
                               poke(packet, (peek(packet) & 0xFF000000) | (peek(entry) & 0xFFFFFF));
                               poke(entry, (peek(entry) & 0xFF000000) | (packet & 0xFFFFFF));
                           },
                           {},
                           {},
                           false});
    }

    // The SDK's code-byte switches: bit 0x02 (semi-transparent) or 0x01 (raw texture) of +7.
    void stub_code_bits()
    {
        for (uint32_t entry : {SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE}) {
            const uint32_t bit = entry == SET_SEMI_TRANSPARENT ? 2 : 1;
            stub(entry, {[bit](CPUState& c) {
                             const uint32_t code = c.gpr[psx::A0] + 7;
                             poke_byte(code, c.gpr[psx::A1] ? (peek_byte(code) | bit) : (peek_byte(code) & ~bit));
                         },
                         {},
                         {},
                         false});
        }
    }

    // The packets of one ordering-table entry in drawing order (the chain from the entry to the
    // 0xFFFFFF terminator).
    static std::vector<uint32_t> walk_ot(uint32_t entry)
    {
        std::vector<uint32_t> out;
        for (uint32_t next = peek(entry) & 0xFFFFFF; next != 0xFFFFFF && out.size() < 1000;
             next = peek(0x80000000 | next) & 0xFFFFFF)
            out.push_back(0x80000000 | next);
        return out;
    }

    // Every entry of a display buffer's ordering table terminated (both buffers).
    static void clear_ots()
    {
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t e = 0; e < 32; ++e)
                poke(BUFFER_0 + b * 0x3DE8 + 0x70 + 4 * e, 0x00FFFFFF);
    }

    // 8.8 to integer, rounded toward zero.
    void stub_to_pixels()
    {
        stub(TO_PIXELS, {[](CPUState& c) {
                             const int32_t v = static_cast<int32_t>(c.gpr[psx::A0]);
                             c.gpr[psx::V0] = static_cast<uint32_t>(v >= 0 ? v >> 8 : -((-v) >> 8));
                         },
                         {},
                         {},
                         false});
    }
};

} // namespace scene_rig
