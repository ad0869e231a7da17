// Whole CLUTs already in VRAM: a brightness shift of every component, and a fade of every
// component one step toward a target CLUT in RAM. Both read the CLUT back into RAM, change it
// and send it up again.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t WORK_BUFFER = 0x8008F218;
constexpr int16_t RECT = 0x10, RECT_W = 0x14;
constexpr uint32_t FADE_FRAME = 0x230;
constexpr int16_t FADE_AREA = 0x18;
constexpr int32_t COMPONENT_MAX = 31;

// Estimates: the per-entry split, three clamped or compared components and the merge.
constexpr uint32_t BRIGHTEN_ENTRY_PLAIN = 36;
constexpr uint32_t FADE_ENTRY_PLAIN = 40;

uint32_t component(uint32_t entry, int k) { return (entry >> (5 * k)) & 0x1F; }

// The rectangle at sp+0x10 from the CLUT id and texture-page halves at a0: x = (id & 0x1F) << 4,
// y = id >> 6, h = 1; v1 := the colour mode (page bits 7-8); v0 := 1 for modes 0 and 1
// (lhu; lhu; andi; sll; sh; srl; sh; li; sh; srl; andi; sltiu: 12).
bool clut_rectangle(CPUState* ctx)
{
    if (!lh_at(ctx, V0, A0, 0, false) || !lh_at(ctx, V1, A0, 2, false))
        return false;
    li(ctx, T0, reg(ctx, V0) & 0x1F);
    li(ctx, T0, reg(ctx, T0) << 4);
    if (!sh_at(ctx, T0, SP, RECT))
        return false;
    li(ctx, T1, reg(ctx, V0) >> 6);
    if (!sh_at(ctx, T1, SP, RECT + 2))
        return false;
    li(ctx, T2, 1);
    if (!sh_at(ctx, T2, SP, RECT + 6))
        return false;
    li(ctx, V1, reg(ctx, V1) >> 7);
    li(ctx, V1, reg(ctx, V1) & 3);
    li(ctx, V0, reg(ctx, V1) < 2 ? 1 : 0);
    return true;
}

// Width 16 for mode 0, 256 for mode 1 (li; sllv; sh). Modes 2 and 3 never get here: their
// width is whatever the stack held.
bool clut_width(CPUState* ctx)
{
    li(ctx, T2, 16);
    li(ctx, T2, reg(ctx, T2) << (4 * reg(ctx, V1)));
    return sh_at(ctx, T2, SP, RECT_W);
}

} // namespace

