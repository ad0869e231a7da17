// The root-counter and vertical-blank handler pairs of the kernel's counter records. A verifier
// delivers the counter's event (class 0xF2000000 + k, spec 2) when its line is enabled and
// pending and returns 1; the handler, when the counter's word at 0x64FC + 4k is set, clears the
// line in I_STAT and ends the exception through the return from exception. The handlers' code
// is split over several routines that together behave as one per counter.
#include "kernel_blocks.h"

using namespace rk;
using kernel::rom;

namespace {

// Counter k: its I_STAT/I_MASK bit, its acknowledge word and the word its handler writes.
struct CounterLine {
    uint32_t k;
    uint32_t bit;
    int16_t ack_word;
    uint32_t clear_word;
};

constexpr CounterLine COUNTERS[] = {
    {0, 0x10, 0x64FC, 0xFFFFFFEF},
    {1, 0x20, 0x6500, 0xFFFFFFDF},
    {2, 0x40, 0x6504, 0xFFFFFFBF},
    {3, 0x01, 0x6508, 0xFFFFFFFE}, // the vertical blank
};

constexpr uint32_t FRAME = 0x18;
constexpr int16_t SAVED_RA = 0x14;

// Verifier from its start B:
//   B+0x00 lui v1, 0xBF80; lw v0, I_MASK(v1); nop; andi v0, v0, bit; beqz v0, (return); nop
//   B+0x18 lw v0, I_STAT(v1); nop; andi v0, v0, bit; beqz v0, (return); li a1, 2
//   B+0x2C addiu sp, sp, -0x18; sw ra, 0x14(sp); lui a0, 0xF200; jal 0x2610; ori a0, a0, k
//          (counter 0: addiu sp, sp, -0x18; sw ra, 0x14(sp); jal 0x2610; lui a0, 0xF200)
//   then   lw ra, 0x14(sp); li v0, 1; nop; addiu sp, sp, 0x18
//   return jr ra; nop

bool test_mask(CPUState* ctx, uint32_t start, const CounterLine& c)
{
    kernel::steps(ctx, 1);
    set(ctx, V1, kernel::IO_BASE);
    if (!lw(ctx, rom(start + 0x04), V0, V1, kernel::I_MASK))
        return false;
    kernel::steps(ctx, 4);
    set(ctx, V0, reg(ctx, V0) & c.bit);
    return true;
}

bool test_status(CPUState* ctx, uint32_t start, const CounterLine& c)
{
    if (!lw(ctx, rom(start + 0x18), V0, V1, kernel::I_STAT))
        return false;
    kernel::steps(ctx, 4);
    set(ctx, V0, reg(ctx, V0) & c.bit);
    set(ctx, A1, kernel::COUNTER_SPEC);
    return true;
}

bool open_and_load_class(CPUState* ctx, uint32_t start, const CounterLine& c)
{
    kernel::steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - FRAME);
    if (!sw(ctx, rom(start + 0x30), RA, SP, SAVED_RA))
        return false;
    kernel::steps(ctx, c.k == 0 ? 2 : 3);
    set(ctx, A0, kernel::COUNTER_CLASS_BASE | c.k);
    return true;
}

bool close_delivered(CPUState* ctx, uint32_t start)
{
    if (!lw(ctx, rom(start), RA, SP, SAVED_RA))
        return false;
    kernel::steps(ctx, 3);
    set(ctx, V0, 1);
    set(ctx, SP, reg(ctx, SP) + FRAME);
    return true;
}

// Handler: lui v0, 0; lw v0, word(v0); nop; beqz v0, (return); lui v0, 0xBF80;
// addiu sp, sp, -0x18; li v1, clear; sw ra, 0x14(sp); sw v1, I_STAT(v0); jal 0x29CC; nop;
// (return) jr ra; nop

bool load_ack_word(CPUState* ctx, uint32_t load_pc, const CounterLine& c)
{
    if (!lw(ctx, rom(load_pc), V0, V0, c.ack_word))
        return false;
    kernel::steps(ctx, 1);
    return true;
}

// beqz v0, (return); lui v0, 0xBF80: true when the word was 0.
bool test_ack_word(CPUState* ctx)
{
    kernel::steps(ctx, 2);
    bool zero = reg(ctx, V0) == 0;
    set(ctx, V0, kernel::IO_BASE);
    return zero;
}

