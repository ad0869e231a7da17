// The debug-text formatter: a variadic front end, and the formatter that appends a format's
// text to a stream (signed decimal, hexadecimal, character and string conversions with a zero
// flag and a width). The formatter reaches its conversion handlers through the game's table
// with an indirect jump, so its body is shared by the formatter and the five handler entries.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t FORMAT_FRAME = 0x238;
constexpr int16_t CONVERSION_END = 0x210;  // also the argument pointer's slot
constexpr int16_t ARG_POINTER = 0x210;
constexpr int16_t HOME_A0 = 0x238, HOME_A1 = 0x23C, HOME_A2 = 0x240;
constexpr uint32_t CONVERSION_TABLE = 0x8001267C;
constexpr uint32_t HEX_DIGITS_WORD = 0x8007A76C;
constexpr uint32_t FIRST_CONVERSION = 'X', CONVERSIONS = 33;
constexpr uint32_t DIVIDE_BY_TEN = 0xCCCCCCCD;

constexpr uint32_t HANDLER_DECIMAL = 0x80068B08;
constexpr uint32_t HANDLER_JOIN = 0x80068C40;

// A put of a0: length + 1 written back, the byte stored at text + length - 1, then v1 = capacity
// < length for the block's branch to the failure exit (10 instructions with the branch and its
// slot). The store comes before the test, so a failing put writes one byte past the slice.
bool put(CPUState* ctx)
{
    if (!lw(ctx, here(), V0, S0, STREAM_LENGTH) || !lw(ctx, here(), V1, S0, STREAM_CAPACITY) ||
        !lw(ctx, here(), T0, S0, STREAM_TEXT))
        return false;
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) + 1);
    if (!sw(ctx, here(), V0, S0, STREAM_LENGTH))
        return false;
    steps(ctx, 1);
    set(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
    sb(ctx, here(), A0, T0, -1);
    steps(ctx, 3);  // slt v1, v1, v0; bne v1, zero; nop
    set(ctx, V1, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0);
    return true;
}

// The next argument word's address into t0, the pointer advanced: lw t0; nop; (the caller's
// load); addiu; sw: the two instructions before the caller's load.
bool argument_pointer(CPUState* ctx)
{
    if (!lw(ctx, here(), T0, SP, ARG_POINTER))
        return false;
    steps(ctx, 1);
    return true;
}

bool advance_argument(CPUState* ctx)
{
    steps(ctx, 1);
    set(ctx, T0, reg(ctx, T0) + 4);
    return sw(ctx, here(), T0, SP, ARG_POINTER);
}

} // namespace

void print_stream(CPUState* ctx);
void format_body(CPUState* ctx, uint32_t entry);

// Front end: a0-a3 to the caller's home slots, then on into the formatter.
//@psx routine sdk_gpu::print_front 0x80068960:0x10
//@psx game 0x80068960 sdk_gpu::print_front
void print_front(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PRINT_FRONT)
    PSX_BLOCK(ctx, 0x80068960, 4) {
        GPU_TRY(sw(ctx, 0x80068960, A0, SP, 0));
        GPU_TRY(sw(ctx, 0x80068964, A1, SP, 4));
        GPU_TRY(sw(ctx, 0x80068968, A2, SP, 8));
        GPU_TRY(sw(ctx, 0x8006896C, A3, SP, 12));
        block_end(ctx, PRINT_STREAM);
        if (psx_game_text_native_ok(PRINT_STREAM)) {
            ctx->pc = 0;
            print_stream(ctx);
        } else {
            ctx->pc = PRINT_STREAM;
        }
        PSX_LEAVE();
    }
    PSX_ROUTINE_END(ctx)
}

