// LZSS decoders: flag bytes (bit set: literal) announce literals and back-references of 3-18
// bytes into a 1024-byte history ring kept in the scratchpad. Registers: a0 stream, a1 output,
// a2 bytes remaining, t0 the ring, t2 the ring's write position, t3 the flag register, t4 a
// reference's position, t5 its length less 1, t6 the bytes it has copied.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t RING_MASK = 0x3FF;
constexpr uint32_t RING_START = 0x3EE;

// srl t3, t3, 1; andi v0, t3, 0x100; bne v0, zero, item; nop. True: flags remain.
bool shift_flags(CPUState* ctx)
{
    li(ctx, T3, reg(ctx, T3) >> 1);
    li(ctx, V0, reg(ctx, T3) & 0x100);
    steps(ctx, 2);
    return reg(ctx, V0) != 0;
}

// lbu v0, 0(a0); addiu a0, 1; ori t3, v0, 0xFF00
void read_flags(CPUState* ctx)
{
    lb_at(ctx, V0, A0, 0, false);
    li(ctx, A0, reg(ctx, A0) + 1);
    li(ctx, T3, reg(ctx, V0) | 0xFF00);
}

// andi v0, t3, 1; beq v0, zero, reference; nop. True: a literal.
bool literal_next(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, T3) & 1);
    steps(ctx, 2);
    return reg(ctx, V0) != 0;
}

// addu t1, t0, t2; sb v, 0(t1); addiu t2, 1; andi t2, 0x3FF; sb v, 0(a1); addiu a1, 1
void put_byte(CPUState* ctx, uint32_t v)
{
    li(ctx, T1, reg(ctx, T0) + reg(ctx, T2));
    sb_at(ctx, v, T1, 0);
    li(ctx, T2, reg(ctx, T2) + 1);
    li(ctx, T2, reg(ctx, T2) & RING_MASK);
    sb_at(ctx, v, A1, 0);
    li(ctx, A1, reg(ctx, A1) + 1);
}

// lbu v0, 0(a0); addiu a0, 1; the byte put; b test; addiu a2, -1 (10)
void literal(CPUState* ctx)
{
    lb_at(ctx, V0, A0, 0, false);
    li(ctx, A0, reg(ctx, A0) + 1);
    put_byte(ctx, V0);
    steps(ctx, 1);
    li(ctx, A2, reg(ctx, A2) - 1);
}

// lbu v0, 0(a0); lbu v1, 1(a0); addiu a0, 2; andi t4, v1, 0xF0; sll t4, 4; or t4, v0, t4;
// andi t5, v1, 0xF; addiu t5, 2; move t6, zero (9)
void start_reference(CPUState* ctx)
{
    lb_at(ctx, V0, A0, 0, false);
    lb_at(ctx, V1, A0, 1, false);
    li(ctx, A0, reg(ctx, A0) + 2);
    li(ctx, T4, reg(ctx, V1) & 0xF0);
    li(ctx, T4, reg(ctx, T4) << 4);
    li(ctx, T4, reg(ctx, V0) | reg(ctx, T4));
    li(ctx, T5, reg(ctx, V1) & 0xF);
    li(ctx, T5, reg(ctx, T5) + 2);
    li(ctx, T6, 0);
}

// addu v0, t4, t6; andi v0, 0x3FF; addu v0, t0, v0; lbu v1, 0(v0); the byte put; addiu t6, 1;
// slt v0, t5, t6; beq v0, zero, copy; nop (14). True: more bytes to copy.
bool copy_byte(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, T4) + reg(ctx, T6));
    li(ctx, V0, reg(ctx, V0) & RING_MASK);
    li(ctx, V0, reg(ctx, T0) + reg(ctx, V0));
    lb_at(ctx, V1, V0, 0, false);
    put_byte(ctx, V1);
    li(ctx, T6, reg(ctx, T6) + 1);
    li(ctx, V0, sreg(ctx, T5) < sreg(ctx, T6) ? 1 : 0);
    steps(ctx, 2);
    return reg(ctx, V0) == 0;
}

} // namespace

