// High-level entry, BIOS main, exit and final stop, the initialisation-array walk, the debug
// port output routines and the empty hooks. Main never returns (it goes on into the boot
// entry); the exit path runs only if it did.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t BANNER_TEXT = 0xBFC09F4C;
constexpr uint32_t BIOS_MAIN = 0xBFC00144, EXIT = 0xBFC00084, FINAL_STOP = 0xBFC09108;
constexpr uint32_t DEBUG_TEXT_OUT = 0xBFC08338, INIT_WALK = 0xBFC083B8, ENDLESS_STOP = 0xBFC08390;
constexpr uint32_t HOOK_08330 = 0xBFC08330, HOOK_08370 = 0xBFC08370, HOOK_08378 = 0xBFC08378,
                   HOOK_08380 = 0xBFC08380, HOOK_08388 = 0xBFC08388, HOOK_08398 = 0xBFC08398,
                   HOOK_083A0 = 0xBFC083A0, HOOK_083A8 = 0xBFC083A8, HOOK_083B0 = 0xBFC083B0;
constexpr uint32_t SOUND_MUTE = 0xBFC069F4, EXPANSION_ROM_2 = 0xBFC0742C, EMPTY_07424 = 0xBFC07424;
constexpr uint32_t BOOT_ENTRY = 0xBFC07390;

// Initialisation arrays: bounds are constants of the walk, the words ROM data.
constexpr uint32_t INIT1_START = 0xBFC00080, INIT1_END = 0xBFC00080;
constexpr uint32_t INIT2_START = 0xBFC00080, INIT2_END = 0xBFC00084;
constexpr uint32_t FINI_START = 0xBFC00084, FINI_END = 0xBFC00084;

// Exit handler table: arguments, addresses, count byte (base 0xB000 in s1).
constexpr uint32_t EXIT_TABLE_BASE = 0xB000;
constexpr int16_t EXIT_ARGS = 0x54, EXIT_HANDLERS = 0xD4, EXIT_COUNT = 0x154;

constexpr uint32_t POST_CODE_START = 0x0F, POST_CODE_MAIN = 0x0E;
constexpr uint32_t WORD_64 = 0x64, WORD_68 = 0x68, WORD_4C68 = 0x4C68, WORD_4B88 = 0x4B88;

} // namespace

