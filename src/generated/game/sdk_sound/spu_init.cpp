// SPU reset and initialisation, and the upload by register I/O (64-byte chunks of halfwords
// through the data FIFO) that the initialisation uses for its start block.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// SPU reset and initialisation: a0 = 0 full initialisation, else keep sound RAM and voices.
// v0 = 0. Frame: s0 = the keep flag at sp+16, ra at sp+20.
//@psx routine sdk_sound::spu_init 0x80059D0C:0x280
//@psx game 0x80059D0C sdk_sound::spu_init
//@psx game-resume 0x80059D70 sdk_sound::spu_init
//@psx game-resume 0x80059D90 sdk_sound::spu_init
//@psx game-resume 0x80059DB0 sdk_sound::spu_init
//@psx game-resume 0x80059EA0 sdk_sound::spu_init
//@psx game-resume 0x80059EB4 sdk_sound::spu_init
//@psx game-resume 0x80059EFC sdk_sound::spu_init
//@psx game-resume 0x80059F04 sdk_sound::spu_init
//@psx game-resume 0x80059F0C sdk_sound::spu_init
//@psx game-resume 0x80059F14 sdk_sound::spu_init
//@psx game-resume 0x80059F34 sdk_sound::spu_init
//@psx game-resume 0x80059F3C sdk_sound::spu_init
//@psx game-resume 0x80059F44 sdk_sound::spu_init
//@psx game-resume 0x80059F4C sdk_sound::spu_init
void spu_init(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SPU_INIT)
    PSX_BLOCK(ctx, 0x80059D0C, 25) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x80059D10, S0, SP, 16));
        SND_TRY(sw(ctx, 0x80059D14, RA, SP, 20));
        op(ctx, S0, reg(ctx, A0));
        SND_TRY(pointer_read(ctx, V0, DMA_CONTROL_REG));
        steps(ctx, 2);  // lui v1, 0xB; or v0, v1
        set(ctx, V0, reg(ctx, V0) | 0x000B0000);
        SND_TRY(pointer_write(ctx, V0, DMA_CONTROL_REG, V1));
        SND_TRY(store_word(ctx, ZERO, TRANSFER_MODE));
        SND_TRY(store_word(ctx, ZERO, SPARE_STATE_WORD));
        SND_TRY(store_half(ctx, ZERO, TRANSFER_ADDRESS));
        SND_TRY(spu_base(ctx, V0));
        SND_TRY(sh(ctx, here(), ZERO, V0, SPU_MAIN_VOL_L));
        SND_TRY(sh(ctx, here(), ZERO, V0, SPU_MAIN_VOL_R));
        SND_TRY(sh(ctx, here(), ZERO, V0, SPU_CONTROL));
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059D70, fixed_delay);
    }
    PSX_RESUME(0x80059D70)
    PSX_BLOCK(ctx, 0x80059D70, 8) {
        SND_TRY(spu_base(ctx, V1));
        SND_TRY(sh(ctx, 0x80059D78, ZERO, V1, SPU_MAIN_VOL_L));
        SND_TRY(sh(ctx, 0x80059D7C, ZERO, V1, SPU_MAIN_VOL_R));
        SND_TRY(lh(ctx, 0x80059D80, V0, V1, SPU_STATUS, false));
        op(ctx, V0, reg(ctx, V0) & 0x7FF);
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80059DD4, 0x80059D90);
    }
    PSX_RESUME(0x80059D90)
    PSX_BLOCK(ctx, 0x80059D90, 3) {
        op(ctx, V0, s32(reg(ctx, A0)) < WAIT_LIMIT + 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059DB8, 0x80059D9C);
    }
    PSX_RESUME(0x80059D9C)
    PSX_BLOCK(ctx, 0x80059D9C, 5) {
        steps(ctx, 2);
        set(ctx, A0, TIMEOUT_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, INIT_WAIT_NAME);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x80059DB0);
    }
    PSX_RESUME(0x80059DB0)
    PSX_BLOCK(ctx, 0x80059DB0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80059DD4);
    }
    PSX_RESUME(0x80059DB8)
    PSX_BLOCK(ctx, 0x80059DB8, 7) {
        SND_TRY(spu_read(ctx, V0, SPU_STATUS));
        op(ctx, V0, reg(ctx, V0) & 0x7FF);
        op(ctx, A0, reg(ctx, A0) + 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059D90, 0x80059DD4);
    }
    // alignment words, transfer control, reverb volume, key off, reverb off, key-mask words
    PSX_RESUME(0x80059DD4)
    PSX_BLOCK(ctx, 0x80059DD4, 34) {
        op(ctx, AT, hi_part(ALIGN_ENABLE));
        op(ctx, V0, 2);
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(ALIGN_ENABLE)));
        op(ctx, V0, 3);
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(ADDRESS_SHIFT)));
        op(ctx, V0, 8);
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(ALIGN_UNIT)));
        op(ctx, V0, 7);
        SND_TRY(sw(ctx, here(), V0, AT, lo_part(ALIGN_MASK)));
        SND_TRY(spu_base(ctx, V1));
        op(ctx, V0, 4);
        SND_TRY(sh(ctx, here(), V0, V1, SPU_TRANSFER_CONTROL));
        SND_TRY(sh(ctx, here(), ZERO, V1, SPU_REVERB_VOL_L));
        SND_TRY(sh(ctx, here(), ZERO, V1, SPU_REVERB_VOL_R));
        op(ctx, V0, 0xFFFF);
        SND_TRY(sh(ctx, here(), V0, V1, SPU_KEY_OFF_LO));
        SND_TRY(sh(ctx, here(), V0, V1, SPU_KEY_OFF_HI));
        SND_TRY(sh(ctx, here(), ZERO, V1, SPU_REVERB_ON_LO));
        SND_TRY(sh(ctx, here(), ZERO, V1, SPU_REVERB_ON_HI));
        op(ctx, V0, hi_part(KEY_MASK_WORDS));
        op(ctx, V0, KEY_MASK_WORDS);
        for (int16_t i = 0; i < 10; ++i)
            SND_TRY(sh(ctx, here(), ZERO, V0, static_cast<int16_t>(2 * i)));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80059F4C, 0x80059E5C);
    }
    // full: transfer address 0x200, modulation, noise and input volumes off, start block
    PSX_RESUME(0x80059E5C)
    PSX_BLOCK(ctx, 0x80059E5C, 17) {
        op(ctx, V0, 0x200);
        SND_TRY(store_half(ctx, V0, TRANSFER_ADDRESS));
        SND_TRY(spu_base(ctx, V1));
        for (int16_t off : {SPU_PMON_LO, SPU_PMON_HI, SPU_NOISE_LO, SPU_NOISE_HI, SPU_CD_VOL_L, SPU_CD_VOL_R,
                            SPU_EXT_VOL_L, SPU_EXT_VOL_R})
            SND_TRY(sh(ctx, here(), ZERO, V1, off));
        op(ctx, A0, hi_part(INIT_BLOCK));
        op(ctx, A0, INIT_BLOCK);
        steps(ctx, 1);
        op(ctx, A1, 16);
        PSX_CALL_NATIVE(ctx, IO_UPLOAD, 0x80059EA0, io_upload);
    }
    PSX_RESUME(0x80059EA0)
    PSX_BLOCK(ctx, 0x80059EA0, 5) {
        SND_TRY(spu_base(ctx, V1));
        op(ctx, A1, 0);
        op(ctx, A2, 0x3FFF);
        op(ctx, A3, 0x200);
        PSX_GOTO(ctx, 0x80059EB4);
    }
    // per voice: volumes 0, pitch 0x3FFF, start 0x200, ADSR 0
    PSX_RESUME(0x80059EB4)
    PSX_BLOCK(ctx, 0x80059EB4, 10) {
        SND_TRY(sh(ctx, 0x80059EB4, ZERO, V1, 0));
        SND_TRY(sh(ctx, 0x80059EB8, ZERO, V1, 2));
        SND_TRY(sh(ctx, 0x80059EBC, A2, V1, 4));
        SND_TRY(sh(ctx, 0x80059EC0, A3, V1, 6));
        SND_TRY(sh(ctx, 0x80059EC4, ZERO, V1, 8));
        SND_TRY(sh(ctx, 0x80059EC8, ZERO, V1, 10));
        op(ctx, A1, reg(ctx, A1) + 1);
        op(ctx, V0, s32(reg(ctx, A1)) < 24 ? 1 : 0);
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, V1) + 16);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059EB4, 0x80059EDC);
    }
    // key on all 24 voices, four delays
    PSX_RESUME(0x80059EDC)
    PSX_BLOCK(ctx, 0x80059EDC, 8) {
        SND_TRY(spu_base(ctx, V1));
        op(ctx, V0, 0xFFFF);
        SND_TRY(sh(ctx, 0x80059EE8, V0, V1, SPU_KEY_ON_LO));
        op(ctx, V0, 0xFF);
        SND_TRY(sh(ctx, 0x80059EF0, V0, V1, SPU_KEY_ON_HI));
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059EFC, fixed_delay);
    }
    PSX_RESUME(0x80059EFC)
    PSX_BLOCK(ctx, 0x80059EFC, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059F04, fixed_delay);
    }
    PSX_RESUME(0x80059F04)
    PSX_BLOCK(ctx, 0x80059F04, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059F0C, fixed_delay);
    }
    PSX_RESUME(0x80059F0C)
    PSX_BLOCK(ctx, 0x80059F0C, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059F14, fixed_delay);
    }
    // key off all 24 voices, four delays
    PSX_RESUME(0x80059F14)
    PSX_BLOCK(ctx, 0x80059F14, 8) {
        SND_TRY(spu_base(ctx, V1));
        op(ctx, V0, 0xFFFF);
        SND_TRY(sh(ctx, 0x80059F20, V0, V1, SPU_KEY_OFF_LO));
        op(ctx, V0, 0xFF);
        SND_TRY(sh(ctx, 0x80059F28, V0, V1, SPU_KEY_OFF_HI));
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059F34, fixed_delay);
    }
    PSX_RESUME(0x80059F34)
    PSX_BLOCK(ctx, 0x80059F34, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059F3C, fixed_delay);
    }
    PSX_RESUME(0x80059F3C)
    PSX_BLOCK(ctx, 0x80059F3C, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059F44, fixed_delay);
    }
    PSX_RESUME(0x80059F44)
    PSX_BLOCK(ctx, 0x80059F44, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059F4C, fixed_delay);
    }
    // transfer_idle 1, SPU on (0xC000), both callbacks 0
    PSX_RESUME(0x80059F4C)
    PSX_BLOCK(ctx, 0x80059F4C, 9) {
        op(ctx, V0, 1);
        op(ctx, AT, hi_part(TRANSFER_IDLE));
        SND_TRY(sw(ctx, 0x80059F54, V0, AT, lo_part(TRANSFER_IDLE)));
        SND_TRY(spu_base(ctx, V1));
        op(ctx, V0, 0xC000);
        SND_TRY(sh(ctx, 0x80059F64, V0, V1, SPU_CONTROL));
        SND_TRY(sw(ctx, 0x80059F68, ZERO, AT, lo_part(TRANSFER_CALLBACK)));
        SND_TRY(sw(ctx, 0x80059F6C, ZERO, AT, lo_part(AUX_CALLBACK)));
        PSX_GOTO(ctx, 0x80059F70);
    }
    PSX_RESUME(0x80059F70)
    PSX_BLOCK(ctx, 0x80059F70, 5) {
        SND_TRY(lw(ctx, 0x80059F70, RA, SP, 20));
        SND_TRY(lw(ctx, 0x80059F74, S0, SP, 16));
        op(ctx, V0, 0);
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Upload by register I/O: a0 source, a1 byte count, at transfer_address.
// Frame: s0 source, s1 remaining, s2 entry status, s3 chunk at sp+16..28, ra at sp+32.
//@psx routine sdk_sound::io_upload 0x80059F8C:0x1C0
//@psx game 0x80059F8C sdk_sound::io_upload
//@psx game-resume 0x80059FD4 sdk_sound::io_upload
//@psx game-resume 0x80059FF8 sdk_sound::io_upload
//@psx game-resume 0x8005A044 sdk_sound::io_upload
//@psx game-resume 0x8005A05C sdk_sound::io_upload
//@psx game-resume 0x8005A07C sdk_sound::io_upload
//@psx game-resume 0x8005A0A8 sdk_sound::io_upload
//@psx game-resume 0x8005A0B0 sdk_sound::io_upload
//@psx game-resume 0x8005A0EC sdk_sound::io_upload
//@psx game-resume 0x8005A10C sdk_sound::io_upload
void io_upload(CPUState* ctx)
{
    PSX_ROUTINE(ctx, IO_UPLOAD)
    PSX_BLOCK(ctx, 0x80059F8C, 18) {
        op(ctx, SP, reg(ctx, SP) - 40);
        SND_TRY(sw(ctx, 0x80059F90, S0, SP, 16));
        SND_TRY(sw(ctx, 0x80059F94, S1, SP, 20));
        SND_TRY(sw(ctx, 0x80059F98, S2, SP, 24));
        SND_TRY(sw(ctx, 0x80059F9C, S3, SP, 28));
        SND_TRY(sw(ctx, 0x80059FA0, RA, SP, 32));
        op(ctx, S0, reg(ctx, A0));
        SND_TRY(spu_read(ctx, V0, SPU_STATUS));
        op(ctx, S2, reg(ctx, V0) & 0x7FF);
        SND_TRY(load_half(ctx, V0, TRANSFER_ADDRESS, false));
        SND_TRY(spu_write(ctx, V0, SPU_TRANSFER_ADDR, V1));
        steps(ctx, 1);  // jal
        op(ctx, S1, reg(ctx, A1));
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x80059FD4, fixed_delay);
    }
    PSX_RESUME(0x80059FD4)
    PSX_BLOCK(ctx, 0x80059FD4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x8005A0B8, 0x80059FDC);
    }
    // chunk := 64 from 65 bytes on (unsigned), else the rest
    PSX_RESUME(0x80059FDC)
    PSX_BLOCK(ctx, 0x80059FDC, 4) {
        op(ctx, V0, reg(ctx, S1) < 65 ? 1 : 0);
        op(ctx, S3, 64);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80059FF0, 0x80059FEC);
    }
    PSX_RESUME(0x80059FEC)
    PSX_BLOCK(ctx, 0x80059FEC, 1) {
        op(ctx, S3, reg(ctx, S1));
        PSX_GOTO(ctx, 0x80059FF0);
    }
    PSX_RESUME(0x80059FF0)
    PSX_BLOCK(ctx, 0x80059FF0, 2) {
        steps(ctx, 1);
        op(ctx, V1, 0);
        PSX_BRANCH(ctx, s32(reg(ctx, S3)) <= 0, 0x8005A01C, 0x80059FF8);
    }
    // one halfword into the FIFO per pass while the offset is below the chunk
    PSX_RESUME(0x80059FF8)
    PSX_BLOCK(ctx, 0x80059FF8, 9) {
        SND_TRY(lh(ctx, 0x80059FF8, V0, S0, 0, false));
        op(ctx, S0, reg(ctx, S0) + 2);
        SND_TRY(spu_write(ctx, V0, SPU_FIFO, A0));
        op(ctx, V1, reg(ctx, V1) + 2);
        op(ctx, V0, s32(reg(ctx, V1)) < s32(reg(ctx, S3)) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80059FF8, 0x8005A01C);
    }
    // SPUCNT := (SPUCNT & 0xFFCF) | 0x10 sends the FIFO
    PSX_RESUME(0x8005A01C)
    PSX_BLOCK(ctx, 0x8005A01C, 10) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0xFFCF);
        op(ctx, V0, reg(ctx, V0) | 0x10);
        SND_TRY(spu_write(ctx, V0, SPU_CONTROL, V1));
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x8005A044, fixed_delay);
    }
    // bounded wait for SPUSTAT bit 10 clear
    PSX_RESUME(0x8005A044)
    PSX_BLOCK(ctx, 0x8005A044, 6) {
        SND_TRY(spu_read(ctx, V0, SPU_STATUS));
        op(ctx, V0, reg(ctx, V0) & 0x400);
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A0A0, 0x8005A05C);
    }
    PSX_RESUME(0x8005A05C)
    PSX_BLOCK(ctx, 0x8005A05C, 3) {
        op(ctx, V0, s32(reg(ctx, A0)) < WAIT_LIMIT + 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005A084, 0x8005A068);
    }
    PSX_RESUME(0x8005A068)
    PSX_BLOCK(ctx, 0x8005A068, 5) {
        steps(ctx, 2);
        set(ctx, A0, TIMEOUT_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, CHUNK_WAIT_NAME);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x8005A07C);
    }
    PSX_RESUME(0x8005A07C)
    PSX_BLOCK(ctx, 0x8005A07C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A0A0);
    }
    PSX_RESUME(0x8005A084)
    PSX_BLOCK(ctx, 0x8005A084, 7) {
        SND_TRY(spu_read(ctx, V0, SPU_STATUS));
        op(ctx, V0, reg(ctx, V0) & 0x400);
        op(ctx, A0, reg(ctx, A0) + 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005A05C, 0x8005A0A0);
    }
    // jal delay; subu s1, s1, s3
    PSX_RESUME(0x8005A0A0)
    PSX_BLOCK(ctx, 0x8005A0A0, 2) {
        steps(ctx, 1);
        op(ctx, S1, reg(ctx, S1) - reg(ctx, S3));
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x8005A0A8, fixed_delay);
    }
    PSX_RESUME(0x8005A0A8)
    PSX_BLOCK(ctx, 0x8005A0A8, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x8005A0B0, fixed_delay);
    }
    PSX_RESUME(0x8005A0B0)
    PSX_BLOCK(ctx, 0x8005A0B0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80059FD4);
    }
    // transfer mode stop, then a bounded wait for the entry status
    PSX_RESUME(0x8005A0B8)
    PSX_BLOCK(ctx, 0x8005A0B8, 13) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0xFFCF);
        SND_TRY(spu_write(ctx, V0, SPU_CONTROL, V1));
        SND_TRY(spu_read(ctx, V0, SPU_STATUS));
        op(ctx, V0, reg(ctx, V0) & 0x7FF);
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, S2), 0x8005A130, 0x8005A0EC);
    }
    PSX_RESUME(0x8005A0EC)
    PSX_BLOCK(ctx, 0x8005A0EC, 3) {
        op(ctx, V0, s32(reg(ctx, A0)) < WAIT_LIMIT + 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005A114, 0x8005A0F8);
    }
    PSX_RESUME(0x8005A0F8)
    PSX_BLOCK(ctx, 0x8005A0F8, 5) {
        steps(ctx, 2);
        set(ctx, A0, TIMEOUT_FORMAT);
        steps(ctx, 2);
        set(ctx, A1, END_WAIT_NAME);
        steps(ctx, 1);
        PSX_CALL(ctx, BIOS_PRINTF, 0x8005A10C);
    }
    PSX_RESUME(0x8005A10C)
    PSX_BLOCK(ctx, 0x8005A10C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A130);
    }
    PSX_RESUME(0x8005A114)
    PSX_BLOCK(ctx, 0x8005A114, 7) {
        SND_TRY(spu_read(ctx, V0, SPU_STATUS));
        op(ctx, V0, reg(ctx, V0) & 0x7FF);
        op(ctx, A0, reg(ctx, A0) + 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, S2), 0x8005A0EC, 0x8005A130);
    }
    PSX_RESUME(0x8005A130)
    PSX_BLOCK(ctx, 0x8005A130, 7) {
        SND_TRY(lw(ctx, 0x8005A130, RA, SP, 32));
        SND_TRY(lw(ctx, 0x8005A134, S3, SP, 28));
        SND_TRY(lw(ctx, 0x8005A138, S2, SP, 24));
        SND_TRY(lw(ctx, 0x8005A13C, S1, SP, 20));
        SND_TRY(lw(ctx, 0x8005A140, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
