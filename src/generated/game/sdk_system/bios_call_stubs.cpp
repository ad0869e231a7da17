// The game's BIOS call stubs (t2 = vector, t1 = function number, on to the vector with a0-a3,
// sp and ra untouched) and its two critical-section stubs.
//
// Each BIOS call stub's word after the jump's delay slot is a block leader that no caller
// reaches; it runs on into the routine that follows.
#include "sdk_system.h"

namespace sdk_system {

using namespace rk;

namespace {

// addiu t2, zero, vector; jr t2; addiu t1, zero, number
void bios_call_block(CPUState* ctx, uint32_t vector, uint32_t number)
{
    step(ctx, 0);
    set(ctx, T2, vector);
    step(ctx, mask(T2));
    step(ctx, 0);
    set(ctx, T1, number);
}

// addiu a0, zero, request; syscall; jr ra; nop
void critical_section_block(CPUState* ctx, uint32_t request)
{
    step(ctx, 0);
    set(ctx, A0, request);
    game_syscall(ctx);
    step(ctx, mask(RA));
    steps(ctx, 1);
}

} // namespace

// B0 0x38
//@psx routine sdk_system::call_system_exit 0x8006C04C:0x18
//@psx game 0x8006C04C sdk_system::call_system_exit
//@psx game-resume 0x8006C058 sdk_system::call_system_exit
void call_system_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C04C)
    PSX_BLOCK(ctx, 0x8006C04C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x38);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C058)
    PSX_BLOCK(ctx, 0x8006C058, 3) {
        steps(ctx, 3);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C064, call_put_text);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x3F
//@psx routine sdk_system::call_put_text 0x8006C064:0x18
//@psx game 0x8006C064 sdk_system::call_put_text
//@psx game-resume 0x8006C070 sdk_system::call_put_text
void call_put_text(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C064)
    PSX_BLOCK(ctx, 0x8006C064, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x3F);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C070)
    PSX_BLOCK(ctx, 0x8006C070, 3) {
        steps(ctx, 3);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C07C, call_save_jump_buffer);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x13
//@psx routine sdk_system::call_save_jump_buffer 0x8006C07C:0x10
//@psx game 0x8006C07C sdk_system::call_save_jump_buffer
//@psx game-resume 0x8006C088 sdk_system::call_save_jump_buffer
void call_save_jump_buffer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C07C)
    PSX_BLOCK(ctx, 0x8006C07C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x13);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C088)
    PSX_BLOCK(ctx, 0x8006C088, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C08C, call_text_append);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x15
//@psx routine sdk_system::call_text_append 0x8006C08C:0x10
//@psx game 0x8006C08C sdk_system::call_text_append
//@psx game-resume 0x8006C098 sdk_system::call_text_append
void call_text_append(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C08C)
    PSX_BLOCK(ctx, 0x8006C08C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x15);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C098)
    PSX_BLOCK(ctx, 0x8006C098, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C09C, call_text_compare);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x17
//@psx routine sdk_system::call_text_compare 0x8006C09C:0x10
//@psx game 0x8006C09C sdk_system::call_text_compare
//@psx game-resume 0x8006C0A8 sdk_system::call_text_compare
void call_text_compare(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C09C)
    PSX_BLOCK(ctx, 0x8006C09C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x17);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C0A8)
    PSX_BLOCK(ctx, 0x8006C0A8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C0AC, call_text_compare_n);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x18
//@psx routine sdk_system::call_text_compare_n 0x8006C0AC:0x10
//@psx game 0x8006C0AC sdk_system::call_text_compare_n
//@psx game-resume 0x8006C0B8 sdk_system::call_text_compare_n
void call_text_compare_n(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C0AC)
    PSX_BLOCK(ctx, 0x8006C0AC, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x18);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C0B8)
    PSX_BLOCK(ctx, 0x8006C0B8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C0BC, call_text_copy);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x19
