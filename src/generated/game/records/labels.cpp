// The six label sprites, their draw modes and the white screen tile: two initialisers build them
// for both display buffers, five link routines place label 2 where they say and link their
// labels and draw mode into one ordering-table entry of the buffer being built.
#include "texts.h"

namespace game_records {

using namespace rk;

namespace {

constexpr uint32_t TEXTURE_PAGE = 0x8006BD3C;
constexpr uint32_t BUILD_DRAW_MODE = 0x80069F7C;
constexpr uint32_t CLUT_ID = 0x8006BD7C;
constexpr uint32_t INIT_RECT = 0x8006BF7C;
constexpr uint32_t INIT_FLAT_RECT = 0x8006BFBC;
constexpr uint32_t SET_SEMI_TRANSPARENT = 0x8006BDFC;
constexpr uint32_t SET_RAW_TEXTURE = 0x8006BE2C;
constexpr uint32_t LABEL_TAIL = 0x8002AD68;

constexpr uint32_t LABEL_CLUT_X = 0xA0, LABEL_CLUT_Y = 0x1FF;
constexpr uint32_t LABEL_MODE = 0x80090E60, LABEL_6_MODE = 0x80090FC0;
constexpr uint32_t LABEL_1 = 0x80090E80, LABEL_2 = 0x80090EB0, LABEL_3 = 0x80090EE0, LABEL_4 = 0x80090F10,
                   LABEL_5 = 0x80090F40, LABEL_6 = 0x80090F70, WHITE_TILE = 0x80090FA0;
constexpr uint32_t LABEL_STRIDE = 20, MODE_STRIDE = 12, TILE_STRIDE = 16;
constexpr uint32_t ENTRY_20 = 4 * 20, ENTRY_29 = 4 * 29, ENTRY_31 = 4 * 31;
constexpr uint32_t LABEL_GREY = 0x80;
// Estimate: an ordering-table entry and a primitive of the buffer being built (two scaled
// addresses with their bases).
constexpr uint32_t LINK_ADDRESSES_PLAIN = 10;

// Texture page of the label image: (0, 1, 0x80, 0x1E0).
void label_page_arguments(CPUState* ctx)
{
    li(ctx, A0, 0);
    li(ctx, A1, 1);
    li(ctx, A2, 0x80);
    steps(ctx, 1);  // jal
    li(ctx, A3, 0x1E0);
}

// A label's fields (s2 = label, s1 = clut): grey, v, u 0, width, height 8, clut, x, y.
bool label_fields(CPUState* ctx, uint32_t v, uint32_t width, uint32_t x, uint32_t y)
{
    li(ctx, V0, LABEL_GREY);
    sb_at(ctx, V0, S2, 4);
    sb_at(ctx, V0, S2, 5);
    sb_at(ctx, V0, S2, 6);
    li(ctx, V0, v);
    sb_at(ctx, V0, S2, GLYPH_V);
    sb_at(ctx, ZERO, S2, GLYPH_U);
    li(ctx, V0, width);
    if (!sh_at(ctx, V0, S2, GLYPH_W))
        return false;
    li(ctx, V0, 8);
    if (!sh_at(ctx, V0, S2, GLYPH_H) || !sh_at(ctx, S1, S2, GLYPH_CLUT))
        return false;
    li(ctx, V0, x);
    if (!sh_at(ctx, V0, S2, GLYPH_X))
        return false;
    li(ctx, V0, y);
    return sh_at(ctx, V0, S2, GLYPH_Y);
}

// lw v0, buffer index; a0 := entry of buffer b; a1 := base + stride x b; jal; nop.
bool link_arguments(CPUState* ctx, uint32_t entry_offset, uint32_t base, uint32_t stride)
{
    if (!lw_at(ctx, V0, GP, BUFFER_INDEX_GP))
        return false;
    steps(ctx, LINK_ADDRESSES_PLAIN + 2);  // ...; jal; nop
    const uint32_t b = reg(ctx, V0);
    set(ctx, A0, ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + entry_offset);
    set(ctx, A1, base + stride * b);
    return true;
}

// Label 2 (a1) moved to (x, 16).
bool place_label_2(CPUState* ctx, uint32_t x)
{
    li(ctx, V1, x);
    if (!sh_at(ctx, V1, A1, GLYPH_X))
        return false;
    li(ctx, V1, 16);
    return sh_at(ctx, V1, A1, GLYPH_Y);
}

} // namespace

// Labels 1 to 5 and their draw mode, for both buffers (order 1, 5, 4, 2, 3); the buffer
// counter is the frame word +0x18. s0 = 20b, s1 = clut, s2 = label, s3 = b. Frame 0x48:
// s0-s3 +0x30-+0x3C, ra +0x40.
//@psx routine game_records::setup_labels 0x8002A9EC:0x2BC
//@psx game 0x8002A9EC game_records::setup_labels
//@psx game-resume 0x8002AA08 game_records::setup_labels
//@psx game-resume 0x8002AA1C game_records::setup_labels
//@psx game-resume 0x8002AA40 game_records::setup_labels
//@psx game-resume 0x8002AA4C game_records::setup_labels
//@psx game-resume 0x8002AA68 game_records::setup_labels
//@psx game-resume 0x8002AA74 game_records::setup_labels
//@psx game-resume 0x8002AA80 game_records::setup_labels
//@psx game-resume 0x8002AAD4 game_records::setup_labels
//@psx game-resume 0x8002AAE0 game_records::setup_labels
//@psx game-resume 0x8002AAEC game_records::setup_labels
//@psx game-resume 0x8002AB40 game_records::setup_labels
//@psx game-resume 0x8002AB4C game_records::setup_labels
//@psx game-resume 0x8002AB58 game_records::setup_labels
//@psx game-resume 0x8002ABAC game_records::setup_labels
//@psx game-resume 0x8002ABB8 game_records::setup_labels
//@psx game-resume 0x8002ABC4 game_records::setup_labels
//@psx game-resume 0x8002AC18 game_records::setup_labels
//@psx game-resume 0x8002AC24 game_records::setup_labels
//@psx game-resume 0x8002AC30 game_records::setup_labels
//@psx game-resume 0x8002AC88 game_records::setup_labels
void setup_labels(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002A9EC)
    PSX_BLOCK(ctx, 0x8002A9EC, 7) {
        open_frame(ctx, 0x48);
        RECORDS_TRY(save_regs(ctx, here(), 0x30, {S0, S1, S2, S3, RA}));
        RECORDS_TRY(sw_at(ctx, ZERO, SP, 0x18));
        PSX_GOTO(ctx, 0x8002AA08);
    }
    PSX_RESUME(0x8002AA08)
    PSX_BLOCK(ctx, 0x8002AA08, 5) {
        label_page_arguments(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8002AA1C);
    }
    PSX_RESUME(0x8002AA1C)
    PSX_BLOCK(ctx, 0x8002AA1C, 9) {
        RECORDS_TRY(lw_at(ctx, S3, SP, 0x18));
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 3);
        set(ctx, A0, LABEL_MODE + 12 * reg(ctx, S3));
        RECORDS_TRY(sw_at(ctx, ZERO, SP, 16));
        li(ctx, A1, 0);
        steps(ctx, 1);  // jal
        li(ctx, A2, 0);
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x8002AA40);
    }
    PSX_RESUME(0x8002AA40)
    PSX_BLOCK(ctx, 0x8002AA40, 3) {
        li(ctx, A0, LABEL_CLUT_X);
        steps(ctx, 1);  // jal
        li(ctx, A1, LABEL_CLUT_Y);
        PSX_CALL(ctx, CLUT_ID, 0x8002AA4C);
    }
    PSX_RESUME(0x8002AA4C)
    PSX_BLOCK(ctx, 0x8002AA4C, 7) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, S3) * 20);
        li(ctx, S2, 0x80090E80u & 0xFFFF0000u);
        li(ctx, S2, 0x80090E80u + reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT, 0x8002AA68);
    }
    // Label 1.
    PSX_RESUME(0x8002AA68)
    PSX_BLOCK(ctx, 0x8002AA68, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002AA74);
    }
    PSX_RESUME(0x8002AA74)
    PSX_BLOCK(ctx, 0x8002AA74, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002AA80);
    }
    PSX_RESUME(0x8002AA80)
    PSX_BLOCK(ctx, 0x8002AA80, 21) {
        RECORDS_TRY(label_fields(ctx, 0xF8, 56, 16, 16));
        li(ctx, S2, 0x80090F40u & 0xFFFF0000u);
        li(ctx, S2, 0x80090F40u);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT, 0x8002AAD4);
    }
    // Label 5.
    PSX_RESUME(0x8002AAD4)
    PSX_BLOCK(ctx, 0x8002AAD4, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002AAE0);
    }
    PSX_RESUME(0x8002AAE0)
    PSX_BLOCK(ctx, 0x8002AAE0, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002AAEC);
    }
    PSX_RESUME(0x8002AAEC)
    PSX_BLOCK(ctx, 0x8002AAEC, 21) {
        RECORDS_TRY(label_fields(ctx, 0xC8, 96, 80, 15));
        li(ctx, S2, 0x80090F10u & 0xFFFF0000u);
        li(ctx, S2, 0x80090F10u);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT, 0x8002AB40);
    }
    // Label 4.
    PSX_RESUME(0x8002AB40)
    PSX_BLOCK(ctx, 0x8002AB40, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002AB4C);
    }
    PSX_RESUME(0x8002AB4C)
    PSX_BLOCK(ctx, 0x8002AB4C, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002AB58);
    }
    PSX_RESUME(0x8002AB58)
    PSX_BLOCK(ctx, 0x8002AB58, 21) {
        RECORDS_TRY(label_fields(ctx, 0xE0, 72, 16, 16));
        li(ctx, S2, 0x80090EB0u & 0xFFFF0000u);
        li(ctx, S2, 0x80090EB0u);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT, 0x8002ABAC);
    }
    // Label 2.
    PSX_RESUME(0x8002ABAC)
    PSX_BLOCK(ctx, 0x8002ABAC, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002ABB8);
    }
    PSX_RESUME(0x8002ABB8)
    PSX_BLOCK(ctx, 0x8002ABB8, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002ABC4);
    }
    PSX_RESUME(0x8002ABC4)
    PSX_BLOCK(ctx, 0x8002ABC4, 21) {
        RECORDS_TRY(label_fields(ctx, 0xE8, 64, 80, 16));
        li(ctx, S2, 0x80090EE0u & 0xFFFF0000u);
        li(ctx, S2, 0x80090EE0u);
        li(ctx, S2, reg(ctx, S2) + reg(ctx, S0));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT, 0x8002AC18);
    }
    // Label 3.
    PSX_RESUME(0x8002AC18)
    PSX_BLOCK(ctx, 0x8002AC18, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 0);
        PSX_CALL(ctx, SET_SEMI_TRANSPARENT, 0x8002AC24);
    }
    PSX_RESUME(0x8002AC24)
    PSX_BLOCK(ctx, 0x8002AC24, 3) {
        li(ctx, A0, reg(ctx, S2));
        steps(ctx, 1);  // jal
        li(ctx, A1, 1);
        PSX_CALL(ctx, SET_RAW_TEXTURE, 0x8002AC30);
    }
    PSX_RESUME(0x8002AC30)
    PSX_BLOCK(ctx, 0x8002AC30, 22) {
        RECORDS_TRY(label_fields(ctx, 0xF0, 72, 144, 16));
        RECORDS_TRY(lw_at(ctx, V0, SP, 0x18));
        li(ctx, V0, reg(ctx, V0) + 1);
        RECORDS_TRY(sw_at(ctx, V0, SP, 0x18));
        li(ctx, V0, sreg(ctx, V0) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002AA08, 0x8002AC88);
    }
    PSX_RESUME(0x8002AC88)
    PSX_BLOCK(ctx, 0x8002AC88, 7) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x40));
        RECORDS_TRY(load_regs(ctx, here(), 0x30, {S0, S1, S2, S3}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Labels 2 (moved to (80, 16)) and 3 and the label draw mode into entry 20; the last link
// returns to the separate tail routine after this one. Frame 24: s0 +0x10, ra +0x14.
//@psx routine game_records::link_menu_labels 0x8002ACA8:0xC0
//@psx game 0x8002ACA8 game_records::link_menu_labels
//@psx game-resume 0x8002ACFC game_records::link_menu_labels
//@psx game-resume 0x8002AD30 game_records::link_menu_labels
void link_menu_labels(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002ACA8)
    PSX_BLOCK(ctx, 0x8002ACA8, 21) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 0x10));
        RECORDS_TRY(sw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(link_arguments(ctx, ENTRY_20, LABEL_2, LABEL_STRIDE));
        RECORDS_TRY(place_label_2(ctx, 80));
        steps(ctx, 1);  // move s0, v0
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002ACFC);
    }
    PSX_RESUME(0x8002ACFC)
    PSX_BLOCK(ctx, 0x8002ACFC, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_20, LABEL_3, LABEL_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002AD30);
    }
    PSX_RESUME(0x8002AD30)
    PSX_BLOCK(ctx, 0x8002AD30, 14) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_20, LABEL_MODE, MODE_STRIDE));
        steps(ctx, 1);  // move s0, v0
        PSX_CALL(ctx, LINK_PRIMITIVE, LABEL_TAIL);
    }
    PSX_ROUTINE_END(ctx)
}

