// Actuator send enables under the power budget: with a capability description each active
// actuator (table order) is granted while the total of both ports stays at 60 or below; without
// one, fixed rules by controller kind. s0 = record, s1 = n, s2 = t, s3 = the entry, s4 = the
// value mask, s5 = i.
#include "pad_library.h"

namespace sdk_pad {

using namespace rk;

namespace {

int32_t signed_word(uint32_t value) { return static_cast<int32_t>(value); }

// The rest of the block's estimated instructions (moves, branches, delay slots).
void fill(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

constexpr uint32_t POWER_LIMIT = 60;
constexpr uint32_t FIXED_COST = 10;
constexpr uint32_t POSITIONS = 6;
constexpr uint32_t ACT_ENTRY_SIZE = 5;

bool kind_with_fixed_pair(uint32_t kind) { return kind == 4 || kind == 5 || kind == 7; }

// v0 = the byte at (word at s0 + table) + index
bool record_byte(CPUState* ctx, int16_t table, uint32_t index)
{
    if (!lw(ctx, here(), V0, S0, table))
        return false;
    li(ctx, V0, reg(ctx, V0) + index, mask(V0));
    lb(ctx, V0, V0, 0, false);
    return true;
}

void enable(CPUState* ctx, uint32_t position)
{
    li(ctx, V1, 1);
    sb(ctx, here(), V1, S0, static_cast<int16_t>(REC_SEND_ENABLES + position));
}

} // namespace

//@psx routine sdk_pad::send_enables 0x80071224:0x27C
//@psx game 0x80071224 sdk_pad::send_enables
//@psx game-resume 0x80071240 sdk_pad::send_enables
//@psx game-resume 0x80071250 sdk_pad::send_enables
//@psx game-resume 0x80071260 sdk_pad::send_enables
//@psx game-resume 0x80071274 sdk_pad::send_enables
//@psx game-resume 0x80071278 sdk_pad::send_enables
//@psx game-resume 0x80071288 sdk_pad::send_enables
//@psx game-resume 0x80071290 sdk_pad::send_enables
//@psx game-resume 0x800712AC sdk_pad::send_enables
//@psx game-resume 0x800712B0 sdk_pad::send_enables
//@psx game-resume 0x800712C0 sdk_pad::send_enables
//@psx game-resume 0x800712D0 sdk_pad::send_enables
//@psx game-resume 0x800712E4 sdk_pad::send_enables
//@psx game-resume 0x800712F8 sdk_pad::send_enables
//@psx game-resume 0x80071300 sdk_pad::send_enables
//@psx game-resume 0x8007132C sdk_pad::send_enables
//@psx game-resume 0x80071338 sdk_pad::send_enables
//@psx game-resume 0x80071340 sdk_pad::send_enables
//@psx game-resume 0x80071344 sdk_pad::send_enables
//@psx game-resume 0x8007134C sdk_pad::send_enables
//@psx game-resume 0x8007135C sdk_pad::send_enables
//@psx game-resume 0x8007136C sdk_pad::send_enables
//@psx game-resume 0x80071370 sdk_pad::send_enables
//@psx game-resume 0x80071380 sdk_pad::send_enables
//@psx game-resume 0x80071394 sdk_pad::send_enables
//@psx game-resume 0x8007139C sdk_pad::send_enables
//@psx game-resume 0x800713B4 sdk_pad::send_enables
//@psx game-resume 0x800713BC sdk_pad::send_enables
//@psx game-resume 0x800713CC sdk_pad::send_enables
//@psx game-resume 0x800713E0 sdk_pad::send_enables
//@psx game-resume 0x800713FC sdk_pad::send_enables
//@psx game-resume 0x80071410 sdk_pad::send_enables
//@psx game-resume 0x8007142C sdk_pad::send_enables
//@psx game-resume 0x80071450 sdk_pad::send_enables
//@psx game-resume 0x80071460 sdk_pad::send_enables
//@psx game-resume 0x80071468 sdk_pad::send_enables
//@psx game-resume 0x80071478 sdk_pad::send_enables
//@psx game-resume 0x80071480 sdk_pad::send_enables
//@psx game-resume 0x80071490 sdk_pad::send_enables
void send_enables(CPUState* ctx)
{
    PSX_ROUTINE(ctx, SEND_ENABLES)
    // frame; zero-fill the six enables
    PSX_BLOCK(ctx, 0x80071224, 11) {
        step(ctx, mask(SP));
        set(ctx, SP, reg(ctx, SP) - 48);
        for (uint32_t r : {S0, S1, S2, S3, S4, S5})
            if (!sw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
                PSX_LEAVE();
        if (!sw(ctx, here(), RA, SP, 40))
            PSX_LEAVE();
        li(ctx, S0, reg(ctx, A0), mask(S0, A0));
        li(ctx, A0, reg(ctx, S0) + REC_SEND_ENABLES, mask(A0, S0));
        li(ctx, A1, POSITIONS);
        PSX_CALL(ctx, CALL_ZERO_FILL, 0x80071240);
    }
    // no identifier -> fixed rules
    PSX_RESUME(0x80071240)
    PSX_BLOCK(ctx, 0x80071240, 4) {
        if (!lh(ctx, here(), V0, S0, REC_ID_CURRENT, false))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80071380, 0x80071250);
    }
    PSX_RESUME(0x80071250)
    PSX_BLOCK(ctx, 0x80071250, 4) {
        if (!lw(ctx, here(), V0, S0, REC_ACT_VALUES))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80071380, 0x80071260);
    }
    // n = min(value count, 6)
    PSX_RESUME(0x80071260)
    PSX_BLOCK(ctx, 0x80071260, 5) {
        lb(ctx, S1, S0, REC_ACT_VALUE_COUNT, false);
        if (reg(ctx, S1) > POSITIONS)
            set(ctx, S1, POSITIONS);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071274);
    }
    PSX_RESUME(0x80071274)
    PSX_BLOCK(ctx, 0x80071274, 1) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80071278);
    }
    // no actuators -> return
    PSX_RESUME(0x80071278)
    PSX_BLOCK(ctx, 0x80071278, 4) {
        lb(ctx, V0, S0, REC_ACT_COUNT, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 0, 0x80071490, 0x80071288);
    }
    PSX_RESUME(0x80071288)
    PSX_BLOCK(ctx, 0x80071288, 2) {
        li(ctx, S2, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071290);
    }
    // actuator t: s3 = its entry; on/off when byte 2 is 0
    PSX_RESUME(0x80071290)
    PSX_BLOCK(ctx, 0x80071290, 7) {
        if (!lw(ctx, here(), S3, S0, REC_ACT_TABLE))
            PSX_LEAVE();
        li(ctx, S3, reg(ctx, S3) + ACT_ENTRY_SIZE * reg(ctx, S2), mask(S3, S2));
        lb(ctx, V0, S3, 2, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) != 0, 0x800712B0, 0x800712AC);
    }
    PSX_RESUME(0x800712AC)
    PSX_BLOCK(ctx, 0x800712AC, 1) {
        li(ctx, S4, 1);
        PSX_GOTO(ctx, 0x800712C0);
    }
    PSX_RESUME(0x800712B0)
    PSX_BLOCK(ctx, 0x800712B0, 4) {
        li(ctx, S4, 0xFF);
        fill(ctx);
        PSX_GOTO(ctx, 0x800712C0);
    }
    PSX_RESUME(0x800712C0)
    PSX_BLOCK(ctx, 0x800712C0, 4) {
        li(ctx, S5, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x800712D0);
    }
    // active scan: past n -> not active
    PSX_RESUME(0x800712D0)
    PSX_BLOCK(ctx, 0x800712D0, 5) {
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S5)) >= signed_word(reg(ctx, S1)), 0x80071344, 0x800712E4);
    }
    // map[i] != t -> next position
    PSX_RESUME(0x800712E4)
    PSX_BLOCK(ctx, 0x800712E4, 5) {
        li(ctx, V1, reg(ctx, S0) + reg(ctx, S5), mask(V1, S0, S5));
        lb(ctx, V1, V1, REC_ACT_MAP, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != reg(ctx, S2), 0x80071300, 0x800712F8);
    }
    PSX_RESUME(0x800712F8)
    PSX_BLOCK(ctx, 0x800712F8, 3) {
        if (!record_byte(ctx, REC_ACT_VALUES, reg(ctx, S5)))
            PSX_LEAVE();
        PSX_BRANCH(ctx, (reg(ctx, V0) & reg(ctx, S4)) != 0, 0x8007132C, 0x80071300);
    }
    PSX_RESUME(0x80071300)
    PSX_BLOCK(ctx, 0x80071300, 11) {
        li(ctx, S5, reg(ctx, S5) + 1, mask(S5));
        fill(ctx);
        PSX_GOTO(ctx, 0x800712D0);
    }
    // active: total + power figure
    PSX_RESUME(0x8007132C)
    PSX_BLOCK(ctx, 0x8007132C, 3) {
        if (!lw(ctx, here(), V0, AT, at_word(ctx, POWER_TOTAL)))
            PSX_LEAVE();
        lb(ctx, V1, S3, 3, false);
        li(ctx, V0, reg(ctx, V0) + reg(ctx, V1), mask(V0, V1));
        PSX_GOTO(ctx, 0x80071338);
    }
    PSX_RESUME(0x80071338)
    PSX_BLOCK(ctx, 0x80071338, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) > POWER_LIMIT, 0x80071344, 0x80071340);
    }
    PSX_RESUME(0x80071340)
    PSX_BLOCK(ctx, 0x80071340, 1) {
        if (!sw(ctx, here(), V0, AT, at_word(ctx, POWER_TOTAL)))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x8007134C);
    }
    PSX_RESUME(0x80071344)
    PSX_BLOCK(ctx, 0x80071344, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80071370);
    }
    // grant: every position i < n with map[i] = t
    PSX_RESUME(0x8007134C)
    PSX_BLOCK(ctx, 0x8007134C, 4) {
        li(ctx, S5, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x8007135C);
    }
    PSX_RESUME(0x8007135C)
    PSX_BLOCK(ctx, 0x8007135C, 4) {
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S5)) >= signed_word(reg(ctx, S1)), 0x80071370, 0x8007136C);
    }
    PSX_RESUME(0x8007136C)
    PSX_BLOCK(ctx, 0x8007136C, 5) {
        li(ctx, V1, reg(ctx, S0) + reg(ctx, S5), mask(V1, S0, S5));
        lb(ctx, V1, V1, REC_ACT_MAP, false);
        if (reg(ctx, V1) == reg(ctx, S2))
            enable(ctx, reg(ctx, S5));
        li(ctx, S5, reg(ctx, S5) + 1, mask(S5));
        fill(ctx);
        PSX_GOTO(ctx, 0x8007135C);
    }
    // next actuator
    PSX_RESUME(0x80071370)
    PSX_BLOCK(ctx, 0x80071370, 4) {
        li(ctx, S2, reg(ctx, S2) + 1, mask(S2));
        lb(ctx, V0, S0, REC_ACT_COUNT, false);
        fill(ctx);
        PSX_BRANCH(ctx, signed_word(reg(ctx, S2)) < signed_word(reg(ctx, V0)), 0x80071290, 0x80071490);
    }
    // fixed rules: kinds 4, 5, 7
    PSX_RESUME(0x80071380)
    PSX_BLOCK(ctx, 0x80071380, 5) {
        lb(ctx, V0, S0, REC_KIND, false);
        fill(ctx);
        PSX_BRANCH(ctx, kind_with_fixed_pair(reg(ctx, V0)), 0x80071394, 0x800713FC);
    }
    PSX_RESUME(0x80071394)
    PSX_BLOCK(ctx, 0x80071394, 2) {
        if (!lh(ctx, here(), V1, S0, REC_ID_CURRENT, false))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80071410, 0x8007139C);
    }
    PSX_RESUME(0x8007139C)
    PSX_BLOCK(ctx, 0x8007139C, 6) {
        lb(ctx, V1, S0, REC_ACT_VALUE_COUNT, false);
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) < 2, 0x80071410, 0x800713B4);
    }
    PSX_RESUME(0x800713B4)
    PSX_BLOCK(ctx, 0x800713B4, 3) {
        if (!record_byte(ctx, REC_ACT_VALUES, 0))
            PSX_LEAVE();
        PSX_BRANCH(ctx, (reg(ctx, V0) & 0xC0) != 0x40, 0x80071490, 0x800713BC);
    }
    PSX_RESUME(0x800713BC)
    PSX_BLOCK(ctx, 0x800713BC, 4) {
        if (!record_byte(ctx, REC_ACT_VALUES, 1))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, (reg(ctx, V0) & 1) == 0, 0x80071490, 0x800713CC);
    }
    PSX_RESUME(0x800713CC)
    PSX_BLOCK(ctx, 0x800713CC, 5) {
        if (!lw(ctx, here(), V0, AT, at_word(ctx, POWER_TOTAL)))
            PSX_LEAVE();
        li(ctx, V0, reg(ctx, V0) + FIXED_COST, mask(V0));
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) > POWER_LIMIT, 0x80071490, 0x800713E0);
    }
    PSX_RESUME(0x800713E0)
    PSX_BLOCK(ctx, 0x800713E0, 7) {
        enable(ctx, 0);
        sb(ctx, here(), V1, S0, static_cast<int16_t>(REC_SEND_ENABLES + 1));
        if (!sw(ctx, here(), V0, AT, at_word(ctx, POWER_TOTAL)))
            PSX_LEAVE();
        fill(ctx);
        PSX_GOTO(ctx, 0x80071490);
    }
    // kind 3: position 0 only
    PSX_RESUME(0x800713FC)
    PSX_BLOCK(ctx, 0x800713FC, 5) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V0) == 3, 0x80071468, 0x80071478);
    }
    // with a description: nothing
    PSX_RESUME(0x80071410)
    PSX_BLOCK(ctx, 0x80071410, 7) {
        if (!lh(ctx, here(), V1, S0, REC_ID_CURRENT, false))
            PSX_LEAVE();
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, V1) != 0, 0x80071490, 0x8007142C);
    }
    PSX_RESUME(0x8007142C)
    PSX_BLOCK(ctx, 0x8007142C, 9) {
        li(ctx, S5, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071450);
    }
    // all six enabled
    PSX_RESUME(0x80071450)
    PSX_BLOCK(ctx, 0x80071450, 4) {
        enable(ctx, reg(ctx, S5));
        li(ctx, S5, reg(ctx, S5) + 1, mask(S5));
        fill(ctx);
        PSX_GOTO(ctx, 0x80071460);
    }
    PSX_RESUME(0x80071460)
    PSX_BLOCK(ctx, 0x80071460, 2) {
        fill(ctx);
        PSX_BRANCH(ctx, reg(ctx, S5) < POSITIONS, 0x80071450, 0x80071490);
    }
    PSX_RESUME(0x80071468)
    PSX_BLOCK(ctx, 0x80071468, 4) {
        enable(ctx, 0);
        fill(ctx);
        PSX_GOTO(ctx, 0x80071490);
    }
    PSX_RESUME(0x80071478)
    PSX_BLOCK(ctx, 0x80071478, 2) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80071480);
    }
    PSX_RESUME(0x80071480)
    PSX_BLOCK(ctx, 0x80071480, 4) {
        fill(ctx);
        PSX_GOTO(ctx, 0x80071410);
    }
    PSX_RESUME(0x80071490)
    PSX_BLOCK(ctx, 0x80071490, 9) {
        if (!lw(ctx, here(), RA, SP, 40))
            PSX_LEAVE();
        for (uint32_t r : {S5, S4, S3, S2, S1, S0})
            if (!lw(ctx, here(), r, SP, static_cast<int16_t>(16 + 4 * (r - S0))))
                PSX_LEAVE();
        fill(ctx);
        set(ctx, SP, reg(ctx, SP) + 48);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace sdk_pad