//@psx routine sdk_system::call_text_copy 0x8006C0BC:0x10
//@psx game 0x8006C0BC sdk_system::call_text_copy
//@psx game-resume 0x8006C0C8 sdk_system::call_text_copy
void call_text_copy(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C0BC)
    PSX_BLOCK(ctx, 0x8006C0BC, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x19);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C0C8)
    PSX_BLOCK(ctx, 0x8006C0C8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C0CC, call_text_length);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x1B
//@psx routine sdk_system::call_text_length 0x8006C0CC:0x10
//@psx game 0x8006C0CC sdk_system::call_text_length
//@psx game-resume 0x8006C0D8 sdk_system::call_text_length
void call_text_length(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C0CC)
    PSX_BLOCK(ctx, 0x8006C0CC, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x1B);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C0D8)
    PSX_BLOCK(ctx, 0x8006C0D8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C0DC, call_block_copy);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x2A
//@psx routine sdk_system::call_block_copy 0x8006C0DC:0x10
//@psx game 0x8006C0DC sdk_system::call_block_copy
//@psx game-resume 0x8006C0E8 sdk_system::call_block_copy
void call_block_copy(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C0DC)
    PSX_BLOCK(ctx, 0x8006C0DC, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x2A);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C0E8)
    PSX_BLOCK(ctx, 0x8006C0E8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C0EC, call_block_fill);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x2B
//@psx routine sdk_system::call_block_fill 0x8006C0EC:0x10
//@psx game 0x8006C0EC sdk_system::call_block_fill
//@psx game-resume 0x8006C0F8 sdk_system::call_block_fill
void call_block_fill(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C0EC)
    PSX_BLOCK(ctx, 0x8006C0EC, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x2B);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C0F8)
    PSX_BLOCK(ctx, 0x8006C0F8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C0FC, call_random);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x2F
//@psx routine sdk_system::call_random 0x8006C0FC:0x10
//@psx game 0x8006C0FC sdk_system::call_random
//@psx game-resume 0x8006C108 sdk_system::call_random
void call_random(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C0FC)
    PSX_BLOCK(ctx, 0x8006C0FC, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x2F);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C108)
    PSX_BLOCK(ctx, 0x8006C108, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C10C, call_seed_random);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x30
//@psx routine sdk_system::call_seed_random 0x8006C10C:0x10
//@psx game 0x8006C10C sdk_system::call_seed_random
//@psx game-resume 0x8006C118 sdk_system::call_seed_random
void call_seed_random(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C10C)
    PSX_BLOCK(ctx, 0x8006C10C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x30);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C118)
    PSX_BLOCK(ctx, 0x8006C118, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C11C, call_heap_alloc);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x33
//@psx routine sdk_system::call_heap_alloc 0x8006C11C:0x10
//@psx game 0x8006C11C sdk_system::call_heap_alloc
//@psx game-resume 0x8006C128 sdk_system::call_heap_alloc
void call_heap_alloc(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C11C)
    PSX_BLOCK(ctx, 0x8006C11C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x33);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C128)
    PSX_BLOCK(ctx, 0x8006C128, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C12C, call_heap_free);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x34
//@psx routine sdk_system::call_heap_free 0x8006C12C:0x10
//@psx game 0x8006C12C sdk_system::call_heap_free
//@psx game-resume 0x8006C138 sdk_system::call_heap_free
void call_heap_free(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C12C)
    PSX_BLOCK(ctx, 0x8006C12C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x34);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C138)
    PSX_BLOCK(ctx, 0x8006C138, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C13C, call_print);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x3F
//@psx routine sdk_system::call_print 0x8006C13C:0x10
//@psx game 0x8006C13C sdk_system::call_print
//@psx game-resume 0x8006C148 sdk_system::call_print
void call_print(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C13C)
    PSX_BLOCK(ctx, 0x8006C13C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x3F);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C148)
    PSX_BLOCK(ctx, 0x8006C148, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C14C, call_heap_init);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x39
//@psx routine sdk_system::call_heap_init 0x8006C14C:0x10
//@psx game 0x8006C14C sdk_system::call_heap_init
//@psx game-resume 0x8006C158 sdk_system::call_heap_init
void call_heap_init(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C14C)
    PSX_BLOCK(ctx, 0x8006C14C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x39);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C158)
    PSX_BLOCK(ctx, 0x8006C158, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C15C, call_flush_icache);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x44
