// The scene object spawners: each creates its scene's group of objects through the create
// routine with the common arguments (attach mode 0, owner 3, flags 0, no side registration),
// then gives every object facing 0x8000, zoom 0 while the match counter is 0 and the
// effect-state check enable, plus its own writes. Block starts are the guest code's; each block
// charges its named loads and stores and the rest of its instructions as plain ones.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

// The low half is sign-extended because a MIPS load adds a signed 16-bit displacement to its base
// register. For 0x80088C90 the result is 0x8C90 read as -0x7370, so it fits only together with the
// base that hi() gives for the same address.
constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
// Adding 0x8000 first rounds the upper half up whenever lo() comes out negative, so hi(a) + lo(a)
// gives back a. For 0x80088C90 that is 0x80090000 - 0x7370, while for 0x8001048C the low half is
// positive and the base stays 0x80010000.
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

// This is the address of a guest routine, reached with PSX_CALL, and not the address of the
// counter itself. The call replaces v0, so a new object's pointer has to be moved out of v0 or be
// finished with beforehand.
constexpr uint32_t MATCH_COUNTER = 0x80036A48;  // v0 = the match counter byte
constexpr uint32_t RANDOM = 0x8006C0FC;
// A list of layer pointers, one word per layer: LAYER_LIST + 4 * k holds the pointer to layer k.
// The LAYER_ offsets below apply to the layer it points to, so a read takes two loads.
constexpr uint32_t LAYER_LIST = 0x80088C90;
// The base y is written here by scene_typed_four, and sway_layer_0 later adds to it and copies the
// sum to the current y. X and the current y are what slot objects are positioned against. All
// three are in 1/256 pixel.
constexpr int16_t LAYER_BASE_Y = 0x04, LAYER_X = 0x14, LAYER_Y = 0x18;
// A byte flag at a gp-relative address. scene_slot_objects sets or clears it on both of its paths,
// and place_on_layers_1_2 reads it to decide whether slot 2 is to be moved.
constexpr int16_t GP_THIRD_OBJECT = 0x48A;  // 0x8007BE36
constexpr uint32_t FACING_LEFT = 0x8000;
constexpr uint32_t SPAWN_OWNER = 3;

// The rest of the block's instructions, before the last `after` ones, as plain instructions.
void fill(CPUState* ctx, uint32_t after)
{
    // The named operations have already counted themselves in g_block.charged. This test must come
    // before the subtraction below, since a block whose named operations plus the reserved tail
    // exceed its declared count has no remainder to charge.
    if (g_block.charged + after > g_block.count)
        block_count_mismatch(g_block);
    // The first block of scene_layer_1_pair shows the sum: it declares 16 instructions, and its
    // frame opening, six stores and one register write make 8, so fill(ctx, 0) charges the other
    // 8. With after = 2 the two instructions of the closing jump are left for the caller to
    // charge.
    steps(ctx, g_block.count - g_block.charged - after);
}

// Element k (register) of a table of words or signed halves into r (sll, lui, addu, load).
bool table_word(CPUState* ctx, uint32_t r, uint32_t table, uint32_t k)
{
    // Uses t8 and t9 as scratch, so callers must keep nothing there across the call. With table
    // 0x8001048C and k = 1, t9 becomes 4 + 0x80010000 and the load adds 0x48C, reading 0x80010490.
    // A failed load is passed up as false for OBJ_TRY. No bound is checked: the caller's loop
    // count has to match the table.
    alu(ctx, T9, reg(ctx, k) << 2);
    alu(ctx, T8, hi(table));
    alu(ctx, T9, reg(ctx, T9) + reg(ctx, T8));
    return ldw(ctx, r, T9, lo(table));
}
// As table_word, but with 2-byte elements and a sign-extending load, so an entry may be negative
// and keeps its sign when the caller shifts it left by 8. Picking the wrong one of the two helpers
// for a table would read neighbouring entries together or in halves.
bool table_half(CPUState* ctx, uint32_t r, uint32_t table, uint32_t k)
{
    alu(ctx, T9, reg(ctx, k) << 1);
    alu(ctx, T8, hi(table));
    alu(ctx, T9, reg(ctx, T9) + reg(ctx, T8));
    return ldh(ctx, r, T9, lo(table));
}
// A local word or half of the frame, element k.
bool local_word(CPUState* ctx, uint32_t r, int16_t offset, uint32_t k)
{
    // The offset is that of element 0 from sp, so with offset 48 element 1 is read at sp+52. The
    // base is the current sp, which means the frame must be open and the local words stored before
    // this is used.
    alu(ctx, T9, reg(ctx, k) << 2);
    alu(ctx, T9, reg(ctx, T9) + reg(ctx, SP));
    return ldw(ctx, r, T9, offset);
}
// Element k lies at sp + offset + 2k, read with its sign. scene_2120_pair uses it with offset 48,
// so k = 0 reads sp+48 and k = 1 reads sp+50.
bool local_half(CPUState* ctx, uint32_t r, int16_t offset, uint32_t k)
{
    alu(ctx, T9, reg(ctx, k) << 1);
    alu(ctx, T9, reg(ctx, T9) + reg(ctx, SP));
    return ldh(ctx, r, T9, offset);
}
// A stack argument from t0.
bool arg(CPUState* ctx, int16_t offset) { return stw(ctx, T0, SP, offset); }
bool arg_value(CPUState* ctx, int16_t offset, uint32_t value)
{
    // The value travels through t0, so whatever the caller had there is lost. Any value computed
    // in t0 has to be stored with arg() before the next arg_value() or common_arguments().
    alu(ctx, T0, value);
    return arg(ctx, offset);
}
// The common stack arguments: owner 3, flags 0, no side registration.
bool common_arguments(CPUState* ctx)
{
    // Fills sp+20 to sp+31 and leaves t0 = 3. The first four arguments go in a0 to a3 and the
    // stack ones begin at sp+16. The caller still has to supply the words at sp+16, sp+32 (x),
    // sp+36 (y) and sp+40 before it calls the create routine.
    return arg_value(ctx, 20, SPAWN_OWNER) && stw(ctx, ZERO, SP, 24) && stw(ctx, ZERO, SP, 28);
}
// a0 = a1 = type (from t0 unless given), a2 = 0, a3 = variant.
void type_arguments(CPUState* ctx, uint32_t type, uint32_t variant)
{
    // The type arrives as a C++ value, read before a0 is written, so callers may pass the contents
    // of a guest register such as t2. Call this after the stack arguments are computed or before,
    // but not across another call, since a0 to a3 do not outlast one.
    alu(ctx, A0, type);
    alu(ctx, A1, type);
    alu(ctx, A2, 0);
    alu(ctx, A3, variant);
}
// The after-creation writes of every object but the zoom: +0xF9 := 1, facing := 0x8000.
bool enable_and_face(CPUState* ctx, uint32_t object)
{
    // Needs the object pointer in a register other than t0, because t0 carries first the 1 and
    // then 0x8000. It is left at 0x8000, so a caller that wants another 1 must load it again, as
    // scene_emitter_pairs does.
    alu(ctx, T0, 1);
    stb(ctx, T0, object, OBJ_EFFECT_CHECK);
    alu(ctx, T0, FACING_LEFT);
    return sth(ctx, T0, object, OBJ_FACING);
}
// Slot k := the object in s0.
bool fill_slot(CPUState* ctx, uint32_t k)
{
    // The element address is built as in table_word, again through t8 and t9. The slot number
    // matters beyond this file: the place_on_layer handlers find their objects by slot, and pair
    // slot k with offset k of the same table.
    alu(ctx, T9, reg(ctx, k) << 2);
    alu(ctx, T8, hi(SCENE_SLOTS));
    alu(ctx, T9, reg(ctx, T9) + reg(ctx, T8));
    // The pointer stored is the one in s0, so the caller must have copied v0 there after creation.
    // Storing before that copy would record the object of the previous pass.
    return stw(ctx, S0, T9, lo(SCENE_SLOTS));
}

} // namespace


