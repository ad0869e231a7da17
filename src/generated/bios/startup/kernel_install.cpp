// Kernel installation: the kernel image and its zero area, the A0 call table, the exception and
// call vector stubs (copied from their ROM templates), the exception-exit buffer services, the
// B0/C0 table-address services that run the patch engine on their caller's code, the A0
// re-pointing, and the stub templates themselves as they run in ROM.
#include "startup_kit.h"

using namespace startup;

namespace {

constexpr uint32_t STUB_COPY = 0xBFC05AFC;
constexpr uint32_t EXCEPTION_STUB = 0xBFC06950, A0_STUB = 0xBFC06960, B0_STUB = 0xBFC06970,
                   C0_STUB = 0xBFC06980;
constexpr uint32_t EXCEPTION_VECTOR = 0x80;
constexpr uint32_t KERNEL_RAM = 0x500, KERNEL_ROM = 0xBFC1E4D4, KERNEL_ZERO = 0x4BA0;
constexpr uint32_t KERNEL_LENGTH_WORD = 0xBFC09604, ZERO_LENGTH_WORD = 0xBFC09608;
constexpr uint32_t A0_TABLE_SOURCE = 0x464C, A0_TABLE_BYTES = 768;
constexpr uint32_t STUB_BYTES = 16;

// Kernel dispatchers the stub templates jump to.
constexpr uint32_t EXCEPTION_ENTRY = 0x27AC, A0_DISPATCH = 0x2A80, B0_DISPATCH = 0x2AA0,
                   C0_DISPATCH = 0x2AC0;
constexpr uint32_t CONSTANT_ROM_ADDRESS = 0xBFC00080;

// Re-pointing: A0 entries 0x00-0x09 from B0 0x32-0x3B (byte offset 200), then four single
// entries, then bit 0 of A0 entry 0x0B.
constexpr int16_t B0_FROM_A0_RUN = 200;
constexpr uint32_t A0_RUN_BYTES = 40;
struct EntryCopy {
    int16_t a0_offset, b0_offset;
};
constexpr EntryCopy SINGLE_ENTRIES[] = {
    {4 * 0x3B, 4 * 0x3C}, {4 * 0x3C, 4 * 0x3D}, {4 * 0x3D, 4 * 0x3E}, {4 * 0x3E, 4 * 0x3F}};
constexpr int16_t A0_ENTRY_0B = 4 * 0x0B;

} // namespace

// 16-byte stub copy: four words from a0 to a1, ascending; v0 = 16.
//@psx routine ZozoDIRA_func_1FC05AFC
//@psx bios 0x1FC05AFC ZozoDIRA_func_1FC05AFC
void ZozoDIRA_func_1FC05AFC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05AFC)
    PSX_BLOCK(ctx, 0xBFC05AFC, 10) {
        for (int16_t offset = 0; offset < 16; offset += 4) {
            SU_LW(0xBFC05AFC + 2 * offset, V1, A0, offset);
            SU_SW(0xBFC05B00 + 2 * offset, V1, A1, offset);
        }
        SU_STEPS(2);
        set(ctx, V0, STUB_BYTES);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Call vectors: A0, B0, then a tail call for C0.
//@psx routine ZozoDIRA_func_1FC05B24
//@psx bios 0x1FC05B24 ZozoDIRA_func_1FC05B24
//@psx cont ZozoDIRA_func_1FC05B24 0x1FC05B24 0xBFC05B3C
//@psx cont ZozoDIRA_func_1FC05B24 0x1FC05B24 0xBFC05B4C
void ZozoDIRA_func_1FC05B24(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05B24)
    PSX_BLOCK(ctx, 0xBFC05B24, 6) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC05B28, RA, SP, 16);
        SU_STEPS(4);
        set(ctx, A0, A0_STUB);
        set(ctx, A1, A0_VECTOR);
        PSX_CALL(ctx, STUB_COPY, 0xBFC05B3C);
    }
    PSX_RESUME(0xBFC05B3C)
    PSX_BLOCK(ctx, 0xBFC05B3C, 4) {
        SU_STEPS(4);
        set(ctx, A0, B0_STUB);
        set(ctx, A1, B0_VECTOR);
        PSX_CALL(ctx, STUB_COPY, 0xBFC05B4C);
    }
    PSX_RESUME(0xBFC05B4C)
    PSX_BLOCK(ctx, 0xBFC05B4C, 6) {
        SU_LW(0xBFC05B4C, RA, SP, 16);
        SU_STEPS(5);
        set(ctx, A0, C0_STUB);
        set(ctx, A1, C0_VECTOR);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, STUB_COPY);
    }
    PSX_ROUTINE_END(ctx)
}

