// Per-side resource loading (the side's files, its random variant, its sound bank and scene
// files) and the loading of the match's scene and background layers.
// estimate: every block charges the instruction sequence written out in it (loads, stores,
// register moves, branches and their delay slots); no instruction counts are known.
#include "play.h"

namespace game_play {

using namespace rk;
using namespace forms;

namespace {

constexpr uint32_t SIDE_FRAME = 0xA8, SCENE_FRAME = 0x50;
constexpr int16_t NAME_BUFFER = 0x10;
constexpr int16_t SIDE_FRAME_S0 = 0x90, SIDE_FRAME_RA = 0xA0, SCENE_FRAME_S0 = 0x48, SCENE_FRAME_RA = 0x4C;
constexpr uint32_t SIDE0_AREA = 0x800B4000, SIDE0_AREA_LAYOUT1 = 0x800B6000, SIDE1_AREA = 0x8015E000;
constexpr uint32_t SCENE_TABLES = 0x8015C000, SCENE_DATA = 0x8015C200, SCENE_TABLES_LAYOUT1 = 0x800B4000,
                   SCENE_DATA_LAYOUT1 = 0x800B4200;
constexpr uint32_t KIND_SCENE_CHARACTER = 0, KIND_SCENE_RECORDS = 1, KIND_SEQUENCES = 2, KIND_WHOLE = 3,
                   KIND_BANK = 7, KIND_BANK_ALTERNATE = 16, KIND_LAYERS = 8, KIND_STAGE = 9;
constexpr uint32_t RECORDS_GAP = 0x800, CHARACTER_GAP = 0x2800, LAYER_GAP = 0x1000;
constexpr uint32_t ONE_BLOCK = 0x10000, FIVE_BLOCKS = 0x50000;
constexpr uint32_t VARIANTS = 3, FIXED_VARIANT_SELECTION = 4, REDRAWN_SELECTION = 6;
constexpr uint32_t SCENE_GROUP = 3;

// a0 = side (s0); a1 = selection (s2); a2 = kind; jal; a3 = the name buffer (5).
void name_args(CPUState* ctx, uint32_t kind)
{
    li(ctx, A0, reg(ctx, S0));
    li(ctx, A1, reg(ctx, S2));
    li(ctx, A2, kind);
    jal(ctx);
    li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
}

// a0 = the name buffer; a1 = 0; lui a2, blocks; jal; a3 = group (5).
void scene_file_args(CPUState* ctx, uint32_t blocks, uint32_t group)
{
    li(ctx, A0, reg(ctx, SP) + NAME_BUFFER);
    li(ctx, A1, 0);
    li(ctx, A2, blocks);
    jal(ctx);
    li(ctx, A3, group);
}

// lui a0; jal; addiu/ori a0 (3): a call with an address.
void address_arg(CPUState* ctx, uint32_t address)
{
    li(ctx, A0, hi_part(address));
    jal(ctx);
    li(ctx, A0, address);
}

// lb v1, field(s1); li v0, value; bne v1, v0; nop (4): true when the selection differs.
bool selection_differs(CPUState* ctx, int16_t field, uint32_t value)
{
    lb_at(ctx, V1, S1, field);
    li(ctx, V0, value);
    nop(ctx, 2);
    return reg(ctx, V1) != reg(ctx, V0);
}

} // namespace

// a0 = side (s0), a1 = the GameStateRecord (s1); s2 = the selection; s3 = the side's SideBlock.
//@psx routine game_play::load_side 0x8001501C:0x380
//@psx game 0x8001501C game_play::load_side
//@psx game-resume 0x80015068 game_play::load_side
//@psx game-resume 0x80015070 game_play::load_side
//@psx game-resume 0x80015078 game_play::load_side
//@psx game-resume 0x80015088 game_play::load_side
//@psx game-resume 0x80015090 game_play::load_side
//@psx game-resume 0x8001509C game_play::load_side
//@psx game-resume 0x800150D0 game_play::load_side
//@psx game-resume 0x800150E8 game_play::load_side
//@psx game-resume 0x800150FC game_play::load_side
//@psx game-resume 0x8001510C game_play::load_side
//@psx game-resume 0x8001511C game_play::load_side
//@psx game-resume 0x80015124 game_play::load_side
//@psx game-resume 0x80015178 game_play::load_side
//@psx game-resume 0x80015214 game_play::load_side
//@psx game-resume 0x8001521C game_play::load_side
//@psx game-resume 0x8001522C game_play::load_side
//@psx game-resume 0x80015234 game_play::load_side
//@psx game-resume 0x8001523C game_play::load_side
//@psx game-resume 0x80015244 game_play::load_side
//@psx game-resume 0x8001524C game_play::load_side
//@psx game-resume 0x80015254 game_play::load_side
//@psx game-resume 0x8001525C game_play::load_side
//@psx game-resume 0x80015270 game_play::load_side
//@psx game-resume 0x80015284 game_play::load_side
//@psx game-resume 0x8001528C game_play::load_side
//@psx game-resume 0x80015294 game_play::load_side
//@psx game-resume 0x8001529C game_play::load_side
//@psx game-resume 0x800152A4 game_play::load_side
//@psx game-resume 0x800152B8 game_play::load_side
//@psx game-resume 0x800152CC game_play::load_side
void load_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_SIDE)
    PSX_BLOCK(ctx, 0x8001501C, 10) {
        open_frame(ctx, SIDE_FRAME);
        PLAY_TRY(save_regs(ctx, here(), SIDE_FRAME_S0, {S0, S1, S2, S3, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != 0, 0x80015080, 0x80015044);
    }
    PSX_RESUME(0x80015044)
    PSX_BLOCK(ctx, 0x80015044, 4) {
        lbu_at(ctx, V0, S1, G_LAYOUT);
        nop(ctx, 2);
        li(ctx, A0, hi_part(SIDE0_AREA));
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001505C, 0x80015054);
    }
    PSX_RESUME(0x80015054)
    PSX_BLOCK(ctx, 0x80015054, 2) {
        nop(ctx);
        li(ctx, A0, SIDE0_AREA);
        PSX_GOTO(ctx, 0x80015060);
    }
    PSX_RESUME(0x8001505C)
    PSX_BLOCK(ctx, 0x8001505C, 1) {
        li(ctx, A0, SIDE0_AREA_LAYOUT1);
        PSX_GOTO(ctx, 0x80015060);
    }
    PSX_RESUME(0x80015060)
    PSX_BLOCK(ctx, 0x80015060, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80015068);
    }
    PSX_RESUME(0x80015068)
    PSX_BLOCK(ctx, 0x80015068, 2) {
        jal(ctx);
        li(ctx, A0, 0);
        PSX_CALL(ctx, RELEASE_GROUP, 0x80015070);
    }
    PSX_RESUME(0x80015070)
    PSX_BLOCK(ctx, 0x80015070, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, CLUT_RESET_0, 0x80015078);
    }
    PSX_RESUME(0x80015078)
    PSX_BLOCK(ctx, 0x80015078, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x8001509C);
    }
    PSX_RESUME(0x80015080)
    PSX_BLOCK(ctx, 0x80015080, 2) {
        jal(ctx);
        li(ctx, A0, 1);
        PSX_CALL(ctx, RELEASE_GROUP, 0x80015088);
    }
    PSX_RESUME(0x80015088)
    PSX_BLOCK(ctx, 0x80015088, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, CLUT_RESET_1, 0x80015090);
    }
    PSX_RESUME(0x80015090)
    PSX_BLOCK(ctx, 0x80015090, 3) {
        address_arg(ctx, SIDE1_AREA);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x8001509C);
    }
    // The whole file of kind 3 to the side's destination word.
    PSX_RESUME(0x8001509C)
    PSX_BLOCK(ctx, 0x8001509C, 13) {
        li(ctx, V0, reg(ctx, S0) << 1);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, S0));
        li(ctx, V0, reg(ctx, V0) << 2);
        li(ctx, V0, reg(ctx, S1) + reg(ctx, V0));
        li(ctx, S3, reg(ctx, V0) + G_SIDE0);
        lb_at(ctx, S2, S3, 0);
        name_args(ctx, KIND_WHOLE);
        PSX_CALL(ctx, FILE_NAME, 0x800150D0);
    }
    PSX_RESUME(0x800150D0)
    PSX_BLOCK(ctx, 0x800150D0, 6) {
        li(ctx, V0, reg(ctx, S0) << 2);
        li(ctx, A1, hi_part(SIDE_FILE_TARGETS));
        li(ctx, A1, reg(ctx, A1) + reg(ctx, V0));
        PLAY_TRY(lw_at(ctx, A1, A1, lo_part(SIDE_FILE_TARGETS)));
        jal(ctx);
        li(ctx, A0, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, READ_FILE, 0x800150E8);
    }
    // The input-sequence table through the scratch area.
    PSX_RESUME(0x800150E8)
    PSX_BLOCK(ctx, 0x800150E8, 5) {
        name_args(ctx, KIND_SEQUENCES);
        PSX_CALL(ctx, FILE_NAME, 0x800150FC);
    }
    PSX_RESUME(0x800150FC)
    PSX_BLOCK(ctx, 0x800150FC, 4) {
        li(ctx, A0, reg(ctx, SP) + NAME_BUFFER);
        li(ctx, A1, hi_part(SEQUENCE_SCRATCH));
        jal(ctx);
        li(ctx, A1, SEQUENCE_SCRATCH);
        PSX_CALL(ctx, READ_FILE, 0x8001510C);
    }
    PSX_RESUME(0x8001510C)
    PSX_BLOCK(ctx, 0x8001510C, 4) {
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, hi_part(SEQUENCE_SCRATCH));
        jal(ctx);
        li(ctx, A1, SEQUENCE_SCRATCH);
        PSX_CALL(ctx, SEQUENCE_TABLE, 0x8001511C);
    }
    // The random variant.
    PSX_RESUME(0x8001511C)
    PSX_BLOCK(ctx, 0x8001511C, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80015124);
    }
    PSX_RESUME(0x80015124)
    PSX_BLOCK(ctx, 0x80015124, 8) {
        li(ctx, V1, VARIANTS);
        div(ctx, V0, V1);
        mfhi(ctx, V0);
        sb_at(ctx, V0, S3, 3);
        lb_at(ctx, V1, S3, 0);
        li(ctx, V0, FIXED_VARIANT_SELECTION);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80015150, 0x80015144);
    }
    PSX_RESUME(0x80015144)
    PSX_BLOCK(ctx, 0x80015144, 3) {
        li(ctx, V0, 2);
        nop(ctx);
        sb_at(ctx, V0, S3, 3);
        PSX_GOTO(ctx, 0x80015194);
    }
    PSX_RESUME(0x80015150)
    PSX_BLOCK(ctx, 0x80015150, 3) {
        li(ctx, V0, REDRAWN_SELECTION);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x80015194, 0x8001515C);
    }
    PSX_RESUME(0x8001515C)
    PSX_BLOCK(ctx, 0x8001515C, 5) {
        lbu_at(ctx, V0, S3, 3);
        li(ctx, V1, 1);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x80015194, 0x80015170);
    }
    PSX_RESUME(0x80015170)
    PSX_BLOCK(ctx, 0x80015170, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, RANDOM, 0x80015178);
    }
    PSX_RESUME(0x80015178)
    PSX_BLOCK(ctx, 0x80015178, 3) {
        li(ctx, V0, reg(ctx, V0) & 1);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015190, 0x80015184);
    }
    PSX_RESUME(0x80015184)
    PSX_BLOCK(ctx, 0x80015184, 3) {
        li(ctx, V0, 2);
        nop(ctx);
        sb_at(ctx, V0, S3, 3);
        PSX_GOTO(ctx, 0x80015194);
    }
    PSX_RESUME(0x80015190)
    PSX_BLOCK(ctx, 0x80015190, 1) {
        sb_at(ctx, ZERO, S3, 3);
        PSX_GOTO(ctx, 0x80015194);
    }
    // Side 1 takes side 0's variant for the pairings (1, 7) and (7, 1).
    PSX_RESUME(0x80015194)
    PSX_BLOCK(ctx, 0x80015194, 3) {
        li(ctx, V0, 1);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, S0) != reg(ctx, V0), 0x800151EC, 0x800151A0);
    }
    PSX_RESUME(0x800151A0)
    PSX_BLOCK(ctx, 0x800151A0, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, 1), 0x800151C0, 0x800151B0);
    }
    PSX_RESUME(0x800151B0)
    PSX_BLOCK(ctx, 0x800151B0, 4) {
        PSX_BRANCH(ctx, !selection_differs(ctx, G_SIDE0, 7), 0x800151E0, 0x800151C0);
    }
    PSX_RESUME(0x800151C0)
    PSX_BLOCK(ctx, 0x800151C0, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE1, 7), 0x800151EC, 0x800151D0);
    }
    PSX_RESUME(0x800151D0)
    PSX_BLOCK(ctx, 0x800151D0, 4) {
        PSX_BRANCH(ctx, selection_differs(ctx, G_SIDE0, 1), 0x800151EC, 0x800151E0);
    }
    PSX_RESUME(0x800151E0)
    PSX_BLOCK(ctx, 0x800151E0, 3) {
        lbu_at(ctx, V0, S1, G_VARIANT0);
        nop(ctx);
        sb_at(ctx, V0, S1, G_VARIANT1);
        PSX_GOTO(ctx, 0x800151EC);
    }
    // The sound bank: kind 7, or 16 with the option half set.
    PSX_RESUME(0x800151EC)
    PSX_BLOCK(ctx, 0x800151EC, 5) {
        li(ctx, V0, hi_part(SOUND_KIND_HALF));
        PLAY_TRY(lh_at(ctx, V0, V0, lo_part(SOUND_KIND_HALF)));
        li(ctx, A2, KIND_BANK);
        nop(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80015204, 0x80015200);
    }
    PSX_RESUME(0x80015200)
    PSX_BLOCK(ctx, 0x80015200, 1) {
        li(ctx, A2, KIND_BANK_ALTERNATE);
        PSX_GOTO(ctx, 0x80015204);
    }
    PSX_RESUME(0x80015204)
    PSX_BLOCK(ctx, 0x80015204, 4) {
        li(ctx, A0, reg(ctx, S0));
        li(ctx, A1, reg(ctx, S2));
        jal(ctx);
        li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, FILE_NAME, 0x80015214);
    }
    PSX_RESUME(0x80015214)
    PSX_BLOCK(ctx, 0x80015214, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SOUND_BANK_CLOSE, 0x8001521C);
    }
    PSX_RESUME(0x8001521C)
    PSX_BLOCK(ctx, 0x8001521C, 4) {
        PLAY_TRY(lw_at(ctx, A2, GP, GP_LOAD));
        li(ctx, A0, reg(ctx, S0));
        jal(ctx);
        li(ctx, A1, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, SOUND_BANK_LOAD, 0x8001522C);
    }
    PSX_RESUME(0x8001522C)
    PSX_BLOCK(ctx, 0x8001522C, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80015234);
    }
    PSX_RESUME(0x80015234)
    PSX_BLOCK(ctx, 0x80015234, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, ALIGN_LOAD_POINTER, 0x8001523C);
    }
    // The record scene file: tables from the load pointer, data 0x800 on.
    PSX_RESUME(0x8001523C)
    PSX_BLOCK(ctx, 0x8001523C, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80015244);
    }
    PSX_RESUME(0x80015244)
    PSX_BLOCK(ctx, 0x80015244, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_TABLE_AREA, 0x8001524C);
    }
    PSX_RESUME(0x8001524C)
    PSX_BLOCK(ctx, 0x8001524C, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80015254);
    }
    PSX_RESUME(0x80015254)
    PSX_BLOCK(ctx, 0x80015254, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, V0) + RECORDS_GAP);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x8001525C);
    }
    PSX_RESUME(0x8001525C)
    PSX_BLOCK(ctx, 0x8001525C, 5) {
        name_args(ctx, KIND_SCENE_RECORDS);
        PSX_CALL(ctx, FILE_NAME, 0x80015270);
    }
    PSX_RESUME(0x80015270)
    PSX_BLOCK(ctx, 0x80015270, 5) {
        scene_file_args(ctx, ONE_BLOCK, reg(ctx, S0));
        PSX_CALL(ctx, SCENE_FILE, 0x80015284);
    }
    // The character scene file: tables where the records ended, data 0x2800 on.
    PSX_RESUME(0x80015284)
    PSX_BLOCK(ctx, 0x80015284, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x8001528C);
    }
    PSX_RESUME(0x8001528C)
    PSX_BLOCK(ctx, 0x8001528C, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_TABLE_AREA, 0x80015294);
    }
    PSX_RESUME(0x80015294)
    PSX_BLOCK(ctx, 0x80015294, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x8001529C);
    }
    PSX_RESUME(0x8001529C)
    PSX_BLOCK(ctx, 0x8001529C, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, V0) + CHARACTER_GAP);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x800152A4);
    }
    PSX_RESUME(0x800152A4)
    PSX_BLOCK(ctx, 0x800152A4, 5) {
        name_args(ctx, KIND_SCENE_CHARACTER);
        PSX_CALL(ctx, FILE_NAME, 0x800152B8);
    }
    PSX_RESUME(0x800152B8)
    PSX_BLOCK(ctx, 0x800152B8, 5) {
        scene_file_args(ctx, FIVE_BLOCKS, reg(ctx, S0));
        PSX_CALL(ctx, SCENE_FILE, 0x800152CC);
    }
    PSX_RESUME(0x800152CC)
    PSX_BLOCK(ctx, 0x800152CC, 7) {
        PLAY_TRY(lw_at(ctx, RA, SP, SIDE_FRAME_RA));
        PLAY_TRY(lw_at(ctx, S3, SP, SIDE_FRAME_S0 + 12));
        PLAY_TRY(lw_at(ctx, S2, SP, SIDE_FRAME_S0 + 8));
        PLAY_TRY(lw_at(ctx, S1, SP, SIDE_FRAME_S0 + 4));
        PLAY_TRY(lw_at(ctx, S0, SP, SIDE_FRAME_S0));
        nop(ctx);
        close_frame(ctx, SIDE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = the GameStateRecord (s0).
//@psx routine game_play::load_scene 0x8001539C:0x104
//@psx game 0x8001539C game_play::load_scene
//@psx game-resume 0x800153B4 game_play::load_scene
//@psx game-resume 0x800153BC game_play::load_scene
//@psx game-resume 0x800153D8 game_play::load_scene
//@psx game-resume 0x800153E4 game_play::load_scene
//@psx game-resume 0x800153F8 game_play::load_scene
//@psx game-resume 0x80015404 game_play::load_scene
//@psx game-resume 0x80015418 game_play::load_scene
//@psx game-resume 0x8001542C game_play::load_scene
//@psx game-resume 0x80015440 game_play::load_scene
//@psx game-resume 0x80015448 game_play::load_scene
//@psx game-resume 0x80015454 game_play::load_scene
//@psx game-resume 0x8001545C game_play::load_scene
//@psx game-resume 0x80015464 game_play::load_scene
void load_scene(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_SCENE)
    PSX_BLOCK(ctx, 0x8001539C, 6) {
        open_frame(ctx, SCENE_FRAME);
        PLAY_TRY(sw_at(ctx, S0, SP, SCENE_FRAME_S0));
        PLAY_TRY(sw_at(ctx, RA, SP, SCENE_FRAME_RA));
        li(ctx, S0, reg(ctx, A0));
        jal(ctx);
        li(ctx, A0, SCENE_GROUP);
        PSX_CALL(ctx, RELEASE_GROUP, 0x800153B4);
    }
    PSX_RESUME(0x800153B4)
    PSX_BLOCK(ctx, 0x800153B4, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, CLUT_RESET_3, 0x800153BC);
    }
    PSX_RESUME(0x800153BC)
    PSX_BLOCK(ctx, 0x800153BC, 4) {
        lbu_at(ctx, V0, S0, G_LAYOUT);
        nop(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800153EC, 0x800153CC);
    }
    PSX_RESUME(0x800153CC)
    PSX_BLOCK(ctx, 0x800153CC, 3) {
        address_arg(ctx, SCENE_TABLES);
        PSX_CALL(ctx, SET_TABLE_AREA, 0x800153D8);
    }
    PSX_RESUME(0x800153D8)
    PSX_BLOCK(ctx, 0x800153D8, 3) {
        address_arg(ctx, SCENE_DATA);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x800153E4);
    }
    PSX_RESUME(0x800153E4)
    PSX_BLOCK(ctx, 0x800153E4, 2) {
        nop(ctx, 2);
        PSX_GOTO(ctx, 0x80015404);
    }
    PSX_RESUME(0x800153EC)
    PSX_BLOCK(ctx, 0x800153EC, 3) {
        address_arg(ctx, SCENE_TABLES_LAYOUT1);
        PSX_CALL(ctx, SET_TABLE_AREA, 0x800153F8);
    }
    PSX_RESUME(0x800153F8)
    PSX_BLOCK(ctx, 0x800153F8, 3) {
        address_arg(ctx, SCENE_DATA_LAYOUT1);
        PSX_CALL(ctx, SET_LOAD_POINTER, 0x80015404);
    }
    PSX_RESUME(0x80015404)
    PSX_BLOCK(ctx, 0x80015404, 5) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S0, G_SCENE);
        li(ctx, A2, KIND_STAGE);
        jal(ctx);
        li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, FILE_NAME, 0x80015418);
    }
    PSX_RESUME(0x80015418)
    PSX_BLOCK(ctx, 0x80015418, 5) {
        scene_file_args(ctx, ONE_BLOCK, SCENE_GROUP);
        PSX_CALL(ctx, SCENE_FILE, 0x8001542C);
    }
    PSX_RESUME(0x8001542C)
    PSX_BLOCK(ctx, 0x8001542C, 5) {
        li(ctx, A0, 0);
        lb_at(ctx, A1, S0, G_SCENE);
        li(ctx, A2, KIND_LAYERS);
        jal(ctx);
        li(ctx, A3, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, FILE_NAME, 0x80015440);
    }
    PSX_RESUME(0x80015440)
    PSX_BLOCK(ctx, 0x80015440, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x80015448);
    }
    PSX_RESUME(0x80015448)
    PSX_BLOCK(ctx, 0x80015448, 3) {
        li(ctx, A1, reg(ctx, V0) + LAYER_GAP);
        jal(ctx);
        li(ctx, A2, reg(ctx, SP) + NAME_BUFFER);
        PSX_CALL(ctx, LAYER_FILE, 0x80015454);
    }
    PSX_RESUME(0x80015454)
    PSX_BLOCK(ctx, 0x80015454, 2) {
        nop(ctx, 2);
        PSX_CALL(ctx, LOAD_POINTER, 0x8001545C);
    }
    PSX_RESUME(0x8001545C)
    PSX_BLOCK(ctx, 0x8001545C, 2) {
        jal(ctx);
        li(ctx, A0, reg(ctx, V0));
        PSX_CALL(ctx, SET_RESIDENT_END, 0x80015464);
    }
    PSX_RESUME(0x80015464)
    PSX_BLOCK(ctx, 0x80015464, 7) {
        lbu_at(ctx, V0, S0, G_SCENE);
        nop(ctx);
        sb_at(ctx, V0, S0, G_SCENE_LOADED);
        PLAY_TRY(lw_at(ctx, RA, SP, SCENE_FRAME_RA));
        PLAY_TRY(lw_at(ctx, S0, SP, SCENE_FRAME_S0));
        nop(ctx);
        close_frame(ctx, SCENE_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_play
