// The screen-effect state machine: every frame it gives the picture its background (the
// clear colour of both buffers and the layers) or one of five effects in its place: persist,
// flash, solid colour, colour cycle and backdrop flash. The start routines install a display
// set-up and a colour at once; the end sequence restores the double-buffer set-up that fits
// the buffer index, state 0 and the scene background colour. Save, restore and clear of the
// effect words, the counter tick and the colour-cycle quad sit beside it.
#include "layers.h"

namespace game_layers {

using namespace rk;

void effect_frame(CPUState* ctx);
void effect_frame_body(CPUState* ctx, uint32_t entry);
void cycle_step_first(CPUState* ctx);
void cycle_step_second(CPUState* ctx);

namespace {

constexpr int16_t GP_BUFFER_INDEX = 0x4C;  // 0x8007B9F8
constexpr int16_t GP_LAYER_COUNT = 0x3D4;  // 0x8007BD80
constexpr uint32_t VIEW_HI = 0x80080000;   // the view's zoom half at -0x2F9C from it

// Estimates: the colour-cycle step of one value (add, store, direction tests and the
// direction store or the branch past it); the start routines' frame and argument moves.
constexpr uint32_t CYCLE_VALUE_PLAIN = 9;

// lbu a0, +0; lbu a1, +1; lbu a2, +2 (gp); jal colour; nop (5)
void colour_arguments(CPUState* ctx, int16_t colour)
{
    for (uint32_t r : {A0, A1, A2})
        lb_at(ctx, r, GP, colour++, false);
    steps(ctx, 2);
}

// lw v0, index(gp); nop; nop; bne v0, zero, normal; nop (5). True: buffer index not 0.
bool buffer_index_set(CPUState* ctx)
{
    lw_at(ctx, V0, GP, GP_BUFFER_INDEX);
    steps(ctx, 4);
    return reg(ctx, V0) != 0;
}

// lw v1, count(gp); lui v0, 0x8008; nop; blez v1, past; move s0, zero (5). True: no layer.
bool layers_start(CPUState* ctx)
{
    lw_at(ctx, V1, GP, GP_LAYER_COUNT);
    li(ctx, V0, VIEW_HI);
    steps(ctx, 2);
    li(ctx, S0, 0);
    return sreg(ctx, V1) <= 0;
}

// addiu s2, v0, -0x2FA8 (the view); ori s1, v0, 0x8C90 (the layer list), v0 = 0x80080000
void layers_base(CPUState* ctx)
{
    li(ctx, S2, reg(ctx, V0) + static_cast<uint32_t>(lo_part(VIEW)));
    li(ctx, S1, reg(ctx, V0) | (LAYER_LIST & 0xFFFF));
}

// lw a0, 0(s1); lh a1, 0xC(s2); sll a2, s0, 16; addiu s1, 4; nop; jal draw layer; sra a2, 16
bool layer_arguments(CPUState* ctx)
{
    if (!lw_at(ctx, A0, S1, 0) || !lh_at(ctx, A1, S2, 0xC, true))
        return false;
    li(ctx, A2, reg(ctx, S0) << 16);
    li(ctx, S1, reg(ctx, S1) + 4);
    steps(ctx, 2);
    li(ctx, A2, sx16(reg(ctx, A2) >> 16));
    return true;
}

// addiu s0, 1; lw v1, count(gp); nop; slt v1, s0, v1; bne v1, zero, loop; nop (6).
// True: another layer (the count is read again).
bool layers_next(CPUState* ctx)
{
    li(ctx, S0, reg(ctx, S0) + 1);
    lw_at(ctx, V1, GP, GP_LAYER_COUNT);
    steps(ctx, 1);
    li(ctx, V1, sreg(ctx, S0) < sreg(ctx, V1) ? 1 : 0);
    steps(ctx, 2);
    return reg(ctx, V1) != 0;
}

// lw v0, phase; lw v1, period; nop; addiu v0, 1; sw v0, phase; div v0, v1 (no zero test);
// mfhi v0, with the guest's moves between (17). v0 = the remainder.
void flash_phase(CPUState* ctx)
{
    lw_at(ctx, V0, GP, GP_FLASH_PHASE);
    lw_at(ctx, V1, GP, GP_FLASH_PERIOD);
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + 1);
    sw_at(ctx, V0, GP, GP_FLASH_PHASE);
    div(ctx, V0, V1);
    steps(ctx, 8);
    mfhi(ctx, V0);
    steps(ctx, 2);
}

// One value of the colour cycle (a0 = its direction, v1 = its value): value += 4 x direction
// (a byte); direction 1 turns to 255 at 252 or more, otherwise a value below 4 turns it to 1.
void cycle_value(CPUState* ctx, int16_t k)
{
    li(ctx, T0, reg(ctx, A0) << 2);
    li(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
    li(ctx, V1, reg(ctx, V1) & 0xFF);
    sb_at(ctx, V1, GP, static_cast<int16_t>(GP_CYCLE_VALUES + k));
    steps(ctx, CYCLE_VALUE_PLAIN);
    uint32_t direction = 0;
    if (reg(ctx, A0) == 1 && reg(ctx, V1) >= 252)
        direction = 0xFF;
    else if (reg(ctx, V1) < 4)
        direction = 1;
    if (direction != 0) {
        li(ctx, T1, direction);
        sb_at(ctx, T1, GP, static_cast<int16_t>(GP_CYCLE_STEPS + k));
    } else {
        steps(ctx, 2);
    }
}

// lbu a0, a1 (colour); jal colour; lbu a2 (4)
void effect_colour_arguments(CPUState* ctx)
{
    lb_at(ctx, A0, GP, GP_EFFECT_COLOUR, false);
    lb_at(ctx, A1, GP, GP_EFFECT_COLOUR + 1, false);
    steps(ctx, 1);
    lb_at(ctx, A2, GP, GP_EFFECT_COLOUR + 2, false);
}

// lbu a0, Dk(gp); lbu v1, Ck(gp)
void cycle_load(CPUState* ctx, int16_t k)
{
    lb_at(ctx, A0, GP, static_cast<int16_t>(GP_CYCLE_STEPS + k), false);
    lb_at(ctx, V1, GP, static_cast<int16_t>(GP_CYCLE_VALUES + k), false);
}

} // namespace

// Copies counter, state, period, phase and colour into their saved copies.
//@psx routine game_layers::save_effect 0x80022DCC:0x40
//@psx game 0x80022DCC game_layers::save_effect
void save_effect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SAVE_EFFECT)
    PSX_BLOCK(ctx, 0x80022DCC, 16) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_EFFECT_COUNTER) && lw_at(ctx, V1, GP, GP_EFFECT_STATE) &&
                   lw_at(ctx, A0, GP, GP_FLASH_PERIOD) && lw_at(ctx, A1, GP, GP_FLASH_PHASE));
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_SAVED_COUNTER) && sw_at(ctx, V1, GP, GP_SAVED_STATE) &&
                   sw_at(ctx, A0, GP, GP_SAVED_PERIOD) && sw_at(ctx, A1, GP, GP_SAVED_PHASE));
        for (int16_t i = 0; i < 3; ++i) {
            lb_at(ctx, V0, GP, static_cast<int16_t>(GP_EFFECT_COLOUR + i), false);
            sb_at(ctx, V0, GP, static_cast<int16_t>(GP_SAVED_COLOUR + i));
        }
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Copies the saved copies back; the flashes left and the display are not touched.
//@psx routine game_layers::restore_effect 0x80022E0C:0x40
//@psx game 0x80022E0C game_layers::restore_effect
void restore_effect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESTORE_EFFECT)
    PSX_BLOCK(ctx, 0x80022E0C, 16) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_SAVED_COUNTER) && lw_at(ctx, V1, GP, GP_SAVED_STATE) &&
                   lw_at(ctx, A0, GP, GP_SAVED_PERIOD) && lw_at(ctx, A1, GP, GP_SAVED_PHASE));
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_EFFECT_COUNTER) && sw_at(ctx, V1, GP, GP_EFFECT_STATE) &&
                   sw_at(ctx, A0, GP, GP_FLASH_PERIOD) && sw_at(ctx, A1, GP, GP_FLASH_PHASE));
        for (int16_t i = 0; i < 3; ++i) {
            lb_at(ctx, V0, GP, static_cast<int16_t>(GP_SAVED_COLOUR + i), false);
            sb_at(ctx, V0, GP, static_cast<int16_t>(GP_EFFECT_COLOUR + i));
        }
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Layer count, counter, state, period, flashes left and phase to 0; the colour bytes blue,
// green, red to 0.
//@psx routine game_layers::clear_effect 0x80022E4C:0x30
//@psx game 0x80022E4C game_layers::clear_effect
void clear_effect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLEAR_EFFECT)
    PSX_BLOCK(ctx, 0x80022E4C, 12) {
        li(ctx, AT, hi_part(LAYER_COUNT));
        LAYERS_TRY(sw_at(ctx, ZERO, AT, lo_part(LAYER_COUNT)));
        for (int16_t field : {GP_EFFECT_COUNTER, GP_EFFECT_STATE, GP_FLASH_PERIOD, GP_FLASHES_LEFT, GP_FLASH_PHASE})
            LAYERS_TRY(sw_at(ctx, ZERO, GP, field));
        for (int16_t i = 2; i >= 0; --i)
            sb_at(ctx, ZERO, GP, static_cast<int16_t>(GP_EFFECT_COLOUR + i));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The end sequence without the layers: the double-buffer set-up for the buffer index
// (mirrored at 0), state 0, the scene background colour.
//@psx routine game_layers::end_effect 0x8002386C:0x54
//@psx game 0x8002386C game_layers::end_effect
//@psx game-resume 0x80023880 game_layers::end_effect
//@psx game-resume 0x80023888 game_layers::end_effect
//@psx game-resume 0x80023890 game_layers::end_effect
//@psx game-resume 0x80023898 game_layers::end_effect
//@psx game-resume 0x800238B0 game_layers::end_effect
void end_effect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, END_EFFECT)
    // addiu sp, -24; sw ra, 16(sp); lw v0, index(gp); bne v0, zero, normal; nop
    PSX_BLOCK(ctx, 0x8002386C, 5) {
        open_frame(ctx, 24);
        LAYERS_TRY(sw_at(ctx, RA, SP, 16));
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80023890, 0x80023880);
    }
    PSX_RESUME(0x80023880)
    PSX_BLOCK(ctx, 0x80023880, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MIRRORED_SETUP, 0x80023888);
    }
    PSX_RESUME(0x80023888)
    PSX_BLOCK(ctx, 0x80023888, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80023898);
    }
    PSX_RESUME(0x80023890)
    PSX_BLOCK(ctx, 0x80023890, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NORMAL_SETUP, 0x80023898);
    }
    PSX_RESUME(0x80023898)
    PSX_BLOCK(ctx, 0x80023898, 6) {
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_STATE));
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x800238B0);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x800238B0)
    PSX_BLOCK(ctx, 0x800238B0, 4) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// State 3 (solid colour) for a0 frames in the colour a1, a2, a3: normal set-up, clear colour.
