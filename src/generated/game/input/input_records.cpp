// Input records: the clear, the default button map, the per-frame input of a pair, the edges
// of one record and the latch of a pair.
#include "input.h"

namespace game_input {

using namespace rk;

// Clear, a0 = record. Frame 0x20 (s0 = record, s1 = game-state record, ra). Leaves +0x04,
// +0x14, the map, +0x120 and +0x123 alone; zeroes both ports' pad-record bytes.
//@psx routine game_input::clear_record 0x8001BB74:0xF4
//@psx game 0x8001BB74 game_input::clear_record
//@psx game-resume 0x8001BB90 game_input::clear_record
//@psx game-resume 0x8001BBD4 game_input::clear_record
//@psx game-resume 0x8001BC00 game_input::clear_record
void clear_record(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_RECORD)
    PSX_BLOCK(ctx, 0x8001BB74, 7) {
        open_frame(ctx, 0x20);
        INPUT_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        alu(ctx, S0, reg(ctx, A0));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, GET_GAME_RECORD, 0x8001BB90, game_record);
    }
    PSX_RESUME(0x8001BB90)
    PSX_BLOCK(ctx, 0x8001BB90, 17) {
        alu(ctx, S1, reg(ctx, V0));
        for (int16_t offset : {IN_RAW, IN_RAW_LATCH, IN_MAPPED, IN_MAPPED_HI, IN_MAPPED_LO, IN_MAPPED_LATCH, IN_PRESSED,
                               IN_PRESSED_HI, IN_PRESSED_LO, IN_RELEASED, IN_RELEASED_HI, IN_RELEASED_LO, IN_RESET_HOLD})
            INPUT_TRY(sth(ctx, ZERO, S0, offset));
        alu(ctx, V0, reg(ctx, S0));
        alu(ctx, A1, reg(ctx, S0));
        alu(ctx, A2, reg(ctx, S0) + 0x20);
        PSX_GOTO(ctx, 0x8001BBD4);
    }
    // Hold counters and frame stamps, k = 0 to 15.
    PSX_RESUME(0x8001BBD4)
    PSX_BLOCK(ctx, 0x8001BBD4, 5) {
        INPUT_TRY(sth(ctx, ZERO, V0, IN_HOLD));
        alu(ctx, V0, reg(ctx, V0) + 2);
        INPUT_TRY(stw(ctx, ZERO, A1, IN_STAMPS));
        nops(ctx, 1);  // bne
        alu(ctx, A1, reg(ctx, A1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A2), 0x8001BBD4, 0x8001BBE8);
    }
    PSX_RESUME(0x8001BBE8)
    PSX_BLOCK(ctx, 0x8001BBE8, 6) {
        INPUT_TRY(sth(ctx, ZERO, S0, 0x3C));
        INPUT_TRY(sth(ctx, ZERO, S0, 0x3E));
        INPUT_TRY(sth(ctx, ZERO, S0, 0x40));
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        nops(ctx, 1);  // nop
        PSX_CALL_NATIVE(ctx, CLEAR_COUNTERS, 0x8001BC00, clear_counters);
    }
    PSX_RESUME(0x8001BC00)
    PSX_BLOCK(ctx, 0x8001BC00, 25) {
        for (int16_t offset : {IN_RIGHT_STAMP, IN_RIGHT_COUNT, IN_LEFT_STAMP, IN_LEFT_COUNT, IN_TAP_CODE, IN_DOWN_STAMP,
                               IN_DOWN_COUNT, IN_WINDOW, IN_WINDOW_RESULT, IN_FLAGS})
            INPUT_TRY(stw(ctx, ZERO, S0, offset));
        for (int16_t offset : {0x49, 0x48, 0x47, 0x27, 0x26, 0x7D, 0x7C, 0x7B, 0x5B, 0x5A})
            stb(ctx, ZERO, S1, offset);
        INPUT_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Default button map into both records of a pair (a0, a1): ten halves from the game's data.
//@psx routine game_input::copy_default_map 0x8001BC68:0x3C
//@psx game 0x8001BC68 game_input::copy_default_map
//@psx game-resume 0x8001BC74 game_input::copy_default_map
void copy_default_map(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_DEFAULT_MAP)
    PSX_BLOCK(ctx, 0x8001BC68, 3) {
        alu(ctx, V1, DEFAULT_MAP & 0xFFFF0000);
        alu(ctx, V1, DEFAULT_MAP);
        alu(ctx, T0, DEFAULT_MAP + 20);
        PSX_GOTO(ctx, 0x8001BC74);
    }
    PSX_RESUME(0x8001BC74)
    PSX_BLOCK(ctx, 0x8001BC74, 7) {
        INPUT_TRY(ldhu(ctx, V0, V1, 0));
        alu(ctx, V1, reg(ctx, V1) + 2);
        INPUT_TRY(sth(ctx, V0, A0, IN_MAP));
        INPUT_TRY(sth(ctx, V0, A1, IN_MAP));
        alu(ctx, A0, reg(ctx, A0) + 2);
        nops(ctx, 1);  // bne
        alu(ctx, A1, reg(ctx, A1) + 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0x8001BC74, 0x8001BC90);
    }
    PSX_RESUME(0x8001BC90)
    PSX_BLOCK(ctx, 0x8001BC90, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Edges of one record, a0 = record: +0x04 raw bits held over, +0x0E/+0x16 mapped bits newly
// set and cleared, with their splits (+0x18 keeps 0x0FF0).
//@psx routine game_input::record_edges 0x8001BCA4:0x7C
//@psx game 0x8001BCA4 game_input::record_edges
void record_edges(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RECORD_EDGES)
    PSX_BLOCK(ctx, 0x8001BCA4, 22) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_MAPPED));
        INPUT_TRY(ldhu(ctx, V1, A0, IN_MAPPED_LATCH));
        INPUT_TRY(ldhu(ctx, A1, A0, IN_RAW));
        INPUT_TRY(ldhu(ctx, A2, A0, IN_RAW_LATCH));
        alu(ctx, T0, reg(ctx, V0) ^ reg(ctx, V1));
        alu(ctx, A2, reg(ctx, A1) ^ reg(ctx, A2));
        alu(ctx, A2, ~reg(ctx, A2));
        alu(ctx, A1, reg(ctx, A1) & reg(ctx, A2));
        INPUT_TRY(sth(ctx, A1, A0, IN_RAW_HELD));
        alu(ctx, V0, reg(ctx, V0) & reg(ctx, T0));
        alu(ctx, V1, reg(ctx, V1) & reg(ctx, T0));
        INPUT_TRY(sth(ctx, V0, A0, IN_PRESSED));
        INPUT_TRY(sth(ctx, V1, A0, IN_RELEASED));
        alu(ctx, T1, reg(ctx, V0) & 0xFF00);
        INPUT_TRY(sth(ctx, T1, A0, IN_PRESSED_HI));
        alu(ctx, V0, reg(ctx, V0) & 0x00FF);
        INPUT_TRY(sth(ctx, V0, A0, IN_PRESSED_LO));
        alu(ctx, T1, reg(ctx, V1) & 0x0FF0);
        INPUT_TRY(sth(ctx, T1, A0, IN_RELEASED_HI));
        alu(ctx, V1, reg(ctx, V1) & 0x00FF);
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, V1, A0, IN_RELEASED_LO));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Latch of two records (a0, then a1): +0x02 := +0x00, +0x0C := +0x06.
//@psx routine game_input::latch_pair 0x8001BD20:0x24
//@psx game 0x8001BD20 game_input::latch_pair
void latch_pair(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LATCH_PAIR)
    PSX_BLOCK(ctx, 0x8001BD20, 9) {
        INPUT_TRY(ldhu(ctx, V0, A0, IN_RAW));
        INPUT_TRY(ldhu(ctx, V1, A0, IN_MAPPED));
        INPUT_TRY(sth(ctx, V0, A0, IN_RAW_LATCH));
        INPUT_TRY(sth(ctx, V1, A0, IN_MAPPED_LATCH));
        INPUT_TRY(ldhu(ctx, V0, A1, IN_RAW));
        INPUT_TRY(ldhu(ctx, V1, A1, IN_MAPPED));
        INPUT_TRY(sth(ctx, V0, A1, IN_RAW_LATCH));
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, V1, A1, IN_MAPPED_LATCH));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Per-frame input of a pair, a0 = side 0 (port 1), a1 = side 1 (port 2). Frame 0x20 (s0, s1,
// s2 = game-state record, ra).
//@psx routine game_input::read_input 0x8001BD44:0x104
//@psx game 0x8001BD44 game_input::read_input
//@psx game-resume 0x8001BD68 game_input::read_input
//@psx game-resume 0x8001BD74 game_input::read_input
//@psx game-resume 0x8001BD7C game_input::read_input
//@psx game-resume 0x8001BD84 game_input::read_input
void read_input(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_INPUT)
    PSX_BLOCK(ctx, 0x8001BD44, 9) {
        open_frame(ctx, 0x20);
        INPUT_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        alu(ctx, S0, reg(ctx, A0));
        alu(ctx, S1, reg(ctx, A1));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, GET_GAME_RECORD, 0x8001BD68, game_record);
    }
    PSX_RESUME(0x8001BD68)
    PSX_BLOCK(ctx, 0x8001BD68, 3) {
        alu(ctx, S2, reg(ctx, V0));
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0) + PAD_RECORD_0);
        PSX_CALL_NATIVE(ctx, DECAY_OUTPUT, 0x8001BD74, decay_output);
    }
    PSX_RESUME(0x8001BD74)
    PSX_BLOCK(ctx, 0x8001BD74, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S2) + PAD_RECORD_1);
        PSX_CALL_NATIVE(ctx, DECAY_OUTPUT, 0x8001BD7C, decay_output);
    }
    PSX_RESUME(0x8001BD7C)
    PSX_BLOCK(ctx, 0x8001BD7C, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S2));
        PSX_CALL_NATIVE(ctx, READ_PADS, 0x8001BD84, read_pads);
    }
    // w = pad word without l3 and r3 of either port.
    PSX_RESUME(0x8001BD84)
    PSX_BLOCK(ctx, 0x8001BD84, 7) {
        alu(ctx, V1, 0xF9FF0000);
        alu(ctx, V1, 0xF9FFF9FF);
        alu(ctx, A0, reg(ctx, V0) & reg(ctx, V1));
        ldbu(ctx, V1, S2, GAME_MODE);
        alu(ctx, V0, REPLAY_MODE);
        nops(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8001BDBC, 0x8001BDA0);
    }
    // Replay: keep the live word, take the table's word at the replay index, unmasked.
    PSX_RESUME(0x8001BDA0)
    PSX_BLOCK(ctx, 0x8001BDA0, 7) {
        INPUT_TRY(stw(ctx, A0, GP, GP_LIVE_PAD_WORD));
        INPUT_TRY(ldw(ctx, V0, GP, GP_REPLAY_INDEX));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) << 2);
        alu(ctx, AT, 0x80080000);
        alu(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        INPUT_TRY(ldw(ctx, A0, AT, static_cast<int16_t>(REPLAY_TABLE - 0x80080000)));
        PSX_GOTO(ctx, 0x8001BDBC);
    }
    PSX_RESUME(0x8001BDBC)
    PSX_BLOCK(ctx, 0x8001BDBC, 4) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_COMPUTER));
        nops(ctx, 3);  // nop; bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001BDD4, 0x8001BDCC);
    }
    PSX_RESUME(0x8001BDCC)
    PSX_BLOCK(ctx, 0x8001BDCC, 2) {
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, A0, S0, IN_RAW));
        PSX_GOTO(ctx, 0x8001BDE4);
    }
    // Computer-driven side: its own buttons plus start and select from the word.
    PSX_RESUME(0x8001BDD4)
    PSX_BLOCK(ctx, 0x8001BDD4, 4) {
        INPUT_TRY(ldhu(ctx, V0, S0, IN_RAW));
        alu(ctx, V1, reg(ctx, A0) & 0x0900);
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        INPUT_TRY(sth(ctx, V0, S0, IN_RAW));
        PSX_GOTO(ctx, 0x8001BDE4);
    }
    PSX_RESUME(0x8001BDE4)
    PSX_BLOCK(ctx, 0x8001BDE4, 5) {
        alu(ctx, A1, reg(ctx, A0) >> 16);
        INPUT_TRY(ldhu(ctx, V0, S1, IN_COMPUTER));
        nops(ctx, 3);  // nop; bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001BE00, 0x8001BDF8);
    }
    PSX_RESUME(0x8001BDF8)
    PSX_BLOCK(ctx, 0x8001BDF8, 2) {
        nops(ctx, 1);  // j
        INPUT_TRY(sth(ctx, A1, S1, IN_RAW));
        PSX_GOTO(ctx, 0x8001BE10);
    }
    PSX_RESUME(0x8001BE00)
    PSX_BLOCK(ctx, 0x8001BE00, 4) {
        INPUT_TRY(ldhu(ctx, V0, S1, IN_RAW));
        alu(ctx, V1, reg(ctx, A1) & 0x0900);
        alu(ctx, V0, reg(ctx, V0) | reg(ctx, V1));
        INPUT_TRY(sth(ctx, V0, S1, IN_RAW));
        PSX_GOTO(ctx, 0x8001BE10);
    }
    // Latch both.
    PSX_RESUME(0x8001BE10)
    PSX_BLOCK(ctx, 0x8001BE10, 14) {
        for (uint32_t r : {S0, S1}) {
            INPUT_TRY(ldhu(ctx, V0, r, IN_RAW));
            INPUT_TRY(ldhu(ctx, V1, r, IN_MAPPED));
            INPUT_TRY(sth(ctx, V0, r, IN_RAW_LATCH));
            INPUT_TRY(sth(ctx, V1, r, IN_MAPPED_LATCH));
        }
        INPUT_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 0x20);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The three counter arrays and the two byte arrays, a0 = record, k = 0 to 15.
