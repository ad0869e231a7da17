// The computer side's reaction step: by the variant of its own object it may force one of a few
// commands; the command 5/9 step runs on every call; for the reacting variants it looks for an
// object of the other side overlapping its own and, by a chance of the level, reacts to that
// object's frame attributes with command 0x1B or 0x1C and a back press in its input record.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t COUNTDOWN_RUNNING = 0x800310BC, MOTION_BYTE_SET = 0x80031388, SIDE_OBJECT_TABLE = 0x80032318,
                   BOX_OVERLAP = 0x800318F0, GAUGE_FULL = 0x800452A0;
constexpr uint32_t FLAG_BIT_1 = 0x80019750, FLAG_BIT_2 = 0x80019778, FLAG_BIT_80 = 0x8001980C;
constexpr int16_t FOUND_OBJECT_GP = 0x614;  // 0x8007BFC0
constexpr int16_t LEVEL = 0x00, BUSY = 0x01, WAIT = 0x02, SCRIPT = 0x03, COMMAND = 0x0A, STEP_WORD = 0x14,
                  FLAG_COUNT = 0x22, LATCH = 0x24, REACTION = 0x25, ATTRIBUTES = 0x28, OTHER_FLAGS = 0x44,
                  FOUND_KIND = 0x46;
constexpr int16_t OBJECT_VARIANT = 0x46, OBJECT_FACING = 8, OBJECT_FRAME = 0x3C;
constexpr int16_t SIDE_FACING = 0x138, SIDE_MARKS = 0x147, SIDE_DISTANCE = 0x2B6, SIDE_OTHER_COUNT = 0x110;
constexpr int16_t INPUT_BUTTONS = 6;
constexpr uint32_t SLOTS = 64, SLOT_RECORD_SIZE = 20;
constexpr int16_t SLOT_RECORDS = 0x100, SLOT_FLAGS = 0xA;

// Frame 72 bytes: the collection's two cells +0x10 and +0x14, react +0x18, press +0x1C,
// s0-s7 and ra from +0x20. s0 side, s1 record, s2 own side record (then the slot pointer),
// s3 other side record (then the slot index), s4 own object, s5 other object, s6 reaction,
// s7 the gauge chance (then the object found).
constexpr uint32_t FRAME = 72;
constexpr int16_t CELL_A = 0x10, CELL_B = 0x14, REACT_FLAG = 0x18, PRESS_FLAG = 0x1C, SAVES = 0x20;

// estimate: a record address from a side (shift, multiply by adds, base: 5).
constexpr uint32_t RECORD_ADDRESS = 5;
// estimate: the compiler's divide checks (zero and overflow tests with their breaks).
constexpr uint32_t DIVIDE_CHECKS = 8;

// slti v0, v1, value; bne v0, zero; nop.
bool variant_below(CPUState* ctx, uint32_t value)
{
    li(ctx, V0, sreg(ctx, V1) < static_cast<int32_t>(value) ? 1 : 0);
    steps(ctx, 2);
    return reg(ctx, V0) != 0;
}

// li v0, value; beq v1, v0; nop.
bool variant_is(CPUState* ctx, uint32_t value)
{
    li(ctx, V0, value);
    steps(ctx, 2);
    return reg(ctx, V1) == reg(ctx, V0);
}

// v0 := v0 mod divisor, truncating (li, div, checks, mfhi).
void remainder(CPUState* ctx, uint32_t divisor)
{
    li(ctx, V1, divisor);
    rk::div(ctx, V0, V1);
    steps(ctx, DIVIDE_CHECKS);
    mfhi(ctx, V0);
}

// beq/bne v0, zero; nop.
bool result_zero(CPUState* ctx)
{
    steps(ctx, 2);
    return reg(ctx, V0) == 0;
}

// a0 := the given register; jal; nop.
void call_with(CPUState* ctx, uint32_t r)
{
    li(ctx, A0, reg(ctx, r));
    steps(ctx, 2);
}

// a0 := first, a1 := own object, a2/a3 := the cells; jal (5 instructions).
void overlap_args(CPUState* ctx, uint32_t first)
{
    li(ctx, A0, reg(ctx, first));
    li(ctx, A1, reg(ctx, S4));
    li(ctx, A2, reg(ctx, SP) + CELL_A);
    steps(ctx, 1);  // jal
    li(ctx, A3, reg(ctx, SP) + CELL_B);
}

// command := value (li, sh).
bool set_command(CPUState* ctx, uint32_t value)
{
    li(ctx, V0, value);
    return sh_at(ctx, V0, S1, COMMAND);
}

} // namespace