//@psx routine sdk_system::call_flush_icache 0x8006C15C:0x10
//@psx game 0x8006C15C sdk_system::call_flush_icache
//@psx game-resume 0x8006C168 sdk_system::call_flush_icache
void call_flush_icache(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C15C)
    PSX_BLOCK(ctx, 0x8006C15C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x44);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C168)
    PSX_BLOCK(ctx, 0x8006C168, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C16C, call_gpu_driver_setup);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x49
//@psx routine sdk_system::call_gpu_driver_setup 0x8006C16C:0x18
//@psx game 0x8006C16C sdk_system::call_gpu_driver_setup
//@psx game-resume 0x8006C178 sdk_system::call_gpu_driver_setup
void call_gpu_driver_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C16C)
    PSX_BLOCK(ctx, 0x8006C16C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x49);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C178)
    PSX_BLOCK(ctx, 0x8006C178, 3) {
        steps(ctx, 3);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C184, call_bios_a0_72);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x72
//@psx routine sdk_system::call_bios_a0_72 0x8006C184:0x18
//@psx game 0x8006C184 sdk_system::call_bios_a0_72
//@psx game-resume 0x8006C190 sdk_system::call_bios_a0_72
void call_bios_a0_72(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C184)
    PSX_BLOCK(ctx, 0x8006C184, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x72);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C190)
    PSX_BLOCK(ctx, 0x8006C190, 3) {
        steps(ctx, 3);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C19C, call_bios_a0_9f);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x9F
//@psx routine sdk_system::call_bios_a0_9f 0x8006C19C:0x10
//@psx game 0x8006C19C sdk_system::call_bios_a0_9f
//@psx game-resume 0x8006C1A8 sdk_system::call_bios_a0_9f
void call_bios_a0_9f(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C19C)
    PSX_BLOCK(ctx, 0x8006C19C, 3) {
        bios_call_block(ctx, VECTOR_A0, 0x9F);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x8006C1A8)
    PSX_BLOCK(ctx, 0x8006C1A8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C1AC, call_deliver_event);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x07
//@psx routine sdk_system::call_deliver_event 0x8006C1AC:0x10
//@psx game 0x8006C1AC sdk_system::call_deliver_event
//@psx game-resume 0x8006C1B8 sdk_system::call_deliver_event
void call_deliver_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C1AC)
    PSX_BLOCK(ctx, 0x8006C1AC, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x07);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C1B8)
    PSX_BLOCK(ctx, 0x8006C1B8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C1BC, call_open_event);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x08
//@psx routine sdk_system::call_open_event 0x8006C1BC:0x10
//@psx game 0x8006C1BC sdk_system::call_open_event
//@psx game-resume 0x8006C1C8 sdk_system::call_open_event
void call_open_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C1BC)
    PSX_BLOCK(ctx, 0x8006C1BC, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x08);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C1C8)
    PSX_BLOCK(ctx, 0x8006C1C8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C1CC, call_close_event);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x09
//@psx routine sdk_system::call_close_event 0x8006C1CC:0x10
//@psx game 0x8006C1CC sdk_system::call_close_event
//@psx game-resume 0x8006C1D8 sdk_system::call_close_event
void call_close_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C1CC)
    PSX_BLOCK(ctx, 0x8006C1CC, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x09);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C1D8)
    PSX_BLOCK(ctx, 0x8006C1D8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C1DC, call_test_event);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x0B
//@psx routine sdk_system::call_test_event 0x8006C1DC:0x10
//@psx game 0x8006C1DC sdk_system::call_test_event
//@psx game-resume 0x8006C1E8 sdk_system::call_test_event
void call_test_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C1DC)
    PSX_BLOCK(ctx, 0x8006C1DC, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x0B);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C1E8)
    PSX_BLOCK(ctx, 0x8006C1E8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C1EC, call_enable_event);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x0C