//@psx routine game_input::clear_counters 0x8001C0E8:0x48
//@psx game 0x8001C0E8 game_input::clear_counters
//@psx game-resume 0x8001C0F4 game_input::clear_counters
void clear_counters(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_COUNTERS)
    PSX_BLOCK(ctx, 0x8001C0E8, 3) {
        alu(ctx, V0, reg(ctx, A0));
        alu(ctx, V1, reg(ctx, A0));
        alu(ctx, A1, reg(ctx, A0) + 16);
        PSX_GOTO(ctx, 0x8001C0F4);
    }
    PSX_RESUME(0x8001C0F4)
    PSX_BLOCK(ctx, 0x8001C0F4, 7) {
        INPUT_TRY(sth(ctx, ZERO, V0, IN_COUNTER_3));
        INPUT_TRY(sth(ctx, ZERO, V0, IN_PRESS_COUNT));
        stb(ctx, ZERO, V1, IN_RAPID);
        stb(ctx, ZERO, V1, IN_SCORE);
        alu(ctx, V1, reg(ctx, V1) + 1);
        nops(ctx, 1);  // bne
        alu(ctx, V0, reg(ctx, V0) + 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A1), 0x8001C0F4, 0x8001C110);
    }
    PSX_RESUME(0x8001C110)
    PSX_BLOCK(ctx, 0x8001C110, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
