// Accessors of the pool's bookkeeping: the free-ring indices, the live list's tail and links,
// and a stand-alone link at the tail and unlink of one object (index = low byte of a0).
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

// lbu v0, offset(gp); jr ra; nop
void read_pool_byte(CPUState* ctx, int16_t gp_offset)
{
    ldbu(ctx, V0, GP, gp_offset);
    nops(ctx, 2);
}

// andi a0, a0, 0xFF; lui v0; addu v0, v0, a0; lbu v0, lo(v0); nop; jr ra; nop
void read_link(CPUState* ctx, int16_t from_hi)
{
    alu(ctx, A0, reg(ctx, A0) & 0xFF);
    alu(ctx, V0, POOL_HI);
    alu(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
    ldbu(ctx, V0, V0, from_hi);
    nops(ctx, 3);
}

} // namespace

//@psx routine game_objects::ring_read_index 0x800266F0:0xC
//@psx game 0x800266F0 game_objects::ring_read_index
void ring_read_index(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RING_READ_INDEX)
    PSX_BLOCK(ctx, 0x800266F0, 3) {
        read_pool_byte(ctx, GP_READ_INDEX);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::ring_write_index 0x800266FC:0xC
//@psx game 0x800266FC game_objects::ring_write_index
void ring_write_index(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RING_WRITE_INDEX)
    PSX_BLOCK(ctx, 0x800266FC, 3) {
        read_pool_byte(ctx, GP_WRITE_INDEX);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::live_tail 0x80026708:0xC
//@psx game 0x80026708 game_objects::live_tail
void live_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIVE_TAIL)
    PSX_BLOCK(ctx, 0x80026708, 3) {
        read_pool_byte(ctx, GP_TAIL);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::live_prev 0x80026714:0x1C
//@psx game 0x80026714 game_objects::live_prev
void live_prev(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIVE_PREV)
    PSX_BLOCK(ctx, 0x80026714, 7) {
        read_link(ctx, PREV_FROM_HI);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::live_next 0x80026730:0x1C
//@psx game 0x80026730 game_objects::live_next
void live_next(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIVE_NEXT)
    PSX_BLOCK(ctx, 0x80026730, 7) {
        read_link(ctx, NEXT_FROM_HI);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Link at the tail: next[tail], prev[i], next[i] = 0xFF, tail; prev[i] = 0xFF when i is the head.
//@psx routine game_objects::link_at_tail 0x8002674C:0x54
//@psx game 0x8002674C game_objects::link_at_tail
void link_at_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LINK_AT_TAIL)
    PSX_BLOCK(ctx, 0x8002674C, 15) {
        ldbu(ctx, V1, GP, GP_TAIL);
        load_address(ctx, A3, NEXT);
        alu(ctx, V0, reg(ctx, V1) + reg(ctx, A3));
        stb(ctx, A0, V0, 0);
        alu(ctx, A1, reg(ctx, A0) & 0xFF);
        alu(ctx, A1, reg(ctx, A1) + reg(ctx, A3));
        stb(ctx, V1, A1, PREV_FROM_NEXT);
        alu(ctx, V0, NO_OBJECT);
        stb(ctx, V0, A1, 0);
        stb(ctx, A0, GP, GP_TAIL);
        ldbu(ctx, V1, GP, GP_HEAD);
        alu(ctx, T0, reg(ctx, A0) & 0xFF);
        nops(ctx, 2);  // bne v1, t0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x8002678C, 0x80026788);
    }
    PSX_RESUME(0x80026788)
    PSX_BLOCK(ctx, 0x80026788, 1) {
        stb(ctx, V0, A1, PREV_FROM_NEXT);
        PSX_GOTO(ctx, 0x8002678C);
    }
    PSX_RESUME(0x8002678C)
    PSX_BLOCK(ctx, 0x8002678C, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Unlink: the head (the new head's prev set only when it names an object), the tail, or inside.
//@psx routine game_objects::unlink 0x800267A0:0xAC
//@psx game 0x800267A0 game_objects::unlink
void unlink(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UNLINK)
    PSX_BLOCK(ctx, 0x800267A0, 8) {
        alu(ctx, A0, reg(ctx, A0) & 0xFF);
        load_address(ctx, A3, NEXT);
        alu(ctx, A2, reg(ctx, A3) + reg(ctx, A0));
        ldbu(ctx, V1, GP, GP_HEAD);
        nops(ctx, 3);  // nop; bne v1, a0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x800267E0, 0x800267C0);
    }
    PSX_RESUME(0x800267C0)
    PSX_BLOCK(ctx, 0x800267C0, 6) {
        ldbu(ctx, V1, A2, 0);
        nops(ctx, 1);
        stb(ctx, V1, GP, GP_HEAD);
        alu(ctx, V0, NO_OBJECT);
        nops(ctx, 1);  // beq v1, v0
        alu(ctx, A1, reg(ctx, V1) + reg(ctx, A3));
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80026824, 0x800267D8);
    }
    PSX_RESUME(0x800267D8)
    PSX_BLOCK(ctx, 0x800267D8, 2) {
        nops(ctx, 1);  // jr ra
        stb(ctx, V0, A1, PREV_FROM_NEXT);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x800267E0)
    PSX_BLOCK(ctx, 0x800267E0, 4) {
        ldbu(ctx, V1, A2, 0);
        alu(ctx, V0, NO_OBJECT);
        nops(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80026808, 0x800267F0);
    }
    PSX_RESUME(0x800267F0)
    PSX_BLOCK(ctx, 0x800267F0, 6) {
        ldbu(ctx, V1, A2, PREV_FROM_NEXT);
        nops(ctx, 1);
        stb(ctx, V1, GP, GP_TAIL);
        alu(ctx, V1, reg(ctx, V1) + reg(ctx, A3));
        nops(ctx, 1);  // jr ra
        stb(ctx, V0, V1, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80026808)
    PSX_BLOCK(ctx, 0x80026808, 7) {
        ldbu(ctx, V1, A2, 0);
        ldbu(ctx, V0, A2, PREV_FROM_NEXT);
        alu(ctx, T0, reg(ctx, V1) + reg(ctx, A3));
        stb(ctx, V0, T0, PREV_FROM_NEXT);
        alu(ctx, T1, reg(ctx, V0) + reg(ctx, A3));
        nops(ctx, 1);  // jr ra
        stb(ctx, V1, T1, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x80026824)
    PSX_BLOCK(ctx, 0x80026824, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
