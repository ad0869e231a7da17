// The game SDK's system layer: BIOS call stubs, critical sections, the interrupt-service
// manager, frame sync, root counters, driver start and software doubles.
//
// Clock: the stubs (three words, then the unreached word or words), the critical-section stubs
// (four words) and the frame sync's countdown (eight plus six instructions a pass) are charged
// as the guest code has them; every other block's count is an estimate from the instruction
// sequence written beside it, each block's PSX_BLOCK stating it.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace sdk_system {

// ---- BIOS call stubs and critical sections ----
constexpr uint32_t VECTOR_A0 = 0xA0, VECTOR_B0 = 0xB0, VECTOR_C0 = 0xC0;
constexpr uint32_t CALL_SYSTEM_EXIT = 0x8006C04C;      // B0 0x38
constexpr uint32_t CALL_PUT_TEXT = 0x8006C064;         // B0 0x3F
constexpr uint32_t CALL_SAVE_JUMP_BUFFER = 0x8006C07C; // A0 0x13
constexpr uint32_t CALL_PRINT = 0x8006C13C;            // A0 0x3F
constexpr uint32_t CALL_FLUSH_ICACHE = 0x8006C15C;     // A0 0x44
constexpr uint32_t CALL_A0_72 = 0x8006C184;            // A0 0x72
constexpr uint32_t CALL_DELIVER_EVENT = 0x8006C1AC;    // B0 0x07
constexpr uint32_t CALL_DRIVER_POLL = 0x8006C20C;      // B0 0x16
constexpr uint32_t CALL_RETURN_FROM_EXCEPTION = 0x8006C21C; // B0 0x17
constexpr uint32_t CALL_DEFAULT_EXCEPTION_EXIT = 0x8006C22C; // B0 0x18
constexpr uint32_t CALL_SET_EXCEPTION_EXIT = 0x8006C23C;     // B0 0x19
constexpr uint32_t ENTER_CRITICAL = 0x8006C24C;
constexpr uint32_t LEAVE_CRITICAL = 0x8006C25C;
constexpr uint32_t CALL_VBLANK_SWITCH = 0x8006C26C;    // B0 0x5B
constexpr uint32_t CALL_SET_AUTO_ACK = 0x8006C27C;     // C0 0x0A
constexpr uint32_t CALL_DRIVER_START_12 = 0x8006C6FC;  // B0 0x12
constexpr uint32_t CALL_DRIVER_RESUME = 0x8006C70C;    // B0 0x13
constexpr uint32_t CALL_DRIVER_STOP = 0x8006C71C;      // B0 0x14
constexpr uint32_t CALL_DRIVER_START = 0x8006C72C;     // B0 0x15
constexpr uint32_t CALL_LINK_HANDLER = 0x8006C73C;     // C0 0x02
constexpr uint32_t CALL_UNLINK_HANDLER = 0x8006C74C;   // C0 0x03

// ---- interrupt-service manager ----
constexpr uint32_t FORWARD_START = 0x800625EC;
constexpr uint32_t FORWARD_SET_LINE = 0x8006261C;
constexpr uint32_t FORWARD_SET_DMA = 0x8006264C;
constexpr uint32_t FORWARD_SET_SLOT4 = 0x8006267C;
constexpr uint32_t FORWARD_SET_SLOT = 0x800626B0;
constexpr uint32_t FORWARD_STOP = 0x800626E0;
constexpr uint32_t FORWARD_RESTART = 0x80062710;
constexpr uint32_t SERVICE_START = 0x80062780;
constexpr uint32_t SERVICE_EXIT_RESUME = 0x800627E8;   // where the kernel's exception exit enters
constexpr uint32_t SERVICE_DISPATCH = 0x80062858;
constexpr uint32_t SET_LINE = 0x80062A28;
constexpr uint32_t SERVICE_STOP = 0x80062B70;
constexpr uint32_t SERVICE_RESTART = 0x80062C10;
constexpr uint32_t CLEAR_WORDS_1 = 0x80062C88;
constexpr uint32_t VBLANK_START = 0x80062CAC;
constexpr uint32_t VBLANK_LINE = 0x80062D04;
constexpr uint32_t SET_VBLANK_SLOT = 0x80062D70;
constexpr uint32_t CLEAR_WORDS_2 = 0x80062D9C;
constexpr uint32_t DMA_START = 0x80062DCC;
constexpr uint32_t DMA_DISPATCH = 0x80062E18;
constexpr uint32_t SET_DMA = 0x80062F98;
constexpr uint32_t CLEAR_WORDS_3 = 0x80063044;

