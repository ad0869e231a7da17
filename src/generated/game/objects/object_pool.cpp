// The object pool: reset, allocation into the live list and free back into the free ring, with
// the ring checks, the diagnostic prints and the fatal stops. The three routines run on into
// interior entries of their own; the free's unlinking ends in a chain of such entries.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

// Address registers the pool code keeps: lui + addiu from POOL_HI.
void index_address(CPUState* ctx, uint32_t rd, uint32_t base, uint32_t index_reg)
{
    alu(ctx, rd, reg(ctx, base) + reg(ctx, index_reg));
}

} // namespace

// Reset: the registers the reset proper runs with, then on into it.
//@psx routine game_objects::pool_reset 0x8002684C:0x24
//@psx game 0x8002684C game_objects::pool_reset
void pool_reset(CPUState* ctx)
{
    PSX_ROUTINE(ctx, POOL_RESET)
    PSX_BLOCK(ctx, 0x8002684C, 9) {
        load_address(ctx, T2, OBJECTS);
        load_address(ctx, T1, FREE_RING);
        load_address(ctx, T0, PREV);
        alu(ctx, A1, 0);
        alu(ctx, A2, NO_OBJECT);
        alu(ctx, V0, POOL_HI);
        PSX_RUN_ON_NATIVE(ctx, POOL_RESET_BODY, pool_reset_body);
    }
    PSX_ROUTINE_END(ctx)
}

