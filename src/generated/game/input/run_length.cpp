// Run-length decoders of the game's compressed scene data. A first byte is copied; then, with
// p the last byte written, a zero p reads a count of further zeros and a closing literal, and
// a byte equal to p reads a count of further copies and a closing literal. The end test comes
// only between tokens, and neither output nor source is bounded.
//
// Registers: a0 = next output byte, a1 = next source byte, a2 = the length, t0 = data bytes
// read, v0 = p, a3 = the run count left.
#include "input.h"

namespace game_input {

using namespace rk;

namespace {

// Reads the next source byte into rt and counts it (lbu; addiu a1; addiu t0: 3).
void read_byte(CPUState* ctx, uint32_t rt)
{
    ldbu(ctx, rt, A1, 0);
    alu(ctx, A1, reg(ctx, A1) + 1);
    alu(ctx, T0, reg(ctx, T0) + 1);
}

// Writes rt at the next output byte (sb; addiu a0: 2).
void write_byte(CPUState* ctx, uint32_t rt)
{
    stb(ctx, rt, A0, 0);
    alu(ctx, A0, reg(ctx, A0) + 1);
}

// The header length: byte 0 | byte 1 << 8 | byte 3 << 16 | byte 2 << 24; a1 past it (11).
void read_header(CPUState* ctx)
{
    ldbu(ctx, V0, A1, 0);
    ldbu(ctx, V1, A1, 1);
    ldbu(ctx, T1, A1, 3);
    ldbu(ctx, T2, A1, 2);
    alu(ctx, V1, reg(ctx, V1) << 8);
    alu(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
    alu(ctx, T1, reg(ctx, T1) << 16);
    alu(ctx, V0, reg(ctx, V0) | reg(ctx, T1));
    alu(ctx, T2, reg(ctx, T2) << 24);
    alu(ctx, A2, reg(ctx, V0) | reg(ctx, T2));
    alu(ctx, A1, reg(ctx, A1) + 4);
}

// The first data byte, copied (lbu; addiu; sb; addiu; li t0, 1: 5).
void copy_first(CPUState* ctx)
{
    ldbu(ctx, V0, A1, 0);
    alu(ctx, A1, reg(ctx, A1) + 1);
    write_byte(ctx, V0);
    alu(ctx, T0, 1);
}

// Goes on while k − 4 < L (addiu; slt: 2).
bool more_after_slack(CPUState* ctx)
{
    alu(ctx, V1, reg(ctx, T0) - 4);
    alu(ctx, V1, sreg(ctx, V1) < sreg(ctx, A2) ? 1 : 0);
    return reg(ctx, V1) != 0;
}

// Goes on while k < L (slt: 1).
bool more(CPUState* ctx)
{
    alu(ctx, V1, sreg(ctx, T0) < sreg(ctx, A2) ? 1 : 0);
    return reg(ctx, V1) != 0;
}

// One zero byte, one zero half or one zero word at the output, counted off the run (4).
bool zero_store(CPUState* ctx, uint32_t width)
{
    bool ok = true;
    if (width == 4)
        ok = stw(ctx, ZERO, A0, 0);
    else if (width == 2)
        ok = sth(ctx, ZERO, A0, 0);
    else
        stb(ctx, ZERO, A0, 0);
    alu(ctx, A0, reg(ctx, A0) + width);
    nops(ctx, 1);  // j
    alu(ctx, A3, reg(ctx, A3) - width);
    return ok;
}

// The pair byte b: read and written; true when it differs from p (7).
bool pair_byte_differs(CPUState* ctx)
{
    read_byte(ctx, V1);
    write_byte(ctx, V1);
    nops(ctx, 2);  // bne; nop
    return reg(ctx, V1) != reg(ctx, V0);
}

// One copy of p (4).
void copy_p(CPUState* ctx)
{
    write_byte(ctx, V0);
    nops(ctx, 1);  // j
    alu(ctx, A3, reg(ctx, A3) - 1);
}

} // namespace

// Header-less form: a0 = output, a1 = data, a2 = L; goes on while k − 4 < L (signed).
// Header form: a0 = output, a1 = source (4-byte length, then the data); goes on while k < L.
// Both share the token blocks, laid out at the same distances from their entries; the loop
// head's label (a resume point) is written before the blocks.
#define RUN_LENGTH_TOKENS(ctx, TOKEN, ZCOUNT, ZALIGN, ZALIGNB, ZWORDS, ZWORD, ZSMALL, ZODD, ZODDB, ZHALVES,     \
                          ZHALF, ZBYTES, ZBYTE, PAIR, PCOUNT, PRUN, PCOPY, CLOSE, TEST)                           \
    PSX_BLOCK(ctx, TOKEN, 4) {                                                                                    \
        ldbu(ctx, V0, A0, -1);                                                                                    \
        nops(ctx, 3); /* nop; bnez; nop */                                                                        \
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, PAIR, ZCOUNT);                                                         \
    }                                                                                                             \
    /* Zero rule: words from a 4-byte boundary for 4 or more, halves for 2 or 3. */                              \
    PSX_RESUME(ZCOUNT)                                                                                            \
    PSX_BLOCK(ctx, ZCOUNT, 6) {                                                                                   \
        read_byte(ctx, A3);                                                                                       \
        alu(ctx, V1, reg(ctx, A3) < 4 ? 1 : 0);                                                                   \
        nops(ctx, 2); /* bnez; nop */                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, ZSMALL, ZALIGN);                                                       \
    }                                                                                                             \
    PSX_RESUME(ZALIGN)                                                                                            \
    PSX_BLOCK(ctx, ZALIGN, 3) {                                                                                   \
        alu(ctx, V1, reg(ctx, A0) & 3);                                                                           \
        nops(ctx, 2); /* beqz; nop */                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, ZWORDS, ZALIGNB);                                                      \
    }                                                                                                             \
    PSX_RESUME(ZALIGNB)                                                                                           \
    PSX_BLOCK(ctx, ZALIGNB, 4) {                                                                                  \
        zero_store(ctx, 1);                                                                                       \
        PSX_GOTO(ctx, ZALIGN);                                                                                    \
    }                                                                                                             \
    PSX_RESUME(ZWORDS)                                                                                            \
    PSX_BLOCK(ctx, ZWORDS, 3) {                                                                                   \
        alu(ctx, V1, sreg(ctx, A3) < 5 ? 1 : 0);                                                                  \
        nops(ctx, 2); /* bnez; nop */                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, ZBYTES, ZWORD);                                                        \
    }                                                                                                             \
    PSX_RESUME(ZWORD)                                                                                             \
    PSX_BLOCK(ctx, ZWORD, 4) {                                                                                    \
        INPUT_TRY(zero_store(ctx, 4));                                                                            \
        PSX_GOTO(ctx, ZWORDS);                                                                                    \
    }                                                                                                             \
    PSX_RESUME(ZSMALL)                                                                                            \
    PSX_BLOCK(ctx, ZSMALL, 3) {                                                                                   \
        alu(ctx, V1, sreg(ctx, A3) < 2 ? 1 : 0);                                                                  \
        nops(ctx, 1); /* bnez */                                                                                  \
        const bool below_2 = reg(ctx, V1) != 0;                                                                   \
        alu(ctx, V1, reg(ctx, A0) & 1); /* delay slot */                                                          \
        PSX_BRANCH(ctx, below_2, ZBYTES, ZODD);                                                                   \
    }                                                                                                             \
    PSX_RESUME(ZODD)                                                                                              \
    PSX_BLOCK(ctx, ZODD, 2) {                                                                                     \
        nops(ctx, 2); /* beqz; nop */                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, ZHALVES, ZODDB);                                                       \
    }                                                                                                             \
    PSX_RESUME(ZODDB)                                                                                             \
    PSX_BLOCK(ctx, ZODDB, 3) {                                                                                    \
        write_byte(ctx, ZERO);                                                                                    \
        alu(ctx, A3, reg(ctx, A3) - 1);                                                                           \
        PSX_GOTO(ctx, ZHALVES);                                                                                   \
    }                                                                                                             \
    PSX_RESUME(ZHALVES)                                                                                           \
    PSX_BLOCK(ctx, ZHALVES, 3) {                                                                                  \
        alu(ctx, V1, sreg(ctx, A3) < 3 ? 1 : 0);                                                                  \
        nops(ctx, 2); /* bnez; nop */                                                                             \
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, ZBYTES, ZHALF);                                                        \
    }                                                                                                             \
    PSX_RESUME(ZHALF)                                                                                             \
    PSX_BLOCK(ctx, ZHALF, 4) {                                                                                    \
        INPUT_TRY(zero_store(ctx, 2));                                                                            \
        PSX_GOTO(ctx, ZHALVES);                                                                                   \
    }                                                                                                             \
    PSX_RESUME(ZBYTES)                                                                                            \
    PSX_BLOCK(ctx, ZBYTES, 2) {                                                                                   \
        nops(ctx, 2); /* beqz; nop */                                                                             \
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, CLOSE, ZBYTE);                                                         \
    }                                                                                                             \
    PSX_RESUME(ZBYTE)                                                                                             \
    PSX_BLOCK(ctx, ZBYTE, 4) {                                                                                    \
        zero_store(ctx, 1);                                                                                       \
        PSX_GOTO(ctx, ZBYTES);                                                                                    \
    }                                                                                                             \
    /* Pair rule. */                                                                                              \
    PSX_RESUME(PAIR)                                                                                              \
    PSX_BLOCK(ctx, PAIR, 7) {                                                                                     \
        PSX_BRANCH(ctx, pair_byte_differs(ctx), TEST, PCOUNT);                                                    \
    }                                                                                                             \
    PSX_RESUME(PCOUNT)                                                                                            \
    PSX_BLOCK(ctx, PCOUNT, 3) {                                                                                   \
        read_byte(ctx, A3);                                                                                       \
        PSX_GOTO(ctx, PRUN);                                                                                      \
    }                                                                                                             \
    PSX_RESUME(PRUN)                                                                                              \
    PSX_BLOCK(ctx, PRUN, 2) {                                                                                     \
        nops(ctx, 2); /* beqz; nop */                                                                             \
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, CLOSE, PCOPY);                                                         \
    }                                                                                                             \
    PSX_RESUME(PCOPY)                                                                                             \
    PSX_BLOCK(ctx, PCOPY, 4) {                                                                                    \
        copy_p(ctx);                                                                                              \
        PSX_GOTO(ctx, PRUN);                                                                                      \
    }                                                                                                             \
    /* The closing literal. */                                                                                    \
    PSX_RESUME(CLOSE)                                                                                             \
    PSX_BLOCK(ctx, CLOSE, 5) {                                                                                    \
        read_byte(ctx, V1);                                                                                       \
        write_byte(ctx, V1);                                                                                      \
        PSX_GOTO(ctx, TEST);                                                                                      \
    }