// Exception vector: tail call of the stub copy.
//@psx routine ZozoDIRA_func_1FC05B64
//@psx bios 0x1FC05B64 ZozoDIRA_func_1FC05B64
void ZozoDIRA_func_1FC05B64(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05B64)
    PSX_BLOCK(ctx, 0xBFC05B64, 4) {
        SU_STEPS(4);
        set(ctx, A0, EXCEPTION_STUB);
        set(ctx, A1, EXCEPTION_VECTOR);
        PSX_JUMP(ctx, STUB_COPY);
    }
    PSX_ROUTINE_END(ctx)
}

// Reset the exception-exit buffer pointer to the kernel's default buffer.
//@psx routine ZozoDIRA_func_1FC05B74
//@psx bios 0x1FC05B74 ZozoDIRA_func_1FC05B74
void ZozoDIRA_func_1FC05B74(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05B74)
    PSX_BLOCK(ctx, 0xBFC05B74, 3) {
        SU_STEPS(2);
        set(ctx, V0, DEFAULT_EXIT_JMPBUF);
        SU_SW(0xBFC05B7C, V0, ZERO, EXIT_JMPBUF_PTR);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Set the exception-exit buffer pointer to a0; v0 = 0.
//@psx routine ZozoDIRA_func_1FC05B88
//@psx bios 0x1FC05B88 ZozoDIRA_func_1FC05B88
void ZozoDIRA_func_1FC05B88(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05B88)
    PSX_BLOCK(ctx, 0xBFC05B88, 3) {
        SU_SW(0xBFC05B88, A0, ZERO, EXIT_JMPBUF_PTR);
        SU_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Clear the word at a0 + 24; v0 unchanged.
//@psx routine ZozoDIRA_func_1FC05B94
//@psx bios 0x1FC05B94 ZozoDIRA_func_1FC05B94
void ZozoDIRA_func_1FC05B94(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05B94)
    PSX_BLOCK(ctx, 0xBFC05B94, 2) {
        SU_STEPS(1);
        SU_SW(0xBFC05B98, ZERO, A0, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_1FC05B9C
//@psx bios 0x1FC05B9C ZozoDIRA_func_1FC05B9C
void ZozoDIRA_func_1FC05B9C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05B9C)
    PSX_BLOCK(ctx, 0xBFC05B9C, 2) {
        SU_STEPS(2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_1FC05BA4
//@psx bios 0x1FC05BA4 ZozoDIRA_func_1FC05BA4
void ZozoDIRA_func_1FC05BA4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05BA4)
    PSX_BLOCK(ctx, 0xBFC05BA4, 3) {
        SU_STEPS(3);
        set(ctx, V0, CONSTANT_ROM_ADDRESS);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// B0 table address, after the patch engine has looked at the caller's code (a0 = ra, a1 = 0).
//@psx routine ZozoDIRA_func_1FC05BB0
//@psx bios 0x1FC05BB0 ZozoDIRA_func_1FC05BB0
//@psx cont ZozoDIRA_func_1FC05BB0 0x1FC05BB0 0xBFC05BC4
void ZozoDIRA_func_1FC05BB0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05BB0)
    PSX_BLOCK(ctx, 0xBFC05BB0, 5) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC05BB4, RA, SP, 16);
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, RA));
        set(ctx, A1, 0);
        PSX_CALL(ctx, PATCH_ENGINE, 0xBFC05BC4);
    }
    PSX_RESUME(0xBFC05BC4)
    PSX_BLOCK(ctx, 0xBFC05BC4, 4) {
        SU_LW(0xBFC05BC4, RA, SP, 16);
        SU_STEPS(3);
        set(ctx, V0, B0_TABLE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// C0 table address, the same with a1 = 1.
//@psx routine ZozoDIRA_func_1FC05BD8
//@psx bios 0x1FC05BD8 ZozoDIRA_func_1FC05BD8
//@psx cont ZozoDIRA_func_1FC05BD8 0x1FC05BD8 0xBFC05BEC
void ZozoDIRA_func_1FC05BD8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05BD8)
    PSX_BLOCK(ctx, 0xBFC05BD8, 5) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC05BDC, RA, SP, 16);
        SU_STEPS(3);
        set(ctx, A0, reg(ctx, RA));
        set(ctx, A1, 1);
        PSX_CALL(ctx, PATCH_ENGINE, 0xBFC05BEC);
    }
    PSX_RESUME(0xBFC05BEC)
    PSX_BLOCK(ctx, 0xBFC05BEC, 4) {
        SU_LW(0xBFC05BEC, RA, SP, 16);
        SU_STEPS(3);
        set(ctx, V0, C0_TABLE);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Re-point A0 entries at B0 routines (v0 = A0 table, a1 = B0 table, v1 = byte offset).
//@psx routine ZozoDIRA_func_1FC05C14
//@psx bios 0x1FC05C14 ZozoDIRA_func_1FC05C14
//@psx cont ZozoDIRA_func_1FC05C14 0x1FC05C14 0xBFC05C24
//@psx cont ZozoDIRA_func_1FC05C14 0x1FC05C14 0xBFC05C3C
void ZozoDIRA_func_1FC05C14(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05C14)
    PSX_BLOCK(ctx, 0xBFC05C14, 4) {
        SU_STEPS(4);
        set(ctx, V0, A0_TABLE);
        set(ctx, A1, B0_TABLE);
        set(ctx, V1, 0);
        set(ctx, T0, A0_RUN_BYTES);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC05C24)
    PSX_BLOCK(ctx, 0xBFC05C24, 6) {
        SU_STEPS(1);
        set(ctx, A2, reg(ctx, A1) + reg(ctx, V1));
        SU_LW(0xBFC05C28, A2, A2, B0_FROM_A0_RUN);
        SU_STEPS(3);
        set(ctx, A3, reg(ctx, V0) + reg(ctx, V1));
        set(ctx, V1, reg(ctx, V1) + 4);
        SU_SW(0xBFC05C38, A2, A3, 0);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, T0), 0xBFC05C24, 0xBFC05C3C);
    }
    PSX_RESUME(0xBFC05C3C)
    PSX_BLOCK(ctx, 0xBFC05C3C, 13) {
        uint32_t pc = 0xBFC05C3C;
        for (const EntryCopy& e : SINGLE_ENTRIES) {
            SU_LW(pc, A2, A1, e.b0_offset);
            SU_SW(pc + 4, A2, V0, e.a0_offset);
            pc += 8;
        }
        SU_LW(0xBFC05C5C, A2, V0, A0_ENTRY_0B);
        SU_STEPS(1);
        set(ctx, A2, reg(ctx, A2) | 1);
        SU_SW(0xBFC05C64, A2, V0, A0_ENTRY_0B);
        SU_STEPS(2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Kernel image: copy from ROM (length: ROM word), then a tail call of the fill for the zero
// area (length: ROM word), which returns to the installer's caller.
//@psx routine ZozoDIRA_func_1FC05E10
//@psx bios 0x1FC05E10 ZozoDIRA_func_1FC05E10
//@psx cont ZozoDIRA_func_1FC05E10 0x1FC05E10 0xBFC05E30
void ZozoDIRA_func_1FC05E10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05E10)
    PSX_BLOCK(ctx, 0xBFC05E10, 8) {
        SU_STEPS(1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SU_SW(0xBFC05E14, RA, SP, 16);
        SU_STEPS(1);
        int16_t low = hi_base(ctx, A2, KERNEL_LENGTH_WORD);
        SU_LW(0xBFC05E1C, A2, A2, low);
        SU_STEPS(4);
        set(ctx, A0, KERNEL_RAM);
        set(ctx, A1, KERNEL_ROM);
        PSX_CALL(ctx, MEM_COPY, 0xBFC05E30);
    }
    PSX_RESUME(0xBFC05E30)
    PSX_BLOCK(ctx, 0xBFC05E30, 7) {
        SU_LW(0xBFC05E30, RA, SP, 16);
        SU_STEPS(1);
        int16_t low = hi_base(ctx, A2, ZERO_LENGTH_WORD);
        SU_LW(0xBFC05E38, A2, A2, low);
        SU_STEPS(4);
        set(ctx, A0, KERNEL_ZERO);
        set(ctx, A1, 0);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, MEM_FILL);
    }
    PSX_ROUTINE_END(ctx)
}

