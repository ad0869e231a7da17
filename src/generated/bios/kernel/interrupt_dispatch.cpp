// The kernel's default interrupt dispatch: every interrupt line that is enabled and pending
// becomes an event (class 0xF0000000 + source, spec 0x1000), in a fixed order of sources, and is
// acknowledged in I_STAT when the line's word in the table at 0x650C is set. The dispatch's code
// is split over several routines that together behave as one; the installer of its handler
// record and the setter of one acknowledge word follow.
#include "kernel_blocks.h"

using namespace rk;
using kernel::rom;

namespace {

// One source of the dispatch, in dispatch order: its I_STAT/I_MASK bit, its class number and
// its acknowledge word.
struct IrqRow {
    uint32_t bit;
    uint32_t class_number;
    int16_t ack_word;
};

constexpr IrqRow ROWS[] = {
    {0x004, 0x3, 0x6514}, // CD-ROM
    {0x200, 0x9, 0x6530}, // SPU
    {0x002, 0x2, 0x6510}, // GPU
    {0x400, 0xA, 0x6534}, // line 10
    {0x100, 0xB, 0x652C}, // SIO
    {0x001, 0x1, 0x650C}, // vblank
    {0x010, 0x5, 0x651C}, // root counter 0
    {0x020, 0x6, 0x6520}, // root counter 1
    {0x040, 0x6, 0x6524}, // root counter 2 (the class of counter 1)
    {0x080, 0x8, 0x6528}, // pads and memory cards
    {0x008, 0x4, 0x6518}, // DMA
};

constexpr uint32_t FRAME = 0x18;
constexpr int16_t SAVED_S0 = 0x10;
constexpr int16_t SAVED_RA = 0x14;
constexpr uint32_t ACK_TABLE = 0x650C;
constexpr uint32_t ACK_TABLE_END = 0x6538;
constexpr uint32_t DEFAULT_IRQ_RECORD = 0x462C;

// Each source's code, from its start S (20 instructions):
//   S+0x00 lui s0, 0xBF80
//   S+0x04 lw v0, I_MASK(s0); lw v1, I_STAT(s0); nop; and v0, v0, v1; andi v0, v0, bit;
//          beqz v0, (next source); li a1, 0x1000
//   S+0x20 lui a0, 0xF000; jal 0x2610; ori a0, a0, class
//   S+0x2C lui v0, 0; lw v0, word(v0); nop; beqz v0, (next source); nop
//   S+0x40 lw v0, I_STAT(s0); li v1, ~bit; and v0, v0, v1; sw v0, I_STAT(s0)

void reload_base(CPUState* ctx)
{
    kernel::steps(ctx, 1);
    set(ctx, S0, kernel::IO_BASE);
}

// v0 = I_MASK AND I_STAT AND bit, both registers read afresh; a1 = the event spec.
bool test_line(CPUState* ctx, uint32_t start, const IrqRow& row)
{
    if (!lw(ctx, rom(start + 0x04), V0, S0, kernel::I_MASK) ||
        !lw(ctx, rom(start + 0x08), V1, S0, kernel::I_STAT))
        return false;
    kernel::steps(ctx, 5);
    set(ctx, V0, reg(ctx, V0) & reg(ctx, V1) & row.bit);
    set(ctx, A1, kernel::IRQ_SPEC);
    return true;
}

void load_class(CPUState* ctx, const IrqRow& row)
{
    kernel::steps(ctx, 3);
    set(ctx, A0, kernel::IRQ_CLASS_BASE | row.class_number);
}

bool read_ack_word(CPUState* ctx, uint32_t start, const IrqRow& row)
{
    kernel::steps(ctx, 1);
    set(ctx, V0, 0);
    if (!lw(ctx, rom(start + 0x30), V0, V0, row.ack_word))
        return false;
    kernel::steps(ctx, 3);
    return true;
}

// I_STAT = I_STAT (read afresh) AND NOT bit.
bool acknowledge(CPUState* ctx, uint32_t start, const IrqRow& row)
{
    if (!lw(ctx, rom(start + 0x40), V0, S0, kernel::I_STAT))
        return false;
    kernel::steps(ctx, 2);
    set(ctx, V1, ~row.bit);
    set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
    return sw(ctx, rom(start + 0x4C), V0, S0, kernel::I_STAT);
}

} // namespace

