// Widescreen engine: the ordering-table walk before a GPU linked-list transfer, which collects the
// frame's UI primitives from the highest rank and groups them into anchored panels.
#include "core/core.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include "core/records.h"
#include "platform/json_text.h"

#include <algorithm>
#include <cstdlib>

uint16_t gp0_ot_rank = WS_RANK_NONE;
WsUiItem ws_ui_prepass[WS_UI_MAX_ITEMS];
int ws_ui_prepass_count = 0;
uint16_t ws_ui_prepass_rank = WS_RANK_NONE;
int ws_auto_ui_dense = 0;

namespace {

constexpr uint32_t NODE_END = 0xFFFFFF;
constexpr uint32_t NODE_NEXT_MASK = 0xFFFFFF;
constexpr uint32_t NODE_COUNT_SHIFT = 24;
constexpr uint32_t MAX_LINKS = 262144;
// Twelve words cover the longest command examined here, a shaded textured quad with three words
// per vertex.
constexpr int MAX_COMMAND_WORDS = 12;
constexpr int RANK_DROP_MAX = 8;
constexpr int DENSE_MIN_ITEMS = 32;
constexpr int JOIN_GAP = 24;
constexpr int JOIN_VGAP = 4;
constexpr int BAND_HEIGHT = 24;
constexpr uint32_t BAND_SHIFT = 3, BAND_MASK = 0xFF, JSON_BAND_MASK = 31;
constexpr uint32_t TEXPAGE_SHIFT = 11, TEXPAGE_KEY_MASK = 0xFF800;
constexpr uint32_t KEY_HASH = 0x9E3779B1;
constexpr uint32_t FAMILY_QUAD = 1, FAMILY_RECT = 2;
constexpr uint32_t POLY_FIRST = 0x20, POLY_LAST = 0x3F, RECT_FIRST = 0x60, RECT_LAST = 0x7F;
constexpr uint32_t TEXTURED_QUAD_BITS = 0x0C, POLY_SHADED = 0x10, RECT_TEXTURED = 0x04;
constexpr uint32_t CPU_TO_VRAM_FIRST = 0xA0, CPU_TO_VRAM_LAST = 0xBF;
constexpr uint32_t RECT_SIZE_SHIFT = 3, RECT_SIZE_MASK = 3;
// Entry 0 means that the command carries its own size; the others are fixed squares.
constexpr int RECT_SIZES[4] = {0, 1, 8, 16};
constexpr uint32_t TEX_RECT_W_MASK = 0x3FF, TEX_RECT_H_MASK = 0x1FF;
constexpr uint32_t WIDE_BITS = 0xFC00;
constexpr int MAX_RECT_W = 1023, MAX_RECT_H = 511;
constexpr int JSON_RANKDROP_RESERVE = 120, JSON_ITEM_RESERVE = 220;

enum Reject { R_OPCODE, R_NOT_AXIS, R_DEGENERATE, R_TOO_BIG, R_CAP, R_RANK, REJECTS };
const char* const REJECT_NAMES[REJECTS] = {"opcode", "not_axis", "degenerate", "too_big", "cap", "rank"};

// Keeps the first few items lost to a lower rank, only for the JSON report.
struct RankDrop {
    int32_t x, y, width, height;
    uint16_t rank;
    uint8_t op;
};

uint32_t ws_ui_reject[REJECTS];
RankDrop ws_ui_rankdrop[RANK_DROP_MAX];
int ws_ui_rankdrop_count = 0;
WsUiGroupRecord s_group_records[WS_UI_MAX_ITEMS];

struct Box {
    int x, y, w, h;
};

int span_gap(int a, int aw, int b, int bw)
{
    if (a < b + bw && b < a + aw)
        return 0;
    return std::max(b - (a + aw), a - (b + bw));
}

// Spans are half open, so two that merely touch do not overlap, although span_gap gives 0 for them
// as well.
bool spans_overlap(int a, int aw, int b, int bw) { return a < b + bw && b < a + aw; }

// Follows parents up to the item that is its own parent. The paths are not shortened, so a call
// only reads the array.
int find_root(int* parent, int i)
{
    while (parent[i] != i)
        i = parent[i];
    return i;
}

// Decides whether two items belong to one panel. Items next to each other in the list are treated
// more generously, since text is often drawn letter by letter.
bool joins(const WsUiGroupRecord& a, const WsUiGroupRecord& b, bool consecutive)
{
    int hgap = span_gap(a.x, a.width, b.x, b.width);
    int vgap = span_gap(a.y, a.height, b.y, b.height);
    bool same_key = a.key == b.key;
    // Neighbours in the list need a small horizontal gap, and then either the same key or nearly
    // the same height on screen.
    if (consecutive)
        return hgap <= JOIN_GAP && (same_key || vgap <= JOIN_VGAP);
    bool overlap = spans_overlap(a.x, a.width, b.x, b.width);
    // Other pairs join when stacked, with overlapping columns and either a small vertical gap or
    // the same key, or when side by side with the same key.
    return (overlap && (vgap <= JOIN_VGAP || same_key)) || (same_key && !overlap && hgap <= JOIN_GAP);
}

int anchor_of(int left, int right, int width)
{
    // The sum is six times the centre, so the tests compare the centre with one and two thirds of
    // the width without fractions. At width 320, a panel 10..90 gives 300 < 640 and anchors at 0;
    // 120..200 gives 960 and anchors at 160; 240..310 gives 1650 > 1280 and anchors at 320.
    int c = 3 * (left + right);
    if (c < 2 * width)
        return 0;
    return c > 4 * width ? width : width / 2;
}

// ---- list reading ----

uint32_t read_list_word(uint32_t address) { return psx_read_word(psx_mod_gpu_dma_resolve_address(address)); }

bool quad_box(uint32_t op, const uint32_t* w, Box* b, Reject* why)
{
    // Only textured quads get here, so a vertex has a position and a texture word, preceded by a
    // colour word from the second vertex on if shaded.
    int s = (op & POLY_SHADED) ? 3 : 2;
    int x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        x[k] = vertex_x(w[1 + k * s]);
        y[k] = vertex_y(w[1 + k * s]);
    }
    if (!ws_axis_aligned_quad(x, y)) {
        *why = R_NOT_AXIS;
        return false;
    }
    int x0 = *std::min_element(x, x + 4), y0 = *std::min_element(y, y + 4);
    *b = Box{x0, y0, *std::max_element(x, x + 4) - x0, *std::max_element(y, y + 4) - y0};
    return true;
}

