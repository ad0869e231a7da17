/*
 * Tests the pass that walks a GPU linked list before it is drawn, collects the 2-D sprites and
 * rectangles of its top rank, and gives each an anchor at the left, centre or right of the
 * picture. An empty node starts a new rank, so its position in the list decides which items count.
 * Tests build a list in guest RAM, run the pass, then read the item array or its JSON report,
 * which also counts rejected items by reason. The live rank kept during drawing follows the same
 * empty-node rule.
 */
#include "widescreen_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t LIST = 0x80060000;
// The 24-bit link value that ends a list.
constexpr uint32_t END = 0xFFFFFF;

// Builds an ordering table in guest RAM: nodes in order, each an empty rank node or a node of
// primitive words.
class OrderingTable {
public:
    void rank() { nodes_.push_back({}); }
    void prims(std::vector<uint32_t> words) { nodes_.push_back(std::move(words)); }
    // Writes the list; returns the address of the first primitive word of each node.
    std::vector<uint32_t> write(bool endless = false)
    {
        std::vector<uint32_t> starts;
        uint32_t at = LIST;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            uint32_t size = 4 * (1 + static_cast<uint32_t>(nodes_[i].size()));
            bool last = i + 1 == nodes_.size();
            // An endless list links its last node back to the first instead of to the end marker.
            uint32_t next = last ? (endless ? (LIST & 0xFFFFFF) : END) : ((at + size) & 0xFFFFFF);
            ram_word(at, static_cast<uint32_t>(nodes_[i].size()) << 24 | next);
            for (size_t k = 0; k < nodes_[i].size(); ++k)
                ram_word(at + 4 * (1 + static_cast<uint32_t>(k)), nodes_[i][k]);
            // For an empty node this is the address of the next node's header, as it has no words
            // of its own.
            starts.push_back(at + 4);
            at += size;
        }
        return starts;
    }

private:
    std::vector<std::vector<uint32_t>> nodes_;
};

// A 16x16 sprite at (x, y) with palette field clut.
std::vector<uint32_t> sprite16(int x, int y, uint32_t clut = 0)
{
    // The palette field is the upper half of the third word; the texture coordinates below it stay
    // 0.
    return {0x7C808080, vtx(x, y), clut << 16};
}

class WsPrepass : public WsTest {
protected:
    void SetUp() override
    {
        WsTest::SetUp();
        shown_display_320x240();
        squeeze_16_9();
        // The pass collects nothing unless this setting is on, so each test starts with it
        // enabled.
        gpu_ws_set_auto_ui_squash(1);
    }
    std::string json()
    {
        std::vector<char> buf(65536);
        psx_ws_ui_groups_json(buf.data(), static_cast<int>(buf.size()));
        return buf.data();
    }
};

TEST_F(WsPrepass, NodesBeforeTheFirstRankAreIgnored)
{
    OrderingTable ot;
    ot.prims(sprite16(10, 10));
    ot.rank();
    ot.prims(sprite16(20, 10));
    std::vector<uint32_t> at = ot.write();
    gpu_ws_prepass_linked_list(LIST);
    ASSERT_EQ(ws_ui_prepass_count, 1);
    EXPECT_EQ(ws_ui_prepass[0].x, 20);
    // The source is the physical address of the primitive's first word, in the third node here,
    // because the first two are the early sprite and the rank node.
    EXPECT_EQ(ws_ui_prepass[0].source, at[2] & 0x1FFFFC);
    EXPECT_EQ(ws_ui_prepass_rank, 0);
}