// Prologue, CD-ROM, SPU and GPU, and the test of line 10.
//@psx routine ZozoDIRA_func_000016E4 0x16E4:0x11C
//@psx bios 0x000016E4 ZozoDIRA_func_000016E4
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x1710
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x171C
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x1730
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x1740
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x1744
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x1760
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x176C
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x1780
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x1790
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x17B0
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x17BC
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x17D0
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x17E0
//@psx cont ZozoDIRA_func_000016E4 0x16E4 0x17E4
void ZozoDIRA_func_000016E4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x16E4)
    // addiu sp, sp, -0x18; sw s0, 0x10(sp); sw ra, 0x14(sp); then the CD-ROM test
    K_BLOCK(ctx, 0x16E4, 0x1710) {
        kernel::steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FRAME);
        if (!sw(ctx, rom(0x16E8), S0, SP, SAVED_S0) || !sw(ctx, rom(0x16EC), RA, SP, SAVED_RA))
            PSX_LEAVE();
        reload_base(ctx);
        if (!test_line(ctx, 0x16F0, ROWS[0]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1744, 0xBFC1F718, 0x1710, 0xBFC1F6E4);
    }
    PSX_RESUME(0xBFC1F6E4)
    K_BLOCK(ctx, 0x1710, 0x171C) {
        load_class(ctx, ROWS[0]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x171C);
    }
    PSX_RESUME(0xBFC1F6F0)
    K_BLOCK(ctx, 0x171C, 0x1730) {
        if (!read_ack_word(ctx, 0x16F0, ROWS[0]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1740, 0xBFC1F714, 0x1730, 0xBFC1F704);
    }
    PSX_RESUME(0xBFC1F704)
    K_BLOCK(ctx, 0x1730, 0x1740) {
        if (!acknowledge(ctx, 0x16F0, ROWS[0]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1740, 0xBFC1F714);
    }
    PSX_RESUME(0xBFC1F714)
    K_BLOCK(ctx, 0x1740, 0x1744) {
        reload_base(ctx);
        K_GOTO(ctx, 0x1744, 0xBFC1F718);
    }
    PSX_RESUME(0xBFC1F718)
    K_BLOCK(ctx, 0x1744, 0x1760) {
        if (!test_line(ctx, 0x1740, ROWS[1]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1790, 0xBFC1F764, 0x1760, 0xBFC1F734);
    }
    PSX_RESUME(0xBFC1F734)
    K_BLOCK(ctx, 0x1760, 0x176C) {
        load_class(ctx, ROWS[1]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x176C);
    }
    PSX_RESUME(0xBFC1F740)
    K_BLOCK(ctx, 0x176C, 0x1780) {
        if (!read_ack_word(ctx, 0x1740, ROWS[1]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1790, 0xBFC1F764, 0x1780, 0xBFC1F754);
    }
    PSX_RESUME(0xBFC1F754)
    K_BLOCK(ctx, 0x1780, 0x1790) {
        if (!acknowledge(ctx, 0x1740, ROWS[1]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1790, 0xBFC1F764);
    }
    PSX_RESUME(0xBFC1F764)
    K_BLOCK(ctx, 0x1790, 0x17B0) {
        reload_base(ctx);
        if (!test_line(ctx, 0x1790, ROWS[2]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x17E4, 0xBFC1F7B8, 0x17B0, 0xBFC1F784);
    }
    PSX_RESUME(0xBFC1F784)
    K_BLOCK(ctx, 0x17B0, 0x17BC) {
        load_class(ctx, ROWS[2]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x17BC);
    }
    PSX_RESUME(0xBFC1F790)
    K_BLOCK(ctx, 0x17BC, 0x17D0) {
        if (!read_ack_word(ctx, 0x1790, ROWS[2]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x17E0, 0xBFC1F7B4, 0x17D0, 0xBFC1F7A4);
    }
    PSX_RESUME(0xBFC1F7A4)
    K_BLOCK(ctx, 0x17D0, 0x17E0) {
        if (!acknowledge(ctx, 0x1790, ROWS[2]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x17E0, 0xBFC1F7B4);
    }
    PSX_RESUME(0xBFC1F7B4)
    K_BLOCK(ctx, 0x17E0, 0x17E4) {
        reload_base(ctx);
        K_GOTO(ctx, 0x17E4, 0xBFC1F7B8);
    }
    PSX_RESUME(0xBFC1F7B8)
    K_BLOCK(ctx, 0x17E4, 0x1800) {
        if (!test_line(ctx, 0x17E0, ROWS[3]))
            PSX_LEAVE();
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, 0x1830);
        PSX_JUMP(ctx, 0x1800);
    }
    PSX_ROUTINE_END(ctx)
}

// Line 10, one instruction or block per routine. lui a0, 0xF000
//@psx routine ZozoDIRA_func_00001800 0x1800:0x4
//@psx bios 0x00001800 ZozoDIRA_func_00001800
void ZozoDIRA_func_00001800(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1800)
    K_BLOCK(ctx, 0x1800, 0x1804) {
        kernel::steps(ctx, 1);
        set(ctx, A0, kernel::IRQ_CLASS_BASE);
        PSX_JUMP(ctx, rom(0x1804));
    }
    PSX_ROUTINE_END(ctx)
}

// jal 0x2610; addiu a0, a0, 0xA
//@psx routine ZozoDIRA_func_00001804 0x1804:0x4
//@psx bios 0x00001804 ZozoDIRA_func_00001804
void ZozoDIRA_func_00001804(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1804)
    K_BLOCK(ctx, 0x1804, 0x180C) {
        kernel::steps(ctx, 2);
        set(ctx, A0, reg(ctx, A0) + ROWS[3].class_number);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x180C);
    }
    PSX_ROUTINE_END(ctx)
}

// The call's delay slot alone: addiu a0, a0, 0xA
//@psx routine ZozoDIRA_func_00001808 0x1808:0x4
//@psx bios 0x00001808 ZozoDIRA_func_00001808
void ZozoDIRA_func_00001808(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1808)
    K_BLOCK(ctx, 0x1808, 0x180C) {
        kernel::steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) + ROWS[3].class_number);
        PSX_JUMP(ctx, rom(0x180C));
    }
    PSX_ROUTINE_END(ctx)
}