//@psx routine game_layers::start_solid 0x800238C0:0x6C
//@psx game 0x800238C0 game_layers::start_solid
//@psx game-resume 0x80023900 game_layers::start_solid
//@psx game-resume 0x80023910 game_layers::start_solid
void start_solid(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_SOLID)
    // addiu sp, -24; sw ra, 16(sp); li v0, 3; sw v0, state; sw a0, counter; sb a1-a3, colour;
    // moves of the guest's frame (estimate); jal normal set-up; nop
    PSX_BLOCK(ctx, 0x800238C0, 16) {
        open_frame(ctx, 24);
        LAYERS_TRY(sw_at(ctx, RA, SP, 16));
        li(ctx, V0, 3);
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_EFFECT_STATE));
        LAYERS_TRY(sw_at(ctx, A0, GP, GP_EFFECT_COUNTER));
        sb_at(ctx, A1, GP, GP_EFFECT_COLOUR);
        sb_at(ctx, A2, GP, GP_EFFECT_COLOUR + 1);
        sb_at(ctx, A3, GP, GP_EFFECT_COLOUR + 2);
        steps(ctx, 8);
        PSX_CALL(ctx, NORMAL_SETUP, 0x80023900);
    }
    PSX_RESUME(0x80023900)
    PSX_BLOCK(ctx, 0x80023900, 4) {
        effect_colour_arguments(ctx);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023910);
    }
    PSX_RESUME(0x80023910)
    PSX_BLOCK(ctx, 0x80023910, 7) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 5);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// State 1 (persist) for a0 frames: the single-buffer set-up; the clear colour is left.
