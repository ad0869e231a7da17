// Two-byte character glyph lookup: a code's glyph number through the ROM's range table, and the
// ROM address of its 30-byte glyph in one of the two font sections.
#include "services.h"

namespace svc {

namespace {
constexpr uint32_t RANGE_ROW_ONE = 0xBFC0A1BC;  // row 1 of the table at 0xBFC0A1B8
constexpr uint32_t FIRST_CODE = 0x8140, CODE_SPAN = 0x1732;
constexpr uint32_t SYMBOLS = 0xBFC66000, SYMBOL_SPAN = 0x37E;
constexpr uint32_t KANJI = 0xBFC69D68, KANJI_FIRST = 0x889F, KANJI_SPAN = 0xFD3;
constexpr uint32_t GLYPH_BYTES = 30;
constexpr uint32_t GLYPH_NUMBER = 0xBFC03DE0;
} // namespace

// v1 walks the rows from row 1 until a first code above the code; the row before applies.
//@psx routine svc::glyph_number 0xBFC03DE0:0x90
//@psx bios 0x1FC03DE0 svc::glyph_number
//@psx cont svc::glyph_number 0x1FC03DE0 0xBFC03DF8
//@psx cont svc::glyph_number 0x1FC03DE0 0xBFC03E00
//@psx cont svc::glyph_number 0x1FC03DE0 0xBFC03E04
//@psx cont svc::glyph_number 0x1FC03DE0 0xBFC03E18
//@psx cont svc::glyph_number 0x1FC03DE0 0xBFC03E20
void glyph_number(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03DE0)
    PSX_BLOCK(ctx, 0xBFC03DE0, 6) {
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, A0) & 0xFFFF);
        set(ctx, V0, ((reg(ctx, A0) - FIRST_CODE) & 0xFFFF) <= CODE_SPAN ? 1 : 0);
        set(ctx, V1, RANGE_ROW_ONE & 0xFFFF0000);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC03E00, 0xBFC03DF8);
    }
    PSX_RESUME(0xBFC03DF8)
    PSX_BLOCK(ctx, 0xBFC03DF8, 2) {
        steps(ctx, 2);
        set(ctx, V0, 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC03E00)
    PSX_BLOCK(ctx, 0xBFC03E00, 1) {
        steps(ctx, 1);
        set(ctx, V1, RANGE_ROW_ONE);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC03E04)
    PSX_BLOCK(ctx, 0xBFC03E04, 5) {
        SVC_MEM(lh(ctx, 0xBFC03E04, V0, V1, 0, false));
        steps(ctx, 4);
        set(ctx, V0, reg(ctx, A0) < reg(ctx, V0) ? 1 : 0);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0xBFC03E20, 0xBFC03E18);
    }
    PSX_RESUME(0xBFC03E18)
    PSX_BLOCK(ctx, 0xBFC03E18, 2) {
        steps(ctx, 2);
        set(ctx, V1, reg(ctx, V1) + 4);
        PSX_GOTO(ctx, 0xBFC03E04);
    }
    PSX_RESUME(0xBFC03E20)
    PSX_BLOCK(ctx, 0xBFC03E20, 6) {
        SVC_MEM(lh(ctx, 0xBFC03E20, V0, V1, -4, false));
        SVC_MEM(lh(ctx, 0xBFC03E24, T0, V1, -2, false));
        steps(ctx, 4);
        set(ctx, T0, reg(ctx, A0) + reg(ctx, T0));
        set(ctx, V0, (reg(ctx, T0) - reg(ctx, V0)) & 0xFFFF);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// s0 = the section's base; the glyph number routine is called for the number.
//@psx routine svc::glyph_address 0xBFC03E70:0x90
//@psx bios 0x1FC03E70 svc::glyph_address
//@psx cont svc::glyph_address 0x1FC03E70 0xBFC03E94
//@psx cont svc::glyph_address 0x1FC03E70 0xBFC03E9C
//@psx cont svc::glyph_address 0x1FC03E70 0xBFC03EB0
//@psx cont svc::glyph_address 0x1FC03E70 0xBFC03EB8
//@psx cont svc::glyph_address 0x1FC03E70 0xBFC03ECC
//@psx cont svc::glyph_address 0x1FC03E70 0xBFC03ED0
void glyph_address(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC03E70)
    PSX_BLOCK(ctx, 0xBFC03E70, 9) {
        steps(ctx, 1);
        set(ctx, SP, reg(ctx, SP) - 24);
        SVC_MEM(sw(ctx, 0xBFC03E74, RA, SP, 20));
        SVC_MEM(sw(ctx, 0xBFC03E78, S0, SP, 16));
        steps(ctx, 6);
        set(ctx, A0, reg(ctx, A0) & 0xFFFF);
        set(ctx, V0, ((reg(ctx, A0) - FIRST_CODE) & 0xFFFF) <= SYMBOL_SPAN ? 1 : 0);
        set(ctx, S0, SYMBOLS & 0xFFFF0000);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC03E9C, 0xBFC03E94);
    }
    PSX_RESUME(0xBFC03E94)
    PSX_BLOCK(ctx, 0xBFC03E94, 2) {
        steps(ctx, 2);
        set(ctx, S0, SYMBOLS);
        PSX_GOTO(ctx, 0xBFC03EB0);
    }
    PSX_RESUME(0xBFC03E9C)
    PSX_BLOCK(ctx, 0xBFC03E9C, 5) {
        steps(ctx, 5);
        set(ctx, V0, ((reg(ctx, A0) - KANJI_FIRST) & 0xFFFF) <= KANJI_SPAN ? 1 : 0);
        set(ctx, S0, KANJI);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0xBFC03ECC, 0xBFC03EB0);
    }
    PSX_RESUME(0xBFC03EB0)
    PSX_BLOCK(ctx, 0xBFC03EB0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, GLYPH_NUMBER, 0xBFC03EB8);
    }
    PSX_RESUME(0xBFC03EB8)
    PSX_BLOCK(ctx, 0xBFC03EB8, 5) {
        steps(ctx, 5);
        set(ctx, V1, reg(ctx, V0) * GLYPH_BYTES);
        set(ctx, V0, reg(ctx, S0) + reg(ctx, V1));
        PSX_GOTO(ctx, 0xBFC03ED0);
    }
    PSX_RESUME(0xBFC03ECC)
    PSX_BLOCK(ctx, 0xBFC03ECC, 1) {
        steps(ctx, 1);
        set(ctx, V0, 0xFFFFFFFF);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC03ED0)
    PSX_BLOCK(ctx, 0xBFC03ED0, 4) {
        SVC_MEM(lw(ctx, 0xBFC03ED0, RA, SP, 20));
        SVC_MEM(lw(ctx, 0xBFC03ED4, S0, SP, 16));
        steps(ctx, 2);
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace svc
