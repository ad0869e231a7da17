/*
 * Checks the three routines that cover the screen with a single quad. A routine takes the quad and
 * draw-mode packets of the current buffer, writes colours and blend mode, then links the quad and
 * after it the mode. Linking puts a packet at the head of an ordering-table entry, so the GPU
 * meets the mode before the quad it applies to. The flat and gouraud routines use entry 9, the
 * subtracting one entry 31.
 */
#include "scene_rig.h"

namespace {

using namespace scene_rig;

// Packets of a kind lie in pairs, one per buffer: 24 bytes for a flat quad, 36 for a gouraud quad
// and 12 for a draw mode.
constexpr uint32_t FLAT_QUAD = 0x8008F438, FLAT_MODE = 0x8008F468, GOURAUD_QUAD = 0x8008F488,
                   GOURAUD_MODE = 0x8008F4D8;
constexpr uint32_t OT(uint32_t buffer) { return BUFFER_0 + buffer * 0x3DE8 + 0x70; }

class FullScreenQuadsTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        stub_link_packet();
        // The SDK's packet helpers as they are described.
        stub(SET_SEMI_TRANSPARENT, {[](CPUState& c) {
                                        // Byte 7 of a packet is its command code, where bit 1
                                        // switches semi-transparency: 0x28 becomes 0x2A.
                                        const uint32_t code = c.gpr[psx::A0] + 7;
                                        const uint32_t v = c.gpr[psx::A1] ? (peek_byte(code) | 2) : (peek_byte(code) & ~2u);
                                        poke_byte(code, v);
                                        c.gpr[psx::V0] = v;
                                    },
                                    {},
                                    {},
                                    false});
        stub(TEXTURE_PAGE, {[](CPUState& c) {
                                // Packs colour mode into bits 7-8, blend mode into 5-6, x / 64
                                // into 0-3, y bit 8 into bit 4 and y bit 9 into bit 11. Blend mode
                                // 2 at (0, 0) gives 0x40.
                                c.gpr[psx::V0] = ((c.gpr[psx::A0] & 3) << 7) | ((c.gpr[psx::A1] & 3) << 5) |
                                                 ((c.gpr[psx::A2] & 0x3FF) >> 6) | ((c.gpr[psx::A3] & 0x100) >> 4) |
                                                 ((c.gpr[psx::A3] & 0x200) << 2);
                            },
                            {},
                            {},
                            false});
        stub(INIT_DRAW_MODE, {[](CPUState& c) {
                                  const uint32_t p = c.gpr[psx::A0];
                                  poke_byte(p + 3, 2);
                                  poke(p + 4, 0xE1000000 | (c.gpr[psx::A3] & 0x9FF) | (c.gpr[psx::A1] ? 0x400 : 0) |
                                                  (c.gpr[psx::A2] ? 0x200 : 0));
                                  // The fifth argument lies on the stack above the 16 bytes that
                                  // the calling convention reserves for the four register
                                  // arguments. A zero there leaves out the texture window command.
                                  poke(p + 8, peek(c.gpr[psx::SP] + 16) ? 0xE2000000 : 0);
                              },
                              {},
                              {},
                              false});
        for (uint32_t b = 0; b < 2; ++b) {
            // Address bits of 0xFFFFFF end a chain, so these entries start out empty.
            for (uint32_t e = 0; e < 32; ++e)
                poke(OT(b) + 4 * e, 0x00FFFFFF);
            poke(FLAT_QUAD + 24 * b, 0x05000000);
            poke(FLAT_QUAD + 24 * b + 4, 0x28000000);
            poke(GOURAUD_QUAD + 36 * b, 0x08000000);
            poke(GOURAUD_QUAD + 36 * b + 4, 0x38000000);
        }
        poke(BUFFER_INDEX, 1);
        poke(LINKED_BUFFER, 1);
    }
    // The chain of an OT entry, head first (packet addresses in KSEG0).
    std::vector<uint32_t> chain(uint32_t entry_address)
    {
        std::vector<uint32_t> out;
        // A link carries 24 address bits, and 0x80000000 restores the KSEG0 form. The limit of 8
        // stops the walk if packets are linked in a circle.
        for (uint32_t link = peek(entry_address) & 0xFFFFFF; link != 0xFFFFFF && out.size() < 8;
             link = peek(0x80000000 | link) & 0xFFFFFF)
            out.push_back(0x80000000 | link);
        return out;
    }
};

