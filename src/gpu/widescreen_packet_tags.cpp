// Widescreen engine: packet tags set by the game's sprite routines, and the primitive census ring.
#include "core/core.h"
#include "core/cpu_state.h"
#include "gpu/env_switches.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---- tags ----

constexpr int TAG_SLOTS = 4096;
// Masking replaces a modulo here, which holds only while TAG_SLOTS is a power of two.
constexpr uint32_t TAG_SLOT_MASK = TAG_SLOTS - 1;
constexpr int TAG_PROBES = 8;
constexpr uint32_t TAG_FRESH_FRAMES = 2;
constexpr uint32_t PACKET_HEADER_BYTES = 4;

// A slot is never emptied in play; an entry simply ages out through its frame and is then
// overwritten.
struct WsTag {
    uint32_t address;  // masked packet address; 0 empty
    uint32_t frame;
    int32_t anchor;
};

WsTag ws_tags[TAG_SLOTS];

// The two low bits are dropped so that neighbouring words land in neighbouring slots: address
// 0x1004 gives 0x401, slot 1025.
uint32_t home_slot(uint32_t address) { return (address >> 2) & TAG_SLOT_MASK; }
// A tag set in frame 10 still counts in frame 12 and is stale in frame 13. The subtraction is
// unsigned, so it stays right when the frame counter wraps.
bool fresh(const WsTag& t) { return ws_frame() - t.frame <= TAG_FRESH_FRAMES; }

// The first fresh entry for address among its eight slots.
const WsTag* find_fresh(uint32_t address)
{
    uint32_t home = home_slot(address);
    for (int k = 0; k < TAG_PROBES; ++k) {
        const WsTag& t = ws_tags[(home + k) & TAG_SLOT_MASK];
        if (t.address == address && fresh(t))
            return &t;
    }
    return nullptr;
}

// Picks the slot to write. The address's own entry or an empty slot comes first, which keeps one
// entry per address. After that comes a stale entry, searched from the farthest probe inwards, and
// as a last resort the home slot, even if its tag is still fresh. The range matches find_fresh, so
// whatever is written here can be found again.
WsTag& slot_for(uint32_t address)
{
    uint32_t home = home_slot(address);
    for (int k = 0; k < TAG_PROBES; ++k) {
        WsTag& t = ws_tags[(home + k) & TAG_SLOT_MASK];
        if (t.address == address || t.address == 0)
            return t;
    }
    for (int k = TAG_PROBES - 1; k >= 1; --k) {
        WsTag& t = ws_tags[(home + k) & TAG_SLOT_MASK];
        if (!fresh(t))
            return t;
    }
    return ws_tags[home];
}

// ---- census ----

constexpr uint32_t CENSUS_RECORDS = 1u << 21;
constexpr uint32_t CENSUS_INDEX_MASK = CENSUS_RECORDS - 1;
constexpr uint32_t SCRATCH_CAM_X = 0x1F800176;
constexpr uint32_t SCRATCH_CAM_Y = 0x1F800186;
constexpr uint32_t POLY_FIRST = 0x20, POLY_LAST = 0x3F;
constexpr uint32_t POLY_QUAD = 0x08, POLY_SHADED = 0x10, POLY_TEXTURED = 0x04;

struct CensusRecord {
    uint32_t frame;
    uint32_t source;
    int16_t cam_x, cam_y;
    int16_t x, y;
    int16_t x_min, x_max;
    int16_t base_x;
    uint8_t opcode;
    uint8_t tagged;
};
// At 24 bytes a record, the ring of 2^21 records takes 48 MiB, so a field added here is costly.
static_assert(sizeof(CensusRecord) == 24);

int ws_census_on = 1;
CensusRecord* ws_census = nullptr;
uint64_t ws_census_seq = 0;
bool s_census_fail_alloc = false;  // tests: make the first allocation fail

// Allocates the ring on first use. A failure switches the census off, so the attempt is not
// repeated for each primitive; gpu_ws_census_set(1) lets the next record try again.
bool census_ring()
{
    if (ws_census)
        return true;
    if (!s_census_fail_alloc)
        ws_census = static_cast<CensusRecord*>(std::calloc(CENSUS_RECORDS, sizeof(CensusRecord)));
    if (!ws_census)
        ws_census_on = 0;
    return ws_census != nullptr;
}

void vertex_span(uint32_t op, int* x_min, int* x_max)
{
    *x_min = *x_max = vertex_x(g_gpu.gp0_cmd_buf[1]);
    // Other commands keep the first vertex as both ends of the span, so their width is not
    // reflected.
    if (op < POLY_FIRST || op > POLY_LAST)
        return;
    // A vertex takes one word for its position, plus one for a colour and one for texture
    // coordinates. For opcode 0x3C the stride is 3, and the four positions are words 1, 4, 7 and
    // 10.
    int stride = 1 + ((op & POLY_SHADED) ? 1 : 0) + ((op & POLY_TEXTURED) ? 1 : 0);
    int count = (op & POLY_QUAD) ? 4 : 3;
    for (int k = 1; k < count; ++k) {
        int x = vertex_x(g_gpu.gp0_cmd_buf[1 + k * stride]);
        *x_min = std::min(*x_min, x);
        *x_max = std::max(*x_max, x);
    }
}

} // namespace

// ---- tags ----

