// Object creators of fixed types: a row of three, single objects of types 0x45 and 0x46, and
// the side marker with its per-frame step (growth, sparks every twentieth frame, bounds).
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t ROW_FRAME = 0x40, SINGLE_FRAME = 0x30, MARKER_FRAME = 0x38, STEP_FRAME = 0x40;
constexpr uint32_t NO_OWNER = 0xFF;
constexpr uint32_t ROW_TYPE = 0x46, SINGLE_45 = 0x45, MARKER_TYPE = 0x7C, SPARK_TYPE = 0x54;
constexpr uint32_t ROW_GAP = 0x2100, ROW_DROP = 0x800;
constexpr uint32_t ATTACHED = 8, MARKER_SCRIPT = 2, SPARK_MODE = 2, SPARK_SCRIPT = 2, SPARK_FLAGS = 3;
constexpr uint32_t MARKER_RISE = 0xFFFFC000, ATTACH_DEPTH = 13, SPARK_DEPTH = 19;
constexpr uint32_t SPARK_PERIOD = 20, LIVE_LIMIT = 46;
constexpr uint32_t SCALE_HEADROOM = 0x300;
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t MARKERS_LO = static_cast<int16_t>(MARKER_OBJECTS - HI_0x8008);
constexpr int16_t FRAME_LO = static_cast<int16_t>(FRAME_COUNT - HI_0x8008);
constexpr int16_t VIEW_SCALE_LO = static_cast<int16_t>(VIEW_SCALE_WORD - HI_0x8008);
constexpr int16_t PAD_RECORDS = 0x24;
constexpr uint32_t PAD_RECORD_BYTES = 0x34;

// The create call's stack words: script 0, owner 0xFF, flag half, unregistered, x, y, depth
// from the registers given (8 instructions).
bool unowned_arguments(CPUState* ctx, uint32_t flags, uint32_t x, uint32_t y, uint32_t depth)
{
    if (!sw_at(ctx, ZERO, SP, 0x10))
        return false;
    li(ctx, V0, NO_OWNER);
    return sw_at(ctx, V0, SP, 0x14) && sw_at(ctx, flags, SP, 0x18) && sw_at(ctx, ZERO, SP, 0x1C) &&
           sw_at(ctx, x, SP, 0x20) && sw_at(ctx, y, SP, 0x24) && sw_at(ctx, depth, SP, 0x28);
}

// li a0, type; li a1, type; li a2, mode; jal; li a3, 0 (5 instructions)
void create_call(CPUState* ctx, uint32_t type, uint32_t mode)
{
    li(ctx, A0, type);
    li(ctx, A1, type);
    li(ctx, A2, mode);
    steps(ctx, 1); // jal
    li(ctx, A3, 0);
}

} // namespace

// Three objects of type 0x46 at x a1 - 33 pixels, a1, a1 + 33 pixels, y a2 + 8 pixels, depth a3,
// flag half a0; v0 = the third. s0 = flag half, s1 = x, s2 = y, s3 = depth.
//@psx routine game_effects::create_row_46 0x8003844C:0xF0
//@psx game 0x8003844C game_effects::create_row_46
//@psx game-resume 0x800384B0 game_effects::create_row_46
//@psx game-resume 0x800384E4 game_effects::create_row_46
//@psx game-resume 0x8003851C game_effects::create_row_46
void create_row_46(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CREATE_ROW_46)
    PSX_BLOCK(ctx, 0x8003844C, 25) {
        open_frame(ctx, ROW_FRAME);
        for (uint32_t r = S0; r <= S3; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x3C));
        li(ctx, S0, reg(ctx, A0) << 16);
        li(ctx, S0, static_cast<uint32_t>(sreg(ctx, S0) >> 16));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2) + ROW_DROP);
        li(ctx, S3, reg(ctx, A3));
        li(ctx, T0, reg(ctx, S1) - ROW_GAP);
        FX_TRY(unowned_arguments(ctx, S0, T0, S2, S3));
        create_call(ctx, ROW_TYPE, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800384B0);
    }
    PSX_RESUME(0x800384B0)
    PSX_BLOCK(ctx, 0x800384B0, 13) {
        FX_TRY(unowned_arguments(ctx, S0, S1, S2, S3));
        create_call(ctx, ROW_TYPE, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800384E4);
    }
    PSX_RESUME(0x800384E4)
    PSX_BLOCK(ctx, 0x800384E4, 14) {
        li(ctx, T0, reg(ctx, S1) + ROW_GAP);
        FX_TRY(unowned_arguments(ctx, S0, T0, S2, S3));
        create_call(ctx, ROW_TYPE, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x8003851C);
    }
    PSX_RESUME(0x8003851C)
    PSX_BLOCK(ctx, 0x8003851C, 8) {
        FX_TRY(lw_at(ctx, RA, SP, 0x3C));
        for (uint32_t r = S3; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x2C + 4 * (r - S0))));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, ROW_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object of type 0x45 at (a1, a2, a3) with flag half a0 (sign-extended); v0 = the object.