// lui v0, 0
//@psx routine ZozoDIRA_func_0000180C 0x180C:0x4
//@psx bios 0x0000180C ZozoDIRA_func_0000180C
void ZozoDIRA_func_0000180C(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x180C)
    K_BLOCK(ctx, 0x180C, 0x1810) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_JUMP(ctx, rom(0x1810));
    }
    PSX_ROUTINE_END(ctx)
}

// lw v0, 0x6534(v0)
//@psx routine ZozoDIRA_func_00001810 0x1810:0x4
//@psx bios 0x00001810 ZozoDIRA_func_00001810
void ZozoDIRA_func_00001810(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1810)
    K_BLOCK(ctx, 0x1810, 0x1814) {
        if (!lw(ctx, rom(0x1810), V0, V0, ROWS[3].ack_word))
            PSX_LEAVE();
        PSX_JUMP(ctx, rom(0x1814));
    }
    PSX_ROUTINE_END(ctx)
}

// nop (the load's delay)
//@psx routine ZozoDIRA_func_00001814 0x1814:0x4
//@psx bios 0x00001814 ZozoDIRA_func_00001814
void ZozoDIRA_func_00001814(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1814)
    K_BLOCK(ctx, 0x1814, 0x1818) {
        kernel::steps(ctx, 1);
        PSX_JUMP(ctx, rom(0x1818));
    }
    PSX_ROUTINE_END(ctx)
}

