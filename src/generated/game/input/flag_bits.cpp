// The two low bits of a 16-bit flag half (a game object's +0xA): the bit operation by op code
// through the game's jump table, with its five case entries; the two face setters; the tests.
#include "input.h"

namespace game_input {

using namespace rk;

namespace {

constexpr int16_t OBJECT_FACING = 0x8, OBJECT_FLAGS = 0xA;

// A face setter: facing half := facing, then the op code on the flag half (frame 0x18, ra).
// 7 instructions up to the call.
bool face_and_call(CPUState* ctx, uint32_t facing, uint32_t op)
{
    open_frame(ctx, 0x18);
    if (!stw(ctx, RA, SP, 0x10))
        return false;
    alu(ctx, V0, facing);
    if (!sth(ctx, V0, A0, OBJECT_FACING))
        return false;
    alu(ctx, A0, reg(ctx, A0) + OBJECT_FLAGS);
    nops(ctx, 1);  // jal
    alu(ctx, A1, op);
    return true;
}

} // namespace

// Face 0x8000 and op code 3, a0 = game object.
//@psx routine game_input::face_left 0x8001D0D8:0x2C
//@psx game 0x8001D0D8 game_input::face_left
//@psx game-resume 0x8001D0F4 game_input::face_left
void face_left(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FACE_LEFT)
    PSX_BLOCK(ctx, 0x8001D0D8, 7) {
        INPUT_TRY(face_and_call(ctx, 0x8000, 3));
        PSX_CALL_NATIVE_ENTRY(ctx, FLAG_OP, 0x8001D0F4, flag_op_body);
    }
    PSX_RESUME(0x8001D0F4)
    PSX_BLOCK(ctx, 0x8001D0F4, 4) {
        INPUT_TRY(ldw(ctx, RA, SP, 0x10));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Face 0x2000 and op code 1, a0 = game object.
//@psx routine game_input::face_right 0x8001D104:0x2C
//@psx game 0x8001D104 game_input::face_right
//@psx game-resume 0x8001D120 game_input::face_right
void face_right(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FACE_RIGHT)
    PSX_BLOCK(ctx, 0x8001D104, 7) {
        INPUT_TRY(face_and_call(ctx, 0x2000, 1));
        PSX_CALL_NATIVE_ENTRY(ctx, FLAG_OP, 0x8001D120, flag_op_body);
    }
    PSX_RESUME(0x8001D120)
    PSX_BLOCK(ctx, 0x8001D120, 4) {
        INPUT_TRY(ldw(ctx, RA, SP, 0x10));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 0x18);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Bit operation by op code: a0 = the half, a1 = op code (low 16 bits). Codes 5 and above return
// at once; otherwise the word of the game's table at 0x8001036C + 4 × op is where the code goes
// on. The five case entries load the half, apply their operation and store it at the tail.
//@psx alias game_input::flag_op_body 0x8001D130:0x74
//@psx game 0x8001D130 game_input::flag_op_body
//@psx game 0x8001D15C game_input::flag_op_body
//@psx game 0x8001D168 game_input::flag_op_body
//@psx game 0x8001D174 game_input::flag_op_body
//@psx game 0x8001D180 game_input::flag_op_body
//@psx game 0x8001D18C game_input::flag_op_body
void flag_op_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    PSX_ALIAS_ENTRY(0x8001D130)
    PSX_BLOCK(ctx, 0x8001D130, 4) {
        alu(ctx, A1, reg(ctx, A1) & 0xFFFF);
        alu(ctx, V0, reg(ctx, A1) < 5 ? 1 : 0);
        nops(ctx, 1);  // beqz
        const bool out_of_range = reg(ctx, V0) == 0;
        alu(ctx, V0, reg(ctx, A1) << 2);  // delay slot
        PSX_BRANCH(ctx, out_of_range, 0x8001D158, 0x8001D140);
    }
    PSX_RESUME(0x8001D140)
    PSX_BLOCK(ctx, 0x8001D140, 6) {
        alu(ctx, AT, FLAG_OP_TABLE & 0xFFFF0000);
        alu(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        INPUT_TRY(ldw(ctx, V0, AT, static_cast<int16_t>(FLAG_OP_TABLE & 0xFFFF)));
        nops(ctx, 3);  // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0x8001D158)
    PSX_BLOCK(ctx, 0x8001D158, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_ENTRY(0x8001D15C)
    PSX_BLOCK(ctx, 0x8001D15C, 3) {
        INPUT_TRY(ldhu(ctx, V0, A0, 0));
        nops(ctx, 1);  // j
        alu(ctx, V0, reg(ctx, V0) & 0xFFFE);
        PSX_GOTO(ctx, 0x8001D198);
    }
    PSX_ALIAS_ENTRY(0x8001D168)
    PSX_BLOCK(ctx, 0x8001D168, 3) {
        INPUT_TRY(ldhu(ctx, V0, A0, 0));
        nops(ctx, 1);  // j
        alu(ctx, V0, reg(ctx, V0) | 1);
        PSX_GOTO(ctx, 0x8001D198);
    }
    PSX_ALIAS_ENTRY(0x8001D174)
    PSX_BLOCK(ctx, 0x8001D174, 3) {
        INPUT_TRY(ldhu(ctx, V0, A0, 0));
        nops(ctx, 1);  // j
        alu(ctx, V0, reg(ctx, V0) & 0xFFFE);
        PSX_GOTO(ctx, 0x8001D198);
    }
    PSX_ALIAS_ENTRY(0x8001D180)
    PSX_BLOCK(ctx, 0x8001D180, 3) {
        INPUT_TRY(ldhu(ctx, V0, A0, 0));
        nops(ctx, 1);  // j
        alu(ctx, V0, reg(ctx, V0) | 2);
        PSX_GOTO(ctx, 0x8001D198);
    }
    PSX_ALIAS_ENTRY(0x8001D18C)
    PSX_BLOCK(ctx, 0x8001D18C, 3) {
        INPUT_TRY(ldhu(ctx, V0, A0, 0));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) & 0xFFFD);
        PSX_GOTO(ctx, 0x8001D198);
    }
    PSX_RESUME(0x8001D198)
    PSX_BLOCK(ctx, 0x8001D198, 2) {
        nops(ctx, 1);  // jr ra
        INPUT_TRY(sth(ctx, V0, A0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

// v0 = a0 AND 1.
//@psx routine game_input::bit_0 0x8001D1A4:0x8
//@psx game 0x8001D1A4 game_input::bit_0
void bit_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIT_0)
    PSX_BLOCK(ctx, 0x8001D1A4, 2) {
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, A0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = bit 1 of a0.
//@psx routine game_input::bit_1 0x8001D1AC:0xC
//@psx game 0x8001D1AC game_input::bit_1
void bit_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIT_1)
    PSX_BLOCK(ctx, 0x8001D1AC, 3) {
        alu(ctx, V0, reg(ctx, A0) >> 1);
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, V0) & 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = (a0 AND 1) XOR 1.
//@psx routine game_input::bit_0_clear 0x8001D1B8:0xC
//@psx game 0x8001D1B8 game_input::bit_0_clear
void bit_0_clear(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIT_0_CLEAR)
    PSX_BLOCK(ctx, 0x8001D1B8, 3) {
        alu(ctx, V0, reg(ctx, A0) & 1);
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, V0) ^ 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = 2 when bit 1 of a0 is clear, else 0.
//@psx routine game_input::bit_1_clear_as_2 0x8001D1C4:0x10
//@psx game 0x8001D1C4 game_input::bit_1_clear_as_2
void bit_1_clear_as_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BIT_1_CLEAR_AS_2)
    PSX_BLOCK(ctx, 0x8001D1C4, 4) {
        alu(ctx, V0, reg(ctx, A0) & 2);
        alu(ctx, V0, reg(ctx, V0) < 1 ? 1 : 0);
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, V0) << 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_input
