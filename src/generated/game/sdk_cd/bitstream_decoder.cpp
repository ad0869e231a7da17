// The movie library's bitstream decoder: a compressed frame into the MDEC's run-length buffer,
// table-driven (a 13-bit lookup resolving up to three codes, a 9-bit one for long codes), with
// the fixed 10-bit DC of versions 0-2 and the predicted DC of version 3 on. A call stops after
// the first DC at or past its chunk end and saves its state; a call with a0 = 0 goes on.
#include "movie_library.h"

namespace sdk_cd {

using namespace rk;

namespace {

constexpr uint32_t DECODE_FRAME = 0x8007210C;
constexpr uint32_t DECODE_STATE = 0x8007AB70;  // nine words, then the frame end
constexpr uint32_t FRAME_END = 0x8007AB94;
constexpr uint32_t DECODE_STOP = 0x80072438;
constexpr uint32_t SHORT_TABLE = 0x800, CHROMA_DC_FROM_SHORT = 0x400, LONG_FROM_SHORT = 0x10000;
constexpr uint32_t VERSION_PREDICTED = 3;
constexpr uint32_t END_FIXED = 0x1FF, END_PREDICTED = 0x3FF;
constexpr uint32_t CODE_ESCAPE = 0x7C1F, CODE_END_OF_BLOCK = 0xFE00;
constexpr uint32_t SR_BIT_17 = 0x00020000;

// The bit reader: window t0, bits used t1, next unit at a0.
// sllv t0, t0, k; addu t1, t1, k: 2.
inline void consume(CPUState* ctx, uint32_t k)
{
    steps(ctx, 2);
    set(ctx, T0, reg(ctx, T0) << (k & 31));
    set(ctx, T1, reg(ctx, T1) + k);
}

// andi t1, 15; lhu at, 0(a0); addiu a0, 2; sllv at, at, t1; or t0, at: 5.
inline bool refill(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, T1, reg(ctx, T1) & 15);
    if (!lh(ctx, here(), AT, A0, 0, false))
        return false;
    steps(ctx, 3);
    set(ctx, A0, reg(ctx, A0) + 2);
    set(ctx, T0, reg(ctx, T0) | reg(ctx, AT) << (reg(ctx, T1) & 31));
    return true;
}

inline bool refill_due(const CPUState* ctx) { return (reg(ctx, T1) & 16) != 0; }

} // namespace