//@psx routine sdk_system::call_enable_event 0x8006C1EC:0x10
//@psx game 0x8006C1EC sdk_system::call_enable_event
//@psx game-resume 0x8006C1F8 sdk_system::call_enable_event
void call_enable_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C1EC)
    PSX_BLOCK(ctx, 0x8006C1EC, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x0C);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C1F8)
    PSX_BLOCK(ctx, 0x8006C1F8, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C1FC, call_disable_event);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x0D
//@psx routine sdk_system::call_disable_event 0x8006C1FC:0x10
//@psx game 0x8006C1FC sdk_system::call_disable_event
//@psx game-resume 0x8006C208 sdk_system::call_disable_event
void call_disable_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C1FC)
    PSX_BLOCK(ctx, 0x8006C1FC, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x0D);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C208)
    PSX_BLOCK(ctx, 0x8006C208, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C20C, call_driver_poll);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x16
//@psx routine sdk_system::call_driver_poll 0x8006C20C:0x10
//@psx game 0x8006C20C sdk_system::call_driver_poll
//@psx game-resume 0x8006C218 sdk_system::call_driver_poll
void call_driver_poll(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C20C)
    PSX_BLOCK(ctx, 0x8006C20C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x16);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C218)
    PSX_BLOCK(ctx, 0x8006C218, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C21C, call_return_from_exception);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x17
//@psx routine sdk_system::call_return_from_exception 0x8006C21C:0x10
//@psx game 0x8006C21C sdk_system::call_return_from_exception
//@psx game-resume 0x8006C228 sdk_system::call_return_from_exception
void call_return_from_exception(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C21C)
    PSX_BLOCK(ctx, 0x8006C21C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x17);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C228)
    PSX_BLOCK(ctx, 0x8006C228, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C22C, call_default_exception_exit);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x18
//@psx routine sdk_system::call_default_exception_exit 0x8006C22C:0x10
//@psx game 0x8006C22C sdk_system::call_default_exception_exit
//@psx game-resume 0x8006C238 sdk_system::call_default_exception_exit
void call_default_exception_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C22C)
    PSX_BLOCK(ctx, 0x8006C22C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x18);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C238)
    PSX_BLOCK(ctx, 0x8006C238, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C23C, call_set_exception_exit);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x19
//@psx routine sdk_system::call_set_exception_exit 0x8006C23C:0x10
//@psx game 0x8006C23C sdk_system::call_set_exception_exit
//@psx game-resume 0x8006C248 sdk_system::call_set_exception_exit
void call_set_exception_exit(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C23C)
    PSX_BLOCK(ctx, 0x8006C23C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x19);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C248)
    PSX_BLOCK(ctx, 0x8006C248, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C24C, enter_critical_section);
    }
    PSX_ROUTINE_END(ctx)
}

// Critical section, enter: v0 = SR bit 0, which is cleared.
//@psx routine sdk_system::enter_critical_section 0x8006C24C:0x10
//@psx game 0x8006C24C sdk_system::enter_critical_section
void enter_critical_section(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C24C)
    PSX_BLOCK(ctx, 0x8006C24C, 4) {
        critical_section_block(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Critical section, leave: SR |= 0x401, v0 = 0.
//@psx routine sdk_system::leave_critical_section 0x8006C25C:0x10
//@psx game 0x8006C25C sdk_system::leave_critical_section
void leave_critical_section(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C25C)
    PSX_BLOCK(ctx, 0x8006C25C, 4) {
        critical_section_block(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x5B
//@psx routine sdk_system::call_vblank_switch 0x8006C26C:0x10
//@psx game 0x8006C26C sdk_system::call_vblank_switch
//@psx game-resume 0x8006C278 sdk_system::call_vblank_switch
void call_vblank_switch(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C26C)
    PSX_BLOCK(ctx, 0x8006C26C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x5B);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C278)
    PSX_BLOCK(ctx, 0x8006C278, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C27C, call_set_auto_ack);
    }
    PSX_ROUTINE_END(ctx)
}

// C0 0x0A
//@psx routine sdk_system::call_set_auto_ack 0x8006C27C:0x10
//@psx game 0x8006C27C sdk_system::call_set_auto_ack
//@psx game-resume 0x8006C288 sdk_system::call_set_auto_ack
void call_set_auto_ack(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C27C)
    PSX_BLOCK(ctx, 0x8006C27C, 3) {
        bios_call_block(ctx, VECTOR_C0, 0x0A);
        PSX_JUMP(ctx, VECTOR_C0);
    }
    PSX_RESUME(0x8006C288)
    PSX_BLOCK(ctx, 0x8006C288, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C28C, program_counter);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x12
//@psx routine sdk_system::call_driver_start_12 0x8006C6FC:0x10
//@psx game 0x8006C6FC sdk_system::call_driver_start_12
//@psx game-resume 0x8006C708 sdk_system::call_driver_start_12
void call_driver_start_12(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C6FC)
    PSX_BLOCK(ctx, 0x8006C6FC, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x12);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C708)
    PSX_BLOCK(ctx, 0x8006C708, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C70C, call_driver_resume);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x13