//@psx routine game_layers::start_persist 0x8002392C:0x2C
//@psx game 0x8002392C game_layers::start_persist
//@psx game-resume 0x80023948 game_layers::start_persist
void start_persist(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_PERSIST)
    // addiu sp, -24; sw ra, 16(sp); li v0, 1; sw v0, state; sw a0, counter; jal; nop
    PSX_BLOCK(ctx, 0x8002392C, 7) {
        open_frame(ctx, 24);
        LAYERS_TRY(sw_at(ctx, RA, SP, 16));
        li(ctx, V0, 1);
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_EFFECT_STATE));
        LAYERS_TRY(sw_at(ctx, A0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 2);
        PSX_CALL(ctx, SINGLE_SETUP, 0x80023948);
    }
    PSX_RESUME(0x80023948)
    PSX_BLOCK(ctx, 0x80023948, 4) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// The two flash starts: addiu sp, -32; sw s0, 16; sw s1, 20; sw ra, 24; move s0, a0 (flashes);
// move s1, a1 (period); li v0, state; sw v0, state; lw v0, 48(sp) (blue); sb a2, a3, v0 into
// the colour; the guest's remaining moves (estimate); jal normal set-up; nop (18).
bool flash_start(CPUState* ctx, uint32_t state)
{
    open_frame(ctx, 32);
    if (!save_regs(ctx, here(), 16, {S0, S1, RA}))
        return false;
    li(ctx, S0, reg(ctx, A0));
    li(ctx, S1, reg(ctx, A1));
    li(ctx, V0, state);
    if (!sw_at(ctx, V0, GP, GP_EFFECT_STATE) || !lw_at(ctx, V0, SP, 48))
        return false;
    sb_at(ctx, A2, GP, GP_EFFECT_COLOUR);
    sb_at(ctx, A3, GP, GP_EFFECT_COLOUR + 1);
    sb_at(ctx, V0, GP, GP_EFFECT_COLOUR + 2);
    steps(ctx, 6);
    return true;
}

// li v0, -1; sw v0, counter; sw s1, period; sw s0, flashes; sw zero, phase; lw ra; lw s1;
// lw s0; the guest's remaining moves (estimate); jr ra; addiu sp, 32 (14).
bool flash_finish(CPUState* ctx)
{
    li(ctx, V0, 0xFFFFFFFFu);
    if (!sw_at(ctx, V0, GP, GP_EFFECT_COUNTER) || !sw_at(ctx, S1, GP, GP_FLASH_PERIOD) ||
        !sw_at(ctx, S0, GP, GP_FLASHES_LEFT) || !sw_at(ctx, ZERO, GP, GP_FLASH_PHASE))
        return false;
    if (!lw_at(ctx, RA, SP, 24) || !lw_at(ctx, S1, SP, 20) || !lw_at(ctx, S0, SP, 16))
        return false;
    steps(ctx, 5);
    close_frame(ctx, 32);
    return true;
}

} // namespace