// a0 = side, a1 = control record.
//@psx routine game_characters::react 0x80049E20:0x718
//@psx game 0x80049E20 game_characters::react
//@psx game-resume 0x80049EC8 game_characters::react
//@psx game-resume 0x80049ED4 game_characters::react
//@psx game-resume 0x80049EDC game_characters::react
//@psx game-resume 0x80049EE4 game_characters::react
//@psx game-resume 0x80049EEC game_characters::react
//@psx game-resume 0x80049EF4 game_characters::react
//@psx game-resume 0x80049EFC game_characters::react
//@psx game-resume 0x80049F04 game_characters::react
//@psx game-resume 0x80049F0C game_characters::react
//@psx game-resume 0x80049F14 game_characters::react
//@psx game-resume 0x80049F1C game_characters::react
//@psx game-resume 0x80049F24 game_characters::react
//@psx game-resume 0x80049F30 game_characters::react
//@psx game-resume 0x80049F38 game_characters::react
//@psx game-resume 0x80049F40 game_characters::react
//@psx game-resume 0x80049F48 game_characters::react
//@psx game-resume 0x80049F50 game_characters::react
//@psx game-resume 0x80049F5C game_characters::react
//@psx game-resume 0x80049F64 game_characters::react
//@psx game-resume 0x80049F6C game_characters::react
//@psx game-resume 0x80049F74 game_characters::react
//@psx game-resume 0x80049F80 game_characters::react
//@psx game-resume 0x80049F88 game_characters::react
//@psx game-resume 0x80049F94 game_characters::react
//@psx game-resume 0x80049F9C game_characters::react
//@psx game-resume 0x80049FA4 game_characters::react
//@psx game-resume 0x80049FAC game_characters::react
//@psx game-resume 0x80049FB4 game_characters::react
//@psx game-resume 0x80049FBC game_characters::react
//@psx game-resume 0x80049FC4 game_characters::react
//@psx game-resume 0x80049FD0 game_characters::react
//@psx game-resume 0x80049FD8 game_characters::react
//@psx game-resume 0x80049FE0 game_characters::react
//@psx game-resume 0x80049FEC game_characters::react
//@psx game-resume 0x80049FF4 game_characters::react
//@psx game-resume 0x80049FFC game_characters::react
//@psx game-resume 0x8004A004 game_characters::react
//@psx game-resume 0x8004A00C game_characters::react
//@psx game-resume 0x8004A018 game_characters::react
//@psx game-resume 0x8004A020 game_characters::react
//@psx game-resume 0x8004A028 game_characters::react
//@psx game-resume 0x8004A030 game_characters::react
//@psx game-resume 0x8004A03C game_characters::react
//@psx game-resume 0x8004A044 game_characters::react
//@psx game-resume 0x8004A054 game_characters::react
//@psx game-resume 0x8004A060 game_characters::react
//@psx game-resume 0x8004A06C game_characters::react
//@psx game-resume 0x8004A074 game_characters::react
//@psx game-resume 0x8004A088 game_characters::react
//@psx game-resume 0x8004A090 game_characters::react
//@psx game-resume 0x8004A098 game_characters::react
//@psx game-resume 0x8004A0AC game_characters::react
//@psx game-resume 0x8004A0B8 game_characters::react
//@psx game-resume 0x8004A0C0 game_characters::react
//@psx game-resume 0x8004A0F4 game_characters::react
//@psx game-resume 0x8004A108 game_characters::react
//@psx game-resume 0x8004A114 game_characters::react
//@psx game-resume 0x8004A128 game_characters::react
//@psx game-resume 0x8004A130 game_characters::react
//@psx game-resume 0x8004A138 game_characters::react
//@psx game-resume 0x8004A13C game_characters::react
//@psx game-resume 0x8004A14C game_characters::react
//@psx game-resume 0x8004A154 game_characters::react
//@psx game-resume 0x8004A15C game_characters::react
//@psx game-resume 0x8004A164 game_characters::react
//@psx game-resume 0x8004A170 game_characters::react
//@psx game-resume 0x8004A178 game_characters::react
//@psx game-resume 0x8004A180 game_characters::react
//@psx game-resume 0x8004A188 game_characters::react
//@psx game-resume 0x8004A1A0 game_characters::react
//@psx game-resume 0x8004A1A4 game_characters::react
//@psx game-resume 0x8004A1AC game_characters::react
//@psx game-resume 0x8004A1B4 game_characters::react
//@psx game-resume 0x8004A1BC game_characters::react
//@psx game-resume 0x8004A1C4 game_characters::react
//@psx game-resume 0x8004A1CC game_characters::react
//@psx game-resume 0x8004A1D4 game_characters::react
//@psx game-resume 0x8004A1DC game_characters::react
//@psx game-resume 0x8004A1EC game_characters::react
//@psx game-resume 0x8004A200 game_characters::react
//@psx game-resume 0x8004A210 game_characters::react
//@psx game-resume 0x8004A218 game_characters::react
//@psx game-resume 0x8004A220 game_characters::react
//@psx game-resume 0x8004A234 game_characters::react
//@psx game-resume 0x8004A238 game_characters::react
//@psx game-resume 0x8004A24C game_characters::react
//@psx game-resume 0x8004A25C game_characters::react
//@psx game-resume 0x8004A264 game_characters::react
//@psx game-resume 0x8004A26C game_characters::react
//@psx game-resume 0x8004A280 game_characters::react
//@psx game-resume 0x8004A288 game_characters::react
//@psx game-resume 0x8004A290 game_characters::react
//@psx game-resume 0x8004A294 game_characters::react
//@psx game-resume 0x8004A2B0 game_characters::react
//@psx game-resume 0x8004A2C0 game_characters::react
//@psx game-resume 0x8004A2C8 game_characters::react
//@psx game-resume 0x8004A2D0 game_characters::react
//@psx game-resume 0x8004A2D4 game_characters::react
//@psx game-resume 0x8004A2DC game_characters::react
//@psx game-resume 0x8004A2E4 game_characters::react
//@psx game-resume 0x8004A324 game_characters::react
//@psx game-resume 0x8004A334 game_characters::react
//@psx game-resume 0x8004A348 game_characters::react
//@psx game-resume 0x8004A358 game_characters::react
//@psx game-resume 0x8004A360 game_characters::react
//@psx game-resume 0x8004A364 game_characters::react
//@psx game-resume 0x8004A378 game_characters::react
//@psx game-resume 0x8004A38C game_characters::react
//@psx game-resume 0x8004A394 game_characters::react
//@psx game-resume 0x8004A398 game_characters::react
//@psx game-resume 0x8004A3A8 game_characters::react
//@psx game-resume 0x8004A3D4 game_characters::react
//@psx game-resume 0x8004A3DC game_characters::react
//@psx game-resume 0x8004A3E4 game_characters::react
//@psx game-resume 0x8004A3EC game_characters::react
//@psx game-resume 0x8004A3F8 game_characters::react
//@psx game-resume 0x8004A400 game_characters::react
//@psx game-resume 0x8004A408 game_characters::react
//@psx game-resume 0x8004A414 game_characters::react
//@psx game-resume 0x8004A41C game_characters::react
//@psx game-resume 0x8004A420 game_characters::react
//@psx game-resume 0x8004A430 game_characters::react
//@psx game-resume 0x8004A438 game_characters::react
//@psx game-resume 0x8004A478 game_characters::react
//@psx game-resume 0x8004A488 game_characters::react
//@psx game-resume 0x8004A49C game_characters::react
//@psx game-resume 0x8004A4A8 game_characters::react
//@psx game-resume 0x8004A4C4 game_characters::react
//@psx game-resume 0x8004A500 game_characters::react
void react(CPUState* ctx)
{
    PSX_ROUTINE(ctx, REACT)
    PSX_BLOCK(ctx, 0x80049E20, 39) {
        open_frame(ctx, FRAME);
        CHARS_TRY(save_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        li(ctx, S0, reg(ctx, A0));
        li(ctx, S1, reg(ctx, A1));
        li(ctx, S6, 0);
        li(ctx, S7, 0);
        CHARS_TRY(sw_at(ctx, ZERO, SP, REACT_FLAG));
        CHARS_TRY(sw_at(ctx, ZERO, SP, PRESS_FLAG));
        li(ctx, V0, reg(ctx, S0) == 0 ? 1 : 0);  // sltiu: the other side
        steps(ctx, RECORD_ADDRESS);
        set(ctx, S2, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, S0));
        steps(ctx, RECORD_ADDRESS);
        set(ctx, S3, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, V0));
        steps(ctx, RECORD_ADDRESS);
        set(ctx, S4, OBJECT_POOL + OBJECT_SIZE * reg(ctx, S0));
        steps(ctx, RECORD_ADDRESS);
        set(ctx, S5, OBJECT_POOL + OBJECT_SIZE * reg(ctx, V0));
        CHARS_TRY(lhu_at(ctx, V1, S4, OBJECT_VARIANT));
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x80049EC8);
    }
    // The variant's group.
    PSX_RESUME(0x80049EC8)
    PSX_BLOCK(ctx, 0x80049EC8, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xBE), 0x80049ED4, 0x80049F9C);
    }
    PSX_RESUME(0x80049ED4)
    PSX_BLOCK(ctx, 0x80049ED4, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x64), 0x80049EDC, 0x80049F38);
    }
    PSX_RESUME(0x80049EDC)
    PSX_BLOCK(ctx, 0x80049EDC, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x28), 0x80049EE4, 0x80049F0C);
    }
    PSX_RESUME(0x80049EE4)
    PSX_BLOCK(ctx, 0x80049EE4, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xA), 0x80049EEC, 0x80049EF4);
    }
    PSX_RESUME(0x80049EEC)
    PSX_BLOCK(ctx, 0x80049EEC, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x0), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049EF4)
    PSX_BLOCK(ctx, 0x80049EF4, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x1E), 0x80049EFC, 0x80049F04);
    }
    PSX_RESUME(0x80049EFC)
    PSX_BLOCK(ctx, 0x80049EFC, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xA), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049F04)
    PSX_BLOCK(ctx, 0x80049F04, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x1E), 0x8004A098, 0x8004A280);
    }
    PSX_RESUME(0x80049F0C)
    PSX_BLOCK(ctx, 0x80049F0C, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x32), 0x80049F14, 0x80049F1C);
    }
    PSX_RESUME(0x80049F14)
    PSX_BLOCK(ctx, 0x80049F14, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x28), 0x8004A098, 0x8004A280);
    }
    PSX_RESUME(0x80049F1C)
    PSX_BLOCK(ctx, 0x80049F1C, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x50), 0x80049F24, 0x80049F30);
    }
    PSX_RESUME(0x80049F24)
    PSX_BLOCK(ctx, 0x80049F24, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x32), 0x8004A130, 0x8004A280);
    }
    PSX_RESUME(0x80049F30)
    PSX_BLOCK(ctx, 0x80049F30, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x50), 0x8004A130, 0x8004A280);
    }
    PSX_RESUME(0x80049F38)
    PSX_BLOCK(ctx, 0x80049F38, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x96), 0x80049F40, 0x80049F6C);
    }
    PSX_RESUME(0x80049F40)
    PSX_BLOCK(ctx, 0x80049F40, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x82), 0x80049F48, 0x80049F50);
    }
    PSX_RESUME(0x80049F48)
    PSX_BLOCK(ctx, 0x80049F48, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x64), 0x8004A130, 0x8004A280);
    }
    PSX_RESUME(0x80049F50)
    PSX_BLOCK(ctx, 0x80049F50, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x8C), 0x80049F5C, 0x80049F64);
    }
    PSX_RESUME(0x80049F5C)
    PSX_BLOCK(ctx, 0x80049F5C, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x82), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049F64)
    PSX_BLOCK(ctx, 0x80049F64, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x8C), 0x8004A130, 0x8004A280);
    }
    PSX_RESUME(0x80049F6C)
    PSX_BLOCK(ctx, 0x80049F6C, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xA0), 0x80049F74, 0x80049F80);
    }
    PSX_RESUME(0x80049F74)
    PSX_BLOCK(ctx, 0x80049F74, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x96), 0x8004A130, 0x8004A280);
    }
    PSX_RESUME(0x80049F80)
    PSX_BLOCK(ctx, 0x80049F80, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xB4), 0x80049F88, 0x80049F94);
    }
    PSX_RESUME(0x80049F88)
    PSX_BLOCK(ctx, 0x80049F88, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xA0), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049F94)
    PSX_BLOCK(ctx, 0x80049F94, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xB4), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049F9C)
    PSX_BLOCK(ctx, 0x80049F9C, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x1FE), 0x80049FA4, 0x8004A004);
    }
    PSX_RESUME(0x80049FA4)
    PSX_BLOCK(ctx, 0x80049FA4, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xDC), 0x80049FAC, 0x80049FD8);
    }
    PSX_RESUME(0x80049FAC)
    PSX_BLOCK(ctx, 0x80049FAC, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xC8), 0x80049FB4, 0x80049FBC);
    }
    PSX_RESUME(0x80049FB4)
    PSX_BLOCK(ctx, 0x80049FB4, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xBE), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049FBC)
    PSX_BLOCK(ctx, 0x80049FBC, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xD2), 0x80049FC4, 0x80049FD0);
    }
    PSX_RESUME(0x80049FC4)
    PSX_BLOCK(ctx, 0x80049FC4, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xC8), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049FD0)
    PSX_BLOCK(ctx, 0x80049FD0, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xD2), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049FD8)
    PSX_BLOCK(ctx, 0x80049FD8, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0xE6), 0x80049FE0, 0x80049FEC);
    }
    PSX_RESUME(0x80049FE0)
    PSX_BLOCK(ctx, 0x80049FE0, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xDC), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049FEC)
    PSX_BLOCK(ctx, 0x80049FEC, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x1CC), 0x80049FF4, 0x80049FFC);
    }
    PSX_RESUME(0x80049FF4)
    PSX_BLOCK(ctx, 0x80049FF4, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0xE6), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x80049FFC)
    PSX_BLOCK(ctx, 0x80049FFC, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x1CC), 0x8004A264, 0x8004A280);
    }
    PSX_RESUME(0x8004A004)
    PSX_BLOCK(ctx, 0x8004A004, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x21C), 0x8004A00C, 0x8004A03C);
    }
    PSX_RESUME(0x8004A00C)
    PSX_BLOCK(ctx, 0x8004A00C, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x208), 0x8004A018, 0x8004A020);
    }
    PSX_RESUME(0x8004A018)
    PSX_BLOCK(ctx, 0x8004A018, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x1FE), 0x8004A170, 0x8004A280);
    }
    PSX_RESUME(0x8004A020)
    PSX_BLOCK(ctx, 0x8004A020, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x212), 0x8004A028, 0x8004A030);
    }
    PSX_RESUME(0x8004A028)
    PSX_BLOCK(ctx, 0x8004A028, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x208), 0x8004A170, 0x8004A280);
    }
    PSX_RESUME(0x8004A030)
    PSX_BLOCK(ctx, 0x8004A030, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x212), 0x8004A154, 0x8004A280);
    }
    PSX_RESUME(0x8004A03C)
    PSX_BLOCK(ctx, 0x8004A03C, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x23A), 0x8004A044, 0x8004A06C);
    }
    PSX_RESUME(0x8004A044)
    PSX_BLOCK(ctx, 0x8004A044, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x230), 0x8004A054, 0x8004A060);
    }
    PSX_RESUME(0x8004A054)
    PSX_BLOCK(ctx, 0x8004A054, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x21C), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x8004A060)
    PSX_BLOCK(ctx, 0x8004A060, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x230), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x8004A06C)
    PSX_BLOCK(ctx, 0x8004A06C, 3) {
        PSX_BRANCH(ctx, variant_below(ctx, 0x280), 0x8004A074, 0x8004A088);
    }
    PSX_RESUME(0x8004A074)
    PSX_BLOCK(ctx, 0x8004A074, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x23A), 0x8004A090, 0x8004A280);
    }
    PSX_RESUME(0x8004A088)
    PSX_BLOCK(ctx, 0x8004A088, 3) {
        PSX_BRANCH(ctx, variant_is(ctx, 0x280), 0x8004A25C, 0x8004A280);
    }
    // Plain group.
    PSX_RESUME(0x8004A090)
    PSX_BLOCK(ctx, 0x8004A090, 3) {
        steps(ctx, 1);  // b
        li(ctx, S6, 1);
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8004A280);
    }
    // Opponent-flag group: the other side's flags now against the copy of the previous frame.
    PSX_RESUME(0x8004A098)
    PSX_BLOCK(ctx, 0x8004A098, 4) {
        li(ctx, S6, 1);
        call_with(ctx, S3);
        PSX_CALL(ctx, FLAG_BIT_2, 0x8004A0AC);
    }
    PSX_RESUME(0x8004A0AC)
    PSX_BLOCK(ctx, 0x8004A0AC, 4) {
        li(ctx, S7, reg(ctx, V0));
        call_with(ctx, S3);
        PSX_CALL(ctx, FLAG_BIT_1, 0x8004A0B8);
    }
    PSX_RESUME(0x8004A0B8)
    PSX_BLOCK(ctx, 0x8004A0B8, 4) {
        CHARS_TRY(lhu_at(ctx, A0, S1, OTHER_FLAGS));
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne s7, v1; nop
        PSX_BRANCH(ctx, reg(ctx, S7) != reg(ctx, V1), 0x8004A0F4, 0x8004A0C0);
    }
    PSX_RESUME(0x8004A0C0)
    PSX_BLOCK(ctx, 0x8004A0C0, 3) {
        li(ctx, A1, reg(ctx, A0) & 2);
        steps(ctx, 2);  // bne a1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8004A128, 0x8004A0F4);
    }
    PSX_RESUME(0x8004A0F4)
    PSX_BLOCK(ctx, 0x8004A0F4, 2) {
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004A114, 0x8004A108);
    }
    PSX_RESUME(0x8004A108)
    PSX_BLOCK(ctx, 0x8004A108, 3) {
        li(ctx, A1, reg(ctx, A0) & 1);
        steps(ctx, 2);  // bne a1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, A1) != 0, 0x8004A128, 0x8004A114);
    }
    PSX_RESUME(0x8004A114)
    PSX_BLOCK(ctx, 0x8004A114, 3) {
        sb_at(ctx, ZERO, S1, WAIT);
        CHARS_TRY(set_command(ctx, 1));
        PSX_GOTO(ctx, 0x8004A128);
    }
    PSX_RESUME(0x8004A128)
    PSX_BLOCK(ctx, 0x8004A128, 2) {
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8004A280);
    }
    // Facing group: one draw; r mod 30 = 0 with the facings differing sets command 0x1D.
    PSX_RESUME(0x8004A130)
    PSX_BLOCK(ctx, 0x8004A130, 3) {
        li(ctx, S6, 1);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8004A138);
    }
    PSX_RESUME(0x8004A138)
    PSX_BLOCK(ctx, 0x8004A138, 13) {
        remainder(ctx, 30);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004A280, 0x8004A13C);
    }
    PSX_RESUME(0x8004A13C)
    PSX_BLOCK(ctx, 0x8004A13C, 5) {
        CHARS_TRY(lhu_at(ctx, V0, S4, OBJECT_FACING));
        CHARS_TRY(lhu_at(ctx, V1, S2, SIDE_FACING));
        steps(ctx, 3);  // nop; beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004A280, 0x8004A14C);
    }
    PSX_RESUME(0x8004A14C)
    PSX_BLOCK(ctx, 0x8004A14C, 5) {
        CHARS_TRY(set_command(ctx, 0x1D));
        sb_at(ctx, ZERO, S1, BUSY);
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8004A280);
    }
    // Countdown group: command 0x1C while the countdown runs, then as the gauge group.
    PSX_RESUME(0x8004A154)
    PSX_BLOCK(ctx, 0x8004A154, 3) {
        li(ctx, S6, 1);
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x8004A15C);
    }
    PSX_RESUME(0x8004A15C)
    PSX_BLOCK(ctx, 0x8004A15C, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004A178, 0x8004A164);
    }
    PSX_RESUME(0x8004A164)
    PSX_BLOCK(ctx, 0x8004A164, 2) {
        CHARS_TRY(set_command(ctx, 0x1C));
        PSX_GOTO(ctx, 0x8004A178);
    }
    // Gauge group: the chance s by level, then the conditions of command 0x5F in order.
    PSX_RESUME(0x8004A170)
    PSX_BLOCK(ctx, 0x8004A170, 1) {
        li(ctx, S6, 1);
        PSX_GOTO(ctx, 0x8004A178);
    }
    PSX_RESUME(0x8004A178)
    PSX_BLOCK(ctx, 0x8004A178, 3) {
        lbu_at(ctx, V1, S1, LEVEL);
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8004A1B4, 0x8004A180);
    }
    PSX_RESUME(0x8004A180)
    PSX_BLOCK(ctx, 0x8004A180, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004A1A0, 0x8004A188);
    }
    PSX_RESUME(0x8004A188)
    PSX_BLOCK(ctx, 0x8004A188, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004A1AC, 0x8004A1B4);
    }
    PSX_RESUME(0x8004A1A0)
    PSX_BLOCK(ctx, 0x8004A1A0, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8004A1A4);
    }
    PSX_RESUME(0x8004A1A4)
    PSX_BLOCK(ctx, 0x8004A1A4, 13) {
        remainder(ctx, 2);
        steps(ctx, 1);  // b
        li(ctx, S7, reg(ctx, V0));
        PSX_GOTO(ctx, 0x8004A1BC);
    }
    PSX_RESUME(0x8004A1AC)
    PSX_BLOCK(ctx, 0x8004A1AC, 2) {
        steps(ctx, 1);  // b
        li(ctx, S7, 1);
        PSX_GOTO(ctx, 0x8004A1BC);
    }
    PSX_RESUME(0x8004A1B4)
    PSX_BLOCK(ctx, 0x8004A1B4, 1) {
        li(ctx, S7, 0);
        PSX_GOTO(ctx, 0x8004A1BC);
    }
    PSX_RESUME(0x8004A1BC)
    PSX_BLOCK(ctx, 0x8004A1BC, 2) {
        steps(ctx, 2);  // beq s7, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x8004A280, 0x8004A1C4);
    }
    PSX_RESUME(0x8004A1C4)
    PSX_BLOCK(ctx, 0x8004A1C4, 3) {
        call_with(ctx, S2);
        PSX_CALL(ctx, GAUGE_FULL, 0x8004A1CC);
    }
    PSX_RESUME(0x8004A1CC)
    PSX_BLOCK(ctx, 0x8004A1CC, 2) {
        PSX_BRANCH(ctx, result_zero(ctx), 0x8004A280, 0x8004A1D4);
    }
    PSX_RESUME(0x8004A1D4)
    PSX_BLOCK(ctx, 0x8004A1D4, 3) {
        call_with(ctx, S2);
        PSX_CALL(ctx, MOTION_BYTE_SET, 0x8004A1DC);
    }
    PSX_RESUME(0x8004A1DC)
    PSX_BLOCK(ctx, 0x8004A1DC, 2) {
        PSX_BRANCH(ctx, result_zero(ctx), 0x8004A280, 0x8004A1EC);
    }
    PSX_RESUME(0x8004A1EC)
    PSX_BLOCK(ctx, 0x8004A1EC, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x8004A200);
    }
    PSX_RESUME(0x8004A200)
    PSX_BLOCK(ctx, 0x8004A200, 3) {
        li(ctx, V1, 1);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004A280, 0x8004A210);
    }
    PSX_RESUME(0x8004A210)
    PSX_BLOCK(ctx, 0x8004A210, 4) {
        CHARS_TRY(lhu_at(ctx, V0, S1, COMMAND));
        li(ctx, V1, 0x5F);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004A280, 0x8004A218);
    }
    PSX_RESUME(0x8004A218)
    PSX_BLOCK(ctx, 0x8004A218, 5) {
        lbu_at(ctx, V0, S1, FOUND_KIND);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) & 4);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004A280, 0x8004A220);
    }
    PSX_RESUME(0x8004A220)
    PSX_BLOCK(ctx, 0x8004A220, 5) {
        lbu_at(ctx, V0, S2, SIDE_DISTANCE);
        li(ctx, V1, 1);
        steps(ctx, 3);  // nop; bne v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != reg(ctx, V1), 0x8004A280, 0x8004A234);
    }
    PSX_RESUME(0x8004A234)
    PSX_BLOCK(ctx, 0x8004A234, 3) {
        call_with(ctx, S3);
        PSX_CALL(ctx, FLAG_BIT_2, 0x8004A238);
    }
    PSX_RESUME(0x8004A238)
    PSX_BLOCK(ctx, 0x8004A238, 2) {
        PSX_BRANCH(ctx, result_zero(ctx), 0x8004A280, 0x8004A24C);
    }
    PSX_RESUME(0x8004A24C)
    PSX_BLOCK(ctx, 0x8004A24C, 9) {
        CHARS_TRY(set_command(ctx, 0x5F));
        li(ctx, V0, 0xFFFFFFFF);
        CHARS_TRY(sw_at(ctx, V0, S1, STEP_WORD));
        sb_at(ctx, ZERO, S1, SCRIPT);
        sb_at(ctx, ZERO, S1, WAIT);
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, BUSY);
        steps(ctx, 1);  // b
        PSX_GOTO(ctx, 0x8004A280);
    }
    // Mark group.
    PSX_RESUME(0x8004A25C)
    PSX_BLOCK(ctx, 0x8004A25C, 6) {
        li(ctx, S6, 1);
        lbu_at(ctx, V0, S2, SIDE_MARKS);
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) | 0x20);
        steps(ctx, 1);  // b
        sb_at(ctx, V0, S2, SIDE_MARKS);
        PSX_GOTO(ctx, 0x8004A280);
    }
    // Hold group: command 0x43 unless it is already.
    PSX_RESUME(0x8004A264)
    PSX_BLOCK(ctx, 0x8004A264, 4) {
        CHARS_TRY(lhu_at(ctx, V0, S1, COMMAND));
        li(ctx, V1, 0x43);
        steps(ctx, 2);  // beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004A280, 0x8004A26C);
    }
    PSX_RESUME(0x8004A26C)
    PSX_BLOCK(ctx, 0x8004A26C, 4) {
        CHARS_TRY(sh_at(ctx, V1, S1, COMMAND));
        li(ctx, V0, 0xFFFFFFFF);
        CHARS_TRY(sw_at(ctx, V0, S1, STEP_WORD));
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8004A280);
    }
    // The command 5/9 step, from a flag count of 10.
    PSX_RESUME(0x8004A280)
    PSX_BLOCK(ctx, 0x8004A280, 4) {
        CHARS_TRY(lhu_at(ctx, V0, S1, FLAG_COUNT));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) < 10 ? 1 : 0);
        steps(ctx, 1);  // bne v0, zero
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004A334, 0x8004A288);
    }
    PSX_RESUME(0x8004A288)
    PSX_BLOCK(ctx, 0x8004A288, 5) {
        lbu_at(ctx, V0, S1, LATCH);
        li(ctx, V1, 1);
        steps(ctx, 3);  // nop; beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004A2C0, 0x8004A290);
    }
    PSX_RESUME(0x8004A290)
    PSX_BLOCK(ctx, 0x8004A290, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x8004A294);
    }
    PSX_RESUME(0x8004A294)
    PSX_BLOCK(ctx, 0x8004A294, 2) {
        PSX_BRANCH(ctx, !result_zero(ctx), 0x8004A2C0, 0x8004A2B0);
    }
    PSX_RESUME(0x8004A2B0)
    PSX_BLOCK(ctx, 0x8004A2B0, 5) {
        CHARS_TRY(lhu_at(ctx, V0, S3, SIDE_OTHER_COUNT));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) < 16 ? 1 : 0);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004A324, 0x8004A2C0);
    }
    PSX_RESUME(0x8004A2C0)
    PSX_BLOCK(ctx, 0x8004A2C0, 3) {
        call_with(ctx, S2);
        PSX_CALL(ctx, FLAG_BIT_80, 0x8004A2C8);
    }
    PSX_RESUME(0x8004A2C8)
    PSX_BLOCK(ctx, 0x8004A2C8, 2) {
        PSX_BRANCH(ctx, result_zero(ctx), 0x8004A324, 0x8004A2D0);
    }
    PSX_RESUME(0x8004A2D0)
    PSX_BLOCK(ctx, 0x8004A2D0, 5) {
        lbu_at(ctx, V0, S1, LATCH);
        li(ctx, V1, 1);
        steps(ctx, 3);  // nop; beq v0, v1; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == reg(ctx, V1), 0x8004A334, 0x8004A2D4);
    }
    PSX_RESUME(0x8004A2D4)
    PSX_BLOCK(ctx, 0x8004A2D4, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, COUNTDOWN_RUNNING, 0x8004A2DC);
    }
    PSX_RESUME(0x8004A2DC)
    PSX_BLOCK(ctx, 0x8004A2DC, 2) {
        PSX_BRANCH(ctx, !result_zero(ctx), 0x8004A334, 0x8004A2E4);
    }
    PSX_RESUME(0x8004A2E4)
    PSX_BLOCK(ctx, 0x8004A2E4, 4) {
        CHARS_TRY(set_command(ctx, 9));
        steps(ctx, 2);  // b; nop
        PSX_GOTO(ctx, 0x8004A334);
    }
    PSX_RESUME(0x8004A324)
    PSX_BLOCK(ctx, 0x8004A324, 7) {
        CHARS_TRY(set_command(ctx, 5));
        li(ctx, V0, 1);
        sb_at(ctx, V0, S1, LATCH);
        sb_at(ctx, ZERO, S1, BUSY);
        sb_at(ctx, ZERO, S1, SCRIPT);
        sb_at(ctx, ZERO, S1, WAIT);
        PSX_GOTO(ctx, 0x8004A334);
    }
    // Reacting variants only: the overlap search over the other side's objects.
    PSX_RESUME(0x8004A334)
    PSX_BLOCK(ctx, 0x8004A334, 2) {
        steps(ctx, 2);  // beq s6, zero; nop
        PSX_BRANCH(ctx, reg(ctx, S6) == 0, 0x8004A500, 0x8004A348);
    }
    PSX_RESUME(0x8004A348)
    PSX_BLOCK(ctx, 0x8004A348, 4) {
        li(ctx, S7, 0);
        li(ctx, A0, reg(ctx, S0) == 0 ? 1 : 0);  // sltiu: the other side
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, SIDE_OBJECT_TABLE, 0x8004A358);
    }
    PSX_RESUME(0x8004A358)
    PSX_BLOCK(ctx, 0x8004A358, 2) {
        li(ctx, S2, reg(ctx, V0));
        li(ctx, S3, 0);
        PSX_GOTO(ctx, 0x8004A360);
    }
    PSX_RESUME(0x8004A360)
    PSX_BLOCK(ctx, 0x8004A360, 4) {
        CHARS_TRY(lw_at(ctx, V0, S2, 0));
        steps(ctx, 3);  // nop; beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004A398, 0x8004A364);
    }
    PSX_RESUME(0x8004A364)
    PSX_BLOCK(ctx, 0x8004A364, 7) {
        li(ctx, V1, reg(ctx, S3) << 4);
        li(ctx, V1, reg(ctx, V1) + reg(ctx, S2));
        CHARS_TRY(lhu_at(ctx, V1, V1, SLOT_RECORDS + SLOT_FLAGS));
        steps(ctx, 1);  // nop
        li(ctx, V1, reg(ctx, V1) & 1);
        steps(ctx, 2);  // bne v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x8004A398, 0x8004A378);
    }
    PSX_RESUME(0x8004A378)
    PSX_BLOCK(ctx, 0x8004A378, 5) {
        overlap_args(ctx, V0);
        PSX_CALL(ctx, BOX_OVERLAP, 0x8004A38C);
    }
    PSX_RESUME(0x8004A38C)
    PSX_BLOCK(ctx, 0x8004A38C, 2) {
        PSX_BRANCH(ctx, result_zero(ctx), 0x8004A398, 0x8004A394);
    }
    PSX_RESUME(0x8004A394)
    PSX_BLOCK(ctx, 0x8004A394, 2) {
        CHARS_TRY(lw_at(ctx, S7, S2, 0));
        steps(ctx, 1);  // nop
        PSX_GOTO(ctx, 0x8004A398);
    }
    PSX_RESUME(0x8004A398)
    PSX_BLOCK(ctx, 0x8004A398, 5) {
        li(ctx, S3, reg(ctx, S3) + 1);
        li(ctx, S2, reg(ctx, S2) + 4);
        li(ctx, V0, sreg(ctx, S3) < static_cast<int32_t>(SLOTS) ? 1 : 0);
        steps(ctx, 2);  // bne v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x8004A360, 0x8004A3A8);
    }
    PSX_RESUME(0x8004A3A8)
    PSX_BLOCK(ctx, 0x8004A3A8, 5) {
        overlap_args(ctx, S5);
        PSX_CALL(ctx, BOX_OVERLAP, 0x8004A3D4);
    }
    PSX_RESUME(0x8004A3D4)
    PSX_BLOCK(ctx, 0x8004A3D4, 2) {
        PSX_BRANCH(ctx, result_zero(ctx), 0x8004A3E4, 0x8004A3DC);
    }
    PSX_RESUME(0x8004A3DC)
    PSX_BLOCK(ctx, 0x8004A3DC, 1) {
        li(ctx, S7, reg(ctx, S5));
        PSX_GOTO(ctx, 0x8004A3E4);
    }
    PSX_RESUME(0x8004A3E4)
    PSX_BLOCK(ctx, 0x8004A3E4, 4) {
        CHARS_TRY(sw_at(ctx, S7, GP, FOUND_OBJECT_GP));
        steps(ctx, 3);  // beq s7, zero; nop; nop
        PSX_BRANCH(ctx, reg(ctx, S7) == 0, 0x8004A500, 0x8004A3EC);
    }
    // The object's frame attributes and kind; the chances by level.
    PSX_RESUME(0x8004A3EC)
    PSX_BLOCK(ctx, 0x8004A3EC, 10) {
        CHARS_TRY(lw_at(ctx, V0, S7, OBJECT_FRAME));
        steps(ctx, 1);  // nop
        CHARS_TRY(lw_at(ctx, V0, V0, 0));
        steps(ctx, 1);  // nop
        CHARS_TRY(sw_at(ctx, V0, S1, ATTRIBUTES));
        lbu_at(ctx, V0, S7, 0);
        lbu_at(ctx, V1, S1, LEVEL);
        sb_at(ctx, V0, S1, FOUND_KIND);
        steps(ctx, 2);  // beq v1, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == 0, 0x8004A408, 0x8004A3F8);
    }
    PSX_RESUME(0x8004A3F8)
    PSX_BLOCK(ctx, 0x8004A3F8, 3) {
        li(ctx, V0, 1);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004A41C, 0x8004A400);
    }
    PSX_RESUME(0x8004A400)
    PSX_BLOCK(ctx, 0x8004A400, 3) {
        li(ctx, V0, 2);
        steps(ctx, 2);  // beq v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) == reg(ctx, V0), 0x8004A430, 0x8004A478);
    }
    PSX_RESUME(0x8004A408)
    PSX_BLOCK(ctx, 0x8004A408, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8004A414);
    }
    PSX_RESUME(0x8004A414)
    PSX_BLOCK(ctx, 0x8004A414, 6) {
        li(ctx, V0, reg(ctx, V0) & 3);
        li(ctx, V0, reg(ctx, V0) == 0 ? 1 : 0);
        CHARS_TRY(sw_at(ctx, V0, SP, REACT_FLAG));
        li(ctx, V0, 1);
        steps(ctx, 1);  // b
        CHARS_TRY(sw_at(ctx, V0, SP, PRESS_FLAG));
        PSX_GOTO(ctx, 0x8004A478);
    }
    PSX_RESUME(0x8004A41C)
    PSX_BLOCK(ctx, 0x8004A41C, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8004A420);
    }
    PSX_RESUME(0x8004A420)
    PSX_BLOCK(ctx, 0x8004A420, 5) {
        li(ctx, V0, reg(ctx, V0) & 1);
        CHARS_TRY(sw_at(ctx, V0, SP, REACT_FLAG));
        li(ctx, V0, 1);
        steps(ctx, 1);  // b
        CHARS_TRY(sw_at(ctx, V0, SP, PRESS_FLAG));
        PSX_GOTO(ctx, 0x8004A478);
    }
    PSX_RESUME(0x8004A430)
    PSX_BLOCK(ctx, 0x8004A430, 2) {
        steps(ctx, 2);  // jal; nop
        PSX_CALL(ctx, RANDOM, 0x8004A438);
    }
    PSX_RESUME(0x8004A438)
    PSX_BLOCK(ctx, 0x8004A438, 15) {
        remainder(ctx, 30);
        li(ctx, V0, reg(ctx, V0) != 0 ? 1 : 0);
        CHARS_TRY(sw_at(ctx, V0, SP, PRESS_FLAG));
        li(ctx, V0, 1);
        CHARS_TRY(sw_at(ctx, V0, SP, REACT_FLAG));
        PSX_GOTO(ctx, 0x8004A478);
    }
    // React: command 0x1B or 0x1C from the attribute bits; press: the back bit and the stamp.
    PSX_RESUME(0x8004A478)
    PSX_BLOCK(ctx, 0x8004A478, 5) {
        CHARS_TRY(lw_at(ctx, V1, SP, REACT_FLAG));
        li(ctx, V0, 1);
        steps(ctx, 3);  // nop; bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8004A500, 0x8004A488);
    }
    PSX_RESUME(0x8004A488)
    PSX_BLOCK(ctx, 0x8004A488, 6) {
        CHARS_TRY(lw_at(ctx, V1, S1, ATTRIBUTES));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V1) & 0x400);
        steps(ctx, 1);  // beq v0, zero
        const bool clear = reg(ctx, V0) == 0;
        li(ctx, A0, 0x1B);
        steps(ctx, 1);  // spare: estimate
        PSX_BRANCH(ctx, clear, 0x8004A49C, 0x8004A4A8);
    }
    PSX_RESUME(0x8004A49C)
    PSX_BLOCK(ctx, 0x8004A49C, 4) {
        li(ctx, V0, reg(ctx, V1) & 0x800);
        steps(ctx, 2);  // beq v0, zero; nop
        li(ctx, A0, 0x1C);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x8004A500, 0x8004A4A8);
    }
    PSX_RESUME(0x8004A4A8)
    PSX_BLOCK(ctx, 0x8004A4A8, 7) {
        CHARS_TRY(sh_at(ctx, A0, S1, COMMAND));
        sb_at(ctx, ZERO, S1, WAIT);
        sb_at(ctx, ZERO, S1, BUSY);
        CHARS_TRY(lw_at(ctx, V1, SP, PRESS_FLAG));
        li(ctx, V0, 1);
        steps(ctx, 2);  // bne v1, v0; nop
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, V0), 0x8004A500, 0x8004A4C4);
    }
    PSX_RESUME(0x8004A4C4)
    PSX_BLOCK(ctx, 0x8004A4C4, 13) {
        steps(ctx, RECORD_ADDRESS);
        set(ctx, A0, INPUT_RECORDS + INPUT_RECORD_SIZE * reg(ctx, S0));
        CHARS_TRY(lw_at(ctx, V0, GP, FRAME_COUNT_GP));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) - 5);
        CHARS_TRY(sw_at(ctx, V0, A0, INPUT_STAMP));
        CHARS_TRY(lhu_at(ctx, V0, A0, INPUT_BUTTONS));
        steps(ctx, 1);  // nop
        li(ctx, V0, reg(ctx, V0) | 0x8000);
        CHARS_TRY(sh_at(ctx, V0, A0, INPUT_BUTTONS));
        PSX_GOTO(ctx, 0x8004A500);
    }
    PSX_RESUME(0x8004A500)
    PSX_BLOCK(ctx, 0x8004A500, 12) {
        sb_at(ctx, S6, S1, REACTION);
        CHARS_TRY(load_regs(ctx, here(), SAVES, {S0, S1, S2, S3, S4, S5, S6, S7, RA}));
        steps(ctx, 1);  // jr ra
        close_frame(ctx, FRAME);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