//@psx routine game_objects::scene_layer_1_pair 0x800242C4:0x130
//@psx game 0x800242C4 game_objects::scene_layer_1_pair
//@psx game-resume 0x80024304 game_objects::scene_layer_1_pair
//@psx game-resume 0x8002434C game_objects::scene_layer_1_pair
//@psx game-resume 0x80024388 game_objects::scene_layer_1_pair
//@psx game-resume 0x80024394 game_objects::scene_layer_1_pair
//@psx game-resume 0x800243A0 game_objects::scene_layer_1_pair
//@psx game-resume 0x800243D0 game_objects::scene_layer_1_pair
void scene_layer_1_pair(CPUState* ctx)
{
    // Creates two objects of type 1500, with s1 as the index, and records them in slots 0 and 1
    // for place_on_layer_1. After a call, control comes back at the PSX_RESUME whose address the
    // call names, so what must outlast it is kept in s0 and s1 or in the frame, not in t-registers
    // or C++ locals.
    PSX_ROUTINE(ctx, 0x800242C4)
    PSX_BLOCK(ctx, 0x800242C4, 16) {
        // The 72-byte frame has two parts: the outgoing call area with stack arguments at sp+16 to
        // sp+43, and the saved registers from sp+48 up. A further stack argument at sp+48 would
        // overwrite the caller's s0.
        open_frame(ctx, 72);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_TRY(stw(ctx, RA, SP, 68));
        // The index may be cleared only after s1 has been saved above, since the caller expects
        // its own s1 back.
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024304);
    }
    // Loop head: the arguments are rebuilt in full on each pass, so nothing depends on the
    // argument area surviving the create call.
    PSX_RESUME(0x80024304)
    PSX_BLOCK(ctx, 0x80024304, 25) {
        OBJ_TRY(stw(ctx, S1, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_word(ctx, T0, 0x8001048C, S1));
        // The table holds whole pixels and coordinates count 1/256 pixel, hence the shift by 8. An
        // entry of 194, for example, becomes 0xC200.
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_word(ctx, T0, 0x80010494, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 1500, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x8002434C, create_object);
    }
    PSX_RESUME(0x8002434C)
    PSX_BLOCK(ctx, 0x8002434C, 26) {
        // The new object moves to s0 at once, because v0 will be overwritten by the match
        // counter's result while the object is still needed for the zoom and facing writes.
        alu(ctx, S0, reg(ctx, V0));
        OBJ_TRY(fill_slot(ctx, S1));
        // The coordinates passed to the create routine were offsets from the layer. From here to
        // the second store they are replaced by layer position plus offset, the same sum that
        // place_on_layer_1 makes, so the object starts where that handler will keep it.
        alu(ctx, T7, hi(LAYER_LIST));
        OBJ_TRY(ldw(ctx, T6, T7, lo(LAYER_LIST + 4)));
        OBJ_TRY(table_word(ctx, T0, 0x8001048C, S1));
        // t6 changes from the pointer of layer 1 to that layer's x. It survives the table lookup
        // just above because table_word touches only t8, t9 and its target register.
        OBJ_TRY(ldw(ctx, T6, T6, LAYER_X));
        alu(ctx, T0, reg(ctx, T0) << 8);
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, T6));
        OBJ_TRY(stw(ctx, T0, S0, OBJ_X));
        // The layer pointer has to be fetched again, as t6 now holds the x position. t7 still has
        // the upper half of the list's address.
        OBJ_TRY(ldw(ctx, T6, T7, lo(LAYER_LIST + 4)));
        OBJ_TRY(table_word(ctx, T0, 0x80010494, S1));
        OBJ_TRY(ldw(ctx, T6, T6, LAYER_Y));
        alu(ctx, T0, reg(ctx, T0) << 8);
        alu(ctx, T0, reg(ctx, T0) + reg(ctx, T6));
        OBJ_TRY(stw(ctx, T0, S0, OBJ_Y));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024388);
    }
    PSX_RESUME(0x80024388)
    PSX_BLOCK(ctx, 0x80024388, 3) {
        // The counter is a byte, so only the low 8 bits of v0 count. A result of 0x100 would be
        // taken as 0 and lead to the zoom write.
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        // A non-zero counter jumps past the zoom write, leaving the zoom as the create routine set
        // it. Both ways meet at 0x800243A0, so facing and the effect check do not depend on the
        // counter.
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800243A0, 0x80024394);
    }
    PSX_RESUME(0x80024394)
    PSX_BLOCK(ctx, 0x80024394, 3) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800243A0);
    }
    PSX_RESUME(0x800243A0)
    PSX_BLOCK(ctx, 0x800243A0, 12) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        // The index is tested after it is raised: after the first pass 1 < 2 goes round again,
        // after the second 2 < 2 fails. The body therefore runs at least once, and the limit must
        // agree with the two entries read from the tables and with the slots the handler uses.
        alu(ctx, T1, sreg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024304, 0x800243D0);
    }
    PSX_RESUME(0x800243D0)
    PSX_BLOCK(ctx, 0x800243D0, 9) {
        // The registers are reloaded from the offsets used at entry, and this must be done while
        // sp still points to the frame. A changed offset or frame size has to be changed at both
        // ends.
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        OBJ_TRY(ldw(ctx, RA, SP, 68));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        // This stands for the addiu in the delay slot of jr ra, which runs before the jump takes
        // effect. The reserved two instructions are thus one plain step for the jump and one for
        // the frame.
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1610 0x80024474:0x20
//@psx game 0x80024474 game_objects::spawn_1610
void spawn_1610(CPUState* ctx)
{
    // Only the entry of a longer routine: it opens the frame, saves the registers, sets the index
    // s1 to 0 and points s2 at the x table, then runs on into spawn_1610_loop. The frame stays
    // open on leaving and is closed at the end of spawn_1610_after, so the offsets in the two must
    // agree.
    PSX_ROUTINE(ctx, 0x80024474)
    PSX_BLOCK(ctx, 0x80024474, 8) {
        open_frame(ctx, 64);
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, RA, SP, 60));
        OBJ_TRY(stw(ctx, S0, SP, 48));
        alu(ctx, S1, 0);
        load_address(ctx, S2, 0x8001049C);
        PSX_RUN_ON_NATIVE(ctx, 0x80024494, spawn_1610_loop);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1610_loop 0x80024494:0x44
//@psx game 0x80024494 game_objects::spawn_1610_loop
void spawn_1610_loop(CPUState* ctx)
{
    // One pass of the loop up to the create call. It expects the frame of spawn_1610 to be open,
    // s1 to hold the index and s2 to point at the current x word. The call names 0x800244D8 as its
    // return address, which is where spawn_1610_after begins.
    PSX_ROUTINE(ctx, 0x80024494)
    PSX_BLOCK(ctx, 0x80024494, 17) {
        OBJ_TRY(stw(ctx, S1, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        // The y is the same for all three objects: 0x9A00 is 154 pixels in 1/256 pixel. Only x
        // comes from the table.
        OBJ_TRY(arg_value(ctx, 36, 0x9A00));
        OBJ_TRY(arg_value(ctx, 40, 8));
        type_arguments(ctx, 1610, 0);
        OBJ_TRY(ldw(ctx, V1, S2, 0));
        alu(ctx, V1, reg(ctx, V1) << 8);
        fill(ctx, 2);  // jal; sw v1, 32(sp)
        nops(ctx, 1);
        // The x argument is stored in the delay slot of the jal, so it is written after the jump
        // is counted but still before the create routine runs. Moving it behind the call would
        // hand over an old value from sp+32.
        OBJ_TRY(stw(ctx, V1, SP, 32));
        PSX_CALL_NATIVE(ctx, CREATE, 0x800244D8, create_object);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1610_store 0x800244D4:0x4
//@psx game 0x800244D4 game_objects::spawn_1610_store
void spawn_1610_store(CPUState* ctx)
{
    // A separate entry at the delay-slot instruction of the loop's jal. Entered here, the code
    // stores v1 as the x argument and goes straight on to 0x800244D8 without calling the create
    // routine, so v0 must already hold the object that spawn_1610_after will take over.
    PSX_ROUTINE(ctx, 0x800244D4)
    PSX_BLOCK(ctx, 0x800244D4, 1) {
        OBJ_TRY(stw(ctx, V1, SP, 32));
        PSX_RUN_ON_NATIVE(ctx, 0x800244D8, spawn_1610_after);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1610_after 0x800244D8:0x54
//@psx game 0x800244D8 game_objects::spawn_1610_after
//@psx game-resume 0x800244E0 game_objects::spawn_1610_after
//@psx game-resume 0x800244EC game_objects::spawn_1610_after
//@psx game-resume 0x800244F0 game_objects::spawn_1610_after
//@psx game-resume 0x80024510 game_objects::spawn_1610_after
void spawn_1610_after(CPUState* ctx)
{
    // The second half of the loop body, entered with the new object in v0 and with the frame, s1
    // and s2 as the loop left them. It finishes the object, then either goes back to
    // spawn_1610_loop or closes the frame and returns to the caller of spawn_1610.
    PSX_ROUTINE(ctx, 0x800244D8)
    PSX_BLOCK(ctx, 0x800244D8, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, S0, reg(ctx, V0));
        PSX_CALL(ctx, MATCH_COUNTER, 0x800244E0);
    }
    PSX_RESUME(0x800244E0)
    PSX_BLOCK(ctx, 0x800244E0, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800244F0, 0x800244EC);
    }
    PSX_RESUME(0x800244EC)
    PSX_BLOCK(ctx, 0x800244EC, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        PSX_GOTO(ctx, 0x800244F0);
    }
    PSX_RESUME(0x800244F0)
    PSX_BLOCK(ctx, 0x800244F0, 8) {
        alu(ctx, S1, reg(ctx, S1) + 1);
        OBJ_TRY(enable_and_face(ctx, S0));
        // Three passes, with s1 running 0, 1, 2. They read the words at 0x8001049C, 0x800104A0 and
        // 0x800104A4; the next word, 0x800104A8, already belongs to the x table of
        // spawn_1700_body.
        alu(ctx, T1, sreg(ctx, S1) < 3 ? 1 : 0);
        nops(ctx, 1);  // bnez t1
        // The table pointer advances in the delay slot, so it moves on the last pass as well. That
        // does no harm, because s2 is restored just below and nothing reads through it again.
        alu(ctx, S2, reg(ctx, S2) + 4);
        // The loop head at 0x80024494 lies in another routine, spawn_1610_loop, so the taken
        // branch leaves this one with PSX_BRANCH_OUT. The other loops in this file branch within
        // their own routine and use PSX_BRANCH.
        PSX_BRANCH_OUT(ctx, reg(ctx, T1) != 0, 0x80024494, 0x80024510);
    }
    PSX_RESUME(0x80024510)
    PSX_BLOCK(ctx, 0x80024510, 7) {
        OBJ_TRY(ldw(ctx, RA, SP, 60));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1700 0x8002452C:0x8
//@psx game 0x8002452C game_objects::spawn_1700
void spawn_1700(CPUState* ctx)
{
    // The first two instructions of the routine, the frame and the save of s4, split off as an
    // entry of their own. spawn_1700_body stores the other registers in the same 72-byte frame,
    // and it also restores s4 from sp+64 and closes the frame.
    PSX_ROUTINE(ctx, 0x8002452C)
    PSX_BLOCK(ctx, 0x8002452C, 2) {
        open_frame(ctx, 72);
        OBJ_TRY(stw(ctx, S4, SP, 64));
        PSX_RUN_ON_NATIVE(ctx, 0x80024534, spawn_1700_body);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_1700_body 0x80024534:0xDC
//@psx game 0x80024534 game_objects::spawn_1700_body
//@psx game-resume 0x80024564 game_objects::spawn_1700_body
//@psx game-resume 0x800245AC game_objects::spawn_1700_body
//@psx game-resume 0x800245B4 game_objects::spawn_1700_body
//@psx game-resume 0x800245C0 game_objects::spawn_1700_body
//@psx game-resume 0x800245C4 game_objects::spawn_1700_body
//@psx game-resume 0x800245EC game_objects::spawn_1700_body
void spawn_1700_body(CPUState* ctx)
{
    // Creates three objects of type 1700 from three parallel word tables, walked by the pointers
    // s1, s2 and s3 while s4 counts. It must be entered with the frame open and s4 already saved
    // at sp+64, because s4 is cleared here.
    PSX_ROUTINE(ctx, 0x80024534)
    PSX_BLOCK(ctx, 0x80024534, 12) {
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, RA, SP, 68));
        alu(ctx, S4, 0);
        // The three tables lie one behind the other, three words each: 0x800104A8 + 12 is
        // 0x800104B4, and 12 more is 0x800104C0. A fourth pass would read the first entry of the
        // following table as its own.
        load_address(ctx, S1, 0x800104A8);
        load_address(ctx, S2, 0x800104B4);
        load_address(ctx, S3, 0x800104C0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024564);
    }
    PSX_RESUME(0x80024564)
    PSX_BLOCK(ctx, 0x80024564, 18) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(ldw(ctx, T0, S1, 0));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, 0));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        // Unlike the x and y before it, the third table's word goes to sp+40 unshifted, as it is
        // not a coordinate.
        OBJ_TRY(ldw(ctx, T0, S3, 0));
        OBJ_TRY(arg(ctx, 40));
        alu(ctx, A0, 1700);
        alu(ctx, A1, 1700);
        alu(ctx, A2, 0);
        nops(ctx, 1);  // jal
        alu(ctx, A3, 0);
        PSX_CALL_NATIVE(ctx, CREATE, 0x800245AC, create_object);
    }
    PSX_RESUME(0x800245AC)
    PSX_BLOCK(ctx, 0x800245AC, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, S0, reg(ctx, V0));
        PSX_CALL(ctx, MATCH_COUNTER, 0x800245B4);
    }
    PSX_RESUME(0x800245B4)
    PSX_BLOCK(ctx, 0x800245B4, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800245C4, 0x800245C0);
    }
    PSX_RESUME(0x800245C0)
    PSX_BLOCK(ctx, 0x800245C0, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        PSX_GOTO(ctx, 0x800245C4);
    }
    PSX_RESUME(0x800245C4)
    PSX_BLOCK(ctx, 0x800245C4, 10) {
        alu(ctx, S4, reg(ctx, S4) + 1);
        OBJ_TRY(enable_and_face(ctx, S0));
        // All three pointers must advance by one word in each pass to stay on the same object. The
        // step of s3 sits in the delay slot of the branch, and t1 is computed before it, so the
        // test is not affected.
        alu(ctx, S1, reg(ctx, S1) + 4);
        alu(ctx, S2, reg(ctx, S2) + 4);
        alu(ctx, T1, sreg(ctx, S4) < 3 ? 1 : 0);
        nops(ctx, 1);  // bnez t1
        alu(ctx, S3, reg(ctx, S3) + 4);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024564, 0x800245EC);
    }
    PSX_RESUME(0x800245EC)
    PSX_BLOCK(ctx, 0x800245EC, 9) {
        OBJ_TRY(ldw(ctx, RA, SP, 68));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::scene_emitter_pairs 0x80024610:0x17C
//@psx game 0x80024610 game_objects::scene_emitter_pairs
//@psx game-resume 0x80024658 game_objects::scene_emitter_pairs
//@psx game-resume 0x800246A0 game_objects::scene_emitter_pairs
//@psx game-resume 0x800246A8 game_objects::scene_emitter_pairs
//@psx game-resume 0x800246B4 game_objects::scene_emitter_pairs
//@psx game-resume 0x800246B8 game_objects::scene_emitter_pairs
//@psx game-resume 0x800246E4 game_objects::scene_emitter_pairs
//@psx game-resume 0x800246F0 game_objects::scene_emitter_pairs
//@psx game-resume 0x80024738 game_objects::scene_emitter_pairs
//@psx game-resume 0x80024740 game_objects::scene_emitter_pairs
//@psx game-resume 0x8002474C game_objects::scene_emitter_pairs
//@psx game-resume 0x80024750 game_objects::scene_emitter_pairs
//@psx game-resume 0x80024768 game_objects::scene_emitter_pairs
void scene_emitter_pairs(CPUState* ctx)
{
    // Two loops in one routine, each creating two objects: first type 1810 with all positions from
    // tables, then type 1800 with x from two words kept in the frame. Both set the work byte
    // OBJ_WORK_B0 to 1 on top of the common writes.
    PSX_ROUTINE(ctx, 0x80024610)
    PSX_BLOCK(ctx, 0x80024610, 18) {
        open_frame(ctx, 80);
        OBJ_TRY(stw(ctx, S0, SP, 56));
        OBJ_TRY(stw(ctx, S1, SP, 60));
        OBJ_TRY(stw(ctx, S2, SP, 64));
        OBJ_TRY(stw(ctx, S3, SP, 68));
        OBJ_TRY(stw(ctx, S4, SP, 72));
        OBJ_TRY(stw(ctx, RA, SP, 76));
        alu(ctx, T0, 210);
        // The x positions of the second loop, in pixels, are stored as a two-word array at sp+48
        // and sp+52. It lies between the argument area, which ends at sp+43, and the saved
        // registers, which start at sp+56 here.
        OBJ_TRY(stw(ctx, T0, SP, 48));
        alu(ctx, T0, 428);
        OBJ_TRY(stw(ctx, T0, SP, 52));
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024658);
    }
    PSX_RESUME(0x80024658)
    PSX_BLOCK(ctx, 0x80024658, 28) {
        OBJ_TRY(stw(ctx, S1, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_word(ctx, T0, 0x800104CC, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_word(ctx, T0, 0x800104D8, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        // The third table gives the value for sp+40 of each object and is passed as it stands,
        // without the shift that turns pixels into coordinates.
        OBJ_TRY(table_word(ctx, T0, 0x800104E4, S1));
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 1810, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x800246A0, create_object);
    }
    PSX_RESUME(0x800246A0)
    PSX_BLOCK(ctx, 0x800246A0, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x800246A8);
    }
    PSX_RESUME(0x800246A8)
    PSX_BLOCK(ctx, 0x800246A8, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800246B8, 0x800246B4);
    }
    PSX_RESUME(0x800246B4)
    PSX_BLOCK(ctx, 0x800246B4, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800246B8);
    }
    PSX_RESUME(0x800246B8)
    PSX_BLOCK(ctx, 0x800246B8, 11) {
        OBJ_TRY(enable_and_face(ctx, S0));
        // t0 has to be loaded with 1 again: enable_and_face left 0x8000 in it, whose low byte is
        // 0, so without this line the byte store below would write 0.
        alu(ctx, T0, 1);
        stb(ctx, T0, S0, OBJ_WORK_B0);
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024658, 0x800246E4);
    }
    PSX_RESUME(0x800246E4)
    PSX_BLOCK(ctx, 0x800246E4, 3) {
        // The index starts over for the second loop, which counts its own two objects. Left at 2
        // it would make the first lookup read past the two local words.
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800246F0);
    }
    PSX_RESUME(0x800246F0)
    PSX_BLOCK(ctx, 0x800246F0, 20) {
        // Here the word at sp+16 is 0 for both objects, whereas the first loop passes its index
        // there.
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        // For index 0 this reads 210 from sp+48 and the shift gives 0xD200; for index 1 it reads
        // 428 from sp+52, giving 0x1AC00. The result needs more than 16 bits, so it must stay a
        // word all the way.
        OBJ_TRY(local_word(ctx, T0, 48, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        // As a coordinate this is 128 pixels. It merely has the same number as the facing value,
        // so a change to FACING_LEFT must not be carried over to this line.
        alu(ctx, T0, 0x00008000);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 6);
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 1800, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024738, create_object);
    }
    PSX_RESUME(0x80024738)
    PSX_BLOCK(ctx, 0x80024738, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024740);
    }
    PSX_RESUME(0x80024740)
    PSX_BLOCK(ctx, 0x80024740, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024750, 0x8002474C);
    }
    PSX_RESUME(0x8002474C)
    PSX_BLOCK(ctx, 0x8002474C, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024750);
    }
    PSX_RESUME(0x80024750)
    PSX_BLOCK(ctx, 0x80024750, 10) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, T0, 1);
        // As in the first loop, the 1 is loaded afresh because enable_and_face leaves 0x8000 in
        // t0.
        stb(ctx, T0, S0, OBJ_WORK_B0);
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x800246F0, 0x80024768);
    }
    PSX_RESUME(0x80024768)
    PSX_BLOCK(ctx, 0x80024768, 9) {
        OBJ_TRY(ldw(ctx, S0, SP, 56));
        OBJ_TRY(ldw(ctx, S1, SP, 60));
        OBJ_TRY(ldw(ctx, S2, SP, 64));
        OBJ_TRY(ldw(ctx, S3, SP, 68));
        OBJ_TRY(ldw(ctx, S4, SP, 72));
        OBJ_TRY(ldw(ctx, RA, SP, 76));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::scene_1900_pairs 0x80024998:0x140
//@psx game 0x80024998 game_objects::scene_1900_pairs
//@psx game-resume 0x800249B8 game_objects::scene_1900_pairs
//@psx game-resume 0x800249FC game_objects::scene_1900_pairs
//@psx game-resume 0x80024A04 game_objects::scene_1900_pairs
//@psx game-resume 0x80024A10 game_objects::scene_1900_pairs
//@psx game-resume 0x80024A14 game_objects::scene_1900_pairs
//@psx game-resume 0x80024A34 game_objects::scene_1900_pairs
//@psx game-resume 0x80024A40 game_objects::scene_1900_pairs
//@psx game-resume 0x80024A84 game_objects::scene_1900_pairs
//@psx game-resume 0x80024A8C game_objects::scene_1900_pairs
//@psx game-resume 0x80024A98 game_objects::scene_1900_pairs
//@psx game-resume 0x80024A9C game_objects::scene_1900_pairs
//@psx game-resume 0x80024ABC game_objects::scene_1900_pairs
void scene_1900_pairs(CPUState* ctx)
{
    // Two loops of the same shape create two objects of type 1900 and then two of type 1910. Each
    // row has a fixed height and takes its x positions from its own pair of signed halves; s1 is
    // the index in both and is also passed at sp+16.
    PSX_ROUTINE(ctx, 0x80024998)
    PSX_BLOCK(ctx, 0x80024998, 8) {
        open_frame(ctx, 64);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, RA, SP, 60));
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800249B8);
    }
    PSX_RESUME(0x800249B8)
    PSX_BLOCK(ctx, 0x800249B8, 21) {
        OBJ_TRY(stw(ctx, S1, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        // Two halves of 2 bytes make up this table, so the one for type 1910 follows directly at
        // 0x800104F8. Raising the loop limit to 3 would take the other row's first x.
        OBJ_TRY(table_half(ctx, T0, 0x800104F4, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        // The height of the first row is 126 pixels (0x7E00 / 256); the second loop uses 0xBC00,
        // which is 188 pixels.
        alu(ctx, T0, 0x00007E00);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 1900, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x800249FC, create_object);
    }
    PSX_RESUME(0x800249FC)
    PSX_BLOCK(ctx, 0x800249FC, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024A04);
    }
    PSX_RESUME(0x80024A04)
    PSX_BLOCK(ctx, 0x80024A04, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024A14, 0x80024A10);
    }
    PSX_RESUME(0x80024A10)
    PSX_BLOCK(ctx, 0x80024A10, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024A14);
    }
    PSX_RESUME(0x80024A14)
    PSX_BLOCK(ctx, 0x80024A14, 8) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x800249B8, 0x80024A34);
    }
    PSX_RESUME(0x80024A34)
    PSX_BLOCK(ctx, 0x80024A34, 3) {
        // s1 must return to 0 here, since the first loop leaves it at 2 and the second table has
        // entries 0 and 1.
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024A40);
    }
    PSX_RESUME(0x80024A40)
    PSX_BLOCK(ctx, 0x80024A40, 21) {
        OBJ_TRY(stw(ctx, S1, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_half(ctx, T0, 0x800104F8, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        alu(ctx, T0, 0x0000BC00);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 1910, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024A84, create_object);
    }
    PSX_RESUME(0x80024A84)
    PSX_BLOCK(ctx, 0x80024A84, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024A8C);
    }
    PSX_RESUME(0x80024A8C)
    PSX_BLOCK(ctx, 0x80024A8C, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024A9C, 0x80024A98);
    }
    PSX_RESUME(0x80024A98)
    PSX_BLOCK(ctx, 0x80024A98, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024A9C);
    }
    PSX_RESUME(0x80024A9C)
    PSX_BLOCK(ctx, 0x80024A9C, 8) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024A40, 0x80024ABC);
    }
    PSX_RESUME(0x80024ABC)
    PSX_BLOCK(ctx, 0x80024ABC, 7) {
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, RA, SP, 60));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::scene_typed_four 0x80024AD8:0x118
//@psx game 0x80024AD8 game_objects::scene_typed_four
//@psx game-resume 0x80024B28 game_objects::scene_typed_four
//@psx game-resume 0x80024B34 game_objects::scene_typed_four
//@psx game-resume 0x80024B38 game_objects::scene_typed_four
//@psx game-resume 0x80024B78 game_objects::scene_typed_four
//@psx game-resume 0x80024B88 game_objects::scene_typed_four
//@psx game-resume 0x80024B94 game_objects::scene_typed_four
//@psx game-resume 0x80024B98 game_objects::scene_typed_four
//@psx game-resume 0x80024BC8 game_objects::scene_typed_four
void scene_typed_four(CPUState* ctx)
{
    // Creates four objects whose type, x and y all come from tables, after setting the base height
    // of layer 0. It also clears the objects' work fields, which the sway handlers use as running
    // angles.
    PSX_ROUTINE(ctx, 0x80024AD8)
    PSX_BLOCK(ctx, 0x80024AD8, 20) {
        open_frame(ctx, 80);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_TRY(stw(ctx, S5, SP, 68));
        OBJ_TRY(stw(ctx, RA, SP, 72));
        alu(ctx, T7, hi(LAYER_LIST));
        OBJ_TRY(ldw(ctx, T6, T7, lo(LAYER_LIST)));
        // As a signed number 0xFFFFA600 is -0x5A00, or -90 pixels. Only the base y is written:
        // sway_layer_0 adds its sway to this field and copies the sum to the current y, so this is
        // the height the swaying starts from.
        load_address(ctx, T0, 0xFFFFA600);
        OBJ_TRY(stw(ctx, T0, T6, LAYER_BASE_Y));
        // s5 carries the value for sp+40: 8 for the first objects, changed to 1 inside the loop.
        // It sits in a saved register because it has to last through the calls of several passes.
        alu(ctx, S5, 8);
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024B28);
    }
    PSX_RESUME(0x80024B28)
    PSX_BLOCK(ctx, 0x80024B28, 3) {
        // Indexes 0 and 1 skip the assignment and keep 8; indexes 2 and 3 fall into it and use 1.
        // s5 is not set back to 8 within the loop, so this works because the index only rises.
        alu(ctx, T1, sreg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx, 2);
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024B38, 0x80024B34);
    }
    PSX_RESUME(0x80024B34)
    PSX_BLOCK(ctx, 0x80024B34, 1) {
        alu(ctx, S5, 1);
        PSX_GOTO(ctx, 0x80024B38);
    }
    PSX_RESUME(0x80024B38)
    PSX_BLOCK(ctx, 0x80024B38, 29) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_word(ctx, T0, 0x800104FC, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_word(ctx, T0, 0x8001050C, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, reg(ctx, S5));
        OBJ_TRY(arg(ctx, 40));
        // The type is read into t2 because t0 is the scratch register of the stack arguments. The
        // tables are sized for four objects: x words at 0x800104FC, y words 16 bytes later at
        // 0x8001050C, and type halves another 16 bytes on at 0x8001051C.
        OBJ_TRY(table_half(ctx, T2, 0x8001051C, S1));
        type_arguments(ctx, reg(ctx, T2), 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024B78, create_object);
    }
    PSX_RESUME(0x80024B78)
    PSX_BLOCK(ctx, 0x80024B78, 4) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024B88);
    }
    PSX_RESUME(0x80024B88)
    PSX_BLOCK(ctx, 0x80024B88, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024B98, 0x80024B94);
    }
    PSX_RESUME(0x80024B94)
    PSX_BLOCK(ctx, 0x80024B94, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024B98);
    }
    PSX_RESUME(0x80024B98)
    PSX_BLOCK(ctx, 0x80024B98, 12) {
        OBJ_TRY(enable_and_face(ctx, S0));
        // Zero here is the starting angle for the handlers that count these words down. In
        // sway_circle, for instance, the first step takes OBJ_WORK_W0 from 0 to -8 and OBJ_WORK_W1
        // from 0 to -16 before the sine and cosine are asked.
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_W0));
        OBJ_TRY(stw(ctx, ZERO, S0, OBJ_WORK_W1));
        stb(ctx, ZERO, S0, OBJ_WORK_B0);
        stb(ctx, ZERO, S0, OBJ_WORK_B1);
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 4 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024B28, 0x80024BC8);
    }
    PSX_RESUME(0x80024BC8)
    PSX_BLOCK(ctx, 0x80024BC8, 10) {
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        OBJ_TRY(ldw(ctx, S5, SP, 68));
        OBJ_TRY(ldw(ctx, RA, SP, 72));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::scene_2120_pair 0x80024DA8:0xE4
//@psx game 0x80024DA8 game_objects::scene_2120_pair
//@psx game-resume 0x80024DE4 game_objects::scene_2120_pair
//@psx game-resume 0x80024E34 game_objects::scene_2120_pair
//@psx game-resume 0x80024E44 game_objects::scene_2120_pair
//@psx game-resume 0x80024E50 game_objects::scene_2120_pair
//@psx game-resume 0x80024E54 game_objects::scene_2120_pair
//@psx game-resume 0x80024E6C game_objects::scene_2120_pair
void scene_2120_pair(CPUState* ctx)
{
    // Creates one object of type 2120 and one of type 2130 in a single loop. The types come from a
    // small array built in the frame, the positions from two tables of signed halves, and the
    // objects are not recorded in the scene slots.
    PSX_ROUTINE(ctx, 0x80024DA8)
    PSX_BLOCK(ctx, 0x80024DA8, 15) {
        open_frame(ctx, 80);
        OBJ_TRY(stw(ctx, S0, SP, 56));
        OBJ_TRY(stw(ctx, S1, SP, 60));
        OBJ_TRY(stw(ctx, S2, SP, 64));
        OBJ_TRY(stw(ctx, S3, SP, 68));
        OBJ_TRY(stw(ctx, RA, SP, 72));
        alu(ctx, T0, 2120);
        // The two types are stored as adjacent halves at sp+48 and sp+50, the layout that
        // local_half expects. Storing them as words would make index 1 read the upper half of the
        // first one.
        OBJ_TRY(sth(ctx, T0, SP, 48));
        alu(ctx, T0, 2130);
        OBJ_TRY(sth(ctx, T0, SP, 50));
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024DE4);
    }
    PSX_RESUME(0x80024DE4)
    PSX_BLOCK(ctx, 0x80024DE4, 28) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        // Each coordinate table has two halves, so x for index 0 and 1 is at 0x80010524 and
        // 0x80010526, and y follows at 0x80010528 and 0x8001052A. The shift to 1/256 pixel comes
        // after the sign-extending load.
        OBJ_TRY(table_half(ctx, T0, 0x80010524, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_half(ctx, T0, 0x80010528, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        // Gives 2120 for index 0 and 2130 for index 1. It must go to a register other than t0, and
        // common_arguments and arg are already done with t0 by this point.
        OBJ_TRY(local_half(ctx, T2, 48, S1));
        type_arguments(ctx, reg(ctx, T2), 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024E34, create_object);
    }
    PSX_RESUME(0x80024E34)
    PSX_BLOCK(ctx, 0x80024E34, 4) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024E44);
    }
    PSX_RESUME(0x80024E44)
    PSX_BLOCK(ctx, 0x80024E44, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024E54, 0x80024E50);
    }
    PSX_RESUME(0x80024E50)
    PSX_BLOCK(ctx, 0x80024E50, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024E54);
    }
    PSX_RESUME(0x80024E54)
    PSX_BLOCK(ctx, 0x80024E54, 8) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 2 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80024DE4, 0x80024E6C);
    }
    PSX_RESUME(0x80024E6C)
    PSX_BLOCK(ctx, 0x80024E6C, 8) {
        OBJ_TRY(ldw(ctx, S0, SP, 56));
        OBJ_TRY(ldw(ctx, S1, SP, 60));
        OBJ_TRY(ldw(ctx, S2, SP, 64));
        OBJ_TRY(ldw(ctx, S3, SP, 68));
        OBJ_TRY(ldw(ctx, RA, SP, 72));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::scene_slot_objects 0x80024E8C:0x20C
//@psx game 0x80024E8C game_objects::scene_slot_objects
//@psx game-resume 0x80024F08 game_objects::scene_slot_objects
//@psx game-resume 0x80024F1C game_objects::scene_slot_objects
//@psx game-resume 0x80024F28 game_objects::scene_slot_objects
//@psx game-resume 0x80024F34 game_objects::scene_slot_objects
//@psx game-resume 0x80024F80 game_objects::scene_slot_objects
//@psx game-resume 0x80024F8C game_objects::scene_slot_objects
//@psx game-resume 0x80024FB8 game_objects::scene_slot_objects
//@psx game-resume 0x80024FFC game_objects::scene_slot_objects
//@psx game-resume 0x80025008 game_objects::scene_slot_objects
//@psx game-resume 0x8002500C game_objects::scene_slot_objects
//@psx game-resume 0x80025014 game_objects::scene_slot_objects
//@psx game-resume 0x80025020 game_objects::scene_slot_objects
//@psx game-resume 0x80025030 game_objects::scene_slot_objects
//@psx game-resume 0x80025034 game_objects::scene_slot_objects
//@psx game-resume 0x8002503C game_objects::scene_slot_objects
//@psx game-resume 0x80025048 game_objects::scene_slot_objects
//@psx game-resume 0x8002506C game_objects::scene_slot_objects
void scene_slot_objects(CPUState* ctx)
{
    // Creates type 2200 in slot 0, type 2210 in slot 1 and, by a random draw, type 2220 in slot 2,
    // for place_on_layers_1_2 to move. It has no creation loop: the three calls are written out,
    // and a closing loop over the filled slots does the zoom and effect-check writes.
    PSX_ROUTINE(ctx, 0x80024E8C)
    PSX_BLOCK(ctx, 0x80024E8C, 31) {
        open_frame(ctx, 80);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_TRY(stw(ctx, S5, SP, 68));
        OBJ_TRY(stw(ctx, S6, SP, 72));
        OBJ_TRY(stw(ctx, RA, SP, 76));
        // s5, s6 and s2 keep values used across several calls: the upper half of the slot array's
        // address, the facing, and the upper half of the offset tables. Both tables share that one
        // upper half, so moving one of them across a 64 KB boundary would need a second register.
        alu(ctx, S5, hi(SCENE_SLOTS));
        alu(ctx, S6, FACING_LEFT);
        alu(ctx, S2, hi(0x8001052C));
        // The arguments at sp+16 to sp+28 are written just this once, and 8 at sp+40 serves the
        // first two calls. The later calls replace only what differs, so they depend on the create
        // routine leaving these stack words as they were.
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(arg_value(ctx, 40, 8));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x8001052C + 0)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x80010538 + 0)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        type_arguments(ctx, 2200, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024F08, create_object);
    }
    PSX_RESUME(0x80024F08)
    PSX_BLOCK(ctx, 0x80024F08, 5) {
        alu(ctx, S0, reg(ctx, V0));
        // The first object is stored in slot 0 and given its facing before the counter call
        // replaces v0. s0 keeps it for the zoom and effect-check writes that follow.
        OBJ_TRY(stw(ctx, S0, S5, lo(SCENE_SLOTS)));
        OBJ_TRY(sth(ctx, S6, S0, OBJ_FACING));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, MATCH_COUNTER, 0x80024F1C);
    }
    PSX_RESUME(0x80024F1C)
    PSX_BLOCK(ctx, 0x80024F1C, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80024F34, 0x80024F28);
    }
    PSX_RESUME(0x80024F28)
    PSX_BLOCK(ctx, 0x80024F28, 3) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80024F34);
    }
    PSX_RESUME(0x80024F34)
    PSX_BLOCK(ctx, 0x80024F34, 19) {
        alu(ctx, T0, 1);
        stb(ctx, T0, S0, OBJ_EFFECT_CHECK);
        // Entry 1 of each table belongs to slot 1. Only x and y are stored again, and
        // type_arguments must be repeated because a0 to a3 do not outlast the previous call.
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x8001052C + 4)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x80010538 + 4)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        type_arguments(ctx, 2210, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024F80, create_object);
    }
    PSX_RESUME(0x80024F80)
    PSX_BLOCK(ctx, 0x80024F80, 3) {
        // The second object is used directly through v0 and not copied to s0. That holds because
        // both writes are done before the random routine runs and overwrites v0; anything later
        // finds the object through its slot.
        OBJ_TRY(stw(ctx, V0, S5, lo(SCENE_SLOTS + 4)));
        nops(ctx, 1);  // jal
        OBJ_TRY(sth(ctx, S6, V0, OBJ_FACING));
        PSX_CALL(ctx, RANDOM, 0x80024F8C);
    }
    PSX_RESUME(0x80024F8C)
    PSX_BLOCK(ctx, 0x80024F8C, 11) {
        alu(ctx, V1, 5);
        // The division leaves its remainder in hi. Remainder 0 creates the third object and any
        // other skips it: a draw of 15 gives 0 and creates it, while 17 gives 2 and does not.
        div(ctx, V0, V1);
        mfhi(ctx, V1);
        fill(ctx, 2);  // bnez v1; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80025008, 0x80024FB8);
    }
    PSX_RESUME(0x80024FB8)
    PSX_BLOCK(ctx, 0x80024FB8, 17) {
        alu(ctx, T0, 1);
        // Setting the flag tells both the closing loop here and place_on_layers_1_2 that slot 2 is
        // in use. The slot itself is filled right after the create call returns.
        stb(ctx, T0, GP, GP_THIRD_OBJECT);
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x8001052C + 8)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(ldw(ctx, T0, S2, lo(0x80010538 + 8)));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        // Replaces the 8 that the first two calls shared at sp+40. Since this is the last
        // creation, the value need not be put back.
        OBJ_TRY(arg_value(ctx, 40, 2));
        type_arguments(ctx, 2220, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80024FFC, create_object);
    }
    PSX_RESUME(0x80024FFC)
    PSX_BLOCK(ctx, 0x80024FFC, 3) {
        OBJ_TRY(stw(ctx, V0, S5, lo(SCENE_SLOTS + 8)));
        nops(ctx, 1);  // j
        // The facing store is in the delay slot of the jump that skips the clearing of the flag.
        // v0 still holds the third object here.
        OBJ_TRY(sth(ctx, S6, V0, OBJ_FACING));
        PSX_GOTO(ctx, 0x8002500C);
    }
    PSX_RESUME(0x80025008)
    PSX_BLOCK(ctx, 0x80025008, 1) {
        // The flag must be cleared explicitly: slot 2 is not written on this path, and a 1 left
        // over from before would make the closing loop and the layer handler write through
        // whatever pointer the slot still holds.
        stb(ctx, ZERO, GP, GP_THIRD_OBJECT);
        PSX_GOTO(ctx, 0x8002500C);
    }
    PSX_RESUME(0x8002500C)
    PSX_BLOCK(ctx, 0x8002500C, 2) {
        nops(ctx, 2);  // jal; nop
        // The counter is asked a second time, now for the group. If it is not 0 the closing loop
        // is skipped entirely, so the objects in slots 1 and 2 get neither zoom 0 nor the
        // effect-check byte from this routine.
        PSX_CALL(ctx, MATCH_COUNTER, 0x80025014);
    }
    PSX_RESUME(0x80025014)
    PSX_BLOCK(ctx, 0x80025014, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8002506C, 0x80025020);
    }
    PSX_RESUME(0x80025020)
    PSX_BLOCK(ctx, 0x80025020, 4) {
        ldbu(ctx, V0, GP, GP_THIRD_OBJECT);
        // s2 is reused as the number of filled slots, which is possible because the table lookups
        // that needed its old value are finished. It becomes 2, or 3 when the third-object flag is
        // set.
        alu(ctx, S2, 2);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80025034, 0x80025030);
    }
    PSX_RESUME(0x80025030)
    PSX_BLOCK(ctx, 0x80025030, 1) {
        alu(ctx, S2, 3);
        PSX_GOTO(ctx, 0x80025034);
    }
    PSX_RESUME(0x80025034)
    PSX_BLOCK(ctx, 0x80025034, 2) {
        alu(ctx, S3, 0);
        alu(ctx, S4, 1);
        PSX_GOTO(ctx, 0x8002503C);
    }
    PSX_RESUME(0x8002503C)
    PSX_BLOCK(ctx, 0x8002503C, 3) {
        // This loop is tested at the top, unlike the creation loops of the other spawners. With s2
        // = 2 it handles slots 0 and 1 and leaves when s3 reaches 2.
        alu(ctx, V0, sreg(ctx, S3) < sreg(ctx, S2) ? 1 : 0);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8002506C, 0x80025048);
    }
    PSX_RESUME(0x80025048)
    PSX_BLOCK(ctx, 0x80025048, 9) {
        // The slot address is 4 * s3 plus the upper half kept in s5, with the lower half added by
        // the load. Slot 0 already received the same two values earlier, so writing them again
        // changes nothing.
        alu(ctx, T9, reg(ctx, S3) << 2);
        alu(ctx, T9, reg(ctx, T9) + reg(ctx, S5));
        OBJ_TRY(ldw(ctx, T1, T9, lo(SCENE_SLOTS)));
        nops(ctx, 1);
        OBJ_TRY(sth(ctx, ZERO, T1, OBJ_ZOOM));
        stb(ctx, S4, T1, OBJ_EFFECT_CHECK);
        fill(ctx, 2);  // j; addiu s3
        nops(ctx, 1);
        // The index is raised in the delay slot of the jump back, after the object's writes.
        alu(ctx, S3, reg(ctx, S3) + 1);
        PSX_GOTO(ctx, 0x8002503C);
    }
    PSX_RESUME(0x8002506C)
    PSX_BLOCK(ctx, 0x8002506C, 11) {
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        OBJ_TRY(ldw(ctx, S5, SP, 68));
        OBJ_TRY(ldw(ctx, S6, SP, 72));
        OBJ_TRY(ldw(ctx, RA, SP, 76));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 80);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_2300 0x80025170:0xD0
