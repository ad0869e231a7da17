// Event delivery (armed blocks of a class and spec are marked delivered or have their handler
// called) and un-delivery (delivered blocks of a pair armed again).
#include "kernel_records.h"

namespace kern {

using namespace rk;

constexpr int16_t FRAME = 0x20, F_S0 = 0x10, F_S1 = 0x14, F_S2 = 0x18, F_RA = 0x1C;
// The caller's argument area, above the frame.
constexpr int16_t ARG_A0 = 0x20, ARG_A1 = 0x24;

// One field of the block at s0 against a value; a mismatch goes on to the next block.
#define KERN_FIELD_TEST(ctx, block, field, value, next)                                                 \
    PSX_BLOCK(ctx, block, 4) {                                                                     \
        if (!lw(ctx, block, V0, S0, field))                                                           \
            PSX_LEAVE();                                                                           \
        steps(ctx, 3);                                                                             \
        if (reg(ctx, V0) != (value))                                                               \
            PSX_GOTO(ctx, 0xBFC2067C);                                                             \
        PSX_GOTO(ctx, next);                                                                       \
    }

//@psx routine kern::deliver_event 0x2610:0xD4
//@psx bios 0x00002610 kern::deliver_event
//@psx cont kern::deliver_event 0x2610 0x263C
//@psx cont kern::deliver_event 0x2610 0x2648
//@psx cont kern::deliver_event 0x2610 0x2660
//@psx cont kern::deliver_event 0x2610 0x2670
//@psx cont kern::deliver_event 0x2610 0x2680
//@psx cont kern::deliver_event 0x2610 0x2690
//@psx cont kern::deliver_event 0x2610 0x26A0
//@psx cont kern::deliver_event 0x2610 0x26A8
//@psx cont kern::deliver_event 0x2610 0x26B0
//@psx cont kern::deliver_event 0x2610 0x26B8
//@psx cont kern::deliver_event 0x2610 0x26C8
//@psx cont kern::deliver_event 0x2610 0x26D4
void deliver_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x2610)
    PSX_BLOCK(ctx, 0xBFC205E4, 11) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        if (!sw(ctx, 0xBFC205E8, S2, SP, F_S2) || !sw(ctx, 0xBFC205EC, RA, SP, F_RA) ||
            !sw(ctx, 0xBFC205F0, S1, SP, F_S1) || !sw(ctx, 0xBFC205F4, S0, SP, F_S0))
            PSX_LEAVE();
        if (!lw(ctx, 0xBFC205F8, S0, ZERO, W_EVCB) || !lw(ctx, 0xBFC205FC, V0, ZERO, W_EVCB_SIZE))
            PSX_LEAVE();
        steps(ctx, 4); // li s2, 0x2000; addu s1, s0, v0; b 0x263C; nop
        set(ctx, S2, EV_ARMED);
        set(ctx, S1, reg(ctx, S0) + reg(ctx, V0));
        PSX_GOTO(ctx, 0xBFC20610);
    }
    PSX_RESUME(0xBFC20610) // 0x263C: loop test (a partial last block counts)
    PSX_BLOCK(ctx, 0xBFC20610, 3) {
        steps(ctx, 3); // sltu v0, s0, s1; bne v0, zero, 0x2660; nop
        set(ctx, V0, reg(ctx, S0) < reg(ctx, S1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC20634, 0xBFC2061C);
    }
    PSX_RESUME(0xBFC2061C) // 0x2648: exit, v0 = 0 from the last test
    PSX_BLOCK(ctx, 0xBFC2061C, 6) {
        if (!lw(ctx, 0xBFC2061C, RA, SP, F_RA) || !lw(ctx, 0xBFC20620, S2, SP, F_S2) ||
            !lw(ctx, 0xBFC20624, S1, SP, F_S1) || !lw(ctx, 0xBFC20628, S0, SP, F_S0))
            PSX_LEAVE();
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC20634) // 0x2660: status armed
    KERN_FIELD_TEST(ctx, 0xBFC20634, EV_STATUS, reg(ctx, S2), 0xBFC20644)
    PSX_RESUME(0xBFC20644) // 0x2670: class
    KERN_FIELD_TEST(ctx, 0xBFC20644, EV_CLASS, reg(ctx, A0), 0xBFC20654)
    PSX_RESUME(0xBFC20654) // 0x2680: spec
    KERN_FIELD_TEST(ctx, 0xBFC20654, EV_SPEC, reg(ctx, A1), 0xBFC20664)
    PSX_RESUME(0xBFC20664) // 0x2690: mode 0x2000 marks, anything else goes to the handler test
    PSX_BLOCK(ctx, 0xBFC20664, 4) {
        if (!lw(ctx, 0xBFC20664, V0, S0, EV_MODE))
            PSX_LEAVE();
        steps(ctx, 3); // li v1, 0x1000; bne v0, s2, 0x26B0; nop
        set(ctx, V1, EV_MODE_CALL);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0xBFC20684, 0xBFC20674);
    }
    PSX_RESUME(0xBFC20674) // 0x26A0: mark delivered
    PSX_BLOCK(ctx, 0xBFC20674, 2) {
        steps(ctx, 1);
        set(ctx, V0, EV_DELIVERED);
        if (!sw(ctx, 0xBFC20678, V0, S0, EV_STATUS))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC2067C);
    }
    PSX_RESUME(0xBFC2067C) // 0x26A8: next block
    PSX_BLOCK(ctx, 0xBFC2067C, 2) {
        steps(ctx, 2); // b 0x263C; addiu s0, s0, 28
        set(ctx, S0, reg(ctx, S0) + EVCB_BYTES);
        PSX_GOTO(ctx, 0xBFC20610);
    }
    PSX_RESUME(0xBFC20684) // 0x26B0: mode 0x1000?
    PSX_BLOCK(ctx, 0xBFC20684, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0xBFC2067C, 0xBFC2068C);
    }
    PSX_RESUME(0xBFC2068C) // 0x26B8: a handler?
    PSX_BLOCK(ctx, 0xBFC2068C, 4) {
        if (!lw(ctx, 0xBFC2068C, V0, S0, EV_HANDLER))
            PSX_LEAVE();
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC2067C, 0xBFC2069C);
    }
    PSX_RESUME(0xBFC2069C) // 0x26C8: call it with a0, a1 kept in the caller's argument area
    PSX_BLOCK(ctx, 0xBFC2069C, 3) {
        if (!sw(ctx, 0xBFC2069C, A1, SP, ARG_A1))
            PSX_LEAVE();
        steps(ctx, 1); // jalr v0
        if (!sw(ctx, 0xBFC206A4, A0, SP, ARG_A0))
            PSX_LEAVE();
        PSX_CALL(ctx, reg(ctx, V0), k0seg(0x26D4));
    }
    PSX_RESUME(0xBFC206A8) // 0x26D4: after the handler; its result is ignored
    PSX_BLOCK(ctx, 0xBFC206A8, 4) {
        if (!lw(ctx, 0xBFC206A8, A1, SP, ARG_A1) || !lw(ctx, 0xBFC206AC, A0, SP, ARG_A0))
            PSX_LEAVE();
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC2067C);
    }
    PSX_ROUTINE_END(ctx)
}

