// Widescreen site hooks of the interpreter: the backdrop classifier over code built with the
// cross compiler, the cull classification's window bounds and caches, and the routing of
// configured sites to the widescreen engine's verdicts.
#include "guest_program.h"
#include "interpreter_fixture.h"

#include "gpu/gpu.h"

#include <functional>
#include <string>

namespace {

using namespace mips;

constexpr uint32_t WS_MODE_OFF = 0, WS_MODE_SQUEEZE = 1, WS_MODE_NATIVE_WIDE = 2;
// Set as an override, so the margin does not depend on the aspect ratio: a width bound of 320
// becomes 360.
constexpr uint32_t MARGIN = 40;
constexpr uint32_t WIDTH_IMM = 320, HEIGHT_IMM = 240;
constexpr uint32_t OP_REGIMM = 1, OP_ADDIU = 9, OP_SLTI = 10, OP_SLTIU = 11, OP_LUI = 15, OP_LW = 0x23,
                   OP_SH = 0x29;
constexpr uint32_t F_SUBU = 0x23, F_SLT = 0x2A, F_SLTU = 0x2B, F_ADDU = 0x21, F_OR = 0x25, F_MULT = 0x18;

// The widescreen engine and the hooks keep global state, so this fixture clears both before and
// after each test.
class WidescreenHooksTest : public InterpreterTest {
protected:
    // clear_engine drops the margin override, so the override must be set after it. The width and
    // height values registered here are the immediates that the automatic cull looks for in
    // compare instructions.
    void SetUp() override
    {
        InterpreterTest::SetUp();
        clear_engine();
        ws_hooks_reset_for_tests();
        const uint32_t widths[] = {WIDTH_IMM}, heights[] = {HEIGHT_IMM};
        gpu_ws_set_cull_imms(widths, 1, heights, 1);
        gpu_ws_set_margin_override(int(MARGIN));
    }
    void TearDown() override
    {
        clear_engine();
        ws_hooks_reset_for_tests();
        InterpreterTest::TearDown();
    }

    // Returns the engine to no margin, no automatic hooks, mode off and empty site lists. Tests
    // also call it between cases; they must then set the margin override again, because -1 removes
    // it. A new kind of site list needs its own line here, or its sites carry over into later
    // tests.
    static void clear_engine()
    {
        g_ws_bd_margin = 0;
        gpu_ws_set_margin_override(-1);
        gpu_ws_set_auto_hooks(0, 0);
        gpu_ws_configure(16, 9, 0, 0, WS_MODE_OFF);
        gpu_ws_set_explicit_cull_sites(nullptr, 0, nullptr, 0, nullptr, 0);
        gpu_ws_set_slti_lower_cull_sites(nullptr, 0);
        gpu_ws_set_negsub_cull_sites(nullptr, 0);
        gpu_ws_set_vxrange_cull_sites(nullptr, 0);
        gpu_ws_set_depth_cull_sites(nullptr, 0);
        gpu_ws_set_plane_nx_sites(nullptr, 0);
        gpu_ws_set_xclip_load_sites(nullptr, 0);
        gpu_ws_set_cull_keep_sites(nullptr, nullptr, nullptr, 0);
        gpu_ws_set_angle_sites(nullptr, nullptr, 0);
        gpu_ws_set_signed_x_bound_sites(nullptr, nullptr, 0);
        psx_ws_set_backdrop_sites(nullptr, 0);
    }

