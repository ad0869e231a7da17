// Widescreen engine: guest cull sites, their predicates and the widened results the interpreter
// and native overlays write back in place of the guest's own.
#include "gpu/gpu.h"
#include "gpu/widescreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Longer site lists are cut to this size, not refused.
constexpr int SITE_MAX = 64;
constexpr int IMM_MAX = 8;
constexpr int HALF_SCREEN = 160;
constexpr int PLAYER_SCREEN = 320;
constexpr int32_t NO_XCLIP = 0x7FFFFFFF;
// A quarter turn is 1024 in these units, where the tangent has no finite value, so the limit stays
// one step below.
constexpr int ANGLE_MAX = 1023;  // largest half field of view, Q12
constexpr double Q12_TURN = 4096.0;

// MIPS instruction fields.
constexpr uint32_t OP_SHIFT = 26;
constexpr uint32_t OP_SPECIAL = 0, OP_SLTI = 10, OP_SLTIU = 11;
constexpr uint32_t FUNCT_MASK = 0x3F, FUNCT_ADDU = 0x21, FUNCT_SUBU = 0x23;
// The mask keeps the opcode and the rt field, which together identify BLTZ, and ignores the tested
// register and the branch offset.
constexpr uint32_t BLTZ_MASK = 0xFC1F0000, BLTZ_WORD = 0x04000000;
constexpr int BLTZ_SUBU_WINDOW = 4;
constexpr int SUBU_COMPARE_WINDOW = 2;

uint32_t op_of(uint32_t w) { return w >> OP_SHIFT; }
uint32_t rs_of(uint32_t w) { return (w >> 21) & 31; }
uint32_t rt_of(uint32_t w) { return (w >> 16) & 31; }
uint32_t rd_of(uint32_t w) { return (w >> 11) & 31; }
int16_t imm_of(uint32_t w) { return static_cast<int16_t>(w & 0xFFFF); }

// Addresses are masked both when stored and when looked up, so two that differ only in the
// masked-off bits name the same site.
struct WsSiteList {
    int count;
    uint32_t addr[SITE_MAX];

    void set(const uint32_t* list, int n)
    {
        count = list ? std::clamp(n, 0, SITE_MAX) : 0;
        for (int i = 0; i < count; ++i)
            addr[i] = list[i] & WS_ADDR_MASK;
    }
    int has(uint32_t a) const
    {
        a &= WS_ADDR_MASK;
        return std::find(addr, addr + count, a) != addr + count ? 1 : 0;
    }
};

struct MatchedSite {
    uint32_t addr;
    uint32_t word;
    int keep;
};

// Sites that must match on address and instruction word together, so that different code loaded at
// the same address is left alone.
struct MatchedList {
    int count;
    MatchedSite site[SITE_MAX];

    void set(const uint32_t* addrs, const uint32_t* words, const int* keeps, int n)
    {
        count = (addrs && words) ? std::clamp(n, 0, SITE_MAX) : 0;
        // Without a keep list every entry gets 0.
        for (int i = 0; i < count; ++i)
            site[i] = MatchedSite{addrs[i] & WS_ADDR_MASK, words[i], keeps && keeps[i] ? 1 : 0};
    }
    const MatchedSite* find(uint32_t a, uint32_t word) const
    {
        a &= WS_ADDR_MASK;
        for (int i = 0; i < count; ++i)
            if (site[i].addr == a && site[i].word == word)
                return &site[i];
        return nullptr;
    }
};

WsSiteList ws_explicit_bias_sites, ws_explicit_slti_sites, ws_explicit_range_sites;
WsSiteList ws_explicit_slti_lower_sites, ws_explicit_negsub_sites, ws_explicit_vxrange_sites;
WsSiteList ws_explicit_depth_sites, ws_explicit_plane_nx_sites, ws_explicit_xclip_load_sites;
MatchedList ws_cull_keep_sites, ws_angle_sites, ws_signed_bound_sites;

uint64_t ws_angle_calls = 0, ws_angle_43_identity = 0;
uint32_t ws_angle_max_vanilla = 0, ws_angle_max_widened = 0;

