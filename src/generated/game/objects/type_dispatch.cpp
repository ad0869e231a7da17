// The per-frame update of one object: the effect-state refresh, the dispatch of its type id
// through a compare tree to a case that calls side 0's or side 1's code loaded at run time or a
// common handler, then the script step. The update addresses are the guest code's own call
// targets; calls into code loaded at run time leave their address for the dispatcher.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

// Estimate: the compare tree's path, about six nodes of an equality test, a compare and two
// branches each (the guest's deepest path makes eight equality tests).
constexpr uint32_t TREE_PATH = 24;

// lbu v0, selector(s0); nop; bnez v0, side 1; nop
void read_selector(CPUState* ctx, int16_t offset)
{
    // The byte load is zero-extended, so v0 holds 0 to 255 and can be tested against zero without
    // masking. The three counted steps cover the load delay slot, the branch and the branch's own
    // delay slot, which together with the load make the four instructions declared by the calling
    // block. The branch itself is taken by the caller, through PSX_BRANCH, right after this helper
    // returns.
    ldbu(ctx, V0, S0, offset);
    nops(ctx, 3);
}

} // namespace

// a0 = object; s0 = object throughout, frame of 24 (s0 at 16, ra at 20).
//@psx routine game_objects::update_object 0x80056E90:0x13E4
//@psx game 0x80056E90 game_objects::update_object
//@psx game-resume 0x80056EB8 game_objects::update_object
//@psx game-resume 0x800573EC game_objects::update_object
//@psx game-resume 0x80057400 game_objects::update_object
//@psx game-resume 0x80057420 game_objects::update_object
//@psx game-resume 0x80057434 game_objects::update_object
//@psx game-resume 0x80057454 game_objects::update_object
//@psx game-resume 0x80057468 game_objects::update_object
//@psx game-resume 0x80057488 game_objects::update_object
//@psx game-resume 0x8005749C game_objects::update_object
//@psx game-resume 0x800574BC game_objects::update_object
//@psx game-resume 0x800574D0 game_objects::update_object
//@psx game-resume 0x800574F0 game_objects::update_object
//@psx game-resume 0x80057504 game_objects::update_object
//@psx game-resume 0x80057524 game_objects::update_object
//@psx game-resume 0x80057538 game_objects::update_object
//@psx game-resume 0x80057558 game_objects::update_object
//@psx game-resume 0x8005756C game_objects::update_object
//@psx game-resume 0x8005758C game_objects::update_object
//@psx game-resume 0x800575A0 game_objects::update_object
//@psx game-resume 0x800575C0 game_objects::update_object
//@psx game-resume 0x800575D4 game_objects::update_object
//@psx game-resume 0x800575F4 game_objects::update_object
//@psx game-resume 0x80057608 game_objects::update_object
//@psx game-resume 0x80057628 game_objects::update_object
//@psx game-resume 0x8005763C game_objects::update_object
//@psx game-resume 0x8005765C game_objects::update_object
//@psx game-resume 0x80057670 game_objects::update_object
//@psx game-resume 0x800576A8 game_objects::update_object
//@psx game-resume 0x800576B8 game_objects::update_object
//@psx game-resume 0x800576D8 game_objects::update_object
//@psx game-resume 0x800576E8 game_objects::update_object
//@psx game-resume 0x80057708 game_objects::update_object
//@psx game-resume 0x80057718 game_objects::update_object
//@psx game-resume 0x80057738 game_objects::update_object
//@psx game-resume 0x80057748 game_objects::update_object
//@psx game-resume 0x80057768 game_objects::update_object
//@psx game-resume 0x80057778 game_objects::update_object
//@psx game-resume 0x80057798 game_objects::update_object
//@psx game-resume 0x800577A8 game_objects::update_object
//@psx game-resume 0x800577C8 game_objects::update_object
//@psx game-resume 0x800577D8 game_objects::update_object
//@psx game-resume 0x800577F8 game_objects::update_object
//@psx game-resume 0x80057808 game_objects::update_object
//@psx game-resume 0x80057828 game_objects::update_object
//@psx game-resume 0x80057838 game_objects::update_object
//@psx game-resume 0x80057858 game_objects::update_object
//@psx game-resume 0x80057868 game_objects::update_object
//@psx game-resume 0x80057888 game_objects::update_object
//@psx game-resume 0x80057898 game_objects::update_object
//@psx game-resume 0x800578B8 game_objects::update_object
//@psx game-resume 0x800578C8 game_objects::update_object
//@psx game-resume 0x800578E8 game_objects::update_object
//@psx game-resume 0x800578F8 game_objects::update_object
//@psx game-resume 0x80057918 game_objects::update_object
//@psx game-resume 0x80057928 game_objects::update_object
//@psx game-resume 0x80057948 game_objects::update_object
//@psx game-resume 0x80057958 game_objects::update_object
//@psx game-resume 0x80057978 game_objects::update_object
//@psx game-resume 0x80057988 game_objects::update_object
//@psx game-resume 0x800579A8 game_objects::update_object
//@psx game-resume 0x800579B8 game_objects::update_object
//@psx game-resume 0x800579D8 game_objects::update_object
//@psx game-resume 0x800579E8 game_objects::update_object
//@psx game-resume 0x80057A08 game_objects::update_object
//@psx game-resume 0x80057A18 game_objects::update_object
//@psx game-resume 0x80057A38 game_objects::update_object
//@psx game-resume 0x80057A48 game_objects::update_object
//@psx game-resume 0x80057A68 game_objects::update_object
//@psx game-resume 0x80057A78 game_objects::update_object
//@psx game-resume 0x80057A98 game_objects::update_object
//@psx game-resume 0x80057AA8 game_objects::update_object
//@psx game-resume 0x80057AC8 game_objects::update_object
//@psx game-resume 0x80057AD8 game_objects::update_object
//@psx game-resume 0x80057AF8 game_objects::update_object
//@psx game-resume 0x80057B08 game_objects::update_object
//@psx game-resume 0x80057B28 game_objects::update_object
//@psx game-resume 0x80057B38 game_objects::update_object
//@psx game-resume 0x80057B58 game_objects::update_object
//@psx game-resume 0x80057B68 game_objects::update_object
//@psx game-resume 0x80057B88 game_objects::update_object
//@psx game-resume 0x80057B98 game_objects::update_object
//@psx game-resume 0x80057BB8 game_objects::update_object
//@psx game-resume 0x80057BC8 game_objects::update_object
//@psx game-resume 0x80057BE8 game_objects::update_object
//@psx game-resume 0x80057BF8 game_objects::update_object
//@psx game-resume 0x80057C18 game_objects::update_object
//@psx game-resume 0x80057C28 game_objects::update_object
//@psx game-resume 0x80057C48 game_objects::update_object
//@psx game-resume 0x80057C58 game_objects::update_object
//@psx game-resume 0x80057C78 game_objects::update_object
//@psx game-resume 0x80057C88 game_objects::update_object
//@psx game-resume 0x80057CA8 game_objects::update_object
//@psx game-resume 0x80057CB8 game_objects::update_object
//@psx game-resume 0x80057CD8 game_objects::update_object
//@psx game-resume 0x80057CE8 game_objects::update_object
//@psx game-resume 0x80057D08 game_objects::update_object
//@psx game-resume 0x80057D18 game_objects::update_object
//@psx game-resume 0x80057D38 game_objects::update_object
//@psx game-resume 0x80057D48 game_objects::update_object
//@psx game-resume 0x80057D68 game_objects::update_object
//@psx game-resume 0x80057D78 game_objects::update_object
//@psx game-resume 0x80057D98 game_objects::update_object
//@psx game-resume 0x80057DA8 game_objects::update_object
//@psx game-resume 0x80057DC8 game_objects::update_object
//@psx game-resume 0x80057DD8 game_objects::update_object
//@psx game-resume 0x80057DF8 game_objects::update_object
//@psx game-resume 0x80057E08 game_objects::update_object
//@psx game-resume 0x80057E28 game_objects::update_object
//@psx game-resume 0x80057E38 game_objects::update_object
//@psx game-resume 0x80057E58 game_objects::update_object
//@psx game-resume 0x80057E68 game_objects::update_object
//@psx game-resume 0x80057E88 game_objects::update_object
//@psx game-resume 0x80057E98 game_objects::update_object
//@psx game-resume 0x80057EB8 game_objects::update_object
//@psx game-resume 0x80057EC8 game_objects::update_object
//@psx game-resume 0x80057EE8 game_objects::update_object
//@psx game-resume 0x80057EF8 game_objects::update_object
//@psx game-resume 0x80057F18 game_objects::update_object
//@psx game-resume 0x80057F28 game_objects::update_object
//@psx game-resume 0x80057F48 game_objects::update_object
//@psx game-resume 0x80057F58 game_objects::update_object
//@psx game-resume 0x80057F78 game_objects::update_object
//@psx game-resume 0x80057F88 game_objects::update_object
//@psx game-resume 0x80057FA8 game_objects::update_object
//@psx game-resume 0x80057FB8 game_objects::update_object
//@psx game-resume 0x80057FD8 game_objects::update_object
//@psx game-resume 0x80057FE8 game_objects::update_object
//@psx game-resume 0x80058008 game_objects::update_object
//@psx game-resume 0x80058018 game_objects::update_object
//@psx game-resume 0x80058038 game_objects::update_object
//@psx game-resume 0x80058048 game_objects::update_object
//@psx game-resume 0x80058068 game_objects::update_object
//@psx game-resume 0x80058078 game_objects::update_object
//@psx game-resume 0x80058098 game_objects::update_object
//@psx game-resume 0x800580A8 game_objects::update_object
//@psx game-resume 0x800580C8 game_objects::update_object
//@psx game-resume 0x800580D8 game_objects::update_object
//@psx game-resume 0x800580F8 game_objects::update_object
//@psx game-resume 0x80058108 game_objects::update_object
//@psx game-resume 0x80058128 game_objects::update_object
//@psx game-resume 0x80058138 game_objects::update_object
//@psx game-resume 0x80058158 game_objects::update_object
//@psx game-resume 0x80058168 game_objects::update_object
//@psx game-resume 0x80058188 game_objects::update_object
//@psx game-resume 0x80058198 game_objects::update_object
//@psx game-resume 0x800581B8 game_objects::update_object
//@psx game-resume 0x800581C8 game_objects::update_object
//@psx game-resume 0x800581D8 game_objects::update_object
//@psx game-resume 0x800581E8 game_objects::update_object
//@psx game-resume 0x800581F8 game_objects::update_object
//@psx game-resume 0x80058208 game_objects::update_object
//@psx game-resume 0x80058218 game_objects::update_object
//@psx game-resume 0x80058228 game_objects::update_object
//@psx game-resume 0x80058238 game_objects::update_object
//@psx game-resume 0x80058248 game_objects::update_object
//@psx game-resume 0x80058258 game_objects::update_object
//@psx game-resume 0x80058260 game_objects::update_object
void update_object(CPUState* ctx)
{
    // Control moves through the routine by guest address: each block ends by naming the address to
    // go to next, and the label with that address stands in front of the target block. The third
    // argument of a block is its count of guest instructions, four bytes each, so the first block
    // covers 0x80056E90 + 8 * 4 = 0x80056EB0, where the next one starts. Keep the count equal to
    // the steps inside when a block is edited.
    PSX_ROUTINE(ctx, UPDATE_OBJECT)
    PSX_BLOCK(ctx, 0x80056E90, 8) {
        // The stack pointer is lowered first because both saves below are addressed from the new
        // value. The 24 bytes are the 16-byte argument area that the MIPS O32 convention reserves
        // for callees, then s0 at 16 and ra at 20.
        open_frame(ctx, 24);
        // The caller's s0 has to reach the stack before the next step overwrites it with the
        // object pointer. The word and half-word accesses in this routine go through OBJ_TRY while
        // the byte accesses do not; on MIPS a byte access has no alignment to violate.
        OBJ_TRY(stw(ctx, S0, SP, 16));
        // The object pointer moves to s0, a register that callees must preserve by convention.
        // Everything after the first call depends on this, since a0 may be overwritten by whatever
        // is called.
        alu(ctx, S0, reg(ctx, A0));
        // The return address is saved before any call in the routine, because each call replaces
        // ra with its own return point.
        OBJ_TRY(stw(ctx, RA, SP, 20));
        // The load goes through a0, which still equals s0 here. The byte decides only whether the
        // effect check runs at all; its value is not passed on.
        ldbu(ctx, V0, A0, OBJ_EFFECT_CHECK);
        nops(ctx, 3);  // nop; beqz v0; nop
        // A zero byte jumps over both the check and the flag store, so the flag at OBJ_EFFECT_FLAG
        // keeps whatever value it had from earlier updates. Any nonzero byte falls into the check.
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80056EC0, 0x80056EB0);
    }
    // The effect-state check, a0 still the object.
    PSX_RESUME(0x80056EB0)
    PSX_BLOCK(ctx, 0x80056EB0, 2) {
        // No argument has to be set up: nothing since the entry has changed a0. Any step inserted
        // before this call must keep that true.
        nops(ctx, 2);  // jal; nop
        // The last argument is the guest return address, the jal at 0x80056EB0 plus 8 for the jal
        // and its delay slot. Control comes back at the label of that address, which is why the
        // code that follows a call stands in a block of its own.
        PSX_CALL(ctx, EFFECT_STATE_CHECK, 0x80056EB8);
    }
    // An address at which a call returns needs two things that agree: a resume label here and a
    // game-resume entry in the list above the function. Plain branch targets, such as 0x80056EC0,
    // have the label but no entry in that list. A new call therefore means editing both places.
    PSX_RESUME(0x80056EB8)
    PSX_BLOCK(ctx, 0x80056EB8, 2) {
        // The check's result is reduced to exactly 0 or 1 before it is stored as a byte. Without
        // this a result such as 0x100 would be stored as its low byte, 0, and read as false
        // although the check returned nonzero.
        alu(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        // The store uses s0 and not a0, because a0 is not guaranteed to survive the call just
        // made. It happens before the type dispatch, so the handler called below already sees the
        // refreshed flag.
        stb(ctx, V0, S0, OBJ_EFFECT_FLAG);
        // The next block lies directly behind this one, so this step stands for plain fall-through
        // and costs no guest instruction. The path that skipped the check joins here too.
        PSX_GOTO(ctx, 0x80056EC0);
    }
    // The type id through the compare tree; ids without a case go to the script step.
    PSX_RESUME(0x80056EC0)
    PSX_BLOCK(ctx, 0x80056EC0, 1 + TREE_PATH) {
        // The type is an unsigned half-word, so the switch sees 0 to 65535 and a stored 0xFFFF
        // arrives as 65535, not as -1. It is read after the effect check and only once: a handler
        // that changes the type of its own object affects the next update, not this one.
        OBJ_TRY(ldhu(ctx, V0, S0, OBJ_TYPE));
        // The tree is not replayed node by node. A fixed 24 steps are counted for any id, whether
        // it has a case or not, and the block's declared length is built from the same constant, 1
        // + 24 = 25. Changing TREE_PATH therefore keeps the two in step.
        nops(ctx, TREE_PATH);
        // Each case only chooses the block to continue at; the side is tested later, inside that
        // block. For example type 300 goes to 0x800576C0, where the owner byte picks 0x800AFAF4 or
        // 0x80157AF4, and from either one control returns to the script step at 0x80058258.
        switch (reg(ctx, V0)) {
        // The blocks for 0 to 12 are in id order, 13 instructions or 0x34 bytes apart: type 1 is
        // at 0x800573D4 + 0x34 = 0x80057408, and type 12 at 0x800573D4 + 12 * 0x34 = 0x80057644.
        // These ids share one block shape, different from that of the higher ids.
        case 0: PSX_GOTO(ctx, 0x800573D4);
        case 1: PSX_GOTO(ctx, 0x80057408);
        case 2: PSX_GOTO(ctx, 0x8005743C);
        case 3: PSX_GOTO(ctx, 0x80057470);
        case 4: PSX_GOTO(ctx, 0x800574A4);
        case 5: PSX_GOTO(ctx, 0x800574D8);
        case 6: PSX_GOTO(ctx, 0x8005750C);
        case 7: PSX_GOTO(ctx, 0x80057540);
        case 8: PSX_GOTO(ctx, 0x80057574);
        case 9: PSX_GOTO(ctx, 0x800575A8);
        case 10: PSX_GOTO(ctx, 0x800575DC);
        case 11: PSX_GOTO(ctx, 0x80057610);
        case 12: PSX_GOTO(ctx, 0x80057644);
        // Types 220 and 240 enter the same block, so this routine treats them alike. A handler
        // that needs to tell them apart has to read the type from the object it is given.
        case 220: PSX_GOTO(ctx, 0x80057690);
        case 240: PSX_GOTO(ctx, 0x80057690);
        case 300: PSX_GOTO(ctx, 0x800576C0);
        case 310: PSX_GOTO(ctx, 0x800576F0);
        case 330: PSX_GOTO(ctx, 0x80057720);
        case 345: PSX_GOTO(ctx, 0x80057750);
        // From here on the order of ids and the order of blocks differ. Type 400 goes to
        // 0x80057810, behind the blocks of 410, 420 and 430, so a target cannot be worked out from
        // the neighbouring case and has to be read from its own line.
        case 400: PSX_GOTO(ctx, 0x80057810);
        case 410: PSX_GOTO(ctx, 0x80057780);
        case 420: PSX_GOTO(ctx, 0x800577B0);
        case 430: PSX_GOTO(ctx, 0x800577E0);
        case 530: PSX_GOTO(ctx, 0x800578A0);
        case 540: PSX_GOTO(ctx, 0x80057900);
        case 550: PSX_GOTO(ctx, 0x80057840);
        case 560: PSX_GOTO(ctx, 0x80057870);
        case 570: PSX_GOTO(ctx, 0x80057930);
        case 590: PSX_GOTO(ctx, 0x800578D0);
        case 600: PSX_GOTO(ctx, 0x80057960);
        case 610: PSX_GOTO(ctx, 0x80057990);
        case 620: PSX_GOTO(ctx, 0x800579C0);
        case 630: PSX_GOTO(ctx, 0x800579F0);
        case 640: PSX_GOTO(ctx, 0x80057A20);
        // The ids from 700 to 770 are another group whose blocks are laid out in their own order:
        // 770 comes first at 0x80057C00, then 720 to 750, then 700 and 710.
        case 700: PSX_GOTO(ctx, 0x80057CF0);
        case 710: PSX_GOTO(ctx, 0x80057D20);
        case 720: PSX_GOTO(ctx, 0x80057C30);
        case 730: PSX_GOTO(ctx, 0x80057C60);
        case 740: PSX_GOTO(ctx, 0x80057C90);
        case 750: PSX_GOTO(ctx, 0x80057CC0);
        case 770: PSX_GOTO(ctx, 0x80057C00);
        case 820: PSX_GOTO(ctx, 0x800581A0);
        case 850: PSX_GOTO(ctx, 0x80058140);
        case 860: PSX_GOTO(ctx, 0x80058170);
        case 900: PSX_GOTO(ctx, 0x80057A80);
        case 910: PSX_GOTO(ctx, 0x80057A50);
        case 930: PSX_GOTO(ctx, 0x80057AB0);
        case 1030: PSX_GOTO(ctx, 0x80057B40);
        case 1040: PSX_GOTO(ctx, 0x80057BD0);
        case 1050: PSX_GOTO(ctx, 0x80057B70);
        case 1060: PSX_GOTO(ctx, 0x80057BA0);
        case 1070: PSX_GOTO(ctx, 0x80057AE0);
        case 1080: PSX_GOTO(ctx, 0x80057B10);
        case 1120: PSX_GOTO(ctx, 0x80057D50);
        case 1130: PSX_GOTO(ctx, 0x80057D80);
        case 1200: PSX_GOTO(ctx, 0x800580B0);
        case 1210: PSX_GOTO(ctx, 0x80058080);
        case 1220: PSX_GOTO(ctx, 0x800580E0);
        case 1230: PSX_GOTO(ctx, 0x80058110);
        case 1255: PSX_GOTO(ctx, 0x80058050);
        case 1300: PSX_GOTO(ctx, 0x80057F00);
        case 1305: PSX_GOTO(ctx, 0x80057FC0);
        case 1307: PSX_GOTO(ctx, 0x80058020);
        case 1320: PSX_GOTO(ctx, 0x80057F30);
        case 1330: PSX_GOTO(ctx, 0x80057F60);
        case 1350: PSX_GOTO(ctx, 0x80057F90);
        case 1355: PSX_GOTO(ctx, 0x80057FF0);
        case 1410: PSX_GOTO(ctx, 0x80057DB0);
        case 1420: PSX_GOTO(ctx, 0x80057DE0);
        // Type 1421 has a block and a pair of handlers of its own; it is not a variant that shares
        // the code of 1420. Its block stands behind that of 1460.
        case 1421: PSX_GOTO(ctx, 0x80057ED0);
        case 1430: PSX_GOTO(ctx, 0x80057E10);
        case 1440: PSX_GOTO(ctx, 0x80057E40);
        case 1450: PSX_GOTO(ctx, 0x80057E70);
        case 1460: PSX_GOTO(ctx, 0x80057EA0);
        // Most of the ids from here down lead to blocks without a side test, where a single
        // handler serves both sides. In fact this holds for each case from 1500 to 2600.
        case 1500: PSX_GOTO(ctx, 0x800581E0);
        case 1800: PSX_GOTO(ctx, 0x80058210);
        case 1810: PSX_GOTO(ctx, 0x80058200);
        case 2000: PSX_GOTO(ctx, 0x80058240);
        case 2020: PSX_GOTO(ctx, 0x80058220);
        case 2030: PSX_GOTO(ctx, 0x80058230);
        // Types 2200 and 2210 share a block, the second such pair after 220 and 240.
        case 2200: PSX_GOTO(ctx, 0x800581F0);
        case 2210: PSX_GOTO(ctx, 0x800581F0);
        case 2400: PSX_GOTO(ctx, 0x800581D0);
        case 2600: PSX_GOTO(ctx, 0x80058250);
        // An id without a case is not an error. With type 13, for instance, no handler is called,
        // but the object has had its effect flag refreshed and still gets its script step.
        default: PSX_GOTO(ctx, 0x80058258);
        }
    }
    // Types 0-12: the selector is the pool index, which is also a0.
    PSX_RESUME(0x800573D4)
    PSX_BLOCK(ctx, 0x800573D4, 4) {
        // For these ids the pool index does two jobs: it picks the side and it is the handler's
        // argument. Index 0 means side 0's code, and any other index means side 1's, so an index
        // of 2 would take the same path as 1.
        read_selector(ctx, OBJ_INDEX);
        // The first address is the one taken when the condition holds, the second the
        // fall-through. The fall-through, 0x800573E4, is this block's start plus its four
        // instructions.
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800573F4, 0x800573E4);
    }
    PSX_RESUME(0x800573E4)
    PSX_BLOCK(ctx, 0x800573E4, 2) {
        // The jal is counted ahead of the register move because the move sits in its delay slot.
        // On MIPS the delay slot runs before the first instruction of the callee, so a0 is ready
        // when the handler starts.
        nops(ctx, 1);  // jal
        // This path is reached only with v0 equal to zero, so the handler for side 0 receives 0 in
        // a0. Note that a0 is the index here and not the object pointer, unlike in the blocks for
        // types 220 and up.
        alu(ctx, A0, reg(ctx, V0));
        // For types 0 to 12 side 1's entry point is side 0's plus 0xA8000: 0x800A4814 + 0xA8000 =
        // 0x8014C814. The relation holds for all thirteen pairs but not for the higher types, so
        // it must not be used to derive an address there.
        PSX_CALL(ctx, 0x800A4814, 0x800573EC);
    }
    PSX_RESUME(0x800573EC)
    PSX_BLOCK(ctx, 0x800573EC, 2) {
        // What the handler left in v0 is not looked at. The same is true after every type handler
        // in this routine: control just goes on to the script step.
        nops(ctx, 2);  // j; nop
        // Both sides meet at 0x80058258. Each block that returns from a handler jumps there, which
        // keeps a single place for the script step and the exit.
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800573F4)
    PSX_BLOCK(ctx, 0x800573F4, 3) {
        // The index is loaded again, this time straight into a0, instead of being moved from v0.
        // That makes this path one instruction longer than side 0's: three steps, from 0x800573F4
        // to the return address 0x80057400.
        ldbu(ctx, A0, S0, OBJ_INDEX);
        // The jal stands between the load and any use of a0, which satisfies the load delay, and
        // its delay slot is left empty. That is why two steps are counted here against one on side
        // 0's path.
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C814, 0x80057400);
    }
    // Each side has a return point of its own although both do the same thing, because the return
    // address is fixed by where the jal stands. The two blocks cannot be merged without changing
    // the address handed to the callee.
    PSX_RESUME(0x80057400)
    PSX_BLOCK(ctx, 0x80057400, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057408)
    PSX_BLOCK(ctx, 0x80057408, 4) {
        // Type 1 follows the pattern of type 0 with another pair of entry points. With index 0 the
        // path is 0x80057418, handler 0x800A4860, return at 0x80057420; with index 1 it is
        // 0x80057428, handler 0x8014C860, return at 0x80057434.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057428, 0x80057418);
    }
    PSX_RESUME(0x80057418)
    PSX_BLOCK(ctx, 0x80057418, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A4860, 0x80057420);
    }
    PSX_RESUME(0x80057420)
    PSX_BLOCK(ctx, 0x80057420, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057428)
    PSX_BLOCK(ctx, 0x80057428, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C860, 0x80057434);
    }
    PSX_RESUME(0x80057434)
    PSX_BLOCK(ctx, 0x80057434, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x8005743C)
    PSX_BLOCK(ctx, 0x8005743C, 4) {
        // The handler addresses do not rise with the type id. Type 2 uses 0x800A484C, which is
        // below the 0x800A4860 of type 1.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005745C, 0x8005744C);
    }
    PSX_RESUME(0x8005744C)
    PSX_BLOCK(ctx, 0x8005744C, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A484C, 0x80057454);
    }
    PSX_RESUME(0x80057454)
    PSX_BLOCK(ctx, 0x80057454, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x8005745C)
    PSX_BLOCK(ctx, 0x8005745C, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C84C, 0x80057468);
    }
    PSX_RESUME(0x80057468)
    PSX_BLOCK(ctx, 0x80057468, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057470)
    PSX_BLOCK(ctx, 0x80057470, 4) {
        // Type 3 again reads the index, not the owner byte. Only the blocks from type 220 on
        // switch to OBJ_OWNER_2, so the offset given to the helper has to match the group the
        // block belongs to.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057490, 0x80057480);
    }
    PSX_RESUME(0x80057480)
    PSX_BLOCK(ctx, 0x80057480, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A48A4, 0x80057488);
    }
    PSX_RESUME(0x80057488)
    PSX_BLOCK(ctx, 0x80057488, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057490)
    PSX_BLOCK(ctx, 0x80057490, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C8A4, 0x8005749C);
    }
    PSX_RESUME(0x8005749C)
    PSX_BLOCK(ctx, 0x8005749C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800574A4)
    PSX_BLOCK(ctx, 0x800574A4, 4) {
        // Type 4 calls the same two addresses as type 0, 0x800A4814 and 0x8014C814, and passes the
        // same argument. It keeps a separate block, so its return addresses, 0x800574BC and
        // 0x800574D0, differ from those of type 0.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800574C4, 0x800574B4);
    }
    PSX_RESUME(0x800574B4)
    PSX_BLOCK(ctx, 0x800574B4, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A4814, 0x800574BC);
    }
    PSX_RESUME(0x800574BC)
    PSX_BLOCK(ctx, 0x800574BC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800574C4)
    PSX_BLOCK(ctx, 0x800574C4, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C814, 0x800574D0);
    }
    PSX_RESUME(0x800574D0)
    PSX_BLOCK(ctx, 0x800574D0, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800574D8)
    PSX_BLOCK(ctx, 0x800574D8, 4) {
        // The pair used here, 0x800A4854 and 0x8014C854, appears once more under type 10. A change
        // to what these addresses stand for touches both types.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800574F8, 0x800574E8);
    }
    PSX_RESUME(0x800574E8)
    PSX_BLOCK(ctx, 0x800574E8, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A4854, 0x800574F0);
    }
    PSX_RESUME(0x800574F0)
    PSX_BLOCK(ctx, 0x800574F0, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800574F8)
    PSX_BLOCK(ctx, 0x800574F8, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C854, 0x80057504);
    }
    PSX_RESUME(0x80057504)
    PSX_BLOCK(ctx, 0x80057504, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x8005750C)
    PSX_BLOCK(ctx, 0x8005750C, 4) {
        // Type 6 takes 0x800A481C, only eight bytes above the entry used by types 0 and 4.
        // Addresses this close are separate entry points, so a single wrong digit would select the
        // code of another type.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8005752C, 0x8005751C);
    }
    PSX_RESUME(0x8005751C)
    PSX_BLOCK(ctx, 0x8005751C, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A481C, 0x80057524);
    }
    PSX_RESUME(0x80057524)
    PSX_BLOCK(ctx, 0x80057524, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x8005752C)
    PSX_BLOCK(ctx, 0x8005752C, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C81C, 0x80057538);
    }
    PSX_RESUME(0x80057538)
    PSX_BLOCK(ctx, 0x80057538, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057540)
    PSX_BLOCK(ctx, 0x80057540, 4) {
        // For type 7 the zero path ends at 0x800A4908 and the other at 0x8014C908. In both cases
        // the handler learns only the index; if it needs the object it has to find it from there.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057560, 0x80057550);
    }
    PSX_RESUME(0x80057550)
    PSX_BLOCK(ctx, 0x80057550, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A4908, 0x80057558);
    }
    PSX_RESUME(0x80057558)
    PSX_BLOCK(ctx, 0x80057558, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057560)
    PSX_BLOCK(ctx, 0x80057560, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C908, 0x8005756C);
    }
    PSX_RESUME(0x8005756C)
    PSX_BLOCK(ctx, 0x8005756C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057574)
    PSX_BLOCK(ctx, 0x80057574, 4) {
        // Type 8 uses 0x800A48FC, twelve bytes below the entry point of type 7, and 0x8014C8FC on
        // side 1, again twelve bytes below its counterpart.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057594, 0x80057584);
    }
    PSX_RESUME(0x80057584)
    PSX_BLOCK(ctx, 0x80057584, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A48FC, 0x8005758C);
    }
    PSX_RESUME(0x8005758C)
    PSX_BLOCK(ctx, 0x8005758C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057594)
    PSX_BLOCK(ctx, 0x80057594, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C8FC, 0x800575A0);
    }
    PSX_RESUME(0x800575A0)
    PSX_BLOCK(ctx, 0x800575A0, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800575A8)
    PSX_BLOCK(ctx, 0x800575A8, 4) {
        // Type 9, traced with index 1: v0 becomes 1, the branch goes to 0x800575C8, a0 is loaded
        // with 1, 0x8014C8CC is called, and control returns at 0x800575D4 to jump to the script
        // step.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800575C8, 0x800575B8);
    }
    PSX_RESUME(0x800575B8)
    PSX_BLOCK(ctx, 0x800575B8, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A48CC, 0x800575C0);
    }
    PSX_RESUME(0x800575C0)
    PSX_BLOCK(ctx, 0x800575C0, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800575C8)
    PSX_BLOCK(ctx, 0x800575C8, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C8CC, 0x800575D4);
    }
    PSX_RESUME(0x800575D4)
    PSX_BLOCK(ctx, 0x800575D4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800575DC)
    PSX_BLOCK(ctx, 0x800575DC, 4) {
        // Type 10 repeats the targets of type 5. As the object pointer is not passed and a0 is
        // only the index, the two types look the same to the handler unless it reads the type
        // itself.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800575FC, 0x800575EC);
    }
    PSX_RESUME(0x800575EC)
    PSX_BLOCK(ctx, 0x800575EC, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A4854, 0x800575F4);
    }
    PSX_RESUME(0x800575F4)
    PSX_BLOCK(ctx, 0x800575F4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800575FC)
    PSX_BLOCK(ctx, 0x800575FC, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C854, 0x80057608);
    }
    PSX_RESUME(0x80057608)
    PSX_BLOCK(ctx, 0x80057608, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057610)
    PSX_BLOCK(ctx, 0x80057610, 4) {
        // Type 11 has the one entry point of this group that lies outside 0x800A4814 to
        // 0x800A4940: 0x800A5030, with 0x8014D030 for side 1. The distance between the two is
        // still 0xA8000.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057630, 0x80057620);
    }
    PSX_RESUME(0x80057620)
    PSX_BLOCK(ctx, 0x80057620, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A5030, 0x80057628);
    }
    PSX_RESUME(0x80057628)
    PSX_BLOCK(ctx, 0x80057628, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057630)
    PSX_BLOCK(ctx, 0x80057630, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014D030, 0x8005763C);
    }
    PSX_RESUME(0x8005763C)
    PSX_BLOCK(ctx, 0x8005763C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057644)
    PSX_BLOCK(ctx, 0x80057644, 4) {
        // Type 12 is the last block that selects by the pool index and passes it on.
        read_selector(ctx, OBJ_INDEX);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057664, 0x80057654);
    }
    PSX_RESUME(0x80057654)
    PSX_BLOCK(ctx, 0x80057654, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, 0x800A4940, 0x8005765C);
    }
    PSX_RESUME(0x8005765C)
    PSX_BLOCK(ctx, 0x8005765C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057664)
    PSX_BLOCK(ctx, 0x80057664, 3) {
        ldbu(ctx, A0, S0, OBJ_INDEX);
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8014C940, 0x80057670);
    }
    PSX_RESUME(0x80057670)
    PSX_BLOCK(ctx, 0x80057670, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // The further types: the selector is the owner copy +0x05; a0 = the object.
    // type 220 and 240
    PSX_RESUME(0x80057690)
    PSX_BLOCK(ctx, 0x80057690, 4) {
        // The selector is now the owner byte, while the argument becomes the object itself. A zero
        // owner byte goes to side 0's code and any nonzero value to side 1's. Since the selector
        // is no longer the argument, it needs no second load on the side 1 path.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800576B0, 0x800576A0);
    }
    PSX_RESUME(0x800576A0)
    PSX_BLOCK(ctx, 0x800576A0, 2) {
        nops(ctx, 1);  // jal
        // The pointer comes from s0 because a0 may have been overwritten by the effect check. The
        // copy is made in every block, whether or not the check ran, so the blocks do not depend
        // on the path that led to them.
        alu(ctx, A0, reg(ctx, S0));
        // The two addresses are a pair for the same type, one in the code loaded for each side.
        // Here they are 0xA8008 apart, 0x800AFCAC against 0x80157CB4. The distance varies between
        // the types below, so each side's address is written out and has to be maintained
        // separately.
        PSX_CALL(ctx, 0x800AFCAC, 0x800576A8);
    }
    PSX_RESUME(0x800576A8)
    PSX_BLOCK(ctx, 0x800576A8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800576B0)
    PSX_BLOCK(ctx, 0x800576B0, 2) {
        // Side 1's path has the same length as side 0's here, two instructions, so a block for a
        // further type takes 4 + 2 + 2 + 2 + 2 = 12 instructions or 0x30 bytes. From 0x80057690
        // that leads to 0x800576C0, the block of type 300.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157CB4, 0x800576B8);
    }
    PSX_RESUME(0x800576B8)
    PSX_BLOCK(ctx, 0x800576B8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 300
    PSX_RESUME(0x800576C0)
    PSX_BLOCK(ctx, 0x800576C0, 4) {
        // Type 300 is one of two further types whose entry points are exactly 0xA8000 apart,
        // 0x800AFAF4 and 0x80157AF4. The other is type 310.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800576E0, 0x800576D0);
    }
    PSX_RESUME(0x800576D0)
    PSX_BLOCK(ctx, 0x800576D0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AFAF4, 0x800576D8);
    }
    PSX_RESUME(0x800576D8)
    PSX_BLOCK(ctx, 0x800576D8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800576E0)
    PSX_BLOCK(ctx, 0x800576E0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157AF4, 0x800576E8);
    }
    PSX_RESUME(0x800576E8)
    PSX_BLOCK(ctx, 0x800576E8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 310
    PSX_RESUME(0x800576F0)
    PSX_BLOCK(ctx, 0x800576F0, 4) {
        // With a zero owner byte type 310 calls 0x800AF7D8 and returns at 0x80057708; otherwise it
        // calls 0x801577D8 and returns at 0x80057718.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057710, 0x80057700);
    }
    PSX_RESUME(0x80057700)
    PSX_BLOCK(ctx, 0x80057700, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF7D8, 0x80057708);
    }
    PSX_RESUME(0x80057708)
    PSX_BLOCK(ctx, 0x80057708, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057710)
    PSX_BLOCK(ctx, 0x80057710, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        // Type 550 names this same side 1 address, although its side 0 address is a different one,
        // 0x800AF7D4. The address of a handler alone therefore does not tell which type led to it.
        PSX_CALL(ctx, 0x801577D8, 0x80057718);
    }
    PSX_RESUME(0x80057718)
    PSX_BLOCK(ctx, 0x80057718, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 330
    PSX_RESUME(0x80057720)
    PSX_BLOCK(ctx, 0x80057720, 4) {
        // The entry points for type 330 are 0xA8004 apart: 0x800B00EC + 0xA8000 gives 0x801580EC,
        // and the address called for side 1 is 0x801580F0.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057740, 0x80057730);
    }
    PSX_RESUME(0x80057730)
    PSX_BLOCK(ctx, 0x80057730, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B00EC, 0x80057738);
    }
    PSX_RESUME(0x80057738)
    PSX_BLOCK(ctx, 0x80057738, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057740)
    PSX_BLOCK(ctx, 0x80057740, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801580F0, 0x80057748);
    }
    PSX_RESUME(0x80057748)
    PSX_BLOCK(ctx, 0x80057748, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 345
    PSX_RESUME(0x80057750)
    PSX_BLOCK(ctx, 0x80057750, 4) {
        // Type 345 shows the same difference of 0xA8004, from 0x800B0550 to 0x80158554. On return,
        // s0 must still hold the object, since the script step takes its argument from there; the
        // handlers have to honour the convention that s0 is preserved.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057770, 0x80057760);
    }
    PSX_RESUME(0x80057760)
    PSX_BLOCK(ctx, 0x80057760, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0550, 0x80057768);
    }
    PSX_RESUME(0x80057768)
    PSX_BLOCK(ctx, 0x80057768, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057770)
    PSX_BLOCK(ctx, 0x80057770, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158554, 0x80057778);
    }
    PSX_RESUME(0x80057778)
    PSX_BLOCK(ctx, 0x80057778, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 410
    PSX_RESUME(0x80057780)
    PSX_BLOCK(ctx, 0x80057780, 4) {
        // The block of type 410 comes before that of type 400. Its entry points, 0x800AF93C and
        // 0x80157948, are 0xA800C apart, and so are those of type 420 in the next block.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800577A0, 0x80057790);
    }
    PSX_RESUME(0x80057790)
    PSX_BLOCK(ctx, 0x80057790, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF93C, 0x80057798);
    }
    PSX_RESUME(0x80057798)
    PSX_BLOCK(ctx, 0x80057798, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800577A0)
    PSX_BLOCK(ctx, 0x800577A0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157948, 0x800577A8);
    }
    PSX_RESUME(0x800577A8)
    PSX_BLOCK(ctx, 0x800577A8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 420
    PSX_RESUME(0x800577B0)
    PSX_BLOCK(ctx, 0x800577B0, 4) {
        // For type 420 side 0 uses 0x800AF8B4 and side 1 uses 0x801578C0. Both lie below the entry
        // points of type 410, so here too the handler order does not follow the ids.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800577D0, 0x800577C0);
    }
    PSX_RESUME(0x800577C0)
    PSX_BLOCK(ctx, 0x800577C0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF8B4, 0x800577C8);
    }
    PSX_RESUME(0x800577C8)
    PSX_BLOCK(ctx, 0x800577C8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800577D0)
    PSX_BLOCK(ctx, 0x800577D0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801578C0, 0x800577D8);
    }
    PSX_RESUME(0x800577D8)
    PSX_BLOCK(ctx, 0x800577D8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 430
    PSX_RESUME(0x800577E0)
    PSX_BLOCK(ctx, 0x800577E0, 4) {
        // With type 430 the distance grows to 0xA8014, from 0x800AFAD4 to 0x80157AE8, and it is
        // the same for type 400 below. Copying an address from a neighbouring block and adding
        // that block's distance would be wrong at each such change.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057800, 0x800577F0);
    }
    PSX_RESUME(0x800577F0)
    PSX_BLOCK(ctx, 0x800577F0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AFAD4, 0x800577F8);
    }
    PSX_RESUME(0x800577F8)
    PSX_BLOCK(ctx, 0x800577F8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057800)
    PSX_BLOCK(ctx, 0x80057800, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157AE8, 0x80057808);
    }
    PSX_RESUME(0x80057808)
    PSX_BLOCK(ctx, 0x80057808, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 400
    PSX_RESUME(0x80057810)
    PSX_BLOCK(ctx, 0x80057810, 4) {
        // Type 400 ends the run that began with 410. Traced with owner byte 0: 0x80057820 calls
        // 0x800AFEF4 with the object in a0, and the return at 0x80057828 jumps to the script step.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057830, 0x80057820);
    }
    PSX_RESUME(0x80057820)
    PSX_BLOCK(ctx, 0x80057820, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AFEF4, 0x80057828);
    }
    PSX_RESUME(0x80057828)
    PSX_BLOCK(ctx, 0x80057828, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057830)
    PSX_BLOCK(ctx, 0x80057830, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157F08, 0x80057838);
    }
    PSX_RESUME(0x80057838)
    PSX_BLOCK(ctx, 0x80057838, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 550
    PSX_RESUME(0x80057840)
    PSX_BLOCK(ctx, 0x80057840, 4) {
        // Type 550 shares one address with each of two other types: 0x800AF7D4 on side 0 with type
        // 1300, and 0x801577D8 on side 1 with type 310. The pairs as a whole are still different,
        // so the blocks cannot be joined.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057860, 0x80057850);
    }
    PSX_RESUME(0x80057850)
    PSX_BLOCK(ctx, 0x80057850, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF7D4, 0x80057858);
    }
    PSX_RESUME(0x80057858)
    PSX_BLOCK(ctx, 0x80057858, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057860)
    PSX_BLOCK(ctx, 0x80057860, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801577D8, 0x80057868);
    }
    PSX_RESUME(0x80057868)
    PSX_BLOCK(ctx, 0x80057868, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 560
    PSX_RESUME(0x80057870)
    PSX_BLOCK(ctx, 0x80057870, 4) {
        // The entry points for type 560, 0x800AFBF0 and 0x80157C0C, are 0xA801C apart, a distance
        // that no other type here has.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057890, 0x80057880);
    }
    PSX_RESUME(0x80057880)
    PSX_BLOCK(ctx, 0x80057880, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AFBF0, 0x80057888);
    }
    PSX_RESUME(0x80057888)
    PSX_BLOCK(ctx, 0x80057888, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057890)
    PSX_BLOCK(ctx, 0x80057890, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157C0C, 0x80057898);
    }
    PSX_RESUME(0x80057898)
    PSX_BLOCK(ctx, 0x80057898, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 530
    PSX_RESUME(0x800578A0)
    PSX_BLOCK(ctx, 0x800578A0, 4) {
        // Types 530, 590, 540 and 570, in that block order, all have entry points 0xA8004 apart.
        // For this one that is 0x800AF510 and 0x80157514.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800578C0, 0x800578B0);
    }
    PSX_RESUME(0x800578B0)
    PSX_BLOCK(ctx, 0x800578B0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF510, 0x800578B8);
    }
    PSX_RESUME(0x800578B8)
    PSX_BLOCK(ctx, 0x800578B8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800578C0)
    PSX_BLOCK(ctx, 0x800578C0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157514, 0x800578C8);
    }
    PSX_RESUME(0x800578C8)
    PSX_BLOCK(ctx, 0x800578C8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 590
    PSX_RESUME(0x800578D0)
    PSX_BLOCK(ctx, 0x800578D0, 4) {
        // Type 590 stands between 530 and 540 in the block order. Its block was chosen by address
        // in the switch, so the position among its neighbours has no effect on the dispatch, only
        // on the return addresses.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800578F0, 0x800578E0);
    }
    PSX_RESUME(0x800578E0)
    PSX_BLOCK(ctx, 0x800578E0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF668, 0x800578E8);
    }
    PSX_RESUME(0x800578E8)
    PSX_BLOCK(ctx, 0x800578E8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800578F0)
    PSX_BLOCK(ctx, 0x800578F0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015766C, 0x800578F8);
    }
    PSX_RESUME(0x800578F8)
    PSX_BLOCK(ctx, 0x800578F8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 540
    PSX_RESUME(0x80057900)
    PSX_BLOCK(ctx, 0x80057900, 4) {
        // Type 540 calls 0x800AF760 or 0x80157764. The selector is read afresh from the object at
        // this point, so it reflects any change the effect check may have made to the owner byte.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057920, 0x80057910);
    }
    PSX_RESUME(0x80057910)
    PSX_BLOCK(ctx, 0x80057910, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF760, 0x80057918);
    }
    PSX_RESUME(0x80057918)
    PSX_BLOCK(ctx, 0x80057918, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057920)
    PSX_BLOCK(ctx, 0x80057920, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157764, 0x80057928);
    }
    PSX_RESUME(0x80057928)
    PSX_BLOCK(ctx, 0x80057928, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 570
    PSX_RESUME(0x80057930)
    PSX_BLOCK(ctx, 0x80057930, 4) {
        // Type 570 is the last of its run: 0x800AF3DC for a zero owner byte, 0x801573E0 otherwise.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057950, 0x80057940);
    }
    PSX_RESUME(0x80057940)
    PSX_BLOCK(ctx, 0x80057940, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF3DC, 0x80057948);
    }
    PSX_RESUME(0x80057948)
    PSX_BLOCK(ctx, 0x80057948, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057950)
    PSX_BLOCK(ctx, 0x80057950, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801573E0, 0x80057958);
    }
    PSX_RESUME(0x80057958)
    PSX_BLOCK(ctx, 0x80057958, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 600
    PSX_RESUME(0x80057960)
    PSX_BLOCK(ctx, 0x80057960, 4) {
        // From type 600 to type 930 the entry points are 0xA8008 apart, in eight blocks. For type
        // 600 these are 0x800AEFEC and 0x80156FF4.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057980, 0x80057970);
    }
    PSX_RESUME(0x80057970)
    PSX_BLOCK(ctx, 0x80057970, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AEFEC, 0x80057978);
    }
    PSX_RESUME(0x80057978)
    PSX_BLOCK(ctx, 0x80057978, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057980)
    PSX_BLOCK(ctx, 0x80057980, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80156FF4, 0x80057988);
    }
    PSX_RESUME(0x80057988)
    PSX_BLOCK(ctx, 0x80057988, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 610
    PSX_RESUME(0x80057990)
    PSX_BLOCK(ctx, 0x80057990, 4) {
        // Type 610 enters at 0x800AEFF4 and 0x80156FFC, on each side just eight bytes, or two
        // instructions, behind the entry point of type 600. The low digits are the only thing that
        // separates the two types, so they deserve care in any edit.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800579B0, 0x800579A0);
    }
    PSX_RESUME(0x800579A0)
    PSX_BLOCK(ctx, 0x800579A0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AEFF4, 0x800579A8);
    }
    PSX_RESUME(0x800579A8)
    PSX_BLOCK(ctx, 0x800579A8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800579B0)
    PSX_BLOCK(ctx, 0x800579B0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80156FFC, 0x800579B8);
    }
    PSX_RESUME(0x800579B8)
    PSX_BLOCK(ctx, 0x800579B8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 620
    PSX_RESUME(0x800579C0)
    PSX_BLOCK(ctx, 0x800579C0, 4) {
        // Type 620, with a nonzero owner byte: the branch goes to 0x800579E0, the jal there calls
        // 0x8015706C, and the return address is 0x800579E0 + 8 = 0x800579E8.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800579E0, 0x800579D0);
    }
    PSX_RESUME(0x800579D0)
    PSX_BLOCK(ctx, 0x800579D0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF064, 0x800579D8);
    }
    PSX_RESUME(0x800579D8)
    PSX_BLOCK(ctx, 0x800579D8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800579E0)
    PSX_BLOCK(ctx, 0x800579E0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015706C, 0x800579E8);
    }
    PSX_RESUME(0x800579E8)
    PSX_BLOCK(ctx, 0x800579E8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 630
    PSX_RESUME(0x800579F0)
    PSX_BLOCK(ctx, 0x800579F0, 4) {
        // Type 630 goes to 0x800AF1D8 or 0x801571E0. The object pointer is the only argument set
        // up; the selector is not passed, so a handler that needs the owner reads it from the
        // object.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057A10, 0x80057A00);
    }
    PSX_RESUME(0x80057A00)
    PSX_BLOCK(ctx, 0x80057A00, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF1D8, 0x80057A08);
    }
    PSX_RESUME(0x80057A08)
    PSX_BLOCK(ctx, 0x80057A08, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057A10)
    PSX_BLOCK(ctx, 0x80057A10, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801571E0, 0x80057A18);
    }
    PSX_RESUME(0x80057A18)
    PSX_BLOCK(ctx, 0x80057A18, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 640
    PSX_RESUME(0x80057A20)
    PSX_BLOCK(ctx, 0x80057A20, 4) {
        // Type 640 goes to 0x800AF258 or 0x80157260 and closes the run of ids in the six hundreds.
        // The next block belongs to type 910, not to 700.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057A40, 0x80057A30);
    }
    PSX_RESUME(0x80057A30)
    PSX_BLOCK(ctx, 0x80057A30, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF258, 0x80057A38);
    }
    PSX_RESUME(0x80057A38)
    PSX_BLOCK(ctx, 0x80057A38, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057A40)
    PSX_BLOCK(ctx, 0x80057A40, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157260, 0x80057A48);
    }
    PSX_RESUME(0x80057A48)
    PSX_BLOCK(ctx, 0x80057A48, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 910
    PSX_RESUME(0x80057A50)
    PSX_BLOCK(ctx, 0x80057A50, 4) {
        // Type 910 comes before 900 in the block order, the reverse of the order of the ids. Its
        // two targets are 0x800AF4E4 and 0x801574EC.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057A70, 0x80057A60);
    }
    PSX_RESUME(0x80057A60)
    PSX_BLOCK(ctx, 0x80057A60, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF4E4, 0x80057A68);
    }
    PSX_RESUME(0x80057A68)
    PSX_BLOCK(ctx, 0x80057A68, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057A70)
    PSX_BLOCK(ctx, 0x80057A70, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801574EC, 0x80057A78);
    }
    PSX_RESUME(0x80057A78)
    PSX_BLOCK(ctx, 0x80057A78, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 900
    PSX_RESUME(0x80057A80)
    PSX_BLOCK(ctx, 0x80057A80, 4) {
        // The targets for type 900 are 0x800AF570 and 0x80157578. Each is eight bytes above the
        // matching target of type 930, so these two types are also told apart only by the last
        // digits.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057AA0, 0x80057A90);
    }
    PSX_RESUME(0x80057A90)
    PSX_BLOCK(ctx, 0x80057A90, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF570, 0x80057A98);
    }
    PSX_RESUME(0x80057A98)
    PSX_BLOCK(ctx, 0x80057A98, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057AA0)
    PSX_BLOCK(ctx, 0x80057AA0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157578, 0x80057AA8);
    }
    PSX_RESUME(0x80057AA8)
    PSX_BLOCK(ctx, 0x80057AA8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 930
    PSX_RESUME(0x80057AB0)
    PSX_BLOCK(ctx, 0x80057AB0, 4) {
        // Type 930 has 0x80157570 on side 1. It ends in the same digits as type 900's side 0
        // address, 0x800AF570, but belongs to the other side and the other type.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057AD0, 0x80057AC0);
    }
    PSX_RESUME(0x80057AC0)
    PSX_BLOCK(ctx, 0x80057AC0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF568, 0x80057AC8);
    }
    PSX_RESUME(0x80057AC8)
    PSX_BLOCK(ctx, 0x80057AC8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057AD0)
    PSX_BLOCK(ctx, 0x80057AD0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157570, 0x80057AD8);
    }
    PSX_RESUME(0x80057AD8)
    PSX_BLOCK(ctx, 0x80057AD8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1070
    PSX_RESUME(0x80057AE0)
    PSX_BLOCK(ctx, 0x80057AE0, 4) {
        // From type 1070 to type 1040, six blocks, the distance between the sides is back to
        // 0xA8004. Here it leads from 0x800AEA00 to 0x80156A04.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057B00, 0x80057AF0);
    }
    PSX_RESUME(0x80057AF0)
    PSX_BLOCK(ctx, 0x80057AF0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AEA00, 0x80057AF8);
    }
    PSX_RESUME(0x80057AF8)
    PSX_BLOCK(ctx, 0x80057AF8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057B00)
    PSX_BLOCK(ctx, 0x80057B00, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80156A04, 0x80057B08);
    }
    PSX_RESUME(0x80057B08)
    PSX_BLOCK(ctx, 0x80057B08, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1080
    PSX_RESUME(0x80057B10)
    PSX_BLOCK(ctx, 0x80057B10, 4) {
        // Type 1080 calls 0x800AF018 for a zero owner byte and 0x8015701C otherwise, and either
        // way the object reaches the handler in a0 through the delay slot.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057B30, 0x80057B20);
    }
    PSX_RESUME(0x80057B20)
    PSX_BLOCK(ctx, 0x80057B20, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF018, 0x80057B28);
    }
    PSX_RESUME(0x80057B28)
    PSX_BLOCK(ctx, 0x80057B28, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057B30)
    PSX_BLOCK(ctx, 0x80057B30, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015701C, 0x80057B38);
    }
    PSX_RESUME(0x80057B38)
    PSX_BLOCK(ctx, 0x80057B38, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1030
    PSX_RESUME(0x80057B40)
    PSX_BLOCK(ctx, 0x80057B40, 4) {
        // Type 1030 enters eight bytes before type 1070 on both sides: 0x800AE9F8 against
        // 0x800AEA00, and 0x801569FC against 0x80156A04.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057B60, 0x80057B50);
    }
    PSX_RESUME(0x80057B50)
    PSX_BLOCK(ctx, 0x80057B50, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AE9F8, 0x80057B58);
    }
    PSX_RESUME(0x80057B58)
    PSX_BLOCK(ctx, 0x80057B58, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057B60)
    PSX_BLOCK(ctx, 0x80057B60, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801569FC, 0x80057B68);
    }
    PSX_RESUME(0x80057B68)
    PSX_BLOCK(ctx, 0x80057B68, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1050
    PSX_RESUME(0x80057B70)
    PSX_BLOCK(ctx, 0x80057B70, 4) {
        // Type 1050 traced with owner byte 1: v0 is 1, control goes to 0x80057B90, a0 takes the
        // object from s0, 0x80157320 is called, and the return at 0x80057B98 leads to the script
        // step.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057B90, 0x80057B80);
    }
    PSX_RESUME(0x80057B80)
    PSX_BLOCK(ctx, 0x80057B80, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF31C, 0x80057B88);
    }
    PSX_RESUME(0x80057B88)
    PSX_BLOCK(ctx, 0x80057B88, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057B90)
    PSX_BLOCK(ctx, 0x80057B90, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157320, 0x80057B98);
    }
    PSX_RESUME(0x80057B98)
    PSX_BLOCK(ctx, 0x80057B98, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1060
    PSX_RESUME(0x80057BA0)
    PSX_BLOCK(ctx, 0x80057BA0, 4) {
        // Type 1060 has 0x800AF61C and 0x80157620 as its entry points, and returns at 0x80057BB8
        // or 0x80057BC8. The two return addresses are 0x10 apart because each side's part is a
        // two-instruction call followed by a two-instruction jump.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057BC0, 0x80057BB0);
    }
    PSX_RESUME(0x80057BB0)
    PSX_BLOCK(ctx, 0x80057BB0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF61C, 0x80057BB8);
    }
    PSX_RESUME(0x80057BB8)
    PSX_BLOCK(ctx, 0x80057BB8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057BC0)
    PSX_BLOCK(ctx, 0x80057BC0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157620, 0x80057BC8);
    }
    PSX_RESUME(0x80057BC8)
    PSX_BLOCK(ctx, 0x80057BC8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1040
    PSX_RESUME(0x80057BD0)
    PSX_BLOCK(ctx, 0x80057BD0, 4) {
        // Type 1040 stands last in the run that started with 1070. It uses 0x800AF1FC and
        // 0x80157200.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057BF0, 0x80057BE0);
    }
    PSX_RESUME(0x80057BE0)
    PSX_BLOCK(ctx, 0x80057BE0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF1FC, 0x80057BE8);
    }
    PSX_RESUME(0x80057BE8)
    PSX_BLOCK(ctx, 0x80057BE8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057BF0)
    PSX_BLOCK(ctx, 0x80057BF0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157200, 0x80057BF8);
    }
    PSX_RESUME(0x80057BF8)
    PSX_BLOCK(ctx, 0x80057BF8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 770
    PSX_RESUME(0x80057C00)
    PSX_BLOCK(ctx, 0x80057C00, 4) {
        // For the seven blocks from type 770 to type 710 the distance is 0xA8008 again: 0x800B07B8
        // for side 0 here, 0x801587C0 for side 1.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057C20, 0x80057C10);
    }
    PSX_RESUME(0x80057C10)
    PSX_BLOCK(ctx, 0x80057C10, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B07B8, 0x80057C18);
    }
    PSX_RESUME(0x80057C18)
    PSX_BLOCK(ctx, 0x80057C18, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057C20)
    PSX_BLOCK(ctx, 0x80057C20, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801587C0, 0x80057C28);
    }
    PSX_RESUME(0x80057C28)
    PSX_BLOCK(ctx, 0x80057C28, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 720
    PSX_RESUME(0x80057C30)
    PSX_BLOCK(ctx, 0x80057C30, 4) {
        // Type 720 follows 770 in the layout, with entry points 0x800B0894 and 0x8015889C.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057C50, 0x80057C40);
    }
    PSX_RESUME(0x80057C40)
    PSX_BLOCK(ctx, 0x80057C40, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0894, 0x80057C48);
    }
    PSX_RESUME(0x80057C48)
    PSX_BLOCK(ctx, 0x80057C48, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057C50)
    PSX_BLOCK(ctx, 0x80057C50, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015889C, 0x80057C58);
    }
    PSX_RESUME(0x80057C58)
    PSX_BLOCK(ctx, 0x80057C58, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 730
    PSX_RESUME(0x80057C60)
    PSX_BLOCK(ctx, 0x80057C60, 4) {
        // Type 730, like the blocks around it, performs no test of the object pointer: s0 is used
        // as given by the caller of the routine, which has already been dereferenced for the type
        // and the owner byte.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057C80, 0x80057C70);
    }
    PSX_RESUME(0x80057C70)
    PSX_BLOCK(ctx, 0x80057C70, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B091C, 0x80057C78);
    }
    PSX_RESUME(0x80057C78)
    PSX_BLOCK(ctx, 0x80057C78, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057C80)
    PSX_BLOCK(ctx, 0x80057C80, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158924, 0x80057C88);
    }
    PSX_RESUME(0x80057C88)
    PSX_BLOCK(ctx, 0x80057C88, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 740
    PSX_RESUME(0x80057C90)
    PSX_BLOCK(ctx, 0x80057C90, 4) {
        // Type 740 goes to 0x800B0D08 on side 0, which is close to the 0x800B0D14 of type 1307. On
        // side 1 the two are further apart, 0x80158D10 and 0x80158D3C, so the spacing seen on one
        // side says nothing certain about the other.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057CB0, 0x80057CA0);
    }
    PSX_RESUME(0x80057CA0)
    PSX_BLOCK(ctx, 0x80057CA0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0D08, 0x80057CA8);
    }
    PSX_RESUME(0x80057CA8)
    PSX_BLOCK(ctx, 0x80057CA8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057CB0)
    PSX_BLOCK(ctx, 0x80057CB0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158D10, 0x80057CB8);
    }
    PSX_RESUME(0x80057CB8)
    PSX_BLOCK(ctx, 0x80057CB8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 750
    PSX_RESUME(0x80057CC0)
    PSX_BLOCK(ctx, 0x80057CC0, 4) {
        // Type 750 completes the ascending part of this group. Its targets are 0x800B0D80 and
        // 0x80158D88.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057CE0, 0x80057CD0);
    }
    PSX_RESUME(0x80057CD0)
    PSX_BLOCK(ctx, 0x80057CD0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0D80, 0x80057CD8);
    }
    PSX_RESUME(0x80057CD8)
    PSX_BLOCK(ctx, 0x80057CD8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057CE0)
    PSX_BLOCK(ctx, 0x80057CE0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158D88, 0x80057CE8);
    }
    PSX_RESUME(0x80057CE8)
    PSX_BLOCK(ctx, 0x80057CE8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 700
    PSX_RESUME(0x80057CF0)
    PSX_BLOCK(ctx, 0x80057CF0, 4) {
        // Type 700 comes after 750 in the layout. With a zero owner byte it calls 0x800B11D0 and
        // returns at 0x80057D08, otherwise 0x801591D8 with the return at 0x80057D18.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057D10, 0x80057D00);
    }
    PSX_RESUME(0x80057D00)
    PSX_BLOCK(ctx, 0x80057D00, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B11D0, 0x80057D08);
    }
    PSX_RESUME(0x80057D08)
    PSX_BLOCK(ctx, 0x80057D08, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057D10)
    PSX_BLOCK(ctx, 0x80057D10, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801591D8, 0x80057D18);
    }
    PSX_RESUME(0x80057D18)
    PSX_BLOCK(ctx, 0x80057D18, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 710
    PSX_RESUME(0x80057D20)
    PSX_BLOCK(ctx, 0x80057D20, 4) {
        // Type 710 uses 0x800B1458 and 0x80159460, the highest handler address on each side in the
        // whole routine.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057D40, 0x80057D30);
    }
    PSX_RESUME(0x80057D30)
    PSX_BLOCK(ctx, 0x80057D30, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B1458, 0x80057D38);
    }
    PSX_RESUME(0x80057D38)
    PSX_BLOCK(ctx, 0x80057D38, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057D40)
    PSX_BLOCK(ctx, 0x80057D40, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80159460, 0x80057D48);
    }
    PSX_RESUME(0x80057D48)
    PSX_BLOCK(ctx, 0x80057D48, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1120
    PSX_RESUME(0x80057D50)
    PSX_BLOCK(ctx, 0x80057D50, 4) {
        // Types 1120 and 1130 form a short run with a distance of 0xA8004. For 1120 the pair is
        // 0x800B0C14 and 0x80158C18.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057D70, 0x80057D60);
    }
    PSX_RESUME(0x80057D60)
    PSX_BLOCK(ctx, 0x80057D60, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0C14, 0x80057D68);
    }
    PSX_RESUME(0x80057D68)
    PSX_BLOCK(ctx, 0x80057D68, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057D70)
    PSX_BLOCK(ctx, 0x80057D70, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158C18, 0x80057D78);
    }
    PSX_RESUME(0x80057D78)
    PSX_BLOCK(ctx, 0x80057D78, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1130
    PSX_RESUME(0x80057D80)
    PSX_BLOCK(ctx, 0x80057D80, 4) {
        // Type 1130 calls 0x800B1328 or 0x8015932C. The following block, for type 1410, changes
        // back to a distance of 0xA8008.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057DA0, 0x80057D90);
    }
    PSX_RESUME(0x80057D90)
    PSX_BLOCK(ctx, 0x80057D90, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B1328, 0x80057D98);
    }
    PSX_RESUME(0x80057D98)
    PSX_BLOCK(ctx, 0x80057D98, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057DA0)
    PSX_BLOCK(ctx, 0x80057DA0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015932C, 0x80057DA8);
    }
    PSX_RESUME(0x80057DA8)
    PSX_BLOCK(ctx, 0x80057DA8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1410
    PSX_RESUME(0x80057DB0)
    PSX_BLOCK(ctx, 0x80057DB0, 4) {
        // The seven blocks from type 1410 to type 1421 share the distance 0xA8008. Type 1410
        // begins with 0x800AEB80 and 0x80156B88.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057DD0, 0x80057DC0);
    }
    PSX_RESUME(0x80057DC0)
    PSX_BLOCK(ctx, 0x80057DC0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AEB80, 0x80057DC8);
    }
    PSX_RESUME(0x80057DC8)
    PSX_BLOCK(ctx, 0x80057DC8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057DD0)
    PSX_BLOCK(ctx, 0x80057DD0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80156B88, 0x80057DD8);
    }
    PSX_RESUME(0x80057DD8)
    PSX_BLOCK(ctx, 0x80057DD8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1420
    PSX_RESUME(0x80057DE0)
    PSX_BLOCK(ctx, 0x80057DE0, 4) {
        // Type 1420 goes to 0x800AF024 or 0x8015702C. Despite the neighbouring id, type 1421 does
        // not come through here and has other targets.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057E00, 0x80057DF0);
    }
    PSX_RESUME(0x80057DF0)
    PSX_BLOCK(ctx, 0x80057DF0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF024, 0x80057DF8);
    }
    PSX_RESUME(0x80057DF8)
    PSX_BLOCK(ctx, 0x80057DF8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057E00)
    PSX_BLOCK(ctx, 0x80057E00, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015702C, 0x80057E08);
    }
    PSX_RESUME(0x80057E08)
    PSX_BLOCK(ctx, 0x80057E08, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1430
    PSX_RESUME(0x80057E10)
    PSX_BLOCK(ctx, 0x80057E10, 4) {
        // Type 1430 traced with owner byte 0: the branch is not taken, 0x80057E20 calls 0x800AF344
        // with the object in a0, and control returns at 0x80057E28.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057E30, 0x80057E20);
    }
    PSX_RESUME(0x80057E20)
    PSX_BLOCK(ctx, 0x80057E20, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF344, 0x80057E28);
    }
    PSX_RESUME(0x80057E28)
    PSX_BLOCK(ctx, 0x80057E28, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057E30)
    PSX_BLOCK(ctx, 0x80057E30, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015734C, 0x80057E38);
    }
    PSX_RESUME(0x80057E38)
    PSX_BLOCK(ctx, 0x80057E38, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1440
    PSX_RESUME(0x80057E40)
    PSX_BLOCK(ctx, 0x80057E40, 4) {
        // Type 1440 selects between 0x800AF3C8 and 0x801573D0. The side is decided anew for each
        // object on each update; nothing about it is kept between calls of this routine.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057E60, 0x80057E50);
    }
    PSX_RESUME(0x80057E50)
    PSX_BLOCK(ctx, 0x80057E50, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF3C8, 0x80057E58);
    }
    PSX_RESUME(0x80057E58)
    PSX_BLOCK(ctx, 0x80057E58, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057E60)
    PSX_BLOCK(ctx, 0x80057E60, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801573D0, 0x80057E68);
    }
    PSX_RESUME(0x80057E68)
    PSX_BLOCK(ctx, 0x80057E68, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1450
    PSX_RESUME(0x80057E70)
    PSX_BLOCK(ctx, 0x80057E70, 4) {
        // Type 1450 selects between 0x800AF868 and 0x80157870, and returns at 0x80057E88 or
        // 0x80057E98.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057E90, 0x80057E80);
    }
    PSX_RESUME(0x80057E80)
    PSX_BLOCK(ctx, 0x80057E80, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF868, 0x80057E88);
    }
    PSX_RESUME(0x80057E88)
    PSX_BLOCK(ctx, 0x80057E88, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057E90)
    PSX_BLOCK(ctx, 0x80057E90, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157870, 0x80057E98);
    }
    PSX_RESUME(0x80057E98)
    PSX_BLOCK(ctx, 0x80057E98, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1460
    PSX_RESUME(0x80057EA0)
    PSX_BLOCK(ctx, 0x80057EA0, 4) {
        // Type 1460 selects between 0x800AFA48 and 0x80157A50.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057EC0, 0x80057EB0);
    }
    PSX_RESUME(0x80057EB0)
    PSX_BLOCK(ctx, 0x80057EB0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AFA48, 0x80057EB8);
    }
    PSX_RESUME(0x80057EB8)
    PSX_BLOCK(ctx, 0x80057EB8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057EC0)
    PSX_BLOCK(ctx, 0x80057EC0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157A50, 0x80057EC8);
    }
    PSX_RESUME(0x80057EC8)
    PSX_BLOCK(ctx, 0x80057EC8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1421
    PSX_RESUME(0x80057ED0)
    PSX_BLOCK(ctx, 0x80057ED0, 4) {
        // Type 1421 has 0x800AF280 and 0x80157288, which is 0x25C above the entry points of type
        // 1420 on both sides.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057EF0, 0x80057EE0);
    }
    PSX_RESUME(0x80057EE0)
    PSX_BLOCK(ctx, 0x80057EE0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF280, 0x80057EE8);
    }
    PSX_RESUME(0x80057EE8)
    PSX_BLOCK(ctx, 0x80057EE8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057EF0)
    PSX_BLOCK(ctx, 0x80057EF0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157288, 0x80057EF8);
    }
    PSX_RESUME(0x80057EF8)
    PSX_BLOCK(ctx, 0x80057EF8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1300
    PSX_RESUME(0x80057F00)
    PSX_BLOCK(ctx, 0x80057F00, 4) {
        // Beginning with type 1300 the distance between the sides is 0xA8024 for six blocks. The
        // side 0 address, 0x800AF7D4, is also that of type 550, while side 1 has 0x801577F8 here
        // and 0x801577D8 there.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057F20, 0x80057F10);
    }
    PSX_RESUME(0x80057F10)
    PSX_BLOCK(ctx, 0x80057F10, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF7D4, 0x80057F18);
    }
    PSX_RESUME(0x80057F18)
    PSX_BLOCK(ctx, 0x80057F18, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057F20)
    PSX_BLOCK(ctx, 0x80057F20, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801577F8, 0x80057F28);
    }
    PSX_RESUME(0x80057F28)
    PSX_BLOCK(ctx, 0x80057F28, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1320
    PSX_RESUME(0x80057F30)
    PSX_BLOCK(ctx, 0x80057F30, 4) {
        // Type 1320 goes to 0x800B0104 or 0x80158128. The step from 1300 to 1320 skips 1305 and
        // 1307, whose blocks come later.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057F50, 0x80057F40);
    }
    PSX_RESUME(0x80057F40)
    PSX_BLOCK(ctx, 0x80057F40, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0104, 0x80057F48);
    }
    PSX_RESUME(0x80057F48)
    PSX_BLOCK(ctx, 0x80057F48, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057F50)
    PSX_BLOCK(ctx, 0x80057F50, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158128, 0x80057F58);
    }
    PSX_RESUME(0x80057F58)
    PSX_BLOCK(ctx, 0x80057F58, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1330
    PSX_RESUME(0x80057F60)
    PSX_BLOCK(ctx, 0x80057F60, 4) {
        // Type 1330 goes to 0x800B02D0 or 0x801582F4, and the return points are 0x80057F78 and
        // 0x80057F88.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057F80, 0x80057F70);
    }
    PSX_RESUME(0x80057F70)
    PSX_BLOCK(ctx, 0x80057F70, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B02D0, 0x80057F78);
    }
    PSX_RESUME(0x80057F78)
    PSX_BLOCK(ctx, 0x80057F78, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057F80)
    PSX_BLOCK(ctx, 0x80057F80, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801582F4, 0x80057F88);
    }
    PSX_RESUME(0x80057F88)
    PSX_BLOCK(ctx, 0x80057F88, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1350
    PSX_RESUME(0x80057F90)
    PSX_BLOCK(ctx, 0x80057F90, 4) {
        // Type 1350 goes to 0x800B03E8 or 0x8015840C. Its neighbour in id, 1355, is handled two
        // blocks further on.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057FB0, 0x80057FA0);
    }
    PSX_RESUME(0x80057FA0)
    PSX_BLOCK(ctx, 0x80057FA0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B03E8, 0x80057FA8);
    }
    PSX_RESUME(0x80057FA8)
    PSX_BLOCK(ctx, 0x80057FA8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057FB0)
    PSX_BLOCK(ctx, 0x80057FB0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015840C, 0x80057FB8);
    }
    PSX_RESUME(0x80057FB8)
    PSX_BLOCK(ctx, 0x80057FB8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1305
    PSX_RESUME(0x80057FC0)
    PSX_BLOCK(ctx, 0x80057FC0, 4) {
        // Type 1305 goes to 0x800B0034 or 0x80158058, again 0xA8024 apart although the block
        // stands outside the order of the ids.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80057FE0, 0x80057FD0);
    }
    PSX_RESUME(0x80057FD0)
    PSX_BLOCK(ctx, 0x80057FD0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0034, 0x80057FD8);
    }
    PSX_RESUME(0x80057FD8)
    PSX_BLOCK(ctx, 0x80057FD8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80057FE0)
    PSX_BLOCK(ctx, 0x80057FE0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158058, 0x80057FE8);
    }
    PSX_RESUME(0x80057FE8)
    PSX_BLOCK(ctx, 0x80057FE8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1355
    PSX_RESUME(0x80057FF0)
    PSX_BLOCK(ctx, 0x80057FF0, 4) {
        // Type 1355 is the last with the distance 0xA8024: 0x800B05F0 on side 0 and 0x80158614 on
        // side 1.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058010, 0x80058000);
    }
    PSX_RESUME(0x80058000)
    PSX_BLOCK(ctx, 0x80058000, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B05F0, 0x80058008);
    }
    PSX_RESUME(0x80058008)
    PSX_BLOCK(ctx, 0x80058008, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80058010)
    PSX_BLOCK(ctx, 0x80058010, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158614, 0x80058018);
    }
    PSX_RESUME(0x80058018)
    PSX_BLOCK(ctx, 0x80058018, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1307
    PSX_RESUME(0x80058020)
    PSX_BLOCK(ctx, 0x80058020, 4) {
        // Type 1307 looks like part of the same run but its entry points, 0x800B0D14 and
        // 0x80158D3C, are 0xA8028 apart. Reusing the distance of the block above would land four
        // bytes, one instruction, too low.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058040, 0x80058030);
    }
    PSX_RESUME(0x80058030)
    PSX_BLOCK(ctx, 0x80058030, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800B0D14, 0x80058038);
    }
    PSX_RESUME(0x80058038)
    PSX_BLOCK(ctx, 0x80058038, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80058040)
    PSX_BLOCK(ctx, 0x80058040, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80158D3C, 0x80058048);
    }
    PSX_RESUME(0x80058048)
    PSX_BLOCK(ctx, 0x80058048, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1255
    PSX_RESUME(0x80058050)
    PSX_BLOCK(ctx, 0x80058050, 4) {
        // From type 1255 to type 820 the distance is 0xA8004 in all eight blocks. Type 1255 has
        // the lowest targets of the types that select by owner byte, 0x800ADD60 and 0x80155D64.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058070, 0x80058060);
    }
    PSX_RESUME(0x80058060)
    PSX_BLOCK(ctx, 0x80058060, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800ADD60, 0x80058068);
    }
    PSX_RESUME(0x80058068)
    PSX_BLOCK(ctx, 0x80058068, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80058070)
    PSX_BLOCK(ctx, 0x80058070, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80155D64, 0x80058078);
    }
    PSX_RESUME(0x80058078)
    PSX_BLOCK(ctx, 0x80058078, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1210
    PSX_RESUME(0x80058080)
    PSX_BLOCK(ctx, 0x80058080, 4) {
        // Type 1210 is placed before 1200. It calls 0x800AE110 or 0x80156114.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800580A0, 0x80058090);
    }
    PSX_RESUME(0x80058090)
    PSX_BLOCK(ctx, 0x80058090, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AE110, 0x80058098);
    }
    PSX_RESUME(0x80058098)
    PSX_BLOCK(ctx, 0x80058098, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800580A0)
    PSX_BLOCK(ctx, 0x800580A0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80156114, 0x800580A8);
    }
    PSX_RESUME(0x800580A8)
    PSX_BLOCK(ctx, 0x800580A8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1200
    PSX_RESUME(0x800580B0)
    PSX_BLOCK(ctx, 0x800580B0, 4) {
        // Type 1200 calls 0x800AE048 or 0x8015604C, both below the targets of 1210, so here the
        // handlers are in id order while the blocks are not.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800580D0, 0x800580C0);
    }
    PSX_RESUME(0x800580C0)
    PSX_BLOCK(ctx, 0x800580C0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AE048, 0x800580C8);
    }
    PSX_RESUME(0x800580C8)
    PSX_BLOCK(ctx, 0x800580C8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800580D0)
    PSX_BLOCK(ctx, 0x800580D0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015604C, 0x800580D8);
    }
    PSX_RESUME(0x800580D8)
    PSX_BLOCK(ctx, 0x800580D8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1220
    PSX_RESUME(0x800580E0)
    PSX_BLOCK(ctx, 0x800580E0, 4) {
        // Type 1220 traced with owner byte 1: control goes to 0x80058100, 0x80156348 is called
        // with the object, and the return at 0x80058108 jumps to the script step.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058100, 0x800580F0);
    }
    PSX_RESUME(0x800580F0)
    PSX_BLOCK(ctx, 0x800580F0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AE344, 0x800580F8);
    }
    PSX_RESUME(0x800580F8)
    PSX_BLOCK(ctx, 0x800580F8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80058100)
    PSX_BLOCK(ctx, 0x80058100, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80156348, 0x80058108);
    }
    PSX_RESUME(0x80058108)
    PSX_BLOCK(ctx, 0x80058108, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1230
    PSX_RESUME(0x80058110)
    PSX_BLOCK(ctx, 0x80058110, 4) {
        // Type 1230 calls 0x800AE460 or 0x80156464 and is the last of the ids from 1200 to 1255 in
        // the layout.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058130, 0x80058120);
    }
    PSX_RESUME(0x80058120)
    PSX_BLOCK(ctx, 0x80058120, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AE460, 0x80058128);
    }
    PSX_RESUME(0x80058128)
    PSX_BLOCK(ctx, 0x80058128, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80058130)
    PSX_BLOCK(ctx, 0x80058130, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80156464, 0x80058138);
    }
    PSX_RESUME(0x80058138)
    PSX_BLOCK(ctx, 0x80058138, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 850
    PSX_RESUME(0x80058140)
    PSX_BLOCK(ctx, 0x80058140, 4) {
        // Type 850 calls 0x800AF448 or 0x8015744C. Blocks for ids in the eight hundreds come this
        // late only in the layout; the dispatch reaches them directly.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058160, 0x80058150);
    }
    PSX_RESUME(0x80058150)
    PSX_BLOCK(ctx, 0x80058150, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF448, 0x80058158);
    }
    PSX_RESUME(0x80058158)
    PSX_BLOCK(ctx, 0x80058158, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80058160)
    PSX_BLOCK(ctx, 0x80058160, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8015744C, 0x80058168);
    }
    PSX_RESUME(0x80058168)
    PSX_BLOCK(ctx, 0x80058168, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 860
    PSX_RESUME(0x80058170)
    PSX_BLOCK(ctx, 0x80058170, 4) {
        // Type 860 calls 0x800AF4C8 or 0x801574CC.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80058190, 0x80058180);
    }
    PSX_RESUME(0x80058180)
    PSX_BLOCK(ctx, 0x80058180, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF4C8, 0x80058188);
    }
    PSX_RESUME(0x80058188)
    PSX_BLOCK(ctx, 0x80058188, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x80058190)
    PSX_BLOCK(ctx, 0x80058190, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x801574CC, 0x80058198);
    }
    PSX_RESUME(0x80058198)
    PSX_BLOCK(ctx, 0x80058198, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 820
    PSX_RESUME(0x800581A0)
    PSX_BLOCK(ctx, 0x800581A0, 4) {
        // Type 820 is the last block with a side test. After it the blocks shrink from twelve
        // instructions to four, so the 0x30 spacing ends at 0x800581D0.
        read_selector(ctx, OBJ_OWNER_2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800581C0, 0x800581B0);
    }
    PSX_RESUME(0x800581B0)
    PSX_BLOCK(ctx, 0x800581B0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800AF644, 0x800581B8);
    }
    PSX_RESUME(0x800581B8)
    PSX_BLOCK(ctx, 0x800581B8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    PSX_RESUME(0x800581C0)
    PSX_BLOCK(ctx, 0x800581C0, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80157648, 0x800581C8);
    }
    PSX_RESUME(0x800581C8)
    PSX_BLOCK(ctx, 0x800581C8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // The common handlers, a0 = the object.
    // type 2400
    PSX_RESUME(0x800581D0)
    PSX_BLOCK(ctx, 0x800581D0, 2) {
        // There is no selector read in this group: the owner byte plays no part, and both sides
        // reach the same handler. A block is one call and one jump, 0x10 bytes, which puts type
        // 1500 at 0x800581E0.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        // The targets of this group lie between 0x800243F4 and 0x800254BC, well below this routine
        // and away from the two ranges used for the sides.
        PSX_CALL(ctx, 0x80025310, 0x800581D8);
    }
    PSX_RESUME(0x800581D8)
    PSX_BLOCK(ctx, 0x800581D8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1500
    PSX_RESUME(0x800581E0)
    PSX_BLOCK(ctx, 0x800581E0, 2) {
        // Type 1500 passes the object in a0 as the others do. If the handler depends on the side,
        // it has to read the owner from the object.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800243F4, 0x800581E8);
    }
    PSX_RESUME(0x800581E8)
    PSX_BLOCK(ctx, 0x800581E8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 2200 and 2210
    PSX_RESUME(0x800581F0)
    PSX_BLOCK(ctx, 0x800581F0, 2) {
        // Both 2200 and 2210 arrive here, and nothing passed in the registers says which one it
        // was; only the type field of the object does.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80025098, 0x800581F8);
    }
    PSX_RESUME(0x800581F8)
    PSX_BLOCK(ctx, 0x800581F8, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1810
    PSX_RESUME(0x80058200)
    PSX_BLOCK(ctx, 0x80058200, 2) {
        // The block of type 1810 precedes that of 1800, and so do their handlers, 0x8002478C
        // before 0x800247D0.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x8002478C, 0x80058208);
    }
    PSX_RESUME(0x80058208)
    PSX_BLOCK(ctx, 0x80058208, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 1800
    PSX_RESUME(0x80058210)
    PSX_BLOCK(ctx, 0x80058210, 2) {
        // Type 1800 returns at 0x80058218, behind its own jal. As with the other common handlers,
        // the handler's result in v0 is dropped.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x800247D0, 0x80058218);
    }
    PSX_RESUME(0x80058218)
    PSX_BLOCK(ctx, 0x80058218, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 2020
    PSX_RESUME(0x80058220)
    PSX_BLOCK(ctx, 0x80058220, 2) {
        // Type 2020 comes before 2030 and 2000 in the layout, so the three blocks must be matched
        // to their ids through the switch.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80024C94, 0x80058228);
    }
    PSX_RESUME(0x80058228)
    PSX_BLOCK(ctx, 0x80058228, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 2030
    PSX_RESUME(0x80058230)
    PSX_BLOCK(ctx, 0x80058230, 2) {
        // Type 2030 calls 0x80024BF0, which lies below the handler of type 2020 at 0x80024C94.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80024BF0, 0x80058238);
    }
    PSX_RESUME(0x80058238)
    PSX_BLOCK(ctx, 0x80058238, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 2000
    PSX_RESUME(0x80058240)
    PSX_BLOCK(ctx, 0x80058240, 2) {
        // Type 2000 is the last block that needs a jump of its own to reach the script step.
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, 0x80024D34, 0x80058248);
    }
    PSX_RESUME(0x80058248)
    PSX_BLOCK(ctx, 0x80058248, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x80058258);
    }
    // type 2600
    PSX_RESUME(0x80058250)
    PSX_BLOCK(ctx, 0x80058250, 2) {
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, S0));
        // No jump follows this call. The return address, 0x80058250 + 8 = 0x80058258, is the
        // script step itself, so the handler returns right into the shared tail. Placing another
        // block between the two would break that.
        PSX_CALL(ctx, 0x800254BC, 0x80058258);
    }
    // The script step for every object, then the exit.
    PSX_RESUME(0x80058258)
    PSX_BLOCK(ctx, 0x80058258, 2) {
        // This block is reached in three ways: by a jump after a handler, by the direct return
        // from type 2600, and from the switch for an id without a case. It may therefore rely on
        // nothing but s0 and the stack frame.
        nops(ctx, 1);  // jal
        // The object is taken from s0 once more, because a0 holds the pool index or whatever a
        // handler left there. There is no test in between of whether the handler changed the
        // object, so the script step works on its state after the handler.
        alu(ctx, A0, reg(ctx, S0));
        // The step comes after the handler, so it sees what the handler wrote in the same update.
        // It is a real call and not a tail jump, since the frame still has to be removed
        // afterwards.
        PSX_CALL(ctx, SCRIPT_STEP, 0x80058260);
    }
    PSX_RESUME(0x80058260)
    PSX_BLOCK(ctx, 0x80058260, 4) {
        // The reload is essential: the call just made set ra to 0x80058260, so returning without
        // it would lead back to this same block instead of to the caller.
        OBJ_TRY(ldw(ctx, RA, SP, 20));
        // The caller's s0 is restored only now, after its last use as the object pointer. Both
        // loads must come before the frame is closed, because their offsets, 20 and 16, count from
        // the lowered stack pointer.
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 1);  // jr ra
        // The stack adjustment is the delay slot of the jr, hence its place after the counted
        // jump. Its 24 has to match the size opened at the entry, or the caller would continue
        // with a shifted stack.
        close_frame(ctx, 24);
        // This is the only return of the routine. The target is the value just loaded into ra, and
        // v0 is left as the script step set it, without a result of its own being defined here.
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
