// System information (one word per index through the ROM's table of answering routines) and
// the memory-size setting (bits 8-10 of the RAM size register, the size word at 0x60, then a
// message through the print front end).
#include "services.h"

namespace svc {

namespace {
constexpr uint32_t INFO_TABLE = 0xBFC0A2DC, INFO_COUNT = 15;
constexpr uint32_t ANSWER_ZERO = 0xBFC06270;
constexpr uint32_t INFO_DATE = 0x20260101, INFO_DATA_ITEM = 0xBFC0A318;
constexpr uint32_t COP0_PRID = 15;
constexpr int16_t MEMORY_SIZE_WORD = 0x60;
constexpr uint32_t IO_BASE = 0x1F800000;
constexpr int16_t RAM_SIZE_REGISTER = 0x1060;
constexpr uint32_t SIZE_BITS_CLEAR = 0xFFFFF8FF;
constexpr uint32_t SIZE_SET_TEXT = 0xBFC09A14, SIZE_BAD_TEXT = 0xBFC099E8;
} // namespace

// Index 15 and above (unsigned) answer 0; otherwise a jump to the table's routine.
//@psx routine svc::system_info 0xBFC06220:0x28
//@psx bios 0x1FC06220 svc::system_info
//@psx cont svc::system_info 0x1FC06220 0xBFC0622C
void system_info(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06220)
    PSX_BLOCK(ctx, 0xBFC06220, 3) {
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, A0) < INFO_COUNT ? 1 : 0);
        set(ctx, V1, reg(ctx, A0) << 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) == 0, ANSWER_ZERO, 0xBFC0622C);
    }
    PSX_RESUME(0xBFC0622C)
    PSX_BLOCK(ctx, 0xBFC0622C, 6) {
        steps(ctx, 2);
        set(ctx, V0, INFO_TABLE + reg(ctx, V1));
        SVC_MEM(lw(ctx, 0xBFC06234, V0, V0, 0));
        steps(ctx, 3);
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_ROUTINE_END(ctx)
}

// The answering routines: each sets v0 and returns.
#define SVC_ANSWER(name, address, row, count, value)                                               \
    void name(CPUState* ctx)                                                                       \
    {                                                                                              \
        PSX_ROUTINE(ctx, row)                                                                      \
        PSX_BLOCK(ctx, address, count) {                                                           \
            steps(ctx, count);                                                                     \
            set(ctx, V0, value);                                                                   \
            PSX_RETURN(ctx, RA);                                                                   \
        }                                                                                          \
        PSX_ROUTINE_END(ctx)                                                                       \
    }

//@psx routine svc::info_date 0xBFC06248:0xC
//@psx bios 0x1FC06248 svc::info_date
SVC_ANSWER(info_date, 0xBFC06248, 0x1FC06248, 3, INFO_DATE)

//@psx routine svc::info_data_item 0xBFC06254:0xC
//@psx bios 0x1FC06254 svc::info_data_item
SVC_ANSWER(info_data_item, 0xBFC06254, 0x1FC06254, 3, INFO_DATA_ITEM)

// Coprocessor-0 register 15, the processor identification.
//@psx routine svc::info_processor 0xBFC06260:0x10
//@psx bios 0x1FC06260 svc::info_processor
void info_processor(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06260)
    PSX_BLOCK(ctx, 0xBFC06260, 4) {
        mfc0(ctx, V0, COP0_PRID);
        steps(ctx, 3);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine svc::info_zero 0xBFC06270:0x8
//@psx bios 0x1FC06270 svc::info_zero
SVC_ANSWER(info_zero, 0xBFC06270, 0x1FC06270, 2, 0)

// The memory size in kilobytes: the word at 0x60 shifted left by 10.
//@psx routine svc::info_memory_kb 0xBFC06278:0x10
//@psx bios 0x1FC06278 svc::info_memory_kb
void info_memory_kb(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC06278)
    PSX_BLOCK(ctx, 0xBFC06278, 4) {
        SVC_MEM(lw(ctx, 0xBFC06278, V0, ZERO, MEMORY_SIZE_WORD));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) << 10);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine svc::info_1024 0xBFC06288:0x8
//@psx bios 0x1FC06288 svc::info_1024
SVC_ANSWER(info_1024, 0xBFC06288, 0x1FC06288, 2, 1024)