struct ImmList {
    int count;
    uint32_t value[IMM_MAX];

    void replace(const uint32_t* list, int n)
    {
        // Null or empty input keeps the current values, unlike the site lists, which such input
        // clears.
        if (!list || n <= 0)
            return;
        count = std::min(n, IMM_MAX);
        std::copy(list, list + count, value);
    }
    bool has(uint32_t v) const { return std::find(value, value + count, v) != value + count; }
};

ImmList ws_cull_w_imms{2, {320, 321}};
ImmList ws_cull_h_imms{2, {224, 241}};

// v * mul / div rounded half away from zero, in 64 bits.
int32_t scale_rounded(int32_t v, int64_t mul, int64_t div)
{
    // The 64-bit product avoids overflow. For v = 100, mul = 48 and div = 36 it computes (4800 +
    // 18) / 36 = 133, and -100 gives -133. div must be positive.
    int64_t p = int64_t{v} * mul;
    int64_t half = div / 2;
    return static_cast<int32_t>((p >= 0 ? p + half : p - half) / div);
}

bool is_width_compare(uint32_t w)
{
    uint32_t op = op_of(w);
    return (op == OP_SLTI || op == OP_SLTIU) && ws_cull_w_imms.has(w & 0xFFFF);
}

bool is_special(uint32_t w, uint32_t funct) { return op_of(w) == OP_SPECIAL && (w & FUNCT_MASK) == funct; }

// A SUBU of the ADDU's two sources followed within two words by a width compare.
bool subu_then_compare(const uint32_t* words, int end, int from, uint32_t addu)
{
    // A SUBU with no compare after it does not end the search; later words in the window are still
    // tried.
    for (int j = from; j < std::min(end, from + BLTZ_SUBU_WINDOW); ++j) {
        uint32_t w = words[j];
        if (!is_special(w, FUNCT_SUBU) || rs_of(w) != rs_of(addu) || rt_of(w) != rt_of(addu))
            continue;
        for (int k = j + 1; k < std::min(end, j + 1 + SUBU_COMPARE_WINDOW); ++k)
            if (is_width_compare(words[k]))
                return true;
    }
    return false;
}

} // namespace

// ---- setters ----

void ws_interp_hooks_set(unsigned source, bool on)
{
    // One bit per source, so clearing the cull sites cannot switch off hooks that the backdrop
    // sites still need.
    static unsigned s_sources = 0;
    s_sources = on ? (s_sources | source) : (s_sources & ~source);
    g_ws_interp_hooks_live = s_sources != 0 ? 1 : 0;
}

namespace {

void ws_interp_hooks_refresh()
{
    // The state is worked out from all the lists together, so emptying one does not disable the
    // rest. A new list has to be added here, or its sites alone would not turn the hooks on.
    const WsSiteList* lists[] = {&ws_explicit_bias_sites,       &ws_explicit_slti_sites,    &ws_explicit_range_sites,
                                 &ws_explicit_slti_lower_sites, &ws_explicit_negsub_sites,  &ws_explicit_vxrange_sites,
                                 &ws_explicit_depth_sites,      &ws_explicit_plane_nx_sites, &ws_explicit_xclip_load_sites};
    bool live = ws_cull_keep_sites.count > 0 || ws_angle_sites.count > 0 || ws_signed_bound_sites.count > 0;
    for (const WsSiteList* l : lists)
        live = live || l->count > 0;
    ws_interp_hooks_set(WS_HOOKS_CULL_SITES, live);
}

} // namespace

void gpu_ws_set_explicit_cull_sites(const uint32_t* bias, int bias_count, const uint32_t* slti, int slti_count,
                                    const uint32_t* range, int range_count)
{
    ws_explicit_bias_sites.set(bias, bias_count);
    ws_explicit_slti_sites.set(slti, slti_count);
    ws_explicit_range_sites.set(range, range_count);
    ws_interp_hooks_refresh();
}

namespace {

void set_site_list(WsSiteList& list, const uint32_t* a, int n)
{
    list.set(a, n);
    ws_interp_hooks_refresh();
}

} // namespace

