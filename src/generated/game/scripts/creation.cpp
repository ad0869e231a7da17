// Object creation and freeing handlers: create an object from a 16-byte instruction, free the
// side's registered objects of one key, or those whose attach word has any of the bits 0x6A.
// a0 = instruction, a1 = object.
#include "scripts.h"

namespace game_scripts {

using namespace rk;

namespace {

constexpr uint32_t FREE_MASK = 0x6A;
constexpr uint32_t SIDE_OBJECT_SLOTS = 20;
constexpr int16_t ENTRY_SIDE_OBJECTS = 0x5C;
// estimate: the create call's operand loads, their delay slots and the seven stack words
constexpr uint32_t CREATE_ARGUMENTS = 23;

} // namespace

// Creates an object: type half +4, key half +6 (signed), attach word +8, variant half +12,
// script half +2 (unsigned), owner = the creator's pool_index, its flip_flags (signed),
// registration half +14 (signed), position 0, 0, 0. Frame 56: ra +48.
//@psx routine game_scripts::create_from_instruction 0x8002E214:0x6C
//@psx game 0x8002E214 game_scripts::create_from_instruction
//@psx game-resume 0x8002E270 game_scripts::create_from_instruction
void create_from_instruction(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E214)
    PSX_BLOCK(ctx, 0x8002E214, CREATE_ARGUMENTS) {
        open_frame(ctx, 56);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 48));
        SCRIPTS_TRY(lhu_at(ctx, V0, A0, INS_HALF_2));
        lbu_at(ctx, V1, A1, OBJ_POOL_INDEX);
        SCRIPTS_TRY(lh_at(ctx, T0, A1, OBJ_FLIP));
        SCRIPTS_TRY(lh_at(ctx, T1, A0, 0x0E));
        steps(ctx, 1);
        SCRIPTS_TRY(sw_at(ctx, V0, SP, 16));
        SCRIPTS_TRY(sw_at(ctx, V1, SP, 20));
        SCRIPTS_TRY(sw_at(ctx, T0, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, T1, SP, 28));
        SCRIPTS_TRY(sw_at(ctx, ZERO, SP, 32));
        SCRIPTS_TRY(sw_at(ctx, ZERO, SP, 36));
        SCRIPTS_TRY(sw_at(ctx, ZERO, SP, 40));
        SCRIPTS_TRY(lh_at(ctx, A1, A0, 6));
        SCRIPTS_TRY(lw_at(ctx, A2, A0, 8));
        SCRIPTS_TRY(lhu_at(ctx, A3, A0, 0x0C));
        steps(ctx, CREATE_ARGUMENTS - 18);
        SCRIPTS_TRY(lh_at(ctx, A0, A0, 4));
        PSX_CALL(ctx, CREATE_OBJECT, 0x8002E270);
    }
    // lw ra, 48(sp); nop; jr ra; addiu sp, 56
    PSX_RESUME(0x8002E270)
    PSX_BLOCK(ctx, 0x8002E270, 4) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 48));
        steps(ctx, 2);
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frees the side's registered objects of key half +2 (signed). Frame 24: ra +16.
//@psx routine game_scripts::free_by_key 0x8002E280:0x28
//@psx game 0x8002E280 game_scripts::free_by_key
//@psx game-resume 0x8002E298 game_scripts::free_by_key
void free_by_key(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E280)
    // addiu sp, -24; sw ra, 16(sp); lh v0, 2(a0); move a0, a1; jal free_by_key; move a1, v0
    PSX_BLOCK(ctx, 0x8002E280, 6) {
        open_frame(ctx, 24);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 16));
        SCRIPTS_TRY(lh_at(ctx, V0, A0, INS_HALF_2));
        li(ctx, A0, reg(ctx, A1));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, V0));
        PSX_CALL(ctx, FREE_SIDE_OBJECTS_BY_KEY, 0x8002E298);
    }
    // lw ra, 16(sp); nop; jr ra; addiu sp, 24
    PSX_RESUME(0x8002E298)
    PSX_BLOCK(ctx, 0x8002E298, 4) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Frees the objects in the 20 slots of the owner's side entry whose attach word has any of the
