// Boot device set-up and hand-offs: sound mute, boot failure stop, program start with the
// display on, the boot entry that builds the two path names, the expansion-ROM checks, and the
// copy of the boot shell into RAM with the jump into it.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t SPU_VOLUME_BASE = 0x1F800000;
// Main volume left/right, reverb output volume left/right, written last to first.
constexpr int16_t SPU_VOLUMES[] = {0x1D86, 0x1D84, 0x1D82, 0x1D80};

constexpr uint32_t POST_CODE_FAILURE = 0x0F;
constexpr uint32_t A0_BOOT_FAILURE = 0xA1, BOOT_FAILURE_CLASS = 0x42;

constexpr uint32_t GP1_PORT = 0x1F801814, GP1_DISPLAY_ON = 0x03000000;
constexpr uint32_t RUN_EXECUTABLE = 0xBFC06634;
constexpr uint32_t SYS_INTERRUPTS_OFF = 1, SYS_INTERRUPTS_ON = 2;

constexpr uint32_t STRING_COPY = 0xBFC06A8C, STRING_APPEND = 0xBFC06AA8;
constexpr uint32_t BOOT_SEQUENCE = 0xBFC06C7C;
constexpr uint32_t PATH_PREFIX = 0xBFC09C1C, CONFIG_NAME = 0xBFC09C24, DEFAULT_BOOT_NAME = 0xBFC09C34;
constexpr int16_t CONFIG_PATH = 16, BOOT_PATH = 96; // two 80-byte buffers in the entry's frame

constexpr uint32_t ROM_FIRST_WORD = 0xBFC00000;
constexpr uint32_t EXPANSION_MARKER = 0xBFC09C40;
constexpr uint32_t EXP1_ENTRY = 0x1F000000, EXP1_MARKER = 0x1F000004;
constexpr uint32_t EXP2_ENTRY = 0x1F000080, EXP2_MARKER = 0x1F000084;

constexpr uint32_t SHELL_ROM = 0xBFC0A500, SHELL_ROM_END = 0xBFC1E244, SHELL_RAM = 0x80030000;
constexpr uint32_t SHELL_CHUNK = 0x8000;

} // namespace

// Sound mute: four zero halfwords; v0 = 0x1F800000, nothing else changes.
//@psx routine ZozoDIRA_func_1FC069F4
//@psx bios 0x1FC069F4 ZozoDIRA_func_1FC069F4
void ZozoDIRA_func_1FC069F4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC069F4)
    PSX_BLOCK(ctx, 0xBFC069F4, 6) {
        SU_STEPS(2);
        set(ctx, V0, SPU_VOLUME_BASE);
        uint32_t pc = 0xBFC069F8;
        for (int16_t offset : SPU_VOLUMES) {
            SU_SH(pc, ZERO, V0, offset);
            pc += offset == 0x1D82 ? 8 : 4;
        }
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Boot failure stop: POST 0x0F, then A0 function 0xA1 with (0x42, code); that call's return
// address is the next routine's entry, as the stop relies on it not coming back.
//@psx routine ZozoDIRA_func_1FC06A10
//@psx bios 0x1FC06A10 ZozoDIRA_func_1FC06A10
void ZozoDIRA_func_1FC06A10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06A10)
    PSX_BLOCK(ctx, 0xBFC06A10, 10) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC06A14, RA, SP, 16);
        SU_STEPS(2);
        set(ctx, V0, POST_CODE_FAILURE);
        int16_t low = hi_base(ctx, V1, POST_PORT);
        sb(ctx, 0xBFC06A20, V0, V1, low);
        SU_STEPS(5);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, BOOT_FAILURE_CLASS);
        set(ctx, T1, A0_BOOT_FAILURE);
        PSX_CALL(ctx, A0_VECTOR, 0xBFC06A38);
    }
    PSX_ROUTINE_END(ctx)
}

