// The input-sequence table of each side (0x402 bytes a side from 0x8008F658): the parser of a
// side's sequence file (magic 0x1234, a count, entries tagged 0x5513) into the raw copy, the
// entry records and the progress records; the two address getters.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr uint32_t TABLES = 0x8008F658;
constexpr uint32_t TABLE_SIZE = 0x402;
constexpr int16_t ENTRIES = 0x282, PROGRESS = 0x3A2;
constexpr uint32_t ENTRY_SIZE = 18, PROGRESS_SIZE = 6;
constexpr uint32_t MAGIC = 0x1234, TAG = 0x5513, LAST_STEP = 0x8000, WAITING = 0x17;
constexpr uint32_t MSG_ALIGNMENT = 0x80010724, MSG_MAGIC = 0x80010738, MSG_TAG = 0x8001074C,
                   MSG_RESULT = 0x80010760, MSG_TOO_LONG = 0x80010780;
constexpr int32_t LAST_FURTHER_STEP = 314;
constexpr uint32_t PARSE_FRAME = 0x38;

// Entry records: s5 = En, s6 = Pr; t2 = the raw copy at index r (s3) less 2.
// sll t2, s3, 1; addu t2, s2, t2
void raw_at(CPUState* ctx)
{
    li(ctx, T2, reg(ctx, S3) << 1);
    li(ctx, T2, reg(ctx, S2) + reg(ctx, T2));
}

// lui a0; addiu a0 (message); jal fatal screen; move a1, zero
void fatal_arguments(CPUState* ctx, uint32_t message)
{
    la(ctx, A0, message);
    steps(ctx, 1);
    li(ctx, A1, 0);
}

// lhu v0, from(s1); sh v0, entry(s5) (unless -1); sh v0, raw(t2)
bool copy_half(CPUState* ctx, int16_t from, int16_t entry, int16_t raw)
{
    if (!lh_at(ctx, V0, S1, from, false))
        return false;
    if (entry >= 0 && !sh_at(ctx, V0, S5, entry))
        return false;
    return sh_at(ctx, V0, T2, raw);
}

// sll v1, a0, 10; sll v0, a0, 1; addu v0, v1, v0; lui v1; addiu v1 (base); jr ra; addu v0, v1
void table_address(CPUState* ctx, uint32_t base)
{
    li(ctx, V1, reg(ctx, A0) << 10);
    li(ctx, V0, reg(ctx, A0) << 1);
    li(ctx, V0, reg(ctx, V1) + reg(ctx, V0));
    la(ctx, V1, base);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
}

} // namespace

