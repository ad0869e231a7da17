// Display-environment records: fill, apply through GP1 0x05-0x08 (mode and ranges rewritten only
// when they changed since the saved copy), the saved copy read back, and the status top bit.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

// Record fields.
constexpr int16_t DISP_X = 0x00, DISP_Y = 0x02, DISP_W = 0x04, DISP_H = 0x06;
constexpr int16_t SCREEN_X = 0x08, SCREEN_Y = 0x0A, SCREEN_W = 0x0C, SCREEN_H = 0x0E;
constexpr int16_t INTERLACE = 0x10, DEPTH_24 = 0x11, VIDEO_BYTE = 0x12, FLAGS = 0x10;
constexpr uint32_t SAVED_FLAGS = SAVED_DISP_ENV + FLAGS;
constexpr uint32_t RANGES_PENDING = 8;

constexpr uint32_t GP1_START = 0x05000000, GP1_MODE = 0x08000000;
constexpr uint32_t GP1_H_RANGE = 0x06000000, GP1_V_RANGE = 0x07000000;
constexpr uint32_t MODE_PAL = 0x08, MODE_24 = 0x10, MODE_INTERLACE = 0x20, MODE_REVERSE = 0x80;
constexpr uint32_t MODE_480 = 0x24;

// estimate: the flag word and four halves compared, branches included
constexpr uint32_t MODE_TEST_PLAIN = 10;
// estimate: the mode word's tests, the class thresholds and the 480-line test
constexpr uint32_t MODE_WORD_PLAIN = 30;
// estimate: four halves compared and the video byte tested
constexpr uint32_t RANGE_TEST_PLAIN = 10;
// estimate: class, start lines, spans, the four clamps and the range word
constexpr uint32_t RANGE_PLAIN = 40;

// Resolution class of a display width (signed): thresholds 280, 352, 400, 560.
uint32_t resolution_class(int32_t w)
{
    return w <= 280 ? 0 : w <= 352 ? 1 : w <= 400 ? 2 : w <= 560 ? 3 : 4;
}

// GP1 0x08 horizontal-resolution bits by class.
constexpr uint32_t CLASS_BITS[5] = {0x00, 0x01, 0x40, 0x02, 0x03};

int32_t half(CPUState* ctx, uint32_t r) { return static_cast<int32_t>(reg(ctx, r)); }