//@psx routine svc::info_512 0xBFC06290:0x8
//@psx bios 0x1FC06290 svc::info_512
SVC_ANSWER(info_512, 0xBFC06290, 0x1FC06290, 2, 512)

//@psx routine svc::info_one 0xBFC06298:0x8
//@psx bios 0x1FC06298 svc::info_one
SVC_ANSWER(info_one, 0xBFC06298, 0x1FC06298, 2, 1)

//@psx routine svc::info_three 0xBFC062A0:0x8
//@psx bios 0x1FC062A0 svc::info_three
SVC_ANSWER(info_three, 0xBFC062A0, 0x1FC062A0, 2, 3)

#undef SVC_ANSWER

// t0 = the I/O base, v0 = the register with bits 8-10 cleared, then set; a1 the last constant
// compared (the print's argument on a mismatch).
//@psx routine svc::set_memory_size 0xBFC062A8:0x7C
//@psx bios 0x1FC062A8 svc::set_memory_size
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062C4
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062CC
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062D4
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062DC
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062E4
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062F0
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062F8
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC062FC
//@psx cont svc::set_memory_size 0x1FC062A8 0xBFC06314
void set_memory_size(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC062A8)
    PSX_BLOCK(ctx, 0xBFC062A8, 7) {
        steps(ctx, 1);
        set(ctx, T0, IO_BASE);
        SVC_MEM(lw(ctx, 0xBFC062AC, V0, T0, RAM_SIZE_REGISTER));
        steps(ctx, 5);
        set(ctx, V1, SIZE_BITS_CLEAR);
        set(ctx, V0, reg(ctx, V0) & reg(ctx, V1));
        set(ctx, A1, 8);
        bool eight = reg(ctx, A0) == reg(ctx, A1);
        set(ctx, V1, sreg(ctx, A0) < 9 ? 1 : 0);
        PSX_BRANCH(ctx, eight, 0xBFC062F8, 0xBFC062C4);
    }
    PSX_RESUME(0xBFC062C4)
    PSX_BLOCK(ctx, 0xBFC062C4, 2) {
        steps(ctx, 2);
        set(ctx, A1, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0xBFC062E4, 0xBFC062CC);
    }
    PSX_RESUME(0xBFC062CC)
    PSX_BLOCK(ctx, 0xBFC062CC, 2) {
        steps(ctx, 2);
        bool two = reg(ctx, A0) == reg(ctx, A1);
        set(ctx, A1, 4);
        PSX_BRANCH(ctx, two, 0xBFC062FC, 0xBFC062D4);
    }
    PSX_RESUME(0xBFC062D4)
    PSX_BLOCK(ctx, 0xBFC062D4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) != reg(ctx, A1), 0xBFC06314, 0xBFC062DC);
    }
    PSX_RESUME(0xBFC062DC)
    PSX_BLOCK(ctx, 0xBFC062DC, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0x400);
        PSX_GOTO(ctx, 0xBFC062FC);
    }
    PSX_RESUME(0xBFC062E4)
    PSX_BLOCK(ctx, 0xBFC062E4, 3) {
        steps(ctx, 3);
        set(ctx, A1, 16);
        bool other = reg(ctx, A0) != reg(ctx, A1);
        set(ctx, A1, reg(ctx, V0) | 0x700);
        PSX_BRANCH(ctx, other, 0xBFC06314, 0xBFC062F0);
    }
    PSX_RESUME(0xBFC062F0)
    PSX_BLOCK(ctx, 0xBFC062F0, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0x700);
        PSX_GOTO(ctx, 0xBFC062FC);
    }
    PSX_RESUME(0xBFC062F8)
    PSX_BLOCK(ctx, 0xBFC062F8, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | 0x300);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC062FC)
    PSX_BLOCK(ctx, 0xBFC062FC, 6) {
        SVC_MEM(sw(ctx, 0xBFC062FC, V0, T0, RAM_SIZE_REGISTER));
        SVC_MEM(sw(ctx, 0xBFC06300, A0, ZERO, MEMORY_SIZE_WORD));
        steps(ctx, 4);
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, SIZE_SET_TEXT);
        PSX_JUMP(ctx, PRINT);
    }
    PSX_RESUME(0xBFC06314)
    PSX_BLOCK(ctx, 0xBFC06314, 3) {
        steps(ctx, 3);
        set(ctx, A0, SIZE_BAD_TEXT);
        PSX_JUMP(ctx, PRINT);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace svc