// Decodes the number of bytes announced by the stream's first word. The ring is cleared by
// words up to 0x3EF; the count test is "remaining <= 0", so a last reference may write up to
// 17 bytes past the count.
//@psx routine game_layers::lzss_decode_sized 0x80022BD0:0xF8
//@psx game 0x80022BD0 game_layers::lzss_decode_sized
//@psx game-resume 0x80022BD8 game_layers::lzss_decode_sized
//@psx game-resume 0x80022BEC game_layers::lzss_decode_sized
//@psx game-resume 0x80022BFC game_layers::lzss_decode_sized
//@psx game-resume 0x80022C0C game_layers::lzss_decode_sized
//@psx game-resume 0x80022C18 game_layers::lzss_decode_sized
//@psx game-resume 0x80022C24 game_layers::lzss_decode_sized
//@psx game-resume 0x80022C4C game_layers::lzss_decode_sized
//@psx game-resume 0x80022C70 game_layers::lzss_decode_sized
//@psx game-resume 0x80022CA8 game_layers::lzss_decode_sized
//@psx game-resume 0x80022CAC game_layers::lzss_decode_sized
void lzss_decode_sized(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LZSS_DECODE_SIZED)
    // lui t0, 0x1F80; li v0, 0x3EC
    PSX_BLOCK(ctx, 0x80022BD0, 2) {
        li(ctx, T0, SCRATCHPAD);
        li(ctx, V0, RING_START - 2);
        PSX_GOTO(ctx, 0x80022BD8);
    }
    // addu t1, t0, v0; sw zero, 0(t1); addiu v0, -4; bgez v0, loop; nop
    PSX_RESUME(0x80022BD8)
    PSX_BLOCK(ctx, 0x80022BD8, 5) {
        li(ctx, T1, reg(ctx, T0) + reg(ctx, V0));
        LAYERS_TRY(sw_at(ctx, ZERO, T1, 0));
        li(ctx, V0, reg(ctx, V0) - 4);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80022BD8, 0x80022BEC);
    }
    // lw a2, 0(a0); addiu a0, 4; li t2, 0x3EE; move t3, zero
    PSX_RESUME(0x80022BEC)
    PSX_BLOCK(ctx, 0x80022BEC, 4) {
        LAYERS_TRY(lw_at(ctx, A2, A0, 0));
        li(ctx, A0, reg(ctx, A0) + 4);
        li(ctx, T2, RING_START);
        li(ctx, T3, 0);
        PSX_GOTO(ctx, 0x80022BFC);
    }
    PSX_RESUME(0x80022BFC)
    PSX_BLOCK(ctx, 0x80022BFC, 4) {
        PSX_BRANCH(ctx, shift_flags(ctx), 0x80022C18, 0x80022C0C);
    }
    PSX_RESUME(0x80022C0C)
    PSX_BLOCK(ctx, 0x80022C0C, 3) {
        read_flags(ctx);
        PSX_GOTO(ctx, 0x80022C18);
    }
    PSX_RESUME(0x80022C18)
    PSX_BLOCK(ctx, 0x80022C18, 3) {
        PSX_BRANCH(ctx, literal_next(ctx), 0x80022C24, 0x80022C4C);
    }
    PSX_RESUME(0x80022C24)
    PSX_BLOCK(ctx, 0x80022C24, 10) {
        literal(ctx);
        PSX_GOTO(ctx, 0x80022CAC);
    }
    PSX_RESUME(0x80022C4C)
    PSX_BLOCK(ctx, 0x80022C4C, 9) {
        start_reference(ctx);
        PSX_GOTO(ctx, 0x80022C70);
    }
    PSX_RESUME(0x80022C70)
    PSX_BLOCK(ctx, 0x80022C70, 14) {
        PSX_BRANCH(ctx, copy_byte(ctx), 0x80022C70, 0x80022CA8);
    }
    // subu a2, a2, t6
    PSX_RESUME(0x80022CA8)
    PSX_BLOCK(ctx, 0x80022CA8, 1) {
        li(ctx, A2, reg(ctx, A2) - reg(ctx, T6));
        PSX_GOTO(ctx, 0x80022CAC);
    }
    // bgtz a2, item; nop; jr ra; nop
    PSX_RESUME(0x80022CAC)
    PSX_BLOCK(ctx, 0x80022CAC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, A2) > 0, 0x80022BFC, 0x80022CB4);
    }
    PSX_RESUME(0x80022CB4)
    PSX_BLOCK(ctx, 0x80022CB4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Decodes a2 bytes. The ring is cleared by bytes up to 0x3ED; the count is tested for
// exactly 0 after each item, so a count of 0 or less, or one a reference steps past, never
// stops the decoder.
//@psx routine game_layers::lzss_decode 0x80022CC8:0xF0
//@psx game 0x80022CC8 game_layers::lzss_decode
//@psx game-resume 0x80022CD0 game_layers::lzss_decode
//@psx game-resume 0x80022CE4 game_layers::lzss_decode
//@psx game-resume 0x80022CEC game_layers::lzss_decode
//@psx game-resume 0x80022CFC game_layers::lzss_decode
//@psx game-resume 0x80022D08 game_layers::lzss_decode
//@psx game-resume 0x80022D14 game_layers::lzss_decode
//@psx game-resume 0x80022D3C game_layers::lzss_decode
//@psx game-resume 0x80022D60 game_layers::lzss_decode
//@psx game-resume 0x80022D98 game_layers::lzss_decode
//@psx game-resume 0x80022D9C game_layers::lzss_decode
//@psx game-resume 0x80022DA4 game_layers::lzss_decode
void lzss_decode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LZSS_DECODE)
    // lui t0, 0x1F80; li v0, 0x3ED
    PSX_BLOCK(ctx, 0x80022CC8, 2) {
        li(ctx, T0, SCRATCHPAD);
        li(ctx, V0, RING_START - 1);
        PSX_GOTO(ctx, 0x80022CD0);
    }
    // addu t1, t0, v0; sb zero, 0(t1); addiu v0, -1; bgez v0, loop; nop
    PSX_RESUME(0x80022CD0)
    PSX_BLOCK(ctx, 0x80022CD0, 5) {
        li(ctx, T1, reg(ctx, T0) + reg(ctx, V0));
        sb_at(ctx, ZERO, T1, 0);
        li(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) >= 0, 0x80022CD0, 0x80022CE4);
    }
    // li t2, 0x3EE; move t3, zero
    PSX_RESUME(0x80022CE4)
    PSX_BLOCK(ctx, 0x80022CE4, 2) {
        li(ctx, T2, RING_START);
        li(ctx, T3, 0);
        PSX_GOTO(ctx, 0x80022CEC);
    }
    PSX_RESUME(0x80022CEC)
    PSX_BLOCK(ctx, 0x80022CEC, 4) {
        PSX_BRANCH(ctx, shift_flags(ctx), 0x80022D08, 0x80022CFC);
    }
    PSX_RESUME(0x80022CFC)
    PSX_BLOCK(ctx, 0x80022CFC, 3) {
        read_flags(ctx);
        PSX_GOTO(ctx, 0x80022D08);
    }
    PSX_RESUME(0x80022D08)
    PSX_BLOCK(ctx, 0x80022D08, 3) {
        PSX_BRANCH(ctx, literal_next(ctx), 0x80022D14, 0x80022D3C);
    }
    PSX_RESUME(0x80022D14)
    PSX_BLOCK(ctx, 0x80022D14, 10) {
        literal(ctx);
        PSX_GOTO(ctx, 0x80022D9C);
    }
    PSX_RESUME(0x80022D3C)
    PSX_BLOCK(ctx, 0x80022D3C, 9) {
        start_reference(ctx);
        PSX_GOTO(ctx, 0x80022D60);
    }
    PSX_RESUME(0x80022D60)
    PSX_BLOCK(ctx, 0x80022D60, 14) {
        PSX_BRANCH(ctx, copy_byte(ctx), 0x80022D60, 0x80022D98);
    }
    // subu a2, a2, t6
    PSX_RESUME(0x80022D98)
    PSX_BLOCK(ctx, 0x80022D98, 1) {
        li(ctx, A2, reg(ctx, A2) - reg(ctx, T6));
        PSX_GOTO(ctx, 0x80022D9C);
    }
    // bne a2, zero, item; nop; jr ra; nop
    PSX_RESUME(0x80022D9C)
    PSX_BLOCK(ctx, 0x80022D9C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80022CEC, 0x80022DA4);
    }
    PSX_RESUME(0x80022DA4)
    PSX_BLOCK(ctx, 0x80022DA4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