// beqz v0, 0x1830; nop
//@psx routine ZozoDIRA_func_00001818 0x1818:0x8
//@psx bios 0x00001818 ZozoDIRA_func_00001818
void ZozoDIRA_func_00001818(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1818)
    K_BLOCK(ctx, 0x1818, 0x1820) {
        kernel::steps(ctx, 2);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, 0x1830);
        PSX_JUMP(ctx, 0x1820);
    }
    PSX_ROUTINE_END(ctx)
}

// Acknowledge line 10.
//@psx routine ZozoDIRA_func_00001820 0x1820:0x10
//@psx bios 0x00001820 ZozoDIRA_func_00001820
void ZozoDIRA_func_00001820(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1820)
    K_BLOCK(ctx, 0x1820, 0x1830) {
        if (!acknowledge(ctx, 0x17E0, ROWS[3]))
            PSX_LEAVE();
        PSX_JUMP(ctx, rom(0x1830));
    }
    PSX_ROUTINE_END(ctx)
}

// SIO, one instruction or block per routine. lui s0, 0xBF80
//@psx routine ZozoDIRA_func_00001830 0x1830:0x4
//@psx bios 0x00001830 ZozoDIRA_func_00001830
void ZozoDIRA_func_00001830(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1830)
    K_BLOCK(ctx, 0x1830, 0x1834) {
        reload_base(ctx);
        PSX_JUMP(ctx, rom(0x1834));
    }
    PSX_ROUTINE_END(ctx)
}

// lw v0, I_MASK(s0)
//@psx routine ZozoDIRA_func_00001834 0x1834:0x4
//@psx bios 0x00001834 ZozoDIRA_func_00001834
void ZozoDIRA_func_00001834(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1834)
    K_BLOCK(ctx, 0x1834, 0x1838) {
        if (!lw(ctx, rom(0x1834), V0, S0, kernel::I_MASK))
            PSX_LEAVE();
        PSX_JUMP(ctx, rom(0x1838));
    }
    PSX_ROUTINE_END(ctx)
}

// lw v1, I_STAT(s0); nop
//@psx routine ZozoDIRA_func_00001838 0x1838:0x8
//@psx bios 0x00001838 ZozoDIRA_func_00001838
void ZozoDIRA_func_00001838(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1838)
    K_BLOCK(ctx, 0x1838, 0x1840) {
        if (!lw(ctx, rom(0x1838), V1, S0, kernel::I_STAT))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        PSX_JUMP(ctx, rom(0x1840));
    }
    PSX_ROUTINE_END(ctx)
}

// and v0, v0, v1
//@psx routine ZozoDIRA_func_00001840 0x1840:0x4
//@psx bios 0x00001840 ZozoDIRA_func_00001840
void ZozoDIRA_func_00001840(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1840)
    K_BLOCK(ctx, 0x1840, 0x1844) {
        kernel::steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        PSX_JUMP(ctx, rom(0x1844));
    }
    PSX_ROUTINE_END(ctx)
}

// andi v0, v0, 0x100
//@psx routine ZozoDIRA_func_00001844 0x1844:0x4
//@psx bios 0x00001844 ZozoDIRA_func_00001844
void ZozoDIRA_func_00001844(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1844)
    K_BLOCK(ctx, 0x1844, 0x1848) {
        kernel::steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & ROWS[4].bit);
        PSX_JUMP(ctx, rom(0x1848));
    }
    PSX_ROUTINE_END(ctx)
}

