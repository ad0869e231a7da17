// Fixed-point leaf routines: conversions to whole units rounding toward zero, the product with
// 8 fraction bits and the three negations. Registers only, no frame.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

uint32_t sra(uint32_t value, uint32_t n) { return static_cast<uint32_t>(static_cast<int32_t>(value) >> n); }

} // namespace

// bgez a0, done; sra v0, a0, n / negu v0, a0; sra v0, v0, n; negu v0, v0 / done: jr ra; nop
#define OBJ_TO_WHOLE(name, entry, negative, done, n)                                               \
    void name(CPUState* ctx)                                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, entry, 2) {                                                                 \
            nops(ctx, 1);                                                                          \
            alu(ctx, V0, sra(reg(ctx, A0), n));                                                    \
            PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, done, negative);                                   \
        }                                                                                          \
        PSX_RESUME(negative)                                                                       \
        PSX_BLOCK(ctx, negative, 3) {                                                              \
            alu(ctx, V0, 0u - reg(ctx, A0));                                                       \
            alu(ctx, V0, sra(reg(ctx, V0), n));                                                    \
            alu(ctx, V0, 0u - reg(ctx, V0));                                                       \
            PSX_GOTO(ctx, done);                                                                   \
        }                                                                                          \
        PSX_RESUME(done)                                                                           \
        PSX_BLOCK(ctx, done, 2) {                                                                  \
            nops(ctx, 2);                                                                          \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine game_objects::to_whole_4 0x800259A8:0x1C
//@psx game 0x800259A8 game_objects::to_whole_4
OBJ_TO_WHOLE(to_whole_4, 0x800259A8, 0x800259B0, 0x800259BC, 4)

//@psx routine game_objects::to_whole_8 0x800259C4:0x1C
//@psx game 0x800259C4 game_objects::to_whole_8
OBJ_TO_WHOLE(to_whole_8, 0x800259C4, 0x800259CC, 0x800259D8, 8)

//@psx routine game_objects::to_whole_16 0x800259E0:0x1C
//@psx game 0x800259E0 game_objects::to_whole_16
OBJ_TO_WHOLE(to_whole_16, 0x800259E0, 0x800259E8, 0x800259F4, 16)

//@psx routine game_objects::to_whole_12 0x800259FC:0x1C
//@psx game 0x800259FC game_objects::to_whole_12
OBJ_TO_WHOLE(to_whole_12, 0x800259FC, 0x80025A04, 0x80025A10, 12)

// Product with 8 fraction bits: magnitudes multiplied, shifted, the sign applied by a multiply.
//@psx routine game_objects::fixed_product 0x80025A18:0x40
//@psx game 0x80025A18 game_objects::fixed_product
void fixed_product(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FIXED_PRODUCT)
    PSX_BLOCK(ctx, 0x80025A18, 3) {
        alu(ctx, V1, 1);
        nops(ctx, 2);  // bgez a0; nop
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0x80025A2C, 0x80025A24);
    }
    PSX_RESUME(0x80025A24)
    PSX_BLOCK(ctx, 0x80025A24, 2) {
        alu(ctx, A0, 0u - reg(ctx, A0));
        alu(ctx, V1, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x80025A2C);
    }
    PSX_RESUME(0x80025A2C)
    PSX_BLOCK(ctx, 0x80025A2C, 2) {
        nops(ctx, 2);  // bgez a1; nop
        PSX_BRANCH(ctx, sreg(ctx, A1) >= 0, 0x80025A3C, 0x80025A34);
    }
    PSX_RESUME(0x80025A34)
    PSX_BLOCK(ctx, 0x80025A34, 2) {
        alu(ctx, A1, 0u - reg(ctx, A1));
        alu(ctx, V1, 0u - reg(ctx, V1));
        PSX_GOTO(ctx, 0x80025A3C);
    }
    PSX_RESUME(0x80025A3C)
    PSX_BLOCK(ctx, 0x80025A3C, 7) {
        mult(ctx, A0, A1);
        mflo(ctx, V0);
        alu(ctx, V0, sra(reg(ctx, V0), 8));
        mult(ctx, V0, V1);
        mflo(ctx, V0);
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::negate 0x80025A58:0x8
//@psx game 0x80025A58 game_objects::negate
void negate(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NEGATE)
    PSX_BLOCK(ctx, 0x80025A58, 2) {
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, 0u - reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::negate_half 0x80025A60:0x10
//@psx game 0x80025A60 game_objects::negate_half
void negate_half(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NEGATE_HALF)
    PSX_BLOCK(ctx, 0x80025A60, 4) {
        alu(ctx, V0, 0u - reg(ctx, A0));
        alu(ctx, V0, reg(ctx, V0) << 16);
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, sra(reg(ctx, V0), 16));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// negu v0, a0, running on into the byte mask.
//@psx routine game_objects::negate_byte 0x80025A70:0x4
//@psx game 0x80025A70 game_objects::negate_byte
void negate_byte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, NEGATE_BYTE)
    PSX_BLOCK(ctx, 0x80025A70, 1) {
        alu(ctx, V0, 0u - reg(ctx, A0));
        PSX_RUN_ON_NATIVE(ctx, LOW_BYTE, low_byte);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::low_byte 0x80025A74:0x8
//@psx game 0x80025A74 game_objects::low_byte
void low_byte(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOW_BYTE)
    PSX_BLOCK(ctx, 0x80025A74, 2) {
        nops(ctx, 1);  // jr ra
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
