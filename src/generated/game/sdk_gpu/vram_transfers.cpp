// VRAM fill and image transfers. Each clamps the rectangle's w and h (halfwords at +4, +6 of
// the rectangle in s0) against the drawing limits and stores them back: the fill to limit - 1,
// the transfers to the limit. The fill sends a packet list by DMA channel 2; the transfers send
// the leading words by CPU and the rest in blocks of 16 words by DMA.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr int16_t RECT_XY = 0, RECT_WH = 4, RECT_W = 4, RECT_H = 6;
constexpr uint32_t DIRECT_FILL_TAG = 0x05FFFFFF;
constexpr uint32_t FRAMED_FILL_TAG = 0x08000000 | (RESTORE_PACKET & 0xFFFFFF);
constexpr uint32_t RESTORE_TAG = 0x03FFFFFF;
constexpr uint32_t GP0_MASK_BITS = 0xE6000000;
constexpr uint32_t GP0_DRAW_MODE = 0xE1000000;
constexpr uint32_t GP0_AREA_TOP_LEFT = 0xE3000000;
constexpr uint32_t GP0_AREA_BOTTOM_RIGHT = 0xE4000000;
constexpr uint32_t GP0_AREA_LARGEST = 0xE4FFFFFF;
constexpr uint32_t GP0_OFFSET = 0xE5000000;
constexpr uint32_t GP0_VRAM_FILL = 0x02000000;
constexpr uint32_t GP0_RECTANGLE = 0x60000000;
constexpr uint32_t GP0_CLEAR_CACHE = 0x01000000;
constexpr uint32_t GP0_CPU_TO_VRAM = 0xA0000000;
constexpr uint32_t GP0_VRAM_TO_CPU = 0xC0000000;
constexpr uint32_t GPUSTAT_MODE_BITS = 0x7FF;
constexpr uint32_t FILL_ON_DISPLAY_BIT = 10;
constexpr uint32_t BLOCK_WORDS = 16;
constexpr uint32_t INFO_AREA_TOP_LEFT = 3;

} // namespace

// Clamp of the halfword at field(s0) against the s16 limit (minus one for the fill):
// C1: lh v0, field(s0); lui v1; lh v1, limit; bgez v0, POS; addiu v1, -1 (fill) or nop
// NEG: b STORE; move v0, zero | POS: slt at, v1, v0; beqz at, STORE; nop | BIG: move v0, v1
// The routine writes the label of C1 before it (the dispatch generator reads labels from the
// source) and its STORE block stores v0 back.
#define GPU_CLAMP_FIELD(ctx, C1, NEG, POS, BIG, STORE, field, limit, less_one)                     \
    PSX_BLOCK(ctx, C1, 5) {                                                                        \
        GPU_TRY(lh(ctx, C1, V0, S0, field, true));                                                 \
        GPU_TRY(load_half(ctx, V1, limit, true));                                                  \
        steps(ctx, 2);                                                                             \
        if (less_one)                                                                              \
            set(ctx, V1, reg(ctx, V1) - 1);                                                        \
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V0)) >= 0, POS, NEG);                        \
    }                                                                                              \
    PSX_RESUME(NEG)                                                                                \
    PSX_BLOCK(ctx, NEG, 2) {                                                                       \
        steps(ctx, 2);                                                                             \
        set(ctx, V0, 0);                                                                           \
        PSX_GOTO(ctx, STORE);                                                                      \
    }                                                                                              \
    PSX_RESUME(POS)                                                                                \
    PSX_BLOCK(ctx, POS, 3) {                                                                       \
        steps(ctx, 3);                                                                             \
        set(ctx, AT, static_cast<int32_t>(reg(ctx, V1)) < static_cast<int32_t>(reg(ctx, V0)) ? 1 : 0); \
        PSX_BRANCH(ctx, reg(ctx, AT) == 0, STORE, BIG);                                            \
    }                                                                                              \
    PSX_RESUME(BIG)                                                                                \
    PSX_BLOCK(ctx, BIG, 1) {                                                                       \
        steps(ctx, 1);                                                                             \
        set(ctx, V0, reg(ctx, V1));                                                                \
        PSX_GOTO(ctx, STORE);                                                                      \
    }