TEST_F(WsPrepass, OnlyTheTopRankIsKept)
{
    OrderingTable ot;
    // Six empty nodes give ranks 0 to 5. The sprite in rank 3 is dropped when rank 5 brings a
    // newer one, and the report lists it.
    for (int r = 0; r < 6; ++r) {
        ot.rank();
        if (r == 3)
            ot.prims(sprite16(30, 30));
        if (r == 5)
            ot.prims(sprite16(40, 40));
    }
    ot.write();
    gpu_ws_prepass_linked_list(LIST);
    ASSERT_EQ(ws_ui_prepass_count, 1);
    EXPECT_EQ(ws_ui_prepass[0].rank, 5);
    std::string j = json();
    EXPECT_NE(j.find("\"rank\":5"), std::string::npos);
    EXPECT_NE(j.find("\"rank_dropped\":[{\"op\":\"7C\",\"rank\":3,\"x\":30,\"w\":16,\"y\":30,\"h\":16}]"),
              std::string::npos);
    EXPECT_NE(j.find("\"rank\":1}"), std::string::npos);  // the rejected counter
}

TEST_F(WsPrepass, NeighboursGroupByOrderOrKey)
{
    // Consecutive sprites 20 apart (gap 4) with different palettes join.
    OrderingTable ot;
    ot.rank();
    ot.prims(sprite16(250, 10, 1));
    ot.prims(sprite16(270, 10, 2));
    ot.write();
    gpu_ws_prepass_linked_list(LIST);
    ASSERT_EQ(ws_ui_prepass_count, 2);
    // Together the two span 250 to 286, so they share the right anchor 320.
    EXPECT_EQ(ws_ui_prepass[0].anchor, 320);
    EXPECT_EQ(ws_ui_prepass[1].anchor, 320);

    // With a distant item between them they join only when their keys are equal.
    for (uint32_t second_clut : {2u, 1u}) {
        // The first record ends at x 116 and the third starts at 120, the same gap of 4, but the
        // second lies between them in list order. Key 7 on both joins them; 7 and 8 stay apart.
        WsUiGroupRecord r[3] = {{7, 100, 16, 10, 16, 0, 0}, {9, 0, 16, 200, 16, 0, 1},
                                {second_clut == 1 ? 7u : 8u, 120, 16, 10, 16, 0, 2}};
        ws_ui_group_assign(r, 3, 320, 0);
        EXPECT_EQ(r[2].group == r[0].group, second_clut == 1);
    }
}

TEST_F(WsPrepass, DenseListsAnchorAtTheCentre)
{
    OrderingTable ot;
    ot.rank();
    std::vector<uint32_t> words;
    // The 32 sprites take 96 words and fit in one node. That many items make the list dense, and
    // the whole set is then anchored at 160 instead of by position.
    for (int i = 0; i < 32; ++i) {
        std::vector<uint32_t> s = sprite16(i * 9, (i % 4) * 40);
        words.insert(words.end(), s.begin(), s.end());
    }
    ot.prims(words);
    ot.write();
    gpu_ws_prepass_linked_list(LIST);
    ASSERT_EQ(ws_ui_prepass_count, 32);
    EXPECT_EQ(ws_auto_ui_dense, 1);
    EXPECT_EQ(ws_ui_prepass[0].anchor, 160);
    EXPECT_EQ(ws_ui_prepass[31].anchor, 160);
    // In this mode the same list is no longer treated as dense.
    gpu_ws_set_gte_game_mode(1);
    gpu_ws_prepass_linked_list(LIST);
    EXPECT_EQ(ws_auto_ui_dense, 0);
}

TEST_F(WsPrepass, RejectionsAndRectangleSizes)
{
    OrderingTable ot;
    ot.rank();
    ot.prims({0x60000000, vtx(5, 5), 0x0100FFFF});                     // variable: 1023 x 256, too big
    ot.prims({0x60000000, vtx(5, 5), 0x00000010});                     // zero height
    ot.prims({0x20000000, vtx(0, 0), vtx(1, 0), vtx(0, 1)});           // not a textured quad
    // The top edge runs from (0, 0) to (9, 1), so the quad isn't a rectangle.
    ot.prims({0x2C000000, vtx(0, 0), 0, vtx(9, 1), 0, vtx(0, 9), 0, vtx(9, 9), 0});  // not axis-aligned
    ot.prims({0x64000000, vtx(2, 3), 0, 0x00070006});                  // textured variable 6 x 7
    ot.write();
    gpu_ws_prepass_linked_list(LIST);
    ASSERT_EQ(ws_ui_prepass_count, 1);
    EXPECT_EQ(ws_ui_prepass[0].width, 6);
    EXPECT_EQ(ws_ui_prepass[0].height, 7);
    std::string j = json();
    // Four primitives fail for four different reasons, and each raises just its own counter.
    EXPECT_NE(j.find("\"rejected\":{\"opcode\":1,\"not_axis\":1,\"degenerate\":1,\"too_big\":1,\"cap\":0,\"rank\":0}"),
              std::string::npos);
}