//@psx routine game_effects::create_45 0x8003853C:0x54
//@psx game 0x8003853C game_effects::create_45
//@psx game-resume 0x80038580 game_effects::create_45
void create_45(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8003853C)
    PSX_BLOCK(ctx, 0x8003853C, 17) {
        open_frame(ctx, SINGLE_FRAME);
        FX_TRY(sw_at(ctx, RA, SP, 0x2C));
        li(ctx, T0, reg(ctx, A0) << 16);
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 16));
        FX_TRY(unowned_arguments(ctx, T0, A1, A2, A3));
        create_call(ctx, SINGLE_45, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038580);
    }
    PSX_RESUME(0x80038580)
    PSX_BLOCK(ctx, 0x80038580, 4) {
        FX_TRY(lw_at(ctx, RA, SP, 0x2C));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, SINGLE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One object of type 0x46 at (a1, a2, a3) with flag half a0 (sign-extended); v0 = the object.
//@psx routine game_effects::create_46 0x80038590:0x54
//@psx game 0x80038590 game_effects::create_46
//@psx game-resume 0x800385D4 game_effects::create_46
void create_46(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x80038590)
    PSX_BLOCK(ctx, 0x80038590, 17) {
        open_frame(ctx, SINGLE_FRAME);
        FX_TRY(sw_at(ctx, RA, SP, 0x2C));
        li(ctx, T0, reg(ctx, A0) << 16);
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 16));
        FX_TRY(unowned_arguments(ctx, T0, A1, A2, A3));
        create_call(ctx, ROW_TYPE, 0);
        PSX_CALL(ctx, CREATE_OBJECT, 0x800385D4);
    }
    PSX_RESUME(0x800385D4)
    PSX_BLOCK(ctx, 0x800385D4, 4) {
        FX_TRY(lw_at(ctx, RA, SP, 0x2C));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, SINGLE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The side marker of side a0 at (a1, a2, a3), x offset (caller's sp+0x10) pixels, 64 pixels
// above its owner; remembered in the side's marker word. s0 = side.
//@psx routine game_effects::create_marker 0x80038C2C:0xB0
//@psx game 0x80038C2C game_effects::create_marker
//@psx game-resume 0x80038C80 game_effects::create_marker
//@psx game-resume 0x80038CC4 game_effects::create_marker
void create_marker(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CREATE_MARKER)
    PSX_BLOCK(ctx, 0x80038C2C, 21) {
        open_frame(ctx, MARKER_FRAME);
        FX_TRY(sw_at(ctx, S0, SP, 0x2C));
        FX_TRY(sw_at(ctx, S1, SP, 0x30));
        FX_TRY(sw_at(ctx, RA, SP, 0x34));
        li(ctx, S0, reg(ctx, A0) << 16);
        li(ctx, S0, static_cast<uint32_t>(sreg(ctx, S0) >> 16));
        li(ctx, V0, MARKER_SCRIPT);
        FX_TRY(sw_at(ctx, V0, SP, 0x10));
        li(ctx, V0, reg(ctx, A0) & 0xFF);
        FX_TRY(sw_at(ctx, V0, SP, 0x14));
        FX_TRY(sw_at(ctx, ZERO, SP, 0x18));
        li(ctx, V0, 1);
        FX_TRY(sw_at(ctx, V0, SP, 0x1C));
        FX_TRY(sw_at(ctx, A1, SP, 0x20));
        FX_TRY(sw_at(ctx, A2, SP, 0x24));
        FX_TRY(sw_at(ctx, A3, SP, 0x28));
        create_call(ctx, MARKER_TYPE, ATTACHED);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038C80);
    }
    PSX_RESUME(0x80038C80)
    PSX_BLOCK(ctx, 0x80038C80, 17) {
        li(ctx, V1, reg(ctx, S0) << 2);
        li(ctx, AT, HI_0x8008);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V1));
        FX_TRY(sw_at(ctx, V0, AT, MARKERS_LO));
        FX_TRY(lw_at(ctx, V1, SP, static_cast<int16_t>(MARKER_FRAME + 0x10)));
        steps(ctx, 1); // nop
        li(ctx, V1, reg(ctx, V1) << 8);
        FX_TRY(sw_at(ctx, V1, V0, 0x24));
        FX_TRY(lw_at(ctx, V0, AT, MARKERS_LO));
        li(ctx, V1, MARKER_RISE);
        FX_TRY(sw_at(ctx, V1, V0, 0x28));
        FX_TRY(lw_at(ctx, V0, AT, MARKERS_LO));
        li(ctx, V1, ATTACH_DEPTH);
        FX_TRY(sw_at(ctx, V1, V0, 0x2C));
        FX_TRY(lw_at(ctx, A0, AT, MARKERS_LO));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, ATTACH_STEP, 0x80038CC4);
    }
    PSX_RESUME(0x80038CC4)
    PSX_BLOCK(ctx, 0x80038CC4, 5) {
        FX_TRY(lw_at(ctx, RA, SP, 0x34));
        FX_TRY(lw_at(ctx, S1, SP, 0x30));
        FX_TRY(lw_at(ctx, S0, SP, 0x2C));
        steps(ctx, 1); // jr ra
        close_frame(ctx, MARKER_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Side a0's marker step with growth a1: the side's controller output, the marker's scale half
// grown, every twentieth frame a spark (unless more than 45 objects live: v0 = 0 at once), then
// the scale bounded to 0..view scale + 0x300 (v0 = 0 when raised from below 0, else 1).
// s0 = side, s1 = growth, s2 = spark. The marker word is used as it stands.
//@psx routine game_effects::step_marker 0x80038CDC:0x20C
//@psx game 0x80038CDC game_effects::step_marker
//@psx game-resume 0x80038D20 game_effects::step_marker
//@psx game-resume 0x80038D60 game_effects::step_marker
//@psx game-resume 0x80038D74 game_effects::step_marker
//@psx game-resume 0x80038DB0 game_effects::step_marker
//@psx game-resume 0x80038DBC game_effects::step_marker
//@psx game-resume 0x80038DDC game_effects::step_marker
//@psx game-resume 0x80038E14 game_effects::step_marker
//@psx game-resume 0x80038E40 game_effects::step_marker
//@psx game-resume 0x80038E50 game_effects::step_marker
//@psx game-resume 0x80038E60 game_effects::step_marker
//@psx game-resume 0x80038E68 game_effects::step_marker
void step_marker(CPUState* ctx)
{
    PSX_ROUTINE(ctx, STEP_MARKER)
    PSX_BLOCK(ctx, 0x80038CDC, 17) {
        open_frame(ctx, STEP_FRAME);
        for (uint32_t r = S0; r <= S2; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x30 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x3C));
        li(ctx, S0, reg(ctx, A0) << 16);
        li(ctx, S0, static_cast<uint32_t>(sreg(ctx, S0) >> 16));
        li(ctx, S1, reg(ctx, A1));
        FX_TRY(lw_at(ctx, V0, GP, GP_GAME_RECORD_PTR));
        li(ctx, V1, reg(ctx, S0) << 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S0));
        li(ctx, V1, reg(ctx, V1) << 2);
        li(ctx, A0, reg(ctx, V0) + reg(ctx, V1));
        steps(ctx, 1); // jal
        li(ctx, A0, reg(ctx, A0) + static_cast<uint32_t>(PAD_RECORDS));
        PSX_CALL(ctx, PAD_OUTPUT, 0x80038D20);
    }
    PSX_RESUME(0x80038D20)
    PSX_BLOCK(ctx, 0x80038D20, 16) {
        li(ctx, V0, reg(ctx, S0) << 2);
        li(ctx, AT, HI_0x8008);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        FX_TRY(lw_at(ctx, V1, AT, MARKERS_LO));
        steps(ctx, 1); // nop
        FX_TRY(lhu_at(ctx, V0, V1, 0x1E));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S1));
        FX_TRY(sh_at(ctx, V0, V1, 0x1E));
        li(ctx, V0, HI_0x8008);
        FX_TRY(lw_at(ctx, V0, V0, FRAME_LO));
        remainder(ctx, V0, V0, SPARK_PERIOD, V1);
        steps(ctx, 2); // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80038E14, 0x80038D60);
    }
    PSX_RESUME(0x80038D60)
    PSX_BLOCK(ctx, 0x80038D60, 5) {
        lbu_at(ctx, V0, GP, GP_LIVE_OBJECTS);
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) < LIVE_LIMIT ? 1 : 0);
        steps(ctx, 1); // beqz v0
        const bool full = reg(ctx, V0) == 0;
        li(ctx, V0, 0);
        PSX_BRANCH(ctx, full, 0x80038E68, 0x80038D74);
    }
    PSX_RESUME(0x80038D74)
    PSX_BLOCK(ctx, 0x80038D74, 15) {
        li(ctx, V0, SPARK_SCRIPT);
        FX_TRY(sw_at(ctx, V0, SP, 0x10));
        li(ctx, V1, reg(ctx, S0) & 0xFF);
        FX_TRY(sw_at(ctx, V1, SP, 0x14));
        li(ctx, V0, SPARK_FLAGS);
        FX_TRY(sw_at(ctx, V0, SP, 0x18));
        for (int16_t o = 0x1C; o <= 0x28; o += 4)
            FX_TRY(sw_at(ctx, ZERO, SP, o));
        create_call(ctx, SPARK_TYPE, SPARK_MODE);
        PSX_CALL(ctx, CREATE_OBJECT, 0x80038DB0);
    }
    PSX_RESUME(0x80038DB0)
    PSX_BLOCK(ctx, 0x80038DB0, 3) {
        li(ctx, S2, reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80038DBC);
    }
    PSX_RESUME(0x80038DBC)
    PSX_BLOCK(ctx, 0x80038DBC, 8) {
        remainder(ctx, V0, V0, 72, V1);
        li(ctx, V0, reg(ctx, V0) - 36);
        li(ctx, V0, reg(ctx, V0) << 8);
        FX_TRY(sw_at(ctx, V0, S2, 0x24));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80038DDC);
    }
    PSX_RESUME(0x80038DDC)
    PSX_BLOCK(ctx, 0x80038DDC, 14) {
        li(ctx, V1, SPARK_DEPTH);
        FX_TRY(sw_at(ctx, V1, S2, 0x2C));
        li(ctx, V1, 0xFF);
        sb_at(ctx, V1, S2, 0x5F);
        li(ctx, V1, 0x80);
        sb_at(ctx, V1, S2, 0x5E);
        sb_at(ctx, V1, S2, 0x60);
        remainder(ctx, V0, V0, 52, V1);
        li(ctx, V0, reg(ctx, V0) + 24);
        li(ctx, V0, reg(ctx, V0) << 8);
        li(ctx, V0, 0 - reg(ctx, V0));
        FX_TRY(sw_at(ctx, V0, S2, 0x28));
        PSX_GOTO(ctx, 0x80038E14);
    }
    // bounds of the marker's scale half
    PSX_RESUME(0x80038E14)
    PSX_BLOCK(ctx, 0x80038E14, 11) {
        li(ctx, V0, reg(ctx, S0) << 2);
        li(ctx, AT, HI_0x8008);
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        FX_TRY(lw_at(ctx, V1, AT, MARKERS_LO));
        li(ctx, A0, HI_0x8008);
        FX_TRY(lw_at(ctx, A0, A0, VIEW_SCALE_LO));
        FX_TRY(lh_at(ctx, V0, V1, 0x1E));
        li(ctx, A1, reg(ctx, A0) + SCALE_HEADROOM);
        li(ctx, V0, sreg(ctx, A1) < sreg(ctx, V0) ? 1 : 0);
        steps(ctx, 2); // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80038E50, 0x80038E40);
    }
    PSX_RESUME(0x80038E40)
    PSX_BLOCK(ctx, 0x80038E40, 4) {
        li(ctx, A0, reg(ctx, A0) + SCALE_HEADROOM);
        FX_TRY(sh_at(ctx, A0, V1, 0x1E));
        steps(ctx, 1); // b
        li(ctx, V0, 1);
        PSX_GOTO(ctx, 0x80038E68);
    }
    PSX_RESUME(0x80038E50)
    PSX_BLOCK(ctx, 0x80038E50, 4) {
        FX_TRY(lh_at(ctx, V0, V1, 0x1E));
        steps(ctx, 2); // nop; bgez v0
        const bool inside = sreg(ctx, V0) >= 0;
        li(ctx, V0, 1);
        PSX_BRANCH(ctx, inside, 0x80038E68, 0x80038E60);
    }
    PSX_RESUME(0x80038E60)
    PSX_BLOCK(ctx, 0x80038E60, 2) {
        FX_TRY(sh_at(ctx, ZERO, V1, 0x1E));
        li(ctx, V0, 0);
        PSX_GOTO(ctx, 0x80038E68);
    }
    PSX_RESUME(0x80038E68)
    PSX_BLOCK(ctx, 0x80038E68, 6) {
        FX_TRY(lw_at(ctx, RA, SP, 0x3C));
        for (uint32_t r = S2; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x30 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
