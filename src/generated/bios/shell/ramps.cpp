// Ramp presets, the colour blend, and the callback the vertical-blank wait runs while it polls.
#include "shell_kit.h"

using namespace shell;

namespace {

// Ramp table: 7 entries of 24 bytes; start +0, target +4 (colour: half-word R G, byte B at +6),
// live-variable address +8, progress +12, step +16, kind +20.
constexpr int16_t RAMP_TABLE = 0x3C74, RAMP_ENTRY = 24;
constexpr int16_t R_START = 0, R_TARGET = 4, R_TARGET_B = 6, R_LIVE = 8, R_PROGRESS = 12, R_STEP = 16;
constexpr int16_t RAMP_UNIT = 0x4DD4;

constexpr int16_t entry(int e, int16_t field) { return static_cast<int16_t>(RAMP_TABLE + RAMP_ENTRY * e + field); }

constexpr uint32_t CD_SERVICE_STEP = 0x80030DB0, MUSIC_TICK = 0x80032798;

} // namespace

// Preset loader: a0 = preset. v1 = the variable page, a2 = ramp_unit; touches no t register
// and no stack. Presets 3 and 4 store the colour targets from a1 (0xFFFF for white, whose low
// byte is the blue 0xFF; zero for black).
//@psx routine ZozoDIRA_func_1FC0C110
//@psx bios 0x1FC0C110 ZozoDIRA_func_1FC0C110
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C19C
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C1A8
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C1B4
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C1BC
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C1D4
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C1F4
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C210
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C240
//@psx cont ZozoDIRA_func_1FC0C110 0x1FC0C110 0xBFC0C280
void ZozoDIRA_func_1FC0C110(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C110)
    PSX_BLOCK(ctx, 0x80031C10, 35) {                    // entries 0-5 restart from their live values
        steps(ctx, 1);                                  // lui v1, 0x8004
        set(ctx, V1, VAR_PAGE);
        if (!lw(ctx, 0x80031C14, A2, V1, RAMP_UNIT))
            PSX_LEAVE();
        steps(ctx, 1);                                  // nop (load delay)
        uint32_t pc = 0x80031C1C;
        for (int e = 0; e < 6; ++e) {
            if (!lw(ctx, pc, A1, V1, entry(e, R_LIVE)) || !lw(ctx, pc + 4, V0, A1, 0) ||
                !sw(ctx, pc + 8, V0, V1, entry(e, R_START)) || !sw(ctx, pc + 12, ZERO, V1, entry(e, R_PROGRESS)))
                PSX_LEAVE();
            pc += 16;
            if (e != 2) {
                if (!sw(ctx, pc, A2, V1, entry(e, R_STEP)))
                    PSX_LEAVE();
                pc += 4;
            }
        }
        rest(ctx);                                      // li v0, 3; beq a0, v0; li a1, 0xFFFF
        const bool three = reg(ctx, A0) == 3;
        set(ctx, V0, 3);
        set(ctx, A1, 0xFFFF);
        PSX_BRANCH(ctx, three, 0xBFC0C240, 0xBFC0C19C);
    }
    PSX_RESUME(0xBFC0C19C)
    PSX_BLOCK(ctx, 0x80031C9C, 3) {
        rest(ctx);                                      // li v0, 4; beq a0, v0; nop
        set(ctx, V0, 4);
        PSX_BRANCH(ctx, reg(ctx, A0) == 4, 0xBFC0C280, 0xBFC0C1A8);
    }
    PSX_RESUME(0xBFC0C1A8)
    PSX_BLOCK(ctx, 0x80031CA8, 3) {
        rest(ctx);                                      // li v0, 1; beq a0, v0; li v0, 2
        const bool one = reg(ctx, A0) == 1;
        set(ctx, V0, 2);
        PSX_BRANCH(ctx, one, 0xBFC0C1F4, 0xBFC0C1B4);
    }
    PSX_RESUME(0xBFC0C1B4)
    PSX_BLOCK(ctx, 0x80031CB4, 2) {
        rest(ctx);                                      // beq a0, v0; li v0, 0x4000
        const bool two = reg(ctx, A0) == reg(ctx, V0);
        set(ctx, V0, 0x4000);
        PSX_BRANCH(ctx, two, 0xBFC0C210, 0xBFC0C1BC);
    }
    PSX_RESUME(0xBFC0C1BC)                              // preset 0 (and any other number)
    PSX_BLOCK(ctx, 0x80031CBC, 6) {
        if (!sh(ctx, 0x80031CBC, V0, V1, entry(0, R_TARGET)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V0, 0x5B);
        sb(ctx, 0x80031CC4, V0, V1, entry(0, R_TARGET_B));
        steps(ctx, 1);
        set(ctx, V0, 0xDC9C);
        if (!sh(ctx, 0x80031CCC, V0, V1, entry(1, R_TARGET)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V0, 0xDA);
    }
    [[fallthrough]];
    PSX_RESUME(0xBFC0C1D4)                              // entry 1's blue from v0, scalar targets
    PSX_BLOCK(ctx, 0x80031CD4, 8) {                     // of presets 0 and 1
        sb(ctx, 0x80031CD4, V0, V1, entry(1, R_TARGET_B));
        steps(ctx, 1);
        set(ctx, V0, 0x3000);
        if (!sw(ctx, 0x80031CDC, V0, V1, entry(3, R_TARGET)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V0, 0x2AAA);
        if (!sw(ctx, 0x80031CE4, V0, V1, entry(4, R_TARGET)))
            PSX_LEAVE();
        steps(ctx, 2);                                  // li v0, 0x2000; jr ra
        set(ctx, V0, 0x2000);
        if (!sw(ctx, 0x80031CF0, V0, V1, entry(5, R_TARGET)))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0C1F4)                              // preset 1
    PSX_BLOCK(ctx, 0x80031CF4, 7) {
        steps(ctx, 1);
        set(ctx, V0, 0x5B24);
        if (!sh(ctx, 0x80031CF8, V0, V1, entry(0, R_TARGET)))
            PSX_LEAVE();
        sb(ctx, 0x80031CFC, ZERO, V1, entry(0, R_TARGET_B));
        steps(ctx, 1);
        set(ctx, V0, 0xE098);
        if (!sh(ctx, 0x80031D04, V0, V1, entry(1, R_TARGET)))
            PSX_LEAVE();
        rest(ctx);                                      // b; li v0, 0x9B
        set(ctx, V0, 0x9B);
        PSX_GOTO(ctx, 0xBFC0C1D4);
    }
    PSX_RESUME(0xBFC0C210)                              // preset 2
    PSX_BLOCK(ctx, 0x80031D10, 12) {
        steps(ctx, 1);
        set(ctx, V0, 0x123C);
        if (!sh(ctx, 0x80031D14, V0, V1, entry(0, R_TARGET)))
            PSX_LEAVE();
        sb(ctx, 0x80031D18, ZERO, V1, entry(0, R_TARGET_B));
        steps(ctx, 1);
        set(ctx, V0, 0x9CDC);
        if (!sh(ctx, 0x80031D20, V0, V1, entry(1, R_TARGET)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V0, 0x9C);
        sb(ctx, 0x80031D28, V0, V1, entry(1, R_TARGET_B));
        if (!sw(ctx, 0x80031D2C, ZERO, V1, entry(3, R_TARGET)))
            PSX_LEAVE();
        steps(ctx, 1);
        set(ctx, V0, 0x0AAA);
        if (!sw(ctx, 0x80031D34, V0, V1, entry(4, R_TARGET)))
            PSX_LEAVE();
        steps(ctx, 1);                                  // jr ra
        if (!sw(ctx, 0x80031D3C, ZERO, V1, entry(5, R_TARGET)))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0C240)                              // preset 3: white at a quarter pace, entry 6
    PSX_BLOCK(ctx, 0x80031D40, 16) {                    // starts, the scalars stop
        steps(ctx, 1);                                  // sra a0, a2, 2
        set(ctx, A0, static_cast<uint32_t>(sreg(ctx, A2) >> 2));
        if (!sw(ctx, 0x80031D44, A0, V1, entry(6, R_STEP)) || !sw(ctx, 0x80031D48, A0, V1, entry(0, R_STEP)) ||
            !sw(ctx, 0x80031D4C, A0, V1, entry(1, R_STEP)) || !sw(ctx, 0x80031D50, A0, V1, entry(2, R_STEP)) ||
            !sw(ctx, 0x80031D54, ZERO, V1, entry(3, R_STEP)) || !sw(ctx, 0x80031D58, ZERO, V1, entry(4, R_STEP)) ||
            !sw(ctx, 0x80031D5C, ZERO, V1, entry(5, R_STEP)) || !sh(ctx, 0x80031D60, A1, V1, entry(0, R_TARGET)) ||
            !sh(ctx, 0x80031D64, A1, V1, entry(1, R_TARGET)) || !sh(ctx, 0x80031D68, A1, V1, entry(2, R_TARGET)))
            PSX_LEAVE();
        sb(ctx, 0x80031D6C, A1, V1, entry(0, R_TARGET_B));
        sb(ctx, 0x80031D70, A1, V1, entry(1, R_TARGET_B));
        sb(ctx, 0x80031D74, A1, V1, entry(2, R_TARGET_B));
        rest(ctx);                                      // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_RESUME(0xBFC0C280)                              // preset 4: black at a quarter pace
    PSX_BLOCK(ctx, 0x80031D80, 11) {
        if (!sh(ctx, 0x80031D80, ZERO, V1, entry(0, R_TARGET)) || !sh(ctx, 0x80031D84, ZERO, V1, entry(1, R_TARGET)) ||
            !sh(ctx, 0x80031D88, ZERO, V1, entry(2, R_TARGET)))
            PSX_LEAVE();
        sb(ctx, 0x80031D8C, ZERO, V1, entry(0, R_TARGET_B));
        sb(ctx, 0x80031D90, ZERO, V1, entry(1, R_TARGET_B));
        sb(ctx, 0x80031D94, ZERO, V1, entry(2, R_TARGET_B));
        steps(ctx, 1);                                  // sra a1, a2, 2
        set(ctx, A1, static_cast<uint32_t>(sreg(ctx, A2) >> 2));
        if (!sw(ctx, 0x80031D9C, A1, V1, entry(0, R_STEP)) || !sw(ctx, 0x80031DA0, A1, V1, entry(1, R_STEP)))
            PSX_LEAVE();
        steps(ctx, 1);                                  // jr ra
        if (!sw(ctx, 0x80031DA8, A1, V1, entry(2, R_STEP)))
            PSX_LEAVE();
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

// Vertical-blank wait callback: the CD service step with no retry delay, then the music tick
// as a tail call.
//@psx routine ZozoDIRA_func_1FC0C2AC
//@psx bios 0x1FC0C2AC ZozoDIRA_func_1FC0C2AC
//@psx cont ZozoDIRA_func_1FC0C2AC 0x1FC0C2AC 0xBFC0C2BC
void ZozoDIRA_func_1FC0C2AC(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C2AC)
    PSX_BLOCK(ctx, 0x80031DAC, 4) {
        steps(ctx, 1);                                  // addiu sp, sp, -24
        set(ctx, SP, reg(ctx, SP) - 24);
        if (!sw(ctx, 0x80031DB0, RA, SP, 20))
            PSX_LEAVE();
        rest(ctx);                                      // jal; move a0, zero
        set(ctx, A0, 0);
        PSX_CALL(ctx, CD_SERVICE_STEP, 0x80031DBC);
    }
    PSX_RESUME(0xBFC0C2BC)
    PSX_BLOCK(ctx, 0x80031DBC, 3) {
        if (!lw(ctx, 0x80031DBC, RA, SP, 20))
            PSX_LEAVE();
        rest(ctx);                                      // j music tick; addiu sp, sp, 24
        set(ctx, SP, reg(ctx, SP) + 24);
        PSX_JUMP(ctx, MUSIC_TICK);
    }
    PSX_ROUTINE_END(ctx)
}

// Colour blend: result[c] = (first[c] x (256 - w) + second[c] x w) >> 8 for R, G, B; the first
// colour in a1-a3, the second's low bytes and w on the stack. Changes v0, v1, a0, a1, t0.
//@psx routine ZozoDIRA_func_1FC0C2C8
//@psx bios 0x1FC0C2C8 ZozoDIRA_func_1FC0C2C8
void ZozoDIRA_func_1FC0C2C8(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x1FC0C2C8)
    PSX_BLOCK(ctx, 0x80031DC8, 29) {
        if (!lw(ctx, 0x80031DC8, V1, SP, 28))
            PSX_LEAVE();
        steps(ctx, 2);                                  // li v0, 256; subu v0, v0, v1
        set(ctx, V0, 256 - reg(ctx, V1));
        const uint32_t firsts[3] = {A1, A2, A3};
        uint32_t pc = 0x80031DD4;
        for (int c = 0; c < 3; ++c) {
            mult(ctx, firsts[c], V0);
            mflo(ctx, A1);
            lb(ctx, T0, SP, static_cast<int16_t>(16 + 4 * c), false);
            mult(ctx, T0, V1);
            mflo(ctx, T0);
            steps(ctx, 2);                              // addu a1, a1, t0; srl a1, a1, 8
            set(ctx, A1, (reg(ctx, A1) + reg(ctx, T0)) >> 8);
            sb(ctx, pc + 28, A1, A0, static_cast<int16_t>(c));
            pc += 32;
        }
        rest(ctx);                                      // jr ra; nop
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}