TEST_F(WsPrepass, ItemCapAndShortJsonBuffers)
{
    OrderingTable ot;
    ot.rank();
    for (int node = 0; node < 25; ++node) {
        std::vector<uint32_t> words;
        // 85 sprites of 3 words make 255, the most one node can hold, so reaching the cap takes
        // several nodes.
        for (int i = 0; i < 85; ++i) {
            std::vector<uint32_t> s = sprite16((i % 16) * 18, (node % 12) * 18 + (i / 16));
            words.insert(words.end(), s.begin(), s.end());
        }
        ot.prims(words);
    }
    ot.write();
    gpu_ws_prepass_linked_list(LIST);
    EXPECT_EQ(ws_ui_prepass_count, 2048);
    std::string j = json();
    EXPECT_NE(j.find("\"cap\":77"), std::string::npos);  // 25 * 85 - 2048
    for (int size : {1, 40, 300}) {
        // The 16 spare bytes hold 'x', so a write at index size would show. The returned length
        // excludes the terminator, which is why it must stay below size.
        std::vector<char> buf(static_cast<size_t>(size) + 16, 'x');
        int n = psx_ws_ui_groups_json(buf.data(), size);
        EXPECT_LT(n, size);
        EXPECT_EQ(buf[static_cast<size_t>(n)], '\0');
        EXPECT_EQ(buf[static_cast<size_t>(size)], 'x');
    }
}

TEST_F(WsPrepass, EndlessListYieldsNothingAndSettingsGateThePrepass)
{
    OrderingTable ot;
    ot.rank();
    ot.prims(sprite16(10, 10));
    ot.write(true);
    gpu_ws_prepass_linked_list(LIST);
    // The sprite met on the way is discarded too: a list without an end gives no items at all.
    EXPECT_EQ(ws_ui_prepass_count, 0);

    OrderingTable ok;
    ok.rank();
    ok.prims(sprite16(10, 10));
    ok.write();
    // The list is well formed this time, so the setting alone keeps the count at 0.
    gpu_ws_set_auto_ui_squash(0);
    gpu_ws_prepass_linked_list(LIST);
    EXPECT_EQ(ws_ui_prepass_count, 0);
}

TEST_F(WsPrepass, LiveRankFollowsEmptyNodes)
{
    gpu_ws_begin_linked_list();
    EXPECT_EQ(gp0_ot_rank, 0xFFFF);
    gpu_set_gp0_linked_list_node(LIST, 3);
    // 0xFFFF means that no rank has begun, and a node with words doesn't begin one. The first
    // empty node gives 0, the second 1.
    EXPECT_EQ(gp0_ot_rank, 0xFFFF);
    gpu_set_gp0_linked_list_node(LIST, 0);
    gpu_set_gp0_linked_list_node(LIST, 0);
    EXPECT_EQ(gp0_ot_rank, 1);
    gpu_ws_restore_linked_list_rank(7);
    EXPECT_EQ(gp0_ot_rank, 7);
    gpu_ws_end_linked_list();
    EXPECT_EQ(gp0_ot_rank, 0xFFFF);
    // The middle of the item decides: 308 lies near the right edge, 8 near the left, and 160 is
    // the centre.
    EXPECT_EQ(ws_ui_anchor_for_bounds(300, 16, 320), 320);
    EXPECT_EQ(ws_ui_anchor_for_bounds(0, 16, 320), 0);
    EXPECT_EQ(ws_ui_anchor_for_bounds(150, 20, 320), 160);
}

} // namespace