    // Executes the word at pc once; returns the next PC.
    uint32_t step_at(uint32_t pc)
    {
        // exec_at reports whether control was transferred: if so the target is in ctx.pc,
        // otherwise execution goes on at next. A branch is stepped together with its delay slot,
        // so one that is not taken ends at pc + 8.
        uint32_t next = 0;
        return exec_at(pc, &next) ? ctx.pc : next;
    }
};

// ---- backdrop classifier over compiled code ----

// Each variant starts at a multiple of 2 KB so that no window reaches a neighbour.
constexpr uint32_t VARIANT_STRIDE = 0x800;
// The program is linked at 0x80000000 | IMAGE_OFF and copied to this RAM offset. It must not be 0,
// as find() returns 0 for "no such word".
constexpr uint32_t IMAGE_OFF = 0x40000;

const char* const PATTERN = R"(
        .set noreorder
        .set noat
        .globl _start
        .macro head src=5, div=2
        lh    $\src, 0x176($4)
        lui   $\div, 0x6666
        ori   $\div, $\div, 0x6667
        .endm
        .macro tail
        jr    $31
        nop
        .balign 0x800
        .endm
_start:
# 0: the plain pattern, k = -12
        head
        mult  $5, $2
        mfhi  $3
        sra   $6, $3, 5
        addu  $7, $6, $0
        addiu $8, $7, -12
        tail
# 1: k = +12, operands swapped, an OR move
        head
        mult  $2, $5
        mfhi  $3
        sra   $6, $3, 5
        or    $7, $0, $6
        addi  $8, $7, 12
        tail
# 2: a MULT of one register with itself
        head 2, 2
        mult  $2, $2
        mfhi  $3
        sra   $6, $3, 5
        addu  $7, $6, $0
        addiu $8, $7, -12
        tail
# 3: an adjustment of 0
        head
        mult  $5, $2
        mfhi  $3
        sra   $6, $3, 5
        addu  $7, $6, $0
        addiu $8, $7, 0
        tail
# 4: a branch between the MULT and the shift
        head
        mult  $5, $2
        mfhi  $3
        beq   $0, $0, 1f
        nop
1:      sra   $6, $3, 5
        addu  $7, $6, $0
        addiu $8, $7, -12
        tail
# 5: another shift amount first; the quotient moves through an ADDU before the copy
        head
        mult  $5, $2
        mfhi  $3
        sra   $9, $3, 4
        sra   $6, $3, 5
        addu  $10, $6, $11
        addu  $7, $10, $0
        addiu $8, $10, -7
        tail
# 6: no ORI of the divisor
        lh    $5, 0x176($4)
        lui   $2, 0x6666
        mult  $5, $2
        mfhi  $3
        sra   $6, $3, 5
        addu  $7, $6, $0
        addiu $8, $7, -12
        tail
# 7: the load uses another offset
        lh    $5, 0x174($4)
        lui   $2, 0x6666
        ori   $2, $2, 0x6667
        mult  $5, $2
        mfhi  $3
        sra   $6, $3, 5
        addu  $7, $6, $0
        addiu $8, $7, -12
        tail
)";

// Puts the assembled variants into RAM, so the classifier reads real instruction words from the
// place the interpreter would fetch them.
class BackdropClassifierTest : public WidescreenHooksTest {
protected:
    // Assembles once per process and shares the result between tests. After a failed build the
    // vector stays empty, so the next call tries again.
    static std::vector<uint8_t>& image()
    {
        static std::vector<uint8_t> built;
        static std::string log;
        if (built.empty())
            built = guest_program::build("backdrop.S", PATTERN, 0x80000000 | IMAGE_OFF, &log);
        EXPECT_FALSE(built.empty()) << log;
        return built;
    }

    void SetUp() override
    {
        WidescreenHooksTest::SetUp();
        const std::vector<uint8_t>& img = image();
        // A failed assertion in SetUp keeps the test body from running on RAM without the image.
        ASSERT_FALSE(img.empty());
        std::memcpy(g_psx_ram + IMAGE_OFF, img.data(), img.size());
    }

    // The RAM offset of the first word equal to w within variant v (0 when none).
    static uint32_t find(int v, uint32_t w)
    {
        // Looks at 0x100 bytes only, the same 64 words that the tests hand to the classifier.
        uint32_t base = IMAGE_OFF + uint32_t(v) * VARIANT_STRIDE;
        for (uint32_t off = base; off < base + 0x100; off += 4)
            if (fetch_word(off) == w)
                return off;
        return 0;
    }
};