void gpu_ws_set_slti_lower_cull_sites(const uint32_t* a, int n) { set_site_list(ws_explicit_slti_lower_sites, a, n); }
void gpu_ws_set_negsub_cull_sites(const uint32_t* a, int n) { set_site_list(ws_explicit_negsub_sites, a, n); }
void gpu_ws_set_vxrange_cull_sites(const uint32_t* a, int n) { set_site_list(ws_explicit_vxrange_sites, a, n); }
void gpu_ws_set_depth_cull_sites(const uint32_t* a, int n) { set_site_list(ws_explicit_depth_sites, a, n); }
void gpu_ws_set_plane_nx_sites(const uint32_t* a, int n) { set_site_list(ws_explicit_plane_nx_sites, a, n); }
void gpu_ws_set_xclip_load_sites(const uint32_t* a, int n) { set_site_list(ws_explicit_xclip_load_sites, a, n); }

void gpu_ws_set_cull_keep_sites(const uint32_t* addresses, const uint32_t* words, const int* results, int count)
{
    ws_cull_keep_sites.set(addresses, words, results, count);
    ws_interp_hooks_refresh();
}

void gpu_ws_set_angle_sites(const uint32_t* addresses, const uint32_t* words, int count)
{
    ws_angle_sites.set(addresses, words, nullptr, count);
    ws_interp_hooks_refresh();
    // The statistics describe the current set of sites, so they restart with it.
    ws_angle_calls = ws_angle_43_identity = 0;
    ws_angle_max_vanilla = ws_angle_max_widened = 0;
}

void gpu_ws_set_signed_x_bound_sites(const uint32_t* addresses, const uint32_t* words, int count)
{
    ws_signed_bound_sites.set(addresses, words, nullptr, count);
    ws_interp_hooks_refresh();
}

void gpu_ws_set_cull_imms(const uint32_t* widths, int width_count, const uint32_t* heights, int height_count)
{
    ws_cull_w_imms.replace(widths, width_count);
    ws_cull_h_imms.replace(heights, height_count);
}

// ---- predicates ----

int psx_ws_is_cull_bias_site(uint32_t a) { return ws_explicit_bias_sites.has(a); }
int psx_ws_is_cull_slti_site(uint32_t a) { return ws_explicit_slti_sites.has(a); }
int psx_ws_is_cull_range_site(uint32_t a) { return ws_explicit_range_sites.has(a); }
int psx_ws_is_cull_slti_lower_site(uint32_t a) { return ws_explicit_slti_lower_sites.has(a); }
int psx_ws_is_cull_negsub_site(uint32_t a) { return ws_explicit_negsub_sites.has(a); }
int psx_ws_is_cull_vxrange_site(uint32_t a) { return ws_explicit_vxrange_sites.has(a); }
int psx_ws_is_cull_depth_site(uint32_t a) { return ws_explicit_depth_sites.has(a); }
int psx_ws_is_cull_plane_nx_site(uint32_t a) { return ws_explicit_plane_nx_sites.has(a); }
int psx_ws_is_cull_xclip_load_site(uint32_t a) { return ws_explicit_xclip_load_sites.has(a); }

int psx_ws_is_signed_x_bound_site(uint32_t address, uint32_t word)
{
    return ws_signed_bound_sites.find(address, word) ? 1 : 0;
}

int psx_ws_is_cull_w_imm(uint32_t value) { return ws_cull_w_imms.has(value) ? 1 : 0; }

// ---- margins ----

int psx_ws_x_margin()
{
    // An override of zero or more wins in every mode and is used without the guard pixels; a
    // negative value means none is set.
    if (ws_margin_override >= 0)
        return ws_margin_override;
    if (ws_mode == WS_MODE_NATIVE_WIDE && ws_wider_than_43())
        return ws_side_margin() + ws_cull_guard_pixels;
    if (ws_xnum == ws_xden || gpu_ws_present_native_43())
        return 0;
    // In the squeezed mode the margin is the extra half-width at guest scale, rounded to nearest.
    // A ratio of 3 to 4 gives (160 + 1) / 3 = 53 before the guard is added.
    return ((ws_xden - ws_xnum) * HALF_SCREEN + ws_xnum / 2) / ws_xnum + ws_cull_guard_pixels;
}