TEST_F(FullScreenQuadsTest, FlatQuadLinksTheDrawModeInFrontInEntryNine)
{
    snapshot_ram();
    run(FULL_SCREEN_FLAT, 0, 0x1FF, 0x3FF, 2);
    const uint32_t quad = FLAT_QUAD + 24, mode = FLAT_MODE + 12;
    // The colour arguments are cut to a byte, 0x1FF and 0x3FF to 0xFF, and lie as red, green, blue
    // from the low byte up, below code 0x2A.
    EXPECT_EQ(peek(quad + 4), 0x2AFFFF00u);
    EXPECT_EQ(peek(mode + 4), 0xE1000040u);
    EXPECT_EQ(peek(mode + 8), 0u);
    EXPECT_EQ(chain(OT(1) + 36), (std::vector<uint32_t>{mode, quad}));
    EXPECT_EQ(calls_to(TEXTURE_PAGE)[0].a[1], 2u);
    EXPECT_EQ(calls_to(INIT_DRAW_MODE)[0].ra, 0x80022184u);
    expect_only_changed({{quad, 8}, {mode, 12}, {OT(1) + 36, 4}, {QUAD_COUNT, 16}, {LINKED_BUFFER, 4},
                         {STACK - 72, 72}});  // with the link routine's frame
}

TEST_F(FullScreenQuadsTest, BlendModesAreTakenModuloFour)
{
    for (uint32_t blend : {0u, 1u, 6u, 7u}) {
        // The same two packets are linked again in each round, so the entry is emptied first;
        // otherwise the quad would point back at the mode and close a circle.
        poke(OT(1) + 36, 0x00FFFFFF);
        run(FULL_SCREEN_FLAT, 1, 2, 3, blend);
        EXPECT_EQ(peek(FLAT_MODE + 12 + 4), 0xE1000000u | ((blend & 3) << 5)) << blend;
    }
}

TEST_F(FullScreenQuadsTest, SubtractingQuadRunsOnIntoItsTailAndUsesEntryThirtyOne)
{
    // The linked buffer is still 1 here, so the run also shows that it follows the current buffer
    // to 0.
    poke(BUFFER_INDEX, 0);
    snapshot_ram();
    run(FULL_SCREEN_FLAT_SUBTRACT, 16, 16, 16);
    EXPECT_EQ(peek(FLAT_QUAD + 4), 0x2A101010u);
    // The blend mode is not an argument here: 0x40 is mode 2, background minus quad.
    EXPECT_EQ(peek(FLAT_MODE + 4), 0xE1000040u);
    EXPECT_EQ(chain(OT(0) + 124), (std::vector<uint32_t>{FLAT_MODE, FLAT_QUAD}));
    expect_only_changed({{FLAT_QUAD, 8}, {FLAT_MODE, 12}, {OT(0) + 124, 4}, {QUAD_COUNT, 16}, {LINKED_BUFFER, 4},
                         {STACK - 64, 64}});
    EXPECT_EQ(peek(LINKED_BUFFER), 0u);
}

TEST_F(FullScreenQuadsTest, GouraudQuadTakesVertexThreeBlueFromByteEighteen)
{
    constexpr uint32_t COLOURS = 0x80100000;
    // The top bytes are junk that must not reach the command code. Vertex 3 has blue 0x46 in its
    // own word, so the 7 expected below can come only from byte 18.
    poke_words(COLOURS, {0x11320000, 0x22505050, 0x335A5A5A, 0x44460000, 0x55555555});
    poke_byte(COLOURS + 18, 7);
    for (uint32_t flag : {0u, 1u}) {
        run(FULL_SCREEN_GOURAUD, COLOURS, flag, 1);
        const uint32_t quad = GOURAUD_QUAD + 36;
        EXPECT_EQ(peek(quad + 4), flag ? 0x3A320000u : 0x38320000u);
        for (uint32_t k : {12u, 20u, 28u})
            poke_byte(quad + k + 3, 0xEE);
        EXPECT_EQ(peek(quad + 12) & 0xFFFFFF, 0x505050u);
        EXPECT_EQ(peek(quad + 20) & 0xFFFFFF, 0x5A5A5Au);
        EXPECT_EQ(peek(quad + 28) & 0xFFFFFF, 0x070000u);
        EXPECT_EQ(peek(GOURAUD_MODE + 12 + 4), 0xE1000020u);
        EXPECT_EQ(chain(OT(1) + 36).front(), GOURAUD_MODE + 12);
        poke(OT(1) + 36, 0x00FFFFFF);
    }
}

} // namespace
