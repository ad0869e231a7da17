// The data and table load pointers, the saved load pointer and the auxiliary load word: reset,
// read, set, advance, align, and the block copy into the data area under its limit.
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t DATA_RESET = 0x800A8000;
constexpr uint32_t TABLE_RESET = 0x800A1000;
constexpr uint32_t LOAD_AREA_LIMIT = 0x801E3000;
constexpr uint32_t AREA_FULL_MESSAGE = 0x80010398;

} // namespace

//@psx routine game_scene::reset_load_pointers 0x8001F718:0x20
//@psx game 0x8001F718 game_scene::reset_load_pointers
void reset_load_pointers(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RESET_LOAD_POINTERS)
    // lui v0; addiu v0; lui v1; ori v1; sw v0, 0x70(gp); sw v1, 0x74(gp); jr ra; nop
    PSX_BLOCK(ctx, 0x8001F718, 8) {
        la(ctx, V0, DATA_RESET);
        la(ctx, V1, TABLE_RESET);
        SCENE_TRY(sw_at(ctx, V0, GP, GP_DATA_POINTER));
        SCENE_TRY(sw_at(ctx, V1, GP, GP_TABLE_POINTER));
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// lw v0, word(gp); nop; addu v0, v0, a0; sw v0, word(gp); jr ra; nop
bool advance_word(CPUState* ctx, int16_t word)
{
    if (!lw_at(ctx, V0, GP, word))
        return false;
    steps(ctx, 1);
    li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
    if (!sw_at(ctx, V0, GP, word))
        return false;
    steps(ctx, 2);
    return true;
}

} // namespace