// Formatter (stream form: a0 id below the count, a1 format, values from the a2 home slot;
// otherwise a0 format for the current stream, values from the a1 home slot): returns the
// stream's length, or -1. It runs in the shared body; its own rows are those reached before the
// first conversion. Frame of 0x238: conversion area sp+16..0x20F, argument pointer sp+0x210,
// s0-s5 sp+0x218..0x22C, ra sp+0x230. s0 record, s1 format, s2 width, s3 zero flag, s5 source,
// a1 count (the caller's a1 until a handler sets it).
//@psx routine sdk_gpu::print_stream 0x80068970:0x3B0
//@psx game 0x80068970 sdk_gpu::print_stream
//@psx game-resume 0x800689A0 sdk_gpu::print_stream
//@psx game-resume 0x800689B8 sdk_gpu::print_stream
//@psx game-resume 0x800689E8 sdk_gpu::format_body
//@psx game-resume 0x800689F0 sdk_gpu::print_stream
//@psx game-resume 0x800689F8 sdk_gpu::print_stream
//@psx game-resume 0x80068A30 sdk_gpu::print_stream
//@psx game-resume 0x80068A40 sdk_gpu::print_stream
//@psx game-resume 0x80068A4C sdk_gpu::format_body
//@psx game-resume 0x80068A5C sdk_gpu::format_body
//@psx game-resume 0x80068A64 sdk_gpu::format_body
//@psx game-resume 0x80068A78 sdk_gpu::format_body
//@psx game-resume 0x80068A80 sdk_gpu::format_body
//@psx game-resume 0x80068A90 sdk_gpu::format_body
//@psx game-resume 0x80068AB0 sdk_gpu::format_body
//@psx game-resume 0x80068AB8 sdk_gpu::format_body
//@psx game-resume 0x80068ABC sdk_gpu::format_body
//@psx game-resume 0x80068ACC sdk_gpu::format_body
//@psx game-resume 0x80068AE4 sdk_gpu::format_body
//@psx game-resume 0x80068AFC sdk_gpu::format_body
//@psx game 0x80068B08 sdk_gpu::format_body
//@psx game-resume 0x80068B24 sdk_gpu::format_body
//@psx game-resume 0x80068B2C sdk_gpu::format_body
//@psx game-resume 0x80068B30 sdk_gpu::format_body
//@psx game-resume 0x80068B6C sdk_gpu::format_body
//@psx game-resume 0x80068B74 sdk_gpu::format_body
//@psx game 0x80068B88 sdk_gpu::format_body
//@psx game-resume 0x80068BA0 sdk_gpu::format_body
//@psx game-resume 0x80068BC8 sdk_gpu::format_body
//@psx game-resume 0x80068BD0 sdk_gpu::format_body
//@psx game-resume 0x80068BDC sdk_gpu::format_body
//@psx game 0x80068C00 sdk_gpu::format_body
//@psx game 0x80068C20 sdk_gpu::format_body
//@psx game-resume 0x80068C3C sdk_gpu::format_body
//@psx game 0x80068C40 sdk_gpu::format_body
//@psx game-resume 0x80068C4C sdk_gpu::format_body
//@psx game-resume 0x80068C74 sdk_gpu::format_body
//@psx game-resume 0x80068C7C sdk_gpu::format_body
//@psx game-resume 0x80068C80 sdk_gpu::format_body
//@psx game-resume 0x80068C8C sdk_gpu::format_body
//@psx game-resume 0x80068CB8 sdk_gpu::format_body
//@psx game-resume 0x80068CC4 sdk_gpu::format_body
//@psx game-resume 0x80068CEC sdk_gpu::format_body
//@psx game-resume 0x80068CFC sdk_gpu::format_body
void print_stream(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PRINT_STREAM)
    format_body(ctx, PRINT_STREAM);
    PSX_LEAVE();
    PSX_RESUME(0x800689A0)
    ctx->pc = 0x800689A0;
    format_body(ctx, 0);
    PSX_LEAVE();
    PSX_RESUME(0x800689B8)
    ctx->pc = 0x800689B8;
    format_body(ctx, 0);
    PSX_LEAVE();
    PSX_RESUME(0x800689F0)
    ctx->pc = 0x800689F0;
    format_body(ctx, 0);
    PSX_LEAVE();
    PSX_RESUME(0x800689F8)
    ctx->pc = 0x800689F8;
    format_body(ctx, 0);
    PSX_LEAVE();
    PSX_RESUME(0x80068A30)
    ctx->pc = 0x80068A30;
    format_body(ctx, 0);
    PSX_LEAVE();
    PSX_RESUME(0x80068A40)
    ctx->pc = 0x80068A40;
    format_body(ctx, 0);
    PSX_LEAVE();
    PSX_ROUTINE_END(ctx)
}

