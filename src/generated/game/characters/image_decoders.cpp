// The two decoders of the compressed 4-bit side-frame images: 2x2-pixel blocks from a stream of
// control bits, a stream of nibbles and a stream of literal byte pairs, each read a 32-bit word at
// a time when its next unit is needed; one row pair at a time, four columns to a stored word per
// row. The streams have no bounds: the codes decide how far they are read.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

// Registers of both decoders:
//  a0 control cursor, a1 output word (upper row), a2 nibble cursor, a3 pair cursor,
//  t0/t1 control word and bits left, t2/t3 nibble word and nibbles left, t4/t5 pair word and
//  pairs left, t6 row pairs left, t7 row bytes R, t8 column, t9 run count,
//  v0 upper byte U, v1 lower byte L, s0 colour A, s1 colour B, s2/s3 row accumulators,
//  s4 the unit just read, s5 scratch. Frame 24 bytes: s0-s5 from +0.
constexpr uint32_t FRAME = 24;
constexpr int16_t SAVES = 0;
constexpr int16_t ROW_BYTES = 2, ROW_PAIRS = 3, NIBBLE_OFFSET = 4, PAIR_OFFSET = 6, CONTROL_START = 8;

// Frame, header and cleared state; true when there are no row pairs.
bool open_decoder(CPUState* ctx, bool two_colours)
{
    open_frame(ctx, FRAME);
    if (!save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5}))
        return false;
    lbu_at(ctx, T7, A0, ROW_BYTES);
    lbu_at(ctx, T6, A0, ROW_PAIRS);
    if (!lhu_at(ctx, A2, A0, NIBBLE_OFFSET) || !lhu_at(ctx, A3, A0, PAIR_OFFSET))
        return false;
    li(ctx, T7, reg(ctx, T7) >> 2);
    li(ctx, T7, reg(ctx, T7) << 2);
    li(ctx, A2, reg(ctx, A2) + reg(ctx, A0));
    li(ctx, A3, reg(ctx, A3) + reg(ctx, A0));
    li(ctx, A0, reg(ctx, A0) + CONTROL_START);
    for (uint32_t r : {T1, T3, T5, T9, V0, V1, S0, S2, S3})
        li(ctx, r, 0);
    if (two_colours)
        li(ctx, S1, 0);
    steps(ctx, 2);  // beq t6, zero; nop
    return true;
}

// bne left, zero; nop: true when the word in hand has units left.
bool units_left(CPUState* ctx, uint32_t left)
{
    steps(ctx, 2);
    return reg(ctx, left) != 0;
}

// The next word of a stream: lw, cursor + 4, units left := n, nop.
bool load_word(CPUState* ctx, uint32_t word, uint32_t cursor, uint32_t left, uint32_t n)
{
    if (!lw_at(ctx, word, cursor, 0))
        return false;
    li(ctx, cursor, reg(ctx, cursor) + 4);
    li(ctx, left, n);
    steps(ctx, 1);  // nop
    return true;
}

// s4 := the low `bits` of the word in hand; the word shifts on, one unit fewer.
void take(CPUState* ctx, uint32_t word, uint32_t left, uint32_t bits)
{
    li(ctx, S4, reg(ctx, word) & ((1u << bits) - 1));
    li(ctx, word, reg(ctx, word) >> bits);
    li(ctx, left, reg(ctx, left) - 1);
}
void take_bit(CPUState* ctx) { take(ctx, T0, T1, 1); }
void take_nibble(CPUState* ctx) { take(ctx, T2, T3, 4); }

// U, L := the next pair entry's low and high bytes.
void take_pair(CPUState* ctx)
{
    li(ctx, V0, reg(ctx, T4) & 0xFF);
    li(ctx, S5, reg(ctx, T4) >> 8);
    li(ctx, V1, reg(ctx, S5) & 0xFF);
    li(ctx, T4, reg(ctx, T4) >> 16);
    li(ctx, T5, reg(ctx, T5) - 1);
}

// beq/bne s4, zero; nop: true when the unit read is 1.
bool unit_set(CPUState* ctx)
{
    steps(ctx, 2);
    return reg(ctx, S4) != 0;
}

// U = L = colour x 0x11 (sll, or, b, move).
void flat(CPUState* ctx, uint32_t colour)
{
    li(ctx, S5, reg(ctx, colour) << 4);
    li(ctx, V0, reg(ctx, S5) | reg(ctx, colour));
    steps(ctx, 1);  // b
    li(ctx, V1, reg(ctx, V0));
}

