// The side position history for after-images: while the side's after-image flags are set, the
// side object's position goes into a 5-slot and a 7-slot ring of the side record; each index is
// brought into its range before use and left on the oldest slot.
#include "characters.h"

namespace game_characters {

using namespace rk;

namespace {

constexpr uint32_t OBJECT_POOL = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr int16_t AFTER_IMAGE_FLAGS = 0xED;
constexpr int16_t OBJECT_X = 0x10;

struct Ring {
    int16_t index, xs, ys;
    uint32_t slots;
};
constexpr Ring RING_5 = {0xFA, 0x8C, 0xA0, 5}, RING_7 = {0xFB, 0xB4, 0xD0, 7};

// estimate: the record and object addresses from the side (shifts and adds, 5 each).
constexpr uint32_t SIDE_ADDRESSES = 10;
// estimate: the compiler's divide checks (zero and overflow tests with their breaks).
constexpr uint32_t DIVIDE_CHECKS = 8;
// estimate: slot address arithmetic per ring (scale, adds, spare moves).
constexpr uint32_t RING_ARITHMETIC = 8;

// t0 := r mod slots (div, checks, mfhi).
void modulo(CPUState* ctx, uint32_t r, uint32_t slots)
{
    li(ctx, T1, slots);
    rk::div(ctx, r, T1);
    steps(ctx, DIVIDE_CHECKS);
    mfhi(ctx, T0);
}

// One ring: index reduced and stored, position written at it, index + 1 reduced and stored.
// a1 = side record, a2 = side object. 38 instructions.
bool record_ring(CPUState* ctx, const Ring& ring)
{
    lbu_at(ctx, V0, A1, ring.index);
    modulo(ctx, V0, ring.slots);
    sb_at(ctx, T0, A1, ring.index);
    steps(ctx, RING_ARITHMETIC);
    set(ctx, V1, reg(ctx, A1) + 4 * reg(ctx, T0));
    if (!lw_at(ctx, V0, A2, OBJECT_X) || !sw_at(ctx, V0, V1, ring.xs))
        return false;
    if (!lw_at(ctx, V0, A2, OBJECT_Y) || !sw_at(ctx, V0, V1, ring.ys))
        return false;
    li(ctx, V0, reg(ctx, T0) + 1);
    modulo(ctx, V0, ring.slots);
    sb_at(ctx, T0, A1, ring.index);
    return true;
}

} // namespace

// a0 = side.
//@psx routine game_characters::record_position 0x8004785C:0x170
//@psx game 0x8004785C game_characters::record_position
//@psx game-resume 0x80047890 game_characters::record_position
//@psx game-resume 0x800479C4 game_characters::record_position
void record_position(CPUState* ctx)
{
    PSX_ROUTINE(ctx, RECORD_POSITION)
    PSX_BLOCK(ctx, 0x8004785C, 13) {
        steps(ctx, SIDE_ADDRESSES);
        set(ctx, A1, SIDE_RECORDS + SIDE_RECORD_SIZE * reg(ctx, A0));
        set(ctx, A2, OBJECT_POOL + OBJECT_SIZE * reg(ctx, A0));
        lbu_at(ctx, V0, A1, AFTER_IMAGE_FLAGS);
        steps(ctx, 2);  // beq v0, zero; nop
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x800479C4, 0x80047890);
    }
    PSX_RESUME(0x80047890)
    PSX_BLOCK(ctx, 0x80047890, 77) {
        CHARS_TRY(record_ring(ctx, RING_5));
        CHARS_TRY(record_ring(ctx, RING_7));
        steps(ctx, 1);  // spare: estimate
        PSX_GOTO(ctx, 0x800479C4);
    }
    PSX_RESUME(0x800479C4)
    PSX_BLOCK(ctx, 0x800479C4, 2) {
        steps(ctx, 2);  // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace game_characters
