// The view record: initialisation, the play-area bounds from the view and the zoom, the clamp
// of a side to the play area, the touched-edge query, the focus setter and world x to screen x.
#include "objects.h"

namespace game_objects {

using namespace rk;

namespace {

constexpr int16_t lo(uint32_t address) { return static_cast<int16_t>(address & 0xFFFF); }
constexpr uint32_t hi(uint32_t address) { return (address + 0x8000) & 0xFFFF0000; }

// li r, SIDE_RECORD_BYTES; mult index, r; lui; addiu; mflo r; addu: dst = the side's record.
void side_record(CPUState* ctx, uint32_t dst, uint32_t index, uint32_t scratch)
{
    alu(ctx, scratch, SIDE_RECORD_BYTES);
    mult(ctx, index, scratch);
    load_address(ctx, dst, SIDE_RECORDS);
    mflo(ctx, scratch);
    alu(ctx, dst, reg(ctx, dst) + reg(ctx, scratch));
}

// One bound: 2 x edge - step(P, edge, z), a0 = P in the delay slot of the call.
bool bound_arguments(CPUState* ctx, int16_t edge)
{
    return ldw(ctx, V0, S0, VIEW_X) && ldw(ctx, V1, S0, VIEW_CENTRE_OFFSET) && ldw(ctx, A1, S0, edge) &&
           ldh(ctx, A2, S0, VIEW_ZOOM);
}
bool store_bound(CPUState* ctx, int16_t edge, int16_t bound)
{
    if (!ldw(ctx, V1, S0, edge))
        return false;
    nops(ctx, 1);
    alu(ctx, V1, reg(ctx, V1) << 1);
    alu(ctx, V1, reg(ctx, V1) - reg(ctx, V0));
    return stw(ctx, V1, S0, bound);
}

} // namespace

// Left bound = 2 x left edge - step(P, left edge, z), right the same; P = view x + centre offset.
//@psx routine game_objects::play_area 0x80025A7C:0x88
//@psx game 0x80025A7C game_objects::play_area
//@psx game-resume 0x80025AA8 game_objects::play_area
//@psx game-resume 0x80025AD4 game_objects::play_area
void play_area(CPUState* ctx)
{
    PSX_ROUTINE(ctx, PLAY_AREA)
    PSX_BLOCK(ctx, 0x80025A7C, 11) {
        open_frame(ctx, 24);
        OBJ_TRY(stw(ctx, S0, SP, 16));
        OBJ_TRY(stw(ctx, RA, SP, 20));
        load_address(ctx, S0, VIEW);
        OBJ_TRY(bound_arguments(ctx, VIEW_LEFT_EDGE));
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0) + reg(ctx, V1));
        PSX_CALL(ctx, STEP_TOWARD, 0x80025AA8);
    }
    PSX_RESUME(0x80025AA8)
    PSX_BLOCK(ctx, 0x80025AA8, 11) {
        OBJ_TRY(store_bound(ctx, VIEW_LEFT_EDGE, VIEW_LEFT_BOUND));
        OBJ_TRY(bound_arguments(ctx, VIEW_RIGHT_EDGE));
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, V0) + reg(ctx, V1));
        PSX_CALL(ctx, STEP_TOWARD, 0x80025AD4);
    }
    PSX_RESUME(0x80025AD4)
    PSX_BLOCK(ctx, 0x80025AD4, 9) {
        OBJ_TRY(store_bound(ctx, VIEW_RIGHT_EDGE, VIEW_RIGHT_BOUND));
        OBJ_TRY(ldw(ctx, RA, SP, 20));
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side object. v0 = pool index, t0 = its SideRecord, t1 = half width x 256, a3 = view.
//@psx routine game_objects::clamp_side 0x80025B04:0x118
//@psx game 0x80025B04 game_objects::clamp_side
void clamp_side(CPUState* ctx)
{
    PSX_ROUTINE(ctx, CLAMP_SIDE)
    PSX_BLOCK(ctx, 0x80025B04, 12) {
        ldbu(ctx, V0, A0, OBJ_INDEX);
        side_record(ctx, T0, V0, V1);
        ldbu(ctx, T1, T0, SIDE_HALF_WIDTH);
        ldbu(ctx, V1, T0, SIDE_KEEP_TOUCHED);
        alu(ctx, T1, reg(ctx, T1) << 8);
        nops(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80025B38, 0x80025B34);
    }
    PSX_RESUME(0x80025B34)
    PSX_BLOCK(ctx, 0x80025B34, 1) {
        stb(ctx, ZERO, T0, SIDE_TOUCHED);
        PSX_GOTO(ctx, 0x80025B38);
    }
    // Never higher than -0xA000.
    PSX_RESUME(0x80025B38)
    PSX_BLOCK(ctx, 0x80025B38, 6) {
        OBJ_TRY(ldw(ctx, V1, A0, OBJ_Y));
        alu(ctx, A1, 0xFFFF0000);
        alu(ctx, A1, reg(ctx, A1) | 0x6000);
        alu(ctx, A2, sreg(ctx, V1) < sreg(ctx, A1) ? 1 : 0);
        nops(ctx, 2);  // beqz a2; nop
        PSX_BRANCH(ctx, reg(ctx, A2) == 0, 0x80025B54, 0x80025B50);
    }
    PSX_RESUME(0x80025B50)
    PSX_BLOCK(ctx, 0x80025B50, 1) {
        OBJ_TRY(stw(ctx, A1, A0, OBJ_Y));
        PSX_GOTO(ctx, 0x80025B54);
    }
    // x - h not above the left bound: x = left + 1 + h, edge 1 (sides 0 and 1 only).
    PSX_RESUME(0x80025B54)
    PSX_BLOCK(ctx, 0x80025B54, 8) {
        load_address(ctx, A3, VIEW);
        OBJ_TRY(ldw(ctx, V1, A0, OBJ_X));
        OBJ_TRY(ldw(ctx, A1, A3, VIEW_LEFT_BOUND));
        alu(ctx, A2, reg(ctx, V1) - reg(ctx, T1));
        alu(ctx, A2, sreg(ctx, A1) < sreg(ctx, A2) ? 1 : 0);
        nops(ctx, 2);  // bnez a2; nop
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80025B90, 0x80025B74);
    }
    PSX_RESUME(0x80025B74)
    PSX_BLOCK(ctx, 0x80025B74, 6) {
        alu(ctx, A1, reg(ctx, A1) + 1);
        alu(ctx, A1, reg(ctx, A1) + reg(ctx, T1));
        OBJ_TRY(stw(ctx, A1, A0, OBJ_X));
        alu(ctx, A2, reg(ctx, V0) < 2 ? 1 : 0);
        nops(ctx, 1);  // beqz a2
        alu(ctx, A2, 1);
        PSX_BRANCH(ctx, reg(ctx, V0) >= 2, 0x80025B90, 0x80025B8C);
    }
    PSX_RESUME(0x80025B8C)
    PSX_BLOCK(ctx, 0x80025B8C, 1) {
        stb(ctx, A2, T0, SIDE_TOUCHED);
        PSX_GOTO(ctx, 0x80025B90);
    }
    // Then x + h not below the right bound: x = right - 1 - h, edge 2.
    PSX_RESUME(0x80025B90)
    PSX_BLOCK(ctx, 0x80025B90, 6) {
        OBJ_TRY(ldw(ctx, V1, A0, OBJ_X));
        OBJ_TRY(ldw(ctx, A1, A3, VIEW_RIGHT_BOUND));
        alu(ctx, A2, reg(ctx, V1) + reg(ctx, T1));
        alu(ctx, A2, sreg(ctx, A2) < sreg(ctx, A1) ? 1 : 0);
        nops(ctx, 2);  // bnez a2; nop
        PSX_BRANCH(ctx, reg(ctx, A2) != 0, 0x80025BC4, 0x80025BA8);
    }
    PSX_RESUME(0x80025BA8)
    PSX_BLOCK(ctx, 0x80025BA8, 6) {
        alu(ctx, A1, reg(ctx, A1) - 1);
        alu(ctx, A1, reg(ctx, A1) - reg(ctx, T1));
        OBJ_TRY(stw(ctx, A1, A0, OBJ_X));
        alu(ctx, A2, reg(ctx, V0) < 2 ? 1 : 0);
        nops(ctx, 1);  // beqz a2
        alu(ctx, A2, 2);
        PSX_BRANCH(ctx, reg(ctx, V0) >= 2, 0x80025BC4, 0x80025BC0);
    }
    PSX_RESUME(0x80025BC0)
    PSX_BLOCK(ctx, 0x80025BC0, 1) {
        stb(ctx, A2, T0, SIDE_TOUCHED);
        PSX_GOTO(ctx, 0x80025BC4);
    }
    PSX_RESUME(0x80025BC4)
    PSX_BLOCK(ctx, 0x80025BC4, 2) {
        nops(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = side; v0 = 1 when its touched edge is non-zero.
//@psx routine game_objects::side_touched_edge 0x80025C1C:0x2C
//@psx game 0x80025C1C game_objects::side_touched_edge
void side_touched_edge(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SIDE_TOUCHED_EDGE)
    PSX_BLOCK(ctx, 0x80025C1C, 10) {
        side_record(ctx, V0, A0, V1);
        ldbu(ctx, V0, V0, SIDE_TOUCHED);
        nops(ctx, 2);  // nop; jr ra
        alu(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

//@psx routine game_objects::set_focus 0x80025C48:0x14
//@psx game 0x80025C48 game_objects::set_focus
void set_focus(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SET_FOCUS)
    PSX_BLOCK(ctx, 0x80025C48, 4) {
        alu(ctx, V0, hi(FOCUS_X));
        OBJ_TRY(stw(ctx, A0, V0, lo(FOCUS_X)));
        nops(ctx, 1);  // jr ra
        OBJ_TRY(stw(ctx, A1, V0, lo(FOCUS_Y)));
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// The view centred on the stage; the focus x is the sides' midpoint in whole pixels; the
// play area from whatever zoom the record holds; scroll target and start y from the view.
//@psx routine game_objects::view_init 0x80025C5C:0x11C
//@psx game 0x80025C5C game_objects::view_init
//@psx game-resume 0x80025CD8 game_objects::view_init
//@psx game-resume 0x80025CE8 game_objects::view_init
//@psx game-resume 0x80025D20 game_objects::view_init
void view_init(CPUState* ctx)
{
    PSX_ROUTINE(ctx, VIEW_INIT)
    PSX_BLOCK(ctx, 0x80025C5C, 31) {
        open_frame(ctx, 32);
        OBJ_TRY(stw(ctx, S0, SP, 16));
        OBJ_TRY(stw(ctx, S1, SP, 20));
        OBJ_TRY(stw(ctx, RA, SP, 24));
        OBJ_TRY(stw(ctx, ZERO, GP, GP_VIEW_FRACTION));
        OBJ_TRY(stw(ctx, ZERO, GP, GP_VIEW_UP_SUM));
        OBJ_TRY(stw(ctx, ZERO, GP, GP_VIEW_DOWN_SUM));
        load_address(ctx, S0, VIEW);
        stb(ctx, ZERO, S0, VIEW_FOLLOW);
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_LEFT_BOUND));
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_RIGHT_BOUND));
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_CLEARED));
        alu(ctx, V0, 0xA000);
        OBJ_TRY(stw(ctx, V0, S0, VIEW_X));
        OBJ_TRY(stw(ctx, ZERO, S0, VIEW_Y));
        alu(ctx, V1, hi(FOCUS_X));
        OBJ_TRY(stw(ctx, V0, V1, lo(FOCUS_X)));
        OBJ_TRY(stw(ctx, ZERO, V1, lo(FOCUS_Y)));
        alu(ctx, A0, 0xA0);
        OBJ_TRY(stw(ctx, A0, S0, VIEW_CENTRE_X));
        OBJ_TRY(stw(ctx, V0, S0, VIEW_LEFT_EDGE));
        load_address(ctx, A0, 0x1E000);
        OBJ_TRY(stw(ctx, A0, S0, VIEW_RIGHT_EDGE));
        alu(ctx, A0, 0xDC);
        OBJ_TRY(stw(ctx, A0, S0, VIEW_CENTRE_Y));
        OBJ_TRY(stw(ctx, V0, S0, VIEW_CENTRE_OFFSET));
        alu(ctx, A0, hi(object_address(0) + OBJ_X));
        nops(ctx, 1);  // jal
        OBJ_TRY(ldw(ctx, A0, A0, lo(object_address(0) + OBJ_X)));
        PSX_CALL_NATIVE(ctx, TO_WHOLE_8, 0x80025CD8, to_whole_8);
    }
    PSX_RESUME(0x80025CD8)
    PSX_BLOCK(ctx, 0x80025CD8, 4) {
        alu(ctx, S1, reg(ctx, V0));
        alu(ctx, A0, hi(object_address(1) + OBJ_X));
        nops(ctx, 1);  // jal
        OBJ_TRY(ldw(ctx, A0, A0, lo(object_address(1) + OBJ_X)));
        PSX_CALL_NATIVE(ctx, TO_WHOLE_8, 0x80025CE8, to_whole_8);
    }
    // smaller + (larger - smaller) / 2, the halving rounding down.
    PSX_RESUME(0x80025CE8)
    PSX_BLOCK(ctx, 0x80025CE8, 5) {
        alu(ctx, V1, sreg(ctx, V0) < sreg(ctx, S1) ? 1 : 0);
        alu(ctx, A0, reg(ctx, V0));
        alu(ctx, A1, reg(ctx, S1));
        nops(ctx, 2);  // bnez v1; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80025D04, 0x80025CFC);
    }
    PSX_RESUME(0x80025CFC)
    PSX_BLOCK(ctx, 0x80025CFC, 2) {
        alu(ctx, A0, reg(ctx, S1));
        alu(ctx, A1, reg(ctx, V0));
        PSX_GOTO(ctx, 0x80025D04);
    }
    PSX_RESUME(0x80025D04)
    PSX_BLOCK(ctx, 0x80025D04, 7) {
        alu(ctx, A1, reg(ctx, A1) - reg(ctx, A0));
        alu(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 1));
        alu(ctx, A1, reg(ctx, A0) + reg(ctx, A1));
        alu(ctx, V1, hi(FOCUS_X));
        OBJ_TRY(stw(ctx, A1, V1, lo(FOCUS_X)));
        nops(ctx, 2);  // jal; nop
        PSX_CALL_NATIVE(ctx, PLAY_AREA, 0x80025D20, play_area);
    }
    PSX_RESUME(0x80025D20)
    PSX_BLOCK(ctx, 0x80025D20, 9) {
        OBJ_TRY(ldw(ctx, V0, S0, VIEW_X));
        OBJ_TRY(ldw(ctx, V1, S0, VIEW_Y));
        OBJ_TRY(stw(ctx, V0, GP, GP_SCROLL_TARGET));
        OBJ_TRY(stw(ctx, V1, GP, GP_START_VIEW_Y));
        OBJ_TRY(ldw(ctx, RA, SP, 24));
        OBJ_TRY(ldw(ctx, S1, SP, 20));
        OBJ_TRY(ldw(ctx, S0, SP, 16));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 32);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// a0 = world x; v0 = interpolate(centre x, whole pixels from the view x, zoom), signed half.