// Reset proper: a1 = 0, a2 = 0xFF, t2 = object 0, t1 = ring slot 0, t0 = prev[0], v0 = POOL_HI.
//@psx routine game_objects::pool_reset_body 0x80026870:0xB4
//@psx game 0x80026870 game_objects::pool_reset_body
//@psx game-resume 0x8002688C game_objects::pool_reset_body
void pool_reset_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, POOL_RESET_BODY)
    PSX_BLOCK(ctx, 0x80026870, 7) {
        alu(ctx, V1, 1);
        stb(ctx, ZERO, GP, GP_READ_INDEX);
        stb(ctx, ZERO, GP, GP_WRITE_INDEX);
        stb(ctx, V1, GP, GP_WRAP_FLAG);
        stb(ctx, ZERO, GP, GP_LIVE_COUNT);
        stb(ctx, ZERO, GP, GP_TAIL);
        stb(ctx, ZERO, GP, GP_HEAD);
        PSX_GOTO(ctx, 0x8002688C);
    }
    // One record per pass; the counter is a full word, the test its low byte.
    PSX_RESUME(0x8002688C)
    PSX_BLOCK(ctx, 0x8002688C, 20) {
        stb(ctx, A1, T2, OBJ_INDEX);
        OBJ_TRY(sth(ctx, A2, T2, OBJ_KEY));
        OBJ_TRY(stw(ctx, ZERO, T2, OBJ_CLEARED));
        stb(ctx, A1, T1, 0);
        stb(ctx, A2, T0, 0);
        stb(ctx, A2, T0, NEXT - PREV);
        stb(ctx, ZERO, T2, OBJ_OWNER);
        stb(ctx, ZERO, T2, OBJ_OWNER_2);
        OBJ_TRY(stw(ctx, ZERO, T2, OBJ_BOX_FLAGS));
        OBJ_TRY(stw(ctx, ZERO, T2, OBJ_BOX_COUNT));
        stb(ctx, ZERO, T2, OBJ_EFFECT_CHECK);
        alu(ctx, V1, 1);
        stb(ctx, V1, T2, OBJ_EFFECT_FLAG);
        alu(ctx, A1, reg(ctx, A1) + 1);
        alu(ctx, V1, reg(ctx, A1) & 0xFF);
        alu(ctx, T1, reg(ctx, T1) + 1);
        alu(ctx, T0, reg(ctx, T0) + 1);
        alu(ctx, V1, reg(ctx, V1) < OBJECT_COUNT ? 1 : 0);
        nops(ctx, 1);  // bnez v1
        alu(ctx, T2, reg(ctx, T2) + OBJECT_BYTES);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002688C, 0x800268DC);
    }
    // Object 1 belongs to side 1; both side objects get box flags 0-2.
    PSX_RESUME(0x800268DC)
    PSX_BLOCK(ctx, 0x800268DC, 9) {
        alu(ctx, A0, 1);
        stb(ctx, A0, V0, static_cast<int16_t>(object_address(1) + OBJ_OWNER - POOL_HI));
        OBJ_TRY(ldw(ctx, V1, V0, static_cast<int16_t>(object_address(0) + OBJ_BOX_FLAGS - POOL_HI)));
        OBJ_TRY(ldw(ctx, A0, V0, static_cast<int16_t>(object_address(1) + OBJ_BOX_FLAGS - POOL_HI)));
        alu(ctx, V1, reg(ctx, V1) | 7);
        alu(ctx, A0, reg(ctx, A0) | 7);
        OBJ_TRY(stw(ctx, V1, V0, static_cast<int16_t>(object_address(0) + OBJ_BOX_FLAGS - POOL_HI)));
        nops(ctx, 1);  // jr ra
        OBJ_TRY(stw(ctx, A0, V0, static_cast<int16_t>(object_address(1) + OBJ_BOX_FLAGS - POOL_HI)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Allocation: frame (s0, s1, ra), the ring slot at the read index and the index it holds.
//@psx routine game_objects::allocate 0x80026924:0x24
//@psx game 0x80026924 game_objects::allocate
void allocate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ALLOCATE)
    PSX_BLOCK(ctx, 0x80026924, 9) {
        open_frame(ctx, 32);
        OBJ_TRY(stw(ctx, S0, SP, 16));
        OBJ_TRY(stw(ctx, S1, SP, 20));
        OBJ_TRY(stw(ctx, RA, SP, 24));
        ldbu(ctx, V1, GP, GP_READ_INDEX);
        load_address(ctx, S0, FREE_RING);
        index_address(ctx, V0, V1, S0);
        ldbu(ctx, S1, V0, 0);
        PSX_RUN_ON_NATIVE(ctx, ALLOCATE_BODY, allocate_body);
    }
    PSX_ROUTINE_END(ctx)
}

// Allocation proper: v0 = the ring slot, s1 = the index it held, s0 = FREE_RING.
//@psx routine game_objects::allocate_body 0x80026948:0x1C0
//@psx game 0x80026948 game_objects::allocate_body
//@psx game-resume 0x80026988 game_objects::allocate_body
//@psx game-resume 0x800269FC game_objects::allocate_body
//@psx game-resume 0x80026A10 game_objects::allocate_body
//@psx game-resume 0x80026A28 game_objects::allocate_body
//@psx game-resume 0x80026A48 game_objects::allocate_body
//@psx game-resume 0x80026A60 game_objects::allocate_body
void allocate_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ALLOCATE_BODY)
    // Slot taken; the count goes up before the read index.
    PSX_BLOCK(ctx, 0x80026948, 12) {
        alu(ctx, V1, NO_OBJECT);
        stb(ctx, V1, V0, 0);
        ldbu(ctx, V1, GP, GP_LIVE_COUNT);
        ldbu(ctx, A0, GP, GP_READ_INDEX);
        alu(ctx, V1, reg(ctx, V1) + 1);
        stb(ctx, V1, GP, GP_LIVE_COUNT);
        alu(ctx, A0, reg(ctx, A0) + 1);
        stb(ctx, A0, GP, GP_READ_INDEX);
        alu(ctx, V1, reg(ctx, V1) & 0xFF);
        alu(ctx, V1, reg(ctx, V1) < OBJECT_COUNT + 1 ? 1 : 0);
        nops(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80026988, 0x80026978);
    }
    PSX_RESUME(0x80026978)
    PSX_BLOCK(ctx, 0x80026978, 4) {
        load_address(ctx, A0, MSG_POOL_FULL);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026988);
    }
    // Read index wraps at 96, toggling the wrap flag.
    PSX_RESUME(0x80026988)
    PSX_BLOCK(ctx, 0x80026988, 4) {
        ldbu(ctx, V1, GP, GP_READ_INDEX);
        alu(ctx, A0, OBJECT_COUNT);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x800269AC, 0x80026998);
    }
    PSX_RESUME(0x80026998)
    PSX_BLOCK(ctx, 0x80026998, 5) {
        stb(ctx, ZERO, GP, GP_READ_INDEX);
        ldbu(ctx, V1, GP, GP_WRAP_FLAG);
        nops(ctx, 1);
        alu(ctx, V1, reg(ctx, V1) ^ 1);
        stb(ctx, V1, GP, GP_WRAP_FLAG);
        PSX_GOTO(ctx, 0x800269AC);
    }
    // Ring check: flag 1 fails on read < write, flag 0 on write < read, others pass.
    PSX_RESUME(0x800269AC)
    PSX_BLOCK(ctx, 0x800269AC, 8) {
        ldbu(ctx, V1, GP, GP_WRAP_FLAG);
        ldbu(ctx, A0, GP, GP_READ_INDEX);
        ldbu(ctx, A1, GP, GP_WRITE_INDEX);
        alu(ctx, A2, 1);
        alu(ctx, A3, reg(ctx, A0) < reg(ctx, A1) ? 1 : 0);
        alu(ctx, T0, reg(ctx, A1) < reg(ctx, A0) ? 1 : 0);
        nops(ctx, 2);  // beq v1, a2; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0x80026AD0, 0x800269CC);
    }
    PSX_RESUME(0x800269CC)
    PSX_BLOCK(ctx, 0x800269CC, 2) {
        nops(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80026A60, 0x800269D4);
    }
    PSX_RESUME(0x800269D4)
    PSX_BLOCK(ctx, 0x800269D4, 2) {
        nops(ctx, 2);  // beqz t0; nop
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x80026A60, 0x800269DC);
    }
    // The diagnostic lines, then the fatal stop for the flag.
    PSX_RESUME(0x800269DC)
    PSX_BLOCK(ctx, 0x800269DC, 8) {
        load_address(ctx, A0, FMT_RING_ENTRY);
        ldbu(ctx, V1, GP, GP_READ_INDEX);
        nops(ctx, 1);
        alu(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
        ldbu(ctx, A1, V1, 0);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT, 0x800269FC);
    }
    PSX_RESUME(0x800269FC)
    PSX_BLOCK(ctx, 0x800269FC, 5) {
        load_address(ctx, A0, FMT_LIVE_COUNT);
        ldbu(ctx, A1, GP, GP_LIVE_COUNT);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT, 0x80026A10);
    }
    PSX_RESUME(0x80026A10)
    PSX_BLOCK(ctx, 0x80026A10, 6) {
        load_address(ctx, A0, FMT_RING_INDICES);
        ldbu(ctx, A1, GP, GP_WRITE_INDEX);
        ldbu(ctx, A2, GP, GP_READ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT, 0x80026A28);
    }
    PSX_RESUME(0x80026A28)
    PSX_BLOCK(ctx, 0x80026A28, 4) {
        ldbu(ctx, V1, GP, GP_WRAP_FLAG);
        alu(ctx, A0, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x80026A50, 0x80026A38);
    }
    PSX_RESUME(0x80026A38)
    PSX_BLOCK(ctx, 0x80026A38, 4) {
        load_address(ctx, A0, MSG_ALLOC_RING_1);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026A48);
    }
    PSX_RESUME(0x80026A48)
    PSX_BLOCK(ctx, 0x80026A48, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80026A60);
    }
    PSX_RESUME(0x80026A50)
    PSX_BLOCK(ctx, 0x80026A50, 4) {
        load_address(ctx, A0, MSG_ALLOC_RING_0);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026A60);
    }
    // Link at the tail: next[tail], prev[i], next[i], tail; prev[i] = 0xFF when i is the head.
    PSX_RESUME(0x80026A60)
    PSX_BLOCK(ctx, 0x80026A60, 15) {
        load_address(ctx, A3, NEXT);
        ldbu(ctx, V1, GP, GP_TAIL);
        nops(ctx, 1);
        index_address(ctx, V0, V1, A3);
        stb(ctx, S1, V0, 0);
        index_address(ctx, A1, A3, S1);
        stb(ctx, V1, A1, PREV_FROM_NEXT);
        alu(ctx, A0, NO_OBJECT);
        stb(ctx, A0, A1, 0);
        stb(ctx, S1, GP, GP_TAIL);
        ldbu(ctx, V1, GP, GP_HEAD);
        nops(ctx, 3);  // nop; bne v1, s1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, S1), 0x80026AA0, 0x80026A9C);
    }
    PSX_RESUME(0x80026A9C)
    PSX_BLOCK(ctx, 0x80026A9C, 1) {
        stb(ctx, A0, A1, PREV_FROM_NEXT);
        PSX_GOTO(ctx, 0x80026AA0);
    }
    // The record's +0x38 cleared; v0 = the record.
    PSX_RESUME(0x80026AA0)
    PSX_BLOCK(ctx, 0x80026AA0, 12) {
        alu(ctx, V0, reg(ctx, S1) << 8);
        alu(ctx, V1, reg(ctx, S1) << 2);
        alu(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        load_address(ctx, V1, OBJECTS);
        alu(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        OBJ_TRY(stw(ctx, ZERO, V0, OBJ_CLEARED));
        OBJ_TRY(ldw(ctx, RA, SP, 24));
        OBJ_TRY(ldw(ctx, S1, SP, 20));
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    // Flag 1: read < write fails.
    PSX_RESUME(0x80026AD0)
    PSX_BLOCK(ctx, 0x80026AD0, 2) {
        nops(ctx, 2);  // beqz a3; nop
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x80026A60, 0x80026AD8);
    }
    PSX_RESUME(0x80026AD8)
    PSX_BLOCK(ctx, 0x80026AD8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800269DC);
    }
    PSX_ROUTINE_END(ctx)
}