// Parses the sequence file at a1 into side a0's table: the file address must be a multiple of 4
// (else the fatal-error screen); saves s0-s7, fp and ra and runs on with s0 = side, s1 = file,
// v1 = the first half, v0 = 0x1234.
//@psx routine game_layers::parse_sequences 0x800270F8:0x54
//@psx game 0x800270F8 game_layers::parse_sequences
//@psx game-resume 0x80027138 game_layers::parse_sequences
//@psx game-resume 0x80027148 game_layers::parse_sequences
void parse_sequences(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PARSE_SEQUENCES)
    // addiu sp, -0x38; andi v1, a1, 3; sw s0-s7, fp, ra; move s0, a0; move s1, a1;
    // beq v1, zero, aligned; li v0, 0x1234
    PSX_BLOCK(ctx, 0x800270F8, 16) {
        open_frame(ctx, PARSE_FRAME);
        li(ctx, V1, reg(ctx, A1) & 3);
        LAYERS_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, 1);
        li(ctx, V0, MAGIC);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80027148, 0x80027138);
    }
    PSX_RESUME(0x80027138)
    PSX_BLOCK(ctx, 0x80027138, 4) {
        fatal_arguments(ctx, MSG_ALIGNMENT);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80027148);
    }
    // lhu v1, 0(s1)
    PSX_RESUME(0x80027148)
    PSX_BLOCK(ctx, 0x80027148, 1) {
        LAYERS_TRY(lh_at(ctx, V1, S1, 0, false));
        PSX_RUN_ON_NATIVE_WITH(ctx, PARSE_SEQUENCES_BODY, parse_sequences_body(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// The parser's body. s2 = the table T, s3 = the raw index r, s4 = the entry index i, s5 = the
// entry record, s6 = the progress record. The count is read back from T+0 before every entry;
// the bound 314 is tested only before an entry's further steps. Over 16 entries or 320 raw
// halves run past the table.
//@psx routine game_layers::parse_sequences_body 0x8002714C:0x254
//@psx game 0x8002714C game_layers::parse_sequences_body
//@psx game-resume 0x80027154 game_layers::parse_sequences_body
//@psx game-resume 0x80027164 game_layers::parse_sequences_body
//@psx game-resume 0x800271A0 game_layers::parse_sequences_body
//@psx game-resume 0x800271B0 game_layers::parse_sequences_body
//@psx game-resume 0x800271C0 game_layers::parse_sequences_body
//@psx game-resume 0x80027228 game_layers::parse_sequences_body
//@psx game-resume 0x80027238 game_layers::parse_sequences_body
//@psx game-resume 0x800272A0 game_layers::parse_sequences_body
//@psx game-resume 0x800272AC game_layers::parse_sequences_body
//@psx game-resume 0x800272BC game_layers::parse_sequences_body
//@psx game-resume 0x800272F8 game_layers::parse_sequences_body
//@psx game-resume 0x80027310 game_layers::parse_sequences_body
void parse_sequences_body(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PARSE_SEQUENCES_BODY)
    // bne v1, v0, bad magic; nop
    PSX_BLOCK(ctx, 0x8002714C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x80027164, 0x80027154);
    }
    PSX_RESUME(0x80027154)
    PSX_BLOCK(ctx, 0x80027154, 4) {
        fatal_arguments(ctx, MSG_MAGIC);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80027164);
    }
    // T = 0x8008F658 + 0x402 x side; the count into T+0 and read back; beq v0, zero, out
    PSX_RESUME(0x80027164)
    PSX_BLOCK(ctx, 0x80027164, 15) {
        li(ctx, T0, reg(ctx, S0) << 10);
        li(ctx, T1, reg(ctx, S0) << 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        la(ctx, S2, TABLES);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, T0));
        LAYERS_TRY(lh_at(ctx, V0, S1, 2, false));
        li(ctx, S1, reg(ctx, S1) + 4);
        LAYERS_TRY(sh_at(ctx, V0, S2, 0));
        LAYERS_TRY(lh_at(ctx, V0, S2, 0, false));
        li(ctx, S3, 0);
        steps(ctx, 3);
        li(ctx, S4, 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80027310, 0x800271A0);
    }
    // Entry: lhu v0, 0(s1); li v1, 0x5513; beq v0, v1, tagged; addiu s1, 2
    PSX_RESUME(0x800271A0)
    PSX_BLOCK(ctx, 0x800271A0, 4) {
        LAYERS_TRY(lh_at(ctx, V0, S1, 0, false));
        li(ctx, V1, TAG);
        steps(ctx, 1);
        li(ctx, S1, reg(ctx, S1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x800271C0, 0x800271B0);
    }
    PSX_RESUME(0x800271B0)
    PSX_BLOCK(ctx, 0x800271B0, 4) {
        fatal_arguments(ctx, MSG_TAG);
        PSX_CALL(ctx, FATAL_SCREEN, 0x800271C0);
    }
    // The records of entry i; progress state 0x17, step number 1; stepCount and resultCode into
    // the record and the raw copy; the result read back from the record
    PSX_RESUME(0x800271C0)
    PSX_BLOCK(ctx, 0x800271C0, 26) {
        li(ctx, T0, reg(ctx, S4) << 3);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, S4));
        li(ctx, T0, reg(ctx, T0) << 1);
        li(ctx, S5, reg(ctx, S2) + reg(ctx, T0));
        li(ctx, S5, reg(ctx, S5) + ENTRIES);
        li(ctx, T1, reg(ctx, S4) << 1);
        li(ctx, T1, reg(ctx, T1) + reg(ctx, S4));
        li(ctx, T1, reg(ctx, T1) << 1);
        li(ctx, S6, reg(ctx, S2) + reg(ctx, T1));
        li(ctx, S6, reg(ctx, S6) + PROGRESS);
        li(ctx, V0, WAITING);
        LAYERS_TRY(sh_at(ctx, V0, S6, 4));
        li(ctx, V0, 1);
        LAYERS_TRY(sh_at(ctx, V0, S6, 0));
        raw_at(ctx);
        LAYERS_TRY(copy_half(ctx, 0, 2, 2));
        LAYERS_TRY(copy_half(ctx, 2, 4, 4));
        LAYERS_TRY(lh_at(ctx, V0, S5, 4, false));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80027238, 0x80027228);
    }
    PSX_RESUME(0x80027228)
    PSX_BLOCK(ctx, 0x80027228, 4) {
        fatal_arguments(ctx, MSG_RESULT);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80027238);
    }
    // flags; firstStep = curStep = r + 3; the first step into the record and the raw copy, its
    // time into the timer; s1 += 14; r += 7; andi v0, end, 0x8000; bne v0, zero, next; nop
    PSX_RESUME(0x80027238)
    PSX_BLOCK(ctx, 0x80027238, 26) {
        raw_at(ctx);
        LAYERS_TRY(copy_half(ctx, 4, 6, 6));
        li(ctx, V0, reg(ctx, S3) + 3);
        LAYERS_TRY(sh_at(ctx, V0, S5, 0));
        LAYERS_TRY(sh_at(ctx, V0, S5, 8));
        LAYERS_TRY(copy_half(ctx, 6, 0xA, 8));
        LAYERS_TRY(copy_half(ctx, 8, 0xC, 10));
        LAYERS_TRY(copy_half(ctx, 10, 0xE, 12));
        LAYERS_TRY(sh_at(ctx, V0, S6, 2));
        LAYERS_TRY(copy_half(ctx, 12, 0x10, 14));
        li(ctx, S1, reg(ctx, S1) + 14);
        li(ctx, S3, reg(ctx, S3) + 7);
        li(ctx, V0, reg(ctx, V0) & LAST_STEP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800272F8, 0x800272A0);
    }
    // A further step: slti v0, s3, 315; bne v0, zero, room; nop
    PSX_RESUME(0x800272A0)
    PSX_BLOCK(ctx, 0x800272A0, 3) {
        li(ctx, V0, sreg(ctx, S3) <= LAST_FURTHER_STEP ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800272BC, 0x800272AC);
    }
    PSX_RESUME(0x800272AC)
    PSX_BLOCK(ctx, 0x800272AC, 4) {
        fatal_arguments(ctx, MSG_TOO_LONG);
        PSX_CALL(ctx, FATAL_SCREEN, 0x800272BC);
    }
    // Its four halves into the raw copy only; s1 += 8; r += 4; until an end half with 0x8000
    PSX_RESUME(0x800272BC)
    PSX_BLOCK(ctx, 0x800272BC, 15) {
        raw_at(ctx);
        for (int16_t k = 0; k < 4; ++k)
            LAYERS_TRY(copy_half(ctx, static_cast<int16_t>(2 * k), -1, static_cast<int16_t>(2 + 2 * k)));
        li(ctx, S1, reg(ctx, S1) + 8);
        li(ctx, S3, reg(ctx, S3) + 4);
        li(ctx, V0, reg(ctx, V0) & LAST_STEP);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800272A0, 0x800272F8);
    }
    // addiu s4, 1; lhu v0, 0(s2); nop; slt v0, s4, v0; bne v0, zero, entry; nop
    PSX_RESUME(0x800272F8)
    PSX_BLOCK(ctx, 0x800272F8, 6) {
        li(ctx, S4, reg(ctx, S4) + 1);
        LAYERS_TRY(lh_at(ctx, V0, S2, 0, false));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, S4) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800271A0, 0x80027310);
    }
    PSX_RESUME(0x80027310)
    PSX_BLOCK(ctx, 0x80027310, 12) {
        LAYERS_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        close_frame(ctx, PARSE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the address of side a0's entry records.
//@psx routine game_layers::sequence_entries 0x80027E00:0x1C
//@psx game 0x80027E00 game_layers::sequence_entries
void sequence_entries(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_ENTRIES)
    PSX_BLOCK(ctx, 0x80027E00, 7) {
        table_address(ctx, TABLES + ENTRIES);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the address of side a0's sequence table.
//@psx routine game_layers::sequence_table 0x80027EA8:0x1C
//@psx game 0x80027EA8 game_layers::sequence_table
void sequence_table(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEQUENCE_TABLE)
    PSX_BLOCK(ctx, 0x80027EA8, 7) {
        table_address(ctx, TABLES);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