// beqz v0, 0x1884 (past the vblank source's reload of s0); li a1, 0x1000
//@psx routine ZozoDIRA_func_00001848 0x1848:0x8
//@psx bios 0x00001848 ZozoDIRA_func_00001848
void ZozoDIRA_func_00001848(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1848)
    K_BLOCK(ctx, 0x1848, 0x1850) {
        kernel::steps(ctx, 2);
        set(ctx, A1, kernel::IRQ_SPEC);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, 0x1884);
        PSX_JUMP(ctx, 0x1850);
    }
    PSX_ROUTINE_END(ctx)
}

// lui a0, 0xF000; jal 0x2610; ori a0, a0, 0xB / 0x185C: lui v0, 0
//@psx routine ZozoDIRA_func_00001850 0x1850:0x10
//@psx bios 0x00001850 ZozoDIRA_func_00001850
void ZozoDIRA_func_00001850(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1850)
    K_BLOCK(ctx, 0x1850, 0x185C) {
        load_class(ctx, ROWS[4]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x185C);
    }
    PSX_RESUME(0xBFC1F830)
    K_BLOCK(ctx, 0x185C, 0x1860) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_JUMP(ctx, rom(0x1860));
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001850_cont_BFC1F830 0x1850:0x10
//@psx bios 0x0000185C ZozoDIRA_func_00001850_cont_BFC1F830
void ZozoDIRA_func_00001850_cont_BFC1F830(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1850)
    K_BLOCK(ctx, 0x185C, 0x1860) {
        kernel::steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_JUMP(ctx, rom(0x1860));
    }
    PSX_ROUTINE_END(ctx)
}

// lw v0, 0x652C(v0); nop; beqz v0, 0x1880; nop
//@psx routine ZozoDIRA_func_00001860 0x1860:0x10
//@psx bios 0x00001860 ZozoDIRA_func_00001860
void ZozoDIRA_func_00001860(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1860)
    K_BLOCK(ctx, 0x1860, 0x1870) {
        if (!lw(ctx, rom(0x1860), V0, V0, ROWS[4].ack_word))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        if (reg(ctx, V0) == 0)
            PSX_JUMP(ctx, 0x1880);
        PSX_JUMP(ctx, 0x1870);
    }
    PSX_ROUTINE_END(ctx)
}

// lw v0, I_STAT(s0); li v1, 0xFFFFFEFF
//@psx routine ZozoDIRA_func_00001870 0x1870:0x8
//@psx bios 0x00001870 ZozoDIRA_func_00001870
void ZozoDIRA_func_00001870(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1870)
    K_BLOCK(ctx, 0x1870, 0x1878) {
        if (!lw(ctx, rom(0x1870), V0, S0, kernel::I_STAT))
            PSX_LEAVE();
        kernel::steps(ctx, 1);
        set(ctx, V1, ~ROWS[4].bit);
        PSX_JUMP(ctx, rom(0x1878));
    }
    PSX_ROUTINE_END(ctx)
}

// and v0, v0, v1; sw v0, I_STAT(s0)
//@psx routine ZozoDIRA_func_00001878 0x1878:0x8
//@psx bios 0x00001878 ZozoDIRA_func_00001878
void ZozoDIRA_func_00001878(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1878)
    K_BLOCK(ctx, 0x1878, 0x1880) {
        kernel::steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        if (!sw(ctx, rom(0x187C), V0, S0, kernel::I_STAT))
            PSX_LEAVE();
        PSX_JUMP(ctx, rom(0x1880));
    }
    PSX_ROUTINE_END(ctx)
}