void psx_ws_sprite_tag(CPUState* ctx)
{
    if (!ctx || ws_mode == WS_MODE_OFF || ws_anchor_addr == 0)
        return;
    uint32_t address = ctx->gpr[psx::A0] & WS_PACKET_MASK;
    // Zero marks an empty slot, so a packet at masked address zero cannot be tagged.
    if (address == 0)
        return;
    uint32_t word = ctx->read_word ? ctx->read_word(ws_anchor_addr) : psx_read_word(ws_anchor_addr);
    // Only the low half-word is the anchor, and it is signed: 0xFFF0 becomes -16.
    int32_t anchor = static_cast<int16_t>(word & 0xFFFF);
    WsTag& slot = slot_for(address);
    slot = WsTag{address, ws_frame(), anchor};
    ws_last_tag_stamp = ws_frame();
}

bool ws_fresh_tag(int32_t* anchor)
{
    uint32_t source = 0;
    if (!ws_source(&source))
        return false;
    // The tag may be stored under the packet's header address, four bytes before the command word,
    // or under the source address itself. The header is tried first. Both are masked as in
    // psx_ws_sprite_tag, or they would not compare equal.
    const WsTag* t = find_fresh((source - PACKET_HEADER_BYTES) & WS_PACKET_MASK);
    if (!t)
        t = find_fresh(source & WS_PACKET_MASK);
    // The caller's anchor is left untouched when no fresh tag exists.
    if (t && anchor)
        *anchor = t->anchor;
    return t != nullptr;
}

int psx_ws_prim_is_tagged()
{
    if (ws_mode == WS_MODE_OFF)
        return 0;
    return ws_fresh_tag(nullptr) ? 1 : 0;
}

// ---- census ----

void ws_census_record()
{
    // The switch is tested first, so a census that is off never allocates the ring.
    if (!ws_census_on || !census_ring())
        return;
    uint32_t op = gp0_opcode(g_gpu.gp0_cmd_buf[0]);
    int x_min = 0, x_max = 0;
    vertex_span(op, &x_min, &x_max);
    CensusRecord& r = ws_census[ws_census_seq & CENSUS_INDEX_MASK];
    r.frame = ws_frame();
    r.source = static_cast<uint32_t>(g_gpu.gp0_cmd_source_addr);
    r.cam_x = static_cast<int16_t>(psx_read_half(SCRATCH_CAM_X));
    r.cam_y = static_cast<int16_t>(psx_read_half(SCRATCH_CAM_Y));
    r.x = static_cast<int16_t>(vertex_x(g_gpu.gp0_cmd_buf[1]));
    r.y = static_cast<int16_t>(vertex_y(g_gpu.gp0_cmd_buf[1]));
    r.x_min = static_cast<int16_t>(x_min);
    r.x_max = static_cast<int16_t>(x_max);
    r.base_x = static_cast<int16_t>(g_gpu.draw_area_left);
    r.opcode = static_cast<uint8_t>(op);
    r.tagged = static_cast<uint8_t>(psx_ws_prim_is_tagged());
    // The sequence number counts all records since the last reset and is masked only for indexing,
    // so the dump can tell how many records survive.
    ++ws_census_seq;
}

int gpu_ws_census_set(int on)
{
    // Switching off keeps the ring and the sequence number, so what was recorded can still be
    // dumped.
    ws_census_on = on ? 1 : 0;
    return ws_census_on;
}

uint64_t gpu_ws_census_seq() { return ws_census_seq; }

int gpu_ws_census_dump(uint32_t first_frame, uint32_t last_frame, const char* path)
{
    // Without a ring there is nothing to write: the result is 0 and no file is touched, even if
    // the path is null.
    if (!ws_census)
        return 0;
    if (!path)
        return -1;
    int rows = 0;
    // Written whole through a temporary file, so a failed write leaves no partial CSV behind.
    bool ok = platform::atomic_replace(path, [&](std::FILE* f) {
        std::fputs("frame,src_addr,cam_x,cam_y,x,y,xmin,xmax,base_x,opcode,tagged\n", f);
        // Starts at the oldest surviving record. With a sequence number of 2097155, n is 2097152
        // and the loop begins at 3, because records 0 to 2 were overwritten.
        uint64_t n = std::min<uint64_t>(ws_census_seq, CENSUS_RECORDS);
        for (uint64_t i = ws_census_seq - n; i < ws_census_seq; ++i) {
            const CensusRecord& r = ws_census[i & CENSUS_INDEX_MASK];
            if (r.frame < first_frame || r.frame > last_frame)
                continue;
            std::fprintf(f, "%u,0x%08X,%d,%d,%d,%d,%d,%d,%d,0x%02X,%u\n", r.frame, r.source, r.cam_x, r.cam_y, r.x,
                         r.y, r.x_min, r.x_max, r.base_x, r.opcode, r.tagged);
            ++rows;
        }
        return std::ferror(f) == 0;
    });
    return ok ? rows : -1;
}

void gpu_ws_census_reset_for_tests(int fail_allocation)
{
    std::free(ws_census);
    ws_census = nullptr;
    // The sequence number must restart with the ring, or a dump would present zeroed slots of the
    // next ring as records.
    ws_census_seq = 0;
    ws_census_on = 1;
    s_census_fail_alloc = fail_allocation != 0;
}

void gpu_ws_tags_reset_for_tests() { std::memset(ws_tags, 0, sizeof ws_tags); }