// Program start: interrupts on and off again (pending interrupts are taken between), display
// on, then a tail call of the run routine with the record back in a0 (kept in t0).
//@psx routine ZozoDIRA_func_1FC06C54
//@psx bios 0x1FC06C54 ZozoDIRA_func_1FC06C54
//@psx cont ZozoDIRA_func_1FC06C54 0x1FC06C54 0xBFC06C60
void ZozoDIRA_func_1FC06C54(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06C54)
    PSX_BLOCK(ctx, 0xBFC06C54, 3) {
        SU_STEPS(2);
        set(ctx, T0, reg(ctx, A0));
        set(ctx, A0, SYS_INTERRUPTS_ON);
        if (bios_syscall(ctx, 0xBFC06C5C))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC06C60);
    }
    PSX_RESUME(0xBFC06C60)
    PSX_BLOCK(ctx, 0xBFC06C60, 7) {
        SU_STEPS(1);
        set(ctx, A0, SYS_INTERRUPTS_OFF);
        if (bios_syscall(ctx, 0xBFC06C64))
            PSX_LEAVE();
        SU_STEPS(2);
        set(ctx, V1, GP1_DISPLAY_ON);
        int16_t low = hi_base(ctx, AT, GP1_PORT);
        SU_SW(0xBFC06C70, V1, AT, low);
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, T0));
        PSX_JUMP(ctx, RUN_EXECUTABLE);
    }
    PSX_ROUTINE_END(ctx)
}

// Boot entry: the configuration path at sp+16 and the default boot path at sp+96, each a ROM
// prefix with a ROM name appended, then the boot sequence, which never returns (its return
// address is the next routine's entry).
//@psx routine ZozoDIRA_func_1FC07390
//@psx bios 0x1FC07390 ZozoDIRA_func_1FC07390
//@psx cont ZozoDIRA_func_1FC07390 0x1FC07390 0xBFC073A8
//@psx cont ZozoDIRA_func_1FC07390 0x1FC07390 0xBFC073B8
//@psx cont ZozoDIRA_func_1FC07390 0x1FC07390 0xBFC073C8
//@psx cont ZozoDIRA_func_1FC07390 0x1FC07390 0xBFC073D8
void ZozoDIRA_func_1FC07390(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07390)
    PSX_BLOCK(ctx, 0xBFC07390, 6) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 184);
        SU_SW(0xBFC07394, RA, SP, 180);
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, SP) + CONFIG_PATH);
        set(ctx, A1, PATH_PREFIX);
        PSX_CALL(ctx, STRING_COPY, 0xBFC073A8);
    }
    PSX_RESUME(0xBFC073A8)
    PSX_BLOCK(ctx, 0xBFC073A8, 4) {
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, SP) + CONFIG_PATH);
        set(ctx, A1, CONFIG_NAME);
        PSX_CALL(ctx, STRING_APPEND, 0xBFC073B8);
    }
    PSX_RESUME(0xBFC073B8)
    PSX_BLOCK(ctx, 0xBFC073B8, 4) {
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, SP) + BOOT_PATH);
        set(ctx, A1, PATH_PREFIX);
        PSX_CALL(ctx, STRING_COPY, 0xBFC073C8);
    }
    PSX_RESUME(0xBFC073C8)
    PSX_BLOCK(ctx, 0xBFC073C8, 4) {
        SU_STEPS(4);
        set(ctx, A0, reg(ctx, SP) + BOOT_PATH);
        set(ctx, A1, DEFAULT_BOOT_NAME);
        PSX_CALL(ctx, STRING_APPEND, 0xBFC073D8);
    }
    PSX_RESUME(0xBFC073D8)
    PSX_BLOCK(ctx, 0xBFC073D8, 2) {
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, SP) + CONFIG_PATH);
        set(ctx, A1, reg(ctx, SP) + BOOT_PATH);
        PSX_CALL(ctx, BOOT_SEQUENCE, 0xBFC073E0);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_1FC07424
