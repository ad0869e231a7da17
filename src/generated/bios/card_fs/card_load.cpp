// The card load, which reads a card's header, directory and relocation list into the port's
// caches and repairs broken chains in the copy, and the filesystem start that loads both slots.
#include "card_fs.h"

namespace cardfs {

namespace {

// The load's frame: claim counters at +16 (15 words), the saved registers from +80.
constexpr uint32_t LOAD_FRAME = 120;
constexpr int16_t LF_CLAIMS = 16, LF_SAVED = 80;

// s1 = port index of a0, s2 = port frame buffer, s3 = directory cache, s4 = relocation table.
// Charges 10.
void port_registers(CPUState* ctx)
{
    steps(ctx, 10);
    set(ctx, S1, port_index(reg(ctx, A0)));
    const uint32_t p = reg(ctx, S1);
    set(ctx, S2, PORT_BUFFER + (p << 7));
    set(ctx, S3, DIR_CACHE + (p << 9) - (p << 5));
    set(ctx, S4, RELOC + (p << 6) + (p << 4));
}

// a0 = s0 (the port), a1 = frame, a2 = s2 (the port frame buffer), then the B0 call set-up.
// Charges 6.
void frame_request(CPUState* ctx, uint32_t frame, uint32_t number)
{
    steps(ctx, 3);
    set(ctx, A0, reg(ctx, S0));
    set(ctx, A1, frame);
    set(ctx, A2, reg(ctx, S2));
    b0_setup(ctx, number);
}

} // namespace

// a0 = port number. Result 1 loaded, 0 failed (the caches then hold zeroed entries and free
// relocation slots), or the format's result for an unmarked card with auto-format set.
// s0 = port, s1 = index, s2 = port frame buffer, s3 = cache, s4 = relocation table, s5 = counter,
// s6 = entry or slot pointer, s7 = claim pointer.
//@psx routine cardfs::load_card 0xBFC00894:0x3B4
//@psx bios 0x1FC00894 cardfs::load_card
//@psx cont cardfs::load_card 0x1FC00894 0xBFC008FC
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00914
//@psx cont cardfs::load_card 0x1FC00894 0xBFC0091C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00924
//@psx cont cardfs::load_card 0x1FC00894 0xBFC0092C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC0093C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC0094C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00958
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00990
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009A0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009B8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009C0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009C8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009E0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009E8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009F0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC009F8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A00
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A08
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A1C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A30
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A38
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A48
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A60
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A68
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A78
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A84
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00A94
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00AA0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00AB4
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00AB8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00AC4
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00AD0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00ADC
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B04
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B1C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B28
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B38
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B4C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B64
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B6C
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B88
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B90
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00B98
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00BA0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00BA8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00BB0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00BD0
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00BD8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00BE4
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00BF8
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00C04
//@psx cont cardfs::load_card 0x1FC00894 0xBFC00C14
void load_card(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00894)
    PSX_BLOCK(ctx, 0xBFC00894, 1 + 10 + 1 + 10 + 1 + 3) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - LOAD_FRAME);
        CFS_MEM(save_regs(ctx, 0xBFC00894 + 4, LF_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 1);
        set(ctx, S0, reg(ctx, A0));
        port_registers(ctx);
        steps(ctx, 1);  // a0 = the port (still)
        b0_setup(ctx, B0_PORT_RESET);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC008FC);
    }
    PSX_RESUME(0xBFC008FC)
    PSX_BLOCK(ctx, 0xBFC008FC, 6) {
        frame_request(ctx, 0, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00914);
    }
    PSX_RESUME(0xBFC00914)
    PSX_BLOCK(ctx, 0xBFC00914, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC0091C);
    }
    PSX_RESUME(0xBFC0091C)
    PSX_BLOCK(ctx, 0xBFC0091C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC00924);
    }
    PSX_RESUME(0xBFC00924)
    PSX_BLOCK(ctx, 0xBFC00924, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC0092C);
    }
    PSX_RESUME(0xBFC0092C)
    PSX_BLOCK(ctx, 0xBFC0092C, 4) {
        lb(ctx, T0, S2, 0, false);
        steps(ctx, 3);
        set(ctx, T1, MARK_M);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC0094C, 0xBFC0093C);
    }
    PSX_RESUME(0xBFC0093C)
    PSX_BLOCK(ctx, 0xBFC0093C, 4) {
        lb(ctx, T0, S2, 1, false);
        steps(ctx, 3);
        set(ctx, T1, MARK_C);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0xBFC00990, 0xBFC0094C);
    }
    PSX_RESUME(0xBFC0094C)
    PSX_BLOCK(ctx, 0xBFC0094C, 3) {
        CFS_MEM(lw(ctx, 0xBFC0094C, V0, ZERO, AUTO_FORMAT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC00958);
    }
    // Go on as the format: restore the frame and jump to it with the port.
    PSX_RESUME(0xBFC00958)
    PSX_BLOCK(ctx, 0xBFC00958, 1 + 10 + 3) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S0));
        CFS_MEM(load_regs(ctx, 0xBFC00958 + 4, LF_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + LOAD_FRAME);
        PSX_JUMP(ctx, FORMAT);
    }
    // The header frame goes to the write-test frame; neither outcome is looked at.
    PSX_RESUME(0xBFC00990)
    PSX_BLOCK(ctx, 0xBFC00990, 1 + 3) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S0));
        b0_setup(ctx, B0_PORT_RESET);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC009A0);
    }
    PSX_RESUME(0xBFC009A0)
    PSX_BLOCK(ctx, 0xBFC009A0, 6) {
        frame_request(ctx, TEST_FRAME, B0_WRITE);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC009B8);
    }
    PSX_RESUME(0xBFC009B8)
    PSX_BLOCK(ctx, 0xBFC009B8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC009C0);
    }
    PSX_RESUME(0xBFC009C0)
    PSX_BLOCK(ctx, 0xBFC009C0, 2) {
        steps(ctx, 2);
        set(ctx, S5, FIRST_DIR_FRAME);
        set(ctx, S6, reg(ctx, S3));
        PSX_GOTO(ctx, 0xBFC009C8);
    }
    // Directory frames 1-15: read, wait, checksum, then the first 32 bytes into the cache.
    PSX_RESUME(0xBFC009C8)
    PSX_BLOCK(ctx, 0xBFC009C8, 6) {
        frame_request(ctx, reg(ctx, S5), B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC009E0);
    }
    PSX_RESUME(0xBFC009E0)
    PSX_BLOCK(ctx, 0xBFC009E0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC009E8);
    }
    PSX_RESUME(0xBFC009E8)
    PSX_BLOCK(ctx, 0xBFC009E8, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC009F0);
    }
    PSX_RESUME(0xBFC009F0)
    PSX_BLOCK(ctx, 0xBFC009F0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC009F8);
    }
    PSX_RESUME(0xBFC009F8)
    PSX_BLOCK(ctx, 0xBFC009F8, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, TEST_CHECKSUM, 0xBFC00A00);
    }
    PSX_RESUME(0xBFC00A00)
    PSX_BLOCK(ctx, 0xBFC00A00, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC00A08);
    }
    PSX_RESUME(0xBFC00A08)
    PSX_BLOCK(ctx, 0xBFC00A08, 5) {
        steps(ctx, 5);
        set(ctx, A0, reg(ctx, S6));
        set(ctx, A1, reg(ctx, S2));
        set(ctx, A2, ENTRY_BYTES);
        PSX_CALL(ctx, BYTE_COPY, 0xBFC00A1C);
    }
    PSX_RESUME(0xBFC00A1C)
    PSX_BLOCK(ctx, 0xBFC00A1C, 5) {
        steps(ctx, 5);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S6, reg(ctx, S6) + ENTRY_BYTES);
        set(ctx, T0, reg(ctx, S5) < FIRST_DIR_FRAME + ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC009C8, 0xBFC00A30);
    }
    // The chain check of every entry; its answer is noted in the claim words, which the claim
    // count clears unread.
    PSX_RESUME(0xBFC00A30)
    PSX_BLOCK(ctx, 0xBFC00A30, 2) {
        steps(ctx, 2);
        set(ctx, S5, 0);
        set(ctx, S7, reg(ctx, SP) + LF_CLAIMS);
        PSX_GOTO(ctx, 0xBFC00A38);
    }
    PSX_RESUME(0xBFC00A38)
    PSX_BLOCK(ctx, 0xBFC00A38, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S1));
        set(ctx, A1, reg(ctx, S5));
        PSX_CALL(ctx, CHAIN_CHECK, 0xBFC00A48);
    }
    PSX_RESUME(0xBFC00A48)
    PSX_BLOCK(ctx, 0xBFC00A48, 1 + 5) {
        CFS_MEM(sw(ctx, 0xBFC00A48, V0, S7, 0));
        steps(ctx, 5);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S7, reg(ctx, S7) + 4);
        set(ctx, T0, reg(ctx, S5) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00A38, 0xBFC00A60);
    }
    PSX_RESUME(0xBFC00A60)
    PSX_BLOCK(ctx, 0xBFC00A60, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, SP) + LF_CLAIMS);
        set(ctx, T1, reg(ctx, SP) + LF_CLAIMS + 4 * ENTRIES);
        PSX_GOTO(ctx, 0xBFC00A68);
    }
    PSX_RESUME(0xBFC00A68)
    PSX_BLOCK(ctx, 0xBFC00A68, 1 + 3) {
        CFS_MEM(sw(ctx, 0xBFC00A68, ZERO, T0, 0));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) + 4);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC00A68, 0xBFC00A78);
    }
    // Claims: every first block (in use or deleted) claims itself and up to blocks - 1 linked
    // entries.
    PSX_RESUME(0xBFC00A78)
    PSX_BLOCK(ctx, 0xBFC00A78, 3) {
        steps(ctx, 3);
        set(ctx, S5, 0);
        set(ctx, S6, reg(ctx, S3));
        set(ctx, S7, reg(ctx, SP) + LF_CLAIMS);
        PSX_GOTO(ctx, 0xBFC00A84);
    }
    PSX_RESUME(0xBFC00A84)
    PSX_BLOCK(ctx, 0xBFC00A84, 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC00A84, T0, S6, ENTRY_STATE));
        steps(ctx, 3);
        set(ctx, T1, STATE_FIRST);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0xBFC00AA0, 0xBFC00A94);
    }
    PSX_RESUME(0xBFC00A94)
    PSX_BLOCK(ctx, 0xBFC00A94, 3) {
        steps(ctx, 3);
        set(ctx, T1, STATE_DELETED_FIRST);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC00B04, 0xBFC00AA0);
    }
    PSX_RESUME(0xBFC00AA0)
    PSX_BLOCK(ctx, 0xBFC00AA0, 1 + 1 + 1 + 2) {
        steps(ctx, 1);
        set(ctx, T2, 1);
        CFS_MEM(sw(ctx, 0xBFC00AA0 + 4, T2, S7, 0) && lw(ctx, 0xBFC00AA0 + 8, V1, S6, ENTRY_SIZE));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V1) >= 0, 0xBFC00AB8, 0xBFC00AB4);
    }
    PSX_RESUME(0xBFC00AB4)
    PSX_BLOCK(ctx, 0xBFC00AB4, 1) {
        steps(ctx, 1);
        set(ctx, V1, reg(ctx, V1) + BLOCK_ROUND);
        PSX_GOTO(ctx, 0xBFC00AB8);
    }
    PSX_RESUME(0xBFC00AB8)
    PSX_BLOCK(ctx, 0xBFC00AB8, 2 + 1) {
        steps(ctx, 2);
        set(ctx, V1, static_cast<uint32_t>((sreg(ctx, V1) >> BLOCK_SHIFT) - 1));
        CFS_MEM(lh(ctx, 0xBFC00AB8 + 8, T0, S6, ENTRY_LINK, true));
        PSX_GOTO(ctx, 0xBFC00AC4);
    }
    PSX_RESUME(0xBFC00AC4)
    PSX_BLOCK(ctx, 0xBFC00AC4, 3) {
        steps(ctx, 3);
        set(ctx, T1, sreg(ctx, V1) < 1);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC00B04, 0xBFC00AD0);
    }
    PSX_RESUME(0xBFC00AD0)
    PSX_BLOCK(ctx, 0xBFC00AD0, 3) {
        steps(ctx, 3);
        set(ctx, T1, link_valid(reg(ctx, T0)));
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0xBFC00B04, 0xBFC00ADC);
    }
    PSX_RESUME(0xBFC00ADC)
    PSX_BLOCK(ctx, 0xBFC00ADC, 2 + 1 + 1 + 1 + 2 + 1 + 2) {
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, SP) + LF_CLAIMS + (reg(ctx, T0) << 2));
        CFS_MEM(lw(ctx, 0xBFC00ADC + 8, T2, T1, 0));
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) + 1);
        CFS_MEM(sw(ctx, 0xBFC00ADC + 16, T2, T1, 0));
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, S3) + (reg(ctx, T0) << 5));
        CFS_MEM(lh(ctx, 0xBFC00ADC + 28, T0, T2, ENTRY_LINK, true));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) - 1);
        PSX_GOTO(ctx, 0xBFC00AC4);
    }
    PSX_RESUME(0xBFC00B04)
    PSX_BLOCK(ctx, 0xBFC00B04, 6) {
        steps(ctx, 6);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S6, reg(ctx, S6) + ENTRY_BYTES);
        set(ctx, S7, reg(ctx, S7) + 4);
        set(ctx, T0, reg(ctx, S5) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00A84, 0xBFC00B1C);
    }
    // Entries no first block claims become free; their name bytes stay.
    PSX_RESUME(0xBFC00B1C)
    PSX_BLOCK(ctx, 0xBFC00B1C, 3) {
        steps(ctx, 3);
        set(ctx, S5, 0);
        set(ctx, S6, reg(ctx, S3));
        set(ctx, S7, reg(ctx, SP) + LF_CLAIMS);
        PSX_GOTO(ctx, 0xBFC00B28);
    }
    PSX_RESUME(0xBFC00B28)
    PSX_BLOCK(ctx, 0xBFC00B28, 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC00B28, T0, S7, 0));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00B4C, 0xBFC00B38);
    }
    PSX_RESUME(0xBFC00B38)
    PSX_BLOCK(ctx, 0xBFC00B38, 1 + 2 + 1 + 1) {
        steps(ctx, 1);
        set(ctx, T0, STATE_FREE);
        CFS_MEM(sw(ctx, 0xBFC00B38 + 4, T0, S6, ENTRY_STATE) && sw(ctx, 0xBFC00B38 + 8, ZERO, S6, ENTRY_SIZE));
        steps(ctx, 1);
        set(ctx, T0, 0xFFFFFFFF);
        CFS_MEM(sh(ctx, 0xBFC00B38 + 16, T0, S6, ENTRY_LINK));
        PSX_GOTO(ctx, 0xBFC00B4C);
    }
    PSX_RESUME(0xBFC00B4C)
    PSX_BLOCK(ctx, 0xBFC00B4C, 6) {
        steps(ctx, 6);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S6, reg(ctx, S6) + ENTRY_BYTES);
        set(ctx, S7, reg(ctx, S7) + 4);
        set(ctx, T0, reg(ctx, S5) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00B28, 0xBFC00B64);
    }
    // Relocation list frames 16-35: read, wait, checksum, then the first word into the table.
    PSX_RESUME(0xBFC00B64)
    PSX_BLOCK(ctx, 0xBFC00B64, 2) {
        steps(ctx, 2);
        set(ctx, S5, 0);
        set(ctx, S6, reg(ctx, S4));
        PSX_GOTO(ctx, 0xBFC00B6C);
    }
    PSX_RESUME(0xBFC00B6C)
    PSX_BLOCK(ctx, 0xBFC00B6C, 1 + 6) {
        steps(ctx, 1);
        frame_request(ctx, reg(ctx, S5) + FIRST_RELOC_FRAME, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC00B88);
    }
    PSX_RESUME(0xBFC00B88)
    PSX_BLOCK(ctx, 0xBFC00B88, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC00B90);
    }
    PSX_RESUME(0xBFC00B90)
    PSX_BLOCK(ctx, 0xBFC00B90, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, WAIT_PASS, 0xBFC00B98);
    }
    PSX_RESUME(0xBFC00B98)
    PSX_BLOCK(ctx, 0xBFC00B98, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC00BA0);
    }
    PSX_RESUME(0xBFC00BA0)
    PSX_BLOCK(ctx, 0xBFC00BA0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, TEST_CHECKSUM, 0xBFC00BA8);
    }
    PSX_RESUME(0xBFC00BA8)
    PSX_BLOCK(ctx, 0xBFC00BA8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC00BD0, 0xBFC00BB0);
    }
    PSX_RESUME(0xBFC00BB0)
    PSX_BLOCK(ctx, 0xBFC00BB0, 1 + 1 + 6) {
        CFS_MEM(lw(ctx, 0xBFC00BB0, T0, S2, 0));
        steps(ctx, 1);
        CFS_MEM(sw(ctx, 0xBFC00BB0 + 8, T0, S6, 0));
        steps(ctx, 5);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S6, reg(ctx, S6) + 4);
        set(ctx, T0, reg(ctx, S5) < RELOC_SLOTS);
        set(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00B6C, 0xBFC00C14);
    }
    // Failure: every cache entry zeroed (state 0: neither a file nor free), every slot free.
    PSX_RESUME(0xBFC00BD0)
    PSX_BLOCK(ctx, 0xBFC00BD0, 2) {
        steps(ctx, 2);
        set(ctx, S5, 0);
        set(ctx, S6, reg(ctx, S3));
        PSX_GOTO(ctx, 0xBFC00BD8);
    }
    PSX_RESUME(0xBFC00BD8)
    PSX_BLOCK(ctx, 0xBFC00BD8, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S6));
        set(ctx, A1, ENTRY_BYTES);
        PSX_CALL(ctx, ZERO_FILL, 0xBFC00BE4);
    }
    PSX_RESUME(0xBFC00BE4)
    PSX_BLOCK(ctx, 0xBFC00BE4, 5) {
        steps(ctx, 5);
        set(ctx, S5, reg(ctx, S5) + 1);
        set(ctx, S6, reg(ctx, S6) + ENTRY_BYTES);
        set(ctx, T0, reg(ctx, S5) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00BD8, 0xBFC00BF8);
    }
    PSX_RESUME(0xBFC00BF8)
    PSX_BLOCK(ctx, 0xBFC00BF8, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S4));
        set(ctx, T1, reg(ctx, S4) + 4 * RELOC_SLOTS);
        set(ctx, T2, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0xBFC00C04);
    }
    PSX_RESUME(0xBFC00C04)
    PSX_BLOCK(ctx, 0xBFC00C04, 1 + 3) {
        CFS_MEM(sw(ctx, 0xBFC00C04, T2, T0, 0));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) + 4);
        set(ctx, V0, 0);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC00C04, 0xBFC00C14);
    }
    PSX_RESUME(0xBFC00C14)
    PSX_BLOCK(ctx, 0xBFC00C14, 10 + 2) {
        CFS_MEM(load_regs(ctx, 0xBFC00C14, LF_SAVED, {S0, S1, S2, S3, S4, S5, S6, S7, FP, RA}));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + LOAD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Busy words and the auto-format flag 0, the outcome cleared, both caches made free, then both
// ports loaded (results ignored). Result 0.
//@psx routine cardfs::start_filesystem 0xBFC00C48:0xB4
//@psx bios 0x1FC00C48 cardfs::start_filesystem
//@psx cont cardfs::start_filesystem 0x1FC00C48 0xBFC00C88
//@psx cont cardfs::start_filesystem 0x1FC00C48 0xBFC00C94
//@psx cont cardfs::start_filesystem 0x1FC00C48 0xBFC00CA0
//@psx cont cardfs::start_filesystem 0x1FC00C48 0xBFC00CAC
//@psx cont cardfs::start_filesystem 0x1FC00C48 0xBFC00CCC
//@psx cont cardfs::start_filesystem 0x1FC00C48 0xBFC00CD4
//@psx cont cardfs::start_filesystem 0x1FC00C48 0xBFC00CDC
void start_filesystem(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC00C48)
    PSX_BLOCK(ctx, 0xBFC00C48, 1 + 2 + 3 + 2) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC00C4C, RA, SP, 20) && sw(ctx, 0xBFC00C50, S0, SP, 16) &&
                sw(ctx, 0xBFC00C54, ZERO, ZERO, BUSY) && sw(ctx, 0xBFC00C58, ZERO, ZERO, BUSY + 4) &&
                sw(ctx, 0xBFC00C5C, ZERO, ZERO, AUTO_FORMAT));
        steps(ctx, 2);
        PSX_CALL(ctx, CLEAR_OUTCOME, 0xBFC00C88);
    }
    // s0 walks both caches (30 entries).
    PSX_RESUME(0xBFC00C88)
    PSX_BLOCK(ctx, 0xBFC00C88, 1) {
        steps(ctx, 1);
        set(ctx, S0, DIR_CACHE);
        PSX_GOTO(ctx, 0xBFC00C94);
    }
    PSX_RESUME(0xBFC00C94)
    PSX_BLOCK(ctx, 0xBFC00C94, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, ENTRY_BYTES);
        PSX_CALL(ctx, ZERO_FILL, 0xBFC00CA0);
    }
    PSX_RESUME(0xBFC00CA0)
    PSX_BLOCK(ctx, 0xBFC00CA0, 1 + 2 + 1 + 1 + 4) {
        steps(ctx, 1);
        set(ctx, T0, 0xFFFFFFFF);
        CFS_MEM(sw(ctx, 0xBFC00CA4, ZERO, S0, ENTRY_SIZE) && sh(ctx, 0xBFC00CA8, T0, S0, ENTRY_LINK));
        steps(ctx, 1);
        set(ctx, T0, STATE_FREE);
        CFS_MEM(sw(ctx, 0xBFC00CB0, T0, S0, ENTRY_STATE));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, S0) + ENTRY_BYTES);
        set(ctx, T0, reg(ctx, S0) < DIR_CACHE + 2 * CACHE_BYTES);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC00C94, 0xBFC00CAC);
    }
    PSX_RESUME(0xBFC00CAC)
    PSX_BLOCK(ctx, 0xBFC00CAC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0x00);
        PSX_CALL(ctx, LOAD, 0xBFC00CCC);
    }
    PSX_RESUME(0xBFC00CCC)
    PSX_BLOCK(ctx, 0xBFC00CCC, 2) {
        steps(ctx, 2);
        set(ctx, A0, 0x10);
        PSX_CALL(ctx, LOAD, 0xBFC00CD4);
    }
    PSX_RESUME(0xBFC00CD4)
    PSX_BLOCK(ctx, 0xBFC00CD4, 2) {
        CFS_MEM(lw(ctx, 0xBFC00CD4, S0, SP, 16));
        steps(ctx, 1);
        PSX_GOTO(ctx, 0xBFC00CDC);
    }
    PSX_RESUME(0xBFC00CDC)
    PSX_BLOCK(ctx, 0xBFC00CDC, 4) {
        CFS_MEM(lw(ctx, 0xBFC00CDC, RA, SP, 20));
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) + 24);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
