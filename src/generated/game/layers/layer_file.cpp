// Background layers: the layer-file loader (colour, one group-3 CLUT row per layer, pieces
// into VRAM, a LayerRecord per layer at the data load pointer, the layer list and count), the
// drawing of one layer relative to the view with its zoom, the pass over every layer, the
// anchor y of a layer and the scene background colour setter.
#include "layers.h"

namespace game_layers {

using namespace rk;

namespace {

constexpr int16_t GP_LAYER_COUNT = 0x3D4;  // 0x8007BD80
constexpr uint32_t VIEW_HI = 0x80080000;
constexpr int16_t VIEW_X = lo_part(VIEW), VIEW_Y = lo_part(VIEW + 4), VIEW_ZOOM_HALF = lo_part(VIEW + 0xC),
                  VIEW_CENTRE_X = lo_part(VIEW + 0x14), VIEW_CENTRE_Y = lo_part(VIEW + 0x18);
constexpr uint32_t CLUT_GROUP = 3;

// Loader frame: the caller's argument area, the size table (20 words), the data-block table
// (16 words), the copy-length table (16 words), then s0-s7 and ra.
constexpr uint32_t LOAD_FRAME = 264;
constexpr int16_t SIZES = 16, BLOCKS = 96, LENGTHS = 160, LOAD_SAVES = 224;

// Record fields.
constexpr int16_t REC_PIECES = 0x10, REC_X = 0x14, REC_Y = 0x18, REC_OFFSET_X = 0x1C, REC_OFFSET_Y = 0x1E,
                  REC_CLUT = 0x20, REC_ENTRIES = 0x24;
constexpr int16_t PIECE_X = 0, PIECE_Y = 2, PIECE_VRAM_X = 4, PIECE_VRAM_Y = 6, PIECE_W = 8, PIECE_H = 10;
constexpr uint32_t PIECE_SIZE = 12;

// Drawing frame: the four stack arguments, the screen rectangle, the texture rectangle, the
// CLUT and page pair, then s0-s7 and ra.
constexpr uint32_t DRAW_FRAME = 88;
constexpr int16_t ARG_T = 16, ARG_Z = 20, ARG_SX = 24, ARG_SY = 28, SCREEN = 32, TEXTURE = 40, PAIR = 48,
                  DRAW_SAVES = 52;

// Estimates: the guest's moves and address arithmetic that the description does not name,
// and the remainder sequences (div with its zero and overflow tests, mfhi).
constexpr uint32_t LAYER_START_PLAIN = 9;
constexpr uint32_t UPLOAD_CLUT_PLAIN = 2;
constexpr uint32_t ADVANCE_PLAIN = 12;
constexpr uint32_t PIECE_RECT_PLAIN = 3;
constexpr uint32_t REMAINDER_PLAIN = 12;

// sll t0, s3, 2; addu t0, sp, t0: the slot of entry i (s3) of a stack table.
void table_slot(CPUState* ctx)
{
    li(ctx, T0, reg(ctx, S3) << 2);
    li(ctx, T0, reg(ctx, SP) + reg(ctx, T0));
}

// div v0, t0 (t0 = the divisor, set before); the guest's tests; mfhi v0.
void remainder(CPUState* ctx)
{
    div(ctx, V0, T0);
    steps(ctx, REMAINDER_PLAIN - 2);
    mfhi(ctx, V0);
}

} // namespace

// Scene background colour: the low bytes of a0, a1, a2.
//@psx routine game_layers::set_background 0x80022DB8:0x14
//@psx game 0x80022DB8 game_layers::set_background
void set_background(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_BACKGROUND)
    PSX_BLOCK(ctx, 0x80022DB8, 5) {
        sb_at(ctx, A0, GP, GP_BACKGROUND);
        sb_at(ctx, A1, GP, GP_BACKGROUND + 1);
        steps(ctx, 1);
        sb_at(ctx, A2, GP, GP_BACKGROUND + 2);
        steps(ctx, 1);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Loads the layer file named at a2 into the buffer a1 (a0 unused) and builds the layers.
// s0 = the buffer, s1 = the header H, s2 = the layer count M, s3 = the layer index, s4 = the
// layer's data block (pass 1) or record (pass 2), s5 = the CLUT (then the piece index; in
// pass 2 four times the layer index), s6 = the piece count (pass 2: the copy length), s7 = the
// pixel pointer (pass 2: the data block). Nothing in the file is checked: over 20 sizes or 16
// layers run past the stack tables and the layer list.
//@psx routine game_layers::load_layers 0x80022E7C:0x348
//@psx game 0x80022E7C game_layers::load_layers
//@psx game-resume 0x80022EB4 game_layers::load_layers
//@psx game-resume 0x80022EC4 game_layers::load_layers
//@psx game-resume 0x80022EE8 game_layers::load_layers
//@psx game-resume 0x80022F14 game_layers::load_layers
//@psx game-resume 0x80022F40 game_layers::load_layers
//@psx game-resume 0x80022F80 game_layers::load_layers
//@psx game-resume 0x80022FEC game_layers::load_layers
//@psx game-resume 0x8002301C game_layers::load_layers
//@psx game-resume 0x80023028 game_layers::load_layers
//@psx game-resume 0x80023030 game_layers::load_layers
//@psx game-resume 0x80023050 game_layers::load_layers
//@psx game-resume 0x80023058 game_layers::load_layers
//@psx game-resume 0x80023094 game_layers::load_layers
//@psx game-resume 0x800230A0 game_layers::load_layers
//@psx game-resume 0x800230B0 game_layers::load_layers
//@psx game-resume 0x800230C0 game_layers::load_layers
//@psx game-resume 0x800230C8 game_layers::load_layers
//@psx game-resume 0x800230DC game_layers::load_layers
//@psx game-resume 0x8002312C game_layers::load_layers
//@psx game-resume 0x80023148 game_layers::load_layers
//@psx game-resume 0x80023184 game_layers::load_layers
//@psx game-resume 0x80023194 game_layers::load_layers
void load_layers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_LAYERS)
    // addiu sp, -264; sw s0-s7, ra; move s0, a1; move a0, a2; jal read file; nop
    PSX_BLOCK(ctx, 0x80022E7C, 14) {
        open_frame(ctx, LOAD_FRAME);
        LAYERS_TRY(save_regs(ctx, here(), LOAD_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        li(ctx, S0, reg(ctx, A1));
        li(ctx, A0, reg(ctx, A2));
        steps(ctx, 2);
        PSX_CALL(ctx, READ_FILE, 0x80022EB4);
    }
    // lw v0, 0(s0); nop; blez v0, sizes copied; move v1, zero
    PSX_RESUME(0x80022EB4)
    PSX_BLOCK(ctx, 0x80022EB4, 4) {
        LAYERS_TRY(lw_at(ctx, V0, S0, 0));
        steps(ctx, 2);
        li(ctx, V1, 0);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80022EE8, 0x80022EC4);
    }
    // sll t0, v1, 2; addu t1, s0, t0; lw t2, 4(t1); addu t3, sp, t0; sw t2, 16(t3); addiu v1, 1;
    // slt t4, v1, v0; bne t4, zero, loop; nop
    PSX_RESUME(0x80022EC4)
    PSX_BLOCK(ctx, 0x80022EC4, 9) {
        li(ctx, T0, reg(ctx, V1) << 2);
        li(ctx, T1, reg(ctx, S0) + reg(ctx, T0));
        LAYERS_TRY(lw_at(ctx, T2, T1, 4));
        li(ctx, T3, reg(ctx, SP) + reg(ctx, T0));
        LAYERS_TRY(sw_at(ctx, T2, T3, SIZES));
        li(ctx, V1, reg(ctx, V1) + 1);
        li(ctx, T4, sreg(ctx, V1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T4) != 0, 0x80022EC4, 0x80022EE8);
    }
    // H = s0 + 4 + 4N; M = lh 2(H); D(0) = H + 12 + 16M; slti v0, s2, 2; bne v0, zero, on;
    // li v1, 1
    PSX_RESUME(0x80022EE8)
    PSX_BLOCK(ctx, 0x80022EE8, 11) {
        LAYERS_TRY(lw_at(ctx, V0, S0, 0));
        li(ctx, T0, reg(ctx, V0) << 2);
        li(ctx, S1, reg(ctx, S0) + reg(ctx, T0));
        li(ctx, S1, reg(ctx, S1) + 4);
        LAYERS_TRY(lh_at(ctx, S2, S1, 2, true));
        li(ctx, T1, reg(ctx, S2) << 4);
        li(ctx, T1, reg(ctx, S1) + reg(ctx, T1));
        li(ctx, T1, reg(ctx, T1) + 12);
        LAYERS_TRY(sw_at(ctx, T1, SP, BLOCKS));
        li(ctx, V0, sreg(ctx, S2) < 2 ? 1 : 0);
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80022F40, 0x80022F14);
    }
    // D(i) = D(i-1) + size entry i: sll t0, v1, 2; addu t1, sp, t0; lw t2, D(i-1); lw t3, size i;
    // nop; addu t2, t3; sw t2, D(i); addiu v1, 1; slt v0, v1, s2; bne v0, zero, loop; nop
    PSX_RESUME(0x80022F14)
    PSX_BLOCK(ctx, 0x80022F14, 11) {
        li(ctx, T0, reg(ctx, V1) << 2);
        li(ctx, T1, reg(ctx, SP) + reg(ctx, T0));
        LAYERS_TRY(lw_at(ctx, T2, T1, BLOCKS - 4));
        LAYERS_TRY(lw_at(ctx, T3, T1, SIZES));
        steps(ctx, 1);
        li(ctx, T2, reg(ctx, T2) + reg(ctx, T3));
        LAYERS_TRY(sw_at(ctx, T2, T1, BLOCKS));
        li(ctx, V1, reg(ctx, V1) + 1);
        li(ctx, V0, sreg(ctx, V1) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80022F14, 0x80022F40);
    }
    // The colour into gp+0x487.. and both backdrop quads; the count; blez s2, pass 2; move s3, 0
    PSX_RESUME(0x80022F40)
    PSX_BLOCK(ctx, 0x80022F40, 16) {
        lb_at(ctx, V0, S1, 4, false);
        lb_at(ctx, V1, S1, 5, false);
        lb_at(ctx, A0, S1, 6, false);
        sb_at(ctx, V0, GP, GP_BACKGROUND);
        sb_at(ctx, V1, GP, GP_BACKGROUND + 1);
        sb_at(ctx, A0, GP, GP_BACKGROUND + 2);
        li(ctx, AT, hi_part(BACKDROP_QUAD_0));
        for (uint32_t quad : {BACKDROP_QUAD_0, BACKDROP_QUAD_1}) {
            int16_t colour = static_cast<int16_t>(lo_part(quad) + 4);
            for (uint32_t r : {V0, V1, A0})
                sb_at(ctx, r, AT, colour++);
        }
        LAYERS_TRY(sw_at(ctx, S2, GP, GP_LAYER_COUNT));
        steps(ctx, 1);
        li(ctx, S3, 0);
        PSX_BRANCH(ctx, sreg(ctx, S2) <= 0, 0x800230C0, 0x80022F80);
    }
    // Pass 1, layer i: P = D(i); K; G = P + 20 + 12K; L(i) = G - P; S = G + 32; colour 0 of the
    // CLUT := 0; jal allocate CLUT row; li a0, 3
    PSX_RESUME(0x80022F80)
    PSX_BLOCK(ctx, 0x80022F80, 18 + LAYER_START_PLAIN) {
        table_slot(ctx);
        LAYERS_TRY(lw_at(ctx, S4, T0, BLOCKS));
        steps(ctx, 1);
        LAYERS_TRY(lw_at(ctx, V0, S4, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, S5, reg(ctx, S4) + reg(ctx, V1));
        li(ctx, S5, reg(ctx, S5) + 20);
        li(ctx, V1, reg(ctx, S5) - reg(ctx, S4));
        LAYERS_TRY(sw_at(ctx, V1, T0, LENGTHS));
        li(ctx, S7, reg(ctx, S5) + 32);
        li(ctx, S6, reg(ctx, V0));
        LAYERS_TRY(sh_at(ctx, ZERO, S5, 0));
        steps(ctx, LAYER_START_PLAIN + 1);
        li(ctx, A0, CLUT_GROUP);
        PSX_CALL(ctx, ALLOCATE_CLUT, 0x80022FEC);
    }
    // sh v0, 16(s4); row y = id << 16 >> 22 (signed); sh 18(s4); x = (id & 0x1F) << 4;
    // move a0, s5; jal upload CLUT; nop
    PSX_RESUME(0x80022FEC)
    PSX_BLOCK(ctx, 0x80022FEC, 10 + UPLOAD_CLUT_PLAIN) {
        LAYERS_TRY(sh_at(ctx, V0, S4, 16));
        li(ctx, V1, reg(ctx, V0) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 22));
        LAYERS_TRY(sh_at(ctx, V1, S4, 18));
        li(ctx, A1, reg(ctx, V0) & 0x1F);
        li(ctx, A1, reg(ctx, A1) << 4);
        li(ctx, A2, reg(ctx, V1));
        li(ctx, A0, reg(ctx, S5));
        steps(ctx, UPLOAD_CLUT_PLAIN + 2);
        PSX_CALL(ctx, UPLOAD_CLUT, 0x8002301C);
    }
    // sh v0, 16(s4); jal draw sync; move a0, zero
    PSX_RESUME(0x8002301C)
    PSX_BLOCK(ctx, 0x8002301C, 3) {
        LAYERS_TRY(sh_at(ctx, V0, S4, 16));
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x80023028);
    }
    // blez s6, next layer; move s5, zero
    PSX_RESUME(0x80023028)
    PSX_BLOCK(ctx, 0x80023028, 2) {
        steps(ctx, 1);
        li(ctx, S5, 0);
        PSX_BRANCH(ctx, sreg(ctx, S6) <= 0, 0x800230B0, 0x80023030);
    }
    // Piece j: E = P + 20 + 12j; a0 = E + 4 (its VRAM rectangle); a1 = S; jal load image; nop
    PSX_RESUME(0x80023030)
    PSX_BLOCK(ctx, 0x80023030, 8) {
        li(ctx, V0, reg(ctx, S5) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S5));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S4));
        li(ctx, A0, reg(ctx, V0) + 24);
        li(ctx, A1, reg(ctx, S7));
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_IMAGE, 0x80023050);
    }
    PSX_RESUME(0x80023050)
    PSX_BLOCK(ctx, 0x80023050, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x80023058);
    }
    // S += width x 2 x height; width x 4 into E+8; S not a multiple of 4: rounded up
    PSX_RESUME(0x80023058)
    PSX_BLOCK(ctx, 0x80023058, 15) {
        li(ctx, V0, reg(ctx, S5) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S5));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S4));
        LAYERS_TRY(lh_at(ctx, V1, V0, 20 + PIECE_W, true));
        LAYERS_TRY(lh_at(ctx, A0, V0, 20 + PIECE_H, true));
        mult(ctx, V1, A0);
        mflo(ctx, T0);
        li(ctx, T0, reg(ctx, T0) << 1);
        li(ctx, S7, reg(ctx, S7) + reg(ctx, T0));
        li(ctx, V1, reg(ctx, V1) << 2);
        LAYERS_TRY(sh_at(ctx, V1, V0, 20 + PIECE_W));
        li(ctx, T0, reg(ctx, S7) & 3);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T0) == 0, 0x800230A0, 0x80023094);
    }
    // addiu s7, 3; li t1, -4; and s7, t1
    PSX_RESUME(0x80023094)
    PSX_BLOCK(ctx, 0x80023094, 3) {
        li(ctx, S7, reg(ctx, S7) + 3);
        li(ctx, T1, 0xFFFFFFFCu);
        li(ctx, S7, reg(ctx, S7) & reg(ctx, T1));
        PSX_GOTO(ctx, 0x800230A0);
    }
    // addiu s5, 1; slt v0, s5, s6; bne v0, zero, piece; nop
    PSX_RESUME(0x800230A0)
    PSX_BLOCK(ctx, 0x800230A0, 4) {
        li(ctx, S5, reg(ctx, S5) + 1);
        li(ctx, V0, sreg(ctx, S5) < sreg(ctx, S6) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80023030, 0x800230B0);
    }
    // addiu s3, 1; slt v0, s3, s2; bne v0, zero, layer; nop
    PSX_RESUME(0x800230B0)
    PSX_BLOCK(ctx, 0x800230B0, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80022F80, 0x800230C0);
    }
    // Pass 2: blez s2, out; move s3, zero
    PSX_RESUME(0x800230C0)
    PSX_BLOCK(ctx, 0x800230C0, 2) {
        steps(ctx, 1);
        li(ctx, S3, 0);
        PSX_BRANCH(ctx, sreg(ctx, S2) <= 0, 0x80023194, 0x800230C8);
    }
    // sll s5, s3, 2; jal load pointer; li a0, 3
    PSX_RESUME(0x800230C8)
    PSX_BLOCK(ctx, 0x800230C8, 5) {
        li(ctx, S5, reg(ctx, S3) << 2);
        steps(ctx, 3);
        li(ctx, A0, CLUT_GROUP);
        PSX_CALL(ctx, DATA_POINTER, 0x800230DC);
    }
    // R = v0 into the list; the descriptor's four words into R; t6 = R + 0x10, s6 = L(i),
    // s7 = D(i); blez s6, copied; move t7, zero
    PSX_RESUME(0x800230DC)
    PSX_BLOCK(ctx, 0x800230DC, 20) {
        li(ctx, S4, reg(ctx, V0));
        li(ctx, AT, hi_part(LAYER_LIST));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, S5));
        LAYERS_TRY(sw_at(ctx, S4, AT, lo_part(LAYER_LIST)));
        li(ctx, T1, reg(ctx, S3) << 4);
        li(ctx, T1, reg(ctx, S1) + reg(ctx, T1));
        LAYERS_TRY(lw_at(ctx, T2, T1, 12) && lw_at(ctx, T3, T1, 16) && lw_at(ctx, T4, T1, 20) &&
                   lw_at(ctx, T5, T1, 24));
        LAYERS_TRY(sw_at(ctx, T2, S4, 0) && sw_at(ctx, T3, S4, 4) && sw_at(ctx, T4, S4, 8) && sw_at(ctx, T5, S4, 12));
        li(ctx, T0, reg(ctx, SP) + reg(ctx, S5));
        LAYERS_TRY(lw_at(ctx, S6, T0, LENGTHS));
        LAYERS_TRY(lw_at(ctx, S7, T0, BLOCKS));
        li(ctx, T6, reg(ctx, S4) + 0x10);
        steps(ctx, 1);
        li(ctx, T7, 0);
        PSX_BRANCH(ctx, sreg(ctx, S6) <= 0, 0x80023148, 0x8002312C);
    }
    // lbu v0, 0(s7); addiu s7, 1; sb v0, 0(t6); addiu t7, 1; slt v1, t7, s6; bne v1, zero,
    // loop; addiu t6, 1
    PSX_RESUME(0x8002312C)
    PSX_BLOCK(ctx, 0x8002312C, 7) {
        lb_at(ctx, V0, S7, 0, false);
        li(ctx, S7, reg(ctx, S7) + 1);
        sb_at(ctx, V0, T6, 0);
        li(ctx, T7, reg(ctx, T7) + 1);
        li(ctx, V1, sreg(ctx, T7) < sreg(ctx, S6) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, T6, reg(ctx, T6) + 1);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8002312C, 0x80023148);
    }
    // addiu a0, s6, 16; jal advance; li a1, 3
    PSX_RESUME(0x80023148)
    PSX_BLOCK(ctx, 0x80023148, 3 + ADVANCE_PLAIN) {
        steps(ctx, ADVANCE_PLAIN);
        li(ctx, A0, reg(ctx, S6) + 16);
        steps(ctx, 1);
        li(ctx, A1, CLUT_GROUP);
        PSX_CALL(ctx, ADVANCE_DATA, 0x80023184);
    }
    PSX_RESUME(0x80023184)
    PSX_BLOCK(ctx, 0x80023184, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800230C8, 0x80023194);
    }
    PSX_RESUME(0x80023194)
    PSX_BLOCK(ctx, 0x80023194, 12) {
        LAYERS_TRY(load_regs(ctx, here(), LOAD_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 2);
        close_frame(ctx, LOAD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Draws the layer at a0 with the zoom a1 into ordering-table entry a2 (both low halves,
// signed). s0 = the record, s1 = the zoom, s2 = the entry, s7 = 0x80080000 (the view);
// s3/s4 the integer x/y then dx/dy, then the piece index and entry; s5 = ay, then K;
// s6 = the anchor x.
//@psx routine game_layers::draw_layer 0x800231C4:0x258
//@psx game 0x800231C4 game_layers::draw_layer
//@psx game-resume 0x80023208 game_layers::draw_layer
//@psx game-resume 0x80023214 game_layers::draw_layer
//@psx game-resume 0x80023228 game_layers::draw_layer
//@psx game-resume 0x80023234 game_layers::draw_layer
//@psx game-resume 0x8002326C game_layers::draw_layer
//@psx game-resume 0x80023280 game_layers::draw_layer
//@psx game-resume 0x800232C8 game_layers::draw_layer
//@psx game-resume 0x80023320 game_layers::draw_layer
//@psx game-resume 0x800233DC game_layers::draw_layer
//@psx game-resume 0x800233EC game_layers::draw_layer
void draw_layer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_LAYER)
    // addiu sp, -88; sw s0-s7, ra; move s0, a0; sll s1, a1, 16; sra s1, 16; move s2, a2;
    // lui s7, 0x8008; jal to integer; lw a0, 0x14(s0)
    PSX_BLOCK(ctx, 0x800231C4, 17) {
        open_frame(ctx, DRAW_FRAME);
        LAYERS_TRY(save_regs(ctx, here(), DRAW_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1) << 16);
        li(ctx, S1, sx16(reg(ctx, S1) >> 16));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, S7, VIEW_HI);
        steps(ctx, 1);
        LAYERS_TRY(lw_at(ctx, A0, S0, REC_X));
        PSX_CALL(ctx, TO_INTEGER, 0x80023208);
    }
    // move s3, v0; jal; lw a0, view x
    PSX_RESUME(0x80023208)
    PSX_BLOCK(ctx, 0x80023208, 3) {
        li(ctx, S3, reg(ctx, V0));
        steps(ctx, 1);
        LAYERS_TRY(lw_at(ctx, A0, S7, VIEW_X));
        PSX_CALL(ctx, TO_INTEGER, 0x80023214);
    }
    // subu s3, s3, v0 (dx); lw a0, 0x18(s0); sw s1, 20(sp); jal; nop
    PSX_RESUME(0x80023214)
    PSX_BLOCK(ctx, 0x80023214, 5) {
        li(ctx, S3, reg(ctx, S3) - reg(ctx, V0));
        LAYERS_TRY(lw_at(ctx, A0, S0, REC_Y));
        LAYERS_TRY(sw_at(ctx, S1, SP, ARG_Z));
        steps(ctx, 2);
        PSX_CALL(ctx, TO_INTEGER, 0x80023228);
    }
    PSX_RESUME(0x80023228)
    PSX_BLOCK(ctx, 0x80023228, 3) {
        li(ctx, S4, reg(ctx, V0));
        steps(ctx, 1);
        LAYERS_TRY(lw_at(ctx, A0, S7, VIEW_Y));
        PSX_CALL(ctx, TO_INTEGER, 0x80023234);
    }
    // dy; ax = x offset + dx and ay = y offset + dy as halves; interpolate(view centre x, ax, z)
    PSX_RESUME(0x80023234)
    PSX_BLOCK(ctx, 0x80023234, 14) {
        li(ctx, S4, reg(ctx, S4) - reg(ctx, V0));
        LAYERS_TRY(lh_at(ctx, V0, S0, REC_OFFSET_X, true));
        LAYERS_TRY(lh_at(ctx, V1, S0, REC_OFFSET_Y, true));
        li(ctx, A1, reg(ctx, V0) + reg(ctx, S3));
        li(ctx, A1, reg(ctx, A1) << 16);
        li(ctx, A1, sx16(reg(ctx, A1) >> 16));
        li(ctx, S5, reg(ctx, V1) + reg(ctx, S4));
        li(ctx, S5, reg(ctx, S5) << 16);
        li(ctx, S5, sx16(reg(ctx, S5) >> 16));
        LAYERS_TRY(lh_at(ctx, A0, S7, VIEW_CENTRE_X, true));
        li(ctx, A2, reg(ctx, S1));
        steps(ctx, 3);
        PSX_CALL(ctx, INTERPOLATE, 0x8002326C);
    }
    // move s6, v0; lh a0, view centre y; move a1, s5; jal; move a2, s1
    PSX_RESUME(0x8002326C)
    PSX_BLOCK(ctx, 0x8002326C, 5) {
        li(ctx, S6, reg(ctx, V0));
        LAYERS_TRY(lh_at(ctx, A0, S7, VIEW_CENTRE_Y, true));
        li(ctx, A1, reg(ctx, S5));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S1));
        PSX_CALL(ctx, INTERPOLATE, 0x80023280);
    }
    // sx = dx + (ix - (x offset + dx)), sy likewise (stored as words; their halves are read);
    // the entry as a signed half; K; the first entry; blez K, out
    PSX_RESUME(0x80023280)
    PSX_BLOCK(ctx, 0x80023280, 18) {
        LAYERS_TRY(lh_at(ctx, V1, S0, REC_OFFSET_X, true));
        LAYERS_TRY(lh_at(ctx, A0, S0, REC_OFFSET_Y, true));
        li(ctx, T0, reg(ctx, V1) + reg(ctx, S3));
        li(ctx, T0, reg(ctx, S6) - reg(ctx, T0));
        li(ctx, T0, reg(ctx, S3) + reg(ctx, T0));
        li(ctx, T1, reg(ctx, A0) + reg(ctx, S4));
        li(ctx, T1, reg(ctx, V0) - reg(ctx, T1));
        li(ctx, T1, reg(ctx, S4) + reg(ctx, T1));
        LAYERS_TRY(sw_at(ctx, T0, SP, ARG_SX));
        LAYERS_TRY(sw_at(ctx, T1, SP, ARG_SY));
        li(ctx, T2, reg(ctx, S2) << 16);
        li(ctx, T2, sx16(reg(ctx, T2) >> 16));
        LAYERS_TRY(sw_at(ctx, T2, SP, ARG_T));
        LAYERS_TRY(lw_at(ctx, S5, S0, REC_PIECES));
        li(ctx, S3, 0);
        li(ctx, S4, reg(ctx, S0) + REC_ENTRIES);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, S5) <= 0, 0x800233EC, 0x800232C8);
    }
    // Piece: the screen rectangle at sp+32; texture page of the piece's VRAM position
    PSX_RESUME(0x800232C8)
    PSX_BLOCK(ctx, 0x800232C8, 19 + PIECE_RECT_PLAIN) {
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_X, true));
        LAYERS_TRY(lh_at(ctx, V1, S0, REC_OFFSET_X, true));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        LAYERS_TRY(sh_at(ctx, V0, SP, SCREEN));
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_Y, true));
        LAYERS_TRY(lh_at(ctx, V1, S0, REC_OFFSET_Y, true));
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        LAYERS_TRY(sh_at(ctx, V0, SP, SCREEN + 2));
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_W, true));
        LAYERS_TRY(sh_at(ctx, V0, SP, SCREEN + 4));
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_H, true));
        LAYERS_TRY(sh_at(ctx, V0, SP, SCREEN + 6));
        li(ctx, A0, 0);
        li(ctx, A1, 0);
        LAYERS_TRY(lh_at(ctx, A2, S4, PIECE_VRAM_X, true));
        LAYERS_TRY(lh_at(ctx, A3, S4, PIECE_VRAM_Y, true));
        steps(ctx, PIECE_RECT_PLAIN + 3);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x80023320);
    }
    // The pair (CLUT id, page); the texture rectangle: u = 4 x (VRAM x rem 64), v = VRAM y
    // rem 256, width, height; jal emit quad; move a3, zero
    PSX_RESUME(0x80023320)
    PSX_BLOCK(ctx, 0x80023320, 19 + 2 * REMAINDER_PLAIN + 4) {
        LAYERS_TRY(lh_at(ctx, V1, S0, REC_CLUT, false));
        LAYERS_TRY(sh_at(ctx, V1, SP, PAIR));
        LAYERS_TRY(sh_at(ctx, V0, SP, PAIR + 2));
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_VRAM_X, true));
        li(ctx, T0, 64);
        remainder(ctx);
        li(ctx, V0, reg(ctx, V0) << 2);
        LAYERS_TRY(sh_at(ctx, V0, SP, TEXTURE));
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_VRAM_Y, true));
        li(ctx, T0, 256);
        remainder(ctx);
        LAYERS_TRY(sh_at(ctx, V0, SP, TEXTURE + 2));
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_W, true));
        LAYERS_TRY(sh_at(ctx, V0, SP, TEXTURE + 4));
        LAYERS_TRY(lh_at(ctx, V0, S4, PIECE_H, true));
        LAYERS_TRY(sh_at(ctx, V0, SP, TEXTURE + 6));
        li(ctx, A0, addr(ctx, SP, SCREEN));
        li(ctx, A1, addr(ctx, SP, TEXTURE));
        li(ctx, A2, addr(ctx, SP, PAIR));
        steps(ctx, 5);
        li(ctx, A3, 0);
        PSX_CALL(ctx, EMIT_MOVED_QUAD, 0x800233DC);
    }
    // addiu s3, 1; slt v0, s3, s5; bne v0, zero, piece; addiu s4, 12
    PSX_RESUME(0x800233DC)
    PSX_BLOCK(ctx, 0x800233DC, 4) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < sreg(ctx, S5) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, S4, reg(ctx, S4) + PIECE_SIZE);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800232C8, 0x800233EC);
    }
    PSX_RESUME(0x800233EC)
    PSX_BLOCK(ctx, 0x800233EC, 12) {
        LAYERS_TRY(load_regs(ctx, here(), DRAW_SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 2);
        close_frame(ctx, DRAW_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the anchor y of the layer at a0 under the view's zoom, sign-extended from 16 bits.
//@psx routine game_layers::layer_anchor_y 0x8002341C:0x78
//@psx game 0x8002341C game_layers::layer_anchor_y
//@psx game-resume 0x80023440 game_layers::layer_anchor_y
//@psx game-resume 0x80023450 game_layers::layer_anchor_y
//@psx game-resume 0x80023470 game_layers::layer_anchor_y
void layer_anchor_y(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LAYER_ANCHOR_Y)
    // addiu sp, -32; sw s0-s2, ra; move s0, a0; lui s2, 0x8008; jal to integer; lw a0, 0x18(a0)
    PSX_BLOCK(ctx, 0x8002341C, 9) {
        open_frame(ctx, 32);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S2, VIEW_HI);
        steps(ctx, 1);
        LAYERS_TRY(lw_at(ctx, A0, A0, REC_Y));
        PSX_CALL(ctx, TO_INTEGER, 0x80023440);
    }
    // move s1, v0; nop; jal; lw a0, view y
    PSX_RESUME(0x80023440)
    PSX_BLOCK(ctx, 0x80023440, 4) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 2);
        LAYERS_TRY(lw_at(ctx, A0, S2, VIEW_Y));
        PSX_CALL(ctx, TO_INTEGER, 0x80023450);
    }
    // subu v0, s1, v0; lh v1, 0x1E(s0); lh a0, centre y; addu a1, v1, v0; lh a2, zoom;
    // sll a1, 16; jal interpolate; sra a1, 16
    PSX_RESUME(0x80023450)
    PSX_BLOCK(ctx, 0x80023450, 8) {
        li(ctx, V0, reg(ctx, S1) - reg(ctx, V0));
        LAYERS_TRY(lh_at(ctx, V1, S0, REC_OFFSET_Y, true));
        LAYERS_TRY(lh_at(ctx, A0, S2, VIEW_CENTRE_Y, true));
        li(ctx, A1, reg(ctx, V1) + reg(ctx, V0));
        LAYERS_TRY(lh_at(ctx, A2, S2, VIEW_ZOOM_HALF, true));
        li(ctx, A1, reg(ctx, A1) << 16);
        steps(ctx, 1);
        li(ctx, A1, sx16(reg(ctx, A1) >> 16));
        PSX_CALL(ctx, INTERPOLATE, 0x80023470);
    }
    // sll v0, 16; sra v0, 16; lw ra, s2, s1, s0; nop; jr ra; addiu sp, 32
    PSX_RESUME(0x80023470)
    PSX_BLOCK(ctx, 0x80023470, 9) {
        li(ctx, V0, reg(ctx, V0) << 16);
        li(ctx, V0, sx16(reg(ctx, V0) >> 16));
        LAYERS_TRY(lw_at(ctx, RA, SP, 28) && lw_at(ctx, S2, SP, 24) && lw_at(ctx, S1, SP, 20) &&
                   lw_at(ctx, S0, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Draws every layer of the list: layer i into ordering-table entry i with the view's zoom;
// the count is read again after each layer.
//@psx routine game_layers::draw_all_layers 0x800237EC:0x80
//@psx game 0x800237EC game_layers::draw_all_layers
//@psx game-resume 0x80023808 game_layers::draw_all_layers
//@psx game-resume 0x80023838 game_layers::draw_all_layers
//@psx game-resume 0x80023850 game_layers::draw_all_layers
void draw_all_layers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DRAW_ALL_LAYERS)
    // addiu sp, -24; sw s0, 16; sw ra, 20; lw v0, count; nop; blez v0, out; move s0, zero
    PSX_BLOCK(ctx, 0x800237EC, 7) {
        open_frame(ctx, 24);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, RA}));
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_LAYER_COUNT));
        steps(ctx, 2);
        li(ctx, S0, 0);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80023850, 0x80023808);
    }
    // sll v0, s0, 2; lui at; addu at, v0; lw a0, list(at); lui v1, 0x8008; lh a1, zoom(v1);
    // sll a2, s0, 16; the guest's moves (estimate); jal draw layer; sra a2, 16
    PSX_RESUME(0x80023808)
    PSX_BLOCK(ctx, 0x80023808, 12) {
        li(ctx, V0, reg(ctx, S0) << 2);
        li(ctx, AT, hi_part(LAYER_LIST));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        LAYERS_TRY(lw_at(ctx, A0, AT, lo_part(LAYER_LIST)));
        li(ctx, V1, VIEW_HI);
        LAYERS_TRY(lh_at(ctx, A1, V1, VIEW_ZOOM_HALF, true));
        li(ctx, A2, reg(ctx, S0) << 16);
        steps(ctx, 4);
        li(ctx, A2, sx16(reg(ctx, A2) >> 16));
        PSX_CALL(ctx, DRAW_LAYER, 0x80023838);
    }
    // addiu s0, 1; lw v0, count; nop; slt v0, s0, v0; bne v0, zero, loop; nop
    PSX_RESUME(0x80023838)
    PSX_BLOCK(ctx, 0x80023838, 6) {
        li(ctx, S0, reg(ctx, S0) + 1);
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_LAYER_COUNT));
        steps(ctx, 1);
        li(ctx, V0, sreg(ctx, S0) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80023808, 0x80023850);
    }
    // lw ra, 20; lw s0, 16; jr ra; addiu sp, 24
    PSX_RESUME(0x80023850)
    PSX_BLOCK(ctx, 0x80023850, 4) {
        LAYERS_TRY(load_regs(ctx, here(), 16, {S0, RA}));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_layers