// addiu sp, sp, -0x18; li v1, clear; sw ra, 0x14(sp)
bool open_handler_frame(CPUState* ctx, uint32_t store_pc, const CounterLine& c)
{
    kernel::steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) - FRAME);
    set(ctx, V1, c.clear_word);
    return sw(ctx, rom(store_pc), RA, SP, SAVED_RA);
}

// sw v1, I_STAT(v0); jal 0x29CC; nop
bool clear_line(CPUState* ctx, uint32_t store_pc)
{
    if (!sw(ctx, rom(store_pc), V1, V0, kernel::I_STAT))
        return false;
    kernel::steps(ctx, 2);
    return true;
}

} // namespace

// Verifier of the vertical blank.
//@psx routine ZozoDIRA_func_00001A74 0x1A74:0x58
//@psx bios 0x00001A74 ZozoDIRA_func_00001A74
//@psx cont ZozoDIRA_func_00001A74 0x1A74 0x1A8C
//@psx bios 0x00001AA0 ZozoDIRA_func_00001A74_cont_BFC1FA74
//@psx bios 0x00001AB4 ZozoDIRA_func_00001A74_cont_BFC1FA88
//@psx bios 0x00001AC4 ZozoDIRA_func_00001A74_cont_BFC1FA98
void ZozoDIRA_func_00001A74(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1A74)
    K_BLOCK(ctx, 0x1A74, 0x1A8C) {
        if (!test_mask(ctx, 0x1A74, COUNTERS[3]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1AC4, 0xBFC1FA98, 0x1A8C, 0xBFC1FA60);
    }
    PSX_RESUME(0xBFC1FA60)
    K_BLOCK(ctx, 0x1A8C, 0x1AA0) {
        if (!test_status(ctx, 0x1A74, COUNTERS[3]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1AC4, 0xBFC1FA98, 0x1AA0, 0xBFC1FA74);
    }
    PSX_RESUME(0xBFC1FA74)
    K_BLOCK(ctx, 0x1AA0, 0x1AB4) {
        if (!open_and_load_class(ctx, 0x1A74, COUNTERS[3]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1AB4);
    }
    PSX_RESUME(0xBFC1FA88)
    K_BLOCK(ctx, 0x1AB4, 0x1AC4) {
        if (!close_delivered(ctx, 0x1AB4))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1AC4, 0xBFC1FA98);
    }
    PSX_RESUME(0xBFC1FA98)
    K_BLOCK(ctx, 0x1AC4, 0x1ACC) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001A74_cont_BFC1FA74 0x1A74:0x58
void ZozoDIRA_func_00001A74_cont_BFC1FA74(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1A74)
    K_BLOCK(ctx, 0x1AA0, 0x1AB4) {
        if (!open_and_load_class(ctx, 0x1A74, COUNTERS[3]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1AB4);
    }
    PSX_RESUME(0xBFC1FA88)
    K_BLOCK(ctx, 0x1AB4, 0x1AC4) {
        if (!close_delivered(ctx, 0x1AB4))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1AC4, 0xBFC1FA98);
    }
    PSX_RESUME(0xBFC1FA98)
    K_BLOCK(ctx, 0x1AC4, 0x1ACC) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001A74_cont_BFC1FA88 0x1A74:0x58
void ZozoDIRA_func_00001A74_cont_BFC1FA88(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1A74)
    K_BLOCK(ctx, 0x1AB4, 0x1AC4) {
        if (!close_delivered(ctx, 0x1AB4))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1AC4, 0xBFC1FA98);
    }
    PSX_RESUME(0xBFC1FA98)
    K_BLOCK(ctx, 0x1AC4, 0x1ACC) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001A74_cont_BFC1FA98 0x1A74:0x58
void ZozoDIRA_func_00001A74_cont_BFC1FA98(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1A74)
    K_BLOCK(ctx, 0x1AC4, 0x1ACC) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verifier of the root counter 2.
//@psx routine ZozoDIRA_func_00001ACC 0x1ACC:0x58
//@psx bios 0x00001ACC ZozoDIRA_func_00001ACC
//@psx cont ZozoDIRA_func_00001ACC 0x1ACC 0x1AE4
//@psx bios 0x00001AF8 ZozoDIRA_func_00001ACC_cont_BFC1FACC
//@psx bios 0x00001B0C ZozoDIRA_func_00001ACC_cont_BFC1FAE0
//@psx bios 0x00001B1C ZozoDIRA_func_00001ACC_cont_BFC1FAF0
void ZozoDIRA_func_00001ACC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1ACC)
    K_BLOCK(ctx, 0x1ACC, 0x1AE4) {
        if (!test_mask(ctx, 0x1ACC, COUNTERS[2]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1B1C, 0xBFC1FAF0, 0x1AE4, 0xBFC1FAB8);
    }
    PSX_RESUME(0xBFC1FAB8)
    K_BLOCK(ctx, 0x1AE4, 0x1AF8) {
        if (!test_status(ctx, 0x1ACC, COUNTERS[2]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1B1C, 0xBFC1FAF0, 0x1AF8, 0xBFC1FACC);
    }
    PSX_RESUME(0xBFC1FACC)
    K_BLOCK(ctx, 0x1AF8, 0x1B0C) {
        if (!open_and_load_class(ctx, 0x1ACC, COUNTERS[2]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1B0C);
    }
    PSX_RESUME(0xBFC1FAE0)
    K_BLOCK(ctx, 0x1B0C, 0x1B1C) {
        if (!close_delivered(ctx, 0x1B0C))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1B1C, 0xBFC1FAF0);
    }
    PSX_RESUME(0xBFC1FAF0)
    K_BLOCK(ctx, 0x1B1C, 0x1B24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001ACC_cont_BFC1FACC 0x1ACC:0x58
void ZozoDIRA_func_00001ACC_cont_BFC1FACC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1ACC)
    K_BLOCK(ctx, 0x1AF8, 0x1B0C) {
        if (!open_and_load_class(ctx, 0x1ACC, COUNTERS[2]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1B0C);
    }
    PSX_RESUME(0xBFC1FAE0)
    K_BLOCK(ctx, 0x1B0C, 0x1B1C) {
        if (!close_delivered(ctx, 0x1B0C))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1B1C, 0xBFC1FAF0);
    }
    PSX_RESUME(0xBFC1FAF0)
    K_BLOCK(ctx, 0x1B1C, 0x1B24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001ACC_cont_BFC1FAE0 0x1ACC:0x58
void ZozoDIRA_func_00001ACC_cont_BFC1FAE0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1ACC)
    K_BLOCK(ctx, 0x1B0C, 0x1B1C) {
        if (!close_delivered(ctx, 0x1B0C))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1B1C, 0xBFC1FAF0);
    }
    PSX_RESUME(0xBFC1FAF0)
    K_BLOCK(ctx, 0x1B1C, 0x1B24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001ACC_cont_BFC1FAF0 0x1ACC:0x58
void ZozoDIRA_func_00001ACC_cont_BFC1FAF0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1ACC)
    K_BLOCK(ctx, 0x1B1C, 0x1B24) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verifier of the root counter 1.
//@psx routine ZozoDIRA_func_00001B24 0x1B24:0x58
//@psx bios 0x00001B24 ZozoDIRA_func_00001B24
//@psx cont ZozoDIRA_func_00001B24 0x1B24 0x1B3C
//@psx bios 0x00001B50 ZozoDIRA_func_00001B24_cont_BFC1FB24
//@psx bios 0x00001B64 ZozoDIRA_func_00001B24_cont_BFC1FB38
//@psx bios 0x00001B74 ZozoDIRA_func_00001B24_cont_BFC1FB48
void ZozoDIRA_func_00001B24(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B24)
    K_BLOCK(ctx, 0x1B24, 0x1B3C) {
        if (!test_mask(ctx, 0x1B24, COUNTERS[1]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1B74, 0xBFC1FB48, 0x1B3C, 0xBFC1FB10);
    }
    PSX_RESUME(0xBFC1FB10)
    K_BLOCK(ctx, 0x1B3C, 0x1B50) {
        if (!test_status(ctx, 0x1B24, COUNTERS[1]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1B74, 0xBFC1FB48, 0x1B50, 0xBFC1FB24);
    }
    PSX_RESUME(0xBFC1FB24)
    K_BLOCK(ctx, 0x1B50, 0x1B64) {
        if (!open_and_load_class(ctx, 0x1B24, COUNTERS[1]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1B64);
    }
    PSX_RESUME(0xBFC1FB38)
    K_BLOCK(ctx, 0x1B64, 0x1B74) {
        if (!close_delivered(ctx, 0x1B64))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1B74, 0xBFC1FB48);
    }
    PSX_RESUME(0xBFC1FB48)
    K_BLOCK(ctx, 0x1B74, 0x1B7C) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001B24_cont_BFC1FB24 0x1B24:0x58
void ZozoDIRA_func_00001B24_cont_BFC1FB24(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B24)
    K_BLOCK(ctx, 0x1B50, 0x1B64) {
        if (!open_and_load_class(ctx, 0x1B24, COUNTERS[1]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1B64);
    }
    PSX_RESUME(0xBFC1FB38)
    K_BLOCK(ctx, 0x1B64, 0x1B74) {
        if (!close_delivered(ctx, 0x1B64))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1B74, 0xBFC1FB48);
    }
    PSX_RESUME(0xBFC1FB48)
    K_BLOCK(ctx, 0x1B74, 0x1B7C) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001B24_cont_BFC1FB38 0x1B24:0x58
void ZozoDIRA_func_00001B24_cont_BFC1FB38(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B24)
    K_BLOCK(ctx, 0x1B64, 0x1B74) {
        if (!close_delivered(ctx, 0x1B64))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1B74, 0xBFC1FB48);
    }
    PSX_RESUME(0xBFC1FB48)
    K_BLOCK(ctx, 0x1B74, 0x1B7C) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001B24_cont_BFC1FB48 0x1B24:0x58
void ZozoDIRA_func_00001B24_cont_BFC1FB48(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B24)
    K_BLOCK(ctx, 0x1B74, 0x1B7C) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Verifier of the root counter 0.
//@psx routine ZozoDIRA_func_00001B7C 0x1B7C:0x54
//@psx bios 0x00001B7C ZozoDIRA_func_00001B7C
//@psx cont ZozoDIRA_func_00001B7C 0x1B7C 0x1B94
//@psx bios 0x00001BA8 ZozoDIRA_func_00001B7C_cont_BFC1FB7C
//@psx bios 0x00001BB8 ZozoDIRA_func_00001B7C_cont_BFC1FB8C
//@psx bios 0x00001BC8 ZozoDIRA_func_00001B7C_cont_BFC1FB9C
void ZozoDIRA_func_00001B7C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B7C)
    K_BLOCK(ctx, 0x1B7C, 0x1B94) {
        if (!test_mask(ctx, 0x1B7C, COUNTERS[0]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1BC8, 0xBFC1FB9C, 0x1B94, 0xBFC1FB68);
    }
    PSX_RESUME(0xBFC1FB68)
    K_BLOCK(ctx, 0x1B94, 0x1BA8) {
        if (!test_status(ctx, 0x1B7C, COUNTERS[0]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1BC8, 0xBFC1FB9C, 0x1BA8, 0xBFC1FB7C);
    }
    PSX_RESUME(0xBFC1FB7C)
    K_BLOCK(ctx, 0x1BA8, 0x1BB8) {
        if (!open_and_load_class(ctx, 0x1B7C, COUNTERS[0]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1BB8);
    }
    PSX_RESUME(0xBFC1FB8C)
    K_BLOCK(ctx, 0x1BB8, 0x1BC8) {
        if (!close_delivered(ctx, 0x1BB8))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1BC8, 0xBFC1FB9C);
    }
    PSX_RESUME(0xBFC1FB9C)
    K_BLOCK(ctx, 0x1BC8, 0x1BD0) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001B7C_cont_BFC1FB7C 0x1B7C:0x54
void ZozoDIRA_func_00001B7C_cont_BFC1FB7C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B7C)
    K_BLOCK(ctx, 0x1BA8, 0x1BB8) {
        if (!open_and_load_class(ctx, 0x1B7C, COUNTERS[0]))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1BB8);
    }
    PSX_RESUME(0xBFC1FB8C)
    K_BLOCK(ctx, 0x1BB8, 0x1BC8) {
        if (!close_delivered(ctx, 0x1BB8))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1BC8, 0xBFC1FB9C);
    }
    PSX_RESUME(0xBFC1FB9C)
    K_BLOCK(ctx, 0x1BC8, 0x1BD0) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001B7C_cont_BFC1FB8C 0x1B7C:0x54