// Exit: runs the registered exit handlers (count byte re-read every pass, 8-bit index), the
// finalisation array from its end, then the final stop with the status.
//@psx routine ZozoDIRA_func_1FC00084
//@psx bios 0x1FC00084 ZozoDIRA_func_1FC00084
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC000A8
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC000BC
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC000D0
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC000D8
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC000E8
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC000F0
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC00104
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC0010C
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC00114
//@psx cont ZozoDIRA_func_1FC00084 0x1FC00084 0xBFC00120
void ZozoDIRA_func_1FC00084(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00084)
    PSX_BLOCK(ctx, 0xBFC00084, 9) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 40);
        SU_SW(0xBFC00088, S2, SP, 24);
        SU_SW(0xBFC0008C, S1, SP, 20);
        SU_SW(0xBFC00090, S3, SP, 28);
        SU_SW(0xBFC00094, S0, SP, 16);
        SU_SW(0xBFC00098, RA, SP, 32);
        SU_SW(0xBFC0009C, A0, SP, 40);
        SU_STEPS(2);
        set(ctx, S0, 0);
        set(ctx, S1, EXIT_TABLE_BASE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC000A8)
    PSX_BLOCK(ctx, 0xBFC000A8, 5) {
        lb(ctx, V0, S1, EXIT_COUNT, false);
        SU_STEPS(4);
        set(ctx, V0, reg(ctx, S0) < reg(ctx, V0) ? 1 : 0);
        bool done = reg(ctx, V0) == 0;
        set(ctx, V0, reg(ctx, S0) << 2);
        PSX_BRANCH(ctx, done, 0xBFC000D8, 0xBFC000BC);
    }
    PSX_RESUME(0xBFC000BC)
    PSX_BLOCK(ctx, 0xBFC000BC, 5) {
        SU_STEPS(1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, S1));
        SU_LW(0xBFC000C0, V1, V0, EXIT_HANDLERS);
        SU_LW(0xBFC000C4, A0, V0, EXIT_ARGS);
        SU_STEPS(2);
        set(ctx, S0, reg(ctx, S0) + 1);
        PSX_CALL(ctx, reg(ctx, V1), 0xBFC000D0);
    }
    PSX_RESUME(0xBFC000D0)
    PSX_BLOCK(ctx, 0xBFC000D0, 2) {
        SU_STEPS(2);
        set(ctx, S0, reg(ctx, S0) & 0xFF);
        PSX_GOTO(ctx, 0xBFC000A8);
    }
    // Finalisation array, last word first; s3 counts down.
    PSX_RESUME(0xBFC000D8)
    PSX_BLOCK(ctx, 0xBFC000D8, 4) {
        SU_STEPS(4);
        set(ctx, S2, FINI_START);
        set(ctx, S3, static_cast<uint32_t>(static_cast<int32_t>(FINI_END - FINI_START) >> 2) - 1);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC000E8)
    PSX_BLOCK(ctx, 0xBFC000E8, 2) {
        SU_STEPS(2);
        bool done = sreg(ctx, S3) < 0;
        set(ctx, V0, reg(ctx, S3) << 2);
        PSX_BRANCH(ctx, done, 0xBFC00114, 0xBFC000F0);
    }
    PSX_RESUME(0xBFC000F0)
    PSX_BLOCK(ctx, 0xBFC000F0, 5) {
        SU_STEPS(1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, S2));
        SU_LW(0xBFC000F4, V0, V0, 0);
        SU_STEPS(3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0010C, 0xBFC00104);
    }
    PSX_RESUME(0xBFC00104)
    PSX_BLOCK(ctx, 0xBFC00104, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, reg(ctx, V0), 0xBFC0010C);
    }
    PSX_RESUME(0xBFC0010C)
    PSX_BLOCK(ctx, 0xBFC0010C, 2) {
        SU_STEPS(2);
        set(ctx, S3, reg(ctx, S3) - 1);
        PSX_GOTO(ctx, 0xBFC000E8);
    }
    PSX_RESUME(0xBFC00114)
    PSX_BLOCK(ctx, 0xBFC00114, 3) {
        SU_LW(0xBFC00114, A0, SP, 40);
        SU_STEPS(2);
        PSX_CALL(ctx, FINAL_STOP, 0xBFC00120);
    }
    // The final stop never returns.
    PSX_RESUME(0xBFC00120)
    PSX_BLOCK(ctx, 0xBFC00120, 2) {
        SU_STEPS(2);
        PSX_JUMP(ctx, 0xBFC00120);
    }
    PSX_ROUTINE_END(ctx)
}

// BIOS main: kernel words, POST codes, sound mute, expansion ROM check, then the boot entry
// (which never returns; its return address is the next routine in ROM).
//@psx routine ZozoDIRA_func_1FC00144
//@psx bios 0x1FC00144 ZozoDIRA_func_1FC00144
//@psx cont ZozoDIRA_func_1FC00144 0x1FC00144 0xBFC00178
//@psx cont ZozoDIRA_func_1FC00144 0x1FC00144 0xBFC00180
//@psx cont ZozoDIRA_func_1FC00144 0x1FC00144 0xBFC00190
void ZozoDIRA_func_1FC00144(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00144)
    PSX_BLOCK(ctx, 0xBFC00144, 13) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC00148, RA, SP, 20);
        SU_SW(0xBFC0014C, S0, SP, 16);
        SU_STEPS(1);
        set(ctx, V0, 0xFF);
        SU_SW(0xBFC00154, V0, ZERO, WORD_68);
        SU_SW(0xBFC00158, ZERO, ZERO, WORD_64);
        SU_STEPS(2);
        set(ctx, S0, 0xBF800000);
        set(ctx, V0, POST_CODE_START);
        sb(ctx, 0xBFC00164, V0, S0, static_cast<int16_t>(POST_PORT & 0xFFFF));
        SU_STEPS(4);
        PSX_CALL(ctx, SOUND_MUTE, 0xBFC00178);
    }
    PSX_RESUME(0xBFC00178)
    PSX_BLOCK(ctx, 0xBFC00178, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, EXPANSION_ROM_2, 0xBFC00180);
    }
    PSX_RESUME(0xBFC00180)
    PSX_BLOCK(ctx, 0xBFC00180, 4) {
        SU_STEPS(1);
        set(ctx, V0, POST_CODE_MAIN);
        sb(ctx, 0xBFC00184, V0, S0, static_cast<int16_t>(POST_PORT & 0xFFFF));
        SU_STEPS(2);
        PSX_CALL(ctx, EMPTY_07424, 0xBFC00190);
    }
    PSX_RESUME(0xBFC00190)
    PSX_BLOCK(ctx, 0xBFC00190, 3) {
        SU_STEPS(2);
        SU_SW(0xBFC00198, ZERO, ZERO, WORD_4C68);
        PSX_CALL(ctx, BOOT_ENTRY, 0xBFC0019C);
    }
    PSX_ROUTINE_END(ctx)
}

