// Sound-RAM transfers: the transfer commands (address, prepare read or write, start DMA
// channel 4), uploads and downloads over them, the unchecked DMA read, the DMA completion
// callback, and the upload by register I/O through the SPU data FIFO.
#include "sound_driver.h"

namespace sdk_sound {

using namespace rk;

// DMA channel 4 completion, at interrupt level: a delay after a write, transfer mode stop, a
// silent bounded wait for it, then transfer_callback or the SPU transfer event.
// Frame: ra at sp+16.
//@psx routine sdk_sound::dma_done 0x8005A14C:0xBC
//@psx game 0x8005A14C sdk_sound::dma_done
//@psx game-resume 0x8005A16C sdk_sound::dma_done
//@psx game-resume 0x8005A1A0 sdk_sound::dma_done
//@psx game-resume 0x8005A1E4 sdk_sound::dma_done
//@psx game-resume 0x8005A1FC sdk_sound::dma_done
void dma_done(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_DONE)
    PSX_BLOCK(ctx, 0x8005A14C, 6) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A150, RA, SP, 16));
        SND_TRY(load_word(ctx, V0, DMA_DIRECTION));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005A16C, 0x8005A164);
    }
    PSX_RESUME(0x8005A164)
    PSX_BLOCK(ctx, 0x8005A164, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x8005A16C, fixed_delay);
    }
    PSX_RESUME(0x8005A16C)
    PSX_BLOCK(ctx, 0x8005A16C, 13) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0xFFCF);
        SND_TRY(spu_write(ctx, V0, SPU_CONTROL, V1));
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0x30);
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A1C8, 0x8005A1A0);
    }
    PSX_RESUME(0x8005A1A0)
    PSX_BLOCK(ctx, 0x8005A1A0, 3) {
        op(ctx, V0, s32(reg(ctx, A0)) < WAIT_LIMIT + 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A1C8, 0x8005A1AC);
    }
    PSX_RESUME(0x8005A1AC)
    PSX_BLOCK(ctx, 0x8005A1AC, 7) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0x30);
        op(ctx, A0, reg(ctx, A0) + 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005A1A0, 0x8005A1C8);
    }
    PSX_RESUME(0x8005A1C8)
    PSX_BLOCK(ctx, 0x8005A1C8, 5) {
        SND_TRY(load_word(ctx, V0, TRANSFER_CALLBACK));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A1EC, 0x8005A1DC);
    }
    PSX_RESUME(0x8005A1DC)
    PSX_BLOCK(ctx, 0x8005A1DC, 2) {
        call_pair(ctx);
        PSX_CALL(ctx, reg(ctx, V0), 0x8005A1E4);
    }
    PSX_RESUME(0x8005A1E4)
    PSX_BLOCK(ctx, 0x8005A1E4, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A1FC);
    }
    PSX_RESUME(0x8005A1EC)
    PSX_BLOCK(ctx, 0x8005A1EC, 4) {
        steps(ctx, 2);
        set(ctx, A0, SPU_TRANSFER_EVENT_CLASS);
        steps(ctx, 1);
        op(ctx, A1, SPU_TRANSFER_EVENT_SPEC);
        PSX_CALL(ctx, DELIVER_EVENT, 0x8005A1FC);
    }
    PSX_RESUME(0x8005A1FC)
    PSX_BLOCK(ctx, 0x8005A1FC, 3) {
        SND_TRY(lw(ctx, 0x8005A1FC, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// DMA read without checks: a0 destination, a1 transfer address in register units, a2 blocks.
// v0 = 1. Frame: ra at sp+16, a0 and a2 in the caller's slots.
//@psx routine sdk_sound::dma_read_unchecked 0x8005A208:0xA8
//@psx game 0x8005A208 sdk_sound::dma_read_unchecked
//@psx game-resume 0x8005A22C sdk_sound::dma_read_unchecked
//@psx game-resume 0x8005A250 sdk_sound::dma_read_unchecked
//@psx game-resume 0x8005A258 sdk_sound::dma_read_unchecked
void dma_read_unchecked(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DMA_READ_UNCHECKED)
    PSX_BLOCK(ctx, 0x8005A208, 9) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A20C, RA, SP, 16));
        SND_TRY(sw(ctx, 0x8005A210, A0, SP, 24));
        SND_TRY(sw(ctx, 0x8005A214, A2, SP, 32));
        SND_TRY(spu_write(ctx, A1, SPU_TRANSFER_ADDR, V0));
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x8005A22C, fixed_delay);
    }
    PSX_RESUME(0x8005A22C)
    PSX_BLOCK(ctx, 0x8005A22C, 9) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) | 0x30);
        SND_TRY(spu_write(ctx, V0, SPU_CONTROL, V1));
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, FIXED_DELAY, 0x8005A250, fixed_delay);
    }
    PSX_RESUME(0x8005A250)
    PSX_BLOCK(ctx, 0x8005A250, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, BUS_TIMING_READ, 0x8005A258, bus_timing_read);
    }
    PSX_RESUME(0x8005A258)
    PSX_BLOCK(ctx, 0x8005A258, 22) {
        SND_TRY(lw(ctx, 0x8005A258, V0, SP, 24));
        SND_TRY(pointer_write(ctx, V0, DMA4_ADDRESS_REG, V1));
        SND_TRY(lw(ctx, here(), V0, SP, 32));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, reg(ctx, V0) | 0x10);
        SND_TRY(pointer_write(ctx, V0, DMA4_BLOCK_REG, V1));
        op(ctx, V0, 1);
        SND_TRY(store_word(ctx, V0, DMA_DIRECTION));
        steps(ctx, 2);
        set(ctx, V0, DMA4_READ);
        SND_TRY(pointer_write(ctx, V0, DMA4_CONTROL_REG, V1));
        op(ctx, V0, 1);
        SND_TRY(lw(ctx, here(), RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Spills a0-a3 into the caller's argument slots and runs on into the transfer commands.
//@psx routine sdk_sound::transfer_spill 0x8005A2B0:0x10
//@psx game 0x8005A2B0 sdk_sound::transfer_spill
void transfer_spill(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TRANSFER_SPILL)
    PSX_BLOCK(ctx, 0x8005A2B0, 4) {
        SND_TRY(sw(ctx, 0x8005A2B0, A0, SP, 0));
        SND_TRY(sw(ctx, 0x8005A2B4, A1, SP, 4));
        SND_TRY(sw(ctx, 0x8005A2B8, A2, SP, 8));
        SND_TRY(sw(ctx, 0x8005A2BC, A3, SP, 12));
        block_end(ctx, TRANSFER_COMMAND);
        if (psx_game_text_native_ok(TRANSFER_COMMAND)) {
            ctx->pc = 0;
            transfer_command(ctx);
        } else {
            ctx->pc = TRANSFER_COMMAND;
        }
        PSX_LEAVE();
    }
    PSX_ROUTINE_END(ctx)
}

// Transfer commands from the caller's slots (sp+0 command, +4 address, +8 byte count):
// 0 prepare a DMA read, 1 prepare a DMA write, 2 set the transfer address, 3 start DMA
// channel 4. v0 = 0, or -2 when a bounded wait gives up. Frame: ra at sp+16.
//@psx routine sdk_sound::transfer_command 0x8005A2C0:0x270
//@psx game 0x8005A2C0 sdk_sound::transfer_command
//@psx game-resume 0x8005A338 sdk_sound::transfer_command
//@psx game-resume 0x8005A42C sdk_sound::transfer_command
//@psx game-resume 0x8005A470 sdk_sound::transfer_command
//@psx game-resume 0x8005A480 sdk_sound::transfer_command
void transfer_command(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TRANSFER_COMMAND)
    PSX_BLOCK(ctx, 0x8005A2C0, 7) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A2C4, RA, SP, 16));
        SND_TRY(lw(ctx, 0x8005A2C8, V1, SP, 24));
        steps(ctx, 1);
        op(ctx, V0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 1, 0x8005A310, 0x8005A2DC);
    }
    PSX_RESUME(0x8005A2DC)
    PSX_BLOCK(ctx, 0x8005A2DC, 3) {
        op(ctx, V0, 2);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 2, 0x8005A3C4, 0x8005A2E8);
    }
    PSX_RESUME(0x8005A2E8)
    PSX_BLOCK(ctx, 0x8005A2E8, 3) {
        op(ctx, V0, 3);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 3, 0x8005A3F4, 0x8005A2F4);
    }
    PSX_RESUME(0x8005A2F4)
    PSX_BLOCK(ctx, 0x8005A2F4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8005A514, 0x8005A2FC);
    }
    // command 0: dma_direction := 1
    PSX_RESUME(0x8005A2FC)
    PSX_BLOCK(ctx, 0x8005A2FC, 5) {
        op(ctx, V0, 1);
        SND_TRY(store_word(ctx, V0, DMA_DIRECTION));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A318);
    }
    // command 1: dma_direction := 0
    PSX_RESUME(0x8005A310)
    PSX_BLOCK(ctx, 0x8005A310, 2) {
        SND_TRY(store_word(ctx, ZERO, DMA_DIRECTION));
        PSX_GOTO(ctx, 0x8005A318);
    }
    // bounded wait: the transfer address register reads back transfer_address
    PSX_RESUME(0x8005A318)
    PSX_BLOCK(ctx, 0x8005A318, 8) {
        SND_TRY(spu_read(ctx, V0, SPU_TRANSFER_ADDR));
        SND_TRY(load_half(ctx, V1, TRANSFER_ADDRESS, false));
        op(ctx, A0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8005A364, 0x8005A338);
    }
    PSX_RESUME(0x8005A338)
    PSX_BLOCK(ctx, 0x8005A338, 3) {
        op(ctx, V0, s32(reg(ctx, A0)) < WAIT_LIMIT + 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A524, 0x8005A344);
    }
    PSX_RESUME(0x8005A344)
    PSX_BLOCK(ctx, 0x8005A344, 8) {
        SND_TRY(spu_read(ctx, V0, SPU_TRANSFER_ADDR));
        SND_TRY(load_half(ctx, V1, TRANSFER_ADDRESS, false));
        op(ctx, A0, reg(ctx, A0) + 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8005A338, 0x8005A364);
    }
    PSX_RESUME(0x8005A364)
    PSX_BLOCK(ctx, 0x8005A364, 5) {
        SND_TRY(load_word(ctx, V0, DMA_DIRECTION));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A39C, 0x8005A378);
    }
    // SPUCNT |= 0x30 (DMA read)
    PSX_RESUME(0x8005A378)
    PSX_BLOCK(ctx, 0x8005A378, 9) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) | 0x30);
        SND_TRY(spu_write(ctx, V0, SPU_CONTROL, V1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A514);
    }
    // SPUCNT := (SPUCNT & 0xFFCF) | 0x20 (DMA write)
    PSX_RESUME(0x8005A39C)
    PSX_BLOCK(ctx, 0x8005A39C, 10) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0xFFCF);
        op(ctx, V0, reg(ctx, V0) | 0x20);
        SND_TRY(spu_write(ctx, V0, SPU_CONTROL, V1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A514);
    }
    // command 2: transfer_address := address >> address_shift, also into the register
    PSX_RESUME(0x8005A3C4)
    PSX_BLOCK(ctx, 0x8005A3C4, 12) {
        SND_TRY(lw(ctx, 0x8005A3C4, V0, SP, 28));
        SND_TRY(load_word(ctx, V1, ADDRESS_SHIFT));
        steps(ctx, 1);
        op(ctx, V0, reg(ctx, V0) >> (reg(ctx, V1) & 31));
        SND_TRY(store_half(ctx, V0, TRANSFER_ADDRESS));
        SND_TRY(spu_write(ctx, V0, SPU_TRANSFER_ADDR, V1));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A514);
    }
    // command 3: the expected transfer mode by direction
    PSX_RESUME(0x8005A3F4)
    PSX_BLOCK(ctx, 0x8005A3F4, 6) {
        SND_TRY(load_word(ctx, V0, DMA_DIRECTION));
        op(ctx, A1, 0x20);
        op(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8005A410, 0x8005A40C);
    }
    PSX_RESUME(0x8005A40C)
    PSX_BLOCK(ctx, 0x8005A40C, 1) {
        op(ctx, A1, 0x30);
        PSX_GOTO(ctx, 0x8005A410);
    }
    // bounded wait: SPUCNT & 0x30 equals the expected mode
    PSX_RESUME(0x8005A410)
    PSX_BLOCK(ctx, 0x8005A410, 7) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0x30);
        op(ctx, A0, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, A1), 0x8005A454, 0x8005A42C);
    }
    PSX_RESUME(0x8005A42C)
    PSX_BLOCK(ctx, 0x8005A42C, 3) {
        op(ctx, V0, s32(reg(ctx, A0)) < WAIT_LIMIT + 1 ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A524, 0x8005A438);
    }
    PSX_RESUME(0x8005A438)
    PSX_BLOCK(ctx, 0x8005A438, 7) {
        SND_TRY(spu_read(ctx, V0, SPU_CONTROL));
        op(ctx, V0, reg(ctx, V0) & 0x30);
        op(ctx, A0, reg(ctx, A0) + 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, A1), 0x8005A42C, 0x8005A454);
    }
    PSX_RESUME(0x8005A454)
    PSX_BLOCK(ctx, 0x8005A454, 5) {
        SND_TRY(load_word(ctx, V0, DMA_DIRECTION));
        op(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8005A478, 0x8005A468);
    }
    PSX_RESUME(0x8005A468)
    PSX_BLOCK(ctx, 0x8005A468, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, BUS_TIMING_READ, 0x8005A470, bus_timing_read);
    }
    PSX_RESUME(0x8005A470)
    PSX_BLOCK(ctx, 0x8005A470, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A480);
    }
    PSX_RESUME(0x8005A478)
    PSX_BLOCK(ctx, 0x8005A478, 2) {
        call_pair(ctx);
        PSX_CALL_NATIVE(ctx, BUS_TIMING_WRITE, 0x8005A480, bus_timing_write);
    }
    // dma_ram_address, blocks rounded up to 64 bytes
    PSX_RESUME(0x8005A480)
    PSX_BLOCK(ctx, 0x8005A480, 9) {
        SND_TRY(lw(ctx, 0x8005A480, V0, SP, 28));
        SND_TRY(store_word(ctx, V0, DMA_RAM_ADDRESS));
        SND_TRY(lw(ctx, 0x8005A48C, V0, SP, 32));
        steps(ctx, 1);
        op(ctx, V1, reg(ctx, V0) & 0x3F);
        op(ctx, V0, reg(ctx, V0) >> 6);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8005A4A8, 0x8005A4A4);
    }
    PSX_RESUME(0x8005A4A4)
    PSX_BLOCK(ctx, 0x8005A4A4, 1) {
        op(ctx, V0, reg(ctx, V0) + 1);
        PSX_GOTO(ctx, 0x8005A4A8);
    }
    PSX_RESUME(0x8005A4A8)
    PSX_BLOCK(ctx, 0x8005A4A8, 19) {
        SND_TRY(store_word(ctx, V0, DMA_BLOCK_COUNT));
        SND_TRY(load_word(ctx, V0, DMA_RAM_ADDRESS));
        SND_TRY(pointer_write(ctx, V0, DMA4_ADDRESS_REG, V1));
        SND_TRY(load_word(ctx, V0, DMA_BLOCK_COUNT));
        op(ctx, V0, reg(ctx, V0) << 16);
        op(ctx, V0, reg(ctx, V0) | 0x10);
        SND_TRY(pointer_write(ctx, V0, DMA4_BLOCK_REG, V1));
        SND_TRY(load_word(ctx, V0, DMA_DIRECTION));
        op(ctx, V1, 1);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8005A500, 0x8005A4F4);
    }
    PSX_RESUME(0x8005A4F4)
    PSX_BLOCK(ctx, 0x8005A4F4, 3) {
        steps(ctx, 3);
        set(ctx, V0, DMA4_READ);
        PSX_GOTO(ctx, 0x8005A508);
    }
    PSX_RESUME(0x8005A500)
    PSX_BLOCK(ctx, 0x8005A500, 2) {
        steps(ctx, 2);
        set(ctx, V0, DMA4_WRITE);
        PSX_GOTO(ctx, 0x8005A508);
    }
    PSX_RESUME(0x8005A508)
    PSX_BLOCK(ctx, 0x8005A508, 3) {
        SND_TRY(pointer_write(ctx, V0, DMA4_CONTROL_REG, V1));
        PSX_GOTO(ctx, 0x8005A514);
    }
    PSX_RESUME(0x8005A514)
    PSX_BLOCK(ctx, 0x8005A514, 1) {
        op(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8005A518);
    }
    // lw ra, 16(sp); jr ra; addiu sp, 24
    PSX_RESUME(0x8005A518)
    PSX_BLOCK(ctx, 0x8005A518, 3) {
        SND_TRY(lw(ctx, 0x8005A518, RA, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    // a bounded wait gave up: v0 := -2
    PSX_RESUME(0x8005A524)
    PSX_BLOCK(ctx, 0x8005A524, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFE);
        PSX_GOTO(ctx, 0x8005A518);
    }
    PSX_ROUTINE_END(ctx)
}

// Upload a1 bytes from a0: by register I/O when transfer_mode is set, else by DMA through the
// commands (2, transfer address), (1), (3, a0, a1). v0 = a1. Frame: s0 = a1 at sp+16, ra at
// sp+20, a0 in the caller's slot.
//@psx routine sdk_sound::upload 0x8005A530:0x84
//@psx game 0x8005A530 sdk_sound::upload
//@psx game-resume 0x8005A560 sdk_sound::upload
//@psx game-resume 0x8005A588 sdk_sound::upload
//@psx game-resume 0x8005A590 sdk_sound::upload
//@psx game-resume 0x8005A5A0 sdk_sound::upload
void upload(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD)
    PSX_BLOCK(ctx, 0x8005A530, 9) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A534, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005A538, RA, SP, 20));
        SND_TRY(sw(ctx, 0x8005A53C, A0, SP, 24));
        SND_TRY(load_word(ctx, V0, TRANSFER_MODE));
        steps(ctx, 2);
        op(ctx, S0, reg(ctx, A1));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8005A568, 0x8005A554);
    }
    PSX_RESUME(0x8005A554)
    PSX_BLOCK(ctx, 0x8005A554, 3) {
        SND_TRY(lw(ctx, 0x8005A554, A0, SP, 24));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, IO_UPLOAD, 0x8005A560, io_upload);
    }
    PSX_RESUME(0x8005A560)
    PSX_BLOCK(ctx, 0x8005A560, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8005A5A0);
    }
    PSX_RESUME(0x8005A568)
    PSX_BLOCK(ctx, 0x8005A568, 8) {
        SND_TRY(load_half(ctx, A1, TRANSFER_ADDRESS, false));
        SND_TRY(load_word(ctx, V0, ADDRESS_SHIFT));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, A1) << (reg(ctx, V0) & 31));
        steps(ctx, 1);
        op(ctx, A0, 2);
        PSX_CALL_NATIVE(ctx, TRANSFER_SPILL, 0x8005A588, transfer_spill);
    }
    PSX_RESUME(0x8005A588)
    PSX_BLOCK(ctx, 0x8005A588, 2) {
        steps(ctx, 1);
        op(ctx, A0, 1);
        PSX_CALL_NATIVE(ctx, TRANSFER_SPILL, 0x8005A590, transfer_spill);
    }
    PSX_RESUME(0x8005A590)
    PSX_BLOCK(ctx, 0x8005A590, 4) {
        SND_TRY(lw(ctx, 0x8005A590, A1, SP, 24));
        op(ctx, A2, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A0, 3);
        PSX_CALL_NATIVE(ctx, TRANSFER_SPILL, 0x8005A5A0, transfer_spill);
    }
    PSX_RESUME(0x8005A5A0)
    PSX_BLOCK(ctx, 0x8005A5A0, 5) {
        op(ctx, V0, reg(ctx, S0));
        SND_TRY(lw(ctx, 0x8005A5A4, RA, SP, 20));
        SND_TRY(lw(ctx, 0x8005A5A8, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Download a1 bytes into a0, always by DMA: commands (2, transfer address), (0), (3, a0, a1).
// v0 = a1. Frame as the upload's.
//@psx routine sdk_sound::download 0x8005A5B4:0x64
//@psx game 0x8005A5B4 sdk_sound::download
//@psx game-resume 0x8005A5E8 sdk_sound::download
//@psx game-resume 0x8005A5F0 sdk_sound::download
//@psx game-resume 0x8005A600 sdk_sound::download
void download(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DOWNLOAD)
    PSX_BLOCK(ctx, 0x8005A5B4, 13) {
        op(ctx, SP, reg(ctx, SP) - 24);
        SND_TRY(sw(ctx, 0x8005A5B8, S0, SP, 16));
        SND_TRY(sw(ctx, 0x8005A5BC, RA, SP, 20));
        SND_TRY(sw(ctx, 0x8005A5C0, A0, SP, 24));
        op(ctx, S0, reg(ctx, A1));
        SND_TRY(load_half(ctx, A1, TRANSFER_ADDRESS, false));
        SND_TRY(load_word(ctx, V0, ADDRESS_SHIFT));
        steps(ctx, 1);
        op(ctx, A1, reg(ctx, A1) << (reg(ctx, V0) & 31));
        steps(ctx, 1);
        op(ctx, A0, 2);
        PSX_CALL_NATIVE(ctx, TRANSFER_SPILL, 0x8005A5E8, transfer_spill);
    }
    PSX_RESUME(0x8005A5E8)
    PSX_BLOCK(ctx, 0x8005A5E8, 2) {
        steps(ctx, 1);
        op(ctx, A0, 0);
        PSX_CALL_NATIVE(ctx, TRANSFER_SPILL, 0x8005A5F0, transfer_spill);
    }
    PSX_RESUME(0x8005A5F0)
    PSX_BLOCK(ctx, 0x8005A5F0, 4) {
        SND_TRY(lw(ctx, 0x8005A5F0, A1, SP, 24));
        op(ctx, A2, reg(ctx, S0));
        steps(ctx, 1);
        op(ctx, A0, 3);
        PSX_CALL_NATIVE(ctx, TRANSFER_SPILL, 0x8005A600, transfer_spill);
    }
    PSX_RESUME(0x8005A600)
    PSX_BLOCK(ctx, 0x8005A600, 5) {
        op(ctx, V0, reg(ctx, S0));
        SND_TRY(lw(ctx, 0x8005A604, RA, SP, 20));
        SND_TRY(lw(ctx, 0x8005A608, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_sound