void ZozoDIRA_func_00001B7C_cont_BFC1FB8C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B7C)
    K_BLOCK(ctx, 0x1BB8, 0x1BC8) {
        if (!close_delivered(ctx, 0x1BB8))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1BC8, 0xBFC1FB9C);
    }
    PSX_RESUME(0xBFC1FB9C)
    K_BLOCK(ctx, 0x1BC8, 0x1BD0) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001B7C_cont_BFC1FB9C 0x1B7C:0x54
void ZozoDIRA_func_00001B7C_cont_BFC1FB9C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1B7C)
    K_BLOCK(ctx, 0x1BC8, 0x1BD0) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Handler of the vertical blank.
//@psx routine ZozoDIRA_func_00001BD0 0x1BD0:0x30
//@psx bios 0x00001BD0 ZozoDIRA_func_00001BD0
//@psx bios 0x00001BE4 ZozoDIRA_func_00001BD0_cont_BFC1FBB8
//@psx bios 0x00001BFC ZozoDIRA_func_00001BD0_cont_BFC1FBD0
void ZozoDIRA_func_00001BD0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1BD0)
    K_BLOCK(ctx, 0x1BD0, 0x1BE4) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        if (!load_ack_word(ctx, 0x1BD4, COUNTERS[3]))
            PSX_LEAVE();
        bool zero = test_ack_word(ctx);
        K_BRANCH(ctx, zero, 0x1BFC, 0xBFC1FBD0, 0x1BE4, 0xBFC1FBB8);
    }
    PSX_RESUME(0xBFC1FBB8)
    K_BLOCK(ctx, 0x1BE4, 0x1BFC) {
        if (!open_handler_frame(ctx, 0x1BEC, COUNTERS[3]) || !clear_line(ctx, 0x1BF0))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::RETURN_FROM_EXCEPTION, 0x1BFC);
    }
    PSX_RESUME(0xBFC1FBD0)
    K_BLOCK(ctx, 0x1BFC, 0x1C04) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001BD0_cont_BFC1FBB8 0x1BD0:0x30
