// Boot sequence: kernel installation and vectors, kernel tables with the ROM defaults, the
// boot shell, CD-ROM start-up, the configuration file (three keys and the boot line), the
// kernel tables again with the configured sizes, user RAM cleared, the boot executable loaded
// and started. Before each stage a checkpoint saves the boot jump buffer; a later return
// through it ends in the boot failure stop with that stage's code. It never returns.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t SOUND_MUTE = 0xBFC069F4, INSTALL_KERNEL = 0xBFC05E10, INSTALL_A0_TABLE = 0xBFC05E54,
                   INSTALL_VECTORS = 0xBFC05B24, HANDLER_TABLE = 0xBFC06A38, EVENT_TABLE = 0xBFC05578,
                   THREAD_TABLE = 0xBFC06728, SHELL_HANDOFF = 0xBFC074DC, CD_STARTUP = 0xBFC02FB8,
                   CD_DRIVER_SETUP = 0xBFC02E70, EXPANSION_ROM_1 = 0xBFC07484,
                   JMPBUF_SAVE = 0xBFC066B0, BOOT_FAILURE = 0xBFC06A10, STRING_COPY = 0xBFC06A8C,
                   KEY_READER = 0xBFC06AE4, BOUNDED_COMPARE = 0xBFC069B8,
                   WHITE_SPACE_TEST = 0xBFC0699C, LOAD_BY_NAME = 0xBFC063E4,
                   PROGRAM_START = 0xBFC06C54;

// ROM data: defaults, keys, the 8 bytes for the text buffer, message formats.
constexpr uint32_t ROM_DEFAULTS = 0xBFC095F8, ROM_BANNER_BYTES = 0xBFC09C14;
constexpr uint32_t KEY_THREADS = 0xBFC09B38, KEY_EVENTS = 0xBFC09B3C, KEY_STACK = 0xBFC09B44,
                   KEY_BOOT = 0xBFC09B4C;
constexpr uint32_t MSG_BANNER = 0xBFC09AA4, MSG_KERNEL_SETUP = 0xBFC09B00, MSG_AFTER_CD = 0xBFC09B10,
                   MSG_CONFIG_FILE = 0xBFC09B24, MSG_BOOT_NAME = 0xBFC09B54, MSG_ARGUMENTS = 0xBFC09B60,
                   MSG_BOOT_FILE = 0xBFC09B70, MSG_EXEC_FIGURES = 0xBFC09B84, MSG_EXEC_START = 0xBFC09BB0,
                   MSG_STACK = 0xBFC09BD8, MSG_RETURNED = 0xBFC09C04;

constexpr uint32_t IRQ_MASK = 0xBF801074, IRQ_STATUS = 0xBF801070;
constexpr uint32_t SR_KEEP = 0xFFFFFBFE; // interrupt enable and the hardware line's mask bit off
constexpr uint32_t KERNEL_WORD_4C68 = 0x4C68;
constexpr uint32_t HEAP_REGION = 0x8DD8, HEAP_REGION_BYTES = 0x2000;
constexpr uint32_t USER_RAM_UNCACHED = 0xA0010000, USER_RAM_START = 0x10000, PHYS_WINDOW = 0x3FFFFFFF;

// C0/B0 function numbers the sequence calls.
constexpr uint32_t C0_1C = 0x1C, C0_07 = 0x07, B0_18 = 0x18, C0_12 = 0x12, C0_HEAP = 0x08,
                   C0_01 = 0x01, C0_0C = 0x0C, C0_00 = 0x00;

constexpr uint32_t BOOT_KEY_CHARS = 4;
constexpr uint32_t BOOT_NAME_CHARS = 127, BOOT_ARG_CHARS = 127;
constexpr uint32_t CHAR_TAB = 9, CHAR_LF = 10, CHAR_CR = 13, CHAR_SPACE = 0x20, CHAR_EQUALS = 0x3D;

// Error codes of the boot failure stop.
constexpr uint32_t ERR_SHELL = 0x385, ERR_EXPANSION = 0x399, ERR_POST9 = 0x386, ERR_OPEN = 0x387,
                   ERR_DEFAULTS = 0x391, ERR_READ = 0x38F, ERR_PARSE = 0x390, ERR_SETUP = 0x388,
                   ERR_LOAD = 0x389, ERR_NOT_LOADED = 0x38A, ERR_RUN = 0x38B, ERR_RETURNED = 0x38C;

// Frame: 112 bytes; text buffer at +16, the descriptor at +88, s0-s2 and ra at +96..+108; the
// two names in the caller's slots at +112 and +116.
constexpr int16_t F_TEXT = 16, F_TEXT_CLEAR = 24, F_FD = 88, F_S0 = 96, F_S1 = 100, F_S2 = 104, F_RA = 108,
                  F_CONFIG_NAME = 112, F_BOOT_NAME = 116;
constexpr uint32_t TEXT_COPY_BYTES = 8, TEXT_CLEAR_BYTES = 57;
constexpr int16_t POST_LOW = 0x2041; // s0 = 0xBF800000

} // namespace