// bits 0x6A. Frame 32: s0 +16, s1 +20, ra +24; s0 = the slot, s1 = the count.
//@psx routine game_scripts::free_by_mask 0x8002E5BC:0x74
//@psx game 0x8002E5BC game_scripts::free_by_mask
//@psx game-resume 0x8002E5D8 game_scripts::free_by_mask
//@psx game-resume 0x8002E5DC game_scripts::free_by_mask
//@psx game-resume 0x8002E5EC game_scripts::free_by_mask
//@psx game-resume 0x8002E600 game_scripts::free_by_mask
//@psx game-resume 0x8002E608 game_scripts::free_by_mask
//@psx game-resume 0x8002E618 game_scripts::free_by_mask
void free_by_mask(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8002E5BC)
    // addiu sp, -32; sw ra; sw s1; sw s0; lbu a0, owner_index(a1); jal side_entry_of; move s1, zero
    PSX_BLOCK(ctx, 0x8002E5BC, 7) {
        open_frame(ctx, 32);
        SCRIPTS_TRY(sw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(sw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(sw_at(ctx, S0, SP, 16));
        lbu_at(ctx, A0, A1, OBJ_OWNER);
        steps(ctx, 1);
        li(ctx, S1, 0);
        PSX_CALL(ctx, SIDE_ENTRY_OF, 0x8002E5D8);
    }
    // move s0, v0
    PSX_RESUME(0x8002E5D8)
    PSX_BLOCK(ctx, 0x8002E5D8, 1) {
        li(ctx, S0, reg(ctx, V0));
        PSX_GOTO(ctx, 0x8002E5DC);
    }
    // lw a0, slot(s0); nop; beq a0, zero, next; nop
    PSX_RESUME(0x8002E5DC)
    PSX_BLOCK(ctx, 0x8002E5DC, 4) {
        SCRIPTS_TRY(lw_at(ctx, A0, S0, ENTRY_SIDE_OBJECTS));
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8002E608, 0x8002E5EC);
    }
    // lw v0, attach_mode(a0); nop; andi v0, 0x6A; beq v0, zero, next; nop
    PSX_RESUME(0x8002E5EC)
    PSX_BLOCK(ctx, 0x8002E5EC, 5) {
        SCRIPTS_TRY(lw_at(ctx, V0, A0, OBJ_ATTACH_MODE));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) & FREE_MASK);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002E608, 0x8002E600);
    }
    // jal free_object; nop
    PSX_RESUME(0x8002E600)
    PSX_BLOCK(ctx, 0x8002E600, 2) {
        steps(ctx, 2);
        PSX_CALL(ctx, FREE_OBJECT, 0x8002E608);
    }
    // addiu s1, 1; slti v0, s1, 20; bne v0, zero, loop; addiu s0, 4
    PSX_RESUME(0x8002E608)
    PSX_BLOCK(ctx, 0x8002E608, 4) {
        li(ctx, S1, reg(ctx, S1) + 1);
        li(ctx, V0, static_cast<int32_t>(reg(ctx, S1)) < static_cast<int32_t>(SIDE_OBJECT_SLOTS) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, S0, reg(ctx, S0) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002E5DC, 0x8002E618);
    }
    // lw ra; lw s1; lw s0; nop; jr ra; addiu sp, 32
    PSX_RESUME(0x8002E618)
    PSX_BLOCK(ctx, 0x8002E618, 6) {
        SCRIPTS_TRY(lw_at(ctx, RA, SP, 24));
        SCRIPTS_TRY(lw_at(ctx, S1, SP, 20));
        SCRIPTS_TRY(lw_at(ctx, S0, SP, 16));
        steps(ctx, 2);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scripts