void ZozoDIRA_func_00001BD0_cont_BFC1FBB8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1BD0)
    K_BLOCK(ctx, 0x1BE4, 0x1BFC) {
        if (!open_handler_frame(ctx, 0x1BEC, COUNTERS[3]) || !clear_line(ctx, 0x1BF0))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::RETURN_FROM_EXCEPTION, 0x1BFC);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001BD0_cont_BFC1FBD0 0x1BD0:0x30
void ZozoDIRA_func_00001BD0_cont_BFC1FBD0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1BD0)
    K_BLOCK(ctx, 0x1BFC, 0x1C04) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The vertical-blank handler's final delay slot alone: nop
//@psx routine ZozoDIRA_func_00001C00 0x1C00:0x4
//@psx bios 0x00001C00 ZozoDIRA_func_00001C00
void ZozoDIRA_func_00001C00(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C00)
    K_BLOCK(ctx, 0x1C00, 0x1C04) {
        kernel::steps(ctx, 1);
        PSX_JUMP(ctx, rom(0x1C04));
    }
    PSX_ROUTINE_END(ctx)
}

// Handler of root counter 2: lui v0, 0; lw v0, 0x6504(v0); nop; beqz v0, 0x1C30; lui v0, 0xBF80
//@psx routine ZozoDIRA_func_00001C04 0x1C04:0x10
//@psx bios 0x00001C04 ZozoDIRA_func_00001C04
void ZozoDIRA_func_00001C04(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C04)
    K_BLOCK(ctx, 0x1C04, 0x1C18) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        if (!load_ack_word(ctx, 0x1C08, COUNTERS[2]))
            PSX_LEAVE();
        if (test_ack_word(ctx))
            PSX_JUMP(ctx, 0x1C30);
        PSX_JUMP(ctx, 0x1C18);
    }
    PSX_ROUTINE_END(ctx)
}

