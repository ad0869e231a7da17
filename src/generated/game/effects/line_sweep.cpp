// The line sweep: one flat line shooting across the screen from the left edge (64 pixels a
// frame to 320) or the top edge (48 a frame to 240), flashing white and black, linked at the
// ordering-table entry its starter chose.
#include "effects.h"

namespace game_effects {

using namespace rk;

namespace {

constexpr uint32_t START_FRAME = 0x20, STEP_FRAME = 0x18;
constexpr uint32_t LINE_BYTES = 16, LINE_WORDS = 3, LINE_CODE = 0x40, WHITE = 0xFF;
constexpr uint32_t ACROSS_STEP = 64, DOWN_STEP = 48;
constexpr int32_t ACROSS_END = 320, DOWN_END = 240;
constexpr uint32_t HI_0x8008 = 0x80080000;
constexpr int16_t BUFFER_LO = static_cast<int16_t>(BUFFER_INDEX - HI_0x8008);
constexpr int16_t FRAME_LO = static_cast<int16_t>(FRAME_COUNT - HI_0x8008);
constexpr uint32_t ORDERING_TABLES = 0x80081130;

// rd := rs / 256 truncated toward zero: sra; srl; addu; sra (4 instructions).
void div256(CPUState* ctx, uint32_t rd, uint32_t rs)
{
    li(ctx, rd, static_cast<uint32_t>(sreg(ctx, rs) >> 31));
    li(ctx, rd, reg(ctx, rd) >> 24);
    li(ctx, rd, reg(ctx, rs) + reg(ctx, rd));
    li(ctx, rd, static_cast<uint32_t>(sreg(ctx, rd) >> 8));
}

// Line x0, y0, x1, y1 of both buffers' packets, v1 = the first packet (8 instructions).
bool place(CPUState* ctx, uint32_t x, uint32_t y)
{
    for (int16_t p = 0; p < 2 * static_cast<int16_t>(LINE_BYTES); p += LINE_BYTES)
        if (!sh_at(ctx, x, V1, p + 0x8) || !sh_at(ctx, x, V1, p + 0xC) || !sh_at(ctx, y, V1, p + 0xA) ||
            !sh_at(ctx, y, V1, p + 0xE))
            return false;
    return true;
}

// One colour byte: 0xFF for an odd frame counter, 0 for an even one; v1 = 0x8008xxxx,
// a1 = the line (5 instructions).
bool colour_byte(CPUState* ctx, int16_t offset)
{
    if (!lw_at(ctx, V0, V1, FRAME_LO))
        return false;
    steps(ctx, 1); // nop
    li(ctx, V0, reg(ctx, V0) & 1);
    li(ctx, V0, 0 - reg(ctx, V0));
    sb_at(ctx, V0, A1, offset);
    return true;
}

} // namespace

// Both buffers' line packets: length 3, code 0x40 (opaque flat line), white; links untouched.
//@psx routine game_effects::build_sweep 0x800381E0:0x44
//@psx game 0x800381E0 game_effects::build_sweep
void build_sweep(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_SWEEP)
    PSX_BLOCK(ctx, 0x800381E0, 17) {
        la(ctx, V0, SWEEP_LINES);
        li(ctx, V1, LINE_WORDS);
        li(ctx, A0, LINE_CODE);
        li(ctx, A1, WHITE);
        for (int16_t p = 0; p < 2 * static_cast<int16_t>(LINE_BYTES); p += LINE_BYTES) {
            sb_at(ctx, V1, V0, p + 3);
            sb_at(ctx, A0, V0, p + 7);
            for (int16_t c = 4; c <= 6; ++c)
                sb_at(ctx, A1, V0, p + c);
        }
        steps(ctx, 2); // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Starts a sweep at screen point (a0, a1), linked at entry a2: active, a random mode (rand
// mod 2), the entry, length 0; mode 0 places both lines at y = a1 / 256 from x 0, mode 1 at
// x = a0 / 256 from y 0. s0..s2 = a0..a2.
//@psx routine game_effects::start_sweep 0x80038224:0x104
//@psx game 0x80038224 game_effects::start_sweep
//@psx game-resume 0x80038254 game_effects::start_sweep
//@psx game-resume 0x8003827C game_effects::start_sweep
//@psx game-resume 0x80038284 game_effects::start_sweep
//@psx game-resume 0x800382C4 game_effects::start_sweep
//@psx game-resume 0x800382FC game_effects::start_sweep
void start_sweep(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SWEEP)
    PSX_BLOCK(ctx, 0x80038224, 12) {
        open_frame(ctx, START_FRAME);
        for (uint32_t r = S0; r <= S2; ++r)
            FX_TRY(sw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        FX_TRY(sw_at(ctx, RA, SP, 0x1C));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, reg(ctx, A2));
        li(ctx, V0, 1);
        sb_at(ctx, V0, GP, GP_SWEEP_ACTIVE);
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, RANDOM, 0x80038254);
    }
    PSX_RESUME(0x80038254)
    PSX_BLOCK(ctx, 0x80038254, 10) {
        remainder(ctx, V0, V0, 2, V1);
        sb_at(ctx, V0, GP, GP_SWEEP_MODE);
        FX_TRY(sh_at(ctx, S2, GP, GP_SWEEP_ENTRY));
        FX_TRY(sh_at(ctx, ZERO, GP, GP_SWEEP_LENGTH));
        lbu_at(ctx, V0, GP, GP_SWEEP_MODE);
        steps(ctx, 2); // nop; beqz v0
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800382C4, 0x8003827C);
    }
    PSX_RESUME(0x8003827C)
    PSX_BLOCK(ctx, 0x8003827C, 2) {
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800382FC, 0x80038284);
    }
    // mode 1: vertical
    PSX_RESUME(0x80038284)
    PSX_BLOCK(ctx, 0x80038284, 16) {
        div256(ctx, V0, S0);
        la(ctx, V1, SWEEP_LINES);
        FX_TRY(place(ctx, V0, ZERO));
        steps(ctx, 2); // j; nop
        PSX_GOTO(ctx, 0x800382FC);
    }
    // mode 0: horizontal
    PSX_RESUME(0x800382C4)
    PSX_BLOCK(ctx, 0x800382C4, 14) {
        div256(ctx, V0, S1);
        la(ctx, V1, SWEEP_LINES);
        FX_TRY(place(ctx, ZERO, V0));
        PSX_GOTO(ctx, 0x800382FC);
    }
    PSX_RESUME(0x800382FC)
    PSX_BLOCK(ctx, 0x800382FC, 6) {
        FX_TRY(lw_at(ctx, RA, SP, 0x1C));
        for (uint32_t r = S2; r >= S0; --r)
            FX_TRY(lw_at(ctx, r, SP, static_cast<int16_t>(0x10 + 4 * (r - S0))));
        steps(ctx, 1); // jr ra
        close_frame(ctx, START_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The step's entry: v0 := the active byte, running on into the step.
//@psx routine game_effects::sweep_step_entry 0x80038328:0x4
//@psx game 0x80038328 game_effects::sweep_step_entry
void sweep_step_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWEEP_STEP_ENTRY)
    PSX_BLOCK(ctx, 0x80038328, 1) {
        lbu_at(ctx, V0, GP, GP_SWEEP_ACTIVE);
        PSX_RUN_ON_NATIVE(ctx, SWEEP_STEP, sweep_step);
    }
    PSX_ROUTINE_END(ctx)
}