bool rect_box(uint32_t op, const uint32_t* w, Box* b, Reject* why)
{
    int size = RECT_SIZES[(op >> RECT_SIZE_SHIFT) & RECT_SIZE_MASK];
    int width = size, height = size;
    // A textured rectangle has its size in word 3, behind the texture word. The fields are masked,
    // so a width of 1024 becomes 0 and is rejected below as degenerate.
    if (size == 0 && (op & RECT_TEXTURED)) {
        width = static_cast<int>(w[3] & TEX_RECT_W_MASK);
        height = static_cast<int>((w[3] >> 16) & TEX_RECT_H_MASK);
    } else if (size == 0) {
        // An untextured rectangle has its size in word 2. Oversized values are clamped instead of
        // wrapped: a width of 1024 or more becomes 1023.
        uint32_t lo = w[2] & 0xFFFF, hi = w[2] >> 16;
        width = (lo & WIDE_BITS) ? MAX_RECT_W : static_cast<int>(lo);
        height = std::min(static_cast<int>(hi), MAX_RECT_H);
    }
    if (width == 0 || height == 0) {
        *why = R_DEGENERATE;
        return false;
    }
    *b = Box{vertex_x(w[1]), vertex_y(w[1]), width, height};
    return true;
}

// Builds the key that marks items as alike: the vertical band, the texture page for quads, the
// upper half of word 2 (the palette when textured) and the quad or rectangle family.
uint32_t item_key(uint32_t op, const uint32_t* w, const Box& b)
{
    int mid = b.y + b.h / 2;
    // A middle at y 108 lies in band 108 / 24 = 4, stored as 32. Items above the screen share band
    // 0.
    uint32_t band = mid < 0 ? 0 : ((static_cast<uint32_t>(mid / BAND_HEIGHT) << BAND_SHIFT) & BAND_MASK);
    bool quad = op <= POLY_LAST;
    uint32_t t = 0;
    if (quad) {
        int s = (op & POLY_SHADED) ? 3 : 2;
        // The texture page sits in the upper half of the second vertex's texture word: word 4 for
        // a flat quad, word 5 for a shaded one.
        t = ((w[2 + s] >> 16) << TEXPAGE_SHIFT) & TEXPAGE_KEY_MASK;
    }
    uint32_t family = quad ? FAMILY_QUAD : FAMILY_RECT;
    uint32_t k = band ^ t ^ ((w[2] >> 16) * KEY_HASH);
    // A key is never 0: when the final XOR would cancel out, 1 is used instead.
    return k == family ? 1 : k ^ family;
}

