// The disc stream player's request ring: two 256-byte slots (path, start, length, channel,
// loop flag) with a read and a write index. Queuing copies prefix and name into the slot the
// write index names, re-reading the index for every store; a path of 0xEA characters or more
// runs its ";1" and zero into the start word, which then overwrites them. A queue that catches
// up with the read index prints a message and keeps the request.
#include "boot.h"

namespace boot {

using namespace rk;

namespace {

constexpr int16_t READ_INDEX = static_cast<int16_t>(STREAM_READ - STREAM_BASE);
constexpr int16_t WRITE_INDEX = static_cast<int16_t>(STREAM_WRITE - STREAM_BASE);
// estimate: load-delay and address instructions of the suffix and field stores
constexpr uint32_t SUFFIX_EXTRA = 8;

#define SQ_TRY(x)                                                                                  \
    if (!(x))                                                                                      \
    PSX_LEAVE()

// lw v0, write(t3); sll v0, v0, 8; addu v0, base, v0: v0 = base + 256 * write index
bool slot_of(CPUState* ctx, uint32_t pc, uint32_t base)
{
    if (!lw(ctx, pc, V0, T3, WRITE_INDEX))
        return false;
    steps(ctx, 2);
    set(ctx, V0, reg(ctx, base) + (reg(ctx, V0) << 8));
    return true;
}

// One character of a copy loop: lbu v1, 0(t1); the slot; addiu t1, 1; nop; beqz v1; sb v1, 0(v0)
bool copy_char(CPUState* ctx, uint32_t pc)
{
    lb(ctx, V1, T1, 0, false);
    if (!slot_of(ctx, pc + 4, T2))
        return false;
    steps(ctx, 3);
    set(ctx, T1, reg(ctx, T1) + 1);
    sb(ctx, pc + 28, V1, V0, 0);
    return true;
}

// addiu t0, 1; slti v0, t0, 0xEC; bnez v0, loop; addiu t2, 1
bool next_char(CPUState* ctx)
{
    steps(ctx, 4);
    set(ctx, T0, reg(ctx, T0) + 1);
    set(ctx, T2, reg(ctx, T2) + 1);
    return static_cast<int32_t>(reg(ctx, T0)) < static_cast<int32_t>(PATH_LIMIT);
}

} // namespace

// lui v0; addiu v0 (base); sw zero, read; sw zero, write; addiu v1, zero, -1; jr ra; sw v1, state
//@psx routine boot::reset_stream 0x80012C24:0x1C
//@psx game 0x80012C24 boot::reset_stream
void reset_stream(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_RESET)
    PSX_BLOCK(ctx, 0x80012C24, 7) {
        steps(ctx, 2);
        set(ctx, V0, STREAM_BASE);
        SQ_TRY(sw(ctx, 0x80012C2C, ZERO, V0, READ_INDEX));
        SQ_TRY(sw(ctx, 0x80012C30, ZERO, V0, WRITE_INDEX));
        steps(ctx, 2);
        set(ctx, V1, 0xFFFFFFFF);
        SQ_TRY(sw(ctx, 0x80012C3C, V1, V0, static_cast<int16_t>(STREAM_STATE - STREAM_BASE)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 name, a1 start, a2 length, a3 channel, sp+16 loop flag. t0 = n, t1 = source,
// t2 = base + n, t3 = base.
//@psx routine boot::queue_stream 0x80012C40:0x10C
//@psx game 0x80012C40 boot::queue_stream
//@psx game-resume 0x80012C60 boot::queue_stream
//@psx game-resume 0x80012C80 boot::queue_stream
//@psx game-resume 0x80012C90 boot::queue_stream
//@psx game-resume 0x80012C9C boot::queue_stream
//@psx game-resume 0x80012CA4 boot::queue_stream
//@psx game-resume 0x80012CC4 boot::queue_stream
//@psx game-resume 0x80012CD4 boot::queue_stream
void queue_stream(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_QUEUE)
    // addiu sp, -24; sw ra, 16(sp); lui/addiu t3; move t0, zero; lui/addiu t1 (prefix); move t2, t3
    PSX_BLOCK(ctx, 0x80012C40, 8) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SQ_TRY(sw(ctx, 0x80012C44, RA, SP, 16));
        steps(ctx, 6);
        set(ctx, T3, STREAM_BASE);
        set(ctx, T0, 0);
        set(ctx, T1, STREAM_PREFIX);
        set(ctx, T2, reg(ctx, T3));
        PSX_GOTO(ctx, 0x80012C60);
    }
    // prefix copy
    PSX_RESUME(0x80012C60)
    PSX_BLOCK(ctx, 0x80012C60, 8) {
        SQ_TRY(copy_char(ctx, 0x80012C60));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80012C90, 0x80012C80);
    }
    PSX_RESUME(0x80012C80)
    PSX_BLOCK(ctx, 0x80012C80, 4) {
        const bool more = next_char(ctx);
        PSX_BRANCH(ctx, more, 0x80012C60, 0x80012C90);
    }
    // slti v0, t0, 0xEC; beqz v0, suffix; nop
    PSX_RESUME(0x80012C90)
    PSX_BLOCK(ctx, 0x80012C90, 3) {
        steps(ctx, 3);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, T0)) < static_cast<int32_t>(PATH_LIMIT) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80012CD4, 0x80012C9C);
    }
    // move t1, a0; nop
    PSX_RESUME(0x80012C9C)
    PSX_BLOCK(ctx, 0x80012C9C, 2) {
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, A0));
        PSX_GOTO(ctx, 0x80012CA4);
    }
    // name copy
    PSX_RESUME(0x80012CA4)
    PSX_BLOCK(ctx, 0x80012CA4, 8) {
        SQ_TRY(copy_char(ctx, 0x80012CA4));
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80012CD4, 0x80012CC4);
    }
    PSX_RESUME(0x80012CC4)
    PSX_BLOCK(ctx, 0x80012CC4, 4) {
        const bool more = next_char(ctx);
        PSX_BRANCH(ctx, more, 0x80012CA4, 0x80012CD4);
    }
    // ";1", the zero, then start and length, each at the slot the write index names now
    PSX_RESUME(0x80012CD4)
    PSX_BLOCK(ctx, 0x80012CD4, 30) {
        steps(ctx, 1);
        set(ctx, V1, 0x3B);
        SQ_TRY(slot_of(ctx, 0x80012CD8, T2));
        sb(ctx, 0x80012CE4, V1, V0, 0);
        steps(ctx, 1);
        set(ctx, V1, 0x31);
        SQ_TRY(slot_of(ctx, 0x80012CEC, T2));
        sb(ctx, 0x80012CF8, V1, V0, 1);
        SQ_TRY(slot_of(ctx, 0x80012CFC, T2));
        sb(ctx, 0x80012D08, ZERO, V0, 2);
        SQ_TRY(slot_of(ctx, 0x80012D0C, T3));
        SQ_TRY(sw(ctx, 0x80012D18, A1, V0, 0xEC));
        SQ_TRY(slot_of(ctx, 0x80012D1C, T3));
        SQ_TRY(sw(ctx, 0x80012D28, A2, V0, 0xF0));
        steps(ctx, SUFFIX_EXTRA);
        PSX_RUN_ON(ctx, STREAM_QUEUE_TAIL);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine boot::queue_stream_tail 0x80012D4C:0x6C
//@psx game 0x80012D4C boot::queue_stream_tail
//@psx game-resume 0x80012D9C boot::queue_stream_tail
//@psx game-resume 0x80012DA8 boot::queue_stream_tail
void queue_stream_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STREAM_QUEUE_TAIL)
    PSX_BLOCK(ctx, 0x80012D4C, 20) {
        SQ_TRY(slot_of(ctx, 0x80012D4C, T3));
        SQ_TRY(sw(ctx, 0x80012D58, A3, V0, 0xF4));
        SQ_TRY(lw(ctx, 0x80012D5C, V1, SP, 40));
        SQ_TRY(slot_of(ctx, 0x80012D60, T3));
        SQ_TRY(sw(ctx, 0x80012D6C, V1, V0, 0xF8));
        // lw v0, write; addiu v0, 1; srl v1, v0, 31; addu v1, v0, v1; sra v1, 1; sll v1, 1;
        // subu v1, v0, v1: the signed remainder by 2
        SQ_TRY(lw(ctx, 0x80012D70, V0, T3, WRITE_INDEX));
        steps(ctx, 6);
        set(ctx, V0, reg(ctx, V0) + 1);
        {
            const uint32_t v = reg(ctx, V0);
            const uint32_t half = static_cast<uint32_t>(static_cast<int32_t>(v + (v >> 31)) >> 1);
            set(ctx, V1, v - (half << 1));
        }
        SQ_TRY(sw(ctx, 0x80012D8C, V1, T3, WRITE_INDEX));
        SQ_TRY(lw(ctx, 0x80012D90, V0, T3, READ_INDEX));
        steps(ctx, 2);  // bne v1, v0, out; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80012DA8, 0x80012D9C);
    }
    // lui a0; jal print; addiu a0, 0x18
    PSX_RESUME(0x80012D9C)
    PSX_BLOCK(ctx, 0x80012D9C, 3) {
        steps(ctx, 3);
        set(ctx, A0, STREAM_RING_FULL_TEXT);
        PSX_CALL(ctx, PRINT, 0x80012DA8);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x80012DA8)
    PSX_BLOCK(ctx, 0x80012DA8, 4) {
        SQ_TRY(lw(ctx, 0x80012DA8, RA, SP, 16));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef SQ_TRY

} // namespace boot
