// GTE start-up (with its patch of kernel words), matrix and vector transfers, the screen
// offset and projection distance, one perspective transform, and a rotation matrix from three
// angles.
#include "gpu_library.h"

#include "core/routine_kit_coprocessor.h"
#include "gte/gte.h"

namespace sdk_gpu {

using namespace rk;

namespace {

// GTE data registers.
constexpr uint32_t VXY0 = 0, VZ0 = 1, IR0 = 8, SXY2 = 14, SZ3 = 19, MAC1 = 25;
// GTE control registers.
constexpr uint32_t RT11RT12 = 0, RT33 = 4, TRX = 5, OFX = 24, OFY = 25, H = 26, DQA = 27, DQB = 28, ZSF3 = 29,
                   ZSF4 = 30, FLAG = 31;
constexpr uint32_t CMD_MVMVA_RT_V0 = 0x486012;
constexpr uint32_t CMD_RTPS = 0x180001;

constexpr uint32_t SR_COP2_USABLE = 0x40000000;
constexpr uint32_t DEFAULT_ZSF3 = 0x155, DEFAULT_ZSF4 = 0x100, DEFAULT_H = 0x3E8, DEFAULT_DQA = 0xFFFFEF9E,
                   DEFAULT_DQB = 0x01400000;

// The start-up's control defaults, in the order written.
struct ControlDefault {
    uint32_t n, value;
};
constexpr ControlDefault CONTROL_DEFAULTS[] = {{ZSF3, DEFAULT_ZSF3}, {ZSF4, DEFAULT_ZSF4}, {H, DEFAULT_H},
                                               {DQA, DEFAULT_DQA},   {DQB, DEFAULT_DQB},   {OFX, 0},
                                               {OFY, 0}};

constexpr uint32_t START_RA_WORD = 0x800753C0;
constexpr uint32_t PATCH_RA_WORD = 0x8009A670;
constexpr uint32_t PATCH_EXPECTED = 0x80067FD8, PATCH_REPLACEMENT = 0x80067FF0;
constexpr uint32_t PATCH_WORDS = 6;
constexpr int16_t C0_ENTRY_6 = 0x18, PATCH_OFFSET = 0x28;
constexpr uint32_t B0_VECTOR = 0xB0, B0_C0_TABLE = 0x56;
constexpr uint32_t ENTER_CRITICAL = 0x8006C24C, LEAVE_CRITICAL = 0x8006C25C, BIOS_A0_44 = 0x8006C15C;
constexpr uint32_t SINCOS_TABLE = 0x800753D0;

constexpr uint32_t GTE_START = 0x80067964, MATRIX_TIMES_VECTOR = 0x800679EC, SET_TRANSLATION = 0x80067A3C,
                   LOAD_ROTATION = 0x80067A6C, LOAD_TRANSLATION = 0x80067A9C, SET_SCREEN_OFFSET = 0x80067ABC,
                   SET_PROJECTION = 0x80067ADC, PROJECT_POINT = 0x80067AEC, ROTATION_MATRIX = 0x80067B1C,
                   KERNEL_PATCH = 0x80067F2C;

// Registers the GTE keeps as written, without extension rules: read and written directly.
bool direct_ctrl(uint32_t n) { return n != RT33 && n != H && n != DQA && n != ZSF3 && n != ZSF4 && n != FLAG; }
bool direct_data(uint32_t n) { return n == VXY0 || n == SXY2 || (n >= MAC1 && n <= MAC1 + 2); }

// ctc2 rt, n: waits for the GTE, then the write.
void ctc2(CPUState* ctx, uint32_t rt, uint32_t n)
{
    step(ctx, mask(rt));
    psx_gte_stall(ctx);
    if (direct_ctrl(n))
        ctx->gte_ctrl[n] = reg(ctx, rt);
    else
        gte_write_ctrl(ctx, n, reg(ctx, rt));
}

// cfc2 / mfc2 rt, n: waits for the GTE; the destination is a pending load.
void cfc2(CPUState* ctx, uint32_t rt, uint32_t n)
{
    step(ctx, 0);
    psx_gte_read(ctx, rt);
    set(ctx, rt, direct_ctrl(n) ? ctx->gte_ctrl[n] : gte_read_ctrl(ctx, n));
}

void mfc2(CPUState* ctx, uint32_t rt, uint32_t n)
{
    step(ctx, 0);
    psx_gte_read(ctx, rt);
    set(ctx, rt, direct_data(n) ? ctx->gte_data[n] : gte_read_data(ctx, n));
}

// lwc2 n, offset(base): the timed coprocessor read.
void lwc2(CPUState* ctx, uint32_t n, uint32_t base, int16_t offset)
{
    step(ctx, mask(base));
    psx_gte_stall(ctx);
    const uint32_t v = psx_cyc_lwc2_read(ctx, addr(ctx, base, offset));
    if (direct_data(n))
        ctx->gte_data[n] = v;
    else
        gte_write_data(ctx, n, v);
}

// swc2 n, offset(base): the store, then the precision record.
void swc2(CPUState* ctx, uint32_t pc, uint32_t n, uint32_t base, int16_t offset)
{
    step(ctx, mask(base));
    psx_gte_stall(ctx);
    const uint32_t address = addr(ctx, base, offset);
    const uint32_t v = direct_data(n) ? ctx->gte_data[n] : gte_read_data(ctx, n);
    store_coprocessor_word(ctx, pc, address, v);
    gte_precision_store_word(address, n);
}

void command(CPUState* ctx, uint32_t word)
{
    step(ctx, 0);
    gte_execute(ctx, word);
}

// The rotation rows from a matrix at a0: five words into t0-t4, then RT11RT12..RT33
// (10 instructions).
bool load_rotation_rows(CPUState* ctx)
{
    for (uint32_t i = 0; i < 5; ++i)
        if (!lw(ctx, here(), T0 + i, A0, static_cast<int16_t>(4 * i)))
            return false;
    for (uint32_t i = 0; i < 5; ++i)
        ctc2(ctx, T0 + i, RT11RT12 + i);
    return true;
}

// One angle's sine and cosine (signed halves of the table word) into rs / rc, from the angle in
// ra_: index = |a| & 0xFFF, the sine negated for a negative angle (11 instructions a side).
void angle_entry(CPUState* ctx, uint32_t angle, uint32_t rs, uint32_t rc, bool negative)
{
    steps(ctx, negative ? 6 : 5);  // (negu;) andi; sll; lui; addu; (the load below)
    const uint32_t a = negative ? 0 - reg(ctx, angle) : reg(ctx, angle);
    const uint32_t address = SINCOS_TABLE + 4 * (a & 0xFFF);
    set(ctx, AT, hi_part(address));
    lw(ctx, here(), T3, AT, lo_part(address));
    steps(ctx, negative ? 4 : 5);  // nop; sll; sra; (negu;) sra (; b; nop)
    const int32_t s = static_cast<int16_t>(reg(ctx, T3) & 0xFFFF);
    set(ctx, rs, static_cast<uint32_t>(negative ? -s : s));
    set(ctx, rc, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, T3)) >> 16));
}