// A0 table: tail call of the copy from the kernel image's table source.
//@psx routine ZozoDIRA_func_1FC05E54
//@psx bios 0x1FC05E54 ZozoDIRA_func_1FC05E54
void ZozoDIRA_func_1FC05E54(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC05E54)
    PSX_BLOCK(ctx, 0xBFC05E54, 4) {
        SU_STEPS(4);
        set(ctx, A0, A0_TABLE);
        set(ctx, A1, A0_TABLE_SOURCE);
        set(ctx, A2, A0_TABLE_BYTES);
        PSX_JUMP(ctx, MEM_COPY);
    }
    PSX_ROUTINE_END(ctx)
}

// The stub templates as they run in ROM: the exception stub uses k0 only, the call stubs t0
// only (their fourth word is never executed).
//@psx routine ZozoDIRA_func_1FC06950
//@psx bios 0x1FC06950 ZozoDIRA_func_1FC06950
void ZozoDIRA_func_1FC06950(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06950)
    PSX_BLOCK(ctx, 0xBFC06950, 4) {
        SU_STEPS(4);
        set(ctx, K0, 0);
        set(ctx, K0, reg(ctx, K0) + EXCEPTION_ENTRY);
        PSX_JUMP(ctx, reg(ctx, K0));
    }
    PSX_ROUTINE_END(ctx)
}