//@psx routine sdk_system::call_driver_resume 0x8006C70C:0x10
//@psx game 0x8006C70C sdk_system::call_driver_resume
//@psx game-resume 0x8006C718 sdk_system::call_driver_resume
void call_driver_resume(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C70C)
    PSX_BLOCK(ctx, 0x8006C70C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x13);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C718)
    PSX_BLOCK(ctx, 0x8006C718, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C71C, call_driver_stop);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x14
//@psx routine sdk_system::call_driver_stop 0x8006C71C:0x10
//@psx game 0x8006C71C sdk_system::call_driver_stop
//@psx game-resume 0x8006C728 sdk_system::call_driver_stop
void call_driver_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C71C)
    PSX_BLOCK(ctx, 0x8006C71C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x14);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C728)
    PSX_BLOCK(ctx, 0x8006C728, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C72C, call_driver_start);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 0x15
//@psx routine sdk_system::call_driver_start 0x8006C72C:0x10
//@psx game 0x8006C72C sdk_system::call_driver_start
//@psx game-resume 0x8006C738 sdk_system::call_driver_start
void call_driver_start(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C72C)
    PSX_BLOCK(ctx, 0x8006C72C, 3) {
        bios_call_block(ctx, VECTOR_B0, 0x15);
        PSX_JUMP(ctx, VECTOR_B0);
    }
    PSX_RESUME(0x8006C738)
    PSX_BLOCK(ctx, 0x8006C738, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C73C, call_link_handler);
    }
    PSX_ROUTINE_END(ctx)
}

// C0 0x02
//@psx routine sdk_system::call_link_handler 0x8006C73C:0x10
//@psx game 0x8006C73C sdk_system::call_link_handler
//@psx game-resume 0x8006C748 sdk_system::call_link_handler
void call_link_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C73C)
    PSX_BLOCK(ctx, 0x8006C73C, 3) {
        bios_call_block(ctx, VECTOR_C0, 0x02);
        PSX_JUMP(ctx, VECTOR_C0);
    }
    PSX_RESUME(0x8006C748)
    PSX_BLOCK(ctx, 0x8006C748, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C74C, call_unlink_handler);
    }
    PSX_ROUTINE_END(ctx)
}

// C0 0x03
//@psx routine sdk_system::call_unlink_handler 0x8006C74C:0x10
//@psx game 0x8006C74C sdk_system::call_unlink_handler
//@psx game-resume 0x8006C758 sdk_system::call_unlink_handler
void call_unlink_handler(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8006C74C)
    PSX_BLOCK(ctx, 0x8006C74C, 3) {
        bios_call_block(ctx, VECTOR_C0, 0x03);
        PSX_JUMP(ctx, VECTOR_C0);
    }
    PSX_RESUME(0x8006C758)
    PSX_BLOCK(ctx, 0x8006C758, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE(ctx, 0x8006C75C, jump_hook_a);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_system
