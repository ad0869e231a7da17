// GP0 mode words (draw mode, drawing-area corners, drawing offset, texture window) and the
// drawing-environment packet built from a drawing-environment record: six mode words and an
// optional background fill. Coordinates are clamped against the drawing limits W and H: below 0
// gives 0, above (L as s16) - 1 gives (L as u16) - 1.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t GP0_DRAW_MODE = 0xE1000000, GP0_TEXTURE_WINDOW = 0xE2000000, GP0_OFFSET = 0xE5000000;
constexpr uint32_t GP0_MASK_BITS = 0xE6000000, GP0_VRAM_FILL = 0x02000000, GP0_RECTANGLE = 0x60000000;
constexpr uint32_t AREA_TOP_LEFT_CODE = 0xE3000000, AREA_BOTTOM_RIGHT_CODE = 0xE4000000;
constexpr uint32_t ENV_LENGTH = 6, ENV_LENGTH_WITH_FILL = 9;

// Drawing-environment record fields.
constexpr int16_t ENV_X = 0x00, ENV_Y = 0x02, ENV_W = 0x04, ENV_H = 0x06, ENV_OFFSET_X = 0x08, ENV_OFFSET_Y = 0x0A;
constexpr int16_t ENV_TEXTURE_WINDOW = 0x0C, ENV_PAGE = 0x14, ENV_DITHER = 0x16, ENV_ON_DISPLAY = 0x17;
constexpr int16_t ENV_FILL = 0x18, ENV_RED = 0x19, ENV_GREEN = 0x1A, ENV_BLUE = 0x1B;
// The packet builders' working rectangle on the stack (x, y, w, h halfwords).
constexpr int16_t WORK_X = 16, WORK_Y = 18, WORK_W = 20, WORK_H = 22;

uint32_t s16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// Prologue of the packet builders, up to the top-left call: frame (s0 = P, s1 = R), a0/a1 =
// R.x, R.y signed. 9 instructions.
bool env_prologue(CPUState* ctx, uint32_t entry)
{
    steps(ctx, 1);
    set(ctx, SP, reg(ctx, SP) - 40);
    if (!sw(ctx, entry + 4, S0, SP, 24) || !sw(ctx, entry + 8, S1, SP, 28) || !sw(ctx, entry + 12, RA, SP, 32))
        return false;
    steps(ctx, 2);
    set(ctx, S0, reg(ctx, A0));
    set(ctx, S1, reg(ctx, A1));
    if (!lh(ctx, entry + 24, A0, A1, ENV_X, true))
        return false;
    steps(ctx, 1);
    return lh(ctx, entry + 32, A1, A1, ENV_Y, true);
}

// P+4 := v0; the bottom-right arguments x + w - 1, y + h - 1 (sums of the unsigned halves,
// as s16). 14 instructions, the call included.
bool env_bottom_right_args(CPUState* ctx)
{
    if (!sw(ctx, here(), V0, S0, 4) || !lh(ctx, here(), A0, S1, ENV_X, false) ||
        !lh(ctx, here(), V0, S1, ENV_W, false) || !lh(ctx, here(), A1, S1, ENV_Y, false) ||
        !lh(ctx, here(), V1, S1, ENV_H, false))
        return false;
    steps(ctx, 9);  // addu; addiu; addu; addiu; sll; sra; sll; jal; sra
    set(ctx, A0, s16(reg(ctx, A0) + reg(ctx, V0) - 1));
    set(ctx, A1, s16(reg(ctx, A1) + reg(ctx, V1) - 1));
    return true;
}

// P+8 := v0; offset arguments. 4 instructions.
bool env_offset_args(CPUState* ctx)
{
    if (!sw(ctx, here(), V0, S0, 8) || !lh(ctx, here(), A0, S1, ENV_OFFSET_X, true))
        return false;
    steps(ctx, 1);
    return lh(ctx, here(), A1, S1, ENV_OFFSET_Y, true);
}

