// Primitive packet helpers: texture-page and CLUT words, linking a packet into an ordering-table
// entry, the end marker, the two command-code flag setters, the kind initialisers and the
// draw-mode packet. All are leaves: no frame, no call, only the given packet or entry touched.
#include "gpu_driver.h"

namespace sdk_gpu {

using namespace rk;

namespace {

// A kind initialiser: li v0, length; sb v0, 3(a0); li v0, code; jr ra; sb v0, 7(a0).
void init_kind(CPUState* ctx, uint32_t entry, uint32_t length, uint32_t code)
{
    PSX_ROUTINE(ctx, entry)
    PSX_BLOCK(ctx, entry, 5) {
        steps(ctx, 1);
        set(ctx, V0, length);
        sb(ctx, entry + 4, V0, A0, 3);
        steps(ctx, 2);
        set(ctx, V0, code);
        sb(ctx, entry + 16, V0, A0, 7);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The low 24 bits of a tag word: the link.
constexpr uint32_t LINK_MASK = 0x00FFFFFF;
constexpr uint32_t LENGTH_MASK = 0xFF000000;
constexpr int16_t CODE_BYTE = 7;

} // namespace

// Texture-page word (a0 colour mode, a1 blend rate, a2 x, a3 y): 15 instructions.
//@psx routine sdk_gpu::texture_page_word 0x8006BD3C:0x40
//@psx game 0x8006BD3C sdk_gpu::texture_page_word
void texture_page_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TEXTURE_PAGE)
    PSX_BLOCK(ctx, 0x8006BD3C, 15) {
        steps(ctx, 15);
        const uint32_t x = reg(ctx, A2), y = reg(ctx, A3);
        const uint32_t a0 = ((reg(ctx, A0) & 3) << 7) | ((reg(ctx, A1) & 3) << 5) | ((y & 0x100) >> 4) | ((x & 0x3FF) >> 6);
        set(ctx, A1, (reg(ctx, A1) & 3) << 5);
        set(ctx, A3, (y & 0x200) << 2);
        set(ctx, A0, a0);
        set(ctx, V0, a0 | reg(ctx, A3));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// CLUT id (a0 x, a1 y): sll v0, a1, 6; sra a0, a0, 4; andi a0, 0x3F; or v0, a0; jr ra;
// andi v0, 0xFFFF.
//@psx routine sdk_gpu::clut_id 0x8006BD7C:0x20
//@psx game 0x8006BD7C sdk_gpu::clut_id
void clut_id(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLUT_ID)
    PSX_BLOCK(ctx, 0x8006BD7C, 6) {
        steps(ctx, 6);
        set(ctx, A0, static_cast<uint32_t>(static_cast<int32_t>(reg(ctx, A0)) >> 4) & 0x3F);
        set(ctx, V0, ((reg(ctx, A1) << 6) | reg(ctx, A0)) & 0xFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Link (a0 entry, a1 packet): the packet takes over the entry's list, then the entry points at
// the packet; the entry is read again before its store. Both length bytes stay.
//@psx routine sdk_gpu::link_packet 0x8006BD9C:0x40
//@psx game 0x8006BD9C sdk_gpu::link_packet
void link_packet(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LINK_PACKET)
    PSX_BLOCK(ctx, 0x8006BD9C, 15) {
        steps(ctx, 1);  // lui t0, 0xFF00
        set(ctx, T0, LENGTH_MASK);
        GPU_TRY(lw(ctx, 0x8006BDA0, V0, A1, 0));
        GPU_TRY(lw(ctx, 0x8006BDA4, V1, A0, 0));
        steps(ctx, 5);  // lui t1; ori t1; and v0; and v1; or v0
        set(ctx, T1, LINK_MASK);
        set(ctx, V0, (reg(ctx, V0) & LENGTH_MASK) | (reg(ctx, V1) & LINK_MASK));
        set(ctx, V1, reg(ctx, V1) & LINK_MASK);
        GPU_TRY(sw(ctx, 0x8006BDBC, V0, A1, 0));
        GPU_TRY(lw(ctx, 0x8006BDC0, V0, A0, 0));
        steps(ctx, 4);  // and a1, t1; and v0, t0; or v0, a1; jr ra
        set(ctx, A1, reg(ctx, A1) & LINK_MASK);
        set(ctx, V0, (reg(ctx, V0) & LENGTH_MASK) | reg(ctx, A1));
        GPU_TRY(sw(ctx, 0x8006BDD4, V0, A0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// End marker (a0 packet): lw v0; lui at; ori at; or v0, at; jr ra; sw v0.
//@psx routine sdk_gpu::end_packet 0x8006BDDC:0x20
//@psx game 0x8006BDDC sdk_gpu::end_packet
void end_packet(CPUState* ctx)
{
    PSX_ROUTINE(ctx, END_PACKET)
    PSX_BLOCK(ctx, 0x8006BDDC, 6) {
        GPU_TRY(lw(ctx, 0x8006BDDC, V0, A0, 0));
        steps(ctx, 4);
        set(ctx, AT, LINK_MASK);
        set(ctx, V0, reg(ctx, V0) | LINK_MASK);
        GPU_TRY(sw(ctx, 0x8006BDF0, V0, A0, 0));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Semi-transparency flag (a0 packet, a1 flag): bit 1 of the code byte set or cleared.
// lbu v0, 7(a0); nop; beqz a1, clear; nop | ori v0, 2; jr ra; sb | andi v0, 0xFD; jr ra; sb.
//@psx routine sdk_gpu::set_semi_transparent 0x8006BDFC:0x30
//@psx game 0x8006BDFC sdk_gpu::set_semi_transparent
void set_semi_transparent(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_SEMI_TRANSPARENT)
    PSX_BLOCK(ctx, 0x8006BDFC, 4) {
        lb(ctx, V0, A0, CODE_BYTE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8006BE18, 0x8006BE0C);
    }
    PSX_RESUME(0x8006BE0C)
    PSX_BLOCK(ctx, 0x8006BE0C, 3) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0x02);
        sb(ctx, 0x8006BE14, V0, A0, CODE_BYTE);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8006BE18)
    PSX_BLOCK(ctx, 0x8006BE18, 3) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) & 0xFD);
        sb(ctx, 0x8006BE20, V0, A0, CODE_BYTE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Raw-texture flag (a0 packet, a1 flag): bit 0 of the code byte, laid out as the one above.
//@psx routine sdk_gpu::set_raw_texture 0x8006BE2C:0x30
//@psx game 0x8006BE2C sdk_gpu::set_raw_texture
void set_raw_texture(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_RAW_TEXTURE)
    PSX_BLOCK(ctx, 0x8006BE2C, 4) {
        lb(ctx, V0, A0, CODE_BYTE, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8006BE48, 0x8006BE3C);
    }
    PSX_RESUME(0x8006BE3C)
    PSX_BLOCK(ctx, 0x8006BE3C, 3) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | 0x01);
        sb(ctx, 0x8006BE44, V0, A0, CODE_BYTE);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0x8006BE48)
    PSX_BLOCK(ctx, 0x8006BE48, 3) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) & 0xFE);
        sb(ctx, 0x8006BE50, V0, A0, CODE_BYTE);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The kind initialisers (a0 packet): length at +3, code at +7.
//@psx routine sdk_gpu::init_flat_triangle 0x8006BE5C:0x20
//@psx game 0x8006BE5C sdk_gpu::init_flat_triangle
void init_flat_triangle(CPUState* ctx) { init_kind(ctx, 0x8006BE5C, 4, 0x20); }

//@psx routine sdk_gpu::init_textured_triangle 0x8006BE7C:0x20
//@psx game 0x8006BE7C sdk_gpu::init_textured_triangle
void init_textured_triangle(CPUState* ctx) { init_kind(ctx, 0x8006BE7C, 7, 0x24); }

//@psx routine sdk_gpu::init_gouraud_triangle 0x8006BE9C:0x20
//@psx game 0x8006BE9C sdk_gpu::init_gouraud_triangle
void init_gouraud_triangle(CPUState* ctx) { init_kind(ctx, 0x8006BE9C, 6, 0x30); }

//@psx routine sdk_gpu::init_flat_quad 0x8006BEBC:0x20
//@psx game 0x8006BEBC sdk_gpu::init_flat_quad
void init_flat_quad(CPUState* ctx) { init_kind(ctx, 0x8006BEBC, 5, 0x28); }

//@psx routine sdk_gpu::init_textured_quad 0x8006BEDC:0x20
//@psx game 0x8006BEDC sdk_gpu::init_textured_quad
void init_textured_quad(CPUState* ctx) { init_kind(ctx, 0x8006BEDC, 9, 0x2C); }

//@psx routine sdk_gpu::init_gouraud_quad 0x8006BEFC:0x20
//@psx game 0x8006BEFC sdk_gpu::init_gouraud_quad
void init_gouraud_quad(CPUState* ctx) { init_kind(ctx, 0x8006BEFC, 8, 0x38); }

//@psx routine sdk_gpu::init_gouraud_textured_quad 0x8006BF1C:0x20
//@psx game 0x8006BF1C sdk_gpu::init_gouraud_textured_quad
void init_gouraud_textured_quad(CPUState* ctx) { init_kind(ctx, 0x8006BF1C, 12, 0x3C); }

//@psx routine sdk_gpu::init_sprite_8 0x8006BF3C:0x20
//@psx game 0x8006BF3C sdk_gpu::init_sprite_8
void init_sprite_8(CPUState* ctx) { init_kind(ctx, 0x8006BF3C, 3, 0x74); }

//@psx routine sdk_gpu::init_sprite_16 0x8006BF5C:0x20
//@psx game 0x8006BF5C sdk_gpu::init_sprite_16
void init_sprite_16(CPUState* ctx) { init_kind(ctx, 0x8006BF5C, 3, 0x7C); }

//@psx routine sdk_gpu::init_sprite 0x8006BF7C:0x20
//@psx game 0x8006BF7C sdk_gpu::init_sprite
void init_sprite(CPUState* ctx) { init_kind(ctx, 0x8006BF7C, 4, 0x64); }

//@psx routine sdk_gpu::init_tile_8 0x8006BF9C:0x20
//@psx game 0x8006BF9C sdk_gpu::init_tile_8
void init_tile_8(CPUState* ctx) { init_kind(ctx, 0x8006BF9C, 2, 0x70); }

//@psx routine sdk_gpu::init_tile 0x8006BFBC:0x20
//@psx game 0x8006BFBC sdk_gpu::init_tile
void init_tile(CPUState* ctx) { init_kind(ctx, 0x8006BFBC, 3, 0x60); }

//@psx routine sdk_gpu::init_flat_line 0x8006BFDC:0x20
//@psx game 0x8006BFDC sdk_gpu::init_flat_line
void init_flat_line(CPUState* ctx) { init_kind(ctx, 0x8006BFDC, 3, 0x40); }

//@psx routine sdk_gpu::init_gouraud_line 0x8006BFFC:0x20
//@psx game 0x8006BFFC sdk_gpu::init_gouraud_line
void init_gouraud_line(CPUState* ctx) { init_kind(ctx, 0x8006BFFC, 4, 0x50); }

// Draw-mode packet (a0 packet, a1 draw on display, a2 dither, a3 texture page): length 1, then
// the word at +4.
// li v0, 1; sb v0, 3(a0); lui v0, 0xE100; beqz a2, +; andi a3, 0x9FF | ori v0, 0x200 |
// beqz a1, +; nop | ori v0, 0x400 | or v0, a3; jr ra; sw v0, 4(a0)
//@psx routine sdk_gpu::init_draw_mode 0x8006C01C:0x48
//@psx game 0x8006C01C sdk_gpu::init_draw_mode
void init_draw_mode(CPUState* ctx)
{
    PSX_ROUTINE(ctx, INIT_DRAW_MODE)
    PSX_BLOCK(ctx, 0x8006C01C, 5) {
        steps(ctx, 1);
        set(ctx, V0, 1);
        sb(ctx, 0x8006C020, V0, A0, 3);
        steps(ctx, 3);
        set(ctx, V0, 0xE1000000);
        const bool no_dither = reg(ctx, A2) == 0;
        set(ctx, A3, reg(ctx, A3) & 0x9FF);
        PSX_BRANCH(ctx, no_dither, 0x8006C034, 0x8006C030);
    }
    PSX_RESUME(0x8006C030)
    PSX_BLOCK(ctx, 0x8006C030, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | 0x200);
        PSX_GOTO(ctx, 0x8006C034);
    }
    PSX_RESUME(0x8006C034)
    PSX_BLOCK(ctx, 0x8006C034, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A1) == 0, 0x8006C040, 0x8006C03C);
    }
    PSX_RESUME(0x8006C03C)
    PSX_BLOCK(ctx, 0x8006C03C, 1) {
        steps(ctx, 1);
        set(ctx, V0, reg(ctx, V0) | 0x400);
        PSX_GOTO(ctx, 0x8006C040);
    }
    PSX_RESUME(0x8006C040)
    PSX_BLOCK(ctx, 0x8006C040, 3) {
        steps(ctx, 2);
        set(ctx, V0, reg(ctx, V0) | reg(ctx, A3));
        GPU_TRY(sw(ctx, 0x8006C048, V0, A0, 4));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_gpu