// State 2 (flash): a0 flashes every a1-th frame in the colour a2, a3, stack word (blue);
// normal set-up and the colour at once; counter -1, phase 0.
//@psx routine game_layers::start_flash 0x80023958:0x90
//@psx game 0x80023958 game_layers::start_flash
//@psx game-resume 0x800239A0 game_layers::start_flash
//@psx game-resume 0x800239B0 game_layers::start_flash
void start_flash(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_FLASH)
    PSX_BLOCK(ctx, 0x80023958, 18) {
        LAYERS_TRY(flash_start(ctx, 2));
        PSX_CALL(ctx, NORMAL_SETUP, 0x800239A0);
    }
    PSX_RESUME(0x800239A0)
    PSX_BLOCK(ctx, 0x800239A0, 4) {
        effect_colour_arguments(ctx);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x800239B0);
    }
    PSX_RESUME(0x800239B0)
    PSX_BLOCK(ctx, 0x800239B0, 14) {
        LAYERS_TRY(flash_finish(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// State 5 (backdrop flash), started as the flash.
//@psx routine game_layers::start_backdrop_flash 0x800239E8:0x90
//@psx game 0x800239E8 game_layers::start_backdrop_flash
//@psx game-resume 0x80023A30 game_layers::start_backdrop_flash
//@psx game-resume 0x80023A40 game_layers::start_backdrop_flash
void start_backdrop_flash(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_BACKDROP_FLASH)
    PSX_BLOCK(ctx, 0x800239E8, 18) {
        LAYERS_TRY(flash_start(ctx, 5));
        PSX_CALL(ctx, NORMAL_SETUP, 0x80023A30);
    }
    PSX_RESUME(0x80023A30)
    PSX_BLOCK(ctx, 0x80023A30, 4) {
        effect_colour_arguments(ctx);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023A40);
    }
    PSX_RESUME(0x80023A40)
    PSX_BLOCK(ctx, 0x80023A40, 14) {
        LAYERS_TRY(flash_finish(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// State 4 (colour cycle) for a0 frames: normal set-up (clear colour black), then the counter.
//@psx routine game_layers::start_cycle 0x80023A78:0x34
//@psx game 0x80023A78 game_layers::start_cycle
//@psx game-resume 0x80023A94 game_layers::start_cycle
void start_cycle(CPUState* ctx)
{
    PSX_ROUTINE(ctx, START_CYCLE)
    // addiu sp, -24; sw ra, 16(sp); li v0, 4; sw v0, state; sw a0, 24(sp); jal; nop
    PSX_BLOCK(ctx, 0x80023A78, 7) {
        open_frame(ctx, 24);
        LAYERS_TRY(sw_at(ctx, RA, SP, 16));
        li(ctx, V0, 4);
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_EFFECT_STATE));
        LAYERS_TRY(sw_at(ctx, A0, SP, 24));
        steps(ctx, 2);
        PSX_CALL(ctx, NORMAL_SETUP, 0x80023A94);
    }
    // lw a0, 24(sp); lw ra, 16(sp); nop; sw a0, counter; jr ra; addiu sp, 24
    PSX_RESUME(0x80023A94)
    PSX_BLOCK(ctx, 0x80023A94, 6) {
        LAYERS_TRY(lw_at(ctx, A0, SP, 24));
        LAYERS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 1);
        LAYERS_TRY(sw_at(ctx, A0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 1);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = the effect counter.
//@psx routine game_layers::effect_counter 0x80023AAC:0xC
//@psx game 0x80023AAC game_layers::effect_counter
void effect_counter(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EFFECT_COUNTER)
    PSX_BLOCK(ctx, 0x80023AAC, 3) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// v0 = counter - 1, stored unless the counter is 0.
//@psx routine game_layers::tick_effect 0x80023AB8:0x1C
//@psx game 0x80023AB8 game_layers::tick_effect
//@psx game-resume 0x80023AC8 game_layers::tick_effect
//@psx game-resume 0x80023ACC game_layers::tick_effect
void tick_effect(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TICK_EFFECT)
    // lw v1, counter; nop; beq v1, zero, out; addiu v0, v1, -1
    PSX_BLOCK(ctx, 0x80023AB8, 4) {
        LAYERS_TRY(lw_at(ctx, V1, GP, GP_EFFECT_COUNTER));
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, V1) - 1);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x80023ACC, 0x80023AC8);
    }
    PSX_RESUME(0x80023AC8)
    PSX_BLOCK(ctx, 0x80023AC8, 1) {
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_EFFECT_COUNTER));
        PSX_GOTO(ctx, 0x80023ACC);
    }
    PSX_RESUME(0x80023ACC)
    PSX_BLOCK(ctx, 0x80023ACC, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Colour-cycle step and quad: a0 = D0, v1 = C0, then on.
//@psx routine game_layers::cycle_step 0x80023AD4:0x8
//@psx game 0x80023AD4 game_layers::cycle_step
void cycle_step(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CYCLE_STEP)
    PSX_BLOCK(ctx, 0x80023AD4, 2) {
        cycle_load(ctx, 0);
        PSX_RUN_ON_NATIVE_WITH(ctx, CYCLE_STEP_FIRST, cycle_step_first(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Steps C0 (a0 = D0, v1 = C0) and C1, opens the 40-byte frame (ra at +32) and runs on with
// a0 = D2, v1 = C2.
//@psx routine game_layers::cycle_step_first 0x80023ADC:0x90
//@psx game 0x80023ADC game_layers::cycle_step_first
void cycle_step_first(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CYCLE_STEP_FIRST)
    PSX_BLOCK(ctx, 0x80023ADC, 36) {
        cycle_value(ctx, 0);
        cycle_load(ctx, 1);
        cycle_value(ctx, 1);
        open_frame(ctx, 40);
        LAYERS_TRY(sw_at(ctx, RA, SP, 32));
        cycle_load(ctx, 2);
        PSX_RUN_ON_NATIVE_WITH(ctx, CYCLE_STEP_SECOND, cycle_step_second(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// Steps C2 and C3, writes the corner colours at sp+16 (top left 0,0,C2; top right C3 x 3;
// bottom left C1 x 3; bytes +12..+14 0,0,C0) and draws the opaque full-screen Gouraud quad
// (blend 1). Its bottom-right blue is byte +18, byte 2 of the saved return address.
//@psx routine game_layers::cycle_step_second 0x80023B6C:0xE0
//@psx game 0x80023B6C game_layers::cycle_step_second
//@psx game-resume 0x80023C3C game_layers::cycle_step_second
void cycle_step_second(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CYCLE_STEP_SECOND)
    PSX_BLOCK(ctx, 0x80023B6C, 52) {
        cycle_value(ctx, 2);
        cycle_load(ctx, 3);
        cycle_value(ctx, 3);
        // lbu t2, C2; lbu t3, C3; lbu t4, C1; lbu t5, C0; twelve byte stores
        lb_at(ctx, T2, GP, GP_CYCLE_VALUES + 2, false);
        lb_at(ctx, T3, GP, GP_CYCLE_VALUES + 3, false);
        lb_at(ctx, T4, GP, GP_CYCLE_VALUES + 1, false);
        lb_at(ctx, T5, GP, GP_CYCLE_VALUES + 0, false);
        const struct {
            int16_t offset;
            uint32_t r;
        } bytes[] = {{16, ZERO}, {17, ZERO}, {18, T2}, {20, T3}, {21, T3}, {22, T3},
                     {24, T4},   {25, T4},   {26, T4}, {28, ZERO}, {29, ZERO}, {30, T5}};
        for (const auto& b : bytes)
            sb_at(ctx, b.r, SP, b.offset);
        li(ctx, A0, addr(ctx, SP, 16));
        li(ctx, A1, 0);
        steps(ctx, 1);
        li(ctx, A2, 1);
        PSX_CALL(ctx, FULL_SCREEN_GOURAUD, 0x80023C3C);
    }
    // lw ra, 32(sp); nop; jr ra; addiu sp, 40
    PSX_RESUME(0x80023C3C)
    PSX_BLOCK(ctx, 0x80023C3C, 4) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 32));
        steps(ctx, 2);
        close_frame(ctx, 40);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// nop; runs on into the state machine's entry.
//@psx routine game_layers::effect_frame_nop 0x80023C48:0x4
//@psx game 0x80023C48 game_layers::effect_frame_nop
void effect_frame_nop(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EFFECT_FRAME_NOP)
    PSX_BLOCK(ctx, 0x80023C48, 1) {
        steps(ctx, 1);
        PSX_RUN_ON_NATIVE_WITH(ctx, EFFECT_FRAME, effect_frame(ctx));
    }
    PSX_ROUTINE_END(ctx)
}

// lw v1, state(gp); runs on into one frame of the state machine.
//@psx routine game_layers::effect_frame 0x80023C4C:0x4
//@psx game 0x80023C4C game_layers::effect_frame
void effect_frame(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EFFECT_FRAME)
    PSX_BLOCK(ctx, 0x80023C4C, 1) {
        LAYERS_TRY(lw_at(ctx, V1, GP, GP_EFFECT_STATE));
        PSX_RUN_ON_NATIVE_WITH(ctx, EFFECT_FRAME_BODY, effect_frame_body(ctx, EFFECT_FRAME_BODY));
    }
    PSX_ROUTINE_END(ctx)
}

// One frame of the state machine, v1 = the state (6 or more unsigned: nothing). The states'
// code is reached through the game's table at 0x8001057C. Frame 32 bytes: s0 +16, s1 +20,
// s2 +24, ra +28; in the layer passes s0 = the layer index, s1 = the list entry, s2 = the view.
// Every path leaves through the shared epilogue.
//@psx alias game_layers::effect_frame_body 0x80023C50:0x63C
//@psx game 0x80023C50 game_layers::effect_frame_body
//@psx game-resume 0x80023C74 game_layers::effect_frame_body
//@psx game 0x80023C8C game_layers::effect_frame_body
//@psx game-resume 0x80023CA0 game_layers::effect_frame_body
//@psx game-resume 0x80023CB4 game_layers::effect_frame_body
//@psx game-resume 0x80023CBC game_layers::effect_frame_body
//@psx game-resume 0x80023CD8 game_layers::effect_frame_body
//@psx game-resume 0x80023CF0 game_layers::effect_frame_body
//@psx game 0x80023CF8 game_layers::effect_frame_body
//@psx game-resume 0x80023D08 game_layers::effect_frame_body
//@psx game-resume 0x80023D1C game_layers::effect_frame_body
//@psx game-resume 0x80023D24 game_layers::effect_frame_body
//@psx game-resume 0x80023D2C game_layers::effect_frame_body
//@psx game-resume 0x80023D34 game_layers::effect_frame_body
//@psx game-resume 0x80023D4C game_layers::effect_frame_body
//@psx game-resume 0x80023D60 game_layers::effect_frame_body
//@psx game-resume 0x80023D68 game_layers::effect_frame_body
//@psx game-resume 0x80023D84 game_layers::effect_frame_body
//@psx game-resume 0x80023D9C game_layers::effect_frame_body
//@psx game 0x80023DA4 game_layers::effect_frame_body
//@psx game-resume 0x80023DE8 game_layers::effect_frame_body
//@psx game-resume 0x80023DFC game_layers::effect_frame_body
//@psx game-resume 0x80023E10 game_layers::effect_frame_body
//@psx game-resume 0x80023E18 game_layers::effect_frame_body
//@psx game-resume 0x80023E20 game_layers::effect_frame_body
//@psx game-resume 0x80023E34 game_layers::effect_frame_body
//@psx game-resume 0x80023E48 game_layers::effect_frame_body
//@psx game-resume 0x80023E50 game_layers::effect_frame_body
//@psx game-resume 0x80023E6C game_layers::effect_frame_body
//@psx game-resume 0x80023E84 game_layers::effect_frame_body
//@psx game-resume 0x80023E8C game_layers::effect_frame_body
//@psx game-resume 0x80023E9C game_layers::effect_frame_body
//@psx game-resume 0x80023EB0 game_layers::effect_frame_body
//@psx game-resume 0x80023EB8 game_layers::effect_frame_body
//@psx game-resume 0x80023EC0 game_layers::effect_frame_body
//@psx game-resume 0x80023EC8 game_layers::effect_frame_body
//@psx game-resume 0x80023EE0 game_layers::effect_frame_body
//@psx game-resume 0x80023EF4 game_layers::effect_frame_body
//@psx game-resume 0x80023EFC game_layers::effect_frame_body
//@psx game-resume 0x80023F18 game_layers::effect_frame_body
//@psx game-resume 0x80023F30 game_layers::effect_frame_body
//@psx game 0x80023F38 game_layers::effect_frame_body
//@psx game-resume 0x80023F48 game_layers::effect_frame_body
//@psx game-resume 0x80023F5C game_layers::effect_frame_body
//@psx game-resume 0x80023F64 game_layers::effect_frame_body
//@psx game-resume 0x80023F6C game_layers::effect_frame_body
//@psx game-resume 0x80023F74 game_layers::effect_frame_body
//@psx game-resume 0x80023F8C game_layers::effect_frame_body
//@psx game-resume 0x80023FA0 game_layers::effect_frame_body
//@psx game-resume 0x80023FA8 game_layers::effect_frame_body
//@psx game-resume 0x80023FC4 game_layers::effect_frame_body
//@psx game-resume 0x80023FDC game_layers::effect_frame_body
//@psx game 0x80023FE4 game_layers::effect_frame_body
//@psx game-resume 0x80023FF4 game_layers::effect_frame_body
//@psx game-resume 0x80024008 game_layers::effect_frame_body
//@psx game-resume 0x80024010 game_layers::effect_frame_body
//@psx game-resume 0x80024018 game_layers::effect_frame_body
//@psx game-resume 0x80024020 game_layers::effect_frame_body
//@psx game-resume 0x80024038 game_layers::effect_frame_body
//@psx game-resume 0x8002404C game_layers::effect_frame_body
//@psx game-resume 0x80024054 game_layers::effect_frame_body
//@psx game-resume 0x80024070 game_layers::effect_frame_body
//@psx game-resume 0x80024088 game_layers::effect_frame_body
//@psx game-resume 0x80024090 game_layers::effect_frame_body
//@psx game-resume 0x80024098 game_layers::effect_frame_body
//@psx game 0x800240A0 game_layers::effect_frame_body
//@psx game-resume 0x800240E4 game_layers::effect_frame_body
//@psx game-resume 0x800240F8 game_layers::effect_frame_body
//@psx game-resume 0x8002410C game_layers::effect_frame_body
//@psx game-resume 0x80024114 game_layers::effect_frame_body
//@psx game-resume 0x80024130 game_layers::effect_frame_body
//@psx game-resume 0x80024148 game_layers::effect_frame_body
//@psx game-resume 0x80024160 game_layers::effect_frame_body
//@psx game-resume 0x8002416C game_layers::effect_frame_body
//@psx game-resume 0x80024180 game_layers::effect_frame_body
//@psx game 0x80024194 game_layers::effect_frame_body
//@psx game-resume 0x8002419C game_layers::effect_frame_body
//@psx game-resume 0x800241B8 game_layers::effect_frame_body
//@psx game 0x800241D0 game_layers::effect_frame_body
//@psx game-resume 0x800241E0 game_layers::effect_frame_body
//@psx game-resume 0x800241F4 game_layers::effect_frame_body
//@psx game-resume 0x800241FC game_layers::effect_frame_body
//@psx game-resume 0x80024204 game_layers::effect_frame_body
//@psx game-resume 0x8002420C game_layers::effect_frame_body
//@psx game-resume 0x80024224 game_layers::effect_frame_body
//@psx game-resume 0x80024238 game_layers::effect_frame_body
//@psx game-resume 0x80024240 game_layers::effect_frame_body
//@psx game-resume 0x8002425C game_layers::effect_frame_body
//@psx game 0x80024274 game_layers::effect_frame_body
void effect_frame_body(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // addiu sp, -32; sltiu v0, v1, 6; sw s0-s2, ra; beq v0, zero, out; sll v0, v1, 2
    PSX_ALIAS_ENTRY(0x80023C50)
    PSX_BLOCK(ctx, 0x80023C50, 9) {
        open_frame(ctx, 32);
        li(ctx, V0, reg(ctx, V1) < 6 ? 1 : 0);
        LAYERS_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 2);
        li(ctx, V0, reg(ctx, V1) << 2);
        if (reg(ctx, V1) >= 6)
            PSX_GOTO(ctx, 0x80024274);
        PSX_GOTO(ctx, 0x80023C74);
    }
    // lui at; addu at, v0; lw v0, table(at); nop; jr v0; nop
    PSX_RESUME(0x80023C74)
    PSX_BLOCK(ctx, 0x80023C74, 6) {
        li(ctx, AT, hi_part(STATE_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        LAYERS_TRY(lw_at(ctx, V0, AT, lo_part(STATE_TABLE)));
        steps(ctx, 3);
        switch (reg(ctx, V0)) {
        case 0x80023C8C: PSX_GOTO(ctx, 0x80023C8C);
        case 0x80023CF8: PSX_GOTO(ctx, 0x80023CF8);
        case 0x80023DA4: PSX_GOTO(ctx, 0x80023DA4);
        case 0x80023F38: PSX_GOTO(ctx, 0x80023F38);
        case 0x80023FE4: PSX_GOTO(ctx, 0x80023FE4);
        case 0x800240A0: PSX_GOTO(ctx, 0x800240A0);
        default: PSX_JUMP(ctx, reg(ctx, V0));
        }
    }

    // ---- state 0: background colour, layers ----
    PSX_ALIAS_ENTRY(0x80023C8C)
    PSX_BLOCK(ctx, 0x80023C8C, 5) {
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023CA0);
    }
    PSX_RESUME(0x80023CA0)
    PSX_BLOCK(ctx, 0x80023CA0, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80023CF0, 0x80023CB4);
    }
    PSX_RESUME(0x80023CB4)
    PSX_BLOCK(ctx, 0x80023CB4, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80023CBC);
    }
    PSX_RESUME(0x80023CBC)
    PSX_BLOCK(ctx, 0x80023CBC, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x80023CD8);
    }
    PSX_RESUME(0x80023CD8)
    PSX_BLOCK(ctx, 0x80023CD8, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80023CBC, 0x80023CF0);
    }
    // j out; nop
    PSX_RESUME(0x80023CF0)
    PSX_BLOCK(ctx, 0x80023CF0, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024274);
    }

    // ---- states 1 and 3 (the same code): wait for the counter, then the end sequence ----
    // lw v0, counter; nop; bne v0, zero, out; nop
    PSX_ALIAS_ENTRY(0x80023CF8)
    PSX_BLOCK(ctx, 0x80023CF8, 4) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024274, 0x80023D08);
    }
    PSX_RESUME(0x80023D08)
    PSX_BLOCK(ctx, 0x80023D08, 5) {
        PSX_BRANCH(ctx, buffer_index_set(ctx), 0x80023D2C, 0x80023D1C);
    }
    PSX_RESUME(0x80023D1C)
    PSX_BLOCK(ctx, 0x80023D1C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MIRRORED_SETUP, 0x80023D24);
    }
    PSX_RESUME(0x80023D24)
    PSX_BLOCK(ctx, 0x80023D24, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80023D34);
    }
    PSX_RESUME(0x80023D2C)
    PSX_BLOCK(ctx, 0x80023D2C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NORMAL_SETUP, 0x80023D34);
    }
    PSX_RESUME(0x80023D34)
    PSX_BLOCK(ctx, 0x80023D34, 6) {
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_STATE));
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023D4C);
    }
    PSX_RESUME(0x80023D4C)
    PSX_BLOCK(ctx, 0x80023D4C, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80023D9C, 0x80023D60);
    }
    PSX_RESUME(0x80023D60)
    PSX_BLOCK(ctx, 0x80023D60, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80023D68);
    }
    PSX_RESUME(0x80023D68)
    PSX_BLOCK(ctx, 0x80023D68, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x80023D84);
    }
    PSX_RESUME(0x80023D84)
    PSX_BLOCK(ctx, 0x80023D84, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80023D68, 0x80023D9C);
    }
    PSX_RESUME(0x80023D9C)
    PSX_BLOCK(ctx, 0x80023D9C, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024274);
    }

    // ---- state 2: flash ----
    PSX_ALIAS_ENTRY(0x80023DA4)
    PSX_BLOCK(ctx, 0x80023DA4, 17) {
        flash_phase(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80023E20, 0x80023DE8);
    }
    // The flash frame: effect colour, no layers.
    PSX_RESUME(0x80023DE8)
    PSX_BLOCK(ctx, 0x80023DE8, 5) {
        colour_arguments(ctx, GP_EFFECT_COLOUR);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023DFC);
    }
    // lw v0, flashes; nop; addiu v0, -1; beq v0, zero, last; sw v0, flashes
    PSX_RESUME(0x80023DFC)
    PSX_BLOCK(ctx, 0x80023DFC, 5) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_FLASHES_LEFT));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        steps(ctx, 1);
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_FLASHES_LEFT));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80023E18, 0x80023E10);
    }
    PSX_RESUME(0x80023E10)
    PSX_BLOCK(ctx, 0x80023E10, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80023E8C);
    }
    // j out; sw zero, counter
    PSX_RESUME(0x80023E18)
    PSX_BLOCK(ctx, 0x80023E18, 2) {
        steps(ctx, 1);
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_COUNTER));
        PSX_GOTO(ctx, 0x80024274);
    }
    // An ordinary frame: background colour and layers.
    PSX_RESUME(0x80023E20)
    PSX_BLOCK(ctx, 0x80023E20, 5) {
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023E34);
    }
    PSX_RESUME(0x80023E34)
    PSX_BLOCK(ctx, 0x80023E34, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80023E84, 0x80023E48);
    }
    PSX_RESUME(0x80023E48)
    PSX_BLOCK(ctx, 0x80023E48, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80023E50);
    }
    PSX_RESUME(0x80023E50)
    PSX_BLOCK(ctx, 0x80023E50, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x80023E6C);
    }
    PSX_RESUME(0x80023E6C)
    PSX_BLOCK(ctx, 0x80023E6C, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80023E50, 0x80023E84);
    }
    PSX_RESUME(0x80023E84)
    PSX_BLOCK(ctx, 0x80023E84, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024274);
    }
    // Flashes left not 0 after the decrement: the end sequence once the counter is 0.
    PSX_RESUME(0x80023E8C)
    PSX_BLOCK(ctx, 0x80023E8C, 4) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024274, 0x80023E9C);
    }
    PSX_RESUME(0x80023E9C)
    PSX_BLOCK(ctx, 0x80023E9C, 5) {
        PSX_BRANCH(ctx, buffer_index_set(ctx), 0x80023EC0, 0x80023EB0);
    }
    PSX_RESUME(0x80023EB0)
    PSX_BLOCK(ctx, 0x80023EB0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MIRRORED_SETUP, 0x80023EB8);
    }
    PSX_RESUME(0x80023EB8)
    PSX_BLOCK(ctx, 0x80023EB8, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80023EC8);
    }
    PSX_RESUME(0x80023EC0)
    PSX_BLOCK(ctx, 0x80023EC0, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NORMAL_SETUP, 0x80023EC8);
    }
    PSX_RESUME(0x80023EC8)
    PSX_BLOCK(ctx, 0x80023EC8, 6) {
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_STATE));
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023EE0);
    }
    PSX_RESUME(0x80023EE0)
    PSX_BLOCK(ctx, 0x80023EE0, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80023F30, 0x80023EF4);
    }
    PSX_RESUME(0x80023EF4)
    PSX_BLOCK(ctx, 0x80023EF4, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80023EFC);
    }
    PSX_RESUME(0x80023EFC)
    PSX_BLOCK(ctx, 0x80023EFC, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x80023F18);
    }
    PSX_RESUME(0x80023F18)
    PSX_BLOCK(ctx, 0x80023F18, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80023EFC, 0x80023F30);
    }
    PSX_RESUME(0x80023F30)
    PSX_BLOCK(ctx, 0x80023F30, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024274);
    }

    // ---- state 3: solid colour (the code of state 1) ----
    PSX_ALIAS_ENTRY(0x80023F38)
    PSX_BLOCK(ctx, 0x80023F38, 4) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024274, 0x80023F48);
    }
    PSX_RESUME(0x80023F48)
    PSX_BLOCK(ctx, 0x80023F48, 5) {
        PSX_BRANCH(ctx, buffer_index_set(ctx), 0x80023F6C, 0x80023F5C);
    }
    PSX_RESUME(0x80023F5C)
    PSX_BLOCK(ctx, 0x80023F5C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MIRRORED_SETUP, 0x80023F64);
    }
    PSX_RESUME(0x80023F64)
    PSX_BLOCK(ctx, 0x80023F64, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80023F74);
    }
    PSX_RESUME(0x80023F6C)
    PSX_BLOCK(ctx, 0x80023F6C, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NORMAL_SETUP, 0x80023F74);
    }
    PSX_RESUME(0x80023F74)
    PSX_BLOCK(ctx, 0x80023F74, 6) {
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_STATE));
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80023F8C);
    }
    PSX_RESUME(0x80023F8C)
    PSX_BLOCK(ctx, 0x80023F8C, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80023FDC, 0x80023FA0);
    }
    PSX_RESUME(0x80023FA0)
    PSX_BLOCK(ctx, 0x80023FA0, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80023FA8);
    }
    PSX_RESUME(0x80023FA8)
    PSX_BLOCK(ctx, 0x80023FA8, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x80023FC4);
    }
    PSX_RESUME(0x80023FC4)
    PSX_BLOCK(ctx, 0x80023FC4, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80023FA8, 0x80023FDC);
    }
    PSX_RESUME(0x80023FDC)
    PSX_BLOCK(ctx, 0x80023FDC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024274);
    }

    // ---- state 4: colour cycle while the counter runs, then the end sequence ----
    PSX_ALIAS_ENTRY(0x80023FE4)
    PSX_BLOCK(ctx, 0x80023FE4, 4) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024090, 0x80023FF4);
    }
    PSX_RESUME(0x80023FF4)
    PSX_BLOCK(ctx, 0x80023FF4, 5) {
        PSX_BRANCH(ctx, buffer_index_set(ctx), 0x80024018, 0x80024008);
    }
    PSX_RESUME(0x80024008)
    PSX_BLOCK(ctx, 0x80024008, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MIRRORED_SETUP, 0x80024010);
    }
    PSX_RESUME(0x80024010)
    PSX_BLOCK(ctx, 0x80024010, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024020);
    }
    PSX_RESUME(0x80024018)
    PSX_BLOCK(ctx, 0x80024018, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NORMAL_SETUP, 0x80024020);
    }
    PSX_RESUME(0x80024020)
    PSX_BLOCK(ctx, 0x80024020, 6) {
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_STATE));
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80024038);
    }
    PSX_RESUME(0x80024038)
    PSX_BLOCK(ctx, 0x80024038, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80024088, 0x8002404C);
    }
    PSX_RESUME(0x8002404C)
    PSX_BLOCK(ctx, 0x8002404C, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80024054);
    }
    PSX_RESUME(0x80024054)
    PSX_BLOCK(ctx, 0x80024054, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x80024070);
    }
    PSX_RESUME(0x80024070)
    PSX_BLOCK(ctx, 0x80024070, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80024054, 0x80024088);
    }
    PSX_RESUME(0x80024088)
    PSX_BLOCK(ctx, 0x80024088, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024274);
    }
    PSX_RESUME(0x80024090)
    PSX_BLOCK(ctx, 0x80024090, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, CYCLE_STEP, 0x80024098);
    }
    PSX_RESUME(0x80024098)
    PSX_BLOCK(ctx, 0x80024098, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x80024274);
    }

    // ---- state 5: backdrop flash, layers on every frame ----
    PSX_ALIAS_ENTRY(0x800240A0)
    PSX_BLOCK(ctx, 0x800240A0, 17) {
        flash_phase(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002416C, 0x800240E4);
    }
    PSX_RESUME(0x800240E4)
    PSX_BLOCK(ctx, 0x800240E4, 5) {
        colour_arguments(ctx, GP_EFFECT_COLOUR);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x800240F8);
    }
    PSX_RESUME(0x800240F8)
    PSX_BLOCK(ctx, 0x800240F8, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80024148, 0x8002410C);
    }
    PSX_RESUME(0x8002410C)
    PSX_BLOCK(ctx, 0x8002410C, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80024114);
    }
    PSX_RESUME(0x80024114)
    PSX_BLOCK(ctx, 0x80024114, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x80024130);
    }
    PSX_RESUME(0x80024130)
    PSX_BLOCK(ctx, 0x80024130, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80024114, 0x80024148);
    }
    // lw v0, flashes; nop; addiu v0, -1; sw v0, flashes; bne v0, zero, check; nop
    PSX_RESUME(0x80024148)
    PSX_BLOCK(ctx, 0x80024148, 6) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_FLASHES_LEFT));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) - 1);
        LAYERS_TRY(sw_at(ctx, V0, GP, GP_FLASHES_LEFT));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800241D0, 0x80024160);
    }
    // sw zero, counter; j check; nop
    PSX_RESUME(0x80024160)
    PSX_BLOCK(ctx, 0x80024160, 3) {
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_COUNTER));
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x800241D0);
    }
    PSX_RESUME(0x8002416C)
    PSX_BLOCK(ctx, 0x8002416C, 5) {
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80024180);
    }
    PSX_RESUME(0x80024180)
    PSX_BLOCK(ctx, 0x80024180, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x800241D0, 0x80024194);
    }
    // Entered with s0 = 0 and v0 = 0x80080000: the view and list pointers from v0.
    PSX_ALIAS_ENTRY(0x80024194)
    PSX_BLOCK(ctx, 0x80024194, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x8002419C);
    }
    PSX_RESUME(0x8002419C)
    PSX_BLOCK(ctx, 0x8002419C, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x800241B8);
    }
    PSX_RESUME(0x800241B8)
    PSX_BLOCK(ctx, 0x800241B8, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x8002419C, 0x800241D0);
    }
    // The counter at 0: the end sequence, whose layer pass draws the layers a second time.
    PSX_ALIAS_ENTRY(0x800241D0)
    PSX_BLOCK(ctx, 0x800241D0, 4) {
        LAYERS_TRY(lw_at(ctx, V0, GP, GP_EFFECT_COUNTER));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024274, 0x800241E0);
    }
    PSX_RESUME(0x800241E0)
    PSX_BLOCK(ctx, 0x800241E0, 5) {
        PSX_BRANCH(ctx, buffer_index_set(ctx), 0x80024204, 0x800241F4);
    }
    PSX_RESUME(0x800241F4)
    PSX_BLOCK(ctx, 0x800241F4, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, MIRRORED_SETUP, 0x800241FC);
    }
    PSX_RESUME(0x800241FC)
    PSX_BLOCK(ctx, 0x800241FC, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8002420C);
    }
    PSX_RESUME(0x80024204)
    PSX_BLOCK(ctx, 0x80024204, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, NORMAL_SETUP, 0x8002420C);
    }
    PSX_RESUME(0x8002420C)
    PSX_BLOCK(ctx, 0x8002420C, 6) {
        LAYERS_TRY(sw_at(ctx, ZERO, GP, GP_EFFECT_STATE));
        colour_arguments(ctx, GP_BACKGROUND);
        PSX_CALL(ctx, SET_CLEAR_COLOUR, 0x80024224);
    }
    PSX_RESUME(0x80024224)
    PSX_BLOCK(ctx, 0x80024224, 5) {
        PSX_BRANCH(ctx, layers_start(ctx), 0x80024274, 0x80024238);
    }
    PSX_RESUME(0x80024238)
    PSX_BLOCK(ctx, 0x80024238, 2) {
        layers_base(ctx);
        PSX_GOTO(ctx, 0x80024240);
    }
    PSX_RESUME(0x80024240)
    PSX_BLOCK(ctx, 0x80024240, 7) {
        LAYERS_TRY(layer_arguments(ctx));
        PSX_CALL(ctx, DRAW_LAYER, 0x8002425C);
    }
    PSX_RESUME(0x8002425C)
    PSX_BLOCK(ctx, 0x8002425C, 6) {
        PSX_BRANCH(ctx, layers_next(ctx), 0x80024240, 0x80024274);
    }

    // ---- the shared epilogue ----
    // lw ra, 28; lw s2, 24; lw s1, 20; lw s0, 16; jr ra; addiu sp, 32
    PSX_ALIAS_ENTRY(0x80024274)
    PSX_BLOCK(ctx, 0x80024274, 6) {
        LAYERS_TRY(lw_at(ctx, RA, SP, 28) && lw_at(ctx, S2, SP, 24) && lw_at(ctx, S1, SP, 20) &&
                   lw_at(ctx, S0, SP, 16));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_layers