// One command of a node: a candidate item or a counted rejection.
void consider_command(uint32_t op, const uint32_t* w, uint32_t source, uint16_t rank)
{
    // The cap is tested before the shape, so this counter also includes commands that would have
    // been rejected anyway.
    if (ws_ui_prepass_count >= WS_UI_MAX_ITEMS) {
        ++ws_ui_reject[R_CAP];
        return;
    }
    Box b{};
    Reject why = R_OPCODE;
    bool quad = op >= POLY_FIRST && op <= POLY_LAST && (op & TEXTURED_QUAD_BITS) == TEXTURED_QUAD_BITS;
    bool rect = op >= RECT_FIRST && op <= RECT_LAST;
    // The two opcode ranges are disjoint, so at most one box function runs. If neither does, the
    // reason stays R_OPCODE.
    if (!(quad && quad_box(op, w, &b, &why)) && !(rect && rect_box(op, w, &b, &why))) {
        ++ws_ui_reject[why];
        return;
    }
    int vp = ws_disp_x(), width = ws_disp_w(), height = ws_desc_height();
    // Something that covers the whole view is a backdrop or a fade and must not be squeezed into a
    // panel. So is something both wider than half the view and taller than a quarter: on 320 by
    // 240, a 200 by 70 box is dropped and a 200 by 50 box is kept.
    bool full = b.x <= vp && b.x + b.w >= vp + width && b.y <= 0 && b.y + b.h >= height;
    if (full || (b.w > width / 2 && b.h > height / 4)) {
        ++ws_ui_reject[R_TOO_BIG];
        return;
    }
    int index = ws_ui_prepass_count++;
    // The x is stored relative to the viewport's left edge, which is what the grouping expects;
    // group_items adds the edge back to the anchor.
    ws_ui_prepass[index] = WsUiItem{item_key(op, w, b), b.x - vp, b.w, b.y, b.h, 0, index, source & WS_PACKET_MASK,
                                    rank, b.y, b.h, static_cast<uint8_t>(op)};
}

void walk_node(uint32_t node, uint32_t words, uint16_t rank)
{
    uint32_t pos = 0;
    while (pos < words) {
        // The extra word skips the node's header.
        uint32_t address = node + 4 * (1 + pos);
        uint32_t first = read_list_word(address);
        uint32_t op = gp0_opcode(first);
        int len = gp0_command_word_count(static_cast<uint8_t>(op));
        // Gives up on the rest of the node when a command has no known length or would run past
        // the node, and at image uploads, whose pixel data must not be read as commands. Items
        // already taken from the node stay.
        if (len <= 0 || pos + static_cast<uint32_t>(len) > words || (op >= CPU_TO_VRAM_FIRST && op <= CPU_TO_VRAM_LAST))
            return;
        // The remaining words start as zero, so item_key can read word 2 even of a two-word
        // command such as an untextured 8 by 8 rectangle.
        uint32_t w[MAX_COMMAND_WORDS] = {first};
        for (int i = 1; i < std::min(len, MAX_COMMAND_WORDS); ++i)
            w[i] = read_list_word(address + 4 * i);
        consider_command(op, w, address, rank);
        // Advances by the full length, also when only the first twelve words were fetched.
        pos += static_cast<uint32_t>(len);
    }
}

// Walks the list; false when it never reached its end.
bool walk_list(uint32_t start)
{
    // Ranks count the empty nodes, as gpu_set_gp0_linked_list_node does for the live transfer.
    // Primitives ahead of the first empty node have no rank and are skipped.
    int rank = -1;
    uint32_t node = start;
    for (uint32_t link = 0; link < MAX_LINKS; ++link) {
        uint32_t header = read_list_word(node);
        uint32_t words = header >> NODE_COUNT_SHIFT;
        if (words == 0)
            ++rank;
        else if (rank >= 0)
            walk_node(node, words, static_cast<uint16_t>(rank));
        // The link is examined after the node's contents, so the last node is still read.
        uint32_t next = header & NODE_NEXT_MASK;
        if (next == NODE_END)
            return true;
        node = next;
    }
    // A list that loops back on itself ends here, after MAX_LINKS nodes.
    return false;
}