// Fill (a0 rectangle, a1 colour word): the direct packet (GP0 0x02) when x and the clamped w are
// multiples of 64, else the framed one (GP0 0x60 rectangle, restore packet from three GPU
// information queries); then the list starts on channel 2; v0 = 0. The draw-mode word (t1)
// and the colour (t2) are made before the choice. Frame: s0 rectangle, s1 colour at sp+16,
// sp+20; ra at sp+24.
//@psx routine sdk_gpu::fill_rect 0x8006A71C:0x230
//@psx game 0x8006A71C sdk_gpu::fill_rect
//@psx game-resume 0x8006A8C4 sdk_gpu::fill_rect
//@psx game-resume 0x8006A8DC sdk_gpu::fill_rect
//@psx game-resume 0x8006A8F4 sdk_gpu::fill_rect
//@psx game-resume 0x8006A914 sdk_gpu::fill_rect
void fill_rect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FILL_RECT)
    PSX_BLOCK(ctx, 0x8006A71C, 6) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 32);
        GPU_TRY(sw(ctx, 0x8006A720, S0, SP, 16));
        GPU_TRY(sw(ctx, 0x8006A724, S1, SP, 20));
        GPU_TRY(sw(ctx, 0x8006A728, RA, SP, 24));
        steps(ctx, 2);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        PSX_GOTO(ctx, 0x8006A734);
    }
    PSX_RESUME(0x8006A734)
    GPU_CLAMP_FIELD(ctx, 0x8006A734, 0x8006A748, 0x8006A750, 0x8006A75C, 0x8006A760, RECT_W, LIMIT_W, true)
    PSX_RESUME(0x8006A760)
    PSX_BLOCK(ctx, 0x8006A760, 1) {
        GPU_TRY(sh(ctx, 0x8006A760, V0, S0, RECT_W));
        PSX_GOTO(ctx, 0x8006A764);
    }
    PSX_RESUME(0x8006A764)
    GPU_CLAMP_FIELD(ctx, 0x8006A764, 0x8006A778, 0x8006A780, 0x8006A78C, 0x8006A790, RECT_H, LIMIT_H, true)
    PSX_RESUME(0x8006A790)
    PSX_BLOCK(ctx, 0x8006A790, 1) {
        GPU_TRY(sh(ctx, 0x8006A790, V0, S0, RECT_H));
        PSX_GOTO(ctx, 0x8006A794);
    }
    PSX_RESUME(0x8006A794)
    PSX_BLOCK(ctx, 0x8006A794, 16) {
        GPU_TRY(read_register(ctx, V0, GP1_WORD));
        steps(ctx, 6);  // andi; srl; sll; or; lui; or t1
        set(ctx, V1, GP0_DRAW_MODE);
        set(ctx, T1, (reg(ctx, V0) & GPUSTAT_MODE_BITS) | (reg(ctx, S1) >> 31) << FILL_ON_DISPLAY_BIT | GP0_DRAW_MODE);
        set(ctx, V0, reg(ctx, T1) & ~GP0_DRAW_MODE);
        li(ctx, V1, 0x00FFFFFF);
        steps(ctx, 1);
        set(ctx, T2, reg(ctx, S1) & 0x00FFFFFF);
        GPU_TRY(lh(ctx, here(), V0, S0, RECT_XY, true));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 0x3F);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006A838, 0x8006A7D4);
    }
    PSX_RESUME(0x8006A7D4)
    PSX_BLOCK(ctx, 0x8006A7D4, 4) {
        GPU_TRY(lh(ctx, 0x8006A7D4, V0, S0, RECT_W, true));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 0x3F);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006A838, 0x8006A7E4);
    }
    // Direct fill packet.
    PSX_RESUME(0x8006A7E4)
    PSX_BLOCK(ctx, 0x8006A7E4, 21) {
        li(ctx, V0, DIRECT_FILL_TAG);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET));
        lui(ctx, V0, GP0_MASK_BITS);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x04));
        GPU_TRY(store_word(ctx, T1, FILL_PACKET + 0x08));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, T2) | GP0_VRAM_FILL);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x0C));
        GPU_TRY(lw(ctx, here(), V0, S0, RECT_XY));
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x10));
        GPU_TRY(lw(ctx, here(), V0, S0, RECT_WH));
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x14));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8006A904);
    }
    // Framed fill packet, linked to the restore packet.
    PSX_RESUME(0x8006A838)
    PSX_BLOCK(ctx, 0x8006A838, 35) {
        li(ctx, V0, FRAMED_FILL_TAG);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET));
        lui(ctx, V0, GP0_AREA_TOP_LEFT);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x04));
        li(ctx, V0, GP0_AREA_LARGEST);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x08));
        lui(ctx, V0, GP0_OFFSET);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x0C));
        lui(ctx, V0, GP0_MASK_BITS);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x10));
        GPU_TRY(store_word(ctx, T1, FILL_PACKET + 0x14));
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, T2) | GP0_RECTANGLE);
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x18));
        GPU_TRY(lw(ctx, here(), V0, S0, RECT_XY));
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x1C));
        GPU_TRY(lw(ctx, here(), V0, S0, RECT_WH));
        GPU_TRY(store_word(ctx, V0, FILL_PACKET + 0x20));
        li(ctx, V0, RESTORE_TAG);
        GPU_TRY(store_word(ctx, V0, RESTORE_PACKET));
        steps(ctx, 2);
        set(ctx, A0, INFO_AREA_TOP_LEFT);
        PSX_CALL(ctx, GPU_INFO, 0x8006A8C4);
    }
    PSX_RESUME(0x8006A8C4)
    PSX_BLOCK(ctx, 0x8006A8C4, 6) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | GP0_AREA_TOP_LEFT);
        GPU_TRY(store_word(ctx, V0, RESTORE_PACKET + 0x04));
        steps(ctx, 2);
        set(ctx, A0, INFO_AREA_TOP_LEFT + 1);
        PSX_CALL(ctx, GPU_INFO, 0x8006A8DC);
    }
    PSX_RESUME(0x8006A8DC)
    PSX_BLOCK(ctx, 0x8006A8DC, 6) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | GP0_AREA_BOTTOM_RIGHT);
        GPU_TRY(store_word(ctx, V0, RESTORE_PACKET + 0x08));
        steps(ctx, 2);
        set(ctx, A0, INFO_AREA_TOP_LEFT + 2);
        PSX_CALL(ctx, GPU_INFO, 0x8006A8F4);
    }
    PSX_RESUME(0x8006A8F4)
    PSX_BLOCK(ctx, 0x8006A8F4, 4) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | GP0_OFFSET);
        GPU_TRY(store_word(ctx, V0, RESTORE_PACKET + 0x0C));
        PSX_GOTO(ctx, 0x8006A904);
    }
    PSX_RESUME(0x8006A904)
    PSX_BLOCK(ctx, 0x8006A904, 4) {
        li(ctx, A0, FILL_PACKET);
        steps(ctx, 2);
        PSX_CALL(ctx, START_LIST, 0x8006A914);
    }
    PSX_RESUME(0x8006A914)
    PSX_BLOCK(ctx, 0x8006A914, 6) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        GPU_TRY(lw(ctx, 0x8006A918, RA, SP, 24));
        GPU_TRY(lw(ctx, 0x8006A91C, S1, SP, 20));
        GPU_TRY(lw(ctx, 0x8006A920, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// The transfers' word counts from the clamped w and h (s0 the rectangle): v1 = words =
// (n + 1) / 2, s3 = blocks = (n + 1) / 32 (signed, toward zero), s2 = the CPU words
// words - 16 x blocks. 14 instructions, the block's branch and delay slot not included.
bool count_words(CPUState* ctx)
{
    if (!lh(ctx, here(), V0, S0, RECT_W, true) || !lh(ctx, here(), V1, S0, RECT_H, true))
        return false;
    mult(ctx, V0, V1);
    mflo(ctx, V0);
    steps(ctx, 1);
    set(ctx, V0, reg(ctx, V0) + 1);
    const int32_t n1 = static_cast<int32_t>(reg(ctx, V0));
    steps(ctx, 3);  // srl; addu; sra
    set(ctx, V1, static_cast<uint32_t>(n1 / 2));
    steps(ctx, 4);  // sra; srl; addu; sra
    set(ctx, S3, static_cast<uint32_t>(n1 / 32));
    steps(ctx, 2);  // sll t0, s3, 4; subu s2, v1, t0
    set(ctx, T0, reg(ctx, S3) * BLOCK_WORDS);
    set(ctx, S2, reg(ctx, V1) - reg(ctx, T0));
    return true;
}

// The four command words of a transfer: GP1 DMA off, GP0 clear cache, GP0 command, the two
// rectangle words. 20 instructions.
bool send_transfer_header(CPUState* ctx, uint32_t command)
{
    if (!load_word(ctx, V0, GP1_WORD))
        return false;
    lui(ctx, V1, GP1_DMA_OFF);
    if (!sw(ctx, here(), V1, V0, 0) || !load_word(ctx, V0, GP0_WORD))
        return false;
    lui(ctx, V1, GP0_CLEAR_CACHE);
    if (!sw(ctx, here(), V1, V0, 0) || !load_word(ctx, V0, GP0_WORD))
        return false;
    lui(ctx, V1, command);
    if (!sw(ctx, here(), V1, V0, 0) || !load_word(ctx, V1, GP0_WORD) || !lw(ctx, here(), V0, S0, RECT_XY) ||
        !sw(ctx, here(), V0, V1, 0) || !load_word(ctx, V1, GP0_WORD) || !lw(ctx, here(), V0, S0, RECT_WH))
        return false;
    return sw(ctx, here(), V0, V1, 0);
}

// The block transfer on channel 2: GP1 direction, MADR = s1, BCR = s3 blocks of 16 words,
// CHCR start. 18 instructions.
bool start_blocks(CPUState* ctx, uint32_t gp1_direction, uint32_t chcr)
{
    if (!load_word(ctx, V0, GP1_WORD))
        return false;
    li(ctx, V1, gp1_direction);
    if (!sw(ctx, here(), V1, V0, 0) || !write_register(ctx, S1, DMA2_MADR_WORD, V0) ||
        !load_word(ctx, V0, DMA2_BCR_WORD))
        return false;
    steps(ctx, 2);
    set(ctx, V1, reg(ctx, S3) << 16 | BLOCK_WORDS);
    if (!sw(ctx, here(), V1, V0, 0) || !load_word(ctx, V0, DMA2_CHCR_WORD))
        return false;
    li(ctx, V1, chcr);
    return sw(ctx, here(), V1, V0, 0);
}

// Prologue of both transfers: frame, s0 = rectangle, s1 = RAM address, time-out armed.
// 9 instructions. Frame: s0-s3 at sp+16..sp+28, ra at sp+32.
bool transfer_prologue(CPUState* ctx, uint32_t entry)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 40);
    if (!sw(ctx, entry + 4, S0, SP, 16) || !sw(ctx, entry + 8, S1, SP, 20) || !sw(ctx, entry + 12, S2, SP, 24) ||
        !sw(ctx, entry + 16, S3, SP, 28) || !sw(ctx, entry + 20, RA, SP, 32))
        return false;
    steps(ctx, 3);
    set(ctx, S0, reg(ctx, A0));
    set(ctx, S1, reg(ctx, A1));
    return true;
}