//@psx routine game_input::decode_pairs_header 0x8001B708:0xB8
//@psx game 0x8001B708 game_input::decode_pairs_header
//@psx game-resume 0x8001B754 game_input::decode_pairs_header
//@psx game-resume 0x8001B77C game_input::decode_pairs_header
void decode_pairs_header(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_PAIRS_HEADER)
    PSX_BLOCK(ctx, 0x8001B708, 19) {
        read_header(ctx);
        copy_first(ctx);
        const bool go_on = more(ctx);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !go_on, 0x8001B7B8, 0x8001B754);
    }
    // Pair rule only: zeros are ordinary bytes.
    PSX_RESUME(0x8001B754)
    PSX_BLOCK(ctx, 0x8001B754, 7) {
        PSX_BRANCH(ctx, pair_byte_differs(ctx), 0x8001B7A8, 0x8001B770);
    }
    PSX_RESUME(0x8001B770)
    PSX_BLOCK(ctx, 0x8001B770, 3) {
        read_byte(ctx, A3);
        PSX_GOTO(ctx, 0x8001B77C);
    }
    PSX_RESUME(0x8001B77C)
    PSX_BLOCK(ctx, 0x8001B77C, 2) {
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x8001B794, 0x8001B784);
    }
    PSX_RESUME(0x8001B784)
    PSX_BLOCK(ctx, 0x8001B784, 4) {
        copy_p(ctx);
        PSX_GOTO(ctx, 0x8001B77C);
    }
    PSX_RESUME(0x8001B794)
    PSX_BLOCK(ctx, 0x8001B794, 5) {
        read_byte(ctx, V1);
        write_byte(ctx, V1);
        PSX_GOTO(ctx, 0x8001B7A8);
    }
    // The last byte written is the next p.
    PSX_RESUME(0x8001B7A8)
    PSX_BLOCK(ctx, 0x8001B7A8, 4) {
        alu(ctx, V0, reg(ctx, V1));
        const bool go_on = more(ctx);
        nops(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, go_on, 0x8001B754, 0x8001B7B8);
    }
    PSX_RESUME(0x8001B7B8)
    PSX_BLOCK(ctx, 0x8001B7B8, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_input::decode_runs_header 0x8001B7C0:0x1EC
//@psx game 0x8001B7C0 game_input::decode_runs_header
//@psx game-resume 0x8001B80C game_input::decode_runs_header
void decode_runs_header(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_RUNS_HEADER)
    PSX_BLOCK(ctx, 0x8001B7C0, 19) {
        read_header(ctx);
        copy_first(ctx);
        const bool go_on = more(ctx);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !go_on, 0x8001B920, 0x8001B80C);
    }
    PSX_RESUME(0x8001B80C)
    RUN_LENGTH_TOKENS(ctx, 0x8001B80C, 0x8001B81C, 0x8001B834, 0x8001B840, 0x8001B850, 0x8001B85C, 0x8001B86C,
                      0x8001B878, 0x8001B880, 0x8001B88C, 0x8001B898, 0x8001B8A8, 0x8001B8B0, 0x8001B8C0,
                      0x8001B8DC, 0x8001B8E8, 0x8001B8F0, 0x8001B900, 0x8001B914)
    PSX_RESUME(0x8001B914)
    PSX_BLOCK(ctx, 0x8001B914, 3) {
        const bool go_on = more(ctx);
        nops(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, go_on, 0x8001B80C, 0x8001B920);
    }
    PSX_RESUME(0x8001B920)
    PSX_BLOCK(ctx, 0x8001B920, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_input::decode_runs 0x8001B9AC:0x1C8
//@psx game 0x8001B9AC game_input::decode_runs
//@psx game-resume 0x8001B9D0 game_input::decode_runs
void decode_runs(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_RUNS)
    PSX_BLOCK(ctx, 0x8001B9AC, 9) {
        copy_first(ctx);
        const bool go_on = more_after_slack(ctx);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, !go_on, 0x8001BAE8, 0x8001B9D0);
    }
    PSX_RESUME(0x8001B9D0)
    RUN_LENGTH_TOKENS(ctx, 0x8001B9D0, 0x8001B9E0, 0x8001B9F8, 0x8001BA04, 0x8001BA14, 0x8001BA20, 0x8001BA30,
                      0x8001BA3C, 0x8001BA44, 0x8001BA50, 0x8001BA5C, 0x8001BA6C, 0x8001BA74, 0x8001BA84,
                      0x8001BAA0, 0x8001BAAC, 0x8001BAB4, 0x8001BAC4, 0x8001BAD8)
    PSX_RESUME(0x8001BAD8)
    PSX_BLOCK(ctx, 0x8001BAD8, 4) {
        const bool go_on = more_after_slack(ctx);
        nops(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, go_on, 0x8001B9D0, 0x8001BAE8);
    }
    PSX_RESUME(0x8001BAE8)
    PSX_BLOCK(ctx, 0x8001BAE8, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

#undef RUN_LENGTH_TOKENS

} // namespace game_input