// An empty hook: returns at once and changes nothing.
#define EMPTY_HOOK(address, phys)                                                                  \
    void ZozoDIRA_func_##phys(CPUState* ctx)                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, 0x##phys)                                                                 \
        PSX_BLOCK(ctx, address, 2) {                                                               \
            SU_STEPS(2);                                                                           \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine ZozoDIRA_func_1FC08330
//@psx bios 0x1FC08330 ZozoDIRA_func_1FC08330
EMPTY_HOOK(0xBFC08330, 1FC08330)

// Debug text output: each byte before the zero goes to the debug port (v1 = port base).
//@psx routine ZozoDIRA_func_1FC08338
//@psx bios 0x1FC08338 ZozoDIRA_func_1FC08338
//@psx cont ZozoDIRA_func_1FC08338 0x1FC08338 0xBFC0833C
//@psx cont ZozoDIRA_func_1FC08338 0x1FC08338 0xBFC0834C
//@psx cont ZozoDIRA_func_1FC08338 0x1FC08338 0xBFC08354
void ZozoDIRA_func_1FC08338(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08338)
    PSX_BLOCK(ctx, 0xBFC08338, 1) {
        SU_STEPS(1);
        set(ctx, V1, DEBUG_PORT & 0xFFFF0000);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0833C)
    PSX_BLOCK(ctx, 0xBFC0833C, 4) {
        lb(ctx, V0, A0, 0, true);
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, A0) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC08354, 0xBFC0834C);
    }
    PSX_RESUME(0xBFC0834C)
    PSX_BLOCK(ctx, 0xBFC0834C, 2) {
        SU_STEPS(1);
        sb(ctx, 0xBFC08350, V0, V1, static_cast<int16_t>(DEBUG_PORT & 0xFFFF));
        PSX_GOTO(ctx, 0xBFC0833C);
    }
    PSX_RESUME(0xBFC08354)
    PSX_BLOCK(ctx, 0xBFC08354, 2) {
        SU_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Debug character output: the low byte of a0 to the debug port; v0 = 0x1F800000.
//@psx routine ZozoDIRA_func_1FC08360
//@psx bios 0x1FC08360 ZozoDIRA_func_1FC08360
void ZozoDIRA_func_1FC08360(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08360)
    PSX_BLOCK(ctx, 0xBFC08360, 3) {
        SU_STEPS(2);
        set(ctx, V0, DEBUG_PORT & 0xFFFF0000);
        sb(ctx, 0xBFC08368, A0, V0, static_cast<int16_t>(DEBUG_PORT & 0xFFFF));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_1FC08370
//@psx bios 0x1FC08370 ZozoDIRA_func_1FC08370
EMPTY_HOOK(0xBFC08370, 1FC08370)
//@psx routine ZozoDIRA_func_1FC08378
//@psx bios 0x1FC08378 ZozoDIRA_func_1FC08378
EMPTY_HOOK(0xBFC08378, 1FC08378)
//@psx routine ZozoDIRA_func_1FC08380
//@psx bios 0x1FC08380 ZozoDIRA_func_1FC08380
EMPTY_HOOK(0xBFC08380, 1FC08380)
//@psx routine ZozoDIRA_func_1FC08388
//@psx bios 0x1FC08388 ZozoDIRA_func_1FC08388
EMPTY_HOOK(0xBFC08388, 1FC08388)

// Endless stop: loops at its own address.
//@psx routine ZozoDIRA_func_1FC08390
//@psx bios 0x1FC08390 ZozoDIRA_func_1FC08390
void ZozoDIRA_func_1FC08390(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC08390)
    PSX_BLOCK(ctx, 0xBFC08390, 2) {
        SU_STEPS(2);
        PSX_JUMP(ctx, ENDLESS_STOP);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_1FC08398
//@psx bios 0x1FC08398 ZozoDIRA_func_1FC08398
EMPTY_HOOK(0xBFC08398, 1FC08398)
//@psx routine ZozoDIRA_func_1FC083A0
//@psx bios 0x1FC083A0 ZozoDIRA_func_1FC083A0
EMPTY_HOOK(0xBFC083A0, 1FC083A0)
//@psx routine ZozoDIRA_func_1FC083A8
//@psx bios 0x1FC083A8 ZozoDIRA_func_1FC083A8
EMPTY_HOOK(0xBFC083A8, 1FC083A8)
//@psx routine ZozoDIRA_func_1FC083B0
//@psx bios 0x1FC083B0 ZozoDIRA_func_1FC083B0
EMPTY_HOOK(0xBFC083B0, 1FC083B0)

// Initialisation-array walk: s0 = array start, s1 = word count, s2 = index; zero words are
// skipped. Ends in the empty hook with a0 = word 0x4B88 and v0 = 0.
//@psx routine ZozoDIRA_func_1FC083B8
//@psx bios 0x1FC083B8 ZozoDIRA_func_1FC083B8
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC083D8
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC083E0
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC083F4
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC083FC
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC08408
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC08414
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC0841C
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC08430
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC08438
//@psx cont ZozoDIRA_func_1FC083B8 0x1FC083B8 0xBFC08444
void ZozoDIRA_func_1FC083B8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC083B8)
    PSX_BLOCK(ctx, 0xBFC083B8, 8) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 32);
        SU_SW(0xBFC083BC, S1, SP, 20);
        SU_SW(0xBFC083C0, S0, SP, 16);
        SU_SW(0xBFC083C4, S2, SP, 24);
        SU_SW(0xBFC083C8, RA, SP, 28);
        SU_STEPS(3);
        set(ctx, S0, INIT1_START);
        set(ctx, S1, static_cast<uint32_t>(static_cast<int32_t>(INIT1_END - INIT1_START) >> 2));
        set(ctx, S2, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC083D8)
    PSX_BLOCK(ctx, 0xBFC083D8, 2) {
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, S2) << 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == reg(ctx, S1), 0xBFC08408, 0xBFC083E0);
    }
    PSX_RESUME(0xBFC083E0)
    PSX_BLOCK(ctx, 0xBFC083E0, 5) {
        SU_STEPS(1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        SU_LW(0xBFC083E4, V0, V0, 0);
        SU_STEPS(3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC083FC, 0xBFC083F4);
    }
    PSX_RESUME(0xBFC083F4)
    PSX_BLOCK(ctx, 0xBFC083F4, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, reg(ctx, V0), 0xBFC083FC);
    }
    PSX_RESUME(0xBFC083FC)
    PSX_BLOCK(ctx, 0xBFC083FC, 3) {
        SU_STEPS(3);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0xBFC083D8);
    }
    PSX_RESUME(0xBFC08408)
    PSX_BLOCK(ctx, 0xBFC08408, 3) {
        SU_STEPS(3);
        set(ctx, S0, INIT2_START);
        set(ctx, S1, static_cast<uint32_t>(static_cast<int32_t>(INIT2_END - INIT2_START) >> 2));
        set(ctx, S2, 0);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC08414)
    PSX_BLOCK(ctx, 0xBFC08414, 2) {
        SU_STEPS(2);
        set(ctx, V0, reg(ctx, S2) << 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == reg(ctx, S1), 0xBFC08444, 0xBFC0841C);
    }
    PSX_RESUME(0xBFC0841C)
    PSX_BLOCK(ctx, 0xBFC0841C, 5) {
        SU_STEPS(1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        SU_LW(0xBFC08420, V0, V0, 0);
        SU_STEPS(3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC08438, 0xBFC08430);
    }
    PSX_RESUME(0xBFC08430)
    PSX_BLOCK(ctx, 0xBFC08430, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, reg(ctx, V0), 0xBFC08438);
    }
    PSX_RESUME(0xBFC08438)
    PSX_BLOCK(ctx, 0xBFC08438, 3) {
        SU_STEPS(3);
        set(ctx, S2, reg(ctx, S2) + 1);
        PSX_GOTO(ctx, 0xBFC08414);
    }
    PSX_RESUME(0xBFC08444)
    PSX_BLOCK(ctx, 0xBFC08444, 8) {
        SU_LW(0xBFC08444, RA, SP, 28);
        SU_LW(0xBFC08448, S2, SP, 24);
        SU_LW(0xBFC0844C, S1, SP, 20);
        SU_LW(0xBFC08450, S0, SP, 16);
        SU_LW(0xBFC08454, A0, ZERO, WORD_4B88);
        SU_STEPS(3);
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_JUMP(ctx, HOOK_083B0);
    }
    PSX_ROUTINE_END(ctx)
}