// P+12 := v0; draw-mode arguments. 5 instructions.
bool env_draw_mode_args(CPUState* ctx)
{
    if (!sw(ctx, here(), V0, S0, 12))
        return false;
    lb(ctx, A0, S1, ENV_ON_DISPLAY, false);
    lb(ctx, A1, S1, ENV_DITHER, false);
    steps(ctx, 1);
    return lh(ctx, here(), A2, S1, ENV_PAGE, false);
}

// P+16 := v0; a0 = the texture window's address. 3 instructions.
bool env_texture_window_args(CPUState* ctx)
{
    if (!sw(ctx, here(), V0, S0, 16))
        return false;
    steps(ctx, 2);
    set(ctx, A0, reg(ctx, S1) + ENV_TEXTURE_WINDOW);
    return true;
}

// P+20 := v0, P+24 := the mask word, v0 = the fill flag. 7 instructions.
bool env_mask_and_flag(CPUState* ctx)
{
    if (!sw(ctx, here(), V0, S0, 20))
        return false;
    steps(ctx, 1);
    set(ctx, V0, GP0_MASK_BITS);
    if (!sw(ctx, here(), V0, S0, 24))
        return false;
    lb(ctx, V0, S1, ENV_FILL, false);
    steps(ctx, 3);
    return true;
}

// The drawing area copied to the working rectangle, then the head of the w clamp (a0 = w as
// s16). 11 instructions with the branch and its slot.
bool env_copy_area(CPUState* ctx)
{
    const int16_t fields[4][2] = {{ENV_X, WORK_X}, {ENV_Y, WORK_Y}, {ENV_W, WORK_W}, {ENV_H, WORK_H}};
    for (const auto& f : fields)
        if (!lh(ctx, here(), V0, S1, f[0], false) || !sh(ctx, here(), V0, SP, f[1]))
            return false;
    if (!lh(ctx, here(), A0, SP, WORK_W, true))
        return false;
    steps(ctx, 2);
    return true;
}

// The fill colour: v0 = blue << 16 | green << 8 | red | code; P+28 := v0. 10 instructions.
bool env_fill_colour(CPUState* ctx, uint32_t code)
{
    lb(ctx, V0, S1, ENV_BLUE, false);
    lb(ctx, V1, S1, ENV_GREEN, false);
    lb(ctx, A0, S1, ENV_RED, false);
    steps(ctx, 6);
    set(ctx, V0, reg(ctx, V0) << 16 | reg(ctx, V1) << 8 | reg(ctx, A0) | code);
    set(ctx, V1, code);
    return sw(ctx, here(), V0, S0, 28);
}

// P+32 := x | y << 16 and P+36 := w | h << 16 from the working rectangle. 10 instructions.
bool env_fill_rect_words(CPUState* ctx)
{
    for (int16_t i = 0; i < 2; ++i) {
        if (!lh(ctx, here(), V0, SP, WORK_X + 4 * i, false) || !lh(ctx, here(), V1, SP, WORK_Y + 4 * i, false))
            return false;
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | reg(ctx, V1) << 16);
        if (!sw(ctx, here(), V0, S0, 32 + 4 * i))
            return false;
    }
    return true;
}

// x and y of the working rectangle less the drawing offset (16-bit differences). 8 instructions.
bool env_fill_subtract_offset(CPUState* ctx)
{
    const int16_t fields[2][2] = {{WORK_X, ENV_OFFSET_X}, {WORK_Y, ENV_OFFSET_Y}};
    for (const auto& f : fields) {
        if (!lh(ctx, here(), V0, SP, f[0], false) || !lh(ctx, here(), V1, S1, f[1], false))
            return false;
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        if (!sh(ctx, here(), V0, SP, f[0]))
            return false;
    }
    return true;
}

// P+3 := v0, frame restored. 6 instructions.
bool env_epilogue(CPUState* ctx, uint32_t at)
{
    sb(ctx, at, V0, S0, 3);
    if (!lw(ctx, at + 4, RA, SP, 32) || !lw(ctx, at + 8, S1, SP, 28) || !lw(ctx, at + 12, S0, SP, 24))
        return false;
    steps(ctx, 2);
    set(ctx, SP, reg(ctx, SP) + 40);
    return true;
}

} // namespace