constexpr uint32_t SERVICE_STATE = 0x80073428;          // running flag (u16)
constexpr uint32_t IN_DISPATCH = 0x8007342A;            // u16
constexpr uint32_t LINE_CALLBACKS = 0x8007342C;         // 11 words
constexpr uint32_t ENABLED_LINES = 0x80073458;          // u16
constexpr uint32_t SAVED_MASK = 0x8007345A;             // u16
constexpr uint32_t SAVED_DPCR = 0x8007345C;
constexpr uint32_t SERVICE_JUMP_BUFFER = 0x80073460;
constexpr uint32_t SERVICE_STACK_TOP = 0x80074440;
constexpr uint32_t SERVICE_STATE_WORDS = 1050;
constexpr uint32_t SERVICE_TABLE_PTR = 0x800744B0;
constexpr uint32_t I_STAT_PTR = 0x800744B4;
constexpr uint32_t I_MASK_PTR = 0x800744B8;
constexpr uint32_t DPCR_PTR = 0x800744BC;
constexpr uint32_t UNSERVED_COUNT = 0x800744C0;
constexpr uint32_t VBLANK_SLOTS = 0x800744D0;
constexpr uint32_t VBLANK_COUNTER = 0x800744F0;
constexpr uint32_t VBLANK_REG_PTR = 0x800744F4;
constexpr uint32_t DICR_PTR = 0x80074500;
constexpr uint32_t DMA_CALLBACKS = 0x80074504;
constexpr uint32_t DMA_CHANNELS_PTR = 0x80074524;
constexpr uint32_t MSG_NOT_RUNNING = 0x80012048;
constexpr uint32_t MSG_UNSERVED = 0x80012064;
constexpr uint32_t MSG_DMA_ERROR = 0x80012084;
constexpr uint32_t MSG_DMA_CHANNEL = 0x800120A0;

// ---- frame sync ----
constexpr uint32_t FRAME_SYNC = 0x800623DC;
constexpr uint32_t WAIT_VBLANK_COUNT = 0x80062554;
constexpr uint32_t GPUSTAT_PTR = 0x800733B8;
constexpr uint32_t COUNTER1_PTR = 0x800733BC;
constexpr uint32_t LAST_COUNTER1 = 0x800733C0;
constexpr uint32_t LAST_VBLANK = 0x800733C4;
constexpr uint32_t MSG_TIMEOUT = 0x80012004;

// ---- video mode and wrappers ----
constexpr uint32_t DRIVER_OPEN = 0x8006233C;
constexpr uint32_t DRIVER_READ = 0x80062388;
constexpr uint32_t DRIVER_CLOSE = 0x800623B0;
constexpr uint32_t GET_IN_DISPATCH = 0x80062740;
constexpr uint32_t GET_INT_MASK = 0x80062750;
constexpr uint32_t SET_INT_MASK = 0x80062768;
constexpr uint32_t SET_VIDEO_MODE = 0x8006306C;
constexpr uint32_t GET_VIDEO_MODE = 0x80063080;
constexpr uint32_t VIDEO_MODE = 0x80074530;
constexpr uint32_t DRIVER_STATE = 0x80098010;
constexpr uint32_t DRIVER_ARG = 0x80098020;

// ---- root counters ----
constexpr uint32_t COUNTER_PROGRAM = 0x8006C28C;
constexpr uint32_t COUNTER_READ = 0x8006C328;
constexpr uint32_t COUNTER_IRQ_ON = 0x8006C360;
constexpr uint32_t COUNTER_IRQ_OFF = 0x8006C390;
constexpr uint32_t COUNTER_RESET = 0x8006C3C4;
constexpr uint32_t RC_ISTAT_PTR = 0x8007A910;
constexpr uint32_t RC_BASE_PTR = 0x8007A914;
constexpr uint32_t RC_MASK_BITS = 0x8007A918;

// ---- driver start, stop and kernel patches ----
constexpr uint32_t SET_STARTED = 0x8006C3FC;
constexpr uint32_t GET_STARTED = 0x8006C408;
constexpr uint32_t START_DRIVER = 0x8006C418;
constexpr uint32_t START_DRIVER_12 = 0x8006C4A8;
constexpr uint32_t RESUME_DRIVER = 0x8006C538;
constexpr uint32_t STOP_DRIVER = 0x8006C568;
constexpr uint32_t INSTALL_HANDLER = 0x8006C5A0;
constexpr uint32_t REMOVE_HANDLER = 0x8006C618;
constexpr uint32_t PAD_HANDLER = 0x8006C650;
constexpr uint32_t PAD_VERIFIER = 0x8006C6B8;
constexpr uint32_t JUMP_HOOK_A = 0x8006C75C;
constexpr uint32_t JUMP_HOOK_B = 0x8006C770;
constexpr uint32_t PATCH_ONE = 0x8006C784;
constexpr uint32_t PATCH_TWO = 0x8006C7FC;
constexpr uint32_t STARTED_FLAG = 0x8007A930;
constexpr uint32_t PAD_REGS_PTR = 0x8007A934;
constexpr uint32_t HANDLER_ISTAT_PTR = 0x8007A938;
constexpr uint32_t HANDLER_RECORD = 0x800A03E0;
constexpr uint32_t PATCH_ONE_RA = 0x800A03F0;
constexpr uint32_t HOOK_A = 0x800A03F8;
constexpr uint32_t HOOK_B = 0x800A03FC;
constexpr uint32_t PATCH_TWO_RA = 0x800A0400;

