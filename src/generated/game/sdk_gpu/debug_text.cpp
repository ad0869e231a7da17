// Debug text: the font upload, streams opened on slices of the text and sprite pools, the
// current-stream select, and the draw that turns a stream's text into a sprite list.
#include "gpu_library.h"

namespace sdk_gpu {

using namespace rk;

namespace {

constexpr uint32_t FONT_CLUT_Y = 128;
constexpr uint32_t FONT_WIDTH = 128, FONT_HEIGHT = 32;
constexpr uint32_t NEUTRAL_COLOUR = 128;
constexpr uint32_t GLYPH = 8, TAB = 32;
constexpr uint32_t SEMI_TRANSPARENT_BACKGROUND = 2;
// estimate: the glyph's index, column and row with truncation toward zero
constexpr uint32_t GLYPH_INDEX_PLAIN = 12;

// Record of stream id: table + 48 id (sll, addu, sll; the table address; addu: 6 instructions
// with the caller's).
uint32_t stream_record(uint32_t id) { return STREAM_TABLE + STREAM_BYTES * id; }

} // namespace

// Stream select (a0 id): 0 <= id <= count becomes current and the print hook goes to the
// formatter's front end; the count itself passes.
//@psx routine sdk_gpu::select_stream 0x800682AC:0x40
//@psx game 0x800682AC sdk_gpu::select_stream
//@psx game-resume 0x800682B4 sdk_gpu::select_stream
//@psx game-resume 0x800682CC sdk_gpu::select_stream
//@psx game-resume 0x800682E4 sdk_gpu::select_stream
void select_stream(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SELECT_STREAM)
    PSX_BLOCK(ctx, 0x800682AC, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) < 0, 0x800682E4, 0x800682B4);
    }
    PSX_RESUME(0x800682B4)
    PSX_BLOCK(ctx, 0x800682B4, 6) {
        GPU_TRY(load_word(ctx, V0, STREAM_COUNT));
        steps(ctx, 4);
        const bool above = static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, A0));
        set(ctx, V0, above ? 1 : 0);
        PSX_BRANCH(ctx, above, 0x800682E4, 0x800682CC);
    }
    PSX_RESUME(0x800682CC)
    PSX_BLOCK(ctx, 0x800682CC, 6) {
        GPU_TRY(store_word(ctx, A0, CURRENT_STREAM));
        li(ctx, V0, PRINT_FRONT);
        GPU_TRY(store_word(ctx, V0, PRINT_HOOK_WORD));
        PSX_GOTO(ctx, 0x800682E4);
    }
    PSX_RESUME(0x800682E4)
    PSX_BLOCK(ctx, 0x800682E4, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Font upload (a0 x, a1 y): colour table at (x, y + 128), image 32 x 32 units at (x, y); the
// words stored, the stream count zeroed and the stream table cleared. Frame of 48: stack
// arguments sp+16..24, s0 (x) sp+32, s1 (y) sp+36, s2 sp+40, ra sp+44.
//@psx routine sdk_gpu::load_font 0x800682EC:0xA0
//@psx game 0x800682EC sdk_gpu::load_font
//@psx game-resume 0x8006831C sdk_gpu::load_font
//@psx game-resume 0x80068350 sdk_gpu::load_font
//@psx game-resume 0x80068374 sdk_gpu::load_font
void load_font(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_FONT)
    PSX_BLOCK(ctx, 0x800682EC, 12) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 48);
        GPU_TRY(sw(ctx, 0x800682F0, S0, SP, 0x20));
        GPU_TRY(sw(ctx, 0x800682F4, S1, SP, 0x24));
        GPU_TRY(sw(ctx, 0x800682F8, S2, SP, 0x28));
        GPU_TRY(sw(ctx, 0x800682FC, RA, SP, 0x2C));
        steps(ctx, 7);  // move s0, a0; move s1, a1; move a1, a0; li a0; jal; addiu a2, s1, 128
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, A1, reg(ctx, A0));
        set(ctx, A0, FONT_CLUT_DATA);
        set(ctx, A2, reg(ctx, S1) + FONT_CLUT_Y);
        PSX_CALL(ctx, UPLOAD_CLUT_16, 0x8006831C);
    }
    PSX_RESUME(0x8006831C)
    PSX_BLOCK(ctx, 0x8006831C, 13) {
        lui(ctx, AT, hi_part(FONT_CLUT));
        GPU_TRY(sh(ctx, here(), V0, AT, lo_part(FONT_CLUT)));
        li(ctx, A0, FONT_IMAGE_DATA);
        steps(ctx, 2);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        GPU_TRY(sw(ctx, here(), S1, SP, 0x10));
        steps(ctx, 1);
        set(ctx, V0, FONT_WIDTH);
        GPU_TRY(sw(ctx, here(), V0, SP, 0x14));
        steps(ctx, 1);
        set(ctx, V0, FONT_HEIGHT);
        GPU_TRY(sw(ctx, here(), V0, SP, 0x18));
        steps(ctx, 2);
        set(ctx, A3, reg(ctx, S0));
        PSX_CALL(ctx, UPLOAD_TEXTURE, 0x80068350);
    }
    PSX_RESUME(0x80068350)
    PSX_BLOCK(ctx, 0x80068350, 9) {
        lui(ctx, AT, hi_part(FONT_PAGE));
        GPU_TRY(sh(ctx, here(), V0, AT, lo_part(FONT_PAGE)));
        GPU_TRY(store_word(ctx, ZERO, STREAM_COUNT));
        li(ctx, A0, STREAM_TABLE);
        steps(ctx, 3);
        set(ctx, A1, 0);
        set(ctx, A2, STREAM_TABLE_BYTES);
        PSX_CALL(ctx, BIOS_BZERO, 0x80068374);
    }
    PSX_RESUME(0x80068374)
    PSX_BLOCK(ctx, 0x80068374, 6) {
        GPU_TRY(lw(ctx, 0x80068374, RA, SP, 0x2C));
        GPU_TRY(lw(ctx, 0x80068378, S2, SP, 0x28));
        GPU_TRY(lw(ctx, 0x8006837C, S1, SP, 0x24));
        GPU_TRY(lw(ctx, 0x80068380, S0, SP, 0x20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stream open (a0 x, a1 y, a2 w, a3 h; stack: background, capacity): the next id while fewer
// than eight are open, else -1. Frame of 72: fifth argument sp+16, window rectangle sp+24,
// s0-s7 sp+32..60, ra sp+64; the stack arguments are sp+88, sp+92.
// s0-s3 x, y, w, h; s4 record; s5 capacity; s6 background; s7 sprite; s2 then counts sprites.
//@psx routine sdk_gpu::open_stream 0x8006838C:0x2B8
//@psx game 0x8006838C sdk_gpu::open_stream
//@psx game-resume 0x800683E0 sdk_gpu::open_stream
//@psx game-resume 0x800683E8 sdk_gpu::open_stream
//@psx game-resume 0x800683F0 sdk_gpu::open_stream
//@psx game-resume 0x80068424 sdk_gpu::open_stream
//@psx game-resume 0x80068428 sdk_gpu::open_stream
//@psx game-resume 0x8006845C sdk_gpu::open_stream
//@psx game-resume 0x80068464 sdk_gpu::open_stream
//@psx game-resume 0x8006846C sdk_gpu::open_stream
//@psx game-resume 0x80068488 sdk_gpu::open_stream
//@psx game-resume 0x800684E0 sdk_gpu::open_stream
//@psx game-resume 0x800684E8 sdk_gpu::open_stream
//@psx game-resume 0x80068504 sdk_gpu::open_stream
//@psx game-resume 0x80068538 sdk_gpu::open_stream
//@psx game-resume 0x8006853C sdk_gpu::open_stream
void open_stream(CPUState* ctx)
{
    PSX_ROUTINE(ctx, OPEN_STREAM)
    PSX_BLOCK(ctx, 0x8006838C, 21) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 72);
        GPU_TRY(sw(ctx, 0x80068390, S0, SP, 0x20));
        GPU_TRY(sw(ctx, 0x80068394, S1, SP, 0x24));
        GPU_TRY(sw(ctx, 0x80068398, S2, SP, 0x28));
        GPU_TRY(sw(ctx, 0x8006839C, S3, SP, 0x2C));
        GPU_TRY(sw(ctx, 0x800683A0, S4, SP, 0x30));
        GPU_TRY(sw(ctx, 0x800683A4, S5, SP, 0x34));
        GPU_TRY(sw(ctx, 0x800683A8, S6, SP, 0x38));
        GPU_TRY(sw(ctx, 0x800683AC, S7, SP, 0x3C));
        GPU_TRY(sw(ctx, 0x800683B0, RA, SP, 0x40));
        steps(ctx, 4);
        set(ctx, S0, reg(ctx, A0));
        set(ctx, S1, reg(ctx, A1));
        set(ctx, S2, reg(ctx, A2));
        set(ctx, S3, reg(ctx, A3));
        GPU_TRY(load_word(ctx, V1, STREAM_COUNT));
        GPU_TRY(lw(ctx, 0x800683CC, S6, SP, 0x58));
        GPU_TRY(lw(ctx, 0x800683D0, S5, SP, 0x5C));
        steps(ctx, 3);  // slti v0, v1, 8; beq v0, zero; nop
        const bool full = static_cast<int32_t>(reg(ctx, V1)) >= static_cast<int32_t>(MAX_STREAMS);
        set(ctx, V0, full ? 0 : 1);
        PSX_BRANCH(ctx, full, 0x80068538, 0x800683E0);
    }
    PSX_RESUME(0x800683E0)
    PSX_BLOCK(ctx, 0x800683E0, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800683F0, 0x800683E8);
    }
    PSX_RESUME(0x800683E8)
    PSX_BLOCK(ctx, 0x800683E8, 2) {
        GPU_TRY(store_word(ctx, ZERO, POOL_USE));
        PSX_GOTO(ctx, 0x800683F0);
    }
    PSX_RESUME(0x800683F0)
    PSX_BLOCK(ctx, 0x800683F0, 13) {
        steps(ctx, 6);  // 48 id; the table; addu
        set(ctx, S4, stream_record(reg(ctx, V1)));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, S2) == 0 ? 1 : 0);
        GPU_TRY(sw(ctx, here(), V0, S4, STREAM_AUTO));
        GPU_TRY(load_word(ctx, V1, POOL_USE));
        steps(ctx, 3);  // addu v0, s5, v1; slti v0, v0, 1025; bne (li v0, 1024 in the slot)
        const bool fits = static_cast<int32_t>(reg(ctx, S5) + reg(ctx, V1)) < static_cast<int32_t>(POOL_CHARS + 1);
        set(ctx, V0, POOL_CHARS);
        PSX_BRANCH(ctx, fits, 0x80068428, 0x80068424);
    }
    PSX_RESUME(0x80068424)
    PSX_BLOCK(ctx, 0x80068424, 1) {
        steps(ctx, 1);
        set(ctx, S5, reg(ctx, V0) - reg(ctx, V1));
        PSX_GOTO(ctx, 0x80068428);
    }
    // Draw-mode primitive with the font page and a (0, 0, 256, 256) window.
    PSX_RESUME(0x80068428)
    PSX_BLOCK(ctx, 0x80068428, 13) {
        GPU_TRY(sh(ctx, 0x80068428, ZERO, SP, 0x18));
        GPU_TRY(sh(ctx, 0x8006842C, ZERO, SP, 0x1A));
        steps(ctx, 1);
        set(ctx, V0, 256);
        GPU_TRY(sh(ctx, 0x80068434, V0, SP, 0x1C));
        GPU_TRY(sh(ctx, 0x80068438, V0, SP, 0x1E));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, SP) + 0x18);
        GPU_TRY(sw(ctx, 0x80068440, V0, SP, 0x10));
        GPU_TRY(load_half(ctx, A3, FONT_PAGE, false));
        steps(ctx, 4);  // addiu a0, s4, 16; move a1, zero; jal; move a2, zero
        set(ctx, A0, reg(ctx, S4) + STREAM_HEAD);
        set(ctx, A1, 0);
        set(ctx, A2, 0);
        PSX_CALL(ctx, INIT_DRAW_MODE_PACKET, 0x8006845C);
    }
    PSX_RESUME(0x8006845C)
    PSX_BLOCK(ctx, 0x8006845C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0x80068488, 0x80068464);
    }
    PSX_RESUME(0x80068464)
    PSX_BLOCK(ctx, 0x80068464, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, INIT_TILE_PACKET, 0x8006846C);
    }
    PSX_RESUME(0x8006846C)
    PSX_BLOCK(ctx, 0x8006846C, 7) {
        sb(ctx, 0x8006846C, ZERO, S4, 4);
        sb(ctx, 0x80068470, ZERO, S4, 5);
        sb(ctx, 0x80068474, ZERO, S4, 6);
        steps(ctx, 4);  // xori a1, s6, 2; sltiu a1, a1, 1; jal; move a0, s4
        set(ctx, A1, reg(ctx, S6) == SEMI_TRANSPARENT_BACKGROUND ? 1 : 0);
        set(ctx, A0, reg(ctx, S4));
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x80068488);
    }
    // Fields, slices of the pools, the first text byte.
    PSX_RESUME(0x80068488)
    PSX_BLOCK(ctx, 0x80068488, 22) {
        GPU_TRY(sh(ctx, 0x80068488, S0, S4, STREAM_X));
        GPU_TRY(sh(ctx, 0x8006848C, S1, S4, STREAM_Y));
        GPU_TRY(sh(ctx, 0x80068490, S2, S4, STREAM_W));
        GPU_TRY(sh(ctx, 0x80068494, S3, S4, STREAM_H));
        GPU_TRY(sw(ctx, 0x80068498, S5, S4, STREAM_CAPACITY));
        GPU_TRY(sw(ctx, 0x8006849C, ZERO, S4, STREAM_LENGTH));
        GPU_TRY(load_word(ctx, V1, POOL_USE));
        li(ctx, V0, TEXT_POOL);
        steps(ctx, 1);
        set(ctx, T0, reg(ctx, V0) + reg(ctx, V1));
        GPU_TRY(sw(ctx, 0x800684B4, T0, S4, STREAM_TEXT));
        sb(ctx, 0x800684B8, ZERO, T0, 0);
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, V1) << 4);
        li(ctx, V0, SPRITE_POOL);
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        GPU_TRY(sw(ctx, 0x800684CC, V0, S4, STREAM_SPRITES));
        steps(ctx, 4);  // move s7, v0; move s2, s5; blez s5; nop
        set(ctx, S7, reg(ctx, V0));
        set(ctx, S2, reg(ctx, S5));
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S5)) <= 0, 0x80068504, 0x800684E0);
    }
    PSX_RESUME(0x800684E0)
    PSX_BLOCK(ctx, 0x800684E0, 2) {
        steps(ctx, 2);
        set(ctx, A0, reg(ctx, S7));
        PSX_CALL(ctx, INIT_SPRITE8_PACKET, 0x800684E8);
    }
    PSX_RESUME(0x800684E8)
    PSX_BLOCK(ctx, 0x800684E8, 7) {
        GPU_TRY(load_half(ctx, V0, FONT_CLUT, false));
        GPU_TRY(sh(ctx, 0x800684F0, V0, S7, 0x0E));
        steps(ctx, 4);  // addiu s2, s2, -1; addiu s7, s7, 16; bgtz s2; nop
        set(ctx, S2, reg(ctx, S2) - 1);
        set(ctx, S7, reg(ctx, S7) + 16);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, S2)) > 0, 0x800684E0, 0x80068504);
    }
    PSX_RESUME(0x80068504)
    PSX_BLOCK(ctx, 0x80068504, 13) {
        GPU_TRY(load_word(ctx, V1, STREAM_COUNT));
        lui(ctx, AT, hi_part(STREAM_COUNT));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V1) + 1);
        GPU_TRY(sw(ctx, here(), V0, AT, lo_part(STREAM_COUNT)));
        GPU_TRY(load_word(ctx, A0, POOL_USE));
        lui(ctx, AT, hi_part(POOL_USE));
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, A0) + reg(ctx, S5));
        GPU_TRY(sw(ctx, here(), A0, AT, lo_part(POOL_USE)));
        steps(ctx, 3);  // move v0, v1; b; nop
        set(ctx, V0, reg(ctx, V1));
        PSX_GOTO(ctx, 0x8006853C);
    }
    PSX_RESUME(0x80068538)
    PSX_BLOCK(ctx, 0x80068538, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
        PSX_GOTO(ctx, 0x8006853C);
    }
    PSX_RESUME(0x8006853C)
    PSX_BLOCK(ctx, 0x8006853C, 11) {
        GPU_TRY(lw(ctx, 0x8006853C, RA, SP, 0x40));
        GPU_TRY(lw(ctx, 0x80068540, S7, SP, 0x3C));
        GPU_TRY(lw(ctx, 0x80068544, S6, SP, 0x38));
        GPU_TRY(lw(ctx, 0x80068548, S5, SP, 0x34));
        GPU_TRY(lw(ctx, 0x8006854C, S4, SP, 0x30));
        GPU_TRY(lw(ctx, 0x80068550, S3, SP, 0x2C));
        GPU_TRY(lw(ctx, 0x80068554, S2, SP, 0x28));
        GPU_TRY(lw(ctx, 0x80068558, S1, SP, 0x24));
        GPU_TRY(lw(ctx, 0x8006855C, S0, SP, 0x20));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Stream draw (a0 id, or any other value for the current stream): the text becomes sprites
// linked after the list head (so they run last to first), the background after them, and the
// list is queued; the text is emptied. Returns the head, or 0 for a current stream never opened.
// Frame of 80: head sp+16, widest sp+20, bottom sp+24, r g b sp+28..36, s0-s7 sp+40..68,
// fp sp+72, ra sp+76. s0 record, s1 text pointer, s2 budget, s3 cursor x, s4 cursor y,
// s5 right edge, s6 sprite, s7 auto-size flag, fp line break.
//@psx routine sdk_gpu::draw_stream 0x80068644:0x31C
//@psx game 0x80068644 sdk_gpu::draw_stream
//@psx game-resume 0x8006868C sdk_gpu::draw_stream
//@psx game-resume 0x800686A4 sdk_gpu::draw_stream
//@psx game-resume 0x800686BC sdk_gpu::draw_stream
//@psx game-resume 0x800686F0 sdk_gpu::draw_stream
//@psx game-resume 0x800686F8 sdk_gpu::draw_stream
//@psx game-resume 0x80068734 sdk_gpu::draw_stream
//@psx game-resume 0x80068744 sdk_gpu::draw_stream
//@psx game-resume 0x8006874C sdk_gpu::draw_stream
//@psx game-resume 0x80068758 sdk_gpu::draw_stream
//@psx game-resume 0x80068760 sdk_gpu::draw_stream
//@psx game-resume 0x8006876C sdk_gpu::draw_stream
//@psx game-resume 0x80068774 sdk_gpu::draw_stream
//@psx game-resume 0x8006877C sdk_gpu::draw_stream
//@psx game-resume 0x80068784 sdk_gpu::draw_stream
//@psx game-resume 0x8006878C sdk_gpu::draw_stream
//@psx game-resume 0x80068798 sdk_gpu::draw_stream
//@psx game-resume 0x800687AC sdk_gpu::draw_stream
//@psx game-resume 0x800687E4 sdk_gpu::draw_stream
//@psx game-resume 0x8006884C sdk_gpu::draw_stream
//@psx game-resume 0x80068854 sdk_gpu::draw_stream
//@psx game-resume 0x80068860 sdk_gpu::draw_stream
//@psx game-resume 0x80068868 sdk_gpu::draw_stream
//@psx game-resume 0x8006886C sdk_gpu::draw_stream
//@psx game-resume 0x80068874 sdk_gpu::draw_stream
//@psx game-resume 0x80068888 sdk_gpu::draw_stream
//@psx game-resume 0x8006888C sdk_gpu::draw_stream
//@psx game-resume 0x800688A8 sdk_gpu::draw_stream
//@psx game-resume 0x800688B8 sdk_gpu::draw_stream
//@psx game-resume 0x800688C8 sdk_gpu::draw_stream
//@psx game-resume 0x800688D4 sdk_gpu::draw_stream
//@psx game-resume 0x800688DC sdk_gpu::draw_stream
//@psx game-resume 0x800688FC sdk_gpu::draw_stream
//@psx game-resume 0x80068904 sdk_gpu::draw_stream
//@psx game-resume 0x80068918 sdk_gpu::draw_stream
void draw_stream(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_STREAM)
    PSX_BLOCK(ctx, 0x80068644, 18) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 80);
        GPU_TRY(sw(ctx, 0x80068648, S0, SP, 0x28));
        GPU_TRY(sw(ctx, 0x8006864C, S1, SP, 0x2C));
        GPU_TRY(sw(ctx, 0x80068650, S2, SP, 0x30));
        GPU_TRY(sw(ctx, 0x80068654, S3, SP, 0x34));
        GPU_TRY(sw(ctx, 0x80068658, S4, SP, 0x38));
        GPU_TRY(sw(ctx, 0x8006865C, S5, SP, 0x3C));
        GPU_TRY(sw(ctx, 0x80068660, S6, SP, 0x40));
        GPU_TRY(sw(ctx, 0x80068664, S7, SP, 0x44));
        GPU_TRY(sw(ctx, 0x80068668, FP, SP, 0x48));
        GPU_TRY(sw(ctx, 0x8006866C, RA, SP, 0x4C));
        steps(ctx, 1);
        set(ctx, V0, NEUTRAL_COLOUR);
        GPU_TRY(sw(ctx, 0x80068674, V0, SP, 0x1C));
        GPU_TRY(sw(ctx, 0x80068678, V0, SP, 0x20));
        GPU_TRY(sw(ctx, 0x8006867C, V0, SP, 0x24));
        GPU_TRY(sw(ctx, 0x80068680, ZERO, SP, 0x14));
        steps(ctx, 2);
        PSX_BRANCH(ctx, static_cast<int32_t>(reg(ctx, A0)) < 0, 0x800686BC, 0x8006868C);
    }
    PSX_RESUME(0x8006868C)
    PSX_BLOCK(ctx, 0x8006868C, 6) {
        GPU_TRY(load_word(ctx, V1, STREAM_COUNT));
        steps(ctx, 4);  // nop; slt v0, a0, v1; beq v0, zero; sll v0, a0, 1
        const bool open = static_cast<int32_t>(reg(ctx, A0)) < static_cast<int32_t>(reg(ctx, V1));
        set(ctx, V0, reg(ctx, A0) << 1);
        PSX_BRANCH(ctx, !open, 0x800686BC, 0x800686A4);
    }
    PSX_RESUME(0x800686A4)
    PSX_BLOCK(ctx, 0x800686A4, 6) {
        steps(ctx, 6);
        set(ctx, S0, stream_record(reg(ctx, A0)));
        PSX_GOTO(ctx, 0x800686F8);
    }
    PSX_RESUME(0x800686BC)
    PSX_BLOCK(ctx, 0x800686BC, 13) {
        GPU_TRY(load_word(ctx, V0, CURRENT_STREAM));
        steps(ctx, 7);
        set(ctx, S0, stream_record(reg(ctx, V0)));
        GPU_TRY(lw(ctx, 0x800686E0, V0, S0, STREAM_TEXT));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800686F8, 0x800686F0);
    }
    PSX_RESUME(0x800686F0)
    PSX_BLOCK(ctx, 0x800686F0, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80068918);
    }
    PSX_RESUME(0x800686F8)
    PSX_BLOCK(ctx, 0x800686F8, 15) {
        steps(ctx, 1);
        set(ctx, A0, reg(ctx, S0) + STREAM_HEAD);
        GPU_TRY(sw(ctx, 0x800686FC, A0, SP, 0x10));
        GPU_TRY(lw(ctx, 0x80068700, S1, S0, STREAM_TEXT));
        GPU_TRY(lw(ctx, 0x80068704, S2, S0, STREAM_CAPACITY));
        GPU_TRY(lh(ctx, 0x80068708, S3, S0, STREAM_X, true));
        GPU_TRY(lh(ctx, 0x8006870C, S4, S0, STREAM_Y, true));
        GPU_TRY(lh(ctx, 0x80068710, V0, S0, STREAM_W, true));
        GPU_TRY(lh(ctx, 0x80068714, V1, S0, STREAM_H, true));
        GPU_TRY(lw(ctx, 0x80068718, S7, S0, STREAM_AUTO));
        GPU_TRY(lw(ctx, 0x8006871C, S6, S0, STREAM_SPRITES));
        steps(ctx, 2);
        set(ctx, S5, reg(ctx, S3) + reg(ctx, V0));
        set(ctx, V1, reg(ctx, S4) + reg(ctx, V1));
        GPU_TRY(sw(ctx, 0x80068728, V1, SP, 0x18));
        steps(ctx, 2);
        PSX_CALL(ctx, END_PACKET, 0x80068734);
    }
    // Token loop.
    PSX_RESUME(0x80068734)
    PSX_BLOCK(ctx, 0x80068734, 4) {
        lb(ctx, V0, S1, 0, true);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800688B8, 0x80068744);
    }
    PSX_RESUME(0x80068744)
    PSX_BLOCK(ctx, 0x80068744, 2) {
        steps(ctx, 2);
        set(ctx, FP, 0);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x800688B8, 0x8006874C);
    }
    PSX_RESUME(0x8006874C)
    PSX_BLOCK(ctx, 0x8006874C, 3) {
        steps(ctx, 3);
        set(ctx, V1, ' ');
        PSX_BRANCH(ctx, reg(ctx, V0) != ' ', 0x80068760, 0x80068758);
    }
    PSX_RESUME(0x80068758)
    PSX_BLOCK(ctx, 0x80068758, 2) {
        steps(ctx, 2);
        set(ctx, S3, reg(ctx, S3) + GLYPH);
        PSX_GOTO(ctx, 0x80068854);
    }
    PSX_RESUME(0x80068760)
    PSX_BLOCK(ctx, 0x80068760, 3) {
        steps(ctx, 3);
        const bool control = static_cast<int32_t>(reg(ctx, V0)) < 33;
        set(ctx, V1, '\t');
        PSX_BRANCH(ctx, !control, 0x8006878C, 0x8006876C);
    }
    PSX_RESUME(0x8006876C)
    PSX_BLOCK(ctx, 0x8006876C, 2) {
        steps(ctx, 2);
        const bool tab = reg(ctx, V0) == reg(ctx, V1);
        set(ctx, V1, '\n');
        PSX_BRANCH(ctx, !tab, 0x8006877C, 0x80068774);
    }
    PSX_RESUME(0x80068774)
    PSX_BLOCK(ctx, 0x80068774, 2) {
        steps(ctx, 2);
        set(ctx, S3, reg(ctx, S3) + TAB);
        PSX_GOTO(ctx, 0x80068854);
    }
    PSX_RESUME(0x8006877C)
    PSX_BLOCK(ctx, 0x8006877C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800687E4, 0x80068784);
    }
    PSX_RESUME(0x80068784)
    PSX_BLOCK(ctx, 0x80068784, 2) {
        steps(ctx, 2);
        set(ctx, FP, 1);
        PSX_GOTO(ctx, 0x8006886C);
    }
    PSX_RESUME(0x8006878C)
    PSX_BLOCK(ctx, 0x8006878C, 3) {
        steps(ctx, 3);
        set(ctx, V1, '~');
        PSX_BRANCH(ctx, reg(ctx, V0) != '~', 0x800687E4, 0x80068798);
    }
    // '~': 'c' and three digits set the colour; anything else is passed over.
    PSX_RESUME(0x80068798)
    PSX_BLOCK(ctx, 0x80068798, 5) {
        steps(ctx, 1);
        set(ctx, S1, reg(ctx, S1) + 1);
        lb(ctx, V0, S1, 0, true);
        steps(ctx, 3);
        set(ctx, V1, 'c');
        PSX_BRANCH(ctx, reg(ctx, V0) != 'c', 0x800688A8, 0x800687AC);
    }
    PSX_RESUME(0x800687AC)
    PSX_BLOCK(ctx, 0x800687AC, 14) {
        lb(ctx, V0, S1, 1, true);
        lb(ctx, V1, S1, 2, true);
        lb(ctx, A0, S1, 3, true);
        steps(ctx, 2);
        set(ctx, V0, (reg(ctx, V0) - '0') << 4);
        GPU_TRY(sw(ctx, 0x800687C0, V0, SP, 0x1C));
        steps(ctx, 2);
        set(ctx, V1, (reg(ctx, V1) - '0') << 4);
        GPU_TRY(sw(ctx, 0x800687CC, V1, SP, 0x20));
        steps(ctx, 2);
        set(ctx, A0, (reg(ctx, A0) - '0') << 4);
        GPU_TRY(sw(ctx, 0x800687D8, A0, SP, 0x24));
        steps(ctx, 2);
        set(ctx, S1, reg(ctx, S1) + 3);
        PSX_GOTO(ctx, 0x800688A8);
    }
    // A glyph: texture coordinates, position and colour into the next sprite, linked after the
    // head.
    PSX_RESUME(0x800687E4)
    PSX_BLOCK(ctx, 0x800687E4, 26) {
        steps(ctx, GLYPH_INDEX_PLAIN);
        {
            const int32_t c = static_cast<int32_t>(reg(ctx, V0));
            const int32_t index = c >= 'a' && c <= 'z' ? c - 64 : c - 32;
            set(ctx, V0, static_cast<uint32_t>(index % 16 * 8));
            set(ctx, V1, static_cast<uint32_t>(index / 16 * 8));
        }
        sb(ctx, 0x80068814, V0, S6, 0x0C);
        sb(ctx, 0x80068818, V1, S6, 0x0D);
        GPU_TRY(sh(ctx, 0x8006881C, S3, S6, 0x08));
        GPU_TRY(sh(ctx, 0x80068820, S4, S6, 0x0A));
        GPU_TRY(lw(ctx, 0x80068824, V0, SP, 0x1C));
        sb(ctx, 0x80068828, V0, S6, 4);
        GPU_TRY(lw(ctx, 0x8006882C, V0, SP, 0x20));
        sb(ctx, 0x80068830, V0, S6, 5);
        GPU_TRY(lw(ctx, 0x80068834, V0, SP, 0x24));
        sb(ctx, 0x80068838, V0, S6, 6);
        GPU_TRY(lw(ctx, 0x8006883C, A0, SP, 0x10));
        steps(ctx, 3);  // move a1, s6; jal; nop
        set(ctx, A1, reg(ctx, S6));
        PSX_CALL(ctx, LINK_PACKET, 0x8006884C);
    }
    PSX_RESUME(0x8006884C)
    PSX_BLOCK(ctx, 0x8006884C, 2) {
        steps(ctx, 2);
        set(ctx, S6, reg(ctx, S6) + 16);
        set(ctx, S3, reg(ctx, S3) + GLYPH);
        PSX_GOTO(ctx, 0x80068854);
    }
    // Wrap test.
    PSX_RESUME(0x80068854)
    PSX_BLOCK(ctx, 0x80068854, 3) {
        steps(ctx, 3);
        const bool inside = static_cast<int32_t>(reg(ctx, S3)) < static_cast<int32_t>(reg(ctx, S5));
        set(ctx, V0, inside ? 1 : 0);
        PSX_BRANCH(ctx, inside, 0x8006886C, 0x80068860);
    }
    PSX_RESUME(0x80068860)
    PSX_BLOCK(ctx, 0x80068860, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S7) != 0, 0x8006886C, 0x80068868);
    }
    PSX_RESUME(0x80068868)
    PSX_BLOCK(ctx, 0x80068868, 1) {
        steps(ctx, 1);
        set(ctx, FP, 1);
        PSX_GOTO(ctx, 0x8006886C);
    }
    // Line break: widest line end, next line, stop at the bottom.
    PSX_RESUME(0x8006886C)
    PSX_BLOCK(ctx, 0x8006886C, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, FP) == 0, 0x800688A8, 0x80068874);
    }
    PSX_RESUME(0x80068874)
    PSX_BLOCK(ctx, 0x80068874, 5) {
        GPU_TRY(lw(ctx, 0x80068874, V0, SP, 0x14));
        steps(ctx, 4);
        const bool wider = static_cast<int32_t>(reg(ctx, V0)) < static_cast<int32_t>(reg(ctx, S3));
        set(ctx, V0, wider ? 1 : 0);
        PSX_BRANCH(ctx, !wider, 0x8006888C, 0x80068888);
    }
    PSX_RESUME(0x80068888)
    PSX_BLOCK(ctx, 0x80068888, 1) {
        GPU_TRY(sw(ctx, 0x80068888, S3, SP, 0x14));
        PSX_GOTO(ctx, 0x8006888C);
    }
    PSX_RESUME(0x8006888C)
    PSX_BLOCK(ctx, 0x8006888C, 7) {
        steps(ctx, 1);
        set(ctx, S4, reg(ctx, S4) + GLYPH);
        GPU_TRY(lh(ctx, 0x80068890, S3, S0, STREAM_X, true));
        GPU_TRY(lw(ctx, 0x80068894, V0, SP, 0x18));
        steps(ctx, 4);
        const bool below = static_cast<int32_t>(reg(ctx, S4)) >= static_cast<int32_t>(reg(ctx, V0));
        set(ctx, V0, below ? 0 : 1);
        PSX_BRANCH(ctx, below, 0x800688B8, 0x800688A8);
    }
    PSX_RESUME(0x800688A8)
    PSX_BLOCK(ctx, 0x800688A8, 4) {
        steps(ctx, 4);
        set(ctx, S1, reg(ctx, S1) + 1);
        set(ctx, S2, reg(ctx, S2) - 1);
        PSX_GOTO(ctx, 0x80068734);
    }
    // After the text: background, auto size, the list queued, the text emptied.
    PSX_RESUME(0x800688B8)
    PSX_BLOCK(ctx, 0x800688B8, 4) {
        lb(ctx, V0, S0, STREAM_BG_CODE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800688D4, 0x800688C8);
    }
    PSX_RESUME(0x800688C8)
    PSX_BLOCK(ctx, 0x800688C8, 3) {
        GPU_TRY(lw(ctx, 0x800688C8, A0, SP, 0x10));
        steps(ctx, 2);
        set(ctx, A1, reg(ctx, S0));
        PSX_CALL(ctx, LINK_PACKET, 0x800688D4);
    }
    PSX_RESUME(0x800688D4)
    PSX_BLOCK(ctx, 0x800688D4, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x800688FC, 0x800688DC);
    }
    PSX_RESUME(0x800688DC)
    PSX_BLOCK(ctx, 0x800688DC, 8) {
        GPU_TRY(lw(ctx, 0x800688DC, V0, SP, 0x14));
        GPU_TRY(lh(ctx, 0x800688E0, V1, S0, STREAM_X, true));
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        GPU_TRY(sh(ctx, 0x800688E8, V0, S0, STREAM_W));
        GPU_TRY(lh(ctx, 0x800688EC, V1, S0, STREAM_Y, true));
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) - GLYPH);
        set(ctx, V0, reg(ctx, S4) - reg(ctx, V1));
        GPU_TRY(sh(ctx, 0x800688F8, V0, S0, STREAM_H));
        PSX_GOTO(ctx, 0x800688FC);
    }
    PSX_RESUME(0x800688FC)
    PSX_BLOCK(ctx, 0x800688FC, 2) {
        steps(ctx, 1);
        GPU_TRY(lw(ctx, 0x80068900, A0, SP, 0x10));
        PSX_CALL(ctx, QUEUE_CHAIN, 0x80068904);
    }
    PSX_RESUME(0x80068904)
    PSX_BLOCK(ctx, 0x80068904, 5) {
        GPU_TRY(sw(ctx, 0x80068904, ZERO, S0, STREAM_LENGTH));
        GPU_TRY(lw(ctx, 0x80068908, V0, S0, STREAM_TEXT));
        steps(ctx, 1);
        sb(ctx, 0x80068910, ZERO, V0, 0);
        GPU_TRY(lw(ctx, 0x80068914, V0, SP, 0x10));
        PSX_GOTO(ctx, 0x80068918);
    }
    PSX_RESUME(0x80068918)
    PSX_BLOCK(ctx, 0x80068918, 12) {
        GPU_TRY(lw(ctx, 0x80068918, RA, SP, 0x4C));
        GPU_TRY(lw(ctx, 0x8006891C, FP, SP, 0x48));
        GPU_TRY(lw(ctx, 0x80068920, S7, SP, 0x44));
        GPU_TRY(lw(ctx, 0x80068924, S6, SP, 0x40));
        GPU_TRY(lw(ctx, 0x80068928, S5, SP, 0x3C));
        GPU_TRY(lw(ctx, 0x8006892C, S4, SP, 0x38));
        GPU_TRY(lw(ctx, 0x80068930, S3, SP, 0x34));
        GPU_TRY(lw(ctx, 0x80068934, S2, SP, 0x30));
        GPU_TRY(lw(ctx, 0x80068938, S1, SP, 0x2C));
        GPU_TRY(lw(ctx, 0x8006893C, S0, SP, 0x28));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