// The tail of a stack-halfword clamp whose head (lh a0, field(sp); bgez a0, POS; nop) ended
// the block before: NEG: b STORE; move a0, zero | POS: lui v0; lh v0, L; addiu v0, -1;
// slt v0, v0, a0; beqz v0, STORE; nop | BIG: lui v0; lhu v0, L; addiu a0, v0, -1.
#define GPU_ENV_CLAMP_TAIL(ctx, NEG, POS, BIG, STORE, limit)                                        \
    PSX_RESUME(NEG)                                                                                \
    PSX_BLOCK(ctx, NEG, 2) {                                                                       \
        steps(ctx, 2);                                                                             \
        set(ctx, A0, 0);                                                                           \
        PSX_GOTO(ctx, STORE);                                                                      \
    }                                                                                              \
    PSX_RESUME(POS)                                                                                \
    PSX_BLOCK(ctx, POS, 6) {                                                                       \
        GPU_TRY(load_half(ctx, V0, limit, true));                                                  \
        steps(ctx, 4);                                                                             \
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) - 1 < static_cast<int32_t>(reg(ctx, A0)) ? 1 : 0); \
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, STORE, BIG);                                            \
    }                                                                                              \
    PSX_RESUME(BIG)                                                                                \
    PSX_BLOCK(ctx, BIG, 3) {                                                                       \
        GPU_TRY(load_half(ctx, V0, limit, false));                                                 \
        steps(ctx, 1);                                                                             \
        set(ctx, A0, reg(ctx, V0) - 1);                                                            \
        PSX_GOTO(ctx, STORE);                                                                      \
    }