// Epilogue: 7 instructions.
bool transfer_epilogue(CPUState* ctx, uint32_t at)
{
    if (!lw(ctx, at, RA, SP, 32) || !lw(ctx, at + 4, S3, SP, 28) || !lw(ctx, at + 8, S2, SP, 24) ||
        !lw(ctx, at + 12, S1, SP, 20) || !lw(ctx, at + 16, S0, SP, 16))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 40);
    return true;
}

} // namespace

// Upload (a0 rectangle, a1 RAM image): 0 when sent or started, -1 for an empty rectangle or
// when the GPU stays busy past the time-out.
//@psx routine sdk_gpu::upload_image 0x8006A94C:0x23C
//@psx game 0x8006A94C sdk_gpu::upload_image
//@psx game-resume 0x8006A970 sdk_gpu::upload_image
//@psx game-resume 0x8006AA34 sdk_gpu::upload_image
void upload_image(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_IMAGE)
    PSX_BLOCK(ctx, 0x8006A94C, 9) {
        GPU_TRY(transfer_prologue(ctx, 0x8006A94C));
        PSX_CALL(ctx, ARM_TIMEOUT, 0x8006A970);
    }
    PSX_RESUME(0x8006A970)
    GPU_CLAMP_FIELD(ctx, 0x8006A970, 0x8006A984, 0x8006A98C, 0x8006A998, 0x8006A99C, RECT_W, LIMIT_W, false)
    PSX_RESUME(0x8006A99C)
    PSX_BLOCK(ctx, 0x8006A99C, 1) {
        GPU_TRY(sh(ctx, 0x8006A99C, V0, S0, RECT_W));
        PSX_GOTO(ctx, 0x8006A9A0);
    }
    PSX_RESUME(0x8006A9A0)
    GPU_CLAMP_FIELD(ctx, 0x8006A9A0, 0x8006A9B4, 0x8006A9BC, 0x8006A9C8, 0x8006A9CC, RECT_H, LIMIT_H, false)
    PSX_RESUME(0x8006A9CC)
    PSX_BLOCK(ctx, 0x8006A9CC, 1) {
        GPU_TRY(sh(ctx, 0x8006A9CC, V0, S0, RECT_H));
        PSX_GOTO(ctx, 0x8006A9D0);
    }
    PSX_RESUME(0x8006A9D0)
    PSX_BLOCK(ctx, 0x8006A9D0, 16) {
        GPU_TRY(count_words(ctx));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V1)) <= 0, 0x8006AA3C, 0x8006AA10);
    }
    PSX_RESUME(0x8006AA10)
    PSX_BLOCK(ctx, 0x8006AA10, 7) {
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_CMD));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006AA44, 0x8006AA2C);
    }
    PSX_RESUME(0x8006AA2C)
    PSX_BLOCK(ctx, 0x8006AA2C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CHECK_TIMEOUT, 0x8006AA34);
    }
    PSX_RESUME(0x8006AA34)
    PSX_BLOCK(ctx, 0x8006AA34, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006AA10, 0x8006AA3C);
    }
    PSX_RESUME(0x8006AA3C)
    PSX_BLOCK(ctx, 0x8006AA3C, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006AB0C);
    }
    PSX_RESUME(0x8006AA44)
    PSX_BLOCK(ctx, 0x8006AA44, 22) {
        GPU_TRY(send_transfer_header(ctx, GP0_CPU_TO_VRAM));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x8006AAB8, 0x8006AA9C);
    }
    // The leading words by CPU.
    PSX_RESUME(0x8006AA9C)
    PSX_BLOCK(ctx, 0x8006AA9C, 7) {
        GPU_TRY(lw(ctx, 0x8006AA9C, V0, S1, 0));
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, S1) + 4);
        GPU_TRY(load_word(ctx, V1, GP0_WORD));
        steps(ctx, 2);
        set(ctx, S2, reg(ctx, S2) - 1);
        GPU_TRY(sw(ctx, 0x8006AAB4, V0, V1, 0));
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8006AA9C, 0x8006AAB8);
    }
    PSX_RESUME(0x8006AAB8)
    PSX_BLOCK(ctx, 0x8006AAB8, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x8006AB08, 0x8006AAC0);
    }
    PSX_RESUME(0x8006AAC0)
    PSX_BLOCK(ctx, 0x8006AAC0, 18) {
        GPU_TRY(start_blocks(ctx, GP1_DMA_TO_GP0, CHCR_BLOCK_FROM_RAM));
        PSX_GOTO(ctx, 0x8006AB08);
    }
    PSX_RESUME(0x8006AB08)
    PSX_BLOCK(ctx, 0x8006AB08, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006AB0C);
    }
    PSX_RESUME(0x8006AB0C)
    PSX_BLOCK(ctx, 0x8006AB0C, 7) {
        GPU_TRY(transfer_epilogue(ctx, 0x8006AB0C));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Read-back (a0 rectangle, a1 RAM destination): as the upload, with the VRAM-to-CPU command,
// a second wait for GPUSTAT bit 27, and the leading words read from GPUREAD.
//@psx routine sdk_gpu::read_back_image 0x8006AB88:0x280
//@psx game 0x8006AB88 sdk_gpu::read_back_image
//@psx game-resume 0x8006ABAC sdk_gpu::read_back_image
//@psx game-resume 0x8006AC70 sdk_gpu::read_back_image
//@psx game-resume 0x8006ACF4 sdk_gpu::read_back_image
void read_back_image(CPUState* ctx)
{
    PSX_ROUTINE(ctx, READ_BACK_IMAGE)
    PSX_BLOCK(ctx, 0x8006AB88, 9) {
        GPU_TRY(transfer_prologue(ctx, 0x8006AB88));
        PSX_CALL(ctx, ARM_TIMEOUT, 0x8006ABAC);
    }
    PSX_RESUME(0x8006ABAC)
    GPU_CLAMP_FIELD(ctx, 0x8006ABAC, 0x8006ABC0, 0x8006ABC8, 0x8006ABD4, 0x8006ABD8, RECT_W, LIMIT_W, false)
    PSX_RESUME(0x8006ABD8)
    PSX_BLOCK(ctx, 0x8006ABD8, 1) {
        GPU_TRY(sh(ctx, 0x8006ABD8, V0, S0, RECT_W));
        PSX_GOTO(ctx, 0x8006ABDC);
    }
    PSX_RESUME(0x8006ABDC)
    GPU_CLAMP_FIELD(ctx, 0x8006ABDC, 0x8006ABF0, 0x8006ABF8, 0x8006AC04, 0x8006AC08, RECT_H, LIMIT_H, false)
    PSX_RESUME(0x8006AC08)
    PSX_BLOCK(ctx, 0x8006AC08, 1) {
        GPU_TRY(sh(ctx, 0x8006AC08, V0, S0, RECT_H));
        PSX_GOTO(ctx, 0x8006AC0C);
    }
    PSX_RESUME(0x8006AC0C)
    PSX_BLOCK(ctx, 0x8006AC0C, 16) {
        GPU_TRY(count_words(ctx));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, V1)) <= 0, 0x8006AC78, 0x8006AC4C);
    }
    PSX_RESUME(0x8006AC4C)
    PSX_BLOCK(ctx, 0x8006AC4C, 7) {
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_CMD));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006AC80, 0x8006AC68);
    }
    PSX_RESUME(0x8006AC68)
    PSX_BLOCK(ctx, 0x8006AC68, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CHECK_TIMEOUT, 0x8006AC70);
    }
    PSX_RESUME(0x8006AC70)
    PSX_BLOCK(ctx, 0x8006AC70, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006AC4C, 0x8006AC78);
    }
    PSX_RESUME(0x8006AC78)
    PSX_BLOCK(ctx, 0x8006AC78, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006AD7C);
    }
    PSX_RESUME(0x8006AC80)
    PSX_BLOCK(ctx, 0x8006AC80, 20) {
        GPU_TRY(send_transfer_header(ctx, GP0_VRAM_TO_CPU));
        PSX_GOTO(ctx, 0x8006ACD0);
    }
    // Wait for GPUSTAT bit 27: VRAM data ready to send.
    PSX_RESUME(0x8006ACD0)
    PSX_BLOCK(ctx, 0x8006ACD0, 7) {
        GPU_TRY(register_bit(ctx, V0, GP1_WORD, GPUSTAT_READY_VRAM_SEND));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006AD04, 0x8006ACEC);
    }
    PSX_RESUME(0x8006ACEC)
    PSX_BLOCK(ctx, 0x8006ACEC, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CHECK_TIMEOUT, 0x8006ACF4);
    }
    PSX_RESUME(0x8006ACF4)
    PSX_BLOCK(ctx, 0x8006ACF4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006ACD0, 0x8006ACFC);
    }
    PSX_RESUME(0x8006ACFC)
    PSX_BLOCK(ctx, 0x8006ACFC, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006AD7C);
    }
    PSX_RESUME(0x8006AD04)
    PSX_BLOCK(ctx, 0x8006AD04, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x8006AD28, 0x8006AD0C);
    }
    // The leading words from GPUREAD.
    PSX_RESUME(0x8006AD0C)
    PSX_BLOCK(ctx, 0x8006AD0C, 7) {
        GPU_TRY(read_register(ctx, V0, GP0_WORD));
        steps(ctx, 1);
        set(ctx, S2, reg(ctx, S2) - 1);
        GPU_TRY(sw(ctx, 0x8006AD1C, V0, S1, 0));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, S1) + 4);
        PSX_BRANCH(ctx, reg(ctx, S2) != 0, 0x8006AD0C, 0x8006AD28);
    }
    PSX_RESUME(0x8006AD28)
    PSX_BLOCK(ctx, 0x8006AD28, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S3) == 0, 0x8006AD78, 0x8006AD30);
    }
    PSX_RESUME(0x8006AD30)
    PSX_BLOCK(ctx, 0x8006AD30, 18) {
        GPU_TRY(start_blocks(ctx, GP1_DMA_FROM_GPUREAD, CHCR_BLOCK_TO_RAM));
        PSX_GOTO(ctx, 0x8006AD78);
    }
    PSX_RESUME(0x8006AD78)
    PSX_BLOCK(ctx, 0x8006AD78, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006AD7C);
    }
    PSX_RESUME(0x8006AD7C)
    PSX_BLOCK(ctx, 0x8006AD7C, 7) {
        GPU_TRY(transfer_epilogue(ctx, 0x8006AD7C));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