// The formatter's body with its six entries: the start and the five handlers.
//@psx alias sdk_gpu::format_body 0x80068970:0x3B0
void format_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x80068970)
    PSX_BLOCK(ctx, 0x80068970, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FORMAT_FRAME);
        GPU_TRY(sw(ctx, 0x80068974, S0, SP, 0x218));
        GPU_TRY(sw(ctx, 0x80068978, S1, SP, 0x21C));
        GPU_TRY(sw(ctx, 0x8006897C, S2, SP, 0x220));
        GPU_TRY(sw(ctx, 0x80068980, S3, SP, 0x224));
        GPU_TRY(sw(ctx, 0x80068984, S4, SP, 0x228));
        GPU_TRY(sw(ctx, 0x80068988, S5, SP, 0x22C));
        GPU_TRY(sw(ctx, 0x8006898C, RA, SP, 0x230));
        GPU_TRY(sw(ctx, 0x80068990, A0, SP, HOME_A0));
        steps(ctx, 2);  // addiu v0, sp, 0x23C; bltz a0
        set(ctx, V0, reg(ctx, SP) + HOME_A1);
        GPU_TRY(sw(ctx, 0x8006899C, V0, SP, ARG_POINTER));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) < 0, 0x800689F0, 0x800689A0);
    }
    PSX_RESUME(0x800689A0)
    PSX_BLOCK(ctx, 0x800689A0, 6) {
        GPU_TRY(load_word(ctx, V0, STREAM_COUNT));
        steps(ctx, 4);  // nop; slt v0, a0, v0; beq v0, zero; nop
        const bool open = static_cast<int32_t>(reg(ctx, A0)) < static_cast<int32_t>(reg(ctx, V0));
        set(ctx, V0, open ? 1 : 0);
        PSX_BRANCH(ctx, !open, 0x800689F0, 0x800689B8);
    }
    // Stream form.
    PSX_RESUME(0x800689B8)
    PSX_BLOCK(ctx, 0x800689B8, 12) {
        GPU_TRY(lw(ctx, 0x800689B8, S1, SP, HOME_A1));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, SP) + HOME_A2);
        GPU_TRY(sw(ctx, 0x800689C0, V0, SP, ARG_POINTER));
        GPU_TRY(lw(ctx, 0x800689C4, V0, SP, HOME_A0));
        steps(ctx, 8);  // record of the id: sll; addu; sll; lui; addiu; addu; b; nop
        set(ctx, S0, STREAM_TABLE + STREAM_BYTES * reg(ctx, V0));
        PSX_GOTO(ctx, 0x80068A30);
    }
    PSX_RESUME(0x800689E8)
    PSX_BLOCK(ctx, 0x800689E8, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80068CFC);
    }
    // Current-stream form.
    PSX_RESUME(0x800689F0)
    PSX_BLOCK(ctx, 0x800689F0, 2) {
        steps(ctx, 2);  // move s1, a0; lui v0
        set(ctx, S1, reg(ctx, A0));
        set(ctx, V0, hi_part(CURRENT_STREAM));
        PSX_GOTO(ctx, 0x800689F8);
    }
    PSX_RESUME(0x800689F8)
    PSX_BLOCK(ctx, 0x800689F8, 14) {
        GPU_TRY(lw(ctx, 0x800689F8, V0, V0, lo_part(CURRENT_STREAM)));
        steps(ctx, 1);
        GPU_TRY(sw(ctx, 0x80068A00, V0, SP, HOME_A0));
        steps(ctx, 6);
        set(ctx, S0, STREAM_TABLE + STREAM_BYTES * reg(ctx, V0));
        GPU_TRY(lw(ctx, 0x80068A1C, V0, S0, STREAM_TEXT));
        steps(ctx, 4);  // nop; nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800689E8, 0x80068A30);
    }
    PSX_RESUME(0x80068A30)
    PSX_BLOCK(ctx, 0x80068A30, 4) {
        GPU_TRY(lw(ctx, 0x80068A30, V1, S0, STREAM_LENGTH));
        GPU_TRY(lw(ctx, 0x80068A34, V0, S0, STREAM_CAPACITY));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80068A40);
    }
    PSX_RESUME(0x80068A40)
    PSX_BLOCK(ctx, 0x80068A40, 3) {
        steps(ctx, 3);
        const bool over = static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, V1));
        set(ctx, V0, over ? 1 : 0);
        PSX_BRANCH(ctx, over, 0x800689E8, 0x80068A4C);
    }
    // Format loop.
    PSX_RESUME(0x80068A4C)
    PSX_BLOCK(ctx, 0x80068A4C, 4) {
        lb(ctx, A0, S1, 0, true);
        steps(ctx, 3);  // nop; beq a0, zero; li v0, '%'
        const bool end = reg(ctx, A0) == 0;
        set(ctx, V0, '%');
        PSX_BRANCH(ctx, end, 0x80068AE4, 0x80068A5C);
    }
    PSX_RESUME(0x80068A5C)
    PSX_BLOCK(ctx, 0x80068A5C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, V0), 0x80068CC4, 0x80068A64);
    }
    PSX_RESUME(0x80068A64)
    PSX_BLOCK(ctx, 0x80068A64, 5) {
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, S1) + 1);
        lb(ctx, A0, S1, 0, true);
        steps(ctx, 3);  // nop; beq a0, v0; move s2, zero
        set(ctx, S2, 0);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V0), 0x80068CC4, 0x80068A78);
    }
    // Conversion: zero flag, width, then the handler of the conversion character.
    PSX_RESUME(0x80068A78)
    PSX_BLOCK(ctx, 0x80068A78, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0) ^ '0');
        set(ctx, S3, reg(ctx, V0) == 0 ? 1 : 0);
        PSX_GOTO(ctx, 0x80068A80);
    }
    PSX_RESUME(0x80068A80)
    PSX_BLOCK(ctx, 0x80068A80, 4) {
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, A0) - '0' < 10 ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80068AB0, 0x80068A90);
    }
    PSX_RESUME(0x80068A90)
    PSX_BLOCK(ctx, 0x80068A90, 8) {
        steps(ctx, 7);  // width * 10 + digit; advance; b
        set(ctx, S2, reg(ctx, S2) * 10 + reg(ctx, A0) - '0');
        set(ctx, S1, reg(ctx, S1) + 1);
        lb(ctx, A0, S1, 0, true);
        PSX_GOTO(ctx, 0x80068A80);
    }
    PSX_RESUME(0x80068AB0)
    PSX_BLOCK(ctx, 0x80068AB0, 2) {
        steps(ctx, 2);  // bgtz s2; addiu s5, sp, 0x210
        set(ctx, S5, reg(ctx, SP) + CONVERSION_END);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S2)) > 0, 0x80068ABC, 0x80068AB8);
    }
    PSX_RESUME(0x80068AB8)
    PSX_BLOCK(ctx, 0x80068AB8, 1) {
        steps(ctx, 1);
        set(ctx, S2, 1);
        PSX_GOTO(ctx, 0x80068ABC);
    }
    PSX_RESUME(0x80068ABC)
    PSX_BLOCK(ctx, 0x80068ABC, 4) {
        steps(ctx, 4);  // addiu v0, a0, -88; sltiu v1, v0, 33; beq v1, zero; sll v0, v0, 2
        set(ctx, V0, reg(ctx, A0) - FIRST_CONVERSION);
        set(ctx, V1, reg(ctx, V0) < CONVERSIONS ? 1 : 0);
        set(ctx, V0, reg(ctx, V0) << 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80068C40, 0x80068ACC);
    }
    PSX_RESUME(0x80068ACC)
    PSX_BLOCK(ctx, 0x80068ACC, 6) {
        lui(ctx, AT, hi_part(CONVERSION_TABLE));
        steps(ctx, 1);
        set(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        GPU_TRY(lw(ctx, 0x80068AD4, V0, AT, lo_part(CONVERSION_TABLE)));
        steps(ctx, 3);  // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    // End of the format: the terminator when the length is within the capacity (at index
    // capacity when equal), then the length.
    PSX_RESUME(0x80068AE4)
    PSX_BLOCK(ctx, 0x80068AE4, 6) {
        GPU_TRY(lw(ctx, 0x80068AE4, V0, S0, STREAM_LENGTH));
        GPU_TRY(lw(ctx, 0x80068AE8, V1, S0, STREAM_CAPACITY));
        GPU_TRY(lw(ctx, 0x80068AEC, T0, S0, STREAM_TEXT));
        steps(ctx, 3);  // slt v1, v1, v0; bne v1, zero; addu t0, t0, v0
        const bool over = static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, V0));
        set(ctx, V1, over ? 1 : 0);
        set(ctx, T0, reg(ctx, T0) + reg(ctx, V0));
        PSX_BRANCH(ctx, over, 0x80068CFC, 0x80068AFC);
    }
    PSX_RESUME(0x80068AFC)
    PSX_BLOCK(ctx, 0x80068AFC, 2) {
        steps(ctx, 1);  // b
        sb(ctx, 0x80068B00, ZERO, T0, 0);
        PSX_GOTO(ctx, 0x80068CFC);
    }
    // Signed decimal.
    PSX_ALIAS_ENTRY(0x80068B08)
    PSX_BLOCK(ctx, 0x80068B08, 7) {
        GPU_TRY(argument_pointer(ctx));
        GPU_TRY(lw(ctx, 0x80068B10, V0, T0, 0));
        GPU_TRY(advance_argument(ctx));
        steps(ctx, 2);  // bgez v0; move t1, zero
        set(ctx, T1, 0);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, 0x80068B2C, 0x80068B24);
    }
    PSX_RESUME(0x80068B24)
    PSX_BLOCK(ctx, 0x80068B24, 2) {
        steps(ctx, 2);
        set(ctx, T1, '-');
        set(ctx, V0, 0 - reg(ctx, V0));
        PSX_GOTO(ctx, 0x80068B2C);
    }
    PSX_RESUME(0x80068B2C)
    PSX_BLOCK(ctx, 0x80068B2C, 1) {
        steps(ctx, 1);
        set(ctx, A1, 0);
        PSX_GOTO(ctx, 0x80068B30);
    }
    PSX_RESUME(0x80068B30)
    PSX_BLOCK(ctx, 0x80068B30, 15) {
        li(ctx, V1, DIVIDE_BY_TEN);
        multu(ctx, V0, V1);
        steps(ctx, 2);  // addiu s5, s5, -1; addiu a1, a1, 1
        set(ctx, S5, reg(ctx, S5) - 1);
        set(ctx, A1, reg(ctx, A1) + 1);
        mfhi(ctx, T2);
        steps(ctx, 6);  // srl t2, 3; t3 = 10 t2; subu; addiu '0'
        set(ctx, T2, reg(ctx, T2) >> 3);
        set(ctx, T3, reg(ctx, V0) - reg(ctx, T2) * 10 + '0');
        sb(ctx, 0x80068B60, T3, S5, 0);
        steps(ctx, 2);  // bne t2, zero; move v0, t2
        set(ctx, V0, reg(ctx, T2));
        PSX_BRANCH(ctx, reg(ctx, T2) != 0, 0x80068B30, 0x80068B6C);
    }
    PSX_RESUME(0x80068B6C)
    PSX_BLOCK(ctx, 0x80068B6C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0x80068C40, 0x80068B74);
    }
    PSX_RESUME(0x80068B74)
    PSX_BLOCK(ctx, 0x80068B74, 4) {
        steps(ctx, 1);
        set(ctx, S5, reg(ctx, S5) - 1);
        sb(ctx, 0x80068B78, T1, S5, 0);
        steps(ctx, 2);  // b; addiu a1, a1, 1
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_GOTO(ctx, 0x80068C40);
    }
    // Hexadecimal.
    PSX_ALIAS_ENTRY(0x80068B88)
    PSX_BLOCK(ctx, 0x80068B88, 6) {
        GPU_TRY(argument_pointer(ctx));
        GPU_TRY(lw(ctx, 0x80068B90, V0, T0, 0));
        GPU_TRY(advance_argument(ctx));
        steps(ctx, 1);
        set(ctx, A1, 0);
        PSX_GOTO(ctx, 0x80068BA0);
    }
    PSX_RESUME(0x80068BA0)
    PSX_BLOCK(ctx, 0x80068BA0, 10) {
        GPU_TRY(load_word(ctx, T1, HEX_DIGITS_WORD));
        steps(ctx, 2);  // andi t2, v0, 15; addu t1, t1, t2
        set(ctx, T1, reg(ctx, T1) + (reg(ctx, V0) & 15));
        lb(ctx, T1, T1, 0, false);
        steps(ctx, 1);
        set(ctx, S5, reg(ctx, S5) - 1);
        sb(ctx, 0x80068BB8, T1, S5, 0);
        steps(ctx, 3);  // srl v0, v0, 4; bne v0, zero; addiu a1, a1, 1
        set(ctx, V0, reg(ctx, V0) >> 4);
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80068BA0, 0x80068BC8);
    }
    PSX_RESUME(0x80068BC8)
    PSX_BLOCK(ctx, 0x80068BC8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x80068C40, 0x80068BD0);
    }
    PSX_RESUME(0x80068BD0)
    PSX_BLOCK(ctx, 0x80068BD0, 3) {
        steps(ctx, 3);  // slt v0, a1, s2; beq v0, zero; li v0, '0'
        const bool short_ = static_cast<int32_t>(reg(ctx, A1)) < static_cast<int32_t>(reg(ctx, S2));
        set(ctx, V0, '0');
        PSX_BRANCH(ctx, !short_, 0x80068C40, 0x80068BDC);
    }
    PSX_RESUME(0x80068BDC)
    PSX_BLOCK(ctx, 0x80068BDC, 5) {
        steps(ctx, 1);
        set(ctx, S5, reg(ctx, S5) - 1);
        sb(ctx, 0x80068BE0, V0, S5, 0);
        steps(ctx, 3);  // addiu a1, a1, 1; b; nop
        set(ctx, A1, reg(ctx, A1) + 1);
        PSX_GOTO(ctx, 0x80068BD0);
    }
    // Character: the lowest byte of the argument word.
    PSX_ALIAS_ENTRY(0x80068C00)
    PSX_BLOCK(ctx, 0x80068C00, 8) {
        GPU_TRY(lw(ctx, 0x80068C00, T0, SP, ARG_POINTER));
        steps(ctx, 1);
        set(ctx, S5, reg(ctx, S5) - 1);
        lb(ctx, V0, T0, 0, false);
        GPU_TRY(advance_argument(ctx));
        sb(ctx, 0x80068C14, V0, S5, 0);
        steps(ctx, 2);  // b; li a1, 1
        set(ctx, A1, 1);
        PSX_GOTO(ctx, 0x80068C40);
    }
    // String: its own characters, counted by the BIOS.
    PSX_ALIAS_ENTRY(0x80068C20)
    PSX_BLOCK(ctx, 0x80068C20, 7) {
        GPU_TRY(argument_pointer(ctx));
        GPU_TRY(lw(ctx, 0x80068C28, S5, T0, 0));
        GPU_TRY(advance_argument(ctx));
        steps(ctx, 2);  // jal; move a0, s5
        set(ctx, A0, reg(ctx, S5));
        PSX_CALL(ctx, BIOS_STRLEN, 0x80068C3C);
    }
    PSX_RESUME(0x80068C3C)
    PSX_BLOCK(ctx, 0x80068C3C, 1) {
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80068C40);
    }
    // Join: spaces up to the width, then count characters from the source.
    PSX_ALIAS_ENTRY(0x80068C40)
    PSX_BLOCK(ctx, 0x80068C40, 3) {
        steps(ctx, 3);  // slt v0, a1, s2; beq v0, zero; li a0, ' '
        const bool short_ = static_cast<int32_t>(reg(ctx, A1)) < static_cast<int32_t>(reg(ctx, S2));
        set(ctx, V0, short_ ? 1 : 0);
        set(ctx, A0, ' ');
        PSX_BRANCH(ctx, !short_, 0x80068C7C, 0x80068C4C);
    }
    PSX_RESUME(0x80068C4C)
    PSX_BLOCK(ctx, 0x80068C4C, 10) {
        GPU_TRY(put(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800689E8, 0x80068C74);
    }
    PSX_RESUME(0x80068C74)
    PSX_BLOCK(ctx, 0x80068C74, 2) {
        steps(ctx, 2);  // b; addiu s2, s2, -1
        set(ctx, S2, reg(ctx, S2) - 1);
        PSX_GOTO(ctx, 0x80068C40);
    }
    PSX_RESUME(0x80068C7C)
    PSX_BLOCK(ctx, 0x80068C7C, 1) {
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, A1) - 1);
        PSX_GOTO(ctx, 0x80068C80);
    }
    PSX_RESUME(0x80068C80)
    PSX_BLOCK(ctx, 0x80068C80, 3) {
        steps(ctx, 3);  // li v0, -1; beq a1, v0; nop
        set(ctx, V0, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0xFFFFFFFF, 0x80068CEC, 0x80068C8C);
    }
    PSX_RESUME(0x80068C8C)
    PSX_BLOCK(ctx, 0x80068C8C, 11) {
        lb(ctx, A0, S5, 0, true);
        GPU_TRY(put(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800689E8, 0x80068CB8);
    }
    PSX_RESUME(0x80068CB8)
    PSX_BLOCK(ctx, 0x80068CB8, 3) {
        steps(ctx, 3);  // addiu s5, s5, 1; b; addiu a1, a1, -1
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, A1, reg(ctx, A1) - 1);
        PSX_GOTO(ctx, 0x80068C80);
    }
    // A plain character (or '%%').
    PSX_RESUME(0x80068CC4)
    PSX_BLOCK(ctx, 0x80068CC4, 10) {
        GPU_TRY(put(ctx));
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800689E8, 0x80068CEC);
    }
    PSX_RESUME(0x80068CEC)
    PSX_BLOCK(ctx, 0x80068CEC, 3) {
        steps(ctx, 3);  // addiu s1, s1, 1; b; nop
        set(ctx, S1, reg(ctx, S1) + 1);
        PSX_GOTO(ctx, 0x80068A4C);
    }
    PSX_RESUME(0x80068CFC)
    PSX_BLOCK(ctx, 0x80068CFC, 9) {
        GPU_TRY(lw(ctx, 0x80068CFC, RA, SP, 0x230));
        GPU_TRY(lw(ctx, 0x80068D00, S5, SP, 0x22C));
        GPU_TRY(lw(ctx, 0x80068D04, S4, SP, 0x228));
        GPU_TRY(lw(ctx, 0x80068D08, S3, SP, 0x224));
        GPU_TRY(lw(ctx, 0x80068D0C, S2, SP, 0x220));
        GPU_TRY(lw(ctx, 0x80068D10, S1, SP, 0x21C));
        GPU_TRY(lw(ctx, 0x80068D14, S0, SP, 0x218));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + FORMAT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace sdk_gpu