// The branch's delay slot alone: lui v0, 0xBF80
//@psx routine ZozoDIRA_func_00001C14 0x1C14:0x4
//@psx bios 0x00001C14 ZozoDIRA_func_00001C14
void ZozoDIRA_func_00001C14(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C14)
    K_BLOCK(ctx, 0x1C14, 0x1C18) {
        kernel::steps(ctx, 1);
        set(ctx, V0, kernel::IO_BASE);
        PSX_JUMP(ctx, rom(0x1C18));
    }
    PSX_ROUTINE_END(ctx)
}

// addiu sp, sp, -0x18
//@psx routine ZozoDIRA_func_00001C18 0x1C18:0x4
//@psx bios 0x00001C18 ZozoDIRA_func_00001C18
void ZozoDIRA_func_00001C18(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C18)
    K_BLOCK(ctx, 0x1C18, 0x1C1C) {
        kernel::steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        PSX_JUMP(ctx, rom(0x1C1C));
    }
    PSX_ROUTINE_END(ctx)
}

// li v1, 0xFFFFFFBF; sw ra, 0x14(sp); sw v1, I_STAT(v0); jal 0x29CC; nop / 0x1C30: jr ra; nop
//@psx routine ZozoDIRA_func_00001C1C 0x1C1C:0x18
//@psx bios 0x00001C1C ZozoDIRA_func_00001C1C
//@psx bios 0x00001C30 ZozoDIRA_func_00001C1C_cont_BFC1FC04
void ZozoDIRA_func_00001C1C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C1C)
    K_BLOCK(ctx, 0x1C1C, 0x1C30) {
        kernel::steps(ctx, 1);
        set(ctx, V1, COUNTERS[2].clear_word);
        if (!sw(ctx, rom(0x1C20), RA, SP, SAVED_RA) || !clear_line(ctx, 0x1C24))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::RETURN_FROM_EXCEPTION, 0x1C30);
    }
    PSX_RESUME(0xBFC1FC04)
    K_BLOCK(ctx, 0x1C30, 0x1C38) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001C1C_cont_BFC1FC04 0x1C1C:0x18