// Free: a0 = the object. Membership walk from the tail to the head; a record not in the list
// leaves at once through the return entry.
//@psx routine game_objects::free_object 0x80026B08:0x25C
//@psx game 0x80026B08 game_objects::free_object
//@psx game-resume 0x80026B30 game_objects::free_object
//@psx game-resume 0x80026B7C game_objects::free_object
//@psx game-resume 0x80026C14 game_objects::free_object
//@psx game-resume 0x80026C28 game_objects::free_object
//@psx game-resume 0x80026C3C game_objects::free_object
//@psx game-resume 0x80026C54 game_objects::free_object
//@psx game-resume 0x80026C74 game_objects::free_object
//@psx game-resume 0x80026C8C game_objects::free_object
void free_object(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE)
    PSX_BLOCK(ctx, 0x80026B08, 10) {
        open_frame(ctx, 32);
        OBJ_TRY(stw(ctx, S0, SP, 16));
        OBJ_TRY(stw(ctx, S1, SP, 20));
        OBJ_TRY(stw(ctx, RA, SP, 24));
        alu(ctx, S0, reg(ctx, A0));
        ldbu(ctx, S1, A0, OBJ_INDEX);
        ldbu(ctx, V1, GP, GP_TAIL);
        alu(ctx, A0, NO_OBJECT);
        nops(ctx, 1);  // beq v1, a0
        alu(ctx, V0, 0);
        if (reg(ctx, V1) == reg(ctx, A0))
            PSX_JUMP(ctx, FREE_RETURN);
        PSX_GOTO(ctx, 0x80026B30);
    }
    // v1 = j, v0 = found; the walk always goes on to the head.
    PSX_RESUME(0x80026B30)
    PSX_BLOCK(ctx, 0x80026B30, 9) {
        alu(ctx, A1, reg(ctx, V1) ^ reg(ctx, S1));
        alu(ctx, A1, reg(ctx, A1) == 0 ? 1 : 0);
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, A1));
        alu(ctx, A2, POOL_HI);
        index_address(ctx, A2, A2, V1);
        ldbu(ctx, V1, A2, PREV_FROM_HI);
        alu(ctx, A0, NO_OBJECT);
        nops(ctx, 2);  // bne v1, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x80026B30, 0x80026B54);
    }
    PSX_RESUME(0x80026B54)
    PSX_BLOCK(ctx, 0x80026B54, 2) {
        nops(ctx, 2);  // beqz v0; nop
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, FREE_RETURN);
        PSX_GOTO(ctx, 0x80026B5C);
    }
    PSX_RESUME(0x80026B5C)
    PSX_BLOCK(ctx, 0x80026B5C, 4) {
        ldbu(ctx, V1, GP, GP_LIVE_COUNT);
        nops(ctx, 3);  // nop; bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80026B7C, 0x80026B6C);
    }
    PSX_RESUME(0x80026B6C)
    PSX_BLOCK(ctx, 0x80026B6C, 4) {
        load_address(ctx, A0, MSG_FREE_EMPTY);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026B7C);
    }
    // Wait byte 0xFF; index into the ring at the write index; write index up, then count down.
    PSX_RESUME(0x80026B7C)
    PSX_BLOCK(ctx, 0x80026B7C, 16) {
        alu(ctx, V1, NO_OBJECT);
        stb(ctx, V1, S0, OBJ_SCRIPT_WAIT);
        ldbu(ctx, A0, GP, GP_WRITE_INDEX);
        alu(ctx, A1, POOL_HI);
        index_address(ctx, A1, A1, A0);
        stb(ctx, S1, A1, RING_FROM_HI);
        alu(ctx, A0, reg(ctx, A0) + 1);
        stb(ctx, A0, GP, GP_WRITE_INDEX);
        ldbu(ctx, V1, GP, GP_LIVE_COUNT);
        nops(ctx, 1);
        alu(ctx, V1, reg(ctx, V1) - 1);
        stb(ctx, V1, GP, GP_LIVE_COUNT);
        alu(ctx, A0, reg(ctx, A0) & 0xFF);
        alu(ctx, V1, OBJECT_COUNT);
        nops(ctx, 2);  // bne a0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V1), 0x80026BD0, 0x80026BBC);
    }
    PSX_RESUME(0x80026BBC)
    PSX_BLOCK(ctx, 0x80026BBC, 5) {
        stb(ctx, ZERO, GP, GP_WRITE_INDEX);
        ldbu(ctx, V1, GP, GP_WRAP_FLAG);
        nops(ctx, 1);
        alu(ctx, V1, reg(ctx, V1) ^ 1);
        stb(ctx, V1, GP, GP_WRAP_FLAG);
        PSX_GOTO(ctx, 0x80026BD0);
    }
    // Ring check: flag 1 passes on write < read, flag 0 on read < write, others pass.
    PSX_RESUME(0x80026BD0)
    PSX_BLOCK(ctx, 0x80026BD0, 8) {
        ldbu(ctx, V1, GP, GP_WRAP_FLAG);
        ldbu(ctx, A0, GP, GP_WRITE_INDEX);
        ldbu(ctx, A1, GP, GP_READ_INDEX);
        alu(ctx, A2, 1);
        alu(ctx, A3, reg(ctx, A0) < reg(ctx, A1) ? 1 : 0);
        alu(ctx, T0, reg(ctx, A1) < reg(ctx, A0) ? 1 : 0);
        nops(ctx, 2);  // beq v1, a2; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, A2), 0x80026C94, 0x80026BF0);
    }
    PSX_RESUME(0x80026BF0)
    PSX_BLOCK(ctx, 0x80026BF0, 2) {
        nops(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80026CF0, 0x80026BF8);
    }
    PSX_RESUME(0x80026BF8)
    PSX_BLOCK(ctx, 0x80026BF8, 2) {
        nops(ctx, 2);  // bnez t0; nop
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0x80026CF0, 0x80026C00);
    }
    // The diagnostic lines, then the fatal stop for the flag.
    PSX_RESUME(0x80026C00)
    PSX_BLOCK(ctx, 0x80026C00, 5) {
        load_address(ctx, A0, FMT_FREE_TYPE);
        OBJ_TRY(ldhu(ctx, A1, S0, OBJ_TYPE));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT, 0x80026C14);
    }
    PSX_RESUME(0x80026C14)
    PSX_BLOCK(ctx, 0x80026C14, 5) {
        load_address(ctx, A0, FMT_FREE_INDEX);
        alu(ctx, A1, reg(ctx, S1));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT, 0x80026C28);
    }
    PSX_RESUME(0x80026C28)
    PSX_BLOCK(ctx, 0x80026C28, 5) {
        load_address(ctx, A0, FMT_LIVE_COUNT);
        ldbu(ctx, A1, GP, GP_LIVE_COUNT);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT, 0x80026C3C);
    }
    PSX_RESUME(0x80026C3C)
    PSX_BLOCK(ctx, 0x80026C3C, 6) {
        load_address(ctx, A0, FMT_RING_INDICES);
        ldbu(ctx, A1, GP, GP_WRITE_INDEX);
        ldbu(ctx, A2, GP, GP_READ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, PRINT, 0x80026C54);
    }
    PSX_RESUME(0x80026C54)
    PSX_BLOCK(ctx, 0x80026C54, 4) {
        ldbu(ctx, V1, GP, GP_WRAP_FLAG);
        alu(ctx, A0, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x80026C7C, 0x80026C64);
    }
    PSX_RESUME(0x80026C64)
    PSX_BLOCK(ctx, 0x80026C64, 4) {
        load_address(ctx, A0, MSG_FREE_RING_1);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026C74);
    }
    PSX_RESUME(0x80026C74)
    PSX_BLOCK(ctx, 0x80026C74, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80026CF0);
    }
    PSX_RESUME(0x80026C7C)
    PSX_BLOCK(ctx, 0x80026C7C, 4) {
        load_address(ctx, A0, MSG_FREE_RING_0);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026C8C);
    }
    PSX_RESUME(0x80026C8C)
    PSX_BLOCK(ctx, 0x80026C8C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80026CF0);
    }
    // Flag 1: write < read passes.
    PSX_RESUME(0x80026C94)
    PSX_BLOCK(ctx, 0x80026C94, 2) {
        nops(ctx, 2);  // bnez a3; nop
        PSX_BRANCH(ctx, reg(ctx, A3) != 0, 0x80026CF0, 0x80026C9C);
    }
    PSX_RESUME(0x80026C9C)
    PSX_BLOCK(ctx, 0x80026C9C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80026C00);
    }
    // Unlink: a3 = NEXT, a1 = &prev[i], a2 = &next[i].
    PSX_RESUME(0x80026CF0)
    PSX_BLOCK(ctx, 0x80026CF0, 9) {
        load_address(ctx, A3, NEXT);
        alu(ctx, A1, reg(ctx, A3) + static_cast<uint32_t>(static_cast<int32_t>(PREV_FROM_NEXT)));
        index_address(ctx, A1, A1, S1);
        index_address(ctx, A2, A3, S1);
        ldbu(ctx, V1, GP, GP_HEAD);
        nops(ctx, 3);  // nop; bne v1, s1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, S1), 0x80026D2C, 0x80026D14);
    }
    // The head: head = next[i]; prev[new head] = 0xFF, written without a test.
    PSX_RESUME(0x80026D14)
    PSX_BLOCK(ctx, 0x80026D14, 6) {
        ldbu(ctx, V1, A2, 0);
        alu(ctx, A0, NO_OBJECT);
        stb(ctx, V1, GP, GP_HEAD);
        index_address(ctx, V0, V1, A3);
        nops(ctx, 1);  // j
        stb(ctx, A0, V0, PREV_FROM_NEXT);
        PSX_JUMP(ctx, FREE_READ_SLOT);
    }
    PSX_RESUME(0x80026D2C)
    PSX_BLOCK(ctx, 0x80026D2C, 4) {
        ldbu(ctx, V1, A2, 0);
        alu(ctx, A0, NO_OBJECT);
        nops(ctx, 2);  // bne v1, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x80026D54, 0x80026D3C);
    }
    // The tail: tail = prev[i]; next[new tail] = 0xFF through the closing store.
    PSX_RESUME(0x80026D3C)
    PSX_BLOCK(ctx, 0x80026D3C, 6) {
        ldbu(ctx, V1, A1, 0);
        nops(ctx, 1);
        stb(ctx, V1, GP, GP_TAIL);
        index_address(ctx, V0, V1, A3);
        nops(ctx, 1);  // j
        alu(ctx, V1, NO_OBJECT);
        PSX_JUMP(ctx, FREE_CLOSE_UNLINK);
    }
    // Inside the list: prev[next[i]] = prev[i], then on.
    PSX_RESUME(0x80026D54)
    PSX_BLOCK(ctx, 0x80026D54, 4) {
        ldbu(ctx, V1, A2, 0);
        ldbu(ctx, V0, A1, 0);
        index_address(ctx, V1, V1, A3);
        stb(ctx, V0, V1, PREV_FROM_NEXT);
        PSX_RUN_ON_NATIVE(ctx, FREE_UNLINK_MIDDLE, free_unlink_middle);
    }
    PSX_ROUTINE_END(ctx)
}