#undef KERN_FIELD_TEST

// One field of the block at v0 against a value; a mismatch goes on to the next block.
#define KERN_FIELD_TEST(ctx, block, field, value, next)                                                 \
    PSX_BLOCK(ctx, block, 4) {                                                                     \
        if (!lw(ctx, block, A2, V0, field))                                                        \
            PSX_LEAVE();                                                                           \
        steps(ctx, 3);                                                                             \
        if (reg(ctx, A2) != (value))                                                               \
            PSX_GOTO(ctx, 0xBFC20728);                                                             \
        PSX_GOTO(ctx, next);                                                                       \
    }

// Clobbers v0 (left past the last block), v1, a2, a3 and t0; no stack, no calls.
//@psx routine kern::undeliver_event 0x26E4:0x78
//@psx bios 0x000026E4 kern::undeliver_event
//@psx cont kern::undeliver_event 0x26E4 0x26FC
//@psx cont kern::undeliver_event 0x26E4 0x2708
//@psx cont kern::undeliver_event 0x26E4 0x2710
//@psx cont kern::undeliver_event 0x26E4 0x2720
//@psx cont kern::undeliver_event 0x26E4 0x2730
//@psx cont kern::undeliver_event 0x26E4 0x2740
//@psx cont kern::undeliver_event 0x26E4 0x2750
//@psx cont kern::undeliver_event 0x26E4 0x2754
void undeliver_event(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x26E4)
    PSX_BLOCK(ctx, 0xBFC206B8, 6) {
        if (!lw(ctx, 0xBFC206B8, V0, ZERO, W_EVCB) || !lw(ctx, 0xBFC206BC, V1, ZERO, W_EVCB_SIZE))
            PSX_LEAVE();
        steps(ctx, 4); // li a3, 0x4000; addu v1, v0, v1; b 0x26FC; nop
        set(ctx, A3, EV_DELIVERED);
        set(ctx, V1, reg(ctx, V0) + reg(ctx, V1));
        PSX_GOTO(ctx, 0xBFC206D0);
    }
    PSX_RESUME(0xBFC206D0) // 0x26FC: loop test
    PSX_BLOCK(ctx, 0xBFC206D0, 3) {
        steps(ctx, 3); // sltu a2, v0, v1; bne a2, zero, 0x2710; nop
        set(ctx, A2, reg(ctx, V0) < reg(ctx, V1) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0xBFC206E4, 0xBFC206DC);
    }
    PSX_RESUME(0xBFC206DC) // 0x2708
    PSX_BLOCK(ctx, 0xBFC206DC, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC206E4) // 0x2710: status delivered
    KERN_FIELD_TEST(ctx, 0xBFC206E4, EV_STATUS, reg(ctx, A3), 0xBFC206F4)
    PSX_RESUME(0xBFC206F4) // 0x2720: class
    KERN_FIELD_TEST(ctx, 0xBFC206F4, EV_CLASS, reg(ctx, A0), 0xBFC20704)
    PSX_RESUME(0xBFC20704) // 0x2730: spec
    KERN_FIELD_TEST(ctx, 0xBFC20704, EV_SPEC, reg(ctx, A1), 0xBFC20714)
    PSX_RESUME(0xBFC20714) // 0x2740: mode 0x2000 (t0 loaded in the load delay)
    PSX_BLOCK(ctx, 0xBFC20714, 4) {
        if (!lw(ctx, 0xBFC20714, A2, V0, EV_MODE))
            PSX_LEAVE();
        steps(ctx, 3);
        set(ctx, T0, EV_MODE_MARK);
        PSX_BRANCH(ctx, reg(ctx, A2) != reg(ctx, T0), 0xBFC20728, 0xBFC20724);
    }
    PSX_RESUME(0xBFC20724) // 0x2750: armed again
    PSX_BLOCK(ctx, 0xBFC20724, 1) {
        if (!sw(ctx, 0xBFC20724, T0, V0, EV_STATUS))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0xBFC20728);
    }
    PSX_RESUME(0xBFC20728) // 0x2754: next block
    PSX_BLOCK(ctx, 0xBFC20728, 2) {
        steps(ctx, 2); // b 0x26FC; addiu v0, v0, 28
        set(ctx, V0, reg(ctx, V0) + EVCB_BYTES);
        PSX_GOTO(ctx, 0xBFC206D0);
    }
    PSX_ROUTINE_END(ctx)
}

#undef KERN_FIELD_TEST

} // namespace kern