#define CALL_STUB_TEMPLATE(phys, address, dispatcher)                                              \
    void ZozoDIRA_func_##phys(CPUState* ctx)                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, 0x##phys)                                                                 \
        PSX_BLOCK(ctx, address, 3) {                                                               \
            SU_STEPS(3);                                                                           \
            set(ctx, T0, dispatcher);                                                              \
            PSX_JUMP(ctx, reg(ctx, T0));                                                           \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine ZozoDIRA_func_1FC06960
//@psx bios 0x1FC06960 ZozoDIRA_func_1FC06960
CALL_STUB_TEMPLATE(1FC06960, 0xBFC06960, A0_DISPATCH)
//@psx routine ZozoDIRA_func_1FC06970
//@psx bios 0x1FC06970 ZozoDIRA_func_1FC06970
CALL_STUB_TEMPLATE(1FC06970, 0xBFC06970, B0_DISPATCH)
//@psx routine ZozoDIRA_func_1FC06980
//@psx bios 0x1FC06980 ZozoDIRA_func_1FC06980
CALL_STUB_TEMPLATE(1FC06980, 0xBFC06980, C0_DISPATCH)

// Ready-made call of A0 function 0x3F: t2 = 0xA0, jump there with t1 = 0x3F in the delay slot.
//@psx routine ZozoDIRA_func_1FC06990
//@psx bios 0x1FC06990 ZozoDIRA_func_1FC06990
void ZozoDIRA_func_1FC06990(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06990)
    PSX_BLOCK(ctx, 0xBFC06990, 3) {
        SU_STEPS(3);
        set(ctx, T2, A0_VECTOR);
        set(ctx, T1, 0x3F);
        PSX_JUMP(ctx, reg(ctx, T2));
    }
    PSX_ROUTINE_END(ctx)
}