// a0 = configuration file name, a1 = default boot file name (kept at sp+112, sp+116); s0 =
// 0xBF800000 for the POST display.
//@psx routine ZozoDIRA_func_1FC06C7C
//@psx bios 0x1FC06C7C ZozoDIRA_func_1FC06C7C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06CBC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06CCC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06CDC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06CE4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06CF0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06CFC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06D08
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06D18
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06D34
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06D50
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06D60
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06D70
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06D80
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06DB0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06DC4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06DCC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06DDC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06DEC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06DFC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E0C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E1C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E24
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E30
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E38
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E40
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E50
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E6C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E78
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E80
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E88
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E90
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06E9C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06EA8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06EB0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06EB8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06ECC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06ED4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06EDC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06EF0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06EFC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F0C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F18
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F20
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F28
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F40
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F48
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F60
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F6C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F74
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F7C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F8C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06F98
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06FA8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06FB8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06FC8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06FD0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06FE4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06FEC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC06FFC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07004
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0700C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07014
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07018
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0702C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07034
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0703C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07044
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0704C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07054
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07064
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07070
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07078
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07080
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07088
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07094
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0709C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070A4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070AC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070BC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070C8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070D0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070DC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070EC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070F4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC070FC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07108
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07114
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07118
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07128
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07138
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07144
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0714C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07154
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07158
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07184
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0718C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07198
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC071A0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC071A8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC071B4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC071C8
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC071D0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC071E0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC071F0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07200
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07210
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07220
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07228
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07238
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07244
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0724C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07254
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07278
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0728C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07298
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC072A4
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC072C0
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC072DC
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07300
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07308
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07314
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0731C
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07324
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07334
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC07340
//@psx cont ZozoDIRA_func_1FC06C7C 0x1FC06C7C 0xBFC0734C
void ZozoDIRA_func_1FC06C7C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06C7C)
    PSX_BLOCK(ctx, 0xBFC06C7C, 16) {
        SU_STEPS(9);
        set(ctx, SP, reg(ctx, SP) - 112);
        SU_SW(0xBFC06C80, S0, SP, F_S0);
        SU_SW(0xBFC06C84, RA, SP, F_RA);
        SU_SW(0xBFC06C88, S2, SP, F_S2);
        SU_SW(0xBFC06C8C, S1, SP, F_S1);
        SU_SW(0xBFC06C90, A0, SP, F_CONFIG_NAME);
        SU_SW(0xBFC06C94, A1, SP, F_BOOT_NAME);
        set(ctx, S0, POST_PORT & 0xFFFF0000);
        set(ctx, V0, 1);
        sb(ctx, 0xBFC06CA0, V0, S0, POST_LOW);

        set(ctx, V0, ctx->cop0[COP0_SR]);
        set(ctx, V1, SR_KEEP);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        ctx->cop0[COP0_SR] = reg(ctx, V0);
        PSX_CALL(ctx, SOUND_MUTE, 0xBFC06CBC);
    }
    PSX_RESUME(0xBFC06CBC)
    PSX_BLOCK(ctx, 0xBFC06CBC, 4) {
        SU_STEPS(3);
        set(ctx, V0, 2);
        sb(ctx, 0xBFC06CC0, V0, S0, POST_LOW);
        PSX_CALL(ctx, INSTALL_KERNEL, 0xBFC06CCC);
    }
    PSX_RESUME(0xBFC06CCC)
    PSX_BLOCK(ctx, 0xBFC06CCC, 4) {
        SU_STEPS(3);
        set(ctx, V0, 3);
        sb(ctx, 0xBFC06CD0, V0, S0, POST_LOW);
        PSX_CALL(ctx, INSTALL_A0_TABLE, 0xBFC06CDC);
    }
    PSX_RESUME(0xBFC06CDC)
    PSX_BLOCK(ctx, 0xBFC06CDC, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, INSTALL_VECTORS, 0xBFC06CE4);
    }
    PSX_RESUME(0xBFC06CE4)
    PSX_BLOCK(ctx, 0xBFC06CE4, 3) {
        SU_STEPS(3);
        set(ctx, T1, C0_1C);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC06CF0);
    }
    PSX_RESUME(0xBFC06CF0)
    PSX_BLOCK(ctx, 0xBFC06CF0, 3) {
        SU_STEPS(3);
        set(ctx, T1, C0_07);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC06CFC);
    }
    PSX_RESUME(0xBFC06CFC)
    PSX_BLOCK(ctx, 0xBFC06CFC, 3) {
        SU_STEPS(3);
        set(ctx, T1, B0_18);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06D08);
    }
    PSX_RESUME(0xBFC06D08)
    PSX_BLOCK(ctx, 0xBFC06D08, 4) {
        SU_STEPS(3);
        set(ctx, V0, 4);
        sb(ctx, 0xBFC06D0C, V0, S0, POST_LOW);
        PSX_CALL(ctx, SOUND_MUTE, 0xBFC06D18);
    }
    PSX_RESUME(0xBFC06D18)
    PSX_BLOCK(ctx, 0xBFC06D18, 7) {
        SU_STEPS(4);
        int16_t low = hi_base(ctx, V0, IRQ_MASK);
        SU_SW(0xBFC06D1C, ZERO, V0, low);
        SU_SW(0xBFC06D20, ZERO, V0, static_cast<int16_t>(IRQ_STATUS & 0xFFFF));
        SU_LW(0xBFC06D24, A0, ZERO, KERNEL_WORD_4C68);
        set(ctx, T1, C0_12);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC06D34);
    }
    PSX_RESUME(0xBFC06D34)
    PSX_BLOCK(ctx, 0xBFC06D34, 7) {
        SU_STEPS(6);
        set(ctx, V0, 5);
        sb(ctx, 0xBFC06D38, V0, S0, POST_LOW);

        set(ctx, A0, reg(ctx, SP) + F_TEXT);
        set(ctx, A1, ROM_BANNER_BYTES);
        set(ctx, A2, TEXT_COPY_BYTES);
        PSX_CALL(ctx, MEM_COPY, 0xBFC06D50);
    }
    PSX_RESUME(0xBFC06D50)
    PSX_BLOCK(ctx, 0xBFC06D50, 4) {
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, SP) + F_TEXT_CLEAR);
        set(ctx, A1, 0);
        set(ctx, A2, TEXT_CLEAR_BYTES);
        PSX_CALL(ctx, MEM_FILL, 0xBFC06D60);
    }
    PSX_RESUME(0xBFC06D60)
    PSX_BLOCK(ctx, 0xBFC06D60, 4) {
        SU_STEPS(4);
        set(ctx, A0, MSG_BANNER);
        set(ctx, A1, reg(ctx, SP) + F_TEXT);
        PSX_CALL(ctx, PRINT, 0xBFC06D70);
    }
    PSX_RESUME(0xBFC06D70)
    PSX_BLOCK(ctx, 0xBFC06D70, 4) {
        SU_STEPS(3);
        set(ctx, V0, 6);
        sb(ctx, 0xBFC06D74, V0, S0, POST_LOW);
        PSX_CALL(ctx, SOUND_MUTE, 0xBFC06D80);
    }
    PSX_RESUME(0xBFC06D80)
    PSX_BLOCK(ctx, 0xBFC06D80, 12) {
        SU_STEPS(6);
        set(ctx, V1, BOOT_CONFIG);
        int16_t low = hi_base(ctx, V0, ROM_DEFAULTS);
        SU_LW(0xBFC06D8C, A0, V0, low);
        SU_SW(0xBFC06D90, A0, V1, 0);
        SU_LW(0xBFC06D94, A0, V0, low + 4);
        SU_SW(0xBFC06D98, A0, V1, 4);
        SU_LW(0xBFC06D9C, A0, V0, low + 8);
        SU_SW(0xBFC06DA0, A0, V1, 8);

        set(ctx, A0, MSG_KERNEL_SETUP);
        PSX_CALL(ctx, PRINT, 0xBFC06DB0);
    }
    PSX_RESUME(0xBFC06DB0)
    PSX_BLOCK(ctx, 0xBFC06DB0, 5) {
        SU_STEPS(5);
        set(ctx, A0, HEAP_REGION);
        set(ctx, A1, HEAP_REGION_BYTES);
        set(ctx, T1, C0_HEAP);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC06DC4);
    }
    PSX_RESUME(0xBFC06DC4)
    PSX_BLOCK(ctx, 0xBFC06DC4, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HANDLER_TABLE, 0xBFC06DCC);
    }
    PSX_RESUME(0xBFC06DCC)
    PSX_BLOCK(ctx, 0xBFC06DCC, 4) {
        SU_STEPS(4);
        set(ctx, A0, 0);
        set(ctx, T1, C0_01);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC06DDC);
    }
    PSX_RESUME(0xBFC06DDC)
    PSX_BLOCK(ctx, 0xBFC06DDC, 4) {
        SU_STEPS(4);
        set(ctx, A0, 3);
        set(ctx, T1, C0_0C);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC06DEC);
    }
    PSX_RESUME(0xBFC06DEC)
    PSX_BLOCK(ctx, 0xBFC06DEC, 4) {
        SU_STEPS(3);
        set(ctx, V0, BOOT_CONFIG);
        SU_LW(0xBFC06DF0, A0, V0, 4);
        PSX_CALL(ctx, EVENT_TABLE, 0xBFC06DFC);
    }
    PSX_RESUME(0xBFC06DFC)
    PSX_BLOCK(ctx, 0xBFC06DFC, 4) {
        SU_STEPS(3);
        set(ctx, V0, BOOT_CONFIG);
        SU_LW(0xBFC06E00, A1, V0, 0);
        set(ctx, A0, 1);
        PSX_CALL(ctx, THREAD_TABLE, 0xBFC06E0C);
    }
    PSX_RESUME(0xBFC06E0C)
    PSX_BLOCK(ctx, 0xBFC06E0C, 4) {
        SU_STEPS(4);
        set(ctx, A0, 1);
        set(ctx, T1, C0_00);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC06E1C);
    }
    PSX_RESUME(0xBFC06E1C)
    PSX_BLOCK(ctx, 0xBFC06E1C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, SOUND_MUTE, 0xBFC06E24);
    }
    PSX_RESUME(0xBFC06E24)
    PSX_BLOCK(ctx, 0xBFC06E24, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC06E30);
    }
    PSX_RESUME(0xBFC06E30)
    PSX_BLOCK(ctx, 0xBFC06E30, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_SHELL);
        PSX_BRANCH(ctx, direct, 0xBFC06E40, 0xBFC06E38);
    }
    PSX_RESUME(0xBFC06E38)
    PSX_BLOCK(ctx, 0xBFC06E38, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC06E40);
    }
    PSX_RESUME(0xBFC06E40)
    PSX_BLOCK(ctx, 0xBFC06E40, 4) {
        SU_STEPS(3);
        set(ctx, V0, 7);
        sb(ctx, 0xBFC06E44, V0, S0, POST_LOW);

        set(ctx, A0, 7);
        PSX_CALL(ctx, SHELL_HANDOFF, 0xBFC06E50);
    }
    PSX_RESUME(0xBFC06E50)
    PSX_BLOCK(ctx, 0xBFC06E50, 7) {
        SU_STEPS(4);
        set(ctx, V0, 8);
        sb(ctx, 0xBFC06E54, V0, S0, POST_LOW);

        int16_t low = hi_base(ctx, V0, IRQ_MASK);
        SU_SW(0xBFC06E5C, ZERO, V0, low);
        SU_SW(0xBFC06E60, ZERO, V0, static_cast<int16_t>(IRQ_STATUS & 0xFFFF));
        PSX_CALL(ctx, CD_STARTUP, 0xBFC06E6C);
    }
    PSX_RESUME(0xBFC06E6C)
    PSX_BLOCK(ctx, 0xBFC06E6C, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC06E78);
    }
    PSX_RESUME(0xBFC06E78)
    PSX_BLOCK(ctx, 0xBFC06E78, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_EXPANSION);
        PSX_BRANCH(ctx, direct, 0xBFC06E88, 0xBFC06E80);
    }
    PSX_RESUME(0xBFC06E80)
    PSX_BLOCK(ctx, 0xBFC06E80, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC06E88);
    }
    PSX_RESUME(0xBFC06E88)
    PSX_BLOCK(ctx, 0xBFC06E88, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, EXPANSION_ROM_1, 0xBFC06E90);
    }
    PSX_RESUME(0xBFC06E90)
    PSX_BLOCK(ctx, 0xBFC06E90, 3) {
        SU_STEPS(3);
        set(ctx, A0, MSG_AFTER_CD);
        PSX_CALL(ctx, PRINT, 0xBFC06E9C);
    }
    PSX_RESUME(0xBFC06E9C)
    PSX_BLOCK(ctx, 0xBFC06E9C, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC06EA8);
    }
    PSX_RESUME(0xBFC06EA8)
    PSX_BLOCK(ctx, 0xBFC06EA8, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_POST9);
        PSX_BRANCH(ctx, direct, 0xBFC06EB8, 0xBFC06EB0);
    }
    PSX_RESUME(0xBFC06EB0)
    PSX_BLOCK(ctx, 0xBFC06EB0, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC06EB8);
    }
    PSX_RESUME(0xBFC06EB8)
    PSX_BLOCK(ctx, 0xBFC06EB8, 5) {
        SU_STEPS(4);
        set(ctx, V0, 9);
        sb(ctx, 0xBFC06EBC, V0, S0, POST_LOW);

        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC06ECC);
    }
    PSX_RESUME(0xBFC06ECC)
    PSX_BLOCK(ctx, 0xBFC06ECC, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_OPEN);
        PSX_BRANCH(ctx, direct, 0xBFC06EDC, 0xBFC06ED4);
    }
    PSX_RESUME(0xBFC06ED4)
    PSX_BLOCK(ctx, 0xBFC06ED4, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC06EDC);
    }
    PSX_RESUME(0xBFC06EDC)
    PSX_BLOCK(ctx, 0xBFC06EDC, 5) {
        SU_STEPS(4);
        SU_LW(0xBFC06EDC, A0, SP, F_CONFIG_NAME);
        set(ctx, A1, 1);
        set(ctx, T1, B0_OPEN);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06EF0);
    }
    PSX_RESUME(0xBFC06EF0)
    PSX_BLOCK(ctx, 0xBFC06EF0, 3) {
        SU_STEPS(2);
        SU_SW(0xBFC06EF0, V0, SP, F_FD);
        PSX_BRANCH(ctx, sreg(ctx, V0) < 0, 0xBFC07138, 0xBFC06EFC);
    }
    PSX_RESUME(0xBFC06EFC)
    PSX_BLOCK(ctx, 0xBFC06EFC, 4) {
        SU_STEPS(3);
        set(ctx, A0, MSG_CONFIG_FILE);
        SU_LW(0xBFC06F08, A1, SP, F_CONFIG_NAME);
        PSX_CALL(ctx, PRINT, 0xBFC06F0C);
    }
    PSX_RESUME(0xBFC06F0C)
    PSX_BLOCK(ctx, 0xBFC06F0C, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC06F18);
    }
    PSX_RESUME(0xBFC06F18)
    PSX_BLOCK(ctx, 0xBFC06F18, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_READ);
        PSX_BRANCH(ctx, direct, 0xBFC06F28, 0xBFC06F20);
    }
    PSX_RESUME(0xBFC06F20)
    PSX_BLOCK(ctx, 0xBFC06F20, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC06F28);
    }
    PSX_RESUME(0xBFC06F28)
    PSX_BLOCK(ctx, 0xBFC06F28, 6) {
        SU_STEPS(5);
        SU_LW(0xBFC06F28, A0, SP, F_FD);
        set(ctx, A1, TEXT_BUFFER);
        set(ctx, A2, TEXT_BUFFER_SIZE);
        set(ctx, T1, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06F40);
    }
    PSX_RESUME(0xBFC06F40)
    PSX_BLOCK(ctx, 0xBFC06F40, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0xBFC07158, 0xBFC06F48);
    }
    PSX_RESUME(0xBFC06F48)
    PSX_BLOCK(ctx, 0xBFC06F48, 6) {
        SU_STEPS(4);
        set(ctx, V1, TEXT_BUFFER);
        set(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        sb(ctx, 0xBFC06F50, ZERO, V1, 0);
        SU_LW(0xBFC06F54, A0, SP, F_FD);
        set(ctx, T1, B0_CLOSE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC06F60);
    }
    PSX_RESUME(0xBFC06F60)
    PSX_BLOCK(ctx, 0xBFC06F60, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC06F6C);
    }
    PSX_RESUME(0xBFC06F6C)
    PSX_BLOCK(ctx, 0xBFC06F6C, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_PARSE);
        PSX_BRANCH(ctx, direct, 0xBFC06F7C, 0xBFC06F74);
    }
    PSX_RESUME(0xBFC06F74)
    PSX_BLOCK(ctx, 0xBFC06F74, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC06F7C);
    }
    PSX_RESUME(0xBFC06F7C)
    PSX_BLOCK(ctx, 0xBFC06F7C, 4) {
        SU_STEPS(4);
        set(ctx, A0, BOOT_CONFIG);
        set(ctx, A1, 0);
        set(ctx, A2, 12);
        PSX_CALL(ctx, MEM_FILL, 0xBFC06F8C);
    }
    PSX_RESUME(0xBFC06F8C)
    PSX_BLOCK(ctx, 0xBFC06F8C, 3) {
        SU_STEPS(1);
        set(ctx, V0, BOOT_NAME);
        sb(ctx, 0xBFC06F90, ZERO, V0, 0);
        sb(ctx, 0xBFC06F94, ZERO, ZERO, BOOT_ARGS);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06F98)
    PSX_BLOCK(ctx, 0xBFC06F98, 4) {
        SU_STEPS(4);
        set(ctx, A0, BOOT_CONFIG + 0);
        set(ctx, A1, KEY_THREADS);
        PSX_CALL(ctx, KEY_READER, 0xBFC06FA8);
    }
    PSX_RESUME(0xBFC06FA8)
    PSX_BLOCK(ctx, 0xBFC06FA8, 4) {
        SU_STEPS(4);
        set(ctx, A0, BOOT_CONFIG + 4);
        set(ctx, A1, KEY_EVENTS);
        PSX_CALL(ctx, KEY_READER, 0xBFC06FB8);
    }
    PSX_RESUME(0xBFC06FB8)
    PSX_BLOCK(ctx, 0xBFC06FB8, 4) {
        SU_STEPS(4);
        set(ctx, A0, BOOT_CONFIG + 8);
        set(ctx, A1, KEY_STACK);
        PSX_CALL(ctx, KEY_READER, 0xBFC06FC8);
    }
    PSX_RESUME(0xBFC06FC8)
    PSX_BLOCK(ctx, 0xBFC06FC8, 2) {
        SU_STEPS(2);
        set(ctx, S1, TEXT_BUFFER);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC06FD0)
    PSX_BLOCK(ctx, 0xBFC06FD0, 5) {
        SU_STEPS(5);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, KEY_BOOT);
        set(ctx, A2, BOOT_KEY_CHARS);
        PSX_CALL(ctx, BOUNDED_COMPARE, 0xBFC06FE4);
    }
    PSX_RESUME(0xBFC06FE4)
    PSX_BLOCK(ctx, 0xBFC06FE4, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC07014, 0xBFC06FEC);
    }
    PSX_RESUME(0xBFC06FEC)
    PSX_BLOCK(ctx, 0xBFC06FEC, 4) {
        SU_STEPS(3);
        lb(ctx, V0, S1, 0, true);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, V1, CHAR_LF);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0718C, 0xBFC06FFC);
    }
    PSX_RESUME(0xBFC06FFC)
    PSX_BLOCK(ctx, 0xBFC06FFC, 2) {
        SU_STEPS(2);
        bool line_end = reg(ctx, V0) == reg(ctx, V1);
        set(ctx, V1, CHAR_CR);
        PSX_BRANCH(ctx, line_end, 0xBFC06FD0, 0xBFC07004);
    }
    PSX_RESUME(0xBFC07004)
    PSX_BLOCK(ctx, 0xBFC07004, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0xBFC06FD0, 0xBFC0700C);
    }
    PSX_RESUME(0xBFC0700C)
    PSX_BLOCK(ctx, 0xBFC0700C, 2) {
        SU_STEPS(2);
        PSX_GOTO(ctx, 0xBFC06FEC);
    }
    PSX_RESUME(0xBFC07014)
    PSX_BLOCK(ctx, 0xBFC07014, 1) {
        SU_STEPS(1);
        set(ctx, S1, reg(ctx, S1) + BOOT_KEY_CHARS);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC07018)
    PSX_BLOCK(ctx, 0xBFC07018, 5) {
        SU_STEPS(4);
        lb(ctx, A0, S1, 0, true);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, V0, CHAR_EQUALS);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0xBFC0704C, 0xBFC0702C);
    }
    PSX_RESUME(0xBFC0702C)
    PSX_BLOCK(ctx, 0xBFC0702C, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0704C, 0xBFC07034);
    }
    PSX_RESUME(0xBFC07034)
    PSX_BLOCK(ctx, 0xBFC07034, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, WHITE_SPACE_TEST, 0xBFC0703C);
    }
    PSX_RESUME(0xBFC0703C)
    PSX_BLOCK(ctx, 0xBFC0703C, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07018, 0xBFC07044);
    }
    PSX_RESUME(0xBFC07044)
    PSX_BLOCK(ctx, 0xBFC07044, 2) {
        SU_STEPS(2);
        PSX_GOTO(ctx, 0xBFC0718C);
    }
    PSX_RESUME(0xBFC0704C)
    PSX_BLOCK(ctx, 0xBFC0704C, 2) {
        SU_STEPS(2);
        set(ctx, S2, BOOT_NAME);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC07054)
    PSX_BLOCK(ctx, 0xBFC07054, 4) {
        SU_STEPS(3);
        lb(ctx, A0, S1, 0, true);
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC070C8, 0xBFC07064);
    }
    PSX_RESUME(0xBFC07064)
    PSX_BLOCK(ctx, 0xBFC07064, 3) {
        SU_STEPS(3);
        set(ctx, V0, BOOT_NAME);
        PSX_BRANCH(ctx, reg(ctx, S2) != reg(ctx, V0), 0xBFC07088, 0xBFC07070);
    }
    PSX_RESUME(0xBFC07070)
    PSX_BLOCK(ctx, 0xBFC07070, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, WHITE_SPACE_TEST, 0xBFC07078);
    }
    PSX_RESUME(0xBFC07078)
    PSX_BLOCK(ctx, 0xBFC07078, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07054, 0xBFC07080);
    }
    PSX_RESUME(0xBFC07080)
    PSX_BLOCK(ctx, 0xBFC07080, 2) {
        SU_STEPS(1);
        lb(ctx, A0, S1, -1, true);
        PSX_GOTO(ctx, 0xBFC070AC);
    }
    PSX_RESUME(0xBFC07088)
    PSX_BLOCK(ctx, 0xBFC07088, 3) {
        SU_STEPS(3);
        bool end = reg(ctx, A0) == CHAR_LF;
        set(ctx, V0, CHAR_CR);
        PSX_BRANCH(ctx, end, 0xBFC070C8, 0xBFC07094);
    }
    PSX_RESUME(0xBFC07094)
    PSX_BLOCK(ctx, 0xBFC07094, 2) {
        SU_STEPS(2);
        bool end = reg(ctx, A0) == reg(ctx, V0);
        set(ctx, V0, CHAR_TAB);
        PSX_BRANCH(ctx, end, 0xBFC070C8, 0xBFC0709C);
    }
    PSX_RESUME(0xBFC0709C)
    PSX_BLOCK(ctx, 0xBFC0709C, 2) {
        SU_STEPS(2);
        bool separator = reg(ctx, A0) == reg(ctx, V0);
        set(ctx, V0, CHAR_SPACE);
        PSX_BRANCH(ctx, separator, 0xBFC070D0, 0xBFC070A4);
    }
    PSX_RESUME(0xBFC070A4)
    PSX_BLOCK(ctx, 0xBFC070A4, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0xBFC070D0, 0xBFC070AC);
    }
    PSX_RESUME(0xBFC070AC)
    PSX_BLOCK(ctx, 0xBFC070AC, 4) {
        SU_STEPS(4);
        set(ctx, V0, BOOT_NAME + BOOT_NAME_CHARS);
        set(ctx, V1, reg(ctx, S2) < reg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC07054, 0xBFC070BC);
    }
    PSX_RESUME(0xBFC070BC)
    PSX_BLOCK(ctx, 0xBFC070BC, 3) {
        SU_STEPS(2);
        sb(ctx, 0xBFC070BC, A0, S2, 0);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0xBFC07054);
    }
    PSX_RESUME(0xBFC070C8)
    PSX_BLOCK(ctx, 0xBFC070C8, 2) {
        SU_STEPS(1);
        sb(ctx, 0xBFC070CC, ZERO, S2, 0);
        PSX_GOTO(ctx, 0xBFC07118);
    }
    PSX_RESUME(0xBFC070D0)
    PSX_BLOCK(ctx, 0xBFC070D0, 3) {
        SU_STEPS(2);
        sb(ctx, 0xBFC070D0, ZERO, S2, 0);
        set(ctx, S2, BOOT_ARGS);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC070DC)
    PSX_BLOCK(ctx, 0xBFC070DC, 4) {
        SU_STEPS(3);
        lb(ctx, A0, S1, 0, true);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, V0, CHAR_LF);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC07114, 0xBFC070EC);
    }
    PSX_RESUME(0xBFC070EC)
    PSX_BLOCK(ctx, 0xBFC070EC, 2) {
        SU_STEPS(2);
        bool end = reg(ctx, A0) == reg(ctx, V0);
        set(ctx, V0, CHAR_CR);
        PSX_BRANCH(ctx, end, 0xBFC07114, 0xBFC070F4);
    }
    PSX_RESUME(0xBFC070F4)
    PSX_BLOCK(ctx, 0xBFC070F4, 2) {
        SU_STEPS(2);
        bool end = reg(ctx, A0) == reg(ctx, V0);
        set(ctx, V0, BOOT_ARGS + BOOT_ARG_CHARS);
        PSX_BRANCH(ctx, end, 0xBFC07114, 0xBFC070FC);
    }
    PSX_RESUME(0xBFC070FC)
    PSX_BLOCK(ctx, 0xBFC070FC, 3) {
        SU_STEPS(3);
        set(ctx, V1, reg(ctx, S2) < reg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC07114, 0xBFC07108);
    }
    PSX_RESUME(0xBFC07108)
    PSX_BLOCK(ctx, 0xBFC07108, 3) {
        SU_STEPS(2);
        sb(ctx, 0xBFC07108, A0, S2, 0);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0xBFC070DC);
    }
    PSX_RESUME(0xBFC07114)
    PSX_BLOCK(ctx, 0xBFC07114, 1) {
        sb(ctx, 0xBFC07114, ZERO, S2, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC07118)
    PSX_BLOCK(ctx, 0xBFC07118, 4) {
        SU_STEPS(4);
        set(ctx, A0, MSG_BOOT_NAME);
        set(ctx, A1, BOOT_NAME);
        PSX_CALL(ctx, PRINT, 0xBFC07128);
    }
    PSX_RESUME(0xBFC07128)
    PSX_BLOCK(ctx, 0xBFC07128, 4) {
        SU_STEPS(4);
        set(ctx, A0, MSG_ARGUMENTS);
        set(ctx, A1, BOOT_ARGS);
        PSX_CALL(ctx, PRINT, 0xBFC0718C);
    }
    PSX_RESUME(0xBFC07138)
    PSX_BLOCK(ctx, 0xBFC07138, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC07144);
    }
    PSX_RESUME(0xBFC07144)
    PSX_BLOCK(ctx, 0xBFC07144, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_DEFAULTS);
        PSX_BRANCH(ctx, direct, 0xBFC07154, 0xBFC0714C);
    }
    PSX_RESUME(0xBFC0714C)
    PSX_BLOCK(ctx, 0xBFC0714C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC07154);
    }
    PSX_RESUME(0xBFC07154)
    PSX_BLOCK(ctx, 0xBFC07154, 1) {
        SU_SW(0xBFC07154, ZERO, ZERO, BOOT_ARGS);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC07158)
    PSX_BLOCK(ctx, 0xBFC07158, 11) {
        SU_STEPS(4);
        set(ctx, V1, BOOT_CONFIG);
        int16_t low = hi_base(ctx, V0, ROM_DEFAULTS);
        SU_LW(0xBFC07160, A0, V0, low);
        SU_SW(0xBFC07164, A0, V1, 0);
        SU_LW(0xBFC07168, A0, V0, low + 4);
        SU_SW(0xBFC0716C, A0, V1, 4);
        SU_LW(0xBFC07170, A0, V0, low + 8);
        SU_SW(0xBFC07174, A0, V1, 8);

        set(ctx, A0, BOOT_NAME);
        SU_LW(0xBFC07180, A1, SP, F_BOOT_NAME);
        PSX_CALL(ctx, STRING_COPY, 0xBFC07184);
    }
    PSX_RESUME(0xBFC07184)
    PSX_BLOCK(ctx, 0xBFC07184, 2) {
        SU_STEPS(2);
        PSX_GOTO(ctx, 0xBFC0718C);
    }
    PSX_RESUME(0xBFC0718C)
    PSX_BLOCK(ctx, 0xBFC0718C, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC07198);
    }
    PSX_RESUME(0xBFC07198)
    PSX_BLOCK(ctx, 0xBFC07198, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_SETUP);
        PSX_BRANCH(ctx, direct, 0xBFC071A8, 0xBFC071A0);
    }
    PSX_RESUME(0xBFC071A0)
    PSX_BLOCK(ctx, 0xBFC071A0, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC071A8);
    }
    PSX_RESUME(0xBFC071A8)
    PSX_BLOCK(ctx, 0xBFC071A8, 3) {
        SU_STEPS(3);
        set(ctx, A0, MSG_KERNEL_SETUP);
        PSX_CALL(ctx, PRINT, 0xBFC071B4);
    }
    PSX_RESUME(0xBFC071B4)
    PSX_BLOCK(ctx, 0xBFC071B4, 5) {
        SU_STEPS(5);
        set(ctx, A0, HEAP_REGION);
        set(ctx, A1, HEAP_REGION_BYTES);
        set(ctx, T1, C0_HEAP);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC071C8);
    }
    PSX_RESUME(0xBFC071C8)
    PSX_BLOCK(ctx, 0xBFC071C8, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HANDLER_TABLE, 0xBFC071D0);
    }
    PSX_RESUME(0xBFC071D0)
    PSX_BLOCK(ctx, 0xBFC071D0, 4) {
        SU_STEPS(4);
        set(ctx, A0, 0);
        set(ctx, T1, C0_01);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC071E0);
    }
    PSX_RESUME(0xBFC071E0)
    PSX_BLOCK(ctx, 0xBFC071E0, 4) {
        SU_STEPS(4);
        set(ctx, A0, 3);
        set(ctx, T1, C0_0C);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC071F0);
    }
    PSX_RESUME(0xBFC071F0)
    PSX_BLOCK(ctx, 0xBFC071F0, 4) {
        SU_STEPS(3);
        set(ctx, V0, BOOT_CONFIG);
        SU_LW(0xBFC071F4, A0, V0, 4);
        PSX_CALL(ctx, EVENT_TABLE, 0xBFC07200);
    }
    PSX_RESUME(0xBFC07200)
    PSX_BLOCK(ctx, 0xBFC07200, 4) {
        SU_STEPS(3);
        set(ctx, V0, BOOT_CONFIG);
        SU_LW(0xBFC07204, A1, V0, 0);
        set(ctx, A0, 1);
        PSX_CALL(ctx, THREAD_TABLE, 0xBFC07210);
    }
    PSX_RESUME(0xBFC07210)
    PSX_BLOCK(ctx, 0xBFC07210, 4) {
        SU_STEPS(4);
        set(ctx, A0, 1);
        set(ctx, T1, C0_00);
        PSX_CALL(ctx, C0_VECTOR, 0xBFC07220);
    }
    PSX_RESUME(0xBFC07220)
    PSX_BLOCK(ctx, 0xBFC07220, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, CD_DRIVER_SETUP, 0xBFC07228);
    }
    PSX_RESUME(0xBFC07228)
    PSX_BLOCK(ctx, 0xBFC07228, 4) {
        SU_STEPS(4);
        set(ctx, A0, MSG_BOOT_FILE);
        set(ctx, A1, BOOT_NAME);
        PSX_CALL(ctx, PRINT, 0xBFC07238);
    }
    PSX_RESUME(0xBFC07238)
    PSX_BLOCK(ctx, 0xBFC07238, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC07244);
    }
    PSX_RESUME(0xBFC07244)
    PSX_BLOCK(ctx, 0xBFC07244, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_LOAD);
        PSX_BRANCH(ctx, direct, 0xBFC07254, 0xBFC0724C);
    }
    PSX_RESUME(0xBFC0724C)
    PSX_BLOCK(ctx, 0xBFC0724C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC07254);
    }
    PSX_RESUME(0xBFC07254)
    PSX_BLOCK(ctx, 0xBFC07254, 9) {
        SU_STEPS(9);
        set(ctx, A0, USER_RAM_UNCACHED);
        set(ctx, A1, 0);
        set(ctx, V0, PHYS_WINDOW);
        set(ctx, A2, reg(ctx, SP) & reg(ctx, V0));
        set(ctx, AT, USER_RAM_START);
        set(ctx, A2, reg(ctx, A2) - reg(ctx, AT));
        PSX_CALL(ctx, KERNEL_FILL, 0xBFC07278);
    }
    PSX_RESUME(0xBFC07278)
    PSX_BLOCK(ctx, 0xBFC07278, 5) {
        SU_STEPS(5);
        set(ctx, A0, BOOT_NAME);
        set(ctx, A1, BOOT_RECORD);
        PSX_CALL(ctx, LOAD_BY_NAME, 0xBFC0728C);
    }
    PSX_RESUME(0xBFC0728C)
    PSX_BLOCK(ctx, 0xBFC0728C, 3) {
        SU_STEPS(3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC072A4, 0xBFC07298);
    }
    PSX_RESUME(0xBFC07298)
    PSX_BLOCK(ctx, 0xBFC07298, 3) {
        SU_STEPS(3);
        set(ctx, A0, ERR_NOT_LOADED);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC072A4);
    }
    PSX_RESUME(0xBFC072A4)
    PSX_BLOCK(ctx, 0xBFC072A4, 7) {
        SU_STEPS(4);
        set(ctx, V0, BOOT_RECORD);
        SU_LW(0xBFC072A8, A1, V0, 0);
        SU_LW(0xBFC072AC, A2, V0, 8);
        SU_LW(0xBFC072B0, A3, V0, 12);
        set(ctx, A0, MSG_EXEC_FIGURES);
        PSX_CALL(ctx, PRINT, 0xBFC072C0);
    }
    PSX_RESUME(0xBFC072C0)
    PSX_BLOCK(ctx, 0xBFC072C0, 7) {
        SU_STEPS(5);
        set(ctx, V0, BOOT_RECORD);
        SU_LW(0xBFC072C4, A1, V0, 0);
        set(ctx, V1, BOOT_CONFIG);
        SU_LW(0xBFC072CC, A2, V1, 8);
        set(ctx, A0, MSG_EXEC_START);
        PSX_CALL(ctx, PRINT, 0xBFC072DC);
    }
    PSX_RESUME(0xBFC072DC)
    PSX_BLOCK(ctx, 0xBFC072DC, 9) {
        SU_STEPS(6);
        set(ctx, V1, BOOT_CONFIG);
        SU_LW(0xBFC072E0, A1, V1, 8);
        set(ctx, V0, BOOT_RECORD);
        SU_SW(0xBFC072E8, A1, V0, 32);
        SU_SW(0xBFC072EC, ZERO, V0, 36);
        set(ctx, A2, 0);
        set(ctx, A0, MSG_STACK);
        PSX_CALL(ctx, PRINT, 0xBFC07300);
    }
    PSX_RESUME(0xBFC07300)
    PSX_BLOCK(ctx, 0xBFC07300, 2) {
        SU_STEPS(1);
        set(ctx, A0, 1);
        if (bios_syscall(ctx, 0xBFC07304))
        PSX_LEAVE();
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC07308)
    PSX_BLOCK(ctx, 0xBFC07308, 3) {
        SU_STEPS(3);
        set(ctx, A0, BOOT_JMPBUF);
        PSX_CALL(ctx, JMPBUF_SAVE, 0xBFC07314);
    }
    PSX_RESUME(0xBFC07314)
    PSX_BLOCK(ctx, 0xBFC07314, 2) {
        SU_STEPS(2);
        bool direct = reg(ctx, V0) == 0;
        set(ctx, A0, ERR_RUN);
        PSX_BRANCH(ctx, direct, 0xBFC07324, 0xBFC0731C);
    }
    PSX_RESUME(0xBFC0731C)
    PSX_BLOCK(ctx, 0xBFC0731C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC07324);
    }
    PSX_RESUME(0xBFC07324)
    PSX_BLOCK(ctx, 0xBFC07324, 4) {
        SU_STEPS(4);
        set(ctx, A0, BOOT_RECORD);
        set(ctx, A1, 1);
        set(ctx, A2, 0);
        PSX_CALL(ctx, PROGRAM_START, 0xBFC07334);
    }
    PSX_RESUME(0xBFC07334)
    PSX_BLOCK(ctx, 0xBFC07334, 3) {
        SU_STEPS(3);
        set(ctx, A0, MSG_RETURNED);
        PSX_CALL(ctx, PRINT, 0xBFC07340);
    }
    PSX_RESUME(0xBFC07340)
    PSX_BLOCK(ctx, 0xBFC07340, 3) {
        SU_STEPS(3);
        set(ctx, A0, ERR_RETURNED);
        PSX_CALL(ctx, BOOT_FAILURE, 0xBFC0734C);
    }
    PSX_RESUME(0xBFC0734C)
    PSX_BLOCK(ctx, 0xBFC0734C, 2) {
        SU_STEPS(2);
        PSX_JUMP(ctx, 0xBFC0734C);
    }
    PSX_ROUTINE_END(ctx)
}
