// Ordering tables: the forward clear by the CPU, the reverse clear through the driver, both
// leading into the end packet; a chain queued for the packet-chain sender; one packet drawn at
// once.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

// Forward clear (a0 table, a1 count): entry i links to entry i + 1, the last to the end packet;
// returns the last entry. The loop runs count - 1 times counted down to zero, so a count of 0
// runs 2^32 - 1 passes over RAM. Frame: s0 (table) sp+16, s1 (count) sp+20, ra sp+24.
//@psx routine sdk_gpu::clear_table 0x800694CC:0xC8
//@psx game 0x800694CC sdk_gpu::clear_table
//@psx game-resume 0x800694FC sdk_gpu::clear_table
//@psx game-resume 0x80069518 sdk_gpu::clear_table
//@psx game-resume 0x80069528 sdk_gpu::clear_table
//@psx game-resume 0x80069530 sdk_gpu::clear_table
//@psx game-resume 0x80069558 sdk_gpu::clear_table
void clear_table(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_TABLE)
    PSX_BLOCK(ctx, 0x800694CC, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x800694D0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800694D4, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x800694D8, RA, SP, 24));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x80069518, 0x800694FC);
    }
    PSX_RESUME(0x800694FC)
    PSX_BLOCK(ctx, 0x800694FC, 7) {
        GPU_TRY(hook_call(ctx, CLEAR_FORMAT));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x80069518);
    }
    PSX_RESUME(0x80069518)
    PSX_BLOCK(ctx, 0x80069518, 4) {
        steps(ctx, 4);  // addiu v1, s1, -1; move a0, s0; beq v1, zero; lui t0, 0xFF00
        set(ctx, V1, reg(ctx, S1) - 1);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, T0, 0xFF000000);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80069558, 0x80069528);
    }
    PSX_RESUME(0x80069528)
    PSX_BLOCK(ctx, 0x80069528, 2) {
        li(ctx, A2, 0x00FFFFFF);
        PSX_GOTO(ctx, 0x80069530);
    }
    PSX_RESUME(0x80069530)
    PSX_BLOCK(ctx, 0x80069530, 10) {
        sb(ctx, 0x80069530, ZERO, A0, 3);
        GPU_TRY(lw(ctx, 0x80069534, V0, A0, 0));
        steps(ctx, 4);  // addiu a1, a0, 4; and a1, a1, a2; and v0, v0, t0; or v0, v0, a1
        set(ctx, A1, (reg(ctx, A0) + 4) & reg(ctx, A2));
        set(ctx, V0, (reg(ctx, V0) & reg(ctx, T0)) | reg(ctx, A1));
        GPU_TRY(sw(ctx, 0x80069548, V0, A0, 0));
        steps(ctx, 3);  // addiu v1, v1, -1; bne v1, zero; addiu a0, a0, 4
        set(ctx, V1, reg(ctx, V1) - 1);
        set(ctx, A0, reg(ctx, A0) + 4);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80069530, 0x80069558);
    }
    PSX_RESUME(0x80069558)
    PSX_BLOCK(ctx, 0x80069558, 13) {
        li(ctx, V0, END_TAG);
        GPU_TRY(store_word(ctx, V0, END_TAG_ADDRESS));
        li(ctx, V0, LINK_TO_END);
        GPU_TRY(sw(ctx, here(), V0, A0, 0));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0));
        GPU_TRY(lw(ctx, here(), RA, SP, 24));
        GPU_TRY(lw(ctx, here(), S1, SP, 20));
        GPU_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Reverse clear (a0 table, a1 count): driver slot +0x2C, then entry 0 linked to the end packet;