// The block's bytes into bits 24-31 of the row accumulators; true after a word's fourth byte.
bool put_block(CPUState* ctx)
{
    li(ctx, S5, reg(ctx, V0) << 24);
    li(ctx, S2, reg(ctx, S2) | reg(ctx, S5));
    li(ctx, S5, reg(ctx, V1) << 24);
    li(ctx, S3, reg(ctx, S3) | reg(ctx, S5));
    li(ctx, S5, reg(ctx, T8) & 3);
    li(ctx, S4, 3);
    steps(ctx, 2);  // bne s5, s4; nop
    return reg(ctx, S5) == reg(ctx, S4);
}

// Both accumulators stored (the lower row R bytes on) and cleared; the position on by 4.
bool store_words(CPUState* ctx)
{
    if (!sw_at(ctx, S2, A1, 0))
        return false;
    li(ctx, S5, reg(ctx, A1) + reg(ctx, T7));
    if (!sw_at(ctx, S3, S5, 0))
        return false;
    li(ctx, S2, 0);
    li(ctx, S3, 0);
    steps(ctx, 1);  // b
    li(ctx, A1, reg(ctx, A1) + 4);
    return true;
}

void shift_words(CPUState* ctx)
{
    li(ctx, S2, reg(ctx, S2) >> 8);
    li(ctx, S3, reg(ctx, S3) >> 8);
}

// The lower row skipped; true while row pairs are left.
bool next_pair(CPUState* ctx)
{
    li(ctx, T6, reg(ctx, T6) - 1);
    li(ctx, A1, reg(ctx, A1) + reg(ctx, T7));
    steps(ctx, 2);  // bne t6, zero; nop
    return reg(ctx, T6) != 0;
}

bool close_decoder(CPUState* ctx)
{
    if (!load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5}))
        return false;
    steps(ctx, 1);  // jr ra
    close_frame(ctx, FRAME);
    return true;
}

// The two-colour block from the mask in s4: colour B where a bit is 1, else A; bits 0 and 1 the
// lower row's right and left pixel, bits 2 and 3 the upper row's.
void mask_block(CPUState* ctx)
{
    const auto pixel = [ctx](uint32_t bit) {
        li(ctx, S5, (reg(ctx, S4) >> bit) & 1);
        steps(ctx, 1);  // movn-like select (beq s5, zero with the colour in the slot)
        return reg(ctx, S5) != 0 ? reg(ctx, S1) : reg(ctx, S0);
    };
    const uint32_t lower_right = pixel(0), lower_left = pixel(1);
    li(ctx, V1, (lower_right << 4) | lower_left);
    steps(ctx, 1);  // or
    const uint32_t upper_right = pixel(2), upper_left = pixel(3);
    li(ctx, V0, (upper_right << 4) | upper_left);
    steps(ctx, 1);  // or
}

} // namespace