void keep_top_rank()
{
    uint16_t top = 0;
    for (int i = 0; i < ws_ui_prepass_count; ++i)
        top = std::max(top, ws_ui_prepass[i].rank);
    ws_ui_prepass_rank = top;
    int kept = 0;
    for (int i = 0; i < ws_ui_prepass_count; ++i) {
        const WsUiItem& it = ws_ui_prepass[i];
        if (it.rank == top) {
            // Compacts in place: kept never exceeds i, so no unread item is overwritten, and the
            // list order that joins relies on is preserved.
            ws_ui_prepass[kept++] = it;
            continue;
        }
        ++ws_ui_reject[R_RANK];
        if (ws_ui_rankdrop_count < RANK_DROP_MAX)
            ws_ui_rankdrop[ws_ui_rankdrop_count++] = RankDrop{it.x, it.y, it.width, it.height, it.rank, it.op};
    }
    ws_ui_prepass_count = kept;
}

void group_items()
{
    int n = ws_ui_prepass_count;
    for (int i = 0; i < n; ++i) {
        const WsUiItem& it = ws_ui_prepass[i];
        s_group_records[i] = WsUiGroupRecord{it.key, it.x, it.width, it.y, it.height, 0, i};
    }
    ws_ui_group_assign(s_group_records, n, ws_disp_w(), ws_auto_ui_dense);
    int origin = ws_disp_x();
    for (int i = 0; i < n; ++i)
        ws_ui_prepass[i].anchor = s_group_records[i].anchor + origin;
}

// Appends formatted text while it fits; the text is cut off at the end of the buffer.
} // namespace

// ---- ordering-table rank of the live transfer ----

void gpu_ws_begin_linked_list() { gp0_ot_rank = WS_RANK_NONE; }
void gpu_ws_end_linked_list() { gp0_ot_rank = WS_RANK_NONE; }

// Called for each node of the live transfer, so a primitive's rank can be compared with the one
// the prepass found.
void gpu_set_gp0_linked_list_node(uint32_t, uint32_t count)
{
    if (count == 0)
        gp0_ot_rank = static_cast<uint16_t>(gp0_ot_rank + 1);  // none (0xFFFF) wraps to rank 0
}

// The narrowing turns a saved -1 into 0xFFFF, which is the "none" value.
void gpu_ws_restore_linked_list_rank(int32_t rank) { gp0_ot_rank = static_cast<uint16_t>(rank); }

// ---- prepass ----

void ws_ui_prepass_clear()
{
    // Old entries stay in the array; the count alone says which are valid.
    ws_ui_prepass_count = 0;
    ws_auto_ui_dense = 0;
    std::fill(ws_ui_reject, ws_ui_reject + REJECTS, 0u);
    ws_ui_rankdrop_count = 0;
    ws_ui_prepass_rank = WS_RANK_NONE;
}

void gpu_ws_prepass_linked_list(uint32_t start)
{
    // Cleared before the early returns, so panels of an earlier list never outlive it when
    // squashing is off or the view is not widened.
    ws_ui_prepass_clear();
    if (!ws_auto_ui_squash || ws_xnum == ws_xden || gpu_ws_present_native_43())
        return;
    if (!walk_list(start)) {
        // Half a list could yield wrong panels, so its items are dropped. The rejection counters
        // stay for the report.
        ws_ui_prepass_count = 0;
        return;
    }
    if (ws_ui_prepass_count == 0)
        return;
    keep_top_rank();
    // Must be set between keep_top_rank, which fixes the count, and group_items, which reads the
    // flag.
    ws_auto_ui_dense = (ws_ui_prepass_count >= DENSE_MIN_ITEMS && !ws_gte_game_mode_cfg) ? 1 : 0;
    group_items();
}