uint32_t psx_ws_activation_margin()
{
    int m = psx_ws_x_margin();
    // The activation guard is added only on top of a real margin, so an unwidened picture keeps 0.
    return m > 0 ? static_cast<uint32_t>(m + ws_activation_guard_pixels) : 0;
}

// ---- results ----

int psx_ws_cull_slti(int32_t rs, int32_t imm) { return rs < imm + psx_ws_x_margin() ? 1 : 0; }

// Lower bounds move left, so the margin is subtracted where psx_ws_cull_slti adds it. The bound is
// the signed immediate of the instruction word.
int psx_ws_cull_slti_lower(int32_t rs, uint32_t word) { return rs < imm_of(word) - psx_ws_x_margin() ? 1 : 0; }

// With a margin of 53, -53 still passes and -54 is the first value reported as off screen.
int psx_ws_cull_bltz(int32_t value) { return value < -psx_ws_x_margin() ? 1 : 0; }

int psx_ws_cull_sltiu(int32_t rs, int32_t imm)
{
    // One unsigned compare tests both sides: shifting by m moves the left limit to zero, and 2 * m
    // widens the span. With imm = 320 and m = 53 the limit is 426, so -53 to 372 are inside, while
    // -54 wraps to a huge number and fails.
    int m = psx_ws_x_margin();
    return static_cast<uint32_t>(static_cast<int16_t>(rs & 0xFFFF) + m) < static_cast<uint32_t>(imm + 2 * m) ? 1 : 0;
}

int psx_ws_cull_vxrange(int32_t rs, int32_t imm)
{
    int m = psx_ws_x_margin();
    // The sum is cut to 16 bits after the margin is added, so a value left of the widened range
    // wraps to the top: -54 + 53 becomes 65535 and fails.
    uint32_t lhs = static_cast<uint16_t>(rs + m);
    return lhs < static_cast<uint32_t>(static_cast<int16_t>(imm) + 2 * m) ? 1 : 0;
}

// With a margin the bound becomes the largest signed 32-bit value, which no x can exceed.
int psx_ws_xclip_bound(int32_t word) { return psx_ws_x_margin() > 0 ? NO_XCLIP : word; }

int psx_ws_cull_keep_result(int plain, int keep) { return psx_ws_x_margin() > 0 ? (keep != 0) : plain; }

int psx_ws_player_x_bound(int32_t value)
{
    int m = psx_ws_x_margin();
    if (m <= 0)
        return value;
    // Stretches a bound meant for 320 pixels to the widened span: with m = 53, 160 becomes 426 *
    // 160 / 320 = 213. The product is taken in 64 bits before the division.
    return static_cast<int32_t>(int64_t{PLAYER_SCREEN + 2 * m} * value / PLAYER_SCREEN);
}

int psx_ws_depth_bound(int32_t value)
{
    if (psx_ws_x_margin() <= 0 || 4 * ws_cfg_den <= 0)
        return value;
    // Scales by the configured aspect relative to 4:3. For 16:9 the factor is 48 / 36, so 300
    // becomes 400.
    return scale_rounded(value, 3 * int64_t{ws_cfg_num}, 4 * int64_t{ws_cfg_den});
}

int psx_ws_plane_nx(int32_t value)
{
    if (psx_ws_x_margin() <= 0 || 3 * ws_cfg_num <= 0)
        return value;
    // The inverse of the factor in psx_ws_depth_bound: for 16:9, 400 becomes 300.
    return scale_rounded(value, 4 * int64_t{ws_cfg_den}, 3 * int64_t{ws_cfg_num});
}

