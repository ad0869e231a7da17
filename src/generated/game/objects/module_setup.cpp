// The module set-up per selection: the selection range check and the jump through the game's
// module set-up table to one of thirteen selection entries, each calling side 0's or side 1's
// set-up address in the code loaded at run time, and the common exit. The entries form a second
// body entered through generated stubs.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr uint32_t MODULE_TABLE = 0x80011EE0;
constexpr uint32_t SELECTIONS = 13;

} // namespace

// a0 = selection, a1 = side flag; ra at sp+16 of a 24-byte frame for the whole call.
//@psx routine game_objects::module_setup 0x80058274:0x240
//@psx game 0x80058274 game_objects::module_setup
//@psx game-resume 0x80058284 game_objects::module_setup
void module_setup(CPUState* ctx)
{
    PSX_ROUTINE(ctx, MODULE_SETUP)
    // Selections 13 and above, and negative ones, leave with v0 = 0.
    PSX_BLOCK(ctx, 0x80058274, 4) {
        open_frame(ctx, 24);
        alu(ctx, V0, reg(ctx, A0) < SELECTIONS ? 1 : 0);
        nops(ctx, 1);  // beqz v0
        OBJ_TRY(stw(ctx, RA, SP, 16));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800584A4, 0x80058284);
    }
    // The table word names the selection entry; jumped to unchecked.
    PSX_RESUME(0x80058284)
    PSX_BLOCK(ctx, 0x80058284, 8) {
        alu(ctx, V0, reg(ctx, A0) << 2);
        load_address(ctx, V1, MODULE_TABLE);
        alu(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        OBJ_TRY(ldw(ctx, V0, V1, 0));
        nops(ctx, 3);  // nop; jr v0; nop
        PSX_JUMP(ctx, reg(ctx, V0));
    }
    PSX_RESUME(0x800584A4)
    PSX_BLOCK(ctx, 0x800584A4, 4) {
        OBJ_TRY(ldw(ctx, RA, SP, 16));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The thirteen selection entries: side flag 0 calls the side-0 set-up address, any other value
// the side-1 one; both return to the exit.
//@psx alias game_objects::module_entries 0x800582A4:0x210
//@psx game 0x800582A4 game_objects::module_entries
//@psx game-resume 0x800582AC game_objects::module_entries
//@psx game-resume 0x800582B4 game_objects::module_entries
//@psx game-resume 0x800582BC game_objects::module_entries
//@psx game-resume 0x800582C4 game_objects::module_entries
//@psx game 0x800582CC game_objects::module_entries
//@psx game-resume 0x800582D4 game_objects::module_entries
//@psx game-resume 0x800582DC game_objects::module_entries
//@psx game-resume 0x800582E4 game_objects::module_entries
//@psx game-resume 0x800582EC game_objects::module_entries
//@psx game 0x800582F4 game_objects::module_entries
//@psx game-resume 0x800582FC game_objects::module_entries
//@psx game-resume 0x80058304 game_objects::module_entries
//@psx game-resume 0x8005830C game_objects::module_entries
//@psx game-resume 0x80058314 game_objects::module_entries
//@psx game 0x8005831C game_objects::module_entries
//@psx game-resume 0x80058324 game_objects::module_entries
//@psx game-resume 0x8005832C game_objects::module_entries
//@psx game-resume 0x80058334 game_objects::module_entries
//@psx game-resume 0x8005833C game_objects::module_entries
//@psx game 0x80058344 game_objects::module_entries
//@psx game-resume 0x8005834C game_objects::module_entries
//@psx game-resume 0x80058354 game_objects::module_entries
//@psx game-resume 0x8005835C game_objects::module_entries
//@psx game-resume 0x80058364 game_objects::module_entries
//@psx game 0x8005836C game_objects::module_entries
//@psx game-resume 0x80058374 game_objects::module_entries
//@psx game-resume 0x8005837C game_objects::module_entries
//@psx game-resume 0x80058384 game_objects::module_entries
//@psx game-resume 0x8005838C game_objects::module_entries
//@psx game 0x80058394 game_objects::module_entries
//@psx game-resume 0x8005839C game_objects::module_entries
//@psx game-resume 0x800583A4 game_objects::module_entries
//@psx game-resume 0x800583AC game_objects::module_entries
//@psx game-resume 0x800583B4 game_objects::module_entries
//@psx game 0x800583BC game_objects::module_entries
//@psx game-resume 0x800583C4 game_objects::module_entries
//@psx game-resume 0x800583CC game_objects::module_entries
//@psx game-resume 0x800583D4 game_objects::module_entries
//@psx game-resume 0x800583DC game_objects::module_entries
//@psx game 0x800583E4 game_objects::module_entries
//@psx game-resume 0x800583EC game_objects::module_entries
//@psx game-resume 0x800583F4 game_objects::module_entries
//@psx game-resume 0x800583FC game_objects::module_entries
//@psx game-resume 0x80058404 game_objects::module_entries
//@psx game 0x8005840C game_objects::module_entries
//@psx game-resume 0x80058414 game_objects::module_entries
//@psx game-resume 0x8005841C game_objects::module_entries
//@psx game-resume 0x80058424 game_objects::module_entries
//@psx game-resume 0x8005842C game_objects::module_entries
//@psx game 0x80058434 game_objects::module_entries
//@psx game-resume 0x8005843C game_objects::module_entries
//@psx game-resume 0x80058444 game_objects::module_entries
//@psx game-resume 0x8005844C game_objects::module_entries
//@psx game-resume 0x80058454 game_objects::module_entries
//@psx game 0x8005845C game_objects::module_entries
//@psx game-resume 0x80058464 game_objects::module_entries
//@psx game-resume 0x8005846C game_objects::module_entries
//@psx game-resume 0x80058474 game_objects::module_entries
//@psx game-resume 0x8005847C game_objects::module_entries
//@psx game 0x80058484 game_objects::module_entries
//@psx game-resume 0x8005848C game_objects::module_entries
//@psx game-resume 0x80058494 game_objects::module_entries
//@psx game-resume 0x8005849C game_objects::module_entries
//@psx game-resume 0x800584A4 game_objects::module_entries
void module_entries(CPUState* ctx, uint32_t entry)
{
    PSX_ALIAS_BODY(ctx, entry)
    // selection entry 0
    PSX_ALIAS_ENTRY(0x800582A4)
    PSX_BLOCK(ctx, 0x800582A4, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x800582BC, 0x800582AC);
    }
    PSX_RESUME(0x800582AC)
    PSX_BLOCK(ctx, 0x800582AC, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AFD84, 0x800582B4);
    }
    PSX_RESUME(0x800582B4)
    PSX_BLOCK(ctx, 0x800582B4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x800582BC)
    PSX_BLOCK(ctx, 0x800582BC, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80157D8C, 0x800582C4);
    }
    PSX_RESUME(0x800582C4)
    PSX_BLOCK(ctx, 0x800582C4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 1
    PSX_ALIAS_ENTRY(0x800582CC)
    PSX_BLOCK(ctx, 0x800582CC, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x800582E4, 0x800582D4);
    }
    PSX_RESUME(0x800582D4)
    PSX_BLOCK(ctx, 0x800582D4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800B0568, 0x800582DC);
    }
    PSX_RESUME(0x800582DC)
    PSX_BLOCK(ctx, 0x800582DC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x800582E4)
    PSX_BLOCK(ctx, 0x800582E4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8015856C, 0x800582EC);
    }
    PSX_RESUME(0x800582EC)
    PSX_BLOCK(ctx, 0x800582EC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 2
    PSX_ALIAS_ENTRY(0x800582F4)
    PSX_BLOCK(ctx, 0x800582F4, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8005830C, 0x800582FC);
    }
    PSX_RESUME(0x800582FC)
    PSX_BLOCK(ctx, 0x800582FC, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800B00B0, 0x80058304);
    }
    PSX_RESUME(0x80058304)
    PSX_BLOCK(ctx, 0x80058304, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x8005830C)
    PSX_BLOCK(ctx, 0x8005830C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x801580C4, 0x80058314);
    }
    PSX_RESUME(0x80058314)
    PSX_BLOCK(ctx, 0x80058314, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 3
    PSX_ALIAS_ENTRY(0x8005831C)
    PSX_BLOCK(ctx, 0x8005831C, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80058334, 0x80058324);
    }
    PSX_RESUME(0x80058324)
    PSX_BLOCK(ctx, 0x80058324, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AFE08, 0x8005832C);
    }
    PSX_RESUME(0x8005832C)
    PSX_BLOCK(ctx, 0x8005832C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x80058334)
    PSX_BLOCK(ctx, 0x80058334, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80157E30, 0x8005833C);
    }
    PSX_RESUME(0x8005833C)
    PSX_BLOCK(ctx, 0x8005833C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 4
    PSX_ALIAS_ENTRY(0x80058344)
    PSX_BLOCK(ctx, 0x80058344, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8005835C, 0x8005834C);
    }
    PSX_RESUME(0x8005834C)
    PSX_BLOCK(ctx, 0x8005834C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AF278, 0x80058354);
    }
    PSX_RESUME(0x80058354)
    PSX_BLOCK(ctx, 0x80058354, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x8005835C)
    PSX_BLOCK(ctx, 0x8005835C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80157280, 0x80058364);
    }
    PSX_RESUME(0x80058364)
    PSX_BLOCK(ctx, 0x80058364, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 5
    PSX_ALIAS_ENTRY(0x8005836C)
    PSX_BLOCK(ctx, 0x8005836C, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80058384, 0x80058374);
    }
    PSX_RESUME(0x80058374)
    PSX_BLOCK(ctx, 0x80058374, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800B15AC, 0x8005837C);
    }
    PSX_RESUME(0x8005837C)
    PSX_BLOCK(ctx, 0x8005837C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x80058384)
    PSX_BLOCK(ctx, 0x80058384, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x801595B4, 0x8005838C);
    }
    PSX_RESUME(0x8005838C)
    PSX_BLOCK(ctx, 0x8005838C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 6
    PSX_ALIAS_ENTRY(0x80058394)
    PSX_BLOCK(ctx, 0x80058394, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x800583AC, 0x8005839C);
    }
    PSX_RESUME(0x8005839C)
    PSX_BLOCK(ctx, 0x8005839C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AF6B8, 0x800583A4);
    }
    PSX_RESUME(0x800583A4)
    PSX_BLOCK(ctx, 0x800583A4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x800583AC)
    PSX_BLOCK(ctx, 0x800583AC, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x801576BC, 0x800583B4);
    }
    PSX_RESUME(0x800583B4)
    PSX_BLOCK(ctx, 0x800583B4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 7
    PSX_ALIAS_ENTRY(0x800583BC)
    PSX_BLOCK(ctx, 0x800583BC, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x800583D4, 0x800583C4);
    }
    PSX_RESUME(0x800583C4)
    PSX_BLOCK(ctx, 0x800583C4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AF734, 0x800583CC);
    }
    PSX_RESUME(0x800583CC)
    PSX_BLOCK(ctx, 0x800583CC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x800583D4)
    PSX_BLOCK(ctx, 0x800583D4, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8015773C, 0x800583DC);
    }
    PSX_RESUME(0x800583DC)
    PSX_BLOCK(ctx, 0x800583DC, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 8
    PSX_ALIAS_ENTRY(0x800583E4)
    PSX_BLOCK(ctx, 0x800583E4, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x800583FC, 0x800583EC);
    }
    PSX_RESUME(0x800583EC)
    PSX_BLOCK(ctx, 0x800583EC, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AF8D0, 0x800583F4);
    }
    PSX_RESUME(0x800583F4)
    PSX_BLOCK(ctx, 0x800583F4, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x800583FC)
    PSX_BLOCK(ctx, 0x800583FC, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x801578D4, 0x80058404);
    }
    PSX_RESUME(0x80058404)
    PSX_BLOCK(ctx, 0x80058404, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 9
    PSX_ALIAS_ENTRY(0x8005840C)
    PSX_BLOCK(ctx, 0x8005840C, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80058424, 0x80058414);
    }
    PSX_RESUME(0x80058414)
    PSX_BLOCK(ctx, 0x80058414, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800B1658, 0x8005841C);
    }
    PSX_RESUME(0x8005841C)
    PSX_BLOCK(ctx, 0x8005841C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x80058424)
    PSX_BLOCK(ctx, 0x80058424, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x8015965C, 0x8005842C);
    }
    PSX_RESUME(0x8005842C)
    PSX_BLOCK(ctx, 0x8005842C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 10
    PSX_ALIAS_ENTRY(0x80058434)
    PSX_BLOCK(ctx, 0x80058434, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8005844C, 0x8005843C);
    }
    PSX_RESUME(0x8005843C)
    PSX_BLOCK(ctx, 0x8005843C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AE774, 0x80058444);
    }
    PSX_RESUME(0x80058444)
    PSX_BLOCK(ctx, 0x80058444, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x8005844C)
    PSX_BLOCK(ctx, 0x8005844C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80156778, 0x80058454);
    }
    PSX_RESUME(0x80058454)
    PSX_BLOCK(ctx, 0x80058454, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 11
    PSX_ALIAS_ENTRY(0x8005845C)
    PSX_BLOCK(ctx, 0x8005845C, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x80058474, 0x80058464);
    }
    PSX_RESUME(0x80058464)
    PSX_BLOCK(ctx, 0x80058464, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800B0DC0, 0x8005846C);
    }
    PSX_RESUME(0x8005846C)
    PSX_BLOCK(ctx, 0x8005846C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x80058474)
    PSX_BLOCK(ctx, 0x80058474, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80158DE8, 0x8005847C);
    }
    PSX_RESUME(0x8005847C)
    PSX_BLOCK(ctx, 0x8005847C, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    // selection entry 12
    PSX_ALIAS_ENTRY(0x80058484)
    PSX_BLOCK(ctx, 0x80058484, 2) {
        nops(ctx, 2);  // bnez a1; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8005849C, 0x8005848C);
    }
    PSX_RESUME(0x8005848C)
    PSX_BLOCK(ctx, 0x8005848C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x800AFCD0, 0x80058494);
    }
    PSX_RESUME(0x80058494)
    PSX_BLOCK(ctx, 0x80058494, 2) {
        nops(ctx, 2);  // j; nop
        PSX_GOTO(ctx, 0x800584A4);
    }
    PSX_RESUME(0x8005849C)
    PSX_BLOCK(ctx, 0x8005849C, 2) {
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, 0x80157CD8, 0x800584A4);
    }
    // The exit.
    PSX_RESUME(0x800584A4)
    PSX_BLOCK(ctx, 0x800584A4, 4) {
        OBJ_TRY(ldw(ctx, RA, SP, 16));
        nops(ctx, 2);  // nop; jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ALIAS_BODY_END(ctx)
}

} // namespace game_objects