//@psx bios 0x1FC07424 ZozoDIRA_func_1FC07424
void ZozoDIRA_func_1FC07424(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07424)
    PSX_BLOCK(ctx, 0xBFC07424, 2) {
        SU_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Expansion ROM check: only when the ROM's first word equals its own address (never with the
// accepted image) is the marker compared; a full match jumps to the entry word with the
// caller's ra.

// Second form: marker at 0x1F000084, entry word at 0x1F000080.
//@psx routine ZozoDIRA_func_1FC0742C
//@psx bios 0x1FC0742C ZozoDIRA_func_1FC0742C
//@psx cont ZozoDIRA_func_1FC0742C 0x1FC0742C 0xBFC07440
//@psx cont ZozoDIRA_func_1FC0742C 0x1FC0742C 0xBFC0744C
//@psx cont ZozoDIRA_func_1FC0742C 0x1FC0742C 0xBFC07460
//@psx cont ZozoDIRA_func_1FC0742C 0x1FC0742C 0xBFC07468
//@psx cont ZozoDIRA_func_1FC0742C 0x1FC0742C 0xBFC0747C
void ZozoDIRA_func_1FC0742C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0742C)
    PSX_BLOCK(ctx, 0xBFC0742C, 5) {
        SU_STEPS(1);
        set(ctx, V0, ROM_FIRST_WORD);
        SU_LW(0xBFC07430, V1, V0, 0);
        SU_STEPS(3);
        set(ctx, A0, EXP2_MARKER & 0xFFFF0000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0xBFC0747C, 0xBFC07440);
    }
    PSX_RESUME(0xBFC07440)
    PSX_BLOCK(ctx, 0xBFC07440, 3) {
        SU_STEPS(3);
        set(ctx, A0, EXP2_MARKER);
        set(ctx, A1, EXPANSION_MARKER);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0744C)
    PSX_BLOCK(ctx, 0xBFC0744C, 5) {
        lb(ctx, V0, A0, 0, true);
        lb(ctx, V1, A1, 0, true);
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC0747C, 0xBFC07460);
    }
    PSX_RESUME(0xBFC07460)
    PSX_BLOCK(ctx, 0xBFC07460, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC0744C, 0xBFC07468);
    }
    PSX_RESUME(0xBFC07468)
    PSX_BLOCK(ctx, 0xBFC07468, 5) {
        SU_STEPS(1);
        set(ctx, V0, EXP2_ENTRY & 0xFFFF0000);
        SU_LW(0xBFC0746C, V0, V0, EXP2_ENTRY & 0xFFFF);
        SU_STEPS(3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0xBFC0747C)
    PSX_BLOCK(ctx, 0xBFC0747C, 2) {
        SU_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// First form: marker at 0x1F000004, entry word at 0x1F000000.
//@psx routine ZozoDIRA_func_1FC07484
//@psx bios 0x1FC07484 ZozoDIRA_func_1FC07484
//@psx cont ZozoDIRA_func_1FC07484 0x1FC07484 0xBFC07498
//@psx cont ZozoDIRA_func_1FC07484 0x1FC07484 0xBFC074A4
//@psx cont ZozoDIRA_func_1FC07484 0x1FC07484 0xBFC074B8
//@psx cont ZozoDIRA_func_1FC07484 0x1FC07484 0xBFC074C0
//@psx cont ZozoDIRA_func_1FC07484 0x1FC07484 0xBFC074D4
void ZozoDIRA_func_1FC07484(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC07484)
    PSX_BLOCK(ctx, 0xBFC07484, 5) {
        SU_STEPS(1);
        set(ctx, V0, ROM_FIRST_WORD);
        SU_LW(0xBFC07488, V1, V0, 0);
        SU_STEPS(3);
        set(ctx, A0, EXP1_MARKER & 0xFFFF0000);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0xBFC074D4, 0xBFC07498);
    }
    PSX_RESUME(0xBFC07498)
    PSX_BLOCK(ctx, 0xBFC07498, 3) {
        SU_STEPS(3);
        set(ctx, A0, EXP1_MARKER);
        set(ctx, A1, EXPANSION_MARKER);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC074A4)
    PSX_BLOCK(ctx, 0xBFC074A4, 5) {
        lb(ctx, V0, A0, 0, true);
        lb(ctx, V1, A1, 0, true);
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, A0) + 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC074D4, 0xBFC074B8);
    }
    PSX_RESUME(0xBFC074B8)
    PSX_BLOCK(ctx, 0xBFC074B8, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC074A4, 0xBFC074C0);
    }
    PSX_RESUME(0xBFC074C0)
    PSX_BLOCK(ctx, 0xBFC074C0, 5) {
        SU_STEPS(1);
        set(ctx, V0, EXP1_ENTRY & 0xFFFF0000);
        SU_LW(0xBFC074C4, V0, V0, EXP1_ENTRY & 0xFFFF);
        SU_STEPS(3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0xBFC074D4)
    PSX_BLOCK(ctx, 0xBFC074D4, 2) {
        SU_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Shell hand-off: the shell image is copied in chunks of at most 0x8000 bytes (s0 remaining,
// s1 destination, s2 source; the chunk at sp+16), the cache flushed, then a jump to the shell
// through t9 with the caller's ra and sp and a0 back as given (kept at sp+48).
//@psx routine ZozoDIRA_func_1FC074DC
//@psx bios 0x1FC074DC ZozoDIRA_func_1FC074DC
//@psx cont ZozoDIRA_func_1FC074DC 0x1FC074DC 0xBFC0750C
//@psx cont ZozoDIRA_func_1FC074DC 0x1FC074DC 0xBFC07514
//@psx cont ZozoDIRA_func_1FC074DC 0x1FC074DC 0xBFC07524
//@psx cont ZozoDIRA_func_1FC074DC 0x1FC074DC 0xBFC07528
//@psx cont ZozoDIRA_func_1FC074DC 0x1FC074DC 0xBFC07538
//@psx cont ZozoDIRA_func_1FC074DC 0x1FC074DC 0xBFC0754C
//@psx cont ZozoDIRA_func_1FC074DC 0x1FC074DC 0xBFC07554
void ZozoDIRA_func_1FC074DC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC074DC)
    PSX_BLOCK(ctx, 0xBFC074DC, 12) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 48);
        SU_SW(0xBFC074E0, S0, SP, 20);
        SU_SW(0xBFC074E4, S1, SP, 24);
        SU_SW(0xBFC074E8, S2, SP, 28);
        SU_SW(0xBFC074EC, RA, SP, 32);
        SU_SW(0xBFC074F0, A0, SP, 48);
        SU_STEPS(6);
        set(ctx, S0, SHELL_ROM_END - SHELL_ROM);
        set(ctx, S1, SHELL_RAM);
        set(ctx, S2, SHELL_ROM);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0750C)
    PSX_BLOCK(ctx, 0xBFC0750C, 2) {
        SU_STEPS(2);
        PSX_BRANCH(ctx, reg(ctx, S0) == 0, 0xBFC0754C, 0xBFC07514);
    }
    PSX_RESUME(0xBFC07514)
    PSX_BLOCK(ctx, 0xBFC07514, 4) {
        SU_STEPS(4);
        set(ctx, V0, reg(ctx, S0) < SHELL_CHUNK + 1 ? 1 : 0);
        set(ctx, A2, reg(ctx, S0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC07528, 0xBFC07524);
    }
    PSX_RESUME(0xBFC07524)
    PSX_BLOCK(ctx, 0xBFC07524, 1) {
        SU_STEPS(1);
        set(ctx, A2, SHELL_CHUNK);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC07528)
    PSX_BLOCK(ctx, 0xBFC07528, 4) {
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, S2));
        SU_SW(0xBFC07534, A2, SP, 16);
        PSX_CALL(ctx, MEM_COPY, 0xBFC07538);
    }
    PSX_RESUME(0xBFC07538)
    PSX_BLOCK(ctx, 0xBFC07538, 5) {
        SU_LW(0xBFC07538, A2, SP, 16);
        SU_STEPS(4);
        set(ctx, S1, reg(ctx, S1) + reg(ctx, A2));
        set(ctx, S2, reg(ctx, S2) + reg(ctx, A2));
        set(ctx, S0, reg(ctx, S0) - reg(ctx, A2));
        PSX_GOTO(ctx, 0xBFC0750C);
    }
    PSX_RESUME(0xBFC0754C)
    PSX_BLOCK(ctx, 0xBFC0754C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, ICACHE_FLUSH, 0xBFC07554);
    }
    PSX_RESUME(0xBFC07554)
    PSX_BLOCK(ctx, 0xBFC07554, 8) {
        SU_LW(0xBFC07554, RA, SP, 32);
        SU_LW(0xBFC07558, S2, SP, 28);
        SU_LW(0xBFC0755C, S1, SP, 24);
        SU_LW(0xBFC07560, S0, SP, 20);
        SU_LW(0xBFC07564, A0, SP, 48);
        SU_STEPS(3);
        set(ctx, T9, SHELL_RAM);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_JUMP(ctx, reg(ctx, T9));
    }
    PSX_ROUTINE_END(ctx)
}