// rd = (lo of rs * rt) >> 12 (arithmetic), with an optional negation before the shift:
// multu; mflo; (negu;) sra.
void product(CPUState* ctx, uint32_t rd, uint32_t rs, uint32_t rt, bool negate)
{
    multu(ctx, rs, rt);
    mflo(ctx, rd);
    if (negate) {
        steps(ctx, 1);
        set(ctx, rd, 0 - reg(ctx, rd));
    }
    steps(ctx, 1);
    set(ctx, rd, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, rd)) >> 12));
}

} // namespace

// GTE start-up: ra kept in 0x800753C0 across the kernel patch, SR bit 30 set, then the control
// defaults ZSF3, ZSF4, H, DQA, DQB, OFX, OFY. Not re-entrant.
//@psx routine sdk_gpu::gte_start 0x80067964:0x80
//@psx game 0x80067964 sdk_gpu::gte_start
//@psx game-resume 0x80067974 sdk_gpu::gte_start
void gte_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GTE_START)
    PSX_BLOCK(ctx, 0x80067964, 4) {
        GPU_TRY(store_word(ctx, RA, START_RA_WORD));
        steps(ctx, 2);
        PSX_CALL(ctx, KERNEL_PATCH, 0x80067974);
    }
    PSX_RESUME(0x80067974)
    PSX_BLOCK(ctx, 0x80067974, 20) {
        GPU_TRY(load_word(ctx, RA, START_RA_WORD));
        mfc0(ctx, V0, COP0_SR);
        lui(ctx, V1, SR_COP2_USABLE);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | SR_COP2_USABLE);
        mtc0(ctx, V0, COP0_SR);
        for (const ControlDefault& d : CONTROL_DEFAULTS) {
            if (d.value != 0) {
                steps(ctx, 1);  // li t0, value (one instruction each)
                set(ctx, T0, d.value);
            }
            ctc2(ctx, d.value != 0 ? T0 : ZERO, d.n);
        }
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Matrix times vector (a0 matrix, a1 short vector, a2 long vector out): the rotation loaded,
// MVMVA (rotation x V0 >> 12, no translation), MAC1-MAC3 stored; returns a2.
//@psx routine sdk_gpu::matrix_times_vector 0x800679EC:0x50
//@psx game 0x800679EC sdk_gpu::matrix_times_vector
void matrix_times_vector(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MATRIX_TIMES_VECTOR)
    PSX_BLOCK(ctx, 0x800679EC, 18) {
        GPU_TRY(load_rotation_rows(ctx));
        lwc2(ctx, VXY0, A1, 0);
        lwc2(ctx, VZ0, A1, 4);
        command(ctx, CMD_MVMVA_RT_V0);
        for (uint32_t i = 0; i < 3; ++i)
            swc2(ctx, here(), MAC1 + i, A2, static_cast<int16_t>(4 * i));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Set translation (a0 matrix, a1 long vector): the three words copied to +0x14..+0x1C.
//@psx routine sdk_gpu::set_translation 0x80067A3C:0x24
//@psx game 0x80067A3C sdk_gpu::set_translation
void set_translation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TRANSLATION)
    PSX_BLOCK(ctx, 0x80067A3C, 8) {
        for (uint32_t i = 0; i < 3; ++i)
            GPU_TRY(lw(ctx, here(), T0 + i, A1, static_cast<int16_t>(4 * i)));
        for (uint32_t i = 0; i < 3; ++i)
            GPU_TRY(sw(ctx, here(), T0 + i, A0, static_cast<int16_t>(0x14 + 4 * i)));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Load rotation (a0 matrix).
//@psx routine sdk_gpu::load_rotation 0x80067A6C:0x30
//@psx game 0x80067A6C sdk_gpu::load_rotation
void load_rotation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_ROTATION)
    PSX_BLOCK(ctx, 0x80067A6C, 12) {
        GPU_TRY(load_rotation_rows(ctx));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Load translation (a0 matrix): TRX, TRY, TRZ.
//@psx routine sdk_gpu::load_translation 0x80067A9C:0x20
//@psx game 0x80067A9C sdk_gpu::load_translation
void load_translation(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_TRANSLATION)
    PSX_BLOCK(ctx, 0x80067A9C, 8) {
        for (uint32_t i = 0; i < 3; ++i)
            GPU_TRY(lw(ctx, here(), T0 + i, A0, static_cast<int16_t>(0x14 + 4 * i)));
        for (uint32_t i = 0; i < 3; ++i)
            ctc2(ctx, T0 + i, TRX + i);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Screen offset (a0 x, a1 y): OFX, OFY = the whole pixels << 16 (a0, a1 keep the shifted values).
//@psx routine sdk_gpu::set_screen_offset 0x80067ABC:0x18
//@psx game 0x80067ABC sdk_gpu::set_screen_offset
void set_screen_offset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_SCREEN_OFFSET)
    PSX_BLOCK(ctx, 0x80067ABC, 6) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) << 16);
        set(ctx, A1, reg(ctx, A1) << 16);
        ctc2(ctx, A0, OFX);
        ctc2(ctx, A1, OFY);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Projection distance (a0): H.