// A clamp: under lo takes lo; else above hi takes hi.
int32_t clamp_low_first(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

// Fill (a0 record, a1 x, a2 y, a3 w, fifth argument h): display area set, the rest zero.
//@psx routine sdk_gpu::fill_disp_env 0x80068270:0x3C
//@psx game 0x80068270 sdk_gpu::fill_disp_env
void fill_disp_env(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILL_DISP_ENV)
    PSX_BLOCK(ctx, 0x80068270, 15) {
        GPU_TRY(lw(ctx, 0x80068270, V0, SP, 16));
        GPU_TRY(sh(ctx, 0x80068274, A1, A0, DISP_X));
        GPU_TRY(sh(ctx, 0x80068278, A2, A0, DISP_Y));
        GPU_TRY(sh(ctx, 0x8006827C, A3, A0, DISP_W));
        GPU_TRY(sh(ctx, 0x80068280, V0, A0, DISP_H));
        GPU_TRY(sh(ctx, 0x80068284, ZERO, A0, SCREEN_X));
        GPU_TRY(sh(ctx, 0x80068288, ZERO, A0, SCREEN_Y));
        GPU_TRY(sh(ctx, 0x8006828C, ZERO, A0, SCREEN_W));
        GPU_TRY(sh(ctx, 0x80068290, ZERO, A0, SCREEN_H));
        sb(ctx, 0x80068294, ZERO, A0, 0x10);
        sb(ctx, 0x80068298, ZERO, A0, 0x11);
        sb(ctx, 0x8006829C, ZERO, A0, 0x12);
        sb(ctx, 0x800682A0, ZERO, A0, 0x13);
        steps(ctx, 2);  // jr ra; move v0, a0
        set(ctx, V0, reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Apply (a0 record): GP1 0x05 always; 0x08 when the flag word or the display area differ from
// the saved copy; 0x06 and 0x07 when the screen range differs or the video byte is 8; then the
// record is saved. Frame of 40: s0-s4 sp+16..32, ra sp+36 (s1-s4: x1, x2, y1, y2).
//@psx routine sdk_gpu::apply_disp_env 0x800698D8:0x4F8
//@psx game 0x800698D8 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069910 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069928 sdk_gpu::apply_disp_env
//@psx game-resume 0x8006995C sdk_gpu::apply_disp_env
//@psx game-resume 0x800699B0 sdk_gpu::apply_disp_env
//@psx game-resume 0x800699B8 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069A68 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069A70 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069AC0 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069AC8 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069BC4 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069BF0 sdk_gpu::apply_disp_env
//@psx game-resume 0x80069C04 sdk_gpu::apply_disp_env
void apply_disp_env(CPUState* ctx)
{
    PSX_ROUTINE(ctx, APPLY_DISP_ENV)
    PSX_BLOCK(ctx, 0x800698D8, 14) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 40);
        GPU_TRY(sw(ctx, 0x800698DC, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800698E0, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x800698E4, S2, SP, 24));
        GPU_TRY(sw(ctx, 0x800698E8, S3, SP, 28));
        GPU_TRY(sw(ctx, 0x800698EC, S4, SP, 32));
        GPU_TRY(sw(ctx, 0x800698F0, RA, SP, 36));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x80069928, 0x80069910);
    }
    PSX_RESUME(0x80069910)
    PSX_BLOCK(ctx, 0x80069910, 6) {
        GPU_TRY(hook_call(ctx, DISP_ENV_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80069928);
    }
    // Display start, every call.
    PSX_RESUME(0x80069928)
    PSX_BLOCK(ctx, 0x80069928, 13) {
        GPU_TRY(lh(ctx, 0x80069928, V0, S0, DISP_Y, true));
        GPU_TRY(lh(ctx, 0x8006992C, V1, S0, DISP_X, true));
        steps(ctx, 6);
        set(ctx, A0, GP1_START | (reg(ctx, V0) & 0x3FF) << 10 | (reg(ctx, V1) & 0x3FF));
        GPU_TRY(load_slot(ctx, V1, SLOT_GP1));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V1), 0x8006995C);
    }
    PSX_RESUME(0x8006995C)
    PSX_BLOCK(ctx, 0x8006995C, 21) {
        lui(ctx, T0, hi_part(SAVED_DISP_ENV));
        GPU_TRY(lw(ctx, here(), V0, S0, FLAGS));
        GPU_TRY(lw(ctx, here(), V1, T0, lo_part(SAVED_FLAGS)));
        bool same = reg(ctx, V0) == reg(ctx, V1);
        for (int16_t f = 0; f < 8; f += 2) {
            GPU_TRY(lh(ctx, here(), A0, S0, f, true));
            GPU_TRY(lh(ctx, here(), A1, T0, static_cast<int16_t>(lo_part(SAVED_DISP_ENV) + f), true));
            same = same && reg(ctx, A0) == reg(ctx, A1);
        }
        steps(ctx, MODE_TEST_PLAIN);
        PSX_BRANCH(ctx, same, 0x80069A70, 0x800699B0);
    }
    // Mode path.
    PSX_RESUME(0x800699B0)
    PSX_BLOCK(ctx, 0x800699B0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, VIDEO_MODE, 0x800699B8);
    }
    PSX_RESUME(0x800699B8)
    PSX_BLOCK(ctx, 0x800699B8, 44) {
        sb(ctx, 0x800699B8, V0, S0, VIDEO_BYTE);
        steps(ctx, 1);  // lui a0, 0x0800
        lb(ctx, T1, S0, DEPTH_24, false);
        lb(ctx, T2, S0, INTERLACE, false);
        load_byte(ctx, T3, REVERSE_BYTE);
        GPU_TRY(lh(ctx, here(), T4, S0, DISP_W, true));
        GPU_TRY(lh(ctx, here(), T5, S0, DISP_H, true));
        lb(ctx, T6, S0, VIDEO_BYTE, false);
        steps(ctx, MODE_WORD_PLAIN);
        uint32_t word = GP1_MODE;
        if ((reg(ctx, V0) & 0xFF) == 1)
            word += MODE_PAL;
        if (reg(ctx, T1) != 0)
            word += MODE_24;
        if (reg(ctx, T2) != 0)
            word += MODE_INTERLACE;
        if (reg(ctx, T3) != 0)
            word += MODE_REVERSE;
        word += CLASS_BITS[resolution_class(half(ctx, T4))];
        if (half(ctx, T5) > (reg(ctx, T6) == 0 ? 256 : 288))
            word += MODE_480;
        set(ctx, A0, word);
        GPU_TRY(load_slot(ctx, V1, SLOT_GP1));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V1), 0x80069A68);
    }
    PSX_RESUME(0x80069A68)
    PSX_BLOCK(ctx, 0x80069A68, 2) {
        steps(ctx, 1);
        set(ctx, V0, RANGES_PENDING);
        sb(ctx, 0x80069A6C, V0, S0, VIDEO_BYTE);
        PSX_GOTO(ctx, 0x80069A70);
    }
    PSX_RESUME(0x80069A70)
    PSX_BLOCK(ctx, 0x80069A70, 20) {
        lui(ctx, T0, hi_part(SAVED_DISP_ENV));
        bool same = true;
        for (int16_t f = SCREEN_X; f < SCREEN_X + 8; f += 2) {
            GPU_TRY(lh(ctx, here(), A0, S0, f, true));
            GPU_TRY(lh(ctx, here(), A1, T0, static_cast<int16_t>(lo_part(SAVED_DISP_ENV) + f), true));
            same = same && reg(ctx, A0) == reg(ctx, A1);
        }
        lb(ctx, V0, S0, VIDEO_BYTE, false);
        steps(ctx, RANGE_TEST_PLAIN);
        PSX_BRANCH(ctx, same && reg(ctx, V0) != RANGES_PENDING, 0x80069BF0, 0x80069AC0);
    }
    // Range path.
    PSX_RESUME(0x80069AC0)
    PSX_BLOCK(ctx, 0x80069AC0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, VIDEO_MODE, 0x80069AC8);
    }
    PSX_RESUME(0x80069AC8)
    PSX_BLOCK(ctx, 0x80069AC8, 63) {
        sb(ctx, 0x80069AC8, V0, S0, VIDEO_BYTE);
        GPU_TRY(lh(ctx, here(), T1, S0, SCREEN_Y, true));
        GPU_TRY(lh(ctx, here(), T2, S0, SCREEN_H, true));
        GPU_TRY(lh(ctx, here(), T3, S0, DISP_W, true));
        GPU_TRY(lh(ctx, here(), T4, S0, SCREEN_X, true));
        GPU_TRY(lh(ctx, here(), T5, S0, SCREEN_W, true));
        lb(ctx, T6, S0, VIDEO_BYTE, false);
        const uint32_t c = resolution_class(half(ctx, T3));
        // mul = clocks per pixel of the class: lui at; addu at, at, c; lbu
        steps(ctx, 2);
        set(ctx, AT, hi_part(CLOCKS_TABLE) + c);
        lb(ctx, T7, AT, lo_part(CLOCKS_TABLE), false);
        // start and end of the standard span: lui at; addu at, at, (m * 5 + c) * 4; lhu; lhu
        steps(ctx, 2);
        set(ctx, AT, hi_part(SPAN_TABLE) + (reg(ctx, T6) * 5 + c) * 4);
        GPU_TRY(lh(ctx, here(), T8, AT, lo_part(SPAN_TABLE), false));
        GPU_TRY(lh(ctx, here(), T9, AT, static_cast<int16_t>(lo_part(SPAN_TABLE) + 2), false));
        mult(ctx, T7, T4);
        mflo(ctx, S1);
        set(ctx, A2, reg(ctx, T9) - reg(ctx, T8));  // span
        set(ctx, S1, reg(ctx, S1) + reg(ctx, T8));
        mult(ctx, T5, A2);
        mflo(ctx, S2);
        steps(ctx, RANGE_PLAIN);
        const bool ntsc = reg(ctx, T6) == 0;
        const int32_t mul = static_cast<int32_t>(reg(ctx, T7));
        int32_t x1 = static_cast<int32_t>(reg(ctx, S1));
        int32_t x2 = half(ctx, T5) == 0 ? x1 + half(ctx, A2) : x1 + (static_cast<int32_t>(reg(ctx, S2)) >> 8);
        int32_t y1 = half(ctx, T1) + ((reg(ctx, V0) & 0xFF) != 0 ? 19 : 16);
        int32_t y2 = y1 + (half(ctx, T2) == 0 ? 240 : half(ctx, T2));
        x1 = clamp_low_first(x1, ntsc ? 500 : 540, ntsc ? 3250 : 3220);
        x2 = clamp_low_first(x2, x1 + 4 * mul, ntsc ? 3290 : 3260);
        y1 = clamp_low_first(y1, ntsc ? 16 : 19, ntsc ? 257 : 303);
        y2 = clamp_low_first(y2, y1 + 2, ntsc ? 258 : 305);
        set(ctx, S1, static_cast<uint32_t>(x1));
        set(ctx, S2, static_cast<uint32_t>(x2));
        set(ctx, S3, static_cast<uint32_t>(y1));
        set(ctx, S4, static_cast<uint32_t>(y2));
        set(ctx, A0, GP1_H_RANGE | (reg(ctx, S2) & 0xFFF) << 12 | (reg(ctx, S1) & 0xFFF));
        GPU_TRY(load_slot(ctx, V1, SLOT_GP1));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V1), 0x80069BC4);
    }
    PSX_RESUME(0x80069BC4)
    PSX_BLOCK(ctx, 0x80069BC4, 11) {
        steps(ctx, 6);
        set(ctx, A0, GP1_V_RANGE | (reg(ctx, S4) & 0x3FF) << 10 | (reg(ctx, S3) & 0x3FF));
        GPU_TRY(load_slot(ctx, V1, SLOT_GP1));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V1), 0x80069BF0);
    }
    PSX_RESUME(0x80069BF0)
    PSX_BLOCK(ctx, 0x80069BF0, 5) {
        li(ctx, A0, SAVED_DISP_ENV);
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A2, SAVED_DISP_ENV_BYTES);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x80069C04);
    }
    PSX_RESUME(0x80069C04)
    PSX_BLOCK(ctx, 0x80069C04, 9) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        GPU_TRY(lw(ctx, 0x80069C08, RA, SP, 36));
        GPU_TRY(lw(ctx, 0x80069C0C, S4, SP, 32));
        GPU_TRY(lw(ctx, 0x80069C10, S3, SP, 28));
        GPU_TRY(lw(ctx, 0x80069C14, S2, SP, 24));
        GPU_TRY(lw(ctx, 0x80069C18, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80069C1C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read back the saved display environment (a0 destination, 20 bytes); returns a0.
//@psx routine sdk_gpu::read_disp_env 0x80069DD0:0x34
//@psx game 0x80069DD0 sdk_gpu::read_disp_env
//@psx game-resume 0x80069DF0 sdk_gpu::read_disp_env
void read_disp_env(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_DISP_ENV)
    PSX_BLOCK(ctx, 0x80069DD0, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80069DD4, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069DD8, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        li(ctx, A1, SAVED_DISP_ENV);
        steps(ctx, 2);
        set(ctx, A2, SAVED_DISP_ENV_BYTES);
        PSX_CALL(ctx, BIOS_MEMCPY, 0x80069DF0);
    }
    PSX_RESUME(0x80069DF0)
    PSX_BLOCK(ctx, 0x80069DF0, 5) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        GPU_TRY(lw(ctx, 0x80069DF4, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80069DF8, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Status top bit: slot +0x38 with the caller's a0-a3; returns its bit 31.
//@psx routine sdk_gpu::status_top_bit 0x80069E04:0x30
//@psx game 0x80069E04 sdk_gpu::status_top_bit
//@psx game-resume 0x80069E20 sdk_gpu::status_top_bit
void status_top_bit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STATUS_TOP_BIT)
    PSX_BLOCK(ctx, 0x80069E04, 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80069E08, RA, SP, 16));
        GPU_TRY(load_slot(ctx, V0, SLOT_STATUS));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80069E20);
    }
    PSX_RESUME(0x80069E20)
    PSX_BLOCK(ctx, 0x80069E20, 4) {
        GPU_TRY(lw(ctx, 0x80069E20, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) >> 31);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