// Final stop: status 0 calls the empty hook and loops; any other status loops in the endless
// stop.
//@psx routine ZozoDIRA_func_1FC09108
//@psx bios 0x1FC09108 ZozoDIRA_func_1FC09108
//@psx cont ZozoDIRA_func_1FC09108 0x1FC09108 0xBFC09114
//@psx cont ZozoDIRA_func_1FC09108 0x1FC09108 0xBFC0911C
//@psx cont ZozoDIRA_func_1FC09108 0x1FC09108 0xBFC09124
void ZozoDIRA_func_1FC09108(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC09108)
    PSX_BLOCK(ctx, 0xBFC09108, 3) {
        SU_STEPS(2);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC09110, RA, SP, 20);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0xBFC0911C, 0xBFC09114);
    }
    PSX_RESUME(0xBFC09114)
    PSX_BLOCK(ctx, 0xBFC09114, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, ENDLESS_STOP, 0xBFC0911C);
    }
    PSX_RESUME(0xBFC0911C)
    PSX_BLOCK(ctx, 0xBFC0911C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_08388, 0xBFC09124);
    }
    PSX_RESUME(0xBFC09124)
    PSX_BLOCK(ctx, 0xBFC09124, 2) {
        SU_STEPS(2);
        PSX_JUMP(ctx, 0xBFC09124);
    }
    PSX_ROUTINE_END(ctx)
}

