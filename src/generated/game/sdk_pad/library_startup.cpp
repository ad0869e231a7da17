// Library start-up: the routine table, both port records cleared and prepared, the caller's
// receive buffers marked empty, the handler record filled; with the A0 0x28 zero-fill stub and
// the tail that stores table slots 6 to 8.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t RECORDS_BYTES = 2 * PORT_RECORD_SIZE;
constexpr uint32_t ACT_MAP_BYTES = 6;
constexpr uint32_t NO_REPLY = 0xFF;
constexpr uint32_t VECTOR_A0 = 0xA0;
constexpr uint32_t A0_ZERO_FILL = 0x28;

// lui v0, hi(value); addiu v0, lo(value); sw v0, slot(gp)
bool store_slot(CPUState* ctx, uint32_t slot, uint32_t value)
{
    lui(ctx, V0, value);
    li(ctx, V0, value, mask(V0));
    return sw(ctx, here(), V0, AT, at_word(ctx, slot));
}

} // namespace

// a0, a1 = the caller's receive buffers of ports 1 and 2; returns 1. s0 = a0, s1 = a1,
// s2 = record index, s3 = the record, a2/a3 = the actuator map fill.

//@psx routine sdk_pad::library_startup 0x80070E9C:0x160
//@psx game 0x80070E9C sdk_pad::library_startup
//@psx game-resume 0x80070ECC sdk_pad::library_startup
//@psx game-resume 0x80070F58 sdk_pad::library_startup
//@psx game-resume 0x80070F7C sdk_pad::library_startup
//@psx game-resume 0x80070FA4 sdk_pad::library_startup
//@psx game-resume 0x80070FB4 sdk_pad::library_startup
//@psx game-resume 0x80070FD0 sdk_pad::library_startup
//@psx game-resume 0x80070FD8 sdk_pad::library_startup
void library_startup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LIBRARY_STARTUP)
    // frame; active = 0; multitap word = 0; jal the table tail
    PSX_BLOCK(ctx, 0x80070E9C, 12) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 40);
        for (uint32_t r : {S0, S1, S2, S3})
            if (!sw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
                PSX_LEAVE();
        if (!sw(ctx, here(), RA, SP, 32))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        li(ctx, S1, reg(ctx, A1), mask(S1, A1));
        if (!sw(ctx, here(), ZERO, AT, at_word(ctx, LIBRARY_ACTIVE)) || !sw(ctx, here(), ZERO, AT, at_word(ctx, MULTITAP_REQUEST)))
            PSX_LEAVE();
        fill(ctx);
        PSX_CALL(ctx, FILL_TABLE_TAIL, 0x80070ECC);
    }
    // slots 0 to 5, the record base, slot 9; zero-fill both records
    PSX_RESUME(0x80070ECC)
    PSX_BLOCK(ctx, 0x80070ECC, 35) {
        const uint32_t slots[] = {FINISH_PORT, RESET_PORT, BYTE_TO_SEND, SEND_ENABLES, PORT_CODE, LOOKUP_RECORD};
        for (uint32_t i = 0; i < 6; ++i)
            if (!store_slot(ctx, ROUTINE_TABLE + 4 * i, slots[i]))
                PSX_LEAVE();
        if (!store_slot(ctx, PORT_RECORDS_PTR, PORT_1_RECORD) || !store_slot(ctx, SLOT_POST_PARSE, POST_PARSE))
            PSX_LEAVE();
        lui(ctx, A0, PORT_1_RECORD);
        li(ctx, A0, PORT_1_RECORD, mask(A0));
        li(ctx, A1, RECORDS_BYTES);
        fill(ctx);
        PSX_CALL(ctx, CALL_ZERO_FILL, 0x80070F58);
    }
    // the caller's buffers into +0x30; s2 = 0
    PSX_RESUME(0x80070F58)
    PSX_BLOCK(ctx, 0x80070F58, 9) {
        lui(ctx, V0, PORT_1_RECORD);
        li(ctx, V0, PORT_1_RECORD, mask(V0));
        if (!sw(ctx, here(), S0, V0, REC_RECEIVE) ||
            !sw(ctx, here(), S1, V0, static_cast<int16_t>(PORT_RECORD_SIZE + REC_RECEIVE)))
            PSX_LEAVE();
        li(ctx, S2, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070F7C);
    }
    // record s2: sub-records 0, own address, caller's buffer 0xFF 0x00, receive and transmit buffers
    PSX_RESUME(0x80070F7C)
    PSX_BLOCK(ctx, 0x80070F7C, 11) {
        li(ctx, S3, PORT_1_RECORD + reg(ctx, S2) * PORT_RECORD_SIZE, mask(S3, S2));
        if (!sw(ctx, here(), ZERO, S3, REC_SUB_RECORDS) || !sw(ctx, here(), S3, S3, REC_SELF) ||
            !lw(ctx, here(), V1, S3, REC_RECEIVE))
            PSX_LEAVE();
        li(ctx, V0, NO_REPLY);
        sb(ctx, here(), V0, V1, 0);
        sb(ctx, here(), ZERO, V1, 1);
        li(ctx, V0, RX_BUFFERS + PORT_BUFFER_SIZE * reg(ctx, S2), mask(V0, S2));
        if (!sw(ctx, here(), V0, S3, REC_RX_BUFFER))
            PSX_LEAVE();
        li(ctx, V0, TX_RECORDS + PORT_BUFFER_SIZE * reg(ctx, S2), mask(V0, S2));
        if (!sw(ctx, here(), V0, S3, REC_TX_RECORD))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80070FA4);
    }
    // a2 = the actuator map; a3 = 6
    PSX_RESUME(0x80070FA4)
    PSX_BLOCK(ctx, 0x80070FA4, 4) {
        li(ctx, A2, reg(ctx, S3) + REC_ACT_MAP, mask(A2, S3));
        li(ctx, A3, ACT_MAP_BYTES);
        li(ctx, V0, NO_REPLY);
        fill(ctx);
        PSX_GOTO(ctx, 0x80070FB4);
    }
    // map bytes 0xFF; then the next record
    PSX_RESUME(0x80070FB4)
    PSX_BLOCK(ctx, 0x80070FB4, 7) {
        sb(ctx, here(), V0, A2, 0);
        li(ctx, A2, reg(ctx, A2) + 1, mask(A2));
        li(ctx, A3, reg(ctx, A3) - 1, mask(A3));
        if (reg(ctx, A3) != 0) {
            fill(ctx);
            PSX_GOTO(ctx, 0x80070FB4);
        }
        li(ctx, S2, reg(ctx, S2) + 1, mask(S2));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S2) < 2, 0x80070F7C, 0x80070FD0);
    }
    // fill the handler record
    PSX_RESUME(0x80070FD0)
    PSX_BLOCK(ctx, 0x80070FD0, 2) {
        fill(ctx);
        PSX_CALL(ctx, FILL_HANDLER_RECORD, 0x80070FD8);
    }
    // active = 1; return 1
    PSX_RESUME(0x80070FD8)
    PSX_BLOCK(ctx, 0x80070FD8, 9) {
        li(ctx, V0, 1);
        if (!sw(ctx, here(), V0, AT, at_word(ctx, LIBRARY_ACTIVE)) || !lw(ctx, here(), RA, SP, 32))
            PSX_LEAVE();
        for (uint32_t r : {S3, S2, S1, S0})
            if (!lw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
                PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 0x28 (zero fill): t2 = 0xA0; jr t2; t1 = 0x28. The word after it runs on into the table tail.

//@psx routine sdk_pad::call_zero_fill 0x800714FC:0x10
//@psx game 0x800714FC sdk_pad::call_zero_fill
//@psx game-resume 0x80071508 sdk_pad::call_zero_fill
void call_zero_fill(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CALL_ZERO_FILL)
    PSX_BLOCK(ctx, 0x800714FC, 3) {
        step(ctx, 0);
        set(ctx, T2, VECTOR_A0);
        step(ctx, mask(T2));
        step(ctx, 0);
        set(ctx, T1, A0_ZERO_FILL);
        PSX_JUMP(ctx, VECTOR_A0);
    }
    PSX_RESUME(0x80071508)
    PSX_BLOCK(ctx, 0x80071508, 1) {
        steps(ctx, 1);
        rk::block_end(ctx, FILL_TABLE_TAIL);
        if (psx_game_text_native_ok(FILL_TABLE_TAIL)) {
            ctx->pc = 0;
            fill_table_tail(ctx);
        } else {
            ctx->pc = FILL_TABLE_TAIL;
        }
        PSX_LEAVE();
    }
    PSX_ROUTINE_END(ctx)
}

// Slots 6, 7 and 8: builder dispatcher, readiness check, reply-parse dispatcher.

//@psx routine sdk_pad::fill_table_tail 0x8007150C:0x34
//@psx game 0x8007150C sdk_pad::fill_table_tail
void fill_table_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILL_TABLE_TAIL)
    PSX_BLOCK(ctx, 0x8007150C, 13) {
        if (!store_slot(ctx, SLOT_BUILDER, BUILDER_DISPATCH) ||
            !store_slot(ctx, SLOT_BUILDER + 4, READY_CHECK) || !store_slot(ctx, SLOT_PARSE_REPLY, PARSE_REPLY))
            PSX_LEAVE();
        fill(ctx);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