// a0 the frame (0: go on), a1 the output, a2 the tables (left at tables + 0x800). State: a0 the
// next unit, a1 the output position, a3 the chunk end, t0/t1 the bit window and bits used, t2
// the DC scale bits, t3 the block index, t4-t6 the Cr, Cb and Y predictors, t7 the frame end.
//@psx routine sdk_cd::decode_frame 0x8007210C:0x32C
//@psx game 0x8007210C sdk_cd::decode_frame
//@psx game-resume 0x80072124 sdk_cd::decode_frame
//@psx game-resume 0x80072184 sdk_cd::decode_frame
//@psx game-resume 0x80072190 sdk_cd::decode_frame
//@psx game-resume 0x8007219C sdk_cd::decode_frame
//@psx game-resume 0x800721B8 sdk_cd::decode_frame
//@psx game-resume 0x800721C0 sdk_cd::decode_frame
//@psx game-resume 0x800721D4 sdk_cd::decode_frame
//@psx game-resume 0x800721D8 sdk_cd::decode_frame
//@psx game-resume 0x800721F4 sdk_cd::decode_frame
//@psx game-resume 0x80072218 sdk_cd::decode_frame
//@psx game-resume 0x80072224 sdk_cd::decode_frame
//@psx game-resume 0x80072230 sdk_cd::decode_frame
//@psx game-resume 0x80072238 sdk_cd::decode_frame
//@psx game-resume 0x80072244 sdk_cd::decode_frame
//@psx game-resume 0x80072250 sdk_cd::decode_frame
//@psx game-resume 0x80072258 sdk_cd::decode_frame
//@psx game-resume 0x8007227C sdk_cd::decode_frame
//@psx game-resume 0x80072280 sdk_cd::decode_frame
//@psx game-resume 0x8007228C sdk_cd::decode_frame
//@psx game-resume 0x800722A0 sdk_cd::decode_frame
//@psx game-resume 0x800722AC sdk_cd::decode_frame
//@psx game-resume 0x800722C8 sdk_cd::decode_frame
//@psx game-resume 0x800722E0 sdk_cd::decode_frame
//@psx game-resume 0x800722F4 sdk_cd::decode_frame
//@psx game-resume 0x80072304 sdk_cd::decode_frame
//@psx game-resume 0x80072310 sdk_cd::decode_frame
//@psx game-resume 0x80072318 sdk_cd::decode_frame
//@psx game-resume 0x80072324 sdk_cd::decode_frame
//@psx game-resume 0x80072330 sdk_cd::decode_frame
//@psx game-resume 0x8007233C sdk_cd::decode_frame
//@psx game-resume 0x80072348 sdk_cd::decode_frame
//@psx game-resume 0x80072354 sdk_cd::decode_frame
//@psx game-resume 0x8007235C sdk_cd::decode_frame
//@psx game-resume 0x80072370 sdk_cd::decode_frame
//@psx game-resume 0x80072384 sdk_cd::decode_frame
//@psx game-resume 0x800723A4 sdk_cd::decode_frame
//@psx game-resume 0x800723C8 sdk_cd::decode_frame
//@psx game-resume 0x800723D4 sdk_cd::decode_frame
//@psx game-resume 0x800723E4 sdk_cd::decode_frame
//@psx game-resume 0x800723FC sdk_cd::decode_frame
void decode_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_FRAME)
    PSX_BLOCK(ctx, 0x8007210C, 6) {
        CD_TRY(load_word(ctx, T9, DECODE_LIMIT));
        steps(ctx, 4);
        set(ctx, A2, reg(ctx, A2) + SHORT_TABLE);
        set(ctx, T9, reg(ctx, T9) << 1);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x800723FC, 0x80072124);
    }
    // A fresh frame: predictors cleared, the command word copied, the frame end set.
    PSX_RESUME(0x80072124)
    PSX_BLOCK(ctx, 0x80072124, 24) {
        steps(ctx, 4);
        set(ctx, T4, 0);
        set(ctx, T5, 0);
        set(ctx, T6, 0);
        set(ctx, A3, reg(ctx, A1) + reg(ctx, T9));
        CD_TRY(lw(ctx, here(), V0, A0, 0));
        CD_TRY(lh(ctx, here(), T2, A0, 4, false));
        CD_TRY(lh(ctx, here(), V1, A0, 6, false));
        steps(ctx, 3);
        set(ctx, T2, reg(ctx, T2) << 10);
        set(ctx, T3, reg(ctx, V1) >= VERSION_PREDICTED ? 1 : 0);
        CD_TRY(lh(ctx, here(), T0, A0, 8, false));
        CD_TRY(lh(ctx, here(), AT, A0, 10, false));
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, T0) << 16 | reg(ctx, AT));
        set(ctx, T1, 0);
        set(ctx, A0, reg(ctx, A0) + 12);
        CD_TRY(sw(ctx, here(), V0, A1, 0));
        steps(ctx, 4);
        set(ctx, T7, reg(ctx, A1) + 4 + ((reg(ctx, V0) & 0xFFFF) << 2));
        CD_TRY(store_word(ctx, T7, FRAME_END));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, A1) + 4);
        PSX_GOTO(ctx, 0x80072184);
    }
    // A block's DC, or the frame's end code (not consumed).
    PSX_RESUME(0x80072184)
    PSX_BLOCK(ctx, 0x80072184, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, T0) >> 22);
        set(ctx, AT, END_PREDICTED);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0x800721B8, 0x80072190);
    }
    PSX_RESUME(0x80072190)
    PSX_BLOCK(ctx, 0x80072190, 3) {
        steps(ctx, 3);
        set(ctx, AT, END_FIXED);
        PSX_BRANCH(ctx, reg(ctx, V0) == END_FIXED, 0x800723C8, 0x8007219C);
    }
    PSX_RESUME(0x8007219C)
    PSX_BLOCK(ctx, 0x8007219C, 7) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, T2) | reg(ctx, V0));
        CD_TRY(sh(ctx, here(), V1, A1, 0));
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, A1));
        consume(ctx, 10);
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80072280);
    }
    PSX_RESUME(0x800721B8)
    PSX_BLOCK(ctx, 0x800721B8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == END_PREDICTED, 0x800723C8, 0x800721C0);
    }
    // Blocks 1 and 2 take the chrominance table, 3-6 the luminance table.
    PSX_RESUME(0x800721C0)
    PSX_BLOCK(ctx, 0x800721C0, 5) {
        steps(ctx, 5);
        set(ctx, V0, (reg(ctx, T0) >> 24) << 2);
        set(ctx, AT, static_cast<int32_t>(reg(ctx, T3)) < 3);
        set(ctx, V1, reg(ctx, A2) - SHORT_TABLE);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x800721D8, 0x800721D4);
    }
    PSX_RESUME(0x800721D4)
    PSX_BLOCK(ctx, 0x800721D4, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, A2) - CHROMA_DC_FROM_SHORT);
        PSX_GOTO(ctx, 0x800721D8);
    }
    // Code length and size; the size's extra bits give the difference.
    PSX_RESUME(0x800721D8)
    PSX_BLOCK(ctx, 0x800721D8, 7) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        CD_TRY(lh(ctx, here(), V0, V1, 0, false));
        CD_TRY(lh(ctx, here(), V1, V1, 2, false));
        consume(ctx, reg(ctx, V0));
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80072224, 0x800721F4);
    }
    PSX_RESUME(0x800721F4)
    PSX_BLOCK(ctx, 0x800721F4, 9) {
        steps(ctx, 3);
        set(ctx, AT, 32 - reg(ctx, V1));
        set(ctx, V0, reg(ctx, T0) >> (reg(ctx, AT) & 31));
        consume(ctx, reg(ctx, V1));
        steps(ctx, 4);
        set(ctx, AT, reg(ctx, V0) >> ((reg(ctx, V1) - 1) & 31));
        {
            const bool positive = reg(ctx, AT) != 0;
            set(ctx, AT, 1);
            PSX_BRANCH(ctx, positive, 0x80072224, 0x80072218);
        }
    }
    PSX_RESUME(0x80072218)
    PSX_BLOCK(ctx, 0x80072218, 3) {
        steps(ctx, 3);
        set(ctx, AT, (reg(ctx, AT) << (reg(ctx, V1) & 31)) - 1);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, AT));
        PSX_GOTO(ctx, 0x80072224);
    }
    PSX_RESUME(0x80072224)
    PSX_BLOCK(ctx, 0x80072224, 3) {
        steps(ctx, 3);
        set(ctx, AT, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 1, 0x80072244, 0x80072230);
    }
    PSX_RESUME(0x80072230)
    PSX_BLOCK(ctx, 0x80072230, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == reg(ctx, AT), 0x80072250, 0x80072238);
    }
    PSX_RESUME(0x80072238)
    PSX_BLOCK(ctx, 0x80072238, 3) {
        steps(ctx, 3);
        set(ctx, T6, reg(ctx, T6) + reg(ctx, V0));
        set(ctx, V0, reg(ctx, T6));
        PSX_GOTO(ctx, 0x80072258);
    }
    PSX_RESUME(0x80072244)
    PSX_BLOCK(ctx, 0x80072244, 3) {
        steps(ctx, 3);
        set(ctx, T4, reg(ctx, T4) + reg(ctx, V0));
        set(ctx, V0, reg(ctx, T4));
        PSX_GOTO(ctx, 0x80072258);
    }
    PSX_RESUME(0x80072250)
    PSX_BLOCK(ctx, 0x80072250, 2) {
        steps(ctx, 2);
        set(ctx, T5, reg(ctx, T5) + reg(ctx, V0));
        set(ctx, V0, reg(ctx, T5));
        PSX_GOTO(ctx, 0x80072258);
    }
    PSX_RESUME(0x80072258)
    PSX_BLOCK(ctx, 0x80072258, 9) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, T2) | ((reg(ctx, V0) << 2) & 0x3FF));
        CD_TRY(sh(ctx, here(), V0, A1, 0));
        steps(ctx, 5);
        set(ctx, V1, reg(ctx, A1));
        set(ctx, T3, reg(ctx, T3) + 1);
        set(ctx, AT, static_cast<int32_t>(reg(ctx, T3)) < 7);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x80072280, 0x8007227C);
    }
    PSX_RESUME(0x8007227C)
    PSX_BLOCK(ctx, 0x8007227C, 1) {
        steps(ctx, 1);
        set(ctx, T3, 1);
        PSX_GOTO(ctx, 0x80072280);
    }
    PSX_RESUME(0x80072280)
    PSX_BLOCK(ctx, 0x80072280, 3) {
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T1) & 16);
        PSX_BRANCH(ctx, !refill_due(ctx), 0x800722A0, 0x8007228C);
    }
    PSX_RESUME(0x8007228C)
    PSX_BLOCK(ctx, 0x8007228C, 5) {
        CD_TRY(refill(ctx));
        PSX_GOTO(ctx, 0x800722A0);
    }
    // The limit is tested only here, after a DC (v1 = where it was written).
    PSX_RESUME(0x800722A0)
    PSX_BLOCK(ctx, 0x800722A0, 3) {
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, V1) < reg(ctx, A3));
        set(ctx, A1, reg(ctx, A1) + 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, AT) == 0, DECODE_STOP, 0x800722AC);
    }
    // The codes of a block: one short-table entry (up to three halfwords) or a long code.
    PSX_RESUME(0x800722AC)
    PSX_BLOCK(ctx, 0x800722AC, 7) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A2) + ((reg(ctx, T0) >> 19) << 3));
        CD_TRY(lw(ctx, here(), V1, V0, 0));
        CD_TRY(lw(ctx, here(), T8, V0, 4));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8007235C, 0x800722C8);
    }
    PSX_RESUME(0x800722C8)
    PSX_BLOCK(ctx, 0x800722C8, 6) {
        steps(ctx, 1);
        set(ctx, AT, reg(ctx, V1) & 0xFF);
        consume(ctx, reg(ctx, AT));
        steps(ctx, 3);
        PSX_BRANCH(ctx, !refill_due(ctx), 0x800722F4, 0x800722E0);
    }
    PSX_RESUME(0x800722E0)
    PSX_BLOCK(ctx, 0x800722E0, 5) {
        CD_TRY(refill(ctx));
        PSX_GOTO(ctx, 0x800722F4);
    }
    PSX_RESUME(0x800722F4)
    PSX_BLOCK(ctx, 0x800722F4, 4) {
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, V1) >> 16);
        set(ctx, AT, CODE_END_OF_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, V0) == CODE_ESCAPE, 0x800723A4, 0x80072304);
    }
    PSX_RESUME(0x80072304)
    PSX_BLOCK(ctx, 0x80072304, 3) {
        CD_TRY(sh(ctx, here(), V0, A1, 0));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == CODE_END_OF_BLOCK, 0x80072184, 0x80072310);
    }
    PSX_RESUME(0x80072310)
    PSX_BLOCK(ctx, 0x80072310, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, T8) & 0xFFFF);
        PSX_BRANCH(ctx, reg(ctx, T8) == 0, 0x800722AC, 0x80072318);
    }
    PSX_RESUME(0x80072318)
    PSX_BLOCK(ctx, 0x80072318, 3) {
        steps(ctx, 3);
        set(ctx, AT, CODE_END_OF_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, V0) == CODE_ESCAPE, 0x800723A4, 0x80072324);
    }
    PSX_RESUME(0x80072324)
    PSX_BLOCK(ctx, 0x80072324, 3) {
        CD_TRY(sh(ctx, here(), V0, A1, 0));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == CODE_END_OF_BLOCK, 0x80072184, 0x80072330);
    }
    PSX_RESUME(0x80072330)
    PSX_BLOCK(ctx, 0x80072330, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, T8) >> 16);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800722AC, 0x8007233C);
    }
    PSX_RESUME(0x8007233C)
    PSX_BLOCK(ctx, 0x8007233C, 3) {
        steps(ctx, 3);
        set(ctx, AT, CODE_END_OF_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, V0) == CODE_ESCAPE, 0x800723A4, 0x80072348);
    }
    PSX_RESUME(0x80072348)
    PSX_BLOCK(ctx, 0x80072348, 3) {
        CD_TRY(sh(ctx, here(), V0, A1, 0));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == CODE_END_OF_BLOCK, 0x80072184, 0x80072354);
    }
    PSX_RESUME(0x80072354)
    PSX_BLOCK(ctx, 0x80072354, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800722AC);
    }
    // Eight leading zeros: the long table, with no second word.
    PSX_RESUME(0x8007235C)
    PSX_BLOCK(ctx, 0x8007235C, 5) {
        consume(ctx, 8);
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T1) & 16);
        set(ctx, T8, 0);
        PSX_BRANCH(ctx, !refill_due(ctx), 0x80072384, 0x80072370);
    }
    PSX_RESUME(0x80072370)
    PSX_BLOCK(ctx, 0x80072370, 5) {
        CD_TRY(refill(ctx));
        PSX_GOTO(ctx, 0x80072384);
    }
    PSX_RESUME(0x80072384)
    PSX_BLOCK(ctx, 0x80072384, 8) {
        steps(ctx, 5);
        set(ctx, AT, LONG_FROM_SHORT);
        set(ctx, V0, reg(ctx, A2) + ((reg(ctx, T0) >> 23) << 2) + LONG_FROM_SHORT);
        CD_TRY(lw(ctx, here(), V1, V0, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800722C8);
    }
    // Escape: the next 16 bits are the halfword, never an end of block; one unit loaded.
    PSX_RESUME(0x800723A4)
    PSX_BLOCK(ctx, 0x800723A4, 9) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, T0) >> 16);
        CD_TRY(sh(ctx, here(), V0, A1, 0));
        CD_TRY(lh(ctx, here(), AT, A0, 0, false));
        steps(ctx, 6);
        set(ctx, T0, reg(ctx, T0) << 16 | reg(ctx, AT) << (reg(ctx, T1) & 31));
        set(ctx, A0, reg(ctx, A0) + 2);
        set(ctx, A1, reg(ctx, A1) + 2);
        PSX_GOTO(ctx, 0x800722AC);
    }
    // The frame's end: end-of-block halfwords up to the frame end, then SR bit 17.
    PSX_RESUME(0x800723C8)
    PSX_BLOCK(ctx, 0x800723C8, 3) {
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, A1) < reg(ctx, T7));
        set(ctx, V1, CODE_END_OF_BLOCK);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0x800723E4, 0x800723D4);
    }
    PSX_RESUME(0x800723D4)
    PSX_BLOCK(ctx, 0x800723D4, 4) {
        steps(ctx, 3);
        set(ctx, A1, reg(ctx, A1) + 2);
        set(ctx, AT, reg(ctx, A1) < reg(ctx, T7));
        CD_TRY(sh(ctx, here(), V1, A1, -2));
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0x800723D4, 0x800723E4);
    }
    PSX_RESUME(0x800723E4)
    PSX_BLOCK(ctx, 0x800723E4, 6) {
        mfc0(ctx, V0, COP0_SR);
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | SR_BIT_17);
        mtc0(ctx, V0, COP0_SR);
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    // Going on: the saved state and the frame end; the chunk end from the saved position.
    PSX_RESUME(0x800723FC)
    PSX_BLOCK(ctx, 0x800723FC, 15) {
        steps(ctx, 2);
        set(ctx, AT, DECODE_STATE);
        {
            int16_t offset = 0;
            for (uint32_t r : {A0, A1, T0, T1, T2, T3, T4, T5, T6, T7}) {
                CD_TRY(lw(ctx, here(), r, AT, offset));
                offset += 4;
            }
        }
        steps(ctx, 3);
        set(ctx, A3, reg(ctx, A1) + reg(ctx, T9));
        PSX_GOTO(ctx, 0x800722AC);
    }
    PSX_ROUTINE_END(ctx)
}

// The decoder's stop (entered by its branch, on its registers): the state saved, v0 = 1.
//@psx routine sdk_cd::decode_stop 0x80072438:0x34
//@psx game 0x80072438 sdk_cd::decode_stop
void decode_stop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DECODE_STOP)
    PSX_BLOCK(ctx, 0x80072438, 13) {
        steps(ctx, 2);
        set(ctx, AT, DECODE_STATE);
        {
            int16_t offset = 0;
            for (uint32_t r : {A0, A1, T0, T1, T2, T3, T4, T5, T6}) {
                CD_TRY(sw(ctx, here(), r, AT, offset));
                offset += 4;
            }
        }
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_cd