// v1 = next[i], v0 = &next[prev[i]], on into the closing store.
//@psx routine game_objects::free_unlink_middle 0x80026D64:0xC
//@psx game 0x80026D64 game_objects::free_unlink_middle
void free_unlink_middle(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_UNLINK_MIDDLE)
    PSX_BLOCK(ctx, 0x80026D64, 3) {
        ldbu(ctx, V1, A2, 0);
        ldbu(ctx, V0, A1, 0);
        index_address(ctx, V0, V0, A3);
        PSX_RUN_ON_NATIVE(ctx, FREE_CLOSE_UNLINK, free_close_unlink);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::free_close_unlink 0x80026D70:0x4
//@psx game 0x80026D70 game_objects::free_close_unlink
void free_close_unlink(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_CLOSE_UNLINK)
    PSX_BLOCK(ctx, 0x80026D70, 1) {
        stb(ctx, V1, V0, 0);
        PSX_RUN_ON_NATIVE(ctx, FREE_READ_SLOT, free_read_slot);
    }
    PSX_ROUTINE_END(ctx)
}

// a1 = the side-table slot +0x4C (signed), v0 = -1.
//@psx routine game_objects::free_read_slot 0x80026D74:0x8
//@psx game 0x80026D74 game_objects::free_read_slot
void free_read_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_READ_SLOT)
    PSX_BLOCK(ctx, 0x80026D74, 2) {
        OBJ_TRY(ldh(ctx, A1, S0, OBJ_SIDE_SLOT));
        alu(ctx, V0, 0xFFFFFFFF);
        PSX_RUN_ON_NATIVE(ctx, FREE_RELEASE_SLOT, free_release_slot);
    }
    PSX_ROUTINE_END(ctx)
}

// Slot -1: straight to the return; else the side table lets the object go.
//@psx routine game_objects::free_release_slot 0x80026D7C:0x14
//@psx game 0x80026D7C game_objects::free_release_slot
void free_release_slot(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_RELEASE_SLOT)
    PSX_BLOCK(ctx, 0x80026D7C, 2) {
        nops(ctx, 2);  // beq a1, v0; nop
        if (reg(ctx, A1) == reg(ctx, V0))
            PSX_JUMP(ctx, FREE_RETURN);
        PSX_GOTO(ctx, 0x80026D84);
    }
    PSX_RESUME(0x80026D84)
    PSX_BLOCK(ctx, 0x80026D84, 3) {
        ldbu(ctx, A0, S0, OBJ_OWNER);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SIDE_UNREGISTER, FREE_RETURN);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::free_return 0x80026D90:0x18
//@psx game 0x80026D90 game_objects::free_return
void free_return(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FREE_RETURN)
    PSX_BLOCK(ctx, 0x80026D90, 6) {
        OBJ_TRY(ldw(ctx, RA, SP, 24));
        OBJ_TRY(ldw(ctx, S1, SP, 20));
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
