// The card format: an empty filesystem written frame by frame through the port frame buffer, the
// port's caches made to match.
#include "card_fs.h"

namespace cardfs {

namespace {

constexpr uint32_t FORMAT_FRAME = 40;

// a0 = s0 (the port), a1 = frame, a2 = s2 (the port frame buffer), then the B0 write set-up.
// Charges 6.
void write_frame(CPUState* ctx, uint32_t frame)
{
    steps(ctx, 3);
    set(ctx, A0, reg(ctx, S0));
    set(ctx, A1, frame);
    set(ctx, A2, reg(ctx, S2));
    b0_setup(ctx, B0_WRITE);
}

} // namespace

// a0 = port number. Result 1 written, 0 when a write request was refused (the card's own write
// errors are not looked at). s0 = port, s1 = index, s2 = port frame buffer, s3 = cache,
// s4 = relocation table, s5 = counter, s6 = entry or slot.
//@psx routine cardfs::format_card 0xBFC006C8:0x1CC
//@psx bios 0x1FC006C8 cardfs::format_card
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00728
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00740
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC0074C
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00764
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC0076C
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00774
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC0077C
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00788
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC007B0
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC007B8
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC007D4
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC007DC
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC007E4
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC007F8
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00800
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC0081C
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00824
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00840
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00848
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00850
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00864
//@psx cont cardfs::format_card 0x1FC006C8 0xBFC00868
void format_card(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC006C8)
    PSX_BLOCK(ctx, 0xBFC006C8, 1 + 8 + 1 + 10 + 4) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - FORMAT_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC006C8 + 4, 8, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 11);
        set(ctx, S0, reg(ctx, A0));
        const uint32_t p = port_index(reg(ctx, A0));
        set(ctx, S1, p);
        set(ctx, S2, PORT_BUFFER + (p << 7));
        set(ctx, S3, DIR_CACHE + (p << 9) - (p << 5));
        set(ctx, S4, RELOC + (p << 6) + (p << 4));
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, A1, FRAME_BYTES);
        PSX_CALL(ctx, ZERO_FILL, 0xBFC00728);
    }
    PSX_RESUME(0xBFC00728)
    PSX_BLOCK(ctx, 0xBFC00728, 6) {
        steps(ctx, 1);
        set(ctx, T0, MARK_M);
        sb(ctx, 0xBFC00728 + 4, T0, S2, 0);
        steps(ctx, 1);
        set(ctx, T0, MARK_C);
        sb(ctx, 0xBFC00728 + 12, T0, S2, 1);
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SET_CHECKSUM, 0xBFC00740);
    }
    // a0 still holds the buffer the checksum was set on.
    PSX_RESUME(0xBFC00740)
    PSX_BLOCK(ctx, 0xBFC00740, 3) {
        b0_setup(ctx, B0_PORT_RESET);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC0074C);
    }
    PSX_RESUME(0xBFC0074C)
    PSX_BLOCK(ctx, 0xBFC0074C, 6) {
        write_frame(ctx, 0);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00764);
    }
    PSX_RESUME(0xBFC00764)
    PSX_BLOCK(ctx, 0xBFC00764, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00864, 0xBFC0076C);
    }
    PSX_RESUME(0xBFC0076C)
    PSX_BLOCK(ctx, 0xBFC0076C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC00774);
    }
    PSX_RESUME(0xBFC00774)
    PSX_BLOCK(ctx, 0xBFC00774, 2) {
        steps(ctx, 2);
        set(ctx, S5, 0);
        set(ctx, S6, reg(ctx, S3));
        PSX_GOTO(ctx, 0xBFC0077C);
    }
    // Directory frames 1-15: each cache entry made free, copied over the buffer's first 32
    // bytes (the rest keeps the header's zeros) and written.
    PSX_RESUME(0xBFC0077C)
    PSX_BLOCK(ctx, 0xBFC0077C, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S6));
        set(ctx, A1, ENTRY_BYTES);
        PSX_CALL(ctx, ZERO_FILL, 0xBFC00788);
    }
    PSX_RESUME(0xBFC00788)
    PSX_BLOCK(ctx, 0xBFC00788, 1 + 2 + 1 + 1 + 5) {
        steps(ctx, 1);
        set(ctx, T0, STATE_FREE);
        CFS_MEM(sw(ctx, 0xBFC00788 + 4, T0, S6, ENTRY_STATE) && sw(ctx, 0xBFC00788 + 8, ZERO, S6, ENTRY_SIZE));
        steps(ctx, 1);
        set(ctx, T0, 0xFFFFFFFF);
        CFS_MEM(sh(ctx, 0xBFC00788 + 16, T0, S6, ENTRY_LINK));
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, A1, reg(ctx, S6));
        set(ctx, A2, ENTRY_BYTES);
        PSX_CALL(ctx, BYTE_COPY, 0xBFC007B0);
    }
    PSX_RESUME(0xBFC007B0)
    PSX_BLOCK(ctx, 0xBFC007B0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SET_CHECKSUM, 0xBFC007B8);
    }
    PSX_RESUME(0xBFC007B8)
    PSX_BLOCK(ctx, 0xBFC007B8, 1 + 6) {
        steps(ctx, 1);
        write_frame(ctx, reg(ctx, S5) + FIRST_DIR_FRAME);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC007D4);
    }
    PSX_RESUME(0xBFC007D4)
    PSX_BLOCK(ctx, 0xBFC007D4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00864, 0xBFC007DC);
    }
    PSX_RESUME(0xBFC007DC)
    PSX_BLOCK(ctx, 0xBFC007DC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_CODED, 0xBFC007E4);
    }
    PSX_RESUME(0xBFC007E4)
    PSX_BLOCK(ctx, 0xBFC007E4, 5) {
        steps(ctx, 5);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S6, reg(ctx, S6) + ENTRY_BYTES);
        set(ctx, T0, reg(ctx, S5) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC0077C, 0xBFC007F8);
    }
    PSX_RESUME(0xBFC007F8)
    PSX_BLOCK(ctx, 0xBFC007F8, 2) {
        steps(ctx, 2);
        set(ctx, S5, 0);
        set(ctx, S6, reg(ctx, S4));
        PSX_GOTO(ctx, 0xBFC00800);
    }
    // Relocation list frames 16-35: each slot free (-1), copied over the buffer's first word.
    PSX_RESUME(0xBFC00800)
    PSX_BLOCK(ctx, 0xBFC00800, 1 + 1 + 5) {
        steps(ctx, 1);
        set(ctx, T0, 0xFFFFFFFF);
        CFS_MEM(sw(ctx, 0xBFC00800 + 4, T0, S6, 0));
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S2));
        set(ctx, A1, reg(ctx, S6));
        set(ctx, A2, 4);
        PSX_CALL(ctx, BYTE_COPY, 0xBFC0081C);
    }
    PSX_RESUME(0xBFC0081C)
    PSX_BLOCK(ctx, 0xBFC0081C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, SET_CHECKSUM, 0xBFC00824);
    }
    PSX_RESUME(0xBFC00824)
    PSX_BLOCK(ctx, 0xBFC00824, 1 + 6) {
        steps(ctx, 1);
        write_frame(ctx, reg(ctx, S5) + FIRST_RELOC_FRAME);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00840);
    }
    PSX_RESUME(0xBFC00840)
    PSX_BLOCK(ctx, 0xBFC00840, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00864, 0xBFC00848);
    }
    PSX_RESUME(0xBFC00848)
    PSX_BLOCK(ctx, 0xBFC00848, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_CODED, 0xBFC00850);
    }
    PSX_RESUME(0xBFC00850)
    PSX_BLOCK(ctx, 0xBFC00850, 5) {
        steps(ctx, 5);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S6, reg(ctx, S6) + 4);
        set(ctx, T0, reg(ctx, S5) < RELOC_SLOTS);
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00800, 0xBFC00868);
    }
    PSX_RESUME(0xBFC00864)
    PSX_BLOCK(ctx, 0xBFC00864, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC00868);
    }
    PSX_RESUME(0xBFC00868)
    PSX_BLOCK(ctx, 0xBFC00868, 8 + 2) {
        CFS_MEM(load_regs(ctx, 0xBFC00868, 8, {S0, S1, S2, S3, S4, S5, S6, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + FORMAT_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