// ---- card hook ----
constexpr uint32_t CARD_HOOK_SAVE = 0x8006C86C;
constexpr uint32_t CARD_HOOK_RESTORE = 0x8006C890;
constexpr uint32_t CARD_SET_HOOK = 0x8006D9EC;
constexpr uint32_t CARD_HOOK_SAVED = 0x800A048C;

// ---- software doubles ----
constexpr uint32_t DOUBLE_EMPTY_1 = 0x800586FC;
constexpr uint32_t DOUBLE_EMPTY_2 = 0x80058704;
constexpr uint32_t DOUBLE_ADD = 0x8005870C;
constexpr uint32_t WIDE_ADD = 0x80058A8C;
constexpr uint32_t WIDE_SHIFT_ARITH = 0x80058B3C;
constexpr uint32_t DOUBLE_TO_INT = 0x80058BFC;
constexpr uint32_t INT_TO_DOUBLE = 0x80058CFC;
constexpr uint32_t WIDE_SHIFT_LOGICAL = 0x80058DFC;
constexpr uint32_t DOUBLE_LESS = 0x80058EBC;
constexpr uint32_t DOUBLE_GREATER = 0x80058F9C;
constexpr uint32_t DOUBLE_GREATER_2 = 0x8005907C;
constexpr uint32_t WIDE_NEGATE = 0x8005915C;
constexpr uint32_t DOUBLE_MUL = 0x800591CC;
constexpr uint32_t WIDE_MUL32 = 0x800594E0;
constexpr uint32_t DOUBLE_SUB = 0x800595CC;
constexpr uint32_t DOUBLE_NEG = 0x8005964C;
constexpr uint32_t FP_ERROR = 0x8005968C;
constexpr uint32_t FP_OVERFLOW = 0x22;
constexpr uint32_t FP_OP_ADD = 11, FP_OP_MUL = 13, FP_OP_TO_INT = 17;


// ---- routines (called directly where one runs on into the next) ----
void call_system_exit(CPUState* ctx);
void call_put_text(CPUState* ctx);
void call_save_jump_buffer(CPUState* ctx);
void call_text_append(CPUState* ctx);
void call_text_compare(CPUState* ctx);
void call_text_compare_n(CPUState* ctx);
void call_text_copy(CPUState* ctx);
void call_text_length(CPUState* ctx);
void call_block_copy(CPUState* ctx);
void call_block_fill(CPUState* ctx);
void call_random(CPUState* ctx);
void call_seed_random(CPUState* ctx);
void call_heap_alloc(CPUState* ctx);
void call_heap_free(CPUState* ctx);
void call_print(CPUState* ctx);
void call_heap_init(CPUState* ctx);
void call_flush_icache(CPUState* ctx);
void call_gpu_driver_setup(CPUState* ctx);
void call_bios_a0_72(CPUState* ctx);
void call_bios_a0_9f(CPUState* ctx);
void call_deliver_event(CPUState* ctx);
void call_open_event(CPUState* ctx);
void call_close_event(CPUState* ctx);
void call_test_event(CPUState* ctx);
void call_enable_event(CPUState* ctx);
void call_disable_event(CPUState* ctx);
void call_driver_poll(CPUState* ctx);
void call_return_from_exception(CPUState* ctx);
void call_default_exception_exit(CPUState* ctx);
void call_set_exception_exit(CPUState* ctx);
void enter_critical_section(CPUState* ctx);
void leave_critical_section(CPUState* ctx);
void call_vblank_switch(CPUState* ctx);
void call_set_auto_ack(CPUState* ctx);
void call_driver_start_12(CPUState* ctx);
void call_driver_resume(CPUState* ctx);
void call_driver_stop(CPUState* ctx);
void call_driver_start(CPUState* ctx);
void call_link_handler(CPUState* ctx);
void call_unlink_handler(CPUState* ctx);
void program_counter(CPUState* ctx);
void jump_hook_a(CPUState* ctx);
void jump_hook_b(CPUState* ctx);

// ---- helpers for the blocks of this layer ----

// The address of the block's next instruction (the pc of a load or store about to be charged).
inline uint32_t here() { return rk::g_block.pc + 4 * rk::g_block.charged; }

// gp-relative offset of a global.
constexpr int16_t gp(uint32_t address)
{
    return static_cast<int16_t>(static_cast<int32_t>(address - psx::GAME_GP));
}
// The lui half and the signed low half of an address.
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }
constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }

// lui rt, hi(address)
inline void lui(CPUState* ctx, uint32_t rt, uint32_t address)
{
    rk::step(ctx, 0);
    rk::set(ctx, rt, hi(address));
}
// rt = value in one instruction (addiu/ori/move)
inline void li(CPUState* ctx, uint32_t rt, uint32_t value, uint32_t reg_mask = 0)
{
    rk::step(ctx, reg_mask);
    rk::set(ctx, rt, value);
}

} // namespace sdk_system