// With v0 (the active byte) set: the current buffer's line grows by 64 across (mode 0) or 48
// down (mode 1), the sweep resting once the length reaches 320 or 240; white on odd frames,
// black on even ones; linked at the chosen entry. a1 = the line.
//@psx routine game_effects::sweep_step 0x8003832C:0x120
//@psx game 0x8003832C game_effects::sweep_step
//@psx game-resume 0x8003833C game_effects::sweep_step
//@psx game-resume 0x80038364 game_effects::sweep_step
//@psx game-resume 0x8003836C game_effects::sweep_step
//@psx game-resume 0x80038390 game_effects::sweep_step
//@psx game-resume 0x80038394 game_effects::sweep_step
//@psx game-resume 0x8003839C game_effects::sweep_step
//@psx game-resume 0x800383C0 game_effects::sweep_step
//@psx game-resume 0x800383C4 game_effects::sweep_step
//@psx game-resume 0x800383C8 game_effects::sweep_step
//@psx game-resume 0x8003843C game_effects::sweep_step
void sweep_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SWEEP_STEP)
    PSX_BLOCK(ctx, 0x8003832C, 4) {
        open_frame(ctx, STEP_FRAME);
        FX_TRY(sw_at(ctx, RA, SP, 0x10));
        steps(ctx, 1); // beqz v0
        const bool resting = reg(ctx, V0) == 0;
        li(ctx, V0, HI_0x8008);
        PSX_BRANCH(ctx, resting, 0x8003843C, 0x8003833C);
    }
    PSX_RESUME(0x8003833C)
    PSX_BLOCK(ctx, 0x8003833C, 10) {
        FX_TRY(lw_at(ctx, V0, V0, BUFFER_LO));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) << 4);
        la(ctx, A1, SWEEP_LINES);
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        lbu_at(ctx, V0, GP, GP_SWEEP_MODE);
        steps(ctx, 2); // nop; beqz v0
        li(ctx, V1, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8003839C, 0x80038364);
    }
    PSX_RESUME(0x80038364)
    PSX_BLOCK(ctx, 0x80038364, 2) {
        steps(ctx, 2); // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800383C8, 0x8003836C);
    }
    // mode 1: down
    PSX_RESUME(0x8003836C)
    PSX_BLOCK(ctx, 0x8003836C, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_SWEEP_LENGTH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + DOWN_STEP);
        FX_TRY(sh_at(ctx, V0, GP, GP_SWEEP_LENGTH));
        li(ctx, V1, reg(ctx, V0) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 16));
        li(ctx, V1, sreg(ctx, V1) < DOWN_END ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80038394, 0x80038390);
    }
    PSX_RESUME(0x80038390)
    PSX_BLOCK(ctx, 0x80038390, 1) {
        sb_at(ctx, ZERO, GP, GP_SWEEP_ACTIVE);
        PSX_GOTO(ctx, 0x80038394);
    }
    PSX_RESUME(0x80038394)
    PSX_BLOCK(ctx, 0x80038394, 2) {
        steps(ctx, 1); // j
        FX_TRY(sh_at(ctx, V0, A1, 0x0E));
        PSX_GOTO(ctx, 0x800383C8);
    }
    // mode 0: across
    PSX_RESUME(0x8003839C)
    PSX_BLOCK(ctx, 0x8003839C, 9) {
        FX_TRY(lhu_at(ctx, V0, GP, GP_SWEEP_LENGTH));
        steps(ctx, 1); // nop
        li(ctx, V0, reg(ctx, V0) + ACROSS_STEP);
        FX_TRY(sh_at(ctx, V0, GP, GP_SWEEP_LENGTH));
        li(ctx, V1, reg(ctx, V0) << 16);
        li(ctx, V1, static_cast<uint32_t>(sreg(ctx, V1) >> 16));
        li(ctx, V1, sreg(ctx, V1) < ACROSS_END ? 1 : 0);
        steps(ctx, 2); // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x800383C4, 0x800383C0);
    }
    PSX_RESUME(0x800383C0)
    PSX_BLOCK(ctx, 0x800383C0, 1) {
        sb_at(ctx, ZERO, GP, GP_SWEEP_ACTIVE);
        PSX_GOTO(ctx, 0x800383C4);
    }
    PSX_RESUME(0x800383C4)
    PSX_BLOCK(ctx, 0x800383C4, 1) {
        FX_TRY(sh_at(ctx, V0, A1, 0x0C));
        PSX_GOTO(ctx, 0x800383C8);
    }
    // colour, then the link at the chosen entry of the current buffer
    PSX_RESUME(0x800383C8)
    PSX_BLOCK(ctx, 0x800383C8, 29) {
        li(ctx, V1, HI_0x8008);
        for (int16_t c = 4; c <= 6; ++c)
            FX_TRY(colour_byte(ctx, c));
        FX_TRY(lh_at(ctx, V0, GP, GP_SWEEP_ENTRY));
        li(ctx, V1, HI_0x8008);
        FX_TRY(lw_at(ctx, V1, V1, BUFFER_LO));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, A0, DISPLAY_BUFFER_BYTES);
        rk::mult(ctx, V1, A0);
        mflo(ctx, A0);
        la(ctx, V1, ORDERING_TABLES);
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V1));
        li(ctx, A0, reg(ctx, A0) + reg(ctx, V0));
        steps(ctx, 2); // jal; nop
        PSX_CALL(ctx, LINK_PACKET, 0x8003843C);
    }
    PSX_RESUME(0x8003843C)
    PSX_BLOCK(ctx, 0x8003843C, 4) {
        FX_TRY(lw_at(ctx, RA, SP, 0x10));
        steps(ctx, 2); // nop; jr ra
        close_frame(ctx, STEP_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_effects