// Sorts n records into panels by union-find and gives each record its panel's anchor, in the range
// 0 to width. Records must be in drawing order, since neighbours join more easily.
void ws_ui_group_assign(WsUiGroupRecord* records, int n, int width, int dense)
{
    if (!records || n <= 0 || width <= 0)
        return;
    // A dense screen is treated as one full layout: everything is anchored to the middle, so
    // relative positions are kept and no pairs are compared.
    if (dense) {
        for (int i = 0; i < n; ++i) {
            records[i].anchor = width / 2;
            records[i].group = i;
        }
        return;
    }
    int* parent = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(n)));
    // Without memory for the parents, each record is anchored by its own bounds instead of its
    // panel's.
    if (!parent) {
        for (int i = 0; i < n; ++i) {
            records[i].anchor = anchor_of(records[i].x, records[i].x + records[i].width, width);
            records[i].group = i;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
        parent[i] = i;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            // Joining is transitive: if A joins B and B joins C, all three form one panel, even
            // when A and C are far apart.
            if (!joins(records[a], records[b], b == a + 1))
                continue;
            int ra = find_root(parent, a), rb = find_root(parent, b);
            if (ra != rb)
                parent[rb] = ra;
        }
    for (int i = 0; i < n; ++i) {
        int root = find_root(parent, i);
        int left = records[i].x, right = records[i].x + records[i].width;
        // The anchor comes from the bounds of the whole panel, so its members get the same one and
        // move together.
        for (int j = 0; j < n; ++j)
            if (find_root(parent, j) == root) {
                left = std::min(left, records[j].x);
                right = std::max(right, records[j].x + records[j].width);
            }
        records[i].anchor = anchor_of(left, right, width);
        records[i].group = root;
    }
    std::free(parent);
}

int ws_ui_anchor_for_bounds(int x, int w, int width) { return anchor_of(x, x + w, width); }

int psx_ws_ui_groups_json(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    JsonBuffer text(buffer, static_cast<size_t>(size));
    JsonBufferWriter w(text);
    auto left = [&] { return size - static_cast<int>(text.kept()); };
    int half = 0, vp = 0;
    // Uses the local viewport's width when there is one, otherwise the width from the display
    // description.
    int disp_w = ws_local_viewport_layout(&vp, &half, nullptr, nullptr) ? half : ws_desc_width();
    w.num("active", (ws_xnum != ws_xden && !gpu_ws_present_native_43()) ? 1 : 0).num("squash", ws_auto_ui_squash)
        .num("dense", ws_auto_ui_dense).num("rank", ws_ui_prepass_rank == WS_RANK_NONE ? -1 : ws_ui_prepass_rank)
        .num("disp_x", ws_disp_x()).num("disp_w", disp_w).num("join_gap", JOIN_GAP).key("rejected").begin_object();
    for (int r = 0; r < REJECTS; ++r)
        w.num(REJECT_NAMES[r], ws_ui_reject[r]);
    w.end_object().num("n", ws_ui_prepass_count).key("rank_dropped").begin_array();
    // Stops while there is still room for one more object and the closing brackets, so the list
    // may be shorter than the stored drops.
    for (int i = 0; i < ws_ui_rankdrop_count && left() > JSON_RANKDROP_RESERVE; ++i) {
        const RankDrop& d = ws_ui_rankdrop[i];
        w.begin_object().hex("op", d.op, 2, JSON_HEX_BARE).num("rank", d.rank).num("x", d.x).num("w", d.width)
            .num("y", d.y).num("h", d.height).end_object();
    }
    w.end_array().key("items").begin_array();
    // The larger reserve serves the same end for items; "n" above still gives the full count.
    for (int i = 0; i < ws_ui_prepass_count && left() > JSON_ITEM_RESERVE; ++i) {
        const WsUiItem& it = ws_ui_prepass[i];
        int mid = it.y_copy + it.height_copy / 2;
        // The same band number as in item_key, without the shift: masking 5 bits here equals
        // masking 8 bits after shifting by 3.
        int band = mid < 0 ? 0 : (mid / BAND_HEIGHT) & static_cast<int>(JSON_BAND_MASK);
        w.begin_object().num("i", i).hex("op", it.op, 2, JSON_HEX_BARE).hex("key", it.key, 8, JSON_HEX_BARE)
            .num("root", it.group).num("x", it.x).num("w", it.width).num("y", it.y_copy).num("h", it.height_copy)
            .num("band", band).num("family", it.op < RECT_FIRST ? 1 : 2).num("anchor", it.anchor)
            .hex("src", it.source, 8, JSON_HEX_BARE).end_object();
    }
    w.end_array();
    return static_cast<int>(text.kept());
}