void ZozoDIRA_func_00001C1C_cont_BFC1FC04(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C1C)
    K_BLOCK(ctx, 0x1C30, 0x1C38) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The return's delay slot alone: nop
//@psx routine ZozoDIRA_func_00001C34 0x1C34:0x4
//@psx bios 0x00001C34 ZozoDIRA_func_00001C34
void ZozoDIRA_func_00001C34(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C34)
    K_BLOCK(ctx, 0x1C34, 0x1C38) {
        kernel::steps(ctx, 1);
        PSX_JUMP(ctx, rom(0x1C38));
    }
    PSX_ROUTINE_END(ctx)
}

// Handler of root counter 1: lui v0, 0; lw v0, 0x6500(v0); nop
//@psx routine ZozoDIRA_func_00001C38 0x1C38:0xC
//@psx bios 0x00001C38 ZozoDIRA_func_00001C38
void ZozoDIRA_func_00001C38(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C38)
    K_BLOCK(ctx, 0x1C38, 0x1C44) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        if (!load_ack_word(ctx, 0x1C3C, COUNTERS[1]))
            PSX_LEAVE();
        PSX_JUMP(ctx, rom(0x1C44));
    }
    PSX_ROUTINE_END(ctx)
}

// beqz v0, 0x1C64; lui v0, 0xBF80
//@psx routine ZozoDIRA_func_00001C44 0x1C44:0x4
//@psx bios 0x00001C44 ZozoDIRA_func_00001C44
void ZozoDIRA_func_00001C44(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C44)
    K_BLOCK(ctx, 0x1C44, 0x1C4C) {
        if (test_ack_word(ctx))
            PSX_JUMP(ctx, 0x1C64);
        PSX_JUMP(ctx, 0x1C4C);
    }
    PSX_ROUTINE_END(ctx)
}

// The branch's delay slot alone: lui v0, 0xBF80
//@psx routine ZozoDIRA_func_00001C48 0x1C48:0x4
//@psx bios 0x00001C48 ZozoDIRA_func_00001C48
void ZozoDIRA_func_00001C48(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C48)
    K_BLOCK(ctx, 0x1C48, 0x1C4C) {
        kernel::steps(ctx, 1);
        set(ctx, V0, kernel::IO_BASE);
        PSX_JUMP(ctx, rom(0x1C4C));
    }
    PSX_ROUTINE_END(ctx)
}

// addiu sp, sp, -0x18; li v1, 0xFFFFFFDF; sw ra, 0x14(sp)
//@psx routine ZozoDIRA_func_00001C4C 0x1C4C:0xC
//@psx bios 0x00001C4C ZozoDIRA_func_00001C4C
void ZozoDIRA_func_00001C4C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C4C)
    K_BLOCK(ctx, 0x1C4C, 0x1C58) {
        if (!open_handler_frame(ctx, 0x1C54, COUNTERS[1]))
            PSX_LEAVE();
        PSX_JUMP(ctx, rom(0x1C58));
    }
    PSX_ROUTINE_END(ctx)
}

