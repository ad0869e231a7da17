// Shell main routine: set-up (print, critical section, region, cosine table, ramp unit,
// colours, preset 0, display, music, CD, display on), then one loop pass per field: the exit
// sequence, the ramps, the frame count with the outline start, the object matrix, the
// projection, the face depths, the disc status, and the wait, clear, outline and faces. It
// returns 0 four seconds after a disc is accepted.
//
// Registers across calls: s0 = the variable page throughout; s7 the PAL flag (set-up); s1 the
// exit count, then the frame rate (doubled for the outline), then loop indices; s4 the frame
// number; s6 the intro flag until the disc status, then the identified answer; s5 the intro
// scale, the problem answer, the outline scale, then the face's corner record. The ramp loop
// keeps t1 (entry), t2 (end), t3 (progress), t4 (step) and t5 (weight) across the colour blend,
// which leaves t1-t7 alone; the exit sequence's presets leave t1 alone, so t1 gets its upper
// half in the call's delay slot.
#include "shell_kit.h"

using namespace shell;

namespace {

// Routines called.
constexpr uint32_t PRINT = 0x80033B50, COS_BUILD = 0x800313CC, DISPLAY_SETUP = 0x80031694, PRESET = 0x80031C10;
constexpr uint32_t MUSIC_START = 0x80032740, MUSIC_STOP = 0x80032874;
constexpr uint32_t ORDER_OUTLINE = 0x8003288C, ORDER_LOOP = 0x800328EC, ORDER_ENDING = 0x80032920,
                   ORDER_PROBLEM = 0x80032978;
constexpr uint32_t CD_INIT = 0x80030D18, CD_STEP = 0x80030DB0, CD_PROBLEM = 0x80030D50, CD_IDENT = 0x80030D80,
                   CD_REJECT = 0x80030D98;
constexpr uint32_t VBLANK_WAIT = 0x800315A8, VBLANK_CALLBACK = 0x80031DAC, CLEAR = 0x8003144C;
constexpr uint32_t VERTEX = 0x80031BDC, BLEND = 0x80031DC8, HULL = 0x800319AC;
constexpr uint32_t ROTATION = 0x80031EC0, PRODUCT = 0x80031FA8, SCALE = 0x80032328, TRANSFORM = 0x80032470,
                   DEPTH = 0x800325B0, DIVIDE = 0x80032620;

// Frame: 208 bytes; s0-s7, fp, ra from +0xA8; the critical-section answer at +0xA0; the matrix
// M (and the blended colour) at +0x60; the matrix T, the transformed corner, the outline's
// points and the visible-face list at +0x20; the blend's stack arguments at +0x10.
constexpr uint32_t FRAME = 208;
constexpr int16_t CRITICAL = 0xA0, M = 0x60, COLOUR = 0x60, T = 0x20, W = 0x20, OUTLINE_POINTS = 0x20,
                  FACE_LIST = 0x20;

// Shell image data and global variables, from the variable page.
constexpr int16_t TEXT_START = 0x3504, TEXT_PROBLEM = 0x352C, TEXT_ACCEPTED = 0x3588;
constexpr int16_t NORMALS = 0x3624, FACE_CORNERS = 0x366C, CORNERS = 0x36CC;
constexpr int16_t RAMP_TABLE = 0x3C74, SPIN_SCALE = 0x3D1C, ANGLE_2 = 0x3D20, RATE_2 = 0x3D24, RATE_1 = 0x3D28,
                  RATE_0 = 0x3D2C;
constexpr int16_t DISC_CHECKED = 0x4DA4, PROBLEM_SHOWN = 0x4DA8, EXIT_COUNT = 0x4DAC, DISC_ACCEPTED = 0x4DB0;
constexpr int16_t ANGLE_1 = 0x4DB4, ANGLE_0 = 0x4DB8, ACCEL_2 = 0x4DBC, ACCEL_1 = 0x4DC0, ACCEL_0 = 0x4DC4;
constexpr int16_t SHADE = 0x4DC8, LIGHT = 0x4DCC, BACK = 0x4DD0, RAMP_UNIT = 0x4DD4, FRAME_RATE = 0x4DD8,
                  INTRO_DONE = 0x4DDC, FRAME_COUNT = 0x4DE0, OUTLINE_FRAME = 0x4DE4, OUTLINE_COUNT = 0x4DE8;
constexpr int16_t FACE_DEPTH = 0x4DEC, SCREEN_POINTS = 0x4E04, HULL_LIST = 0x4E44;

// Ramp entries: start, target, live-variable address, progress, step, kind.
constexpr int16_t R_START = 0, R_TARGET = 4, R_LIVE = 8, R_PROGRESS = 12, R_STEP = 16, R_KIND = 20;
constexpr uint32_t RAMP_ENTRY = 24, RAMP_ENTRIES = 7;

constexpr int16_t REGION_LOW = -0xAE;   // 0xBFC7FF52 from 0xBFC80000
constexpr uint32_t REGION_PAL = 0x45;
constexpr int16_t EXP2_WORD = 0x2084;
constexpr uint32_t ONE = 0x01000000, RAMP_SPAN = 0x04000000, HIDDEN = 0xFF000000;
constexpr uint32_t SPIN_UP = 2503, INTRO_SCALE = 0x01947AE1, HALF_TURN = 0x800;
constexpr uint32_t PROJECTION_SCALE = 0x0C000000, PROJECTION_DEPTH = 0x0D000000, OUTLINE_GROWTH = 0x01C00000;
constexpr int32_t OUTLINE_PASSES = 40;
constexpr uint32_t DISPLAY_ON = 0x03000000, POLYLINE = 0x48000000, QUAD = 0x28000000, POLYLINE_END = 0x50005000;

inline bool ld(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { return lw(ctx, here(), rt, base, offset); }
inline bool st(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { return sw(ctx, here(), rt, base, offset); }
inline void lbu(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset) { lb(ctx, rt, base, offset, false); }

// d = fx(a, b): mult; mfhi d; mflo tmp; sll; srl; addu.
inline void fx(CPUState* ctx, uint32_t d, uint32_t a, uint32_t b, uint32_t tmp)
{
    mult(ctx, a, b);
    mfhi(ctx, d);
    mflo(ctx, tmp);
    steps(ctx, 3);
    set(ctx, d, (reg(ctx, d) << 8) + (reg(ctx, tmp) >> 24));
}

// divu with the zero-divisor trap: divu; bnez; break 7 (skipped); mflo or mfhi.
inline void divu_checked(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    divu(ctx, rs, rt);
    steps(ctx, 2);
    if (reg(ctx, rt) == 0)
        psx_break(ctx, BREAK_DIV_ZERO, here());
}
inline void divide(CPUState* ctx, uint32_t d, uint32_t rs, uint32_t rt)
{
    divu_checked(ctx, rs, rt);
    mflo(ctx, d);
}
inline void remainder(CPUState* ctx, uint32_t d, uint32_t rs, uint32_t rt)
{
    divu_checked(ctx, rs, rt);
    mfhi(ctx, d);
}

} // namespace

// $a0, $a1 not read; $v0 = 0 on return. No description lists the routine's instructions: its
// blocks are an estimated layout, resume points at every call's return and block start.
//@psx routine ZozoDIRA_func_1FC0A564
//@psx bios 0x1FC0A564 ZozoDIRA_func_1FC0A564
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A59C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A5D4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A610
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A618
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A620
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A628
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A634
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A640
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A64C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A664
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A670
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A688
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A698
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6A0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6AC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6B4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6C0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6CC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6D4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6E0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6E8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A6F8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A700
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A734
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A738
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A740
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A750
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A764
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A76C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A780
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A78C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A7C0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A7CC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A7F8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A800
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A848
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A858
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A85C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A860
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A86C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A884
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A88C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A8B8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A8C8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A8D4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A8E4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A960
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A96C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A974
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A98C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A9A4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A9B4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A9CC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A9DC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0A9EC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AA40
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AA54
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AA64
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AA68
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AA7C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AA8C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AA90
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AAA4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AAB4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AAB8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AAC8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AAD8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AADC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AAEC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AAFC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB00
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB10
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB20
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB24
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB30
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB40
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB48
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB64
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AB7C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ABC0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ABD8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ABE0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC08
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC14
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC20
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC3C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC4C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC54
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC60
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC6C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC7C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC8C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AC94
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACA8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACB0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACB8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACC8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACD0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACE0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACE8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ACF4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AD04
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AD14
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AD20
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AD28
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AD38
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AD48
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AD58
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ADBC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0ADD4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AE50
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AE9C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AEBC
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AEC4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AEE0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AEE4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AEF0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF00
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF10
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF24
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF2C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF38
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF40
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF4C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF84
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF8C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF94
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AF9C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AFA4
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AFB0
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0AFF8
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0B010
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0B044
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0B05C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0B074
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0B08C
//@psx cont ZozoDIRA_func_1FC0A564 0x1FC0A564 0xBFC0B0A4
void ZozoDIRA_func_1FC0A564(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0A564)
    PSX_BLOCK(ctx, 0x80030064, 14) {
        steps(ctx, 1);                                  // addiu sp, sp, -208
        set(ctx, SP, reg(ctx, SP) - FRAME);
        if (!save_regs(ctx, here(), 0xA8, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}))
            PSX_LEAVE();
        steps(ctx, 3);                                  // lui s0; jal print; addiu a0, s0, %lo(text)
        set(ctx, S0, VAR_PAGE);
        set(ctx, A0, VAR_PAGE + TEXT_START);
        PSX_CALL(ctx, PRINT, 0x8003009C);
    }
    PSX_RESUME(0xBFC0A59C)
    PSX_BLOCK(ctx, 0x8003009C, 14) {
        steps(ctx, 1);                                  // li a0, 1
        set(ctx, A0, 1);
        if (bios_syscall(ctx, here())) PSX_LEAVE();
        if (!st(ctx, V0, SP, CRITICAL))
            PSX_LEAVE();
        steps(ctx, 1);                                  // lui v1, 0xBFC8
        set(ctx, V1, 0xBFC80000);
        lb(ctx, V0, V1, REGION_LOW, true);
        steps(ctx, 3);                                  // nop; xori v0, v0, 0x45; sltiu s7, v0, 1
        set(ctx, S7, reg(ctx, V0) == REGION_PAL ? 1 : 0);
        steps(ctx, 3);                                  // li v1, 60; bnez s7 (li v1, 50 skipped)
        set(ctx, V1, reg(ctx, S7) ? 50 : 60);
        if (!st(ctx, V1, S0, FRAME_RATE))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal cosine table; nop
        PSX_CALL(ctx, COS_BUILD, 0x800300D4);
    }
    PSX_RESUME(0xBFC0A5D4)
    PSX_BLOCK(ctx, 0x800300D4, 15) {
        if (!ld(ctx, V1, S0, FRAME_RATE))
            PSX_LEAVE();
        steps(ctx, 1);                                  // lui v0, 0x0400
        set(ctx, V0, RAMP_SPAN);
        divide(ctx, V0, V0, V1);
        if (!st(ctx, V0, S0, RAMP_UNIT))
            PSX_LEAVE();
        if (!sh(ctx, here(), ZERO, S0, SHADE))
            PSX_LEAVE();
        sb(ctx, here(), ZERO, S0, SHADE + 2);
        if (!ld(ctx, V0, S0, SHADE))
            PSX_LEAVE();
        steps(ctx, 1);                                  // nop
        if (!st(ctx, V0, S0, LIGHT))
            PSX_LEAVE();
        if (!st(ctx, V0, S0, BACK))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal preset; move a0, zero
        set(ctx, A0, 0);
        PSX_CALL(ctx, PRESET, 0x80030110);
    }
    PSX_RESUME(0xBFC0A610)
    PSX_BLOCK(ctx, 0x80030110, 2) {
        steps(ctx, 2);                                  // jal display set-up; move a0, s7
        set(ctx, A0, reg(ctx, S7));
        PSX_CALL(ctx, DISPLAY_SETUP, 0x80030118);
    }
    PSX_RESUME(0xBFC0A618)
    PSX_BLOCK(ctx, 0x80030118, 2) {
        steps(ctx, 2);                                  // jal music start; nop
        PSX_CALL(ctx, MUSIC_START, 0x80030120);
    }
    PSX_RESUME(0xBFC0A620)
    PSX_BLOCK(ctx, 0x80030120, 2) {
        steps(ctx, 2);                                  // jal CD start; nop
        PSX_CALL(ctx, CD_INIT, 0x80030128);
    }
    PSX_RESUME(0xBFC0A628)
    PSX_BLOCK(ctx, 0x80030128, 3) {
        steps(ctx, 2);                                  // lui v0, 0x1F80; lui v1, 0x0300
        set(ctx, V0, IO_PAGE);
        set(ctx, V1, DISPLAY_ON);
        if (!st(ctx, V1, V0, GP1))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0A634);
    }
    PSX_RESUME(0xBFC0A634)
    PSX_BLOCK(ctx, 0x80030134, 3) {
        if (!ld(ctx, V0, S0, DISC_ACCEPTED))
            PSX_LEAVE();
        steps(ctx, 2);                                  // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0A734, 0xBFC0A640);
    }
    PSX_RESUME(0xBFC0A640)
    PSX_BLOCK(ctx, 0x80030140, 3) {
        if (!ld(ctx, V0, S0, INTRO_DONE))
            PSX_LEAVE();
        steps(ctx, 2);                                  // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0A734, 0xBFC0A64C);
    }
    PSX_RESUME(0xBFC0A64C)
    PSX_BLOCK(ctx, 0x8003014C, 6) {
        if (!ld(ctx, S1, S0, EXIT_COUNT))
            PSX_LEAVE();
        steps(ctx, 2);                                  // nop; addiu v0, s1, 1
        set(ctx, V0, reg(ctx, S1) + 1);
        if (!st(ctx, V0, S0, EXIT_COUNT))
            PSX_LEAVE();
        steps(ctx, 2);                                  // bnez s1; nop
        PSX_BRANCH(ctx, reg(ctx, S1) != 0, 0xBFC0A688, 0xBFC0A664);
    }
    PSX_RESUME(0xBFC0A664)
    PSX_BLOCK(ctx, 0x80030164, 3) {
        steps(ctx, 3);                                  // li a0, 1; jal preset; lui t1, %hi(ramps)
        set(ctx, A0, 1);
        set(ctx, T1, VAR_PAGE);
        PSX_CALL(ctx, PRESET, 0x80030170);
    }
    PSX_RESUME(0xBFC0A670)
    PSX_BLOCK(ctx, 0x80030170, 6) {
        steps(ctx, 1);                                  // li v0, 2503
        set(ctx, V0, SPIN_UP);
        if (!st(ctx, V0, S0, ACCEL_0))
            PSX_LEAVE();
        if (!st(ctx, V0, S0, ACCEL_1))
            PSX_LEAVE();
        if (!st(ctx, V0, S0, ACCEL_2))
            PSX_LEAVE();
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0A738);
    }
    PSX_RESUME(0xBFC0A688)
    PSX_BLOCK(ctx, 0x80030188, 4) {
        if (!ld(ctx, V0, S0, FRAME_RATE))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; bne s1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V0), 0xBFC0A6B4, 0xBFC0A698);
    }
    PSX_RESUME(0xBFC0A698)
    PSX_BLOCK(ctx, 0x80030198, 2) {
        steps(ctx, 2);                                  // jal ending request; nop
        PSX_CALL(ctx, ORDER_ENDING, 0x800301A0);
    }
    PSX_RESUME(0xBFC0A6A0)
    PSX_BLOCK(ctx, 0x800301A0, 3) {
        steps(ctx, 3);                                  // li a0, 3; jal preset; lui t1, %hi(ramps)
        set(ctx, A0, 3);
        set(ctx, T1, VAR_PAGE);
        PSX_CALL(ctx, PRESET, 0x800301AC);
    }
    PSX_RESUME(0xBFC0A6AC)
    PSX_BLOCK(ctx, 0x800301AC, 2) {
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0A738);
    }
    PSX_RESUME(0xBFC0A6B4)
    PSX_BLOCK(ctx, 0x800301B4, 3) {
        steps(ctx, 3);                                  // sll v1, v0, 1; bne s1, v1; nop
        set(ctx, V1, reg(ctx, V0) << 1);
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V1), 0xBFC0A6D4, 0xBFC0A6C0);
    }
    PSX_RESUME(0xBFC0A6C0)
    PSX_BLOCK(ctx, 0x800301C0, 3) {
        steps(ctx, 3);                                  // li a0, 4; jal preset; lui t1, %hi(ramps)
        set(ctx, A0, 4);
        set(ctx, T1, VAR_PAGE);
        PSX_CALL(ctx, PRESET, 0x800301CC);
    }
    PSX_RESUME(0xBFC0A6CC)
    PSX_BLOCK(ctx, 0x800301CC, 2) {
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0A738);
    }
    PSX_RESUME(0xBFC0A6D4)
    PSX_BLOCK(ctx, 0x800301D4, 3) {
        steps(ctx, 3);                                  // sll v1, v0, 2; bne s1, v1; nop
        set(ctx, V1, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, S1) != reg(ctx, V1), 0xBFC0A734, 0xBFC0A6E0);
    }
    PSX_RESUME(0xBFC0A6E0)
    PSX_BLOCK(ctx, 0x800301E0, 2) {
        steps(ctx, 2);                                  // jal music stop; nop
        PSX_CALL(ctx, MUSIC_STOP, 0x800301E8);
    }
    PSX_RESUME(0xBFC0A6E8)
    PSX_BLOCK(ctx, 0x800301E8, 4) {
        if (!ld(ctx, V0, SP, CRITICAL))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0A700, 0xBFC0A6F8);
    }
    PSX_RESUME(0xBFC0A6F8)
    PSX_BLOCK(ctx, 0x800301F8, 2) {
        steps(ctx, 1);                                  // li a0, 2
        set(ctx, A0, 2);
        if (bios_syscall(ctx, here())) PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0A700);
    }
    PSX_RESUME(0xBFC0A700)
    PSX_BLOCK(ctx, 0x80030200, 13) {
        if (!ld(ctx, RA, SP, 0xCC))
            PSX_LEAVE();
        if (!load_regs(ctx, here(), 0xA8, {S0, S1, S2, S3, S4, S5, S6, S7, FP}))
            PSX_LEAVE();
        steps(ctx, 3);                                  // move v0, zero; jr ra; addiu sp, sp, 208
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0A734)
    PSX_BLOCK(ctx, 0x80030234, 1) {
        steps(ctx, 1);                                  // lui t1, %hi(ramps)
        set(ctx, T1, VAR_PAGE);
        PSX_GOTO(ctx, 0xBFC0A738);
    }
    PSX_RESUME(0xBFC0A738)
    PSX_BLOCK(ctx, 0x80030238, 2) {
        steps(ctx, 2);                                  // addiu t1, t1, %lo(ramps); addiu t2, t1, 168
        set(ctx, T1, reg(ctx, T1) + RAMP_TABLE);
        set(ctx, T2, reg(ctx, T1) + RAMP_ENTRY * RAMP_ENTRIES);
        PSX_GOTO(ctx, 0xBFC0A740);
    }
    PSX_RESUME(0xBFC0A740)
    PSX_BLOCK(ctx, 0x80030240, 4) {
        if (!ld(ctx, T4, T1, R_STEP))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; beqz t4; nop
        PSX_BRANCH(ctx, reg(ctx, T4) == 0, 0xBFC0A860, 0xBFC0A750);
    }
    PSX_RESUME(0xBFC0A750)
    PSX_BLOCK(ctx, 0x80030250, 5) {
        if (!ld(ctx, T3, T1, R_PROGRESS))
            PSX_LEAVE();
        steps(ctx, 4);                                  // lui v0, 0x0100; slt v0, t3, v0; bnez v0; nop
        set(ctx, V0, sreg(ctx, T3) < int32_t(ONE) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0A76C, 0xBFC0A764);
    }
    PSX_RESUME(0xBFC0A764)
    PSX_BLOCK(ctx, 0x80030264, 2) {
        if (!st(ctx, ZERO, T1, R_STEP))
            PSX_LEAVE();
        steps(ctx, 1);                                  // move t4, zero
        set(ctx, T4, 0);
        PSX_GOTO(ctx, 0xBFC0A76C);
    }
    PSX_RESUME(0xBFC0A76C)
    PSX_BLOCK(ctx, 0x8003026C, 5) {
        if (!ld(ctx, V0, T1, R_KIND))
            PSX_LEAVE();
        if (!ld(ctx, A0, T1, R_LIVE))
            PSX_LEAVE();
        steps(ctx, 3);                                  // li v1, 2; beq v0, v1; sra t5, t3, 16
        set(ctx, V1, 2);
        set(ctx, T5, uint32_t(sreg(ctx, T3) >> 16));
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC0A800, 0xBFC0A780);
    }
    PSX_RESUME(0xBFC0A780)
    PSX_BLOCK(ctx, 0x80030280, 3) {
        steps(ctx, 3);                                  // sltiu v1, v0, 2; beqz v1; nop
        set(ctx, V1, reg(ctx, V0) < 2 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0A7C0, 0xBFC0A78C);
    }
    PSX_RESUME(0xBFC0A78C)
    PSX_BLOCK(ctx, 0x8003028C, 13) {
        if (!ld(ctx, V0, T1, R_START))
            PSX_LEAVE();
        if (!ld(ctx, V1, T1, R_TARGET))
            PSX_LEAVE();
        steps(ctx, 2);                                  // li a1, 256; subu a1, a1, t5
        set(ctx, A1, 256 - reg(ctx, T5));
        mult(ctx, V0, A1);
        mflo(ctx, V0);
        mult(ctx, V1, T5);
        mflo(ctx, V1);
        steps(ctx, 2);                                  // addu; srl
        set(ctx, V0, (reg(ctx, V0) + reg(ctx, V1)) >> 8);
        if (!st(ctx, V0, A0, 0))
            PSX_LEAVE();
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0A848);
    }
    PSX_RESUME(0xBFC0A7C0)
    PSX_BLOCK(ctx, 0x800302C0, 3) {
        steps(ctx, 3);                                  // li v1, 3; bne v0, v1; nop
        set(ctx, V1, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0A848, 0xBFC0A7CC);
    }
    PSX_RESUME(0xBFC0A7CC)
    PSX_BLOCK(ctx, 0x800302CC, 11) {
        lbu(ctx, A1, T1, R_START);
        lbu(ctx, A2, T1, R_START + 1);
        lbu(ctx, A3, T1, R_START + 2);
        lbu(ctx, V0, T1, R_TARGET);
        if (!st(ctx, V0, SP, 16))
            PSX_LEAVE();
        lbu(ctx, V0, T1, R_TARGET + 1);
        if (!st(ctx, V0, SP, 20))
            PSX_LEAVE();
        lbu(ctx, V0, T1, R_TARGET + 2);
        if (!st(ctx, V0, SP, 24))
            PSX_LEAVE();
        steps(ctx, 1);                                  // jal blend
        if (!st(ctx, T5, SP, 28))
            PSX_LEAVE();
        PSX_CALL(ctx, BLEND, 0x800302F8);
    }
    PSX_RESUME(0xBFC0A7F8)
    PSX_BLOCK(ctx, 0x800302F8, 2) {
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0A848);
    }
    PSX_RESUME(0xBFC0A800)
    PSX_BLOCK(ctx, 0x80030300, 18) {
        if (!ld(ctx, V0, T1, R_START))
            PSX_LEAVE();
        if (!ld(ctx, V1, T1, R_TARGET))
            PSX_LEAVE();
        steps(ctx, 2);                                  // lui a1, 0x0100; subu a1, a1, t3
        set(ctx, A1, ONE - reg(ctx, T3));
        fx(ctx, V0, V0, A1, A2);
        fx(ctx, V1, V1, T3, A2);
        steps(ctx, 1);                                  // addu v0, v0, v1
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        if (!st(ctx, V0, A0, 0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0A848);
    }
    PSX_RESUME(0xBFC0A848)
    PSX_BLOCK(ctx, 0x80030348, 4) {
        steps(ctx, 4);                                  // addu v0, t3, t4; lui v1, 0x0100; slt a1, v1, v0; beqz a1
        set(ctx, V0, reg(ctx, T3) + reg(ctx, T4));
        set(ctx, V1, ONE);
        set(ctx, A1, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0xBFC0A85C, 0xBFC0A858);
    }
    PSX_RESUME(0xBFC0A858)
    PSX_BLOCK(ctx, 0x80030358, 1) {
        steps(ctx, 1);                                  // move v0, v1
        set(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0xBFC0A85C);
    }
    PSX_RESUME(0xBFC0A85C)
    PSX_BLOCK(ctx, 0x8003035C, 1) {
        if (!st(ctx, V0, T1, R_PROGRESS))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0A860);
    }
    PSX_RESUME(0xBFC0A860)
    PSX_BLOCK(ctx, 0x80030360, 3) {
        steps(ctx, 3);                                  // addiu t1, t1, 24; bne t1, t2; nop
        set(ctx, T1, reg(ctx, T1) + RAMP_ENTRY);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, T2), 0xBFC0A740, 0xBFC0A86C);
    }
    PSX_RESUME(0xBFC0A86C)
    PSX_BLOCK(ctx, 0x8003036C, 6) {
        if (!ld(ctx, S4, S0, FRAME_COUNT))
            PSX_LEAVE();
        if (!ld(ctx, S1, S0, FRAME_RATE))
            PSX_LEAVE();
        steps(ctx, 1);                                  // addiu v0, s4, 1
        set(ctx, V0, reg(ctx, S4) + 1);
        if (!st(ctx, V0, S0, FRAME_COUNT))
            PSX_LEAVE();
        steps(ctx, 2);                                  // bne s4, s1; nop
        PSX_BRANCH(ctx, reg(ctx, S4) != reg(ctx, S1), 0xBFC0A88C, 0xBFC0A884);
    }
    PSX_RESUME(0xBFC0A884)
    PSX_BLOCK(ctx, 0x80030384, 2) {
        steps(ctx, 1);                                  // li v0, 1
        set(ctx, V0, 1);
        if (!st(ctx, V0, S0, INTRO_DONE))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0A88C);
    }
    PSX_RESUME(0xBFC0A88C)
    PSX_BLOCK(ctx, 0x8003038C, 11) {
        // sll v0, s1, 2; addu v0, v0, s4; sll v1, s1, 2; addu v1, v1, s1
        steps(ctx, 4);
        set(ctx, V0, (reg(ctx, S1) << 2) + reg(ctx, S4));
        set(ctx, V1, (reg(ctx, S1) << 2) + reg(ctx, S1));
        remainder(ctx, V0, V0, V1);
        steps(ctx, 3);                                  // li v1, 1; bne v0, v1; nop
        set(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0A8D4, 0xBFC0A8B8);
    }
    PSX_RESUME(0xBFC0A8B8)
    PSX_BLOCK(ctx, 0x800303B8, 4) {
        if (!st(ctx, ZERO, S0, OUTLINE_FRAME))
            PSX_LEAVE();
        steps(ctx, 3);                                  // addiu a0, s0, %lo(screen points); jal hull; li a1, 8
        set(ctx, A0, VAR_PAGE + SCREEN_POINTS);
        set(ctx, A1, 8);
        PSX_CALL(ctx, HULL, 0x800303C8);
    }
    PSX_RESUME(0xBFC0A8C8)
    PSX_BLOCK(ctx, 0x800303C8, 3) {
        if (!st(ctx, V0, S0, OUTLINE_COUNT))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal outline request; nop
        PSX_CALL(ctx, ORDER_OUTLINE, 0x800303D4);
    }
    PSX_RESUME(0xBFC0A8D4)
    PSX_BLOCK(ctx, 0x800303D4, 4) {
        if (!ld(ctx, S6, S0, INTRO_DONE))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; bnez s6; nop
        PSX_BRANCH(ctx, reg(ctx, S6) != 0, 0xBFC0A974, 0xBFC0A8E4);
    }
    PSX_RESUME(0xBFC0A8E4)
    PSX_BLOCK(ctx, 0x800303E4, 31) {
        steps(ctx, 1);                                  // sll v0, s4, 24
        set(ctx, V0, reg(ctx, S4) << 24);
        divide(ctx, V0, V0, S1);
        steps(ctx, 4);                                  // lui/ori v1, 0x01947AE1; lui a0, 0x0100; subu a0, a0, v0
        set(ctx, V1, INTRO_SCALE);
        set(ctx, A0, ONE - reg(ctx, V0));
        fx(ctx, V1, V1, A0, A1);
        steps(ctx, 2);                                  // addu s5, v0, v1; sll v0, s4, 8
        set(ctx, S5, reg(ctx, V0) + reg(ctx, V1));
        set(ctx, V0, reg(ctx, S4) << 8);
        divide(ctx, V0, V0, S1);
        // sll v1, v0, 1; addu v0, v1, v0; lui/ori v1, 0x00FFFFFF; and v0, v0, v1
        steps(ctx, 5);
        set(ctx, V0, (reg(ctx, V0) * 3) & 0x00FFFFFF);
        // li a1, 0x800; subu a1, a1, v0; addiu a0, sp, 0x60; jal rotation; li a2, 2
        steps(ctx, 5);
        set(ctx, A1, HALF_TURN - reg(ctx, V0));
        set(ctx, A0, reg(ctx, SP) + M);
        set(ctx, A2, 2);
        PSX_CALL(ctx, ROTATION, 0x80030460);
    }
    PSX_RESUME(0xBFC0A960)
    PSX_BLOCK(ctx, 0x80030460, 3) {
        steps(ctx, 3);                                  // addiu a0, sp, 0x60; jal scale; move a1, s5
        set(ctx, A0, reg(ctx, SP) + M);
        set(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, SCALE, 0x8003046C);
    }
    PSX_RESUME(0xBFC0A96C)
    PSX_BLOCK(ctx, 0x8003046C, 2) {
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0AB24);
    }
    PSX_RESUME(0xBFC0A974)
    PSX_BLOCK(ctx, 0x80030474, 6) {
        if (!ld(ctx, A1, S0, ANGLE_2))
            PSX_LEAVE();
        // nop; sra a1, a1, 13; addiu a0, sp, M; jal rotation; li a2, 2
        steps(ctx, 5);
        set(ctx, A1, uint32_t(sreg(ctx, A1) >> 13));
        set(ctx, A0, reg(ctx, SP) + M);
        set(ctx, A2, 2);
        PSX_CALL(ctx, ROTATION, 0x8003048C);
    }
    PSX_RESUME(0xBFC0A98C)
    PSX_BLOCK(ctx, 0x8003048C, 6) {
        if (!ld(ctx, A1, S0, ANGLE_0))
            PSX_LEAVE();
        // nop; sra a1, a1, 13; addiu a0, sp, T; jal rotation; li a2, 0
        steps(ctx, 5);
        set(ctx, A1, uint32_t(sreg(ctx, A1) >> 13));
        set(ctx, A0, reg(ctx, SP) + T);
        set(ctx, A2, 0);
        PSX_CALL(ctx, ROTATION, 0x800304A4);
    }
    PSX_RESUME(0xBFC0A9A4)
    PSX_BLOCK(ctx, 0x800304A4, 4) {
        // addiu a0, sp, 0x60; addiu a1, sp, 0x20; jal product; addiu a2, sp, 0x60
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, SP) + M);
        set(ctx, A1, reg(ctx, SP) + T);
        set(ctx, A2, reg(ctx, SP) + M);
        PSX_CALL(ctx, PRODUCT, 0x800304B4);
    }
    PSX_RESUME(0xBFC0A9B4)
    PSX_BLOCK(ctx, 0x800304B4, 6) {
        if (!ld(ctx, A1, S0, ANGLE_1))
            PSX_LEAVE();
        // nop; sra a1, a1, 13; addiu a0, sp, T; jal rotation; li a2, 1
        steps(ctx, 5);
        set(ctx, A1, uint32_t(sreg(ctx, A1) >> 13));
        set(ctx, A0, reg(ctx, SP) + T);
        set(ctx, A2, 1);
        PSX_CALL(ctx, ROTATION, 0x800304CC);
    }
    PSX_RESUME(0xBFC0A9CC)
    PSX_BLOCK(ctx, 0x800304CC, 4) {
        // addiu a0, sp, 0x60; addiu a1, sp, 0x20; jal product; addiu a2, sp, 0x60
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, SP) + M);
        set(ctx, A1, reg(ctx, SP) + T);
        set(ctx, A2, reg(ctx, SP) + M);
        PSX_CALL(ctx, PRODUCT, 0x800304DC);
    }
    PSX_RESUME(0xBFC0A9DC)
    PSX_BLOCK(ctx, 0x800304DC, 4) {
        if (!ld(ctx, A1, S0, SPIN_SCALE))
            PSX_LEAVE();
        steps(ctx, 3);                                  // addiu a0, sp, 0x60; jal scale; nop
        set(ctx, A0, reg(ctx, SP) + M);
        PSX_CALL(ctx, SCALE, 0x800304EC);
    }
    PSX_RESUME(0xBFC0A9EC)
    PSX_BLOCK(ctx, 0x800304EC, 21) {
        if (!ld(ctx, V0, S0, ANGLE_0))
            PSX_LEAVE();
        if (!ld(ctx, V1, S0, RATE_0))
            PSX_LEAVE();
        if (!ld(ctx, A0, S0, ACCEL_0))
            PSX_LEAVE();
        steps(ctx, 2);                                  // addu v0, v0, v1; addu v1, v1, a0
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        set(ctx, V1, reg(ctx, V1) + reg(ctx, A0));
        if (!st(ctx, V0, S0, ANGLE_0))
            PSX_LEAVE();
        if (!st(ctx, V1, S0, RATE_0))
            PSX_LEAVE();
        if (!ld(ctx, V0, S0, ANGLE_1))
            PSX_LEAVE();
        if (!ld(ctx, V1, S0, RATE_1))
            PSX_LEAVE();
        if (!ld(ctx, A0, S0, ACCEL_1))
            PSX_LEAVE();
        steps(ctx, 2);                                  // addu v0, v0, v1; addu v1, v1, a0
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        set(ctx, V1, reg(ctx, V1) + reg(ctx, A0));
        if (!st(ctx, V0, S0, ANGLE_1))
            PSX_LEAVE();
        if (!st(ctx, V1, S0, RATE_1))
            PSX_LEAVE();
        if (!ld(ctx, V0, S0, ANGLE_2))
            PSX_LEAVE();
        if (!ld(ctx, V1, S0, RATE_2))
            PSX_LEAVE();
        if (!ld(ctx, A0, S0, ACCEL_2))
            PSX_LEAVE();
        steps(ctx, 2);                                  // addu v0, v0, v1; addu v1, v1, a0
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        set(ctx, V1, reg(ctx, V1) + reg(ctx, A0));
        if (!st(ctx, V0, S0, ANGLE_2))
            PSX_LEAVE();
        if (!st(ctx, V1, S0, RATE_2))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AA40);
    }
    PSX_RESUME(0xBFC0AA40)
    PSX_BLOCK(ctx, 0x80030540, 5) {
        if (!ld(ctx, V0, S0, ANGLE_0))
            PSX_LEAVE();
        steps(ctx, 4);                                  // lui v1, 0x0100; slt a0, v0, v1; bnez a0; nop
        set(ctx, V1, ONE);
        set(ctx, A0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0xBFC0AA68, 0xBFC0AA54);
    }
    PSX_RESUME(0xBFC0AA54)
    PSX_BLOCK(ctx, 0x80030554, 4) {
        steps(ctx, 4);                                  // subu v0, v0, v1; slt a0, v0, v1; beqz a0; nop
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        set(ctx, A0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0AA54, 0xBFC0AA64);
    }
    PSX_RESUME(0xBFC0AA64)
    PSX_BLOCK(ctx, 0x80030564, 1) {
        if (!st(ctx, V0, S0, ANGLE_0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AA68);
    }
    PSX_RESUME(0xBFC0AA68)
    PSX_BLOCK(ctx, 0x80030568, 5) {
        if (!ld(ctx, V0, S0, ANGLE_1))
            PSX_LEAVE();
        steps(ctx, 4);                                  // lui v1, 0x0100; slt a0, v0, v1; bnez a0; nop
        set(ctx, V1, ONE);
        set(ctx, A0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0xBFC0AA90, 0xBFC0AA7C);
    }
    PSX_RESUME(0xBFC0AA7C)
    PSX_BLOCK(ctx, 0x8003057C, 4) {
        steps(ctx, 4);                                  // subu v0, v0, v1; slt a0, v0, v1; beqz a0; nop
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        set(ctx, A0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0AA7C, 0xBFC0AA8C);
    }
    PSX_RESUME(0xBFC0AA8C)
    PSX_BLOCK(ctx, 0x8003058C, 1) {
        if (!st(ctx, V0, S0, ANGLE_1))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AA90);
    }
    PSX_RESUME(0xBFC0AA90)
    PSX_BLOCK(ctx, 0x80030590, 5) {
        if (!ld(ctx, V0, S0, ANGLE_2))
            PSX_LEAVE();
        steps(ctx, 4);                                  // lui v1, 0x0100; slt a0, v0, v1; bnez a0; nop
        set(ctx, V1, ONE);
        set(ctx, A0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) != 0, 0xBFC0AAB8, 0xBFC0AAA4);
    }
    PSX_RESUME(0xBFC0AAA4)
    PSX_BLOCK(ctx, 0x800305A4, 4) {
        steps(ctx, 4);                                  // subu v0, v0, v1; slt a0, v0, v1; beqz a0; nop
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        set(ctx, A0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0AAA4, 0xBFC0AAB4);
    }
    PSX_RESUME(0xBFC0AAB4)
    PSX_BLOCK(ctx, 0x800305B4, 1) {
        if (!st(ctx, V0, S0, ANGLE_2))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AAB8);
    }
    PSX_RESUME(0xBFC0AAB8)
    PSX_BLOCK(ctx, 0x800305B8, 4) {
        if (!ld(ctx, V0, S0, ANGLE_0))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC0AADC, 0xBFC0AAC8);
    }
    PSX_RESUME(0xBFC0AAC8)
    PSX_BLOCK(ctx, 0x800305C8, 4) {
        steps(ctx, 4);                                  // lui v1, 0x0100; addu v0, v0, v1; bltz v0; nop
        set(ctx, V1, ONE);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0xBFC0AAC8, 0xBFC0AAD8);
    }
    PSX_RESUME(0xBFC0AAD8)
    PSX_BLOCK(ctx, 0x800305D8, 1) {
        if (!st(ctx, V0, S0, ANGLE_0))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AADC);
    }
    PSX_RESUME(0xBFC0AADC)
    PSX_BLOCK(ctx, 0x800305DC, 4) {
        if (!ld(ctx, V0, S0, ANGLE_1))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC0AB00, 0xBFC0AAEC);
    }
    PSX_RESUME(0xBFC0AAEC)
    PSX_BLOCK(ctx, 0x800305EC, 4) {
        steps(ctx, 4);                                  // lui v1, 0x0100; addu v0, v0, v1; bltz v0; nop
        set(ctx, V1, ONE);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0xBFC0AAEC, 0xBFC0AAFC);
    }
    PSX_RESUME(0xBFC0AAFC)
    PSX_BLOCK(ctx, 0x800305FC, 1) {
        if (!st(ctx, V0, S0, ANGLE_1))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AB00);
    }
    PSX_RESUME(0xBFC0AB00)
    PSX_BLOCK(ctx, 0x80030600, 4) {
        if (!ld(ctx, V0, S0, ANGLE_2))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; bgez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0xBFC0AB24, 0xBFC0AB10);
    }
    PSX_RESUME(0xBFC0AB10)
    PSX_BLOCK(ctx, 0x80030610, 4) {
        steps(ctx, 4);                                  // lui v1, 0x0100; addu v0, v0, v1; bltz v0; nop
        set(ctx, V1, ONE);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0xBFC0AB10, 0xBFC0AB20);
    }
    PSX_RESUME(0xBFC0AB20)
    PSX_BLOCK(ctx, 0x80030620, 1) {
        if (!st(ctx, V0, S0, ANGLE_2))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AB24);
    }
    PSX_RESUME(0xBFC0AB24)
    PSX_BLOCK(ctx, 0x80030624, 3) {
        // move s1, zero; addiu s2, s0, %lo(corners); addiu s3, s0, %lo(screen points)
        steps(ctx, 3);
        set(ctx, S1, 0);
        set(ctx, S2, VAR_PAGE + CORNERS);
        set(ctx, S3, VAR_PAGE + SCREEN_POINTS);
        PSX_GOTO(ctx, 0xBFC0AB30);
    }
    PSX_RESUME(0xBFC0AB30)
    PSX_BLOCK(ctx, 0x80030630, 4) {
        // addiu a0, sp, 0x60; move a1, s2; jal transform; addiu a2, sp, 0x20
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, SP) + M);
        set(ctx, A1, reg(ctx, S2));
        set(ctx, A2, reg(ctx, SP) + W);
        PSX_CALL(ctx, TRANSFORM, 0x80030640);
    }
    PSX_RESUME(0xBFC0AB40)
    PSX_BLOCK(ctx, 0x80030640, 2) {
        steps(ctx, 2);                                  // beqz s6; nop
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC0AB48, 0xBFC0AB64);
    }
    PSX_RESUME(0xBFC0AB48)
    PSX_BLOCK(ctx, 0x80030648, 7) {
        if (!ld(ctx, V0, SP, W))
            PSX_LEAVE();
        if (!ld(ctx, V1, SP, W + 4))
            PSX_LEAVE();
        steps(ctx, 1);                                  // nop
        if (!st(ctx, V0, S3, 0))
            PSX_LEAVE();
        if (!st(ctx, V1, S3, 4))
            PSX_LEAVE();
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0ABC0);
    }
    PSX_RESUME(0xBFC0AB64)
    PSX_BLOCK(ctx, 0x80030664, 6) {
        if (!ld(ctx, V0, SP, W + 8))
            PSX_LEAVE();
        // nop; lui a1, 0x0D00; subu a1, a1, v0; jal divide; lui a0, 0x0C00
        steps(ctx, 5);
        set(ctx, A1, PROJECTION_DEPTH - reg(ctx, V0));
        set(ctx, A0, PROJECTION_SCALE);
        PSX_CALL(ctx, DIVIDE, 0x8003067C);
    }
    PSX_RESUME(0xBFC0AB7C)
    PSX_BLOCK(ctx, 0x8003067C, 17) {
        if (!ld(ctx, A0, SP, W))
            PSX_LEAVE();
        if (!ld(ctx, A1, SP, W + 4))
            PSX_LEAVE();
        steps(ctx, 1);                                  // nop
        fx(ctx, A0, A0, V0, T0);
        fx(ctx, A1, A1, V0, T0);
        if (!st(ctx, A0, S3, 0))
            PSX_LEAVE();
        if (!st(ctx, A1, S3, 4))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0ABC0);
    }
    PSX_RESUME(0xBFC0ABC0)
    PSX_BLOCK(ctx, 0x800306C0, 6) {
        // addiu s1, 1; addiu s2, 12; addiu s3, 8; slti v0, s1, 8; bnez v0; nop
        steps(ctx, 6);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) + 12);
        set(ctx, S3, reg(ctx, S3) + 8);
        PSX_BRANCH(ctx, reg(ctx, S1) < 8, 0xBFC0AB30, 0xBFC0ABD8);
    }
    PSX_RESUME(0xBFC0ABD8)
    PSX_BLOCK(ctx, 0x800306D8, 2) {
        steps(ctx, 2);                                  // beqz s6; nop
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC0ABE0, 0xBFC0AC08);
    }
    PSX_RESUME(0xBFC0ABE0)
    PSX_BLOCK(ctx, 0x800306E0, 10) {
        steps(ctx, 2);                                  // lui v0, 0x0100; lui v1, 0xFF00
        set(ctx, V0, ONE);
        set(ctx, V1, HIDDEN);
        if (!st(ctx, V0, S0, FACE_DEPTH))
            PSX_LEAVE();
        for (int16_t k = 1; k < 6; ++k) {
            if (!st(ctx, V1, S0, int16_t(FACE_DEPTH + 4 * k)))
                PSX_LEAVE();
        }
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0AC3C);
    }
    PSX_RESUME(0xBFC0AC08)
    PSX_BLOCK(ctx, 0x80030708, 3) {
        // move s1, zero; addiu s2, s0, %lo(normals); addiu s3, s0, %lo(face depths)
        steps(ctx, 3);
        set(ctx, S1, 0);
        set(ctx, S2, VAR_PAGE + NORMALS);
        set(ctx, S3, VAR_PAGE + FACE_DEPTH);
        PSX_GOTO(ctx, 0xBFC0AC14);
    }
    PSX_RESUME(0xBFC0AC14)
    PSX_BLOCK(ctx, 0x80030714, 3) {
        steps(ctx, 3);                                  // addiu a0, sp, 0x60; jal depth row; move a1, s2
        set(ctx, A0, reg(ctx, SP) + M);
        set(ctx, A1, reg(ctx, S2));
        PSX_CALL(ctx, DEPTH, 0x80030720);
    }
    PSX_RESUME(0xBFC0AC20)
    PSX_BLOCK(ctx, 0x80030720, 7) {
        if (!st(ctx, V0, S3, 0))
            PSX_LEAVE();
        // addiu s1, 1; addiu s2, 12; addiu s3, 4; slti v0, s1, 6; bnez v0; nop
        steps(ctx, 6);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) + 12);
        set(ctx, S3, reg(ctx, S3) + 4);
        PSX_BRANCH(ctx, reg(ctx, S1) < 6, 0xBFC0AC14, 0xBFC0AC3C);
    }
    PSX_RESUME(0xBFC0AC3C)
    PSX_BLOCK(ctx, 0x8003073C, 4) {
        if (!ld(ctx, A0, S0, FRAME_RATE))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; jal service step; nop
        PSX_CALL(ctx, CD_STEP, 0x8003074C);
    }
    PSX_RESUME(0xBFC0AC4C)
    PSX_BLOCK(ctx, 0x8003074C, 2) {
        steps(ctx, 2);                                  // jal problem test; nop
        PSX_CALL(ctx, CD_PROBLEM, 0x80030754);
    }
    PSX_RESUME(0xBFC0AC54)
    PSX_BLOCK(ctx, 0x80030754, 3) {
        steps(ctx, 3);                                  // move s5, v0; jal identified test; nop
        set(ctx, S5, reg(ctx, V0));
        PSX_CALL(ctx, CD_IDENT, 0x80030760);
    }
    PSX_RESUME(0xBFC0AC60)
    PSX_BLOCK(ctx, 0x80030760, 3) {
        steps(ctx, 3);                                  // move s6, v0; beqz s5; nop
        set(ctx, S6, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0xBFC0ACB0, 0xBFC0AC6C);
    }
    PSX_RESUME(0xBFC0AC6C)
    PSX_BLOCK(ctx, 0x8003076C, 4) {
        if (!ld(ctx, V0, S0, PROBLEM_SHOWN))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0ACA8, 0xBFC0AC7C);
    }
    PSX_RESUME(0xBFC0AC7C)
    PSX_BLOCK(ctx, 0x8003077C, 4) {
        steps(ctx, 1);                                  // li v0, 1
        set(ctx, V0, 1);
        if (!st(ctx, V0, S0, PROBLEM_SHOWN))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal problem request; nop
        PSX_CALL(ctx, ORDER_PROBLEM, 0x8003078C);
    }
    PSX_RESUME(0xBFC0AC8C)
    PSX_BLOCK(ctx, 0x8003078C, 2) {
        steps(ctx, 2);                                  // jal preset; li a0, 2
        set(ctx, A0, 2);
        PSX_CALL(ctx, PRESET, 0x80030794);
    }
    PSX_RESUME(0xBFC0AC94)
    PSX_BLOCK(ctx, 0x80030794, 5) {
        steps(ctx, 2);                                  // lui v0, 0x1F80; addiu v1, s0, %lo(problem text)
        set(ctx, V0, IO_PAGE);
        set(ctx, V1, VAR_PAGE + TEXT_PROBLEM);
        if (!st(ctx, V1, V0, EXP2_WORD))
            PSX_LEAVE();
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0AD28);
    }
    PSX_RESUME(0xBFC0ACA8)
    PSX_BLOCK(ctx, 0x800307A8, 2) {
        steps(ctx, 2);                                  // beqz s6; nop
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC0AD28, 0xBFC0ACB8);
    }
    PSX_RESUME(0xBFC0ACB0)
    PSX_BLOCK(ctx, 0x800307B0, 2) {
        steps(ctx, 2);                                  // beqz s6; nop
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0xBFC0AD04, 0xBFC0ACB8);
    }
    PSX_RESUME(0xBFC0ACB8)
    PSX_BLOCK(ctx, 0x800307B8, 4) {
        if (!ld(ctx, V0, S0, DISC_CHECKED))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0ACD0, 0xBFC0ACC8);
    }
    PSX_RESUME(0xBFC0ACC8)
    PSX_BLOCK(ctx, 0x800307C8, 2) {
        steps(ctx, 2);                                  // bnez s5; nop
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0xBFC0AD28, 0xBFC0AD04);
    }
    PSX_RESUME(0xBFC0ACD0)
    PSX_BLOCK(ctx, 0x800307D0, 4) {
        steps(ctx, 1);                                  // li v0, 1
        set(ctx, V0, 1);
        if (!st(ctx, V0, S0, DISC_CHECKED))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal rejected test; nop
        PSX_CALL(ctx, CD_REJECT, 0x800307E0);
    }
    PSX_RESUME(0xBFC0ACE0)
    PSX_BLOCK(ctx, 0x800307E0, 2) {
        steps(ctx, 2);                                  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0AD28, 0xBFC0ACE8);
    }
    PSX_RESUME(0xBFC0ACE8)
    PSX_BLOCK(ctx, 0x800307E8, 3) {
        steps(ctx, 3);                                  // addiu a0, s0, %lo(accepted text); jal print; nop
        set(ctx, A0, VAR_PAGE + TEXT_ACCEPTED);
        PSX_CALL(ctx, PRINT, 0x800307F4);
    }
    PSX_RESUME(0xBFC0ACF4)
    PSX_BLOCK(ctx, 0x800307F4, 4) {
        steps(ctx, 1);                                  // li v0, 1
        set(ctx, V0, 1);
        if (!st(ctx, V0, S0, DISC_ACCEPTED))
            PSX_LEAVE();
        steps(ctx, 2);                                  // b; nop
        PSX_GOTO(ctx, 0xBFC0AD28);
    }
    PSX_RESUME(0xBFC0AD04)
    PSX_BLOCK(ctx, 0x80030804, 4) {
        if (!ld(ctx, V0, S0, PROBLEM_SHOWN))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0AD28, 0xBFC0AD14);
    }
    PSX_RESUME(0xBFC0AD14)
    PSX_BLOCK(ctx, 0x80030814, 3) {
        if (!st(ctx, ZERO, S0, PROBLEM_SHOWN))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal loop request; nop
        PSX_CALL(ctx, ORDER_LOOP, 0x80030820);
    }
    PSX_RESUME(0xBFC0AD20)
    PSX_BLOCK(ctx, 0x80030820, 2) {
        steps(ctx, 2);                                  // jal preset; move a0, zero
        set(ctx, A0, 0);
        PSX_CALL(ctx, PRESET, 0x80030828);
    }
    PSX_RESUME(0xBFC0AD28)
    PSX_BLOCK(ctx, 0x80030828, 4) {
        steps(ctx, 4);                                  // lui/addiu a1, callback; jal vertical-blank wait; li a0, 1
        set(ctx, A1, VBLANK_CALLBACK);
        set(ctx, A0, 1);
        PSX_CALL(ctx, VBLANK_WAIT, 0x80030838);
    }
    PSX_RESUME(0xBFC0AD38)
    PSX_BLOCK(ctx, 0x80030838, 4) {
        if (!ld(ctx, A1, S0, BACK))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; jal clear; move a0, zero
        set(ctx, A0, 0);
        PSX_CALL(ctx, CLEAR, 0x80030848);
    }
    PSX_RESUME(0xBFC0AD48)
    PSX_BLOCK(ctx, 0x80030848, 4) {
        if (!ld(ctx, V0, S0, OUTLINE_COUNT))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0AEE4, 0xBFC0AD58);
    }
    PSX_RESUME(0xBFC0AD58)
    PSX_BLOCK(ctx, 0x80030858, 25) {
        if (!ld(ctx, S3, S0, OUTLINE_FRAME))
            PSX_LEAVE();
        if (!ld(ctx, S1, S0, FRAME_RATE))
            PSX_LEAVE();
        steps(ctx, 2);                                  // nop; addiu v0, s3, 1
        set(ctx, V0, reg(ctx, S3) + 1);
        if (!st(ctx, V0, S0, OUTLINE_FRAME))
            PSX_LEAVE();
        // sll v0, s3, 8; sll v1, s3, 9; addu v0, v1, v0; sll s1, s1, 1
        steps(ctx, 4);
        set(ctx, V0, (reg(ctx, S3) << 9) + (reg(ctx, S3) << 8));
        set(ctx, S1, reg(ctx, S1) << 1);
        divide(ctx, V0, V0, S1);
        lbu(ctx, A1, S0, LIGHT);
        lbu(ctx, A2, S0, LIGHT + 1);
        lbu(ctx, A3, S0, LIGHT + 2);
        lbu(ctx, V1, S0, BACK);
        if (!st(ctx, V1, SP, 16))
            PSX_LEAVE();
        lbu(ctx, V1, S0, BACK + 1);
        if (!st(ctx, V1, SP, 20))
            PSX_LEAVE();
        lbu(ctx, V1, S0, BACK + 2);
        if (!st(ctx, V1, SP, 24))
            PSX_LEAVE();
        if (!st(ctx, V0, SP, 28))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal blend; addiu a0, sp, 0x60
        set(ctx, A0, reg(ctx, SP) + COLOUR);
        PSX_CALL(ctx, BLEND, 0x800308BC);
    }
    PSX_RESUME(0xBFC0ADBC)
    PSX_BLOCK(ctx, 0x800308BC, 6) {
        steps(ctx, 1);                                  // lui v0, 0x1F80
        set(ctx, V0, IO_PAGE);
        if (!ld(ctx, V0, V0, GP1))
            PSX_LEAVE();
        steps(ctx, 4);                                  // nop; lui v1, 0x0400; and v0, v0, v1; beqz v0
        set(ctx, V0, reg(ctx, V0) & GPU_READY);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0ADBC, 0xBFC0ADD4);
    }
    PSX_RESUME(0xBFC0ADD4)
    PSX_BLOCK(ctx, 0x800308D4, 31) {
        lbu(ctx, V0, SP, COLOUR);
        lbu(ctx, V1, SP, COLOUR + 1);
        lbu(ctx, A0, SP, COLOUR + 2);
        steps(ctx, 6);                                  // sll a0, 16; sll v1, 8; or; or; lui a1, 0x4800; or
        set(ctx, V0, POLYLINE | reg(ctx, A0) << 16 | reg(ctx, V1) << 8 | reg(ctx, V0));
        steps(ctx, 1);                                  // lui v1, 0x1F80
        set(ctx, V1, IO_PAGE);
        if (!st(ctx, V0, V1, GP0))
            PSX_LEAVE();
        steps(ctx, 3);                                  // sll v0, s3, 1; addu v0, v0, s3; sll v0, v0, 24
        set(ctx, V0, (reg(ctx, S3) * 3) << 24);
        divide(ctx, V0, V0, S1);
        steps(ctx, 3);                                  // lui a0, 0x0100; subu a0, a0, v0; lui v1, 0x01C0
        set(ctx, A0, ONE - reg(ctx, V0));
        set(ctx, V1, OUTLINE_GROWTH);
        fx(ctx, V1, V1, V0, A1);
        // addu s5, a0, v1; move s1, zero; addiu s2, s0, %lo(hull list); addiu s4, sp, 0x20
        steps(ctx, 4);
        set(ctx, S5, reg(ctx, A0) + reg(ctx, V1));
        set(ctx, S1, 0);
        set(ctx, S2, VAR_PAGE + HULL_LIST);
        set(ctx, S4, reg(ctx, SP) + OUTLINE_POINTS);
        PSX_GOTO(ctx, 0xBFC0AE50);
    }
    PSX_RESUME(0xBFC0AE50)
    PSX_BLOCK(ctx, 0x80030950, 19) {
        if (!ld(ctx, V0, S2, 0))
            PSX_LEAVE();
        if (!ld(ctx, V1, S2, 4))
            PSX_LEAVE();
        steps(ctx, 1);                                  // nop
        fx(ctx, V0, V0, S5, A1);
        fx(ctx, V1, V1, S5, A1);
        if (!st(ctx, V0, S4, 0))
            PSX_LEAVE();
        if (!st(ctx, V1, S4, 4))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal vertex; move a0, s4
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, VERTEX, 0x8003099C);
    }
    PSX_RESUME(0xBFC0AE9C)
    PSX_BLOCK(ctx, 0x8003099C, 8) {
        if (!ld(ctx, V0, S0, OUTLINE_COUNT))
            PSX_LEAVE();
        // addiu s1, 1; addiu s2, 8; addiu s4, 8; nop; slt v0, s1, v0; bnez v0; nop
        steps(ctx, 7);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) + 8);
        set(ctx, S4, reg(ctx, S4) + 8);
        set(ctx, V0, sreg(ctx, S1) < sreg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0AE50, 0xBFC0AEBC);
    }
    PSX_RESUME(0xBFC0AEBC)
    PSX_BLOCK(ctx, 0x800309BC, 2) {
        steps(ctx, 2);                                  // jal vertex; addiu a0, sp, 0x20
        set(ctx, A0, reg(ctx, SP) + OUTLINE_POINTS);
        PSX_CALL(ctx, VERTEX, 0x800309C4);
    }
    PSX_RESUME(0xBFC0AEC4)
    PSX_BLOCK(ctx, 0x800309C4, 7) {
        steps(ctx, 3);                                  // lui v0, 0x1F80; lui/ori v1, 0x50005000
        set(ctx, V0, IO_PAGE);
        set(ctx, V1, POLYLINE_END);
        if (!st(ctx, V1, V0, GP0))
            PSX_LEAVE();
        steps(ctx, 3);                                  // slti v0, s3, 40; bnez v0; nop
        set(ctx, V0, sreg(ctx, S3) < OUTLINE_PASSES ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0AEE4, 0xBFC0AEE0);
    }
    PSX_RESUME(0xBFC0AEE0)
    PSX_BLOCK(ctx, 0x800309E0, 1) {
        if (!st(ctx, ZERO, S0, OUTLINE_COUNT))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AEE4);
    }
    PSX_RESUME(0xBFC0AEE4)
    PSX_BLOCK(ctx, 0x800309E4, 3) {
        // move s1, zero; move s3, zero; addiu s2, s0, %lo(face depths)
        steps(ctx, 3);
        set(ctx, S1, 0);
        set(ctx, S3, 0);
        set(ctx, S2, VAR_PAGE + FACE_DEPTH);
        PSX_GOTO(ctx, 0xBFC0AEF0);
    }
    PSX_RESUME(0xBFC0AEF0)
    PSX_BLOCK(ctx, 0x800309F0, 4) {
        if (!ld(ctx, V0, S2, 0))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; blez v0; nop
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0xBFC0AF10, 0xBFC0AF00);
    }
    PSX_RESUME(0xBFC0AF00)
    PSX_BLOCK(ctx, 0x80030A00, 4) {
        steps(ctx, 2);                                  // sll v0, s3, 2; addu v0, sp, v0
        set(ctx, V0, reg(ctx, SP) + (reg(ctx, S3) << 2));
        if (!st(ctx, S1, V0, FACE_LIST))
            PSX_LEAVE();
        steps(ctx, 1);                                  // addiu s3, s3, 1
        set(ctx, S3, reg(ctx, S3) + 1);
        PSX_GOTO(ctx, 0xBFC0AF10);
    }
    PSX_RESUME(0xBFC0AF10)
    PSX_BLOCK(ctx, 0x80030A10, 5) {
        steps(ctx, 5);                                  // addiu s1, 1; addiu s2, 4; slti v0, s1, 6; bnez v0; nop
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) + 4);
        PSX_BRANCH(ctx, reg(ctx, S1) < 6, 0xBFC0AEF0, 0xBFC0AF24);
    }
    PSX_RESUME(0xBFC0AF24)
    PSX_BLOCK(ctx, 0x80030A24, 2) {
        steps(ctx, 2);                                  // addiu s4, s3, -1; move s5, zero
        set(ctx, S4, reg(ctx, S3) - 1);
        set(ctx, S5, 0);
        PSX_GOTO(ctx, 0xBFC0AF2C);
    }
    PSX_RESUME(0xBFC0AF2C)
    PSX_BLOCK(ctx, 0x80030A2C, 3) {
        steps(ctx, 3);                                  // slt v0, s5, s4; beqz v0; nop
        set(ctx, V0, sreg(ctx, S5) < sreg(ctx, S4) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0AF9C, 0xBFC0AF38);
    }
    PSX_RESUME(0xBFC0AF38)
    PSX_BLOCK(ctx, 0x80030A38, 2) {
        steps(ctx, 2);                                  // subu s6, s4, s5; move s1, zero
        set(ctx, S6, reg(ctx, S4) - reg(ctx, S5));
        set(ctx, S1, 0);
        PSX_GOTO(ctx, 0xBFC0AF40);
    }
    PSX_RESUME(0xBFC0AF40)
    PSX_BLOCK(ctx, 0x80030A40, 3) {
        steps(ctx, 3);                                  // slt v0, s1, s6; beqz v0; nop
        set(ctx, V0, sreg(ctx, S1) < sreg(ctx, S6) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0AF94, 0xBFC0AF4C);
    }
    PSX_RESUME(0xBFC0AF4C)
    PSX_BLOCK(ctx, 0x80030A4C, 14) {
        steps(ctx, 2);                                  // sll v0, s1, 2; addu v0, sp, v0
        set(ctx, V0, reg(ctx, SP) + (reg(ctx, S1) << 2));
        if (!ld(ctx, A0, V0, FACE_LIST))
            PSX_LEAVE();
        if (!ld(ctx, A1, V0, FACE_LIST + 4))
            PSX_LEAVE();
        // sll a2, a0, 2; addu a2, s0, a2; sll a3, a1, 2; addu a3, s0, a3
        steps(ctx, 4);
        set(ctx, A2, VAR_PAGE + (reg(ctx, A0) << 2));
        set(ctx, A3, VAR_PAGE + (reg(ctx, A1) << 2));
        if (!ld(ctx, A2, A2, FACE_DEPTH))
            PSX_LEAVE();
        if (!ld(ctx, A3, A3, FACE_DEPTH))
            PSX_LEAVE();
        steps(ctx, 4);                                  // nop; slt v1, a3, a2; beqz v1; nop
        set(ctx, V1, sreg(ctx, A3) < sreg(ctx, A2) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC0AF8C, 0xBFC0AF84);
    }
    PSX_RESUME(0xBFC0AF84)
    PSX_BLOCK(ctx, 0x80030A84, 2) {
        if (!st(ctx, A1, V0, FACE_LIST))
            PSX_LEAVE();
        if (!st(ctx, A0, V0, FACE_LIST + 4))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC0AF8C);
    }
    PSX_RESUME(0xBFC0AF8C)
    PSX_BLOCK(ctx, 0x80030A8C, 2) {
        steps(ctx, 2);                                  // b; addiu s1, s1, 1
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0xBFC0AF40);
    }
    PSX_RESUME(0xBFC0AF94)
    PSX_BLOCK(ctx, 0x80030A94, 2) {
        steps(ctx, 2);                                  // b; addiu s5, s5, 1
        set(ctx, S5, reg(ctx, S5) + 1);
        PSX_GOTO(ctx, 0xBFC0AF2C);
    }
    PSX_RESUME(0xBFC0AF9C)
    PSX_BLOCK(ctx, 0x80030A9C, 2) {
        steps(ctx, 2);                                  // move s1, zero; addiu s2, sp, 0x20
        set(ctx, S1, 0);
        set(ctx, S2, reg(ctx, SP) + FACE_LIST);
        PSX_GOTO(ctx, 0xBFC0AFA4);
    }
    PSX_RESUME(0xBFC0AFA4)
    PSX_BLOCK(ctx, 0x80030AA4, 3) {
        steps(ctx, 3);                                  // slt v0, s1, s3; beqz v0; nop
        set(ctx, V0, sreg(ctx, S1) < sreg(ctx, S3) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0A634, 0xBFC0AFB0);
    }
    PSX_RESUME(0xBFC0AFB0)
    PSX_BLOCK(ctx, 0x80030AB0, 18) {
        if (!ld(ctx, S4, S2, 0))
            PSX_LEAVE();
        steps(ctx, 3);                                  // nop; sll v0, s4, 2; addu v0, s0, v0
        set(ctx, V0, VAR_PAGE + (reg(ctx, S4) << 2));
        if (!ld(ctx, V0, V0, FACE_DEPTH))
            PSX_LEAVE();
        lbu(ctx, A1, S0, SHADE);
        lbu(ctx, A2, S0, SHADE + 1);
        lbu(ctx, A3, S0, SHADE + 2);
        lbu(ctx, V1, S0, LIGHT);
        if (!st(ctx, V1, SP, 16))
            PSX_LEAVE();
        lbu(ctx, V1, S0, LIGHT + 1);
        if (!st(ctx, V1, SP, 20))
            PSX_LEAVE();
        lbu(ctx, V1, S0, LIGHT + 2);
        if (!st(ctx, V1, SP, 24))
            PSX_LEAVE();
        steps(ctx, 1);                                  // sra v0, v0, 16
        set(ctx, V0, uint32_t(sreg(ctx, V0) >> 16));
        if (!st(ctx, V0, SP, 28))
            PSX_LEAVE();
        steps(ctx, 2);                                  // jal blend; addiu a0, sp, 0x60
        set(ctx, A0, reg(ctx, SP) + COLOUR);
        PSX_CALL(ctx, BLEND, 0x80030AF8);
    }
    PSX_RESUME(0xBFC0AFF8)
    PSX_BLOCK(ctx, 0x80030AF8, 6) {
        steps(ctx, 1);                                  // lui v0, 0x1F80
        set(ctx, V0, IO_PAGE);
        if (!ld(ctx, V0, V0, GP1))
            PSX_LEAVE();
        steps(ctx, 4);                                  // nop; lui v1, 0x0400; and v0, v0, v1; beqz v0
        set(ctx, V0, reg(ctx, V0) & GPU_READY);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0AFF8, 0xBFC0B010);
    }
    PSX_RESUME(0xBFC0B010)
    PSX_BLOCK(ctx, 0x80030B10, 13) {
        lbu(ctx, V0, SP, COLOUR);
        lbu(ctx, V1, SP, COLOUR + 1);
        lbu(ctx, A0, SP, COLOUR + 2);
        steps(ctx, 6);                                  // sll a0, 16; sll v1, 8; or; or; lui a1, 0x2800; or
        set(ctx, V0, QUAD | reg(ctx, A0) << 16 | reg(ctx, V1) << 8 | reg(ctx, V0));
        steps(ctx, 1);                                  // lui v1, 0x1F80
        set(ctx, V1, IO_PAGE);
        if (!st(ctx, V0, V1, GP0))
            PSX_LEAVE();
        steps(ctx, 2);                                  // sll v0, s4, 4; addu s5, s0, v0
        set(ctx, S5, VAR_PAGE + (reg(ctx, S4) << 4));
        PSX_GOTO(ctx, 0xBFC0B044);
    }
    PSX_RESUME(0xBFC0B044)
    PSX_BLOCK(ctx, 0x80030B44, 6) {
        if (!ld(ctx, V0, S5, FACE_CORNERS + 0))
            PSX_LEAVE();
        // nop; sll v0, v0, 3; addu a0, s0, v0; jal vertex; addiu a0, a0, %lo(screen points)
        steps(ctx, 5);
        set(ctx, A0, VAR_PAGE + SCREEN_POINTS + (reg(ctx, V0) << 3));
        PSX_CALL(ctx, VERTEX, 0x80030B5C);
    }
    PSX_RESUME(0xBFC0B05C)
    PSX_BLOCK(ctx, 0x80030B5C, 6) {
        if (!ld(ctx, V0, S5, FACE_CORNERS + 4))
            PSX_LEAVE();
        // nop; sll v0, v0, 3; addu a0, s0, v0; jal vertex; addiu a0, a0, %lo(screen points)
        steps(ctx, 5);
        set(ctx, A0, VAR_PAGE + SCREEN_POINTS + (reg(ctx, V0) << 3));
        PSX_CALL(ctx, VERTEX, 0x80030B74);
    }
    PSX_RESUME(0xBFC0B074)
    PSX_BLOCK(ctx, 0x80030B74, 6) {
        if (!ld(ctx, V0, S5, FACE_CORNERS + 12))
            PSX_LEAVE();
        // nop; sll v0, v0, 3; addu a0, s0, v0; jal vertex; addiu a0, a0, %lo(screen points)
        steps(ctx, 5);
        set(ctx, A0, VAR_PAGE + SCREEN_POINTS + (reg(ctx, V0) << 3));
        PSX_CALL(ctx, VERTEX, 0x80030B8C);
    }
    PSX_RESUME(0xBFC0B08C)
    PSX_BLOCK(ctx, 0x80030B8C, 6) {
        if (!ld(ctx, V0, S5, FACE_CORNERS + 8))
            PSX_LEAVE();
        // nop; sll v0, v0, 3; addu a0, s0, v0; jal vertex; addiu a0, a0, %lo(screen points)
        steps(ctx, 5);
        set(ctx, A0, VAR_PAGE + SCREEN_POINTS + (reg(ctx, V0) << 3));
        PSX_CALL(ctx, VERTEX, 0x80030BA4);
    }
    PSX_RESUME(0xBFC0B0A4)
    PSX_BLOCK(ctx, 0x80030BA4, 3) {
        steps(ctx, 3);                                  // addiu s1, 1; b; addiu s2, 4
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) + 4);
        PSX_GOTO(ctx, 0xBFC0AFA4);
    }
    PSX_ROUTINE_END(ctx)
}