//@psx routine sdk_gpu::set_projection 0x80067ADC:0xC
//@psx game 0x80067ADC sdk_gpu::set_projection
void set_projection(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_PROJECTION)
    PSX_BLOCK(ctx, 0x80067ADC, 3) {
        ctc2(ctx, A0, H);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Perspective transform (a0 short vector; a1, a2, a3 word addresses): RTPS; SXY2 to a1, IR0 to
// a2, FLAG to a3; v1 = FLAG, v0 = SZ3 >> 2.
//@psx routine sdk_gpu::project_point 0x80067AEC:0x2C
//@psx game 0x80067AEC sdk_gpu::project_point
void project_point(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PROJECT_POINT)
    PSX_BLOCK(ctx, 0x80067AEC, 11) {
        lwc2(ctx, VXY0, A0, 0);
        lwc2(ctx, VZ0, A0, 4);
        steps(ctx, 1);
        command(ctx, CMD_RTPS);
        swc2(ctx, 0x80067AFC, SXY2, A1, 0);
        swc2(ctx, 0x80067B00, IR0, A2, 0);
        cfc2(ctx, V1, FLAG);
        mfc2(ctx, V0, SZ3);
        GPU_TRY(sw(ctx, 0x80067B0C, V1, A3, 0));
        steps(ctx, 2);  // jr ra; sra v0, v0, 2
        set(ctx, V0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, V0)) >> 2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Rotation matrix (a0 angles x, y, z; a1 matrix out): Rx Ry Rz from the sine/cosine table, the
// nine halves stored in the order m02, m12, m22, m00, m01, m10, m20, m11, m21; returns a1.
// t4/t5 sx/cx, t6/t7 sy/cy, t8/t9 sz/cz.
//@psx routine sdk_gpu::rotation_matrix 0x80067B1C:0x28C
//@psx game 0x80067B1C sdk_gpu::rotation_matrix
//@psx game-resume 0x80067B30 sdk_gpu::rotation_matrix
//@psx game-resume 0x80067B5C sdk_gpu::rotation_matrix
//@psx game-resume 0x80067B88 sdk_gpu::rotation_matrix
//@psx game-resume 0x80067B90 sdk_gpu::rotation_matrix
//@psx game-resume 0x80067BBC sdk_gpu::rotation_matrix
//@psx game-resume 0x80067BE8 sdk_gpu::rotation_matrix
//@psx game-resume 0x80067BF0 sdk_gpu::rotation_matrix
//@psx game-resume 0x80067C1C sdk_gpu::rotation_matrix
//@psx game-resume 0x80067C48 sdk_gpu::rotation_matrix
void rotation_matrix(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ROTATION_MATRIX)
    PSX_BLOCK(ctx, 0x80067B1C, 5) {
        GPU_TRY(lh(ctx, 0x80067B1C, T0, A0, 0, true));
        GPU_TRY(lh(ctx, 0x80067B20, T1, A0, 2, true));
        GPU_TRY(lh(ctx, 0x80067B24, T2, A0, 4, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T0)) < 0, 0x80067B5C, 0x80067B30);
    }
    PSX_RESUME(0x80067B30)
    PSX_BLOCK(ctx, 0x80067B30, 11) {
        angle_entry(ctx, T0, T4, T5, false);
        PSX_GOTO(ctx, 0x80067B88);
    }
    PSX_RESUME(0x80067B5C)
    PSX_BLOCK(ctx, 0x80067B5C, 11) {
        angle_entry(ctx, T0, T4, T5, true);
        PSX_GOTO(ctx, 0x80067B88);
    }
    PSX_RESUME(0x80067B88)
    PSX_BLOCK(ctx, 0x80067B88, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T1)) < 0, 0x80067BBC, 0x80067B90);
    }
    PSX_RESUME(0x80067B90)
    PSX_BLOCK(ctx, 0x80067B90, 11) {
        angle_entry(ctx, T1, T6, T7, false);
        PSX_GOTO(ctx, 0x80067BE8);
    }
    PSX_RESUME(0x80067BBC)
    PSX_BLOCK(ctx, 0x80067BBC, 11) {
        angle_entry(ctx, T1, T6, T7, true);
        PSX_GOTO(ctx, 0x80067BE8);
    }
    PSX_RESUME(0x80067BE8)
    PSX_BLOCK(ctx, 0x80067BE8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, T2)) < 0, 0x80067C1C, 0x80067BF0);
    }
    PSX_RESUME(0x80067BF0)
    PSX_BLOCK(ctx, 0x80067BF0, 11) {
        angle_entry(ctx, T2, T8, T9, false);
        PSX_GOTO(ctx, 0x80067C48);
    }
    PSX_RESUME(0x80067C1C)
    PSX_BLOCK(ctx, 0x80067C1C, 11) {
        angle_entry(ctx, T2, T8, T9, true);
        PSX_GOTO(ctx, 0x80067C48);
    }
    PSX_RESUME(0x80067C48)
    PSX_BLOCK(ctx, 0x80067C48, 61) {
        GPU_TRY(sh(ctx, here(), T6, A1, 0x04));                 // m02 = sy
        product(ctx, T0, T4, T7, true);                          // m12 = -(sx cy) >> 12
        GPU_TRY(sh(ctx, here(), T0, A1, 0x0A));
        product(ctx, T0, T5, T7, false);                         // m22 = cx cy >> 12
        GPU_TRY(sh(ctx, here(), T0, A1, 0x10));
        product(ctx, T0, T7, T9, false);                         // m00 = cy cz >> 12
        GPU_TRY(sh(ctx, here(), T0, A1, 0x00));
        product(ctx, T0, T7, T8, true);                          // m01 = -(cy sz) >> 12
        GPU_TRY(sh(ctx, here(), T0, A1, 0x02));
        steps(ctx, 1);
        set(ctx, T3, 0 - reg(ctx, T6));
        product(ctx, T3, T3, T9, false);                         // p = -sy cz >> 12
        product(ctx, T0, T5, T8, false);
        product(ctx, T1, T4, T3, false);
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) - reg(ctx, T1));
        GPU_TRY(sh(ctx, here(), T0, A1, 0x06));                 // m10 = cx sz - sx p
        product(ctx, T0, T5, T3, false);
        product(ctx, T1, T4, T8, false);
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        GPU_TRY(sh(ctx, here(), T0, A1, 0x0C));                 // m20 = cx p + sx sz
        steps(ctx, 1);
        set(ctx, T3, 0 - reg(ctx, T6));
        product(ctx, T3, T3, T8, false);                         // q = -sy sz >> 12
        product(ctx, T0, T4, T3, false);
        product(ctx, T1, T5, T9, false);
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        GPU_TRY(sh(ctx, here(), T0, A1, 0x08));                 // m11 = sx q + cx cz
        product(ctx, T1, T5, T3, false);
        product(ctx, T0, T4, T9, false);                         // the last product: sx cz
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, T0) - reg(ctx, T1));
        GPU_TRY(sh(ctx, here(), T0, A1, 0x0E));                 // m21 = sx cz - cx q
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A1));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Kernel patch: ra kept in 0x8009A670; inside a critical section, B0 0x56 gives the C0 table,
// and the six words at (entry 6) + 0x28 are replaced only when all six match the expected
// words; A0 0x44 and the leave stub always run. Not re-entrant.
//@psx routine sdk_gpu::kernel_patch 0x80067F2C:0xAC
//@psx game 0x80067F2C sdk_gpu::kernel_patch
//@psx game-resume 0x80067F3C sdk_gpu::kernel_patch
//@psx game-resume 0x80067F4C sdk_gpu::kernel_patch
//@psx game-resume 0x80067F60 sdk_gpu::kernel_patch
//@psx game-resume 0x80067F74 sdk_gpu::kernel_patch
//@psx game-resume 0x80067F84 sdk_gpu::kernel_patch
//@psx game-resume 0x80067F94 sdk_gpu::kernel_patch
//@psx game-resume 0x80067FAC sdk_gpu::kernel_patch
//@psx game-resume 0x80067FB4 sdk_gpu::kernel_patch
//@psx game-resume 0x80067FBC sdk_gpu::kernel_patch
void kernel_patch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, KERNEL_PATCH)
    PSX_BLOCK(ctx, 0x80067F2C, 4) {
        GPU_TRY(store_word(ctx, RA, PATCH_RA_WORD));
        steps(ctx, 2);
        PSX_CALL(ctx, ENTER_CRITICAL, 0x80067F3C);
    }
    PSX_RESUME(0x80067F3C)
    PSX_BLOCK(ctx, 0x80067F3C, 4) {
        steps(ctx, 4);  // addiu t2, zero, 0xB0; nop; jalr t2; addiu t1, zero, 0x56
        set(ctx, T2, B0_VECTOR);
        set(ctx, T1, B0_C0_TABLE);
        PSX_CALL(ctx, B0_VECTOR, 0x80067F4C);
    }
    PSX_RESUME(0x80067F4C)
    PSX_BLOCK(ctx, 0x80067F4C, 5) {
        GPU_TRY(lw(ctx, 0x80067F4C, V0, V0, C0_ENTRY_6));
        li(ctx, T3, PATCH_EXPECTED);
        steps(ctx, 2);  // li v1, 6; addiu t2, v0, 0x28
        set(ctx, V1, PATCH_WORDS);
        set(ctx, T2, reg(ctx, V0) + PATCH_OFFSET);
        PSX_GOTO(ctx, 0x80067F60);
    }
    PSX_RESUME(0x80067F60)
    PSX_BLOCK(ctx, 0x80067F60, 5) {
        GPU_TRY(lw(ctx, 0x80067F60, T1, T2, 0));
        GPU_TRY(lw(ctx, 0x80067F64, T7, T3, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T1) != reg(ctx, T7), 0x80067FAC, 0x80067F74);
    }
    PSX_RESUME(0x80067F74)
    PSX_BLOCK(ctx, 0x80067F74, 4) {
        steps(ctx, 4);  // addiu t2, 4; addiu v1, -1; bne v1, zero; addiu t3, 4
        set(ctx, T2, reg(ctx, T2) + 4);
        set(ctx, V1, reg(ctx, V1) - 1);
        set(ctx, T3, reg(ctx, T3) + 4);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80067F60, 0x80067F84);
    }
    PSX_RESUME(0x80067F84)
    PSX_BLOCK(ctx, 0x80067F84, 4) {
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, V0) + PATCH_OFFSET);
        li(ctx, T3, PATCH_REPLACEMENT);
        steps(ctx, 1);
        set(ctx, V1, PATCH_WORDS);
        PSX_GOTO(ctx, 0x80067F94);
    }
    PSX_RESUME(0x80067F94)
    PSX_BLOCK(ctx, 0x80067F94, 6) {
        GPU_TRY(lw(ctx, 0x80067F94, T1, T3, 0));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) - 1);
        GPU_TRY(sw(ctx, 0x80067F9C, T1, T2, 0));
        steps(ctx, 3);  // addiu t3, 4; bne v1, zero; addiu t2, 4
        set(ctx, T3, reg(ctx, T3) + 4);
        set(ctx, T2, reg(ctx, T2) + 4);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80067F94, 0x80067FAC);
    }
    PSX_RESUME(0x80067FAC)
    PSX_BLOCK(ctx, 0x80067FAC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, BIOS_A0_44, 0x80067FB4);
    }
    PSX_RESUME(0x80067FB4)
    PSX_BLOCK(ctx, 0x80067FB4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, LEAVE_CRITICAL, 0x80067FBC);
    }
    PSX_RESUME(0x80067FBC)
    PSX_BLOCK(ctx, 0x80067FBC, 5) {
        GPU_TRY(load_word(ctx, RA, PATCH_RA_WORD));
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