// sw v1, I_STAT(v0); jal 0x29CC; nop / 0x1C64: jr ra; nop
//@psx routine ZozoDIRA_func_00001C58 0x1C58:0x14
//@psx bios 0x00001C58 ZozoDIRA_func_00001C58
//@psx bios 0x00001C64 ZozoDIRA_func_00001C58_cont_BFC1FC38
void ZozoDIRA_func_00001C58(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C58)
    K_BLOCK(ctx, 0x1C58, 0x1C64) {
        if (!clear_line(ctx, 0x1C58))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::RETURN_FROM_EXCEPTION, 0x1C64);
    }
    PSX_RESUME(0xBFC1FC38)
    K_BLOCK(ctx, 0x1C64, 0x1C6C) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001C58_cont_BFC1FC38 0x1C58:0x14
void ZozoDIRA_func_00001C58_cont_BFC1FC38(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C58)
    K_BLOCK(ctx, 0x1C64, 0x1C6C) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Handler of root counter 0: lui v0, 0
//@psx routine ZozoDIRA_func_00001C6C 0x1C6C:0x4
//@psx bios 0x00001C6C ZozoDIRA_func_00001C6C
void ZozoDIRA_func_00001C6C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C6C)
    K_BLOCK(ctx, 0x1C6C, 0x1C70) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_JUMP(ctx, rom(0x1C70));
    }
    PSX_ROUTINE_END(ctx)
}

// lw v0, 0x64FC(v0); nop
//@psx routine ZozoDIRA_func_00001C70 0x1C70:0x8
//@psx bios 0x00001C70 ZozoDIRA_func_00001C70
void ZozoDIRA_func_00001C70(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C70)
    K_BLOCK(ctx, 0x1C70, 0x1C78) {
        if (!load_ack_word(ctx, 0x1C70, COUNTERS[0]))
            PSX_LEAVE();
        PSX_JUMP(ctx, rom(0x1C78));
    }
    PSX_ROUTINE_END(ctx)
}

// beqz v0, 0x1C98; lui v0, 0xBF80 / 0x1C80: addiu sp, sp, -0x18; li v1, 0xFFFFFFEF;
// sw ra, 0x14(sp); sw v1, I_STAT(v0); jal 0x29CC; nop / 0x1C98: jr ra; nop
//@psx routine ZozoDIRA_func_00001C78 0x1C78:0x28
//@psx bios 0x00001C78 ZozoDIRA_func_00001C78
//@psx bios 0x00001C80 ZozoDIRA_func_00001C78_cont_BFC1FC54
//@psx bios 0x00001C98 ZozoDIRA_func_00001C78_cont_BFC1FC6C
void ZozoDIRA_func_00001C78(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C78)
    K_BLOCK(ctx, 0x1C78, 0x1C80) {
        bool zero = test_ack_word(ctx);
        K_BRANCH(ctx, zero, 0x1C98, 0xBFC1FC6C, 0x1C80, 0xBFC1FC54);
    }
    PSX_RESUME(0xBFC1FC54)
    K_BLOCK(ctx, 0x1C80, 0x1C98) {
        if (!open_handler_frame(ctx, 0x1C88, COUNTERS[0]) || !clear_line(ctx, 0x1C8C))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::RETURN_FROM_EXCEPTION, 0x1C98);
    }
    PSX_RESUME(0xBFC1FC6C)
    K_BLOCK(ctx, 0x1C98, 0x1CA0) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001C78_cont_BFC1FC54 0x1C78:0x28
void ZozoDIRA_func_00001C78_cont_BFC1FC54(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C78)
    K_BLOCK(ctx, 0x1C80, 0x1C98) {
        if (!open_handler_frame(ctx, 0x1C88, COUNTERS[0]) || !clear_line(ctx, 0x1C8C))
            PSX_LEAVE();
        PSX_CALL(ctx, kernel::RETURN_FROM_EXCEPTION, 0x1C98);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001C78_cont_BFC1FC6C 0x1C78:0x28
void ZozoDIRA_func_00001C78_cont_BFC1FC6C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1C78)
    K_BLOCK(ctx, 0x1C98, 0x1CA0) {
        kernel::steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