// The tail of the menu-label link: restores ra and s0, releases the 24-byte frame, returns.
//@psx routine game_records::link_menu_labels_tail 0x8002AD68:0x14
//@psx game 0x8002AD68 game_records::link_menu_labels_tail
void link_menu_labels_tail(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LABEL_TAIL)
    PSX_BLOCK(ctx, 0x8002AD68, 5) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Label 2 (moved to (124, 16)) and the label draw mode into entry 20. Frame 24 as above.
//@psx routine game_records::link_label_2 0x8002AD7C:0xAC
//@psx game 0x8002AD7C game_records::link_label_2
//@psx game-resume 0x8002ADD0 game_records::link_label_2
//@psx game-resume 0x8002AE04 game_records::link_label_2
void link_label_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002AD7C)
    PSX_BLOCK(ctx, 0x8002AD7C, 21) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 0x10));
        RECORDS_TRY(sw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(link_arguments(ctx, ENTRY_20, LABEL_2, LABEL_STRIDE));
        RECORDS_TRY(place_label_2(ctx, 124));
        steps(ctx, 1);  // move s0, v0
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002ADD0);
    }
    PSX_RESUME(0x8002ADD0)
    PSX_BLOCK(ctx, 0x8002ADD0, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_20, LABEL_MODE, MODE_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002AE04);
    }
    PSX_RESUME(0x8002AE04)
    PSX_BLOCK(ctx, 0x8002AE04, 5) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Label 6 with its draw mode and the white screen tile, for both buffers; label 6 keeps GP0
