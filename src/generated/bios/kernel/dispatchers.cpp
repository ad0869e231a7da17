// The call-table dispatchers behind the vectors 0xA0, 0xB0 and 0xC0 and the fourth table, the
// unimplemented-call stub and the call stub for A0 function 0x3F.
#include "kernel_records.h"

namespace kern {

using namespace rk;

constexpr uint32_t TABLE_A0 = 0x200, TABLE_B0 = 0x49CC, TABLE_C0 = 0x494C, TABLE_FOURTH = 0x4B7C;
constexpr uint32_t REPORT_UNIMPLEMENTED = 0xBFC05C8C;
constexpr uint32_t A0_STUB_FUNCTION = 0x3F;

// t2 = (t1 << 2) + t0, a trapping addition with no bound on t1; t2 = the table word.
static bool fetch_entry(CPUState* ctx, uint32_t add_pc)
{
    steps(ctx, 2); // sll t2, t1, 2; add t2, t2, t0
    add_trap(ctx, add_pc, T2, reg(ctx, T1) << 2, reg(ctx, T0));
    return lw(ctx, add_pc + 4, T2, T2, 0);
}

// lui t0, 0; addiu t0, t0, base; sll; add; lw t2, 0(t2); li t0, vector (delay); jr t2; nop
#define KERN_DISPATCHER(name, entry, block, base, vector)                                          \
    void name(CPUState* ctx)                                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, entry)                                                                    \
        PSX_BLOCK(ctx, block, 8) {                                                                 \
            steps(ctx, 2);                                                                         \
            set(ctx, T0, base);                                                                    \
            if (!fetch_entry(ctx, (block) + 12))                                                   \
                PSX_LEAVE();                                                                       \
            steps(ctx, 3);                                                                         \
            set(ctx, T0, vector);                                                                  \
            PSX_JUMP(ctx, reg(ctx, T2));                                                           \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine kern::dispatch_a0 0x2A80:0x20
//@psx bios 0x00002A80 kern::dispatch_a0
KERN_DISPATCHER(dispatch_a0, 0x2A80, 0xBFC20A54, TABLE_A0, 0xA0)
//@psx routine kern::dispatch_b0 0x2AA0:0x20
//@psx bios 0x00002AA0 kern::dispatch_b0
KERN_DISPATCHER(dispatch_b0, 0x2AA0, 0xBFC20A74, TABLE_B0, 0xB0)
//@psx routine kern::dispatch_c0 0x2AC0:0x20
//@psx bios 0x00002AC0 kern::dispatch_c0
KERN_DISPATCHER(dispatch_c0, 0x2AC0, 0xBFC20A94, TABLE_C0, 0xC0)

#undef KERN_DISPATCHER

// li t0, 0x4B7C; sll; add; lw; nop; jr t2; nop. No vector number is set.
//@psx routine kern::dispatch_fourth 0x2AE0:0x1C
//@psx bios 0x00002AE0 kern::dispatch_fourth
void dispatch_fourth(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2AE0)
    PSX_BLOCK(ctx, 0xBFC20AB4, 7) {
        steps(ctx, 1);
        set(ctx, T0, TABLE_FOURTH);
        if (!fetch_entry(ctx, 0xBFC20ABC))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, T2));
    }
    PSX_ROUTINE_END(ctx)
}

// Hands (vector, number, caller's return address) to the ROM's report routine, which never
// returns.
//@psx routine kern::unimplemented_call 0x2AFC:0x18
//@psx bios 0x00002AFC kern::unimplemented_call
void unimplemented_call(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2AFC)
    PSX_BLOCK(ctx, 0xBFC20AD0, 6) {
        steps(ctx, 6); // lui v0; ori v0; move a0, t0; move a1, t1; jr v0; move a2, ra
        set(ctx, V0, REPORT_UNIMPLEMENTED);
        set(ctx, A0, reg(ctx, T0));
        set(ctx, A1, reg(ctx, T1));
        set(ctx, A2, reg(ctx, RA));
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// li t2, 0xA0; jr t2; li t1, 0x3F
//@psx routine kern::call_a0_3f 0x2B14:0xC
//@psx bios 0x00002B14 kern::call_a0_3f
void call_a0_3f(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2B14)
    PSX_BLOCK(ctx, 0xBFC20AE8, 3) {
        steps(ctx, 3);
        set(ctx, T2, VECTOR_A0);
        set(ctx, T1, A0_STUB_FUNCTION);
        PSX_JUMP(ctx, reg(ctx, T2));
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace kern