TEST_F(BackdropClassifierTest, SitesOfCompiledVariants)
{
    struct Case {
        const char* name;
        int variant;
        uint32_t move_word, adjust_word;
        int move_kind, adjust_kind, magnitude;
    };
    const uint32_t move_addu = r_type(F_ADDU, 6, 0, 7), move_or = r_type(F_OR, 0, 6, 7);
    // Kind 0 means no site, 1 the lower and 2 the upper of the two edge values. With k = -12 the
    // moved quotient is the upper edge and the adjusted one the lower, giving kinds 2 and 1; with
    // k = +12 they swap. The magnitude is the adjustment without its sign. The variants with 0, 0
    // each break one condition of the pattern, so neither instruction may be taken for a site.
    const Case cases[] = {
        {"negative adjustment", 0, move_addu, i_type(OP_ADDIU, 7, 8, uint32_t(-12)), 2, 1, 12},
        {"positive adjustment, swapped operands", 1, move_or, i_type(8, 7, 8, 12), 1, 2, 12},
        {"one register squared", 2, move_addu, i_type(OP_ADDIU, 7, 8, uint32_t(-12)), 0, 0, 0},
        {"adjustment of zero", 3, move_addu, i_type(OP_ADDIU, 7, 8, 0), 0, 0, 0},
        {"branch before the shift", 4, move_addu, i_type(OP_ADDIU, 7, 8, uint32_t(-12)), 0, 0, 0},
        {"tracked through an ADDU", 5, r_type(F_ADDU, 10, 0, 7), i_type(OP_ADDIU, 10, 8, uint32_t(-7)), 2, 1, 7},
        {"no ORI", 6, move_addu, i_type(OP_ADDIU, 7, 8, uint32_t(-12)), 0, 0, 0},
        {"other load offset", 7, move_addu, i_type(OP_ADDIU, 7, 8, uint32_t(-12)), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both words must exist in the variant; otherwise a kind of 0 could come from asking about
        // the wrong address.
        uint32_t m = find(c.variant, c.move_word), a = find(c.variant, c.adjust_word);
        ASSERT_NE(m, 0u);
        ASSERT_NE(a, 0u);
        uint32_t start = IMAGE_OFF + uint32_t(c.variant) * VARIANT_STRIDE;
        int mag = -1;
        EXPECT_EQ(psx_ws_backdrop_kind_at(64, start, m, &mag), c.move_kind);
        // The magnitude has a meaning only for a site, so it is not compared for kind 0.
        if (c.move_kind) {
            EXPECT_EQ(mag, c.magnitude);
        }
        mag = -1;
        EXPECT_EQ(psx_ws_backdrop_kind_at(64, start, a, &mag), c.adjust_kind);
        if (c.adjust_kind) {
            EXPECT_EQ(mag, c.magnitude);
        }
        // The MULT itself is never a site.
        EXPECT_EQ(psx_ws_backdrop_kind_at(64, start, find(c.variant, r_type(F_MULT, 5, 2, 0)) ?: start, &mag), 0);
    }
}

TEST_F(BackdropClassifierTest, HookWritesTheWidenedValueOnlyWithPreloadOn)
{
    uint32_t m = find(0, r_type(F_ADDU, 6, 0, 7));
    uint32_t a = find(0, i_type(OP_ADDIU, 7, 8, uint32_t(-12)));
    ASSERT_NE(m, 0u);
    // Register 6 is the quotient the move copies and register 7 the input of the adjustment, so
    // plain execution gives 100 and 100 - 12 = 88.
    ctx.gpr[6] = 100;
    ctx.gpr[7] = 100;

    // Preload off: plain execution.
    step_at(0x80000000 | m);
    step_at(0x80000000 | a);
    EXPECT_EQ(ctx.gpr[7], 100u);
    EXPECT_EQ(ctx.gpr[8], 88u);

    // The preload needs the whole combination of 2D mode, native-wide mode, the second automatic
    // hook and a backdrop margin; the assertion below makes sure the rest of the test does not run
    // with it off.
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_NATIVE_WIDE);
    gpu_ws_set_auto_hooks(0, 1);
    g_ws_bd_margin = 24;
    ASSERT_EQ(psx_ws_backdrop_preload(), 1);
    ctx.gpr[20] = 0x80050000;  // the backdrop list
    ctx.gpr[23] = 0x00010002;  // two entries (low half)
    // The word at list + 8 is the offset 0x1000 that goes into the upper end of the recorded
    // range: 0x80050000 + 0x1000 + 0x400 = 0x80051400.
    put_ram_word(0x50008, 0x1000);
    step_at(0x80000000 | m);
    uint32_t widened_upper = ctx.gpr[7];
    // Rules out a hook that leaves the value as it was, which the comparison with the engine's own
    // function could miss.
    EXPECT_NE(widened_upper, 100u);
    // The test calls the value function directly, so it sets the flag that marks a call from the
    // interpreter, and does so again before each such call.
    g_ws_bd_from_interp = 1;
    EXPECT_EQ(widened_upper, uint32_t(psx_ws_backdrop_value(100, 1, 12)));
    EXPECT_EQ(g_ws_backdrop_lo, 0x80050000u);
    EXPECT_EQ(g_ws_backdrop_hi, 0x80050000u + 0x1000 + 0x400);
    // The hooked move has just put the widened value here. The adjustment must start from 100
    // again, so that the value to widen is 88.
    ctx.gpr[7] = 100;
    step_at(0x80000000 | a);
    g_ws_bd_from_interp = 1;
    EXPECT_EQ(ctx.gpr[8], uint32_t(psx_ws_backdrop_value(88, 0, 12)));
}