// returns the table.
//@psx routine sdk_gpu::clear_table_reverse 0x80069594:0xAC
//@psx game 0x80069594 sdk_gpu::clear_table_reverse
//@psx game-resume 0x800695C4 sdk_gpu::clear_table_reverse
//@psx game-resume 0x800695E0 sdk_gpu::clear_table_reverse
//@psx game-resume 0x800695F8 sdk_gpu::clear_table_reverse
void clear_table_reverse(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_TABLE_REVERSE)
    PSX_BLOCK(ctx, 0x80069594, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80069598, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006959C, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x800695A0, RA, SP, 24));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x800695E0, 0x800695C4);
    }
    PSX_RESUME(0x800695C4)
    PSX_BLOCK(ctx, 0x800695C4, 7) {
        GPU_TRY(hook_call(ctx, REVERSE_CLEAR_FORMAT));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S0));
        set(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x800695E0);
    }
    PSX_RESUME(0x800695E0)
    PSX_BLOCK(ctx, 0x800695E0, 6) {
        GPU_TRY(load_slot(ctx, V0, SLOT_REVERSE_CLEAR));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x800695F8);
    }
    PSX_RESUME(0x800695F8)
    PSX_BLOCK(ctx, 0x800695F8, 13) {
        li(ctx, V0, END_TAG);
        GPU_TRY(store_word(ctx, V0, END_TAG_ADDRESS));
        li(ctx, V0, LINK_TO_END);
        GPU_TRY(sw(ctx, here(), V0, S0, 0));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S0));
        GPU_TRY(lw(ctx, here(), RA, SP, 24));
        GPU_TRY(lw(ctx, here(), S1, SP, 20));
        GPU_TRY(lw(ctx, here(), S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Draw one packet at once (a0 packet): drawing sync with 0, then its command words through
// slot +0x14; the link is not followed.
//@psx routine sdk_gpu::draw_packet_now 0x80069640:0x5C
//@psx game 0x80069640 sdk_gpu::draw_packet_now
//@psx game-resume 0x8006966C sdk_gpu::draw_packet_now
//@psx game-resume 0x80069684 sdk_gpu::draw_packet_now
void draw_packet_now(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_PACKET_NOW)
    PSX_BLOCK(ctx, 0x80069640, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x80069644, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x80069648, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x8006964C, RA, SP, 24));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        lb(ctx, S1, A0, 3, false);
        GPU_TRY(load_slot(ctx, V0, SLOT_SYNC));
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_CALL(ctx, reg(ctx, V0), 0x8006966C);
    }
    PSX_RESUME(0x8006966C)
    PSX_BLOCK(ctx, 0x8006966C, 6) {
        GPU_TRY(load_slot(ctx, V0, SLOT_GP0_WORDS));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0) + 4);
        set(ctx, A1, reg(ctx, S1));
        PSX_CALL(ctx, reg(ctx, V0), 0x80069684);
    }
    PSX_RESUME(0x80069684)
    PSX_BLOCK(ctx, 0x80069684, 5) {
        GPU_TRY(lw(ctx, 0x80069684, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x80069688, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x8006968C, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Queue a chain (a0 first packet): enqueue (slot +0x08) of the chain sender (slot +0x18) on the
// chain's own address, no copy; returns the enqueue's v0.
//@psx routine sdk_gpu::queue_chain 0x8006969C:0x70
//@psx game 0x8006969C sdk_gpu::queue_chain
//@psx game-resume 0x800696C4 sdk_gpu::queue_chain
//@psx game-resume 0x800696DC sdk_gpu::queue_chain
//@psx game-resume 0x800696FC sdk_gpu::queue_chain
void queue_chain(CPUState* ctx)
{
    PSX_ROUTINE(ctx, QUEUE_CHAIN)
    PSX_BLOCK(ctx, 0x8006969C, 10) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        GPU_TRY(sw(ctx, 0x800696A0, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x800696A4, RA, SP, 20));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        const bool on = tracing(ctx);
        steps(ctx, 2);
        PSX_BRANCH(ctx, !on, 0x800696DC, 0x800696C4);
    }
    PSX_RESUME(0x800696C4)
    PSX_BLOCK(ctx, 0x800696C4, 6) {
        GPU_TRY(hook_call(ctx, LIST_TRACE_FORMAT));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, reg(ctx, V0), 0x800696DC);
    }
    PSX_RESUME(0x800696DC)
    PSX_BLOCK(ctx, 0x800696DC, 8) {
        GPU_TRY(load_word(ctx, V1, DRIVER_RECORD_WORD));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, S0));
        GPU_TRY(lw(ctx, 0x800696E8, V0, V1, SLOT_ENQUEUE));
        GPU_TRY(lw(ctx, 0x800696EC, A0, V1, SLOT_LIST));
        steps(ctx, 3);  // move a2, zero; jalr v0; move a3, zero
        set(ctx, A2, 0);
        set(ctx, A3, 0);
        PSX_CALL(ctx, reg(ctx, V0), 0x800696FC);
    }
    PSX_RESUME(0x800696FC)
    PSX_BLOCK(ctx, 0x800696FC, 4) {
        GPU_TRY(lw(ctx, 0x800696FC, RA, SP, 20));
        GPU_TRY(lw(ctx, 0x80069700, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