// code 0x64 (no flag calls). s1 = clut, s2 = primitive, s3 = b. Frame 0x30: s0-s3 +0x18-+0x24,
// ra +0x28.
//@psx routine game_records::setup_label_6 0x8002AE28:0x128
//@psx game 0x8002AE28 game_records::setup_label_6
//@psx game-resume 0x8002AE44 game_records::setup_label_6
//@psx game-resume 0x8002AE58 game_records::setup_label_6
//@psx game-resume 0x8002AE78 game_records::setup_label_6
//@psx game-resume 0x8002AE84 game_records::setup_label_6
//@psx game-resume 0x8002AE9C game_records::setup_label_6
//@psx game-resume 0x8002AEF4 game_records::setup_label_6
//@psx game-resume 0x8002AF2C game_records::setup_label_6
void setup_label_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002AE28)
    PSX_BLOCK(ctx, 0x8002AE28, 7) {
        open_frame(ctx, 0x30);
        RECORDS_TRY(save_regs(ctx, here(), 0x18, {S0, S1, S2, S3, RA}));
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x8002AE44);
    }
    PSX_RESUME(0x8002AE44)
    PSX_BLOCK(ctx, 0x8002AE44, 5) {
        label_page_arguments(ctx);
        PSX_CALL(ctx, TEXTURE_PAGE, 0x8002AE58);
    }
    PSX_RESUME(0x8002AE58)
    PSX_BLOCK(ctx, 0x8002AE58, 8) {
        li(ctx, A3, reg(ctx, V0) & 0xFFFF);
        steps(ctx, 3);
        set(ctx, A0, LABEL_6_MODE + MODE_STRIDE * reg(ctx, S3));
        RECORDS_TRY(sw_at(ctx, ZERO, SP, 16));
        li(ctx, A1, 0);
        steps(ctx, 1);  // jal
        li(ctx, A2, 0);
        PSX_CALL(ctx, BUILD_DRAW_MODE, 0x8002AE78);
    }
    PSX_RESUME(0x8002AE78)
    PSX_BLOCK(ctx, 0x8002AE78, 3) {
        li(ctx, A0, LABEL_CLUT_X);
        steps(ctx, 1);  // jal
        li(ctx, A1, LABEL_CLUT_Y);
        PSX_CALL(ctx, CLUT_ID, 0x8002AE84);
    }
    PSX_RESUME(0x8002AE84)
    PSX_BLOCK(ctx, 0x8002AE84, 6) {
        li(ctx, S1, reg(ctx, V0));
        steps(ctx, 2);
        li(ctx, S2, LABEL_6 + LABEL_STRIDE * reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_RECT, 0x8002AE9C);
    }
    PSX_RESUME(0x8002AE9C)
    PSX_BLOCK(ctx, 0x8002AE9C, 22) {
        RECORDS_TRY(label_fields(ctx, 0xD0, 104, 20, 24));
        steps(ctx, 3);
        li(ctx, S2, WHITE_TILE + TILE_STRIDE * reg(ctx, S3));
        steps(ctx, 1);  // jal
        li(ctx, A0, reg(ctx, S2));
        PSX_CALL(ctx, INIT_FLAT_RECT, 0x8002AEF4);
    }
    PSX_RESUME(0x8002AEF4)
    PSX_BLOCK(ctx, 0x8002AEF4, 14) {
        li(ctx, V0, 320);
        RECORDS_TRY(sh_at(ctx, V0, S2, 0xC));
        li(ctx, V0, 240);
        RECORDS_TRY(sh_at(ctx, V0, S2, 0xE));
        RECORDS_TRY(sh_at(ctx, ZERO, S2, 8));
        RECORDS_TRY(sh_at(ctx, ZERO, S2, 0xA));
        li(ctx, V0, 0xFF);
        sb_at(ctx, V0, S2, 4);
        sb_at(ctx, V0, S2, 5);
        sb_at(ctx, V0, S2, 6);
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, sreg(ctx, S3) < 2 ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002AE44, 0x8002AF2C);
    }
    PSX_RESUME(0x8002AF2C)
    PSX_BLOCK(ctx, 0x8002AF2C, 7) {
        RECORDS_TRY(load_regs(ctx, here(), 0x18, {S0, S1, S2, S3, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 0x30);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Label 6 and its draw mode into entry 31, then the white screen tile when a0 is non-zero.
// s1 = a0. Frame 32: s0 +0x10, s1 +0x14, ra +0x18.
//@psx routine game_records::link_label_6 0x8002AF50:0xCC
//@psx game 0x8002AF50 game_records::link_label_6
//@psx game-resume 0x8002AF98 game_records::link_label_6
//@psx game-resume 0x8002AFCC game_records::link_label_6
//@psx game-resume 0x8002AFD4 game_records::link_label_6
//@psx game-resume 0x8002B008 game_records::link_label_6
void link_label_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002AF50)
    PSX_BLOCK(ctx, 0x8002AF50, 18) {
        open_frame(ctx, 32);
        RECORDS_TRY(save_regs(ctx, here(), 0x10, {S0, S1, RA}));
        li(ctx, S1, reg(ctx, A0));
        RECORDS_TRY(link_arguments(ctx, ENTRY_31, LABEL_6, LABEL_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002AF98);
    }
    PSX_RESUME(0x8002AF98)
    PSX_BLOCK(ctx, 0x8002AF98, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_31, LABEL_6_MODE, MODE_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002AFCC);
    }
    PSX_RESUME(0x8002AFCC)
    PSX_BLOCK(ctx, 0x8002AFCC, 2) {
        steps(ctx, 2);  // beq s1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S1) == 0, 0x8002B008, 0x8002AFD4);
    }
    PSX_RESUME(0x8002AFD4)
    PSX_BLOCK(ctx, 0x8002AFD4, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_31, WHITE_TILE, TILE_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002B008);
    }
    PSX_RESUME(0x8002B008)
    PSX_BLOCK(ctx, 0x8002B008, 5) {
        RECORDS_TRY(load_regs(ctx, here(), 0x10, {S0, S1, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Labels 4 and 3 and the label draw mode into entry 29. Frame 24: s0 +0x10, ra +0x14.
//@psx routine game_records::link_option_labels 0x8002B01C:0xC4
//@psx game 0x8002B01C game_records::link_option_labels
//@psx game-resume 0x8002B05C game_records::link_option_labels
//@psx game-resume 0x8002B090 game_records::link_option_labels
//@psx game-resume 0x8002B0C4 game_records::link_option_labels
void link_option_labels(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B01C)
    PSX_BLOCK(ctx, 0x8002B01C, 16) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 0x10));
        RECORDS_TRY(sw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(link_arguments(ctx, ENTRY_29, LABEL_4, LABEL_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002B05C);
    }
    PSX_RESUME(0x8002B05C)
    PSX_BLOCK(ctx, 0x8002B05C, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_29, LABEL_3, LABEL_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002B090);
    }
    PSX_RESUME(0x8002B090)
    PSX_BLOCK(ctx, 0x8002B090, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_29, LABEL_MODE, MODE_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002B0C4);
    }
    PSX_RESUME(0x8002B0C4)
    PSX_BLOCK(ctx, 0x8002B0C4, 5) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Labels 1 and 5 and the label draw mode into entry 29. Frame 24: s0 +0x10, ra +0x14.
//@psx routine game_records::link_selection_labels 0x8002B0E0:0xC4
//@psx game 0x8002B0E0 game_records::link_selection_labels
//@psx game-resume 0x8002B120 game_records::link_selection_labels
//@psx game-resume 0x8002B154 game_records::link_selection_labels
//@psx game-resume 0x8002B188 game_records::link_selection_labels
void link_selection_labels(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002B0E0)
    PSX_BLOCK(ctx, 0x8002B0E0, 16) {
        open_frame(ctx, 24);
        RECORDS_TRY(sw_at(ctx, S0, SP, 0x10));
        RECORDS_TRY(sw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(link_arguments(ctx, ENTRY_29, LABEL_1, LABEL_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002B120);
    }
    PSX_RESUME(0x8002B120)
    PSX_BLOCK(ctx, 0x8002B120, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_29, LABEL_5, LABEL_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002B154);
    }
    PSX_RESUME(0x8002B154)
    PSX_BLOCK(ctx, 0x8002B154, 13) {
        RECORDS_TRY(link_arguments(ctx, ENTRY_29, LABEL_MODE, MODE_STRIDE));
        PSX_CALL(ctx, LINK_PRIMITIVE, 0x8002B188);
    }
    PSX_RESUME(0x8002B188)
    PSX_BLOCK(ctx, 0x8002B188, 5) {
        RECORDS_TRY(lw_at(ctx, RA, SP, 0x14));
        RECORDS_TRY(lw_at(ctx, S0, SP, 0x10));
        steps(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_records
