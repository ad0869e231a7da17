// Image and palette files to VRAM: the 4-bit TIM of the fixed image area with its re-upload
// record, raw pixels through a heap block, 256- and 16-colour palette files, and a TIM read
// through a CD file slot that also fills a textured quad showing the whole image. Blocks and
// buffers receive whole sectors; only the bytes the uploads need are taken from them.
#include "frame.h"

namespace game_frame {

using namespace rk;

namespace {

constexpr uint32_t READ_FILE = 0x8001A864;
constexpr uint32_t TAKE_SLOT = 0x8001A6A4, FREE_SLOT = 0x8001A6F4, READ_SLOT = 0x8001A714, FILE_SIZE = 0x8001A81C;
constexpr uint32_t CD_SEARCH = 0x800650BC;
constexpr uint32_t UPLOAD_IMAGE = 0x8006800C;
constexpr uint32_t UPLOAD_CLUT_16 = 0x80068158;
constexpr uint32_t UPLOAD_CLUT_256 = 0x800680F4;
constexpr uint32_t HEAP_ALLOC = 0x8006C11C;
constexpr uint32_t HEAP_FREE = 0x8006C12C;

constexpr uint32_t IMAGE_AREA = 0x80160000;
constexpr uint32_t BLEND_RATE = 2;
constexpr uint32_t PALETTE_BUFFER = 0x8007C670;
constexpr int16_t GP_LAST_CLUT = 0x3C4;  // 0x8007BD70, half
// The re-upload record at gp+0x398: mode, colours, pixels, height, palette x and y, width in
// pixels, image x and y.
constexpr int16_t GP_UPLOAD_RECORD = 0x398;

constexpr uint32_t FILE_NOT_FOUND = 0x800102D4;
constexpr uint32_t NO_HEAP_BLOCK = 0x8001030C;
constexpr uint32_t NO_FREE_SLOT = 0x80010318;
constexpr uint32_t NO_SLOT_BLOCK = 0x80010330;
constexpr uint32_t SLOT_LOADER_EXIT_CODE = 1;

// TIM offsets.
constexpr int16_t TIM_FLAGS = 4, TIM_CLUT_X = 0xC, TIM_CLUT_Y = 0xE, TIM_COLOURS = 0x14;
constexpr int16_t PIXELS_4BIT = 0x34, PIXELS_8BIT = 0x214, PIXELS_16BIT = 8;
constexpr int16_t BLOCK_X = 4, BLOCK_Y = 6, BLOCK_W = 8, BLOCK_H = 0xA, BLOCK_DATA = 0xC;
constexpr uint32_t FLAG_CLUT = 8;

// The palette loaders' frame: a buffer of one whole sector at sp+16, then s0 and ra.
constexpr uint32_t SECTOR_FRAME = 0x818;
constexpr int16_t SECTOR_BUFFER = 16, SECTOR_FRAME_S0 = 0x810, SECTOR_FRAME_RA = 0x814;
constexpr uint32_t PALETTE_256_BYTES = 512;
// A heap block for a file holds its whole sectors, which the disc read delivers: the size
// rounded up with addiu 2047; srl 11; sll 11.
constexpr uint32_t SECTOR_BYTES = 2048, SECTOR_ROUNDING = 3;
// lw, addiu, sw, addiu, bne per word of the copy into the palette buffer.
constexpr uint32_t COPY_STEPS_PER_WORD = 5;

bool lh_signed(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    return rk::lh(ctx, here(), rt, base, offset, true);
}

inline void whole_sectors(CPUState* ctx, uint32_t r)
{
    li(ctx, r, reg(ctx, r) + SECTOR_BYTES - 1);
    li(ctx, r, reg(ctx, r) >> 11);
    li(ctx, r, reg(ctx, r) << 11);
}

} // namespace

// 4-bit TIM a0 to the image area; palette id to the word at a2, texture-page word to the word
// at a1 and v0 (low 16 bits); the re-upload record rewritten. Frame 48 bytes: upload
// arguments at sp+16..24, s0 (a1) +32, s1 (a2) +36, ra +40.
//@psx routine game_frame::load_image_area_tim 0x8001930C:0x124
//@psx game 0x8001930C game_frame::load_image_area_tim
//@psx game-resume 0x80019330 game_frame::load_image_area_tim
//@psx game-resume 0x80019344 game_frame::load_image_area_tim
//@psx game-resume 0x80019380 game_frame::load_image_area_tim
void load_image_area_tim(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001930C)
    PSX_BLOCK(ctx, 0x8001930C, 9) {
        open_frame(ctx, 48);
        FRAME_TRY(sw_at(ctx, S0, SP, 32));
        FRAME_TRY(sw_at(ctx, S1, SP, 36));
        FRAME_TRY(sw_at(ctx, RA, SP, 40));
        li(ctx, S0, reg(ctx, A1));
        li(ctx, S1, reg(ctx, A2));
        li(ctx, A1, IMAGE_AREA);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, READ_FILE, 0x80019330);
    }
    PSX_RESUME(0x80019330)
    PSX_BLOCK(ctx, 0x80019330, 5) {
        li(ctx, V0, IMAGE_AREA);
        FRAME_TRY(lh_signed(ctx, A1, V0, TIM_CLUT_X));
        FRAME_TRY(lh_signed(ctx, A2, V0, TIM_CLUT_Y));
        steps(ctx, 1);  // jal
        li(ctx, A0, IMAGE_AREA + TIM_COLOURS);
        PSX_CALL(ctx, UPLOAD_CLUT_16, 0x80019344);
    }
    PSX_RESUME(0x80019344)
    PSX_BLOCK(ctx, 0x80019344, 15) {
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        FRAME_TRY(sw_at(ctx, V0, S1, 0));
        li(ctx, V1, IMAGE_AREA);
        FRAME_TRY(lh_signed(ctx, A3, V1, PIXELS_4BIT + BLOCK_X));
        FRAME_TRY(lh_signed(ctx, V0, V1, PIXELS_4BIT + BLOCK_Y));
        FRAME_TRY(lh_signed(ctx, T0, V1, PIXELS_4BIT + BLOCK_W));
        FRAME_TRY(lh_signed(ctx, T1, V1, PIXELS_4BIT + BLOCK_H));
        FRAME_TRY(sw_at(ctx, V0, SP, 16));
        li(ctx, T0, reg(ctx, T0) << 2);
        FRAME_TRY(sw_at(ctx, T0, SP, 20));
        FRAME_TRY(sw_at(ctx, T1, SP, 24));
        li(ctx, A0, IMAGE_AREA + PIXELS_4BIT + BLOCK_DATA);
        li(ctx, A1, 0);
        steps(ctx, 1);  // jal
        li(ctx, A2, BLEND_RATE);
        PSX_CALL(ctx, UPLOAD_IMAGE, 0x80019380);
    }
    PSX_RESUME(0x80019380)
    PSX_BLOCK(ctx, 0x80019380, 26) {
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        FRAME_TRY(sw_at(ctx, V0, S0, 0));
        FRAME_TRY(sw_at(ctx, ZERO, GP, GP_UPLOAD_RECORD));
        li(ctx, V1, IMAGE_AREA);
        li(ctx, T0, IMAGE_AREA + TIM_COLOURS);
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x04));
        li(ctx, T0, IMAGE_AREA + PIXELS_4BIT + BLOCK_DATA);
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x08));
        FRAME_TRY(lh_signed(ctx, T0, V1, PIXELS_4BIT + BLOCK_H));
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x0C));
        FRAME_TRY(lh_signed(ctx, T0, V1, TIM_CLUT_X));
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x10));
        FRAME_TRY(lh_signed(ctx, T0, V1, TIM_CLUT_Y));
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x14));
        FRAME_TRY(lh_signed(ctx, T0, V1, PIXELS_4BIT + BLOCK_W));
        li(ctx, T0, reg(ctx, T0) << 2);
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x18));
        FRAME_TRY(lh_signed(ctx, T0, V1, PIXELS_4BIT + BLOCK_X));
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x1C));
        FRAME_TRY(lh_signed(ctx, T0, V1, PIXELS_4BIT + BLOCK_Y));
        FRAME_TRY(sw_at(ctx, T0, GP, GP_UPLOAD_RECORD + 0x20));
        FRAME_TRY(lw_at(ctx, RA, SP, 40));
        FRAME_TRY(lw_at(ctx, S1, SP, 36));
        FRAME_TRY(lw_at(ctx, S0, SP, 32));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Raw pixels a0 in mode a1 through a heap block of the file's whole sectors to the rectangle at
