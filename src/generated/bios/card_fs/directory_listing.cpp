// Directory listing on the card device: first file makes the search pattern from the caller's
// ('*' fills with '?') and restarts the listing; next file finds the next match after the last
// one found and fills the caller's directory record.
#include "card_device.h"

namespace cardfs {

namespace {

constexpr uint32_t LIST_FRAME = 32;
constexpr int16_t LS_S0 = 16, LS_S1 = 20, LS_S2 = 24, LS_RA = 28;
// Pattern bytes filled with '?' before the caller's pattern is copied.
constexpr uint32_t PATTERN_WILD_BYTES = 19;
constexpr uint32_t PATTERN_END = 20;

} // namespace

// a0 = FCB, a1 = record. Result the record with error 0, or 0 with error 16 (busy) or 2 (no
// further match). s0 = FCB, s1 = record, s2 = unit.
//@psx routine cardfs::next_file 0xBFC02144:0x114
//@psx bios 0x1FC02144 cardfs::next_file
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02170
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02174
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02188
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02190
//@psx cont cardfs::next_file 0x1FC02144 0xBFC021A8
//@psx cont cardfs::next_file 0x1FC02144 0xBFC021B4
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02204
//@psx cont cardfs::next_file 0x1FC02144 0xBFC0221C
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02228
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02234
//@psx cont cardfs::next_file 0x1FC02144 0xBFC0223C
//@psx cont cardfs::next_file 0x1FC02144 0xBFC02240
void next_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02144)
    PSX_BLOCK(ctx, 0xBFC02144, 1+4+1+1+1+3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - LIST_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC02144, LS_S0, {S0, S1, S2, RA}));
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC02148, T0, A0, FCB_ERROR) && lw(ctx, 0xBFC0214C, S2, A0, FCB_UNIT));
        steps(ctx, 3);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, V0, reg(ctx, S2));
        PSX_BRANCH(ctx, sreg(ctx, S2) >= 0, 0xBFC02174, 0xBFC02170);
    }
    PSX_RESUME(0xBFC02170)
    PSX_BLOCK(ctx, 0xBFC02170, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2) + 15);
        PSX_GOTO(ctx, 0xBFC02174);
    }
    PSX_RESUME(0xBFC02174)
    PSX_BLOCK(ctx, 0xBFC02174, 2+1+2) {
        steps(ctx, 2);
        set(ctx, T0, static_cast<uint32_t>(sreg(ctx, V0) >> 4) << 2);
        CFS_MEM(lw(ctx, 0xBFC02174, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC0223C, 0xBFC02188);
    }
    PSX_RESUME(0xBFC02188)
    PSX_BLOCK(ctx, 0xBFC02188, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC02190);
    }
    PSX_RESUME(0xBFC02190)
    PSX_BLOCK(ctx, 0xBFC02190, 1+5) {
        CFS_MEM(lw(ctx, 0xBFC02190, A1, ZERO, LAST_FOUND));
        steps(ctx, 5);
        set(ctx, A1, reg(ctx, A1) + 1);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, A2, static_cast<uint32_t>(PATTERN));
        PSX_CALL(ctx, SEARCH, 0xBFC021A8);
    }
    PSX_RESUME(0xBFC021A8)
    PSX_BLOCK(ctx, 0xBFC021A8, 3) {
        steps(ctx, 3);
        set(ctx, AT, 0xFFFFFFFF);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, AT), 0xBFC02234, 0xBFC021B4);
    }
    PSX_RESUME(0xBFC021B4)
    PSX_BLOCK(ctx, 0xBFC021B4, 6+1+3+1+3+2+3+1) {
        // Attribute, first frame and size, then the name.
        steps(ctx, 6);
        const uint32_t p = port_index(reg(ctx, S2));
        set(ctx, T0, cache_entry(p, reg(ctx, V0)));
        CFS_MEM(lw(ctx, 0xBFC021B4, T3, T0, ENTRY_STATE));
        steps(ctx, 3);
        set(ctx, T3, reg(ctx, T3) & FAMILY_MASK);
        set(ctx, T4, (reg(ctx, V0) + 1) << 6);
        CFS_MEM(sw(ctx, 0xBFC021B8, T3, S1, REC_ATTRIBUTE));
        steps(ctx, 3);
        CFS_MEM(sw(ctx, 0xBFC021BC, T4, S1, REC_FIRST_FRAME) && lw(ctx, 0xBFC021C0, T3, T0, ENTRY_SIZE));
        steps(ctx, 3);
        CFS_MEM(sw(ctx, 0xBFC021C4, T3, S1, REC_SIZE));
        set(ctx, T8, reg(ctx, T0) + ENTRY_NAME);
        set(ctx, T9, reg(ctx, S1));
        set(ctx, T7, 0);
        PSX_GOTO(ctx, 0xBFC02204);
    }
    PSX_RESUME(0xBFC02204)
    PSX_BLOCK(ctx, 0xBFC02204, 2+4) {
        // Up to and including the first zero, at most 24 bytes.
        lb(ctx, T3, T8, 0, true);
        sb(ctx, 0xBFC02204, T3, T9, 0);
        steps(ctx, 4);
        set(ctx, T8, reg(ctx, T8) + 1);
        set(ctx, T9, reg(ctx, T9) + 1);
        set(ctx, T7, reg(ctx, T7) + 1);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC02228, 0xBFC0221C);
    }
    PSX_RESUME(0xBFC0221C)
    PSX_BLOCK(ctx, 0xBFC0221C, 3) {
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T7) < REC_NAME_LIMIT);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC02204, 0xBFC02228);
    }
    PSX_RESUME(0xBFC02228)
    PSX_BLOCK(ctx, 0xBFC02228, 1+2) {
        CFS_MEM(sw(ctx, 0xBFC02228, ZERO, S0, FCB_ERROR));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, S1));
        PSX_GOTO(ctx, 0xBFC02240);
    }
    PSX_RESUME(0xBFC02234)
    PSX_BLOCK(ctx, 0xBFC02234, 1+1) {
        steps(ctx, 1);
        set(ctx, T0, ERR_NO_FILE);
        CFS_MEM(sw(ctx, 0xBFC02234, T0, S0, FCB_ERROR));
        PSX_GOTO(ctx, 0xBFC0223C);
    }
    PSX_RESUME(0xBFC0223C)
    PSX_BLOCK(ctx, 0xBFC0223C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC02240);
    }
    PSX_RESUME(0xBFC02240)
    PSX_BLOCK(ctx, 0xBFC02240, 4+2) {
        CFS_MEM(load_regs(ctx, 0xBFC02240, LS_S0, {S0, S1, S2, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + LIST_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = FCB, a1 = pattern, a2 = record. The search pattern at 0x51F4 made, the last found index
// -1, then next file. s0 = FCB, s1 = caller's pattern, s2 = record, s3 = unit; t0 = pattern
// byte, t7 = position.
//@psx routine cardfs::first_file 0xBFC02258:0x170
//@psx bios 0x1FC02258 cardfs::first_file
//@psx cont cardfs::first_file 0x1FC02258 0xBFC0228C
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02290
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022A4
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022AC
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022B4
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022BC
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022C8
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022DC
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022E8
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022EC
//@psx cont cardfs::first_file 0x1FC02258 0xBFC022F8
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02304
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02310
//@psx cont cardfs::first_file 0x1FC02258 0xBFC0231C
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02330
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02338
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02344
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02354
//@psx cont cardfs::first_file 0x1FC02258 0xBFC02358
//@psx cont cardfs::first_file 0x1FC02258 0xBFC0238C
void first_file(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC02258)
    PSX_BLOCK(ctx, 0xBFC02258, 1+5+1+1+1+4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - LIST_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC02258, 12, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);
        set(ctx, T0, ERR_BUSY);
        CFS_MEM(sw(ctx, 0xBFC0225C, T0, A0, FCB_ERROR) && lw(ctx, 0xBFC02260, S3, A0, FCB_UNIT));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, V0, reg(ctx, S3));
        PSX_BRANCH(ctx, sreg(ctx, S3) >= 0, 0xBFC02290, 0xBFC0228C);
    }
    PSX_RESUME(0xBFC0228C)
    PSX_BLOCK(ctx, 0xBFC0228C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S3) + 15);
        PSX_GOTO(ctx, 0xBFC02290);
    }
    PSX_RESUME(0xBFC02290)
    PSX_BLOCK(ctx, 0xBFC02290, 2+1+2) {
        steps(ctx, 2);
        set(ctx, T0, static_cast<uint32_t>(sreg(ctx, V0) >> 4) << 2);
        CFS_MEM(lw(ctx, 0xBFC02290, T0, T0, BUSY));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC0238C, 0xBFC022A4);
    }
    PSX_RESUME(0xBFC022A4)
    PSX_BLOCK(ctx, 0xBFC022A4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC022AC);
    }
    PSX_RESUME(0xBFC022AC)
    PSX_BLOCK(ctx, 0xBFC022AC, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, CHECK, 0xBFC022B4);
    }
    PSX_RESUME(0xBFC022B4)
    PSX_BLOCK(ctx, 0xBFC022B4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0238C, 0xBFC022BC);
    }
    PSX_RESUME(0xBFC022BC)
    PSX_BLOCK(ctx, 0xBFC022BC, 3) {
        steps(ctx, 3);
        set(ctx, T0, static_cast<uint32_t>(PATTERN));
        set(ctx, T7, 0);
        set(ctx, T3, WILD);
        PSX_GOTO(ctx, 0xBFC022C8);
    }
    PSX_RESUME(0xBFC022C8)
    PSX_BLOCK(ctx, 0xBFC022C8, 1+4) {
        sb(ctx, 0xBFC022C8, T3, T0, 0);
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, T7, reg(ctx, T7) + 1);
        set(ctx, AT, reg(ctx, T7) < PATTERN_WILD_BYTES);
        PSX_BRANCH(ctx, reg(ctx, AT) != 0, 0xBFC022C8, 0xBFC022DC);
    }
    PSX_RESUME(0xBFC022DC)
    PSX_BLOCK(ctx, 0xBFC022DC, 1+2) {
        lb(ctx, T3, S1, 0, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0xBFC022EC, 0xBFC022E8);
    }
    PSX_RESUME(0xBFC022E8)
    PSX_BLOCK(ctx, 0xBFC022E8, 1) {
        sb(ctx, 0xBFC022E8, ZERO, ZERO, static_cast<int16_t>(PATTERN + PATTERN_WILD_BYTES));
        PSX_GOTO(ctx, 0xBFC02358);
    }
    PSX_RESUME(0xBFC022EC)
    PSX_BLOCK(ctx, 0xBFC022EC, 3) {
        steps(ctx, 3);
        set(ctx, T0, static_cast<uint32_t>(PATTERN));
        set(ctx, T8, reg(ctx, S1));
        set(ctx, T7, 0);
        PSX_GOTO(ctx, 0xBFC022F8);
    }
    PSX_RESUME(0xBFC022F8)
    PSX_BLOCK(ctx, 0xBFC022F8, 3) {
        // A pattern longer than 20 characters ends at byte 20.
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T7) < PATTERN_END);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC02354, 0xBFC02304);
    }
    PSX_RESUME(0xBFC02304)
    PSX_BLOCK(ctx, 0xBFC02304, 1+2) {
        lb(ctx, T3, T8, 0, true);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T3) == 0, 0xBFC02354, 0xBFC02310);
    }
    PSX_RESUME(0xBFC02310)
    PSX_BLOCK(ctx, 0xBFC02310, 3) {
        steps(ctx, 3);
        set(ctx, AT, STAR);
        PSX_BRANCH(ctx, reg(ctx, T3) == reg(ctx, AT), 0xBFC02330, 0xBFC0231C);
    }
    PSX_RESUME(0xBFC0231C)
    PSX_BLOCK(ctx, 0xBFC0231C, 1+4) {
        sb(ctx, 0xBFC0231C, T3, T0, 0);
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, T8, reg(ctx, T8) + 1);
        set(ctx, T7, reg(ctx, T7) + 1);
        PSX_GOTO(ctx, 0xBFC022F8);
    }
    PSX_RESUME(0xBFC02330)
    PSX_BLOCK(ctx, 0xBFC02330, 2) {
        steps(ctx, 2);
        set(ctx, T3, WILD);
        PSX_GOTO(ctx, 0xBFC02338);
    }
    PSX_RESUME(0xBFC02338)
    PSX_BLOCK(ctx, 0xBFC02338, 3) {
        // '?' up to byte 19, then the zero at byte 20.
        steps(ctx, 3);
        set(ctx, AT, reg(ctx, T7) < PATTERN_END);
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, 0xBFC02354, 0xBFC02344);
    }
    PSX_RESUME(0xBFC02344)
    PSX_BLOCK(ctx, 0xBFC02344, 1+3) {
        sb(ctx, 0xBFC02344, T3, T0, 0);
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) + 1);
        set(ctx, T7, reg(ctx, T7) + 1);
        PSX_GOTO(ctx, 0xBFC02338);
    }
    PSX_RESUME(0xBFC02354)
    PSX_BLOCK(ctx, 0xBFC02354, 1) {
        sb(ctx, 0xBFC02354, ZERO, T0, 0);
        PSX_GOTO(ctx, 0xBFC02358);
    }
    PSX_RESUME(0xBFC02358)
    PSX_BLOCK(ctx, 0xBFC02358, 2+1+3+5+2) {
        steps(ctx, 2);
        set(ctx, T0, 0xFFFFFFFF);
        CFS_MEM(sw(ctx, 0xBFC02358, T0, ZERO, LAST_FOUND));
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, S2));
        CFS_MEM(load_regs(ctx, 0xBFC0235C, 12, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + LIST_FRAME);
        PSX_JUMP(ctx, NEXT_FILE);
    }
    PSX_RESUME(0xBFC0238C)
    PSX_BLOCK(ctx, 0xBFC0238C, 1+5+2) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        CFS_MEM(load_regs(ctx, 0xBFC0238C, 12, {S0, S1, S2, S3, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + LIST_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