// High-level entry: the hooks, the banner, the initialisation arrays, main, then exit with
// main's result. ra is saved and never restored.
//@psx routine ZozoDIRA_func_1FC0912C
//@psx bios 0x1FC0912C ZozoDIRA_func_1FC0912C
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC0913C
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09144
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC0914C
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09158
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09160
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09168
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09170
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09178
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09180
//@psx cont ZozoDIRA_func_1FC0912C 0x1FC0912C 0xBFC09190
void ZozoDIRA_func_1FC0912C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0912C)
    PSX_BLOCK(ctx, 0xBFC0912C, 4) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC09130, RA, SP, 20);
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_08370, 0xBFC0913C);
    }
    PSX_RESUME(0xBFC0913C)
    PSX_BLOCK(ctx, 0xBFC0913C, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_08398, 0xBFC09144);
    }
    PSX_RESUME(0xBFC09144)
    PSX_BLOCK(ctx, 0xBFC09144, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_08330, 0xBFC0914C);
    }
    PSX_RESUME(0xBFC0914C)
    PSX_BLOCK(ctx, 0xBFC0914C, 3) {
        SU_STEPS(3);
        set(ctx, A0, BANNER_TEXT);
        PSX_CALL(ctx, DEBUG_TEXT_OUT, 0xBFC09158);
    }
    PSX_RESUME(0xBFC09158)
    PSX_BLOCK(ctx, 0xBFC09158, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, INIT_WALK, 0xBFC09160);
    }
    PSX_RESUME(0xBFC09160)
    PSX_BLOCK(ctx, 0xBFC09160, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_08378, 0xBFC09168);
    }
    PSX_RESUME(0xBFC09168)
    PSX_BLOCK(ctx, 0xBFC09168, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_083A0, 0xBFC09170);
    }
    PSX_RESUME(0xBFC09170)
    PSX_BLOCK(ctx, 0xBFC09170, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_08380, 0xBFC09178);
    }
    PSX_RESUME(0xBFC09178)
    PSX_BLOCK(ctx, 0xBFC09178, 2) {
        SU_STEPS(2);
        PSX_CALL(ctx, HOOK_083A8, 0xBFC09180);
    }
    PSX_RESUME(0xBFC09180)
    PSX_BLOCK(ctx, 0xBFC09180, 4) {
        SU_STEPS(4);
        set(ctx, A0, 0);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, BIOS_MAIN, 0xBFC09190);
    }
    PSX_RESUME(0xBFC09190)
    PSX_BLOCK(ctx, 0xBFC09190, 2) {
        SU_STEPS(2);
        set(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, EXIT, 0xBFC09198); // exit never returns: no code follows
    }
    PSX_ROUTINE_END(ctx)
}