// vblank, root counters 0-2, pads and cards, DMA, and the epilogue.
//@psx routine ZozoDIRA_func_00001880 0x1880:0x1F4
//@psx bios 0x00001880 ZozoDIRA_func_00001880
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1884
//@psx cont ZozoDIRA_func_00001880 0x1880 0x18A0
//@psx cont ZozoDIRA_func_00001880 0x1880 0x18AC
//@psx cont ZozoDIRA_func_00001880 0x1880 0x18C0
//@psx cont ZozoDIRA_func_00001880 0x1880 0x18D0
//@psx cont ZozoDIRA_func_00001880 0x1880 0x18F0
//@psx cont ZozoDIRA_func_00001880 0x1880 0x18FC
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1910
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1920
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1924
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1940
//@psx cont ZozoDIRA_func_00001880 0x1880 0x194C
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1960
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1970
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1990
//@psx cont ZozoDIRA_func_00001880 0x1880 0x199C
//@psx cont ZozoDIRA_func_00001880 0x1880 0x19B0
//@psx cont ZozoDIRA_func_00001880 0x1880 0x19C0
//@psx cont ZozoDIRA_func_00001880 0x1880 0x19C4
//@psx cont ZozoDIRA_func_00001880 0x1880 0x19E0
//@psx cont ZozoDIRA_func_00001880 0x1880 0x19EC
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1A00
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1A10
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1A30
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1A3C
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1A50
//@psx cont ZozoDIRA_func_00001880 0x1880 0x1A60
void ZozoDIRA_func_00001880(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1880)
    K_BLOCK(ctx, 0x1880, 0x1884) {
        reload_base(ctx);
        K_GOTO(ctx, 0x1884, 0xBFC1F858);
    }
    PSX_RESUME(0xBFC1F858)
    K_BLOCK(ctx, 0x1884, 0x18A0) {
        if (!test_line(ctx, 0x1880, ROWS[5]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x18D0, 0xBFC1F8A4, 0x18A0, 0xBFC1F874);
    }
    PSX_RESUME(0xBFC1F874)
    K_BLOCK(ctx, 0x18A0, 0x18AC) {
        load_class(ctx, ROWS[5]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x18AC);
    }
    PSX_RESUME(0xBFC1F880)
    K_BLOCK(ctx, 0x18AC, 0x18C0) {
        if (!read_ack_word(ctx, 0x1880, ROWS[5]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x18D0, 0xBFC1F8A4, 0x18C0, 0xBFC1F894);
    }
    PSX_RESUME(0xBFC1F894)
    K_BLOCK(ctx, 0x18C0, 0x18D0) {
        if (!acknowledge(ctx, 0x1880, ROWS[5]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x18D0, 0xBFC1F8A4);
    }
    PSX_RESUME(0xBFC1F8A4)
    K_BLOCK(ctx, 0x18D0, 0x18F0) {
        reload_base(ctx);
        if (!test_line(ctx, 0x18D0, ROWS[6]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1924, 0xBFC1F8F8, 0x18F0, 0xBFC1F8C4);
    }
    PSX_RESUME(0xBFC1F8C4)
    K_BLOCK(ctx, 0x18F0, 0x18FC) {
        load_class(ctx, ROWS[6]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x18FC);
    }
    PSX_RESUME(0xBFC1F8D0)
    K_BLOCK(ctx, 0x18FC, 0x1910) {
        if (!read_ack_word(ctx, 0x18D0, ROWS[6]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1920, 0xBFC1F8F4, 0x1910, 0xBFC1F8E4);
    }
    PSX_RESUME(0xBFC1F8E4)
    K_BLOCK(ctx, 0x1910, 0x1920) {
        if (!acknowledge(ctx, 0x18D0, ROWS[6]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1920, 0xBFC1F8F4);
    }
    PSX_RESUME(0xBFC1F8F4)
    K_BLOCK(ctx, 0x1920, 0x1924) {
        reload_base(ctx);
        K_GOTO(ctx, 0x1924, 0xBFC1F8F8);
    }
    PSX_RESUME(0xBFC1F8F8)
    K_BLOCK(ctx, 0x1924, 0x1940) {
        if (!test_line(ctx, 0x1920, ROWS[7]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1970, 0xBFC1F944, 0x1940, 0xBFC1F914);
    }
    PSX_RESUME(0xBFC1F914)
    K_BLOCK(ctx, 0x1940, 0x194C) {
        load_class(ctx, ROWS[7]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x194C);
    }
    PSX_RESUME(0xBFC1F920)
    K_BLOCK(ctx, 0x194C, 0x1960) {
        if (!read_ack_word(ctx, 0x1920, ROWS[7]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1970, 0xBFC1F944, 0x1960, 0xBFC1F934);
    }
    PSX_RESUME(0xBFC1F934)
    K_BLOCK(ctx, 0x1960, 0x1970) {
        if (!acknowledge(ctx, 0x1920, ROWS[7]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1970, 0xBFC1F944);
    }
    PSX_RESUME(0xBFC1F944)
    K_BLOCK(ctx, 0x1970, 0x1990) {
        reload_base(ctx);
        if (!test_line(ctx, 0x1970, ROWS[8]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x19C4, 0xBFC1F998, 0x1990, 0xBFC1F964);
    }
    PSX_RESUME(0xBFC1F964)
    K_BLOCK(ctx, 0x1990, 0x199C) {
        load_class(ctx, ROWS[8]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x199C);
    }
    PSX_RESUME(0xBFC1F970)
    K_BLOCK(ctx, 0x199C, 0x19B0) {
        if (!read_ack_word(ctx, 0x1970, ROWS[8]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x19C0, 0xBFC1F994, 0x19B0, 0xBFC1F984);
    }
    PSX_RESUME(0xBFC1F984)
    K_BLOCK(ctx, 0x19B0, 0x19C0) {
        if (!acknowledge(ctx, 0x1970, ROWS[8]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x19C0, 0xBFC1F994);
    }
    PSX_RESUME(0xBFC1F994)
    K_BLOCK(ctx, 0x19C0, 0x19C4) {
        reload_base(ctx);
        K_GOTO(ctx, 0x19C4, 0xBFC1F998);
    }
    PSX_RESUME(0xBFC1F998)
    K_BLOCK(ctx, 0x19C4, 0x19E0) {
        if (!test_line(ctx, 0x19C0, ROWS[9]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1A10, 0xBFC1F9E4, 0x19E0, 0xBFC1F9B4);
    }
    PSX_RESUME(0xBFC1F9B4)
    K_BLOCK(ctx, 0x19E0, 0x19EC) {
        load_class(ctx, ROWS[9]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x19EC);
    }
    PSX_RESUME(0xBFC1F9C0)
    K_BLOCK(ctx, 0x19EC, 0x1A00) {
        if (!read_ack_word(ctx, 0x19C0, ROWS[9]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1A10, 0xBFC1F9E4, 0x1A00, 0xBFC1F9D4);
    }
    PSX_RESUME(0xBFC1F9D4)
    K_BLOCK(ctx, 0x1A00, 0x1A10) {
        if (!acknowledge(ctx, 0x19C0, ROWS[9]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1A10, 0xBFC1F9E4);
    }
    PSX_RESUME(0xBFC1F9E4)
    K_BLOCK(ctx, 0x1A10, 0x1A30) {
        reload_base(ctx);
        if (!test_line(ctx, 0x1A10, ROWS[10]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1A60, 0xBFC1FA34, 0x1A30, 0xBFC1FA04);
    }
    PSX_RESUME(0xBFC1FA04)
    K_BLOCK(ctx, 0x1A30, 0x1A3C) {
        load_class(ctx, ROWS[10]);
        PSX_CALL(ctx, kernel::DELIVER_EVENT, 0x1A3C);
    }
    PSX_RESUME(0xBFC1FA10)
    K_BLOCK(ctx, 0x1A3C, 0x1A50) {
        if (!read_ack_word(ctx, 0x1A10, ROWS[10]))
            PSX_LEAVE();
        K_BRANCH(ctx, reg(ctx, V0) == 0, 0x1A60, 0xBFC1FA34, 0x1A50, 0xBFC1FA24);
    }
    PSX_RESUME(0xBFC1FA24)
    K_BLOCK(ctx, 0x1A50, 0x1A60) {
        if (!acknowledge(ctx, 0x1A10, ROWS[10]))
            PSX_LEAVE();
        K_GOTO(ctx, 0x1A60, 0xBFC1FA34);
    }
    PSX_RESUME(0xBFC1FA34)
    // lw ra, 0x14(sp); lw s0, 0x10(sp); move v0, zero; jr ra; addiu sp, sp, 0x18
    K_BLOCK(ctx, 0x1A60, 0x1A74) {
        if (!lw(ctx, rom(0x1A60), RA, SP, SAVED_RA) || !lw(ctx, rom(0x1A64), S0, SP, SAVED_S0))
            PSX_LEAVE();
        kernel::steps(ctx, 3);
        set(ctx, V0, 0);
        set(ctx, SP, reg(ctx, SP) + FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Install the default IRQ record (a0 = priority): clears the acknowledge table a byte at a
// time, then goes on into the chain insertion with a1 = 0x462C, which returns to the caller.
// lui v0, 0; addiu v0, v0, 0x650C; lui v1, 0; addiu v1, v1, 0x6538
// 0x1CB0: sb zero, 0(v0); addiu v0, v0, 1; bne v0, v1, 0x1CB0; lui a1, 0
// 0x1CC0: j 0x1EB8; addiu a1, a1, 0x462C
//@psx routine ZozoDIRA_func_00001CA0 0x1CA0:0x28
//@psx bios 0x00001CA0 ZozoDIRA_func_00001CA0
//@psx cont ZozoDIRA_func_00001CA0 0x1CA0 0x1CB0
void ZozoDIRA_func_00001CA0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1CA0)
    K_BLOCK(ctx, 0x1CA0, 0x1CB0) {
        kernel::steps(ctx, 4);
        set(ctx, V0, ACK_TABLE);
        set(ctx, V1, ACK_TABLE_END);
        K_GOTO(ctx, 0x1CB0, 0xBFC1FC84);
    }
    PSX_RESUME(0xBFC1FC84)
    K_BLOCK(ctx, 0x1CB0, 0x1CC0) {
        sb(ctx, rom(0x1CB0), ZERO, V0, 0);
        kernel::steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) + 1);
        set(ctx, A1, 0);
        K_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x1CB0, 0xBFC1FC84, 0x1CC0, 0xBFC1FC94);
    }
    PSX_RESUME(0xBFC1FC94)
    K_BLOCK(ctx, 0x1CC0, 0x1CC8) {
        kernel::steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + DEFAULT_IRQ_RECORD);
        PSX_JUMP(ctx, kernel::CHAIN_INSERT);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine ZozoDIRA_func_00001CA0_cont_BFC1FC94 0x1CA0:0x28
//@psx bios 0x00001CC0 ZozoDIRA_func_00001CA0_cont_BFC1FC94
void ZozoDIRA_func_00001CA0_cont_BFC1FC94(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1CA0)
    K_BLOCK(ctx, 0x1CC0, 0x1CC8) {
        kernel::steps(ctx, 2);
        set(ctx, A1, reg(ctx, A1) + DEFAULT_IRQ_RECORD);
        PSX_JUMP(ctx, kernel::CHAIN_INSERT);
    }
    PSX_ROUTINE_END(ctx)
}

// Set one acknowledge word (a0 = line, a1 = value), any index; v0 is left holding 0x650C.
// lui v0, 0; addiu v0, v0, 0x650C; sll a0, a0, 2; addu a0, a0, v0; jr ra; sw a1, 0(a0)
//@psx routine ZozoDIRA_func_00001CC8 0x1CC8:0x18
//@psx bios 0x00001CC8 ZozoDIRA_func_00001CC8
void ZozoDIRA_func_00001CC8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1CC8)
    K_BLOCK(ctx, 0x1CC8, 0x1CE0) {
        kernel::steps(ctx, 5);
        set(ctx, V0, ACK_TABLE);
        set(ctx, A0, (reg(ctx, A0) << 2) + reg(ctx, V0));
        if (!sw(ctx, rom(0x1CDC), A1, A0, 0))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
