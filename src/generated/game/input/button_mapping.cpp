// The per-frame button mapping of two input records (mirror, map, splits, edges, hold counters,
// detectors, countdown parking) and the two clears of what it produces.
#include "input.h"

#include <utility>

namespace game_input {

using namespace rk;

// Flag word +0x11C := 0.
//@psx routine game_input::clear_flag_word 0x8001C520:0x8
//@psx game 0x8001C520 game_input::clear_flag_word
void clear_flag_word(CPUState* ctx)
{
    // The second number of a block counts its instructions, counting nops, so four times it gives
    // the distance to the next address in line: 2 here covers the return jump and the store.
    // Adding or removing a step means keeping that sum right.
    PSX_ROUTINE(ctx, CLEAR_FLAG_WORD)
    PSX_BLOCK(ctx, 0x8001C520, 2) {
        nops(ctx, 1);  // jr ra
        // This store sits in the delay slot of the return, so it takes effect before the caller
        // goes on. No frame is opened and A0 alone names the record.
        INPUT_TRY(stw(ctx, ZERO, A0, IN_FLAGS));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Drops the button part of a record: +0x06, +0x0A, +0x0E, +0x12, +0x16, +0x1A AND 0xFF00, then
// entries 0-7 of the press counts, the third counters and the hold counters.
//@psx routine game_input::drop_buttons 0x8001C528:0x70
//@psx game 0x8001C528 game_input::drop_buttons
//@psx game-resume 0x8001C578 game_input::drop_buttons
void drop_buttons(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DROP_BUTTONS)
    PSX_BLOCK(ctx, 0x8001C528, 20) {
        // Three passes of six instructions plus the two cursor set-ups below give the 20 of the
        // block. The combined words keep their high byte, so 0x8040 becomes 0x8000, while the
        // low-half words, which map_buttons fills with bits under 0x00FF only, end up as zero.
        for (auto [first, second] : {std::pair<int16_t, int16_t>{IN_MAPPED, IN_MAPPED_LO},
                                     {IN_PRESSED, IN_PRESSED_LO},
                                     {IN_RELEASED, IN_RELEASED_LO}}) {
            INPUT_TRY(ldhu(ctx, V0, A0, first));
            INPUT_TRY(ldhu(ctx, V1, A0, second));
            alu(ctx, V0, reg(ctx, V0) & 0xFF00);
            alu(ctx, V1, reg(ctx, V1) & 0xFF00);
            INPUT_TRY(sth(ctx, V0, A0, first));
            INPUT_TRY(sth(ctx, V1, A0, second));
        }
        // V1 walks the halfword arrays and A1 is the end mark, 16 bytes on, which is 8 entries.
        // These are the entries of bits 0-7, the same bits the masks above drop; entries 8-15 keep
        // their counts.
        alu(ctx, V1, reg(ctx, A0));
        alu(ctx, A1, reg(ctx, A0) + 16);
        PSX_GOTO(ctx, 0x8001C578);
    }
    PSX_RESUME(0x8001C578)
    PSX_BLOCK(ctx, 0x8001C578, 6) {
        // One cursor serves all three arrays because it starts at the record itself and each store
        // adds its own field offset. The test comes after the stores, so the body relies on the
        // end mark lying above the start.
        INPUT_TRY(sth(ctx, ZERO, V1, IN_PRESS_COUNT));
        INPUT_TRY(sth(ctx, ZERO, V1, IN_COUNTER_3));
        INPUT_TRY(sth(ctx, ZERO, V1, IN_HOLD));
        alu(ctx, V1, reg(ctx, V1) + 2);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A1), 0x8001C578, 0x8001C590);
    }
    PSX_RESUME(0x8001C590)
    PSX_BLOCK(ctx, 0x8001C590, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Mapping of two records: a0 = record 0, a1 = its facing, a2 = record 1, a3 = its facing.
// Frame 0x28: s0, s1 the records, s2, s3 the facings' low halves, ra. The map, edge and hold
// passes run once per record with t3 = the record and t4 = the passes left.
//@psx routine game_input::map_buttons 0x8001C7C0:0x4B8
//@psx game 0x8001C7C0 game_input::map_buttons
//@psx game-resume 0x8001C8B0 game_input::map_buttons
//@psx game-resume 0x8001C8C4 game_input::map_buttons
//@psx game-resume 0x8001C940 game_input::map_buttons
//@psx game-resume 0x8001C9A0 game_input::map_buttons
//@psx game-resume 0x8001C9B0 game_input::map_buttons
//@psx game-resume 0x8001CA00 game_input::map_buttons
//@psx game-resume 0x8001CA08 game_input::map_buttons
//@psx game-resume 0x8001CA10 game_input::map_buttons
//@psx game-resume 0x8001CA18 game_input::map_buttons
//@psx game-resume 0x8001CA20 game_input::map_buttons
//@psx game-resume 0x8001CA74 game_input::map_buttons
void map_buttons(CPUState* ctx)
{
    // Each stage reads what the one before it stored: base word, mirror, map, splits, edges, hold
    // counters, detectors, parking. The mirror has to come before the map, since its clearing of
    // 0x8000 or 0x2000 could otherwise wipe a bit that a map entry had added.
    PSX_ROUTINE(ctx, MAP_BUTTONS)
    // Base words: the raw high bytes.
    PSX_BLOCK(ctx, 0x8001C7C0, 19) {
        open_frame(ctx, 0x28);
        INPUT_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        // The records move to S registers because the calls further down may overwrite A and T
        // registers, and both records are needed until the end.
        alu(ctx, S0, reg(ctx, A0));
        alu(ctx, S1, reg(ctx, A2));
        // Cutting the facing to 16 bits lets a sign-extended 0xFFFF8000 still match the 0x8000 it
        // is compared with. Any other value leaves the directions as they are.
        alu(ctx, S2, reg(ctx, A1) & 0xFFFF);
        alu(ctx, S3, reg(ctx, A3) & 0xFFFF);
        INPUT_TRY(ldhu(ctx, V0, S0, IN_RAW));
        INPUT_TRY(ldhu(ctx, V1, S1, IN_RAW));
        // The mapped word is rebuilt from nothing on each call. Its low byte starts at zero, so a
        // low button bit can come only from the map pass.
        alu(ctx, V0, reg(ctx, V0) & 0xFF00);
        alu(ctx, V1, reg(ctx, V1) & 0xFF00);
        INPUT_TRY(sth(ctx, V0, S0, IN_MAPPED));
        INPUT_TRY(sth(ctx, V1, S1, IN_MAPPED));
        alu(ctx, T0, 0x8000);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, S2) != reg(ctx, T0), 0x8001C854, 0x8001C80C);
    }
    // Mirror of record 0.
    PSX_RESUME(0x8001C80C)
    PSX_BLOCK(ctx, 0x8001C80C, 5) {
        // The mirror tests the raw word but edits the mapped one, so the bit it has just set
        // cannot be taken for input and swapped back.
        INPUT_TRY(ldhu(ctx, V1, S0, IN_RAW));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V1) & 0x8000);
        nops(ctx, 1);  // beqz
        // The branch condition has to be taken before the delay slot replaces V0 with the 0x2000
        // test, which the block at 0x8001C838 then reads.
        const bool no_left = reg(ctx, V0) == 0;
        alu(ctx, V0, reg(ctx, V1) & 0x2000);  // delay slot
        PSX_BRANCH(ctx, no_left, 0x8001C838, 0x8001C820);
    }
    PSX_RESUME(0x8001C820)
    PSX_BLOCK(ctx, 0x8001C820, 6) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_MAPPED));
        nops(ctx, 1);
        // Bit 0x8000 turns into 0x2000. With both bits down, raw 0xA000 also takes this path and
        // gives 0x2000 alone, because the other swap is skipped.
        alu(ctx, V0, reg(ctx, V0) & 0x7FFF);
        alu(ctx, V0, reg(ctx, V0) | 0x2000);
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V0, S0, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001C854);
    }
    PSX_RESUME(0x8001C838)
    PSX_BLOCK(ctx, 0x8001C838, 2) {
        nops(ctx, 2);  // beqz; nop
        // V0 still holds raw AND 0x2000 from the delay slot of the earlier branch. Zero means
        // neither direction is down and the base word stands.
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C854, 0x8001C840);
    }
    PSX_RESUME(0x8001C840)
    PSX_BLOCK(ctx, 0x8001C840, 5) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_MAPPED));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0xDFFF);
        alu(ctx, V0, reg(ctx, V0) | 0x8000);
        INPUT_TRY(sth(ctx, V0, S0, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001C854);
    }
    // Mirror of record 1.
    PSX_RESUME(0x8001C854)
    PSX_BLOCK(ctx, 0x8001C854, 3) {
        // Record 1 goes through the same swap under its own facing in S3, so one record can be
        // mirrored while the other is not. T0 is loaded again so that this block does not depend
        // on the path taken before it.
        alu(ctx, T0, 0x8000);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, S3) != reg(ctx, T0), 0x8001C8A8, 0x8001C860);
    }
    PSX_RESUME(0x8001C860)
    PSX_BLOCK(ctx, 0x8001C860, 5) {
        INPUT_TRY(ldhu(ctx, V1, S1, IN_RAW));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V1) & 0x8000);
        nops(ctx, 1);  // beqz
        // As with record 0, the condition is kept before V0 takes on the 0x2000 test for
        // 0x8001C88C.
        const bool no_left = reg(ctx, V0) == 0;
        alu(ctx, V0, reg(ctx, V1) & 0x2000);  // delay slot
        PSX_BRANCH(ctx, no_left, 0x8001C88C, 0x8001C874);
    }
    PSX_RESUME(0x8001C874)
    PSX_BLOCK(ctx, 0x8001C874, 6) {
        INPUT_TRY(ldhu(ctx, V0, S1, IN_MAPPED));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0x7FFF);
        alu(ctx, V0, reg(ctx, V0) | 0x2000);
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V0, S1, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001C8A8);
    }
    PSX_RESUME(0x8001C88C)
    PSX_BLOCK(ctx, 0x8001C88C, 2) {
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C8A8, 0x8001C894);
    }
    PSX_RESUME(0x8001C894)
    PSX_BLOCK(ctx, 0x8001C894, 5) {
        INPUT_TRY(ldhu(ctx, V0, S1, IN_MAPPED));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0xDFFF);
        alu(ctx, V0, reg(ctx, V0) | 0x8000);
        INPUT_TRY(sth(ctx, V0, S1, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001C8A8);
    }
    // Map and splits, record 0 then record 1.
    PSX_RESUME(0x8001C8A8)
    PSX_BLOCK(ctx, 0x8001C8A8, 2) {
        // T3 starts at record 0 and the delay slot at the foot of the pass sets it to S1, so two
        // passes cover both records. The edge and hold passes use the same scheme and therefore
        // reload T3 and T4.
        alu(ctx, T3, reg(ctx, S0));
        alu(ctx, T4, 2);
        PSX_GOTO(ctx, 0x8001C8B0);
    }
    PSX_RESUME(0x8001C8B0)
    PSX_BLOCK(ctx, 0x8001C8B0, 5) {
        INPUT_TRY(ldhu(ctx, A1, T3, IN_RAW));
        alu(ctx, V1, 0);
        // A2 and T1 step through the record's own map and the default map side by side, two bytes
        // per raw bit. Both are set again for each record, since the pass leaves them advanced.
        alu(ctx, A2, reg(ctx, T3));
        alu(ctx, T1, DEFAULT_MAP & 0xFFFF0000);
        alu(ctx, T1, DEFAULT_MAP);
        PSX_GOTO(ctx, 0x8001C8C4);
    }
    PSX_RESUME(0x8001C8C4)
    PSX_BLOCK(ctx, 0x8001C8C4, 5) {
        alu(ctx, V0, 1);
        // The mask is 1 shifted by the bit number in V1: for bit 4 it is 0x0010. A clear raw bit
        // skips the lookup, but the cursors still advance at 0x8001C904.
        alu(ctx, V0, reg(ctx, V0) << (reg(ctx, V1) & 31));
        alu(ctx, V0, reg(ctx, A1) & reg(ctx, V0));
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C904, 0x8001C8D8);
    }
    PSX_RESUME(0x8001C8D8)
    PSX_BLOCK(ctx, 0x8001C8D8, 4) {
        // Only the exact value 1 selects the default map; any other value uses the map inside the
        // record.
        INPUT_TRY(ldhu(ctx, V0, T3, IN_COMPUTER));
        alu(ctx, T0, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, T0), 0x8001C8F0, 0x8001C8E8);
    }
    PSX_RESUME(0x8001C8E8)
    PSX_BLOCK(ctx, 0x8001C8E8, 2) {
        nops(ctx, 1);  // j
        INPUT_TRY(ldhu(ctx, T0, T1, 0));
        PSX_GOTO(ctx, 0x8001C8F4);
    }
    PSX_RESUME(0x8001C8F0)
    PSX_BLOCK(ctx, 0x8001C8F0, 1) {
        INPUT_TRY(ldhu(ctx, T0, A2, IN_MAP));
        PSX_GOTO(ctx, 0x8001C8F4);
    }
    PSX_RESUME(0x8001C8F4)
    PSX_BLOCK(ctx, 0x8001C8F4, 4) {
        INPUT_TRY(ldhu(ctx, V0, T3, IN_MAPPED));
        nops(ctx, 1);
        // Entries are ORed in, so two raw buttons may share one mapped bit and one entry may set
        // several. With raw 0x8010 and an entry 4 of 0x0040, an unmirrored base of 0x8000 becomes
        // 0x8040.
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, T0));
        INPUT_TRY(sth(ctx, V0, T3, IN_MAPPED));
        PSX_GOTO(ctx, 0x8001C904);
    }
    PSX_RESUME(0x8001C904)
    PSX_BLOCK(ctx, 0x8001C904, 5) {
        alu(ctx, V1, reg(ctx, V1) + 1);
        alu(ctx, A2, reg(ctx, A2) + 2);
        // Raw bits 0-9 go through the map. Bits 8 and 9 are also part of the base word, so they
        // stay set there whatever their entries add; bits 10-15 arrive through the base word
        // alone.
        alu(ctx, V0, sreg(ctx, V1) < 10 ? 1 : 0);
        nops(ctx, 1);  // bnez
        alu(ctx, T1, reg(ctx, T1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001C8C4, 0x8001C918);
    }
    PSX_RESUME(0x8001C918)
    PSX_BLOCK(ctx, 0x8001C918, 8) {
        INPUT_TRY(ldhu(ctx, V0, T3, IN_MAPPED));
        alu(ctx, T4, reg(ctx, T4) - 1);
        // The high split leaves out bits 8 and 11 as well as the low byte, while IN_MAPPED itself
        // keeps them. A mapped word of 0x8940 gives 0x8000 here and 0x0040 in the low split.
        alu(ctx, V1, reg(ctx, V0) & 0xF600);
        alu(ctx, V0, reg(ctx, V0) & 0x00FF);
        INPUT_TRY(sth(ctx, V1, T3, IN_MAPPED_HI));
        INPUT_TRY(sth(ctx, V0, T3, IN_MAPPED_LO));
        nops(ctx, 1);  // bnez
        alu(ctx, T3, reg(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0x8001C8B0, 0x8001C938);
    }
    // Edges, record 0 then record 1.
    PSX_RESUME(0x8001C938)
    PSX_BLOCK(ctx, 0x8001C938, 2) {
        alu(ctx, T3, reg(ctx, S0));
        alu(ctx, T4, 2);
        PSX_GOTO(ctx, 0x8001C940);
    }
    PSX_RESUME(0x8001C940)
    PSX_BLOCK(ctx, 0x8001C940, 22) {
        INPUT_TRY(ldhu(ctx, A1, T3, IN_RAW));
        INPUT_TRY(ldhu(ctx, A2, T3, IN_RAW_LATCH));
        INPUT_TRY(ldhu(ctx, V0, T3, IN_MAPPED));
        INPUT_TRY(ldhu(ctx, V1, T3, IN_MAPPED_LATCH));
        // The held word compares raw with raw, before mirror and map, unlike the edges below,
        // which use the mapped words.
        alu(ctx, A1, reg(ctx, A1) & reg(ctx, A2));
        INPUT_TRY(sth(ctx, A1, T3, IN_RAW_HELD));
        // The XOR marks the bits that changed; those set now are presses and those set in the
        // latch are releases. Mapped 0x0050 against latch 0x0030 gives 0x0060 changed, 0x0040
        // pressed and 0x0020 released. The latch is only read in this pass, so it must already
        // hold the earlier word.
        alu(ctx, T0, reg(ctx, V0) ^ reg(ctx, V1));
        alu(ctx, V0, reg(ctx, V0) & reg(ctx, T0));
        alu(ctx, V1, reg(ctx, V1) & reg(ctx, T0));
        INPUT_TRY(sth(ctx, V0, T3, IN_PRESSED));
        INPUT_TRY(sth(ctx, V1, T3, IN_RELEASED));
        alu(ctx, T1, reg(ctx, V0) & 0xFF00);
        INPUT_TRY(sth(ctx, T1, T3, IN_PRESSED_HI));
        alu(ctx, V0, reg(ctx, V0) & 0x00FF);
        INPUT_TRY(sth(ctx, V0, T3, IN_PRESSED_LO));
        alu(ctx, T1, reg(ctx, V1) & 0x0FF0);
        INPUT_TRY(sth(ctx, T1, T3, IN_RELEASED_HI));
        alu(ctx, V1, reg(ctx, V1) & 0x00FF);
        INPUT_TRY(sth(ctx, V1, T3, IN_RELEASED_LO));
        alu(ctx, T4, reg(ctx, T4) - 1);
        nops(ctx, 1);  // bnez
        alu(ctx, T3, reg(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0x8001C940, 0x8001C998);
    }
    // Hold counters, record 0 then record 1.
    PSX_RESUME(0x8001C998)
    PSX_BLOCK(ctx, 0x8001C998, 2) {
        alu(ctx, T3, reg(ctx, S0));
        alu(ctx, T4, 2);
        PSX_GOTO(ctx, 0x8001C9A0);
    }
    PSX_RESUME(0x8001C9A0)
    PSX_BLOCK(ctx, 0x8001C9A0, 4) {
        INPUT_TRY(ldhu(ctx, A1, T3, IN_MAPPED));
        INPUT_TRY(ldhu(ctx, A2, T3, IN_MAPPED_LATCH));
        alu(ctx, V1, 0);
        alu(ctx, A3, reg(ctx, T3));
        PSX_GOTO(ctx, 0x8001C9B0);
    }
    PSX_RESUME(0x8001C9B0)
    PSX_BLOCK(ctx, 0x8001C9B0, 5) {
        // A bit counts as held only when it is set both now and in the latch. A fresh press
        // therefore stores 0, and the first call that finds it in both words stores 1.
        alu(ctx, V0, reg(ctx, A1) & reg(ctx, A2));
        alu(ctx, V0, reg(ctx, V0) >> (reg(ctx, V1) & 31));
        alu(ctx, V0, reg(ctx, V0) & 1);
        nops(ctx, 2);  // beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001C9D8, 0x8001C9C4);
    }
    PSX_RESUME(0x8001C9C4)
    PSX_BLOCK(ctx, 0x8001C9C4, 5) {
        INPUT_TRY(ldhu(ctx, V0, A3, IN_HOLD));
        nops(ctx, 1);
        // The counter is a halfword without a ceiling: 0xFFFF plus one is stored as 0.
        alu(ctx, V0, reg(ctx, V0) + 1);
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, V0, A3, IN_HOLD));
        PSX_GOTO(ctx, 0x8001C9DC);
    }
    PSX_RESUME(0x8001C9D8)
    PSX_BLOCK(ctx, 0x8001C9D8, 1) {
        // Any bit missing from either word restarts its counter, so one call without the button is
        // enough to lose the count.
        INPUT_TRY(sth(ctx, ZERO, A3, IN_HOLD));
        PSX_GOTO(ctx, 0x8001C9DC);
    }
    PSX_RESUME(0x8001C9DC)
    PSX_BLOCK(ctx, 0x8001C9DC, 4) {
        alu(ctx, V1, reg(ctx, V1) + 1);
        // All 16 mapped bits have a counter, directions included, whereas the map loop stops after
        // 10 raw bits. A3 moves one halfword per bit.
        alu(ctx, V0, sreg(ctx, V1) < 16 ? 1 : 0);
        nops(ctx, 1);  // bnez
        alu(ctx, A3, reg(ctx, A3) + 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001C9B0, 0x8001C9EC);
    }
    PSX_RESUME(0x8001C9EC)
    PSX_BLOCK(ctx, 0x8001C9EC, 3) {
        alu(ctx, T4, reg(ctx, T4) - 1);
        nops(ctx, 1);  // bnez
        alu(ctx, T3, reg(ctx, S1));
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0x8001C9A0, 0x8001C9F8);
    }
    // Detectors: rapid presses of both, then the taps of both.
    PSX_RESUME(0x8001C9F8)
    PSX_BLOCK(ctx, 0x8001C9F8, 2) {
        nops(ctx, 1);  // jal
        // The argument is set in the delay slot of the call. Both detectors run after the edge and
        // hold passes have been stored and before parking, so a press brought back by parking is
        // not yet in IN_PRESSED_LO when they are called.
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, COUNT_RAPID, 0x8001CA00, count_rapid_presses);
    }
    PSX_RESUME(0x8001CA00)
    PSX_BLOCK(ctx, 0x8001CA00, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, COUNT_RAPID, 0x8001CA08, count_rapid_presses);
    }
    PSX_RESUME(0x8001CA08)
    PSX_BLOCK(ctx, 0x8001CA08, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, DETECT_TAPS, 0x8001CA10, detect_taps);
    }
    PSX_RESUME(0x8001CA10)
    PSX_BLOCK(ctx, 0x8001CA10, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S1));
        PSX_CALL_NATIVE(ctx, DETECT_TAPS, 0x8001CA18, detect_taps);
    }
    // Parking of record 0.
    PSX_RESUME(0x8001CA18)
    PSX_BLOCK(ctx, 0x8001CA18, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8001CA20);
    }
    PSX_RESUME(0x8001CA20)
    PSX_BLOCK(ctx, 0x8001CA20, 3) {
        // A result of exactly 1 takes the parking path, any other the release path. The call is
        // made again for record 1 instead of keeping this result.
        alu(ctx, V1, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001CA44, 0x8001CA2C);
    }
    PSX_RESUME(0x8001CA2C)
    PSX_BLOCK(ctx, 0x8001CA2C, 4) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_PRESSED_LO));
        // Without a new press the parked word is left alone, so an earlier one survives quiet
        // calls.
        nops(ctx, 3);  // nop; beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001CA6C, 0x8001CA3C);
    }
    PSX_RESUME(0x8001CA3C)
    PSX_BLOCK(ctx, 0x8001CA3C, 2) {
        nops(ctx, 1);  // j
        // The newest presses replace the parked word and are not merged with it: 0x0040 followed
        // by 0x0010 leaves 0x0010. IN_PRESSED_LO is not cleared here.
        INPUT_TRY(sth(ctx, V0, S0, IN_PARKED));
        PSX_GOTO(ctx, 0x8001CA6C);
    }
    PSX_RESUME(0x8001CA44)
    PSX_BLOCK(ctx, 0x8001CA44, 4) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_PARKED));
        nops(ctx, 3);  // nop; beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001CA6C, 0x8001CA54);
    }
    PSX_RESUME(0x8001CA54)
    PSX_BLOCK(ctx, 0x8001CA54, 4) {
        INPUT_TRY(ldhu(ctx, V1, S0, IN_PRESSED_LO));
        // Fresh presses take priority. The parked word then stays where it is and waits for a call
        // whose low press word is empty.
        nops(ctx, 3);  // nop; bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8001CA6C, 0x8001CA64);
    }
    PSX_RESUME(0x8001CA64)
    PSX_BLOCK(ctx, 0x8001CA64, 2) {
        // The parked presses appear as if made now, but only in IN_PRESSED_LO; the combined
        // IN_PRESSED word does not show them. Clearing IN_PARKED afterwards makes the delivery
        // happen once.
        INPUT_TRY(sth(ctx, V0, S0, IN_PRESSED_LO));
        INPUT_TRY(sth(ctx, ZERO, S0, IN_PARKED));
        PSX_GOTO(ctx, 0x8001CA6C);
    }
    // Parking of record 1.
    PSX_RESUME(0x8001CA6C)
    PSX_BLOCK(ctx, 0x8001CA6C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNS, 0x8001CA74);
    }
    PSX_RESUME(0x8001CA74)
    PSX_BLOCK(ctx, 0x8001CA74, 3) {
        // The same parking rules apply to record 1 through S1, with its own parked word, so the
        // two records can hold back and deliver presses independently.
        alu(ctx, V1, 1);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001CA98, 0x8001CA80);
    }
    PSX_RESUME(0x8001CA80)
    PSX_BLOCK(ctx, 0x8001CA80, 4) {
        INPUT_TRY(ldhu(ctx, V0, S1, IN_PRESSED_LO));
        nops(ctx, 3);  // nop; beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001CAC0, 0x8001CA90);
    }
    PSX_RESUME(0x8001CA90)
    PSX_BLOCK(ctx, 0x8001CA90, 2) {
        nops(ctx, 1);  // j
        // As for record 0, a later press overwrites the parked one.
        INPUT_TRY(sth(ctx, V0, S1, IN_PARKED));
        PSX_GOTO(ctx, 0x8001CAC0);
    }
    PSX_RESUME(0x8001CA98)
    PSX_BLOCK(ctx, 0x8001CA98, 4) {
        INPUT_TRY(ldhu(ctx, V0, S1, IN_PARKED));
        nops(ctx, 3);  // nop; beqz; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001CAC0, 0x8001CAA8);
    }
    PSX_RESUME(0x8001CAA8)
    PSX_BLOCK(ctx, 0x8001CAA8, 4) {
        INPUT_TRY(ldhu(ctx, V1, S1, IN_PRESSED_LO));
        nops(ctx, 3);  // nop; bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8001CAC0, 0x8001CAB8);
    }
    PSX_RESUME(0x8001CAB8)
    PSX_BLOCK(ctx, 0x8001CAB8, 2) {
        // V0 still carries the parked word read at 0x8001CA98, because the check in between loads
        // into V1. Using V0 there would lose the value to be delivered.
        INPUT_TRY(sth(ctx, V0, S1, IN_PRESSED_LO));
        INPUT_TRY(sth(ctx, ZERO, S1, IN_PARKED));
        PSX_GOTO(ctx, 0x8001CAC0);
    }
    PSX_RESUME(0x8001CAC0)
    PSX_BLOCK(ctx, 0x8001CAC0, 7) {
        // The register list and the 0x10 offset must match the save at entry. RA has to come back
        // from the frame because the calls above replaced it, and the return goes through it.
        INPUT_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x28);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