//@psx routine game_objects::world_to_screen_x 0x8002648C:0x50
//@psx game 0x8002648C game_objects::world_to_screen_x
//@psx game-resume 0x800264A4 game_objects::world_to_screen_x
//@psx game-resume 0x800264BC game_objects::world_to_screen_x
void world_to_screen_x(CPUState* ctx)
{
    PSX_ROUTINE(ctx, WORLD_TO_SCREEN_X)
    PSX_BLOCK(ctx, 0x8002648C, 6) {
        open_frame(ctx, 24);
        OBJ_TRY(stw(ctx, RA, SP, 16));
        alu(ctx, V0, hi(VIEW));
        OBJ_TRY(ldw(ctx, V0, V0, lo(VIEW)));
        nops(ctx, 1);  // jal
        alu(ctx, A0, reg(ctx, A0) - reg(ctx, V0));
        PSX_CALL_NATIVE(ctx, TO_WHOLE_8, 0x800264A4, to_whole_8);
    }
    PSX_RESUME(0x800264A4)
    PSX_BLOCK(ctx, 0x800264A4, 6) {
        alu(ctx, V1, hi(VIEW));
        OBJ_TRY(ldh(ctx, A0, V1, lo(VIEW + VIEW_CENTRE_X)));
        OBJ_TRY(ldh(ctx, A2, V1, lo(VIEW + VIEW_ZOOM)));
        alu(ctx, A1, reg(ctx, V0) << 16);
        nops(ctx, 1);  // jal
        alu(ctx, A1, static_cast<uint32_t>(sreg(ctx, A1) >> 16));
        PSX_CALL(ctx, INTERPOLATE_HALF, 0x800264BC);
    }
    PSX_RESUME(0x800264BC)
    PSX_BLOCK(ctx, 0x800264BC, 5) {
        OBJ_TRY(ldw(ctx, RA, SP, 16));
        alu(ctx, V0, reg(ctx, V0) << 16);
        alu(ctx, V0, static_cast<uint32_t>(sreg(ctx, V0) >> 16));
        nops(ctx, 1);  // jr ra
        close_frame(ctx, 24);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_objects