// Adds the step a1 (signed low half) to every component of the CLUT named at a0, clamped to
// 0..31; bit 15 ends cleared. Waits after the read-back and after the upload.
// s0 = the step, s1 = the entry index, s2 = the entry in the work buffer.
//@psx routine game_scene::brighten_clut 0x80021B94:0x1D4
//@psx game 0x80021B94 game_scene::brighten_clut
//@psx game-resume 0x80021BE4 game_scene::brighten_clut
//@psx game-resume 0x80021BF0 game_scene::brighten_clut
//@psx game-resume 0x80021C14 game_scene::brighten_clut
//@psx game-resume 0x80021C1C game_scene::brighten_clut
//@psx game-resume 0x80021C34 game_scene::brighten_clut
//@psx game-resume 0x80021D30 game_scene::brighten_clut
//@psx game-resume 0x80021D48 game_scene::brighten_clut
//@psx game-resume 0x80021D50 game_scene::brighten_clut
void brighten_clut(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BRIGHTEN_CLUT)
    PSX_BLOCK(ctx, 0x80021B94, 20) {
        open_frame(ctx, 40);
        SCENE_TRY(save_regs(ctx, here(), 0x18, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A1));
        SCENE_TRY(clut_rectangle(ctx));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80021BF0, 0x80021BE4);
    }
    PSX_RESUME(0x80021BE4)
    PSX_BLOCK(ctx, 0x80021BE4, 3) {
        SCENE_TRY(clut_width(ctx));
        PSX_GOTO(ctx, 0x80021BF0);
    }
    // addiu a0, sp, 0x10; lui a1; addiu a1 (work buffer); ...; jal store image; nop
    PSX_RESUME(0x80021BF0)
    PSX_BLOCK(ctx, 0x80021BF0, 9) {
        li(ctx, A0, addr(ctx, SP, RECT));
        la(ctx, A1, WORK_BUFFER);
        steps(ctx, 6);
        PSX_CALL(ctx, STORE_IMAGE, 0x80021C14);
    }
    // jal draw sync; move a0, zero
    PSX_RESUME(0x80021C14)
    PSX_BLOCK(ctx, 0x80021C14, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x80021C1C);
    }
    // lh v0, w(sp); move s1, zero; lui s2; addiu s2 (work buffer); blez v0, upload; nop
    PSX_RESUME(0x80021C1C)
    PSX_BLOCK(ctx, 0x80021C1C, 6) {
        SCENE_TRY(lh_at(ctx, V0, SP, RECT_W, true));
        li(ctx, S1, 0);
        la(ctx, S2, WORK_BUFFER);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80021D30, 0x80021C34);
    }
    // One entry: red, green, blue each + step, clamped; merged without bit 15.
    PSX_RESUME(0x80021C34)
    PSX_BLOCK(ctx, 0x80021C34, BRIGHTEN_ENTRY_PLAIN + 5) {
        SCENE_TRY(lh_at(ctx, V0, S2, 0, false));
        steps(ctx, BRIGHTEN_ENTRY_PLAIN);
        {
            const int32_t d = static_cast<int16_t>(reg(ctx, S0) & 0xFFFF);
            uint32_t out = 0;
            for (int k = 0; k < 3; ++k) {
                int32_t c = static_cast<int32_t>(component(reg(ctx, V0), k)) + d;
                c = c > COMPONENT_MAX ? COMPONENT_MAX : c < 0 ? 0 : c;
                out |= static_cast<uint32_t>(c) << (5 * k);
            }
            set(ctx, V0, out);
        }
        SCENE_TRY(sh_at(ctx, V0, S2, 0));
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, S2, reg(ctx, S2) + 2);
        SCENE_TRY(lh_at(ctx, V1, SP, RECT_W, true));
        PSX_BRANCH(ctx, sreg(ctx, S1) < sreg(ctx, V1), 0x80021C34, 0x80021D30);
    }
    // addiu a0, sp, 0x10; lui a1; addiu a1; jal load image; nop
    PSX_RESUME(0x80021D30)
    PSX_BLOCK(ctx, 0x80021D30, 6) {
        li(ctx, A0, addr(ctx, SP, RECT));
        la(ctx, A1, WORK_BUFFER);
        steps(ctx, 3);
        PSX_CALL(ctx, LOAD_IMAGE, 0x80021D48);
    }
    PSX_RESUME(0x80021D48)
    PSX_BLOCK(ctx, 0x80021D48, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x80021D50);
    }
    PSX_RESUME(0x80021D50)
    PSX_BLOCK(ctx, 0x80021D50, 6) {
        SCENE_TRY(load_regs(ctx, here(), 0x18, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Moves every component of the CLUT named at a0 one step a1 toward the CLUT at a2: a target
// below current + (a1 & 0xFFFF) is taken as it is, else current + a1. The CLUT is read back
// into the routine's own frame and sent up from there without a wait, after the frame has been
// released. s0 = the step, s1 = the target CLUT, s2 = the entry index.
//@psx routine game_scene::fade_clut 0x80021D68:0x1E4
//@psx game 0x80021D68 game_scene::fade_clut
//@psx game-resume 0x80021DC0 game_scene::fade_clut
//@psx game-resume 0x80021DCC game_scene::fade_clut
//@psx game-resume 0x80021DE0 game_scene::fade_clut
//@psx game-resume 0x80021DE8 game_scene::fade_clut
//@psx game-resume 0x80021DFC game_scene::fade_clut
//@psx game-resume 0x80021F24 game_scene::fade_clut
//@psx game-resume 0x80021F34 game_scene::fade_clut
void fade_clut(CPUState* ctx)
{
    PSX_ROUTINE(ctx, FADE_CLUT)
    PSX_BLOCK(ctx, 0x80021D68, 22) {
        open_frame(ctx, FADE_FRAME);
        SCENE_TRY(save_regs(ctx, here(), 0x218, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A1));
        li(ctx, S1, reg(ctx, A2));
        SCENE_TRY(clut_rectangle(ctx));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80021DCC, 0x80021DC0);
    }
    PSX_RESUME(0x80021DC0)
    PSX_BLOCK(ctx, 0x80021DC0, 3) {
        SCENE_TRY(clut_width(ctx));
        PSX_GOTO(ctx, 0x80021DCC);
    }
    // addiu a0, sp, 0x10; addiu a1, sp, 0x18; nop; jal store image; nop
    PSX_RESUME(0x80021DCC)
    PSX_BLOCK(ctx, 0x80021DCC, 5) {
        li(ctx, A0, addr(ctx, SP, RECT));
        li(ctx, A1, addr(ctx, SP, FADE_AREA));
        steps(ctx, 3);
        PSX_CALL(ctx, STORE_IMAGE, 0x80021DE0);
    }
    PSX_RESUME(0x80021DE0)
    PSX_BLOCK(ctx, 0x80021DE0, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x80021DE8);
    }
    // lh v0, w(sp); move s2, zero; nop; blez v0, upload; nop
    PSX_RESUME(0x80021DE8)
    PSX_BLOCK(ctx, 0x80021DE8, 5) {
        SCENE_TRY(lh_at(ctx, V0, SP, RECT_W, true));
        li(ctx, S2, 0);
        steps(ctx, 3);
        PSX_BRANCH(ctx, sreg(ctx, V0) <= 0, 0x80021F24, 0x80021DFC);
    }
    // One entry: sll t0, s2, 1; addu t1, sp, t0; lhu v0, 0x18(t1); addu t2, s1, t0; lhu v1, 0(t2);
    // three components compared and stepped; merged without bit 15; sh v0, 0x18(t1)
    PSX_RESUME(0x80021DFC)
    PSX_BLOCK(ctx, 0x80021DFC, FADE_ENTRY_PLAIN + 8) {
        li(ctx, T0, reg(ctx, S2) << 1);
        li(ctx, T1, reg(ctx, SP) + reg(ctx, T0));
        SCENE_TRY(lh_at(ctx, V0, T1, FADE_AREA, false));
        li(ctx, T2, reg(ctx, S1) + reg(ctx, T0));
        SCENE_TRY(lh_at(ctx, V1, T2, 0, false));
        steps(ctx, FADE_ENTRY_PLAIN);
        {
            const uint32_t step = reg(ctx, S0);
            uint32_t out = 0;
            for (int k = 0; k < 3; ++k) {
                const uint32_t current = component(reg(ctx, V0), k), target = component(reg(ctx, V1), k);
                const bool reached =
                    static_cast<int32_t>(target) < static_cast<int32_t>(current + (step & 0xFFFF));
                out |= (reached ? target : ((current + step) & 0xFFFF)) << (5 * k);
            }
            set(ctx, V0, out);
        }
        SCENE_TRY(sh_at(ctx, V0, T1, FADE_AREA));
        li(ctx, S2, reg(ctx, S2) + 1);
        SCENE_TRY(lh_at(ctx, V1, SP, RECT_W, true));
        PSX_BRANCH(ctx, sreg(ctx, S2) < sreg(ctx, V1), 0x80021DFC, 0x80021F24);
    }
    // addiu a0, sp, 0x10; addiu a1, sp, 0x18; jal load image; nop
    PSX_RESUME(0x80021F24)
    PSX_BLOCK(ctx, 0x80021F24, 4) {
        li(ctx, A0, addr(ctx, SP, RECT));
        li(ctx, A1, addr(ctx, SP, FADE_AREA));
        steps(ctx, 2);
        PSX_CALL(ctx, LOAD_IMAGE, 0x80021F34);
    }
    // No wait: restore, release the frame and return while the upload is queued.
    PSX_RESUME(0x80021F34)
    PSX_BLOCK(ctx, 0x80021F34, 6) {
        SCENE_TRY(load_regs(ctx, here(), 0x218, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, FADE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
