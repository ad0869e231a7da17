// Single sections of a scene file on their own: a script section walked into a script list, a
// record's CLUT blocks uploaded and registered; and two small copies (the current display
// buffer's entry of a table, and 8 bytes of any alignment).
#include "scene.h"

namespace game_scene {

using namespace rk;

namespace {

constexpr uint32_t TOO_MANY_RECORDS = 0x800103B0, FIRST_OPCODE_NOT_0 = 0x800103CC;
constexpr uint32_t MAX_RECORDS = 257;
constexpr uint32_t OPCODE_END = 0xFF, LIST_END = 0xFD;
constexpr uint32_t RECORD_HEADER = 8, CLUT_BLOCK = 32;
constexpr uint32_t BUFFER_TABLE = 0x80010454;
constexpr uint32_t PIXELS_NOT_WORDS = 0x800103FC, MOVED_NOT_WORDS = 0x80010414;
constexpr uint32_t DECODE_AREA = 0x801F4800;
constexpr uint32_t LZSS_UNITS = 15360;
constexpr uint32_t UPLOAD_FRAME = 0x30;
constexpr int16_t RECT = 0x10, RECT_W = 0x14;

} // namespace

// Walks the script section at the cursor (word at a0) into the list at a1: per record its
// address, a first opcode that must be 0, its instructions up to the end opcode 0xFF (4
// bytes); the section ends at a byte 0xFD behind a record. The table load pointer grows by 4
// per record and is returned. s0 = the cursor word, s1 = the list, s2 = records taken.
//@psx routine game_scene::walk_script_section 0x8001F8A8:0x118
//@psx game 0x8001F8A8 game_scene::walk_script_section
//@psx game-resume 0x8001F8C8 game_scene::walk_script_section
//@psx game-resume 0x8001F8D4 game_scene::walk_script_section
//@psx game-resume 0x8001F8E4 game_scene::walk_script_section
//@psx game-resume 0x8001F90C game_scene::walk_script_section
//@psx game-resume 0x8001F920 game_scene::walk_script_section
//@psx game-resume 0x8001F938 game_scene::walk_script_section
//@psx game-resume 0x8001F948 game_scene::walk_script_section
//@psx game-resume 0x8001F95C game_scene::walk_script_section
//@psx game-resume 0x8001F97C game_scene::walk_script_section
void walk_script_section(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WALK_SCRIPT_SECTION)
    PSX_BLOCK(ctx, 0x8001F8A8, 8) {
        open_frame(ctx, 32);
        SCENE_TRY(save_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S2, 0);
        PSX_GOTO(ctx, 0x8001F8C8);
    }
    // slti v0, s2, 257; bnez v0, take; nop
    PSX_RESUME(0x8001F8C8)
    PSX_BLOCK(ctx, 0x8001F8C8, 3) {
        li(ctx, V0, sreg(ctx, S2) < static_cast<int32_t>(MAX_RECORDS) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001F8E4, 0x8001F8D4);
    }
    PSX_RESUME(0x8001F8D4)
    PSX_BLOCK(ctx, 0x8001F8D4, 4) {
        la(ctx, A0, TOO_MANY_RECORDS);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001F8E4);
    }
    // lw v0, 0(s0); addiu s2, 1; sw v0, 0(s1); addiu s1, 4; addiu v0, 8; sw v0, 0(s0);
    // lbu v1, 0(v0); nop; beqz v1, walk; nop
    PSX_RESUME(0x8001F8E4)
    PSX_BLOCK(ctx, 0x8001F8E4, 10) {
        SCENE_TRY(lw_at(ctx, V0, S0, 0));
        li(ctx, S2, reg(ctx, S2) + 1);
        SCENE_TRY(sw_at(ctx, V0, S1, 0));
        li(ctx, S1, reg(ctx, S1) + 4);
        li(ctx, V0, reg(ctx, V0) + RECORD_HEADER);
        SCENE_TRY(sw_at(ctx, V0, S0, 0));
        rk::lb(ctx, V1, V0, 0, false);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8001F920, 0x8001F90C);
    }
    PSX_RESUME(0x8001F90C)
    PSX_BLOCK(ctx, 0x8001F90C, 5) {
        la(ctx, A0, FIRST_OPCODE_NOT_0);
        steps(ctx, 2);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001F920);
    }
    // lw v0, 0(s0); nop; lbu a0, 0(v0); addiu v1, zero, 255; beq a0, v1, record end; nop
    PSX_RESUME(0x8001F920)
    PSX_BLOCK(ctx, 0x8001F920, 6) {
        SCENE_TRY(lw_at(ctx, V0, S0, 0));
        steps(ctx, 1);
        rk::lb(ctx, A0, V0, 0, false);
        li(ctx, V1, OPCODE_END);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == reg(ctx, V1), 0x8001F95C, 0x8001F938);
    }
    // nop; nop; jal length; nop
    PSX_RESUME(0x8001F938)
    PSX_BLOCK(ctx, 0x8001F938, 4) {
        steps(ctx, 4);
        PSX_CALL(ctx, SCRIPT_LENGTH, 0x8001F948);
    }
    // lw v1, 0(s0); nop; addu v1, v0; b walk; sw v1, 0(s0)
    PSX_RESUME(0x8001F948)
    PSX_BLOCK(ctx, 0x8001F948, 5) {
        SCENE_TRY(lw_at(ctx, V1, S0, 0));
        steps(ctx, 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        steps(ctx, 1);
        SCENE_TRY(sw_at(ctx, V1, S0, 0));
        PSX_GOTO(ctx, 0x8001F920);
    }
    // Past the end instruction: lw v0, 0(s0); nop; addiu v0, 4; sw v0, 0(s0); lbu v1, 0(v0);
    // addiu a0, zero, 253; bne v1, a0, next record; nop
    PSX_RESUME(0x8001F95C)
    PSX_BLOCK(ctx, 0x8001F95C, 8) {
        SCENE_TRY(lw_at(ctx, V0, S0, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 4);
        SCENE_TRY(sw_at(ctx, V0, S0, 0));
        rk::lb(ctx, V1, V0, 0, false);
        li(ctx, A0, LIST_END);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, A0), 0x8001F8C8, 0x8001F97C);
    }
    // Past the end marker; table load pointer += 4 per record, returned.
    PSX_RESUME(0x8001F97C)
    PSX_BLOCK(ctx, 0x8001F97C, 15) {
        SCENE_TRY(lw_at(ctx, V0, S0, 0));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 4);
        SCENE_TRY(sw_at(ctx, V0, S0, 0));
        SCENE_TRY(lw_at(ctx, V1, GP, GP_TABLE_POINTER));
        li(ctx, T0, reg(ctx, S2) << 2);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T0));
        SCENE_TRY(sw_at(ctx, V1, GP, GP_TABLE_POINTER));
        li(ctx, V0, reg(ctx, V1));
        SCENE_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, RA}));
        steps(ctx, 1);
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The record's CLUT blocks at the cursor (word at a3), a1 of them (signed low half), for group
// a0 and the key in the fifth argument: entry 0 zeroed, the semi-transparency bit set, a row
// allocated, uploaded, registered under the key and, for groups 0 and 1, stored in the side
// CLUT table; the cursor moves 32 bytes per block. s0 = group, s1 = count, s2 = cursor word,
// s3 = block number, s4 = key, s5 = CLUT id (sign-extended).
//@psx routine game_scene::load_clut_blocks 0x8001F9C0:0xF4
//@psx game 0x8001F9C0 game_scene::load_clut_blocks
//@psx game-resume 0x8001FA00 game_scene::load_clut_blocks
//@psx game-resume 0x8001FA14 game_scene::load_clut_blocks
//@psx game-resume 0x8001FA1C game_scene::load_clut_blocks
//@psx game-resume 0x8001FA44 game_scene::load_clut_blocks
//@psx game-resume 0x8001FA58 game_scene::load_clut_blocks
//@psx game-resume 0x8001FA68 game_scene::load_clut_blocks
//@psx game-resume 0x8001FA70 game_scene::load_clut_blocks
//@psx game-resume 0x8001FA8C game_scene::load_clut_blocks
void load_clut_blocks(CPUState* ctx)
{
    PSX_ROUTINE(ctx, LOAD_CLUT_BLOCKS)
    PSX_BLOCK(ctx, 0x8001F9C0, 16) {
        open_frame(ctx, 48);
        SCENE_TRY(save_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1) << 16);
        li(ctx, S1, static_cast<uint32_t>(sreg(ctx, S1) >> 16));
        li(ctx, S2, reg(ctx, A3));
        SCENE_TRY(lh_at(ctx, S4, SP, 48 + 16, false));
        li(ctx, S3, 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, S1) <= 0, 0x8001FA8C, 0x8001FA00);
    }
    // lw a0, 0(s2); nop; sh zero, 0(a0); jal semi-transparent; nop
    PSX_RESUME(0x8001FA00)
    PSX_BLOCK(ctx, 0x8001FA00, 5) {
        SCENE_TRY(lw_at(ctx, A0, S2, 0));
        steps(ctx, 1);
        SCENE_TRY(sh_at(ctx, ZERO, A0, 0));
        steps(ctx, 2);
        PSX_CALL(ctx, SET_CLUT_SEMI, 0x8001FA14);
    }
    // jal allocate; move a0, s0
    PSX_RESUME(0x8001FA14)
    PSX_BLOCK(ctx, 0x8001FA14, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, ALLOCATE_CLUT, 0x8001FA1C);
    }
    // s5 := id sign-extended; a1 := (id & 0x1F) * 16; a2 := (id << 16) >> 22; lw a0, 0(s2); ...
    PSX_RESUME(0x8001FA1C)
    PSX_BLOCK(ctx, 0x8001FA1C, 10) {
        li(ctx, S5, reg(ctx, V0) << 16);
        li(ctx, S5, static_cast<uint32_t>(sreg(ctx, S5) >> 16));
        li(ctx, A1, reg(ctx, S5) & 0x1F);
        li(ctx, A1, reg(ctx, A1) << 4);
        li(ctx, A2, reg(ctx, S5) << 16);
        li(ctx, A2, static_cast<uint32_t>(sreg(ctx, A2) >> 22));
        SCENE_TRY(lw_at(ctx, A0, S2, 0));
        steps(ctx, 3);
        PSX_CALL(ctx, UPLOAD_CLUT, 0x8001FA44);
    }
    // a0 := key sign-extended; a1 := s5; jal register; move a2, s0
    PSX_RESUME(0x8001FA44)
    PSX_BLOCK(ctx, 0x8001FA44, 6) {
        li(ctx, A0, reg(ctx, S4) << 16);
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        li(ctx, A1, reg(ctx, S5));
        steps(ctx, 2);
        li(ctx, A2, reg(ctx, S0));
        PSX_CALL(ctx, REGISTER_CLUT, 0x8001FA58);
    }
    // sltiu v0, s0, 2; move a1, s3; beqz v0, next; move a2, s5
    PSX_RESUME(0x8001FA58)
    PSX_BLOCK(ctx, 0x8001FA58, 4) {
        li(ctx, V0, reg(ctx, S0) < 2 ? 1 : 0);
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 1);
        li(ctx, A2, reg(ctx, S5));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001FA70, 0x8001FA68);
    }
    // jal side CLUT store; move a0, s0
    PSX_RESUME(0x8001FA68)
    PSX_BLOCK(ctx, 0x8001FA68, 2) {
        steps(ctx, 1);
        li(ctx, A0, reg(ctx, S0));
        PSX_CALL(ctx, SIDE_CLUT_STORE, 0x8001FA70);
    }
    // lw v0, 0(s2); addiu s3, 1; addiu v0, 32; sw v0, 0(s2); slt v0, s3, s1; bnez v0, loop; nop
    PSX_RESUME(0x8001FA70)
    PSX_BLOCK(ctx, 0x8001FA70, 7) {
        SCENE_TRY(lw_at(ctx, V0, S2, 0));
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, V0, reg(ctx, V0) + CLUT_BLOCK);
        SCENE_TRY(sw_at(ctx, V0, S2, 0));
        li(ctx, V0, sreg(ctx, S3) < sreg(ctx, S1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FA00, 0x8001FA8C);
    }
    PSX_RESUME(0x8001FA8C)
    PSX_BLOCK(ctx, 0x8001FA8C, 9) {
        SCENE_TRY(load_regs(ctx, here(), 0x10, {S0, S1, S2, S3, S4, S5, RA}));
        steps(ctx, 1);
        close_frame(ctx, 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// One frame's image up to VRAM (decoded into the decode area first when its flags say it is
// compressed: LZSS up to 15,360 units, run-length above), a wait, then the frame's section
// shrunk to its header and boxes and the later sections moved down over the pixels.
// a0 shift flag, a1 N, a2 image, a3 frame; on the caller's stack n, flags, size table, E + j,
// i, K. s0 = image, s1 = frame, s2 = N then the move count, s3 = source then the pixel bytes,
// s4 = the kept size.
//@psx routine game_scene::upload_frame_image 0x8001FAB4:0x264
//@psx game 0x8001FAB4 game_scene::upload_frame_image
//@psx game-resume 0x8001FAE4 game_scene::upload_frame_image
//@psx game-resume 0x8001FAF4 game_scene::upload_frame_image
//@psx game-resume 0x8001FB30 game_scene::upload_frame_image
//@psx game-resume 0x8001FB60 game_scene::upload_frame_image
//@psx game-resume 0x8001FB90 game_scene::upload_frame_image
//@psx game-resume 0x8001FB98 game_scene::upload_frame_image
//@psx game-resume 0x8001FBA8 game_scene::upload_frame_image
//@psx game-resume 0x8001FBB4 game_scene::upload_frame_image
//@psx game-resume 0x8001FBBC game_scene::upload_frame_image
//@psx game-resume 0x8001FC14 game_scene::upload_frame_image
//@psx game-resume 0x8001FC34 game_scene::upload_frame_image
//@psx game-resume 0x8001FC64 game_scene::upload_frame_image
//@psx game-resume 0x8001FC7C game_scene::upload_frame_image
//@psx game-resume 0x8001FC98 game_scene::upload_frame_image
//@psx game-resume 0x8001FCA4 game_scene::upload_frame_image
//@psx game-resume 0x8001FCB8 game_scene::upload_frame_image
//@psx game-resume 0x8001FCD0 game_scene::upload_frame_image
void upload_frame_image(CPUState* ctx)
{
    PSX_ROUTINE(ctx, UPLOAD_FRAME_IMAGE)
    PSX_BLOCK(ctx, 0x8001FAB4, 12) {
        open_frame(ctx, UPLOAD_FRAME);
        SCENE_TRY(save_regs(ctx, here(), 0x18, {S0, S1, S2, S3, S4, RA}));
        li(ctx, S0, reg(ctx, A2));
        li(ctx, S1, reg(ctx, A3));
        li(ctx, S2, reg(ctx, A1));
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, A0) == 0, 0x8001FAF4, 0x8001FAE4);
    }
    // lw v0, 12(s0); nop; addiu v0, 256; sw v0, 12(s0)
    PSX_RESUME(0x8001FAE4)
    PSX_BLOCK(ctx, 0x8001FAE4, 4) {
        SCENE_TRY(lw_at(ctx, V0, S0, 12));
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, V0) + 256);
        SCENE_TRY(sw_at(ctx, V0, S0, 12));
        PSX_GOTO(ctx, 0x8001FAF4);
    }
    // The rectangle: x, y, w / 4 (toward zero), h; source := image + 16; flags bit 31 clear:
    // straight to the upload.
    PSX_RESUME(0x8001FAF4)
    PSX_BLOCK(ctx, 0x8001FAF4, 15) {
        SCENE_TRY(lh_at(ctx, T0, S0, 12, false));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT));
        SCENE_TRY(lh_at(ctx, T0, S0, 14, false));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT + 2));
        SCENE_TRY(lh_at(ctx, T0, S0, 4, true));
        li(ctx, T1, round_toward_zero_by_4(reg(ctx, T0)));
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T1));
        li(ctx, T0, static_cast<uint32_t>(sreg(ctx, T0) >> 2));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT_W));
        SCENE_TRY(lh_at(ctx, T0, S0, 6, false));
        SCENE_TRY(sh_at(ctx, T0, SP, RECT + 6));
        SCENE_TRY(lw_at(ctx, A2, SP, UPLOAD_FRAME + 20));
        li(ctx, S3, reg(ctx, S0) + 16);
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, A2) >= 0, 0x8001FBA8, 0x8001FB30);
    }
    // Compressed: a2 := the decoder's count; source := the decode area; units := w * h.
    PSX_RESUME(0x8001FB30)
    PSX_BLOCK(ctx, 0x8001FB30, 12) {
        li(ctx, T0, 0x0FFF0000);
        li(ctx, T0, 0x0FFFFFFF);
        li(ctx, A2, reg(ctx, A2) & reg(ctx, T0));
        la(ctx, S3, DECODE_AREA);
        SCENE_TRY(lh_at(ctx, T1, SP, RECT_W, true));
        SCENE_TRY(lh_at(ctx, T2, S0, 6, true));
        mult(ctx, T1, T2);
        mflo(ctx, T1);
        li(ctx, V0, sreg(ctx, T1) < static_cast<int32_t>(LZSS_UNITS + 1) ? 1 : 0);
        steps(ctx, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001FB98, 0x8001FB60);
    }
    // addiu a0, s0, 16; move a1, s3; ...; jal LZSS; nop
    PSX_RESUME(0x8001FB60)
    PSX_BLOCK(ctx, 0x8001FB60, 12) {
        li(ctx, A0, reg(ctx, S0) + 16);
        li(ctx, A1, reg(ctx, S3));
        steps(ctx, 10);
        PSX_CALL(ctx, LZSS_DECODE, 0x8001FB90);
    }
    // b upload; nop
    PSX_RESUME(0x8001FB90)
    PSX_BLOCK(ctx, 0x8001FB90, 2) {
        steps(ctx, 2);
        PSX_GOTO(ctx, 0x8001FBA8);
    }
    // move a0, s3; addiu a1, s0, 16; jal run-length; nop
    PSX_RESUME(0x8001FB98)
    PSX_BLOCK(ctx, 0x8001FB98, 4) {
        li(ctx, A0, reg(ctx, S3));
        li(ctx, A1, reg(ctx, S0) + 16);
        steps(ctx, 2);
        PSX_CALL(ctx, RUN_LENGTH_DECODE, 0x8001FBA8);
    }
    // addiu a0, sp, 0x10; jal load image; move a1, s3
    PSX_RESUME(0x8001FBA8)
    PSX_BLOCK(ctx, 0x8001FBA8, 3) {
        li(ctx, A0, addr(ctx, SP, RECT));
        steps(ctx, 1);
        li(ctx, A1, reg(ctx, S3));
        PSX_CALL(ctx, LOAD_IMAGE, 0x8001FBB4);
    }
    // jal draw sync; move a0, zero
    PSX_RESUME(0x8001FBB4)
    PSX_BLOCK(ctx, 0x8001FBB4, 2) {
        steps(ctx, 1);
        li(ctx, A0, 0);
        PSX_CALL(ctx, DRAW_SYNC, 0x8001FBBC);
    }
    // k := (i + 1)(K + 1) + (E + j) + 1; kept := 8n + 20; P := size[k] - kept; size[k] := kept.
    PSX_RESUME(0x8001FBBC)
    PSX_BLOCK(ctx, 0x8001FBBC, 22) {
        SCENE_TRY(lw_at(ctx, T0, SP, UPLOAD_FRAME + 32));
        SCENE_TRY(lw_at(ctx, T1, SP, UPLOAD_FRAME + 36));
        SCENE_TRY(lw_at(ctx, T2, SP, UPLOAD_FRAME + 28));
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, T1, reg(ctx, T1) + 1);
        mult(ctx, T0, T1);
        mflo(ctx, T0);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T2));
        li(ctx, T0, reg(ctx, T0) + 1);
        SCENE_TRY(lw_at(ctx, T3, SP, UPLOAD_FRAME + 24));
        li(ctx, T0, reg(ctx, T0) << 2);
        li(ctx, T3, reg(ctx, T3) + reg(ctx, T0));
        SCENE_TRY(lw_at(ctx, T4, SP, UPLOAD_FRAME + 16));
        li(ctx, S4, reg(ctx, T4) << 3);
        li(ctx, S4, reg(ctx, S4) + 20);
        SCENE_TRY(lw_at(ctx, T5, T3, 0));
        li(ctx, S3, reg(ctx, T5) - reg(ctx, S4));
        SCENE_TRY(sw_at(ctx, S4, T3, 0));
        li(ctx, V0, reg(ctx, S3) & 3);
        steps(ctx, 3);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001FC34, 0x8001FC14);
    }
    PSX_RESUME(0x8001FC14)
    PSX_BLOCK(ctx, 0x8001FC14, 8) {
        la(ctx, A0, PIXELS_NOT_WORDS);
        steps(ctx, 5);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001FC34);
    }
    // s := 2(i + 1) + (E + j) + 1; t1 := &size[s]; v1 := the sum; nothing when s >= N.
    PSX_RESUME(0x8001FC34)
    PSX_BLOCK(ctx, 0x8001FC34, 12) {
        SCENE_TRY(lw_at(ctx, T0, SP, UPLOAD_FRAME + 32));
        SCENE_TRY(lw_at(ctx, T2, SP, UPLOAD_FRAME + 28));
        li(ctx, T0, (reg(ctx, T0) + 1) << 1);  // addiu; sll
        steps(ctx, 1);
        li(ctx, T0, reg(ctx, T0) + reg(ctx, T2) + 1);  // addu; addiu
        steps(ctx, 1);
        SCENE_TRY(lw_at(ctx, T1, SP, UPLOAD_FRAME + 24));
        li(ctx, T1, reg(ctx, T1) + (reg(ctx, T0) << 2));  // sll; addu
        steps(ctx, 1);
        li(ctx, V1, 0);
        li(ctx, V0, sreg(ctx, T0) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001FC7C, 0x8001FC64);
    }
    // lw t3, 0(t1); addiu t0, 1; addu v1, t3; slt v0, t0, s2; bnez v0, loop; addiu t1, 4
    PSX_RESUME(0x8001FC64)
    PSX_BLOCK(ctx, 0x8001FC64, 6) {
        SCENE_TRY(lw_at(ctx, T3, T1, 0));
        li(ctx, T0, reg(ctx, T0) + 1);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, T3));
        li(ctx, V0, sreg(ctx, T0) < sreg(ctx, S2) ? 1 : 0);
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8001FC64, 0x8001FC7C);
    }
    // B := sum - (8n + 4) into s2; not a multiple of 4: fatal (lui a0 in the delay slot)
    PSX_RESUME(0x8001FC7C)
    PSX_BLOCK(ctx, 0x8001FC7C, 7) {
        SCENE_TRY(lw_at(ctx, T4, SP, UPLOAD_FRAME + 16));
        li(ctx, T4, reg(ctx, T4) << 3);
        li(ctx, T4, reg(ctx, T4) + 4);
        li(ctx, S2, reg(ctx, V1) - reg(ctx, T4));
        li(ctx, V0, reg(ctx, S2) & 3);
        steps(ctx, 1);
        li(ctx, A0, hi_part(MOVED_NOT_WORDS));
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8001FCA4, 0x8001FC98);
    }
    PSX_RESUME(0x8001FC98)
    PSX_BLOCK(ctx, 0x8001FC98, 3) {
        li(ctx, A0, MOVED_NOT_WORDS);
        steps(ctx, 1);
        li(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x8001FCA4);
    }
    // t1 := image + 16; t2 := t1 + P; t3 := B / 4; nothing for 0 or less
    PSX_RESUME(0x8001FCA4)
    PSX_BLOCK(ctx, 0x8001FCA4, 5) {
        li(ctx, T1, reg(ctx, S0) + 16);
        li(ctx, T2, reg(ctx, T1) + reg(ctx, S3));
        li(ctx, T3, static_cast<uint32_t>(sreg(ctx, S2) >> 2));
        steps(ctx, 2);
        PSX_BRANCH(ctx, sreg(ctx, T3) <= 0, 0x8001FCD0, 0x8001FCB8);
    }
    // lw t0, 0(t2); addiu t2, 4; addiu t3, -1; sw t0, 0(t1); bnez t3, loop; addiu t1, 4
    PSX_RESUME(0x8001FCB8)
    PSX_BLOCK(ctx, 0x8001FCB8, 6) {
        SCENE_TRY(lw_at(ctx, T0, T2, 0));
        li(ctx, T2, reg(ctx, T2) + 4);
        li(ctx, T3, reg(ctx, T3) - 1);
        SCENE_TRY(sw_at(ctx, T0, T1, 0));
        steps(ctx, 1);
        li(ctx, T1, reg(ctx, T1) + 4);
        PSX_BRANCH(ctx, reg(ctx, T3) != 0, 0x8001FCB8, 0x8001FCD0);
    }
    PSX_RESUME(0x8001FCD0)
    PSX_BLOCK(ctx, 0x8001FCD0, 8) {
        SCENE_TRY(load_regs(ctx, here(), 0x18, {S0, S1, S2, S3, S4, RA}));
        steps(ctx, 1);
        close_frame(ctx, UPLOAD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Entry a0 (signed low half) of the current display buffer's row of the table at 0x80010454:
// its two halves to a1 and a1 + 2.
//@psx routine game_scene::copy_buffer_entry 0x800204D0:0x38
//@psx game 0x800204D0 game_scene::copy_buffer_entry
void copy_buffer_entry(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_BUFFER_ENTRY)
    // lw v0, buffer(gp); sll a0, 16; sra a0, 16; sll v0, 3; sll a0, 2; addu v0, a0; lui at;
    // addu at, v0; lhu v1, table(at); lhu t0, table + 2(at); nop; sh v1, 0(a1); jr ra; sh t0, 2(a1)
    PSX_BLOCK(ctx, 0x800204D0, 14) {
        SCENE_TRY(lw_at(ctx, V0, GP, GP_BUFFER_INDEX));
        li(ctx, A0, reg(ctx, A0) << 16);
        li(ctx, A0, static_cast<uint32_t>(sreg(ctx, A0) >> 16));
        li(ctx, V0, reg(ctx, V0) << 3);
        li(ctx, A0, reg(ctx, A0) << 2);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, A0));
        li(ctx, AT, hi_part(BUFFER_TABLE));
        li(ctx, AT, reg(ctx, AT) + reg(ctx, V0));
        SCENE_TRY(lh_at(ctx, V1, AT, lo_part(BUFFER_TABLE), false));
        SCENE_TRY(lh_at(ctx, T0, AT, static_cast<int16_t>(lo_part(BUFFER_TABLE) + 2), false));
        steps(ctx, 1);
        SCENE_TRY(sh_at(ctx, V1, A1, 0));
        steps(ctx, 1);
        SCENE_TRY(sh_at(ctx, T0, A1, 2));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// 8 bytes from a1 to a0, both of any alignment: both words read before either is written;
// v0 = a1 + 8.
//@psx routine game_scene::copy_8_bytes 0x80020508:0x28
//@psx game 0x80020508 game_scene::copy_8_bytes
void copy_8_bytes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, COPY_8_BYTES)
    PSX_BLOCK(ctx, 0x80020508, 10) {
        load_unaligned(ctx, T0, A1, 0);
        load_unaligned(ctx, T1, A1, 4);
        store_unaligned(ctx, T0, A0, 0);
        store_unaligned(ctx, T1, A0, 4);
        steps(ctx, 1);
        li(ctx, V0, reg(ctx, A1) + 8);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_scene