//@psx game 0x80025170 game_objects::spawn_2300
//@psx game-resume 0x8002519C game_objects::spawn_2300
//@psx game-resume 0x800251E4 game_objects::spawn_2300
//@psx game-resume 0x800251EC game_objects::spawn_2300
//@psx game-resume 0x800251F8 game_objects::spawn_2300
//@psx game-resume 0x800251FC game_objects::spawn_2300
//@psx game-resume 0x80025220 game_objects::spawn_2300
void spawn_2300(CPUState* ctx)
{
    // Creates three objects of type 2300, with x and y from two tables of signed halves indexed by
    // s1. They are not entered in the scene slots, and no layer position is added, so the table
    // positions reach the create routine as final coordinates.
    PSX_ROUTINE(ctx, 0x80025170)
    PSX_BLOCK(ctx, 0x80025170, 11) {
        open_frame(ctx, 72);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, RA, SP, 64));
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x8002519C);
    }
    PSX_RESUME(0x8002519C)
    PSX_BLOCK(ctx, 0x8002519C, 25) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        // Entries 0 to 2 are read, at 0x80010544, 0x80010546 and 0x80010548; the y table starts at
        // 0x8001054C. Both use the sign-extending lookup, so a position left of or above the
        // origin can be given as a negative entry.
        OBJ_TRY(table_half(ctx, T0, 0x80010544, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_half(ctx, T0, 0x8001054C, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 2300, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x800251E4, create_object);
    }
    PSX_RESUME(0x800251E4)
    PSX_BLOCK(ctx, 0x800251E4, 3) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x800251EC);
    }
    PSX_RESUME(0x800251EC)
    PSX_BLOCK(ctx, 0x800251EC, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800251FC, 0x800251F8);
    }
    PSX_RESUME(0x800251F8)
    PSX_BLOCK(ctx, 0x800251F8, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800251FC);
    }
    PSX_RESUME(0x800251FC)
    PSX_BLOCK(ctx, 0x800251FC, 9) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        // The loop ends when s1 reaches 3, which has to match the three entries used in both
        // tables.
        alu(ctx, T1, sreg(ctx, S1) < 3 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x8002519C, 0x80025220);
    }
    PSX_RESUME(0x80025220)
    PSX_BLOCK(ctx, 0x80025220, 8) {
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, RA, SP, 64));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::scene_layer_2_three 0x80025240:0xD0
//@psx game 0x80025240 game_objects::scene_layer_2_three
//@psx game-resume 0x80025268 game_objects::scene_layer_2_three
//@psx game-resume 0x800252AC game_objects::scene_layer_2_three
//@psx game-resume 0x800252BC game_objects::scene_layer_2_three
//@psx game-resume 0x800252C8 game_objects::scene_layer_2_three
//@psx game-resume 0x800252D4 game_objects::scene_layer_2_three
//@psx game-resume 0x800252F4 game_objects::scene_layer_2_three
void scene_layer_2_three(CPUState* ctx)
{
    // Creates three objects of type 2400 and records them in slots 0 to 2 for place_on_layer_2. In
    // contrast to scene_layer_1_pair, no layer position is added here: the coordinates given to
    // the create routine are offsets from layer 2, and the handler adds the layer when it runs.
    PSX_ROUTINE(ctx, 0x80025240)
    PSX_BLOCK(ctx, 0x80025240, 10) {
        open_frame(ctx, 64);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, RA, SP, 60));
        alu(ctx, S1, 0);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80025268);
    }
    PSX_RESUME(0x80025268)
    PSX_BLOCK(ctx, 0x80025268, 21) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        // This is the table that place_on_layer_2 reads with the same index, so one change to it
        // moves both the creation position and the later placement.
        OBJ_TRY(table_half(ctx, T0, 0x800727D4, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        // 194 pixels, the same height as LAYER_2_Y_OFFSET in the handler's file. The two are
        // separate constants and have to be changed together.
        alu(ctx, T0, 0x0000C200);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        type_arguments(ctx, 2400, 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x800252AC, create_object);
    }
    PSX_RESUME(0x800252AC)
    PSX_BLOCK(ctx, 0x800252AC, 7) {
        alu(ctx, S0, reg(ctx, V0));
        // Slot k must receive the object made from x entry k, because the handler pairs them by
        // that number. s0 was set in the line above, as fill_slot requires.
        OBJ_TRY(fill_slot(ctx, S1));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x800252BC);
    }
    PSX_RESUME(0x800252BC)
    PSX_BLOCK(ctx, 0x800252BC, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800252D4, 0x800252C8);
    }
    PSX_RESUME(0x800252C8)
    PSX_BLOCK(ctx, 0x800252C8, 3) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800252D4);
    }
    PSX_RESUME(0x800252D4)
    PSX_BLOCK(ctx, 0x800252D4, 8) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) + 1);
        alu(ctx, T1, sreg(ctx, S1) < 3 ? 1 : 0);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, T1) != 0, 0x80025268, 0x800252F4);
    }
    PSX_RESUME(0x800252F4)
    PSX_BLOCK(ctx, 0x800252F4, 7) {
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, RA, SP, 60));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 64);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_table_typed 0x80025380:0xEC
//@psx game 0x80025380 game_objects::spawn_table_typed
//@psx game-resume 0x800253C4 game_objects::spawn_table_typed
//@psx game-resume 0x80025410 game_objects::spawn_table_typed
//@psx game-resume 0x80025420 game_objects::spawn_table_typed
//@psx game-resume 0x8002542C game_objects::spawn_table_typed
//@psx game-resume 0x80025430 game_objects::spawn_table_typed
//@psx game-resume 0x80025448 game_objects::spawn_table_typed
void spawn_table_typed(CPUState* ctx)
{
    // Creates four objects whose type, x and y come from tables, as scene_typed_four does, but
    // walks the tables backwards from entry 3 to entry 0. The order of creation is therefore the
    // reverse of the table order.
    PSX_ROUTINE(ctx, 0x80025380)
    PSX_BLOCK(ctx, 0x80025380, 17) {
        open_frame(ctx, 72);
        OBJ_TRY(stw(ctx, S0, SP, 48));
        OBJ_TRY(stw(ctx, S1, SP, 52));
        OBJ_TRY(stw(ctx, S2, SP, 56));
        OBJ_TRY(stw(ctx, S3, SP, 60));
        OBJ_TRY(stw(ctx, S4, SP, 64));
        OBJ_TRY(stw(ctx, RA, SP, 68));
        alu(ctx, S1, 3);
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x800253C4);
    }
    PSX_RESUME(0x800253C4)
    PSX_BLOCK(ctx, 0x800253C4, 30) {
        OBJ_TRY(stw(ctx, ZERO, SP, 16));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(table_word(ctx, T0, 0x80010554, S1));
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 32));
        OBJ_TRY(table_word(ctx, T0, 0x80010564, S1));
        // Raises the object by 88 pixels, and has to come before the shift because the table is in
        // whole pixels. An entry of 200 becomes 112 and then 0x7000; an entry of 80 becomes -8 and
        // then 0xFFFFF800, still a valid signed coordinate.
        alu(ctx, T0, reg(ctx, T0) - 88);
        alu(ctx, T0, reg(ctx, T0) << 8);
        OBJ_TRY(arg(ctx, 36));
        alu(ctx, T0, 8);
        OBJ_TRY(arg(ctx, 40));
        // The type goes to t2, clear of the t0 used for the stack arguments, and is then passed in
        // both a0 and a1. This table has halves although the two position tables have words, so
        // the lookups differ.
        OBJ_TRY(table_half(ctx, T2, 0x80010574, S1));
        type_arguments(ctx, reg(ctx, T2), 0);
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL_NATIVE(ctx, CREATE, 0x80025410, create_object);
    }
    PSX_RESUME(0x80025410)
    PSX_BLOCK(ctx, 0x80025410, 4) {
        alu(ctx, S0, reg(ctx, V0));
        fill(ctx, 2);  // jal; nop
        nops(ctx, 2);
        PSX_CALL(ctx, MATCH_COUNTER, 0x80025420);
    }
    PSX_RESUME(0x80025420)
    PSX_BLOCK(ctx, 0x80025420, 3) {
        alu(ctx, V0, reg(ctx, V0) & 0xFF);
        fill(ctx, 2);  // bnez v0; nop
        nops(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80025430, 0x8002542C);
    }
    PSX_RESUME(0x8002542C)
    PSX_BLOCK(ctx, 0x8002542C, 1) {
        OBJ_TRY(sth(ctx, ZERO, S0, OBJ_ZOOM));
        fill(ctx, 0);
        PSX_GOTO(ctx, 0x80025430);
    }
    PSX_RESUME(0x80025430)
    PSX_BLOCK(ctx, 0x80025430, 7) {
        OBJ_TRY(enable_and_face(ctx, S0));
        alu(ctx, S1, reg(ctx, S1) - 1);
        fill(ctx, 2);  // branch; nop
        nops(ctx, 2);
        // The comparison must be signed: after entry 0 the index becomes 0xFFFFFFFF, which is -1
        // and ends the loop. Read as unsigned it would be at least 0 for any value and the loop
        // would not stop.
        PSX_BRANCH(ctx, sreg(ctx, S1) >= 0, 0x800253C4, 0x80025448);
    }
    PSX_RESUME(0x80025448)
    PSX_BLOCK(ctx, 0x80025448, 9) {
        OBJ_TRY(ldw(ctx, S0, SP, 48));
        OBJ_TRY(ldw(ctx, S1, SP, 52));
        OBJ_TRY(ldw(ctx, S2, SP, 56));
        OBJ_TRY(ldw(ctx, S3, SP, 60));
        OBJ_TRY(ldw(ctx, S4, SP, 64));
        OBJ_TRY(ldw(ctx, RA, SP, 68));
        fill(ctx, 2);  // jr ra; addiu sp
        nops(ctx, 1);
        close_frame(ctx, 72);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::spawn_2600 0x8002546C:0x50
//@psx game 0x8002546C game_objects::spawn_2600
//@psx game-resume 0x800254AC game_objects::spawn_2600
void spawn_2600(CPUState* ctx)
{
    // Creates a single object of type 2600 at position 0, 0 and clears its first work word. It
    // does not ask the match counter and writes no zoom, facing or effect-check byte, so those
    // stay as the create routine left them.
    PSX_ROUTINE(ctx, 0x8002546C)
    PSX_BLOCK(ctx, 0x8002546C, 16) {
        open_frame(ctx, 56);
        OBJ_TRY(stw(ctx, RA, SP, 48));
        // The value 30 goes both to sp+16 and, through type_arguments below, to a3. The other
        // spawners pass 0 as the variant.
        OBJ_TRY(arg_value(ctx, 16, 30));
        OBJ_TRY(common_arguments(ctx));
        OBJ_TRY(stw(ctx, ZERO, SP, 32));
        OBJ_TRY(stw(ctx, ZERO, SP, 36));
        type_arguments(ctx, 2600, 30);
        nops(ctx, 1);  // jal
        // The last argument is stored in the delay slot of the jal, so it is in place when the
        // create routine starts.
        OBJ_TRY(stw(ctx, ZERO, SP, 40));
        PSX_CALL_NATIVE(ctx, CREATE, 0x800254AC, create_object);
    }
    PSX_RESUME(0x800254AC)
    PSX_BLOCK(ctx, 0x800254AC, 4) {
        // The object can be used directly from v0 because no further call follows. For the same
        // reason no s-register is needed, and the frame saves just ra.
        OBJ_TRY(stw(ctx, ZERO, V0, OBJ_WORK_W0));
        OBJ_TRY(ldw(ctx, RA, SP, 48));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 56);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