// The search window around a site must be cut at both ends of RAM. The pattern is 8 words, or 32
// bytes, so a base of 0x1FFFE0 makes it end exactly at 0x200000.
TEST_F(WidescreenHooksTest, BackdropWindowsAtBothEndsOfRam)
{
    // The pattern at the very start and at the very end of RAM, written by hand.
    const uint32_t pattern[] = {
        i_type(0x21, 4, 5, 0x176), i_type(OP_LUI, 0, 2, 0x6666), i_type(0x0D, 2, 2, 0x6667),
        r_type(F_MULT, 5, 2, 0),         r_type(0x10, 0, 0, 3),        r_type(0x03, 0, 3, 6, 5),
        r_type(F_ADDU, 6, 0, 7),         i_type(OP_ADDIU, 7, 8, 9),
    };
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_NATIVE_WIDE);
    gpu_ws_set_auto_hooks(0, 1);
    g_ws_bd_margin = 24;
    for (uint32_t base : {0x0u, 0x1FFFE0u}) {
        SCOPED_TRACE(base);
        ws_hooks_reset_for_tests();
        for (uint32_t i = 0; i < 8; ++i)
            put_ram_word(base + 4 * i, pattern[i]);
        ctx.gpr[6] = 50;
        ctx.gpr[23] = 0;
        // Word 6 is the move. The adjustment is +9, so the moved value is the lower edge and the
        // engine is asked with 0 as its second argument.
        step_at(0x80000000 | (base + 24));
        EXPECT_NE(ctx.gpr[7], 50u);
        g_ws_bd_from_interp = 1;
        EXPECT_EQ(ctx.gpr[7], uint32_t(psx_ws_backdrop_value(50, 0, 9)));
        int mag = 0;
        // At the high base the window starts at 0x1FFDE0 and has 540 / 4 + 1 = 136 words, the last
        // one at 0x1FFFFC; at base 0 it covers all of RAM. The adjustment at +28 is the upper
        // edge, kind 2.
        uint32_t start = base == 0 ? 0 : base - 512;
        EXPECT_EQ(psx_ws_backdrop_kind_at(int((0x1FFFFC - start) / 4 + 1), start, base + 28, &mag), 2);
    }
}

// ---- cull classification ----

constexpr uint32_t CULL_PC_OFF = 0x20000;

// BLTZ at the PC followed by the width compare; a height compare placed at height_off.
void put_cull_routine(uint32_t pc_off, int64_t height_off)
{
    // Clears the surroundings so that a height compare from an earlier case cannot count. The
    // range is cut to RAM: for 0x1FFFF0 it starts at 0x1FFBF0 and is 0x410 bytes long.
    uint32_t first = pc_off > 0x400 ? pc_off - 0x400 : 0;
    std::memset(g_psx_ram + first, 0, std::min<uint32_t>(0x800, 0x200000 - first));
    auto put = [](uint32_t off, uint32_t w) { std::memcpy(g_psx_ram + off, &w, 4); };
    // The offset of 4 words counts from the delay slot, so a taken branch goes to pc + 4 + 16.
    put(pc_off, i_type(OP_REGIMM, 8, 0, 4));                // bltz t0, +4
    put(pc_off + 4, i_type(OP_SLTI, 9, 10, WIDTH_IMM));     // slti t2, t1, 320
    // A negative offset means no height compare. Offset 0 is a real position, used by the case
    // near the start of RAM.
    if (height_off >= 0)
        put(uint32_t(height_off), i_type(OP_SLTI, 9, 11, HEIGHT_IMM));
}

