// Hit boxes: the build of an object's boxes from its record's frame box list, mirrored when the
// object's flag says so, and the strict overlap test of two boxes.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr uint32_t BUILD_FRAME = 56;  // s0-s7 at 16..44, ra at 48
constexpr int16_t ARG_BOXES = BUILD_FRAME + 16, ARG_FRAME_NUMBER = BUILD_FRAME + 20;
constexpr uint32_t SOURCE_BOX_BYTES = 8;
constexpr int16_t SRC_X = 0, SRC_Y = 2, SRC_W = 4, SRC_H = 5, SRC_KIND = 6;

bool save_build_frame(CPUState* ctx)
{
    return save_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, RA});
}

} // namespace

// a0 = &x (y at +4), a1 = record index (low half, signed), a2 = &count, a3 = flag half,
// sp+16 = box array, sp+20 = frame number. s1 = source box, s2 = count, s3 = box, s4 = flags,
// s5/s6 = position in whole units, s7 = k.
//@psx routine game_objects::build_boxes 0x800264DC:0x1B4
//@psx game 0x800264DC game_objects::build_boxes
//@psx game-resume 0x80026554 game_objects::build_boxes
//@psx game-resume 0x80026564 game_objects::build_boxes
//@psx game-resume 0x80026570 game_objects::build_boxes
//@psx game-resume 0x8002659C game_objects::build_boxes
//@psx game-resume 0x80026600 game_objects::build_boxes
//@psx game-resume 0x80026624 game_objects::build_boxes
void build_boxes(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BUILD_BOXES)
    PSX_BLOCK(ctx, 0x800264DC, 30) {
        open_frame(ctx, BUILD_FRAME);
        OBJ_TRY(save_build_frame(ctx));
        alu(ctx, S0, reg(ctx, A0));
        alu(ctx, V0, reg(ctx, A1) << 16);
        alu(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        alu(ctx, V0, reg(ctx, V0) << 2);
        alu(ctx, V1, (BOX_LISTS + 0x8000) & 0xFFFF0000);
        alu(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        OBJ_TRY(ldw(ctx, V1, V1, static_cast<int16_t>(BOX_LISTS & 0xFFFF)));
        OBJ_TRY(ldw(ctx, V0, SP, ARG_FRAME_NUMBER));
        nops(ctx, 1);
        alu(ctx, V0, reg(ctx, V0) << 2);
        alu(ctx, V1, reg(ctx, V1) + reg(ctx, V0));
        OBJ_TRY(ldw(ctx, V1, V1, 0));
        OBJ_TRY(ldw(ctx, S3, SP, ARG_BOXES));
        alu(ctx, S4, reg(ctx, A3) & 0xFFFF);
        OBJ_TRY(ldw(ctx, S2, V1, 0));
        alu(ctx, S1, reg(ctx, V1) + 4);
        OBJ_TRY(stw(ctx, S2, A2, 0));
        OBJ_TRY(ldw(ctx, A0, S0, 0));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, TO_WHOLE_8, 0x80026554, to_whole_8);
    }
    PSX_RESUME(0x80026554)
    PSX_BLOCK(ctx, 0x80026554, 4) {
        alu(ctx, S5, reg(ctx, V0));
        OBJ_TRY(ldw(ctx, A0, S0, 4));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, TO_WHOLE_8, 0x80026564, to_whole_8);
    }
    PSX_RESUME(0x80026564)
    PSX_BLOCK(ctx, 0x80026564, 3) {
        alu(ctx, S6, reg(ctx, V0));
        nops(ctx, 1);  // beqz s2
        alu(ctx, S7, 0);
        PSX_BRANCH(ctx, reg(ctx, S2) == 0, 0x8002663C, 0x80026570);
    }
    // One box per pass: kind, then the unmirrored lower edges.
    PSX_RESUME(0x80026570)
    PSX_BLOCK(ctx, 0x80026570, 11) {
        OBJ_TRY(ldhu(ctx, V0, S1, SRC_KIND));
        OBJ_TRY(sth(ctx, V0, S3, BOX_KIND));
        OBJ_TRY(ldh(ctx, V0, S1, SRC_X));
        alu(ctx, V0, reg(ctx, V0) + reg(ctx, S5));
        OBJ_TRY(sth(ctx, V0, S3, BOX_X0));
        OBJ_TRY(ldh(ctx, V0, S1, SRC_Y));
        alu(ctx, V0, reg(ctx, V0) + reg(ctx, S6));
        OBJ_TRY(sth(ctx, V0, S3, BOX_Y0));
        alu(ctx, A0, reg(ctx, S4));
        nops(ctx, 2);  // jal; nop
        PSX_CALL(ctx, FLAG_BIT_0, 0x8002659C);
    }
    PSX_RESUME(0x8002659C)
    PSX_BLOCK(ctx, 0x8002659C, 3) {
        alu(ctx, V1, 1);
        nops(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x800265BC, 0x800265A8);
    }
    // Mirrored: x0 = xi - S.x - S.w.
    PSX_RESUME(0x800265A8)
    PSX_BLOCK(ctx, 0x800265A8, 5) {
        OBJ_TRY(ldh(ctx, V0, S1, SRC_X));
        ldbu(ctx, V1, S1, SRC_W);
        alu(ctx, V0, reg(ctx, S5) - reg(ctx, V0));
        alu(ctx, V0, reg(ctx, V0) - reg(ctx, V1));
        OBJ_TRY(sth(ctx, V0, S3, BOX_X0));
        PSX_GOTO(ctx, 0x800265BC);
    }
    // Upper edges from the stored halves; x1 < x0 after the 16-bit wrap stops the game.
    PSX_RESUME(0x800265BC)
    PSX_BLOCK(ctx, 0x800265BC, 13) {
        OBJ_TRY(ldhu(ctx, V0, S3, BOX_X0));
        ldbu(ctx, V1, S1, SRC_W);
        alu(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        OBJ_TRY(sth(ctx, V0, S3, BOX_X1));
        OBJ_TRY(ldhu(ctx, V0, S3, BOX_Y0));
        ldbu(ctx, V1, S1, SRC_H);
        alu(ctx, V0, reg(ctx, V0) + reg(ctx, V1));
        OBJ_TRY(sth(ctx, V0, S3, BOX_Y1));
        OBJ_TRY(ldh(ctx, V0, S3, BOX_X1));
        OBJ_TRY(ldh(ctx, V1, S3, BOX_X0));
        alu(ctx, V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80026600, 0x800265F0);
    }
    PSX_RESUME(0x800265F0)
    PSX_BLOCK(ctx, 0x800265F0, 4) {
        load_address(ctx, A0, MSG_BOX_X_WRAP);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026600);
    }
    PSX_RESUME(0x80026600)
    PSX_BLOCK(ctx, 0x80026600, 5) {
        OBJ_TRY(ldh(ctx, V0, S3, BOX_Y1));
        OBJ_TRY(ldh(ctx, V1, S3, BOX_Y0));
        alu(ctx, V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        nops(ctx, 2);  // beqz v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80026624, 0x80026614);
    }
    PSX_RESUME(0x80026614)
    PSX_BLOCK(ctx, 0x80026614, 4) {
        load_address(ctx, A0, MSG_BOX_Y_WRAP);
        nops(ctx, 1);  // jal
        alu(ctx, A1, 0);
        PSX_CALL(ctx, FATAL_SCREEN, 0x80026624);
    }
    // Next box while k < count (unsigned); the room in the record is not tested.
    PSX_RESUME(0x80026624)
    PSX_BLOCK(ctx, 0x80026624, 6) {
        alu(ctx, S7, reg(ctx, S7) + 1);
        alu(ctx, S1, reg(ctx, S1) + SOURCE_BOX_BYTES);
        alu(ctx, S3, reg(ctx, S3) + HIT_BOX_BYTES);
        alu(ctx, V0, reg(ctx, S7) < reg(ctx, S2) ? 1 : 0);
        nops(ctx, 2);  // bnez v0; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x80026570, 0x8002663C);
    }
    PSX_RESUME(0x8002663C)
    PSX_BLOCK(ctx, 0x8002663C, 11) {
        OBJ_TRY(load_regs(ctx, here(), 16, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, BUILD_FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = box A, a1 = box B; v0 = 1 when A.x0 < B.x1, B.x0 < A.x1, A.y0 < B.y1 and B.y0 < A.y1,
// tested in that order (signed halves), else 0.
//@psx routine game_objects::boxes_overlap 0x80026690:0x60
//@psx game 0x80026690 game_objects::boxes_overlap
void boxes_overlap(CPUState* ctx)
{
    PSX_ROUTINE(ctx, BOXES_OVERLAP)
    // lh v0, lo(a); lh v1, hi(b); nop; slt v1, v0, v1; beqz v1, done; move v0, zero
#define OBJ_EDGE_TEST(at, a, lo, b, hi, next)                                                     \
    PSX_BLOCK(ctx, at, 6) {                                                                        \
        OBJ_TRY(ldh(ctx, V0, a, lo));                                                              \
        OBJ_TRY(ldh(ctx, V1, b, hi));                                                              \
        nops(ctx, 1);                                                                              \
        alu(ctx, V1, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);                                       \
        nops(ctx, 1);                                                                              \
        alu(ctx, V0, 0);                                                                           \
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x800266E8, next);                                      \
    }
    OBJ_EDGE_TEST(0x80026690, A0, BOX_X0, A1, BOX_X1, 0x800266A8)
    PSX_RESUME(0x800266A8)
    OBJ_EDGE_TEST(0x800266A8, A1, BOX_X0, A0, BOX_X1, 0x800266C0)
    PSX_RESUME(0x800266C0)
    OBJ_EDGE_TEST(0x800266C0, A0, BOX_Y0, A1, BOX_Y1, 0x800266D8)
#undef OBJ_EDGE_TEST
    PSX_RESUME(0x800266D8)
    PSX_BLOCK(ctx, 0x800266D8, 4) {
        OBJ_TRY(ldh(ctx, V0, A1, BOX_Y0));
        OBJ_TRY(ldh(ctx, V1, A0, BOX_Y1));
        nops(ctx, 1);
        alu(ctx, V0, sreg(ctx, V0) < sreg(ctx, V1) ? 1 : 0);
        PSX_GOTO(ctx, 0x800266E8);
    }
    PSX_RESUME(0x800266E8)
    PSX_BLOCK(ctx, 0x800266E8, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
