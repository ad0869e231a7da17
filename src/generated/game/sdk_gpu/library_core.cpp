// The graphics library's reset, its setters and getter, the display mask, the drawing sync and
// the rectangle check every VRAM request runs first.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t GP1_DISPLAY_ON = 0x03000000;
constexpr uint32_t GP1_DISPLAY_OFF = 0x03000001;
// estimate: the eight signed compares and branches of the level-1 rectangle test
constexpr uint32_t RECT_TEST_PLAIN = 16;

} // namespace

// Library reset (a0 mode): m = mode & 7; the banner for m 0 and 3; a full reset for 0, 3, 5
// (state block cleared, interrupt manager started, GPU reset with the whole mode word, type and
// limits stored, saved environments invalidated); any other m cancels the queue through slot
// +0x34. Frame: s0 (mode) at sp+16, ra at sp+20.
//@psx routine sdk_gpu::reset_library 0x80068D2C:0x174
//@psx game 0x80068D2C sdk_gpu::reset_library
//@psx game-resume 0x80068D48 sdk_gpu::reset_library
//@psx game-resume 0x80068D50 sdk_gpu::reset_library
//@psx game-resume 0x80068D6C sdk_gpu::reset_library
//@psx game-resume 0x80068D78 sdk_gpu::reset_library
//@psx game-resume 0x80068D80 sdk_gpu::reset_library
//@psx game-resume 0x80068D88 sdk_gpu::reset_library
//@psx game-resume 0x80068D9C sdk_gpu::reset_library
//@psx game-resume 0x80068DA4 sdk_gpu::reset_library
//@psx game-resume 0x80068DBC sdk_gpu::reset_library
//@psx game-resume 0x80068DC4 sdk_gpu::reset_library
//@psx game-resume 0x80068E20 sdk_gpu::reset_library
//@psx game-resume 0x80068E34 sdk_gpu::reset_library
//@psx game-resume 0x80068E44 sdk_gpu::reset_library
//@psx game-resume 0x80068E58 sdk_gpu::reset_library
//@psx game-resume 0x80068E70 sdk_gpu::reset_library
//@psx game-resume 0x80068E84 sdk_gpu::reset_library
void reset_library(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_LIBRARY)
    PSX_BLOCK(ctx, 0x80068D2C, 7) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80068D30, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80068D34, RA, SP, 20));
        steps(ctx, 4);  // move s0, a0; andi v1, a0, 7; beq; li v0, 3
        set(ctx, S0, reg(ctx, A0));
        set(ctx, V1, reg(ctx, A0) & 7);
        set(ctx, V0, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80068D50, 0x80068D48);
    }
    PSX_RESUME(0x80068D48)
    PSX_BLOCK(ctx, 0x80068D48, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80068D6C, 0x80068D50);
    }
    // Banner, at any debug level.
    PSX_RESUME(0x80068D50)
    PSX_BLOCK(ctx, 0x80068D50, 7) {
        steps(ctx, 7);
        set(ctx, A0, BANNER_FORMAT);
        set(ctx, A1, BANNER_TABLE);
        set(ctx, A2, STATE_BLOCK);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80068D6C);
    }
    PSX_RESUME(0x80068D6C)
    PSX_BLOCK(ctx, 0x80068D6C, 3) {
        steps(ctx, 3);
        set(ctx, V1, reg(ctx, S0) & 7);
        set(ctx, V0, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80068D88, 0x80068D78);
    }
    PSX_RESUME(0x80068D78)
    PSX_BLOCK(ctx, 0x80068D78, 2) {
        steps(ctx, 2);
        const bool three = reg(ctx, V1) == reg(ctx, V0);
        set(ctx, V0, 5);
        PSX_BRANCH(ctx, three, 0x80068D88, 0x80068D80);
    }
    PSX_RESUME(0x80068D80)
    PSX_BLOCK(ctx, 0x80068D80, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80068E44, 0x80068D88);
    }
    // Full reset.
    PSX_RESUME(0x80068D88)
    PSX_BLOCK(ctx, 0x80068D88, 5) {
        li(ctx, A0, STATE_BLOCK);
        steps(ctx, 3);  // move a1, zero; jal; li a2, 128
        set(ctx, A1, 0);
        set(ctx, A2, STATE_BLOCK_BYTES);
        PSX_CALL(ctx, FILL_BYTES, 0x80068D9C);
    }
    PSX_RESUME(0x80068D9C)
    PSX_BLOCK(ctx, 0x80068D9C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, INTERRUPTS_START, 0x80068DA4);
    }
    PSX_RESUME(0x80068DA4)
    PSX_BLOCK(ctx, 0x80068DA4, 6) {
        GPU_TRY(load_word(ctx, A0, DRIVER_RECORD_WORD));
        steps(ctx, 4);  // lui v0; ori v0; jal; and a0, a0, v0
        set(ctx, V0, 0x00FFFFFF);
        set(ctx, A0, reg(ctx, A0) & 0x00FFFFFF);
        PSX_CALL(ctx, BIOS_A0_49, 0x80068DBC);
    }
    PSX_RESUME(0x80068DBC)
    PSX_BLOCK(ctx, 0x80068DBC, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, RESET_DRIVER, 0x80068DC4);
    }
    // Type stored and read back; limits from the size tables; the saved drawing environment
    // invalidated.
    PSX_RESUME(0x80068DC4)
    PSX_BLOCK(ctx, 0x80068DC4, 23) {
        lui(ctx, AT, hi_part(GPU_TYPE_BYTE));
        sb(ctx, here(), V0, AT, lo_part(GPU_TYPE_BYTE));
        load_byte(ctx, V1, GPU_TYPE_BYTE);
        steps(ctx, 1);
        set(ctx, V0, 1);
        lui(ctx, AT, hi_part(QUEUEING_BYTE));
        sb(ctx, here(), V0, AT, lo_part(QUEUEING_BYTE));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) << 2);
        lui(ctx, AT, hi_part(WIDTH_TABLE));
        steps(ctx, 1);
        set(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        GPU_TRY(lh(ctx, here(), V0, AT, lo_part(WIDTH_TABLE), false));
        lui(ctx, AT, hi_part(LIMIT_W));
        GPU_TRY(sh(ctx, here(), V0, AT, lo_part(LIMIT_W)));
        lui(ctx, AT, hi_part(HEIGHT_TABLE));
        steps(ctx, 1);
        set(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        GPU_TRY(lh(ctx, here(), V0, AT, lo_part(HEIGHT_TABLE), false));
        lui(ctx, AT, hi_part(LIMIT_H));
        GPU_TRY(sh(ctx, here(), V0, AT, lo_part(LIMIT_H)));
        li(ctx, A0, SAVED_DRAW_ENV);
        steps(ctx, 3);  // li a1, -1; jal; li a2, 92
        set(ctx, A1, 0xFFFFFFFF);
        set(ctx, A2, SAVED_DRAW_ENV_BYTES);
        PSX_CALL(ctx, FILL_BYTES, 0x80068E20);
    }
    PSX_RESUME(0x80068E20)
    PSX_BLOCK(ctx, 0x80068E20, 5) {
        li(ctx, A0, SAVED_DISP_ENV);
        steps(ctx, 3);
        set(ctx, A1, 0xFFFFFFFF);
        set(ctx, A2, SAVED_DISP_ENV_BYTES);
        PSX_CALL(ctx, FILL_BYTES, 0x80068E34);
    }
    PSX_RESUME(0x80068E34)
    PSX_BLOCK(ctx, 0x80068E34, 4) {
        load_byte(ctx, V0, GPU_TYPE_BYTE);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80068E84);
    }
    // Partial reset.
    PSX_RESUME(0x80068E44)
    PSX_BLOCK(ctx, 0x80068E44, 5) {
        const bool on = tracing(ctx);
        steps(ctx, 1);
        PSX_BRANCH(ctx, !on, 0x80068E70, 0x80068E58);
    }
    PSX_RESUME(0x80068E58)
    PSX_BLOCK(ctx, 0x80068E58, 6) {
        GPU_TRY(hook_call(ctx, PARTIAL_RESET_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80068E70);
    }
    PSX_RESUME(0x80068E70)
    PSX_BLOCK(ctx, 0x80068E70, 5) {
        GPU_TRY(load_slot(ctx, V0, SLOT_CANCEL));
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x80068E84);
    }
    PSX_RESUME(0x80068E84)
    PSX_BLOCK(ctx, 0x80068E84, 4) {
        GPU_TRY(lw(ctx, 0x80068E84, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80068E88, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Debug-level setter (a0 level): the low byte stored; a non-zero new level is announced with
// the type byte and the reverse byte. Returns the old level. Frame: s0 at sp+16, ra at sp+20.
//@psx routine sdk_gpu::set_debug_level 0x80068EA0:0x5C
//@psx game 0x80068EA0 sdk_gpu::set_debug_level
//@psx game-resume 0x80068EC4 sdk_gpu::set_debug_level
//@psx game-resume 0x80068EE8 sdk_gpu::set_debug_level
void set_debug_level(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_DEBUG_LEVEL)
    PSX_BLOCK(ctx, 0x80068EA0, 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80068EA4, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80068EA8, RA, SP, 20));
        lui(ctx, V0, hi_part(DEBUG_LEVEL_BYTE));
        lb(ctx, S0, V0, lo_part(DEBUG_LEVEL_BYTE), false);
        sb(ctx, here(), A0, V0, lo_part(DEBUG_LEVEL_BYTE));
        steps(ctx, 3);  // andi a1, a0, 0xFF; beq; nop
        set(ctx, A1, reg(ctx, A0) & 0xFF);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x80068EE8, 0x80068EC4);
    }
    PSX_RESUME(0x80068EC4)
    PSX_BLOCK(ctx, 0x80068EC4, 9) {
        GPU_TRY(load_word(ctx, V0, PRINT_HOOK_WORD));
        load_byte(ctx, A2, GPU_TYPE_BYTE);
        load_byte(ctx, A3, REVERSE_BYTE);
        steps(ctx, 3);
        set(ctx, A0, DEBUG_LEVEL_FORMAT);
        PSX_CALL(ctx, reg(ctx, V0), 0x80068EE8);
    }
    PSX_RESUME(0x80068EE8)
    PSX_BLOCK(ctx, 0x80068EE8, 5) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        GPU_TRY(lw(ctx, 0x80068EEC, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80068EF0, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Queue-mode setter (a0 mode): the stored byte is compared with the whole argument word, so
// 0x101 over mode 1 cancels the queue and drops the channel 2 callback while the byte stays 1.
// Returns the old byte. Frame: s0 (mode) sp+16, s1 (old byte) sp+20, ra sp+24.
//@psx routine sdk_gpu::set_queue_mode 0x80068EFC:0xA4
//@psx game 0x80068EFC sdk_gpu::set_queue_mode
//@psx game-resume 0x80068F34 sdk_gpu::set_queue_mode
//@psx game-resume 0x80068F4C sdk_gpu::set_queue_mode
//@psx game-resume 0x80068F60 sdk_gpu::set_queue_mode
//@psx game-resume 0x80068F74 sdk_gpu::set_queue_mode
//@psx game-resume 0x80068F88 sdk_gpu::set_queue_mode
void set_queue_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_QUEUE_MODE)
    PSX_BLOCK(ctx, 0x80068EFC, 14) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80068F00, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80068F04, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x80068F08, RA, SP, 24));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        load_byte(ctx, S1, QUEUEING_BYTE);
        const bool on = tracing(ctx);
        steps(ctx, 3);
        PSX_BRANCH(ctx, !on, 0x80068F4C, 0x80068F34);
    }
    PSX_RESUME(0x80068F34)
    PSX_BLOCK(ctx, 0x80068F34, 6) {
        GPU_TRY(hook_call(ctx, QUEUE_MODE_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80068F4C);
    }
    PSX_RESUME(0x80068F4C)
    PSX_BLOCK(ctx, 0x80068F4C, 5) {
        load_byte(ctx, V0, QUEUEING_BYTE);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S0), 0x80068F88, 0x80068F60);
    }
    PSX_RESUME(0x80068F60)
    PSX_BLOCK(ctx, 0x80068F60, 5) {
        GPU_TRY(load_slot(ctx, V0, SLOT_CANCEL));
        steps(ctx, 2);
        set(ctx, A0, 1);
        PSX_CALL(ctx, reg(ctx, V0), 0x80068F74);
    }
    PSX_RESUME(0x80068F74)
    PSX_BLOCK(ctx, 0x80068F74, 5) {
        lui(ctx, AT, hi_part(QUEUEING_BYTE));
        sb(ctx, here(), S0, AT, lo_part(QUEUEING_BYTE));
        steps(ctx, 3);  // li a0, 2; jal; move a1, zero
        set(ctx, A0, DMA_SLOT_GPU);
        set(ctx, A1, 0);
        PSX_CALL(ctx, SET_DMA_CALLBACK, 0x80068F88);
    }
    PSX_RESUME(0x80068F88)
    PSX_BLOCK(ctx, 0x80068F88, 6) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S1));
        GPU_TRY(lw(ctx, 0x80068F8C, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x80068F90, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x80068F94, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Debug-level getter.
//@psx routine sdk_gpu::get_debug_level 0x80068FA0:0x10
//@psx game 0x80068FA0 sdk_gpu::get_debug_level
void get_debug_level(CPUState* ctx)
{
    PSX_ROUTINE(ctx, GET_DEBUG_LEVEL)
    PSX_BLOCK(ctx, 0x80068FA0, 4) {
        load_byte(ctx, V0, DEBUG_LEVEL_BYTE);
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Completion-callback setter (a0 routine): traced, the old word returned.
//@psx routine sdk_gpu::set_completion_callback 0x80068FB0:0x60
//@psx game 0x80068FB0 sdk_gpu::set_completion_callback
//@psx game-resume 0x80068FD8 sdk_gpu::set_completion_callback
//@psx game-resume 0x80068FF0 sdk_gpu::set_completion_callback
void set_completion_callback(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_COMPLETION_CALLBACK)
    PSX_BLOCK(ctx, 0x80068FB0, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80068FB4, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80068FB8, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x80068FF0, 0x80068FD8);
    }
    PSX_RESUME(0x80068FD8)
    PSX_BLOCK(ctx, 0x80068FD8, 6) {
        GPU_TRY(hook_call(ctx, CALLBACK_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80068FF0);
    }
    PSX_RESUME(0x80068FF0)
    PSX_BLOCK(ctx, 0x80068FF0, 7) {
        lui(ctx, V1, hi_part(DRAW_DONE_CALLBACK));
        GPU_TRY(lw(ctx, 0x80068FF4, V0, V1, lo_part(DRAW_DONE_CALLBACK)));
        GPU_TRY(sw(ctx, 0x80068FF8, S0, V1, lo_part(DRAW_DONE_CALLBACK)));
        GPU_TRY(lw(ctx, 0x80068FFC, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80069000, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Display mask (a0): 0 invalidates the saved display environment and turns the display off,
// anything else turns it on. Returns slot +0x10's v0.
//@psx routine sdk_gpu::set_display_mask 0x80069010:0x98
//@psx game 0x80069010 sdk_gpu::set_display_mask
//@psx game-resume 0x80069038 sdk_gpu::set_display_mask
//@psx game-resume 0x80069050 sdk_gpu::set_display_mask
//@psx game-resume 0x80069058 sdk_gpu::set_display_mask
//@psx game-resume 0x8006906C sdk_gpu::set_display_mask
//@psx game-resume 0x80069074 sdk_gpu::set_display_mask
//@psx game-resume 0x80069088 sdk_gpu::set_display_mask
void set_display_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_DISPLAY_MASK)
    PSX_BLOCK(ctx, 0x80069010, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x80069014, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069018, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x80069050, 0x80069038);
    }
    PSX_RESUME(0x80069038)
    PSX_BLOCK(ctx, 0x80069038, 6) {
        GPU_TRY(hook_call(ctx, DISPLAY_MASK_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80069050);
    }
    PSX_RESUME(0x80069050)
    PSX_BLOCK(ctx, 0x80069050, 2) {
        steps(ctx, 2);  // bne s0, zero; lui a0, 0x0300
        set(ctx, A0, GP1_DISPLAY_ON);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80069074, 0x80069058);
    }
    PSX_RESUME(0x80069058)
    PSX_BLOCK(ctx, 0x80069058, 5) {
        li(ctx, A0, SAVED_DISP_ENV);
        steps(ctx, 3);
        set(ctx, A1, 0xFFFFFFFF);
        set(ctx, A2, SAVED_DISP_ENV_BYTES);
        PSX_CALL(ctx, FILL_BYTES, 0x8006906C);
    }
    PSX_RESUME(0x8006906C)
    PSX_BLOCK(ctx, 0x8006906C, 2) {
        li(ctx, A0, GP1_DISPLAY_OFF);
        PSX_GOTO(ctx, 0x80069074);
    }
    PSX_RESUME(0x80069074)
    PSX_BLOCK(ctx, 0x80069074, 5) {
        GPU_TRY(load_slot(ctx, V0, SLOT_GP1));
        steps(ctx, 2);
        PSX_CALL(ctx, reg(ctx, V0), 0x80069088);
    }
    PSX_RESUME(0x80069088)
    PSX_BLOCK(ctx, 0x80069088, 4) {
        GPU_TRY(lw(ctx, 0x80069088, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x8006908C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Drawing sync (a0 mode): traced, then slot +0x3C with the mode; its v0 is returned.
//@psx routine sdk_gpu::sync_drawing 0x800690A8:0x68
//@psx game 0x800690A8 sdk_gpu::sync_drawing
//@psx game-resume 0x800690D0 sdk_gpu::sync_drawing
//@psx game-resume 0x800690E8 sdk_gpu::sync_drawing
//@psx game-resume 0x800690FC sdk_gpu::sync_drawing
void sync_drawing(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SYNC_DRAWING)
    PSX_BLOCK(ctx, 0x800690A8, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x800690AC, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800690B0, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x800690E8, 0x800690D0);
    }
    PSX_RESUME(0x800690D0)
    PSX_BLOCK(ctx, 0x800690D0, 6) {
        GPU_TRY(hook_call(ctx, SYNC_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x800690E8);
    }
    PSX_RESUME(0x800690E8)
    PSX_BLOCK(ctx, 0x800690E8, 5) {
        GPU_TRY(load_slot(ctx, V0, SLOT_SYNC));
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x800690FC);
    }
    PSX_RESUME(0x800690FC)
    PSX_BLOCK(ctx, 0x800690FC, 4) {
        GPU_TRY(lw(ctx, 0x800690FC, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80069100, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Rectangle check (a0 caller's name, a1 rectangle): level 1 reports bad rectangles, level 2
// every rectangle, other levels nothing. Frame of 32: h at sp+16 (fifth print argument), s0
// (name) sp+20, s1 (rectangle) sp+24, ra sp+28.
//@psx routine sdk_gpu::check_rect 0x80069110:0x11C
//@psx game 0x80069110 sdk_gpu::check_rect
//@psx game-resume 0x8006913C sdk_gpu::check_rect
//@psx game-resume 0x8006919C sdk_gpu::check_rect
//@psx game-resume 0x800691B4 sdk_gpu::check_rect
//@psx game-resume 0x800691DC sdk_gpu::check_rect
//@psx game-resume 0x800691E4 sdk_gpu::check_rect
//@psx game-resume 0x800691F0 sdk_gpu::check_rect
//@psx game-resume 0x80069208 sdk_gpu::check_rect
//@psx game-resume 0x80069210 sdk_gpu::check_rect
void check_rect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RECT_CHECK)
    PSX_BLOCK(ctx, 0x80069110, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80069114, S0, SP, 20));
        GPU_TRY(sw(ctx, 0x80069118, S1, SP, 24));
        GPU_TRY(sw(ctx, 0x8006911C, RA, SP, 28));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        load_byte(ctx, V1, DEBUG_LEVEL_BYTE);
        steps(ctx, 3);  // li v0, 1; bne v1, v0; nop
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 1, 0x800691E4, 0x8006913C);
    }
    PSX_RESUME(0x8006913C)
    PSX_BLOCK(ctx, 0x8006913C, 24) {
        GPU_TRY(lh(ctx, 0x8006913C, A1, S1, 0, true));
        GPU_TRY(lh(ctx, 0x80069140, A2, S1, 2, true));
        GPU_TRY(lh(ctx, 0x80069144, A3, S1, 4, true));
        GPU_TRY(lh(ctx, 0x80069148, T0, S1, 6, true));
        GPU_TRY(load_half(ctx, T1, LIMIT_W, true));
        GPU_TRY(load_half(ctx, T2, LIMIT_H, true));
        steps(ctx, RECT_TEST_PLAIN);
        const int32_t x = static_cast<int32_t>(reg(ctx, A1)), y = static_cast<int32_t>(reg(ctx, A2));
        const int32_t w = static_cast<int32_t>(reg(ctx, A3)), h = static_cast<int32_t>(reg(ctx, T0));
        const int32_t limit_w = static_cast<int32_t>(reg(ctx, T1)), limit_h = static_cast<int32_t>(reg(ctx, T2));
        const bool bad = w > limit_w || x + w > limit_w || y > limit_h || y + h > limit_h || w <= 0 || x < 0 || y < 0 ||
                         h <= 0;
        PSX_BRANCH(ctx, bad, 0x8006919C, 0x80069210);
    }
    PSX_RESUME(0x8006919C)
    PSX_BLOCK(ctx, 0x8006919C, 6) {
        GPU_TRY(hook_call(ctx, BAD_RECT_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x800691B4);
    }
    PSX_RESUME(0x800691B4)
    PSX_BLOCK(ctx, 0x800691B4, 10) {
        GPU_TRY(lh(ctx, 0x800691B4, A1, S1, 0, true));
        GPU_TRY(lh(ctx, 0x800691B8, A2, S1, 2, true));
        GPU_TRY(lh(ctx, 0x800691BC, A3, S1, 4, true));
        GPU_TRY(lh(ctx, 0x800691C0, V0, S1, 6, true));
        GPU_TRY(sw(ctx, 0x800691C4, V0, SP, 16));
        GPU_TRY(hook_call(ctx, RECT_FORMAT));
        PSX_CALL(ctx, reg(ctx, V0), 0x800691DC);
    }
    PSX_RESUME(0x800691DC)
    PSX_BLOCK(ctx, 0x800691DC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80069210);
    }
    PSX_RESUME(0x800691E4)
    PSX_BLOCK(ctx, 0x800691E4, 3) {
        steps(ctx, 3);  // li v0, 2; bne v1, v0; nop
        set(ctx, V0, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 2, 0x80069210, 0x800691F0);
    }
    PSX_RESUME(0x800691F0)
    PSX_BLOCK(ctx, 0x800691F0, 6) {
        GPU_TRY(hook_call(ctx, RECT_NAME_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x80069208);
    }
    PSX_RESUME(0x80069208)
    PSX_BLOCK(ctx, 0x80069208, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800691B4);
    }
    PSX_RESUME(0x80069210)
    PSX_BLOCK(ctx, 0x80069210, 5) {
        GPU_TRY(lw(ctx, 0x80069210, RA, SP, 28));
        GPU_TRY(lw(ctx, 0x80069214, S1, SP, 24));
        GPU_TRY(lw(ctx, 0x80069218, S0, SP, 20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