// a2 (x, y, width in pixels, height); v0 = texture-page word (low 16 bits). Frame 80 bytes:
// upload arguments at sp+16..24, the search record +32, s0 (name) +56, s1 (mode, then the
// page word) +60, s2 (rectangle) +64, s3 (block) +68, ra +72.
//@psx routine game_frame::load_pixels 0x8001A9D4:0xDC
//@psx game 0x8001A9D4 game_frame::load_pixels
//@psx game-resume 0x8001AA04 game_frame::load_pixels
//@psx game-resume 0x8001AA0C game_frame::load_pixels
//@psx game-resume 0x8001AA1C game_frame::load_pixels
//@psx game-resume 0x8001AA28 game_frame::load_pixels
//@psx game-resume 0x8001AA30 game_frame::load_pixels
//@psx game-resume 0x8001AA40 game_frame::load_pixels
//@psx game-resume 0x8001AA4C game_frame::load_pixels
//@psx game-resume 0x8001AA78 game_frame::load_pixels
//@psx game-resume 0x8001AA84 game_frame::load_pixels
//@psx game-resume 0x8001AA8C game_frame::load_pixels
void load_pixels(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001A9D4)
    PSX_BLOCK(ctx, 0x8001A9D4, 12) {
        open_frame(ctx, 80);
        FRAME_TRY(sw_at(ctx, S0, SP, 56));
        FRAME_TRY(sw_at(ctx, S1, SP, 60));
        FRAME_TRY(sw_at(ctx, S2, SP, 64));
        FRAME_TRY(sw_at(ctx, S3, SP, 68));
        FRAME_TRY(sw_at(ctx, RA, SP, 72));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, A0, reg(ctx, SP) + 32);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, CD_SEARCH, 0x8001AA04);
    }
    PSX_RESUME(0x8001AA04)
    PSX_BLOCK(ctx, 0x8001AA04, 2) {
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001AA1C, 0x8001AA0C);
    }
    PSX_RESUME(0x8001AA0C)
    PSX_BLOCK(ctx, 0x8001AA0C, 4) {
        la(ctx, A0, FILE_NOT_FOUND);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001AA1C);
    }
    PSX_RESUME(0x8001AA1C)
    PSX_BLOCK(ctx, 0x8001AA1C, 3 + SECTOR_ROUNDING) {
        FRAME_TRY(lw_at(ctx, A0, SP, 36));
        whole_sectors(ctx, A0);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, HEAP_ALLOC, 0x8001AA28);
    }
    PSX_RESUME(0x8001AA28)
    PSX_BLOCK(ctx, 0x8001AA28, 2) {
        steps(ctx, 1);  // bnez
        li(ctx, S3, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001AA40, 0x8001AA30);
    }
    PSX_RESUME(0x8001AA30)
    PSX_BLOCK(ctx, 0x8001AA30, 4) {
        la(ctx, A0, NO_HEAP_BLOCK);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001AA40);
    }
    PSX_RESUME(0x8001AA40)
    PSX_BLOCK(ctx, 0x8001AA40, 3) {
        li(ctx, A0, reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, READ_FILE, 0x8001AA4C);
    }
    PSX_RESUME(0x8001AA4C)
    PSX_BLOCK(ctx, 0x8001AA4C, 11) {
        FRAME_TRY(lh_signed(ctx, A3, S2, 0));
        FRAME_TRY(lh_signed(ctx, V0, S2, 2));
        FRAME_TRY(lh_signed(ctx, V1, S2, 4));
        FRAME_TRY(lh_signed(ctx, T0, S2, 6));
        FRAME_TRY(sw_at(ctx, V0, SP, 16));
        FRAME_TRY(sw_at(ctx, V1, SP, 20));
        FRAME_TRY(sw_at(ctx, T0, SP, 24));
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, reg(ctx, S1));
        steps(ctx, 1);  // jal
        li(ctx, A2, BLEND_RATE);
        PSX_CALL(ctx, UPLOAD_IMAGE, 0x8001AA78);
    }
    // The upload has read the block before it goes back.
    PSX_RESUME(0x8001AA78)
    PSX_BLOCK(ctx, 0x8001AA78, 3) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x8001AA84);
    }
    PSX_RESUME(0x8001AA84)
    PSX_BLOCK(ctx, 0x8001AA84, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S3));
        PSX_CALL(ctx, HEAP_FREE, 0x8001AA8C);
    }
    PSX_RESUME(0x8001AA8C)
    PSX_BLOCK(ctx, 0x8001AA8C, 8) {
        li(ctx, V0, reg(ctx, S1) & 0xFFFF);
        FRAME_TRY(lw_at(ctx, RA, SP, 72));
        FRAME_TRY(lw_at(ctx, S3, SP, 68));
        FRAME_TRY(lw_at(ctx, S2, SP, 64));
        FRAME_TRY(lw_at(ctx, S1, SP, 60));
        FRAME_TRY(lw_at(ctx, S0, SP, 56));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 256-colour palette file a0 read whole into a sector buffer at sp+16 (a file is read in whole
// sectors, which the 512-byte palette buffer and the CD file slot table behind it could not
// hold), its first 512 bytes copied into the palette buffer, uploaded from there to the x and y
// halves at a1; the palette id is kept in the half at gp+0x3C4 and returned. Frame 0x818 bytes:
// the sector buffer +16, s0 (a1) +0x810, ra +0x814.
//@psx routine game_frame::load_palette_256 0x8001AAB0:0x5C
//@psx game 0x8001AAB0 game_frame::load_palette_256
//@psx game-resume 0x8001AAD0 game_frame::load_palette_256
//@psx game-resume 0x8001AAE8 game_frame::load_palette_256
//@psx game-resume 0x8001AAF4 game_frame::load_palette_256
void load_palette_256(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001AAB0)
    PSX_BLOCK(ctx, 0x8001AAB0, 7) {
        open_frame(ctx, SECTOR_FRAME);
        FRAME_TRY(sw_at(ctx, S0, SP, SECTOR_FRAME_S0));
        FRAME_TRY(sw_at(ctx, RA, SP, SECTOR_FRAME_RA));
        li(ctx, S0, reg(ctx, A1));
        li(ctx, A1, reg(ctx, SP) + SECTOR_BUFFER);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, READ_FILE, 0x8001AAD0);
    }
    PSX_RESUME(0x8001AAD0)
    PSX_BLOCK(ctx, 0x8001AAD0, 6 + PALETTE_256_BYTES / 4 * COPY_STEPS_PER_WORD) {
        for (uint32_t at = 0; at < PALETTE_256_BYTES; at += 4) {
            FRAME_TRY(lw_at(ctx, T0, SP, static_cast<int16_t>(SECTOR_BUFFER + at)));
            li(ctx, T1, PALETTE_BUFFER + at);
            FRAME_TRY(sw_at(ctx, T0, T1, 0));
            steps(ctx, COPY_STEPS_PER_WORD - 3);
        }
        la(ctx, A0, PALETTE_BUFFER);
        FRAME_TRY(lh_signed(ctx, A1, S0, 0));
        FRAME_TRY(lh_signed(ctx, A2, S0, 2));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, UPLOAD_CLUT_256, 0x8001AAE8);
    }
    PSX_RESUME(0x8001AAE8)
    PSX_BLOCK(ctx, 0x8001AAE8, 3) {
        FRAME_TRY(sh_at(ctx, V0, GP, GP_LAST_CLUT));
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x8001AAF4);
    }
    PSX_RESUME(0x8001AAF4)
    PSX_BLOCK(ctx, 0x8001AAF4, 5) {
        FRAME_TRY(rk::lh(ctx, here(), V0, GP, GP_LAST_CLUT, false));
        FRAME_TRY(lw_at(ctx, RA, SP, SECTOR_FRAME_RA));
        FRAME_TRY(lw_at(ctx, S0, SP, SECTOR_FRAME_S0));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, SECTOR_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 16-colour palette file a0 read whole into a sector buffer at sp+16 (a file is read in whole
// sectors: a 32-byte buffer would let the read run over the saved registers), its first 32 bytes
// uploaded to the halves at a1; v0 = the palette id (low 16 bits), no wait. Frame 0x818 bytes:
// the sector buffer +16, s0 (a1) +0x810, ra +0x814.
//@psx routine game_frame::load_palette_16 0x8001AB0C:0x40
//@psx game 0x8001AB0C game_frame::load_palette_16
//@psx game-resume 0x8001AB24 game_frame::load_palette_16
//@psx game-resume 0x8001AB38 game_frame::load_palette_16
void load_palette_16(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001AB0C)
    PSX_BLOCK(ctx, 0x8001AB0C, 6) {
        open_frame(ctx, SECTOR_FRAME);
        FRAME_TRY(sw_at(ctx, S0, SP, SECTOR_FRAME_S0));
        FRAME_TRY(sw_at(ctx, RA, SP, SECTOR_FRAME_RA));
        li(ctx, S0, reg(ctx, A1));
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, SP) + SECTOR_BUFFER);
        PSX_CALL(ctx, READ_FILE, 0x8001AB24);
    }
    PSX_RESUME(0x8001AB24)
    PSX_BLOCK(ctx, 0x8001AB24, 5) {
        li(ctx, A0, reg(ctx, SP) + SECTOR_BUFFER);
        FRAME_TRY(lh_signed(ctx, A1, S0, 0));
        FRAME_TRY(lh_signed(ctx, A2, S0, 2));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, UPLOAD_CLUT_16, 0x8001AB38);
    }
    PSX_RESUME(0x8001AB38)
    PSX_BLOCK(ctx, 0x8001AB38, 5) {
        li(ctx, V0, reg(ctx, V0) & 0xFFFF);
        FRAME_TRY(lw_at(ctx, RA, SP, SECTOR_FRAME_RA));
        FRAME_TRY(lw_at(ctx, S0, SP, SECTOR_FRAME_S0));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, SECTOR_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// TIM a0 through a CD file slot into a heap block of the file's whole sectors; palette and pixels
// uploaded, the quad a1 filled to show the whole image 1:1; v0 = 0. Mode m = flags without
// bit 3: 0 the 4-bit layout with 16 colours, 1 the 8-bit layout, any other the 16-bit layout;
// every mode but 0 uploads 256 colours from +0x14. Frame 72 bytes: upload arguments at
// sp+16..24, s0-s7 at +32..+60, ra +64; s0 name, s1 quad, s2 slot, s3 size, s4 block,
// s5 mode, s6 pixel block, s7 width in pixels.
//@psx routine game_frame::load_slot_tim 0x8001AC8C:0x250
//@psx game 0x8001AC8C game_frame::load_slot_tim
//@psx game-resume 0x8001ACC4 game_frame::load_slot_tim
//@psx game-resume 0x8001ACD4 game_frame::load_slot_tim
//@psx game-resume 0x8001ACE4 game_frame::load_slot_tim
//@psx game-resume 0x8001ACEC game_frame::load_slot_tim
//@psx game-resume 0x8001ACF4 game_frame::load_slot_tim
//@psx game-resume 0x8001AD00 game_frame::load_slot_tim
//@psx game-resume 0x8001AD08 game_frame::load_slot_tim
//@psx game-resume 0x8001AD18 game_frame::load_slot_tim
//@psx game-resume 0x8001AD20 game_frame::load_slot_tim
//@psx game-resume 0x8001AD30 game_frame::load_slot_tim
//@psx game-resume 0x8001AD38 game_frame::load_slot_tim
//@psx game-resume 0x8001AD4C game_frame::load_slot_tim
//@psx game-resume 0x8001AD54 game_frame::load_slot_tim
//@psx game-resume 0x8001AD64 game_frame::load_slot_tim
//@psx game-resume 0x8001AD78 game_frame::load_slot_tim
//@psx game-resume 0x8001AD88 game_frame::load_slot_tim
//@psx game-resume 0x8001AD94 game_frame::load_slot_tim
//@psx game-resume 0x8001ADA0 game_frame::load_slot_tim
//@psx game-resume 0x8001ADB4 game_frame::load_slot_tim
//@psx game-resume 0x8001ADBC game_frame::load_slot_tim
//@psx game-resume 0x8001ADC4 game_frame::load_slot_tim
//@psx game-resume 0x8001ADCC game_frame::load_slot_tim
//@psx game-resume 0x8001ADF8 game_frame::load_slot_tim
//@psx game-resume 0x8001AE48 game_frame::load_slot_tim
//@psx game-resume 0x8001AE50 game_frame::load_slot_tim
void load_slot_tim(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8001AC8C)
    PSX_BLOCK(ctx, 0x8001AC8C, 14) {
        open_frame(ctx, 72);
        for (uint32_t i = 0; i < 8; ++i)
            FRAME_TRY(sw_at(ctx, S0 + i, SP, static_cast<int16_t>(32 + 4 * i)));
        FRAME_TRY(sw_at(ctx, RA, SP, 64));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, TAKE_SLOT, 0x8001ACC4);
    }
    PSX_RESUME(0x8001ACC4)
    PSX_BLOCK(ctx, 0x8001ACC4, 4) {
        li(ctx, V1, 0xFFFFFFFF);
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 2);  // bne; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8001ACEC, 0x8001ACD4);
    }
    PSX_RESUME(0x8001ACD4)
    PSX_BLOCK(ctx, 0x8001ACD4, 4) {
        la(ctx, A0, NO_FREE_SLOT);
        steps(ctx, 1);  // jal
        li(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, FORMATTED_PRINT, 0x8001ACE4);
    }
    PSX_RESUME(0x8001ACE4)
    PSX_BLOCK(ctx, 0x8001ACE4, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, SLOT_LOADER_EXIT_CODE);
        PSX_CALL(ctx, BIOS_EXIT, 0x8001ACEC);
    }
    PSX_RESUME(0x8001ACEC)
    PSX_BLOCK(ctx, 0x8001ACEC, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, FILE_SIZE, 0x8001ACF4);
    }
    PSX_RESUME(0x8001ACF4)
    PSX_BLOCK(ctx, 0x8001ACF4, 3 + SECTOR_ROUNDING) {
        li(ctx, S3, reg(ctx, V0));
        li(ctx, A0, reg(ctx, V0));
        whole_sectors(ctx, A0);
        steps(ctx, 1);  // jal
        PSX_CALL(ctx, HEAP_ALLOC, 0x8001AD00);
    }
    PSX_RESUME(0x8001AD00)
    PSX_BLOCK(ctx, 0x8001AD00, 2) {
        steps(ctx, 1);  // bnez
        li(ctx, S4, reg(ctx, V0));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001AD20, 0x8001AD08);
    }
    PSX_RESUME(0x8001AD08)
    PSX_BLOCK(ctx, 0x8001AD08, 4) {
        la(ctx, A0, NO_SLOT_BLOCK);
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, FORMATTED_PRINT, 0x8001AD18);
    }
    PSX_RESUME(0x8001AD18)
    PSX_BLOCK(ctx, 0x8001AD18, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, SLOT_LOADER_EXIT_CODE);
        PSX_CALL(ctx, BIOS_EXIT, 0x8001AD20);
    }
    PSX_RESUME(0x8001AD20)
    PSX_BLOCK(ctx, 0x8001AD20, 4) {
        li(ctx, A0, reg(ctx, S2));
        li(ctx, A1, reg(ctx, S4));
        steps(ctx, 1);  // jal
        li(ctx, A2, reg(ctx, S3));
        PSX_CALL(ctx, READ_SLOT, 0x8001AD30);
    }
    PSX_RESUME(0x8001AD30)
    PSX_BLOCK(ctx, 0x8001AD30, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, FREE_SLOT, 0x8001AD38);
    }
    // The pixel block and the width in pixels by the mode.
    PSX_RESUME(0x8001AD38)
    PSX_BLOCK(ctx, 0x8001AD38, 5) {
        FRAME_TRY(lw_at(ctx, S5, S4, TIM_FLAGS));
        li(ctx, V0, ~FLAG_CLUT);
        li(ctx, S5, reg(ctx, S5) & reg(ctx, V0));
        steps(ctx, 1);  // beqz
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, reg(ctx, S5) == 0, 0x8001AD64, 0x8001AD4C);
    }
    PSX_RESUME(0x8001AD4C)
    PSX_BLOCK(ctx, 0x8001AD4C, 2) {
        steps(ctx, 2);  // beq; nop
        PSX_BRANCH(ctx, reg(ctx, S5) == reg(ctx, V0), 0x8001AD78, 0x8001AD54);
    }
    PSX_RESUME(0x8001AD54)
    PSX_BLOCK(ctx, 0x8001AD54, 4) {
        li(ctx, S6, reg(ctx, S4) + PIXELS_16BIT);
        FRAME_TRY(lh_signed(ctx, S7, S6, BLOCK_W));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8001AD88);
    }
    PSX_RESUME(0x8001AD64)
    PSX_BLOCK(ctx, 0x8001AD64, 5) {
        li(ctx, S6, reg(ctx, S4) + PIXELS_4BIT);
        FRAME_TRY(lh_signed(ctx, S7, S6, BLOCK_W));
        steps(ctx, 2);  // nop; b
        li(ctx, S7, reg(ctx, S7) << 2);
        PSX_GOTO(ctx, 0x8001AD88);
    }
    PSX_RESUME(0x8001AD78)
    PSX_BLOCK(ctx, 0x8001AD78, 4) {
        li(ctx, S6, reg(ctx, S4) + PIXELS_8BIT);
        FRAME_TRY(lh_signed(ctx, S7, S6, BLOCK_W));
        steps(ctx, 1);  // nop
        li(ctx, S7, reg(ctx, S7) << 1);
        PSX_GOTO(ctx, 0x8001AD88);
    }
    PSX_RESUME(0x8001AD88)
    PSX_BLOCK(ctx, 0x8001AD88, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, INIT_TEXTURED_QUAD, 0x8001AD94);
    }
    PSX_RESUME(0x8001AD94)
    PSX_BLOCK(ctx, 0x8001AD94, 3) {
        li(ctx, A0, reg(ctx, S1));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8001ADA0);
    }
    PSX_RESUME(0x8001ADA0)
    PSX_BLOCK(ctx, 0x8001ADA0, 5) {
        li(ctx, A0, reg(ctx, S4) + TIM_COLOURS);
        FRAME_TRY(lh_signed(ctx, A1, S4, TIM_CLUT_X));
        FRAME_TRY(lh_signed(ctx, A2, S4, TIM_CLUT_Y));
        steps(ctx, 2);  // bnez; nop
        PSX_BRANCH(ctx, reg(ctx, S5) != 0, 0x8001ADC4, 0x8001ADB4);
    }
    PSX_RESUME(0x8001ADB4)
    PSX_BLOCK(ctx, 0x8001ADB4, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, UPLOAD_CLUT_16, 0x8001ADBC);
    }
    PSX_RESUME(0x8001ADBC)
    PSX_BLOCK(ctx, 0x8001ADBC, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8001ADCC);
    }
    PSX_RESUME(0x8001ADC4)
    PSX_BLOCK(ctx, 0x8001ADC4, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, UPLOAD_CLUT_256, 0x8001ADCC);
    }
    PSX_RESUME(0x8001ADCC)
    PSX_BLOCK(ctx, 0x8001ADCC, 11) {
        FRAME_TRY(sh_at(ctx, V0, S1, 0xE));
        FRAME_TRY(lh_signed(ctx, A3, S6, BLOCK_X));
        FRAME_TRY(lh_signed(ctx, V0, S6, BLOCK_Y));
        FRAME_TRY(lh_signed(ctx, V1, S6, BLOCK_H));
        FRAME_TRY(sw_at(ctx, V0, SP, 16));
        FRAME_TRY(sw_at(ctx, S7, SP, 20));
        FRAME_TRY(sw_at(ctx, V1, SP, 24));
        li(ctx, A0, reg(ctx, S6) + BLOCK_DATA);
        li(ctx, A1, reg(ctx, S5));
        steps(ctx, 1);  // jal
        li(ctx, A2, BLEND_RATE);
        PSX_CALL(ctx, UPLOAD_IMAGE, 0x8001ADF8);
    }
    // Corners (0, 0), (w, 0), (0, h), (w, h); texture coordinates their low bytes.
    PSX_RESUME(0x8001ADF8)
    PSX_BLOCK(ctx, 0x8001ADF8, 20) {
        FRAME_TRY(sh_at(ctx, V0, S1, 0x16));
        FRAME_TRY(lh_signed(ctx, V1, S6, BLOCK_H));
        FRAME_TRY(sh_at(ctx, ZERO, S1, 0x08));
        FRAME_TRY(sh_at(ctx, ZERO, S1, 0x0A));
        FRAME_TRY(sh_at(ctx, S7, S1, 0x10));
        FRAME_TRY(sh_at(ctx, ZERO, S1, 0x12));
        FRAME_TRY(sh_at(ctx, ZERO, S1, 0x18));
        FRAME_TRY(sh_at(ctx, V1, S1, 0x1A));
        FRAME_TRY(sh_at(ctx, S7, S1, 0x20));
        FRAME_TRY(sh_at(ctx, V1, S1, 0x22));
        sb_at(ctx, ZERO, S1, 0x0C);
        sb_at(ctx, ZERO, S1, 0x0D);
        sb_at(ctx, S7, S1, 0x14);
        sb_at(ctx, ZERO, S1, 0x15);
        sb_at(ctx, ZERO, S1, 0x1C);
        sb_at(ctx, V1, S1, 0x1D);
        sb_at(ctx, S7, S1, 0x24);
        sb_at(ctx, V1, S1, 0x25);
        steps(ctx, 1);  // jal
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x8001AE48);
    }
    PSX_RESUME(0x8001AE48)
    PSX_BLOCK(ctx, 0x8001AE48, 2) {
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, HEAP_FREE, 0x8001AE50);
    }
    PSX_RESUME(0x8001AE50)
    PSX_BLOCK(ctx, 0x8001AE50, 12) {
        li(ctx, V0, 0);
        FRAME_TRY(lw_at(ctx, RA, SP, 64));
        for (uint32_t i = 8; i-- > 0;)
            FRAME_TRY(lw_at(ctx, S0 + i, SP, static_cast<int16_t>(32 + 4 * i)));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_frame