//@psx routine game_scene::advance_data_pointer 0x8001F738:0x18
//@psx game 0x8001F738 game_scene::advance_data_pointer
void advance_data_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ADVANCE_DATA)
    PSX_BLOCK(ctx, 0x8001F738, 6) {
        SCENE_TRY(advance_word(ctx, GP_DATA_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::advance_table_pointer 0x8001F750:0x18
//@psx game 0x8001F750 game_scene::advance_table_pointer
void advance_table_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ADVANCE_TABLE)
    PSX_BLOCK(ctx, 0x8001F750, 6) {
        SCENE_TRY(advance_word(ctx, GP_TABLE_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// jr ra; lw v0, word(gp) (delay); nop
bool read_word(CPUState* ctx, int16_t word)
{
    steps(ctx, 1);
    if (!lw_at(ctx, V0, GP, word))
        return false;
    steps(ctx, 1);
    return true;
}

// jr ra; sw a0, word(gp) (delay); nop
bool write_word(CPUState* ctx, int16_t word)
{
    steps(ctx, 1);
    if (!sw_at(ctx, A0, GP, word))
        return false;
    steps(ctx, 1);
    return true;
}

} // namespace

//@psx routine game_scene::data_pointer 0x8001F768:0xC
//@psx game 0x8001F768 game_scene::data_pointer
void data_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, DATA_POINTER)
    PSX_BLOCK(ctx, 0x8001F768, 3) {
        SCENE_TRY(read_word(ctx, GP_DATA_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::table_pointer 0x8001F774:0xC
//@psx game 0x8001F774 game_scene::table_pointer
void table_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, TABLE_POINTER)
    PSX_BLOCK(ctx, 0x8001F774, 3) {
        SCENE_TRY(read_word(ctx, GP_TABLE_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Rounds the data load pointer up to a multiple of 4; stores nothing when it is one.
//@psx routine game_scene::align_data_pointer 0x8001F780:0x24
//@psx game 0x8001F780 game_scene::align_data_pointer
//@psx game-resume 0x8001F794 game_scene::align_data_pointer
//@psx game-resume 0x8001F79C game_scene::align_data_pointer
void align_data_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ALIGN_DATA)
    // lw v1, 0x70(gp); nop; andi v0, v1, 3; beqz v0, done; addiu v1, v1, 4
    PSX_BLOCK(ctx, 0x8001F780, 5) {
        SCENE_TRY(lw_at(ctx, V1, GP, GP_DATA_POINTER));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V1) & 3);
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001F79C, 0x8001F794);
    }
    // subu v1, v1, v0; sw v1, 0x70(gp)
    PSX_RESUME(0x8001F794)
    PSX_BLOCK(ctx, 0x8001F794, 2) {
        li(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
        SCENE_TRY(sw_at(ctx, V1, GP, GP_DATA_POINTER));
        PSX_GOTO(ctx, 0x8001F79C);
    }
    // jr ra; nop
    PSX_RESUME(0x8001F79C)
    PSX_BLOCK(ctx, 0x8001F79C, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Copies a0 bytes (rounded up to whole words) from a1 to the data load pointer, storing the
// advanced pointer back after every word; returns the start. A block that would end past the
// load area limit goes to the fatal-error screen; should it return, -1 and nothing copied.
// a2 = words left, a3 = the count's odd bytes, t0 = source, v0 = start.
//@psx routine game_scene::copy_to_data_area 0x8001F7A4:0xBC
//@psx game 0x8001F7A4 game_scene::copy_to_data_area
//@psx game-resume 0x8001F7E4 game_scene::copy_to_data_area
//@psx game-resume 0x8001F7F4 game_scene::copy_to_data_area
//@psx game-resume 0x8001F800 game_scene::copy_to_data_area
//@psx game-resume 0x8001F808 game_scene::copy_to_data_area
//@psx game-resume 0x8001F828 game_scene::copy_to_data_area
//@psx game-resume 0x8001F830 game_scene::copy_to_data_area
//@psx game-resume 0x8001F848 game_scene::copy_to_data_area
void copy_to_data_area(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_TO_DATA)
    // addiu sp, -24; sw ra, 16(sp); srl a2, a0, 2; andi a3, a0, 3; sll v1, a2, 2;
    // sltu t1, zero, a3; sll t1, t1, 2; addu v1, v1, t1; move t0, a1; lw v0, 0x70(gp);
    // lui t2; ori t2; addu v1, v0, v1; sltu t2, t2, v1; beqz t2, copy; nop
    PSX_BLOCK(ctx, 0x8001F7A4, 16) {
        open_frame(ctx, 24);
        SCENE_TRY(sw_at(ctx, RA, SP, 16));
        li(ctx, A2, reg(ctx, A0) >> 2);
        li(ctx, A3, reg(ctx, A0) & 3);
        li(ctx, V1, reg(ctx, A2) << 2);
        li(ctx, T1, reg(ctx, A3) != 0 ? 1 : 0);
        li(ctx, T1, reg(ctx, T1) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T1));
        li(ctx, T0, reg(ctx, A1));
        SCENE_TRY(lw_at(ctx, V0, GP, GP_DATA_POINTER));
        la(ctx, T2, LOAD_AREA_LIMIT);
        li(ctx, V1, reg(ctx, V0) + reg(ctx, V1));
        li(ctx, T2, reg(ctx, T2) < reg(ctx, V1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T2) == 0, 0x8001F800, 0x8001F7E4);
    }
    // lui a0; addiu a0 (message); jal fatal screen; move a1, zero
    PSX_RESUME(0x8001F7E4)
    PSX_BLOCK(ctx, 0x8001F7E4, 4) {
        la(ctx, A0, AREA_FULL_MESSAGE);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001F7F4);
    }
    // b out; addiu v0, zero, -1; nop
    PSX_RESUME(0x8001F7F4)
    PSX_BLOCK(ctx, 0x8001F7F4, 3) {
        steps(ctx, 1);
        li(ctx, V0, 0xFFFFFFFF);
        steps(ctx, 1);
        PSX_GOTO(ctx, 0x8001F848);
    }
    // beqz a2, tail; nop
    PSX_RESUME(0x8001F800)
    PSX_BLOCK(ctx, 0x8001F800, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x8001F828, 0x8001F808);
    }
    // lw t1, 0(t0); lw v1, 0x70(gp); addiu t0, 4; addiu a2, -1; sw t1, 0(v1); addiu v1, 4;
    // bnez a2, loop; sw v1, 0x70(gp)
    PSX_RESUME(0x8001F808)
    PSX_BLOCK(ctx, 0x8001F808, 8) {
        SCENE_TRY(lw_at(ctx, T1, T0, 0));
        SCENE_TRY(lw_at(ctx, V1, GP, GP_DATA_POINTER));
        li(ctx, T0, reg(ctx, T0) + 4);
        li(ctx, A2, reg(ctx, A2) - 1);
        SCENE_TRY(sw_at(ctx, T1, V1, 0));
        li(ctx, V1, reg(ctx, V1) + 4);
        steps(ctx, 1);
        SCENE_TRY(sw_at(ctx, V1, GP, GP_DATA_POINTER));
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x8001F808, 0x8001F828);
    }
    // beqz a3, out; nop
    PSX_RESUME(0x8001F828)
    PSX_BLOCK(ctx, 0x8001F828, 2) {
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A3) == 0, 0x8001F848, 0x8001F830);
    }
    // The odd bytes travel as one more whole word.
    // lw t1, 0(t0); lw v1, 0x70(gp); nop; sw t1, 0(v1); addiu v1, 4; sw v1, 0x70(gp)
    PSX_RESUME(0x8001F830)
    PSX_BLOCK(ctx, 0x8001F830, 6) {
        SCENE_TRY(lw_at(ctx, T1, T0, 0));
        SCENE_TRY(lw_at(ctx, V1, GP, GP_DATA_POINTER));
        steps(ctx, 1);
        SCENE_TRY(sw_at(ctx, T1, V1, 0));
        li(ctx, V1, reg(ctx, V1) + 4);
        SCENE_TRY(sw_at(ctx, V1, GP, GP_DATA_POINTER));
        PSX_GOTO(ctx, 0x8001F848);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x8001F848)
    PSX_BLOCK(ctx, 0x8001F848, 4) {
        SCENE_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::set_data_pointer 0x8001F860:0xC
//@psx game 0x8001F860 game_scene::set_data_pointer
void set_data_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_DATA)
    PSX_BLOCK(ctx, 0x8001F860, 3) {
        SCENE_TRY(write_word(ctx, GP_DATA_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::set_table_pointer 0x8001F86C:0xC
//@psx game 0x8001F86C game_scene::set_table_pointer
void set_table_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_TABLE)
    PSX_BLOCK(ctx, 0x8001F86C, 3) {
        SCENE_TRY(write_word(ctx, GP_TABLE_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::save_load_pointer 0x8001F878:0xC
//@psx game 0x8001F878 game_scene::save_load_pointer
void save_load_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SAVE_POINTER)
    PSX_BLOCK(ctx, 0x8001F878, 3) {
        SCENE_TRY(write_word(ctx, GP_SAVED_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::saved_load_pointer 0x8001F884:0xC
//@psx game 0x8001F884 game_scene::saved_load_pointer
void saved_load_pointer(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SAVED_POINTER)
    PSX_BLOCK(ctx, 0x8001F884, 3) {
        SCENE_TRY(read_word(ctx, GP_SAVED_POINTER));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::set_aux_load_word 0x8001F890:0xC
//@psx game 0x8001F890 game_scene::set_aux_load_word
void set_aux_load_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_AUX)
    PSX_BLOCK(ctx, 0x8001F890, 3) {
        SCENE_TRY(write_word(ctx, GP_AUX_WORD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_scene::aux_load_word 0x8001F89C:0xC
//@psx game 0x8001F89C game_scene::aux_load_word
void aux_load_word(CPUState* ctx)
{
    PSX_ROUTINE(ctx, AUX)
    PSX_BLOCK(ctx, 0x8001F89C, 3) {
        SCENE_TRY(read_word(ctx, GP_AUX_WORD));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