TEST_F(WidescreenHooksTest, CullWindowBounds)
{
    gpu_ws_set_auto_hooks(1, 0);
    struct Case {
        const char* name;
        uint32_t pc_off;
        int64_t height_off;
        int cull;
    };
    // A width compare counts as a screen cull only with a height compare nearby. The window runs
    // from 512 bytes before the PC up to and including the word at +508, so the cases sit on each
    // edge and one word beyond it.
    const Case cases[] = {
        {"height compare last word in", CULL_PC_OFF, CULL_PC_OFF + 508, 1},
        {"height compare just after", CULL_PC_OFF, CULL_PC_OFF + 512, 0},
        {"height compare first word in", CULL_PC_OFF, CULL_PC_OFF - 512, 1},
        {"height compare just before", CULL_PC_OFF, CULL_PC_OFF - 516, 0},
        {"no height compare", CULL_PC_OFF, -1, 0},
        {"near offset 0 the window starts at 0", 0x200, 0, 1},
        {"near the end of RAM", 0x1FFFF0, 0x1FFFFC, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share one PC and the same word there, so a cached answer from the case
        // before would be returned without this reset.
        ws_hooks_reset_for_tests();
        put_cull_routine(c.pc_off, c.height_off);
        EXPECT_EQ(ws_cull_site(0x80000000 | c.pc_off), c.cull);
        // BLTZ: -10 branches plainly; as a screen-x cull only below -margin.
        ctx.gpr[8] = uint32_t(-10);
        uint32_t bltz_pc = 0x80000000 | c.pc_off;
        uint32_t next = step_at(bltz_pc);
        // -10 lies within the margin of 40, so at a cull site the object is kept and the branch
        // falls through, past its delay slot. At other places the value is simply negative and the
        // branch is taken.
        EXPECT_EQ(next, c.cull ? bltz_pc + 8 : bltz_pc + 4 + 16);
    }
}

TEST_F(WidescreenHooksTest, CullClassificationIsCachedUntilCodeChanges)
{
    gpu_ws_set_auto_hooks(1, 0);
    put_cull_routine(CULL_PC_OFF, CULL_PC_OFF + 100);
    uint32_t bltz_pc = 0x80000000 | CULL_PC_OFF, slti_pc = bltz_pc + 4;
    // Asks first, while the height compare is in place, so the positive answer is cached before
    // the code is altered.
    ASSERT_EQ(ws_cull_site(slti_pc), 1);
    ctx.gpr[8] = uint32_t(-10);
    ASSERT_EQ(step_at(bltz_pc), bltz_pc + 8);
    // SLTI with the automatic cull: 330 < 320 plainly, < 320 + margin at a classified site.
    ctx.gpr[9] = 330;
    step_at(slti_pc);
    // 330 is beyond 320 but below 320 + 40, so a classified site yields 1 where the plain compare
    // yields 0.
    EXPECT_EQ(ctx.gpr[10], uint32_t(psx_ws_cull_slti(330, WIDTH_IMM)));
    EXPECT_EQ(ctx.gpr[10], 1u);

    // The height compare goes away without a new code generation: the caches still answer.
    put_ram_word(CULL_PC_OFF + 100, 0);
    EXPECT_EQ(ws_cull_site(slti_pc), 1);
    EXPECT_EQ(step_at(bltz_pc), bltz_pc + 8);

    // A new code generation classifies afresh.
    ++g_dirty_ram_code_gen;
    EXPECT_EQ(ws_cull_site(slti_pc), 0);
    EXPECT_EQ(step_at(bltz_pc), bltz_pc + 20);
    step_at(slti_pc);
    // No longer a cull site, so 330 < 320 is decided plainly.
    EXPECT_EQ(ctx.gpr[10], 0u);

    // So does a changed word at the PC itself.
    put_ram_word(CULL_PC_OFF + 100, i_type(OP_SLTI, 9, 11, HEIGHT_IMM));
    // The negative answer is cached too: the height compare is back, but neither the generation
    // nor the word at this PC has changed.
    EXPECT_EQ(ws_cull_site(slti_pc), 0);
    // Only the target register differs, 12 in place of 10. That is enough to make the cached word
    // mismatch, and the new look at the window finds the restored height compare.
    put_ram_word(CULL_PC_OFF + 4, i_type(OP_SLTI, 9, 12, WIDTH_IMM));
    EXPECT_EQ(ws_cull_site(slti_pc), 1);

    // With the automatic cull off, BLTZ is plain again.
    gpu_ws_set_auto_hooks(0, 0);
    EXPECT_EQ(step_at(bltz_pc), bltz_pc + 20);
}

// ---- configured sites routed to the engine ----

TEST_F(WidescreenHooksTest, ConfiguredSitesTakeTheEnginesVerdicts)
{
    constexpr uint32_t PC = 0x80030000, OFF = 0x30000;
    struct Case {
        const char* name;
        uint32_t word;
        std::function<void()> configure;
        uint32_t rs_value, rt_value;
        uint32_t dest;
        std::function<uint32_t()> expected;
        uint32_t plain;
    };
    // Sites are registered by physical address, while the code runs at its KSEG0 address.
    const uint32_t pc_phys = PC & 0x1FFFFFFF;
    const uint32_t addiu = i_type(OP_ADDIU, 9, 10, 100);
    const uint32_t lui = i_type(OP_LUI, 0, 10, 0x0040);
    const uint32_t slt = r_type(F_SLT, 9, 11, 10);
    // Each case gives one instruction, the call that registers its PC, the two source registers,
    // and the result with and without the site. Register 9 is rs, 11 is rt and 10 the destination.
    // Inputs are chosen so that the two results differ: 330 lies between 320 and the widened
    // bound, -5 is a huge number to a plain SLTIU, and the negation of 7 becomes -(40 + 7) = -47.
    const Case cases[] = {
        {"bias ADDIU", addiu, [&] { gpu_ws_set_explicit_cull_sites(&pc_phys, 1, nullptr, 0, nullptr, 0); }, 5, 0, 10,
         [] { return 105 + psx_ws_activation_margin(); }, 105},
        {"angle ADDIU", addiu,
         [&] { gpu_ws_set_angle_sites(&pc_phys, &addiu, 1); }, 5, 0, 10,
         [&] {
             uint32_t v = 0;
             psx_ws_angle_site(PC, addiu, &v);
             return v;
         },
         105},
        {"SLTI site", i_type(OP_SLTI, 9, 10, WIDTH_IMM),
         [&] { gpu_ws_set_explicit_cull_sites(nullptr, 0, &pc_phys, 1, nullptr, 0); }, 330, 0, 10,
         [] { return uint32_t(psx_ws_cull_slti(330, WIDTH_IMM)); }, 0},
        {"SLTI lower site", i_type(OP_SLTI, 9, 10, 20), [&] { gpu_ws_set_slti_lower_cull_sites(&pc_phys, 1); },
         uint32_t(-10), 0, 10, [] { return uint32_t(psx_ws_cull_slti_lower(-10, i_type(OP_SLTI, 9, 10, 20))); }, 1},
        {"SLTI depth site", i_type(OP_SLTI, 9, 10, 1000), [&] { gpu_ws_set_depth_cull_sites(&pc_phys, 1); }, 1100, 0,
         10, [] { return uint32_t(1100 < psx_ws_depth_bound(1000) ? 1 : 0); }, 0},
        {"SLTIU range site", i_type(OP_SLTIU, 9, 10, WIDTH_IMM),
         [&] { gpu_ws_set_explicit_cull_sites(nullptr, 0, nullptr, 0, &pc_phys, 1); }, 330, 0, 10,
         [] { return uint32_t(330 < WIDTH_IMM + 2 * psx_ws_activation_margin() ? 1 : 0); }, 0},
        {"SLTIU vertex-range site", i_type(OP_SLTIU, 9, 10, WIDTH_IMM),
         [&] { gpu_ws_set_vxrange_cull_sites(&pc_phys, 1); }, uint32_t(-5), 0, 10,
         [] { return uint32_t(psx_ws_cull_vxrange(-5, WIDTH_IMM)); }, 0},
        {"LUI signed x bound", lui, [&] { gpu_ws_set_signed_x_bound_sites(&pc_phys, &lui, 1); }, 0, 0, 10,
         [] { return uint32_t(psx_ws_player_x_bound(0x00400000)); }, 0x00400000},
        {"SUBU negation", r_type(F_SUBU, 0, 11, 10), [&] { gpu_ws_set_negsub_cull_sites(&pc_phys, 1); }, 0, 7, 10,
         [] { return uint32_t(-(int32_t(MARGIN) + 7)); }, uint32_t(-7)},
        {"SLT cull keep", slt,
         [&] {
             int keep = 1;
             gpu_ws_set_cull_keep_sites(&pc_phys, &slt, &keep, 1);
         },
         5, 3, 10, [] { return 1u; }, 0},
        {"LW plane normal", i_type(OP_LW, 9, 10, 0), [&] { gpu_ws_set_plane_nx_sites(&pc_phys, 1); }, 0x80040000, 0,
         10, [] { return uint32_t(psx_ws_plane_nx(4096)); }, 4096},
        {"LW x clip", i_type(OP_LW, 9, 10, 0), [&] { gpu_ws_set_xclip_load_sites(&pc_phys, 1); }, 0x80040000, 0, 10,
         [] { return 0x7FFFFFFFu; }, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same instruction runs first without and then with its site, so a difference can only
        // come from the registration.
        for (bool configured : {false, true}) {
            clear_engine();
            // clear_engine has just removed the margin override, and the expected values need it.
            gpu_ws_set_margin_override(int(MARGIN));
            if (configured)
                c.configure();
            put_ram_word(OFF, c.word);
            put_ram_word(0x40000, 4096);
            ctx.gpr[9] = c.rs_value;
            ctx.gpr[11] = c.rt_value;
            // A value that no case expects, so an instruction that fails to write its destination
            // is noticed.
            ctx.gpr[10] = 0xDEAD;
            step_at(PC);
            // A loaded value reaches its register only after the load delay. With a single
            // instruction executed, the LW cases need this flush before the register is read.
            dirty_ram_ld_delay_flush(ctx.gpr);
            EXPECT_EQ(ctx.gpr[c.dest], configured ? c.expected() : c.plain) << (configured ? "site" : "plain");
        }
        // Must come while the site is still registered, as several expected values are worked out
        // from the engine's present state.
        EXPECT_NE(c.expected(), c.plain) << "the case does not tell the site from the plain result";
    }
}

// The same SH at the same PC runs twice, before and after the site is registered.
TEST_F(WidescreenHooksTest, BackdropSiteStoreHalf)
{
    constexpr uint32_t PC = 0x80030000;
    const uint32_t pc_phys = PC & 0x1FFFFFFF;
    put_ram_word(0x30000, i_type(OP_SH, 9, 10, 0));
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
    ctx.gpr[9] = 0x80040000;
    // The upper half is filled with ones, but SH stores only the low half, 0xFFEC for -20.
    ctx.gpr[10] = 0xFFFF0000 | uint16_t(-20);
    step_at(PC);
    EXPECT_EQ(ram_word(0x40000) & 0xFFFF, uint32_t(uint16_t(-20)));
    psx_ws_set_backdrop_sites(&pc_phys, 1);
    step_at(PC);
    EXPECT_EQ(ram_word(0x40000) & 0xFFFF, uint32_t(psx_ws_backdrop_x(-20)) & 0xFFFF);
    // Makes sure that the adjusted x differs from -20, since otherwise the check above would also
    // pass with the hook doing nothing.
    EXPECT_NE(uint16_t(psx_ws_backdrop_x(-20)), uint16_t(-20));
}

} // namespace