// Variant A: two colour registers. a0 = image, a1 = output buffer.
//@psx routine game_characters::decode_image_a 0x80046FF4:0x3A4
//@psx game 0x80046FF4 game_characters::decode_image_a
//@psx game-resume 0x80047064 game_characters::decode_image_a
//@psx game-resume 0x80047068 game_characters::decode_image_a
//@psx game-resume 0x80047074 game_characters::decode_image_a
//@psx game-resume 0x8004707C game_characters::decode_image_a
//@psx game-resume 0x8004708C game_characters::decode_image_a
//@psx game-resume 0x80047094 game_characters::decode_image_a
//@psx game-resume 0x800470A4 game_characters::decode_image_a
//@psx game-resume 0x800470B0 game_characters::decode_image_a
//@psx game-resume 0x800470B8 game_characters::decode_image_a
//@psx game-resume 0x800470C8 game_characters::decode_image_a
//@psx game-resume 0x800470D4 game_characters::decode_image_a
//@psx game-resume 0x800470DC game_characters::decode_image_a
//@psx game-resume 0x800470EC game_characters::decode_image_a
//@psx game-resume 0x80047110 game_characters::decode_image_a
//@psx game-resume 0x80047118 game_characters::decode_image_a
//@psx game-resume 0x80047128 game_characters::decode_image_a
//@psx game-resume 0x80047134 game_characters::decode_image_a
//@psx game-resume 0x8004713C game_characters::decode_image_a
//@psx game-resume 0x80047148 game_characters::decode_image_a
//@psx game-resume 0x80047164 game_characters::decode_image_a
//@psx game-resume 0x80047170 game_characters::decode_image_a
//@psx game-resume 0x80047178 game_characters::decode_image_a
//@psx game-resume 0x80047188 game_characters::decode_image_a
//@psx game-resume 0x80047194 game_characters::decode_image_a
//@psx game-resume 0x8004719C game_characters::decode_image_a
//@psx game-resume 0x800471AC game_characters::decode_image_a
//@psx game-resume 0x800471B8 game_characters::decode_image_a
//@psx game-resume 0x800471C0 game_characters::decode_image_a
//@psx game-resume 0x800471D0 game_characters::decode_image_a
//@psx game-resume 0x800471DC game_characters::decode_image_a
//@psx game-resume 0x800471E4 game_characters::decode_image_a
//@psx game-resume 0x800471F4 game_characters::decode_image_a
//@psx game-resume 0x80047200 game_characters::decode_image_a
//@psx game-resume 0x8004720C game_characters::decode_image_a
//@psx game-resume 0x80047214 game_characters::decode_image_a
//@psx game-resume 0x80047228 game_characters::decode_image_a
//@psx game-resume 0x80047230 game_characters::decode_image_a
//@psx game-resume 0x80047240 game_characters::decode_image_a
//@psx game-resume 0x8004724C game_characters::decode_image_a
//@psx game-resume 0x80047254 game_characters::decode_image_a
//@psx game-resume 0x80047264 game_characters::decode_image_a
//@psx game-resume 0x8004726C game_characters::decode_image_a
//@psx game-resume 0x80047274 game_characters::decode_image_a
//@psx game-resume 0x80047284 game_characters::decode_image_a
//@psx game-resume 0x80047290 game_characters::decode_image_a
//@psx game-resume 0x80047298 game_characters::decode_image_a
//@psx game-resume 0x800472A8 game_characters::decode_image_a
//@psx game-resume 0x800472B0 game_characters::decode_image_a
//@psx game-resume 0x800472B8 game_characters::decode_image_a
//@psx game-resume 0x800472C8 game_characters::decode_image_a
//@psx game-resume 0x800472D8 game_characters::decode_image_a
//@psx game-resume 0x800472E0 game_characters::decode_image_a
//@psx game-resume 0x800472E4 game_characters::decode_image_a
//@psx game-resume 0x800472F0 game_characters::decode_image_a
//@psx game-resume 0x800472F4 game_characters::decode_image_a
//@psx game-resume 0x80047304 game_characters::decode_image_a
//@psx game-resume 0x80047308 game_characters::decode_image_a
//@psx game-resume 0x80047314 game_characters::decode_image_a
//@psx game-resume 0x80047318 game_characters::decode_image_a
//@psx game-resume 0x80047328 game_characters::decode_image_a
//@psx game-resume 0x80047338 game_characters::decode_image_a
//@psx game-resume 0x80047350 game_characters::decode_image_a
//@psx game-resume 0x80047358 game_characters::decode_image_a
//@psx game-resume 0x80047364 game_characters::decode_image_a
//@psx game-resume 0x80047370 game_characters::decode_image_a
void decode_image_a(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_IMAGE_A)
    PSX_BLOCK(ctx, 0x80046FF4, 28) {
        CHARS_TRY(open_decoder(ctx, true));
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0x80047370, 0x80047064);
    }
    // A row pair, then its columns.
    PSX_RESUME(0x80047064)
    PSX_BLOCK(ctx, 0x80047064, 1) {
        li(ctx, T8, 0);
        PSX_GOTO(ctx, 0x80047068);
    }
    PSX_RESUME(0x80047068)
    PSX_BLOCK(ctx, 0x80047068, 3) {
        li(ctx, S5, reg(ctx, T8) < reg(ctx, T7) ? 1 : 0);
        steps(ctx, 2);  // beq s5, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x80047364, 0x80047074);
    }
    PSX_RESUME(0x80047074)
    PSX_BLOCK(ctx, 0x80047074, 2) {
        steps(ctx, 2);  // beq t9, zero; nop
        PSX_BRANCH(ctx, reg(ctx, T9) == 0, 0x8004708C, 0x8004707C);
    }
    // A run still counting: the previous block again.
    PSX_RESUME(0x8004707C)
    PSX_BLOCK(ctx, 0x8004707C, 3) {
        li(ctx, T9, reg(ctx, T9) - 1);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047328);
    }
    // First bit.
    PSX_RESUME(0x8004708C)
    PSX_BLOCK(ctx, 0x8004708C, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x800470A4, 0x80047094);
    }
    PSX_RESUME(0x80047094)
    PSX_BLOCK(ctx, 0x80047094, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x800470A4);
    }
    PSX_RESUME(0x800470A4)
    PSX_BLOCK(ctx, 0x800470A4, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x800470B0);
    }
    PSX_RESUME(0x800470B0)
    PSX_BLOCK(ctx, 0x800470B0, 2) {
        PSX_BRANCH(ctx, !unit_set(ctx), 0x8004719C, 0x800470B8);
    }
    // 1 x: second bit.
    PSX_RESUME(0x800470B8)
    PSX_BLOCK(ctx, 0x800470B8, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x800470D4, 0x800470C8);
    }
    PSX_RESUME(0x800470C8)
    PSX_BLOCK(ctx, 0x800470C8, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x800470D4);
    }
    PSX_RESUME(0x800470D4)
    PSX_BLOCK(ctx, 0x800470D4, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x800470DC);
    }
    PSX_RESUME(0x800470DC)
    PSX_BLOCK(ctx, 0x800470DC, 2) {
        PSX_BRANCH(ctx, !unit_set(ctx), 0x80047134, 0x800470EC);
    }
    // 1 1: a literal pair; A and B from its right-hand pixels.
    PSX_RESUME(0x800470EC)
    PSX_BLOCK(ctx, 0x800470EC, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T5), 0x80047118, 0x80047110);
    }
    PSX_RESUME(0x80047110)
    PSX_BLOCK(ctx, 0x80047110, 4) {
        CHARS_TRY(load_word(ctx, T4, A3, T5, 2));
        PSX_GOTO(ctx, 0x80047118);
    }
    PSX_RESUME(0x80047118)
    PSX_BLOCK(ctx, 0x80047118, 5) {
        take_pair(ctx);
        PSX_GOTO(ctx, 0x80047128);
    }
    PSX_RESUME(0x80047128)
    PSX_BLOCK(ctx, 0x80047128, 4) {
        li(ctx, S0, reg(ctx, V0) >> 4);
        steps(ctx, 1);  // b
        li(ctx, S1, reg(ctx, V1) >> 4);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047328);
    }
    // 1 0 x: repeat or run.
    PSX_RESUME(0x80047134)
    PSX_BLOCK(ctx, 0x80047134, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x80047148, 0x8004713C);
    }
    PSX_RESUME(0x8004713C)
    PSX_BLOCK(ctx, 0x8004713C, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x80047148);
    }
    PSX_RESUME(0x80047148)
    PSX_BLOCK(ctx, 0x80047148, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x80047164);
    }
    PSX_RESUME(0x80047164)
    PSX_BLOCK(ctx, 0x80047164, 2) {
        PSX_BRANCH(ctx, !unit_set(ctx), 0x80047328, 0x80047170);
    }
    PSX_RESUME(0x80047170)
    PSX_BLOCK(ctx, 0x80047170, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T3), 0x80047188, 0x80047178);
    }
    PSX_RESUME(0x80047178)
    PSX_BLOCK(ctx, 0x80047178, 4) {
        CHARS_TRY(load_word(ctx, T2, A2, T3, 8));
        PSX_GOTO(ctx, 0x80047188);
    }
    PSX_RESUME(0x80047188)
    PSX_BLOCK(ctx, 0x80047188, 3) {
        take_nibble(ctx);
        PSX_GOTO(ctx, 0x80047194);
    }
    PSX_RESUME(0x80047194)
    PSX_BLOCK(ctx, 0x80047194, 3) {
        steps(ctx, 1);  // b
        li(ctx, T9, reg(ctx, S4) + 2);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047328);
    }
    // 0 x: second bit.
    PSX_RESUME(0x8004719C)
    PSX_BLOCK(ctx, 0x8004719C, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x800471B8, 0x800471AC);
    }
    PSX_RESUME(0x800471AC)
    PSX_BLOCK(ctx, 0x800471AC, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x800471B8);
    }
    PSX_RESUME(0x800471B8)
    PSX_BLOCK(ctx, 0x800471B8, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x800471C0);
    }
    PSX_RESUME(0x800471C0)
    PSX_BLOCK(ctx, 0x800471C0, 2) {
        PSX_BRANCH(ctx, !unit_set(ctx), 0x8004726C, 0x800471D0);
    }
    // 0 1 x: flat blocks.
    PSX_RESUME(0x800471D0)
    PSX_BLOCK(ctx, 0x800471D0, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x800471E4, 0x800471DC);
    }
    PSX_RESUME(0x800471DC)
    PSX_BLOCK(ctx, 0x800471DC, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x800471E4);
    }
    PSX_RESUME(0x800471E4)
    PSX_BLOCK(ctx, 0x800471E4, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x800471F4);
    }
    PSX_RESUME(0x800471F4)
    PSX_BLOCK(ctx, 0x800471F4, 2) {
        PSX_BRANCH(ctx, unit_set(ctx), 0x8004724C, 0x80047200);
    }
    // 0 1 0 x: flat A or flat B.
    PSX_RESUME(0x80047200)
    PSX_BLOCK(ctx, 0x80047200, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x80047214, 0x8004720C);
    }
    PSX_RESUME(0x8004720C)
    PSX_BLOCK(ctx, 0x8004720C, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x80047214);
    }
    PSX_RESUME(0x80047214)
    PSX_BLOCK(ctx, 0x80047214, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x80047228);
    }
    PSX_RESUME(0x80047228)
    PSX_BLOCK(ctx, 0x80047228, 2) {
        PSX_BRANCH(ctx, !unit_set(ctx), 0x80047240, 0x80047230);
    }
    PSX_RESUME(0x80047230)
    PSX_BLOCK(ctx, 0x80047230, 4) {
        flat(ctx, S1);
        PSX_GOTO(ctx, 0x80047328);
    }
    PSX_RESUME(0x80047240)
    PSX_BLOCK(ctx, 0x80047240, 4) {
        flat(ctx, S0);
        PSX_GOTO(ctx, 0x80047328);
    }
    // 0 1 1: A from the next nibble, then flat A.
    PSX_RESUME(0x8004724C)
    PSX_BLOCK(ctx, 0x8004724C, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T3), 0x80047264, 0x80047254);
    }
    PSX_RESUME(0x80047254)
    PSX_BLOCK(ctx, 0x80047254, 4) {
        CHARS_TRY(load_word(ctx, T2, A2, T3, 8));
        PSX_GOTO(ctx, 0x80047264);
    }
    PSX_RESUME(0x80047264)
    PSX_BLOCK(ctx, 0x80047264, 6) {
        take_nibble(ctx);
        li(ctx, S0, reg(ctx, S4));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047240);
    }
    // 0 0 a b: the two-colour block; a: new A.
    PSX_RESUME(0x8004726C)
    PSX_BLOCK(ctx, 0x8004726C, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x80047284, 0x80047274);
    }
    PSX_RESUME(0x80047274)
    PSX_BLOCK(ctx, 0x80047274, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x80047284);
    }
    PSX_RESUME(0x80047284)
    PSX_BLOCK(ctx, 0x80047284, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x80047290);
    }
    PSX_RESUME(0x80047290)
    PSX_BLOCK(ctx, 0x80047290, 2) {
        PSX_BRANCH(ctx, !unit_set(ctx), 0x800472B8, 0x80047298);
    }
    PSX_RESUME(0x80047298)
    PSX_BLOCK(ctx, 0x80047298, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T3), 0x800472B0, 0x800472A8);
    }
    PSX_RESUME(0x800472A8)
    PSX_BLOCK(ctx, 0x800472A8, 4) {
        CHARS_TRY(load_word(ctx, T2, A2, T3, 8));
        PSX_GOTO(ctx, 0x800472B0);
    }
    PSX_RESUME(0x800472B0)
    PSX_BLOCK(ctx, 0x800472B0, 4) {
        take_nibble(ctx);
        li(ctx, S0, reg(ctx, S4));
        PSX_GOTO(ctx, 0x800472B8);
    }
    // b: new B.
    PSX_RESUME(0x800472B8)
    PSX_BLOCK(ctx, 0x800472B8, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x800472D8, 0x800472C8);
    }
    PSX_RESUME(0x800472C8)
    PSX_BLOCK(ctx, 0x800472C8, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x800472D8);
    }
    PSX_RESUME(0x800472D8)
    PSX_BLOCK(ctx, 0x800472D8, 3) {
        take_bit(ctx);
        PSX_GOTO(ctx, 0x800472E0);
    }
    PSX_RESUME(0x800472E0)
    PSX_BLOCK(ctx, 0x800472E0, 2) {
        PSX_BRANCH(ctx, !unit_set(ctx), 0x80047304, 0x800472E4);
    }
    PSX_RESUME(0x800472E4)
    PSX_BLOCK(ctx, 0x800472E4, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T3), 0x800472F4, 0x800472F0);
    }
    PSX_RESUME(0x800472F0)
    PSX_BLOCK(ctx, 0x800472F0, 4) {
        CHARS_TRY(load_word(ctx, T2, A2, T3, 8));
        PSX_GOTO(ctx, 0x800472F4);
    }
    PSX_RESUME(0x800472F4)
    PSX_BLOCK(ctx, 0x800472F4, 4) {
        take_nibble(ctx);
        li(ctx, S1, reg(ctx, S4));
        PSX_GOTO(ctx, 0x80047304);
    }
    // The mask.
    PSX_RESUME(0x80047304)
    PSX_BLOCK(ctx, 0x80047304, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T3), 0x80047314, 0x80047308);
    }
    PSX_RESUME(0x80047308)
    PSX_BLOCK(ctx, 0x80047308, 4) {
        CHARS_TRY(load_word(ctx, T2, A2, T3, 8));
        PSX_GOTO(ctx, 0x80047314);
    }
    PSX_RESUME(0x80047314)
    PSX_BLOCK(ctx, 0x80047314, 3) {
        take_nibble(ctx);
        PSX_GOTO(ctx, 0x80047318);
    }
    PSX_RESUME(0x80047318)
    PSX_BLOCK(ctx, 0x80047318, 12) {
        mask_block(ctx);
        PSX_GOTO(ctx, 0x80047328);
    }
    // The block into column c of both rows.
    PSX_RESUME(0x80047328)
    PSX_BLOCK(ctx, 0x80047328, 8) {
        PSX_BRANCH(ctx, put_block(ctx), 0x80047338, 0x80047350);
    }
    PSX_RESUME(0x80047338)
    PSX_BLOCK(ctx, 0x80047338, 7) {
        CHARS_TRY(store_words(ctx));
        PSX_GOTO(ctx, 0x80047358);
    }
    PSX_RESUME(0x80047350)
    PSX_BLOCK(ctx, 0x80047350, 2) {
        shift_words(ctx);
        PSX_GOTO(ctx, 0x80047358);
    }
    PSX_RESUME(0x80047358)
    PSX_BLOCK(ctx, 0x80047358, 3) {
        li(ctx, T8, reg(ctx, T8) + 1);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047068);
    }
    PSX_RESUME(0x80047364)
    PSX_BLOCK(ctx, 0x80047364, 4) {
        PSX_BRANCH(ctx, next_pair(ctx), 0x80047064, 0x80047370);
    }
    PSX_RESUME(0x80047370)
    PSX_BLOCK(ctx, 0x80047370, 8) {
        CHARS_TRY(close_decoder(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Variant B: one colour register. a0 = image, a1 = output buffer.
//@psx routine game_characters::decode_image_b 0x80047398:0x244
//@psx game 0x80047398 game_characters::decode_image_b
//@psx game-resume 0x800473FC game_characters::decode_image_b
//@psx game-resume 0x80047400 game_characters::decode_image_b
//@psx game-resume 0x8004740C game_characters::decode_image_b
//@psx game-resume 0x80047414 game_characters::decode_image_b
//@psx game-resume 0x80047424 game_characters::decode_image_b
//@psx game-resume 0x8004742C game_characters::decode_image_b
//@psx game-resume 0x8004743C game_characters::decode_image_b
//@psx game-resume 0x80047448 game_characters::decode_image_b
//@psx game-resume 0x80047450 game_characters::decode_image_b
//@psx game-resume 0x8004745C game_characters::decode_image_b
//@psx game-resume 0x8004747C game_characters::decode_image_b
//@psx game-resume 0x80047484 game_characters::decode_image_b
//@psx game-resume 0x80047494 game_characters::decode_image_b
//@psx game-resume 0x800474A0 game_characters::decode_image_b
//@psx game-resume 0x800474A8 game_characters::decode_image_b
//@psx game-resume 0x800474B8 game_characters::decode_image_b
//@psx game-resume 0x800474C4 game_characters::decode_image_b
//@psx game-resume 0x800474CC game_characters::decode_image_b
//@psx game-resume 0x800474DC game_characters::decode_image_b
//@psx game-resume 0x800474FC game_characters::decode_image_b
//@psx game-resume 0x80047514 game_characters::decode_image_b
//@psx game-resume 0x8004751C game_characters::decode_image_b
//@psx game-resume 0x8004752C game_characters::decode_image_b
//@psx game-resume 0x80047538 game_characters::decode_image_b
//@psx game-resume 0x80047540 game_characters::decode_image_b
//@psx game-resume 0x8004754C game_characters::decode_image_b
//@psx game-resume 0x80047568 game_characters::decode_image_b
//@psx game-resume 0x8004756C game_characters::decode_image_b
//@psx game-resume 0x80047570 game_characters::decode_image_b
//@psx game-resume 0x80047580 game_characters::decode_image_b
//@psx game-resume 0x80047598 game_characters::decode_image_b
//@psx game-resume 0x800475A0 game_characters::decode_image_b
//@psx game-resume 0x800475AC game_characters::decode_image_b
//@psx game-resume 0x800475B8 game_characters::decode_image_b
void decode_image_b(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_IMAGE_B)
    PSX_BLOCK(ctx, 0x80047398, 27) {
        CHARS_TRY(open_decoder(ctx, false));
        PSX_BRANCH(ctx, reg(ctx, T6) == 0, 0x800475B8, 0x800473FC);
    }
    PSX_RESUME(0x800473FC)
    PSX_BLOCK(ctx, 0x800473FC, 1) {
        li(ctx, T8, 0);
        PSX_GOTO(ctx, 0x80047400);
    }
    PSX_RESUME(0x80047400)
    PSX_BLOCK(ctx, 0x80047400, 3) {
        li(ctx, S5, reg(ctx, T8) < reg(ctx, T7) ? 1 : 0);
        steps(ctx, 2);  // beq s5, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x800475AC, 0x8004740C);
    }
    PSX_RESUME(0x8004740C)
    PSX_BLOCK(ctx, 0x8004740C, 2) {
        steps(ctx, 2);  // beq t9, zero; nop
        PSX_BRANCH(ctx, reg(ctx, T9) == 0, 0x80047424, 0x80047414);
    }
    PSX_RESUME(0x80047414)
    PSX_BLOCK(ctx, 0x80047414, 3) {
        li(ctx, T9, reg(ctx, T9) - 1);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047570);
    }
    // First bit: 1 is a literal, A from its upper-row right pixel.
    PSX_RESUME(0x80047424)
    PSX_BLOCK(ctx, 0x80047424, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x8004743C, 0x8004742C);
    }
    PSX_RESUME(0x8004742C)
    PSX_BLOCK(ctx, 0x8004742C, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x8004743C);
    }
    PSX_RESUME(0x8004743C)
    PSX_BLOCK(ctx, 0x8004743C, 5) {
        take_bit(ctx);
        PSX_BRANCH(ctx, !unit_set(ctx), 0x80047484, 0x80047448);
    }
    PSX_RESUME(0x80047448)
    PSX_BLOCK(ctx, 0x80047448, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T5), 0x8004745C, 0x80047450);
    }
    PSX_RESUME(0x80047450)
    PSX_BLOCK(ctx, 0x80047450, 4) {
        CHARS_TRY(load_word(ctx, T4, A3, T5, 2));
        PSX_GOTO(ctx, 0x8004745C);
    }
    PSX_RESUME(0x8004745C)
    PSX_BLOCK(ctx, 0x8004745C, 5) {
        take_pair(ctx);
        PSX_GOTO(ctx, 0x8004747C);
    }
    PSX_RESUME(0x8004747C)
    PSX_BLOCK(ctx, 0x8004747C, 3) {
        steps(ctx, 1);  // b
        li(ctx, S0, reg(ctx, V0) >> 4);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047570);
    }
    // 0 x: second bit.
    PSX_RESUME(0x80047484)
    PSX_BLOCK(ctx, 0x80047484, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x800474A0, 0x80047494);
    }
    PSX_RESUME(0x80047494)
    PSX_BLOCK(ctx, 0x80047494, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x800474A0);
    }
    PSX_RESUME(0x800474A0)
    PSX_BLOCK(ctx, 0x800474A0, 5) {
        take_bit(ctx);
        PSX_BRANCH(ctx, unit_set(ctx), 0x8004751C, 0x800474A8);
    }
    // 0 0 x: repeat or run.
    PSX_RESUME(0x800474A8)
    PSX_BLOCK(ctx, 0x800474A8, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x800474C4, 0x800474B8);
    }
    PSX_RESUME(0x800474B8)
    PSX_BLOCK(ctx, 0x800474B8, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x800474C4);
    }
    PSX_RESUME(0x800474C4)
    PSX_BLOCK(ctx, 0x800474C4, 5) {
        take_bit(ctx);
        PSX_BRANCH(ctx, !unit_set(ctx), 0x80047570, 0x800474CC);
    }
    PSX_RESUME(0x800474CC)
    PSX_BLOCK(ctx, 0x800474CC, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T3), 0x800474FC, 0x800474DC);
    }
    PSX_RESUME(0x800474DC)
    PSX_BLOCK(ctx, 0x800474DC, 4) {
        CHARS_TRY(load_word(ctx, T2, A2, T3, 8));
        PSX_GOTO(ctx, 0x800474FC);
    }
    PSX_RESUME(0x800474FC)
    PSX_BLOCK(ctx, 0x800474FC, 3) {
        take_nibble(ctx);
        PSX_GOTO(ctx, 0x80047514);
    }
    PSX_RESUME(0x80047514)
    PSX_BLOCK(ctx, 0x80047514, 3) {
        steps(ctx, 1);  // b
        li(ctx, T9, reg(ctx, S4) + 2);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80047570);
    }
    // 0 1 x: flat A, or A from the next nibble first.
    PSX_RESUME(0x8004751C)
    PSX_BLOCK(ctx, 0x8004751C, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T1), 0x80047538, 0x8004752C);
    }
    PSX_RESUME(0x8004752C)
    PSX_BLOCK(ctx, 0x8004752C, 4) {
        CHARS_TRY(load_word(ctx, T0, A0, T1, 32));
        PSX_GOTO(ctx, 0x80047538);
    }
    PSX_RESUME(0x80047538)
    PSX_BLOCK(ctx, 0x80047538, 5) {
        take_bit(ctx);
        PSX_BRANCH(ctx, !unit_set(ctx), 0x8004756C, 0x80047540);
    }
    PSX_RESUME(0x80047540)
    PSX_BLOCK(ctx, 0x80047540, 2) {
        PSX_BRANCH(ctx, units_left(ctx, T3), 0x80047568, 0x8004754C);
    }
    PSX_RESUME(0x8004754C)
    PSX_BLOCK(ctx, 0x8004754C, 4) {
        CHARS_TRY(load_word(ctx, T2, A2, T3, 8));
        PSX_GOTO(ctx, 0x80047568);
    }
    PSX_RESUME(0x80047568)
    PSX_BLOCK(ctx, 0x80047568, 4) {
        take_nibble(ctx);
        li(ctx, S0, reg(ctx, S4));
        PSX_GOTO(ctx, 0x8004756C);
    }
    PSX_RESUME(0x8004756C)
    PSX_BLOCK(ctx, 0x8004756C, 4) {
        flat(ctx, S0);
        PSX_GOTO(ctx, 0x80047570);
    }
    // The block into column c of both rows; then the next column or row pair.
    PSX_RESUME(0x80047570)
    PSX_BLOCK(ctx, 0x80047570, 8) {
        PSX_BRANCH(ctx, put_block(ctx), 0x80047580, 0x80047598);
    }
    PSX_RESUME(0x80047580)
    PSX_BLOCK(ctx, 0x80047580, 7) {
        CHARS_TRY(store_words(ctx));
        PSX_GOTO(ctx, 0x800475A0);
    }
    PSX_RESUME(0x80047598)
    PSX_BLOCK(ctx, 0x80047598, 2) {
        shift_words(ctx);
        PSX_GOTO(ctx, 0x800475A0);
    }
    PSX_RESUME(0x800475A0)
    PSX_BLOCK(ctx, 0x800475A0, 3) {
        li(ctx, T8, reg(ctx, T8) + 1);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x80047400);
    }
    PSX_RESUME(0x800475AC)
    PSX_BLOCK(ctx, 0x800475AC, 4) {
        PSX_BRANCH(ctx, next_pair(ctx), 0x800473FC, 0x800475B8);
    }
    PSX_RESUME(0x800475B8)
    PSX_BLOCK(ctx, 0x800475B8, 8) {
        CHARS_TRY(close_decoder(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
