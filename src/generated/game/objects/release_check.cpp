// The release check (an object whose script has ended goes back to the pool), the eighteen
// one-call release wrappers that code loaded at run time reaches by address, and the empty
// routine before them.
#include "objects.h"

namespace game_objects {

using namespace rk;

// a0 = object. The state is read through the object's pool index; the object passed is freed.
//@psx routine game_objects::release_check 0x80056E50:0x40
//@psx game 0x80056E50 game_objects::release_check
//@psx game-resume 0x80056E6C game_objects::release_check
//@psx game-resume 0x80056E74 game_objects::release_check
//@psx game-resume 0x80056E7C game_objects::release_check
void release_check(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RELEASE_CHECK)
    PSX_BLOCK(ctx, 0x80056E50, 7) {
        open_frame(ctx, 24);
        OBJ_TRY(stw(ctx, S0, SP, 16));
        alu(ctx, S0, reg(ctx, A0));
        OBJ_TRY(stw(ctx, RA, SP, 20));
        ldbu(ctx, A0, A0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SCRIPT_ENDED, 0x80056E6C);
    }
    PSX_RESUME(0x80056E6C)
    PSX_BLOCK(ctx, 0x80056E6C, 2) {
        nops(ctx, 1);  // beqz v0
        const bool ended = reg(ctx, V0) != 0;
        alu(ctx, V0, 0);
        PSX_BRANCH(ctx, !ended, 0x80056E7C, 0x80056E74);
    }
    PSX_RESUME(0x80056E74)
    PSX_BLOCK(ctx, 0x80056E74, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL_NATIVE(ctx, FREE, 0x80056E7C, free_object);
    }
    PSX_RESUME(0x80056E7C)
    PSX_BLOCK(ctx, 0x80056E7C, 5) {
        OBJ_TRY(ldw(ctx, RA, SP, 20));
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// jr ra; nop
//@psx routine game_objects::empty_routine 0x800584B4:0x8
//@psx game 0x800584B4 game_objects::empty_routine
void empty_routine(CPUState* ctx)
{
    PSX_ROUTINE(ctx, EMPTY_ROUTINE)
    PSX_BLOCK(ctx, 0x800584B4, 2) {
        nops(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

namespace {

// addiu sp, -24; sw ra, 16(sp); jal; nop
bool call_release_check(CPUState* ctx)
{
    open_frame(ctx, 24);
    if (!stw(ctx, RA, SP, 16))
        return false;
    nops(ctx, 2);
    return true;
}

// lw ra, 16(sp); nop; jr ra; addiu sp, 24
bool return_from_wrapper(CPUState* ctx)
{
    if (!ldw(ctx, RA, SP, 16))
        return false;
    nops(ctx, 2);
    close_frame(ctx, 24);
    return true;
}

} // namespace

// A release wrapper: addiu sp, -24; sw ra, 16(sp); jal release check; nop / lw ra, 16(sp); nop;
// jr ra; addiu sp, 24. Every argument register is passed on as received; the eighteen differ
// only in their address.

//@psx routine game_objects::release_wrapper_0 0x800584BC:0x20
//@psx game 0x800584BC game_objects::release_wrapper_0
//@psx game-resume 0x800584CC game_objects::release_wrapper_0
void release_wrapper_0(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800584BC)
    PSX_BLOCK(ctx, 0x800584BC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800584CC, release_check);
    }
    PSX_RESUME(0x800584CC)
    PSX_BLOCK(ctx, 0x800584CC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_1 0x800584DC:0x20
//@psx game 0x800584DC game_objects::release_wrapper_1
//@psx game-resume 0x800584EC game_objects::release_wrapper_1
void release_wrapper_1(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800584DC)
    PSX_BLOCK(ctx, 0x800584DC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800584EC, release_check);
    }
    PSX_RESUME(0x800584EC)
    PSX_BLOCK(ctx, 0x800584EC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_2 0x800584FC:0x20
//@psx game 0x800584FC game_objects::release_wrapper_2
//@psx game-resume 0x8005850C game_objects::release_wrapper_2
void release_wrapper_2(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800584FC)
    PSX_BLOCK(ctx, 0x800584FC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005850C, release_check);
    }
    PSX_RESUME(0x8005850C)
    PSX_BLOCK(ctx, 0x8005850C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_3 0x8005851C:0x20
//@psx game 0x8005851C game_objects::release_wrapper_3
//@psx game-resume 0x8005852C game_objects::release_wrapper_3
void release_wrapper_3(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005851C)
    PSX_BLOCK(ctx, 0x8005851C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005852C, release_check);
    }
    PSX_RESUME(0x8005852C)
    PSX_BLOCK(ctx, 0x8005852C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_4 0x8005853C:0x20
//@psx game 0x8005853C game_objects::release_wrapper_4
//@psx game-resume 0x8005854C game_objects::release_wrapper_4
void release_wrapper_4(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005853C)
    PSX_BLOCK(ctx, 0x8005853C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005854C, release_check);
    }
    PSX_RESUME(0x8005854C)
    PSX_BLOCK(ctx, 0x8005854C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_5 0x8005855C:0x20
//@psx game 0x8005855C game_objects::release_wrapper_5
//@psx game-resume 0x8005856C game_objects::release_wrapper_5
void release_wrapper_5(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005855C)
    PSX_BLOCK(ctx, 0x8005855C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005856C, release_check);
    }
    PSX_RESUME(0x8005856C)
    PSX_BLOCK(ctx, 0x8005856C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_6 0x8005857C:0x20
//@psx game 0x8005857C game_objects::release_wrapper_6
//@psx game-resume 0x8005858C game_objects::release_wrapper_6
void release_wrapper_6(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005857C)
    PSX_BLOCK(ctx, 0x8005857C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005858C, release_check);
    }
    PSX_RESUME(0x8005858C)
    PSX_BLOCK(ctx, 0x8005858C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_7 0x8005859C:0x20
//@psx game 0x8005859C game_objects::release_wrapper_7
//@psx game-resume 0x800585AC game_objects::release_wrapper_7
void release_wrapper_7(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005859C)
    PSX_BLOCK(ctx, 0x8005859C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800585AC, release_check);
    }
    PSX_RESUME(0x800585AC)
    PSX_BLOCK(ctx, 0x800585AC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_8 0x800585BC:0x20
//@psx game 0x800585BC game_objects::release_wrapper_8
//@psx game-resume 0x800585CC game_objects::release_wrapper_8
void release_wrapper_8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800585BC)
    PSX_BLOCK(ctx, 0x800585BC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800585CC, release_check);
    }
    PSX_RESUME(0x800585CC)
    PSX_BLOCK(ctx, 0x800585CC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_9 0x800585DC:0x20
//@psx game 0x800585DC game_objects::release_wrapper_9
//@psx game-resume 0x800585EC game_objects::release_wrapper_9
void release_wrapper_9(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800585DC)
    PSX_BLOCK(ctx, 0x800585DC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800585EC, release_check);
    }
    PSX_RESUME(0x800585EC)
    PSX_BLOCK(ctx, 0x800585EC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_10 0x800585FC:0x20
//@psx game 0x800585FC game_objects::release_wrapper_10
//@psx game-resume 0x8005860C game_objects::release_wrapper_10
void release_wrapper_10(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800585FC)
    PSX_BLOCK(ctx, 0x800585FC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005860C, release_check);
    }
    PSX_RESUME(0x8005860C)
    PSX_BLOCK(ctx, 0x8005860C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_11 0x8005861C:0x20
//@psx game 0x8005861C game_objects::release_wrapper_11
//@psx game-resume 0x8005862C game_objects::release_wrapper_11
void release_wrapper_11(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005861C)
    PSX_BLOCK(ctx, 0x8005861C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005862C, release_check);
    }
    PSX_RESUME(0x8005862C)
    PSX_BLOCK(ctx, 0x8005862C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_12 0x8005863C:0x20
//@psx game 0x8005863C game_objects::release_wrapper_12
//@psx game-resume 0x8005864C game_objects::release_wrapper_12
void release_wrapper_12(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005863C)
    PSX_BLOCK(ctx, 0x8005863C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005864C, release_check);
    }
    PSX_RESUME(0x8005864C)
    PSX_BLOCK(ctx, 0x8005864C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_13 0x8005865C:0x20
//@psx game 0x8005865C game_objects::release_wrapper_13
//@psx game-resume 0x8005866C game_objects::release_wrapper_13
void release_wrapper_13(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005865C)
    PSX_BLOCK(ctx, 0x8005865C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005866C, release_check);
    }
    PSX_RESUME(0x8005866C)
    PSX_BLOCK(ctx, 0x8005866C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_14 0x8005867C:0x20
//@psx game 0x8005867C game_objects::release_wrapper_14
//@psx game-resume 0x8005868C game_objects::release_wrapper_14
void release_wrapper_14(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005867C)
    PSX_BLOCK(ctx, 0x8005867C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x8005868C, release_check);
    }
    PSX_RESUME(0x8005868C)
    PSX_BLOCK(ctx, 0x8005868C, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_15 0x8005869C:0x20
//@psx game 0x8005869C game_objects::release_wrapper_15
//@psx game-resume 0x800586AC game_objects::release_wrapper_15
void release_wrapper_15(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8005869C)
    PSX_BLOCK(ctx, 0x8005869C, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800586AC, release_check);
    }
    PSX_RESUME(0x800586AC)
    PSX_BLOCK(ctx, 0x800586AC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_16 0x800586BC:0x20
//@psx game 0x800586BC game_objects::release_wrapper_16
//@psx game-resume 0x800586CC game_objects::release_wrapper_16
void release_wrapper_16(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800586BC)
    PSX_BLOCK(ctx, 0x800586BC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800586CC, release_check);
    }
    PSX_RESUME(0x800586CC)
    PSX_BLOCK(ctx, 0x800586CC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::release_wrapper_17 0x800586DC:0x20
//@psx game 0x800586DC game_objects::release_wrapper_17
//@psx game-resume 0x800586EC game_objects::release_wrapper_17
void release_wrapper_17(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x800586DC)
    PSX_BLOCK(ctx, 0x800586DC, 4) {
        OBJ_TRY(call_release_check(ctx));
        PSX_CALL_NATIVE(ctx, RELEASE_CHECK, 0x800586EC, release_check);
    }
    PSX_RESUME(0x800586EC)
    PSX_BLOCK(ctx, 0x800586EC, 4) {
        OBJ_TRY(return_from_wrapper(ctx));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