int psx_ws_widen_angle_q12(int32_t angle, int margin)
{
    if (margin <= 0 || angle == 0)
        return angle;
    // The unsigned comparison also catches negative angles, which return the maximum as well.
    if (static_cast<uint32_t>(angle) > ANGLE_MAX)
        return ANGLE_MAX;
    double turn = 2.0 * std::numbers::pi;
    // Screen width grows with the tangent of the half angle, so the tangent is scaled and not the
    // angle. With a margin of 53 the factor is 213 / 160, and 512, an eighth of a turn, becomes
    // 604.
    double widened = std::atan((margin + HALF_SCREEN) / double{HALF_SCREEN} * std::tan(angle * turn / Q12_TURN));
    long r = std::lround(widened * Q12_TURN / turn);
    // The lower limit of 1 keeps a non-zero angle from rounding to zero.
    return static_cast<int>(std::clamp(r, 1L, static_cast<long>(ANGLE_MAX)));
}

int psx_ws_angle_widen(int32_t angle)
{
    ++ws_angle_calls;
    int m = psx_ws_x_margin();
    if (m <= 0) {
        // Calls without a margin are counted apart and do not touch the maxima.
        ++ws_angle_43_identity;
        return angle;
    }
    int r = psx_ws_widen_angle_q12(angle, m);
    ws_angle_max_vanilla = std::max(ws_angle_max_vanilla, static_cast<uint32_t>(angle));
    ws_angle_max_widened = std::max(ws_angle_max_widened, static_cast<uint32_t>(r));
    return r;
}

// ---- site lookups that compute ----

int psx_ws_cull_keep_site(uint32_t address, uint32_t word, int plain, int* out)
{
    // The return value tells whether the site is known, and the result goes through out. Without a
    // margin that is the guest's own result, otherwise the stored one; on a miss out is left
    // untouched.
    const MatchedSite* s = ws_cull_keep_sites.find(address, word);
    if (!s)
        return 0;
    if (out)
        *out = psx_ws_x_margin() <= 0 ? plain : s->keep;
    return 1;
}

int psx_ws_angle_site(uint32_t address, uint32_t word, uint32_t* out)
{
    if (!ws_angle_sites.find(address, word))
        return 0;
    // The original angle is the immediate of the matched instruction, so the caller passes no
    // angle of its own.
    if (out)
        *out = static_cast<uint32_t>(psx_ws_angle_widen(imm_of(word)));
    return 1;
}

void ws_angle_stats(uint64_t* calls, uint64_t* identity, uint32_t* max_vanilla, uint32_t* max_widened)
{
    *calls = ws_angle_calls;
    *identity = ws_angle_43_identity;
    *max_vanilla = ws_angle_max_vanilla;
    *max_widened = ws_angle_max_widened;
}

// ---- automatic detection ----

int psx_ws_func_has_screen_cull(const uint32_t* words, int count)
{
    // Both a width and a height compare must occur, in either order, because a single match could
    // be an unrelated constant. A value present in both lists counts as a width.
    if (!words || count <= 0)
        return 0;
    bool width = false, height = false;
    for (int i = 0; i < count; ++i) {
        uint32_t op = op_of(words[i]);
        if (op != OP_SLTI && op != OP_SLTIU)
            continue;
        uint32_t imm = words[i] & 0xFFFF;
        if (ws_cull_w_imms.has(imm))
            width = true;
        else if (ws_cull_h_imms.has(imm))
            height = true;
        if (width && height)
            return 1;
    }
    return 0;
}

int psx_ws_cull_bltz_at(const uint32_t* words, int end, int index)
{
    if (!words || index < 0 || index >= end || (words[index] & BLTZ_MASK) != BLTZ_WORD)
        return 0;
    // The simple form: the width compare sits right after the branch, in its delay slot, so both
    // limits are tested together.
    if (index + 1 < end && is_width_compare(words[index + 1]))
        return 1;
    if (index == 0)
        return 0;
    uint32_t addu = words[index - 1];
    // The other form tests position plus extent against zero, then position minus extent against
    // the width. The ADDU just before the branch must therefore produce the register being tested.
    if (!is_special(addu, FUNCT_ADDU) || rd_of(addu) != rs_of(words[index]))
        return 0;
    // The ADDU is passed along because the SUBU has to use the same two source registers in the
    // same order.
    return subu_then_compare(words, end, index + 1, addu) ? 1 : 0;
}
