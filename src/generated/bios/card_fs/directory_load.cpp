// The asynchronous directory load: the start requests the header frame; each finished frame read
// brings the completion handler to the load step (state 4), which checks the mark, fills the
// directory cache (then repairs it) and the relocation table, one frame per completion. The step
// also holds the handler's finishing and refusal exits.
#include "card_fs.h"

namespace cardfs {

namespace {

// a0 = s4 (the port), a1 = frame, a2 = s2 (the port frame buffer), then the B0 read set-up.
// Charges 6.
void read_frame(CPUState* ctx, uint32_t frame)
{
    steps(ctx, 3);
    set(ctx, A0, reg(ctx, S4));
    set(ctx, A1, frame);
    set(ctx, A2, reg(ctx, S2));
    b0_setup(ctx, B0_READ);
}

} // namespace

// Handler registers on entry; this step sets s2 = port frame buffer, fp = directory cache,
// s3 = relocation table, s6 = load phase words. The first repair pass keeps t3 = claim words
// (handler frame +16), t4 = entry, t5 = claim word, t6 = 15, t7 = 0x52 across the chain checks.
//@psx routine cardfs::directory_load_step 0xBFC011E0:0x35C
//@psx bios 0x1FC011E0 cardfs::directory_load_step
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01238
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01240
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01248
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01258
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01268
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC0127C
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC012B0
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC012BC
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC012C4
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC012E0
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC012F8
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01300
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01308
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01318
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC0132C
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01334
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01340
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01348
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01364
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01384
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01398
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC013A8
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC013B0
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC013B4
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC013C0
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC013C8
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC013D8
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC013F0
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01400
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01410
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01414
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01418
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01424
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC0142C
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01438
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01440
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01450
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC0145C
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01468
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01470
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01480
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01498
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC014A0
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC014A8
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC014BC
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC014DC
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC014E8
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC014F0
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC0150C
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC0152C
//@psx cont cardfs::directory_load_step 0x1FC011E0 0xBFC01530
void directory_load_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC011E0)
    PSX_BLOCK(ctx, 0xBFC011E0, 14 + 1 + 5) {
        steps(ctx, 14);
        const uint32_t i = reg(ctx, S0);
        set(ctx, S2, PORT_BUFFER + (i << 7));
        set(ctx, FP, DIR_CACHE + (i << 9) - (i << 5));
        set(ctx, S3, RELOC + (i << 6) + (i << 4));
        set(ctx, S6, static_cast<uint32_t>(LOAD_PHASE));
        set(ctx, T0, reg(ctx, S6) + reg(ctx, S1));
        CFS_MEM(lw(ctx, 0xBFC01218, V0, T0, 0));
        steps(ctx, 5);
        set(ctx, T0, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0xBFC0132C, 0xBFC01238);
    }
    PSX_RESUME(0xBFC01238)
    PSX_BLOCK(ctx, 0xBFC01238, 2) {
        steps(ctx, 2);
        set(ctx, T0, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, T0), 0xBFC01438, 0xBFC01240);
    }
    PSX_RESUME(0xBFC01240)
    PSX_BLOCK(ctx, 0xBFC01240, 2) {
        steps(ctx, 2);
        set(ctx, T0, 1);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != reg(ctx, T0), PLAIN_RETURN, 0xBFC01248);
    }
    // Phase 1: the header frame must start "MC".
    PSX_RESUME(0xBFC01248)
    PSX_BLOCK(ctx, 0xBFC01248, 4) {
        lb(ctx, T0, S2, 0, false);
        steps(ctx, 3);
        set(ctx, T1, MARK_M);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC01268, 0xBFC01258);
    }
    PSX_RESUME(0xBFC01258)
    PSX_BLOCK(ctx, 0xBFC01258, 4) {
        lb(ctx, T0, S2, 1, false);
        steps(ctx, 3);
        set(ctx, T1, MARK_C);
        PSX_BRANCH(ctx, reg(ctx, T0) == reg(ctx, T1), 0xBFC012B0, 0xBFC01268);
    }
    // No mark: a new card; the cache stays as it was.
    PSX_RESUME(0xBFC01268)
    PSX_BLOCK(ctx, 0xBFC01268, 1 + 2 + 1 + 1) {
        CFS_MEM(sw(ctx, 0xBFC01268, ZERO, ZERO, FLAG_DONE));
        steps(ctx, 2);
        set(ctx, T0, 1);
        set(ctx, AT, FLAG_BASE);
        CFS_MEM(sw(ctx, 0xBFC01274, T0, AT, FLAG_NEW_CARD));
        steps(ctx, 1);
        set(ctx, A1, SPEC_NEW_CARD);
        PSX_GOTO(ctx, 0xBFC0127C);
    }
    // Finishing exit: the handler frame released, then the transfer end with a1's spec.
    PSX_RESUME(0xBFC0127C)
    PSX_BLOCK(ctx, 0xBFC0127C, 1 + 10 + 2) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S0));
        CFS_MEM(load_regs(ctx, 0xBFC01280, HF_S0, CFS_HANDLER_SAVED));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + HANDLER_FRAME);
        PSX_JUMP(ctx, TRANSFER_END);
    }
    // Header good: every cache entry made free.
    PSX_RESUME(0xBFC012B0)
    PSX_BLOCK(ctx, 0xBFC012B0, 1) {
        steps(ctx, 1);
        set(ctx, S7, reg(ctx, FP));
        PSX_GOTO(ctx, 0xBFC012BC);
    }
    PSX_RESUME(0xBFC012BC)
    PSX_BLOCK(ctx, 0xBFC012BC, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S7));
        set(ctx, A1, ENTRY_BYTES);
        PSX_CALL(ctx, ZERO_FILL, 0xBFC012C4);
    }
    PSX_RESUME(0xBFC012C4)
    PSX_BLOCK(ctx, 0xBFC012C4, 1 + 1 + 1 + 1 + 1 + 4) {
        CFS_MEM(sw(ctx, 0xBFC012C4, ZERO, S7, ENTRY_SIZE));
        steps(ctx, 1);
        set(ctx, T0, 0xFFFFFFFF);
        CFS_MEM(sh(ctx, 0xBFC012CC, T0, S7, ENTRY_LINK));
        steps(ctx, 1);
        set(ctx, T0, STATE_FREE);
        CFS_MEM(sw(ctx, 0xBFC012D4, T0, S7, ENTRY_STATE));
        steps(ctx, 4);
        set(ctx, S7, reg(ctx, S7) + ENTRY_BYTES);
        set(ctx, T1, reg(ctx, FP) + ENTRIES * ENTRY_BYTES);
        PSX_BRANCH(ctx, reg(ctx, S7) != reg(ctx, T1), 0xBFC012BC, 0xBFC012E0);
    }
    PSX_RESUME(0xBFC012E0)
    PSX_BLOCK(ctx, 0xBFC012E0, 6) {
        read_frame(ctx, FIRST_DIR_FRAME);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC012F8);
    }
    PSX_RESUME(0xBFC012F8)
    PSX_BLOCK(ctx, 0xBFC012F8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC01318, 0xBFC01300);
    }
    // Refusal exit: done flag 0, error flag, then the finishing exit with spec 0x8000. Refused
    // requests enter at 0x1FC01308 with v1 = 1.
    PSX_RESUME(0xBFC01300)
    PSX_BLOCK(ctx, 0xBFC01300, 2) {
        steps(ctx, 2);
        set(ctx, V1, 1);
        PSX_GOTO(ctx, 0xBFC01308);
    }
    PSX_RESUME(0xBFC01308)
    PSX_BLOCK(ctx, 0xBFC01308, 1 + 1 + 1 + 2) {
        CFS_MEM(sw(ctx, 0xBFC01308, ZERO, ZERO, FLAG_DONE));
        steps(ctx, 1);
        set(ctx, AT, FLAG_BASE);
        CFS_MEM(sw(ctx, 0xBFC01310, V1, AT, FLAG_ERROR));
        steps(ctx, 2);
        set(ctx, A1, SPEC_ERROR);
        PSX_GOTO(ctx, 0xBFC0127C);
    }
    PSX_RESUME(0xBFC01318)
    PSX_BLOCK(ctx, 0xBFC01318, 1 + 1 + 1 + 2) {
        CFS_MEM(sw(ctx, 0xBFC01318, ZERO, S1, LOAD_COUNT));
        steps(ctx, 1);
        set(ctx, T0, 2);
        CFS_MEM(sw(ctx, 0xBFC01320, T0, S1, LOAD_PHASE));
        steps(ctx, 2);
        PSX_JUMP(ctx, PLAIN_RETURN);
    }
    // Phase 2: directory frame c + 1 arrived; a good checksum puts it into entry c.
    PSX_RESUME(0xBFC0132C)
    PSX_BLOCK(ctx, 0xBFC0132C, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, TEST_CHECKSUM, 0xBFC01334);
    }
    PSX_RESUME(0xBFC01334)
    PSX_BLOCK(ctx, 0xBFC01334, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC01348, 0xBFC01340);
    }
    PSX_RESUME(0xBFC01340)
    PSX_BLOCK(ctx, 0xBFC01340, 1 + 7) {
        CFS_MEM(lw(ctx, 0xBFC01340, T0, S1, LOAD_COUNT));
        steps(ctx, 7);
        set(ctx, A0, reg(ctx, FP) + (reg(ctx, T0) << 5));
        set(ctx, A1, reg(ctx, S2));
        set(ctx, A2, ENTRY_BYTES);
        PSX_CALL(ctx, BYTE_COPY, 0xBFC01348);
    }
    PSX_RESUME(0xBFC01348)
    PSX_BLOCK(ctx, 0xBFC01348, 1 + 2 + 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC01348, V0, S1, LOAD_COUNT));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        CFS_MEM(sw(ctx, 0xBFC01354, V0, S1, LOAD_COUNT));
        steps(ctx, 3);
        set(ctx, T0, sreg(ctx, V0) < static_cast<int32_t>(ENTRIES));
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0xBFC01398, 0xBFC01364);
    }
    PSX_RESUME(0xBFC01364)
    PSX_BLOCK(ctx, 0xBFC01364, 1 + 6) {
        steps(ctx, 1);
        read_frame(ctx, reg(ctx, V0) + FIRST_DIR_FRAME);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC01384);
    }
    PSX_RESUME(0xBFC01384)
    PSX_BLOCK(ctx, 0xBFC01384, 2) {
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, PLAIN_RETURN, 0xBFC01300);
    }
    // Repair, first pass: the chain check of every entry (its answer noted in the claim words,
    // which the count then clears).
    PSX_RESUME(0xBFC01398)
    PSX_BLOCK(ctx, 0xBFC01398, 5) {
        steps(ctx, 5);
        set(ctx, T3, reg(ctx, SP) + HF_CLAIMS);
        set(ctx, T4, 0);
        set(ctx, T5, reg(ctx, T3));
        set(ctx, T6, ENTRIES);
        set(ctx, T7, STATE_MIDDLE);
        PSX_GOTO(ctx, 0xBFC013A8);
    }
    PSX_RESUME(0xBFC013A8)
    PSX_BLOCK(ctx, 0xBFC013A8, 3) {
        steps(ctx, 3);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, reg(ctx, T4));
        PSX_CALL(ctx, CHAIN_CHECK, 0xBFC013B0);
    }
    PSX_RESUME(0xBFC013B0)
    PSX_BLOCK(ctx, 0xBFC013B0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC013C0, 0xBFC013B4);
    }
    PSX_RESUME(0xBFC013B4)
    PSX_BLOCK(ctx, 0xBFC013B4, 3) {
        CFS_MEM(sw(ctx, 0xBFC013B4, T7, T5, 0));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0xBFC013C8);
    }
    PSX_RESUME(0xBFC013C0)
    PSX_BLOCK(ctx, 0xBFC013C0, 1) {
        CFS_MEM(sw(ctx, 0xBFC013C0, ZERO, T5, 0));
        PSX_GOTO(ctx, 0xBFC013C8);
    }
    PSX_RESUME(0xBFC013C8)
    PSX_BLOCK(ctx, 0xBFC013C8, 4) {
        steps(ctx, 4);
        set(ctx, T4, reg(ctx, T4) + 1);
        set(ctx, T5, reg(ctx, T5) + 4);
        PSX_BRANCH(ctx, reg(ctx, T4) != reg(ctx, T6), 0xBFC013A8, 0xBFC013D8);
    }
    PSX_RESUME(0xBFC013D8)
    PSX_BLOCK(ctx, 0xBFC013D8, 2) {
        steps(ctx, 2);
        set(ctx, T0, reg(ctx, T3));
        set(ctx, T1, reg(ctx, T3) + 4 * ENTRIES);
        PSX_GOTO(ctx, 0xBFC013F0);
    }
    PSX_RESUME(0xBFC013F0)
    PSX_BLOCK(ctx, 0xBFC013F0, 1 + 3) {
        CFS_MEM(sw(ctx, 0xBFC013F0, ZERO, T0, 0));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) + 4);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC013F0, 0xBFC01400);
    }
    // Claims: every first block in use claims itself and up to blocks - 1 linked entries.
    PSX_RESUME(0xBFC01400)
    PSX_BLOCK(ctx, 0xBFC01400, 3) {
        steps(ctx, 3);
        set(ctx, T4, 0);
        set(ctx, T5, reg(ctx, FP));
        set(ctx, T6, reg(ctx, T3));
        PSX_GOTO(ctx, 0xBFC01410);
    }
    PSX_RESUME(0xBFC01410)
    PSX_BLOCK(ctx, 0xBFC01410, 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC01410, T0, T5, ENTRY_STATE));
        steps(ctx, 3);
        set(ctx, T1, STATE_FIRST);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC01480, 0xBFC01414);
    }
    PSX_RESUME(0xBFC01414)
    PSX_BLOCK(ctx, 0xBFC01414, 1 + 1 + 1 + 4 + 1) {
        steps(ctx, 1);
        set(ctx, T1, 1);
        CFS_MEM(sw(ctx, 0xBFC01418, T1, T6, 0) && lw(ctx, 0xBFC0141C, V1, T5, ENTRY_SIZE));
        steps(ctx, 4);
        set(ctx, V1, static_cast<uint32_t>(blocks_of(reg(ctx, V1))));
        CFS_MEM(lh(ctx, 0xBFC01430, T0, T5, ENTRY_LINK, true));
        PSX_GOTO(ctx, 0xBFC01418);
    }
    PSX_RESUME(0xBFC01418)
    PSX_BLOCK(ctx, 0xBFC01418, 4) {
        steps(ctx, 4);
        set(ctx, T1, sreg(ctx, V1) - 1 < 1);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC01480, 0xBFC01424);
    }
    PSX_RESUME(0xBFC01424)
    PSX_BLOCK(ctx, 0xBFC01424, 3) {
        steps(ctx, 3);
        set(ctx, T1, link_valid(reg(ctx, T0)));
        PSX_BRANCH(ctx, reg(ctx, T1) == 0, 0xBFC01480, 0xBFC0142C);
    }
    PSX_RESUME(0xBFC0142C)
    PSX_BLOCK(ctx, 0xBFC0142C, 2 + 1 + 1 + 1 + 2 + 1 + 2) {
        steps(ctx, 2);
        set(ctx, T1, reg(ctx, T3) + (reg(ctx, T0) << 2));
        CFS_MEM(lw(ctx, 0xBFC01434, T2, T1, 0));
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, T2) + 1);
        CFS_MEM(sw(ctx, 0xBFC0143C, T2, T1, 0));
        steps(ctx, 2);
        set(ctx, T2, reg(ctx, FP) + (reg(ctx, T0) << 5));
        CFS_MEM(lh(ctx, 0xBFC01448, T0, T2, ENTRY_LINK, true));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) - 1);
        PSX_GOTO(ctx, 0xBFC01418);
    }
    // Phase 3: relocation list frame 16 + c arrived; a good checksum puts its first word into
    // slot c.
    PSX_RESUME(0xBFC01438)
    PSX_BLOCK(ctx, 0xBFC01438, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, TEST_CHECKSUM, 0xBFC01440);
    }
    PSX_RESUME(0xBFC01440)
    PSX_BLOCK(ctx, 0xBFC01440, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0145C, 0xBFC01450);
    }
    PSX_RESUME(0xBFC01450)
    PSX_BLOCK(ctx, 0xBFC01450, 1 + 6) {
        CFS_MEM(lw(ctx, 0xBFC01450, T0, S1, LOAD_COUNT));
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, S3) + (reg(ctx, T0) << 2));
        set(ctx, A1, reg(ctx, S2));
        set(ctx, A2, 4);
        PSX_CALL(ctx, BYTE_COPY, 0xBFC0145C);
    }
    PSX_RESUME(0xBFC0145C)
    PSX_BLOCK(ctx, 0xBFC0145C, 1 + 2 + 1 + 3) {
        CFS_MEM(lw(ctx, 0xBFC0145C, V0, S1, LOAD_COUNT));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) + 1);
        CFS_MEM(sw(ctx, 0xBFC01468, V0, S1, LOAD_COUNT));
        steps(ctx, 3);
        set(ctx, T0, sreg(ctx, V0) < static_cast<int32_t>(RELOC_SLOTS));
        PSX_BRANCH_OUT(ctx, reg(ctx, T0) == 0, 0xBFC00FB0, 0xBFC01468);
    }
    PSX_RESUME(0xBFC01468)
    PSX_BLOCK(ctx, 0xBFC01468, 1 + 6) {
        steps(ctx, 1);
        read_frame(ctx, reg(ctx, V0) + FIRST_RELOC_FRAME);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC01470);
    }
    PSX_RESUME(0xBFC01470)
    PSX_BLOCK(ctx, 0xBFC01470, 2) {
        steps(ctx, 2);
        PSX_BRANCH_OUT(ctx, reg(ctx, V0) != 0, PLAIN_RETURN, 0xBFC01300);
    }
    PSX_RESUME(0xBFC01480)
    PSX_BLOCK(ctx, 0xBFC01480, 6) {
        steps(ctx, 6);
        set(ctx, T4, reg(ctx, T4) + 1);
        set(ctx, T5, reg(ctx, T5) + ENTRY_BYTES);
        set(ctx, T6, reg(ctx, T6) + 4);
        set(ctx, T1, reg(ctx, T4) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC01410, 0xBFC01498);
    }
    // Entries nothing claims become free (their name bytes stay).
    PSX_RESUME(0xBFC01498)
    PSX_BLOCK(ctx, 0xBFC01498, 3) {
        steps(ctx, 3);
        set(ctx, T4, 0);
        set(ctx, T5, reg(ctx, FP));
        set(ctx, T6, reg(ctx, T3));
        PSX_GOTO(ctx, 0xBFC014A0);
    }
    PSX_RESUME(0xBFC014A0)
    PSX_BLOCK(ctx, 0xBFC014A0, 1 + 2) {
        CFS_MEM(lw(ctx, 0xBFC014A0, T0, T6, 0));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) != 0, 0xBFC014BC, 0xBFC014A8);
    }
    PSX_RESUME(0xBFC014A8)
    PSX_BLOCK(ctx, 0xBFC014A8, 1 + 1 + 1 + 1 + 1) {
        CFS_MEM(sw(ctx, 0xBFC014A8, ZERO, T5, ENTRY_SIZE));
        steps(ctx, 1);
        set(ctx, T0, STATE_FREE);
        CFS_MEM(sw(ctx, 0xBFC014B0, T0, T5, ENTRY_STATE));
        steps(ctx, 1);
        set(ctx, T0, 0xFFFFFFFF);
        CFS_MEM(sh(ctx, 0xBFC014B8, T0, T5, ENTRY_LINK));
        PSX_GOTO(ctx, 0xBFC014BC);
    }
    PSX_RESUME(0xBFC014BC)
    PSX_BLOCK(ctx, 0xBFC014BC, 6) {
        steps(ctx, 6);
        set(ctx, T4, reg(ctx, T4) + 1);
        set(ctx, T5, reg(ctx, T5) + ENTRY_BYTES);
        set(ctx, T6, reg(ctx, T6) + 4);
        set(ctx, T1, reg(ctx, T4) < ENTRIES);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0xBFC014A0, 0xBFC014DC);
    }
    // Relocation table all free, then relocation list frame 16.
    PSX_RESUME(0xBFC014DC)
    PSX_BLOCK(ctx, 0xBFC014DC, 3) {
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, S3));
        set(ctx, T1, reg(ctx, S3) + 4 * RELOC_SLOTS);
        set(ctx, T2, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0xBFC014E8);
    }
    PSX_RESUME(0xBFC014E8)
    PSX_BLOCK(ctx, 0xBFC014E8, 1 + 3) {
        CFS_MEM(sw(ctx, 0xBFC014E8, T2, T0, 0));
        steps(ctx, 3);
        set(ctx, T0, reg(ctx, T0) + 4);
        PSX_BRANCH(ctx, reg(ctx, T0) != reg(ctx, T1), 0xBFC014E8, 0xBFC014F0);
    }
    PSX_RESUME(0xBFC014F0)
    PSX_BLOCK(ctx, 0xBFC014F0, 6) {
        read_frame(ctx, FIRST_RELOC_FRAME);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC0150C);
    }
    PSX_RESUME(0xBFC0150C)
    PSX_BLOCK(ctx, 0xBFC0150C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC01530, 0xBFC0152C);
    }
    // Refused: the transfer ends at once (done flag kept, no error flag); phase 3 is set anyway.
    PSX_RESUME(0xBFC0152C)
    PSX_BLOCK(ctx, 0xBFC0152C, 4) {
        steps(ctx, 4);
        set(ctx, A0, reg(ctx, S0));
        set(ctx, A1, SPEC_ERROR);
        PSX_CALL(ctx, TRANSFER_END, 0xBFC01530);
    }
    PSX_RESUME(0xBFC01530)
    PSX_BLOCK(ctx, 0xBFC01530, 1 + 1 + 1 + 2) {
        CFS_MEM(sw(ctx, 0xBFC01530, ZERO, S1, LOAD_COUNT));
        steps(ctx, 1);
        set(ctx, T0, 3);
        CFS_MEM(sw(ctx, 0xBFC01538, T0, S1, LOAD_PHASE));
        steps(ctx, 2);
        PSX_JUMP(ctx, PLAIN_RETURN);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = port number: busy word 4, then the header frame requested into the port frame buffer.
// Accepted: busy word 4 again, phase 1, result 1; refused: busy word 0, result 0. s0 = 4 x index.
//@psx routine cardfs::start_directory_load 0xBFC016C0:0x9C
//@psx bios 0x1FC016C0 cardfs::start_directory_load
//@psx cont cardfs::start_directory_load 0x1FC016C0 0xBFC016DC
//@psx cont cardfs::start_directory_load 0x1FC016C0 0xBFC016E0
//@psx cont cardfs::start_directory_load 0x1FC016C0 0xBFC0171C
//@psx cont cardfs::start_directory_load 0x1FC016C0 0xBFC01724
//@psx cont cardfs::start_directory_load 0x1FC016C0 0xBFC0173C
//@psx cont cardfs::start_directory_load 0x1FC016C0 0xBFC01754
void start_directory_load(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC016C0)
    PSX_BLOCK(ctx, 0xBFC016C0, 1 + 2 + 2) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        CFS_MEM(sw(ctx, 0xBFC016C4, RA, SP, 20) && sw(ctx, 0xBFC016C8, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, A0));
        PSX_BRANCH(ctx, sreg(ctx, A0) >= 0, 0xBFC016E0, 0xBFC016DC);
    }
    PSX_RESUME(0xBFC016DC)
    PSX_BLOCK(ctx, 0xBFC016DC, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, A0) + 15);
        PSX_GOTO(ctx, 0xBFC016E0);
    }
    PSX_RESUME(0xBFC016E0)
    PSX_BLOCK(ctx, 0xBFC016E0, 4 + 1 + 3 + 3) {
        steps(ctx, 4);
        set(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 4));
        set(ctx, S0, reg(ctx, V0) << 2);
        set(ctx, T0, BUSY_LOAD);
        CFS_MEM(sw(ctx, 0xBFC016F0, T0, S0, BUSY));
        steps(ctx, 3);
        set(ctx, A2, PORT_BUFFER + (reg(ctx, V0) << 7));
        set(ctx, A1, 0);
        b0_setup(ctx, B0_READ);
        PSX_CALL(ctx, B0_VECTOR, 0xBFC0171C);
    }
    PSX_RESUME(0xBFC0171C)
    PSX_BLOCK(ctx, 0xBFC0171C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC0173C, 0xBFC01724);
    }
    PSX_RESUME(0xBFC01724)
    PSX_BLOCK(ctx, 0xBFC01724, 1 + 1 + 1 + 1 + 2) {
        steps(ctx, 1);
        set(ctx, T0, BUSY_LOAD);
        CFS_MEM(sw(ctx, 0xBFC01728, T0, S0, BUSY));
        steps(ctx, 1);
        set(ctx, T0, 1);
        CFS_MEM(sw(ctx, 0xBFC01730, T0, S0, LOAD_PHASE));
        steps(ctx, 2);
        set(ctx, V0, 1);
        PSX_GOTO(ctx, 0xBFC01754);
    }
    PSX_RESUME(0xBFC0173C)
    PSX_BLOCK(ctx, 0xBFC0173C, 2) {
        CFS_MEM(sw(ctx, 0xBFC0173C, ZERO, S0, BUSY));
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0xBFC01754);
    }
    PSX_RESUME(0xBFC01754)
    PSX_BLOCK(ctx, 0xBFC01754, 4) {
        CFS_MEM(lw(ctx, 0xBFC01754, RA, SP, 20) && lw(ctx, 0xBFC01758, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace cardfs