// Environment packet with a rectangle fill (a0 packet, a1 record): v0 = the length, 6 or 9.
//@psx routine sdk_gpu::env_packet_rect_fill 0x80069FD0:0x1F8
//@psx game 0x80069FD0 sdk_gpu::env_packet_rect_fill
//@psx game-resume 0x80069FF4 sdk_gpu::env_packet_rect_fill
//@psx game-resume 0x8006A02C sdk_gpu::env_packet_rect_fill
//@psx game-resume 0x8006A03C sdk_gpu::env_packet_rect_fill
//@psx game-resume 0x8006A050 sdk_gpu::env_packet_rect_fill
//@psx game-resume 0x8006A05C sdk_gpu::env_packet_rect_fill
void env_packet_rect_fill(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ENV_PACKET_RECT_FILL)
    PSX_BLOCK(ctx, 0x80069FD0, 9) {
        GPU_TRY(env_prologue(ctx, 0x80069FD0));
        PSX_CALL(ctx, AREA_TOP_LEFT_WORD, 0x80069FF4);
    }
    PSX_RESUME(0x80069FF4)
    PSX_BLOCK(ctx, 0x80069FF4, 14) {
        GPU_TRY(env_bottom_right_args(ctx));
        PSX_CALL(ctx, AREA_BOTTOM_RIGHT_WORD, 0x8006A02C);
    }
    PSX_RESUME(0x8006A02C)
    PSX_BLOCK(ctx, 0x8006A02C, 4) {
        GPU_TRY(env_offset_args(ctx));
        PSX_CALL(ctx, OFFSET_WORD, 0x8006A03C);
    }
    PSX_RESUME(0x8006A03C)
    PSX_BLOCK(ctx, 0x8006A03C, 5) {
        GPU_TRY(env_draw_mode_args(ctx));
        PSX_CALL(ctx, DRAW_MODE_WORD, 0x8006A050);
    }
    PSX_RESUME(0x8006A050)
    PSX_BLOCK(ctx, 0x8006A050, 3) {
        GPU_TRY(env_texture_window_args(ctx));
        PSX_CALL(ctx, TEXTURE_WINDOW_WORD, 0x8006A05C);
    }
    PSX_RESUME(0x8006A05C)
    PSX_BLOCK(ctx, 0x8006A05C, 7) {
        GPU_TRY(env_mask_and_flag(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006A080, 0x8006A078);
    }
    PSX_RESUME(0x8006A078)
    PSX_BLOCK(ctx, 0x8006A078, 2) {
        steps(ctx, 2);
        set(ctx, V0, ENV_LENGTH);
        PSX_GOTO(ctx, 0x8006A18C);
    }
    PSX_RESUME(0x8006A080)
    PSX_BLOCK(ctx, 0x8006A080, 11) {
        GPU_TRY(env_copy_area(ctx));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x8006A0B4, 0x8006A0AC);
    }
    GPU_ENV_CLAMP_TAIL(ctx, 0x8006A0AC, 0x8006A0B4, 0x8006A0CC, 0x8006A0D8, LIMIT_W)
    PSX_RESUME(0x8006A0D8)
    PSX_BLOCK(ctx, 0x8006A0D8, 4) {
        GPU_TRY(sh(ctx, 0x8006A0D8, A0, SP, WORK_W));
        GPU_TRY(lh(ctx, 0x8006A0DC, A0, SP, WORK_H, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x8006A0F0, 0x8006A0E8);
    }
    GPU_ENV_CLAMP_TAIL(ctx, 0x8006A0E8, 0x8006A0F0, 0x8006A108, 0x8006A114, LIMIT_H)
    PSX_RESUME(0x8006A114)
    PSX_BLOCK(ctx, 0x8006A114, 1) {
        GPU_TRY(sh(ctx, 0x8006A114, A0, SP, WORK_H));
        PSX_GOTO(ctx, 0x8006A118);
    }
    PSX_RESUME(0x8006A118)
    PSX_BLOCK(ctx, 0x8006A118, 29) {
        GPU_TRY(env_fill_subtract_offset(ctx));
        GPU_TRY(env_fill_colour(ctx, GP0_RECTANGLE));
        GPU_TRY(env_fill_rect_words(ctx));
        steps(ctx, 1);
        set(ctx, V0, ENV_LENGTH_WITH_FILL);
        PSX_GOTO(ctx, 0x8006A18C);
    }
    PSX_RESUME(0x8006A18C)
    PSX_BLOCK(ctx, 0x8006A18C, 6) {
        GPU_TRY(env_epilogue(ctx, 0x8006A18C));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Environment packet (a0 packet, a1 record): as the one above, but the fill is a VRAM fill at
// the absolute position when x and the clamped w are multiples of 64.
//@psx routine sdk_gpu::env_packet 0x8006A1C8:0x270
//@psx game 0x8006A1C8 sdk_gpu::env_packet
//@psx game-resume 0x8006A1EC sdk_gpu::env_packet
//@psx game-resume 0x8006A224 sdk_gpu::env_packet
//@psx game-resume 0x8006A234 sdk_gpu::env_packet
//@psx game-resume 0x8006A248 sdk_gpu::env_packet
//@psx game-resume 0x8006A254 sdk_gpu::env_packet
void env_packet(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ENV_PACKET)
    PSX_BLOCK(ctx, 0x8006A1C8, 9) {
        GPU_TRY(env_prologue(ctx, 0x8006A1C8));
        PSX_CALL(ctx, AREA_TOP_LEFT_WORD, 0x8006A1EC);
    }
    PSX_RESUME(0x8006A1EC)
    PSX_BLOCK(ctx, 0x8006A1EC, 14) {
        GPU_TRY(env_bottom_right_args(ctx));
        PSX_CALL(ctx, AREA_BOTTOM_RIGHT_WORD, 0x8006A224);
    }
    PSX_RESUME(0x8006A224)
    PSX_BLOCK(ctx, 0x8006A224, 4) {
        GPU_TRY(env_offset_args(ctx));
        PSX_CALL(ctx, OFFSET_WORD, 0x8006A234);
    }
    PSX_RESUME(0x8006A234)
    PSX_BLOCK(ctx, 0x8006A234, 5) {
        GPU_TRY(env_draw_mode_args(ctx));
        PSX_CALL(ctx, DRAW_MODE_WORD, 0x8006A248);
    }
    PSX_RESUME(0x8006A248)
    PSX_BLOCK(ctx, 0x8006A248, 3) {
        GPU_TRY(env_texture_window_args(ctx));
        PSX_CALL(ctx, TEXTURE_WINDOW_WORD, 0x8006A254);
    }
    PSX_RESUME(0x8006A254)
    PSX_BLOCK(ctx, 0x8006A254, 7) {
        GPU_TRY(env_mask_and_flag(ctx));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006A278, 0x8006A270);
    }
    PSX_RESUME(0x8006A270)
    PSX_BLOCK(ctx, 0x8006A270, 2) {
        steps(ctx, 2);
        set(ctx, V0, ENV_LENGTH);
        PSX_GOTO(ctx, 0x8006A3FC);
    }
    PSX_RESUME(0x8006A278)
    PSX_BLOCK(ctx, 0x8006A278, 11) {
        GPU_TRY(env_copy_area(ctx));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x8006A2AC, 0x8006A2A4);
    }
    GPU_ENV_CLAMP_TAIL(ctx, 0x8006A2A4, 0x8006A2AC, 0x8006A2C4, 0x8006A2D0, LIMIT_W)
    PSX_RESUME(0x8006A2D0)
    PSX_BLOCK(ctx, 0x8006A2D0, 4) {
        GPU_TRY(sh(ctx, 0x8006A2D0, A0, SP, WORK_W));
        GPU_TRY(lh(ctx, 0x8006A2D4, A0, SP, WORK_H, true));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x8006A2E8, 0x8006A2E0);
    }
    GPU_ENV_CLAMP_TAIL(ctx, 0x8006A2E0, 0x8006A2E8, 0x8006A300, 0x8006A30C, LIMIT_H)
    // Only x and the clamped w choose between the two fill commands.
    PSX_RESUME(0x8006A30C)
    PSX_BLOCK(ctx, 0x8006A30C, 5) {
        GPU_TRY(sh(ctx, 0x8006A30C, A0, SP, WORK_H));
        GPU_TRY(lh(ctx, 0x8006A310, V0, SP, WORK_X, false));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 0x3F);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006A388, 0x8006A320);
    }
    PSX_RESUME(0x8006A320)
    PSX_BLOCK(ctx, 0x8006A320, 4) {
        GPU_TRY(lh(ctx, 0x8006A320, V0, SP, WORK_W, false));
        steps(ctx, 3);
        set(ctx, V0, reg(ctx, V0) & 0x3F);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8006A388, 0x8006A330);
    }
    // VRAM fill: absolute VRAM coordinates.
    PSX_RESUME(0x8006A330)
    PSX_BLOCK(ctx, 0x8006A330, 22) {
        GPU_TRY(env_fill_colour(ctx, GP0_VRAM_FILL));
        GPU_TRY(env_fill_rect_words(ctx));
        steps(ctx, 2);
        set(ctx, V0, ENV_LENGTH_WITH_FILL);
        PSX_GOTO(ctx, 0x8006A3FC);
    }
    PSX_RESUME(0x8006A388)
    PSX_BLOCK(ctx, 0x8006A388, 29) {
        GPU_TRY(env_fill_subtract_offset(ctx));
        GPU_TRY(env_fill_colour(ctx, GP0_RECTANGLE));
        GPU_TRY(env_fill_rect_words(ctx));
        steps(ctx, 1);
        set(ctx, V0, ENV_LENGTH_WITH_FILL);
        PSX_GOTO(ctx, 0x8006A3FC);
    }
    PSX_RESUME(0x8006A3FC)
    PSX_BLOCK(ctx, 0x8006A3FC, 6) {
        GPU_TRY(env_epilogue(ctx, 0x8006A3FC));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Draw-mode word (a0 draw on display, a1 dither, a2 texture page):
// beqz a1, +; lui v0, 0xE100 | ori v0, 0x200 | beqz a0, +; andi a2, 0x9FF | ori v0, 0x400 |
// jr ra; or v0, a2.
//@psx routine sdk_gpu::draw_mode_word 0x8006A438:0x20
//@psx game 0x8006A438 sdk_gpu::draw_mode_word
void draw_mode_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_MODE_WORD)
    PSX_BLOCK(ctx, 0x8006A438, 2) {
        steps(ctx, 2);
        set(ctx, V0, GP0_DRAW_MODE);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8006A444, 0x8006A440);
    }
    PSX_RESUME(0x8006A440)
    PSX_BLOCK(ctx, 0x8006A440, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | 0x200);
        PSX_GOTO(ctx, 0x8006A444);
    }
    PSX_RESUME(0x8006A444)
    PSX_BLOCK(ctx, 0x8006A444, 2) {
        steps(ctx, 2);
        set(ctx, A2, reg(ctx, A2) & 0x9FF);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8006A450, 0x8006A44C);
    }
    PSX_RESUME(0x8006A44C)
    PSX_BLOCK(ctx, 0x8006A44C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | 0x400);
        PSX_GOTO(ctx, 0x8006A450);
    }
    PSX_RESUME(0x8006A450)
    PSX_BLOCK(ctx, 0x8006A450, 2) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | reg(ctx, A2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Drawing-area corner words (a0 x, a1 y): the top-left and bottom-right builders are one body
// apart from the command byte. x is clamped against W, y against H, then packed 10 bits each.
//@psx shared sdk_gpu::area_corner_word 0x8006A458 0x8006A4F0 0x8006A458:0x98 0x8006A4F0:0x98
//@psx game 0x8006A458 sdk_gpu::area_corner_word
//@psx game 0x8006A4F0 sdk_gpu::area_corner_word
void area_corner_word(CPUState* ctx, uint32_t entry)
{
    PSX_SHARED_ROUTINE(ctx, entry, 0x8006A458, 0x8006A4F0)
    // sll a0, 16; sra a0, 16; bgez a0, XPOS; nop
    PSX_BLOCK(ctx, PSX_AT(0x8006A458), 4) {
        steps(ctx, 4);
        set(ctx, A0, s16(reg(ctx, A0)));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) >= 0, 0x8006A470, 0x8006A468);
    }
    PSX_RESUME(0x8006A468)
    PSX_BLOCK(ctx, PSX_AT(0x8006A468), 2) {
        steps(ctx, 2);
        set(ctx, A0, 0);
        PSX_GOTO(ctx, 0x8006A494);
    }
    PSX_RESUME(0x8006A470)
    PSX_BLOCK(ctx, PSX_AT(0x8006A470), 6) {
        GPU_TRY(load_half(ctx, V0, LIMIT_W, true));
        steps(ctx, 4);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) - 1 < static_cast<int32_t>(reg(ctx, A0)) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006A494, 0x8006A488);
    }
    PSX_RESUME(0x8006A488)
    PSX_BLOCK(ctx, PSX_AT(0x8006A488), 3) {
        GPU_TRY(load_half(ctx, V0, LIMIT_W, false));
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, V0) - 1);
        PSX_GOTO(ctx, 0x8006A494);
    }
    PSX_RESUME(0x8006A494)
    PSX_BLOCK(ctx, PSX_AT(0x8006A494), 4) {
        steps(ctx, 4);
        set(ctx, A1, s16(reg(ctx, A1)));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A1)) >= 0, 0x8006A4AC, 0x8006A4A4);
    }
    PSX_RESUME(0x8006A4A4)
    PSX_BLOCK(ctx, PSX_AT(0x8006A4A4), 2) {
        steps(ctx, 2);
        set(ctx, A1, 0);
        PSX_GOTO(ctx, 0x8006A4D0);
    }
    PSX_RESUME(0x8006A4AC)
    PSX_BLOCK(ctx, PSX_AT(0x8006A4AC), 6) {
        GPU_TRY(load_half(ctx, V0, LIMIT_H, true));
        steps(ctx, 4);
        set(ctx, V0, static_cast<int32_t>(reg(ctx, V0)) - 1 < static_cast<int32_t>(reg(ctx, A1)) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8006A4D0, 0x8006A4C4);
    }
    PSX_RESUME(0x8006A4C4)
    PSX_BLOCK(ctx, PSX_AT(0x8006A4C4), 3) {
        GPU_TRY(load_half(ctx, V0, LIMIT_H, false));
        steps(ctx, 1);
        set(ctx, A1, reg(ctx, V0) - 1);
        PSX_GOTO(ctx, 0x8006A4D0);
    }
    // andi a1, 0x3FF; sll a1, 10; andi a0, 0x3FF; lui v0, code; or v0, a1; jr ra; or v0, a0
    PSX_RESUME(0x8006A4D0)
    PSX_BLOCK(ctx, PSX_AT(0x8006A4D0), 7) {
        steps(ctx, 7);
        set(ctx, A1, (reg(ctx, A1) & 0x3FF) << 10);
        set(ctx, A0, reg(ctx, A0) & 0x3FF);
        set(ctx, V0, (psx_offset_ ? AREA_BOTTOM_RIGHT_CODE : AREA_TOP_LEFT_CODE) | reg(ctx, A1) | reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Drawing-offset word (a0 x, a1 y): andi a1, 0x7FF; sll a1, 11; andi a0, 0x7FF; lui v0, 0xE500;
// or v0, a1; jr ra; or v0, a0.
//@psx routine sdk_gpu::offset_word 0x8006A588:0x1C
//@psx game 0x8006A588 sdk_gpu::offset_word
void offset_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OFFSET_WORD)
    PSX_BLOCK(ctx, 0x8006A588, 7) {
        steps(ctx, 7);
        set(ctx, A1, (reg(ctx, A1) & 0x7FF) << 11);
        set(ctx, A0, reg(ctx, A0) & 0x7FF);
        set(ctx, V0, GP0_OFFSET | reg(ctx, A1) | reg(ctx, A0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Texture-window word (a0 rectangle or 0): 0 for 0. A 16-byte frame holds the negated sizes as
// scratch.
//@psx routine sdk_gpu::texture_window_word 0x8006A5A4:0x80
//@psx game 0x8006A5A4 sdk_gpu::texture_window_word
void texture_window_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TEXTURE_WINDOW_WORD)
    PSX_BLOCK(ctx, 0x8006A5A4, 3) {
        steps(ctx, 3);
        set(ctx, SP, reg(ctx, SP) - 16);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8006A60C, 0x8006A5B0);
    }
    PSX_RESUME(0x8006A5B0)
    PSX_BLOCK(ctx, 0x8006A5B0, 23) {
        lb(ctx, V0, A0, 0, false);
        lb(ctx, V1, A0, 2, false);
        GPU_TRY(lh(ctx, 0x8006A5B8, T0, A0, 4, true));
        GPU_TRY(lh(ctx, 0x8006A5BC, T1, A0, 6, true));
        steps(ctx, 4);
        set(ctx, T0, (0u - reg(ctx, T0)) & 0xFF);
        set(ctx, T1, (0u - reg(ctx, T1)) & 0xFF);
        GPU_TRY(sw(ctx, 0x8006A5D0, T0, SP, 0));
        GPU_TRY(sw(ctx, 0x8006A5D4, T1, SP, 4));
        steps(ctx, 13);
        set(ctx, T0, (reg(ctx, T0) >> 3) | (reg(ctx, T1) >> 3) << 5 | (reg(ctx, V0) >> 3) << 10 |
                         (reg(ctx, V1) >> 3) << 15);
        set(ctx, T1, (reg(ctx, T1) >> 3) << 5);
        set(ctx, V0, GP0_TEXTURE_WINDOW | reg(ctx, T0));
        set(ctx, V1, (reg(ctx, V1) >> 3) << 15);
        PSX_GOTO(ctx, 0x8006A610);
    }
    PSX_RESUME(0x8006A60C)
    PSX_BLOCK(ctx, 0x8006A60C, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x8006A610);
    }
    PSX_RESUME(0x8006A610)
    PSX_BLOCK(ctx, 0x8006A610, 2) {
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 16);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
